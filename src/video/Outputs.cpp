// Showing, hiding and clearing outputs at their three levels: a canvas in a
// window, the video or monitor window itself, and the clearing of an idle
// screen to its logo or to black. The two procedures the playback paths call
// from other threads move themselves to the main thread by request.
#include "editor/EditorShared.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/SamQueue.h"
#include "playback/WorkerThreads.h"
#include "common/StringUtils.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"
#include "windows/SubPanelVideo.h"
#include "ui/InterfaceUtils.h"

namespace {

constexpr int kVideoLibXVideo = 2, kVideoLibDShow = 3, kVideoLibTVG = 4;
constexpr int kFormatVideo = 3;

bool isImage(int n) { return n > 0 && guiIsImage(n); }
bool isScreenTarget(int t) { return t >= 2 && t <= JIX_LAST_VIDPIC_TARGET; }

// The index is not checked here: callers test the range first, as a number outside the table would
// reach past its end.
tyVidPicTarget& target(int t) { return grVidPicTarget[static_cast<size_t>(t)]; }

// A number that names no gadget is passed over, and so is a gadget already in the wanted state, so
// callers need no test of their own.
void showGadget(int n, bool bVisible) {
  if (isGadget(n) && (getVisible(n) != 0) != bVisible) setVisible(n, bVisible ? 1 : 0);
}

void showWindowOnTop(int w) {
  if (!guiIsWindow(w)) return;
  // The sticky flag is set only as a hidden window comes up; a window already visible keeps the
  // flag it has.
  if (!getWindowVisible(w)) {
    setWindowVisible(w, 1);
    setWindowSticky(w, 1);
  }
}

void showWindow(int w, bool bVisible) {
  if (guiIsWindow(w) && (getWindowVisible(w) != 0) != bVisible) setWindowVisible(w, bVisible ? 1 : 0);
}

// Keeps the operator's keyboard focus where it was.
class KeepActiveWindow {
 public:
  KeepActiveWindow() : mnWindow(guiGetActiveWindow()) {}
  // Runs on every way out of the scope, early returns included. A window closed in the meantime is
  // not made active again.
  ~KeepActiveWindow() {
    if (mnWindow >= 0 && guiIsWindow(mnWindow) && guiGetActiveWindow() != mnWindow) guiSetActiveWindow(mnWindow);
  }

 private:
  int mnWindow;
};

// For a sub-cue of neither type the result is -1, which equals no screen number, so the callers'
// comparisons pass it over.
int screenOfSub(const tySub& s) {
  if (s.bSubTypeA) return s.nOutputScreen;
  if (s.bSubTypeE) return s.nMemoScreen;
  return -1;
}

// First rule: an existing, active sub-cue shows on the screen (or, for the
// clearing, the sub-cue being edited while the editor previews on it).
bool screenInUseByActiveSub(int t, bool bEditorKeeps) {
  for (int j = 1; j <= gnLastSub; j++) {
    const tySub& s = aSub[j];
    if (screenOfSub(s) != t || !s.bExists) continue;
    if (isActiveState(s.nSubState)) return true;
    // Only clearVideoCanvasIfNotInUse asks for this: the edited sub-cue keeps its screen though
    // its state is not active, so a preview is not wiped.
    if (bEditorKeeps && j == nEditSubPtr && gbPreviewOnOutputScreen) return true;
  }
  return false;
}

// Second rule: the screens that running or ready cues keep.
std::array<bool, JIX_LAST_VIDPIC_TARGET + 1> screensKeptByCues() {
  // Indexed by target number, not from 0 for screen 2: slots 0 and 1 exist but stay false.
  std::array<bool, JIX_LAST_VIDPIC_TARGET + 1> a{};
  for (int q = 1; q <= gnLastCue; q++) {
    const int nCueState = aCue[q].nCueState;
    if (nCueState < JIX_CUE_STATE_READY || nCueState > JIX_CUE_STATE_LAST_ACTIVE) continue;
    // The chain of sub-cues ends at a negative link or at one past gnLastSub.
    for (int j = aCue[q].nFirstSubIndex; j >= 0 && j <= gnLastSub; j = aSub[j].nNextSubIndex) {
      const tySub& s = aSub[j];
      if (s.nSubState < JIX_CUE_STATE_READY || s.nSubState > JIX_CUE_STATE_LAST_ACTIVE || s.bStartedInEditor) continue;
      const int t = screenOfSub(s);
      if (!isScreenTarget(t)) continue;
      if (isActiveState(s.nSubState)) {
        a[static_cast<size_t>(t)] = true;
      } else if (s.nSubState == JIX_CUE_STATE_READY) {
        for (int k = s.nFirstAudIndex; k >= 0 && k <= gnLastAud; k = aAud[k].nNextAudIndex)
          if (isActiveState(aAud[k].nAudState)) {
            a[static_cast<size_t>(t)] = true;
            break;
          }
      }
    }
  }
  return a;
}

}  // namespace

