#pragma once
// The editor window (window 11, code WET): its loading, layout, title, event
// dispatch and close; the production tree with its node click, mailbox and
// drop; the category tool bar, the side buttons and the favourites; undo and
// redo from the editor; the import of audio files as cues. Main thread only,
// except WET_publicNodeClick, which any thread may call.
#include <string>

#include "windows/EditorBuilders.h"  // the window's gadgets (gWET) and sizes (grWET)

// ---- Editor window and event dispatch.
// Set when WET_Form_Load built the window; cleared when the editor closes.
extern bool bEditorWindowLoaded;
extern std::string sEditorTitleBase;
void WET_Form_Load();
int WET_EventHandler();
int WET_Form_Unload();
void WET_delayedCloseEditor();
void WET_Form_Resized(int bForce);
void WET_setsplEditVPos(int bUseMaximum);
void WET_splEditVRepositioned();
void WET_moveWindowEvent();
void WET_setWindowTitle();
void WET_setKeyboardShortcuts(int nWindowNo);
bool WET_validateDisplayedItem();
void WET_processSave();
int WET_applyChangesWrapper();
void WET_processFindCue();
void WET_mnuRecentFile_Click(int nIndex);
void WET_mnuCreateOrResyncProdFolder_ModReturn(int nResult);
void WET_setProdFolderMenuItems();
void WET_setEditMenuRFL();
// Puts a sub-cue panel's scroll area in the place below the cue panel, filling
// it (0: the one last put there; -1: forgets it, its window has gone).
void WET_setLowerPane(int nContainer);
bool editorWindowExists();
bool editorIsActiveWindow();
void activateEditorWindow();

// ---- Production tree.
extern int nCurrNodeKey;
extern int nCurrNodeType;
extern int nSelNodeCuePtr;
extern int nSelNodeSubPtr;
extern bool bForceRedisplay;
// Mailbox: the key of a node to be selected, -1 empty; written and read
// without a lock by the main and control threads.
extern int nPendingNodeKey;
extern bool bNodeClickBusy;
extern bool bNodeClickSuperseded;
extern bool bNodeValFailed;
extern bool bPublicNodeClickBusy;
extern std::string sSelCueInfo;
extern std::string sSelNodeInfo;
// The drop in progress on the tree, and the tree item selected when a drag entered it.
extern bool gbDropInProgress;
extern int gnDragStartTreeItem;
void WET_publicNodeClick(int nNodeKey, int bCallerHoldsLock, int bNoDisplay);
void WET_doNodeClick(int nNodeKey, int bNoDisplay);
// Notes a cue the editor arrives at that has played to its end, and its
// sub-cues that have, so that leaving the cue puts it back at its end.
void noteCueFoundCompleted(int nCue);
void WET_tvwProdTree_NodeClick();
void WET_setNode(int nNodeKey);
void WET_setSelectedNodeInfo();
int WET_checkNodeKeyExists(int nNodeKey);
int WET_getNodeNoForNodeKey(int nNodeKey);
int WET_getCueIndexForNodeKey(int nNodeKey);
std::string WET_buildCueNodeText(int pCuePtr);
void WET_setProdNodeText();
void WET_tvwProdTree_DropFiles(const std::string& sFiles);

// ---- Tool bars, side buttons and favourites.
// The six favourite slots: tool-bar add buttons 25 to 53, 0 empty.
constexpr int JIX_EDITOR_FAV_SLOTS = 6;
extern int gaEditorFavBtn[JIX_EDITOR_FAV_SLOTS];
// The codes of the add buttons 25 to 53, in button order.
extern const char* const kEditorFavCodes;
void WET_tbEditor_ButtonClick(int nButtonId);
void WET_tbEditor_CategoryClick(int nCategoryId);
void WET_mnuFav_Click(int nMenuItem);
int WET_getFavBtnForMenuItem(int nMenuItem);
void WET_loadFavArray();
void WET_unloadFavArray();
void WET_imgButtonTBS_Click(int nCode);
void WET_setTBSButtons();
// How many times WET_setTBSButtons has set the side buttons: a caller that
// may click a node sets them itself only when the click did not.
int WET_countTBSButtonSettings();
// The texts that name the node shown, when pCuePtr is its cue: the
// selected-node texts, the side buttons' tips and the tree menu's items.
void WET_refreshSelectedNodeTexts(int pCuePtr);
void WET_enableTBSButton(int nCode, int bEnabled, const std::string& sToolTip);
int WET_getTBSIndex(int nCode);
void WET_refreshTBSButtons();
void WET_refreshTBSButton(int nCode);
void WET_setTBTButtons();
void WET_enableTBTButton(int nButtonId, int bEnabled);
void WET_setTBTButtonToolTip(int nButtonId, const std::string& sText);
void WET_setEditorButtons();
void WET_refreshMiscButtons();
void WET_refreshMiscButton(int nGadgetNo);
// The type of an add button or add menu item: "QF" adds a cue, "SF" a sub-cue; "" none.
std::string WET_addTypeForButton(int nButtonId);
std::string WET_addTypeForMenuItem(int nMenuItem);
// Adds as the tool bar's add button or the add menu item of that code does.
void WET_addByCode(const std::string& sCode);

// ---- Undo and redo from the editor.
extern bool gbInUndoOrRedo;
void WET_performUndoOrRedoChanges(int bUndo, int nCount);
void WET_showUndoRedoList(int bUndo);
void WET_hideUndoRedoList();
void WET_mnuUndoRedo_Click(int n);

// ---- Importing audio files as cues: type 1 one cue per file, 2 one playlist
// cue. gbImportingAudioFiles (mainwin/MainWindowState.h) is raised while it runs.
int WET_importAudioFiles(int nImportType, const std::string& sTitle, int bListGiven, const std::string& sList,
                         int bPlaceHolder);
