// Playing an item: opening it when needed, arming its syncs, levels and
// fade-in, and starting its channels with the items linked to it.
#include "audio/BassChanInfo.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/AudOpen.h"
#include "audio/FileFormat.h"
#include "audio/AudPlayCas.h"
#include "audio/AudLoops.h"
#include "audio/LiveInputs.h"
#include "audio/DeviceState.h"
#include "audio/Playlists.h"
#include "audio/VUDisplay.h"
#include "audio/VUMeters.h"
#include "common/ErrorRecord.h"
#include "common/Labels.h"
#include "editor/EditorShared.h"
#include "mainwin/CuePanelControl.h"
#include "common/StringUtils.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/SMSControl.h"
#include "graph/LvlEnv.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/Records.h"
#include "model/SharedConsts.h"
#include "platform/audio/JixAudio.h"
#include "platform/sys/Sys.h"
#include "playback/MidiFile.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "playback/sam.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "video/Blender.h"
#include "video/RotateImage.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"

int gnLastAudioCuePtr = -1;

namespace {

// What one call of playAud works with.
struct tyPlayCall {
  int pAudPtr = -1;
  int bUseCas = 0;
  int bSubFadeIn = 0;
  int nCasGroupId = -1;
  int bSendNow = 0;
  int bFromCurrPos = 0;
  bool bEditor = false;
  bool b2DPicture = false;
  bool bTVGPlayer = false;
  int nLinkPosSync = 0;
  int nMidiEntry = -1;   // a MIDI-file member of the set, started after the channels
  int nLastGridCue = -1; // the cue whose grid row was just asked for
  std::string sProcName;
};

bool isTVG() { return grVideoDriver.nVideoPlaybackLibrary == JIX_VPL_TVG; }

// Starts the item's fade clock once.
void startFadeClock(tyAud& r, int64_t qNow) {
  r.qTimeFadeInStarted = qNow;
  r.bTimeFadeInStarted = true;
  r.nPreFadeInTimeOnPause = r.nTotalTimeOnPause;
}

// The run bookkeeping of a fresh play: paused time, passes, start times.
void resetPlayBookkeeping(int a) {
  tyAud& r = aAud[a];
  r.qTimeFadeOutEnds = 0;
  r.bVideoEndCleared = false;
  r.bLeavingTarget = false;
  r.qPlayStartTime = gqTimeNow;
  setMTCAtAudStartIfReqd(a);
  r.bGaplessStartTimed = false;
  if (r.bPlayFromPos) {
    // Positioned before play: the pass began as long ago as the position says.
    r.qPassStartTime = gqTimeNow - r.nRelFilePos + r.nRelPassStart;
    r.bPlayFromPos = false;
  } else {
    r.qPassStartTime = gqTimeNow;
  }
  r.nTotalTimeOnPause = 0;
  r.nPriorTimeOnPause = 0;
  r.nPreFadeInTimeOnPause = 0;
  r.nPreFadeOutTimeOnPause = 0;
  r.nPrevPassesTime = 0;
  r.bShortFadeOut = false;
  r.bLvlPtFadeInSet = false;
  r.bInLoopXFade = false;
}

std::string withoutSetWord(const std::string& s) { return s.rfind("set ", 0) == 0 ? s.substr(4) : s; }

// The gains that go with an item's start: a playlist entry's levels; else
// levels set while the item was silent, then the opening's gain command
// while it waits for the start (a fade-in from silence). The server takes a
// crosspoint's last gain, so the opening's command wins: a live input's is
// built afresh at the start from its set levels, and the silence the editor
// holds an idle item at must not outlast the Go.
std::string startGainText(const tyAud& r) {
  if (r.bAudTypeP) return trimBlanks(r.sSMSPLSetCmd);
  std::string s;
  const bool bOwnSet = r.bSetSMSGainsReqd && r.sSMSPLSetCmd.empty();
  if (r.bSetSMSGainsReqd && !bOwnSet) s = withoutSetWord(r.sSMSPLSetCmd);
  if (r.bGainPending || bOwnSet) s += " " + r.sSyncSetGainCmd;
  return trimBlanks(s);
}

// The audio-server texts of an item: sent now, or collected in the sub-cue
// for playSub to send once for all its items.
bool serverCommands(int a, const tyPlayCall& c, bool bPlay) {
  tyAud& r = aAud[a];
  const std::string sSet = startGainText(r);
  const std::string sPlay = trimBlanks(r.sSyncPChanList);
  r.bGainPending = r.bSetSMSGainsReqd = false;
  r.sSMSPLSetCmd.clear();
  if (!c.bSendNow) {
    if (r.nSubIndex < 0) return false;
    tySub& s = aSub[r.nSubIndex];
    // Nothing is added for an item with nothing to send: the editor's
    // preview sends what the sub-cue gathered whenever it is not empty.
    if (!sSet.empty()) {
      s.sSMSSetCommand += " " + sSet;
      s.bSMSSetCommandReqd = true;
    }
    if (bPlay && !sPlay.empty()) s.sSMSPlayCommand += " " + sPlay;
    return false;
  }
  if (!sSet.empty()) sendSMSCommandProc("set " + sSet, 0, c.sProcName, 0);
  if (bPlay && !sPlay.empty()) {
    sendSMSCommandProc("play " + sPlay, 0, c.sProcName, 0);
    return true;
  }
  return false;
}

void serverStartState(tyAud& r) {
  r.nAudState = r.nCurrFadeInTime > 0 ? JIX_CUE_STATE_FADING_IN : JIX_CUE_STATE_PLAYING;
}

// Live input: false when none of its inputs is on and the item was closed.
bool prepareLiveInput(int a, const tyPlayCall& c) {
  tyAud& r = aAud[a];
  // A new run: an item kept open since its last one has the inputs another
  // item switched off then on again, as a fresh open gives them.
  if (r.nFileState == 1) r.bInputTurnedOff = r.bInputOff;
  setInputOnOffCounts(a);
  if (r.nInputsOffCount > 0) processInputsOff(a);
  if (r.nInputsOnCount == 0) {
    closeAud(a, 0, 1);
    return false;
  }
  if (r.nFileState != 1) openInputChannels(a);
  if (gbUseSMS) {
    setSyncPChanListForAud(a);
    serverCommands(a, c, false);
    serverStartState(r);
    if (c.bSendNow) buildGetSMSCurrInfoCommandStrings();
  }
  WCN_setLiveOnInds();
  return true;
}

// Forgets the levels and pans a level change set on the item.
void clearLevelChangeTargets(tyAud& r) {
  r.bLCLevelSet.fill(false);
  r.bLCPanSet.fill(false);
  r.bLevelSetByLC = false;
  r.nLevelSetByLCSubPtr = -1;
}

// The levels and pans held on an item's outputs (moved on a panel or by a
// level shortcut) put back after it was opened again.
void keepHeldLevels(tyAud& r, const tyAud& rHeld) {
  for (size_t d = 0; d < JIX_MAX_DEV_PER_AUD; d++) {
    if (rHeld.bLevelAdjusted[d]) {
      r.bLevelAdjusted[d] = true;
      r.fBVLevel[d] = rHeld.fBVLevel[d];
      r.fCurrLevel[d] = rHeld.fCurrLevel[d];
      r.fCurrAltLevel[d] = rHeld.fCurrAltLevel[d];
      r.fCurrTotalLevel[d] = rHeld.fCurrTotalLevel[d];
    }
    if (rHeld.bPanAdjusted[d]) {
      r.bPanAdjusted[d] = true;
      r.fPan[d] = rHeld.fPan[d];
      r.fCurrPan[d] = rHeld.fCurrPan[d];
      r.fDSPPan[d] = rHeld.fDSPPan[d];
    }
  }
  r.bPlayingLevelAdjusted = rHeld.bPlayingLevelAdjusted;
}

void prepareLoop(int a) {
  tyAud& r = aAud[a];
  if (r.bContainsLoop && gbUseBASS) {
    // A cross-faded loop needs its second source: open the item again.
    if (r.nLoopXFadeTime > 0 && r.nFirstDev >= 0 && r.nAltChannel[r.nFirstDev] == 0) {
      // What was set on the item since it opened (a cross-fade time typed on
      // it since) holds: the place it was moved to, which the new streams
      // are moved to from its start, and the levels and pans moved on a
      // panel, which the opening would take back to the stored ones.
      const tyAud rHeld = r;
      const bool bMoved = r.bPlayFromPos && !isActiveState(r.nAudState);
      const int nFilePos = r.nAbsMin + r.nRelFilePos;
      closeAud(a, 0, 0);
      openMediaFile(a, 0, -1, 0, 0, 0);
      if (r.nFileState == 1) {
        keepHeldLevels(r, rHeld);
        if (bMoved) reposAuds(a, nFilePos, 1, 0, -1);
      }
    }
    r.nRelPassEnd = r.nRelLoopEnd;
    setBassLoopStart(a);
    setBassLoopEnd(a);
  } else if (r.bContainsLoop && gbUseSMS) {
    if (r.nLoopXFadeTime > 0) setSMSLoopEnd(a);
    r.nRelPassEnd = r.nRelLoopEnd;
  } else {
    r.nRelPassEnd = r.nRelEndAt;
  }
}

// Whether the item starts with a fade-in (defined with pass 2).
bool fadesIn(const tyAud& r, const tyPlayCall& c);

// The levels and pans an audio file starts at on its device channels, its
// level run loaded: those of its level points, or those the operator set
// while it played.
void setStartLevels(int a, const tyPlayCall& c) {
  tyAud& r = aAud[a];
  for (int d = r.nFirstDev; d >= 0 && d <= r.nLastDev; d++) {
    if (r.nChannel[d] == 0) continue;
    if (!r.bLevelAdjusted[d]) {
      r.fCurrLevel[d] = r.fLvlPtLevel[d];
      r.fCurrAltLevel[d] = 0.0f;
      r.fCurrTotalLevel[d] = r.fCurrLevel[d];
    }
    if (!r.bPanAdjusted[d]) r.fCurrPan[d] = r.fLvlPtPan[d];
    // A position-synced link starts silent and is brought up by its sync;
    // an item that fades in starts silent and is brought up by its fade.
    const float fLevel = c.nLinkPosSync || fadesIn(r, c) ? 0.0f : r.fCurrLevel[d];
    setLevelsBASS(a, d, fLevel, r.fCurrPan[d]);
  }
}

// A level moved on a panel while the set waited for its Go stands, as it
// does on the audio library: the fade-in its opening prepared would take
// the device to its stored level instead (and the level would jump back
// once the fade ended).
void takeMovedLevelsIntoStart(int a) {
  bool bRebuilt = false;
  for (int k = 0; k <= aAud[a].nLinkedAudCount; k++) {
    const int m = aAudSet(a, k);
    if (m > 0 && takeMovedLevelsIntoPendingGains(m)) bRebuilt = true;
  }
  if (bRebuilt) setSyncPChanListForAud(a);
}

// Where the level-point run starts: the place in the file, from the item's
// start. The play time would count a stopped play's loop passes until the
// new play's bookkeeping starts over.
int lvlPtRunPos(const tyAud& r) { return r.nRelFilePos - r.nRelStartAt; }

// An audio file of an F sub-cue: out of its loop's cross-fade zone, its
// level-point run armed, its device levels set.
void prepareAudioFile(int a, const tyPlayCall& c) {
  tyAud& r = aAud[a];
  // The zone is judged on the position in the file and the resolved loop
  // times: the item's own positions count from its earliest point and add up
  // its passes, and a loop time not set stands for the file's start or end.
  const int nFilePos = r.nAbsMin + r.nRelFilePos;
  if (c.bFromCurrPos && r.bContainsLoop && r.nLoopXFadeTime > 0 && r.nAbsLoopEnd - r.nLoopXFadeTime <= nFilePos &&
      nFilePos <= r.nAbsLoopEnd)
    reposAuds(a, r.nAbsLoopStart + (r.nAbsLoopEnd - nFilePos), 0, 1, -1);
  // Started at or past its loop end (the resolved one: a loop end not set is
  // the file's end), the loop is let go first. Judged on the place in the
  // file as the zone is: the position shown counts from the item's start.
  if (r.bContainsLoop && r.nAbsMin + r.nRelFilePos >= r.nAbsLoopEnd) releaseAudLoop(a);
  loadLvlPtRun(a, lvlPtRunPos(r), 1);
  if (gbUseBASS) {
    setStartLevels(a, c);
  } else if (gbUseSMS) {
    takeMovedLevelsIntoStart(a);
    serverCommands(a, c, true);
    serverStartState(r);
    if (c.bSendNow) buildGetSMSCurrInfoCommandStrings();
  }
}

void prepareLogo(int a, const tyPlayCall& c) {
  tyAud& r = aAud[a];
  const tySub* s = r.nSubIndex >= 0 ? &aSub[r.nSubIndex] : nullptr;
  const int nTarget = (c.bEditor && (!gbPreviewOnOutputScreen || isTVG())) ? 1 : (s ? s->nOutputScreen : 2);
  r.nVidPicTarget = nTarget;
  int nImage = r.nPreviewImageNo;
  if (nTarget >= 2 && nTarget <= 9) {
    if (r.bReloadImage || !isValidImage(r.nMainImageNo))
      if (loadAndFitAPicture2(a, nTarget)) r.bReloadImage = false;
    nImage = r.nMainImageNo;
  }
  if (isValidImage(nImage)) {
    setVidPicTargetLogo(nTarget, a, nImage, s ? s->nPLFadeInTime : 0);
    clearVideoCanvasIfNotInUse(nTarget);
  }
}

// The sub-cue moves on to this item of its play order.
void stepSubToAud(int a) {
  tyAud& r = aAud[a];
  // The last file the list plays: a repeating list's fades round the loop
  // are worked out now that it plays.
  if (a == lastPlayableAud(r.nSubIndex)) setPLFades(r.nSubIndex);
  tySub& s = aSub[r.nSubIndex];
  s.bStopOrFadeRequested = false;
  s.nSubPlayCount++;
  s.nCurrPlayIndex = a;
  r.bPosEventDone = false;
}

// An item started from the editor with TVideoGrabber gets a player on the
// editor preview when it has none. The open keeps the player's slot in
// nPreviewTVGIndex itself; what it returns is the video file number, the
// item's player on the preview.
void openEditorPreviewPlayerIfReqd(int a, const tyPlayCall& c) {
  if (c.bTVGPlayer && c.bEditor && getTVGIndexForAud(a, 1) < 0) aAud[a].nPreviewVideoId = openVideoFileForTVG(a, 1);
}

// A video or picture: false when the video layer could not start it.
bool prepareVideoOrPicture(int a, const tyPlayCall& c) {
  tyAud& r = aAud[a];
  tySub& s = aSub[r.nSubIndex];
  openEditorPreviewPlayerIfReqd(a, c);
  stepSubToAud(a);
  const int64_t qNow = sysMilliseconds();
  if (c.bSubFadeIn && s.nPLFadeInTime > 0) {
    s.bSubFadingIn = true;
    startFadeClock(r, qNow);
    if (c.bTVGPlayer) addAudToFadeAudArray(a);
  }
  if (r.nCurrFadeInTime > 0) {
    r.nAudState = JIX_CUE_STATE_FADING_IN;
    if (!r.bTimeFadeInStarted) startFadeClock(r, qNow);
  } else {
    r.nAudState = JIX_CUE_STATE_PLAYING;
  }
  if (r.nCueIndex >= 0 && !cueHiddenFromPanels(aCue[r.nCueIndex])) gbCallLoadDispPanels = true;
  const bool bPreview = c.bEditor && (!gbPreviewOnOutputScreen || !c.b2DPicture);
  const int nTarget = bPreview ? 1 : s.nOutputScreen;
  r.nVidPicTarget = nTarget;
  const int nCanvas = (c.bEditor && !gbPreviewOnOutputScreen) ? getEditorPreviewCanvas() : r.nCanvasNo;
  if (nCanvas > 0) setVidPicTargetCanvas(nTarget, nCanvas);
  if (r.nFileFormat == 3) setPLLevels(a, 0, 1, 0);
  if (aAud[c.pAudPtr].nFileFormat == 4 && (!isTVG() || c.b2DPicture))
    return displayPicture(c.pAudPtr, nTarget, 0) != 0;
  return playVideo(c.pAudPtr, nTarget, c.bUseCas, c.nCasGroupId, c.bFromCurrPos) != 0;
}

void preparePlaylistEntry(int a, const tyPlayCall& c) {
  tyAud& r = aAud[a];
  tySub& s = aSub[r.nSubIndex];
  stepSubToAud(a);
  if (c.bSubFadeIn && s.nPLFadeInTime > 0) {
    s.bSubFadingIn = true;
    startFadeClock(r, gqTimeNow);
  }
  if (r.nFadeInTime > 0) startFadeClock(r, gqTimeNow);
  if (gbUseBASS) {
    setPLLevels(a, 1, 0, 0);
  } else if (gbUseSMS) {
    setPLLevels(a, 0, 1, 0);
    setSyncPChanListForAud(a);
    if (serverCommands(a, c, true) && c.bSendNow) buildGetSMSCurrInfoCommandStrings();
  }
}

// Pass 1 for one member of the set; false ends playAud at once.
bool preparePass1(int a, tyPlayCall& c) {
  tyAud& r = aAud[a];
  if (r.bAudTypeI) {
    if (!prepareLiveInput(a, c)) return false;
  } else {
    if (r.nFileState != 1) openMediaFile(a, 0, -1, 0, 0, 0);
    r.bVideoEndCleared = false;
    r.qTimeFadeOutEnds = 0;
    r.nRelEndAt = r.nAbsEndAt - r.nAbsMin;
    if (r.nFileFormat == 2)
      c.nMidiEntry = a;
    else if (r.nFileFormat == 1)
      setBassPlayEnd(a);
    // The end-sync flag of an earlier play is cleared only now, after the
    // end syncs were set again, so that no sync of that play ends this one.
    r.bLoopReleased = false;
    setAudPlayEndSyncOccurred(a, false);
    r.nRelPassStart = r.nRelStartAt;
    r.nLoopPassCount = 0;
    r.bLvlPtFadeInSet = false;
    r.bShortFadeOut = false;
    r.bInLoopXFade = false;
    prepareLoop(a);
    if (r.bAudTypeF && r.nFileFormat == 1) {
      prepareAudioFile(a, c);
    } else if (r.bAudTypeA && r.bLogo) {
      prepareLogo(a, c);
    } else if (r.bAudTypeA) {
      if (!prepareVideoOrPicture(a, c)) return false;
    } else if (r.bAudTypeP) {
      preparePlaylistEntry(a, c);
    }
  }
  r.qTimeAudStarted = sysMilliseconds();
  return true;
}

bool fadesIn(const tyAud& r, const tyPlayCall& c) {
  if (r.bLogo) return false;
  const tySub* s = r.nSubIndex >= 0 ? &aSub[r.nSubIndex] : nullptr;
  if (r.bAudTypeAorP && c.bSubFadeIn && s && s->nPLFadeInTime > 0) return true;
  return r.nCurrFadeInTime > 0 && r.nCuePos < r.nCurrFadeInTime;
}

// Pass 2 for one member: linked channels through the mixers, the fade-in,
// the state, the grouped-start requests of linked members.
void finishPass2(int a, tyPlayCall& c) {
  tyAud& r = aAud[a];
  // An editor test that held the item's levels holds them for that play
  // only: a linked item, started with its master straight on the device as
  // through the mixers, runs its level points and its fade into its end.
  r.bLvlPtRunSuspended = false;
  if (a != c.pAudPtr && gbUseBASSMixer) {
    // A linked item that was not opened ahead (it follows from another cue)
    // would be marked playing without a channel to sound.
    if (r.nFileState != 1) openMediaFile(a, 0, -1, 0, 0, 0);
    loadLvlPtRun(a, lvlPtRunPos(r), 1);
    // Its levels as its master's are set in pass 1: a stop, or a silenced
    // trigger of a hotkey cue, left its channels silent. Like its master it
    // starts silent when the set waits for its position sync.
    if (gbUseBASS) setStartLevels(a, c);
    playAudChannels(a, c.bUseCas, c.nCasGroupId, 0);
    r.bSMSPlaying = true;
  }
  const bool bFadeIn = fadesIn(r, c);
  resetPlayBookkeeping(a);
  // An item that waits for its set's position sync fades in from the sync.
  if (gbUseBASS && bFadeIn && r.bAudTypeAorF && (r.nFadeInType == 1 || r.nFadeInType == 2) && !linkPosSyncPending(a))
    fadeInOneAud(a);
  if (bFadeIn) {
    // A set waiting for its position sync is heard from its place at the
    // sync: its fade runs from there, whether the library slides it or the
    // control thread steps it. An audio file started part way into its
    // fade-in has that part behind it: its clock is set back by it (as the
    // fade-in's own start sets it), so that the fade ends where it would
    // have, and a pause or the end test reckons with the time really left.
    // The audio server runs the whole fade from the start it is sent.
    const int64_t qSyncDelay = linkPosSyncPending(a) ? std::llround(gdLinkSyncPointSecs * 1000.0) : 0;
    const int64_t qPlayed = gbUseBASS && r.bAudTypeF ? std::max(r.nCuePos, 0) : 0;
    startFadeClock(r, sysMilliseconds() + qSyncDelay - qPlayed);
    // The list's own fade-in is no transition, also on a file after one in error.
    const bool bTransition = r.bAudTypeAorP && r.nSubIndex >= 0 &&
                             (aSub[r.nSubIndex].nSubPlayCount > 1 ||
                              (r.nPrevPlayIndex >= 0 && a != listFadeInAud(r.nSubIndex)));
    r.nAudState = bTransition ? JIX_CUE_STATE_TRANS_FADING_IN : JIX_CUE_STATE_FADING_IN;
    if (c.bTVGPlayer) addAudToFadeAudArray(a);
    // On the audio server a device sounds through its crosspoints, not a
    // channel of its own.
    for (int d = r.nFirstDev; d >= 0 && d <= r.nLastDev; d++)
      if ((r.nChannel[d] != 0 || (gbUseSMS && hasCrosspoints(r, d))) && r.bLevelAdjusted[d])
        r.nAudState = JIX_CUE_STATE_PLAYING;
  } else {
    r.nAudState = r.bLogo ? JIX_CUE_STATE_COMPLETED : JIX_CUE_STATE_PLAYING;
  }
  if (gbUseSMS && c.bSendNow) buildGetSMSCurrInfoCommandStrings();
  if (r.bAudTypeI && c.bSendNow) WCN_setLiveOnInds();
  if (a != c.pAudPtr && c.bUseCas) {
    if (r.nFileFormat == 3 || r.nFileFormat == 4) {
      queueCasRequest(JIX_CAS_PLAY_VIDEO, 0, 0, 0, a, c.sProcName, r.nVidPicTarget);
    } else if (gbUseBASS && gbUseBASSMixer) {
      for (int d = r.nFirstDev; d >= 0 && d <= r.nLastDev; d++) {
        if (r.nChannel[d] == 0 || r.nMixerStreamPtr[d] < 0) continue;
        queueCasRequest(JIX_CAS_MIXER_UNPAUSE, gaMixerStreams[r.nMixerStreamPtr[d]].nMixerHandle,
                        static_cast<uint32_t>(r.nChannel[d]), 0, a, c.sProcName);
      }
    }
  }
  setCueState(r.nCueIndex, 0, 0, 0);
  if (r.nCueIndex >= 0 && r.nCueIndex != c.nLastGridCue) {
    samAddRequest(c.sProcName, JIX_SAM_LOAD_GRID_ROW, r.nCueIndex);
    c.nLastGridCue = r.nCueIndex;
  }
  r.qTimeAudStarted = sysMilliseconds();
  if (r.nCueIndex >= 0) markCueForPanels(aCue[r.nCueIndex], 3);
}

void playMidiItem(tyPlayCall& c) {
  const int p = c.pAudPtr;
  tyAud& r = aAud[p];
  if (playMidiFile(p, c.bUseCas, c.nCasGroupId) == 0) return;
  if (r.nAudState == JIX_CUE_STATE_NOT_LOADED && r.bAudTypeForP) openMediaFile(p, 0, -1, 0, 0, 0);
  resetPlayBookkeeping(p);
  // A MIDI file's place is counted on the clock from its start: left at an
  // earlier start (or never set), the place shown would run ahead of its
  // sequence.
  r.qTimeAudStarted = r.qPassStartTime;
  r.nRelEndAt = r.nAbsEndAt - r.nAbsMin;
  r.nRelFilePos = r.nRelStartAt;
  r.nAudState = JIX_CUE_STATE_PLAYING;
  setCueState(r.nCueIndex, 0, 0, 0);
  samAddRequest(c.sProcName, JIX_SAM_LOAD_GRID_ROW, r.nCueIndex);
}

// The end of every play that got this far.
void finishPlay(const tyPlayCall& c) {
  const tyAud& r = aAud[c.pAudPtr];
  if (r.bAudTypeAorP) calcPLUnplayedFilesTime(r.nSubIndex);
  if (r.bAudTypeForP) gnLastAudioCuePtr = r.nCueIndex;
  resumeAThread(JIX_THREAD_CONTROL);
  if (r.bAudTypeForP || r.bAudTypeI) startVUDisplayIfReqd(false);
  if (!gbUseBASSMixer) samAddRequest(c.sProcName, JIX_SAM_BUILD_DEV_CHANNEL_LIST);
}

// aAudSet with its subscript checked: a bad one is a program error.
int setMember(int pAudPtr, int k, const std::string& sProcName) {
  checkSubscript(pAudPtr, gnLastAud, "aAudSet()", sProcName.c_str());
  return aAudSet(pAudPtr, k);
}

}  // namespace

