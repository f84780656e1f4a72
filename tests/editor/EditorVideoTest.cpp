// The video and image sub-cue's panel on a running production: a sub-cue of
// a test-pattern video, a PNG and a JPEG, made by ffmpeg, shown as a timeline
// of three rows and the empty one with the sub-cue's fields and choices; a
// second sub-cue shown in its place; ended items made ready again; the
// operator's clicks routed to their handlers.
#include <filesystem>
#include <functional>

#include "EditorVideoFixture.h"
#include "audio/AudOpen.h"
#include "common/Levels.h"
#include "dialogs/fmFileLocator.h"
#include "mainwin/CueGrid.h"
#include "mainwin/FileCommands.h"
#include "mainwin/ToolBar.h"
#include "prodfile/SideDatabase.h"
#include "startup/ProdLevel.h"
#include "ui/SaveState.h"
#include "ui/SideDatabaseImages.h"

using namespace videotest;

namespace {

// Three items give four rows, the last one empty; each file's row names it
// without folder or extension and gives its play length; the choices of
// screen, transition and aspect are filled and the sub-cue's screen chosen;
// the editor's preview target takes the panel's canvas and pictures.
TEST_F(EditorVideo, ThreeItemsShowAsFourRows) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  std::vector<int> want = items_;
  want.push_back(-1);
  EXPECT_EQ(rowItems(), want);
  const char* const kNames[] = {"clip", "still", "photo"};
  for (int i = 0; i < 3; i++) {
    SCOPED_TRACE(kNames[i]);
    const tyWQAFile& r = gaWQAFile[i];
    EXPECT_EQ(guiGetGadgetText(r.lblFileName), kNames[i]);
    const int d = aAud[items_[i]].nCueDuration;
    EXPECT_EQ(guiGetGadgetText(r.lblDuration), timeToString(d, d));
    EXPECT_EQ(r.nFileNameLen, static_cast<int>(aAud[items_[i]].sStoredFileName.size()));
    EXPECT_FALSE(guiGadgetHidden(r.cntFile));
  }
  EXPECT_EQ(guiGetGadgetText(gaWQAFile[3].lblFileName), "");
  EXPECT_EQ(gaWQAFile[3].nFileNameLen, 0);
  EXPECT_EQ(comboTexts(gWQA.cboOutputScreen), (std::vector<std::string>{"2", "3", "4", "5", "6", "7", "8", "9"}));
  EXPECT_EQ(guiGetGadgetText(gWQA.cboOutputScreen), "2");
  EXPECT_EQ(comboTexts(gWQA.cboTransType), (std::vector<std::string>{"None", "Cross Fade"}));
  EXPECT_EQ(comboTexts(gWQA.cboAspectRatioType),
            (std::vector<std::string>{"Keep original", "Full screen", "16:9", "4:3", "1.85:1", "2.35:1", "Custom"}));
  for (int i = 0; i < 7; i++) EXPECT_EQ(guiGetGadgetItemData(gWQA.cboAspectRatioType, i), i);
  const tyVidPicTarget& t = grVidPicTarget[1];
  EXPECT_EQ(t.nVideoCanvasNo, gWQA.cvsVideo);
  EXPECT_EQ(t.nPictureImageNo, gWQA.imgPreview);
  EXPECT_EQ(t.nBlankImageNo, gWQA.imgPreviewBlank);
  EXPECT_EQ(t.nCanvasWidth, 304);
  EXPECT_EQ(t.nCanvasHeight, 171);
  EXPECT_EQ(guiGetGadgetText(gWQA.txtTotalTime), timeToStringBWZ(aSub[s_].nPLTotalTime, aSub[s_].nPLTotalTime));
  EXPECT_EQ(guiGetGadgetText(gWQA.lblSubCueType).find("Video/Image") != std::string::npos, true)
      << guiGetGadgetText(gWQA.lblSubCueType);
  EXPECT_FALSE(guiGadgetHidden(gWET.cntSpecialQA)) << "the timeline band shows with the panel";
  guiHideWindow(WET, false);
  settle();
  EXPECT_TRUE(guiSaveWindowPNG(WET, jixtest::artefactDir() + "/editor-video-three-items.png"));
}

// A second sub-cue takes the timeline's place: the earlier rows are hidden,
// the new rows start at 0 but their names keep counting; and items that
// had ended are ready again, the first in play order READY, the others 19.
TEST_F(EditorVideo, AnotherSubCueReplacesTheRowsAndEndedItemsAreMadeReady) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  const int nOldFirst = gaWQAFile[0].cntFile, nNextName = gnNextWQAFileIndex;
  for (int k : items_) aAud[k].nAudState = JIX_CUE_STATE_COMPLETED;
  displaySubA(s_, 1, 0);
  EXPECT_TRUE(guiGadgetHidden(nOldFirst));
  ASSERT_EQ(gnWQALastItem, 3);
  EXPECT_EQ(gaWQAFile[0].nIndex, nNextName);
  EXPECT_EQ(getGadgetName(gaWQAFile[0].cntFile), "cntFile[" + std::to_string(nNextName) + "]");
  for (size_t i = 0; i < items_.size(); i++) {
    const tyAud& a = aAud[items_[i]];
    EXPECT_EQ(a.nAudState, a.nPrevPlayIndex == -1 ? JIX_CUE_STATE_READY : JIX_CUE_STATE_PL_READY) << i;
  }
  EXPECT_EQ(aAud[items_[0]].nAudState, JIX_CUE_STATE_READY);
}

// An item whose file has gone stays in error when its sub-cue is shown
// again: only ended items are made ready, and the cue does not show as
// ready to play a file it cannot open.
TEST_F(EditorVideo, AnItemWhoseFileIsMissingStaysInErrorWhenItsSubCueIsShown) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  const int b = items_[1];
  ASSERT_TRUE(std::filesystem::remove(std::string(aAud[b].sFileName)));
  closeAud(b, false, true);
  openMediaFile(b, 0, -1, 0, 0, 0);
  ASSERT_EQ(aAud[b].nAudState, JIX_CUE_STATE_ERROR);
  aAud[items_[0]].nAudState = JIX_CUE_STATE_COMPLETED;
  displaySubA(s_, 0, 0);
  EXPECT_EQ(aAud[b].nAudState, JIX_CUE_STATE_ERROR);
  EXPECT_FALSE(aAud[b].sErrorMsg.empty());
  EXPECT_EQ(aAud[items_[0]].nAudState, JIX_CUE_STATE_READY) << "an ended item is still made ready";
}

// A click on a thumbnail selects its row once the click is over; while the
// sub-cue plays the click does nothing.
TEST_F(EditorVideo, ThumbnailClickSelectsItsRowUnlessPlaying) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  std::vector<int> aSelected;
  gfnSamRequestRan = [&](const tySamRequest& r) {
    if (r.nRequest == JIX_SAM_PROCESS_WQA_SELECTED_ITEM) aSelected.push_back(r.nParam1);
  };
  guiInjectClick(gaWQAFile[2].cvsTimeLineImage, 10, 10);
  settleAfter(200);
  aSub[s_].nSubState = JIX_CUE_STATE_PLAYING;
  guiInjectClick(gaWQAFile[1].cvsTimeLineImage, 10, 10);
  settleAfter(200);
  aSub[s_].nSubState = JIX_CUE_STATE_READY;
  gfnSamRequestRan = nullptr;
  EXPECT_EQ(aSelected, (std::vector<int>{gaWQAFile[2].nAudPtr}));
  gnCurrentEventGadget = gaWQAFile[3].cvsTimeLineImage;
  EXPECT_EQ(WQA_calcGadgetItem(3), 3);
}

// A thumbnail click is carried out a moment after it: rows that move in
// between (a removal, a move) leave it on the item clicked, not on the row
// it stood in.
TEST_F(EditorVideo, AThumbnailClickSelectsItsItemThoughTheRowsChangeBeforeItIsCarriedOut) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  const struct {
    const char* sCase;
    int nClickedRow, nEditedRow;
    int nButton;  // 5 moves the row left, 13 removes it
    std::vector<std::string> aChain;
    const char* sCurrent;  // the current row's file afterwards
  } kSteps[] = {
      {"the first row removed", 2, 0, 13, {"still", "photo"}, "photo"},
      {"the row after it moved left", 0, 1, 5, {"photo", "still"}, "still"},
  };
  for (const auto& c : kSteps) {
    SCOPED_TRACE(c.sCase);
    guiInjectClick(gaWQAFile[c.nClickedRow].cvsTimeLineImage, 10, 10);
    settle();
    selectRows({c.nEditedRow});
    gnWQACurrItem = c.nEditedRow;
    WQA_imgButtonTBS_Click(c.nButton);
    settleAfter(200);
    ASSERT_EQ(chainNames(), c.aChain);
    ASSERT_GE(gnWQACurrItem, 0);
    ASSERT_LE(gnWQACurrItem, gnWQALastItem);
    const int a = gaWQAFile[gnWQACurrItem].nAudPtr;
    ASSERT_GE(a, 0) << "the empty row is not made current";
    ASSERT_EQ(ignoreExtension(getFileNamePart(aAud[a].sFileName)), c.sCurrent);
    EXPECT_EQ(nEditAudPtr, a);
    std::vector<int> aSelected;
    for (int i = 0; i <= gnWQALastItem; i++)
      if (gaWQAFile[i].bSelected) aSelected.push_back(i);
    EXPECT_EQ(aSelected, (std::vector<int>{gnWQACurrItem}));
  }
}

// At a screen scale whose slot pitch rounds unevenly (1.1: slots at 0, 84,
// 167 ... while an item is 84 wide) a click on a thumbnail still selects
// its own row.
TEST_F(EditorVideo, ThumbnailClickSelectsItsOwnRowAtAnUnevenScale) {
  const tyScaleKept saved;
  // A panel is built once per process: one built before at another scale stays.
  if (bQACreated) GTEST_SKIP() << "the video panel was built earlier in this process";
  _ScaleDPI_X_ = 1.1;
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  ASSERT_EQ(guiGadgetX(gaWQAFile[2].cntFile), 167) << "the fixture's uneven slots";
  std::vector<int> aSelected;
  gfnSamRequestRan = [&](const tySamRequest& r) {
    if (r.nRequest == JIX_SAM_PROCESS_WQA_SELECTED_ITEM) aSelected.push_back(r.nParam1);
  };
  guiInjectClick(gaWQAFile[2].cvsTimeLineImage, 10, 10);
  settleAfter(200);
  gfnSamRequestRan = nullptr;
  EXPECT_EQ(aSelected, (std::vector<int>{gaWQAFile[2].nAudPtr}));
}

