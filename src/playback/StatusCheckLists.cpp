// The status check's sections for the items of video/image and playlist
// sub-cues: the start of the next item at each transition, wait transitions,
// the re-arming of a repeating list, fade-in ends, item ends and the
// outgoing fade before each end.
#include "playback/StatusCheck.h"

#include <cstdint>
#include <string>

#include "audio/AudLevels.h"
#include "audio/AudOpen.h"
#include "audio/AudPlay.h"
#include "audio/Playlists.h"
#include "common/ErrorRecord.h"
#include "common/Labels.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/RS232.h"
#include "control/SMSControl.h"
#include "editor/EditorShared.h"
#include "mainwin/CueGrid.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/CueStop.h"
#include "playback/Threads.h"
#include "playback/sam.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "video/Blender.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/mmedia2.h"

namespace {

constexpr int kFileFormatVideo = 3;
constexpr int kFileFormatStill = 4;
constexpr int kTransMix = 2;
constexpr int kTransWait = 3;
constexpr int kEditorPreviewTarget = 1;
// The playlist editor's test mode that plays the highlighted file only.
constexpr int kPLTestModeItems = 3;
// A video's player is asked whether it stopped only this near its end (ms).
constexpr int kVideoEndWindow = 90000;
// A continuous video counts as at its end this near it (ms).
constexpr int kContinuousVideoEndMargin = 300;
// A playlist file that stops this near its end has ended (ms).
constexpr int kPLEndTolerance = 500;
// A gapless item's stop must last this long before it counts (ms).
constexpr int kGaplessEndConfirm = 250;

int32_t low32(int64_t q) { return static_cast<int32_t>(q); }
bool isTVG() { return grVideoDriver.nVideoPlaybackLibrary == JIX_VPL_TVG; }
int maxAlpha() { return grVideoDriver.nMaxAlpha; }

// The item before I in play order, passing over files in error (the list
// plays its others); in a repeating list the first item's is the last.
int prevItemOf(const tyAud& rAud, const tySub& rSub) {
  int k = rAud.nPrevPlayIndex >= 0 ? rAud.nPrevPlayIndex : rSub.nLastPlayIndex;
  for (int nSteps = 0; nSteps < rSub.nAudCount && validAud(k) && aAud[k].nAudState == JIX_CUE_STATE_ERROR; nSteps++)
    k = aAud[k].nPrevPlayIndex >= 0 ? aAud[k].nPrevPlayIndex : rSub.nLastPlayIndex;
  return k;
}
int stateOf(int k) { return validAud(k) ? aAud[k].nAudState : -1; }
// The item gave its screen up to another cue's item: its list ends with it
// rather than going on to take the screen back.
bool leftItsScreen(int k) { return validAud(k) && aAud[k].bLeavingTarget; }

bool subHasStarted(const tySub& rSub) {
  return rSub.bStartedInEditor || rSub.nSubState >= JIX_CUE_STATE_COUNTDOWN_TO_START;
}

// The clocks of an item that has just started as the next one of its list.
void restampStartedItem(tyAud& rAud, int64_t qNow) {
  rAud.qTimeAudStarted = qNow;
  rAud.qPlayStartTime = qNow;
  rAud.qPassStartTime = qNow;
  rAud.bEndFirstSeen = false;
  rAud.nTotalTimeOnPause = 0;
  rAud.nPreFadeInTimeOnPause = 0;
  rAud.nPreFadeOutTimeOnPause = 0;
}

// The list moved on to pAudPtr: its unplayed time, and the editor's highlight.
void noteCurrentItem(const tyStatusCheckCall& rCall, int pAudPtr, int nEditorRequest) {
  aSub[rCall.nSub].nCurrPlayIndex = pAudPtr;
  calcPLUnplayedFilesTime(rCall.nSub);
  if (!rCall.bEditorOpen || rCall.nSub != nEditSubPtr) return;
  const int nRow = nEditorRequest == JIX_SAM_SET_CURR_QA_ITEM ? WQA_getItemForAud(pAudPtr) : WQP_getRowForAud(pAudPtr);
  samAddRequest(buildAudProcName("statusCheck", pAudPtr), nEditorRequest, nRow, 0.0f, pAudPtr + 1);
}

// A wait transition counting down (state 5); the item starts when it is over.
void countDownWait(tyStatusCheckCall& rCall, bool bVideoLevels, int nEditorRequest) {
  tyAud& rAud = aAud[rCall.nAud];
  const tySub& rSub = aSub[rCall.nSub];
  // The item whose wait started the count, a file in error passed over as
  // the start of the count passed it over.
  const int nPrev = prevItemOf(rAud, rSub);
  const int nWait = validAud(nPrev) ? aAud[nPrev].nTransTime : 0;
  const int64_t qNow = gqTimeNow.load();
  if (gbGlobalPause) {
    // Pause-all holds the count: the wait goes on from where it stood.
    rAud.qPLStepTime = qNow - (nWait - rAud.nPLWaitRemaining);
    return;
  }
  rAud.nPLWaitRemaining = nWait - low32(qNow - rAud.qPLStepTime);
  if (rAud.nPLWaitRemaining >= 1) return;
  rAud.nPLWaitRemaining = 0;
  if (bVideoLevels && rAud.nFileFormat == kFileFormatVideo) setPLLevels(rCall.nAud, 1, 1, 0);
  playAud(rCall.nAud, 0, 0, -1, 1, 1);
  restampStartedItem(rAud, qNow);
  noteCurrentItem(rCall, rCall.nAud, nEditorRequest);
}

// In a repeating list the finished item before the one playing is readied
// again, so that it plays when the list comes round to it.
void rearmPrevItem(tyStatusCheckCall& rCall) {
  const tyAud& rAud = aAud[rCall.nAud];
  const tySub& rSub = aSub[rCall.nSub];
  if (!(isActiveState(rAud.nAudState) || rAud.nAudState == JIX_CUE_STATE_COMPLETED)) return;
  if (!rSub.bVideoRepeat || rSub.bStopOrFadeRequested || leftItsScreen(rCall.nAud)) return;
  const int nPrev = prevItemOf(rAud, rSub);
  if (!validAud(nPrev) || nPrev == rCall.nAud || aAud[nPrev].nAudState != JIX_CUE_STATE_COMPLETED) return;
  if (leftItsScreen(nPrev)) return;
  aAud[nPrev].nAudState = JIX_CUE_STATE_PL_READY;
  rewindAud(nPrev);
}

// The sub-cue's own fade-in for the item that starts it, else the item's.
bool fadeInTimeReached(const tyAud& rAud, tySub& rSub, int64_t qNow, bool bBlendDone) {
  if (!rAud.bTimeFadeInStarted) return false;
  const int64_t qElapsed = qNow - rAud.qTimeFadeInStarted;
  if (rSub.bPLFadeInReqd) {
    if (qElapsed < rSub.nPLCurrFadeInTime) return false;
    rSub.bPLFadeInReqd = false;
    return true;
  }
  return qElapsed >= rAud.nCurrFadeInTime && bBlendDone;
}

// States 7 and 8: true when the item has become PLAYING.
bool endFadeIn(tyStatusCheckCall& rCall, int64_t qNow, bool bBlendDone) {
  tyAud& rAud = aAud[rCall.nAud];
  getChannelAttributes(rCall.nAud);
  bool bDone;
  if (rAud.nAudState == JIX_CUE_STATE_TRANS_FADING_IN)
    bDone = rAud.nCuePos >= rAud.nCurrFadeInTime && bBlendDone;
  else
    bDone = fadeInTimeReached(rAud, aSub[rCall.nSub], qNow, bBlendDone);
  if (!bDone) return false;
  rAud.nAudState = JIX_CUE_STATE_PLAYING;
  return true;
}

// The outgoing fade, begun so that it ends with the item.
void beginOutgoingFade(tyStatusCheckCall& rCall, int64_t qNow) {
  tyAud& rAud = aAud[rCall.nAud];
  rAud.nCurrFadeOutTime = relCurrEndAt(rAud) - rAud.nRelFilePos - rAud.nEndFadeMargin;
  rAud.nAudState = JIX_CUE_STATE_TRANS_FADING_OUT;
  setCueState(rCall.nCue, 0, 0, 0);
  rAud.qTimeFadeOutStarted = qNow;
  rAud.bTimeFadeOutStarted = true;
  rAud.nPreFadeOutTimeOnPause = rAud.nTotalTimeOnPause;
  for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++) rAud.fFadeOutStartLevel[d] = rAud.fCurrLevel[d];
}

