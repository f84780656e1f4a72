// The own-drawn tool bar, exercised through the editor window's tool bar in
// an offscreen window: layout, hit-testing by injected clicks, button states,
// the favourites, the word wrap, and a picture of the result.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "startup/Prefs.h"
#include "GuiEnv.h"
#include "TempHome.h"
#include "editor/EditorShared.h"
#include "mainwin/PaintAfterStart.h"
#include "mainwin/ToolBar.h"
#include "model/EditToolBar.h"
#include "platform/gui/Gui.h"
#include "startup/Fonts.h"
#include "startup/Lang.h"
#include "ui/IconSets.h"
#include "ui/PreWindows.h"

namespace {

constexpr int WET = 11;
constexpr int BAR_HEIGHT = 80;
constexpr int BTN_BACK = 151 | (208 << 8) | (255 << 16);
constexpr int CAPTION_BACK = 0 | (129 << 8) | (234 << 16);
constexpr int TOOLBAR_BACK = 217 | (238 << 8) | (255 << 16);

class MainWinEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    home_ = new jixtest::TempHome();
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    loadENUS();
    setUpGENFonts();
    catchEditorCueListImages();
    catchEditorToolBarImages();
    drawDropDownArrows();
  }
  void TearDown() override {
    jixtest::stopGui();
    delete home_;
  }

private:
  jixtest::TempHome* home_ = nullptr;
};
const auto* gEnv = ::testing::AddGlobalTestEnvironment(new MainWinEnvironment);

int canvasPixel(int nCanvas, int x, int y) {
  if (!guiStartDrawingCanvas(nCanvas)) return -1;
  const int c = guiPoint(x, y);
  guiStopDrawing();
  return c;
}

// The gadget that the next left-click event names, or 0 when none comes.
int clickedGadget() {
  tyGuiEvent ev;
  for (int i = 0; i < 20; i++) {
    if (guiWaitEvent(10, ev) == GUI_EVENT_GADGET && ev.type == GUI_TYPE_LEFT_CLICK) return ev.gadget;
  }
  return 0;
}

void drainEvents() {
  tyGuiEvent ev;
  while (guiWaitEvent(0, ev) != GUI_EVENT_NONE) {
  }
}

class ToolBarTest : public ::testing::Test {
protected:
  void SetUp() override {
    gbShowToolTips = true;  // as the preferences set it for Design mode
    for (int& n : gaEditorFavBtn) n = 0;
    ASSERT_TRUE(guiOpenWindow(WET, 0, 0, 900, BAR_HEIGHT, "WET(fmEditor)", GUI_WINDOW_INVISIBLE));
    registerWindow(WET, "WET(fmEditor)");
    createEditorToolBar(0, 0, 900, BAR_HEIGHT, WET);
    drainEvents();
  }
  void TearDown() override {
    drainEvents();
    guiCloseWindow(WET);
    // The editor's buttons go with the bar: building the bar again sets only
    // a button's first set, so a second set (and its choice) a test gave a
    // button would still be drawn by the next test's bar.
    for (tyToolBarBtn& b : gaToolBarBtn)
      if (gaToolBarCat[b.nCat].nToolBar == JIX_TOOLBAR_EDITOR) b = tyToolBarBtn{};
  }

  static const tyToolBarBtn& btn(int n) { return gaToolBarBtn[n]; }
  static const tyToolBarCat& cat(int n) { return gaToolBarCat[n]; }
  // A point of the button given in the tool bar container's coordinates.
  static void clickInBar(int nBtn, int dx, int dy) {
    const tyToolBarBtn& b = btn(nBtn);
    const tyToolBarCat& c = cat(b.nCat);
    guiInjectClick(gaToolBar[JIX_TOOLBAR_EDITOR].nContainer, c.nLeft + b.nLeft + dx, 1 + c.nBtnTop + dy);
  }
};

