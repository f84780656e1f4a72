// The control pass and the status check on the virtual clock: countdowns
// fire once at the pass their time is reached, a missed automatic start turns
// manual, an item whose end was signalled ends its sub-cue and arms the
// sub-cue after it, the end procedures' own rules, a transport click in the
// editor asking for the display refresh, and a pass at rest asking the main
// thread for nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "EmptyRecords.h"
#include "audio/AudPlay.h"
#include "audio/AudLevels.h"
#include "audio/AudLinks.h"
#include "audio/FileFormat.h"
#include "common/DisplayTexts.h"
#include "control/SMSControl.h"
#include "TempHome.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/fmMain.h"
#include "mainwin/RequestWord.h"
#include "model/CueCommon.h"
#include "platform/sys/Sys.h"
#include "platform/gui/Gui.h"
#include "playback/CueStop.h"
#include "playback/StatusCheck.h"
#include "playback/StopAll.h"
#include "playback/Threads.h"
#include "playback/sam.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileHandler.h"
#include "ui/SaveState.h"
#include "video/VideoPlay.h"
#include "startup/Globals.h"

namespace {

int64_t gqClock = 100000;
int64_t testClock() { return gqClock; }
constexpr int kPass = 20;  // ms between control passes

class StatusCheck : public ::testing::Test {
protected:
  void SetUp() override {
    gnThreadNo = JIX_THREAD_CONTROL;
    sysSetMillisecondClock(testClock);
    gqClock = 100000;
    jixtest::emptyRecords(40);
    gnCueEnd = 1;
    gbInitialising = false;
    gbUseBASS = false;  // no device check, no channels
    samInit();
    gnMainThreadRequest = 0;
    gbCallSetCueToGo = false;
    initControlThreadPass();
  }
  void TearDown() override {
    samInit();
    gbInitialising = true;
    gnLastCue = gnLastSub = gnLastAud = 0;
    gnCueEnd = 1;
    sysSetMillisecondClock(nullptr);
    gnThreadNo = JIX_THREAD_MAIN;
  }

  static int addCue(const std::string& label, int nMethod, int nState) {
    const int i = ++gnLastCue;
    gnCueEnd = gnLastCue + 1;
    tyCue& c = aCue[i];
    c.sCue = label;
    c.nActivationMethod = c.nActivationMethodReqd = nMethod;
    c.nCueState = nState;
    return i;
  }
  // An audio-file sub-cue with one item, both in nState.
  static int addFileSub(int pCuePtr, int nState, int nRelStartMode = 1, int nRelStartTime = 0) {
    const int j = ++gnLastSub;
    tySub& s = aSub[j];
    s.sCue = aCue[pCuePtr].sCue;
    s.nCueIndex = pCuePtr;
    s.sSubType = "F";
    s.bSubTypeF = s.bSubTypeAorF = s.bSubTypeForP = s.bSubTypeHasAuds = true;
    s.nRelStartMode = nRelStartMode;
    s.nRelStartTime = nRelStartTime;
    s.nSubState = nState;
    int* pLink = &aCue[pCuePtr].nFirstSubIndex;
    while (*pLink > 0) pLink = &aSub[*pLink].nNextSubIndex;
    *pLink = j;
    aCue[pCuePtr].bSubTypeF = true;
    const int k = ++gnLastAud;
    tyAud& a = aAud[k];
    a.nSubIndex = j;
    a.nCueIndex = pCuePtr;
    a.bAudTypeF = a.bAudTypeForP = a.bAudTypeAorF = true;
    a.nFileFormat = 1;
    a.nAudState = nState;
    a.nCurrEndAt = 60000;
    s.nFirstAudIndex = s.nFirstPlayIndex = s.nLastPlayIndex = k;
    return j;
  }

  // Cue Q1 with a file sub-cue whose item began a 3 s fade-out (2.5 s of
  // main part) at qStart; returns the sub-cue.
  static int addFileFadingOutFrom(int64_t qStart) {
    const int j = addFileSub(addCue("Q1", JIX_ACT_MAN, JIX_CUE_STATE_PLAYING), JIX_CUE_STATE_FADING_OUT);
    tyAud& a = aAud[aSub[j].nFirstAudIndex];
    a.nRelFilePos = 10000;
    a.nCurrFadeOutTime = 3000;
    a.nFadeOutTailTime = 500;
    a.qTimeFadeOutStarted = qStart;
    a.bTimeFadeOutStarted = true;
    return j;
  }

  // A sub-cue of type cType without items, the only one of cue pCuePtr,
  // playing.
  static tySub& addItemlessSub(int pCuePtr, char cType) {
    const int j = ++gnLastSub;
    tySub& s = aSub[j];
    s.bExists = true;
    s.bSubTypeK = cType == 'K';
    s.bSubTypeQ = cType == 'Q';
    s.sSubType = std::string(1, cType);
    s.sCue = aCue[pCuePtr].sCue;
    s.nCueIndex = pCuePtr;
    s.nSubState = JIX_CUE_STATE_PLAYING;
    aCue[pCuePtr].nFirstSubIndex = j;
    return s;
  }
  // Cue Q1 with a ready call sub-cue of Q2, a cue in nCalledState that plays
  // a MIDI file, the next cue (both with ids, as loaded); returns the call
  // sub-cue.
  static tySub& addCallOfAMidiFileCue(int nCalledState) {
    const int q1 = addCue("Q1", JIX_ACT_MAN, JIX_CUE_STATE_READY);
    const int q2 = addCue("Q2", JIX_ACT_CALL_CUE, nCalledState);
    aCue[q1].bCueCurrentlyEnabled = aCue[q2].bCueCurrentlyEnabled = true;
    aCue[q1].nCueId = 11;
    aCue[q2].nCueId = 12;
    tySub& m = addItemlessSub(q2, 'M');
    m.bSubTypeM = aCue[q2].bSubTypeM = true;
    m.nSubState = JIX_CUE_STATE_READY;
    m.aCtrlSend[0].nMSMsgType = 10;  // plays a MIDI file
    tySub& s = addItemlessSub(q1, 'Q');
    s.nSubState = JIX_CUE_STATE_READY;
    s.sCallCue = "Q2";
    return s;
  }
  // Empty records and queue, and a first pass to come, for one case of a table.
  static void startCaseAfresh() {
    jixtest::emptyRecords(40);
    samInit();
    initControlThreadPass();
  }

  // A ready cue of one audio file that starts on its own nDelay ms from
  // position nPosn of cue pFollowed (1 its start, 3 before its end).
  static int addFollower(const std::string& label, int pFollowed, int nPosn, int nDelay) {
    const int q = addCue(label, JIX_ACT_AUTO, JIX_CUE_STATE_READY);
    aCue[q].nAutoActCuePtr = pFollowed;
    aCue[q].nAutoActPosn = nPosn;
    aCue[q].nAutoActTime = nDelay;
    addFileSub(q, JIX_CUE_STATE_READY);
    return q;
  }
  // The sub-cue j, added by addFileSub with its one item, made a list: a
  // playlist (P) or pictures and videos (A), its item the one in play.
  static void makeList(int j, char cType) {
    const bool bA = cType == 'A';
    tySub& s = aSub[j];
    s.sSubType = std::string(1, cType);
    s.bSubTypeF = false;
    s.bSubTypeA = s.bSubTypeAorF = bA;
    s.bSubTypeP = s.bSubTypeForP = !bA;
    s.bSubTypeAorP = true;
    s.nCurrPlayIndex = s.nFirstAudIndex;
    s.nAudCount = 1;
    tyAud& a = aAud[s.nFirstAudIndex];
    a.bAudTypeF = false;
    a.bAudTypeA = a.bAudTypeAorF = bA;
    a.bAudTypeP = a.bAudTypeForP = !bA;
    a.bAudTypeAorP = true;
  }
  // A stop/fade/release sub-cue of pCuePtr, started 500 ms ago and left in
  // nState, whose first row does nAction to the cues of nKind (to the cue
  // sLabel, pTarget, for a chosen cue).
  static int addStopFadeSub(int pCuePtr, int nState, int nAction, int nKind, const std::string& sLabel = "",
                            int pTarget = -1) {
    const int j = ++gnLastSub;
    tySub& s = aSub[j];
    s.sCue = aCue[pCuePtr].sCue;
    s.nCueIndex = pCuePtr;
    s.sSubType = "S";
    s.bSubTypeS = true;
    s.nSubState = nState;
    s.nSFRAction[0] = nAction;
    s.nSFRCueType[0] = nKind;
    s.sSFRCue[0] = sLabel;
    s.nSFRCuePtr[0] = pTarget;
    s.qTimeSubStarted = gqClock - 500;
    s.bTimeSubStartedSet = true;
    aCue[pCuePtr].nFirstSubIndex = j;
    return j;
  }

