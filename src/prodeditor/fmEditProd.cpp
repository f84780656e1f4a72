// The production properties panel's frame: building it once with its fixed
// choice lists, filling it from the production, routing every event of its
// gadgets and sliders to the field's handler, and validating the field still
// awaiting validation and the whole panel before the editor leaves it.
#include "prodeditor/ProdCtrlDevs.h"
#include "prodeditor/fmEditProd.h"

#include <algorithm>
#include <string>

#include "audio/VUDisplay.h"
#include "common/Codecs.h"
#include "common/StringUtils.h"
#include "editor/CueEditor.h"
#include "editor/fmEditTree.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/EditorPanels.h"
#include "platform/gui/Gui.h"
#include "prodeditor/fmEditProdDevs.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

bool gbProdPropertiesLoaded = false;
int gnCurrProdTab = -1;
int gnCurrDevTab = -1;
bool gbProdPropsChanged = false;
bool gbShowAudioDevsTab = false;
bool gbShowLightingDevsTab = false;
bool gbShowCtrlSendDevsTab = false;

namespace {

std::string gsHeadingBase;

void fillTexts(int g, const std::initializer_list<const char*>& aTexts) {
  guiClearGadgetItems(g);
  for (const char* s : aTexts) jixAddGadgetItem(g, s, -1);
}

void fillKeyed(int g, const char* sGroup, const std::initializer_list<std::pair<const char*, int>>& aItems) {
  guiClearGadgetItems(g);
  for (const auto& [sKey, nData] : aItems) jixAddGadgetItem(g, Lang(sGroup, sKey), nData);
}

// Widens a combo of the Run Time Settings page to its longest item, keeping
// its left edge, up to the page's frame: the open list shows a longer item
// whole.
void widenToItems(int g) {
  const int nWidth = std::min(guiComboTextWidth(g) + scaledX(30), WEP_runTimeFrameRight() - guiGadgetX(g));
  if (nWidth > guiGadgetWidth(g)) guiResizeGadget(g, GUI_KEEP, GUI_KEEP, nWidth, GUI_KEEP);
}

void fillGeneralLists() {
  fillTexts(gWEP.cboCueLabelIncrement, {"1", "2", "3", "4", "5", "10", "20", "50", "100", "1000"});
  guiClearGadgetItems(gWEP.cboDefOutputScreen);
  for (int n = 2; n <= 9; n++) jixAddGadgetItem(gWEP.cboDefOutputScreen, std::to_string(n), n);
}

void fillRunTimeLists() {
  guiClearGadgetItems(gWEP.cboRunMode);
  for (int n = 0; n <= 4; n++) jixAddGadgetItem(gWEP.cboRunMode, Lang("WEP", "cboRunMode" + std::to_string(n)), n);
  const int g = gWEP.cboVisualWarningTime;
  guiClearGadgetItems(g);
  jixAddGadgetItem(g, "", -2);
  for (int nSecs : {5, 10, 15, 20, 25, 30, 40, 50, 60})
    jixAddGadgetItem(g, LangWithParams("WEP", "cboVisualWarning", std::to_string(nSecs)), nSecs * 1000);
  jixAddGadgetItem(g, Lang("WEP", "WholeCueDn"), -3);
  jixAddGadgetItem(g, Lang("WEP", "WholeCueUp"), -4);
  fillKeyed(gWEP.cboVisualWarningFormat, "WEP",
            {{"cboVisualWarningFormatSecs", 0}, {"cboVisualWarningFormatTime", 1}, {"cboVisualWarningFormatHHMMSS", 2}});
  fillKeyed(gWEP.cboFocusPoint, "WEP", {{"cboFocusPointManual", 0}, {"cboFocusPointPlaying", 1}});
  fillKeyed(gWEP.cboMaxDBLevel, "WEP", {{"MaxLevel0", 0}, {"MaxLevel12", 12}});
  fillKeyed(gWEP.cboGridClickAction, "WEP", {{"GoToCue", 0}, {"GoButtonOnly", 1}, {"IgnoreClick", 2}});
  guiClearGadgetItems(gWEP.cboMVIncrements);
  for (int n = 10; n <= 100; n += 5) jixAddGadgetItem(gWEP.cboMVIncrements, std::to_string(n), -1);
  for (int c : {gWEP.cboRunMode, gWEP.cboVisualWarningTime, gWEP.cboVisualWarningFormat, gWEP.cboFocusPoint,
                gWEP.cboMaxDBLevel, gWEP.cboGridClickAction})
    widenToItems(c);
  WEP_placeVisualWarningHint();
}

void fillResetTODList() {
  const int g = gWEP.cboResetTOD;
  guiClearGadgetItems(g);
  jixAddGadgetItem(g, Lang("WEP", "cboResetTODDefault"), -1);
  jixAddGadgetItem(g, Lang("WEP", "cboResetTODMidnight"), 0);
  // Every half hour from 12:30am to 9:00am, then every quarter to 10:45am.
  auto add = [g](int nSecs) {
    const int nHour = nSecs / 3600, nMin = nSecs % 3600 / 60;
    const std::string sMin = nMin < 10 ? "0" + std::to_string(nMin) : std::to_string(nMin);
    const std::string sTime = nHour == 0 ? "12:" + sMin : " " + std::to_string(nHour) + ":" + sMin;
    jixAddGadgetItem(g, LangWithParams("WEP", "cboResetTODTime", sTime), nSecs);
  };
  for (int s = 1800; s <= 32400; s += 1800) add(s);
  for (int s = 33300; s <= 38700; s += 900) add(s);
}

void fillDeviceLists() {
  const auto& d = gWEPDev;
  // Shared-mode output when this computer has such a device; the two ASIO
  // drivers when it has an ASIO device. WASAPI is never offered here.
  guiClearGadgetItems(d.cboAudioDriver);
  const bool bDS = getDSDeviceCount() > 0, bASIO = getASIODeviceCount() > 0;
  for (int n : {JIX_DRV_BASS_DS, JIX_DRV_BASS_ASIO, JIX_DRV_SMS_ASIO})
    if (n == JIX_DRV_BASS_DS ? bDS : bASIO) jixAddGadgetItem(d.cboAudioDriver, decodeAudioDriverL(n), n);
  for (int r = 0; r < d.nAudRowsBuilt; r++) WEP_fillNumChansList(d.cboNumChans[static_cast<size_t>(r)]);
  WEP_fillNumInputChansLists();
  guiClearGadgetItems(d.cboDfltDevTrim);
  guiClearGadgetItems(d.cboDfltVidAudTrim);
  for (int n : {0, -10, -20, -30, -40, -50}) {
    const std::string s = n == 0 ? "0dB" : std::to_string(n);
    jixAddGadgetItem(d.cboDfltDevTrim, s, n);
    jixAddGadgetItem(d.cboDfltVidAudTrim, s, n);
  }
}

bool isTextField(int g) {
  return g == gWEP.txtTitle || g == gWEP.txtDefFadeInTime || g == gWEP.txtDefFadeOutTime ||
         g == gWEP.txtDefLoopXFadeTime || g == gWEP.txtDefSFRTimeOverride || g == gWEP.txtDefFadeInTimeI ||
         g == gWEP.txtDefFadeOutTimeI || g == gWEP.txtDefDMXFadeTime || g == gWEP.txtTimeProfile[0];
}

// The _Validate procedure of a text field of the panel by its event gadget
// and array index; 1 for a gadget the panel does not validate.
int validateByGadget(int nBase, int nIndex) {
  if (nBase == gWEP.txtDefDMXFadeTime) return WEP_txtDefDMXFadeTime_Validate();
  if (nBase == gWEP.txtDefFadeInTime) return WEP_txtDefFadeInTime_Validate();
  if (nBase == gWEP.txtDefFadeInTimeI) return WEP_txtDefFadeInTimeI_Validate();
  if (nBase == gWEP.txtDefFadeOutTime) return WEP_txtDefFadeOutTime_Validate();
  if (nBase == gWEP.txtDefFadeOutTimeI) return WEP_txtDefFadeOutTimeI_Validate();
  if (nBase == gWEP.txtDefLoopXFadeTime) return WEP_txtDefLoopXFadeTime_Validate();
  if (nBase == gWEP.txtDefSFRTimeOverride) return WEP_txtDefSFRTimeOverride_Validate();
  if (nBase == gWEP.txtTimeProfile[0]) return WEP_txtTimeProfile_Validate(nIndex);
  if (nBase == gWEP.txtTitle) return WEP_txtTitle_Validate();
  return 1;
}

void noteValidated(int g, int nResult) {
  if (nResult) {
    markValidationOK(g);
    logKeyEvent("WEP_EventHandler", getGadgetName(g) + " = " + guiGetGadgetText(g));
  } else if (gnFocusGadgetAfterValidation == 0) {
    gnFocusGadgetAfterValidation = g;
  }
}

void routeSlider() {
  const int s = gnCurrentEventSlider, e = gnCurrentSliderEvent;
  const bool bValue = e == JIX_SLD_EVENT_MOUSE_DOWN || e == JIX_SLD_EVENT_MOUSE_UP || e == JIX_SLD_EVENT_SCROLL;
  if (s == gWEP.PR_Master && bValue) {
    WEP_fcSldMasterFader();
    gbProdPropsChanged = true;
    return;
  }
  WEP_devSliderEvent(s, e);
}

// True when g is one of the frame's, general or time-profile gadgets.
bool routeChange(int g, int nIndex) {
  if (g == gWEP.pnlProd) WEP_pnlProd_Click();
  else if (g == gWEP.txtTitle) WEP_txtTitle_Change();
  else if (g == gWEP.txtTimeProfile[0]) WEP_txtTimeProfile_Change(nIndex);
  else if (g == gWEP.cboCueLabelIncrement) WEP_cboCueLabelIncrement_Click();
  else if (g == gWEP.cboDefOutputScreen) WEP_cboDefOutputScreen_Click();
  else if (g == gWEP.cboRunMode) WEP_cboRunMode_Click();
  else if (g == gWEP.cboVisualWarningTime) WEP_cboVisualWarningTime_Click();
  else if (g == gWEP.cboVisualWarningFormat) WEP_cboVisualWarningFormat_Click();
  else if (g == gWEP.cboFocusPoint) WEP_cboFocusPoint_Click();
  else if (g == gWEP.cboGridClickAction) WEP_cboGridClickAction_Click();
  else if (g == gWEP.cboMaxDBLevel) WEP_cboMaxDBLevel_Click();
  else if (g == gWEP.cboMVIncrements) WEP_cboMVIncrements_Click();
  else if (g == gWEP.cboDfltTimeProfile) WEP_cboDfltTimeProfile_Click();
  else if (g == gWEP.cboDfltTimeProfileForDay[0]) WEP_cboDfltTimeProfileForDay_Click(nIndex);
  else if (g == gWEP.cboResetTOD) WEP_cboResetTOD_Click();
  else return false;
  return true;
}

// Own check boxes act on any event of theirs; true when g was one.
bool routeCheckBox(int g) {
  void (*fn)() = nullptr;
  if (g == gWEP.chkLabelsFrozen) fn = WEP_chkLabelsFrozen_Click;
  else if (g == gWEP.chkLabelsUCase) fn = WEP_chkLabelsUCase_Click;
  else if (g == gWEP.chkPreLoadNextManualOnly) fn = WEP_chkPreLoadNextManualOnly_Click;
  else if (g == gWEP.chkNoPreLoadVideoHotkeys) fn = WEP_chkNoPreLoadVideoHotkeys_Click;
  else if (g == gWEP.chkStopAllInclHib) fn = WEP_chkStopAllInclHib_Click;
  else if (g == gWEP.chkEnableMidiCue) fn = WEP_chkEnableMidiCue_Click;
  if (!fn) return false;
  if (gnCurrentEventType == GUI_TYPE_LEFT_CLICK) fn();
  return true;
}

// The item data of the tab shown in a tab gadget, -1 for none.
int shownTabData(int nTabGadget) {
  const int n = guiGetGadgetState(nTabGadget);
  return n >= 0 ? static_cast<int>(guiGetGadgetItemData(nTabGadget, n)) : -1;
}

// Shows the device page of that code (0: the first page).
void showDevPage(int nPage) {
  const int nItem = nPage == 0 ? 0 : indexForComboBoxData(gWEPDev.pnlDevs, nPage, 0);
  guiSetGadgetState(gWEPDev.pnlDevs, nItem);
  WEP_pnlDevs_Click();
}

// False when the General page could not be shown: device changes wait on
// the Devices tab, which has said so.
bool showGeneralTab() {
  if (shownTabData(gWEP.pnlProd) == JIX_WEP_TAB_GENERAL) return true;
  guiSetGadgetState(gWEP.pnlProd, indexForComboBoxData(gWEP.pnlProd, JIX_WEP_TAB_GENERAL, 0));
  WEP_pnlProd_Click();
  return gnCurrProdTab == JIX_WEP_TAB_GENERAL;
}

}  // namespace

