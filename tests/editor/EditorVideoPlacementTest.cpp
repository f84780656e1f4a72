// The current item's position, size, aspect, turn and flip as the operator
// sets them (sliders, the aspect combo, the rotate menu, drags and keys on
// the preview), each seen in the preview's pixels and kept as a PNG; and the
// output screen, the rotation text and the Other menu's default, copy and
// paste.
#include "EditorVideoFixture.h"

#include "dialogs/AudFileRequester.h"
#include "model/UndoRedo.h"
#include "platform/video/JixTVideoGrabber.h"
#include "startup/Defaults.h"
#include "video/TVG.h"
#include "video/mmedia2.h"

#include <functional>

using namespace videotest;

namespace {

// The TVideoGrabber library in force while it lives, its players freed after.
struct tyTVGInUse {
  int nLibrary = grVideoDriver.nVideoPlaybackLibrary;
  tyTVGInUse() {
    grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_TVG;
    initTVG();
  }
  ~tyTVGInUse() {
    destroyAllTVGControls();
    grVideoDriver.nVideoPlaybackLibrary = nLibrary;
  }
};

class EditorVideoPlacement : public EditorVideo {
 protected:
  void TearDown() override {
    gfnMediaFileDialog = nullptr;
    EditorVideo::TearDown();
  }
  // The editor on a cue whose sub-cue shows a clip of nSeconds on screen 2,
  // its one item (k) current.
  void openOnAClipForScreen2(int nSeconds, int& k) {
    const std::string sClip = media("clip.mp4");
    std::filesystem::create_directories(home_.path() + "/media");
    ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-t",
                                      std::to_string(nSeconds), "-pix_fmt", "yuv420p", sClip}));
    q_ = addCue("Q1");
    s_ = addSub(q_, "A");
    aSub[s_].nOutputScreen = 2;
    showtest::tyItemSpec spec;
    spec.sFile = sClip;
    k = addItem(s_, spec);
    openEditorOnCue(q_);
    ASSERT_EQ(nEditSubPtr, s_);
    selectRows({0});
    WQA_setCurrentItem(0, 1);
  }
  // The three items with a 160 x 90 quadrant picture in the second row,
  // given by browsing; it fills the 304 x 171 preview exactly.
  void openOnQuadrants() {
    ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
    ASSERT_NO_FATAL_FAILURE(quadrants("quad.png", 160, 90));
    const std::string sQuad = media("quad.png");
    gfnMediaFileDialog = [sQuad](const std::string&, const std::string&, const std::string&, bool) {
      return sQuad + "\n";
    };
    selectRows({1});
    WQA_setCurrentItem(1, 0);
    guiInjectClick(gWQA.cmdBrowse, 4, 4);
    settleAfter(100);
    k_ = items_[1];
    ASSERT_EQ(getFileNamePart(aAud[k_].sFileName), "quad.png");
    selectRows({1});
    WQA_setCurrentItem(1, 1);
  }
  void slide(int nSlider, int nValue) {
    Sld_SetValue(nSlider, nValue, 1);
    gnCurrentEventSlider = nSlider;
    gnCurrentSliderEvent = JIX_SLD_EVENT_MOUSE_UP;
    WQA_EventHandler();
    gnCurrentEventSlider = 0;
    settleAfter(40);
  }
  // The item back at the default placement, unturned, redrawn.
  void resetItem() {
    tyAud& a = aAud[k_];
    a.nXPos = grAudDef.nXPos, a.nYPos = grAudDef.nYPos, a.nSize = grAudDef.nSize;
    a.nAspectRatioType = grAudDef.nAspectRatioType, a.nAspectRatioHVal = grAudDef.nAspectRatioHVal;
    a.nRotate = a.nFlip = 0;
    a.bRotateReqd = a.bPosRotateReqd = a.bRefitReqd = true;
    selectRows({1});
    WQA_setCurrentItem(1, 1);
  }
  int preview(int x, int y) const { return pixel(gWQA.cvsPreview, x, y); }
  struct tySpot {
    int x, y, nColour;
  };
  struct tyCase {
    const char* sName;
    std::function<void()> fnSet;
    std::vector<tySpot> aSpots;
  };
  // The quadrants as the default placement shows them.
  const std::vector<tySpot> kDefault = {{76, 43, kRed}, {228, 43, kGreen}, {76, 128, kBlue}, {228, 128, kWhite}};
  // Each setting by its control, with the places where the preview then
  // shows a quadrant's colour (or black).
  std::vector<tyCase> settingCases() {
    return {
        {"x position", [this] { slide(gWQA.sldXPos, 2500); },
         {{76, 43, kBlack}, {190, 43, kRed}, {190, 128, kBlue}, {290, 43, kRed}}},
        {"y position", [this] { slide(gWQA.sldYPos, -2500); },
         {{76, 20, kBlue}, {228, 20, kWhite}, {76, 150, kBlack}}},
        {"size", [this] { slide(gWQA.sldSize, 250); },
         {{5, 5, kBlack}, {298, 165, kBlack}, {100, 60, kRed}, {200, 60, kGreen}, {100, 110, kBlue}, {200, 110, kWhite}}},
        {"aspect 4:3", [this] { chooseItem(gWQA.cboAspectRatioType, 3); },
         {{15, 85, kBlack}, {290, 85, kBlack}, {60, 43, kRed}, {245, 128, kWhite}}},
        {"rotate 180", [this] { chooseMenu(WET, WQA_mnuRotate180); },
         {{76, 43, kWhite}, {228, 43, kBlue}, {76, 128, kGreen}, {228, 128, kRed}}},
        {"flip horizontal", [this] { chooseMenu(WET, WQA_mnuFlipH); },
         {{76, 43, kGreen}, {228, 43, kRed}, {76, 128, kWhite}, {228, 128, kBlue}}},
        {"flip vertical", [this] { chooseMenu(WET, WQA_mnuFlipV); },
         {{76, 43, kBlue}, {228, 43, kWhite}, {76, 128, kRed}, {228, 128, kGreen}}},
    };
  }
  void expectSpots(const std::vector<tySpot>& aSpots) const {
    for (const tySpot& p : aSpots) {
      const int nGot = preview(p.x, p.y);
      EXPECT_TRUE(nearColour(nGot, p.nColour)) << p.x << "," << p.y << " is " << std::hex << nGot;
    }
  }
  int k_ = 0;
};