bool outgoingFadeDue(const tyAud& rAud) {
  return rAud.nCurrFadeOutTime >= 1 &&
         rAud.nRelFilePos >= relCurrEndAt(rAud) - rAud.nCurrFadeOutTime - rAud.nEndFadeMargin;
}

// ---- Type A.

// The item after one that fades out or has finished starts.
void startNextVidPic(tyStatusCheckCall& rCall) {
  tyAud& rAud = aAud[rCall.nAud];
  const tySub& rSub = aSub[rCall.nSub];
  if (rAud.nAudState != JIX_CUE_STATE_PL_READY || gbStoppingEverything || !subHasStarted(rSub)) return;
  const int nPrev = prevItemOf(rAud, rSub);
  const int nPS = stateOf(nPrev);
  if (nPS != JIX_CUE_STATE_TRANS_FADING_OUT && nPS != JIX_CUE_STATE_COMPLETED) return;
  if (gbEditorIsActiveWindow) rCall.bEditorActiveAtTransition = true;
  if (rSub.bStopOrFadeRequested || leftItsScreen(nPrev)) stopAud(rCall.nAud, 0, 0, 1, 0);
  else statusCheckPlayAud(rCall.nAud, rCall.bEditorOpen);
}

// The output target of the item, checked against the targets that exist.
int checkedTarget(const tyAud& rAud) {
  checkSubscript(rAud.nVidPicTarget, JIX_LAST_VIDPIC_TARGET, "grVidPicTarget", "statusCheck");
  return rAud.nVidPicTarget;
}

bool vidPicItemEnded(int pAudPtr) {
  const tyAud& rAud = aAud[pAudPtr];
  if (rAud.nFileFormat == kFileFormatStill) return rAud.nRelFilePos >= relCurrEndAt(rAud) && !rAud.bPlayContinuous;
  if (rAud.bGapless) return rAud.nRelFilePos >= relCurrEndAt(rAud) || audPlayEndSyncOccurred(pAudPtr);
  if (audPlayEndSyncOccurred(pAudPtr)) return true;
  // A start still queued for the main thread has not reached the player.
  if (!rAud.bVideoPlayStarted) return false;
  const int nTarget = checkedTarget(rAud);
  if (rAud.nRelFilePos >= relCurrEndAt(rAud) - kVideoEndWindow && vidPicTargetShowsAud(nTarget, pAudPtr)) {
    if (checkMovieStopped(vidPicTargetMovieNo(nTarget), pAudPtr)) return true;
    if (rAud.bPlayContinuous) return rAud.nRelFilePos >= relCurrEndAt(rAud) - kContinuousVideoEndMargin;
    return rAud.nRelFilePos >= relCurrEndAt(rAud);
  }
  return !videoStillPlaying(nTarget, pAudPtr);
}

void endVidPicItem(tyStatusCheckCall& rCall) {
  tyAud& rAud = aAud[rCall.nAud];
  const tySub& rSub = aSub[rCall.nSub];
  // An item that gave its screen up neither stays paused on it nor plays on
  // to the next item: the fade or the completion of the hand-over ends it.
  if (rAud.bLeavingTarget) return;
  if (rCall.nNextPlayAud >= 0) {
    playNextAud(rCall.nAud, rCall.nNextPlayAud);
    return;
  }
  if (rSub.bPauseAtEnd && !rSub.bStopOrFadeRequested) {
    pauseAud(rCall.nAud, 0);  // the last picture stays
  } else if (rSub.bStartedInEditor) {
    editQAStop(1);
  } else if (rAud.bPlayContinuous && rAud.nFileFormat == kFileFormatVideo) {
    setVideoPosition(rCall.nAud, rAud.nVidPicTarget, rAud.nAbsStartAt, 1, 0, 1);
  } else {
    stopSub(rCall.nSub, "A", 1, 0, 0, 1);
  }
}