  // Runs control passes until the clock reaches qUntil.
  static void passesUntil(int64_t qUntil, const std::function<void()>& afterPass = {}) {
    while (gqClock <= qUntil) {
      doControlThreadPass();
      if (afterPass) afterPass();
      gqClock += kPass;
    }
  }
  // Item k paused at qPause and resumed at qResume, the passes running
  // between; returns its state while paused.
  static int pauseBetween(int k, int64_t qPause, int64_t qResume) {
    passesUntil(qPause);
    gqTimeNow = gqClock;
    pauseAud(k, 0);
    const int nPaused = aAud[k].nAudState;
    passesUntil(qResume);
    gqTimeNow = gqClock;
    resumeAud(k, 0);
    return nPaused;
  }
  // A pause of everything from the main thread for nMs and its resume. The
  // pause holds the control thread, so no pass runs meanwhile.
  static void pauseEverythingFor(int nMs) {
    gnThreadNo = JIX_THREAD_MAIN;
    pauseAll();
    gqClock += nMs;
    resumeAll();
    gnThreadNo = JIX_THREAD_CONTROL;
  }
  // Passes until qFrom, a pause of sub-cue j, passes until qTo and its resume.
  static void pauseSubBetween(int j, int64_t qFrom, int64_t qTo) {
    passesUntil(qFrom);
    gqTimeNow = gqClock;
    pauseSub(j, false);
    ASSERT_EQ(aSub[j].nSubState, JIX_CUE_STATE_PAUSED);
    passesUntil(qTo);
    gqTimeNow = gqClock;
    resumeSub(j);
  }
  static int pending(int nRequest, int nParam1) {
    int n = 0;
    for (const tySamRequest& r : samPendingRequests())
      if (r.nRequest == nRequest && r.nParam1 == nParam1) n++;
    return n;
  }
  // Q1 playing a list on "Front" at full level, and Q2 running a level
  // change that takes the list's "Front" from full to silence in nTimeMs.
  std::pair<int, int> addListFadingToSilence(int nTimeMs) {
    const int q1 = addCue("Q1", JIX_ACT_MAN, JIX_CUE_STATE_PLAYING);
    const int p = addFileSub(q1, JIX_CUE_STATE_PLAYING);
    makeList(p, 'P');
    tySub& list = aSub[p];
    list.sPLLogicalDev[0] = "Front";
    list.fPLCurrBVLevel[0] = list.fPLMastBVLevel[0] = 1.0f;
    list.fPLTrimFactor[0] = 1.0f;
    aAud[list.nFirstAudIndex].fRelLevel = 100.0f;
    const int q2 = addCue("Q2", JIX_ACT_MAN, JIX_CUE_STATE_CHANGING_LEVEL);
    const int l = ++gnLastSub;
    tySub& change = aSub[l];
    change.bExists = change.bSubTypeL = true;
    change.sSubType = "L";
    change.sCue = "Q2";
    change.nCueIndex = q2;
    change.nSubState = JIX_CUE_STATE_CHANGING_LEVEL;
    aCue[q2].nFirstSubIndex = l;
    aCue[q2].bSubTypeL = true;
    change.nLCSubPtr = p;
    change.bLCTargetIsP = true;
    change.nLCType = JIX_FADE_LIN;
    change.bLCInclude.fill(false);
    change.bLCInclude[0] = change.bLCDevInEffect[0] = true;
    change.nLCTime[0] = change.nLCMaxTime = nTimeMs;
    change.fLCStartLevel[0] = 1.0f;
    change.fLCNewLevel[0] = 0.0f;
    change.fLCStartPan[0] = change.fLCReqdPan[0] = 0.0f;
    change.qTimeSubStarted = change.qTimeSubRunStarted = gqClock;
    change.bTimeSubStartedSet = true;
    return {p, l};
  }
};

TEST_F(StatusCheck, ASubCueCountdownFiresOnceAtThePassItsTimeIsReached) {
  const int q1 = addCue("Q1", JIX_ACT_MAN, JIX_CUE_STATE_PLAYING);
  addFileSub(q1, JIX_CUE_STATE_PLAYING);
  const int later = addFileSub(q1, JIX_CUE_STATE_SUB_COUNTDOWN_TO_START, 1, 2000);
  aSub[later].qTimeToStartSub = gqClock + 2000;
  const int64_t qDue = aSub[later].qTimeToStartSub;

  int nFirings = 0;
  int64_t qFiredAt = 0;
  passesUntil(qDue + 1000, [&] {
    if (gnMainThreadRequest & JIX_MTR_PLAY_SUBS) {
      nFirings++;
      qFiredAt = gqClock;
    }
    gnMainThreadRequest = 0;
    if (gqClock == qDue - kPass) {
      EXPECT_FALSE(aSub[later].bPlaySubRequested);
      EXPECT_EQ(aSub[later].nSubCountdownRemaining, kPass) << "the countdown shows what is left";
    }
  });
  EXPECT_TRUE(aSub[later].bPlaySubRequested);
  EXPECT_EQ(aSub[later].nSubCountdownRemaining, 0);
  EXPECT_EQ(nFirings, 1) << "the main thread is asked once, however many passes see it at 0";
  EXPECT_EQ(qFiredAt, qDue);
}

TEST_F(StatusCheck, AFollowersCountdownQueuesOnePlayCuePerSecondFromItsDueTime) {
  const int q1 = addCue("Q1", JIX_ACT_MAN, JIX_CUE_STATE_PLAYING);
  addFileSub(q1, JIX_CUE_STATE_PLAYING);
  aCue[q1].qTimeCueStarted = gqClock;
  aCue[q1].bTimeCueStartedSet = true;
  const int q2 = addFollower("Q2", q1, 1, 2000);  // after the start
  const int s2 = aCue[q2].nFirstSubIndex;
  const int64_t qDue = gqClock + 2000;

  doControlThreadPass();
  EXPECT_TRUE(aCue[q2].bTimeToStartCueSet);
  EXPECT_EQ(aCue[q2].qTimeToStartCue, qDue);
  EXPECT_EQ(aAud[aSub[s2].nFirstAudIndex].nAudState, JIX_CUE_STATE_COUNTDOWN_TO_START);

  int64_t qFirstSeen = 0;
  passesUntil(qDue + 1000, [&] {
    if (!qFirstSeen && pending(JIX_SAM_PLAY_CUE, q2) > 0) qFirstSeen = gqClock;
  });
  EXPECT_EQ(qFirstSeen, qDue);
  EXPECT_EQ(pending(JIX_SAM_PLAY_CUE, q2), 1);
  // Not played by the main thread: asked again, but only a second later.
  samInit();
  passesUntil(qDue + 1000 + kPass);
  EXPECT_EQ(pending(JIX_SAM_PLAY_CUE, q2), 1);
  EXPECT_EQ(aCue[q2].qTimeCountdownFired, qDue + 1000 + kPass);
}

TEST_F(StatusCheck, AnAutomaticStartFoundTooLateTurnsManual) {
  struct Row {
    int nPosn;
    int nLateBy;     // ms past the computed start at the first look
    bool bManual;    // the start is missed: the cue turns manual
    bool bCountdown; // its items count down (at most 1000 ms late) and it is played
  };
  const Row rows[] = {
      // After the start of the followed cue: missed beyond 2500 ms.
      {1, 900, false, true}, {1, 1500, false, false}, {1, 2600, true, false},
      // After the production's load: missed beyond 5000 ms.
      {4, 900, false, true}, {4, 4900, false, false}, {4, 5100, true, false},
  };
  for (const Row& r : rows) {
    SetUp();
    const int q1 = addCue("Q1", JIX_ACT_MAN, JIX_CUE_STATE_PLAYING);
    addFileSub(q1, JIX_CUE_STATE_PLAYING);
    const int q2 = addCue("Q2", JIX_ACT_AUTO, JIX_CUE_STATE_READY);
    aCue[q2].nAutoActPosn = r.nPosn;
    aCue[q2].nAutoActTime = 1000;
    const int s2 = addFileSub(q2, JIX_CUE_STATE_READY);
    if (r.nPosn == 1) {
      aCue[q2].nAutoActCuePtr = q1;
      aCue[q1].qTimeCueStarted = gqClock - 1000 - r.nLateBy;
      aCue[q1].bTimeCueStartedSet = true;
    } else {
      gqTimeProdLoaded = gqClock - 1000 - r.nLateBy;
      gbTimeProdLoadedSet = true;
    }
    doControlThreadPass();
    const std::string sWhat = "position " + std::to_string(r.nPosn) + ", late by " + std::to_string(r.nLateBy);
    EXPECT_EQ(aCue[q2].nActivationMethodReqd, r.bManual ? JIX_ACT_MAN : JIX_ACT_AUTO) << sWhat;
    EXPECT_EQ(aAud[aSub[s2].nFirstAudIndex].nAudState,
              r.bCountdown ? JIX_CUE_STATE_COUNTDOWN_TO_START : JIX_CUE_STATE_READY)
        << sWhat;
    passesUntil(gqClock + 200);
    EXPECT_EQ(pending(JIX_SAM_PLAY_CUE, q2), r.bCountdown ? 1 : 0) << sWhat;
    gbTimeProdLoadedSet = false;
  }
}

TEST_F(StatusCheck, AnItemWhoseEndWasSignalledEndsItsSubCueAndArmsTheOneAfter) {
  const int q1 = addCue("Q1", JIX_ACT_MAN, JIX_CUE_STATE_PLAYING);
  const int s1 = addFileSub(q1, JIX_CUE_STATE_PLAYING);
  const int s2 = addFileSub(q1, JIX_CUE_STATE_READY, 3, 2000);  // after the end of s1
  const int k1 = aSub[s1].nFirstAudIndex;
  aAud[k1].nRelFilePos = 30000;  // far from its end position
  aSub[s1].bTimeSubStartedSet = true;

  doControlThreadPass();
  EXPECT_EQ(aSub[s1].nSubState, JIX_CUE_STATE_PLAYING) << "nothing ends without its signal";

  gqClock += kPass;
  aAud[k1].bPlayEndSyncOccurred = true;  // the end callback of the audio library
  doControlThreadPass();
  // The end keeps the state the stop gave the sub-cue: it plays no more.
  EXPECT_TRUE(aSub[s1].nSubState < JIX_CUE_STATE_FADING_IN || aSub[s1].nSubState > JIX_CUE_STATE_FADING_OUT)
      << aSub[s1].nSubState;
  EXPECT_EQ(aAud[k1].nAudState, JIX_CUE_STATE_COMPLETED);
  EXPECT_FALSE(aSub[s1].bTimeSubStartedSet);
  EXPECT_EQ(aSub[s2].nSubState, JIX_CUE_STATE_SUB_COUNTDOWN_TO_START);
  EXPECT_EQ(aAud[aSub[s2].nFirstAudIndex].nAudState, JIX_CUE_STATE_SUB_COUNTDOWN_TO_START);
  EXPECT_EQ(aSub[s2].qTimeToStartSub, gqClock + 2000);
  // The end asked for a new cue to go, which the same pass queued.
  EXPECT_FALSE(gbCallSetCueToGo);
  EXPECT_EQ(pending(JIX_SAM_SET_CUE_TO_GO, 1), 1);
}

// An item started at 2000 ms that loops from 10000 to 20000 ms: once its
// channel has jumped back to the loop start, the position shown goes on from
// the pass before, so a file position of 12000 in the second pass is 20000.
TEST_F(StatusCheck, ALoopPassAddsItsLengthToThePositionShown) {
  const int q1 = addCue("Q1", JIX_ACT_MAN, JIX_CUE_STATE_PLAYING);
  const int s1 = addFileSub(q1, JIX_CUE_STATE_PLAYING);
  tyAud& a = aAud[aSub[s1].nFirstAudIndex];
  a.bContainsLoop = true;
  a.nNumLoops = 3;
  a.nFilePosOffset = 2000;  // the earliest position, the start
  a.nRelStartAt = a.nRelPassStart = 0;
  a.nRelLoopStart = 8000;
  a.nRelLoopEnd = 18000;
  const auto passAtFilePos = [&](int nFilePos) {
    a.nSMSPushedPos = nFilePos;  // the player's position in the file
    doControlThreadPass();
    gqClock += kPass;
  };
  passAtFilePos(19000);
  EXPECT_EQ(a.nCuePos, 17000);
  passAtFilePos(12000);  // back at the loop start
  passAtFilePos(12000);
  EXPECT_EQ(a.nCuePos, 20000);
  EXPECT_EQ(a.nLoopPassCount, 2);
  EXPECT_FALSE(a.bLoopReleased);
}

// An item playing on the audio server takes its position from the track
// time the server gave for the item's own playback, not another's, from its
// first pass on.
TEST_F(StatusCheck, AnItemOnTheAudioServerTakesTheTrackTimeOfItsOwnPlayback) {
  const int q1 = addCue("Q1", JIX_ACT_MAN, JIX_CUE_STATE_PLAYING);
  const int s1 = addFileSub(q1, JIX_CUE_STATE_PLAYING);
  tyAud& a = aAud[aSub[s1].nFirstAudIndex];
  a.nFilePosOffset = 0;
  a.nRelStartAt = a.nRelPassStart = 0;
  a.nPrimaryPChan = 3;
  a.sPrimaryPChan = "p3";
  const tySMS before = grSMS;
  grSMS.sTrackTimeReply = "TrackTime P0=1.000 P3=5.500 P30=9.000;";
  grSMS.qTrackStatusTime = gqClock;
  doControlThreadPass();
  grSMS = before;
  EXPECT_EQ(a.nRelFilePos, 5500);
  EXPECT_EQ(a.nCuePos, 5500);
}

// A cue set to start 2 s before the end of a 10 s playlist cue: the list's
// running time stands while it is paused, on its own or with everything,
// so the follower starts when the list has 2 s left to play.
TEST_F(StatusCheck, APlaylistsRunningTimeStandsWhileItIsPaused) {
  struct Case {
    const char* sName;
    bool bPauseAll;
  } cases[] = {{"paused on its own", false}, {"paused with everything", true}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.sName);
    SetUp();
    const int q1 = addCue("Q1", JIX_ACT_MAN, JIX_CUE_STATE_PLAYING);
    const int p = addFileSub(q1, JIX_CUE_STATE_PLAYING);
    makeList(p, 'P');
    tySub& list = aSub[p];
    list.nPLTotalTime = 10000;
    list.qTimeSubStarted = list.qTimeSubRunStarted = gqClock;
    list.bTimeSubStartedSet = true;
    const tyAud& item = aAud[list.nFirstAudIndex];
    aCue[q1].qTimeCueStarted = gqClock;
    aCue[q1].bTimeCueStartedSet = true;
    const int q2 = addFollower("Q2", q1, 3, 2000);  // before the end
    const auto onMainThread = [](const std::function<void()>& fn) {
      gnThreadNo = JIX_THREAD_MAIN;
      fn();
      gnThreadNo = JIX_THREAD_CONTROL;
    };

    passesUntil(gqClock + 4000);
    onMainThread([&] { tc.bPauseAll ? pauseAll() : pauseCue(q1, false); });
    ASSERT_EQ(item.nAudState, JIX_CUE_STATE_PAUSED);
    passesUntil(gqClock + 6000);
    EXPECT_NEAR(list.nSubTimePlayed, 4000, kPass) << "the running time stood while paused";
    EXPECT_FALSE(aCue[q2].bTimeToStartCueSet) << "8 s have passed since the start, 4 s of them played";
    onMainThread([&] { tc.bPauseAll ? resumeAll() : resumeCue(q1); });
    ASSERT_EQ(item.nAudState, JIX_CUE_STATE_PLAYING);
    passesUntil(gqClock + 3800);
    EXPECT_FALSE(aCue[q2].bTimeToStartCueSet) << "7.8 s played";
    passesUntil(gqClock + 400);
    EXPECT_TRUE(aCue[q2].bTimeToStartCueSet) << "8.2 s played";
  }
}

