// Undo records and groups: the history arrays, the rule that joins a change to
// the current group or opens a new one, the cancelling of a group in which
// nothing changed, and the saved position.
#include "model/UndoRedo.h"

#include <unordered_map>

#include "common/StringUtils.h"
#include "prodfile/ChangeState.h"
#include "model/ProdTree.h"
#include "model/RecordEdits.h"
#include "ui/PreWindows.h"
#include "startup/Lang.h"
#include "platform/sys/Sys.h"

tyUndo grUndo;
tyUndoValue grUndoValue;
std::vector<tyUndoGroup> gaUndoGroup;
std::vector<tyUndoItem> gaUndoItem;
std::vector<tyUndoCopy<tyProd>> gaUndoProdB4, gaUndoProdAF;
std::vector<tyUndoCopy<tyCue>> gaUndoCueB4, gaUndoCueAF;
std::vector<tyUndoCopy<tySub>> gaUndoSubB4, gaUndoSubAF;
std::vector<tyUndoCopy<tyAud>> gaUndoAudB4, gaUndoAudAF;
bool gbUndoItemExisted = false;

namespace {

bool gbUndoArraysDimensioned = false;

// An array whose new index reaches its upper bound grows to the index plus 100.
template <class T>
void growForIndex(std::vector<T>& a, int nIndex) {
  if (nIndex >= static_cast<int>(a.size()) - 1) a.resize(static_cast<size_t>(nIndex) + 101);
}

// Line feeds become spaces, then leading and trailing spaces go.
std::string prepareUndoDescr(const std::string& sDescr) {
  std::string s = sDescr;
  for (char& c : s)
    if (c == '\n') c = ' ';
  return trimBlanks(s);
}

int currentCopyPtr(int n) {
  const int32_t* p[8] = {&grUndo.nProdB4Ptr, &grUndo.nCueB4Ptr, &grUndo.nSubB4Ptr,
                         &grUndo.nAudB4Ptr,  &grUndo.nProdAFPtr, &grUndo.nCueAFPtr,
                         &grUndo.nSubAFPtr,  &grUndo.nAudAFPtr};
  return *p[n];
}

void restoreCopyPtrs(const tyUndoGroup& g) {
  int32_t* p[8] = {&grUndo.nProdB4Ptr, &grUndo.nCueB4Ptr, &grUndo.nSubB4Ptr, &grUndo.nAudB4Ptr,
                   &grUndo.nProdAFPtr, &grUndo.nCueAFPtr, &grUndo.nSubAFPtr, &grUndo.nAudAFPtr};
  for (int n = 0; n < 8; n++) *p[n] = g.aCopyPtrAtOpen[n];
}

int groupIdAtPtr(int nGroupPtr) {
  if (nGroupPtr < 0 || nGroupPtr >= static_cast<int>(gaUndoGroup.size())) return -1;
  return gaUndoGroup[nGroupPtr].nUndoGroupId;
}

// A group opened while groups wait to be redone takes the first of their
// places. Until the group records a change, that group and the end of the
// history are kept here, so that a group cancelled for changing nothing
// gives them back: only a change drops what could be redone.
struct tyRedoKept {
  int32_t nGroupId = -1;  // the group opened in their place; -1 nothing kept
  tyUndoGroup rGroup;
  int32_t nMaxUndoGroupPtr = -1;
  int32_t nMaxUndoItemPtr = 0;
};
tyRedoKept grRedoKept;

// The items of the current group by record kind and id, so that a group
// that records thousands of items finds each without walking them all. It
// holds for the items 1 .. nItemPtr of group nGroupId, the latest item of
// each key; another group or item count builds it again from the items.
struct tyGroupItems {
  int nGroupId = -1;
  int nItemPtr = -1;
  std::unordered_map<long long, int> mItem;
};
tyGroupItems grGroupItems;

long long itemKey(int nUndoType, int nItemId) {
  return static_cast<long long>(nUndoType) * (1LL << 32) + static_cast<unsigned int>(nItemId);
}

tyGroupItems& currentGroupItems() {
  tyGroupItems& x = grGroupItems;
  if (x.nGroupId == grUndo.nCurrUndoGroupId && x.nItemPtr == grUndo.nUndoItemPtr) return x;
  x.nGroupId = grUndo.nCurrUndoGroupId;
  x.nItemPtr = grUndo.nUndoItemPtr;
  x.mItem.clear();
  for (int i = 1; i <= grUndo.nUndoItemPtr; i++) {
    const tyUndoItem& r = gaUndoItem[i];
    if (r.nUndoGroupId == x.nGroupId) x.mItem[itemKey(r.nItemType, r.nItemId)] = i;
  }
  return x;
}

bool isAddAction(int nAction) {
  return nAction == JIX_UNDO_ACTION_ADD || nAction == JIX_UNDO_ACTION_ADD_CUE ||
         nAction == JIX_UNDO_ACTION_ADD_SUB || nAction == JIX_UNDO_ACTION_ADD_AUD;
}

}  // namespace

