// Playing a sub-cue: the work common to every type and the starters of the
// video and image, audio-file and lighting blackout types.
#include "playback/sam.h"

#include <cstdint>
#include <mutex>

#include "audio/BassChanInfo.h"
#include "audio/DeviceState.h"
#include "audio/Playlists.h"
#include "audio/VUMeters.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "editor/EditorShared.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "platform/audio/JixAudio.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/LockTable.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "video/Memos.h"
#include "video/mmedia2.h"
#include "mainwin/ShowWindows.h"

namespace {

// The wake-only window event: it ends the main loop's wait so that the
// request just queued runs without delay.
constexpr int kWakeOnlyEvent = 65545;
constexpr int kMainWindow = 36;
constexpr int kHandleKindSync = 9;

bool endedOrNotLoaded(int nState) {
  return nState == JIX_CUE_STATE_NOT_LOADED || nState >= JIX_CUE_STATE_FIRST_ENDED;
}

int firstPlayAud(int pSubPtr) {
  const tySub& s = aSub[pSubPtr];
  return s.nFirstPlayIndex > 0 ? s.nFirstPlayIndex : s.nFirstAudIndex;
}
int nextPlayAud(int pSubPtr, int pAudPtr) {
  return aSub[pSubPtr].nFirstPlayIndex > 0 ? aAud[pAudPtr].nNextPlayIndex : aAud[pAudPtr].nNextAudIndex;
}

// Memo, enable/disable, lighting and set-position sub-cues touch windows or
// the lighting output, so they start on the main thread only.
bool startsOnMainThreadOnly(const tySub& s) { return s.bSubTypeE || s.bSubTypeJ || s.bSubTypeK || s.bSubTypeT; }

void deferToMainThread(int pSubPtr, int bStartedInEditor) {
  samAddRequest(buildSubProcName("playSub", pSubPtr), JIX_SAM_PLAY_SUB, pSubPtr, 0.0f, bStartedInEditor);
  tyGuiEvent ev;
  ev.kind = kWakeOnlyEvent;
  ev.window = kMainWindow;
  guiPostEvent(ev);
}

// The type's own start. Returns nonzero when something was started.
int startSubByType(int pSubPtr, int bUseCas, int bStartedInEditor, int nCtrlSendItemNo, int nCasGroupId,
                   int nStartAtAudNo, int nToggleState) {
  const tySub& s = aSub[pSubPtr];
  if (s.bSubTypeA) return playSubTypeA(pSubPtr, bStartedInEditor, bUseCas, nCasGroupId, nStartAtAudNo);
  if (s.bSubTypeE) return playSubTypeE(pSubPtr, bStartedInEditor);
  if (s.bSubTypeF) return playSubTypeF(pSubPtr, bStartedInEditor, bUseCas, nCasGroupId);
  if (s.bSubTypeG) return playSubTypeG(pSubPtr, bStartedInEditor);
  if (s.bSubTypeI) return playSubTypeI(pSubPtr, bStartedInEditor);
  if (s.bSubTypeJ) return playSubTypeJ(pSubPtr, bStartedInEditor);
  if (s.bSubTypeK) return playSubTypeK(pSubPtr, bStartedInEditor);
  if (s.bSubTypeL) return playSubTypeL(pSubPtr, bStartedInEditor);
  if (s.bSubTypeM) return playSubTypeM(pSubPtr, bStartedInEditor, nCtrlSendItemNo);
  if (s.bSubTypeN) return playSubTypeN(pSubPtr, bStartedInEditor);
  if (s.bSubTypeP) return playSubTypeP(pSubPtr, bStartedInEditor, bUseCas, nCasGroupId, nStartAtAudNo);
  if (s.bSubTypeQ) return playSubTypeQ(pSubPtr, bStartedInEditor);
  if (s.bSubTypeR) return playSubTypeR(pSubPtr, bStartedInEditor);
  if (s.bSubTypeS) return playSubTypeS(pSubPtr, bStartedInEditor, bUseCas, nCasGroupId, nToggleState);
  if (s.bSubTypeT) return playSubTypeT(pSubPtr, bStartedInEditor);
  if (s.bSubTypeU) return playSubTypeU(pSubPtr, bStartedInEditor);
  return 0;
}

// Stamps the sub-cue's start, and the cue's when this is its first sub-cue
// to start.
void stampStartTimes(int pSubPtr, int bStartedInEditor) {
  tySub& s = aSub[pSubPtr];
  s.qTimeSubStarted = s.qTimeSubStartedForPos = s.qTimeSubRunStarted = gqTimeNow;
  s.bTimeSubStartedSet = true;
  // The run counts its pauses from here: a pause of an earlier run, or of
  // the countdown before this start (which moved the start on already),
  // is not taken off its clock again (a level change would stand still).
  s.nSubRunPauseTime = s.nSubTotalTimeOnPause = 0;
  s.bFadeOutSubReqd = false;
  s.bStartedInEditor = bStartedInEditor != 0;
  s.nSubPlayCount = 0;
  tyCue& c = aCue[s.nCueIndex];
  c.qTimeCueEnded = 0;
  c.bTimeCueEndedSet = false;
  if (!c.bTimeCueStartedSet) {
    c.qTimeCueStarted = c.qTimeCueLastStarted = gqTimeNow;
    c.bTimeCueStartedSet = true;
    c.nCueStartSeqNo = ++gnStartSeqNo;
  }
}

// The sub-cue that follows "as the previous one starts" counts down from now.
// Only the next one: it passes the chain on when it starts itself.
bool countDownNextSub(int pSubPtr) {
  const int n = aSub[pSubPtr].nNextSubIndex;
  if (n <= 0) return false;
  tySub& t = aSub[n];
  if (t.nRelStartMode != JIX_RELSTART_AS_PREV_SUB || t.nSubState > JIX_CUE_STATE_READY) return false;
  t.qTimeToStartSub = gqTimeNow + (t.nRelStartTime > 0 ? t.nRelStartTime : 0);
  t.nSubState = JIX_CUE_STATE_SUB_COUNTDOWN_TO_START;
  const int k = firstPlayAud(n);
  if (k > 0) aAud[k].nAudState = JIX_CUE_STATE_SUB_COUNTDOWN_TO_START;
  return true;
}

// An audio-file sub-cue whose file is linked to another's and was started
// with it.
bool joinedAnotherFilesStart(const tySub& s) {
  const int k = s.bSubTypeF ? s.nFirstAudIndex : -1;
  return k > 0 && aAud[k].nLinkedToAudPtr > 0 && aAud[k].nAudState >= JIX_CUE_STATE_FIRST_ACTIVE &&
         aAud[k].nAudState <= JIX_CUE_STATE_LAST_ACTIVE;
}

// Starting a cue with standby "cancel" ends the cue in standby.
void cancelStandbyCue(const tyCue& rStarting) {
  const int nStandby = gnStandbyCuePtr;
  if (nStandby < 1 || nStandby > gnLastCue) return;
  closeCue(nStandby, false, false);
  for (int j = aCue[nStandby].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) endOfAud(k, JIX_CUE_STATE_COMPLETED);
    int nEndState = JIX_CUE_STATE_COMPLETED;
    if (rStarting.bNonLinearCue) nEndState = aSub[j].bSubTypeHasAuds ? JIX_CUE_STATE_NOT_LOADED : JIX_CUE_STATE_READY;
    endOfSub(j, nEndState);
  }
  setCueState(nStandby, 0, 0, 0);
  updateGrid(nStandby);
  gnStandbyCuePtr = -1;
  WMN_setStandbyGo(false, Lang("Menu", "mnuStandbyGo"));
}

