// Channel positions: reading and setting one channel's position, moving every
// channel of an item, and rewinding an item to its start.
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "audio/BassChanInfo.h"
#include "audio/FileFormat.h"
#include "audio/AudLoops.h"
#include "audio/DeviceState.h"
#include "audio/Gapless.h"
#include "common/Labels.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/SMSControl.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/MidiFile.h"
#include "playback/StatusCheck.h"
#include "playback/WorkerThreads.h"
#include "playback/sam.h"
#include "platform/sys/Sys.h"
#include "startup/Globals.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/mmedia2.h"

int64_t gqPlayingPosBytes = 0;

namespace {

constexpr int64_t kNotGiven = -2;
constexpr int kPanelRefreshProgressAndButtons = 3;
constexpr int kHoldOffServerReplies = 60000;

DWORD h(int nChannel) { return static_cast<DWORD>(nChannel); }

int64_t getPos(int nChannel) { return static_cast<int64_t>(BASS_ChannelGetPosition(h(nChannel), BASS_POS_BYTE)); }
int64_t getMixerPos(int nChannel) {
  return static_cast<int64_t>(BASS_Mixer_ChannelGetPosition(h(nChannel), BASS_POS_BYTE));
}

void markPanelsForRefresh(const tyAud& a) {
  if (a.nCueIndex > 0 && a.nCueIndex < aCue.size()) markCueForPanels(aCue[a.nCueIndex], kPanelRefreshProgressAndButtons);
}

void pauseInMixer(int nChannel) {
  if (nChannel) BASS_Mixer_ChannelFlags(h(nChannel), BASS_MIXER_CHAN_PAUSE, BASS_MIXER_CHAN_PAUSE);
}

// Whether the gapless sequence of item k plays that item (or none).
bool gaplessSeqPlays(const tyAud& a, int k) {
  if (a.nGaplessSeqPtr < 0) return true;
  const int nCurr = gaGaplessSeq[static_cast<size_t>(a.nGaplessSeqPtr)].nCurrAudPtr;
  return nCurr < 0 || nCurr == k;
}

// The server's time text: seconds with up to three decimals, "." as the
// decimal point, trailing zeros dropped.
std::string smsTime(int nMs) { return makeSMSTimeString(nMs); }

// A move under the audio server: the new start, repeat and stop sent as one
// command line.
void setServerPosition(int p, int nPos, bool bSeek, int64_t qSamples, bool bRearmed, const std::string& sLabel) {
  tyAud& a = aAud[p];
  std::string sCmd;
  // At the loop's end or beyond the loop is jumped over, as the item's
  // bookkeeping above already has it: the server stops repeating too.
  if (a.bContainsLoop && nPos >= a.nAbsLoopEnd) {
    sCmd = "set chan " + a.sPChanList + " track repeat clear";
    if (a.nEndAt < 0 || endAtIsFileEnd(a))
      sCmd += " stop clear";
    else if (a.qEndAtSamplePos > 0)
      sCmd += " stop samples " + std::to_string(a.qEndAtSamplePos);
    else
      sCmd += " stop time " + smsTime(a.nAbsEndAt);
    sCmd += " start time " + smsTime(nPos);
    sendSMSCommandProc(sCmd, 1, sLabel, 0);
    a.bLoopReleased = true;
    a.nRelPassEnd = a.nRelEndAt;
    removeAudChannelLoopSyncs(p, false);
  } else if (bRearmed) {
    a.nRelPassEnd = a.nRelLoopEnd;
    // A cross-faded loop turns by the sync points its play set, which the
    // release took away: armed again, it needs them again, or the item
    // would stop at the loop end, its cross-fade never heard.
    if (a.nLoopXFadeTime > 0) setSMSLoopEnd(p);
    sCmd = "set chan " + a.sPChanList + " track start time " + smsTime(nPos);
    if (a.nLoopXFadeTime <= 0) {
      if (a.qLoopStartSamplePos >= 0)
        sCmd += " repeat samples " + std::to_string(a.qLoopStartSamplePos);
      else
        sCmd += " repeat time " + smsTime(a.nAbsLoopStart);
    }
    if (a.qLoopEndSamplePos >= 0)
      sCmd += " stop samples " + std::to_string(a.qLoopEndSamplePos);
    else
      sCmd += " stop time " + smsTime(a.nAbsLoopEnd);
    sendSMSCommandProc(sCmd, 1, sLabel, 0);
  } else {
    if (qSamples < 0)
      sCmd = "set chan " + a.sPChanList + " track start time " + smsTime(nPos);
    else
      sCmd = "set chan " + a.sPChanList + " track start samples " + std::to_string(qSamples);
    sendSMSCommandProc(sCmd, 1, sLabel, 0);
  }
  if (getSMSTrackStatus(a.sPrimaryPChan) == "play") {
    sendSMSCommandProc("stop " + a.sPChanList, 1, sLabel, 0);
    if (isActiveState(a.nAudState) && a.nAudState != JIX_CUE_STATE_PAUSED) {
      sendSMSCommandProc("play " + a.sPChanList, 1, sLabel, 0);
      a.bSMSPlaying = true;
    } else {
      a.bSMSPlaying = false;
    }
  }
  if (bSeek && a.nAudState < JIX_CUE_STATE_FIRST_ACTIVE) a.nPreplayPos = nPos;
  a.nRelFilePos = nPos - a.nAbsMin;
  if (isActiveState(a.nAudState)) a.qTimeAudStarted = sysMilliseconds();
  a.nCuePos = a.nRelFilePos;
}

// Whether the item's first channel sounds: not paused in its mixer, or
// playing on its device.
bool firstChannelPlays(const tyAud& a) {
  if (a.nFirstDev < 0 || a.nFirstDev >= JIX_MAX_DEV_PER_AUD) return false;
  const int D = a.nChannel[static_cast<size_t>(a.nFirstDev)];
  if (!D) return false;
  return gbUseBASSMixer ? (BASS_Mixer_ChannelFlags(h(D), 0, 0) & BASS_MIXER_CHAN_PAUSE) == 0
                        : BASS_ChannelIsActive(h(D)) == BASS_ACTIVE_PLAYING;
}

// Ends the cross-fade a move leaves, on every device the fade ran on: the
// incoming channels fall silent and wait at the loop start, the outgoing
// ones are back at the level the fade began from.
void endFadeOnDevices(int p) {
  tyAud& a = aAud[p];
  for (int d = a.nFirstDev; d >= 0 && d <= a.nLastDev && d < JIX_MAX_DEV_PER_AUD; d++) {
    const size_t i = static_cast<size_t>(d);
    const int nMain = a.nChannel[i];
    const int nAlt = a.nAltChannel[i];
    if (!nMain || !nAlt) continue;
    if (gbUseBASSMixer)
      pauseInMixer(nAlt);
    else
      BASS_ChannelPause(h(nAlt));
    // Slides of no length replace the fade's own.
    BASS_ChannelSlideAttribute(h(nAlt), BASS_ATTRIB_VOL, 0.0f, 0);
    BASS_ChannelSlideAttribute(h(nMain), BASS_ATTRIB_VOL,
                               std::atomic_ref<float>(a.fLoopXFadeLevel[i]).load(std::memory_order_relaxed), 0);
    // Split streams without the mixers share one source: it moves once.
    if (d == a.nFirstDev || gbUseBASSMixer || !a.bSplitStreams)
      SetPlayingPos(p, d, true, a.nAbsLoopStart, a.qLoopStartBytePos, false);
  }
}

// Restarts an interrupted loop cross-fade on device d from where it would
// stand: the alternate channel sounds again and the volume slides finish
// over the time that is left.
void restartCrossFade(int p, int d, int nAltPos, int64_t qAltBytes, const std::string& sLabel) {
  tyAud& a = aAud[p];
  const size_t i = static_cast<size_t>(d);
  const int nMain = a.nChannel[i];
  const int nAlt = a.nAltChannel[i];
  if (gbUseBASSMixer) {
    BASS_Mixer_ChannelFlags(h(nAlt), 0, BASS_MIXER_CHAN_PAUSE);
  } else {
    BASS_ChannelSetAttribute(h(nAlt), BASS_ATTRIB_VOL, 0.0f);
    BASS_ChannelPlay(h(nAlt), TRUE);
    SetPlayingPos(p, d, true, nAltPos, qAltBytes, false);
  }
  const int nRemaining = loopXFadeTimeUnderWay(p) - (nAltPos - a.nAbsLoopStart);
  // The level the fade carries the item at, as a fade reached by playing
  // keeps it: level changes meanwhile leave the fade's slides alone, and a
  // release turns the outgoing side back to it.
  std::atomic_ref<float>(a.fLoopXFadeLevel[i]).store(a.fCurrTotalLevel[i], std::memory_order_relaxed);
  samAddRequest(sLabel, JIX_SAM_CHANNEL_SLIDE, nAlt, a.fCurrTotalLevel[i], nRemaining);
  samAddRequest(sLabel, JIX_SAM_CHANNEL_SLIDE, nMain, 0.0f, nRemaining);
}

// Readies an interrupted loop cross-fade on device d of a paused or
// hibernating item: the resume or wake goes on with it (the alternate
// channel sounds again and the slides finish over the time that is left),
// as it goes on with a fade the pause found running. The incoming side
// starts from silence.
void holdCrossFadeForResume(int p, int d) {
  tyAud& a = aAud[p];
  const size_t i = static_cast<size_t>(d);
  BASS_ChannelSetAttribute(h(a.nAltChannel[i]), BASS_ATTRIB_VOL, 0.0f);
  std::atomic_ref<float>(a.fLoopXFadeLevel[i]).store(a.fCurrTotalLevel[i], std::memory_order_relaxed);
}

}  // namespace

