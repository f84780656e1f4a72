// The editor's display follows a running preview on the virtual clock: on
// each control-thread pass the shown panel's progress sliders move with the
// item and the list, its state text names the state, and its transport
// buttons change when the state changes, also when the change comes from
// the engine rather than from the panel's own buttons (a pause of the
// whole show, the list moving on, the file ending).
#include <cmath>
#include <string>
#include <vector>

#include "EditorPlaylistShow.h"
#include "EditorShow.h"
#include "EditorVideoFixture.h"
#include "audio/AudPlay.h"
#include "common/DisplayTexts.h"
#include "common/Levels.h"
#include "common/TimeText.h"
#include "editor/fmEditQF.h"
#include "editor/fmEditQP.h"
#include "mainwin/SliderControl.h"
#include "model/SharedConsts.h"
#include "playback/CueStop.h"
#include "playback/GoControl.h"
#include "windows/AudFilePanelBuilder.h"
#include "windows/SubPanels.h"

using namespace editortest;

namespace {

bool shown(int g) { return getVisible(g) && getEnabled(g); }

class EditorPlaylistRefresh : public PlaylistShow {};

// The file slider reads the playing file's position and the test slider the
// list's; the state text and buttons follow a pause made outside the panel,
// and the second file's start moves the file slider back.
TEST_F(EditorPlaylistRefresh, TheSlidersTextAndButtonsFollowThePreview) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  guiInjectClick(gWQP.btnPLPlay, 4, 4);
  settleAfter(60);
  ASSERT_TRUE(runUntil([&] { return aAud[k1_].nRelFilePos >= 1000; }, 2000));
  settle();
  EXPECT_EQ(Sld_GetValue(gWQP.sldFileProg), aAud[k1_].nRelFilePos);
  EXPECT_EQ(Sld_GetValue(gWQP.sldTestProg), aSub[s_].nPLPosition);
  EXPECT_GE(Sld_GetValue(gWQP.sldTestProg), 1000);
  EXPECT_EQ(guiGetGadgetText(gWQP.lblPLInfo), "Playing");
  EXPECT_TRUE(shown(gWQP.btnPLPause));

  pauseAud(k1_, 0);
  settleAfter(60);
  EXPECT_EQ(guiGetGadgetText(gWQP.lblPLInfo), "Paused");
  EXPECT_TRUE(shown(gWQP.btnPLPlay)) << "Play resumes a paused preview";
  EXPECT_FALSE(getVisible(gWQP.btnPLPause));
  const int nHeld = Sld_GetValue(gWQP.sldFileProg);
  run(200);
  settle();
  EXPECT_EQ(Sld_GetValue(gWQP.sldFileProg), nHeld) << "paused, the slider stands";

  resumeAud(k1_, 0);
  ASSERT_TRUE(runUntil([&] { return aAud[k2_].nAudState == JIX_CUE_STATE_PLAYING; }, 4000));
  run(300);
  settle();
  EXPECT_TRUE(shown(gWQP.btnPLPause));
  EXPECT_EQ(guiGetGadgetText(gWQP.lblPLInfo), "Playing");
  EXPECT_EQ(Sld_GetValue(gWQP.sldFileProg), aAud[nEditAudPtr].nRelFilePos);
  EXPECT_LT(Sld_GetValue(gWQP.sldFileProg), 1000) << "the second file from its start";
  EXPECT_GT(Sld_GetValue(gWQP.sldTestProg), 3000) << "the list past its first file";
}