std::string WEP_caption(int nLabelGadget) {
  if (!guiIsGadget(nLabelGadget)) return "";
  const int nGType = gaGadgetProps[nLabelGadget - 4096].nGType;
  const bool bOwn = nGType == JIX_GTYPE_OWN_CHECKBOX || nGType == JIX_GTYPE_OWN_OPTION;
  return trimBlanks(bOwn ? getOwnText(nLabelGadget) : guiGetGadgetText(nLabelGadget));
}

// Built and filled once per editor window: a second call (the editor's
// showing of the panel after displayProd built it) keeps the lists and their
// choices as they are.
void WEP_Form_Load() {
  if (gbWEPCreated) {
    gaEditorPanel[0].nContainer = gWEP.scaProdProperties;
    return;
  }
  createfmEditProd();
  WEP_watchAudList();
  gnCurrProdTab = -1;
  gnCurrDevTab = -1;
  gaEditorPanel[0].nContainer = gWEP.scaProdProperties;
  gbProdPropertiesLoaded = true;
  WEP_resetCurrentDataFields();
  WEP_resetCtrlDevState();
  {
    const HeldChangeEvents held(WEP_settingLists());
    fillGeneralLists();
    fillRunTimeLists();
    fillResetTODList();
  }
  fillDeviceLists();
  WEP_fillCtrlDevTypeLists();
  WEP_drawForm();
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
}

