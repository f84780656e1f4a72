#pragma once
#include "windows/Pending.h"  // the panels' gadget records
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

// ---- Editor state: open, the cue, sub-cue and item being edited.
extern bool gbEditorOpen;
extern int nEditCuePtr;
extern int nEditSubPtr;
extern int nEditAudPtr;
bool editorIsActiveWindow();
// The editor asks for its display to be refreshed; the control-send panel
// shows a message after a preview, and since when (ms).
extern std::atomic<bool> gbEditDisplayRefreshReqd;
extern std::atomic<bool> gbEditMessageShown;
extern std::atomic<int64_t> gqEditMessageTime;
// Clears the two message texts of the control-send panel.
void WQM_clearMessages();
// Display-in-progress flags: while set, the undo recorders record nothing.
extern bool gbInDisplayCue;
extern bool gbInDisplaySub;
extern bool gbInDisplayProd;
extern bool gbInDisplayDevRows;
extern bool gbInEditUpdateDisplay;
extern bool gbInUndoOrRedo;
// The favourites list, up to six tool-bar button numbers in order (0 an
// empty slot), read from the preferences by the editor.
constexpr int JIX_EDITOR_FAV_SLOTS = 6;
extern int gaEditorFavBtn[JIX_EDITOR_FAV_SLOTS];

// ---- Unsaved changes and the save prompt.
void setUnsavedChanges(int nState);
// 1 when the user cancelled the save prompt or the save failed. Without a
// stand-in it asks nothing and, with nFlag set, rebuilds the production's
// side database while the cache has changed.
extern std::function<int(int nFlag)> gfnCheckDataChanged;
int checkDataChanged(int nFlag);

// ---- Editor core: structural edits and refreshes.
void setEditCueSubAudPtrs(int nCuePtr);
void resyncCuePtrs(int nCuePtr);
void delSubForSubPtr(int nSubPtr);
void delAudForAudPtr(int nAudPtr);
void moveOneSub(int nSubPtr, int nTargetCuePtr, int nTargetSubNo);
void setChildInfoForCue(int nCuePtr);
void autoSetNodeExpanded(int nCuePtr);
void renumberSubNos(int nCuePtr, int nFlag);
void fcEditLabelsFrozen();

// ---- Editor window and production tree: the buttons, the cue node's text,
// the side buttons, the last-clicked node key and its pending expand/collapse
// notice, the layout and lower pane.
void WET_setEditorButtons();
std::string WET_buildCueNodeText(int pCuePtr);
void WET_setTBSButtons();
extern int gnWETLastClickedNodeKey;
extern bool gbWETExpandCollapsePending;
void WET_Form_Resized(int nFlag);
void WET_setLowerPane(int nContainer);
// The display refresh and its last-shown state markers.
extern bool gbEditorDisplayRefreshReqd;
extern int gnWEDLastCueOrSubState;
extern int gnWEDLastAudState;
void setEditorSubDescrField(int pSubPtr);  // the txtSubDescr field of the sub-cue's panel
void setEditorCueDescrField(int pCuePtr);  // the cue panel's txtDescr field

// ---- Sub-cue editors.
// Audio-file editor's graph: the item last prepared and the folder last used.
extern int gnAudioFileDialogItem;
extern std::string gsAudioFileDialogFolder;
void samAddRequestDisplayThumbnails(int pSubPtr, int nDelayMs);
void WQF_applyAllLevelsReqd();
// Enables the audio-file panel's clear and reset buttons when the edited
// item differs from the defaults.
void WQF_setClearState();
void WQP_highlightPlayListRow(int pSubPtr);
void WQP_refreshReqd();
// Descriptions of live-input and enable/disable sub-cues.
std::string buildLiveInputDescr(int pSubPtr);
std::string WQJ_buildEnableDisableDesc(int pSubPtr);

// The editor window has the focus.
extern bool gbEditorActive;
// ---- What the control pass and the status check ask of the editor.
// The tree node still to be selected (-1 none), and the flag with which the
// editor holds back item validation while it is set up.
extern int nPendingNodeKey;
extern bool gbWETSuppressValidation;
void WET_publicNodeClick(int nNodeKey, int nFlag1, int nFlag2);
// Ends the editor's preview of a video/image or playlist sub-cue.
void editQAStop(int nFlag);
void editPLStop();
// The playlist editor's test mode (3 plays items on their own).
extern int gnPLTestMode;

