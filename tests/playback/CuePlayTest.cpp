// Playing cues and sub-cues on the records: confirmations, countdowns of
// sub-cues and followers, the start stamps, the sub-cues that only the main
// thread starts, and the requests that start cues.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "EmptyRecords.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/CueStop.h"
#include "playback/RunState.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "playback/sam.h"
#include "startup/Globals.h"

namespace {

int64_t gqClock = 100000;
int64_t testClock() { return gqClock; }

class CuePlay : public ::testing::Test {
protected:
  void SetUp() override {
    gnThreadNo = JIX_THREAD_MAIN;
    sysSetMillisecondClock(testClock);
    gqClock = 100000;
    gqTimeNow = 100000;
    jixtest::emptyRecords(40);
    gnCueEnd = 1;
    gbInitialising = false;
    gbStoppingEverything = false;
    samCancelRequest(JIX_SAM_RAI_REQUEST, 0);
    samInit();
  }
  void TearDown() override {
    samInit();
    gbInitialising = true;
    gnLastCue = gnLastSub = gnLastAud = 0;
    gnCueEnd = 1;
    sysSetMillisecondClock(nullptr);
  }

  // A ready cue of the given activation method.
  static int addCue(const std::string& label, int nMethod = JIX_ACT_MAN) {
    const int i = ++gnLastCue;
    gnCueEnd = gnLastCue + 1;
    tyCue& c = aCue[i];
    c.sCue = label;
    c.nActivationMethod = c.nActivationMethodReqd = nMethod;
    c.nCueState = JIX_CUE_STATE_READY;
    c.bHotkey = (nMethod & JIX_ACT_HOTKEY_BIT) != 0;
    return i;
  }
  // A ready "auto" cue that follows pLeader from position nPosn (1 its
  // start, 2 its end) after nTime ms.
  static int addFollower(const std::string& label, int pLeader, int nPosn, int nTime) {
    const int i = addCue(label, JIX_ACT_AUTO);
    aCue[i].nAutoActCuePtr = pLeader;
    aCue[i].nAutoActPosn = nPosn;
    aCue[i].nAutoActTime = nTime;
    return i;
  }
  // A ready sub-cue of one type letter appended to the cue's chain.
  static int addSub(int pCuePtr, char cType, int nRelStartMode = JIX_RELSTART_AS_CUE, int nRelStartTime = 0) {
    const int j = ++gnLastSub;
    tySub& s = aSub[j];
    s.sCue = aCue[pCuePtr].sCue;
    s.nCueIndex = pCuePtr;
    s.sSubType = std::string(1, cType);
    s.bSubTypeA = cType == 'A';
    s.bSubTypeE = cType == 'E';
    s.bSubTypeF = cType == 'F';
    s.bSubTypeN = cType == 'N';
    s.bSubTypeHasAuds = cType == 'A' || cType == 'F';
    // A timeline without files yet: it starts and ends at once, with no media.
    s.bSubPlaceHolder = cType == 'A';
    s.nRelStartMode = nRelStartMode;
    s.nRelStartTime = nRelStartTime;
    s.nSubState = JIX_CUE_STATE_READY;
    if (cType == 'N') aCue[pCuePtr].bSubTypeN = true;
    int* pLink = &aCue[pCuePtr].nFirstSubIndex;
    while (*pLink > 0) pLink = &aSub[*pLink].nNextSubIndex;
    *pLink = j;
    s.nSubNo = j;
    return j;
  }
  static int addAud(int pSubPtr) {
    const int k = ++gnLastAud;
    tyAud& a = aAud[k];
    a.nSubIndex = pSubPtr;
    a.nCueIndex = aSub[pSubPtr].nCueIndex;
    a.nAudState = JIX_CUE_STATE_READY;
    int* pLink = &aSub[pSubPtr].nFirstAudIndex;
    while (*pLink > 0) pLink = &aAud[*pLink].nNextAudIndex;
    *pLink = k;
    return k;
  }
  // A sub-cue that started carries its start time (the run flags may be
  // cleared again by the end of a sub-cue that has nothing to play).
  static bool started(int pSubPtr) { return aSub[pSubPtr].qTimeSubStarted != 0; }
  // The pending requests of one code (state work queues others beside them).
  static std::vector<tySamRequest> pendingOf(int nRequest) {
    std::vector<tySamRequest> a;
    for (const tySamRequest& r : samPendingRequests())
      if (r.nRequest == nRequest) a.push_back(r);
    return a;
  }
};

TEST_F(CuePlay, AConfirmationCueWaitsPlaysNothingUntilConfirmedAndOnlyOneWaits) {
  const int q1 = addCue("Q1", JIX_ACT_MAN_PLUS_CONF);
  const int s1 = addSub(q1, 'A');
  const int q2 = addCue("Q2", JIX_ACT_MAN_PLUS_CONF);
  const int s2 = addSub(q2, 'A');

  playCueViaCas(q1, -1, 0);
  EXPECT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_WAITING_FOR_CONFIRM);
  EXPECT_FALSE(started(s1));
  playCueViaCas(q1, -1, 0);  // a second Go without the confirmation
  EXPECT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_WAITING_FOR_CONFIRM);
  EXPECT_FALSE(started(s1));

  playCueViaCas(q2, -1, 0);  // another cue to confirm
  EXPECT_EQ(aCue[q2].nCueState, JIX_CUE_STATE_WAITING_FOR_CONFIRM);
  EXPECT_FALSE(started(s1));

  playCueViaCas(q2, -1, 1);
  EXPECT_TRUE(started(s2));
  EXPECT_EQ(aSub[s2].qTimeSubStarted, 100000);
}

TEST_F(CuePlay, SubCuesStartWithTheCueOrCountDownByTheirRelativeStart) {
  const int q1 = addCue("Q1");
  const int first = addSub(q1, 'A', JIX_RELSTART_AS_PREV_SUB, 0);  // the first counts as "as cue"
  const int later = addSub(q1, 'A', JIX_RELSTART_AS_CUE, 2500);
  const int k = addAud(later);
  const int manual = addSub(q1, 'A', JIX_RELSTART_MANUAL, 0);
  playCueViaCas(q1, -1, 0);
  EXPECT_TRUE(started(first));
  EXPECT_FALSE(started(later));
  EXPECT_EQ(aSub[later].nSubState, JIX_CUE_STATE_SUB_COUNTDOWN_TO_START);
  EXPECT_EQ(aSub[later].qTimeToStartSub, 102500);
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_SUB_COUNTDOWN_TO_START);
  EXPECT_FALSE(started(manual));
  EXPECT_EQ(aSub[manual].nSubState, JIX_CUE_STATE_READY);
  // The state and grid work the countdown asked for is done with the Go, and
  // no longer asked for: every later Go would do it again.
  EXPECT_FALSE(aCue[q1].bCallSetCueState);
  EXPECT_FALSE(aCue[q1].bCallUpdateGrid);
}

TEST_F(CuePlay, FollowersStartInTheSameGoOrCountDownFromTheStartOfTheirLeader) {
  const int q1 = addCue("Q1");
  addSub(q1, 'A');
  const int q2 = addFollower("Q2", q1, 1, 0);
  const int s2 = addSub(q2, 'A');
  const int q3 = addFollower("Q3", q1, 1, 2000);
  const int s3 = addSub(q3, 'F');
  const int k3 = addAud(s3);
  const int q4 = addFollower("Q4", q1, 2, 0);  // follows from the end: not started here
  const int s4 = addSub(q4, 'A');

  gqTimeNow = 123000;
  playCueViaCas(q1, -1, 0);
  EXPECT_TRUE(started(s2));
  EXPECT_EQ(aCue[q2].qTimeCueStarted, aCue[q1].qTimeCueStarted);
  EXPECT_FALSE(started(s3));
  EXPECT_TRUE(aCue[q3].bTimeToStartCueSet);
  EXPECT_EQ(aCue[q3].qTimeToStartCue, 125000);
  EXPECT_EQ(aAud[k3].nAudState, JIX_CUE_STATE_COUNTDOWN_TO_START);
  EXPECT_FALSE(started(s4));
}