// With the first and last 5 s of each of three 12 s files chosen, the list
// slider ends at the total its place counts in: the whole list while the
// show plays it, the test's own while the editor previews it.
TEST_F(EditorPlaylistRefresh, TheListSliderEndsAtTheTotalItsPlaceCountsIn) {
  std::vector<std::string> names;
  for (const char* sName : {"a.wav", "b.wav", "c.wav"})
    names.push_back(pcmWav(sName, 48000, 16, 12 * 48000, [](int64_t, int) { return 0.25; }));
  q_ = addCue("Q1");
  s_ = addPlaylist(q_, names);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q_));
  k1_ = aSub[s_].nFirstAudIndex;
  k2_ = aAud[k1_].nNextAudIndex;
  chooseItem(gWQP.cboPLTestMode, 2);
  ASSERT_EQ(aSub[s_].nPLTestTime, 30000);
  const auto sliderAgrees = [&](int nMax, const char* sWhat) {
    settleAfter(60);
    EXPECT_EQ(Sld_GetMax(gWQP.sldTestProg), nMax) << sWhat;
    EXPECT_EQ(Sld_GetValue(gWQP.sldTestProg), aSub[s_].nPLPosition) << sWhat;
  };

  guiInjectClick(gWQP.btnPLPlay, 4, 4);
  settleAfter(60);
  ASSERT_TRUE(runUntil([&] { return aAud[k2_].nAudState == JIX_CUE_STATE_PLAYING && aAud[k2_].nRelFilePos >= 1000; },
                       30000));
  sliderAgrees(30000, "the editor previews the list");
  clickAndSettle(gWQP.btnPLStop, 40);
  ASSERT_FALSE(isActiveState(aSub[s_].nSubState)) << "the preview stopped";

  ASSERT_EQ(gnCueToGo, q_);
  run(1000);
  clickToolBarButton(JIX_TBMB_GO);
  settleAfter(60);
  ASSERT_TRUE(runUntil([&] { return aAud[k2_].nAudState == JIX_CUE_STATE_PLAYING && aAud[k2_].nRelFilePos >= 8000; },
                       30000));
  ASSERT_GE(aSub[s_].nPLPosition, 20000) << "the whole first file and 8 s of the second";
  sliderAgrees(36000, "the show plays the list");
}

// "Highlighted file only": the text and buttons follow the file, which ends
// by itself while the playlist is never started.
TEST_F(EditorPlaylistRefresh, WithTheHighlightedFileOnlyTheStateIsTheFilesOwn) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  chooseItem(gWQP.cboPLTestMode, 3);
  ASSERT_EQ(gnPLTestMode, 3);
  guiSetActiveGadget(gaWQPFile[1].txtFileNameP);
  settleAfter(40);
  ASSERT_EQ(nEditAudPtr, k2_);
  guiInjectClick(gWQP.btnPLPlay, 4, 4);
  settleAfter(60);
  ASSERT_TRUE(runUntil([&] { return aAud[k2_].nAudState == JIX_CUE_STATE_PLAYING; }, 500));
  settleAfter(60);
  EXPECT_EQ(guiGetGadgetText(gWQP.lblPLInfo), "Playing");
  EXPECT_TRUE(shown(gWQP.btnPLPause));
  ASSERT_TRUE(runUntil([&] { return !isActiveState(aAud[k2_].nAudState); }, 3000));
  settleAfter(60);
  EXPECT_EQ(guiGetGadgetText(gWQP.lblPLInfo), decodeCueStateL(aAud[k2_].nAudState));
  EXPECT_NE(guiGetGadgetText(gWQP.lblPLInfo), "Playing");
  EXPECT_TRUE(shown(gWQP.btnPLPlay));
  EXPECT_FALSE(getEnabled(gWQP.btnPLStop));
}

class EditorAudFileRefresh : public EditorShow {};

// While the file fades in, the row's level slider and dB text read the
// running level, then settle at the stored one; the position text and the
// state text follow the item, and a pause from outside gives back Play.
TEST_F(EditorAudFileRefresh, TheLevelsPositionAndStateFollowThePreview) {
  const int q = cueOf("Q1", 3000);
  const int k = aSub[aCue[q].nFirstSubIndex].nFirstAudIndex;
  aAud[k].nFadeInTime = aAud[k].nCurrFadeInTime = 1000;
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q));
  ASSERT_EQ(nEditAudPtr, k);
  const tyAud& a = aAud[k];
  const int nStored = levelToSliderValue(a.fBVLevel[0], a.fTrimFactor[0]);
  guiInjectClick(gWQF.btnEditPlay, 4, 4);
  settleAfter(60);
  ASSERT_TRUE(runUntil([&] { return a.nRelFilePos >= 400; }, 1000));
  settle();
  ASSERT_EQ(a.nAudState, JIX_CUE_STATE_FADING_IN);
  EXPECT_EQ(guiGetGadgetText(gWQF.lblInfo), "Fading In");
  EXPECT_EQ(Sld_GetValue(gWQF.sldLevel[0]), levelToSliderValue(a.fCurrTotalLevel[0], a.fTrimFactor[0]));
  EXPECT_LT(Sld_GetValue(gWQF.sldLevel[0]), nStored) << "part way up the fade";
  EXPECT_EQ(guiGetGadgetText(gWQF.txtDBLevel[0]), levelToDBString(a.fCurrTotalLevel[0], false, true));
  EXPECT_EQ(guiGetGadgetText(gWQF.txtCurrPos), timeToStringT(a.nAbsMin + a.nRelFilePos, a.nFileDuration));
  EXPECT_EQ(guiGetGadgetText(gWQF.lblOtherInfo), "Fade in 1.00");

  ASSERT_TRUE(runUntil([&] { return a.nAudState == JIX_CUE_STATE_PLAYING; }, 1000));
  settleAfter(40);
  EXPECT_EQ(guiGetGadgetText(gWQF.lblInfo), "Playing");
  EXPECT_EQ(Sld_GetValue(gWQF.sldLevel[0]), nStored);
  EXPECT_EQ(guiGetGadgetText(gWQF.txtDBLevel[0]), levelToDBString(a.fBVLevel[0], false, true));

  pauseAud(k, 0);
  settleAfter(40);
  EXPECT_EQ(guiGetGadgetText(gWQF.lblInfo), "Paused");
  EXPECT_TRUE(shown(gWQF.btnEditPlay));
  EXPECT_FALSE(getVisible(gWQF.btnEditPause));
}

