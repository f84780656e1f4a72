// Starting an item's channels: unpausing them in their mixers, playing the
// stream, or queueing the play in the grouped start.
#include "audio/BassChanInfo.h"

#include <string>

#include "audio/AudOpen.h"
#include "audio/AudLevels.h"
#include "audio/AudPlayCas.h"
#include "audio/Gapless.h"
#include "audio/DeviceState.h"
#include "audio/VUDisplay.h"
#include "audio/VUMeters.h"
#include "common/ErrorRecord.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "graph/LvlEnv.h"
#include "model/CueCommon.h"
#include "model/Records.h"
#include "model/SharedConsts.h"
#include "platform/audio/JixAudio.h"
#include "platform/sys/Sys.h"
#include "playback/MidiFile.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "playback/sam.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"

float gfLinkSyncPoint = 0.0f;
int gnLastStartedAudPtr = -1;

namespace {

constexpr DWORD kPauseFlag = BASS_MIXER_CHAN_PAUSE;

DWORD chan(int nHandle) { return static_cast<DWORD>(nHandle); }

bool isPlaying(DWORD ch) { return BASS_ChannelIsActive(ch) == BASS_ACTIVE_PLAYING; }

// The mixer record of a device slot, validated against the table.
tyMixerStream& mixerOfDev(const tyAud& a, int d, const std::string& sProcName) {
  const int m = a.nMixerStreamPtr[d];
  checkSubscript(m, JIX_MAX_MIXER_STREAM, "gaMixerStreams()", sProcName.c_str());
  return gaMixerStreams[m];
}

// Every device channel of the item has a mixer that exists, remade where
// its creation or its interface channels failed before.
void ensureMixers(tyAud& a, const std::string& sProcName) {
  for (int d = a.nFirstDev; d >= 0 && d <= a.nLastDev; d++) {
    if (a.nChannel[d] == 0) continue;
    if (a.nMixerStreamPtr[d] < 0) {
      createMixerStreams(false);
      a.nMixerStreamPtr[d] = getMixerStreamPtrForLogicalDev(a.sLogicalDev[d]);
      continue;
    }
    mixerOfDev(a, d, sProcName);  // raises for a slot out of bounds
    if (mixerNeedsRemaking(a.nMixerStreamPtr[d])) {
      remakeMixer(a.nMixerStreamPtr[d], a.nDevMapDevPtr[d]);
      a.nMixerStreamPtr[d] = getMixerStreamPtrForLogicalDev(a.sLogicalDev[d]);
    }
  }
}

void setMixerPause(tyAud& a, bool bPause) {
  for (int d = a.nFirstDev; d >= 0 && d <= a.nLastDev; d++)
    if (a.nChannel[d]) BASS_Mixer_ChannelFlags(chan(a.nChannel[d]), bPause ? kPauseFlag : 0, kPauseFlag);
}

// A gapless item through the mixers: its source goes into the sequence's stream.
void startGaplessInMixers(int pAudPtr, int bKeepPos) {
  tyAud& a = aAud[pAudPtr];
  const DWORD src = chan(a.nSourceChannel);
  if (a.nGaplessSeqPtr >= 0) {
    tyGaplessSeq& g = gaGaplessSeq[a.nGaplessSeqPtr];
    if (BASS_Mixer_StreamAddChannel(chan(g.nGaplessStream), src, 0)) {
      BASS_ChannelSetAttribute(src, BASS_ATTRIB_VOL, 1.0f);
      if (BASS_ChannelIsActive(src) == BASS_ACTIVE_STOPPED) BASS_ChannelSetPosition(src, 0, BASS_POS_BYTE);
    }
    if (!bKeepPos) {
      BASS_ChannelSetPosition(chan(g.nGaplessStream), 0, BASS_POS_BYTE);
      for (int d = a.nFirstDev; d <= a.nLastDev; d++) {
        const DWORD sp = chan(g.nSplitStream[d]);
        if (sp && BASS_ChannelIsActive(sp) == BASS_ACTIVE_STOPPED) BASS_ChannelSetPosition(sp, 0, BASS_POS_BYTE);
      }
    }
    setBassPlayEnd(pAudPtr);
    g.nCurrAudPtr = pAudPtr;
    a.bGaplessEndSyncOccurred = false;  // the mark of an earlier play
    // The sequence's channels carry this item's levels from its first frame.
    applyGaplessJoinLevels(pAudPtr);
  }
  setMixerPause(a, false);
}

// Split streams through the mixers: the device channels were added paused.
void startSplitsInMixers(int pAudPtr, int bKeepPos, bool bLinkSync) {
  tyAud& a = aAud[pAudPtr];
  const int d0 = a.nFirstDev;
  const DWORD ch = chan(a.nChannel[d0]);
  if (ch == 0) return;
  const bool bPaused = (BASS_Mixer_ChannelFlags(ch, 0, 0) & kPauseFlag) != 0;
  const bool bPlaying = isPlaying(ch);
  if (bPaused && bPlaying) {
    if (!bKeepPos && GetPlayingPos(static_cast<int>(ch)) != a.nAbsStartAt && !a.bPlayFromPos) {
      SetPlayingPos(pAudPtr, d0, 0, a.nAbsStartAt, a.qStartAtBytePos, bLinkSync);
      BASS_Split_StreamReset(chan(a.nSourceChannel));
    }
    setMixerPause(a, false);
    return;
  }
  const bool bRepos = !bKeepPos && !a.bPlayFromPos;
  if (!bPlaying || a.bChannelsStopped) {
    // Stopped channels go back to the start paused, then all start together.
    setMixerPause(a, true);
    if (bRepos) {
      SetPlayingPos(pAudPtr, d0, 0, a.nAbsStartAt, a.qStartAtBytePos, bLinkSync);
      BASS_Split_StreamReset(ch);
    }
    setMixerPause(a, false);
  } else if (bRepos) {
    SetPlayingPos(pAudPtr, d0, 0, a.nAbsStartAt, a.qStartAtBytePos, bLinkSync);
  }
}

// A gapless item without the mixers: its sequence's stream plays.
void startGaplessDirect(int pAudPtr, int bKeepPos) {
  tyAud& a = aAud[pAudPtr];
  if (a.nGaplessSeqPtr < 0) return;
  tyGaplessSeq& g = gaGaplessSeq[a.nGaplessSeqPtr];
  const DWORD src = chan(a.nSourceChannel);
  const DWORD gs = chan(g.nGaplessStream);
  if (BASS_Mixer_StreamAddChannel(gs, src, 0) && !bKeepPos && BASS_ChannelIsActive(src) == BASS_ACTIVE_STOPPED)
    BASS_ChannelSetPosition(src, 0, BASS_POS_BYTE);
  if (!bKeepPos) BASS_ChannelSetPosition(gs, 0, BASS_POS_BYTE);
  g.nCurrAudPtr = pAudPtr;
  a.bGaplessEndSyncOccurred = false;  // the mark of an earlier play
  if (gbUseBASSMixer)
    BASS_Mixer_ChannelFlags(gs, 0, kPauseFlag);
  else
    BASS_ChannelPlay(gs, FALSE);
}

// One device channel (or, without the mixers, channels bound by links).
void startDeviceChannels(int pAudPtr, int bUseCas, int bKeepPos, bool bLinkSync, const std::string& sProcName) {
  tyAud& a = aAud[pAudPtr];
  const int d0 = a.nFirstDev;
  const DWORD ch = chan(a.nChannel[d0]);
  const DWORD nActive = BASS_ChannelIsActive(ch);
  // Played straight on its device and already sounding: nothing to do.
  if (nActive == BASS_ACTIVE_PLAYING && a.nBassDevice[d0] != 0 && !gbUseBASSMixer && !a.bSplitStreams) return;
  const int64_t qBytesBefore = (GetPlayingPos(static_cast<int>(ch)), gqPlayingPosBytes);
  const bool bPosition = (nActive == BASS_ACTIVE_STOPPED && !a.bPlayFromPos) || a.bSplitStreams ||
                         qBytesBefore != a.qPosAfterOpen;
  if (bPosition) {
    if (!bKeepPos && !a.bPlayFromPos) {
      if (gbUseBASSMixer) {
        for (int d = a.nLastDev; d >= a.nFirstDev; d--)
          if (a.nChannel[d]) SetPlayingPos(pAudPtr, d, 0, a.nAbsStartAt, a.qStartAtBytePos, bLinkSync);
      } else {
        SetPlayingPos(pAudPtr, d0, 0, a.nAbsStartAt, a.qStartAtBytePos, bLinkSync);
      }
    }
    // The second channel of a cross-faded loop waits at the loop start.
    if (a.nAltChannel[d0] && !a.bPlayFromPos) {
      if (gbUseBASSMixer) {
        for (int d = a.nLastDev; d >= a.nFirstDev; d--)
          if (a.nAltChannel[d]) SetPlayingPos(pAudPtr, d, 1, a.nAbsLoopStart, a.qLoopStartBytePos, bLinkSync);
      } else {
        SetPlayingPos(pAudPtr, d0, 1, a.nAbsLoopStart, a.qLoopStartBytePos, bLinkSync);
      }
    }
  }
  bool bStarted = false;
  const DWORD nPlayChan = a.bSplitStreams ? ch : chan(a.nSourceChannel);
  if (!a.bSplitStreams || !isPlaying(ch)) {
    BASS_ChannelPlay(nPlayChan, FALSE);
    bStarted = true;
  }
  if (gbUseBASSMixer) {
    for (int d = a.nLastDev; d >= a.nFirstDev; d--) {
      if (a.nChannel[d] == 0) continue;
      if (bUseCas) {
        BASS_Mixer_ChannelFlags(chan(a.nChannel[d]), 0, kPauseFlag);
        continue;
      }
      const tyMixerStream& m = mixerOfDev(a, d, sProcName);
      // A decoding mixer is pulled by its output; it is never paused or played here.
      if (!m.bMixerDecode) BASS_ChannelPause(m.nMixerHandle);
      BASS_Mixer_ChannelFlags(chan(a.nChannel[d]), 0, kPauseFlag);
      if (!m.bMixerDecode) {
        BASS_ChannelPlay(m.nMixerHandle, FALSE);
        bStarted = true;
      }
    }
    return;
  }
  if (bUseCas) {
    queueCasRequest(JIX_CAS_PLAY_AUD, 0, ch, 0, pAudPtr, sProcName);
  } else if (!bStarted) {
    BASS_ChannelPlay(nPlayChan, FALSE);
  }
}

void startOnServer(tyAud& a, const std::string& sProcName) {
  const std::string sSet = trimBlanks(a.sSyncPChanList);
  const std::string sPlay = trimBlanks(a.sPChanList);
  if (!sSet.empty()) sendSMSCommandProc("set " + sSet, 0, sProcName, 0);
  if (!sPlay.empty()) {
    sendSMSCommandProc("play " + sPlay, 0, sProcName, 0);
    a.bSMSPlaying = true;
  }
}

}  // namespace

