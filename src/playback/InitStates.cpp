// Initial states of cues, sub-cues and items, and the resets of a
// repositioning and of a paused countdown.
#include "playback/GoControl.h"
#include "playback/Threads.h"

#include "common/StringUtils.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/SharedConsts.h"
#include "platform/sys/Sys.h"
#include "playback/StatusCheck.h"
#include "playback/sam.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"

void releaseStandbyCue() {
  gnStandbyCue = -1;
  WMN_setStandbyGo(false, Lang("Menu", "mnuStandbyGo"));
}

namespace {


bool isHotkeyKind(const tyCue& c) { return c.bHotkey || c.bExtAct || c.bCallable; }
// The on-demand run modes hold a stop/fade/release back while a target is not loaded.
bool holdsForUnloadedTarget(const tyCue& c) {
  return grProd.nRunMode == 1 || (grProd.nRunMode == 3 && c.bNonLinearCue);
}

int sfrInitialState(const tyCue& c, const tySub& s) {
  if (holdsForUnloadedTarget(c))
    for (int r = 0; r < 5; r++) {
      const int t = s.nSFRCuePtr[r];
      if ((s.nSFRCueType[r] == 12 || s.nSFRCueType[r] == 11) && t >= 0 &&
          aCue[t].nCueState == JIX_CUE_STATE_NOT_LOADED)
        return JIX_CUE_STATE_NOT_LOADED;
    }
  return JIX_CUE_STATE_READY;
}

// An item's state from its media: open, closed with its file there, or missing.
void setInitItemState(int k, bool bSkipIfActive, bool bStandbyHeld) {
  tyAud& a = aAud[k];
  a.bPlayNextAudDone = false;
  if (a.bAudTypeI) {
    a.nFileFormat = 5;
    if (a.nFileState == 1) {
      if (!bStandbyHeld) a.nAudState = JIX_CUE_STATE_READY;
    } else {
      a.nAudState = JIX_CUE_STATE_NOT_LOADED;
    }
    return;
  }
  if (bSkipIfActive && isActiveState(a.nAudState) && a.nAudState != JIX_CUE_STATE_HIBERNATING) return;
  if (a.nFileState == 1) {
    if (bStandbyHeld) return;
    if (a.bAudTypeAorP && a.nPrevPlayIndex >= 0)
      a.nAudState = JIX_CUE_STATE_PL_READY;
    else if (a.nAudState != JIX_CUE_STATE_BUFFERING)
      a.nAudState = JIX_CUE_STATE_READY;
  } else if (a.bAudPlaceHolder) {
    a.nAudState = JIX_CUE_STATE_READY;
  } else if (fileExistsDuringLoad(a.sFileName)) {
    // A file that is there but would not open keeps its error and its text
    // rather than looking merely not loaded (the next open tries it again);
    // a file that was missing and is back is simply not loaded.
    const bool bOpenFailed = a.nAudState == JIX_CUE_STATE_ERROR && !a.sErrorMsg.empty() && !a.bFileNotFoundSet;
    if (!bOpenFailed) a.nAudState = JIX_CUE_STATE_NOT_LOADED;
  } else {
    a.nAudState = JIX_CUE_STATE_ERROR;
    a.sErrorMsg = LangWithParams("Errors", "FileNotFound", a.sFileName);
    a.bFileNotFoundSet = true;
  }
}

void setInitSubWithoutItems(int j, const tyCue& c) {
  tySub& s = aSub[j];
  if (s.bSubTypeA || s.bSubTypeP) {
    if (s.bSubPlaceHolder) s.nSubState = JIX_CUE_STATE_READY;
    return;
  }
  if (s.bSubTypeE || s.bSubTypeG || s.bSubTypeI || s.bSubTypeJ || s.bSubTypeK || s.bSubTypeM || s.bSubTypeN ||
      s.bSubTypeQ || s.bSubTypeR || s.bSubTypeT || s.bSubTypeU) {
    s.nSubState = JIX_CUE_STATE_READY;
  } else if (s.bSubTypeL) {
    const bool bHeld = s.nLCSubPtr < 0 ||
                       (aSub[s.nLCSubPtr].nSubState == JIX_CUE_STATE_NOT_LOADED && grProd.nRunMode == 1);
    s.nSubState = bHeld ? JIX_CUE_STATE_NOT_LOADED : JIX_CUE_STATE_READY;
  } else if (s.bSubTypeS) {
    s.nSubState = sfrInitialState(c, s);
  } else {
    const bool bLinear = grProd.nRunMode == 0 || (grProd.nRunMode == 3 && c.bNonLinearCue);
    endOfSub(j, bLinear ? JIX_CUE_STATE_COMPLETED : JIX_CUE_STATE_NOT_LOADED);
  }
}

// The pause time moved on for one sub-cue (steps shared by the sub-cue's and
// the cue's resume). A list item waiting out its wait transition is paused
// as an item, and its own resume moves its wait on.
void movePausedSub(tySub& s, int64_t paused) {
  // A memo, lighting, control-send or timecode sub-cue counts the time it
  // stood paused at its own resume.
  const bool bCountsOwnPause = s.bSubTypeE || s.bSubTypeK || s.bSubTypeM || s.bSubTypeU;
  if (s.nSubState >= JIX_CUE_STATE_COUNTDOWN_TO_START && s.nSubState <= JIX_CUE_STATE_LAST_ACTIVE && !bCountsOwnPause)
    s.nSubTotalTimeOnPause += static_cast<int>(paused);
  if (s.nSubState == JIX_CUE_STATE_SUB_COUNTDOWN_TO_START) s.qTimeToStartSub += paused;
}

}  // namespace

