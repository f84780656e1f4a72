// The pop-up list of groups to undo or redo at once, built through the
// toolkit's menus (offscreen).
#include <gtest/gtest.h>

#include "GuiEnv.h"
#include "ModelFixture.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"

using namespace modeltest;

namespace {

const auto* gEnv = ::testing::AddGlobalTestEnvironment(new jixtest::GuiOffscreen);

class UndoList : public ModelTest {
protected:
  void SetUp() override {
    ModelTest::SetUp();
    q1 = addCue("Q1");
    for (int n = 1; n <= 25; n++) {
      int32_t h = preChangeCueL(n - 1, "Field " + std::to_string(n), q1);
      postChangeCueL(h, n, q1);
    }
  }
  int q1 = 0;
};

}  // namespace

TEST_F(UndoList, TwentyFiveGroupsNewestFirstWithTheHeading) {
  buildUndoRedoList(true);
  EXPECT_EQ(gsUndoRedoListMode, "UNDO");
  ASSERT_TRUE(guiIsMenu(186));
  EXPECT_EQ(guiGetMenuItemText(186, 187), "Select the number of changes to undo");
  EXPECT_TRUE(guiMenuItemDisabled(186, 187));
  EXPECT_EQ(guiGetMenuItemText(186, 425), "1: Cue Q1: Field 25");
  EXPECT_EQ(guiGetMenuItemText(186, 434), "10: Cue Q1: Field 16");
  EXPECT_EQ(guiGetMenuItemText(186, 449), "25: Cue Q1: Field 1");
  EXPECT_FALSE(guiHasMenuItem(186, 450));
  EXPECT_FALSE(guiMenuItemDisabled(186, 449));
  guiHidePopupMenus();
}

TEST_F(UndoList, TheRedoListHoldsTheUndoneGroupsOldestFirst) {
  tyUndoRedoResult r;
  for (int n = 0; n < 3; n++) undoLastGroup(r);
  buildUndoRedoList(false);
  EXPECT_EQ(gsUndoRedoListMode, "REDO");
  EXPECT_EQ(guiGetMenuItemText(186, 187), "Select the number of changes to redo");
  EXPECT_EQ(guiGetMenuItemText(186, 425), "1: Cue Q1: Field 23");
  EXPECT_EQ(guiGetMenuItemText(186, 427), "3: Cue Q1: Field 25");
  EXPECT_FALSE(guiHasMenuItem(186, 428));
  guiHidePopupMenus();
}
