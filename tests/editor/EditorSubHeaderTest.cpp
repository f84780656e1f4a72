// The sub-cue header's edits reach the running show: a relative start time
// and its mode chosen for a cue's second sub-cue are stored at once under
// undo and, once the editor is closed, a Go plays the second sub-cue that
// long after the event its mode names, heard to the sample; a description
// typed for a cue's first sub-cue is its tree node's text and becomes the
// cue's description in the main window's grid, and one Undo takes both away;
// a default description typed over and undone is the default one again.
#include <string>

#include "EditorShow.h"
#include "mainwin/CuePanelControl.h"
#include "ui/InterfaceUtils.h"
#include "windows/SubPanelFrame.h"

using namespace editortest;

namespace {

constexpr int kFPanel = 2;  // the audio-file panel's frame among the sub-cue panels

struct tyRelStart {
  const char* sName;
  int nMode;           // the start mode chosen
  const char* sTyped;  // the time typed
  int nTime;           // as stored, ms
  int64_t nHeardAtMs;  // the second sub-cue heard from, ms after the Go
};
void PrintTo(const tyRelStart& c, std::ostream* os) { *os << c.sName; }

class EditorSubHeader : public EditorShow {
protected:
  static const tySubPanelFrame& header() { return gaSubPanelFrame[kFPanel]; }
  // Q1 of two audio-file sub-cues of 300 ms, opened in the editor with the
  // node of sub-cue nSubNo clicked.
  int openOnSubCue(int nSubNo) {
    const int q = cueOf("Q1", 300);
    addAudioSub(q, {indexTone("second.wav", showtest::framesOf(300), 100000)});
    const int j2 = aSub[aCue[q].nFirstSubIndex].nNextSubIndex;
    aSub[j2].sSubDescr = "second";
    openEditorOnCue(q);
    const int j = nSubNo == 1 ? aCue[q].nFirstSubIndex : j2;
    clickNode(aSub[j].nNodeKey);
    EXPECT_EQ(nEditSubPtr, j);
    EXPECT_FALSE(guiGadgetHidden(header().cntSubHeader)) << "the header is shown";
    takeBoxes();
    return j;
  }
};

class EditorRelStart : public EditorSubHeader, public ::testing::WithParamInterface<tyRelStart> {};

TEST_P(EditorRelStart, TheSecondSubCueIsHeardThatLongAfterTheEventItsModeNames) {
  const tyRelStart& t = GetParam();
  const int j = openOnSubCue(2);
  const int nGroups = grUndo.nUndoGroupPtr;
  const int nItem = indexForComboBoxData(header().cboRelStartMode, t.nMode, -1);
  ASSERT_GE(nItem, 0);
  guiSetGadgetState(header().cboRelStartMode, nItem);
  settleAfter(60);
  EXPECT_EQ(aSub[j].nRelStartMode, t.nMode) << "stored at once";
  typeInto(header().txtRelStartTime, t.sTyped);
  EXPECT_EQ(aSub[j].nRelStartTime, t.nTime);
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups + 2) << "the mode and the time, each under undo";
  EXPECT_EQ(takeBoxes(), "");
  undo();
  EXPECT_EQ(aSub[j].nRelStartTime, JIX_TIME_NOT_SET);
  EXPECT_EQ(guiGetGadgetText(header().txtRelStartTime), "") << "the header shows what Undo brought back";
  EXPECT_EQ(aSub[j].nRelStartMode, t.nMode);
  redo();
  EXPECT_EQ(aSub[j].nRelStartTime, t.nTime);

  guiInjectCloseRequest(WET);
  settleAfter(400);
  ASSERT_FALSE(gbEditorOpen) << takeBoxes();
  run(grGeneralOptions.nDoubleClickTime + 20);
  const int64_t fGo = go();
  ASSERT_TRUE(reaches(1, JIX_CUE_STATE_COMPLETED, 3000)) << takeBoxes();
  run(60);
  const audiotest::tyWav w = heard();
  const int64_t fSecond = fGo + showtest::framesOf(t.nHeardAtMs);
  EXPECT_EQ(showtest::firstWrongIndex(w, 0, fGo, 0, showtest::framesOf(300)), -1) << "the first from the Go";
  for (int64_t f = fGo + showtest::framesOf(300); f < fSecond; f++)
    ASSERT_EQ(w.at(f, 0), 0.0f) << "nothing between, frame " << f - fGo;
  EXPECT_EQ(showtest::firstWrongIndex(w, 0, fSecond, 100000, showtest::framesOf(300)), -1) << "the second from its start";
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorRelStart,
                         ::testing::Values(tyRelStart{"AfterTheStartOfTheCue", 1, "0.5", 500, 500},
                                           tyRelStart{"AfterTheStartOfThePreviousSubCue", 2, "0.4", 400, 400},
                                           tyRelStart{"AfterTheEndOfThePreviousSubCue", 3, "0.1", 100, 400}),
                         [](const auto& info) { return std::string(info.param.sName); });

