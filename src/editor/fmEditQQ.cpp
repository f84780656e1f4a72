// The call cue panel: the sub-cue header and the called cue, chosen from the
// callable cues other than the one edited, stored under undo with the
// default descriptions renewed; and the header routing the simple panels share.
#include "editor/fmEditQQ.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/Labels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "common/Validators.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditSub.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/RequestWord.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/EditorPanels.h"
#include "model/SharedConsts.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

namespace {

bool shownQ() {
  return nEditSubPtr > 0 && aSub[nEditSubPtr].bSubTypeQ && editorPanelForNo(JIX_WQQ_PANEL)->bLoaded;
}

// What the filling selects is no choice. The entry shown is the cue the
// target plays (letter case aside); a target the list lacks (its cue
// gone) stays stored while nothing is selected.
void fillCallCues() {
  const int g = gWQQ.cboCallCue;
  const HeldChangeEvents held({g});
  guiClearGadgetItems(g);
  const int nTarget = getCuePtr(aSub[nEditSubPtr].sCallCue);
  int nSel = -1;
  for (int c = 1; c <= gnLastCue; c++) {
    if (c == nEditCuePtr || aCue[c].nActivationMethod != JIX_ACT_CALL_CUE) continue;
    jixAddGadgetItem(g, buildCueForCBO(c), c);
    if (c == nTarget) nSel = guiCountGadgetItems(g) - 1;
  }
  guiSetGadgetState(g, nSel);
}

}  // namespace

std::string WQQ_cueForText(const std::string& sText) {
  if (sText.empty()) return "";
  for (int c = 1; c <= gnLastCue; c++)
    if (buildCueForCBO(c) == sText) return aCue[c].sCue;
  return "";
}

void WQQ_fillHeader(const tySubPanelFrame& f, int pSubPtr) {
  const tySub& s = aSub[pSubPtr];
  getSubTypeFileLabel(f.lblSubCueType, pSubPtr);
  guiSetGadgetText(f.txtSubDescr, s.sSubDescr);
  setSubDescrToolTip(f.txtSubDescr);
  SUB_setCboRelStartMode(f.cboRelStartMode, s.nRelStartMode);
  guiSetGadgetText(f.txtRelStartTime, s.nRelStartTime >= 0 ? timeToString(s.nRelStartTime, s.nRelStartTime) : "");
}

int WQQ_headerValidate(const tySubPanelFrame& f, int g) {
  if (g == f.txtSubDescr) return SUB_txtSubDescr_Validate(f.txtSubDescr);
  if (g == f.txtRelStartTime) return SUB_txtRelStartTime_Validate(f.txtRelStartTime, f.lblRelStart);
  return 1;
}

bool WQQ_headerEvent(const tySubPanelFrame& f, const char* sHandler) {
  const int g = gnCurrentEventGadget, t = gnCurrentEventType;
  if (g != f.txtSubDescr && g != f.txtRelStartTime && g != f.cboRelStartMode) return false;
  if (t == GUI_TYPE_CHANGE) {
    logKeyEvent(sHandler, getGadgetName(g) + " = " + guiGetGadgetText(g));
    if (g == f.cboRelStartMode) SUB_cboRelStartMode_Click(g);
    else if (g == f.txtRelStartTime) SUB_txtRelStartTime_Change();
    else SUB_txtSubDescr_Change(f.txtSubDescr, f.lblSubDescr);
  } else if (t == GUI_TYPE_LOST_FOCUS && gaGadgetProps[g - 4096].bValidationReqd) {
    if (WQQ_headerValidate(f, g)) {
      gaGadgetProps[g - 4096].bValidationReqd = 0;
      logKeyEvent(sHandler, getGadgetName(g) + " = " + guiGetGadgetText(g));
    } else if (gnFocusGadgetAfterValidation == 0) {
      gnFocusGadgetAfterValidation = g;
    }
  }
  return true;
}