TEST_F(ToolBarTest, LaysOutCategoriesAndButtonsSideBySide) {
  // File: Save 48, Other Actions 48; Editing: 44 44 65 65 65; Favorites: the
  // blank 75; Help: the default 44. Each category is 2 + buttons + 3 wide.
  struct { int nCat, nLeft, nWidth; } cats[] = {{6, 1, 101}, {7, 102, 288}, {8, 390, 80}, {9, 470, 49}};
  for (const auto& c : cats) {
    EXPECT_EQ(cat(c.nCat).nLeft, c.nLeft) << c.nCat;
    EXPECT_EQ(cat(c.nCat).nDrawnWidth, c.nWidth) << c.nCat;
    EXPECT_EQ(guiGadgetX(cat(c.nCat).nContainer), c.nLeft) << c.nCat;
    EXPECT_EQ(guiGadgetWidth(cat(c.nCat).nContainer), c.nWidth) << c.nCat;
    const int nCaption = cat(c.nCat).nCaptionCanvas;
    EXPECT_EQ(guiGadgetY(nCaption), BAR_HEIGHT - 2 - 17) << c.nCat;
    EXPECT_EQ(guiGadgetWidth(nCaption), c.nWidth) << c.nCat;
    EXPECT_EQ(gaGadgetProps[nCaption - 4096].nGType, JIX_GTYPE_TOOLBAR_CAPTION);
    EXPECT_EQ(gaGadgetProps[nCaption - 4096].nToolBarCat, c.nCat);
    EXPECT_EQ(canvasPixel(nCaption, 1, 1), CAPTION_BACK) << c.nCat;
  }
  EXPECT_EQ(gaToolBar[JIX_TOOLBAR_EDITOR].nWidth, 520);
  EXPECT_EQ(guiGadgetWidth(gaToolBar[JIX_TOOLBAR_EDITOR].nContainer), 520);

  struct { int nBtn, nLeft, nWidth; } btns[] = {{18, 2, 48}, {17, 50, 48}, {19, 2, 44}, {20, 46, 44},
                                                {21, 90, 65}, {22, 155, 65}, {23, 220, 65}, {55, 2, 75},
                                                {56, 2, 44}};
  for (const auto& b : btns) {
    const int nCanvas = btn(b.nBtn).nCanvas;
    ASSERT_TRUE(guiIsGadget(nCanvas)) << b.nBtn;
    EXPECT_EQ(guiGadgetX(nCanvas), b.nLeft) << b.nBtn;
    EXPECT_EQ(guiGadgetY(nCanvas), 1) << b.nBtn;
    EXPECT_EQ(guiGadgetWidth(nCanvas), b.nWidth - 1) << b.nBtn;
    EXPECT_EQ(guiGadgetHeight(nCanvas), BAR_HEIGHT - 2 - 2 - 15 - 2) << b.nBtn;
    EXPECT_EQ(gaGadgetProps[nCanvas - 4096].nGType, JIX_GTYPE_TOOLBAR_BUTTON);
    EXPECT_EQ(gaGadgetProps[nCanvas - 4096].nButtonType, b.nBtn);
    EXPECT_EQ(gaGadgetProps[nCanvas - 4096].nResizeFlags, JIX_RESIZE_OWN_LAYOUT);
    EXPECT_EQ(canvasPixel(nCanvas, 1, 1), BTN_BACK) << b.nBtn;
  }
  // The favourite add buttons were never placed: no gadget of theirs (an
  // editor bar an earlier test built leaves the numbers of freed ones).
  for (int n = JIX_TOOLBAR_FIRST_FAV_BTN; n <= JIX_TOOLBAR_LAST_FAV_BTN; n++)
    EXPECT_FALSE(btn(n).nCanvas != 0 && guiIsGadget(btn(n).nCanvas)) << n;
}

TEST_F(ToolBarTest, ClicksReachTheButtonUnderThePointer) {
  const struct { int nBtn, dx, dy; } cases[] = {{18, 3, 3}, {17, 40, 50}, {21, 30, 20}, {23, 60, 5}, {56, 20, 40}};
  for (const auto& c : cases) {
    clickInBar(c.nBtn, c.dx, c.dy);
    const int g = clickedGadget();
    ASSERT_NE(g, 0) << c.nBtn;
    EXPECT_EQ(gaGadgetProps[g - 4096].nButtonType, c.nBtn);
  }
  // The favourites' title strip says which category was clicked.
  const tyToolBarCat& fav = cat(8);
  guiInjectClick(gaToolBar[JIX_TOOLBAR_EDITOR].nContainer, fav.nLeft + 10, BAR_HEIGHT - 10);
  const int g = clickedGadget();
  ASSERT_NE(g, 0);
  EXPECT_EQ(gaGadgetProps[g - 4096].nGType, JIX_GTYPE_TOOLBAR_CAPTION);
  EXPECT_EQ(gaGadgetProps[g - 4096].nToolBarCat, 8);
}

