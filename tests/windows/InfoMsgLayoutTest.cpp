// The information-message window built offscreen: its two lines centred
// across the container inside the window's margins, the progress bar
// centred below them and counting from the first item, the ten-point font,
// and the window showing a task's lines and progress and clearing them.
#include <gtest/gtest.h>

#include "EditorTestEnv.h"
#include "mainwin/InfoMsg.h"
#include "model/CueCommon.h"

using namespace editortest;

namespace {

// Checks the information-message window as built and then through a task's life: opening it with a
// first line and a step count, adding a second line, moving the bar, clearing. The tests reach the
// gadgets through the global gWMI, filled when the window is built, so each takes its reference
// only after a call that builds it. Clearing hides the window without closing it, which lets one
// test run a second task in the same gadgets.
class InfoMsgLayout : public EditorWindowTest {
 protected:
  void TearDown() override {
    if (guiIsWindow(WMI)) jixCloseWindow(WMI);
    // Forgets the closed window's gadget numbers, so the next test cannot read stale ones.
    gWMI = tyWMI();
    EditorWindowTest::TearDown();
  }
};

TEST_F(InfoMsgLayout, TheLinesAndTheBarStandCentredInsideTheMargins) {
  createfmInfoMsg();
  ASSERT_TRUE(guiIsWindow(WMI));
  EXPECT_EQ(gaWindowProps[WMI].sFormName, "WMI(fmInfoMsg)");
  EXPECT_EQ(guiWindowWidth(WMI), 350);
  EXPECT_EQ(guiWindowHeight(WMI), 104);
  EXPECT_EQ(guiGetWindowTitle(WMI), "") << "the task's production names it when it is shown";
  const tyWMI& g = gWMI;
  // The width is 350 less a margin of 12 on either side, 326; the height is 104 less the top
  // margin alone, 92.
  EXPECT_EQ(rectOf(g.cntInfoMsg), (tyRect{12, 12, 326, 92}));
  const struct {
    const char* sName;
    int nGadget;
    tyRect rWhere;
  } kLines[] = {
      {"first line", g.lblInfoMsg1, {0, 12, 326, 18}},
      {"second line", g.lblInfoMsg2, {0, 30, 326, 18}},
  };
  for (const auto& r : kLines) {
    SCOPED_TRACE(r.sName);
    EXPECT_EQ(rectOf(r.nGadget), r.rWhere);
    EXPECT_EQ(guiCaptionAlignment(r.nGadget), 0) << "centred";
    EXPECT_EQ(guiGetGadgetText(r.nGadget), "");
    EXPECT_EQ(gaGadgetProps[getGadgetPropsIndex("test", r.nGadget)].nFontNo, 11) << "ten-point";
  }
  // Centred in the container: (326 - 200) / 2 = 63. The top, 48, is where the second line ends, 30
  // + 18.
  EXPECT_EQ(rectOf(g.prbInfoProgress), (tyRect{63, 48, 200, 12}));
  EXPECT_EQ(guiGetGadgetAttribute(g.prbInfoProgress, GUI_ATTR_MINIMUM), 1);
  EXPECT_EQ(guiGetGadgetAttribute(g.prbInfoProgress, GUI_ATTR_MAXIMUM), 10);
  EXPECT_EQ(guiGetGadgetState(g.prbInfoProgress), 1) << "the bar reads its minimum until a task fills it";
}

TEST_F(InfoMsgLayout, ATaskShowsItsLinesAndProgressAndTheClearEmptiesThem) {
  grProd.sTitle = "Spring Show";
  // No explicit build comes first: this call must create the window as well as show it. The 4
  // becomes the bar's maximum.
  WMI_displayInfoMsg1("Loading thumbnails - please wait", 4);
  ASSERT_TRUE(guiIsWindow(WMI));
  const tyWMI& g = gWMI;
  EXPECT_EQ(guiGetWindowTitle(WMI), "Spring Show");
  EXPECT_FALSE(guiWindowHidden(WMI));
  EXPECT_FALSE(guiGadgetHidden(g.prbInfoProgress));
  EXPECT_EQ(guiGetGadgetAttribute(g.prbInfoProgress, GUI_ATTR_MAXIMUM), 4);
  WMI_displayInfoMsg2("clip.mp4");
  WMI_setProgress(3);
  EXPECT_EQ(guiGetGadgetText(g.lblInfoMsg1), "Loading thumbnails - please wait");
  EXPECT_EQ(guiGetGadgetText(g.lblInfoMsg2), "clip.mp4");
  EXPECT_EQ(guiGetGadgetState(g.prbInfoProgress), 3);
  WMI_clearInfoMsgs();
  EXPECT_TRUE(guiWindowHidden(WMI));
  EXPECT_EQ(guiGetGadgetText(g.lblInfoMsg1), "");
  EXPECT_EQ(guiGetGadgetText(g.lblInfoMsg2), "");
  WMI_displayInfoMsg1("Loading thumbnails - please wait", 1);
  EXPECT_TRUE(guiGadgetHidden(g.prbInfoProgress)) << "one step shows no bar";
  EXPECT_EQ(guiGetGadgetText(g.lblInfoMsg2), "");
  // The fixture leaves grProd alone, so the title is emptied here for later tests.
  grProd.sTitle.clear();
}

TEST_F(InfoMsgLayout, ANewTaskAfterAClearStartsWithAnEmptyBar) {
  WMI_displayInfoMsg1("Loading thumbnails - please wait", 4);
  WMI_setProgress(3);
  WMI_clearInfoMsgs();
  const tyWMI& g = gWMI;
  EXPECT_EQ(guiGetGadgetState(g.prbInfoProgress), guiGetGadgetAttribute(g.prbInfoProgress, GUI_ATTR_MINIMUM))
      << "cleared, the bar is empty";
  // A maximum of 6 leaves the old position 3 within range, so a leftover value would show here
  // rather than be clamped away.
  WMI_displayInfoMsg1("Loading thumbnails - please wait", 6);
  EXPECT_EQ(guiGetGadgetState(g.prbInfoProgress), guiGetGadgetAttribute(g.prbInfoProgress, GUI_ATTR_MINIMUM))
      << "the next task's bar shows none of the last task's progress";
  // 2 differs from both the minimum, 1, and the old 3, so it proves the bar moves again.
  WMI_setProgress(2);
  EXPECT_EQ(guiGetGadgetState(g.prbInfoProgress), 2);
}

}  // namespace