// A stop/fade/release sub-cue that wakes a playlist named by its label stays
// fading in while the list's track in play fades in, and completes once that
// track plays: the tracks after it, not opened yet or ready for their turn,
// do not hold it open until the list's last one has started.
TEST_F(StatusCheck, AWakeOfAPlaylistCompletesOnceItsTrackInPlayHasFadedIn) {
  struct Case {
    const char* sName;
    int nTrackState;  // of the track in play, the second of three
    bool bHeld;       // the wake is still fading in after the pass
  } cases[] = {
      {"track fading in", JIX_CUE_STATE_FADING_IN, true},
      {"track playing", JIX_CUE_STATE_PLAYING, false},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.sName);
    SetUp();
    const int q1 = addCue("Q1", JIX_ACT_MAN, JIX_CUE_STATE_PLAYING);
    const int p = addFileSub(q1, tc.nTrackState);
    makeList(p, 'P');
    tySub& list = aSub[p];
    list.nAudCount = 3;
    list.nPLTotalTime = 30000;
    // Three tracks: the first played, the second in play, the third not
    // opened yet.
    const int k2 = list.nFirstAudIndex;
    const int k1 = ++gnLastAud, k3 = ++gnLastAud;
    aAud[k1] = aAud[k3] = aAud[k2];
    aAud[k1].nAudState = JIX_CUE_STATE_COMPLETED;
    aAud[k3].nAudState = JIX_CUE_STATE_NOT_LOADED;
    list.nFirstAudIndex = list.nFirstPlayIndex = k1;
    list.nLastPlayIndex = k3;
    aAud[k1].nNextAudIndex = aAud[k1].nNextPlayIndex = k2;
    aAud[k2].nNextAudIndex = aAud[k2].nNextPlayIndex = k3;
    aAud[k2].nPrevAudIndex = aAud[k2].nPrevPlayIndex = k1;
    aAud[k3].nPrevAudIndex = aAud[k3].nPrevPlayIndex = k2;
    list.nCurrPlayIndex = k2;

    const int own = addCue("Q2", JIX_ACT_MAN, JIX_CUE_STATE_FADING_IN);
    const tySub& S =
        aSub[addStopFadeSub(own, JIX_CUE_STATE_FADING_IN, JIX_SFR_ACT_RESUME_HIB, JIX_SFR_SEL, "Q1", q1)];

    doControlThreadPass();
    EXPECT_EQ(aAud[k2].nAudState, tc.nTrackState) << "the track in play is as the case sets it";
    EXPECT_EQ(aAud[k3].nAudState, JIX_CUE_STATE_NOT_LOADED);
    EXPECT_EQ(S.nSubState, tc.bHeld ? JIX_CUE_STATE_FADING_IN : JIX_CUE_STATE_COMPLETED);
    EXPECT_EQ(aCue[own].nCueState, tc.bHeld ? JIX_CUE_STATE_FADING_IN : JIX_CUE_STATE_COMPLETED);
  }
}

// A stop/fade/release sub-cue fading out a hotkey cue waits for that cue's
// sub-cues to stop; one whose file is in error never plays, and the fade's
// cue completes all the same, whether its row names the cue or takes the
// earlier cues (where a picture in error leaves the rest of its cue playable).
TEST_F(StatusCheck, AHotkeyCuesSubCueInErrorDoesNotHoldAFadeOutOpen) {
  struct Case {
    const char* sName;
    int nKind;
    int nFileState;       // of the hotkey cue's audio file
    bool bPictureInError; // the cue also holds a picture that failed to open
    bool bHeld;           // the fade-out is still running after the pass
  } cases[] = {
      {"chosen cue, file playing", JIX_SFR_SEL, JIX_CUE_STATE_PLAYING, false, true},
      {"chosen cue, file in error", JIX_SFR_SEL, JIX_CUE_STATE_ERROR, false, false},
      {"earlier cues, file playing", JIX_SFR_ALL, JIX_CUE_STATE_PLAYING, true, true},
      {"earlier cues, picture in error", JIX_SFR_ALL, JIX_CUE_STATE_READY, true, false},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.sName);
    SetUp();
    const int hot = addCue("H1", JIX_ACT_HK_TRIGGER, JIX_CUE_STATE_READY);
    aCue[hot].bHotkey = true;
    const int f = addFileSub(hot, tc.nFileState);
    aSub[f].bHotkey = true;
    if (tc.nFileState == JIX_CUE_STATE_ERROR) aAud[aSub[f].nFirstAudIndex].sErrorMsg = "file not found";
    if (tc.bPictureInError) {
      const int a = addFileSub(hot, JIX_CUE_STATE_ERROR);
      makeList(a, 'A');
      aSub[a].bHotkey = true;
      tyAud& k = aAud[aSub[a].nFirstAudIndex];
      k.nFileFormat = 4;  // a still image
      k.sErrorMsg = "file not found";
    }

    const int own = addCue("Q2", JIX_ACT_MAN, JIX_CUE_STATE_FADING_OUT);
    const bool bChosen = tc.nKind == JIX_SFR_SEL;
    const tySub& S = aSub[addStopFadeSub(own, JIX_CUE_STATE_FADING_OUT, JIX_SFR_ACT_FADEOUT, tc.nKind,
                                         bChosen ? "H1" : "", bChosen ? hot : -1)];

    doControlThreadPass();
    EXPECT_EQ(aSub[f].nSubState, tc.nFileState) << "the hotkey cue's file is as the case sets it";
    EXPECT_EQ(S.nSubState, tc.bHeld ? JIX_CUE_STATE_FADING_OUT : JIX_CUE_STATE_COMPLETED);
    EXPECT_EQ(aCue[own].nCueState, tc.bHeld ? JIX_CUE_STATE_FADING_OUT : JIX_CUE_STATE_COMPLETED);
  }
}

// A fade-out of the earlier cues is watched over the cues it faded: those
// before the cue to go when its cue fires by a hotkey, those before its own
// cue when that is linear (also in a run mode where only cues with a MIDI
// cue are non-linear), every cue when it is non-linear. A cue it faded holds
// it open; one it left playing does not.
TEST_F(StatusCheck, AFadeOutOfTheEarlierCuesWaitsForTheCuesItFadedAndNoOthers) {
  struct Case {
    const char* sName;
    int nRunMode;
    bool bHotkey;     // the fade-out's cue fires by a hotkey
    bool bNonLinear;  // the fade-out's cue is non-linear
    int nOwnAt;       // where the fade-out's cue stands (2 to 4)
    int nCueToGo;
    bool bHeld;       // cue 3, still playing, holds the fade-out open
  } cases[] = {
      {"hotkey cue before the cue to go", 0, true, false, 2, 4, true},
      {"hotkey cue after the cue to go", 0, true, false, 4, 2, false},
      {"linear cue, a later cue playing", 3, false, false, 2, 4, false},
      {"non-linear cue, a later cue playing", 3, false, true, 2, 4, true},
      {"linear cue, an earlier cue playing", 0, false, false, 4, 2, true},
  };
  const int nRunModeWas = grProd.nRunMode;
  const int nCueToGoWas = gnCueToGo;
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.sName);
    SetUp();
    grProd.nRunMode = tc.nRunMode;
    int own = -1;
    int f3 = -1;
    for (int c = 1; c <= 4; ++c) {
      const std::string sLabel = "Q" + std::to_string(c);
      if (c == tc.nOwnAt) {
        own = addCue(sLabel, tc.bHotkey ? JIX_ACT_HK_TRIGGER : JIX_ACT_MAN, JIX_CUE_STATE_FADING_OUT);
      } else if (c == 3) {
        f3 = addFileSub(addCue(sLabel, JIX_ACT_MAN, JIX_CUE_STATE_PLAYING), JIX_CUE_STATE_PLAYING);
      } else {
        addFileSub(addCue(sLabel, JIX_ACT_MAN, JIX_CUE_STATE_COMPLETED), JIX_CUE_STATE_COMPLETED);
      }
    }
    aCue[own].bHotkey = tc.bHotkey;
    aCue[own].bNonLinearCue = tc.bNonLinear;
    aCue[own].sMidiCue = tc.bNonLinear ? "12" : "";  // what makes it non-linear in run mode 3
    tySub& S = aSub[addStopFadeSub(own, JIX_CUE_STATE_FADING_OUT, JIX_SFR_ACT_FADEOUT, JIX_SFR_ALL)];
    S.bHotkey = tc.bHotkey;
    gnCueToGo = tc.nCueToGo;

    doControlThreadPass();
    EXPECT_EQ(aSub[f3].nSubState, JIX_CUE_STATE_PLAYING);
    const int nEnd = tc.bHotkey || tc.bNonLinear ? JIX_CUE_STATE_READY : JIX_CUE_STATE_COMPLETED;
    EXPECT_EQ(S.nSubState, tc.bHeld ? JIX_CUE_STATE_FADING_OUT : nEnd);
  }
  grProd.nRunMode = nRunModeWas;
  gnCueToGo = nCueToGoWas;
}

