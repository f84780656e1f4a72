// Undo records and groups, and the typed change recorders.
#include <gtest/gtest.h>

#include <functional>

#include "ModelFixture.h"
#include "control/RemoteApp.h"
#include "editor/EditorShared.h"
#include "prodfile/ChangeState.h"
#include "model/UndoRedo.h"

using namespace modeltest;

namespace {

// One edit of a cue's description, bracketed as the editors do.
void editCueDescr(int i, const std::string& sNew, const std::string& sField = "Description") {
  // The recorder must run before the assignment: it takes the old value and the copy that an undo
  // puts back. Called afterwards it would see the new text on both sides, and an edit whose value
  // did not change is dropped.
  int32_t h = preChangeCueS(aCue[i].sDescr, sField, i);
  aCue[i].sDescr = sNew;
  postChangeCueS(h, sNew, i);
}

// Three edits of a cue in three fields, two of them undone: one group to undo,
// two to redo.
void editThreeFieldsAndUndoTwo(int i) {
  // All three edits write sDescr; the differing field texts keep them in separate groups, since
  // edits of one cue under the same field text join. From an empty history they make groups 0, 1
  // and 2, and the two undos leave group 0 as the latest and the description at "one".
  editCueDescr(i, "one");
  editCueDescr(i, "two", "Page");
  editCueDescr(i, "three", "When");
  tyUndoRedoResult r;
  undoLastGroup(r);
  undoLastGroup(r);
}

// Q1 holds a note sub-cue and Q5 a file sub-cue with one item, so a change can be made with or
// without media behind it. The records are made outside the recorders, so a test's first change
// gets group 0.
class UndoRecords : public ModelTest {
protected:
  void SetUp() override {
    ModelTest::SetUp();
    q1 = addCue("Q1");
    q5 = addCue("Q5");
    f = addSub(q5, "F");
    k = addAud(f);
    n = addSub(q1, "N");
  }
  int q1 = 0, q5 = 0, f = 0, k = 0, n = 0;
};

}  // namespace

TEST_F(UndoRecords, FirstChangeOpensGroup1001WithItem5001) {
  editCueDescr(q1, "Opening");
  // Groups count from 0 and items from 1, so one recorded edit reads 0 and 1 here, while an empty
  // history reads -1 and 0.
  ASSERT_EQ(grUndo.nUndoGroupPtr, 0);
  EXPECT_EQ(gaUndoGroup[0].nUndoGroupId, 1001);
  EXPECT_EQ(grUndo.nUndoItemPtr, 1);
  EXPECT_EQ(gaUndoItem[1].nUndoItemId, 5001);
  EXPECT_EQ(gaUndoItem[1].sValueB4, "");
  EXPECT_EQ(gaUndoGroup[0].sDescr, "Cue Q1: Description");
  EXPECT_EQ(gaUndoGroup[0].nNodeKey, 0);  // no editor window
  // No action is left open after the closing call, so the next edit is not taken as a part of this
  // one.
  EXPECT_EQ(grUndo.nActionUndoGroupId, -1);
  EXPECT_TRUE(changedSinceLastSave());
  EXPECT_GT(gqLastChangeTime.load(), 0);
}

TEST_F(UndoRecords, RepeatedTypingInOneFieldJoinsOneGroupAndOneUndoRestoresTheStart) {
  aCue[q1].sDescr = "A";
  editCueDescr(q1, "Ab");
  editCueDescr(q1, "Abc");
  editCueDescr(q1, "Abcd");
  EXPECT_EQ(grUndo.nUndoGroupPtr, 0);
  EXPECT_EQ(grUndo.nUndoItemPtr, 1);
  EXPECT_EQ(grUndo.nCueB4Ptr, 0);  // one before-copy, from before the first keystroke
  EXPECT_EQ(grUndo.nCueAFPtr, 0);  // one after-copy, refreshed
  EXPECT_EQ(gaUndoCueAF[0].rRec.sDescr, "Abcd");
  tyUndoRedoResult r;
  // The result is the index of the group undone, so 0 is a success; with nothing to undo it is -1.
  EXPECT_EQ(undoLastGroup(r), 0);
  EXPECT_EQ(aCue[q1].sDescr, "A");
}