TEST_F(ToolBarTest, DisabledButtonsRaiseNoEventsAndShowNoHover) {
  // The blank favourite starts disabled.
  EXPECT_FALSE(getToolBarBtnEnabled(55));
  clickInBar(55, 10, 10);
  EXPECT_EQ(clickedGadget(), 0);

  const int nCanvas = btn(19).nCanvas;
  setToolBarBtnHover(19, GUI_TYPE_MOUSE_ENTER);
  EXPECT_NE(canvasPixel(nCanvas, 0, 20), BTN_BACK);  // the outline
  setToolBarBtnEnabled(19, false, false);
  EXPECT_FALSE(getToolBarBtnEnabled(19));
  EXPECT_TRUE(guiGadgetDisabled(nCanvas));
  EXPECT_EQ(canvasPixel(nCanvas, 0, 20), BTN_BACK);  // still hovered, but disabled
  clickInBar(19, 10, 10);
  EXPECT_EQ(clickedGadget(), 0);
  setToolBarBtnEnabled(19, true, false);
  EXPECT_NE(canvasPixel(nCanvas, 0, 20), BTN_BACK);
  setToolBarBtnHover(19, GUI_TYPE_MOUSE_LEAVE);
  EXPECT_EQ(canvasPixel(nCanvas, 0, 20), BTN_BACK);
  clickInBar(19, 10, 10);
  EXPECT_NE(clickedGadget(), 0);
}

TEST_F(ToolBarTest, UnchangedEnabledStateRedrawsOnlyWhenForced) {
  const int nCanvas = btn(18).nCanvas;
  auto paintRed = [&] {
    ASSERT_TRUE(guiStartDrawingCanvas(nCanvas));
    guiBox(0, 0, 10, 10, 0x0000FF);
    guiStopDrawing();
  };
  paintRed();
  setToolBarBtnEnabled(18, true, false);
  EXPECT_EQ(canvasPixel(nCanvas, 1, 1), 0x0000FF);
  setToolBarBtnEnabled(18, true, true);
  EXPECT_EQ(canvasPixel(nCanvas, 1, 1), BTN_BACK);
}

// While a Go starts its sound a button's enabled state changes at once and
// its picture follows, once, as the hold ends.
TEST_F(ToolBarTest, AButtonsPaintWaitsForTheHoldOfAGoStart) {
  const int nCanvas = btn(18).nCanvas;
  ASSERT_TRUE(guiStartDrawingCanvas(nCanvas));
  guiBox(0, 0, 10, 10, 0x0000FF);
  guiStopDrawing();
  {
    const tyPaintAfterStart hold;
    setToolBarBtnEnabled(18, false, false);
    EXPECT_FALSE(getToolBarBtnEnabled(18));
    setToolBarBtnEnabled(18, true, false);
    EXPECT_TRUE(getToolBarBtnEnabled(18));
    EXPECT_EQ(canvasPixel(nCanvas, 1, 1), 0x0000FF) << "painted during the hold";
  }
  EXPECT_EQ(canvasPixel(nCanvas, 1, 1), BTN_BACK) << "not painted after the hold";
}