// Each of position, size, aspect, turn and flip, set by its control, moves
// the picture in the preview: the pixels at the places named are the
// quadrant colours (or black) that the setting puts there.
TEST_F(EditorVideoPlacement, EachSettingMovesThePictureInThePreview) {
  ASSERT_NO_FATAL_FAILURE(openOnQuadrants());
  std::vector<tyCase> kCases = settingCases();
  kCases.insert(kCases.begin(), tyCase{"default", [] {}, kDefault});
  guiHideWindow(WET, false);
  for (const tyCase& c : kCases) {
    SCOPED_TRACE(c.sName);
    resetItem();
    c.fnSet();
    settleAfter(40);
    expectSpots(c.aSpots);
    std::string sFile = c.sName;
    for (char& ch : sFile) ch = ch == ' ' || ch == ':' ? '-' : ch;
    EXPECT_TRUE(guiSaveWindowPNG(WET, jixtest::artefactDir() + "/editor-video-placement-" + sFile + ".png"));
  }
  const tyAud& a = aAud[k_];
  EXPECT_EQ(a.nFlip, 2);
  EXPECT_EQ(a.nRotate, 0);
}

// Each setting undone and redone from the editor: the preview shows the
// picture as it stood before the change, then as the change put it, and the
// rotation text with it.
TEST_F(EditorVideoPlacement, UndoAndRedoOfEachSettingRedrawThePreview) {
  ASSERT_NO_FATAL_FAILURE(openOnQuadrants());
  const std::vector<tyCase> kCases = settingCases();
  guiHideWindow(WET, false);
  for (const tyCase& c : kCases) {
    SCOPED_TRACE(c.sName);
    resetItem();
    settleAfter(40);
    ASSERT_NO_FATAL_FAILURE(expectSpots(kDefault));
    const std::string sInfoBefore = guiGetGadgetText(gWQA.lblRotateInfo);
    c.fnSet();
    settleAfter(40);
    const std::string sInfoAfter = guiGetGadgetText(gWQA.lblRotateInfo);
    ASSERT_NO_FATAL_FAILURE(expectSpots(c.aSpots));
    for (int n = 0; n < 2; n++) {
      undo();
      settleAfter(40);
      {
        SCOPED_TRACE("undone");
        expectSpots(kDefault);
        EXPECT_EQ(guiGetGadgetText(gWQA.lblRotateInfo), sInfoBefore);
      }
      redo();
      settleAfter(40);
      {
        SCOPED_TRACE("redone");
        expectSpots(c.aSpots);
        EXPECT_EQ(guiGetGadgetText(gWQA.lblRotateInfo), sInfoAfter);
      }
    }
    undo();
    settleAfter(40);
  }
  EXPECT_EQ(takeBoxes(), "");
}

