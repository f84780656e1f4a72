// The DMX panes of the lighting group (index 0, DMX Out) and the cue-control
// group (index 1, DMX In): the interface and port (in the edited map), the
// DMX-in value notation, trigger rule and value and the channel of each of
// the nine DMX-in commands (of the logical device), the checks of one
// device and of the whole DMX set-up, and the DMX input test.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <thread>

#include "common/StringUtils.h"
#include "control/DMX.h"
#include "control/fmDMXTest.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "playback/LockTable.h"
#include "playback/RunEnables.h"
#include "playback/WorkerThreads.h"
#include "prodeditor/ProdCtrlDevs.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

namespace {

constexpr int kDMXOut = 4, kDMXIn = 12, kMaxPorts = 8;

size_t ix(int i) { return static_cast<size_t>(i); }

int paneOfGroup() { return gnCurrDevGrp == 4 ? 0 : gnCurrDevGrp == 7 ? 1 : -1; }
int devNoOf(int i) { return i == 0 ? grWEPCtrl.nCurrLightingDevNo : grWEPCtrl.nCurrCueDevNo; }
int entryPtrOf(int i) { return i == 0 ? grWEPCtrl.nCurrLightingDevMapDevPtr : grWEPCtrl.nCurrCueDevMapDevPtr; }
tyDev* entryAt(int p) { return p >= 0 && p < static_cast<int>(gaDevForDevChgs.size()) ? &gaDevForDevChgs[ix(p)] : nullptr; }
tyDev* entryOf(int i) { return i == 0 || i == 1 ? entryAt(entryPtrOf(i)) : nullptr; }
const tyDMXDevice* interfaceOf(const tyDev& e) {
  return e.nPhysDevPtr >= 0 && e.nPhysDevPtr < static_cast<int>(gaDMXDevice.size()) ? &gaDMXDevice[ix(e.nPhysDevPtr)]
                                                                                   : nullptr;
}
// The current DMX-in logical device, null when none.
tyCueCtrlLogicalDev* cueDev() {
  const int n = grWEPCtrl.nCurrCueDevNo;
  return n >= 0 && n < JIX_MAX_CUE_CTRL_LOGICAL_DEV ? &grProdForDevChgs.aCueCtrlLogicalDevs[ix(n)] : nullptr;
}
bool realInterface(const tyDev& e) { return e.nPhysDevPtr >= 0 && !e.bDummy; }

void selectData(int g, int nData) { guiSetGadgetState(g, indexForComboBoxData(g, nData, -1)); }

void errorBox(const std::string& sText) {
  unstickSplashWindow();
  jixMessageRequester(Lang("Common", "ValErr"), sText, MB_OK | MB_ICONERROR);
}

template <typename T>
void storeIfChanged(T& rField, T v) {
  if (rField == v) return;
  rField = v;
  gbProdPropsChanged = true;
}

void settle10ms() { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }

// A DMX In interface chosen closes every interface, the lighting ones too,
// and opens none: they are opened again when the editor closes.
bool gbClosedByInputChoice = false;

constexpr int kSiteReopen = 1803;  // cue-list lock site: the table rebuilt for a changed output

// A lighting device's output changed: the table follows the edited map, the
// device's port is blacked out and every present interface is opened.
// The rebuilt send buffers may hold levels an earlier device left on the
// port; they are zeroed before the send thread can take a frame of them
// (the same locks as the rebuild, in its order).
void reopenAndBlackOut() {
  {
    CueListLock cueList(kSiteReopen);
    MutexLock lock(JIX_MUTEX_DMX_SEND, gmDMXSendMutex, 620);
    loadDMXControl(true);
    blackOutOneDMXPortIfReqd(getDMXControlPtrForDevNo(kDMXOut, grWEPCtrl.nCurrLightingDevNo),
                             static_cast<int>(getCurrentItemData(gWEPDev.cboDMXPort[0], -1)), true);
  }
  openDMXDevs();
  settle10ms();
  WEP_displayLightingPhysInfo(grWEPCtrl.nCurrLightingDevNo);
}

// The leading decimal number of a text, 0 when it has none.
int leadingNumber(const std::string& s) {
  long long v = 0;
  for (size_t k = 0; k < s.size() && std::isdigit(static_cast<unsigned char>(s[k])) && v < 100000; k++)
    v = v * 10 + (s[k] - '0');
  return static_cast<int>(v);
}

}  // namespace

