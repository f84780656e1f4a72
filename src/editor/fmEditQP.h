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

// ---- The panel's routing, validation and layout.
bool WQP_valGadget(int nGadgetNo);
bool WQP_formValidation();
void WQP_drawForm();
void WQP_adjustForSplitterSize();
int WQP_calcGadgetRow();

// ---- The playlist-wide settings and the current file's transition and level.
bool WQP_txtPLFadeInTime_Validate();
bool WQP_txtPLFadeOutTime_Validate();
bool WQP_txtTransTime_Validate();
void WQP_txtTransTime_Change();
void WQP_chkPLRepeat_Click();
void WQP_chkPLRandom_Click();
void WQP_cboTransType_Click();
void WQP_fcTransType();
void WQP_cmdApplyToAll_Click();
void WQP_setApplyToAllButton();
void WQP_fcSldRelLevel();
// A file row's start ("ST"), end ("EN") or file name ("FN") checked and the
// row, the item and the totals brought in step; true when accepted.
bool WQP_validatePLItem(int nGadgetNo, int nRow, const std::string& sKind);
// Gives item k its level on device row d from the playlist's level and its
// relative level, and applies it at once when the item plays or is about to.
void WQP_setItemLevel(int pAudPtr, int d);
// The item takes its list's pan on row d, heard at once where its file is open.
void WQP_setItemPan(int pAudPtr, int d);
// The playing files of the playlist shown take its rows' levels and pans as
// they now stand (after an undo or redo put them back).
void WQP_applySoundToPlayingItems();

// ---- The sixteen device rows: the playlist's devices, tracks, trims,
// levels and pans, copied into every file item and applied live.
void WQP_displayDevRows();
// A new file item takes the playlist's devices, levels and pans.
void WQP_giveItemPlaylistDevices(int pAudPtr);
void WQP_setcboPLLogicalDevsEnabled();
void WQP_setCboPLTracksEnabled(int n);
void WQP_fcLogicalDevP(int n);
void WQP_cboPLLogicalDev_Click(int n);
void WQP_cboPLTracks_Click(int n);
// After the files change: a row whose tracks are no longer offered (a track
// none of its files has) goes back to the default tracks under undo, its
// open files reopened to play them.
void WQP_fitTracksToFiles();
void WQP_cboSubTrim_Click(int n);
void WQP_fcSldLevelP(int n);
bool WQP_txtSubDBLevel_Validate(int n);
void WQP_fcTxtDBLevelP(int n);
void WQP_fcSldPanP(int n);
void WQP_btnPLCenter_Click(int n);
bool WQP_txtPan_Validate(int n);
void WQP_fcTxtPanP(int n);

// ---- The test transport and the file rows' browse and rename.
void WQP_transportBtnClick(int nButtonCode);
// The highlighted file starts again from its start.
void editPLRestart();
void WQP_cmdBrowse_Click(int nRow, int nMode);
void renamePlaylistFile();
