// The copy properties window built offscreen over the editor window, with a
// picture and the values behind it: the controls stand where the layout puts
// them, the window ends 370 high, the property boxes are hidden until the
// window is filled, and a long caption widens all three left labels and
// moves the right column without widening the window.
#include <gtest/gtest.h>

#include <string>

#include "EditorTestEnv.h"
#include "prodeditor/fmCopyProps.h"

using namespace editortest;

namespace {

// A test calls createfmCopyProps itself, after any language override it needs, so the fixture
// opens only the editor window beneath it.
class CopyPropsLayout : public EditorWindowTest {
 protected:
  void SetUp() override {
    EditorWindowTest::SetUp();
    // A failure here is fatal: gtest then skips the test body but still runs TearDown.
    ASSERT_TRUE(guiOpenWindow(WET, 0, 0, 800, 600, "editor", GUI_WINDOW_INVISIBLE));
  }
  void TearDown() override {
    // A test can stop before the window exists, so the close is guarded. It comes before the base
    // class takes down its own set-up.
    if (guiIsWindow(WCP)) jixCloseWindow(WCP);
    EditorWindowTest::TearDown();
  }
};

TEST_F(CopyPropsLayout, TheControlsStandWhereTheLayoutPutsThem) {
  ASSERT_TRUE(createfmCopyProps());
  EXPECT_EQ(gaWindowProps[WCP].sFormName, "WCP(fmCopyProps)");
  EXPECT_EQ(gaWindowProps[WCP].nParentWindowNo, WET);
  EXPECT_EQ(guiGetWindowTitle(WCP), "Copy Properties from another Cue or Sub-Cue");
  EXPECT_EQ(guiWindowWidth(WCP), 620);
  EXPECT_EQ(guiWindowHeight(WCP), 370) << "the buttons' bottom plus 16";
  const tyWCPGadgets& g = gWCP;
  // The labels take the width their longest caption needs.
  const int w = guiGadgetWidth(g.lblCFCue);
  // Guards the next comparison, which two zero widths would also satisfy.
  EXPECT_GT(w, 100);
  EXPECT_EQ(w, guiGadgetRequiredWidth(g.lblCFCue));
  // Left edge of the right column: the margin of 20, the shared label width and a gap of 5.
  const int x = 20 + w + 5;
  EXPECT_EQ(rectOf(g.lblCFCue), (tyRect{20, 15, w, 15}));
  EXPECT_EQ(rectOf(g.lblThisCue), (tyRect{20, 40, w, 15}));
  EXPECT_EQ(rectOf(g.lblCueType), (tyRect{20, 65, w, 15}));
  // Fields are 21 high and labels 15, so each field starts 3 above its label and their middles
  // agree: 12 + 10.5 = 15 + 7.5.
  EXPECT_EQ(rectOf(g.cboCFCue), (tyRect{x, 12, 300, 21}));
  EXPECT_EQ(rectOf(g.txtThisCue), (tyRect{x, 37, 300, 21}));
  EXPECT_EQ(rectOf(g.txtCueType), (tyRect{x, 62, 150, 21}));
  EXPECT_EQ(rectOf(g.lblInfo), (tyRect{0, 102, 620, 20}));
  EXPECT_EQ(rectOf(g.btnSelectAll), (tyRect{x, 124, 81, 23}));
  EXPECT_EQ(rectOf(g.btnClearAll), (tyRect{x + 87, 124, 81, 23}));
  for (int i = 0; i < JIX_WCP_PROP_BOXES; i++) {
    SCOPED_TRACE(getGadgetName(g.chkProperty[i]));
    EXPECT_EQ(getGadgetName(g.chkProperty[i]), "chkProperty[" + std::to_string(i) + "]");
    EXPECT_EQ(rectOf(g.chkProperty[i]), (tyRect{x, 151 + 20 * i, 240, 17}));
    EXPECT_FALSE(getVisible(g.chkProperty[i])) << "hidden until the window is filled";
  }
  // The three buttons are centred: 3 * 64 plus two gaps of 5 is 202, which leaves 209 on each side
  // of 620. Their bottom, 331 + 23 = 354, gives the height of 370.
  EXPECT_EQ(rectOf(g.btnCopy), (tyRect{209, 331, 64, 23}));
  EXPECT_EQ(rectOf(g.btnCancel), (tyRect{278, 331, 64, 23}));
  EXPECT_EQ(rectOf(g.btnHelp), (tyRect{347, 331, 64, 23}));
  EXPECT_EQ(guiGadgetX(g.txtDummy), -200);
  struct Caption {
    int nGadget;
    const char* sText;
  } captions[] = {
      {g.lblCFCue, "Copy Properties from Cue or Sub-Cue"},
      {g.lblThisCue, "to Cue or Sub-Cue"},
      {g.lblCueType, "Cue Type"},
      {g.lblInfo, "Copy the properties selected below. Any existing instances of these properties will be replaced."},
      {g.btnSelectAll, "Select All"},
      {g.btnClearAll, "Clear All"},
      {g.btnCopy, "Copy"},
      {g.btnCancel, "Cancel"},
      {g.btnHelp, "Help"},
  };
  for (const Caption& c : captions) EXPECT_EQ(guiGetGadgetText(c.nGadget), c.sText);
  // Shown for the picture alone, and after the loop above has checked that the boxes start hidden.
  for (int i = 0; i < 3; i++) setVisible(g.chkProperty[i], 1);
  guiHideWindow(WCP, false);
  EXPECT_TRUE(guiSaveWindowPNG(WCP, pngPath("copy-properties-layout")));
}

TEST_F(CopyPropsLayout, ALongCaptionWidensTheLabelsAndMovesTheRightColumn) {
  // Has to stand before createfmCopyProps, since the labels are measured while the window is
  // built.
  LangOverride longer("WCP", "lblCFCue", "Copy the Properties from this other Cue or Sub-Cue of the Production");
  ASSERT_TRUE(createfmCopyProps());
  const tyWCPGadgets& g = gWCP;
  const int w = guiGadgetRequiredWidth(g.lblCFCue);
  ASSERT_GT(w, guiGadgetRequiredWidth(g.lblThisCue));
  // The other two labels keep their short captions, so an equal width shows that the widest
  // caption sets all three.
  for (int n : {g.lblCFCue, g.lblThisCue, g.lblCueType}) EXPECT_EQ(guiGadgetWidth(n), w) << getGadgetName(n);
  for (int n : {g.cboCFCue, g.txtThisCue, g.txtCueType, g.btnSelectAll, g.chkProperty[0]})
    EXPECT_EQ(guiGadgetX(n), 20 + w + 5) << getGadgetName(n);
  EXPECT_EQ(guiWindowWidth(WCP), 620);
  EXPECT_EQ(guiWindowHeight(WCP), 370);
}

}  // namespace
