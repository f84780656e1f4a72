// The serial panes of the control-send and cue-control groups: the port
// (in the edited map) and the seven line settings (of the logical device),
// the reset to the defaults, the list of serial cue commands, the check
// that one port shared by a send and the input has one set of settings,
// and the serial input test.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "common/Codecs.h"
#include "control/RS232.h"
#include "control/fmMidiTest.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "prodeditor/ProdCtrlDevs.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

namespace {

size_t ix(int i) { return static_cast<size_t>(i); }

// The seven line settings of a logical device of either group.
struct tyLine {
  // Pointers into a working record of grProdForDevChgs, so a write through them changes the edited
  // device at once and nothing has to be copied back. Each handler builds the struct anew for the
  // device current at that moment; it isn't kept between events.
  int* pnBaud;
  int* pnDataBits;
  float* pfStopBits;
  int* pnParity;
  int* pnHandshaking;
  int* pnRTS;
  int* pnDTR;
};
template <typename T>
tyLine lineOf(T& l) {
  // The send and cue-control records are separate types that share these field names, which is why
  // this is a template. The record must come in by non-const reference: the addresses have to be
  // those of the working copy, not of a temporary.
  return {&l.nBaudRate, &l.nDataBits, &l.fStopBits, &l.nParity, &l.nHandshaking, &l.nRTSEnable, &l.nDTREnable};
}

// Pane 0 belongs to device group 5 (control sends) and pane 1 to group 7 (cue control). Any other
// group gives -1, which callers must test before using it as an index.
int paneOfGroup() { return gnCurrDevGrp == 5 ? 0 : gnCurrDevGrp == 7 ? 1 : -1; }
int devNoOf(int i) { return i == 0 ? grWEPCtrl.nCurrCtrlDevNo : grWEPCtrl.nCurrCueDevNo; }
int entryPtrOf(int i) { return i == 0 ? grWEPCtrl.nCurrCtrlDevMapDevPtr : grWEPCtrl.nCurrCueDevMapDevPtr; }
// Null when the pane's device has no map entry or the stored index lies outside the list, so
// callers test the pointer instead of the index.
tyDev* entryOf(int i) {
  const int p = entryPtrOf(i);
  return p >= 0 && p < static_cast<int>(gaDevForDevChgs.size()) ? &gaDevForDevChgs[ix(p)] : nullptr;
}
bool lineOfPane(int i, tyLine& r) {
  const int n = devNoOf(i);
  // devNoOf treats every index but 0 as the cue pane, so the range test here is what turns away a
  // pane of -1. On false, r is left untouched.
  if (i < 0 || i > 1 || n < 0) return false;
  r = i == 0 ? lineOf(grProdForDevChgs.aCtrlSendLogicalDevs[ix(n)]) : lineOf(grProdForDevChgs.aCueCtrlLogicalDevs[ix(n)]);
  return true;
}

void showPhysInfo(int i) {
  if (i == 0) WEP_displayCtrlPhysInfo(grWEPCtrl.nCurrCtrlDevNo);
  else WEP_displayCuePhysInfo(grWEPCtrl.nCurrCueDevNo);
}

// A value the list doesn't hold gives index -1, so the chooser shows no item instead of a wrong
// one.
void selectData(int g, int nData) { guiSetGadgetState(g, indexForComboBoxData(g, nData, -1)); }

void showLine(int i, const tyLine& r) {
  const auto& d = gWEPDev;
  const size_t s = ix(i);
  selectData(d.cboRS232BaudRate[s], *r.pnBaud);
  selectData(d.cboRS232DataBits[s], *r.pnDataBits);
  // The chooser's item data is a whole number of tenths: 1.5 stop bits becomes 15.5 after adding
  // the half and is cut to 15. The half keeps a product that lands just under a whole number from
  // losing a tenth.
  selectData(d.cboRS232StopBits[s], static_cast<int>(*r.pfStopBits * 10.0f + 0.5f));
  selectData(d.cboRS232Parity[s], *r.pnParity);
  selectData(d.cboRS232Handshaking[s], *r.pnHandshaking);
  selectData(d.cboRS232RTSEnable[s], *r.pnRTS);
  selectData(d.cboRS232DTREnable[s], *r.pnDTR);
}

// Runs after the field is stored, since both the default button and the row's line, which shows
// the baud rate, are worked out from the stored values.
void afterSetting(int i) {
  gbProdPropsChanged = true;
  WEP_setRS232Buttons(i, entryPtrOf(i));
  showPhysInfo(i);
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
}

// Stores the chosen item's data of the pane's chooser into the field.
template <typename F>
void storeSetting(int i, int nChooser, F fnStore) {
  tyLine r{};
  if (!lineOfPane(i, r)) return;
  // With no item selected the data is -1 and is stored like any other value. That is why
  // setCurrent holds the change events of these choosers while it fills the pane.
  fnStore(r, static_cast<int>(getCurrentItemData(nChooser, -1)));
  afterSetting(i);
}

std::string stopBitsText(float f) {
  char a[16];
  std::snprintf(a, sizeof a, "%.1f", static_cast<double>(f));
  return a;
}

}  // namespace

