// Stopping, pausing, resuming and fading cues and sub-cues: the sub-cue and
// item states each leaves, on items that hold no channels.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "EmptyRecords.h"
#include "model/CueCommon.h"
#include "playback/CueLoad.h"
#include "playback/CuePlay.h"
#include "playback/EarlierCues.h"
#include "playback/GoControl.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "playback/sam.h"
#include "startup/Globals.h"

namespace {

constexpr int kNotLoaded = 0, kReady = 2, kCueCountDown = 3, kSubCountDown = 4, kPlaying = 9, kPaused = 14,
              kReady2 = 19, kStandby = 20, kCompleted = 21, kError = 22;

class CueStop : public ::testing::Test {
protected:
  void SetUp() override {
    jixtest::emptyRecords(20);
    grProd = tyProd{};
    gnStandbyCuePtr = -1;
    gnThreadNo = JIX_THREAD_MAIN;
  }
  void TearDown() override {
    SetUp();
    gnThreadNo = 0;
  }

  static int addCue() { return ++gnLastCue; }
  static int addSub(int cue, char type) {
    const int j = ++gnLastSub;
    tySub& s = aSub[j];
    s.nCueIndex = cue;
    s.sSubType = std::string(1, type);
    s.bSubTypeA = type == 'A';
    s.bSubTypeE = type == 'E';
    s.bSubTypeF = type == 'F';
    s.bSubTypeL = type == 'L';
    s.bSubTypeP = type == 'P';
    s.bSubTypeU = type == 'U';
    s.bSubTypeAorF = type == 'A' || type == 'F';
    s.bSubTypeAorP = type == 'A' || type == 'P';
    s.bSubTypeHasAuds = type == 'A' || type == 'F' || type == 'P';
    s.bLockMixerStreams = false;
    if (aCue[cue].nFirstSubIndex < 0) {
      aCue[cue].nFirstSubIndex = j;
    } else {
      int last = aCue[cue].nFirstSubIndex;
      while (aSub[last].nNextSubIndex >= 0) last = aSub[last].nNextSubIndex;
      aSub[last].nNextSubIndex = j;
      aSub[j].nPrevSubIndex = last;
    }
    return j;
  }
  // Items in file and play order; they hold no channels.
  static int addAud(int sub, int state) {
    const int k = ++gnLastAud;
    tyAud& a = aAud[k];
    a.nSubIndex = sub;
    a.nCueIndex = aSub[sub].nCueIndex;
    a.nAudState = state;
    a.nFileFormat = 1;
    a.bAudTypeAorP = aSub[sub].bSubTypeAorP;
    a.bAudTypeP = aSub[sub].bSubTypeP;
    a.nRelStartAt = 1234;
    a.nCuePos = 5000;
    a.nRelFilePos = 6000;
    tySub& s = aSub[sub];
    ++s.nAudCount;
    if (s.nFirstAudIndex < 0) {
      s.nFirstAudIndex = s.nFirstPlayIndex = k;
    } else {
      int last = s.nFirstAudIndex;
      while (aAud[last].nNextAudIndex >= 0) last = aAud[last].nNextAudIndex;
      aAud[last].nNextAudIndex = aAud[last].nNextPlayIndex = k;
    }
    return k;
  }
};

TEST_F(CueStop, ALevelChangeStoppedPartwayCountsAsRunThroughAndUStopsOnlyTimecode) {
  const int c = addCue();
  const int lc = addSub(c, 'L');
  aSub[lc].nLCTime[0] = 3000;
  aSub[lc].nLCTime[1] = 8000;
  aSub[lc].nLCTime[2] = -2;
  aSub[lc].nLCTimePlayed[0] = 100;
  stopSub(lc, "U", false, true, false, true);
  EXPECT_EQ(aSub[lc].nLCTimePlayed[0], 100) << "\"U\" leaves a level change alone";
  stopSub(lc, "AEFGPMU", false, true, false, true);
  EXPECT_EQ(aSub[lc].nLCTimePlayed[0], 100) << "the stop/fade/release set leaves L alone too";
  stopSub(lc, "ALL", false, true, false, true);
  EXPECT_EQ(aSub[lc].nLCTimePlayed[0], 3000);
  EXPECT_EQ(aSub[lc].nLCTimePlayed[1], 8000);
  EXPECT_EQ(aSub[lc].nLCTimePlayed[2], 0);
  EXPECT_EQ(aSub[lc].nLCMaxTimePlayed, 8000);
}

TEST_F(CueStop, AStoppedHotkeyCueKeepsItsItemsOpenAndReady) {
  const int c = addCue();
  aCue[c].bHotkey = true;
  const int f = addSub(c, 'F');
  aSub[f].bHotkey = true;
  const int k = addAud(f, kNotLoaded);  // no channels: only its state changes
  const int g = addSub(c, 'F');
  aSub[g].bHotkey = true;
  const int err = addAud(g, kError);  // an item in ERROR is skipped
  aAud[err].sErrorMsg = "File not found: x.wav";
  stopCue(c, "ALL", false, false);
  EXPECT_EQ(aAud[k].nAudState, kReady);
  EXPECT_EQ(aAud[k].nCuePos, 0) << "rewound to its start: no time played";
  EXPECT_EQ(aAud[k].nRelFilePos, 1234) << "its start in its own positions";
  EXPECT_EQ(aSub[f].nSubState, kReady);
  EXPECT_FALSE(aAud[k].bStopInProgress);
  EXPECT_EQ(aAud[err].nAudState, kError);
  EXPECT_EQ(aAud[err].nCuePos, 5000) << "a skipped item keeps its position";
  // The stop leaves the sub-cue READY, but the cue state derived after it
  // still sees the item in ERROR: the error is not hidden by a stop.
  EXPECT_EQ(aSub[g].nSubState, kError);
  EXPECT_EQ(aCue[c].nCueState, kError);
  EXPECT_EQ(aCue[c].sErrorMsg, "File not found: x.wav");
}

TEST_F(CueStop, AStandbyCueGoesToStandbyAndSupersedesALaterOne) {
  const int c1 = addCue();
  const int c2 = addCue();
  aCue[c1].nStandby = 1;
  aCue[c2].nStandby = 1;
  const int f1 = addSub(c1, 'F');
  const int k1 = addAud(f1, kNotLoaded);
  const int f2 = addSub(c2, 'F');
  const int k2 = addAud(f2, kNotLoaded);
  stopCue(c2, "ALL", false, false);
  EXPECT_EQ(aAud[k2].nAudState, kStandby);
  EXPECT_EQ(gnStandbyCuePtr, c2);
  stopCue(c1, "ALL", false, false);
  EXPECT_EQ(aAud[k1].nAudState, kStandby);
  EXPECT_EQ(gnStandbyCuePtr, c1) << "the earlier cue takes the standby";
  EXPECT_NE(aCue[c2].nCueState, kStandby) << "the later cue no longer stands by";
  EXPECT_NE(aAud[k2].nAudState, kStandby);
}

// A cue of sub-cues without items (memos, timecode, control sends) set to
// standby stands by when stopped, as a cue of files does: its own state too,
// not only its sub-cue's.
TEST_F(CueStop, ACueOfSubCuesWithoutItemsStandsByWhenStopped) {
  for (const char cType : {'E', 'G', 'U'}) {
    SetUp();
    const int c = addCue();
    aCue[c].nStandby = 1;
    const int j = addSub(c, cType);
    aSub[j].nSubState = aCue[c].nCueState = kPlaying;
    stopCue(c, "ALL", true, false);
    EXPECT_EQ(aSub[j].nSubState, kStandby) << cType;
    EXPECT_EQ(aCue[c].nCueState, kStandby) << cType;
    EXPECT_EQ(gnStandbyCuePtr, c) << cType;
  }
}

// A close ends a timecode sub-cue but is no stop: a cue set to standby that
// is closed (unloaded, or superseded by a later standby cue) does not stand
// by, and the cue standing by keeps the standby.
TEST_F(CueStop, ClosingACueWithTimecodeDoesNotPutItIntoStandby) {
  const int c1 = addCue();
  aCue[c1].nStandby = 1;
  const int f1 = addSub(c1, 'F');
  addAud(f1, kReady);
  const int u1 = addSub(c1, 'U');
  aSub[f1].nSubState = aSub[u1].nSubState = kReady;
  closeCue(c1, true, false);
  EXPECT_EQ(gnStandbyCuePtr, -1) << "a cue never played stood by";

  const int c2 = addCue();
  aCue[c2].nStandby = 1;
  const int f2 = addSub(c2, 'F');
  const int k2 = addAud(f2, kPlaying);
  aSub[f2].nSubState = aCue[c2].nCueState = kPlaying;
  stopCue(c2, "ALL", false, false);
  ASSERT_EQ(gnStandbyCuePtr, c2);
  closeCue(c1, false, false);
  EXPECT_EQ(gnStandbyCuePtr, c2) << "the earlier cue took the standby back";
  EXPECT_EQ(aAud[k2].nAudState, kStandby);
  EXPECT_EQ(aCue[c2].nCueState, kStandby);
}

// Followers completed with their leader are finished with: one set to
// standby, playing or not yet started, neither stands by (Standby Go would
// offer a completed cue) nor takes the standby from the cue standing by;
// also one of video, completed from the control thread, whose stop is run
// by the main thread afterwards.
TEST_F(CueStop, AFollowerCompletedWithItsLeaderDoesNotTakeTheStandby) {
  for (const char cType : {'F', 'A'}) {
    for (const int nFollowerState : {kReady, kPlaying}) {
      for (const bool bOtherStandingBy : {false, true}) {
        SetUp();
        samInit();
        const int q1 = addCue();
        const int f1 = addSub(q1, 'F');
        addAud(f1, kPlaying);
        aSub[f1].nSubState = aCue[q1].nCueState = kPlaying;
        const int q2 = addCue();
        aCue[q2].nActivationMethod = aCue[q2].nActivationMethodReqd = JIX_ACT_AUTO;
        aCue[q2].nAutoActCuePtr = q1;
        aCue[q2].nAutoActPosn = 1;
        aCue[q2].nStandby = 1;
        const int f2 = addSub(q2, cType);
        const int k2 = addAud(f2, nFollowerState);
        const int e2 = addSub(q2, 'E');
        aSub[f2].nSubState = aSub[e2].nSubState = aCue[q2].nCueState = nFollowerState;
        const int q3 = addCue();
        aCue[q3].nStandby = 1;
        const int f3 = addSub(q3, 'F');
        const int k3 = addAud(f3, kPlaying);
        aSub[f3].nSubState = aCue[q3].nCueState = kPlaying;
        if (bOtherStandingBy) {
          stopCue(q3, "ALL", false, false);
          ASSERT_EQ(gnStandbyCuePtr, q3);
        }
        if (cType == 'A') {
          std::thread control([q1] {
            gnThreadNo = JIX_THREAD_CONTROL;
            completeAssocAutoStartCues(q1, -1);
          });
          control.join();
          const bool bWasInitialising = gbInitialising;
          gbInitialising = false;
          samProcess();  // the main thread's pass runs the video's stop
          gbInitialising = bWasInitialising;
        } else {
          completeAssocAutoStartCues(q1, -1);
        }
        const std::string sCase = std::string(1, cType) + " " + std::to_string(nFollowerState) +
                                  (bOtherStandingBy ? " with Q3 standing by" : "");
        EXPECT_EQ(aCue[q2].nCueState, kCompleted) << sCase;
        EXPECT_EQ(aAud[k2].nAudState, kCompleted) << sCase;
        EXPECT_EQ(aSub[f2].nSubState, kCompleted) << sCase;
        EXPECT_EQ(aSub[e2].nSubState, kCompleted) << sCase;
        EXPECT_EQ(gnStandbyCuePtr, bOtherStandingBy ? q3 : -1) << sCase;
        if (bOtherStandingBy) {
          EXPECT_EQ(aCue[q3].nCueState, kStandby) << sCase;
          EXPECT_EQ(aAud[k3].nAudState, kStandby) << sCase;
        }
        samInit();
      }
    }
  }
}

TEST_F(CueStop, AShortRepeatingPlaylistKeptOpenUsesTheSecondReadyState) {
  const int c = addCue();
  aCue[c].bExtAct = true;
  const int p = addSub(c, 'P');
  aSub[p].bVideoRepeat = true;
  const int k1 = addAud(p, kNotLoaded);
  const int k2 = addAud(p, kNotLoaded);
  aSub[p].nCurrPlayIndex = k2;
  aSub[p].nSubPlayCount = 3;
  stopSub(p, "ALL", false, true, false, true);
  EXPECT_EQ(aAud[k2].nAudState, kReady2);
  // The stop gives every item the second ready state; the cue state derived
  // after it readies the first item again, the one the next Go plays, as in
  // a playlist just opened.
  EXPECT_EQ(aAud[k1].nAudState, kReady);
  EXPECT_EQ(aSub[p].nSubState, kReady);
  EXPECT_EQ(aSub[p].nCurrPlayIndex, k1) << "the walk starts again at the top";
  EXPECT_EQ(aSub[p].nSubPlayCount, 0);
  EXPECT_TRUE(aSub[p].bStopOrFadeRequested);
}

TEST_F(CueStop, OnDemandRunModeLeavesStoppedItemsNotLoaded) {
  grProd.nRunMode = 1;  // NonLinear_Demand
  const int c = addCue();
  const int f = addSub(c, 'F');
  const int k = addAud(f, kReady);
  stopCue(c, "ALL", false, false);
  EXPECT_EQ(aAud[k].nAudState, kNotLoaded);
}

TEST_F(CueStop, StoppingAnExtToggleCueClearsItsToggle) {
  const int c = addCue();
  aCue[c].nActivationMethod = 65539;
  aCue[c].bExtToggleOn = true;
  addSub(c, 'L');
  stopCue(c, "ALL", false, false);
  EXPECT_FALSE(aCue[c].bExtToggleOn);
}

TEST_F(CueStop, AVideoSubCueStoppedFromAnotherThreadIsLeftForTheMainThread) {
  const int c = addCue();
  const int a = addSub(c, 'A');
  const int k = addAud(a, kPlaying);
  gnThreadNo = 2;
  stopSub(a, "ALL", false, true, false, true);
  EXPECT_EQ(aAud[k].nAudState, kPlaying) << "queued, not stopped here";
  EXPECT_EQ(aAud[k].nCuePos, 5000);
  EXPECT_TRUE(aSub[a].bStopOrFadeRequested);
}

TEST_F(CueStop, PausingAndResumingClockedSubCuesAndTheCuePauseMark) {
  const int c = addCue();
  const int memo = addSub(c, 'E');
  aSub[memo].nSubState = kPlaying;
  aSub[memo].nSubRunPauseTime = 700;   // taken off its running time by a pause before
  aSub[memo].nSubTotalTimeOnPause = 700;
  aSub[memo].qTimeSubRunStarted = 1000;
  gqTimeNow = 4000;
  // One that has ended, or is still waiting to start, has no clock to stop.
  const int done = addSub(c, 'K');
  aSub[done].nSubState = kCompleted;
  PauseOrResumeCue(c);
  EXPECT_EQ(aSub[memo].nSubState, kPaused);
  EXPECT_EQ(aSub[done].nSubState, kCompleted);
  EXPECT_TRUE(aCue[c].bCuePaused) << "the cue's pause mark, also when it is not counting down";
  EXPECT_EQ(aSub[memo].qTimeSubPaused, 4000);
  EXPECT_EQ(aSub[memo].nSubPauseTimeBefore, 700);
  EXPECT_EQ(aSub[memo].nSubTotalTimeOnPause, 700) << "the earlier pauses are kept while paused";
  gqTimeNow = 4300;
  PauseOrResumeCue(c);
  EXPECT_EQ(aSub[memo].nSubTotalTimeOnPause, 1000) << "the resume adds the time paused";
  EXPECT_EQ(aSub[memo].nSubState, kPlaying);
  EXPECT_EQ(aSub[done].nSubState, kCompleted) << "not started again by the resume";
  EXPECT_EQ(aSub[memo].qTimeSubRunStarted, 1000) << "the pauses are taken off, the base stays";
  EXPECT_FALSE(aCue[c].bCuePaused);
  gqTimeNow = 0;
}

TEST_F(CueStop, PausingFreezesCountdownsOfTheCueAndItsSubCues) {
  const int c = addCue();
  aCue[c].nCueState = kCueCountDown;
  const int s = addSub(c, 'L');
  aSub[s].nSubState = kSubCountDown;
  pauseCue(c, false);
  EXPECT_TRUE(aCue[c].bCuePaused);
  EXPECT_NE(aCue[c].qTimeCuePaused, 0);
  EXPECT_TRUE(aSub[s].bCountDownPaused);
  resumeCue(c);
  EXPECT_FALSE(aCue[c].bCuePaused);
  EXPECT_FALSE(aSub[s].bCountDownPaused);
  pauseCue(-1, false);  // only logs
}

// A stop/fade/release row that wakes a cue paused to hibernation takes its
// pause mark off, the chosen-cue row as the range row: a mark left on a
// playing cue makes its next pause a resume and keeps its panel on Resume.
TEST_F(CueStop, WakingAHibernatingCueTakesOffItsPauseMark) {
  constexpr int kHibernating = 15;
  struct Case {
    const char* sName;
    int nKind;
  } cases[] = {{"chosen cue", JIX_SFR_SEL}, {"all earlier cues", JIX_SFR_ALL}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.sName);
    SetUp();
    const int c = addCue();
    aCue[c].sCue = "Q1";
    aCue[c].nCueState = kHibernating;
    aCue[c].bCuePaused = true;
    const int f = addSub(c, 'F');
    aSub[f].nSubState = kHibernating;
    const int k = addAud(f, kHibernating);
    aAud[k].nPrePauseAudState = kPlaying;
    const int own = addCue();
    const int s = addSub(own, 'S');
    aSub[s].bSubTypeS = true;
    aSub[s].nSFRAction[0] = JIX_SFR_ACT_RESUME_HIB;
    aSub[s].nSFRCueType[0] = tc.nKind;
    if (tc.nKind == JIX_SFR_SEL) aSub[s].sSFRCue[0] = "Q1";
    aSub[s].nSFRCuePtr[0] = tc.nKind == JIX_SFR_SEL ? c : -1;
    gnCueEnd = gnLastCue + 1;
    playSubTypeS(s, 0, 0, -1, -1);
    EXPECT_EQ(aAud[k].nAudState, kPlaying);
    EXPECT_EQ(aCue[c].nCueState, kPlaying);
    EXPECT_FALSE(aCue[c].bCuePaused);
  }
}