// A drag across the whole preview moves the position by half the slider's
// range (clamped), with one undo entry at the release; a press and release
// where it began records nothing; arrow keys, "+" and the wheel step the
// position and size.
TEST_F(EditorVideoPlacement, DragsKeysAndTheWheelOnThePreview) {
  ASSERT_NO_FATAL_FAILURE(openOnQuadrants());
  const int c = gWQA.cvsPreview;
  const int nGroups = grUndo.nUndoGroupPtr;
  guiInjectMouse(c, GUI_INJECT_PRESS, 100, 80, GUI_BUTTON_LEFT);
  settleAfter(20);
  guiInjectMouse(c, GUI_INJECT_RELEASE, 100, 80, GUI_BUTTON_LEFT);
  settleAfter(20);
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups) << "a click without a move is no change";
  const auto drag = [&](int x0, int x1) {
    guiInjectMouse(c, GUI_INJECT_PRESS, x0, 80, GUI_BUTTON_LEFT);
    settleAfter(20);
    guiInjectMouse(c, GUI_INJECT_MOVE, x1, 80, GUI_BUTTON_LEFT);
    settleAfter(20);
  };
  drag(0, 152);
  EXPECT_EQ(aAud[k_].nXPos, 2500) << "half the width is a quarter of the range";
  EXPECT_EQ(Sld_GetValue(gWQA.sldXPos), 2500);
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups) << "no undo while dragging";
  guiInjectMouse(c, GUI_INJECT_RELEASE, 152, 80, GUI_BUTTON_LEFT);
  settleAfter(20);
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups + 1);
  drag(0, 303);
  guiInjectMouse(c, GUI_INJECT_RELEASE, 303, 80, GUI_BUTTON_LEFT);
  settleAfter(20);
  EXPECT_EQ(aAud[k_].nXPos, 5000) << "the whole width is half the range, clamped at the slider's end";
  undo();
  settleAfter(40);
  EXPECT_EQ(aAud[k_].nXPos, 0) << "the drags of one item in a row are one undo step";
  selectRows({1});
  WQA_setCurrentItem(1, 0);
  rWQA.fXStep = 0.3f;  // a step that rounds to nothing still moves by one
  guiInjectKey(c, 0x27, true);
  guiInjectKey(c, 0x27, false);
  settleAfter(20);
  EXPECT_EQ(aAud[k_].nXPos, 1);
  const int nSize = aAud[k_].nSize;
  guiInjectText(c, "+");
  settleAfter(20);
  EXPECT_EQ(aAud[k_].nSize, nSize - static_cast<int>(std::lround(rWQA.fSizeStep)));
  guiInjectWheel(c, 100, 80, -1);
  settleAfter(20);
  EXPECT_EQ(aAud[k_].nSize, nSize);
}