// A click on an item partly past the timeline's right edge scrolls the
// timeline so that the item shows whole, and one left of the view back.
TEST_F(EditorVideo, ASelectedItemIsScrolledIntoView) {
  const std::string sStill = home_.path() + "/still.png";
  ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=160x90", "-frames:v", "1", sStill}));
  q_ = addCue("Q1");
  s_ = addSub(q_, "A");
  showtest::tyItemSpec spec;
  spec.sFile = sStill;
  for (int i = 0; i < 30; i++) items_.push_back(addItem(s_, spec));
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q_));
  ASSERT_EQ(gsEditorSubType, "A");
  const int tl = gWQA.scaTimeLine, nVisible = WQA_timeLineVisibleWidth();
  const auto scroll = [tl] { return guiGetGadgetAttribute(tl, GUI_ATTR_SCROLL_X); };
  const int nLast = static_cast<int>(items_.size()) - 1, nItem = gaWQAFile[nLast].cntFile;
  const int nRight = guiGadgetX(nItem) + guiGadgetWidth(nItem);
  ASSERT_EQ(scroll(), 0);
  ASSERT_GT(nRight, nVisible) << "the fixture's last file starts out of view";
  guiInjectClick(gaWQAFile[nLast].cvsTimeLineImage, 10, 10);
  settleAfter(200);
  EXPECT_EQ(gnWQACurrItem, nLast);
  EXPECT_EQ(scroll(), nRight - nVisible) << "scrolled just far enough to show the item whole";
  guiInjectClick(gaWQAFile[1].cvsTimeLineImage, 10, 10);
  settleAfter(200);
  EXPECT_EQ(gnWQACurrItem, 1);
  EXPECT_EQ(scroll(), guiGadgetX(gaWQAFile[1].cntFile));
}

// The centre button centres the pan slider; nothing awaiting validation
// lets the editor leave the sub-cue.
TEST_F(EditorVideo, CentreButtonAndValidation) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  Sld_SetValue(gWQA.sldPan, 120, 1);
  WQA_fcSldPanA();  // as a drag of the slider ends
  guiInjectClick(gWQA.btnSubCenter, 4, 4);
  settleAfter(40);
  EXPECT_EQ(Sld_GetValue(gWQA.sldPan), 500);
  gnValidateGadgetNo = 0;
  EXPECT_TRUE(WQA_formValidation());
  EXPECT_TRUE(WQA_valGadget(gWQA.cmdBrowse)) << "not a validated field";
}

// The keyboard steps follow the target: the editor's preview canvas, or an
// output screen's target when it has one.
TEST_F(EditorVideo, StepsFollowTheTarget) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  WQA_setIncrements(1);
  EXPECT_FLOAT_EQ(rWQA.fXUnitsPerPixel, 10000.0f / 304);
  EXPECT_FLOAT_EQ(rWQA.fYUnitsPerPixel, 10000.0f / 171);
  EXPECT_FLOAT_EQ(rWQA.fSizeUnitsPerPixel, 1000.0f / 171);
  EXPECT_FLOAT_EQ(rWQA.fXStep, 50.0f);
  EXPECT_FLOAT_EQ(rWQA.fSizeStep, 5.0f);
  tyVidPicTarget& t = grVidPicTarget[3];
  const tyVidPicTarget saved = t;
  t.nCanvasWidth = 1280;
  t.nCanvasHeight = 720;
  WQA_setIncrements(3);
  EXPECT_FLOAT_EQ(rWQA.fXUnitsPerPixel, 10000.0f / 1280);
  EXPECT_FLOAT_EQ(rWQA.fSizeUnitsPerPixel, 1000.0f / 720);
  t = saved;
}

// Video-audio devices are found by their exact name.
TEST_F(EditorVideo, VideoAudioDeviceByExactName) {
  grProd.aVidAudLogicalDevs[0].sLogicalDev = "VidFront";
  grProd.aVidAudLogicalDevs[1].sLogicalDev = "VidRear";
  const struct {
    const char* sName;
    int nIndex;
  } kCases[] = {{"VidFront", 0}, {"VidRear", 1}, {"vidrear", -1}, {"", -1}, {"Vid", -1}};
  for (const auto& c : kCases) EXPECT_EQ(getIndexForVideoLogicalAudioDev(c.sName), c.nIndex) << c.sName;
  grProd.aVidAudLogicalDevs[0] = tyVidAudLogicalDev{};
  grProd.aVidAudLogicalDevs[1] = tyVidAudLogicalDev{};
}

// Two files dropped on the boundary before the third item go in there, the
// second of the list first; the item chain follows the rows; one undo takes
// the whole drop back and a redo brings it again.
TEST_F(EditorVideo, DroppedFilesGoInAtTheBoundaryUnderOneUndo) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  ASSERT_NO_FATAL_FAILURE(makeMoreMedia());
  drop({media("second.mp4"), media("colours.png")}, 2 * 76 + 5);
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"clip", "still", "colours", "second", "photo", ""}));
  EXPECT_EQ(chainNames(), (std::vector<std::string>{"clip", "still", "colours", "second", "photo"}));
  EXPECT_EQ(aSub[s_].nAudCount, 5);
  EXPECT_FALSE(guiGadgetHidden(gaWQAFile[2].cntFile));
  EXPECT_EQ(guiGadgetX(gaWQAFile[4].cntFile), 4 * 76) << "the rows after the drop moved to their slots";
  EXPECT_EQ(guiGetGadgetText(gaWQAFile[3].lblFileName), "second");
  EXPECT_TRUE(guiGadgetHidden(gWQA.lnDropMarker)) << "the marker goes with the drop";
  undo();
  EXPECT_EQ(chainNames(), (std::vector<std::string>{"clip", "still", "photo"}));
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"clip", "still", "photo", ""}));
  redo();
  EXPECT_EQ(chainNames(), (std::vector<std::string>{"clip", "still", "colours", "second", "photo"}));
}

// A drop far to the right goes in after the last item, before the empty
// row, which stays last; as at any boundary the list goes in last first.
TEST_F(EditorVideo, DropPastTheLastItemAppends) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  ASSERT_NO_FATAL_FAILURE(makeMoreMedia());
  drop({media("second.mp4"), media("colours.png")}, 700);
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"clip", "still", "photo", "colours", "second", ""}));
  EXPECT_EQ(chainNames(), (std::vector<std::string>{"clip", "still", "photo", "colours", "second"}));
}

// Pictures dropped after a last picture that stays up: only the new last one
// stays up, as the Continuous box allows; the one that ended the list and
// the dropped one before the last show for their display times, and the
// editor lets the sub-cue go. Undo puts the old last picture back staying
// up, with the dropped ones gone; Redo brings both back.
TEST_F(EditorVideo, PicturesDroppedAfterOneThatStaysUpLeaveOnlyTheLastStayingUp) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  ASSERT_NO_FATAL_FAILURE(makeMoreMedia());
  std::filesystem::copy_file(media("colours.png"), media("more.png"));
  const int k = items_[2];
  aAud[k].nFileFormat = 4;
  aAud[k].bContinuous = true;
  setDerivedAudFields(k);
  const bool bSavedContinuous = gbLastPicContinuous;
  gbLastPicContinuous = true;
  drop({media("colours.png"), media("more.png")}, 700);
  gbLastPicContinuous = bSavedContinuous;
  auto expectOnlyTheLastStaysUp = [&](const char* sWhen) {
    ASSERT_EQ(chainNames(), (std::vector<std::string>{"clip", "still", "photo", "more", "colours"})) << sWhen;
    const int kNew = aAud[k].nNextAudIndex, kLast = aAud[kNew].nNextAudIndex;
    EXPECT_FALSE(aAud[k].bContinuous) << sWhen << ": the picture that ended the list";
    EXPECT_GT(aAud[k].nCueDuration, 0) << sWhen;
    EXPECT_FALSE(aAud[kNew].bContinuous) << sWhen << ": the dropped picture with one after it";
    EXPECT_TRUE(aAud[kLast].bContinuous) << sWhen << ": the new last picture";
    EXPECT_EQ(subRulesRefusal(s_, -1), "") << sWhen;
  };
  expectOnlyTheLastStaysUp("after the drop");
  EXPECT_EQ(guiGetGadgetText(gaWQAFile[2].lblDuration), timeToString(aAud[k].nCueDuration, aAud[k].nCueDuration));
  undo();
  EXPECT_EQ(chainNames(), (std::vector<std::string>{"clip", "still", "photo"}));
  EXPECT_TRUE(aAud[k].bContinuous) << "the picture comes back staying up";
  redo();
  expectOnlyTheLastStaysUp("after Redo");
}

// A dropped still image shows for the display time last given to one, with
// the last image's transition, and its row gives the play length that time
// makes, as a browsed image does.
TEST_F(EditorVideo, ADroppedImageTakesTheLastImagesSettings) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  ASSERT_NO_FATAL_FAILURE(makeMoreMedia());
  const int nSavedEndAt = gnLastPicEndAt, nSavedType = gnLastPicTransType, nSavedTime = gnLastPicTransTime;
  const bool bSavedContinuous = gbLastPicContinuous;
  gnLastPicEndAt = 8000;
  gnLastPicTransType = 1;
  gnLastPicTransTime = 700;
  gbLastPicContinuous = false;
  drop({media("colours.png")}, 5);
  gnLastPicEndAt = nSavedEndAt, gnLastPicTransType = nSavedType, gnLastPicTransTime = nSavedTime;
  gbLastPicContinuous = bSavedContinuous;
  ASSERT_EQ(rowNames(), (std::vector<std::string>{"colours", "clip", "still", "photo", ""}));
  const tyAud& a = aAud[gaWQAFile[0].nAudPtr];
  EXPECT_EQ(a.nEndAt, 8000);
  EXPECT_EQ(a.nCueDuration, 8001);
  EXPECT_EQ(guiGetGadgetText(gaWQAFile[0].lblDuration), timeToString(8001, 8001));
  EXPECT_FALSE(a.bContinuous);
  EXPECT_EQ(a.nTransType, 1);
  EXPECT_EQ(a.nTransTime, 700);
}

