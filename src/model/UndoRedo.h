#pragma once
// Undo history of the production: groups (one per user action), items (one per
// changed record within a group), whole-record copies taken before and after a
// change, the typed change recorders the editors call, and the replay that
// puts a group back or forward. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "model/CueCommon.h"

// Record kinds an undo item or group is about.
constexpr int UNDO_TYPE_PROD = 2;
constexpr int UNDO_TYPE_CUE = 4;
constexpr int UNDO_TYPE_SUB = 8;
constexpr int UNDO_TYPE_AUD = 16;

constexpr int JIX_UNDO_ACTION_CHANGE = 201;
constexpr int JIX_UNDO_ACTION_ADD = 202;
constexpr int JIX_UNDO_ACTION_DELETE = 203;
constexpr int JIX_UNDO_ACTION_MOVE_CUE = 204;
constexpr int JIX_UNDO_ACTION_MOVE_SUB = 205;
constexpr int JIX_UNDO_ACTION_RENUMBER_CUES = 206;
constexpr int JIX_UNDO_ACTION_MULTI_CUE_COPY_ETC = 207;
constexpr int JIX_UNDO_ACTION_MAKE_JIX_CUE_FROM_SUBS = 208;
constexpr int JIX_UNDO_ACTION_ADD_CUE = 209;
constexpr int JIX_UNDO_ACTION_ADD_SUB = 210;
constexpr int JIX_UNDO_ACTION_ADD_AUD = 211;
constexpr int JIX_UNDO_ACTION_DRAG = 212;
constexpr int JIX_UNDO_ACTION_BULK_EDIT = 216;
constexpr int JIX_UNDO_ACTION_IMPORT_FILES = 217;

// Refresh flags: what an undo or redo of a group must redo afterwards.
constexpr int JIX_UNDO_FLAG_PHYS_DEVS = 0x0001;
constexpr int JIX_UNDO_FLAG_CUE_PTRS = 0x0002;
constexpr int JIX_UNDO_FLAG_TREE = 0x0004 | 0x0008 | 0x0010;
constexpr int JIX_UNDO_FLAG_OPEN_FILE = 0x0020;
constexpr int JIX_UNDO_FLAG_SUB_PANEL = 0x0080;
constexpr int JIX_UNDO_FLAG_PLAY_ORDER = 0x0100;
constexpr int JIX_UNDO_FLAG_MASTER_FADER = 0x0400;
constexpr int JIX_UNDO_FLAG_PROD_TITLE = 0x0800;
constexpr int JIX_UNDO_FLAG_CUE_ROW = 0x1000;
constexpr int JIX_UNDO_FLAG_PROD_GLOBALS = 0x4000;

// Bit 30 of an item handle: this call decided the group of the current action.
constexpr int JIX_UNDO_OWNER_MARK = 0x40000000;
constexpr int JIX_UNDO_ITEM_MASK = 0x00FFFFFF;

// The control record. The eight copy pointers keep this order everywhere
// (aCopyPtrAtOpen of a group).
struct tyUndo {
  int32_t nUndoGroupPtr = -1;
  int32_t nMaxUndoGroupPtr = -1;
  int32_t nMaxUndoItemPtr = 0;
  int32_t nUndoItemPtr = 0;
  int32_t nLastUndoItemId = 5000;
  int32_t nLastUndoGroupId = 1000;
  int32_t nUndoGroupIdAtSave = -1;
  int32_t nCurrUndoGroupId = -1;
  int32_t nActionUndoGroupId = -1;
  int32_t nProdB4Ptr = -1;
  int32_t nCueB4Ptr = -1;
  int32_t nSubB4Ptr = -1;
  int32_t nAudB4Ptr = -1;
  int32_t nProdAFPtr = -1;
  int32_t nCueAFPtr = -1;
  int32_t nSubAFPtr = -1;
  int32_t nAudAFPtr = -1;
  // An edit kept without an undo item was made since the last save.
  bool bChangedWithoutUndo = false;
};

