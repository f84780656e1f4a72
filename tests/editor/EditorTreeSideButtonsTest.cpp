// The side buttons beside the production tree follow the node shown: moving
// the cue up or down, making it a sub-cue of the cue before it, cutting,
// copying and deleting it, expanding and collapsing cues of several
// sub-cues; each click on another node sets them afresh, whatever the node
// before left them as.
#include "EditorShow.h"
#include "Watchdog.h"
#include "editor/CueEditor.h"
#include "common/StringUtils.h"
#include "editor/fmEditTree.h"

#include <chrono>
#include <string>
#include <vector>

using namespace editortest;

namespace {

constexpr int kExpand = 1, kCollapse = 2, kUp = 3, kDown = 4, kIntoPrevious = 7, kCut = 8, kCopy = 9,
              kPaste = 10, kDelete = 11;

struct tyNodeCase {
  const char* sNode;  // "" for the production's node
  std::vector<int> aEnabled;
  std::vector<std::pair<int, std::string>> aTips;  // of buttons enabled
};

class EditorTreeSideButtons : public EditorShow {
protected:
  static int button(int nCode) { return gWET.imgButtonTBS[WET_getTBSIndex(nCode)]; }
  // Shows a node as a user does: "Q2/2", Q2's second sub-cue, by a click
  // on it in the cue's node opened first; any other by its path.
  void showNode(const std::string& sNode) {
    if (sNode == "Q2/2") {
      const int c2 = getCuePtr("Q2");
      aCue[c2].bNodeExpanded = true;
      redoCueListTree(aCue[c2].nNodeKey);
      settle();
      ASSERT_NO_FATAL_FAILURE(clickNode(aSub[aSub[aCue[c2].nFirstSubIndex].nNextSubIndex].nNodeKey));
    } else {
      ASSERT_NO_FATAL_FAILURE(select(sNode));
    }
  }
};

TEST_F(EditorTreeSideButtons, EachNodeShownSetsTheButtonsForItselfWhateverWasShownBefore) {
  cueOf("Q1", 200);
  const int q2 = cueOf("Q2", 200, 1000);
  addAudioSub(q2, {indexTone("Q2b.wav", showtest::framesOf(200), 2000)});  // a cue of two sub-cues
  cueOf("Q3", 200, 3000);
  const bool bTips = gbShowToolTips;
  gbShowToolTips = true;  // the operator's option to show them
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(getCuePtr("Q1")));

  const std::vector<int> kAll = {kUp, kDown, kIntoPrevious, kCut, kCopy, kPaste, kDelete};
  const std::vector<tyNodeCase> kCases = {
      {"Q2", {kUp, kDown, kIntoPrevious, kCut, kCopy, kDelete},
       {{kUp, "Move Q2 (Q2 tone) up"}, {kDown, "Move Q2 (Q2 tone) down"},
        {kIntoPrevious, "Move the sub-cues of Q2 (Q2 tone) into Q1"}}},
      {"Q1", {kDown, kCut, kCopy, kDelete}, {{kDown, "Move Q1 (Q1 tone) down"}}},
      {"", {}, {}},
      {"Q3", {kUp, kIntoPrevious, kCut, kCopy, kDelete},
       {{kUp, "Move Q3 (Q3 tone) up"}, {kIntoPrevious, "Make Q3 (Q3 tone) a sub-cue of Q2"}}},
      {"Q2", {kUp, kDown, kIntoPrevious, kCut, kCopy, kDelete},
       {{kUp, "Move Q2 (Q2 tone) up"}, {kDown, "Move Q2 (Q2 tone) down"}}},
  };
  for (const tyNodeCase& c : kCases) {
    const std::string sNode = *c.sNode ? c.sNode : "the production";
    if (*c.sNode) {
      ASSERT_NO_FATAL_FAILURE(select(c.sNode));
    } else {
      ASSERT_NO_FATAL_FAILURE(clickNode(grProd.nNodeKey));
    }
    for (int nCode : kAll) {
      const bool bWant = std::find(c.aEnabled.begin(), c.aEnabled.end(), nCode) != c.aEnabled.end();
      EXPECT_EQ(getEnabled(button(nCode)) != 0, bWant) << sNode << ", side button " << nCode;
    }
    for (const auto& [nCode, sTip] : c.aTips)
      EXPECT_EQ(guiGetGadgetToolTip(button(nCode)), sTip) << sNode << ", side button " << nCode;
    // Q2 holds two sub-cues: whichever way its node is, one of the two
    // buttons offers the other way.
    EXPECT_NE(getEnabled(button(kExpand)) != 0, getEnabled(button(kCollapse)) != 0) << sNode;
  }
  gbShowToolTips = bTips;
}

// The expand and collapse buttons offer each way only when some cue of
// several sub-cues is shown the other way; a cue of one sub-cue counts for
// neither, whatever its node holds. Each case clicks another node, which
// sets the buttons afresh from the cues' records.
TEST_F(EditorTreeSideButtons, ExpandAndCollapseFollowTheCuesOfSeveralSubCues) {
  std::vector<int> aCues;
  for (int i = 1; i <= 5; i++) {
    const std::string sLabel = "Q" + std::to_string(i);
    aCues.push_back(cueOf(sLabel, 200, 1000 * i));
    if (i == 2 || i == 4)
      addAudioSub(aCues.back(), {indexTone(sLabel + "b.wav", showtest::framesOf(200), 1000 * i + 500)});
  }
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(getCuePtr("Q1")));

  struct tyCase {
    const char* sExpanded;  // the cues shown expanded, by number
    bool bExpand, bCollapse;
  };
  const std::vector<tyCase> kCases = {
      {"", true, false},      {"24", false, true},   {"2", true, true},   {"4", true, true},
      {"135", true, false},   {"1235", true, true},  {"12345", false, true},
  };
  const char* kClicks[] = {"Q3", "Q5"};
  int nTurn = 0;
  for (const tyCase& c : kCases) {
    const std::string sExpanded = c.sExpanded;
    for (int i = 1; i <= 5; i++)
      aCue[getCuePtr("Q" + std::to_string(i))].bNodeExpanded = sExpanded.find(char('0' + i)) != std::string::npos;
    ASSERT_NO_FATAL_FAILURE(select(kClicks[nTurn++ % 2]));
    EXPECT_EQ(getEnabled(button(kExpand)) != 0, c.bExpand) << "expanded: " << sExpanded;
    EXPECT_EQ(getEnabled(button(kCollapse)) != 0, c.bCollapse) << "expanded: " << sExpanded;
  }
}

// The tree brought up to date after an edit sets the side buttons from the
// records as they now are, for the node it shows, and as they are when it
// shows none.
TEST_F(EditorTreeSideButtons, ATreeBroughtUpToDateSetsTheButtonsWithOrWithoutANodeShown) {
  cueOf("Q1", 200);
  const int q2 = cueOf("Q2", 200, 1000);
  addAudioSub(q2, {indexTone("Q2b.wav", showtest::framesOf(200), 2000)});  // a cue of two sub-cues
  cueOf("Q3", 200, 3000);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(getCuePtr("Q1")));
  struct tyCase {
    const char* sNode;  // "" for none
    bool bQ2Expanded;
    std::vector<int> aEnabled;  // of expand, collapse, up and down
  };
  const std::vector<tyCase> kCases = {
      {"", false, {kExpand, kDown}},  {"", true, {kCollapse, kDown}}, {"Q3", true, {kCollapse, kUp}},
      {"Q3", false, {kExpand, kUp}},  {"", true, {kCollapse, kUp}},   {"Q2", false, {kExpand, kUp, kDown}},
  };
  for (const tyCase& c : kCases) {
    const std::string sCase = std::string(*c.sNode ? c.sNode : "no node") + (c.bQ2Expanded ? ", Q2 expanded" : "");
    aCue[q2].bNodeExpanded = c.bQ2Expanded;
    updateCueListTree(*c.sNode ? aCue[getCuePtr(c.sNode)].nNodeKey : 0);
    settle();
    for (int nCode : {kExpand, kCollapse, kUp, kDown}) {
      const bool bWant = std::find(c.aEnabled.begin(), c.aEnabled.end(), nCode) != c.aEnabled.end();
      EXPECT_EQ(getEnabled(button(nCode)) != 0, bWant) << sCase << ", side button " << nCode;
    }
  }
}