// A file of a kind the timeline does not take stops the whole drop with one
// box; an extension that is part of a listed one passes.
TEST_F(EditorVideo, AnUnsupportedFileRefusesTheWholeDrop) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  ASSERT_NO_FATAL_FAILURE(makeMoreMedia());
  const std::string sNotes = media("notes.txt");
  { std::ofstream(sNotes) << "cue notes"; }
  takeBoxes();
  jixtest::BoxLog boxes;
  drop({media("second.mp4"), sNotes}, 5);
  EXPECT_EQ(boxes.text(), "Video/Image Drag & Drop\tFile notes.txt is not a supported format\n");
  EXPECT_EQ(chainNames(), (std::vector<std::string>{"clip", "still", "photo"}));
  EXPECT_EQ(gnWQALastItem, 3);
}

// The marker stands at the boundary nearest the drag, no further right than
// after the last item, and goes when the drag leaves.
TEST_F(EditorVideo, DropMarkerFollowsTheDrag) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  const int x0 = guiGadgetX(gWQA.scaTimeLine);
  const struct {
    int x, nMarkerX;
  } kCases[] = {{30, x0}, {40, x0 + 76}, {120, x0 + 152}, {1000, x0 + 3 * 76}};
  for (const auto& c : kCases) {
    WQA_DropCallback(gWQA.scaTimeLine, GUI_DROP_ENTER, c.x, 10);
    EXPECT_EQ(guiGadgetX(gWQA.lnDropMarker), c.nMarkerX) << c.x;
    EXPECT_FALSE(guiGadgetHidden(gWQA.lnDropMarker));
  }
  guiInjectFileDrag(gWQA.scaTimeLine, {items_.empty() ? "" : aAud[items_[0]].sFileName}, 100, 20, false);
  settle();
  EXPECT_TRUE(guiGadgetHidden(gWQA.lnDropMarker));
}

// On a time line scrolled part of a slot, a file goes in at the boundary the
// marker shows, the one nearest the pointer in the scrolled view: rounded
// apart, the scroll and the point put it one boundary to the right (the
// first case) or to the left (the second).
TEST_F(EditorVideo, ADropOnAScrolledTimeLineGoesInAtTheMarker) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  ASSERT_NO_FATAL_FAILURE(makeMoreMedia());
  const std::string sStill = aAud[items_[1]].sFileName;
  drop(std::vector<std::string>(12, sStill), 700);
  ASSERT_EQ(aSub[s_].nAudCount, 15);
  const int tl = gWQA.scaTimeLine, x0 = guiGadgetX(tl);
  const struct {
    int nScroll, x;
    const char* sFile;
  } kCases[] = {{40, 70, "colours.png"}, {35, 35, "second.mp4"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sFile);
    guiSetGadgetAttribute(tl, GUI_ATTR_SCROLL_X, c.nScroll);
    ASSERT_EQ(guiGetGadgetAttribute(tl, GUI_ATTR_SCROLL_X), c.nScroll) << "the fixture's time line scrolls";
    WQA_DropCallback(tl, GUI_DROP_ENTER, c.x, 10);
    EXPECT_EQ(guiGadgetX(gWQA.lnDropMarker), x0 + 76 - c.nScroll) << "the marker at the first boundary";
    drop({media(c.sFile)}, c.x);
    EXPECT_EQ(rowNames()[1], ignoreExtension(c.sFile));
    EXPECT_EQ(rowNames()[0], "clip");
  }
}

// At a screen scale whose slot pitch rounds unevenly (1.1: slots at 0, 84,
// 167, 251 ... while an item is 84 wide) the drag's marker stands on the
// boundary's own slot edge, and the time line scrolls far enough to show its
// last row whole, as built, after a drop and after the window is resized.
TEST_F(EditorVideo, DropMarkerAndTimeLineEndFollowTheSlotsAtAnUnevenScale) {
  const tyScaleKept saved;
  // A panel is built once per process: one built before at another scale stays.
  if (bQACreated) GTEST_SKIP() << "the video panel was built earlier in this process";
  _ScaleDPI_X_ = 1.1;
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  ASSERT_EQ(guiGadgetX(gaWQAFile[1].cntFile), 84) << "the fixture's uneven slots";
  ASSERT_EQ(guiGadgetX(gaWQAFile[3].cntFile), 251) << "the fixture's uneven slots";
  const int tl = gWQA.scaTimeLine, x0 = guiGadgetX(tl);
  for (int i = 1; i <= 3; i++) {
    const int nEdge = guiGadgetX(gaWQAFile[i].cntFile);  // the empty row stands last
    WQA_DropCallback(tl, GUI_DROP_ENTER, nEdge + 2, 10);
    EXPECT_EQ(guiGadgetX(gWQA.lnDropMarker), x0 + nEdge) << i;
  }
  const auto lastRight = [] {
    const int g = gaWQAFile[gnWQALastItem].cntFile;
    return guiGadgetX(g) + guiGadgetWidth(g);
  };
  EXPECT_EQ(guiGetGadgetAttribute(tl, GUI_ATTR_INNER_WIDTH), std::max(lastRight(), WQA_timeLineVisibleWidth()));
  drop(std::vector<std::string>(13, aAud[items_[1]].sFileName), 2000);
  ASSERT_EQ(guiGadgetX(gaWQAFile[16].cntFile), 1338) << "the fixture's empty row ends at 1422, past 17 pitches (1421)";
  ASSERT_GT(lastRight(), WQA_timeLineVisibleWidth()) << "the fixture's time line scrolls";
  EXPECT_EQ(guiGetGadgetAttribute(tl, GUI_ATTR_INNER_WIDTH), lastRight()) << "after a drop";
  guiResizeWindow(WET, GUI_KEEP, GUI_KEEP, guiWindowWidth(WET) - 40, GUI_KEEP);
  settle();
  WQA_adjustForSplitterSize();
  EXPECT_EQ(guiGetGadgetAttribute(tl, GUI_ATTR_INNER_WIDTH), lastRight()) << "after a resize";
}

// Selected rows move together keeping their order, under their undo group;
// removing three selected items leaves the one after them current; the side
// buttons offer only what can be done.
TEST_F(EditorVideo, SideButtonsMoveAndRemoveTheSelectedItems) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  const bool bSavedTips = gbShowToolTips;
  gbShowToolTips = true;
  selectRows({1, 2});
  gnWQACurrItem = 1;
  WQA_setTBSButtons();
  EXPECT_TRUE(getEnabled(gWQA.imgButtonTBS[0]));
  EXPECT_FALSE(getEnabled(gWQA.imgButtonTBS[1])) << "the last item is selected";
  EXPECT_TRUE(getEnabled(gWQA.imgButtonTBS[3]));
  EXPECT_FALSE(getEnabled(gWQA.imgButtonTBS[2])) << "insert takes one row";
  WQA_imgButtonTBS_Click(5);
  EXPECT_EQ(chainNames(), (std::vector<std::string>{"still", "photo", "clip"}));
  EXPECT_EQ(guiGadgetX(gaWQAFile[2].cntFile), 2 * 76);
  EXPECT_EQ(gnWQACurrItem, 0);
  for (tyWQAFile& r : gaWQAFile) r.bSelected = 0;
  gaWQAFile[0].bSelected = 1;
  WQA_setTBSButtons();
  EXPECT_FALSE(getEnabled(gWQA.imgButtonTBS[0])) << "the first row cannot move left";
  EXPECT_EQ(guiGetGadgetToolTip(gWQA.imgButtonTBS[1]), "Move File 1 (still.png) right");
  EXPECT_EQ(guiGetGadgetToolTip(gWQA.cmdRename), "Rename File 1 (still.png)");
  for (int i = 0; i < 3; i++) gaWQAFile[i].bSelected = 1;
  WQA_imgButtonTBS_Click(13);
  EXPECT_TRUE(chainNames().empty());
  EXPECT_EQ(gnWQALastItem, 0);
  EXPECT_EQ(gaWQAFile[0].nAudPtr, -1) << "the empty row is left";
  for (int k : items_) EXPECT_FALSE(aAud[k].bExists);
  gbShowToolTips = bSavedTips;
}

// A list whose description the operator typed is a place holder again once
// its last items are removed, as an emptied list with its own description
// is: the cue list says so.
TEST_F(EditorVideo, RemovingTheLastItemsUnderATypedDescriptionMakesAPlaceHolder) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  typeInto(gWQA.txtSubDescr, "Slides");
  guiSetActiveGadget(gWET.txtDummy);
  settleAfter(40);
  ASSERT_FALSE(aSub[s_].bDefaultSubDescr);
  for (int i = 0; i < 3; i++) gaWQAFile[i].bSelected = 1;
  WQA_imgButtonTBS_Click(13);
  ASSERT_TRUE(chainNames().empty());
  EXPECT_EQ(aSub[s_].sSubDescr, "Slides") << "the typed description stays";
  EXPECT_TRUE(aSub[s_].bSubPlaceHolder);
  EXPECT_EQ(cueListCell(q_, JIX_GRDCUES_COL_FN), "[Place Holder]");
  EXPECT_EQ(takeBoxes(), "");
}

