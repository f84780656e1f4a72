// The device test monitor window: the lines that a cue-control device sends
// while it is open, and for MIDI the latest timecode received.
#include "control/fmMidiTest.h"

#include <cmath>
#include <mutex>
#include <vector>

#include "common/MenuItems.h"
#include "control/CtrlSurface.h"
#include "control/MTC.h"
#include "control/SMSControl.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"

std::atomic<bool> gbTestMonitorOpen{false};
tyWMT gWMT;
int gnWMTMonitorKind = JIX_MONITOR_MIDI;

namespace {

constexpr int kVkReturn = 0x0D, kVkEscape = 0x1B;
// The main window's wake-only event, here addressed to the monitor.
constexpr int kWakeEvent = 65545;

int sx(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }

// What other threads leave for the main thread to show. Held only while
// the lists are swapped, so no thread ever waits on the window.
struct tyHandOver {
  std::mutex m;
  std::vector<std::string> aLines;
  std::string sMTC;  // the latest timecode text, "" none
  bool bWakePosted = false;
};
tyHandOver gHandOver;

tyWindowPos& savedPosition() { return windowPrefs("MIDITest"); }

void appendLine(const std::string& sLine) {
  if (!guiIsGadget(gWMT.lstMonitor)) return;
  const int nRow = guiAddGadgetItem(gWMT.lstMonitor, -1, sLine);
  // The newest line comes into view and nothing stays highlighted.
  guiSetGadgetState(gWMT.lstMonitor, nRow);
  guiSetGadgetState(gWMT.lstMonitor, -1);
}

void showMTC(const std::string& sText) {
  if (guiIsGadget(gWMT.txtMTC)) guiSetGadgetText(gWMT.txtMTC, sText);
}

// Shows what other threads left (main thread only).
void takeHandOver() {
  std::vector<std::string> aLines;
  std::string sMTC;
  {
    std::lock_guard<std::mutex> lock(gHandOver.m);
    aLines.swap(gHandOver.aLines);
    sMTC.swap(gHandOver.sMTC);
    gHandOver.bWakePosted = false;
  }
  for (const std::string& s : aLines) appendLine(s);
  if (!sMTC.empty()) showMTC(sMTC);
}

void forgetHandOver() {
  std::lock_guard<std::mutex> lock(gHandOver.m);
  gHandOver.aLines.clear();
  gHandOver.sMTC.clear();
}

// Off the main thread: leaves the lines (and or the timecode) and wakes the
// main thread once until it has taken them.
void handOver(std::vector<std::string> aLines, const std::string& sMTC) {
  bool bPost = false;
  {
    std::lock_guard<std::mutex> lock(gHandOver.m);
    for (std::string& s : aLines) gHandOver.aLines.push_back(std::move(s));
    if (!sMTC.empty()) gHandOver.sMTC = sMTC;
    bPost = !gHandOver.bWakePosted;
    gHandOver.bWakePosted = true;
  }
  if (!bPost) return;
  tyGuiEvent ev;
  ev.kind = kWakeEvent;
  ev.window = WMT;
  guiPostEvent(ev);
}

void addLines(std::vector<std::string> aLines) {
  if (!gbTestMonitorOpen) return;
  if (!guiIsMainThread()) {
    handOver(std::move(aLines), "");
    return;
  }
  takeHandOver();
  for (const std::string& s : aLines) appendLine(s);
}

}  // namespace

void createfmMidiTest(int nParentWindow) {
  if (!guiStarted() || guiIsWindow(WMT)) return;
  const int w = sx(420), h = sy(360), m = sx(12);
  if (!guiOpenWindow(WMT, 0, 0, w, h, Lang("WMT", "MIDITest"),
                     GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE | GUI_WINDOW_WINDOW_CENTERED,
                     guiIsWindow(nParentWindow) ? nParentWindow : -1))
    return;
  registerWindow(WMT, "WMT(fmMidiTest)", nParentWindow);
  gWMT.lblCaption = jixTextGadget(m, sy(10), w - 2 * m, sy(17), "", 0, "lblCaption");
  const int nButtonsY = h - sy(37), nMTCY = nButtonsY - sy(32);
  gWMT.lstMonitor = jixListViewGadget(m, sy(30), w - 2 * m, nMTCY - sy(38), 0, "lstMonitor");
  gWMT.lblExtMTC = jixTextGadget(m, nMTCY + sy(3), sx(100), sy(17), Lang("WMT", "lblExtMTC"), 0, "lblExtMTC");
  gWMT.txtMTC = jixTextGadget(m + sx(104), nMTCY, sx(96), sy(22), " 00:00:00:00 ", GUI_TEXT_CENTER | GUI_TEXT_BORDER,
                              "txtMTC");
  const int bw = sx(81), bh = sy(25);
  gWMT.btnClear = jixButtonGadget(w / 2 - bw - sx(4), nButtonsY, bw, bh, Lang("WMT", "btnClear"), 0, "btnClear");
  jixGadgetToolTip(gWMT.btnClear, Lang("WMT", "btnClearTT"));
  gWMT.btnClose = jixButtonGadget(w / 2 + sx(4), nButtonsY, bw, bh, Lang("WMT", "btnClose"), 0, "btnClose");
  guiAddKeyboardShortcut(WMT, kVkReturn, JIX_mnuKeyboardReturn);
  guiAddKeyboardShortcut(WMT, kVkEscape, JIX_mnuKeyboardEscape);
}