void fadeOutVidPicBeforeEnd(tyStatusCheckCall& rCall, int64_t qNow) {
  tyAud& rAud = aAud[rCall.nAud];
  const tySub& rSub = aSub[rCall.nSub];
  if (rAud.bLeavingTarget || rAud.bPlayContinuous || !outgoingFadeDue(rAud)) return;
  if (rAud.nNextPlayIndex < 0 && rSub.bPauseAtEnd && !rSub.bStopOrFadeRequested) return;
  beginOutgoingFade(rCall, qNow);
  const bool bLastOfList = rAud.nNextPlayIndex < 0 && !rSub.bVideoRepeat;
  const bool bTVG3D = isTVG() && !grVideoDriver.bTVGUse2DDrawingForImages;
  if (rAud.nFileFormat == kFileFormatStill && rAud.nFadeOutTime >= 1 && bLastOfList) {
    if (bTVG3D) {
      fadeOutOneAud(rCall.nAud, -1);
    } else {
      int nTarget = rSub.nOutputScreen;
      if (rSub.bStartedInEditor && !(isTVG() && grVideoDriver.bTVGUse2DDrawingForImages && gbPreviewOnOutputScreen))
        nTarget = kEditorPreviewTarget;
      beginFadeOutPrimary(rCall.nAud, nTarget, rAud.nFadeOutTime);
    }
  } else if (rAud.nFileFormat == kFileFormatVideo && rAud.nFadeOutTime > 0 && isTVG()) {
    fadeOutOneAud(rCall.nAud, -1);
  }
  updateGrid(rCall.nCue);
}

// The picture's alpha follows the fade-in.
void followFadeInAlpha(const tyStatusCheckCall& rCall, int64_t qNow) {
  const tyAud& rAud = aAud[rCall.nAud];
  int nAlpha;
  const int64_t qElapsed = qNow - rAud.qTimeFadeInStarted;
  if (rAud.nCurrFadeInTime < 1 || rAud.nAudState == JIX_CUE_STATE_PLAYING ||
      (rAud.bTimeFadeInStarted && qElapsed >= rAud.nCurrFadeInTime))
    nAlpha = maxAlpha();
  else if (!rAud.bTimeFadeInStarted)
    nAlpha = 0;
  else
    nAlpha = static_cast<int>(qElapsed * maxAlpha() / rAud.nCurrFadeInTime);
  setAlphaBlend(rCall.nAud, nAlpha);
}

// ---- Type P.

// The item starts after nPrev: at once, or once nPrev's wait transition is over.
void startAfter(tyStatusCheckCall& rCall, int nPrev, int64_t qNow) {
  tyAud& rAud = aAud[rCall.nAud];
  if (aAud[nPrev].nTransType == kTransWait) {
    rAud.nAudState = JIX_CUE_STATE_AUD_COUNTDOWN_TO_START;
    rAud.qPLStepTime = qNow;
    rewindAud(rCall.nAud);
    aSub[rCall.nSub].nCurrPlayIndex = rCall.nAud;
    rAud.nPLWaitRemaining = aAud[nPrev].nTransTime;
    setCueState(rCall.nCue, 0, 0, 0);
    updateGrid(rCall.nCue);
    return;
  }
  rAud.qPLStepTime = qNow;
  playAud(rCall.nAud, 1, 0, -1, 1, 1);
  restampStartedItem(rAud, qNow);
  noteCurrentItem(rCall, rCall.nAud, JIX_SAM_SET_CURR_PL_ROW);
}

