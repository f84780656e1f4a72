// The edited device map shown in the device pages: each row's list of this
// computer's devices for the map's driver (with the name a device of another
// computer was mapped to), and every group's mapping side from the map.
#include <string>

#include "audio/AudioDevMap.h"
#include "audio/VUDisplay.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "prodeditor/ProdCtrlDevs.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "startup/Globals.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "video/XVideoSetup.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

bool gbDisplayingDevMap = false;
int gnCurrVidAudDevNo = -1;
int gnCurrLiveDevNo = -1;
int gnCurrInGrpNo = -1;

namespace {

constexpr int kGrpAudio = 1, kGrpVidAud = 2, kGrpLighting = 4, kGrpCtrlSend = 5, kGrpLive = 6, kGrpCueCtrl = 7;
constexpr int kTypeAudioOut = 0, kTypeVidAud = 2, kTypeLiveIn = 13;

const tyDevMap* editedMap() {
  const int m = grProdForDevChgs.nDevMapPtr;
  return m >= 0 && m < static_cast<int>(gaDevMapForDevChgs.size()) ? &gaDevMapForDevChgs[static_cast<size_t>(m)] : nullptr;
}

// The edited map's device for a named row, nullptr for none.
tyDev* mapDev(int nGrp, const std::string& sName) {
  if (!editedMap() || trimBlanks(sName).empty()) return nullptr;
  const int p = getDevMapDevPtrForDevChgsLogicalDev(nGrp, sName, -1);
  return p >= 0 && p < static_cast<int>(gaDevForDevChgs.size()) ? &gaDevForDevChgs[static_cast<size_t>(p)] : nullptr;
}

void setText(int g, const std::string& s) {
  if (guiIsGadget(g) && guiGetGadgetText(g) != s) guiSetGadgetText(g, s);
}
// Each change posts an event to the window: a row left as it is posts none.
void clearItems(int g) {
  if (guiIsGadget(g) && guiCountGadgetItems(g) > 0) guiClearGadgetItems(g);
}
void setCheck(int g, int n) {
  if (g > 0 && getOwnState(g) != n) setOwnState(g, n);
}
void setSlider(int nSlider, int nValue) {
  if (nSlider > 0 && Sld_GetValue(nSlider) != nValue) Sld_SetValue(nSlider, nValue, 1);
}

// Adds to the list the physical names of the map's devices of the type that
// it does not hold yet: a device mapped on another computer keeps its name.
void addNamesNotListed(int g, int nDevType) {
  const tyDevMap* m = editedMap();
  if (!m) return;
  for (int d = m->nFirstDevIndex; d >= 0 && d < static_cast<int>(gaDevForDevChgs.size());
       d = gaDevForDevChgs[static_cast<size_t>(d)].nNextDevIndex) {
    const tyDev& dev = gaDevForDevChgs[static_cast<size_t>(d)];
    if (dev.nDevType != nDevType) continue;
    // An output on a stand-in offers the device its map names too, so that
    // either can be chosen for good.
    for (const std::string* pName : {&dev.sPhysicalDev, &dev.sStoodInFor}) {
      if (trimBlanks(*pName).empty()) continue;
      const std::string sShown = vidAudDevShown(*pName);
      if (indexForComboBoxText(g, sShown, -1, false) < 0) jixAddGadgetItem(g, sShown, -1);
    }
  }
}

void fillSortedList(int g, int nDriver, bool bInputs) {
  guiClearGadgetItems(g);
  if (!editedMap()) return;
  for (int s = 0; s < gnPhysDevSortedCount && s < static_cast<int>(gaPhysDevSorted.size()); s++) {
    const tyPhysDevSorted& p = gaPhysDevSorted[static_cast<size_t>(s)];
    if (p.nAudioDriver != nDriver || (bInputs && p.nInputs <= 0)) continue;
    jixAddGadgetItem(g, p.sDesc, s);
  }
  addNamesNotListed(g, bInputs ? kTypeLiveIn : kTypeAudioOut);
}

// The mapping side of one row from its device: physical device (also its
// tool tip), range, gain slider and dB text; all cleared without a device.
struct tyRowGadgets {
  int nPhys, nRange, nSlider, nGainDB, nActive;
};
void showRowDevice(const tyRowGadgets& r, const tyDev* dev, bool bNamed, const std::string& sRange,
                   const std::string& sGainDB, void (*fnPopulateRange)(int), int nRow) {
  if (!editedMap() || !bNamed) {
    selectGadgetItem(r.nPhys, -1);
    if (r.nRange > 0) {
      if (bNamed) selectGadgetItem(r.nRange, -1);
      else clearItems(r.nRange);
    }
    setSlider(r.nSlider, 0);
    setText(r.nGainDB, "");
    setCheck(r.nActive, 0);
    return;
  }
  if (!dev) {
    setCheck(r.nActive, 0);
    return;
  }
  const std::string sShown = vidAudDevShown(dev->sPhysicalDev);
  const int n = indexForComboBoxText(r.nPhys, sShown, -1, false);
  selectGadgetItem(r.nPhys, n);
  jixGadgetToolTip(r.nPhys, n >= 0 ? sShown : "");
  if (r.nRange > 0) {
    fnPopulateRange(nRow);
    selectGadgetItem(r.nRange, indexForComboBoxText(r.nRange, sRange, -1, false));
  }
  setSlider(r.nSlider, levelToSliderValue(dbStringToLevel(sGainDB), 1.0f));
  setText(r.nGainDB, sGainDB);
  setCheck(r.nActive, dev->nDevState == 1 ? 1 : 0);
}

// The active mark of a control row, and its physical information cleared
// when the row is unnamed or no map is edited.
void showControlRow(int nGrp, const std::string& sName, int nPhysInfo, int nActive) {
  const tyDev* dev = mapDev(nGrp, sName);
  if (!editedMap() || trimBlanks(sName).empty()) setText(nPhysInfo, "");
  setCheck(nActive, dev && dev->nDevState == 1 ? 1 : 0);
}

void fillLivePhysicalLists(int nDriver) {
  if (!WEP_devPageBuilt(JIX_DEVTAB_LIVE_INPUT)) return;
  for (int d = 0; d < WEP_liveInputRows(); d++)
    fillSortedList(gWEPDev.cboLivePhysicalDev[static_cast<size_t>(d)], nDriver, true);
}

void showLiveMapping() {
  if (!WEP_devPageBuilt(JIX_DEVTAB_LIVE_INPUT)) return;
  const auto& g = gWEPDev;
  for (int d = 0; d < WEP_liveInputRows(); d++) {
    const size_t i = static_cast<size_t>(d);
    const tyLiveInputLogicalDev& a = grProdForDevChgs.aLiveInputLogicalDevs[i];
    const tyDev* dev = mapDev(kGrpLive, a.sLogicalDev);
    showRowDevice({g.cboLivePhysicalDev[i], g.cboInputRange[i], g.PR_InputGain[i], g.txtInputGainDB[i], g.chkLiveActive[i]},
                  dev, !trimBlanks(a.sLogicalDev).empty(), dev ? dev->sInputs : "", dev ? dev->sInputDBLevel : "",
                  WEP_populateInputRange, d);
  }
}

}  // namespace

