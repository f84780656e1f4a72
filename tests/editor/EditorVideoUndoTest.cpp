// The video and image panel across undo and redo: the item that was edited
// stays the current one, so that the change shown is the one put back, and
// a move of the timeline's items is taken back and made again.
#include "EditorVideoFixture.h"

#include <functional>

#include "model/UndoRedo.h"
#include "startup/Defaults.h"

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

// A display time typed, or a transition chosen, over two selected images is
// one step on the undo list: one Undo puts both images back and one Redo
// makes the change on both again. A start refused over two selected clips
// leaves the list as it was.
TEST_F(EditorVideo, AChangeOverSeveralSelectedItemsIsOneUndoStep) {
  ASSERT_NO_FATAL_FAILURE(openOnThreeItems(true));
  const int a = items_[1], b = items_[2];
  for (int k : {a, b}) {
    aAud[k].bContinuous = aAud[k].bPlayContinuous = false;
    aAud[k].nEndAt = 3000;
    aAud[k].nTransType = 1;
    aAud[k].nTransTime = 2000;
    setDerivedAudFields(k);
  }
  const struct {
    const char* sWhat;
    std::function<void()> fnChange;
    int tyAud::*pField;
    int nBefore, nAfter;
  } kCases[] = {
      {"display time", [] { ASSERT_TRUE(typeAndLeave(gWQA.txtDisplayTime, "4.5")); }, &tyAud::nEndAt, 3000, 4500},
      {"transition", [this] { chooseTransition(0); }, &tyAud::nTransType, 1, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sWhat);
    selectRows({1, 2});
    WQA_setCurrentItem(1, 0);
    const int nGroups = grUndo.nUndoGroupPtr;
    c.fnChange();
    ASSERT_EQ(aAud[a].*c.pField, c.nAfter);
    ASSERT_EQ(aAud[b].*c.pField, c.nAfter);
    EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups + 1) << "one step on the list";
    undo();
    settleAfter(40);
    EXPECT_EQ(aAud[a].*c.pField, c.nBefore);
    EXPECT_EQ(aAud[b].*c.pField, c.nBefore);
    EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups);
    redo();
    settleAfter(40);
    EXPECT_EQ(aAud[a].*c.pField, c.nAfter);
    EXPECT_EQ(aAud[b].*c.pField, c.nAfter);
  }
  EXPECT_EQ(aAud[a].nTransTime, grAudDef.nTransTime) << "None takes the time with it";
  const int c1 = items_[0], c2 = items_[3];
  selectRows({0, 3});
  WQA_setCurrentItem(0, 0);
  const int nGroups = grUndo.nUndoGroupPtr, nStart1 = aAud[c1].nStartAt, nStart2 = aAud[c2].nStartAt;
  jixtest::BoxLog boxes;
  EXPECT_FALSE(typeAndLeave(gWQA.txtStartAt, "9"));
  EXPECT_NE(boxes.take().find("must not be less than"), std::string::npos);
  EXPECT_EQ(aAud[c1].nStartAt, nStart1);
  EXPECT_EQ(aAud[c2].nStartAt, nStart2);
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups) << "a refused change leaves no step";
}

}  // namespace