// A cut, paste or delete from the side buttons leaves them as a setting
// afresh gives for the tree as the edit left it and the node it shows,
// with the tips of that node. For a whole cue they are worked out once for
// the edit, by the click on the node shown; a sub-cue taken out has the
// tree filled again, which sets them before the click does.
TEST_F(EditorTreeSideButtons, AnEditFromTheSideButtonsSetsThemOnceForTheNodeItShows) {
  cueOf("Q1", 200);
  const int q2 = cueOf("Q2", 200, 1000);
  addAudioSub(q2, {indexTone("Q2b.wav", showtest::framesOf(200), 2000)});  // a cue of two sub-cues
  cueOf("Q3", 200, 3000);
  cueOf("Q4", 200, 4000);
  const bool bTips = gbShowToolTips;
  gbShowToolTips = true;
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(getCuePtr("Q1")));
  const auto buttons = [] {
    std::string s;
    for (int nCode : {kExpand, kCollapse, kUp, kDown, kIntoPrevious, kCut, kCopy, kPaste, kDelete, 15})
      s += std::to_string(nCode) + (getEnabled(button(nCode)) ? " on: " : " off: ") +
           guiGetGadgetToolTip(button(nCode)) + "\n";
    return s;
  };
  struct tyCase {
    const char* sName;
    const char* sNode;  // the cue whose node is shown first; "Q2/2" for Q2's second sub-cue
    int nButton;
    bool bWholeCue;
  };
  const std::vector<tyCase> kCases = {
      {"copy Q3", "Q3", kCopy, true},     {"paste Q3 after Q1", "Q1", kPaste, true},
      {"cut Q1", "Q1", kCut, true},       {"delete Q4", "Q4", kDelete, true},
      {"delete Q2's second sub-cue", "Q2/2", kDelete, false},
      {"paste Q1 after Q2", "Q2", kPaste, true},
  };
  for (const tyCase& c : kCases) {
    SCOPED_TRACE(c.sName);
    const std::string sNode = c.sNode;
    ASSERT_NO_FATAL_FAILURE(showNode(sNode));
    const int nBefore = WET_countTBSButtonSettings();
    ASSERT_NO_FATAL_FAILURE(side(c.nButton));
    if (c.bWholeCue) {
      EXPECT_EQ(WET_countTBSButtonSettings() - nBefore, 1) << "the side buttons are worked out once";
    }
    const std::string sAfterEdit = buttons();
    WET_setTBSButtons();
    EXPECT_EQ(sAfterEdit, buttons()) << "as set afresh";
  }
  gbShowToolTips = bTips;
}

