// The end of an item and of a sub-cue, written in one place whoever noticed
// it, and the arming of the sub-cue that starts after it.
#include "playback/StatusCheck.h"

#include "control/DMX.h"
#include "control/MTC.h"
#include "control/RemoteApp.h"
#include "audio/AudLoops.h"
#include "audio/DeviceState.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "model/CueCommon.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "playback/sam.h"
#include "startup/Prefs.h"

namespace {
// Relative start mode of a sub-cue that starts after the end of the one before.
constexpr int kStartAfterPrevSub = 3;
// How long the timecode window stays up after its sub-cue ended (ms).
constexpr int kHideMTCWindowDelay = 3000;

// Starts the countdown of the sub-cue after pSubPtr when it starts after the
// end of this one and has not started yet.
void armFollowingSub(int pSubPtr) {
  const int nNext = aSub[pSubPtr].nNextSubIndex;
  if (nNext <= 0) return;
  tySub& rNext = aSub[nNext];
  if (rNext.nRelStartMode != kStartAfterPrevSub || rNext.nSubState > JIX_CUE_STATE_READY) return;
  // The relative start time counts from this end.
  rNext.qTimeToStartSub = gqTimeNow.load() + (rNext.nRelStartTime > 0 ? rNext.nRelStartTime : 0);
  rNext.nSubState = JIX_CUE_STATE_SUB_COUNTDOWN_TO_START;
  if (rNext.nFirstPlayIndex > 0) aAud[rNext.nFirstPlayIndex].nAudState = JIX_CUE_STATE_SUB_COUNTDOWN_TO_START;
  setCueState(rNext.nCueIndex, 0, 0, 0);
  updateGrid(rNext.nCueIndex);
}

void resetSubRunTimes(tySub& rSub) {
  if (rSub.bSubTypeE || rSub.bSubTypeK || rSub.bSubTypeM || rSub.bSubTypeU) rSub.nSubTimePlayed = 0;
  if (rSub.bSubTypeL) {
    rSub.nLCTimePlayed.fill(0);
    rSub.nLCMaxTimePlayed = 0;
    // Loop cross-fades the level change held back go on. Work a loop
    // procedure left waiting for the cue list comes first, so that the
    // cross-fade flags are those of the channels as they sound now.
    if (rSub.nLCSubPtr > 0) {
      if (cueListLockedByMe()) applyPendingLoopWork();
      for (int k = aSub[rSub.nLCSubPtr].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex)
        if (aAud[k].bInLoopXFade && !aAud[k].bAudFadeActive) continueXfade(k);
    }
  }
  rSub.bTimeSubStartedSet = false;
}

// A timecode sub-cue that owned the timecode send lets it go; the timecode
// window hides a little later unless another sub-cue sends by then.
void releaseMTCSend(int pSubPtr) {
  if (grMTCSendControl.nSubPtr != pSubPtr) return;
  grMTCSendControl.nSubPtr = -1;
  if (gaOperModeOptions[gnOperMode].nMTCDispLocn == 1)
    samAddRequest("endOfSub", JIX_SAM_HIDE_MTC_WINDOW_IF_INACTIVE, 0, 0.0f, 0, "",
                  gqTimeNow.load() + kHideMTCWindowDelay);
}
}  // namespace

void endOfAud(int pAudPtr, int nNewState) {
  if (pAudPtr <= 0) return;
  tyAud& rAud = aAud[pAudPtr];
  if (nNewState >= 0) rAud.nAudState = nNewState;
  rAud.bPlayingLevelAdjusted = false;
  rAud.bLevelSetByLC = false;
  rAud.nLevelSetByLCSubPtr = -1;
  if (rAud.nNextPlayIndex != -1 || rAud.nSubIndex <= 0) return;
  tySub& rSub = aSub[rAud.nSubIndex];
  // A counting-down sub-cue is not derived from its items, so it completes here.
  if (nNewState == JIX_CUE_STATE_COMPLETED && rSub.nSubState == JIX_CUE_STATE_SUB_COUNTDOWN_TO_START)
    rSub.nSubState = JIX_CUE_STATE_COMPLETED;
  armFollowingSub(rAud.nSubIndex);
}

void endOfSub(int pSubPtr, int nNewState) {
  if (pSubPtr <= 0) return;
  tySub& rSub = aSub[pSubPtr];
  if (nNewState >= 0) rSub.nSubState = nNewState;
  armFollowingSub(pSubPtr);
  if (!rSub.bStartedInEditor) resetSubRunTimes(rSub);
  if (rSub.bSubTypeU) releaseMTCSend(pSubPtr);
  if (rSub.nCueIndex > 0 && !cueHiddenFromPanels(aCue[rSub.nCueIndex])) gbCallLoadDispPanels.store(true);
  // The cue to go is worked out again after every sub-cue end.
  gbCallSetCueToGo.store(true);
}