void WMT_Form_Show(int nKind, int bModal, int nParentWindow) {
  if (!guiIsWindow(WMT)) createfmMidiTest(nParentWindow);
  if (!guiIsWindow(WMT)) return;
  gnWMTMonitorKind = nKind;
  forgetHandOver();
  gbTestMonitorOpen = true;
  WMT_PopulateForDevice();
  setFormPosition(WMT, savedPosition(), -1, false);
  if (bModal) setWindowModal(WMT, 1);
  setWindowVisible(WMT, 1);
  guiSetActiveWindow(WMT);
}

void WMT_PopulateForDevice() {
  if (!guiIsWindow(WMT)) return;
  std::string sTitle, sCaption;
  switch (gnWMTMonitorKind) {
    case JIX_MONITOR_RS232:
      sTitle = Lang("WMT", "RS232Test");
      sCaption = Lang("WMT", "MonitorRS232");
      break;
    case JIX_MONITOR_NETWORK:
      sTitle = Lang("WMT", "NetworkTest");
      sCaption = Lang("WMT", "MonitorNetwork");
      break;
    default:
      sTitle = Lang("WMT", "MIDITest");
      sCaption = Lang("WMT", "MonitorMidi");
      break;
  }
  guiSetWindowTitle(WMT, sTitle);
  guiSetGadgetText(gWMT.lblCaption, sCaption);
  const bool bMTC = gnWMTMonitorKind == JIX_MONITOR_MIDI;
  setVisible(gWMT.lblExtMTC, bMTC);
  setVisible(gWMT.txtMTC, bMTC);
}

void WMT_EventHandler(const tyGuiEvent& ev) {
  if (ev.window != WMT) return;
  takeHandOver();
  switch (ev.kind) {
    case GUI_EVENT_CLOSE_WINDOW: WMT_Form_Unload(); return;
    case GUI_EVENT_MENU:
      if (ev.menu == JIX_mnuKeyboardReturn || ev.menu == JIX_mnuKeyboardEscape) WMT_Form_Unload();
      return;
    case GUI_EVENT_GADGET:
      if (ev.type != GUI_TYPE_LEFT_CLICK) return;
      if (ev.gadget == gWMT.btnClose) WMT_Form_Unload();
      else if (ev.gadget == gWMT.btnClear) WMT_clearList();
      return;
    default: return;
  }
}

void WMT_Form_Unload() {
  if (!guiIsWindow(WMT)) return;
  getFormPosition(WMT, savedPosition(), false);
  gbTestMonitorOpen = false;
  forgetHandOver();
  unsetWindowModal(WMT);
  jixCloseWindow(WMT);
  gWMT = tyWMT();
}

void WMT_clearList() {
  if (!guiIsWindow(WMT)) return;
  forgetHandOver();
  guiClearGadgetItems(gWMT.lstMonitor);
  showMTC("00:00:00:00");
}

void WMT_addListItem(const std::string& sSource, const std::string& sText, const std::string& sExtra) {
  std::vector<std::string> aLines{sSource + ": " + sText};
  if (!sExtra.empty()) aLines.push_back(sSource + ":   " + sExtra);
  addLines(std::move(aLines));
}

void WMT_addMiscListItem(const std::string& sText) {
  addLines({sText});
}

void WMT_setMTCValue(int nPackedTime) {
  if (!gbTestMonitorOpen) return;
  const std::string sText = decodeMTCTime(nPackedTime);
  if (!guiIsMainThread()) {
    handOver({}, sText);
    return;
  }
  takeHandOver();
  showMTC(sText);
}
