// Still frames of video items for the editor: played briefly in a hidden
// player of the configured library, stopped at the wanted time and copied
// into an image of the item; the file's own picture when the player gives
// no usable frame; and the drawing of an item's picture in the preview.
#include "video/TVG.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "editor/EditorShared.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/video/JixDirectShow.h"
#include "platform/video/JixTVideoGrabber.h"
#include "platform/video/JixVideo.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "video/DshowMedia.h"
#include "video/VideoPlay.h"
#include "video/mmedia2.h"
#include "windows/SubPanelVideo.h"
#include "ui/InterfaceUtils.h"

int gnFrameWidth = 0, gnFrameHeight = 0;

namespace {

constexpr int kPlayerWaitMs = 1500;
constexpr int kMovieWaitMs = 1000;
// The work image of the movie frames, made on first use.
int gnMovieFrameImage = 0;

int& frameImageOf(tyAud& r, bool bPos) { return bPos ? r.nPosLoadImageNo : r.nLoadImageNo; }
const char* frameLabel(bool bPos) { return bPos ? "\\nPosLoadImageNo" : "\\nLoadImageNo"; }

// The image log's sites: an item's frame grabbed through xVideo, or through
// the other players, for the position preview or as the item's picture.
constexpr int kSiteThumbnail = 3, kSiteMovieFrame = 135;
int frameSite(bool bXVideo, bool bPos) { return bXVideo ? (bPos ? 1041 : 1042) : (bPos ? 1043 : 1044); }

// Polls every nStepMs until done() or nLimitMs of real time have passed (the
// players run in real time, whatever clock the show keeps).
template <class F>
void waitUntil(F done, int nStepMs, int nLimitMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nLimitMs);
  while (!done() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(nStepMs));
}

