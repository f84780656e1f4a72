// The lighting panel's spine: built once, filled from the lighting sub-cue,
// its events and slider events routed, one field validated at a time, and
// the lighting device chosen from the production's DMX-out devices.
#include "editor/fmEditQK.h"

#include <string>

#include "control/DMX.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQG.h"
#include "editor/fmEditSub.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/CueGrid.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "model/EditorPanels.h"
#include "model/SharedConsts.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/CueLoad.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Globals.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

tyWQKState rWQK;

namespace {

constexpr int kPanelK = 1008;

bool editingK() { return nEditSubPtr > 0 && aSub[nEditSubPtr].bSubTypeK; }
void logText(int g) { logKeyEvent("WQK_EventHandler", getGadgetName(g) + " = " + guiGetGadgetText(g)); }

template <size_t N>
int rowOf(const int (&a)[N], int g) {
  for (size_t i = 0; i < N; i++)
    if (a[i] == g && g != 0) return static_cast<int>(i);
  return -1;
}

// The check of a validated field, and the row it belongs to.
int runCheck(int g) {
  if (g == gWQK.txtSubDescr) return SUB_txtSubDescr_Validate(g);
  if (g == gWQK.txtRelStartTime) return SUB_txtRelStartTime_Validate(g, gWQK.lblRelStart);
  if (g == gWQK.txtFadeTime[0]) return WQK_txtDefFadeUserTime_Validate();
  if (g == gWQK.txtFadeTime[1]) return WQK_txtFadeOutOthersUserTime_Validate();
  if (const int n = rowOf(gWQK.txtDMXItemStr, g); n >= 0) return WQK_txtDMXItemStr_Validate(n);
  return -1;  // not a validated field
}

// A validated field's check with the panel's bookkeeping: success clears
// the mark and is logged, failure keeps the field for the focus.
void validateField(int g) {
  if (g < 4096 || g > gnLastGadgetNo || !gaGadgetProps[g - 4096].bValidationReqd) return;
  const int n = runCheck(g);
  if (n < 0) return;
  if (n) {
    gaGadgetProps[g - 4096].bValidationReqd = 0;
    if (gnValidateGadgetNo == g) gnValidateGadgetNo = 0;
    logText(g);
  } else if (gnFocusGadgetAfterValidation == 0) {
    gnFocusGadgetAfterValidation = g;
  }
}

bool processSlider(int nSlider, int e) {
  const int n = rowOf(gWQK.sldDMXValue, nSlider);
  if (n < 0) return false;
  if (e == JIX_SLD_EVENT_MOUSE_DOWN || e == JIX_SLD_EVENT_MOUSE_UP || e == JIX_SLD_EVENT_SCROLL)
    WQK_sldDMXValueCommon(n);
  return true;
}

}  // namespace

void WQK_Form_Load() {
  createfmEditQK();
  rWQK.bInValidate = false;
  rWQK.nCurrentItem = 0;
  rWQK.bLiveDMXTest = false;
  editorPanelForNo(kPanelK)->nContainer = gWQK.scaLighting;
  WQK_drawForm();
  SUB_populateCboRelStartMode(gWQK.cboRelStartMode, "K");
  WQK_makeTBS();
}

void WQK_drawForm() {
  assertThreadProc(JIX_THREAD_MAIN, "WQK_drawForm");
  colorEditorComponent(kPanelK);
}

void WQK_populateCboLogicalDev() {
  const int c = gWQK.cboLogicalDev;
  guiClearGadgetItems(c);
  for (size_t d = 0; d < grProd.aLightingLogicalDevs.size() && d < 4; d++) {
    const tyLightingLogicalDev& r = grProd.aLightingLogicalDevs[d];
    if (!r.sLogicalDev.empty() && r.nDevType == JIX_DEVTYPE_DMX_OUT) jixAddGadgetItem(c, r.sLogicalDev, static_cast<int>(d));
  }
}

void displaySubK(int pSubPtr) {
  createfmEditSubIfReqd("K");
  const tySub& s = aSub[pSubPtr];
  WQK_populateCboLogicalDev();
  rWQK.bLiveDMXTest = false;
  const int c = gWQK.cboLogicalDev;
  const int d = getProdDevNoForLogicalDev(JIX_DEVGRP_LIGHTING, s.sLTLogicalDev);
  const bool bDMXOut = d >= 0 && grProd.aLightingLogicalDevs[static_cast<size_t>(d)].nDevType == JIX_DEVTYPE_DMX_OUT;
  // A device the production does not offer shows as none chosen, as a
  // missing target does in the other panels: the cue keeps its name, and a
  // pick of any device, the only one too, is a change that gives it one.
  guiSetGadgetState(c, bDMXOut ? indexForComboBoxData(c, d, -1) : -1);
  if (s.nLTDevType == JIX_DEVTYPE_DMX_OUT) WQK_populateDMXItemsEtc(pSubPtr, 0);
  WQK_fcLogicalDev();
  buildLightingMessage();
  WQK_saveInitDMXItems(pSubPtr);
  WQK_setLightingTestButtons();
  gbEditDisplayRefreshReqd = true;
}