TEST_F(CueStop, FadingOutLeavesReadyItemsOfHotkeyCuesAndCompletesThoseOfManualCues) {
  const int manual = addCue();
  const int p1 = addSub(manual, 'P');
  const int k1 = addAud(p1, kNotLoaded);
  const int hot = addCue();
  aCue[hot].bHotkey = true;
  const int p2 = addSub(hot, 'P');
  const int k2 = addAud(p2, kNotLoaded);
  fadeOutCue(manual, false, false, false);
  fadeOutCue(hot, false, false, false);
  EXPECT_EQ(aAud[k1].nAudState, kCompleted);
  EXPECT_EQ(aAud[k2].nAudState, kNotLoaded);
  EXPECT_TRUE(aSub[p1].bStopOrFadeRequested);

  // A sub-cue that fades out to hibernate keeps what it has loaded.
  const int c3 = addCue();
  const int p3 = addSub(c3, 'P');
  const int k3 = addAud(p3, kNotLoaded);
  fadeOutSub(p3, false, true, true, false, -1);
  EXPECT_EQ(aAud[k3].nAudState, kNotLoaded);
  EXPECT_TRUE(aSub[p3].bFadeOutToHibernate);
  EXPECT_TRUE(aSub[p3].bHibernateAfterFade);
  fadeOutSub(p3, false, false, false, false, -1);
  EXPECT_FALSE(aSub[p3].bFadeOutToHibernate);
}

