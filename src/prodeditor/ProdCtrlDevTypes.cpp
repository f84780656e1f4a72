// Device types and logical names of the lighting, control-send and
// cue-control rows: a type change resets the device to its slot's default
// and proposes a free name; a typed name is accepted unless another device
// of the group has it, or it clears a name that a sub-cue uses.
#include <string>

#include "common/Labels.h"
#include "common/StringUtils.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/Network.h"
#include "audio/VUDisplay.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "playback/RunEnables.h"
#include "prodeditor/ProdCtrlDevGroups.h"
#include "prodeditor/ProdCtrlDevs.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

using namespace ctrldev;

namespace {

// Returns a reference into the working copy, so callers assign through it. The row number is not
// checked here, and any group other than lighting and control send falls through to cue control.
int& devId(int nGrp, int n) {
  auto& p = grProdForDevChgs;
  const size_t i = static_cast<size_t>(n);
  if (nGrp == kLighting) return p.aLightingLogicalDevs[i].nDevId;
  if (nGrp == kCtrlSend) return p.aCtrlSendLogicalDevs[i].nDevId;
  return p.aCueCtrlLogicalDevs[i].nDevId;
}

// Copies the slot's whole default record over the row, so the name and device number are
// overwritten along with the settings. A caller that still needs an old value must read it before
// this call.
void resetToDefault(int nGrp, int n) {
  const size_t i = static_cast<size_t>(n);
  if (nGrp == kLighting) grProdForDevChgs.aLightingLogicalDevs[i] = grProdDef.aLightingLogicalDevs[i];
  else if (nGrp == kCtrlSend) grProdForDevChgs.aCtrlSendLogicalDevs[i] = grProdDef.aCtrlSendLogicalDevs[i];
  else grProdForDevChgs.aCueCtrlLogicalDevs[i] = grProdDef.aCueCtrlLogicalDevs[i];
}

// The label of the first sub-cue (cue order, then sub-cue order) that uses
// the lighting or control-send device sName; empty when none does.
std::string subUsing(int nGrp, const std::string& sName) {
  // Cues count from 1. In the sub-cue and item chains below, an index of 0 or less ends the walk,
  // and records marked as not existing are passed over without breaking the chain.
  for (int c = 1; c <= gnLastCue; c++) {
    if (!validCue(c)) continue;
    for (int j = aCue[c].nFirstSubIndex; j > 0 && j < static_cast<int>(aSub.size()); j = aSub[j].nNextSubIndex) {
      const tySub& s = aSub[j];
      if (!s.bExists) continue;
      // Lighting names are looked for only in sub-cues of type K, control-send names only in type
      // M. The same name in both groups therefore never counts as a use of the other group's
      // device.
      if (nGrp == kLighting && s.sSubType == "K" && s.sLTLogicalDev == sName) return getSubLabel(j);
      if (nGrp == kCtrlSend && s.sSubType == "M") {
        for (const tyCtrlSend& m : s.aCtrlSend)
          if (m.sCMLogicalDev == sName) return getSubLabel(j);
        // A MIDI file plays on the device its own item names.
        for (int k = s.nFirstAudIndex; k > 0 && k <= gnLastAud; k = aAud[k].nNextAudIndex)
          if (aAud[k].bExists && aAud[k].sLogicalDev[0] == sName) return getSubLabel(j);
      }
    }
  }
  return "";
}

// The name the cues know device n of the group by (cue-control devices
// keep no name of the last Apply).
std::string nameCuesKnow(int nGrp, int n) {
  const size_t i = static_cast<size_t>(n);
  const std::string s = nGrp == kLighting   ? grProdForDevChgs.aLightingLogicalDevs[i].sOrigLogicalDev
                        : nGrp == kCtrlSend ? grProdForDevChgs.aCtrlSendLogicalDevs[i].sOrigLogicalDev
                                            : std::string();
  return WEP_nameCuesKnow(s, logicalName(nGrp, n));
}

// Compares names exactly, including case, and leaves out row n so that a device never clashes with
// itself. An empty sName would match every unnamed row, so both callers pass only names with text.
bool nameTakenByOther(int nGrp, int n, const std::string& sName) {
  const Group g = group(nGrp);
  for (int o = 0; o < g.nRows; o++)
    if (o != n && logicalName(nGrp, o) == sName) return true;
  return false;
}

// Builds a name from the type now stored in the row, so the type must be set first. A type without
// a stem gives an empty name.
std::string proposeName(int nGrp, int n) {
  std::string sStem;
  switch (devType(nGrp, n)) {
    case 4: sStem = "DMX"; break;
    case 5: sStem = "MIDI"; break;
    case 6: sStem = "RS232"; break;
    case 7:
      // The remote kind is read from the control-send rows whatever nGrp is, so type 7 is expected
      // only in that group.
      switch (grProdForDevChgs.aCtrlSendLogicalDevs[static_cast<size_t>(n)].nRemoteDev) {
        case 1: sStem = "JIX"; break;
        case 2: sStem = "Projector"; break;
        case 3: sStem = "X32"; break;
        case 4: sStem = "X32C"; break;
        case 6: sStem = "LF"; break;
        default: sStem = "Network"; break;
      }
      break;
    case 8: sStem = "HTTP"; break;
    default: return "";
  }
  // The first try is the bare stem, later ones add a number from 2 up. With "MIDI" and "MIDI.2"
  // held by other rows, k = 3 gives "MIDI.3". If all 500 tries are taken the result is empty.
  for (int k = 1; k <= 500; k++) {
    const std::string s = k == 1 ? sStem : sStem + "." + std::to_string(k);
    if (!nameTakenByOther(nGrp, n, s)) return s;
  }
  return "";
}

void errorBox(const std::string& sText) {
  jixMessageRequester(Lang("Common", "ValErr"), sText, MB_OK | MB_ICONERROR);
}

// Serves only the two groups with editable names: anything that is not lighting is treated as
// control send.
void fcType(int nGrp, int n) {
  if (nGrp == kLighting) WEP_fcLightingDevType(n);
  else WEP_fcCtrlDevType(n);
}

void setCurrent(int nGrp, int n) {
  if (nGrp == kLighting) WEP_setCurrentLightingDevInfo(n);
  else if (nGrp == kCtrlSend) WEP_setCurrentCtrlDevInfo(n);
  else WEP_setCurrentCueDevInfo(n);
}

void displayPhysInfo(int nGrp, int n) {
  if (nGrp == kLighting) WEP_displayLightingPhysInfo(n);
  else if (nGrp == kCtrlSend) WEP_displayCtrlPhysInfo(n);
  else WEP_displayCuePhysInfo(n);
}

void setButtonsAfterChange(int nGrp, int n) {
  if (nGrp != kCueCtrl) WEP_setTBSButtons(n);
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
  WEP_setDevMapButtons();
}

// A new type for a lighting or control-send row.
void changeNamedType(int nGrp, int n) {
  const Group g = group(nGrp);
  const int nCombo = g.cboType[n];
  listAllDevMapsForDevChgs();
  // The row still holds the old type here while the list already shows the new one. Comparing the
  // two tells a real change from a reselection.
  const int nOld = devType(nGrp, n);
  const int nNew = static_cast<int>(getCurrentItemData(nCombo, -1));
  if (nOld == nNew) {
    // A refill of the rows reselects each list and posts its change later:
    // only the operator's own choice (the list has the focus) makes the row
    // current.
    if (guiGetActiveGadget(WET) != nCombo) return;
    setCurrent(nGrp, n);
    WEP_setTBSButtons(n);
    return;
  }
  // A type change also replaces the name, which would leave sub-cues pointing at a device that is
  // gone, so a device in use is refused. The search uses the name the cues know, while the message
  // shows the row's present name.
  if (const std::string sOldName = logicalName(nGrp, n); !sOldName.empty()) {
    if (const std::string sSub = subUsing(nGrp, nameCuesKnow(nGrp, n)); !sSub.empty()) {
      errorBox(LangWithParams("Errors", "CannotChangeDevType", sOldName, sSub));
      // Nothing has been written yet, so putting the list back on the old type undoes the whole
      // attempt.
      guiSetGadgetState(nCombo, indexForComboBoxData(nCombo, nOld, -1));
      setCurrent(nGrp, n);
      WEP_setTBSButtons(n);
      return;
    }
  }
  // Must be read before the reset wipes it: the device map update further down is given the old
  // name.
  const std::string sOldName = logicalName(nGrp, n);
  resetToDefault(nGrp, n);
  devType(nGrp, n) = nNew;
  // After the reset the number is the default's. If that is not positive the next one is drawn, so
  // with gnLastDevId at 41 the device gets 42. This comes before the map entry is added, which is
  // given the number.
  if (devId(nGrp, n) <= 0) devId(nGrp, n) = ++gnLastDevId;
  const std::string sNew = nNew == -1 ? "" : proposeName(nGrp, n);
  logicalName(nGrp, n) = sNew;
  guiSetGadgetText(g.txtName[n], sNew);
  resetSessionOptions(1);
  int nEntry = getDevMapDevPtrForDevChgsLogicalDev(nGrp, sNew, -1);
  // With no type or no free name sNew is empty and no map entry is created.
  if (nEntry < 0 && !sNew.empty()) {
    nEntry = addDevToDevChgs(nGrp, nNew, devId(nGrp, n), sNew, 0, 0, -1);
    resetDevMapForDevChgsDevPtrs();
    listAllDevMapsForDevChgs();
  }
  // An entry that already has a physical device keeps it. The test for nEntry is repeated because
  // adding the entry may have given no index.
  if (nEntry >= 0 && gaDevForDevChgs[static_cast<size_t>(nEntry)].nPhysDevPtr < 0) setPhysDevForDevChgsIfReqd(nEntry, n);
  fcType(nGrp, n);
  updateDevMapForDevChgsDev(nGrp, nNew, n, sOldName);
  WEP_updateProdDev(nGrp, n);
  loadMidiControl(1);
  loadNetworkControl(1);
  loadDMXControl(true);
  setCurrent(nGrp, n);
  displayPhysInfo(nGrp, n);
  setButtonsAfterChange(nGrp, n);
  if (nGrp == kLighting && nNew == 4)
    blackOutOneDMXPortIfReqd(getDMXControlPtrForDevNo(4, n),
                             static_cast<int>(getCurrentItemData(gWEPDev.cboDMXPort[0], -1)), true);
  listAllDevMapsForDevChgs();
}

// Returns 1 to accept and 0 to refuse. A row outside the group and a name unchanged after trimming
// are accepted without touching anything.
int validateName(int nGrp, int n) {
  const Group g = group(nGrp);
  if (n < 0 || n >= g.nRows) return 1;
  const int nBox = g.txtName[n];
  const std::string sNew = trimBlanks(guiGetGadgetText(nBox));
  const std::string sOld = logicalName(nGrp, n);
  if (sNew == sOld) return 1;
  // The typed text stays in the box for correction and the working copy keeps the old name. A
  // refused clearing, below, puts the old name back in the box instead.
  if (!sNew.empty() && nameTakenByOther(nGrp, n, sNew)) {
    unstickSplashWindow();
    errorBox(LangWithParams("DevMap", "DevNameAlreadyUsed", sNew));
    return 0;
  }
  if (sNew.empty()) {
    if (const std::string sSub = subUsing(nGrp, nameCuesKnow(nGrp, n)); !sSub.empty()) {
      unstickSplashWindow();
      errorBox(LangWithParams("DevMap", "DevNameUsedByCue", sOld, sSub));
      guiSetGadgetText(nBox, sOld);
      return 0;
    }
  }
  // From here on the name is accepted. It is stored before the map lookups and updates below,
  // while sOld keeps the previous name for them.
  logicalName(nGrp, n) = sNew;
  if (devId(nGrp, n) <= 0) devId(nGrp, n) = ++gnLastDevId;
  if (sNew.empty()) {
    // A device without a name has no type. Its map entry follows below
    // (it loses name and type) so that no entry is left under the old name.
    devType(nGrp, n) = -1;
    if (guiGetGadgetState(g.cboType[n]) >= 0) guiSetGadgetState(g.cboType[n], -1);
    fcType(nGrp, n);
  } else if (getDevMapDevPtrForDevChgsDevNo(nGrp, n) < 0 &&
             getDevMapDevPtrForDevChgsLogicalDev(nGrp, sOld.empty() ? sNew : sOld, -1) < 0) {
    // Reached only when neither the row number nor the name leads to an entry. For a renamed
    // device the old name is searched, so its existing entry is found and not doubled.
    addDevToDevChgs(nGrp, devType(nGrp, n), devId(nGrp, n), sNew, 0, 0, -1);
  }
  updateDevMapForDevChgsDev(nGrp, devType(nGrp, n), n, sOld);
  resetDevMapForDevChgsDevPtrs();
  // A network device's connection entry is known by the device's name: it
  // follows the rename, or the renamed device would be taken for one
  // removed and never be connected.
  if (nGrp == kCtrlSend && devType(nGrp, n) == 7 && !sNew.empty())
    if (const int p = getDevMapDevPtrForDevChgsLogicalDev(nGrp, sNew, -1);
        p >= 0 && p < static_cast<int>(gaDevForDevChgs.size()))
      if (const int c = gaDevForDevChgs[static_cast<size_t>(p)].nPhysDevPtr;
          c >= 0 && c < static_cast<int>(gaNetworkControl.size()) &&
          gaNetworkControl[static_cast<size_t>(c)].nDevNo == n)
        gaNetworkControl[static_cast<size_t>(c)].sLogicalDev = sNew;
  setEditLogicalDevsDerivedFields();
  WEP_updateProdDev(nGrp, n);
  if (nGrp == kCtrlSend) WEP_fcCtrlLogicalDev(n);
  setCurrent(nGrp, n);
  displayPhysInfo(nGrp, n);
  WEP_setTBSButtons(n);
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
  return 1;
}

}  // namespace