// The row's thumbnail shows the item as the preview does: a smaller size
// leaves black around the picture there too, a drag on the preview moves it
// there once it is let go, and the size put back shows the picture whole.
TEST_F(EditorVideoPlacement, TheRowsThumbnailFollowsTheItemsSizeAndPlace) {
  ASSERT_NO_FATAL_FAILURE(openOnQuadrants());
  displaySubAThumbnails2(s_);
  const int t = gaWQAFile[1].cvsTimeLineImage;
  const int w = guiGadgetWidth(t), h = guiGadgetHeight(t);
  const auto thumb = [t](int x, int y) { return pixel(t, x, y); };
  ASSERT_TRUE(nearColour(thumb(1, 1), kRed)) << std::hex << thumb(1, 1);
  const int nSize = aAud[k_].nSize;
  slide(gWQA.sldSize, 250);
  EXPECT_TRUE(nearColour(thumb(1, 1), kBlack)) << "smaller: " << std::hex << thumb(1, 1);
  EXPECT_TRUE(nearColour(thumb(w / 2 - 8, h / 2 - 5), kRed)) << std::hex << thumb(w / 2 - 8, h / 2 - 5);
  slide(gWQA.sldSize, nSize);
  EXPECT_TRUE(nearColour(thumb(1, 1), kRed)) << "whole again: " << std::hex << thumb(1, 1);

  // Dragged half the preview's width to the right: the left half is black.
  const int c = gWQA.cvsPreview;
  guiInjectMouse(c, GUI_INJECT_PRESS, 0, 80, GUI_BUTTON_LEFT);
  settleAfter(20);
  guiInjectMouse(c, GUI_INJECT_MOVE, 152, 80, GUI_BUTTON_LEFT);
  settleAfter(20);
  guiInjectMouse(c, GUI_INJECT_RELEASE, 152, 80, GUI_BUTTON_LEFT);
  settleAfter(20);
  ASSERT_EQ(aAud[k_].nXPos, 2500);
  EXPECT_TRUE(nearColour(thumb(w / 4, h / 4), kBlack)) << "moved: " << std::hex << thumb(w / 4, h / 4);
  EXPECT_TRUE(nearColour(thumb(w * 5 / 8, h / 4), kRed)) << std::hex << thumb(w * 5 / 8, h / 4);
}

// The rotate menu: four right turns come back to 0; a left turn stores 270
// and shows on the second line; a flip on a half turn keeps it; two flips
// undo each other; reset clears both in one undoable step. (Turns of one
// item in a row are one undo step, as typing into a field is.)
TEST_F(EditorVideoPlacement, TurnsAndFlipsAndTheirText) {
  ASSERT_NO_FATAL_FAILURE(openOnQuadrants());
  const tyAud& a = aAud[k_];
  for (int i = 0; i < 4; i++) chooseMenu(WET, WQA_mnuRotateR90);
  EXPECT_EQ(a.nRotate, 0);
  EXPECT_EQ(a.nFlip, 0);
  chooseMenu(WET, WQA_mnuRotateL90);
  EXPECT_EQ(a.nRotate, 270);
  EXPECT_EQ(guiGetGadgetText(gWQA.lblRotateInfo), "\nRotate Left 90º");
  chooseMenu(WET, WQA_mnuRotateL90);
  chooseMenu(WET, WQA_mnuFlipH);
  EXPECT_EQ(a.nRotate, 180);
  EXPECT_EQ(a.nFlip, 1);
  EXPECT_EQ(guiGetGadgetText(gWQA.lblRotateInfo), "Rotate 180º\nFlip Horizontal");
  chooseMenu(WET, WQA_mnuFlipV);
  chooseMenu(WET, WQA_mnuFlipV);
  EXPECT_EQ(a.nFlip, 1);
  slide(gWQA.sldXPos, 100);  // another edit between: the reset is an undo step of its own
  chooseMenu(WET, WQA_mnuRotateReset);
  EXPECT_EQ(a.nRotate, 0);
  EXPECT_EQ(a.nFlip, 0);
  EXPECT_EQ(guiGetGadgetText(gWQA.lblRotateInfo), "");
  undo();
  settleAfter(40);
  EXPECT_EQ(a.nRotate, 180);
  EXPECT_EQ(a.nFlip, 1);
}

