// Typed change recorders: the before- and after-change calls that bracket every
// edit. They resolve the record, prefix the description with the record's
// label, keep whole-record copies for the replay and hand over to the undo
// history.
#include <string>

#include "common/StringUtils.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/RemoteApp.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "editor/EditorShared.h"
#include "ui/PreWindows.h"
#include "model/UndoRedo.h"

namespace {

// Record prefix: "Cue Q5: Fade In Time (3)". An empty description stays empty;
// a record without a label takes the description as it stands.
std::string prefixDescr(const std::string& sPrefix, const std::string& sLabel, bool bHasLabel,
                        const std::string& sDescr, int nIndex) {
  // Stays wholly empty, without even the prefix: postChangeItemInfo keeps the item's earlier text
  // when it gets an empty description, and a bare "Cue Q5: " would overwrite it.
  if (sDescr.empty()) return "";
  std::string s = sDescr;
  if (bHasLabel) s = sPrefix + sLabel + ": " + sDescr;
  // nIndex counts from 0 and is shown from 1, so 2 gives " (3)"; -1 means the field has no index.
  if (nIndex != -1) s += " (" + std::to_string(nIndex + 1) + ")";
  return s;
}

// The production has no label to look up, so the prefix is fixed: "Title" with index 0 becomes
// "Prod: Title (1)".
std::string prodDescr(const std::string& sDescr, int nIndex) {
  if (sDescr.empty()) return "";
  std::string s = "Prod: " + sDescr;
  if (nIndex != -1) s += " (" + std::to_string(nIndex + 1) + ")";
  return s;
}

// A negative nPtr means there is no record to read, so the label is empty and the prefix is
// dropped. A label of blanks alone counts as missing too, but one with other characters is used
// untrimmed. The label is read at the time of the call, so the before and after texts differ when
// the label itself is edited.
std::string cueDescr(int nPtr, const std::string& sDescr, int nIndex) {
  std::string sLabel = nPtr >= 0 ? aCue[nPtr].sCue : "";
  return prefixDescr("Cue ", sLabel, !trimBlanks(sLabel).empty(), sDescr, nIndex);
}

std::string subDescr(int nPtr, const std::string& sDescr, int nIndex) {
  std::string sLabel = nPtr >= 0 ? aSub[nPtr].sSubLabel : "";
  return prefixDescr("SubCue ", sLabel, !trimBlanks(sLabel).empty(), sDescr, nIndex);
}

std::string audDescr(int nPtr, const std::string& sDescr, int nIndex) {
  std::string sLabel = nPtr >= 0 ? aAud[nPtr].sAudLabel : "";
  return prefixDescr("File ", sLabel, !trimBlanks(sLabel).empty(), sDescr, nIndex);
}

// Panels fire change events while the editor fills them from the data, and the
// replay itself writes fields: nothing is recorded then.
bool recordingSuppressed() {
  // The before calls then return handle 0, which the after calls ignore, so an editor can make
  // both calls without testing these flags itself.
  return gbInDisplayCue || gbInDisplaySub || gbInDisplayDevRows || gbInEditUpdateDisplay ||
         gbInUndoOrRedo;
}

// Stores rRec in the slot the item owns, or claims the next one. nItemSlot refers to the item's
// own nB4Ptr or nAFPtr and nLastPtr to the matching pointer in grUndo, so both are updated in
// place. With nLastPtr at -1 the first copy grows the array to one element and takes slot 0; a
// later call for the same item overwrites slot 0.
template <class T>
void takeCopy(std::vector<tyUndoCopy<T>>& a, int32_t& nLastPtr, int32_t& nItemSlot,
              const tyUndoItem& rItem, const T& rRec) {
  if (nItemSlot < 0) {
    nLastPtr++;
    // One slot more: the vector's own growth keeps the additions few, and
    // no copy is made ahead of its change (a production copy is half a MB).
    if (nLastPtr >= static_cast<int>(a.size())) a.resize(static_cast<size_t>(nLastPtr) + 1);
    nItemSlot = nLastPtr;
  }
  tyUndoCopy<T>& c = a[nItemSlot];
  // The tags are written with every copy because a slot given back by a cancelled group still
  // carries that group's ids.
  c.nUndoItemId = rItem.nUndoItemId;
  c.nUndoGroupId = rItem.nUndoGroupId;
  c.rRec = rRec;
}

// The before-copy is taken once per item, at the first change of the record
// within the group.
template <class T>
void takeBeforeCopy(int32_t nHandle, std::vector<tyUndoCopy<T>>& a, int32_t& nLastPtr,
                    const T& rRec) {
  // gbUndoItemExisted holds the outcome of the latest preChangeItemInfo, so this must run before
  // another change is opened. An item that already existed keeps its first copy, otherwise an undo
  // would only go back to the middle of the group.
  if (nHandle <= 0 || gbUndoItemExisted) return;
  // The mask removes the owner mark: 0x40000003 becomes item 3.
  tyUndoItem& r = gaUndoItem[nHandle & JIX_UNDO_ITEM_MASK];
  if (r.nB4Ptr >= 0) return;
  takeCopy(a, nLastPtr, r.nB4Ptr, r, rRec);
}

// Checks the item's type; shows the "Incorrect undo type" box when it differs.
tyUndoItem* itemOfType(int32_t nHandle, int nUndoType) {
  // Items count from 1, and those above nUndoItemPtr are no longer part of the current history, as
  // after a cancelled group. Such a handle is dropped without a message.
  int nItemPtr = nHandle & JIX_UNDO_ITEM_MASK;
  if (nItemPtr < 1 || nItemPtr > grUndo.nUndoItemPtr) return nullptr;
  tyUndoItem& r = gaUndoItem[nItemPtr];
  if (r.nItemType != nUndoType) {
    jixMessageRequester(nUndoType == UNDO_TYPE_AUD ? "Undo/Redo" : "JIX 11",
                        "Incorrect undo type - expected " + std::to_string(nUndoType) +
                            " but gaUndoItem(" + std::to_string(nItemPtr) +
                            ")\\nItemType=" + std::to_string(r.nItemType),
                        0x10);
    return nullptr;
  }
  // The pointer leads into gaUndoItem and holds only until that array grows, which
  // preChangeItemInfo can cause. The after calls use it before any new item is opened.
  return &r;
}

// Number of UndoButtonsHeld objects alive, so that holders can be nested.
int gnButtonsHeld = 0;
// Set when a refresh was put off, so that a holder under which nothing was recorded causes none.
bool gbButtonsDue = false;

void refreshAfterChange() {
  if (gbEditorOpen)
    WET_setEditorButtons();
  else
    setFileSave(false);
}

// The bits add up in gnRAIStatus: 2 for the production, 4 for cues, sub-cues and audio records
// alike. The refresh is due even when the value did not change, because postChangeItemInfo may
// just have cancelled the group and so altered what can be undone.
void afterRecordedChange(bool bChanged, int nRAIBit) {
  if (bChanged) gnRAIStatus |= nRAIBit;
  if (gnButtonsHeld > 0) gbButtonsDue = true;
  else refreshAfterChange();
}

// grUndoValue carries the old value to preChangeItemInfo and the new one to postChangeItemInfo,
// and its type tag selects the member used. Both sides of a change must use the same type: a long
// stored before and a float given after would be compared with fValueB4, which was never filled.
void setLong(int32_t n) {
  grUndoValue.nValueType = JIX_UNDO_VALUE_LONG;
  grUndoValue.nValue = n;
}
void setFloat(float f) {
  grUndoValue.nValueType = JIX_UNDO_VALUE_FLOAT;
  grUndoValue.fValue = f;
}
void setString(const std::string& s) {
  grUndoValue.nValueType = JIX_UNDO_VALUE_STRING;
  grUndoValue.sValue = s;
}

}  // namespace