// The audio-server commands of the sub-cue: gathered on the cue (playCue sends
// them for the whole cue) or, from a panel's Play button, sent now.
void handOnSMSCommands(int pSubPtr, int bSendSMSNow) {
  tySub& s = aSub[pSubPtr];
  tyCue& c = aCue[s.nCueIndex];
  const std::string sSet = trimBlanks(s.sSMSSetCommand);
  const std::string sPlay = trimBlanks(s.sSMSPlayCommand);
  if (!bSendSMSNow) {
    if (!sSet.empty()) c.sSMSSetCommand += " " + sSet;
    if (!sPlay.empty()) c.sSMSPlayCommand += " " + sPlay;
    if (s.bSMSSetCommandReqd) c.bSMSSetCommandReqd = true;
  } else {
    const std::string sLabel = buildSubProcName("playSub", pSubPtr);
    if (s.bSMSSetCommandReqd && !sSet.empty()) sendSMSCommandProc("set " + sSet, 1, sLabel, 0);
    if (!sPlay.empty()) {
      sendSMSCommandProc("play " + sPlay, 1, sLabel, 0);
      buildGetSMSCurrInfoCommandStrings();
    }
    if (s.bSubTypeI) {
      const std::string sChans = buildXChanListForSub(pSubPtr);
      if (!sChans.empty()) sendSMSCommandProc("set chan " + sChans + " mute off", 1, sLabel, 0);
      WCN_setLiveOnInds();
    }
  }
  s.sSMSSetCommand.clear();
  s.sSMSPlayCommand.clear();
}

}  // namespace

