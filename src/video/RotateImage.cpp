// Still pictures: the file loaded once per item, turned and flipped as the
// item asks, then fitted at its position, size and aspect into a work image
// of its target's canvas size. Fitted pictures for screens are shared between
// items through a cache with a use count; the editor's go to the temporary
// database.
#include "video/RotateImage.h"

#include <cctype>
#include <cmath>
#include <map>

#include "common/DisplayTexts.h"
#include "common/StringUtils.h"
#include "editor/EditorShared.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/CueStop.h"
#include "playback/GoControl.h"
#include "prodfile/SideDatabase.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "ui/PreWindows.h"
#include "video/TVG.h"
#include "video/mmedia2.h"

std::vector<tyImageCacheEntry> gaImageCache;
int gnImageCacheLast = -1;

namespace {

constexpr int kFormatVideo = 3;
constexpr int kFormatImage = 4;

bool isImage(int n) { return n > 0 && guiIsImage(n); }

// The video position of the frame each item's positioning preview holds.
std::map<int, int> gPosImagePos;

// Releases an image through the shared free and clears the field.
void releaseImage(int& nImage) {
  if (nImage > 0) condFreeImage(nImage);
  nImage = 0;
}

// A new image of the source's size and depth, each pixel taken from where
// map(x, y) of the new image says in the source.
template <typename Map>
int remapImage(int nImage, int nNewWidth, int nNewHeight, Map map) {
  const int nDepth = guiImageDepth(nImage);
  if (nDepth != 24 && nDepth != 32) return 0;
  std::vector<uint32_t> src;
  int w = 0, h = 0;
  if (!guiGetImagePixels(nImage, src, w, h)) return 0;
  if (nNewWidth < 0) nNewWidth = h, nNewHeight = w;
  std::vector<uint32_t> dst(static_cast<size_t>(nNewWidth) * static_cast<size_t>(nNewHeight));
  for (int y = 0; y < nNewHeight; y++)
    for (int x = 0; x < nNewWidth; x++) {
      const auto [sx, sy] = map(x, y, w, h);
      dst[static_cast<size_t>(y) * nNewWidth + x] = src[static_cast<size_t>(sy) * w + sx];
    }
  const int nNew = ++gnLastImageNo;
  if (!guiCreateImageFromPixels(nNew, dst, nNewWidth, nNewHeight, nDepth)) {
    guiFreeImage(nNew);
    return 0;
  }
  return nNew;
}

void useCachedImage(tyAud& a, int t, int nImage) {
  if (t >= 2) a.nMainImageNo = nImage;
  else if (t == 1) a.nPreviewImageNo = nImage;
  else a.nTimeLineImageNo = nImage;
}

// Both pairs of loaded and turned images go through the same steps.
struct tyImagePair {
  int& nLoad;
  int& nRotated;
  bool& bRotateReqd;
};

void rotateAndFlipPair(int a, int t, tyImagePair p, bool bTellEditor) {
  tyAud& r = aAud[a];
  int s = p.nLoad;
  auto step = [&](int sNew) {
    // The editor learns which number gave way, before the release clears it.
    const int sOld = s;
    if (s != p.nLoad && s != sNew) releaseImage(s);
    if (bTellEditor) WQA_updateCommonImageNo(sOld, sNew);
    s = sNew;
  };
  if (r.nRotate != 0) step(RotateImage(s, r.nRotate));
  if (s > 0 && (r.nFlip & 1)) step(MirrorImage(s));
  if (s > 0 && checkFlipImageV(a)) step(FlipImage(s, a, t));
  if (isImage(p.nRotated) && p.nRotated != p.nLoad && p.nRotated != s) releaseImage(p.nRotated);
  p.nRotated = s;
}

bool needsTurn(const tyAud& r, int a) { return r.nRotate != 0 || (r.nFlip & 1) || checkFlipImageV(a); }

// The loaders' last stage: the turned image from the loaded one.
int finishPair(int a, tyImagePair p, bool bTellEditor) {
  tyAud& r = aAud[a];
  if (isImage(p.nLoad)) {
    if (needsTurn(r, a) && !isImage(p.nRotated)) p.bRotateReqd = true;
    if (p.bRotateReqd) {
      if (p.nRotated != p.nLoad) releaseImage(p.nRotated);
      p.nRotated = 0;
      rotateAndFlipPair(a, 1, p, bTellEditor);
      if (!isImage(p.nRotated)) return 0;
      p.bRotateReqd = false;
    } else if (!needsTurn(r, a)) {
      p.nRotated = p.nLoad;
    }
  }
  return isImage(p.nLoad) ? 1 : 0;
}

int loadPictureFile(int a, const std::string& sFileName) {
  int n = jixLoadImage(sFileName);
  if (n == 0 && FileExists(sFileName) && freeSomeImages(a, 5) > 0) n = jixLoadImage(sFileName);
  return n;
}

}  // namespace