void setVideoCanvasVisible(int t, int c, int bVisible) {
  KeepActiveWindow keep;
  if (t == 1) {
    showGadget(c, bVisible != 0);
    return;
  }
  if (!isScreenTarget(t)) return;
  // Targets count from 2, windows and table entries from 0: target 2 has aVideo[0] and window
  // WVN_FIRST, target 3 has aVideo[1] and WVN_FIRST + 1.
  const int i = t - 2, w = WVN_FIRST + i;
  if (bVisible) {
    // Showing needs both the window and its table entry; hiding, below, needs only the canvas.
    if (!guiIsWindow(w) || i >= static_cast<int>(aVideo.size())) return;
    const tyVideoWindow& v = aVideo[static_cast<size_t>(i)];
    // The other canvases are hidden first, so that c alone is left showing. nMaxCanvas is itself a
    // valid index, hence the <=, and the size test guards against a table shorter than that.
    for (int e = 0; e <= v.nMaxCanvas && e < static_cast<int>(v.cvsCanvas.size()); e++)
      if (v.cvsCanvas[static_cast<size_t>(e)].nCanvasNo != c) showGadget(v.cvsCanvas[static_cast<size_t>(e)].nCanvasNo, false);
    showGadget(c, true);
    // The window comes last, so that one that was hidden appears with the right canvas already in
    // place.
    showWindowOnTop(w);
  } else {
    showGadget(c, false);
  }
}

void setMonitorCanvasVisible(int t, int c, int bVisible) {
  if (!isScreenTarget(t)) return;
  KeepActiveWindow keep;
  const int i = t - 2;
  if (bVisible) {
    // With no table entry only the hiding of the other canvases is skipped; c and the window are
    // still shown.
    if (i < static_cast<int>(aMonitor.size())) {
      const tyMonitorWindow& m = aMonitor[static_cast<size_t>(i)];
      for (int e = 0; e <= m.nMaxCanvas && e < static_cast<int>(m.cvsCanvas.size()); e++)
        if (m.cvsCanvas[static_cast<size_t>(e)].nCanvasNo != c) showGadget(m.cvsCanvas[static_cast<size_t>(e)].nCanvasNo, false);
    }
    if (isGadget(c)) {
      showGadget(c, true);
    } else {
      jixMessageRequester("setMonitorCanvasVisible",
                          "IsGadget(" + std::to_string(c) + ") failed!!!!!!!!\npVidPicTarget=" + decodeVidPicTarget(t) +
                              ", nMonitorCanvasNo=" + std::to_string(c) + ", bVisible=" + boolToConstString(true),
                          MB_OK);
    }
    showWindowOnTop(target(t).nMonitorWindowNo);
  } else {
    showGadget(c, false);
  }
}