void initUndoItems() {
  if (!gbUndoArraysDimensioned) {
    gaUndoGroup.assign(11, tyUndoGroup{});
    gaUndoItem.assign(11, tyUndoItem{});
    // The record copies get their slots as changes are recorded: eleven
    // production copies made ahead would hold over 11 MB from the start for
    // a production that may never be edited.
    for (auto* a : {&gaUndoProdB4, &gaUndoProdAF}) a->clear();
    for (auto* a : {&gaUndoCueB4, &gaUndoCueAF}) a->clear();
    for (auto* a : {&gaUndoSubB4, &gaUndoSubAF}) a->clear();
    for (auto* a : {&gaUndoAudB4, &gaUndoAudAF}) a->clear();
    gbUndoArraysDimensioned = true;
  }
  clearUndoItems();
}

void clearUndoItems() {
  int32_t nMaxItemPtr = grUndo.nMaxUndoItemPtr;
  grUndo = tyUndo{};
  grUndo.nMaxUndoItemPtr = nMaxItemPtr;
  forgetKeptDevMaps();  // the item ids start again
  grRedoKept = tyRedoKept{};
}

void newUndoGroup(int nUndoType, int nItemId, int nAction, int nRecPtr, int nSubRef,
                  const std::string& sDescr) {
  (void)nRecPtr;
  grRedoKept = tyRedoKept{};
  if (grUndo.nUndoGroupPtr < grUndo.nMaxUndoGroupPtr) {
    grRedoKept.rGroup = gaUndoGroup[grUndo.nUndoGroupPtr + 1];
    grRedoKept.nMaxUndoGroupPtr = grUndo.nMaxUndoGroupPtr;
    grRedoKept.nMaxUndoItemPtr = grUndo.nMaxUndoItemPtr;
  }
  grUndo.nUndoGroupPtr++;
  growForIndex(gaUndoGroup, grUndo.nUndoGroupPtr);
  tyUndoGroup& g = gaUndoGroup[grUndo.nUndoGroupPtr];
  g = tyUndoGroup{};
  g.nUndoGroupId = ++grUndo.nLastUndoGroupId;
  g.nUndoType = nUndoType;
  g.nItemId = nItemId;
  g.nAction = nAction;
  g.nSubRef = nSubRef;
  g.sDescr = prepareUndoDescr(sDescr);
  g.nNodeKey = editorSelectedNodeKey();
  g.nItemPtrAtOpen = grUndo.nUndoItemPtr;
  for (int n = 0; n < 8; n++) g.aCopyPtrAtOpen[n] = currentCopyPtr(n);
  grUndo.nCurrUndoGroupId = g.nUndoGroupId;
  if (grRedoKept.nMaxUndoGroupPtr >= 0) grRedoKept.nGroupId = g.nUndoGroupId;
}

