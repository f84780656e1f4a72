// Playing a cue: the Go path through the grouped-start queue, the plain
// start, confirmations, countdowns and the auto-start followers.
#include "playback/sam.h"

#include "audio/AudLinks.h"
#include "audio/AudPlay.h"
#include "audio/BassChanInfo.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "control/CtrlSurface.h"
#include "control/MTC.h"
#include "control/SMSControl.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "playback/CueLoad.h"
#include "playback/CueStop.h"
#include "playback/RunState.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Tracing.h"
#include "video/mmedia2.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kMsgTypeMidiFile = 10;  // the control message that plays a MIDI file

bool activeState(int nState) { return nState >= JIX_CUE_STATE_FIRST_ACTIVE && nState <= JIX_CUE_STATE_LAST_ACTIVE; }
bool stoppingEverything() { return gbStoppingEverything || gbSamStoppingEverything; }
bool autoMethod(int nMethod) { return nMethod == JIX_ACT_AUTO || nMethod == JIX_ACT_AUTO_PLUS_CONF; }
bool needsConfirm(int nMethod) { return nMethod == JIX_ACT_MAN_PLUS_CONF || nMethod == JIX_ACT_AUTO_PLUS_CONF; }
bool hotkeyExtOrCallable(const tyCue& c) { return c.bHotkey || c.bExtAct || c.bCallable; }

// The first item of a sub-cue in play order (the file order while no play
// order is built), and the next one.
int firstPlayAud(int pSubPtr) {
  const tySub& s = aSub[pSubPtr];
  return s.nFirstPlayIndex > 0 ? s.nFirstPlayIndex : s.nFirstAudIndex;
}
int nextPlayAud(int pSubPtr, int pAudPtr) {
  return aSub[pSubPtr].nFirstPlayIndex > 0 ? aAud[pAudPtr].nNextPlayIndex : aAud[pAudPtr].nNextAudIndex;
}

// A control-send sub-cue with a message that plays a MIDI file.
bool subSendsMidiFile(const tySub& s) {
  if (!s.bSubTypeM) return false;
  for (const tyCtrlSend& m : s.aCtrlSend)
    if (m.nMSMsgType == kMsgTypeMidiFile) return true;
  return false;
}

// The MIDI sequencer takes its commands on the main thread only: a cue that
// plays a MIDI file, fired on another thread (a serial Go is carried out by
// the control pass), is handed to the main thread and starts in its next
// turn, whole, also when it plays already (a cue that fires again restarts,
// as it does when started there). True when it was handed over.
bool handedToMainThread(int pCuePtr) {
  if (!startGoesToMainThread(pCuePtr)) return false;
  samAddRequest(buildCueProcName("playCue", pCuePtr), JIX_SAM_PLAY_CUE, pCuePtr, 0.0f, JIX_SAM_PLAY_CUE_AS_ASKED, "",
                0, aCue[pCuePtr].nCueId);
  wakeMainLoopAsCueListGoes();
  return true;
}

// Steps shared by every start of a cue: the run flags and the methods in force.
void markCueStarting(int pCuePtr) {
  tyCue& c = aCue[pCuePtr];
  c.bCueHasRun = false;
  c.bCuePaused = false;
  if (autoMethod(c.nActivationMethod)) c.bCueStartedOnce = true;
  resetRelatedCueActivationMethodReqd(pCuePtr);
}

// A new run: the last run's end no longer counts (a call of this cue waits
// for this run's end, followers of the end for this one).
void forgetCueEnd(tyCue& c) {
  c.qTimeCueEnded = 0;
  c.bTimeCueEndedSet = false;
  c.bEndedInStopAll = false;
  c.bEndedSinceLastPlay = false;
}

// The grid-click action "GoBtnOnly": the Go that follows the click moves the
// cue list there first.
void goToGridClickedCue(int pCuePtr) {
  if (grProd.nGridClickAction == 1 && gnGridClickCue == pCuePtr) {
    gnGridClickCue = -1;
    GoToCue(pCuePtr, 0, 0);
  }
}