int timeLineThumbWidth() { return static_cast<int>(std::lrint(64 * _ScaleDPI_X_)); }
int timeLineThumbHeight() { return static_cast<int>(std::lrint(36 * _ScaleDPI_Y_)); }

std::string getPictureInfo(const std::string& sFileName, int pAudPtr) {
  std::string s = lowerCaseText(getExtensionPart(sFileName));
  const int n = jixLoadImage(sFileName);
  if (n > 0) {
    logCreateImage(50, n, pAudPtr, -1, "");
    s += " " + std::to_string(guiImageWidth(n)) + "x" + std::to_string(guiImageHeight(n));
    guiFreeImage(n);
    logFreeImage(50, n);
  }
  return trimBlanks(s);
}

// Every playback library hands its grabbed frames over the right way up, so
// the item's own flip is the only one.
int checkFlipImageV(int a) {
  if (a < 0 || a > gnLastAud) return 0;
  return (aAud[a].nFlip & 2) != 0 ? 1 : 0;
}

int RotateImage(int nImage, int nDegrees) {
  if (!isImage(nImage) || nDegrees % 90 != 0) return 0;
  const int d = ((nDegrees % 360) + 360) % 360;
  const int w = guiImageWidth(nImage), h = guiImageHeight(nImage);
  switch (d) {
    case 0: return remapImage(nImage, w, h, [](int x, int y, int, int) { return std::pair{x, y}; });
    case 90:  // clockwise: the new top row is the old left column, bottom up
      return remapImage(nImage, -1, -1, [](int x, int y, int, int sh) { return std::pair{y, sh - 1 - x}; });
    case 270:
      return remapImage(nImage, -1, -1, [](int x, int y, int sw, int) { return std::pair{sw - 1 - y, x}; });
    default:
      return remapImage(nImage, w, h, [](int x, int y, int sw, int sh) { return std::pair{sw - 1 - x, sh - 1 - y}; });
  }
}

int MirrorImage(int nImage) {
  if (!isImage(nImage)) return 0;
  return remapImage(nImage, guiImageWidth(nImage), guiImageHeight(nImage),
                    [](int x, int y, int sw, int) { return std::pair{sw - 1 - x, y}; });
}

int FlipImage(int nImage, int pAudPtr, int pVidPicTarget) {
  if (!isImage(nImage)) return 0;
  const int n = remapImage(nImage, guiImageWidth(nImage), guiImageHeight(nImage),
                           [](int x, int y, int, int sh) { return std::pair{x, sh - 1 - y}; });
  if (n > 0) logCreateImage(306, n, pAudPtr, pVidPicTarget, "nDestImage [FlipImage]");
  return n;
}

void rotateAndFlipImageIfReqd(int a, int t) {
  if (a < 0 || a > gnLastAud) return;
  tyAud& r = aAud[a];
  rotateAndFlipPair(a, t, {r.nLoadImageNo, r.nRotatedImageNo, r.bRotateReqd}, true);
}

void rotateAndFlipPosImageIfReqd(int a, int t) {
  if (a < 0 || a > gnLastAud) return;
  tyAud& r = aAud[a];
  rotateAndFlipPair(a, t, {r.nPosLoadImageNo, r.nPosRotatedImageNo, r.bPosRotateReqd}, false);
}

