// Pausing, resuming, stopping, restarting and completing an item, whether it
// still sounds, and holding all mixers together.
#include "audio/BassChanInfo.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <string>
#include <utility>

#include "audio/AudOpen.h"
#include "audio/AudPlayCas.h"
#include "audio/AudLinks.h"
#include "audio/AudLoops.h"
#include "audio/Gapless.h"
#include "audio/LiveInputs.h"
#include "audio/DeviceState.h"
#include "audio/VUDisplay.h"
#include "audio/VUMeters.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "graph/LvlEnv.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "model/CueCommon.h"
#include "model/Records.h"
#include "model/SharedConsts.h"
#include "platform/audio/JixAudio.h"
#include "platform/sys/Sys.h"
#include "playback/CueLoad.h"
#include "playback/CuePlay.h"
#include "playback/MidiFile.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "playback/sam.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "video/Blender.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/mmedia2.h"

#include <optional>
#include <vector>

thread_local constinit int gnMixerLockCount = 0;

namespace {

constexpr DWORD kPauseFlag = BASS_MIXER_CHAN_PAUSE;
constexpr int kLockSiteMixers = 45;  // the cue list taken for held mixers

// The item and the items linked to it (its link set), entries of 0 or less skipped.
template <typename Fn>
void forEachLinkMember(int pAudPtr, Fn fn) {
  for (int k = 0; k <= aAud[pAudPtr].nLinkedAudCount; k++) {
    const int a = aAudSet(pAudPtr, k);
    if (a > 0) fn(a);
  }
}

void refreshCueOfAud(int a) {
  const int c = aAud[a].nCueIndex;
  if (c < 0) return;
  setCueState(c, 0, 0, 0);
  updateGrid(c);
  markCueForPanels(aCue[c], 3);
}

bool anyUsedDevLevelAdjusted(const tyAud& a, bool bAllSlots) {
  if (bAllSlots) {
    for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++)
      if (a.bLevelAdjusted[d]) return true;
    return false;
  }
  for (int d = a.nFirstDev; d >= 0 && d <= a.nLastDev; d++)
    if (a.nChannel[d] != 0 && a.bLevelAdjusted[d]) return true;
  return false;
}

// Follows the timecode sub-cues that run with this sub-cue.
template <typename Fn>
void forEachMTCFollower(int s, Fn fn) {
  if (s < 0 || aSub[s].bStartedInEditor || !aSub[s].bHasMTCLink) return;
  for (int t = aSub[s].nNextSubIndex; t >= 0; t = aSub[t].nNextSubIndex)
    if (aSub[t].nMTCLinkedToAFSubPtr == s) fn(t);
}

// The fade-out clock the blender times a picture's fade-out by stands
// still while the item is paused, and runs on from there when it resumes.
void holdFadeOutClock(tyAud& r) {
  if (!r.bFadeOutClockRunning) return;
  r.nFadeOutTimeNow += static_cast<int>(sysMilliseconds() - r.qFadeOutClockStart);
  r.bFadeOutClockRunning = false;
}
void runFadeOutClock(tyAud& r) {
  if (r.bFadeOutClockRunning || !r.bTimeFadeOutStarted) return;
  r.qFadeOutClockStart = sysMilliseconds();
  r.bFadeOutClockRunning = true;
}

// Whether the audio server pauses and resumes the item itself: a file it
// plays, or a live input routed through it. A file linked to another plays
// in its master's start command and is not marked as playing by it: while
// it is active, it plays (or is held) with its master.
bool serverHolds(const tyAud& r) {
  if (!gbUseSMS) return false;
  if (r.nFileFormat == 5) return !r.sInputXChanList.empty();
  const bool bPlaying = r.bSMSPlaying || (r.nLinkedToAudPtr >= 0 && isActiveState(r.nAudState));
  return r.nFileFormat == 1 && bPlaying && !r.sPChanList.empty();
}

// Whether a cross-faded loop's other set goes with the item's pause or
// resume. While the cross-fade runs (until that set is put back at the loop
// start) it sounds on, fading out, and is paused with the item; otherwise it
// is left alone, as a pause would hold a stopped set and its resume start it.
// The resume takes only a set that the pause held.
bool otherSetHeldOnServer(int a, bool bHold) {
  tyAud& r = aAud[a];
  if (!bHold) return std::exchange(r.bSMSOtherSetHeld, false);
  if (trimBlanks(r.sPChanList2).empty()) return false;
  const std::optional<tyLoopSyncInfo> rec = loopRecordOfAud(a);
  if (rec && rec->bXFadeRunning) r.bSMSOtherSetHeld = true;
  return r.bSMSOtherSetHeld;
}

// Pauses (bHold) or resumes the link set on the server: every file of the
// set in one command, so that they stay together (each member has playbacks
// of its own), and each live input by its mute.
void holdOnServer(int pAudPtr, bool bHold, const std::string& sProcName) {
  if (!gbUseSMS) return;
  std::string sFiles;
  forEachLinkMember(pAudPtr, [&](int a) {
    const tyAud& r = aAud[a];
    if (!serverHolds(r)) return;
    if (r.nFileFormat == 1) {
      sFiles += " " + trimBlanks(r.sPChanList);
      if (otherSetHeldOnServer(a, bHold)) sFiles += " " + trimBlanks(r.sPChanList2);
    } else
      sendSMSCommandProc("set chan " + r.sInputXChanList + (bHold ? " mute on" : " mute off"), 0, sProcName, 0);
  });
  if (!sFiles.empty()) sendSMSCommandProc((bHold ? "pause" : "resume") + sFiles, 0, sProcName, 0);
}

