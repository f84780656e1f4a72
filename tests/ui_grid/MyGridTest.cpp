// The own grid driven through injected mouse and keys, the same queue a
// user's input takes; checks the model and the events it posts.
#include "GuiEnv.h"
#include "TempHome.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiCanvasKey.h"
#include "platform/gui/GuiGridSupport.h"
#include "ui/MyGrid.h"
#include "ui/PreWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kWin = 71;

class MyGridTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(guiOpenWindow(kWin, 0, 0, 400, 300, "grid", GUI_WINDOW_SYSTEM_MENU));
  }
  void TearDown() override {
    if (grid) MyGrid_Free(grid);
    guiCloseWindow(kWin);
  }
  // A 200 x 116 canvas (with both bars: 216 x 132 given).
  void make(int rows, int cols) {
    grid = MyGrid_New(kWin, GUI_ANY, 0, 0, 216, 132, rows, cols);
    ASSERT_GT(grid, 0);
    g = MyGrid_Record(grid);
    ASSERT_NE(g, nullptr);
    pump();
  }
  // A 4 x 3 grid whose column 2 is a drop-down list of three colours; cell
  // (1, 2) holds the second.
  void makeListColumn() {
    make(4, 3);
    const int st = MyGrid_AddNewStyle(grid, MYGRID_ALL_DATA, 2);
    MyGrid_LastStyle_CellType(grid, 3);
    MyGrid_LastStyle_Editable(grid, 1);
    g->aStyle[st].sItems = {"Red", "Green", "Blue"};
    MyGrid_SetText(grid, 1, 2, "Green");
  }
  // A 4 x 3 grid whose column 1 holds tick boxes, (2, 1) unticked, and whose
  // column 2 holds buttons.
  void makeTickAndButtonColumns() {
    make(4, 3);
    MyGrid_AddNewStyle(grid, MYGRID_ALL_DATA, 1);
    MyGrid_LastStyle_CellType(grid, 1);
    MyGrid_LastStyle_Editable(grid, 1);
    MyGrid_AddNewStyle(grid, MYGRID_ALL_DATA, 2);
    MyGrid_LastStyle_CellType(grid, 2);
    MyGrid_LastStyle_Editable(grid, 1);
    MyGrid_SetText(grid, 2, 1, "0");
  }
  // Hands every queued event of the canvas to the grid; keeps the others.
  void pump() {
    tyGuiEvent ev;
    while (guiWaitEvent(0, ev) != GUI_EVENT_NONE) {
      if (ev.kind == GUI_EVENT_GADGET && ev.gadget == grid) MyGrid_ManageEvent(grid, ev.type);
      else if (MyGrid_DispatchEvent(ev.kind, ev.window, ev.gadget, ev.type)) continue;
      else posted.push_back(ev);
    }
  }
  int count(int kind) const {
    int n = 0;
    for (const auto& e : posted) n += e.kind == kind && e.gadget == grid;
    return n;
  }
  void key(int vk, int mods = 0) {
    guiInjectKey(grid, vk, true, mods);
    guiInjectKey(grid, vk, false, mods);
    pump();
  }
  void mouse(int action, int x, int y) {
    guiInjectMouse(grid, action, x, y, GUI_BUTTON_LEFT);
    pump();
  }
  void drag(int x, int y) {
    guiInjectDrag(grid, x, y, GUI_BUTTON_LEFT);
    pump();
  }
  void click(int x, int y) {
    mouse(GUI_INJECT_PRESS, x, y);
    mouse(GUI_INJECT_RELEASE, x, y);
  }
  // A press at (px, py) dragged to (rx, ry) and released there, the pointer
  // moved to the press first.
  void dragBorder(int px, int py, int rx, int ry) {
    mouse(GUI_INJECT_MOVE, px, py);
    mouse(GUI_INJECT_PRESS, px, py);
    if (rx != px) drag(px + (rx > px ? 1 : -1), py);   // a drag's first move lies next to the press
    else drag(px, py + (ry > py ? 1 : -1));
    drag(rx, ry);
    mouse(GUI_INJECT_RELEASE, rx, ry);
  }
  // The canvas colour at a point after a full draw.
  int pixel(int x, int y) {
    MyGrid_Redraw(grid);
    if (!guiStartDrawingCanvas(grid)) return -1;
    const int c = guiPoint(x, y);
    guiStopDrawing();
    return c;
  }
  // A text's width in the canvas's default font, as the grid measures it.
  int textWidth(const std::string& s) {
    if (!guiStartDrawingCanvas(grid)) return -1;
    const int w = guiTextWidth(s);
    guiStopDrawing();
    return w;
  }
  // The centre of a laid-out cell.
  int cx(int col) { return g->aVisCol[g->mVisCol.at(col)].nPos + g->aVisCol[g->mVisCol.at(col)].nSize / 2; }
  int cy(int row) { return g->aVisRow[g->mVisRow.at(row)].nPos + g->aVisRow[g->mVisRow.at(row)].nSize / 2; }

  int grid = 0;
  tyMyGrid* g = nullptr;
  std::vector<tyGuiEvent> posted;
};

// A redraw with nothing changed in view paints nothing (the canvas keeps its
// key), and its pixels are those a full draw paints; every change a draw
// shows is painted, in the first row or the last cell in view, and so is a draw
// after anything else drew on the canvas or the grid's font was loaded again.
TEST_F(MyGridTest, ARedrawPaintsWhatChangedInViewAndLeavesWhatTheCanvasShows) {
  make(40, 4);
  for (int r = 1; r <= 40; r++)
    for (int c = 1; c <= 4; c++) MyGrid_SetText(grid, r, c, std::to_string(r) + "." + std::to_string(c));
  MyGrid_Redraw(grid);
  const int nLastInView = g->aVisRow.back().nIndex, nLastColInView = g->aVisCol.back().nIndex;
  ASSERT_LT(nLastInView, 40);
  auto canvasPixels = [&] { return jixtest::canvasPixels(grid); };
  // Rows put in or taken out with the view left on the same row numbers, as
  // a list whose view follows its current row has it.
  auto replaceInView = [&](int nFirst, int nRemove, int nInsert) {
    const int nTop = g->nTopRow;
    _MyGrid_ReplaceRows(g, nFirst, nRemove, nInsert);
    g->nTopRow = nTop;
  };
  const struct {
    const char* sWhat;
    std::function<void()> change;
    bool bPainted;
  } cases[] = {
      {"nothing", [] {}, false},
      {"a text in the first row in view", [&] { MyGrid_SetText(grid, 1, 2, "first"); }, true},
      {"a text in the last cell in view", [&] { MyGrid_SetText(grid, nLastInView, nLastColInView, "last"); }, true},
      {"a text in a row out of view", [&] { MyGrid_SetText(grid, 40, 1, "out"); }, false},
      {"a cell's colour", [&] { g->aStyle[MyGrid_AddNewStyle(grid, 3, 3)].nBackColor = 0x00FF00; }, true},
      {"a column's width", [&] { _MyGrid_SetColWidth(g, 2, 70); }, true},
      {"the current cell", [&] { g->nCurRow = 4; }, true},
      {"the rows scrolled", [&] { g->nTopRow = 3; }, true},
      {"two rows put in above the focus frame's row", [&] {
         replaceInView(3, 0, 2);
         MyGrid_SetText(grid, 3, 1, "new");
       }, true},
      {"the current cell in the titles", [&] { g->nCurRow = 0; }, true},
      {"the rows scrolled back", [&] { g->nTopRow = 1; }, true},
      {"two rows put in at the start", [&] {
         replaceInView(1, 0, 2);
         MyGrid_SetText(grid, 1, 1, "new 1");
         MyGrid_SetText(grid, 2, 3, "new 2");
       }, true},
      {"a row taken out at the start", [&] { replaceInView(1, 1, 0); }, true},
      {"three rows taken out in view", [&] { replaceInView(2, 3, 0); }, true},
      {"a row put in and a row's colour", [&] {
         replaceInView(2, 0, 1);
         g->aStyle[MyGrid_AddNewStyle(grid, 4, MYGRID_ALL_DATA)].nBackColor = 0xFF8000;
       }, true},
      {"the rows in view kept in view as rows are put in above them", [&] { _MyGrid_ReplaceRows(g, 1, 0, 3); }, false},
      {"a row taken out below the rows in view", [&] { replaceInView(30, 1, 0); }, false},
      {"the grid's font loaded again", [] { guiLoadFont(MYGRID_DEFAULT_FONT, "Arial", 12, 0); }, true},
      {"a box drawn on the canvas", [&] {
         ASSERT_TRUE(guiStartDrawingCanvas(grid));
         guiBox(0, 0, 4, 4, 0x0000FF);
         guiStopDrawing();
       }, true},
  };
  for (const auto& c : cases) {
    MyGrid_Redraw(grid);
    const long long nKey = guiCanvasDrawnKey(grid);
    ASSERT_NE(nKey, 0);
    c.change();
    MyGrid_Redraw(grid);
    EXPECT_EQ(guiCanvasDrawnKey(grid) != nKey, c.bPainted) << c.sWhat;
    // What the canvas shows is what a full draw paints (reading the pixels
    // counts as drawing on it, so the next redraw paints whole).
    const std::vector<int> aShown = canvasPixels();
    MyGrid_Redraw(grid);
    EXPECT_EQ(canvasPixels(), aShown) << c.sWhat;
  }
  EXPECT_NE(pixel(1, 1), 0xFF0000) << "the box drawn on the canvas is painted over";
  guiLoadFont(MYGRID_DEFAULT_FONT, "Arial", 8, 0);
}

