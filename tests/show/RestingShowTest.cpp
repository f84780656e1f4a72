// While nothing is due the control pass and the main thread's turn rest, and
// whatever makes something due wakes them: a show runs on the same frames as
// on their fixed beat. Each show below is run twice on the WAV-file device
// and the virtual clock, once resting as the program's threads do and once
// passing every step, and every cue state change must fall on the same
// frame and every sample heard be the same; the resting run makes fewer
// passes. The real control thread is also seen to wait at rest and to pass
// again at once when woken.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "AudioTestSupport.h"
#include "ShowFixture.h"
#include "ShowHotkeys.h"
#include "mainwin/Hotkeys.h"
#include "mainwin/Shortcuts.h"
#include "mainwin/ShowWindows.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/sys/Sys.h"
#include "playback/HotkeyTable.h"
#include "playback/SamQueue.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "playback/sam.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"

namespace {

using audiotest::tyWav;
using showtest::framesOf;
using showtest::ShowFixture;
using showtest::ShowRunner;
using showtest::tyItemSpec;
using showtest::tyStateChange;

constexpr int DONE = JIX_CUE_STATE_COMPLETED;
constexpr int PLAY = JIX_CUE_STATE_PLAYING;

// ---- The shows. Each builds its production, loads it and runs it; a
// failure to load shows as a state log without the show's cues.

void loadOrFail(ShowRunner& r) {
  std::string sError;
  ASSERT_TRUE(r.loadShow(&sError)) << sError;
}

// Two Gos, each after a rest of seconds.
void goAfterARest(ShowRunner& r) {
  r.addOutput("Front", "1-2");
  r.addAudioSub(r.addCue("Q1"), {r.indexTone("one.wav", framesOf(300))});
  r.addAudioSub(r.addCue("Q2"), {r.constTone("two.wav", framesOf(200), 0.5f)});
  loadOrFail(r);
  r.run(3000);
  r.go();
  r.run(2500);
  r.go();
  r.run(1000);
}

// A cue whose sub-cue counts down 1.5 s from the cue's Go, loaded.
int loadACountdownCue(ShowRunner& r) {
  r.addOutput("Front", "1-2");
  const int q = r.addCue("Q1");
  const int s = r.addAudioSub(q, {r.indexTone("late.wav", framesOf(300))});
  aSub[s].nRelStartMode = 1;  // as the cue starts
  aSub[s].nRelStartTime = 1500;
  loadOrFail(r);
  return q;
}

// The countdown from the operator's Go.
void aCountdownFromAGo(ShowRunner& r) {
  loadACountdownCue(r);
  r.run(2000);
  r.go();
  r.run(3000);
}

// The same countdown from a Go that came over the network (a request that
// the network thread queues for the main thread), half a second after the
// resting control pass last passed.
void aCountdownFromARemoteGo(ShowRunner& r) {
  const int q = loadACountdownCue(r);
  r.run(2500);
  std::thread([q] { samAddRequest("test", JIX_SAM_GO_REMOTE, q); }).join();
  r.run(3000);
}

// A cue that starts by itself 1.7 s after the end of the one before.
void aFollowerAfterAnEnd(ShowRunner& r) {
  r.addOutput("Front", "1-2");
  r.addAudioSub(r.addCue("Q1"), {r.indexTone("first.wav", framesOf(300))});
  const int q2 = r.addCue("Q2", JIX_ACT_AUTO);
  aCue[q2].sAutoActCue = "Q1";
  aCue[q2].nAutoActPosn = 2;  // after its end
  aCue[q2].nAutoActTime = 1700;
  r.addAudioSub(q2, {r.constTone("then.wav", framesOf(200), 0.25f)});
  loadOrFail(r);
  r.run(2000);
  r.go();
  r.run(4500);
}

// A time-of-day cue 90 s after the load: its arming minute begins half a
// minute in, after a long rest.
void aTimeOfDayCue(ShowRunner& r) {
  r.addOutput("Front", "1-2");
  grProd.sTimeProfile[0] = "Show";
  grProd.sDefaultTimeProfile = "Show";
  gsCurrTimeProfile.clear();
  const int q = r.addCue("Q1", JIX_ACT_TIME);
  aCue[q].sACTimeProfile[0] = "Show";
  aCue[q].sACTimeStart[0] = "09:00:30";
  r.addAudioSub(q, {r.indexTone("tod.wav", framesOf(300))});
  r.startWallClockAt(ShowRunner::localMs(2024, 3, 15, 8, 59, 0));
  loadOrFail(r);
  r.run(92000);
}

// A hotkey pressed after a rest.
void aHotkeyAfterARest(ShowRunner& r) {
  initHotkeyArray();
  gaCurrHotkey = {};
  gnNoteHotkeyCuePtr = 0;
  r.addOutput("Front", "1-2");
  showtest::addHotkeyToneCue(r, "H1", "A", JIX_ACT_HK_TRIGGER, 0, 0.5f, 400);
  loadOrFail(r);
  r.run(2500);
  showtest::pressHotkey(r, 0);
  r.run(1500);
}

// A request for the main thread that is not to run before 1.23 s from now,
// made by another thread while everything rests.
void aDeferredRequestWithANotBeforeTime(ShowRunner& r) {
  r.addOutput("Front", "1-2");
  r.addAudioSub(r.addCue("Q1"), {r.indexTone("due.wav", framesOf(300))});
  loadOrFail(r);
  r.run(2000);
  const int64_t qDue = sysMilliseconds() + 1230;
  std::thread([qDue] { samAddRequest("test", JIX_SAM_PLAY_CUE, 1, 0.0f, 0, "", qDue); }).join();
  r.run(3000);
}

// A stop of everything asked for by another thread in the middle of a cue.
void aStopFromAnotherThread(ShowRunner& r) {
  r.addOutput("Front", "1-2");
  r.addAudioSub(r.addCue("Q1"), {r.indexTone("long.wav", framesOf(5000))});
  loadOrFail(r);
  r.run(1000);
  r.go();
  r.run(700);
  std::thread([] { stopEverything(-1, 1, 1); }).join();
  r.run(2000);
}

struct tyHeardShow {
  std::vector<tyStateChange> log;
  std::vector<float> samples;  // channel 0
  int64_t nPasses = 0;
  int64_t nTurns = 0;
};

tyHeardShow runShow(const std::function<void(ShowRunner&)>& fnShow, bool bRest) {
  tyHeardShow h;
  ShowRunner r;
  r.restAsTheThreadsDo(bRest);
  fnShow(r);
  h.log = r.log_;
  h.nPasses = r.passesRun();
  h.nTurns = r.turnsRun();
  const tyWav w = r.heard();
  for (int64_t f = 0; f < w.frames(); f++) h.samples.push_back(w.at(f, 0));
  grProd.nCurrHotkeyBank = 0;
  return h;
}

struct tyShowCase {
  const char* sName;
  void (*fnShow)(ShowRunner&);
  int nCuesExpectedToPlay;
};

// Printed by name: the test's name stays the same from one run to the next.
void PrintTo(const tyShowCase& c, std::ostream* os) { *os << c.sName; }

class RestingShow : public ::testing::TestWithParam<tyShowCase> {};

TEST_P(RestingShow, RunsOnTheSameFramesAsOnTheFixedBeatWithFewerPasses) {
  const tyShowCase& c = GetParam();
  const tyHeardShow beat = runShow(c.fnShow, false);
  const tyHeardShow rest = runShow(c.fnShow, true);
  ASSERT_FALSE(HasFatalFailure());
  int nPlayed = 0;
  for (const tyStateChange& s : beat.log) nPlayed += s.nNewState == PLAY;
  ASSERT_GE(nPlayed, c.nCuesExpectedToPlay) << "the show on the beat plays its cues";
  ASSERT_EQ(rest.log.size(), beat.log.size()) << "as many state changes";
  for (size_t i = 0; i < beat.log.size(); i++) {
    const tyStateChange& a = beat.log[i];
    const tyStateChange& b = rest.log[i];
    EXPECT_TRUE(a.qFrame == b.qFrame && a.nCue == b.nCue && a.nOldState == b.nOldState && a.nNewState == b.nNewState)
        << "change " << i << ": on the beat cue " << a.nCue << " " << a.nOldState << "->" << a.nNewState << " at frame "
        << a.qFrame << ", resting cue " << b.nCue << " " << b.nOldState << "->" << b.nNewState << " at frame "
        << b.qFrame;
  }
  ASSERT_EQ(rest.samples.size(), beat.samples.size());
  int64_t nFirstDifferent = -1;
  for (size_t f = 0; f < beat.samples.size() && nFirstDifferent < 0; f++)
    if (rest.samples[f] != beat.samples[f]) nFirstDifferent = static_cast<int64_t>(f);
  EXPECT_EQ(nFirstDifferent, -1) << "the same sound, to the sample";
  EXPECT_LT(rest.nPasses, beat.nPasses) << "the control pass rested";
  EXPECT_LT(rest.nTurns, beat.nTurns) << "the main thread's turn rested";
}

INSTANTIATE_TEST_SUITE_P(Shows, RestingShow,
                         ::testing::Values(tyShowCase{"GoAfterARest", goAfterARest, 2},
                                           tyShowCase{"ACountdownFromAGo", aCountdownFromAGo, 1},
                                           tyShowCase{"ACountdownFromARemoteGo", aCountdownFromARemoteGo, 1},
                                           tyShowCase{"AFollowerAfterAnEnd", aFollowerAfterAnEnd, 2},
                                           tyShowCase{"ATimeOfDayCue", aTimeOfDayCue, 1},
                                           tyShowCase{"AHotkeyAfterARest", aHotkeyAfterARest, 1},
                                           tyShowCase{"ADeferredRequestWithANotBeforeTime",
                                                      aDeferredRequestWithANotBeforeTime, 1},
                                           tyShowCase{"AStopFromAnotherThread", aStopFromAnotherThread, 1}),
                         [](const auto& info) { return std::string(info.param.sName); });

// ---- How often a production at rest is passed over.

class RestingPasses : public ShowFixture {
protected:
  void SetUp() override {
    addOutput("Front", "1-2");
    for (int c = 1; c <= 300; c++) addAudioSub(addCue("Q" + std::to_string(c)), {constTone("t.wav", framesOf(2000), 0.25f)});
  }
  // Ten focus-check seconds: a focus check falls due every 1020 ms on the
  // 20 ms steps, so they hold exactly ten of its passes.
  static constexpr int kTenFocusSecondsMs = 10 * 1020;
  std::pair<int64_t, int64_t> passesAndTurnsIn(int nMs) {
    const int64_t p0 = passesRun(), t0 = turnsRun();
    run(nMs);
    return {passesRun() - p0, turnsRun() - t0};
  }
  // Runs on to the step of the next focus-check pass at rest.
  void runToTheNextFocusPass() {
    const int64_t p0 = passesRun();
    ASSERT_TRUE(runUntil([&] { return passesRun() > p0; }, 2000)) << "no pass in two seconds at rest";
  }
};

// Ten seconds at rest take about ten passes and ten turns (the focus
// check's second), not five hundred; a cue that plays is passed over on
// every step until it has ended, after which the production rests again.
TEST_F(RestingPasses, AProductionAtRestIsPassedOverOnceASecondAndAPlayingOneEveryStep) {
  load();
  run(1000);
  const int64_t p0 = passesRun(), t0 = turnsRun();
  run(10000);
  EXPECT_LE(passesRun() - p0, 12) << "passes in 10 s at rest";
  EXPECT_LE(turnsRun() - t0, 12) << "turns in 10 s at rest";
  EXPECT_GE(passesRun() - p0, 9) << "the focus check's second";
  go();
  const int64_t p1 = passesRun();
  run(1500);
  EXPECT_EQ(aCue[1].nCueState, PLAY);
  EXPECT_GE(passesRun() - p1, 1500 / showtest::kStepMs - 1) << "every step while the cue plays";
  ASSERT_TRUE(runUntil([] { return aCue[1].nCueState == DONE; }, 2000));
  run(1000);
  const int64_t p2 = passesRun();
  run(5000);
  EXPECT_LE(passesRun() - p2, 7) << "at rest again";
}

// The following cues opened at once, whatever fades (as a picture that takes
// over an output asks): once they are open, the production rests again.
TEST_F(RestingPasses, AProductionRestsAgainAfterItsFollowingCuesWereOpenedAtOnce) {
  load();
  run(1000);
  gbCallForceOpenNextCues = true;
  run(1000);
  ASSERT_FALSE(gbCallForceOpenNextCues);
  ASSERT_EQ(gnCallOpenNextCues.load(), 0) << "the opening was asked for";
  const int64_t p0 = passesRun();
  run(5000);
  EXPECT_LE(passesRun() - p0, 7) << "passes in 5 s at rest";
}

// The idle trace's line, five minutes after the last thing played, is
// written by the focus check's once-a-second pass: ten of those seconds
// with the five-minute mark inside them take as many passes and turns as
// ten without it, and the line is written within that second.
TEST_F(RestingPasses, TheFiveMinuteIdleTraceMakesNoPassOfItsOwn) {
  constexpr int64_t kIdleTraceMs = 5 * 60 * 1000;
  load();
  run(1000);
  const std::pair<int64_t, int64_t> without = passesAndTurnsIn(kTenFocusSecondsMs);
  // As after almost five minutes at rest: the mark falls 4.01 s into the next ten seconds.
  const int64_t qMark = sysMilliseconds() + 4010;
  gqLastPlayingTime.store(qMark - kIdleTraceMs);
  const std::pair<int64_t, int64_t> with = passesAndTurnsIn(kTenFocusSecondsMs);
  EXPECT_EQ(with.first, without.first) << "passes in ten focus-check seconds, the idle trace's mark among them";
  EXPECT_EQ(with.second, without.second) << "turns in ten focus-check seconds, the idle trace's mark among them";
  EXPECT_GT(gqLastPlayingTime.load(), qMark) << "the idle trace was written";
  EXPECT_LE(gqLastPlayingTime.load(), qMark + 1020) << "within the focus check's second of its mark";
}

// A text on the status line that clears itself makes the pass that works
// out its time and the pass that asks for its clearing, and no more: once
// asked, the clearing is the main thread's, and the pass rests again.
TEST_F(RestingPasses, AStatusTextClearingItselfTakesOnePassToClearAtRest) {
  load();
  run(1000);
  // The line starts empty: a text an earlier show left there would clear
  // itself in the passes counted here.
  WMN_setStatusField("", 0, 0, 0);
  runToTheNextFocusPass();
  ASSERT_FALSE(HasFatalFailure());
  const std::pair<int64_t, int64_t> without = passesAndTurnsIn(kTenFocusSecondsMs);
  // Shown between two focus passes: its 500 ms and the four seconds after
  // them run out 4.5 s on, half-way between the fourth and the fifth.
  WMN_setStatusField("Saved", 3, 500, 0);
  ASSERT_EQ(gsStatusText, "Saved");
  const std::pair<int64_t, int64_t> with = passesAndTurnsIn(kTenFocusSecondsMs);
  EXPECT_EQ(gsStatusText, "") << "the text cleared itself";
  EXPECT_EQ(with.first, without.first + 2) << "passes: the focus checks', the new text's and its clearing's";
  EXPECT_EQ(with.second, without.second + 1) << "turns: the clearing's; a pass that asks the main thread nothing makes none";
}

// The real control thread: at rest it waits (over half a second it makes at
// most the pass of one focus-check second), and every wake, here a change
// of the cue records, has it pass again at once.
TEST_F(RestingPasses, TheControlThreadWaitsAtRestAndPassesAgainWhenWoken) {
  load();
  run(1000);
  ASSERT_NE(controlPassRestsUntil(), 0) << "the production rests";
  const uint64_t n0 = controlPassesMade();
  createOrResumeAThread(JIX_THREAD_CONTROL);
  const auto passedSince = [](uint64_t n, std::chrono::milliseconds limit) {
    for (const auto until = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < until;) {
      if (controlPassesMade() > n) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return controlPassesMade() > n;
  };
  ASSERT_TRUE(passedSince(n0, std::chrono::seconds(5))) << "the thread made its first pass";
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const uint64_t n1 = controlPassesMade();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_LE(controlPassesMade() - n1, 1u) << "passes in half a second at rest (25 on the beat)";
  for (int i = 0; i < 10; i++) {
    const uint64_t n = controlPassesMade();
    noteCueRecordsChanged();
    EXPECT_TRUE(passedSince(n, std::chrono::seconds(5))) << "wake " << i;
  }
  stopAThread(JIX_THREAD_CONTROL);
  waitForAThreadToStop(JIX_THREAD_CONTROL, 5000, false);
  EXPECT_FALSE(isThreadAlive(JIX_THREAD_CONTROL));
}

}  // namespace
