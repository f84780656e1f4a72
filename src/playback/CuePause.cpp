// Pausing and resuming cues and sub-cues. No lock of its own: the caller
// holds the cue-list mutex. Items pause in their channels; memo, lighting,
// control-send and timecode sub-cues are marked paused so that their clocks
// stop; countdowns are frozen.
#include "playback/sam.h"
#include "playback/Threads.h"

#include <algorithm>
#include <cstdint>

#include "audio/BassChanInfo.h"
#include "common/Labels.h"
#include "control/MTC.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/sys/Sys.h"
#include "playback/StatusCheck.h"
#include "playback/WorkerThreads.h"
#include "startup/Tracing.h"

namespace {

constexpr int kStateCueCountDown = 3;
constexpr int kStateSubCountDown = 4;
constexpr int kStateItemCountDown = 5;
constexpr int kStatePlaying = 9;
constexpr int kStatePaused = 14;
constexpr int kPanelRefreshCueAndTransport = 1 | 2;
constexpr int kMTCSendPause = 0x4;
constexpr int kMTCSendResume = 0x8;
constexpr int kMTCSendReposition = 0x10;

bool subHasPlayableItems(const tySub& s) { return s.bSubTypeAorF || s.bSubTypeP; }

// The sub-cue types without items that run for a time of their own (memo,
// lighting, control send, timecode): they pause and resume by their own clock.
bool isClockedSubType(const tySub& s) { return s.bSubTypeE || s.bSubTypeK || s.bSubTypeM || s.bSubTypeU; }

void markPanelRefresh(int pCuePtr) {
  if (pCuePtr >= 1 && pCuePtr <= gnLastCue) markCueForPanels(aCue[pCuePtr], kPanelRefreshCueAndTransport);
}

template <class Fn>
void forEachMTCFollower(int pSubPtr, Fn fn) {
  const tySub& s = aSub[pSubPtr];
  if (s.bStartedInEditor || !s.bHasMTCLink) return;
  for (int j = s.nNextSubIndex; j >= 0; j = aSub[j].nNextSubIndex)
    if (aSub[j].nMTCLinkedToAFSubPtr == pSubPtr) fn(j);
}

void hibernateItems(const tySub& s) {
  for (int k = s.nFirstPlayIndex; k >= 0; k = aAud[k].nNextPlayIndex) {
    const int nState = aAud[k].nAudState;
    if (isActiveState(nState)) {
      // Only the item playing now sleeps; one still fading out is let go.
      if (k == s.nCurrPlayIndex)
        pauseAud(k, 1);
      else
        stopAud(k, 0, 0, 1, 0);
    } else if (nState == kStateItemCountDown) {
      pauseAud(k, 1);
    }
  }
}

// A sub-cue paused while its fade-in is under way keeps the fade-in's time
// in force, so that its item's sound and picture go on fading in over the
// time left when it resumes.
bool fadeInPausedUnderWay(const tySub& s) {
  for (int k = s.nFirstPlayIndex; k >= 0; k = aAud[k].nNextPlayIndex)
    if (aAud[k].nAudState == JIX_CUE_STATE_PAUSED && aAud[k].nPrePauseAudState == JIX_CUE_STATE_FADING_IN) return true;
  return false;
}

// Held already: paused or asleep, its countdown frozen, or an item so.
bool heldAlready(const tySub& s) {
  if (s.nSubState == kStatePaused || s.nSubState == JIX_CUE_STATE_HIBERNATING || s.bCountDownPaused) return true;
  for (int k = s.nFirstPlayIndex; k >= 0; k = aAud[k].nNextPlayIndex)
    if (aAud[k].nAudState == kStatePaused || aAud[k].nAudState == JIX_CUE_STATE_HIBERNATING) return true;
  return false;
}

// Whether anything of the cue is still held by a pause: its own countdown,
// a sub-cue paused, hibernating or with its countdown frozen, or an item
// paused or hibernating.
bool cueHoldsAPause(const tyCue& c) {
  if (c.nCueState == kStateCueCountDown) return true;
  for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    const tySub& s = aSub[j];
    if (s.nSubState == kStatePaused || s.nSubState == JIX_CUE_STATE_HIBERNATING || s.bCountDownPaused) return true;
    for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex)
      if (aAud[k].nAudState == kStatePaused || aAud[k].nAudState == JIX_CUE_STATE_HIBERNATING) return true;
  }
  return false;
}

}  // namespace

void endCuePauseIfNothingHeld(int pCuePtr) {
  if (pCuePtr < 1 || pCuePtr > gnLastCue || !aCue[pCuePtr].bCuePaused || cueHoldsAPause(aCue[pCuePtr])) return;
  resetCueTimeToStart(pCuePtr);
  aCue[pCuePtr].bCuePaused = false;
}

void pauseCue(int pCuePtr, bool bHibernate) {
  logKeyEvent("pauseCue", "Pause Cue " + getCueLabel(pCuePtr));
  if (pCuePtr < 1 || pCuePtr > gnLastCue) return;
  for (int j = aCue[pCuePtr].nFirstSubIndex; j >= 0; j = aSub[j].nNextSubIndex) {
    // One held already keeps the mark of what held it: a cue paused whole
    // and paused again (a remote pause, a row naming it) is still held whole,
    // and one a row of its own held first is still held on its own.
    const bool bHeldAlready = heldAlready(aSub[j]);
    const bool bHeldWithItsCue = !bHeldAlready || aSub[j].bPausedWithItsCue;
    pauseSub(j, bHibernate);
    aSub[j].bPausedWithItsCue = bHeldWithItsCue;
    if (aSub[j].bSubTypeAorP) {
      aSub[j].bHibernatedByFade = false;
      if (bHibernate || !fadeInPausedUnderWay(aSub[j])) aSub[j].nPLCurrFadeInTime = 0;
    }
  }
  tyCue& c = aCue[pCuePtr];
  // The pause begins now whatever the cue is doing: its resume moves what
  // still waits in it on by the time paused, which is measured from here.
  if (!c.bCuePaused) c.qTimeCuePaused = sysMilliseconds();
  // The mark is set in every case: it tells PauseOrResumeCue and resumeCue
  // that the cue is paused, even when a live input keeps it PLAYING.
  c.bCuePaused = true;
  markPanelRefresh(pCuePtr);
}

void pauseSub(int pSubPtr, bool bHibernate) {
  logKeyEvent("pauseSub", "Pause Sub " + getSubLabel(pSubPtr));
  if (pSubPtr < 1 || pSubPtr > gnLastSub) return;
  tySub& s = aSub[pSubPtr];
  s.bPausedWithItsCue = false;
  s.bFadeOutSubRunning = false;
  if (subHasPlayableItems(s)) {
    if (bHibernate)
      hibernateItems(s);
    else
      for (int k = s.nFirstPlayIndex; k >= 0; k = aAud[k].nNextPlayIndex) pauseAud(k, 0);
  } else if (isClockedSubType(s) && isActiveState(s.nSubState) && s.nSubState != kStatePaused) {
    // A running one stops its clock; one still waiting to start has its
    // countdown frozen below and goes on waiting after the resume; one that
    // has ended stays ended (marked paused, the resume would set it playing
    // again and the status check would take it up as running once more).
    // One paused already keeps its pause's start, so that its resume takes
    // the whole time held off its clock and its fades.
    s.qTimeSubPaused = gqTimeNow.load();
    if (s.bSubTypeU) {
      // Where it stands now, not at the last pass: the resume tells by it
      // whether the pre-roll is to run again.
      const int64_t qRun = s.qTimeSubPaused - s.qTimeSubRunStarted - s.nSubRunPauseTime;
      if (s.nSubState == kStatePlaying) s.nSubPosition = static_cast<int>(std::clamp<int64_t>(qRun, 0, INT32_MAX));
      setMTCSendRequest(kMTCSendPause);
    }
    s.nSubState = kStatePaused;
    // The status check takes the pause off the running time as
    // now - qTimeSubPaused + nSubPauseTimeBefore, so the time taken off before
    // this pause is the running-time base kept so far, and the base
    // qTimeSubRunStarted stays as it is on resuming.
    s.nSubPauseTimeBefore = s.nSubRunPauseTime;
  }
  if ((s.nSubState == kStateCueCountDown || s.nSubState == kStateSubCountDown) && !s.bCountDownPaused) {
    s.bCountDownPaused = true;
    s.qTimeCountDownPaused = sysMilliseconds();
  }
  markPanelRefresh(s.nCueIndex);
  forEachMTCFollower(pSubPtr, [&](int j) { pauseSub(j, bHibernate); });
}