TEST_F(UndoRecords, AnUnchangedValueLeavesNoTraceAndIdsAreNotReused) {
  editCueDescr(q1, "");  // left as it was
  EXPECT_EQ(grUndo.nUndoGroupPtr, -1);
  EXPECT_EQ(grUndo.nUndoItemPtr, 0);
  EXPECT_EQ(grUndo.nCueB4Ptr, -1);
  EXPECT_EQ(grUndo.nCueAFPtr, -1);
  EXPECT_FALSE(undoAvailable());
  EXPECT_FALSE(changedSinceLastSave());
  editCueDescr(q1, "Now changed");
  // The dropped edit gave back its slots but had used up ids 1001 and 5001, so the same slots now
  // carry ids one higher. An id therefore never names two different edits.
  EXPECT_EQ(gaUndoGroup[0].nUndoGroupId, 1002);
  EXPECT_EQ(gaUndoItem[1].nUndoItemId, 5002);
}

TEST_F(UndoRecords, SavedPositionAndChangesAfterTheSave) {
  editCueDescr(q1, "Before save");
  setLatestUndoGroupIdAtSave();
  EXPECT_FALSE(changedSinceLastSave());
  // Same record, field and description: it would join, but not the saved group.
  editCueDescr(q1, "After save");
  EXPECT_EQ(grUndo.nUndoGroupPtr, 1);
  EXPECT_TRUE(changedSinceLastSave());
  tyUndoRedoResult r;
  undoLastGroup(r);
  EXPECT_FALSE(changedSinceLastSave());  // back at the saved group
  EXPECT_EQ(aCue[q1].sDescr, "Before save");
  redoLastGroup(r);
  EXPECT_TRUE(changedSinceLastSave());
  EXPECT_EQ(aCue[q1].sDescr, "After save");
  undoLastGroup(r);
  // The first of these two undos returns to the saved group and the second takes that group back
  // as well. The production then differs from what was saved, although no group is left to undo.
  undoLastGroup(r);
  EXPECT_TRUE(changedSinceLastSave());  // before the saved group
}

TEST_F(UndoRecords, TwoMovesOfOneSubCueJoinOneGroup) {
  int32_t h = preChangeSubL(aSub[n].nSubNo, "Move", n, JIX_UNDO_ACTION_MOVE_SUB);
  postChangeSubL(h, 2, n);
  // The text differs from the first move's, which would keep two field edits apart; moves of the
  // same sub-cue join all the same.
  h = preChangeSubL(aSub[n].nSubNo, "Move again", n, JIX_UNDO_ACTION_MOVE_SUB);
  EXPECT_EQ(h & JIX_UNDO_OWNER_MARK, 0);  // a joined move does not own the group
  postChangeSubL(h, 3, n);
  EXPECT_EQ(grUndo.nUndoGroupPtr, 0);
  EXPECT_EQ(grUndo.nUndoItemPtr, 1);
}

TEST_F(UndoRecords, TwoAddsNeverJoin) {
  for (int m = 0; m < 2; m++) {
    // The cue to be added has no record yet, so the pointer is -1 and an id is given instead, 9000
    // and then 9001. The matching text and action do not make the second add join the first.
    int32_t h = preChangeCueL(0, "Add Cue", -1, JIX_UNDO_ACTION_ADD_CUE, -1, 6, 9000 + m);
    postChangeCueL(h, 1, q1);
  }
  EXPECT_EQ(grUndo.nUndoGroupPtr, 1);
}

TEST_F(UndoRecords, AChangeAfterAnUndoDiscardsTheRedoableGroups) {
  editThreeFieldsAndUndoTwo(q1);
  EXPECT_EQ(grUndo.nMaxUndoGroupPtr, 2);
  EXPECT_TRUE(redoAvailable());
  editCueDescr(q5, "other");
  // The undos left group 0 as the latest, so the new edit takes slot 1 and the highest group falls
  // from 2 to 1.
  EXPECT_EQ(grUndo.nUndoGroupPtr, 1);
  EXPECT_EQ(grUndo.nMaxUndoGroupPtr, 1);
  EXPECT_FALSE(redoAvailable());
  // redoAvailable also sets this text, and empties it when there is nothing to redo, so the text
  // is read after the call.
  EXPECT_EQ(gsUndoRedoText, "");
}