// Default puts the item back at the default placement and is then offered
// no more; a copy of one item pasted onto another gives it the five values
// and keeps its own aspect adjustment; the paste names where they came from.
TEST_F(EditorVideoPlacement, TheOtherMenuDefaultsCopiesAndPastes) {
  ASSERT_NO_FATAL_FAILURE(openOnQuadrants());
  grPosClipboard = {};
  WQA_buildPopupMenu_Other();
  EXPECT_TRUE(guiMenuItemDisabled(WQA_mnuOther, WQA_mnuOtherPaste)) << "nothing copied yet";
  EXPECT_EQ(guiGetMenuItemText(WQA_mnuOther, WQA_mnuOtherPaste), "Paste position, size and aspect from clipboard");
  slide(gWQA.sldXPos, 1200);
  slide(gWQA.sldYPos, -800);
  slide(gWQA.sldSize, 100);
  chooseMenu(WET, WQA_mnuOtherCopy);
  WQA_buildPopupMenu_Other();
  EXPECT_EQ(guiGetMenuItemText(WQA_mnuOther, WQA_mnuOtherPaste),
            "Paste position, size and aspect from clipboard (copied from " + aAud[k_].sAudLabel + " (quad.png))");
  chooseMenu(WET, WQA_mnuOtherDefault);
  EXPECT_EQ(aAud[k_].nXPos, grAudDef.nXPos);
  EXPECT_EQ(Sld_GetValue(gWQA.sldXPos), grAudDef.nXPos);
  EXPECT_EQ(Sld_GetValue(gWQA.sldYPos), grAudDef.nYPos);
  WQA_buildPopupMenu_Other();
  EXPECT_TRUE(guiMenuItemDisabled(WQA_mnuOther, WQA_mnuOtherDefault));
  aAud[k_].nAspect = grAudDef.nAspect + 3;  // the aspect adjustment is not placement
  WQA_buildPopupMenu_Other();
  EXPECT_TRUE(guiMenuItemDisabled(WQA_mnuOther, WQA_mnuOtherDefault));
  const int b = items_[2];
  aAud[b].nAspect = 7;
  selectRows({2});
  WQA_setCurrentItem(2, 0);
  chooseMenu(WET, WQA_mnuOtherPaste);
  EXPECT_EQ(aAud[b].nXPos, 1200);
  EXPECT_EQ(aAud[b].nYPos, -800);
  EXPECT_EQ(aAud[b].nSize, 100);
  EXPECT_EQ(aAud[b].nAspect, 7);
  EXPECT_EQ(Sld_GetValue(gWQA.sldSize), 100);
}

// Default and a paste, undone and redone from the editor: the preview, the
// sliders and the item go back to the placement before and forward again.
TEST_F(EditorVideoPlacement, UndoAndRedoOfTheOtherMenuRedrawThePreviewAndSliders) {
  ASSERT_NO_FATAL_FAILURE(openOnQuadrants());
  guiHideWindow(WET, false);
  const std::vector<tySpot> kMovedRight = {{76, 43, kBlack}, {190, 43, kRed}, {190, 128, kBlue}, {290, 43, kRed}};
  struct tyMenuCase {
    const char* sName;
    int nMenuItem;
    const std::vector<tySpot>* pBefore;
    const std::vector<tySpot>* pAfter;
    int nXBefore, nXAfter;
  };
  grPosClipboard = {};
  chooseMenu(WET, WQA_mnuOtherCopy);  // the default placement
  const tyMenuCase kCases[] = {
      {"default", WQA_mnuOtherDefault, &kMovedRight, &kDefault, 2500, grAudDef.nXPos},
      {"paste", WQA_mnuOtherPaste, &kMovedRight, &kDefault, 2500, grAudDef.nXPos},
  };
  for (const tyMenuCase& c : kCases) {
    SCOPED_TRACE(c.sName);
    resetItem();
    slide(gWQA.sldXPos, 2500);
    ASSERT_NO_FATAL_FAILURE(expectSpots(*c.pBefore));
    chooseMenu(WET, c.nMenuItem);
    settleAfter(40);
    ASSERT_NO_FATAL_FAILURE(expectSpots(*c.pAfter));
    auto expectPlaced = [&](const char* sWhen, int nX, const std::vector<tySpot>& aSpots) {
      SCOPED_TRACE(sWhen);
      EXPECT_EQ(aAud[k_].nXPos, nX);
      EXPECT_EQ(Sld_GetValue(gWQA.sldXPos), nX);
      expectSpots(aSpots);
    };
    for (int n = 0; n < 2; n++) {
      undo();
      settleAfter(40);
      expectPlaced("undone", c.nXBefore, *c.pBefore);
      redo();
      settleAfter(40);
      expectPlaced("redone", c.nXAfter, *c.pAfter);
    }
    undo();
    settleAfter(40);
    undo();
    settleAfter(40);
  }
  EXPECT_EQ(takeBoxes(), "");
}

