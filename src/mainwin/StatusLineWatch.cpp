// What the status line watches: whether the main window still has the
// keyboard focus during a show, the near-end warning of the playing cues,
// and the production timer drawn at its right end.
#include "mainwin/fmMain.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "common/Decoders.h"
#include "common/TimeText.h"
#include "editor/EditorShared.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/ShowWindows.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/CueLoad.h"
#include "playback/PlayOrder.h"
#include "playback/SamQueue.h"
#include "playback/Threads.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "playback/WorkerThreads.h"

bool gbFocusWatchArmed = false;
bool gbCheckFocus = true;
std::atomic<bool> gbMainLostFocus{false};

namespace {

constexpr int WDT = 7, WMT = 37;
constexpr int kFirstVideoWindow = 51, kLastVideoWindow = 58;
constexpr int64_t kQuietAfterStartMs = 10000;
constexpr int kTimerFont = 38;
constexpr int kTimerRightGap = 12;

bool isVideoWindow(int n) { return n >= kFirstVideoWindow && n <= kLastVideoWindow; }

// The windows in which the operator's keys still reach the show: the show's
// memo window among them, which carries the main window's shortcuts.
bool countsAsMain(int n) {
  return n == WMN || n == WE1 || n == WMT || n == WDT || n == WNE || n == WSP || n == WTI || isVideoWindow(n);
}

// The foreign application (or window title) seen last, so that it warns once.
std::string gsLastForeignName;

std::string filePart(const std::string& sPath) {
  const size_t n = sPath.find_last_of("/\\");
  return n == std::string::npos ? sPath : sPath.substr(n + 1);
}

// The warning's tail that names what has the focus now.
std::string activeWindowTail(int nActive, const std::string& sApp, const std::string& sTitle) {
  if (nActive >= 0) return " [Active window: " + decodeWindow(nActive) + "]";
  if (!sApp.empty()) return " [Active application: " + filePart(sApp) + "]";
  if (!sTitle.empty()) return " [Active window title: " + sTitle + "]";
  return "";
}

// ---- The near-end warning.

// Whether the last look found a cue to warn of (the window then shows).
std::atomic<bool> gbNearEndWarningShown{false};

constexpr int kCountUp = -1;
constexpr int kWholeCue = 99'999'999;

// The production's setting as a window W: positive counts down the last W
// ms, kCountUp counts up, 0 gives no warning.
int warningWindow() {
  const int w = grProd.nVisualWarning;
  if (w > 0) return w;
  if (w == -3) return kWholeCue;
  if (w == -4) return kCountUp;
  return 0;
}

// The time of a video/image or playlist sub-cue that plays and does not
// repeat: its place in the list counting up, the list's time to go counting
// down; 0 for none. The time to go is always worked out, whatever the items
// after the current one last: the cue ends with the sub-cue that ends last,
// in whichever order its sub-cues come.
int listNearEndTime(int pSubPtr, int W) {
  const tySub& s = aSub[pSubPtr];
  if (s.bVideoRepeat || !isActiveState(s.nSubState)) return 0;
  if (W != kCountUp) return calcPLTimeToGo(pSubPtr);
  calcPLPosition(pSubPtr);
  return s.nPLPosition;
}

// The best time of a cue, -99999 when it has none; the scan of the cue stops
// at an audio file or control-send file that has not started yet.
int cueNearEndTime(int pCuePtr, int W) {
  int nBest = -99999;
  for (int j = aCue[pCuePtr].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    const tySub& s = aSub[j];
    int t = 0;
    if (s.bSubTypeAorP) {
      t = listNearEndTime(j, W);
    } else {
      const int k = s.nFirstPlayIndex;
      if (k <= 0 || !(s.bSubTypeF || s.bSubTypeM)) continue;
      tyAud& a = aAud[k];
      if (a.nAudState < JIX_CUE_STATE_FIRST_ACTIVE || a.nAudState == JIX_CUE_STATE_PL_READY) break;
      if (!isActiveState(a.nAudState) || (a.bContainsLoop && !a.bLoopReleased)) continue;
      calcCuePosition(k);
      t = W == kCountUp ? a.nCuePos : a.nCueDuration - a.nCuePos;
    }
    if (t <= 0) continue;
    if (W != kCountUp && t > W) continue;
    nBest = std::max(nBest, t);
  }
  return nBest;
}

bool mayWarn(const tyCue& c) {
  return c.bWarningBeforeEnd && isActiveState(c.nCueState) && c.nCueState != JIX_CUE_STATE_HIBERNATING;
}

// The first cue in cue order that is within its warning time, -1 none.
int warningCue(int W, int& nTime) {
  for (int i = 1; i <= gnLastCue; i++) {
    const tyCue& c = aCue[i];
    if (!mayWarn(c)) continue;
    const int t = cueNearEndTime(i, W);
    if (t >= 0 && (W == kCountUp ? t > 0 : t <= W)) {
      nTime = t;
      return i;
    }
  }
  return -1;
}

// ---- The production timer.

struct tyTimerShown {
  int nLastSecond = -1;
  int nLastState = 0;
  int nX = -1;
  int nLastTextLength = -1;
  int nCanvasWidth = -1;
  int nPausedWidth = 0;
};
tyTimerShown grTimerShown;

// Draws the timer text at the right end of the status line, in its colours.
void drawTimerOnStatusLine(const std::string& sTime, bool bPaused) {
  const int c = gWMN.cvsStatusBar;
  if (!c || !guiIsGadget(c) || !guiStartDrawingCanvas(c)) return;
  if (guiIsFont(kTimerFont)) guiDrawingFont(kTimerFont);
  const int w = guiGadgetWidth(c), h = guiGadgetHeight(c);
  // The digits stay put while the reading keeps its length, and follow the
  // right end when the main window resizes the line.
  if (grTimerShown.nX < 0 || static_cast<int>(sTime.size()) != grTimerShown.nLastTextLength ||
      w != grTimerShown.nCanvasWidth) {
    grTimerShown.nX = w - guiTextWidth(sTime) - static_cast<int>(std::lround(kTimerRightGap * _ScaleDPI_X_));
    grTimerShown.nLastTextLength = static_cast<int>(sTime.size());
    grTimerShown.nCanvasWidth = w;
  }
  const int y = std::max(0, (h - guiTextHeight(sTime)) / 2);
  // What a bracketed paused text left to the left of the digits goes first.
  if (grTimerShown.nPausedWidth > 0) {
    guiBox(grTimerShown.nX - guiTextWidth("["), 0, grTimerShown.nPausedWidth, h, statusLineBackColor());
    grTimerShown.nPausedWidth = 0;
  }
  if (bPaused) {
    const std::string s = "[" + sTime + "]";
    const int x = grTimerShown.nX - guiTextWidth("[");
    guiDrawText(x, y, s, statusLineTextColor(), statusLineBackColor());
    grTimerShown.nPausedWidth = guiTextWidth(s);
  } else {
    guiDrawText(grTimerShown.nX, y, sTime, statusLineTextColor(), statusLineBackColor());
  }
  guiStopDrawing();
}

// Opens, fills or hides the near-end warning window for the cue found (-1
// none); the window the operator was using stays the active one.
void showNearEndWarning(int nCue, int nTime) {
  if (nCue < 0) {
    if (guiIsWindow(WNE) && !guiWindowHidden(WNE)) setWindowVisible(WNE, 0);
    return;
  }
  const int nWasActive = guiGetActiveWindow();
  if (!guiIsWindow(WNE)) WNE_Form_Load(1);
  WNE_displayNearEndTime(nTime, nCue);
  if (guiIsWindow(WNE) && guiWindowHidden(WNE)) setWindowVisible(WNE, 1);
  if (nWasActive >= 0 && nWasActive != WNE && guiIsWindow(nWasActive) && guiGetActiveWindow() != nWasActive)
    guiSetActiveWindow(nWasActive);
}

void showTimer(const std::string& sTime, bool bPaused) {
  if (WMN_currentDisplayOptions().nTimerDispLocn == 1)
    WTI_displayTimer(bPaused ? "[" + sTime + "]" : sTime);
  else
    drawTimerOnStatusLine(sTime, bPaused);
}

}  // namespace

