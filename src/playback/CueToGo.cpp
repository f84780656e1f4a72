// The cue to go, the cue-list position and its repositionings, and the
// activation method in force of auto-start cues.
#include "playback/Threads.h"

#include "audio/DeviceState.h"
#include "audio/Gapless.h"
#include "common/DisplayTexts.h"
#include "common/Labels.h"
#include "control/RemoteApp.h"
#include "mainwin/CueGrid.h"
#include "mainwin/RequestWord.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/sys/Sys.h"
#include "playback/StatusCheck.h"
#include "playback/sam.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "playback/WorkerThreads.h"

int gnGoButtonState = 0;
int gnCueToGoRowNo = -1;
int gnHighlightedCue = -1;
int gnNonLinearCue = -1;
int gnGoingToNonLinearCue = -1;
bool gbInSetCueToGo = false;
bool gbCueListMovedForDMX = false;

namespace {

// The ids of the cues gnGridClickCue, gnNonLinearCue, the standby cue and
// the held note's cue named when set: an edit moves cues, the pointers keep
// their places.
int gnGridClickCueId = -1;
int gnNonLinearCueId = -1;
int gnStandbyCueId = -1;
int gnNoteHotkeyCueId = -1;

int idOfCue(int pCuePtr) { return pCuePtr >= 1 && pCuePtr <= gnLastCue ? aCue[pCuePtr].nCueId : -1; }

// The id of the cue the Go was last set on (-1 for the end of the list).
// The Go is kept by its place in the list: an edit that puts another cue
// there (a cue moved, put in or taken out before it) could leave it on a
// cue that has played, or past one that has not.
int gnCueToGoId = -1;

int cueOfId(int nCueId) {
  for (int i = 1; nCueId >= 0 && i <= gnLastCue; i++)
    if (aCue[i].nCueId == nCueId) return i;
  return -1;
}

// A played cue the editor shows counts as played: it is ready for the
// editor's previews only.
bool startedOrPlayed(const tyCue& c) {
  const int s = c.nCueState;
  return c.bCompletedWhenEdited || s == JIX_CUE_STATE_COMPLETED ||
         (s >= JIX_CUE_STATE_COUNTDOWN_TO_START && s <= JIX_CUE_STATE_LAST_ACTIVE);
}

// None worked out yet (0, as a load leaves it) is nothing to keep.
bool anotherCueInTheGosPlace() {
  return gnCueToGo >= 1 && (idOfCue(gnCueToGo) != gnCueToGoId || gnCueToGo > gnCueEnd);
}

void followToCue(int& rCuePtr, int nCueId) {
  if (rCuePtr < 1 || nCueId < 0 || idOfCue(rCuePtr) == nCueId) return;
  rCuePtr = -1;
  for (int i = 1; i <= gnLastCue; i++)
    if (aCue[i].nCueId == nCueId) rCuePtr = i;
}

constexpr int kOpenNextCuesDelayMs = 500;
constexpr int kLockSiteGoToCue = 30;
constexpr int kLockSiteGoToCueNonLinear = 3101;

bool isRunning(int s) { return s >= JIX_CUE_STATE_COUNTDOWN_TO_START && s <= JIX_CUE_STATE_LAST_ACTIVE; }
bool isHotkeyKind(const tyCue& c) { return c.bHotkey || c.bExtAct || c.bCallable; }
bool isManual(int nMethod) { return nMethod == JIX_ACT_MAN || nMethod == JIX_ACT_MAN_PLUS_CONF; }
// An automatic start with no moment the program could start it at: at a cue
// point (nothing names the follower's cue point) or at no position at all,
// as a stored file may hold. Nothing starts such a cue by itself, so the Go
// steps to it rather than passing it over for good ("a+c" still waits for
// its confirmation once gone).
bool autoStartWithoutMoment(const tyCue& c) {
  const int m = c.nActivationMethodReqd;
  return (m == JIX_ACT_AUTO || m == JIX_ACT_AUTO_PLUS_CONF) && (c.nAutoActPosn < 1 || c.nAutoActPosn > 4);
}
bool isGoStep(const tyCue& c) { return isManual(c.nActivationMethodReqd) || autoStartWithoutMoment(c); }
// The run modes in which every cue is non-linear.
bool nonLinearOnly() { return grProd.nRunMode == 1 || grProd.nRunMode == 2; }
bool playsMedia(const tySub& s) { return s.bSubTypeA || s.bSubTypeF || s.bSubTypeP; }

bool cueHoldsMedia(int pCuePtr) {
  for (int j = aCue[pCuePtr].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
    if (playsMedia(aSub[j])) return true;
  return false;
}

// Whether the cue may start while an exclusive cue is active: only when it
// (or a cue it calls) plays no media.
bool okToGoOverExclusive(int pCuePtr) {
  for (int j = aCue[pCuePtr].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    const tySub& s = aSub[j];
    if (playsMedia(s)) return false;
    if (s.bSubTypeQ) {
      const int called = getCuePtr(s.sCallCue);
      if (called > 0 && cueHoldsMedia(called)) return false;
    }
  }
  return true;
}

// Whether an enabled exclusive cue runs; rbAnyRunning whether any enabled cue does.
bool exclusiveCueRunning(bool& rbAnyRunning) {
  for (int i = 1; i <= gnLastCue; i++) {
    const tyCue& c = aCue[i];
    if (!c.bCueCurrentlyEnabled || !isRunning(c.nCueState)) continue;
    rbAnyRunning = true;
    if (c.bExclusive) return true;
  }
  return false;
}

bool anySubNotLoaded(int pCuePtr) {
  for (int j = aCue[pCuePtr].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
    if (aSub[j].nSubState == JIX_CUE_STATE_NOT_LOADED) return true;
  return false;
}

// A played cue the editor shows is ready only for the editor's previews: it
// is put back at its end when the editor leaves it.
bool qualifiesAsCueToGo(const tyCue& c) {
  return c.bCueCurrentlyEnabled && !c.bCompletedWhenEdited && c.nCueState != JIX_CUE_STATE_IGNORED && !c.bAutoStartHeld &&
         isGoStep(c) && c.nCueState <= JIX_CUE_STATE_READY && !isHotkeyKind(c);
}

// The Go state of a cue to go that is kept (GoToCue without moving the Go
// pointer). The cue found may be another one (the list moved before the
// Go): what may play over an exclusive cue is asked of the kept cue.
void goStateForKeptCue(bool bExclActive) {
  if (gnCueToGo == gnCueEnd || gnCueToGo < 1 || gnCueToGo > gnLastCue) {
    gnGoButtonState = 3;
    gnCueToGoRowNo = gnGrdCuesEndRow;
    return;
  }
  const int st = aCue[gnCueToGo].nCueState;
  if (st <= JIX_CUE_STATE_BUFFERING || (bExclActive && !okToGoOverExclusive(gnCueToGo)))
    gnGoButtonState = 2;
  else
    gnGoButtonState = 1;
  gnCueToGoRowNo = aCue[gnCueToGo].nGrdCuesRow;
}

// Cues before the repositioning target: completed, or left in standby. A
// standby cue at or after the target is reset with the cues from it on, so
// the latest standby cue before the target takes its place.
void closeOrStandbyEarlierCue(int i, int nTarget) {
  tyCue& c = aCue[i];
  if (c.bPlayingWhenRepositioned) {
    c.bPlayingWhenRepositioned = false;
    c.nRepositionedToCue = grCueDef.nRepositionedToCue;
  }
  if (isActiveState(c.nCueState)) return;
  bool bClose = true, bStandby = false;
  const int prevStandby = gnStandbyCue;
  if (c.nStandby == 1 && (gnStandbyCue < 0 || gnStandbyCue >= nTarget || i >= gnStandbyCue)) {
    bStandby = true;
    bClose = false;
  }
  if (isHotkeyKind(c) || c.nActivationMethodReqd == JIX_ACT_TIME) bClose = false;
  if (bStandby) {
    setStandbyCue(i);
    if (prevStandby >= 0 && prevStandby < i) {
      closeCue(prevStandby, false, false);
      setCueState(prevStandby);
      updateGrid(prevStandby);
    }
    for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      tySub& s = aSub[j];
      if (s.bSubTypeHasAuds)
        for (int k = s.nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) aAud[k].nAudState = JIX_CUE_STATE_STANDBY;
      s.nSubState = JIX_CUE_STATE_STANDBY;
    }
    setCueState(i);
    updateScreenForCue(i, 1);
  } else if (bClose) {
    closeCue(i, false, false);
    for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      const tySub& s = aSub[j];
      if (s.bSubTypeHasAuds)
        for (int k = s.nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) endOfAud(k, JIX_CUE_STATE_COMPLETED);
      endOfSub(j, JIX_CUE_STATE_COMPLETED);
    }
    setCueState(i);
    updateScreenForCue(i, 0);
  }
}

// Memo sub-cues of later cues do not stay up once the list is repositioned before them.
void stopLaterMemos(int i) {
  const tyCue& c = aCue[i];
  if ((c.nActivationMethod & (JIX_ACT_EXT_BIT | JIX_ACT_HOTKEY_BIT)) != 0 || !c.bSubTypeE) return;
  bool bAny = false;
  for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    if (!aSub[j].bSubTypeE || !isActiveState(aSub[j].nSubState)) continue;
    stopSub(j, "E", false, false, false, true);
    endOfSub(j, JIX_CUE_STATE_NOT_LOADED);
    bAny = true;
  }
  if (bAny) {
    setCueState(i);
    updateScreenForCue(i, 0);
  }
}

}  // namespace

