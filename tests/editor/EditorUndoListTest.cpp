// The undo and redo lists of the editor's tool bar: the entry chosen puts
// back, or forward, exactly that many changes, whichever entry it is.
#include <string>
#include <utility>
#include <vector>

#include "EditorShow.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"

using namespace editortest;

namespace {

class EditorUndoList : public EditorShow {
protected:
  // The list of the Undo (19) or Redo (20) button, and its entry n chosen as
  // a click on it does.
  void chooseFromList(bool bUndo, int n) {
    pressEditorButton(bUndo ? 19 : 20);
    ASSERT_TRUE(guiIsMenu(kUndoRedoList)) << "the list is shown";
    guiInjectMenuChoice(kUndoRedoList, kFirstEntry + n);
    settleAfter(200);
  }
  static constexpr int kUndoRedoList = 186, kFirstEntry = 424;
};

TEST_F(EditorUndoList, EachEntryPutsBackOrForwardThatManyChanges) {
  const int q1 = cueOf("Q1", 300);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1));
  // Twelve changes, each a group of its own: the description and the
  // when-required text in turn (a field changed again joins its group).
  const auto fields = [q1] { return std::make_pair(std::string(aCue[q1].sDescr), std::string(aCue[q1].sWhenReqd)); };
  std::vector<std::pair<std::string, std::string>> aAfter{fields()};
  const int nFirst = grUndo.nUndoGroupPtr;
  for (int n = 1; n <= 12; n++) {
    typeInto(n % 2 ? gWEC.txtDescr : gWEC.txtWhenReqd, "Take " + std::to_string(n));
    aAfter.push_back(fields());
  }
  const int nTop = grUndo.nUndoGroupPtr;
  ASSERT_EQ(nTop, nFirst + 12);
  struct tyStep {
    bool bUndo;
    int nEntry;
  } const kSteps[] = {{true, 1}, {false, 1}, {true, 5}, {false, 5}, {true, 6}, {false, 6}, {true, 11}, {false, 11}};
  for (const tyStep& s : kSteps) {
    SCOPED_TRACE(std::string(s.bUndo ? "undo " : "redo ") + std::to_string(s.nEntry));
    ASSERT_NO_FATAL_FAILURE(chooseFromList(s.bUndo, s.nEntry));
    ASSERT_TRUE(gbEditorOpen) << "the editor stays open";
    const int nLeft = s.bUndo ? 12 - s.nEntry : 12;
    EXPECT_EQ(grUndo.nUndoGroupPtr, nFirst + nLeft);
    EXPECT_EQ(fields(), aAfter[static_cast<size_t>(nLeft)]);
  }
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace
