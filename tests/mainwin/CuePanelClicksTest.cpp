// What the operator does on a display panel besides the transport buttons,
// during a show on the WAV-file device and the virtual clock, offscreen: a
// list file's fader moved before the file starts stays where it was put and
// the file is heard at that level; Shuffle, offered only for a list in
// random order, draws a new play order that the Go then plays; a click on a panel's cue label or type icon makes that cue
// the one to go; and Rewind starts a memo or a timecode over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "CuePanelFixture.h"
#include "common/DisplayTexts.h"
#include "common/Levels.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/ControlStates.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/ShowWindows.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "startup/Prefs.h"
#include "platform/gui/Gui.h"
#include "platform/midi/Midi.h"
#include "playback/WorkerThreads.h"

namespace {

using audiotest::indexOf;
using audiotest::tyWav;
using showtest::framesOf;
using showtest::tyItemSpec;

constexpr int PLAY = JIX_CUE_STATE_PLAYING;
constexpr float kTone = 0.5f;

// The first frame from `from` on that holds a frame of the index file of
// base nBase (nFrames long); -1 none.
int64_t firstFrameOf(const tyWav& w, int64_t nBase, int64_t nFrames, int64_t from = 0) {
  for (int64_t f = from; f < w.frames(); f++) {
    const int64_t i = indexOf(w.at(f, 0), nBase);
    if (i >= 0 && i < nFrames) return f;
  }
  return -1;
}

class PanelClicks : public paneltest::PanelShow {
protected:
  // A playlist on the outputs given (slot d on output d, 0 dB), one item per
  // file, each at the list's level.
  int addPlaylist(int nCue, const std::vector<std::string>& outputs, const std::vector<std::string>& files) {
    const int s = addSub(nCue, "P");
    tySub& sub = aSub[s];
    for (size_t d = 0; d < outputs.size(); d++) {
      sub.sPLLogicalDev[d] = outputs[d];
      sub.sPLMastDBLevel[d] = "0";
      sub.fPLMastBVLevel[d] = 1.0f;
    }
    for (const std::string& sFile : files) aAud[addItem(s, {sFile, outputs[0]})].fRelLevel = 100.0f;
    return s;
  }
  // Outputs D0 to D(n-1), each on its pair of channels; returns their names.
  std::vector<std::string> addOutputs(int nDevices) {
    std::vector<std::string> outputs;
    for (int d = 0; d < nDevices; d++) {
      outputs.push_back("D" + std::to_string(d));
      addOutput(outputs.back(), std::to_string(2 * d + 1) + "-" + std::to_string(2 * d + 2));
    }
    return outputs;
  }
  std::vector<int> playOrderOf(int nSub) const {
    std::vector<int> v;
    for (int k = aSub[nSub].nFirstPlayIndex; k > 0; k = aAud[k].nNextPlayIndex) v.push_back(k);
    return v;
  }
  static int panelOfItem(int k) {
    for (int n = 0; n <= gnLastDispPanel && n < static_cast<int>(gaDispPanel.size()); n++)
      if (gaDispPanel[n].nAudPtr == k) return n;
    return -1;
  }
  static int panelOfCue(int q) {
    for (int n = 0; n <= gnLastDispPanel && n < static_cast<int>(gaDispPanel.size()); n++)
      if (gaDispPanel[n].nCuePtr == q) return n;
    return -1;
  }
  static bool shown(int g) { return !guiGadgetHidden(g); }
  // Q1 a memo shown for 3 s ("House lights") with Q2 a file after it, on
  // Front; Q1's index (the memo is its first sub-cue).
  int addThreeSecondMemoCue() {
    addOutput("Front", "1-2");
    const int q1 = addCue("Q1");
    const int s = addSub(q1, "E");
    aSub[s].sSubDescr = "House lights";
    aSub[s].bMemoContinuous = false;
    aSub[s].nMemoDisplayTime = 3000;
    aSub[s].sMemoRTFText = "{\\rtf1 Curtain}";
    addAudioSub(addCue("Q2"), tyItemSpec{indexTone("Q2.wav", framesOf(1000))});
    return q1;
  }
};

// ---- A list file's fader before the file starts.

struct tyListLayout {
  const char* sName;
  int nDevices;  // outputs D0.. of the list
  int nDev;      // the device whose fader the operator moves
};
// The device rows of the panel, and the pan column holding level faders.
const tyListLayout kLayouts[] = {
    {"OneRowPerDevice", 1, 0},
    {"SecondColumnOfLevelFaders", 5, 4},
};
void PrintTo(const tyListLayout& t, std::ostream* os) { *os << t.sName; }

class ListFader : public PanelClicks, public ::testing::WithParamInterface<tyListLayout> {};

// While the first file plays, the operator lowers a device of the second on
// its panel: the playing file is not touched, the fader stays there through
// the refreshes and a new fill of the panel until the file starts, and the
// file is then heard at that level on that device only.
TEST_P(ListFader, AFaderMovedBeforeTheFileStartsStaysAndIsHeard) {
  const tyListLayout& t = GetParam();
  const std::vector<std::string> outputs = addOutputs(t.nDevices);
  const int q1 = addCue("Q1");
  const int s = addPlaylist(q1, outputs,
                            {constTone("L1.wav", framesOf(2000), kTone), constTone("L2.wav", framesOf(2000), kTone)});
  // In random order, so that the list is not one gapless stream: each file
  // has its own channels.
  aSub[s].bPLRandom = true;
  ASSERT_NO_FATAL_FAILURE(openAndGo(q1, PLAY));
  run(200);
  const std::vector<int> order = playOrderOf(s);
  ASSERT_EQ(order.size(), 2u);
  const int k2 = order[1];
  const int n = panelOfItem(k2);
  ASSERT_GE(n, 0) << "the second file has its panel while the first plays";
  const tyPnlVars& p = gaPnlVars[n];
  const tyDispPanel& d = gaDispPanel[n];
  const int sld = t.nDev < gnPnlDevRows ? p.sldLevel[t.nDev] : p.sldPan[t.nDev - gnPnlDevRows];
  ASSERT_TRUE(shown(Sld_GetCanvas(sld)));
  EXPECT_EQ(Sld_GetValue(sld), levelToSliderValue(1.0f, 1.0f)) << "at the list's 0 dB before the move";

  clickSliderAt(sld, aSldVars[sld].nCanvasWidth / 3);
  const int64_t fMoved = frame();
  const int v = Sld_GetValue(sld);
  const float f = sliderValueToLevel(v, 1.0f);
  ASSERT_LT(f, 0.8f);
  ASSERT_GT(f, 0.01f);
  run(400);
  const int nWaiting = aAud[k2].nAudState;
  ASSERT_TRUE(nWaiting == JIX_CUE_STATE_PL_READY || nWaiting < JIX_CUE_STATE_FADING_IN)
      << "the second file has not started yet: " << decodeCueStateL(nWaiting);
  // The refresh shows the level set on the panel, through the fader law
  // (whose round trip may move the pointer a few steps), not the list's.
  EXPECT_EQ(Sld_GetValue(sld), levelToSliderValue(f, 1.0f)) << "the refresh leaves the fader where it was put";
  EXPECT_NEAR(Sld_GetValue(sld), v, 20);
  EXPECT_FLOAT_EQ(d.fDevLevel[t.nDev], f);
  EXPECT_NEAR(Sld_GetLevel(sld), f, 1e-6);
  // The panel is filled again (as when the panels are reassigned): the fill
  // shows the waiting file at the level set for it, in either layout, as the
  // refresh does.
  refreshDispPanel(q1, s, k2, 1);
  const int nFilled = Sld_GetValue(sld);
  EXPECT_EQ(nFilled, levelToSliderValue(f, 1.0f)) << "the fill keeps the fader where it was put";
  run(100);
  const int nWaiting2 = aAud[k2].nAudState;
  ASSERT_TRUE(nWaiting2 == JIX_CUE_STATE_PL_READY || nWaiting2 < JIX_CUE_STATE_FADING_IN);
  EXPECT_EQ(Sld_GetValue(sld), levelToSliderValue(f, 1.0f)) << "the refresh does not lose the level set on the panel";
  EXPECT_NEAR(Sld_GetLevel(sld), f, 1e-6);
  EXPECT_TRUE(picture(std::string("panel-list-fader-") + t.sName + ".png"));
  RecordProperty("fader_value", v);
  RecordProperty("fader_value_after_fill", nFilled);

  ASSERT_TRUE(runUntil([&] { return aAud[k2].nAudState == PLAY; }, 2000));
  const int64_t fStarted = frame();
  run(600);
  const tyWav w = heard();
  EXPECT_NEAR(w.at(fMoved + framesOf(200), 2 * t.nDev), kTone, 1e-3) << "the playing file keeps its level";
  const int64_t fLater = fStarted + framesOf(400);
  EXPECT_NEAR(w.at(fLater, 2 * t.nDev), kTone * f, 2e-3) << "the moved device at its fader's level";
  if (t.nDevices > 1) {
    EXPECT_NEAR(w.at(fLater, 0), kTone, 1e-3) << "device 0 left at the list's level";
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ListFader, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.sName); });

