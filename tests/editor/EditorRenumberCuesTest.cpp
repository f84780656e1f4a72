// Renumbering cues through the editor's menu, offscreen on a running
// production: the proposal "View Changes" works out (labels shifted onto each
// other, clashes skipped, the label arithmetic), the range chosen in the
// combo boxes or the grid, the refusals with their texts, and OK relabelling
// the cues with every reference that names them, as one undo group, after
// which the consistency check passes and Undo puts everything back.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "EditorShow.h"
#include "mainwin/FileCommands.h"
#include "playback/GoControl.h"
#include "prodeditor/fmLabelChange.h"
#include "startup/StartUpPhases.h"

using namespace editortest;

namespace {

// A reference to a cue held by one of the referring cues, and the cue (by
// its index) it names.
struct tyRef {
  const char* sWhat;
  std::function<std::string()> label;
  int nTarget;
};

class EditorRenumber : public EditorShow {
 protected:
  // Five tone cues labelled aLabels, then R1..R7 that name them: R1 starts
  // after the first, R2 changes the level of the second, R3 stops the third,
  // R4 goes to the fourth, R5 calls the fifth, R6 sets the position of the
  // first, R7 enables the second to the fourth. The editor is opened on the
  // first cue.
  void build(const std::vector<std::string>& aLabels) {
    for (size_t i = 0; i < aLabels.size(); ++i) cueOf(aLabels[i], 200, static_cast<int64_t>(i) * 10000);
    const int r1 = cueOf("R1", 200, 90000);
    aCue[r1].nActivationMethod = JIX_ACT_AUTO;
    aCue[r1].sAutoActCue = aLabels[0];
    aCue[r1].nAutoActPosn = 2;
    addLevelChange(addCue("R2"), aLabels[1], "-6", 500, 2);
    tySub& s = aSub[addSub(addCue("R3"), "S")];
    s.nSFRCueType[0] = 12;
    s.nSFRAction[0] = 1;
    s.sSFRCue[0] = aLabels[2];
    aSub[addSub(addCue("R4"), "G")].sGoToCue = aLabels[3];
    aSub[addSub(addCue("R5"), "Q")].sCallCue = aLabels[4];
    aCue[5].nActivationMethod = JIX_ACT_CALL_CUE;
    tySub& t = aSub[addSub(addCue("R6"), "T")];
    t.sSetPosCue = aLabels[0];
    t.nSetPosTime = 100;
    tySub& j = aSub[addSub(addCue("R7"), "J")];
    j.aEDCueItem[0].sEDCueFirst = aLabels[1];
    j.aEDCueItem[0].sEDCueLast = aLabels[3];
    for (int c = 7; c <= gnLastCue; ++c) aCue[c].sDescr = aCue[c].sCue + " refers";
    openEditorOnCue(1);
  }
  void TearDown() override {
    WLC_Form_Unload();
    EditorShow::TearDown();
  }

  static std::vector<tyRef> references() {
    const auto sub = [](const char* sCue) -> tySub& { return aSub[aCue[getCuePtr(sCue)].nFirstSubIndex]; };
    return {
        {"auto-start", [] { return aCue[getCuePtr("R1")].sAutoActCue; }, 1},
        {"level change", [=] { return sub("R2").sLCCue; }, 2},
        {"stop", [=] { return sub("R3").sSFRCue[0]; }, 3},
        {"go-to", [=] { return sub("R4").sGoToCue; }, 4},
        {"call", [=] { return sub("R5").sCallCue; }, 5},
        {"set position", [=] { return sub("R6").sSetPosCue; }, 1},
        {"enable first", [=] { return sub("R7").aEDCueItem[0].sEDCueFirst; }, 2},
        {"enable last", [=] { return sub("R7").aEDCueItem[0].sEDCueLast; }, 4},
    };
  }
  static std::vector<std::string> labels() {
    std::vector<std::string> a;
    for (int c = 1; c <= gnLastCue; ++c) a.push_back(aCue[c].sCue);
    return a;
  }
  // Every reference names, by label, the cue it named before.
  static void expectReferencesFollow(const char* sWhen) {
    SCOPED_TRACE(sWhen);
    for (const tyRef& r : references()) {
      EXPECT_EQ(r.label(), aCue[r.nTarget].sCue) << r.sWhat;
      EXPECT_EQ(getCuePtr(r.label()), r.nTarget) << r.sWhat;
    }
    EXPECT_EQ(aSub[aCue[getCuePtr("R2")].nFirstSubIndex].nLCCuePtr, 2);
    for (int c = 1; c <= 5; ++c)
      for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) EXPECT_EQ(aSub[j].sCue, aCue[c].sCue);
    EXPECT_TRUE(sanityCheck());
  }

