// The undo and redo lists of the editor's tool bar: the entry chosen puts
// back, or forward, exactly that many changes, whichever entry it is.
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "EditorShow.h"
#include "editor/fmEditCue.h"
#include "editor/fmEditTree.h"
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

// Each list names its newest (oldest) change as the Undo (Redo) button's tool
// tip names it.
TEST_F(EditorUndoList, TheListsNameTheChangeAsTheButtonsToolTipsDo) {
  const int q1 = cueOf("Q1", 300);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1));
  typeInto(gWEC.txtDescr, "Take 1");
  const auto tip = [](int nButton) { return guiGetGadgetToolTip(gaToolBarBtn[nButton].nCanvas); };
  const auto firstEntry = [this](bool bUndo) {
    pressEditorButton(bUndo ? 19 : 20);
    const std::string s = guiIsMenu(kUndoRedoList) ? guiGetMenuItemText(kUndoRedoList, kFirstEntry + 1) : "";
    guiHidePopupMenus();
    settle();
    return s;
  };
  EXPECT_EQ(tip(19), " Undo Change Cue Q1: Description ");
  EXPECT_EQ(" Undo " + firstEntry(true).substr(3) + " ", tip(19));
  undo();
  settle();
  EXPECT_EQ(tip(20), " Redo Change Cue Q1: Description ");
  EXPECT_EQ(" Redo " + firstEntry(false).substr(3) + " ", tip(20));
  EXPECT_EQ(takeBoxes(), "");
}

// A save ends an action whose closing call never came: the edit after the
// save is a step of its own above the saved one, and the production counts as
// changed again, so that closing asks to save it.
TEST_F(EditorUndoList, AnEditAfterASaveIsUnsavedEvenWithAnActionLeftOpen) {
  const int q1 = cueOf("Q1", 300);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1));
  preChangeCueS(aCue[q1].sDescr, "Description", q1);  // its closing call never comes
  aCue[q1].sDescr = "Left open";
  ASSERT_NE(grUndo.nActionUndoGroupId, -1);
  ASSERT_EQ(WET_applyChangesWrapper(), 1) << "the save";
  settle();
  ASSERT_EQ(takeBoxes(), "") << "the save";
  ASSERT_FALSE(changedSinceLastSave()) << "saved";
  const int nSaved = grUndo.nUndoGroupPtr;
  const std::string sWhenBefore = aCue[q1].sWhenReqd;

  typeInto(gWEC.txtWhenReqd, "After the save");
  EXPECT_TRUE(changedSinceLastSave()) << "the edit after the save is unsaved";
  ASSERT_EQ(grUndo.nUndoGroupPtr, nSaved + 1) << "a step of its own";
  const int nGroupId = gaUndoGroup[static_cast<size_t>(grUndo.nUndoGroupPtr)].nUndoGroupId;
  EXPECT_EQ(gaUndoItem[static_cast<size_t>(grUndo.nUndoItemPtr)].nUndoGroupId, nGroupId) << "its item is in it";
  EXPECT_EQ(grUndo.nActionUndoGroupId, -1);
  undo();
  EXPECT_EQ(aCue[q1].sWhenReqd, sWhenBefore) << "Undo puts back the edit after the save";
  EXPECT_FALSE(changedSinceLastSave()) << "back at the saved step";
  EXPECT_EQ(takeBoxes(), "");
}