int loadImageIfReqd2(int a) {
  if (a < 0 || a > gnLastAud) return 0;
  tyAud& r = aAud[a];
  if (r.nSubIndex >= 0 && r.nSubIndex <= gnLastSub) {
    const tySub& s = aSub[r.nSubIndex];
    if (s.bGapless && isActiveState(s.nSubState)) return 0;
  }
  if (r.sFileName.empty() || !FileExists(r.sFileName)) return 1;
  if (r.bReloadImage) {
    releaseImage(r.nLoadImageNo);
    releaseImage(r.nRotatedImageNo);
    r.bRotateReqd = true;
  }
  if (!isImage(r.nLoadImageNo) || r.bReloadImage) {
    // The mark tells of the picture loaded now: a grab that falls back on the
    // file's own picture sets it again, anything else (another file in the
    // same item, a still) leaves it clear.
    r.bFrameIsThumbnail = false;
    if (r.nFileFormat == kFormatVideo) {
      r.nLoadImageNo = loadFrame2(a, r.nAbsStartAt > 0 ? r.nAbsStartAt : 0, false);
    } else {
      r.nLoadImageNo = loadPictureFile(a, r.sFileName);
      if (r.nLoadImageNo > 0) logCreateImage(185, r.nLoadImageNo, a, -1, "\\nLoadImageNo");
    }
    r.bReloadImage = false;
    r.bRotateReqd = true;
  }
  return finishPair(a, {r.nLoadImageNo, r.nRotatedImageNo, r.bRotateReqd}, true);
}

int loadPosImageIfReqd(int a, int nPos) {
  if (a < 0 || a > gnLastAud) return 0;
  tyAud& r = aAud[a];
  if (r.sFileName.empty() || !FileExists(r.sFileName)) return 1;
  auto it = gPosImagePos.find(a);
  const bool bOtherPos = it == gPosImagePos.end() || it->second != nPos;
  if (bOtherPos) {
    releaseImage(r.nPosLoadImageNo);
    releaseImage(r.nPosRotatedImageNo);
    r.bPosRotateReqd = true;
  }
  if (!isImage(r.nPosLoadImageNo) || bOtherPos) {
    if (r.nFileFormat == kFormatVideo) {
      r.nPosLoadImageNo = loadFrame2(a, nPos, true);
    } else {
      r.nPosLoadImageNo = loadPictureFile(a, r.sFileName);
      if (r.nPosLoadImageNo > 0) logCreateImage(187, r.nPosLoadImageNo, a, -1, "\\nPosLoadImageNo");
    }
    gPosImagePos[a] = nPos;
    r.bPosRotateReqd = true;
  }
  return finishPair(a, {r.nPosLoadImageNo, r.nPosRotatedImageNo, r.bPosRotateReqd}, false);
}

void paintPictureAtPosAndSize3(int a, int nDest, int nImage, int bDestIsCanvas) {
  if (!isImage(nImage)) return;
  const int dw = bDestIsCanvas ? guiGadgetWidth(nDest) : guiImageWidth(nDest);
  const int dh = bDestIsCanvas ? guiGadgetHeight(nDest) : guiImageHeight(nDest);
  calcDisplayPosAndSize3(a, guiImageWidth(nImage), guiImageHeight(nImage), dw, dh);
  const tyDispPosAndSize rect = grDispPosAndSize;
  const bool bStarted = bDestIsCanvas ? (nDest > 0 && guiIsGadget(nDest) && guiStartDrawingCanvas(nDest))
                                      : (isImage(nDest) && guiStartDrawingImage(nDest));
  if (!bStarted) return;
  guiBox(0, 0, guiOutputWidth(), guiOutputHeight(), 0);
  if (rect.nDisplayWidth > 0 && rect.nDisplayHeight > 0)
    guiDrawImage(nImage, rect.nDisplayLeft, rect.nDisplayTop, rect.nDisplayWidth, rect.nDisplayHeight);
  guiStopDrawing();
}