int WEP_indexToCmdNo(int nIndex) { return nIndex >= 0 && nIndex < JIX_DMX_CMD_COUNT ? nIndex : -1; }

void WEP_fcDMXPhysDev(int i, int nDevMapDevPtr) {
  if (i < 0 || i > 1) return;
  const auto& d = gWEPDev;
  const tyDev* e = entryAt(nDevMapDevPtr);
  const tyDMXDevice* x = e ? interfaceOf(*e) : nullptr;
  const int nPorts = x ? std::min(x->nPorts, kMaxPorts) : 0;
  if (x) {
    const int g = d.cboDMXPort[ix(i)];
    if (guiCountGadgetItems(g) != nPorts) {
      guiClearGadgetItems(g);
      for (int p = 1; p <= nPorts; p++) jixAddGadgetItem(g, std::to_string(p), p);
    }
    selectData(g, e->nDMXPort);
  }
  setVisible(d.lblDMXPort[ix(i)], nPorts > 1 ? 1 : 0);
  setVisible(d.cboDMXPort[ix(i)], nPorts > 1 ? 1 : 0);
}

void WEP_fcDMXTrgCtrl() {
  const tyCueCtrlLogicalDev* c = cueDev();
  setEnabled(gWEPDev.cboDMXTrgValue, c && c->nDMXTrgCtrl == 0 ? 1 : 0);
}

// Refills the list for the notation and selects the item of the stored
// value or, in "%", the nearest percentage offered. Showing the list leaves a
// valid stored value as it is: a value the user did not touch is saved as
// read, so the list's own selection is no choice.
void WEP_populateDMXTrgValue() {
  tyCueCtrlLogicalDev* c = cueDev();
  if (!c) return;
  const int g = gWEPDev.cboDMXTrgValue;
  const HeldChangeEvents held({g});
  const bool bPercent = c->nDMXPref == 1;
  guiClearGadgetItems(g);
  if (bPercent)
    for (int p = 100; p >= 1; p--) jixAddGadgetItem(g, std::to_string(p) + "%", dmxPercentToLevel(p));
  else
    for (int v = 255; v >= 1; v--) jixAddGadgetItem(g, std::to_string(v), v);
  if (c->nDMXTrgValue < 1 || c->nDMXTrgValue > 255) c->nDMXTrgValue = 255;
  int nItem = indexForComboBoxData(g, c->nDMXTrgValue, -1);
  if (nItem < 0 && bPercent) {
    // The nearest percentage offered: a value of 1 rounds to 0 %, which the
    // list lacks, and must not jump to the default of full level.
    nItem = indexForComboBoxData(g, dmxPercentToLevel(std::clamp(dmxLevelToPercent(c->nDMXTrgValue), 1, 100)), -1);
    if (nItem < 0) nItem = indexForComboBoxData(g, 255, -1);
  }
  guiSetGadgetState(g, nItem);
}

void WEP_displayDMXDetails() {
  const int i = paneOfGroup();
  const tyDev* e = i >= 0 ? entryOf(i) : nullptr;
  if (!e || devNoOf(i) < 0) return;
  const auto& d = gWEPDev;
  selectData(d.cboDMXPhysDev[ix(i)], e->nPhysDevPtr);
  selectData(d.cboDMXPort[ix(i)], e->nDMXPort);
  WEP_fcDMXPhysDev(i, entryPtrOf(i));
  if (i == 0) return;
  const tyCueCtrlLogicalDev& c = *cueDev();
  guiSetGadgetState(d.optDMXInPref[0], c.nDMXPref == 0 ? 1 : 0);
  guiSetGadgetState(d.optDMXInPref[1], c.nDMXPref == 1 ? 1 : 0);
  for (int n = 0; n < 3; n++) guiSetGadgetState(d.optDMXTrgCtrl[ix(n)], c.nDMXTrgCtrl == n ? 1 : 0);
  WEP_fcDMXTrgCtrl();
  WEP_populateDMXTrgValue();
  for (int n = 0; n < JIX_DMX_CMD_COUNT && n < static_cast<int>(d.lblDMXCommand.size()); n++) {
    guiSetGadgetText(d.lblDMXCommand[ix(n)], decodeDMXCommandL(n));
    const int nChannel = c.aDMXCommand[ix(n)];
    guiSetGadgetText(d.txtDMXChannel[ix(n)], nChannel >= 1 ? std::to_string(nChannel) : "");
  }
  setEnabled(d.cmdTestDMX, realInterface(*e) ? 1 : 0);
}

void WEP_cboDMXPhysDev_Click(int i) {
  tyDev* e = entryOf(i);
  if (!e) return;
  const int p = static_cast<int>(getCurrentItemData(gWEPDev.cboDMXPhysDev[ix(i)], -1));
  const tyDMXDevice* x = p >= 0 && p < static_cast<int>(gaDMXDevice.size()) ? &gaDMXDevice[ix(p)] : nullptr;
  if (p != e->nPhysDevPtr) {
    closeDMXDevs();
    if (i == 1) gbClosedByInputChoice = true;
  }
  // An interface is told by its name and serial: another one chosen for a
  // device ignored for this run is used.
  if ((x ? x->sName : "") != e->sPhysicalDev || (x ? x->sSerial : "") != e->sDMXSerial) e->bIgnoreDevThisRun = false;
  e->nPhysDevPtr = x ? p : -1;
  if (!x) {
    e->sPhysicalDev.clear();
    e->sDMXSerial.clear();
    e->nDMXNumSerial = 0;
    e->nDMXDevType = 0;
    e->nDMXPort = 0;
    e->bDummy = false;
  } else {
    e->sPhysicalDev = x->sName;
    e->sDMXSerial = x->sSerial;
    e->nDMXNumSerial = x->nNumSerial;
    e->nDMXDevType = x->nDMXDevType;
    if (e->nDMXPort > x->nPorts || e->nDMXPort < 1) e->nDMXPort = 1;
    e->bDummy = x->bDummy;
  }
  WEP_fcDMXPhysDev(i, entryPtrOf(i));
  gbProdPropsChanged = true;
  if (i == 0) {
    reopenAndBlackOut();
  } else {
    WEP_displayCuePhysInfo(grWEPCtrl.nCurrCueDevNo);
    setEnabled(gWEPDev.cmdTestDMX, realInterface(*e) ? 1 : 0);
  }
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
}

void WEP_cboDMXPort_Click(int i) {
  tyDev* e = entryOf(i);
  if (!e) return;
  const int nPort = static_cast<int>(getCurrentItemData(gWEPDev.cboDMXPort[ix(i)], -1));
  // Another port is one not yet blacked out, though this one was.
  if (nPort != e->nDMXPort) e->bDMXPortBlackedOut = false;
  e->nDMXPort = nPort;
  gbProdPropsChanged = true;
  if (i == 0) {
    reopenAndBlackOut();
  } else {
    loadDMXControl(true);
    WEP_displayCuePhysInfo(grWEPCtrl.nCurrCueDevNo);
  }
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
}

void WEP_optDMXPref_Click(int i) {
  tyCueCtrlLogicalDev* c = cueDev();
  if (i != 1 || !c) return;
  const int nPref = guiGetGadgetState(gWEPDev.optDMXInPref[0]) ? 0 : 1;
  const bool bNewPref = nPref != c->nDMXPref;
  storeIfChanged(c->nDMXPref, nPref);
  WEP_populateDMXTrgValue();
  // A value the new notation cannot show becomes the one the list now offers.
  if (bNewPref) storeIfChanged(c->nDMXTrgValue, static_cast<int>(getCurrentItemData(gWEPDev.cboDMXTrgValue, 255)));
  WEP_setDevChgsBtns();
}

void WEP_optDMXTrgCtrl_Click() {
  tyCueCtrlLogicalDev* c = cueDev();
  if (!c) return;
  const auto& d = gWEPDev;
  storeIfChanged(c->nDMXTrgCtrl, guiGetGadgetState(d.optDMXTrgCtrl[0]) ? 0 : guiGetGadgetState(d.optDMXTrgCtrl[1]) ? 1 : 2);
  WEP_fcDMXTrgCtrl();
  WEP_setDevChgsBtns();
}

void WEP_cboDMXTrgValue_Click() {
  tyCueCtrlLogicalDev* c = cueDev();
  if (!c) return;
  storeIfChanged(c->nDMXTrgValue, static_cast<int>(getCurrentItemData(gWEPDev.cboDMXTrgValue, -1)));
  WEP_setDevChgsBtns();
}

int WEP_txtDMXChannel_Validate(int nIndex) {
  tyCueCtrlLogicalDev* c = cueDev();
  const int nCmd = WEP_indexToCmdNo(nIndex);
  if (!c || nCmd < 0) return 1;
  const std::string s = trimBlanks(guiGetGadgetText(gWEPDev.txtDMXChannel[ix(nIndex)]));
  const int v = s.empty() ? -2 : leadingNumber(s);
  if (v != -2 && (v < 1 || v > 512)) {
    errorBox(LangWithParams("Errors", "DMXChannel", decodeDMXCommandL(nCmd)));
    return 0;
  }
  storeIfChanged(c->aDMXCommand[ix(nCmd)], v);
  WEP_setDevChgsBtns();
  return 1;
}

int WEP_valDMXDev(int i, int nProdDevNo, int nDevMapDevPtr) {
  if (nProdDevNo < 0 || nDevMapDevPtr < 0) return 1;
  const auto& d = gWEPDev;
  const tyDev* e = entryAt(nDevMapDevPtr);
  std::string sMsg;
  int nFocus = 0;
  auto fail = [&](const std::string& s, int g) {
    sMsg = s;
    nFocus = g;
  };
  if (i == 0) {
    if (grProdForDevChgs.aLightingLogicalDevs[ix(nProdDevNo)].nDevType != kDMXOut) return 1;
    if (!e || e->nPhysDevPtr == -1)
      fail(LangWithParams("Errors", "MustBeSelected", WEP_caption(d.lblDMXPhysDev[0])), d.cboDMXPhysDev[0]);
  } else if (i == 1) {
    const tyCueCtrlLogicalDev& c = grProdForDevChgs.aCueCtrlLogicalDevs[ix(nProdDevNo)];
    if (c.nDevType != kDMXIn) return 1;
    const int c0 = c.aDMXCommand[JIX_DMX_CMD_PLAY_CUE_0], cx = c.aDMXCommand[JIX_DMX_CMD_PLAY_CUE_MAX];
    const std::string s0 = decodeDMXCommandL(JIX_DMX_CMD_PLAY_CUE_0), sx = decodeDMXCommandL(JIX_DMX_CMD_PLAY_CUE_MAX);
    if (!e || e->nPhysDevPtr == -1)
      fail(LangWithParams("Errors", "MustBeSelected", WEP_caption(d.lblDMXPhysDev[1])), d.cboDMXPhysDev[1]);
    else if (c0 >= 0 && cx >= 0 && cx < c0)
      fail(LangWithParams("Errors", "MustBeGreaterOrEqual", sx, s0), d.txtDMXChannel[JIX_DMX_CMD_PLAY_CUE_MAX]);
    else if (c0 >= 0 && cx < 0)
      fail(LangWithParams("Errors", "MustBeEnteredIf", sx, s0), d.txtDMXChannel[JIX_DMX_CMD_PLAY_CUE_MAX]);
    else if (cx >= 0 && c0 < 0)
      fail(LangWithParams("Errors", "MustBeEnteredIf", s0, sx), d.txtDMXChannel[JIX_DMX_CMD_PLAY_CUE_0]);
  }
  if (sMsg.empty()) return 1;
  guiSetActiveGadget(guiIsGadget(nFocus) && !guiGadgetHidden(nFocus) ? nFocus : gWEP.txtDummy);
  errorBox(sMsg);
  return 0;
}

