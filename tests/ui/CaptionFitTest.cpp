// Captions fitted panel by panel: the editor fits, after a panel is shown,
// only the containers that hold gadgets of the panels shown and the
// window's own; the result is the one fitting the whole window gives.
#include "UiTestEnv.h"

#include "platform/gui/Gui.h"
#include "startup/Lang.h"
#include "ui/CaptionFit.h"
#include "ui/PreWindows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kPanelA = 1002, kPanelB = 1003;
const std::string kLong = "A caption longer than its place";
const std::string kLonger = "Another caption, a good deal longer than the one it replaces in this label";

struct tyBox {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const tyBox& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};
tyBox boxOf(int g) { return {guiGadgetX(g), guiGadgetY(g), guiGadgetWidth(g), guiGadgetHeight(g)}; }
// As if the gadget's caption had never been fitted.
void forgetFit(int g) {
  tyGadgetProps& r = gaGadgetProps[g - 4096];
  r.sFittedCaption.clear();
  r.nFittedSerial = 0;
}
std::ostream& operator<<(std::ostream& os, const tyBox& b) {
  return os << b.x << "," << b.y << " " << b.w << "x" << b.h;
}

// A window built as the editor builds its panels: two panels' containers
// in one place (one shown at a time), each with a label too narrow for its
// caption beside a field, and a label of the window's own, of no panel.
struct tyLayout {
  int nWindow = 0;
  int lblWindow = 0, lblA = 0, lblB = 0, txtA = 0, txtB = 0;
  int cntA = 0;
};

tyLayout build(int nWindow, const std::string& sName) {
  tyLayout l;
  l.nWindow = nWindow;
  EXPECT_TRUE(guiOpenWindow(nWindow, 0, 0, 800, 300, sName, GUI_WINDOW_INVISIBLE));
  registerWindow(nWindow, sName);
  gnCurrentEditorPanelNo = 0;
  l.lblWindow = jixTextGadget(10, 10, 40, 15, kLong, 0, "lblWindow");
  for (int nPanel : {kPanelA, kPanelB}) {
    gnCurrentEditorPanelNo = nPanel;
    const int cnt = jixContainerGadget(0, 40, 800, 200, 0, nPanel == kPanelA ? "cntA" : "cntB");
    if (nPanel == kPanelA) l.cntA = cnt;
    const int lbl = jixTextGadget(10, 10, 40, 15, kLong, 0, nPanel == kPanelA ? "lblA" : "lblB");
    const int txt = jixStringGadget(700, 10, 60, 20, "", 0, nPanel == kPanelA ? "txtA" : "txtB");
    jixCloseGadgetList();
    (nPanel == kPanelA ? l.lblA : l.lblB) = lbl;
    (nPanel == kPanelA ? l.txtA : l.txtB) = txt;
  }
  gnCurrentEditorPanelNo = 0;
  return l;
}

class CaptionFit : public ::testing::Test {
protected:
  void SetUp() override {
    whole_ = build(26, "W26(fmWhole)");
    byPanel_ = build(27, "W27(fmPanels)");
  }
  void TearDown() override {
    for (int w : {26, 27})
      if (guiIsWindow(w)) jixCloseWindow(w);
  }
  tyLayout whole_, byPanel_;
};

TEST_F(CaptionFit, APanelIsFittedWhenShownAsTheWholeWindowFitsIt) {
  fitCaptions(whole_.nWindow);
  // Every label was widened into the room beside it.
  for (int g : {whole_.lblWindow, whole_.lblA, whole_.lblB}) EXPECT_GT(guiGadgetWidth(g), 40) << getGadgetName(g);

  // Panel A shown: its label and the window's are fitted, panel B's waits.
  fitPanelCaptions(byPanel_.nWindow, {0, kPanelA});
  EXPECT_EQ(boxOf(byPanel_.lblWindow), boxOf(whole_.lblWindow));
  EXPECT_EQ(boxOf(byPanel_.lblA), boxOf(whole_.lblA));
  EXPECT_EQ(boxOf(byPanel_.lblB), (tyBox{10, 10, 40, 15})) << "a hidden panel is left as it was built";
  // Panel B shown in its turn: fitted as the whole window's fitting left it.
  fitPanelCaptions(byPanel_.nWindow, {0, kPanelB});
  EXPECT_EQ(boxOf(byPanel_.lblB), boxOf(whole_.lblB));
  for (int i = 0; i < 2; i++) {
    const int a = i == 0 ? whole_.txtA : whole_.txtB, b = i == 0 ? byPanel_.txtA : byPanel_.txtB;
    EXPECT_EQ(boxOf(b), boxOf(a)) << "the neighbour field stays where it was";
  }
}

