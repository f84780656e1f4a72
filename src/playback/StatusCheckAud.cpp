// The status check's item sections: audio-file and MIDI-file items from
// fade-in to end, live inputs, and every item's pause time and fade-out.
#include "playback/StatusCheck.h"

#include <algorithm>
#include <cmath>

#include "audio/BassChanInfo.h"
#include "audio/AudLevels.h"
#include "audio/AudLoops.h"
#include "audio/AudOpen.h"
#include "audio/AudPlay.h"
#include "audio/DeviceState.h"
#include "audio/Playlists.h"
#include "common/StringUtils.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/SMSControl.h"
#include "editor/EditorShared.h"
#include "graph/LvlEnv.h"
#include "mainwin/CueGrid.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "platform/audio/JixAudio.h"
#include "platform/sys/Sys.h"
#include "playback/MidiFile.h"
#include "playback/Threads.h"
#include "playback/sam.h"
#include "startup/Globals.h"
#include "video/VideoPlay.h"

namespace {
constexpr int kFileFormatMidi = 2;
// A channel that stopped this close to its end position has ended (ms).
constexpr int kEndTolerance = 250;
// A fade-out whose last slide never reports finished ends this long after
// its fade time (ms).
constexpr int kFadeOutOverrun = 1000;
// The final slide of a fade-out runs a little longer than its part of the
// fade, so that the fade is certainly silent when it reports finished.
constexpr double kTailSlideStretch = 1.2;
// Fade types whose main part the status check steps itself.
bool isSteppedFadeType(int nType) { return nType == 4 || nType == 5; }
// The pan argument that leaves a channel's pan as it is.
constexpr float kPanKept = -101.0f;
// The playlist editor's test mode that plays items on their own.
constexpr int kPLTestModeItems = 3;
// Names the status check as the caller of a slide in the logs.
constexpr int kCallerId = 1070;

int32_t low32(int64_t q) { return static_cast<int32_t>(q); }

// Elapsed fade-in time with the pauses taken during the fade left out.
int elapsedFadeIn(const tyAud& rAud, int64_t qNow) {
  if (!rAud.bTimeFadeInStarted) return 0;
  return low32(qNow - rAud.qTimeFadeInStarted - (rAud.nTotalTimeOnPause - rAud.nPreFadeInTimeOnPause));
}

bool anyChannel(const tyAud& rAud) {
  for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++)
    if (rAud.nChannel[d] != 0) return true;
  return false;
}

// The item and its sub-cue have ended by themselves.
void endItemAndSub(int pSubPtr, const char* sType) {
  stopSub(pSubPtr, sType, 1, 0, 0, 1);
  endOfSub(pSubPtr, -1);
}

// A cue that ends with its item's end has ended where the engine reached
// that end, not at the pass that found it (up to a pass later): the cues
// that follow its end are timed from there.
template <class F>
void endCueAtItemsEnd(const tyStatusCheckCall& rCall, F fnEnd) {
  tyCue& rCue = aCue[rCall.nCue];
  const bool bEndedBefore = rCue.bTimeCueEndedSet;
  fnEnd();
  if (bEndedBefore || !rCue.bTimeCueEndedSet) return;
  const int64_t q = audPlayEndSyncTime(rCall.nAud);
  if (q > 0 && q < rCue.qTimeCueEnded) rCue.qTimeCueEnded = q;
}

void countLoopPasses(tyStatusCheckCall& rCall, int64_t qNow, bool bFadingIn);