// A sub-cue moved up or down by the side buttons, within its cue or out of
// it into the cue beside it: the Undo saves the production as it was, and
// the Redo as the move left it.
TEST_F(EditorTreeSideButtons, ASubCueMovedUndoneAndRedoneIsSavedAsBeforeAndAfterTheMove) {
  for (const char* s : {"Q1", "Q2"}) {
    const int q = cueOf(s, 200, 1000 * (s[1] - '0'));
    addAudioSub(q, {indexTone(std::string(s) + "b.wav", showtest::framesOf(200), 1000 * (s[1] - '0') + 500)});
  }
  cueOf("Q3", 200, 3000);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(getCuePtr("Q3")));
  typeInto(gWEC.txtDescr, "last");
  pressEditorButton(18);
  ASSERT_EQ(takeBoxes(), "") << "the save";
  const std::string sBefore = savedWithoutSaveInfo();

  struct tyCase {
    const char* sCase;
    const char* sCue;
    int nSubNo;
    int nButton;
  };
  const tyCase aCases[] = {
      {"down out of its cue into the next", "Q1", 2, kDown},
      {"up out of its cue into the one before", "Q2", 1, kUp},
      {"up to the first place of its cue", "Q1", 2, kUp},
      {"down within its cue", "Q2", 1, kDown},
  };
  for (const tyCase& c : aCases) {
    SCOPED_TRACE(c.sCase);
    int j = aCue[getCuePtr(c.sCue)].nFirstSubIndex;
    while (j > 0 && aSub[j].nSubNo != c.nSubNo) j = aSub[j].nNextSubIndex;
    ASSERT_GT(j, 0);
    ASSERT_NO_FATAL_FAILURE(clickNode(aSub[j].nNodeKey));
    ASSERT_NO_FATAL_FAILURE(side(c.nButton));
    pressEditorButton(18);
    ASSERT_EQ(takeBoxes(), "") << "the save after the move";
    const std::string sMoved = savedWithoutSaveInfo();
    ASSERT_NE(sMoved, sBefore) << "the move is saved";
    undo();
    pressEditorButton(18);
    EXPECT_EQ(takeBoxes(), "") << "the save after the Undo";
    EXPECT_EQ(savedWithoutSaveInfo(), sBefore);
    {
      // A sub-cue linked to itself would hold the event loop for ever.
      const jixtest::Watchdog watch("the Redo of the move", std::chrono::seconds(60));
      redo();
    }
    EXPECT_TRUE(sanityCheck()) << takeBoxes();
    pressEditorButton(18);
    EXPECT_EQ(takeBoxes(), "") << "the save after the Redo";
    EXPECT_EQ(savedWithoutSaveInfo(), sMoved);
    undo();
  }
}

// With no cue of several sub-cues neither button is offered.
TEST_F(EditorTreeSideButtons, NoCueOfSeveralSubCuesOffersNeitherWay) {
  for (const char* s : {"Q1", "Q2", "Q3"}) cueOf(s, 200);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(getCuePtr("Q1")));
  aCue[getCuePtr("Q2")].bNodeExpanded = true;
  for (const char* s : {"Q2", "Q3"}) {
    ASSERT_NO_FATAL_FAILURE(select(s));
    EXPECT_FALSE(getEnabled(button(kExpand))) << s;
    EXPECT_FALSE(getEnabled(button(kCollapse))) << s;
  }
}

}  // namespace

namespace {

// A label or description edited names the node shown anew wherever the
// editor repeats it: the side buttons' tips and the tree menu's cut, copy,
// delete and paste, as a fresh setting of the buttons gives them.
TEST_F(EditorTreeSideButtons, TheButtonsAndTheTreeMenuNameTheNodeAsItsEditLeftIt) {
  cueOf("Q1", 200);
  const int q2 = cueOf("Q2", 200, 1000);
  addAudioSub(q2, {indexTone("Q2b.wav", showtest::framesOf(200), 2000)});  // a cue of two sub-cues
  const bool bTips = gbShowToolTips;
  gbShowToolTips = true;
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(getCuePtr("Q1")));
  side(kCopy);  // the clipboard holds a cue: paste names the cue shown
  const auto shown = [] {
    std::string s;
    for (int nCode : {kUp, kDown, kIntoPrevious, kCut, kCopy, kPaste, kDelete})
      s += std::to_string(nCode) + (getEnabled(button(nCode)) ? " on: " : " off: ") +
           guiGetGadgetToolTip(button(nCode)) + "\n";
    for (int nItem : {WET_mnuCut, WET_mnuCopy, WET_mnuDelete, WET_mnuPaste})
      s += "menu: " + guiGetMenuItemText(WET_mnuCueListPopupMenu, nItem) + "\n";
    return s;
  };
  struct tyCase {
    const char* sName;
    const char* sNode;  // the node shown: a cue, or "Q2/2" for Q2's second sub-cue
    int (*pfnField)();
    const char* sTyped;
    const char* sNamed;  // in the Delete side button's tip
  };
  const std::vector<tyCase> kCases = {
      {"a cue's description", "Q1", [] { return gWEC.txtDescr; }, "Thunder", "Delete Cue Q1 (Thunder)"},
      {"a cue's label", "Q1", [] { return gWEC.txtCue; }, "Q5", "Delete Cue Q5 (Thunder)"},
      {"a sub-cue's description", "Q2/2", [] { return gWQF.txtSubDescr; }, "Rain",
       "Delete Sub-Cue Q2 <2> (Rain)"},
  };
  for (const tyCase& c : kCases) {
    SCOPED_TRACE(c.sName);
    ASSERT_NO_FATAL_FAILURE(showNode(c.sNode));
    typeInto(c.pfnField(), c.sTyped);
    EXPECT_EQ(guiGetGadgetToolTip(button(kDelete)), c.sNamed);
    const std::string sAfterEdit = shown();
    WET_setTBSButtons();
    EXPECT_EQ(sAfterEdit, shown()) << "as set afresh";
  }
  gbShowToolTips = bTips;
}

