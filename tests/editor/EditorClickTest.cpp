// A click on another tree node after an edit: the cue left is checked and
// the production linked again with the edit in it, so that what depends on
// the edit is in place when the editor moves on, and the edited cue shows
// as it was left when the operator comes back to it.
#include "EditorShow.h"
#include "common/DisplayTexts.h"
#include "editor/fmEditCue.h"
#include "editor/CueEditor.h"
#include "editor/fmEditTree.h"
#include "mainwin/CueGrid.h"
#include "playback/CuePlay.h"
#include "ui/MyGrid.h"
#include "ui/InterfaceUtils.h"

#include <string>
#include <vector>

using namespace editortest;

namespace {

class EditorClick : public EditorShow {
protected:
  // Q1, and Q2 with a MIDI cue, a page and a description, the editor on Q2.
  int openOnCueWithNodeFields() {
    cueOf("Q1", 200, 1000);
    const int q = cueOf("Q2", 200, 2000);
    aCue[q].sMidiCue = "5";
    aCue[q].sPageNo = "12";
    aCue[q].sDescr = "Door";
    openEditorOnCue(q);
    return q;
  }
  void choose(int nCombo, int nData) {
    const int nItem = indexForComboBoxData(nCombo, nData, -1);
    ASSERT_GE(nItem, 0) << "offered: " << nData;
    guiSetGadgetState(nCombo, nItem);
    settleAfter(60);
  }
  // The controlling cue's combo as it shows.
  static std::string controller() {
    const int g = gWEC.cboAutoActivateCue;
    const int nItem = guiGetGadgetState(g);
    return nItem < 0 ? "" : guiGetGadgetItemText(g, nItem);
  }
  // q1 played to its end, then the editor opened on q2.
  void playToItsEndThenEdit(int q1, int q2) {
    openShow();
    playCueViaCas(q1, -1, 0);
    ASSERT_TRUE(reaches(q1, JIX_CUE_STATE_COMPLETED, 3000));
    callEditor(q2);
    settle();
    ASSERT_TRUE(gbEditorOpen);
    takeBoxes();
  }
  // The cue's row of the main grid shows its state.
  static void expectGridShowsState(int q) {
    const int nPos = gaGrdCuesLayout[gnOperMode == 1 ? 1 : 0].aCol[JIX_GRDCUES_COL_CS].nCurrentPos;
    ASSERT_GE(nPos, 0) << "the state column is shown";
    ASSERT_GE(aCue[q].nGrdCuesRow, 0);
    EXPECT_EQ(MyGrid_GetText(gnGrdCues, aCue[q].nGrdCuesRow + 1, nPos + 1), getCueStateForGrid(q));
  }
  std::string leaveFor(int nCue) {
    takeBoxes();
    clickNode(aCue[nCue].nNodeKey);
    settleAfter(60);
    return takeBoxes();
  }
};

TEST_F(EditorClick, AnAutoStartEditedBeforeTheClickIsLinkedWhenTheCuePasses) {
  // Two cues of equal length: one set to start with the other's start plays
  // linked to it.
  const int q1 = cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300, 100000);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q2));
  ASSERT_EQ(aCue[q2].nLinkedToCuePtr, -1);

  ASSERT_NO_FATAL_FAILURE(choose(gWEC.cboActivationMethod, JIX_ACT_AUTO));
  ASSERT_NO_FATAL_FAILURE(choose(gWEC.cboAutoActivatePosn, 1));
  ASSERT_EQ(aCue[q2].nAutoActPosn, 1) << "with the start of Q1";
  const std::string sController = controller();
  ASSERT_FALSE(sController.empty());

  // The click checks the cue, which passes, and the production is linked
  // with the edit.
  EXPECT_EQ(leaveFor(q1), "");
  EXPECT_EQ(nEditCuePtr, q1);
  EXPECT_EQ(aCue[q2].nLinkedToCuePtr, q1);

  // Back on Q2, its panel shows what was left there.
  EXPECT_EQ(leaveFor(q2), "");
  EXPECT_EQ(getCurrentItemData(gWEC.cboActivationMethod, -1), JIX_ACT_AUTO);
  EXPECT_EQ(getCurrentItemData(gWEC.cboAutoActivatePosn, -1), 1);
  EXPECT_EQ(controller(), sController);

  // The start position set back to after the end: the next click unlinks.
  ASSERT_NO_FATAL_FAILURE(choose(gWEC.cboAutoActivatePosn, 2));
  EXPECT_EQ(leaveFor(q1), "");
  EXPECT_EQ(aCue[q2].nLinkedToCuePtr, -1);
}