void makeVidPicVisible(int t, int bVisible, int a) {
  if (!onMainThread()) {
    // The request carries the same three arguments and the caller goes on at once, so it must not
    // count on the change having been made when this returns.
    samAddRequest("makeVidPicVisible", JIX_SAM_MAKE_VID_PIC_VISIBLE, t, 0.0f, bVisible, "", 0, a);
    return;
  }
  if (t == 1) {
    if (isGadget(gWQA.cvsVideo) && !getVisible(gWQA.cvsVideo)) {
      // For a video the canvas is painted over before it is shown, so that an earlier picture does
      // not appear ahead of the first frame.
      if (a >= 0 && a <= gnLastAud && aAud[a].nFileFormat == kFormatVideo && guiStartDrawingCanvas(gWQA.cvsVideo)) {
        guiBox(0, 0, guiOutputWidth(), guiOutputHeight(), 0);
        guiStopDrawing();
      }
      setVisible(gWQA.cvsVideo, 1);
    }
    showGadget(gWQA.cvsPreview, false);
  } else if (isScreenTarget(t)) {
    const int i = t - 2;
    const int c = (a >= 0 && a <= gnLastAud) ? aAud[a].nCanvasNo : 0;
    int L = target(t).nPlaybackLibrary;
    // A target holding 0 or 1 takes the driver's library instead.
    if (L == 0 || L == 1) L = grVideoDriver.nVideoPlaybackLibrary;
    // With TVideoGrabber the canvases are touched only when images are drawn in 2D. For a library
    // not accepted here the step on the window further down still runs.
    if (L == kVideoLibXVideo || L == kVideoLibDShow || (L == kVideoLibTVG && grVideoDriver.bTVGUse2DDrawingForImages)) {
      if (i < static_cast<int>(aVideo.size())) showGadget(aVideo[static_cast<size_t>(i)].cntMainPicture, true);
      if (isGadget(c)) setVideoCanvasVisible(t, c, bVisible);
      if (gbWindowedVideo) setVidPicWindowVisible(t, true);
    }
  }
  // Only this target's window: another screen's may be hidden on purpose
  // (handed to a program a cue started).
  if (gbWindowedVideo || t < 1 || t > JIX_LAST_VIDPIC_TARGET) return;
  const int w = target(t).nVideoWindowNo;
  if (w > 0 && guiIsWindow(w) && !getWindowVisible(w)) {
    setWindowVisible(w, 1);
    checkMainHasFocus();
  }
}

void setVidPicWindowVisible(int t, bool bVisible) {
  // The range test must precede target(t), and the library test precedes the thread test so that
  // calls with nothing to do post no request.
  if (t < 1 || t > JIX_LAST_VIDPIC_TARGET || target(t).nPlaybackLibrary != kVideoLibDShow) return;
  if (!onMainThread()) {
    samAddRequest("setVidPicWindowVisible", JIX_SAM_SET_VID_PIC_WINDOW_VISIBLE, t, 0.0f, bVisible ? 1 : 0);
    return;
  }
  const int w = target(t).nVideoWindowNo;
  if (!gbWindowedVideo || !guiIsWindow(w)) return;
  // Both states are compared: a window that is visible but not sticky still gets both set when it
  // is to be shown.
  if ((getWindowVisible(w) != 0) != bVisible || (getWindowSticky(w) != 0) != bVisible) {
    setWindowVisible(w, bVisible ? 1 : 0);
    setWindowSticky(w, bVisible ? 1 : 0);
    checkMainHasFocus();
  }
}

void hideVideoWindowIfNotInUse(int t) {
  if (!gbWindowedVideo || !isScreenTarget(t)) return;
  const int w = target(t).nVideoWindowNo;
  // The order decides: a screen in use is shown, an idle one with a logo is cleared to it, and
  // only an idle one without a logo is hidden.
  if (screenInUseByActiveSub(t, false)) showWindow(w, true);
  else if (isImage(target(t).nLogoImageNo)) clearPicture(t, 0, "", 0, 0);
  else showWindow(w, false);
}

void hideVideoWindowsNotInUse() {
  if (!gbWindowedVideo) return;
  for (int t = 2; t <= JIX_LAST_VIDPIC_TARGET; t++) hideVideoWindowIfNotInUse(t);
}