UndoButtonsHeld::UndoButtonsHeld() { gnButtonsHeld++; }

// With two nested holders the first to go lowers the count to 1 and returns; the second reaches 0
// and does the one refresh, if any change asked for it.
UndoButtonsHeld::~UndoButtonsHeld() {
  if (--gnButtonsHeld > 0 || !gbButtonsDue) return;
  gbButtonsDue = false;
  refreshAfterChange();
}

// ---- before side -------------------------------------------------------------

int32_t preChangeProdV(const std::string& sDescr, int nPtr, int nAction, int nIndex, int nFlags,
                       int /*nIdIfNone*/) {
  // The production has one more display flag to respect than the other record kinds.
  if (recordingSuppressed() || gbInDisplayProd) return 0;
  // Pointer -5 stands for the record being edited. There is a single grProd, so it becomes the
  // fixed value 1 here; the other kinds take their nEdit pointer.
  if (nPtr == -5) nPtr = 1;
  int32_t nHandle = preChangeItemInfo(UNDO_TYPE_PROD, nPtr, grProd.nProdRef, nAction, nFlags, -1,
                                      prodDescr(sDescr, nIndex));
  // Must follow preChangeItemInfo, which supplies the handle and sets gbUndoItemExisted. It copies
  // the live record, so the caller may write the new value only after this function returns.
  takeBeforeCopy(nHandle, gaUndoProdB4, grUndo.nProdB4Ptr, grProd);
  return nHandle;
}