// A delayed follower counts down sub-cue by sub-cue: a sub-cue that the
// editor in front holds completed keeps its ready items out of the
// countdown, whether or not its cue is held too; the others count down.
TEST_F(CuePlay, AFollowersSubCueHeldCompletedByTheEditorDoesNotCountDown) {
  for (bool bCueHeld : {false, true}) {
    SCOPED_TRACE(bCueHeld ? "the cue held too" : "the sub-cue alone held");
    SetUp();
    const int q1 = addCue("Q1");
    addSub(q1, 'A');
    const int q2 = addFollower("Q2", q1, 1, 2000);
    const int kFree = addAud(addSub(q2, 'F'));
    const int sHeld = addSub(q2, 'F');
    const int kHeld = addAud(sHeld);
    aSub[sHeld].nSubState = JIX_CUE_STATE_COMPLETED;
    aSub[sHeld].bCompletedWhenEdited = true;
    aCue[q2].bCompletedWhenEdited = bCueHeld;
    gbEditorInFront = true;
    playCueViaCas(q1, -1, 0);
    gbEditorInFront = false;
    ASSERT_TRUE(aCue[q2].bTimeToStartCueSet);
    EXPECT_EQ(aAud[kFree].nAudState, JIX_CUE_STATE_COUNTDOWN_TO_START);
    EXPECT_EQ(aAud[kHeld].nAudState, JIX_CUE_STATE_READY);
  }
}

TEST_F(CuePlay, TheFirstSubCueToStartStampsTheCueOnce) {
  const int q1 = addCue("Q1");
  // Memos on an output screen: they keep playing, and neither stops the other.
  const int a = addSub(q1, 'E');
  const int b = addSub(q1, 'E', JIX_RELSTART_AS_CUE, 500);
  aSub[a].nMemoScreen = aSub[b].nMemoScreen = 2;
  gqTimeNow = 200000;
  playSub(a, 0, 0, 0, -1, -1, -1, 0, -1);
  EXPECT_EQ(aCue[q1].qTimeCueStarted, 200000);
  EXPECT_TRUE(aCue[q1].bTimeCueStartedSet);
  const int nSeq = aCue[q1].nCueStartSeqNo;
  gqTimeNow = 200500;
  playSub(b, 0, 0, 0, -1, -1, -1, 0, -1);
  EXPECT_EQ(aSub[b].qTimeSubStarted, 200500);
  EXPECT_EQ(aCue[q1].qTimeCueStarted, 200000);
  EXPECT_EQ(aCue[q1].nCueStartSeqNo, nSeq);
}

TEST_F(CuePlay, ASubCueStartedAfterThePreviousOneCountsDownAndPassesTheChainOn) {
  const int q1 = addCue("Q1");
  const int a = addSub(q1, 'A');
  const int b = addSub(q1, 'A', JIX_RELSTART_AS_PREV_SUB, 1500);
  const int c = addSub(q1, 'A', JIX_RELSTART_AS_PREV_SUB, 700);
  gqTimeNow = 300000;
  playSub(a, 0, 0, 0, -1, -1, -1, 0, -1);
  EXPECT_EQ(aSub[b].nSubState, JIX_CUE_STATE_SUB_COUNTDOWN_TO_START);
  EXPECT_EQ(aSub[b].qTimeToStartSub, 301500);
  EXPECT_EQ(aSub[c].nSubState, JIX_CUE_STATE_READY) << "the third waits for the second to start";
  gqTimeNow = 301500;
  playSub(b, 0, 0, 0, -1, -1, -1, 0, -1);
  EXPECT_EQ(aSub[c].nSubState, JIX_CUE_STATE_SUB_COUNTDOWN_TO_START);
  EXPECT_EQ(aSub[c].qTimeToStartSub, 302200);
}

TEST_F(CuePlay, AMemoStartedOffTheMainThreadIsQueuedForItAndWakesIt) {
  const int q1 = addCue("Q1");
  const int e = addSub(q1, 'E');
  const int nEventsBefore = guiPendingEvents();
  std::thread control([e] {
    gnThreadNo = JIX_THREAD_CONTROL;
    playSub(e, 0, 0, 1, -1, -1, -1, 0, -1);
  });
  control.join();
  EXPECT_FALSE(started(e));
  const std::vector<tySamRequest> pending = pendingOf(JIX_SAM_PLAY_SUB);
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].nParam1, e);
  EXPECT_EQ(pending[0].nParam3, 1);
  EXPECT_EQ(guiPendingEvents(), nEventsBefore + 1);
  tyGuiEvent ev;
  while (guiPendingEvents() > 0) guiWaitEvent(0, ev);
  EXPECT_EQ(ev.kind, 65545);

  samProcess();  // the main thread's pass starts it
  EXPECT_TRUE(started(e));
  EXPECT_TRUE(pendingOf(JIX_SAM_PLAY_SUB).empty());
}

