// Sub-cues that act on other cues of the list: go to a cue and play it, call
// a cue and follow it while it runs, move a cue's items to a time, switch
// ranges of cues on or off for the run.
#include <algorithm>
#include <string>
#include <vector>

#include "audio/BassChanInfo.h"
#include "common/Labels.h"
#include "mainwin/CueGrid.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "playback/sam.h"
#include "startup/Lang.h"
#include "startup/Tracing.h"

bool gbGoToSubRunning = false;

namespace {

constexpr int kNotFoundSeverity = 5;
constexpr int kEDRows = 5;

// The cues whose go-to or call sub-cue is starting their target now. A
// target among them would start the sub-cue that starts it again, without
// end; it is not started a second time.
thread_local std::vector<int> tlJumpingCues;

struct tyJumpScope {
  explicit tyJumpScope(int pCuePtr) { tlJumpingCues.push_back(pCuePtr); }
  ~tyJumpScope() { tlJumpingCues.pop_back(); }
};

bool jumpInProgressTo(int pCuePtr) {
  return std::find(tlJumpingCues.begin(), tlJumpingCues.end(), pCuePtr) != tlJumpingCues.end();
}

void showCueNotFound(const std::string& sLabel) {
  WMN_setStatusField(" " + LangWithParams("Errors", "CueNotFound", sLabel), kNotFoundSeverity, 0);
}

bool refiresOnItsOwn(const tySub& s) { return s.bHotkey || s.bExtAct || s.bCallable; }

// The end of a sub-cue that has done its work: READY where its cue can run
// again (non-linear, hotkey, external, callable) or, with bBackwardRule,
// when the target lies before the sub-cue's own cue; COMPLETED otherwise.
void endJumpSub(int pSubPtr, int pTargetCue, bool bBackwardRule) {
  const tySub& s = aSub[pSubPtr];
  const int pCuePtr = s.nCueIndex;
  const bool bReady =
      aCue[pCuePtr].bNonLinearCue || refiresOnItsOwn(s) || (bBackwardRule && pTargetCue < pCuePtr);
  endOfSub(pSubPtr, bReady ? JIX_CUE_STATE_READY : JIX_CUE_STATE_COMPLETED);
}

void refreshOwnCue(int pCuePtr) {
  setCueState(pCuePtr, 0, 0, 0);
  updateGrid(pCuePtr);
}

bool started(int nCueState) {
  return nCueState >= JIX_CUE_STATE_COUNTDOWN_TO_START && nCueState <= JIX_CUE_STATE_LAST_ACTIVE;
}

}  // namespace

int playSubTypeG(int pSubPtr, int) {
  tySub& s = aSub[pSubPtr];
  const int pCuePtr = s.nCueIndex;
  const bool bWasRunning = gbGoToSubRunning;
  gbGoToSubRunning = true;
  const tyJumpScope scope(pCuePtr);
  const int nTarget = goToCueLabel(s.sGoToCue, 0);
  if (nTarget < 0) {
    showCueNotFound(s.sGoToCue);
  } else if (jumpInProgressTo(nTarget)) {
    logKeyEvent(buildSubProcName("playSubTypeG", pSubPtr), "Cue " + getCueLabel(nTarget) + " is starting already");
  } else {
    playCueViaCas(nTarget, -1, 0);
  }
  endJumpSub(pSubPtr, nTarget, true);
  refreshOwnCue(pCuePtr);
  aCue[pCuePtr].bJumpSubRun = true;
  gbGoToSubRunning = bWasRunning;
  return 1;
}