int32_t preChangeCueV(const std::string& sDescr, int nPtr, int nAction, int nIndex, int nFlags,
                      int nIdIfNone) {
  if (recordingSuppressed()) return 0;
  if (nPtr == -5) nPtr = nEditCuePtr;
  // Without a record, as for one still to be added, the caller gives the id in nIdIfNone. If that
  // is left at 0, preChangeItemInfo shows a message and returns -1, and the after call then does
  // nothing.
  int nId = nPtr >= 0 ? aCue[nPtr].nCueId : nIdIfNone;
  int32_t nHandle = preChangeItemInfo(UNDO_TYPE_CUE, nPtr, nId, nAction, nFlags, -1,
                                      cueDescr(nPtr, sDescr, nIndex));
  if (nPtr >= 0) takeBeforeCopy(nHandle, gaUndoCueB4, grUndo.nCueB4Ptr, aCue[nPtr]);
  return nHandle;
}

int32_t preChangeSubV(const std::string& sDescr, int nPtr, int nAction, int nIndex, int nFlags,
                      int nIdIfNone) {
  if (recordingSuppressed()) return 0;
  if (nPtr == -5) nPtr = nEditSubPtr;
  int nId = nPtr >= 0 ? aSub[nPtr].nSubId : nIdIfNone;
  // The reference lets sub-cue moves join a group: only a positive one equal to the group's does
  // so, hence -1 never joins.
  int nSubRef = nPtr >= 0 ? aSub[nPtr].nSubRef : -1;
  int32_t nHandle = preChangeItemInfo(UNDO_TYPE_SUB, nPtr, nId, nAction, nFlags, nSubRef,
                                      subDescr(nPtr, sDescr, nIndex));
  if (nPtr >= 0) takeBeforeCopy(nHandle, gaUndoSubB4, grUndo.nSubB4Ptr, aSub[nPtr]);
  return nHandle;
}

int32_t preChangeAud(const std::string& sDescr, int nPtr, int nAction, int nIndex, int nFlags,
                     int nIdIfNone) {
  if (recordingSuppressed()) return 0;
  if (nPtr == -5) nPtr = nEditAudPtr;
  int nId = nPtr >= 0 ? aAud[nPtr].nAudId : nIdIfNone;
  int32_t nHandle = preChangeItemInfo(UNDO_TYPE_AUD, nPtr, nId, nAction, nFlags, -1,
                                      audDescr(nPtr, sDescr, nIndex));
  // A record that is not there yet has no before state, so its item keeps nB4Ptr at -1.
  if (nPtr >= 0) takeBeforeCopy(nHandle, gaUndoAudB4, grUndo.nAudB4Ptr, aAud[nPtr]);
  return nHandle;
}

// ---- after side --------------------------------------------------------------