void fadeInAudFileItem(tyStatusCheckCall& rCall, int64_t qNow) {
  tyAud& rAud = aAud[rCall.nAud];
  const int nElapsed = elapsedFadeIn(rAud, qNow);
  if (gbUseBASS) {
    // The points go by the place in the file: a fade-in longer than a loop
    // pass takes them up again from the loop start when the loop goes back.
    if (!rAud.bLvlPtFadeInSet && nElapsed < rAud.nCurrFadeInTime + gnMinFadeTime && nElapsed <= rAud.nCuePos + 1000)
      doLvlPtRun(rCall.nAud, lvlPtRunPosInLoop(rCall.nAud, rAud.nRelFilePos - rAud.nRelStartAt));
    if (nElapsed >= rAud.nCurrFadeInTime) {
      // The fade-in is a library slide: it has ended when the slide has.
      const int d = rAud.nFirstIncludedDev;
      const bool bSliding = d >= 0 && rAud.nChannel[d] != 0 && BASS_ChannelIsSliding(rAud.nChannel[d], BASS_ATTRIB_VOL);
      if (!bSliding) {
        // The item stands exactly at its levels after the fade-in.
        if (anyChannel(rAud)) doLvlPtRun(rCall.nAud, rAud.nCurrFadeInTime);
        rAud.nAudState = JIX_CUE_STATE_PLAYING;
        rAud.bLvlPtFadeInSet = false;
        setCueState(rCall.nCue, 0, 0, 0);
        updateGrid(rCall.nCue);
      }
    }
  } else if (nElapsed >= rAud.nCurrFadeInTime) {
    sendFollowUpGains(rAud);
    rAud.nAudState = JIX_CUE_STATE_PLAYING;
    setCueState(rCall.nCue, 0, 0, 0);
    updateGrid(rCall.nCue);
  }
  // The passes count already during the fade-in: the first through the loop
  // start, and each turn back of a fade-in longer than a pass (missed, the
  // count and the time shown would stay a pass behind to the end).
  if (rAud.bContainsLoop && !rAud.bLoopReleased) countLoopPasses(rCall, qNow, true);
}

void endMidiFileIfDone(tyStatusCheckCall& rCall) {
  tyAud& rAud = aAud[rCall.nAud];
  // A sequence being repositioned reports stopped without having ended.
  const std::string sMode = getMidiMode(rCall.nAud);
  if (gnPositioningMidi > 0) return;
  // The place counts from the item's start (a Start At given in the editor
  // is where a rewind puts the sequence); the end positions are places in
  // the file. Half of what the item plays tells a sequence that ran out from
  // one stopped at its start.
  const int nPlayedTo = rAud.nAbsEndAt - rAud.nAbsMin;
  if ((sMode == "paused" || sMode == "stopped") && (nPlayedTo >> 1) < rAud.nRelFilePos) {
    endItemAndSub(rCall.nSub, "M");
  } else if (sMode == "playing" && rAud.nEndAt >= 2 && rAud.nRelFilePos + rAud.nAbsMin >= rAud.nEndAt) {
    endItemAndSub(rCall.nSub, "M");
  }
}

// Counts the passes of a looping item and releases the loop after the set
// number. The loop's positions count from the item's earliest position, as
// its file position and pass start do (the loop cross-fade's pass
// bookkeeping uses the same).
void countLoopPasses(tyStatusCheckCall& rCall, int64_t qNow, bool bFadingIn) {
  tyAud& rAud = aAud[rCall.nAud];
  if (rAud.nNumLoops < 2 || rAud.nCuePos < rAud.nRelLoopStart) return;
  if (rAud.nLoopPassCount == 0) {
    rAud.nLoopPassCount = 1;
  } else if (rAud.nCuePos < rAud.nLastCuePos) {
    // The channel jumped back to the loop start since the last check: the
    // pass just ended adds its length to the position shown.
    rAud.nPrevPassesTime += rAud.nRelLoopEnd - rAud.nRelPassStart;
    rAud.nRelPassStart = rAud.nRelLoopStart;
    rAud.qPassStartTime = qNow;
    rAud.qPlayStartTime = rAud.qPassStartTime;
    // A fade-in under way goes on by its own clock, which leaves out the
    // time paused since it began.
    if (!bFadingIn) rAud.nTotalTimeOnPause = rAud.nPreFadeInTimeOnPause = rAud.nPreFadeOutTimeOnPause = 0;
    rAud.nLoopPassCount += 1;
    if (rAud.nLoopPassCount >= rAud.nNumLoops) {
      // Raised before the request, so that the loop is released once.
      rAud.bLoopReleased = true;
      samAddRequest("statusCheck", JIX_SAM_RELEASE_LOOP, rCall.nAud);
    }
  }
  rAud.nLastCuePos = rAud.nCuePos;
}