void resetSubRunTimes(int j, bool bFull, bool bPassCount) {
  tySub& s = aSub[j];
  if (s.bSubTypeHasAuds) {
    s.nSubTimePlayed = 0;
    for (int k = s.nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) {
      tyAud& a = aAud[k];
      // Back at its start, in its own positions: they count from its earliest point.
      a.nRelFilePos = a.nCurrStartAt - a.nAbsMin;
      a.nCuePos = a.nManualOffset = a.nLastCuePos = 0;
      // The passes of the last run no longer count in the time shown.
      a.nPrevPassesTime = 0;
      a.nRelPassStart = a.nRelStartAt;
      a.nTotalTimeOnPause = a.nPriorTimeOnPause = 0;
      a.nPreFadeOutTimeOnPause = a.nPreFadeInTimeOnPause = a.nTimeOnPauseWhenPaused = 0;
    }
    if (bFull && s.bSubTypeAorP) {
      s.nCurrPlayIndex = s.nFirstPlayIndex;
      s.bStopOrFadeRequested = s.bPLFadeInReqd = s.bHibernateAfterFade = false;
      if (bPassCount) s.nPassCount = 0;
    }
  } else if (s.bSubTypeE || s.bSubTypeK || s.bSubTypeM || s.bSubTypeU) {
    s.nSubTimePlayed = 0;
  } else if (s.bSubTypeL) {
    s.nLCTimePlayed.fill(0);
    s.nLCMaxTimePlayed = 0;
  }
  s.bTimeSubStartedSet = false;
}