TEST_F(StatusCheck, TheEndProceduresArmOnlyAFollowerThatWaitsAndCompleteACountingDownSubCue) {
  const int q1 = addCue("Q1", JIX_ACT_MAN, JIX_CUE_STATE_PLAYING);
  const int s1 = addFileSub(q1, JIX_CUE_STATE_PLAYING);
  const int s2 = addFileSub(q1, JIX_CUE_STATE_PLAYING, 3, 2000);
  const int k1 = aSub[s1].nFirstAudIndex;
  // A second item of s1 before the last one in play order.
  const int k0 = ++gnLastAud;
  aAud[k0] = aAud[k1];
  aAud[k0].nNextPlayIndex = k1;
  aAud[k1].nPrevPlayIndex = k0;
  gqTimeNow = 500000;

  endOfAud(k0, JIX_CUE_STATE_COMPLETED);
  EXPECT_EQ(aSub[s2].nSubState, JIX_CUE_STATE_PLAYING) << "not the last item in play order";
  aSub[s2].nSubState = JIX_CUE_STATE_READY;
  endOfAud(k0, JIX_CUE_STATE_COMPLETED);
  EXPECT_EQ(aSub[s2].nSubState, JIX_CUE_STATE_READY) << "still not the last item";
  endOfAud(k1, JIX_CUE_STATE_COMPLETED);
  EXPECT_EQ(aSub[s2].nSubState, JIX_CUE_STATE_SUB_COUNTDOWN_TO_START);
  EXPECT_EQ(aSub[s2].qTimeToStartSub, 502000);

  // A sub-cue counting down whose last item ends completes with it.
  aSub[s1].nSubState = JIX_CUE_STATE_SUB_COUNTDOWN_TO_START;
  endOfAud(k1, JIX_CUE_STATE_COMPLETED);
  EXPECT_EQ(aSub[s1].nSubState, JIX_CUE_STATE_COMPLETED);
  aSub[s1].nSubState = JIX_CUE_STATE_PLAYING;
  endOfAud(k1, JIX_CUE_STATE_COMPLETED);
  EXPECT_EQ(aSub[s1].nSubState, JIX_CUE_STATE_PLAYING) << "left to the state derivation";

  // endOfSub(-1) keeps the state, clears the run time and asks for a cue to go.
  aSub[s1].bTimeSubStartedSet = true;
  gbCallSetCueToGo = false;
  endOfSub(s1, -1);
  EXPECT_EQ(aSub[s1].nSubState, JIX_CUE_STATE_PLAYING);
  EXPECT_FALSE(aSub[s1].bTimeSubStartedSet);
  EXPECT_TRUE(gbCallSetCueToGo);
  EXPECT_EQ(aSub[s2].qTimeToStartSub, 502000) << "a follower already counting down is not armed again";

  // A lighting sub-cue started as an editor preview keeps its time played.
  aSub[s2].bSubTypeF = false;
  aSub[s2].bSubTypeK = true;
  aSub[s2].nSubTimePlayed = 1234;
  aSub[s2].bStartedInEditor = true;
  endOfSub(s2, JIX_CUE_STATE_COMPLETED);
  EXPECT_EQ(aSub[s2].nSubTimePlayed, 1234);
  aSub[s2].bStartedInEditor = false;
  endOfSub(s2, JIX_CUE_STATE_COMPLETED);
  EXPECT_EQ(aSub[s2].nSubTimePlayed, 0);
}

TEST_F(StatusCheck, ACueNamedInARequestIsLeftAloneForHalfASecond) {
  const int q1 = addCue("Q1", JIX_ACT_MAN, JIX_CUE_STATE_PLAYING);
  const int s1 = addFileSub(q1, JIX_CUE_STATE_SUB_COUNTDOWN_TO_START);
  aSub[s1].qTimeToStartSub = gqClock;  // due at once
  aCue[q1].qSamHoldTime = gqClock - 100;
  doControlThreadPass();
  EXPECT_FALSE(aSub[s1].bPlaySubRequested) << "held: skipped by the pass";
  gqClock += 400;
  doControlThreadPass();
  EXPECT_TRUE(aSub[s1].bPlaySubRequested);
  EXPECT_EQ(aCue[q1].qSamHoldTime, 0);
}

// A transport button clicked on an editor panel asks for the display
// refresh at the next pass, though no status check reaches the sub-cue the
// editor shows (its cue has completed); without the click none is asked.
TEST_F(StatusCheck, ATransportClickInTheEditorAsksForTheDisplayRefreshAtOnce) {
  const int q1 = addCue("Q1", JIX_ACT_MAN, JIX_CUE_STATE_COMPLETED);
  const int s1 = addFileSub(q1, JIX_CUE_STATE_COMPLETED);
  gbEditorOpen = true;
  nEditCuePtr = q1;
  nEditSubPtr = s1;
  for (const bool bClicked : {false, true}) {
    gbTransportClicked = bClicked;
    gnMainThreadRequest = 0;
    doControlThreadPass();
    EXPECT_EQ((gnMainThreadRequest & JIX_MTR_EDIT_UPDATE_DISPLAY) != 0, bClicked) << bClicked;
    gqClock += kPass;
  }
  gbTransportClicked = false;
  gbEditorOpen = false;
  nEditCuePtr = nEditSubPtr = -1;
}

// An item taken off its screen by one of an earlier cue goes back to not
// loaded in a linear production, to play again: the cues are opened again
// at the next pass, though another item still fades out.
TEST_F(StatusCheck, AnItemTakenOffItsScreenIsOpenedAgainAtOnceWhileAnotherFades) {
  grProd.nRunMode = 0;
  const int q1 = addCue("Q1", JIX_ACT_MAN, JIX_CUE_STATE_FADING_OUT);
  const int k1 = aSub[addFileSub(q1, JIX_CUE_STATE_FADING_OUT)].nFirstAudIndex;
  const int q2 = addCue("Q2", JIX_ACT_MAN, JIX_CUE_STATE_PLAYING);
  const int k2 = aSub[addFileSub(q2, JIX_CUE_STATE_PLAYING)].nFirstAudIndex;
  gnCallOpenNextCues = 0;
  closePrevPrimaryAudIfReqd(k2, k1);
  EXPECT_EQ(gnCallOpenNextCues, 0) << "asked for by the force-open request, not by its cue";
  doControlThreadPass();
  EXPECT_EQ(pending(JIX_SAM_OPEN_NEXT_CUES, 1), 1) << "the cues are opened again from the first";
  EXPECT_FALSE(gbCallForceOpenNextCues);
}


// A lighting sub-cue with a length runs for that length of playing time: a
// pause is taken off, so a 10 s sub-cue paused for 3 s ends 13 s after its
// start. One in a cue fired by a held key or note keeps its lights on past
// its length until the release.
TEST_F(StatusCheck, ALightingSubCueRunsForItsLengthWithoutItsPauses) {
  for (const int nMethod : {JIX_ACT_MAN, JIX_ACT_HK_NOTE}) {
    startCaseAfresh();
    const int64_t qStart = gqClock;
    const int q1 = addCue("Q1", nMethod, JIX_CUE_STATE_PLAYING);
    tySub& s = addItemlessSub(q1, 'K');
    const int j = gnLastSub;
    s.nSubDuration = 10000;
    s.qTimeSubStarted = s.qTimeSubRunStarted = qStart;
    s.bTimeSubStartedSet = true;
    aCue[q1].bSubTypeK = true;

    pauseSubBetween(j, qStart + 2000, qStart + 5000);
    ASSERT_EQ(s.nSubState, JIX_CUE_STATE_PLAYING);
    passesUntil(qStart + 12900);
    EXPECT_EQ(s.nSubState, JIX_CUE_STATE_PLAYING) << "method " << nMethod << ": 3 s of its length still to run";
    passesUntil(qStart + 13100);
    if (nMethod == JIX_ACT_MAN) {
      EXPECT_EQ(s.nSubState, JIX_CUE_STATE_COMPLETED) << "its length has run";
    } else {
      EXPECT_EQ(s.nSubState, JIX_CUE_STATE_PLAYING) << "held by the key or note";
      EXPECT_EQ(s.nSubTimePlayed, 10000);
    }
  }
}

// A call sub-cue plays while the cue it called runs: it ends on the pass
// after that cue has ended (at once when it called none), READY again in a
// hotkey cue, COMPLETED otherwise, also when it called a cue above its own:
// a call leaves the list where it was, so its cue is not due again.
TEST_F(StatusCheck, ACallSubCueEndsWithTheCueItCalled) {
  struct tyCase { int nMethod; bool bCalledNone; int nEndState; bool bCallsTheCueAbove = false; };
  const tyCase aCase[] = {
      {JIX_ACT_MAN, false, JIX_CUE_STATE_COMPLETED},
      {JIX_ACT_HK_NOTE, false, JIX_CUE_STATE_READY},
      {JIX_ACT_MAN, true, JIX_CUE_STATE_COMPLETED},
      {JIX_ACT_MAN, false, JIX_CUE_STATE_COMPLETED, true},
  };
  for (const tyCase& c : aCase) {
    startCaseAfresh();
    const int qAbove = c.bCallsTheCueAbove ? addCue("Q0", JIX_ACT_MAN, JIX_CUE_STATE_PLAYING) : -1;
    const int q1 = addCue("Q1", c.nMethod, JIX_CUE_STATE_PLAYING);
    const int q2 = c.bCallsTheCueAbove ? qAbove : addCue("Q2", JIX_ACT_MAN, JIX_CUE_STATE_PLAYING);
    addFileSub(q2, JIX_CUE_STATE_PLAYING);
    tySub& s = addItemlessSub(q1, 'Q');
    s.bHotkey = aCue[q1].bHotkey = c.nMethod == JIX_ACT_HK_NOTE;
    s.sCallCue = aCue[q2].sCue;
    s.nCallCuePtr = c.bCalledNone ? -1 : q2;

    doControlThreadPass();
    if (!c.bCalledNone) {
      EXPECT_EQ(s.nSubState, JIX_CUE_STATE_PLAYING) << "while the called cue runs";
      aCue[q2].bEndedSinceLastPlay = true;
      doControlThreadPass();
    }
    EXPECT_EQ(s.nSubState, c.nEndState) << "method " << c.nMethod << (c.bCalledNone ? ", none called" : "")
                                        << (c.bCallsTheCueAbove ? ", the cue above called" : "");
  }
}

