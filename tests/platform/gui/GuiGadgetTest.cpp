// Gadget kinds: their state, items and events, driven through injected input.
#include "GuiEnv.h"
#include "GuiTestEnv.h"
#include "TempHome.h"
#include "platform/gui/GuiFontFiles.h"
#include "platform/gui/GuiCanvasKey.h"
#include "platform/gui/GuiRichEdit.h"
#include "platform/gui/internal/GuiInternal.h"

#include <QApplication>
#include <QClipboard>
#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace guitest;

namespace {

class GuiGadgets : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(guiOpenWindow(2, 0, 0, 500, 400, "Gadgets", GUI_WINDOW_SYSTEM_MENU));
    drain();
  }
  void TearDown() override {
    guiCloseWindow(2);
    drain();
  }
  static void drain() {
    tyGuiEvent ev;
    while (guiWaitEvent(0, ev) != 0) {
    }
  }
  // The next gadget event of this gadget and type, skipping others.
  static bool gadgetEvent(int gadget, int type, tyGuiEvent& ev) {
    for (int i = 0; i < 50; ++i) {
      if (!waitFor(GUI_EVENT_GADGET, ev, 500)) return false;
      if (ev.gadget == gadget && ev.type == type) return true;
    }
    return false;
  }
};

}  // namespace

TEST_F(GuiGadgets, ButtonClickAndStringChangeCarryWindowGadgetType) {
  ASSERT_TRUE(guiCreateButton(10, 10, 10, 80, 25, "OK", GUI_BUTTON_DEFAULT));
  ASSERT_TRUE(guiCreateString(11, 10, 40, 120, 22, "", 0));
  drain();
  guiInjectClick(10, 20, 10);
  tyGuiEvent ev;
  ASSERT_TRUE(gadgetEvent(10, GUI_TYPE_LEFT_CLICK, ev));
  EXPECT_EQ(ev.window, 2);
  guiSetActiveGadget(11);
  guiInjectText(11, "ab");
  ASSERT_TRUE(gadgetEvent(11, GUI_TYPE_CHANGE, ev));
  EXPECT_EQ(guiGetGadgetText(11), "ab");
  // Programmatic changes raise change events too.
  drain();
  guiSetGadgetText(11, "xyz");
  ASSERT_TRUE(gadgetEvent(11, GUI_TYPE_CHANGE, ev));
}

// A push button, with a caption or a picture, reports each click as a click,
// the second of a quick pair too: the window system delivers that second
// press as a double click, and a button has no double click of its own.
// Whether a quick second press counts is for the program to decide.
TEST_F(GuiGadgets, APushButtonReportsBothClicksOfADoubleClickAsClicks) {
  ASSERT_TRUE(guiCreateImage(7, 16, 16, 24));
  ASSERT_TRUE(guiCreateButton(10, 10, 10, 80, 25, "Down", 0));
  ASSERT_TRUE(guiCreateButtonImage(12, 100, 10, 30, 30, 7, 0));
  drain();
  for (int nButton : {10, 12}) {
    guiInjectMouse(nButton, GUI_INJECT_PRESS, 8, 8, GUI_BUTTON_LEFT);
    guiInjectMouse(nButton, GUI_INJECT_RELEASE, 8, 8, GUI_BUTTON_LEFT);
    guiInjectMouse(nButton, GUI_INJECT_DOUBLE, 8, 8, GUI_BUTTON_LEFT);
    guiInjectMouse(nButton, GUI_INJECT_RELEASE, 8, 8, GUI_BUTTON_LEFT);
    int nClicks = 0, nDoubles = 0;
    tyGuiEvent ev;
    while (waitFor(GUI_EVENT_GADGET, ev, 300)) {
      if (ev.gadget != nButton) continue;
      if (ev.type == GUI_TYPE_LEFT_CLICK) ++nClicks;
      if (ev.type == GUI_TYPE_LEFT_DOUBLE_CLICK) ++nDoubles;
    }
    EXPECT_EQ(nClicks, 2) << "button " << nButton;
    EXPECT_EQ(nDoubles, 0) << "button " << nButton;
  }
  guiFreeImage(7);
}

TEST_F(GuiGadgets, StringFlags) {
  ASSERT_TRUE(guiCreateString(20, 0, 0, 100, 20, "", GUI_STRING_UPPERCASE));
  ASSERT_TRUE(guiCreateString(21, 0, 30, 100, 20, "", GUI_STRING_NUMERIC));
  ASSERT_TRUE(guiCreateString(22, 0, 60, 100, 20, "fixed", GUI_STRING_READONLY));
  guiSetActiveGadget(20);
  guiInjectText(20, "go1");
  EXPECT_EQ(guiGetGadgetText(20), "GO1");
  guiSetActiveGadget(21);
  guiInjectText(21, "1a2");
  EXPECT_EQ(guiGetGadgetText(21), "12");
  guiSetActiveGadget(22);
  guiInjectText(22, "x");
  EXPECT_EQ(guiGetGadgetText(22), "fixed");
}

// A face the program names but the system lacks is drawn in the face the
// font configuration gives in its place (here the tests' font, which stands
// in for every missing face): at the named face's width where the program
// gave it, so that texts laid out for a condensed face still fit; a face
// that is there, or one whose width is not known, is drawn as it is.
TEST_F(GuiGadgets, AFaceStandingInForAMissingOneIsDrawnAtTheWidthOfTheNamedFace) {
  const std::string sText = "Pop-up window on primary screen";
  // The text's width in a font of a face at 9 points.
  auto widthIn = [&](int nFont, const std::string& sFace) {
    EXPECT_TRUE(guiLoadFont(nFont, sFace, 9, 0));
    EXPECT_TRUE(guiCreateText(nFont - 9280, 10, 10 + 25 * (nFont - 9300), 400, 20, sText, 0));
    guiSetGadgetFont(nFont - 9280, nFont);
    return guiGadgetRequiredWidth(nFont - 9280);
  };
  const int nPlain = widthIn(9300, jixtest::testFontFamily());
  ASSERT_GT(nPlain, 100);
  guiSetFaceWidth("Jixtest Missing Condensed", 87);
  guiSetFaceWidth(jixtest::testFontFamily(), 87);
  const struct {
    std::string sFace;
    double dShare;  // of the text's width in the tests' font as it is
  } aCases[] = {{"Jixtest Missing Condensed", 0.87}, {jixtest::testFontFamily(), 1.0}, {"Jixtest Missing Face", 1.0}};
  int nFont = 9301;
  for (const auto& c : aCases) {
    EXPECT_NEAR(widthIn(nFont++, c.sFace), nPlain * c.dShare, nPlain * 0.02) << c.sFace << ", plain " << nPlain;
  }
  for (int n = 9300; n < nFont; n++) guiFreeFont(n);
}

TEST_F(GuiGadgets, ComboItemsDataAndChange) {
  ASSERT_TRUE(guiCreateCombo(30, 0, 0, 120, 22, 0));
  EXPECT_EQ(guiAddGadgetItem(30, -1, "One"), 0);
  EXPECT_EQ(guiAddGadgetItem(30, -1, "Two"), 1);
  guiSetGadgetItemData(30, 1, 42);
  EXPECT_EQ(guiCountGadgetItems(30), 2);
  EXPECT_EQ(guiGetGadgetItemData(30, 1), 42);
  drain();
  guiSetGadgetState(30, 1);
  tyGuiEvent ev;
  ASSERT_TRUE(gadgetEvent(30, GUI_TYPE_CHANGE, ev));
  EXPECT_EQ(guiGetGadgetState(30), 1);
  EXPECT_EQ(guiGetGadgetText(30), "Two");
  guiClearGadgetItems(30);
  EXPECT_EQ(guiCountGadgetItems(30), 0);
  EXPECT_EQ(guiGetGadgetState(30), -1);
}

// An entry chosen from a list's open list: another entry posts the change,
// the entry already shown its re-pick (on a list that asks for it), which a
// change does not post. A list that does not ask posts nothing then.
TEST_F(GuiGadgets, AComboEntryChosenAgainPostsItsRepickAndAnotherItsChange) {
  for (const bool bAsks : {true, false}) {
    SCOPED_TRACE(bAsks ? "a list asking for its re-pick" : "a list not asking");
    ASSERT_TRUE(guiCreateCombo(34, 0, 0, 120, 22, bAsks ? GUI_COMBO_REPICK : 0));
    guiAddGadgetItems(34, {"One", "Two"});
    guiSetGadgetState(34, 1);
    guiSetActiveGadget(34);
    auto* combo = qobject_cast<QComboBox*>(guiint::gadgetWidget(34));
    ASSERT_NE(combo, nullptr);
    // The kinds of the combo's events queued, the queue emptied.
    const auto queued = [] {
      std::vector<int> a;
      tyGuiEvent ev;
      while (guiWaitEvent(0, ev) != 0)
        if (ev.kind == GUI_EVENT_GADGET && ev.gadget == 34 && (ev.type == GUI_TYPE_CHANGE || ev.type == GUI_TYPE_REPICK))
          a.push_back(ev.type);
      return a;
    };
    const auto chooseInList = [combo](int nRow) {
      combo->showPopup();
      QAbstractItemView* v = combo->view();
      v->setCurrentIndex(v->model()->index(nRow, 0));
      QKeyEvent k(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(v, &k);
    };
    drain();
    const std::vector<int> aRepick = bAsks ? std::vector<int>{GUI_TYPE_REPICK} : std::vector<int>{};
    const struct {
      int nRow;
      std::vector<int> aWant;
    } kCases[] = {{1, aRepick}, {0, {GUI_TYPE_CHANGE}}, {0, aRepick}, {1, {GUI_TYPE_CHANGE}}};
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.nRow);
      chooseInList(c.nRow);
      EXPECT_EQ(guiGetGadgetState(34), c.nRow);
      EXPECT_EQ(queued(), c.aWant);
    }
    guiSetGadgetState(34, 0);
    EXPECT_EQ(queued(), std::vector<int>{GUI_TYPE_CHANGE}) << "the program's own change is no re-pick";
    guiFreeGadget(34);
    drain();
  }
}

