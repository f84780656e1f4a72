// The rows of the lighting, control-send and cue-control groups: filled
// from the working copies, one current device per group whose pane is
// shown under the rows, and each row's line describing the bound device.
#include <string>
#include <vector>

#include "common/Codecs.h"
#include "common/StringUtils.h"
#include "control/DMX.h"
#include "control/Network.h"
#include "devmap/DevMapHandler.h"
#include "editor/fmEditTree.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "prodeditor/ProdCtrlDevGroups.h"
#include "prodeditor/ProdCtrlDevs.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

tyWEPCtrlState grWEPCtrl;

void WEP_takeCtrlPhysicalDev(tyDev& e, const std::string& sNew) {
  if (sNew == e.sPhysicalDev) return;
  e.sPhysicalDev = sNew;
  e.bIgnoreDevThisRun = false;
}

namespace ctrldev {

Group group(int nGrp) {
  auto& d = gWEPDev;
  auto& s = grWEPCtrl;
  switch (nGrp) {
    case kLighting:
      return {kLighting, JIX_MAX_LIGHTING_LOGICAL_DEV, "LT", d.lblLightingDevNo.data(), d.cboLightingDevType.data(),
              d.txtLightingLogicalDev.data(), d.txtLightingPhysDevInfo.data(), d.chkLightingActive.data(),
              d.lblLightingDevDetail, &s.nCurrLightingDevNo, &s.nCurrLightingDevType, &s.nCurrLightingDevMapDevPtr,
              &s.sCurrLightingDevName};
    case kCtrlSend:
      return {kCtrlSend, JIX_MAX_CTRL_SEND_LOGICAL_DEV, "S", d.lblCtrlDevNo.data(), d.cboCtrlDevType.data(),
              d.txtCtrlLogicalDev.data(), d.txtCtrlPhysDevInfo.data(), d.chkCtrlActive.data(), d.lblCtrlDevDetail,
              &s.nCurrCtrlDevNo, &s.nCurrCtrlDevType, &s.nCurrCtrlDevMapDevPtr, &s.sCurrCtrlDevName};
    default:
      return {kCueCtrl, JIX_MAX_CUE_CTRL_LOGICAL_DEV, "C", d.lblCueDevNo.data(), d.cboCueDevType.data(), nullptr,
              d.txtCuePhysDevInfo.data(), d.chkCueActive.data(), d.lblCueDevDetail, &s.nCurrCueDevNo,
              &s.nCurrCueDevType, &s.nCurrCueDevMapDevPtr, &s.sCurrCueDevName};
  }
}

std::string& logicalName(int nGrp, int n) {
  auto& p = grProdForDevChgs;
  const size_t i = static_cast<size_t>(n);
  if (nGrp == kLighting) return p.aLightingLogicalDevs[i].sLogicalDev;
  if (nGrp == kCtrlSend) return p.aCtrlSendLogicalDevs[i].sLogicalDev;
  return p.aCueCtrlLogicalDevs[i].sLogicalDev;
}

int& devType(int nGrp, int n) {
  auto& p = grProdForDevChgs;
  const size_t i = static_cast<size_t>(n);
  if (nGrp == kLighting) return p.aLightingLogicalDevs[i].nDevType;
  if (nGrp == kCtrlSend) return p.aCtrlSendLogicalDevs[i].nDevType;
  return p.aCueCtrlLogicalDevs[i].nDevType;
}

int mapEntry(int nGrp, int n) {
  if (n < 0) return -1;
  const int p = getDevMapDevPtrForDevChgsLogicalDev(nGrp, logicalName(nGrp, n), -1);
  return p >= 0 && p < static_cast<int>(gaDevForDevChgs.size()) ? p : -1;
}

int paneOfType(int nDevType) {
  const auto& d = gWEPDev;
  switch (nDevType) {
    case 4: return d.cntDMXSettings[0];
    case 5: return d.cntMIDISettings[0];
    case 6: return d.cntRS232Settings[0];
    case 7: return d.cntNetworkSettings[0];
    case 8: return d.cntHTTPSettings;
    case 9: return d.cntMIDISettings[1];
    case 10: return d.cntRS232Settings[1];
    case 11: return d.cntNetworkSettings[1];
    case 12: return d.cntDMXSettings[1];
    default: return 0;
  }
}

}  // namespace ctrldev

