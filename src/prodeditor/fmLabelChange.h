#pragma once
// Renumbering a range of cues (window 22): the operator picks the first and
// last cue, the new label of the first and an increment; "View Changes"
// works out every new label into a preview, OK relabels the cues and every
// reference to a changed label in one undo group. References move first to
// temporary labels and only then to their final ones, so labels that are
// exchanged or shifted onto each other end on the right cues. Main thread;
// the window is modal to the editor.
#include <string>
#include <vector>

#include "platform/gui/Gui.h"

constexpr int WLC = 22;

struct tyWLCGadgets {
  int btnSelectAll = 0;
  int lblStartCue = 0, cboStartCue = 0;
  int lblEndCue = 0, cboEndCue = 0;
  int lblCueLabel = 0, txtCueLabel = 0;
  int lblRenumberIncrement = 0, txtRenumberIncrement = 0;
  int btnViewChanges = 0, btnReset = 0;
  int lblPreview = 0, grdPreview = 0;
  int btnOK = 0, btnCancel = 0, btnHelp = 0;
};
extern tyWLCGadgets gWLC;

// One working row per cue, 1-based in cue-list order; rebuilt at every opening.
struct tyWLCCue {
  std::string sCue;       // the label when the window opened
  std::string sNewCue;    // the proposed label
  std::string sCueType;   // the cue-type text shown in the grid
  std::string sDescr;
  std::string sTempCue;   // the label held while the proposal is applied
  bool bLabelChanged = false;
  int nUndoItem = 0;
};
// One entry per sub-cue, by its index in aSub.
struct tyWLCSub {
  bool bRefChanged = false;   // it refers to a cue whose label changes
  int nUndoItem = 0;
};
extern std::vector<tyWLCCue> gaWLCCue;
extern std::vector<tyWLCSub> gaWLCSub;

// Builds window 22 over the editor; false when it cannot be opened.
bool createfmLabelChange();

void WLC_Form_Show(int bModal);
void WLC_Form_Load();
void WLC_Form_Unload();
void WLC_EventHandler(const tyGuiEvent& ev);
void WLC_selectRowsForCueSelection();
void WLC_setRangeFromGridSelection();
void WLC_btnSelectAll_Click();
void WLC_btnReset_Click();
bool WLC_txtRenumberIncrement_Validate();
// "View Changes": the proposal into the preview; no cue changes.
void WLC_tryChange();
// OK: the proposal carried out as one undo group.
void WLC_applyLabelChanges();
// True when the first row of that label (exact) is to get another one.
bool WLC_cueLabelChanged(const std::string& sLabel);
std::string WLC_getCueType(int pCuePtr);
