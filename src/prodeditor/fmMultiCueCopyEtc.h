#pragma once
// Copying, moving or deleting a range of cues (window 33): the operator picks
// the action, the first and last cue of the range and, for a copy or move,
// the cue after which the range goes; "View Changes" shows the resulting
// list, OK rebuilds the production's cue, sub-cue and item arrays in the new
// order as one undo group. Main thread only; the window is modal to the editor.
#include <string>
#include <vector>

#include "platform/gui/Gui.h"

constexpr int WMC = 33;

// The actions of the action box (its items' data values).
constexpr int JIX_WMC_COPY = 0, JIX_WMC_MOVE = 1, JIX_WMC_DELETE = 2;
// A row's part in the proposal.
constexpr int JIX_WMC_ROW_UNCHANGED = 0, JIX_WMC_ROW_COPIED = 1, JIX_WMC_ROW_MOVED = 2, JIX_WMC_ROW_DELETED = 3;

struct tyWMCGadgets {
  int lblActionReqd = 0, cboActionReqd = 0;
  int lblFirstCue = 0, cboFirstCue = 0, lblLastCue = 0, cboLastCue = 0;
  int lblTargetCue = 0, cboTargetCue = 0;
  int lblCueLabel = 0, txtCueLabel = 0, lblCueNumberIncrement = 0, txtCueNumberIncrement = 0;
  int btnViewChanges = 0, btnReset = 0;
  int lblPreview = 0, grdPreview = 0;
  int btnOK = 0, btnCancel = 0, btnHelp = 0;
};
extern tyWMCGadgets gWMC;

// One row of the list shown: a cue of the current list, or of the proposed one.
struct tyWMCRow {
  int nAction = JIX_WMC_ROW_UNCHANGED;
  int nCuePtr = -1;     // the cue the row stands for (a copy: the cue copied)
  int nNewCueNo = 0;    // position in the new list from 1, -1 when deleted
  std::string sCue, sCueType, sDescr;
};
extern std::vector<tyWMCRow> gaWMCRow;  // indexed from 1

// The window's state; it outlives the window.
struct tyWMCState {
  int nAction = JIX_WMC_COPY;
  int nRowCount = 0;
  bool bChangesLoaded = false;
  uint64_t nTextsLoad = 0;  // the tables' load the texts were taken from
  std::string sCopied, sMoved, sDeleted, sTopOfShow;
};
extern tyWMCState grWMC;

bool createfmMultiCueCopyEtc();

void WMC_Form_Show(int bModal);
void WMC_Form_Load();
void WMC_Form_Unload();
void WMC_EventHandler(const tyGuiEvent& ev);
void WMC_btnReset_Click();
void WMC_btnViewChanges_Click();
void WMC_cboActionReqd_Click();
void WMC_fcActionReqd();
void WMC_selectRowsForCueSelection();
void WMC_setRangeFromGridSelection();
void WMC_setEnabledStates(bool bProposalShown);
void WMC_resetGrid();
// The grid refilled from the rows not deleted; the label above it names the
// changed list (bold) or the current one, and the inputs follow.
void WMC_fillGrid(bool bChangedList);
bool WMC_validateAction();
void WMC_loadGrid();
bool WMC_applyCueChanges();
bool WMC_txtCueNumberIncrement_Validate();
// The increment field's whole number; JIX_WMC_NO_INCREMENT when it is empty
// or holds no whole number that fits.
constexpr int JIX_WMC_NO_INCREMENT = -99999;
int WMC_incrementValue();
std::string WMC_getCueType(int pCuePtr);