// Without the preview on the output screen a new screen is stored with its
// slider steps and nothing else.
TEST_F(EditorVideoPlacement, AnotherOutputScreenIsStored) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  tyVidPicTarget& t = grVidPicTarget[4];
  const tyVidPicTarget saved = t;
  t.nCanvasWidth = 1280;
  t.nCanvasHeight = 720;
  chooseItem(gWQA.cboOutputScreen, 2);
  EXPECT_EQ(aSub[s_].nOutputScreen, 4);
  EXPECT_FLOAT_EQ(rWQA.fXUnitsPerPixel, 10000.0f / 1280);
  EXPECT_EQ(gnPreviewOutputScreen, 0);
  t = saved;
}

// A screen chosen before it has a target, and wider than the one it
// replaces: once the targets are made (as a play makes them), Shift+arrow
// moves the picture by a pixel of that screen, not of the screen before.
TEST_F(EditorVideoPlacement, AScreenChosenBeforeItsTargetStepsByItsOwnPixelsOnceMade) {
  tyOutputScreens screens(2);
  gaScreens[3].nWidth = 640;
  gaScreens[3].nHeight = 360;
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  setVidPicTargets();
  settleAfter(40);
  WQA_setCurrentItem(1, 1);
  ASSERT_EQ(grVidPicTarget[2].nCanvasWidth, 320);
  ASSERT_EQ(grVidPicTarget[3].nCanvasWidth, 0) << "no sub-cue names screen 3 yet";
  ASSERT_FLOAT_EQ(rWQA.fXUnitsPerPixel, 10000.0f / 320);
  chooseItem(gWQA.cboOutputScreen, 1);
  ASSERT_EQ(aSub[s_].nOutputScreen, 3);
  ASSERT_TRUE(gbSetVidPicTargetsReqd);
  setVidPicTargets();
  settleAfter(40);
  ASSERT_EQ(grVidPicTarget[3].nCanvasWidth, 640);
  EXPECT_FLOAT_EQ(rWQA.fXUnitsPerPixel, 10000.0f / 640);
  EXPECT_FLOAT_EQ(rWQA.fYUnitsPerPixel, 10000.0f / 360);
  EXPECT_FLOAT_EQ(rWQA.fSizeUnitsPerPixel, 1000.0f / 360);
  const int nCanvas = Sld_GetCanvas(gWQA.sldXPos);
  const int nBefore = Sld_GetValue(gWQA.sldXPos);
  guiInjectKey(nCanvas, 0x27, true, GUI_MOD_SHIFT);
  guiInjectKey(nCanvas, 0x27, false, GUI_MOD_SHIFT);
  settleAfter(40);
  EXPECT_EQ(Sld_GetValue(gWQA.sldXPos) - nBefore, 16) << "a pixel of 640 is 10000 / 640 units, rounded";
}