// A fade-out ends an audio-file item counting down only when asked to; a
// playlist item counting down is stopped whatever is asked; an item already
// fading out is not faded again.
TEST_F(CueStop, AFadeOutEndsACountdownOfAFileOnlyWhenAskedAndLeavesAFadeRunning) {
  for (const bool bEndCountingDown : {false, true}) {
    SCOPED_TRACE(bEndCountingDown ? "countdowns ended" : "countdowns kept");
    SetUp();
    const int c = addCue();
    const int f = addSub(c, 'F');
    const int kf = addAud(f, kSubCountDown);
    aSub[f].nSubState = kSubCountDown;
    const int p = addSub(c, 'P');
    const int kp = addAud(p, kCueCountDown);
    const int kFading = addAud(p, JIX_CUE_STATE_FADING_OUT);
    aSub[p].nSubState = kCueCountDown;
    aSub[p].nPLCurrFadeOutTime = 3000;
    fadeOutCue(c, false, bEndCountingDown, false);
    EXPECT_EQ(aAud[kf].nAudState, bEndCountingDown ? kCompleted : kSubCountDown);
    EXPECT_EQ(aAud[kp].nAudState, kCompleted) << "the playlist's countdown is stopped";
    EXPECT_EQ(aAud[kFading].nAudState, JIX_CUE_STATE_FADING_OUT);
  }
}

