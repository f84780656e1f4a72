// The video and image panel beyond its layout table: the timeline band it
// makes at the bottom of the editor window, its working pictures, menus and
// sliders; and the timeline's items, created after the current one,
// inserted before or after it and removed with the others closing up, each
// in its slot, named with an index that only grows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorTestEnv.h"
#include "common/MenuItems.h"
#include "dialogs/ColorHandler.h"
#include "editor/CueEditor.h"
#include "editor/fmEditQA.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "startup/CommonText.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "video/mmedia2.h"
#include "windows/SubPanelVideo.h"

using namespace editortest;

namespace {

class VideoPanel : public EditorWindowTest {
 protected:
  void SetUp() override {
    EditorWindowTest::SetUp();
    loadCommonText();
    setUpCUEFonts(1.0f);
    buildFrame();
    createfmEditCue();
    resetTimeLine();
    createfmEditQA();
  }
  void TearDown() override {
    resetTimeLine();
    nEditAudPtr = -1;
    grPosClipboard = tyPosClipboard{};
    EditorWindowTest::TearDown();
    for (tySubPanelFrame& f : gaSubPanelFrame) f = tySubPanelFrame{};
  }
  static void resetTimeLine() {
    gaWQAFile.clear();
    gnWQACurrItem = gnWQALastItem = -1;
  }
  static tyColorItem colours() {
    const tyColorItem& c = grColorScheme.aColorItem[JIX_COL_QA];
    return c.bUseDflt ? grColorScheme.aColorItem[JIX_COL_DF] : c;
  }
  // A picture's colour at x, y (0x00BBGGRR).
  static int imagePoint(int nImage, int x, int y) {
    if (!guiStartDrawingImage(nImage)) return -1;
    const int c = guiPoint(x, y);
    guiStopDrawing();
    return c;
  }
  static int canvasPoint(int nCanvas, int x, int y) {
    if (!guiStartDrawingCanvas(nCanvas)) return -1;
    const int c = guiPoint(x, y);
    guiStopDrawing();
    return c;
  }
};

// The band takes the timeline and its scroll bar; the two panes end above it.
TEST_F(VideoPanel, TimelineBandSitsUnderThePanes) {
  const int hB = 2 + 68 + guiScrollBarWidth();
  const int h = guiWindowHeight(WET);
  EXPECT_EQ(rectOf(gWET.cntSpecialQA), (tyRect{0, h - hB, guiWindowWidth(WET), hB}));
  EXPECT_FALSE(hidden(gWET.cntSpecialQA));
  EXPECT_EQ(bottom(gWET.cntRight), h - hB);
  EXPECT_EQ(bottom(gWET.cntLeft), h - hB);
  EXPECT_EQ(rectOf(gWQA.scaTimeLine), (tyRect{1, 0, guiWindowWidth(WET) - 4, hB}));
  // As wide inside as the frame the style draws leaves: nothing to scroll sideways.
  EXPECT_EQ(guiGetGadgetAttribute(gWQA.scaTimeLine, GUI_ATTR_INNER_WIDTH),
            guiGadgetWidth(gWQA.scaTimeLine) - 2 * guiGadgetFrameWidth(gWQA.scaTimeLine));
  EXPECT_EQ(guiGetGadgetAttribute(gWQA.scaTimeLine, GUI_ATTR_INNER_HEIGHT), 68);
  EXPECT_EQ(props(gWQA.lnDropMarker).nContainerGadgetNo, gWET.cntSpecialQA) << "beside the scroll area, not in it";
  EXPECT_EQ(props(gWQA.cntForCaptureFrame).nEditorPanelNo, JIX_WQA_PANEL);
  EXPECT_TRUE(hidden(gWQA.cntForCaptureFrame));
  EXPECT_EQ(guiGadgetX(gWQA.cntForCaptureFrame), guiGadgetWidth(gWET.cntRight) + 10);
  EXPECT_EQ(gWQA.sldProgress, gWQA.sldFileProg) << "the video layer reads the file's progress there";
}

// Six pictures of their sizes, logged with their points; the two blank ones
// are the panel's back colour inside an outline of its text colour, and the
// preview canvases start black.
TEST_F(VideoPanel, WorkingPicturesAreMadeAndDrawn) {
  const struct {
    int nImage, w, h, nPoint;
    const char* sDescr;
    bool bOutlined;
  } kImages[] = {{gWQA.imgBlankTimeLine, 64, 36, 30, "blank timeline image", true},
                 {gWQA.imgPreview, 304, 171, 31, "WQA\\imgPreview - preview image", false},
                 {gWQA.imgFrame, 304, 171, 32, "WQA\\imgFrame - image for CaptureFrame()", false},
                 {gWQA.imgPreviewBlack, 304, 171, 33, "WQA\\imgPreviewBlack - black preview image", false},
                 {gWQA.imgPreviewBlank, 304, 171, 34, "WQA\\imgPreviewBlank - blank preview image", true},
                 {gWQA.imgPreviewBlended, 304, 171, 35, "WQA\\imgPreviewBlended - blended preview image", false}};
  const tyColorItem c = colours();
  ASSERT_NE(c.nBackColor, c.nTextColor);
  for (const auto& k : kImages) {
    SCOPED_TRACE(k.sDescr);
    ASSERT_TRUE(k.nImage > 0 && guiIsImage(k.nImage));
    EXPECT_EQ(guiImageWidth(k.nImage), k.w);
    EXPECT_EQ(guiImageHeight(k.nImage), k.h);
    bool bLogged = false;
    for (int i = 1; i <= gnImageLogCount; i++) {
      const tyImageLogEntry& e = gaImageLog[i];
      if (e.nImageNo == k.nImage && e.nCreationSite == k.nPoint && e.sLabel == k.sDescr) bLogged = true;
    }
    EXPECT_TRUE(bLogged);
    if (k.bOutlined) {
      EXPECT_EQ(imagePoint(k.nImage, 0, 0), c.nTextColor);
      EXPECT_EQ(imagePoint(k.nImage, k.w - 1, k.h - 1), c.nTextColor);
      EXPECT_EQ(imagePoint(k.nImage, 1, 1), c.nBackColor);
      EXPECT_EQ(imagePoint(k.nImage, k.w / 2, k.h / 2), c.nBackColor);
    }
  }
  for (int n : {gWQA.cvsPreview, gWQA.cvsVideo}) EXPECT_EQ(canvasPoint(n, 150, 80), 0) << getGadgetName(n);
}

// The two menus hold their items in order; the Other menu offers nothing
// while no file item is current, the default only for an item away from
// the default place, and the paste names the sub-cue the values came from.
TEST_F(VideoPanel, RotateAndOtherMenus) {
  EXPECT_EQ(guiMenuLayout(WQA_mnuRotate),
            (std::vector<std::string>{"242 Rotate Left 90\u00BA", "243 Rotate Right 90\u00BA", "241 Rotate 180\u00BA", "-",
                                      "239 Flip Horizontal", "240 Flip Vertical", "-", "244 Reset to Image Default"}));
  EXPECT_EQ(guiMenuLayout(WQA_mnuOther),
            (std::vector<std::string>{"248 Use default position, size and aspect",
                                      "247 Copy position, size and aspect into clipboard",
                                      "249 Paste position, size and aspect from clipboard"}));
  for (int nItem : {WQA_mnuOtherDefault, WQA_mnuOtherCopy, WQA_mnuOtherPaste})
    EXPECT_TRUE(guiMenuItemDisabled(WQA_mnuOther, nItem)) << nItem;
  const int k = 1;
  aAud.ensureSize(k + 1);
  const int nSavedLast = gnLastAud;
  gnLastAud = std::max(gnLastAud, k);
  aAud[k] = grAudDef;
  nEditAudPtr = k;
  WQA_buildPopupMenu_Other();
  EXPECT_TRUE(guiMenuItemDisabled(WQA_mnuOther, WQA_mnuOtherDefault)) << "already at the default";
  EXPECT_FALSE(guiMenuItemDisabled(WQA_mnuOther, WQA_mnuOtherCopy));
  EXPECT_TRUE(guiMenuItemDisabled(WQA_mnuOther, WQA_mnuOtherPaste)) << "nothing copied";
  aAud[k].nXPos = 250;
  grPosClipboard.bHoldsData = true;
  grPosClipboard.sDescription = "Q7<1>";
  WQA_buildPopupMenu_Other();
  EXPECT_FALSE(guiMenuItemDisabled(WQA_mnuOther, WQA_mnuOtherDefault));
  EXPECT_FALSE(guiMenuItemDisabled(WQA_mnuOther, WQA_mnuOtherPaste));
  EXPECT_EQ(guiGetMenuItemText(WQA_mnuOther, WQA_mnuOtherPaste),
            "Paste position, size and aspect from clipboard (copied from Q7<1>)");
  aAud[k] = tyAud{};
  gnLastAud = nSavedLast;
}

// Position and size sliders return to 0 with Ctrl and a click and show
// their values, the size negated; the level, pan and percentage sliders keep
// their kinds and ranges.
TEST_F(VideoPanel, SlidersTakeTheirKindsAndRanges) {
  const struct {
    int nSlider, nType, nMin, nMax, nCtrlAction, nTipType;
  } kSliders[] = {{gWQA.sldYPos, 12, -5000, 5000, 2, 1}, {gWQA.sldSize, 12, -500, 500, 2, 2},
                  {gWQA.sldXPos, 11, -5000, 5000, 2, 1}, {gWQA.sldAspect, 11, -500, 500, 2, 0},
                  {gWQA.sldPan, 2, 0, 1000, 0, 0},       {gWQA.sldRelLevel, 8, 0, 100, 0, 0},
                  {gWQA.sldFileProg, 0, 0, 1000, 0, 0},  {gWQA.sldTestProg, 0, 0, 1000, 0, 0}};
  for (const auto& k : kSliders) {
    const tySldVars& v = aSldVars[k.nSlider];
    SCOPED_TRACE(v.sName);
    EXPECT_EQ(v.nSliderType, k.nType);
    EXPECT_EQ(v.nMin, k.nMin);
    EXPECT_EQ(v.nMax, k.nMax);
    EXPECT_EQ(v.nControlKeyAction, k.nCtrlAction);
    EXPECT_EQ(v.nTooltipType, k.nTipType);
  }
  EXPECT_EQ(aSldVars[gWQA.sldLevel].nSliderType, 6);
  EXPECT_EQ(aSldVars[gWQA.sldLevel].nMax, 10000) << "the level fader scales its maximum";
}

// The fields take what the editor expects; the test strip and side bar keep
// their own colours; the current file's heading is reversed; the rotation
// note runs past the picture fields, which clip it.
TEST_F(VideoPanel, FieldsAndColoursStartAsTheEditorExpects) {
  for (int n : {gWQA.txtFadeInTime, gWQA.txtFadeOutTime, gWQA.txtStartAt, gWQA.txtEndAt, gWQA.txtDisplayTime})
    EXPECT_EQ(props(n).sValidChars, "0123456789.:") << getGadgetName(n);
  EXPECT_EQ(props(gWQA.txtTransTime).sValidChars, "");
  guiInjectText(gWQA.txtSubPan, "4x5");
  EXPECT_EQ(guiGetGadgetText(gWQA.txtSubPan), "45");
  EXPECT_TRUE(guiGadgetDisabled(gWQA.txtTotalTime));
  EXPECT_TRUE(guiGadgetDisabled(gWQA.txtFileName));
  EXPECT_EQ(props(gWQA.txtFileType).nGType, JIX_GTYPE_STRING_READONLY);
  EXPECT_EQ(guiGetGadgetColor(gWQA.cntTest, GUI_COLOR_BACK), 0x808080);
  EXPECT_EQ(props(gWQA.cntTest).bAllowEditorColors, 0);
  EXPECT_EQ(props(gWQA.cntSideBar).bAllowEditorColors, 0);
  EXPECT_EQ(props(gWQA.cntPreview).bAllowEditorColors, 0);
  EXPECT_EQ(props(gWQA.lblSelectedItem).bReverseEditorColors, 1);
  EXPECT_EQ(props(gWQA.lblSelectedItem).nFontNo, 9);
  EXPECT_EQ(props(gWQA.lblFileName).nFontNo, 2);
  for (int n : {gWQA.btnSetClrSet, gWQA.btnSetClrClear, gWQA.btnSetClrLeft, gWQA.btnSetClrRight})
    EXPECT_EQ(props(n).nFontNo, 19);
  EXPECT_GT(right(gWQA.lblRotateInfo), guiGadgetWidth(gWQA.cntPictureFields));
  EXPECT_EQ(guiGadgetWidth(gWQA.chkPLRepeat), getOwnGadgetReqdWidth(gWQA.chkPLRepeat));
  EXPECT_EQ(guiGadgetX(gWQA.chkPauseAtEnd), right(gWQA.chkPLRepeat) + 12);
  EXPECT_EQ(guiGadgetWidth(gWQA.chkLogo), getOwnGadgetReqdWidth(gWQA.chkLogo));
  EXPECT_GE(guiGadgetX(gWQA.lblTransTime), std::max(143, right(gWQA.lblTransType)));
  EXPECT_EQ(bQACreated, 1);
}

// The pause box moves with the width of the repeat box's caption.
TEST_F(VideoPanel, PauseAtEndFollowsTheRepeatCaption) {
  const int nBefore = guiGadgetX(gWQA.chkPauseAtEnd);
  LangOverride longer("WQA", "chkPLRepeat", "Rep.");
  closeEditor();
  buildFrame();
  createfmEditCue();
  resetTimeLine();
  createfmEditQA();
  EXPECT_LT(guiGadgetX(gWQA.chkPauseAtEnd), nBefore);
  EXPECT_EQ(guiGadgetX(gWQA.chkPauseAtEnd), right(gWQA.chkPLRepeat) + 12);
}

// The transition's headings in the languages whose first heading is wider
// than its list: a gap parts the two texts, and the time's field stays under
// its heading, within the panel.
TEST_F(VideoPanel, TransitionHeadingsKeepApartOverTheirFields) {
  const struct {
    const char *sType, *sTime;
  } kTexts[] = {{"\u00DCbergang zur n\u00E4chsten Datei", "Dauer"},
                {"Transition vers le fichier suivant", "Dur\u00E9e"},
                {"Transici\u00F3n al siguiente archivo", "T. transici\u00F3n"}};
  for (const auto& t : kTexts) {
    SCOPED_TRACE(t.sType);
    LangOverride type("WQA", "lblTransType", t.sType), time("WQA", "lblTransTime", t.sTime);
    closeEditor();
    buildFrame();
    createfmEditCue();
    resetTimeLine();
    createfmEditQA();
    const int nTypeText = GetTextWidth(t.sType, props(gWQA.lblTransType).nFontNo);
    ASSERT_GT(nTypeText, 113) << "wider than its list";
    EXPECT_GE(guiGadgetX(gWQA.lblTransTime), guiGadgetX(gWQA.lblTransType) + nTypeText + 8);
    EXPECT_EQ(guiGadgetX(gWQA.txtTransTime), guiGadgetX(gWQA.lblTransTime) + 1);
    EXPECT_LE(right(gWQA.txtTransTime), guiGadgetWidth(gWQA.cntRHS));
    EXPECT_LE(right(gWQA.lblTransTime), guiGadgetWidth(gWQA.cntRHS));
  }
}

// ---- The timeline items.

// Steps: 'c' creates an item, '0'/'1' inserts one before/after the current
// item, 'r' removes the current item, 's' followed by a digit makes that
// item current, 'n' leaves none current. Each new item is marked with its order of creation.
struct tyItemCase {
  const char* sName;
  const char* sSteps;
  std::vector<int> aMarks;   // the items' marks afterwards, left to right
  std::vector<int> aSlots;   // the slot each item's tile stands in afterwards
  std::vector<int> aMoved;   // the items flagged to be moved to their slots
  int nCurrent;
  int nLastResult;           // what the last insert or remove returned
};
std::ostream& operator<<(std::ostream& os, const tyItemCase& c) { return os << c.sName; }

class VideoTimeline : public VideoPanel, public ::testing::WithParamInterface<tyItemCase> {
 protected:
  int run(const char* sSteps, int& nMark) {
    int nResult = -99;
    for (const char* p = sSteps; *p; p++) {
      switch (*p) {
        case 'c': createWQAFile(); break;
        case '0': nResult = insertWQAFile(0); break;
        case '1': nResult = insertWQAFile(1); break;
        case 'r': nResult = removeWQAFile(); break;
        case 's': gnWQACurrItem = *++p - '0'; continue;
        case 'n': gnWQACurrItem = -1; continue;
        default: continue;
      }
      if (*p != 'r') gaWQAFile[gnWQACurrItem].nAudPtr = nMark++;
    }
    return nResult;
  }
};

TEST_P(VideoTimeline, ItemsStandInTheirSlots) {
  const tyItemCase& c = GetParam();
  int nMark = 0;
  const int nResult = run(c.sSteps, nMark);
  ASSERT_EQ(gnWQALastItem + 1, static_cast<int>(c.aMarks.size()));
  EXPECT_EQ(gnWQACurrItem, c.nCurrent);
  if (c.nLastResult != -99) {
    EXPECT_EQ(nResult, c.nLastResult);
  }
  std::vector<int> aMarks, aSlots, aMoved;
  for (int i = 0; i <= gnWQALastItem; i++) {
    const tyWQAFile& r = gaWQAFile[i];
    aMarks.push_back(r.nAudPtr);
    aSlots.push_back(guiGadgetX(r.cntFile) / 76);
    EXPECT_EQ(guiGadgetX(r.cntFile) % 76, 0);
    if (r.bReposition) aMoved.push_back(i);
    EXPECT_EQ(getGadgetName(r.cntFile), "cntFile[" + std::to_string(r.nIndex) + "]");
  }
  EXPECT_EQ(aMarks, c.aMarks);
  EXPECT_EQ(aSlots, c.aSlots);
  EXPECT_EQ(aMoved, c.aMoved);
  const int nVisible = guiGadgetWidth(gWQA.scaTimeLine) - 2 * guiGadgetFrameWidth(gWQA.scaTimeLine);
  EXPECT_EQ(guiGetGadgetAttribute(gWQA.scaTimeLine, GUI_ATTR_INNER_WIDTH),
            std::max(76 * static_cast<int>(c.aMarks.size()), nVisible));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, VideoTimeline,
    ::testing::Values(
        tyItemCase{"FirstItem", "c", {0}, {0}, {}, 0, -99},
        tyItemCase{"ThreeInARow", "ccc", {0, 1, 2}, {0, 1, 2}, {}, 2, -99},
        // Created after the first: the others move up an index but keep their tiles' places.
        tyItemCase{"CreatedInside", "cccs0c", {0, 3, 1, 2}, {0, 1, 1, 2}, {2, 3}, 1, -99},
        tyItemCase{"InsertedBeforeTheFirst", "cccs00", {3, 0, 1, 2}, {0, 1, 2, 3}, {1, 2, 3}, 0, 0},
        tyItemCase{"InsertedAfterTheFirst", "cccs01", {0, 3, 1, 2}, {0, 1, 2, 3}, {2, 3}, 1, 1},
        tyItemCase{"OnlyItemRemoved", "cr", {}, {}, {}, -1, -1},
        tyItemCase{"NothingCurrentToRemove", "ccnr", {0, 1}, {0, 1}, {}, -1, -1},
        tyItemCase{"LastRemovedItsLeftIsCurrent", "cccr", {0, 1}, {0, 1}, {}, 1, 1},
        tyItemCase{"InnerRemovedItsRightTakesItsPlace", "cccs1r", {0, 2}, {0, 1}, {1}, 1, 1},
        tyItemCase{"FirstRemoved", "cccs0r", {1, 2}, {0, 1}, {0, 1}, 0, 0}),
    [](const auto& info) { return std::string(info.param.sName); });

// One tile: the thumbnail frame over its picture, which shows the blank
// timeline picture, and the two text lines that the tile clips; events of
// the frame's parts report under their fixed numbers.
TEST_F(VideoPanel, ItemTileIsLaidOutAndShowsTheBlankPicture) {
  createWQAFile();
  createWQAFile();
  const tyWQAFile& r = gaWQAFile[1];
  EXPECT_EQ(rectOf(r.cntFile), (tyRect{76, 0, 76, 68}));
  EXPECT_EQ(rectOf(r.cntImage), (tyRect{3, 0, 70, 40}));
  EXPECT_EQ(rectOf(r.cntPicSize), (tyRect{3, 2, 64, 36}));
  EXPECT_EQ(rectOf(r.cvsTimeLineImage), (tyRect{0, 0, 64, 36}));
  EXPECT_EQ(rectOf(r.lblFileName), (tyRect{5, 40, 76, 15}));
  EXPECT_EQ(rectOf(r.lblDuration), (tyRect{5, 55, 76, 15}));
  const std::string n = "[" + std::to_string(r.nIndex) + "]";
  const struct {
    int nGadget;
    const char* sBase;
    int nEvent;
  } kParts[] = {{r.cntFile, "cntFile", 3508},
                {r.cntImage, "cntImage", 3509},
                {r.cntPicSize, "cntPicSize", 3510},
                {r.cvsTimeLineImage, "cvsTimeLineImage", 3512},
                {r.lblFileName, "lblFileName", r.lblFileName},
                {r.lblDuration, "lblDuration", r.lblDuration}};
  for (const auto& k : kParts) {
    SCOPED_TRACE(k.sBase);
    EXPECT_EQ(getGadgetName(k.nGadget), k.sBase + n);
    const int nEvent = props(k.nGadget).nGadgetNoForEvHdlr;
    EXPECT_EQ(nEvent ? nEvent : k.nGadget, k.nEvent);
    EXPECT_EQ(props(k.nGadget).nEditorPanelNo, JIX_WQA_PANEL);
  }
  const tyColorItem c = colours();
  EXPECT_EQ(canvasPoint(r.cvsTimeLineImage, 0, 0), c.nTextColor);
  EXPECT_EQ(canvasPoint(r.cvsTimeLineImage, 30, 18), c.nBackColor);
  EXPECT_EQ(guiGetGadgetColor(r.cntFile, GUI_COLOR_BACK), c.nBackColor);
  EXPECT_EQ(guiGetGadgetColor(r.lblDuration, GUI_COLOR_FRONT), c.nTextColor);
  guiSetGadgetText(r.lblFileName, "clip.mp4");
  guiSetGadgetText(r.lblDuration, "0:04.00");
  savePicture("video-timeline-blank-items");
}

// Names are never used twice in a run: after 25 items made and removed the
// next one carries the index 25 above where the run stood.
TEST_F(VideoPanel, ItemIndexesOnlyGrow) {
  const int nBase = gnNextWQAFileIndex;
  for (int i = 0; i < 25; i++) {
    createWQAFile();
    removeWQAFile();
  }
  EXPECT_EQ(gnWQALastItem, -1);
  createWQAFile();
  EXPECT_EQ(getGadgetName(gaWQAFile[0].cntFile), "cntFile[" + std::to_string(nBase + 25) + "]");
}

// Slots are the scaled product, rounded once.
TEST(VideoTimelineSlots, SlotsRoundTheScaledProduct) {
  const double fSaved = _ScaleDPI_X_;
  _ScaleDPI_X_ = 1.25;
  EXPECT_EQ((std::vector<int>{WQA_slotX(0), WQA_slotX(1), WQA_slotX(2), WQA_slotX(3)}),
            (std::vector<int>{0, 95, 190, 285}));
  _ScaleDPI_X_ = 1.1;
  EXPECT_EQ(WQA_slotX(2), 167);
  _ScaleDPI_X_ = fSaved;
}

}  // namespace
