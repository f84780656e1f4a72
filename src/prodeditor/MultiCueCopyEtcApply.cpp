// The cue range window's checks, its proposal of the new list and the
// rebuild of the production's arrays in the new order. Every cue, sub-cue
// and item of the new list is a new record; the undo group records every
// old record as deleted and every new one as added, so one undo brings the
// old list back whole.
#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/DisplayTexts.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "control/MTC.h"
#include "control/SMSControl.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditTree.h"
#include "mainwin/Hotkeys.h"
#include "mainwin/RequestWord.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/ProdTree.h"
#include "model/SharedConsts.h"
#include "model/UndoRedo.h"
#include "playback/CueStop.h"
#include "playback/GoControl.h"
#include "playback/Housekeeping.h"
#include "playback/LockTable.h"
#include "playback/RunState.h"
#include "playback/StatusCheck.h"
#include "playback/StopAll.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "prodeditor/fmMultiCueCopyEtc.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/StartUpPhases.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

namespace {

constexpr int kLockSite = 852;
constexpr int kMaxLabelTries = 10000;
constexpr int kGrowBy = 21;
constexpr int kUndoKindsProdAndCues = UNDO_TYPE_PROD | UNDO_TYPE_CUE;

int selected(int nCombo) { return static_cast<int>(getCurrentItemData(nCombo, -1)); }

bool refuse(const std::string& sText, int nFocus) {
  jixMessageRequester(fieldCaption(gWMC.lblActionReqd), sText, MB_ICONERROR);
  if (nFocus && guiIsGadget(nFocus)) guiSetActiveGadget(nFocus);
  return false;
}

// The labels of the cues, in upper case: labels are compared ignoring case.
std::unordered_set<std::string> labelsInUse() {
  std::unordered_set<std::string> a;
  for (int i = 1; i <= gnLastCue; ++i) a.insert(upperCaseText(aCue[i].sCue));
  return a;
}

int increment() { return std::max(WMC_incrementValue(), 1); }

tyWMCRow rowFor(int i, int nAction) {
  tyWMCRow r;
  r.nAction = nAction;
  r.nCuePtr = i;
  r.sCue = aCue[i].sCue;
  r.sCueType = WMC_getCueType(i);
  r.sDescr = aCue[i].sDescr;
  return r;
}

void addRows(std::vector<tyWMCRow>& a, int nFrom, int nTo, int nAction) {
  for (int i = nFrom; i <= nTo; ++i) a.push_back(rowFor(i, nAction));
}

// The rows of the new list in order; bValid false when the choices change nothing.
std::vector<tyWMCRow> proposedRows(int f, int l, int t, bool& bValid) {
  std::vector<tyWMCRow> a;
  const int N = gnLastCue;
  bValid = false;
  if (grWMC.nAction == JIX_WMC_COPY && f > 0 && l > 0 && t >= 0) {
    bValid = true;
    addRows(a, 1, t, JIX_WMC_ROW_UNCHANGED);
    for (int i = f; i <= l; ++i) {
      a.push_back(rowFor(i, JIX_WMC_ROW_COPIED));
      a.back().sCue += "?";
    }
    addRows(a, t + 1, N, JIX_WMC_ROW_UNCHANGED);
  } else if (grWMC.nAction == JIX_WMC_MOVE && f > 0 && l > 0 && t >= 0 && (t < f || t > l)) {
    bValid = true;
    if (t < f) {
      addRows(a, 1, t, JIX_WMC_ROW_UNCHANGED);
      addRows(a, f, l, JIX_WMC_ROW_MOVED);
      for (int i = t + 1; i <= N; ++i)
        if (i < f || i > l) a.push_back(rowFor(i, JIX_WMC_ROW_UNCHANGED));
    } else {
      addRows(a, 1, f - 1, JIX_WMC_ROW_UNCHANGED);
      addRows(a, l + 1, t, JIX_WMC_ROW_UNCHANGED);
      addRows(a, f, l, JIX_WMC_ROW_MOVED);
      addRows(a, t + 1, N, JIX_WMC_ROW_UNCHANGED);
    }
  } else if (grWMC.nAction == JIX_WMC_DELETE && f > 0 && l > 0) {
    bValid = true;
    for (int i = 1; i <= N; ++i) a.push_back(rowFor(i, i >= f && i <= l ? JIX_WMC_ROW_DELETED : JIX_WMC_ROW_UNCHANGED));
  } else {
    addRows(a, 1, N, JIX_WMC_ROW_UNCHANGED);
  }
  return a;
}

// The copies take the typed label, then each the next label no cue uses;
// when none is found the rest get an empty label.
void labelCopies(std::vector<tyWMCRow>& a, std::string L, int n) {
  const std::unordered_set<std::string> aInUse = labelsInUse();
  const auto labelInUse = [&aInUse](const std::string& s) { return aInUse.count(upperCaseText(s)) > 0; };
  for (tyWMCRow& r : a) {
    if (r.nAction != JIX_WMC_ROW_COPIED) continue;
    r.sCue = L;
    if (L.empty()) continue;
    int nTries = 0;
    do {
      L = generateNextCueLabel(L, n, "", 0);
    } while (labelInUse(L) && ++nTries < kMaxLabelTries);
    if (labelInUse(L)) L.clear();
  }
}

template <class T>
void append(std::vector<T>& a, const T& rRec) {
  if (a.size() == a.capacity()) a.reserve(a.capacity() + kGrowBy);
  a.push_back(rRec);
}

// The records of the new list, indexed from 1 as the production's arrays are.
struct tyNewArrays {
  std::vector<tyCue> aCue;
  std::vector<tySub> aSub;
  std::vector<tyAud> aAud;
};

std::vector<int> subsOf(int c) {
  std::vector<int> a;
  for (int j = aCue[c].nFirstSubIndex; j > 0 && static_cast<int>(a.size()) <= gnLastSub; j = aSub[j].nNextSubIndex)
    a.push_back(j);
  return a;
}

std::vector<int> itemsOf(int j) {
  std::vector<int> a;
  if (!aSub[j].bSubTypeHasAuds) return a;
  for (int k = aSub[j].nFirstAudIndex; k > 0 && static_cast<int>(a.size()) <= gnLastAud; k = aAud[k].nNextAudIndex)
    a.push_back(k);
  return a;
}

// A copied item opens its own file: two items sharing a stream would lose
// it together when either is closed.
void copyItems(tyNewArrays& n, int j, int nNewCue, int nNewSub, const std::string& sLabel, bool bCopiedRow) {
  n.aSub[static_cast<size_t>(nNewSub)].nFirstAudIndex = -1;
  int nPrev = -1;
  for (int k : itemsOf(j)) {
    tyAud a = bCopiedRow ? clipItem(aAud[k]) : aAud[k];
    a.nAudId = ++gnNextAudId;
    a.nCueIndex = nNewCue;
    a.nSubIndex = nNewSub;
    a.sCue = sLabel;
    a.nPrevAudIndex = nPrev;
    a.nNextAudIndex = -1;
    a.nPlayNo = grAudDef.nPlayNo;
    a.nPrevPlayIndex = grAudDef.nPrevPlayIndex;
    a.nNextPlayIndex = grAudDef.nNextPlayIndex;
    const int m = static_cast<int>(n.aAud.size());
    if (nPrev > 0) n.aAud[static_cast<size_t>(nPrev)].nNextAudIndex = m;
    else n.aSub[static_cast<size_t>(nNewSub)].nFirstAudIndex = m;
    // A control send's MIDI file is one of its sub-cue's items. The old
    // index is looked up in the source sub-cue: a message already pointed at
    // a new index could otherwise be taken for a later item's old one.
    auto& aNewSends = n.aSub[static_cast<size_t>(nNewSub)].aCtrlSend;
    for (size_t i = 0; i < aNewSends.size(); i++)
      if (aSub[j].aCtrlSend[i].nMidiFileAudPtr == k) aNewSends[i].nMidiFileAudPtr = m;
    append(n.aAud, a);
    nPrev = m;
  }
}

void copySubs(tyNewArrays& n, int nSourceCue, int nNewCue, const std::string& sLabel, bool bCopiedRow) {
  int nPrev = -1;
  for (int j : subsOf(nSourceCue)) {
    tySub s = aSub[j];
    s.nSubId = ++gnNextSubId;
    s.nNodeKey = newNodeKey();
    s.nCueIndex = nNewCue;
    s.sCue = sLabel;
    s.nPrevSubIndex = nPrev;
    s.nNextSubIndex = -1;
    // Indexes and references into the old arrays are worked out again.
    s.nSubRef = grSubDef.nSubRef;
    s.nSFRCuePtr = grSubDef.nSFRCuePtr;
    s.nSFRSubPtr = grSubDef.nSFRSubPtr;
    s.nSFRSubRef = grSubDef.nSFRSubRef;
    s.nLCSubRef = grSubDef.nLCSubRef;
    s.nFirstPlayIndex = grSubDef.nFirstPlayIndex;
    s.nLastPlayIndex = grSubDef.nLastPlayIndex;
    s.nCurrPlayIndex = grSubDef.nCurrPlayIndex;
    s.sPlayOrder = grSubDef.sPlayOrder;
    const int m = static_cast<int>(n.aSub.size());
    if (nPrev > 0) n.aSub[static_cast<size_t>(nPrev)].nNextSubIndex = m;
    else n.aCue[static_cast<size_t>(nNewCue)].nFirstSubIndex = m;
    append(n.aSub, s);
    // Every sub-cue that owns items keeps them, a control send's MIDI file too.
    if (s.bSubTypeHasAuds) copyItems(n, j, nNewCue, m, sLabel, bCopiedRow);
    nPrev = m;
  }
}

tyNewArrays buildNewArrays() {
  tyNewArrays n;
  append(n.aCue, grCueDef);
  append(n.aSub, grSubDef);
  append(n.aAud, grAudDef);
  for (int r = 1; r <= grWMC.nRowCount; ++r) {
    const tyWMCRow& w = gaWMCRow[static_cast<size_t>(r)];
    if (w.nAction == JIX_WMC_ROW_DELETED) continue;
    tyCue c = aCue[w.nCuePtr];
    c.nCueId = ++gnNextCueId;
    c.nNodeKey = newNodeKey();
    c.sCue = w.sCue;
    c.nFirstSubIndex = -1;
    if (w.nAction == JIX_WMC_ROW_COPIED) {
      giveCopyFreshRunState(c);
      // The source keeps its hotkey and MIDI cue number; a copy holding them
      // too would take the key's presses or the number's messages from it.
      const bool bHotkey = (c.nActivationMethod & JIX_ACT_HOTKEY_BIT) != 0;
      const bool bMidi = !trimBlanks(c.sMidiCue).empty();
      if (bHotkey || bMidi) dropTakenCueKeys(c, bHotkey, bMidi);
    }
    const int nNewCue = static_cast<int>(n.aCue.size());
    append(n.aCue, c);
    copySubs(n, w.nCuePtr, nNewCue, w.sCue, w.nAction == JIX_WMC_ROW_COPIED);
  }
  return n;
}

// The cues taken out give back their files and channels first, as a cue
// deleted on its own does: no record of the new list holds them, and no one
// would free them. An undo brings them back closed, to be opened as needed.
void closeDeletedCues() {
  for (int r = 1; r <= grWMC.nRowCount; ++r) {
    const tyWMCRow& w = gaWMCRow[static_cast<size_t>(r)];
    if (w.nAction == JIX_WMC_ROW_DELETED) closeCue(w.nCuePtr, false, false);
  }
}

void recordOldListDeleted() {
  for (int i = gnLastCue; i >= 1; --i) {
    const int32_t hCue = preChangeCueL(1, "Delete Cue " + aCue[i].sCue, i, JIX_UNDO_ACTION_DELETE, -1, 0, 0);
    const std::vector<int> aSubs = subsOf(i);
    for (auto js = aSubs.rbegin(); js != aSubs.rend(); ++js) {
      const int j = *js;
      const int32_t hSub = preChangeSubL(1, "Delete Sub " + aSub[j].sSubLabel, j, JIX_UNDO_ACTION_DELETE, -1, 0, 0);
      const std::vector<int> aItems = itemsOf(j);
      for (auto ks = aItems.rbegin(); ks != aItems.rend(); ++ks) {
        const int32_t hAud = preChangeAudL(1, "Delete Aud " + aAud[*ks].sAudLabel, *ks, JIX_UNDO_ACTION_DELETE, -1, 0, 0);
        postChangeAudL(hAud, 0, -1, -1, "");
      }
      postChangeSubL(hSub, 0, -1, -1, "");
    }
    postChangeCueL(hCue, 0, -1, -1, "");
  }
}

void recordNewListAdded() {
  for (int i = 1; i <= gnLastCue; ++i) {
    const int32_t hCue = preChangeCueL(1, "Add Cue " + aCue[i].sCue, -1, JIX_UNDO_ACTION_ADD_CUE, -1, 0, aCue[i].nCueId);
    for (int j : subsOf(i)) {
      const int32_t hSub =
          preChangeSubL(1, "Add Sub " + aSub[j].sSubLabel, -1, JIX_UNDO_ACTION_ADD_SUB, -1, 0, aSub[j].nSubId);
      for (int k : itemsOf(j)) {
        const int32_t hAud =
            preChangeAudL(1, "Add Aud " + aAud[k].sAudLabel, -1, JIX_UNDO_ACTION_ADD_AUD, -1, 0, aAud[k].nAudId);
        postChangeAudL(hAud, 0, k, -1, "");
      }
      postChangeSubL(hSub, 0, j, -1, "");
    }
    postChangeCueL(hCue, 0, i, -1, "");
  }
}

// The arrays take the new records; the slots the old list used beyond the
// new one's end hold default records again.
void replaceArrays(const tyNewArrays& n) {
  const int nOldCues = gnLastCue, nOldSubs = gnLastSub, nOldAuds = gnLastAud;
  gnLastCue = static_cast<int>(n.aCue.size()) - 1;
  gnLastSub = static_cast<int>(n.aSub.size()) - 1;
  gnLastAud = static_cast<int>(n.aAud.size()) - 1;
  checkMaxCue(std::max(gnLastCue, nOldCues) + 1);
  checkMaxSub(std::max(gnLastSub, nOldSubs) + 1, 1);
  checkMaxAud(std::max(gnLastAud, nOldAuds) + 1);
  for (int i = 1; i <= gnLastCue; ++i) aCue[i] = n.aCue[static_cast<size_t>(i)];
  for (int i = gnLastCue + 1; i <= std::max(gnLastCue, nOldCues) + 1; ++i) aCue[i] = grCueDef;
  for (int j = 1; j <= gnLastSub; ++j) aSub[j] = n.aSub[static_cast<size_t>(j)];
  for (int j = gnLastSub + 1; j <= nOldSubs; ++j) aSub[j] = grSubDef;
  for (int k = 1; k <= gnLastAud; ++k) aAud[k] = n.aAud[static_cast<size_t>(k)];
  for (int k = gnLastAud + 1; k <= nOldAuds; ++k) aAud[k] = grAudDef;
  gnCueEnd = gnLastCue + 1;
  noteCueRecordsChanged();
}

void refreshAfterApply() {
  loadArrayCueForMTC();
  WMN_loadHotkeyPanel();
  nEditCuePtr = nEditSubPtr = nEditAudPtr = -1;
  redoCueListTree(grProd.nNodeKey);
  WET_setEditorButtons();
  gbCallPopulateGrid = true;
  gbCallLoadDispPanels = true;
  gnCueToGo = 0;
  gnStandbyCue = -1;
  gnCtrlThreadCueMarkerB = -1;
  gnCtrlThreadCueMarkerA = 0;
  // The Go is worked out afresh on the new list, as a load does; with none
  // the Go would play nothing until the editor closed.
  setMainThreadRequest(JIX_MTR_SET_CUE_TO_GO);
  resumeAThread(JIX_THREAD_CONTROL);
}

}  // namespace