// The frame's pixels as the image layer's words; nShift turns the picture
// that many pixels to the left.
std::vector<uint32_t> wordsOf(const tyVideoFrame& f, int nShift) {
  std::vector<uint32_t> w(static_cast<size_t>(f.width) * f.height);
  for (int y = 0; y < f.height; y++)
    for (int x = 0; x < f.width; x++) {
      const int sx = ((x + nShift) % f.width + f.width) % f.width;
      const uint8_t* p = &f.rgba[(static_cast<size_t>(y) * f.width + sx) * 4];
      w[static_cast<size_t>(y) * f.width + x] = 0xFF000000u | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
  return w;
}

// A new 24-bit image w x h holding the frame (black without one).
int makeFrameImage(int w, int h, const tyVideoFrame* f, int nShift, int a, int nSite, const char* sLabel) {
  const int n = jixCreateImage(w, h, 24);
  if (!n) return 0;
  if (f && f->width == w && f->height == h) guiCreateImageFromPixels(n, wordsOf(*f, nShift), w, h, 24);
  logCreateImage(nSite, n, a, 1, sLabel);
  return n;
}

// The mark tells of the still at the item's start, which the timeline and
// the preview show with their note; a grab for the position preview leaves
// it alone, or the start's note would follow the last position looked at.
void markOwnPicture(tyAud& r, bool bPos, bool bOwn) {
  if (!bPos) r.bFrameIsThumbnail = bOwn;
}

bool allWhite(int nImage) {
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  if (!guiGetImagePixels(nImage, px, w, h) || px.empty()) return false;
  for (uint32_t p : px)
    if ((p & 0xFFFFFF) != 0xFFFFFF) return false;
  return true;
}

int grabThroughXVideo(int a, int t, bool bPos) {
  tyAud& r = aAud[a];
  initXVideo();
  const DWORD ch = xVideo_StreamCreateFile(r.sFileName.c_str(), 0, 0, xVideo_UNICODE);
  if (!ch) return 0;
  xVideo_ChannelInfo info;
  xVideo_ChannelGetInfo(ch, &info);
  gnFrameWidth = static_cast<int>(info.Width);
  gnFrameHeight = static_cast<int>(info.Height);
  if (isGadget(gWQA.cntForCaptureFrame)) {
    guiResizeGadget(gWQA.cntForCaptureFrame, GUI_KEEP, GUI_KEEP, gnFrameWidth, gnFrameHeight);
    xVideo_ChannelSetWindow(ch, 0, static_cast<uintptr_t>(gWQA.cntForCaptureFrame));
  }
  const double p = t * 10000.0;
  xVideo_ChannelSetPosition(ch, p, xVideo_POS_REFTIME);
  xVideo_ChannelSetAttribute(ch, xVideo_ATTRIB_VOL, 0.0f);
  xVideo_ChannelPlay(ch);
  // The position reads the new place at once; the frame of that place is
  // shown once it is decoded.
  waitUntil([&] { return xVideo_ChannelGetPosition(ch, xVideo_POS_REFTIME) > p && JIX_Video_ShownUntilMs(ch) > t; },
            50, kPlayerWaitMs);
  xVideo_ChannelPause(ch);
  const auto bitmap = xVideo_ChannelGetBitmap(ch, 0);
  xVideo_StreamFree(ch);
  if (gnFrameWidth < 1 || gnFrameHeight < 1) return 0;
  // Drawn at x = -10 and at x = width - 10: the picture turned 10 pixels left.
  const int n =
      makeFrameImage(gnFrameWidth, gnFrameHeight, bitmap.get(), 10, a, frameSite(true, bPos), frameLabel(bPos));
  markOwnPicture(r, bPos, false);
  if (n && (!bitmap || allWhite(n))) {
    // The picture stands as the grabbed frames do, the right way up.
    const int thumb = GetShellThumbnail(r.sFileName, -1, gnFrameWidth, gnFrameHeight, 24);
    if (thumb) {
      if (guiStartDrawingImage(n)) {
        guiDrawImage(thumb, 0, 0, gnFrameWidth, gnFrameHeight);
        guiStopDrawing();
      }
      condFreeImage(thumb);
      markOwnPicture(r, bPos, true);
    }
  }
  return n;
}

int grabThroughTVG(int a, int t, bool bPos) {
  tyAud& r = aAud[a];
  if (!isGadget(gWQA.cntForCaptureFrame) || !isGadget(gWQA.cntPreview)) return 0;
  if (r.nSourceWidth <= 0 || r.nSourceHeight <= 0) getVideoInfoForAud(a);
  guiResizeGadget(gWQA.cntForCaptureFrame, GUI_KEEP, GUI_KEEP, r.nSourceWidth, r.nSourceHeight);
  const int index = assignTVGControl(r.nSubIndex, a, -3);
  const uint32_t h = tvgHandle(index);
  if (index < 0 || !h) return 0;
  _SetPlayerFileName(h, r.sFileName);
  _SetAutoStartPlayer(h, 0);
  _SetMuteAudioRendering(h, -1);
  _SetDisplayAspectRatio(h, 0, 0);
  const int64_t qStart = static_cast<int64_t>(t) * 10000, qStop = qStart + 2500000;
  gaTVG[static_cast<size_t>(index)].bClosing = 0;
  gaTVG[static_cast<size_t>(index)].bFreeWhenStopped = 0;
  _OpenPlayerAtTimePositions(h, qStart, qStop, -1, 0);
  _RunPlayer(h);
  waitUntil([&] { return _GetPlayerTimePosition(h) > qStart; }, 50, kPlayerWaitMs);
  _PausePlayer(h);
  calcDisplayPosAndSize3(a, r.nSourceWidth, r.nSourceHeight, guiGadgetWidth(gWQA.cntPreview),
                         guiGadgetHeight(gWQA.cntPreview));
  const int w = grDispPosAndSize.nDisplayWidth, ht = grDispPosAndSize.nDisplayHeight;
  const auto bitmap = _GetLastFrameAsHBITMAP(h, 0, 0, 0, 0, 0, 0, w, ht, 0);
  freeTVGControl(index, 0);
  if (w < 1 || ht < 1) return 0;
  const int n = makeFrameImage(w, ht, bitmap.get(), 0, a, frameSite(false, bPos), frameLabel(bPos));
  markOwnPicture(r, bPos, false);
  return n;
}

// The movie's status: its position in the seek's units while it plays,
// 0 when stopped or paused.
int64_t movieStatus(int n, bool bTime, double fRate) {
  if (MediaState(n) != 2) return 0;
  const int64_t ms = MediaPosition(n, 10);
  return bTime ? ms * 10000 : std::llround(ms * fRate / 1000.0);
}

}  // namespace

