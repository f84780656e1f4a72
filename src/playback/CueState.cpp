// Cue state derivation: a cue's state from its sub-cues, an items sub-cue's
// from its items, with the start and end times that go with them.
#include "playback/Threads.h"

#include "audio/DeviceState.h"
#include "control/Network.h"
#include "control/RemoteApp.h"
#include "editor/EditorShared.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/sys/Sys.h"
#include "playback/GoControl.h"
#include "playback/StatusCheck.h"
#include "playback/WorkerThreads.h"
#include "playback/sam.h"
#include "startup/Globals.h"

int gnStartSeqNo = 0;
int gnLastPlayingCue = -1;
bool gbHoldCueStates = false;
JixCueStateObserver gpfnCueStateObserver = nullptr;

namespace {

constexpr int kDispPanelStateChanged = 4;
constexpr int kMsgTypeMidiFile = 10;

// The start number of gnLastPlayingCue, as it was taken.
int gnLastPlayingSeqNo = -1;

// Not started, or past its run without having completed (standby, second ready code).
bool notRunning(int s) { return s <= JIX_CUE_STATE_READY || (s >= JIX_CUE_STATE_PL_READY && s != JIX_CUE_STATE_COMPLETED); }
bool isHotkeyKind(const tyCue& c) { return c.bHotkey || c.bExtAct || c.bCallable; }
int savedFamily(const tyCue& c) { return c.nActivationMethod & (JIX_ACT_HOTKEY_BIT | JIX_ACT_EXT_BIT); }

// The on-demand run modes hold a level change or a stop/fade/release back
// while its target is not loaded.
bool holdsForUnloadedTarget(const tyCue& c) {
  return grProd.nRunMode == 1 || (grProd.nRunMode == 3 && c.bNonLinearCue);
}

bool sfrTargetNotLoaded(const tySub& s) {
  for (int r = 0; r < 5; r++) {
    const int t = s.nSFRCuePtr[r];
    if ((s.nSFRCueType[r] == 12 || s.nSFRCueType[r] == 11) && t >= 0 && aCue[t].nCueState == JIX_CUE_STATE_NOT_LOADED)
      return true;
  }
  return false;
}

}  // namespace

// A control send's file item kept for a message changed to another kind (so
// that a change back finds its file) never plays: it would hold the sub-cue
// at Ready after its Go, and pre-opening would keep its file open.
bool itemCounts(const tySub& s, int k) {
  if (!s.bSubTypeM) return true;
  for (const tyCtrlSend& m : s.aCtrlSend)
    if (m.bMidiSend && m.nMSMsgType == kMsgTypeMidiFile && m.nMidiFileAudPtr == k) return true;
  return false;
}

namespace {

bool anyItemCounts(const tySub& s) {
  for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex)
    if (itemCounts(s, k)) return true;
  return false;
}