// The item after one that fades or mixes out, or has finished.
void startNextPlaylistItem(tyStatusCheckCall& rCall, int64_t qNow) {
  tyAud& rAud = aAud[rCall.nAud];
  const tySub& rSub = aSub[rCall.nSub];
  if (rAud.nAudState != JIX_CUE_STATE_PL_READY || gbStoppingEverything || !subHasStarted(rSub)) return;
  if (rSub.bStartedInEditor && gnPLTestMode == kPLTestModeItems) return;
  const int nPrev = prevItemOf(rAud, rSub);
  const int nPS = stateOf(nPrev);
  if (nPS != JIX_CUE_STATE_TRANS_FADING_OUT && nPS != JIX_CUE_STATE_TRANS_MIXING_OUT &&
      nPS != JIX_CUE_STATE_COMPLETED)
    return;
  if (rSub.bStopOrFadeRequested) {
    stopAud(rCall.nAud, 0, 0, 1, 0);
    return;
  }
  startAfter(rCall, nPrev, qNow);
}

// The playlist editor's end test: the first test length of a file, then its last.
void testJump(tyStatusCheckCall& rCall, int64_t qNow) {
  tyAud& rAud = aAud[rCall.nAud];
  if (!aSub[rCall.nSub].bStartedInEditor || gnPLTestSegment <= 0) return;
  // A file moved back into its first part (rewound or restarted) jumps again.
  if (rAud.nCuePos <= gnPLTestSegment) {
    rAud.bPLTestJumpDone = false;
    return;
  }
  if (rAud.bPLTestJumpDone) return;
  rAud.bPLTestJumpDone = true;
  if (rAud.nCuePos >= rAud.nCueDuration - gnPLTestSegment) return;
  setAudChannelPositions(rCall.nAud, rAud.nCueDuration - gnPLTestSegment + rAud.nAbsStartAt, false, -1, -1, -1);
  rAud.qTimeAudStarted = qNow - (rAud.nCueDuration - gnPLTestSegment);
  rAud.bEndFirstSeen = false;
  rAud.qPassStartTime = rAud.qTimeAudStarted;
  rAud.nTotalTimeOnPause = 0;
  calcCuePosition(rCall.nAud);
}

void startMixIfDue(tyStatusCheckCall& rCall) {
  tyAud& rAud = aAud[rCall.nAud];
  if (rAud.nTransType != kTransMix || rCall.nNextPlayAud < 0) return;
  if (rAud.nAudState == JIX_CUE_STATE_HIBERNATING || rAud.nAudState == JIX_CUE_STATE_TRANS_MIXING_OUT ||
      rAud.nAudState == JIX_CUE_STATE_FADING_OUT)
    return;
  if (rAud.nCuePos < rAud.nCueDuration - rAud.nTransTime) return;
  rAud.nAudState = JIX_CUE_STATE_TRANS_MIXING_OUT;
  setCueState(rCall.nCue, 0, 0, 0);
  updateGrid(rCall.nCue);
}

// Whether the playlist file has ended. A gapless item shares its
// stream with the next one, so its channel plays on: the end sync that
// handed the stream on is the end, near the end position and once it has
// lasted.
bool playlistItemEnded(int pAudPtr, int64_t qNow) {
  tyAud& rAud = aAud[pAudPtr];
  getChannelAttributes(pAudPtr);
  if (audPlayEndSyncOccurred(pAudPtr)) return true;
  if (rAud.nRelFilePos < relCurrEndAt(rAud) - kPLEndTolerance) return false;
  const bool bStopped = rAud.bGaplessEndSyncOccurred || !isAudPlaying(pAudPtr);
  if (!bStopped) return false;
  if (!rAud.bGaplessEndSyncOccurred) return true;
  if (!rAud.bEndFirstSeen) {
    rAud.bEndFirstSeen = true;
    rAud.qTimeEndFirstSeen = qNow;
    return false;
  }
  return qNow - rAud.qTimeEndFirstSeen >= kGaplessEndConfirm;
}

// A repeating list of one file: nothing comes after it, so it plays again
// from its start itself. The editor's test plays it once.
bool repeatsAlone(const tySub& rSub) { return rSub.bVideoRepeat && rSub.nAudCount == 1 && !rSub.bStartedInEditor; }

