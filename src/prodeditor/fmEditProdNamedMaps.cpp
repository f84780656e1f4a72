// The named device maps of the Devices tab: choosing the edited map and its
// audio driver, saving it under a new name, renaming and deleting maps, and
// another attempt at the devices that are not active. Everything but the
// driver works on the editor's copies and becomes live with Apply.
#include <algorithm>
#include <string>

#include "audio/VUDisplay.h"
#include "common/StringUtils.h"
#include "devmap/DevMapHandler.h"
#include "dialogs/fmOptions.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

namespace {

constexpr int kGrpAudio = 1, kGrpLighting = 4, kGrpCtrlSend = 5, kGrpLive = 6, kGrpCueCtrl = 7;
constexpr int kEditorWindow = 11;

int lastMap() { return std::min(gnLastDevMapForDevChgs, static_cast<int>(gaDevMapForDevChgs.size()) - 1); }

tyDevMap* editedMap() {
  const int m = grProdForDevChgs.nDevMapPtr;
  return m >= 0 && m <= lastMap() ? &gaDevMapForDevChgs[static_cast<size_t>(m)] : nullptr;
}

int ordinaryMapCount() {
  int n = 0;
  for (int m = 0; m <= lastMap(); m++) n += gaDevMapForDevChgs[static_cast<size_t>(m)].bDevMapC ? 0 : 1;
  return n;
}

std::string caption(int g) { return trimBlanks(guiGetGadgetText(g)); }

// The map's name where the video audio and live input pages show it.
void showMapName(const std::string& sName) {
  for (int g : {gWEPDev.txtVidAudDevMap, gWEPDev.txtLiveDevMap})
    if (guiIsGadget(g) && guiGetGadgetText(g) != sName) guiSetGadgetText(g, sName);
}

void selectMapName(const std::string& sName) {
  const int g = gWEPDev.cboDevMap;
  if (guiIsGadget(g)) guiSetGadgetState(g, indexForComboBoxText(g, sName, -1, false));
  showMapName(sName);
}

// The audio system on another driver at once, the level heard (the main
// fader's, when the operator moved it) and the input gains set again on it.
// True when it switched, which probed the new driver's devices.
bool switchRunningDriver(int nDriver) {
  if (nDriver == gnCurrAudioDriver) return false;
  closeDevices(gnCurrAudioDriver);
  setCurrAudioDriver(nDriver);
  setMasterFader(grMasterFader.fLastMasterFaderLevel, true);
  setAllInputGains(true);
  return true;
}

// The edited map checked and every row shown again from it.
void showEditedMapAgain() {
  checkDevMapForDevChgs(grProdForDevChgs.nDevMapPtr, grProdForDevChgs.nDevMapCPtr);
  // A test tone is heard at the gains the rows show, not the gains of the
  // map in force: sent once the check has given each device its channels on
  // the driver now running (the audio server's differ from any other's).
  setAllOutputGains(true);
  setAllInputGains(true);
  WEP_loadDevsForProd();
  WEP_displayAudDev(gnCurrAudDevNo < 0 ? 0 : gnCurrAudDevNo);
  // The other pages hold rows of the map too, and name the map and its
  // driver: each is shown again on the row it had.
  WEP_displayVidAudDev(gnCurrVidAudDevNo < 0 ? 0 : gnCurrVidAudDevNo);
  WEP_displayLiveDev(gnCurrLiveDevNo < 0 ? 0 : gnCurrLiveDevNo);
  WEP_displayInGrp(gnCurrInGrpNo < 0 ? 0 : gnCurrInGrpNo);
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
  WEP_setDevMapButtons();
}

bool nameTaken(const std::string& sName, bool bIgnoreCase) {
  for (int m = 0; m <= lastMap(); m++) {
    const std::string& s = gaDevMapForDevChgs[static_cast<size_t>(m)].sDevMapName;
    if (bIgnoreCase ? upperCaseText(s) == upperCaseText(sName) : s == sName) return true;
  }
  return false;
}

// The device chain of a map as indexes in its device array.
std::vector<int> chainOf(const tyDevMap& m, const std::vector<tyDev>& aDevs) {
  std::vector<int> a;
  for (int d = m.nFirstDevIndex; d >= 0 && d < static_cast<int>(aDevs.size()) && a.size() <= aDevs.size();
       d = aDevs[static_cast<size_t>(d)].nNextDevIndex)
    a.push_back(d);
  return a;
}

// The index of the live map of that id, -1 for none.
int liveMapOfId(int nDevMapId) {
  const int nLast = std::min(gnLastDevMap, static_cast<int>(gaDevMap.size()) - 1);
  for (int m = 0; m <= nLast; m++)
    if (gaDevMap[static_cast<size_t>(m)].nDevMapId == nDevMapId) return m;
  return -1;
}

// The map named in the combo made the edited current map, its driver
// running, and every row shown again from it.
void switchToChosenMap() {
  setMouseCursorBusy();
  const std::string sName = guiGetGadgetText(gWEPDev.cboDevMap);
  grProdForDevChgs.nDevMapPtr = getDevMapForDevChgsPtr(sName);
  grProdForDevChgs.sDevMapName = sName;
  if (const tyDevMap* m = editedMap()) {
    if (!switchRunningDriver(m->nAudioDriver)) loadArrayPhysicalDevs(m->nAudioDriver, false);
    updateDevMapPhysicalDevPtrs();
    setDefaultVidAudDeviceIfReqd(true, true);
  }
  showMapName(sName);
  showEditedMapAgain();
  setMouseCursorNormal();
}

}  // namespace

