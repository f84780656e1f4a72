// The video and image panel's test strip: the buttons a sub-cue's state
// allows, a preview played from the current item, paused and resumed,
// stepped to the next item while stopped and while playing, and stopped
// back at the item it started from.
#include "EditorVideoFixture.h"

#include "audio/AudOpen.h"
#include "audio/AudPlay.h"
#include "common/DisplayTexts.h"
#include "playback/CueStop.h"
#include "playback/StopAll.h"
#include "video/VideoPlay.h"
#include "windows/MainWindowBuilder.h"

using namespace videotest;

namespace {

constexpr int kBtnNext = 16395, kBtnFirst = 16392;

class EditorVideoTransport : public EditorVideo {
 protected:
  void press(int nButton) {
    WQA_transportBtnClick(nButton);
    settleAfter(200);
  }
  void makeCurrent(int nRow) {
    selectRows({nRow});
    WQA_setCurrentItem(nRow, 1);
  }
  static bool shownAndEnabled(int g) { return getVisible(g) && getEnabled(g); }
  // Both still images shown for a time, so that the items pass their checks.
  void showStillsFor(int nMs) {
    for (int k : {items_[1], items_[2]}) {
      aAud[k].bContinuous = false;
      aAud[k].nEndAt = nMs;
      setDerivedAudFields(k);
    }
  }
};

// Standing still on an item: Play shown and enabled, Pause hidden, Stop and
// Fade Out off, the step buttons by the row; the empty row allows no play.
TEST_F(EditorVideoTransport, TheButtonsFollowTheRowAndTheState) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  const tyWQAGadgets& w = gWQA;
  const struct {
    int nRow;
    bool bPlay, bFirst, bNext;
  } kRows[] = {{0, true, false, true}, {1, true, true, true}, {2, true, true, false}, {3, false, true, false}};
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.nRow);
    makeCurrent(r.nRow);
    WQA_SetTransportButtons();
    EXPECT_EQ(shownAndEnabled(w.btnPlay), r.bPlay);
    EXPECT_FALSE(getVisible(w.btnPause));
    EXPECT_FALSE(getEnabled(w.btnStop));
    EXPECT_FALSE(getEnabled(w.btnFadeOut));
    EXPECT_EQ(getEnabled(w.btnFirst) != 0, r.bFirst);
    EXPECT_EQ(getEnabled(w.btnPrev) != 0, r.bFirst);
    EXPECT_EQ(getEnabled(w.btnNext) != 0, r.bNext);
    EXPECT_EQ(getEnabled(w.btnLast) != 0, r.bNext);
  }
}

// A preview stopped in the editor is no Go: the main window's Go pressed
// at once after it starts the cue, where the double-click guard took the
// stop for a Go and dropped it.
TEST_F(EditorVideoTransport, AGoPressedRightAfterAPreviewStopsStartsTheCue) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  showStillsFor(30000);
  makeCurrent(1);
  press(kWQABtnPlay);
  ASSERT_TRUE(isActiveState(aAud[items_[1]].nAudState));
  press(kWQABtnStop);
  ASSERT_FALSE(isActiveState(aAud[items_[1]].nAudState)) << "the preview stopped";
  ASSERT_EQ(gnCueToGo, q_);
  clickToolBarButton(JIX_TBMB_GO);
  EXPECT_TRUE(runUntil([&] { return isActiveState(aCue[q_].nCueState); }, 500)) << takeBoxes();
}