// A cue after the list starts at its end without delay: whichever still
// picture the list ends on after a drop, a move or a removal waits for that
// cue's picture, and so does one that another item now follows.
TEST_F(EditorVideo, TheListsLastPictureWaitsForTheCueAfterItWhateverTheTimelineEdit) {
  followerOf("Q2", "Q1", 0);
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  ASSERT_NO_FATAL_FAILURE(makeMoreMedia());
  auto waiting = [this] {
    std::vector<std::string> a;
    for (int k = aSub[s_].nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex)
      if (aAud[k].nFileFormat == 4 && aAud[k].bDelayHide) a.push_back(ignoreExtension(getFileNamePart(aAud[k].sFileName)));
    return a;
  };
  ASSERT_EQ(waiting(), (std::vector<std::string>{"still", "photo"})) << "as loaded";
  struct tyStep {
    const char* sWhat;
    std::function<void()> act;
    std::vector<std::string> vChain, vWaiting;
  };
  const std::vector<tyStep> steps = {
      {"a picture dropped after the last", [&] { drop({media("colours.png")}, 700); },
       {"clip", "still", "photo", "colours"}, {"still", "photo", "colours"}},
      {"the first two moved to the end",
       [&] {
         selectRows({0, 1});
         gnWQACurrItem = 1;
         WQA_imgButtonTBS_Click(6);
         selectRows({1, 2});
         WQA_imgButtonTBS_Click(6);
       },
       {"photo", "colours", "clip", "still"}, {"photo", "colours", "still"}},
      {"the last removed", [&] { selectRows({3}); WQA_imgButtonTBS_Click(13); },
       {"photo", "colours", "clip"}, {"photo", "colours"}},
  };
  for (const tyStep& step : steps) {
    step.act();
    EXPECT_EQ(takeBoxes(), "") << step.sWhat;
    EXPECT_EQ(chainNames(), step.vChain) << step.sWhat;
    EXPECT_EQ(waiting(), step.vWaiting) << step.sWhat;
  }
}

// A default description follows the items: the file's name for one, the
// slide-show text for more, the place holder for none; the first sub-cue's
// cue follows while it had the same description.
TEST_F(EditorVideo, DefaultDescriptionFollowsTheItems) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  tySub& s = aSub[s_];
  s.bDefaultSubDescr = true;
  s.sSubDescr = aCue[q_].sDescr = "old";
  WQA_resetSubDescrIfReqd();
  EXPECT_EQ(s.sSubDescr, "Slide show");
  EXPECT_EQ(aCue[q_].sDescr, "Slide show");
  EXPECT_EQ(guiGetGadgetText(gWQA.txtSubDescr), "Slide show");
  selectRows({1, 2});
  WQA_imgButtonTBS_Click(13);
  EXPECT_EQ(s.sSubDescr, "clip");
  EXPECT_FALSE(s.bSubPlaceHolder);
  gaWQAFile[0].bSelected = 1;
  WQA_imgButtonTBS_Click(13);
  EXPECT_EQ(s.sSubDescr, "[Place Holder]");
  EXPECT_TRUE(s.bSubPlaceHolder);
  EXPECT_EQ(aCue[q_].sDescr, "[Place Holder]");
}

// Items removed and the removal undone and redone: the descriptions they
// gave, and the tree's texts naming them, go back and forward with them.
TEST_F(EditorVideo, UndoAndRedoOfARemovalTakeTheDescriptionsAndTreeWithThem) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  tySub& s = aSub[s_];
  s.bDefaultSubDescr = true;
  s.sSubDescr = aCue[q_].sDescr = "old";
  WQA_resetSubDescrIfReqd();
  ASSERT_EQ(aCue[q_].sDescr, "Slide show");
  selectRows({1, 2});
  WQA_imgButtonTBS_Click(13);
  settleAfter(40);
  ASSERT_EQ(aCue[q_].sDescr, "clip");
  ASSERT_TRUE(treeShows("clip"));
  for (int n = 0; n < 2; n++) {
    undo();
    settleAfter(40);
    EXPECT_EQ(aSub[s_].sSubDescr, "Slide show");
    EXPECT_EQ(aCue[q_].sDescr, "Slide show");
    EXPECT_TRUE(treeShows("Slide show")) << "undone";
    EXPECT_FALSE(treeShows("clip")) << "undone";
    redo();
    settleAfter(40);
    EXPECT_EQ(aCue[q_].sDescr, "clip");
    EXPECT_TRUE(treeShows("clip")) << "redone";
    EXPECT_FALSE(treeShows("Slide show")) << "redone";
  }
}

// The thumbnails come once the panel is shown: each row shows its file's
// picture (the video's first frame); the preview shows the current item,
// and black with none.
TEST_F(EditorVideo, ThumbnailsAndPreviewShowThePictures) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  settleAfter(400);
  const auto point = [](int nCanvas, int x, int y) {
    if (!guiStartDrawingCanvas(nCanvas)) return -1;
    const int c = guiPoint(x, y) & 0xFFFFFF;
    guiStopDrawing();
    return c;
  };
  // Some channel above the dark of a row without a picture.
  const auto lit = [](int c) { return c > 0 && ((c & 0xFF) > 0x20 || ((c >> 8) & 0xFF) > 0x20 || (c >> 16) > 0x20); };
  for (int i = 0; i < 3; i++) {
    SCOPED_TRACE(i);
    const int k = items_[i];
    const int nCanvas = gaWQAFile[i].cvsTimeLineImage;
    int nLit = 0;
    for (int x = 4; x < 64; x += 8) nLit += lit(point(nCanvas, x, 18)) ? 1 : 0;
    EXPECT_GT(nLit, 3) << "a picture, not the black of a row without one";
    EXPECT_EQ(guiGetGadgetToolTip(nCanvas), gbShowToolTips ? aAud[k].sFileName : guiGetGadgetToolTip(nCanvas));
  }
  int nBlankEdge = -1;
  if (guiStartDrawingImage(gWQA.imgBlankTimeLine)) {
    nBlankEdge = guiPoint(0, 0) & 0xFFFFFF;
    guiStopDrawing();
  }
  EXPECT_EQ(point(gaWQAFile[3].cvsTimeLineImage, 0, 0), nBlankEdge) << "the empty row shows the blank picture";
  nEditAudPtr = items_[2];
  WQA_drawPreviewImage2(0);
  int nLit = 0;
  for (int x = 10; x < 300; x += 20) nLit += lit(point(gWQA.cvsPreview, x, 40)) ? 1 : 0;
  EXPECT_GT(nLit, 5) << "the photo fills the preview";
  EXPECT_TRUE(guiGadgetHidden(gWQA.cvsVideo));
  guiHideWindow(WET, false);
  settle();
  EXPECT_TRUE(guiSaveWindowPNG(WET, jixtest::artefactDir() + "/editor-video-thumbnails.png"));
  nEditAudPtr = -1;
  WQA_drawPreviewImage2(0);
  EXPECT_EQ(point(gWQA.cvsPreview, 150, 80), 0);
}

// Ending the editor's preview returns the sub-cue to its first item: the
// items ready again at their starts (one in error left so), and the row the
// preview played from current and the only one selected.
TEST_F(EditorVideo, EndingThePreviewReturnsToTheFirstItem) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  const int a = items_[0], b = items_[1], c = items_[2];
  aAud[a].nAudState = JIX_CUE_STATE_COMPLETED;
  aAud[b].nAudState = JIX_CUE_STATE_ERROR;
  aAud[c].nAudState = JIX_CUE_STATE_PLAYING;
  aAud[c].nRelFilePos = 1200;
  aSub[s_].nCurrPlayIndex = c;
  gaWQAFile[0].bSelected = 1;
  gnWQAPlayFromItem = 3;
  editQAStop(1);
  EXPECT_EQ(aAud[aSub[s_].nFirstPlayIndex].nAudState, JIX_CUE_STATE_READY);
  EXPECT_EQ(aAud[b].nAudState, JIX_CUE_STATE_ERROR);
  EXPECT_EQ(aAud[c].nAudState, c == aSub[s_].nFirstPlayIndex ? JIX_CUE_STATE_READY : JIX_CUE_STATE_PL_READY);
  EXPECT_EQ(aAud[c].nRelFilePos, 0);
  EXPECT_EQ(aSub[s_].nCurrPlayIndex, aSub[s_].nFirstPlayIndex);
  EXPECT_EQ(gnWQACurrItem, 2);
  std::vector<int> aSelected;
  for (int i = 0; i <= gnWQALastItem; i++)
    if (gaWQAFile[i].bSelected) aSelected.push_back(i);
  EXPECT_EQ(aSelected, (std::vector<int>{2}));
  gnWQAPlayFromItem = 0;
}

// Drawn in the text colour nText, its edges smoothed: lit, with the same
// strongest channel.
bool ink(int c, int nText) {
  const auto strongest = [](int v) {
    const int a[3] = {v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF};
    return a[0] >= a[1] && a[0] >= a[2] ? 0 : (a[1] >= a[2] ? 1 : 2);
  };
  return c > 0 && (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) > 0x30 && strongest(c) == strongest(nText);
}
bool sliderShown(int nSlider) { return !guiGadgetHidden(Sld_GetCanvas(nSlider)); }