void WEP_cboRS232Port_Click(int i) {
  tyDev* e = entryOf(i);
  // The port is kept in the map entry, so without one there is nowhere to store it; a click for a
  // pane other than the current group's is ignored too.
  if (!e || i != paneOfGroup()) return;
  // The item data is an index into gaRS232Control, with -1 for no selection. An index outside that
  // table clears the port name and the dummy flag below.
  const int p = static_cast<int>(getCurrentItemData(gWEPDev.cboRS232Port[ix(i)], -1));
  e->nPhysDevPtr = p;
  const bool bPort = p >= 0 && p < static_cast<int>(gaRS232Control.size());
  // Goes through the helper because a changed name also clears the entry's ignore-this-run flag,
  // while choosing the same port again leaves that flag alone.
  WEP_takeCtrlPhysicalDev(*e, bPort ? gaRS232Control[ix(p)].sRS232PortAddress : "");
  e->bDummy = bPort && gaRS232Control[ix(p)].bDummy;
  WEP_setRS232Buttons(i, entryPtrOf(i));
  showPhysInfo(i);
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
}

void WEP_cboRS232BaudRate_Click(int i) {
  storeSetting(i, gWEPDev.cboRS232BaudRate[ix(i)], [](tyLine& r, int v) { *r.pnBaud = v; });
}
void WEP_cboRS232DataBits_Click(int i) {
  storeSetting(i, gWEPDev.cboRS232DataBits[ix(i)], [](tyLine& r, int v) { *r.pnDataBits = v; });
}
void WEP_cboRS232StopBits_Click(int i) {
  // Undoes the tenths used for the item data: 15 is stored as 1.5.
  storeSetting(i, gWEPDev.cboRS232StopBits[ix(i)], [](tyLine& r, int v) { *r.pfStopBits = static_cast<float>(v) / 10.0f; });
}
void WEP_cboRS232Parity_Click(int i) {
  storeSetting(i, gWEPDev.cboRS232Parity[ix(i)], [](tyLine& r, int v) { *r.pnParity = v; });
}
void WEP_cboRS232Handshaking_Click(int i) {
  storeSetting(i, gWEPDev.cboRS232Handshaking[ix(i)], [](tyLine& r, int v) { *r.pnHandshaking = v; });
}
void WEP_cboRS232RTSEnable_Click(int i) {
  storeSetting(i, gWEPDev.cboRS232RTSEnable[ix(i)], [](tyLine& r, int v) { *r.pnRTS = v; });
}
void WEP_cboRS232DTREnable_Click(int i) {
  storeSetting(i, gWEPDev.cboRS232DTREnable[ix(i)], [](tyLine& r, int v) { *r.pnDTR = v; });
}

void WEP_cmdRS232Default_Click(int i) {
  tyLine r{};
  if (!lineOfPane(i, r)) return;
  // The line settings belong to the logical device, so they are reset below even when there is no
  // map entry to reset here.
  if (entryPtrOf(i) >= 0) setDevChgsDevDefaults(entryPtrOf(i), false);
  const tyRS232& f = grRS232Def;
  *r.pnBaud = f.nBaudRate;
  *r.pnDataBits = f.nDataBits;
  *r.pfStopBits = f.fStopBits;
  *r.pnParity = f.nParity;
  *r.pnHandshaking = f.nHandshaking;
  *r.pnRTS = f.nRTSEnable;
  *r.pnDTR = f.nDTREnable;
  // The fields were written directly, not through the choosers, so these must be set again to
  // match.
  showLine(i, r);
  afterSetting(i);
}