// The cue of one audio-file item playing with its media open.
void playOpenCue(int c, int f, int k) {
  aCue[c].nCueState = aSub[f].nSubState = aAud[k].nAudState = kPlaying;
  aAud[k].nFileState = 1;
}

// The stop of an unloaded cue closes it; once loaded again on its own, the
// next play's stop rewinds it instead.
void expectClosedByStopUntilLoaded(int c, int f, int k) {
  stopCue(c, "ALL", false, false);
  EXPECT_EQ(aAud[k].nFileState, 0) << "closed by the stop";
  EXPECT_EQ(aAud[k].nAudState, kCompleted) << "not rewound for another play";

  loadOneCue(c);
  playOpenCue(c, f, k);
  stopCue(c, "ALL", false, false);
  EXPECT_EQ(aAud[k].nAudState, kReady) << "loaded again: rewound for the next play";
  EXPECT_EQ(aAud[k].nFileState, 1);
}

// In a run mode that keeps every cue loaded, a stopped cue is rewound for
// its next play; one unloaded while it played (the unload then closes
// nothing at once) is closed by its stop instead, until it is loaded again.
TEST_F(CueStop, ACueUnloadedWhilePlayingIsClosedByItsStopUntilLoadedAgain) {
  grProd.nRunMode = 2;  // NonLinear_All
  const int c = addCue();
  aCue[c].bCueCurrentlyEnabled = true;
  const int f = addSub(c, 'F');
  const int k = addAud(f, kPlaying);
  playOpenCue(c, f, k);
  unloadOneCue(c);
  EXPECT_EQ(aAud[k].nAudState, kPlaying) << "nothing is closed while the cue plays";
  EXPECT_EQ(aCue[c].nCueState, kPlaying);
  expectClosedByStopUntilLoaded(c, f, k);
}