// A caption set again as it stands (its ellipsis dropped as the button drops
// it) or a tool tip set to the one it has leaves the drawn button as it is;
// another caption is drawn and measured at once. A tool tip of the button's
// own is shown at once and needs no new picture; none shows a caption the
// button cannot show whole, as the drawing lays it out.
TEST_F(ToolBarTest, ACaptionOrToolTipSetAgainLeavesTheButtonAndAChangeShowsAtOnce) {
  const int nCanvas = btn(20).nCanvas;
  setToolBarBtnCaption(20, "Level");
  const auto caption = [](const char* s) { return [s] { setToolBarBtnCaptionIfChanged(20, s); }; };
  const auto tip = [](const char* s) { return [s] { setToolBarBtnToolTip(20, s); }; };
  struct tyStep {
    const char* sWhat;
    std::function<void()> set;
    const char* sCaption;
    const char* sToolTip;  // nullptr: not looked at
    bool bDrawn;
  };
  const tyStep steps[] = {
      {"the caption again", caption("Level"), "Level", nullptr, false},
      {"the caption with an ellipsis", caption("Level..."), "Level", nullptr, false},
      {"another caption", caption("Level\nChange"), "Level\nChange", nullptr, true},
      {"that caption again", caption("Level\nChange"), "Level\nChange", nullptr, false},
      {"a caption wider than the button", caption("Add Level Change Sub-Cue"), "Add Level Change Sub-Cue", nullptr,
       true},
      {"a tool tip", tip("Level change"), "Add Level Change Sub-Cue", "Level change", false},
      {"the tool tip again", tip("Level change"), "Add Level Change Sub-Cue", "Level change", false},
      {"three lines of caption", caption("Add\nLevel\nChange"), "Add\nLevel\nChange", "Level change", true},
      {"no tool tip", tip(""), "Add\nLevel\nChange", "Add Level Change", true},
      {"another tool tip", tip("Fade"), "Add\nLevel\nChange", "Fade", false},
  };
  int nWidest = btn(20).nWidth;
  for (const tyStep& st : steps) {
    SCOPED_TRACE(st.sWhat);
    ASSERT_TRUE(guiStartDrawingCanvas(nCanvas));
    guiBox(0, 0, 10, 10, 0x0000FF);
    guiStopDrawing();
    const int nWas = btn(20).nWidth;
    st.set();
    EXPECT_EQ(getToolBarBtnCaption(20), st.sCaption);
    if (st.sToolTip) {
      EXPECT_EQ(guiGetGadgetToolTip(nCanvas), st.sToolTip);
    }
    EXPECT_EQ(canvasPixel(nCanvas, 1, 1), st.bDrawn ? BTN_BACK : 0x0000FF);
    if (!st.bDrawn) {
      EXPECT_EQ(btn(20).nWidth, nWas);
    }
    EXPECT_EQ(guiGadgetWidth(nCanvas), btn(20).nWidth - 1);
    nWidest = std::max(nWidest, btn(20).nWidth);
  }
  EXPECT_GT(nWidest, 44) << "the wide caption widened its button";
}

TEST_F(ToolBarTest, HidingAButtonClosesTheGapAndShowingRestoresIt) {
  const int nLeft21 = btn(21).nLeft;
  const int nHelpLeft = cat(9).nLeft;
  setToolBarBtnVisible(20, false, false);
  EXPECT_EQ(btn(21).nLeft, nLeft21 - 44);
  EXPECT_EQ(guiGadgetX(btn(21).nCanvas), nLeft21 - 44);
  EXPECT_TRUE(guiGadgetHidden(btn(20).nCanvas));
  EXPECT_EQ(cat(9).nLeft, nHelpLeft - 44);
  setToolBarBtnVisible(20, true, false);
  EXPECT_EQ(btn(20).nLeft, 46);
  EXPECT_EQ(btn(21).nLeft, nLeft21);
  EXPECT_FALSE(guiGadgetHidden(btn(20).nCanvas));
}

TEST_F(ToolBarTest, CategoryWithoutVisibleButtonsKeepsItsMinimumWidthAndTitle) {
  setToolBarBtnVisible(56, false, false);
  EXPECT_EQ(cat(9).nDrawnWidth, 40);
  EXPECT_EQ(guiGadgetWidth(cat(9).nContainer), 40);
  EXPECT_EQ(guiGadgetWidth(cat(9).nCaptionCanvas), 40);
  EXPECT_EQ(getToolBarCatCaption(9), "Help");
  EXPECT_EQ(canvasPixel(cat(9).nCaptionCanvas, 1, 1), CAPTION_BACK);
}

TEST_F(ToolBarTest, CaptionsLoseTheirEllipsisAndLongOnesBecomeTheToolTip) {
  setToolBarBtnCaption(18, "Save As...");
  EXPECT_EQ(getToolBarBtnCaption(18), "Save As");
  // More lines than the button has room for even at the widest, and no
  // tool tip of its own.
  setToolBarBtnCaption(20, "Add\nLevel\nChange");
  const tyToolBarCaption cap = toolBarBtnCaption(20);
  EXPECT_GT(cap.lines.size(), size_t(cap.nRows));
  // The tool tip is the drawn lines joined by spaces: the whole caption.
  EXPECT_EQ(guiGetGadgetToolTip(btn(20).nCanvas), "Add Level Change");
  EXPECT_EQ(btn(20).sToolTip[0], "");  // the stored one stays empty
  // Two lines: no tool tip.
  EXPECT_EQ(btn(17).sCaption[0], "Other\nActions");
  setToolBarBtnCaption(17, "Other\nActions");
  EXPECT_EQ(gnWrapLineCount, 2);
  EXPECT_EQ(guiGetGadgetToolTip(btn(17).nCanvas), "");
  // A tool tip of its own wins.
  setToolBarBtnToolTip(20, "Level change");
  EXPECT_EQ(guiGetGadgetToolTip(btn(20).nCanvas), "Level change");
}