void WEP_cboDevMap_Click() {
  if (gbDisplayingDevMap || gbDisplayingDevs) return;
  // The change the filling of the list posts is no choice.
  if (editedMap() && guiGetGadgetText(gWEPDev.cboDevMap) == grProdForDevChgs.sDevMapName) return;
  // Nor is the empty selection the fill leaves with no edited map: taken as
  // a choice it would show the rows again, fill the list again and post the
  // same change again, without end.
  if (guiGetGadgetState(gWEPDev.cboDevMap) < 0) return;
  switchToChosenMap();
}

void WEP_cmdSaveAsDevMap_Click() {
  tyDevMap* pOld = editedMap();
  if (!pOld) return;
  // The new map is applied at once: its outputs pass the check Apply Device
  // Changes makes before it applies (an output left without its outputs on
  // another card would be made live playing nowhere).
  if (!valProdDevices(0, 0)) return;
  const std::string sTitle = Lang("WEP", "cmdSaveAsDevMap");
  const std::string sNew = trimBlanks(guiInputRequester(sTitle, Lang("WEP", "EnterNewDevMapName"), ""));
  if (sNew.empty()) return;
  if (sNew == pOld->sDevMapName) {
    listAllDevMapsForDevChgs();
    return;
  }
  if (nameTaken(sNew, false)) {
    jixMessageRequester(sTitle, LangWithParams("DevMap", "DevMapNameAlreadyUsed", sNew), MB_OK | MB_ICONWARNING);
    return;
  }
  setMouseCursorBusy();
  const int nOld = grProdForDevChgs.nDevMapPtr;
  const int nNew = ++gnLastDevMapForDevChgs;
  gnDevMapCountForDevChgs++;
  if (static_cast<int>(gaDevMapForDevChgs.size()) <= nNew) gaDevMapForDevChgs.resize(static_cast<size_t>(nNew) + 1);
  tyDevMap& rNew = gaDevMapForDevChgs[static_cast<size_t>(nNew)];
  rNew = gaDevMapForDevChgs[static_cast<size_t>(nOld)];
  rNew.nDevMapId = ++gnLastDevMapId;
  rNew.sDevMapName = sNew;
  grProdForDevChgs.sDevMapName = sNew;
  grProdForDevChgs.nDevMapPtr = nNew;

  // The edits go with the copy of the chain to the new map.
  const std::vector<int> aOldChain = chainOf(gaDevMapForDevChgs[static_cast<size_t>(nOld)], gaDevForDevChgs);
  int nPrev = -1;
  rNew.nFirstDevIndex = -1;
  rNew.nLastDevIndex = -1;
  for (int d : aOldChain) {
    const int n = ++gnLastDevForDevChgs;
    if (static_cast<int>(gaDevForDevChgs.size()) <= n) gaDevForDevChgs.resize(static_cast<size_t>(n) + 1);
    tyDev& c = gaDevForDevChgs[static_cast<size_t>(n)];
    c = gaDevForDevChgs[static_cast<size_t>(d)];
    c.nDevMapId = rNew.nDevMapId;
    c.nPrevDevIndex = nPrev;
    c.nNextDevIndex = -1;
    if (nPrev >= 0) gaDevForDevChgs[static_cast<size_t>(nPrev)].nNextDevIndex = n;
    else rNew.nFirstDevIndex = n;
    rNew.nLastDevIndex = n;
    nPrev = n;
  }

  // The old map goes back to what was last applied. Its live map is found
  // by its id: a rename not yet applied has left the live map its old name.
  if (const int l = liveMapOfId(gaDevMapForDevChgs[static_cast<size_t>(nOld)].nDevMapId); l >= 0) {
    tyDevMap& rOld = gaDevMapForDevChgs[static_cast<size_t>(nOld)];
    rOld.nAudioDriver = gaDevMap[static_cast<size_t>(l)].nAudioDriver;
    const std::vector<int> aLive = chainOf(gaDevMap[static_cast<size_t>(l)], gaDev);
    for (size_t i = 0; i < aLive.size() && i < aOldChain.size(); i++) {
      tyDev& e = gaDevForDevChgs[static_cast<size_t>(aOldChain[i])];
      const int nNext = e.nNextDevIndex, nPrevOld = e.nPrevDevIndex;
      e = gaDev[static_cast<size_t>(aLive[i])];
      e.nNextDevIndex = nNext;
      e.nPrevDevIndex = nPrevOld;
    }
  }
  WEP_populateDevMapComboBox();
  selectMapName(sNew);
  WEP_applyDevChgs();
  listAllDevMapsForDevChgs();
  setMouseCursorNormal();
}