// A level typed into a row while the preview plays is heard at once; its
// Undo and Redo are heard at once too, and the row shows the level heard.
TEST_F(EditorAudFileRefresh, AnUndoneLevelIsHeardWhileThePreviewPlays) {
  const int q = addCue("Q1");
  const int j = addAudioSub(q, {pcmWav("flat.wav", 48000, 16, 4 * 48000, [](int64_t, int) { return 0.25; })});
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q));
  const int k = aSub[j].nFirstAudIndex;
  ASSERT_EQ(nEditAudPtr, k);
  guiInjectClick(gWQF.btnEditPlay, 4, 4);
  settleAfter(60);
  ASSERT_TRUE(runUntil([&] { return aAud[k].nAudState == JIX_CUE_STATE_PLAYING; }, 500));
  run(100);
  typeInto(gWQF.txtDBLevel[0], "-12");
  ASSERT_EQ(aAud[k].sDBLevel[0], "-12.0");
  run(200);
  const int64_t fUndo = frame();
  undo();
  ASSERT_EQ(aAud[k].sDBLevel[0], "0.0");
  run(200);
  const int64_t fRedo = frame();
  redo();
  ASSERT_EQ(aAud[k].sDBLevel[0], "-12.0");
  run(200);
  settle();
  EXPECT_EQ(guiGetGadgetText(gWQF.txtDBLevel[0]), "-12.0");
  EXPECT_EQ(Sld_GetValue(gWQF.sldLevel[0]), levelToSliderValue(aAud[k].fBVLevel[0], aAud[k].fTrimFactor[0]));
  const audiotest::tyWav w = heard();
  ASSERT_GT(w.frames(), fRedo + showtest::framesOf(150));
  const auto dB = [&](int64_t f) { return 20.0 * std::log10(w.at(f, 0) / 0.25); };
  EXPECT_NEAR(dB(fUndo - showtest::framesOf(50)), -12.0, 0.1) << "as typed";
  EXPECT_NEAR(dB(fUndo + showtest::framesOf(150)), 0.0, 0.1) << "undone";
  EXPECT_NEAR(dB(fRedo + showtest::framesOf(150)), -12.0, 0.1) << "redone";
}

}  // namespace

namespace {

class EditorVideoRefresh : public videotest::EditorVideo {};

// Two still images, the first shown 600 ms, previewed from the first: the
// item slider reads the image's time, the test slider the sub-cue's, on
// into the second image; a pause from outside gives back Play, and a stop
// of the cue from outside leaves the strip idle, with no click on the panel.
TEST_F(EditorVideoRefresh, TheSlidersAndButtonsFollowThePreview) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  for (int k : {items_[1], items_[2]}) {
    aAud[k].bContinuous = false;
    aAud[k].nEndAt = 600;
    setDerivedAudFields(k);
  }
  WQA_doSubTotals();
  selectRows({1});
  WQA_setCurrentItem(1, 1);
  const int k = items_[1];
  WQA_transportBtnClick(kWQABtnPlay);
  settleAfter(60);
  ASSERT_TRUE(runUntil([&] { return aAud[k].nRelFilePos >= 200; }, 600));
  settle();
  EXPECT_EQ(Sld_GetValue(gWQA.sldFileProg), aAud[k].nRelFilePos);
  EXPECT_EQ(Sld_GetMax(gWQA.sldTestProg), aSub[s_].nPLTestTime) << "the sub-cue's play time";
  EXPECT_EQ(Sld_GetValue(gWQA.sldTestProg), aSub[s_].nPLPosition);
  EXPECT_GT(aSub[s_].nPLPosition, 0);
  EXPECT_TRUE(shown(gWQA.btnPause));