// A video made smaller and played in the preview with the TVideoGrabber
// library keeps its picture when the editor window is moved: the picture
// moves with the window at the size and place the item gives it, instead of
// growing over the whole preview.
TEST_F(EditorVideoPlacement, ATVideoGrabberPreviewKeepsItsPictureWhenTheEditorIsMoved) {
  const tyTVGInUse tvg;
  int k = 0;
  ASSERT_NO_FATAL_FAILURE(openOnAClipForScreen2(2, k));
  guiHideWindow(WET, false);
  slide(gWQA.sldSize, 250);
  ASSERT_EQ(aAud[k].nSize, 250);
  WQA_transportBtnClick(kWQABtnPlay);
  settleAfter(100);
  const int i = aAud[k].nPreviewTVGIndex;
  ASSERT_GE(i, 0) << aAud[k].nAudState << " " << aAud[k].sErrorMsg;
  const uint32_t h = tvgHandle(i);
  ASSERT_NE(h, 0u);
  const int x0 = _GetDisplayLeft(h, 0), y0 = _GetDisplayTop(h, 0);
  const int w0 = _GetDisplayWidth(h, 0), h0 = _GetDisplayHeight(h, 0);
  ASSERT_LT(w0, guiGadgetWidth(gWQA.cvsPreview)) << "the preview's picture is made smaller, once the window has settled";
  const int ix = guiWindowInnerX(WET), iy = guiWindowInnerY(WET);
  guiResizeWindow(WET, guiWindowX(WET) + 20, guiWindowY(WET) + 7, GUI_KEEP, GUI_KEEP);
  settleAfter(40);
  const int dx = guiWindowInnerX(WET) - ix, dy = guiWindowInnerY(WET) - iy;
  ASSERT_TRUE(dx != 0 || dy != 0) << "the editor window moved";
  EXPECT_EQ(_GetDisplayLeft(h, 0), x0 + dx) << "the picture moves with the window";
  EXPECT_EQ(_GetDisplayTop(h, 0), y0 + dy);
  EXPECT_EQ(_GetDisplayWidth(h, 0), w0) << "and keeps its size";
  EXPECT_EQ(_GetDisplayHeight(h, 0), h0);
  WQA_transportBtnClick(kWQABtnStop);
  settleAfter(100);
}

// With the preview put on the output screen, the TVideoGrabber library still
// previews a video in the editor: the position slider moves that preview,
// not a player of the output screen.
TEST_F(EditorVideoPlacement, ATVideoGrabberPreviewOnTheOutputScreenOptionMovesWithTheSlider) {
  const tyTVGInUse tvg;
  const bool bOnOutput = gbPreviewOnOutputScreen;
  struct tyRestore {
    bool b;
    ~tyRestore() { gbPreviewOnOutputScreen = b; }
  } restore{bOnOutput};
  gbPreviewOnOutputScreen = true;
  int k = 0;
  ASSERT_NO_FATAL_FAILURE(openOnAClipForScreen2(4, k));
  WQA_transportBtnClick(kWQABtnPlay);
  settleAfter(100);
  const int i = aAud[k].nPreviewTVGIndex;
  ASSERT_GE(i, 0) << aAud[k].nAudState << " " << aAud[k].sErrorMsg;
  ASSERT_LT(getTVGPlayerTimePosition(i), 20000000) << "playing from the start";
  slide(gWQA.sldFileProg, 3000);
  // Playing on from 3 s (the 4 s clip not yet at its end).
  const int64_t nAt = getTVGPlayerTimePosition(i);
  EXPECT_GE(nAt, 29000000) << "the preview moved to 3 s";
  EXPECT_LE(nAt, 40000000);
  WQA_transportBtnClick(kWQABtnStop);
  settleAfter(100);
}

}  // namespace