void playAloneAgain(tyStatusCheckCall& rCall, int64_t qNow) {
  tyAud& rAud = aAud[rCall.nAud];
  gbHoldCueStates = true;
  stopAud(rCall.nAud, 0, 0, 1, 0);
  rAud.nAudState = JIX_CUE_STATE_PL_READY;
  startAfter(rCall, rCall.nAud, qNow);
}

void endPlaylistItem(tyStatusCheckCall& rCall, int64_t qNow) {
  const tySub& rSub = aSub[rCall.nSub];
  if (rSub.bStopOrFadeRequested) {
    if (fadeEndsInPause(rSub)) pauseSub(rCall.nSub, true);
    else stopSub(rCall.nSub, "P", 1, 0, 0, 1);
  } else if (rSub.bStartedInEditor && gnPLTestMode == kPLTestModeItems) {
    // The highlighted file alone: its end ends the preview, as Stop does.
    // Stopped on its own it stayed completed under a list still marked as
    // playing, and Play could not start it again.
    editPLStop();
  } else if (rCall.nNextPlayAud < 0 && repeatsAlone(rSub)) {
    playAloneAgain(rCall, qNow);
  } else if (rCall.nNextPlayAud < 0) {
    if (!rSub.bStartedInEditor) stopSub(rCall.nSub, "P", 1, 0, 0, 1);
    else editPLStop();
  } else {
    // The cue must not look ended while the items change over.
    gbHoldCueStates = true;
    stopAud(rCall.nAud, 0, 0, 1, 0);
  }
}

void fadeOutPlaylistItemBeforeEnd(tyStatusCheckCall& rCall, int64_t qNow) {
  tyAud& rAud = aAud[rCall.nAud];
  if (rAud.nCurrFadeOutTime <= 0 || !outgoingFadeDue(rAud)) return;
  beginOutgoingFade(rCall, qNow);
  if (gbUseSMS && !rAud.sPChanList.empty()) {
    const std::string sGain = rAud.nFadeOutType == 1 ? " gainmidi 0 fadetime " : " gain 0 fadetime ";
    sendSMSCommandProc("set chan " + rAud.sPChanList + sGain + makeSMSTimeString(rAud.nCurrFadeOutTime), 1,
                       buildAudProcName("statusCheck", rCall.nAud), 0);
  }
  updateGrid(rCall.nCue);
}

}  // namespace

int statusCheckPlayAud(int pAudPtr, int bEditorOpen) {
  if (!validAud(pAudPtr)) return 0;
  tyAud& rAud = aAud[pAudPtr];
  const int64_t qNow = gqTimeNow.load();
  rAud.qPLStepTime = qNow;
  playAud(pAudPtr, 0, 0, -1, 1, 0);
  restampStartedItem(rAud, qNow);
  const int nSub = rAud.nSubIndex;
  if (nSub < 1 || nSub > gnLastSub) return 0;
  aSub[nSub].nCurrPlayIndex = pAudPtr;
  calcPLUnplayedFilesTime(nSub);
  if (bEditorOpen && nSub == nEditSubPtr)
    samAddRequest(buildAudProcName("statusCheckPlayAud", pAudPtr), JIX_SAM_SET_CURR_QA_ITEM,
                  WQA_getItemForAud(pAudPtr), 0.0f, pAudPtr + 1);
  return 0;
}