TEST_F(CuePlay, APlayRequestForACueThatPlaysAlreadyDoesNothing) {
  const int q1 = addCue("Q1");
  const int later = addSub(q1, 'A', JIX_RELSTART_AS_CUE, 1000);
  aCue[q1].nCueState = JIX_CUE_STATE_PLAYING;
  samAddRequest("test", JIX_SAM_PLAY_CUE, q1);
  samProcess();
  EXPECT_TRUE(pendingOf(JIX_SAM_PLAY_CUE).empty());
  EXPECT_EQ(aSub[later].nSubState, JIX_CUE_STATE_READY);

  aCue[q1].nCueState = JIX_CUE_STATE_READY;
  samAddRequest("test", JIX_SAM_PLAY_CUE, q1);
  samProcess();
  EXPECT_EQ(aSub[later].nSubState, JIX_CUE_STATE_SUB_COUNTDOWN_TO_START);
}

TEST_F(CuePlay, APlayRequestQueuedWhileEverythingStoppedDoesNothingWhenItRuns) {
  const int q1 = addCue("Q1");
  const int a = addSub(q1, 'A');
  gbStoppingEverything = true;
  samAddRequest("test", JIX_SAM_PLAY_CUE, q1);
  gbStoppingEverything = false;
  samProcess();
  EXPECT_TRUE(pendingOf(JIX_SAM_PLAY_CUE).empty());
  EXPECT_FALSE(started(a));
}

TEST_F(CuePlay, GoWhenOKWaitsForTheCueAndCountsDownToAStartTimeAhead) {
  const int q1 = addCue("Q1");
  const int a = addSub(q1, 'A');
  aCue[q1].nCueState = JIX_CUE_STATE_COUNTDOWN_TO_START;
  gnGoButtonState = 2;  // shown but disabled
  samAddRequest("test", JIX_SAM_GO_WHEN_OK, q1, 0.0f, 0, "", 0, 0, -1, true, false, 105000);
  samProcess();
  EXPECT_EQ(pendingOf(JIX_SAM_GO_WHEN_OK).size(), 1u) << "deferred until the cue is ready";
  aCue[q1].nCueState = JIX_CUE_STATE_READY;
  samProcess();
  EXPECT_TRUE(pendingOf(JIX_SAM_GO_WHEN_OK).empty());
  EXPECT_FALSE(started(a));
  EXPECT_TRUE(aCue[q1].bTimeToStartCueSet);
  EXPECT_EQ(aCue[q1].qTimeToStartCue, 105000);
  EXPECT_EQ(aSub[a].nSubState, JIX_CUE_STATE_COUNTDOWN_TO_START);
  gnGoButtonState = 0;
}

TEST_F(CuePlay, CompletingAnAutoStartChainCancelsItsPendingPlayRequests) {
  const int q1 = addCue("Q1");
  const int q2 = addCue("Q2", JIX_ACT_AUTO);
  aCue[q2].nAutoActCuePtr = q1;
  const int q3 = addCue("Q3", JIX_ACT_AUTO_PLUS_CONF);
  aCue[q3].nAutoActCuePtr = q2;
  const int q4 = addCue("Q4");
  samAddRequest("test", JIX_SAM_PLAY_CUE, q2);
  samAddRequest("test", JIX_SAM_PLAY_CUE, q3);
  samAddRequest("test", JIX_SAM_PLAY_CUE, q4);
  completeAssocAutoStartCues(q1, -1);
  const std::vector<tySamRequest> left = pendingOf(JIX_SAM_PLAY_CUE);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].nParam1, q4);
}