int GetPlayingPos(int nChannel) {
  const QWORD qBytes = gbUseBASSMixer ? BASS_Mixer_ChannelGetPosition(h(nChannel), BASS_POS_BYTE)
                                      : BASS_ChannelGetPosition(h(nChannel), BASS_POS_BYTE);
  // A channel not made yet (an item opened ahead of its channels) has no
  // position; nor has a byte count too large to be an int of milliseconds.
  if (qBytes == static_cast<QWORD>(-1)) {
    gqPlayingPosBytes = -1;
    return -1;
  }
  gqPlayingPosBytes = static_cast<int64_t>(qBytes);
  const double dMs = std::nearbyint(BASS_ChannelBytes2Seconds(h(nChannel), qBytes) * 1000.0);
  if (!(dMs >= 0.0 && dMs <= static_cast<double>(std::numeric_limits<int>::max()))) return -1;
  return static_cast<int>(dMs);
}

void SetPlayingPos(int pAudPtr, int nDev, bool bAlt, int nTime, int64_t qBytes, bool bForce) {
  if (pAudPtr < 0) return;
  tyAud& a = aAud[pAudPtr];
  const size_t i = static_cast<size_t>(nDev);
  const int S = bAlt ? a.nAltSourceChannel : a.nSourceChannel;
  const int C = bAlt ? a.nAltChannel[i] : a.nChannel[i];
  if (qBytes < 0) {
    qBytes = static_cast<int64_t>(BASS_ChannelSeconds2Bytes(h(S), nTime / 1000.0));
    if (qBytes == -1) {
      reportLastBassError(buildAudProcName("SetPlayingPos", pAudPtr), "BASS_ChannelSeconds2Bytes failed");
      return;  // the channel keeps its position
    }
  }
  const QWORD q = static_cast<QWORD>(qBytes);

  if (a.nAudState >= JIX_CUE_STATE_FIRST_ACTIVE) {
    if (gbUseBASSMixer) {
      if (a.bGapless) {
        BASS_Mixer_ChannelSetPosition(h(S), q, BASS_POS_BYTE);
        if (a.bSplitStreams) BASS_Split_StreamReset(h(C));
      } else {
        // Our mixers all take channels: none plays through another device.
        BASS_Mixer_ChannelSetPosition(h(C), q, BASS_POS_BYTE);
        if (a.bSplitStreams) BASS_Split_StreamReset(h(S));
      }
      return;
    }
    const int64_t qNow = getPos(a.bSplitStreams ? a.nChannel[i] : S);
    if (qNow == qBytes && !bForce) return;
    if (a.bSplitStreams) {
      const bool bWasPlaying = BASS_ChannelIsActive(h(C)) == BASS_ACTIVE_PLAYING;
      BASS_ChannelPause(h(C));
      BASS_ChannelSetPosition(h(S), q, BASS_POS_BYTE);
      BASS_Split_StreamReset(h(S));
      if (bWasPlaying) BASS_ChannelPlay(h(C), FALSE);
    } else {
      BASS_ChannelSetPosition(h(S), q, BASS_POS_BYTE);
    }
    return;
  }

  if (a.bSplitStreams && C && gbUseBASSMixer) {
    if (getMixerPos(C) != qBytes || bForce) {
      BASS_Mixer_ChannelSetPosition(h(C), q, BASS_POS_BYTE);
      BASS_Split_StreamReset(h(C));
    }
    return;
  }
  if (getPos(S) != qBytes || bForce) BASS_ChannelSetPosition(h(S), q, BASS_POS_BYTE);
  if (a.bSplitStreams) BASS_Split_StreamReset(h(S));
}