void WEP_loadDevsForProd() {
  const auto& g = gWEPDev;
  const tyDevMap* m = editedMap();
  const int nDriver = m ? m->nAudioDriver : 0;
  sortPhysDevs(nDriver);
  for (int d = 0; d < WEP_audioOutputRowsBuilt(); d++) fillSortedList(g.cboAudPhysicalDev[static_cast<size_t>(d)], nDriver, false);
  for (int d = 0; d < JIX_MAX_VIDAUD_LOGICAL_DEV; d++) {
    const int nList = g.cboVidAudPhysicalDev[static_cast<size_t>(d)];
    guiClearGadgetItems(nList);
    if (!m) continue;
    for (int v = 0; v < gnVideoAudioDevCount && v < static_cast<int>(gaVideoAudioDevs.size()); v++)
      jixAddGadgetItem(nList, vidAudDevShown(gaVideoAudioDevs[static_cast<size_t>(v)].sVidAudName), v);
    addNamesNotListed(nList, kTypeVidAud);
  }
  fillLivePhysicalLists(nDriver);
  setLogicalDevsDerivedFields();
}

void WEP_fillAudPhysicalList(int d) {
  const tyDevMap* m = editedMap();
  fillSortedList(gWEPDev.cboAudPhysicalDev[static_cast<size_t>(d)], m ? m->nAudioDriver : 0, false);
}