TEST_F(MyGridTest, ResetGivesHeadersSizesAndCurrentCell) {
  make(3, 2);
  EXPECT_EQ(MyGrid_GetText(grid, 0, 1), "Col 1");
  EXPECT_EQ(MyGrid_GetText(grid, 0, 2), "Col 2");
  EXPECT_EQ(MyGrid_GetText(grid, 3, 0), "3");
  EXPECT_EQ(MyGrid_GetText(grid, 4, 0), "");
  EXPECT_EQ(MyGrid_GetAttribute(grid, 5, 0), 60);
  EXPECT_EQ(MyGrid_GetAttribute(grid, 4, 3), 20);
  EXPECT_EQ(MyGrid_GetAttribute(grid, 4, 4), -1);
  EXPECT_EQ(MyGrid_GetAttribute(grid, 0), 1);
  EXPECT_EQ(MyGrid_GetAttribute(grid, 1), 1);
  EXPECT_EQ(MyGrid_GetAttribute(grid, 10), 0);
  EXPECT_EQ(MyGrid_GetAttribute(grid, 99), -1);
  EXPECT_EQ(g->nWidth, 200);
  EXPECT_EQ(g->nHeight, 116);
}

TEST_F(MyGridTest, WrapperRegistersTheCanvasAndMakesTheGrid) {
  guiUseWindow(kWin);
  grid = jixMyGridGadget(kWin, 0, 0, 216, 132, 5, 3, 0, 0, 0, "grdTest", 0);
  ASSERT_GT(grid, 4096);
  g = MyGrid_Record(grid);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(MyGrid_GetText(grid, 0, 1), "Col 1");
  EXPECT_EQ(MyGrid_GetText(grid, 5, 0), "5");
}

TEST_F(MyGridTest, ClosingTheWindowFreesItsGridsOnly) {
  make(3, 2);
  ASSERT_TRUE(guiOpenWindow(kWin + 1, 0, 0, 200, 100, "other", GUI_WINDOW_SYSTEM_MENU));
  const int other = MyGrid_New(kWin + 1, GUI_ANY, 0, 0, 100, 80, 2, 2);
  ASSERT_GT(other, 0);
  const int canvas = grid;
  jixCloseWindow(kWin);
  grid = 0;
  EXPECT_EQ(MyGrid_Record(canvas), nullptr) << "no record is left of the closed window's grid";
  EXPECT_NE(MyGrid_Record(other), nullptr) << "another window's grid stays";
  MyGrid_Free(other);
  guiCloseWindow(kWin + 1);
}

TEST_F(MyGridTest, EmptyGridStillLaysOutTheHeaders) {
  make(0, 0);
  ASSERT_EQ(g->aVisRow.size(), 1u);
  ASSERT_EQ(g->aVisCol.size(), 1u);
  EXPECT_EQ(g->aVisRow[0].nIndex, 0);
}

TEST_F(MyGridTest, SizeRulesAndSpecialNumbers) {
  make(5, 4);
  struct Case { bool col; int index, value, want; } cases[] = {
      {true, 1, 3, 0}, {true, 1, 2, 0}, {true, 1, 4, 4}, {true, 1, -1, -1}, {true, 1, -5, 0},
      {false, 1, 1, 0}, {false, 1, 2, 2}, {false, 1, -1, -1}, {false, 1, -5, 0}};
  for (const auto& k : cases) {
    if (k.col) MyGrid_SetColWidth(grid, k.index, k.value);
    else MyGrid_SetRowHeight(grid, k.index, k.value);
    EXPECT_EQ(MyGrid_GetAttribute(grid, k.col ? 5 : 4, k.index), k.want) << k.col << " " << k.value;
  }
  MyGrid_SetColWidth(grid, 2, 2);
  MyGrid_HideCol(grid, 3, 1);
  EXPECT_EQ(MyGrid_GetAttribute(grid, 13), 3);   // collapsed columns count, hidden ones not
  MyGrid_HideCol(grid, 2, 0);
  EXPECT_EQ(MyGrid_GetAttribute(grid, 5, 2), 60);
  EXPECT_TRUE(_MyGrid_SetRowHeight(g, 99, 30));
  EXPECT_FALSE(_MyGrid_SetRowHeight(g, MYGRID_ALL_DATA, 30));
  EXPECT_EQ(g->nRowHeight[0], 20);
  EXPECT_EQ(g->nRowHeight[5], 30);
  _MyGrid_SetRowHeight(g, MYGRID_ALL, 25);
  EXPECT_EQ(g->nRowHeight[0], 25);
}

TEST_F(MyGridTest, HiddenHeaderRowLaysFirstDataRowAtTop) {
  make(5, 3);
  MyGrid_SetRowHeight(grid, 0, -1);
  ASSERT_GE(g->aVisRow.size(), 2u);
  EXPECT_EQ(g->aVisRow[1].nIndex, 1);
  EXPECT_EQ(g->aVisRow[1].nPos, 0);
}

TEST_F(MyGridTest, ScrollLimitsLargestTopRow) {
  make(10, 2);
  MyGrid_Resize(grid, MYGRID_IGNORE, MYGRID_IGNORE, MYGRID_IGNORE, 116);   // canvas height 100
  EXPECT_EQ(g->nHeight, 100);
  EXPECT_EQ(g->nMaxTopRow, 7);
  MyGrid_MoveDown(grid, 100, 1);
  EXPECT_EQ(MyGrid_GetAttribute(grid, 6), 7);
  EXPECT_EQ(guiGetGadgetState(g->nVScroll), 7);
}