void pauseOneMember(int a, int bHibernate, bool bServerDone) {
  tyAud& r = aAud[a];
  const int nState = r.nAudState;
  if (nState == JIX_CUE_STATE_COUNTDOWN_TO_START) {
    // The cue's countdown is held by the cue's own pause mark, the one the
    // status check and the cue's resume read.
    tyCue& c = aCue[r.nCueIndex];
    if (!c.bCuePaused) {
      c.bCuePaused = true;
      c.qTimeCuePaused = sysMilliseconds();
    }
    return;
  }
  if (nState == JIX_CUE_STATE_SUB_COUNTDOWN_TO_START) {
    tySub& s = aSub[r.nSubIndex];
    if (!s.bCountDownPaused) {
      s.bCountDownPaused = true;
      s.qTimeCountDownPaused = gqTimeNow;
    }
    return;
  }
  const bool bCountdownItem = nState == JIX_CUE_STATE_AUD_COUNTDOWN_TO_START;
  if (!isActiveState(nState) && !bCountdownItem) return;
  const int nTarget = bHibernate ? JIX_CUE_STATE_HIBERNATING : JIX_CUE_STATE_PAUSED;
  // Already paused: its pause times stay. A hibernating item is asleep
  // already under a plain pause too: paused again, it would remember the
  // hibernation as the state to resume to, and the resume would set its
  // channels going under that state. Only its release wakes it.
  if (nState == nTarget || nState == JIX_CUE_STATE_HIBERNATING) return;
  if (!bServerDone) pauseAudChannels(a);
  // The place in the file as the pause holds it: while paused the position
  // is not read again, and a move in the pause measures its shift from it.
  if (isActiveState(nState) && r.qPlayStartTime > 0) calcCuePosition(a);
  r.qTimePauseStarted = gqTimeNow;
  // The total stays what the earlier pauses came to: the control pass adds
  // this one to it as it goes, and a pause too short for any pass to see
  // must not make the fades and clocks forget the earlier ones.
  r.nPriorTimeOnPause = r.nTotalTimeOnPause;
  // A list item waiting out its wait transition has not started: resumed,
  // it waits out the rest of the wait rather than sounding at once.
  r.nPrePauseAudState = nState;
  const bool bCurrent = r.nSubIndex >= 0 && aSub[r.nSubIndex].nCurrPlayIndex == a;
  r.nAudState = (bHibernate && bCurrent) ? JIX_CUE_STATE_HIBERNATING : JIX_CUE_STATE_PAUSED;
  // A fade-in under way keeps the time in force (the sub-cue's, for the
  // first item of a list whose own is none): resumed, it goes on over the
  // time it had left. A hibernated item wakes with a fade-in of its own.
  const bool bFadingIn = nState == JIX_CUE_STATE_FADING_IN || nState == JIX_CUE_STATE_TRANS_FADING_IN;
  if (!bFadingIn || r.nAudState == JIX_CUE_STATE_HIBERNATING) r.nCurrFadeInTime = r.nFadeInTime;
  // A fade-out under way keeps the time it was given (the time left to the
  // end, when it began late): resumed, it goes on to silence at the end.
  if (nState != JIX_CUE_STATE_FADING_OUT && nState != JIX_CUE_STATE_TRANS_FADING_OUT)
    r.nCurrFadeOutTime = r.nFadeOutTime;
  holdFadeOutClock(r);
}

// Before the channels resume: countdowns restart their timers, a hibernated
// item decides whether it wakes with a fade-in. False when nothing more is
// to be done for this member.
bool prepareResume(int a) {
  tyAud& r = aAud[a];
  switch (r.nAudState) {
    case JIX_CUE_STATE_COUNTDOWN_TO_START: {
      tyCue& c = aCue[r.nCueIndex];
      if (c.bCuePaused) {
        resetCueTimeToStart(r.nCueIndex);
        c.bCuePaused = false;
      }
      return false;
    }
    case JIX_CUE_STATE_SUB_COUNTDOWN_TO_START: {
      tySub& s = aSub[r.nSubIndex];
      if (s.bCountDownPaused) {
        resetSubTimeToStart(r.nSubIndex);
        s.bCountDownPaused = false;
      }
      return false;
    }
    case JIX_CUE_STATE_HIBERNATING: {
      const bool bFadeDue = r.bAudTypeAorP ? (r.nSubIndex >= 0 && aSub[r.nSubIndex].nPLCurrFadeInTime > 0)
                                           : r.nCurrFadeInTime > 0;
      if (bFadeDue) {
        r.nPrePauseAudState = JIX_CUE_STATE_FADING_IN;
        r.qTimeFadeInStarted = gqTimeNow;
        r.bTimeFadeInStarted = true;
        r.nPreFadeInTimeOnPause = r.nTotalTimeOnPause;
        if (grVideoDriver.nVideoPlaybackLibrary == JIX_VPL_TVG) addAudToFadeAudArray(a);
      } else {
        r.nPrePauseAudState = JIX_CUE_STATE_PLAYING;
      }
      if (r.bAudTypeA && r.nSubIndex >= 0 && !aSub[r.nSubIndex].bStartedInEditor && r.nVidPicTarget >= 2 &&
          r.nVidPicTarget <= 9)
        setVidPicTargetCurrentVideo(r.nVidPicTarget, a);
      return true;
    }
    default:
      return true;
  }
}

// The pause that ends now counted to the millisecond (the control thread
// counts it on its passes only).
void countPauseUntil(tyAud& r, int64_t qNow) {
  r.nTotalTimeOnPause = static_cast<int32_t>(qNow - r.qTimePauseStarted + r.nPriorTimeOnPause);
}

// A pause stopped the fade-in's slides where they were: on resuming, the
// fade-in goes on from that level for the time it had left, its clock moved
// on by the pause, so that the stepped curve and the end test agree with it.
void continueFadeIn(int a) {
  tyAud& r = aAud[a];
  if (!r.bTimeFadeInStarted) return;
  const int64_t qNow = sysMilliseconds();
  countPauseUntil(r, qNow);
  const int64_t nElapsed = qNow - r.qTimeFadeInStarted - (r.nTotalTimeOnPause - r.nPreFadeInTimeOnPause);
  r.qTimeFadeInStarted = qNow - nElapsed;
  r.nPreFadeInTimeOnPause = r.nTotalTimeOnPause;
  const int64_t nLeft = r.nCurrFadeInTime - nElapsed;
  // The library's own linear slide, as the start set it going; a set still
  // waiting for its position sync is silent until the sync starts it.
  if (!gbUseBASS || r.nFileFormat != 1 || r.nFadeInType != JIX_FADE_LIN || r.bResumedWithFadeIn || nLeft <= 0) return;
  if (linkPosSyncPending(a)) return;
  for (int d = std::max(r.nFirstDev, 0); d <= r.nLastDev && d <= 15; ++d)
    if (r.nChannel[d])
      BASS_ChannelSlideAttribute(static_cast<DWORD>(r.nChannel[d]), BASS_ATTRIB_VOL, r.fBVLevel[d] * audDevGain(a, d),
                                 static_cast<DWORD>(nLeft));
}

