// The status check's sections of the sub-cues that run for a time without
// items (timecode, memo, call, lighting, control send), their pause time,
// and the refresh of the editor's display while it shows the sub-cue.
#include "playback/StatusCheck.h"

#include <algorithm>
#include <cstdint>

#include "editor/EditorShared.h"
#include "platform/sys/Sys.h"
#include "mainwin/CueGrid.h"
#include "mainwin/RequestWord.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/CuePlay.h"
#include "playback/CueStop.h"
#include "playback/Threads.h"

namespace {

// The control-send panel's message after a preview stays this long (ms).
constexpr int kEditMessageShowMs = 4000;

int32_t low32(int64_t q) { return static_cast<int32_t>(q); }

// The running time: from the base, less the time taken off by pauses.
int runningTime(tySub& s, int64_t qNow) {
  const int32_t n = low32(qNow - s.qTimeSubRunStarted - s.nSubRunPauseTime);
  s.nSubTimePlayed = n < 0 ? 0 : n;
  return s.nSubTimePlayed;
}

// While paused, the pause so far is added to the pauses before it.
void countPauseTime(tySub& s, int64_t qNow) {
  s.nSubRunPauseTime = low32(qNow - s.qTimeSubPaused + s.nSubPauseTimeBefore);
}

bool runsNow(const tySub& s) { return s.nSubState == JIX_CUE_STATE_PLAYING && !gbGlobalPause; }

// The end of a timed sub-cue: a hotkey, external or callable cue can play it
// again, a non-linear cue unloads it.
void endTimedSub(const tyStatusCheckCall& rCall, const char* sType) {
  const tySub& s = aSub[rCall.nSub];
  stopSub(rCall.nSub, sType, true, false, false, true);
  int nEndState = JIX_CUE_STATE_COMPLETED;
  if (aCue[rCall.nCue].bNonLinearCue) nEndState = JIX_CUE_STATE_NOT_LOADED;
  else if (s.bHotkey || s.bExtAct || s.bCallable) nEndState = JIX_CUE_STATE_READY;
  endOfSub(rCall.nSub, nEndState);
  setCueState(rCall.nCue);
  updateGrid(rCall.nCue);
  if (!rCall.bStartedInEditor) {
    gnCallOpenNextCues = 1;
    gbCallSetCueToGo = true;
  }
}

void checkTimecodeSub(const tyStatusCheckCall& rCall, int64_t qNow) {
  tySub& s = aSub[rCall.nSub];
  if (!runsNow(s)) return;
  bool bDue = false;
  if (runningTime(s, qNow) >= s.nMTCDuration && s.nMTCDuration > 0) {
    s.nSubTimePlayed = s.nMTCDuration;
    bDue = true;
  }
  s.nSubPosition = s.nSubTimePlayed;
  // Timecode that follows a sub-cue ends with it.
  const int nFollowed = s.nMTCLinkedToAFSubPtr;
  if (nFollowed >= 1 && nFollowed <= gnLastSub && aSub[nFollowed].nSubState > JIX_CUE_STATE_PL_READY) bDue = true;
  if (bDue) endTimedSub(rCall, "U");
}

void checkMemoSub(const tyStatusCheckCall& rCall, int64_t qNow) {
  tySub& s = aSub[rCall.nSub];
  if (!runsNow(s) || s.bMemoContinuous || s.nMemoDisplayTime <= 0) return;
  s.nSubTimePlayed = std::min(runningTime(s, qNow), s.nMemoDisplayTime);
  if (s.nSubTimePlayed >= s.nMemoDisplayTime) endTimedSub(rCall, "E");
}

void checkCallSub(const tyStatusCheckCall& rCall) {
  const tySub& s = aSub[rCall.nSub];
  if (!runsNow(s)) return;
  const int nCalled = s.nCallCuePtr;
  if (nCalled < 1 || nCalled > gnLastCue || aCue[nCalled].bEndedSinceLastPlay || callSubLostItsStart(rCall.nSub))
    endTimedSub(rCall, "Q");
}

// Lighting and control send run for their length; a lighting cue fired by a
// held key or note keeps its lights until the release.
void checkLengthSub(const tyStatusCheckCall& rCall, int64_t qNow, const char* sType, bool bHeldByNoteKind) {
  tySub& s = aSub[rCall.nSub];
  if (s.nSubState == JIX_CUE_STATE_PAUSED) {
    countPauseTime(s, qNow);
    return;
  }
  if (!runsNow(s)) return;
  if (runningTime(s, qNow) < s.nSubDuration || s.nSubDuration <= 0) return;
  s.nSubTimePlayed = s.nSubDuration;
  const int nMethod = aCue[rCall.nCue].nActivationMethod;
  if (bHeldByNoteKind && (nMethod == JIX_ACT_HK_NOTE || nMethod == JIX_ACT_EXT_NOTE)) return;
  endTimedSub(rCall, sType);
}

void clearEditorMessagesIfDue() {
  if (!gbEditMessageShown) return;
  if (sysMilliseconds() > gqEditMessageTime + kEditMessageShowMs) {
    WQM_clearMessages();
    gbEditMessageShown = false;
  }
}

}  // namespace

void statusCheckTimedSub(tyStatusCheckCall& rCall) {
  const tySub& s = aSub[rCall.nSub];
  const int64_t qNow = gqTimeNow.load();
  if (s.bSubTypeU) checkTimecodeSub(rCall, qNow);
  else if (s.bSubTypeE) checkMemoSub(rCall, qNow);
  else if (s.bSubTypeQ) checkCallSub(rCall);
  else if (s.bSubTypeK) checkLengthSub(rCall, qNow, "K", true);
  else if (s.bSubTypeM) checkLengthSub(rCall, qNow, "M", false);
}

void statusCheckEditorMessages(const tyStatusCheckCall& rCall) {
  if (rCall.bEditorOpen && nEditSubPtr == rCall.nSub) clearEditorMessagesIfDue();
}

void statusCheckEditorMessagesOnPass() {
  if (gbEditorOpen) clearEditorMessagesIfDue();
}

void statusCheckSubPauseTimeAndEditor(tyStatusCheckCall& rCall) {
  tySub& s = aSub[rCall.nSub];
  const int64_t qNow = gqTimeNow.load();
  if ((s.bSubTypeU || s.bSubTypeE) && s.nSubState == JIX_CUE_STATE_PAUSED) countPauseTime(s, qNow);
  if (gbEditDisplayRefreshReqd) {
    setMainThreadRequest(JIX_MTR_EDIT_UPDATE_DISPLAY);
  } else if (rCall.bEditorOpen && nEditSubPtr == rCall.nSub) {
    // While the sub-cue shown in the editor plays, its display follows it.
    setMainThreadRequest(JIX_MTR_EDIT_UPDATE_DISPLAY);
  }
}

void statusCheckTransportClicked() {
  if (gbTransportClicked) setMainThreadRequest(JIX_MTR_EDIT_UPDATE_DISPLAY);
}