void setCueToGo(int bDeferGoButton, int nOpenFromCue) {
  gbInSetCueToGo = true;
  bool bOkToGo = true, bFound = false, bAnyActive = false, bAnyRunning = false;
  const int origCue = gnCueToGo;
  const bool bWasGoInProgress = gbGoInProgress;
  // A running exclusive cue holds back a cue to go that plays media however
  // it was chosen (a grid click, a non-linear go-to): the Go refuses to
  // start it, so an enabled Go button would do nothing.
  const bool bExclActive = exclusiveCueRunning(bAnyRunning);

  if (grProd.nGridClickAction == 1 && gnGridClickCue >= 0) {
    if (gnGridClickCue <= gnLastCue) {
      gnCueToGo = gnGridClickCue;
      bFound = true;
    }
  } else if (grProd.nRunMode != 0 && gnNonLinearCue > 0) {
    if (gnNonLinearCue <= gnLastCue && !isActiveState(aCue[gnNonLinearCue].nCueState)) {
      gnCueToGo = gnNonLinearCue;
      bFound = true;
    }
  } else {
    // Only the cue the list comes to waits for its loading while cues play
    // (pre-loading of the next manual cue only); a clicked or gone-to cue
    // is loaded at once.
    bAnyActive = bAnyRunning;
    for (int i = 1; i <= gnLastCue; i++) {
      const tyCue& c = aCue[i];
      if (c.bCueCurrentlyEnabled && isRunning(c.nCueState)) continue;
      if (qualifiesAsCueToGo(c)) {
        gnCueToGo = i;
        bFound = true;
        break;
      }
    }
  }

  if (bFound) {
    gbGoInProgress = false;
    gnCueToGoRowNo = aCue[gnCueToGo].nGrdCuesRow;
    const int cue = gnCueToGo;
    if (bExclActive) bOkToGo = okToGoOverExclusive(cue);
    if (aCue[cue].nCueState == JIX_CUE_STATE_NOT_LOADED && !(grProd.bPreLoadNextManualOnly && bAnyActive) &&
        anySubNotLoaded(cue))
      loadOneCue(cue);
    if (aCue[cue].nCueState <= JIX_CUE_STATE_BUFFERING)
      gnGoButtonState = 2;
    else if (bExclActive && !bOkToGo)
      gnGoButtonState = ctrlOverridesExclusiveCue() ? 1 : 2;
    else
      gnGoButtonState = 1;
    if (gnGoButtonState == 1 && cue != origCue) {
      setInitCueStates(cue, cue, 1, 1, 0);
      samAddRequest("setCueToGo", JIX_SAM_OPEN_NEXT_CUES, cue, 0.0f, nOpenFromCue, "",
                    sysMilliseconds() + kOpenNextCuesDelayMs);
    }
  } else {
    gnGoButtonState = 3;
    gnCueToGo = gnCueEnd;
    gbGoInProgress = false;
    gnCueToGoRowNo = gnGrdCuesEndRow;
  }

  if (gnCueToGo >= 0 && gnCueToGo <= gnLastCue && aCue[gnCueToGo].bNonLinearCue &&
      aCue[gnCueToGo].nActivationMethod != JIX_ACT_AUTO && aCue[gnCueToGo].nActivationMethod != JIX_ACT_AUTO_PLUS_CONF)
    resetRelatedCueActivationMethodReqd(gnCueToGo);
  if (bDeferGoButton) {
    gbCallSetGoButton = true;
  } else {
    // The Go stays where it was, and so does a Go still waiting for its
    // next cue to go: a Go that came now would start the kept cue again.
    gnCueToGo = origCue;
    goStateForKeptCue(bExclActive);
    gbGoInProgress = bWasGoInProgress;
  }
  // A Go that waits is for the next cue to go, which the Go before it asked
  // to be worked out. A list moved without moving the Go (a cue played out
  // of order) works nothing out: taken here, the waiting Go would start the
  // cue being played out of order a second time, so it waits on.
  if (gbGoPending && bDeferGoButton) {
    gbGoPending = false;
    if (gnGoButtonState == 1) {
      carryOutPendingGo();
      // The Go carried out works out its own next cue to go now: asked of
      // the main thread from within this working out, the request would not
      // be served, and the Go would stay in progress.
      if (gbGoInProgress) setCueToGo(1, -1);
    }
  }
  gnCueToGoId = idOfCue(gnCueToGo);
  gbCallSetNavigateButtons = true;
  gbInSetCueToGo = false;
}

