// The audio-file panel built offscreen below the cue properties: the time
// fields and their buttons side by side, the reset and clear buttons ending
// at the cross-fade field's edge, sixteen device rows under their names with
// one of the two level containers of each row showing, the transport below
// the rows, the graph and its view row in the editor's bottom area, every
// control carrying the panel's number, and a picture.
#include <gtest/gtest.h>

#include <string>

#include "EditorTestEnv.h"
#include "common/MenuItems.h"
#include "editor/fmEditTree.h"
#include "mainwin/SliderControl.h"
#include "windows/AudFilePanelBuilder.h"
#include "windows/SubPanelFrame.h"

using namespace editortest;

namespace {

// Each test starts with the editor frame, the cue panel and the audio-file panel built, in that
// order. The gadget numbers live in globals that outlive a test, so the fixture resets those it
// uses before and after each one.
class EditorAudFilePanel : public EditorWindowTest {
 protected:
  void SetUp() override {
    EditorWindowTest::SetUp();
    // Blanked before the build, so a field the build does not set reads as zero and not as a
    // number left by an earlier test.
    gWQF = tyWQFGadgets{};
    buildFrame();
    createfmEditCue();
    createfmEditQF();
  }
  void TearDown() override {
    EditorWindowTest::TearDown();
    // The frame records are indexed by panel number less 1002. Left as it is, this one would carry
    // the old panel's contents into the next test.
    gaSubPanelFrame[JIX_WQF_PANEL - 1002] = tySubPanelFrame{};
    gWQF = tyWQFGadgets{};
  }
  static std::string named(const char* s, int i) { return std::string(s) + "[" + std::to_string(i) + "]"; }
};

TEST_F(EditorAudFilePanel, TimeRowsLieWhereTheBaseSizesPutThem) {
  EXPECT_EQ(gnCurrentEditorPanelNo, 0);
  EXPECT_EQ(rectOf(gWQF.txtFileName), (tyRect{72, 0, 416, 21}));
  EXPECT_EQ(rectOf(gWQF.cmdRename), (tyRect{513, 1, 80, 20}));
  // Each row pairs a field with its button, giving the field's x and width. The button is 14 wide
  // and starts where the field ends, and 2 pixels separate one pair from the next: 4 + 70 + 14 =
  // 88, and the loop start field is at 90.
  struct Case {
    int nField, nButton, x, w;
  } cases[] = {{gWQF.txtStartAt, gWQF.btnStartAt, 4, 70},       {gWQF.txtLoopStart, gWQF.btnLoopStart, 90, 70},
               {gWQF.txtLoopEnd, gWQF.btnLoopEnd, 176, 70},      {gWQF.txtEndAt, gWQF.btnEndAt, 262, 70},
               {gWQF.txtFadeInTime, gWQF.btnFadeInTime, 426, 56}, {gWQF.txtFadeOutTime, gWQF.btnFadeOutTime, 498, 56}};
  for (const Case& c : cases) {
    EXPECT_EQ(rectOf(c.nField), (tyRect{c.x, 69, c.w, 21})) << getGadgetName(c.nField);
    EXPECT_EQ(rectOf(c.nButton), (tyRect{c.x + c.w, 69, 14, 21})) << getGadgetName(c.nButton);
    EXPECT_EQ(guiGetGadgetText(c.nButton), "\xC2\xBB");
  }
  // Fills the gap between the end time and the fades: 262 + 70 + 14 = 346 puts it at 348, and 348
  // + 76 = 424 puts the fade-in field at 426.
  EXPECT_EQ(rectOf(gWQF.txtCueDuration), (tyRect{348, 69, 76, 21}));
  EXPECT_EQ(rectOf(gWQF.txtLoopXFadeTime), (tyRect{570, 69, 56, 21}));
  EXPECT_EQ(rectOf(gWQF.lblLoopXFadeTime), (tyRect{574, 42, 70, 26}));
  EXPECT_EQ(guiGetGadgetText(gWQF.lblCueDuration), "Play\nLength");
  // The time fields end at 69 + 21 = 90 and this row starts 3 pixels lower. It ends at 114, which
  // puts the device area at 117 by the same gap.
  EXPECT_EQ(rectOf(gWQF.cntMiscFields), (tyRect{0, 93, 641, 21}));
  EXPECT_EQ(rectOf(gWQF.txtNumLoops), (tyRect{111, 0, 25, 21}));
  EXPECT_EQ(rectOf(gWQF.cntCurrPos), (tyRect{248, 0, 225, 21}));
  EXPECT_EQ(rectOf(gWQF.txtCurrPos), (tyRect{143, 1, 72, 19}));
  EXPECT_EQ(guiGadgetX(gWQF.cmdReset), 486);
  // The field ends at 570 + 56 = 626, so the clear button must end there too. Widening the field
  // means moving the button.
  EXPECT_EQ(right(gWQF.cmdClear), right(gWQF.txtLoopXFadeTime));
  EXPECT_EQ(guiGetGadgetText(gWQF.lblCurrPos), "Current Position in File:");
  // Typing is kept out in two ways: the play length is a disabled gadget, while the file name is a
  // read-only string type.
  EXPECT_FALSE(getEnabled(gWQF.txtCueDuration));
  EXPECT_EQ(props(gWQF.txtFileName).nGType, JIX_GTYPE_STRING_READONLY);
}

TEST_F(EditorAudFilePanel, DeviceRowsAndTransport) {
  EXPECT_EQ(rectOf(gWQF.cntAudioControls), (tyRect{0, 117, 640, 109}));
  EXPECT_EQ(rectOf(gWQF.scaDevs), (tyRect{5, 22, 621, 87}));
  // Sixteen rows of 22 pixels make 352, while the scroll area is only 87 high, so fewer than four
  // rows are in view at once.
  EXPECT_EQ(guiGetGadgetAttribute(gWQF.scaDevs, GUI_ATTR_INNER_HEIGHT), 352);
  EXPECT_TRUE(hidden(gWQF.cntRelLevelLabels));
  EXPECT_FALSE(hidden(gWQF.cntLevelLabels));
  for (int i = 0; i < JIX_WQF_DEV_ROWS; i++) {
    // Fields are 21 high in a 22-pixel step. The last row, i = 15, starts at 330 and fits the
    // inner height of 352 exactly.
    const int y = 22 * i;
    EXPECT_EQ(rectOf(gWQF.cboLogicalDevF[i]), (tyRect{25, y, 118, 21})) << i;
    // Both containers of a row fill the same rectangle, so one must be hidden whenever the other
    // shows.
    EXPECT_EQ(rectOf(gWQF.cntDevLevel[i]), rectOf(gWQF.cntDevRelLevel[i])) << i;
    EXPECT_FALSE(hidden(gWQF.cntDevLevel[i])) << i;
    EXPECT_TRUE(hidden(gWQF.cntDevRelLevel[i])) << i;
    EXPECT_EQ(guiGetGadgetText(gWQF.lblDevNo[i]), std::to_string(i + 1));
    EXPECT_EQ(rectOf(gWQF.txtPan[i]), (tyRect{570, y, 33, 21})) << i;
    // sldLevel holds a slider number that indexes aSldVars, not a gadget number, hence the Sld_
    // calls. Slider names count from 1 and the arrays from 0: sldLevel[0] is "QF_Level_1".
    EXPECT_EQ(aSldVars[gWQF.sldLevel[i]].sName, "QF_Level_" + std::to_string(i + 1));
    EXPECT_EQ(Sld_GetSliderType(gWQF.sldLevel[i]), JIX_ST_LEVEL);
    EXPECT_EQ(Sld_GetMax(gWQF.sldLevel[i]), 10000);
    EXPECT_EQ(Sld_GetSliderType(gWQF.sldPan[i]), JIX_ST_PAN);
    EXPECT_EQ(Sld_GadgetX(gWQF.sldPan[i]), 417);
    // Ties each gadget array to the base name its members must carry. With the array index, that
    // identifies a row from the gadget alone: cboTrim[3] gives "cboTrim" and 3.
    const struct {
      const char* sName;
      const int* aGadgets;
    } arrays[] = {{"lblDevNo", gWQF.lblDevNo},           {"cboTracks", gWQF.cboTracks},
                  {"cboTrim", gWQF.cboTrim},             {"txtDBLevel", gWQF.txtDBLevel},
                  {"chkDevInclude", gWQF.chkDevInclude}, {"txtDevDBLevel", gWQF.txtDevDBLevel},
                  {"txtRelDBLevel", gWQF.txtRelDBLevel}, {"txtPlayDBLevel", gWQF.txtPlayDBLevel},
                  {"btnCenter", gWQF.btnCenter},         {"txtPan", gWQF.txtPan}};
    for (const auto& a : arrays) {
      EXPECT_EQ(props(a.aGadgets[i]).sBaseName, a.sName);
      EXPECT_EQ(props(a.aGadgets[i]).nArrayIndex, i) << a.sName;
    }
  }
  // The device area ends at 117 + 109 = 226, and the transport starts 5 pixels below it.
  EXPECT_EQ(rectOf(gWQF.cntTest), (tyRect{10, 231, 616, 40}));
  EXPECT_EQ(rectOf(gWQF.btnEditPause), rectOf(gWQF.btnEditPlay));
  EXPECT_TRUE(hidden(gWQF.btnEditPause));
  EXPECT_EQ(props(gWQF.btnEditStop).nStdButtonType, 16390);
  EXPECT_EQ(Sld_GadgetWidth(gWQF.sldProgress), 375);
  EXPECT_EQ(Sld_GetMax(gWQF.sldProgress), 1000);
}

TEST_F(EditorAudFilePanel, GraphAreaFillsTheBottomAreaAndEveryControlCarriesThePanel) {
  // Read from the container because its width follows the window; the widths checked below are
  // derived from it.
  const int nAreaWidth = guiGadgetWidth(gWET.cntSpecialQF);
  EXPECT_EQ(guiGadgetHeight(gWET.cntSpecialQF), 176);
  EXPECT_EQ(guiGadgetWidth(gWQF.cntGraphDisplay), nAreaWidth - 2 * guiEdgeWidth());
  EXPECT_EQ(rectOf(gWQF.cvsSideLabels), (tyRect{0, 0, 38, 148}));
  // The graph takes what the 38-pixel side labels leave, less 2 pixels at the right.
  EXPECT_EQ(rectOf(gWQF.cntGraph), (tyRect{38, 0, guiGadgetWidth(gWQF.cntGraphDisplay) - 38 - 2, 148}));
  EXPECT_EQ(guiGadgetWidth(gWQF.cvsGraph), guiGadgetWidth(gWQF.cntGraph));
  EXPECT_EQ(guiGadgetY(gWQF.trbZoom), 150);
  EXPECT_EQ(guiGadgetY(gWQF.cmdViewAll), 152);
  EXPECT_EQ(guiGadgetY(gWQF.lblZoom), 154);
  EXPECT_EQ(guiGetGadgetText(gWQF.lblGraphDev), "");
  EXPECT_GT(gWQF.nLblGraphDevMaxWidth, 0);
  // The caption is still empty here, so the view row is placed from the label's width and not from
  // its current text.
  EXPECT_EQ(guiGadgetX(gWQF.lblZoom), 4 + guiGadgetWidth(gWQF.lblGraphDev) + 12);
  EXPECT_EQ(guiGadgetX(gWQF.cmdViewAll), right(gWQF.cmdViewPlayable) + 8);
  EXPECT_GT(guiGadgetX(gWQF.cboGraphDisplayMode), right(gWQF.chkAutoScroll));
  EXPECT_EQ(aSldVars[gWQF.sldPosition].nPageLength, 1000);
  // Every control made, the header's and the graph's too, routes to the panel.
  for (int g : {gWQF.txtSubDescr, gWQF.cboRelStartMode, gWQF.txtStartAt, gWQF.cboTrim[15], gWQF.cvsGraph,
                gWQF.trbZoom, gWQF.cboGraphDisplayMode, gWQF.btnEditStop, Sld_GetCanvas(gWQF.sldPan[7])}) {
    // Sliders have no gadget number of their own in gWQF, so the one in the list is checked
    // through its canvas.
    EXPECT_EQ(props(g).nEditorPanelNo, JIX_WQF_PANEL) << getGadgetName(g);
  }
  EXPECT_TRUE(hidden(gWQF.scaSoundFile));
  EXPECT_TRUE(guiIsMenu(WQF_mnu_GraphContextMenu));
}

TEST_F(EditorAudFilePanel, LongerGraphDeviceCaptionMovesTheViewRowRight) {
  // Copied before the rebuild, which overwrites gWQF.
  const int nShort = gWQF.nLblGraphDevMaxWidth, xZoom = guiGadgetX(gWQF.lblZoom);
  // The base versions are called by name so that only the environment is renewed. The panel's
  // frame record is then reset by hand, as the fixture's own TearDown would do.
  EditorWindowTest::TearDown();
  gaSubPanelFrame[JIX_WQF_PANEL - 1002] = tySubPanelFrame{};
  EditorWindowTest::SetUp();
  // Must be in place before the build calls, because the widths compared below are set while the
  // panel is made.
  LangOverride o("WQF", "lblGraphDev", "Device shown in the graph: $1");
  buildFrame();
  createfmEditCue();
  createfmEditQF();
  EXPECT_GT(gWQF.nLblGraphDevMaxWidth, nShort);
  EXPECT_GT(guiGadgetX(gWQF.lblZoom), xZoom);
}

TEST_F(EditorAudFilePanel, Picture) {
  // The build leaves both the panel and the bottom area hidden, so each is shown, and the panel
  // made the lower pane, before the resize lays everything out for the picture.
  setVisible(gWQF.scaSoundFile, 1);
  WET_setLowerPane(gWQF.scaSoundFile);
  setVisible(gWET.cntSpecialQF, 1);
  WET_Form_Resized(1);
  savePicture("editor-audio-file-panel");
  EXPECT_FALSE(hidden(gWQF.cvsGraph));
}
}  // namespace