void WEP_drawForm() {
  colorEditorComponent(JIX_EDITOR_PANEL_PROD);
  for (int g : gWEP.txtTimeProfile) setEnabled(g, getEnabled(g), 1);
}

void WEP_setHeadingText() {
  if (gsHeadingBase.empty()) gsHeadingBase = Lang("WEP", "lblProdProperties");
  if (!guiIsGadget(gWEP.lblProdProperties)) return;
  std::string s = " " + gsHeadingBase;
  if (!trimBlanks(grProd.sTitle).empty()) s += " - " + grProd.sTitle;
  guiSetGadgetText(gWEP.lblProdProperties, s);
}

void WEP_populateProdProperties() {
  if (!gbWEPCreated) WEP_Form_Load();
  WEP_setHeadingText();
  WEP_loadAndDisplayDevsForProd();
  WEP_displayGeneral();
  WEP_displayTimeProfiles();
  WEP_setChkEnableMidiCue();
  guiSetActiveGadget(trimBlanks(grProd.sTitle).empty() ? gWEP.txtTitle : gWEP.txtDummy);
  WEP_showAskedTab();
  gbProdPropsChanged = false;
  // A default DMX fade time changed stays waiting for the lighting cues: a
  // showing again without leaving the production (an Undo of another
  // setting) is no reason to drop it, and passing it on twice is harmless.
}