void playAud(int pAudPtr, int bUseCas, int bSubFadeIn, int nCasGroupId, int bSendNow, int bFromCurrPos) {
  tyPlayCall c;
  c.sProcName = buildAudProcName("playAud", pAudPtr);
  if (pAudPtr < 0) return;
  c.pAudPtr = pAudPtr;
  c.bUseCas = gbUseSMS ? 0 : bUseCas;  // the audio server starts its channels itself
  c.bSubFadeIn = bSubFadeIn;
  c.nCasGroupId = nCasGroupId;
  grCasRequest.nCasGroupId = nCasGroupId;  // the group of every request this start queues
  c.bSendNow = bSendNow;
  c.bFromCurrPos = bFromCurrPos;
  tyAud& r = aAud[pAudPtr];
  logKeyEvent(c.sProcName, "Play Aud " + getAudLabelProc(pAudPtr, c.sProcName));
  c.b2DPicture = isTVG() && r.nFileFormat == 4 && grVideoDriver.bTVGUse2DDrawingForImages;
  c.bTVGPlayer = isTVG() && !c.b2DPicture;
  c.bEditor = r.nSubIndex >= 0 && aSub[r.nSubIndex].bStartedInEditor;
  c.nLinkPosSync = r.nLinkPosSync;
  if (gbUseBASS && gbASIOInitialised && !gbASIOStarted) startAsioDevices();
  r.bStopInProgress = false;
  r.bPlayNextAudDone = false;
  r.bVideoPlayStarted = false;
  r.bLvlPtRunStarted = false;
  r.sSMSLastPLSetCmd.clear();
  // An item starting afresh plays its own levels: a level change that ended
  // at once on it while it was not playing was never heard, so its marks
  // would otherwise make a wake jump to that level and send a trim of the
  // item's own level to the level change's cue. (A cross-faded loop opened
  // again below loses them the same way.)
  if (!isActiveState(r.nAudState)) clearLevelChangeTargets(r);
  if (r.nFileState != 1)
    openMediaFile(pAudPtr, 0, -1, 0, 0, 0);
  else if (r.bAudTypeI)
    setGainCommandStringsForInputs(pAudPtr);
  // An audio file that would not open, or a file an audio-file sub-cue
  // cannot play, has nothing to play: it keeps its error and its text
  // instead of showing as playing.
  const bool bAudioKind = r.nFileFormat == 1 || (r.bAudTypeF && isVideoOrImageKind(r.nFileFormat));
  if (bAudioKind && r.nFileState != 1 && !r.bAudPlaceHolder && r.nAudState == JIX_CUE_STATE_ERROR) return;
  const int nLastK = c.bEditor ? 0 : r.nLinkedAudCount;
  if (r.bAudTypeA && !r.bLogo) openEditorPreviewPlayerIfReqd(pAudPtr, c);

  if (r.nFileFormat == 2) {
    playMidiItem(c);
    if (r.nAudState == JIX_CUE_STATE_PLAYING) finishPlay(c);
    return;
  }

  for (int k = 0; k <= nLastK; k++) {
    const int a = setMember(pAudPtr, k, c.sProcName);
    if (a <= 0) continue;
    // Linked items that play through the mixers are started in pass 2.
    if (gbUseBASSMixer && a != pAudPtr) continue;
    if (!preparePass1(a, c)) return;
  }

  if ((r.nLinkedToAudPtr == -1 || c.bEditor) && !r.bLogo) {
    r.bLvlPtRunSuspended = false;
    playAudChannels(pAudPtr, c.bUseCas, c.nCasGroupId, 0);
    r.bSMSPlaying = true;
  }
  if (c.nMidiEntry >= 0) playMidiFile(c.nMidiEntry, c.bUseCas, c.nCasGroupId);

  for (int k = 0; k <= nLastK; k++) {
    const int a = setMember(pAudPtr, k, c.sProcName);
    if (a <= 0) continue;
    finishPass2(a, c);
  }
  finishPlay(c);
}
