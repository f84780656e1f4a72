// The display panels' transport buttons and device faders during a show on
// the WAV-file device and the virtual clock, offscreen: each button press
// gives the cue and item states it should, heard or silent in the rendered
// file; a panel's device fader changes what its device plays; and the panels
// lay their faders out for the window's width and the devices they show.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "audio/VUDisplay.h"
#include "common/DisplayTexts.h"
#include "dialogs/fmOptions.h"
#include "ui/InterfaceUtils.h"
#include "CuePanelFixture.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/FileCommands.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/CueStop.h"
#include "playback/GoControl.h"
#include "playback/SamQueue.h"
#include "playback/StatusCheck.h"
#include "playback/WorkerThreads.h"
#include "ui/PreWindows.h"
#include "ui/Resizer.h"
#include "windows/MainWindowBuilder.h"

namespace {

using audiotest::tyWav;
using showtest::framesOf;
using showtest::tyItemSpec;

constexpr int PLAY = JIX_CUE_STATE_PLAYING;
constexpr float kTone = 0.5f;

// The largest sample of a channel over ms milliseconds from a frame.
float peak(const tyWav& w, int ch, int64_t from, int ms) {
  float m = 0.0f;
  for (int64_t f = from; f < from + framesOf(ms) && f < w.frames(); f++) m = std::max(m, std::fabs(w.at(f, ch)));
  return m;
}

// ---- Button presses.

struct tyPress {
  const char* sName;
  int tyPnlVars::*pButton;  // the button pressed on panel 0, Q1's
  std::function<void(int nItem)> prepare;  // item settings before the show loads
  int nItemStateAfter;     // the item's state 100 ms after the press
  int nCueStateAfter;      // the cue's
  bool bHeardAfter;        // Q1 still heard 300 ms after the press
};

void withFadeOut(int k) { aAud[k].nFadeOutTime = 400; }
void withLoop(int k) {
  aAud[k].nLoopStart = 500;
  aAud[k].nLoopEnd = 1500;
  aAud[k].bContainsLoop = true;
}

const tyPress kPresses[] = {
    {"Pause", &tyPnlVars::btnPause, nullptr, JIX_CUE_STATE_PAUSED, JIX_CUE_STATE_PAUSED, false},
    {"Stop", &tyPnlVars::btnStop, nullptr, JIX_CUE_STATE_COMPLETED, JIX_CUE_STATE_COMPLETED, false},
    {"FadeOut", &tyPnlVars::btnFadeOut, withFadeOut, JIX_CUE_STATE_FADING_OUT, JIX_CUE_STATE_FADING_OUT, false},
    {"Release", &tyPnlVars::btnRelease, withLoop, PLAY, PLAY, true},
    {"Rewind", &tyPnlVars::btnRewind, nullptr, PLAY, PLAY, true},
};

void PrintTo(const tyPress& t, std::ostream* os) { *os << t.sName; }

class PanelPress : public paneltest::PanelShow, public ::testing::WithParamInterface<tyPress> {};

TEST_P(PanelPress, GivesItsStatesAndWhatIsHeard) {
  const tyPress& t = GetParam();
  addOutput("Front", "1-2");
  const int q1 = addCue("Q1");
  const int s1 = addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(4000))});
  if (t.prepare) t.prepare(itemOf(s1));
  addAudioSub(addCue("Q2"), tyItemSpec{indexTone("Q2.wav", framesOf(1000), 1000000)});
  ASSERT_NO_FATAL_FAILURE(openAndGo(q1, PLAY));
  run(1000);
  ASSERT_EQ(gaDispPanel[0].nCuePtr, q1);
  const int k = gaDispPanel[0].nAudPtr;
  ASSERT_GE(k, 0);
  const int nButton = gaPnlVars[0].*t.pButton;
  ASSERT_FALSE(guiGadgetHidden(nButton)) << "the button is there to press";
  const int64_t fPressed = frame();
  const int64_t nIndexBefore = aAud[k].nCuePos;
  clickGadget(nButton);
  run(100);
  EXPECT_EQ(aAud[k].nAudState, t.nItemStateAfter) << decodeCueStateL(aAud[k].nAudState);
  EXPECT_EQ(aCue[q1].nCueState, t.nCueStateAfter) << decodeCueStateL(aCue[q1].nCueState);
  if (std::string(t.sName) == "Release") {
    EXPECT_TRUE(aAud[k].bLoopReleased);
  }
  run(500);
  const tyWav w = heard();
  const float fBefore = std::fabs(w.at(fPressed - framesOf(40), 0));
  EXPECT_GT(fBefore, 0.0f) << "Q1 was heard before the press";
  const int64_t fAfter = fPressed + framesOf(400);
  if (t.bHeardAfter) {
    EXPECT_GT(std::fabs(w.at(fAfter, 0)), 0.0f);
  } else {
    EXPECT_EQ(peak(w, 0, fAfter, 200), 0.0f) << "silent after the press";
  }
  if (std::string(t.sName) == "Rewind") {
    // The frames heard after the press start again near the file's start.
    const int64_t nIndexAfter = audiotest::indexOf(w.at(fPressed + framesOf(100), 0));
    EXPECT_GE(nIndexBefore, 900);
    EXPECT_GE(nIndexAfter, 0);
    EXPECT_LT(nIndexAfter, framesOf(300)) << "index " << nIndexAfter;
  }
  if (std::string(t.sName) == "FadeOut") {
    const float fMid = std::fabs(w.at(fPressed + framesOf(200), 0));
    EXPECT_GT(fMid, 0.0f);
    EXPECT_LT(fMid, std::fabs(w.at(fPressed, 0))) << "the fade lowers the level";
  }
}

INSTANTIATE_TEST_SUITE_P(Buttons, PanelPress, ::testing::ValuesIn(kPresses),
                         [](const auto& info) { return std::string(info.param.sName); });

class PanelButtons : public paneltest::PanelShow {
 protected:
  // A four-second index tone on Front, played from Q1's Go for nMs: the item
  // its panel shows.
  int playFourSecondTone(int nMs) {
    addOutput("Front", "1-2");
    const int q1 = addCue("Q1");
    addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(4000))});
    openAndGo(q1, PLAY);
    run(nMs);
    return gaDispPanel[0].nAudPtr;
  }
};

// Pause and then Play on the same panel: the item stops and goes on from
// where it was paused.
TEST_F(PanelButtons, PlayAfterPauseResumesWhereItStopped) {
  int k = -1;
  ASSERT_NO_FATAL_FAILURE(k = playFourSecondTone(800));
  const tyPnlVars& p = gaPnlVars[0];
  clickGadget(p.btnPause);
  const int64_t fPaused = frame();
  run(300);
  ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PAUSED);
  EXPECT_TRUE(guiGadgetHidden(p.btnPause));
  ASSERT_FALSE(guiGadgetHidden(p.btnPlay)) << "a paused item offers Play";
  clickGadget(p.btnPlay);
  const int64_t fResumed = frame();
  run(200);
  EXPECT_EQ(aAud[k].nAudState, PLAY);
  const tyWav w = heard();
  const int64_t nLast = audiotest::indexOf(w.at(fPaused - 1, 0));
  EXPECT_EQ(peak(w, 0, fPaused + framesOf(40), 200), 0.0f);
  const int64_t nNext = audiotest::indexOf(w.at(fResumed + framesOf(60), 0));
  EXPECT_GE(nNext, nLast) << "goes on from the pause";
  EXPECT_LT(nNext, nLast + framesOf(200));
}

