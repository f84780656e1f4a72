// The go-to and enable/disable panels: the combos offer the cues a target
// may be, the operator's choices are stored by label under undo with the
// default descriptions that name them, the check refuses a broken row with
// one box and the focus on its field, and the running show follows what
// was chosen.
#include <functional>
#include <string>
#include <vector>

#include "EditorShow.h"
#include "common/DisplayTexts.h"
#include "editor/fmEditQJ.h"
#include "ui/InterfaceUtils.h"
#include "windows/SubPanels.h"

using namespace editortest;

namespace {

constexpr int PLAY = JIX_CUE_STATE_PLAYING, DONE = JIX_CUE_STATE_COMPLETED;

std::vector<std::string> entries(int nCombo) {
  std::vector<std::string> a;
  for (int i = 0; i < guiCountGadgetItems(nCombo); i++) a.push_back(guiGetGadgetItemText(nCombo, i));
  return a;
}
std::string shown(int nCombo) {
  const int i = guiGetGadgetState(nCombo);
  return i < 0 ? "(none)" : guiGetGadgetItemText(nCombo, i);
}

class EditorGoToEnable : public EditorShow {
protected:
  void clickOption(int nGadget) {
    guiInjectClick(nGadget, 4, 4);
    settleAfter(40);
  }
  // Leaves the sub-cue shown for another cue: the click that checks it.
  std::string leaveFor(int nCue) {
    takeBoxes();
    clickNode(aCue[nCue].nNodeKey);
    settleAfter(60);
    return takeBoxes();
  }
  void keepDefaultDescriptions(int j) {
    aSub[j].bDefaultSubDescr = true;
    aCue[aSub[j].nCueIndex].bDefaultDescr = true;
  }
};

TEST_F(EditorGoToEnable, AGoToTargetIsChosenFromTheOtherCuesAndStoredByLabelUnderUndo) {
  const int q1 = addCue("Q1");
  const int j = addSub(q1, "G");
  aCue[q1].sDescr = aSub[j].sSubDescr = "Jump";
  const int q2 = cueOf("Q2", 400);
  cueOf("Q3", 400, 100000);
  const int q4 = cueOf("Q4", 400, 200000);
  aCue[q4].sDescr = "Q3 tone";  // told apart from Q3 by its label
  aSub[j].sGoToCue = "Q3";
  openEditorOnCue(q1);
  keepDefaultDescriptions(j);
  const int c = gWQG.cboCueToGoTo;
  EXPECT_EQ(entries(c), (std::vector<std::string>{"", "Q2  Q2 tone", "Q3  Q3 tone", "Q4  Q3 tone"}))
      << "its own cue is never offered";
  EXPECT_EQ(shown(c), "Q3  Q3 tone");
  const int nGroups = grUndo.nUndoGroupPtr;

  pick(c, "");
  EXPECT_EQ(aSub[j].sGoToCue, "") << "the empty entry clears the target";
  EXPECT_EQ(aSub[j].sSubDescr, "Jump") << "no target leaves the description";
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups + 1);
  undo();
  EXPECT_EQ(aSub[j].sGoToCue, "Q3");
  EXPECT_EQ(shown(c), "Q3  Q3 tone") << "shown again as it was";

  pick(c, "Q4  Q3 tone");
  EXPECT_EQ(aSub[j].sGoToCue, "Q4");
  EXPECT_EQ(aSub[j].sSubDescr, "Go to Q4 (Q3 tone)");
  EXPECT_EQ(guiGetGadgetText(gWQG.txtSubDescr), "Go to Q4 (Q3 tone)");
  EXPECT_EQ(aCue[q1].sDescr, "Go to Q4 (Q3 tone)") << "the cue takes over its only sub-cue's description";
  EXPECT_TRUE(gridShows("Go to Q4 (Q3 tone)"));
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups + 1);
  picture("editor-goto-chosen.png");
  undo();
  EXPECT_EQ(aSub[j].sGoToCue, "Q3");
  EXPECT_EQ(aSub[j].sSubDescr, "Jump");
  EXPECT_EQ(shown(c), "Q3  Q3 tone");
  redo();
  EXPECT_EQ(aSub[j].sGoToCue, "Q4");
  EXPECT_EQ(shown(c), "Q4  Q3 tone");

  // A stored label that names no cue shows as the empty entry and stays.
  aSub[j].sGoToCue = "Q9";
  displaySub(j, 0, 0);
  settle();
  EXPECT_EQ(guiGetGadgetState(c), 0);
  EXPECT_EQ(aSub[j].sGoToCue, "Q9");

  // Q2 chosen, the show's next Go runs Q1: the cue list moves to Q2 and plays it.
  pick(c, "Q2  Q2 tone");
  ASSERT_EQ(aSub[j].sGoToCue, "Q2");
  jixtest::closeEditorWindow();
  ASSERT_EQ(gnCueToGo, q1);
  go();
  run(200);
  EXPECT_EQ(aCue[q2].nCueState, PLAY);
  EXPECT_EQ(gnCueToGo, q2 + 1);
}

TEST_F(EditorGoToEnable, InAOneCueProductionTheGoToOffersNoTarget) {
  const int q1 = addCue("Q1");
  addSub(q1, "G");
  openEditorOnCue(q1);
  EXPECT_EQ(entries(gWQG.cboCueToGoTo), std::vector<std::string>{""});
}

TEST_F(EditorGoToEnable, EnableDisableRowsAreChosenWithTheirActionsAndDescribed) {
  const int q1 = addCue("Q1");
  const int j = addSub(q1, "J");
  aCue[q1].sDescr = aSub[j].sSubDescr = "Switch";
  const int q2 = cueOf("Q2", 400);
  const int q3 = cueOf("Q3", 400, 100000);
  const int q4 = cueOf("Q4", 400, 200000);
  const int q5 = addCue("Q5");
  addSub(q5, "J");  // a cue that itself switches cues is never offered
  aCue[q5].sDescr = "Other switch";
  const int q6 = cueOf("Q6", 400, 300000);
  openEditorOnCue(q1);
  keepDefaultDescriptions(j);
  const std::vector<std::string> offered = {"", "Q2  Q2 tone", "Q3  Q3 tone", "Q4  Q4 tone", "Q6  Q6 tone"};
  for (int n = 0; n < JIX_WQJ_RANGES; n++) {
    EXPECT_EQ(entries(gWQJ.cboFirstCue[n]), offered) << n;
    EXPECT_EQ(entries(gWQJ.cboLastCue[n]), offered) << n;
    EXPECT_EQ(getOwnState(gWQJ.optEnable[n]), 1) << n;
    EXPECT_EQ(getOwnState(gWQJ.optDisable[n]), 0) << n;
  }

  pick(gWQJ.cboFirstCue[0], "Q2  Q2 tone");
  pick(gWQJ.cboLastCue[0], "Q4  Q4 tone");
  pick(gWQJ.cboFirstCue[1], "Q6  Q6 tone");
  const int nGroups = grUndo.nUndoGroupPtr;
  clickOption(gWQJ.optDisable[1]);
  EXPECT_EQ(aSub[j].aEDCueItem[0].sEDCueFirst, "Q2");
  EXPECT_EQ(aSub[j].aEDCueItem[0].sEDCueLast, "Q4");
  EXPECT_EQ(aSub[j].aEDCueItem[1].sEDCueFirst, "Q6");
  EXPECT_EQ(aSub[j].aEDCueItem[1].nEDAction, 1);
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups + 1);
  for (int n = 0; n < 3; n++) {
    EXPECT_EQ(getOwnState(gWQJ.optEnable[n]), n == 1 ? 0 : 1) << "each row keeps its own choice: " << n;
    EXPECT_EQ(getOwnState(gWQJ.optDisable[n]), n == 1 ? 1 : 0) << n;
  }
  EXPECT_EQ(aSub[j].sSubDescr, "Enable Q2 - Q4, Disable Q6");
  EXPECT_EQ(guiGetGadgetText(gWQJ.txtSubDescr), "Enable Q2 - Q4, Disable Q6");
  EXPECT_TRUE(gridShows("Enable Q2 - Q4, Disable Q6"));
  picture("editor-enable-disable-rows.png");

  clickOption(gWQJ.optEnable[0]);
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups + 1) << "the option already set records nothing";
  undo();
  EXPECT_EQ(aSub[j].aEDCueItem[1].nEDAction, 0);
  EXPECT_EQ(getOwnState(gWQJ.optEnable[1]), 1);
  redo();
  EXPECT_EQ(aSub[j].aEDCueItem[1].nEDAction, 1);
  EXPECT_EQ(getOwnState(gWQJ.optDisable[1]), 1);

  pick(gWQJ.cboFirstCue[1], "");
  EXPECT_EQ(aSub[j].aEDCueItem[1].sEDCueFirst, "");
  EXPECT_EQ(aSub[j].sSubDescr, "Enable Q2 - Q4") << "an emptied row names nothing";
  undo();
  EXPECT_EQ(aSub[j].aEDCueItem[1].sEDCueFirst, "Q6");
  EXPECT_EQ(shown(gWQJ.cboFirstCue[1]), "Q6  Q6 tone");

  // The show's Go on Q1 switches the cues chosen for the run.
  jixtest::closeEditorWindow();
  ASSERT_EQ(gnCueToGo, q1);
  go();
  run(200);
  EXPECT_EQ(aSub[j].nSubState, DONE);
  EXPECT_TRUE(aCue[q2].bCueCurrentlyEnabled && aCue[q3].bCueCurrentlyEnabled && aCue[q4].bCueCurrentlyEnabled);
  EXPECT_FALSE(aCue[q6].bCueCurrentlyEnabled);
}

