// The operator off the script during a show: Go pressed twice at once, Pause
// All with a cue started while everything is held, Stop Everything and then
// Go, and Pause All in the middle of a fade-in and of a level change; each
// checked in the cue states and to the sample in the rendered file.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "ShowFixture.h"
#include "audio/AudLevels.h"
#include "audio/VUDisplay.h"
#include "common/DisplayTexts.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/CuePlay.h"
#include "playback/GoControl.h"
#include "playback/StopAll.h"
#include "startup/Globals.h"

namespace {

using audiotest::tyWav;
using showtest::firstWrongIndex;
using showtest::framesOf;
using showtest::ShowFixture;
using showtest::tyItemSpec;

constexpr int RDY = JIX_CUE_STATE_READY, PLAY = JIX_CUE_STATE_PLAYING, PAUSED = JIX_CUE_STATE_PAUSED,
              CHG = JIX_CUE_STATE_CHANGING_LEVEL, DONE = JIX_CUE_STATE_COMPLETED;

// Q1 on Front and Q2 on Back, each a second of frames that tell their index.
class OperatorShow : public ShowFixture {
protected:
  void SetUp() override {
    addOutput("Front", "1-2");
    addOutput("Back", "3-4");
    addAudioSub(addCue("Q1"), {indexTone("one.wav", framesOf(1000))});
    tyItemSpec two{indexTone("two.wav", framesOf(1000))};
    two.sOutput = "Back";
    addAudioSub(addCue("Q2"), two);
  }
  // The operator's Pause All (the tool button) and the main thread's turn.
  void pauseResumeAll() {
    WMN_processPauseResumeAll();
    mainThreadTurn();
  }
};

TEST_F(OperatorShow, ASecondGoWithinTheDoubleClickTimeIsIgnoredAndALaterOnePlaysTheNextCue) {
  load();
  const int64_t f1 = go();
  run(100);
  go();
  run(100);
  EXPECT_EQ(aCue[2].nCueState, RDY) << "the second press started nothing";
  EXPECT_EQ(gnCueToGo, 2);
  run(300);
  const int64_t f2 = go();
  ASSERT_TRUE(reaches(2, DONE, 1500));
  EXPECT_EQ(aCue[1].nCueState, DONE);
  const tyWav w = heard();
  EXPECT_EQ(firstWrongIndex(w, 0, f1, 0, framesOf(1000)), -1) << "Q1 whole, once";
  EXPECT_EQ(firstWrongIndex(w, 2, f2, 0, framesOf(1000)), -1) << "Q2 from the later Go";
  EXPECT_EQ(w.at(f2 - 1, 2), 0.0f);
}

// A cue started while everything is held plays; Resume All then continues
// the held cue where it stopped, the new one untouched.
TEST_F(OperatorShow, GoDuringPauseAllPlaysTheNextCueAndResumeAllContinuesTheHeldOne) {
  load();
  const int64_t f1 = go();
  run(300);
  const int64_t paused = frame();
  pauseResumeAll();
  run(200);
  EXPECT_EQ(aCue[1].nCueState, PAUSED);
  const int64_t f2 = go();
  run(200);
  EXPECT_EQ(aCue[2].nCueState, PLAY);
  const int64_t resumed = frame();
  pauseResumeAll();
  EXPECT_FALSE(gbGlobalPause);
  ASSERT_TRUE(reaches(1, DONE, 1500));
  ASSERT_TRUE(reaches(2, DONE, 1500));
  const tyWav w = heard();
  const int64_t played = paused - f1;
  EXPECT_EQ(firstWrongIndex(w, 0, f1, 0, played), -1);
  EXPECT_TRUE(showtest::holds(w, paused, resumed, 0.0f)) << "held in silence";
  EXPECT_EQ(firstWrongIndex(w, 0, resumed, played, framesOf(1000) - played), -1) << "on where it stopped";
  EXPECT_EQ(firstWrongIndex(w, 2, f2, 0, framesOf(1000)), -1) << "Q2 whole through the resume";
}

// Stop Everything puts the show back at its top: the next Go plays Q1 again
// from its start.
TEST_F(OperatorShow, StopEverythingThenGoPlaysTheFirstCueFromItsStart) {
  load();
  go();
  run(300);
  go();
  run(300);
  WMN_processStopAll();
  mainThreadTurn();
  run(200);
  EXPECT_EQ(aCue[1].nCueState, RDY);
  EXPECT_EQ(aCue[2].nCueState, RDY);
  EXPECT_EQ(gnCueToGo, 1);
  const int64_t f = go();
  ASSERT_TRUE(reaches(1, DONE, 1500));
  const tyWav w = heard();
  EXPECT_EQ(firstWrongIndex(w, 0, f, 0, framesOf(1000)), -1);
  EXPECT_EQ(aCue[2].nCueState, RDY);
}

// The devices closed and opened again (as applying device changes does)
// while Q1 plays: Q1 is cut off, the list goes back to it as the cue to go
// (as after Stop Everything), and the next Go plays Q1 whole from its start
// on the reopened device, which renders its file afresh.
TEST_F(OperatorShow, ReopeningTheDevicesWhileACuePlaysPutsTheShowBackAtThatCue) {
  load();
  go();
  run(300);
  redoPhysicalDevs();
  mainThreadTurn();
  run(300);
  EXPECT_EQ(gnCueToGo, 1);
  EXPECT_EQ(aCue[1].nCueState, RDY);
  EXPECT_EQ(aCue[2].nCueState, RDY);
  go();
  ASSERT_TRUE(reaches(1, DONE, 1500));
  const tyWav w = heard();
  int64_t f1 = 0;
  while (f1 < w.frames() && w.at(f1, 0) == 0.0f) f1++;
  ASSERT_LT(f1, w.frames()) << "Q1 heard again";
  EXPECT_EQ(firstWrongIndex(w, 0, f1, 0, framesOf(1000)), -1) << "Q1 whole from its start";
  EXPECT_EQ(aCue[2].nCueState, RDY);
}

// The level a linear slide of fFrom to fTo over nMs has after nAt ms.
float along(float fFrom, float fTo, int nMs, double nAt) {
  return fFrom + (fTo - fFrom) * static_cast<float>(nAt / nMs);
}

// A linear slide of fFrom to fTo over 1000 ms from frame nStart, held by
// Pause All at 400 ms and let go at frame nResumed: on its line before the
// pause, on from the held level after it, at its end 600 ms later.
void expectHeldAndGoneOn(const tyWav& w, int64_t nStart, int64_t nResumed, float fFrom, float fTo) {
  EXPECT_NEAR(w.at(nStart + framesOf(200), 0), along(fFrom, fTo, 1000, 200), 5e-4);
  EXPECT_NEAR(w.at(nResumed, 0), along(fFrom, fTo, 1000, 400), 2e-3);
  EXPECT_NEAR(w.at(nResumed + framesOf(300), 0), along(fFrom, fTo, 1000, 700), 2e-3);
  EXPECT_NEAR(w.at(nResumed + framesOf(600), 0), fTo, 1e-6);
}

class PauseAllFadeShow : public ShowFixture {
protected:
  void SetUp() override { addOutput("Front", "1-2"); }
  // The operator's Pause All, held for nMs, then Resume All; returns the
  // frame it resumed at.
  int64_t pauseAllFor(int nMs) {
    WMN_processPauseResumeAll();
    mainThreadTurn();
    run(nMs);
    const int64_t f = frame();
    WMN_processPauseResumeAll();
    mainThreadTurn();
    return f;
  }
};

// Pause All holds a fade where it has got to: after Resume All it goes on
// from that level over the time it had left, neither jumping ahead by the
// pause nor standing still until its end.
TEST_F(PauseAllFadeShow, AFadeInAndALevelChangeHoldThroughPauseAllAndGoOnAfterIt) {
  tyItemSpec in{constTone("in.wav", framesOf(3000), 0.5f)};
  in.nFadeInTime = 1000;
  addAudioSub(addCue("Q1"), in);
  addAudioSub(addCue("Q2"), {constTone("half.wav", framesOf(4000), 0.5f)});
  addLevelChange(addCue("Q3"), "Q2", "-20", 1000, JIX_FADE_LIN);
  load();
  // Q1's fade-in held at 400 ms of its 1000.
  const int64_t f1 = go();
  run(400);
  const int64_t r1 = pauseAllFor(500);
  ASSERT_TRUE(reaches(1, PLAY, 1500));
  run(100);
  WMN_processStopAll();
  mainThreadTurn();
  run(200);
  // Q3's change of Q2 (0.5 to 0.05) held at 400 ms of its 1000.
  playCueViaCas(2, -1, 0);
  mainThreadTurn();
  run(200);
  const int64_t f3 = frame();
  playCueViaCas(3, -1, 0);
  mainThreadTurn();
  run(400);
  const int64_t r3 = pauseAllFor(500);
  EXPECT_EQ(aSub[aCue[3].nFirstSubIndex].nSubState, CHG) << "the change waited out the pause";
  ASSERT_TRUE(reaches(3, DONE, 1500));
  EXPECT_GE(frame() - r3, framesOf(600));
  run(100);
  const tyWav w = heard();
  expectHeldAndGoneOn(w, f1, r1, 0.0f, 0.5f);
  expectHeldAndGoneOn(w, f3, r3, 0.5f, 0.05f);
}

// The fade-out to the item's end likewise: held, then on to silence at the
// end, where the cue completes (instead of playing on at the held level, cut
// off at the end of the file, and left fading out).
TEST_F(PauseAllFadeShow, AFadeOutToTheEndHoldsThroughPauseAllAndReachesSilenceAtTheEnd) {
  tyItemSpec out{constTone("out.wav", framesOf(2000), 0.5f)};
  out.nFadeOutTime = 1000;
  addAudioSub(addCue("Q1"), out);
  load();
  const int64_t f = go();
  run(1400);
  const int64_t r = pauseAllFor(500);
  ASSERT_TRUE(reaches(1, DONE, 1500));
  EXPECT_LE(frame() - r, framesOf(900));
  run(100);
  const tyWav w = heard();
  expectHeldAndGoneOn(w, f + framesOf(1000), r, 0.5f, 0.0f);
  EXPECT_TRUE(showtest::holds(w, r + framesOf(600), w.frames(), 0.0f));
}

}  // namespace
