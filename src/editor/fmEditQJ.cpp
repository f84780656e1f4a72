// The enable/disable panel: five rows of a cue range and an action. The
// combos offer every cue but the edited one and those that themselves
// enable or disable cues; a range is stored by its cues' labels.
#include "editor/fmEditQJ.h"

#include <string>

#include "common/Labels.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQG.h"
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
#include "startup/Lang.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

namespace {

constexpr int kPanelJ = 1007;
constexpr int kRows = JIX_WQJ_RANGES;

// The index test comes first, so aSub is not read when no sub-cue is being edited; index 0 counts
// as none.
bool editingJ() { return nEditSubPtr > 0 && aSub[nEditSubPtr].bSubTypeJ; }

// Selects the combo entry of the cue a label names; none when the label
// names no cue or the cue is not offered.
void selectCue(int nCombo, const std::string& sLabel) {
  const int c = sLabel.empty() ? -1 : getCuePtr(sLabel);
  // The entry is found by the cue id that displaySubJ attached to it, not by its text, and -1
  // leaves the combo with nothing selected.
  guiSetGadgetState(nCombo, c < 0 ? -1 : indexForComboBoxData(nCombo, aCue[c].nCueId, -1));
}

// The options show the stored actions: a click sets its own option only.
void showActions(const tySub& s) {
  for (int n = 0; n < kRows; n++) {
    // Only a stored 1 counts as disable; a row with any other value shows Enable.
    const bool bDisable = s.aEDCueItem[n].nEDAction == 1;
    setOwnState(gWQJ.optEnable[n], bDisable ? 0 : 1);
    setOwnState(gWQJ.optDisable[n], bDisable ? 1 : 0);
  }
}

// Runs between the pre-change and post-change calls and after the new value is stored, because the
// default description is built from the stored rows.
void afterChange() {
  setDefaultSubDescr(nEditSubPtr, true);
  setDefaultCueDescr(nEditCuePtr, nEditSubPtr);
}

void refreshCue() {
  loadGridRow(nEditCuePtr);
  refreshDispPanel(nEditCuePtr, nEditSubPtr, -1, 1);
}

// Stores the cue a row's combo now shows into one of the row's labels.
void storeRangeEnd(int nRow, int nCombo, std::string tyEDCueItem::*pField, const std::string& sCaption) {
  // The row is tested again here, together with the panel's type, before the item is touched.
  if (nRow < 0 || nRow >= kRows || !editingJ()) return;
  tySub& s = aSub[nEditSubPtr];
  // A reference into the item itself: the old label has to reach preChangeSubS before the clear
  // below overwrites it.
  std::string& rLabel = s.aEDCueItem[nRow].*pField;
  const int nItem = preChangeSubS(rLabel, sCaption, -5, JIX_UNDO_ACTION_CHANGE, nRow);
  // Cleared first, so the blank entry, or a text that matches no cue, leaves the label empty.
  // Picking the blank entry on a row that held Q5 stores an empty label.
  rLabel.clear();
  const int c = cueForComboText(guiGetGadgetText(nCombo));
  if (c > 0) rLabel = aCue[c].sCue;
  afterChange();
  postChangeSubS(nItem, rLabel, -5, nRow);
  refreshCue();
}

void logChoice(int g) { logKeyEvent("WQJ_EventHandler", getGadgetName(g) + " = " + guiGetGadgetText(g)); }

}  // namespace

void WQJ_Form_Load() {
  createfmEditQJ();
  SUB_populateCboRelStartMode(gWQJ.cboRelStartMode, "J");
  editorPanelForNo(kPanelJ)->nContainer = gWQJ.scaEnableDisable;
  WQJ_drawForm();
}

void WQJ_drawForm() { colorEditorComponent(kPanelJ); }

void displaySubJ(int pSubPtr) {
  createfmEditSubIfReqd("J");
  const tySub& s = aSub[pSubPtr];
  for (int n = 0; n < kRows; n++)
    for (int c : {gWQJ.cboFirstCue[n], gWQJ.cboLastCue[n]}) {
      // Without the clear, each display would add the cue list to the combos once more.
      guiClearGadgetItems(c);
      // The blank entry lets the operator take a cue out of a range.
      jixAddGadgetItem(c, "", -1);
    }
  for (int i = 1; i <= gnLastCue; i++) {
    if (i == s.nCueIndex || aCue[i].bSubTypeJ) continue;
    const std::string sText = buildCueForCBO(i);
    for (int n = 0; n < kRows; n++) {
      jixAddGadgetItem(gWQJ.cboFirstCue[n], sText, aCue[i].nCueId);
      jixAddGadgetItem(gWQJ.cboLastCue[n], sText, aCue[i].nCueId);
    }
  }
  for (int n = 0; n < kRows; n++) {
    const tyEDCueItem& r = s.aEDCueItem[n];
    // A last cue is shown only when the first one exists. If the first label names no cue and the
    // last is Q5, both combos show nothing, but the item keeps both labels.
    const bool bFirst = !r.sEDCueFirst.empty() && getCuePtr(r.sEDCueFirst) >= 0;
    selectCue(gWQJ.cboFirstCue[n], bFirst ? r.sEDCueFirst : "");
    selectCue(gWQJ.cboLastCue[n], bFirst ? r.sEDCueLast : "");
  }
  showActions(s);
  gbEditDisplayRefreshReqd = true;
}