// Paste is offered only where it pastes: a sub-cue on the clipboard goes
// into a cue, so with the production's node shown neither the side button
// nor the tree menu offers it; shown on a cue, it pastes there. A cue on the
// clipboard is pasted from the production's node as the first cue.
TEST_F(EditorTreeSideButtons, PasteIsOfferedOnlyWhereTheClipboardCanGo) {
  cueOf("Q1", 200);
  const int q2 = cueOf("Q2", 200, 1000);
  addAudioSub(q2, {indexTone("Q2b.wav", showtest::framesOf(200), 2000)});  // a cue of two sub-cues
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(getCuePtr("Q1")));
  const auto offered = [] {
    return std::make_pair(getEnabled(button(kPaste)) != 0, !guiMenuItemDisabled(WET_mnuCueListPopupMenu, WET_mnuPaste));
  };
  const auto subsOfQ1 = [] {
    int n = 0;
    for (int j = aCue[getCuePtr("Q1")].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) n++;
    return n;
  };
  ASSERT_NO_FATAL_FAILURE(showNode("Q2/2"));
  side(kCopy);  // a sub-cue alone on the clipboard
  ASSERT_NO_FATAL_FAILURE(clickNode(grProd.nNodeKey));
  EXPECT_EQ(offered(), std::make_pair(false, false)) << "a sub-cue has no cue to go into";
  ASSERT_NO_FATAL_FAILURE(select("Q1"));
  EXPECT_EQ(offered(), std::make_pair(true, true)) << "shown on a cue";
  side(kPaste);
  EXPECT_EQ(subsOfQ1(), 2) << "the sub-cue pasted into Q1";

  ASSERT_NO_FATAL_FAILURE(select("Q2"));
  side(kCopy);  // a cue on the clipboard
  ASSERT_NO_FATAL_FAILURE(clickNode(grProd.nNodeKey));
  EXPECT_EQ(offered(), std::make_pair(true, true)) << "a cue goes in from the production's node";
  const int nCues = gnLastCue;
  side(kPaste);
  EXPECT_EQ(gnLastCue, nCues + 1) << "the cue pasted";
}

}  // namespace