// The first and last rows shown, the first that scrolls and the largest top
// row, with rows hidden at either end and rows frozen above the others (ten
// rows of 20 pixels on a canvas 100 high: four scrolling rows fit below the
// titles, two below two frozen rows).
TEST_F(MyGridTest, ScrollLimitsWithRowsHiddenAtTheEndsAndFrozenRows) {
  struct tyCase {
    const char* sName;
    std::vector<int> aHidden;
    int nFrozen;
    int nFirstShown, nLastShown, nFirstScroll, nMaxTop;
  };
  const tyCase cases[] = {
      {"every row shown", {}, 0, 1, 10, 1, 7},
      {"two rows hidden at each end", {1, 2, 9, 10}, 0, 3, 8, 3, 5},
      {"two rows frozen and the one after them hidden", {3}, 2, 1, 10, 4, 9},
      {"every row hidden", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, 0, 0, 0, 0},
      {"only the frozen rows shown", {3, 4, 5, 6, 7, 8, 9, 10}, 2, 1, 2, 0, 0},
      {"the last row alone shown", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, 10, 10, 10, 10},
  };
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sName);
    make(10, 2);
    MyGrid_Resize(grid, MYGRID_IGNORE, MYGRID_IGNORE, MYGRID_IGNORE, 116);
    g->nFrozenRows = c.nFrozen;
    for (int r : c.aHidden) MyGrid_SetRowHeight(grid, r, -1);
    _MyGrid_AdjustScrolls(g);
    EXPECT_EQ(g->nFirstShownRow, c.nFirstShown);
    EXPECT_EQ(g->nLastShownRow, c.nLastShown);
    EXPECT_EQ(g->nFirstScrollRow, c.nFirstScroll);
    EXPECT_EQ(g->nMaxTopRow, c.nMaxTop);
    MyGrid_Free(grid);
    grid = 0;
  }
}

TEST_F(MyGridTest, ScrollBarReachesBothEndsBeyondTenThousandRows) {
  make(30000, 2);
  EXPECT_GT(g->nMaxTopRow, 10000);
  guiSetGadgetState(g->nVScroll, 10000);
  pump();
  EXPECT_EQ(g->nTopRow, g->nMaxTopRow);
  guiSetGadgetState(g->nVScroll, g->nVMinPos);
  pump();
  EXPECT_EQ(g->nTopRow, 1);
  guiSetGadgetState(g->nVScroll, 5000);
  pump();
  EXPECT_NEAR(g->nTopRow, std::lround(5000 * g->fVScale), 1);
}

TEST_F(MyGridTest, StyleResolutionOrder) {
  make(4, 4);
  const int sRow = MyGrid_AddNewStyle(grid, 2, MYGRID_ALL_DATA);
  const int sRowAll = MyGrid_AddNewStyle(grid, 3, MYGRID_ALL);
  const int sCell = MyGrid_AddNewStyle(grid, 2, 3);
  EXPECT_EQ(sRow, 1);
  _MyGrid_SelectStyle(g, 2, 1);
  EXPECT_EQ(g->nCurStyle, sRow);
  _MyGrid_SelectStyle(g, 2, 0);
  EXPECT_EQ(g->nCurStyle, 0);
  _MyGrid_SelectStyle(g, 3, 0);
  EXPECT_EQ(g->nCurStyle, sRowAll);
  _MyGrid_SelectStyle(g, 2, 3);
  EXPECT_EQ(g->nCurStyle, sCell);
  MyGrid_LastStyle_BackColor(grid, 0x00FF00);
  EXPECT_EQ(g->aStyle[sCell].nBackColor, 0x00FF00);
  EXPECT_EQ(g->aStyle[sRow].nBackColor, 0xFFFFFF);
  // The second names set the same style.
  MyGrid_SetStyleAlign(grid, 1);
  MyGrid_SetStyleEditable(grid, 1);
  MyGrid_SetStyleCellType(grid, 1);
  MyGrid_SetStyleFont(grid, 3);
  MyGrid_SetStyleBackColor(grid, 0x0000FF);
  const tyMyGridStyle& last = g->aStyle[sCell];
  EXPECT_EQ(last.nAlign, 1);
  EXPECT_EQ(last.bEditable, 1);
  EXPECT_EQ(last.nCellType, 1);
  EXPECT_EQ(last.nFont, 3);
  EXPECT_EQ(last.nBackColor, 0x0000FF);
  EXPECT_EQ(g->aStyle[sRow].nCellType, 0);
}

// Rows put in and taken out between others: the rows after them keep their
// texts, heights and styles under their new numbers; new rows are empty.
TEST_F(MyGridTest, ReplacedRowsMoveTheRowsAfterThemWithTheirTextsHeightsAndStyles) {
  struct tyCase {
    const char* sName;
    int nFirst, nRemove, nInsert;
    std::vector<std::string> aCol1;  // column 1 of rows 1.. afterwards, "" for a new row
    int nHeight = 20;                // of the rows put in
  };
  const tyCase cases[] = {
      {"two put in at the start", 1, 0, 2, {"", "", "r1", "r2", "r3", "r4", "r5"}},
      {"one taken out in the middle", 3, 1, 0, {"r1", "r2", "r4", "r5"}},
      {"two replaced by one", 2, 2, 1, {"r1", "", "r4", "r5"}},
      {"one put in after the last", 6, 0, 1, {"r1", "r2", "r3", "r4", "r5", ""}},
      {"two put in of a height of their own", 2, 0, 2, {"r1", "", "", "r2", "r3", "r4", "r5"}, 27},
      {"two replaced by two", 2, 2, 2, {"r1", "", "", "r4", "r5"}, 27},
      {"one replaced by three", 4, 1, 3, {"r1", "r2", "r3", "", "", "", "r5"}},
      {"the last two replaced by one", 4, 2, 1, {"r1", "r2", "r3", ""}},
      {"two styled rows replaced by one", 2, 3, 1, {"r1", "", "r5"}, 27},
  };
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sName);
    make(5, 2);
    const int nStyle = MyGrid_AddNewStyle(grid);
    for (int r = 1; r <= 5; r++) MyGrid_SetText(grid, r, 1, "r" + std::to_string(r));
    MyGrid_AssignStyle(grid, 4, MYGRID_ALL_DATA, nStyle);
    const int nStyle2 = MyGrid_AddNewStyle(grid);
    MyGrid_AssignStyle(grid, 2, MYGRID_ALL_DATA, nStyle2);
    MyGrid_SetRowHeight(grid, 5, 33);
    _MyGrid_ReplaceRows(g, c.nFirst, c.nRemove, c.nInsert, c.nHeight);
    ASSERT_EQ(g->nLastRow, static_cast<int>(c.aCol1.size()));
    for (int r = 1; r <= g->nLastRow; r++) {
      const std::string& sWant = c.aCol1[static_cast<size_t>(r - 1)];
      EXPECT_EQ(MyGrid_GetText(grid, r, 1), sWant) << "row " << r;
      _MyGrid_SelectStyle(g, r, 1);
      EXPECT_EQ(g->nCurStyle == nStyle, sWant == "r4") << "row " << r << " keeps the style of row 4";
      EXPECT_EQ(g->nCurStyle == nStyle2, sWant == "r2") << "row " << r << ": a row taken out takes its style";
      EXPECT_EQ(g->nRowHeight[static_cast<size_t>(r)] == 33, sWant == "r5") << "row " << r;
      const int nHeightWanted = sWant.empty() ? c.nHeight : sWant == "r5" ? 33 : 20;
      EXPECT_EQ(g->nRowHeight[static_cast<size_t>(r)], nHeightWanted) << "row " << r;
    }
    MyGrid_Free(grid);
    grid = 0;
  }
}