// ---- Deferred-request work of the editor.
void WET_delayedCloseEditor();
void editStopLCSub();
void WET_importAudioFiles(int nImportMode, const std::string& sFiles, const std::string& sFolder);
void WET_mnuCreateOrResyncProdFolder_ModReturn(int nResult);
void displaySubAThumbnails2(int pSubPtr);
// A tree-node click is being handled; another click asks it to look again.
extern bool gbInNodeClick;
extern bool gbNodeClickWaiting;
bool editorWindowExists();
// Makes the editor window the active window.
void activateEditorWindow();
void WQA_processItemSelected(int pAudPtr, int nFlag1, int nFlag2);
void editUpdateDisplay(int nFlag);
void WQP_setCurrentRow(int nRow);
void WET_tbEditor_ButtonClick(int nButton);
// The video and image editor's "preview on output screen" check box.
extern bool gbPreviewOnOutputScreen;

// ---- Opens the editor on a cue (-1 the selected one); until the
// editor exists the main loop's request for it is noted.
void callEditor(int pCuePtr);

// ---- The editor's button refreshes after the main window opened it.
void WET_refreshTBSButtons();
void WET_refreshMiscButtons();

// ---- The memo editor's Preview button shows the preview's state.
void WQE_setPreviewBtn(int bPreviewOn);

// ---- The editor's production-folder menu items follow the save state.
void WET_setProdFolderMenuItems();
// Production-wide checks before a save and the check of the cue shown in the
// editor: non-zero when they pass (they show their own message otherwise).
int valProd();
int valCue(int nFlag);
// Sets the editor window's title from the production.
void WET_setWindowTitle();

// ---- No editor tree yet: no node to select.
void WET_setNode(int nNode);

// ---- What moving and stepping items ask of the audio-file, playlist and
// video/image panels (their progress sliders are in windows/Pending.h):
// whether the audio-file panel exists, its transport buttons, the playlist
// editor's test length, and the entry that shows an item.
extern bool bQFCreated;
void editSetDisplayButtonsF();
// The playlist editor's test length at each end of a file, -1 none.
extern int gnPLTestTime;
// Works out the test-mode total of the playlist shown in the editor.
void calcPLTestTime(int pSubPtr);
// The video/image timeline's entry that shows the item; 0 when none.
int WQA_getItemForAud(int pAudPtr);
// The playlist editor's row of an item; -1 none.
int WQP_getRowForAud(int pAudPtr);

// ---- The video and image editor while it fills its panel for a sub-cue
// (pictures on its preview then cut), and its own copies of image numbers.
extern bool gbWQAFillingPanel;
void WQA_updateCommonImageNo(int nOldImageNo, int nNewImageNo);

// ---- Display panels: a memo's progress moved or rewound on its panel.
void WQE_reposMemo(int pSubPtr, int nPos);

// ---- The audio-file panel's state that its graph reads: the device row the
// graph shows (-1 none) and the level point shown in the device rows.
struct tyWQFState {
  int nCurrDevNo = -1;
  bool bLevelPointCurrent = false;
  int nCurrLevelPointType = 0;
  int nCurrLevelPointTime = 0;
};
extern tyWQFState rWQF;
// The zoom track bar moved (or bForce): the view follows it; 1 when it acted.
int WQF_processZoom(int bForce);
// No view controls yet to enable.
void WQF_setViewControls();
// No position slider yet to set from the view.
void WQF_setPosSlider();

// ---- The video/image panel's previews of the current item: at its start
// and at a position (ms); nothing is drawn until the panel exists.
void WQA_drawPreviewImage2(int nUnused);
void WQA_drawPreviewPosImage2(int nTimeMs);

// ---- The control-send panel's MIDI capture: the captured message's text
// goes into its free-format message field, its capture status says "Done",
// its capture button gets its caption back and its capture-port chooser is
// enabled again. Until that panel is built the text is only kept here. Called
// on the MIDI input callback's thread.
extern std::string gsWQMCapturedMidi;
void WQM_showMidiCapture(const std::string& sText);

// Registers the editor window's keyboard shortcuts again (after the options
// window changed them).
void WET_setKeyboardShortcuts(int nWindowNo);