void WQK_fcLogicalDev() {
  const int nItem = guiGetGadgetState(gWQK.cboLogicalDev);
  bool bDMXOut = false;
  if (nItem >= 0) {
    const int d = static_cast<int>(guiGetGadgetItemData(gWQK.cboLogicalDev, nItem));
    bDMXOut = d >= 0 && d < 4 && grProd.aLightingLogicalDevs[static_cast<size_t>(d)].nDevType == JIX_DEVTYPE_DMX_OUT;
  }
  setVisible(gWQK.cntDMX, bDMXOut ? 1 : 0);
}

void WQK_cboLogicalDev_Click() {
  if (!editingK()) return;
  tySub& s = aSub[nEditSubPtr];
  const int nItem = preChangeSubS(s.sLTLogicalDev, guiGetGadgetText(gWQK.lblLogicalDev));
  s.sLTLogicalDev = guiGetGadgetText(gWQK.cboLogicalDev);
  // The cue sends to the device now chosen, not to the one it was bound to
  // when the production was loaded.
  setDMXControlPtrForSub(nEditSubPtr);
  const int nSel = guiGetGadgetState(gWQK.cboLogicalDev);
  s.nLTDevType = -1;
  if (nSel >= 0) {
    const int d = static_cast<int>(guiGetGadgetItemData(gWQK.cboLogicalDev, nSel));
    if (d >= 0 && d < 4) s.nLTDevType = grProd.aLightingLogicalDevs[static_cast<size_t>(d)].nDevType;
  }
  // A cue whose device was unknown sends once it is given a DMX-out one.
  s.bLTDMXSend = s.nLTDevType == JIX_DEVTYPE_DMX_OUT;
  if (s.bLTDMXSend) WQK_populateDMXItemsEtc(nEditSubPtr, 0);
  s.nSubDuration = getSubLength(nEditSubPtr, true);
  buildLightingMessage();
  buildDisplayInfoForSub(nEditSubPtr);
  postChangeSubS(nItem, s.sLTLogicalDev);
  loadGridRow(nEditCuePtr);  // the row names the device now chosen
  WQK_fcLogicalDev();
  WQK_setLightingTestButtons();
}

void WQK_EventHandler() {
  if (gnCurrentEventSlider > 0) {
    if (processSlider(gnCurrentEventSlider, gnCurrentSliderEvent)) return;
  }
  if (gnCurrentEventKind != GUI_EVENT_GADGET) return;
  const int g = gnEventGadgetNo, t = gnCurrentEventType, n = gnEventGadgetArrayIndex;
  const int gc = gnCurrentEventGadget;  // the array element itself
  if (const int b = rowOf(gWQK.imgButtonTBS, gc); b >= 0) {
    if (t == GUI_TYPE_LEFT_CLICK) WQK_imgButtonTBS_Click(gaGadgetProps[gc - 4096].nStdButtonType);
    return;
  }
  if (g == gWQK.btnReset) {
    if (t == GUI_TYPE_LEFT_CLICK || t == GUI_TYPE_CHANGE) WQK_btnReset_Click();
  } else if (g == gWQK.cboLogicalDev || g == gWQK.cboDefFadeAction || g == gWQK.cboFadeOutOthersAction) {
    if (t != GUI_TYPE_CHANGE || gbInDisplaySub || !operatorChoice(g)) return;
    logText(g);
    if (g == gWQK.cboLogicalDev) WQK_cboLogicalDev_Click();
    else if (g == gWQK.cboDefFadeAction) WQK_cboDefFadeAction_Click();
    else WQK_cboFadeOutOthersAction_Click();
  } else if (g == gWQK.chkLiveDMXTest) {
    if (t != GUI_TYPE_LEFT_CLICK) return;
    logKeyEvent("WQK_EventHandler", getGadgetName(g) + " = " + std::to_string(getOwnState(g)));
    WQK_chkLiveDMXTest_Click();
  } else if (g == gWQK.cvsItemNo[0]) {
    if (t == GUI_TYPE_LEFT_CLICK) WQK_cvsItemNo_Click(n);
  } else if (g == gWQK.txtFadeTime[0] || g == gWQK.txtDMXItemStr[0]) {
    if (g == gWQK.txtDMXItemStr[0] && t == GUI_TYPE_FOCUS) WQK_setCurrentItemInfo(n);
    else if (t == GUI_TYPE_CHANGE && !gbInDisplaySub) fieldChange();
    else if (t == GUI_TYPE_LOST_FOCUS) validateField(gc);
  }
}

bool WQK_valGadget(int nGadgetNo) {
  if (nGadgetNo < 4096 || nGadgetNo > gnLastGadgetNo || !gaGadgetProps[nGadgetNo - 4096].bValidationReqd) return true;
  validateField(nGadgetNo);
  return !gaGadgetProps[nGadgetNo - 4096].bValidationReqd;
}

bool WQK_formValidation() {
  const int g = gnValidateGadgetNo;
  return g <= 0 || WQK_valGadget(g);
}

void WQK_adjustForSplitterSize() { adjustSimpleSubPanel(gWQK.scaLighting, gWQK.cntSubDetailK); }

void registerPanelK() {
  registerSubPanel<kPanelK, displaySubK>(
      {WQK_Form_Load, WQK_valGadget, WQK_formValidation, WQK_adjustForSplitterSize, nullptr});
}