int32_t preChangeItemInfo(int nUndoType, int nRecPtr, int nItemId, int nAction, int nFlags,
                          int nSubRef, const std::string& sDescr) {
  std::string sDescrPrepared = prepareUndoDescr(sDescr);

  if (nItemId <= 0) {
    jixMessageRequester(Lang("CED", "UndoRedo"),
                        "preChangeItemInfo nItemId=" + std::to_string(nItemId), 0x10);
    return -1;
  }

  gqLastChangeTime = sysMilliseconds();
  noteRecordEdited();

  bool bOwner = false;
  if (grUndo.nActionUndoGroupId == -1) {
    bool bJoined = false;
    for (int g = grUndo.nUndoGroupPtr; g >= 0; g--) {
      const tyUndoGroup& rGroup = gaUndoGroup[g];
      if (rGroup.nUndoGroupId != grUndo.nCurrUndoGroupId) break;
      if (rGroup.nItemId != nItemId || rGroup.nUndoType != nUndoType ||
          rGroup.nAction != nAction)
        continue;
      if (nAction == JIX_UNDO_ACTION_MOVE_SUB) {
        if (nSubRef > 0 && nSubRef == rGroup.nSubRef) bJoined = true;
      } else if (isAddAction(nAction)) {
        // adds always open a group of their own
      } else if (!sDescrPrepared.empty() && rGroup.sDescr == sDescrPrepared) {
        bJoined = true;
        bOwner = true;
      }
      if (bJoined) break;
    }
    if (!bJoined || grUndo.nCurrUndoGroupId == grUndo.nUndoGroupIdAtSave) {
      newUndoGroup(nUndoType, nItemId, nAction, nRecPtr, nSubRef, sDescrPrepared);
      bOwner = true;
    }
    grUndo.nActionUndoGroupId = grUndo.nCurrUndoGroupId;
  }

  tyGroupItems& rGroupItems = currentGroupItems();
  const auto itItem = rGroupItems.mItem.find(itemKey(nUndoType, nItemId));
  int nItemPtr = itItem != rGroupItems.mItem.end() ? itItem->second : -1;
  bool bExisted = nItemPtr > 0;
  if (bExisted) {
    gaUndoItem[nItemPtr].nFlags |= nFlags;
  } else {
    grUndo.nUndoItemPtr++;
    growForIndex(gaUndoItem, grUndo.nUndoItemPtr);
    nItemPtr = grUndo.nUndoItemPtr;
    rGroupItems.mItem[itemKey(nUndoType, nItemId)] = nItemPtr;
    rGroupItems.nItemPtr = nItemPtr;
    tyUndoItem& r = gaUndoItem[nItemPtr];
    r = tyUndoItem{};
    r.nUndoItemId = ++grUndo.nLastUndoItemId;
    r.nUndoGroupId = grUndo.nCurrUndoGroupId;
    r.nItemType = nUndoType;
    r.nItemId = nItemId;
    r.nAction = nAction;
    r.nFlags = nFlags;
    r.nPtrBefore = nRecPtr;
    r.sDescr = sDescrPrepared;
    switch (grUndoValue.nValueType) {
      case JIX_UNDO_VALUE_LONG: r.nValueB4 = grUndoValue.nValue; break;
      case JIX_UNDO_VALUE_FLOAT: r.fValueB4 = grUndoValue.fValue; break;
      default: r.sValueB4 = grUndoValue.sValue; break;
    }
  }

  // A new change discards whatever could have been redone.
  grUndo.nMaxUndoGroupPtr = grUndo.nUndoGroupPtr;
  grUndo.nMaxUndoItemPtr = grUndo.nUndoItemPtr;

  gbUndoItemExisted = bExisted;
  return nItemPtr | (bOwner ? JIX_UNDO_OWNER_MARK : 0);
}

bool postChangeItemInfo(int32_t nHandle, int nRecPtrAfter, const std::string& sDescr) {
  if (nHandle <= 0) return false;
  noteRecordEdited();
  int nItemPtr = nHandle & JIX_UNDO_ITEM_MASK;
  bool bOwner = (nHandle & JIX_UNDO_OWNER_MARK) != 0;
  if (nItemPtr > grUndo.nUndoItemPtr) return false;
  tyUndoItem& r = gaUndoItem[nItemPtr];
  r.nPtrAfter = nRecPtrAfter;
  r.bNoChange = false;

  bool bChanged;
  switch (grUndoValue.nValueType) {
    case JIX_UNDO_VALUE_LONG: bChanged = grUndoValue.nValue != r.nValueB4; break;
    case JIX_UNDO_VALUE_FLOAT: bChanged = grUndoValue.fValue != r.fValueB4; break;
    default: bChanged = grUndoValue.sValue != r.sValueB4; break;
  }
  if (!bChanged) r.bNoChange = true;

  std::string sDescrPrepared = prepareUndoDescr(sDescr);
  if (!sDescrPrepared.empty()) r.sDescr = sDescrPrepared;

  if (bOwner) {
    if (grUndo.nUndoGroupPtr >= 0) gaUndoGroup[grUndo.nUndoGroupPtr].sDescr = r.sDescr;
    cancelGroupIfReqd();
    grUndo.nActionUndoGroupId = -1;
  }
  return bChanged;
}