// The network's pause-or-resume command for a cue, as it is queued.
void remotePauseToggle(int pCuePtr) {
  samAddRequest("test", JIX_SAM_PAUSE_RESUME_CUE, pCuePtr, 0.0f, 3, "ALL", 0, aCue[pCuePtr].nCueId);
}

// A cue paused as a whole (a remote pause, a stop/fade/release sub-cue) and
// then played again from its panel's item: the panel's Pause pauses it once
// more, and a remote pause toggle after that pauses it at the first press.
TEST_F(PanelButtons, PauseWorksAgainOnAnItemResumedAfterAWholeCuePause) {
  addOutput("Front", "1-2");
  const int q1 = addCue("Q1");
  addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(6000))});
  ASSERT_NO_FATAL_FAILURE(openAndGo(q1, PLAY));
  run(500);
  const int k = gaDispPanel[0].nAudPtr;
  const tyPnlVars& p = gaPnlVars[0];
  remotePauseToggle(q1);
  run(200);
  ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PAUSED);
  ASSERT_FALSE(guiGadgetHidden(p.btnPlay));
  clickGadget(p.btnPlay);
  run(300);
  ASSERT_EQ(aAud[k].nAudState, PLAY);
  ASSERT_FALSE(guiGadgetHidden(p.btnPause)) << "a playing item offers Pause";
  clickGadget(p.btnPause);
  run(200);
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PAUSED) << "the panel's Pause pauses the item again";
  const int64_t fPaused = frame();
  run(300);
  EXPECT_EQ(peak(heard(), 0, fPaused + framesOf(40), 200), 0.0f) << "silent while paused";
  clickGadget(p.btnPlay);
  run(300);
  ASSERT_EQ(aAud[k].nAudState, PLAY);
  remotePauseToggle(q1);
  run(200);
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PAUSED) << "one remote toggle pauses the playing cue";
}

// A playlist put to sleep while it plays (as a stop/fade row that
// hibernates lists does, here with no fade-out time): its panel offers Play,
// as for a paused item, and Play wakes the list where it slept; Rewind on
// the sleeping item moves it back to its start without waking it.
TEST_F(PanelButtons, AListPutToSleepOffersPlayOnItsPanelAndPlayWakesIt) {
  addOutput("Front", "1-2");
  const int q1 = addCue("Q1");
  const int s = addPlaylist(q1, {indexTone("P1.wav", framesOf(6000)), indexTone("P2.wav", framesOf(6000))});
  ASSERT_NO_FATAL_FAILURE(openAndGo(q1, PLAY));
  run(800);
  const int k = gaDispPanel[0].nAudPtr;
  ASSERT_EQ(k, aSub[s].nCurrPlayIndex);
  const tyPnlVars& p = gaPnlVars[0];
  pauseSub(s, true);
  const int64_t fSlept = frame();
  run(200);
  ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_HIBERNATING);
  EXPECT_TRUE(guiGadgetHidden(p.btnPause)) << "a sleeping item offers no Pause that would do nothing";
  ASSERT_FALSE(guiGadgetHidden(p.btnPlay)) << "a sleeping item offers Play";
  EXPECT_FALSE(guiGadgetDisabled(p.btnPlay));
  clickGadget(p.btnRewind);
  run(300);
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_HIBERNATING) << "Rewind does not wake the list";
  clickGadget(p.btnPlay);
  const int64_t fWoken = frame();
  run(300);
  EXPECT_EQ(aAud[k].nAudState, PLAY);
  EXPECT_TRUE(guiGadgetHidden(p.btnPlay));
  const tyWav w = heard();
  EXPECT_EQ(peak(w, 0, fSlept + framesOf(150), 300), 0.0f) << "silent while asleep";
  const int64_t nNext = audiotest::indexOf(w.at(fWoken + framesOf(100), 0));
  EXPECT_GE(nNext, 0);
  EXPECT_LT(nNext, framesOf(300)) << "plays on from its start after the Rewind, index " << nNext;
}

// An audio file put to sleep on outputs with mixers: Rewind on its panel
// moves it back to its start and it sleeps on, silent, until Play wakes it
// there (the move of a running item pauses and resumes it around the seek;
// the resume must not be the sleeping item's wake).
TEST_F(PanelButtons, RewindOnAFileAsleepUnderMixersLeavesItAsleep) {
  useMixers(true);
  addOutput("Front", "1-2");
  const int q1 = addCue("Q1");
  const int s = addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(6000))});
  ASSERT_NO_FATAL_FAILURE(openAndGo(q1, PLAY));
  run(800);
  const int k = gaDispPanel[0].nAudPtr;
  ASSERT_EQ(k, itemOf(s));
  ASSERT_TRUE(gbUseBASSMixer);
  const tyPnlVars& p = gaPnlVars[0];
  pauseSub(s, true);
  const int64_t fSlept = frame();
  run(200);
  ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_HIBERNATING);
  clickGadget(p.btnRewind);
  run(400);
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_HIBERNATING) << "Rewind does not wake the file";
  clickGadget(p.btnPlay);
  const int64_t fWoken = frame();
  run(300);
  EXPECT_EQ(aAud[k].nAudState, PLAY);
  const tyWav w = heard();
  EXPECT_EQ(peak(w, 0, fSlept + framesOf(150), 400), 0.0f) << "silent while asleep";
  const int64_t nNext = audiotest::indexOf(w.at(fWoken + framesOf(100), 0));
  EXPECT_GE(nNext, 0);
  EXPECT_LT(nNext, framesOf(300)) << "plays on from its start after the Rewind, index " << nNext;
}

// Release on the panel of an item playing its loop lets the loop go and is
// then no longer offered, while the item plays on.
TEST_F(PanelButtons, ReleaseIsNoLongerOfferedOnceTheLoopIsReleased) {
  addOutput("Front", "1-2");
  const int q1 = addCue("Q1");
  const int s1 = addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(4000))});
  withLoop(itemOf(s1));
  ASSERT_NO_FATAL_FAILURE(openAndGo(q1, PLAY));
  run(800);
  const tyPnlVars& p = gaPnlVars[0];
  ASSERT_EQ(gaDispPanel[0].nCuePtr, q1);
  ASSERT_FALSE(guiGadgetDisabled(p.btnRelease)) << "offered while the loop plays";
  clickGadget(p.btnRelease);
  run(200);
  ASSERT_TRUE(aAud[itemOf(s1)].bLoopReleased);
  ASSERT_EQ(aAud[itemOf(s1)].nAudState, PLAY);
  EXPECT_TRUE(guiGadgetDisabled(p.btnRelease)) << "the loop is released";
}

