// Files chosen in the open-file requester for the video and image sub-cue:
// the browse button replaces the current item's file and adds the rest after
// it, the empty row takes all of them as new items, many files are asked
// about, a replaced item keeps or drops its old settings by its kind, and a
// picture browsed in last waits for the cue after the list.
#include "EditorVideoFixture.h"

#include <filesystem>

#include "dialogs/AudFileRequester.h"
#include "mainwin/CueGrid.h"
#include "model/UndoRedo.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Defaults.h"

using namespace videotest;

namespace {

class EditorVideoBrowse : public EditorVideo {
 protected:
  void SetUp() override {
    EditorVideo::SetUp();
    fnMedia_ = gfnMediaFileDialog;
  }
  void TearDown() override {
    gfnMediaFileDialog = fnMedia_;
    EditorVideo::TearDown();
  }
  // The requester answers with these files; its title and choice kept.
  void answer(const std::vector<std::string>& aFiles) {
    gfnMediaFileDialog = [this, aFiles](const std::string& sTitle, const std::string&, const std::string&,
                                        bool bMultiple) {
      sTitle_ = sTitle;
      bMultiple_ = bMultiple;
      nAsked_++;
      std::string s;
      for (const std::string& f : aFiles) s += f + "\n";
      return s;
    };
  }
  void clickRowThenBrowse(int nRow) {
    selectRows({nRow});
    WQA_setCurrentItem(nRow, 0);
    guiInjectClick(gWQA.cmdBrowse, 4, 4);
    settleAfter(100);
  }
  // The editor on a sub-cue of one picture with one of a picture's marks
  // set; k is its item.
  void openOnOnePicture(const std::string& sName, bool tyAud::*pMark, int& k) {
    std::filesystem::create_directories(home_.path() + "/media");
    ASSERT_NO_FATAL_FAILURE(makeMoreMedia());
    quadrants(sName, 64, 36);
    q_ = addCue("Q1");
    s_ = addSub(q_, "A");
    aSub[s_].nOutputScreen = 2;
    showtest::tyItemSpec spec;
    spec.sFile = media(sName);
    k = addItem(s_, spec);
    aAud[k].nFileFormat = 4;
    aAud[k].*pMark = true;
    openEditorOnCue(q_);
    ASSERT_EQ(nEditSubPtr, s_);
  }
  decltype(gfnMediaFileDialog) fnMedia_;
  std::string sTitle_;
  bool bMultiple_ = false;
  int nAsked_ = 0;
};

// Browsing on the third item with two files replaces its file and puts the
// second one after it as a new item; the third row stays current, the chain
// follows the rows, and one undo takes the whole browse back.
TEST_F(EditorVideoBrowse, BrowseReplacesTheCurrentFileAndAddsTheRestAfterIt) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  ASSERT_NO_FATAL_FAILURE(makeMoreMedia());
  answer({media("colours.png"), media("second.mp4")});
  jixtest::BoxLog boxes;
  clickRowThenBrowse(2);
  EXPECT_EQ(nAsked_, 1);
  EXPECT_EQ(sTitle_, "Select Video or Still Image Files (multi-select available)");
  EXPECT_TRUE(bMultiple_);
  EXPECT_EQ(boxes.take(), "") << "two files are not many";
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"clip", "still", "colours", "second", ""}));
  EXPECT_EQ(chainNames(), (std::vector<std::string>{"clip", "still", "colours", "second"}));
  EXPECT_EQ(gaWQAFile[2].nAudPtr, items_[2]) << "the replaced file's item stays";
  EXPECT_EQ(gnWQACurrItem, 2);
  const tyAud& a = aAud[items_[2]];
  EXPECT_EQ(a.nFileFormat, 4);
  EXPECT_EQ(a.sStoredFileName, encodeFileName(media("colours.png")));
  EXPECT_EQ(a.nSourceWidth, 64);
  EXPECT_EQ(a.nSourceHeight, 64);
  const tyAud& v = aAud[gaWQAFile[3].nAudPtr];
  EXPECT_EQ(v.nFileFormat, 3);
  EXPECT_EQ(v.nAudNo, 4);
  EXPECT_EQ(guiGetGadgetText(gaWQAFile[3].lblFileName), "second");
  EXPECT_EQ(guiGetGadgetText(gaWQAFile[3].lblDuration), timeToString(v.nCueDuration, v.nCueDuration));
  guiHideWindow(WET, false);
  settle();
  EXPECT_TRUE(guiSaveWindowPNG(WET, jixtest::artefactDir() + "/editor-video-browse.png"));
  undo();
  settleAfter(100);
  EXPECT_EQ(chainNames(), (std::vector<std::string>{"clip", "still", "photo"}));
}