// A tool tip the button showed stays only while it is still true: a caption
// that fits again (a standby cue with a shorter label), a tool tip taken
// away, or an image set without a tool tip leaves the button without one,
// not with the words of an earlier caption or set.
TEST_F(ToolBarTest, AToolTipNoLongerTrueIsTakenAway) {
  struct tyCase {
    const char* sWhat;
    std::function<void()> before;  // leaves button 20 with a tool tip
    std::function<void()> after;
    const char* sBefore;
  };
  const tyCase cases[] = {
      {"a long caption, then a short one", [] { setToolBarBtnCaption(20, "Add\nLevel\nChange"); },
       [] { setToolBarBtnCaption(20, "Level"); }, "Add Level Change"},
      {"a tool tip of its own, then none", [] { setToolBarBtnToolTip(20, "Level change"); },
       [] { setToolBarBtnToolTip(20, ""); }, "Level change"},
      {"a set with a tool tip, then one without",
       [] {
         setToolBarBtnToolTip(20, "Level change");
         setToolBarBtnSecondImage(20, getEditorToolBarImage("undo"), getEditorToolBarImage("undo_disabled"),
                                  "Fade", "");
       },
       [] { setToolBarCurrentImageIndex(20, 1); }, "Level change"},
  };
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sWhat);
    setToolBarCurrentImageIndex(20, 0);
    setToolBarBtnToolTip(20, "");
    setToolBarBtnCaption(20, "Level");
    c.before();
    ASSERT_EQ(guiGetGadgetToolTip(btn(20).nCanvas), c.sBefore);
    c.after();
    EXPECT_EQ(guiGetGadgetToolTip(btn(20).nCanvas), "");
  }
}

// A caption too long for its button's two lines (a longer translation, a
// wider face) widens the button until every line fits, each word whole on
// one line and a shortcut's line of its own under the rest, and the buttons
// after it move along; the tool bar keeps its height and no tool tip is
// needed.
TEST_F(ToolBarTest, ALongCaptionWidensItsButtonToItsLinesAndTheOthersMoveAlong) {
  struct tyCase {
    const char* sCaption;
    std::vector<std::string> lines;
  };
  const std::vector<tyCase> cases = {{"Add Level Change Sub-Cue", {}},
                                     {"Alle stoppen\n(Esc)", {"Alle stoppen", "(Esc)"}},
                                     {"Audiodatei-Cue hinzufügen", {}}};
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sCaption);
    const int nNextLeft = btn(21).nLeft;
    const int nWas = btn(20).nWidth;
    setToolBarBtnCaption(20, c.sCaption);
    const tyToolBarCaption cap = toolBarBtnCaption(20);
    ASSERT_GE(cap.nRows, 2) << "two lines under the picture";
    EXPECT_LE(cap.lines.size(), size_t(cap.nRows));
    if (!c.lines.empty()) {
      EXPECT_EQ(cap.lines, c.lines);
    }
    for (const std::string& sLine : cap.lines) EXPECT_LE(GetTextWidth(sLine, cap.nFont), cap.nWidth) << sLine;
    EXPECT_EQ(btn(21).nLeft, nNextLeft + (btn(20).nWidth - nWas)) << "the next button moved along";
    EXPECT_EQ(guiGadgetWidth(btn(20).nCanvas), btn(20).nWidth - 1);
    EXPECT_EQ(guiGetGadgetToolTip(btn(20).nCanvas), "");
  }
}