// Pause on the panel of a cue counting down to its start (Q2, 2 s after
// Q1's start) holds the countdown: Q2 does not start while paused, and once
// resumed it starts when what was left of its countdown has run.
TEST_F(PanelButtons, PauseOnACountingDownCueHoldsItsCountdown) {
  addOutput("Front", "1-2");
  const int q1 = addCue("Q1");
  addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(6000))});
  const int q2 = addCue("Q2", JIX_ACT_AUTO);
  aCue[q2].sAutoActCue = "Q1";
  aCue[q2].nAutoActPosn = 1;
  aCue[q2].nAutoActTime = 2000;
  addAudioSub(q2, tyItemSpec{indexTone("Q2.wav", framesOf(2000), 1000000)});
  ASSERT_NO_FATAL_FAILURE(openAndGo(q1, PLAY));
  ASSERT_TRUE(runUntil([&] { return aCue[q2].nCueState == JIX_CUE_STATE_COUNTDOWN_TO_START; }, 300));
  run(500);
  int n = -1;
  for (int i = 0; i <= gnLastDispPanel; i++)
    if (gaDispPanel[i].nCuePtr == q2) n = i;
  ASSERT_GE(n, 0) << "a panel shows Q2";
  ASSERT_FALSE(guiGadgetHidden(gaPnlVars[n].btnPause));
  clickGadget(gaPnlVars[n].btnPause);
  const int64_t fPaused = frame();
  run(2500);
  EXPECT_EQ(aCue[q2].nCueState, JIX_CUE_STATE_COUNTDOWN_TO_START) << "held well past its start time";
  clickGadget(gaPnlVars[n].btnPause);
  const int64_t fResumed = frame();
  ASSERT_TRUE(reaches(q2, PLAY, 2000)) << "it starts after the resume";
  const int64_t fStarted = frameOfState(q2, PLAY);
  EXPECT_GT(fResumed - fPaused, framesOf(2400));
  EXPECT_GE(fStarted - fResumed, framesOf(1000)) << "the rest of its countdown runs after the resume";
  EXPECT_LE(fStarted - fResumed, framesOf(1600));
}

// Play on the panel of the cue to go acts as the Go button: Q2 starts while
// Q1 plays on.
TEST_F(PanelButtons, PlayOnTheCueToGoActsAsGo) {
  addOutput("Front", "1-2");
  const int q1 = addCue("Q1");
  addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(3000))});
  const int q2 = addCue("Q2");
  addAudioSub(q2, tyItemSpec{indexTone("Q2.wav", framesOf(2000), 1000000)});
  ASSERT_NO_FATAL_FAILURE(openAndGo(q1, PLAY));
  run(grGeneralOptions.nDoubleClickTime + 100);  // past the guard against a double click
  ASSERT_EQ(gnCueToGo, q2);
  ASSERT_EQ(gaDispPanel[1].nCuePtr, q2);
  clickGadget(gaPnlVars[1].btnPlay);
  EXPECT_TRUE(reaches(q2, PLAY, 300));
  EXPECT_EQ(aCue[q1].nCueState, PLAY);
  EXPECT_NE(gnCueToGo, q2) << "the Go pointer moved on as after a Go";
}

// The switch set to the whole cue: Stop stops both sub-cues of the cue.
TEST_F(PanelButtons, StopWithTheCueScopeStopsEverySubCue) {
  addOutput("Front", "1-2");
  const int q1 = addCue("Q1");
  const int sA = addAudioSub(q1, tyItemSpec{indexTone("A.wav", framesOf(3000))});
  const int sB = addAudioSub(q1, tyItemSpec{indexTone("B.wav", framesOf(3000), 1000000)});
  ASSERT_NO_FATAL_FAILURE(openAndGo(q1, PLAY));
  run(300);
  ASSERT_EQ(aSub[sB].nSubState, PLAY);
  const tyPnlVars& p = gaPnlVars[0];
  ASSERT_EQ(gaDispPanel[0].nSubPtr, sA);
  // The switch lists File, Sub and Cue as a fill gives them; choosing Cue
  // sets the panel's scope and keeps it on the sub-cue.
  guiClearGadgetItems(p.cboSwitch);
  jixAddGadgetItem(p.cboSwitch, "Sub", 3);
  jixAddGadgetItem(p.cboSwitch, "Cue", 2);
  guiSetGadgetState(p.cboSwitch, 1);
  pumpEvents();
  EXPECT_EQ(gaDispPanel[0].nSwitchScope, 100);
  EXPECT_EQ(aSub[sA].nPnlSwitchScope, 100);
  clickGadget(p.btnStop);
  run(100);
  EXPECT_FALSE(aSub[sA].nSubState >= 7 && aSub[sA].nSubState <= 18);
  EXPECT_FALSE(aSub[sB].nSubState >= 7 && aSub[sB].nSubState <= 18) << "the other sub-cue stopped too";
}

// Outputs D0 to D4 on channel pairs 1-2 to 9-10, and an item on all five at
// 0 dB (its sub-cue was made for D0).
const char* const kFive[5] = {"D0", "D1", "D2", "D3", "D4"};
void addFiveOutputs(showtest::ShowRunner& r) {
  for (int d = 0; d < 5; d++) r.addOutput(kFive[d], std::to_string(2 * d + 1) + "-" + std::to_string(2 * d + 2));
}
void onFiveDevices(tyAud& a) {
  for (int d = 1; d < 5; d++) {
    a.sLogicalDev[d] = kFive[d];
    a.sDBLevel[d] = "0";
    a.fBVLevel[d] = a.fSavedBVLevel[d] = 1.0f;
  }
}

// The progress slider moves the item only when the mouse button is released.
TEST_F(PanelButtons, TheProgressSliderRepositionsTheItemWhenTheButtonIsReleased) {
  int k = -1;
  ASSERT_NO_FATAL_FAILURE(k = playFourSecondTone(400));
  const int sld = gaPnlVars[0].sldProgress;
  const int cvs = Sld_GetCanvas(sld);
  const int y = aSldVars[sld].nHalfHeight;
  guiInjectMouse(cvs, GUI_INJECT_PRESS, aSldVars[sld].nCanvasWidth / 2, y, GUI_BUTTON_LEFT);
  pumpEvents();
  const int nHeld = Sld_GetValue(sld);
  ASSERT_GT(nHeld, 1500) << "the pointer went where the button went down";
  ASSERT_LT(nHeld, 3000);
  run(100);
  EXPECT_LT(aAud[k].nCuePos, 1000) << "a held button moves nothing";
  guiInjectMouse(cvs, GUI_INJECT_RELEASE, aSldVars[sld].nCanvasWidth / 2, y, GUI_BUTTON_LEFT);
  pumpEvents();
  mainThreadTurn();
  const int v = Sld_GetValue(sld);
  const int64_t fReleased = frame();
  run(300);
  EXPECT_EQ(aAud[k].nAudState, PLAY);
  EXPECT_GE(aAud[k].nCuePos, v);
  const tyWav w = heard();
  const int64_t nIndex = audiotest::indexOf(w.at(fReleased + framesOf(100), 0));
  EXPECT_NEAR(static_cast<double>(nIndex), static_cast<double>(framesOf(v + 100)), framesOf(60))
      << "heard from " << v << " ms on";
}