int playSub(int pSubPtr, int, int bUseCas, int bStartedInEditor, int nCtrlSendItemNo, int nCasGroupId,
            int nStartAtAudNo, int bSendSMSNow, int nToggleState) {
  if (!validSub(pSubPtr)) return 0;
  if (gnThreadNo != JIX_THREAD_MAIN && startsOnMainThreadOnly(aSub[pSubPtr])) {
    deferToMainThread(pSubPtr, bStartedInEditor);
    return 0;
  }
  logKeyEvent("playSub", "Play Sub " + getSubLabel(pSubPtr));
  tySub& s = aSub[pSubPtr];
  const int pCuePtr = s.nCueIndex;
  if (pCuePtr < 1 || pCuePtr > gnLastCue) return 0;
  tyCue& c = aCue[pCuePtr];
  s.bCountDownPaused = false;
  // A fade-and-hibernate of an earlier run does not reach this one: its next
  // fade-out ends it and closes what it has loaded, and its next wake fades
  // in only after a sleep by a fade of its own.
  s.bFadeOutToHibernate = s.bHibernatedByFade = false;
  s.bSubBusy = true;
  s.sSMSSetCommand.clear();
  s.sSMSPlayCommand.clear();

  if (endedOrNotLoaded(s.nSubState) && endedOrNotLoaded(c.nCueState)) loadOneCue(pCuePtr);
  if (s.bSubTypeHasAuds) {
    const int k = firstPlayAud(pSubPtr);
    if (k > 0 && aAud[k].nAudState == JIX_CUE_STATE_NOT_LOADED) loadOneCue(pCuePtr);
  }
  stampStartTimes(pSubPtr, bStartedInEditor);

  const int nStarted =
      startSubByType(pSubPtr, bUseCas, bStartedInEditor, nCtrlSendItemNo, nCasGroupId, nStartAtAudNo, nToggleState);
  if (nStarted == 0 || bStartedInEditor) {
    // A file that plays already as part of an earlier sub-cue's set still
    // starts the countdown of the sub-cue that follows its start.
    if (!bStartedInEditor && joinedAnotherFilesStart(s) && countDownNextSub(pSubPtr)) {
      setCueState(pCuePtr, 0, 0, 0);
      updateGrid(pCuePtr);
    }
    s.bSubBusy = false;
    return 0;
  }

  const bool bChanged = countDownNextSub(pSubPtr);
  const bool bCompleted = c.nCueState == JIX_CUE_STATE_COMPLETED;
  if (bCompleted) {
    for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) closeSub(j, false, false, true);
    updateGrid(pCuePtr);
  }
  if (bCompleted || c.bSubTypeS) {
    gnCallOpenNextCues = 1;
    if (bCompleted && !cueHiddenFromPanels(c)) gbCallLoadDispPanels = true;
    samAddRequest(buildSubProcName("playSub", pSubPtr), JIX_SAM_SET_CUE_TO_GO, 1, 0.0f, pCuePtr);
    gbCallSetNavigateButtons = true;
  }
  if (c.nStandby == 2 && gnStandbyCuePtr >= 0) cancelStandbyCue(c);
  if (gbUseSMS) handOnSMSCommands(pSubPtr, bSendSMSNow);
  if (c.bNonLinearCue && !cueHiddenFromPanels(c))
    samAddRequest(buildSubProcName("playSub", pSubPtr), JIX_SAM_LOAD_CUE_PANELS);
  if (bChanged) {
    setCueState(pCuePtr, 0, 0, 0);
    updateGrid(pCuePtr);
  }
  markCueForPanels(c, 3);
  s.bSubBusy = false;
  clearFocusSlider(0);
  resumeAThread(JIX_THREAD_CONTROL);
  return 0;
}