void setInitCueStates(int pCuePtr, int nFromCue, int bSkipIfActive, int bDeriveSubFields, int bIgnoreEditorPreview) {
  if (pCuePtr < 1 || pCuePtr > gnLastCue) return;
  tyCue& c = aCue[pCuePtr];
  if (pCuePtr == gnStandbyCue && pCuePtr >= nFromCue) releaseStandbyCue();
  // A time-of-day cue that has fired today keeps its state until the daily
  // re-arm; once it has completed its method in force is manual, so the
  // saved method tells it, or a repositioning would show it ready for a
  // start that does not come today.
  if (c.nActivationMethod == JIX_ACT_TIME && c.bTimeOfDayDone) return;
  if (bSkipIfActive && c.nCueState >= JIX_CUE_STATE_COUNTDOWN_TO_START && c.nCueState <= JIX_CUE_STATE_LAST_ACTIVE)
    return;
  c.bClearLinksReqd = false;
  const bool bStandbyHeld = pCuePtr == gnStandbyCue && c.nCueState == JIX_CUE_STATE_STANDBY;

  for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    tySub& s = aSub[j];
    s.bStopOrFadeRequested = s.bPLFadeInReqd = s.bHibernateAfterFade = false;
    s.nCurrPlayIndex = s.nFirstPlayIndex;
    if (bDeriveSubFields) setDerivedSubFields(j, true);  // the live production's records
    if (s.bSubTypeHasAuds && s.nFirstAudIndex >= 0) {
      int lowest = JIX_CUE_STATE_NOT_SET;
      for (int k = s.nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) {
        setInitItemState(k, bSkipIfActive != 0, bStandbyHeld);
        if (aAud[k].nAudState < lowest) lowest = aAud[k].nAudState;
      }
      s.nSubState = lowest;
    } else {
      setInitSubWithoutItems(j, c);
    }
  }
  setTimeBasedCues(pCuePtr);
  setCueState(pCuePtr, 0, bIgnoreEditorPreview, 0);
  if (c.nCueState <= JIX_CUE_STATE_READY) c.bCountdownFired = false;
  for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
    if (aSub[j].bSubTypeHasAuds && !aSub[j].bSubTypeM) calcPLTotalTime(j);
  if (c.bNonLinearCue) resetRelatedCueActivationMethodReqd(pCuePtr);
  // The fill that follows a load colours every row afresh.
  if (!gridFillFollows()) colorLine(pCuePtr);
}

void resetInitialStateOfCue(int pCuePtr, int nFromCue) {
  if (pCuePtr < 0 || pCuePtr > gnLastCue) return;
  tyCue& c = aCue[pCuePtr];
  if (isHotkeyKind(c)) return;
  if (isActiveState(c.nCueState)) {
    if (nFromCue < pCuePtr) {
      c.bPlayingWhenRepositioned = true;
      c.nRepositionedToCue = nFromCue;
    }
    return;
  }
  // A cue still waiting to start (counting down, waiting for its
  // confirmation) is not playing: the repositioning cancels the wait, where
  // the skip of active cues would leave it counting down to a start the
  // position no longer expects. Only a wait on a trigger cue that plays on
  // from the new position is kept.
  const int t = c.nAutoActCuePtr;
  const bool bTriggerPlaysOn = t >= nFromCue && t >= 1 && t <= gnLastCue && isActiveState(aCue[t].nCueState);
  const bool bWaiting = c.nCueState >= JIX_CUE_STATE_COUNTDOWN_TO_START && c.nCueState < JIX_CUE_STATE_FADING_IN;
  setInitCueStates(pCuePtr, nFromCue, bWaiting && !bTriggerPlaysOn ? 0 : 1, 1, 1);
  // Reset, a played cue the editor shows is ready for the Go again: the
  // editor's leaving it no longer puts it back at its end.
  c.bCompletedWhenEdited = false;
  for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) aSub[j].bCompletedWhenEdited = false;
  const bool bKeepManualTime = c.nActivationMethod == JIX_ACT_TIME && c.nActivationMethodReqd == JIX_ACT_MAN &&
                               c.bEndedInStopAll;
  if (!bKeepManualTime) applyActivationInForce(pCuePtr, nFromCue);
  for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) resetSubRunTimes(j, true, true);
  c.qTimeCueStarted = 0;
  c.bTimeCueStartedSet = false;
  if (c.nActivationMethodReqd == JIX_ACT_TIME) {
    setTimeBasedCues(pCuePtr);
  } else {
    c.qTimeCueEnded = 0;
    c.bTimeCueEndedSet = false;
    c.bEndedInStopAll = false;
  }
  setCueState(pCuePtr, 0, 0, 0);
  if (gnThreadNo == JIX_THREAD_MAIN)
    loadGridRow(pCuePtr);
  else
    samAddRequest("resetInitialStateOfCue", JIX_SAM_LOAD_GRID_ROW, pCuePtr);
  if (c.bPlayingWhenRepositioned) {
    c.bPlayingWhenRepositioned = grCueDef.bPlayingWhenRepositioned;
    c.nRepositionedToCue = grCueDef.nRepositionedToCue;
  }
}