// The same for a cue unloaded while idle: the unload closes it at once, and
// when the cue is opened again by the pre-opening of the list rather than
// loaded on its own, its next stop closes it again until it is loaded.
TEST_F(CueStop, ACueUnloadedWhileIdleIsClosedByItsStopUntilLoadedAgain) {
  grProd.nRunMode = 2;  // NonLinear_All
  const int c = addCue();
  aCue[c].bCueCurrentlyEnabled = true;
  const int f = addSub(c, 'F');
  const int k = addAud(f, kReady);
  aCue[c].nCueState = aSub[f].nSubState = kReady;
  aAud[k].nFileState = 1;
  unloadOneCue(c);
  EXPECT_EQ(aAud[k].nFileState, 0) << "an idle cue is closed at once";
  playOpenCue(c, f, k);  // opened again by the pre-opening, then played
  expectClosedByStopUntilLoaded(c, f, k);
}

// A timecode sub-cue follows the audio sub-cue before it: a stop of the show's
// play stops the timecode too, but a play from the editor sent none, and its
// stop leaves the timecode sub-cue ready for the show's Go.
TEST_F(CueStop, TimecodeFollowerStopsWithItsSubCueUnlessThatPlayedFromTheEditor) {
  const struct {
    bool bStartedInEditor;
    int nItemAfter, nFollowerBefore, nFollowerAfter;
  } aCases[] = {{false, kCompleted, kPlaying, kCompleted}, {true, kReady, kReady, kReady}};
  for (const auto& t : aCases) {
    SetUp();
    const int c = addCue();
    const int f = addSub(c, 'F');
    const int k = addAud(f, kPlaying);
    const int u = addSub(c, 'U');
    aSub[f].bHasMTCLink = true;
    aSub[f].bStartedInEditor = t.bStartedInEditor;
    aSub[u].nMTCLinkedToAFSubPtr = f;
    aSub[u].nSubState = t.nFollowerBefore;
    stopSub(f, "F", false, true, false, true);
    EXPECT_EQ(aAud[k].nAudState, t.nItemAfter) << "the item stopped, kept open for the editor";
    EXPECT_EQ(aSub[u].nSubState, t.nFollowerAfter) << "started in the editor: " << t.bStartedInEditor;
  }
}


