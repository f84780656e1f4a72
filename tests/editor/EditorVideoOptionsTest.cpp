// The video and image panel's check boxes: "Continuous" only on the last
// item and never set over several, the logo only on an image alone in its
// sub-cue, pause at end and repeat excluding each other, file folders shown,
// and the preview on the output screen painted black when it is switched off
// and following the sub-cue's screen through Undo and Redo.
#include "EditorVideoFixture.h"

#include "model/UndoRedo.h"
#include "startup/Defaults.h"
#include "video/TVG.h"

using namespace videotest;

namespace {

class EditorVideoOptions : public EditorVideo {
 protected:
  void click(int g) {
    guiInjectClick(g, 4, 4);
    settleAfter(40);
  }
  void makeCurrent(const std::vector<int>& rows) {
    selectRows(rows);
    WQA_setCurrentItem(rows.front(), 0);
  }
};

// "Continuous" is taken on the last item and refused on one with a follower;
// taken, it clears the display time and hides the position slider, and
// cleared again the slider comes back with the new play time as its end.
TEST_F(EditorVideoOptions, ContinuousOnlyOnTheLastItem) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  for (int k : {items_[1], items_[2]}) {
    aAud[k].bContinuous = false;
    aAud[k].nEndAt = 5000;
    setDerivedAudFields(k);
  }
  jixtest::BoxLog boxes;
  makeCurrent({1});
  click(gWQA.chkContinuous);
  EXPECT_NE(boxes.take().find("Only the LAST file in the sub-cue may be marked as 'Continuous'"), std::string::npos);
  EXPECT_FALSE(aAud[items_[1]].bContinuous);
  EXPECT_EQ(getOwnState(gWQA.chkContinuous), 0) << "the box goes back";
  makeCurrent({2});
  const int nGroups = grUndo.nUndoGroupPtr;
  click(gWQA.chkContinuous);
  EXPECT_EQ(boxes.take(), "");
  const tyAud& a = aAud[items_[2]];
  EXPECT_TRUE(a.bContinuous);
  EXPECT_EQ(a.nEndAt, grAudDef.nEndAt);
  EXPECT_EQ(guiGetGadgetText(gWQA.txtDisplayTime), timeToStringBWZ(grAudDef.nEndAt, 0));
  EXPECT_TRUE(gbLastPicContinuous);
  EXPECT_GT(grUndo.nUndoGroupPtr, nGroups);
  EXPECT_TRUE(guiGadgetHidden(Sld_GetCanvas(gWQA.sldFileProg)));
  click(gWQA.chkContinuous);
  EXPECT_FALSE(a.bContinuous);
  EXPECT_FALSE(guiGadgetHidden(Sld_GetCanvas(gWQA.sldFileProg)));
  EXPECT_EQ(Sld_GetMax(gWQA.sldFileProg), a.nCueDuration);
  EXPECT_EQ(guiGetGadgetText(gaWQAFile[2].lblDuration), timeToString(a.nCueDuration, a.nCueDuration));
}

// Over two selected images "Continuous" is cleared on both in one undo
// group, and setting it is refused.
TEST_F(EditorVideoOptions, SeveralImagesAreClearedTogetherButNeverSet) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  aAud[items_[1]].bContinuous = aAud[items_[2]].bContinuous = true;
  makeCurrent({1, 2});
  ASSERT_EQ(WQA_countSelectedItems(), 2);
  setOwnState(gWQA.chkContinuous, 1);
  rWQA.nContinuousState = 1;
  const int nGroups = grUndo.nUndoGroupPtr;
  click(gWQA.chkContinuous);
  EXPECT_FALSE(aAud[items_[1]].bContinuous);
  EXPECT_FALSE(aAud[items_[2]].bContinuous);
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups + 1) << "one undo group";
  jixtest::BoxLog boxes;
  click(gWQA.chkContinuous);
  EXPECT_NE(boxes.take().find("Only the LAST file"), std::string::npos);
  EXPECT_FALSE(aAud[items_[1]].bContinuous);
  EXPECT_FALSE(aAud[items_[2]].bContinuous);
  undo();
  settleAfter(40);
  EXPECT_TRUE(aAud[items_[1]].bContinuous);
  EXPECT_TRUE(aAud[items_[2]].bContinuous);
}