// A cue that waits for confirmation. Returns 1 when the call ends here (the
// cue now waits, or waits already and this is no confirmation), with
// nResult what the caller returns.
bool holdForConfirmation(int pCuePtr, int bConfirmed, int& nResult) {
  tyCue& c = aCue[pCuePtr];
  if (!needsConfirm(c.nActivationMethodReqd)) return false;
  // Played again after a run, the cue is ready once more and so waits as
  // on its first Go, rather than starting at once.
  if (c.nCueState == JIX_CUE_STATE_COMPLETED) {
    setInitCueStates(pCuePtr, pCuePtr, 0, 0, 0);
    loadOneCue(pCuePtr);
  } else if (c.nCueState == JIX_CUE_STATE_NOT_LOADED || c.nCueState >= JIX_CUE_STATE_FIRST_ENDED) {
    // Not opened ahead (or its last opening failed): opened now, it waits as
    // a ready cue does instead of playing unconfirmed once the Go opens it.
    loadOneCue(pCuePtr);
  }
  if (c.nCueState == JIX_CUE_STATE_READY || c.nCueState == JIX_CUE_STATE_COUNTDOWN_TO_START) {
    setWholeCueState(pCuePtr, c.nCueState, JIX_CUE_STATE_WAITING_FOR_CONFIRM);
    setCueState(pCuePtr, 0, 0, 1);
    completeOtherWaitingCues(pCuePtr);
    nResult = 1;
    return true;
  }
  if (c.nCueState == JIX_CUE_STATE_WAITING_FOR_CONFIRM && !bConfirmed) {
    nResult = 0;
    return true;
  }
  return false;
}

// A sub-cue that starts later than its cue counts down; so does its first item.
void setSubToCountDown(int pSubPtr, int nDelayMs) {
  tySub& s = aSub[pSubPtr];
  s.qTimeToStartSub = gqTimeNow + nDelayMs;
  s.nSubState = JIX_CUE_STATE_SUB_COUNTDOWN_TO_START;
  const int k = firstPlayAud(pSubPtr);
  if (k > 0) aAud[k].nAudState = JIX_CUE_STATE_SUB_COUNTDOWN_TO_START;
}

// Starts, or counts down, every sub-cue that starts with the cue. The first
// sub-cue counts as starting with the cue whatever its mode; the others that
// follow a sub-cue are started by that sub-cue and the control thread.
// Returns true when a countdown changed the cue.
bool startSubsWithCue(int pCuePtr, int bUseCas, int nCasGroupId, int nToggleState) {
  bool bChanged = false;
  bool bFirst = true;
  for (int j = aCue[pCuePtr].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    tySub& s = aSub[j];
    s.bFadeOutSubReqd = false;
    const int nMode = bFirst ? JIX_RELSTART_AS_CUE : s.nRelStartMode;
    bFirst = false;
    if (nMode != JIX_RELSTART_NOT_SET && nMode != JIX_RELSTART_AS_CUE) continue;
    if (s.nRelStartTime <= 0) {
      playSub(j, 0, bUseCas, 0, -1, nCasGroupId, -1, 0, nToggleState);
    } else {
      setSubToCountDown(j, s.nRelStartTime);
      bChanged = true;
    }
  }
  return bChanged;
}

// A first sub-cue of type N (a note) is done as soon as its cue starts.
bool completeFirstNoteSub(int pCuePtr) {
  const tyCue& c = aCue[pCuePtr];
  const int j = c.nFirstSubIndex;
  if (!c.bSubTypeN || j <= 0 || !aSub[j].bSubTypeN) return false;
  aSub[j].nSubState = JIX_CUE_STATE_COMPLETED;
  return true;
}

// Whether a follower is left out of the cue's start: it plays already. A
// follower without a delay that ran and ended starts again with the cue (its
// start reloads it).
bool followerRunning(const tyCue& f) {
  const bool bEnded = f.nCueState >= JIX_CUE_STATE_FIRST_ENDED;
  return f.nCueState > JIX_CUE_STATE_READY && !(bEnded && f.nAutoActTime <= 0);
}

// The cues whose files are linked to the cue's and that are not running
// before its start: the start plays their files, not their other sub-cues.
std::vector<int> linkedFollowersWaiting(int pCuePtr) {
  std::vector<int> v;
  for (int i = 1; i <= gnLastCue; i++)
    if (i != pCuePtr && aCue[i].nLinkedToCuePtr == pCuePtr && !followerRunning(aCue[i])) v.push_back(i);
  return v;
}