// Clicks on thumbnails choose the selection: a plain click one row, Shift a
// range from the anchor, Ctrl drops a row again, the select-all shortcut
// every row with a file; the lowest selected row is current, the label names
// it or counts the rows, and selected rows take the sub-cue's text colour.
TEST_F(EditorVideo, ClicksAndKeysMoveTheHighlight) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  EXPECT_EQ(selectedRows(), (std::vector<int>{0})) << "the shown sub-cue's current row is selected";
  const auto click = [this](int nRow, int nKeys) { clickThumbnail(nRow, nKeys); };
  click(2, 0);
  EXPECT_EQ(selectedRows(), (std::vector<int>{2}));
  EXPECT_EQ(gnWQACurrItem, 2);
  EXPECT_EQ(nEditAudPtr, items_[2]);
  EXPECT_EQ(guiGetGadgetText(gWQA.lblSelectedItem), "    File 3: photo.jpg");
  EXPECT_EQ(guiGetGadgetText(gWQA.txtFileName), "photo.jpg");
  const int nText = getSubTextColor(s_), nBack = getSubBackColor(s_);
  ASSERT_NE(nText, nBack);
  for (int i = 0; i <= gnWQALastItem; i++)
    EXPECT_EQ(guiGetGadgetColor(gaWQAFile[i].cntImage, GUI_COLOR_BACK), i == 2 ? nText : nBack) << i;
  click(0, GUI_MOD_SHIFT);
  EXPECT_EQ(selectedRows(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(gnWQACurrItem, 0) << "the lowest selected row is current";
  EXPECT_EQ(guiGetGadgetText(gWQA.lblSelectedItem), "    3 files selected");
  click(1, GUI_MOD_CTRL);
  EXPECT_EQ(selectedRows(), (std::vector<int>{0, 2}));
  EXPECT_EQ(guiGetGadgetColor(gaWQAFile[1].cntImage, GUI_COLOR_BACK), nBack);
  click(1, 0);
  EXPECT_EQ(selectedRows(), (std::vector<int>{1}));
  EXPECT_EQ(guiGetGadgetText(gWQA.lblSelectedItem), "    File 2: still.png");
  gnCurrentEventKind = GUI_EVENT_MENU;
  gnCurrentEventMenu = JIX_WETF_SelectAll;
  gnCurrentEventSlider = 0;
  WQA_EventHandler();
  EXPECT_EQ(selectedRows(), (std::vector<int>{0, 1, 2})) << "every row with a file, not the empty one";
  guiHideWindow(WET, false);
  settle();
  EXPECT_TRUE(guiSaveWindowPNG(WET, jixtest::artefactDir() + "/editor-video-three-selected.png"));
  EXPECT_EQ(WQA_getItemForAud(items_[1]), 1);
  EXPECT_EQ(WQA_getItemForAud(-1), 3) << "the empty row shows no item";
  EXPECT_EQ(WQA_getItemForAud(items_[2] + 100), 0);
}

// Files dropped before the selected row push it along: the row the drop
// makes current is the one selected, so the side buttons and the fields
// act on the file shown, not on the row the selection was left on.
TEST_F(EditorVideo, ADropLeavesTheRowItShowsTheOnlySelectedOne) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  ASSERT_NO_FATAL_FAILURE(makeMoreMedia());
  const bool bSavedTips = gbShowToolTips;
  gbShowToolTips = true;
  clickThumbnail(1, 0);
  ASSERT_EQ(selectedRows(), (std::vector<int>{1}));
  drop({media("colours.png")}, 5);
  ASSERT_EQ(rowNames(), (std::vector<std::string>{"colours", "clip", "still", "photo", ""}));
  EXPECT_EQ(gnWQACurrItem, 0);
  EXPECT_EQ(selectedRows(), (std::vector<int>{0}));
  EXPECT_EQ(guiGetGadgetText(gWQA.lblSelectedItem), "    File 1: colours.png");
  EXPECT_EQ(guiGetGadgetToolTip(gWQA.imgButtonTBS[3]), "Remove File 1 (colours.png)");
  WQA_imgButtonTBS_Click(13);
  EXPECT_EQ(chainNames(), (std::vector<std::string>{"clip", "still", "photo"})) << "the dropped file goes";
  gbShowToolTips = bSavedTips;
}

// Browse gives a file to the current item alone: it is offered for one
// selected row, not while several are selected.
TEST_F(EditorVideo, BrowseIsOfferedForOneSelectedRowOnly) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  clickThumbnail(0, 0);
  EXPECT_TRUE(getEnabled(gWQA.cmdBrowse));
  clickThumbnail(1, GUI_MOD_CTRL);
  ASSERT_EQ(guiGetGadgetText(gWQA.lblSelectedItem), "    2 files selected");
  EXPECT_FALSE(getEnabled(gWQA.cmdBrowse));
  clickThumbnail(2, 0);
  EXPECT_TRUE(getEnabled(gWQA.cmdBrowse));
}

// At a screen scale above 100 % the empty row's blank picture fills the
// preview as built: the preview keeps its size for the items shown after it.
TEST_F(EditorVideo, ThePreviewKeepsItsScaledSizeAfterTheEmptyRow) {
  const tyScaleKept saved;
  // A panel is built once per process: one built before at another scale stays.
  if (bQACreated) GTEST_SKIP() << "the video panel was built earlier in this process";
  _ScaleDPI_X_ = _ScaleDPI_Y_ = 1.25;
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  const int w = guiGadgetWidth(gWQA.cvsPreview), h = guiGadgetHeight(gWQA.cvsPreview);
  ASSERT_EQ(w, 380);
  ASSERT_EQ(h, 214);
  WQA_setCurrentItem(3, 1);
  ASSERT_EQ(nEditAudPtr, -1);
  EXPECT_EQ(guiGadgetWidth(gWQA.cvsPreview), w);
  EXPECT_EQ(guiGadgetHeight(gWQA.cvsPreview), h);
  int nBlank = -1;
  if (guiStartDrawingImage(gWQA.imgPreviewBlank)) {
    nBlank = guiPoint(w - 40, h - 40) & 0xFFFFFF;
    guiStopDrawing();
  }
  EXPECT_EQ(pixel(gWQA.cvsPreview, w - 40, h - 40), nBlank) << "the blank picture to the preview's far corner";
  selectRows({1});
  WQA_setCurrentItem(1, 1);
  EXPECT_EQ(guiGadgetWidth(gWQA.cvsPreview), w) << "the still after it has the whole preview";
}

// Selecting a second image with another transition shows the two have none
// in common: that showing is no choice, so each image keeps its own.
TEST_F(EditorVideo, SelectingItemsWithOtherTransitionsKeepsThem) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  const int nStill = items_[1], nPhoto = items_[2];
  aAud[nStill].nTransType = 1;
  aAud[nStill].nTransTime = 1000;
  aAud[nPhoto].nTransType = 0;
  aAud[nPhoto].nTransTime = 0;
  clickThumbnail(1, 0);
  ASSERT_EQ(guiGetGadgetItemData(gWQA.cboTransType, guiGetGadgetState(gWQA.cboTransType)), 1);
  clickThumbnail(2, GUI_MOD_CTRL);
  ASSERT_EQ(selectedRows(), (std::vector<int>{1, 2}));
  EXPECT_EQ(aAud[nStill].nTransType, 1);
  EXPECT_EQ(aAud[nStill].nTransTime, 1000);
  EXPECT_EQ(aAud[nPhoto].nTransType, 0);
  // A type the operator chooses goes to both.
  guiSetActiveGadget(gWQA.cboTransType);
  settle();
  chooseItem(gWQA.cboTransType, 1);
  EXPECT_EQ(aAud[nStill].nTransType, 1);
  EXPECT_EQ(aAud[nPhoto].nTransType, 1);
}

// Several selected items show only what they have in common: two videos
// their shared start, or none when the starts differ; a video and an image
// neither time nor placement, and the count written on a black preview; two
// images, one continuous, the third state of the check box.
TEST_F(EditorVideo, SeveralSelectedItemsShowWhatTheyShare) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems(true));
  const int nClip = items_[0], nSecond = items_[3];
  const int d = aAud[nClip].nFileDuration;
  struct tyCase {
    int nOtherStart;
    std::string sShown;
  } const kCases[] = {{500, timeToStringBWZ(500, d)}, {800, ""}};
  for (const tyCase& c : kCases) {
    SCOPED_TRACE(c.nOtherStart);
    aAud[nClip].nStartAt = 500;
    aAud[nSecond].nStartAt = c.nOtherStart;
    selectRows({0, 3});
    WQA_setCurrentItem(0, 1);
    EXPECT_EQ(guiGetGadgetText(gWQA.txtStartAt), c.sShown);
  }
  EXPECT_EQ(rWQA.nSelectedItems, 2);
  EXPECT_FALSE(sliderShown(gWQA.sldFileProg));
  EXPECT_TRUE(guiGadgetHidden(gWQA.cntXPosAndAspect));
  EXPECT_TRUE(guiGadgetHidden(gWQA.cntYPosAndSize));
  aAud[nClip].nStartAt = aAud[nSecond].nStartAt = JIX_TIME_NOT_SET;

  selectRows({1});
  WQA_setCurrentItem(1, 1);
  EXPECT_FALSE(guiGadgetHidden(gWQA.cntXPosAndAspect)) << "one item shows its placement";
  EXPECT_NE(pixel(gWQA.cvsPreview, 250, 150), 0) << "the still's picture";
  selectRows({0, 1});
  WQA_setCurrentItem(0, 1);
  EXPECT_EQ(guiGetGadgetText(gWQA.lblSelectedItem), "    2 files selected");
  EXPECT_EQ(pixel(gWQA.cvsPreview, 250, 150), 0) << "no picture, only the text";
  int nTextPixels = 0;
  const int nText = getSubTextColor(s_) & 0xFFFFFF;
  for (int y = 6; y < 30; y++)
    for (int x = 6; x < 150; x++) nTextPixels += ink(pixel(gWQA.cvsPreview, x, y), nText) ? 1 : 0;
  EXPECT_GT(nTextPixels, 10) << "the count in the sub-cue's text colour";

  aAud[items_[1]].bContinuous = true;
  aAud[items_[2]].bContinuous = false;
  selectRows({1, 2});
  WQA_setCurrentItem(1, 1);
  EXPECT_EQ(rWQA.nContinuousState, -1);
  EXPECT_EQ(getOwnState(gWQA.chkContinuous), -1);
  selectRows({1});
  WQA_setCurrentItem(1, 1);
  EXPECT_EQ(rWQA.nContinuousState, 1);
}

