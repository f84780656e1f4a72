// The device pages' frame: filling the rows from the working copies, the
// choice of a page, and the routing of the device gadgets' events.
#include <string>

#include "editor/CueEditor.h"
#include "mainwin/CueGrid.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "model/EditorPanels.h"
#include "platform/gui/Gui.h"
#include "prodeditor/ProdCtrlDevs.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "startup/Tracing.h"
#include "ui/PreWindows.h"
#include "windows/DevPanes.h"

namespace {

// Routes the events of the device gadgets and sliders to their handlers, and brings up a device
// page when it is chosen, building it on its first showing. Gadget events arrive in globals and
// run down a chain of tests that ends at the first one claiming the gadget; slider events are
// matched by slider number. Choosing a page sets gnCurrDevTab and gnCurrDevGrp, then makes a row
// current. Text fields share one rule: a pending field is checked, then marked as passed or
// remembered in gnFocusGadgetAfterValidation. WEP_valDevGadget applies that rule to a given gadget
// without waiting for a lost-focus event.
constexpr int kGrpAudio = 1, kGrpVidAud = 2, kGrpLighting = 4, kGrpCtrlSend = 5, kGrpLive = 6, kGrpCueCtrl = 7,
              kGrpInGrp = 8;

int groupOfPage(int nPage) {
  switch (nPage) {
    case JIX_DEVTAB_AUDIO_OUTPUT: return kGrpAudio;
    case JIX_DEVTAB_VIDEO_AUDIO: return kGrpVidAud;
    case JIX_DEVTAB_CTRL_LIGHTING: return kGrpLighting;
    case JIX_DEVTAB_CTRL_SEND: return kGrpCtrlSend;
    case JIX_DEVTAB_LIVE_INPUT: return kGrpLive;
    case JIX_DEVTAB_IN_GRP: return kGrpInGrp;
    case JIX_DEVTAB_CUE_CTRL: return kGrpCueCtrl;
    // A page without a group gives -1, on which WEP_pnlDevs_Click stops before it builds or fills
    // anything.
    default: return -1;
  }
}

// The row of a gadget of a row array, -1 when g is not of the array.
template <size_t N>
int rowOf(const tyGadgetRow<N>& a, int nBase, int nIndex) {
  // An event of a row array carries the number of the array's first gadget plus an index, so a[0]
  // alone identifies the array. In an array of 4, index 3 gives row 3, while index 4, or another
  // array's number, gives -1.
  return nBase == a[0] && nIndex >= 0 && nIndex < static_cast<int>(N) ? nIndex : -1;
}

// A text field's lost focus: its check run, the focus brought back to it
// when refused.
void validateOnLostFocus(int t, int (*fnValidate)(int), int nRow) {
  // The event type is tested first, so the properties table is read for a lost focus alone. The
  // table is indexed by gadget number less 4096: gadget 4100 reads entry 4. A field whose flag is
  // not set has nothing pending and is left alone.
  if (t != GUI_TYPE_LOST_FOCUS || !gaGadgetProps[gnCurrentEventGadget - 4096].bValidationReqd) return;
  // A non-zero result means the text was accepted. On a refusal the gadget is noted if none is
  // noted yet (0), so of several refused fields the first one gets the focus back.
  if (fnValidate(nRow)) markValidationOK(gnCurrentEventGadget);
  else if (gnFocusGadgetAfterValidation == 0) gnFocusGadgetAfterValidation = gnCurrentEventGadget;
}

// The video audio rows' and defaults' events; false for another gadget.
bool WEP_vidAudEvent(int g, int t, int nIndex) {
  const auto& d = gWEPDev;
  if (const int r = rowOf(d.lblVidAudDevNo, g, nIndex); r >= 0) {
    // The row number is a text field: a click on it arrives as its focus.
    // One the keyboard walks onto keeps the focus, so that Tab passes.
    if (t == GUI_TYPE_FOCUS && guiFocusCameByTab(gnCurrentEventGadget)) WEP_setCurrentVidAudInfo(r);
    else if (t == GUI_TYPE_FOCUS || t == GUI_TYPE_LEFT_CLICK) WEP_lblVidAudDevNo_Click(r);
    return true;
  }
  if (const int r = rowOf(d.txtVidAudLogicalDev, g, nIndex); r >= 0) {
    // Gaining the focus makes the row current; the check on the next line acts on the opposite
    // event, so one call does at most one of the two.
    if (t == GUI_TYPE_FOCUS) WEP_setCurrentVidAudInfo(r);
    validateOnLostFocus(t, WEP_txtVidAudLogicalDev_Validate, r);
    return true;
  }
  if (const int r = rowOf(d.cboVidAudPhysicalDev, g, nIndex); r >= 0) {
    if (t == GUI_TYPE_CHANGE) WEP_cboVidAudPhysicalDev_Click(r);
    else if (t == GUI_TYPE_REPICK) WEP_cboVidAudPhysicalDev_Repick(r);
    return true;
  }
  if (g == d.chkVidAudAutoInclude || g == d.btnDfltVidAudCenter) {
    // True means that the gadget belongs here, not that something was done. An event type without
    // an action is claimed too, so the caller stops searching.
    if (t != GUI_TYPE_LEFT_CLICK) return true;
    if (g == d.chkVidAudAutoInclude) WEP_chkVidAudAutoInclude_Click();
    else WEP_btnDfltVidAudCenter_Click();
    return true;
  }
  if (g == d.cboDfltVidAudTrim) {
    if (t == GUI_TYPE_CHANGE) WEP_cboDfltVidAudTrim_Click();
    return true;
  }
  if (g == d.txtVidAudProdDBLevel) {
    // The defaults are single fields without a row. The lambda fits a check that takes no argument
    // to the int(*)(int) parameter, and the 0 passed is ignored.
    validateOnLostFocus(t, [](int) { return WEP_txtDfltVidAudDBLevel_Validate(); }, 0);
    return true;
  }
  if (g == d.txtDfltVidAudPan) {
    validateOnLostFocus(t, [](int) { return WEP_txtDfltVidAudPan_Validate(); }, 0);
    return true;
  }
  return false;
}

// The live input rows', defaults' and input groups' events; false for
// another gadget. A row number clicked sends the focus on into its row;
// one the keyboard walks onto keeps it, so that Tab and Shift+Tab pass.
bool WEP_liveEvent(int g, int t, int nIndex) {
  const auto& d = gWEPDev;
  if (const int r = rowOf(d.lblLiveDevNo, g, nIndex); r >= 0) {
    if (t == GUI_TYPE_FOCUS && guiFocusCameByTab(gnCurrentEventGadget)) WEP_setCurrentLiveDevInfo(r);
    else if (t == GUI_TYPE_FOCUS || t == GUI_TYPE_LEFT_CLICK) WEP_lblLiveDevNo_Click(r);
    return true;
  }
  if (const int r = rowOf(d.txtLiveLogicalDev, g, nIndex); r >= 0) {
    if (t == GUI_TYPE_FOCUS) WEP_setCurrentLiveDevInfo(r);
    validateOnLostFocus(t, WEP_txtLiveLogicalDev_Validate, r);
    return true;
  }
  if (const int r = rowOf(d.txtInputGainDB, g, nIndex); r >= 0) {
    if (t == GUI_TYPE_FOCUS) WEP_setCurrentLiveDevInfo(r);
    validateOnLostFocus(t, WEP_txtInputGainDB_Validate, r);
    return true;
  }
  if (g == d.txtDfltInputDevDBLevel) {
    validateOnLostFocus(t, [](int) { return WEP_txtDfltInputDevDBLevel_Validate(); }, 0);
    return true;
  }
  if (const int r = rowOf(d.lblInGrpNo, g, nIndex); r >= 0) {
    if (t == GUI_TYPE_FOCUS && guiFocusCameByTab(gnCurrentEventGadget)) WEP_setCurrentInGrpInfo(r);
    else if (t == GUI_TYPE_FOCUS || t == GUI_TYPE_LEFT_CLICK) WEP_lblInGrpNo_Click(r);
    return true;
  }
  if (const int r = rowOf(d.txtInGrpName, g, nIndex); r >= 0) {
    if (t == GUI_TYPE_FOCUS) WEP_setCurrentInGrpInfo(r);
    validateOnLostFocus(t, WEP_txtInGrpName_Validate, r);
    return true;
  }
  // The gadgets still to be tested are lists that act on a change alone. Other event types go back
  // as not claimed, and the caller carries on with its own tests.
  if (t != GUI_TYPE_CHANGE) return false;
  // Names declared in an if condition stay in scope through its else branches, hence r, r2, r3 and
  // r4. For the input group's device lists the index is a slot within the current group, not a
  // group number.
  if (const int r = rowOf(d.cboNumInputChans, g, nIndex); r >= 0) WEP_cboNumInputChans_Click(r);
  else if (const int r2 = rowOf(d.cboLivePhysicalDev, g, nIndex); r2 >= 0) WEP_cboLivePhysicalDev_Click(r2);
  else if (const int r3 = rowOf(d.cboInputRange, g, nIndex); r3 >= 0) WEP_cboInputRange_Click(r3);
  else if (const int r4 = rowOf(d.cboInGrpLogicalDev, g, nIndex); r4 >= 0) WEP_cboInGrpLogicalDev_Click(r4);
  else return false;
  return true;
}

// A page built now, on its first showing: its lists and rows filled from
// the working copies, its controls in the panel's colours.
void fillNewDevPage(int nPage, int nFirstGadget) {
  colorEditorComponent(JIX_EDITOR_PANEL_PROD, nFirstGadget);
  // The other pages get their colours here and no filling; what they show comes from the steps
  // WEP_pnlDevs_Click takes after this call.
  if (nPage == JIX_DEVTAB_LIVE_INPUT) WEP_fillLivePage();
  else if (nPage == JIX_DEVTAB_IN_GRP) WEP_displayInGrp(0);
}

}  // namespace

void WEP_loadAndDisplayDevsForProd() {
  WEP_loadDevsForProd();
  WEP_displayAudDev(0);
  WEP_displayVidAudDev(0);
  WEP_displayLiveDev(0);
  WEP_displayInGrp(0);
  WEP_displayCtrlDevGroups();
}

void WEP_pnlDevs_Click() {
  const int n = guiGetGadgetState(gWEPDev.pnlDevs);
  // With no item selected the page, the group and the current rows stay as they are.
  if (n < 0) return;
  // The page number is kept as the item's data, so the position of an item in the panel need not
  // match its JIX_DEVTAB value.
  const int nPage = static_cast<int>(guiGetGadgetItemData(gWEPDev.pnlDevs, n));
  gnCurrDevTab = nPage;
  const int nGrp = groupOfPage(nPage);
  if (nGrp < 0) return;
  // This must be read before the page is built, because building adds gadgets and moves
  // gnLastGadgetNo on. If the last gadget is 4200, the new page begins at 4201; read afterwards,
  // the number would lie past the page's own gadgets.
  const int nFirstGadget = gnLastGadgetNo + 1;
  // A page that was already built is not filled again here, so it keeps its rows as they were.
  if (WEP_buildDevPage(nPage)) fillNewDevPage(nPage, nFirstGadget);
  // Set before a row is made current, so that code run from the row's selection already finds the
  // new page's group.
  gnCurrDevGrp = nGrp;
  // A row chosen earlier is kept: leaving the page on row 3 and coming back selects row 3 again.
  // Row 0 is taken when there was none (-1). The video audio, live input and input group pages
  // follow the same rule.
  if (nGrp == kGrpAudio) WEP_setCurrentAudDevInfo(gnCurrAudDevNo < 0 ? 0 : gnCurrAudDevNo);
  else if (nGrp == kGrpVidAud) WEP_setCurrentVidAudInfo(gnCurrVidAudDevNo < 0 ? 0 : gnCurrVidAudDevNo);
  else if (nGrp == kGrpLive) {
    // Refilled at each showing rather than at the first alone, so the list can follow changes made
    // on another page in between.
    WEP_populateOutputDevForLiveTest();
    WEP_setCurrentLiveDevInfo(gnCurrLiveDevNo < 0 ? 0 : gnCurrLiveDevNo);
  }
  else if (nGrp == kGrpInGrp) {
    // The group's device lists are likewise filled at each showing, and before the group is made
    // current.
    WEP_populateInGrpDevs();
    WEP_setCurrentInGrpInfo(gnCurrInGrpNo < 0 ? 0 : gnCurrInGrpNo);
  }
  else if (nGrp == kGrpLighting || nGrp == kGrpCtrlSend || nGrp == kGrpCueCtrl) WEP_showCtrlDevPage(nGrp);
  WEP_setDevChgsBtns();
  WEP_setRetryActivateBtn();
}