TEST_F(CuePlay, HoldingFollowersMakesTheWaitingOnesManualForThisRun) {
  const int q1 = addCue("Q1");
  const int q2 = addCue("Q2", JIX_ACT_AUTO);
  aCue[q2].nAutoActCuePtr = q1;
  const int q3 = addCue("Q3", JIX_ACT_AUTO_PLUS_CONF);
  aCue[q3].nAutoActCuePtr = q1;
  const int q4 = addCue("Q4", JIX_ACT_AUTO);
  aCue[q4].nAutoActCuePtr = q1;
  aCue[q4].nCueState = JIX_CUE_STATE_PLAYING;
  samAddRequest("test", JIX_SAM_PLAY_CUE, q2);
  holdAssocAutoStartCues(q1);
  EXPECT_EQ(aCue[q2].nActivationMethodReqd, JIX_ACT_MAN);
  EXPECT_TRUE(aCue[q2].bAutoStartHeld);
  EXPECT_EQ(aCue[q3].nActivationMethodReqd, JIX_ACT_MAN_PLUS_CONF);
  EXPECT_EQ(aCue[q4].nActivationMethodReqd, JIX_ACT_AUTO) << "a playing follower keeps its method";
  EXPECT_FALSE(aCue[q4].bAutoStartHeld);
  EXPECT_TRUE(pendingOf(JIX_SAM_PLAY_CUE).empty());
}

TEST_F(CuePlay, ACueWhoseFirstSubCueIsANoteCompletesItAtOnce) {
  const int q1 = addCue("Q1");
  const int n = addSub(q1, 'N');
  playCueViaCas(q1, -1, 0);
  EXPECT_EQ(aSub[n].nSubState, JIX_CUE_STATE_COMPLETED);
  EXPECT_TRUE(aCue[q1].bCallSetCueState || aCue[q1].nCueState == JIX_CUE_STATE_COMPLETED);
}

// A sub-cue once faded out to hibernate is started again: its next fade-out
// (of earlier cues, say, which does not set the mark itself) must end it, not
// hibernate it, and must not keep its loaded items. Each way of starting it
// lowers the mark.
TEST_F(CuePlay, StartingASubCueAgainEndsItsFadeToHibernate) {
  const struct {
    const char* sHow;
    void (*start)(int pCuePtr, int pSubPtr);
  } cases[] = {
      {"playSub", [](int, int j) { playSub(j, 0, 0, 0, -1, -1, -1, 0, -1); }},
      {"playCue", [](int q, int) { playCue(q, 0, -1, 0); }},
      {"playCueViaCas", [](int q, int) { playCueViaCas(q, -1, 0); }},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.sHow);
    SetUp();
    const int q1 = addCue("Q1");
    const int e = addSub(q1, 'E');
    aSub[e].nMemoScreen = 2;
    fadeOutSub(e, false, true, true, false, -1);   // a fade-and-hibernate of an earlier run
    ASSERT_TRUE(aSub[e].bFadeOutToHibernate);
    aCue[q1].nCueState = aSub[e].nSubState = JIX_CUE_STATE_READY;
    tc.start(q1, e);
    EXPECT_TRUE(started(e));
    EXPECT_FALSE(aSub[e].bFadeOutToHibernate);
  }
}

// A sub-cue whose countdown has run out waits for the main thread to start
// it. A stop or a pause that comes first (a stop sub-cue started before it in
// the same round, an operator's stop handled before the request) wins: the
// main thread does not start it. One left counting down is started; a
// paused one asks again once its cue is resumed and its countdown runs out
// again.
TEST_F(CuePlay, ASubCueWhoseCountdownRanOutIsNotStartedAfterAStopOrAPause) {
  const struct {
    const char* sWhat;
    void (*act)(int pCuePtr);
    bool bStarts;
  } cases[] = {
      {"nothing in between", [](int) {}, true},
      {"its cue stopped", [](int q) { stopCue(q, "ALL", false, false); }, false},
      {"its cue paused", [](int q) { pauseCue(q, false); }, false},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.sWhat);
    SetUp();
    const int q1 = addCue("Q1");
    const int a = addSub(q1, 'E');
    const int b = addSub(q1, 'E', JIX_RELSTART_AS_CUE, 500);
    aSub[a].nMemoScreen = aSub[b].nMemoScreen = 2;
    playCueViaCas(q1, -1, 0);
    ASSERT_EQ(aSub[b].nSubState, JIX_CUE_STATE_SUB_COUNTDOWN_TO_START);
    gqClock = gqTimeNow = aSub[b].qTimeToStartSub;
    doControlThreadPass();  // the countdown runs out: the main thread is asked
    ASSERT_TRUE(aSub[b].bPlaySubRequested);

    tc.act(q1);
    playSubsInMainThread();
    EXPECT_EQ(started(b), tc.bStarts);
    EXPECT_EQ(aSub[b].nSubState == JIX_CUE_STATE_PLAYING, tc.bStarts);
    EXPECT_FALSE(aSub[b].bPlaySubRequested);
  }
  // The paused one, resumed, counts down what was left of it and starts.
  const int q1 = 1, b = 2;
  resumeCue(q1);
  ASSERT_EQ(aSub[b].nSubState, JIX_CUE_STATE_SUB_COUNTDOWN_TO_START);
  gqClock = gqTimeNow = aSub[b].qTimeToStartSub;
  doControlThreadPass();
  ASSERT_TRUE(aSub[b].bPlaySubRequested);
  playSubsInMainThread();
  EXPECT_TRUE(started(b));
  EXPECT_EQ(aSub[b].nSubState, JIX_CUE_STATE_PLAYING);
}