int32_t postChangeProdV(int32_t nHandle, int nPtr, int nIndex, const std::string& sDescr) {
  // Covers both 0 from suppressed recording and -1 from a refused id.
  if (nHandle <= 0) return 0;
  if (nPtr == -5) nPtr = 1;
  tyUndoItem* r = itemOfType(nHandle, UNDO_TYPE_PROD);
  if (!r) return 0;
  r->nPtrAfter = nPtr;
  // Unlike the before copy, this one is renewed at each change, so it ends up holding the state
  // after the last change of the group.
  if (nPtr >= 0) takeCopy(gaUndoProdAF, grUndo.nProdAFPtr, r->nAFPtr, *r, grProd);
  // Has to come after the copy. If the group is cancelled, the copy pointers return to their
  // values at its opening: with nProdAFPtr at 4 then, the copy took slot 5 and the pointer goes
  // back to 4, freeing the slot. A copy taken later would claim a slot for a cancelled item.
  bool bChanged = postChangeItemInfo(nHandle, nPtr, prodDescr(sDescr, nIndex));
  afterRecordedChange(bChanged, 2);
  return 0;
}

int32_t postChangeCueV(int32_t nHandle, int nPtr, int nIndex, const std::string& sDescr) {
  if (nHandle <= 0) return 0;
  if (nPtr == -5) nPtr = nEditCuePtr;
  tyUndoItem* r = itemOfType(nHandle, UNDO_TYPE_CUE);
  if (!r) return 0;
  r->nPtrAfter = nPtr;
  if (nPtr >= 0) takeCopy(gaUndoCueAF, grUndo.nCueAFPtr, r->nAFPtr, *r, aCue[nPtr]);
  // The label is read after the edit, so renaming Q5 to Q6 gives "Cue Q6: ..." when a description
  // is passed; with the default empty one the before text stays.
  bool bChanged = postChangeItemInfo(nHandle, nPtr, cueDescr(nPtr, sDescr, nIndex));
  afterRecordedChange(bChanged, 4);
  return 0;
}

int32_t postChangeSubV(int32_t nHandle, int nPtr, int nIndex, const std::string& sDescr,
                       bool bCloseCue) {
  if (nHandle <= 0) return 0;
  if (nPtr == -5) nPtr = nEditSubPtr;
  tyUndoItem* r = itemOfType(nHandle, UNDO_TYPE_SUB);
  if (!r) return 0;
  r->nPtrAfter = nPtr;
  if (nPtr >= 0) {
    // Only sub-cues whose media are opened (types with items, apart from the
    // control-send MIDI files) make their cue close after the edit.
    const tySub& s = aSub[nPtr];
    // The flag goes on the live cue before the values are compared, so it is set even if the edit
    // turns out to change nothing.
    if (bCloseCue && (s.bSubTypeA || s.bSubTypeF || s.bSubTypeI || s.bSubTypeP) &&
        s.nCueIndex >= 0)
      aCue[s.nCueIndex].bCloseCueAfterEdit = true;
    takeCopy(gaUndoSubAF, grUndo.nSubAFPtr, r->nAFPtr, *r, aSub[nPtr]);
  }
  bool bChanged = postChangeItemInfo(nHandle, nPtr, subDescr(nPtr, sDescr, nIndex));
  afterRecordedChange(bChanged, 4);
  return 0;
}

int32_t postChangeAudV(int32_t nHandle, int nPtr, int nIndex, const std::string& sDescr,
                       bool bCloseCue) {
  if (nHandle <= 0) return 0;
  if (nPtr == -5) nPtr = nEditAudPtr;
  tyUndoItem* r = itemOfType(nHandle, UNDO_TYPE_AUD);
  if (!r) return 0;
  r->nPtrAfter = nPtr;
  if (nPtr >= 0) {
    // There is no test of the type here, unlike for sub-cues: any audio record that belongs to a
    // cue marks it.
    if (bCloseCue && aAud[nPtr].nCueIndex >= 0) aCue[aAud[nPtr].nCueIndex].bCloseCueAfterEdit = true;
    takeCopy(gaUndoAudAF, grUndo.nAudAFPtr, r->nAFPtr, *r, aAud[nPtr]);
  }
  bool bChanged = postChangeItemInfo(nHandle, nPtr, audDescr(nPtr, sDescr, nIndex));
  afterRecordedChange(bChanged, 4);
  return 0;
}

// ---- typed members -------------------------------------------------------------

