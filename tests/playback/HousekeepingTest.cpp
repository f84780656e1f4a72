// Engine housekeeping: the growth of the record arrays, the fatal report,
// keeping the computer awake, the production timer and the last still
// image's settings.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BoxLog.h"
#include "EmptyRecords.h"
#include "model/CueCommon.h"
#include "platform/sys/Sys.h"
#include "playback/Housekeeping.h"
#include "playback/GoControl.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/ProdTimerHist.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "startup/CommandLine.h"

namespace {

int64_t gqClockMs = 0;
int64_t testClock() { return gqClockMs; }

class Housekeeping : public ::testing::Test {
protected:
  void SetUp() override {
    jixtest::emptyRecords(20);
    gqClockMs = 0;
    sysSetMillisecondClock(testClock);
    grProdTimer = tyProdTimer{};
    gaProdTimerHist.clear();
    gnProdTimerHistPtr = -1;
  }
  void TearDown() override {
    sysSetMillisecondClock(nullptr);
    sysSetWallClock(nullptr);
  }
};

// ---- Record growth.

// Each array grows well ahead once an index comes within its margin of the
// end; the records held are kept and every new slot is the default record.
TEST_F(Housekeeping, AnArrayGrowsByItsStepWhenAnIndexComesWithinItsMargin) {
  struct tyCase {
    const char* sName;
    std::function<int()> fnUpper;
    std::function<void(int)> fnCheck;
    int nMargin, nStep;
  };
  const std::vector<tyCase> cases = {
      {"cues", [] { return aCue.size() - 1; }, [](int n) { checkMaxCue(n); }, 5, 25},
      {"sub-cues", [] { return aSub.size() - 1; }, [](int n) { checkMaxSub(n, 1); }, 10, 40},
      {"imported sub-cues", [] { return a2ndSub.size() - 1; }, [](int n) { checkMaxSub(n, 0); }, 10, 40},
      {"items", [] { return aAud.size() - 1; }, [](int n) { checkMaxAud(n); }, 10, 40},
  };
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sName);
    if (c.fnUpper() < 0) c.fnCheck(0);
    const int nUpper = c.fnUpper();
    c.fnCheck(nUpper - c.nMargin);
    EXPECT_EQ(c.fnUpper(), nUpper) << "still within the margin";
    c.fnCheck(nUpper - c.nMargin + 1);
    EXPECT_EQ(c.fnUpper(), nUpper - c.nMargin + 1 + c.nStep);
  }
}

TEST_F(Housekeeping, NewCueSlotsHoldTheDefaultCueAndTheRecordsHeldAreKept) {
  const int nUpper = aCue.size() - 1;
  aCue[nUpper].sCue = "kept";
  const tyCue saved = grCueDef;
  grCueDef.sCue = "the default";
  grCueDef.nActivationMethod = JIX_ACT_AUTO;
  checkMaxCue(nUpper);
  const int nNewUpper = aCue.size() - 1;
  EXPECT_EQ(nNewUpper, nUpper + 25);
  EXPECT_EQ(aCue[nUpper].sCue, "kept");
  for (int i = nUpper + 1; i <= nNewUpper; i++) {
    EXPECT_EQ(aCue[i].sCue, "the default") << i;
    EXPECT_EQ(aCue[i].nActivationMethod, JIX_ACT_AUTO) << i;
  }
  grCueDef = saved;
}

// ---- The fatal report.

TEST_F(Housekeeping, TheFatalReportNamesTheErrorTheTimesTheProcedureAndTheProduction) {
  gqClockMs = 83217;
  gqStartTime = 0;
  sysSetWallClock([] { return int64_t{1710493200000}; });  // 2024-03-15 09:00:00
  gsCueFile = "Shows/Hamlet.jix11";
  EXPECT_EQ(buildFatalErrorReport("loadCue", "Out of memory", "Cue Q5"),
            std::string("Error: Out of memory\n\nJIX 11 ") + JIX_VERSION +
                "\nTime Now: 2024-03-15 09:00:00\nSession Time: 83.217\nProcName: loadCue\nCue Q5\n"
                "CueFile: Shows/Hamlet.jix11");
  const std::string sNoDetail = buildFatalErrorReport("p", "m", "");
  EXPECT_EQ(sNoDetail.substr(sNoDetail.find("ProcName")), "ProcName: p\nCueFile: Shows/Hamlet.jix11");
  gsCueFile.clear();
}

using HousekeepingDeathTest = Housekeeping;