void playSubsInMainThread() {
  bool bStarted = false;
  for (int j = 1; j <= gnLastSub; j++) {
    if (!aSub[j].bPlaySubRequested) continue;
    aSub[j].bPlaySubRequested = false;
    // Only a countdown still run out is started: a stop or a pause handled
    // since the control thread asked wins (a paused one asks again when its
    // resumed countdown runs out).
    if (aSub[j].nSubState != JIX_CUE_STATE_SUB_COUNTDOWN_TO_START || aSub[j].bCountDownPaused) continue;
    // Its cue's start is over: no cue start sends its audio-server
    // commands, so they go now.
    playSub(j, 0, 0, 0, -1, -1, -1, 1, -1);
    bStarted = true;
  }
  if (bStarted) setCueToGo(1, -1);
}

int playSubTypeF(int pSubPtr, int bStartedInEditor, int bUseCas, int nCasGroupId) {
  tySub& s = aSub[pSubPtr];
  const int pCuePtr = s.nCueIndex;
  if (s.nSubState == JIX_CUE_STATE_PLAYING || s.nSubState == JIX_CUE_STATE_FADING_IN ||
      s.nSubState == JIX_CUE_STATE_FADING_OUT) {
    // Only a hotkey, external or callable cue starts its audio file again.
    const bool bRestarts = (s.bHotkey || s.bExtAct || s.bCallable) && aCue[pCuePtr].nFirstSubIndex == pSubPtr;
    if (!bRestarts) return 0;
    stopSub(pSubPtr, "F", true, false, false, true);
  }
  const bool bLockMixers = s.bLockMixerStreams;
  if (bLockMixers) lockAllMixerStreams("playSubTypeF", 1, 0, 0);

  const int k = s.nFirstAudIndex;
  if (k > 0) {
    auto prepare = [](tyAud& a) {
      a.bStopInProgress = false;
      a.nCurrFadeInTime = a.nFadeInTime;
      a.nCurrFadeOutTime = a.nFadeOutTime;
      a.nLinkPosSync = 0;
      a.bPosSyncArmed = false;
    };
    prepare(aAud[k]);
    if (aAud[k].nLinkedAudCount > 0 && aAud[k].nFirstLinkedAudPtr > 0) {
      for (int m = aAud[k].nFirstLinkedAudPtr; m <= gnLastAud; m++)
        if (aAud[m].bExists && aAud[m].nLinkedToAudPtr == k) prepare(aAud[m]);
    }
    tyAud& a = aAud[k];
    if (gdLinkSyncPointSecs > 0.0 && gbUseBASS && a.nLinkedAudCount > 0 && a.nFirstDev >= 0) {
      // The linked items are brought into line once, shortly after the start.
      const double dPos = (a.nAbsStartAt + a.nManualOffset) / 1000.0 + gdLinkSyncPointSecs;
      const QWORD qBytes = BASS_ChannelSeconds2Bytes(a.nSourceChannel, dPos);
      DWORD nFlags = BASS_SYNC_POS | BASS_SYNC_ONETIME;
      if (gbUseBASSMixer) nFlags |= BASS_SYNC_MIXTIME;
      a.nLinkPosSync = static_cast<int>(BASS_ChannelSetSync(a.nSourceChannel, nFlags, qBytes, SyncProcLinkPos,
                                                            reinterpret_cast<void*>(static_cast<intptr_t>(k))));
      logNewHandle(kHandleKindSync, a.nLinkPosSync, "playSubTypeF");
      a.bPosSyncArmed = true;
    }
    if (!bStartedInEditor && a.bReposReqd) {
      setAudChannelPositions(k, a.nAbsStartAt, false, -1, -1, -1);
      a.bReposReqd = false;
    }
    playAud(k, bUseCas, 0, nCasGroupId, 0, 1);
  }
  if (bLockMixers) lockAllMixerStreams("playSubTypeF", 0, 0, 0);
  setCueState(pCuePtr, 1, 0, 0);
  samAddRequest(buildSubProcName("playSubTypeF", pSubPtr), JIX_SAM_LOAD_GRID_ROW, pCuePtr);
  return 1;
}