// An item whose file failed shows its label and reason on the preview and no
// position slider; the empty row the blank picture and empty fields.
TEST_F(EditorVideo, FailedItemAndEmptyRowShowNoPicture) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  tyAud& a = aAud[items_[2]];
  a.nAudState = JIX_CUE_STATE_ERROR;
  a.sErrorMsg = "Broken";
  a.nFileState = 1;  // taken as opened, so that the highlight does not open it again
  selectRows({});
  WQA_setCurrentItem(2, 1);
  EXPECT_FALSE(sliderShown(gWQA.sldFileProg));
  EXPECT_EQ(pixel(gWQA.cvsPreview, 250, 150), 0) << "no picture";
  std::vector<int> aInkRows;
  const int nText = getSubTextColor(s_) & 0xFFFFFF;
  for (int y = 4; y < 80; y++) {
    bool bInk = false;
    for (int x = 6; x < 120 && !bInk; x++) bInk = ink(pixel(gWQA.cvsPreview, x, y), nText);
    if (bInk) aInkRows.push_back(y);
  }
  ASSERT_FALSE(aInkRows.empty());
  EXPECT_LT(aInkRows.front(), 20) << "the label first";
  EXPECT_GT(aInkRows.back() - aInkRows.front(), 30) << "the reason after an empty line";
  selectRows({1});
  WQA_setCurrentItem(1, 1);
  EXPECT_TRUE(sliderShown(gWQA.sldFileProg)) << "a sound item shows its position";

  WQA_setCurrentItem(3, 1);
  EXPECT_EQ(nEditAudPtr, -1);
  for (int g : {gWQA.txtFileName, gWQA.txtFileType, gWQA.txtFileLength, gWQA.txtStartAt, gWQA.txtTransTime})
    EXPECT_EQ(guiGetGadgetText(g), "") << getGadgetName(g);
  EXPECT_FALSE(sliderShown(gWQA.sldFileProg));
  int nBlank = -1;
  if (guiStartDrawingImage(gWQA.imgPreviewBlank)) {
    nBlank = guiPoint(150, 80) & 0xFFFFFF;
    guiStopDrawing();
  }
  EXPECT_EQ(pixel(gWQA.cvsPreview, 150, 80), nBlank);
  const int nBefore = gnWQACurrItem;
  WQA_setCurrentItem(9, 1);
  EXPECT_EQ(gnWQACurrItem, nBefore) << "a row outside the timeline changes nothing";
}

// While the sub-cue plays the sub-cue's fields and options are locked but a
// playing video's start and end stay open; the preview on the output screen
// is offered with xVideo and TVideoGrabber only.
TEST_F(EditorVideo, EnabledStatesFollowTheSubCueAndLibrary) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  const int nSavedLib = grVideoDriver.nVideoPlaybackLibrary;
  const tyWQAGadgets& w = gWQA;
  aSub[s_].nSubState = JIX_CUE_STATE_PLAYING;
  aAud[items_[0]].nAudState = JIX_CUE_STATE_PLAYING;
  aAud[items_[0]].nFileState = 1;  // open, as it is while it plays
  WQA_setCurrentItem(0, 0);
  EXPECT_TRUE(getEnabled(w.txtStartAt));
  EXPECT_TRUE(getEnabled(w.txtEndAt));
  for (int g : {w.txtFadeInTime, w.txtDisplayTime, w.cboOutputScreen, w.cmdBrowse, w.chkContinuous, w.chkPauseAtEnd,
                w.chkPLRepeat, w.chkPreviewOnOutputScreen, w.cboTransType})
    EXPECT_FALSE(getEnabled(g)) << getGadgetName(g);
  aSub[s_].nSubState = JIX_CUE_STATE_READY;
  aAud[items_[0]].nAudState = JIX_CUE_STATE_READY;
  WQA_setCurrentItem(1, 0);
  EXPECT_FALSE(getEnabled(w.txtStartAt)) << "a still image has no start";
  EXPECT_TRUE(getEnabled(w.txtEndAt));
  for (int nLib : {1, 2, 4}) {
    grVideoDriver.nVideoPlaybackLibrary = nLib;
    WQA_setEnabledStates();
    EXPECT_EQ(getEnabled(w.chkPreviewOnOutputScreen) != 0, nLib != 1) << nLib;
  }
  grVideoDriver.nVideoPlaybackLibrary = nSavedLib;
}


// A video's start and end against each other: a start past the end and an
// end before the start are refused with their texts, equal ones accepted, a
// blank start plays from 0, "end" is an end only; the row and the total follow.
// A clip red for its first second and blue after it, every frame a key
// frame, as the only item of a video sub-cue shown in the editor, starting
// at nStartAt.
class EditorVideoRedBlue : public EditorVideo {
 protected:
  void openOnRedBlue(int nStartAt) {
    const std::string sDir = home_.path() + "/media";
    std::filesystem::create_directories(sDir);
    const std::string sClip = sDir + "/redblue.mp4";
    ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "color=c=red:s=320x240:r=25:d=1", "-f", "lavfi", "-i",
                                      "color=c=blue:s=320x240:r=25:d=1", "-filter_complex",
                                      "[0:v][1:v]concat=n=2:v=1", "-g", "1", "-pix_fmt", "yuv420p", sClip}));
    q_ = addCue("Q1");
    s_ = addSub(q_, "A");
    aSub[s_].nOutputScreen = 2;
    showtest::tyItemSpec spec;
    spec.sFile = sClip;
    spec.nStartAt = nStartAt;
    k_ = addItem(s_, spec);
    aAud[k_].nFileFormat = 3;  // a video's start is saved with it
    openEditorOnCue(q_);
    ASSERT_EQ(nEditSubPtr, s_);
    selectRows({0});
    WQA_setCurrentItem(0, 0);
    settleAfter(100);
    ASSERT_EQ(nEditAudPtr, k_);
  }
  static int shown() { return pixel(gWQA.cvsPreview, 150, 80); }
  int k_ = 0;
};

// The preview of a video that starts later shows the frame at its start,
// not the file's first.
TEST_F(EditorVideoRedBlue, ThePreviewShowsTheFrameAtTheStart) {
  ASSERT_NO_FATAL_FAILURE(openOnRedBlue(1500));
  EXPECT_TRUE(nearColour(shown(), kBlue)) << std::hex << shown();
}

// An end typed for a video that is not playing shows its frame in the
// preview, also before the preview has played it.
TEST_F(EditorVideoRedBlue, ATypedEndShowsItsFrameInThePreview) {
  ASSERT_NO_FATAL_FAILURE(openOnRedBlue(-2));
  ASSERT_TRUE(nearColour(shown(), kRed)) << std::hex << shown();
  EXPECT_TRUE(typeAndLeave(gWQA.txtEndAt, "1.5"));
  settleAfter(100);
  EXPECT_TRUE(nearColour(shown(), kBlue)) << std::hex << shown();
}

TEST_F(EditorVideo, ItemTimesAreCheckedAndStored) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  const int k = items_[0];
  const tyWQAGadgets& w = gWQA;
  struct tyCase {
    int nGadget;
    std::string sText;
    bool bAccepted;
    std::string sBoxPart;  // in the refusal's text
    int nStartAt, nEndAt;  // afterwards
  } const kCases[] = {
      {w.txtStartAt, "1.8", false, "must not be less than", 500, 1500},
      {w.txtStartAt, "1.5", true, "", 1500, 1500},
      {w.txtEndAt, "0.2", false, "must be greater than", 500, 1500},
      {w.txtStartAt, "", true, "", JIX_TIME_NOT_SET, 1500},
      {w.txtEndAt, "end", true, "", 500, -1},
      {w.txtStartAt, "end", false, "", 500, 1500},
  };
  jixtest::BoxLog boxes;
  for (const tyCase& c : kCases) {
    SCOPED_TRACE(getGadgetName(c.nGadget) + " " + c.sText);
    aAud[k].nStartAt = 500;
    aAud[k].nEndAt = 1500;
    setDerivedAudFields(k);
    selectRows({0});
    WQA_setCurrentItem(0, 0);
    boxes.take();
    EXPECT_EQ(typeAndLeave(c.nGadget, c.sText), c.bAccepted);
    const std::string sBoxes = boxes.take();
    EXPECT_EQ(sBoxes.empty(), c.bAccepted) << sBoxes;
    if (!c.sBoxPart.empty()) { EXPECT_NE(sBoxes.find(c.sBoxPart), std::string::npos) << sBoxes; }
    EXPECT_EQ(aAud[k].nStartAt, c.nStartAt);
    EXPECT_EQ(aAud[k].nEndAt, c.nEndAt);
    if (c.bAccepted) {
      EXPECT_EQ(guiGetGadgetText(gaWQAFile[0].lblDuration), timeToString(aAud[k].nCueDuration, aAud[k].nCueDuration));
      EXPECT_EQ(guiGetGadgetText(w.txtTotalTime), timeToStringBWZ(aSub[s_].nPLTotalTime, 0));
    }
  }
  EXPECT_EQ(aAud[k].nAbsStartAt, 500);
  aAud[k].nStartAt = JIX_TIME_NOT_SET;
  aAud[k].nEndAt = JIX_TIME_NOT_SET;
  for (int i : {0, 1, 2}) {
    if (i > 0) {
      aAud[items_[i]].bContinuous = false;  // shown for a time, so that the sub-cue has an end
      aAud[items_[i]].nEndAt = 3000;
    }
    setDerivedAudFields(items_[i]);
  }
  WQA_doSubTotals();
  WQA_setCurrentItem(0, 0);
  const int nTotalBefore = aSub[s_].nPLTotalTime;
  EXPECT_TRUE(typeAndLeave(w.txtStartAt, "0.5"));
  EXPECT_EQ(aSub[s_].nPLTotalTime, nTotalBefore - 500) << "the total follows the shorter item";
}

// Over two selected videos a start past either end is refused once and
// changes neither; one inside both is stored in each, the rows and the
// common play time follow.
TEST_F(EditorVideo, SeveralSelectedItemsTakeATimeOrRefuseItOnce) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems(true));
  const int a = items_[0], b = items_[3];
  aAud[a].nEndAt = 800;
  aAud[b].nEndAt = 2000;
  setDerivedAudFields(a);
  setDerivedAudFields(b);
  selectRows({0, 3});
  WQA_setCurrentItem(0, 0);
  ASSERT_EQ(rWQA.nSelectedItems, 2);
  jixtest::BoxLog boxes;
  EXPECT_FALSE(typeAndLeave(gWQA.txtStartAt, "0.9"));
  const std::string sBoxes = boxes.take();
  EXPECT_EQ(std::count(sBoxes.begin(), sBoxes.end(), '\n'), 1) << sBoxes;
  EXPECT_NE(sBoxes.find("must not be less than"), std::string::npos) << sBoxes;
  EXPECT_EQ(aAud[a].nStartAt, JIX_TIME_NOT_SET);
  EXPECT_EQ(aAud[b].nStartAt, JIX_TIME_NOT_SET);
  EXPECT_TRUE(typeAndLeave(gWQA.txtStartAt, "0.6"));
  EXPECT_EQ(aAud[a].nStartAt, 600);
  EXPECT_EQ(aAud[b].nStartAt, 600);
  EXPECT_EQ(nEditAudPtr, a) << "the current item again";
  EXPECT_EQ(guiGetGadgetText(gaWQAFile[3].lblDuration), timeToString(aAud[b].nCueDuration, aAud[b].nCueDuration));
  EXPECT_EQ(guiGetGadgetText(gWQA.txtPlayLength), "") << "the play times differ";
  EXPECT_TRUE(boxes.take().empty());
}

