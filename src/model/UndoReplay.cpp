// Undo and redo replay: puts the production back to the state before a
// recorded group, or forward to the state after it, from the whole-record
// copies, and supplies the texts of the editor's Undo and Redo buttons.
#include <algorithm>
#include <array>
#include <string>

#include "audio/AudLevels.h"
#include "audio/VUDisplay.h"
#include "audio/TestTone.h"
#include "audio/BassChanInfo.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "playback/WorkerThreads.h"
#include "playback/RunState.h"
#include "playback/StatusCheck.h"
#include "audio/DeviceState.h"
#include "audio/VUMeters.h"
#include "control/DMX.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/RemoteApp.h"
#include "graph/LvlEnv.h"
#include "graph/Graph2.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQF.h"
#include "editor/fmEditQI.h"
#include "editor/fmEditQP.h"
#include "model/CueListHandler.h"
#include "prodfile/ChangeState.h"
#include "platform/sys/Sys.h"
#include "prodeditor/fmEditProd.h"
#include "playback/CueLoad.h"
#include "playback/GoControl.h"
#include "playback/Housekeeping.h"
#include "playback/Threads.h"
#include "playback/TimeOfDay.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "platform/gui/Gui.h"
#include "model/UndoRedo.h"
#include "model/CueCommon.h"
#include "audio/AudLoops.h"
#include "audio/Playlists.h"
#include "model/RecordEdits.h"

std::string gsUndoRedoText;
std::string gsUndoRedoListMode;