TEST_F(CaptionFit, ACaptionChangedWhileItsPanelIsHiddenIsFittedWhenItIsShown) {
  fitCaptions(whole_.nWindow);
  fitPanelCaptions(byPanel_.nWindow, {0, kPanelA, kPanelB});
  // The same longer caption given to panel B's label in both windows.
  for (const tyLayout* l : {&whole_, &byPanel_}) guiSetGadgetText(l->lblB, kLonger);
  fitCaptions(whole_.nWindow);
  const tyBox before = boxOf(byPanel_.lblB);
  fitPanelCaptions(byPanel_.nWindow, {0, kPanelA});
  EXPECT_EQ(boxOf(byPanel_.lblB), before) << "panel B is hidden while A is shown";
  fitPanelCaptions(byPanel_.nWindow, {0, kPanelB});
  EXPECT_EQ(boxOf(byPanel_.lblB), boxOf(whole_.lblB));
  EXPECT_NE(boxOf(byPanel_.lblB), before) << "the longer caption took more room";
}

// The editor fits the same panels at every cue it shows and keeps which
// gadgets that takes: a gadget made in a shown panel since is fitted with
// the others, and one marked a stand-in since is left alone, as fitting
// the whole window does.
TEST_F(CaptionFit, AGadgetMadeOrMarkedSinceAPanelWasLastFittedIsTakenAsTheWholeWindowTakesIt) {
  for (int i = 0; i < 2; i++) {
    fitCaptions(whole_.nWindow);
    fitPanelCaptions(byPanel_.nWindow, {0, kPanelA});
  }
  auto added = [](const tyLayout& l, int y) {
    gnCurrentWindow = l.nWindow;  // made later into the window, as a panel built when first shown
    jixUseGadgetList(l.nWindow, l.cntA);
    gnCurrentEditorPanelNo = kPanelA;
    const int lbl = jixTextGadget(10, y, 40, 15, kLonger, 0, "lblAdded");
    gnCurrentEditorPanelNo = 0;
    jixCloseGadgetList();
    return lbl;
  };
  const int lblWhole = added(whole_, 60), lblByPanel = added(byPanel_, 60);
  fitCaptions(whole_.nWindow);
  fitPanelCaptions(byPanel_.nWindow, {0, kPanelA});
  EXPECT_GT(guiGadgetWidth(lblWhole), 40) << "the new label took the room beside it";
  EXPECT_EQ(boxOf(lblByPanel), boxOf(lblWhole)) << "a gadget made in a shown panel";

  for (const tyLayout* l : {&whole_, &byPanel_}) {
    setDummyGadgetFlag(l->lblA, 1);
    guiResizeGadget(l->lblA, 10, 10, 40, 15);
    guiSetGadgetText(l->lblA, kLonger + " still");
  }
  fitCaptions(whole_.nWindow);
  fitPanelCaptions(byPanel_.nWindow, {0, kPanelA});
  EXPECT_EQ(boxOf(whole_.lblA), (tyBox{10, 10, 40, 15})) << "a stand-in is not fitted";
  EXPECT_EQ(boxOf(byPanel_.lblA), boxOf(whole_.lblA)) << "a gadget marked a stand-in in a shown panel";
}

// Two labels of one row, both too narrow for their captions: the first
// widens to the right up to the second, and the second, aligned right,
// then finds its room from where the first is now, not where it was built.
TEST_F(CaptionFit, AGadgetFittedAfterItsNeighbourSeesTheNeighboursNewPlace) {
  constexpr int nWindow = 28;
  ASSERT_TRUE(guiOpenWindow(nWindow, 0, 0, 800, 300, "W28(fmRow)", GUI_WINDOW_INVISIBLE));
  registerWindow(nWindow, "W28(fmRow)");
  gnCurrentEditorPanelNo = 0;
  const int lblLeft = jixTextGadget(10, 10, 40, 15, kLong, 0, "lblLeft");
  const int lblRight = jixTextGadget(100, 10, 40, 15, kLong, GUI_TEXT_RIGHT, "lblRight");
  for (const auto& fit : {+[] { fitCaptions(nWindow); }, +[] { fitPanelCaptions(nWindow, {0}); }}) {
    for (int g : {lblLeft, lblRight}) {
      guiResizeGadget(g, g == lblLeft ? 10 : 100, 10, 40, 15);
      forgetFit(g);
    }
    fit();
    const tyBox left = boxOf(lblLeft), right = boxOf(lblRight);
    EXPECT_GT(left.w, 40) << "the first label took the room beside it";
    EXPECT_LE(left.x + left.w, right.x) << "the labels " << left << " and " << right << " overlap";
  }
  jixCloseWindow(nWindow);
}