// The state of an items sub-cue, from its items in play order.
void deriveSubFromItems(int pSubPtr, tySub& s, int nOldSubState) {
  s.nSubState = JIX_CUE_STATE_NOT_SET;
  if (s.nFirstPlayIndex == -1) generatePlayOrder(pSubPtr, true);
  const int start = s.bSubTypeAorP ? s.nCurrPlayIndex : s.nFirstPlayIndex;
  bool bWrapped = false;
  // A list passes over its files in error and plays the others: while it
  // plays it is in the state of what plays, otherwise in error.
  const tyAud* pListError = nullptr;
  for (int k = start; k >= 0;) {
    tyAud& a = aAud[k];
    if (!itemCounts(s, k)) {
      k = a.nNextPlayIndex == start ? -1 : a.nNextPlayIndex;
      continue;
    }
    const int st = a.nAudState;
    if (st == JIX_CUE_STATE_COMPLETED || st == JIX_CUE_STATE_READY || st == JIX_CUE_STATE_SUB_COUNTDOWN_TO_START)
      a.bLoopReleased = false;
    const bool bPassedOver = st == JIX_CUE_STATE_ERROR && s.bSubTypeAorP;
    if (bPassedOver && !pListError) pListError = &a;
    if (st == JIX_CUE_STATE_ERROR && !bPassedOver && s.nSubState != JIX_CUE_STATE_ERROR) {
      s.nSubState = JIX_CUE_STATE_ERROR;
      s.sErrorMsg = a.sErrorMsg;
    }
    if (bPassedOver) {
      // its state is not the list's
    } else if (st < s.nSubState && s.nSubState != JIX_CUE_STATE_ERROR) {
      const int cur = s.nSubState;
      if (st < JIX_CUE_STATE_FADING_IN && (cur == 8 || cur == 9 || cur == 16 || cur == 17)) {
        // another item is playing or in a transition
      } else if (st == JIX_CUE_STATE_NOT_LOADED && s.bSubTypeAorP && s.bStopOrFadeRequested &&
                 !gbStoppingEverything && !fadeEndsInPause(s)) {
        a.nAudState = JIX_CUE_STATE_COMPLETED;
      } else if (st == JIX_CUE_STATE_NOT_LOADED && (cur == JIX_CUE_STATE_COMPLETED || s.bSubTypeAorP)) {
        // items not opened yet do not pull a playlist down
      } else if (nOldSubState == JIX_CUE_STATE_SUB_COUNTDOWN_TO_START && st == JIX_CUE_STATE_READY &&
                 k == s.nFirstPlayIndex) {
        a.nAudState = JIX_CUE_STATE_SUB_COUNTDOWN_TO_START;
        s.nSubState = nOldSubState;
      } else {
        s.nSubState = st;
      }
    } else if (st >= s.nSubState && s.nSubState == JIX_CUE_STATE_READY && isActiveState(st)) {
      s.nSubState = st;
    }
    int next = a.nNextPlayIndex;
    if (next < 0 && s.bSubTypeAorP && s.bVideoRepeat && !bWrapped) {
      next = s.nFirstPlayIndex;
      bWrapped = true;
    }
    if (next == start) break;
    k = next;
  }
  if (pListError && !isActiveState(s.nSubState) &&
      !(s.nSubState == JIX_CUE_STATE_PL_READY && isActiveState(nOldSubState))) {
    s.nSubState = JIX_CUE_STATE_ERROR;
    s.sErrorMsg = pListError->sErrorMsg;
  }
  if (s.bSubTypeAorP) {
    if (s.nAudCount == 0 && s.nSubState == JIX_CUE_STATE_NOT_SET) s.nSubState = JIX_CUE_STATE_COMPLETED;
    if (s.nSubState == JIX_CUE_STATE_PL_READY) s.nSubState = isActiveState(nOldSubState) ? nOldSubState : JIX_CUE_STATE_READY;
    if (s.nSubState == JIX_CUE_STATE_READY && s.nFirstPlayIndex >= 0 &&
        aAud[s.nFirstPlayIndex].nAudState == JIX_CUE_STATE_PL_READY)
      aAud[s.nFirstPlayIndex].nAudState = JIX_CUE_STATE_READY;
  }
}

// Sub-cues without items that are ready as soon as they are not loaded.
bool readyWhenIdle(const tySub& s) {
  return s.bSubTypeE || s.bSubTypeG || (s.bSubTypeI && s.nFirstAudIndex < 0) || s.bSubTypeJ || s.bSubTypeK ||
         s.bSubTypeM || s.bSubTypeN || s.bSubTypeQ || s.bSubTypeT || s.bSubTypeU;
}

