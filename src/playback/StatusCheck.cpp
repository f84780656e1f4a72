// The status check's entry, the cue activation work (auto-starts, time of
// day, production load), the sub-cue running time and the two countdowns.
//
// The status check never starts a cue itself: a cue whose countdown ran out
// goes to the main thread as PLAY_CUE, and a sub-cue whose own countdown ran
// out raises its play-request flag and the PLAY_SUBS request bit.
#include "playback/StatusCheck.h"

#include <algorithm>
#include <climits>

#include "editor/EditorShared.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "playback/MidiFile.h"
#include "playback/RunEnables.h"
#include "playback/RunState.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "playback/sam.h"
#include "platform/sys/Sys.h"
#include "startup/Globals.h"
#include "model/SharedConsts.h"

std::atomic<int64_t> gqTimeNow{0};
std::atomic<bool> gbReactivateEditorWindow{false};
std::atomic<bool> gbEditorIsActiveWindow{false};
std::atomic<int64_t> gqTimeProdLoaded{0};
std::atomic<bool> gbTimeProdLoadedSet{false};
std::atomic<uint32_t> gnCueRecordsEpoch{0};

namespace {
int64_t gqCountdownsDueAt = INT64_MAX;  // control thread only

void noteCountdownDue(int64_t q) { gqCountdownsDueAt = std::min(gqCountdownsDueAt, q); }

// How late an automatic start may still be carried out (ms); later it is
// missed and the cue turns manual.
constexpr int kAutoStartLateLimit = 2500;
constexpr int kLoadStartLateLimit = 5000;
// A countdown that fired does not fire again within this time (ms).
constexpr int kCountdownRefire = 1000;
// A time-of-day start is armed from this many seconds before it, and given
// up when found this many seconds late.
constexpr int kTODArmSeconds = 60;
// Auto-start positions: after the start, at the end, before the end of the
// followed cue, or after the production's load.
constexpr int kPosnStart = 1;
constexpr int kPosnEnd = 2;
constexpr int kPosnBeforeEnd = 3;
constexpr int kPosnLoad = 4;

int32_t low32(int64_t q) { return static_cast<int32_t>(q); }

// The whole second of the wall clock that a moment in milliseconds lies in.
int64_t floorSeconds(int64_t qMs) { return qMs >= 0 ? qMs / 1000 : (qMs - 999) / 1000; }

bool anySubStartedInEditor(int pCuePtr) {
  for (int j = aCue[pCuePtr].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
    if (aSub[j].bStartedInEditor) return true;
  return false;
}

// Started by a trigger of its own: Go, a hotkey, outside control, a call.
bool startsByTrigger(int m) {
  return m == JIX_ACT_MAN || m == JIX_ACT_MAN_PLUS_CONF || (m & JIX_ACT_HOTKEY_BIT) || (m & JIX_ACT_EXT_BIT) ||
         m == JIX_ACT_CALL_CUE;
}

// The cue waits for a trigger of its own, or is being edited: no activation
// work.
bool waitsForTrigger(const tyCue& rCue, int pCuePtr) {
  if (startsByTrigger(rCue.nActivationMethodReqd)) return true;
  return pCuePtr == nEditCuePtr && rCue.bOpenedInEditor && gbEditorIsActiveWindow.load();
}

bool atRest(int nState) { return nState >= JIX_CUE_STATE_NOT_LOADED && nState <= JIX_CUE_STATE_READY; }

// Arms the cue's start at qStart; false when that start is already missed
// (more than nLateLimit ms past), which turns the cue manual when bMissTurnsManual.
bool checkStart(tyCue& rCue, int64_t qStart, int nLateLimit, bool bMissTurnsManual) {
  rCue.qTimeToStartCue = qStart;
  rCue.bTimeToStartCueSet = true;
  const int64_t qNow = gqTimeNow.load();
  if (qNow < qStart || qNow - qStart < nLateLimit) return true;
  if (bMissTurnsManual) rCue.nActivationMethodReqd = JIX_ACT_MAN;
  return false;
}

bool itemStillToCome(int nState) { return nState < JIX_CUE_STATE_FADING_IN || nState == JIX_CUE_STATE_PL_READY; }

// A sub-cue of the running cue that has yet to start: counting down to its
// start, or waiting on the start or end of a sub-cue before it that plays or
// is still to come itself (bPrevLive). Its cue runs on past it.
bool subStillToCome(const tySub& s, bool bPrevLive) {
  if (s.nSubState == JIX_CUE_STATE_SUB_COUNTDOWN_TO_START) return true;
  const bool bChained = s.nRelStartMode == JIX_RELSTART_AS_PREV_SUB || s.nRelStartMode == JIX_RELSTART_AE_PREV_SUB;
  return s.nSubState == JIX_CUE_STATE_READY && bChained && bPrevLive;
}

// Whether every sub-cue of the followed cue has at most nBefore ms to go
// ("before end" auto-start). A sub-cue still to come has more.
bool allSubsWithinEnd(int pFollowed, int nBefore) {
  const int64_t qNow = gqTimeNow.load();
  bool bPrevLive = false;
  for (int j = aCue[pFollowed].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    tySub& rSub = aSub[j];
    if (subStillToCome(rSub, bPrevLive)) return false;
    bPrevLive = isActiveState(rSub.nSubState);
    if (rSub.bSubTypeAorF) {
      const int k = rSub.nLastPlayIndex >= 0 ? rSub.nLastPlayIndex : rSub.nFirstAudIndex;
      if (k < 0) return false;
      tyAud& rAud = aAud[k];
      if (!isActiveState(rAud.nAudState)) {
        // The last item of pictures and videos shown one after another is
        // still to come while an earlier one plays: the end is not near.
        if (isActiveState(rSub.nSubState) && itemStillToCome(rAud.nAudState)) return false;
        continue;
      }
      const int64_t qAdjustedEnd = rAud.qTimeFadeOutEnds - nBefore +
                                   (rAud.nTotalTimeOnPause - rAud.nPreFadeOutTimeOnPause);
      if (rAud.qTimeFadeOutEnds != 0 && qNow >= qAdjustedEnd) continue;  // fading out, end reached
      if (!rAud.bStopInProgress && !rSub.bSubBusy) calcCuePosition(k);
      if (rAud.nRelFilePos < relCurrEndAt(rAud) - nBefore) return false;
      if (rAud.bContainsLoop && !rAud.bLoopReleased) return false;
    } else if (isActiveState(rSub.nSubState)) {
      if (rSub.nSubTimePlayed < getSubLength(j, false) - nBefore) return false;
    }
  }
  return true;
}

// A cue that follows another whose followed cue has not got there: the rules
// find nothing due and change nothing. A followed cue played from the editor
// is a rehearsal and gets nowhere, whichever of its points is followed (a
// cue point too). A start after the production's load follows no cue (false).
bool followedCueNotThere(int pCuePtr) {
  const tyCue& rCue = aCue[pCuePtr];
  const int nPosn = rCue.nAutoActPosn;
  if (nPosn == kPosnLoad) return false;
  const int f = rCue.nAutoActCuePtr;
  if (f < 1 || f > gnLastCue || anySubStartedInEditor(f)) return true;
  if (nPosn != kPosnStart && nPosn != kPosnEnd && nPosn != kPosnBeforeEnd) return false;
  const tyCue& rF = aCue[f];
  switch (nPosn) {
    case kPosnStart:
      return (rF.nCueState < JIX_CUE_STATE_FADING_IN && !rF.bTimeCueStartedSet) || rF.nCueState >= JIX_CUE_STATE_ERROR;
    case kPosnEnd: {
      const bool bEnded = rF.nCueState == JIX_CUE_STATE_NOT_LOADED ? rF.bTimeCueEndedSet
                          : (rF.nCueState == JIX_CUE_STATE_STANDBY || rF.nCueState == JIX_CUE_STATE_COMPLETED)
                              ? true
                              : rF.bTimeCueEndedSet && rF.bEndedSinceLastPlay;
      // A cue stopped by a stop-everything does not start its followers.
      return !bEnded || rF.bEndedInStopAll;
    }
    default:
      return rF.nCueState < JIX_CUE_STATE_FADING_IN || rF.nCueState > JIX_CUE_STATE_COMPLETED;
  }
}

// The auto-start rules of a cue that follows another; true when the start
// is to be armed (step on to the countdown), false when nothing is due.
bool autoStartRules(int pCuePtr) {
  tyCue& rCue = aCue[pCuePtr];
  const int nPosn = rCue.nAutoActPosn;
  const int nDelay = rCue.nAutoActTime > 0 ? rCue.nAutoActTime : 0;
  if (nPosn == kPosnLoad) {
    if (!gbTimeProdLoadedSet.load()) return false;
    return checkStart(rCue, gqTimeProdLoaded.load() + nDelay, kLoadStartLateLimit, true);
  }
  if (followedCueNotThere(pCuePtr)) return false;
  const int f = rCue.nAutoActCuePtr;
  switch (nPosn) {
    case kPosnStart:
      return checkStart(rCue, aCue[f].qTimeCueStarted + nDelay, kAutoStartLateLimit, true);
    case kPosnEnd: {
      const int64_t qStart = aCue[f].qTimeCueEnded + nDelay;
      // A miss turns the cue manual only when it ran before that start.
      const bool bManual = rCue.qTimeCueLastStarted != 0 && rCue.qTimeCueLastStarted < qStart;
      return checkStart(rCue, qStart, kAutoStartLateLimit, bManual);
    }
    case kPosnBeforeEnd: {
      const tyCue& rF = aCue[f];
      // A followed cue that ended before a pass saw it within the time (one
      // that ends at once) starts its follower at once, unless that end is
      // too long past: a start up to the delay before the end lies in the
      // past, which is no lateness of the follower's.
      if (rF.nCueState == JIX_CUE_STATE_COMPLETED) {
        const int64_t qNow = gqTimeNow.load();
        const int64_t qDue = rF.qTimeCueEnded - nDelay;
        const bool bEndRecent = qNow - rF.qTimeCueEnded < kAutoStartLateLimit;
        return checkStart(rCue, bEndRecent ? std::max(qDue, qNow) : qDue, kAutoStartLateLimit, true);
      }
      if (!allSubsWithinEnd(f, nDelay)) return false;
      rCue.qTimeToStartCue = gqTimeNow.load();
      rCue.bTimeToStartCueSet = true;
      return true;
    }
    default:
      // A cue point, or no position: nothing here arms a start (the Go
      // steps to such a cue instead); a start time set otherwise carries on.
      return true;
  }
}

// Whether the cue last started at or after the moment its time of day came:
// it has had its run for that time (a copy of a cue that played, or a cue
// that played just before the daily reset armed it again).
bool startedSinceItsTime(const tyCue& rCue, int64_t qWallMs) {
  if (rCue.qTimeCueLastStarted == 0) return false;
  const int64_t qStartedWallMs = qWallMs - (sysMilliseconds() - rCue.qTimeCueLastStarted);
  return qStartedWallMs >= rCue.nTODStartDate * int64_t{1000};
}

// A time-of-day cue within a minute of its start is armed to the second;
// false when nothing more is to be done on this pass. The start is the
// wall clock's own moment of that second, whenever within a second the
// arming falls (a cue armed again after a Go, say). One found up to a
// minute late (the production opened, or its time typed, just after it)
// starts at once, unless it has already had its run for that time.
bool armTimeOfDay(int pCuePtr) {
  tyCue& rCue = aCue[pCuePtr];
  if (rCue.nActivationMethodReqd != JIX_ACT_TIME || rCue.nTODStartDate < 1 || rCue.bTimeOfDayDone) return true;
  const int64_t qWallMs = sysDateTimeMilliseconds();
  const int64_t qToday = floorSeconds(qWallMs);
  const int64_t d = rCue.nTODStartDate - qToday;
  if (d >= kTODArmSeconds) return false;
  if (qToday - rCue.nTODStartDate <= kTODArmSeconds) {
    const int64_t qNowMs = sysMilliseconds();
    rCue.qTimeToStartCue = qNowMs + (rCue.nTODStartDate * int64_t{1000} - qWallMs);
    if (rCue.qTimeToStartCue < qNowMs && !startedSinceItsTime(rCue, qWallMs)) rCue.qTimeToStartCue = qNowMs;
    rCue.bTimeToStartCueSet = true;
    return true;
  }
  samAddRequest("statusCheck", JIX_SAM_SET_TIME_BASED_CUES, pCuePtr);
  return false;
}

// The arming of the cue's start: opens what is not loaded and switches the
// ready records to the countdown when the start is armed. False when the
// opening was handed to the main thread (a control send's MIDI file is
// opened there only): the call ends, and a later pass goes on.
bool armCueStart(tyStatusCheckCall& rCall) {
  tyCue& rCue = aCue[rCall.nCue];
  tySub& rSub = aSub[rCall.nSub];
  // No countdown survives a stop-everything.
  if (gbStoppingEverything || gbSamStoppingEverything) {
    rCue.qTimeToStartCue = tyCue{}.qTimeToStartCue;
    rCue.bTimeToStartCueSet = tyCue{}.bTimeToStartCueSet;
  }
  if (!armTimeOfDay(rCall.nCue)) return true;
  if (rSub.nSubState == JIX_CUE_STATE_NOT_LOADED && !openFilesForCueIfReqd(rCall.nCue)) {
    rCall.bReturnNow = true;
    return false;
  }
  if (rCue.bTimeToStartCueSet && gqTimeNow.load() <= rCue.qTimeToStartCue + kCountdownRefire) {
    const bool bEditorHolds = rSub.bOpenedInEditor && gbEditorIsActiveWindow.load();
    if (rCall.bItemCall) {
      if (!bEditorHolds) {
        for (int k = rSub.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) {
          if (aAud[k].nAudState == JIX_CUE_STATE_NOT_LOADED && !openFilesForCueIfReqd(rCall.nCue)) {
            rCall.bReturnNow = true;
            return false;
          }
          if (aAud[k].nAudState == JIX_CUE_STATE_READY) aAud[k].nAudState = JIX_CUE_STATE_COUNTDOWN_TO_START;
        }
      }
    } else if (rSub.nSubState == JIX_CUE_STATE_READY && !bEditorHolds) {
      rSub.nSubState = JIX_CUE_STATE_COUNTDOWN_TO_START;
    }
  }
  setCueState(rCall.nCue, 0, 0, 0);
  return true;
}

int recordStateOf(const tyStatusCheckCall& rCall) {
  if (rCall.nSub <= 0) return aCue[rCall.nCue].nCueState;
  const tySub& rSub = aSub[rCall.nSub];
  if (rCall.nAud > 0)
    return rSub.nSubState == JIX_CUE_STATE_SUB_COUNTDOWN_TO_START ? rSub.nSubState : aAud[rCall.nAud].nAudState;
  return rSub.nSubState;
}

// The cue-level activation work, while the cue has not started; false when
// the call is to end.
bool cueActivationWork(tyStatusCheckCall& rCall) {
  tyCue& rCue = aCue[rCall.nCue];
  if (rCue.nCueState >= JIX_CUE_STATE_COUNTDOWN_TO_START || rCue.bCueStartedOnce) return true;
  if (waitsForTrigger(rCue, rCall.nCue)) return true;
  const int m = rCue.nActivationMethodReqd;
  if ((m == JIX_ACT_AUTO || m == JIX_ACT_AUTO_PLUS_CONF) &&
      (rCue.nAutoActPosn == kPosnLoad || rCue.nAutoActCuePtr > 0)) {
    if (!autoStartRules(rCall.nCue)) return true;
  }
  if (!armCueStart(rCall)) return false;
  rCall.nRecordState = recordStateOf(rCall);
  updateGrid(rCall.nCue);
  return true;
}

// Memo, lighting, control send and timecode keep their running time by a
// clock of their own, paused and resumed with them.
bool keepsOwnClock(const tySub& s) { return s.bSubTypeE || s.bSubTypeK || s.bSubTypeM || s.bSubTypeU; }

// The running time of a playing sub-cue. Any other stands while everything
// is paused, or while it is paused (or hibernates) itself: the time that
// passes then is taken off, so that it goes on from there (a follower due
// before its end is timed by it).
void updateSubTimePlayed(tySub& rSub) {
  if (!isActiveState(rSub.nSubState)) return;
  const int64_t qNow = gqTimeNow.load();
  const bool bPausedItself =
      rSub.nSubState == JIX_CUE_STATE_PAUSED || rSub.nSubState == JIX_CUE_STATE_HIBERNATING;
  if (gbGlobalPause || (bPausedItself && !keepsOwnClock(rSub))) {
    if (!keepsOwnClock(rSub)) rSub.nSubRunPauseTime = low32(qNow - rSub.qTimeSubRunStarted - rSub.nSubTimePlayed);
    return;
  }
  const int32_t n = low32(qNow - rSub.qTimeSubRunStarted - rSub.nSubRunPauseTime);
  rSub.nSubTimePlayed = n < 0 ? 0 : n;
}

// The cue's countdown; true when the call is to end.
bool cueCountdown(tyStatusCheckCall& rCall) {
  tyCue& rCue = aCue[rCall.nCue];
  if (rCall.nRecordState != JIX_CUE_STATE_COUNTDOWN_TO_START || gbGlobalPause || rCue.bCuePaused) return false;
  if (!cueHiddenFromPanels(rCue)) markCueForPanels(rCue, 4);
  const int64_t qNow = sysMilliseconds();
  gqTimeNow.store(qNow);
  // The cue is visited once per sub-cue and item on every pass.
  if (rCue.bCountdownFired && qNow <= rCue.qTimeCountdownFired + kCountdownRefire) return true;
  rCue.nCountdownRemaining = low32(rCue.qTimeToStartCue - qNow);
  if (rCue.nCountdownRemaining >= 1) {
    noteCountdownDue(rCue.qTimeToStartCue);
    return false;
  }
  rCue.nCountdownRemaining = 0;
  rCue.qTimeCountdownFired = qNow;
  rCue.bCountdownFired = true;
  rCue.bTimeOfDayDone = true;
  samAddRequest("statusCheck", JIX_SAM_PLAY_CUE, rCall.nCue, 0.0f, 0, "", 0, rCue.nCueId);
  highlightLine(gnHighlightedCue);
  setMainThreadRequest(JIX_MTR_SET_NAVIGATE_BUTTONS);
  return true;
}

// A sub-cue's own countdown; true when the call is to end.
bool subCountdown(tyStatusCheckCall& rCall) {
  tySub& rSub = aSub[rCall.nSub];
  if (rSub.nSubState != JIX_CUE_STATE_SUB_COUNTDOWN_TO_START || gbGlobalPause || rSub.bCountDownPaused) return false;
  const int64_t qNow = sysMilliseconds();
  gqTimeNow.store(qNow);
  rSub.nSubCountdownRemaining = low32(rSub.qTimeToStartSub - qNow);
  if (rSub.nSubCountdownRemaining >= 1) noteCountdownDue(rSub.qTimeToStartSub);
  if (rSub.nSubCountdownRemaining < 1) {
    rSub.nSubCountdownRemaining = 0;
    // Once, however many passes see it at 0: the main thread plays it.
    if (!rSub.bPlaySubRequested) {
      rSub.bPlaySubRequested = true;
      setMainThreadRequest(JIX_MTR_PLAY_SUBS);
      setMainThreadRequest(JIX_MTR_SET_NAVIGATE_BUTTONS);
    }
  }
  return true;
}

void typeSections(tyStatusCheckCall& rCall) {
  const tySub& rSub = aSub[rCall.nSub];
  if (rCall.bItemCall && rSub.bSubTypeA) statusCheckVidPicItem(rCall);
  if (rCall.bItemCall && (rSub.bSubTypeF || rSub.bSubTypeM)) statusCheckAudFileItem(rCall);
  if (rCall.bItemCall && rSub.bSubTypeP) statusCheckPlaylistItem(rCall);
  if (rSub.bSubTypeL) statusCheckLevelChangeSub(rCall);
  if (rCall.bItemCall && rSub.bSubTypeI) statusCheckLiveInputItem(rCall);
  if (rSub.bSubTypeU || rSub.bSubTypeE || rSub.bSubTypeQ || rSub.bSubTypeK || rSub.bSubTypeM)
    statusCheckTimedSub(rCall);
  if (rCall.bItemCall) statusCheckItemFadeOut(rCall);
  if (rSub.bSubTypeS) statusCheckStopFadeSub(rCall);
  statusCheckSubPauseTimeAndEditor(rCall);
}
// Steps from the activation work on; a step that ends the call returns.
void runStatusCheckSteps(tyStatusCheckCall& rCall) {
  if (rCall.nSub <= 0) {
    cueCountdown(rCall);
    return;
  }
  if (!cueActivationWork(rCall)) return;
  updateSubTimePlayed(aSub[rCall.nSub]);
  if (cueCountdown(rCall) || subCountdown(rCall)) return;
  typeSections(rCall);
}
}  // namespace

// An automatic cue whose activation work would stop at the auto-start rules
// finding nothing due (as cueActivationWork runs them).
bool waitsForFollowedCue(int pCuePtr) {
  const tyCue& c = aCue[pCuePtr];
  const int m = c.nActivationMethodReqd;
  return (m == JIX_ACT_AUTO || m == JIX_ACT_AUTO_PLUS_CONF) && c.nAutoActCuePtr > 0 && followedCueNotThere(pCuePtr);
}

// Mirrors the pass's visit (the walk of the control thread) and the status
// check's steps: with every record not loaded, buffering or ready, a cue
// that only a trigger starts (or that has started once) gets no activation
// work, no countdown runs, and each section acts only on records past ready.
// Anything else, or anything the editor may be looking at, counts as awake.
namespace {
// cueRestKind, with bWaitingStartWakes false: as if a cue that has not
// started and waits for a start of its own (a time of day, say) were quiet.
tyCueRest restKindOf(int pCuePtr, bool bWaitingStartWakes) {
  const tyCue& c = aCue[pCuePtr];
  if (c.qSamHoldTime > 0) return tyCueRest::Awake;
  if (c.nCueState == JIX_CUE_STATE_IGNORED || !c.bCueCurrentlyEnabled) return tyCueRest::TakesNoPart;
  if (c.nCueState == JIX_CUE_STATE_COMPLETED)
    return anySubStartedInEditor(pCuePtr) ? tyCueRest::Awake : tyCueRest::TakesNoPart;
  if (!atRest(c.nCueState) || c.bOpenedInEditor || pCuePtr == nEditCuePtr) return tyCueRest::Awake;
  if (bWaitingStartWakes && !c.bCueStartedOnce && !startsByTrigger(c.nActivationMethodReqd) &&
      !waitsForFollowedCue(pCuePtr))
    return tyCueRest::Awake;
  bool bResets = false;
  for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    const tySub& s = aSub[j];
    if (!atRest(s.nSubState) || s.bStartedInEditor || s.bStopOrFadeRequested || s.bSubBusy || s.bPlaySubRequested ||
        s.bLCEditorPreview)
      return tyCueRest::Awake;
    if (s.bSubTypeHasAuds)
      for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex)
        if (!atRest(aAud[k].nAudState) || aAud[k].bStopInProgress) return tyCueRest::Awake;
    // Whether the visit would call the status check past its first tests.
    if (s.bSubTypeF || s.bSubTypeI) bResets = bResets || s.nFirstAudIndex > 0;
    else if (s.bSubTypeAorP) bResets = bResets || s.nCurrPlayIndex > 0;
    else bResets = true;
  }
  return bResets ? tyCueRest::QuietResetsHold : tyCueRest::Quiet;
}
}  // namespace

