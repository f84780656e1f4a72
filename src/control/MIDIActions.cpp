// The cue-control actions that MIDI input (and the play command of DMX input)
// asks for. A cue is named by its MIDI cue number; an empty number stands for
// the whole system: Go for play, stop everything for stop, all cues for
// pause and resume.
#include "audio/AudLoops.h"
#include "audio/AudPlay.h"
#include "common/DisplayTexts.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "control/MIDI.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/Hotkeys.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/CueLoad.h"
#include "playback/CuePlay.h"
#include "playback/CueStop.h"
#include "playback/GoControl.h"
#include "playback/HotkeyTable.h"
#include "playback/SamQueue.h"
#include "playback/StatusCheck.h"
#include "playback/StopAll.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/CueFileValues.h"
#include "platform/sys/Sys.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/InterfaceUtils.h"

namespace {

constexpr int kStatusError = 5;

bool activeState(int nState) { return nState >= JIX_CUE_STATE_FIRST_ACTIVE && nState <= JIX_CUE_STATE_LAST_ACTIVE; }

// The run-time enabled cue of the MIDI cue number, -1 none. The run-time
// flag alone decides, not the editor's: a cue that an enable/disable cue
// switched on for the run answers its number as it answers Go and its
// hotkey, and one switched off does not.
int enabledCue(const std::string& sMidiCue) { return getCuePtrForMidiCue(sMidiCue, true); }

tyMidiControl& portControl(int nPort) {
  if (nPort >= static_cast<int>(gaMidiControl.size())) gaMidiControl.resize(static_cast<size_t>(nPort) + 1);
  return gaMidiControl[static_cast<size_t>(nPort)];
}

// The refusal while an exclusive cue plays: the port's status text, or for
// DMX input (a negative port) the status line itself.
void refuseToPort(int nPort, int nExclCue) {
  const std::string sLabel = getCueLabel(nExclCue);
  if (nPort >= 0) {
    tyMidiControl& m = portControl(nPort);
    m.sStatusText = LangWithParams("Errors", "MIDICannotPlay", sLabel);
    m.nStatusSeverity = kStatusError;
  } else {
    WMN_setStatusField(LangWithParams("Errors", "DMXCannotPlay", sLabel), kStatusError, 0);
  }
}

bool holdsMediaSubs(int pCuePtr) {
  for (int s = aCue[pCuePtr].nFirstSubIndex; s > 0; s = aSub[s].nNextSubIndex)
    if (aSub[s].bSubTypeA || aSub[s].bSubTypeF || aSub[s].bSubTypeP) return true;
  return false;
}

}  // namespace

void processMidiPlayCueCmd(int nPort, const std::string& sMidiCue) {
  if (!onMainThread()) {
    samAddRequest("processMidiPlayCueCmd", JIX_SAM_PLAY_MIDI_CUE, nPort, 0.0f, 0, sMidiCue);
    return;
  }
  const int nExcl = checkExclusiveCuePlaying();
  if (sMidiCue.empty()) {
    if (gnCueToGo > 0 && gnCueToGo < gnCueEnd && goIfOK() == 0 && nExcl > 0) refuseToPort(nPort, nExcl);
    return;
  }
  const int c = enabledCue(sMidiCue);
  if (c < 0) return;
  if (nExcl > 0 && !aCue[c].bGoOkIfExclPlaying) {
    refuseToPort(nPort, nExcl);
    return;
  }
  if (aCue[c].bHotkey) {
    const int h = getHotkeyPtrForCuePtr(c);
    if (h >= 0) {
      WMN_processHotkey(h);
      return;
    }
  }
  if (nExcl > 0 && holdsMediaSubs(c)) {
    const std::string sLabel = getCueLabel(nExcl);
    WMN_setStatusField(LangWithParams("Errors", nPort >= 0 ? "MIDICannotPlay" : "DMXCannotPlay", sLabel), kStatusError,
                       0);
    return;
  }
  tyCue& cue = aCue[c];
  if (cue.bNonLinearCue) {
    const bool bToggles = cue.nActivationMethodReqd == JIX_ACT_HK_TOGGLE || cue.nActivationMethodReqd == JIX_ACT_EXT_TOGGLE;
    if (bToggles && activeState(cue.nCueState))
      fadeOutCue(c, false, false, false);
    else
      playCueFromStart(c);
    if (!cueHiddenFromPanels(aCue[c])) gbCallLoadDispPanels = true;
    shortDelay();
    return;
  }
  setGridRow(c);
  if (c != gnCueToGo) GoToCue(c, 1, 0);
  playCueFromStart(c);
  highlightLine(c);
  gbCallLoadDispPanels = true;
  setCueToGo(1, -1);
  gbCallSetNavigateButtons = true;
}