void WEP_cmdRenameDevMap() {
  tyDevMap* m = editedMap();
  if (!m) return;
  const std::string sTitle = Lang("WEP", "cmdRenameDevMap");
  const std::string sNew =
      trimBlanks(guiInputRequester(sTitle, Lang("WEP", "EnterNewDevMapName"), m->sDevMapName));
  if (sNew.empty()) return;
  if (sNew != m->sDevMapName) {
    if (upperCaseText(sNew) != upperCaseText(m->sDevMapName) && nameTaken(sNew, true)) {
      jixMessageRequester(sTitle, LangWithParams("DevMap", "DevMapNameAlreadyUsed", sNew), MB_OK | MB_ICONWARNING);
      return;
    }
    m->sDevMapName = sNew;
    grProdForDevChgs.sDevMapName = sNew;
    WEP_populateDevMapComboBox();
    selectMapName(sNew);
    WEP_setDevChgsBtns();
    WEP_setRetryActivateBtn();
  }
  guiSetActiveGadget(gWEP.txtDummy);
}

void WEP_cmdDeleteDevMap_Click() {
  if (ordinaryMapCount() < 2 || !editedMap()) return;
  const int nAnswer = jixMessageRequester(caption(gWEPDev.cmdDeleteDevMap),
                                          LangWithParams("DevMap", "CheckDel", editedMap()->sDevMapName),
                                          MB_YESNO | MB_ICONQUESTION);
  if (nAnswer == IDYES) {
    const int nCurr = grProdForDevChgs.nDevMapPtr;
    gaDevMapForDevChgs.erase(gaDevMapForDevChgs.begin() + nCurr);
    gnLastDevMapForDevChgs--;
    gnDevMapCountForDevChgs--;
    int n = std::min(nCurr, gnLastDevMapForDevChgs);
    // The control map is never listed: the nearest listed map before it.
    auto isControlMap = [](int c) { return c >= 0 && gaDevMapForDevChgs[static_cast<size_t>(c)].bDevMapC; };
    while (isControlMap(n)) n--;
    if (n < 0) n = nCurr + 1 <= gnLastDevMapForDevChgs ? nCurr + 1 : -1;
    grProdForDevChgs.nDevMapPtr = n;
    grProdForDevChgs.sDevMapName = n >= 0 ? gaDevMapForDevChgs[static_cast<size_t>(n)].sDevMapName : "";
    for (int c = 0; c <= gnLastDevMapForDevChgs; c++)
      if (gaDevMapForDevChgs[static_cast<size_t>(c)].bDevMapC) {
        grProdForDevChgs.nDevMapCPtr = c;
        break;
      }
    WEP_populateDevMapComboBox();
    selectMapName(grProdForDevChgs.sDevMapName);
    switchToChosenMap();
  }
  guiSetActiveGadget(gWEP.txtDummy);
}

void WEP_setDevMapButtons() {
  const auto& g = gWEPDev;
  setEnabled(g.cmdDeleteDevMap, ordinaryMapCount() >= 2 ? 1 : 0);
  bool bSameShape = false;
  const tyDevMap* e = editedMap();
  // The edited map is held against its own live map, the one Save As puts
  // it back to, rather than the map in force: another map chosen in the
  // list may list its devices in another order. A map with no live one
  // yet is held against the map in force.
  int l = e ? liveMapOfId(e->nDevMapId) : -1;
  if (l < 0) l = grProd.nDevMapPtr;
  if (e && l >= 0 && l < static_cast<int>(gaDevMap.size())) {
    const std::vector<int> aLive = chainOf(gaDevMap[static_cast<size_t>(l)], gaDev);
    const std::vector<int> aEdited = chainOf(*e, gaDevForDevChgs);
    bSameShape = aEdited.size() >= aLive.size();
    for (size_t i = 0; bSameShape && i < aLive.size(); i++) {
      const tyDev& a = gaDev[static_cast<size_t>(aLive[i])];
      const tyDev& b = gaDevForDevChgs[static_cast<size_t>(aEdited[i])];
      bSameShape = a.nDevGrp == b.nDevGrp && a.nDevType == b.nDevType && a.sLogicalDev == b.sLogicalDev &&
                   (a.nDevType != 0 || a.nNrOfOutputChans == b.nNrOfOutputChans);
    }
  }
  setEnabled(g.cmdSaveAsDevMap, bSameShape ? 1 : 0);
}