// A click on the empty row asks for files and puts the first into that row
// and the others into new rows after it, with an empty row again at the end;
// new still images take the last image's display settings.
TEST_F(EditorVideoBrowse, TheEmptyRowTakesEveryFileChosen) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  ASSERT_NO_FATAL_FAILURE(makeMoreMedia());
  std::filesystem::copy_file(media("colours.png"), media("more.png"));
  answer({media("colours.png"), media("second.mp4"), media("more.png")});
  gbLastPicContinuous = false;
  gnLastPicEndAt = 6000;
  gnLastPicTransType = 1;
  gnLastPicTransTime = 750;
  WQA_processItemSelected(3, 0, 1);
  settleAfter(100);
  EXPECT_EQ(nAsked_, 1);
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"clip", "still", "photo", "colours", "second", "more", ""}));
  EXPECT_EQ(chainNames(), (std::vector<std::string>{"clip", "still", "photo", "colours", "second", "more"}));
  for (int r : {3, 5}) {
    SCOPED_TRACE(r);
    const tyAud& a = aAud[gaWQAFile[r].nAudPtr];
    EXPECT_FALSE(a.bContinuous);
    EXPECT_EQ(a.nEndAt, 6000);
    EXPECT_EQ(a.nTransType, 1);
    EXPECT_EQ(a.nTransTime, 750);
  }
  EXPECT_EQ(aAud[gaWQAFile[4].nAudPtr].nTransType, grAudDef.nTransType) << "a video takes no image settings";
  EXPECT_EQ(gnWQACurrItem, 3);
}

// With the empty row left selected by a cancelled requester, a Ctrl-click
// on an item adds that item to the selection and drops the empty row: no
// requester opens, and no file lands before the clicked item.
TEST_F(EditorVideoBrowse, ACtrlClickAwayFromTheEmptyRowOpensNoRequester) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  ASSERT_NO_FATAL_FAILURE(makeMoreMedia());
  answer({});
  clickThumbnail(3, 0);
  ASSERT_EQ(nAsked_, 1) << "a click on the empty row opens the requester";
  ASSERT_EQ(rowNames(), (std::vector<std::string>{"clip", "still", "photo", ""}));
  ASSERT_TRUE(gaWQAFile[3].bSelected);
  answer({media("colours.png")});
  clickThumbnail(1, GUI_MOD_CTRL);
  EXPECT_EQ(nAsked_, 1) << "the Ctrl-click opened the requester";
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"clip", "still", "photo", ""}));
  EXPECT_TRUE(gaWQAFile[1].bSelected);
  EXPECT_FALSE(gaWQAFile[3].bSelected);
  EXPECT_EQ(gnWQACurrItem, 1);
  EXPECT_EQ(takeBoxes(), "");
}