void WEP_showAskedTab() {
  auto showDevices = [] {
    const int nItem = indexForComboBoxData(gWEP.pnlProd, JIX_WEP_TAB_DEVICES, -1);
    if (nItem >= 0) guiSetGadgetState(gWEP.pnlProd, nItem);
    WEP_pnlProd_Click();
  };
  // A device asked for once gets its page even when the devices were the
  // tab last shown, on another page (entering the tab chose none then).
  auto showDevicesOn = [&showDevices](int nPage) {
    showDevices();
    if (gnCurrProdTab == JIX_WEP_TAB_DEVICES && gnCurrDevTab != nPage) showDevPage(nPage);
  };
  if (gbShowAudioDevsTab) {
    showDevices();
  } else if (gbShowLightingDevsTab) {
    showDevicesOn(JIX_DEVTAB_CTRL_LIGHTING);
    gbShowLightingDevsTab = false;
  } else if (gbShowCtrlSendDevsTab) {
    showDevicesOn(JIX_DEVTAB_CTRL_SEND);
    gbShowCtrlSendDevsTab = false;
  } else if (gnCurrProdTab < 0) {
    guiSetGadgetState(gWEP.pnlProd, 0);
    WEP_pnlProd_Click();
  }
}

void WEP_pnlProd_Click() {
  const int nTab = shownTabData(gWEP.pnlProd);
  if (nTab == gnCurrProdTab) return;
  if (gnCurrProdTab == JIX_WEP_TAB_DEVICES && !valProdDevices(1, 1)) return;
  gnCurrProdTab = nTab;
  if (nTab != JIX_WEP_TAB_DEVICES) return;
  WEP_setDevMapButtons();
  const int nPage = gbShowAudioDevsTab      ? JIX_DEVTAB_AUDIO_OUTPUT
                    : gbShowLightingDevsTab ? JIX_DEVTAB_CTRL_LIGHTING
                    : gbShowCtrlSendDevsTab ? JIX_DEVTAB_CTRL_SEND
                    : gnCurrDevTab < 0      ? 0
                                            : -1;
  if (nPage >= 0) showDevPage(nPage);
}