// Play from the PNG plays the sub-cue from that item: Pause shows, Stop and
// the device lock follow; Pause and Play resume; Stop makes that row current
// again with every item ready. Next while stopped only moves on.
TEST_F(EditorVideoTransport, PlayPauseResumeStopAndStep) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  const tyWQAGadgets& w = gWQA;
  const int k = items_[1];
  showStillsFor(30000);
  makeCurrent(1);
  press(kWQABtnPlay);
  EXPECT_TRUE(aSub[s_].bStartedInEditor);
  EXPECT_EQ(gnWQAPlayFromItem, 2);
  EXPECT_TRUE(isActiveState(aAud[k].nAudState)) << aAud[k].nAudState;
  WQA_SetTransportButtons();
  EXPECT_TRUE(shownAndEnabled(w.btnPause));
  EXPECT_FALSE(getVisible(w.btnPlay));
  EXPECT_TRUE(getEnabled(w.btnStop));
  EXPECT_FALSE(getEnabled(w.cboVidAudLogicalDev)) << "no device change while the preview runs";
  int nLit = 0;
  for (int x = 10; x < 300; x += 30) nLit += pixel(gWQA.cvsPreview, x, 60) > 0;
  EXPECT_GT(nLit, 5) << "the PNG is on the preview";
  press(kWQABtnPause);
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PAUSED);
  WQA_SetTransportButtons();
  EXPECT_TRUE(shownAndEnabled(w.btnPlay));
  press(kWQABtnPlay);
  EXPECT_TRUE(isActiveState(aAud[k].nAudState));
  EXPECT_NE(aAud[k].nAudState, JIX_CUE_STATE_PAUSED);
  press(kWQABtnStop);
  EXPECT_FALSE(isActiveState(aAud[k].nAudState)) << aAud[k].nAudState;
  EXPECT_EQ(gnWQACurrItem, 1);
  WQA_SetTransportButtons();
  EXPECT_TRUE(shownAndEnabled(w.btnPlay));
  EXPECT_TRUE(getEnabled(w.cboVidAudLogicalDev));
  press(kBtnNext);
  EXPECT_EQ(gnWQACurrItem, 2);
  EXPECT_EQ(aAud[items_[2]].nAudState, JIX_CUE_STATE_READY);
  EXPECT_FALSE(isActiveState(aAud[items_[2]].nAudState));
  press(kBtnFirst);
  EXPECT_EQ(gnWQACurrItem, 0);
}

// Fade Out is offered only with a fade-out time set.
TEST_F(EditorVideoTransport, FadeOutNeedsAFadeOutTime) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  showStillsFor(30000);
  makeCurrent(1);
  for (int nFade : {-2, 0, 1500}) {
    SCOPED_TRACE(nFade);
    aSub[s_].nPLFadeOutTime = nFade;
    press(kWQABtnPlay);
    WQA_SetTransportButtons();
    EXPECT_EQ(getEnabled(gWQA.btnFadeOut) != 0, nFade > 0);
    press(kWQABtnStop);
  }
}

}  // namespace

namespace {

// A red and a blue picture previewed with a cross fade of 1 s between them:
// half way through it the editor preview target's canvas (where the
// pictures are mixed) shows the mixed frame, half red and half blue, and
// the blue picture alone after it.
TEST_F(EditorVideoTransport, TheCrossFadeShowsTheMixedFrameHalfWay) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  const std::string sRed = media("red.png"), sBlue = media("blue.png");
  ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "color=c=red:s=160x90", "-frames:v", "1", sRed}));
  ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "color=c=blue:s=160x90", "-frames:v", "1", sBlue}));
  const int a = items_[1], b = items_[2];
  for (const auto& [k, sFile] : {std::pair{a, sRed}, std::pair{b, sBlue}}) {
    aAud[k].sFileName = aAud[k].sStoredFileName = sFile;
    aAud[k].bContinuous = false;
    aAud[k].nEndAt = 3000;
    aAud[k].bReloadImage = true;
    setDerivedAudFields(k);
    openMediaFile(k, 0, 1, 0, false, false);
  }
  aAud[a].nTransType = 1;
  aAud[a].nTransTime = 1000;
  makeCurrent(1);
  WQA_transportBtnClick(kWQABtnPlay);
  // Frames of the mixing canvas, by the states of the two items.
  struct tyFrame {
    int nColour, nStateA, nStateB;
  };
  std::vector<tyFrame> aFrames;
  for (int t = 0; t < 60 && aAud[a].nAudState != JIX_CUE_STATE_COMPLETED; t++) {
    settleAfter(50);
    aFrames.push_back({pixel(gWQA.cvsVideo, 150, 85), aAud[a].nAudState, aAud[b].nAudState});
  }
  const auto middleOf = [&](auto bIn) -> int {
    std::vector<int> a2;
    for (const tyFrame& f : aFrames)
      if (bIn(f)) a2.push_back(f.nColour);
    return a2.empty() ? -1 : a2[a2.size() / 2];
  };
  const int nCross = middleOf([](const tyFrame& f) { return f.nStateB == JIX_CUE_STATE_TRANS_FADING_IN; });
  ASSERT_GE(nCross, 0) << "no frame of the cross fade";
  const auto channel = [](int c, int n) { return (c >> (8 * n)) & 0xFF; };
  EXPECT_NEAR(channel(nCross, 0), 0x80, 0x38) << std::hex << nCross << ": half red";
  EXPECT_NEAR(channel(nCross, 2), 0x80, 0x38) << std::hex << nCross << ": half blue";
  EXPECT_LT(channel(nCross, 1), 0x20) << std::hex << nCross;
  EXPECT_TRUE(nearColour(aFrames.front().nColour, kRed)) << std::hex << aFrames.front().nColour;
  settleAfter(100);
  EXPECT_TRUE(nearColour(pixel(gWQA.cvsVideo, 150, 85), kBlue)) << std::hex << pixel(gWQA.cvsVideo, 150, 85);
  WQA_transportBtnClick(kWQABtnStop);
  settleAfter(100);
}

}  // namespace

// A gapless slide show of two videos stopped midway returns to its first
// video with both ready again, opened for the sub-cue's screen: none is
// left with a failed open.
TEST_F(EditorVideoTransport, AGaplessSlideShowStoppedMidwayIsReadyAgain) {
  const std::string sDir = home_.path() + "/media";
  std::filesystem::create_directories(sDir);
  const std::vector<std::string> aFiles = {sDir + "/one.mp4", sDir + "/two.mp4"};
  for (const std::string& f : aFiles)
    ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-t", "2", "-pix_fmt",
                                      "yuv420p", f}));
  q_ = addCue("Q1");
  s_ = addSub(q_, "A");
  aSub[s_].nOutputScreen = 2;
  for (const std::string& f : aFiles) {
    showtest::tyItemSpec spec;
    spec.sFile = f;
    items_.push_back(addItem(s_, spec));
  }
  // A cross-fade between the two videos makes them one gapless stream.
  aAud[items_[0]].nTransType = 1;
  aAud[items_[0]].nTransTime = 500;
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q_));
  ASSERT_EQ(nEditSubPtr, s_);
  ASSERT_TRUE(aSub[s_].bGapless);
  makeCurrent(0);
  press(kWQABtnPlay);
  ASSERT_TRUE(aSub[s_].bEditorGaplessStream);
  run(300);
  press(kWQABtnStop);
  EXPECT_EQ(aAud[items_[0]].nAudState, JIX_CUE_STATE_READY);
  EXPECT_EQ(aAud[items_[1]].nAudState, JIX_CUE_STATE_PL_READY);
  for (const int k : items_) EXPECT_EQ(aAud[k].sErrorMsg, "") << aAud[k].sFileName;
  makeCurrent(0);
  press(kWQABtnPlay);
  EXPECT_TRUE(isActiveState(aAud[items_[0]].nAudState)) << "it plays again: " << aAud[items_[0]].nAudState;
  press(kWQABtnStop);
  EXPECT_EQ(takeBoxes(), "");
}