// The wheel moves the progress pointer with no button to release: the item
// goes where the pointer went, and Play goes on from there.
TEST_F(PanelButtons, TheWheelOnTheProgressSliderMovesAPausedItemWithThePointer) {
  int k = -1;
  ASSERT_NO_FATAL_FAILURE(k = playFourSecondTone(400));
  const tyPnlVars& p = gaPnlVars[0];
  clickGadget(p.btnPause);
  run(200);
  ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PAUSED);
  const int sld = p.sldProgress;
  const int cvs = Sld_GetCanvas(sld);
  const int nBefore = Sld_GetValue(sld);
  guiInjectWheel(cvs, aSldVars[sld].nCanvasWidth / 2, aSldVars[sld].nHalfHeight, 40);
  pumpEvents();
  mainThreadTurn();
  run(100);
  const int v = Sld_GetValue(sld);
  ASSERT_GT(v, nBefore + 300) << "forty notches move the pointer forty pixels on";
  EXPECT_NEAR(aAud[k].nRelFilePos, v, 60) << "the paused item stands where the pointer went";
  clickGadget(p.btnPlay);
  const int64_t fResumed = frame();
  run(300);
  const int64_t nIndex = audiotest::indexOf(heard().at(fResumed + framesOf(100), 0));
  EXPECT_NEAR(static_cast<double>(nIndex), static_cast<double>(framesOf(v + 100)), framesOf(60))
      << "heard from " << v << " ms on";
}

// Fade out on the panel of an item that has gone round its loop, then a
// move of the progress slider ahead within the loop while it fades: the
// fade goes on and the item ends with it, as it does for an item still in
// its first pass, rather than the move calling the fade off and the loop
// playing on at full level.
TEST_F(PanelButtons, AMoveDuringTheFadeOutOfALoopedItemLetsTheFadeGoOn) {
  addOutput("Front", "1-2");
  const int q1 = addCue("Q1");
  const int s1 = addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(6000))});
  const int k = itemOf(s1);
  aAud[k].nLoopStart = 500;
  aAud[k].nLoopEnd = 2500;
  aAud[k].bContainsLoop = true;
  aAud[k].nNumLoops = 4;  // passes counted: the position shown runs on over them
  aAud[k].nFadeOutTime = 400;
  ASSERT_NO_FATAL_FAILURE(openAndGo(q1, PLAY));
  run(3300);  // once round the loop: 1300 ms into the file
  ASSERT_EQ(gaDispPanel[0].nAudPtr, k);
  ASSERT_GT(aAud[k].nCuePos, aAud[k].nRelFilePos + 1500) << "the item has looped";
  clickGadget(gaPnlVars[0].btnFadeOut);
  run(100);
  ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_FADING_OUT);
  // The slider set to 2000 ms and let go, as the mouse button's release
  // hands it to the panel.
  const int sld = gaPnlVars[0].sldProgress;
  Sld_SetValue(sld, 2000, 1);
  ASSERT_EQ(Sld_GetValue(sld), 2000);
  ASSERT_GT(2000, aAud[k].nRelFilePos + 300) << "ahead of where the item stands, within the loop";
  sldPnlProgress_Common(0, JIX_SLD_EVENT_MOUSE_UP);
  mainThreadTurn();
  const int64_t fMoved = frame();
  ASSERT_TRUE(runUntil([&] { return aCue[q1].nCueState == JIX_CUE_STATE_COMPLETED; }, 1500))
      << "the cue plays on: " << decodeCueStateL(aCue[q1].nCueState);
  run(300);
  EXPECT_EQ(peak(heard(), 0, fMoved + framesOf(400), 300), 0.0f) << "silent once the fade has run";
}

// ---- Device faders.

// An item on five devices: rows 0 to 3 hold devices 0 to 3 on their level
// faders and the pan slider of row 0 is device 4's level fader. Moving the
// faders of devices 1 and 4 changes those devices' sound, and only theirs.
TEST_F(PanelButtons, APanelsDeviceFadersSetWhatTheirDevicesPlay) {
  addFiveOutputs(*this);
  const int q1 = addCue("Q1");
  tyItemSpec spec{constTone("Q1.wav", framesOf(4000), kTone)};
  spec.sOutput = "D0";
  const int s1 = addAudioSub(q1, spec);
  onFiveDevices(aAud[itemOf(s1)]);
  openShow();
  ASSERT_EQ(outputsNotAsAsked(), "");
  run(100);
  go();
  ASSERT_TRUE(reaches(q1, PLAY, 300));
  run(400);
  const tyPnlVars& p = gaPnlVars[0];
  const tyDispPanel& dp = gaDispPanel[0];
  const int k = dp.nAudPtr;
  ASSERT_EQ(dp.nLastDevNo, 4);
  EXPECT_EQ(Sld_GetSliderType(p.sldPan[0]), JIX_ST_LEVEL_DB) << "the pan column holds level faders";
  EXPECT_FALSE(guiGadgetHidden(Sld_GetCanvas(p.sldPan[0])));
  EXPECT_TRUE(guiGadgetHidden(Sld_GetCanvas(p.sldPan[1]))) << "device 5 is not used";
  EXPECT_EQ(guiGetGadgetText(p.lblDevice[0]), "D0") << "the rows are labelled with the first four names";

  const int64_t fBefore = frame();
  clickSliderAt(p.sldLevel[1], aSldVars[p.sldLevel[1]].nCanvasWidth / 3);
  clickSliderAt(p.sldPan[0], aSldVars[p.sldPan[0]].nCanvasWidth / 4);
  const float f1 = sliderValueToLevel(Sld_GetValue(p.sldLevel[1]), 1.0f);
  const float f4 = sliderValueToLevel(Sld_GetValue(p.sldPan[0]), 1.0f);
  ASSERT_LT(f1, 0.9f);
  ASSERT_LT(f4, 0.9f);
  EXPECT_FLOAT_EQ(aAud[k].fBVLevel[1], f1);
  EXPECT_FLOAT_EQ(aAud[k].fBVLevel[4], f4);
  EXPECT_TRUE(aAud[k].bLevelAdjusted[4]);
  EXPECT_TRUE(inSaveSettings(q1)) << "the new levels are offered for saving";
  const int64_t fMoved = frame();
  run(400);
  const tyWav w = heard();
  for (int ch : {0, 2, 8}) EXPECT_NEAR(w.at(fBefore - framesOf(40), ch), kTone, 1e-4) << "channel " << ch;
  const int64_t fLater = fMoved + framesOf(300);
  EXPECT_NEAR(w.at(fLater, 0), kTone, 1e-4) << "device 0 is left alone";
  EXPECT_NEAR(w.at(fLater, 2), kTone * f1, 1e-3) << "device 1 at its fader's level";
  EXPECT_NEAR(w.at(fLater, 8), kTone * f4, 1e-3) << "device 4 at the level of row 0's second fader";
  EXPECT_NEAR(w.at(fLater, 4), kTone, 1e-4);
}

// A ready item on five devices shows on each fader the level it starts at,
// as a panel of fewer devices does: silence when it fades in, its stored
// level otherwise; a fill of the panel and the refresh after it agree.
TEST_F(PanelButtons, AReadyItemOnFiveDevicesShowsTheLevelItStartsAtAfterAFillAndARefresh) {
  addFiveOutputs(*this);
  const int q1 = addCue("Q1"), q2 = addCue("Q2");
  tyItemSpec fading{constTone("Q1.wav", framesOf(4000), kTone)};
  fading.sOutput = "D0";
  fading.nFadeInTime = 2000;
  const int s1 = addAudioSub(q1, fading);
  tyItemSpec steady{constTone("Q2.wav", framesOf(4000), kTone)};
  steady.sOutput = "D0";
  const int s2 = addAudioSub(q2, steady);
  onFiveDevices(aAud[itemOf(s1)]);
  onFiveDevices(aAud[itemOf(s2)]);
  openShow();
  run(100);
  const tyPnlVars& p = gaPnlVars[0];
  const int nLoud = levelToSliderValue(1.0f, 1.0f), nSilent = levelToSliderValue(0.0f, 1.0f);
  ASSERT_NE(nLoud, nSilent);
  const struct {
    int nSub;
    int nValue;
    const char* sWhat;
  } cases[] = {{s1, nSilent, "fading in"}, {s2, nLoud, "without a fade-in"}};
  for (const auto& c : cases) {
    const int k = itemOf(c.nSub);
    ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_READY) << c.sWhat;
    loadOneDispPanel(0, c.nSub, k, 0);
    ASSERT_EQ(gaDispPanel[0].nLastDevNo, 4) << c.sWhat;
    const int faders[5] = {p.sldLevel[0], p.sldLevel[1], p.sldLevel[2], p.sldLevel[3], p.sldPan[0]};
    for (int d = 0; d < 5; d++) EXPECT_EQ(Sld_GetValue(faders[d]), c.nValue) << c.sWhat << ", device " << d << " filled";
    // The main window's pass over the panels of the cues marked for it.
    markCueForPanels(aCue[aAud[k].nCueIndex], 1);
    run(100);
    updateDispPanels();
    ASSERT_EQ(aCue[aAud[k].nCueIndex].nDispUpdateFlags, 0) << c.sWhat << ": the pass took the mark";
    for (int d = 0; d < 5; d++)
      EXPECT_EQ(Sld_GetValue(faders[d]), c.nValue) << c.sWhat << ", device " << d << " refreshed";
  }
}

// In a show, a device pulled to silence on the panel while its item plays is
// heard again at its stored level when the cue is played once more.
TEST_F(PanelButtons, ADeviceFaderPulledDownPlaysAtItsLevelWhenTheCueIsPlayedAgain) {
  struct ModeGuard {
    int nMode = gnOperMode;
    ~ModeGuard() { gnOperMode = nMode; }
  } guard;
  gnOperMode = 1;
  addFiveOutputs(*this);
  const int q1 = addCue("Q1");
  tyItemSpec spec{constTone("Q1.wav", framesOf(4000), kTone)};
  spec.sOutput = "D0";
  const int s1 = addAudioSub(q1, spec);
  onFiveDevices(aAud[itemOf(s1)]);
  openShow();
  run(100);
  go();
  ASSERT_TRUE(reaches(q1, PLAY, 300));
  run(300);
  const tyPnlVars& p = gaPnlVars[0];
  const int k = gaDispPanel[0].nAudPtr;
  clickSliderAt(p.sldLevel[1], 0);
  ASSERT_EQ(aAud[k].fBVLevel[1], 0.0f) << "device 1 pulled down to silence";
  clickGadget(p.btnStop);
  run(200);
  ASSERT_FALSE(aAud[k].nAudState >= 7 && aAud[k].nAudState <= 18);
  goToCueNonLinear(q1, 1);
  run(200);
  const int64_t fGo = go();
  ASSERT_TRUE(reaches(q1, PLAY, 300));
  run(500);
  EXPECT_FALSE(aAud[k].bIgnoreDev[1]);
  const tyWav w = heard();
  const int64_t fLater = fGo + framesOf(400);
  EXPECT_NEAR(w.at(fLater, 0), kTone, 1e-4) << "device 0";
  EXPECT_NEAR(w.at(fLater, 2), kTone, 1e-4) << "device 1 at its stored level again";
}

// A device stored at silence is left out of a show's cues; once the user goes
// back to Design mode in Options, the cue already opened plays on it as well
// when its panel fader raises it.
TEST_F(PanelButtons, ADeviceAtSilenceIsHeardWhenRaisedAfterGoingBackToDesignMode) {
  struct ModeGuard {
    int nMode = gnOperMode;
    ~ModeGuard() {
      grWOP.bChanges = false;
      WOP_Form_Unload();
      gnOperMode = nMode;
    }
  } guard;
  gnOperMode = 1;
  addOutput("D0", "1-2");
  addOutput("D1", "3-4");
  const int q1 = addCue("Q1");
  tyItemSpec spec{constTone("Q1.wav", framesOf(4000), kTone)};
  spec.sOutput = "D0";
  const int s1 = addAudioSub(q1, spec);
  tyAud& a = aAud[itemOf(s1)];
  a.sLogicalDev[1] = "D1";
  a.sDBLevel[1] = "-INF";
  a.fBVLevel[1] = a.fSavedBVLevel[1] = 0.0f;
  openShow();
  run(300);
  const int k = gaDispPanel[0].nAudPtr;
  ASSERT_TRUE(aAud[k].bIgnoreDev[1]) << "left out in Performance mode";

  WOP_Form_Show(1, WMN, 0);
  pumpEvents();
  ASSERT_TRUE(guiIsWindow(WOP));
  guiSetGadgetState(gWOP.cboChangeOperMode, indexForComboBoxData(gWOP.cboChangeOperMode, 0, -1));
  pumpEvents();
  jixtest::postGadgetClick(WOP, gWOP.cmdOK);
  pumpEvents();
  ASSERT_EQ(gnOperMode, 0);
  run(1000);
  updateDispPanels();

  const tyPnlVars& p = gaPnlVars[0];
  ASSERT_EQ(gaDispPanel[0].nAudPtr, k);
  clickSliderAt(p.sldLevel[1], aSldVars[p.sldLevel[1]].nClickX2 - 1);
  ASSERT_GT(aAud[k].fBVLevel[1], 0.5f) << "device 1 raised on the panel";
  const int64_t fGo = go();
  ASSERT_TRUE(reaches(q1, PLAY, 300));
  run(500);
  const tyWav w = heard();
  const int64_t fLater = fGo + framesOf(400);
  EXPECT_NEAR(w.at(fLater, 0), kTone, 1e-4) << "device 0";
  const float fRaised = aAud[k].fBVLevel[1];
  EXPECT_NEAR(w.at(fLater, 2), kTone * fRaised, 1e-3) << "device 1 heard at the level raised to, " << fRaised;
}

// Q1, a steady tone on Front that fades in over nFadeInMs; returns the cue.
int fadingInTone(showtest::ShowRunner& r, int nFadeInMs) {
  r.addOutput("Front", "1-2");
  const int q1 = r.addCue("Q1");
  tyItemSpec spec{r.constTone("Q1.wav", framesOf(4000), kTone)};
  spec.nFadeInTime = nFadeInMs;
  r.addAudioSub(q1, spec);
  return q1;
}

