// Moving cues and sub-cues from the editor's side buttons: a cue up or
// down, a sub-cue up or down (crossing into the neighbouring cue at the ends
// of its own), sub-cues out into a new cue, and a cue's sub-cues into the
// previous cue. Each move is one undo group.
#include <string>

#include "platform/gui/Gui.h"
#include <utility>
#include <vector>

#include "common/Labels.h"
#include "editor/CueEditor.h"
#include "editor/fmEditTree.h"
#include "mainwin/CueGrid.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/ProdTree.h"
#include "model/UndoRedo.h"
#include "playback/CueStop.h"
#include "playback/SamQueue.h"
#include "playback/Threads.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Lang.h"

namespace {

// A cue moved whole changes no row of the grid but those of the cues that
// changed places, which are filled again; a move of sub-cues changes what
// the cues' rows show, and the grid is filled again whole.
void raiseMoveRefreshes(bool bWholeCueMoved = false) {
  gbCallSetGoButton = true;
  if (!bWholeCueMoved || !updateGridRows()) gbCallPopulateGrid = true;
  gbCallLoadDispPanels = true;
}

void refreshMovedCue(int c) {
  if (c < 1 || c > gnLastCue) return;
  setLabels(c);
  setDerivedCueFields(c, false);
  samAddRequest("moveUpOrDown", JIX_SAM_LOAD_GRID_ROW, c);
}

// The cue's node again, with its sub-cue nodes, in its place in the tree.
void replaceCueNode(int nOldKey, int c) {
  const int nItem = getTreeItemNoForNodeKey(nOldKey);
  if (nItem >= 0) guiRemoveGadgetItem(gnProdTreeGadget, nItem);
  addCueNode(c, c < gnLastCue ? aCue[c + 1].nNodeKey : 0);
}

}  // namespace

int moveOneSub(int pSubPtr, int pTargetCuePtr, int nNewSubNo) {
  int n = nNewSubNo;
  if (n < 0) {
    const int nLast = getLastSubForCue(pTargetCuePtr);
    n = nLast > 0 ? aSub[nLast].nSubNo + 1 : 1;
  }
  const tySub rOld = aSub[pSubPtr];
  const int nOldCue = rOld.nCueIndex;
  if (rOld.nPrevSubIndex < 0) {
    if (nOldCue > 0) aCue[nOldCue].nFirstSubIndex = rOld.nNextSubIndex;
  } else {
    aSub[rOld.nPrevSubIndex].nNextSubIndex = rOld.nNextSubIndex;
  }
  if (rOld.nNextSubIndex > 0) aSub[rOld.nNextSubIndex].nPrevSubIndex = rOld.nPrevSubIndex;
  renumberSubNos(nOldCue, 0);
  tySub& s = aSub[pSubPtr];
  s.sCue = aCue[pTargetCuePtr].sCue;
  s.nCueIndex = pTargetCuePtr;
  tyCue& t = aCue[pTargetCuePtr];
  if (n == 1 || t.nFirstSubIndex <= 0) {
    s.nPrevSubIndex = -1;
    s.nNextSubIndex = t.nFirstSubIndex > 0 ? t.nFirstSubIndex : -1;
    if (t.nFirstSubIndex > 0) aSub[t.nFirstSubIndex].nPrevSubIndex = pSubPtr;
    t.nFirstSubIndex = pSubPtr;
  } else {
    int nAt = t.nFirstSubIndex, nPrev = -1;
    while (nAt > 0 && aSub[nAt].nSubNo != n) {
      nPrev = nAt;
      nAt = aSub[nAt].nNextSubIndex;
    }
    if (nAt > 0) {
      const int nBefore = aSub[nAt].nPrevSubIndex;
      if (nBefore > 0) aSub[nBefore].nNextSubIndex = pSubPtr;
      else t.nFirstSubIndex = pSubPtr;
      s.nPrevSubIndex = nBefore;
      s.nNextSubIndex = nAt;
      aSub[nAt].nPrevSubIndex = pSubPtr;
    } else {
      aSub[nPrev].nNextSubIndex = pSubPtr;
      s.nPrevSubIndex = nPrev;
      s.nNextSubIndex = -1;
    }
  }
  setChildInfoForCue(pTargetCuePtr);
  renumberSubNos(pTargetCuePtr, 0);
  auto refresh = [](int c) {
    if (c < 1 || c > gnLastCue) return;
    setLabels(c);
    setDerivedCueFields(c, false);
  };
  refresh(nOldCue);
  if (pTargetCuePtr != nOldCue) refresh(pTargetCuePtr);
  // The level changes and stop rows aiming at the sub-cue follow it into
  // its new cue, whichever cue holds them.
  resyncCuePtrs(-1);
  loadHotkeyArray();
  setCuePtrs(0);
  gbCallPopulateGrid = true;
  gbCallLoadDispPanels = true;
  return 0;
}