int32_t preChangeProdL(int32_t nOld, const std::string& sDescr, int nPtr, int nAction, int nIndex,
                       int nFlags, int nIdIfNone) {
  // The value is set first because preChangeItemInfo copies it into a new item. An existing item
  // keeps its first old value: going from 3 to 5 and back to 3 within one group compares 3 with 3,
  // so the item counts as unchanged and the group can be cancelled.
  setLong(nOld);
  return preChangeProdV(sDescr, nPtr, nAction, nIndex, nFlags, nIdIfNone);
}
int32_t preChangeProdF(float fOld, const std::string& sDescr, int nPtr, int nAction, int nIndex,
                       int nFlags, int nIdIfNone) {
  setFloat(fOld);
  return preChangeProdV(sDescr, nPtr, nAction, nIndex, nFlags, nIdIfNone);
}
int32_t preChangeProdS(const std::string& sOld, const std::string& sDescr, int nPtr, int nAction,
                       int nIndex, int nFlags, int nIdIfNone) {
  setString(sOld);
  return preChangeProdV(sDescr, nPtr, nAction, nIndex, nFlags, nIdIfNone);
}
int32_t postChangeProdL(int32_t nHandle, int32_t nNew, int nPtr, int nIndex,
                        const std::string& sDescr) {
  setLong(nNew);
  return postChangeProdV(nHandle, nPtr, nIndex, sDescr);
}
int32_t postChangeProdF(int32_t nHandle, float fNew, int nPtr, int nIndex,
                        const std::string& sDescr) {
  // Floats are compared exactly, so the new value must come through the same conversions as the
  // old one or a rounding difference counts as a change.
  setFloat(fNew);
  return postChangeProdV(nHandle, nPtr, nIndex, sDescr);
}
int32_t postChangeProdS(int32_t nHandle, const std::string& sNew, int nPtr, int nIndex,
                        const std::string& sDescr) {
  setString(sNew);
  return postChangeProdV(nHandle, nPtr, nIndex, sDescr);
}

int32_t preChangeCueL(int32_t nOld, const std::string& sDescr, int nPtr, int nAction, int nIndex,
                      int nFlags, int nIdIfNone) {
  setLong(nOld);
  return preChangeCueV(sDescr, nPtr, nAction, nIndex, nFlags, nIdIfNone);
}
int32_t preChangeCueS(const std::string& sOld, const std::string& sDescr, int nPtr, int nAction,
                      int nIndex, int nFlags, int nIdIfNone) {
  setString(sOld);
  return preChangeCueV(sDescr, nPtr, nAction, nIndex, nFlags, nIdIfNone);
}
int32_t postChangeCueL(int32_t nHandle, int32_t nNew, int nPtr, int nIndex,
                       const std::string& sDescr) {
  // With a handle of 0 or -1 this only overwrites grUndoValue, which the next typed call sets
  // again.
  setLong(nNew);
  return postChangeCueV(nHandle, nPtr, nIndex, sDescr);
}
int32_t postChangeCueS(int32_t nHandle, const std::string& sNew, int nPtr, int nIndex,
                       const std::string& sDescr) {
  setString(sNew);
  return postChangeCueV(nHandle, nPtr, nIndex, sDescr);
}