// Moving a level fader while the item fades in: the fader takes over and
// the fade ends.
TEST_F(PanelButtons, ALevelFaderMovedDuringAFadeInEndsTheFade) {
  const int q1 = fadingInTone(*this, 2000);
  ASSERT_NO_FATAL_FAILURE(openAndGo(q1, JIX_CUE_STATE_FADING_IN));
  run(300);
  const int k = gaDispPanel[0].nAudPtr;
  const int sld = gaPnlVars[0].sldLevel[0];
  clickSliderAt(sld, aSldVars[sld].nCanvasWidth / 2);
  EXPECT_EQ(aAud[k].nAudState, PLAY);
  EXPECT_EQ(aCue[q1].nCueState, PLAY);
  const float fLevel = sliderValueToLevel(Sld_GetValue(sld), 1.0f);
  const int64_t fMoved = frame();
  run(1000);
  const tyWav w = heard();
  EXPECT_NEAR(w.at(fMoved + framesOf(300), 0), kTone * fLevel, 1e-3);
  EXPECT_NEAR(w.at(fMoved + framesOf(900), 0), kTone * fLevel, 1e-3) << "no fade goes on under the fader";
}

// A fader lowered on the panel of a cue waiting for its Go: the Go plays the
// shown file at the lowered level, an audio file and a playlist's first file
// alike, and a new fill of the panel keeps the fader where it was put.
class FaderBeforeGo : public paneltest::PanelShow, public ::testing::WithParamInterface<bool> {};

TEST_P(FaderBeforeGo, TheGoPlaysTheShownFileAtTheLoweredLevel) {
  const bool bPlaylist = GetParam();
  addOutput("Front", "1-2");
  const int q1 = addCue("Q1");
  const std::string sFile = constTone("F1.wav", framesOf(3000), kTone);
  if (bPlaylist) addPlaylist(q1, {sFile, constTone("F2.wav", framesOf(3000), kTone)});
  else addAudioSub(q1, tyItemSpec{sFile});
  openShow();
  run(100);
  const tyPnlVars& p = gaPnlVars[0];
  ASSERT_EQ(gaDispPanel[0].nCuePtr, q1);
  const int k = gaDispPanel[0].nAudPtr;
  ASSERT_GT(k, 0);
  const int sld = p.sldLevel[0];
  clickSliderAt(sld, aSldVars[sld].nCanvasWidth / 5);
  const int nValue = Sld_GetValue(sld);
  const float fLow = sliderValueToLevel(nValue, aAud[k].fTrimFactor[0]);
  ASSERT_LT(fLow, 0.5f);
  ASSERT_GT(fLow, 0.0f);
  run(100);
  loadOneDispPanel(0, aAud[k].nSubIndex, k, 0);
  // A level read back from its slider position may land a step or two away.
  constexpr int kSteps = 4;
  EXPECT_NEAR(Sld_GetValue(sld), nValue, kSteps) << "a new fill keeps the lowered fader";
  gbCallLoadDispPanels = true;
  mainThreadTurn();
  run(100);
  EXPECT_NEAR(Sld_GetValue(sld), nValue, kSteps) << "and so does the refresh after it";
  const int64_t fGo = go();
  ASSERT_TRUE(reaches(q1, PLAY, 300));
  run(600);
  const tyWav w = heard();
  for (int64_t f = fGo + framesOf(100); f < fGo + framesOf(500); f++)
    ASSERT_NEAR(w.at(f, 0), kTone * fLow, 1e-5) << "frame " << f - fGo << " after the Go";
}

INSTANTIATE_TEST_SUITE_P(Kinds, FaderBeforeGo, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "PlaylistsFirstFile" : "AudioFile"; });

// Rewind on a paused item with a fade-in puts it back to its start; played
// again it fades in from silence up to its own level.
TEST_F(PanelButtons, RewindOnAPausedItemWithAFadeInFadesInToItsLevelAgain) {
  const int q1 = fadingInTone(*this, 300);
  ASSERT_NO_FATAL_FAILURE(openAndGo(q1, JIX_CUE_STATE_FADING_IN));
  run(600);
  const int k = gaDispPanel[0].nAudPtr;
  ASSERT_GE(k, 0);
  clickGadget(gaPnlVars[0].btnPause);
  run(100);
  ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PAUSED);
  clickGadget(gaPnlVars[0].btnRewind);
  run(100);
  EXPECT_FALSE(isActiveState(aAud[k].nAudState)) << decodeCueStateL(aAud[k].nAudState);
  clickGadget(gaPnlVars[0].btnPlay);
  const int64_t fPlay = frame();
  run(1000);
  const tyWav w = heard();
  EXPECT_LT(std::fabs(w.at(fPlay + framesOf(40), 0)), kTone / 2) << "the fade starts low";
  EXPECT_NEAR(w.at(fPlay + framesOf(700), 0), kTone, 1e-3) << "after the fade-in the item plays at its level";
  EXPECT_EQ(aAud[k].fBVLevel[0], 1.0f) << "the item's level";
}

// ---- Layout.

struct tyColumns {
  int nLevelX, nLevelWidth, nPanX, nPanWidth;
};
tyColumns columnsOf(const tyPnlVars& p, int r) {
  return {Sld_GadgetX(p.sldLevel[r]), Sld_GadgetWidth(p.sldLevel[r]), Sld_GadgetX(p.sldPan[r]),
          Sld_GadgetWidth(p.sldPan[r])};
}