void WEP_setRetryActivateBtn() {
  if (!editedMap()) return;
  listAllDevMapsForDevChgs();
  auto notActive = [](int nGrp, const std::string& sName) {
    if (nGrp != kGrpCueCtrl && trimBlanks(sName).empty()) return false;
    const int p = getDevMapDevPtrForDevChgsLogicalDev(nGrp, sName, -1);
    return p >= 0 && p < static_cast<int>(gaDevForDevChgs.size()) && gaDevForDevChgs[static_cast<size_t>(p)].nDevState == 2;
  };
  const tyProd& w = grProdForDevChgs;
  bool bFound = std::any_of(w.aAudioLogicalDevs.begin(), w.aAudioLogicalDevs.end(),
                            [&](const auto& d) { return notActive(kGrpAudio, d.sLogicalDev); });
  bFound = bFound || std::any_of(w.aLiveInputLogicalDevs.begin(), w.aLiveInputLogicalDevs.end(),
                                 [&](const auto& d) { return notActive(kGrpLive, d.sLogicalDev); });
  bFound = bFound || std::any_of(w.aLightingLogicalDevs.begin(), w.aLightingLogicalDevs.end(),
                                 [&](const auto& d) { return notActive(kGrpLighting, d.sLogicalDev); });
  bFound = bFound || std::any_of(w.aCtrlSendLogicalDevs.begin(), w.aCtrlSendLogicalDevs.end(),
                                 [&](const auto& d) { return notActive(kGrpCtrlSend, d.sLogicalDev); });
  for (int c = 0; !bFound && c < JIX_MAX_CUE_CTRL_LOGICAL_DEV; c++)
    bFound = notActive(kGrpCueCtrl, makeCueCtrlLogicalDevName(c));
  if (gbProdPropertiesLoaded) setEnabled(gWEPDev.cmdRetryActivate, bFound ? 1 : 0);
}

void WEP_cmdRetryActivate_Click() {
  const std::string sTitle = caption(gWEPDev.cmdRetryActivate);
  const bool bProblem = checkDevMapForDevChgs(grProdForDevChgs.nDevMapPtr, grProdForDevChgs.nDevMapCPtr) != 0;
  const std::string sText = bProblem ? gsDevMapCheckMsg : Lang("WEP", "RetrySuccessful");
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
  WEP_displayDevMapForDevChgs();  // the rows' active marks as the check left them
  WEP_refreshCurrentTabPhysInfo();
  jixMessageRequester(sTitle, sText, MB_OK);
}

void WEP_cboAudioDriver_Click() {
  tyDevMap* m = editedMap();
  if (!m || gbDisplayingDevMap || gbDisplayingDevs) return;
  const int g = gWEPDev.cboAudioDriver;
  const int n = guiGetGadgetState(g);
  if (n < 0) return;
  const int nDriver = static_cast<int>(guiGetGadgetItemData(g, n));
  if (nDriver == m->nAudioDriver) return;
  setMouseCursorBusy();
  // A switch has probed the driver already: a probe of the audio server
  // that failed then asked its question, whose answer stands.
  const bool bProbed = switchRunningDriver(nDriver);
  m->nAudioDriver = nDriver;
  if (!bProbed) loadArrayPhysicalDevs(nDriver, false);
  adjustPhysDevsForNewAudioDriver();
  showEditedMapAgain();
  setMouseCursorNormal();
}

// The options window on the selected driver's settings page.
void WEP_cmdDriverSettings_Click() {
  const int g = gWEPDev.cboAudioDriver;
  const int n = guiGetGadgetState(g);
  const int nDriver = n >= 0 ? static_cast<int>(guiGetGadgetItemData(g, n)) : 0;
  // The options tree names a driver's page by 8 plus the driver's code. The
  // tree has no node for key 10 (driver 2, never offered in the list), which
  // the window opens at its root.
  WOP_Form_Show(1, kEditorWindow, nDriver >= 1 && nDriver <= 4 ? 8 + nDriver : 0);
}