// A cell's style and a row's move with their row, a column's stays with the
// column, the styles of rows past the last come back when the grid grows
// again, and dropping the rows' styles leaves the titles' and the columns'.
TEST_F(MyGridTest, StylesOfCellsAndRowsMoveWithTheirRowsAndColumnsKeepTheirs) {
  make(6, 3);
  const int sCol = MyGrid_AddNewStyle(grid, MYGRID_ALL_DATA, 2);
  const int sCell = MyGrid_AddNewStyle(grid, 5, 3);
  const int sRow = MyGrid_AddNewStyle(grid, 6, MYGRID_ALL_DATA);
  const int sTitle = MyGrid_AddNewStyle(grid, 0, 1);
  const int sOther = MyGrid_AddNewStyle(grid);
  auto styleAt = [&](int r, int c) {
    _MyGrid_SelectStyle(g, r, c);
    return g->nCurStyle;
  };
  _MyGrid_ChangeRowCount(g, 4);
  _MyGrid_ReplaceRows(g, 1, 0, 1);  // one row put in at the start
  _MyGrid_ChangeRowCount(g, 8);
  const struct {
    int r, c, nStyle;
  } cases[] = {
      {6, 3, sCell}, {5, 3, 0}, {6, 1, 0}, {7, 1, sRow}, {7, 3, sRow}, {7, 2, sRow},
      {6, 2, sCol},  {1, 2, sCol}, {0, 1, sTitle}, {0, 2, 0},
  };
  for (const auto& k : cases) EXPECT_EQ(styleAt(k.r, k.c), k.nStyle) << "row " << k.r << ", column " << k.c;
  MyGrid_AssignStyle(grid, 6, 3, sOther);
  EXPECT_EQ(styleAt(6, 3), sOther) << "a second assignment to a cell takes the place of the first";
  _MyGrid_ReplaceRows(g, 2, 5, 0);  // rows 2 to 6 taken out
  EXPECT_EQ(styleAt(2, 1), sRow) << "row 7 is row 2 now";
  EXPECT_EQ(styleAt(2, 2), sRow);
  EXPECT_EQ(styleAt(1, 3), 0);
  _MyGrid_DropRowStyles(g, 1);
  EXPECT_EQ(styleAt(2, 1), 0);
  EXPECT_EQ(styleAt(2, 2), sCol);
  EXPECT_EQ(styleAt(0, 1), sTitle) << "the titles keep theirs";
}

TEST_F(MyGridTest, MergeRules) {
  make(4, 4);
  EXPECT_EQ(MyGrid_MergeBlock(grid, 2, 1, 2, 2), 0);
  EXPECT_EQ(MyGrid_MergeBlock(grid, 2, 2, 3, 2), -1);
  EXPECT_EQ(MyGrid_MergeBlock(grid, 1, 1, 1, 1), -1);
  EXPECT_EQ(MyGrid_MergeBlock(grid, 1, 1, 9, 1), -1);
  MyGrid_UnmergeBlock(grid, 2, 2);
  EXPECT_TRUE(g->aBlock.empty());
}

TEST_F(MyGridTest, FitTextLengthAndSplit) {
  make(1, 1);
  ASSERT_TRUE(guiStartDrawingCanvas(grid));
  EXPECT_EQ(MyFitTextLength("abcdef", 0), 0);
  EXPECT_EQ(MyFitTextLength("abcdef", 10000), 6);
  const int w3 = guiTextWidth("abc");
  const int n = MyFitTextLength("abcdef", w3);
  EXPECT_GE(n, 2);
  EXPECT_LE(guiTextWidth(std::string("abcdef").substr(0, n)), w3);
  guiStopDrawing();
  std::vector<std::string> p;
  EXPECT_EQ(MySplitString("a  b", " ", p), 3);
  EXPECT_EQ(p[2], "");
  EXPECT_EQ(MySplitString("a b ", " ", p), 2);
  EXPECT_EQ(MySplitString("", " ", p), 0);
  EXPECT_EQ(MyBlendColor(0xFFFFFF, 0x000000, 70), 0xB3B3B3);
}

// A cell holding a text far longer than it shows (a scene's script pasted
// into a description) shows the picture the text's start gives it, wrapped
// as it wraps, and the grid keeps, compares and draws no more of the text
// than a cell of that size can show.
TEST_F(MyGridTest, AVeryLongTextShowsItsStartAndCostsWhatTheCellShows) {
  make(3, 2);
  std::string script;
  while (script.size() < 200000) script += "Enter the ghost, who speaks to the watch. ";
  const struct {
    const char* sWhat;
    std::string sText;
  } cases[] = {{"words", script}, {"one word", std::string(200000, 'x')}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sWhat);
    MyGrid_SetText(grid, 1, 1, c.sText.substr(0, 2000));
    MyGrid_Redraw(grid);
    const std::vector<int> aStart = jixtest::canvasPixels(grid);
    MyGrid_SetText(grid, 1, 1, c.sText);
    MyGrid_Redraw(grid);
    EXPECT_EQ(jixtest::canvasPixels(grid), aStart);
    size_t nLongest = 0;
    for (const tyMyGridPiece& p : g->aDrawnPieces) nLongest = std::max(nLongest, p.sText.size());
    EXPECT_LT(nLongest, 2000u);
  }
}

TEST_F(MyGridTest, ArrowsMoveAndStopAtTheEdgesAndStepOverMergedBlocks) {
  make(6, 5);
  MyGrid_MergeBlock(grid, 1, 2, 1, 4);
  key(MYGRID_VK_RIGHT);
  EXPECT_EQ(g->nCurCol, 2);
  key(MYGRID_VK_RIGHT);
  EXPECT_EQ(g->nCurCol, 5);
  key(MYGRID_VK_RIGHT);
  EXPECT_EQ(g->nCurCol, 5);
  key(MYGRID_VK_UP);
  EXPECT_EQ(g->nCurRow, 1);
  MyGrid_SetRowHeight(grid, 3, -1);
  key(MYGRID_VK_DOWN);
  key(MYGRID_VK_DOWN);
  EXPECT_EQ(g->nCurRow, 4);
  EXPECT_EQ(count(MYGRID_EVENT_SELECTED), 0);   // plain moves report nothing
}

TEST_F(MyGridTest, PageDownScrollsAndWheelLeavesCurrentCell) {
  make(100, 2);
  MyGrid_SetAttribute(grid, 22, 10);
  MyGrid_SetRowHeight(grid, 5, -1);
  key(MYGRID_VK_NEXT);
  EXPECT_EQ(g->nCurRow, 12);   // ten shown rows, row 5 passed over
  EXPECT_GT(g->nTopRow, 1);
  guiInjectKey(grid, MYGRID_VK_HOME, true, GUI_MOD_CTRL);
  pump();
  EXPECT_EQ(g->nCurRow, 1);
  EXPECT_EQ(count(MYGRID_EVENT_SELECTED), 1);
  // Scrolling the view by three rows leaves the current cell.
  _MyGrid_MoveDown(g, 3, 1);
  EXPECT_EQ(g->nTopRow, 4);
  EXPECT_EQ(g->nCurRow, 1);
}