// The name box is open only while the row has a type, since a name without a type is not kept.
void WEP_fcLightingDevType(int n) {
  setEnabled(gWEPDev.txtLightingLogicalDev[static_cast<size_t>(n)], devType(kLighting, n) != -1 ? 1 : 0);
}

void WEP_fcCtrlDevType(int n) {
  setEnabled(gWEPDev.txtCtrlLogicalDev[static_cast<size_t>(n)], devType(kCtrlSend, n) != -1 ? 1 : 0);
  // The network pane shows the current device only, so it is refreshed only when row n is that
  // device.
  if (devType(kCtrlSend, n) == 7 && grWEPCtrl.nCurrCtrlDevNo == n) WEP_fcNetworkDummy(0);
}

void WEP_fcCtrlLogicalDev(int) {}

std::string WEP_makeNewLightingLogicalDev(int n) { return proposeName(kLighting, n); }
std::string WEP_makeNewCtrlLogicalDev(int n) { return proposeName(kCtrlSend, n); }

void WEP_cboLightingDevType_Click(int n) { changeNamedType(kLighting, n); }
void WEP_cboCtrlDevType_Click(int n) { changeNamedType(kCtrlSend, n); }

// Cue-control devices take their name from the slot's default, so unlike the other groups there is
// no proposed name and no search for sub-cues using it.
void WEP_cboCueDevType_Click(int n) {
  const int nOld = devType(kCueCtrl, n);
  const int nNew = static_cast<int>(getCurrentItemData(gWEPDev.cboCueDevType[static_cast<size_t>(n)], -1));
  if (nOld == nNew) {
    WEP_setCurrentCueDevInfo(n);
    return;
  }
  // Saved across the reset, which would otherwise replace it, so the device keeps its number
  // through a type change.
  const int nId = devId(kCueCtrl, n);
  resetToDefault(kCueCtrl, n);
  devId(kCueCtrl, n) = nId;
  devType(kCueCtrl, n) = nNew;
  resetSessionOptions(1);
  // Read after the reset, so this is the default name. An entry already under it is reused and
  // given the new type; otherwise one is added.
  const std::string sName = logicalName(kCueCtrl, n);
  int nEntry = getDevMapDevPtrForDevChgsLogicalDev(kCueCtrl, sName, -1);
  if (nEntry < 0) {
    nEntry = addDevToDevChgs(kCueCtrl, nNew, nId, sName, 0, 0, -1);
    if (nEntry >= 0) setDevChgsDevDefaults(nEntry, true);
    resetDevMapForDevChgsDevPtrs();
  } else {
    tyDev& e = gaDevForDevChgs[static_cast<size_t>(nEntry)];
    e.nDevType = nNew;
    e.sLogicalDev = sName;
    setDevChgsDevDefaults(nEntry, true);
  }
  if (nEntry >= 0) {
    // Drops the physical device chosen for the former type before one is sought for the new type,
    // in a reused entry as well as a new one.
    gaDevForDevChgs[static_cast<size_t>(nEntry)].nPhysDevPtr = -1;
    setPhysDevForDevChgsIfReqd(nEntry, n);
  }
  updateDevMapForDevChgsDev(kCueCtrl, nNew, n, sName);
  WEP_updateProdDev(kCueCtrl, n);
  loadMidiControl(1);
  loadNetworkControl(1);
  WEP_displayCuePhysInfo(n);
  WEP_setCurrentCueDevInfo(n);
  setButtonsAfterChange(kCueCtrl, n);
}

int WEP_txtLightingLogicalDev_Validate(int n) { return validateName(kLighting, n); }
int WEP_txtCtrlLogicalDev_Validate(int n) { return validateName(kCtrlSend, n); }