void hideMonitorsNotInUse() {
  // A screen with neither a thumbnail window nor a logo is left as it is
  // whatever the cues keep: with no such screen, as in a production shown on
  // none, the cues are not walked at every sub-cue closed.
  bool bAnyMonitorOrLogo = false;
  for (int t = 2; t <= JIX_LAST_VIDPIC_TARGET && !bAnyMonitorOrLogo; t++)
    bAnyMonitorOrLogo = guiIsWindow(target(t).nMonitorWindowNo) || isImage(target(t).nLogoImageNo);
  if (!bAnyMonitorOrLogo) return;
  // Worked out once for all screens, as each call walks the cues.
  const auto aKept = screensKeptByCues();
  for (int t = 2; t <= JIX_LAST_VIDPIC_TARGET; t++) {
    const int m = target(t).nMonitorWindowNo;
    if (aKept[static_cast<size_t>(t)]) showWindow(m, true);
    else if (isImage(target(t).nLogoImageNo)) clearMonitor(t);
    else showWindow(m, false);
  }
}

// The argument is ignored: the cues are walked for all screens together, so every monitor is
// brought up to date.
void hideMonitorIfNotInUse(int) { hideMonitorsNotInUse(); }

void clearMonitor(int t) {
  if (!isScreenTarget(t)) return;
  const int i = t - 2;
  if (i >= static_cast<int>(aMonitor.size())) return;
  const tyMonitorWindow& m = aMonitor[static_cast<size_t>(i)];
  const bool bLogo = isImage(target(t).nLogoImageNo);
  const int g = bLogo ? target(t).nLogoImageNo : target(t).nBlackImageNo;
  bool bMainVisible = false;
  auto drawScaled = [&](int nCanvas) {
    if (!guiStartDrawingCanvas(nCanvas)) return;
    // The fill removes the old picture first, and is the whole result when g is no image.
    guiBox(0, 0, guiOutputWidth(), guiOutputHeight(), 0);
    if (isImage(g)) guiDrawImage(g, 0, 0, guiOutputWidth(), guiOutputHeight());
    guiStopDrawing();
  };
  for (int e = 0; e <= m.nMaxCanvas && e < static_cast<int>(m.cvsCanvas.size()); e++) {
    const int c = m.cvsCanvas[static_cast<size_t>(e)].nCanvasNo;
    // Hidden canvases are neither drawn nor counted, so bMainVisible stays false when the main
    // canvas is hidden.
    if (!isGadget(c) || !getVisible(c)) continue;
    if (e == 0) {
      bMainVisible = true;
      drawScaled(c);
    } else if (guiStartDrawingCanvas(c)) {
      guiBox(0, 0, guiOutputWidth(), guiOutputHeight(), 0);
      guiStopDrawing();
    }
    // With a logo the extra canvases are hidden so as not to cover it; without one they stay
    // visible, only blanked.
    if (bLogo && e != 0) setVisible(c, 0);
  }
  const int w = target(t).nMonitorWindowNo;
  if (bLogo && w > 0 && guiIsWindow(w)) {
    // The other canvases are hidden now: a main canvas hidden by a video on a
    // canvas of its own would leave the thumbnail empty, not on the logo.
    const int c0 = mainCanvasOf(m.cvsCanvas);
    if (!bMainVisible && isGadget(c0)) {
      // Drawn before it is shown, so that its former content does not flash up.
      drawScaled(c0);
      showGadget(c0, true);
    }
    showWindow(w, true);
  }
}

void clearVideoCanvasIfNotInUse(int t) {
  if (!isScreenTarget(t)) return;
  if (!screenInUseByActiveSub(t, true)) clearPicture(t, 0, "", 0, 0);
}

void setScreenWindowsVisible(int nScreen, bool bVisible) {
  if (nScreen < 2 || nScreen > JIX_LAST_VIDPIC_TARGET) return;
  // Screen 2 is window 51, the numbering freeUnwantedVideoWindows uses too. Whether a cue needs
  // the screen is not asked here; that is left to the caller.
  showWindow(49 + nScreen, bVisible);
}