void resetCueStates(int pCuePtr, int bOnlyThisCue) {
  const int first = bOnlyThisCue ? pCuePtr : 1;
  const int last = bOnlyThisCue ? pCuePtr : gnLastCue;
  const bool bStopAll = gbStoppingEverything || gbSamStoppingEverything;
  for (int i = std::max(first, 1); i <= last; i++) {
    tyCue& c = aCue[i];
    if (!c.bCueCurrentlyEnabled || c.nCueState == JIX_CUE_STATE_IGNORED) continue;
    if (c.nActivationMethodReqd == JIX_ACT_TIME && !gbStoppingEverything) continue;
    for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      tySub& s = aSub[j];
      if (gbStoppingEverything && s.nSubState == JIX_CUE_STATE_HIBERNATING) continue;
      if (i < pCuePtr && !s.bHotkey && !s.bExtAct && !s.bCallable && i != gnStandbyCue && !c.bNonLinearCue) {
        if (s.bSubTypeHasAuds)
          for (int k = s.nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) endOfAud(k, JIX_CUE_STATE_COMPLETED);
        endOfSub(j, JIX_CUE_STATE_COMPLETED);
        closeSub(j, 0, 0, 1);
      } else {
        if (s.nPrevSubIndex < 0) {
          setInitCueStates(i, pCuePtr, 0, 1, 0);
          if (c.nAutoActPosn == 4)
            c.nActivationMethodReqd = bStopAll ? JIX_ACT_MAN : c.nActivationMethod;
          else if (c.nActivationMethod == JIX_ACT_TIME && c.bEndedInStopAll)
            c.nActivationMethodReqd = JIX_ACT_MAN;
          else
            applyActivationInForce(i, pCuePtr);
          noteCueRecordsChanged();
        }
        resetSubRunTimes(j, false, false);
      }
      s.bTimeSubStartedSet = false;
    }
    setCueState(i, 0, 0, 0);
    c.qTimeCueStarted = c.qTimeCueEnded = 0;
    c.bTimeCueStartedSet = c.bTimeCueEndedSet = c.bEndedInStopAll = false;
    if (c.nGrdCuesRow >= 0 && gridFilled()) {
      loadGridRow(i);
      colorLine(i);
    }
  }
}

void resetSubStatesForSFRsIfReqd() {
  if (grProd.nRunMode != 1 && grProd.nRunMode != 3) return;
  for (int i = 1; i <= gnLastCue; i++) {
    tyCue& c = aCue[i];
    if (!c.bSubTypeS) continue;
    bool bChanged = false;
    for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      tySub& s = aSub[j];
      if (!s.bSubTypeS || s.nSubState >= JIX_CUE_STATE_READY) continue;
      const int st = sfrInitialState(c, s);
      if (st != s.nSubState) {
        s.nSubState = st;
        bChanged = true;
      }
    }
    if (bChanged) setCueState(i, 0, 0, 0);
  }
}

// A sub-cue's countdown has one pause mark and one pause time,
// bCountDownPaused and qTimeCountDownPaused: whoever pauses it sets both,
// and the resume moves it on by that pause alone.
void resetSubTimeToStart(int pSubPtr) {
  if (pSubPtr < 0 || !aSub[pSubPtr].bCountDownPaused) return;
  movePausedSub(aSub[pSubPtr], sysMilliseconds() - aSub[pSubPtr].qTimeCountDownPaused);
}

void resetCueTimeToStart(int pCuePtr) {
  if (pCuePtr < 0 || !aCue[pCuePtr].bCuePaused) return;
  tyCue& c = aCue[pCuePtr];
  const int64_t paused = sysMilliseconds() - c.qTimeCuePaused;
  // A sub-cue whose own countdown was paused is moved on by its own resume.
  for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
    if (!aSub[j].bCountDownPaused) movePausedSub(aSub[j], paused);
  if (c.nCueState == JIX_CUE_STATE_COUNTDOWN_TO_START) c.qTimeToStartCue += paused;
}