// Undo of a file browsed into an empty list takes the file and the
// description it brought back together and leaves it to redo; redo gives
// both back.
TEST_F(EditorVideoBrowse, UndoAndRedoOfAFileBrowsedIntoAnEmptyListTakeTheDescriptionWithIt) {
  std::filesystem::create_directories(home_.path() + "/media");
  ASSERT_NO_FATAL_FAILURE(makeMoreMedia());
  q_ = addCue("Q1");
  s_ = addSub(q_, "A");
  aSub[s_].nOutputScreen = 2;
  aSub[s_].sSubDescr = aCue[q_].sDescr = "[Place Holder]";
  aSub[s_].bSubPlaceHolder = true;
  openEditorOnCue(q_);
  ASSERT_EQ(nEditSubPtr, s_);
  aSub[s_].bDefaultSubDescr = true;  // as the editor marks a sub-cue it adds
  aCue[q_].bDefaultDescr = true;
  answer({media("colours.png")});
  WQA_processItemSelected(0, 0, 1);
  settleAfter(100);
  ASSERT_EQ(aSub[s_].nAudCount, 1);
  const std::string sAdded = aSub[s_].sSubDescr;
  ASSERT_NE(sAdded, "[Place Holder]");
  undo();
  settleAfter(100);
  EXPECT_EQ(aSub[s_].nAudCount, 0);
  EXPECT_EQ(aSub[s_].sSubDescr, "[Place Holder]");
  EXPECT_EQ(guiGetGadgetText(gWQA.txtSubDescr), "[Place Holder]");
  ASSERT_TRUE(grWET.bRedoBtnEnabled) << "the file waits to be redone";
  redo();
  settleAfter(100);
  ASSERT_EQ(aSub[s_].nAudCount, 1);
  EXPECT_EQ(aSub[s_].sSubDescr, sAdded);
  EXPECT_EQ(guiGetGadgetText(gWQA.txtSubDescr), sAdded);
  EXPECT_EQ(aCue[q_].sDescr, sAdded);
  EXPECT_FALSE(grWET.bRedoBtnEnabled);
}

// A place holder whose description the operator typed is a list like any
// other once a file is browsed in: the cue list names the file, as it does
// once the production is saved and opened again.
TEST_F(EditorVideoBrowse, AFileBrowsedInUnderATypedDescriptionEndsThePlaceHolder) {
  std::filesystem::create_directories(home_.path() + "/media");
  ASSERT_NO_FATAL_FAILURE(makeMoreMedia());
  q_ = addCue("Q1");
  s_ = addSub(q_, "A");
  aSub[s_].nOutputScreen = 2;
  aSub[s_].sSubDescr = aCue[q_].sDescr = "Opening pictures";
  aSub[s_].bSubPlaceHolder = true;
  aSub[s_].bDefaultSubDescr = false;
  openEditorOnCue(q_);
  ASSERT_EQ(nEditSubPtr, s_);
  const auto fileCell = [&] { return cueListCell(q_, JIX_GRDCUES_COL_FN); };
  ASSERT_EQ(fileCell(), "[Place Holder]");
  answer({media("colours.png")});
  WQA_processItemSelected(0, 0, 1);
  settleAfter(100);
  ASSERT_EQ(aSub[s_].nAudCount, 1);
  EXPECT_EQ(aSub[s_].sSubDescr, "Opening pictures");
  EXPECT_FALSE(aSub[s_].bSubPlaceHolder);
  EXPECT_NE(fileCell().find("colours"), std::string::npos) << fileCell();
  undo();
  settleAfter(100);
  ASSERT_EQ(aSub[s_].nAudCount, 0);
  EXPECT_TRUE(aSub[s_].bSubPlaceHolder);
  EXPECT_EQ(takeBoxes(), "");
}

// Files inserted before the selected row with the side button push it
// along: the first new file is current and the only row selected, so the
// next button acts on the file shown.
TEST_F(EditorVideoBrowse, InsertedFilesLeaveTheRowShownTheOnlySelectedOne) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  ASSERT_NO_FATAL_FAILURE(makeMoreMedia());
  answer({media("colours.png"), media("second.mp4")});
  clickThumbnail(1, 0);
  ASSERT_EQ(selectedRows(), (std::vector<int>{1}));
  WQA_imgButtonTBS_Click(12);
  ASSERT_EQ(rowNames(), (std::vector<std::string>{"clip", "colours", "second", "still", "photo", ""}));
  EXPECT_EQ(gnWQACurrItem, 1);
  EXPECT_EQ(selectedRows(), (std::vector<int>{1}));
  EXPECT_EQ(guiGetGadgetText(gWQA.lblSelectedItem), "    File 2: colours.png");
  WQA_imgButtonTBS_Click(6);
  EXPECT_EQ(chainNames(), (std::vector<std::string>{"clip", "second", "colours", "still", "photo"}))
      << "the file shown moves";
}