// The change events queued for each gadget, the queue emptied.
static std::vector<int> changesQueued(const std::vector<int>& aGadgets) {
  std::vector<int> aCounts(aGadgets.size(), 0);
  tyGuiEvent ev;
  while (guiWaitEvent(0, ev) != 0)
    for (size_t i = 0; i < aGadgets.size(); i++)
      if (ev.kind == GUI_EVENT_GADGET && ev.gadget == aGadgets[i] && ev.type == GUI_TYPE_CHANGE) aCounts[i]++;
  return aCounts;
}

TEST_F(GuiGadgets, AGadgetWhoseChangeEventsAreHeldQueuesNoneUntilItsLastHoldEnds) {
  ASSERT_TRUE(guiCreateCombo(31, 0, 0, 120, 22, 0));
  ASSERT_TRUE(guiCreateString(32, 0, 30, 120, 22, "", 0));
  ASSERT_TRUE(guiCreateString(33, 0, 60, 120, 22, "", 0));
  for (const char* s : {"One", "Two"}) guiAddGadgetItem(31, -1, s);
  drain();
  const std::vector<int> aGadgets = {31, 32, 33};
  // A fill of the combo and the first field, held twice and once; the second
  // field is not held.
  guiHoldChangeEvents(31);
  guiHoldChangeEvents(32);
  guiHoldChangeEvents(31);
  guiClearGadgetItems(31);
  for (const char* s : {"Three", "Four", "Five"}) guiAddGadgetItem(31, -1, s);
  guiSetGadgetState(31, 2);
  guiSetGadgetText(32, "filled");
  guiSetGadgetText(33, "other");
  EXPECT_EQ(changesQueued(aGadgets), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(guiGetGadgetText(31), "Five") << "the fill itself is done";
  EXPECT_EQ(guiGetGadgetText(32), "filled");
  // One hold of the combo left: its changes are still held.
  guiReleaseChangeEvents(31);
  guiReleaseChangeEvents(32);
  guiSetGadgetState(31, 0);
  guiSetGadgetText(32, "again");
  EXPECT_EQ(changesQueued(aGadgets), (std::vector<int>{0, 1, 0}));
  // The last hold ended, each change queues its event again, the user's
  // typing among them.
  guiReleaseChangeEvents(31);
  guiSetGadgetState(31, 1);
  guiSetActiveGadget(32);
  guiInjectText(32, "x");
  EXPECT_EQ(changesQueued(aGadgets), (std::vector<int>{1, 1, 0}));
  // A release with no hold left changes nothing.
  guiReleaseChangeEvents(33);
  guiSetGadgetText(33, "last");
  EXPECT_EQ(changesQueued(aGadgets), (std::vector<int>{0, 0, 1}));
}

TEST_F(GuiGadgets, CheckBoxThreeStatesAndOptionGroups) {
  ASSERT_TRUE(guiCreateCheckBox(40, 0, 0, 100, 20, "Check", 0x4));
  guiSetGadgetState(40, -1);
  EXPECT_EQ(guiGetGadgetState(40), -1);
  guiSetGadgetState(40, 1);
  EXPECT_EQ(guiGetGadgetState(40), 1);
  // Two runs of options, split by a text: each run is its own group.
  ASSERT_TRUE(guiCreateOption(41, 0, 30, 100, 20, "A"));
  ASSERT_TRUE(guiCreateOption(42, 0, 50, 100, 20, "B"));
  ASSERT_TRUE(guiCreateText(43, 0, 70, 100, 20, "split", 0));
  ASSERT_TRUE(guiCreateOption(44, 0, 90, 100, 20, "C"));
  guiSetGadgetState(41, 1);
  guiSetGadgetState(44, 1);
  guiInjectClick(42, 5, 10);
  EXPECT_EQ(guiGetGadgetState(41), 0);
  EXPECT_EQ(guiGetGadgetState(42), 1);
  EXPECT_EQ(guiGetGadgetState(44), 1) << "another group is untouched";
}

TEST_F(GuiGadgets, TreeFlatIndexAndReportListCells) {
  ASSERT_TRUE(guiCreateTree(50, 0, 0, 200, 150, 0));
  EXPECT_EQ(guiAddGadgetItem(50, -1, "root", 0, 0), 0);
  EXPECT_EQ(guiAddGadgetItem(50, -1, "child a", 0, 1), 1);
  EXPECT_EQ(guiAddGadgetItem(50, -1, "grandchild", 0, 2), 2);
  EXPECT_EQ(guiAddGadgetItem(50, -1, "child b", 0, 1), 3);
  EXPECT_EQ(guiAddGadgetItem(50, -1, "root 2", 0, 0), 4);
  EXPECT_EQ(guiCountGadgetItems(50), 5);
  EXPECT_EQ(guiGetGadgetItemText(50, 3), "child b");
  guiSetGadgetState(50, 2);
  EXPECT_EQ(guiGetGadgetState(50), 2);
  guiRemoveGadgetItem(50, 1);   // takes its child with it
  EXPECT_EQ(guiCountGadgetItems(50), 3);
  EXPECT_EQ(guiGetGadgetItemText(50, 1), "child b");

  ASSERT_TRUE(guiCreateListIcon(51, 210, 0, 280, 150, "Cue", 60,
                                GUI_LISTICON_FULL_ROW_SELECT | GUI_LISTICON_CHECKBOXES));
  guiAddColumn(51, 1, "Description", 150);
  EXPECT_EQ(guiColumnCount(51), 2);
  EXPECT_EQ(guiAddGadgetItem(51, -1, "Q1\nFirst"), 0);
  EXPECT_EQ(guiAddGadgetItem(51, -1, "Q2\nSecond"), 1);
  EXPECT_EQ(guiGetGadgetItemText(51, 1, 1), "Second");
  guiAddColumn(51, 0, "No.", 30);
  EXPECT_EQ(guiGetGadgetItemText(51, 1, 2), "Second") << "cells move with their column";
  EXPECT_EQ(guiGetGadgetItemText(51, 1, 0), "");
  guiSetGadgetItemState(51, 0, GUI_ITEM_CHECKED);
  EXPECT_TRUE(guiGetGadgetItemState(51, 0) & GUI_ITEM_CHECKED);
  EXPECT_FALSE(guiGetGadgetItemState(51, 1) & GUI_ITEM_CHECKED);
}

// A text far longer than anything can show (a scene's script pasted into a
// cue's description) is given to the toolkit as far as its first
// GUI_MOST_SHOWN_CHARS characters, never cut inside a character, so that
// laying it out and drawing it cost what any screen shows; the program reads
// it back whole from a label, a tree's node, a report list's cell and a tip.
TEST_F(GuiGadgets, AVeryLongTextIsShownAsFarAsAnythingShowsAndReadBackWhole) {
  std::string sLong;
  while (sLong.size() < 4 * GUI_MOST_SHOWN_CHARS) sLong += "Enter the ghost \xC3\xA9 ";
  const QString shown = guiint::qs(std::string(guiFirstChars(sLong)));
  ASSERT_EQ(guiFirstChars(sLong).size(), guiFirstChars(sLong, GUI_MOST_SHOWN_CHARS + 1).size() - 1);
  ASSERT_TRUE(guiCreateText(60, 0, 0, 200, 20, "", 0));
  ASSERT_TRUE(guiCreateTree(61, 0, 30, 200, 100, 0));
  ASSERT_TRUE(guiCreateListIcon(62, 210, 0, 280, 150, "Cue", 60, 0));
  guiAddColumn(62, 1, "Description", 150);
  guiSetGadgetText(60, sLong);
  guiGadgetToolTip(60, sLong);
  guiAddGadgetItem(61, -1, sLong, 0, 0);
  guiAddGadgetItem(62, -1, "Q1\n" + sLong);
  guiAddColumn(62, 0, "No.", 30);
  EXPECT_EQ(qobject_cast<QLabel*>(guiint::gadgetWidget(60))->text(), shown);
  EXPECT_EQ(guiint::gadgetWidget(60)->toolTip().size(), shown.size()) << "a plain tip is shown as it is";
  EXPECT_EQ(qobject_cast<QTreeWidget*>(guiint::gadgetWidget(61))->topLevelItem(0)->text(0), shown);
  EXPECT_EQ(qobject_cast<QTreeWidget*>(guiint::gadgetWidget(62))->topLevelItem(0)->text(2), shown)
      << "a cell cut keeps its place when a column is put in before it";
  EXPECT_EQ(guiGetGadgetText(60), sLong);
  EXPECT_EQ(guiGetGadgetToolTip(60), sLong);
  EXPECT_EQ(guiGetGadgetItemText(61, 0), sLong);
  EXPECT_EQ(guiGetGadgetItemText(62, 0, 2), sLong);
  EXPECT_EQ(guiGetGadgetItemText(62, 0, 1), "Q1");
  // Measured and drawn, a text is as wide as its part that shows.
  ASSERT_TRUE(guiStartDrawingWindow(2));
  EXPECT_EQ(guiTextWidth(sLong), guiTextWidth(std::string(guiFirstChars(sLong))));
  guiStopDrawing();
  // A text that fits is the toolkit's whole, and read back so once it
  // replaces a long one.
  guiSetGadgetText(60, "Q1");
  guiSetGadgetItemText(61, 0, "Q1 Opening");
  EXPECT_EQ(guiGetGadgetText(60), "Q1");
  EXPECT_EQ(guiGetGadgetItemText(61, 0), "Q1 Opening");
}

// The flat index follows every change of a tree, whether items are read
// between the changes or not: appends at each level, inserts before a node,
// an append whose parent is not on the last node's chain, removals, a clear.
TEST_F(GuiGadgets, TreeFlatIndexFollowsInsertsRemovalsAndClears) {
  ASSERT_TRUE(guiCreateTree(52, 0, 0, 200, 150, 0));
  auto texts = [] {
    std::vector<std::string> a;
    for (int i = 0; i < guiCountGadgetItems(52); i++) a.push_back(guiGetGadgetItemText(52, i));
    return a;
  };
  struct tyAdd {
    int nPosition;
    const char* sText;
    int nLevel;
    int nIndex;  // where it lands
  };
  const tyAdd adds[] = {{-1, "root", 0, 0}, {-1, "a", 1, 1}, {-1, "a1", 2, 2}, {-1, "b", 1, 3},
                        {2, "a0", 2, 2},    {4, "ab", 1, 4}, {-1, "b1", 2, 6}, {-1, "c", 1, 7},
                        {-1, "x", 3, 7}};
  for (const tyAdd& a : adds) {
    EXPECT_EQ(guiAddGadgetItem(52, a.nPosition, a.sText, 0, a.nLevel), a.nIndex) << a.sText;
    EXPECT_EQ(guiGetGadgetItemText(52, a.nIndex), a.sText);
  }
  EXPECT_EQ(texts(), (std::vector<std::string>{"root", "a", "a0", "a1", "ab", "b", "b1", "x", "c"}));
  guiSetGadgetState(52, 7);
  EXPECT_EQ(guiGetGadgetState(52), 7);
  guiRemoveGadgetItem(52, 1);  // a, with a0 and a1
  EXPECT_EQ(texts(), (std::vector<std::string>{"root", "ab", "b", "b1", "x", "c"}));
  EXPECT_EQ(guiGetGadgetState(52), 4) << "the selection stays on its node";
  EXPECT_EQ(guiAddGadgetItem(52, -1, "d", 0, 1), 6);
  guiClearGadgetItems(52);
  EXPECT_EQ(guiCountGadgetItems(52), 0);
  EXPECT_EQ(guiAddGadgetItem(52, -1, "new root", 0, 0), 0);
  EXPECT_EQ(guiAddGadgetItem(52, -1, "child", 0, 1), 1);
  EXPECT_EQ(texts(), (std::vector<std::string>{"new root", "child"}));
}

// Nodes put in before a sibling or as a last child and taken out with their
// children, in a tree whose order is kept between the edits: after each edit
// every node reads at its place and every node's place is found again, by
// search and, after a few lookups, by the index.
TEST_F(GuiGadgets, TreeNodesPutInAndTakenOutKeepEveryNodesPlace) {
  ASSERT_TRUE(guiCreateTree(53, 0, 0, 200, 150, 0));
  std::vector<std::pair<std::string, int>> want;  // text and level, in pre-order
  for (int r = 0; r < 4; r++) {
    want.emplace_back("r" + std::to_string(r), 0);
    want.emplace_back("r" + std::to_string(r) + "c", 1);
  }
  for (const auto& [sText, nLevel] : want) guiAddGadgetItem(53, -1, sText, 0, nLevel);
  const struct {
    bool bAdd;
    int nPosition;
    int nLevel;  // of the node put in
    const char* sText;
    int nLands;  // where the node put in lands
  } kEdits[] = {
      {true, 2, 0, "before r1", 2},  {true, 1, 1, "before r0c", 1},
      {false, 4, 0, "", 0},  // r1 and its child
      {true, 0, 0, "first", 0},      {false, 1, 0, "", 0},  // r0 and its two children
      {true, 3, 1, "before r2c", 3}, {true, 6, 1, "before r3c", 6},
      {true, 3, 0, "in r2", 5},  // a top node goes after the subtree it was aimed into
      {false, 0, 0, "", 0},
      // Last children, which have no next sibling: the first under a node
      // that had none, one after it, and one after a sibling with children.
      {true, 4, 2, "under r2c", 4},  {true, 5, 2, "under r2c 2", 5}, {true, 6, 1, "last in r2", 6},
  };
  for (const auto& e : kEdits) {
    SCOPED_TRACE(std::string(e.bAdd ? "put in " : "taken out at ") + std::to_string(e.nPosition));
    if (e.bAdd) {
      ASSERT_EQ(guiAddGadgetItem(53, e.nPosition, e.sText, 0, e.nLevel), e.nLands);
      want.insert(want.begin() + e.nLands, {e.sText, e.nLevel});
    } else {
      guiRemoveGadgetItem(53, e.nPosition);
      size_t nEnd = static_cast<size_t>(e.nPosition) + 1;
      while (nEnd < want.size() && want[nEnd].second > want[static_cast<size_t>(e.nPosition)].second) nEnd++;
      want.erase(want.begin() + e.nPosition, want.begin() + static_cast<std::ptrdiff_t>(nEnd));
    }
    ASSERT_EQ(guiCountGadgetItems(53), static_cast<int>(want.size()));
    for (int i = 0; i < static_cast<int>(want.size()); i++) {
      EXPECT_EQ(guiGetGadgetItemText(53, i), want[static_cast<size_t>(i)].first);
      guiSetGadgetState(53, i);
      EXPECT_EQ(guiGetGadgetState(53), i) << want[static_cast<size_t>(i)].first;
    }
  }
}

// Every node's data read in one go is each node's own, after every kind of
// change: appends, nodes put in before a sibling (which carry no data until
// given one), nodes taken out with their children, data set again, a clear,
// and changes with or without a read between them.
TEST_F(GuiGadgets, TreeDataReadInOneGoIsEachNodesOwn) {
  ASSERT_TRUE(guiCreateTree(54, 0, 0, 200, 150, 0));
  auto eachNodesOwn = [] {
    std::vector<int64_t> a;
    for (int i = 0; i < guiCountGadgetItems(54); i++) a.push_back(guiGetGadgetItemData(54, i));
    return a;
  };
  enum tyKind { kAppend, kPutIn, kTakeOut, kSetData, kClear };
  const struct {
    tyKind nKind;
    int nPosition;  // of the node put in, taken out or given data
    int nLevel;
    int64_t nData;  // given to the node (0: none given)
    bool bReadAfter;
  } kSteps[] = {
      {kAppend, -1, 0, 100, true},  {kAppend, -1, 1, 101, false}, {kAppend, -1, 2, 102, true},
      {kAppend, -1, 1, 103, true},  {kPutIn, 1, 1, 0, true},      {kSetData, 1, 0, 104, true},
      {kPutIn, 3, 2, 105, false},   {kAppend, -1, 2, 106, true},  {kTakeOut, 2, 0, 0, true},
      {kSetData, 0, 0, -7, false},  {kPutIn, 1, 1, 107, true},    {kTakeOut, 1, 0, 0, false},
      {kSetData, 2, 0, 1LL << 40, true}, {kClear, 0, 0, 0, true}, {kAppend, -1, 0, 108, true},
      {kAppend, -1, 1, 0, true},
  };
  for (const auto& e : kSteps) {
    SCOPED_TRACE("step at " + std::to_string(e.nPosition) + " giving " + std::to_string(e.nData));
    switch (e.nKind) {
      case kAppend:
      case kPutIn: {
        const int n = guiAddGadgetItem(54, e.nPosition, "node", 0, e.nLevel);
        ASSERT_GE(n, 0);
        if (e.nData != 0) guiSetGadgetItemData(54, n, e.nData);
        break;
      }
      case kTakeOut: guiRemoveGadgetItem(54, e.nPosition); break;
      case kSetData: guiSetGadgetItemData(54, e.nPosition, e.nData); break;
      case kClear: guiClearGadgetItems(54); break;
    }
    if (e.bReadAfter) {
      EXPECT_EQ(guiGetGadgetItemDatas(54), eachNodesOwn());
    }
  }
  EXPECT_EQ(guiGetGadgetItemDatas(54), (std::vector<int64_t>{108, 0}));
}

// The nodes of two trees made, taken out and made again, past a block of
// nodes and through clears, whole and in part, of one tree while the other
// lives and of both: every node of both trees keeps its own text and data
// after every step, as no two live nodes share their memory.
TEST_F(GuiGadgets, TheNodesOfTwoTreesKeepTheirOwnTextsThroughPutInsTakeOutsAndClears) {
  constexpr int kTreeA = 55, kTreeB = 56;
  ASSERT_TRUE(guiCreateTree(kTreeA, 0, 0, 200, 150, 0));
  ASSERT_TRUE(guiCreateTree(kTreeB, 210, 0, 200, 150, 0));
  std::vector<std::string> want[2];
  int nMade = 0;
  auto put = [&](int nTree, int nCount, int nPosition) {
    std::vector<std::string>& w = want[nTree == kTreeA ? 0 : 1];
    for (int i = 0; i < nCount; i++) {
      const std::string sText = "node " + std::to_string(++nMade);
      const int nAt = nPosition < 0 ? -1 : std::min(nPosition + i, static_cast<int>(w.size()));
      const int n = guiAddGadgetItem(nTree, nAt, sText, 0, 0);
      ASSERT_GE(n, 0);
      guiSetGadgetItemData(nTree, n, nMade);
      w.insert(w.begin() + n, sText);
    }
  };
  auto takeOut = [&](int nTree, int nFrom, int nCount) {
    std::vector<std::string>& w = want[nTree == kTreeA ? 0 : 1];
    for (int i = 0; i < nCount; i++) guiRemoveGadgetItem(nTree, nFrom);
    w.erase(w.begin() + nFrom, w.begin() + nFrom + nCount);
  };
  auto clear = [&](int nTree) {
    guiClearGadgetItems(nTree);
    want[nTree == kTreeA ? 0 : 1].clear();
  };
  const std::vector<std::pair<const char*, std::function<void()>>> kSteps = {
      {"10 nodes in A", [&] { put(kTreeA, 10, -1); }},
      {"A's first 5 out", [&] { takeOut(kTreeA, 0, 5); }},
      {"5 in B", [&] { put(kTreeB, 5, -1); }},
      {"A cleared, B's 5 left", [&] { clear(kTreeA); }},
      {"10 in A again", [&] { put(kTreeA, 10, -1); }},
      {"A and B cleared", [&] { clear(kTreeA); clear(kTreeB); }},
      {"1,500 in A", [&] { put(kTreeA, 1500, -1); }},
      {"10 in B", [&] { put(kTreeB, 10, -1); }},
      {"700 out of A's middle", [&] { takeOut(kTreeA, 400, 700); }},
      {"300 in B at its start", [&] { put(kTreeB, 300, 0); }},
      {"A cleared", [&] { clear(kTreeA); }},
      {"1,200 in A", [&] { put(kTreeA, 1200, -1); }},
      {"B cleared", [&] { clear(kTreeB); }},
      {"A cleared, none left", [&] { clear(kTreeA); }},
      {"50 in B, 50 in A", [&] { put(kTreeB, 50, -1); put(kTreeA, 50, -1); }},
      {"B's first 20 out, 30 in A at 10", [&] { takeOut(kTreeB, 0, 20); put(kTreeA, 30, 10); }},
  };
  for (const auto& [sStep, step] : kSteps) {
    SCOPED_TRACE(sStep);
    step();
    for (int nTree : {kTreeA, kTreeB}) {
      const std::vector<std::string>& w = want[nTree == kTreeA ? 0 : 1];
      ASSERT_EQ(guiCountGadgetItems(nTree), static_cast<int>(w.size()));
      const std::vector<int64_t> aData = guiGetGadgetItemDatas(nTree);
      for (int i = 0; i < static_cast<int>(w.size()); i++) {
        ASSERT_EQ(guiGetGadgetItemText(nTree, i), w[static_cast<size_t>(i)]) << "tree " << nTree << " row " << i;
        ASSERT_EQ("node " + std::to_string(aData[static_cast<size_t>(i)]), w[static_cast<size_t>(i)]);
      }
    }
  }
}

TEST_F(GuiGadgets, ContainersNestAndFreeTheirChildren) {
  ASSERT_TRUE(guiCreateContainer(60, 10, 10, 200, 200, GUI_CONTAINER_SINGLE));
  ASSERT_TRUE(guiCreateText(61, 5, 5, 50, 20, "inner", 0));
  guiCloseGadgetList();
  ASSERT_TRUE(guiCreateText(62, 250, 5, 50, 20, "outer", 0));
  EXPECT_EQ(guiGadgetWindow(61), 2);
  ASSERT_TRUE(guiCreatePanel(63, 250, 40, 200, 150));
  EXPECT_EQ(guiAddGadgetItem(63, -1, "Tab 1"), 0);
  ASSERT_TRUE(guiCreateText(65, 5, 5, 50, 20, "on tab 1", 0));
  EXPECT_EQ(guiAddGadgetItem(63, -1, "Tab 2"), 1);
  guiCloseGadgetList();
  ASSERT_TRUE(guiCreateText(66, 0, 380, 50, 20, "after", 0));
  ASSERT_TRUE(guiOpenGadgetList(63, 1));
  ASSERT_TRUE(guiCreateText(64, 5, 5, 50, 20, "on tab 2", 0));
  guiCloseGadgetList();
  guiFreeGadget(66);
  guiFreeGadget(60);
  EXPECT_FALSE(guiIsGadget(61)) << "a container frees its children";
  EXPECT_TRUE(guiIsGadget(62));
  guiFreeGadget(63);
  EXPECT_FALSE(guiIsGadget(64));
  EXPECT_FALSE(guiIsGadget(65));
}

TEST_F(GuiGadgets, SplitterTrackBarProgressAndScrollBarState) {
  ASSERT_TRUE(guiCreateButton(70, 0, 0, 100, 50, "top", 0));
  ASSERT_TRUE(guiCreateButton(71, 0, 0, 100, 50, "bottom", 0));
  ASSERT_TRUE(guiCreateSplitter(72, 0, 0, 200, 150, 70, 71, GUI_SPLITTER_SEPARATOR));
  const int sep = guiGadgetHeight(72) - guiGadgetHeight(70) - guiGadgetHeight(71);
  EXPECT_EQ(sep, 7);
  guiSetGadgetState(72, 40);
  EXPECT_EQ(guiGetGadgetState(72), 40);
  ASSERT_TRUE(guiCreateTrackBar(73, 210, 0, 150, 30, 0, 100, 0));
  drain();
  guiSetGadgetState(73, 30);
  tyGuiEvent ev;
  ASSERT_TRUE(gadgetEvent(73, GUI_TYPE_CHANGE, ev));
  EXPECT_EQ(guiGetGadgetState(73), 30);
  ASSERT_TRUE(guiCreateScrollBar(74, 210, 40, 150, 16, 0, 99, 10, 0));
  EXPECT_EQ(guiGetGadgetAttribute(74, GUI_ATTR_MAXIMUM), 99);
  guiSetGadgetState(74, 500);
  EXPECT_EQ(guiGetGadgetState(74), 90) << "the last position leaves one page";
}

TEST_F(GuiGadgets, ShortcutsWinOverTheFocusedControlAndTimersTick) {
  ASSERT_TRUE(guiCreateString(80, 0, 0, 100, 20, "", 0));
  guiAddKeyboardShortcut(2, 0x0D, 1);   // Return
  guiAddKeyboardShortcut(2, 'S' | GUI_MOD_CTRL, 7);
  guiSetActiveGadget(80);
  drain();
  guiInjectKey(80, 'S', true, GUI_MOD_CTRL);
  tyGuiEvent ev;
  ASSERT_TRUE(waitFor(GUI_EVENT_MENU, ev));
  EXPECT_EQ(ev.window, 2);
  EXPECT_EQ(ev.menu, 7);
  guiInjectKey(80, 0x0D, true);
  ASSERT_TRUE(waitFor(GUI_EVENT_MENU, ev));
  EXPECT_EQ(ev.menu, 1);
  guiRemoveKeyboardShortcut(2, 0x0D);
  drain();
  guiInjectKey(80, 'A', true);
  EXPECT_FALSE(waitFor(GUI_EVENT_MENU, ev, 50));
  EXPECT_EQ(guiGetGadgetText(80), "a") << "a key without shortcut reaches the control";

  guiAddWindowTimer(2, 3, 10);
  ASSERT_TRUE(waitFor(GUI_EVENT_TIMER, ev));
  EXPECT_EQ(ev.window, 2);
  EXPECT_EQ(ev.timer, 3);
  guiRemoveWindowTimer(2, 3);
}

// The Return that chooses an item in a combo box's open list is the list's
// alone. Qt closes the list on the key's shortcut check and may then hand the
// key's press to the window below (as it does on X when the keys come soon
// after the list opened): the window's Return shortcut, the editor's move
// to the next field, took it as a second Return. The next Return is the
// window's again.
TEST_F(GuiGadgets, TheReturnThatChoosesFromAnOpenListIsTheListsAlone) {
  ASSERT_TRUE(guiCreateCombo(86, 0, 0, 120, 22, 0));
  guiAddGadgetItems(86, {"one", "two"});
  guiAddKeyboardShortcut(2, 0x0D, 1);
  guiSetActiveGadget(86);
  auto* combo = qobject_cast<QComboBox*>(guiint::gadgetWidget(86));
  ASSERT_NE(combo, nullptr);
  combo->showPopup();
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr) << "the list opens";
  QWidget* list = popup->focusWidget() ? popup->focusWidget() : popup;
  drain();
  const auto send = [](QWidget* to, QEvent::Type type, ulong timestamp) {
    QKeyEvent k(type, Qt::Key_Return, Qt::NoModifier);
    k.setTimestamp(timestamp);
    QApplication::sendEvent(to, &k);
  };
  send(list, QEvent::ShortcutOverride, 1000);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the list closes on the key's check";
  send(combo, QEvent::KeyPress, 1000);
  tyGuiEvent ev;
  EXPECT_FALSE(waitFor(GUI_EVENT_MENU, ev, 50)) << "the window's Return shortcut took the list's Return";
  send(combo, QEvent::KeyPress, 1200);
  ASSERT_TRUE(waitFor(GUI_EVENT_MENU, ev)) << "the next Return is the window's";
  EXPECT_EQ(ev.menu, 1);
  guiRemoveKeyboardShortcut(2, 0x0D);
  drain();
}