// Likewise the library's slide to silence of a fade-out: it goes on from
// the level it was held at, to end when the fade would have without the
// pause (the fade's clock already leaves the paused time out).
void continueFadeOut(int a) {
  tyAud& r = aAud[a];
  if (!gbUseBASS || !r.bFadeOutSlideRunning || !r.bTimeFadeOutStarted || r.bAudFadeActive) return;
  const int64_t qNow = sysMilliseconds();
  countPauseUntil(r, qNow);
  const int64_t nElapsed = qNow - r.qTimeFadeOutStarted - (r.nTotalTimeOnPause - r.nPreFadeOutTimeOnPause);
  const bool bCurveAndTail = r.nFadeOutType == JIX_FADE_LIN_SE || r.nFadeOutType == JIX_FADE_LOG_SE;
  int64_t nLeft = (bCurveAndTail ? r.nFadeOutCurveTime : r.nCurrFadeOutTime) - nElapsed;
  if (!r.bContainsLoop) nLeft = std::min<int64_t>(nLeft, r.nRelEndAt - r.nRelFilePos);
  nLeft = std::max<int64_t>(nLeft, 1);
  for (int d = 0; d <= 15; ++d)
    if (r.nChannel[d]) slideChannelAttributes(a, d, 0.0f, JIX_PAN_UNCHANGED, static_cast<int>(nLeft), 250001);
}

// The fade-out that the control thread steps (a cross-faded loop's) goes on
// from where the pause held it: its clock moves on by the pause.
void continueSteppedFadeOut(int a) {
  tyAud& r = aAud[a];
  if (!r.bAudFadeActive) return;
  const int64_t qNow = sysMilliseconds();
  r.qAudFadeStart += qNow - r.qTimePauseStarted;
  r.qAudFadeNextStep = qNow;
}

// An item resumed into its fade goes on fading on the screen too: its
// fade-out clock runs again and, with TVideoGrabber, the blender (which
// went idle while nothing faded) steps its picture again.
void resumeVideoFade(int a) {
  tyAud& r = aAud[a];
  const int s = r.nAudState;
  const bool bFadingOut = s == JIX_CUE_STATE_FADING_OUT || s == JIX_CUE_STATE_TRANS_FADING_OUT;
  if (bFadingOut) runFadeOutClock(r);
  const bool bFading = bFadingOut || s == JIX_CUE_STATE_FADING_IN || s == JIX_CUE_STATE_TRANS_FADING_IN;
  if (bFading && grVideoDriver.nVideoPlaybackLibrary == JIX_VPL_TVG) addAudToFadeAudArray(a);
}

// Every channel of the item silent, any slide on them ended.
void holdSilent(int pAudPtr) {
  const tyAud& a = aAud[pAudPtr];
  for (int d = std::max(a.nFirstDev, 0); d <= a.nLastDev && d < JIX_MAX_DEV_PER_AUD; d++)
    for (const int hChannel : {a.nChannel[d], a.nAltChannel[d]})
      if (hChannel) BASS_ChannelSetAttribute(static_cast<DWORD>(hChannel), BASS_ATTRIB_VOL, 0.0f);
}

// Both channels of a loop's cross-fade hold the levels the pause found them
// at: the item's slides stop as for any pause, but a slide of no length
// during a cross-fade shares the item's level out between the two channels
// by the time left, so the two levels are put back after it.
void holdLoopCrossFade(int pAudPtr) {
  const tyAud& a = aAud[pAudPtr];
  std::array<std::array<float, 2>, JIX_MAX_DEV_PER_AUD> fHeld{};
  const auto channelsOf = [&a](int d) {
    return std::array<DWORD, 2>{static_cast<DWORD>(a.nChannel[d]), static_cast<DWORD>(a.nAltChannel[d])};
  };
  for (int d = a.nFirstDev; d <= a.nLastDev; d++) {
    const auto ch = channelsOf(d);
    for (size_t i = 0; i < ch.size(); i++)
      if (ch[i]) BASS_ChannelGetAttribute(ch[i], BASS_ATTRIB_VOL, &fHeld[d][i]);
  }
  stopChannelSlides(pAudPtr);
  for (int d = a.nFirstDev; d <= a.nLastDev; d++) {
    const auto ch = channelsOf(d);
    for (size_t i = 0; i < ch.size(); i++)
      if (ch[i]) BASS_ChannelSlideAttribute(ch[i], BASS_ATTRIB_VOL, fHeld[d][i], 0);
  }
}

// The level a running loop cross-fade takes the incoming side to: the
// item's own as it stands now.
void aimLoopCrossFadeAtItsLevel(tyAud& a) {
  for (int d = std::max(a.nFirstDev, 0); d <= a.nLastDev && d <= 15; d++)
    if (a.nAltChannel[d])
      std::atomic_ref<float>(a.fLoopXFadeLevel[d]).store(a.fCurrTotalLevel[d], std::memory_order_relaxed);
}

// A pause in a loop's cross-fade held both channels and their slides: the
// incoming channels play again with the outgoing ones, and the cross-fade
// goes on from the levels it stood at over the time it had left, its start
// moved on by the pause.
void continueLoopCrossFade(int pAudPtr) {
  tyAud& a = aAud[pAudPtr];
  const int64_t qNow = sysMilliseconds();
  a.qLoopXFadeStartTime += qNow - a.qTimePauseStarted;
  // The cross-fade under way runs for the time it began with: one typed
  // since (while paused) is the next cross-fade's, and the loop end comes
  // when the one begun says.
  const DWORD nLeft = static_cast<DWORD>(std::max<int64_t>(loopXFadeTimeLeft(pAudPtr, qNow), 0));
  if (gbUseBASSMixer) {
    for (int d = a.nLastDev; d >= a.nFirstDev; d--)
      if (a.nAltChannel[d]) BASS_Mixer_ChannelFlags(static_cast<DWORD>(a.nAltChannel[d]), 0, kPauseFlag);
  } else if (a.nAltChannel[a.nFirstDev]) {
    // The other devices' alternates follow the first through their links.
    BASS_ChannelPlay(static_cast<DWORD>(a.nAltChannel[a.nFirstDev]), FALSE);
  }
  // A fade under way steps the levels itself.
  if (a.bAudFadeActive) return;
  for (int d = a.nFirstDev; d <= a.nLastDev; d++) {
    if (!a.nChannel[d]) continue;
    BASS_ChannelSlideAttribute(static_cast<DWORD>(a.nChannel[d]), BASS_ATTRIB_VOL, 0.0f, nLeft);
    if (a.nAltChannel[d])
      BASS_ChannelSlideAttribute(static_cast<DWORD>(a.nAltChannel[d]), BASS_ATTRIB_VOL,
                                 std::atomic_ref<float>(a.fLoopXFadeLevel[d]).load(std::memory_order_relaxed), nLeft);
  }
}

}  // namespace