// A video of a standby cue, stopped from the main window while the editor
// shows another cue, stops playing and is ready again at its start, as it is
// with the editor shut: only the item the editor shows is left to the editor.
TEST_F(EditorVideoTransport, AStandbyVideoStoppedWhileTheEditorShowsAnotherCueStops) {
  const std::string sDir = home_.path() + "/media";
  std::filesystem::create_directories(sDir);
  const std::string sClip = sDir + "/long.mp4", sStill = sDir + "/still.png";
  ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-t", "6", "-pix_fmt",
                                    "yuv420p", sClip}));
  ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=160x90", "-frames:v", "1", sStill}));
  const int q1 = addCue("Q1");
  const int s1 = addSub(q1, "A");
  aSub[s1].nOutputScreen = 2;
  aCue[q1].nStandby = 1;
  aCue[q1].sDescr = "Standby video";
  showtest::tyItemSpec spec;
  spec.sFile = sClip;
  const int k = addItem(s1, spec);
  q_ = addCue("Q2");
  aCue[q_].sDescr = "Still";
  s_ = addSub(q_, "A");
  aSub[s_].nOutputScreen = 2;
  spec.sFile = sStill;
  items_.push_back(addItem(s_, spec));
  openShow();
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  clickNode(aCue[q_].nNodeKey);
  ASSERT_EQ(nEditCuePtr, q_) << takeBoxes();
  takeBoxes();
  ASSERT_NE(nEditAudPtr, k);
  ASSERT_EQ(gnCueToGo, q1);
  go();
  ASSERT_TRUE(reaches(q1, JIX_CUE_STATE_PLAYING, 1000)) << takeBoxes();
  run(500);
  const int t = aAud[k].nVidPicTarget;
  ASSERT_TRUE(isAudPlaying(k)) << "target " << t;
  stopCue(q1, "ALL", true, false);
  settleAfter(300);
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_STANDBY);
  EXPECT_FALSE(videoStillPlaying(t, k)) << "the video plays on after its stop";
  EXPECT_EQ(aAud[k].nFileState, 1) << "opened again, ready at its start";
}

// A standby cue of two videos shown in the editor on its second row, played
// from the main window and stopped there: the first video, the one playing,
// stops too, though the editor shows its sub-cue (it is not the row shown).
TEST_F(EditorVideoTransport, AVideoOfTheEditorsSubCueOtherThanItsRowStopsWithTheCue) {
  const std::string sDir = home_.path() + "/media";
  std::filesystem::create_directories(sDir);
  const std::string sClip = sDir + "/long.mp4";
  ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-t", "6", "-pix_fmt",
                                    "yuv420p", sClip}));
  q_ = addCue("Q1");
  s_ = addSub(q_, "A");
  aSub[s_].nOutputScreen = 2;
  aCue[q_].nStandby = 1;
  aCue[q_].sDescr = "Standby videos";
  showtest::tyItemSpec spec;
  spec.sFile = sClip;
  for (int n = 0; n < 2; n++) items_.push_back(addItem(s_, spec));
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q_));
  ASSERT_EQ(nEditSubPtr, s_);
  makeCurrent(1);
  ASSERT_EQ(nEditAudPtr, items_[1]);
  ASSERT_EQ(gnCueToGo, q_);
  go();
  ASSERT_TRUE(reaches(q_, JIX_CUE_STATE_PLAYING, 1000)) << takeBoxes();
  run(500);
  const int k = items_[0];
  const int t = aAud[k].nVidPicTarget;
  ASSERT_TRUE(isAudPlaying(k)) << "target " << t;
  stopCue(q_, "ALL", true, false);
  settleAfter(300);
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_STANDBY);
  EXPECT_FALSE(videoStillPlaying(t, k)) << "the video plays on after its stop";
  EXPECT_FALSE(isActiveState(aCue[q_].nCueState)) << aCue[q_].nCueState;
  takeBoxes();
}