// A stroke's modifier is held while its key is down and let go with it, so
// that what a later test or handler asks of the keyboard starts with no key held.
TEST_F(GuiGadgets, AModifierIsHeldDuringItsStrokeOnly) {
  ASSERT_TRUE(guiCreateString(81, 0, 0, 100, 20, "", 0));
  guiSetActiveGadget(81);
  for (const int nMod : {GUI_MOD_CTRL, GUI_MOD_SHIFT, GUI_MOD_ALT}) {
    const int vk = nMod == GUI_MOD_CTRL ? 0x11 : nMod == GUI_MOD_SHIFT ? 0x10 : 0x12;
    guiInjectKey(81, 'G', true, nMod);
    EXPECT_TRUE(guiKeyDown(vk)) << vk;
    guiInjectKey(81, 'G', false, nMod);
    EXPECT_FALSE(guiKeyDown(vk)) << vk;
  }
  drain();
}

TEST(GuiKeys, ShortcutTexts) {
  EXPECT_EQ(guiShortcutText(0), "");
  EXPECT_EQ(guiShortcutText('G'), "G");
  EXPECT_EQ(guiShortcutText(0x74 | GUI_MOD_CTRL | GUI_MOD_SHIFT), "Ctrl+Shift+F5");
  EXPECT_EQ(guiShortcutText(0x20), "Space");
  EXPECT_EQ(guiShortcutText(0x6B | GUI_MOD_ALT), "Alt+Num +");
}