// An auto-start follower with a delay counts down from the start of the cue
// it follows; its ready items (or, without items, its ready sub-cues) show
// the countdown.
void setFollowerToCountDown(int pCuePtr, int pFollowerPtr) {
  tyCue& f = aCue[pFollowerPtr];
  f.qTimeToStartCue = aCue[pCuePtr].qTimeCueStarted + f.nAutoActTime;
  f.bTimeToStartCueSet = true;
  for (int j = f.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    tySub& s = aSub[j];
    // The sub-cue's own mark: the editor holds completed the sub-cues that were.
    if (s.bCompletedWhenEdited && gbEditorInFront) continue;
    if (s.bSubTypeHasAuds) {
      for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex)
        if (aAud[k].nAudState == JIX_CUE_STATE_READY) aAud[k].nAudState = JIX_CUE_STATE_COUNTDOWN_TO_START;
    } else if (s.nSubState == JIX_CUE_STATE_READY) {
      s.nSubState = JIX_CUE_STATE_COUNTDOWN_TO_START;
    }
  }
  setCueState(pFollowerPtr, 0, 0, 0);
  f.bCallUpdateGrid = true;
}

// The other cues that wait for a confirmation.
std::vector<int> cuesWaitingForConfirm(int pCuePtr) {
  std::vector<int> v;
  for (int i = 1; i <= gnLastCue; i++)
    if (i != pCuePtr && aCue[i].nCueState == JIX_CUE_STATE_WAITING_FOR_CONFIRM) v.push_back(i);
  return v;
}

// Stops the other cues that wait for a confirmation (of pOnly alone when
// given), so that at most one waits; a cue fired outside the Go sequence
// leaves them waiting.
void completeWaitingCues(int pCuePtr, const std::vector<int>* pOnly) {
  if (validCue(pCuePtr) && hotkeyExtOrCallable(aCue[pCuePtr])) return;
  for (int i = 1; i <= gnLastCue; i++) {
    if (i == pCuePtr || aCue[i].nCueState != JIX_CUE_STATE_WAITING_FOR_CONFIRM) continue;
    if (pOnly && std::find(pOnly->begin(), pOnly->end(), i) == pOnly->end()) continue;
    stopCue(i, "ALL", false, false);
    if (!cueHiddenFromPanels(aCue[i])) gbCallLoadDispPanels = true;
  }
}

// The state and grid work that a Go without a start group does at once.
void doPendingCueWork() {
  for (int i = 1; i <= gnLastCue; i++) {
    tyCue& c = aCue[i];
    if (c.bCallSetCueState) setCueState(i, 0, 0, 0);
    if (c.bCallUpdateGrid) {
      updateGrid(i);
      markCueForPanels(c, 3);
      c.bCallUpdateGrid = false;
    }
  }
}

}  // namespace