// The insert button with its file requester cancelled changes nothing: it
// leaves no step to undo, and a removal undone before it can still be redone.
TEST_F(EditorVideoBrowse, ACancelledInsertLeavesTheUndoAndRedoAsTheyWere) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  clickThumbnail(2, 0);
  WQA_imgButtonTBS_Click(13);
  ASSERT_EQ(chainNames(), (std::vector<std::string>{"clip", "still"}));
  undo();
  ASSERT_EQ(chainNames(), (std::vector<std::string>{"clip", "still", "photo"}));
  const int nGroups = grUndo.nUndoGroupPtr;
  answer({});
  clickThumbnail(1, 0);
  WQA_imgButtonTBS_Click(12);
  EXPECT_EQ(nAsked_, 1);
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups) << "no step to undo";
  redo();
  EXPECT_EQ(chainNames(), (std::vector<std::string>{"clip", "still"})) << "the removal redone";
}

// More than fifty files are asked about; No changes nothing, fifty are taken
// without a question.
TEST_F(EditorVideoBrowse, ManyFilesAreAskedAbout) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  ASSERT_NO_FATAL_FAILURE(makeMoreMedia());
  std::vector<std::string> aMany;
  for (int i = 0; i < 51; i++) {
    const std::string f = media("many" + std::to_string(i) + ".png");
    std::filesystem::copy_file(media("colours.png"), f);
    aMany.push_back(f);
  }
  jixtest::BoxLog boxes;
  answer(aMany);
  guiQueueRequesterAnswer(std::to_string(IDNO));
  WQA_processItemSelected(3, 0, 1);
  settleAfter(100);
  EXPECT_NE(boxes.take().find("51 files selected. OK to continue?"), std::string::npos);
  EXPECT_EQ(chainNames(), (std::vector<std::string>{"clip", "still", "photo"}));
  aMany.pop_back();
  answer(aMany);
  WQA_processItemSelected(3, 0, 1);
  settleAfter(100);
  EXPECT_EQ(boxes.take(), "");
  EXPECT_EQ(aSub[s_].nAudCount, 53);
  EXPECT_EQ(gnWQALastItem, 53) << "53 rows with files and the empty one";
}

// A still image that replaces a still image keeps its display time,
// transition and continuous setting; a video that replaces one starts with
// no start, end, transition or turn.
TEST_F(EditorVideoBrowse, AReplacedFileKeepsOrDropsTheOldSettingsByKind) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  ASSERT_NO_FATAL_FAILURE(makeMoreMedia());
  const struct {
    std::string sFile;
    bool bKeeps;
  } kCases[] = {{"colours.png", true}, {"second.mp4", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sFile);
    tyAud& a = aAud[items_[2]];
    a.sFileName = media("photo.jpg");
    a.nFileFormat = 4;
    a.bContinuous = false;
    a.nEndAt = 7000;
    a.nTransType = 1;
    a.nTransTime = 400;
    a.nRotate = 90;
    answer({media(c.sFile)});
    clickRowThenBrowse(2);
    EXPECT_EQ(a.nEndAt, c.bKeeps ? 7000 : grAudDef.nEndAt);
    EXPECT_EQ(a.nTransType, c.bKeeps ? 1 : grAudDef.nTransType);
    EXPECT_EQ(a.nTransTime, c.bKeeps ? 400 : grAudDef.nTransTime);
    EXPECT_EQ(a.nStartAt, grAudDef.nStartAt);
    EXPECT_EQ(a.nRotate, 0);
    EXPECT_EQ(getVisible(gWQA.mbgRotate) != 0, c.bKeeps) << "the turn menu is for still images";
  }
  EXPECT_EQ(chainNames(), (std::vector<std::string>{"clip", "still", "second"}));
}