bool audFileItemEnded(int pAudPtr) {
  const tyAud& rAud = aAud[pAudPtr];
  // An item followed in its gapless sequence ends when the end sync has
  // handed the stream on: stopped at its end position before that, it
  // would take its source out of the stream and the next file with it.
  if (rAud.bGapless && rAud.nNextGaplessAudPtr > 0)
    return rAud.bGaplessEndSyncOccurred || audPlayEndSyncOccurred(pAudPtr);
  if (audPlayEndSyncOccurred(pAudPtr)) return true;
  // The audio library ends its channels on the frame of the end, by their
  // end sync. The position, rounded to the millisecond, reaches the end
  // position up to half a millisecond before that frame is heard: taken as
  // the end, it would cut the item short (or start its stop slide early).
  const bool bLibraryEnds = gbUseBASS && (anyChannel(rAud) || rAud.nSourceChannel != 0);
  if (!bLibraryEnds && rAud.nRelFilePos >= relCurrEndAt(rAud)) return true;
  return rAud.nRelFilePos > relCurrEndAt(rAud) - kEndTolerance && !isAudPlaying(pAudPtr);
}

// Level points, and the fade-out started in time to finish at the end position.
void followPlayingItem(tyStatusCheckCall& rCall) {
  tyAud& rAud = aAud[rCall.nAud];
  if (rAud.bLvlPtRunSuspended) return;
  doLvlPtRun(rCall.nAud, rAud.nRelFilePos - rAud.nRelStartAt);
  if (rAud.nCurrFadeOutTime > 0 &&
      rAud.nRelFilePos >= relCurrEndAt(rAud) - rAud.nCurrFadeOutTime - rAud.nEndFadeMargin) {
    // The fade takes the time actually left.
    rAud.nCurrFadeOutTime = relCurrEndAt(rAud) - rAud.nRelFilePos - rAud.nEndFadeMargin;
    fadeOutSub(rCall.nSub, 1, 0, 0, 0, -1);
    setCueState(rCall.nCue, 0, 0, 0);
    updateGrid(rCall.nCue);
  }
}

void playAudFileItem(tyStatusCheckCall& rCall, int64_t qNow) {
  tyAud& rAud = aAud[rCall.nAud];
  if (rAud.nFileFormat == kFileFormatMidi) {
    endMidiFileIfDone(rCall);
    return;
  }
  if (rAud.bContainsLoop && !rAud.bLoopReleased) {
    // No end test, and no fade to the end, while the item loops.
    countLoopPasses(rCall, qNow, false);
    if (!rAud.bLvlPtRunSuspended) doLvlPtRun(rCall.nAud, lvlPtRunPosInLoop(rCall.nAud, rAud.nRelFilePos - rAud.nRelStartAt));
    return;
  }
  if (audFileItemEnded(rCall.nAud)) {
    endCueAtItemsEnd(rCall, [&] { endItemAndSub(rCall.nSub, "F"); });
    return;
  }
  followPlayingItem(rCall);
}

// The devices of a live input that the audio server feeds: those its
// opening found in the device map.
template <class F>
void forEachServerInputDev(tyAud& rAud, F fn) {
  for (int d = rAud.nFirstDev; d >= 0 && d <= rAud.nLastDev && d < JIX_MAX_DEV_PER_AUD; d++)
    if (rAud.nOutputDevPtr[d] >= 0) fn(d);
}

// The step of a fade-out that the status check makes itself on an audio-file item.
void stepAudFileFadeOut(tyAud& rAud, int pAudPtr, int nElapsed, int64_t qNow) {
  if (rAud.bAudFadeActive) {
    if (qNow >= rAud.qAudFadeNextStep) applyAudFade(pAudPtr);
    return;
  }
  const bool bStepped = isSteppedFadeType(rAud.nFadeOutType);
  if (rAud.bFadeOutSlideRunning && !bStepped) return;
  // The curve's own time: the SE curves' part of the fade, cut like the rest
  // to what was left of the file when the fade began.
  const int nTime = rAud.nFadeOutCurveTime;
  for (int d = rAud.nFirstIncludedDev; d >= 0 && d <= rAud.nLastIncludedDev && d < JIX_MAX_DEV_PER_AUD; d++) {
    if (rAud.nChannel[d] == 0) continue;
    const float fLevel = calcLevel(rAud.nFadeOutType, nTime, nElapsed, rAud.fFadeOutStartLevel[d], 0.0f, rAud.fTrimFactor[d]);
    if (fLevel != rAud.fCurrLevel[d]) slideChannelAttributes(pAudPtr, d, fLevel, kPanKept, gnMinFadeTime, kCallerId);
  }
}

