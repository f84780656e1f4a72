// The go-to-cue panel: filled from the sub-cue with every other cue of the
// production to choose from, the choice stored by label (it then survives
// cues being added and removed), with undo, a default description that
// names the target, and the cue's grid row and display panel refreshed.
#include "editor/fmEditQG.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditSub.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/EditorPanels.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "startup/Tracing.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

namespace {
constexpr int kPanelG = 1005;
}  // namespace

// Filling the list from code leaves the focus elsewhere, so a change counts as the operator's only
// while the combo itself is the active gadget.
bool operatorChoice(int nCombo) { return guiGetActiveGadget(WET) == nCombo; }

// Rebuilds each cue's combo text and compares it whole, so it must use the same builder that
// filled the list. With two equal texts the lower cue number wins; text that matches no cue gives
// -1.
int cueForComboText(const std::string& sText) {
  for (int i = 1; i <= gnLastCue; i++)
    if (buildCueForCBO(i) == sText) return i;
  return -1;
}

void adjustSimpleSubPanel(int nSca, int nDetail) {
  if (!guiIsGadget(nSca) || !guiIsGadget(nDetail)) return;
  // The inner height follows the window but never drops below 448 scaled units. At scale 1, with
  // an edge width of 4, a 600 high area gives 596, while a 300 high one keeps 448 and scrolls.
  const int nInner = std::max(guiGadgetHeight(nSca) - guiEdgeWidth(),
                              static_cast<int>(std::nearbyint(448 * _ScaleDPI_Y_)));
  guiSetGadgetAttribute(nSca, GUI_ATTR_INNER_HEIGHT, nInner);
  guiResizeGadget(nDetail, GUI_KEEP, GUI_KEEP, GUI_KEEP, nInner - guiGadgetY(nDetail));
}

// The gadgets must be created first, because the later steps read their numbers from gWQG.
void WQG_Form_Load() {
  // The switchboard loads a panel once per editor window: the window's
  // gadgets go with it.
  createfmEditQG();
  SUB_populateCboRelStartMode(gWQG.cboRelStartMode, "G");
  editorPanelForNo(kPanelG)->nContainer = gWQG.scaGoTo;
  WQG_drawForm();
}

void WQG_drawForm() { colorEditorComponent(kPanelG); }

void displaySubG(int pSubPtr) {
  createfmEditSubIfReqd("G");
  const tySub& s = aSub[pSubPtr];
  const int c = gWQG.cboCueToGoTo;
  guiClearGadgetItems(c);
  jixAddGadgetItem(c, "", 0);
  int nSelected = 0, nAdded = 0;
  for (int i = 1; i <= gnLastCue; i++) {
    // The edited cue is left out, so an item's index is not its cue number: while cue 3 is edited,
    // cue 4 is item 3. nAdded tracks the index, with item 0 the blank entry that stays selected
    // when no label matches.
    if (i == nEditCuePtr) continue;
    jixAddGadgetItem(c, buildCueForCBO(i), 0);
    nAdded++;
    if (aCue[i].sCue == s.sGoToCue) nSelected = nAdded;
  }
  guiSetGadgetState(c, nSelected);
  gbEditDisplayRefreshReqd = true;
}

void WQG_cboCueToGoTo_Click() {
  if (nEditSubPtr <= 0 || !aSub[nEditSubPtr].bSubTypeG) return;
  tySub& s = aSub[nEditSubPtr];
  // The undo step takes the old label here, so this must come before the clear; postChangeSubS
  // closes it with the new one.
  const int nItem = preChangeSubS(s.sGoToCue, guiGetGadgetText(gWQG.lblCueToGoTo));
  // Cleared before the lookup, so that the blank entry or an unmatched text leaves no target.
  s.sGoToCue.clear();
  const int nCue = cueForComboText(guiGetGadgetText(gWQG.cboCueToGoTo));
  if (nCue > 0) s.sGoToCue = aCue[nCue].sCue;
  setDefaultSubDescr(nEditSubPtr, true);
  setDefaultCueDescr(nEditCuePtr, nEditSubPtr);
  postChangeSubS(nItem, s.sGoToCue);
  loadGridRow(nEditCuePtr);
  refreshDispPanel(nEditCuePtr, nEditSubPtr, -1, 1);
}

void WQG_EventHandler() {
  if (gnCurrentEventKind != GUI_EVENT_GADGET) return;
  const int g = gnEventGadgetNo;
  if (g == gWQG.cboCueToGoTo) {
    if (gnCurrentEventType != GUI_TYPE_CHANGE || gbInDisplaySub || !operatorChoice(g)) return;
    logKeyEvent("WQG_EventHandler", getGadgetName(g) + " = " + guiGetGadgetText(g));
    WQG_cboCueToGoTo_Click();
  }
}

// Gadget numbers start at 4096, hence the offset into gaGadgetProps. A field with no validation
// pending passes; otherwise the validator runs and the flag is read again, a flag still set
// meaning the field was refused.
bool headerFieldValid(const tySubPanelFrame& f, int nGadgetNo) {
  if (nGadgetNo < 4096 || nGadgetNo > gnLastGadgetNo || !gaGadgetProps[nGadgetNo - 4096].bValidationReqd) return true;
  if (nGadgetNo == f.txtSubDescr) SUB_txtSubDescr_Validate(f.txtSubDescr);
  else if (nGadgetNo == f.txtRelStartTime) SUB_txtRelStartTime_Validate(f.txtRelStartTime, f.lblRelStart);
  else return true;
  return !gaGadgetProps[nGadgetNo - 4096].bValidationReqd;
}

void registerOwnProcs(int nPanelNo, const tyEditorPanelProcs& rOwn, void (**pfnHeader)(int, int, int)) {
  tyEditorPanelProcs& p = editorPanelForNo(nPanelNo)->procs;
  *pfnHeader = p.displaySub;
  p = rOwn;
}

bool WQG_valGadget(int nGadgetNo) { return headerFieldValid(gWQG, nGadgetNo); }

bool WQG_formValidation() {
  const int g = gnValidateGadgetNo;
  // Zero or less means that no gadget awaits validation.
  return g <= 0 || WQG_valGadget(g);
}

void WQG_adjustForSplitterSize() { adjustSimpleSubPanel(gWQG.scaGoTo, gWQG.cntSubDetailG); }

void registerPanelG() {
  registerSubPanel<kPanelG, displaySubG>(
      {WQG_Form_Load, WQG_valGadget, WQG_formValidation, WQG_adjustForSplitterSize, nullptr});
}