void GoToCue(int pCuePtr, int bMoveGoPointer, int bShowRepositioning) {
  if (pCuePtr < 0 || pCuePtr >= aCue.size()) {
    displayFatalErrorAndExit("GoToCue", "Subscript out of range (error 6)",
                             "index " + std::to_string(pCuePtr) + ", bound " + std::to_string(aCue.size() - 1) +
                                 ", aCue(), gnLastCue=" + std::to_string(gnLastCue));
  }
  if (pCuePtr <= gnLastCue && aCue[pCuePtr].bNonLinearCue) {
    goToCueNonLinear(pCuePtr, 1);
    return;
  }
  CueListLock lock(kLockSiteGoToCue);
  const bool bMain = onMainThread();
  if (bMain) {
    WMN_disableGoButtons();
    if (bShowRepositioning) WMN_setStatusField(Lang("Common", "Repositioning"), 4, 0);
  }
  gbCueListMovedForDMX = true;
  if (bMoveGoPointer) gnHighlightedCue = -1;
  // Where the list also runs linearly, the list moved to a linear cue takes
  // the Go from the non-linear cue last gone to: kept, the Go (and a stop
  // of everything) would go back to that cue whatever the operator chose.
  if (bMoveGoPointer && !nonLinearOnly()) {
    gnNonLinearCue = -1;
    gnNonLinearCueId = -1;
  }

  for (int i = 1; i < pCuePtr && i <= gnLastCue; i++) closeOrStandbyEarlierCue(i, pCuePtr);
  for (int i = pCuePtr + 1; i <= gnLastCue; i++) stopLaterMemos(i);
  for (int i = pCuePtr; i <= gnLastCue; i++) resetInitialStateOfCue(i, pCuePtr);
  resetAllActivationMethodReqdEtc();
  setTimeBasedCues(-1);
  resetGaplessFirstAudPtrsIfReqd();
  openNextCues(pCuePtr, -1, pCuePtr, 1, bMoveGoPointer, -1, 0);
  gbCallLoadDispPanels = true;
  if (bMoveGoPointer) {
    setCueToGo(1, -1);
    gnHighlightedCue = pCuePtr;
  } else {
    setCueToGo(0, -1);
  }
  gbCallSetGoButton = true;
  if (pCuePtr <= gnLastCue) updateGrid(pCuePtr);
  if (bMain) {
    setGoButton();
    sendRAICurrCueAndNextCue(0);
  }
  if (bMain && bShowRepositioning) samAddRequest("GoToCue", JIX_SAM_HIDE_WARNING_MSG);
  listCueStates(pCuePtr, 0);
}