namespace {

bool listAlreadyPlays(const tySub& s) {
  switch (s.nSubState) {
    case JIX_CUE_STATE_FADING_IN:
    case JIX_CUE_STATE_TRANS_FADING_IN:
    case JIX_CUE_STATE_PLAYING:
    case JIX_CUE_STATE_TRANS_MIXING_OUT:
    case JIX_CUE_STATE_TRANS_FADING_OUT:
      return true;
    default:
      return false;
  }
}

// Puts the items of a video/image or playlist sub-cue into their states for
// this run, with their working levels ready for a fade-in, and returns the
// item to start (nStartAtAudNo: its place in file order; 0 or below the
// first in play order). Items before a chosen start count as played, or wait
// for the next pass of a repeating list.
int readyListItems(int pSubPtr, int nStartAtAudNo) {
  tySub& s = aSub[pSubPtr];
  s.bSubFadingIn = s.bSubFadingOut = false;
  s.nPLCurrFadeInTime = s.nPLFadeInTime;
  s.nPLCurrFadeOutTime = s.nPLFadeOutTime;
  const bool bSubFadeIn = s.nPLCurrFadeInTime > 0;
  const int nFirst = firstPlayAud(pSubPtr);
  const int nFadeFirst = listFadeInAud(pSubPtr);
  int nStart = nFirst;
  for (int k = nFirst; k > 0; k = nextPlayAud(pSubPtr, k))
    if (nStartAtAudNo > 0 && aAud[k].nAudNo == nStartAtAudNo) nStart = k;

  // "Before the start" goes by the play order, not by the file numbers: in a
  // random list a lower-numbered file may come after the start (it must
  // still play) and a higher-numbered one before it (it counts as played).
  bool bBeforeStart = nStart != nFirst;
  for (int k = nFirst; k > 0; k = nextPlayAud(pSubPtr, k)) {
    tyAud& a = aAud[k];
    if (k == nStart) bBeforeStart = false;
    a.bStopInProgress = false;
    a.bLeavingTarget = false;  // a screen given up in the last run
    // PL_READY too: an item the last run never reached, or the first one of
    // a new random order, must start this run afresh.
    if (a.nAudState != JIX_CUE_STATE_COMPLETED && a.nAudState != JIX_CUE_STATE_READY &&
        a.nAudState != JIX_CUE_STATE_PL_READY)
      continue;
    if (bBeforeStart)
      a.nAudState = s.bVideoRepeat ? JIX_CUE_STATE_PL_READY : JIX_CUE_STATE_COMPLETED;
    else
      a.nAudState = (k == nFirst) ? JIX_CUE_STATE_READY : JIX_CUE_STATE_PL_READY;
    const bool bFadesIn = (k == nFadeFirst) ? bSubFadeIn : a.nFadeInTime > 0;
    for (int d = 0; d < 16; d++) {
      a.fCurrLevel[d] = bFadesIn ? 0.0f : a.fBVLevel[d];
      a.fCurrAltLevel[d] = 0.0f;
      a.fCurrTotalLevel[d] = a.fCurrLevel[d];
      a.fCurrPan[d] = a.fPan[d];
    }
  }
  if (bSubFadeIn && nFadeFirst > 0) aAud[nFadeFirst].nCurrFadeInTime = s.nPLCurrFadeInTime;
  // A list starts with its first file the program will play: one in error
  // is passed over.
  while (nStart > 0 && aAud[nStart].nAudState == JIX_CUE_STATE_ERROR) nStart = nextPlayAud(pSubPtr, nStart);
  for (int d = 0; d < 16; d++) {
    s.fPLCurrBVLevel[d] = s.fPLMastBVLevel[d];
    s.fPLCurrPan[d] = s.fPLPan[d];
  }
  s.nCurrPlayIndex = nStart;
  return nStart;
}

// The clock marks of the item a list started with.
void stampListItemStart(tySub& s, tyAud& a, bool bSubFadeIn) {
  a.qPlayStartTime = gqTimeNow;
  a.bGaplessStartTimed = false;
  a.qPassStartTime = a.bPlayFromPos ? a.qPlayStartTime - a.nRelFilePos : a.qPlayStartTime;
  a.bPlayFromPos = false;
  a.nTotalTimeOnPause = a.nPriorTimeOnPause = a.nPreFadeInTimeOnPause = a.nPreFadeOutTimeOnPause = 0;
  a.nPrevPassesTime = 0;
  if (bSubFadeIn) {
    s.qTimeSubFadeStarted = a.qTimeFadeInStarted = sysMilliseconds();
    a.bTimeFadeInStarted = true;
    a.nPreFadeInTimeOnPause = a.nTotalTimeOnPause;
  }
}

}  // namespace