// Whether the fade's end is confirmed: its last slide has finished and the
// level is down, or the file has played to its end, or the fade has overrun
// its time. A channel that has stopped holds nothing up: a slide left on it
// (one that was to end just after the file did) never moves again.
bool fadeOutConfirmed(const tyAud& rAud, int pAudPtr, int nElapsed, int nFadeTime) {
  if (rAud.bAudTypeA) return vidPicFadeOutConfirmed(pAudPtr, nElapsed, nFadeTime);
  if (rAud.bAudTypeM && rAud.nFileFormat == kFileFormatMidi) return true;
  if (!gbUseBASS || nElapsed > nFadeTime + kFadeOutOverrun || audPlayEndSyncOccurred(pAudPtr)) return true;
  for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++) {
    const DWORD ch = static_cast<DWORD>(rAud.nChannel[d]);
    if (ch == 0 || BASS_ChannelIsActive(ch) == BASS_ACTIVE_STOPPED) continue;
    if (BASS_ChannelIsSliding(ch, BASS_ATTRIB_VOL) || rAud.fCurrLevel[d] != 0.0f) return false;
  }
  return true;
}

// One slide to silence over the fade's final part.
void startFadeOutTail(tyAud& rAud, int pAudPtr, int nElapsed, int nFadeTime) {
  if (rAud.bAudTypeForP) {
    rAud.bFadeOutTailStarted = true;
    // The library's own slide to silence is already the fade's last part;
    // a new slide would only restart it and make the fade late.
    if (rAud.bFadeOutSlideRunning && !isSteppedFadeType(rAud.nFadeOutType)) return;
    const int nMs = static_cast<int>(std::lround(rAud.nFadeOutTailTime * kTailSlideStretch));
    // A loop cross-fade ending before the tail would cut the tail to the
    // cross-fade's time left, a drop to silence that can be a click: the
    // outgoing pass goes out with the cross-fade, the incoming one comes to
    // where the tail stands then, and the tail's time left takes it on to
    // silence once the cross-fade is over.
    const int64_t qXFadeLeft = rAud.bInLoopXFade ? loopXFadeTimeLeft(pAudPtr, sysMilliseconds()) : 0;
    for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++) {
      if (rAud.nChannel[d] == 0) continue;
      const DWORD nMain = static_cast<DWORD>(rAud.nChannel[d]), nAlt = static_cast<DWORD>(rAud.nAltChannel[d]);
      if (gbUseBASS && nAlt != 0 && qXFadeLeft > 0 && qXFadeLeft < nMs) {
        float fMain = 0.0f, fAlt = 0.0f;
        BASS_ChannelGetAttribute(nMain, BASS_ATTRIB_VOL, &fMain);
        BASS_ChannelGetAttribute(nAlt, BASS_ATTRIB_VOL, &fAlt);
        const float fAtXFadeEnd =
            std::max(0.0f, (fMain + fAlt) * (1.0f - static_cast<float>(qXFadeLeft) / static_cast<float>(nMs)));
        BASS_ChannelSlideAttribute(nMain, BASS_ATTRIB_VOL, 0.0f, static_cast<DWORD>(qXFadeLeft));
        BASS_ChannelSlideAttribute(nAlt, BASS_ATTRIB_VOL, fAtXFadeEnd, static_cast<DWORD>(qXFadeLeft));
        continue;
      }
      slideChannelAttributes(pAudPtr, d, 0.0f, kPanKept, nMs, kCallerId);
    }
  } else if (rAud.bAudTypeA) {
    fadeOutVidPicItemStep(pAudPtr, nElapsed, nFadeTime, true);
  }
}

// A loop cross-fade that begins during the tail takes its incoming pass up
// to the level the outgoing one had then, which nothing brings down again:
// the pass the tail reaches is taken on to silence in the tail's time left.
void keepLoopInFadeOutTail(tyAud& rAud, int pAudPtr, int nElapsed, int nFadeTime) {
  if (!rAud.bAudTypeF || rAud.nAltSourceChannel == 0 || rAud.bInLoopXFade) return;
  const int nLeft = std::max(nFadeTime - nElapsed, gnMinFadeTime);
  for (int d = rAud.nFirstDev; d >= 0 && d <= rAud.nLastDev && d < JIX_MAX_DEV_PER_AUD; d++) {
    const DWORD ch = static_cast<DWORD>(rAud.nChannel[d]);
    float fLevel = 0.0f;
    if (ch == 0 || BASS_ChannelIsActive(ch) != BASS_ACTIVE_PLAYING || BASS_ChannelIsSliding(ch, BASS_ATTRIB_VOL) ||
        !BASS_ChannelGetAttribute(ch, BASS_ATTRIB_VOL, &fLevel) || fLevel <= 0.0f)
      continue;
    slideChannelAttributes(pAudPtr, d, 0.0f, kPanKept, nLeft, kCallerId);
  }
}

