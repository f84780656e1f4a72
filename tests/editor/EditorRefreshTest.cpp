// Adding, pasting, deleting and moving whole cues, and undoing and redoing
// them, remakes only the tree nodes and grid rows of those cues. What the operator then sees must be what a
// refill of the tree and the grid shows: node by node (key, text, bold) and
// row by row (every cell and the row's colours), the grid's top row, current
// row and the position it marks, the grid's pixels, with the labels and the
// level change's target as before.
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "EditorShow.h"
#include "common/DisplayTexts.h"
#include "editor/CueEditor.h"
#include "editor/fmEditTree.h"
#include "mainwin/CueGrid.h"
#include "mainwin/fmMain.h"
#include "prodfile/CueFileHandler.h"
#include "ui/MyGrid.h"

using namespace editortest;

namespace {

constexpr int kAddMemoCue = 25 + 8;
constexpr int kMoveDown = 4;

// What the tree, the grid and the records show, line by line.
struct tyView {
  std::vector<std::string> aTree, aGrid, aCues;
  bool operator==(const tyView&) const = default;
};

std::ostream& operator<<(std::ostream& os, const tyView& v) {
  for (const auto* a : {&v.aTree, &v.aGrid, &v.aCues})
    for (const std::string& s : *a) os << "\n  " << s;
  return os;
}

tyView currentView() {
  tyView v;
  const int t = gWET.tvwProdTree;
  int nBold = 0;
  for (int i = 0; i < guiCountGadgetItems(t); i++) {
    const bool bBold = guiTreeItemBold(t, i);
    nBold += bBold ? 1 : 0;
    const int nState = guiGetGadgetItemState(t, i);
    v.aTree.push_back(std::to_string(guiGetGadgetItemData(t, i)) + " " + guiGetGadgetItemText(t, i) +
                      (bBold ? " (bold)" : "") + (nState & GUI_ITEM_SELECTED ? " (selected)" : "") +
                      (nState & GUI_ITEM_EXPANDED ? " (expanded)" : ""));
  }
  v.aTree.push_back(std::to_string(nBold) + " bold");
  const int nCurrent = guiGetGadgetState(t);
  v.aTree.push_back("current " + (nCurrent >= 0 ? std::to_string(guiGetGadgetItemData(t, nCurrent)) : "none"));
  tyMyGrid* g = MyGrid_Record(gnGrdCues);
  if (g) {
    v.aGrid.push_back("top row " + std::to_string(g->nTopRow) + ", current row " + std::to_string(g->nCurRow) +
                      ", selected row " + std::to_string(g->nSelRow) + ", highlighted cue " +
                      std::to_string(gnHighlightedCue) + " in row " + std::to_string(gnHighlightedRow) +
                      ", cue to go " + std::to_string(gnCueToGo));
  }
  for (int r = 1; g && r <= g->nLastRow; r++) {
    std::ostringstream os;
    for (int c = 1; c <= g->nLastCol; c++) os << MyGrid_GetText(gnGrdCues, r, c) << "|";
    const tyMyGridStyle& st = _MyGrid_SelectStyle(g, r, 1);
    os << std::hex << st.nBackColor << "/" << st.nTextColor;
    v.aGrid.push_back(os.str());
  }
  for (int i = 1; i <= gnLastCue; i++) {
    std::string s = aCue[i].sCue + " row " + std::to_string(aCue[i].nGrdCuesRow);
    for (int j = aCue[i].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
      if (aSub[j].bSubTypeL) s += " changes " + aSub[j].sLCCue + " at " + std::to_string(aSub[j].nLCCuePtr);
    v.aCues.push_back(s);
  }
  return v;
}

int pixelsDiffering(const std::vector<int>& a, const std::vector<int>& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (size_t i = 0; i < a.size(); i++) n += a[i] != b[i] ? 1 : 0;
  return n;
}

class EditorRefresh : public EditorShow {
protected:
  // Q1 plays a tone, Q2 two (a cue with sub-cue nodes), Q3 changes Q2's
  // level, Q4 plays a tone; with bRich, Q10 plays a tone linked to Q4's,
  // then memo cues: Q5 starts after Q1, Q6 is hidden from the grid, Q7
  // disabled, Q8 starts after Q9, which follows it; then nMoreCues cues
  // without sub-cues, more than the grid shows at once when there are many.
  void build(int nMoreCues = 0, bool bRich = false) {
    cueOf("Q1", 300);
    const int q2 = cueOf("Q2", 300, 100000);
    addAudioSub(q2, {indexTone("Q2b.wav", showtest::framesOf(300), 150000)});
    const int q3 = addCue("Q3");
    aCue[q3].sDescr = "Changes Q2";
    addLevelChange(q3, "Q2", "-6", 500, 2);
    cueOf("Q4", 300, 200000);
    if (bRich) {
      // A tone as long as Q4's that starts with the cue before it: its file
      // is linked to that cue's while that cue plays a file as long.
      const int q10 = cueOf("Q10", 300, 250000);
      aCue[q10].nActivationMethod = JIX_ACT_AUTO;
      aCue[q10].nAutoActCueSelType = 1;
      aCue[q10].nAutoActPosn = 1;
      aCue[q10].nAutoActTime = 0;
      const auto memo = [this](const std::string& sLabel) {
        const int q = addCue(sLabel);
        aCue[q].sDescr = "Memo " + sLabel;
        addSub(q, "E");
        return q;
      };
      const auto startsAfter = [](int q, const std::string& sAfter) {
        aCue[q].nActivationMethod = JIX_ACT_AUTO;
        aCue[q].sAutoActCue = sAfter;
        aCue[q].nAutoActPosn = 1;
      };
      startsAfter(memo("Q5"), "Q1");
      aCue[memo("Q6")].nHideCueOpt = 2;
      aCue[memo("Q7")].bEnabled = false;
      startsAfter(memo("Q8"), "Q9");
      memo("Q9");
    }
    for (int i = 5; i < 5 + nMoreCues; i++) aCue[addCue("Q" + std::to_string(i))].sDescr = "Cue " + std::to_string(i);
    openShow();
    clickToolBarButton(JIX_TBMB_EDITOR);
    ASSERT_TRUE(gbEditorOpen);
    takeBoxes();
  }

  // The view now, against the view once the tree and the grid are refilled as
  // before (an undo or redo refills the main window's details with the grid).
  void expectAsRefilled(bool bAfterUndoOrRedo, const char* sWhen) {
    SCOPED_TRACE(sWhen);
    settle();
    const tyView now = currentView();
    const std::vector<int> aPixels = jixtest::canvasPixels(gnGrdCues);
    ASSERT_FALSE(aPixels.empty());
    redoCueListTree(selectedNodeKey());
    if (bAfterUndoOrRedo) setCueDetailsInMain();
    else populateGrid();
    settle();
    EXPECT_EQ(now, currentView());
    // The grid painted whole over the picture it showed.
    MyGrid_Redraw(gnGrdCues);
    EXPECT_EQ(pixelsDiffering(aPixels, jixtest::canvasPixels(gnGrdCues)), 0) << "pixels of the grid differ from a whole draw's";
    EXPECT_TRUE(sanityCheck()) << "the consistency check passes";
  }
};

class EditorRefreshCases;

struct tyStep {
  const char* sName;
  std::function<void(EditorRefreshCases&)> act;
  bool bUndoOrRedo;
};

struct tyCase {
  const char* sName;
  std::vector<tyStep> aSteps;
  bool bEndsAsLoaded;  // the last step undoes the first
  int nMoreCues = 0;   // cues after Q4
  bool bRich = false;  // the auto-starts, the hidden and the disabled cue
};

std::ostream& operator<<(std::ostream& os, const tyCase& c) { return os << c.sName; }

class EditorRefreshCases : public EditorRefresh, public ::testing::WithParamInterface<tyCase> {
public:
  void at(const std::string& sLabel) { select(sLabel); }
  void atProduction() { clickNode(grProd.nNodeKey); }
  void addMemo() { pressEditorButton(kAddMemoCue); }
  void press(int nSideButton) { side(nSideButton); }
  // Two new tones imported as one cue each (nType 1) or one playlist cue
  // (nType 2) after the cue shown (the production's node: at the start).
  void importTwo(const std::string& sAfter, int nType) {
    if (sAfter.empty()) atProduction();
    else at(sAfter);
    const std::string sName = "imp" + std::to_string(++nImports_);
    const std::string sFiles = indexTone(sName + "a.wav", showtest::framesOf(300), 300000) + "\n" +
                               indexTone(sName + "b.wav", showtest::framesOf(300), 350000);
    WET_importAudioFiles(nType, "", 1, sFiles, 0);
    settleAfter(100);  // the control pass hands on the refill and the opening of the files
  }
  void undoOnce() { undo(); }
  void redoOnce() { redo(); }

private:
  int nImports_ = 0;
};

const tyStep kUndo = {"undo", [](EditorRefreshCases& t) { t.undoOnce(); }, true};
const tyStep kRedo = {"redo", [](EditorRefreshCases& t) { t.redoOnce(); }, true};

tyStep addAt(const std::string& sLabel) {
  return {"add", [sLabel](EditorRefreshCases& t) {
            if (sLabel.empty()) t.atProduction();
            else t.at(sLabel);
            t.addMemo();
          },
          false};
}
tyStep show(const char* sName, const std::string& sLabel) {
  return {sName, [sLabel](EditorRefreshCases& t) { t.at(sLabel); }, false};
}
// A copy of one cue pasted nTimes after another (the production's node: at
// the start).
tyStep paste(const std::string& sFrom, const std::string& sAfter, int nTimes) {
  return {"paste", [=](EditorRefreshCases& t) {
            t.at(sFrom);
            t.press(kCopy);
            if (sAfter.empty()) t.atProduction();
            else t.at(sAfter);
            for (int i = 0; i < nTimes; i++) t.press(kPaste);
          },
          false};
}

tyStep import(const std::string& sAfter, int nType) {
  return {nType == 1 ? "import cues" : "import a playlist",
          [=](EditorRefreshCases& t) { t.importTwo(sAfter, nType); }, false};
}

tyStep del(const std::string& sLabel) {
  return {"delete", [sLabel](EditorRefreshCases& t) {
            t.at(sLabel);
            t.press(kDelete);
          },
          false};
}
// The cue moved one place up or down from its node's side button.
tyStep move(const std::string& sLabel, int nSideButton) {
  return {nSideButton == kMoveUp ? "move up" : "move down", [=](EditorRefreshCases& t) {
            t.at(sLabel);
            t.press(nSideButton);
          },
          false};
}

// Several steps with no look between them: what the grid keeps of its rows
// from one edit must still hold for the next.
tyStep unseen(const char* sName, std::vector<tyStep> aSteps) {
  return {sName, [aSteps](EditorRefreshCases& t) {
            for (const tyStep& s : aSteps) s.act(t);
          },
          true};
}

std::vector<tyCase> cases() {
  return {
      {"AddAtTheStart", {addAt(""), kUndo, kRedo, kUndo}, true},
      {"AddAfterTheCueWithSubCueNodes", {addAt("Q2"), kUndo, kRedo}, false},
      {"AddAtTheEnd", {addAt("Q4"), kUndo}, true},
      {"UndoAndRedoWithOtherCuesShown",
       {paste("Q1", "", 1), show("show Q4", "Q4"), kUndo, show("show Q3", "Q3"), kRedo},
       false},
      {"PasteACueWithSubCueNodesAtTheStart", {paste("Q2", "", 1), kUndo, kRedo}, false},
      {"PasteTwiceAfterTheFirstCue", {paste("Q4", "Q1", 2), kUndo, kUndo}, true},
      {"DeleteAndItsUndo",
       {{"delete", [](EditorRefreshCases& t) { t.at("Q1"); t.press(kDelete); }, false}, kUndo},
       true},
      {"DeleteTheLastCueAndRedo", {del("Q4"), kUndo, kRedo}, false},
      {"MoveTheLevelChangeUpAndBack", {move("Q3", kMoveUp), kUndo, kRedo, kUndo}, true},
      {"MoveTheCueWithSubCueNodesDown", {move("Q2", kMoveDown), kUndo}, true},
      {"MoveTheFirstCueDownTwiceAndUndo", {move("Q1", kMoveDown), move("Q1", kMoveDown), kUndo, kUndo}, true},
      // More rows than the grid shows: the rows in view move up or down.
      {"AddAtTheStartOfALongList", {addAt(""), kUndo, kRedo}, false, 60},
      {"DeleteTheFirstOfALongListAndUndo", {del("Q1"), kUndo}, true, 60},
      {"PasteTwiceAtTheStartOfALongListAndUndo", {paste("Q4", "", 2), kUndo, kUndo}, true, 60},
      {"MoveTheFirstOfALongListDownAndUndo", {move("Q1", kMoveDown), kUndo}, true, 60},
      {"MoveACueUpInTheMiddleOfALongListAndBack", {move("Q30", kMoveUp), kUndo, kRedo, kUndo}, true, 60},
      {"MoveTheLastOfALongListUpAndUndo", {move("Q64", kMoveUp), kUndo}, true, 60},
      // Rows whose activation names another cue, a cue with no row and a
      // disabled one, about the rows put in and taken out.
      {"AddAtTheStartAmongAutoStartsAndHiddenCues", {addAt(""), kUndo, kRedo, kUndo}, true, 0, true},
      {"PasteAmongAutoStartsAndHiddenCuesAndUndo", {paste("Q4", "Q5", 1), kUndo}, true, 0, true},
      {"DeleteAmongAutoStartsAndHiddenCuesAndUndo", {del("Q2"), kUndo}, true, 0, true},
      {"DeleteTheCueAnAutoStartNamesAndUndo", {del("Q1"), kUndo, kRedo}, false, 0, true},
      {"MoveTheNamedCueDownAndUndo", {move("Q1", kMoveDown), kUndo, kRedo}, false, 0, true},
      {"MoveTheHiddenCueUpAndUndo", {move("Q6", kMoveUp), kUndo}, true, 0, true},
      {"ImportCuesAfterTheHiddenCueUndoAndRedo", {import("Q6", 1), kUndo, kRedo, kUndo}, true, 0, true},
      {"ImportCuesAtTheStartAmongHiddenCuesAndRedo", {import("", 1), kUndo, kRedo}, false, 0, true},
      {"ImportAPlaylistAfterTheHiddenCueAndUndo", {import("Q6", 2), kUndo, kRedo, kUndo}, true, 0, true},
      {"ImportCuesInTheMiddleOfALongListAndUndo", {import("Q30", 1), kUndo, kRedo, kUndo}, true, 60},
      // The linked file's cue follows another cue: one put in, taken out or
      // moved before it, and each Undo and Redo, make it linked or not.
      {"PasteAMemoBeforeTheLinkedCueUndoAndRedoUnseen",
       {unseen("paste, undo, redo, undo", {paste("Q5", "Q4", 1), kUndo, kRedo, kUndo})}, true, 0, true},
      {"PasteAMemoBeforeTheLinkedCueThenUndoAndRedoUnseen",
       {paste("Q5", "Q4", 1), unseen("undo, redo", {kUndo, kRedo}), kUndo}, true, 0, true},
      {"DeleteTheCueTheLinkedCueFollowsUndoAndRedoUnseen",
       {unseen("delete, undo, redo, undo", {del("Q4"), kUndo, kRedo, kUndo})}, true, 0, true},
      {"DeleteTheCueTheLinkedCueFollowsThenUndoAndRedoUnseen",
       {del("Q4"), unseen("undo, redo", {kUndo, kRedo}), kUndo}, true, 0, true},
      {"MoveTheLinkedCueUpUndoAndRedoUnseen",
       {unseen("move up, undo, redo", {move("Q10", kMoveUp), kUndo, kRedo}), kUndo}, true, 0, true},
  };
}

TEST_P(EditorRefreshCases, WhatTheTreeAndGridShowIsWhatARefillShows) {
  ASSERT_NO_FATAL_FAILURE(build(GetParam().nMoreCues, GetParam().bRich));
  const tyView atStart = currentView();
  if (GetParam().bRich) {
    const std::string sLinked = "|" + Lang("Common", "Linked") + "|";
    EXPECT_TRUE(std::any_of(atStart.aGrid.begin(), atStart.aGrid.end(),
                            [&](const std::string& sRow) { return sRow.find(sLinked) != std::string::npos; }))
        << "a row shows its file linked" << atStart;
  }
  for (const tyStep& s : GetParam().aSteps) {
    s.act(*this);
    expectAsRefilled(s.bUndoOrRedo, s.sName);
  }
  ASSERT_TRUE(guiSaveWindowPNG(WMN, jixtest::artefactDir() + "/editor-refresh-" + GetParam().sName + ".png"));
  if (GetParam().bEndsAsLoaded) {
    EXPECT_EQ(currentView().aCues, atStart.aCues) << "the labels and the level change's target as loaded";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorRefreshCases, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<tyCase>& i) { return std::string(i.param.sName); });

}  // namespace

namespace {

// A cue moved up or down with its node at the top or the bottom edge of the
// tree's view, then the move undone and redone: after each step the node
// shown is the tree's current and selected node, shown whole in the view, and
// the view has scrolled by as many rows as the editor has always scrolled it.
// A node taken out of the tree while current hands the current place to the
// node after it, which the tree scrolls into view, before the moved node is
// put back and shown: at the bottom edge that scrolls the view by a row even
// where the moved node would have stayed in view.
struct tyEdgeCase {
  const char* sName;
  bool bAtTop;      // the moved node at the view's top edge, else at its bottom edge
  int nSideButton;  // kMoveUp or kMoveDown
  int aScrolled[3];  // the rows the view's top row moved down by at the move, the Undo and the Redo
};

std::ostream& operator<<(std::ostream& os, const tyEdgeCase& c) { return os << c.sName; }

class EditorTreeEdgeCases : public EditorRefresh, public ::testing::WithParamInterface<tyEdgeCase> {
protected:
  static int rowOf(const std::string& sLabel) { return getTreeItemNoForNodeKey(aCue[getCuePtr(sLabel)].nNodeKey); }
  // What the operator sees of the node after a step, and how far the view scrolled.
  void expectShownInView(const std::string& sLabel, int nTopBefore, int nScrolled, const char* sWhen) {
    SCOPED_TRACE(sWhen);
    settle();
    const int t = gWET.tvwProdTree, nRow = rowOf(sLabel);
    ASSERT_GE(nRow, 0);
    EXPECT_EQ(guiGetGadgetState(t), nRow) << sLabel << " is the tree's current node";
    EXPECT_TRUE(guiGetGadgetItemState(t, nRow) & GUI_ITEM_SELECTED) << sLabel << " is selected";
    EXPECT_LE(guiTreeTopItem(t), nRow) << sLabel << " is not above the view";
    EXPECT_GE(guiTreeBottomItem(t), nRow) << sLabel << " is shown whole, not below the view";
    EXPECT_EQ(guiTreeTopItem(t) - nTopBefore, nScrolled) << "rows the view scrolled down by";
  }
};

TEST_P(EditorTreeEdgeCases, TheMovedNodeStaysInViewThroughTheMoveItsUndoAndRedo) {
  constexpr int kMore = 60;
  ASSERT_NO_FATAL_FAILURE(build(kMore));
  const std::string sLast = "Q" + std::to_string(4 + kMore), sMoved = "Q30";
  const int t = gWET.tvwProdTree;
  // The operator brings the node to the edge by clicking nodes: a node
  // clicked below the view comes in at its bottom edge, one above at its top.
  if (GetParam().bAtTop) {
    select(sLast);
    select(sMoved);
    ASSERT_EQ(guiTreeTopItem(t), rowOf(sMoved)) << "the moved node at the view's top edge";
  } else {
    select("Q1");
    select(sMoved);
    ASSERT_EQ(guiTreeBottomItem(t), rowOf(sMoved)) << "the moved node at the view's bottom edge";
  }
  const struct {
    const char* sName;
    std::function<void()> act;
  } aSteps[] = {{"move", [this] { side(GetParam().nSideButton); }},
                {"undo", [this] { undo(); }},
                {"redo", [this] { redo(); }}};
  for (int i = 0; i < 3; i++) {
    const int nTop = guiTreeTopItem(t);
    aSteps[i].act();
    expectShownInView(sMoved, nTop, GetParam().aScrolled[i], aSteps[i].sName);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorTreeEdgeCases,
                         ::testing::Values(tyEdgeCase{"UpAtTheTop", true, kMoveUp, {-1, 0, 0}},
                                           tyEdgeCase{"DownAtTheTop", true, kMoveDown, {0, 0, 0}},
                                           tyEdgeCase{"UpAtTheBottom", false, kMoveUp, {1, 0, 0}},
                                           tyEdgeCase{"DownAtTheBottom", false, kMoveDown, {1, 1, 0}}),
                         [](const ::testing::TestParamInfo<tyEdgeCase>& i) { return std::string(i.param.sName); });

}  // namespace