TEST_F(MyGridTest, ShiftArrowStartsBlockAndPlainArrowRemovesIt) {
  make(6, 5);
  key(MYGRID_VK_RIGHT, GUI_MOD_SHIFT);
  key(MYGRID_VK_DOWN, GUI_MOD_SHIFT);
  EXPECT_EQ(g->nCurRow, 1);
  EXPECT_EQ(g->nCurCol, 1);
  EXPECT_EQ(g->nBlockEndRow, 2);
  EXPECT_EQ(g->nBlockEndCol, 2);
  EXPECT_TRUE(_MyGrid_HasBlock(g));
  EXPECT_GT(g->rSelection.w, 0);
  key(MYGRID_VK_LEFT);
  EXPECT_FALSE(_MyGrid_HasBlock(g));
}

TEST_F(MyGridTest, ClickSelectsAndReportsPreviousCell) {
  make(6, 5);
  click(cx(2), cy(3));
  EXPECT_EQ(g->nCurRow, 3);
  EXPECT_EQ(g->nCurCol, 2);
  EXPECT_EQ(count(MYGRID_EVENT_SELECTED), 1);
  EXPECT_EQ(count(MYGRID_EVENT_LEFT), 0);
  click(cx(3), cy(1));
  EXPECT_EQ(count(MYGRID_EVENT_LEFT), 1);
  EXPECT_EQ(MyGrid_GetAttribute(grid, 18), 3);
  EXPECT_EQ(MyGrid_GetAttribute(grid, 19), 2);
}

// After plain arrow moves (which report nothing) the selected cell is no
// longer the current one; a click on it, or a Control move to it, makes it
// current again, so what is typed next lands there, and it is not reported
// a second time.
TEST_F(MyGridTest, ClickOrControlMoveBackToTheSelectedCellMakesItCurrent) {
  make(6, 5);
  MyGrid_AddNewStyle(grid, MYGRID_ALL_DATA, MYGRID_ALL_DATA);
  MyGrid_LastStyle_Editable(grid, 1);
  click(cx(2), cy(3));
  ASSERT_EQ(count(MYGRID_EVENT_SELECTED), 1);
  key(MYGRID_VK_DOWN);
  ASSERT_EQ(g->nCurRow, 4);
  click(cx(2), cy(3));
  EXPECT_EQ(g->nCurRow, 3);
  EXPECT_EQ(g->nCurCol, 2);
  EXPECT_EQ(count(MYGRID_EVENT_SELECTED), 1);
  EXPECT_TRUE(guiGadgetHidden(g->nEdit));   // a click on a text cell only selects it
  guiRunLater(30, [&] { guiInjectKey(g->nEdit, MYGRID_VK_RETURN, true); });
  guiInjectText(grid, "x");
  pump();
  EXPECT_EQ(MyGrid_GetText(grid, 3, 2), "x");
  EXPECT_EQ(MyGrid_GetText(grid, 4, 2), "");

  guiInjectKey(grid, MYGRID_VK_HOME, true, GUI_MOD_CTRL);
  pump();
  ASSERT_EQ(g->nCurRow, 1);
  const int nReports = count(MYGRID_EVENT_SELECTED);
  key(MYGRID_VK_RIGHT);
  key(MYGRID_VK_DOWN);
  guiInjectKey(grid, MYGRID_VK_HOME, true, GUI_MOD_CTRL);
  pump();
  EXPECT_EQ(g->nCurRow, 1);
  EXPECT_EQ(g->nCurCol, 1);
  EXPECT_EQ(count(MYGRID_EVENT_SELECTED), nReports);
}

TEST_F(MyGridTest, DragSelectsBlock) {
  make(6, 5);
  mouse(GUI_INJECT_PRESS, cx(1), cy(1));
  drag(cx(1), cy(1));
  EXPECT_EQ(g->nMouseMode, 0);   // still on the pressed cell
  drag(cx(3), cy(2));
  EXPECT_EQ(g->nMouseMode, 2);
  drag(cx(3), cy(3));
  EXPECT_EQ(g->nBlockEndRow, 3);
  EXPECT_EQ(g->nBlockEndCol, 3);
  mouse(GUI_INJECT_RELEASE, cx(3), cy(3));
  EXPECT_TRUE(_MyGrid_HasBlock(g));
  EXPECT_EQ(g->nCurRow, 1);
  // A later plain press on a data cell removes it.
  click(cx(2), cy(2));
  EXPECT_FALSE(_MyGrid_HasBlock(g));
}

// The wheel turned while the button is held keeps the press on the cell it
// was made on. Pressed on a row in view, the view scrolled to the grid's end
// (one row fewer in view there), the pointer moved onto another row starts a
// block from the pressed cell to that row: the row now where the pressed one
// was, and one above the last, pressed on the row cut off at the bottom.
TEST_F(MyGridTest, AWheelTurnedWhileTheButtonIsHeldKeepsThePressedCell) {
  struct Case {
    int nPressed;  // the row pressed, in view at the top
    int nMovedTo;  // the row the pointer is moved onto at the end
  };
  for (const Case k : {Case{3, 98}, Case{6, 99}}) {
    SCOPED_TRACE(k.nPressed);
    make(100, 2);
    ASSERT_EQ(g->aVisRow.back().nIndex, 6) << "row 6 cut off at the bottom";
    const int x = cx(1), y = g->aVisRow[g->mVisRow.at(k.nPressed)].nPos + 2;
    mouse(GUI_INJECT_PRESS, x, y);
    ASSERT_EQ(g->nCurRow, k.nPressed);
    guiInjectWheel(grid, x, y, -200);
    pump();
    ASSERT_EQ(g->nTopRow, g->nMaxTopRow);
    ASSERT_EQ(g->aVisRow.back().nIndex, 100);
    ASSERT_LT((int)g->aVisRow.size(), 7);
    drag(x, cy(k.nMovedTo));
    EXPECT_EQ(g->nMouseMode, 2) << "a move onto another row drags";
    drag(x, cy(k.nMovedTo) + 1);
    EXPECT_EQ(g->nCurRow, k.nPressed);
    EXPECT_EQ(g->nBlockEndRow, k.nMovedTo);
    mouse(GUI_INJECT_RELEASE, x, cy(k.nMovedTo) + 1);
    EXPECT_TRUE(_MyGrid_HasBlock(g));
    MyGrid_Free(grid);
    grid = 0;
  }
}

TEST_F(MyGridTest, HeaderDragsSelectColumnRowOrAll) {
  make(6, 5);
  mouse(GUI_INJECT_PRESS, cx(2), cy(0));
  drag(cx(2) + 1, cy(0));
  EXPECT_EQ(g->nMouseMode, 2);
  EXPECT_EQ(g->nCurRow, 1);
  EXPECT_EQ(g->nCurCol, 2);
  EXPECT_EQ(g->nBlockEndRow, 6);
  EXPECT_EQ(g->nBlockEndCol, 2);
  mouse(GUI_INJECT_RELEASE, cx(2) + 1, cy(0));
  mouse(GUI_INJECT_MOVE, cx(2), cy(2));
  mouse(GUI_INJECT_PRESS, cx(0), cy(3));
  drag(cx(0) + 1, cy(3));
  EXPECT_EQ(g->nCurRow, 3);
  EXPECT_EQ(g->nBlockEndCol, 5);
  mouse(GUI_INJECT_RELEASE, cx(0) + 1, cy(3));
  mouse(GUI_INJECT_MOVE, cx(2), cy(2));
  mouse(GUI_INJECT_PRESS, cx(0), cy(0));
  drag(cx(0) + 1, cy(0));
  EXPECT_EQ(g->nCurRow, 1);
  EXPECT_EQ(g->nCurCol, 1);
  EXPECT_EQ(g->nBlockEndRow, 6);
  EXPECT_EQ(g->nBlockEndCol, 5);
}