// Going from a video sub-cue on one screen to one on another only shows
// the second: the screen combo set for it is no edit of the operator's, so
// nothing is recorded and no cue is marked to be closed after the edit.
TEST_F(EditorVideoPlacement, ShowingASubCueOfAnotherScreenEditsNothing) {
  const std::string sClip = media("clip.mp4");
  std::filesystem::create_directories(home_.path() + "/media");
  ASSERT_TRUE(audiotest::runFfmpeg(
      {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-t", "2", "-pix_fmt", "yuv420p", sClip}));
  showtest::tyItemSpec spec;
  spec.sFile = sClip;
  const int q1 = addCue("Q1"), s1 = addSub(q1, "A");
  aSub[s1].nOutputScreen = 2;
  addItem(s1, spec);
  const int q2 = addCue("Q2"), s2 = addSub(q2, "A");
  aSub[s2].nOutputScreen = 3;
  addItem(s2, spec);
  aCue[q1].sDescr = aCue[q2].sDescr = aSub[s1].sSubDescr = aSub[s2].sSubDescr = "Clip";
  openEditorOnCue(q1);
  ASSERT_EQ(nEditSubPtr, s1);
  ASSERT_EQ(guiGetGadgetText(gWQA.cboOutputScreen), "2");
  const int nItems = grUndo.nUndoItemPtr;
  clickNode(aCue[q2].nNodeKey);
  settleAfter(100);
  ASSERT_EQ(nEditSubPtr, s2);
  EXPECT_EQ(guiGetGadgetText(gWQA.cboOutputScreen), "3");
  EXPECT_EQ(aSub[s2].nOutputScreen, 3);
  EXPECT_EQ(grUndo.nUndoItemPtr, nItems) << "showing a sub-cue records no undo item";
  EXPECT_FALSE(aCue[q1].bCloseCueAfterEdit);
  EXPECT_FALSE(aCue[q2].bCloseCueAfterEdit) << "a cue only shown is not closed after the edit";
}

// Custom chosen for an item kept at its original shape, and its ratio then
// moved on the slider, is one step on the undo list: Undo takes both back
// (the slider hidden again, the combo on "Keep original"), Redo puts both
// back, and the edit before it stays.
TEST_F(EditorVideoPlacement, ACustomRatioChosenAndMovedIsOneStepToUndo) {
  ASSERT_NO_FATAL_FAILURE(openOnQuadrants());
  guiHideWindow(WET, false);
  resetItem();
  ASSERT_EQ(aAud[k_].nAspectRatioType, 0);
  const int nHVal = aAud[k_].nAspectRatioHVal;
  slide(gWQA.sldXPos, 1000);
  ASSERT_EQ(aAud[k_].nXPos, 1000);
  const int nGroups = grUndo.nUndoGroupPtr;
  const auto sliderShown = [] { return getVisible(Sld_GetCanvas(gWQA.sldAspect)) != 0; };
  ASSERT_FALSE(sliderShown());
  chooseItem(gWQA.cboAspectRatioType, 6);
  settleAfter(40);
  ASSERT_EQ(aAud[k_].nAspectRatioType, 6);
  ASSERT_TRUE(sliderShown());
  slide(gWQA.sldAspect, nHVal + 200);
  ASSERT_EQ(aAud[k_].nAspectRatioHVal, nHVal + 200);
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups + 1) << "the type and its ratio are one step";
  undo();
  settleAfter(40);
  EXPECT_EQ(aAud[k_].nAspectRatioType, 0);
  EXPECT_EQ(aAud[k_].nAspectRatioHVal, nHVal);
  EXPECT_EQ(aAud[k_].nXPos, 1000) << "the edit before it stays";
  EXPECT_FALSE(sliderShown());
  EXPECT_EQ(guiGetGadgetState(gWQA.cboAspectRatioType), 0);
  redo();
  settleAfter(40);
  EXPECT_EQ(aAud[k_].nAspectRatioType, 6);
  EXPECT_EQ(aAud[k_].nAspectRatioHVal, nHVal + 200);
  EXPECT_TRUE(sliderShown());
  EXPECT_EQ(Sld_GetValue(gWQA.sldAspect), nHVal + 200);
  EXPECT_EQ(takeBoxes(), "");
}