// A range stored with a cue the lists do not offer (one that has since been
// given a cue switch of its own) shows no choice but keeps its label: the
// description still names it, and leaving the sub-cue finds no fault.
TEST_F(EditorGoToEnable, ARangeOfACueNoLongerOfferedKeepsItsLabelAndPasses) {
  const int q1 = addCue("Q1");
  const int j = addSub(q1, "J");
  aCue[q1].sDescr = aSub[j].sSubDescr = "Switch";
  const int q2 = cueOf("Q2", 400);
  const int q3 = addCue("Q3");
  addSub(q3, "J");
  aCue[q3].sDescr = "Other switch";
  aSub[j].aEDCueItem[0] = {"Q2", "Q3", 1};
  aSub[j].aEDCueItem[1] = {"Q3", "", 0};
  openEditorOnCue(q1);
  EXPECT_EQ(shown(gWQJ.cboFirstCue[0]), "Q2  Q2 tone");
  EXPECT_EQ(shown(gWQJ.cboLastCue[0]), "(none)");
  EXPECT_EQ(shown(gWQJ.cboFirstCue[1]), "(none)");
  EXPECT_EQ(WQJ_buildEnableDisableDesc(j), "Disable Q2 - Q3, Enable Q3");
  EXPECT_EQ(leaveFor(q2), "") << "a label the lists do not offer is no fault";
  EXPECT_EQ(aSub[j].aEDCueItem[0].sEDCueLast, "Q3");
  EXPECT_EQ(aSub[j].aEDCueItem[1].sEDCueFirst, "Q3");
}