// Four changes, three undone and two of them redone, then a change of
// another field: the one change still to redo is gone (the Redo button
// off, Ctrl+Y doing nothing), and Undo then takes back the new change and
// the redone ones in turn. A save in the middle of the history leaves every
// step to undo and redo, and the Save button is on exactly when the fields
// differ from what was saved.
TEST_F(EditorUndoList, AChangeAfterSomeRedosDropsTheRestAndASaveLeavesTheHistory) {
  const int q1 = cueOf("Q1", 300);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1));
  const auto fields = [q1] {
    return std::make_tuple(std::string(aCue[q1].sDescr), std::string(aCue[q1].sWhenReqd), std::string(aCue[q1].sPageNo));
  };
  using tyFields = decltype(fields());
  std::vector<tyFields> aAfter{fields()};
  const int aGadgets[] = {gWEC.txtDescr, gWEC.txtWhenReqd, gWEC.txtDescr, gWEC.txtWhenReqd};
  for (int n = 0; n < 4; n++) {
    typeInto(aGadgets[n], "Take " + std::to_string(n + 1));
    aAfter.push_back(fields());
    if (n == 1) {
      pressEditorButton(18);
      ASSERT_EQ(takeBoxes(), "") << "the save";
      EXPECT_FALSE(grWET.bSaveBtnEnabled) << "nothing to save just after saving";
    }
  }
  const tyFields kSaved = aAfter[2];
  const int nTop = grUndo.nUndoGroupPtr;
  for (int n = 1; n <= 3; n++) {
    undo();
    ASSERT_EQ(fields(), aAfter[static_cast<size_t>(4 - n)]) << n << " undone";
    EXPECT_EQ(grWET.bSaveBtnEnabled, fields() != kSaved) << n << " undone";
  }
  for (int n = 1; n <= 2; n++) {
    redo();
    ASSERT_EQ(fields(), aAfter[static_cast<size_t>(1 + n)]) << n << " redone";
    EXPECT_EQ(grWET.bSaveBtnEnabled, fields() != kSaved) << n << " redone";
  }
  ASSERT_TRUE(grWET.bRedoBtnEnabled) << "the fourth change waits to be redone";
  typeInto(gWEC.txtPageNo, "12");
  const tyFields kNew = fields();
  ASSERT_EQ(std::get<2>(kNew), "12");
  EXPECT_EQ(grUndo.nUndoGroupPtr, nTop) << "the new change takes the place of the one not redone";
  EXPECT_FALSE(grWET.bRedoBtnEnabled) << "nothing is left to redo";
  redo();
  EXPECT_EQ(fields(), kNew) << "Ctrl+Y brings back nothing";
  EXPECT_TRUE(grWET.bSaveBtnEnabled);
  undo();
  EXPECT_EQ(fields(), aAfter[3]) << "the new change undone";
  EXPECT_TRUE(grWET.bSaveBtnEnabled);
  undo();
  EXPECT_EQ(fields(), aAfter[2]) << "back at the saved fields";
  EXPECT_FALSE(grWET.bSaveBtnEnabled);
  undo();
  EXPECT_EQ(fields(), aAfter[1]) << "past the save";
  EXPECT_TRUE(grWET.bSaveBtnEnabled);
  redo();
  redo();
  redo();
  EXPECT_EQ(fields(), kNew) << "and forward again to the new change";
  EXPECT_FALSE(grWET.bRedoBtnEnabled);
  EXPECT_EQ(takeBoxes(), "");
}

// A field changed, the change undone and redone, then the field changed
// back: the change back is a step of its own, not joined to the step just
// redone (which it would cancel out). Undo brings back the redone change
// and then the field as it first stood; Redo walks forward again.
TEST_F(EditorUndoList, AChangeAfterARedoIsAStepOfItsOwn) {
  struct tyCase {
    const char* sName;
    std::function<void()> change, changeBack;
    std::function<std::string()> shown, stored;
  };
  const int q1 = cueOf("Q1", 300);
  const auto exclusive = [q1] { return std::string(aCue[q1].bExclusive ? "ticked" : "clear"); };
  const auto box = [] { return std::string(getOwnState(gWEC.chkExclusive) ? "ticked" : "clear"); };
  const tyCase kCases[] = {
      {"Exclusive ticked, then cleared", [&] { clickAndSettle(gWEC.chkExclusive, 40); },
       [&] { clickAndSettle(gWEC.chkExclusive, 40); }, box, exclusive},
      {"Page typed, then cleared", [&] { typeInto(gWEC.txtPageNo, "7"); }, [&] { clearField(gWEC.txtPageNo); },
       [] { return guiGetGadgetText(gWEC.txtPageNo); }, [q1] { return std::string(aCue[q1].sPageNo); }},
  };
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1));
  for (const tyCase& c : kCases) {
    SCOPED_TRACE(c.sName);
    const std::string sFirst = c.stored();
    c.change();
    const std::string sChanged = c.stored();
    ASSERT_NE(sChanged, sFirst);
    undo();
    ASSERT_EQ(c.stored(), sFirst) << "undone";
    redo();
    ASSERT_EQ(c.stored(), sChanged) << "redone";
    c.changeBack();
    ASSERT_EQ(c.stored(), sFirst) << "changed back";
    EXPECT_TRUE(grWET.bUndoBtnEnabled) << "the redone change is there to undo";
    undo();
    EXPECT_EQ(c.stored(), sChanged) << "Undo brings back the redone change";
    EXPECT_EQ(c.shown(), sChanged) << "and the panel shows it";
    undo();
    EXPECT_EQ(c.stored(), sFirst) << "a second Undo the field as it first stood";
    EXPECT_EQ(c.shown(), sFirst);
    redo();
    redo();
    EXPECT_EQ(c.stored(), sFirst) << "Redo twice: changed back again";
    EXPECT_EQ(c.shown(), sFirst);
    EXPECT_FALSE(grWET.bRedoBtnEnabled);
  }
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace

namespace {

// Several moves of cues and sub-cues put back by one entry of the Undo list
// and forward again by one of the Redo list: each save is the production as
// it stood before them all, and after them all.
TEST_F(EditorUndoList, MovesUndoneAndRedoneTogetherSaveAsBeforeAndAfterThem) {
  constexpr int kUp = 3, kDown = 4, kOutIntoNewCue = 5, kIntoPrevious = 7;
  cueOf("Q1", 200, 1000);
  const int q2 = cueOf("Q2", 200, 2000);
  addAudioSub(q2, {indexTone("Q2b.wav", showtest::framesOf(200), 2500)});
  addAudioSub(q2, {indexTone("Q2c.wav", showtest::framesOf(200), 2700)});
  cueOf("Q3", 200, 3000);
  cueOf("Q4", 200, 4000);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(getCuePtr("Q4")));
  typeInto(gWEC.txtDescr, "last");
  pressEditorButton(18);
  ASSERT_EQ(takeBoxes(), "") << "the save";
  const std::string sBefore = savedWithoutSaveInfo();
  const int nFirst = grUndo.nUndoGroupPtr;

  // Q3 up, Q4 merged into the cue before it, Q2's last two sub-cues out into
  // a new cue, and Q1 down.
  ASSERT_NO_FATAL_FAILURE(select("Q3"));
  ASSERT_NO_FATAL_FAILURE(side(kUp));
  ASSERT_NO_FATAL_FAILURE(select("Q4"));
  ASSERT_NO_FATAL_FAILURE(side(kIntoPrevious));
  const int c2 = getCuePtr("Q2");
  aCue[c2].bNodeExpanded = true;
  redoCueListTree(aCue[c2].nNodeKey);
  settle();
  const int j2 = aSub[aCue[c2].nFirstSubIndex].nNextSubIndex;
  ASSERT_GT(j2, 0);
  ASSERT_NO_FATAL_FAILURE(clickNode(aSub[j2].nNodeKey));
  ASSERT_NO_FATAL_FAILURE(side(kOutIntoNewCue));
  ASSERT_NO_FATAL_FAILURE(select("Q1"));
  ASSERT_NO_FATAL_FAILURE(side(kDown));
  ASSERT_EQ(takeBoxes(), "") << "the moves";
  ASSERT_EQ(grUndo.nUndoGroupPtr, nFirst + 4) << "one undo step a move";
  pressEditorButton(18);
  ASSERT_EQ(takeBoxes(), "") << "the save after the moves";
  const std::string sMoved = savedWithoutSaveInfo();
  ASSERT_NE(sMoved, sBefore);

  for (int nRound = 1; nRound <= 2; nRound++) {
    SCOPED_TRACE("round " + std::to_string(nRound));
    ASSERT_NO_FATAL_FAILURE(chooseFromList(true, 4));
    EXPECT_TRUE(sanityCheck()) << takeBoxes();
    pressEditorButton(18);
    EXPECT_EQ(takeBoxes(), "") << "the save after the Undo";
    EXPECT_EQ(savedWithoutSaveInfo(), sBefore);
    ASSERT_NO_FATAL_FAILURE(chooseFromList(false, 4));
    EXPECT_TRUE(sanityCheck()) << takeBoxes();
    pressEditorButton(18);
    EXPECT_EQ(takeBoxes(), "") << "the save after the Redo";
    EXPECT_EQ(savedWithoutSaveInfo(), sMoved);
  }
}

}  // namespace