void WEP_devEventHandler() {
  const auto& d = gWEPDev;
  // For a row array, g is the number of the array's first gadget and nIndex the place within it:
  // the third gadget of a row arrives with nIndex 2. gnCurrentEventGadget is the gadget itself,
  // which the focus and validation steps need.
  const int g = gnEventGadgetNo, t = gnCurrentEventType, nIndex = gnEventGadgetArrayIndex;
  // The control device pages are asked first; what they claim goes no further.
  if (WEP_ctrlDevEventHandler()) return;
  if (g == d.pnlDevs) {
    if (t == GUI_TYPE_CHANGE) WEP_pnlDevs_Click();
    return;
  }
  if (g == d.cboDevMap || g == d.cboAudioDriver) {
    if (t != GUI_TYPE_CHANGE) return;
    if (g == d.cboDevMap) WEP_cboDevMap_Click();
    else WEP_cboAudioDriver_Click();
    return;
  }
  // The driver settings button is held as an array, so it is recognised by its first element, as
  // rowOf does for the rows.
  if (g == d.cmdSaveAsDevMap || g == d.cmdRenameDevMap || g == d.cmdDeleteDevMap || g == d.cmdRetryActivate ||
      g == d.cmdDriverSettings[0]) {
    if (t != GUI_TYPE_LEFT_CLICK) return;
    // Logged before the handler runs, so the entry stands ahead of anything the handler itself
    // logs.
    logKeyEvent("WEP_EventHandler", getGadgetName(g));
    if (g == d.cmdSaveAsDevMap) WEP_cmdSaveAsDevMap_Click();
    else if (g == d.cmdRenameDevMap) WEP_cmdRenameDevMap();
    else if (g == d.cmdDeleteDevMap) WEP_cmdDeleteDevMap_Click();
    else if (g == d.cmdRetryActivate) WEP_cmdRetryActivate_Click();
    else WEP_cmdDriverSettings_Click();
    return;
  }
  if (g == d.cmdApplyDevChgs || g == d.cmdUndoDevChgs) {
    if (t != GUI_TYPE_LEFT_CLICK) return;
    logKeyEvent("WEP_EventHandler", getGadgetName(g));
    if (g == d.cmdApplyDevChgs) WEP_cmdApplyDevChgs_Click();
    else WEP_cmdUndoDevChgs_Click();
    return;
  }
  if (g == d.cmdLiveTestStart || g == d.cmdLiveTestCancel) {
    if (t != GUI_TYPE_LEFT_CLICK) return;
    logKeyEvent("WEP_EventHandler", getGadgetName(g));
    if (g == d.cmdLiveTestStart) WEP_cmdLiveTestStart_Click();
    else WEP_cancelLiveTest();
    return;
  }
  if (g == d.cboOutputDevForLiveTest) {
    if (t == GUI_TYPE_CHANGE) WEP_cboOutputDevForLiveTest_Click();
    return;
  }
  if (g == d.cmdTestToneShort || g == d.cmdTestToneContinuous || g == d.cmdTestToneCancel) {
    if (t != GUI_TYPE_LEFT_CLICK) return;
    logKeyEvent("WEP_EventHandler", getGadgetName(g));
    // The short and the continuous tone share one handler, told apart by its argument: 0 for
    // short, 1 for continuous.
    if (g == d.cmdTestToneCancel) WEP_cancelTestTone();
    else WEP_cmdTestToneCommon_Click(g == d.cmdTestToneContinuous ? 1 : 0);
    return;
  }
  if (const int r = rowOf(d.lblAudDevNo, g, nIndex); r >= 0) {
    // As the live input rows: one the keyboard walks onto keeps the focus,
    // so that Tab and Shift+Tab pass.
    if (t == GUI_TYPE_FOCUS && guiFocusCameByTab(gnCurrentEventGadget)) WEP_setCurrentAudDevInfo(r);
    else if (t == GUI_TYPE_FOCUS || t == GUI_TYPE_LEFT_CLICK) WEP_lblAudDevNo_Click(r);
    return;
  }
  if (const int r = rowOf(d.txtAudLogicalDev, g, nIndex); r >= 0) {
    if (t == GUI_TYPE_FOCUS) WEP_setCurrentAudDevInfo(r);
    // The same rule as in validateOnLostFocus, written out here: a change to how refused fields
    // are remembered has to be made in both places.
    if (t == GUI_TYPE_LOST_FOCUS && gaGadgetProps[gnCurrentEventGadget - 4096].bValidationReqd) {
      if (WEP_txtAudLogicalDev_Validate(r)) markValidationOK(gnCurrentEventGadget);
      else if (gnFocusGadgetAfterValidation == 0) gnFocusGadgetAfterValidation = gnCurrentEventGadget;
    }
    return;
  }
  if (g == d.chkAutoInclude || g == d.btnDfltDevCenter) {
    if (t != GUI_TYPE_LEFT_CLICK) return;
    if (g == d.chkAutoInclude) WEP_chkAutoInclude_Click();
    else WEP_btnDfltDevCenter_Click();
    return;
  }
  if (g == d.txtProdDBLevel || g == d.txtDfltDevPan) {
    if (t == GUI_TYPE_LOST_FOCUS && gaGadgetProps[gnCurrentEventGadget - 4096].bValidationReqd) {
      // Both checks return non-zero when the text is accepted, so one result serves the two
      // fields.
      const int n = g == d.txtProdDBLevel ? WEP_txtDfltDevDBLevel_Validate() : WEP_txtDfltDevPan_Validate();
      if (n) markValidationOK(gnCurrentEventGadget);
      else if (gnFocusGadgetAfterValidation == 0) gnFocusGadgetAfterValidation = gnCurrentEventGadget;
    }
    return;
  }
  if (g == d.cboDfltDevTrim) {
    if (t == GUI_TYPE_CHANGE) WEP_cboDfltDevTrim_Click();
    return;
  }
  if (const int r = rowOf(d.txtOutputGainDB, g, nIndex); r >= 0) {
    if (t == GUI_TYPE_FOCUS) WEP_setCurrentAudDevInfo(r);
    if (t == GUI_TYPE_LOST_FOCUS && gaGadgetProps[gnCurrentEventGadget - 4096].bValidationReqd) {
      if (WEP_txtOutputGainDB_Validate(r)) markValidationOK(gnCurrentEventGadget);
      else if (gnFocusGadgetAfterValidation == 0) gnFocusGadgetAfterValidation = gnCurrentEventGadget;
    }
    return;
  }
  // Six pages have their own set of four side buttons, all leading to one handler. It is told the
  // button but not the page, so it depends on the page state set by WEP_pnlDevs_Click.
  for (const tyGadgetRow<4>* pSide : {&d.imgAudButtonTBS, &d.imgVidAudButtonTBS, &d.imgLiveButtonTBS, &d.imgInGrpButtonTBS,
                                      &d.imgLightingButtonTBS, &d.imgCtrlButtonTBS})
    if (const int b = rowOf(*pSide, g, nIndex); b >= 0) {
      // Turns the place in the set into the button number: up 3, down 4, insert 12, remove 13. A
      // click on the third button has index 2 and passes 12.
      static constexpr int kButton[4] = {3, 4, 12, 13};
      if (t == GUI_TYPE_LEFT_CLICK) WEP_imgButtonTBS_Click(kButton[b]);
      return;
    }
  if (WEP_vidAudEvent(g, t, nIndex) || WEP_liveEvent(g, t, nIndex)) return;
  // A repick of a video audio device list was claimed just above, so the audio output list is the
  // one left to look for.
  if (t == GUI_TYPE_REPICK) {
    if (const int r = rowOf(d.cboAudPhysicalDev, g, nIndex); r >= 0) WEP_cboAudPhysicalDev_Repick(r);
    return;
  }
  if (t != GUI_TYPE_CHANGE) return;
  if (const int r = rowOf(d.cboNumChans, g, nIndex); r >= 0) WEP_cboNumChans_Click(r);
  else if (const int r2 = rowOf(d.cboAudPhysicalDev, g, nIndex); r2 >= 0) WEP_cboAudPhysicalDev_Click(r2);
  else if (const int r3 = rowOf(d.cboOutputRange, g, nIndex); r3 >= 0) WEP_cboOutputRange_Click(r3);
}