// A panel that writes back a value it already holds (the editor queues such
// change events on its own combos) brackets an edit that changes nothing:
// after an Undo that must leave the groups to redo where they are.
TEST_F(UndoRecords, AnEditThatChangesNothingAfterAnUndoKeepsTheRedoableGroups) {
  // The edits read their values when they run, not when the table is built, so each writes back
  // what its record holds after the two undos; for the cue that is "one".
  const struct {
    const char* sWhat;
    std::function<void()> edit;
  } aCases[] = {
      {"a text set to what it holds", [&] { editCueDescr(q1, aCue[q1].sDescr); }},
      {"a number set to what it holds",
       [&] {
         int32_t h = preChangeSubL(aSub[f].nRelStartMode, "Relative Start Mode", f);
         postChangeSubL(h, aSub[f].nRelStartMode, f);
       }},
      {"a level set to what it holds",
       [&] {
         int32_t h = preChangeAudF(aAud[k].fBVLevel[0], "Level", k, JIX_UNDO_ACTION_CHANGE, 0);
         postChangeAudF(h, aAud[k].fBVLevel[0], k, 0);
       }},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.sWhat);
    // An empty history makes the group numbers below hold in every round. Q1's text, left at "two"
    // by the round before, is then cleared without the recorders and so adds no group.
    initUndoItems();
    aCue[q1].sDescr.clear();
    editThreeFieldsAndUndoTwo(q1);
    tyUndoRedoResult r;
    ASSERT_EQ(aCue[q1].sDescr, "one");
    c.edit();
    EXPECT_EQ(grUndo.nUndoGroupPtr, 0) << "the edit left no group";
    ASSERT_TRUE(redoAvailable());
    EXPECT_EQ(gsUndoRedoText, "Change Cue Q1: Page");
    EXPECT_EQ(redoLastGroup(r), 1);
    EXPECT_EQ(aCue[q1].sDescr, "two");
    EXPECT_EQ(redoLastGroup(r), 2);
    EXPECT_EQ(aCue[q1].sDescr, "three");
    EXPECT_FALSE(redoAvailable());
    // A real change after an Undo still takes the redo place.
    undoLastGroup(r);
    editCueDescr(q5, "other");
    // Both groups were redone and the last undone again, which leaves group 1 as the latest, so
    // this edit takes slot 2 from "three".
    EXPECT_EQ(grUndo.nUndoGroupPtr, 2);
    EXPECT_FALSE(redoAvailable());
    EXPECT_EQ(undoLastGroup(r), 2);
    EXPECT_EQ(aCue[q5].sDescr, "");
    EXPECT_EQ(aCue[q1].sDescr, "two");
  }
}

