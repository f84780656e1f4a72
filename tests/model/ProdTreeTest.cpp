// The production tree built in an offscreen editor window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelFixture.h"
#include "TempHome.h"
#include "model/CueCommon.h"
#include "editor/EditorShared.h"
#include "model/ProdTree.h"
#include "model/CueListHandler.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "ui/PreWindows.h"

using namespace modeltest;

namespace {

constexpr int WET = 11;

class ProdTreeTest : public ModelTest {
protected:
  void SetUp() override {
    ModelTest::SetUp();
    openTestWindow(WET, "WET(fmEditor)", 320, 300);
    gnProdTreeGadget = jixTreeGadget(0, 0, 320, 300, 0, "tvwProdTree");
    ASSERT_GT(gnProdTreeGadget, 0);
    grProd.sTitle = "Tree Test";
    grProd.nNodeKey = newNodeKey();
  }
  void TearDown() override {
    gnProdTreeGadget = 0;
    guiCloseWindow(WET);
    ModelTest::TearDown();
  }

  int cue(const std::string& sLabel, const std::string& sDescr) {
    const int i = addCue(sLabel);
    aCue[i].sDescr = sDescr;
    aCue[i].nNodeKey = newNodeKey();
    return i;
  }
  int sub(int nCuePtr, const std::string& sType, const std::string& sDescr) {
    const int j = addSub(nCuePtr, sType);
    aSub[j].sSubDescr = sDescr;
    aSub[j].nNodeKey = newNodeKey();
    return j;
  }