void resumeCue(int pCuePtr) {
  logKeyEvent("resumeCue", "Resume Cue " + getCueLabel(pCuePtr));
  if (pCuePtr < 1 || pCuePtr > gnLastCue) return;
  tyCue& c = aCue[pCuePtr];
  c.bEndedSinceLastPlay = false;
  if (c.bCuePaused) {
    resetCueTimeToStart(pCuePtr);
    c.bCuePaused = false;
  }
  for (int j = c.nFirstSubIndex; j >= 0; j = aSub[j].nNextSubIndex) resumeSub(j);
  markPanelRefresh(pCuePtr);
}

void resumeSub(int pSubPtr) {
  if (pSubPtr < 1 || pSubPtr > gnLastSub) return;
  tySub& s = aSub[pSubPtr];
  s.bPausedWithItsCue = false;
  if (s.bCountDownPaused) {
    resetSubTimeToStart(pSubPtr);
    s.bCountDownPaused = false;
  }
  if (subHasPlayableItems(s)) {
    // Hibernating items are woken by the stop/fade/release sub-cue only.
    for (int k = s.nFirstPlayIndex; k >= 0; k = aAud[k].nNextPlayIndex)
      if (aAud[k].nAudState == kStatePaused) resumeAud(k, 0);
  } else if (isClockedSubType(s) && s.nSubState == kStatePaused) {
    // Resumed inside its pre-roll, a timecode rolls the whole pre-roll again.
    const bool bReRoll = s.bSubTypeU && s.nSubPosition < s.nMTCPreRoll;
    if (s.bSubTypeU) {
      reloadMTCSendForSubIfReqd(pSubPtr);
      setMTCSendRequest(bReRoll ? kMTCSendReposition : kMTCSendResume);
      createOrResumeAThread(JIX_THREAD_MTC_CUES);
    }
    // The lighting fades take the whole time paused off their elapsed time,
    // and so does the running time: the status check counts the pause on
    // its passes only, and the part since its last pass (all of a pause
    // shorter than a pass) would otherwise be lost.
    const int64_t qHeld = std::max<int64_t>(gqTimeNow.load() - s.qTimeSubPaused, 0);
    s.nSubTotalTimeOnPause += static_cast<int>(qHeld);
    s.nSubRunPauseTime = static_cast<int>(qHeld + s.nSubPauseTimeBefore);
    // Its position starts over with that pre-roll, or it would end before
    // its duration of timecode had been sent.
    if (bReRoll) {
      s.qTimeSubStarted = s.qTimeSubRunStarted = gqTimeNow.load();
      s.nSubRunPauseTime = s.nSubPauseTimeBefore = 0;
      s.nSubTimePlayed = s.nSubPosition = 0;
    }
    s.nSubState = kStatePlaying;
    setCueState(s.nCueIndex);
  }
  markPanelRefresh(s.nCueIndex);
  forEachMTCFollower(pSubPtr, [&](int j) { resumeSub(j); });
  endCuePauseIfNothingHeld(s.nCueIndex);
}

void PauseOrResumeCue(int pCuePtr) {
  if (pCuePtr < 1 || pCuePtr > gnLastCue) return;
  bool bPaused = aCue[pCuePtr].bCuePaused;
  for (int j = aCue[pCuePtr].nFirstSubIndex; j >= 0 && !bPaused; j = aSub[j].nNextSubIndex)
    bPaused = aSub[j].bCountDownPaused;
  if (aCue[pCuePtr].nCueState == kStatePaused || bPaused)
    resumeCue(pCuePtr);
  else
    pauseCue(pCuePtr, false);
  focusMainDummyField();
}