tyCueRest cueRestKind(int pCuePtr) { return restKindOf(pCuePtr, true); }

int64_t cueVisitDueAt(int pCuePtr, int64_t qNow) {
  const tyCue& c = aCue[pCuePtr];
  if (c.nActivationMethodReqd != JIX_ACT_TIME || c.nTODStartDate < 1 || c.bTimeOfDayDone || c.bCueStartedOnce)
    return qNow;
  if (restKindOf(pCuePtr, false) == tyCueRest::Awake) return qNow;
  // The visit arms the start once it is less than a minute away in whole
  // seconds of the wall clock, that is from the second 59 s before it.
  const int64_t qArmingWallMs = (c.nTODStartDate - kTODArmSeconds + 1) * int64_t{1000};
  return qNow + std::max<int64_t>(0, qArmingWallMs - sysDateTimeMilliseconds());
}

void resetCountdownsDue() { gqCountdownsDueAt = INT64_MAX; }

int64_t nextCountdownDueAt() { return gqCountdownsDueAt; }

void noteCueRecordsChanged() {
  gnCueRecordsEpoch.fetch_add(1, std::memory_order_relaxed);
  wakeControlPass();
}

int nextPlayAudOf(int pSubPtr, int pAudPtr) {
  if (pAudPtr <= 0) return -1;
  const tySub& rSub = aSub[pSubPtr];
  const bool bRepeats = rSub.bSubTypeAorP && rSub.bVideoRepeat && rSub.nAudCount >= 2;
  // A file in error (one the program will not play) is passed over.
  int n = aAud[pAudPtr].nNextPlayIndex;
  for (int nSteps = 0; nSteps <= rSub.nAudCount; nSteps++) {
    if (n == -1 && bRepeats) n = rSub.nFirstPlayIndex;
    if (n <= 0 || n == pAudPtr || aAud[n].nAudState != JIX_CUE_STATE_ERROR) return n;
    n = aAud[n].nNextPlayIndex;
  }
  return -1;
}