int autoSetNodeExpanded(int pCuePtr) {
  if (pCuePtr < 0) return 0;
  const int j = aCue[pCuePtr].nFirstSubIndex;
  if (j > 0 && aSub[j].nNextSubIndex > 0) aCue[pCuePtr].bNodeExpanded = true;
  return 0;
}

int moveUpOrDown(int pCuePtr, int pSubPtr, int nNodeKey, int bUp) {
  // A cue moved whole takes all it holds with it: its derived fields and
  // labels, and every other cue's, come from their own records wherever
  // they stand, so only the two cues that changed places are derived again.
  const tyCueAddBase base = cueAddBase();
  const int nOldKey = aCue[pCuePtr].nNodeKey;
  int from = pCuePtr, to = pCuePtr, nShowKey = nNodeKey;
  bool bCrossed = false;
  int nGroup1 = 0, nGroup2 = 0, nGroup3 = 0;
  if (pSubPtr < 0) {
    to = bUp ? pCuePtr - 1 : pCuePtr + 1;
    // The Undo must relink too (flag 2 beside the tree's 4): which cues play
    // as one depends on the order of the cues.
    nGroup1 = preChangeCueL(1, "Move Cue " + getCueLabel(pCuePtr), pCuePtr, JIX_UNDO_ACTION_MOVE_CUE, -1, 6, 0);
    aCue.moveRecord(pCuePtr, to);
  } else {
    const tySub& s = aSub[pSubPtr];
    const bool bNeighbour = bUp ? s.nPrevSubIndex > 0 : s.nNextSubIndex > 0;
    to = bNeighbour ? pCuePtr : (bUp ? pCuePtr - 1 : pCuePtr + 1);
    const std::string sDescr = "Move Sub-Cue " + getSubLabel(pSubPtr);
    nGroup1 = preChangeCueL(1, sDescr, from, JIX_UNDO_ACTION_CHANGE, -1, 6, aCue[from].nCueId);
    if (to != from) nGroup2 = preChangeCueL(1, sDescr, to, JIX_UNDO_ACTION_CHANGE, -1, 0, 0);
    nGroup3 = preChangeSubL(1, sDescr, pSubPtr, JIX_UNDO_ACTION_MOVE_SUB, -1, 0, 0);
    if (to == from) {
      moveOneSub(pSubPtr, from, bUp ? aSub[pSubPtr].nSubNo - 1 : aSub[pSubPtr].nSubNo + 1);
    } else {
      moveOneSub(pSubPtr, to, bUp ? -1 : 1);
      bCrossed = true;
      const bool bHasNeighbour = bUp ? aSub[pSubPtr].nPrevSubIndex > 0 : aSub[pSubPtr].nNextSubIndex > 0;
      if (bHasNeighbour) aCue[to].bNodeExpanded = true;
      else nShowKey = aCue[to].nNodeKey;
    }
  }
  nEditCuePtr = to;
  refreshMovedCue(from);
  if (to != from) refreshMovedCue(to);
  if (pSubPtr < 0) setCuePtrsAfterWholeCues(base, {from, to});
  else setCuePtrs(0);
  setTimeBasedCues(-1);
  loadHotkeyArray();
  if (pSubPtr < 0) {
    // Since the relink the move has changed no field a derivation reads;
    // the group's close copies the records, so a move after it relinks as
    // short.
    const bool bDerived = derivationCurrent();
    postChangeCueL(nGroup1, 0, to, -1, "");
    if (bDerived) keepDerivationCurrent();
  } else {
    postChangeSubL(nGroup3, 0, pSubPtr, -1, "");
    if (to != from) postChangeCueL(nGroup2, 0, to, -1, "");
    postChangeCueL(nGroup1, 0, from, -1, "");
  }
  nCurrNodeKey = -1;
  if (bCrossed) {
    redoCueListTree(nShowKey);
  } else {
    replaceCueNode(nOldKey, to);
    WET_publicNodeClick(nShowKey, 0, 0);
  }
  raiseMoveRefreshes(pSubPtr < 0);
  return 0;
}