namespace {

constexpr int kOutIntoNewCue = 5;

// The labels of the sub-cues of a cue, in chain order, each with its number.
std::string subsOf(int c) {
  std::string s;
  for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
    s += std::to_string(aSub[j].nSubNo) + ":" + aSub[j].sSubDescr + " ";
  return s;
}

// Sub-cue 3 of five and those after it go out into a new cue after their
// own, keeping their order; a cue of several sub-cues shows them both ways.
TEST_F(EditorTreeSideButtons, SubCuesMovedOutMakeANewCueInTheirOrderAndMergeBack) {
  cueOf("Q1", 200);
  const int q2 = cueOf("Q2", 200, 1000);
  for (int n = 2; n <= 5; n++)
    addAudioSub(q2, {indexTone("Q2" + std::to_string(n) + ".wav", showtest::framesOf(200), 1000 + n)});
  int n = 1;
  for (int j = aCue[q2].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) aSub[j].sSubDescr = "s" + std::to_string(n++);
  cueOf("Q3", 200, 3000);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(getCuePtr("Q2")));
  int j3 = aCue[q2].nFirstSubIndex;
  while (j3 > 0 && aSub[j3].nSubNo != 3) j3 = aSub[j3].nNextSubIndex;
  ASSERT_GT(j3, 0);
  aCue[q2].bNodeExpanded = true;
  redoCueListTree(aCue[q2].nNodeKey);
  settle();
  ASSERT_NO_FATAL_FAILURE(clickNode(aSub[j3].nNodeKey));
  ASSERT_NO_FATAL_FAILURE(side(kOutIntoNewCue));
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_EQ(gnLastCue, 4);
  const int c2 = getCuePtr("Q2");
  EXPECT_EQ(subsOf(c2), "1:s1 2:s2 ");
  EXPECT_EQ(subsOf(c2 + 1), "1:s3 2:s4 3:s5 ");
  EXPECT_TRUE(aCue[c2].bNodeExpanded);
  EXPECT_TRUE(aCue[c2 + 1].bNodeExpanded);
  EXPECT_TRUE(sanityCheck()) << takeBoxes();
  const std::string sNew = aCue[c2 + 1].sCue;
  ASSERT_NO_FATAL_FAILURE(select(sNew));
  ASSERT_NO_FATAL_FAILURE(side(kIntoPrevious));
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_EQ(gnLastCue, 3);
  EXPECT_EQ(subsOf(getCuePtr("Q2")), "1:s1 2:s2 3:s3 4:s4 5:s5 ");
  EXPECT_EQ(getCuePtr(sNew), -1);
  EXPECT_TRUE(sanityCheck()) << takeBoxes();
  undo();
  EXPECT_EQ(gnLastCue, 4);
  EXPECT_EQ(subsOf(getCuePtr(sNew)), "1:s3 2:s4 3:s5 ");
  EXPECT_TRUE(sanityCheck()) << takeBoxes();
}

// A cue that another cue starts after cannot be merged away; nothing
// changes and the refusal names both cues.
TEST_F(EditorTreeSideButtons, ACueAnotherFollowsIsNotMerged) {
  cueOf("Q1", 200);
  cueOf("Q2", 200, 1000);
  followerOf("Q3", "Q2", 0);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(getCuePtr("Q2")));
  const int nGroups = grUndo.nUndoGroupPtr;
  ASSERT_NO_FATAL_FAILURE(side(kIntoPrevious));
  const std::string sBoxes = takeBoxes();
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups) << "no undo step is left behind";
  EXPECT_NE(sBoxes.find("Cannot delete cue Q2 (after moving it's sub-cues to Q1)"), std::string::npos) << sBoxes;
  EXPECT_EQ(gnLastCue, 3);
  EXPECT_EQ(subsOf(getCuePtr("Q1")), "1:" + aSub[aCue[getCuePtr("Q1")].nFirstSubIndex].sSubDescr + " ");
  EXPECT_GT(aCue[getCuePtr("Q2")].nFirstSubIndex, 0);
}