// A list file on five devices has its level faders in two columns (devices 4
// on in the pan column). The base marks show the list's level: a fader the
// operator moves leaves its mark there, in either column, also when the
// panel is filled again.
TEST_F(PanelClicks, TheLevelMarksOfBothColumnsStayAtTheListsLevel) {
  const int q1 = addCue("Q1");
  const int s = addPlaylist(q1, addOutputs(5),
                            {constTone("L1.wav", framesOf(3000), kTone), constTone("L2.wav", framesOf(3000), kTone)});
  aSub[s].bPLRandom = true;  // each file on its own channels, as above
  ASSERT_NO_FATAL_FAILURE(openAndGo(q1, PLAY));
  run(200);
  const int k1 = playOrderOf(s).at(0);
  const int n = panelOfItem(k1);
  ASSERT_GE(n, 0);
  ASSERT_GE(gaDispPanel[n].nLastDevNo, gnPnlDevRows) << "the level faders stand in two columns";
  const tyPnlVars& p = gaPnlVars[n];
  const int nListMark = levelToSliderValue(1.0f, 1.0f);
  const int aFaders[] = {p.sldLevel[0], p.sldPan[0]};  // devices 0 and 4
  for (const int sld : aFaders) {
    ASSERT_TRUE(shown(Sld_GetCanvas(sld)));
    ASSERT_EQ(aSldVars[sld].nBaseValue, nListMark);
    clickSliderAt(sld, aSldVars[sld].nCanvasWidth / 3);
    ASSERT_LT(Sld_GetValue(sld), nListMark) << "the click lowered the fader";
    EXPECT_EQ(aSldVars[sld].nBaseValue, nListMark) << "the move leaves the mark";
  }
  refreshDispPanel(q1, s, k1, 1);
  for (const int sld : aFaders) {
    EXPECT_LT(Sld_GetValue(sld), nListMark) << "the fader stays where it was put";
    EXPECT_EQ(aSldVars[sld].nBaseValue, nListMark) << "the new fill leaves the mark at the list's level";
  }
}

// ---- Shuffle.

// A list in random order that has not started offers Shuffle on the panel of
// its first file: each press draws a new order, the panel then shows the new
// first file, and the Go plays that file first. Once it plays, Shuffle is off.
TEST_F(PanelClicks, ShuffleDrawsTheOrderThatTheGoPlays) {
  addOutput("Front", "1-2");
  const int q1 = addCue("Q1");
  const int64_t nLen = framesOf(400);
  std::vector<std::string> files;
  for (int i = 0; i < 5; i++) files.push_back(indexTone("R" + std::to_string(i) + ".wav", nLen, (i + 1) * 1000000));
  const int s = addPlaylist(q1, {"Front"}, files);
  aSub[s].bPLRandom = true;
  openShow();
  run(100);
  ASSERT_EQ(gaDispPanel[0].nCuePtr, q1);
  const std::vector<int> before = playOrderOf(s);
  ASSERT_EQ(before.size(), 5u);
  EXPECT_EQ(gaDispPanel[0].nAudPtr, before[0]);
  const int btn = gaPnlVars[0].btnShuffle;
  ASSERT_FALSE(guiGadgetDisabled(btn)) << "the first file has not started";

  // A new random order may start with the same file: press until it does not.
  std::vector<int> after = before;
  for (int i = 0; i < 30 && after[0] == before[0]; i++) {
    clickGadget(btn);
    run(40);
    after = playOrderOf(s);
    ASSERT_EQ(after.size(), 5u);
  }
  ASSERT_NE(after[0], before[0]);
  std::vector<int> a = after, b = before;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, b) << "the same files in another order";
  for (size_t i = 0; i < after.size(); i++) EXPECT_EQ(aAud[after[i]].nPlayNo, static_cast<int>(i) + 1);
  // The panels are assigned again shortly after.
  EXPECT_TRUE(runUntil([&] { return gaDispPanel[0].nAudPtr == after[0]; }, 1500)) << "the panel shows the new first file";
  EXPECT_EQ(guiGetGadgetText(gaPnlVars[0].lblSoundCue), "  Q1 (" + std::to_string(aAud[after[0]].nAudNo) + ")");
  EXPECT_TRUE(picture("panel-shuffled.png"));
  RecordProperty("first_file", aAud[after[0]].nAudNo);

  go();
  ASSERT_TRUE(runUntil([&] { return aAud[after[0]].nAudState == PLAY; }, 600));
  run(100);
  EXPECT_TRUE(guiGadgetDisabled(gaPnlVars[panelOfItem(after[0])].btnShuffle)) << "no Shuffle once the list plays";
  ASSERT_TRUE(runUntil([&] { return aAud[after[1]].nAudState == PLAY; }, 1500));
  run(300);
  const tyWav w = heard();
  int64_t fFirst = 0;
  while (fFirst < w.frames() && w.at(fFirst, 0) == 0.0f) fFirst++;
  ASSERT_LT(fFirst, w.frames()) << "the list is heard";
  const int64_t i0 = indexOf(w.at(fFirst, 0), aAud[after[0]].nAudNo * 1000000);
  EXPECT_TRUE(i0 >= 0 && i0 < nLen) << "first the new first file, not the old one: index " << i0;
  const int64_t at1 = firstFrameOf(w, aAud[after[1]].nAudNo * 1000000, nLen);
  EXPECT_GT(at1, fFirst) << "then the new second";
}

// A list that plays in its own order has nothing to shuffle: its Shuffle
// stays off whatever the switch is set to, while a list in random order
// keeps it through the same choices.
TEST_F(PanelClicks, ShuffleIsOfferedOnlyForAListInRandomOrder) {
  addOutput("Front", "1-2");
  const int q1 = addCue("Q1");
  const int q2 = addCue("Q2");
  std::vector<std::string> files;
  for (int i = 0; i < 3; i++) files.push_back(indexTone("S" + std::to_string(i) + ".wav", framesOf(400), (i + 1) * 1000000));
  const int sInOrder = addPlaylist(q1, {"Front"}, files);
  const int sRandom = addPlaylist(q2, {"Front"}, files);
  aSub[sRandom].bPLRandom = true;
  openShow();
  run(100);
  for (const int s : {sInOrder, sRandom}) {
    const bool bRandom = aSub[s].bPLRandom;
    SCOPED_TRACE(bRandom ? "random order" : "own order");
    const int n = panelOfItem(playOrderOf(s).at(0));
    ASSERT_GE(n, 0);
    const tyPnlVars& p = gaPnlVars[n];
    ASSERT_EQ(guiCountGadgetItems(p.cboSwitch), 2) << "File and Cue";
    EXPECT_EQ(guiGadgetDisabled(p.btnShuffle), !bRandom) << "as filled";
    for (const int nChoice : {1, 0}) {  // Cue, then File again
      guiSetGadgetState(p.cboSwitch, nChoice);
      pumpEvents();
      EXPECT_EQ(gaDispPanel[n].nSwitchScope, nChoice == 1 ? 100 : 300);
      EXPECT_EQ(guiGadgetDisabled(p.btnShuffle), !bRandom) << "with the switch on " << (nChoice == 1 ? "Cue" : "File");
    }
  }
}