// A video browsed in over a sub-cue's logo picture is no logo: a logo is
// shown as a still picture and ends at once, so the video never played, and
// the panel shows the logo box for pictures only, where it could not be
// cleared.
// A video whose frames come out white shows the file's own picture instead:
// the row's tool tip says why and the preview says so in yellow at its foot.
// A picture browsed in over it says nothing of the kind.
TEST_F(EditorVideoBrowse, AFilesOwnPictureInPlaceOfItsFramesIsSaidSoUntilAnotherFileReplacesIt) {
  const std::string sDir = home_.path() + "/media";
  std::filesystem::create_directories(sDir);
  const std::string sClip = sDir + "/white.mp4";
  ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "color=c=white:s=320x240:r=25:d=2", "-f", "lavfi", "-i",
                                    "color=c=blue:s=64x48:r=25:d=2", "-map", "0", "-map", "1", "-frames:v:1", "1",
                                    "-c:v:0", "libx264", "-pix_fmt:v:0", "yuvj444p", "-g", "1", "-c:v:1", "png",
                                    "-disposition:v:1", "attached_pic", sClip}));
  const bool bSavedTips = gbShowToolTips;
  gbShowToolTips = true;
  q_ = addCue("Q1");
  s_ = addSub(q_, "A");
  showtest::tyItemSpec spec;
  spec.sFile = sClip;
  const int k = addItem(s_, spec);
  openEditorOnCue(q_);
  ASSERT_EQ(nEditSubPtr, s_);
  settleAfter(400);
  ASSERT_TRUE(aAud[k].bFrameIsThumbnail) << "the file's own picture stands for its frame";
  EXPECT_EQ(guiGetGadgetToolTip(gaWQAFile[0].cvsTimeLineImage),
            sClip + "\nDisplaying Windows' thumbnail as xVideo cannot capture a still image from this file");
  nEditAudPtr = k;
  WQA_drawPreviewImage2(0);
  const int w = guiGadgetWidth(gWQA.cvsPreview), h = guiGadgetHeight(gWQA.cvsPreview);
  const auto yellowIn = [&](int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; y++)
      for (int x = 0; x < w; x++) {
        const int c = pixel(gWQA.cvsPreview, x, y);
        if ((c & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) > 0xC0 && ((c >> 16) & 0xFF) < 0xA0) n++;
      }
    return n;
  };
  EXPECT_GT(yellowIn(h - 40, h), 10) << "the note at the preview's foot";
  EXPECT_EQ(yellowIn(0, h / 2), 0) << "the picture itself is blue";

  const std::string sStill = sDir + "/blue.png";
  ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "color=c=blue:s=64x48", "-frames:v", "1", sStill}));
  answer({sStill});
  clickRowThenBrowse(0);
  ASSERT_EQ(aAud[k].sFileName, sStill);
  EXPECT_EQ(guiGetGadgetToolTip(gaWQAFile[0].cvsTimeLineImage), sStill);
  nEditAudPtr = k;
  WQA_drawPreviewImage2(0);
  EXPECT_EQ(yellowIn(h - 40, h), 0) << "a picture is no stand-in for a frame";
  gbShowToolTips = bSavedTips;
}

TEST_F(EditorVideoBrowse, AVideoReplacingTheLogoPictureIsNoLogo) {
  int k = -1;
  ASSERT_NO_FATAL_FAILURE(openOnOnePicture("logo.png", &tyAud::bLogo, k));
  answer({media("second.mp4")});
  clickRowThenBrowse(0);
  ASSERT_EQ(chainNames(), (std::vector<std::string>{"second"}));
  EXPECT_EQ(aAud[k].nFileFormat, 3);
  EXPECT_FALSE(aAud[k].bLogo);
}

// A video browsed in over a picture that stays up does not stay up: the cue
// list showed no length for it, and the mark, written for pictures only,
// was gone once the production was saved and opened again.
TEST_F(EditorVideoBrowse, AVideoReplacingAPictureThatStaysUpShowsItsLength) {
  int k = -1;
  ASSERT_NO_FATAL_FAILURE(openOnOnePicture("stays.png", &tyAud::bContinuous, k));
  ASSERT_EQ(getSubLengthForGrid(s_), "") << "a picture that stays up has no length";
  answer({media("second.mp4")});
  clickRowThenBrowse(0);
  ASSERT_EQ(chainNames(), (std::vector<std::string>{"second"}));
  EXPECT_EQ(aAud[k].nFileFormat, 3);
  EXPECT_FALSE(aAud[k].bContinuous);
  ASSERT_GT(aSub[s_].nPLTotalTime, 0);
  EXPECT_NE(getSubLengthForGrid(s_), "") << "the video's length is shown";
  undo();
  EXPECT_EQ(aAud[k].sFileName, media("stays.png"));
  EXPECT_TRUE(aAud[k].bContinuous) << "the picture comes back staying up";
}