int loadFrame2(int a, int t, bool bPos) {
  if (!validAud(a)) return 0;
  if (t == 0) t = 250;
  tyAud& r = aAud[a];
  int& nImage = frameImageOf(r, bPos);
  condFreeImage(nImage);
  nImage = 0;
  switch (grVideoDriver.nVideoPlaybackLibrary) {
    case JIX_VPL_DSHOW: nImage = loadFrame(a, t, 1, bPos); break;
    case JIX_VPL_TVG: nImage = grabThroughTVG(a, t, bPos); break;
    default: nImage = grabThroughXVideo(a, t, bPos); break;
  }
  return nImage;
}

int CaptureFrame(int nMovie, int nImage) {
  const auto f = MediaCurrentImage(nMovie);
  if (!f || !guiIsImage(nImage)) return 0;
  guiCreateImageFromPixels(nImage, wordsOf(*f, 0), f->width, f->height, 24);
  return 0;
}

int loadFrame(int a, int t, int nTarget, bool bPos) {
  if (!validAud(a) || nTarget < 0 || nTarget > JIX_LAST_VIDPIC_TARGET) return 0;
  tyAud& r = aAud[a];
  tyVidPicTarget& rt = grVidPicTarget[static_cast<size_t>(nTarget)];
  initMovieIfReqd();
  rt.bFrameLoaded = 1;
  if (nTarget != 0) {
    rt.nMainCanvasNo = gWQA.cvsPreview;
  } else if (isGadget(gWQA.cvsTimeLine)) {
    rt.nMainCanvasNo = gWQA.cvsTimeLine;
    rt.nCanvasWidth = guiGadgetWidth(gWQA.cvsTimeLine);
    rt.nCanvasHeight = guiGadgetHeight(gWQA.cvsTimeLine);
  }
  if (rt.nFrameMovieNo && rt.sFrameMovieFileName != r.sFileName) {
    FreeMedia(rt.nFrameMovieNo);
    rt.nFrameMovieNo = 0;
  }
  if (rt.nVideoHandle != 0 && MediaWidth(rt.nVideoHandle) > 0) return 0;
  if (!rt.nFrameMovieNo) {
    const int n = ++gnVideoIdCounter;
    if (InitMedia(n) && LoadMedia(n, r.sFileName, 0, 2)) {
      rt.nFrameMovieNo = n;
      rt.sFrameMovieFileName = r.sFileName;
      const double fRate = MediaFrameRate(n);
      rt.fFrameRate = std::fabs(fRate - 29.0) < 1e-9 ? 29.97f : static_cast<float>(fRate);
      if (isGadget(gWQA.cntForCaptureFrame))
        guiResizeGadget(gWQA.cntForCaptureFrame, GUI_KEEP, GUI_KEEP, MediaWidth(n), MediaHeight(n));
    } else {
      FreeMedia(n);
    }
  }
  const int n = rt.nFrameMovieNo;
  if (!n) return 0;
  const int mw = MediaWidth(n), mh = MediaHeight(n);
  auto ensureMovieFrameImage = [&] {
    if (guiIsImage(gnMovieFrameImage) && guiImageWidth(gnMovieFrameImage) == mw &&
        guiImageHeight(gnMovieFrameImage) == mh)
      return;
    const bool bFirst = !guiIsImage(gnMovieFrameImage);
    if (bFirst) gnMovieFrameImage = jixCreateImage(mw, mh, 24);
    else guiCreateImage(gnMovieFrameImage, mw, mh, 24);
    if (bFirst) logCreateImage(kSiteMovieFrame, gnMovieFrameImage, a, nTarget, "movie frame");
  };
  if (mw > 0 && mh > 0) ensureMovieFrameImage();
  MediaSilence(n);
  resizeMyMovie(nTarget);
  if (isGadget(gWQA.cntForCaptureFrame)) SetMediaWindow(n, static_cast<uintptr_t>(gWQA.cntForCaptureFrame), 0);
  PlayMedia(n);
  const bool bTime = r.bSeekFrameOffset;
  const double fRate = rt.fFrameRate;
  int64_t qStart = 0, qEnd = 0, qSeekMs = 0;
  if (bTime) {
    qStart = static_cast<int64_t>(t) * 10000;
    qEnd = qStart + 400000;
    qSeekMs = qStart / 10000;
  } else {
    qStart = std::llround(t * fRate / 1000.0);
    qEnd = qStart + 1;
    qSeekMs = fRate > 0 ? std::llround(qStart * 1000.0 / fRate) : t;
  }
  MediaSeek(n, qSeekMs);
  // The position reads the new place at once; the frame of that place is
  // shown once it is decoded, which a loaded machine may take a while for.
  const uint32_t ch = JIX_Media_Channel(n);
  waitUntil(
      [&] {
        const int64_t s = movieStatus(n, bTime, fRate);
        return !(s > 0 && s < qEnd) && (!ch || JIX_Video_ShownUntilMs(ch) > static_cast<double>(qSeekMs));
      },
      5, kMovieWaitMs);
  PauseMedia(n);
  if (mw > 0 && mh > 0) ensureMovieFrameImage();
  waitUntil([&] { return movieStatus(n, bTime, fRate) <= 0; }, 5, kMovieWaitMs);
  CaptureFrame(n, gnMovieFrameImage);
  PauseMedia(n);
  gnFrameWidth = mw;
  gnFrameHeight = mh;
  int nImage = 0;
  if (mw >= 1 && mh >= 1) {
    nImage = jixCreateImage(mw, mh, 24);
    if (nImage) {
      logCreateImage(frameSite(false, bPos), nImage, a, nTarget, frameLabel(bPos));
      if (guiStartDrawingImage(nImage)) {
        guiDrawImage(gnMovieFrameImage, 0, 0);
        guiStopDrawing();
      }
    }
  }
  FreeMedia(n);
  rt.nFrameMovieNo = 0;
  return nImage;
}