int pauseAud(int pAudPtr, int bHibernate) {
  if (pAudPtr < 0) return 0;
  const std::string sProcName = buildAudProcName("pauseAud", pAudPtr);
  logKeyEvent(sProcName, "Pause Aud " + getAudLabelProc(pAudPtr, sProcName));
  holdOnServer(pAudPtr, true, sProcName);
  int nLastSub = -1;
  forEachLinkMember(pAudPtr, [&](int a) {
    pauseOneMember(a, bHibernate, serverHolds(aAud[a]));
    nLastSub = aAud[a].nSubIndex;
  });
  forEachMTCFollower(nLastSub, [&](int t) { pauseSub(t, bHibernate); });
  forEachLinkMember(pAudPtr, [](int a) { refreshCueOfAud(a); });
  resumeAThread(JIX_THREAD_CONTROL);
  if (!gbUseBASSMixer) samAddRequest(sProcName, JIX_SAM_BUILD_DEV_CHANNEL_LIST);
  return 0;
}

void pauseAudChannels(int pAudPtr) {
  if (pAudPtr < 0) return;
  tyAud& a = aAud[pAudPtr];
  switch (a.nFileFormat) {
    case 2: pauseMidiFile(pAudPtr); break;
    case 3:
    case 4: pauseVideo(pAudPtr); break;
    case 1: {
      if (!gbUseBASS || a.nFirstDev < 0 || a.nChannel[a.nFirstDev] == 0) break;
      if (gbUseBASSMixer) {
        for (int d = a.nFirstDev; d <= a.nLastDev; d++) {
          if (a.nChannel[d]) BASS_Mixer_ChannelFlags(static_cast<DWORD>(a.nChannel[d]), kPauseFlag, kPauseFlag);
          if (a.nAltChannel[d]) BASS_Mixer_ChannelFlags(static_cast<DWORD>(a.nAltChannel[d]), kPauseFlag, kPauseFlag);
        }
        break;
      }
      // The other devices' channels follow the first through their links.
      const int d = a.nFirstDev;
      if (!BASS_ChannelPause(static_cast<DWORD>(a.nChannel[d]))) {
        const int nErr = BASS_ErrorGetCode();
        if (nErr != BASS_ERROR_NOPLAY && nErr != BASS_ERROR_ALREADY) {
          const std::string sProcName = buildAudProcName("pauseAudChannels", pAudPtr);
          reportLastBassError(sProcName, "Pause " + getCueLabel(a.nCueIndex) + " failed");
          // The report ends the program; should it return (a fault already
          // being reported), nothing more of the item is touched.
          return;
        }
      }
      if (a.nAltChannel[d]) BASS_ChannelPause(static_cast<DWORD>(a.nAltChannel[d]));
      break;
    }
    default: break;
  }
  // Every slide holds with the item: a fade's, and a level change's that the
  // library runs, which would otherwise go on to its end unheard. A set that
  // waits for its position sync is silent until the sync gives it its
  // levels, and stays so: held at the levels it is to have, it would be
  // heard from the resume until the sync takes it back.
  if (gbUseBASS && a.nFileFormat == 1 && linkPosSyncPending(pAudPtr))
    holdSilent(pAudPtr);
  else if (gbUseBASS && a.nFileFormat == 1 && a.bInLoopXFade && a.nFirstDev >= 0)
    holdLoopCrossFade(pAudPtr);
  else
    stopChannelSlides(pAudPtr);
}

void resumeAud(int pAudPtr, int bFromSilence) {
  if (pAudPtr < 0) return;
  const std::string sProcName = buildAudProcName("resumeAud", pAudPtr);
  holdOnServer(pAudPtr, false, sProcName);
  forEachLinkMember(pAudPtr, [&](int a) {
    const bool bServerDone = serverHolds(aAud[a]);
    const bool bPaused = aAud[a].nAudState == JIX_CUE_STATE_PAUSED;
    const bool bPausedFadingIn = bPaused && aAud[a].nPrePauseAudState == JIX_CUE_STATE_FADING_IN;
    const bool bPausedFadingOut = bPaused && aAud[a].nPrePauseAudState == JIX_CUE_STATE_FADING_OUT;
    const bool bPausedWaiting = bPaused && aAud[a].nPrePauseAudState == JIX_CUE_STATE_AUD_COUNTDOWN_TO_START;
    const bool bWoken = aAud[a].nAudState == JIX_CUE_STATE_HIBERNATING;
    // The pause counted to this moment, as a pass would count it: no pass
    // counts it while everything is paused (the control thread is held),
    // and a fade the passes step would jump on by the whole pause.
    if (bPaused || bWoken) countPauseUntil(aAud[a], sysMilliseconds());
    if (!prepareResume(a)) return;
    tyAud& r = aAud[a];
    if (bPausedWaiting) {
      // Its channels stay as they are until the wait is over; the time
      // paused does not count towards the wait.
      r.qPLStepTime += gqTimeNow.load() - r.qTimePauseStarted;
      r.nAudState = JIX_CUE_STATE_AUD_COUNTDOWN_TO_START;
      return;
    }
    if (bFromSilence)
      for (int d = r.nFirstDev; d >= 0 && d <= r.nLastDev; d++)
        if (!r.sLogicalDev[d].empty()) setLevelsAny(a, d, 0.0f, -101.0f, -1, 0);
    // Woken in a cross-fade that a move began while it slept, the incoming
    // side goes to the level the wake gave the item, not the one a fade to
    // hibernation had left it at.
    if (bWoken && r.bInLoopXFade) aimLoopCrossFadeAtItsLevel(r);
    if (!bServerDone) resumeAudChannels(a);
    r.nAudState = r.nPrePauseAudState;
    if (r.nAudState == JIX_CUE_STATE_FADING_IN && anyUsedDevLevelAdjusted(r, false)) {
      r.nAudState = JIX_CUE_STATE_PLAYING;
    } else if (r.nAudState == JIX_CUE_STATE_FADING_OUT && anyUsedDevLevelAdjusted(r, true)) {
      r.nAudState = JIX_CUE_STATE_PLAYING;
      if (grVideoDriver.nVideoPlaybackLibrary == JIX_VPL_TVG) addAudToFadeAudArray(a);
    }
    if (bPausedFadingIn && r.nAudState == JIX_CUE_STATE_FADING_IN) continueFadeIn(a);
    if (bPausedFadingOut && r.nAudState == JIX_CUE_STATE_FADING_OUT) {
      continueFadeOut(a);
      continueSteppedFadeOut(a);
    }
    resumeVideoFade(a);
    // A level change the library slid on the item was held with it.
    if (bPaused && r.nFileFormat == 1) continueLevelChangesOnItem(a);
    forEachMTCFollower(r.nSubIndex, [](int t) { resumeSub(t); });
  });
  forEachLinkMember(pAudPtr, [](int a) {
    refreshCueOfAud(a);
    endCuePauseIfNothingHeld(aAud[a].nCueIndex);
  });
  resumeAThread(JIX_THREAD_CONTROL);
  if (!gbUseBASSMixer) samAddRequest(sProcName, JIX_SAM_BUILD_DEV_CHANNEL_LIST);
}