bool WMC_validateAction() {
  const tyWMCGadgets& g = gWMC;
  const int f = selected(g.cboFirstCue), l = selected(g.cboLastCue), t = selected(g.cboTargetCue);
  const bool bCopy = grWMC.nAction == JIX_WMC_COPY, bTarget = grWMC.nAction != JIX_WMC_DELETE;
  if (f < 0) return refuse(LangWithParams("Errors", "MustBeSelected", fieldCaption(g.lblFirstCue)), g.cboFirstCue);
  if (l < 0) return refuse(LangWithParams("Errors", "MustBeSelected", fieldCaption(g.lblLastCue)), g.cboLastCue);
  if (l < f)
    return refuse(LangWithParams("Errors", "NotLessThan", fieldCaption(g.lblLastCue), fieldCaption(g.lblFirstCue)), g.cboLastCue);
  if (bTarget && t < 0) return refuse(LangWithParams("Errors", "MustBeSelected", fieldCaption(g.lblTargetCue)), g.cboTargetCue);
  if (bTarget && f <= t && t < l)
    return refuse(LangWithParams("Errors", "MustNotBeBetween", fieldCaption(g.lblTargetCue), fieldCaption(g.lblFirstCue),
                                 fieldCaption(g.lblLastCue)),
                  g.cboTargetCue);
  // A deleted cue that a cue left in the list refers to would leave that
  // reference naming nothing: refused as the editor's own delete refuses it.
  if (grWMC.nAction == JIX_WMC_DELETE) return checkDelCueRangeRI(f, l);
  if (!bCopy) return true;
  const std::string sLabel = trimBlanks(guiGetGadgetText(g.txtCueLabel));
  if (sLabel.empty()) return refuse(LangWithParams("Errors", "MustBeEntered", fieldCaption(g.lblCueLabel)), g.txtCueLabel);
  if (labelsInUse().count(upperCaseText(sLabel))) return refuse(LangWithParams("WMC", "AlreadyInUse", sLabel), g.txtCueLabel);
  return true;
}