int moveLeft(int pCuePtr, int pSubPtr, int) {
  if (pCuePtr < 0 || pSubPtr < 0) return 0;
  const int n = pCuePtr + 1;
  if (!addCue(n)) return 0;
  const int nGroup = preChangeCueL(1, "Make cue " + aCue[n].sCue + " from sub-cues of cue " + aCue[pCuePtr].sCue, pCuePtr,
                                   JIX_UNDO_ACTION_MAKE_JIX_CUE_FROM_SUBS, -1, 6, aCue[n].nCueId);
  std::vector<int> aSubs;
  for (int j = pSubPtr; j > 0; j = aSub[j].nNextSubIndex) aSubs.push_back(j);
  for (size_t k = 0; k < aSubs.size(); k++) moveOneSub(aSubs[k], n, static_cast<int>(k) + 1);
  setCueState(n, 0, 0, 0);
  setDefaultCueDescr(n, pSubPtr);
  autoSetNodeExpanded(pCuePtr);
  if (n != pCuePtr) autoSetNodeExpanded(n);
  setCuePtrs(0);
  setTimeBasedCues(-1);
  loadHotkeyArray();
  postChangeCueL(nGroup, 0, n, -1, "");
  redoCueListTree(aCue[n].nNodeKey);
  raiseMoveRefreshes();
  return 0;
}

int moveRightUp(int pCuePtr, int pSubPtr, int) {
  if (pCuePtr <= 1 || pSubPtr >= 0) return 0;
  const int prev = pCuePtr - 1;
  if (!checkDelCueRI(pCuePtr, LangWithParams("Errors", "CannotDeleteCue2", aCue[pCuePtr].sCue, aCue[prev].sCue), 0,
                     false))
    return 0;
  stopCue(pCuePtr, "ALL", false, false);
  closeCue(pCuePtr, false, false);
  const std::string sMergedLabel = aCue[pCuePtr].sCue;
  int nShowKey = aCue[prev].nNodeKey;
  const int nGroup1 =
      preChangeCueL(1, "Move Sub-Cues to Previous Cue", pCuePtr, JIX_UNDO_ACTION_DELETE, -1, 2054, 0);
  const int nGroup2 = preChangeCueL(1, "Add Subs from Following Cue", prev, JIX_UNDO_ACTION_CHANGE, -1, 4096, 0);
  const int nLast = getLastSubForCue(prev);
  if (nLast < 0) {
    aCue[prev].nFirstSubIndex = aCue[pCuePtr].nFirstSubIndex;
  } else {
    const int nItem = preChangeSubL(aSub[nLast].nNextSubIndex, "Change", nLast, JIX_UNDO_ACTION_CHANGE, -1, 0, 0);
    aSub[nLast].nNextSubIndex = aCue[pCuePtr].nFirstSubIndex;
    postChangeSubL(nItem, aSub[nLast].nNextSubIndex, nLast, -1, "");
  }
  // Each moved sub-cue's undo item is closed once its rows are repaired
  // below, so that a Redo puts them back repaired.
  std::vector<std::pair<int, int>> aSubItems;
  for (int j = aCue[pCuePtr].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    tySub& s = aSub[j];
    const int nItem = preChangeSubL(s.nCueIndex, "Change", j, JIX_UNDO_ACTION_CHANGE, -1, 0, 0);
    if (s.nPrevSubIndex < 0) {
      s.nPrevSubIndex = nLast;
      nShowKey = s.nNodeKey;
      aCue[prev].bNodeExpanded = true;
    }
    s.nCueIndex = prev;
    s.sCue = aCue[prev].sCue;
    if (s.bSubTypeHasAuds)
      for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) {
        const int nAudItem = preChangeAudL(aAud[k].nCueIndex, "Change", k, JIX_UNDO_ACTION_CHANGE, -1, 0, 0);
        aAud[k].nCueIndex = prev;
        aAud[k].sCue = aCue[prev].sCue;
        postChangeAudL(nAudItem, prev, k, -1, "");
      }
    aSubItems.emplace_back(nItem, j);
  }
  aCue.moveRecord(pCuePtr, gnLastCue);
  gnLastCue--;
  gnCueEnd = gnLastCue + 1;
  renumberSubNos(prev, 0);
  setLabels(prev);
  setDerivedCueFields(prev, false);
  // The merged cue's sub-cues may name their own cue (no other cue may):
  // a row aimed at one of its sub-cues follows that sub-cue, and any other
  // naming of it names the cue that holds them now, the cue named being gone.
  resyncCuePtrs(-1);
  changeCueLabel(sMergedLabel, aCue[prev].sCue, false, "", "");
  setCuePtrs(0);
  setTimeBasedCues(-1);
  loadHotkeyArray();
  redoCueListTree(nShowKey);
  setCueDetailsInMain();
  for (const auto& [nItem, j] : aSubItems) postChangeSubL(nItem, prev, j, -1, "");
  postChangeCueL(nGroup2, 0, prev, -1, "");
  postChangeCueL(nGroup1, 0, -1, -1, "");
  raiseMoveRefreshes();
  return 0;
}