// A paused preview stepped to another item ends there: nothing is left
// paused behind the new current item (whose buttons would grey Stop out),
// and Play then plays the new item.
TEST_F(EditorVideoTransport, APausedPreviewSteppedEndsAndPlaysOnFromTheNewItem) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  showStillsFor(30000);
  const struct {
    int nFrom, nButton, nTo;
  } kSteps[] = {{1, kBtnNext, 2}, {2, kBtnFirst, 0}};
  for (const auto& c : kSteps) {
    SCOPED_TRACE(c.nButton);
    makeCurrent(c.nFrom);
    press(kWQABtnPlay);
    press(kWQABtnPause);
    const int kOld = items_[static_cast<size_t>(c.nFrom)];
    ASSERT_EQ(aAud[kOld].nAudState, JIX_CUE_STATE_PAUSED);
    press(c.nButton);
    EXPECT_EQ(gnWQACurrItem, c.nTo);
    for (int k = aSub[s_].nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex)
      EXPECT_FALSE(isActiveState(aAud[k].nAudState)) << "item " << k << " left in state " << aAud[k].nAudState;
    EXPECT_FALSE(isActiveState(aSub[s_].nSubState)) << aSub[s_].nSubState;
    WQA_SetTransportButtons();
    EXPECT_TRUE(shownAndEnabled(gWQA.btnPlay));
    press(kWQABtnPlay);
    const int kNew = items_[static_cast<size_t>(c.nTo)];
    EXPECT_TRUE(isActiveState(aAud[kNew].nAudState)) << aAud[kNew].nAudState;
    EXPECT_NE(aAud[kNew].nAudState, JIX_CUE_STATE_PAUSED);
    press(kWQABtnStop);
  }
}

// Another row clicked while the preview is paused, then Play: the preview
// plays from that row, and the item paused before is left neither paused
// nor holding the sub-cue paused.
TEST_F(EditorVideoTransport, PlayAfterAnotherRowIsClickedWhilePausedPlaysThatRow) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  showStillsFor(30000);
  makeCurrent(1);
  press(kWQABtnPlay);
  press(kWQABtnPause);
  const int kOld = items_[1], kNew = items_[2];
  ASSERT_EQ(aAud[kOld].nAudState, JIX_CUE_STATE_PAUSED);
  WQA_processItemSelected(2, 0, 1);
  settleAfter(200);
  ASSERT_EQ(gnWQACurrItem, 2);
  press(kWQABtnPlay);
  EXPECT_TRUE(isActiveState(aAud[kNew].nAudState)) << aAud[kNew].nAudState;
  EXPECT_NE(aAud[kNew].nAudState, JIX_CUE_STATE_PAUSED);
  EXPECT_NE(aAud[kOld].nAudState, JIX_CUE_STATE_PAUSED);
  EXPECT_NE(aSub[s_].nSubState, JIX_CUE_STATE_PAUSED);
  WQA_SetTransportButtons();
  EXPECT_TRUE(shownAndEnabled(gWQA.btnPause));
  EXPECT_TRUE(getEnabled(gWQA.btnStop));
  press(kWQABtnStop);
  EXPECT_EQ(gnWQACurrItem, 2) << "Stop goes back to the row the preview started from";
}

// Another row clicked while the preview plays: Play, offered for that row,
// ends the old item and plays the clicked one; Stop then goes back to it.
TEST_F(EditorVideoTransport, PlayAfterAnotherRowIsClickedWhilePlayingPlaysThatRow) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  showStillsFor(30000);
  makeCurrent(1);
  press(kWQABtnPlay);
  settleAfter(200);
  const int kOld = items_[1], kNew = items_[2];
  ASSERT_TRUE(isActiveState(aAud[kOld].nAudState)) << aAud[kOld].nAudState;
  WQA_processItemSelected(2, 0, 1);
  settleAfter(200);
  ASSERT_EQ(gnWQACurrItem, 2);
  WQA_SetTransportButtons();
  ASSERT_TRUE(shownAndEnabled(gWQA.btnPlay)) << "the clicked row is offered to play";
  press(kWQABtnPlay);
  settleAfter(200);
  EXPECT_TRUE(isActiveState(aAud[kNew].nAudState)) << aAud[kNew].nAudState;
  EXPECT_FALSE(isActiveState(aAud[kOld].nAudState)) << "the old item ended: " << aAud[kOld].nAudState;
  EXPECT_EQ(aSub[s_].nCurrPlayIndex, kNew);
  WQA_SetTransportButtons();
  EXPECT_TRUE(shownAndEnabled(gWQA.btnPause));
  EXPECT_TRUE(getEnabled(gWQA.btnStop));
  press(kWQABtnStop);
  EXPECT_EQ(gnWQACurrItem, 2) << "Stop goes back to the row the preview started from";
}