void setGridClickCue(int pCuePtr) {
  gnGridClickCue = pCuePtr;
  gnGridClickCueId = idOfCue(pCuePtr);
}

void setStandbyCue(int pCuePtr) {
  gnStandbyCue = pCuePtr;
  gnStandbyCueId = idOfCue(pCuePtr);
}

void setNoteHotkeyCue(int pCuePtr) {
  gnNoteHotkeyCuePtr = pCuePtr;
  gnNoteHotkeyCueId = idOfCue(pCuePtr);
}

void followGoCuesToCues() {
  followToCue(gnGridClickCue, gnGridClickCueId);
  followToCue(gnNonLinearCue, gnNonLinearCueId);
  followToCue(gnStandbyCue, gnStandbyCueId);
  // No held note is 0, not -1.
  followToCue(gnNoteHotkeyCuePtr, gnNoteHotkeyCueId);
  if (gnNoteHotkeyCuePtr < 0) gnNoteHotkeyCuePtr = 0;
  // The cue to go is looked at again once the edit is done.
  if (anotherCueInTheGosPlace()) setMainThreadRequest(JIX_MTR_FIND_CUE_TO_GO_AFTER_EDIT);
}

void findCueToGoAfterEdit() {
  if (!anotherCueInTheGosPlace()) return;
  const int nWas = gnCueToGo;
  // The Go's cue now before its place (moved up, or cues before it taken
  // out) takes the Go with it; cues put in before it keep the place, and
  // the first of them is the next cue. A place that now holds a cue that
  // has started or played, or lies past the end, has the Go worked out
  // afresh: the first cue not yet played.
  int p = gnCueToGo;
  const int nOwn = cueOfId(gnCueToGoId);
  if (nOwn >= 1 && nOwn < p) p = nOwn;
  if (gnGoButtonState != 3 && p >= 1 && p <= gnLastCue && !startedOrPlayed(aCue[p])) {
    gnCueToGo = p;
    gnCueToGoId = idOfCue(p);
    gnCueToGoRowNo = aCue[p].nGrdCuesRow;
    gbCallSetGoButton = true;
  } else {
    setCueToGo(1, -1);
  }
  if (!gridFilled()) return;
  for (const int i : {nWas, gnCueToGo})
    if (i >= 1 && i <= gnLastCue) loadGridRow(i);
}