void processMidiGoButtonCmd(int nPort) {
  const int nExcl = checkExclusiveCuePlaying();
  if (goIfOK() == 0 && nExcl > 0 && nPort >= 0) refuseToPort(nPort, nExcl);
}

void processMidiStopCueCmd(const std::string& sMidiCue) {
  if (sMidiCue.empty()) {
    stopEverything(-1, 1, 1);
    return;
  }
  const int c = getCuePtrForMidiCue(sMidiCue, false);
  if (c > 0) stopCue(c, "ALL", true, false);
}

void processMidiPauseResumeCueCmd(const std::string& sMidiCue) {
  if (sMidiCue.empty()) {
    if (gbStoppingEverything) return;
    if (gbGlobalPause)
      resumeAll();
    else
      pauseAll();
    return;
  }
  gqTimeNow = sysMilliseconds();
  const int c = enabledCue(sMidiCue);
  if (c < 0) return;
  for (int s = aCue[c].nFirstSubIndex; s > 0; s = aSub[s].nNextSubIndex) {
    if (!aSub[s].bSubTypeF && !aSub[s].bSubTypeP) continue;
    for (int k = aSub[s].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) {
      if (!activeState(aAud[k].nAudState)) continue;
      if (aAud[k].nAudState == JIX_CUE_STATE_PAUSED)
        resumeAud(k, 0);
      else
        pauseAud(k, 0);
    }
  }
  setCueState(c, 0, 0, 0);
}

void processMidiReleaseCueCmd(const std::string& sMidiCue) {
  const int c = enabledCue(sMidiCue);
  if (c < 0) return;
  for (int s = aCue[c].nFirstSubIndex; s > 0; s = aSub[s].nNextSubIndex) {
    if (!aSub[s].bSubTypeF) continue;
    for (int k = aSub[s].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) {
      const tyAud& a = aAud[k];
      if (!activeState(a.nAudState) || !a.bContainsLoop || a.bLoopReleased) continue;
      // Marks the loop released, lets play run on to the item's end and
      // takes the loop syncs away.
      releaseAudLoop(k);
      gbCallLoadDispPanels = true;
    }
  }
  setCueState(c, 0, 0, 0);
}

void processMidiFadeOutCueCmd(const std::string& sMidiCue) {
  const int c = enabledCue(sMidiCue);
  if (c > 0) fadeOutCue(c, false, false, false);
}

void processMidiGoToCueCmd(const std::string& sMidiCue) {
  const int c = enabledCue(sMidiCue);
  if (c > 0) GoToCue(c, 1, 0);
}

void processMidiLoadCueCmd(const std::string& sMidiCue) {
  const int c = enabledCue(sMidiCue);
  if (c > 0) loadOneCue(c);
}

void processMidiUnloadCueCmd(const std::string& sMidiCue) {
  const int c = enabledCue(sMidiCue);
  if (c > 0) unloadOneCue(c);
}

void processMidiNextCueCmd() { WMN_NextCue(); }
void processMidiPrevCueCmd() { WMN_PrevCue(); }

void processOpenFavFile(int nFileNo) { openFavouriteFile(nFileNo, "processOpenFavFile"); }