void WQJ_cboFirstCue_Click(int nRow) {
  // Checked here as well as in storeRangeEnd, since the combo array is indexed before that call.
  if (nRow < 0 || nRow >= kRows) return;
  storeRangeEnd(nRow, gWQJ.cboFirstCue[nRow], &tyEDCueItem::sEDCueFirst, Lang("WQJ", "lblFirstCue"));
}

void WQJ_cboLastCue_Click(int nRow) {
  if (nRow < 0 || nRow >= kRows) return;
  storeRangeEnd(nRow, gWQJ.cboLastCue[nRow], &tyEDCueItem::sEDCueLast, Lang("WQJ", "lblLastCue"));
}

void WQJ_optEnableDisable_Click(int nRow, int bEnable) {
  if (nRow < 0 || nRow >= kRows || !editingJ()) return;
  tySub& s = aSub[nEditSubPtr];
  // The stored value is the reverse of the argument: Enable is 0, Disable is 1.
  const int nNew = bEnable ? 0 : 1;
  tyEDCueItem& r = s.aEDCueItem[nRow];
  // Clicking the action already stored makes no undo step.
  if (r.nEDAction != nNew) {
    const int nOption = bEnable ? gWQJ.optEnable[nRow] : gWQJ.optDisable[nRow];
    const int nItem = preChangeSubL(r.nEDAction, getOwnText(nOption), -5, JIX_UNDO_ACTION_CHANGE, nRow);
    r.nEDAction = nNew;
    afterChange();
    postChangeSubL(nItem, nNew, -5, nRow);
    refreshCue();
  }
  // Runs even when nothing changed, as the click set one option and its partner still has to
  // follow.
  showActions(s);
}

std::string WQJ_buildEnableDisableDesc(int pSubPtr) {
  const std::string sWord[2] = {Lang("Common", "Enable") + " ", Lang("Common", "Disable") + " "};
  const tySub& s = aSub[pSubPtr];
  std::string sText;
  // Matches neither action, so the first row written gets its action word.
  int nPrevAction = -1;
  for (const tyEDCueItem& r : s.aEDCueItem) {
    const int nFirst = r.sEDCueFirst.empty() ? -1 : getCuePtr(r.sEDCueFirst);
    // Skipped before the action is compared, so an empty row does not break a run: Enable Q1, an
    // empty Disable row and Enable Q3 give "Enable Q1, Q3".
    if (nFirst < 0) continue;
    std::string sRange = aCue[nFirst].sCue;
    const int nLast = r.sEDCueLast.empty() ? -1 : getCuePtr(r.sEDCueLast);
    // A missing last cue leaves the range as its first cue alone.
    if (nLast >= 0) sRange += " - " + aCue[nLast].sCue;
    if (!sText.empty()) sText += ", ";
    if (r.nEDAction != nPrevAction) {
      sText += sWord[r.nEDAction == 1 ? 1 : 0];
      nPrevAction = r.nEDAction;
    }
    sText += sRange;
  }
  return sText;
}

void WQJ_EventHandler() {
  if (gnCurrentEventKind != GUI_EVENT_GADGET) return;
  // For an array, g is compared with the first element and n gives the row.
  const int g = gnEventGadgetNo, n = gnEventGadgetArrayIndex, t = gnCurrentEventType;
  if (g == gWQJ.cboFirstCue[0] || g == gWQJ.cboLastCue[0]) {
    const int nCombo = g == gWQJ.cboFirstCue[0] ? gWQJ.cboFirstCue[n] : gWQJ.cboLastCue[n];
    // Changes made while the panel is being filled are not choices and must not be stored.
    if (t != GUI_TYPE_CHANGE || gbInDisplaySub || !operatorChoice(nCombo)) return;
    logChoice(nCombo);
    if (g == gWQJ.cboFirstCue[0]) WQJ_cboFirstCue_Click(n);
    else WQJ_cboLastCue_Click(n);
  } else if (g == gWQJ.optEnable[0] || g == gWQJ.optDisable[0]) {
    if (t == GUI_TYPE_LEFT_CLICK) WQJ_optEnableDisable_Click(n, g == gWQJ.optEnable[0] ? 1 : 0);
  }
}

bool WQJ_valGadget(int nGadgetNo) { return headerFieldValid(gWQJ, nGadgetNo); }

bool WQJ_formValidation() {
  const int g = gnValidateGadgetNo;
  // With no field waiting for validation the form passes.
  return g <= 0 || WQJ_valGadget(g);
}

void WQJ_adjustForSplitterSize() { adjustSimpleSubPanel(gWQJ.scaEnableDisable, gWQJ.cntSubDetailJ); }

void registerPanelJ() {
  registerSubPanel<kPanelJ, displaySubJ>(
      {WQJ_Form_Load, WQJ_valGadget, WQJ_formValidation, WQJ_adjustForSplitterSize, nullptr});
}