void displayVisualWarningIfReqd() {
  const int W = warningWindow();
  int nTime = 0;
  const int nCue = W == 0 ? -1 : warningCue(W, nTime);
  showNearEndWarning(nCue, nTime);
  gbNearEndWarningShown.store(nCue >= 0);
}

bool visualWarningWanted() {
  if (gbNearEndWarningShown.load()) return true;  // to be hidden when its cue ends
  if (warningWindow() == 0) return false;
  for (int i = 1; i <= gnLastCue; i++)
    if (mayWarn(aCue[i])) return true;
  return false;
}

void checkMainHasFocus() {
  // The control thread's check and the main thread's may meet.
  static std::mutex mutex;
  std::lock_guard<std::mutex> guard(mutex);
  const int nActive = guiGetActiveWindow();
  if (gbStartingUp || gbClosingDown || gbLoadingCueFile || sysMilliseconds() - gqStartTime < kQuietAfterStartMs)
    return;
  const bool bMainHasFocus = nActive >= 0 && countsAsMain(nActive);
  if (gbFocusWatchArmed) {
    std::string sApp, sTitle;
    if (nActive < 0) {
      sApp = getActiveWindowApplication();
      if (sApp.empty()) sTitle = getActiveWindowTitle();
      const std::string sName = sApp.empty() ? sTitle : sApp;
      // Another application takes the focus: warn again.
      if (sName != gsLastForeignName) {
        gsLastForeignName = sName;
        gbMainLostFocus = false;
      }
    }
    if (gbMainLostFocus) {
      if (bMainHasFocus) {
        // Only the warning goes: an error or notice shown over it since
        // keeps its own time, so the operator coming back can still read it.
        if (gbStatusShowsLostFocus) setMainThreadRequest(JIX_MTR_CLEAR_STATUS_LINE);
        gbMainLostFocus = false;
      }
    } else if (!bMainHasFocus && gbCheckFocus) {
      WMN_setStatusField(Lang("Main", "LostFocus") + activeWindowTail(nActive, sApp, sTitle), 4, 0, 1);
      gbMainLostFocus = true;
    }
  }
  if (isVideoWindow(nActive)) samAddRequest("checkMainHasFocus", JIX_SAM_SET_WMN_AS_ACTIVE_WINDOW);
}