bool startGoesToMainThread(int pCuePtr) {
  if (onMainThread()) return false;
  for (int j = aCue[pCuePtr].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
    if (subSendsMidiFile(aSub[j])) return true;
  return false;
}

int playCueViaCas(int pCuePtr, int nCasGroupId, int bConfirmed) {
  if (!validCue(pCuePtr) || handedToMainThread(pCuePtr)) return 0;
  logKeyEvent("playCueViaCas", "Play Cue " + getCueLabel(pCuePtr));
  if (!aCue[pCuePtr].bUseCas && nCasGroupId == -1) return playCue(pCuePtr, bConfirmed, -1, 0);
  if (stoppingEverything()) return 0;
  goToGridClickedCue(pCuePtr);

  CueListLock lock(302);
  if (gbSetVidPicTargetsReqd) setVidPicTargets();
  tyCue& c = aCue[pCuePtr];
  markCueStarting(pCuePtr);
  int nResult = 0;
  if (holdForConfirmation(pCuePtr, bConfirmed, nResult)) return nResult;
  if (c.nCueState == JIX_CUE_STATE_NOT_LOADED || c.nCueState >= JIX_CUE_STATE_FIRST_ENDED) loadOneCue(pCuePtr);

  const bool bTopLevel = nCasGroupId == -1;
  const bool bLockMixers = c.bLockMixerStreams && bTopLevel;
  if (bLockMixers) lockAllMixerStreams("playCueViaCas", 1, 0, 302);
  const int nGroup = bTopLevel ? casNewGroup() : nCasGroupId;

  // A hotkey or callable cue that plays already starts again.
  if (c.bHotkey || c.bCallable) {
    for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      if (aSub[j].nSubState > JIX_CUE_STATE_READY) {
        stopCue(pCuePtr, "ALL", true, false);
        break;
      }
    }
  }

  forgetCueEnd(c);
  const std::vector<int> joined = linkedFollowersWaiting(pCuePtr);
  // The channel starts of every sub-cue and of every immediate follower are
  // held in the one start group and carried out together below.
  bool bChanged = startSubsWithCue(pCuePtr, 1, nGroup, -1);
  gbHoldGridWindow = false;
  // The cues that wait for a confirmation before this Go stop waiting once
  // it has started; a follower that the Go itself leaves waiting (an "a+c"
  // follower) waits on, rather than being ended by its leader's start or by
  // another follower's straight away.
  const std::vector<int> waitingBefore = bTopLevel ? cuesWaitingForConfirm(pCuePtr) : std::vector<int>{};

  for (int i = 1; i <= gnLastCue; i++) {
    if (i == pCuePtr) continue;
    const tyCue& f = aCue[i];
    if (!autoMethod(f.nActivationMethodReqd) || f.nAutoActCuePtr != pCuePtr || !f.bCueCurrentlyEnabled) continue;
    if (f.nAutoActPosn != 1) continue;
    // One still playing is left to play; one playing only because its
    // file joined this cue's start still starts its other sub-cues.
    if (followerRunning(f) && std::find(joined.begin(), joined.end(), i) == joined.end()) continue;
    if (f.nAutoActTime <= 0) playCueViaCas(i, nGroup, 0);
    // A cue not started yet (its sub-cues wait for their relative starts)
    // has no start to count from: the status check arms the follower once
    // it starts, where a count from nothing would start the follower now.
    else if (c.bTimeCueStartedSet) setFollowerToCountDown(pCuePtr, i);
  }

  if (bTopLevel) {
    casReadyGroup(nGroup);
    casProcess();
  }
  if (bLockMixers) lockAllMixerStreams("playCueViaCas", 0, 0, 302);
  if (completeFirstNoteSub(pCuePtr)) bChanged = true;
  if (bChanged) {
    c.bCallSetCueState = true;
    c.bCallUpdateGrid = true;
  }
  // Once the group's starts are carried out, the cues they changed (a
  // sub-cue that counts down, say) show their new states at once: left for
  // later, a counting-down cue would stand at READY and stay the cue to go.
  if (nGroup == -1 || bTopLevel) doPendingCueWork();
  if (bTopLevel) completeWaitingCues(pCuePtr, &waitingBefore);
  if (c.nProdTimerAction != 0) processProdTimerAction(c.nProdTimerAction, 0, pCuePtr);
  // The pre-opening of the cues that follow is left to the control thread.
  if (gnCallOpenNextCues < 1) gnCallOpenNextCues = pCuePtr;
  activateMainWindow();
  return 0;
}