void resumeAudChannels(int pAudPtr) {
  if (pAudPtr < 0) return;
  tyAud& a = aAud[pAudPtr];
  switch (a.nFileFormat) {
    case 2: resumeMidiFile(pAudPtr); break;
    case 3:
    case 4: {
      const int s = a.nSubIndex;
      if (a.nAudState == JIX_CUE_STATE_HIBERNATING && s >= 0 && aSub[s].nPLCurrFadeInTime > 0) {
        a.nCurrFadeInTime = aSub[s].nPLCurrFadeInTime;
        fadeInOneAud(pAudPtr);
        if (a.nFileFormat == 3 && grVideoDriver.nVideoPlaybackLibrary == JIX_VPL_XVIDEO)
          playXVideo(pAudPtr, a.nVidPicTarget);
        else
          resumeVideo(pAudPtr);
      } else {
        resumeVideo(pAudPtr);
      }
      break;
    }
    case 1: {
      if (audPlayEndSyncOccurred(pAudPtr) || a.nFirstDev < 0 || a.nChannel[a.nFirstDev] == 0) break;
      if (gbUseBASSMixer) {
        // Only the main channels: outside a cross-fade the alternates wait
        // at the loop start for the next one.
        for (int d = a.nLastDev; d >= a.nFirstDev; d--)
          if (a.nChannel[d]) BASS_Mixer_ChannelFlags(static_cast<DWORD>(a.nChannel[d]), 0, kPauseFlag);
      } else {
        BASS_ChannelPlay(static_cast<DWORD>(a.nChannel[a.nFirstDev]), FALSE);
      }
      for (int d = a.nFirstDev; d <= a.nLastDev; d++) {
        a.bStopSliding[d] = false;
        a.bAltStopSliding[d] = false;
      }
      if (a.bInLoopXFade) continueLoopCrossFade(pAudPtr);
      break;
    }
    default: break;
  }
}