// The report is shown once, in a box titled "JIX Error", and the program
// ends with the fatal-error exit code; a second fatal error meanwhile returns
// to its caller.
TEST_F(HousekeepingDeathTest, TheFatalReportIsShownOnceAndEndsTheProgram) {
  jixtest::BoxLog boxes;
  EXPECT_EXIT(
      {
        gbFatalErrorReported = false;
        displayFatalErrorAndExit("loadCue", "Out of memory", "");
      },
      ::testing::ExitedWithCode(JIX_EXIT_FATAL_ERROR), "");
  const std::string sShown = boxes.take();
  EXPECT_EQ(sShown.rfind("JIX Error\tError: Out of memory", 0), 0u) << sShown;

  gbFatalErrorReported = true;
  displayFatalErrorAndExit("again", "Second error", "");
  EXPECT_EQ(boxes.take(), "") << "a second report while the first is handled shows nothing";
  gbFatalErrorReported = false;
}

// ---- Keeping the computer awake.

// The program's request replaces its earlier one (the state given back
// first), so the system never holds two; the display may sleep only when
// the operational mode allows it.
TEST_F(Housekeeping, TheExecutionStateIsAskedOnceAndTheDisplayOnlyWhenTheModeWantsIt) {
  for (const bool bAllow : {false, true}) {
    SCOPED_TRACE(bAllow ? "display may sleep" : "display kept on");
    gnOperMode = 1;
    gaOperModeOptions[1].bAllowDisplayTimeout = bAllow;
    const uint32_t nAsked = bAllow ? 0x80000041u : 0x80000043u;
    applyThreadExecutionState();
    EXPECT_EQ(gnPrevExecutionState, SYS_ES_CONTINUOUS) << "nothing was held before";
    applyThreadExecutionState();
    EXPECT_EQ(gnPrevExecutionState, SYS_ES_CONTINUOUS) << "the first request was given back before the second";
    // What the system holds now is the program's request.
    EXPECT_EQ(sysSetExecutionState(nAsked), nAsked);
    resetThreadExecutionState();
    EXPECT_EQ(gnPrevExecutionState, -1);
    EXPECT_EQ(sysSetExecutionState(SYS_ES_CONTINUOUS), SYS_ES_CONTINUOUS) << "given back";
  }
  gaOperModeOptions[1].bAllowDisplayTimeout = false;
  gnOperMode = 0;
}

// ---- The production timer.

TEST_F(Housekeeping, TheProductionTimerCountsOnlyItsRunningTimeAndKeepsItsHistory) {
  constexpr int kStart = 1, kStartAtEnd = 2, kPause = 3, kResume = 5;
  aCue[3].sCue = "Q3";
  aCue[3].sDescr = "Curtain";
  gnLastCue = 3;
  gqClockMs = 10000;
  processProdTimerAction(kStart, 1, 3);  // a start at the cue's end is not this moment
  EXPECT_EQ(grProdTimer.nPTState, 0);
  processProdTimerAction(kStartAtEnd, 1, 3);
  EXPECT_EQ(grProdTimer.nPTState, 1);
  EXPECT_TRUE(grProdTimer.bPTDisplayReqd);
  processProdTimerAction(kResume, 0, -1);  // not paused: nothing
  gqClockMs = 12500;
  processProdTimerAction(kPause, 0, -1);
  gqClockMs = 20000;
  EXPECT_EQ(prodTimerSecs(), 2) << "the paused timer stands still";
  processProdTimerAction(kPause, 0, -1);  // already paused: nothing
  processProdTimerAction(kResume, 0, 3);
  gqClockMs = 21600;
  EXPECT_EQ(prodTimerSecs(), 4);
  ASSERT_EQ(gnProdTimerHistPtr, 2);
  const int aEvents[] = {1, 2, 3}, aSecs[] = {0, 2, 2}, aActions[] = {kStartAtEnd, kPause, kResume};
  for (int i = 0; i <= 2; i++) {
    EXPECT_EQ(gaProdTimerHist[i].nHistAction, aEvents[i]) << i;
    EXPECT_EQ(gaProdTimerHist[i].nElapsedSecs, aSecs[i]) << i;
    EXPECT_EQ(gaProdTimerHist[i].nProdTimerAction, aActions[i]) << i;
  }
  EXPECT_EQ(gaProdTimerHist[0].sCue, "Q3");
  EXPECT_EQ(gaProdTimerHist[0].sCueDescr, "Curtain");
  EXPECT_EQ(gaProdTimerHist[1].sCue, "") << "no cue caused the pause";
}