namespace {

constexpr int kLockSiteUndo = 820;

// A sub-cue was taken out and the references and the hotkey table not yet
// brought up to date after it.
bool gbRepairDue = false;

// The rows that aim at sub-cues hold their targets' numbers: a sub-cue of a
// cue the Undo takes out whole was taken out, and nothing since but the
// rest of that cue, which numbers no other sub-cue.
bool gbRowsFollowTargets = false;

// The live record is kept here just before a copy is put over it, so that the
// preserve procedures can read its run-time fields back.
tyCue grSavedLiveCue;
tySub grSavedLiveSub;
tyAud grSavedLiveAud;

std::string groupMenuText(const tyUndoGroup& g) {
  if (g.nAction == JIX_UNDO_ACTION_CHANGE) return "Change " + trimBlanks(g.sDescr);
  return trimBlanks(g.sDescr);
}

template <class T>
const T* findCopy(const std::vector<tyUndoCopy<T>>& a, int nLastPtr, int nUndoItemId) {
  for (int n = nLastPtr; n >= 0; n--)
    if (a[n].nUndoItemId == nUndoItemId) return &a[n].rRec;
  return nullptr;
}

const tyProd* prodCopy(const tyUndoItem& r, bool bUndo) {
  return bUndo ? findCopy(gaUndoProdB4, grUndo.nProdB4Ptr, r.nUndoItemId)
               : findCopy(gaUndoProdAF, grUndo.nProdAFPtr, r.nUndoItemId);
}
const tyCue* cueCopy(const tyUndoItem& r, bool bUndo) {
  return bUndo ? findCopy(gaUndoCueB4, grUndo.nCueB4Ptr, r.nUndoItemId)
               : findCopy(gaUndoCueAF, grUndo.nCueAFPtr, r.nUndoItemId);
}
const tySub* subCopy(const tyUndoItem& r, bool bUndo) {
  return bUndo ? findCopy(gaUndoSubB4, grUndo.nSubB4Ptr, r.nUndoItemId)
               : findCopy(gaUndoSubAF, grUndo.nSubAFPtr, r.nUndoItemId);
}
const tyAud* audCopy(const tyUndoItem& r, bool bUndo) {
  return bUndo ? findCopy(gaUndoAudB4, grUndo.nAudB4Ptr, r.nUndoItemId)
               : findCopy(gaUndoAudAF, grUndo.nAudAFPtr, r.nUndoItemId);
}

// Which production file and device-map file the production is belongs to its
// saves, not to its edits: an undo after a Save As leaves the copy the copy.
// The live input test's output is a remembered choice that no undo step
// records, so none puts an older one back; nor the hotkey bank in force,
// which the operator switches at show time and the bank menu still shows.
void restoreProd(const tyProd& rCopy) {
  const std::string sProdId = grProd.sProdId, sDevMapFile = grProd.sDevMapFile;
  const std::string sOutputDevForLiveTest = grProd.sOutputDevForLiveTest;
  const int nCurrHotkeyBank = grProd.nCurrHotkeyBank;
  const std::array<std::string, 4> aProfiles = grProd.sTimeProfile;
  grProd = rCopy;
  followRenamedTimeProfile(aProfiles, true);
  grProd.sProdId = sProdId;
  grProd.sDevMapFile = sDevMapFile;
  grProd.sOutputDevForLiveTest = sOutputDevForLiveTest;
  grProd.nCurrHotkeyBank = nCurrHotkeyBank;
}
void restoreCue(int nCuePtr, const tyCue& rCopy) {
  grSavedLiveCue = aCue[nCuePtr];
  aCue[nCuePtr] = rCopy;
  preserveCueCurrInfo(nCuePtr);
}
// A memo's colours are chosen without an undo item: an undo or redo of
// another edit of the memo leaves them as they now are.
void keepMemoColours(tySub& c, const tySub& rLive) {
  if (!c.bSubTypeE || !rLive.bSubTypeE) return;
  c.nMemoPageColor = rLive.nMemoPageColor;
  c.nMemoTextBackColor = rLive.nMemoTextBackColor;
  c.nMemoTextColor = rLive.nMemoTextColor;
}
// The fades put back on a video/image or playlist sub-cue at rest are the
// ones its next start takes, as when they were typed: the times in force and
// the items' fades derived from them (the run's copies kept the undone ones,
// and a start outside the editor derives nothing); a time in force that
// differed (an override) stays.
void takeListFadesPutBack(tySub& c, const tySub& rLive, int nSubPtr) {
  if (!c.bSubTypeAorP || isActiveState(c.nSubState)) return;
  if (rLive.nPLCurrFadeInTime == rLive.nPLFadeInTime) c.nPLCurrFadeInTime = c.nPLFadeInTime;
  if (rLive.nPLCurrFadeOutTime == rLive.nPLFadeOutTime) c.nPLCurrFadeOutTime = c.nPLFadeOutTime;
  if (c.nPLFadeInTime != rLive.nPLFadeInTime || c.nPLFadeOutTime != rLive.nPLFadeOutTime) setPLFades(nSubPtr);
}
void restoreSub(int nSubPtr, const tySub& rCopy) {
  grSavedLiveSub = aSub[nSubPtr];
  aSub[nSubPtr] = rCopy;
  preserveSubCurrInfo(nSubPtr);
  keepMemoColours(aSub[nSubPtr], grSavedLiveSub);
  takeListFadesPutBack(aSub[nSubPtr], grSavedLiveSub, nSubPtr);
}
// The item's place in the file stays where it was, though the position it
// keeps counts from the earliest point the restored settings reach (a loop
// start or loop switched back moves that point); an item at rest at its
// start stays at its start, as when the start itself is typed.
void keepPlaceInFile(tyAud& c, const tyAud& rLive) {
  int nPos = rLive.nRelFilePos + rLive.nAbsMin;
  if (!isActiveState(c.nAudState)) {
    if (nPos == rLive.nAbsStartAt) nPos = c.nAbsStartAt;
    if (c.nAbsMax >= c.nAbsMin) nPos = std::clamp(nPos, c.nAbsMin, c.nAbsMax);
  }
  c.nRelFilePos = std::max(0, nPos - c.nAbsMin);
}
void restoreAud(int nAudPtr, const tyAud& rCopy) {
  grSavedLiveAud = aAud[nAudPtr];
  aAud[nAudPtr] = rCopy;
  preserveAudCurrInfo(nAudPtr);
  keepPlaceInFile(aAud[nAudPtr], grSavedLiveAud);
  // A fade time put back on an item not playing is the one its next play
  // takes, as when it was typed (the run's copy would keep the undone one);
  // a time in force that differed (an override) stays.
  tyAud& a = aAud[nAudPtr];
  const tyAud& rLive = grSavedLiveAud;
  if (isActiveState(a.nAudState)) return;
  // Its start and end in force likewise: the run's copies would keep the
  // undone ones, and an item already open is not derived again before it plays.
  a.nCurrStartAt = a.nAbsStartAt;
  a.nCurrEndAt = a.nAbsEndAt;
  if (rLive.nCurrFadeInTime == rLive.nFadeInTime) a.nCurrFadeInTime = a.nFadeInTime;
  if (rLive.nCurrFadeOutTime == rLive.nFadeOutTime) a.nCurrFadeOutTime = a.nFadeOutTime;
}

// Every kind of sub-cue that holds items, as the delete marks them: a
// control send holds the items of its MIDI files.
void markSubItemsExisting(int nSubPtr, bool bExists) {
  if (!aSub[nSubPtr].bSubTypeHasAuds) return;
  for (int k = aSub[nSubPtr].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex)
    aAud[k].bExists = bExists;
}

void markCueSubsExisting(int nCuePtr, bool bExists) {
  for (int j = aCue[nCuePtr].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    aSub[j].bExists = bExists;
    markSubItemsExisting(j, bExists);
  }
}

// rCopy is put in as cue nFrom; cues nFrom..gnLastCue move up one index.
void putCueIn(int nFrom, const tyCue& rCopy) {
  checkMaxCue(gnLastCue + 1);
  aCue[gnLastCue + 1] = rCopy;
  aCue.moveRecord(gnLastCue + 1, nFrom);
  gnLastCue++;
  gnCueEnd++;
}

// Cue nAt is taken out: cues above it move down one index.
void takeCueOut(int nAt) {
  aCue.moveRecord(nAt, gnLastCue);
  gnLastCue--;
  gnCueEnd--;
}

// A cue added, deleted or moved to another place in the list (it moves with
// all it holds), or a sub-cue or item of the cues a cue-adding group made
// (such a group makes its cues whole, each with what it holds).
bool putsInOrTakesOutWholeCue(const tyUndoItem& r, int nGroupAction) {
  if (r.nItemType == UNDO_TYPE_CUE)
    return r.nAction == JIX_UNDO_ACTION_ADD_CUE || r.nAction == JIX_UNDO_ACTION_DELETE ||
           r.nAction == JIX_UNDO_ACTION_MOVE_CUE;
  if (nGroupAction != JIX_UNDO_ACTION_ADD_CUE) return false;
  return (r.nItemType == UNDO_TYPE_SUB && r.nAction == JIX_UNDO_ACTION_ADD_SUB) ||
         (r.nItemType == UNDO_TYPE_AUD && r.nAction == JIX_UNDO_ACTION_ADD_AUD);
}

void setResultCue(tyUndoRedoResult& rResult, int nCuePtr) {
  if (rResult.nCuePtr1 < 0)
    rResult.nCuePtr1 = nCuePtr;
  else
    rResult.nCuePtr2 = nCuePtr;
}

void noteFieldsPutBack(tyUndoRedoResult& rResult, int nCuePtr) {
  if (nCuePtr >= 1 && nCuePtr <= gnLastCue) rResult.aCueIdsOfFieldsPutBack.push_back(aCue[nCuePtr].nCueId);
}

// A sub-cue put into its slot is linked into its cue's chain.
void linkSubIn(int nSubPtr) {
  tySub& s = aSub[nSubPtr];
  if (s.nPrevSubIndex > 0)
    aSub[s.nPrevSubIndex].nNextSubIndex = nSubPtr;
  else if (s.nCueIndex > 0)
    aCue[s.nCueIndex].nFirstSubIndex = nSubPtr;
  if (s.nNextSubIndex > 0) aSub[s.nNextSubIndex].nPrevSubIndex = nSubPtr;
}

void linkAudIn(int nAudPtr) {
  tyAud& a = aAud[nAudPtr];
  if (a.nPrevAudIndex > 0)
    aAud[a.nPrevAudIndex].nNextAudIndex = nAudPtr;
  else if (a.nSubIndex > 0)
    aSub[a.nSubIndex].nFirstAudIndex = nAudPtr;
  if (a.nNextAudIndex > 0) aAud[a.nNextAudIndex].nPrevAudIndex = nAudPtr;
}

// A record put back beyond the last one (a group that rebuilt the arrays
// shorter than they were) makes the lists reach it again.
void includeSubSlot(int nSubPtr) {
  checkMaxSub(nSubPtr, 1);
  if (nSubPtr > gnLastSub) gnLastSub = nSubPtr;
}
void includeAudSlot(int nAudPtr) {
  checkMaxAud(nAudPtr);
  if (nAudPtr > gnLastAud) gnLastAud = nAudPtr;
}

void renumberSubAuds(int nSubPtr) {
  int n = 0;
  for (int k = aSub[nSubPtr].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) aAud[k].nAudNo = ++n;
  aSub[nSubPtr].nAudCount = n;
}

// An item restored by the undo of a delete or the redo of an add.
void putAudBack(int nAudPtr, const tyAud& rCopy, tyUndoRedoResult& rResult) {
  includeAudSlot(nAudPtr);
  restoreAud(nAudPtr, rCopy);
  setFileStateEtc(nAudPtr);
  linkAudIn(nAudPtr);
  int nSubPtr = aAud[nAudPtr].nSubIndex;
  setResultCue(rResult, aAud[nAudPtr].nCueIndex);
  if (aAud[nAudPtr].nFileState != 1) openMediaFile(nAudPtr, 0, -1, 0, 0, 0);
  if (nSubPtr > 0) {
    renumberSubAuds(nSubPtr);
    generatePlayOrder(nSubPtr, true);
  }
  setLabels(aAud[nAudPtr].nCueIndex);
}

// An item taken out by the undo of an add or the redo of a delete: its
// sub-cue's play order is made again, so none of it leads to the item gone.
void takeAudOut(int nAudPtr) {
  const int nSubPtr = aAud[nAudPtr].nSubIndex;
  delAudForAudPtr(nAudPtr);
  if (nSubPtr > 0) {
    // The play order numbers its items and counts them in their descriptions.
    renumberSubAuds(nSubPtr);
    generatePlayOrder(nSubPtr, true);
  }
}

// A cue or sub-cue put back by the undo of a delete or the redo of an add is
// copied whole, run-time fields included.
void putSubBack(int nSubPtr, const tySub& rCopy, tyUndoRedoResult& rResult) {
  includeSubSlot(nSubPtr);
  aSub[nSubPtr] = rCopy;
  linkSubIn(nSubPtr);
  markSubItemsExisting(nSubPtr, true);
  int nCuePtr = aSub[nSubPtr].nCueIndex;
  rResult.nCuePtr1 = nCuePtr;
  renumberSubNos(nCuePtr, 0);
  setLabels(nCuePtr);
}

// The Redo of a sub-cue's move has put the after-copies of its cues back
// first, whose chains start where the move left them, while the sub-cue
// still stands where it was: the move must start from the chains as they
// are, or it links the sub-cue to itself. rAfter is the sub-cue's
// after-copy: first in its new cue, it holds that cue's old first sub-cue.
void headCuesAtLiveChains(int nSubPtr, const tySub& rAfter) {
  int nHead = nSubPtr;
  while (aSub[nHead].nPrevSubIndex > 0) nHead = aSub[nHead].nPrevSubIndex;
  const int nFromCue = aSub[nSubPtr].nCueIndex;
  if (nFromCue > 0) aCue[nFromCue].nFirstSubIndex = nHead;
  const int nToCue = rAfter.nCueIndex;
  if (nToCue > 0 && nToCue != nFromCue && aCue[nToCue].nFirstSubIndex == nSubPtr)
    aCue[nToCue].nFirstSubIndex = rAfter.nNextSubIndex;
}

struct tyKeptDevMaps {
  int32_t nUndoItemId = 0;
  bool bAfter = false;
  tyLiveDevMaps rMaps;
};
std::vector<tyKeptDevMaps> gaKeptDevMaps;

const tyLiveDevMaps* keptDevMaps(int32_t nUndoItemId, bool bAfter) {
  for (auto it = gaKeptDevMaps.rbegin(); it != gaKeptDevMaps.rend(); ++it)
    if (it->nUndoItemId == nUndoItemId && it->bAfter == bAfter) return &it->rMaps;
  return nullptr;
}

bool replayProdItem(const tyUndoItem& r, bool bUndo, tyUndoRedoResult& rResult) {
  switch (r.nAction) {
    case JIX_UNDO_ACTION_CHANGE: {
      const int nOldDMXFade = grProd.nDefDMXFadeTime;
      const std::string sOldDevMap = grProd.sDevMapName;
      const int nOldDevMapPtr = grProd.nDevMapPtr;
      if (const tyProd* p = prodCopy(r, bUndo)) restoreProd(*p);
      // An Apply's gains and physical devices live in the maps: those kept
      // with the item are made live again and heard at once.
      const tyLiveDevMaps* pMaps = keptDevMaps(r.nUndoItemId, !bUndo);
      if (pMaps) {
        const int nDriverBefore = gnCurrAudioDriver;
        makeDevMapsLive(*pMaps);
        // The maps put back run on another driver: the cues were bound to the
        // devices of the one left, and are bound again as Apply binds them.
        if (gnCurrAudioDriver != nDriverBefore) {
          redoPhysicalDevs();
          initBassForAudioDriver(gnCurrAudioDriver);
          mergeDuplicateAsioDevs();
        }
        setMasterFader(grMasterFader.fLastMasterFaderLevel, false);
        setAllInputGains(false);
        setAllLiveEQ();
      }
      if (grProd.nDefDMXFadeTime != nOldDMXFade) refreshProdDefFadeLengths();
      // A test tone playing through a mixer or on the server holds a level
      // of its own: it takes the test level put back.
      setTestToneLevel();
      // New items and the files written take the default devices put back,
      // as they took those of the Apply.
      setDefaults_PropogateProdDevs();
      // An Apply of device changes renamed the maps' devices with the
      // production's: the names put back are found in the maps again, and
      // the cues open on them.
      // A device map made by Save As or chosen at an Apply is left for the
      // one put back, whose devices the page shows and the cues open on.
      const bool bOtherMap = grProd.sDevMapName != sOldDevMap || grProd.nDevMapPtr != nOldDevMapPtr;
      if (followProdDevNamesInLiveMaps() || bOtherMap || pMaps) {
        rResult.bDevNamesFollowed = true;
        gnCallOpenNextCues = 1;
      }
      setNonLinearCueFlags();  // the cues' marks follow the run mode put back
      WEP_setRetryActivateBtn();
      clearVUDisplay();
      for (int k = 1; k <= gnLastAud; k++)
        if (aAud[k].bExists) setFirstAndLastDev(k);
      markDevCombosForRefill();  // the devices put back are the ones listed
      // The control thread fills the grid again and reloads the panels.
      gbCallPopulateGrid = true;
      gbCallLoadDispPanels = true;
      break;
    }
    case JIX_UNDO_ACTION_RENUMBER_CUES:
    case JIX_UNDO_ACTION_MULTI_CUE_COPY_ETC:
    case JIX_UNDO_ACTION_DRAG:
    case JIX_UNDO_ACTION_BULK_EDIT:
    case JIX_UNDO_ACTION_IMPORT_FILES:
      break;  // markers: the group's other items carry the changes
    default:
      return false;
  }
  if (!bUndo) mergeDuplicateAsioDevs();
  return true;
}

bool replayCueItem(const tyUndoItem& r, bool bUndo, tyUndoRedoResult& rResult) {
  const int A = r.nPtrAfter, B = r.nPtrBefore;
  switch (r.nAction) {
    case JIX_UNDO_ACTION_CHANGE:
      if (A < 0) break;
      if (const tyCue* p = cueCopy(r, bUndo)) restoreCue(A, *p);
      if (r.nFlags & JIX_UNDO_FLAG_CUE_ROW) setResultCue(rResult, A);
      loadGridRow(A);
      break;
    case JIX_UNDO_ACTION_ADD_CUE:
      if (A < 0) break;
      if (bUndo) {
        takeCueOut(A);
      } else {
        const tyCue* p = cueCopy(r, false);
        if (!p) break;
        putCueIn(A, *p);
        rResult.aCueIdsPutIn.push_back(p->nCueId);
      }
      setEditCueSubAudPtrs(A);
      break;
    case JIX_UNDO_ACTION_DELETE:
      if (B < 0) break;
      if (bUndo) {
        const tyCue* p = cueCopy(r, true);
        if (!p) break;
        putCueIn(B, *p);
        rResult.aCueIdsPutIn.push_back(p->nCueId);
        markCueSubsExisting(B, true);
      } else {
        stopAndCloseCueTakenOut(B);
        markCueSubsExisting(B, false);
        takeCueOut(B);
      }
      setEditCueSubAudPtrs(B);
      break;
    case JIX_UNDO_ACTION_MOVE_CUE:
      if (A < 0 || B < 0 || A == B) break;
      if (bUndo) {
        aCue.moveRecord(A, B);
        setEditCueSubAudPtrs(B);
        rResult.nCuePtr1 = A;
        rResult.nCuePtr2 = B;
      } else {
        aCue.moveRecord(B, A);
        setEditCueSubAudPtrs(A);
        rResult.nCuePtr1 = B;
        rResult.nCuePtr2 = A;
      }
      break;
    case JIX_UNDO_ACTION_MAKE_JIX_CUE_FROM_SUBS:
      if (A < 0 || B < 0 || A == B) break;
      if (bUndo) {
        rResult.nCuePtr1 = A;
        rResult.nCuePtr2 = B;
        // The new cue's chain goes back after the source cue's last sub-cue.
        int nLast = -1, nSubNo = 0;
        for (int j = aCue[B].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
          nLast = j;
          nSubNo = aSub[j].nSubNo;
        }
        int nFirstMoved = aCue[A].nFirstSubIndex;
        if (nFirstMoved > 0) {
          if (nLast > 0)
            aSub[nLast].nNextSubIndex = nFirstMoved;
          else
            aCue[B].nFirstSubIndex = nFirstMoved;
          aSub[nFirstMoved].nPrevSubIndex = nLast;
          for (int j = nFirstMoved; j > 0; j = aSub[j].nNextSubIndex) {
            aSub[j].nCueIndex = B;
            aSub[j].sCue = aCue[B].sCue;
            aSub[j].nSubNo = ++nSubNo;
          }
        }
        int nSourceCue = B;
        takeCueOut(A);
        if (nSourceCue > A) nSourceCue--;
        setEditCueSubAudPtrs(nSourceCue);
      } else {
        const tyCue* p = cueCopy(r, false);
        if (!p) break;
        putCueIn(A, *p);
        int nFirstMoved = aCue[A].nFirstSubIndex;
        if (nFirstMoved > 0) {
          int nPrev = aSub[nFirstMoved].nPrevSubIndex;
          if (nPrev > 0) {
            aSub[nPrev].nNextSubIndex = -1;
          } else {
            int nSource = B >= A ? B + 1 : B;
            if (nSource <= gnLastCue) aCue[nSource].nFirstSubIndex = -1;
          }
          aSub[nFirstMoved].nPrevSubIndex = -1;
        }
        setChildInfoForCue(A);
        setLabels(A);
        setEditCueSubAudPtrs(A);
        resyncCuePtrs(-1);
        autoSetNodeExpanded(A);
        loadHotkeyArray();
      }
      break;
    default:
      return false;
  }
  return true;
}

// The files of playlist j at the list's level times their own, where they
// are not at it already.
void playlistFilesTakeItsLevel(int j) {
  const tySub& s = aSub[j];
  for (int k = s.nFirstAudIndex; k > 0 && k <= gnLastAud; k = aAud[k].nNextAudIndex)
    for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++)
      if (!aAud[k].sLogicalDev[d].empty() && aAud[k].fBVLevel[d] != s.fPLMastBVLevel[d] * aAud[k].fRelLevel / 100.0f)
        WQP_setItemLevel(k, d);
}