TEST_F(GuiGadgets, ShortcutFieldCapturesReturnAndRaisesChange) {
  ASSERT_TRUE(guiCreateShortcut(85, 0, 0, 120, 22, 'A' | GUI_MOD_CTRL));
  EXPECT_EQ(guiGetGadgetState(85), 'A' | GUI_MOD_CTRL);
  EXPECT_EQ(guiGetGadgetText(85), "Ctrl+A");
  guiAddKeyboardShortcut(2, 0x0D, 1);
  guiSetActiveGadget(85);
  drain();
  guiInjectKey(85, 0x0D, true);
  tyGuiEvent ev;
  ASSERT_TRUE(gadgetEvent(85, GUI_TYPE_CHANGE, ev));
  EXPECT_EQ(guiGetGadgetState(85), 0x0D);
}

namespace {

// A key as the X server gives it: with Shift the Qt key is the character
// ("!" for Shift+1, "+" for Shift+=; Tab is "Backtab"), and on a non-Latin
// layout the letter of that layout; the key code of its place comes with it.
struct tyWindowSystemKey {
  const char* sWhat;
  int nQtKey;
  Qt::KeyboardModifiers modifiers;
  quint32 nScanCode;
  const char* sText;
  int nShortcut;  // the shortcut code the key is; 0 for none
};

void sendWindowSystemKey(QWidget* to, const tyWindowSystemKey& k) {
  const QString text = QString::fromUtf8(k.sText);
  const quint32 nNativeKey = text.isEmpty() ? 0 : text[0].unicode();
  QKeyEvent over(QEvent::ShortcutOverride, k.nQtKey, k.modifiers, k.nScanCode, nNativeKey, 0, text);
  over.ignore();
  QApplication::sendEvent(to, &over);
  QKeyEvent press(QEvent::KeyPress, k.nQtKey, k.modifiers, k.nScanCode, nNativeKey, 0, text);
  QApplication::sendEvent(to, &press);
  QKeyEvent release(QEvent::KeyRelease, k.nQtKey, k.modifiers, k.nScanCode, nNativeKey, 0, text);
  QApplication::sendEvent(to, &release);
}

const tyWindowSystemKey kShiftedAndNonLatinKeys[] = {
    {"Shift+1", Qt::Key_Exclam, Qt::ShiftModifier, 10, "!", '1' | GUI_MOD_SHIFT},
    {"Ctrl+Shift+1", Qt::Key_Exclam, Qt::ShiftModifier | Qt::ControlModifier, 10, "!", '1' | GUI_MOD_SHIFT | GUI_MOD_CTRL},
    {"Ctrl+Shift+0", Qt::Key_ParenRight, Qt::ShiftModifier | Qt::ControlModifier, 19, ")", '0' | GUI_MOD_SHIFT | GUI_MOD_CTRL},
    {"Shift+=", Qt::Key_Plus, Qt::ShiftModifier, 21, "+", 0xBB | GUI_MOD_SHIFT},
    {"Shift+;", Qt::Key_Colon, Qt::ShiftModifier, 47, ":", 0xBA | GUI_MOD_SHIFT},
    {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, 23, "", 0x09 | GUI_MOD_SHIFT},
    {"the A key on a Cyrillic layout", 0x424, Qt::NoModifier, 38, "\xD1\x84", 'A'},
    // AltGr+Q on a German layout gives "@": not the bare Q key.
    {"AltGr+Q", Qt::Key_At, Qt::NoModifier, 24, "@", 0},
};

}  // namespace