// The logo is refused on an image with neighbours (the box cleared) and
// taken on an image alone in its sub-cue, clearing "Continuous".
TEST_F(EditorVideoOptions, TheLogoOnlyOnAnImageAlone) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  jixtest::BoxLog boxes;
  makeCurrent({1});
  click(gWQA.chkLogo);
  EXPECT_NE(boxes.take().find("A logo cannot be included in a sub-cue with other images or videos"),
            std::string::npos);
  EXPECT_FALSE(aAud[items_[1]].bLogo);
  EXPECT_EQ(getOwnState(gWQA.chkLogo), 0);
  makeCurrent({0, 1});
  WQA_imgButtonTBS_Click(13);  // the video and the PNG removed: the JPEG is alone
  settleAfter(40);
  ASSERT_EQ(chainNames(), (std::vector<std::string>{"photo"}));
  const int k = items_[2];
  aAud[k].bContinuous = true;
  makeCurrent({0});
  click(gWQA.chkLogo);
  EXPECT_EQ(boxes.take(), "");
  EXPECT_TRUE(aAud[k].bLogo);
  EXPECT_FALSE(aAud[k].bContinuous);
  EXPECT_EQ(getOwnState(gWQA.chkContinuous), 0);
}

// Pause at end and repeat exclude each other; a click while the panel is
// being filled stores nothing.
TEST_F(EditorVideoOptions, PauseAtEndAndRepeatExcludeEachOther) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  tySub& s = aSub[s_];
  click(gWQA.chkPLRepeat);
  EXPECT_TRUE(s.bVideoRepeat);
  click(gWQA.chkPauseAtEnd);
  EXPECT_TRUE(s.bPauseAtEnd);
  EXPECT_FALSE(s.bVideoRepeat);
  EXPECT_EQ(getOwnState(gWQA.chkPLRepeat), 0);
  click(gWQA.chkPLRepeat);
  EXPECT_TRUE(s.bVideoRepeat);
  EXPECT_FALSE(s.bPauseAtEnd);
  makeCurrent({2});
  gbInDisplaySub = true;
  click(gWQA.chkContinuous);
  gbInDisplaySub = false;
  EXPECT_EQ(aAud[items_[2]].bContinuous, getOwnState(gWQA.chkContinuous) == 0) << "nothing stored while filling";
}

// Repeat ticked clears Pause at End; unticked again it leaves it cleared: a
// step of its own, which Undo takes back, Pause at End with it, not the edit
// before it.
TEST_F(EditorVideoOptions, RepeatTickedAndUntickedIsAStepUndoTakesBack) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  tySub& s = aSub[s_];
  click(gWQA.chkPauseAtEnd);
  ASSERT_TRUE(s.bPauseAtEnd);
  typeInto(gWQA.txtSubDescr, "Slides");
  ASSERT_EQ(s.sSubDescr, "Slides");
  click(gWQA.chkPLRepeat);
  click(gWQA.chkPLRepeat);
  ASSERT_FALSE(s.bVideoRepeat);
  ASSERT_FALSE(s.bPauseAtEnd);
  undo();
  EXPECT_TRUE(s.bPauseAtEnd);
  EXPECT_EQ(getOwnState(gWQA.chkPauseAtEnd), 1);
  EXPECT_EQ(s.sSubDescr, "Slides") << "the edit before stays";
  redo();
  EXPECT_FALSE(s.bPauseAtEnd);
}

// "Show File Folders" switches the file field between the stored path and
// the file's name; switching the preview on the output screen off paints
// the screen it used black.
TEST_F(EditorVideoOptions, FileFoldersAndThePreviewOnTheOutputScreen) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  makeCurrent({1});
  const bool bSaved = grEditorOptions.bShowFileFoldersInEditor;
  const std::string sStored = aAud[items_[1]].sStoredFileName;
  setOwnState(gWQA.chkShowFileFolders, 1);
  WQA_chkShowFileFolders();
  EXPECT_EQ(guiGetGadgetText(gWQA.txtFileName), sStored);
  setOwnState(gWQA.chkShowFileFolders, 0);
  WQA_chkShowFileFolders();
  EXPECT_EQ(guiGetGadgetText(gWQA.txtFileName), getFileNamePart(sStored));
  grEditorOptions.bShowFileFoldersInEditor = bSaved;

  const tySecondScreen screen2;
  setOwnState(gWQA.chkPreviewOnOutputScreen, 1);
  WQA_chkPreviewOnOutputScreen();
  EXPECT_EQ(gnPreviewOutputScreen, 2);
  const int nCanvas = grVidPicTarget[2].nMainCanvasNo;
  ASSERT_GT(nCanvas, 0) << "the screen's target was made";
  settleAfter(100);
  int nLit = 0;
  for (int x = 10; x < guiGadgetWidth(nCanvas); x += guiGadgetWidth(nCanvas) / 10) nLit += pixel(nCanvas, x, 40) > 0;
  EXPECT_GT(nLit, 3) << "the still shows on the screen";
  setOwnState(gWQA.chkPreviewOnOutputScreen, 0);
  WQA_chkPreviewOnOutputScreen();
  EXPECT_EQ(gnPreviewOutputScreen, 0);
  for (int x = 10; x < guiGadgetWidth(nCanvas); x += guiGadgetWidth(nCanvas) / 10)
    EXPECT_EQ(pixel(nCanvas, x, 40), 0) << x;
  EXPECT_FALSE(gbPreviewOnOutputScreen);
}