// An owner that reorders its columns hears of a column title dropped on
// another column's title, and of nothing else: a drop on the same title, on
// a cell, or from the header column.
TEST_F(MyGridTest, AColumnTitleDroppedOnAnotherTellsTheOwnerThatReordersColumns) {
  make(6, 5);
  const int x0 = cx(0), x1 = cx(1), x2 = cx(2), x3 = cx(3), yTitle = cy(0), yCell = cy(2);
  std::vector<std::pair<int, int>> drops;
  g->fnColumnDropped = [&](int from, int to) { drops.emplace_back(from, to); };
  auto dragFrom = [&](int fromX, int fromY, int toX, int toY) {
    mouse(GUI_INJECT_PRESS, fromX, fromY);
    drag(fromX + 1, fromY);
    drag(toX, toY);
    mouse(GUI_INJECT_RELEASE, toX, toY);
    mouse(GUI_INJECT_MOVE, x2, yCell);
  };
  dragFrom(x3, yTitle, x1, yTitle);
  dragFrom(x1, yTitle, x2, yTitle);
  dragFrom(x2, yTitle, x2 + 3, yTitle);  // back on its own title
  dragFrom(x2, yTitle, x3, yCell);       // onto a cell
  dragFrom(x0, yCell, x3, yTitle);       // from the header column
  dragFrom(x1, yCell, x3, yTitle);       // from a cell
  EXPECT_EQ(drops, (std::vector<std::pair<int, int>>{{3, 1}, {1, 2}}));
}

TEST_F(MyGridTest, DraggingAboveOrBelowScrollsByOneOrTen) {
  make(100, 2);
  click(cx(1), cy(1));
  mouse(GUI_INJECT_PRESS, cx(1), cy(2));
  drag(cx(1), cy(3));
  ASSERT_EQ(g->nMouseMode, 2);
  drag(cx(1), g->nHeight + 20);
  const int end1 = g->nBlockEndRow;
  drag(cx(1), g->nHeight + 20);
  EXPECT_EQ(g->nBlockEndRow, end1 + 1);
  drag(cx(1), g->nHeight + 31);
  EXPECT_GE(g->nBlockEndRow, end1 + 10);
  EXPECT_GT(g->nTopRow, 1);
  const int end2 = g->nBlockEndRow;
  drag(cx(1), -20);
  EXPECT_LT(g->nBlockEndRow, end2);
}

TEST_F(MyGridTest, DeleteClearsOnlyEditableCells) {
  make(4, 3);
  MyGrid_SetText(grid, 1, 1, "keep");
  key(MYGRID_VK_DELETE);
  EXPECT_EQ(MyGrid_GetText(grid, 1, 1), "keep");
  EXPECT_EQ(count(MYGRID_EVENT_CHANGED), 0);
  MyGrid_AddNewStyle(grid, 1, 1);
  MyGrid_LastStyle_Editable(grid, 1);
  key(MYGRID_VK_DELETE);
  EXPECT_EQ(MyGrid_GetText(grid, 1, 1), "");
  EXPECT_EQ(count(MYGRID_EVENT_CHANGED), 1);
  EXPECT_EQ(g->sOldText, "keep");
  EXPECT_EQ(MyGrid_GetAttribute(grid, 14), 1);
}

TEST_F(MyGridTest, ClickTogglesCheckBoxAndPressesButton) {
  makeTickAndButtonColumns();
  click(cx(1), cy(2));   // the press selects, the release on the now current cell toggles
  EXPECT_EQ(MyGrid_GetText(grid, 2, 1), "1");
  EXPECT_EQ(count(MYGRID_EVENT_CHANGED), 1);
  click(cx(1), cy(2));
  EXPECT_EQ(MyGrid_GetText(grid, 2, 1), "0");
  EXPECT_EQ(count(MYGRID_EVENT_CHANGED), 2);
  guiInjectText(grid, "x");
  pump();
  EXPECT_EQ(MyGrid_GetText(grid, 2, 1), "0");
  guiInjectText(grid, " ");
  pump();
  EXPECT_EQ(MyGrid_GetText(grid, 2, 1), "1");
  click(cx(2), cy(3));
  EXPECT_EQ(count(MYGRID_EVENT_BUTTON), 1);
  EXPECT_EQ(MyGrid_GetAttribute(grid, 16), 3);
  EXPECT_EQ(MyGrid_GetAttribute(grid, 17), 2);
}

TEST_F(MyGridTest, TypingOpensEditorEscapeCancels) {
  make(4, 3);
  MyGrid_AddNewStyle(grid, MYGRID_ALL_DATA, MYGRID_ALL_DATA);
  MyGrid_LastStyle_Editable(grid, 1);
  MyGrid_SetText(grid, 1, 1, "ab");
  std::string seen;
  guiRunLater(30, [&] {
    seen = guiGetGadgetText(g->nEdit);
    guiInjectKey(g->nEdit, MYGRID_VK_ESCAPE, true);
  });
  guiInjectText(grid, "c");
  pump();
  EXPECT_EQ(seen, "abc");
  EXPECT_EQ(MyGrid_GetText(grid, 1, 1), "ab");
  EXPECT_EQ(count(MYGRID_EVENT_CHANGED), 0);
  EXPECT_TRUE(guiGadgetHidden(g->nEdit));
  EXPECT_FALSE(guiGadgetDisabled(grid));
}

TEST_F(MyGridTest, EnterEditsAndTabCommitsAndMovesRight) {
  make(4, 3);
  MyGrid_AddNewStyle(grid, MYGRID_ALL_DATA, MYGRID_ALL_DATA);
  MyGrid_LastStyle_Editable(grid, 1);
  MyGrid_SetText(grid, 1, 1, "old");
  std::string seen;
  guiRunLater(30, [&] {
    seen = guiGetGadgetText(g->nEdit);
    guiSetGadgetText(g->nEdit, "new");
    guiInjectKey(g->nEdit, MYGRID_VK_TAB, true);
  });
  key(MYGRID_VK_RETURN);
  EXPECT_EQ(seen, "old");
  EXPECT_EQ(MyGrid_GetText(grid, 1, 1), "new");
  EXPECT_EQ(count(MYGRID_EVENT_CHANGED), 1);
  EXPECT_EQ(g->nCurCol, 2);
  // Enter with an unchanged text posts nothing.
  guiRunLater(30, [&] { guiInjectKey(g->nEdit, MYGRID_VK_RETURN, true); });
  key(MYGRID_VK_RETURN);
  EXPECT_EQ(count(MYGRID_EVENT_CHANGED), 1);
}

TEST_F(MyGridTest, OtherGadgetCommitsEditAndItsEventFollows) {
  make(4, 3);
  guiUseWindow(kWin);
  const int ok = 4711;
  ASSERT_TRUE(guiCreateButton(ok, 300, 250, 60, 24, "OK", 0));
  MyGrid_AddNewStyle(grid, MYGRID_ALL_DATA, MYGRID_ALL_DATA);
  MyGrid_LastStyle_Editable(grid, 1);
  guiRunLater(30, [&] {
    guiSetGadgetText(g->nEdit, "typed");
    guiInjectClick(ok, 5, 5);
  });
  key(MYGRID_VK_RETURN);
  EXPECT_EQ(MyGrid_GetText(grid, 1, 1), "typed");
  bool okSeen = false;
  for (const auto& e : posted) okSeen |= e.kind == GUI_EVENT_GADGET && e.gadget == ok;
  EXPECT_TRUE(okSeen);
}