// Q1 on one device has the wide level column, Q2 on five devices two even
// columns; at the design width they stand at the design positions, and a
// wider window moves and widens them by its width factor.
TEST_F(PanelButtons, PanelsLayTheirFadersOutForTheWindowAndTheirDevices) {
  addFiveOutputs(*this);
  const int q1 = addCue("Q1");
  tyItemSpec spec{constTone("Q1.wav", framesOf(4000), kTone)};
  spec.sOutput = "D0";
  addAudioSub(q1, spec);
  const int q2 = addCue("Q2");
  spec.sFile = constTone("Q2.wav", framesOf(4000), kTone);
  const int s2 = addAudioSub(q2, spec);
  onFiveDevices(aAud[itemOf(s2)]);
  ASSERT_NO_FATAL_FAILURE(openAndGo(q1, PLAY));
  run(300);
  ASSERT_EQ(gaDispPanel[1].nCuePtr, q2);
  const tyPnlVars& p0 = gaPnlVars[0];
  const tyPnlVars& p1 = gaPnlVars[1];
  ASSERT_EQ(_ScaleDPI_X_, 1.0) << "the design positions below are for an unscaled screen";
  // Without hotkey cues the hotkey list is hidden and its width goes to the
  // panel area: the fader columns move right by it.
  auto hiddenListWidth = [] { return guiGadgetHidden(gWMN.treHotkeys) ? guiGadgetWidth(gWMN.treHotkeys) : 0; };
  const int extra = hiddenListWidth();
  ASSERT_GT(extra, 0);

  // The design width: the wide level column and the even columns.
  const tyColumns c0 = columnsOf(p0, 0), c1 = columnsOf(p1, 0);
  EXPECT_EQ(c0.nLevelX, 70 + extra);
  EXPECT_EQ(c0.nLevelWidth, 146);
  EXPECT_EQ(c0.nPanX, 218 + extra);
  EXPECT_EQ(c0.nPanWidth, 88);
  EXPECT_EQ(c1.nLevelX, 70 + extra);
  EXPECT_EQ(c1.nLevelWidth, 117);
  EXPECT_EQ(c1.nPanX, 189 + extra);
  EXPECT_EQ(c1.nPanWidth, 117);
  EXPECT_EQ(guiGadgetWidth(p0.cntFaderAndPanCtls), 306 + extra);
  EXPECT_EQ(guiGadgetWidth(p1.cntFaderAndPanCtls), 306 + extra);
  EXPECT_EQ(guiGadgetX(p0.lblDevice[0]) + guiGadgetWidth(p0.lblDevice[0]), 70 + extra - 4)
      << "the label ends left of its fader";
  EXPECT_TRUE(picture("panels-design-width.png"));

  // A window half as wide again.
  const int nWidth = guiWindowWidth(WMN);
  guiResizeWindow(WMN, GUI_KEEP, GUI_KEEP, nWidth * 3 / 2, GUI_KEEP);
  pumpEvents();
  WMN_Form_Resize();
  // The panels are assigned and filled again after a resize: the reload the
  // resize asks for comes half a second after the control thread's pass.
  const int nLevelCanvas = Sld_GetCanvas(p0.sldLevel[0]);
  runUntil([&] { return !guiGadgetHidden(nLevelCanvas); }, 2000);
  const double fX = gfMainXFactor;
  ASSERT_NEAR(fX, 1.5, 0.01);
  const int nArea = guiGetGadgetAttribute(gWMN.scaCuePanels, GUI_ATTR_INNER_WIDTH);
  EXPECT_EQ(guiGadgetWidth(p0.cntCuePanel), nArea) << "a panel is as wide as the panel area";
  const int nLevel1 = static_cast<int>(std::lround(117 * fX));
  const int extra2 = hiddenListWidth();
  const tyColumns w0 = columnsOf(p0, 0), w1 = columnsOf(p1, 0);
  EXPECT_EQ(w1.nLevelX, std::lround(70 * fX + extra2));
  EXPECT_EQ(w1.nLevelWidth, nLevel1);
  EXPECT_EQ(w1.nPanX, std::lround(189 * fX + extra2));
  EXPECT_EQ(w0.nLevelX, w1.nLevelX);
  EXPECT_EQ(w0.nLevelWidth, nLevel1 + nLevel1 / 4);
  EXPECT_EQ(w0.nPanX, w1.nPanX + nLevel1 / 4);
  EXPECT_EQ(w0.nPanX + w0.nPanWidth, w1.nPanX + w1.nPanWidth) << "the pan column keeps its right edge";
  EXPECT_EQ(guiGadgetWidth(p0.cntFaderAndPanCtls), w1.nPanX + w1.nPanWidth);
  EXPECT_FALSE(guiGadgetHidden(Sld_GetCanvas(p0.sldLevel[0]))) << "the refresh shows the faders again";
  EXPECT_EQ(gaDispPanel[0].nCuePtr, q1);
  EXPECT_TRUE(picture("panels-wide.png"));
}

}  // namespace

namespace {

// ---- Which devices a panel shows, how the rows are labelled and which
// faders pan, for the kinds of sub-cue and item (records set as a load and
// the run control leave them, panel 0 filled by the device procedures).
class PanelDevices : public paneltest::PanelShow {
protected:
  void SetUp() override {
    paneltest::PanelShow::SetUp();
    addOutput("Front", "1-2");
    const int q1 = addCue("Q1");
    nSub_ = addAudioSub(q1, tyItemSpec{constTone("Q1.wav", framesOf(1000), kTone)});
    addSub(addCue("Q2"), "L");
    openShow();
    nSub_ = aCue[1].nFirstSubIndex;
    nAud_ = aSub[nSub_].nFirstAudIndex;
    nLC_ = aCue[2].nFirstSubIndex;
  }
  // The item on devices named aNames (empty: not used).
  void useDevices(tyAud& a, const std::vector<std::string>& aNames) {
    for (int d = 0; d < 16; d++) a.sLogicalDev[d] = d < static_cast<int>(aNames.size()) ? aNames[d] : "";
  }
  const tyPnlVars& p() const { return gaPnlVars[0]; }
  bool shown(int nSlider) const { return !guiGadgetHidden(Sld_GetCanvas(nSlider)); }
  bool labelShown(int r) const { return getVisible(p().lblDevice[r]) != 0; }
  int nSub_ = -1, nAud_ = -1, nLC_ = -1;
};

TEST_F(PanelDevices, AnAudioFileOnThreeDevicesShowsThreeRowsAndPansItsStereoOnes) {
  run(100);  // the cue to go is opened: its channels on D0
  tyAud& a = aAud[nAud_];
  ASSERT_NE(a.nChannel[0], 0);
  useDevices(a, {"Front", "Sub", "Rear"});
  a.bDisplayPan = {};
  a.bDisplayPan[0] = a.bDisplayPan[2] = true;
  setDevFadersForAud(0, nAud_);
  for (int r = 0; r < 3; r++) {
    EXPECT_TRUE(labelShown(r)) << r;
    EXPECT_TRUE(shown(p().sldLevel[r])) << r;
  }
  EXPECT_EQ(guiGetGadgetText(p().lblDevice[1]), "Sub");
  EXPECT_FALSE(labelShown(3));
  EXPECT_FALSE(shown(p().sldLevel[3]));
  EXPECT_TRUE(shown(p().sldPan[0]));
  EXPECT_FALSE(shown(p().sldPan[1])) << "a one-channel device does not pan";
  EXPECT_TRUE(shown(p().sldPan[2]));
  EXPECT_EQ(Sld_GetSliderType(p().sldPan[0]), JIX_ST_PAN);
  EXPECT_TRUE(Sld_GetEnabled(p().sldLevel[0]));
  EXPECT_FALSE(Sld_GetEnabled(p().sldLevel[1])) << "no channel of the file is open on the device";
  EXPECT_TRUE(gaDispPanel[0].bDevNotOpen[2]);
  EXPECT_EQ(gaDispPanel[0].nLastDevNo, 2);
  const int w = guiGadgetWidth(p().lblDevice[0]);
  EXPECT_EQ(guiGadgetWidth(p().lblDevice[1]), w) << "the labels share one width";
  EXPECT_GE(w, 50);
  a.bIgnoreDev[0] = true;
  setDevFadersForAud(0, nAud_);
  EXPECT_FALSE(Sld_GetEnabled(p().sldLevel[0])) << "an ignored device's fader is disabled";
  a.bIgnoreDev[0] = false;
}

TEST_F(PanelDevices, AMutedVideoShowsMuteUnderItsOnlyFaderAtSilenceAndDisabled) {
  tyAud& a = aAud[nAud_];
  tySub& s = aSub[nSub_];
  a.nFileFormat = 3;
  a.fCurrLevel[0] = 1.0f;
  s.bSubTypeA = true;
  s.bMuteVideoAudio = true;
  s.sVideoLogicalAudioDev = "Front";
  setDevFadersForAud(0, nAud_);
  EXPECT_EQ(guiGetGadgetText(p().lblDevice[0]), "Mute");
  EXPECT_TRUE(labelShown(0));
  EXPECT_EQ(Sld_GetValue(p().sldLevel[0]), 0);
  EXPECT_FALSE(Sld_GetEnabled(p().sldLevel[0]));
  s.bMuteVideoAudio = false;
  setDevFadersForAud(0, nAud_);
  EXPECT_EQ(guiGetGadgetText(p().lblDevice[0]), "Front");
  EXPECT_TRUE(Sld_GetEnabled(p().sldLevel[0]));
  EXPECT_EQ(Sld_GetValue(p().sldLevel[0]), levelToSliderValue(1.0f, a.fTrimFactor[0]));
}

TEST_F(PanelDevices, AStillPictureShowsNoLabelAndAMidiFileNoFader) {
  tyAud& a = aAud[nAud_];
  a.nFileFormat = 4;
  aSub[nSub_].bSubTypeA = true;
  setDevFadersForAud(0, nAud_);
  EXPECT_TRUE(gaDispPanel[0].bHideDevLabels);
  EXPECT_FALSE(labelShown(0));
  EXPECT_FALSE(shown(p().sldLevel[0]));
  aSub[nSub_].bSubTypeA = false;
  a.nFileFormat = 2;
  setDevFadersForAud(0, nAud_);
  EXPECT_FALSE(shown(p().sldLevel[0]));
  EXPECT_TRUE(labelShown(0)) << "the MIDI file's device is named";
  EXPECT_FALSE(Sld_GetEnabled(p().sldLevel[0]));
}

// A relative level change on an item of six devices: rows 0 and 1 name two
// devices each, the faders are target faders without base marks, disabled.
TEST_F(PanelDevices, ARelativeLevelChangeOnSixDevicesJoinsTheNamesOfTheSecondColumn) {
  tyAud& a = aAud[nAud_];
  useDevices(a, {"A", "B", "C", "D", "E", "F"});
  tySub& lc = aSub[nLC_];
  lc.nLCAbsRel = 1;
  lc.bLCTargetIsF = true;
  lc.nLCSubPtr = nSub_;
  lc.nLCAudPtr = nAud_;
  lc.fLCReqdLevel[4] = 0.5f;
  setDevFadersForLC(0, nLC_);
  const tyDispPanel& d = gaDispPanel[0];
  EXPECT_EQ(d.nLastDevNo, 5);
  EXPECT_EQ(guiGetGadgetText(p().lblDevice[0]), "A / E");
  EXPECT_EQ(guiGetGadgetText(p().lblDevice[1]), "B / F");
  EXPECT_EQ(guiGetGadgetText(p().lblDevice[2]), "C");
  EXPECT_EQ(Sld_GetSliderType(p().sldLevel[0]), JIX_ST_LVL_TARGET);
  EXPECT_EQ(Sld_GetSliderType(p().sldPan[0]), JIX_ST_LVL_TARGET) << "device 4's fader in the pan column";
  EXPECT_TRUE(shown(p().sldPan[1]));
  EXPECT_FALSE(shown(p().sldPan[2]));
  EXPECT_FALSE(Sld_GetEnabled(p().sldPan[0]));
  EXPECT_EQ(Sld_GetBaseVal(p().sldPan[0]), JIX_SLD_NO_BASE);
  EXPECT_FLOAT_EQ(Sld_GetLevel(p().sldPan[0]), 0.5f) << "its caption is the change's level";

  // The same on a playlist: the playlist's first four devices, one per row,
  // and the target caption with its asterisk.
  tySub& pl = aSub[nSub_];
  pl.bSubTypeAorP = true;
  for (int dv = 0; dv < 6; dv++) pl.sPLLogicalDev[dv] = a.sLogicalDev[dv];
  lc.bLCTargetIsF = false;
  lc.bLCTargetIsP = true;
  setDevFadersForLC(0, nLC_);
  EXPECT_EQ(guiGetGadgetText(p().lblDevice[0]), "A");
  EXPECT_EQ(guiGetGadgetText(p().lblDevice[3]), "D");
  EXPECT_EQ(Sld_GetSliderType(p().sldLevel[0]), JIX_ST_LVL_TARGET_STAR);
}

// An absolute level change shows the target levels through the target
// item's own trim factors.
TEST_F(PanelDevices, AnAbsoluteLevelChangeShowsItsTargetLevelsThroughTheItemsTrim) {
  tyAud& a = aAud[nAud_];
  useDevices(a, {"A", "B"});
  a.fTrimFactor[1] = 0.5f;
  tySub& lc = aSub[nLC_];
  lc.nLCAbsRel = 0;
  lc.bLCTargetIsF = true;
  lc.nLCSubPtr = nSub_;
  lc.nLCAudPtr = nAud_;
  lc.fLCReqdLevel[0] = lc.fLCReqdLevel[1] = 0.25f;
  setDevFadersForLC(0, nLC_);
  EXPECT_EQ(Sld_GetSliderType(p().sldLevel[0]), JIX_ST_LEVEL_DB);
  EXPECT_EQ(Sld_GetValue(p().sldLevel[0]), levelToSliderValue(0.25f, 1.0f));
  EXPECT_EQ(Sld_GetValue(p().sldLevel[1]), levelToSliderValue(0.25f, 0.5f));
  EXPECT_NE(Sld_GetValue(p().sldLevel[0]), Sld_GetValue(p().sldLevel[1]));
}

}  // namespace

namespace {

// An audio file on six devices: the pan column becomes the level faders of
// devices 4 and 5, at their levels, nothing pans and the rows are labelled
// with the first four names; an item on three devices then gets its pan
// column back.
TEST_F(PanelDevices, AnAudioFileOnSixDevicesLendsItsPanColumnAndGetsItBack) {
  run(100);  // the cue to go is opened: its channels on D0
  tyAud& a = aAud[nAud_];
  useDevices(a, {"A", "B", "C", "D", "E", "F"});
  a.bDisplayPan = {};
  a.bDisplayPan[0] = true;
  // A ready item without a fade-in stands at its levels.
  a.fBVLevel[0] = a.fCurrLevel[0] = 0.25f;
  a.fBVLevel[4] = a.fCurrLevel[4] = 0.5f;
  setDevFadersForAud(0, nAud_);
  EXPECT_EQ(gaDispPanel[0].nLastDevNo, 5);
  EXPECT_EQ(Sld_GetSliderType(p().sldPan[0]), JIX_ST_LEVEL_DB) << "device 4's fader in the pan column";
  EXPECT_EQ(Sld_GetMax(p().sldPan[0]), 10000);
  EXPECT_EQ(Sld_GetValue(p().sldPan[0]), levelToSliderValue(0.5f, a.fTrimFactor[4]));
  EXPECT_EQ(Sld_GetValue(p().sldLevel[0]), levelToSliderValue(0.25f, a.fTrimFactor[0]));
  EXPECT_TRUE(shown(p().sldPan[0]));
  EXPECT_TRUE(shown(p().sldPan[1]));
  EXPECT_FALSE(shown(p().sldPan[2])) << "no device 6";
  EXPECT_FALSE(shown(p().sldPan[3]));
  EXPECT_FALSE(Sld_GetEnabled(p().sldPan[0])) << "no channel of the file is open on device 4";
  EXPECT_EQ(guiGetGadgetText(p().lblDevice[0]), "A");
  EXPECT_EQ(guiGetGadgetText(p().lblDevice[3]), "D");

  useDevices(a, {"A", "B", "C"});
  setDevFadersForAud(0, nAud_);
  EXPECT_EQ(Sld_GetSliderType(p().sldPan[0]), JIX_ST_PAN);
  EXPECT_EQ(Sld_GetMax(p().sldPan[0]), 1000);
  EXPECT_TRUE(shown(p().sldPan[0]));
  EXPECT_FALSE(shown(p().sldPan[1])) << "a one-channel device does not pan";
}

}  // namespace
