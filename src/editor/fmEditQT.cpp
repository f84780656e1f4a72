// The set position panel: the sub-cue header, the target cue chosen among
// the cues holding an audio file or a video/image sub-cue of one file, and
// the new position, each stored under undo with the default descriptions
// renewed.
#include <string>

#include "common/Labels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "common/Validators.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQQ.h"
#include "editor/fmEditSub.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/RequestWord.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/EditorPanels.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

namespace {

bool shownT() {
  return nEditSubPtr > 0 && aSub[nEditSubPtr].bSubTypeT && editorPanelForNo(JIX_WQT_PANEL)->bLoaded;
}

int itemCount(const tySub& s) {
  int n = 0;
  for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) n++;
  return n;
}

bool offered(int c) {
  for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
    if (aSub[j].bSubTypeF || (aSub[j].bSubTypeA && itemCount(aSub[j]) == 1)) return true;
  return false;
}

// What the filling selects is no choice. The entry shown is the cue the
// target plays (letter case aside); a target the list lacks (its cue
// gone) stays stored while the blank entry shows.
void fillTargets() {
  const int g = gWQT.cboSetPosCue;
  const HeldChangeEvents held({g});
  guiClearGadgetItems(g);
  const int nTarget = getCuePtr(aSub[nEditSubPtr].sSetPosCue);
  jixAddGadgetItem(g, "", 0);
  int nSel = 0;
  for (int c = 1; c <= gnLastCue; c++) {
    if (c == nEditCuePtr || !offered(c)) continue;
    jixAddGadgetItem(g, buildCueForCBO(c), c);
    if (c == nTarget) nSel = guiCountGadgetItems(g) - 1;
  }
  guiSetGadgetState(g, nSel);
}

void afterChange() {
  setDefaultSubDescr(nEditSubPtr, true);
  setDefaultCueDescr(nEditCuePtr, nEditSubPtr);
}

void refreshRow() {
  loadGridRow(nEditCuePtr);
  refreshDispPanel(nEditCuePtr, nEditSubPtr, -1, 1);
}

int validateStep(int g) {
  if (g == gWQT.txtSetPosTime) return WQT_txtSetPosTime_Validate();
  return WQQ_headerValidate(gWQT, g);
}

bool valGadget(int g) { return validatePendingGadget(g, validateStep); }

}  // namespace

void WQT_Form_Load() {
  createfmEditQT();
  SUB_populateCboRelStartMode(gWQT.cboRelStartMode, "T");
  colorEditorComponent(JIX_WQT_PANEL);
  editorPanelForNo(JIX_WQT_PANEL)->nContainer = gWQT.scaSubPanel;
}

void displaySubT(int pSubPtr) {
  if (!editorPanelForNo(JIX_WQT_PANEL)->bLoaded) createfmEditSubIfReqd("T");
  nEditSubPtr = pSubPtr;
  WQQ_fillHeader(gWQT, pSubPtr);
  fillTargets();
  const int n = aSub[pSubPtr].nSetPosTime;
  guiSetGadgetText(gWQT.txtSetPosTime, n >= 0 ? timeToStringT(n) : "");
  setMainThreadRequest(JIX_MTR_EDIT_UPDATE_DISPLAY);
}

void WQT_cboSetPosCue_Click() {
  if (!shownT() || gbInDisplaySub) return;
  tySub& s = aSub[nEditSubPtr];
  const std::string sNew = WQQ_cueForText(guiGetGadgetText(gWQT.cboSetPosCue));
  if (sNew == s.sSetPosCue) return;
  const int h = preChangeSubS(s.sSetPosCue, fieldCaption(gWQT.lblSetPosCue));
  s.sSetPosCue = sNew;
  afterChange();
  postChangeSubS(h, sNew);
  refreshRow();
}

int WQT_txtSetPosTime_Validate() {
  if (!shownT()) return 1;
  tySub& s = aSub[nEditSubPtr];
  std::string sText = guiGetGadgetText(gWQT.txtSetPosTime);
  const std::string sName = fieldCaption(gWQT.lblSetPosTime);
  if (!validateTimeFieldT(sText, sName, false, false, 0, true)) return 0;
  if (gsValidatedText != sText) {
    guiSetGadgetText(gWQT.txtSetPosTime, gsValidatedText);
    sText = gsValidatedText;
  }
  const int nNew = trimBlanks(sText).empty() ? -2 : stringToTime(sText);
  if (nNew == s.nSetPosTime) return 1;
  const int h = preChangeSubL(s.nSetPosTime, sName);
  s.nSetPosTime = nNew;
  afterChange();
  postChangeSubL(h, nNew);
  refreshRow();
  return 1;
}

void WQT_EventHandler() {
  if (!shownT() || gnCurrentEventKind != GUI_EVENT_GADGET) return;
  const int g = gnCurrentEventGadget, t = gnCurrentEventType;
  if (g < 4096 || g > gnLastGadgetNo || g == gWQT.txtDummy) return;
  if (WQQ_headerEvent(gWQT, "WQT_EventHandler")) return;
  if (g == gWQT.cboSetPosCue && t == GUI_TYPE_CHANGE) {
    logKeyEvent("WQT_EventHandler", getGadgetName(g) + " = " + guiGetGadgetText(g));
    WQT_cboSetPosCue_Click();
  } else if (g == gWQT.txtSetPosTime) {
    // Only the operator's typing awaits validation, not the panel's filling.
    if (t == GUI_TYPE_CHANGE && guiGetActiveGadget(gnCurrentEventWindow) == g) fieldChange();
    else if (t == GUI_TYPE_LOST_FOCUS && gaGadgetProps[g - 4096].bValidationReqd) {
      if (valGadget(g)) logKeyEvent("WQT_EventHandler", getGadgetName(g) + " = " + guiGetGadgetText(g));
      else if (gnFocusGadgetAfterValidation == 0) gnFocusGadgetAfterValidation = g;
    }
  }
}

void registerPanelT() {
  tyEditorPanel& p = *editorPanelForNo(JIX_WQT_PANEL);
  p.procs.formLoad = WQT_Form_Load;
  p.procs.displaySub = [](int pSubPtr, int, int) { displaySubT(pSubPtr); };
  p.procs.valGadget = valGadget;
  p.procs.formValidation = [] { return gnValidateGadgetNo <= 0 || valGadget(gnValidateGadgetNo); };
  p.procs.adjustForSplitterSize = [] {
    if (editorPanelForNo(JIX_WQT_PANEL)->bLoaded) WQQ_adjustScrollArea(gWQT.scaSetPos, gWQT.cntSubDetailT);
  };
}