int playSubTypeQ(int pSubPtr, int bStartedInEditor) {
  if (pSubPtr < 0 || bStartedInEditor) return 1;
  tySub& s = aSub[pSubPtr];
  const int pCuePtr = s.nCueIndex;
  const tyJumpScope scope(pCuePtr);
  s.nCallCuePtr = getCuePtr(s.sCallCue);
  const int nTarget = (s.nCallCuePtr >= 0 && aCue[s.nCallCuePtr].bCueCurrentlyEnabled) ? s.nCallCuePtr : -1;
  bool bStarted = false;
  if (nTarget < 0) {
    showCueNotFound(s.sCallCue);
  } else if (jumpInProgressTo(nTarget)) {
    logKeyEvent(buildSubProcName("playSubTypeQ", pSubPtr), "Cue " + getCueLabel(nTarget) + " is starting already");
  } else {
    aCue[nTarget].nCalledBySubPtr = pSubPtr;
    // A start handed to the main thread happens in its next turn: the
    // sub-cue follows that run, and the target's last end no longer counts.
    const bool bHandedOver = startGoesToMainThread(nTarget);
    playCueViaCas(nTarget, -1, 0);
    if (bHandedOver) aCue[nTarget].bEndedSinceLastPlay = false;
    s.bCallStartHandedOver = bHandedOver;
    bStarted = bHandedOver || started(aCue[nTarget].nCueState);
  }
  if (bStarted) {
    // The sub-cue runs as long as the cue it called.
    s.qTimeSubStarted = gqTimeNow;
    s.bTimeSubStartedSet = true;
    s.nSubTotalTimeOnPause = 0;
    s.nSubState = JIX_CUE_STATE_PLAYING;
  } else {
    endJumpSub(pSubPtr, nTarget, true);
  }
  refreshOwnCue(pCuePtr);
  if (bStarted) {
    aCue[pCuePtr].bJumpSubRun = true;
    gbCallLoadDispPanels = true;
  }
  return 1;
}

int playSubTypeT(int pSubPtr, int) {
  tySub& s = aSub[pSubPtr];
  const int pCuePtr = s.nCueIndex;
  if (!s.sSetPosCue.empty() && s.nSetPosTime >= 0) {
    const int nTarget = getCuePtr(s.sSetPosCue);
    if (nTarget < 0)
      showCueNotFound(s.sSetPosCue);
    else
      reposCue(nTarget, s.nSetPosTime);
  }
  endJumpSub(pSubPtr, -1, false);
  refreshOwnCue(pCuePtr);
  return 1;
}

int playSubTypeJ(int pSubPtr, int) {
  if (pSubPtr < 0) return 1;
  const tySub& s = aSub[pSubPtr];
  for (int r = 0; r < kEDRows && r < static_cast<int>(s.aEDCueItem.size()); r++) {
    const tyEDCueItem& row = s.aEDCueItem[static_cast<size_t>(r)];
    const int nFirst = getCuePtr(row.sEDCueFirst);
    if (nFirst < 0) continue;
    int nLast = getCuePtr(row.sEDCueLast);
    if (nLast < 0) nLast = nFirst;
    if (nLast < nFirst) continue;
    if (row.nEDAction == 0)
      EnableDisableCues(1, nFirst, nLast);
    else if (row.nEDAction == 1)
      EnableDisableCues(0, nFirst, nLast);
  }
  const int pCuePtr = s.nCueIndex;
  endOfSub(pSubPtr, aCue[pCuePtr].bNonLinearCue ? JIX_CUE_STATE_READY : JIX_CUE_STATE_COMPLETED);
  refreshOwnCue(pCuePtr);
  return 1;
}

bool callSubLostItsStart(int pSubPtr) {
  tySub& s = aSub[pSubPtr];
  if (!s.bCallStartHandedOver) return false;
  const int nCalled = s.nCallCuePtr;
  if (nCalled < 1 || nCalled > gnLastCue) return true;
  // Once seen under way, the called cue's run is followed as any other.
  if (started(aCue[nCalled].nCueState)) {
    s.bCallStartHandedOver = false;
    return false;
  }
  // Served without a start (the cue went, could not load, a stop of
  // everything came first) or dropped from the queue (a stop or pause of
  // everything clears it): nothing will start it now.
  return !samRequestWaits(JIX_SAM_PLAY_CUE, nCalled);
}

void reposCue(int pCuePtr, int nTime) {
  if (pCuePtr < 0 || pCuePtr > gnLastCue) return;
  for (int j = aCue[pCuePtr].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    const tySub& s = aSub[j];
    const int k = s.nFirstAudIndex;
    if (k <= 0) continue;
    // A timeline of several items has no one position to go to.
    if (s.bSubTypeF || (s.bSubTypeA && aAud[k].nNextAudIndex == -1)) reposAuds(k, nTime, 1, 1, -1);
  }
}
