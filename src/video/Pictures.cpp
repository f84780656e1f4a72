// Pictures on their targets: an image item's picture replaces what its
// target shows by a cut or a cross-fade, and when it ends the target returns
// to its logo or to black, a little later when another picture follows.
#include "audio/VUDisplay.h"
#include "editor/EditorShared.h"
#include "mainwin/ToolBar.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/SamQueue.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "video/MonitorManager.h"
#include "video/Blender.h"
#include "video/RotateImage.h"
#include "video/TVG.h"
#include "video/mmedia2.h"
#include "windows/SubPanelVideo.h"
#include "ui/InterfaceUtils.h"

tyPosClipboard grPosClipboard;

namespace {

constexpr int kVideoLibXVideo = 2, kVideoLibTVG = 4;
constexpr int kFormatVideo = 3, kFormatImage = 4;

bool isImage(int n) { return n > 0 && guiIsImage(n); }
tyVidPicTarget& target(int t) { return grVidPicTarget[static_cast<size_t>(t)]; }

int clearCanvasOf(int t, int bEditorCanvas) {
  return (t == 1 && bEditorCanvas) ? gWQA.cvsPreview : target(t).nMainCanvasNo;
}

void fillBlack(int nCanvas) {
  if (!isGadget(nCanvas) || !guiStartDrawingCanvas(nCanvas)) return;
  guiBox(0, 0, guiOutputWidth(), guiOutputHeight(), 0);
  guiStopDrawing();
}

std::string bareFileName(const std::string& s) {
  const size_t n = s.find_last_of('/');
  return n == std::string::npos ? s : s.substr(n + 1);
}

}  // namespace

int displayPicture(int a, int t, int bNoFade) {
  if (!validAud(a)) return 0;
  if (!onMainThread()) {
    samAddRequest("displayPicture", JIX_SAM_DISPLAY_PICTURE, a, 0.0f, t, "", 0, bNoFade, aAud[a].nCueIndex);
    return 1;
  }
  tyAud& r = aAud[a];
  if (r.nAudState == JIX_CUE_STATE_ERROR) return 0;
  r.bPictureShown = false;
  const bool bCut = r.nCurrFadeInTime <= 0 || bNoFade == 1;
  if (t >= 2 && t <= JIX_LAST_VIDPIC_TARGET) {
    // A hide still waiting from the item's earlier showing (a stop and a
    // start again, a short slide of a repeating list) would take this
    // showing off the screen. The queue keeps one hide per item.
    samCancelRequest(JIX_SAM_HIDE_PICTURE, a);
    if (r.bRefitReqd && loadAndFitAPicture2(a, t)) r.bRefitReqd = false;
    r.nVidPicTarget = t;
    if (bCut) moveAudPictureToPrimary(a, t);
    else beginFadeAudPictureToPrimary(a, t, r.nCurrFadeInTime);
  } else if (t == 1) {
    if (bCut || gbWQAFillingPanel) moveAudPictureToPrimary(a, t);
    else beginFadeAudPictureToPrimary(a, t, r.nCurrFadeInTime);
  }
  return 1;
}

void hidePicture(int a, int t, int bNoDelay) {
  if (!validAud(a) || t < 1 || t > JIX_LAST_VIDPIC_TARGET) return;
  int d = 500;
  const bool bDeferred = bNoDelay == 0 && !gbClosingDown && !gbClosingDevices && aAud[a].bDelayHide;
  tyVidPicTarget& r = target(t);
  if (t == 1) {
    // Only the picture the preview shows gives way to the still canvas: an
    // item that a cross fade or a fade-out has already replaced leaves the
    // preview showing what replaced it.
    if (r.nPrimaryAudPtr != a) return;
    if (isGadget(gWQA.cvsPreview) && !getVisible(gWQA.cvsPreview)) setVisible(gWQA.cvsPreview, 1);
    if (isGadget(gWQA.cvsVideo) && getVisible(gWQA.cvsVideo)) setVisible(gWQA.cvsVideo, 0);
    r.nPrevPrimaryAudPtr = r.nPrimaryAudPtr;
    r.nPrimaryAudPtr = -1;
    r.nPrimaryImageNo = 0;
    return;
  }
  const int P = r.nPrimaryAudPtr;
  bool bHide = false, bHideWindow = false, bPaintBlack = false;
  int k = 0;
  if (a == P) {
    bHide = true;
    k = aAud[P].nFileFormat;
    bHideWindow = gbWindowedVideo;
  } else if (a == r.nPrevPrimaryAudPtr) {
    bHide = true;
    k = aAud[a].nFileFormat;
    if (validAud(P)) {
      // The newer one has replaced it: of the same kind, or a picture that
      // took the video's canvas (clearing the video there would paint over
      // the picture; the video's layer left the canvas as it came).
      const bool bPictureOnVideoCanvas = k == kFormatVideo && r.nVideoCanvasNo == r.nMainCanvasNo;
      if (aAud[P].nFileFormat == k || bPictureOnVideoCanvas) bHide = false;
      else d = 50, bPaintBlack = true;
    }
  }
  if (bHide) {
    if (bDeferred) {
      samAddRequest("hidePicture", JIX_SAM_HIDE_PICTURE, a, 0.0f, t, "", sysMilliseconds() + d);
      return;
    }
    const int nLib = grVideoDriver.nVideoPlaybackLibrary;
    if (k == kFormatImage) {
      if (bPaintBlack) displayBlack(t, 0);
      else clearPicture(t, 0, "", 0, 0);
      if (nLib == kVideoLibXVideo || nLib == kVideoLibTVG) {
        if (grMMedia.bDisplayMonitorWindows) clearMonitor(t);
        r.bMonitorInUse = 0;
      }
    } else if (k == kFormatVideo && nLib == kVideoLibXVideo) {
      clearVideoImage(t);
    }
    r.nPrevPrimaryAudPtr = P;
  }
  if (bHideWindow) setVidPicWindowVisible(t, false);
  if (grMMedia.bDisplayMonitorWindows) hideMonitorIfNotInUse(t);
}