namespace {

// Rewound instead of ended: hotkey, external and callable cues, and a
// repeating video sub-cue of at most two items that nobody asked to stop.
bool rewindsInstead(const tyAud& r) {
  if (!r.bAudTypeAorP || r.nSubIndex < 0) return false;
  const tySub& s = aSub[r.nSubIndex];
  if (s.bHotkey || s.bExtAct || s.bCallable) return true;
  return !s.bStopOrFadeRequested && s.bVideoRepeat && s.nAudCount <= 2;
}

void stopOneMember(int a, bool bViaMaster, int bForReplay, int bUseCas, int nVideoStopOpt, int bForceCueState,
                   const std::string& sProcName) {
  tyAud& r = aAud[a];
  const bool bRewindInstead = rewindsInstead(r);
  const tySub* pSub = r.nSubIndex >= 0 ? &aSub[r.nSubIndex] : nullptr;
  const bool bNoSlide = bRewindInstead || (pSub && (pSub->bHotkey || pSub->bExtAct || pSub->bCallable)) ||
                        r.nAudState == JIX_CUE_STATE_PAUSED || r.nAudState == JIX_CUE_STATE_HIBERNATING;
  // An item linked to a master, stopped on its own, falls silent with its
  // master's channels. Stopped with its master, it stops with it: nothing
  // else stops its channels when the master is stopped for replay (the
  // editor's Stop while the cue plays), and its own stop slide lets it fall
  // silent as the master's does.
  if (bViaMaster || !(r.nLinkedToAudPtr >= 0 && !(pSub && pSub->bStartedInEditor)))
    stopAudChannels(a, bNoSlide, !bForReplay, bUseCas, r.nVidPicTarget, nVideoStopOpt);
  const bool bAorPorF = r.bAudTypeAorP || r.bAudTypeF;
  if (bForReplay && bAorPorF) {
    if (bNoSlide) {
      if (r.nStopReposAt > 0)
        reposAuds(a, r.nStopReposAt, 0, 0, -1);
      else
        rewindAud(a);
    } else {
      // After the stop slide, so that the slide is heard from where it was.
      const int64_t qNotBefore = sysMilliseconds() + gnStopSlideTime;
      if (r.nStopReposAt > 0)
        samAddRequest(sProcName, JIX_SAM_REPOS_AUDS, a, 0.0f, r.nStopReposAt, "", qNotBefore);
      else
        samAddRequest(sProcName, JIX_SAM_REWIND_AUD, a, 0.0f, 0, "", qNotBefore);
    }
    r.nAudState = JIX_CUE_STATE_READY;
  } else {
    if (bRewindInstead) rewindAud(a);
    const bool bNonLinear = r.nCueIndex >= 0 && aCue[r.nCueIndex].bNonLinearCue;
    const int nEndState = (bNonLinear && (!r.bAudTypeAorP || r.nNextPlayIndex == -1)) ? JIX_CUE_STATE_NOT_LOADED
                                                                                       : JIX_CUE_STATE_COMPLETED;
    endOfAud(a, nEndState);
    // A non-linear cue can be fired again: its completed sister items too.
    if (bNonLinear && r.bAudTypeAorP && nEndState == JIX_CUE_STATE_NOT_LOADED && r.nSubIndex >= 0)
      for (int n = aSub[r.nSubIndex].nFirstPlayIndex; n >= 0; n = aAud[n].nNextPlayIndex)
        if (aAud[n].nAudState == JIX_CUE_STATE_COMPLETED) aAud[n].nAudState = JIX_CUE_STATE_NOT_LOADED;
  }
  gnCallOpenNextCues = 1;
  r.nLoopPassCount = 0;
  const bool bSkipCueState =
      !bForceCueState && r.bAudTypeAorP && (r.nNextPlayIndex >= 0 || (pSub && pSub->bVideoRepeat));
  if (!bSkipCueState && r.nCueIndex >= 0) {
    setCueState(r.nCueIndex, 0, 0, 0);
    updateGrid(r.nCueIndex);
  }
  if (!bForReplay && !bRewindInstead) {
    // Streams still sliding to silence wait in the free-stream list.
    closeAud(a, 0, 0);
    r.nCuePos = r.nAbsEndAt;
    r.nRelFilePos = r.nRelEndAt;
  }
  if (r.bAudTypeAorP) {
    gbCallLoadDispPanels = true;
    setCueToGo(1, -1);
    gbCallSetNavigateButtons = true;
  } else if (r.bAudTypeI && !gbStoppingEverything) {
    WCN_setLiveOnInds();
  }
}

// Stops one channel of an item, with or without its slide to silence.
void stopMainChannel(tyAud& r, int d, DWORD ch, bool bNoSlide, bool bGaplessChan, int bUseCas, int nSlideTime,
                     const std::string& sProcName, int pAudPtr) {
  const bool bPlaying = BASS_ChannelIsActive(ch) == BASS_ACTIVE_PLAYING;
  // A second stop while the first one's slide runs lets that slide finish.
  if (bPlaying && !bNoSlide && r.bStopSliding[d] && BASS_ChannelIsSliding(ch, BASS_ATTRIB_VOL)) return;
  if (gbUseBASSMixer && !bGaplessChan) {
    const uint32_t nMixer = r.nMixerStreamPtr[d] >= 0 ? gaMixerStreams[r.nMixerStreamPtr[d]].nMixerHandle : 0;
    if (bPlaying && !bNoSlide) {
      r.bStopSliding[d] = true;
      if (bUseCas)
        queueCasRequest(JIX_CAS_FADE_OUT, nMixer, ch, nSlideTime, pAudPtr, sProcName);
      else
        BASS_ChannelSlideAttribute(ch, BASS_ATTRIB_VOL, 0.0f, static_cast<DWORD>(nSlideTime));
    } else {
      if (bUseCas) {
        queueCasRequest(JIX_CAS_MIXER_PAUSE, nMixer, ch, 0, pAudPtr, sProcName);
      } else {
        BASS_Mixer_ChannelFlags(ch, kPauseFlag, kPauseFlag);
        BASS_ChannelStop(ch);
      }
      r.bStopSliding[d] = false;
    }
    return;
  }
  if (bPlaying && !bNoSlide) {
    // A slide to a negative volume ends the channel when it gets there.
    r.bStopSliding[d] = true;
    BASS_ChannelSlideAttribute(ch, BASS_ATTRIB_VOL, -2.0f, static_cast<DWORD>(nSlideTime));
  } else {
    BASS_ChannelStop(ch);
    r.bStopSliding[d] = false;
  }
}

void stopAltChannel(tyAud& r, int d, bool bNoSlide, int bUseCas, int nSlideTime, const std::string& sProcName,
                    int pAudPtr) {
  const DWORD ch = static_cast<DWORD>(r.nAltChannel[d]);
  const bool bPlaying = BASS_ChannelIsActive(ch) == BASS_ACTIVE_PLAYING;
  if (gbUseBASSMixer) {
    if (bPlaying && !bNoSlide) {
      r.bAltStopSliding[d] = true;
      if (bUseCas) {
        const uint32_t nMixer = r.nMixerStreamPtr[d] >= 0 ? gaMixerStreams[r.nMixerStreamPtr[d]].nMixerHandle : 0;
        queueCasRequest(JIX_CAS_FADE_OUT, nMixer, ch, nSlideTime, pAudPtr, sProcName);
      } else {
        BASS_ChannelSlideAttribute(ch, BASS_ATTRIB_VOL, -2.0f, static_cast<DWORD>(nSlideTime));
      }
    } else {
      BASS_Mixer_ChannelFlags(ch, kPauseFlag, kPauseFlag);
      r.bAltStopSliding[d] = false;
    }
    return;
  }
  if (bPlaying && !bNoSlide) {
    r.bAltStopSliding[d] = true;
    BASS_ChannelSlideAttribute(ch, BASS_ATTRIB_VOL, -2.0f, static_cast<DWORD>(nSlideTime));
  } else {
    BASS_ChannelStop(ch);
    r.bAltStopSliding[d] = false;
  }
}

void stopAudFileChannels(int pAudPtr, bool bNoSlide, int bUseCas, int nSlideTime, const std::string& sProcName) {
  tyAud& r = aAud[pAudPtr];
  for (int d = r.nFirstDev; d >= 0 && d <= r.nLastDev; d++) {
    DWORD ch = static_cast<DWORD>(r.nChannel[d]);
    if (r.bGapless) {
      if (d != r.nFirstDev) continue;  // a gapless item has one channel: its source
      ch = static_cast<DWORD>(r.nSourceChannel);
      tyGaplessSeq* g = r.nGaplessSeqPtr >= 0 ? &gaGaplessSeq[static_cast<size_t>(r.nGaplessSeqPtr)] : nullptr;
      if (g && g->nCurrAudPtr == pAudPtr && BASS_Mixer_ChannelRemove(ch)) g->nCurrAudPtr = -1;
    }
    if (ch != 0) stopMainChannel(r, d, ch, bNoSlide, r.bGapless, bUseCas, nSlideTime, sProcName, pAudPtr);
    const bool bLast = d == r.nLastDev;
    if (!gbUseBASSMixer && bLast && r.bSplitStreams && !r.bGapless)
      BASS_Split_StreamReset(static_cast<DWORD>(r.nSourceChannel));
    if (r.nAltChannel[d] != 0) stopAltChannel(r, d, bNoSlide, bUseCas, nSlideTime, sProcName, pAudPtr);
    if (!gbUseBASSMixer && bLast && r.bSplitStreams && r.nAltSourceChannel != 0)
      BASS_Split_StreamReset(static_cast<DWORD>(r.nAltSourceChannel));
  }
}

void stopAudFileOnServer(int pAudPtr, const std::string& sProcName) {
  tyAud& r = aAud[pAudPtr];
  if (!r.sPChanList.empty()) {
    // A cross-faded loop's other set, fading out after the last cross-fade
    // (and playing on silently after it), is heard on past the stop unless
    // it stops too.
    const std::string sOther = trimBlanks(r.sPChanList2);
    sendSMSCommandProc("stop " + r.sPChanList + (sOther.empty() ? "" : " " + sOther), 0, sProcName, 0);
    r.bSMSOtherSetHeld = false;
    clearAllResponses();
    if (r.bSMSPlaying) {
      if (!r.sPXChanList.empty()) {
        sendSMSCommandProc("set chan " + r.sPXChanList + " gain 0", 0, sProcName, 0);
        r.bSetSMSGainsReqd = true;
      }
      r.bSMSPlaying = false;
    }
  }
  for (int d = r.nFirstDev; d >= 0 && d <= r.nLastDev; d++) r.bStopSliding[d] = false;
  if (!gbStoppingEverything) buildGetSMSCurrInfoCommandStrings();
}

}  // namespace