// A combo box's choices taken from the language table are captions and
// widen it; a choice of the user's own (a cue, a file, a device) does not.
TEST_F(CaptionFit, AComboBoxIsWidenedForItsChoicesFromTheLanguageTableOnly) {
  const std::string sTable = "A choice from the language table, longer than its box";
  const std::string sOwn = "A description of the user's own, a great deal longer than any choice of the table";
  gaLangKey.push_back("CAPTIONFITTESTCHOICE");
  gaLangText.push_back(sTable);
  constexpr int nWindow = 29;
  ASSERT_TRUE(guiOpenWindow(nWindow, 0, 0, 800, 300, "W29(fmCombo)", GUI_WINDOW_INVISIBLE));
  registerWindow(nWindow, "W29(fmCombo)");
  gnCurrentEditorPanelNo = 0;
  const int cboChoice = jixComboBoxGadget(10, 10, 60, 21, 0, "cboChoice");
  jixStringGadget(740, 10, 50, 20, "", 0, "txtFar");
  guiAddGadgetItems(cboChoice, {sTable, sOwn});
  fitCaptions(nWindow);
  const int w = guiGadgetWidth(cboChoice);
  EXPECT_GE(w, guiComboItemWidth(cboChoice, 0)) << "the table's choice is shown whole";
  EXPECT_LT(w, guiComboItemWidth(cboChoice, 1)) << "the user's own text took no room";
  jixCloseWindow(nWindow);
  gaLangKey.pop_back();
  gaLangText.pop_back();
}

// Captions changed in two containers at once, each row with its field at
// another place: each label takes the room its own row leaves, up to its
// own field, whichever container is fitted first; one left as it was
// fitted keeps its place.
TEST_F(CaptionFit, EachContainerIsFittedAmongItsOwnGadgetsAsTheyStand) {
  constexpr int nWindow = 30;
  ASSERT_TRUE(guiOpenWindow(nWindow, 0, 0, 800, 300, "W30(fmRows)", GUI_WINDOW_INVISIBLE));
  registerWindow(nWindow, "W30(fmRows)");
  gnCurrentEditorPanelNo = 0;
  struct tyRow {
    int nFieldX;
    int lbl = 0;
  } aRows[] = {{300}, {120}, {200}};
  for (tyRow& row : aRows) {
    jixContainerGadget(0, 40, 800, 60, 0, "cntRow");
    // A label fitted already, then the one whose caption changes.
    jixTextGadget(10, 30, 40, 15, "Fits", 0, "lblKept");
    row.lbl = jixTextGadget(10, 10, 40, 15, "Short", 0, "lblRow");
    jixStringGadget(row.nFieldX, 10, 60, 20, "", 0, "txtRow");
    jixCloseGadgetList();
  }
  fitCaptions(nWindow);
  for (const tyRow& row : aRows) EXPECT_EQ(boxOf(row.lbl), (tyBox{10, 10, 40, 15})) << "nothing to fit yet";
  for (const tyRow& row : aRows) guiSetGadgetText(row.lbl, kLonger);
  fitPanelCaptions(nWindow, {0});
  for (const tyRow& row : aRows) {
    const tyBox b = boxOf(row.lbl);
    EXPECT_LE(b.x + b.w, row.nFieldX) << "the label " << b << " runs into its field at " << row.nFieldX;
    EXPECT_GT(b.x + b.w, row.nFieldX - 10) << "the label " << b << " left room before its field at " << row.nFieldX;
  }
  jixCloseWindow(nWindow);
}