void deriveSub(tyCue& c, int pSubPtr, tySub& s, int bIncludeCountingDownSubs) {
  if (s.bSubTypeHasAuds && s.nFirstAudIndex >= 0 && anyItemCounts(s)) {
    if (s.nSubState == JIX_CUE_STATE_SUB_COUNTDOWN_TO_START && !bIncludeCountingDownSubs) return;
    deriveSubFromItems(pSubPtr, s, s.nSubState);
  } else if (s.nSubState == JIX_CUE_STATE_NOT_LOADED) {
    if (s.bSubTypeL) {
      const bool bHeld = s.nLCSubPtr < 0 ||
                         (aSub[s.nLCSubPtr].nSubState == JIX_CUE_STATE_NOT_LOADED && holdsForUnloadedTarget(c));
      if (!bHeld) s.nSubState = JIX_CUE_STATE_READY;
    } else if (s.bSubTypeS) {
      if (!(holdsForUnloadedTarget(c) && sfrTargetNotLoaded(s))) s.nSubState = JIX_CUE_STATE_READY;
    } else if (readyWhenIdle(s)) {
      s.nSubState = JIX_CUE_STATE_READY;
    }
  }
  if (s.nSubState == JIX_CUE_STATE_NOT_SET) s.nSubState = JIX_CUE_STATE_NOT_LOADED;
}

// A cue whose sub-cues are partly not loaded is as far as its furthest one.
bool videoErrorOnly(int pCuePtr, int pSubPtr);

int stateOverAllSubs(int pCuePtr, const tyCue& c) {
  int result = 0, highest = 0;
  for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    const int s = aSub[j].nSubState;
    if (s == JIX_CUE_STATE_ERROR && videoErrorOnly(pCuePtr, j)) continue;
    if (s == JIX_CUE_STATE_READY && result < JIX_CUE_STATE_READY) result = JIX_CUE_STATE_READY;
    if (isActiveState(s) && result < JIX_CUE_STATE_FIRST_ACTIVE) result = s;
    if (s > highest) highest = s;
  }
  return result == 0 ? highest : result;
}

// A video or picture that cannot open leaves its screen black (or on its
// logo) and takes nothing else of the cue with it: its sub-cue's error does
// not stop a cue that has other sub-cues to play.
bool videoErrorOnly(int pCuePtr, int pSubPtr) {
  if (!aSub[pSubPtr].bSubTypeA) return false;
  for (int j = aCue[pCuePtr].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
    if (j != pSubPtr && aSub[j].bExists && !(aSub[j].bSubTypeA && aSub[j].nSubState == JIX_CUE_STATE_ERROR))
      return true;
  return false;
}

thread_local int gnGridFillsFollowing = 0;

}  // namespace

tyGridFillFollows::tyGridFillFollows() { ++gnGridFillsFollowing; }
tyGridFillFollows::~tyGridFillFollows() { --gnGridFillsFollowing; }
bool gridFillFollows() { return gnGridFillsFollowing > 0; }