void clearPicture(int t, int bUseBlankImage, const std::string& sText, int nFont, int bEditorCanvas) {
  if (t < 1 || t > JIX_LAST_VIDPIC_TARGET) return;
  tyVidPicTarget& r = target(t);
  const bool bLogo = !bUseBlankImage && isImage(r.nLogoImageNo);
  const int g = bUseBlankImage ? r.nBlankImageNo : (bLogo ? r.nLogoImageNo : r.nBlackImageNo);
  const int c = clearCanvasOf(t, bEditorCanvas);
  if (bLogo && r.nLogoFadeInTime > 0) {
    beginFadeInLogo(t);
  } else {
    // A fade still running would draw over what the target is cleared to.
    endVidPicTargetFade(t);
    if (isGadget(c) && guiStartDrawingCanvas(c)) {
      const int W = guiOutputWidth(), H = guiOutputHeight();
      guiBox(0, 0, W, H, 0);
      if (isImage(g)) guiDrawImage(g, 0, 0, W, H);
      guiStopDrawing();
      if (!sText.empty() && guiStartDrawingCanvas(c)) {
        guiDrawingMode(GUI_DRAW_TRANSPARENT);
        if (nFont > 0 && guiIsFont(nFont)) guiDrawingFont(nFont);
        WrapTextLeft(8, 8, sText, W - 8, 0xFFFFFF, -1);
        guiDrawingMode(GUI_DRAW_DEFAULT);
        guiStopDrawing();
      }
    }
  }
  if (bLogo) {
    if (isGadget(c)) setVisible(c, 1);
    if (guiIsWindow(r.nScreenWindowNo)) setWindowVisible(r.nScreenWindowNo, 1);
  }
}

void displayBlack(int t, int bEditorCanvas) {
  if (t < 1 || t > JIX_LAST_VIDPIC_TARGET) return;
  fillBlack(clearCanvasOf(t, bEditorCanvas));
}

void clearVideoImage(int t) {
  if (t >= 2 && t <= JIX_LAST_VIDPIC_TARGET) {
    fillBlack(target(t).nVideoCanvasNo);
  } else if (t == 1) {
    if (isGadget(gWQA.cvsVideo) && getVisible(gWQA.cvsVideo)) setVisible(gWQA.cvsVideo, 0);
    fillBlack(gWQA.cvsVideo);
  }
}

void copyPosSizeAndAspectToClipboard(int a) {
  if (!validAud(a)) return;
  const tyAud& r = aAud[a];
  grPosClipboard = {r.sAudLabel + " (" + bareFileName(r.sFileName) + ")", r.nXPos, r.nYPos, r.nSize,
                    r.nAspectRatioType, r.nAspectRatioHVal, true};
}

void pastePosSizeAndAspectFromClipboard(int a) {
  if (!validAud(a) || !grPosClipboard.bHoldsData) return;
  tyAud& r = aAud[a];
  r.nXPos = grPosClipboard.nXPos, r.nYPos = grPosClipboard.nYPos, r.nSize = grPosClipboard.nSize;
  r.nAspectRatioType = grPosClipboard.nAspectRatioType, r.nAspectRatioHVal = grPosClipboard.nAspectRatioHVal;
}

// What the previous-image and next-image shortcuts should show is not
// settled: they do nothing.
void displayPrevImage() {}
void displayNextImage() {}
