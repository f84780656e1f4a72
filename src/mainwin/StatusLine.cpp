// The status line: one centred line of text on the canvas at the foot of
// the main window, whose colours tell its kind and which clears itself after
// a while; the warnings built on it and the notice of disabled control
// inputs and outputs. Any thread may report; only the main thread draws.
#include "mainwin/fmMain.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "common/StringUtils.h"
#include "dialogs/ColorHandler.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/SamQueue.h"
#include "playback/Threads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/StartUpPhases.h"
#include "playback/WorkerThreads.h"

std::atomic<bool> gbStatusLineSelfClearing{false};
std::atomic<int64_t> gqStatusLineShownTime{0};
int gnStatusKind = 0;
std::string gsStatusText;
bool gbStatusWarningHeld = false;
std::atomic<bool> gbStatusShowsLostFocus{false};

namespace {

constexpr int kStatusFont = 37;
constexpr int64_t kHeldMs = 36'000'000;  // ten hours: held until replaced or cleared
constexpr int64_t kErrorExtraMs = 5000;
constexpr int kMinWarningMs = 500;
constexpr int kGreyLine = 64 | (64 << 8) | (64 << 16);

constexpr int rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

struct tyStatusState {
  bool bReplaceable = false;
  bool bWarningShown = false;
  int64_t qWarningShownTime = 0;
  int nWarningNo = 0;         // counts the warnings shown
  int nWarningToClearNo = 0;  // the one a deferred clearing is for, 0 none
  int nBackColor = 0, nTextColor = 0;
  int nTextTop = 0;
  std::string sWarningPrefix;
};
tyStatusState grStatus;

// One call made on another thread, shown by the main thread's next turn;
// a later call overwrites one not yet shown.
struct tyPendingStatus {
  std::string sText;
  int nKind = 0, nDurationMs = 0, bReplaceable = 0;
};
std::mutex gPendingMutex;
tyPendingStatus grPending;

const std::string& warningPrefix() {
  if (grStatus.sWarningPrefix.empty()) grStatus.sWarningPrefix = Lang("Common", "Warning") + "! ";
  return grStatus.sWarningPrefix;
}

std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// One line: a line break after a full stop becomes one space, any other ". ".
std::string oneLine(std::string s) {
  s = trimmed(s);
  if (s.find('\n') == std::string::npos && s.find('\r') == std::string::npos) return s;
  replaceAllText(s, ".\r\n", ". ");
  replaceAllText(s, "\r\n", ". ");
  replaceAllText(s, ".\n", ". ");
  replaceAllText(s, "\n", ". ");
  return s;
}

void schemeColors() {
  grStatus.nBackColor = getBackColorFromColorScheme(JIX_COL_MW);
  grStatus.nTextColor = getTextColorFromColorScheme(JIX_COL_MW);
}

// Sets the clear time and the colours of a non-empty text of the kind.
void applyKind(int nKind, int nDurationMs, int64_t now) {
  gbStatusLineSelfClearing = nKind != 0;
  // The control pass clears it in time: a pass at rest works out its wait anew.
  if (gbStatusLineSelfClearing) wakeControlPass();
  switch (nKind) {
    case 0:
      gbStatusLineSelfClearing = false;
      grStatus.bWarningShown = false;
      break;
    case 3:
    case 4:
    case 5:
      gqStatusLineShownTime = nKind == 4 ? now + kHeldMs : now + nDurationMs + (nKind == 5 ? kErrorExtraMs : 0);
      grStatus.qWarningShownTime = now;
      grStatus.bWarningShown = true;
      ++grStatus.nWarningNo;
      grStatus.nBackColor = nKind == 3 ? rgb(248, 131, 14) : nKind == 4 ? rgb(255, 255, 0) : rgb(255, 0, 0);
      grStatus.nTextColor = nKind == 5 ? rgb(255, 255, 255) : rgb(0, 0, 0);
      break;
    case 6:
      gqStatusLineShownTime = now + kHeldMs;
      grStatus.nBackColor = rgb(0, 0, 0);
      grStatus.nTextColor = rgb(255, 255, 0);
      break;
    default:
      gqStatusLineShownTime = now + nDurationMs;
      schemeColors();
      break;
  }
}

void drawStatusLine(const std::string& sText, int nKind) {
  const int c = gWMN.cvsStatusBar;
  if (!c || !guiIsGadget(c) || !guiStartDrawingCanvas(c)) return;
  const int w = guiGadgetWidth(c), h = guiGadgetHeight(c);
  if (nKind == 0) schemeColors();
  guiBox(0, 0, w, h, grStatus.nBackColor);
  int y = -1;
  if (nKind != 0 && !sText.empty()) {
    if (nKind == 2) guiLine(0, 0, w, 0, kGreyLine);
    if (guiIsFont(kStatusFont)) guiDrawingFont(kStatusFont);
    guiDrawingMode(GUI_DRAW_TRANSPARENT);
    std::string s = sText;
    int tw = guiTextWidth(s);
    const std::string& sPrefix = warningPrefix();
    if (tw > w && s.size() >= sPrefix.size() && upperCaseText(s.substr(0, sPrefix.size())) == upperCaseText(sPrefix)) {
      s = s.substr(sPrefix.size());
      tw = guiTextWidth(s);
    }
    const int th = guiTextHeight(s);
    const int x = tw < w ? (w - tw) / 2 : 0;
    y = th < h ? (h - th) / 2 : 0;
    guiDrawText(x, y, s, grStatus.nTextColor);
  }
  guiStopDrawing();
  if (y >= 0) grStatus.nTextTop = y;
}

}  // namespace