// A cue starts at the list's end without delay: a picture browsed in as the
// new last item waits for that cue's picture, and the one it follows now
// waits for it.
TEST_F(EditorVideoBrowse, APictureBrowsedInLastWaitsForTheCueAfterTheList) {
  followerOf("Q2", "Q1", 0);
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  ASSERT_NO_FATAL_FAILURE(makeMoreMedia());
  answer({media("colours.png")});
  clickRowThenBrowse(3);
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_EQ(chainNames(), (std::vector<std::string>{"clip", "still", "photo", "colours"}));
  const int k = aAud[items_[2]].nNextAudIndex;
  EXPECT_TRUE(aAud[k].bDelayHide) << "the new last picture";
  EXPECT_TRUE(aAud[items_[2]].bDelayHide) << "the picture it follows";
}

// A picture browsed in over another has its own file information: the size
// of the new one went into the replaced picture's entry, so the production
// was saved with that size for the old picture, which another cue still
// shows, and with nothing of the new picture.
TEST_F(EditorVideoBrowse, AReplacedPictureLeavesTheOldPicturesInformationAlone) {
  const int q2 = addCue("Q2");
  const int s2 = addSub(q2, "A");
  aSub[s2].nOutputScreen = 2;
  aCue[q2].sDescr = aSub[s2].sSubDescr = "photo";
  showtest::tyItemSpec spec;
  spec.sFile = media("photo.jpg");
  spec.nEndAt = 3000;
  const int k2 = addItem(s2, spec);
  aAud[k2].nFileFormat = 4;
  aAud[k2].sFileExt = "jpg";
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  ASSERT_NO_FATAL_FAILURE(makeMoreMedia());
  answer({media("colours.png")});
  clickRowThenBrowse(2);
  ASSERT_EQ(chainNames(), (std::vector<std::string>{"clip", "still", "colours"}));
  EXPECT_EQ(aAud[items_[2]].nSourceWidth, 64);
  ASSERT_TRUE(writeXMLCueFile(false, 0, false)) << takeBoxes();
  const std::string sText = jixtest::readFile(gsCueFile);
  EXPECT_EQ(savedFileTag(sText, media("photo.jpg"), "Dimensions"), "200x150");
  EXPECT_EQ(savedFileTag(sText, media("colours.png"), "Dimensions"), "64x64");
}

// Undo and redo of a browse that replaces the one picture of a sub-cue take
// the description it was given with the file, on the sub-cue, its cue and the
// panel: an undo puts descriptions back rather than deriving them anew.
TEST_F(EditorVideoBrowse, UndoAndRedoOfAReplacedOnlyPictureTakeTheDescriptionWithIt) {
  int k = 0;
  ASSERT_NO_FATAL_FAILURE(openOnOnePicture("first.png", &tyAud::bContinuous, k));
  aSub[s_].bDefaultSubDescr = true;
  aCue[q_].bDefaultDescr = true;
  WQA_resetSubDescrIfReqd();
  const std::string sBefore = aSub[s_].sSubDescr;
  aCue[q_].sDescr = sBefore;
  openEditorOnCue(q_);
  ASSERT_EQ(nEditSubPtr, s_);
  answer({media("colours.png")});
  clickRowThenBrowse(0);
  ASSERT_EQ(aSub[s_].nAudCount, 1);
  const std::string sAfter = aSub[s_].sSubDescr;
  ASSERT_NE(sAfter, sBefore);
  EXPECT_EQ(aCue[q_].sDescr, sAfter);
  undo();
  settleAfter(100);
  EXPECT_EQ(aSub[s_].sSubDescr, sBefore);
  EXPECT_EQ(aCue[q_].sDescr, sBefore);
  EXPECT_EQ(guiGetGadgetText(gWQA.txtSubDescr), sBefore);
  redo();
  settleAfter(100);
  EXPECT_EQ(aSub[s_].sSubDescr, sAfter);
  EXPECT_EQ(aCue[q_].sDescr, sAfter);
  EXPECT_EQ(guiGetGadgetText(gWQA.txtSubDescr), sAfter);
}