void cancelGroupIfReqd() {
  if (grUndo.nCurrUndoGroupId < 0) return;
  for (int i = grUndo.nUndoItemPtr; i >= 1; i--) {
    const tyUndoItem& r = gaUndoItem[i];
    if (r.nUndoGroupId != grUndo.nCurrUndoGroupId) break;
    if (!r.bNoChange) {
      grRedoKept = tyRedoKept{};  // the group stays: what it replaced is gone
      return;
    }
  }
  int nGroupPtr = grUndo.nUndoGroupPtr;
  int nGroupId = groupIdAtPtr(nGroupPtr);
  if (nGroupId != grUndo.nCurrUndoGroupId) {
    jixMessageRequester("cancelGroupIfReqd",
                        "nUndoGroupPtr=" + std::to_string(nGroupPtr) +
                            ", nCurrUndoGroupId=" + std::to_string(grUndo.nCurrUndoGroupId) +
                            ", gaUndoGroup(" + std::to_string(nGroupPtr) +
                            ")\\nUndoGroupId)=" + std::to_string(nGroupId),
                        0x10);
    return;
  }
  const tyUndoGroup& g = gaUndoGroup[nGroupPtr];
  grUndo.nUndoItemPtr = g.nItemPtrAtOpen;
  restoreCopyPtrs(g);
  grUndo.nUndoGroupPtr--;
  if (grRedoKept.nGroupId == nGroupId) {
    gaUndoGroup[nGroupPtr] = grRedoKept.rGroup;
    grUndo.nMaxUndoGroupPtr = grRedoKept.nMaxUndoGroupPtr;
    grUndo.nMaxUndoItemPtr = grRedoKept.nMaxUndoItemPtr;
  } else {
    grUndo.nMaxUndoGroupPtr = grUndo.nUndoGroupPtr;
    grUndo.nMaxUndoItemPtr = grUndo.nUndoItemPtr;
  }
  grRedoKept = tyRedoKept{};
}

bool changedSinceLastSave() {
  return grUndo.bChangedWithoutUndo || groupIdAtPtr(grUndo.nUndoGroupPtr) != grUndo.nUndoGroupIdAtSave;
}

void setLatestUndoGroupIdAtSave() {
  grUndo.nUndoGroupIdAtSave = groupIdAtPtr(grUndo.nUndoGroupPtr);
  grUndo.bChangedWithoutUndo = false;
}

// Such an edit is a change of the production all the same: the recovery
// file, which follows the time of the last change, must take it up too.
void noteChangeWithoutUndo() {
  grUndo.bChangedWithoutUndo = true;
  gqLastChangeTime = sysMilliseconds();
}

std::string decodeUndoType(int nUndoType) {
  switch (nUndoType) {
    case UNDO_TYPE_PROD: return "UNDO_TYPE_PROD";
    case UNDO_TYPE_CUE: return "UNDO_TYPE_CUE";
    case UNDO_TYPE_SUB: return "UNDO_TYPE_SUB";
    case UNDO_TYPE_AUD: return "UNDO_TYPE_AUD";
    default: return std::to_string(nUndoType);
  }
}

std::string decodeUndoAction(int nUndoAction) {
  switch (nUndoAction) {
    case JIX_UNDO_ACTION_CHANGE: return "#JIX_UNDO_ACTION_CHANGE";
    case JIX_UNDO_ACTION_ADD: return "#JIX_UNDO_ACTION_ADD";
    case JIX_UNDO_ACTION_DELETE: return "#JIX_UNDO_ACTION_DELETE";
    case JIX_UNDO_ACTION_MOVE_CUE: return "#JIX_UNDO_ACTION_MOVE_CUE";
    case JIX_UNDO_ACTION_MOVE_SUB: return "#JIX_UNDO_ACTION_MOVE_SUB";
    case JIX_UNDO_ACTION_RENUMBER_CUES: return "#JIX_UNDO_ACTION_RENUMBER_CUES";
    case JIX_UNDO_ACTION_MULTI_CUE_COPY_ETC: return "#JIX_UNDO_ACTION_MULTI_CUE_COPY_ETC";
    case JIX_UNDO_ACTION_MAKE_JIX_CUE_FROM_SUBS: return "#JIX_UNDO_ACTION_MAKE_JIX_CUE_FROM_SUBS";
    case JIX_UNDO_ACTION_ADD_CUE: return "#JIX_UNDO_ACTION_ADD_CUE";
    case JIX_UNDO_ACTION_ADD_SUB: return "#JIX_UNDO_ACTION_ADD_SUB";
    case JIX_UNDO_ACTION_ADD_AUD: return "#JIX_UNDO_ACTION_ADD_AUD";
    case JIX_UNDO_ACTION_DRAG: return "#JIX_UNDO_ACTION_DRAG";
    case JIX_UNDO_ACTION_BULK_EDIT: return "#JIX_UNDO_ACTION_BULK_EDIT";
    case JIX_UNDO_ACTION_IMPORT_FILES: return "#JIX_UNDO_ACTION_IMPORT_FILES";
    default: return std::to_string(nUndoAction);
  }
}