// Cue 1, with one sub-cue of its own, starts the production timer at its end.
void oneCueStartingTheTimerAtItsEnd() {
  constexpr int kStartAtEnd = 2;
  gnLastCue = 1;
  gnLastSub = 1;
  aCue[1].nFirstSubIndex = 1;
  aCue[1].nProdTimerAction = kStartAtEnd;
  aCue[1].bCueCurrentlyEnabled = true;
  aSub[1].nCueIndex = 1;
  aSub[1].nNextSubIndex = -1;
  aSub[1].nFirstAudIndex = -1;
  aSub[1].bSubTypeE = true;
}

// The cue's state once its sub-cue stands at nSubState at time qAt.
int deriveCueAt(int64_t qAt, int nSubState) {
  gqClockMs = qAt;
  aSub[1].nSubState = nSubState;
  setCueState(1, 0, 0, 0);
  return aCue[1].nCueState;
}

// A cue that starts the timer at its end starts it once: putting the cue
// back to ready afterwards (the Go moved back over it) is no second end.
TEST_F(Housekeeping, TheProductionTimerStartedAtACuesEndIsNotStartedAgainWhenTheCueIsReset) {
  oneCueStartingTheTimerAtItsEnd();
  aSub[1].nSubState = JIX_CUE_STATE_PLAYING;
  gqClockMs = 1000;
  setCueState(1, 0, 0, 0);
  ASSERT_EQ(aCue[1].nCueState, JIX_CUE_STATE_PLAYING);
  gqClockMs = 5000;
  aSub[1].nSubState = JIX_CUE_STATE_COMPLETED;
  setCueState(1, 0, 0, 0);
  ASSERT_EQ(aCue[1].nCueState, JIX_CUE_STATE_COMPLETED);
  ASSERT_EQ(grProdTimer.nPTState, 1);
  ASSERT_EQ(grProdTimer.qPTStartTime, 5000);
  gqClockMs = 65000;
  setInitCueStates(1, 1, 0, 0, 0);
  ASSERT_EQ(aCue[1].nCueState, JIX_CUE_STATE_READY);
  EXPECT_EQ(grProdTimer.qPTStartTime, 5000) << "the timer runs on from the cue's end";
  EXPECT_EQ(prodTimerSecs(), 60);
  EXPECT_EQ(gnProdTimerHistPtr, 0) << "one start in the history";
}

// A cue the Go passed over into standby has ended there; when the standby
// is cancelled (another cue started) it is marked completed, which is no
// second end: the timer started at the standby runs on.
TEST_F(Housekeeping, TheProductionTimerStartedWhenACueStoodByIsNotStartedAgainWhenTheStandbyIsCancelled) {
  oneCueStartingTheTimerAtItsEnd();
  aSub[1].nSubState = JIX_CUE_STATE_READY;
  setCueState(1, 0, 0, 0);
  ASSERT_EQ(aCue[1].nCueState, JIX_CUE_STATE_READY);
  gqClockMs = 1000;
  aSub[1].nSubState = JIX_CUE_STATE_STANDBY;
  setCueState(1, 0, 0, 0);
  ASSERT_EQ(aCue[1].nCueState, JIX_CUE_STATE_STANDBY);
  ASSERT_EQ(grProdTimer.nPTState, 1);
  ASSERT_EQ(grProdTimer.qPTStartTime, 1000);
  gqClockMs = 31000;
  aSub[1].nSubState = JIX_CUE_STATE_COMPLETED;
  setCueState(1, 0, 0, 0);
  ASSERT_EQ(aCue[1].nCueState, JIX_CUE_STATE_COMPLETED);
  EXPECT_EQ(grProdTimer.qPTStartTime, 1000) << "the timer runs on from the standby";
  EXPECT_EQ(prodTimerSecs(), 30);
  EXPECT_EQ(gnProdTimerHistPtr, 0) << "one start in the history";
}