void setChannelPosition(int pAudPtr, int nDev, int nTime, int nBytes) {
  const tyAud& a = aAud[pAudPtr];
  if (a.nFileFormat == JIX_FORMAT_AUDIO)
    SetPlayingPos(pAudPtr, nDev, false, nTime, static_cast<int64_t>(nBytes), false);
  else if (a.nFileFormat == JIX_FORMAT_VIDEO)
    setVideoPosition(pAudPtr, a.nVidPicTarget, nTime, 0, 0, 0);
}

int setAudChannelPositions(int pAudPtr, int nPos, bool bSeek, int64_t qBytes, int64_t qSamples, int nVidTarget) {
  tyAud& a = aAud[pAudPtr];
  const std::string sLabel = buildAudProcName("setAudChannelPositions", pAudPtr);
  switch (a.nFileFormat) {
    case JIX_FORMAT_MIDI:
      setMidiFilePosition(pAudPtr, nPos);
      a.qCurrFilePos = nPos;
      markPanelsForRefresh(a);
      return 0;
    case JIX_FORMAT_IMAGE:
      markPanelsForRefresh(a);
      return 0;
    case JIX_FORMAT_VIDEO:
      setVideoPosition(pAudPtr, nVidTarget == -1 ? a.nVidPicTarget : nVidTarget, nPos, 0, 0, 0);
      markPanelsForRefresh(a);
      return 0;
    case JIX_FORMAT_AUDIO:
      break;
    default:
      markPanelsForRefresh(a);
      return 0;
  }

  if (gbUseSMS && isActiveState(a.nAudState)) a.qTimeAudStarted = sysMilliseconds() + kHoldOffServerReplies;
  if (nPos < 0) {
    nPos = 0;
    qSamples = kNotGiven;
  } else if (nPos >= a.nAbsMax) {
    nPos = a.nAbsMax - 1;
    qSamples = kNotGiven;
  }

  // A move out of a running cross-fade ends it (its incoming side goes back
  // to wait at the loop start), or the pass it began would play on instead
  // of the place moved to, and the outgoing side fade out under it.
  // The loop's syncs are set for the cross-fade time they began with: one
  // typed during a cross-fade (or too near the next) waits, and the place
  // moved to is judged by the time the syncs will act on.
  const int nXFadeTime = loopXFadeTimeUnderWay(pAudPtr);
  const bool bIntoFade = nPos < a.nAbsLoopEnd && nPos > a.nAbsLoopEnd - nXFadeTime;
  const bool bEndFade =
      gbUseBASS && a.bContainsLoop && a.nLoopXFadeTime > 0 && !bIntoFade && endCrossFadeForMove(pAudPtr);

  // Where the alternate channel of a cross-faded loop belongs.
  int nAltPos = -1;
  int64_t qAltBytes = kNotGiven;
  bool bRearmed = false;
  if (a.bContainsLoop) {
    if (nPos < a.nAbsLoopEnd) {
      if (a.bLoopReleased) {
        setBassLoopEnd(pAudPtr);
        a.bLoopReleased = false;
        a.nLoopPassCount = 0;
        bRearmed = true;
      }
      if (nPos > a.nAbsLoopEnd - nXFadeTime) {
        nAltPos = a.nAbsLoopStart + (nPos - (a.nAbsLoopEnd - nXFadeTime));
      } else {
        nAltPos = a.nAbsLoopStart;
        qAltBytes = a.qLoopStartBytePos;
      }
    } else {
      a.bLoopReleased = true;
      a.nRelPassEnd = a.nRelEndAt;
      removeAudChannelLoopSyncs(pAudPtr, false);
    }
  }

  if (gbUseBASS) {
    const bool bWasPlaying = firstChannelPlays(a);
    // A paused or hibernating item moved into the cross-fade goes on with it
    // when resumed or woken: its position is past the cross-fade's start, so
    // no sync would start it, and the loop end would then hand the pass to a
    // channel that never sounded.
    const bool bPaused = a.nAudState == JIX_CUE_STATE_PAUSED || a.nAudState == JIX_CUE_STATE_HIBERNATING;
    // A cross-fade that starts again counts its pass; past the last pass
    // the loop goes, as at a cross-fade reached by playing. A paused or
    // hibernating item's fade counts from the clock its pause is measured by.
    const int64_t qClock = bPaused ? gqTimeNow.load() : sysMilliseconds();
    if (nAltPos > a.nAbsLoopStart && (bWasPlaying || bPaused) && a.nLoopXFadeTime > 0 &&
        a.nAltChannel[a.nFirstDev] != 0 && !countRestartedCrossFade(pAudPtr, qClock - (nAltPos - a.nAbsLoopStart))) {
      releaseAudLoop(pAudPtr);
      nAltPos = -1;
    }
    if (gbUseBASSMixer) lockAllMixerStreams(sLabel, true, false, 1);
    if (bEndFade) endFadeOnDevices(pAudPtr);
    if (bRearmed) a.nRelPassEnd = a.nRelLoopEnd;
    const int nLast = (a.bSplitStreams && !gbUseBASSMixer) ? a.nFirstDev : a.nLastDev;
    for (int d = a.nFirstDev; d >= 0 && d <= nLast; d++) {
      const size_t i = static_cast<size_t>(d);
      const int D = a.nChannel[i];
      if (!D) continue;
      const int E = (a.bContainsLoop && a.nLoopXFadeTime > 0) ? a.nAltChannel[i] : 0;
      if (gbUseBASSMixer && a.bStopSliding[i]) {
        // A gapless file's channel is its sequence's: while the sequence
        // plays another file, pausing it would silence that file.
        if (!a.bGapless || gaplessSeqPlays(a, pAudPtr)) {
          pauseInMixer(D);
          pauseInMixer(E);
        }
        a.bStopSliding[i] = false;
      }
      SetPlayingPos(pAudPtr, d, false, nPos, qBytes, false);
      // A loop jumped over leaves the alternate channel no place to go. A
      // seek leaves it waiting at the loop start, unless the cross-fade it
      // lands in starts again, now or when a paused or sleeping item goes
      // on: that side then sounds from where the fade would stand, or the
      // pass after the loop end would go back.
      if (E && nAltPos >= 0) {
        const bool bInFade = nAltPos > a.nAbsLoopStart;
        const bool bRestart = bInFade && bWasPlaying;
        const bool bHeld = bInFade && !bWasPlaying && bPaused;
        if (!bSeek || bRestart || bHeld) SetPlayingPos(pAudPtr, d, true, nAltPos, qAltBytes, false);
        if (bRestart) restartCrossFade(pAudPtr, d, nAltPos, qAltBytes, sLabel);
        else if (bHeld) holdCrossFadeForResume(pAudPtr, d);
      }
      if (d == a.nFirstDev)
        a.qCurrFilePos = qBytes >= 0 ? qBytes : static_cast<int64_t>(BASS_ChannelSeconds2Bytes(h(D), nPos / 1000.0));
    }
    if (gbUseBASSMixer) lockAllMixerStreams(sLabel, false, false, 1);
  } else if (gbUseSMS) {
    setServerPosition(pAudPtr, nPos, bSeek, qSamples, bRearmed, sLabel);
  }
  markPanelsForRefresh(a);
  return 0;
}

