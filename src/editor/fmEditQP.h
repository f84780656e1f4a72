#pragma once
// The playlist sub-cue editor: a type-P sub-cue's files shown as rows in
// item order with one empty row, files dropped in at a row under one undo,
// the side buttons that move and remove files, the play-order label and
// totals, and the preview's play time. Main thread only.
#include <string>

constexpr int JIX_WQP_PANEL = 1011;

// The panel's state (main thread only).
struct tyWQPState {
  int nCurrRow = -1;         // the current row, -1 none
  bool bShowFileFolders = false;
  int nTestStartRow = 0;     // 1-based row at which the present preview started
  int nDropRow = -1, nDropY = 0;  // the drag in progress; cleared when a sub-cue is shown
};
extern tyWQPState rWQP;

void WQP_Form_Load();
void WQP_EventHandler();
void registerPanelP();

void WQP_displayPlayList(bool bTrkNosOnly);
void WQP_updatePlayListElements(int nRow1, int nRow2);
void WQP_populateLength(int pAudPtr);
void WQP_populatePLTitle(int pAudPtr);
void WQP_chkShowFileFolders();
void WQP_buildPlayOrderLBL();
void WQP_updateAudsFromWQPFile(int pSubPtr);
void WQP_processDroppedFiles();
void WQP_DropCallback(int nGadget, int nState, int x, int y);
void WQP_imgButtonTBS_Click(int nButtonId);
void WQP_setTBSButtons();
void WQP_clearDropInfo();
// The test mode chosen in its combo, and the label and totals that follow it.
void WQP_fcPLTestMode();