// A stop or fade of the playing cues run by a cue spares that cue's
// followers that have not begun: counting down to their start or waiting for
// their confirmation, whether they start by themselves or ask to be
// confirmed. A cue in the same state that follows no one is stopped.
struct tyFollowerCase {
  const char* sName;
  int nMethod, nState;
  bool bFollows;
};
void PrintTo(const tyFollowerCase& c, std::ostream* os) { *os << c.sName; }

class SparedFollower : public CueStop, public ::testing::WithParamInterface<tyFollowerCase> {};

TEST_P(SparedFollower, KeepsItsStateThroughAStopOrFadeOfThePlayingCues) {
  const tyFollowerCase& t = GetParam();
  for (const bool bFade : {false, true}) {
    SetUp();
    const int own = addCue();
    addSub(own, 'S');
    const int c = addCue();
    const int f = addSub(c, 'F');
    const int k = addAud(f, t.nState);
    aCue[c].bSubTypeF = aCue[c].bSubTypeForP = true;
    aCue[c].nCueState = aSub[f].nSubState = t.nState;
    aCue[c].nActivationMethod = aCue[c].nActivationMethodReqd = t.nMethod;
    aCue[c].nAutoActCuePtr = t.bFollows ? own : -1;
    aCue[c].nAutoActPosn = 1;
    if (bFade)
      fadeOutAllEarlierCues(gnLastCue + 1, "ALL", true, true, false, JIX_SFR_PLAY, own, false, false, false);
    else
      stopAllEarlierCues(gnLastCue + 1, "ALL", true, true, false, JIX_SFR_PLAY, own, false, false, false, false);
    if (t.bFollows)
      EXPECT_EQ(aAud[k].nAudState, t.nState) << (bFade ? "fade" : "stop");
    else
      EXPECT_NE(aAud[k].nAudState, t.nState) << (bFade ? "fade" : "stop");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SparedFollower,
    ::testing::Values(tyFollowerCase{"AutoCountingDown", JIX_ACT_AUTO, kCueCountDown, true},
                      tyFollowerCase{"ConfirmCountingDown", JIX_ACT_AUTO_PLUS_CONF, kCueCountDown, true},
                      tyFollowerCase{"ConfirmWaiting", JIX_ACT_AUTO_PLUS_CONF, JIX_CUE_STATE_WAITING_FOR_CONFIRM, true},
                      tyFollowerCase{"NoLeaderCountingDown", JIX_ACT_AUTO_PLUS_CONF, kCueCountDown, false}),
    [](const auto& info) { return std::string(info.param.sName); });

}  // namespace