// A cue whose one sub-cue holds pictures shows in the editor's tree the photo
// camera once its only video is taken out, and the video camera again once
// the removal is undone.
TEST_F(EditorVideoBrowse, TheTreePictureFollowsWhetherAVideoIsLeft) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  const int nVideo = gaProdTreeIcon[JIX_TREE_ICON_A_VIDEO], nCamera = gaProdTreeIcon[JIX_TREE_ICON_A_CAMERA];
  ASSERT_NE(nVideo, nCamera);
  EXPECT_EQ(treePictureOfCue(q_), nVideo);
  selectRows({0});
  WQA_setCurrentItem(0, 0);
  WQA_imgButtonTBS_Click(13);  // the video removed: two still pictures left
  settleAfter(40);
  ASSERT_EQ(chainNames(), (std::vector<std::string>{"still", "photo"}));
  EXPECT_EQ(treePictureOfCue(q_), nCamera);
  undo();
  ASSERT_EQ(chainNames(), (std::vector<std::string>{"clip", "still", "photo"}));
  EXPECT_EQ(treePictureOfCue(q_), nVideo);
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace

// A clip the program cannot play, chosen through the requester's list of all
// files (a Matroska file) or a video named file that holds no video, is in
// ERROR with its reason as soon as it is chosen; the editor's Play is off,
// and neither a click on it nor a Go from the main window starts it, the
// first time or the second.
TEST_F(EditorVideoBrowse, AClipThatCannotPlayIsInErrorFromItsChoiceOn) {
  std::filesystem::create_directories(home_.path() + "/media");
  const std::string sMp4 = media("clip.mp4"), sMkv = media("clip.mkv"), sBroken = media("broken.avi");
  for (const std::string& f : {sMp4, sMkv})
    ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-t", "3", "-pix_fmt",
                                      "yuv420p", f}));
  std::ofstream(sBroken) << "no video here\n";
  q_ = addCue("Q1");
  s_ = addSub(q_, "A");
  aSub[s_].nOutputScreen = 2;
  showtest::tyItemSpec spec;
  spec.sFile = sMp4;
  items_.push_back(addItem(s_, spec));
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q_));
  const struct {
    std::string sFile, sError;
  } kFiles[] = {{sMkv, "File " + sMkv + ": Unsupported file format"}, {sBroken, "File open failure"}};
  for (const auto& f : kFiles) {
    SCOPED_TRACE(f.sFile);
    answer({f.sFile});
    clickRowThenBrowse(0);
    const int k = gaWQAFile[0].nAudPtr;
    ASSERT_EQ(k, items_[0]);
    EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_ERROR);
    EXPECT_EQ(aAud[k].sErrorMsg, f.sError);
    selectRows({0});
    WQA_setCurrentItem(0, 1);
    settleAfter(100);
    EXPECT_TRUE(getVisible(gWQA.btnPlay));
    EXPECT_FALSE(getEnabled(gWQA.btnPlay)) << "the editor offers no Play";
    EXPECT_FALSE(getEnabled(gWQA.btnStop));
    for (int n = 0; n < 2; n++) {
      guiInjectClick(gWQA.btnPlay, 4, 4);
      settleAfter(300);
      EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_ERROR) << "editor's Play " << n + 1;
      EXPECT_EQ(aAud[k].sErrorMsg, f.sError);
    }
    for (int n = 0; n < 2; n++) {
      go();
      settleAfter(300);
      EXPECT_EQ(aCue[q_].nCueState, JIX_CUE_STATE_ERROR) << "Go " << n + 1;
      EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_ERROR);
    }
    EXPECT_EQ(takeBoxes(), "");
  }
}