int32_t preChangeSubL(int32_t nOld, const std::string& sDescr, int nPtr, int nAction, int nIndex,
                      int nFlags, int nIdIfNone) {
  setLong(nOld);
  return preChangeSubV(sDescr, nPtr, nAction, nIndex, nFlags, nIdIfNone);
}
int32_t preChangeSubF(float fOld, const std::string& sDescr, int nPtr, int nAction, int nIndex,
                      int nFlags, int nIdIfNone) {
  setFloat(fOld);
  return preChangeSubV(sDescr, nPtr, nAction, nIndex, nFlags, nIdIfNone);
}
int32_t preChangeSubS(const std::string& sOld, const std::string& sDescr, int nPtr, int nAction,
                      int nIndex, int nFlags, int nIdIfNone) {
  setString(sOld);
  return preChangeSubV(sDescr, nPtr, nAction, nIndex, nFlags, nIdIfNone);
}
int32_t postChangeSubL(int32_t nHandle, int32_t nNew, int nPtr, int nIndex,
                       const std::string& sDescr) {
  setLong(nNew);
  // The true asks for the cue to be closed after the edit, subject to the sub-cue type.
  return postChangeSubV(nHandle, nPtr, nIndex, sDescr, true);
}
int32_t postChangeSubF(int32_t nHandle, float fNew, int nPtr, int nIndex,
                       const std::string& sDescr) {
  setFloat(fNew);
  return postChangeSubV(nHandle, nPtr, nIndex, sDescr, true);
}
int32_t postChangeSubS(int32_t nHandle, const std::string& sNew, int nPtr, int nIndex,
                       const std::string& sDescr) {
  setString(sNew);
  return postChangeSubV(nHandle, nPtr, nIndex, sDescr, true);
}
// The calls ending in 2 record in the same way but leave the cue's bCloseCueAfterEdit as it is,
// for edits that need no closing of the cue.
int32_t postChangeSubL2(int32_t nHandle, int32_t nNew, int nPtr, int nIndex,
                        const std::string& sDescr) {
  setLong(nNew);
  return postChangeSubV(nHandle, nPtr, nIndex, sDescr, false);
}
int32_t postChangeSubF2(int32_t nHandle, float fNew, int nPtr, int nIndex,
                        const std::string& sDescr) {
  setFloat(fNew);
  return postChangeSubV(nHandle, nPtr, nIndex, sDescr, false);
}
int32_t postChangeSubS2(int32_t nHandle, const std::string& sNew, int nPtr, int nIndex,
                        const std::string& sDescr) {
  setString(sNew);
  return postChangeSubV(nHandle, nPtr, nIndex, sDescr, false);
}

int32_t preChangeAudL(int32_t nOld, const std::string& sDescr, int nPtr, int nAction, int nIndex,
                      int nFlags, int nIdIfNone) {
  setLong(nOld);
  return preChangeAud(sDescr, nPtr, nAction, nIndex, nFlags, nIdIfNone);
}
int32_t preChangeAudF(float fOld, const std::string& sDescr, int nPtr, int nAction, int nIndex,
                      int nFlags, int nIdIfNone) {
  setFloat(fOld);
  return preChangeAud(sDescr, nPtr, nAction, nIndex, nFlags, nIdIfNone);
}
int32_t preChangeAudS(const std::string& sOld, const std::string& sDescr, int nPtr, int nAction,
                      int nIndex, int nFlags, int nIdIfNone) {
  setString(sOld);
  return preChangeAud(sDescr, nPtr, nAction, nIndex, nFlags, nIdIfNone);
}
int32_t postChangeAudL(int32_t nHandle, int32_t nNew, int nPtr, int nIndex,
                       const std::string& sDescr) {
  setLong(nNew);
  // As for sub-cues, the plain calls mark the owning cue for closing and those ending in 2 do not.
  return postChangeAudV(nHandle, nPtr, nIndex, sDescr, true);
}
int32_t postChangeAudF(int32_t nHandle, float fNew, int nPtr, int nIndex,
                       const std::string& sDescr) {
  setFloat(fNew);
  return postChangeAudV(nHandle, nPtr, nIndex, sDescr, true);
}
int32_t postChangeAudS(int32_t nHandle, const std::string& sNew, int nPtr, int nIndex,
                       const std::string& sDescr) {
  setString(sNew);
  return postChangeAudV(nHandle, nPtr, nIndex, sDescr, true);
}
int32_t postChangeAudL2(int32_t nHandle, int32_t nNew, int nPtr, int nIndex,
                        const std::string& sDescr) {
  setLong(nNew);
  return postChangeAudV(nHandle, nPtr, nIndex, sDescr, false);
}
int32_t postChangeAudF2(int32_t nHandle, float fNew, int nPtr, int nIndex,
                        const std::string& sDescr) {
  setFloat(fNew);
  return postChangeAudV(nHandle, nPtr, nIndex, sDescr, false);
}
int32_t postChangeAudS2(int32_t nHandle, const std::string& sNew, int nPtr, int nIndex,
                        const std::string& sDescr) {
  setString(sNew);
  return postChangeAudV(nHandle, nPtr, nIndex, sDescr, false);
}