// Each line of a caption is drawn under the one before, never over it: a
// caption whose first part wraps and then has a line of its own after a line
// feed takes three lines, the third below the second.
TEST(CaptionLines, BreakAtBlanksAndHyphensAndStartANewLineAtEachLineFeed) {
  const auto width = [](const std::string& s) { return int(s.size()) * 10; };  // ten per character
  struct tyCase {
    std::string sText;
    int nWidth;
    std::vector<std::string> lines;
  };
  const std::vector<tyCase> cases = {
      {"Alle stoppen\n(Esc)", 120, {"Alle stoppen", "(Esc)"}},
      {"Alle stoppen\n(Esc)", 80, {"Alle", "stoppen", "(Esc)"}},
      {"Audiodatei-Cue hinzufügen", 110, {"Audiodatei-", "Cue", "hinzufügen"}},
      {"Go", 40, {"Go"}},
      {"Verylongword", 50, {"Veryl", "ongwo", "rd"}},
      {"  One  \n\n Two ", 100, {"One", "", "Two"}},
  };
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sText + " in " + std::to_string(c.nWidth));
    EXPECT_EQ(captionLines(c.sText, c.nWidth, width), c.lines);
  }
}

// A text far longer than its lines (a scene's script) is broken as its start
// is, with work that follows the lines made: asked for its first lines, the
// rest of the text is never measured, and all its lines cost a few measures
// of each line, not of the text after it.
TEST(CaptionLines, AVeryLongTextIsBrokenAsItsStartWithWorkThatFollowsTheLines) {
  size_t nMeasured = 0;  // characters measured
  const auto width = [&nMeasured](const std::string& s) {
    nMeasured += s.size();
    return int(s.size()) * 10;
  };
  std::string text;
  while (text.size() < 20000) text += "word ";
  std::vector<std::string> first = captionLines(text.substr(0, 200), 100, width);
  first.resize(3);
  nMeasured = 0;
  EXPECT_EQ(captionLines(text, 100, width, 3), first);
  EXPECT_LT(nMeasured, 500u) << "only the first lines are looked at";
  nMeasured = 0;
  const std::vector<std::string> all = captionLines(text, 100, width);
  EXPECT_EQ(all.size(), 2000u);
  EXPECT_EQ(all.back(), "word word");
  EXPECT_LT(nMeasured, 10 * text.size());
  nMeasured = 0;
  EXPECT_EQ(captionLines(std::string(20000, 'x'), 100, width).size(), 2000u) << "one word, broken where the width ends";
  EXPECT_LT(nMeasured, 10 * text.size());
}

// A caption far longer than a button could show (a cue's number made of a
// pasted text, on the Go button) widens its button no further than a caption
// may; the button is laid out, drawn and tipped with the caption's first
// characters and an ellipsis, and keeps the caption whole.
TEST_F(ToolBarTest, AVeryLongCaptionWidensItsButtonOnlySoFarAndIsTippedWithItsStart) {
  const std::string sLong = "Q" + std::string(999, '7');
  setToolBarBtnCaption(20, sLong);
  EXPECT_GT(btn(20).nWidth, 44) << "widened";
  EXPECT_LE(btn(20).nWidth, 200);
  EXPECT_EQ(guiGadgetWidth(btn(20).nCanvas), btn(20).nWidth - 1);
  const tyToolBarCaption cap = toolBarBtnCaption(20);
  EXPECT_GT(cap.lines.size(), size_t(cap.nRows));
  const std::string sTip = guiGetGadgetToolTip(btn(20).nCanvas);
  EXPECT_EQ(sTip.rfind("Q777", 0), 0u) << sTip;
  EXPECT_LT(sTip.size(), 300u);
  EXPECT_EQ(sTip.substr(sTip.size() - 3), "\u2026");
  EXPECT_EQ(getToolBarBtnCaption(20), sLong);
}

TEST_F(ToolBarTest, SecondImageSetSwitchesCaptionAndToolTip) {
  setToolBarBtnSecondImage(18, getEditorToolBarImage("undo"), getEditorToolBarImage("undo_disabled"),
                           "Resume...", "Resume all");
  EXPECT_EQ(btn(18).sCaption[1], "Resume");
  setToolBarCurrentImageIndex(18, 1);
  EXPECT_EQ(btn(18).nCurrentImageSet, 1);
  EXPECT_EQ(guiGetGadgetToolTip(btn(18).nCanvas), "Resume all");
  EXPECT_EQ(getToolBarBtnCaption(18), "Save");  // the getter names the first set
  setToolBarCurrentImageIndex(18, 0);
  EXPECT_EQ(btn(18).nCurrentImageSet, 0);
}