void WEP_EventHandler() {
  if (gnCurrentEventKind == GUI_EVENT_TIMER) {
    if (gnCurrentEventTimer == JIX_WET_TIMER_TEST_TONE) WEP_cancelTestTone();
    return;
  }
  if (gnCurrentEventKind != GUI_EVENT_GADGET) return;
  if (gnCurrentEventSlider > 0) {
    routeSlider();
    return;
  }
  const int g = gnEventGadgetNo, t = gnCurrentEventType, nIndex = gnEventGadgetArrayIndex;
  if (g == gWEP.txtDummy) return;
  if (routeCheckBox(g)) {
    logKeyEvent("WEP_EventHandler", getGadgetName(g) + " = " + std::to_string(getOwnState(g)));
    return;
  }
  if (t == GUI_TYPE_CHANGE && routeChange(g, nIndex)) return;
  if (t == GUI_TYPE_LOST_FOCUS && isTextField(g)) {
    const int nGadget = gnCurrentEventGadget;
    if (!gaGadgetProps[nGadget - 4096].bValidationReqd) return;
    noteValidated(nGadget, validateByGadget(g, nIndex));
    return;
  }
  WEP_devEventHandler();
}

int WEP_valGadget(int nGadgetNo) {
  if (nGadgetNo < 4096 || nGadgetNo > gnLastGadgetNo) return 1;
  const tyGadgetProps& r = gaGadgetProps[nGadgetNo - 4096];
  const int nBase = r.nGadgetNoForEvHdlr;
  if (!isTextField(nBase)) return WEP_valDevGadget(nGadgetNo);
  if (r.bValidationReqd) noteValidated(nGadgetNo, validateByGadget(nBase, r.nArrayIndex));
  return gaGadgetProps[nGadgetNo - 4096].bValidationReqd ? 0 : 1;
}

int WEP_formValidation() {
  const int g = gnValidateGadgetNo;
  return g > 0 ? WEP_valGadget(g) : 1;
}

int WEP_valProdProperties(int bCheckTitle) {
  if (!validateAll()) {
    WET_publicNodeClick(grProd.nNodeKey, 0, 0);
    return 0;
  }
  if (trimBlanks(grProd.sTitle).empty() && (gbProdPropsChanged || bCheckTitle)) {
    WET_publicNodeClick(grProd.nNodeKey, 0, 0);
    // The name is typed on the General page, which the box leaves showing
    // with the keyboard in the name's field. Device changes waiting keep the
    // Devices tab, whose box is the one answer: the name's box would send the
    // keyboard into a field out of sight.
    if (!showGeneralTab()) return 0;
    valErrMustBeEntered(gWEP.txtTitle, gWEP.lblTitle);
    return 0;
  }
  if (!valProdDevices(1, 0)) {
    WET_publicNodeClick(grProd.nNodeKey, 0, 0);
    return 0;
  }
  if (gbProdDefDMXFadeTimeChanged) propagateProdDefDMXFadeTime();
  return 1;
}