int playCue(int pCuePtr, int bConfirmed, int nToggleState, int bNested) {
  if (validCue(pCuePtr) && handedToMainThread(pCuePtr)) return 0;
  if (validCue(pCuePtr)) logKeyEvent("playCue", "Play Cue " + getCueLabel(pCuePtr));
  if (stoppingEverything() || !validCue(pCuePtr)) return 0;
  goToGridClickedCue(pCuePtr);
  // A nested start runs inside its leader's hold of the cue list.
  CueListLock lock(300);
  if (!bNested && gbSetVidPicTargetsReqd) setVidPicTargets();
  tyCue& c = aCue[pCuePtr];
  markCueStarting(pCuePtr);

  bool bPlaySent = false;
  c.sSMSSetCommand.clear();
  c.sSMSPlayCommand.clear();

  if (c.bExclusive && c.bHotkey && activeState(c.nCueState) && !gbEditorInFront) {
    WMN_setStatusField(" " + LangWithParams("Errors", "ExclHKPlaying", getCueLabel(pCuePtr)), 5, 0);
    return 0;
  }
  if (c.nCueState == JIX_CUE_STATE_NOT_LOADED || c.nCueState >= JIX_CUE_STATE_FIRST_ENDED) {
    loadOneCue(pCuePtr);
    if (c.nCueState == JIX_CUE_STATE_ERROR) {
      WMN_setStatusField(" " + LangWithParams("Errors", "CannotOpenCue", getCueLabel(pCuePtr), c.sErrorMsg), 5, 0);
      return 0;
    }
    if (c.nCueState == JIX_CUE_STATE_NOT_LOADED) {
      WMN_setStatusField(" " + LangWithParams("Errors", "CannotLoadCue", getCueLabel(pCuePtr)), 5, 0);
      return 0;
    }
  }

  // Cues that fire outside the Go sequence start again when they play.
  int nMixerLocks = 0;
  if (hotkeyExtOrCallable(c) || (c.nActivationMethod == JIX_ACT_MAN && grProd.nRunMode != 0)) {
    if (c.bLockMixerStreams) {
      lockAllMixerStreams("playCue", 1, 0, 300);
      nMixerLocks++;
    }
    for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      if (!aSub[j].bSubTypeI && aSub[j].nSubState > JIX_CUE_STATE_READY) {
        stopCue(pCuePtr, "ALL", true, false);
        break;
      }
    }
  }
  int nResult = 0;
  if (holdForConfirmation(pCuePtr, bConfirmed, nResult)) {
    while (nMixerLocks-- > 0) lockAllMixerStreams("playCue", 0, 0, 300);
    return nResult;
  }
  if (c.bLockMixerStreams) {
    lockAllMixerStreams("playCue", 1, 0, 300);
    nMixerLocks++;
  }
  gbHoldGridWindow = false;
  forgetCueEnd(c);
  markCueForPanels(c, 3);

  // The server starts the cue's items with one command, just before its
  // sub-cues start: only once the cue is loaded and not held for
  // confirmation, on the playbacks its items hold now.
  if (gbUseSMS) {
    setFastCuePlayCommandString(pCuePtr);
    if (!c.sFastCuePlayCmd.empty()) {
      sendSMSCommandProc("play " + c.sFastCuePlayCmd, 1, buildCueProcName("playCue", pCuePtr), 0);
      bPlaySent = true;
    }
  }
  // As with a grouped start: a cue that one of this cue's sub-cues leaves
  // waiting (a go-to sub-cue's target) waits on.
  const std::vector<int> waitingBefore = bNested ? std::vector<int>{} : cuesWaitingForConfirm(pCuePtr);
  bool bChanged = startSubsWithCue(pCuePtr, 0, -1, nToggleState);
  while (nMixerLocks-- > 0) lockAllMixerStreams("playCue", 0, 0, 300);
  if (completeFirstNoteSub(pCuePtr)) {
    c.nCueState = JIX_CUE_STATE_COMPLETED;
    bChanged = true;
  }

  if (gbUseSMS) {
    bool bSent = bPlaySent;
    const std::string sLabel = buildCueProcName("playCue", pCuePtr);
    const std::string sSet = trimBlanks(c.sSMSSetCommand);
    if (c.bSMSSetCommandReqd && !sSet.empty()) {
      sendSMSCommandProc("set " + sSet, 1, sLabel, 0);
      bSent = true;
      if (c.bSubTypeI) {
        const std::string sChans = buildXChanListForCue(pCuePtr);
        if (!sChans.empty()) sendSMSCommandProc("set chan " + sChans + " mute off", 1, sLabel, 0);
      }
    }
    const std::string sPlay = trimBlanks(c.sSMSPlayCommand);
    if (!bPlaySent && !sPlay.empty()) {
      sendSMSCommandProc("play " + sPlay, 1, sLabel, 0);
      bSent = true;
    }
    if (bSent) buildGetSMSCurrInfoCommandStrings();
    c.sSMSSetCommand.clear();
    c.sSMSPlayCommand.clear();
  }
  if (c.bSubTypeI) WCN_setLiveOnInds();
  if (bChanged) {
    setCueState(pCuePtr, 0, 0, 0);
    updateGrid(pCuePtr);
  }

  // Followers that start with this cue and no delay start with it here; the
  // delayed ones and those that wait for confirmation are the control
  // thread's. One with no position chosen (a stored file without one) is
  // started by nothing, as in the grouped start: the Go steps to it, so
  // the same file plays alike whether its cues start grouped or not.
  for (int i = pCuePtr + 1; i <= gnLastCue; i++) {
    const tyCue& f = aCue[i];
    if (f.nActivationMethod != JIX_ACT_AUTO || f.nAutoActCuePtr != pCuePtr || f.nAutoActTime > 0) continue;
    if (f.nAutoActPosn != 1 || !f.bCueCurrentlyEnabled) continue;
    // One still playing plays on, as in a grouped start.
    if (followerRunning(f)) continue;
    playCue(i, 0, -1, 1);
  }
  if (!bNested) completeWaitingCues(pCuePtr, &waitingBefore);
  if (c.nProdTimerAction != 0) processProdTimerAction(c.nProdTimerAction, 0, pCuePtr);
  samCancelRequest(JIX_SAM_PLAY_CUE, pCuePtr);
  if (!bNested) {
    if (gnCallOpenNextCues < 1) gnCallOpenNextCues = pCuePtr;
    activateMainWindow();
  }
  if (activeState(c.nCueState)) c.bCueHasRun = true;
  return 1;
}