// The files of playlist j on the list's pans. An Undo puts the list back
// after its files: a file reopened there took the pan the list had before
// it was put back.
void playlistFilesTakeItsPan(int j) {
  const tySub& s = aSub[j];
  for (int k = s.nFirstAudIndex; k > 0 && k <= gnLastAud; k = aAud[k].nNextAudIndex)
    for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++)
      if (!aAud[k].sLogicalDev[d].empty() && aAud[k].fPan[d] != s.fPLPan[d]) WQP_setItemPan(k, d);
}

bool replaySubItem(const tyUndoItem& r, bool bUndo, tyUndoRedoResult& rResult) {
  const int A = r.nPtrAfter, B = r.nPtrBefore;
  switch (r.nAction) {
    case JIX_UNDO_ACTION_CHANGE:
      if (A < 0) break;
      if (const tySub* p = subCopy(r, bUndo)) {
        restoreSub(A, *p);
        // A list's items are named from its description: they follow the
        // description put back.
        if (aSub[A].bSubTypeAorP) setAudDescrsForAorP(A, 1);
        // A cue that keeps its default description took the first sub-cue's
        // with the change: it takes the restored one back with it.
        if (aSub[A].nCueIndex > 0) setDefaultCueDescr(aSub[A].nCueIndex, A);
        // A list not shown (its level written by a bulk edit): its files
        // play on, and start, at the list's level put back.
        if (aSub[A].bSubTypeP && A != nEditSubPtr) playlistFilesTakeItsLevel(A);
        if (aSub[A].bSubTypeP) playlistFilesTakeItsPan(A);
      }
      if (bUndo) rResult.nSubPtr = A;
      noteFieldsPutBack(rResult, aSub[A].nCueIndex);
      break;
    case JIX_UNDO_ACTION_ADD_SUB:
      if (A < 0) break;
      if (bUndo) {
        delSubForSubPtr(A, false, gbRowsFollowTargets);
        gbRowsFollowTargets = true;
        gbRepairDue = true;
      } else if (const tySub* p = subCopy(r, false)) {
        putSubBack(A, *p, rResult);
      }
      break;
    case JIX_UNDO_ACTION_MOVE_SUB: {
      if (B < 0) break;
      // The redo takes the after-copy of this item directly.
      const tySub* p = nullptr;
      if (bUndo)
        p = subCopy(r, true);
      else if (r.nAFPtr >= 0 && r.nAFPtr <= grUndo.nSubAFPtr)
        p = &gaUndoSubAF[r.nAFPtr].rRec;
      if (!p) break;
      int nTargetCue = p->nCueIndex;
      if (!bUndo) headCuesAtLiveChains(B, *p);
      moveOneSub(B, nTargetCue, p->nSubNo);
      rResult.nCuePtr1 = nTargetCue;
      rResult.nCuePtr2 = aSub[B].nCueIndex;
      break;
    }
    case JIX_UNDO_ACTION_DELETE:
      if (B < 0) break;
      if (bUndo) {
        if (const tySub* p = subCopy(r, true)) putSubBack(B, *p, rResult);
      } else {
        delSubForSubPtr(B);
      }
      break;
    default:
      return false;
  }
  return true;
}

