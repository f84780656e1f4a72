// The device test monitor window: the lines that a cue-control device sends
// while it is open, and for MIDI the latest timecode received.
#include "control/fmMidiTest.h"

#include <cmath>
#include <mutex>
#include <vector>

#include "common/MenuItems.h"
#include "control/CtrlSurface.h"
#include "control/MTC.h"
#include "control/RS232.h"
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
constexpr int kGeneralFont = 1;
constexpr int kYellow = 255 | 255 << 8, kBlack = 0;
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
  if (!guiIsGadget(gWMT.lstTestMidiInfo)) return;
  const int nRow = guiAddGadgetItem(gWMT.lstTestMidiInfo, -1, sLine);
  // The newest line comes into view and nothing stays highlighted.
  guiSetGadgetState(gWMT.lstTestMidiInfo, nRow);
  guiSetGadgetState(gWMT.lstTestMidiInfo, -1);
}

void showMTC(const std::string& sText) {
  if (guiIsGadget(gWMT.lblMTCValue)) guiSetGadgetText(gWMT.lblMTCValue, sText);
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

bool createfmMidiTest(int nParentWindow) {
  if (!guiStarted()) return false;
  // An open monitor is kept as it is: built again, its controls would be
  // registered twice.
  if (guiIsWindow(WMT)) return true;
  if (guiIsFont(kGeneralFont)) jixSetGadgetFont(-1, kGeneralFont);
  // The title follows the device kind when the window is shown.
  if (!guiOpenWindow(WMT, 0, 0, sx(621), sy(315), "", GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE,
                     guiIsWindow(nParentWindow) ? nParentWindow : -1))
    return false;
  registerWindow(WMT, "WMT(fmMidiTest)", nParentWindow);
  gWMT.lblMidiTestInfo = jixTextGadget(sx(39), sy(8), sx(272), sy(21), "", 0, "lblMidiTestInfo");
  gWMT.lstTestMidiInfo = jixListViewGadget(sx(35), sy(28), sx(543), sy(246), 0, "lstTestMidiInfo");
  // The caption takes the width its language needs and the timecode moves
  // along with it.
  gWMT.lblMTC = jixTextGadget(guiGadgetX(gWMT.lblMidiTestInfo), sy(287), sx(60), sy(15), Lang("WMT", "lblMTC"),
                              GUI_TEXT_RIGHT, "lblMTC");
  setGadgetWidth(gWMT.lblMTC, 20, true);
  gWMT.lblMTCValue = jixTextGadget(gnNextX + sx(5), sy(287), sx(60), sy(15), " 00:00:00:00 ", GUI_TEXT_CENTER,
                                   "lblMTCValue");
  setGadgetWidth(gWMT.lblMTCValue, 20, false);
  guiSetGadgetColor(gWMT.lblMTCValue, GUI_COLOR_FRONT, kYellow);
  guiSetGadgetColor(gWMT.lblMTCValue, GUI_COLOR_BACK, kBlack);
  gWMT.cmdClear = jixButtonGadget(sx(230), sy(282), sx(73), sy(23), Lang("Btns", "Clear"), 0, "cmdClear");
  jixGadgetToolTip(gWMT.cmdClear, Lang("WMT", "cmdClearTT"));
  gWMT.cmdOK = jixButtonGadget(sx(312), sy(282), sx(73), sy(23), Lang("Btns", "Close"), GUI_BUTTON_DEFAULT, "cmdOK");
  guiAddKeyboardShortcut(WMT, kVkReturn, JIX_mnuKeyboardReturn);
  guiAddKeyboardShortcut(WMT, kVkEscape, JIX_mnuKeyboardEscape);
  guiDisableWindow(WMT, false);
  return true;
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
  guiSetGadgetText(gWMT.lblMidiTestInfo, sCaption);
  const bool bMTC = gnWMTMonitorKind == JIX_MONITOR_MIDI;
  setVisible(gWMT.lblMTC, bMTC);
  setVisible(gWMT.lblMTCValue, bMTC);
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
      if (ev.gadget == gWMT.cmdOK) WMT_Form_Unload();
      else if (ev.gadget == gWMT.cmdClear) WMT_clearList();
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
  if (gnWMTMonitorKind == JIX_MONITOR_RS232) putBackLiveRS232SetUp();
}

void WMT_clearList() {
  if (!guiIsWindow(WMT)) return;
  forgetHandOver();
  guiClearGadgetItems(gWMT.lstTestMidiInfo);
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