TEST_F(ToolBarTest, FavouritesTakeTheirSlotsAndTheBlankGoes) {
  gaEditorFavBtn[0] = 45;  // Add Level Change Sub-Cue, 90 wide, or what its two lines need
  gaEditorFavBtn[1] = 26;  // Add Audio File Cue, 65 wide
  showEditorFavorites(false);
  EXPECT_TRUE(btn(45).bVisible);
  EXPECT_EQ(btn(45).nPosition, 1);
  EXPECT_EQ(btn(26).nPosition, 2);
  EXPECT_FALSE(btn(55).bVisible);
  const int w45 = btn(45).nWidth;
  EXPECT_GE(w45, 90);
  EXPECT_EQ(btn(26).nWidth, 65);
  EXPECT_EQ(btn(45).nLeft, 2);
  EXPECT_EQ(btn(26).nLeft, 2 + w45);
  EXPECT_EQ(cat(8).nDrawnWidth, 3 + 2 + w45 + 65);
  EXPECT_EQ(cat(9).nLeft, 390 + cat(8).nDrawnWidth);
  EXPECT_TRUE(guiGadgetHidden(btn(55).nCanvas));
  clickInBar(26, 20, 20);
  const int g = clickedGadget();
  ASSERT_NE(g, 0);
  EXPECT_EQ(gaGadgetProps[g - 4096].nButtonType, 26);

  // Removing the first moves the second up; removing all brings the blank back.
  gaEditorFavBtn[0] = 26;
  gaEditorFavBtn[1] = 0;
  showEditorFavorites(false);
  EXPECT_FALSE(btn(45).bVisible);
  EXPECT_EQ(btn(45).nPosition, 0);
  EXPECT_EQ(btn(26).nLeft, 2);
  gaEditorFavBtn[0] = 0;
  showEditorFavorites(false);
  EXPECT_TRUE(btn(55).bVisible);
  EXPECT_EQ(btn(55).nPosition, 1);
  EXPECT_FALSE(getToolBarBtnEnabled(55));
  EXPECT_EQ(cat(8).nDrawnWidth, 80);
}

TEST_F(ToolBarTest, DeleteFreesTheGadgetsAndHidesTheRecords) {
  const int nContainer = gaToolBar[JIX_TOOLBAR_EDITOR].nContainer;
  const int nCanvas = btn(18).nCanvas;
  deleteToolBar(JIX_TOOLBAR_EDITOR);
  EXPECT_FALSE(guiIsGadget(nContainer));
  EXPECT_FALSE(guiIsGadget(nCanvas));
  EXPECT_EQ(gaToolBar[JIX_TOOLBAR_EDITOR].nContainer, 0);
  for (int n : {6, 7, 8, 9}) EXPECT_FALSE(cat(n).bVisible) << n;
  for (int n : {17, 18, 19, 23, 55, 56}) EXPECT_FALSE(btn(n).bVisible) << n;
  // A rebuild makes everything anew.
  guiUseWindow(WET);
  createEditorToolBar(0, 0, 900, BAR_HEIGHT, WET);
  EXPECT_TRUE(guiIsGadget(btn(18).nCanvas));
  EXPECT_EQ(gaToolBar[JIX_TOOLBAR_EDITOR].nWidth, 520);
}

TEST_F(ToolBarTest, RendersAUsableToolBarPicture) {
  gaEditorFavBtn[0] = 26;
  gaEditorFavBtn[1] = 45;
  showEditorFavorites(false);
  setToolBarBtnEnabled(20, false, false);  // nothing to redo
  setToolBarBtnHover(21, GUI_TYPE_MOUSE_ENTER);
  const std::string path = jixtest::artefactDir() + "/editor-toolbar.png";
  ASSERT_TRUE(guiSaveWindowPNG(WET, path));
  // What the picture holds: the tool bar's colours where they belong, and the
  // save icon drawn over the button face.
  const int nImage = ++gnLastImageNo;
  ASSERT_TRUE(guiLoadImage(nImage, path));
  ASSERT_TRUE(guiStartDrawingImage(nImage));
  const tyToolBarCat& file = cat(6);
  EXPECT_EQ(guiPoint(file.nLeft + 3, BAR_HEIGHT - 8), CAPTION_BACK);
  EXPECT_EQ(guiPoint(0, 0), TOOLBAR_BACK);
  EXPECT_EQ(guiPoint(file.nLeft + 2 + 2, 4), BTN_BACK);
  int nIconPixels = 0;
  for (int y = 2; y < 2 + 24; y++)
    for (int x = file.nLeft + 2 + 12; x < file.nLeft + 2 + 36; x++) nIconPixels += guiPoint(x, y) != BTN_BACK;
  EXPECT_GT(nIconPixels, 200);
  // Its caption drawn under the icon, in the button's own colours.
  int nCaptionPixels = 0;
  for (int y = 2 + 24 + 1; y < 2 + file.nBtnHeight - 2; y++)
    for (int x = file.nLeft + 2 + 2; x < file.nLeft + 2 + 40; x++) nCaptionPixels += guiPoint(x, y) != BTN_BACK;
  EXPECT_GT(nCaptionPixels, 20) << "the caption \"Save\" is drawn";
  guiStopDrawing();
  guiFreeImage(nImage);
}

