// The video and image panel across undo and redo: the item that was edited
// stays the current one, so that the change shown is the one put back, and
// a move of the timeline's items is taken back and made again.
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


// The files of the sub-cue in the order it plays them.
std::vector<std::string> playNames(int pSubPtr) {
  std::vector<std::string> a;
  for (int k = aSub[pSubPtr].nFirstPlayIndex; k >= 0 && a.size() < 10; k = aAud[k].nNextPlayIndex)
    a.push_back(ignoreExtension(getFileNamePart(aAud[k].sFileName)));
  return a;
}

// A side button's move of the middle item, undone and redone: each puts the
// timeline, the item chain and the play order back as they stood, the moved
// item still current. Each move starts from the order of the first display.
TEST_F(EditorVideo, UndoAndRedoTakeAMoveBackAndAgain) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems());
  const int k = items_[1];
  const std::vector<std::string> kBefore = {"clip", "still", "photo"};
  const struct {
    int nButton;
    int nRowAfter;
    std::vector<std::string> aAfter;
  } kCases[] = {{5, 0, {"still", "clip", "photo"}}, {6, 2, {"clip", "photo", "still"}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.nButton);
    selectRows({1});
    WQA_setCurrentItem(1, 0);
    WQA_imgButtonTBS_Click(c.nButton);
    ASSERT_EQ(chainNames(), c.aAfter);
    struct {
      bool bUndo;
      const std::vector<std::string>& aOrder;
      int nRow;
    } const kSteps[] = {{true, kBefore, 1}, {false, c.aAfter, c.nRowAfter}, {true, kBefore, 1}};
    for (const auto& st : kSteps) {
      SCOPED_TRACE(st.bUndo ? "undo" : "redo");
      if (st.bUndo) undo();
      else redo();
      settleAfter(40);
      EXPECT_EQ(chainNames(), st.aOrder);
      EXPECT_EQ(playNames(s_), st.aOrder);
      std::vector<std::string> aRows = st.aOrder;
      aRows.push_back("");
      EXPECT_EQ(rowNames(), aRows);
      EXPECT_EQ(gnWQACurrItem, st.nRow);
      EXPECT_EQ(nEditAudPtr, k);
    }
  }
}

}  // namespace