// The sliders of the device rows: a value change of a row's gain fader, a
// got-focus selecting its row.
void WEP_devSliderEvent(int nSlider, int nEvent) {
  // These three events count as a change of value. Got-focus is kept apart, because in the rows it
  // selects and stores no gain.
  const bool bValue =
      nEvent == JIX_SLD_EVENT_MOUSE_DOWN || nEvent == JIX_SLD_EVENT_MOUSE_UP || nEvent == JIX_SLD_EVENT_SCROLL;
  if (nSlider == gWEPDev.sldTestToneLevel) {
    if (bValue) WEP_fcSldTestToneLevel();
    return;
  }
  if (nSlider == gWEPDev.PR_DfltDevLevel || nSlider == gWEPDev.PR_DfltDevPan) {
    if (bValue) nSlider == gWEPDev.PR_DfltDevLevel ? WEP_fcSldDfltDevLevel() : WEP_fcSldDfltDevPan();
    return;
  }
  if (nSlider == gWEPDev.PR_DfltVidAudLevel || nSlider == gWEPDev.PR_DfltVidAudPan) {
    if (bValue) nSlider == gWEPDev.PR_DfltVidAudLevel ? WEP_fcSldDfltVidAudLevel() : WEP_fcSldDfltVidAudPan();
    return;
  }
  if (nSlider == gWEPDev.PR_DfltInputDevLevel) {
    if (bValue) WEP_fcSldDfltInputDevLevel();
    return;
  }
  // A slider event carries no row index, unlike a gadget event, so the row is found by comparing
  // the slider number with each row's fader.
  for (int r = 0; r < WEP_liveInputRows(); r++) {
    if (gWEPDev.PR_InputGain[static_cast<size_t>(r)] != nSlider) continue;
    // Focus makes the row current; a value change goes to the gain handler with its own row
    // number, without selecting the row here.
    if (nEvent == JIX_SLD_EVENT_GOT_FOCUS) WEP_setCurrentLiveDevInfo(r);
    else if (bValue) WEP_fcSldInputGain(r);
    return;
  }
  for (int r = 0; r < JIX_MAX_VIDAUD_LOGICAL_DEV; r++) {
    if (gWEPDev.PR_VidAudOutputGain[static_cast<size_t>(r)] != nSlider) continue;
    if (nEvent == JIX_SLD_EVENT_GOT_FOCUS) WEP_setCurrentVidAudInfo(r);
    else if (bValue) WEP_fcSldVidAudOutputGain(r);
    return;
  }
  // Output rows are built as they come into view, so the search stops at the rows built so far,
  // whereas the video audio loop runs to its fixed maximum.
  for (int r = 0; r < WEP_audioOutputRowsBuilt(); r++) {
    if (gWEPDev.PR_OutputGain[static_cast<size_t>(r)] != nSlider) continue;
    if (nEvent == JIX_SLD_EVENT_GOT_FOCUS) WEP_setCurrentAudDevInfo(r);
    else if (bValue) WEP_fcSldOutputGain(r);
    return;
  }
}