  void openRenumber() {
    chooseMenu(WET, WET_mnuRenumberCues);
    ASSERT_TRUE(guiIsWindow(WLC)) << takeBoxes();
  }
  static void setRange(int nFirst, int nLast) {
    guiSetGadgetState(gWLC.cboStartCue, nFirst);
    guiSetGadgetState(gWLC.cboEndCue, nLast);
    settle();
  }
  // A field typed into, then left for the label field.
  static void type(int nGadget, const std::string& sText) {
    guiSetActiveGadget(nGadget);
    settle();
    guiSetGadgetText(nGadget, sText);
    settle();
    guiSetActiveGadget(nGadget == gWLC.txtCueLabel ? gWLC.txtRenumberIncrement : gWLC.txtCueLabel);
    settle();
  }
  static void click(int nGadget) {
    guiInjectClick(nGadget, 4, 4);
    settle();
  }
  // The range, first label and increment entered, then "View Changes".
  static void propose(int nFirst, int nLast, const std::string& sLabel, const std::string& sIncrement) {
    setRange(nFirst, nLast);
    type(gWLC.txtCueLabel, sLabel);
    type(gWLC.txtRenumberIncrement, sIncrement);
    click(gWLC.btnViewChanges);
  }
  static std::vector<std::string> gridColumn(int nCol) {
    std::vector<std::string> a;
    for (int r = 0; r < guiCountGadgetItems(gWLC.grdPreview); ++r) a.push_back(guiGetGadgetItemText(gWLC.grdPreview, r, nCol));
    return a;
  }
  static std::vector<int> selectedRows() {
    std::vector<int> a;
    for (int r = 0; r < guiCountGadgetItems(gWLC.grdPreview); ++r)
      if (guiGetGadgetItemState(gWLC.grdPreview, r) & GUI_ITEM_SELECTED) a.push_back(r);
    return a;
  }
};

using tyLabels = std::vector<std::string>;