void playAudChannels(int pAudPtr, int bUseCas, int nCasGroupId, int bKeepPos) {
  if (pAudPtr < 0) return;
  const std::string sProcName = buildAudProcName("playAudChannels", pAudPtr);
  // Every request queued for these channels, here and by the caller after
  // this call, belongs to this start's group; the record would otherwise
  // still hold the group of whatever last queued a request, long carried out,
  // and a request of that group waits for good.
  grCasRequest.nCasGroupId = nCasGroupId;
  tyAud& a = aAud[pAudPtr];
  const bool bLinkSync = gfLinkSyncPoint > 0.0f;
  a.bLvlPtFadeInSet = false;
  a.bShortFadeOut = false;
  setAudPlayEndSyncOccurred(pAudPtr, false);
  a.bStopInProgress = false;
  if (a.nFileFormat == 2) {
    playMidiFile(pAudPtr, bUseCas, nCasGroupId);
  } else if (a.nFileFormat == 1) {
    if (gbUseBASS) {
      if (gbUseBASSMixer) ensureMixers(a, sProcName);
      const int d0 = a.nFirstDev;
      if (d0 >= 0 && !a.bAddedByGaplessSync) {
        if (gbUseBASSMixer && a.bSplitStreams) {
          if (a.bGapless)
            startGaplessInMixers(pAudPtr, bKeepPos);
          else
            startSplitsInMixers(pAudPtr, bKeepPos, bLinkSync);
        } else if (a.bGapless) {
          startGaplessDirect(pAudPtr, bKeepPos);
        } else if (a.nChannel[d0] != 0) {
          startDeviceChannels(pAudPtr, bUseCas, bKeepPos, bLinkSync, sProcName);
        }
      }
    } else if (gbUseSMS && bKeepPos) {
      startOnServer(a, sProcName);
    }
    for (int d = a.nFirstDev; d >= 0 && d <= a.nLastDev; d++) {
      a.bStopSliding[d] = false;
      a.bAltStopSliding[d] = false;
    }
  }
  a.bPlayFromPos = false;
  a.bChannelsStopped = false;
  gnLastStartedAudPtr = pAudPtr;
}