void setCueState(int pCuePtr, int bIncludeCountingDownSubs, int bIgnoreEditorPreview, int bAlwaysReloadGridRow) {
  if (pCuePtr < 0 || gbClosingDown || gbHoldCueStates) return;
  noteCueRecordsChanged();
  tyCue& c = aCue[pCuePtr];
  // The state work a start left pending for the cue is this.
  c.bCallSetCueState = false;
  const int oldState = c.nCueState;
  c.nCueState = JIX_CUE_STATE_NOT_SET;
  c.bCasMark = false;
  bool hold = false;

  for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    tySub& s = aSub[j];
    if (s.bSubTypeHasAuds && s.nFirstAudIndex >= 0 && !bIgnoreEditorPreview && s.bStartedInEditor) hold = true;
    deriveSub(c, j, s, bIncludeCountingDownSubs);
    if (s.bTimeSubStartedSet && notRunning(s.nSubState)) s.bTimeSubStartedSet = false;
    const bool bSideError = s.nSubState == JIX_CUE_STATE_ERROR && videoErrorOnly(pCuePtr, j);
    if (s.nSubState == JIX_CUE_STATE_ERROR && c.nCueState != JIX_CUE_STATE_ERROR) {
      c.sErrorMsg = s.sErrorMsg;
      if (!bSideError) c.nCueState = JIX_CUE_STATE_ERROR;
    }
    if (c.nCueState != JIX_CUE_STATE_ERROR && !bSideError && !(hold && gbEditorOpen)) {
      if (s.nSubState < c.nCueState) {
        if (c.nCueState > JIX_CUE_STATE_LAST_ACTIVE) c.nCueState = s.nSubState;
      } else if (c.nCueState == JIX_CUE_STATE_READY && isHotkeyKind(c)) {
        c.nCueState = s.nSubState;
      }
    }
    if (s.bCountDownPaused && (s.nSubState <= JIX_CUE_STATE_READY || s.nSubState > JIX_CUE_STATE_LAST_ACTIVE)) {
      resetSubTimeToStart(j);
      s.bCountDownPaused = false;
    }
  }

  // Settled before the clock and the endings below read the state: a cue
  // playing on a later sub-cue must not be taken for one that fell back.
  if (c.nCueState == JIX_CUE_STATE_NOT_LOADED) c.nCueState = stateOverAllSubs(pCuePtr, c);

  // The clock is read only for the start or the end a call marks (never
  // both): most derivations, as a load's, mark neither.
  if (hold) {
    if (!c.bOpenedInEditor) c.nCueState = oldState;
    if (c.nCueState <= JIX_CUE_STATE_READY) {
      c.qTimeCueStarted = 0;
      c.bTimeCueStartedSet = false;
    }
  } else if (isActiveState(c.nCueState) && !c.bTimeCueStartedSet) {
    c.qTimeCueStarted = sysMilliseconds();
    c.bTimeCueStartedSet = true;
    c.qTimeCueLastStarted = c.qTimeCueStarted;
    c.nCueStartSeqNo = ++gnStartSeqNo;
    gnLastPlayingCue = pCuePtr;
    gnLastPlayingSeqNo = c.nCueStartSeqNo;
  }

  const int st = c.nCueState;
  // A cue taken back from being set aside (a time of day given under the
  // profile in force, or another profile chosen) or out of an error (its
  // file found again) never ran: marking an end would start the cues that
  // follow its end. One that had ended already (put back to ready when the
  // Go moves back over it) ends no second time: its production-timer action
  // would run again. Nor does a cue stood by (the Go passed over it, which
  // counts as its end) end again when the standby is cancelled; played from
  // the standby, its real end is the end of that same run, so the action it
  // took at the standby is not taken again there.
  const bool bEndedAlready = oldState == JIX_CUE_STATE_STANDBY || oldState == JIX_CUE_STATE_COMPLETED;
  const bool bFellBack = st <= JIX_CUE_STATE_READY && oldState >= JIX_CUE_STATE_FIRST_ACTIVE &&
                         oldState != JIX_CUE_STATE_NOT_SET && oldState != JIX_CUE_STATE_IGNORED &&
                         oldState != JIX_CUE_STATE_ERROR && !bEndedAlready;
  // A run from the standby goes back to the standby when it ends, passing
  // through ready: the action the standby took still stands for it.
  const bool bStillStandbyCue = pCuePtr == gnStandbyCue && c.nStandby == 1;
  if (st == JIX_CUE_STATE_COMPLETED || st == JIX_CUE_STATE_STANDBY || bFellBack) {
    if (!c.bTimeCueEndedSet) {
      c.qTimeCueEnded = sysMilliseconds();
      c.bTimeCueEndedSet = true;
      c.bEndedInStopAll = gbStoppingEverything;
    }
    if (c.bClearLinksReqd) clearLinksForCue(pCuePtr);
    if (!hold) {
      const bool bTakenAtStandby = c.bEndActionTakenAtStandby;
      if (st != oldState && !bEndedAlready && !bTakenAtStandby && c.nProdTimerAction != 0)
        processProdTimerAction(c.nProdTimerAction, 1, pCuePtr);
      c.bEndActionTakenAtStandby = st == JIX_CUE_STATE_STANDBY || (bTakenAtStandby && bStillStandbyCue);
      if (c.bPlayingWhenRepositioned)
        samAddRequest("setCueState", JIX_SAM_RESET_INITIAL_STATE_OF_CUE, pCuePtr, 0.0f, c.nRepositionedToCue);
      if (st == JIX_CUE_STATE_COMPLETED && c.nActivationMethod == JIX_ACT_TIME) c.nActivationMethodReqd = JIX_ACT_MAN;
    }
    c.bEndedSinceLastPlay = true;
  }
  if (notRunning(st)) {
    c.qTimeCueStarted = 0;
    c.bTimeCueStartedSet = false;
    if (st <= JIX_CUE_STATE_READY && !bStillStandbyCue)
      c.bEndActionTakenAtStandby = false;  // put back for a run of its own
    if (st <= JIX_CUE_STATE_READY && oldState >= JIX_CUE_STATE_COUNTDOWN_TO_START && oldState <= JIX_CUE_STATE_LAST_ACTIVE)
      c.bEndedSinceLastPlay = true;
  }
  if (st != oldState || bAlwaysReloadGridRow) {
    if (gnGridFillsFollowing == 0) samAddRequest("setCueState", JIX_SAM_LOAD_GRID_ROW, pCuePtr);
    markCueForPanels(c, kDispPanelStateChanged);
  }
  if (c.bCuePaused && (st <= JIX_CUE_STATE_READY || st > JIX_CUE_STATE_LAST_ACTIVE)) c.bCuePaused = false;
  if (!hold && c.bEndedSinceLastPlay && c.nActivationMethod == JIX_ACT_HK_TOGGLE && !c.bHibernatesOthers) {
    const int h = getHotkeyPtrForCuePtr(pCuePtr);
    if (h >= 0 && hotkeyToggleOn(h)) {
      setHotkeyToggle(h, false);
      samAddRequest("setCueState", JIX_SAM_DISPLAY_OR_HIDE_HOTKEYS);
    }
  }
  // A held cue's state put back above is settled too.
  if (c.nCueState == JIX_CUE_STATE_NOT_LOADED) c.nCueState = stateOverAllSubs(pCuePtr, c);
  // A connected remote app hears the state the cue is left in. Asked each
  // time, not only when this pass changed it: a state set directly before it
  // (a standby cue taken over is completed so) would otherwise never be told;
  // the push itself goes only when the app's state differs from the last one.
  sendRAICueStateIfReqd(pCuePtr, 0);
  if (c.nCueState != oldState && gpfnCueStateObserver) gpfnCueStateObserver(pCuePtr, oldState, c.nCueState);
  if (c.nCueState == JIX_CUE_STATE_COMPLETED && oldState != JIX_CUE_STATE_COMPLETED && savedFamily(c) != 0)
    setInitCueStates(pCuePtr, pCuePtr, 0, 1, 0);
}

// The trace of states is not kept; the hook stays for its callers.
void listCueStates(int, int) {}

int lastPlayingCue() {
  auto plays = [](int c) { return c >= 1 && c <= gnLastCue && isActiveState(aCue[c].nCueState); };
  // The place is taken when the cue starts; the editor may since have moved
  // another playing cue into it, which its start number tells apart.
  if (plays(gnLastPlayingCue) && aCue[gnLastPlayingCue].nCueStartSeqNo == gnLastPlayingSeqNo) return gnLastPlayingCue;
  gnLastPlayingCue = -1;
  for (int c = 1; c <= gnLastCue; c++)
    if (plays(c) && (gnLastPlayingCue < 0 || aCue[c].nCueStartSeqNo > aCue[gnLastPlayingCue].nCueStartSeqNo))
      gnLastPlayingCue = c;
  gnLastPlayingSeqNo = gnLastPlayingCue >= 0 ? aCue[gnLastPlayingCue].nCueStartSeqNo : -1;
  return gnLastPlayingCue;
}