namespace {
// Whether the watch was armed when the options window rested it.
bool gbArmedBeforeOptions = false;
}  // namespace

void focusWatchRestForOptions() {
  gbArmedBeforeOptions = gbFocusWatchArmed;
  gbFocusWatchArmed = false;
}

void focusWatchBackAfterOptions() {
  if (gbArmedBeforeOptions) gbFocusWatchArmed = true;
  gbArmedBeforeOptions = false;
}

void makeMainWindowActive() {
  if (!guiIsWindow(WMN)) return;
  if (guiGetActiveWindow() != WMN) guiSetActiveWindow(WMN);
  checkMainHasFocus();
}

void activateMainWindow() {
  if (onMainThread())
    makeMainWindowActive();
  else
    samAddRequest("activateMainWindow", JIX_SAM_SET_WMN_AS_ACTIVE_WINDOW);
}

// The window layer does not tell which program owns a foreign window, nor
// its title: both stay unknown and the warning names neither.
std::string getActiveWindowApplication() { return ""; }
std::string getActiveWindowTitle() { return ""; }

bool WMN_prodTimerDisplayBehind() {
  const tyProdTimer& t = grProdTimer;
  if (t.nPTState != grTimerShown.nLastState || t.bPTDisplayReqd) return true;
  return t.nPTState == 1 && prodTimerSecs() != grTimerShown.nLastSecond;
}

void WMN_displayProdTimer() {
  const tyProdTimer& t = grProdTimer;
  if (t.nPTState == 0) {
    if (grTimerShown.nLastState != 0) {
      WMN_clearProdTimer(1);
      grTimerShown.nLastSecond = -1;
    }
  } else {
    const int nSecond = prodTimerSecs();
    const bool bEntered = grTimerShown.nLastState != t.nPTState;
    if (t.nPTState == 1 && (nSecond != grTimerShown.nLastSecond || t.bPTDisplayReqd || bEntered)) {
      showTimer(TimeInSecsToString(nSecond), false);
      grTimerShown.nLastSecond = nSecond;
    } else if (t.nPTState == 2 && (bEntered || t.bPTDisplayReqd)) {
      showTimer(TimeInSecsToString(nSecond), true);
    }
  }
  grTimerShown.nLastState = t.nPTState;
  grProdTimer.bPTDisplayReqd = false;
}

void WMN_clearProdTimer(int bHideWindow) {
  if (WMN_currentDisplayOptions().nTimerDispLocn == 1) {
    WTI_displayTimer("0.00");
    // Hidden with the timer of the production left, the window is shown
    // again by the next production's first reading.
    if (bHideWindow && guiIsWindow(WTI)) {
      setWindowVisible(WTI, 0);
      grWTI.bHidden = true;
    }
    return;
  }
  const int c = gWMN.cvsStatusBar;
  if (!c || !guiIsGadget(c) || grTimerShown.nX < 0 || !guiStartDrawingCanvas(c)) return;
  if (guiIsFont(kTimerFont)) guiDrawingFont(kTimerFont);
  // A paused reading's "[" stands just left of the digits; the status text
  // goes on further left.
  const int nLeft = std::max(0, grTimerShown.nX - (grTimerShown.nPausedWidth > 0 ? guiTextWidth("[") : 0));
  guiBox(nLeft, 0, guiGadgetWidth(c) - nLeft, guiGadgetHeight(c), statusLineBackColor());
  grTimerShown.nPausedWidth = 0;
  guiStopDrawing();
}