// The common step of the moves: a number past the target's last place puts
// the sub-cue last, 1 puts it first, also into a cue without sub-cues, and
// a number within its own cue moves it there.
TEST_F(EditorTreeSideButtons, ASubCueMovedToANumberedPlaceGoesThereOrLast) {
  const int q1 = cueOf("Q1", 200);
  addAudioSub(q1, {indexTone("Q1b.wav", showtest::framesOf(200), 100)});
  addAudioSub(q1, {indexTone("Q1c.wav", showtest::framesOf(200), 200)});
  const int q2 = cueOf("Q2", 200, 1000);
  const int q3 = addCue("Q3");
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1));
  const auto nth = [](int c, int n) {
    int j = aCue[c].nFirstSubIndex;
    while (j > 0 && aSub[j].nSubNo != n) j = aSub[j].nNextSubIndex;
    return j;
  };
  const auto named = [](int c, const char* s) {
    int n = 1;
    for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) aSub[j].sSubDescr = s + std::to_string(n++);
  };
  named(q1, "a");
  named(q2, "b");
  struct tyCase {
    const char* sName;
    int nFromCue, nFromNo, nToCue, nToNo;
    const char* sQ1;
    const char* sQ2;
    const char* sQ3;
  };
  const tyCase kCases[] = {
      {"past the last place", q1, 1, q2, 9, "1:a2 2:a3 ", "1:b1 2:a1 ", ""},
      {"first into a cue without sub-cues", q1, 2, q3, 1, "1:a2 ", "1:b1 2:a1 ", "1:a3 "},
      {"first of its own cue", q2, 2, q2, 1, "1:a2 ", "1:a1 2:b1 ", "1:a3 "},
      {"last into another cue", q3, 1, q2, -1, "1:a2 ", "1:a1 2:b1 3:a3 ", ""},
      {"down within its own cue", q2, 1, q2, 2, "1:a2 ", "1:b1 2:a1 3:a3 ", ""},
  };
  for (const tyCase& c : kCases) {
    SCOPED_TRACE(c.sName);
    const int j = nth(c.nFromCue, c.nFromNo);
    ASSERT_GT(j, 0);
    moveOneSub(j, c.nToCue, c.nToNo);
    EXPECT_EQ(subsOf(q1), c.sQ1);
    EXPECT_EQ(subsOf(q2), c.sQ2);
    EXPECT_EQ(subsOf(q3), c.sQ3);
    EXPECT_EQ(aSub[j].nCueIndex, c.nToCue);
    EXPECT_EQ(aSub[j].sCue, aCue[c.nToCue].sCue);
    EXPECT_TRUE(sanityCheck()) << takeBoxes();
  }
}

// The cue and number of the sub-cue a level change aims at, with the file
// that sub-cue plays, as the records hold them.
std::string targetOfChange(int jChange) {
  const tySub& s = aSub[jChange];
  const int c = getCuePtr(s.sLCCue);
  if (c < 0) return "no cue " + std::string(s.sLCCue);
  for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
    if (aSub[j].nSubNo == s.nLCSubNo)
      return std::string(s.sLCCue) + " <" + std::to_string(s.nLCSubNo) + "> " +
             (aSub[j].nFirstAudIndex > 0 ? getFileNamePart(aAud[aSub[j].nFirstAudIndex].sFileName) : "");
  return std::string(s.sLCCue) + " no <" + std::to_string(s.nLCSubNo) + ">";
}