int GetShellThumbnail(const std::string& sPath, int nImageNo, int nWidth, int nHeight, int nDepth) {
  const auto pic = JIX_Video_AttachedPicture(sPath.c_str(), nWidth, nHeight);
  if (!pic) return 0;
  const bool bOwnImage = nImageNo == -1;
  const int n = bOwnImage ? jixCreateImage(nWidth, nHeight, nDepth == 32 ? 32 : 24) : nImageNo;
  if (n <= 0) return 0;
  if (!guiCreateImageFromPixels(n, wordsOf(*pic, 0), pic->width, pic->height, nDepth == 32 ? 32 : 24)) {
    // An image made here for the picture goes with it; the caller's own stays.
    if (bOwnImage) guiFreeImage(n);
    return 0;
  }
  logCreateImage(kSiteThumbnail, n, -1, -1, "thumbnail image");
  return n;
}

void fitFrameInCanvas(int iw, int ih, int cw, int ch, int& x, int& y, int& w, int& h) {
  const double rx = static_cast<double>(iw) / cw, ry = static_cast<double>(ih) / ch;
  const double r = std::max(rx, ry);
  w = static_cast<int>(std::lround(iw / r));
  h = static_cast<int>(std::lround(ih / r));
  x = static_cast<int>(std::floor((cw - w) / 2.0));
  y = static_cast<int>(std::floor((ch - h) / 2.0));
}

void showFrame(int a, int t) {
  if (!validAud(a) || (t != 0 && t != 1)) return;
  const tyAud& r = aAud[a];
  const int nImage = t == 1 ? r.nPreviewImageNo : r.nTimeLineImageNo;
  const tyVidPicTarget& rt = grVidPicTarget[static_cast<size_t>(t)];
  const int cvs = gWQA.cvsPreview;
  int cw = rt.nCanvasWidth, ch = rt.nCanvasHeight;
  if ((cw <= 0 || ch <= 0) && isGadget(cvs)) cw = guiGadgetWidth(cvs), ch = guiGadgetHeight(cvs);
  clearPicture(t, 0, "", 0, 0);
  if (!guiIsImage(nImage) || cw <= 0 || ch <= 0 || !isGadget(cvs)) return;
  int x = 0, y = 0, w = 0, h = 0;
  fitFrameInCanvas(guiImageWidth(nImage), guiImageHeight(nImage), cw, ch, x, y, w, h);
  if (!guiStartDrawingCanvas(cvs)) return;
  guiBox(0, 0, guiOutputWidth(), guiOutputHeight(), 0);
  guiDrawImage(nImage, x, y, w, h);
  guiStopDrawing();
}

void showMyVideoFrame(int a, int nTimeMs, int) {
  if (!validAud(a) || a != nEditAudPtr) return;
  if (nTimeMs == aAud[a].nAbsStartAt) WQA_drawPreviewImage2(0);
  else WQA_drawPreviewPosImage2(nTimeMs);
}
