// The video and image panel across undo and redo: the item that was edited
// stays the current one, so that the change shown is the one put back.
#include "EditorVideoFixture.h"

using namespace videotest;

namespace {

// The third item's display time changed, undone and redone: after each the
// panel shows that item, with the time it now has, not the first one.
TEST_F(EditorVideo, UndoAndRedoKeepTheEditedItemCurrent) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  const int k = items_[2];
  selectRows({2});
  WQA_setCurrentItem(2, 0);
  const int nBefore = aAud[k].nEndAt;
  const std::string sBefore = guiGetGadgetText(gWQA.txtDisplayTime);
  ASSERT_TRUE(typeAndLeave(gWQA.txtDisplayTime, "4.5"));
  ASSERT_EQ(aAud[k].nEndAt, 4500);
  const std::string sAfter = guiGetGadgetText(gWQA.txtDisplayTime);
  ASSERT_NE(sAfter, sBefore);
  struct tyStep {
    bool bUndo;
    int nEndAt;
    std::string sShown;
  } const kSteps[] = {{true, nBefore, sBefore}, {false, 4500, sAfter}};
  for (const tyStep& st : kSteps) {
    SCOPED_TRACE(st.bUndo ? "undo" : "redo");
    if (st.bUndo) undo();
    else redo();
    settleAfter(40);
    EXPECT_EQ(aAud[k].nEndAt, st.nEndAt);
    EXPECT_EQ(gnWQACurrItem, 2);
    EXPECT_EQ(nEditAudPtr, k);
    EXPECT_EQ(guiGetGadgetText(gWQA.txtDisplayTime), st.sShown);
  }
}

}  // namespace