// A cross-fade time or number of loops put back while the item plays is
// heard on this play, as when it is typed: the loop's record follows it.
void followLoopPutBack(int nAudPtr, const tyAud& rLive) {
  const tyAud& a = aAud[nAudPtr];
  if (!isActiveState(a.nAudState) || !a.bContainsLoop) return;
  if (a.nLoopXFadeTime != rLive.nLoopXFadeTime) followLoopXFadeTime(nAudPtr);
  if (a.nNumLoops != rLive.nNumLoops) followLoopCount(nAudPtr);
}

bool replayAudItem(const tyUndoItem& r, bool bUndo, tyUndoRedoResult& rResult) {
  const int A = r.nPtrAfter, B = r.nPtrBefore;
  switch (r.nAction) {
    case JIX_UNDO_ACTION_CHANGE: {
      if (A < 0) break;
      // A change that reopens the file (its devices or its file) is put
      // back or made again on a closed item, after an Undo as after a Redo:
      // the streams open are those of the live record, which knows on which
      // devices they play. Closed once the copy is in, the item would keep
      // sounding on a device the copy does not name, Stop or no Stop.
      const bool bReopen = (r.nFlags & JIX_UNDO_FLAG_OPEN_FILE) != 0;
      if (bReopen && aAud[A].nFileState == 1) closeAud(A, 0, 0);
      if (const tyAud* p = audCopy(r, bUndo)) {
        restoreAud(A, *p);
        // The copy may be older than the editor's last save: the item keeps
        // the held settings that save took for it.
        aAud[A].nHoldAudPtr = grSavedLiveAud.nHoldAudPtr;
        followLoopPutBack(A, grSavedLiveAud);
      }
      rResult.nAudPtr = A;
      rResult.nSubPtr = aAud[A].nSubIndex;
      noteFieldsPutBack(rResult, aAud[A].nCueIndex);
      setFileStateEtc(A);
      if (bReopen && aAud[A].nFileState != 1) openMediaFile(A, 0, -1, 0, 0, 0);
      // The audio-file item shown plays on with its levels as they are now,
      // after a Redo as after an Undo; the playlist panel shows its file
      // again when the editor redisplays the sub-cue after the replay.
      if (A == nEditAudPtr && aAud[A].bAudTypeF) {
        recalcLvlPtLevels(A);
        // The run takes the position from the item's start; the file
        // position counts from its earliest point (a loop start before it).
        doLvlPtRun(A, aAud[A].nRelFilePos - aAud[A].nRelStartAt);
        WQF_applyLevelsToPlayingItem();
      } else if (aAud[A].bAudTypeF) {
        // A file not shown (its level written by a bulk edit) plays on at
        // the levels put back.
        retakeLevelsOfFile(A);
      } else if (A != nEditAudPtr && aAud[A].bAudTypeI) {
        // So does a live input not shown.
        retakeLevelsOfInput(A);
      }
      // A live input shown and idle: its panel follows the levels and pans
      // put back, which no playback asks it to do.
      if (A == nEditAudPtr && aAud[A].bAudTypeI) WQI_showIdleLevelsOnPanels();
      break;
    }
    case JIX_UNDO_ACTION_ADD_AUD:
      if (A < 0) break;
      if (bUndo) {
        takeAudOut(A);
      } else if (const tyAud* p = audCopy(r, false)) {
        putAudBack(A, *p, rResult);
      }
      break;
    case JIX_UNDO_ACTION_DELETE:
      if (B < 0) break;
      if (bUndo) {
        if (const tyAud* p = audCopy(r, true)) putAudBack(B, *p, rResult);
      } else {
        takeAudOut(B);
      }
      break;
    default:
      return false;
  }
  return true;
}

// The reference repair and the hotkey table after a sub-cue taken out,
// when the replay has not brought them up to date since.
void repairIfDue() {
  if (!gbRepairDue) return;
  gbRepairDue = false;
  resyncCuePtrs(-1);
  loadHotkeyArray();
}

// The Undo of a cue-adding group (an add or a paste) takes the cue's items
// and sub-cues out one by one, then the cue. Taking out one of them reads
// its own chain, its cue's numbering and the labels, which no repair
// changes while the group's cue stands where it was put and keeps its
// label; and the cue's own step changes its place alone and reads no
// reference. So the repair each sub-cue taken out leaves due waits for the
// group's end: one repair for the whole cue instead of one per sub-cue; and
// the rows that aim at sub-cues, numbered after the first sub-cue taken
// out, are numbered again only where the cue's own numbers change.
bool takesOutPartOfAddedCue(const tyUndoItem& r, bool bUndo, int nGroupAction) {
  return bUndo && nGroupAction == JIX_UNDO_ACTION_ADD_CUE && putsInOrTakesOutWholeCue(r, nGroupAction) &&
         (r.nItemType != UNDO_TYPE_CUE || r.nAction == JIX_UNDO_ACTION_ADD_CUE);
}

bool replayItem(const tyUndoItem& r, bool bUndo, tyUndoRedoResult& rResult) {
  noteRecordEdited();
  switch (r.nItemType) {
    case UNDO_TYPE_PROD: return replayProdItem(r, bUndo, rResult);
    case UNDO_TYPE_CUE: return replayCueItem(r, bUndo, rResult);
    case UNDO_TYPE_SUB: return replaySubItem(r, bUndo, rResult);
    case UNDO_TYPE_AUD: return replayAudItem(r, bUndo, rResult);
    default: return false;
  }
}