void WMC_loadGrid() {
  const tyWMCGadgets& g = gWMC;
  bool bValid = false;
  std::vector<tyWMCRow> a = proposedRows(selected(g.cboFirstCue), selected(g.cboLastCue), selected(g.cboTargetCue), bValid);
  int nNo = 0;
  for (tyWMCRow& r : a) r.nNewCueNo = r.nAction == JIX_WMC_ROW_DELETED ? -1 : ++nNo;
  labelCopies(a, trimBlanks(guiGetGadgetText(g.txtCueLabel)), increment());
  if (gaWMCRow.size() < a.size() + 1) gaWMCRow.resize(a.size() + 1);
  for (size_t n = 0; n < a.size(); ++n) gaWMCRow[n + 1] = a[n];
  grWMC.nRowCount = static_cast<int>(a.size());
  WMC_fillGrid(bValid);
  grWMC.bChangesLoaded = true;
}

bool WMC_applyCueChanges() {
  if (grWMC.nRowCount < 1) return true;
  if (!grWMC.bChangesLoaded) {
    jixMessageRequester(fieldCaption(gWMC.lblActionReqd), Lang("WMC", "OKNotReady"), MB_ICONWARNING);
    return false;
  }
  // Only what plays is stopped: the list is rebuilt at once and its Go worked
  // out afresh, so the old list is not put back to a position (that could
  // send the Go back to a cue already played) nor its time cues armed again.
  stopEverything(-1, 0, 0);
  if (gbUseSMS) buildGetSMSCurrInfoCommandStrings();  // the server's poll asks after nothing stopped
  setMouseCursorBusy();
  {
    const LongLockHold longHold;  // a change of many cues of a large production
    CueListLock lock(kLockSite);
    closeDeletedCues();
    const tyNewArrays n = buildNewArrays();
    const int32_t hProd = preChangeProdL(1, guiGetGadgetText(gWMC.cboActionReqd), -5,
                                         JIX_UNDO_ACTION_MULTI_CUE_COPY_ETC, -1, kUndoKindsProdAndCues);
    recordOldListDeleted();
    replaceArrays(n);
    setCuePtrs(0);
    for (int i = 1; i <= gnLastCue; ++i) {
      setLabels(i);
      setCueState(i);
    }
    recordNewListAdded();
    postChangeProdL(hProd, 0, -5, -1, "");
  }
  refreshAfterApply();
  setMouseCursorNormal();
  return true;
}