// A cue moved up or down, sub-cues moved out into a new cue and a cue merged
// into the one before: the Undo saves the production as it was, and the
// Redo as the move left it; the tree and a level change's target follow.
TEST_F(EditorTreeSideButtons, ACueMovedSplitOrMergedUndoneAndRedoneIsSavedAsBeforeAndAfter) {
  cueOf("Q1", 200, 1000);
  const int q2 = cueOf("Q2", 200, 2000);
  addAudioSub(q2, {indexTone("Q2b.wav", showtest::framesOf(200), 2500)});
  addAudioSub(q2, {indexTone("Q2c.wav", showtest::framesOf(200), 2700)});
  const int q3 = cueOf("Q3", 200, 3000);
  addAudioSub(q3, {indexTone("Q3b.wav", showtest::framesOf(200), 3500)});
  // A level change aimed at a sub-cue of its own cue follows that sub-cue
  // into the cue it is merged into, and back at the Undo.
  const int jChange = addSub(q3, "L");
  aSub[jChange].sLCCue = "Q3";
  aSub[jChange].nLCSubNo = 2;
  setCuePtrs(0);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(getCuePtr("Q3")));
  typeInto(gWEC.txtDescr, "last");
  pressEditorButton(18);
  ASSERT_EQ(takeBoxes(), "") << "the save";
  const std::string sBefore = savedWithoutSaveInfo();
  // The tree as the move, Undo or Redo left it reads as one built afresh.
  const auto expectTreeAsBuiltAfresh = [](const char* sWhen) {
    const std::vector<std::string> aShown = treeTexts();
    redoCueListTree(nCurrNodeKey);
    settle();
    EXPECT_EQ(aShown, treeTexts()) << sWhen;
  };

  struct tyCase {
    const char* sCase;
    const char* sCue;
    int nSubNo;  // 0 for the cue's own node
    int nButton;
    const char* sChangeTarget;
    int nShownStep;  // the cue shown after the move, counted from the cue moved
  };
  const tyCase aCases[] = {
      {"a cue up", "Q2", 0, kUp, "Q3 <2> Q3b.wav", -1},
      {"a cue down", "Q2", 0, kDown, "Q3 <2> Q3b.wav", 1},
      {"sub-cues out into a new cue", "Q2", 2, kOutIntoNewCue, "Q3 <2> Q3b.wav", 1},
      {"a cue merged into the one before", "Q3", 0, kIntoPrevious, "Q2 <5> Q3b.wav", -1},
      {"a cue merged into one of a single sub-cue", "Q2", 0, kIntoPrevious, "Q3 <2> Q3b.wav", -1},
  };
  for (const tyCase& c : aCases) {
    SCOPED_TRACE(c.sCase);
    const int q = getCuePtr(c.sCue);
    ASSERT_GT(q, 0);
    if (c.nSubNo == 0) {
      ASSERT_NO_FATAL_FAILURE(select(c.sCue));
    } else {
      aCue[q].bNodeExpanded = true;
      redoCueListTree(aCue[q].nNodeKey);
      settle();
      int j = aCue[q].nFirstSubIndex;
      while (j > 0 && aSub[j].nSubNo != c.nSubNo) j = aSub[j].nNextSubIndex;
      ASSERT_GT(j, 0);
      ASSERT_NO_FATAL_FAILURE(clickNode(aSub[j].nNodeKey));
    }
    ASSERT_NO_FATAL_FAILURE(side(c.nButton));
    ASSERT_EQ(takeBoxes(), "") << "the move";
    EXPECT_EQ(nEditCuePtr, q + c.nShownStep) << "the cue shown";
    const int nSelected = selectedNodeKey();
    EXPECT_TRUE(nSelected == aCue[nEditCuePtr].nNodeKey || (nEditSubPtr > 0 && nSelected == aSub[nEditSubPtr].nNodeKey))
        << "its node or its sub-cue's selected";
    expectTreeAsBuiltAfresh("the tree after the move");
    pressEditorButton(18);
    ASSERT_EQ(takeBoxes(), "") << "the save after the move";
    const std::string sMoved = savedWithoutSaveInfo();
    ASSERT_NE(sMoved, sBefore) << "the move is saved";
    const std::string sTarget = targetOfChange(jChange);
    EXPECT_EQ(sTarget, c.sChangeTarget) << "the level change's target after the move";
    undo();
    EXPECT_TRUE(sanityCheck()) << takeBoxes();
    expectTreeAsBuiltAfresh("the tree after the Undo");
    pressEditorButton(18);
    EXPECT_EQ(takeBoxes(), "") << "the save after the Undo";
    EXPECT_EQ(savedWithoutSaveInfo(), sBefore);
    EXPECT_EQ(targetOfChange(jChange), "Q3 <2> Q3b.wav");
    {
      const jixtest::Watchdog watch("the Redo of the move", std::chrono::seconds(60));
      redo();
    }
    EXPECT_TRUE(sanityCheck()) << takeBoxes();
    expectTreeAsBuiltAfresh("the tree after the Redo");
    pressEditorButton(18);
    EXPECT_EQ(takeBoxes(), "") << "the save after the Redo";
    EXPECT_EQ(savedWithoutSaveInfo(), sMoved);
    EXPECT_EQ(targetOfChange(jChange), sTarget);
    undo();
    pressEditorButton(18);
    EXPECT_EQ(takeBoxes(), "") << "the save after the second Undo";
    EXPECT_EQ(savedWithoutSaveInfo(), sBefore);
  }
}

}  // namespace