int prevPlayAudOf(int pSubPtr, int pAudPtr) {
  if (pAudPtr <= 0) return -1;
  const tySub& rSub = aSub[pSubPtr];
  const bool bRepeats = rSub.bSubTypeAorP && rSub.bVideoRepeat && rSub.nAudCount >= 2;
  int n = aAud[pAudPtr].nPrevPlayIndex;
  for (int nSteps = 0; nSteps <= rSub.nAudCount; nSteps++) {
    if (n <= 0 && bRepeats) n = rSub.nLastPlayIndex;
    if (n <= 0 || n == pAudPtr || aAud[n].nAudState != JIX_CUE_STATE_ERROR) return n;
    n = aAud[n].nPrevPlayIndex;
  }
  return -1;
}

void statusCheck(int pCuePtr, int pSubPtr, int pAudPtr) {
  if (pCuePtr < 1 || pCuePtr > gnLastCue) return;
  tyStatusCheckCall rCall;
  rCall.nCue = pCuePtr;
  rCall.nSub = pSubPtr;
  rCall.nAud = pAudPtr;
  if (pSubPtr > 0) {
    const tySub& rSub = aSub[pSubPtr];
    if (rSub.bSubBusy) return;
    if (rSub.bSubTypeHasAuds && pAudPtr < 1 && !rSub.bSubTypeM) return;
    rCall.bItemCall = rSub.bSubTypeHasAuds && pAudPtr > 0;
    rCall.bStartedInEditor = rSub.bStartedInEditor;
  }
  if (pAudPtr > 0 && aAud[pAudPtr].bStopInProgress) return;
  // The control thread always gives a sub-cue; without one only the cue's
  // countdown can be due.
  rCall.bEditorOpen = gbEditorOpen;
  gbHoldCueStates = false;
  rCall.nRecordState = recordStateOf(rCall);
  if (pSubPtr > 0) rCall.nNextPlayAud = nextPlayAudOf(pSubPtr, pAudPtr);

  statusCheckEditorMessages(rCall);
  runStatusCheckSteps(rCall);
  if (rCall.bEditorActiveAtTransition) gbReactivateEditorWindow.store(true);
}