// The fade has ended: the sub-cue pauses, hibernates or stops, or just the
// item stops so that its list plays on.
void finishFadedItem(tyStatusCheckCall& rCall) {
  tyAud& rAud = aAud[rCall.nAud];
  tySub& rSub = aSub[rCall.nSub];
  if (fadeEndsInPause(rSub)) {
    pauseSub(rCall.nSub, 1);
  } else if (rAud.bAudTypeF) {
    stopSub(rCall.nSub, "F", 1, 0, 0, 1);
  } else if (rAud.bAudTypeI) {
    stopSub(rCall.nSub, "I", 1, 0, 0, 1);
  } else if (rAud.bAudTypeM) {
    stopSub(rCall.nSub, "M", 1, 0, 0, 1);
  } else if (rAud.bAudTypeAorP) {
    if (rAud.bAudTypeP && rSub.bStartedInEditor && gnPLTestMode == kPLTestModeItems) {
      // The highlighted file alone: its fade, a transition's too, ends the
      // preview as Stop does. Stopped by itself it stayed completed, and
      // Play could not start it again.
      editPLStop();
    } else if (rCall.nNextPlayAud > 0 && !rSub.bStopOrFadeRequested) {
      // The outgoing side of a transition: the list plays on.
      stopAud(rCall.nAud, 0, 0, 1, 0);
    } else if (rSub.bStartedInEditor) {
      if (rAud.bAudTypeA) editQAStop(1);
      else editPLStop();
    } else if (rAud.bAudTypeA) {
      stopSub(rCall.nSub, "A", 0, 1, 0, 1);
    } else {
      stopSub(rCall.nSub, "P", 1, 0, 0, 1);
    }
  }
}

// An item that sounds: the last-playing time, its position and its levels now.
void noteSoundingItem(int pAudPtr, int64_t qNow) {
  gqLastPlayingTime.store(qNow);
  calcCuePosition(pAudPtr);
  getChannelAttributes(pAudPtr);
}

void fadeOutItem(tyStatusCheckCall& rCall, int64_t qNow) {
  tyAud& rAud = aAud[rCall.nAud];
  const tySub& rSub = aSub[rCall.nSub];
  gqLastPlayingTime.store(qNow);
  // A whole list fading takes the sub-cue's fade time.
  int nFadeTime = (rAud.bAudTypeAorP && rAud.nAudState == JIX_CUE_STATE_FADING_OUT && rSub.bStopOrFadeRequested)
                      ? rSub.nPLCurrFadeOutTime
                      : rAud.nCurrFadeOutTime;
  if (nFadeTime < 0) nFadeTime = 0;
  calcCuePosition(rCall.nAud);
  getChannelAttributes(rCall.nAud);
  const int nPaused = rAud.nTotalTimeOnPause - rAud.nPreFadeOutTimeOnPause;
  const int nElapsed = rAud.bTimeFadeOutStarted ? low32(qNow - rAud.qTimeFadeOutStarted - nPaused) : -nPaused;
  const int nMainEnd = nFadeTime - rAud.nFadeOutTailTime;
  bool bEnded;
  if (rAud.bAudTypeI) {
    // The audio server performs a live input's fade; these levels feed the displays.
    bEnded = nElapsed >= nMainEnd;
    forEachServerInputDev(rAud, [&](int d) {
      const float fLevel = bEnded ? 0.0f
                                  : calcLevel(rAud.nFadeOutType, rAud.nCurrFadeOutTime, nElapsed,
                                              rAud.fFadeOutStartLevel[d], 0.0f, rAud.fTrimFactor[d]);
      rAud.fDevReqdLevel[d] = rAud.fCurrLevel[d] = fLevel;
    });
  } else {
    // A loop in force plays on to its loop end, which may lie past End At.
    const bool bNoLoopEnd = !rAud.bContainsLoop || rAud.nRelLoopEnd <= 0;
    bEnded = (rAud.nRelFilePos >= relCurrEndAt(rAud) && bNoLoopEnd && !rAud.bLoopReleased) || nElapsed >= nMainEnd;
  }
  if (!bEnded) {
    if (rAud.bAudTypeA) fadeOutVidPicItemStep(rCall.nAud, nElapsed, nFadeTime, false);
    else if (rAud.bAudTypeF) stepAudFileFadeOut(rAud, rCall.nAud, nElapsed, qNow);
    else if (rAud.bAudTypeP && gbUseBASS) setPLLevels(rCall.nAud, 1, 0, 0);
    return;
  }
  if (!fadeOutConfirmed(rAud, rCall.nAud, nElapsed, nFadeTime)) {
    if (!rAud.bFadeOutTailStarted)
      startFadeOutTail(rAud, rCall.nAud, nElapsed, nFadeTime);
    else if (gbUseBASS)
      keepLoopInFadeOutTail(rAud, rCall.nAud, nElapsed, nFadeTime);
    return;
  }
  endCueAtItemsEnd(rCall, [&] { finishFadedItem(rCall); });
}
}  // namespace