TEST_F(GuiGadgets, ShiftedKeysAndKeysOfOtherLayoutsAreKnownByTheirPlace) {
  ASSERT_TRUE(guiCreateString(82, 0, 0, 100, 20, "", 0));
  guiSetActiveGadget(82);
  QWidget* field = guiint::gadgetWidget(82);
  ASSERT_NE(field, nullptr);
  guiAddKeyboardShortcut(2, 'Q', 9);
  drain();
  for (const tyWindowSystemKey& k : kShiftedAndNonLatinKeys) {
    if (k.nShortcut) guiAddKeyboardShortcut(2, k.nShortcut, 5);
    sendWindowSystemKey(field, k);
    tyGuiEvent ev;
    if (k.nShortcut) {
      ASSERT_TRUE(waitFor(GUI_EVENT_MENU, ev)) << k.sWhat << " did not reach its shortcut";
      EXPECT_EQ(ev.menu, 5) << k.sWhat;
      EXPECT_FALSE(guiKeyDown(k.nShortcut & 0xFFFF)) << k.sWhat << " is still held after its release";
      guiRemoveKeyboardShortcut(2, k.nShortcut);
    } else {
      EXPECT_FALSE(waitFor(GUI_EVENT_MENU, ev, 50)) << k.sWhat << " fired shortcut " << ev.menu;
    }
    drain();
  }
  guiRemoveKeyboardShortcut(2, 'Q');

  // The shortcut capture field takes them as the same codes.
  ASSERT_TRUE(guiCreateShortcut(87, 0, 30, 120, 22, 0));
  guiSetActiveGadget(87);
  QWidget* capture = guiint::gadgetWidget(87);
  ASSERT_NE(capture, nullptr);
  drain();
  for (const tyWindowSystemKey& k : kShiftedAndNonLatinKeys) {
    if (!k.nShortcut) continue;
    sendWindowSystemKey(capture, k);
    EXPECT_EQ(guiGetGadgetState(87), k.nShortcut) << k.sWhat;
  }
  drain();
}

// The lock keys and the rarer named keys are shortcut keys like any other:
// the capture field takes each as its virtual key, and a window shortcut on
// one fires and is held while the key is down.
TEST_F(GuiGadgets, LockAndRareNamedKeysAreShortcutKeys) {
  const struct {
    const char* sWhat;
    int nQtKey;
    int nVKey;
  } kKeys[] = {
      {"Caps Lock", Qt::Key_CapsLock, 0x14}, {"Num Lock", Qt::Key_NumLock, 0x90},
      {"Scroll Lock", Qt::Key_ScrollLock, 0x91}, {"Print", Qt::Key_Print, 0x2C},
      {"Help", Qt::Key_Help, 0x2F},          {"Select", Qt::Key_Select, 0x29},
      {"Execute", Qt::Key_Execute, 0x2B},
  };
  ASSERT_TRUE(guiCreateShortcut(88, 0, 0, 120, 22, 0));
  guiSetActiveGadget(88);
  QWidget* capture = guiint::gadgetWidget(88);
  ASSERT_NE(capture, nullptr);
  drain();
  for (const auto& k : kKeys) {
    const tyWindowSystemKey key{k.sWhat, k.nQtKey, Qt::ControlModifier, 0, "", k.nVKey | GUI_MOD_CTRL};
    sendWindowSystemKey(capture, key);
    EXPECT_EQ(guiGetGadgetState(88), k.nVKey | GUI_MOD_CTRL) << k.sWhat;
  }
  drain();

  ASSERT_TRUE(guiCreateString(89, 0, 30, 100, 20, "", 0));
  guiSetActiveGadget(89);
  QWidget* field = guiint::gadgetWidget(89);
  ASSERT_NE(field, nullptr);
  drain();
  for (const auto& k : kKeys) {
    guiAddKeyboardShortcut(2, k.nVKey, 6);
    QKeyEvent over(QEvent::ShortcutOverride, k.nQtKey, Qt::NoModifier);
    over.ignore();
    QApplication::sendEvent(field, &over);
    QKeyEvent press(QEvent::KeyPress, k.nQtKey, Qt::NoModifier);
    QApplication::sendEvent(field, &press);
    EXPECT_TRUE(guiKeyDown(k.nVKey)) << k.sWhat << " is not seen held";
    QKeyEvent release(QEvent::KeyRelease, k.nQtKey, Qt::NoModifier);
    QApplication::sendEvent(field, &release);
    tyGuiEvent ev;
    ASSERT_TRUE(waitFor(GUI_EVENT_MENU, ev)) << k.sWhat << " did not reach its shortcut";
    EXPECT_EQ(ev.menu, 6) << k.sWhat;
    guiRemoveKeyboardShortcut(2, k.nVKey);
    drain();
  }
}

TEST_F(GuiGadgets, CanvasKeepsDrawingFromAWorkerAndReportsMouse) {
  ASSERT_TRUE(guiCreateCanvas(90, 10, 10, 100, 60, GUI_CANVAS_KEYBOARD));
  std::thread worker([] {
    ASSERT_TRUE(guiStartDrawingCanvas(90));
    EXPECT_EQ(guiOutputWidth(), 100);
    guiBox(0, 0, 100, 60, 0x0000FF);   // red in Win32 order
    guiBox(10, 10, 20, 20, 0xFF0000);  // blue
    guiStopDrawing();
  });
  worker.join();
  ASSERT_TRUE(guiStartDrawingCanvas(90));
  EXPECT_EQ(guiPoint(5, 5), 0x0000FF);
  EXPECT_EQ(guiPoint(15, 15), 0xFF0000);
  guiDrawingMode(GUI_DRAW_OUTLINED);
  guiBox(50, 20, 20, 20, 0x00FF00);
  guiFillArea(60, 30, 0x00FF00, 0x000000);
  EXPECT_EQ(guiPoint(60, 30), 0x000000);
  EXPECT_EQ(guiPoint(45, 30), 0x0000FF) << "the fill stops at the outline";
  guiStopDrawing();
  drain();
  guiInjectMouse(90, GUI_INJECT_PRESS, 30, 20, GUI_BUTTON_LEFT);
  tyGuiEvent ev;
  ASSERT_TRUE(gadgetEvent(90, GUI_TYPE_LEFT_BUTTON_DOWN, ev));
  EXPECT_EQ(guiCanvasMouseX(90), 30);
  EXPECT_EQ(guiCanvasMouseY(90), 20);
  guiInjectMouse(90, GUI_INJECT_RELEASE, 30, 20, GUI_BUTTON_LEFT);
  ASSERT_TRUE(gadgetEvent(90, GUI_TYPE_LEFT_CLICK, ev));
  guiInjectKey(90, 0x28, true);   // Down
  ASSERT_TRUE(gadgetEvent(90, GUI_TYPE_KEY_DOWN, ev));
  EXPECT_EQ(guiCanvasKey(90), 0x28);
}

// An opaque frame paints the same pixels as the pen's stroke of the same
// frame (drawn here as a fully opaque alpha-blended one), whatever its size
// and wherever it lies, at the picture's edges or partly off it (where the
// stroke leaves out a corner), on 24- and 32-bit pictures.
TEST(GuiImages, AnOpaqueFrameIsTheStrokedFramePixelForPixel) {
  const struct {
    int x, y, w, h;
  } boxes[] = {{5, 5, 2, 2}, {5, 5, 2, 9}, {5, 5, 9, 2}, {3, 4, 3, 3}, {10, 10, 30, 12}, {0, 0, 2, 2},
               {38, 28, 2, 2}, {0, 0, 40, 30}, {-3, -2, 10, 8}, {35, 25, 20, 20}};
  auto framed = [](int nDepth, int nMode, int64_t nColor, int x, int y, int w, int h) {
    std::vector<int> a;
    if (!guiCreateImage(8, 40, 30, nDepth) || !guiStartDrawingImage(8)) return a;
    guiBox(0, 0, 40, 30, 0xFFFFFF);
    guiDrawingMode(nMode);
    guiBox(x, y, w, h, nColor);
    guiDrawingMode(GUI_DRAW_DEFAULT);
    for (int py = 0; py < 30; py++)
      for (int px = 0; px < 40; px++) a.push_back(guiPoint(px, py));
    guiStopDrawing();
    guiFreeImage(8);
    return a;
  };
  for (int nDepth : {24, 32})
    for (const auto& b : boxes) {
      const std::string sWhat = std::to_string(nDepth) + "-bit, " + std::to_string(b.w) + "x" + std::to_string(b.h) +
                                " at " + std::to_string(b.x) + "," + std::to_string(b.y);
      const std::vector<int> aFilled = framed(nDepth, GUI_DRAW_OUTLINED, 0x336699, b.x, b.y, b.w, b.h);
      const std::vector<int> aStroked =
          framed(nDepth, GUI_DRAW_OUTLINED | GUI_DRAW_ALPHABLEND, 0xFF336699LL, b.x, b.y, b.w, b.h);
      ASSERT_EQ(aFilled.size(), 40u * 30u) << sWhat;
      EXPECT_EQ(aFilled, aStroked) << sWhat;
      EXPECT_NE(std::count(aFilled.begin(), aFilled.end(), 0x336699), 0) << sWhat << ": a frame is drawn";
    }
}

// A fill on a 24-bit and a 32-bit picture, up to an outline colour or over
// the colour it starts on: it reaches the picture's edges, stops at the
// outline (or at another colour), leaves what it does not reach, and fills
// the same pixels on both.
TEST(GuiImages, AFillStopsAtItsOutlineOrItsColourOnEveryPicture) {
  const struct {
    const char* sWhat;
    int nOutline;
  } cases[] = {{"up to the outline", 0x00FF00}, {"over the colour it starts on", -1}};
  for (int nDepth : {24, 32})
    for (const auto& c : cases) {
      ASSERT_TRUE(guiCreateImage(7, 40, 30, nDepth));
      ASSERT_TRUE(guiStartDrawingImage(7));
      guiBox(0, 0, 40, 30, 0x0000FF);
      guiDrawingMode(GUI_DRAW_OUTLINED);
      guiBox(10, 5, 20, 20, 0x00FF00);   // a ring round (11..28, 6..23)
      guiDrawingMode(GUI_DRAW_DEFAULT);
      guiBox(20, 10, 3, 3, 0xFF0000);     // an island inside it
      guiFillArea(12, 8, c.nOutline, 0x336699);
      const std::string sWhat = std::to_string(nDepth) + "-bit, " + c.sWhat;
      EXPECT_EQ(guiPoint(12, 8), 0x336699) << sWhat;
      EXPECT_EQ(guiPoint(28, 23), 0x336699) << sWhat << ": the ring's far corner";
      EXPECT_EQ(guiPoint(10, 5), 0x00FF00) << sWhat << ": the outline stays";
      EXPECT_EQ(guiPoint(0, 0), 0x0000FF) << sWhat << ": outside the ring";
      EXPECT_EQ(guiPoint(21, 11), c.nOutline < 0 ? 0xFF0000 : 0x336699) << sWhat << ": the island";
      guiFillArea(0, 0, -1, 0x00FFFF);
      EXPECT_EQ(guiPoint(39, 29), 0x00FFFF) << sWhat << ": the fill reaches the far corner";
      EXPECT_EQ(guiPoint(12, 8), 0x336699) << sWhat;
      guiStopDrawing();
      guiFreeImage(7);
    }
}

TEST(GuiImages, CreateDrawCopySaveLoad) {
  jixtest::TempHome home;
  ASSERT_TRUE(guiCreateImage(1, 40, 30, 32));
  EXPECT_EQ(guiImageDepth(1), 32);
  ASSERT_TRUE(guiStartDrawingImage(1));
  EXPECT_EQ(guiPoint(0, 0), 0) << "32-bit images start empty";
  guiBox(0, 0, 40, 30, 0x336699);
  guiStopDrawing();
  ASSERT_TRUE(guiCopyImage(1, 2));
  ASSERT_TRUE(guiResizeImage(2, 20, 15));
  EXPECT_EQ(guiImageWidth(2), 20);
  const std::string path = home.path() + "/x.png";
  ASSERT_TRUE(guiSaveImage(1, path));
  ASSERT_TRUE(guiLoadImage(3, path));
  EXPECT_EQ(guiImageWidth(3), 40);
  ASSERT_TRUE(guiStartDrawingImage(3));
  EXPECT_EQ(guiPoint(20, 20), 0x336699);
  guiStopDrawing();
  EXPECT_FALSE(guiLoadImage(4, home.path() + "/missing.png"));
  EXPECT_FALSE(guiIsImage(4));
  for (int i : {1, 2, 3}) guiFreeImage(i);
  EXPECT_FALSE(guiIsImage(1));
}

TEST(GuiFonts, NumberedFontsMeasure) {
  ASSERT_TRUE(guiLoadFont(3, "Tahoma", 8, 0));
  ASSERT_TRUE(guiLoadFont(4, "Tahoma", 16, GUI_FONT_BOLD));
  EXPECT_TRUE(guiIsFont(3));
  EXPECT_FALSE(guiIsFont(5));
  EXPECT_GT(guiFontPixelHeight(4), guiFontPixelHeight(3));
  ASSERT_TRUE(guiOpenWindow(3, 0, 0, 100, 100, "m", GUI_WINDOW_INVISIBLE));
  ASSERT_TRUE(guiStartDrawingWindow(3));
  guiDrawingFont(3);
  const int small = guiTextWidth("Wg");
  guiDrawingFont(4);
  const int large = guiTextWidth("Wg");
  guiStopDrawing();
  EXPECT_GT(small, 0);
  EXPECT_GT(large, small);
  guiCloseWindow(3);
}

// Measures are kept per font: a font number loaded again with another size
// measures at its new size, text drawn ends where its width says, and the
// height follows the font too.
TEST(GuiFonts, AFontLoadedAgainMeasuresAtItsNewSize) {
  ASSERT_TRUE(guiLoadFont(3, "Tahoma", 8, 0));
  ASSERT_TRUE(guiOpenWindow(3, 0, 0, 100, 100, "m", GUI_WINDOW_INVISIBLE));
  ASSERT_TRUE(guiStartDrawingWindow(3));
  guiDrawingFont(3);
  const int nSmall = guiTextWidth("Cue 12"), nSmallHeight = guiTextHeight("Cue 12");
  EXPECT_EQ(guiDrawText(5, 0, "Cue 12", 0, -1), 5 + nSmall);
  ASSERT_TRUE(guiLoadFont(3, "Tahoma", 16, 0));
  guiDrawingFont(3);
  const int nLarge = guiTextWidth("Cue 12");
  EXPECT_GT(nLarge, nSmall);
  EXPECT_GT(guiTextHeight("Cue 12"), nSmallHeight);
  EXPECT_EQ(guiDrawText(5, 0, "Cue 12", 0, -1), 5 + nLarge);
  EXPECT_NE(guiTextWidth("Cue 13 and more"), nLarge) << "another text is measured, not taken from the last";
  guiStopDrawing();
  guiCloseWindow(3);
}