TEST_F(MyGridTest, ColumnBorderDragResizesAndReopensCollapsedColumn) {
  make(4, 4);
  const int border = g->aVisCol[1].nPos + g->aVisCol[1].nSize;   // right edge of column 1
  mouse(GUI_INJECT_MOVE, border, 10);
  EXPECT_EQ(g->nCursor, GUI_CURSOR_LEFTRIGHT);
  dragBorder(border, 10, border + 25, 10);
  EXPECT_EQ(g->nColWidth[1], 85);
  // Released below the header row: no change.
  dragBorder(border + 25, 10, border + 60, 40);
  EXPECT_EQ(g->nColWidth[1], 85);
  dragBorder(border + 25, 10, border - 500, 10);
  EXPECT_EQ(g->nColWidth[1], 0);
  EXPECT_EQ(g->aVisCol[1].nIndex, 2);   // the collapsed column takes no place
  EXPECT_EQ(g->aVisCol[1].nPos, 59);
  // Pressing just right of column 0's border opens the collapsed column.
  const int edge0 = g->aVisCol[0].nPos + g->aVisCol[0].nSize;
  dragBorder(edge0 + 3, 10, edge0 + 43, 10);
  EXPECT_EQ(g->nColWidth[1], 40);
  EXPECT_EQ(g->nColWidth[0], 60);
}

// A hidden header column (as the device import window's) has no border to
// drag: the left end of the title row is no border, and a drag from there
// neither opens the hidden column nor changes another; the same for a
// hidden header row and the top of the row titles.
TEST_F(MyGridTest, AHiddenHeaderHasNoBorderToDragOpen) {
  make(4, 4);
  MyGrid_HideCol(grid, 0, 1);
  pump();
  ASSERT_EQ(g->aVisCol[1].nIndex, 1);
  ASSERT_EQ(g->aVisCol[1].nPos, 0) << "column 1 starts at the left edge";
  dragBorder(2, 10, 40, 10);
  EXPECT_EQ(g->nCursor, GUI_CURSOR_DEFAULT) << "no border at the left end of the titles";
  EXPECT_EQ(g->nColWidth[0], -1) << "the hidden column stays hidden";
  EXPECT_EQ(g->nColWidth[1], 60);

  MyGrid_HideCol(grid, 0, 0);
  MyGrid_SetRowHeight(grid, 0, -1);
  pump();
  dragBorder(10, 2, 10, 30);
  EXPECT_EQ(g->nCursor, GUI_CURSOR_DEFAULT) << "no border at the top of the row titles";
  EXPECT_EQ(g->nRowHeight[0], -1) << "the hidden row stays hidden";
  EXPECT_EQ(g->nRowHeight[1], 20);
}

TEST_F(MyGridTest, RowBorderDragResizesRow) {
  make(4, 4);
  const int edge = g->aVisRow[2].nPos + g->aVisRow[2].nSize;   // bottom of row 2
  mouse(GUI_INJECT_MOVE, 10, edge);
  EXPECT_EQ(g->nCursor, GUI_CURSOR_UPDOWN);
  mouse(GUI_INJECT_PRESS, 10, edge);
  drag(10, edge + 1);
  drag(10, edge + 15);
  mouse(GUI_INJECT_RELEASE, 10, edge + 15);
  EXPECT_EQ(g->nRowHeight[2], 35);
}

// A double click is two clicks: the press, release, double click and release
// that a user's double click brings toggle a tick box twice, back to where it
// was, and press a button cell twice; the next single click toggles once.
TEST_F(MyGridTest, DoubleClickOnATickBoxTogglesItTwice) {
  makeTickAndButtonColumns();
  auto doubleClick = [&](int x, int y) {
    mouse(GUI_INJECT_PRESS, x, y);
    mouse(GUI_INJECT_RELEASE, x, y);
    mouse(GUI_INJECT_DOUBLE, x, y);
    mouse(GUI_INJECT_RELEASE, x, y);
  };
  doubleClick(cx(1), cy(2));
  EXPECT_EQ(MyGrid_GetText(grid, 2, 1), "0");
  EXPECT_EQ(count(MYGRID_EVENT_CHANGED), 2);
  click(cx(1), cy(2));
  EXPECT_EQ(MyGrid_GetText(grid, 2, 1), "1");
  EXPECT_EQ(count(MYGRID_EVENT_CHANGED), 3);
  doubleClick(cx(2), cy(3));
  EXPECT_EQ(count(MYGRID_EVENT_BUTTON), 2);
}

TEST_F(MyGridTest, DoubleClickOnHeaderBorderFitsColumn) {
  make(4, 3);
  // The widths follow from the tests' own font, so no installed font changes
  // them: the widest text plus 8, at most 90 % of the canvas. The grid's own
  // style font is a face by name, which each machine's fonts resolve to
  // another face: the cells take the tests' font, which is also the default
  // font textWidth measures in.
  ASSERT_FALSE(jixtest::testFontFamily().empty());
  for (auto& st : g->aStyle) st.nFont = jixtest::kTestFontNo;
  const std::string sLong = "a rather long text for this column";
  const int nCap = (int)std::lround(0.9 * g->nWidth);
  ASSERT_GT(textWidth(sLong) + 8, nCap) << "the long text must need the cap";
  MyGrid_SetText(grid, 2, 1, sLong);
  const int border = g->aVisCol[1].nPos + g->aVisCol[1].nSize;
  guiInjectMouse(grid, GUI_INJECT_DOUBLE, border, 10, GUI_BUTTON_LEFT);
  pump();
  EXPECT_EQ(g->nColWidth[1], nCap);
  MyGrid_SetText(grid, 2, 1, "ab");
  EXPECT_EQ(MyGrid_AutoWidth(grid, 1), 0);
  // Now the header's text or "ab" is the widest.
  EXPECT_GE(g->nColWidth[1], textWidth("ab") + 8);
  EXPECT_LT(g->nColWidth[1], 60);
  EXPECT_EQ(MyGrid_AutoWidth(grid, 17), 1);
  MyGrid_SetText(grid, 4, 0, "");
  EXPECT_EQ(MyGrid_AutoHeight(grid, 4), 0);
  EXPECT_EQ(g->nRowHeight[4], 4);   // a row without text
}

TEST_F(MyGridTest, ListCellOffersTheStyleItems) {
  makeListColumn();
  int items = 0, chosen = -1;
  bool shown = false;
  guiRunLater(30, [&] {
    items = guiCountGadgetItems(g->nList);
    chosen = guiGetGadgetState(g->nList);
    shown = !guiGadgetHidden(g->nList);
    guiSetGadgetState(g->nList, 2);
    guiInjectKey(g->nList, MYGRID_VK_RETURN, true);
  });
  click(cx(2), cy(1));
  EXPECT_EQ(items, 3);
  EXPECT_EQ(chosen, 1);
  EXPECT_TRUE(shown);
  EXPECT_EQ(MyGrid_GetText(grid, 1, 2), "Blue");
  EXPECT_EQ(count(MYGRID_EVENT_CHANGED), 1);
  EXPECT_TRUE(guiGadgetHidden(g->nList));
}