// Two files of one length that start with their cue play as one; the
// second sub-cue then set to start after the end of the first, with the
// editor still open on it: a Go in the main window plays the first, then
// the second from the first's end, nothing of it before.
TEST_F(EditorSubHeader, AModeChosenWithTheEditorStillOpenIsTheOneTheGoPlays) {
  const int j = openOnSubCue(2);
  const int k = aSub[j].nFirstAudIndex;
  ASSERT_GT(aAud[k].nLinkedToAudPtr, 0) << "the two files play as one";
  const auto goAndHear = [this](int64_t nSecondMs) {
    run(grGeneralOptions.nDoubleClickTime + 20);
    const int64_t fGo = go();
    ASSERT_TRUE(reaches(1, JIX_CUE_STATE_COMPLETED, 3000)) << takeBoxes();
    run(60);
    const audiotest::tyWav w = heard();
    const int64_t fSecond = fGo + showtest::framesOf(nSecondMs);
    EXPECT_EQ(showtest::firstWrongIndex(w, 0, fGo, 0, showtest::framesOf(300)), -1) << "the first from the Go";
    EXPECT_EQ(showtest::firstWrongIndex(w, 0, fSecond, 100000, showtest::framesOf(300)), -1) << "the second";
  };
  guiSetGadgetState(header().cboRelStartMode, indexForComboBoxData(header().cboRelStartMode, 3, -1));
  settleAfter(60);
  ASSERT_EQ(aSub[j].nRelStartMode, 3);
  EXPECT_LT(aAud[k].nLinkedToAudPtr, 0) << "no longer one with the first";
  ASSERT_TRUE(gbEditorOpen);
  ASSERT_NO_FATAL_FAILURE(goAndHear(300));
  EXPECT_EQ(takeBoxes(), "");
}