// A call sub-cue started on the control thread whose called cue plays a MIDI
// file: that cue starts in the main thread's next turn, and the sub-cue waits
// for it and its run, also when the called cue ran and ended before.
TEST_F(StatusCheck, ACallOfAMidiFileCueFromTheControlThreadWaitsForItsRun) {
  for (const bool bEndedBefore : {false, true}) {
    startCaseAfresh();
    tySub& s = addCallOfAMidiFileCue(bEndedBefore ? JIX_CUE_STATE_COMPLETED : JIX_CUE_STATE_READY);
    const int q2 = s.nCueIndex + 1;
    aCue[q2].bEndedSinceLastPlay = bEndedBefore;
    const int j = aCue[s.nCueIndex].nFirstSubIndex;

    playSub(j, 0, 0, 0, -1, -1, -1, 0, -1);
    EXPECT_EQ(pending(JIX_SAM_PLAY_CUE, q2), 1) << "handed to the main thread";
    EXPECT_EQ(s.nSubState, JIX_CUE_STATE_PLAYING) << (bEndedBefore ? "ended before" : "first run");
    doControlThreadPass();
    EXPECT_EQ(s.nSubState, JIX_CUE_STATE_PLAYING) << (bEndedBefore ? "ended before" : "first run");
    aCue[q2].bEndedSinceLastPlay = true;  // its run ends
    doControlThreadPass();
    EXPECT_EQ(s.nSubState, JIX_CUE_STATE_COMPLETED);
  }
}

// A call sub-cue whose called cue was handed to the main thread ends when
// that start no longer comes (the queue cleared by a stop or a pause of
// everything, the called cue gone before its turn), and its own cue with it;
// a start carried out is followed to its end.
TEST_F(StatusCheck, ACallWhoseHandedOverStartNeverComesEnds) {
  struct tyCase {
    const char* sName;
    void (*fnMainTurn)(int pCalled);
    bool bStarts;
  };
  const tyCase aCase[] = {
      {"a stop of everything", [](int) { stopEverything(-1, 0, 1); }, false},
      {"a pause and a resume of everything", [](int) { pauseAll(); resumeAll(); }, false},
      {"the called cue removed", [](int q) { aCue[q].nCueId = 99; samProcess(); }, false},
      {"the start carried out, its cue ending at once", [](int) { samProcess(); }, false},
      // As the start leaves a cue that plays on: served, the cue under way.
      {"the start carried out, its cue playing on",
       [](int q) {
         samInit();
         aCue[q].nCueState = aSub[aCue[q].nFirstSubIndex].nSubState = JIX_CUE_STATE_PLAYING;
       },
       true},
  };
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(c.sName);
    startCaseAfresh();
    tySub& s = addCallOfAMidiFileCue(JIX_CUE_STATE_READY);
    const int q1 = s.nCueIndex;
    const int q2 = s.nCueIndex + 1;

    playSub(aCue[q1].nFirstSubIndex, 0, 0, 0, -1, -1, -1, 0, -1);
    ASSERT_EQ(pending(JIX_SAM_PLAY_CUE, q2), 1) << "handed to the main thread";
    passesUntil(gqClock + 200);
    ASSERT_EQ(s.nSubState, JIX_CUE_STATE_PLAYING) << "waits for the main thread's turn";
    gnThreadNo = JIX_THREAD_MAIN;
    c.fnMainTurn(q2);
    gnThreadNo = JIX_THREAD_CONTROL;
    passesUntil(gqClock + 200);
    if (c.bStarts) {
      EXPECT_EQ(s.nSubState, JIX_CUE_STATE_PLAYING) << "follows the run";
      aCue[q2].bEndedSinceLastPlay = true;  // its run ends
      passesUntil(gqClock + 200);
    }
    EXPECT_EQ(s.nSubState, JIX_CUE_STATE_COMPLETED);
    EXPECT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_COMPLETED);
  }
}

// A called cue switched off between the call and the main thread's turn is
// not started by that turn, as the call itself would have refused it; the
// call sub-cue and its cue end.
TEST_F(StatusCheck, ACalledCueSwitchedOffBeforeItsHandedOverStartDoesNotPlay) {
  startCaseAfresh();
  tySub& s = addCallOfAMidiFileCue(JIX_CUE_STATE_READY);
  const int q1 = s.nCueIndex;
  const int q2 = s.nCueIndex + 1;

  playSub(aCue[q1].nFirstSubIndex, 0, 0, 0, -1, -1, -1, 0, -1);
  ASSERT_EQ(pending(JIX_SAM_PLAY_CUE, q2), 1) << "handed to the main thread";
  aCue[q2].bCueCurrentlyEnabled = false;
  gnThreadNo = JIX_THREAD_MAIN;
  samProcess();
  gnThreadNo = JIX_THREAD_CONTROL;
  EXPECT_EQ(aCue[q2].nCueState, JIX_CUE_STATE_READY) << "not started";
  EXPECT_EQ(aSub[aCue[q2].nFirstSubIndex].nSubState, JIX_CUE_STATE_READY) << "its sub-cue not started";
  passesUntil(gqClock + 200);
  EXPECT_EQ(s.nSubState, JIX_CUE_STATE_COMPLETED);
  EXPECT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_COMPLETED);
}

// A memo runs for its display time without its pauses; a memo of a hotkey
// cue ends READY so that the key shows it again.
TEST_F(StatusCheck, AMemoRunsForItsDisplayTimeWithoutItsPauses) {
  for (const int nMethod : {JIX_ACT_MAN, JIX_ACT_HK_NOTE}) {
    startCaseAfresh();
    const int64_t qStart = gqClock;
    const int q1 = addCue("Q1", nMethod, JIX_CUE_STATE_PLAYING);
    tySub& s = addItemlessSub(q1, 'E');
    const int j = gnLastSub;
    s.bSubTypeE = true;
    s.bHotkey = aCue[q1].bHotkey = nMethod == JIX_ACT_HK_NOTE;
    s.bMemoContinuous = false;
    s.nMemoDisplayTime = 10000;
    s.qTimeSubStarted = s.qTimeSubRunStarted = qStart;
    s.bTimeSubStartedSet = true;
    aCue[q1].bSubTypeE = true;

    pauseSubBetween(j, qStart + 2000, qStart + 5000);
    ASSERT_EQ(s.nSubState, JIX_CUE_STATE_PLAYING);
    passesUntil(qStart + 12900);
    EXPECT_EQ(s.nSubState, JIX_CUE_STATE_PLAYING) << "method " << nMethod << ": paused for 3 s of its 10 s";
    passesUntil(qStart + 13100);
    EXPECT_EQ(s.nSubState, nMethod == JIX_ACT_MAN ? JIX_CUE_STATE_COMPLETED : JIX_CUE_STATE_READY)
        << "method " << nMethod;
  }
}

// A pause that no control pass sees (paused and resumed between two
// passes) still holds the memo's clock for its whole length, and so does
// the part of a longer pause after the last pass.
TEST_F(StatusCheck, AMemoPausedBetweenTwoPassesRunsOnForTheWholePause) {
  const int64_t qStart = gqClock;
  const int q1 = addCue("Q1", JIX_ACT_MAN, JIX_CUE_STATE_PLAYING);
  tySub& s = addItemlessSub(q1, 'E');
  const int j = gnLastSub;
  s.bSubTypeE = true;
  s.bMemoContinuous = false;
  s.nMemoDisplayTime = 10000;
  s.qTimeSubStarted = s.qTimeSubRunStarted = qStart;
  s.bTimeSubStartedSet = true;
  aCue[q1].bSubTypeE = true;

  passesUntil(qStart + 2000);
  gqTimeNow = gqClock;
  pauseSub(j, false);
  gqClock += 3000;
  gqTimeNow = gqClock;
  resumeSub(j);
  ASSERT_EQ(s.nSubState, JIX_CUE_STATE_PLAYING);
  passesUntil(qStart + 12900);
  EXPECT_EQ(s.nSubState, JIX_CUE_STATE_PLAYING) << "paused for 3 s of its 10 s";
  passesUntil(qStart + 13200);
  EXPECT_EQ(s.nSubState, JIX_CUE_STATE_COMPLETED);
}

// A timecode sub-cue that follows the cue's audio-file sub-cue ends with
// it, however long its own duration, in a manual, a hotkey and a
// non-linear cue alike (whose audio ends in other states than COMPLETED).
TEST_F(StatusCheck, ATimecodeSubCueEndsWithTheSubCueItFollows) {
  struct tyCase { int nMethod; bool bNonLinear; };
  const tyCase aCase[] = {{JIX_ACT_MAN, false}, {JIX_ACT_HK_NOTE, false}, {JIX_ACT_MAN, true}};
  for (const tyCase& c : aCase) {
    startCaseAfresh();
    const int64_t qStart = gqClock;
    const int q1 = addCue("Q1", c.nMethod, JIX_CUE_STATE_PLAYING);
    aCue[q1].bHotkey = c.nMethod == JIX_ACT_HK_NOTE;
    aCue[q1].bNonLinearCue = c.bNonLinear;
    const int f = addFileSub(q1, JIX_CUE_STATE_PLAYING);
    const int k = aSub[f].nFirstAudIndex;
    aAud[k].nRelFilePos = 30000;
    const int u = ++gnLastSub;
    tySub& s = aSub[u];
    s.bExists = s.bSubTypeU = true;
    s.sSubType = "U";
    s.sCue = "Q1";
    s.nCueIndex = q1;
    s.bHotkey = aSub[f].bHotkey = aCue[q1].bHotkey;
    s.nSubState = JIX_CUE_STATE_PLAYING;
    s.nMTCDuration = 60000;
    s.nMTCLinkedToAFSubPtr = f;
    s.qTimeSubStarted = s.qTimeSubRunStarted = qStart;
    s.bTimeSubStartedSet = aSub[f].bTimeSubStartedSet = true;
    aSub[f].nNextSubIndex = u;
    aSub[f].bHasMTCLink = true;
    aCue[q1].bSubTypeU = true;

    passesUntil(qStart + 1000);
    ASSERT_EQ(s.nSubState, JIX_CUE_STATE_PLAYING) << "while the audio plays";
    aAud[k].bPlayEndSyncOccurred = true;  // the end callback of the audio library
    doControlThreadPass();
    gqClock += kPass;
    doControlThreadPass();
    EXPECT_TRUE(s.nSubState < JIX_CUE_STATE_FADING_IN || s.nSubState > JIX_CUE_STATE_FADING_OUT)
        << "method " << c.nMethod << (c.bNonLinear ? " non-linear" : "") << ": state " << s.nSubState
        << ", audio " << aSub[f].nSubState;
  }
}