void statusCheckVidPicItem(tyStatusCheckCall& rCall) {
  tyAud& rAud = aAud[rCall.nAud];
  tySub& rSub = aSub[rCall.nSub];
  const int64_t qNow = gqTimeNow.load();
  startNextVidPic(rCall);
  if (rAud.nAudState == JIX_CUE_STATE_AUD_COUNTDOWN_TO_START) countDownWait(rCall, true, JIX_SAM_SET_CURR_QA_ITEM);
  else rearmPrevItem(rCall);

  const bool bVideo = rAud.nFileFormat == kFileFormatVideo;
  if (isActiveState(rAud.nAudState)) {
    gqLastPlayingTime.store(qNow);
    calcCuePosition(rCall.nAud);
    if (bVideo && (rAud.nAudState == JIX_CUE_STATE_FADING_IN || rAud.nAudState == JIX_CUE_STATE_TRANS_FADING_IN))
      setPLLevels(rCall.nAud, 1, 1, 0);
    else if (bVideo && (rAud.nAudState == JIX_CUE_STATE_TRANS_FADING_OUT || rAud.nAudState == JIX_CUE_STATE_FADING_OUT))
      setPLLevels(rCall.nAud, 1, 0, 1);
  } else if (rAud.nAudState == JIX_CUE_STATE_PL_READY && isActiveState(rSub.nSubState) && bVideo) {
    setPLLevelsIfReqd(rCall.nAud);
  }

  if (rAud.nAudState == JIX_CUE_STATE_FADING_IN || rAud.nAudState == JIX_CUE_STATE_TRANS_FADING_IN) {
    // The item's own fade decides (a blend on another screen is no reason
    // to wait); an idle blender leaves no fade of it to wait for.
    if (endFadeIn(rCall, qNow, !gbBlenderBusy || !audFading(rCall.nAud))) {
      if (isTVG()) removeAudFromFadeAudArray(rCall.nAud);
      setCueState(rCall.nCue, 0, 0, 0);
      updateGrid(rCall.nCue);
      // The following cues are opened once the fade-in is over.
      int nNone = 0;
      gnCallOpenNextCues.compare_exchange_strong(nNone, rCall.nCue);
    }
    if (!isTVG()) followFadeInAlpha(rCall, qNow);
  }

  if (rAud.nAudState == JIX_CUE_STATE_PLAYING || rAud.nAudState == JIX_CUE_STATE_FADING_OUT) {
    if (vidPicItemEnded(rCall.nAud)) endVidPicItem(rCall);
    else fadeOutVidPicBeforeEnd(rCall, qNow);
  }
}

void statusCheckPlaylistItem(tyStatusCheckCall& rCall) {
  tyAud& rAud = aAud[rCall.nAud];
  const tySub& rSub = aSub[rCall.nSub];
  const int64_t qNow = gqTimeNow.load();
  startNextPlaylistItem(rCall, qNow);
  if (rAud.nAudState == JIX_CUE_STATE_AUD_COUNTDOWN_TO_START) countDownWait(rCall, false, JIX_SAM_SET_CURR_PL_ROW);
  else rearmPrevItem(rCall);

  if (isActiveState(rAud.nAudState)) {
    gqLastPlayingTime.store(qNow);
    calcCuePosition(rCall.nAud);
    testJump(rCall, qNow);
    startMixIfDue(rCall);
    if (gbUseBASS) setPLLevelsIfReqd(rCall.nAud);
  } else if (rAud.nAudState == JIX_CUE_STATE_PL_READY && isActiveState(rSub.nSubState) && gbUseBASS) {
    setPLLevelsIfReqd(rCall.nAud);
  }

  if (rAud.nAudState == JIX_CUE_STATE_FADING_IN || rAud.nAudState == JIX_CUE_STATE_TRANS_FADING_IN) {
    if (endFadeIn(rCall, qNow, true)) {
      if (gbUseSMS) sendFollowUpGains(rAud);
      setCueState(rCall.nCue, 0, 0, 0);
      updateGrid(rCall.nCue);
    }
  }

  // A file shorter than its fade-in ends while it still fades in.
  if (rAud.nAudState == JIX_CUE_STATE_PLAYING || rAud.nAudState == JIX_CUE_STATE_TRANS_MIXING_OUT ||
      rAud.nAudState == JIX_CUE_STATE_FADING_OUT || rAud.nAudState == JIX_CUE_STATE_FADING_IN ||
      rAud.nAudState == JIX_CUE_STATE_TRANS_FADING_IN) {
    if (playlistItemEnded(rCall.nAud, qNow)) endPlaylistItem(rCall, qNow);
    else if (rAud.nAudState == JIX_CUE_STATE_PLAYING) fadeOutPlaylistItemBeforeEnd(rCall, qNow);
  }
}