// Each node of the tree clicked in turn shows its own cue or sub-cue, with
// the node taken as selected: the nodes of cues after a cue that shows its
// sub-cue nodes stand at rows other than their cues' numbers, and those
// before it at rows that are.
TEST_F(EditorClick, EachNodeClickedShowsItsOwnCueOrSubCue) {
  for (int i = 1; i <= 6; i++) {
    const std::string sLabel = "Q" + std::to_string(i);
    const int q = cueOf(sLabel, 200, 1000 * i);
    if (i == 3 || i == 5)
      addAudioSub(q, {indexTone(sLabel + "b.wav", showtest::framesOf(200), 1000 * i + 500)});
  }
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(getCuePtr("Q1")));
  struct tyNode {
    int32_t nKey;
    int nCue, nSub;  // nSub: the sub-cue node's, -1 for a cue's node
  };
  std::vector<tyNode> aNodes;
  for (int c = 1; c <= gnLastCue; c++) {
    aNodes.push_back({aCue[c].nNodeKey, c, -1});
    if (aSub[aCue[c].nFirstSubIndex].nNextSubIndex > 0)
      for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) aNodes.push_back({aSub[j].nNodeKey, c, j});
  }
  ASSERT_EQ(static_cast<int>(aNodes.size()) + 1, guiCountGadgetItems(gWET.tvwProdTree)) << "the production's and these";
  // Down the tree and back up, from the production's node.
  std::vector<tyNode> aClicks = aNodes;
  aClicks.insert(aClicks.end(), aNodes.rbegin(), aNodes.rend());
  ASSERT_NO_FATAL_FAILURE(clickNode(grProd.nNodeKey));
  for (const tyNode& n : aClicks) {
    const std::string sNode = n.nSub > 0 ? aSub[n.nSub].sSubLabel : aCue[n.nCue].sCue;
    ASSERT_NO_FATAL_FAILURE(clickNode(n.nKey)) << sNode;
    EXPECT_EQ(selectedNodeKey(), n.nKey) << sNode;
    EXPECT_EQ(nCurrNodeKey, n.nKey) << sNode;
    EXPECT_EQ(nCurrNodeType, n.nSub > 0 ? JIX_NODE_TYPE_SUB : JIX_NODE_TYPE_CUE) << sNode;
    EXPECT_EQ(nSelNodeCuePtr, n.nCue) << sNode;
    EXPECT_EQ(nSelNodeSubPtr, n.nSub > 0 ? n.nSub : -2) << sNode;
    EXPECT_EQ(nEditSubPtr, n.nSub > 0 ? n.nSub : aCue[n.nCue].nFirstSubIndex) << sNode;
    expectCueShown(n.nCue);
    EXPECT_TRUE(gaEditorPanel[4].bVisible) << sNode << ": the audio-file panel";
  }
}

}  // namespace