namespace {

// A playlist played again from its start plays its first file first: a file
// paused further on leaves the list's shared stream (it would sound along
// with the first file, and be spent when its turn came) and waits its turn
// like the others rather than staying held.
void leaveListStream(int pAudPtr) {
  tyAud& a = aAud[pAudPtr];
  if (a.bGapless) stopAudChannels(pAudPtr, 1, 0, 0, -1, 0);
  a.nAudState = JIX_CUE_STATE_READY;
}

// A video sub-cue held in a later clip than its first.
bool pausedPastFirstClip(int pSubPtr) {
  const int nFirst = firstPlayAud(pSubPtr);
  for (int k = nextPlayAud(pSubPtr, nFirst); nFirst > 0 && k > 0; k = nextPlayAud(pSubPtr, k))
    if (aAud[k].nAudState == JIX_CUE_STATE_PAUSED) return true;
  return false;
}

}  // namespace

void playCueFromStart(int pCuePtr) {
  if (stoppingEverything() || !validCue(pCuePtr)) return;
  CueListLock lock(301);
  markCueStarting(pCuePtr);
  if (aCue[pCuePtr].nCueState == JIX_CUE_STATE_PAUSED) {
    // Every paused item goes back to its start, a video's too: left paused,
    // the start would carry it on from where the pause held it.
    bool bReopen = false;
    for (int j = aCue[pCuePtr].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      if (!aSub[j].bSubTypeF && !aSub[j].bSubTypeAorP) continue;
      if (aSub[j].bSubTypeA && pausedPastFirstClip(j)) {
        // The clips before it are spent and its own player is held mid-way:
        // the clips open afresh, from the first.
        closeSub(j, true, false, false);
        bReopen = true;
        continue;
      }
      for (int k = firstPlayAud(j); k > 0; k = nextPlayAud(j, k)) {
        if (aAud[k].nAudState != JIX_CUE_STATE_PAUSED) continue;
        // A picture or video is moved by its own output, not by its channels.
        if (aAud[k].bAudTypeA) reposAuds(k, aAud[k].nAbsStartAt, 1, 0, -1);
        if (aSub[j].bSubTypeP) leaveListStream(k);
        rewindAud(k);
      }
    }
    if (bReopen) loadOneCue(pCuePtr);
    setCueState(pCuePtr, 0, 0, 0);
  }
  playCueViaCas(pCuePtr, -1, 0);
}