int32_t replayGroup(tyUndoRedoResult& rResult, bool bUndo) {
  const char* sProcName = bUndo ? "undoLastGroup" : "redoLastGroup";
  waitForCueStatusChecksToEnd(500);
  {
    // The control thread rests only once it has the cue list: an undo from
    // the editor, whose events hold it, lets go for the wait.
    const CueListLetGo letGo(kLockSiteUndo);
    suspendAThreadAndWait(JIX_THREAD_CONTROL, 20, 1000);
  }

  rResult = tyUndoRedoResult{};
  gbRowsFollowTargets = false;
  int nGroupPtr = bUndo ? grUndo.nUndoGroupPtr : grUndo.nUndoGroupPtr + 1;
  bool bGroupSelected = bUndo ? nGroupPtr >= 0 : grUndo.nUndoGroupPtr < grUndo.nMaxUndoGroupPtr;
  bool bItemDone = false;
  bool bFailed = false;

  if (bGroupSelected) {
    int nGroupId = gaUndoGroup[nGroupPtr].nUndoGroupId;
    int nFrom = bUndo ? grUndo.nUndoItemPtr : 1;
    int nTo = bUndo ? 1 : grUndo.nMaxUndoItemPtr;
    int nStep = bUndo ? -1 : 1;
    for (int i = nFrom; bUndo ? i >= nTo : i <= nTo; i += nStep) {
      const tyUndoItem& r = gaUndoItem[i];
      if (r.nUndoGroupId != nGroupId) continue;
      rResult.nAllTypes |= r.nItemType;
      rResult.nAllFlags |= r.nFlags;
      if (!putsInOrTakesOutWholeCue(r, gaUndoGroup[nGroupPtr].nAction)) rResult.bWholeCuesOnly = false;
      if (r.nItemType == UNDO_TYPE_CUE) rResult.nAllFlags |= JIX_UNDO_FLAG_PROD_TITLE;
      if (!takesOutPartOfAddedCue(r, bUndo, gaUndoGroup[nGroupPtr].nAction)) {
        repairIfDue();
        gbRowsFollowTargets = false;
      }
      if (!replayItem(r, bUndo, rResult)) {
        jixMessageRequester(sProcName,
                            "unhandled type/action. type=" + decodeUndoType(r.nItemType) +
                                ", action=" + decodeUndoAction(r.nAction),
                            0x10);
        bFailed = true;
        break;
      }
      bItemDone = true;
    }
  }

  if (bFailed) {
    repairIfDue();
    resumeAThread(JIX_THREAD_CONTROL);
    return -1;
  }

  if (bGroupSelected) {
    if (!bUndo) {
      for (int j = 1; j <= gnLastSub; j++) {
        if (aSub[j].bSubTypeL) aSub[j].nLCSubRef = -1;
        if (aSub[j].bSubTypeS)
          for (int n = 0; n < 5; n++) aSub[j].nSFRCuePtr[n] = -1;
      }
      setCuePtrs(0);
    }
    // The repair a sub-cue taken out left due, with the group's own. It
    // covers the cues the replay names as well: a repair of one of them
    // after it, with only the hotkey table loaded between, would find
    // nothing to change.
    gbRepairDue = false;
    resyncCuePtrs(-1);
    loadHotkeyArray();
  }

  int32_t nResult = -1;
  if (bItemDone) {
    grUndo.nUndoGroupPtr += bUndo ? -1 : 1;
    nResult = nGroupPtr;
    // The records put back are a change too: the recovery file, written
    // from the time of the last change, must not keep what was undone.
    gqLastChangeTime = sysMilliseconds();
    // A step once undone or redone is never joined: the next change, even of
    // the same field, is a step of its own, so that Undo can still go back
    // to the step redone (joined, a change back would cancel it out).
    grUndo.nCurrUndoGroupId = -1;
    grUndo.nActionUndoGroupId = -1;
  }

  setNonLinearCueFlags();
  setAnyMidiCue();  // a MIDI/DMX cue number put back or taken away
  // Whether a picture waits for the one after it follows the fields put back.
  setDelayHideInds();
  resumeAThread(JIX_THREAD_CONTROL);
  gnRAIStatus |= 2 | 4;
  return nResult;
}

}  // namespace

void keepLiveDevMapsWithItem(int32_t nHandle, bool bAfter) {
  const int nItemPtr = nHandle & JIX_UNDO_ITEM_MASK;
  if (nHandle <= 0 || nItemPtr < 1 || nItemPtr > grUndo.nUndoItemPtr) return;
  const int32_t nId = gaUndoItem[static_cast<size_t>(nItemPtr)].nUndoItemId;
  // A later Apply joining the item keeps the maps from before the first:
  // the item's Undo puts back the production from before the first too.
  if (!bAfter && keptDevMaps(nId, false)) return;
  // Maps kept for items no longer in the history (a redo branch left) go.
  std::erase_if(gaKeptDevMaps, [&](const tyKeptDevMaps& k) {
    if (k.nUndoItemId == nId) return k.bAfter == bAfter;
    for (int n = 1; n <= grUndo.nUndoItemPtr; n++)
      if (gaUndoItem[static_cast<size_t>(n)].nUndoItemId == k.nUndoItemId) return false;
    return true;
  });
  gaKeptDevMaps.push_back({nId, bAfter, takeLiveDevMaps()});
}

void forgetKeptDevMaps() { gaKeptDevMaps.clear(); }

int32_t undoLastGroup(tyUndoRedoResult& rResult) {
  return replayGroup(rResult, true);
}
int32_t redoLastGroup(tyUndoRedoResult& rResult) {
  return replayGroup(rResult, false);
}

bool undoAvailable() {
  gsUndoRedoText.clear();
  if (grUndo.nUndoGroupPtr < 0) return false;
  gsUndoRedoText = groupMenuText(gaUndoGroup[grUndo.nUndoGroupPtr]);
  return true;
}

bool redoAvailable() {
  gsUndoRedoText.clear();
  if (grUndo.nUndoGroupPtr >= grUndo.nMaxUndoGroupPtr) return false;
  gsUndoRedoText = groupMenuText(gaUndoGroup[grUndo.nUndoGroupPtr + 1]);
  return true;
}