void stopAud(int pAudPtr, int bForReplay, int bUseCas, int nVideoStopOpt, int bForceCueState) {
  if (pAudPtr < 0 || aAud[pAudPtr].nAudState > JIX_CUE_STATE_COMPLETED) return;
  const std::string sProcName = buildAudProcName("stopAud", pAudPtr);
  tyAud& r = aAud[pAudPtr];
  // Pictures and videos are the main thread's.
  if (r.bAudTypeA && gnThreadNo != JIX_THREAD_MAIN) {
    samAddRequest(sProcName, JIX_SAM_STOP_AUD, pAudPtr, 0.0f, bForReplay);
    return;
  }
  const int s = r.nSubIndex;
  const bool bAudWasBusy = r.bStopInProgress;
  const bool bSubWasBusy = s >= 0 && aSub[s].bStopInProgress;
  r.bStopInProgress = true;
  if (s >= 0) aSub[s].bStopInProgress = true;
  waitForCueStatusChecksToEnd(500);
  forEachLinkMember(pAudPtr, [&](int a) {
    stopOneMember(a, a != pAudPtr, bForReplay, bUseCas, nVideoStopOpt, bForceCueState, sProcName);
  });
  if (!gbUseBASSMixer) samAddRequest(sProcName, JIX_SAM_BUILD_DEV_CHANNEL_LIST);
  r.bStopInProgress = bAudWasBusy;
  if (s >= 0) aSub[s].bStopInProgress = bSubWasBusy;
}

void stopAudChannels(int pAudPtr, int bNoSlide, int bStopVideoOpt, int bUseCas, int nVidPicTarget, int nVideoStopOpt) {
  if (pAudPtr < 0 || aAud[pAudPtr].nAudState > JIX_CUE_STATE_COMPLETED) return;
  const std::string sProcName = buildAudProcName("stopAudChannels", pAudPtr);
  tyAud& r = aAud[pAudPtr];
  // While everything stops on the shared-mode driver the slides are short.
  const int nSlideTime = (gbStoppingEverything && gnCurrAudioDriver == JIX_DRV_BASS_DS) ? 20 : gnStopSlideTime;
  switch (r.nFileFormat) {
    case 5: stopLiveInput(pAudPtr, nSlideTime); break;
    case 2: stopMidiFile(pAudPtr); break;
    case 4:
      if (grVideoDriver.nVideoPlaybackLibrary == JIX_VPL_TVG && !grVideoDriver.bTVGUse2DDrawingForImages)
        stopVideo(pAudPtr, nVidPicTarget, bStopVideoOpt, nVideoStopOpt);
      else if (nVidPicTarget != -1)
        hidePicture(pAudPtr, nVidPicTarget, 0);
      break;
    case 3: stopVideo(pAudPtr, nVidPicTarget, bStopVideoOpt, nVideoStopOpt); break;
    case 1:
      if (gbUseBASS)
        stopAudFileChannels(pAudPtr, bNoSlide, bUseCas, nSlideTime, sProcName);
      else if (gbUseSMS)
        stopAudFileOnServer(pAudPtr, sProcName);
      break;
    default: break;
  }
  r.bChannelsStopped = true;
  r.nManualOffset = 0;
}

void endStopSlides(int pAudPtr) {
  if (pAudPtr < 0 || !gbUseBASS || gbUseBASSMixer) return;
  forEachLinkMember(pAudPtr, [](int a) {
    tyAud& r = aAud[a];
    for (int d = r.nFirstDev; d >= 0 && d <= r.nLastDev; d++) {
      const DWORD ch = static_cast<DWORD>(r.nChannel[d]), alt = static_cast<DWORD>(r.nAltChannel[d]);
      if (r.bStopSliding[d] && ch && BASS_ChannelIsActive(ch) == BASS_ACTIVE_PLAYING) BASS_ChannelStop(ch);
      if (r.bAltStopSliding[d] && alt && BASS_ChannelIsActive(alt) == BASS_ACTIVE_PLAYING) BASS_ChannelStop(alt);
      r.bStopSliding[d] = r.bAltStopSliding[d] = false;
    }
  });
}

void completeAud(int pAudPtr) {
  if (pAudPtr < 0 || !isActiveState(aAud[pAudPtr].nAudState)) return;
  tyAud& r = aAud[pAudPtr];
  closeAud(pAudPtr, 0, 0);
  r.nAudState = JIX_CUE_STATE_COMPLETED;
  setCueState(r.nCueIndex, 0, 0, 0);
  gnCallOpenNextCues = 1;
  if (r.nCueIndex >= 0 && !cueHiddenFromPanels(aCue[r.nCueIndex])) gbCallLoadDispPanels = true;
}