TEST_F(CuePlay, NothingStartsWhileEverythingIsBeingStoppedOrForANonCue) {
  const int q1 = addCue("Q1");
  const int a = addSub(q1, 'A');
  gbStoppingEverything = true;
  EXPECT_EQ(playCue(q1, 0, -1, 0), 0);
  playCueViaCas(q1, -1, 0);
  gbStoppingEverything = false;
  EXPECT_FALSE(started(a));
  EXPECT_EQ(playCue(0, 0, -1, 0), 0);
  EXPECT_EQ(playCue(gnLastCue + 1, 0, -1, 0), 0);
  EXPECT_EQ(playCue(q1, 0, -1, 0), 1);
  EXPECT_TRUE(started(a));
}

}  // namespace

// A Go through the start group (a cue of several channels) on a cue that an
// "a+c" follower starts with: the follower waits for its confirmation from
// this Go on, also with another follower started beside it; a cue that
// waited before the Go no longer waits.
TEST_F(CuePlay, AFollowerThatAsksForConfirmationWaitsAfterItsLeadersGroupedStart) {
  const int q0 = addCue("Q0", JIX_ACT_MAN_PLUS_CONF);
  addSub(q0, 'E');
  const int q1 = addCue("Q1");
  addSub(q1, 'E');
  const int q2 = addFollower("Q2", q1, 1, 0);
  aCue[q2].nActivationMethod = aCue[q2].nActivationMethodReqd = JIX_ACT_AUTO_PLUS_CONF;
  const int s2 = addSub(q2, 'E');
  const int q3 = addFollower("Q3", q1, 1, 0);
  const int s3 = addSub(q3, 'E');
  for (int i : {q0, q1, q2, q3}) aCue[i].bUseCas = true;
  playCueViaCas(q0, -1, 0);
  ASSERT_EQ(aCue[q0].nCueState, JIX_CUE_STATE_WAITING_FOR_CONFIRM);

  playCueViaCas(q1, -1, 0);
  EXPECT_NE(aCue[q0].nCueState, JIX_CUE_STATE_WAITING_FOR_CONFIRM) << "only one cue waits";
  EXPECT_EQ(aCue[q2].nCueState, JIX_CUE_STATE_WAITING_FOR_CONFIRM);
  EXPECT_FALSE(started(s2));
  EXPECT_TRUE(started(s3));
  // A Go of the leader again while the follower waits ends that wait, as it
  // ends any other cue's, and plays nothing unconfirmed.
  playCueViaCas(q1, -1, 0);
  EXPECT_NE(aCue[q2].nCueState, JIX_CUE_STATE_WAITING_FOR_CONFIRM);
  EXPECT_FALSE(started(s2));
}

// A follower with no position chosen (a stored file without one) starts
// with nothing: not with its leader's plain start, nor with its grouped
// start (the Go steps to it instead), so the same file plays the same
// whether or not its cues start through the grouped start.
TEST_F(CuePlay, AFollowerWithNoPositionDoesNotStartWithItsLeaderOnEitherPath) {
  for (const bool bGrouped : {false, true}) {
    SetUp();
    const int q1 = addCue("Q1");
    aCue[q1].bUseCas = bGrouped;
    addSub(q1, 'A');
    const int q2 = addFollower("Q2", q1, 0, 0);
    const int s2 = addSub(q2, 'A');
    const int q3 = addFollower("Q3", q1, 1, 0);
    const int s3 = addSub(q3, 'A');
    playCueViaCas(q1, -1, 0);
    EXPECT_FALSE(started(s2)) << (bGrouped ? "grouped start" : "plain start");
    EXPECT_TRUE(started(s3)) << (bGrouped ? "grouped start" : "plain start");
  }
}