  std::vector<std::string> texts() const {
    std::vector<std::string> v;
    for (int i = 0; i < guiCountGadgetItems(gnProdTreeGadget); i++)
      v.push_back(guiGetGadgetItemText(gnProdTreeGadget, i));
    return v;
  }
};

TEST_F(ProdTreeTest, BuildsNodesWithKeysAndRendersPng) {
  const int q1 = cue("Q1", "Opening");
  const int s1 = sub(q1, "F", "Overture");
  const int q2 = cue("Q2", "Storm");
  const int s2a = sub(q2, "F", "Rain");
  const int s2b = sub(q2, "L", "Fade rain");
  aCue[q2].bNodeExpanded = true;
  const int q3 = cue("Q3", "Slides");
  const int s3 = sub(q3, "A", "Pictures");
  aAud[addAud(s3)].nFileFormat = 4;
  const int q4 = cue("Q4", "Off");
  sub(q4, "G", "Back");
  aCue[q4].bEnabled = false;
  const int q5 = cue("Q5", "Mics");
  const int k5 = addAud(sub(q5, "I", "Band"));
  aAud[k5].nInputsOnCount = 0;  // every input switched off
  aAud[k5].nInputsOffCount = 2;
  const int q6 = cue("Q6", "Finale");
  sub(q6, "S", "Stop all");
  sub(q6, "U", "Timecode");
  grWET.nLastClickedNodeKey = aCue[q1].nNodeKey;

  populateProdTree();

  EXPECT_EQ(texts(), (std::vector<std::string>{"Tree Test", "Q1 Opening", "Q2 Storm", "<1> Rain",
                                               "<2> Fade rain", "Q3 Slides", "Q4 Off", "Q5 Mics",
                                               "Q6 Finale", "<1> Stop all", "<2> Timecode"}));
  const int g = gnProdTreeGadget;
  EXPECT_EQ(guiGetGadgetItemData(g, 0), grProd.nNodeKey);
  EXPECT_EQ(guiGetGadgetItemData(g, 3), aSub[s2a].nNodeKey);
  EXPECT_EQ(guiGetGadgetItemData(g, 4), aSub[s2b].nNodeKey);
  EXPECT_EQ(guiGetGadgetItemData(g, 6), aCue[q4].nNodeKey);
  EXPECT_TRUE(guiGetGadgetItemState(g, 2) & GUI_ITEM_EXPANDED);
  EXPECT_FALSE(guiGetGadgetItemState(g, 8) & GUI_ITEM_EXPANDED);
  EXPECT_EQ(cueNodeIcon(q5), JIX_TREE_ICON_I_OFF);
  EXPECT_EQ(cueNodeIcon(q6), JIX_TREE_ICON_GROUP_CLOSED);
  // The node clicked before the rebuild counts as a new click.
  EXPECT_EQ(grWET.nLastClickedNodeKey, -1);
  EXPECT_FALSE(gbWETExpandCollapsePending);

  EXPECT_EQ(getTreeItemNoForNodeKey(aCue[q3].nNodeKey), 5);
  EXPECT_EQ(getTreeItemNoForNodeKey(aSub[s1].nNodeKey), -1);  // single sub-cue: no child node
  EXPECT_EQ(getTreeItemNoForNodeKey(newNodeKey()), -1);

  EXPECT_EQ(getNodeTypeForNodeKey(grProd.nNodeKey), JIX_NODE_TYPE_PROD);
  EXPECT_EQ(getNodeTypeForNodeKey(aCue[q1].nNodeKey), JIX_NODE_TYPE_CUE);
  EXPECT_EQ(getNodeTypeForNodeKey(aCue[q2].nNodeKey), JIX_NODE_TYPE_GROUP_CUE);
  EXPECT_EQ(getNodeTypeForNodeKey(aSub[s2b].nNodeKey), JIX_NODE_TYPE_SUB);
  EXPECT_EQ(getNodeTypeForNodeKey(aSub[s1].nNodeKey), JIX_NODE_TYPE_SUB);
  EXPECT_EQ(getNodeTypeForNodeKey(gnLastNodeKey + 1), JIX_NODE_TYPE_NONE);

  // Every node picture comes from the editor cue-list icon set, each its own.
  for (int i = 0; i < JIX_TREE_ICON_COUNT; i++) {
    EXPECT_TRUE(guiIsImage(gaProdTreeIcon[i])) << i;
    for (int n = 0; n < i; n++) EXPECT_NE(gaProdTreeIcon[i], gaProdTreeIcon[n]) << i << " " << n;
  }

  const std::string path = jixtest::artefactDir() + "/prod-tree.png";
  ASSERT_TRUE(guiSaveWindowPNG(WET, path));
}

TEST_F(ProdTreeTest, IconOfCueAndSubNodes) {
  const int q1 = cue("Q1", "");
  EXPECT_EQ(cueNodeIcon(q1), JIX_TREE_ICON_F);  // no sub-cue yet
  const int s1 = sub(q1, "L", "");
  EXPECT_EQ(cueNodeIcon(q1), JIX_TREE_ICON_L);
  sub(q1, "E", "");
  EXPECT_EQ(cueNodeIcon(q1), JIX_TREE_ICON_GROUP_CLOSED);
  aCue[q1].bNodeExpanded = true;
  EXPECT_EQ(cueNodeIcon(q1), JIX_TREE_ICON_GROUP_OPEN);
  aCue[q1].bEnabled = false;
  EXPECT_EQ(cueNodeIcon(q1), JIX_TREE_ICON_DISABLED);
  EXPECT_EQ(subNodeIcon(s1), JIX_TREE_ICON_L);  // children keep their type icons

  // Still images only: the photo camera on the cue, the video camera on a child.
  const int q2 = cue("Q2", "");
  const int a = sub(q2, "A", "");
  EXPECT_EQ(cueNodeIcon(q2), JIX_TREE_ICON_A_VIDEO);  // no items yet
  aAud[addAud(a)].nFileFormat = 4;
  EXPECT_EQ(cueNodeIcon(q2), JIX_TREE_ICON_A_CAMERA);
  EXPECT_EQ(subNodeIcon(a), JIX_TREE_ICON_A_VIDEO);
  aAud[addAud(a)].nFileFormat = 3;
  EXPECT_EQ(cueNodeIcon(q2), JIX_TREE_ICON_A_VIDEO);
}

TEST_F(ProdTreeTest, ReAddedCueNodeGainsChildrenAndInsertsBeforeKey) {
  const int q1 = cue("Q1", "One");
  sub(q1, "F", "First");
  const int q2 = cue("Q2", "Two");
  populateProdTree();
  ASSERT_EQ(texts(), (std::vector<std::string>{"Tree Test", "Q1 One", "Q2 Two"}));

  // A second sub-cue: the caller removes the old node and adds it again.
  sub(q1, "G", "Second");
  guiRemoveGadgetItem(gnProdTreeGadget, getTreeItemNoForNodeKey(aCue[q1].nNodeKey));
  addCueNode(q1, aCue[q2].nNodeKey);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Tree Test", "Q1 One", "<1> First", "<2> Second", "Q2 Two"}));
  EXPECT_EQ(getTreeItemNoForNodeKey(aCue[q1].nNodeKey), 1);
  EXPECT_FALSE(guiGetGadgetItemState(gnProdTreeGadget, 1) & GUI_ITEM_EXPANDED);

  // An insertion key that no item holds appends.
  guiRemoveGadgetItem(gnProdTreeGadget, getTreeItemNoForNodeKey(aCue[q2].nNodeKey));
  addCueNode(q2, gnLastNodeKey + 100);
  EXPECT_EQ(texts().back(), "Q2 Two");
  EXPECT_EQ(getTreeItemNoForNodeKey(aCue[q2].nNodeKey), 4);
}

// Rows found for keys stay right as nodes go in or out before them, by one
// or by more rows than the search near the row found before covers.
TEST_F(ProdTreeTest, ARowFoundAfterNodesGoInOrOutBeforeItIsTheRowOfItsKey) {
  std::vector<int> aCues;
  for (int i = 1; i <= 30; i++) aCues.push_back(cue("Q" + std::to_string(i), "Cue"));
  populateProdTree();
  const int g = gnProdTreeGadget;
  auto rowHolding = [g](int32_t nKey) {
    for (int r = 0; r < guiCountGadgetItems(g); r++)
      if (guiGetGadgetItemData(g, r) == nKey) return r;
    return -1;
  };
  const int32_t nKey = aCues[20], nOther = aCues[25];
  const int32_t k = aCue[nKey].nNodeKey, kOther = aCue[nOther].nNodeKey;
  ASSERT_EQ(getTreeItemNoForNodeKey(k), rowHolding(k));
  ASSERT_EQ(getTreeItemNoForNodeKey(kOther), rowHolding(kOther));

  addCueNode(cue("N1", "New"), aCue[aCues[0]].nNodeKey);
  EXPECT_EQ(getTreeItemNoForNodeKey(k), rowHolding(k)) << "one node put in before it";
  guiRemoveGadgetItem(g, 1);
  guiRemoveGadgetItem(g, 1);
  EXPECT_EQ(getTreeItemNoForNodeKey(k), rowHolding(k)) << "two nodes taken out before it";
  for (int i = 0; i < 12; i++) guiRemoveGadgetItem(g, 1);
  EXPECT_EQ(getTreeItemNoForNodeKey(kOther), rowHolding(kOther)) << "more nodes taken out than the near rows";
  EXPECT_EQ(getTreeItemNoForNodeKey(aCue[aCues[1]].nNodeKey), -1) << "a node taken out has no row";
  guiRemoveGadgetItem(g, getTreeItemNoForNodeKey(k));
  EXPECT_EQ(getTreeItemNoForNodeKey(k), -1);
}

// An undo group keeps the node selected when it was opened, so that undoing
// it can select that node again.
TEST_F(ProdTreeTest, AnUndoGroupRecordsTheSelectedNode) {
  const int q1 = cue("Q1", "One");
  const int q2 = cue("Q2", "Two");
  populateProdTree();
  auto describe = [](int i, const std::string& s) {
    const int32_t h = preChangeCueS(aCue[i].sDescr, "Description", i);
    aCue[i].sDescr = s;
    postChangeCueS(h, s, i);
    return gaUndoGroup[grUndo.nUndoGroupPtr].nNodeKey;
  };
  gbEditorOpen = true;
  guiSetGadgetState(gnProdTreeGadget, getTreeItemNoForNodeKey(aCue[q2].nNodeKey));
  EXPECT_EQ(editorSelectedNodeKey(), aCue[q2].nNodeKey);
  EXPECT_EQ(describe(q1, "First"), aCue[q2].nNodeKey);
  guiSetGadgetState(gnProdTreeGadget, -1);
  EXPECT_EQ(describe(q2, "Second"), 0);  // no node selected
  guiSetGadgetState(gnProdTreeGadget, 0);
  gbEditorOpen = false;
  EXPECT_EQ(describe(q1, "Third"), 0);  // the editor window is closed
}

// A default description built after a change of its settings shows in the
// tree at once: on the sub-cue's own node and, for a first sub-cue, on its cue.
TEST_F(ProdTreeTest, DefaultDescriptionsReachTheTreeNodes) {
  const int q1 = cue("Q1", "Old");
  const int g1 = sub(q1, "G", "Go somewhere");
  const int k1 = sub(q1, "K", "");
  cue("Q2", "Interval");
  aSub[g1].bDefaultSubDescr = true;
  aSub[k1].bDefaultSubDescr = true;
  aCue[q1].bDefaultDescr = true;
  populateProdTree();
  ASSERT_EQ(texts(), (std::vector<std::string>{"Tree Test", "Q1 Old", "<1> Go somewhere", "<2> ",
                                               "Q2 Interval"}));
  aSub[g1].sGoToCue = "Q2";
  setDefaultSubDescr(g1, true);
  setDefaultCueDescr(q1, g1);
  setDefaultSubDescr(k1, true);
  setDefaultCueDescr(q1, k1);  // a later sub-cue leaves the cue alone
  EXPECT_EQ(texts(), (std::vector<std::string>{"Tree Test", "Q1 Go to Q2 (Interval)",
                                               "<1> Go to Q2 (Interval)", "<2> Lighting",
                                               "Q2 Interval"}));
}

TEST(NodeKeys, OnlyEverIncrease) {
  const int32_t a = newNodeKey();
  const int32_t b = newNodeKey();
  EXPECT_GT(b, a);
  EXPECT_EQ(gnLastNodeKey, b);
}

}  // namespace
