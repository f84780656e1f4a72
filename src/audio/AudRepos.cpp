// Moving an item in its cue: its channels and those of its linked items go
// to the new position, their position fields, level points, states and
// displays follow, and on request the cue's whole time line moves with it.
#include <atomic>
#include <cstdint>
#include <string>

#include "audio/AudLinks.h"
#include "audio/AudLoops.h"
#include "audio/BassChanInfo.h"
#include "audio/FileFormat.h"
#include "audio/DeviceState.h"
#include "common/Labels.h"
#include "control/ControlStates.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/NetworkSend.h"
#include "control/RS232.h"
#include "control/RemoteApp.h"
#include "control/SMSControl.h"
#include "control/fmMidiTest.h"
#include "editor/EditorShared.h"
#include "graph/LvlEnv.h"
#include "graph/Graph2.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/sys/Sys.h"
#include "playback/CueLoad.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "playback/sam.h"
#include "startup/Globals.h"

namespace {

constexpr int kPanelRefreshAndButtons = 3;

// A move in progress: a second one asked for meanwhile (by a slider, a
// request, the control thread) is dropped; the nested moves of the cue's
// other items belong to the running one.
std::atomic<bool> gbReposAudsBusy{false};

int reposAudsMove(int pAudPtr, int nPos, int bSeek, int bMoveCueTime, int nVidTarget);

// The slider of the editor panel that shows the item, -1 none.
int editorSliderFor(const tyAud& a) {
  if (a.bAudTypeA) return gWQA.sldProgress;
  if (a.bAudTypeF) return gWQF.sldProgress;
  return -1;
}

// The position fields, level points and position-bound states of one
// member of the moved set. bReset is the set's mark that a paused first item
// went back to its start.
void followNewPosition(int m, int nPos, bool& bReset) {
  tyAud& a = aAud[m];
  a.bVideoEndCleared = false;
  a.nRelFilePos = nPos - a.nAbsMin;
  a.nCuePos = a.nPrevPassesTime + (a.nRelFilePos - a.nRelPassStart);
  // The pass count takes a position lower than the last one seen for the
  // loop's jump back: a move back is none.
  a.nLastCuePos = a.nCuePos;
  // The envelope goes by the place in the file: the play time counts the
  // loop's earlier passes too.
  loadLvlPtRun(m, a.nRelFilePos - a.nRelStartAt, false);
  a.bPlayFromPos = !isActiveState(a.nAudState);
  a.qPassStartTime = gqTimeNow - (a.nRelFilePos - a.nRelPassStart);
  // A fade running through the move keeps the time it stood paused off its
  // own count, which is measured against the pause total now started afresh.
  a.nPreFadeInTimeOnPause -= a.nTotalTimeOnPause;
  a.nPreFadeOutTimeOnPause -= a.nTotalTimeOnPause;
  a.nTotalTimeOnPause = 0;
  // A MIDI file or a still picture has no player position: its place is
  // counted on the clock from its start, which the move sets back so that
  // it goes on from the new place (its pauses so far now count as none).
  if ((a.nFileFormat == JIX_FORMAT_MIDI || a.nFileFormat == JIX_FORMAT_IMAGE) && isActiveState(a.nAudState))
    a.qTimeAudStarted = a.qPassStartTime;

  switch (a.nAudState) {
    case JIX_CUE_STATE_FADING_OUT:
      if (a.nRelFilePos < a.nRelEndAt - a.nFadeOutTime) {
        a.nAudState = JIX_CUE_STATE_PLAYING;
        setCueState(a.nCueIndex, 0, 0, 0);
        a.nCurrFadeOutTime = a.nFadeOutTime;
      }
      break;
    case JIX_CUE_STATE_PLAYING:
      if (a.nFadeInTime > 0 && a.nRelFilePos < a.nFadeInTime) {
        if (a.bAudTypeF)
          a.nAudState = JIX_CUE_STATE_FADING_IN;
        else if (a.bAudTypeAorP && a.nPrevPlayIndex >= 0)
          a.nAudState = JIX_CUE_STATE_TRANS_FADING_IN;
        setCueState(a.nCueIndex, 0, 0, 0);
      }
      break;
    case JIX_CUE_STATE_HIBERNATING:
      // Asleep, it counts its pause from the move as a paused item does:
      // the pass start was just set from now, and a cross-fade the move
      // starts goes on from the wake.
      a.nPriorTimeOnPause = 0;
      a.qTimePauseStarted = gqTimeNow;
      break;
    case JIX_CUE_STATE_PAUSED:
      a.nPriorTimeOnPause = 0;
      a.qTimePauseStarted = gqTimeNow;
      if (a.nRelFilePos == a.nRelStartAt && a.nPrevPlayIndex == -1) {
        a.nAudState = JIX_CUE_STATE_READY;
        setCueState(a.nCueIndex, 0, 0, 0);
        bReset = true;
      }
      break;
    default:
      break;
  }

  // A move into the loop's tail lets the item run on to its end.
  if (a.bContainsLoop && a.nRelFilePos >= a.nRelLoopEnd && a.nRelFilePos < a.nRelEndAt) {
    a.bLoopReleased = true;
    a.nRelPassEnd = a.nRelEndAt;
    removeAudChannelLoopSyncs(m, false);
  }
}

// The editor's slider, or the display panels that show the member.
void showNewPosition(int m, int nPos, bool bReset) {
  tyAud& a = aAud[m];
  const bool bInEditor = a.nSubIndex >= 0 && aSub[a.nSubIndex].bStartedInEditor;
  if (bInEditor && m == nEditAudPtr) {
    const int nSlider = editorSliderFor(a);
    if (nSlider >= 0 && Sld_GetValue(nSlider) != a.nRelFilePos) Sld_SetValue(nSlider, a.nRelFilePos, 0);
    if (a.bAudTypeF) drawPosSlice();
  } else {
    for (int p = 0; p <= gnLastDispPanel && p < static_cast<int>(gaDispPanel.size()); p++) {
      tyDispPanel& rPanel = gaDispPanel[static_cast<size_t>(p)];
      if (rPanel.nAudPtr != m) continue;
      if (getPanelProgressPos(p) != a.nRelFilePos) setPanelProgressPos(p, a.nRelFilePos);
      setDisplayButtons(p, a.nAudState, a.nLinkedToAudPtr, -1);
      const bool bLoopHeld = a.bAudTypeF && a.bContainsLoop && !a.bLoopReleased;
      if (bReset) {
        // Back at its start, the item's fade is ahead again, over the time
        // the panel's fill offers it for.
        const bool bFade = a.nSubIndex >= 0 ? panelFadeOutTime(aSub[a.nSubIndex], a) > 0 : a.nFadeOutTime > 0;
        if ((a.bAudTypeAorF || a.bAudTypeP) && bFade) rPanel.bFadeOutEnabled = true;
        if (bLoopHeld) rPanel.bLoopReleaseEnabled = true;
        setMainThreadRequest(JIX_MTR_SET_CUE_TO_GO);
      } else if (bLoopHeld && nPos < a.nAbsLoopEnd - a.nLoopXFadeTime) {
        a.nLoopPassCount = 0;
        rPanel.bLoopReleaseEnabled = true;
      }
    }
  }
  if (a.nCueIndex > 0) markCueForPanels(aCue[a.nCueIndex], kPanelRefreshAndButtons);
}

bool startsWithCue(const tyCue& c, int pCuePtr) {
  return c.nActivationMethodReqd == JIX_ACT_AUTO && c.nAutoActCuePtr == pCuePtr && c.nAutoActPosn == 1;
}

// A follower that asks for confirmation counts down from the cue's start
// like one that starts by itself; once it waits or plays, it keeps the time
// of its confirmation, not the cue's.
bool countsDownFromCue(const tyCue& c, int pCuePtr) {
  return c.nActivationMethodReqd == JIX_ACT_AUTO_PLUS_CONF && c.nAutoActCuePtr == pCuePtr && c.nAutoActPosn == 1 &&
         c.nCueState == JIX_CUE_STATE_COUNTDOWN_TO_START;
}

// A countdown of cue c moved by nDelta; a start that the move jumped over is
// not made up: the cue is closed instead.
void moveCueCountdown(int c, int nDelta, int64_t qNow) {
  tyCue& r = aCue[c];
  r.qTimeToStartCue -= nDelta;
  if (r.qTimeToStartCue >= qNow) return;
  if (r.bNonLinearCue) {
    const bool bAuto = r.nActivationMethod == JIX_ACT_AUTO || r.nActivationMethod == JIX_ACT_AUTO_PLUS_CONF;
    if (bAuto && !r.bCueStartedOnce) r.bCueStartedOnce = true;
    closeCue(c, true, false);
  } else {
    closeCue(c, false, true);
  }
}

// The items of sub-cue s that keep their place on the moved time line.
void shiftSubItems(int s, int pMovedAud, int nDelta, int bSeek) {
  const tySub& rSub = aSub[s];
  const int nFirst = rSub.nFirstPlayIndex > 0 ? rSub.nFirstPlayIndex : rSub.nFirstAudIndex;
  for (int i = nFirst; i > 0; i = rSub.nFirstPlayIndex > 0 ? aAud[i].nNextPlayIndex : aAud[i].nNextAudIndex) {
    tyAud& a = aAud[i];
    if (i == pMovedAud) continue;
    // A timeline or playlist moves only the item it plays now.
    if (rSub.bSubTypeAorP && i != rSub.nCurrPlayIndex) continue;
    // Linked items moved with the item itself.
    if (!rSub.bSubTypeAorP && a.nLinkedToAudPtr == pMovedAud) continue;
    a.nManualOffset += nDelta;
    // A running item goes on from where it stands in its file: the clock
    // since its start would count the time it stood paused as played.
    const bool bRunning = isActiveState(a.nAudState) && a.qPlayStartTime > 0;
    const int nNewPos = bRunning ? placeInFile(i) + nDelta : a.nManualOffset + a.nAbsStartAt;
    reposAudsMove(i, nNewPos, bSeek, 0, -1);
  }
}

// The cue of the moved item, and every cue that starts with it,
// moves by nDelta.
void moveCueTimeLine(int pAudPtr, int nPos, int nDelta, int bSeek, int64_t qNow) {
  const tyAud& rMoved = aAud[pAudPtr];
  const int C = rMoved.nCueIndex;
  for (int c = 1; c <= gnLastCue; c++) {
    if (c != C && !startsWithCue(aCue[c], C) && !countsDownFromCue(aCue[c], C)) continue;
    if (aCue[c].nCueState == JIX_CUE_STATE_COUNTDOWN_TO_START) {
      moveCueCountdown(c, nDelta, qNow);
      continue;
    }
    for (int s = aCue[c].nFirstSubIndex; s > 0; s = aSub[s].nNextSubIndex) {
      tySub& rSub = aSub[s];
      bool bShift = true;
      if (c == C && rSub.nSubState == JIX_CUE_STATE_SUB_COUNTDOWN_TO_START) {
        rSub.qTimeToStartSub -= nDelta;
        if (rSub.qTimeToStartSub < qNow) {
          closeSub(s, false, true, true);
          bShift = false;
        }
      } else if (c == C && rSub.nSubState <= JIX_CUE_STATE_READY &&
                 (rSub.nRelStartMode == JIX_RELSTART_AE_PREV_SUB || rSub.nRelStartMode == JIX_RELSTART_MANUAL)) {
        bShift = false;
      }
      if (bShift && rSub.bSubTypeHasAuds) shiftSubItems(s, pAudPtr, nDelta, bSeek);
    }
  }
  // A timecode that follows the item's sub-cue follows the move.
  const int S = rMoved.nSubIndex;
  if (S < 0 || aSub[S].bStartedInEditor || !aSub[S].bHasMTCLink) return;
  for (int t = aSub[S].nNextSubIndex; t > 0; t = aSub[t].nNextSubIndex) {
    if (aSub[t].nMTCLinkedToAFSubPtr != S) continue;
    int nTime = nPos - rMoved.nAbsStartAt;
    if (aSub[t].nMTCTimeAtAudStart > 0)
      nTime += aSub[t].nMTCTimeAtAudStart - convertMTCTimeToMilliseconds(aSub[t].nMTCStartTime);
    reposMTC(t, nTime);
    break;
  }
}

// The move itself, without the guard: reposAuds and its nested moves.
int reposAudsMove(int pAudPtr, int nPos, int bSeek, int bMoveCueTime, int nVidTarget) {
  tyAud& r = aAud[pAudPtr];
  const int64_t qNow = sysMilliseconds();
  int nDelta = 0;
  if (bMoveCueTime) {
    // The shift of the item on its own time line: where it is to be from its
    // start, less where it stands now. Both are measured from the item's own
    // start, so the cue's earlier start adds nothing: a move by 5 s brings
    // the cue's followers 5 s nearer. A running item stands where its file
    // is, which a pause holds, not where the clock since its start is.
    const int nCur = (r.nAudState >= JIX_CUE_STATE_FIRST_ACTIVE && r.qPlayStartTime != 0)
                         ? placeInFile(pAudPtr) - r.nAbsStartAt
                         : r.nCuePos;
    nDelta = (nPos - r.nAbsStartAt) - nCur;
    r.nManualOffset += nDelta;
  }
  if (gbUseSMS && r.nFileFormat == JIX_FORMAT_AUDIO) {
    // The server moves the item; no poll reply from before the move may be
    // taken for its new position.
    gnSMSBusyCount++;
    setAudChannelPositions(pAudPtr, nPos, bSeek, -2, -2, -1);
    gnSMSBusyCount--;
    return 0;
  }

  // Each member goes as far from its own start as the item moved is from
  // its: a file linked with a start of its own keeps it.
  const auto memberPos = [&](int m) { return nPos - r.nAbsStartAt + aAud[m].nAbsStartAt; };
  const int nCount = r.nLinkedAudCount;
  for (int n = 0; n <= nCount; n++) {
    const int m = aAudSet(pAudPtr, n);
    if (m > 0) setAudChannelPositions(m, memberPos(m), bSeek, -2, -2, nVidTarget);
  }
  bool bReset = false;
  for (int n = 0; n <= nCount; n++) {
    const int m = aAudSet(pAudPtr, n);
    if (m <= 0) continue;
    followNewPosition(m, memberPos(m), bReset);
    showNewPosition(m, memberPos(m), bReset);
  }

  if (bMoveCueTime && nDelta != 0 && r.nCueIndex > 0) moveCueTimeLine(pAudPtr, nPos, nDelta, bSeek, qNow);
  if (pAudPtr == nEditAudPtr && r.nStopReposAt > 0 && bQFCreated) editSetDisplayButtonsF();
  return 0;
}

}  // namespace

int reposAuds(int pAudPtr, int nPos, int bSeek, int bMoveCueTime, int nVidTarget) {
  if (pAudPtr < 0) return 0;
  if (gbReposAudsBusy.exchange(true)) return 0;
  struct tyClearBusy {
    ~tyClearBusy() { gbReposAudsBusy = false; }
  } clearBusy;
  return reposAudsMove(pAudPtr, nPos, bSeek, bMoveCueTime, nVidTarget);
}

void setRelCheckForEnd(int pAudPtr) {
  if (pAudPtr < 0 || pAudPtr > gnLastAud) return;
  tyAud& a = aAud[pAudPtr];
  a.nRelPassEnd = a.bContainsLoop && !a.bLoopReleased ? a.nRelLoopEnd : a.nRelEndAt;
}