bool openFilesForCueIfReqd(int pCuePtr) {
  if (!validCue(pCuePtr)) return true;
  const tyCue& c = aCue[pCuePtr];
  // Only the MIDI sequencer needs the main thread. Everything else opens on
  // the calling thread too (the control pass arming a timed or delayed cue),
  // so that the cue's files are open before its start comes round rather
  // than at it; picture and video opening hands its window work over itself.
  if (gnThreadNo != JIX_THREAD_MAIN) {
    for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      const tySub& s = aSub[j];
      if (s.nSubState == JIX_CUE_STATE_NOT_LOADED && subSendsMidiFile(s)) {
        samAddRequest(buildCueProcName("openFilesForCueIfReqd", pCuePtr), JIX_SAM_OPEN_FILES_FOR_CUE, pCuePtr);
        return false;
      }
    }
  }
  for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    const tySub& s = aSub[j];
    if (s.nSubState != JIX_CUE_STATE_NOT_LOADED) continue;
    if (s.bSubTypeF || s.bSubTypeM) {
      for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) openMediaFile(k, 0, -1, 0, false, false);
    } else if (s.bSubTypeA || s.bSubTypeP) {
      int nOpened = 0;
      for (int k = firstPlayAud(j); k > 0 && nOpened < 2; k = nextPlayAud(j, k), nOpened++)
        openMediaFile(k, 0, s.nOutputScreen, 0, false, false);
    }
  }
  return true;
}

void setCueToCountDown(int pCuePtr, int64_t qTimeToStart) {
  if (pCuePtr < 0 || pCuePtr > gnLastCue) return;
  tyCue& c = aCue[pCuePtr];
  c.qTimeToStartCue = qTimeToStart;
  c.bTimeToStartCueSet = true;
  for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    const int k = firstPlayAud(j);
    if (k > 0) aAud[k].nAudState = JIX_CUE_STATE_COUNTDOWN_TO_START;
    else aSub[j].nSubState = JIX_CUE_STATE_COUNTDOWN_TO_START;
  }
  c.nCueState = JIX_CUE_STATE_COUNTDOWN_TO_START;
  noteCueRecordsChanged();
  setCueState(pCuePtr, 0, 0, 1);
}

void completeOtherWaitingCues(int pCuePtr) { completeWaitingCues(pCuePtr, nullptr); }

void completeAssocAutoStartCues(int pCuePtr, int pExcludeCuePtr) {
  for (int i = 1; i <= gnLastCue; i++) {
    const tyCue& f = aCue[i];
    if (i == pExcludeCuePtr || f.nAutoActCuePtr != pCuePtr || f.nCueState == JIX_CUE_STATE_COMPLETED) continue;
    if (!autoMethod(f.nActivationMethod)) continue;
    stopCueToComplete(i);
    setCueState(i, 0, 0, 0);
    updateGrid(i);
    samCancelRequest(JIX_SAM_PLAY_CUE, i);
    completeAssocAutoStartCues(i, -1);
  }
}

void holdAssocAutoStartCues(int pCuePtr) {
  for (int i = 1; i <= gnLastCue; i++) {
    tyCue& f = aCue[i];
    if (f.nAutoActCuePtr != pCuePtr || f.nCueState == JIX_CUE_STATE_COMPLETED) continue;
    if (!autoMethod(f.nActivationMethod)) continue;
    if (f.nCueState < JIX_CUE_STATE_FIRST_ACTIVE) {
      f.nActivationMethodReqd = (f.nActivationMethod == JIX_ACT_AUTO) ? JIX_ACT_MAN : JIX_ACT_MAN_PLUS_CONF;
      f.bAutoStartHeld = true;
    }
    samCancelRequest(JIX_SAM_PLAY_CUE, i);
  }
}

void clearManualOffsets(int pAudPtr) {
  if (pAudPtr < 1 || pAudPtr > gnLastAud) return;
  const int pCuePtr = aAud[pAudPtr].nCueIndex;
  if (!validCue(pCuePtr)) return;
  for (int i = 1; i <= gnLastCue; i++) {
    if (i != pCuePtr && !(aCue[i].nActivationMethodReqd == JIX_ACT_AUTO && aCue[i].nAutoActCuePtr == pCuePtr))
      continue;
    for (int j = aCue[i].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      if (!aSub[j].bSubTypeHasAuds) continue;
      for (int k = firstPlayAud(j); k > 0; k = nextPlayAud(j, k))
        if (k != pAudPtr && aAud[k].nLinkedToAudPtr != pAudPtr) aAud[k].nManualOffset = 0;
    }
  }
}