// A cue's node reads its label, MIDI cue and page in the order the main
// grid shows their columns, then its description; a column the grid hides
// gives nothing.
TEST_F(EditorClick, ACuesNodeReadsItsColumnsInTheGridsOrder) {
  int q = 0;
  ASSERT_NO_FATAL_FAILURE(q = openOnCueWithNodeFields());
  tyGrdCuesLayout& l = gaGrdCuesLayout[gnOperMode == 1 ? 1 : 0];
  const tyGrdCuesLayout kept = l;
  const struct {
    int nCU, nMC, nPG;
    const char* sText;
  } kCases[] = {
      {0, 1, 2, "Q2 [5] 12 Door"},
      {1, 2, 0, "12 Q2 [5] Door"},
      {2, -1, 0, "12 Q2 Door"},
      {0, 1, -1, "Q2 [5] Door"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sText);
    l.nLastDisplayedPos = 2;
    l.aCol[JIX_GRDCUES_COL_CU].nCurrentPos = c.nCU;
    l.aCol[JIX_GRDCUES_COL_MC].nCurrentPos = c.nMC;
    l.aCol[JIX_GRDCUES_COL_PG].nCurrentPos = c.nPG;
    WET_setCueNodeText(q);
    EXPECT_EQ(guiGetGadgetItemText(gWET.tvwProdTree, getTreeItemNoForNodeKey(aCue[q].nNodeKey)), c.sText);
  }
  l = kept;
  WET_setCueNodeText(q);
}

// What the operator types into the cue panel's label, MIDI cue and page
// fields shows in the cue's node at once, and so does each change undone.
TEST_F(EditorClick, ACuesNodeFollowsItsFieldsAsTheyAreTyped) {
  int q = 0;
  ASSERT_NO_FATAL_FAILURE(q = openOnCueWithNodeFields());
  tyGrdCuesLayout& l = gaGrdCuesLayout[gnOperMode == 1 ? 1 : 0];
  const tyGrdCuesLayout kept = l;
  l.nLastDisplayedPos = 2;
  l.aCol[JIX_GRDCUES_COL_CU].nCurrentPos = 0;
  l.aCol[JIX_GRDCUES_COL_MC].nCurrentPos = 1;
  l.aCol[JIX_GRDCUES_COL_PG].nCurrentPos = 2;
  WET_setCueNodeText(q);
  const auto nodeText = [&] {
    return guiGetGadgetItemText(gWET.tvwProdTree, getTreeItemNoForNodeKey(aCue[q].nNodeKey));
  };
  ASSERT_EQ(nodeText(), "Q2 [5] 12 Door");
  const struct {
    int (*field)();
    const char* sTyped;
    const char* sText;
  } kCases[] = {
      {[] { return gWEC.txtMidiCue; }, "7", "Q2 [7] 12 Door"},
      {[] { return gWEC.txtPageNo; }, "13", "Q2 [7] 13 Door"},
      {[] { return gWEC.txtCue; }, "Q2A", "Q2A [7] 13 Door"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sText);
    typeInto(c.field(), c.sTyped);
    EXPECT_EQ(nodeText(), c.sText);
  }
  // And each change undone, newest first.
  for (const char* sText : {"Q2 [7] 13 Door", "Q2 [7] 12 Door", "Q2 [5] 12 Door"}) {
    undo();
    EXPECT_EQ(nodeText(), sText) << "undone";
  }
  EXPECT_EQ(takeBoxes(), "");
  l = kept;
}

// A cue that had played to its end when the editor came to it is left as it
// was found: at its end again once the editor moves on, its grid row saying so.
TEST_F(EditorClick, ACueFoundCompletedIsCompletedAgainOnceTheEditorMovesOn) {
  const int q1 = cueOf("Q1", 300, 1000);
  const int q2 = cueOf("Q2", 300, 2000);
  ASSERT_NO_FATAL_FAILURE(playToItsEndThenEdit(q1, q2));
  clickNode(aCue[q1].nNodeKey);
  ASSERT_EQ(nEditCuePtr, q1);
  EXPECT_TRUE(aCue[q1].bCompletedWhenEdited) << "noted as found at its end";
  clickNode(aCue[q2].nNodeKey);
  ASSERT_EQ(nEditCuePtr, q2);
  settleAfter(100);
  const tyCue& c = aCue[q1];
  EXPECT_EQ(c.nCueState, JIX_CUE_STATE_COMPLETED);
  EXPECT_FALSE(c.bCompletedWhenEdited);
  for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    EXPECT_EQ(aSub[j].nSubState, JIX_CUE_STATE_COMPLETED);
    EXPECT_FALSE(aSub[j].bCompletedWhenEdited);
  }
  ASSERT_NO_FATAL_FAILURE(expectGridShowsState(q1));
  EXPECT_EQ(takeBoxes(), "");
}