// What the layer keeps drawn or measured with a font is kept under the
// count of font changes: loading a font again as it was, or freeing one
// that is not there, is no change, and every real one is.
TEST(GuiFonts, OnlyAFontThatDiffersCountsAsAChange) {
  ASSERT_TRUE(guiLoadFont(3, "Tahoma", 8, 0));
  guiFreeFont(5);
  const struct {
    const char* sWhat;
    std::function<void()> step;
    bool bChange;
  } kSteps[] = {
      {"loaded again as it is", [] { guiLoadFont(3, "Tahoma", 8, 0); }, false},
      {"at another size", [] { guiLoadFont(3, "Tahoma", 9, 0); }, true},
      {"back at its size", [] { guiLoadFont(3, "Tahoma", 8, 0); }, true},
      {"bold", [] { guiLoadFont(3, "Tahoma", 8, GUI_FONT_BOLD); }, true},
      {"bold again", [] { guiLoadFont(3, "Tahoma", 8, GUI_FONT_BOLD); }, false},
      {"underlined", [] { guiLoadFont(3, "Tahoma", 8, GUI_FONT_BOLD | GUI_FONT_UNDERLINE); }, true},
      {"another face", [] { guiLoadFont(3, "Courier New", 8, GUI_FONT_BOLD | GUI_FONT_UNDERLINE); }, true},
      {"a number not loaded before", [] { guiLoadFont(5, "Tahoma", 8, 0); }, true},
      {"freed", [] { guiFreeFont(5); }, true},
      {"freed again", [] { guiFreeFont(5); }, false},
      {"made the gadgets' default", [] { guiSetDefaultGadgetFont(3); }, true},
      {"made the default again", [] { guiSetDefaultGadgetFont(3); }, false},
      {"the default given back", [] { guiSetDefaultGadgetFont(0); }, true},
  };
  for (const auto& c : kSteps) {
    const int64_t nBefore = guiFontsSerial();
    c.step();
    EXPECT_EQ(guiFontsSerial() != nBefore, c.bChange) << c.sWhat;
  }
  guiFreeFont(3);
}

TEST_F(GuiGadgets, MenuBarPopupsAndChoices) {
  const int before = guiWindowHeight(2);
  ASSERT_TRUE(guiCreateMenuBar(10, 2));
  guiMenuTitle("&File");
  guiMenuItem(11, "&Open\tCtrl+O");
  guiMenuSeparator();
  guiOpenSubMenu("Recent");
  guiMenuItem(12, "&1 show.jix");
  guiCloseSubMenu();
  guiMenuItem(13, "E&xit");
  EXPECT_GT(guiMenuHeight(2), 0);
  EXPECT_EQ(guiWindowHeight(2), before) << "the inner height holds the menu bar";
  EXPECT_TRUE(guiHasMenuItem(10, 12));
  EXPECT_EQ(guiGetMenuItemText(10, 11), "&Open\tCtrl+O");
  drain();
  guiInjectMenuChoice(10, 12);
  tyGuiEvent ev;
  ASSERT_TRUE(waitFor(GUI_EVENT_MENU, ev));
  EXPECT_EQ(ev.window, 2);
  EXPECT_EQ(ev.menu, 12);
  guiDisableMenuItem(10, 13, true);
  EXPECT_TRUE(guiMenuItemDisabled(10, 13));
  guiInjectMenuChoice(10, 13);
  EXPECT_FALSE(waitFor(GUI_EVENT_MENU, ev, 30)) << "a disabled item gives nothing";

  ASSERT_TRUE(guiCreatePopupMenu(20, true));
  guiMenuItem(21, "Cut");
  guiMenuItem(22, "Paste");
  guiSetMenuItemState(20, 22, true);
  guiDisplayPopupMenu(20, 2, 10, 10);
  guiInjectMenuChoice(20, 22);
  ASSERT_TRUE(waitFor(GUI_EVENT_MENU, ev));
  EXPECT_EQ(ev.menu, 22);
  EXPECT_EQ(ev.window, 2);
  EXPECT_TRUE(guiGetMenuItemState(20, 22)) << "a choice leaves the check mark to the program";
  guiHidePopupMenus();
  guiFreeMenu(20);
  EXPECT_FALSE(guiIsMenu(20));
  guiFreeMenu(10);
  EXPECT_EQ(guiMenuHeight(2), 0);
}

TEST(GuiRequesters, FiltersAndClipboard) {
  EXPECT_EQ(guiFilterToNameFilters("Productions|*.jix|All files|*.*"),
            "Productions (*.jix);;All files (*.*)");
  EXPECT_EQ(guiFilterToNameFilters("Audio|*.wav;*.mp3"), "Audio (*.wav *.mp3)");
  // A description that names its patterns already shows them once, as the
  // dialog reads them; brackets of other words stay.
  EXPECT_EQ(guiFilterToNameFilters("JIX 11 Cue File (*.jix11)|*.jix11|JIX 10.8/10.9 Cue File (*.jixq)|*.jixq"),
            "JIX 11 Cue File (*.jix11);;JIX 10.8/10.9 Cue File (*.jixq)");
  EXPECT_EQ(guiFilterToNameFilters("JIX Cue Files (*.jix11,*.jixq,*.jix)|*.jix11;*.jixq;*.jix"),
            "JIX Cue Files (*.jix11 *.jixq *.jix)");
  EXPECT_EQ(guiFilterToNameFilters("Sound (stereo)|*.wav"), "Sound (stereo) (*.wav)");
  guiSetClipboardText("Q1\tOpening");
  EXPECT_EQ(guiGetClipboardText(), "Q1\tOpening");
}

namespace {
TEST(GuiCanvas, ResizedInAHiddenWindowDrawsAtItsNewSizeAtOnce) {
  ASSERT_TRUE(guiOpenWindow(4, 0, 0, 200, 100, "hidden", GUI_WINDOW_INVISIBLE));
  ASSERT_TRUE(guiCreateCanvas(91, 0, 0, 40, 20, 0));
  guiResizeGadget(91, GUI_KEEP, GUI_KEEP, 120, 30);
  ASSERT_TRUE(guiStartDrawingCanvas(91));
  EXPECT_EQ(guiOutputWidth(), 120);
  guiBox(0, 0, 120, 30, 0x0000FF);
  EXPECT_EQ(guiPoint(100, 25), 0x0000FF);
  guiStopDrawing();
  guiCloseWindow(4);
}
}  // namespace

// A tool bar along the container's top and a status bar along its bottom,
// both as wide as it: a click on a button arrives as a menu event of the
// window with the button's item, a toggle changes its state first, a
// disabled button gives nothing, and the status fields keep their widths
// with the last taking the rest.
TEST_F(GuiGadgets, ToolBarClicksAreMenuEventsAndStatusFieldsKeepTheirWidths) {
  ASSERT_TRUE(guiCreateContainer(30, 10, 20, 480, 200, 0));
  guiOpenGadgetList(30);
  ASSERT_TRUE(guiCreateToolBar(31));
  ASSERT_TRUE(guiCreateStatusBar(32));
  guiCloseGadgetList();
  ASSERT_TRUE(guiCreateImage(7, 16, 16, 24));
  guiAddToolBarButton(31, 255, 7, false);
  guiAddToolBarSeparator(31);
  guiAddToolBarButton(31, 262, 7, true);
  guiAddToolBarButton(31, 260, 0, false);
  guiToolBarButtonToolTip(31, 262, "Bold");
  guiDisableToolBarButton(31, 260, true);
  for (int w : {80, 80, 80, 140, GUI_STATUSBAR_REST}) guiAddStatusBarField(32, w);
  guiSetStatusBarText(32, 4, " Zoom: 100%");
  drain();

  EXPECT_EQ(guiGadgetX(31), 0);
  EXPECT_EQ(guiGadgetY(31), 0);
  EXPECT_EQ(guiGadgetWidth(31), 480);
  EXPECT_GE(guiGadgetHeight(31), 16 + 4) << "a 16 x 16 picture with its button's edges";
  EXPECT_EQ(guiGadgetWidth(32), 480);
  EXPECT_EQ(guiGadgetY(32) + guiGadgetHeight(32), 200);
  ASSERT_EQ(guiCountStatusBarFields(32), 5);
  int nSum = 0;
  for (int f = 0; f < 4; f++) {
    EXPECT_EQ(guiStatusBarFieldWidth(32, f), f == 3 ? 140 : 80) << f;
    nSum += guiStatusBarFieldWidth(32, f);
  }
  // The bar's own margins and the gaps between fields take a few pixels.
  EXPECT_GE(guiStatusBarFieldWidth(32, 4), 480 - nSum - 30) << "the last field takes what is left";
  EXPECT_EQ(guiGetStatusBarText(32, 4), " Zoom: 100%");
  EXPECT_EQ(guiGetToolBarButtonToolTip(31, 262), "Bold");

  const auto click = [](int item) {
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(guiToolBarButtonRect(31, item, x, y, w, h));
    guiInjectClick(31, x + w / 2, y + h / 2);
  };
  tyGuiEvent ev;
  click(255);
  ASSERT_TRUE(waitFor(GUI_EVENT_MENU, ev));
  EXPECT_EQ(ev.window, 2);
  EXPECT_EQ(ev.menu, 255);
  EXPECT_FALSE(guiGetToolBarButtonState(31, 262));
  click(262);
  ASSERT_TRUE(waitFor(GUI_EVENT_MENU, ev));
  EXPECT_EQ(ev.menu, 262);
  EXPECT_TRUE(guiGetToolBarButtonState(31, 262)) << "pressed before its event";
  guiSetToolBarButtonState(31, 262, false);
  EXPECT_FALSE(guiGetToolBarButtonState(31, 262));
  EXPECT_TRUE(guiToolBarButtonDisabled(31, 260));
  click(260);
  EXPECT_FALSE(waitFor(GUI_EVENT_MENU, ev, 200)) << "a disabled button gives nothing";
  guiDisableToolBarButton(31, 260, false);
  click(260);
  ASSERT_TRUE(waitFor(GUI_EVENT_MENU, ev));
  EXPECT_EQ(ev.menu, 260);
  EXPECT_FALSE(guiToolBarButtonRect(31, 999, ev.x, ev.y, ev.x, ev.y));
  EXPECT_TRUE(guiSaveWindowPNG(2, jixtest::artefactDir() + "/gui-toolbar-statusbar.png"));
  guiFreeImage(7);
}