int rewindAud(int pAudPtr) {
  const int nCount = aAud[pAudPtr].nLinkedAudCount;
  for (int n = 0; n <= nCount; n++) {
    const int m = aAudSet(pAudPtr, n);
    if (m <= 0) continue;
    tyAud& a = aAud[m];
    if (a.nAudState >= JIX_CUE_STATE_READY && a.nAudState <= JIX_CUE_STATE_COMPLETED &&
        (a.nFileFormat == JIX_FORMAT_AUDIO || a.nFileFormat == JIX_FORMAT_MIDI))
      setAudChannelPositions(m, a.nAbsStartAt, false, a.qStartAtBytePos, kNotGiven, -1);
    a.nTotalTimeOnPause = 0;
    a.nRelFilePos = a.nRelStartAt;
    // The time shown starts again with the first pass, from the start.
    a.nRelPassStart = a.nRelStartAt;
    a.nCuePos = 0;
    a.nPreFadeInTimeOnPause = 0;
    a.nPreFadeOutTimeOnPause = 0;
    a.nPrevPassesTime = 0;
    a.bPosEventDone = false;
    a.nLoopPassCount = 0;
    a.bLoopReleased = false;
    // The loop's own count starts again with its counters.
    restartLoopPassCount(m);
    setAudPlayEndSyncOccurred(m, false);
    markPanelsForRefresh(a);
  }
  return 0;
}