// A cue stood by took its end action when the Go passed over it; played
// later with the standby Go, its real end (played out, or stopped back to
// ready) is the end of that same run and leaves the timer running from the
// standby. Put back to ready, the cue has a run of its own again, whose end
// starts the timer afresh.
TEST_F(Housekeeping, ACueStoodByAndPlayedLaterStartsTheProductionTimerOnceForThatRun) {
  for (const int nEnd : {JIX_CUE_STATE_COMPLETED, JIX_CUE_STATE_READY}) {
    SCOPED_TRACE(nEnd);
    SetUp();
    oneCueStartingTheTimerAtItsEnd();
    ASSERT_EQ(deriveCueAt(0, JIX_CUE_STATE_READY), JIX_CUE_STATE_READY);
    ASSERT_EQ(deriveCueAt(1000, JIX_CUE_STATE_STANDBY), JIX_CUE_STATE_STANDBY);
    ASSERT_EQ(grProdTimer.qPTStartTime, 1000);
    ASSERT_EQ(deriveCueAt(11000, JIX_CUE_STATE_PLAYING), JIX_CUE_STATE_PLAYING);
    ASSERT_EQ(deriveCueAt(21000, nEnd), nEnd);
    EXPECT_EQ(grProdTimer.nPTState, 1);
    EXPECT_EQ(grProdTimer.qPTStartTime, 1000) << "the timer runs on from the standby";
    EXPECT_EQ(prodTimerSecs(), 20);
    EXPECT_EQ(gnProdTimerHistPtr, 0) << "one start in the history";

    gqClockMs = 30000;
    setInitCueStates(1, 1, 0, 0, 0);
    ASSERT_EQ(aCue[1].nCueState, JIX_CUE_STATE_READY);
    ASSERT_EQ(deriveCueAt(40000, JIX_CUE_STATE_PLAYING), JIX_CUE_STATE_PLAYING);
    ASSERT_EQ(deriveCueAt(50000, JIX_CUE_STATE_COMPLETED), JIX_CUE_STATE_COMPLETED);
    EXPECT_EQ(grProdTimer.qPTStartTime, 50000) << "a run of its own ends with the action";
    EXPECT_EQ(gnProdTimerHistPtr, 1);
  }
}

// Put back to ready from the standby (the Go moved back over it), the cue
// owes its next run's end the action again.
TEST_F(Housekeeping, ACueTakenBackFromStandbyStartsTheProductionTimerAtTheEndOfItsNextRun) {
  oneCueStartingTheTimerAtItsEnd();
  ASSERT_EQ(deriveCueAt(1000, JIX_CUE_STATE_STANDBY), JIX_CUE_STATE_STANDBY);
  ASSERT_EQ(grProdTimer.qPTStartTime, 1000);
  setInitCueStates(1, 1, 0, 0, 0);
  ASSERT_EQ(aCue[1].nCueState, JIX_CUE_STATE_READY);
  ASSERT_EQ(deriveCueAt(5000, JIX_CUE_STATE_PLAYING), JIX_CUE_STATE_PLAYING);
  ASSERT_EQ(deriveCueAt(9000, JIX_CUE_STATE_COMPLETED), JIX_CUE_STATE_COMPLETED);
  EXPECT_EQ(grProdTimer.qPTStartTime, 9000);
  EXPECT_EQ(gnProdTimerHistPtr, 1) << "a start at the standby, another at the end of the run";
}

// ---- The last still image.

TEST_F(Housekeeping, TheLastStillImagesSettingsAreKeptForTheNextImage) {
  gnLastAud = 3;
  aAud[1].nFileFormat = 4;
  aAud[1].bContinuous = true;
  aAud[1].nEndAt = 3000;
  aAud[1].nTransType = 2;
  aAud[1].nTransTime = 400;
  aAud[2] = aAud[1];
  aAud[2].bPlayContinuous = true;
  aAud[2].nEndAt = 9000;
  aAud[2].nTransTime = 800;
  aAud[3].nFileFormat = 1;  // an audio file
  aAud[3].nTransTime = 50;
  gnLastPicEndAt = 5000;
  saveLastPicInfo(1);
  EXPECT_TRUE(gbLastPicContinuous);
  EXPECT_EQ(gnLastPicEndAt, 3000);
  EXPECT_EQ(gnLastPicTransType, 2);
  EXPECT_EQ(gnLastPicTransTime, 400);
  saveLastPicInfo(2);
  EXPECT_EQ(gnLastPicEndAt, 3000) << "an image that stays up has no end to keep";
  EXPECT_EQ(gnLastPicTransTime, 800);
  saveLastPicInfo(3);
  EXPECT_EQ(gnLastPicTransTime, 800) << "other items are passed over";
  gbLastPicContinuous = false;
  gnLastPicEndAt = 5000;
  gnLastPicTransType = gnLastPicTransTime = 0;
}

}  // namespace