using namespace ctrldev;

namespace {

constexpr int kRowGrey = 232 | (232 << 8) | (232 << 16);
constexpr int kRowGreen = 202 | (255 << 8) | (202 << 16);

// The lists-filled mark of a type's pane; null for the types whose lists
// are filled every time (DMX) or that have none (HTTP).
bool* listsLoadedMark(int nDevType) {
  auto& s = grWEPCtrl;
  switch (nDevType) {
    case 5: return &s.bMidiOutListsLoaded;
    case 6: return &s.bRS232OutListsLoaded;
    case 7: return &s.bNetworkOutListsLoaded;
    case 9: return &s.bMidiInListsLoaded;
    case 10: return &s.bRS232InListsLoaded;
    case 11: return &s.bNetworkInListsLoaded;
    default: return nullptr;
  }
}

// The choosers of a type's pane that store its physical device and line
// settings. While the pane's lists are filled and the device shown, their
// changes are no choices: an interface or port this computer lacks would
// come back as a choice of none and wipe the one the map names, and a
// lighting port shown would be taken as one chosen, which reopens the
// interfaces and blacks the port out.
std::vector<int> physicalChoosers(int nDevType) {
  const auto& d = gWEPDev;
  switch (nDevType) {
    case 4:
    case 12: {
      const size_t i = nDevType == 4 ? 0 : 1;
      return {d.cboDMXPhysDev[i], d.cboDMXPort[i]};
    }
    case 5: return {d.cboMidiOutPort};
    case 9: return {d.cboMidiInPort};
    case 6:
    case 10: {
      const size_t i = nDevType == 6 ? 0 : 1;
      return {d.cboRS232Port[i],   d.cboRS232BaudRate[i],    d.cboRS232DataBits[i],  d.cboRS232StopBits[i],
              d.cboRS232Parity[i], d.cboRS232Handshaking[i], d.cboRS232RTSEnable[i], d.cboRS232DTREnable[i]};
    }
    default: return {};
  }
}

void fillPane(int nDevType) {
  switch (nDevType) {
    case 4:
    case 12: WEP_displayDMXDetails(); break;
    case 5:
    case 9: WEP_displayMidiDetails(); break;
    case 6:
    case 10: WEP_displayRS232Details(); break;
    case 7: WEP_displayCtrlNetworkDetails(); break;
    case 11: WEP_displayNetworkDetails(); break;
    case 8: WEP_displayHTTPDetails(); break;
    default: break;
  }
}

void hide(int g, bool bHide) {
  if (guiIsGadget(g)) guiHideGadget(g, bHide);
}

void selectType(int nCombo, int nDevType) {
  const int nItem = indexForComboBoxData(nCombo, nDevType, -1);
  if (guiGetGadgetState(nCombo) != nItem) guiSetGadgetState(nCombo, nItem);
}

bool refusedTypingPending() {
  const int f = gnValidateGadgetNo;
  return f >= 4096 && f <= gnLastGadgetNo && gaGadgetProps[f - 4096].bValidationReqd;
}

void setCurrent(int nGrp, int n) {
  if (grWEPCtrl.bDisplayingDevs) return;
  const Group g = group(nGrp);
  // The device shown is not checked while side buttons rearrange the rows:
  // the row it stood in now holds another device.
  const bool bOtherRow = !gbInUndoOrRedo && !gbRemovingDev && !gbMovingDev && n != *g.pnCurr;
  // A field whose typing was just refused keeps its device shown, as a click
  // into another row's text field does: its pane would go away with the
  // refused text and the focus still in it, and the device's check would
  // tell the same fault again.
  if (bOtherRow && refusedTypingPending()) return;
  if (bOtherRow && !WEP_valDisplayedDev()) return;
  if (gnCurrDevGrp != nGrp) return;
  const int nPrev = *g.pnCurr, nPrevType = *g.pnCurrType;
  const int nType = n >= 0 ? devType(nGrp, n) : -1;
  std::string sName = n >= 0 ? logicalName(nGrp, n) : "";
  const int nEntry = n >= 0 ? mapEntry(nGrp, n) : -1;
  if (n != nPrev) {
    if (nPrev >= 0) guiSetGadgetColor(g.lblNo[nPrev], GUI_COLOR_BACK, kRowGrey);
    if (n >= 0) guiSetGadgetColor(g.lblNo[n], GUI_COLOR_BACK, kRowGreen);
  }
  *g.pnCurr = n;
  *g.pnCurrType = nType;
  *g.pnCurrMapDevPtr = nEntry;
  if (nGrp != kCueCtrl && sName.empty() && n >= 0) sName = g.sLetters + std::to_string(n + 1);
  *g.psCurrName = sName;
  if (nType != -1) {
    guiSetGadgetText(g.lblDetail, " " + sName + " (" + decodeDevTypeL(nType) + ") " + grWEPCtrl.sDevSettingsCaption);
    hide(g.lblDetail, false);
  } else {
    guiSetGadgetText(g.lblDetail, "");
    hide(g.lblDetail, true);
  }
  if (n < 0) {
    hide(paneOfType(nPrevType), true);
  } else {
    if (nPrevType != nType) hide(paneOfType(nPrevType), true);
    {
      const HeldChangeEvents held(physicalChoosers(nType));
      if (bool* pbLoaded = listsLoadedMark(nType); nType == 4 || nType == 12 || (pbLoaded && !*pbLoaded))
        WEP_populateDevTypeComboBoxes(nType);
      fillPane(nType);
    }
    hide(paneOfType(nType), false);
  }
  if (nGrp != kCueCtrl) WEP_setTBSButtons(n);
}

// The physical device text of a map entry for its row's line.
std::string physText(int nGrp, int n, const tyDev& e) {
  switch (e.nDevType) {
    case 4:
    case 12: {
      std::string s = e.sPhysicalDev;
      if (e.bDummy) return s;
      if (e.nDMXNumSerial != 0) s += " (" + std::to_string(e.nDMXNumSerial) + ")";
      else if (!e.sDMXSerial.empty()) s += " (" + e.sDMXSerial + ")";
      const bool bMultiPort = e.nPhysDevPtr >= 0 && e.nPhysDevPtr < static_cast<int>(gaDMXDevice.size()) &&
                              gaDMXDevice[static_cast<size_t>(e.nPhysDevPtr)].nPorts >= 2;
      if (bMultiPort && e.nDMXPort > 0) s += " DMX" + std::to_string(e.nDMXPort);
      return s;
    }
    case 5:
    case 9: return e.sPhysicalDev;
    case 6:
    case 10: {
      std::string s = e.sPhysicalDev;
      for (size_t p; (p = s.find("\\\\.\\")) != std::string::npos;) s.erase(p, 4);
      s = trimBlanks(s);
      const size_t i = static_cast<size_t>(n);
      const int nBaud = nGrp == kCtrlSend ? grProdForDevChgs.aCtrlSendLogicalDevs[i].nBaudRate
                                          : grProdForDevChgs.aCueCtrlLogicalDevs[i].nBaudRate;
      if (!e.bDummy && nBaud > 0) s += ", " + std::to_string(nBaud);
      return s;
    }
    case 7:
    case 11: return makeNetworkDevDesc(nGrp, n);
    case 8: return decodeDevTypeL(8);
    default: return "";
  }
}

void displayPhysInfo(int nGrp, int n) {
  if (n < 0) return;
  const Group g = group(nGrp);
  std::string sText;
  int nState = 0;
  int nEntry = mapEntry(nGrp, n);
  if (nEntry >= 0 && gaDevForDevChgs[static_cast<size_t>(nEntry)].nDevType == -1) nEntry = -1;
  if (nEntry >= 0) {
    sText = physText(nGrp, n, gaDevForDevChgs[static_cast<size_t>(nEntry)]);
    setDevForDevChgsStatus(nEntry, nGrp, n);
    nState = gaDevForDevChgs[static_cast<size_t>(nEntry)].nDevState;
  }
  if (guiGetGadgetText(g.txtPhys[n]) != sText) guiSetGadgetText(g.txtPhys[n], sText);
  setOwnState(g.chkActive[n], nState == 1 ? 1 : 0);
}

// Lighting and control send: each row from its working record.
void displayNamedRows(int nGrp, int nDevToSelect) {
  const Group g = group(nGrp);
  grWEPCtrl.bDisplayingDevs = true;
  for (int n = 0; n < g.nRows; n++) {
    selectType(g.cboType[n], devType(nGrp, n));
    if (guiGetGadgetText(g.txtName[n]) != logicalName(nGrp, n)) guiSetGadgetText(g.txtName[n], logicalName(nGrp, n));
    displayPhysInfo(nGrp, n);
    if (nGrp == kLighting) {
      WEP_fcLightingDevType(n);
    } else {
      WEP_fcCtrlDevType(n);
      WEP_fcCtrlLogicalDev(n);
    }
  }
  grWEPCtrl.bDisplayingDevs = false;
  setCurrent(nGrp, nDevToSelect);
}

}  // namespace

void WEP_resetCtrlDevState() { grWEPCtrl = tyWEPCtrlState{}; }

void WEP_displayLightingDev(int nDevToSelect) { displayNamedRows(kLighting, nDevToSelect); }
void WEP_displayCtrlDev(int nDevToSelect) { displayNamedRows(kCtrlSend, nDevToSelect); }

// The cue-control rows come from the edited control map. Each entry takes
// the row its name gives (C1 the first ... C4 the last), not the next row
// in chain order: the chain follows the order the devices were set up in,
// while the row is the device the pane, the line and the run-time tables
// take by that name, so a device set up on the second row alone stays
// there.
void WEP_displayCueDev(int nDevToSelect) {
  const Group g = group(kCueCtrl);
  grWEPCtrl.bDisplayingDevs = true;
  const int nMap = grProdForDevChgs.nDevMapCPtr;
  if (nMap >= 0 && nMap < static_cast<int>(gaDevMapForDevChgs.size()))
    listDevMap(gaDevMapForDevChgs[static_cast<size_t>(nMap)], gaDevForDevChgs, "cue control");
  for (int n = 0; n < g.nRows; n++) {
    const int nEntry = mapEntry(kCueCtrl, n);
    selectType(g.cboType[n], nEntry >= 0 ? gaDevForDevChgs[static_cast<size_t>(nEntry)].nDevType : -1);
    displayPhysInfo(kCueCtrl, n);
  }
  grWEPCtrl.bDisplayingDevs = false;
  setCurrent(kCueCtrl, nDevToSelect);
}

void WEP_setCurrentLightingDevInfo(int n) { setCurrent(kLighting, n); }
void WEP_setCurrentCtrlDevInfo(int n) { setCurrent(kCtrlSend, n); }
void WEP_setCurrentCueDevInfo(int n) { setCurrent(kCueCtrl, n); }

// A row click moves the focus only when the row became current: a refused
// choice leaves it at the field the refusal put it on.
void WEP_lblLightingDevNo_Click(int n) {
  WEP_setCurrentLightingDevInfo(n);
  if (grWEPCtrl.nCurrLightingDevNo != n) return;
  const bool bNamed = n >= 0 && !logicalName(kLighting, n).empty();
  guiSetActiveGadget(n >= 0 && !bNamed ? gWEPDev.txtLightingLogicalDev[static_cast<size_t>(n)] : gWEP.txtDummy);
}
void WEP_lblCtrlDevNo_Click(int n) {
  WEP_setCurrentCtrlDevInfo(n);
  if (grWEPCtrl.nCurrCtrlDevNo == n) guiSetActiveGadget(gWEP.txtDummy);
}
void WEP_lblCueDevNo_Click(int n) {
  WEP_setCurrentCueDevInfo(n);
  if (grWEPCtrl.nCurrCueDevNo == n) guiSetActiveGadget(gWEP.txtDummy);
}

void WEP_displayLightingPhysInfo(int n) { displayPhysInfo(kLighting, n); }
void WEP_displayCtrlPhysInfo(int n) { displayPhysInfo(kCtrlSend, n); }
void WEP_displayCuePhysInfo(int n) { displayPhysInfo(kCueCtrl, n); }

void WEP_displayCtrlDevGroups() {
  WEP_displayLightingDev(grWEPCtrl.nCurrLightingDevNo);
  WEP_displayCtrlDev(grWEPCtrl.nCurrCtrlDevNo);
  WEP_displayCueDev(grWEPCtrl.nCurrCueDevNo);
}

void WEP_showCtrlDevPage(int nDevGrp) {
  if (grProdForDevChgs.nDevMapPtr >= 0) grWEPCtrl.sDevSettingsCaption = Lang("Common", "Settings");
  const int n = *group(nDevGrp).pnCurr;
  setCurrent(nDevGrp, n >= 0 ? n : 0);
}