// Each broken rule of the two panels: one box with its text, the editor
// kept on the sub-cue and the focus on the field at fault.
TEST_F(EditorGoToEnable, EachBrokenRuleGivesOneBoxWithTheFocusOnItsField) {
  const int q1 = addCue("Q1");
  const int g = addSub(q1, "G");
  aCue[q1].sDescr = aSub[g].sSubDescr = "Jump";
  const int q2 = addCue("Q2");
  const int e = addSub(q2, "J");
  aCue[q2].sDescr = aSub[e].sSubDescr = "Switch";
  cueOf("Q3", 400);
  cueOf("Q4", 400, 100000);
  const int q5 = cueOf("Q5", 400, 200000);
  aSub[g].sGoToCue = "Q3";
  openEditorOnCue(q1);
  struct tyRule {
    const char* sRule;
    int nCue;
    std::function<void()> fnBreak;
    std::string sText;
    std::function<int()> fnGadget;
  };
  const tyRule aRule[] = {
      {"no go-to target", q1, [&] { aSub[g].sGoToCue = ""; }, "Go To Cue must be entered",
       [] { return gWQG.cboCueToGoTo; }},
      {"a last cue without a first", q2,
       [&] { aSub[e].aEDCueItem[2] = {"", "Q3", 0}; },
       "Last Cue in Range (Q3) must be blank if First Cue in Range () is blank", [] { return gWQJ.cboLastCue[2]; }},
      {"a range that runs backwards", q2,
       [&] { aSub[e].aEDCueItem[0] = {"Q4", "Q3", 1}; },
       "Last Cue in Range (Q3) cannot be a cue before First Cue in Range (Q4)", [] { return gWQJ.cboLastCue[0]; }},
  };
  for (const tyRule& r : aRule) {
    SCOPED_TRACE(r.sRule);
    aSub[g].sGoToCue = "Q3";
    for (tyEDCueItem& x : aSub[e].aEDCueItem) x = {};
    aSub[e].aEDCueItem[0] = {"Q3", "Q3", 0};  // one cue for a range is valid
    clickNode(aCue[r.nCue].nNodeKey);
    ASSERT_EQ(nEditCuePtr, r.nCue);
    r.fnBreak();
    EXPECT_EQ(leaveFor(q5), "Validation Error\t" + r.sText + "\n");
    EXPECT_EQ(nEditCuePtr, r.nCue) << "kept on the sub-cue";
    EXPECT_EQ(guiGetActiveGadget(WET), r.fnGadget()) << getGadgetName(guiGetActiveGadget(WET)) << " " << getGadgetName(r.fnGadget());
    aSub[g].sGoToCue = "Q3";
    for (tyEDCueItem& x : aSub[e].aEDCueItem) x = {};
    aSub[e].aEDCueItem[0] = {"Q3", "Q3", 0};
    EXPECT_EQ(leaveFor(q5), "") << "mended, it is left";
  }
}

TEST_F(EditorGoToEnable, TheDefaultDescriptionNamesEachRangeWithOneWordPerRunOfActions) {
  const int q = addCue("Q0");
  const int j = addSub(q, "J");
  for (const char* s : {"Q1", "Q2", "Q3", "Q5", "Q7", "Q9", "Q10"}) addCue(s);
  const struct {
    std::vector<tyEDCueItem> rows;
    const char* sText;
  } aCase[] = {
      {{{"Q1", "Q5", 0}, {"Q7", "", 0}, {"Q9", "Q10", 1}}, "Enable Q1 - Q5, Q7, Disable Q9 - Q10"},
      {{{"Q3", "", 1}}, "Disable Q3"},
      {{{"Q1", "", 0}, {"Q2", "", 1}, {"Q3", "", 0}}, "Enable Q1, Disable Q2, Enable Q3"},
      {{{"Q8", "Q9", 0}, {"Q2", "Q8", 1}}, "Disable Q2"},  // no first cue: nothing; no last cue: dropped
      {{{"", "Q2", 0}}, ""},
  };
  for (const auto& c : aCase) {
    for (tyEDCueItem& x : aSub[j].aEDCueItem) x = {};
    for (size_t r = 0; r < c.rows.size(); r++) aSub[j].aEDCueItem[r] = c.rows[r];
    EXPECT_EQ(WQJ_buildEnableDisableDesc(j), c.sText);
  }
}

}  // namespace

// A go-to just added has no target and no description; its cue, following
// it, takes the first target's text. Undo gives both back their empty text.
TEST_F(EditorGoToEnable, UndoingTheFirstTargetTakesTheCuesDescriptionBackToo) {
  const int q1 = addCue("Q1");
  const int j = addSub(q1, "G");
  cueOf("Q2", 400);
  openEditorOnCue(q1);
  keepDefaultDescriptions(j);
  ASSERT_EQ(aSub[j].sSubDescr, "");
  ASSERT_EQ(aCue[q1].sDescr, "");
  pick(gWQG.cboCueToGoTo, "Q2  Q2 tone");
  EXPECT_EQ(aCue[q1].sDescr, "Go to Q2 (Q2 tone)");
  undo();
  EXPECT_EQ(aSub[j].sGoToCue, "");
  EXPECT_EQ(aSub[j].sSubDescr, "");
  EXPECT_EQ(aCue[q1].sDescr, "") << "the cue's description is put back with its sub-cue's";
  EXPECT_FALSE(gridShows("Go to Q2 (Q2 tone)"));
  redo();
  EXPECT_EQ(aCue[q1].sDescr, "Go to Q2 (Q2 tone)");
  EXPECT_TRUE(gridShows("Go to Q2 (Q2 tone)"));
}