// With the switch on the whole cue the buttons act on all of it: Shuffle on
// the panel of the cue's audio file draws a new order for the cue's list in
// random order, and stays offered there when the panels are filled again.
TEST_F(PanelClicks, ShuffleOnTheWholeCueDrawsTheOrderOfItsList) {
  addOutput("Front", "1-2");
  const int q1 = addCue("Q1");
  const int f = addAudioSub(q1, tyItemSpec{indexTone("F.wav", framesOf(400))});
  std::vector<std::string> files;
  for (int i = 0; i < 4; i++) files.push_back(indexTone("W" + std::to_string(i) + ".wav", framesOf(400), (i + 1) * 1000000));
  const int s = addPlaylist(q1, {"Front"}, files);
  aSub[s].bPLRandom = true;
  openShow();
  run(100);
  ASSERT_EQ(gaDispPanel[0].nSubPtr, f);
  const tyPnlVars& p = gaPnlVars[0];
  ASSERT_EQ(guiCountGadgetItems(p.cboSwitch), 2) << "Sub and Cue";
  guiSetGadgetState(p.cboSwitch, 1);
  pumpEvents();
  ASSERT_EQ(gaDispPanel[0].nSwitchScope, 100);
  const std::vector<int> before = playOrderOf(s);
  std::vector<int> after = before;
  for (int i = 0; i < 30 && after == before; i++) {
    ASSERT_FALSE(guiGadgetDisabled(p.btnShuffle)) << "offered for the cue's list at press " << i;
    clickGadget(p.btnShuffle);
    run(40);
    after = playOrderOf(s);
  }
  EXPECT_NE(after, before) << "the list has a new order";
  EXPECT_TRUE(runUntil([&] { return gaDispPanel[1].nAudPtr == after.at(0); }, 1500)) << "its panel shows the new first file";
  EXPECT_EQ(gaDispPanel[0].nSwitchScope, 100);
  EXPECT_FALSE(guiGadgetDisabled(p.btnShuffle)) << "still offered after the panels are filled again";
}

// ---- The cue label and the type icon.

struct tyGoToClick {
  const char* sName;
  int tyPnlVars::*pGadget;
};
const tyGoToClick kGoToClicks[] = {
    {"CueLabel", &tyPnlVars::lblSoundCue},
    {"TypeIcon", &tyPnlVars::imgType},
};
void PrintTo(const tyGoToClick& t, std::ostream* os) { *os << t.sName; }

// With tool tips on, which announce what the click does.
class GoToClick : public PanelClicks, public ::testing::WithParamInterface<tyGoToClick> {
protected:
  void SetUp() override {
    PanelClicks::SetUp();
    bToolTips_ = gbShowToolTips;
    gbShowToolTips = true;
  }
  void TearDown() override {
    gbShowToolTips = bToolTips_;
    PanelClicks::TearDown();
  }
  bool bToolTips_ = false;
};

// While Q1 plays, a click on Q3's panel makes Q3 the cue to go: the Go
// button says so, and the next Go plays Q3, not Q2.
TEST_P(GoToClick, MakesThePanelsCueTheCueToGo) {
  const tyGoToClick& t = GetParam();
  addOutput("Front", "1-2");
  const int q1 = addCue("Q1");
  addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(4000))});
  const int q2 = addCue("Q2");
  addAudioSub(q2, tyItemSpec{indexTone("Q2.wav", framesOf(2000), 2000000)});
  const int q3 = addCue("Q3");
  addAudioSub(q3, tyItemSpec{indexTone("Q3.wav", framesOf(2000), 3000000)});
  ASSERT_NO_FATAL_FAILURE(openAndGo(q1, PLAY));
  run(grGeneralOptions.nDoubleClickTime + 100);
  ASSERT_EQ(gnCueToGo, q2);
  const int n3 = panelOfCue(q3);
  ASSERT_GE(n3, 0) << "every cue still to play has its panel";
  const int g = gaPnlVars[n3].*t.pGadget;
  EXPECT_EQ(guiGetGadgetToolTip(g), "Go To Cue Q3");
  clickGadget(g);
  EXPECT_EQ(gnCueToGo, q3);
  run(100);
  EXPECT_EQ(aCue[q1].nCueState, PLAY) << "the click plays nothing";
  EXPECT_LT(aCue[q3].nCueState, JIX_CUE_STATE_FADING_IN);
  EXPECT_EQ(getToolBarBtnCaption(JIX_TBMB_GO).rfind("Q3 - Go!", 0), 0u) << getToolBarBtnCaption(JIX_TBMB_GO);
  EXPECT_TRUE(picture(std::string("panel-goto-") + t.sName + ".png"));
  const int64_t fGo = go();
  ASSERT_TRUE(reaches(q3, PLAY, 300));
  run(300);
  const tyWav w = heard();
  EXPECT_GE(firstFrameOf(w, 3000000, framesOf(2000), fGo), fGo) << "Q3 is heard after the Go";
  EXPECT_EQ(firstFrameOf(w, 2000000, framesOf(2000)), -1) << "Q2 is never heard";
}

INSTANTIATE_TEST_SUITE_P(Gadgets, GoToClick, ::testing::ValuesIn(kGoToClicks),
                         [](const auto& info) { return std::string(info.param.sName); });

// ---- Rewind on a memo.

