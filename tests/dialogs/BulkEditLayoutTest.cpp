// The bulk edit window's layout, built by a direct builder call offscreen,
// with a PNG and the values behind it: the four bottom buttons centred in
// the window's width, the new-value controls sharing one place, and what
// shows before the window's load decides per field.
#include <gtest/gtest.h>

#include "GuiEnv.h"
#include "TempHome.h"
#include "prodeditor/fmBulkEdit.h"
#include "startup/Fonts.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

namespace {

class BulkEditLayout : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    LoadLanguage("ENUS", 0);
    setUpGENFonts();
  }
  void TearDown() override {
    if (guiIsWindow(WBE)) jixCloseWindow(WBE);
  }
};

TEST_F(BulkEditLayout, BottomButtonsStandCentredAndOnlyTheFixedControlsShowBeforeTheLoad) {
  ASSERT_TRUE(createfmBulkEdit());
  const tyWBEGadgets& g = gWBE;
  EXPECT_EQ(guiGetWindowTitle(WBE), "Bulk Edit");
  EXPECT_EQ(gaWindowProps[WBE].sFormName, "WBE(fmBulkEdit)");
  EXPECT_EQ(guiWindowWidth(WBE), 836);
  EXPECT_EQ(guiWindowHeight(WBE), 453);
  const int aButton[4] = {g.btnOK, g.btnCancel, g.btnApply, g.cmdHelp};
  const int aX[4] = {238, 331, 424, 517};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(guiGadgetX(aButton[i]), aX[i]);
    EXPECT_EQ(guiGadgetY(aButton[i]), 419);
  }
  EXPECT_EQ(guiGadgetX(g.cmdHelp) + guiGadgetWidth(g.cmdHelp), 598);
  EXPECT_EQ(guiGetGadgetText(g.cmdHelp), "Help");
  for (int n : {g.cboNewValue, g.txtNewValue, g.chkNewValue}) {
    EXPECT_EQ(guiGadgetX(n), 10) << getGadgetName(n);
    EXPECT_EQ(guiGadgetY(n), 172) << getGadgetName(n);
  }
  EXPECT_EQ(guiGadgetX(g.txtNewValue2), guiGadgetX(g.lblNewValue2));
  EXPECT_EQ(guiGetGadgetText(g.lblOr), "OR");
  EXPECT_EQ(guiGetGadgetText(g.txtColorKey[2]), " Capped change");
  for (int n : {g.lblField, g.cboField, g.lblDevice, g.cboDevice, g.grdBulkEdit, g.cmdSelectAll, g.cmdClearAll,
                g.btnViewChanges, g.btnOK, g.btnCancel, g.btnApply, g.cmdHelp, g.cntColorKey, g.frColorKey,
                g.txtColorKey[0], g.txtColorKey[1], g.txtColorKey[2]})
    EXPECT_TRUE(getVisible(n)) << getGadgetName(n);
  for (int n : {g.lblNewValue2, g.txtNewValue, g.lblOr, g.txtNewValue2, g.chkNewValue, g.lblTotalPlayLength,
                g.txtTotalPlayLength})
    EXPECT_FALSE(getVisible(n)) << getGadgetName(n);
  EXPECT_EQ(guiColumnCount(g.grdBulkEdit), 1) << "the tick column only, until a field is chosen";
  EXPECT_EQ(grWBE.nLastCol, 0);
  EXPECT_TRUE(guiSaveWindowPNG(WBE, jixtest::artefactDir() + "/bulk-edit-layout.png"));
}

}  // namespace