int statusLineBackColor() { return gnStatusKind == 0 ? getBackColorFromColorScheme(JIX_COL_MW) : grStatus.nBackColor; }
int statusLineTextColor() { return gnStatusKind == 0 ? getTextColorFromColorScheme(JIX_COL_MW) : grStatus.nTextColor; }

void WMN_setStatusField(const std::string& sText, int nKind, int nDurationMs, int bReplaceable) {
  if (!onMainThread()) {
    {
      std::lock_guard<std::mutex> g(gPendingMutex);
      grPending = {sText, nKind, nDurationMs, bReplaceable};
    }
    setMainThreadRequest(JIX_MTR_STATUS_FIELD);
    return;
  }
  if (gbStoppingEverything && nKind < 4) return;
  if (nKind != 0 && nKind < gnStatusKind && !grStatus.bReplaceable) return;
  grStatus.bReplaceable = bReplaceable != 0;
  if (nKind == 4) gbStatusWarningHeld = true;
  const std::string s = oneLine(sText);
  if (s.empty()) {
    gnStatusKind = 0;
    gbStatusLineSelfClearing = false;
    grStatus.bWarningShown = false;
  } else {
    applyKind(nKind, nDurationMs, sysMilliseconds());
    gnStatusKind = nKind;
  }
  if (gnStatusKind != 4) gbStatusWarningHeld = false;
  gsStatusText = gnStatusKind == 0 ? "" : s;
  const std::string& sLostFocus = Lang("Main", "LostFocus");
  gbStatusShowsLostFocus = !sLostFocus.empty() && gsStatusText.compare(0, sLostFocus.size(), sLostFocus) == 0;
  drawStatusLine(gsStatusText, gnStatusKind);
  if (grProdTimer.nPTState != 0) grProdTimer.bPTDisplayReqd = true;
  if (!gbStatusLineSelfClearing) gbMainLostFocus = false;
}

void WMN_redrawStatusLine() {
  if (!onMainThread()) return;
  drawStatusLine(gsStatusText, gnStatusKind);
  if (grProdTimer.nPTState != 0) grProdTimer.bPTDisplayReqd = true;
}

void WMN_displayWarningMsg(const std::string& sText) {
  grStatus.qWarningShownTime = sysMilliseconds();
  grStatus.bWarningShown = true;
  WMN_setStatusField(sText, 4, 0, 0);
}

int64_t warningMayGoAt() {
  if (!grStatus.bWarningShown) return 0;
  const int64_t nShown = sysMilliseconds() - grStatus.qWarningShownTime;
  return nShown > 0 && nShown < kMinWarningMs ? grStatus.qWarningShownTime + kMinWarningMs : 0;
}

namespace {

void clearWarning() {
  grStatus.bWarningShown = false;
  gbStatusWarningHeld = false;
  WMN_setStatusField("", 0, 0, 0);
}

}  // namespace

void WMN_hideWarningMsg() {
  if (!onMainThread()) {
    setMainThreadRequest(JIX_MTR_HIDE_WARNING_MSG);
    return;
  }
  // No warning vanishes before the operator could read it. The rest of its
  // half second is not waited out here, where the main thread holds the cue
  // list (a remote Go right after a Stop All would wait with it): the
  // warning goes by a deferred request when its time is up.
  if (const int64_t qAt = warningMayGoAt()) {
    grStatus.nWarningToClearNo = grStatus.nWarningNo;
    samAddRequest("WMN_hideWarningMsg", JIX_SAM_HIDE_WARNING_MSG, 0, 0.0f, 0, "", qAt);
    return;
  }
  clearWarning();
}

int64_t WMN_hideWarningMsgWhenDue() {
  const int nFor = grStatus.nWarningToClearNo;
  if (nFor != 0 && (nFor != grStatus.nWarningNo || !grStatus.bWarningShown)) {
    grStatus.nWarningToClearNo = 0;
    return 0;
  }
  if (const int64_t qAt = warningMayGoAt()) return qAt;
  grStatus.nWarningToClearNo = 0;
  clearWarning();
  return 0;
}

// Only a held warning: a timed warning or an error keeps its own time.
void clearOldStatusWarning(int nAgeMs) {
  if (gbStatusWarningHeld && grStatus.bWarningShown && sysMilliseconds() - grStatus.qWarningShownTime > nAgeMs)
    WMN_setStatusField("", 0, 0, 0);
}

void WMN_setMidiEtcDisabledLabel() {
  const struct {
    bool bEnabled;
    const char* sKey;
  } aChannel[] = {{gbMidiInEnabled, "MIDIControl"},     {gbMidiOutEnabled, "MIDISend"},
                  {gbRS232InEnabled, "RS232Control"},   {gbRS232OutEnabled, "RS232Send"},
                  {gbDMXInEnabled, "DMXControl"},       {gbDMXOutEnabled, "DMXSend"},
                  {gbNetworkInEnabled, "NetworkControl"}, {gbNetworkOutEnabled, "NetworkSend"}};
  std::string s;
  for (const auto& c : aChannel)
    if (!c.bEnabled) s += ", " + Lang("WMN", c.sKey);
  if (s.empty()) return;
  WMN_setStatusField(trimmed(s.substr(2) + " " + Lang("WMN", "Disabled")), 2, 0, 0);
}

void WMN_showPendingStatus() {
  tyPendingStatus r;
  {
    std::lock_guard<std::mutex> g(gPendingMutex);
    r = grPending;
  }
  WMN_setStatusField(r.sText, r.nKind, r.nDurationMs, r.bReplaceable);
}