// An item fading out ends when its fade time less the final part has run:
// an audio file stops its sub-cue; a playlist faded as a whole goes by the
// sub-cue's fade time and stops the sub-cue though items remain; the
// outgoing item of a playlist transition stops alone and the list plays on.
TEST_F(StatusCheck, AFadedOutItemEndsItsSubCueOrJustItselfWhenItsFadeTimeHasRun) {
  struct tyCase {
    const char* sWhat;
    char cType;          // F or P
    int nItemState;      // 18 fading out, 17 in a transition
    bool bWholeList;     // a stop or fade of the sub-cue asked for it
    int nEndsAfter;      // ms after the fade began: fade time less the final part
    bool bSubPlaysOn;
  };
  const tyCase aCase[] = {
      {"audio file", 'F', JIX_CUE_STATE_FADING_OUT, false, 3000 - 500, false},
      {"playlist faded whole", 'P', JIX_CUE_STATE_FADING_OUT, true, 4000 - 500, false},
      {"playlist transition", 'P', JIX_CUE_STATE_TRANS_FADING_OUT, false, 3000 - 500, true},
  };
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(c.sWhat);
    startCaseAfresh();
    const int64_t qStart = gqClock;
    const int q1 = addCue("Q1", JIX_ACT_MAN, JIX_CUE_STATE_PLAYING);
    const int j = addFileSub(q1, JIX_CUE_STATE_PLAYING);
    const int k = aSub[j].nFirstAudIndex;
    tySub& s = aSub[j];
    if (c.cType == 'P') {
      makeList(j, 'P');
      // A second item, playing next in the list.
      const int k2 = ++gnLastAud;
      aAud[k2] = aAud[k];
      aAud[k2].nAudState = JIX_CUE_STATE_PLAYING;
      aAud[k2].nPrevPlayIndex = k;
      aAud[k].nNextPlayIndex = aAud[k].nNextAudIndex = k2;
      s.nLastPlayIndex = k2;
      s.nAudCount = 2;
      s.bStopOrFadeRequested = c.bWholeList;
      s.nPLCurrFadeOutTime = 4000;
    }
    tyAud& a = aAud[k];
    a.nAudState = c.nItemState;
    a.nRelFilePos = 10000;
    a.nCurrFadeOutTime = 3000;
    a.nFadeOutTailTime = 500;
    a.qTimeFadeOutStarted = qStart;
    a.bTimeFadeOutStarted = true;
    s.bTimeSubStartedSet = true;

    passesUntil(qStart + c.nEndsAfter - kPass);
    EXPECT_EQ(a.nAudState, c.nItemState) << "still fading";
    passesUntil(qStart + c.nEndsAfter + kPass);
    EXPECT_FALSE(a.nAudState >= JIX_CUE_STATE_FADING_IN && a.nAudState <= JIX_CUE_STATE_FADING_OUT)
        << "item state " << a.nAudState;
    if (c.bSubPlaysOn)
      EXPECT_EQ(s.nSubState, JIX_CUE_STATE_PLAYING) << "the next item plays on";
    else
      EXPECT_FALSE(s.nSubState >= JIX_CUE_STATE_FADING_IN && s.nSubState <= JIX_CUE_STATE_FADING_OUT)
          << "sub-cue state " << s.nSubState;
  }
}

// A looping item plays on past its End At to its loop end: a fade-out there
// runs its whole time; only once the loop is gone does the End At end it.
TEST_F(StatusCheck, AFadeOutOfALoopPastItsEndAtRunsItsWholeTime) {
  struct tyCase {
    const char* sWhat;
    bool bLoops;
    int nStillFadingAt;  // ms after the fade began; -1: ended at the first pass
  };
  const tyCase aCase[] = {
      {"looping between its End At and its loop end", true, 2500 - kPass},
      {"not looping, past its End At", false, -1},
  };
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(c.sWhat);
    startCaseAfresh();
    const int64_t qStart = gqClock;
    const int q1 = addCue("Q1", JIX_ACT_MAN, JIX_CUE_STATE_PLAYING);
    const int j = addFileSub(q1, JIX_CUE_STATE_FADING_OUT);
    tyAud& a = aAud[aSub[j].nFirstAudIndex];
    a.nCurrEndAt = 8000;
    a.bContainsLoop = c.bLoops;
    a.nRelLoopStart = c.bLoops ? 2000 : 0;
    a.nRelLoopEnd = c.bLoops ? 12000 : 0;
    // A position no player reports again: the pass keeps it.
    a.nFileFormat = 0;
    a.nRelFilePos = 10000;
    a.nCurrFadeOutTime = 3000;
    a.nFadeOutTailTime = 500;
    a.qTimeFadeOutStarted = qStart;
    a.bTimeFadeOutStarted = true;
    aSub[j].bTimeSubStartedSet = true;
    if (c.nStillFadingAt >= 0) {
      passesUntil(qStart + c.nStillFadingAt);
      EXPECT_EQ(a.nAudState, JIX_CUE_STATE_FADING_OUT) << "still fading";
      passesUntil(qStart + 2500 + kPass);
    } else {
      passesUntil(qStart + kPass);
    }
    EXPECT_NE(a.nAudState, JIX_CUE_STATE_FADING_OUT);
  }
}

// A pause during a fade-out holds the fade: after the resume it goes on from
// where it stood, and the time paused does not count.
TEST_F(StatusCheck, AFadeOutPausedGoesOnAfterTheResumeWithoutThePause) {
  const int64_t qStart = gqClock;
  const int j = addFileFadingOutFrom(qStart);
  const int k = aSub[j].nFirstAudIndex;
  tyAud& a = aAud[k];

  ASSERT_EQ(pauseBetween(k, qStart + 1000, qStart + 3000), JIX_CUE_STATE_PAUSED);
  ASSERT_EQ(a.nAudState, JIX_CUE_STATE_FADING_OUT) << "the fade goes on";
  // A pass finds the fade's end, up to a pass after it.
  passesUntil(qStart + 2000 + 2500 - 2 * kPass);
  EXPECT_EQ(a.nAudState, JIX_CUE_STATE_FADING_OUT) << "2 s of the fade were paused";
  passesUntil(qStart + 2000 + 2500 + kPass);
  EXPECT_NE(a.nAudState, JIX_CUE_STATE_FADING_OUT);
  EXPECT_FALSE(aSub[j].nSubState >= JIX_CUE_STATE_FADING_IN && aSub[j].nSubState <= JIX_CUE_STATE_FADING_OUT)
      << aSub[j].nSubState;
}

// A fade-out paused and resumed, then moved within the last part of the file
// (where it goes on fading): the move keeps the time it stood paused off the
// fade, which goes on from where it stood.
TEST_F(StatusCheck, AFadeOutPausedAndThenMovedGoesOnWithoutThePause) {
  const int64_t qStart = gqClock;
  const int j = addFileFadingOutFrom(qStart);
  const int k = aSub[j].nFirstAudIndex;
  tyAud& a = aAud[k];
  a.nAbsMin = 0;
  a.nAbsMax = a.nAbsEndAt = a.nCurrEndAt = 12000;
  a.nRelEndAt = 12000;
  a.nFadeOutTime = 3000;

  ASSERT_EQ(pauseBetween(k, qStart + 1000, qStart + 3000), JIX_CUE_STATE_PAUSED);
  ASSERT_EQ(a.nAudState, JIX_CUE_STATE_FADING_OUT);
  passesUntil(qStart + 3200);
  gnThreadNo = JIX_THREAD_MAIN;
  gqTimeNow = gqClock;
  reposAuds(k, 10500, 1, 0, -1);  // in the file's last 3000 ms
  gnThreadNo = JIX_THREAD_CONTROL;
  ASSERT_EQ(a.nAudState, JIX_CUE_STATE_FADING_OUT) << "still in the fade-out zone";
  a.nFileFormat = 0;  // a place no player reports again: the pass keeps it
  passesUntil(qStart + 2000 + 2500 - 2 * kPass);
  EXPECT_EQ(a.nAudState, JIX_CUE_STATE_FADING_OUT) << "2 s of the fade were paused";
  passesUntil(qStart + 2000 + 2500 + kPass);
  EXPECT_NE(a.nAudState, JIX_CUE_STATE_FADING_OUT);
}

// A pause of everything holds the control thread, so that no pass counts the
// pause while it lasts: the resume counts it, and the fade-out goes on from
// where it stood.
TEST_F(StatusCheck, AFadeOutHeldByAPauseOfEverythingGoesOnAfterTheResumeWithoutThePause) {
  const int64_t qStart = gqClock;
  const int j = addFileFadingOutFrom(qStart);
  tyAud& a = aAud[aSub[j].nFirstAudIndex];
  a.nFadeOutType = JIX_FADE_LOG;  // stepped by the passes, no slide of the library

  passesUntil(qStart + 1000);
  pauseEverythingFor(2000);
  ASSERT_EQ(a.nAudState, JIX_CUE_STATE_FADING_OUT) << "the fade goes on";
  passesUntil(qStart + 2000 + 2500 - 2 * kPass);
  EXPECT_EQ(a.nAudState, JIX_CUE_STATE_FADING_OUT) << "2 s of the fade were paused";
  passesUntil(qStart + 2000 + 2500 + 2 * kPass);
  EXPECT_NE(a.nAudState, JIX_CUE_STATE_FADING_OUT);
}

// A fade-out paused twice takes both pauses off its time, also when the
// second is so short that no pass sees it: the earlier pause is not
// forgotten by the later one.
TEST_F(StatusCheck, AFadeOutPausedTwiceKeepsTheFirstPauseWhenTheSecondIsShort) {
  const int64_t qStart = gqClock;
  const int j = addFileFadingOutFrom(qStart);
  const int k = aSub[j].nFirstAudIndex;
  tyAud& a = aAud[k];

  pauseBetween(k, qStart + 1000, qStart + 3000);
  passesUntil(qStart + 3500);
  // Paused and resumed between two passes.
  gqClock += 5;
  gqTimeNow = gqClock;
  pauseAud(k, 0);
  gqClock += 5;
  gqTimeNow = gqClock;
  resumeAud(k, 0);
  ASSERT_EQ(a.nAudState, JIX_CUE_STATE_FADING_OUT);
  // 2 s paused, then a moment: the fade's main part ends near 4.5 s.
  passesUntil(qStart + 2000 + 2500 - 2 * kPass);
  EXPECT_EQ(a.nAudState, JIX_CUE_STATE_FADING_OUT) << "the first pause's 2 s still count";
  passesUntil(qStart + 2000 + 2500 + 2 * kPass);
  EXPECT_NE(a.nAudState, JIX_CUE_STATE_FADING_OUT);
}


// A still picture runs on the clock less its pauses: after a pause of
// everything it stands where the pause found it, its display time not cut
// by the pause.
TEST_F(StatusCheck, AStillPictureStandsWhereAPauseOfEverythingFoundIt) {
  const int q1 = addCue("Q1", JIX_ACT_MAN, JIX_CUE_STATE_PLAYING);
  const int j = addFileSub(q1, JIX_CUE_STATE_PLAYING);
  makeList(j, 'A');
  const int k = aSub[j].nFirstAudIndex;
  tyAud& a = aAud[k];
  a.nFileFormat = 4;
  a.qTimeAudStarted = gqClock;
  gqClock += 1000;
  pauseEverythingFor(2000);
  ASSERT_EQ(a.nAudState, JIX_CUE_STATE_PLAYING);
  gqTimeNow = gqClock;
  calcCuePosition(k);
  EXPECT_EQ(a.nCuePos, 1000);
}