// A caption is fitted again only where its text, its choices or the
// language table changed since it was last found the same: after every
// kind of change a window fitted so ends as a twin window whose gadgets
// are all looked at again, every caption read anew.
TEST_F(CaptionFit, ACaptionFittedOnlyWhereItChangedEndsAsOneReadAnew) {
  const std::string sChoice = "Choice of the table";
  const std::string sChoiceLonger = "A longer choice of the table";
  const std::string sOwn = "The user's own choice, then the table's";
  const std::string sLongest = "The longest choice of the table, given at last";
  const std::string sLaid = "A choice the table gives once a language is laid over it";
  const std::string sTopOfShow = Lang("Common", "TopOfShow");
  const auto laid = [](const std::string& sText) { return "\t_GROUP_\tCommon\n0000\tTopOfShow\t" + sText + "\n"; };
  gaLangKey.insert(gaLangKey.end(), {"CAPTIONFITTESTA", "CAPTIONFITTESTB", "CAPTIONFITTESTD"});
  gaLangText.insert(gaLangText.end(), {sChoice, sChoiceLonger, sLongest});
  struct tyTwin {
    int nWindow = 0;
    int lbl = 0, btn = 0, frm = 0, cbo = 0;
    std::vector<int> all;
  };
  auto make = [](int nWindow, const std::string& sName) {
    tyTwin t;
    t.nWindow = nWindow;
    EXPECT_TRUE(guiOpenWindow(nWindow, 0, 0, 800, 300, sName, GUI_WINDOW_INVISIBLE));
    registerWindow(nWindow, sName);
    gnCurrentEditorPanelNo = 0;
    t.lbl = jixTextGadget(10, 10, 40, 15, "Short", 0, "lblText");
    t.btn = jixButtonGadget(10, 40, 40, 20, "Go", 0, "btnGo");
    t.frm = jixFrameGadget(10, 70, 60, 40, "Fr", 0, "frmBox");
    t.cbo = jixComboBoxGadget(10, 130, 60, 21, 0, "cboChoice");
    const int txt = jixStringGadget(700, 10, 60, 20, "", 0, "txtFar");
    t.all = {t.lbl, t.btn, t.frm, t.cbo, txt};
    return t;
  };
  const tyTwin kept = make(31, "W31(fmKept)"), fresh = make(32, "W32(fmFresh)");
  struct tyStep {
    const char* sWhat;
    int tyTwin::*changed;
    std::function<void(const tyTwin&)> apply;
  } aSteps[] = {
      {"a label's text", &tyTwin::lbl, [](const tyTwin& t) { guiSetGadgetText(t.lbl, kLonger); }},
      {"a button's text", &tyTwin::btn, [](const tyTwin& t) { guiSetGadgetText(t.btn, kLong); }},
      {"a frame's title", &tyTwin::frm, [](const tyTwin& t) { guiSetGadgetText(t.frm, kLonger); }},
      {"a choice added", &tyTwin::cbo, [&](const tyTwin& t) { guiAddGadgetItems(t.cbo, {sChoice, sOwn}); }},
      {"a choice's text", &tyTwin::cbo, [&](const tyTwin& t) { guiSetGadgetItemText(t.cbo, 0, sChoiceLonger); }},
      {"the language table", &tyTwin::cbo,
       [&](const tyTwin&) {
         if (gaLangText.back() != sOwn) {  // once for both twins
           gaLangKey.push_back("CAPTIONFITTESTC");
           gaLangText.push_back(sOwn);
         }
       }},
      {"the choices given again", &tyTwin::cbo,
       [&](const tyTwin& t) {
         guiClearGadgetItems(t.cbo);
         guiAddGadgetItem(t.cbo, -1, sLongest);
       }},
      {"a choice not of the table", nullptr,
       [&](const tyTwin& t) {
         guiClearGadgetItems(t.cbo);
         guiAddGadgetItem(t.cbo, -1, sLaid);
       }},
      // The tables keep their size when a language is laid over English.
      {"a language laid over the table", &tyTwin::cbo,
       [&](const tyTwin&) {
         if (Lang("Common", "TopOfShow") != sLaid) layOverEnglish(laid(sLaid), "XX.lang");  // once for both twins
       }},
  };
  // Fitted once, then found the same: as the editor's panels stand after
  // their first showing.
  for (int i = 0; i < 2; i++)
    for (const tyTwin* t : {&kept, &fresh}) fitPanelCaptions(t->nWindow, {0});
  for (const tyStep& step : aSteps) {
    const tyBox before = step.changed ? boxOf(fresh.*step.changed) : tyBox{};
    for (const tyTwin* t : {&kept, &fresh}) step.apply(*t);
    // Fitted twice, as the editor fits at every cue it shows: the second
    // finds the captions the same.
    for (int i = 0; i < 2; i++) {
      for (int g : fresh.all) forgetFit(g);
      for (const tyTwin* t : {&kept, &fresh}) fitPanelCaptions(t->nWindow, {0});
    }
    for (size_t i = 0; i < kept.all.size(); i++)
      EXPECT_EQ(boxOf(kept.all[i]), boxOf(fresh.all[i])) << "after " << step.sWhat << ": " << getGadgetName(kept.all[i]);
    if (step.changed) {
      EXPECT_NE(boxOf(fresh.*step.changed), before) << "the step " << step.sWhat << " changed nothing to fit";
    }
  }
  for (int w : {kept.nWindow, fresh.nWindow}) jixCloseWindow(w);
  layOverEnglish(laid(sTopOfShow), "XX.lang");
  gaLangKey.resize(gaLangKey.size() - 4);
  gaLangText.resize(gaLangText.size() - 4);
}

}  // namespace