// A selected video whose length is not known (its file could not be read)
// has no end to hold a start against: the start is checked against the
// known ends, whichever of the two items is the current one.
TEST_F(EditorVideo, AStartIsHeldAgainstTheKnownEndsOfTheSelectedItems) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems(true));
  const int a = items_[0], b = items_[3];
  for (const int nCurrentRow : {0, 3}) {
    SCOPED_TRACE(nCurrentRow == 0 ? "the item with a known end current" : "the item of unknown length current");
    selectRows({0, 3});
    WQA_setCurrentItem(nCurrentRow, 0);
    aAud[a].nStartAt = aAud[b].nStartAt = JIX_TIME_NOT_SET;
    aAud[a].nEndAt = 800;
    aAud[b].nEndAt = JIX_TIME_NOT_SET;
    aAud[b].nFileDuration = 0;
    setDerivedAudFields(a);
    setDerivedAudFields(b);
    ASSERT_LT(aAud[b].nAbsEndAt, 0);
    jixtest::BoxLog boxes;
    EXPECT_FALSE(typeAndLeave(gWQA.txtStartAt, "0.9"));
    EXPECT_NE(boxes.take().find("must not be less than"), std::string::npos);
    EXPECT_EQ(aAud[a].nStartAt, JIX_TIME_NOT_SET);
    EXPECT_EQ(aAud[b].nStartAt, JIX_TIME_NOT_SET);
  }
}

// A new start shows on the item's timeline row as the frame there, not the
// frame of the old start the panel still held: a clip green for its first
// second and blue for its second, its start moved from 0 into the blue; the
// thumbnail the side database keeps for that start is the blue one too.
// (The DirectShow grab takes the frame at the very time asked.)
TEST_F(EditorVideo, ANewStartShowsItsFrameOnTheTimeline) {
  ASSERT_NO_FATAL_FAILURE(openOnGreenBlueClips(1));
  const int k = items_[0];
  selectRows({0});
  WQA_setCurrentItem(0, 1);
  settleAfter(100);
  const int nCanvas = gaWQAFile[0].cvsTimeLineImage;
  const int kDarkGreen = 0x008000;
  EXPECT_TRUE(nearColour(pixel(nCanvas, 20, 20), kDarkGreen)) << std::hex << pixel(nCanvas, 20, 20);
  EXPECT_TRUE(typeAndLeave(gWQA.txtStartAt, "1.5"));
  ASSERT_EQ(aAud[k].nAbsStartAt, 1500);
  EXPECT_TRUE(nearColour(pixel(nCanvas, 20, 20), kBlue)) << std::hex << pixel(nCanvas, 20, 20);
  // The row drawn again, from the side database's thumbnail of that start.
  displaySub(s_, 0, 0);
  displaySubAThumbnails2(s_);
  const int nShownAgain = pixel(gaWQAFile[0].cvsTimeLineImage, 20, 20);
  EXPECT_TRUE(nearColour(nShownAgain, kBlue)) << std::hex << nShownAgain;
}

// The same over two selected clips: a start typed for both shows on both
// rows as the frame there.
TEST_F(EditorVideo, ANewStartOverSeveralClipsShowsItsFrameOnEachRow) {
  ASSERT_NO_FATAL_FAILURE(openOnGreenBlueClips(2));
  displaySubAThumbnails2(s_);
  const int kDarkGreen = 0x008000;
  for (int r : {0, 1}) {
    const int c = pixel(gaWQAFile[r].cvsTimeLineImage, 20, 20);
    EXPECT_TRUE(nearColour(c, kDarkGreen)) << r << " " << std::hex << c;
  }
  selectRows({0, 1});
  WQA_setCurrentItem(0, 1);
  ASSERT_EQ(rWQA.nSelectedItems, 2);
  EXPECT_TRUE(typeAndLeave(gWQA.txtStartAt, "1.5"));
  for (int k : items_) ASSERT_EQ(aAud[k].nAbsStartAt, 1500);
  for (int r : {0, 1}) {
    const int c = pixel(gaWQAFile[r].cvsTimeLineImage, 20, 20);
    EXPECT_TRUE(nearColour(c, kBlue)) << r << " " << std::hex << c;
  }
}

// A display time clears "Continuous" and its box and becomes the next
// image's default; the sound's trim moves the level by its difference,
// within -75 dB and the production's top level.
TEST_F(EditorVideo, DisplayTimeAndTrim) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  const int k = items_[1];
  aAud[k].bContinuous = true;
  selectRows({1});
  WQA_setCurrentItem(1, 0);
  ASSERT_EQ(getOwnState(gWQA.chkContinuous), 1);
  EXPECT_TRUE(typeAndLeave(gWQA.txtDisplayTime, "4"));
  EXPECT_EQ(aAud[k].nEndAt, 4000);
  EXPECT_FALSE(aAud[k].bContinuous);
  EXPECT_EQ(getOwnState(gWQA.chkContinuous), 0);
  EXPECT_EQ(gnLastPicEndAt, 4000);
  EXPECT_EQ(guiGetGadgetText(gaWQAFile[1].lblDuration), timeToString(aAud[k].nCueDuration, aAud[k].nCueDuration));

  tySub& s = aSub[s_];
  struct tyTrim {
    std::string sFromTrim, sLevel;
    int nToTrim;
    std::string sWant;
    int nTopDB = 0;   // the production's top level
  } const kTrims[] = {{"0", "-5.0", -10, "-15.0"}, {"-10", "-15.0", 0, "-5.0"}, {"0", "-70.0", -10, "-75.0"},
                      {"-20", "-10.0", 0, "0.0"},
                      // A silent sound stays silent, its trim raised or lowered.
                      {"-10", "-INF", 0, "-INF"}, {"0", "-INF", -20, "-INF"},
                      // A production reaching +12 dB: the level rises above 0 dB, up to its top.
                      {"-10", "-5.0", 0, "+5.0", 12}, {"-20", "-4.0", 0, "+12.0", 12}, {"0", "+6.0", -10, "-4.0", 12}};
  for (const tyTrim& t : kTrims) {
    SCOPED_TRACE(t.sFromTrim + " " + t.sLevel + " top " + std::to_string(t.nTopDB));
    setProdGlobalsForRange(t.nTopDB, false);
    s.sPLDBTrim[0] = t.sFromTrim;
    s.sPLMastDBLevel[0] = t.sLevel;
    WQA_selectComboData(gWQA.cboSubTrim, t.nToTrim);
    WQA_cboSubTrim_Click();
    EXPECT_EQ(s.sPLMastDBLevel[0], t.sWant);
    EXPECT_EQ(s.fPLMastBVLevel[0], dbStringToLevel(t.sWant));
    EXPECT_EQ(guiGetGadgetText(gWQA.txtSubDBLevel), t.sWant);
    EXPECT_EQ(s.sPLDBTrim[0], guiGetGadgetText(gWQA.cboSubTrim));
  }
  setProdGlobalsForRange(0, false);
}

// A trim picked for the video's sound is taken back, with the level it moved,
// by one undo, and put back by one redo.
TEST_F(EditorVideo, ATrimChangeIsOneUndoWithTheLevelItMoved) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  tySub& s = aSub[s_];
  s.sPLDBTrim[0] = "0";
  s.sPLMastDBLevel[0] = "-5.0";
  s.fPLMastBVLevel[0] = dbStringToLevel("-5.0");
  WQA_selectComboData(gWQA.cboSubTrim, -10);
  WQA_cboSubTrim_Click();
  ASSERT_EQ(s.sPLMastDBLevel[0], "-15.0");
  undo();
  EXPECT_EQ(dbTrimStringToSingle(aSub[s_].sPLDBTrim[0]), 0.0f);
  EXPECT_EQ(aSub[s_].sPLMastDBLevel[0], "-5.0");
  EXPECT_EQ(aSub[s_].fPLMastBVLevel[0], dbStringToLevel("-5.0"));
  redo();
  EXPECT_EQ(dbTrimStringToSingle(aSub[s_].sPLDBTrim[0]), -10.0f);
  EXPECT_EQ(aSub[s_].sPLMastDBLevel[0], "-15.0");
}

// A display time typed over two images, one shown until stopped and one
// not, is given to both and ends "Continuous" for both: the box, in its
// mixed state before, reads off, and a refused tick puts it back off.
TEST_F(EditorVideo, ADisplayTimeOverSeveralImagesClearsTheirMixedContinuous) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  aAud[items_[1]].bContinuous = false;
  aAud[items_[2]].bContinuous = true;
  selectRows({1, 2});
  WQA_setCurrentItem(1, 0);
  ASSERT_EQ(getOwnState(gWQA.chkContinuous), -1);
  EXPECT_TRUE(typeAndLeave(gWQA.txtDisplayTime, "4"));
  for (int k : {items_[1], items_[2]}) {
    EXPECT_EQ(aAud[k].nEndAt, 4000);
    EXPECT_FALSE(aAud[k].bContinuous);
  }
  EXPECT_EQ(getOwnState(gWQA.chkContinuous), 0);
  EXPECT_EQ(rWQA.nContinuousState, 0);
  // A tick over several is refused and the box shows the items' state again.
  jixtest::BoxLog boxes;
  guiInjectClick(gWQA.chkContinuous, 4, 4);
  settleAfter(40);
  EXPECT_FALSE(boxes.take().empty());
  EXPECT_EQ(getOwnState(gWQA.chkContinuous), 0);
}

