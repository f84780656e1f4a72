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
  EXPECT_EQ(guiGetMenuItemText(186, 425), "1: Change Cue Q1: Field 25");
  EXPECT_EQ(guiGetMenuItemText(186, 434), "10: Change Cue Q1: Field 16");
  EXPECT_EQ(guiGetMenuItemText(186, 449), "25: Change Cue Q1: Field 1");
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
  EXPECT_EQ(guiGetMenuItemText(186, 425), "1: Change Cue Q1: Field 23");
  EXPECT_EQ(guiGetMenuItemText(186, 427), "3: Change Cue Q1: Field 25");
  EXPECT_FALSE(guiHasMenuItem(186, 428));
  guiHidePopupMenus();
}

// Each entry names its change in the words of the Undo (Redo) button's tool
// tip when that change is the next to undo (redo), whatever kind it is.
TEST_F(UndoList, EachEntrySaysWhatTheButtonsToolTipSays) {
  const auto firstEntry = [](bool bUndo) {
    buildUndoRedoList(bUndo);
    const std::string s = guiGetMenuItemText(186, 425);
    guiHidePopupMenus();
    return s;
  };
  const struct {
    int nAction;
    const char* sDescr;
  } kKinds[] = {{JIX_UNDO_ACTION_ADD_CUE, "Add Cue Q2"},
                {JIX_UNDO_ACTION_DELETE, "Delete Cue"},
                {JIX_UNDO_ACTION_MOVE_CUE, "Move Cue"},
                {JIX_UNDO_ACTION_CHANGE, "Description"}};
  for (const auto& k : kKinds) {
    SCOPED_TRACE(k.sDescr);
    const int32_t h = preChangeCueL(0, k.sDescr, q1, k.nAction);
    postChangeCueL(h, 1, q1);
    ASSERT_TRUE(undoAvailable());
    EXPECT_EQ(firstEntry(true), "1: " + gsUndoRedoText);
  }
  // The change, the last recorded, undone: the redo list names it alike.
  ASSERT_TRUE(undoAvailable());
  const std::string sUndoTip = gsUndoRedoText;
  EXPECT_EQ(sUndoTip, "Change Cue Q1: Description");
  tyUndoRedoResult r;
  undoLastGroup(r);
  ASSERT_TRUE(redoAvailable());
  EXPECT_EQ(gsUndoRedoText, sUndoTip);
  EXPECT_EQ(firstEntry(false), "1: " + gsUndoRedoText);
}