  pauseAud(k, 0);
  setCueState(q_, 0, 0, 0);
  settleAfter(40);
  EXPECT_TRUE(shown(gWQA.btnPlay));
  EXPECT_FALSE(getVisible(gWQA.btnPause));
  resumeAud(k, 0);
  setCueState(q_, 0, 0, 0);
  settleAfter(40);
  EXPECT_TRUE(shown(gWQA.btnPause));

  ASSERT_TRUE(runUntil([&] { return aAud[k].nAudState == JIX_CUE_STATE_COMPLETED; }, 1000));
  settleAfter(60);
  stopSub(s_, "A", false, false, false, true);
  settleAfter(60);
  EXPECT_TRUE(shown(gWQA.btnPlay)) << aSub[s_].nSubState;
  EXPECT_FALSE(getEnabled(gWQA.btnStop));
  EXPECT_TRUE(getEnabled(gWQA.cboVidAudLogicalDev)) << "the device can change again";
}

// A test mode left chosen in the playlist panel shortens the sub-cue's test
// total (a 4 s image whole, the first and last 5 s of two 12 s ones). While
// the show plays the sub-cue every item plays whole, and the test slider
// ends at the whole total its position counts in; an editor preview after
// it counts in the test's total again.
TEST_F(EditorVideoRefresh, TheTestSliderEndsAtTheTotalItsPlaceCountsIn) {
  const std::string sDir = home_.path() + "/media";
  std::filesystem::create_directories(sDir);
  q_ = addCue("Q1");
  s_ = addSub(q_, "A");
  aSub[s_].nOutputScreen = 2;
  for (const char* sName : {"/a.png", "/b.png", "/c.png"}) {
    ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=160x90", "-frames:v", "1", sDir + sName}));
    showtest::tyItemSpec spec;
    spec.sFile = sDir + sName;
    items_.push_back(addItem(s_, spec));
  }
  openEditorOnCue(q_);
  ASSERT_EQ(nEditSubPtr, s_);
  struct tyKeptMode {
    int nMode = gnPLTestMode, nSegment = gnPLTestSegment;
    ~tyKeptMode() {
      gnPLTestMode = nMode;
      gnPLTestSegment = nSegment;
    }
  } kept;
  gnPLTestMode = 2;
  gnPLTestSegment = 5000;
  for (size_t i = 0; i < items_.size(); i++) {
    aAud[items_[i]].bContinuous = false;
    aAud[items_[i]].nEndAt = i == 0 ? 4000 : 12000;
    setDerivedAudFields(items_[i]);
  }
  WQA_doSubTotals();
  settleAfter(60);
  ASSERT_EQ(aSub[s_].nPLTestTime, 24000);
  ASSERT_EQ(aSub[s_].nPLTotalTime, 28000);
  EXPECT_EQ(Sld_GetMax(gWQA.sldTestProg), 24000) << "idle, the test's total";

  ASSERT_EQ(gnCueToGo, q_);
  clickToolBarButton(JIX_TBMB_GO);
  settleAfter(60);
  const int k = items_[2];
  ASSERT_TRUE(runUntil([&] { return aAud[k].nAudState == JIX_CUE_STATE_PLAYING && aAud[k].nRelFilePos >= 9000; },
                       30000));
  settleAfter(60);
  ASSERT_GE(aSub[s_].nPLPosition, 25000) << "the first two images whole and 9 s of the third";
  EXPECT_EQ(Sld_GetMax(gWQA.sldTestProg), 28000) << "the show plays the sub-cue";
  EXPECT_EQ(Sld_GetValue(gWQA.sldTestProg), aSub[s_].nPLPosition);

  stopSub(s_, "A", false, false, false, true);
  ASSERT_TRUE(runUntil([&] { return !isActiveState(aSub[s_].nSubState); }, 2000)) << aSub[s_].nSubState;
  settleAfter(60);
  selectRows({0});
  WQA_setCurrentItem(0, 1);
  WQA_transportBtnClick(kWQABtnPlay);
  settleAfter(60);
  ASSERT_TRUE(runUntil([&] { return aAud[items_[0]].nRelFilePos >= 1000; }, 2000));
  settleAfter(60);
  EXPECT_EQ(Sld_GetMax(gWQA.sldTestProg), 24000) << "the editor previews the sub-cue";
  EXPECT_EQ(Sld_GetValue(gWQA.sldTestProg), aSub[s_].nPLPosition);
}

}  // namespace