// A still picture has no player to ask where it stands: it runs on the
// clock. Moved (a panel's slider, a set-position cue, the cue's time line
// moved), it goes on from where it was put, also after a pause: its display
// time, which ends by this place, counts from there.
TEST_F(StatusCheck, AStillPictureMovedGoesOnFromWhereItWasPut) {
  struct tyCase {
    const char* sWhat;
    int nPausedFor;  // ms paused (and resumed) before the move
  };
  const tyCase aCase[] = {
      {"not paused before", 0},
      {"paused and resumed before the move", 2000},
  };
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(c.sWhat);
    startCaseAfresh();
    const int q1 = addCue("Q1", JIX_ACT_MAN, JIX_CUE_STATE_PLAYING);
    const int j = addFileSub(q1, JIX_CUE_STATE_PLAYING);
    makeList(j, 'A');
    const int k = aSub[j].nFirstAudIndex;
    tyAud& a = aAud[k];
    a.nFileFormat = 4;
    a.nAbsMin = 0;
    a.nAbsMax = a.nCurrEndAt = a.nAbsEndAt = 10000;
    a.nRelEndAt = 10000;
    a.qTimeAudStarted = a.qPlayStartTime = gqClock;
    gqClock += 1000;
    // A pause already over: its time is kept off the clock's count.
    a.nTotalTimeOnPause = a.nPriorTimeOnPause = c.nPausedFor;
    gqClock += c.nPausedFor;
    gqTimeNow = gqClock;
    calcCuePosition(k);
    ASSERT_EQ(a.nCuePos, 1000) << "before the move";
    gnThreadNo = JIX_THREAD_MAIN;  // where the panels and set-position cues move items
    reposAuds(k, 6000, 1, 0, -1);
    gnThreadNo = JIX_THREAD_CONTROL;
    gqClock += 500;
    gqTimeNow = gqClock;
    calcCuePosition(k);
    EXPECT_EQ(a.nRelFilePos, 6500) << "half a second after the move to 6 s";
    EXPECT_EQ(a.nCuePos, 6500);
  }
}

}  // namespace

// A pass asks the main thread to update the cue panels only when a cue's
// panel bits were raised since the last pass that asked, and to look at the
// near-end warning only while a cue that warns is active in a production
// that warns: a show at rest asks it nothing.
TEST_F(StatusCheck, APassAsksTheMainThreadForPanelsAndTheWarningOnlyWithSomethingToShow) {
  const int q1 = addCue("Q1", JIX_ACT_MAN, JIX_CUE_STATE_COMPLETED);
  addFileSub(q1, JIX_CUE_STATE_COMPLETED);
  const int nWarning = grProd.nVisualWarning;
  grProd.nVisualWarning = 0;
  guiWatchOffscreen(true);  // the windows read as on a screen
  doControlThreadPass();    // takes what earlier work left
  gqClock += kPass;
  auto asked = [](uint32_t nBit) {
    gnMainThreadRequest = 0;
    doControlThreadPass();
    gqClock += kPass;
    return (gnMainThreadRequest & nBit) != 0;
  };
  EXPECT_FALSE(asked(JIX_MTR_UPDATE_DISP_PANELS)) << "at rest";
  EXPECT_FALSE(asked(JIX_MTR_VISUAL_WARNING)) << "at rest";
  markCueForPanels(aCue[q1], 4);
  EXPECT_TRUE(asked(JIX_MTR_UPDATE_DISP_PANELS)) << "after the cue's bits were raised";
  EXPECT_FALSE(asked(JIX_MTR_UPDATE_DISP_PANELS)) << "once asked";
  // Where nobody can see the windows, nothing is asked for them; what is
  // left to show is asked for once they can be.
  guiWatchOffscreen(false);
  markCueForPanels(aCue[q1], 4);
  EXPECT_FALSE(asked(JIX_MTR_UPDATE_DISP_PANELS)) << "with no window seen";
  guiWatchOffscreen(true);
  EXPECT_TRUE(asked(JIX_MTR_UPDATE_DISP_PANELS)) << "once seen";
  guiWatchOffscreen(false);
  // The warning: the production's setting, and a warning cue's state.
  struct tyCase {
    int nVisualWarning;
    bool bWarns;
    int nState;
    bool bWanted;
  };
  const tyCase cases[] = {{0, true, JIX_CUE_STATE_PLAYING, false},
                          {5000, true, JIX_CUE_STATE_PLAYING, true},
                          {5000, false, JIX_CUE_STATE_PLAYING, false},
                          {5000, true, JIX_CUE_STATE_COMPLETED, false},
                          {-4, true, JIX_CUE_STATE_PLAYING, true}};
  for (const tyCase& c : cases) {
    grProd.nVisualWarning = c.nVisualWarning;
    aCue[q1].bWarningBeforeEnd = c.bWarns;
    aCue[q1].nCueState = c.nState;
    EXPECT_EQ(visualWarningWanted(), c.bWanted) << c.nVisualWarning << " " << c.bWarns << " " << c.nState;
  }
  grProd.nVisualWarning = nWarning;
  aCue[q1].bWarningBeforeEnd = false;
}

// The recovery file is written at the first pass by which the change has
// rested 1.5 s and the last write is 5 s old, whatever the passes asked
// before: a call that found the change too fresh puts off nothing.
TEST_F(StatusCheck, TheRecoveryFileIsWrittenOnceTheChangeRestsAndTheIntervalIsOver) {
  jixtest::TempHome home;
  const std::string sStateFolder = gsStateFolderPath;
  gsStateFolderPath = home.state() + "/jix/";
  setRecoveryFilePath();
  ASSERT_FALSE(gsRecoveryFile.empty());
  const struct {
    const char* sWhat;
    int nChangeAfter;  // ms after the last write
    int nWrittenAfter;
  } cases[] = {
      {"a change long rested when the interval ends", 1000, 5020},
      {"a change 1 s old when the interval ends", 4000, 5500},
      {"a change after the interval", 6000, 7500},
      {"no change", -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sWhat);
    killRecoveryFile();
    gbSaveEnabled = true;
    const int64_t qStamp = gqClock;
    gnRecoveryFileTime = qStamp;
    gqLastChangeTime = qStamp;
    int nWrites = 0, nRests = 0;
    int64_t qWrittenAt = -1;
    int64_t qLastSeen = qStamp;
    passesUntil(qStamp + 12000, [&] {
      if (gnRecoveryFileTime.load() != qLastSeen) {
        qLastSeen = gnRecoveryFileTime.load();
        if (nWrites++ == 0) qWrittenAt = gqClock - qStamp;
      }
      // A pass at rest wakes for the write, not after it.
      const int64_t qRest = controlPassRestsUntil();
      if (qRest != 0) ++nRests;
      if (qRest != 0 && nWrites == 0 && c.nChangeAfter >= 0 && gqClock >= qStamp + c.nChangeAfter) {
        EXPECT_LE(qRest, qStamp + c.nWrittenAfter) << "at " << gqClock - qStamp;
      }
      // The edit is made between passes, as the main thread makes it.
      if (c.nChangeAfter >= 0 && gqClock + kPass == qStamp + c.nChangeAfter) gqLastChangeTime = qStamp + c.nChangeAfter;
    });
    EXPECT_EQ(qWrittenAt, c.nWrittenAfter);
    EXPECT_GT(nRests, 0) << "the production rests between its passes";
    EXPECT_EQ(nWrites, c.nChangeAfter >= 0 ? 1 : 0) << "one change, one write";
    EXPECT_EQ(std::filesystem::exists(gsRecoveryFile), c.nChangeAfter >= 0);
  }
  gbSaveEnabled = false;
  killRecoveryFile();
  gsStateFolderPath = sStateFolder;
  gsRecoveryFile.clear();
}

// A recovery write that fails leaves the unsaved edits without a copy for a
// crash: the pass tries again at each interval though no edit came since,
// says why only once, and once a write succeeds it stops until the next edit.
TEST_F(StatusCheck, AFailedRecoveryWriteIsTriedAgainEachIntervalUntilItSucceeds) {
  jixtest::TempHome home;
  const std::string sStateFolder = gsStateFolderPath;
  gsStateFolderPath = home.state() + "/jix/";
  setRecoveryFilePath();
  ASSERT_FALSE(gsRecoveryFile.empty());
  std::vector<std::string> told;
  gfnCueFileKeyEvent = [&](const std::string& s) { told.push_back(s); };
  killRecoveryFile();
  gbSaveEnabled = true;
  const int64_t qStamp = gqClock;
  gnRecoveryFileTime = qStamp;
  gqLastChangeTime = qStamp + 1000;  // an edit, long rested when the interval ends
  // A folder in the way of the temporary file: the writes fail until it goes.
  const std::string sBlock = cueFileTempName(gsRecoveryFile);
  std::filesystem::create_directory(sBlock);
  std::vector<int64_t> tries;
  int64_t qLastSeen = qStamp;
  const auto noteTries = [&] {
    if (gnRecoveryFileTime.load() != qLastSeen) {
      qLastSeen = gnRecoveryFileTime.load();
      tries.push_back(gqClock - qStamp);
    }
  };
  passesUntil(qStamp + 16000, noteTries);
  EXPECT_EQ(tries, (std::vector<int64_t>{5020, 10040, 15060}));
  EXPECT_FALSE(std::filesystem::exists(gsRecoveryFile));
  ASSERT_EQ(told.size(), 1u) << "said once, not at every try";
  EXPECT_NE(told[0].find(gsRecoveryFile), std::string::npos) << told[0];
  EXPECT_TRUE(recoveryWriteFailed());

  std::filesystem::remove(sBlock);
  tries.clear();
  passesUntil(qStamp + 32000, noteTries);
  EXPECT_EQ(tries, std::vector<int64_t>{20080}) << "the next try writes, and none follows";
  EXPECT_TRUE(std::filesystem::exists(gsRecoveryFile));
  EXPECT_FALSE(recoveryWriteFailed());
  EXPECT_EQ(told.size(), 1u);
  gfnCueFileKeyEvent = nullptr;
  gbSaveEnabled = false;
  killRecoveryFile();
  gsStateFolderPath = sStateFolder;
  gsRecoveryFile.clear();
}

// A follower due shortly before the end of a cue whose pictures are shown
// one after another waits for the last of them: while an earlier one shows,
// the last is still to come, however near the one showing is to its own end.
TEST_F(StatusCheck, AFollowerBeforeTheEndOfASlideShowWaitsForItsLastPicture) {
  const int q1 = addCue("Q1", JIX_ACT_MAN, JIX_CUE_STATE_PLAYING);
  const int v = addFileSub(q1, JIX_CUE_STATE_PLAYING);
  makeList(v, 'A');
  tySub& show = aSub[v];
  // Two pictures of 10 s each, the first 9 s into its time.
  const int k1 = show.nFirstAudIndex;
  aAud[k1].nFileFormat = JIX_FORMAT_IMAGE;
  aAud[k1].nCurrEndAt = 10000;
  aAud[k1].qTimeAudStarted = gqClock - 9000;
  const int k2 = ++gnLastAud;
  aAud[k2] = aAud[k1];
  aAud[k2].nAudState = JIX_CUE_STATE_PL_READY;
  aAud[k1].nNextAudIndex = aAud[k1].nNextPlayIndex = k2;
  aAud[k2].nPrevAudIndex = aAud[k2].nPrevPlayIndex = k1;
  show.nLastPlayIndex = k2;
  show.nAudCount = 2;
  aCue[q1].qTimeCueStarted = gqClock - 9000;
  aCue[q1].bTimeCueStartedSet = true;
  const int q2 = addFollower("Q2", q1, 3, 2000);  // 2 s before the end

  doControlThreadPass();
  EXPECT_FALSE(aCue[q2].bTimeToStartCueSet) << "the second picture has not been shown";

  gqClock += kPass;
  aAud[k1].nAudState = JIX_CUE_STATE_COMPLETED;
  aAud[k2].nAudState = JIX_CUE_STATE_PLAYING;
  aAud[k2].qTimeAudStarted = gqClock - 1000;
  show.nCurrPlayIndex = k2;
  doControlThreadPass();
  EXPECT_FALSE(aCue[q2].bTimeToStartCueSet) << "9 s of the last picture to go";

  passesUntil(gqClock + 7400);
  EXPECT_TRUE(aCue[q2].bTimeToStartCueSet) << "1.6 s of the last picture to go";
}