void goToCueNonLinear(int pCuePtr, int bMoveGoPointer) {
  gnNonLinearCue = gnGoingToNonLinearCue = pCuePtr;
  gnNonLinearCueId = idOfCue(pCuePtr);
  if (pCuePtr <= 0 || pCuePtr > gnLastCue) {
    // Going nowhere: a later opening run must not take the place for a cue
    // an edit may put there.
    gnGoingToNonLinearCue = -1;
    return;
  }
  CueListLock lock(kLockSiteGoToCueNonLinear);
  if (onMainThread()) WMN_disableGoButtons();
  if (bMoveGoPointer) gnHighlightedCue = -1;
  tyCue& c = aCue[pCuePtr];
  if (c.nCueState == JIX_CUE_STATE_NOT_LOADED || c.nCueState >= JIX_CUE_STATE_COMPLETED) loadOneCue(pCuePtr);
  setInitCueStates(pCuePtr, pCuePtr, 1, 1, 1);
  if (!isActiveState(c.nCueState)) {
    applyActivationInForce(pCuePtr, pCuePtr);
    for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) resetSubRunTimes(j, true, false);
    c.qTimeCueStarted = c.qTimeCueEnded = 0;
    c.bTimeCueStartedSet = c.bTimeCueEndedSet = c.bEndedInStopAll = false;
  }
  setCueState(pCuePtr);
  resetRelatedCueActivationMethodReqd(pCuePtr);
  setTimeBasedCues(-1);
  gbCallLoadDispPanels = true;
  if (bMoveGoPointer) {
    setCueToGo(1, -1);
    gnHighlightedCue = pCuePtr;
  }
  updateGrid(pCuePtr);
  gnGoingToNonLinearCue = -1;
}

int goToCueLabel(const std::string& sLabel, int bMoveGoPointer) {
  for (int i = 1; i <= gnLastCue; i++) {
    if (aCue[i].sCue != sLabel || !aCue[i].bCueCurrentlyEnabled) continue;
    GoToCue(i, bMoveGoPointer, 0);
    return i;
  }
  return -1;
}

int getNextManualCue(int pCuePtr) {
  if (nonLinearOnly()) return -1;
  for (int i = pCuePtr + 1; i <= gnLastCue; i++)
    if (aCue[i].bCueCurrentlyEnabled && isGoStep(aCue[i])) return i;
  return -1;
}

int getFirstEnabledCue() {
  for (int i = 1; i <= gnLastCue; i++)
    if (aCue[i].bCueCurrentlyEnabled) return i;
  return 1;
}