void restartAud(int pAudPtr, int bFlag) {
  if (pAudPtr < 0) return;
  rewindAud(pAudPtr);
  const int nState = aAud[pAudPtr].nAudState;
  // A sleeping item is moved back but stays asleep: its channels started
  // here would sound while it still counts as paused, until its wake.
  if (isActiveState(nState) && nState != JIX_CUE_STATE_PAUSED && nState != JIX_CUE_STATE_HIBERNATING)
    playAudChannels(pAudPtr, 0, -1, bFlag);
  if (!gbUseBASSMixer) samAddRequest(buildAudProcName("restartAud", pAudPtr), JIX_SAM_BUILD_DEV_CHANNEL_LIST);
}

int isAudPlaying(int pAudPtr) {
  if (pAudPtr < 0) return 0;
  const tyAud& r = aAud[pAudPtr];
  if (r.bAudTypeA) return videoStillPlaying(r.nVidPicTarget, pAudPtr) ? 1 : 0;
  if (r.nFirstDev < 0) return 0;
  int nPlaying = 1;
  if (gbUseBASS) {
    const DWORD ch = static_cast<DWORD>(r.nChannel[r.nFirstDev]);
    if (gbUseBASSMixer) {
      if (BASS_Mixer_ChannelFlags(ch, 0, 0) & kPauseFlag) nPlaying = 0;
    } else if (BASS_ChannelIsActive(ch) != BASS_ACTIVE_PLAYING) {
      nPlaying = 0;
    }
  } else if (gbUseSMS) {
    // A "STOP" polled before this play began says nothing about it.
    if (extractSMSChanItem(smsTrackStatusReply(), r.sPrimaryPChan) == "STOP" &&
        getSMSLastStatusTime() > r.qTimeAudStarted)
      nPlaying = 0;
  }
  return nPlaying;
}

void setFileStateEtc(int pAudPtr) {
  if (pAudPtr < 0) return;
  tyAud& a = aAud[pAudPtr];
  // Only an audio file played by the library has a stream to look for:
  // pictures, videos, MIDI files, live inputs and files on the audio server
  // keep the open state the undo left them, which is their own.
  if (!gbUseBASS || a.nFileFormat != 1) return;
  bool bValid = a.nFileState == 1 && a.nFirstDev >= 0 && a.nChannel[a.nFirstDev] != 0;
  if (bValid) {
    BASS_CHANNELINFO info{};
    bValid = BASS_ChannelGetInfo(static_cast<DWORD>(a.nChannel[a.nFirstDev]), &info);
  }
  if (bValid) return;
  // The stream went with the undone change: the item has to be opened again.
  a.nFileState = 0;
  a.nAudState = JIX_CUE_STATE_NOT_LOADED;
  a.nChannel.fill(0);
  a.nAltChannel.fill(0);
}

namespace {

// The mixers this thread holds now. The library nests its channel locks, so
// a forced lock while they are held must not take them a second time, and an
// unlock lets go of exactly the mixers that were taken (a mixer made in
// between was never locked).
thread_local std::vector<uint32_t> tlHeldMixers;
thread_local bool tlMixersHeld = false;

void holdAllMixers() {
  if (tlMixersHeld) return;
  tlHeldMixers.clear();
  for (int m = 0; m < gnMixerStreamCount; m++) {
    const uint32_t h = gaMixerStreams[m].nMixerHandle;
    if (h != 0 && BASS_ChannelLock(h, TRUE)) tlHeldMixers.push_back(h);
  }
  tlMixersHeld = true;
}

void releaseAllMixers() {
  if (!tlMixersHeld) return;
  // In reverse: the last lock let go applies this thread's batch of changes.
  for (auto it = tlHeldMixers.rbegin(); it != tlHeldMixers.rend(); ++it) BASS_ChannelLock(*it, FALSE);
  tlHeldMixers.clear();
  tlMixersHeld = false;
}

// Held mixers hold the audio engine's mutex, and what runs meanwhile (a
// stop's state changes and requests) takes the cue-list lock. The order of
// the two is the cue list first, everywhere: a thread of ours takes the
// cue list before its first mixer lock, unless it holds it already, and
// lets it go with its last. A library thread, and a sync callback on any
// thread (lockAllMixerStreamsInCallback), never waits for the cue list and
// does not take it here.
thread_local std::optional<CueListLock> tlCueListForMixers;

void takeCueListForMixers() {
  if (ensureThreadNo() <= JIX_THREAD_LAST && !cueListLockedByMe()) tlCueListForMixers.emplace(kLockSiteMixers);
}

}  // namespace

namespace {

void lockMixers(int bLock, int bForce, bool bTakeCueList) {
  if (bLock) {
    gnMixerLockCount++;
    if (gnMixerLockCount == 1 || bForce) {
      if (!tlMixersHeld && bTakeCueList) takeCueListForMixers();
      holdAllMixers();
      gnMixerLockCount = 1;
    }
    return;
  }
  // An unlock without its lock lets nothing go, so that the next lock still locks.
  if (gnMixerLockCount <= 0 && !bForce) return;
  if (gnMixerLockCount == 1 || bForce) {
    releaseAllMixers();
    tlCueListForMixers.reset();
    gnMixerLockCount = 1;
  }
  gnMixerLockCount--;
}

}  // namespace

void lockAllMixerStreams(const std::string& sCaller, int bLock, int bForce, int nSite) {
  (void)sCaller;  // the caller and its site only name it in diagnostics
  (void)nSite;
  lockMixers(bLock, bForce, true);
}

void lockAllMixerStreamsInCallback(int bLock) { lockMixers(bLock, 0, false); }

void listStreamStatuses() {
  // A diagnostic: the answers are only looked at in a debugger.
  for (int r = 0; r < gnGaplessSeqCount; r++) {
    const tyGaplessSeq& g = gaGaplessSeq[r];
    BASS_ChannelIsActive(static_cast<DWORD>(g.nGaplessStream));
    for (int h : g.nSplitStream)
      if (h) BASS_ChannelIsActive(static_cast<DWORD>(h));
  }
  for (int m = 0; m < gnMixerStreamCount; m++)
    if (gaMixerStreams[m].nMixerHandle) BASS_ChannelIsActive(gaMixerStreams[m].nMixerHandle);
}