// With several rows selected (a Ctrl or Shift click makes the clicked row
// current), the buttons follow the current row, which Play and the steps
// act on: a preview of it offers Pause and Stop and locks its device, and
// the steps lead from it.
TEST_F(EditorVideoTransport, WithSeveralRowsSelectedTheButtonsFollowTheCurrentRow) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  showStillsFor(30000);
  const tyWQAGadgets& w = gWQA;
  const struct {
    std::vector<int> rows;
    int nCurrent;
    bool bFirst, bNext;
  } kCases[] = {{{0, 2}, 2, true, false}, {{1, 2}, 1, true, true}, {{0, 1}, 0, false, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.nCurrent);
    makeCurrent(c.nCurrent);
    selectRows(c.rows);
    WQA_SetTransportButtons();
    ASSERT_EQ(gnWQACurrItem, c.nCurrent);
    EXPECT_TRUE(shownAndEnabled(w.btnPlay));
    EXPECT_EQ(getEnabled(w.btnFirst) != 0, c.bFirst);
    EXPECT_EQ(getEnabled(w.btnPrev) != 0, c.bFirst);
    EXPECT_EQ(getEnabled(w.btnNext) != 0, c.bNext);
    EXPECT_EQ(getEnabled(w.btnLast) != 0, c.bNext);
    press(kWQABtnPlay);
    const int k = items_[static_cast<size_t>(c.nCurrent)];
    ASSERT_TRUE(isActiveState(aAud[k].nAudState)) << aAud[k].nAudState;
    WQA_SetTransportButtons();
    EXPECT_TRUE(shownAndEnabled(w.btnPause));
    EXPECT_FALSE(getVisible(w.btnPlay));
    EXPECT_TRUE(getEnabled(w.btnStop));
    EXPECT_FALSE(getEnabled(w.cboVidAudLogicalDev)) << "no device change while the preview runs";
    press(kWQABtnStop);
    ASSERT_FALSE(isActiveState(aAud[k].nAudState)) << aAud[k].nAudState;
  }
}

// The item the previewed sub-cue moves on to is the one highlighted, also
// when the operator moves an item after it started and before the highlight
// follows: the row that showed it then shows another item now.
TEST_F(EditorVideoTransport, TheHighlightFollowsTheNextItemAcrossAnItemMovedAsItStarts) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  showStillsFor(400);
  makeCurrent(1);
  const int k1 = items_[1], k2 = items_[2];
  WQA_transportBtnClick(kWQABtnPlay);
  settleAfter(40);
  ASSERT_TRUE(isActiveState(aAud[k1].nAudState)) << aAud[k1].nAudState;
  ASSERT_EQ(gnWQACurrItem, 1);
  // The control passes alone, until one has started the next item and asked
  // for its row.
  ASSERT_TRUE(passesUntilQueued(JIX_SAM_SET_CURR_QA_ITEM));
  ASSERT_EQ(aSub[s_].nCurrPlayIndex, k2);
  // The first still moved right before the main thread follows: the next
  // one is on its row.
  WQA_imgButtonTBS_Click(6);
  ASSERT_EQ(gaWQAFile[1].nAudPtr, k2);
  settleAfter(100);
  EXPECT_EQ(nEditAudPtr, k2) << "the highlight is on the item playing";
  EXPECT_EQ(gnWQACurrItem, 1);
  stopEverything(-1, 0, 0);
  settleAfter(100);
  takeBoxes();
}