// A memo shown for 3 s: Rewind 1.5 s in starts its time over, so the memo
// is still up when its first 3 s are past and ends 3 s after the Rewind.
TEST_F(PanelClicks, RewindStartsAMemoOver) {
  const int q1 = addThreeSecondMemoCue();
  const int s = aCue[q1].nFirstSubIndex;
  ASSERT_NO_FATAL_FAILURE(openAndGo(q1, PLAY));
  ASSERT_EQ(gaDispPanel[0].nSubPtr, s);
  const tyPnlVars& p = gaPnlVars[0];
  const int64_t fGo = frame();
  run(1500);
  ASSERT_TRUE(shown(p.btnRewind)) << "a memo with a running time offers Rewind";
  const int nBefore = Sld_GetValue(p.sldProgress);
  EXPECT_GE(nBefore, 1300);
  clickGadget(p.btnRewind);
  const int64_t fRewound = frame();
  run(500);
  const int nAfter = Sld_GetValue(p.sldProgress);
  EXPECT_LT(nAfter, 800) << "the progress starts over";
  EXPECT_GE(nAfter, 300);
  EXPECT_TRUE(picture("panel-memo-rewound.png"));
  RecordProperty("progress_before", nBefore);
  RecordProperty("progress_after", nAfter);
  // Past the memo's first 3 s it is still up.
  runUntil([&] { return frame() - fGo >= framesOf(3400); }, 2000);
  EXPECT_EQ(aSub[s].nSubState, PLAY);
  EXPECT_TRUE(guiIsWindow(WE1) && !guiWindowHidden(WE1)) << "the memo is still shown";
  ASSERT_TRUE(runUntil([&] { return aSub[s].nSubState >= JIX_CUE_STATE_COMPLETED; }, 3000));
  const int64_t nEndMs = (frame() - fRewound) * 1000 / showtest::kRate;
  EXPECT_NEAR(static_cast<double>(nEndMs), 3000.0, 100.0) << "it ends its display time after the Rewind";
}

// A memo paused 1 s in, its progress bar let go at about half its 3 s: the
// bar stays where it was let go while the memo waits, and the memo goes on
// from there when it is resumed.
TEST_F(PanelClicks, APausedMemosProgressBarStaysWhereItIsLetGo) {
  const int q1 = addThreeSecondMemoCue();
  const int s = aCue[q1].nFirstSubIndex;
  ASSERT_NO_FATAL_FAILURE(openAndGo(q1, PLAY));
  ASSERT_EQ(gaDispPanel[0].nSubPtr, s);
  const tyPnlVars& p = gaPnlVars[0];
  run(1000);
  clickGadget(p.btnPause);
  run(100);
  ASSERT_EQ(aSub[s].nSubState, JIX_CUE_STATE_PAUSED);
  const int sld = p.sldProgress;
  const int cvs = Sld_GetCanvas(sld);
  const int y = aSldVars[sld].nHalfHeight;
  guiInjectMouse(cvs, GUI_INJECT_PRESS, aSldVars[sld].nCanvasWidth / 2, y, GUI_BUTTON_LEFT);
  pumpEvents();
  guiInjectMouse(cvs, GUI_INJECT_RELEASE, aSldVars[sld].nCanvasWidth / 2, y, GUI_BUTTON_LEFT);
  pumpEvents();
  mainThreadTurn();
  const int v = Sld_GetValue(sld);
  ASSERT_GT(v, 1200) << "let go beyond the place it was paused at";
  ASSERT_LT(v, 2700);
  run(300);
  EXPECT_EQ(aSub[s].nSubState, JIX_CUE_STATE_PAUSED);
  EXPECT_NEAR(Sld_GetValue(sld), v, 40) << "the bar stays where it was let go";
  ASSERT_TRUE(shown(p.btnPlay));
  clickGadget(p.btnPlay);
  run(300);
  EXPECT_EQ(aSub[s].nSubState, PLAY);
  EXPECT_NEAR(Sld_GetValue(sld), v + 300, 150) << "resumed from where the bar was let go";
}

// ---- Rewind on a timecode sub-cue.

using Bytes = std::vector<std::uint8_t>;

// The timecode goes out on a port of the MIDI layer's loopback, which keeps
// every send.
class TimecodePanel : public PanelClicks {
protected:
  static constexpr const char* kPort = "TC Out";
  void TearDown() override {
    closeMTCCuesPortAndWait(2000);
    resetMTCSendSettings();
    clearArrayCueForMTC();
    closeMidiPorts();
    gaMidiOutDevice.clear();
    gaMidiInDevice.clear();
    gnNumMidiOutDevs = gnNumMidiInDevs = 0;
    gnMidiSendState = 0;
    PanelClicks::TearDown();
  }
  // The production is loaded once as it stands; the control-send device TC
  // is then added and bound to the port in the device map, as the operator
  // does in the device editor, and the timecode cue appended; the second
  // load reads both. (A first load that met the device would stop at the
  // device-map check and wait for the operator.)
  int loadWithTimecodeCue() {
    load();
    tyCtrlSendLogicalDev& dev = grProd.aCtrlSendLogicalDevs[0];
    dev.sLogicalDev = "TC";
    dev.nDevType = JIX_DEVTYPE_MIDI_OUT;
    dev.bForMTC = true;
    createMissingCtrlSendDevsForDevMap(grProd.nDevMapCPtr);
    for (int d = gaDevMap[grProd.nDevMapCPtr].nFirstDevIndex; d >= 0; d = gaDev[d].nNextDevIndex)
      if (gaDev[d].nDevGrp == JIX_DEVGRP_CTRL_SEND && gaDev[d].sLogicalDev == "TC") {
        gaDev[d].nPhysDevPtr = getMidiOutPortNo(kPort, false);
        gaDev[d].sPhysicalDev = kPort;
        gaDev[d].bDummy = false;
      }
    EXPECT_NE(writeXMLDevMapFile(grProd.sDevMapName, grProd.sProdId, false, false), "");
    const int q = addCue("Q2");
    const int u = addSub(q, "U");
    aSub[u].nMTCStartTime = 1 << 24;  // 01:00:00:00
    aSub[u].nMTCFrameRate = 2;        // 25 frames a second
    aSub[u].nMTCPreRoll = 0;
    aSub[u].nMTCDuration = 20000;
    takeBoxes();
    load();
    EXPECT_EQ(takeBoxes(), "");
    return q;
  }
  static std::vector<Bytes> sent() {
    std::vector<Bytes> a;
    for (const MidiLoopbackSend& m : midiLoopbackSends()) a.push_back(m.bytes);
    return a;
  }
  static std::vector<size_t> fullFrames() {
    std::vector<size_t> v;
    const std::vector<Bytes> a = sent();
    for (size_t i = 0; i < a.size(); i++)
      if (a[i].size() == 10 && a[i][0] == 0xF0) v.push_back(i);
    return v;
  }
  // The eight quarter frames of a time at 25 frames a second.
  static std::vector<Bytes> quarterFrames(int h, int m, int sec, int f) {
    const int aData[8] = {f & 15, 0x10 | f >> 4, 0x20 | (sec & 15), 0x30 | sec >> 4,
                          0x40 | (m & 15), 0x50 | m >> 4, 0x60 | (h & 15), 0x70 | (h >> 4 | 2)};
    std::vector<Bytes> a;
    for (int d : aData) a.push_back({0xF1, static_cast<std::uint8_t>(d)});
    return a;
  }
};