struct tyUndoGroup {
  int32_t nUndoGroupId = 0;
  int32_t nUndoType = 0;
  int32_t nItemId = 0;
  int32_t nAction = 0;
  int32_t nSubRef = -1;
  std::string sDescr;
  int32_t nNodeKey = 0;
  int32_t nItemPtrAtOpen = 0;
  int32_t aCopyPtrAtOpen[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

struct tyUndoItem {
  int32_t nUndoItemId = 0;
  int32_t nUndoGroupId = 0;
  bool bNoChange = false;
  int32_t nItemType = 0;
  int32_t nItemId = 0;
  int32_t nAction = 0;
  int32_t nFlags = 0;
  int32_t nPtrBefore = -1;
  int32_t nPtrAfter = -1;
  int32_t nB4Ptr = -1;
  int32_t nAFPtr = -1;
  std::string sDescr;
  std::string sValueB4;
  int32_t nValueB4 = 0;
  float fValueB4 = 0.0f;
};

// One whole-record copy, tagged with the item and group it belongs to.
template <class T>
struct tyUndoCopy {
  int32_t nUndoItemId = 0;
  int32_t nUndoGroupId = 0;
  T rRec{};
};

constexpr int JIX_UNDO_VALUE_STRING = 0;
constexpr int JIX_UNDO_VALUE_LONG = 1;
constexpr int JIX_UNDO_VALUE_FLOAT = 2;

struct tyUndoValue {
  int32_t nValueType = JIX_UNDO_VALUE_STRING;
  std::string sValue;
  int32_t nValue = 0;
  float fValue = 0.0f;
};

// Filled by each replay call for the editor's undo and redo command.
struct tyUndoRedoResult {
  int32_t nCuePtr1 = -1;
  int32_t nCuePtr2 = -1;
  int32_t nSubPtr = -1;
  int32_t nAudPtr = -1;
  int32_t nAllTypes = 0;
  int32_t nAllFlags = 0;
  // Every item replayed put in, took out or moved a whole cue, changing no
  // other record: the tree and the grid need only those cues' rows.
  bool bWholeCuesOnly = true;
  // The ids of the cues put back whole (the Undo of a delete, the Redo of an add).
  std::vector<int> aCueIdsPutIn;
  // The ids of the cues whose sub-cues or items had a field put back: their
  // rows in the cue list show those fields.
  std::vector<int> aCueIdsOfFieldsPutBack;
  // The production header put back gave the device maps' devices other names,
  // or put the production on another device map.
  bool bDevNamesFollowed = false;
};

extern tyUndo grUndo;
extern tyUndoValue grUndoValue;
extern std::vector<tyUndoGroup> gaUndoGroup;  // indexes from 0
extern std::vector<tyUndoItem> gaUndoItem;    // indexes from 1
extern std::vector<tyUndoCopy<tyProd>> gaUndoProdB4, gaUndoProdAF;
extern std::vector<tyUndoCopy<tyCue>> gaUndoCueB4, gaUndoCueAF;
extern std::vector<tyUndoCopy<tySub>> gaUndoSubB4, gaUndoSubAF;
extern std::vector<tyUndoCopy<tyAud>> gaUndoAudB4, gaUndoAudAF;
extern bool gbUndoItemExisted;
extern std::string gsUndoRedoText;
extern std::string gsUndoRedoListMode;

// Undo records and groups.
void initUndoItems();
void clearUndoItems();
// The live device maps kept with a production item (before or after the
// change), for a change that makes edited maps live: its Undo and Redo put
// them back with the production record.
void keepLiveDevMapsWithItem(int32_t nHandle, bool bAfter);
void forgetKeptDevMaps();
int32_t preChangeItemInfo(int nUndoType, int nRecPtr, int nItemId, int nAction, int nFlags,
                          int nSubRef, const std::string& sDescr);
void newUndoGroup(int nUndoType, int nItemId, int nAction, int nRecPtr, int nSubRef,
                  const std::string& sDescr);
bool postChangeItemInfo(int32_t nHandle, int nRecPtrAfter, const std::string& sDescr);
void cancelGroupIfReqd();
bool changedSinceLastSave();
void setLatestUndoGroupIdAtSave();
// An edit that has no undo item of its own still leaves the production to be
// saved, until the next save, and is a change for the recovery file.
void noteChangeWithoutUndo();
std::string decodeUndoType(int nUndoType);
std::string decodeUndoAction(int nUndoAction);

// While one lives, a change recorded for undo leaves the editor's buttons
// and the save menu as they are, and they are brought up to date once when
// the last one goes: for an operation that records a change for each item of
// a whole production.
class UndoButtonsHeld {
 public:
  UndoButtonsHeld();
  ~UndoButtonsHeld();
  UndoButtonsHeld(const UndoButtonsHeld&) = delete;
  UndoButtonsHeld& operator=(const UndoButtonsHeld&) = delete;
};

// Typed change recorders. Before side: (old value, sDescr, nPtr, nAction, nIndex,
// nFlags, nIdIfNone) -> handle. After side: (nHandle, new value, nPtr, nIndex, sDescr).
int32_t preChangeProdV(const std::string& sDescr, int nPtr, int nAction, int nIndex, int nFlags,
                       int nIdIfNone = 0);
int32_t preChangeCueV(const std::string& sDescr, int nPtr, int nAction, int nIndex, int nFlags,
                      int nIdIfNone = 0);
int32_t preChangeSubV(const std::string& sDescr, int nPtr, int nAction, int nIndex, int nFlags,
                      int nIdIfNone = 0);
int32_t preChangeAud(const std::string& sDescr, int nPtr, int nAction, int nIndex, int nFlags,
                     int nIdIfNone = 0);
int32_t postChangeProdV(int32_t nHandle, int nPtr, int nIndex, const std::string& sDescr);
int32_t postChangeCueV(int32_t nHandle, int nPtr, int nIndex, const std::string& sDescr);
int32_t postChangeSubV(int32_t nHandle, int nPtr, int nIndex, const std::string& sDescr,
                       bool bCloseCue);
int32_t postChangeAudV(int32_t nHandle, int nPtr, int nIndex, const std::string& sDescr,
                       bool bCloseCue);

int32_t preChangeProdL(int32_t nOld, const std::string& sDescr, int nPtr = -5,
                       int nAction = JIX_UNDO_ACTION_CHANGE, int nIndex = -1, int nFlags = 0,
                       int nIdIfNone = 0);
int32_t preChangeProdF(float fOld, const std::string& sDescr, int nPtr = -5,
                       int nAction = JIX_UNDO_ACTION_CHANGE, int nIndex = -1, int nFlags = 0,
                       int nIdIfNone = 0);
int32_t preChangeProdS(const std::string& sOld, const std::string& sDescr, int nPtr = -5,
                       int nAction = JIX_UNDO_ACTION_CHANGE, int nIndex = -1, int nFlags = 0,
                       int nIdIfNone = 0);
int32_t postChangeProdL(int32_t nHandle, int32_t nNew, int nPtr = -5, int nIndex = -1,
                        const std::string& sDescr = "");
int32_t postChangeProdF(int32_t nHandle, float fNew, int nPtr = -5, int nIndex = -1,
                        const std::string& sDescr = "");
int32_t postChangeProdS(int32_t nHandle, const std::string& sNew, int nPtr = -5, int nIndex = -1,
                        const std::string& sDescr = "");

int32_t preChangeCueL(int32_t nOld, const std::string& sDescr, int nPtr = -5,
                      int nAction = JIX_UNDO_ACTION_CHANGE, int nIndex = -1, int nFlags = 0,
                      int nIdIfNone = 0);
int32_t preChangeCueS(const std::string& sOld, const std::string& sDescr, int nPtr = -5,
                      int nAction = JIX_UNDO_ACTION_CHANGE, int nIndex = -1, int nFlags = 0,
                      int nIdIfNone = 0);
int32_t postChangeCueL(int32_t nHandle, int32_t nNew, int nPtr = -5, int nIndex = -1,
                       const std::string& sDescr = "");
int32_t postChangeCueS(int32_t nHandle, const std::string& sNew, int nPtr = -5, int nIndex = -1,
                       const std::string& sDescr = "");

int32_t preChangeSubL(int32_t nOld, const std::string& sDescr, int nPtr = -5,
                      int nAction = JIX_UNDO_ACTION_CHANGE, int nIndex = -1, int nFlags = 0,
                      int nIdIfNone = 0);
int32_t preChangeSubF(float fOld, const std::string& sDescr, int nPtr = -5,
                      int nAction = JIX_UNDO_ACTION_CHANGE, int nIndex = -1, int nFlags = 0,
                      int nIdIfNone = 0);
int32_t preChangeSubS(const std::string& sOld, const std::string& sDescr, int nPtr = -5,
                      int nAction = JIX_UNDO_ACTION_CHANGE, int nIndex = -1, int nFlags = 0,
                      int nIdIfNone = 0);
int32_t postChangeSubL(int32_t nHandle, int32_t nNew, int nPtr = -5, int nIndex = -1,
                       const std::string& sDescr = "");
int32_t postChangeSubF(int32_t nHandle, float fNew, int nPtr = -5, int nIndex = -1,
                       const std::string& sDescr = "");
int32_t postChangeSubS(int32_t nHandle, const std::string& sNew, int nPtr = -5, int nIndex = -1,
                       const std::string& sDescr = "");
int32_t postChangeSubL2(int32_t nHandle, int32_t nNew, int nPtr = -5, int nIndex = -1,
                        const std::string& sDescr = "");
int32_t postChangeSubF2(int32_t nHandle, float fNew, int nPtr = -5, int nIndex = -1,
                        const std::string& sDescr = "");
int32_t postChangeSubS2(int32_t nHandle, const std::string& sNew, int nPtr = -5, int nIndex = -1,
                        const std::string& sDescr = "");

int32_t preChangeAudL(int32_t nOld, const std::string& sDescr, int nPtr = -5,
                      int nAction = JIX_UNDO_ACTION_CHANGE, int nIndex = -1, int nFlags = 0,
                      int nIdIfNone = 0);
int32_t preChangeAudF(float fOld, const std::string& sDescr, int nPtr = -5,
                      int nAction = JIX_UNDO_ACTION_CHANGE, int nIndex = -1, int nFlags = 0,
                      int nIdIfNone = 0);
int32_t preChangeAudS(const std::string& sOld, const std::string& sDescr, int nPtr = -5,
                      int nAction = JIX_UNDO_ACTION_CHANGE, int nIndex = -1, int nFlags = 0,
                      int nIdIfNone = 0);
int32_t postChangeAudL(int32_t nHandle, int32_t nNew, int nPtr = -5, int nIndex = -1,
                       const std::string& sDescr = "");
int32_t postChangeAudF(int32_t nHandle, float fNew, int nPtr = -5, int nIndex = -1,
                       const std::string& sDescr = "");
int32_t postChangeAudS(int32_t nHandle, const std::string& sNew, int nPtr = -5, int nIndex = -1,
                       const std::string& sDescr = "");
int32_t postChangeAudL2(int32_t nHandle, int32_t nNew, int nPtr = -5, int nIndex = -1,
                        const std::string& sDescr = "");
int32_t postChangeAudF2(int32_t nHandle, float fNew, int nPtr = -5, int nIndex = -1,
                        const std::string& sDescr = "");
int32_t postChangeAudS2(int32_t nHandle, const std::string& sNew, int nPtr = -5, int nIndex = -1,
                        const std::string& sDescr = "");

// Undo and redo replay.
int32_t undoLastGroup(tyUndoRedoResult& rResult);
int32_t redoLastGroup(tyUndoRedoResult& rResult);
bool undoAvailable();
bool redoAvailable();
void buildUndoRedoList(bool bUndo);
void preserveCueCurrInfo(int nCuePtr);
void preserveSubCurrInfo(int nSubPtr);
void preserveAudCurrInfo(int nAudPtr);