void setCuePosition(int pCuePtr) {
  if (!onMainThread()) {
    samAddRequest("setCuePosition", JIX_SAM_SET_CUE_POSITION, pCuePtr);
    return;
  }
  if (gridFilled() && !gbStoppingEverything) setGridRow(pCuePtr);
  resetCueStates(pCuePtr, 0);
  openNextCues(pCuePtr, -1, -2, 0, 1, -1, 0);
  gbCallLoadDispPanels = true;
  setCueToGo(1, -1);
  highlightLine(pCuePtr);
  gnHighlightedCue = pCuePtr;
  gbCallSetNavigateButtons = true;
  // The keyboard focus is left to the caller: the repositioning after a stop
  // or a device rebuild, the only one, gives it to the cue grid next (an
  // outside control's action leaves it where it is), so a move to the main
  // window's hidden field here would only be taken away again.
}

void resetRelatedCueActivationMethodReqd(int pCuePtr) {
  if (pCuePtr < 0 || pCuePtr > gnLastCue) return;
  for (int i = 1; i <= gnLastCue; i++) {
    tyCue& c = aCue[i];
    if (i == pCuePtr || c.nAutoActPosn == 4 || c.nAutoActCuePtr != pCuePtr) continue;
    if (c.nActivationMethod != JIX_ACT_AUTO && c.nActivationMethod != JIX_ACT_AUTO_PLUS_CONF) continue;
    c.nActivationMethodReqd = c.nActivationMethod;
    c.bCueStartedOnce = false;
    c.bAutoStartHeld = false;
  }
  aCue[pCuePtr].nActivationMethodReqd = aCue[pCuePtr].nActivationMethod;
  aCue[pCuePtr].bAutoStartHeld = false;
  noteCueRecordsChanged();
}

void resetAllActivationMethodReqdEtc() {
  for (int i = 1; i <= gnLastCue; i++) {
    tyCue& c = aCue[i];
    const bool bAutoSaved = c.nActivationMethod == JIX_ACT_AUTO || c.nActivationMethod == JIX_ACT_AUTO_PLUS_CONF;
    if (c.nActivationMethodReqd != c.nActivationMethod && isManual(c.nActivationMethodReqd) && bAutoSaved &&
        c.nAutoActCuePtr >= 0 && aCue[c.nAutoActCuePtr].nCueState <= JIX_CUE_STATE_READY) {
      c.nActivationMethodReqd = c.nActivationMethod;
      c.bCueStartedOnce = grCueDef.bCueStartedOnce;
      c.bAutoStartHeld = grCueDef.bAutoStartHeld;
      noteCueRecordsChanged();
    }
    for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      aSub[j].bSubBusy = grSubDef.bSubBusy;
      if (aSub[j].bSubTypeHasAuds)
        for (int k = aSub[j].nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex)
          aAud[k].bStopInProgress = grAudDef.bStopInProgress;
    }
  }
}

void noteProdLoaded() {
  CueListLock lock(kLockSiteGoToCue);
  gqTimeProdLoaded = sysMilliseconds();
  gbTimeProdLoadedSet = true;
  // A repositioning later in the show turns these cues manual: the load is
  // the one moment they follow.
  bool bArmed = false;
  for (int i = 1; i <= gnLastCue; i++) {
    tyCue& c = aCue[i];
    const int m = c.nActivationMethod;
    if (c.nAutoActPosn != 4 || (m != JIX_ACT_AUTO && m != JIX_ACT_AUTO_PLUS_CONF) || c.bCueStartedOnce ||
        c.nActivationMethodReqd == m)
      continue;
    c.nActivationMethodReqd = m;
    bArmed = true;
  }
  if (!bArmed) return;
  noteCueRecordsChanged();
  setCueToGo(1, -1);
}

void applyActivationInForce(int pCuePtr, int nTargetCue) {
  tyCue& c = aCue[pCuePtr];
  if (c.nAutoActPosn == 4) {
    c.nActivationMethodReqd = JIX_ACT_MAN;
    return;
  }
  if (c.nAutoActCueSelType == 1) setCuePtrForAutoStartPrevCueType(pCuePtr);
  if (c.nActivationMethod == JIX_ACT_AUTO && c.nAutoActCuePtr < nTargetCue)
    c.nActivationMethodReqd = JIX_ACT_MAN;
  else if (c.nActivationMethod == JIX_ACT_AUTO_PLUS_CONF && c.nAutoActCuePtr < nTargetCue)
    c.nActivationMethodReqd = JIX_ACT_MAN_PLUS_CONF;
  else
    c.nActivationMethodReqd = c.nActivationMethod;
  noteCueRecordsChanged();
}