TEST_F(EditorRenumber, ShiftedLabelsRewriteEveryReferenceOntoTheRightCueAsOneUndoGroup) {
  build({"10", "20", "30", "40", "50"});
  const tyLabels aBefore = labels();
  openRenumber();
  EXPECT_EQ(guiGetWindowTitle(WLC), "Renumber Cues");
  EXPECT_EQ(gridColumn(0), (tyLabels{"10", "20", "30", "40", "50", "R1", "R2", "R3", "R4", "R5", "R6", "R7"}));
  EXPECT_EQ(gridColumn(1), gridColumn(0)) << "the proposal starts with every label kept";
  EXPECT_EQ(guiGetGadgetItemText(gWLC.grdPreview, 0, 2), "Audio File");
  EXPECT_EQ(guiGetGadgetItemText(gWLC.grdPreview, 6, 2), "Level Change");
  EXPECT_EQ(guiGetGadgetItemText(gWLC.grdPreview, 6, 3), "R2 refers");
  EXPECT_EQ(guiGetGadgetItemText(gWLC.cboStartCue, 0), "10  10 tone");
  EXPECT_EQ(guiGetGadgetState(gWLC.cboEndCue), 11) << "the whole list is chosen at first";

  propose(0, 4, "20", "10");
  EXPECT_EQ(gridColumn(1), (tyLabels{"20", "30", "40", "50", "60", "R1", "R2", "R3", "R4", "R5", "R6", "R7"}));
  EXPECT_EQ(selectedRows(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(labels(), aBefore) << "View Changes changes no cue";
  EXPECT_TRUE(guiSaveWindowPNG(WLC, jixtest::artefactDir() + "/renumber-cues.png"));
  EXPECT_EQ(takeBoxes(), "");

  const int nGroupsBefore = grUndo.nUndoGroupPtr;
  click(gWLC.btnOK);
  settleAfter(100);
  EXPECT_FALSE(guiIsWindow(WLC));
  EXPECT_EQ(labels(), (tyLabels{"20", "30", "40", "50", "60", "R1", "R2", "R3", "R4", "R5", "R6", "R7"}));
  expectReferencesFollow("after OK");
  EXPECT_EQ(aCue[1].sValidatedCue, "20");
  EXPECT_EQ(guiGetGadgetText(gWEC.txtCue), "20") << "the editor shows its cue again with the new label";
  ASSERT_EQ(grUndo.nUndoGroupPtr, nGroupsBefore + 1) << "one undo group";
  EXPECT_EQ(gaUndoGroup[static_cast<size_t>(grUndo.nUndoGroupPtr)].nAction, JIX_UNDO_ACTION_RENUMBER_CUES);
  EXPECT_TRUE(gridShows("60")) << "the main cue grid shows the new label";
  EXPECT_EQ(takeBoxes(), "");

  undo();
  EXPECT_EQ(labels(), aBefore) << "one undo puts every label back";
  expectReferencesFollow("after Undo");
  redo();
  EXPECT_EQ(labels()[4], "60");
  expectReferencesFollow("after Redo");
}

TEST_F(EditorRenumber, RenumberingOneToFiveFromTenByTen) {
  build({"1", "2", "3", "4", "5"});
  openRenumber();
  propose(0, 4, "10", "10");
  click(gWLC.btnOK);
  settleAfter(100);
  EXPECT_EQ(labels(), (tyLabels{"10", "20", "30", "40", "50", "R1", "R2", "R3", "R4", "R5", "R6", "R7"}));
  expectReferencesFollow("after OK");
}

// A cue listed to have its settings saved is named in the Save Settings
// menu by its new label, and by its old one again after Undo.
TEST_F(EditorRenumber, TheSaveSettingsMenuNamesARenumberedCueByItsNewLabel) {
  build({"1", "2", "3", "4", "5"});
  addToSaveSettings(2);  // as a fader moved on its panel lists it
  setSaveSettings();
  ASSERT_TRUE(guiIsMenu(WMN_mnuSaveSettings));
  auto shown = [] { return guiGetMenuItemText(WMN_mnuSaveSettings, WMN_mnuSaveSettingsCue_00); };
  ASSERT_EQ(shown(), "Save Settings 2");
  openRenumber();
  propose(0, 4, "10", "10");
  click(gWLC.btnOK);
  settleAfter(100);
  ASSERT_EQ(aCue[2].sCue, "20");
  EXPECT_EQ(shown(), "Save Settings 20");
  undo();
  ASSERT_EQ(aCue[2].sCue, "2");
  EXPECT_EQ(shown(), "Save Settings 2");
  clearSaveSettings();
}

// A cue made in the editor after the load is a record of its own beside the
// cues read from the file, with an id none of them has: a renumbering of
// them all is undone for every one of them.
TEST_F(EditorRenumber, ACuePastedAfterTheLoadIsUndoneWithTheOthers) {
  gnNextCueId = 200000;  // where the start-up puts the record-id counters
  gnNextSubId = 300000;
  gnNextAudId = 400000;
  build({"1", "2", "3", "4", "5"});
  select("1");
  side(kCopy);
  select("R7");
  side(kPaste);
  ASSERT_EQ(gnLastCue, 13) << takeBoxes();
  std::set<int> aCueIds, aSubIds;
  for (int c = 1; c <= gnLastCue; ++c) aCueIds.insert(aCue[c].nCueId);
  for (int j = 1; j <= gnLastSub; ++j) aSubIds.insert(aSub[j].nSubId);
  EXPECT_EQ(aCueIds.size(), static_cast<size_t>(gnLastCue)) << "every cue has an id of its own";
  EXPECT_EQ(aSubIds.size(), static_cast<size_t>(gnLastSub)) << "every sub-cue has an id of its own";
  const tyLabels aBefore = labels();
  openRenumber();
  propose(0, 12, "100", "1");
  click(gWLC.btnOK);
  settleAfter(100);
  ASSERT_EQ(labels()[0], "100") << takeBoxes();
  ASSERT_EQ(labels()[12], "112");
  undo();
  EXPECT_EQ(labels(), aBefore) << "one Undo gives every cue its label back";
  EXPECT_TRUE(sanityCheck());
  redo();
  EXPECT_EQ(labels()[12], "112");
  EXPECT_TRUE(sanityCheck());
}

// The proposals of "View Changes": rows outside the range keep their labels.
TEST_F(EditorRenumber, ViewChangesWorksOutTheLabels) {
  build({"10", "20", "30", "40", "50"});
  openRenumber();
  const struct {
    int nFirst, nLast;
    const char *sLabel, *sIncrement;
    tyLabels aFirstFive;
  } cases[] = {
      {0, 1, "29", "1", {"29", "31", "30", "40", "50"}},   // 30 is used outside the range
      {0, 1, "Q1.5", "10", {"Q1.5", "Q1.15", "30", "40", "50"}},
      {0, 1, "Q5A", "10", {"Q5A", "Q15", "30", "40", "50"}},
      {0, 2, "A", "", {"A", "B", "C", "40", "50"}},         // no increment: 1; no digit: the next letter
      {2, 4, "2A", "1", {"10", "20", "2A", "3", "4"}},
      {3, 4, "Z", "5", {"10", "20", "30", "Z", "AA"}},
      {0, 1, " 7 ", "1", {"7", "8", "30", "40", "50"}},    // the blanks around it dropped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sLabel);
    click(gWLC.btnReset);
    propose(c.nFirst, c.nLast, c.sLabel, c.sIncrement);
    tyLabels aShown = gridColumn(1);
    aShown.resize(5);
    EXPECT_EQ(aShown, c.aFirstFive);
    EXPECT_EQ(gridColumn(1)[5], "R1");
  }
  EXPECT_EQ(takeBoxes(), "");
}

// A label skipped for a clash outside the range may be the cue's own: it is
// free for that cue, which gives it up for nothing else.
TEST_F(EditorRenumber, ACueKeepsItsOwnLabelWhenTheOneBeforeItIsTaken) {
  build({"5", "7", "6", "8", "50"});
  openRenumber();
  propose(0, 1, "5", "1");   // 6 is taken outside the range; 7 is the second cue's own
  tyLabels aShown = gridColumn(1);
  aShown.resize(4);
  EXPECT_EQ(aShown, (tyLabels{"5", "7", "6", "8"}));
  EXPECT_EQ(takeBoxes(), "");
}

// Each refusal shows its text under the window's title and leaves the proposal as it was.
TEST_F(EditorRenumber, InputsThatCannotBeUsedAreRefusedWithTheirText) {
  build({"10", "20", "30", "40", "50"});
  grProd.bLabelsUCase = false;   // the label field takes lower case as typed
  openRenumber();
  propose(0, 1, "11", "1");
  const tyLabels aProposal = gridColumn(1);
  ASSERT_EQ(aProposal[1], "12");
  const struct {
    int nFirst, nLast;
    const char* sLabel;
    const char* sBox;
  } cases[] = {
      {3, 1, "5", "Renumber Cues\t'Stop renumbering' cue cannot be before 'Start renumbering' cue"},
      {0, 1, "", "Renumber Cues\tNew cue number for the first cue to be renumbered must be entered"},
      {0, 1, "r3", "Renumber Cues\tr3 already in use"},   // R3 is outside the range
      {0, 2, "40", "Renumber Cues\t40 already in use"},
      // Blanks typed around the label are not part of it, as in the cue's own label field.
      {0, 1, "   ", "Renumber Cues\tNew cue number for the first cue to be renumbered must be entered"},
      {0, 2, "40 ", "Renumber Cues\t40 already in use"},
      {0, 1, " r3", "Renumber Cues\tr3 already in use"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sBox);
    setRange(c.nFirst, c.nLast);
    type(gWLC.txtCueLabel, c.sLabel);
    click(gWLC.btnViewChanges);
    EXPECT_EQ(takeBoxes(), std::string(c.sBox) + "\n");
    EXPECT_EQ(gridColumn(1), aProposal);
  }
  // An increment that is not above 0 fails the field, yet View Changes uses 1.
  setRange(0, 1);
  type(gWLC.txtCueLabel, "7");
  for (const char* sIncrement : {"0", "abc", "-3"}) {
    SCOPED_TRACE(sIncrement);
    type(gWLC.txtRenumberIncrement, sIncrement);
    EXPECT_EQ(takeBoxes(), "Renumber Cues\tRenumbering increment must be greater than 0\n");
    click(gWLC.btnViewChanges);
    takeBoxes();
    EXPECT_EQ(gridColumn(1)[1], "8");
  }
  type(gWLC.txtRenumberIncrement, "3");
  EXPECT_EQ(takeBoxes(), "") << "a usable increment passes";
}

TEST_F(EditorRenumber, OKWithoutAChangeClosesWithoutAnUndoGroup) {
  build({"10", "20", "30", "40", "50"});
  const int nGroupsBefore = grUndo.nUndoGroupPtr;
  int nGridBefore = 0;
  for (bool bReset : {false, true}) {
    SCOPED_TRACE(bReset ? "after Reset" : "without View Changes");
    openRenumber();
    EXPECT_NE(gWLC.grdPreview, nGridBefore) << "a closed window is built anew";
    nGridBefore = gWLC.grdPreview;
    if (bReset) {
      propose(0, 4, "100", "1");
      ASSERT_EQ(gridColumn(1)[0], "100");
      click(gWLC.btnReset);
      EXPECT_EQ(gridColumn(1), gridColumn(0));
    }
    click(gWLC.btnOK);
    EXPECT_FALSE(guiIsWindow(WLC));
    EXPECT_EQ(labels()[0], "10");
    EXPECT_EQ(grUndo.nUndoGroupPtr, nGroupsBefore);
  }
}

// A default description names its target by label: the level change's and
// the go-to's descriptions, and those of their cues, follow the target's new
// label, after a renumbering and after a label typed into the cue's field;
// Undo takes them back with the labels. A description of the operator's own
// is kept as it was.
TEST_F(EditorRenumber, DefaultDescriptionsFollowTheirTargetsNewLabel) {
  const int q1 = cueOf("10", 200), q2 = cueOf("20", 200, 10000), q3 = cueOf("30", 200, 20000);
  const int r2 = addCue("R2");
  const int j2 = addLevelChange(r2, "20", "-6", 500, 2);
  const int r4 = addCue("R4");
  const int j4 = addSub(r4, "G");
  aSub[j4].sGoToCue = "30";
  const int r5 = addCue("R5");
  const int j5 = addSub(r5, "G");
  aSub[j5].sGoToCue = "30";
  for (int j : {j2, j4}) aSub[j].bDefaultSubDescr = true;
  for (int c : {r2, r4}) aCue[c].bDefaultDescr = true;
  aSub[j5].bDefaultSubDescr = false;
  aSub[j5].sSubDescr = aCue[r5].sDescr = "Back to the storm";
  openEditorOnCue(q1);
  for (int j : {j2, j4}) {
    setDefaultSubDescr(j, false);
    setDefaultCueDescr(aSub[j].nCueIndex, j);
  }
  ASSERT_EQ(aSub[j2].sSubDescr, "Change level of 20 (20 tone)");
  ASSERT_EQ(aCue[r4].sDescr, "Go to 30 (30 tone)");
  (void)q2;
  (void)q3;
  const auto expectDescriptions = [&](const std::string& sLevel, const std::string& sGoTo) {
    EXPECT_EQ(aSub[j2].sSubDescr, "Change level of " + sLevel);
    EXPECT_EQ(aCue[r2].sDescr, "Change level of " + sLevel);
    EXPECT_EQ(aSub[j4].sSubDescr, "Go to " + sGoTo);
    EXPECT_EQ(aCue[r4].sDescr, "Go to " + sGoTo);
    EXPECT_EQ(aSub[j5].sSubDescr, "Back to the storm") << "the operator's own";
    EXPECT_EQ(aCue[r5].sDescr, "Back to the storm");
  };

  openRenumber();
  propose(0, 2, "100", "100");
  click(gWLC.btnOK);
  settleAfter(100);
  ASSERT_EQ(aCue[q2].sCue, "200");
  expectDescriptions("200 (20 tone)", "300 (30 tone)");
  const std::vector<std::string> aTree = treeTexts();
  EXPECT_NE(std::find(aTree.begin(), aTree.end(), "R2 Change level of 200 (20 tone)"), aTree.end()) << "its node";
  for (const char* sDescr : {"Change level of 200 (20 tone)", "Go to 300 (30 tone)"})
    EXPECT_TRUE(gridShows(sDescr)) << "the main cue grid shows the rows kept with their new descriptions: " << sDescr;
  undo();
  expectDescriptions("20 (20 tone)", "30 (30 tone)");
  redo();
  expectDescriptions("200 (20 tone)", "300 (30 tone)");

  // The label typed into the cue's own field.
  select("300");
  typeInto(gWEC.txtCue, "35");
  ASSERT_EQ(aCue[q3].sCue, "35");
  expectDescriptions("200 (20 tone)", "35 (30 tone)");
  undo();
  ASSERT_EQ(aCue[q3].sCue, "300");
  expectDescriptions("200 (20 tone)", "300 (30 tone)");
  EXPECT_EQ(takeBoxes(), "");
}

// Esc closes the window as Cancel does, from its text field and from its
// grid: the changes viewed are not made, and the editor has the focus again.
TEST_F(EditorRenumber, EscClosesTheWindowAsCancelDoes) {
  build({"10", "20", "30", "40", "50"});
  const tyLabels aBefore = labels();
  const int nGroupsBefore = grUndo.nUndoGroupPtr;
  constexpr int kVkEscape = 0x1B;
  for (const bool bInGrid : {false, true}) {
    SCOPED_TRACE(bInGrid ? "the grid focused" : "the label field focused");
    openRenumber();
    propose(0, 4, "100", "1");
    ASSERT_EQ(gridColumn(1)[0], "100");
    const int g = bInGrid ? gWLC.grdPreview : gWLC.txtCueLabel;
    guiSetActiveGadget(g);
    settle();
    guiInjectKey(g, kVkEscape, true);
    guiInjectKey(g, kVkEscape, false);
    settleAfter(100);
    EXPECT_FALSE(guiIsWindow(WLC)) << "Esc closes it";
    EXPECT_EQ(labels(), aBefore) << "nothing renumbered";
    EXPECT_EQ(grUndo.nUndoGroupPtr, nGroupsBefore);
    EXPECT_EQ(takeBoxes(), "");
  }
}

// The range follows the combo boxes, the rows selected in the grid and "Select All Cues".
TEST_F(EditorRenumber, TheRangeFollowsTheBoxesAndTheGridSelection) {
  build({"10", "20", "30", "40", "50"});
  openRenumber();
  EXPECT_EQ(selectedRows().size(), 12u) << "all rows at first";
  setRange(1, 3);
  EXPECT_EQ(selectedRows(), (std::vector<int>{1, 2, 3}));
  for (int r = 0; r < 12; ++r) guiSetGadgetItemState(gWLC.grdPreview, r, r == 4 || r == 6 || r == 8 ? GUI_ITEM_SELECTED : 0);
  tyGuiEvent ev;
  ev.kind = GUI_EVENT_GADGET;
  ev.window = WLC;
  ev.gadget = gWLC.grdPreview;
  ev.type = GUI_TYPE_CHANGE;
  guiPostEvent(ev);
  settle();
  EXPECT_EQ(guiGetGadgetState(gWLC.cboStartCue), 4);
  EXPECT_EQ(guiGetGadgetState(gWLC.cboEndCue), 8);
  EXPECT_EQ(selectedRows(), (std::vector<int>{4, 5, 6, 7, 8})) << "the rows between are taken in";
  click(gWLC.btnSelectAll);
  EXPECT_EQ(guiGetGadgetState(gWLC.cboStartCue), 0);
  EXPECT_EQ(guiGetGadgetState(gWLC.cboEndCue), 11);
  EXPECT_EQ(selectedRows().size(), 12u);
}

// A reference written in another case than its cue's label follows the cue,
// as every reference does, and Undo gives it back as it was written.
TEST_F(EditorRenumber, AReferenceInAnotherCaseFollowsAndComesBackWithUndo) {
  build({"A1", "A2", "A3", "A4", "A5"});
  const int j = aCue[getCuePtr("R4")].nFirstSubIndex;
  aSub[j].sGoToCue = "a4";
  openRenumber();
  propose(0, 4, "B1", "1");
  click(gWLC.btnOK);
  settleAfter(100);
  EXPECT_EQ(aSub[j].sGoToCue, "B4");
  undo();
  EXPECT_EQ(labels()[3], "A4");
  EXPECT_EQ(aSub[j].sGoToCue, "a4");
}

// The Standby Go button names the cue in standby by its label:
// its new one after a renumbering, its old one again after Undo, and one
// typed in the cue's own label field.
TEST_F(EditorRenumber, TheStandbyGoItemNamesTheStandbyCueByItsLabel) {
  build({"1", "2", "3", "4", "5"});
  setStandbyCue(2);
  updateScreenForCue(2, 1);  // as the cue to go in standby shows it
  settle();
  const auto shown = [] { return gaToolBarBtn[JIX_TBMB_STANDBY_GO].sCaption[0]; };
  ASSERT_EQ(shown(), "Standby\n2 - Go!");
  openRenumber();
  propose(0, 4, "10", "10");
  click(gWLC.btnOK);
  settleAfter(100);
  ASSERT_EQ(aCue[2].sCue, "20");
  EXPECT_EQ(shown(), "Standby\n20 - Go!");
  undo();
  ASSERT_EQ(aCue[2].sCue, "2");
  EXPECT_EQ(shown(), "Standby\n2 - Go!");
  select("2");
  typeInto(gWEC.txtCue, "2B");  // a label typed in the cue's own field
  select("1");
  ASSERT_EQ(aCue[2].sCue, "2B") << takeBoxes();
  EXPECT_EQ(shown(), "Standby\n2B - Go!");
}


// A stop cue whose rows name a sub-cue of a renumbered cue, a whole
// renumbered cue, a cue kept, and nothing (an empty row between them):
// after OK, Undo and Redo each row names its cue and sub-cue by label,
// number and reference, resolved to the right records; the empty row stays
// empty.
TEST_F(EditorRenumber, StopRowsFollowTheirCuesAndSubCuesThroughTheRenumberingAndItsUndo) {
  for (int i = 1; i <= 5; ++i) cueOf(std::to_string(i * 10), 200, i * 10000);
  const int j30b = addAudioSub(getCuePtr("30"), {indexTone("30b.wav", showtest::framesOf(200), 70000)});
  cueOf("R1", 200, 90000);
  const int qR8 = addCue("R8");
  aCue[qR8].sDescr = "R8 stops";
  tySub& s = aSub[addSub(qR8, "S")];
  s.nSFRAction[0] = 1;
  s.nSFRCueType[0] = 12;
  s.sSFRCue[0] = "30";
  s.nSFRSubNo[0] = aSub[j30b].nSubNo;
  s.nSFRSubRef[0] = aSub[j30b].nSubRef;
  s.nSFRAction[2] = 1;
  s.nSFRCueType[2] = 12;
  s.sSFRCue[2] = "50";
  s.nSFRAction[3] = 1;
  s.nSFRCueType[3] = 12;
  s.sSFRCue[3] = "R1";
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(1));
  const int q3 = getCuePtr("30"), qStop = getCuePtr("R8");
  const int j3b = aSub[aCue[q3].nFirstSubIndex].nNextSubIndex;
  ASSERT_GT(j3b, 0);
  ASSERT_EQ(aSub[j3b].nSubNo, 2);
  struct tyRow {
    const char* sWhat;
    int nRow;
    int nCue;  // the cue the row names, 0 none
    int nSubPtr;  // its sub-cue, -1 the whole cue
  };
  const tyRow kRows[] = {{"sub-cue of 30", 0, q3, j3b}, {"empty row", 1, 0, -1},
                         {"whole cue 50", 2, getCuePtr("50"), -1},   {"cue kept", 3, getCuePtr("R1"), -1}};
  const auto expectRowsFollow = [&](const char* sWhen) {
    SCOPED_TRACE(sWhen);
    const tySub& t = aSub[aCue[qStop].nFirstSubIndex];
    for (const tyRow& r : kRows) {
      SCOPED_TRACE(r.sWhat);
      const size_t u = static_cast<size_t>(r.nRow);
      EXPECT_EQ(t.sSFRCue[u], r.nCue ? aCue[r.nCue].sCue : "");
      if (r.nCue) {
        EXPECT_EQ(t.nSFRCuePtr[u], r.nCue);
      }
      EXPECT_EQ(t.nSFRSubNo[u], r.nSubPtr > 0 ? aSub[r.nSubPtr].nSubNo : -1);
      EXPECT_EQ(t.nSFRSubRef[u], r.nSubPtr > 0 ? aSub[r.nSubPtr].nSubRef : -1);
      if (r.nSubPtr > 0) {
        EXPECT_EQ(t.nSFRSubPtr[u], r.nSubPtr);
      }
    }
    EXPECT_TRUE(sanityCheck());
  };
  expectRowsFollow("as built");
  openRenumber();
  propose(0, 4, "20", "10");
  click(gWLC.btnOK);
  settleAfter(100);
  ASSERT_EQ(aCue[q3].sCue, "40") << takeBoxes();
  expectRowsFollow("after OK");
  undo();
  ASSERT_EQ(aCue[q3].sCue, "30");
  expectRowsFollow("after Undo");
  redo();
  ASSERT_EQ(aCue[q3].sCue, "40");
  expectRowsFollow("after Redo");
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace

// The "Cue Type" column names each cue by its first sub-cue, a stop by its
// action, and marks a cue that has more than one sub-cue.
TEST_F(EditorRenumber, TheCueTypeColumnNamesTheFirstSubCueAndMarksMore) {
  build({"10", "20", "30", "40", "50"});
  addSub(getCuePtr("R4"), "Q");
  openRenumber();
  const tyLabels aTypes = gridColumn(2);
  EXPECT_EQ(aTypes, (tyLabels{"Audio File", "Audio File", "Audio File", "Audio File", "Audio File", "Audio File",
                              "Level Change", "Stop", "Go To Cue +", "Call Cue", "Set Position", "Enable"}));
}

// Labels shifted onto each other while the first cue plays: each auto-start
// cue still follows the cue it followed.
TEST_F(EditorRenumber, AutoStartsFollowTheirCuesRenumberedWhileTheFirstPlays) {
  const int a = cueOf("A1", 1500);
  const int r = cueOf("R1", 1500, 10000);
  aCue[r].nActivationMethod = JIX_ACT_AUTO;
  aCue[r].sAutoActCue = "A1";
  aCue[r].nAutoActPosn = 2;
  const int s = cueOf("S1", 1500, 20000);
  aCue[s].nActivationMethod = JIX_ACT_AUTO;
  aCue[s].sAutoActCue = "R1";
  aCue[s].nAutoActPosn = 2;
  openEditorOnCue(a);
  go();
  run(300);
  ASSERT_GE(aCue[a].nCueState, JIX_CUE_STATE_PLAYING);
  openRenumber();
  propose(0, 2, "R1", "1");   // A1 R1 S1 become R1 R2 R3
  click(gWLC.btnOK);
  settleAfter(100);
  EXPECT_EQ(labels(), (tyLabels{"R1", "R2", "R3"}));
  EXPECT_EQ(aCue[r].sAutoActCue, "R1");
  EXPECT_EQ(aCue[s].sAutoActCue, "R2");
  run(1600);
  EXPECT_GE(aCue[r].nCueState, JIX_CUE_STATE_PLAYING) << "the second follows the first";
  EXPECT_LT(aCue[s].nCueState, JIX_CUE_STATE_PLAYING) << "the third waits for the second";
  run(1600);
  EXPECT_GE(aCue[s].nCueState, JIX_CUE_STATE_PLAYING) << "the third follows the second";
  EXPECT_EQ(takeBoxes(), "");
}