// The drop-down button of a list cell shades from its cell's top edge to
// the cell's middle, so that its top rows are already darker than the
// lightest shade.
TEST_F(MyGridTest, AListCellsButtonShadesFromTheCellsTopToItsMiddle) {
  makeListColumn();
  const auto& vc = g->aVisCol[g->mVisCol.at(2)];
  const auto& vr = g->aVisRow[g->mVisRow.at(1)];
  const int x = vc.nPos + vc.nSize - 12;   // inside the button, left of its arrow
  for (int row = vr.nPos + 3; row < vr.nPos + vr.nSize / 2; ++row) {
    const double t = (row + 0.5 - vr.nPos) / (vr.nSize / 2.0);
    const int expected = static_cast<int>(std::lround(224 + (201 - 224) * t));
    EXPECT_NEAR(pixel(x, row) & 0xFF, expected, 2) << "row " << row - vr.nPos << " of the cell";
  }
}

// The list of a cell whose text is none of the choices shows no choice, so
// accepting it leaves the cell as it was, whatever the last cell chose.
TEST_F(MyGridTest, ListCellWithoutAMatchingChoiceKeepsItsText) {
  makeListColumn();
  MyGrid_SetText(grid, 2, 2, "Purple");
  guiRunLater(30, [&] {
    guiSetGadgetState(g->nList, 2);
    guiInjectKey(g->nList, MYGRID_VK_RETURN, true);
  });
  click(cx(2), cy(1));
  ASSERT_EQ(MyGrid_GetText(grid, 1, 2), "Blue");
  int chosen = 0;
  guiRunLater(30, [&] {
    for (int i = 0; i < guiCountGadgetItems(g->nList); ++i)
      chosen += (guiGetGadgetItemState(g->nList, i) & GUI_ITEM_SELECTED) != 0;
    guiInjectKey(g->nList, MYGRID_VK_RETURN, true);
  });
  click(cx(2), cy(2));
  EXPECT_EQ(chosen, 0);
  EXPECT_EQ(MyGrid_GetText(grid, 2, 2), "Purple");
  EXPECT_EQ(count(MYGRID_EVENT_CHANGED), 1);
}

TEST_F(MyGridTest, ReplaceModeArrowCommitsAndLeavesCell) {
  make(4, 3);
  const int st = MyGrid_AddNewStyle(grid, MYGRID_ALL_DATA, MYGRID_ALL_DATA);
  MyGrid_LastStyle_Editable(grid, 1);
  g->aStyle[st].nEditMode = 1;
  MyGrid_SetText(grid, 1, 1, "old");
  std::string seen;
  guiRunLater(30, [&] {
    seen = guiGetGadgetText(g->nEdit);
    guiInjectKey(g->nEdit, MYGRID_VK_DOWN, true);
  });
  guiInjectText(grid, "7");
  pump();
  EXPECT_EQ(seen, "7");
  EXPECT_EQ(MyGrid_GetText(grid, 1, 1), "7");
  EXPECT_EQ(g->nCurRow, 2);
  EXPECT_EQ(MyGrid_GetAttribute(grid, 14), 1);
}

TEST_F(MyGridTest, ClickOnTextCellOnlySelects) {
  make(4, 3);
  MyGrid_AddNewStyle(grid, MYGRID_ALL_DATA, MYGRID_ALL_DATA);
  MyGrid_LastStyle_Editable(grid, 1);
  click(cx(1), cy(2));
  click(cx(1), cy(2));
  EXPECT_TRUE(guiGadgetHidden(g->nEdit));
  EXPECT_EQ(count(MYGRID_EVENT_CHANGED), 0);
}

TEST_F(MyGridTest, DownStepsOverAMergedBlockAndShowCellKeepsAViewInPlace) {
  make(8, 3);
  MyGrid_MergeBlock(grid, 2, 1, 4, 1);
  key(MYGRID_VK_DOWN);
  EXPECT_EQ(g->nCurRow, 2);
  key(MYGRID_VK_DOWN);
  EXPECT_EQ(g->nCurRow, 5);
  const int top = g->nTopRow, row = g->nCurRow;
  EXPECT_TRUE(MyGrid_ShowCell(grid, 1, 1, false));
  EXPECT_EQ(g->nTopRow, top);
  EXPECT_EQ(g->nCurRow, row);
  EXPECT_FALSE(MyGrid_ShowCell(grid, 99, 1, true));
  MyGrid_SetColWidth(grid, 2, 0);
  EXPECT_FALSE(MyGrid_ShowCell(grid, 1, 2, true));
}

TEST_F(MyGridTest, FocusFrameAndSelectionPaint) {
  make(4, 3);
  const int x = g->aVisCol[1].nPos, y = g->aVisRow[1].nPos;   // cell (1, 1)
  EXPECT_EQ(pixel(x, y + 5), 0xC60000);
  MyGrid_SetColor(grid, 3, -1);
  EXPECT_EQ(pixel(x, y + 5), 0xE6E6E6);   // the cell outline only
  EXPECT_EQ(pixel(x + 10, y + 5), 0xFFFFFF);
  // A block of one cell paints nothing; of two it tints the cells.
  _MyGrid_SetSelection(g, 1, 1, 1, 1);
  EXPECT_EQ(pixel(x + 10, y + 5), 0xFFFFFF);
  _MyGrid_SetSelection(g, 1, 1, 2, 2);
  const int tinted = pixel(x + 10, y + 5);
  EXPECT_NE(tinted, 0xFFFFFF);
  EXPECT_EQ(tinted & 0xFF, (tinted >> 8) & 0xFF);   // a grey
}

TEST_F(MyGridTest, StyledGridPicture) {
  grid = MyGrid_New(kWin, GUI_ANY, 10, 10, 380, 280, 12, 4);
  g = MyGrid_Record(grid);
  MyGrid_NoRedraw(grid);
  MyGrid_AddNewStyle(grid, MYGRID_ALL_DATA, 1);
  MyGrid_LastStyle_CellType(grid, 1);
  MyGrid_LastStyle_Editable(grid, 1);
  MyGrid_AddNewStyle(grid, 0, MYGRID_ALL);
  MyGrid_LastStyle_BackColor(grid, 0xE0E0E0);
  MyGrid_LastStyle_Align(grid, 1);
  g->aStyle.back().bGradient = 1;
  MyGrid_AddNewStyle(grid, MYGRID_ALL_DATA, 3);
  MyGrid_LastStyle_CellType(grid, 2);
  MyGrid_LastStyle_BackColor(grid, 0xD09050);
  MyGrid_AddNewStyle(grid, MYGRID_ALL_DATA, 4);
  MyGrid_LastStyle_CellType(grid, 3);
  MyGrid_SetColWidth(grid, 2, 150);
  MyGrid_SetRowHeight(grid, 4, 44);
  for (int r = 1; r <= 12; ++r) {
    MyGrid_SetText(grid, r, 1, r % 2 ? "1" : "0");
    MyGrid_SetText(grid, r, 2, "Device " + std::to_string(r));
    MyGrid_SetText(grid, r, 3, "Test");
    MyGrid_SetText(grid, r, 4, "Choice");
  }
  MyGrid_SetText(grid, 4, 2, "A longer device name that wraps onto the next line");
  MyGrid_MergeBlock(grid, 6, 1, 6, 2);
  MyGrid_SetText(grid, 6, 1, "Group row merged across two columns");
  MyGrid_AssignStyle(grid, 6, 1, 0);
  MyGrid_Redraw(grid);
  key(MYGRID_VK_DOWN, GUI_MOD_SHIFT);
  key(MYGRID_VK_RIGHT, GUI_MOD_SHIFT);
  EXPECT_TRUE(_MyGrid_HasBlock(g));
  const std::string path = jixtest::artefactDir() + "/mygrid.png";
  ASSERT_TRUE(guiSaveWindowPNG(kWin, path));
  EXPECT_FALSE(jixtest::readFile(path).empty());
}

}  // namespace