// The mode undone with the editor still open: the header shows the mode
// put back and the two files play as one again.
TEST_F(EditorSubHeader, AModeUndoneWithTheEditorStillOpenLinksTheFilesAgain) {
  const int j = openOnSubCue(2);
  const int k = aSub[j].nFirstAudIndex;
  ASSERT_GT(aAud[k].nLinkedToAudPtr, 0) << "the two files play as one";
  guiSetGadgetState(header().cboRelStartMode, indexForComboBoxData(header().cboRelStartMode, 3, -1));
  settleAfter(60);
  ASSERT_EQ(aSub[j].nRelStartMode, 3);
  ASSERT_LT(aAud[k].nLinkedToAudPtr, 0);
  undo();
  settleAfter(60);
  EXPECT_EQ(aSub[j].nRelStartMode, 0);
  EXPECT_EQ(guiGetGadgetState(header().cboRelStartMode), indexForComboBoxData(header().cboRelStartMode, 0, -1));
  EXPECT_GT(aAud[k].nLinkedToAudPtr, 0) << "one with the first again";
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(EditorSubHeader, TheFirstSubCuesDescriptionIsItsNodesTextAndTheCuesInTheGrid) {
  const int j = openOnSubCue(1);
  ASSERT_EQ(aCue[1].sDescr, "Q1 tone");
  aSub[j].sSubDescr = "Q1 tone";  // the cue's description follows its first sub-cue's
  clickNode(aCue[1].nNodeKey);
  clickNode(aSub[j].nNodeKey);
  const int nGroups = grUndo.nUndoGroupPtr;
  typeInto(header().txtSubDescr, "Thunder");
  EXPECT_EQ(aSub[j].sSubDescr, "Thunder");
  EXPECT_FALSE(aSub[j].bDefaultSubDescr);
  EXPECT_EQ(aCue[1].sDescr, "Thunder") << "the cue's description follows";
  bool bNode = false;
  for (const std::string& s : treeTexts()) bNode = bNode || s.find("Thunder") != std::string::npos;
  EXPECT_TRUE(bNode) << "the sub-cue's node shows it";
  settleAfter(100);
  EXPECT_TRUE(gridShows("Thunder")) << "the main window's grid shows the cue's new description";
  EXPECT_GT(grUndo.nUndoGroupPtr, nGroups);
  while (grUndo.nUndoGroupPtr > nGroups) undo();
  EXPECT_EQ(aSub[j].sSubDescr, "Q1 tone");
  EXPECT_EQ(aCue[1].sDescr, "Q1 tone");
  settleAfter(100);
  EXPECT_FALSE(gridShows("Thunder"));
  EXPECT_TRUE(gridShows("Q1 tone"));
  EXPECT_EQ(takeBoxes(), "");
}

// A description that was the default one, typed over and undone, is the
// default one again: it follows the sub-cue's content as before, and the
// production saved (after another edit) and opened again keeps it so.
TEST_F(EditorSubHeader, ADefaultDescriptionTypedOverAndUndoneIsTheDefaultOneAgain) {
  const int q = cueOf("Q1", 300);
  addAudioSub(q, {indexTone("second.wav", showtest::framesOf(300), 100000)});
  const int j = aCue[q].nFirstSubIndex, j2 = aSub[j].nNextSubIndex;
  aSub[j].sSubDescr = "Q1 tone";
  aSub[j].bDefaultSubDescr = true;
  openEditorOnCue(q);
  clickNode(aSub[j].nNodeKey);
  ASSERT_EQ(nEditSubPtr, j);
  takeBoxes();
  const int nGroups = grUndo.nUndoGroupPtr;
  typeInto(header().txtSubDescr, "Thunder");
  ASSERT_EQ(aSub[j].sSubDescr, "Thunder");
  EXPECT_FALSE(aSub[j].bDefaultSubDescr) << "typed over, no longer the default";
  ASSERT_GT(grUndo.nUndoGroupPtr, nGroups);
  while (grUndo.nUndoGroupPtr > nGroups) undo();
  ASSERT_EQ(aSub[j].sSubDescr, "Q1 tone");
  EXPECT_TRUE(aSub[j].bDefaultSubDescr) << "Undo brings back the default mark with the default text";
  redo();
  EXPECT_FALSE(aSub[j].bDefaultSubDescr) << "Redo takes it away again";
  undo();
  clickNode(aSub[j2].nNodeKey);
  typeInto(header().txtSubDescr, "Rain");
  ASSERT_EQ(aSub[j2].sSubDescr, "Rain");
  saveCloseAndReopen();
  const int k = aCue[1].nFirstSubIndex;
  EXPECT_EQ(aSub[k].sSubDescr, "Q1 tone");
  EXPECT_TRUE(aSub[k].bDefaultSubDescr) << "the saved production keeps the default mark";
  EXPECT_EQ(aSub[aSub[k].nNextSubIndex].sSubDescr, "Rain");
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace

namespace {

// A relative start typed for a cue's second sub-cue shows at once in the
// other information of that sub-cue's main-window panel, for a sub-cue
// without items too (whose panel the status refresh writes no text into).
class EditorRelStartShown : public EditorSubHeader, public ::testing::WithParamInterface<const char*> {};

TEST_P(EditorRelStartShown, OnTheSubCuesPanel) {
  const int q = cueOf("Q1", 300);
  const int j = addSub(q, GetParam());
  aSub[j].sSubDescr = "second";
  openEditorOnCue(q);
  clickNode(aSub[j].nNodeKey);
  ASSERT_EQ(nEditSubPtr, j);
  int nField = -1;
  for (const tySubPanelFrame& f : gaSubPanelFrame)
    if (f.cntSubHeader && !guiGadgetHidden(f.cntSubHeader) && getVisible(f.txtRelStartTime)) nField = f.txtRelStartTime;
  ASSERT_GE(nField, 0) << "the sub-cue's header is shown";
  auto panelText = [j] {
    for (size_t n = 0; n < gaDispPanel.size(); n++)
      if (Pnl_Exists(static_cast<int>(n)) && gaDispPanel[n].nSubPtr == j) return guiGetGadgetText(gaPnlVars[n].lblOtherInfo);
    return std::string("(no panel)");
  };
  ASSERT_NE(panelText(), "(no panel)");
  typeInto(nField, "0.4");
  ASSERT_EQ(aSub[j].nRelStartTime, 400);
  settleAfter(300);
  EXPECT_EQ(panelText().rfind("Rel.Start 0.40", 0), 0u) << panelText();
  EXPECT_EQ(takeBoxes(), "");
}

INSTANTIATE_TEST_SUITE_P(Types, EditorRelStartShown, ::testing::Values("K", "L", "G", "M", "S"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

namespace {

// The operator opens the cue's node, shows its second sub-cue and types its
// description: Undo and Redo leave the node open and the second sub-cue
// shown, its header with the description put back.
TEST_F(EditorSubHeader, UndoOfASecondSubCuesDescriptionKeepsItShownUnderItsOpenNode) {
  const int j = openOnSubCue(1);
  const auto cueNodeOpen = [] {
    const int nItem = getTreeItemNoForNodeKey(aCue[1].nNodeKey);
    return nItem >= 0 && (guiGetGadgetItemState(gWET.tvwProdTree, nItem) & GUI_ITEM_EXPANDED) != 0;
  };
  guiSetGadgetItemState(gWET.tvwProdTree, getTreeItemNoForNodeKey(aCue[1].nNodeKey), GUI_ITEM_EXPANDED);
  settleAfter(40);
  ASSERT_TRUE(cueNodeOpen());
  const int j2 = aSub[j].nNextSubIndex;
  clickNode(aSub[j2].nNodeKey);
  ASSERT_EQ(nEditSubPtr, j2);
  typeInto(header().txtSubDescr, "Rain");
  ASSERT_EQ(aSub[j2].sSubDescr, "Rain");
  undo();
  settleAfter(60);
  EXPECT_EQ(aSub[j2].sSubDescr, "second");
  EXPECT_EQ(nEditSubPtr, j2) << "the sub-cue edited stays shown";
  EXPECT_EQ(guiGetGadgetText(header().txtSubDescr), "second");
  EXPECT_TRUE(cueNodeOpen());
  redo();
  settleAfter(60);
  EXPECT_EQ(nEditSubPtr, j2);
  EXPECT_EQ(guiGetGadgetText(header().txtSubDescr), "Rain");
  EXPECT_TRUE(cueNodeOpen());
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace
