// Whole shows of the sub-cues that act on other cues of the list (go to a
// cue, call a cue, set a cue's position, enable or disable cues) and of the
// moves of a cue's time line, on the WAV-file device and the virtual clock.
// The sub-cues' targets are set before the production is saved, so every
// run below reads them back from the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "JixAudio.h"
#include "ShowFixture.h"
#include "audio/BassChanInfo.h"
#include "common/DisplayTexts.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/CuePlay.h"
#include "playback/CueStop.h"
#include "playback/GoControl.h"
#include "playback/Threads.h"

namespace {

using audiotest::tyWav;
using showtest::firstWrongIndex;
using showtest::framesOf;
using showtest::kStepMs;
using showtest::ShowFixture;
using showtest::tyItemSpec;

constexpr int READY = JIX_CUE_STATE_READY, PLAY = JIX_CUE_STATE_PLAYING, DONE = JIX_CUE_STATE_COMPLETED;
constexpr int kFront = 0, kRear = 2;

bool entered(const std::vector<int>& states, int nState) {
  for (int s : states)
    if (s == nState) return true;
  return false;
}

class CueMoveShow : public ShowFixture {
protected:
  void SetUp() override {
    addOutput("Front", "1-2");
    addOutput("Rear", "3-4");
  }
  // A cue of one audio-file sub-cue playing an index file of nMs.
  int audioCue(const std::string& sLabel, int nMs, int nActivation = 0) {
    const int q = addCue(sLabel, nActivation);
    addAudioSub(q, {indexTone(sLabel + ".wav", framesOf(nMs))});
    return q;
  }
  // Two index files of 3000 and 4000 ms (lengths too far apart to be
  // linked) played from 250 ms on, one on each output, in two sub-cues of
  // cue q; returns the second sub-cue.
  int twoFilesFrom250(int q) {
    tyItemSpec front{indexTone("front.wav", framesOf(3000))};
    front.nStartAt = 250;
    addAudioSub(q, front);
    tyItemSpec rear{indexTone("rear.wav", framesOf(4000))};
    rear.sOutput = "Rear";
    rear.nStartAt = 250;
    return addAudioSub(q, rear);
  }
  // Q1 of twoFilesFrom250, its rear sub-cue starting nMs after the cue;
  // returns that sub-cue.
  int q1RearAfter(int nMs) {
    const int s2 = twoFilesFrom250(addCue("Q1"));
    aSub[s2].nRelStartMode = 1;
    aSub[s2].nRelStartTime = nMs;
    return s2;
  }
  // Q2 on the rear, started by nMethod 2000 ms after the start of Q1.
  void q2After2000OfQ1(int nMethod = JIX_ACT_AUTO) {
    const int q2 = addCue("Q2", nMethod);
    aCue[q2].sAutoActCue = "Q1";
    aCue[q2].nAutoActPosn = 1;
    aCue[q2].nAutoActTime = 2000;
    tyItemSpec rear{indexTone("rear.wav", framesOf(1000))};
    rear.sOutput = "Rear";
    addAudioSub(q2, rear);
  }
  // Q1 plays 300 ms and then stands paused for a second.
  void pauseQ1ASecondAt300() {
    run(300);
    pauseCue(1, false);
    run(1000);
  }
  static int64_t firstSoundOnRear(const tyWav& w, int64_t fFrom) {
    for (int64_t f = fFrom; f < w.frames(); f++)
      if (w.at(f, kRear) != 0.0f) return f;
    return -1;
  }
  int firstSubOf(int q) const { return aCue[q].nFirstSubIndex; }
  int firstItemOf(int q) const { return aSub[aCue[q].nFirstSubIndex].nFirstAudIndex; }
  void expectASecondGoToStartTheNextCue(int nPlayed, int64_t nPlayedBase, int nNext);
};

// Two Gos without a guard between them, the second before the main
// thread's turn that works out the next cue to go: the first Go's cue
// plays nPlayed (an index file of base nPlayedBase on the front), and the
// second Go starts nNext (on the rear) from its start, not nPlayed over.
void CueMoveShow::expectASecondGoToStartTheNextCue(int nPlayed, int64_t nPlayedBase, int nNext) {
  grGeneralOptions.bApplyTimeout = false;
  goClicked(false);
  ASSERT_EQ(aCue[nPlayed].nCueState, PLAY) << "the first Go plays Q" << nPlayed;
  const int64_t fGo = frame();
  goClicked(false);
  mainThreadTurn();
  run(200);
  EXPECT_EQ(aCue[nNext].nCueState, PLAY) << "the second Go started Q" << nNext;
  const tyWav w = heard();
  int nStarts = 0;  // how often nPlayed is heard from its first frame
  for (int64_t f = 0; f < w.frames(); f++)
    if (audiotest::indexOf(w.at(f, kFront), nPlayedBase) == 0) nStarts++;
  EXPECT_EQ(nStarts, 1) << "Q" << nPlayed << " started once, not over again by the second Go";
  EXPECT_EQ(firstWrongIndex(w, kRear, fGo, 0, framesOf(100)), -1) << "Q" << nNext << " from its start on the second Go";
}

// ---- Go to a cue.

struct tyGoToCase {
  const char* sName;
  const char* sTarget;
  bool bDisableTargetForTheRun;
  int nPlays;        // the cue that the go-to plays, -1 none
  int nSubEnd;       // the go-to sub-cue's state afterwards
  bool bNotFound;    // the status line names the target as not found
  int nCueToGo;      // the next Go's cue
};
void PrintTo(const tyGoToCase& c, std::ostream* os) { *os << c.sName; }

class GoToSub : public CueMoveShow, public ::testing::WithParamInterface<tyGoToCase> {};

// Q1 plays and ends; then Q2's go-to sub-cue is the next Go. Q3 to Q5
// follow it.
TEST_P(GoToSub, MovesTheCueListAndPlaysItsTarget) {
  const tyGoToCase& c = GetParam();
  audioCue("Q1", 400);
  aSub[addSub(addCue("Q2"), "G")].sGoToCue = c.sTarget;
  audioCue("Q3", 1000);
  audioCue("Q4", 1000);
  audioCue("Q5", 1000);
  load();
  if (c.bDisableTargetForTheRun) aCue[4].bCueCurrentlyEnabled = false;
  go();
  ASSERT_TRUE(runUntil([] { return aCue[1].nCueState == DONE; }, 1000));
  run(400);  // past the guard against a double Go
  ASSERT_EQ(gnCueToGo, 2);
  gsStatusText.clear();
  const int64_t fGo = go();
  run(100);
  EXPECT_EQ(aSub[firstSubOf(2)].nSubState, c.nSubEnd);
  for (int q : {1, 3, 4, 5}) {
    EXPECT_EQ(entered(statesOf(q), PLAY), q == c.nPlays || q == 1) << "Q" << q;
    EXPECT_EQ(aCue[q].nCueState == PLAY, q == c.nPlays) << "Q" << q;
  }
  EXPECT_EQ(gnCueToGo, c.nCueToGo);
  EXPECT_EQ(gsStatusText.find("Cue " + std::string(c.sTarget) + " not found or not enabled") != std::string::npos,
            c.bNotFound)
      << gsStatusText;
  if (c.nPlays > 0) {
    const tyWav w = heard();
    EXPECT_EQ(firstWrongIndex(w, kFront, fGo, 0, framesOf(100)), -1) << "the target from its start on the Go";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoToSub,
    ::testing::Values(tyGoToCase{"Forward", "Q4", false, 4, DONE, false, 5},
                      tyGoToCase{"Backward", "Q1", false, 1, READY, false, 2},
                      tyGoToCase{"DisabledTarget", "Q4", true, -1, READY, true, 2},
                      tyGoToCase{"MissingTarget", "Q9", false, -1, READY, true, 2},
                      // Not started again from within its own start.
                      tyGoToCase{"ItsOwnCue", "Q2", false, -1, DONE, false, 3}),
    [](const auto& info) { return std::string(info.param.sName); });

// A second Go that comes before the first one's cue to go is worked out
// (the main window busy a moment) waits for it, also when the first Go's
// cue went to another cue: it starts the cue after the one gone to, not the
// go-to cue again, which would start its target over.
TEST_F(CueMoveShow, ASecondGoBeforeTheNextCueToGoIsWorkedOutAfterAGoToStartsTheCueAfterTheTarget) {
  constexpr int64_t kQ3Base = 3000000;
  addSub(addCue("Q1"), "G");
  aSub[firstSubOf(1)].sGoToCue = "Q3";
  audioCue("Q2", 1000);
  addAudioSub(addCue("Q3"), {indexTone("Q3.wav", framesOf(1000), kQ3Base)});
  tyItemSpec rear{indexTone("Q4.wav", framesOf(1000))};
  rear.sOutput = "Rear";
  addAudioSub(addCue("Q4"), rear);
  audioCue("Q5", 1000);
  load();
  ASSERT_EQ(gnCueToGo, 1);
  expectASecondGoToStartTheNextCue(3, kQ3Base, 4);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(entered(statesOf(2), PLAY)) << "Q2 was passed over by the go-to";
  ASSERT_EQ(gnCueToGo, 5);
  goClicked(false);  // and no Go is left waiting for good
  mainThreadTurn();
  EXPECT_EQ(aCue[5].nCueState, PLAY) << "a later Go starts the next cue";
}

// The same after a Go of a cue clicked in the grid (Go button only): the
// second Go starts the cue after the clicked one, not the clicked one over.
TEST_F(CueMoveShow, ASecondGoBeforeTheNextCueToGoIsWorkedOutAfterAClickedCuesGoStartsTheCueAfterIt) {
  constexpr int64_t kQ2Base = 2000000;
  audioCue("Q1", 1000);
  addAudioSub(addCue("Q2"), {indexTone("Q2.wav", framesOf(1000), kQ2Base)});
  tyItemSpec rear{indexTone("Q3.wav", framesOf(1000))};
  rear.sOutput = "Rear";
  addAudioSub(addCue("Q3"), rear);
  load();
  grProd.nGridClickAction = 1;
  setGridClickCue(2);
  setCueToGo(1, 2);
  ASSERT_EQ(gnCueToGo, 2);
  expectASecondGoToStartTheNextCue(2, kQ2Base, 3);
  EXPECT_FALSE(entered(statesOf(1), PLAY)) << "Q1 was passed over by the click";
}

// ---- Call a cue.

struct tyCallCase {
  const char* sName;
  const char* sTarget;
  int nSubState;  // the call sub-cue's state while the called cue plays
};
void PrintTo(const tyCallCase& c, std::ostream* os) { *os << c.sName; }

class CallSub : public CueMoveShow, public ::testing::WithParamInterface<tyCallCase> {};

// Q1 calls Q2, a cue that only a call starts; Q3 is the next cue.
TEST_P(CallSub, PlaysTheCalledCueAndRunsWhileItPlays) {
  const tyCallCase& c = GetParam();
  aSub[addSub(addCue("Q1"), "Q")].sCallCue = c.sTarget;
  audioCue("Q2", 1000, JIX_ACT_CALL_CUE);
  audioCue("Q3", 1000);
  load();
  gsStatusText.clear();
  const int64_t fGo = go();
  run(300);
  const bool bFound = c.nSubState == PLAY;
  const tySub& rCall = aSub[firstSubOf(1)];
  EXPECT_EQ(rCall.nSubState, c.nSubState);
  EXPECT_EQ(rCall.nCallCuePtr, bFound ? 2 : -1);
  EXPECT_EQ(aCue[2].nCalledBySubPtr, bFound ? firstSubOf(1) : -1);
  EXPECT_EQ(aCue[2].nCueState == PLAY, bFound);
  EXPECT_FALSE(entered(statesOf(3), PLAY));
  EXPECT_EQ(gsStatusText.find("not found") != std::string::npos, !bFound) << gsStatusText;
  if (bFound) {
    // The call ends with the called cue, and so does its own cue.
    ASSERT_TRUE(reaches(1, DONE, 2000)) << "call " << aSub[firstSubOf(1)].nSubState << ", called cue "
                                        << aCue[2].nCueState;
    EXPECT_GE(frame() - fGo, framesOf(1000)) << "not before the called cue's end";
    EXPECT_EQ(firstWrongIndex(heard(), kFront, fGo, 0, framesOf(1000)), -1);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CallSub,
                         ::testing::Values(tyCallCase{"CallableCue", "Q2", PLAY},
                                           tyCallCase{"MissingCue", "Q9", READY}),
                         [](const auto& info) { return std::string(info.param.sName); });

// A cue called a second time runs its whole length again, and so does the
// second call: the end of the first run is not taken for the end of the next.
TEST_F(CueMoveShow, ASecondCallRunsAsLongAsTheCalledCueAgain) {
  aSub[addSub(addCue("Q1"), "Q")].sCallCue = "Q2";
  audioCue("Q2", 500, JIX_ACT_CALL_CUE);
  aSub[addSub(addCue("Q3"), "Q")].sCallCue = "Q2";
  load();
  go();
  ASSERT_TRUE(reaches(1, DONE, 1500));
  run(400);  // past the guard against a double Go
  ASSERT_EQ(gnCueToGo, 3);
  const int64_t fGo = go();
  run(100);
  EXPECT_EQ(aSub[firstSubOf(3)].nSubState, PLAY) << "the second call runs";
  EXPECT_EQ(aCue[2].nCueState, PLAY);
  ASSERT_TRUE(reaches(3, DONE, 1500));
  EXPECT_GE(frame() - fGo, framesOf(500)) << "not before the called cue's end";
  EXPECT_EQ(firstWrongIndex(heard(), kFront, fGo, 0, framesOf(500)), -1);
}

// ---- Set a cue's position.

struct tySetPosCase {
  const char* sName;
  const char* sTarget;
  int nSetPosTime;
  int nHeardAt;  // ms of the files heard from the set-position's Go on
};
void PrintTo(const tySetPosCase& c, std::ostream* os) { *os << c.sName; }

class SetPosSub : public CueMoveShow, public ::testing::WithParamInterface<tySetPosCase> {};

// Q1 plays two files of different lengths, so not linked, from 250 ms on,
// one on each output; Q2's set-position sub-cue acts on Q1 500 ms after.
TEST_P(SetPosSub, MovesEveryFileOfTheCueToTheTime) {
  const tySetPosCase& c = GetParam();
  twoFilesFrom250(addCue("Q1"));
  const int t = addSub(addCue("Q2"), "T");
  aSub[t].sSetPosCue = c.sTarget;
  aSub[t].nSetPosTime = c.nSetPosTime;
  load();
  ASSERT_EQ(aAud[aSub[aSub[firstSubOf(1)].nNextSubIndex].nFirstAudIndex].nLinkedToAudPtr, -1);
  go();
  run(500);
  const int64_t fSetPos = go();
  run(400);
  EXPECT_EQ(aSub[firstSubOf(2)].nSubState, DONE);
  const tyWav w = heard();
  for (int ch : {kFront, kRear})
    EXPECT_EQ(firstWrongIndex(w, ch, fSetPos, framesOf(c.nHeardAt), framesOf(400)), -1) << ch;
}

INSTANTIATE_TEST_SUITE_P(Cases, SetPosSub,
                         ::testing::Values(tySetPosCase{"ATime", "Q1", 1500, 1500},
                                           tySetPosCase{"NoTime", "Q1", -1, 750},
                                           tySetPosCase{"NoTarget", "", 1500, 750}),
                         [](const auto& info) { return std::string(info.param.sName); });

// ---- A move of one file moves its cue's time line.

// Q1's two files play from 250 ms on, the second starting 200 ms after the
// first; the panel's slider moves the second: the first moves by as much
// and stays 200 ms ahead.
TEST_F(CueMoveShow, TheOtherFilesOfTheCueKeepTheirPlaceOnItsTimeLine) {
  q1RearAfter(200);
  load();
  const int64_t fGo = go();
  run(600);
  const int64_t fMove = frame();
  // Front at 850 ms, rear at 650 ms: the rear moves 350 ms on.
  reposAuds(itemOf(aSub[firstSubOf(1)].nNextSubIndex), 1000, 1, 1, -1);
  run(400);
  const tyWav w = heard();
  EXPECT_EQ(firstWrongIndex(w, kFront, fGo, framesOf(250), fMove - fGo), -1);
  EXPECT_EQ(firstWrongIndex(w, kFront, fMove, framesOf(1200), framesOf(400)), -1);
  EXPECT_EQ(firstWrongIndex(w, kRear, fMove, framesOf(1000), framesOf(400)), -1);
}

struct tyPausedMoveCase {
  const char* sName;
  bool bMoveFront;  // the front file is moved, else the rear
};
void PrintTo(const tyPausedMoveCase& c, std::ostream* os) { *os << c.sName; }

class PausedMove : public CueMoveShow, public ::testing::WithParamInterface<tyPausedMoveCase> {};

// Q1's rear file starts 1000 ms after its front; Q1 stands paused for a
// second 300 ms after its Go, before the rear started. 2300 ms after the
// Go the front is at 1550 ms and the rear at 550 ms; either file is moved
// 450 ms on and the other moves by as much: the pause is no time played.
TEST_P(PausedMove, TheOtherFilesOfTheCueKeepTheirPlaceAfterAPause) {
  const tyPausedMoveCase& c = GetParam();
  const int s2 = q1RearAfter(1000);
  load();
  go();
  pauseQ1ASecondAt300();
  resumeCue(1);
  run(1000);
  ASSERT_EQ(aSub[s2].nSubState, PLAY);
  const int64_t fMove = frame();
  if (c.bMoveFront)
    reposAuds(firstItemOf(1), 2000, 1, 1, -1);
  else
    reposAuds(itemOf(s2), 1000, 1, 1, -1);
  run(400);
  const tyWav w = heard();
  EXPECT_EQ(firstWrongIndex(w, kFront, fMove, framesOf(2000), framesOf(400)), -1);
  EXPECT_EQ(firstWrongIndex(w, kRear, fMove, framesOf(1000), framesOf(400)), -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, PausedMove,
                         ::testing::Values(tyPausedMoveCase{"TheFront", true}, tyPausedMoveCase{"TheRear", false}),
                         [](const auto& info) { return std::string(info.param.sName); });

struct tySubCountdownCase {
  const char* sName;
  bool bMoveWhilePaused;
};
void PrintTo(const tySubCountdownCase& c, std::ostream* os) { *os << c.sName; }

class PausedSubCountdown : public CueMoveShow, public ::testing::WithParamInterface<tySubCountdownCase> {};

// Q1's rear file is due 3000 ms after its Go; Q1 stands paused for a
// second 300 ms after the Go, which holds the rear's countdown. Moved 500
// ms on (in the pause, or 200 ms after the resume), the front brings the
// rear's start 500 ms nearer: 2500 ms after the Go's pause-free time.
TEST_P(PausedSubCountdown, TheNextFileStartsAsMuchSooner) {
  const tySubCountdownCase& c = GetParam();
  const int s2 = q1RearAfter(3000);
  load();
  const int64_t fGo = go();
  pauseQ1ASecondAt300();
  if (c.bMoveWhilePaused) {
    reposAuds(firstItemOf(1), 1050, 1, 1, -1);
    resumeCue(1);
  } else {
    resumeCue(1);
    run(200);
    reposAuds(firstItemOf(1), 1250, 1, 1, -1);
  }
  ASSERT_EQ(aSub[s2].nSubState, JIX_CUE_STATE_SUB_COUNTDOWN_TO_START);
  run(2500);
  EXPECT_EQ(firstSoundOnRear(heard(), fGo), fGo + framesOf(1000 + 2500));
}

INSTANTIATE_TEST_SUITE_P(Cases, PausedSubCountdown,
                         ::testing::Values(tySubCountdownCase{"InThePause", true},
                                           tySubCountdownCase{"AfterTheResume", false}),
                         [](const auto& info) { return std::string(info.param.sName); });

struct tyCountdownCase {
  const char* sName;
  int nMoveTo;   // where Q1's file is moved, 300 ms after the Go
  int nStarts;   // ms after the Go at which Q2 starts (heard or asking for confirmation), -1 never
};
void PrintTo(const tyCountdownCase& c, std::ostream* os) { *os << c.sName; }
const tyCountdownCase kCountdownCases[] = {{"Nearer", 1000, 1300}, {"JumpedOver", 2500, -1}};

class CountdownMove : public CueMoveShow, public ::testing::WithParamInterface<tyCountdownCase> {
protected:
  // Q1 of 3000 ms, and Q2 on Rear, started by nMethod 2000 ms after the
  // start of Q1; 300 ms after the Go, Q1's file is moved to nMoveTo.
  // Returns the frame of the Go.
  int64_t goAndMoveTheLeader(int nMethod, int nMoveTo) {
    audioCue("Q1", 3000);
    q2After2000OfQ1(nMethod);
    load();
    const int64_t fGo = go();
    run(300);
    EXPECT_EQ(aCue[2].nCueState, JIX_CUE_STATE_COUNTDOWN_TO_START);
    reposAuds(firstItemOf(1), nMoveTo, 1, 1, -1);
    return fGo;
  }
};

// Q2 starts 2000 ms after the start of Q1; a move of Q1's file brings its
// start nearer, and a start that the move jumps over is not made up.
TEST_P(CountdownMove, ACueThatWaitsForTheMovedCueWaitsAsMuchLess) {
  const tyCountdownCase& c = GetParam();
  const int64_t fGo = goAndMoveTheLeader(JIX_ACT_AUTO, c.nMoveTo);
  run(2000);
  if (c.nStarts < 0) {
    EXPECT_FALSE(entered(statesOf(2), PLAY));
    EXPECT_EQ(aCue[2].nCueState, DONE);
  }
  EXPECT_EQ(firstSoundOnRear(heard(), fGo), c.nStarts < 0 ? -1 : fGo + framesOf(c.nStarts));
}

// Q1 is paused for a second 300 ms after its Go; Q2's countdown runs on.
// Resumed, Q1's file plays to 500 ms, 1500 ms after the Go, and is moved to
// 800 ms: Q2, due 2000 ms after the Go, starts 300 ms sooner.
TEST_F(CueMoveShow, ACueThatWaitsForTheMovedCueWaitsAsMuchLessAfterAPause) {
  audioCue("Q1", 3000);
  q2After2000OfQ1();
  load();
  const int64_t fGo = go();
  pauseQ1ASecondAt300();
  resumeCue(1);
  run(200);
  ASSERT_EQ(aCue[2].nCueState, JIX_CUE_STATE_COUNTDOWN_TO_START);
  reposAuds(firstItemOf(1), 800, 1, 1, -1);
  run(1500);
  EXPECT_EQ(firstSoundOnRear(heard(), fGo), fGo + framesOf(1700));
}

// The pause comes between two control passes, 20 ms after the last one
// looked at Q1's file: paused at 320 ms and moved in the pause to 820 ms,
// the file moves 500 ms on, and Q2, due 2000 ms after the Go, starts 500 ms
// sooner, not 520.
TEST_F(CueMoveShow, ACueThatWaitsForAFileMovedInItsPauseWaitsAsMuchLess) {
  audioCue("Q1", 3000);
  q2After2000OfQ1();
  load();
  const int64_t fGo = go();
  run(300);
  shiftPasses(framesOf(20));
  pauseCue(1, false);
  run(1000);
  ASSERT_EQ(aCue[2].nCueState, JIX_CUE_STATE_COUNTDOWN_TO_START);
  reposAuds(firstItemOf(1), 820, 1, 1, -1);
  resumeCue(1);
  run(600);
  EXPECT_EQ(firstSoundOnRear(heard(), fGo), fGo + framesOf(1500));
}

INSTANTIATE_TEST_SUITE_P(Cases, CountdownMove,
                         ::testing::ValuesIn(kCountdownCases),
                         [](const auto& info) { return std::string(info.param.sName); });

class ConfirmCountdownMove : public CountdownMove {};

// Q2 asks for its confirmation 2000 ms after the start of Q1: a move of
// Q1's file brings that moment nearer as it does an automatic start, and a
// moment the move jumps over asks for nothing.
TEST_P(ConfirmCountdownMove, ACueThatAsksForConfirmationAfterTheMovedCueAsksAsMuchSooner) {
  const tyCountdownCase& c = GetParam();
  const int64_t fGo = goAndMoveTheLeader(JIX_ACT_AUTO_PLUS_CONF, c.nMoveTo);
  // The wait is set outside the state derivation: look at the cue each step.
  int64_t fWaits = -1;
  for (int n = 0; n < 100 && fWaits < 0; n++) {
    run(kStepMs);
    if (aCue[2].nCueState == JIX_CUE_STATE_WAITING_FOR_CONFIRM) fWaits = frame();
  }
  if (c.nStarts < 0) {
    EXPECT_EQ(fWaits, -1);
    EXPECT_EQ(aCue[2].nCueState, DONE);
  } else {
    EXPECT_GE(fWaits, fGo + framesOf(c.nStarts));
    EXPECT_LE(fWaits, fGo + framesOf(c.nStarts + kStepMs));
  }
  EXPECT_FALSE(entered(statesOf(2), PLAY)) << "nothing confirmed it";
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfirmCountdownMove,
                         ::testing::ValuesIn(kCountdownCases),
                         [](const auto& info) { return std::string(info.param.sName); });

// ---- Enable or disable cues.

// Q4 and Q5 are saved disabled. Q1's rows: disable Q2 to Q3; enable Q4 to
// a cue that does not exist (Q4 alone); disable Q6 back to Q2 (a range
// that runs backwards: skipped). The next Go plays Q4.
TEST_F(CueMoveShow, EnableDisableRowsSwitchCuesForTheRun) {
  const int j = addSub(addCue("Q1"), "J");
  for (const char* s : {"Q2", "Q3", "Q4", "Q5", "Q6"}) audioCue(s, 500);
  aCue[4].bEnabled = aCue[5].bEnabled = false;
  const struct {
    const char *sFirst, *sLast;
    int nAction;
  } rows[] = {{"Q2", "Q3", 1}, {"Q4", "Q9", 0}, {"Q6", "Q2", 1}};
  for (size_t r = 0; r < std::size(rows); r++) {
    aSub[j].aEDCueItem[r].sEDCueFirst = rows[r].sFirst;
    aSub[j].aEDCueItem[r].sEDCueLast = rows[r].sLast;
    aSub[j].aEDCueItem[r].nEDAction = rows[r].nAction;
  }
  load();
  ASSERT_FALSE(aCue[4].bCueCurrentlyEnabled);
  go();
  run(500);
  EXPECT_EQ(aSub[j].nSubState, DONE);
  const bool bEnabled[] = {false, false, true, false, true};
  for (int q = 2; q <= 6; q++) EXPECT_EQ(aCue[q].bCueCurrentlyEnabled, bEnabled[q - 2]) << "Q" << q;
  EXPECT_TRUE(aCue[2].bEnabled) << "the saved setting stays";
  const int64_t fGo = go();
  run(100);
  EXPECT_EQ(aCue[4].nCueState, PLAY);
  for (int q : {2, 3}) EXPECT_FALSE(entered(statesOf(q), PLAY)) << "Q" << q;
  EXPECT_EQ(firstWrongIndex(heard(), kFront, fGo, 0, framesOf(100)), -1);
}

class CalledCueFollower : public CueMoveShow, public ::testing::WithParamInterface<bool> {};

// A follower that starts with a called cue plays again when the cue is
// called a second time, with the channels started together or one by one.
TEST_P(CalledCueFollower, PlaysAgainOnTheSecondCall) {
  aSub[addSub(addCue("Q1"), "Q")].sCallCue = "Q2";
  audioCue("Q2", 500, JIX_ACT_CALL_CUE);
  const int f = audioCue("Q3", 300, JIX_ACT_AUTO);
  aCue[f].sAutoActCue = "Q2";
  aCue[f].nAutoActPosn = 1;
  aCue[f].nAutoActTime = 0;
  aSub[addSub(addCue("Q4"), "Q")].sCallCue = "Q2";
  load();
  aCue[2].bUseCas = GetParam();
  go();
  ASSERT_TRUE(reaches(1, DONE, 1500));
  ASSERT_EQ(aCue[f].nCueState, DONE);
  run(400);  // past the guard against a double Go
  ASSERT_EQ(gnCueToGo, 4);
  go();
  run(100);
  EXPECT_EQ(aCue[2].nCueState, PLAY);
  EXPECT_EQ(aCue[f].nCueState, PLAY) << "the follower plays again";
  EXPECT_TRUE(reaches(4, DONE, 1500));
}

INSTANTIATE_TEST_SUITE_P(Starts, CalledCueFollower, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Grouped" : "Plain"); });

}  // namespace
