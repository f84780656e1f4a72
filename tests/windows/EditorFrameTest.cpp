// The editor window's frame built offscreen: its place and size from the
// saved position, every control of the frame in its place with its colours,
// side buttons and tips, the panel sizes it sets for the detail panels, the
// reset of the cue panel's splitter preference, and a picture.
#include <gtest/gtest.h>

#include "EditorTestEnv.h"
#include "common/MenuItems.h"
#include "mainwin/fmMain.h"

using namespace editortest;

namespace {

// Packs a colour with red in the lowest byte, the order of a Windows COLORREF: rgb(217, 238, 255)
// is 0xFFEED9.
constexpr int rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Does not build the frame in SetUp, because several tests must first set a saved place, a
// preference or a window state that the build reads or changes.
class EditorFrame : public EditorWindowTest {};

TEST_F(EditorFrame, FirstOpeningIsCentredAtTheDefaultSize) {
  // Disabled first, so that finding it enabled at the end shows that the build did it.
  setWindowEnabled(WMN, 0);
  buildFrame();
  EXPECT_EQ(guiGetWindowTitle(WET), "JIX Editor");
  EXPECT_EQ(gaWindowProps[WET].sFormName, "WET(fmEditTree)");
  EXPECT_EQ(guiWindowWidth(WET), 900);
  EXPECT_EQ(guiWindowHeight(WET), 694);
  const tyGuiRect area = guiWorkArea();
  // Centred in the work area, not the whole screen: a work area 1920 wide starting at 0 gives x =
  // 510.
  EXPECT_EQ(guiWindowX(WET), area.x + (area.w - 900) / 2);
  EXPECT_EQ(guiWindowY(WET), area.y + (area.h - 694) / 2);
  EXPECT_TRUE(guiWindowHidden(WET)) << "the editor's load shows the window";
  EXPECT_EQ(getWindowEnabled(WET), 1);
  EXPECT_EQ(getWindowEnabled(WMN), 1);
}

TEST_F(EditorFrame, SavedPlaceGivesXYAndWidthButTheHeightStaysTheDefault) {
  // A reference to the stored record, so the values set here are the ones the build reads.
  tyWindowPos& r = windowPrefs("Editor");
  r.nLeft = 40;
  r.nTop = 30;
  r.nWidth = 1200;
  r.nHeight = 500;
  buildFrame();
  EXPECT_EQ(guiWindowX(WET), 40);
  EXPECT_EQ(guiWindowY(WET), 30);
  EXPECT_EQ(guiWindowWidth(WET), 1200);
  // The saved height of 500 is passed over while the saved width of 1200 is used.
  EXPECT_EQ(guiWindowHeight(WET), 694);
  // The frame follows the window's width.
  EXPECT_EQ(guiGadgetWidth(gWET.cntTopPanel), 1200);
  EXPECT_EQ(guiGadgetWidth(gWET.splEditV), 1200);
  EXPECT_EQ(guiGadgetWidth(gWET.cntSpecialQA), 1200);
}

TEST_F(EditorFrame, ControlsHaveTheirPlacesAndColours) {
  buildFrame();
  // Spans -200 to -178, wholly left of the window's visible area.
  EXPECT_EQ(rectOf(gWET.txtDummy), (tyRect{-200, 0, 22, 19}));
  EXPECT_EQ(props(gWET.txtDummy).bDummyGadget, 1);
  EXPECT_EQ(rectOf(gWET.cntTopPanel), (tyRect{0, 0, 900, 80}));
  EXPECT_EQ(guiGetGadgetColor(gWET.cntTopPanel, GUI_COLOR_BACK), rgb(217, 238, 255));
  // Fills the window below the top panel: 80 + 614 = 694.
  EXPECT_EQ(rectOf(gWET.splEditV), (tyRect{0, 80, 900, 614}));
  // The left pane keeps its width in the splitter; the right pane takes the rest.
  EXPECT_EQ(guiGadgetWidth(gWET.cntLeft), 228);
  EXPECT_EQ(guiGadgetHeight(gWET.cntLeft), 614);
  EXPECT_EQ(guiGadgetX(gWET.cntRight), 228 + gnSplitterSeparatorWidth);
  EXPECT_EQ(guiGadgetWidth(gWET.cntRight), 900 - 228 - gnSplitterSeparatorWidth);
  EXPECT_EQ(rectOf(gWET.cntSubLeft), (tyRect{0, 0, 228, 614}));
  EXPECT_EQ(rectOf(gWET.cntSideBar), (tyRect{0, 0, 30, 579}));
  // The side bar and the tree share the left pane's width, 30 + 198 = 228, so a change to one has
  // to be taken from the other.
  EXPECT_EQ(rectOf(gWET.tvwProdTree), (tyRect{30, 0, 198, 579}));
  EXPECT_EQ(guiGetGadgetColor(gWET.tvwProdTree, GUI_COLOR_BACK), rgb(255, 255, 223));
  EXPECT_EQ(props(gWET.tvwProdTree).nFontNo, 9);
  EXPECT_EQ(rectOf(gWET.lblClipboardInfo), (tyRect{30, 579, 198, 31}));
  EXPECT_EQ(guiGetGadgetText(gWET.lblClipboardInfo), "");
  for (int n : {gWET.cntSpecialQA, gWET.cntSpecialQF}) {
    // Both areas occupy the same strip, from 518 to the window's bottom at 694, and both start
    // hidden.
    EXPECT_EQ(rectOf(n), (tyRect{0, 694 - 176, 900, 176}));
    EXPECT_TRUE(hidden(n));
  }
  EXPECT_EQ(grWET.nToolBarHeight, 80);
  EXPECT_EQ(grWET.nSpecialHeight, 176);
  EXPECT_EQ(gaWindowProps[WET].nToolBarHeight, 80);
}

TEST_F(EditorFrame, SideButtonsHaveTheirTypesPlacesAndTips) {
  buildFrame();
  // The type is not the index: button 4 has type 7 and button 5 has type 5. Buttons step by 26
  // within a group and by 35 between groups (34 to 69, 147 to 182), which leaves room for the
  // separators. An empty tip is expected where the build sets none.
  const struct {
    int nType, y;
    const char* sTip;
  } kButtons[JIX_WET_SIDE_BUTTONS] = {
      {1, 8, "Expand All"},
      {2, 34, "Collapse All"},
      {3, 69, ""},
      {4, 95, ""},
      {7, 121, ""},
      {5, 147, ""},
      {8, 182, ""},
      {9, 208, ""},
      {10, 234, ""},
      {11, 260, ""},
      {14, 286, "Find a cue"},
      {15, 312, "Copy Properties from another Cue or Sub-Cue of the same cue type"},
  };
  for (int i = 0; i < JIX_WET_SIDE_BUTTONS; i++) {
    const int n = gWET.imgButtonTBS[i];
    SCOPED_TRACE(i);
    ASSERT_TRUE(guiIsGadget(n));
    EXPECT_EQ(props(n).nContainerGadgetNo, gWET.cntSideBar);
    EXPECT_EQ(props(n).nStdButtonType, kButtons[i].nType);
    // A button has 3 pixels on either side in the bar: 3 + 24 + 3 = 30.
    EXPECT_EQ(rectOf(n), (tyRect{3, kButtons[i].y, 24, 24}));
    EXPECT_EQ(guiGetGadgetToolTip(n), kButtons[i].sTip);
    EXPECT_EQ(props(n).sName, "imgButtonTBS[" + std::to_string(i) + "]");
  }
  // Two etched separators: a grey line over a white one.
  const struct {
    int y, nColor;
  } kLines[4] = {
      {63, rgb(128, 128, 128)}, {64, rgb(255, 255, 255)}, {176, rgb(128, 128, 128)}, {177, rgb(255, 255, 255)}};
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rectOf(gWET.lnSbSep[i]), (tyRect{3, kLines[i].y, 24, 1}));
    EXPECT_EQ(guiGetGadgetColor(gWET.lnSbSep[i], GUI_COLOR_BACK), kLines[i].nColor);
  }
}

TEST_F(EditorFrame, SetsThePanelSizesAndAMinimumWindowSize) {
  buildFrame();
  EXPECT_EQ(gnEditorScaInnerWidth, 641);
  // The outer width adds the scroll bar and both edges, so the 641 pixels of content are not
  // covered by them.
  EXPECT_EQ(gnEditorScaWidth, 641 + guiScrollBarWidth() + 2 * guiEdgeWidth());
  EXPECT_EQ(gnEditorScaInnerHeight, 490);
  // Asks for less than the minimum in both directions; the window stops at 800 by 300.
  guiResizeWindow(WET, GUI_KEEP, GUI_KEEP, 100, 100);
  EXPECT_EQ(guiWindowWidth(WET), 800);
  EXPECT_EQ(guiWindowHeight(WET), 300);
}

TEST_F(EditorFrame, CuePanelSplitterPreferenceIsResetWhenUnsetOrFromBeforeVersion11_2_1) {
  // Versions are written with two digits per part, so 11.2.1 is 110201. A saved position survives
  // only if it is not -1 and comes from that version or later; otherwise it becomes 107.
  const struct {
    int nVersion, nSaved, nExpected;
  } kCases[] = {
      {110200, 300, 107},  // written by 11.2.0: reset
      {110201, 300, 300},  // 11.2.1: kept
      {110503, -1, 107},   // never saved
      {110503, 250, 250},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.nVersion);
    // Without this the next build would find the editor open and return without reading the
    // preference again.
    closeEditor();
    gnPrefsVersion = c.nVersion;
    grEditorOptions.nSplitterPosEditH = c.nSaved;
    buildFrame();
    EXPECT_EQ(grEditorOptions.nSplitterPosEditH, c.nExpected);
  }
}