int WQQ_validateTimeInto(int nTxt, int nLbl, int& nField, bool bShowZero) {
  std::string sText = guiGetGadgetText(nTxt);
  const std::string sName = fieldCaption(nLbl);
  if (!validateTimeFieldT(sText, sName, false, false, 0, bShowZero)) return 0;
  if (gsValidatedText != sText) {
    guiSetGadgetText(nTxt, gsValidatedText);
    sText = gsValidatedText;
  }
  const int nNew = trimBlanks(sText).empty() ? -2 : stringToTime(sText);
  if (nNew != nField) {
    const int h = preChangeSubL(nField, sName);
    nField = nNew;
    postChangeSubL(h, nNew);
  }
  return 1;
}

void WQQ_adjustScrollArea(int nSca, int nDetail) {
  if (!guiIsGadget(nSca)) return;
  const int nInner = std::max(guiGadgetHeight(nSca) - guiEdgeWidth(), static_cast<int>(std::nearbyint(448 * _ScaleDPI_Y_)));
  guiSetGadgetAttribute(nSca, GUI_ATTR_INNER_HEIGHT, nInner);
  guiResizeGadget(nDetail, GUI_KEEP, GUI_KEEP, GUI_KEEP, nInner - guiGadgetY(nDetail));
}

void WQQ_Form_Load() {
  createfmEditQQ();
  SUB_populateCboRelStartMode(gWQQ.cboRelStartMode, "Q");
  colorEditorComponent(JIX_WQQ_PANEL);
  editorPanelForNo(JIX_WQQ_PANEL)->nContainer = gWQQ.scaSubPanel;
}

void displaySubQ(int pSubPtr) {
  if (!editorPanelForNo(JIX_WQQ_PANEL)->bLoaded) createfmEditSubIfReqd("Q");
  nEditSubPtr = pSubPtr;
  WQQ_fillHeader(gWQQ, pSubPtr);
  fillCallCues();
  setMainThreadRequest(JIX_MTR_EDIT_UPDATE_DISPLAY);
}

void WQQ_cboCallCue_Click() {
  if (!shownQ() || gbInDisplaySub) return;
  tySub& s = aSub[nEditSubPtr];
  const std::string sNew = WQQ_cueForText(guiGetGadgetText(gWQQ.cboCallCue));
  // The stored cue shown again is the panel's own filling.
  if (sNew == s.sCallCue) return;
  const int h = preChangeSubS(s.sCallCue, fieldCaption(gWQQ.lblCallCue));
  s.sCallCue = sNew;
  setDefaultSubDescr(nEditSubPtr, true);
  setDefaultCueDescr(nEditCuePtr, nEditSubPtr);
  postChangeSubS(h, sNew);
  loadGridRow(nEditCuePtr);
  refreshDispPanel(nEditCuePtr, nEditSubPtr, -1, 1);
}

void WQQ_EventHandler() {
  if (!shownQ() || gnCurrentEventKind != GUI_EVENT_GADGET) return;
  const int g = gnCurrentEventGadget;
  if (g < 4096 || g > gnLastGadgetNo || g == gWQQ.txtDummy) return;
  if (WQQ_headerEvent(gWQQ, "WQQ_EventHandler")) return;
  if (g == gWQQ.cboCallCue && gnCurrentEventType == GUI_TYPE_CHANGE) {
    logKeyEvent("WQQ_EventHandler", getGadgetName(g) + " = " + guiGetGadgetText(g));
    WQQ_cboCallCue_Click();
  }
}

void registerPanelQ() {
  tyEditorPanel& p = *editorPanelForNo(JIX_WQQ_PANEL);
  p.procs.formLoad = WQQ_Form_Load;
  p.procs.displaySub = [](int pSubPtr, int, int) { displaySubQ(pSubPtr); };
  p.procs.valGadget = [](int g) {
    return validatePendingGadget(g, [](int n) { return WQQ_headerValidate(gWQQ, n); });
  };
  p.procs.formValidation = [] {
    tyEditorPanel& q = *editorPanelForNo(JIX_WQQ_PANEL);
    return gnValidateGadgetNo <= 0 || q.procs.valGadget(gnValidateGadgetNo);
  };
  p.procs.adjustForSplitterSize = [] {
    if (editorPanelForNo(JIX_WQQ_PANEL)->bLoaded) WQQ_adjustScrollArea(gWQQ.scaCallCue, gWQQ.cntSubDetailQ);
  };
}