// A follower before the end of a cue whose later sub-cue has yet to start
// waits for that sub-cue: the cue ends after it. A later sub-cue that waits
// for the operator (manual start) does not hold the follower back.
TEST_F(StatusCheck, AFollowerBeforeTheEndWaitsForASubCueStillToCome) {
  struct tyCase { int nState, nRelStartMode; bool bDue; };
  const tyCase aCase[] = {
      {JIX_CUE_STATE_READY, JIX_RELSTART_AE_PREV_SUB, false},
      {JIX_CUE_STATE_READY, JIX_RELSTART_AS_PREV_SUB, false},
      {JIX_CUE_STATE_SUB_COUNTDOWN_TO_START, JIX_RELSTART_AS_CUE, false},
      {JIX_CUE_STATE_READY, JIX_RELSTART_MANUAL, true},
  };
  for (const tyCase& c : aCase) {
    startCaseAfresh();
    const int q1 = addCue("Q1", JIX_ACT_MAN, JIX_CUE_STATE_PLAYING);
    const int v = addFileSub(q1, JIX_CUE_STATE_PLAYING);
    makeList(v, 'A');
    // One picture of 10 s, 9 s into its time.
    const int k = aSub[v].nFirstAudIndex;
    aAud[k].nFileFormat = JIX_FORMAT_IMAGE;
    aAud[k].nCurrEndAt = 10000;
    aAud[k].qTimeAudStarted = gqClock - 9000;
    addFileSub(q1, c.nState, c.nRelStartMode, 5000);
    aCue[q1].qTimeCueStarted = gqClock - 9000;
    aCue[q1].bTimeCueStartedSet = true;
    const int q2 = addFollower("Q2", q1, 3, 2000);  // 2 s before the end

    doControlThreadPass();
    EXPECT_EQ(aCue[q2].bTimeToStartCueSet, c.bDue) << "later sub-cue in state " << c.nState << ", start mode "
                                                   << c.nRelStartMode;
  }
}

// A level change on a playlist stands while everything is paused and goes on
// after the resume with the time it had left.
TEST_F(StatusCheck, ALevelChangeStandsWhileEverythingIsPaused) {
  const auto [p, l] = addListFadingToSilence(4000);
  tySub& list = aSub[p];
  tySub& change = aSub[l];
  const int64_t qStart = gqClock;
  const auto onMainThread = [](void (*fn)()) {
    gnThreadNo = JIX_THREAD_MAIN;
    fn();
    gnThreadNo = JIX_THREAD_CONTROL;
  };

  passesUntil(qStart + 1000);
  EXPECT_NEAR(list.fPLCurrBVLevel[0], 0.75f, 0.01f);
  onMainThread(pauseAll);
  passesUntil(qStart + 4000);
  EXPECT_NEAR(list.fPLCurrBVLevel[0], 0.75f, 0.01f) << "held while everything is paused";
  onMainThread(resumeAll);
  passesUntil(qStart + 5000);
  EXPECT_NEAR(list.fPLCurrBVLevel[0], 0.5f, 0.01f) << "2 s of the 4 s run";
  EXPECT_EQ(change.nSubState, JIX_CUE_STATE_CHANGING_LEVEL);
  passesUntil(qStart + 7100);
  EXPECT_EQ(change.nSubState, JIX_CUE_STATE_COMPLETED);
  EXPECT_FLOAT_EQ(list.fPLCurrBVLevel[0], 0.0f);
}

// The editor's test of a level change over 3000 ms stops itself 5000 ms
// after its longest time, once the change itself has ended: at 8000 ms.
TEST_F(StatusCheck, AnEditorTestOfALevelChangeStopsItselfFiveSecondsAfterItsLongestTime) {
  const auto [p, l] = addListFadingToSilence(3000);
  tySub& list = aSub[p];
  tySub& change = aSub[l];
  change.nLCAudPtr = list.nFirstAudIndex;
  change.bStartedInEditor = change.bLCEditorPreview = change.bLCTestActive = true;
  const int64_t qStart = gqClock;
  passesUntil(qStart + 3200);
  EXPECT_NE(change.nSubState, JIX_CUE_STATE_CHANGING_LEVEL) << "the change has run its time";
  EXPECT_TRUE(change.bLCEditorPreview) << "the test goes on";
  passesUntil(qStart + 7900);
  EXPECT_TRUE(change.bLCEditorPreview) << "not yet 5000 ms past its longest time";
  passesUntil(qStart + 8100);
  EXPECT_FALSE(change.bLCEditorPreview) << "stopped by itself";
  EXPECT_TRUE(change.bLCTestStopDue) << "its stop handed to the main thread";
}

// A time-of-day cue is armed from a minute before its time, to the second.
// One found up to a minute late starts at once, unless it last started after
// its time came (it has had its run: a copy of a cue that played, a cue that
// played just before the daily reset); one found more than a minute late
// asks for the time-of-day cues to be armed again instead of playing late.
TEST_F(StatusCheck, ATimeOfDayCueIsArmedWithinAMinuteOfItsTimeAndReArmedWhenFoundLate) {
  static int64_t qWallMs = 0;
  sysSetWallClock([] { return qWallMs + (gqClock - 100000); });
  constexpr int kNever = -1;
  struct tyCase {
    int nSecondsAway;
    int nStartedSecondsAgo;  // kNever: not started since it was loaded
    bool bArmed;
    int nStartsInMs;  // from now, when armed
    bool bPlays;
    bool bReArm;
  };
  const tyCase aCase[] = {{90, kNever, false, 0, false, false},  {30, kNever, true, 29750, false, false},
                          {-2, kNever, true, 0, true, false},    {-30, kNever, true, 0, true, false},
                          {-30, 40, true, 0, true, false},       {-30, 10, true, -30250, false, false},
                          {-5, 1, true, -5250, false, false},    {-61, kNever, false, 0, false, true}};
  for (const tyCase& c : aCase) {
    SCOPED_TRACE(testing::Message() << c.nSecondsAway << " s away, started " << c.nStartedSecondsAgo << " s ago");
    startCaseAfresh();
    qWallMs = 1710493200000 - (gqClock - 100000) + 250;  // 09:00:00.250 now
    const int q = addCue("Q1", JIX_ACT_TIME, JIX_CUE_STATE_READY);
    addFileSub(q, JIX_CUE_STATE_READY);
    aCue[q].nTODStartDate = 1710493200 + c.nSecondsAway;
    if (c.nStartedSecondsAgo != kNever) aCue[q].qTimeCueLastStarted = gqClock - c.nStartedSecondsAgo * 1000;
    const int64_t qNow = gqClock;
    doControlThreadPass();
    EXPECT_EQ(aCue[q].bTimeToStartCueSet, c.bArmed);
    if (c.bArmed) {
      EXPECT_EQ(aCue[q].qTimeToStartCue, qNow + c.nStartsInMs);
    }
    EXPECT_EQ(samRequestWaits(JIX_SAM_PLAY_CUE, q), c.bPlays);
    EXPECT_EQ(samRequestWaits(JIX_SAM_SET_TIME_BASED_CUES, q), c.bReArm);
  }
  sysSetWallClock(nullptr);
}

// A follower due some time before the end of a cue that ended before a pass
// saw it running (one that ends at once) starts at once; found more than
// 2500 ms after that end it has missed its start and turns manual.
TEST_F(StatusCheck, AFollowerBeforeTheEndOfACueThatEndedAtOnceStartsUnlessFoundLate) {
  struct Row {
    int nDelay;
    int nEndedAgo;
    bool bPlays;
  };
  for (const Row& r : {Row{3000, 10, true}, Row{1000, 10, true}, Row{3000, 2400, true}, Row{3000, 2600, false},
                       Row{1000, 2600, false}}) {
    startCaseAfresh();
    const std::string sWhat = "delay " + std::to_string(r.nDelay) + ", ended " + std::to_string(r.nEndedAgo) + " ms ago";
    const int q1 = addCue("Q1", JIX_ACT_MAN, JIX_CUE_STATE_COMPLETED);
    addFileSub(q1, JIX_CUE_STATE_COMPLETED);
    aCue[q1].qTimeCueStarted = aCue[q1].qTimeCueEnded = gqClock - r.nEndedAgo;
    aCue[q1].bTimeCueStartedSet = aCue[q1].bTimeCueEndedSet = true;
    const int q2 = addFollower("Q2", q1, 3, r.nDelay);
    passesUntil(gqClock + 100);
    EXPECT_EQ(pending(JIX_SAM_PLAY_CUE, q2), r.bPlays ? 1 : 0) << sWhat;
    EXPECT_EQ(aCue[q2].nActivationMethodReqd, r.bPlays ? JIX_ACT_AUTO : JIX_ACT_MAN) << sWhat;
  }
}

// A cue played from the editor is a rehearsal, not the show: nothing that
// follows it starts, whichever point of it the follower waits for; once the
// preview is over, a start armed meanwhile goes on.
TEST_F(StatusCheck, NoFollowerOfACuePlayedInTheEditorStarts) {
  for (const int nPosn : {1, 5, 6}) {
    startCaseAfresh();
    const int q1 = addCue("Q1", JIX_ACT_MAN, JIX_CUE_STATE_PLAYING);
    const int s1 = addFileSub(q1, JIX_CUE_STATE_PLAYING);
    aSub[s1].bStartedInEditor = true;
    aCue[q1].qTimeCueStarted = gqClock;
    aCue[q1].bTimeCueStartedSet = true;
    const int q2 = addFollower("Q2", q1, nPosn, 0);
    // A cue point's follower has its start armed by the cue point.
    if (nPosn != 1) {
      aCue[q2].qTimeToStartCue = gqClock;
      aCue[q2].bTimeToStartCueSet = true;
    }
    const int k2 = aSub[aCue[q2].nFirstSubIndex].nFirstAudIndex;
    const std::string sWhat = "position " + std::to_string(nPosn);
    passesUntil(gqClock + 200);
    EXPECT_EQ(aAud[k2].nAudState, JIX_CUE_STATE_READY) << sWhat;
    EXPECT_EQ(pending(JIX_SAM_PLAY_CUE, q2), 0) << sWhat;
    aSub[s1].bStartedInEditor = false;
    if (nPosn == 1) aCue[q1].qTimeCueStarted = gqClock;
    else aCue[q2].qTimeToStartCue = gqClock;
    passesUntil(gqClock + 200);
    EXPECT_EQ(pending(JIX_SAM_PLAY_CUE, q2), 1) << sWhat;
  }
}