// ---- the pop-up list of groups to undo or redo at once --------------------------

namespace {
constexpr int WED = 11;                      // the editor window
constexpr int JIX_MENU_UNDO_REDO = 186;      // the pop-up list
constexpr int JIX_MENU_UNDO_REDO_INFO = 187;  // its disabled heading
constexpr int JIX_MENU_UNDO_REDO_FIRST = 424;  // entry n is item 424 + n
}  // namespace

void buildUndoRedoList(bool bUndo) {
  jixCreatePopupMenu(JIX_MENU_UNDO_REDO);
  gsUndoRedoListMode = bUndo ? "UNDO" : "REDO";
  jixMenuItem(JIX_MENU_UNDO_REDO_INFO, bUndo ? "mnuUndoInfo" : "mnuRedoInfo", "", true);
  jixEnableMenuItem(JIX_MENU_UNDO_REDO, JIX_MENU_UNDO_REDO_INFO, false);
  guiMenuSeparator();

  int nFrom = bUndo ? grUndo.nUndoGroupPtr : grUndo.nUndoGroupPtr + 1;
  int nTo = bUndo ? 0 : grUndo.nMaxUndoGroupPtr;
  int nStep = bUndo ? -1 : 1;
  int n = 0;
  for (int g = nFrom; bUndo ? g >= nTo : g <= nTo; g += nStep) {
    n++;
    // From the tenth entry on, each run of ten goes into a sub-menu "10 - 19".
    if (n >= 10 && n % 10 == 0) {
      if (n > 10) guiCloseSubMenu();
      guiOpenSubMenu(std::to_string(n) + " - " + std::to_string(n + 9));
    }
    // The entry names the change as the Undo and Redo buttons' tool tips do.
    jixMenuItemFast(JIX_MENU_UNDO_REDO_FIRST + n, std::to_string(n) + ": " + groupMenuText(gaUndoGroup[g]), "");
  }
  if (n >= 10) guiCloseSubMenu();
  guiDisplayPopupMenu(JIX_MENU_UNDO_REDO, WED);
}

// ---- preserve procedures: an edit never changes what the run control, the
// audio channels or the level-point run keep while a cue plays.

void preserveCueCurrInfo(int nCuePtr) {
  if (nCuePtr < 0) return;
  tyCue& c = aCue[nCuePtr];
  const tyCue& s = grSavedLiveCue;
  c.nCueState = s.nCueState;
  noteCueRecordsChanged();
  c.sErrorMsg = s.sErrorMsg;
  // An undo or redo of the Enabled box takes the run with it, as the tick
  // does; otherwise the run keeps what the show made of it.
  c.bCueCurrentlyEnabled = c.bEnabled != s.bEnabled ? c.bEnabled : s.bCueCurrentlyEnabled;
  c.bCueStartedOnce = s.bCueStartedOnce;
  c.bOpenedInEditor = s.bOpenedInEditor;
  c.qTimeToStartCue = s.qTimeToStartCue;
  c.bTimeToStartCueSet = s.bTimeToStartCueSet;
  c.nCountdownRemaining = s.nCountdownRemaining;
  c.bCountdownFired = s.bCountdownFired;
  c.qTimeCountdownFired = s.qTimeCountdownFired;
  c.bCuePaused = s.bCuePaused;
  c.qTimeCuePaused = s.qTimeCuePaused;
  c.qTimeCueStarted = s.qTimeCueStarted;
  c.bTimeCueStartedSet = s.bTimeCueStartedSet;
  c.qTimeCueLastStarted = s.qTimeCueLastStarted;
  c.qTimeCueEnded = s.qTimeCueEnded;
  c.bTimeCueEndedSet = s.bTimeCueEndedSet;
  c.bEndedInStopAll = s.bEndedInStopAll;
  c.bEndedSinceLastPlay = s.bEndedSinceLastPlay;
  c.bEndActionTakenAtStandby = s.bEndActionTakenAtStandby;
  c.nStateBeforeStopAll = s.nStateBeforeStopAll;
  c.nCueStartSeqNo = s.nCueStartSeqNo;
  c.bCasMark = s.bCasMark;
  c.bPlayingWhenRepositioned = s.bPlayingWhenRepositioned;
  c.nRepositionedToCue = s.nRepositionedToCue;
  c.bJumpSubRun = s.bJumpSubRun;
  c.bUnloadWhenStopped = s.bUnloadWhenStopped;
  c.bUnloaded = s.bUnloaded;
  c.bExtToggleOn = s.bExtToggleOn;
  c.nDispUpdateFlags = 0;
  markCueForPanels(c, s.nDispUpdateFlags);
  c.bCallSetCueState = s.bCallSetCueState;
  c.bCallUpdateGrid = s.bCallUpdateGrid;
  c.qSamHoldTime = s.qSamHoldTime;
  c.nLastRAIState = s.nLastRAIState;
  // A method put back or made again is the one in force, as choosing it in
  // the editor makes it: a manual cue put back is offered to the Go again.
  c.nActivationMethodReqd = c.nActivationMethod != s.nActivationMethod ? c.nActivationMethod : s.nActivationMethodReqd;
  c.nTODStartDate = s.nTODStartDate;
  c.bTimeOfDayDone = s.bTimeOfDayDone;
  c.bAutoStartHeld = s.bAutoStartHeld;
}