void sendFollowUpGains(const tyAud& rAud) {
  const std::string sFollowUp = trimBlanks(rAud.sFollowUpGainCmd);
  if (!sFollowUp.empty()) sendSMSCommandProc("set " + sFollowUp, 1, "statusCheck", 0);
}

void statusCheckAudFileItem(tyStatusCheckCall& rCall) {
  tyAud& rAud = aAud[rCall.nAud];
  const int64_t qNow = gqTimeNow.load();
  if (rAud.nAudState == JIX_CUE_STATE_FADING_IN) {
    noteSoundingItem(rCall.nAud, qNow);
    fadeInAudFileItem(rCall, qNow);
  } else if (rAud.nAudState == JIX_CUE_STATE_PLAYING && !rAud.bLiveInput) {
    noteSoundingItem(rCall.nAud, qNow);
    playAudFileItem(rCall, qNow);
  }
}

void statusCheckLiveInputItem(tyStatusCheckCall& rCall) {
  tyAud& rAud = aAud[rCall.nAud];
  const int64_t qNow = gqTimeNow.load();
  if (rAud.nAudState == JIX_CUE_STATE_FADING_IN) {
    noteSoundingItem(rCall.nAud, qNow);
    if (!gbUseSMS) return;
    const int nElapsed = elapsedFadeIn(rAud, qNow);
    if (nElapsed < rAud.nCurrFadeInTime) {
      // The server performs the fade; these levels feed the displays.
      forEachServerInputDev(rAud, [&](int d) {
        rAud.fDevReqdLevel[d] = rAud.fCurrLevel[d] = calcLevel(rAud.nFadeInType, rAud.nCurrFadeInTime, nElapsed, 0.0f,
                                                               rAud.fSavedBVLevel[d], rAud.fTrimFactor[d]);
      });
      return;
    }
    sendFollowUpGains(rAud);
    forEachServerInputDev(rAud, [&](int d) { rAud.fDevReqdLevel[d] = rAud.fCurrLevel[d] = rAud.fSavedBVLevel[d]; });
    rAud.nAudState = JIX_CUE_STATE_PLAYING;
    setCueState(rCall.nCue, 0, 0, 0);
    updateGrid(rCall.nCue);
  } else if (rAud.nAudState == JIX_CUE_STATE_PLAYING) {
    noteSoundingItem(rCall.nAud, qNow);
    if (!isAudPlaying(rCall.nAud)) endItemAndSub(rCall.nSub, "I");
  }
}

void statusCheckItemFadeOut(tyStatusCheckCall& rCall) {
  tyAud& rAud = aAud[rCall.nAud];
  const int64_t qNow = gqTimeNow.load();
  if (rAud.nAudState == JIX_CUE_STATE_PAUSED || rAud.nAudState == JIX_CUE_STATE_HIBERNATING) {
    // Elapsed fade and play times stand still while paused.
    rAud.nTotalTimeOnPause = low32(qNow - rAud.qTimePauseStarted + rAud.nPriorTimeOnPause);
  } else if (rAud.nAudState == JIX_CUE_STATE_FADING_OUT || rAud.nAudState == JIX_CUE_STATE_TRANS_FADING_OUT) {
    fadeOutItem(rCall, qNow);
  }
}