void WEP_showAudRowMapping(int d) {
  const auto& g = gWEPDev;
  const size_t i = static_cast<size_t>(d);
  const tyAudioLogicalDev& a = grProdForDevChgs.aAudioLogicalDevs[i];
  const tyDev* dev = mapDev(kGrpAudio, a.sLogicalDev);
  showRowDevice({g.cboAudPhysicalDev[i], g.cboOutputRange[i], g.PR_OutputGain[i], g.txtOutputGainDB[i], g.chkAudActive[i]},
                dev, !trimBlanks(a.sLogicalDev).empty(), dev ? dev->sOutputs : "", dev ? dev->sDevDBLevel : "",
                WEP_populateOutputRange, d);
}

// One live row's input ranges: every start channel of the bound device's
// inputs, overlapping ("1-2", "2-3" ... for two channels).
void WEP_populateInputRange(int d) {
  const int g = gWEPDev.cboInputRange[static_cast<size_t>(d)];
  guiClearGadgetItems(g);
  const tyLiveInputLogicalDev& a = grProdForDevChgs.aLiveInputLogicalDevs[static_cast<size_t>(d)];
  const tyDev* dev = mapDev(kGrpLive, a.sLogicalDev);
  const int n = a.nNumInputChans;
  if (!dev || n <= 0) return;
  if (dev->nPhysDevPtr < 0 || dev->nPhysDevPtr >= gnPhysicalDevCount) {
    // A card of another computer keeps its mapped inputs as the one choice,
    // as an output keeps its outputs: refilling the row, as switching to
    // that computer's map does, must not clear them from the map.
    if (!trimBlanks(dev->sPhysicalDev).empty() && !dev->sInputs.empty()) jixAddGadgetItem(g, dev->sInputs, -1);
    return;
  }
  const int c = gaPhysicalDevs[static_cast<size_t>(dev->nPhysDevPtr)].nInputs;
  for (int k = 1; k <= c - n + 1; k++)
    jixAddGadgetItem(g, n == 1 ? std::to_string(k) : std::to_string(k) + "-" + std::to_string(k + n - 1), -1);
}

void WEP_populateDevMapComboBox() {
  const int g = gWEPDev.cboDevMap;
  if (!guiIsGadget(g)) return;
  guiClearGadgetItems(g);
  for (int m = 0; m <= gnLastDevMapForDevChgs && m < static_cast<int>(gaDevMapForDevChgs.size()); m++) {
    const tyDevMap& map = gaDevMapForDevChgs[static_cast<size_t>(m)];
    if (!map.bDevMapC && !map.sDevMapName.empty()) jixAddGadgetItem(g, map.sDevMapName, m);
  }
}