// ---- Word wrap on an image.

class WrapTextTest : public ::testing::Test {
protected:
  void SetUp() override {
    nImage = jixCreateImage(300, 100, 24);
    ASSERT_TRUE(guiStartDrawingImage(nImage));
    jixDrawingFont(1);
    guiBox(0, 0, 300, 100, 0xFFFFFF);
    WrapTextInit();
  }
  void TearDown() override {
    guiStopDrawing();
    guiFreeImage(nImage);
  }
  bool inkInRows(int y0, int y1) {
    for (int y = y0; y < y1; y++)
      for (int x = 0; x < 300; x++)
        if (guiPoint(x, y) != 0xFFFFFF) return true;
    return false;
  }
  int nImage = 0;
};

TEST_F(WrapTextTest, BreaksAtSpacesAndHyphensOrWithinAWord) {
  const struct {
    std::string sText, sFitting;  // the wrap width is the width of sFitting
    std::string sWant;
    int nLines;
  } cases[] = {
      {"aaaa bbbb-cccc", "aaaa bbbb-", "aaaa bbbb- cccc", 2},   // the hyphen stays at the line's end
      {"aaaa bbbb cccc", "aaaa bbbb", "aaaa bbbb cccc", 2},     // the space goes
      {"aaaaaaaa", "aaa", "aaa aaa aa", 3},                     // one word too wide
      {"abc", "", "a b c", 3},                                 // narrower than one character
      {"Save", "Save", "Save", 1},
  };
  for (const auto& c : cases) {
    WrapTextInit();
    const int w = c.sFitting.empty() ? 1 : guiTextWidth(c.sFitting);
    WrapTextCenter(0, 0, c.sText, w, 0, 0xFFFFFF);
    EXPECT_EQ(gsWrapText, c.sWant) << c.sText;
    EXPECT_EQ(gnWrapLineCount, c.nLines) << c.sText;
  }
}

TEST_F(WrapTextTest, LineFeedStartsTheNextLineOneTextLineBelow) {
  const int h = guiTextHeight("|");
  WrapTextCenter(0, 0, "Other \n Actions", 200, 0, 0xFFFFFF);
  EXPECT_EQ(gsWrapText, "Other Actions");
  EXPECT_EQ(gnWrapLineCount, 2);
  EXPECT_TRUE(inkInRows(0, h));
  EXPECT_TRUE(inkInRows(h, 2 * h));
  EXPECT_FALSE(inkInRows(2 * h, 100));
  // Centred: the short line starts further right than it would on the left.
  int nFirstInk = -1;
  for (int x = 0; x < 300 && nFirstInk < 0; x++)
    for (int y = h; y < 2 * h; y++)
      if (guiPoint(x, y) != 0xFFFFFF) {
        nFirstInk = x;
        break;
      }
  EXPECT_GE(nFirstInk, (200 - guiTextWidth("Actions")) / 2 - 2);
}

TEST_F(WrapTextTest, LeftDropsCarriageReturnsAndStartsEveryLineAtX) {
  WrapTextLeft(5, 0, "ab\r\ncd", 200, 0, 0xFFFFFF);
  EXPECT_EQ(gsWrapText, "ab cd");
  EXPECT_EQ(gnWrapLineCount, 2);
  bool bInkLeftOfX = false;
  for (int y = 0; y < 100; y++)
    for (int x = 0; x < 5; x++) bInkLeftOfX |= guiPoint(x, y) != 0xFFFFFF;
  EXPECT_FALSE(bInkLeftOfX);
  EXPECT_TRUE(inkInRows(0, 100));
}

}  // namespace