void preserveSubCurrInfo(int nSubPtr) {
  if (nSubPtr < 0) return;
  tySub& c = aSub[nSubPtr];
  const tySub& s = grSavedLiveSub;
  c.nSubState = s.nSubState;
  c.sErrorMsg = s.sErrorMsg;
  c.bSubBusy = s.bSubBusy;
  c.bStartedInEditor = s.bStartedInEditor;
  c.bOpenedInEditor = s.bOpenedInEditor;
  c.qTimeToStartSub = s.qTimeToStartSub;
  c.nSubCountdownRemaining = s.nSubCountdownRemaining;
  c.bPlaySubRequested = s.bPlaySubRequested;
  c.bCallStartHandedOver = s.bCallStartHandedOver;
  c.bCountDownPaused = s.bCountDownPaused;
  c.qTimeCountDownPaused = s.qTimeCountDownPaused;
  c.qTimeSubStarted = s.qTimeSubStarted;
  c.bTimeSubStartedSet = s.bTimeSubStartedSet;
  c.qTimeSubRunStarted = s.qTimeSubRunStarted;
  c.qTimeSubStartedForPos = s.qTimeSubStartedForPos;
  c.nSubRunPauseTime = s.nSubRunPauseTime;
  c.nSubTimePlayed = s.nSubTimePlayed;
  c.qTimeSubPaused = s.qTimeSubPaused;
  c.nSubPauseTimeBefore = s.nSubPauseTimeBefore;
  c.nSubTotalTimeOnPause = s.nSubTotalTimeOnPause;
  c.nSubPosition = s.nSubPosition;
  c.bStopOrFadeRequested = s.bStopOrFadeRequested;
  c.bPauseAfterFadeOut = s.bPauseAfterFadeOut;
  c.bPauseAfterFadeOutActive = s.bPauseAfterFadeOutActive;
  c.bFadeOutToHibernate = s.bFadeOutToHibernate;
  c.bHibernateAfterFade = s.bHibernateAfterFade;
  c.bHibernatedByFade = s.bHibernatedByFade;
  c.bPausedByPauseAll = s.bPausedByPauseAll;
  c.bPausedWithItsCue = s.bPausedWithItsCue;
  c.bFadeOutSubReqd = s.bFadeOutSubReqd;
  c.bFadeOutSubRunning = s.bFadeOutSubRunning;
  c.bSubFadingIn = s.bSubFadingIn;
  c.bSubFadingOut = s.bSubFadingOut;
  c.qTimeSubFadeStarted = s.qTimeSubFadeStarted;
  c.nSubFadeOutTime = s.nSubFadeOutTime;
  c.bFadeOutAsSub = s.bFadeOutAsSub;
  c.nPassCount = s.nPassCount;
  c.nSubPlayCount = s.nSubPlayCount;
  c.bPLFadeInReqd = s.bPLFadeInReqd;
  c.bEditorGaplessStream = s.bEditorGaplessStream;
  c.nCurrPlayIndex = s.nCurrPlayIndex;
  // the per-device run-time levels: playlist levels in force, and the level
  // change's start and target levels
  c.fPLCurrBVLevel = s.fPLCurrBVLevel;
  c.fPLCurrPan = s.fPLCurrPan;
  c.fLCStartLevel = s.fLCStartLevel;
  c.fLCStartPan = s.fLCStartPan;
  c.fLCNewLevel = s.fLCNewLevel;
  c.bLCDevInEffect = s.bLCDevInEffect;
  c.nLCTimePlayed = s.nLCTimePlayed;
  c.nLCMaxTimePlayed = s.nLCMaxTimePlayed;
  c.nPLCurrFadeInTime = s.nPLCurrFadeInTime;
  c.nPLCurrFadeOutTime = s.nPLCurrFadeOutTime;
  c.bPLEnding = s.bPLEnding;
}

void preserveAudCurrInfo(int nAudPtr) {
  if (nAudPtr < 0) return;
  tyAud& c = aAud[nAudPtr];
  const tyAud& s = grSavedLiveAud;
  c.nAudState = s.nAudState;
  c.nPrePauseAudState = s.nPrePauseAudState;
  c.nFileState = s.nFileState;
  c.bAudFileOpen = s.bAudFileOpen;
  c.sPlayer = s.sPlayer;
  // channel and stream handles
  c.nChannel = s.nChannel;
  c.nAltChannel = s.nAltChannel;
  c.nSourceChannel = s.nSourceChannel;
  c.nAltSourceChannel = s.nAltSourceChannel;
  c.nMixerStreamPtr = s.nMixerStreamPtr;
  c.nLoopXFadeSync = s.nLoopXFadeSync;
  c.nLoopEndSync = s.nLoopEndSync;
  c.nLoopMixTimeSync = s.nLoopMixTimeSync;
  c.nLoopXFadeSyncAlt = s.nLoopXFadeSyncAlt;
  c.nLoopEndSyncAlt = s.nLoopEndSyncAlt;
  c.nPosEndSync = s.nPosEndSync;
  c.nPosEndSyncAlt = s.nPosEndSyncAlt;
  c.nEndSync = s.nEndSync;
  c.nEndSyncAlt = s.nEndSyncAlt;
  c.nLinkPosSync = s.nLinkPosSync;
  c.nGaplessStream = s.nGaplessStream;
  c.nInfoStream = s.nInfoStream;
  c.nMainVideoId = s.nMainVideoId;
  c.nPreviewVideoId = s.nPreviewVideoId;
  c.nPlayingVideoId = s.nPlayingVideoId;
  // run-time positions, levels and timing
  c.nCurrStartAt = s.nCurrStartAt;
  c.nCurrEndAt = s.nCurrEndAt;
  c.nCurrLoopStart = s.nCurrLoopStart;
  c.nCurrLoopEnd = s.nCurrLoopEnd;
  c.nCuePos = s.nCuePos;
  c.nRelFilePos = s.nRelFilePos;
  c.nPrevPassesTime = s.nPrevPassesTime;
  c.nRelPassStart = s.nRelPassStart;
  c.nRelPassEnd = s.nRelPassEnd;
  c.nLastCuePos = s.nLastCuePos;
  c.qCurrFilePos = s.qCurrFilePos;
  c.qTimeAudStarted = s.qTimeAudStarted;
  c.qPlayStartTime = s.qPlayStartTime;
  c.qPassStartTime = s.qPassStartTime;
  c.nTotalTimeOnPause = s.nTotalTimeOnPause;
  c.qTimePauseStarted = s.qTimePauseStarted;
  c.nPriorTimeOnPause = s.nPriorTimeOnPause;
  c.nCurrFadeInTime = s.nCurrFadeInTime;
  c.nCurrFadeOutTime = s.nCurrFadeOutTime;
  c.bFadeInStarted = s.bFadeInStarted;
  c.bFadeOutStarted = s.bFadeOutStarted;
  c.fCurrLevel = s.fCurrLevel;
  c.fCurrPan = s.fCurrPan;
  c.fCurrAltLevel = s.fCurrAltLevel;
  c.fCurrTotalLevel = s.fCurrTotalLevel;
  c.nLoopPassCount = s.nLoopPassCount;
  c.bLoopReleased = s.bLoopReleased;
  c.nCurrLvlPtIndex = s.nCurrLvlPtIndex;
  c.aLvlPtRun = s.aLvlPtRun;
  // The loop-sync table keeps the loop setting per item; a restored loop
  // setting must reach it.
  if (c.bContainsLoop != s.bContainsLoop) setLoopSyncLoopSetting(nAudPtr, c.bContainsLoop);
}