TEST_F(UndoRecords, DescriptionsTakeTheRecordPrefixAndIndex) {
  struct Case {
    const char* what;
    std::string got;
    std::string want;
  };
  aSub[f].sSubLabel = "Q5";
  aAud[k].sAudLabel = "Q5";
  // A handle can carry the owner mark beside the item number, so it is masked before it is used as
  // an index.
  auto groupDescr = [](int32_t h) {
    return h > 0 ? gaUndoItem[h & JIX_UNDO_ITEM_MASK].sDescr : std::string("<none>");
  };
  // No closing call follows, because the description is complete once the opening call returns.
  // Indexes count from 0 but are shown from 1, so index 2 gives "(3)".
  int32_t hCue = preChangeCueL(0, "Fade In Time", q5, JIX_UNDO_ACTION_CHANGE, 2);
  int32_t hEmpty = preChangeSubL(0, "", n, JIX_UNDO_ACTION_CHANGE);
  int32_t hProd = preChangeProdS("", "Title\nline", -5);
  int32_t hSub = preChangeSubS("", "Description", f);
  int32_t hAud = preChangeAudL(0, "Fade Out", k, JIX_UNDO_ACTION_CHANGE, 0);
  aCue[q1].sCue = "  ";
  int32_t hNoLabel = preChangeCueL(0, "Hotkey", q1);
  Case cases[] = {
      {"cue with index", groupDescr(hCue), "Cue Q5: Fade In Time (3)"},
      {"empty stays empty", groupDescr(hEmpty), ""},
      {"production, line feed", groupDescr(hProd), "Prod: Title line"},
      {"sub-cue", groupDescr(hSub), "SubCue Q5: Description"},
      {"item", groupDescr(hAud), "File Q5: Fade Out (1)"},
      {"blank label", groupDescr(hNoLabel), "Hotkey"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST_F(UndoRecords, ARecordIdOfZeroIsRefusedWithABox) {
  aCue[q1].nCueId = 0;
  int32_t h = preChangeCueL(0, "Descr", q1);
  EXPECT_EQ(h, -1);
  EXPECT_EQ(shownMessages(), box("Undo/Redo", "preChangeItemInfo nItemId=0"));
  EXPECT_EQ(grUndo.nUndoGroupPtr, -1);
  // A closing call accepts the handle of a refused change and records nothing, so an edit can pass
  // its handle on without checking it.
  EXPECT_EQ(postChangeCueL(h, 1, q1), 0);
  EXPECT_EQ(grUndo.nUndoItemPtr, 0);
}

TEST_F(UndoRecords, TheEditorRecordWithoutASubCueRecordsTheGivenIdAndNoCopy) {
  nEditSubPtr = -1;
  // The pointer -5 stands for the record in the editor, here nEditSubPtr. As that is -1 there is
  // nothing to copy, and the item takes the given id 777.
  int32_t h = preChangeSubL(0, "Add", -5, JIX_UNDO_ACTION_ADD_SUB, -1, 0, 777);
  ASSERT_GT(h, 0);
  const tyUndoItem& r = gaUndoItem[h & JIX_UNDO_ITEM_MASK];
  EXPECT_EQ(r.nItemId, 777);
  EXPECT_EQ(r.nPtrBefore, -1);
  EXPECT_EQ(r.nB4Ptr, -1);
  EXPECT_EQ(grUndo.nSubB4Ptr, -1);
}

TEST_F(UndoRecords, TheCueClosingMarkFollowsTheSubCueType) {
  int32_t h = preChangeSubL(0, "Text", n);
  postChangeSubL(h, 1, n);
  EXPECT_FALSE(aCue[q1].bCloseCueAfterEdit);  // a note has no media
  h = preChangeSubL(0, "Fade In Time", f);
  postChangeSubL2(h, 1, f);
  EXPECT_FALSE(aCue[q5].bCloseCueAfterEdit);  // the 2 form never marks
  h = preChangeSubL(0, "Fade In Time", f);
  postChangeSubL(h, 2, f);
  EXPECT_TRUE(aCue[q5].bCloseCueAfterEdit);
  // The mark is cleared by hand so that the next check shows what the item's change alone does to
  // the cue.
  aCue[q5].bCloseCueAfterEdit = false;
  h = preChangeAudL(0, "Level", k);
  postChangeAudL(h, 3, k);
  EXPECT_TRUE(aCue[q5].bCloseCueAfterEdit);
  EXPECT_EQ(gnRAIStatus.load() & 4, 4);
}

TEST_F(UndoRecords, AnAfterCallOfTheWrongTypeShowsABox) {
  int32_t h = preChangeCueL(0, "Descr", q1);
  // The handle belongs to a cue item (type 4) and the sub-cue form expects type 8. The mismatch
  // leaves the item unfilled, so its pointer after the change stays -1.
  postChangeSubL(h, 1, n);
  EXPECT_EQ(shownMessages(),
            box("JIX 11", "Incorrect undo type - expected 8 but gaUndoItem(1)\\nItemType=4"));
  EXPECT_EQ(gaUndoItem[1].nPtrAfter, -1);
}

TEST_F(UndoRecords, NothingIsRecordedWhilePanelsAreFilled) {
  gbInDisplaySub = true;
  // A handle of 0 means that nothing was recorded. Each flag holds back the recorders of its own
  // panel, so of the three calls here just the cue's leaves an item.
  EXPECT_EQ(preChangeSubL(0, "Fade In Time", f), 0);
  gbInDisplaySub = false;
  gbInDisplayProd = true;
  EXPECT_EQ(preChangeProdL(0, "Max Level"), 0);
  EXPECT_GT(preChangeCueL(0, "Descr", q1), 0);  // only the production panel is filling
  gbInDisplayProd = false;
  EXPECT_EQ(grUndo.nUndoItemPtr, 1);
}

TEST_F(UndoRecords, DecodersNameTheKnownValuesAndNumberTheRest) {
  EXPECT_EQ(decodeUndoType(UNDO_TYPE_SUB), "UNDO_TYPE_SUB");
  EXPECT_EQ(decodeUndoType(3), "3");
  // Action names come back with a leading "#" and type names without one; a value with no name
  // comes back as its digits.
  EXPECT_EQ(decodeUndoAction(JIX_UNDO_ACTION_ADD_AUD), "#JIX_UNDO_ACTION_ADD_AUD");
  EXPECT_EQ(decodeUndoAction(214), "214");
}

TEST_F(UndoRecords, TheHistoryGrowsPastItsFirstSizeAndUndoesEveryGroup) {
  // Every edit has its own field text, so none join: 30 edits give groups 0 to 29 and items 1 to
  // 30. Odd numbers go to Q1 and even ones to Q5, which is why a full redo ends at "text 29" and
  // "text 30".
  for (int n = 1; n <= 30; n++) editCueDescr(n % 2 ? q1 : q5, "text " + std::to_string(n),
                                             "Field " + std::to_string(n));
  EXPECT_EQ(grUndo.nUndoGroupPtr, 29);
  EXPECT_EQ(grUndo.nUndoItemPtr, 30);
  EXPECT_GE(static_cast<int>(gaUndoGroup.size()), 31);
  EXPECT_GE(static_cast<int>(gaUndoCueB4.size()), 30);
  EXPECT_EQ(gaUndoGroup[29].nUndoGroupId, 1030);
  tyUndoRedoResult r;
  for (int g = 29; g >= 0; g--) ASSERT_EQ(undoLastGroup(r), g);
  EXPECT_EQ(aCue[q1].sDescr, "");
  EXPECT_EQ(aCue[q5].sDescr, "");
  for (int g = 0; g < 30; g++) ASSERT_EQ(redoLastGroup(r), g);
  EXPECT_EQ(aCue[q1].sDescr, "text 29");
  EXPECT_EQ(aCue[q5].sDescr, "text 30");
}

// Within one action, a record changed again after others keeps its one item
// with the copy from before its first change, and one Undo takes all back.
TEST_F(UndoRecords, ARecordChangedAgainLaterInAnActionKeepsItsOneItem) {
  aCue[q1].sDescr = "one";
  aCue[q5].sDescr = "five";
  // This call opens the action, which stays open until its own closing call below. The cue edits
  // between them join its group although they differ in record, and their closing calls do not end
  // it.
  const int32_t nAction = preChangeProdL(0, "Apply");
  editCueDescr(q1, "one a");
  editCueDescr(q5, "five a");
  editCueDescr(q1, "one b");
  editCueDescr(q5, "five b");
  postChangeProdL(nAction, 1);
  EXPECT_EQ(grUndo.nUndoGroupPtr, 0);
  EXPECT_EQ(grUndo.nUndoItemPtr, 3) << "the production's item and one for each cue";
  tyUndoRedoResult r;
  EXPECT_EQ(undoLastGroup(r), 0);
  EXPECT_EQ(aCue[q1].sDescr, "one");
  EXPECT_EQ(aCue[q5].sDescr, "five");
  EXPECT_EQ(redoLastGroup(r), 0);
  // The one item keeps its first before-copy while its after-copy follows the latest change, so
  // undo skips past "one a" to "one" and redo goes straight to "one b".
  EXPECT_EQ(aCue[q1].sDescr, "one b");
}
