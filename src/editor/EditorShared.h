#pragma once
// What the cue editor's core (CueEditor.h, fmEditTree.h, fmEditCue.h,
// fmEditSub.h) shares with the sub-cue panels of types A to U: the panels'
// frames registered with the editor's switchboard, the routing of their
// events, the preview's display marks and the panels' procedures the core
// calls, each built in its panel's own files.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editor/CueEditor.h"
#include "editor/fmEditCue.h"
#include "editor/fmEditQF.h"
#include "editor/fmEditSub.h"
#include "editor/fmEditTree.h"
#include "windows/AudFilePanelBuilder.h"
#include "windows/Menus.h"
#include "windows/SubPanelVideo.h"  // the panels' gadget records

struct tyEditorPanel;

bool editorIsActiveWindow();
// An editor box the operator is in, or has typed into and not yet left: a
// display refresh that writes a level over it would replace what is being
// typed, and leaving the box would then store that level instead.
bool editorFieldBeingTyped(int nField);
// The editor asks for its display to be refreshed; the control-send panel
// shows a message after a preview, and since when (ms).
extern std::atomic<bool> gbEditDisplayRefreshReqd;
extern std::atomic<bool> gbEditMessageShown;
extern std::atomic<int64_t> gqEditMessageTime;
// Clears the two message texts of the control-send panel (any thread).
void WQM_clearMessages();
// Set while a sub-cue panel is filled (displaySub) and while the device
// rows are filled: the undo recorders record nothing.
extern bool gbInDisplaySub;
extern bool gbInDisplayDevRows;

// ---- The editor's display refresh and its last-shown state markers.
extern bool gbEditorDisplayRefreshReqd;
extern int gnWEDLastCueOrSubState;
extern int gnWEDLastAudState;
void setEditorSubDescrField(int pSubPtr);  // the txtSubDescr field of the sub-cue's panel
void setEditorCueDescrField(int pCuePtr);  // the cue panel's txtDescr field
// A tree expand or collapse by the user is waiting to be noted.
extern bool gbWETExpandCollapsePending;

// ---- The sub-cue panels' frames: registered with the editor's switchboard
// (model/EditorPanels.h) when the editor window is built.
void registerEditorPanels();
// A gadget of a sub-cue panel by type letter, registered name and array
// index; 0 while the panel has no such gadget.
int subPanelGadget(const char* sType, const char* sName, int nIndex);
// The current event of a sub-cue panel's gadget.
void editorSubPanelEvent(tyEditorPanel& rPanel);
// The left button was released, or a key, with a gadget of the editor focused.
void editorLeftButtonReleased(int nGadgetNo);
void editorKeyReleased(int nGadgetNo);
// While set, the device combos' change handlers ignore their changes.
extern bool gbWQDevCboIgnoreChanges;
// The cue-list tools and import windows of the editor's menus, by menu item.
void openEditorToolWindow(int nMenuItem);
// Whether such a window is offered now: its menu item is enabled.
bool editorToolOffered(int nMenuItem);

// ---- The order of a sub-cue's items under undo. The sub-cue's undo record
// does not hold its items' links, so a change of order records each item of
// the chain before it (the item and its undo handle) and after it.
std::vector<std::pair<int, int>> preChangeItemLinks(int pSubPtr, const char* sDescr);
void postChangeItemLinks(const std::vector<std::pair<int, int>>& aLinks);

// ---- Audio-file panel (type F).
// Fills the new audio-file sub-cue's item from a file, or the place-holder text.
void createCueOrSubTypeF(const std::string& sFileName);
// A panel's transport buttons were clicked; the control thread then asks for a refresh.
extern std::atomic<bool> gbTransportClicked;

// ---- Video and image panel (type A).
extern bool gbPreviewOnOutputScreen;
void samAddRequestDisplayThumbnails(int pSubPtr, int nDelayMs);
void displaySubAThumbnails2(int pSubPtr);
void editQAStop(int nFlag);
void WQA_processItemSelected(int nItem, int bUseKeys, int bDrawPreview);
// The timeline's entry that a thumbnail click on the item pAudPtr (-1: the
// empty row at the end) selects once it is carried out; -1 when the rows no
// longer hold it.
int WQA_rowOfClickedItem(int pAudPtr);
// The timeline's entry that shows the item; 0 when none.
int WQA_getItemForAud(int pAudPtr);
void WQA_setCurrentItem(int nEntry, int nFlag);
extern bool gbWQAFillingPanel;
void WQA_updateCommonImageNo(int nOldImageNo, int nNewImageNo);
void WQA_drawPreviewImage2(int nUnused);
void WQA_drawPreviewPosImage2(int nTimeMs);
void WQA_clearPreviewOnOutputScreen(int nScreen);
// The preview on the output screen moves to screen nScreen: the screen it
// leaves is painted black, and the output targets are made again when asked
// or when that screen has no window yet.
void WQA_movePreviewToScreen(int nScreen, bool bRebuild);
// The output targets were made again: the position and size sliders step
// by a pixel of the shown sub-cue's screen, which may have had no target
// (and so no size) when it was chosen.
void WQA_outputTargetsRebuilt();
void WQA_populateCboVidAudLogicalDevs();
void WQA_positionVideoForOption();
void WQA_SetTransportButtons();
void WQA_doSubTotals();
// The video and image panel's handlers built with their own parts later.
void WQA_clearCurrentInfo();
void WQA_fcLogicalDevA();
void WQA_fcSldLevelA();
void WQA_fcSldPanA();
void WQA_fcSldRelLevel();
// The edited video sub-cue's level and pan given again to its open items.
void WQA_applySoundToPlayingItems();
// The video/image sub-cue j's level, as it now stands, heard at once on its
// items that play (or would start at it).
void WQA_levelToPlayingItems(int j);
void WQA_sldAspectRatio_Common();
void WQA_sldSize_Common();
void WQA_sldXPos_Common();
void WQA_sldYPos_Common();
void WQA_sldProgress_Common(int nSliderEvent);
void WQA_mnuRotate_Click(int nId);
void WQA_mnuOther_Click(int nId);
void WQA_transportBtnClick(int nButton);
// The row's thumbnail from the item's picture, and the row's frame drawn.
void WQA_drawTimeLineImage(int nRow);
void WQA_drawTimeLineImage2(int nRow);
void WQA_highlightItem(int nFlag);
void WQA_cboAspectRatioType_Click();
void WQA_cboOutputScreen_Click();
void WQA_cboSubTrim_Click();
void WQA_cboVidAudLogicalDev_Click();
void WQA_chkContinuous_Click();
void WQA_chkLogo_Click();
void WQA_chkPauseAtEnd_Click();
void WQA_chkPLRepeat_Click();
void WQA_chkShowFileFolders();
void WQA_chkPreviewOnOutputScreen();
void WQA_cmdBrowse_Click(int nFlag);
void WQA_renameFile();
void WQA_cvsPreviewEvent();
void WQA_mbgOther_Click();
void WQA_mbgRotate_Click();
// Shows the video or the still-image field group; neither when bNeither.
void WQA_fcFileFormat(int bNeither);
void WQA_displayRotateInfo(int bMixed);
int WQA_cboTransType_Click(int bSeveral, int bFirst, int nRow);
int WQA_txtQATransTime_Validate(int bSeveral, int bFirst, int nRow);
int WQA_multiItemValidate();
int WQA_txtFadeInTime_Validate();
int WQA_txtFadeOutTime_Validate();
int WQA_txtSubDBLevel_Validate();
int WQA_txtPan_Validate();

// ---- Memo panel (type E).
// The memo's formatting tool bar and its status bar, made in the memo panel's
// open editing box; their numbers. The screens the memo combo lists.
int WQE_createToolbar();
int WQE_createStatusBar();
void WQE_populateCboMemoScreen();
void WQE_setPreviewBtn(int bPreviewOn);
void WQE_reposMemo(int pSubPtr, int nPos);
void WQE_closeMemoPreviewIfReqd();

// ---- Control send (M), level change (L), playlist (P).
void editSetDisplayButtonsM();
void wqmShowTestStatus();
bool clearCtrlSendItemIfNotBuilt(int nMessage);
bool valCtrlSendItem(int nMessage);
// The MIDI capture's text, from the MIDI input thread.
void WQM_showMidiCapture(const std::string& sText);
// Ends the test of level change pSubPtr (-1: the one the editor shows).
void editStopLCSub(int pSubPtr = -1);
// Ends the tests that have run their time (the control thread marked them).
void editStopDueLCSubs();
void editSetDisplayButtonsL();
int lcLevelSlider(int nDevNo);
int lcPanSlider(int nDevNo);
std::string wqlTargetComboText();
void wqlShowTargetNote(const std::string& sNote, int nEarlierCue, int nEarlierSub);
std::string buildLCCueForCBO(int pSubPtr);
void editPLStop();
extern int gnPLTestMode;
extern int gnPLTestSegment;
void calcPLTestTime(int pSubPtr);
// The end of a list's progress slider in the editor, the total its place
// counts in: the whole list's while the show plays it, else nTestMax (the
// preview's total under the test mode).
int listProgressMax(const tySub& s, int nTestMax);
// Returns a playlist or video and image sub-cue to its first item after a
// preview, every opened item ready at its start (own file: the playlist
// editor's later).
void resetPlayList(int pSubPtr);
int WQP_getRowForAud(int pAudPtr);
void WQP_setCurrentRow(int nRow);
void WQP_highlightPlayListRow(int pSubPtr);
void WQP_populateCboPLLogicalDevs();
void WQP_doPLTotals();
void WQP_resetSubDescrIfReqd(const std::string& sSubType);
void displaySubP(int pSubPtr);
void editSetDisplayButtonsP();
void createAudTypeP(const std::string& sFileName);