// The thumbnails rendered for a timeline are kept in the side database and
// drawn from it when the sub-cue is shown again, the same pictures.
// The side database open, with the window layer's pictures and none stored
// yet; bWasOpen tells whether it was open before.
void startWithNoStoredPictures(bool& bWasOpen, jixdb::Database*& db) {
  wireSideDatabaseImages();
  bWasOpen = gbTempDatabaseOpen;
  if (!bWasOpen) { ASSERT_TRUE(createTempDatabase()); }
  db = databaseByNo(grTempDatabase.nDatabaseNo);
  ASSERT_NE(db, nullptr);
  db->exec("DELETE FROM ImageData");
}

TEST_F(EditorVideo, RenderedThumbnailsAreKeptAndTakenFromTheSideDatabase) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  bool bWasOpen = false;
  jixdb::Database* db = nullptr;
  ASSERT_NO_FATAL_FAILURE(startWithNoStoredPictures(bWasOpen, db));
  const auto stored = [db] {
    jixdb::Query q = db->query("SELECT COUNT(*) FROM ImageData WHERE Width = ?1",
                               {std::int64_t(guiGadgetWidth(gaWQAFile[0].cvsTimeLineImage))});
    return q.step() ? q.columnInt(0) : -1;
  };
  displaySub(s_, 0, 0);
  displaySubAThumbnails2(s_);
  EXPECT_EQ(stored(), 3) << "one thumbnail for each file";
  // A thumbnail's mean colour: the stored JPEG may shift single pixels at
  // the test pattern's sharp edges, not the picture.
  const auto mean = [](int nCanvas) {
    int64_t sum[3] = {0, 0, 0}, n = 0;
    for (int y = 2; y < guiGadgetHeight(nCanvas) - 2; y += 3)
      for (int x = 2; x < guiGadgetWidth(nCanvas) - 2; x += 3, n++)
        for (int c = 0; c < 3; c++) sum[c] += (pixel(nCanvas, x, y) >> (8 * c)) & 0xFF;
    int v = 0;
    for (int c = 0; c < 3; c++) v |= static_cast<int>(sum[c] / std::max<int64_t>(n, 1)) << (8 * c);
    return v;
  };
  std::vector<int> aFirst;
  for (int i = 0; i < 3; i++) aFirst.push_back(mean(gaWQAFile[i].cvsTimeLineImage));
  displaySub(s_, 0, 0);
  displaySubAThumbnails2(s_);
  EXPECT_EQ(stored(), 3) << "nothing rendered twice";
  for (int i = 0; i < 3; i++) {
    SCOPED_TRACE(i);
    const int v = mean(gaWQAFile[i].cvsTimeLineImage);
    EXPECT_TRUE(nearColour(v, aFirst[static_cast<size_t>(i)], 8)) << std::hex << v << " was " << aFirst[static_cast<size_t>(i)];
    EXPECT_GT(std::max({v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF}), 0x30) << "a picture, not black";
  }
  if (!bWasOpen) closeTempDatabase();
  grImageSeam = tyImageSeam{};
}

// Thumbnails made for a production with nothing else to save are a reason to
// save of their own (the side database is written with the production): the
// editor's Save button and the main window's Save come on as they are stored.
TEST_F(EditorVideo, StoringThumbnailsOffersSave) {
  constexpr int kBtnSave = 18;  // the editor tool bar's Save
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  bool bWasOpen = false;
  jixdb::Database* db = nullptr;
  ASSERT_NO_FATAL_FAILURE(startWithNoStoredPictures(bWasOpen, db));
  grTempDatabase.bLoadedFromProd = true;
  gbImageDataChanged = false;
  setFileSave(false);
  ASSERT_EQ(checkSaveToBeEnabled(), 0) << "nothing to save before the thumbnails";
  ASSERT_FALSE(getToolBarBtnEnabled(kBtnSave));
  ASSERT_FALSE(gbSaveEnabled.load());
  displaySub(s_, 0, 0);
  displaySubAThumbnails2(s_);
  ASSERT_TRUE(gbImageDataChanged) << "the thumbnails were stored";
  EXPECT_TRUE(getToolBarBtnEnabled(kBtnSave)) << "the editor's Save";
  EXPECT_TRUE(gbSaveEnabled.load()) << "the main window's Save";
  gbImageDataChanged = false;
  setFileSave(false);
  if (!bWasOpen) closeTempDatabase();
  grImageSeam = tyImageSeam{};
}

}  // namespace


// Renaming the current item's file: the item takes the new name and the
// timeline is shown again on that item, not on the first.
TEST_F(EditorVideo, ARenamedFileKeepsItsItemCurrent) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  guiInjectClick(gaWQAFile[2].cvsTimeLineImage, 10, 10);
  settleAfter(200);
  ASSERT_EQ(gnWQACurrItem, 2);
  guiInjectClick(gWQA.cmdRename, 4, 4);
  settle();
  ASSERT_TRUE(guiIsWindow(WFR));
  guiSetActiveGadget(gWFR.txtReqdFilename);
  guiStringSelectAll(gWFR.txtReqdFilename);
  guiInjectText(gWFR.txtReqdFilename, "programme.jpg");
  guiInjectClick(gWFR.cmdRename, 4, 4);
  settleAfter(40);
  EXPECT_EQ(getFileNamePart(aAud[items_[2]].sFileName), "programme.jpg");
  EXPECT_TRUE(std::filesystem::exists(aAud[items_[2]].sFileName.str()));
  EXPECT_EQ(gnWQACurrItem, 2) << "the renamed item stays current";
  EXPECT_EQ(gaWQAFile[2].nAudPtr, items_[2]);
}

namespace {

// The last image of a slideshow with neither a display time nor
// "Continuous" holds the editor on its cue, and the box names both fields
// by the words the panel shows them with.
TEST_F(EditorVideo, ALastImageWithoutATimeOrContinuousIsRefusedNamingBothFields) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  aCue[q_].sDescr = "Slides";
  const tyAud& a = aAud[items_[2]];
  ASSERT_EQ(a.nFileFormat, 4);
  ASSERT_LE(a.nEndAt, 0);
  ASSERT_FALSE(a.bContinuous);
  takeBoxes();
  clickNode(grProd.nNodeKey);
  settleAfter(60);
  EXPECT_EQ(takeBoxes(), "Validation Error\tDisplay Time must be entered, or Continuous must be selected\n");
  EXPECT_EQ(nEditCuePtr, q_);
}

// A display time cleared on an image with others after it keeps the time
// last used, and the field shows that time; cleared on the last image, the
// picture stays until stopped and the field stays blank.
TEST_F(EditorVideo, AClearedDisplayTimeShowsTheTimeThePictureKeeps) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  struct tyCase {
    int nRow;
    int nWantEndAt;
    std::string sWantShown;
  } const kCases[] = {{1, 7000, "7.00"}, {2, JIX_TIME_NOT_SET, ""}};
  for (const tyCase& c : kCases) {
    SCOPED_TRACE(c.nRow);
    const int k = items_[c.nRow];
    aAud[k].nEndAt = 3000;
    aAud[k].bContinuous = false;
    gnLastPicEndAt = 7000;
    selectRows({c.nRow});
    WQA_setCurrentItem(c.nRow, 0);
    ASSERT_EQ(guiGetGadgetText(gWQA.txtDisplayTime), "3.00");
    EXPECT_TRUE(typeAndLeave(gWQA.txtDisplayTime, ""));
    EXPECT_EQ(aAud[k].nEndAt, c.nWantEndAt);
    EXPECT_EQ(guiGetGadgetText(gWQA.txtDisplayTime), c.sWantShown);
    EXPECT_EQ(guiGetGadgetText(gaWQAFile[c.nRow].lblDuration),
              timeToString(aAud[k].nCueDuration, aAud[k].nCueDuration));
  }
}

}  // namespace

// A Ctrl- or Shift-click on the empty row beside a selected item changes
// no mark: the remove button then takes the item alone, and the timeline
// still ends with a row to add files in.
TEST_F(EditorVideo, AClickWithKeysOnTheEmptyRowLeavesItOutOfARemove) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  clickThumbnail(1, 0);
  ASSERT_EQ(selectedRows(), (std::vector<int>{1}));
  for (int nKeys : {GUI_MOD_CTRL, GUI_MOD_SHIFT}) {
    SCOPED_TRACE(nKeys);
    clickThumbnail(3, nKeys);
    EXPECT_EQ(selectedRows(), (std::vector<int>{1}));
    EXPECT_EQ(gnWQACurrItem, 1);
  }
  WQA_imgButtonTBS_Click(13);
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"clip", "photo", ""}));
  EXPECT_EQ(chainNames(), (std::vector<std::string>{"clip", "photo"}));
}

namespace videotest {
namespace {

// A cue whose video is open (ready on its screen) copied and pasted: the
// copy opens players of its own, so that deleting it leaves the cue copied
// playing its video on its screen at the next Go.
TEST_F(EditorVideo, ACopyOfAnOpenVideoDeletedLeavesItsSourcePlaying) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  const int k = items_[0];
  aAud[items_[1]].nEndAt = 2000;
  aAud[items_[2]].bContinuous = true;
  aCue[q_].sDescr = "clip";
  ASSERT_EQ(aAud[k].nFileState, 1);
  ASSERT_NE(aAud[k].nMainVideoId, 0) << "the video stands ready on its screen";
  select("Q1");
  side(kCopy);
  side(kPaste);
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_EQ(gnLastCue, 2);
  const int k2 = aSub[aCue[2].nFirstSubIndex].nFirstAudIndex;
  ASSERT_GT(k2, 0);
  EXPECT_NE(aAud[k2].nMainVideoId, aAud[k].nMainVideoId) << "the copy has no share in the source's player";
  clickNode(aCue[2].nNodeKey);
  side(kDelete);
  ASSERT_EQ(gnLastCue, 1) << takeBoxes();
  guiInjectCloseRequest(WET);
  settleAfter(400);
  ASSERT_FALSE(gbEditorOpen) << takeBoxes();
  run(grGeneralOptions.nDoubleClickTime + 20);
  go();
  run(400);
  EXPECT_EQ(takeBoxes(), "") << "the video plays";
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PLAYING);
  EXPECT_EQ(grVidPicTarget[2].nVideoHandle, aAud[k].nMainVideoId);
}

}  // namespace
}  // namespace videotest