int playSubTypeA(int pSubPtr, int bStartedInEditor, int bUseCas, int nCasGroupId, int nStartAtAudNo) {
  tySub& s = aSub[pSubPtr];
  if (listAlreadyPlays(s)) return 0;
  const int pCuePtr = s.nCueIndex;
  int nStart = readyListItems(pSubPtr, nStartAtAudNo);
  const bool bSubFadeIn = s.nPLCurrFadeInTime > 0;
  if (bStartedInEditor && gnPLTestMode == 3 && nEditAudPtr > 0) nStart = nEditAudPtr;
  calcPLTotalTime(pSubPtr);
  const bool bEditorPreview = bStartedInEditor && !gbPreviewOnOutputScreen;
  const int nTarget = bEditorPreview ? 1 : s.nOutputScreen;
  if (bStartedInEditor) setPLFades(pSubPtr);

  if (nStart > 0) {
    tyAud& a = aAud[nStart];
    if (bSubFadeIn && !(a.bLogo && !bStartedInEditor))
      prepareVidPicFadeFromImage(nTarget, nStart, a.nPrevPlayIndex, bEditorPreview);
    playAud(nStart, bUseCas, 1, nCasGroupId, 0, 1);
  }
  if ((nStart <= 0 && s.bSubPlaceHolder) || (nStart > 0 && aAud[nStart].bLogo))
    endOfSub(pSubPtr, JIX_CUE_STATE_COMPLETED);
  setCueState(pCuePtr, 1, 0, 0);
  updateGrid(pCuePtr);
  calcPLUnplayedFilesTime(pSubPtr);

  if (nStart > 0 && !aAud[nStart].bLogo) stampListItemStart(s, aAud[nStart], bSubFadeIn);
  return 1;
}

int playSubTypeP(int pSubPtr, int bStartedInEditor, int bUseCas, int nCasGroupId, int nStartAtAudNo) {
  tySub& s = aSub[pSubPtr];
  if (listAlreadyPlays(s)) return 0;
  const int pCuePtr = s.nCueIndex;
  int nStart = readyListItems(pSubPtr, nStartAtAudNo);
  if (bStartedInEditor && gnPLTestMode == 3 && nEditAudPtr > 0) nStart = nEditAudPtr;
  calcPLTotalTime(pSubPtr);
  if (nStart > 0) playAud(nStart, bUseCas, 1, nCasGroupId, 0, 1);
  else if (s.bSubPlaceHolder) endOfSub(pSubPtr, JIX_CUE_STATE_COMPLETED);
  setCueState(pCuePtr, 1, 0, 0);
  samAddRequest(buildSubProcName("playSubTypeP", pSubPtr), JIX_SAM_LOAD_GRID_ROW, pCuePtr);
  calcPLUnplayedFilesTime(pSubPtr);
  if (nStart > 0) {
    // Only the first item the list can play takes the list's own fade-in.
    stampListItemStart(s, aAud[nStart], s.nPLCurrFadeInTime > 0 && nStart == listFadeInAud(pSubPtr));
    if (!gbUseBASSMixer) samAddRequest(buildSubProcName("playSubTypeP", pSubPtr), JIX_SAM_BUILD_DEV_CHANNEL_LIST);
    startVUDisplayIfReqd(false);
  }
  return 1;
}