// Select-all after the requester of the empty row was cancelled shows what
// it selected: the panel takes up the item, not the empty row it was left
// on, so the fields shown are those the edits go to.
TEST_F(EditorVideoBrowse, SelectAllFromTheEmptyRowShowsTheItemSelected) {
  int k = -1;
  ASSERT_NO_FATAL_FAILURE(openOnOnePicture("one.png", &tyAud::bContinuous, k));
  ASSERT_EQ(gnWQALastItem, 1);
  answer({});
  clickThumbnail(1, 0);
  ASSERT_EQ(nAsked_, 1);
  ASSERT_EQ(gnWQACurrItem, 1);
  ASSERT_EQ(guiGetGadgetText(gWQA.txtFileName), "");
  WQA_processItemSelected(-100, 1, 1);
  EXPECT_EQ(nAsked_, 1) << "select-all asks for no files";
  EXPECT_EQ(selectedRows(), (std::vector<int>{0}));
  EXPECT_EQ(gnWQACurrItem, 0);
  EXPECT_EQ(nEditAudPtr, k);
  EXPECT_EQ(guiGetGadgetText(gWQA.lblSelectedItem), "    File 1: one.png");
  EXPECT_EQ(guiGetGadgetText(gWQA.txtFileName), "one.png");
}

namespace {

// With "Continuous" as the last picture's setting, files browsed in take it
// only where they end the list: a picture with an item after it plays on to
// that item, as the Continuous box allows for the last item alone.
TEST_F(EditorVideoBrowse, OnlyTheLastBrowsedPictureTakesContinuous) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  ASSERT_NO_FATAL_FAILURE(makeMoreMedia());
  std::filesystem::copy_file(media("colours.png"), media("more.png"));
  answer({media("colours.png"), media("second.mp4"), media("more.png")});
  gbLastPicContinuous = true;
  WQA_processItemSelected(3, 0, 1);
  settleAfter(100);
  gbLastPicContinuous = false;
  ASSERT_EQ(rowNames(), (std::vector<std::string>{"clip", "still", "photo", "colours", "second", "more", ""}));
  const tyAud &rMiddle = aAud[gaWQAFile[3].nAudPtr], &rLast = aAud[gaWQAFile[5].nAudPtr];
  EXPECT_FALSE(rMiddle.bContinuous) << "a picture with items after it";
  EXPECT_EQ(guiGetGadgetText(gaWQAFile[3].lblDuration), timeToString(rMiddle.nCueDuration, rMiddle.nCueDuration));
  EXPECT_GT(rMiddle.nCueDuration, 0) << "it has a display time to play";
  EXPECT_TRUE(rLast.bContinuous) << "the last picture";
}

// A picture that stays up and ends the list, with files browsed in after it
// on the empty row, no longer stays up: it shows for its display time and
// hands on to them, and the editor lets the sub-cue go. Undo puts it back as
// the last picture staying up, with the new items gone; Redo brings both back.
TEST_F(EditorVideoBrowse, APictureThatStaysUpHandsOnToFilesBrowsedInAfterIt) {
  int k = -1;
  ASSERT_NO_FATAL_FAILURE(openOnOnePicture("one.png", &tyAud::bContinuous, k));
  ASSERT_EQ(gnWQALastItem, 1);
  gbLastPicContinuous = true;
  answer({media("colours.png")});
  clickThumbnail(1, 0);
  gbLastPicContinuous = false;
  ASSERT_EQ(nAsked_, 1);
  ASSERT_EQ(rowNames(), (std::vector<std::string>{"one", "colours", ""}));
  auto expectHandsOn = [&](const char* sWhen) {
    ASSERT_EQ(chainNames(), (std::vector<std::string>{"one", "colours"})) << sWhen;
    EXPECT_FALSE(aAud[k].bContinuous) << sWhen << ": the picture with an item after it";
    EXPECT_GT(aAud[k].nCueDuration, 0) << sWhen << ": it has a display time to play";
    EXPECT_TRUE(aAud[aAud[k].nNextAudIndex].bContinuous) << sWhen << ": the new last picture";
    EXPECT_EQ(subRulesRefusal(s_, -1), "") << sWhen;
  };
  expectHandsOn("after the browse");
  EXPECT_EQ(guiGetGadgetText(gaWQAFile[0].lblDuration), timeToString(aAud[k].nCueDuration, aAud[k].nCueDuration));
  undo();
  settleAfter(100);
  EXPECT_EQ(chainNames(), (std::vector<std::string>{"one"}));
  EXPECT_TRUE(aAud[k].bContinuous) << "the picture comes back staying up";
  EXPECT_EQ(subRulesRefusal(s_, -1), "");
  redo();
  settleAfter(100);
  expectHandsOn("after Redo");
}

}  // namespace