// With the preview on the output screen, the sub-cue's screen shows the
// preview after the screen is changed, after Undo and after Redo alike;
// the screen given up is black (or has no window).
TEST_F(EditorVideoOptions, TheScreenChosenUndoneAndRedoneShowsThePreviewAndTheOtherIsBlack) {
  const tyOutputScreens screens(2);
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  makeCurrent({1});
  setOwnState(gWQA.chkPreviewOnOutputScreen, 1);
  WQA_chkPreviewOnOutputScreen();
  ASSERT_EQ(gnPreviewOutputScreen, 2);
  // Points lit across the middle of what a screen shows (none on a screen
  // without a window).
  const auto litOn = [](int nScreen) {
    const int nCanvas = grVidPicTarget[static_cast<size_t>(nScreen)].nMainCanvasNo;
    if (nCanvas <= 0 || !guiIsGadget(nCanvas)) return 0;
    int nLit = 0;
    for (int x = 10; x < guiGadgetWidth(nCanvas); x += guiGadgetWidth(nCanvas) / 10)
      nLit += pixel(nCanvas, x, guiGadgetHeight(nCanvas) / 2) > 0;
    return nLit;
  };
  const auto expectShownOn = [&](int nShown, int nBlack, const char* sStep) {
    settleAfter(100);
    EXPECT_EQ(aSub[s_].nOutputScreen, nShown) << sStep;
    EXPECT_EQ(gnPreviewOutputScreen, nShown) << sStep;
    EXPECT_GT(litOn(nShown), 3) << sStep << ": the still shows on screen " << nShown;
    EXPECT_EQ(litOn(nBlack), 0) << sStep << ": screen " << nBlack << " is black";
  };
  settleAfter(100);
  ASSERT_GT(litOn(2), 3) << "the still shows on screen 2";
  chooseItem(gWQA.cboOutputScreen, 1);
  expectShownOn(3, 2, "screen 3 chosen");
  undo();
  expectShownOn(2, 3, "undone");
  EXPECT_EQ(guiGetGadgetText(gWQA.cboOutputScreen), "2");
  redo();
  expectShownOn(3, 2, "redone");
  EXPECT_EQ(guiGetGadgetText(gWQA.cboOutputScreen), "3");
  setOwnState(gWQA.chkPreviewOnOutputScreen, 0);
  WQA_chkPreviewOnOutputScreen();
}

// An image shown until stopped has no position slider, whether Continuous
// was just ticked, came back by Redo, or the image is shown again; taken
// back by Undo the slider returns with the image's play time as its end.
TEST_F(EditorVideoOptions, AContinuousImageShowsNoPositionSliderAfterRedoOrWhenShownAgain) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  const int k = items_[2];
  aAud[k].bContinuous = false;
  aAud[k].nEndAt = 5000;
  setDerivedAudFields(k);
  makeCurrent({2});
  const auto sliderShown = [] { return !guiGadgetHidden(Sld_GetCanvas(gWQA.sldFileProg)); };
  ASSERT_TRUE(sliderShown());
  click(gWQA.chkContinuous);
  ASSERT_TRUE(aAud[k].bContinuous);
  EXPECT_FALSE(sliderShown()) << "ticked";
  undo();
  settleAfter(40);
  ASSERT_FALSE(aAud[k].bContinuous);
  EXPECT_TRUE(sliderShown()) << "undone";
  EXPECT_EQ(Sld_GetMax(gWQA.sldFileProg), aAud[k].nCueDuration);
  redo();
  settleAfter(40);
  ASSERT_TRUE(aAud[k].bContinuous);
  EXPECT_FALSE(sliderShown()) << "redone";
  makeCurrent({1});
  settleAfter(40);
  EXPECT_TRUE(sliderShown()) << "the other image plays for its display time";
  makeCurrent({2});
  settleAfter(40);
  EXPECT_FALSE(sliderShown()) << "shown again";
}

}  // namespace