void WEP_setRS232Buttons(int i, int nDevMapDevPtr) {
  if (i < 0 || i > 1) return;
  const auto& d = gWEPDev;
  bool bDummy = false;
  if (nDevMapDevPtr >= 0 && nDevMapDevPtr < static_cast<int>(gaDevForDevChgs.size())) {
    const tyDev& e = gaDevForDevChgs[ix(nDevMapDevPtr)];
    guiSetGadgetText(d.cmdRS232Default[ix(i)], LangWithParams("WEP", "cmdRS232Default", e.sPhysicalDev));
    bDummy = e.bDummy;
  }
  tyLine r{};
  const int nGrpPane = paneOfGroup();
  if (nGrpPane < 0 || !lineOfPane(nGrpPane, r)) return;
  const tyRS232& f = grRS232Def;
  // One differing setting of the seven is enough to enable the default button. The port isn't
  // compared, as it has no part in these defaults.
  const bool bDiffers = *r.pnBaud != f.nBaudRate || *r.pnDataBits != f.nDataBits || *r.pfStopBits != f.fStopBits ||
                        *r.pnParity != f.nParity || *r.pnHandshaking != f.nHandshaking || *r.pnRTS != f.nRTSEnable ||
                        *r.pnDTR != f.nDTREnable;
  setEnabled(d.cmdRS232Default[ix(i)], bDiffers ? 1 : 0);
  // The input test exists on the cue pane alone and needs a serial input (type 10) whose port
  // isn't a dummy.
  if (gnCurrDevGrp == 7)
    setEnabled(d.cmdTestRS232, grWEPCtrl.nCurrCueDevType == 10 && !bDummy ? 1 : 0);
}

void WEP_displayRS232Details() {
  const int i = paneOfGroup();
  const tyDev* e = i >= 0 ? entryOf(i) : nullptr;
  tyLine r{};
  if (!e || !lineOfPane(i, r)) return;
  const auto& d = gWEPDev;
  // The port is looked up by the name in the map. A port this computer lacks shows as no
  // selection, while the entry keeps its name.
  guiSetGadgetState(d.cboRS232Port[ix(i)], indexForComboBoxText(d.cboRS232Port[ix(i)], e->sPhysicalDev, -1, false));
  showLine(i, r);
  if (i == 1)
    guiSetGadgetText(d.edgRS232Assigns, "'Go' button:     jixGo(\"0\") NB 0 is zero\n"
                                        "Activate Cue x:  jixGo(\"X\")\n"
                                        "Go To Top:       jixGoTop\n"
                                        "Stop Cue x:      jixStop(\"X\")\n"
                                        "Stop Everything: jixStopAll\n"
                                        " \n"
                                        "Every RS232 command must be terminated\n"
                                        "by a carriage return (0DH)");
  WEP_setRS232Buttons(i, entryPtrOf(i));
}