int WEP_valDevGadget(int nGadgetNo) {
  // The properties hold the same pair an event would bring, the handler's gadget number and the
  // array index, so rowOf can find the field without an event.
  const tyGadgetProps& r = gaGadgetProps[nGadgetNo - 4096];
  // 1 means that nothing stands in the way; a field with no check pending passes at once.
  if (!r.bValidationReqd) return 1;
  if (WEP_isCtrlDevTextField(nGadgetNo)) return WEP_valCtrlDevGadget(nGadgetNo);
  int (*fnValidate)(int) = nullptr;
  // This chain repeats the fields checked on lost focus in the event handlers. A text field added
  // there needs a branch here as well, or its pending check is passed over by the test below.
  if (rowOf(gWEPDev.txtAudLogicalDev, r.nGadgetNoForEvHdlr, r.nArrayIndex) >= 0) fnValidate = WEP_txtAudLogicalDev_Validate;
  else if (rowOf(gWEPDev.txtOutputGainDB, r.nGadgetNoForEvHdlr, r.nArrayIndex) >= 0) fnValidate = WEP_txtOutputGainDB_Validate;
  else if (r.nGadgetNoForEvHdlr == gWEPDev.txtProdDBLevel) fnValidate = [](int) { return WEP_txtDfltDevDBLevel_Validate(); };
  else if (r.nGadgetNoForEvHdlr == gWEPDev.txtDfltDevPan) fnValidate = [](int) { return WEP_txtDfltDevPan_Validate(); };
  else if (rowOf(gWEPDev.txtVidAudLogicalDev, r.nGadgetNoForEvHdlr, r.nArrayIndex) >= 0) fnValidate = WEP_txtVidAudLogicalDev_Validate;
  else if (rowOf(gWEPDev.txtLiveLogicalDev, r.nGadgetNoForEvHdlr, r.nArrayIndex) >= 0) fnValidate = WEP_txtLiveLogicalDev_Validate;
  else if (rowOf(gWEPDev.txtInputGainDB, r.nGadgetNoForEvHdlr, r.nArrayIndex) >= 0) fnValidate = WEP_txtInputGainDB_Validate;
  else if (rowOf(gWEPDev.txtInGrpName, r.nGadgetNoForEvHdlr, r.nArrayIndex) >= 0) fnValidate = WEP_txtInGrpName_Validate;
  else if (r.nGadgetNoForEvHdlr == gWEPDev.txtDfltInputDevDBLevel) fnValidate = [](int) { return WEP_txtDfltInputDevDBLevel_Validate(); };
  else if (r.nGadgetNoForEvHdlr == gWEPDev.txtVidAudProdDBLevel) fnValidate = [](int) { return WEP_txtDfltVidAudDBLevel_Validate(); };
  else if (r.nGadgetNoForEvHdlr == gWEPDev.txtDfltVidAudPan) fnValidate = [](int) { return WEP_txtDfltVidAudPan_Validate(); };
  // A gadget with no check of its own is let through with 1, its pending flag left as it was.
  if (!fnValidate) return 1;
  if (fnValidate(r.nArrayIndex)) markValidationOK(nGadgetNo);
  else if (gnFocusGadgetAfterValidation == 0) gnFocusGadgetAfterValidation = nGadgetNo;
  // The answer is the flag as it stands after the check, not the check's own result: still pending
  // gives 0, so a pass relies on markValidationOK having cleared it.
  return gaGadgetProps[nGadgetNo - 4096].bValidationReqd ? 0 : 1;
}