int playSubTypeE(int pSubPtr, int bStartedInEditor) {
  if (!validSub(pSubPtr) || bStartedInEditor) return 1;
  tySub& s = aSub[pSubPtr];
  const int pCuePtr = s.nCueIndex;
  s.qTimeSubStarted = s.qTimeSubStartedForPos = s.qTimeSubRunStarted = gqTimeNow;
  s.bTimeSubStartedSet = true;
  s.nSubTotalTimeOnPause = s.nSubPauseTimeBefore = s.nSubRunPauseTime = 0;
  s.nSubState = JIX_CUE_STATE_PLAYING;
  setCueState(pCuePtr, 0, 0, 0);
  updateGrid(pCuePtr);
  if (s.nMemoScreen == 1) {
    const int nShownBefore = gnWE1SubPtr;
    WEN_Form_Show(WE1, pSubPtr);
    // The memo the window showed before gives way; a memo shown again
    // (its window still showing it) is not stopped by its own start.
    if (nShownBefore != pSubPtr && validSub(nShownBefore) && aSub[nShownBefore].bSubTypeE &&
        aSub[nShownBefore].nSubState < JIX_CUE_STATE_FIRST_ENDED)
      stopSub(nShownBefore, "E", true, false, false, true);
  } else {
    displayMemoOnSecondaryScreen(pSubPtr, s.nMemoScreen);
  }
  activateMainWindow();
  focusMainDummyField();
  return 1;
}

std::string dmxNotSendingNote(int& nSeverity) {
  if (gnDMXSendState == 2) {
    nSeverity = 3;
    return Lang("Errors", "DMXSendDisabled");
  }
  nSeverity = 5;
  return Lang("Errors", "DMXNoConnection");
}

int lightingEndState(int pSubPtr, bool bStartedInEditor) {
  const tySub& s = aSub[pSubPtr];
  if (bStartedInEditor) return JIX_CUE_STATE_READY;
  if (aCue[s.nCueIndex].bNonLinearCue) return JIX_CUE_STATE_NOT_LOADED;
  if (s.bHotkey || s.bExtAct || s.bCallable) return JIX_CUE_STATE_READY;
  return JIX_CUE_STATE_COMPLETED;
}

int blackOutSubTypeK(int pSubPtr) {
  if (!validSub(pSubPtr)) return 1;
  tySub& s = aSub[pSubPtr];
  if (!s.bLTDevAvailable) return 1;
  std::string sNote;
  int nSeverity = 0;
  if (gnDMXSendState == 1) {
    {
      MutexLock lock(JIX_MUTEX_DMX_SEND, gmDMXSendMutex, 602);
      prepareDMXForSend(pSubPtr, true, false, false, false, true);
      gbDMXSendRequired = true;
    }
    startOrResumeDMXSendThread();
  } else {
    sNote = dmxNotSendingNote(nSeverity);
  }
  const int pCuePtr = s.nCueIndex;
  endOfSub(pSubPtr, lightingEndState(pSubPtr, s.bStartedInEditor));
  if (!s.bStartedInEditor && !sNote.empty()) WMN_setStatusField(" " + sNote, nSeverity, 0);
  setCueState(pCuePtr, 0, 0, 0);
  samAddRequest(buildSubProcName("blackOutSubTypeK", pSubPtr), JIX_SAM_LOAD_GRID_ROW, pCuePtr);
  return 1;
}