TEST_F(EditorFrame, SecondCallReturnsOneAndCreatesNothing) {
  buildFrame();
  // The highest gadget number is kept as well as two of the gadgets, so an extra control made by
  // the second call would show even if these two were unchanged.
  const int nLastGadget = gnLastGadgetNo;
  const int nTree = gWET.tvwProdTree, nSplitter = gWET.splEditV;
  EXPECT_EQ(createfmEditTree(), 1);
  EXPECT_EQ(gnLastGadgetNo, nLastGadget);
  EXPECT_EQ(gWET.tvwProdTree, nTree);
  EXPECT_EQ(gWET.splEditV, nSplitter);
}

TEST_F(EditorFrame, ReturnKeyRaisesTheKeyboardReturnMenuEvent) {
  buildFrame();
  // The build leaves the window hidden, so it is shown before the key is sent.
  guiHideWindow(WET, false);
  tyGuiEvent ev;
  // Empties the queue of events left by building and showing the window, so that the loop below
  // sees what the key causes.
  while (guiWaitEvent(1, ev)) {
  }
  guiInjectKey(gWET.tvwProdTree, 0x0D, true);
  bool bSeen = false;
  // Other events may arrive first, so up to 20 waits are allowed and anything but the expected
  // menu event is passed over.
  for (int i = 0; i < 20 && !bSeen; i++)
    if (guiWaitEvent(10, ev) && ev.kind == GUI_EVENT_MENU && ev.window == WET) bSeen = ev.menu == JIX_mnuKeyboardReturn;
  EXPECT_TRUE(bSeen);
}

TEST_F(EditorFrame, Picture) {
  buildFrame();
  savePicture("editor-frame");
  // The tree's pale yellow shows where the tree is.
  const int nImage = 9701;
  ASSERT_TRUE(guiLoadImage(nImage, pngPath("editor-frame")));
  ASSERT_TRUE(guiStartDrawingImage(nImage));
  // The tree's x counts from the left pane, which starts at the window's edge, while 80 adds the
  // top panel's height. The point is (130, 380), well inside the tree.
  const int nTreePixel = guiPoint(guiGadgetX(gWET.tvwProdTree) + 100, 80 + 300);
  guiStopDrawing();
  guiFreeImage(nImage);
  // The mask keeps the three colour bytes and drops the highest one, which is not part of the
  // colour compared.
  EXPECT_EQ(nTreePixel & 0xFFFFFF, rgb(255, 255, 223));
}

}  // namespace