// The same after going from sub-cue to sub-cue of the cue found at its end:
// once the editor leaves the cue, the cue, each sub-cue and each item are at
// their end again, none of them still marked.
TEST_F(EditorClick, ACueFoundCompletedIsCompletedAgainAfterTheEditorWentAmongItsSubCues) {
  const int q1 = cueOf("Q1", 300, 1000);
  addAudioSub(q1, {indexTone("Q1b.wav", showtest::framesOf(300), 1500)});
  const int q2 = cueOf("Q2", 300, 2000);
  ASSERT_NO_FATAL_FAILURE(playToItsEndThenEdit(q1, q2));
  aCue[q1].bNodeExpanded = true;
  redoCueListTree(aCue[q2].nNodeKey);
  settle();
  const int j1 = aCue[q1].nFirstSubIndex, j2 = aSub[j1].nNextSubIndex;
  ASSERT_GT(j2, 0);
  clickNode(aSub[j1].nNodeKey);
  ASSERT_EQ(nEditSubPtr, j1);
  EXPECT_TRUE(aCue[q1].bCompletedWhenEdited);
  EXPECT_TRUE(aSub[j1].bCompletedWhenEdited);
  EXPECT_TRUE(aSub[j2].bCompletedWhenEdited);
  for (int j : {j2, j1, j2}) {
    clickNode(aSub[j].nNodeKey);
    ASSERT_EQ(nEditSubPtr, j);
    settleAfter(60);
  }
  clickNode(aCue[q2].nNodeKey);
  ASSERT_EQ(nEditCuePtr, q2);
  settleAfter(100);
  EXPECT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_COMPLETED);
  EXPECT_FALSE(aCue[q1].bCompletedWhenEdited);
  for (int j : {j1, j2}) {
    SCOPED_TRACE("sub-cue " + std::to_string(aSub[j].nSubNo));
    EXPECT_EQ(aSub[j].nSubState, JIX_CUE_STATE_COMPLETED);
    EXPECT_FALSE(aSub[j].bCompletedWhenEdited);
    for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex)
      EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_COMPLETED);
  }
  ASSERT_NO_FATAL_FAILURE(expectGridShowsState(q1));
  EXPECT_EQ(takeBoxes(), "");
}

// A click on another cue while the cue shown fails its check: the check's
// message is shown, the cue stays shown and the tree selects its node again;
// once the fault is put right the next click goes through.
TEST_F(EditorClick, AClickAwayFromACueThatFailsItsCheckLeavesItShownAndSelected) {
  const int q1 = cueOf("Q1", 200, 1000);
  const int q2 = cueOf("Q2", 200, 2000);
  openEditorOnCue(q2);
  ASSERT_EQ(nEditCuePtr, q2);
  const int j2 = aCue[q2].nFirstSubIndex;
  aSub[j2].nRelStartMode = 2;  // after a previous sub-cue it does not have
  const std::string sBoxes = leaveFor(q1);
  EXPECT_NE(sBoxes.find("there is no 'previous' sub-cue"), std::string::npos) << sBoxes;
  EXPECT_EQ(nEditCuePtr, q2) << "the cue stays shown";
  EXPECT_EQ(nCurrNodeKey, aCue[q2].nNodeKey);
  EXPECT_EQ(selectedNodeKey(), aCue[q2].nNodeKey) << "the tree selects the shown cue's node again";
  EXPECT_EQ(nPendingNodeKey, -1) << "the request to select it was served";
  aSub[j2].nRelStartMode = 1;
  EXPECT_EQ(leaveFor(q1), "");
  EXPECT_EQ(nEditCuePtr, q1);
  EXPECT_EQ(selectedNodeKey(), aCue[q1].nNodeKey);
}