// A timecode from 01:00:00:00 runs for a while; Rewind on its panel sends a
// full frame of 01:00:00:00 again, and the quarter frames go on from there
// while the sub-cue plays on.
TEST_F(TimecodePanel, RewindSendsTheTimecodeBackToItsStart) {
  midiLoopbackUse({kPort});
  loadArrayMidiDevs();
  openWinmm();
  addOutput("Front", "1-2");
  const int q1 = addCue("Q1");
  addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(200))});
  const int q2 = loadWithTimecodeCue();
  ASSERT_EQ(getMTCCuesPortNo(), getMidiOutPortNo(kPort, false));
  ASSERT_EQ(gnMidiSendState, 1);
  gbMainFormLoaded = false;
  WMN_Form_Load();
  ASSERT_TRUE(guiIsWindow(WMN));
  mainThreadTurn();
  run(100);
  go();
  ASSERT_TRUE(reaches(q1, JIX_CUE_STATE_COMPLETED, 1000));
  run(grGeneralOptions.nDoubleClickTime + 100);
  ASSERT_EQ(gnCueToGo, q2);
  midiLoopbackClearSends();
  go();
  ASSERT_TRUE(reaches(q2, PLAY, 300));
  run(700);  // past the reassignment of the panels after Q1's end
  const int n = panelOfCue(q2);
  ASSERT_GE(n, 0);
  const tyPnlVars& p = gaPnlVars[n];
  // Real time paces the timecode: wait for a few sets of quarter frames.
  ASSERT_TRUE(stepUntilInRealTime([] { return sent().size() >= 1 + 8 * 4; }, 5000));
  ASSERT_EQ(fullFrames().size(), 1u);
  const Bytes kStartFrame{0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x00, 0x00, 0x00, 0xF7};
  EXPECT_EQ(sent()[0], kStartFrame);
  ASSERT_TRUE(shown(p.btnRewind)) << "a timecode offers Rewind";
  ASSERT_FALSE(guiGadgetDisabled(p.btnRewind)) << "while it plays";

  clickGadget(p.btnRewind);
  EXPECT_EQ(aSub[aCue[q2].nFirstSubIndex].nSubPosition, 0);
  // The port takes the bytes on its own thread.
  ASSERT_TRUE(stepUntilInRealTime([] { return fullFrames().size() >= 2; }, 5000)) << "Rewind sends a full frame";
  const std::vector<size_t> frames = fullFrames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(sent()[frames[1]], kStartFrame) << "of the start time";
  ASSERT_TRUE(stepUntilInRealTime([&] { return sent().size() >= frames[1] + 1 + 8; }, 5000));
  const std::vector<Bytes> a = sent();
  const std::vector<Bytes> next(a.begin() + static_cast<std::ptrdiff_t>(frames[1]) + 1,
                                a.begin() + static_cast<std::ptrdiff_t>(frames[1]) + 9);
  EXPECT_EQ(next, quarterFrames(1, 0, 0, 0)) << "the quarter frames go on from the start";
  EXPECT_EQ(aCue[q2].nCueState, PLAY);
  EXPECT_TRUE(picture("panel-timecode-rewound.png"));
  RecordProperty("sends_before_rewind", static_cast<int>(frames[1]));
}

}  // namespace

// ---- A single panel's refresh.

// A refresh noted for a playing cue reaches that cue's panel once the control
// thread's next pass has passed it to the main thread. Once a production open
// has taken every panel's cue away, no refresh fills a panel, not even one
// asked for with no cue noted (which matched every panel left without a cue).
TEST_F(PanelClicks, APanelRefreshReachesOnlyTheNotedCuesPanel) {
  addOutput("Front", "1-2");
  const int q1 = addCue("Q1");
  const int s1 = addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(4000))});
  ASSERT_NO_FATAL_FAILURE(openAndGo(q1, PLAY));
  run(600);
  const int n1 = panelOfCue(q1);
  ASSERT_GE(n1, 0);

  gaPnlVars[n1].nSubPtr = -1;  // forgotten, so that only a refresh of this panel sets it again
  gnRefreshDispCuePtr = q1;
  gnRefreshDispSubPtr = s1;
  gnRefreshDispAudPtr = aSub[s1].nFirstAudIndex;
  gbCallRefreshDispPanel = true;
  run(100);
  EXPECT_FALSE(gbCallRefreshDispPanel);
  EXPECT_EQ(gaPnlVars[n1].nSubPtr, s1) << "the noted cue's panel was refreshed";

  setDispPanelCuesToNone();  // as an open does before the panels are assigned again
  gaPnlVars[n1].nSubPtr = -1;
  for (const int nCue : {-1, q1}) {
    gnRefreshDispCuePtr = nCue;
    gnRefreshDispSubPtr = nCue < 0 ? -1 : s1;
    gnRefreshDispAudPtr = -1;
    gbCallRefreshDispPanel = true;
    run(100);
    EXPECT_EQ(gaPnlVars[n1].nSubPtr, -1) << "no panel is filled for cue " << nCue;
  }
  EXPECT_EQ(aCue[q1].nCueState, PLAY);
}

// ---- The switch combo of a list's panel.

// A list's panel offers File, Sub and Cue when its cue has another sub-cue.
// With File chosen, Stop on a file that has a next one stops that file and
// the list goes on; with Sub chosen, kept on the file, Stop stops the list
// and leaves the cue's other sub-cue playing.
TEST_F(PanelClicks, TheSwitchChoosesWhatStopOnAListsPanelStops) {
  addOutput("Front", "1-2");
  const int q1 = addCue("Q1");
  const int64_t nLen = framesOf(3000);
  std::vector<std::string> files;
  for (int i = 0; i < 3; i++) files.push_back(indexTone("L" + std::to_string(i) + ".wav", nLen, (i + 1) * 1000000));
  const int s = addPlaylist(q1, {"Front"}, files);
  const int f = addAudioSub(q1, tyItemSpec{indexTone("F.wav", framesOf(5000), 9000000), "Front"});
  openShow();
  run(100);
  go();
  const std::vector<int> order = playOrderOf(s);
  ASSERT_EQ(order.size(), 3u);
  ASSERT_TRUE(runUntil([&] { return aAud[order[0]].nAudState == PLAY; }, 600));
  run(100);
  int n = panelOfItem(order[0]);
  ASSERT_GE(n, 0);
  const int cbo = gaPnlVars[n].cboSwitch;
  ASSERT_TRUE(shown(cbo));
  ASSERT_EQ(guiCountGadgetItems(cbo), 3);
  EXPECT_EQ(guiGetGadgetItemText(cbo, 0), Lang("Common", "File"));
  EXPECT_EQ(guiGetGadgetItemText(cbo, 1), Lang("Common", "Sub"));
  EXPECT_EQ(guiGetGadgetItemText(cbo, 2), Lang("Common", "Cue"));

  clickGadget(gaPnlVars[n].btnStop);
  ASSERT_TRUE(runUntil([&] { return aAud[order[1]].nAudState == PLAY; }, 1500)) << "the list goes on";
  EXPECT_FALSE(isActiveState(aAud[order[0]].nAudState)) << "the first file stopped";
  EXPECT_EQ(aAud[aSub[f].nFirstAudIndex].nAudState, PLAY);

  ASSERT_TRUE(runUntil([&] { return panelOfItem(order[1]) >= 0; }, 1500));
  run(100);
  n = panelOfItem(order[1]);
  const int cbo2 = gaPnlVars[n].cboSwitch;
  // Chosen as the drop-down's list chooses it, not by the Down key: with the
  // main window's keys in force (an earlier test of the program may have set
  // them up) Down is the window's cue-list key, and the box never sees it.
  guiSetGadgetState(cbo2, 1);
  pumpEvents();
  mainThreadTurn();
  EXPECT_EQ(gaDispPanel[n].nSwitchScope, 200);
  EXPECT_EQ(aAud[order[1]].nPnlSwitchScope, 200) << "kept on the file";
  EXPECT_EQ(aAud[order[1]].nPnlSwitchIndex, 1);
  clickGadget(gaPnlVars[n].btnStop);
  ASSERT_TRUE(runUntil([&] { return !isActiveState(aSub[s].nSubState); }, 1500)) << "the whole list stops";
  EXPECT_FALSE(isActiveState(aAud[order[2]].nAudState)) << "its last file does not start";
  EXPECT_EQ(aAud[aSub[f].nFirstAudIndex].nAudState, PLAY) << "the cue's other sub-cue plays on";
}

// The last file of a list is filled into its panel while it waits for its
// turn; once it plays, Fade out is on offer and, as the list does not repeat,
// fades the whole list over the list's fade-out time, the file ending with
// the fade.
TEST_F(PanelClicks, FadeOutOnAListsLastFileFadesTheListOverItsTime) {
  addOutput("Front", "1-2");
  const int q1 = addCue("Q1");
  const int64_t nLen = framesOf(3000);
  const int s = addPlaylist(q1, {"Front"}, {indexTone("L0.wav", nLen, 1000000), indexTone("L1.wav", nLen, 2000000)});
  aSub[s].nPLFadeOutTime = 800;
  openShow();
  run(100);
  const std::vector<int> order = playOrderOf(s);
  ASSERT_EQ(order.size(), 2u);
  go();
  ASSERT_TRUE(runUntil([&] { return aAud[order[0]].nAudState == PLAY; }, 600));
  run(100);
  // The first file plays to its end, and the last one follows.
  ASSERT_TRUE(runUntil([&] { return aAud[order[1]].nAudState == PLAY; }, 4000));
  ASSERT_TRUE(runUntil([&] { return panelOfItem(order[1]) >= 0; }, 1500));
  run(300);
  const int n = panelOfItem(order[1]);
  ASSERT_FALSE(guiGadgetDisabled(gaPnlVars[n].btnFadeOut)) << "the list's fade-out is on offer";
  const int64_t fPress = frame();
  clickGadget(gaPnlVars[n].btnFadeOut);
  EXPECT_TRUE(aSub[s].bFadeOutAsSub) << "the last file fades with the list";
  const tyAud& a = aAud[order[1]];
  EXPECT_LE(a.nRelEndAt, a.nRelFilePos + 800 + 50) << "its end moves to the end of the fade";
  ASSERT_TRUE(runUntil([&] { return !isActiveState(aSub[s].nSubState); }, 2500));
  const int64_t nMs = (frame() - fPress) * 1000 / showtest::kRate;
  EXPECT_NEAR(static_cast<double>(nMs), 800.0, 150.0) << "over the list's fade-out time";
}

// A list's first file, in a list of nFiles with a fade-out of its own: Fade
// out offered or not as it plays, and again once paused, rewound to its
// start and played again.
class PanelClicksRewound : public PanelClicks {
protected:
  void checkFadeOutOffered(int nFiles, bool bOffered) {
    addOutput("Front", "1-2");
    const int q1 = addCue("Q1");
    const int64_t nLen = framesOf(4000);
    std::vector<std::string> files;
    for (int i = 0; i < nFiles; i++) files.push_back(indexTone("L" + std::to_string(i) + ".wav", nLen, (i + 1) * 1000000));
    const int s = addPlaylist(q1, {"Front"}, files);
    aSub[s].nPLFadeOutTime = 800;
    openShow();
    run(100);
    const std::vector<int> order = playOrderOf(s);
    ASSERT_EQ(order.size(), static_cast<size_t>(nFiles));
    if (!bOffered) {
      ASSERT_LE(aAud[order[0]].nFadeOutTime, 0) << "no fade-out of its own";
    }
    go();
    ASSERT_TRUE(runUntil([&] { return aAud[order[0]].nAudState == PLAY; }, 600));
    run(300);
    const int n = panelOfItem(order[0]);
    ASSERT_GE(n, 0);
    const tyPnlVars& p = gaPnlVars[n];
    ASSERT_EQ(!guiGadgetDisabled(p.btnFadeOut), bOffered) << "as it first plays";

    clickGadget(p.btnPause);
    ASSERT_TRUE(runUntil([&] { return aAud[order[0]].nAudState == JIX_CUE_STATE_PAUSED; }, 600));
    run(100);
    clickGadget(p.btnRewind);
    run(100);
    ASSERT_EQ(aAud[order[0]].nRelFilePos, aAud[order[0]].nRelStartAt) << "back at its start";
    ASSERT_EQ(panelOfItem(order[0]), n);
    clickGadget(p.btnPlay);
    ASSERT_TRUE(runUntil([&] { return aAud[order[0]].nAudState == PLAY; }, 600));
    run(300);
    ASSERT_EQ(panelOfItem(order[0]), n);
    EXPECT_EQ(!guiGadgetDisabled(p.btnFadeOut), bOffered) << "once played again";
    EXPECT_EQ(gaDispPanel[n].bFadeOutEnabled, bOffered);
  }
};

// The list's fade-out is its last file's: the first of two offers none, also
// once rewound (a press would have cut it off, the next file starting).
TEST_F(PanelClicksRewound, AListsFirstFileWithoutAFadeOfItsOwnOffersNoFadeOut) { checkFadeOutOffered(2, false); }
// The only file of a list is its last, and offers the list's fade-out
// throughout.
TEST_F(PanelClicksRewound, AListsOnlyFileOffersTheListsFadeOut) { checkFadeOutOffered(1, true); }

// A list in random order whose cue counts down to its start (Q2, 2 s after
// Q1's start) has its order set: Shuffle stays off through the countdown,
// also after Q1 ends and the panels are filled again.
TEST_F(PanelClicks, ShuffleStaysOffWhileTheListCountsDownToItsStart) {
  addOutput("Front", "1-2");
  const int q1 = addCue("Q1");
  addAudioSub(q1, tyItemSpec{indexTone("Q1.wav", framesOf(800))});
  const int q2 = addCue("Q2", JIX_ACT_AUTO);
  aCue[q2].sAutoActCue = "Q1";
  aCue[q2].nAutoActPosn = 1;
  aCue[q2].nAutoActTime = 2000;
  std::vector<std::string> files;
  for (int i = 0; i < 3; i++) files.push_back(indexTone("C" + std::to_string(i) + ".wav", framesOf(400), (i + 1) * 1000000));
  const int s = addPlaylist(q2, {"Front"}, files);
  aSub[s].bPLRandom = true;
  ASSERT_NO_FATAL_FAILURE(openAndGo(q1, PLAY));
  ASSERT_TRUE(runUntil([&] { return aCue[q2].nCueState == JIX_CUE_STATE_COUNTDOWN_TO_START; }, 300));
  bool bQ1Ended = false;
  for (int i = 0; i < 60 && aCue[q2].nCueState == JIX_CUE_STATE_COUNTDOWN_TO_START; i++) {
    run(50);
    if (aCue[q2].nCueState != JIX_CUE_STATE_COUNTDOWN_TO_START) break;
    bQ1Ended = bQ1Ended || aCue[q1].nCueState == JIX_CUE_STATE_COMPLETED || aCue[q1].nCueState == JIX_CUE_STATE_NOT_LOADED;
    const int n = panelOfItem(playOrderOf(s).at(0));
    ASSERT_GE(n, 0);
    ASSERT_TRUE(guiGadgetDisabled(gaPnlVars[n].btnShuffle))
        << "counting down, " << (bQ1Ended ? "after Q1 ended" : "while Q1 plays");
  }
  EXPECT_TRUE(bQ1Ended) << "Q1 ended during the countdown";
}