// A gadget's caption serial is new after every change of what a caption is
// made of (a label's, a button's or a frame's text, a combo box's choices, a
// label's picture) and stands through what is not (a field's or a combo
// box's own text, a move): the caption fitting trusts it to skip reading
// captions again.
TEST_F(GuiGadgets, TheCaptionSerialIsNewAfterEveryChangeOfACaptionAndOnlyThen) {
  ASSERT_TRUE(guiCreateImage(90, 8, 8, 24));
  struct tyCase {
    const char* sWhat;
    std::function<void()> make, change;
    bool bNew;
  } aCases[] = {
      {"a label's text", [] { guiCreateText(40, 0, 0, 80, 20, "Level", 0); }, [] { guiSetGadgetText(40, "Pan"); }, true},
      {"a button's text", [] { guiCreateButton(40, 0, 0, 80, 20, "Go", 0); }, [] { guiSetGadgetText(40, "Stop"); }, true},
      {"a frame's title", [] { guiCreateFrame(40, 0, 0, 80, 60, "Fade", 0); }, [] { guiSetGadgetText(40, "Out"); }, true},
      {"a label's text given again", [] { guiCreateText(40, 0, 0, 80, 20, "Level", 0); },
       [] { guiSetGadgetText(40, "Level"); }, false},
      {"a button's text given again", [] { guiCreateButton(40, 0, 0, 80, 20, "Go", 0); },
       [] { guiSetGadgetText(40, "Go"); }, false},
      {"a frame's title given again", [] { guiCreateFrame(40, 0, 0, 80, 60, "Fade", 0); },
       [] { guiSetGadgetText(40, "Fade"); }, false},
      {"a label's picture", [] { guiCreateImageGadget(40, 0, 0, 8, 8, 0, 0); }, [] { guiSetImageGadgetImage(40, 90); },
       true},
      {"a text given to a label showing a picture",
       [] {
         guiCreateImageGadget(40, 0, 0, 8, 8, 0, 0);
         guiSetImageGadgetImage(40, 90);
       },
       [] { guiSetGadgetText(40, ""); }, true},
      {"a choice added", [] { guiCreateCombo(40, 0, 0, 80, 22, 0); }, [] { guiAddGadgetItem(40, -1, "One"); }, true},
      {"a choice's text",
       [] {
         guiCreateCombo(40, 0, 0, 80, 22, 0);
         guiAddGadgetItem(40, -1, "One");
       },
       [] { guiSetGadgetItemText(40, 0, "Two"); }, true},
      {"a choice taken out",
       [] {
         guiCreateCombo(40, 0, 0, 80, 22, 0);
         guiAddGadgetItems(40, {"One", "Two"});
       },
       [] { guiRemoveGadgetItem(40, 0); }, true},
      {"the choices cleared",
       [] {
         guiCreateCombo(40, 0, 0, 80, 22, 0);
         guiAddGadgetItem(40, -1, "One");
       },
       [] { guiClearGadgetItems(40); }, true},
      {"the gadget made again", [] { guiCreateText(40, 0, 0, 80, 20, "Level", 0); },
       [] { guiCreateText(40, 0, 0, 80, 20, "Level", 0); }, true},
      {"a field's text", [] { guiCreateString(40, 0, 0, 80, 22, "", 0); }, [] { guiSetGadgetText(40, "1.5"); }, false},
      {"an editable combo box's text", [] { guiCreateCombo(40, 0, 0, 80, 22, GUI_COMBO_EDITABLE); },
       [] { guiSetGadgetText(40, "Q12"); }, false},
      {"a label moved", [] { guiCreateText(40, 0, 0, 80, 20, "Level", 0); }, [] { guiResizeGadget(40, 5, 5, 90, 20); },
       false},
  };
  for (const tyCase& c : aCases) {
    c.make();
    const uint64_t nBefore = guiCaptionSerial(40);
    EXPECT_NE(nBefore, 0u) << c.sWhat;
    c.change();
    EXPECT_EQ(guiCaptionSerial(40) != nBefore, c.bNew) << c.sWhat;
    guiFreeGadget(40);
  }
  EXPECT_EQ(guiCaptionSerial(40), 0u) << "no gadget";
  guiFreeImage(90);
}

// A picture on the clipboard (a screenshot, a copied image) pasted into a
// rich-text editor becomes part of its text, written with it.
TEST(GuiRichEditor, APastedPictureIsHeldAndWrittenWithTheText) {
  ASSERT_TRUE(guiOpenWindow(4, 0, 0, 300, 200, "memo", GUI_WINDOW_INVISIBLE));
  ASSERT_TRUE(guiCreateEditor(92, 0, 0, 300, 200, 0));
  guiRichSetRtf(92, "{\\rtf1 before after}", false, nullptr);
  guiRichSetSelection(92, 7, 7);
  QImage img(4, 3, QImage::Format_RGB32);
  img.fill(Qt::red);
  QApplication::clipboard()->setImage(img);
  EXPECT_TRUE(guiRichCanPaste(92));
  guiRichPaste(92);
  const std::string rtf = guiRichGetRtf(92);
  EXPECT_NE(rtf.find("\\picw4\\pich3"), std::string::npos) << rtf;
  guiCloseWindow(4);
}

namespace {
int gnProcCalls = 0;
int gnProcMessage = 0;
tyGuiMessageProc gpfnReplaced = nullptr;
int64_t keepFromControl(int, int nMessage, int64_t, int64_t) {
  ++gnProcCalls;
  gnProcMessage = nMessage;
  return 0;
}
int64_t passOn(int nGadget, int nMessage, int64_t wParam, int64_t lParam) {
  ++gnProcCalls;
  return gpfnReplaced(nGadget, nMessage, wParam, lParam);
}
}  // namespace

// A list's procedure that keeps the right button from it leaves its rows
// unselected by a right press or a right double click, while the raw
// message still reaches the queue; one that calls the procedure it replaced
// lets the list select as it would without one.
TEST_F(GuiGadgets, AGadgetsProcedureDecidesWhetherTheListSeesTheRightButton) {
  ASSERT_TRUE(guiCreateTree(50, 0, 0, 200, 150, GUI_TREE_NO_LINES | GUI_TREE_NO_BUTTONS));
  guiAddGadgetItem(50, -1, "F1 first");
  guiAddGadgetItem(50, -1, "F2 second");
  drain();
  gnProcCalls = 0;
  gpfnReplaced = guiSetGadgetProc(50, keepFromControl);
  ASSERT_NE(gpfnReplaced, nullptr);
  for (int nAction : {GUI_INJECT_PRESS, GUI_INJECT_DOUBLE}) {
    guiInjectMouse(50, nAction, 10, 5, GUI_BUTTON_RIGHT);
    guiInjectMouse(50, GUI_INJECT_RELEASE, 10, 5, GUI_BUTTON_RIGHT);
  }
  EXPECT_EQ(gnProcCalls, 2);
  EXPECT_EQ(gnProcMessage, GUI_MSG_RBUTTONDOWN);
  EXPECT_EQ(guiGetGadgetState(50), -1) << "the right button selected a row";
  tyGuiEvent ev;
  ASSERT_TRUE(waitFor(GUI_RAW_RBUTTONDOWN, ev, 500));
  EXPECT_EQ(ev.window, 2);
  // Passed on, the same press selects the row under it.
  EXPECT_EQ(guiSetGadgetProc(50, passOn), keepFromControl);
  guiInjectMouse(50, GUI_INJECT_PRESS, 10, 5, GUI_BUTTON_RIGHT);
  guiInjectMouse(50, GUI_INJECT_RELEASE, 10, 5, GUI_BUTTON_RIGHT);
  EXPECT_EQ(gnProcCalls, 3);
  EXPECT_EQ(guiGetGadgetState(50), 0);
  // Given back its own procedure, the list has none of ours.
  guiSetGadgetState(50, -1);
  guiSetGadgetProc(50, gpfnReplaced);
  guiInjectMouse(50, GUI_INJECT_PRESS, 10, 5, GUI_BUTTON_RIGHT);
  EXPECT_EQ(gnProcCalls, 3);
  EXPECT_EQ(guiGetGadgetState(50), 0);
}