int getImagePtrForAud(int a, int t) {
  if (a < 0 || a > gnLastAud) return -1;
  const tyAud& r = aAud[a];
  if (r.nFileFormat != kFormatImage) return -1;
  int cw = 0, ch = 0;
  if (t >= 2 && t <= JIX_LAST_VIDPIC_TARGET) {
    cw = grVidPicTarget[static_cast<size_t>(t)].nCanvasWidth;
    ch = grVidPicTarget[static_cast<size_t>(t)].nCanvasHeight;
  }
  for (int n = 0; n <= gnImageCacheLast && n < static_cast<int>(gaImageCache.size()); n++) {
    const tyImageCacheEntry& e = gaImageCache[static_cast<size_t>(n)];
    if (e.sFileName == r.sFileName && e.nRotate == r.nRotate && e.nFlip == r.nFlip && e.nXPos == r.nXPos &&
        e.nYPos == r.nYPos && e.nSize == r.nSize && e.nAspectRatioType == r.nAspectRatioType &&
        e.nAspectRatioHVal == r.nAspectRatioHVal && e.nCanvasWidth == cw && e.nCanvasHeight == ch &&
        e.nUseCount >= 1 && isImage(e.nImageNo))
      return n;
  }
  return -1;
}

void storeImageData(int a, int t, int n) {
  if (a < 0 || a > gnLastAud) return;
  if (t == 0 || t == 1) {
    saveImageDataToTempDatabase(a, n, 0);
    return;
  }
  if (t < 2 || t > JIX_LAST_VIDPIC_TARGET) return;
  const tyAud& r = aAud[a];
  int k = -1;
  for (int i = 0; i <= gnImageCacheLast && i < static_cast<int>(gaImageCache.size()); i++)
    if (gaImageCache[static_cast<size_t>(i)].nUseCount < 1) {
      k = i;
      break;
    }
  if (k < 0) {
    k = ++gnImageCacheLast;
    if (k >= static_cast<int>(gaImageCache.size())) gaImageCache.resize(static_cast<size_t>(k + 20));
  }
  const tyVidPicTarget& rt = grVidPicTarget[static_cast<size_t>(t)];
  aAud[a].nImageCachePtr = k;  // the item holds this entry's first use
  gaImageCache[static_cast<size_t>(k)] = {r.sFileName, r.nRotate, r.nFlip, r.nXPos, r.nYPos, r.nSize,
                                          r.nAspectRatioType, r.nAspectRatioHVal, n, rt.nCanvasWidth,
                                          rt.nCanvasHeight, 1};
}

int loadAndFitAPicture2(int a, int t) {
  if (a < 0 || a > gnLastAud) return 0;
  tyAud& r = aAud[a];
  if (!FileExists(r.sFileName) || r.nAudState == JIX_CUE_STATE_ERROR) return 0;
  if (t == 1 && r.nFileFormat == kFormatVideo && isActiveState(r.nAudState)) return 0;
  if (t > gnLastVidPicTarget) setVidPicTargets();
  else assignCanvases(r.nSubIndex, a);
  r.bPictureShown = false;
  if (!r.bRefitReqd && r.nImageCachePtr == -1) {
    r.nImageCachePtr = getImagePtrForAud(a, t);
    if (r.nImageCachePtr >= 0) {
      tyImageCacheEntry& e = gaImageCache[static_cast<size_t>(r.nImageCachePtr)];
      e.nUseCount++;
      useCachedImage(r, t, e.nImageNo);
      return 1;
    }
  }
  std::lock_guard<std::recursive_mutex> lock(gImageMutex);
  if (!loadImageIfReqd2(a)) return 0;
  const int s = r.nRotatedImageNo;
  int fw = timeLineThumbWidth(), fh = timeLineThumbHeight();
  if (t >= 1 && t <= JIX_LAST_VIDPIC_TARGET) {
    fw = grVidPicTarget[static_cast<size_t>(t)].nCanvasWidth;
    fh = grVidPicTarget[static_cast<size_t>(t)].nCanvasHeight;
  }
  r.sFileInfo = upperCaseText(getExtensionPart(r.sFileName));
  if (isImage(s) && guiImageWidth(s) >= 1 && guiImageHeight(s) >= 1)
    r.sFileInfo += " " + std::to_string(guiImageWidth(s)) + "x" + std::to_string(guiImageHeight(s));
  const int nOldWidth = r.nSourceWidth, nOldHeight = r.nSourceHeight;
  r.nSourceWidth = isImage(s) ? guiImageWidth(s) : 0;
  r.nSourceHeight = isImage(s) ? guiImageHeight(s) : 0;
  // A size learnt only now (no file facts were to be had, or a turn changed
  // it) gives the item its canvas and rectangle before it is shown.
  if (t >= 2 && t <= JIX_LAST_VIDPIC_TARGET && (r.nSourceWidth != nOldWidth || r.nSourceHeight != nOldHeight))
    assignCanvases(r.nSubIndex, a);
  int n = 0;
  if (t >= 1 && t <= JIX_LAST_VIDPIC_TARGET && fw > 0 && fh > 0) {
    // A refit replaces the item's fitted picture: the old one is let go (a
    // logo's stays, its target still paints it).
    if (t >= 2 && !r.bLogo) {
      releaseImage(r.nMainImageNo);
      r.nImageCachePtr = -1;
    } else if (t == 1) {
      releaseImage(r.nPreviewImageNo);
    }
    n = jixCreateImage(fw, fh, 24);
    if (t >= 2) {
      r.nMainImageNo = n;
      logCreateImage(101, n, a, t, "\\nMainImageNo");
    } else {
      r.nPreviewImageNo = n;
      logCreateImage(102, n, a, t, "\\nPreviewImageNo");
    }
    paintPictureAtPosAndSize3(a, n, s, 0);
    storeImageData(a, t, n);
  }
  r.bRefitReqd = false;
  return (t >= 1 && t <= JIX_LAST_VIDPIC_TARGET) ? (isImage(n) ? 1 : 0) : 1;
}

int freeSomeImages(int a, int nMax) {
  const int nOwnCue = (a >= 0 && a <= gnLastAud) ? aAud[a].nCueIndex : -1;
  // The cue to go and the cue right after it play next: their pictures stay,
  // whatever the second one's start and the run mode.
  const int nNext = gnCueToGo;
  const int nAfter = nNext > 0 ? nNext + 1 : -1;
  int nClosed = 0;
  auto visit = [&](int q) {
    if (q == nOwnCue || q == nNext || q == nAfter || !aCue[q].bSubTypeA) return;
    if (aCue[q].nCueState != JIX_CUE_STATE_READY) return;
    closeCue(q, true, false);
    nClosed++;
  };
  if (gbEditorOpen) {
    for (int q = 1; q <= gnLastCue && nClosed < nMax; q++) visit(q);
  } else {
    for (int q = gnLastCue; q >= 1 && nClosed < nMax; q--) visit(q);
  }
  return nClosed;
}

void freeAudImages(int a) {
  if (a < 0 || a > gnLastAud) return;
  tyAud& r = aAud[a];
  if (r.nRotatedImageNo != r.nLoadImageNo) releaseImage(r.nRotatedImageNo);
  r.nRotatedImageNo = 0;
  releaseImage(r.nLoadImageNo);
  if (!r.bLogo) {
    releaseImage(r.nMainImageNo);
    r.nImageCachePtr = -1;
  }
  releaseImage(r.nPreviewImageNo);
  releaseImage(r.nTimeLineImageNo);
  if (r.nPosRotatedImageNo != r.nPosLoadImageNo) releaseImage(r.nPosRotatedImageNo);
  r.nPosRotatedImageNo = 0;
  releaseImage(r.nPosLoadImageNo);
  gPosImagePos.erase(a);
}

void closePicture(int a) {
  if (a < 0 || a > gnLastAud) return;
  std::lock_guard<std::recursive_mutex> lock(gImageMutex);
  tyAud& r = aAud[a];
  r.nFileState = grAudDef.nFileState;
  if (r.nAudState <= JIX_CUE_STATE_STANDBY) {
    r.nAudState = JIX_CUE_STATE_NOT_LOADED;
    if (r.nCueIndex >= 1 && r.nCueIndex <= gnLastCue) setCueState(r.nCueIndex);
  }
  freeAudImages(a);
}