void WEP_displayDevMapForDevChgs() {
  gbDisplayingDevMap = true;
  const auto& g = gWEPDev;
  const tyDevMap* m = editedMap();
  if (m) listDevMap(*m, gaDevForDevChgs, "WEP_displayDevMapForDevChgs");
  WEP_populateDevMapComboBox();
  selectGadgetItem(g.cboDevMap, m ? indexForComboBoxText(g.cboDevMap, m->sDevMapName, -1, false) : -1);
  if (m && guiIsGadget(g.cboAudioDriver)) {
    const int n = indexForComboBoxData(g.cboAudioDriver, m->nAudioDriver, -1);
    if (n >= 0) selectGadgetItem(g.cboAudioDriver, n);
  }
  for (int d = 0; d < WEP_audioOutputRowsBuilt(); d++) WEP_showAudRowMapping(d);
  for (int d = 0; d < JIX_MAX_VIDAUD_LOGICAL_DEV; d++) {
    const size_t i = static_cast<size_t>(d);
    const tyVidAudLogicalDev& a = grProdForDevChgs.aVidAudLogicalDevs[i];
    const tyDev* dev = mapDev(kGrpVidAud, a.sLogicalDev);
    showRowDevice({g.cboVidAudPhysicalDev[i], 0, g.PR_VidAudOutputGain[i], g.txtVidAudOutputGainDB[i], 0}, dev,
                  !trimBlanks(a.sLogicalDev).empty(), "", dev ? dev->sDevDBLevel : "", nullptr, d);
  }
  showLiveMapping();
  for (size_t d = 0; d < grProdForDevChgs.aLightingLogicalDevs.size() && d < g.chkLightingActive.size(); d++)
    showControlRow(kGrpLighting, grProdForDevChgs.aLightingLogicalDevs[d].sLogicalDev, g.txtLightingPhysDevInfo[d],
                   g.chkLightingActive[d]);
  for (size_t d = 0; d < grProdForDevChgs.aCtrlSendLogicalDevs.size() && d < g.chkCtrlActive.size(); d++)
    showControlRow(kGrpCtrlSend, grProdForDevChgs.aCtrlSendLogicalDevs[d].sLogicalDev, g.txtCtrlPhysDevInfo[d],
                   g.chkCtrlActive[d]);
  for (size_t d = 0; d < g.chkCueActive.size(); d++)
    showControlRow(kGrpCueCtrl, makeCueCtrlLogicalDevName(static_cast<int>(d)), g.txtCuePhysDevInfo[d], g.chkCueActive[d]);
  gbDisplayingDevMap = false;
}

void WEP_fillLivePage() {
  const tyDevMap* m = editedMap();
  const int nDriver = m ? m->nAudioDriver : 0;
  sortPhysDevs(nDriver);
  WEP_fillNumInputChansLists();
  fillLivePhysicalLists(nDriver);
  gbDisplayingDevMap = true;
  showLiveMapping();
  gbDisplayingDevMap = false;
  WEP_displayLiveDev(0);
}

void WEP_returnFromMultiDev() {
  checkDevMapForDevChgs(grProdForDevChgs.nDevMapPtr, grProdForDevChgs.nDevMapCPtr);
  WEP_displayAudDev(0);
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
  if (guiIsGadget(gWEP.txtDummy)) guiSetActiveGadget(gWEP.txtDummy);
}

void WEP_resetCurrentDataFields() {
  gnCurrAudDevNo = -1;
  gnCurrVidAudDevNo = -1;
  gnCurrLiveDevNo = -1;
  gnCurrInGrpNo = -1;
  gnCurrVidAudDevMapDevPtr = -1;
  // The control groups' current devices name rows and map entries of the
  // production they were chosen in.
  tyWEPCtrlState& c = grWEPCtrl;
  c.nCurrLightingDevNo = c.nCurrCtrlDevNo = c.nCurrCueDevNo = -1;
  c.nCurrLightingDevType = c.nCurrCtrlDevType = c.nCurrCueDevType = -1;
  c.nCurrLightingDevMapDevPtr = c.nCurrCtrlDevMapDevPtr = c.nCurrCueDevMapDevPtr = -1;
  c.sCurrLightingDevName.clear();
  c.sCurrCtrlDevName.clear();
  c.sCurrCueDevName.clear();
}