int WEP_validateDMXTab() {
  const int m = grProdForDevChgs.nDevMapCPtr;
  if (m < 0 || m >= static_cast<int>(gaDevMapForDevChgs.size())) return 1;
  const int nFirst = gaDevMapForDevChgs[ix(m)].nFirstDevIndex;
  auto next = [](int p) { return gaDevForDevChgs[ix(p)].nNextDevIndex; };
  auto inMap = [](int p) { return p >= 0 && p < static_cast<int>(gaDevForDevChgs.size()); };
  std::string sMsg;
  int nInputs = 0;
  for (int p = nFirst; inMap(p); p = next(p)) {
    const tyDev& in = gaDevForDevChgs[ix(p)];
    if (in.nDevGrp != 7 || in.nDevType != kDMXIn) continue;
    nInputs++;
    if (in.bDummy) continue;
    for (int q = nFirst; inMap(q); q = next(q)) {
      const tyDev& out = gaDevForDevChgs[ix(q)];
      if (out.nDevGrp == 5 && out.nDevType == kDMXOut && !out.bDummy && out.sPhysicalDev == in.sPhysicalDev) {
        sMsg = LangWithParams("DMX", "PortInOut", in.sPhysicalDev);
        break;
      }
    }
  }
  if (nInputs > 1) sMsg = Lang("DMX", "OneInput");
  if (sMsg.empty()) return 1;
  errorBox(sMsg);
  return 0;
}

void WEP_cmdTestDMX_Click() {
  if (!WEP_valDisplayedDev()) return;
  tySession& s = sessionForEnables();
  if (s.nDMXInEnabled.load() == 0) {
    s.nDMXInEnabled = 1;
    setDMXEnabled(1);
  } else if (s.nDMXInEnabled.load() == 2) {
    const int nAnswer =
        jixMessageRequester(WEP_caption(gWEPDev.cmdTestDMX), Lang("DMX", "EnableDMX?"), MB_YESNO | MB_ICONQUESTION);
    if (nAnswer != IDYES) return;
    s.nDMXInEnabled = 1;
    setDMXEnabled(1);
  }
  if (grWEPCtrl.nCurrCueDevNo >= 0 && entryOf(1)) {
    loadDMXControl(true);
    const int p = getDMXControlPtrForDevNo(kDMXIn, grWEPCtrl.nCurrCueDevNo);
    if (p >= 0 && p < static_cast<int>(gaDMXControl.size()) && gaDMXControl[ix(p)].nFTHandle != 0) {
      closeDMXDev(p);
      settle10ms();
    }
    openDMXDevs();
    settle10ms();
    // Opening brings the run's DMX enables in line with the live
    // production, which may have no DMX input yet: the test follows the
    // edited one.
    setDMXEnabled(1);
  }
  WDT_Form_Show(WET);
}

void WEP_reopenDMXDevsClosedByInputChoice() {
  if (!gbClosedByInputChoice) return;
  gbClosedByInputChoice = false;
  loadDMXControl(false);
  openDMXDevs();
}