// Returns 1 when the serial set-up is acceptable, or 0 after showing one message. Sharing a port
// between a send and the input is allowed; only differing line settings on it are refused.
int WEP_validateRS232Tab() {
  listAllDevMapsForDevChgs();
  std::string sMsg;
  int nInputs = 0;
  const int m = grProdForDevChgs.nDevMapCPtr;
  // Follows the current map's chain of entries by next index, ending at a negative or out-of-range
  // one, so entries of other maps aren't counted.
  if (m >= 0 && m < static_cast<int>(gaDevMapForDevChgs.size()))
    for (int p = gaDevMapForDevChgs[ix(m)].nFirstDevIndex; p >= 0 && p < static_cast<int>(gaDevForDevChgs.size());
         p = gaDevForDevChgs[ix(p)].nNextDevIndex)
      if (gaDevForDevChgs[ix(p)].nDevGrp == 7 && gaDevForDevChgs[ix(p)].nDevType == 10) nInputs++;
  if (nInputs > 1) sMsg = Lang("Errors", "OneSerialInputOnly");
  // An empty sMsg is a condition of both loops, so the first fault found ends the search, and a
  // second serial input already skips it.
  for (int c = 0; c < JIX_MAX_CUE_CTRL_LOGICAL_DEV && sMsg.empty(); c++) {
    tyCueCtrlLogicalDev& in = grProdForDevChgs.aCueCtrlLogicalDevs[ix(c)];
    if (in.nDevType != 10) continue;
    const int pIn = getDevMapDevPtrForDevChgsDevId(7, in.nDevId);
    // Dummy ports are left out on both sides, since two devices on a dummy don't share a real
    // line.
    if (pIn < 0 || gaDevForDevChgs[ix(pIn)].bDummy) continue;
    const std::string sPort = gaDevForDevChgs[ix(pIn)].sPhysicalDev;
    for (int s = 0; s < JIX_MAX_CTRL_SEND_LOGICAL_DEV && sMsg.empty(); s++) {
      tyCtrlSendLogicalDev& out = grProdForDevChgs.aCtrlSendLogicalDevs[ix(s)];
      if (out.nDevType != 6) continue;
      const int pOut = getDevMapDevPtrForDevChgsDevId(5, out.nDevId);
      if (pOut < 0 || gaDevForDevChgs[ix(pOut)].bDummy || gaDevForDevChgs[ix(pOut)].sPhysicalDev != sPort) continue;
      std::string sDiffs;
      // Adds one line per differing setting, the send's value first: 9600 against 19200 ends in
      // "(9600 / 19200)". Values are compared as the text shown, so stop bits count as equal when
      // they agree to one decimal.
      auto differs = [&sDiffs](const char* sKey, const std::string& a, const std::string& b) {
        if (a != b) sDiffs += "\r\n" + Lang("WEP", sKey) + " (" + a + " / " + b + ")";
      };
      auto yesNo = [](int n) { return Lang("Common", n ? "Yes" : "No"); };
      differs("lblBaudRate", std::to_string(out.nBaudRate), std::to_string(in.nBaudRate));
      differs("lblDataBits", std::to_string(out.nDataBits), std::to_string(in.nDataBits));
      differs("lblStopBits", stopBitsText(out.fStopBits), stopBitsText(in.fStopBits));
      differs("lblParity", decodeParity(out.nParity), decodeParity(in.nParity));
      differs("lblRS232Handshaking", decodeHandshaking(out.nHandshaking), decodeHandshaking(in.nHandshaking));
      differs("lblRS232RTSEnable", yesNo(out.nRTSEnable), yesNo(in.nRTSEnable));
      differs("lblRS232DTREnable", yesNo(out.nDTREnable), yesNo(in.nDTREnable));
      if (!sDiffs.empty()) sMsg = LangWithParams("Errors", "SerialSettingsDiffer", sPort) + sDiffs;
    }
  }
  if (sMsg.empty()) return 1;
  jixMessageRequester(Lang("Common", "ValErr"), sMsg, MB_OK | MB_ICONERROR);
  return 0;
}

namespace {

// A port of the edited devices takes its device's line settings as shown;
// control sends last, as when a production's devices are bound (the editor
// refuses a shared port whose two settings differ).
template <class LogicalDev>
void takeEditedSerialSettings(const LogicalDev& l, int nDevGrp) {
  const int p = getDevMapDevPtrForDevChgsDevId(nDevGrp, l.nDevId);
  if (p < 0 || p >= static_cast<int>(gaDevForDevChgs.size())) return;
  // nPhysDevPtr leads from the edited map entry to the port table the serial code runs on. Devices
  // without an entry or a port in that table are passed over.
  const int r = gaDevForDevChgs[ix(p)].nPhysDevPtr;
  if (r < 0 || r >= static_cast<int>(gaRS232Control.size())) return;
  takeSerialSettings(gaRS232Control[ix(r)], l);
}

void takeEditedSerialSettings() {
  for (const tyCueCtrlLogicalDev& l : grProdForDevChgs.aCueCtrlLogicalDevs)
    if (l.nDevType == JIX_DEVTYPE_RS232_IN) takeEditedSerialSettings(l, JIX_DEVGRP_CUE_CTRL);
  for (const tyCtrlSendLogicalDev& l : grProdForDevChgs.aCtrlSendLogicalDevs)
    if (l.nDevType == JIX_DEVTYPE_RS232_OUT) takeEditedSerialSettings(l, JIX_DEVGRP_CTRL_SEND);
}

}  // namespace

// The monitor listens at the settings shown, not yet applied; closing it puts
// the live serial set-up back.
void WEP_cmdTestRS232_Click() {
  // A device that fails its check stops the test here, before the live ports are touched.
  if (!WEP_valDisplayedDev()) return;
  // Must come before takeEditedSerialSettings, which overwrites the settings in gaRS232Control
  // that closing the monitor has to restore.
  keepLiveRS232SetUp();
  closeRS232();
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  setRS232InOutInds(true);
  // Sits between closing and starting so that the ports are started with the edited settings.
  takeEditedSerialSettings();
  startRS232();
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  WMT_Form_Show(JIX_MONITOR_RS232, 1, WET);
}
