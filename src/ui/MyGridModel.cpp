// The own grid's record: creation, cells, sizes, styles, merged blocks,
// layout and scroll-bar mapping.
#include "ui/MyGrid.h"

#include "platform/gui/Gui.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

// Every grid by canvas gadget; the canvas data holds the same pointer. The
// table owns the records: a grid of a window still open when the program
// ends (the main window's, after close-down) goes with it.
std::map<int, std::unique_ptr<tyMyGrid>> gGrids;

// Row 0 and column 0 are the headers and count as inside.
bool inGrid(const tyMyGrid* g, int r, int c) {
  return r >= 0 && r <= g->nLastRow && c >= 0 && c <= g->nLastCol;
}

// Two kinds of invisible are kept apart: -1 is hidden, and 0 is collapsed but can be dragged open
// again. A width of 3 or less collapses, so 3 gives 0 and 4 stays 4; other negative values also
// give 0.
int columnSize(int w) {
  if (w == -1) return -1;
  return w > 3 ? w : 0;
}

// The same for heights, with a lower limit: 1 collapses and 2 stays.
int rowSize(int h) {
  if (h == -1) return -1;
  return h > 1 ? h : 0;
}

// The window layer's creators answer only success, so the grid picks its
// gadget numbers itself, from a range of its own.
int freeGadgetNumber() {
  static int nNext = 2000000;
  while (guiIsGadget(nNext)) ++nNext;
  // The counter moves past the number handed out, so two calls in a row give different numbers
  // even if no gadget was made in between.
  return nNext++;
}

// Gives the gadget's number, or -1 if it could not be made. Elsewhere a negative gadget number is
// taken as "not there", which is also how a grid without scroll bars is described.
int create(int nGadget, const std::function<bool(int)>& make) {
  const int n = nGadget == GUI_ANY ? freeGadgetNumber() : nGadget;
  return make(n) ? n : -1;
}

// Becomes style 0, the one that cells fall back on and that new styles are copied from.
tyMyGridStyle defaultStyle() {
  tyMyGridStyle s;
  guiLoadFont(MYGRID_DEFAULT_FONT, "Arial", 8, 0);
  s.nFont = MYGRID_DEFAULT_FONT;
  return s;
}

}  // namespace

// Nearly every public function starts here. A canvas that belongs to no grid gives nullptr, and
// the callers then do nothing.
tyMyGrid* MyGrid_Record(int nCanvas) {
  auto it = gGrids.find(nCanvas);
  return it == gGrids.end() ? nullptr : it->second.get();
}

int MyGrid_New(int nWindow, int nGadget, int x, int y, int w, int h, int nRows, int nCols,
               int bNoDraw, int bNoHScroll, int bNoVScroll) {
  if (!guiIsWindow(nWindow)) return 0;
  // Built into the container the caller has open on that window; onto the
  // window itself when another window's list is current.
  const int nPrevList = guiGadgetListWindow() == nWindow ? -1 : guiUseWindow(nWindow);
  auto owned = std::make_unique<tyMyGrid>();
  tyMyGrid* g = owned.get();
  // The caller's size includes the scroll bars, while nWidth and nHeight cover the cells alone. A
  // grid of 300 by 200 with both bars gets a canvas of 284 by 184, with the bars beside it.
  if (!bNoVScroll) w -= 16;
  if (!bNoHScroll) h -= 16;
  g->nWindow = nWindow;
  g->nLeft = x;
  g->nTop = y;
  g->nWidth = w;
  g->nHeight = h;
  const int nCanvas = create(nGadget, [&](int n) {
    return guiCreateCanvas(n, x, y, std::max(w, 1), std::max(h, 1), GUI_CANVAS_KEYBOARD | GUI_CANVAS_CLIP_MOUSE);
  });
  if (nCanvas < 0) {
    // The caller's gadget list is put back on failure as well. The record is still held by owned
    // and goes with it.
    if (nPrevList >= 0) guiUseWindow(nPrevList);
    return 0;
  }
  g->nCanvas = nCanvas;
  guiSetGadgetData(g->nCanvas, (int64_t)(intptr_t)g);
  // Only the ownership moves; the record keeps its address, so g and the pointer in the canvas
  // data remain valid.
  gGrids[g->nCanvas] = std::move(owned);
  if (!bNoHScroll) {
    g->nHScroll = create(GUI_ANY, [&](int n) { return guiCreateScrollBar(n, x, y + h, 0, 0, 0, 0, 0, 0); });
    g->nHPage = 20;
  }
  if (!bNoVScroll) {
    g->nVScroll = create(GUI_ANY, [&](int n) {
      return guiCreateScrollBar(n, x + w, y, 0, 0, 0, 0, 0, GUI_SCROLLBAR_VERTICAL);
    });
    g->nVPage = 20;
  }
  // One edit field and one list serve all cells of the grid. They wait hidden until
  // _MyGrid_ManageEdit places them on a cell.
  g->nEdit = create(GUI_ANY, [](int n) { return guiCreateString(n, 0, 0, 0, 0, "", GUI_STRING_BORDERLESS); });
  guiHideGadget(g->nEdit, true);
  g->nList = create(GUI_ANY, [](int n) { return guiCreateListView(n, 0, 0, 0, 0, 0); });
  guiHideGadget(g->nList, true);
  if (nPrevList >= 0 && nPrevList != nWindow) guiUseWindow(nPrevList);
  // Must come after the record is in the table and the bars exist: it assigns the first style by
  // canvas number, which looks the record up, and it sets the ranges of the bars.
  _MyGrid_Reset(g, nRows, nCols);
  if (!bNoDraw) _MyGrid_Draw(g);
  return g->nCanvas;
}

void MyGrid_Free(int nCanvas) {
  const auto it = gGrids.find(nCanvas);
  if (it == gGrids.end()) return;
  // The record leaves the table before its gadgets are freed, so a lookup made during that time
  // finds no grid. The record itself lives until the end of the function, as its gadget numbers
  // are still needed.
  const std::unique_ptr<tyMyGrid> g = std::move(it->second);
  gGrids.erase(it);
  for (int n : {g->nHScroll, g->nVScroll, g->nEdit, g->nList, g->nCanvas})
    if (n >= 0 && guiIsGadget(n)) guiFreeGadget(n);
}

void MyGrid_FreeWindowGrids(int nWindow) {
  // The numbers are gathered first, because MyGrid_Free erases from the table and would invalidate
  // the iterator of a loop running over it.
  std::vector<int> canvases;
  for (const auto& [c, g] : gGrids)
    if (g->nWindow == nWindow) canvases.push_back(c);
  for (int c : canvases) MyGrid_Free(c);
}

// Also used on a new record: brings everything to a known start and returns the number of the last
// cell. nRows and nCols count data only, and negative counts are taken as 0.
int _MyGrid_Reset(tyMyGrid* g, int nRows, int nCols) {
  nRows = std::max(nRows, 0);
  nCols = std::max(nCols, 0);
  g->nLastRow = nRows;
  g->nLastCol = nCols;
  // Cells are counted with the headers and from 0: 10 rows and 3 columns give 11 * 4 - 1 = 43.
  g->nLastCell = (nRows + 1) * (nCols + 1) - 1;
  // Index 0 is the header, so each list is one longer than the data. The heights, widths and texts
  // must keep matching lengths, since cells are reached without a range check.
  g->nRowHeight.assign(nRows + 1, 20);
  g->nColWidth.assign(nCols + 1, 60);
  g->aText.assign(static_cast<size_t>(nRows) + 1, std::vector<std::string>(static_cast<size_t>(nCols) + 1));
  g->nTopRow = g->nLeftCol = 1;
  g->nCurRow = g->nCurCol = 1;
  g->nBlockEndRow = g->nBlockEndCol = 0;
  g->rSelection = {};
  for (int c = 1; c <= nCols; ++c) g->aText[0][c] = "Col " + std::to_string(c);
  for (int r = 1; r <= nRows; ++r) g->aText[r][0] = std::to_string(r);
  g->nFrozenRows = g->nFrozenCols = 0;
  g->nMouseMode = 0;
  g->nPressX = g->nPressY = 0;
  g->bNoRedraw = 0;
  g->nLineColor = 0xE6E6E6;
  g->nOutsideColor = 0xF2F2F2;
  g->nEditorColor = 0xFFFFFF;
  g->nFocusColor = 0xC60000;
  g->nSelectionColor = 0x8BDCDCDCLL;
  g->bWordWrap = 1;
  g->aBlock.clear();
  g->aStyle.clear();
  g->mStyle.clear();
  g->aRowStyle.clear();
  // -1 means that no style has been assigned for that kind of range.
  for (int& k : g->nKeptStyle) k = -1;
  // Style 0 has to exist before styles are looked up, since _MyGrid_SelectStyle falls back on it
  // without checking that the list holds one.
  g->aStyle.push_back(defaultStyle());
  g->nCurStyle = 0;
  MyGrid_AssignStyle(g->nCanvas, MYGRID_ALL, MYGRID_ALL, 0);
  _MyGrid_AdjustScrolls(g);
  return g->nLastCell;
}

void MyGrid_SetText(int nCanvas, int nRow, int nCol, const std::string& sText) {
  tyMyGrid* g = MyGrid_Record(nCanvas);
  if (!g || !inGrid(g, nRow, nCol)) return;
  // Neither draws nor reports a change; row 0 and column 0 set the titles.
  g->aText[nRow][nCol] = sText;
}

std::string MyGrid_GetText(int nCanvas, int nRow, int nCol) {
  tyMyGrid* g = MyGrid_Record(nCanvas);
  if (!g || !inGrid(g, nRow, nCol)) return "";
  return g->aText[nRow][nCol];
}

int MyGrid_GetAttribute(int nCanvas, int nCode, int nIndex) {
  tyMyGrid* g = MyGrid_Record(nCanvas);
  // -1 is the answer for an unknown grid, code or index, but it can also be a proper value, such
  // as the size of a hidden row.
  if (!g) return -1;
  switch (nCode) {
    case 0: return g->nCurRow;
    case 1: return g->nCurCol;
    case 2: return g->nLastRow;
    case 3: return g->nLastCol;
    case 4: return nIndex >= 0 && nIndex <= g->nLastRow ? g->nRowHeight[nIndex] : -1;
    case 5: return nIndex >= 0 && nIndex <= g->nLastCol ? g->nColWidth[nIndex] : -1;
    case 6: return g->nTopRow;
    case 7: return g->nLeftCol;
    case 8: return g->nFrozenRows;
    case 9: return g->nFrozenCols;
    case 10: return g->nBlockEndRow;
    case 11: return g->nBlockEndCol;
    // Counts data rows that are not hidden. Collapsed rows (0) are included; the header is not.
    case 12: return (int)std::count_if(g->nRowHeight.begin() + 1, g->nRowHeight.end(), [](int h) { return h != -1; });
    case 13: return (int)std::count_if(g->nColWidth.begin() + 1, g->nColWidth.end(), [](int w) { return w != -1; });
    case 14: return g->nChangedRow;
    case 15: return g->nChangedCol;
    case 16: return g->nButtonRow;
    case 17: return g->nButtonCol;
    case 18: return g->nPrevRow;
    case 19: return g->nPrevCol;
    case 20: return g->nVScroll;
    case 21: return g->nHScroll;
    case 22: return g->nVPage;
    case 23: return g->nHPage;
    default: return -1;
  }
}

void MyGrid_SetAttribute(int nCanvas, int nCode, int nValue) {
  tyMyGrid* g = MyGrid_Record(nCanvas);
  if (!g) return;
  // The page sizes are the only attributes that can be written. The scroll bar itself takes the
  // new value at the next _MyGrid_AdjustScrolls.
  if (nCode == 22) g->nVPage = nValue;
  else if (nCode == 23) g->nHPage = nValue;
}

namespace {

// The style assigned to this cell key of one row (0 and up), or nullptr.
int* rowStyleEntry(tyMyGrid* g, int nRow, int nCol) {
  // The list of row styles reaches only as far as the last row that was given one, so a row beyond
  // its end simply has none.
  if (nRow < 0 || nRow >= static_cast<int>(g->aRowStyle.size())) return nullptr;
  for (auto& [c, n] : g->aRowStyle[static_cast<size_t>(nRow)])
    if (c == nCol) return &n;
  return nullptr;
}

}  // namespace

void MyGrid_AssignStyle(int nCanvas, int nRow, int nCol, int nStyle) {
  tyMyGrid* g = MyGrid_Record(nCanvas);
  if (!g) return;
  // Styles of a single row are stored with that row so that _MyGrid_ReplaceRows can move them
  // along. Assignments to all rows (negative codes) do not depend on a position and go into the
  // map.
  if (nRow >= 0) {
    if (int* p = rowStyleEntry(g, nRow, nCol)) {
      *p = nStyle;
    } else {
      // The row need not exist yet; a style can be given to a row that is added later.
      if (nRow >= static_cast<int>(g->aRowStyle.size())) g->aRowStyle.resize(static_cast<size_t>(nRow) + 1);
      g->aRowStyle[static_cast<size_t>(nRow)].emplace_back(nCol, nStyle);
    }
  } else {
    g->mStyle[MyGrid_StyleKey(nRow, nCol)] = nStyle;
  }
  // The four widest assignments are also kept in fixed places: 0 for data cells, 1 for data
  // columns with the header row, 2 for data rows with the header column, and 3 for everything.
  // _MyGrid_SelectStyle tries them last.
  if (nRow == MYGRID_ALL_DATA && nCol == MYGRID_ALL_DATA) g->nKeptStyle[0] = nStyle;
  else if (nRow == MYGRID_ALL && nCol == MYGRID_ALL_DATA) g->nKeptStyle[1] = nStyle;
  else if (nRow == MYGRID_ALL_DATA && nCol == MYGRID_ALL) g->nKeptStyle[2] = nStyle;
  else if (nRow == MYGRID_ALL && nCol == MYGRID_ALL) g->nKeptStyle[3] = nStyle;
}

// Returns a reference into the style list, which holds only until a style is added, and leaves the
// style's number in nCurStyle for callers that need it.
tyMyGridStyle& _MyGrid_SelectStyle(tyMyGrid* g, int r, int c) {
  auto pick = [&](int n) -> tyMyGridStyle& {
    // A map entry naming no style falls back to the default style.
    g->nCurStyle = n >= 0 && n < (int)g->aStyle.size() ? n : 0;
    return g->aStyle[g->nCurStyle];
  };
  // With style 0 alone every search would end there, so a grid without styles of its own skips
  // them all.
  if (g->aStyle.size() < 2) return pick(0);
  auto entry = [&](int rr, int cc, int& n) {
    if (rr >= 0) {
      const int* p = rowStyleEntry(g, rr, cc);
      if (p) n = *p;
      return p != nullptr;
    }
    auto it = g->mStyle.find(MyGrid_StyleKey(rr, cc));
    if (it == g->mStyle.end()) return false;
    n = it->second;
    return true;
  };
  int n = 0;
  // Goes from the narrowest assignment to the widest and stops at the first hit: the cell, its
  // row, its column, then the wide ranges. If row 3 has style 1 and column 2 has style 2, cell (3,
  // 2) gets style 1.
  if (entry(r, c, n)) return pick(n);
  if (c >= 1 && entry(r, MYGRID_ALL_DATA, n)) return pick(n);
  // The tests for 1 and up keep assignments meant for data cells away from the headers.
  if (r >= 1 && entry(MYGRID_ALL_DATA, c, n)) return pick(n);
  if (c >= 0 && entry(r, MYGRID_ALL, n)) return pick(n);
  if (r >= 0 && entry(MYGRID_ALL, c, n)) return pick(n);
  if (r >= 1 && c >= 1 && g->nKeptStyle[0] >= 0) return pick(g->nKeptStyle[0]);
  if (r >= 1 && c >= 0 && g->nKeptStyle[2] >= 0) return pick(g->nKeptStyle[2]);
  if (r >= 0 && c >= 1 && g->nKeptStyle[1] >= 0) return pick(g->nKeptStyle[1]);
  if (r >= 0 && c >= 0 && g->nKeptStyle[3] >= 0) return pick(g->nKeptStyle[3]);
  return pick(0);
}

namespace {

// Sets one size (index 0..last) or all data (-20) or all (-30) sizes;
// true for any other index. bAdjust spares the scroll-bar adjustment only
// for the many sizes of -20 and -30: one size always readjusts the bars (the
// grid's column set-up relies on the adjustment after its last column).
bool setSizes(tyMyGrid* g, std::vector<int>& sizes, int nIndex, int nSize, bool bAdjust) {
  const int nLast = (int)sizes.size() - 1;
  if (!(nIndex >= 0 && nIndex <= nLast) && nIndex != MYGRID_ALL_DATA && nIndex != MYGRID_ALL) return true;
  if (nIndex >= 0) {
    sizes[nIndex] = nSize;
    _MyGrid_AdjustScrolls(g);
    return false;
  }
  // All data starts after the header at 1; MYGRID_ALL takes the header in as well.
  for (int i = nIndex == MYGRID_ALL ? 0 : 1; i <= nLast; ++i) sizes[i] = nSize;
  if (bAdjust) _MyGrid_AdjustScrolls(g);
  return false;
}

}  // namespace

// The result is true when the index was refused. The width goes through columnSize first, so 2
// collapses the column and -1 hides it.
bool _MyGrid_SetColWidth(tyMyGrid* g, int nCol, int nWidth, bool bAdjust) {
  return setSizes(g, g->nColWidth, nCol, columnSize(nWidth), bAdjust);
}

bool _MyGrid_SetRowHeight(tyMyGrid* g, int nRow, int nHeight, bool bAdjust) {
  return setSizes(g, g->nRowHeight, nRow, rowSize(nHeight), bAdjust);
}

void MyGrid_SetColWidth(int nCanvas, int nCol, int nWidth) {
  tyMyGrid* g = MyGrid_Record(nCanvas);
  if (!g) return;
  _MyGrid_SetColWidth(g, nCol, nWidth, true);
  _MyGrid_Draw(g);
}

void MyGrid_SetRowHeight(int nCanvas, int nRow, int nHeight) {
  tyMyGrid* g = MyGrid_Record(nCanvas);
  if (!g) return;
  _MyGrid_SetRowHeight(g, nRow, nHeight, true);
  _MyGrid_Draw(g);
}

void MyGrid_HideCol(int nCanvas, int nCol, int bHide) {
  // The earlier width is not remembered: a column shown again is 60 wide, as after a reset.
  MyGrid_SetColWidth(nCanvas, nCol, bHide ? -1 : 60);
}

// Rows that remain keep their texts and heights, and new ones are 20 high and numbered. Styles
// tied to rows are not touched here; _MyGrid_DropRowStyles takes those away.
void _MyGrid_ChangeRowCount(tyMyGrid* g, int nRows) {
  nRows = std::max(nRows, 0);
  const int nOld = g->nLastRow;
  g->nLastRow = nRows;
  g->nLastCell = (nRows + 1) * (g->nLastCol + 1) - 1;
  g->nRowHeight.resize(nRows + 1, 20);
  // New rows must be as wide as the present number of columns, header included, because the cells
  // are indexed directly.
  g->aText.resize(static_cast<size_t>(nRows) + 1, std::vector<std::string>(static_cast<size_t>(g->nLastCol) + 1));
  for (int r = nOld + 1; r <= nRows; ++r) g->aText[r][0] = std::to_string(r);
  // With no rows left these become 0, which no data row has.
  g->nTopRow = std::min(g->nTopRow, g->nLastRow);
  g->nCurRow = std::min(g->nCurRow, g->nLastRow);
  g->nBlockEndRow = std::min(g->nBlockEndRow, g->nLastRow);
  g->nLeftCol = std::min(g->nLeftCol, g->nLastCol);
  g->nCurCol = std::min(g->nCurCol, g->nLastCol);
  g->nBlockEndCol = std::min(g->nBlockEndCol, g->nLastCol);
  _MyGrid_AdjustScrolls(g);
}

namespace {

// Elements nFirst.. (nRemove of them) give way to nInsert copies of fill.
// Those taken out as many as put in are overwritten where they stand, so
// that only a difference in number moves the elements after them.
template <class T>
void replaceRange(std::vector<T>& v, int nFirst, int nRemove, int nInsert, const T& fill) {
  // With 3 taken out and 5 put in at 4, elements 4 to 6 are overwritten and two are inserted at 7.
  // With 5 out and 3 in, elements 7 and 8 are erased instead. The range taken out must lie inside
  // the vector.
  const int nInPlace = std::min(nRemove, nInsert);
  const auto at = [&v](int i) { return v.begin() + static_cast<std::ptrdiff_t>(i); };
  std::fill(at(nFirst), at(nFirst + nInPlace), fill);
  if (nRemove > nInPlace) v.erase(at(nFirst + nInPlace), at(nFirst + nRemove));
  else if (nInsert > nInPlace) v.insert(at(nFirst + nInPlace), static_cast<size_t>(nInsert - nInPlace), fill);
}

}  // namespace

void _MyGrid_ReplaceRows(tyMyGrid* g, int nFirstRow, int nRemove, int nInsert, int nHeight, bool bAdjust) {
  // The header cannot be replaced, and nLastRow + 1 is allowed so that rows can be added at the
  // end. Anything outside these bounds leaves the grid as it is.
  if (nFirstRow < 1 || nFirstRow > g->nLastRow + 1 || nRemove < 0 || nInsert < 0 ||
      nFirstRow + nRemove > g->nLastRow + 1)
    return;
  const int nDelta = nInsert - nRemove;
  // The same number out and in is still work, since those rows are emptied; only a call with
  // nothing on either side returns here.
  if (nDelta == 0 && nRemove == 0) return;
  const int nCols = g->nLastCol + 1;
  // The rows' texts, heights and styles move with their rows; the new rows
  // are empty, of the height asked for, and without styles of their own.
  const std::vector<std::string> aEmptyRow(static_cast<size_t>(nCols));
  replaceRange(g->aText, nFirstRow, nRemove, nInsert, aEmptyRow);
  replaceRange(g->nRowHeight, nFirstRow, nRemove, nInsert, rowSize(nHeight));
  // Rows past the last that hold styles move as well; where no row after
  // those taken out holds one, the styles end before the rows put in.
  const int nStyled = static_cast<int>(g->aRowStyle.size());
  if (nFirstRow + nRemove >= nStyled) {
    // Example: styles reach row 5 (six entries), and four rows go from row 3 on. 3 + 4 is past the
    // end, so the list is cut to rows 0 to 2.
    if (nFirstRow < nStyled) g->aRowStyle.resize(static_cast<size_t>(nFirstRow));
  } else {
    // Here the rows taken out end before the styles do, so the range that replaceRange needs is
    // sure to exist.
    replaceRange(g->aRowStyle, nFirstRow, nRemove, nInsert, {});
  }
  const auto moveRow = [&](int& r) {
    // Rows after the range shift by the difference; rows inside it go to its first row. With 3 out
    // and 1 in at row 5, row 9 becomes 7 and row 6 becomes 5.
    if (r >= nFirstRow + nRemove) r += nDelta;
    else if (r >= nFirstRow) r = nFirstRow;
  };
  // A merged block that touches the rows taken out is dissolved. With nothing taken out this still
  // catches a block that the new rows would split: inserting at 5 dissolves rows 4 to 6, while
  // inserting at 4 only moves them down.
  g->aBlock.erase(std::remove_if(g->aBlock.begin(), g->aBlock.end(),
                                 [&](const tyMyGridBlock& b) {
                                   return b.nRow2 >= nFirstRow && b.nRow1 < nFirstRow + nRemove;
                                 }),
                  g->aBlock.end());
  for (tyMyGridBlock& b : g->aBlock) {
    moveRow(b.nRow1);
    moveRow(b.nRow2);
  }
  // Changed only after the steps above, which work with the old row numbers.
  g->nLastRow += nDelta;
  g->nLastCell = (g->nLastRow + 1) * nCols - 1;
  // The current, selected and previous cells, the view and the block's end follow their rows, so
  // they still point to the same contents if those remain.
  for (int* r : {&g->nCurRow, &g->nSelRow, &g->nPrevRow, &g->nTopRow, &g->nBlockEndRow})
    if (*r >= 1) moveRow(*r);
  g->nTopRow = std::max(1, std::min(g->nTopRow, g->nLastRow));
  g->nCurRow = std::min(g->nCurRow, g->nLastRow);
  g->nBlockEndRow = std::min(g->nBlockEndRow, g->nLastRow);
  // A caller that makes several changes can pass false and adjust once at the end. Until then the
  // scroll limits describe the old rows.
  if (bAdjust) _MyGrid_AdjustScrolls(g);
}

// Only the styles tied to single rows go, from this row to the end. Those assigned to all rows are
// in the map and remain.
void _MyGrid_DropRowStyles(tyMyGrid* g, int nFromRow) {
  if (nFromRow >= 0 && nFromRow < static_cast<int>(g->aRowStyle.size()))
    g->aRowStyle.resize(static_cast<size_t>(nFromRow));
}

void MyGrid_SetRowCount(int nCanvas, int nRows) {
  tyMyGrid* g = MyGrid_Record(nCanvas);
  if (!g) return;
  _MyGrid_ChangeRowCount(g, nRows);
  _MyGrid_Draw(g);
}

namespace {

// The bars lie outside the cell area, to the right of and below it. Their thickness of 16 is the
// amount that MyGrid_New and MyGrid_Resize take off the size they are given.
void placeScrollBars(tyMyGrid* g) {
  if (g->nHScroll >= 0) guiResizeGadget(g->nHScroll, g->nLeft, g->nTop + g->nHeight, g->nWidth, 16);
  if (g->nVScroll >= 0) guiResizeGadget(g->nVScroll, g->nLeft + g->nWidth, g->nTop, 16, g->nHeight);
}

}  // namespace

void MyGrid_Resize(int nCanvas, int x, int y, int w, int h) {
  tyMyGrid* g = MyGrid_Record(nCanvas);
  if (!g) return;
  if (x == MYGRID_IGNORE) x = g->nLeft;
  if (y == MYGRID_IGNORE) y = g->nTop;
  // The stored width is already without the bar, so only a newly given width is reduced: 300
  // becomes 284, while a width left alone stays as it is.
  if (w == MYGRID_IGNORE) w = g->nWidth;
  else if (g->nVScroll >= 0) w -= 16;
  if (h == MYGRID_IGNORE) h = g->nHeight;
  else if (g->nHScroll >= 0) h -= 16;
  g->nLeft = x;
  g->nTop = y;
  g->nWidth = w;
  g->nHeight = h;
  placeScrollBars(g);
  guiResizeGadget(g->nCanvas, x, y, w, h);
  _MyGrid_Draw(g);
  _MyGrid_AdjustScrolls(g);
}

void _MyGrid_ResizeEvent(int nCanvas) {
  tyMyGrid* g = MyGrid_Record(nCanvas);
  if (!g) return;
  g->nLeft = guiGadgetX(nCanvas);
  g->nTop = guiGadgetY(nCanvas);
  // The canvas is the cell area already (the bars lie beside it), so its
  // size is taken as it is.
  g->nWidth = guiGadgetWidth(nCanvas);
  g->nHeight = guiGadgetHeight(nCanvas);
  placeScrollBars(g);
  _MyGrid_Draw(g);
  _MyGrid_AdjustScrolls(g);
}

void MyGrid_NoRedraw(int nCanvas) {
  // A flag and not a count: after several calls, a single MyGrid_Redraw switches drawing on again.
  if (tyMyGrid* g = MyGrid_Record(nCanvas)) g->bNoRedraw = 1;
}

void MyGrid_Redraw(int nCanvas) {
  tyMyGrid* g = MyGrid_Record(nCanvas);
  if (!g) return;
  g->bNoRedraw = 0;
  _MyGrid_Draw(g);
}

int MyGrid_AddNewStyle(int nCanvas, int nRow, int nCol) {
  tyMyGrid* g = MyGrid_Record(nCanvas);
  if (!g || g->aStyle.empty()) return -1;
  // A copy of the default style as it is now; later changes to the default do not reach it. Adding
  // may move the whole list, which ends any reference got from _MyGrid_SelectStyle.
  g->aStyle.push_back(g->aStyle[0]);
  const int n = (int)g->aStyle.size() - 1;
  // With -1 for the row or the column the style is only created, and its number can be assigned
  // later.
  if (nRow != -1 && nCol != -1) MyGrid_AssignStyle(nCanvas, nRow, nCol, n);
  return n;
}

int MyGrid_AddStyle(int nCanvas, int nRow, int nCol) {
  return MyGrid_AddNewStyle(nCanvas, nRow, nCol);
}

namespace {

// The MyGrid_LastStyle_ functions change the style added last and so belong directly after
// MyGrid_AddNewStyle. If none has been added, they change the default style.
tyMyGridStyle* lastStyle(int nCanvas) {
  tyMyGrid* g = MyGrid_Record(nCanvas);
  return g && !g->aStyle.empty() ? &g->aStyle.back() : nullptr;
}

}  // namespace

void MyGrid_LastStyle_Align(int nCanvas, int nValue) {
  if (auto* s = lastStyle(nCanvas)) s->nAlign = nValue;
}
void MyGrid_LastStyle_BackColor(int nCanvas, int nValue) {
  if (auto* s = lastStyle(nCanvas)) s->nBackColor = nValue;
}
void MyGrid_LastStyle_Editable(int nCanvas, int nValue) {
  if (auto* s = lastStyle(nCanvas)) s->bEditable = nValue;
}
void MyGrid_LastStyle_Font(int nCanvas, int nFont) {
  if (auto* s = lastStyle(nCanvas)) s->nFont = nFont;
}
void MyGrid_LastStyle_CellType(int nCanvas, int nType) {
  if (auto* s = lastStyle(nCanvas)) s->nCellType = nType;
}

void MyGrid_SetColor(int nCanvas, int nCode, long long nColor) {
  tyMyGrid* g = MyGrid_Record(nCanvas);
  if (!g) return;
  switch (nCode) {
    case 0: g->nLineColor = (int)nColor; break;
    case 1: g->nOutsideColor = (int)nColor; break;
    case 2: g->nEditorColor = (int)nColor; break;
    case 3: g->nFocusColor = (int)nColor; break;
    // Kept in a wider type than the others: the value set at reset, 0x8BDCDCDC, is larger than a
    // 32-bit int can hold.
    case 4: g->nSelectionColor = nColor; break;
    default: break;
  }
}

int _MyGrid_BlockOfCell(tyMyGrid* g, int r, int c) {
  // MyGrid_MergeBlock refuses overlaps, so a cell is in one block at most and the first hit is the
  // answer.
  for (int i = 0; i < (int)g->aBlock.size(); ++i) {
    const auto& b = g->aBlock[i];
    if (r >= b.nRow1 && r <= b.nRow2 && c >= b.nCol1 && c <= b.nCol2) return i;
  }
  return -1;
}

int MyGrid_MergeBlock(int nCanvas, int r1, int c1, int r2, int c2) {
  tyMyGrid* g = MyGrid_Record(nCanvas);
  if (!g) return -1;
  // The corners may come in any order; blocks are stored from top left to bottom right, which the
  // range tests count on.
  if (r1 > r2) std::swap(r1, r2);
  if (c1 > c2) std::swap(c1, c2);
  if (r1 == r2 && c1 == c2) return -1;
  if (!inGrid(g, r1, c1) || !inGrid(g, r2, c2)) return -1;
  for (const auto& b : g->aBlock)
    if (r1 <= b.nRow2 && r2 >= b.nRow1 && c1 <= b.nCol2 && c2 >= b.nCol1) return -1;
  g->aBlock.push_back({r1, c1, r2, c2});
  // The number is a place in the list and changes when an earlier block is removed.
  return (int)g->aBlock.size() - 1;
}

void MyGrid_UnmergeBlock(int nCanvas, int nRow, int nCol) {
  tyMyGrid* g = MyGrid_Record(nCanvas);
  if (!g || !inGrid(g, nRow, nCol)) return;
  const int n = _MyGrid_BlockOfCell(g, nRow, nCol);
  // Any cell of the block will do to name it. The cells keep their texts.
  if (n >= 0) g->aBlock.erase(g->aBlock.begin() + n);
}

// --- Layout ---

void _MyGrid_AddVisibleRow(tyMyGrid* g, int nRow, int y, int h) {
  g->aVisRow.push_back({y, h, nRow});
  // The list and the map are filled together: the map leads from a row number to its place in the
  // list. _MyGrid_Layout must empty both at once, or the places would no longer fit.
  g->mVisRow[nRow] = (int)g->aVisRow.size() - 1;
}

void _MyGrid_AddVisibleCol(tyMyGrid* g, int nCol, int x, int w) {
  g->aVisCol.push_back({x, w, nCol});
  g->mVisCol[nCol] = (int)g->aVisCol.size() - 1;
}

namespace {

// One axis of the layout: rows (heights, top row) or columns.
void layoutAxis(const std::vector<int>& sizes, int nLast, int nFrozen, int& nFirst, int nExtent,
                const std::function<void(int, int, int)>& add) {
  // The header comes first even when hidden, so entry 0 of the layout is the header; the border
  // tests and dragBorder count on that.
  add(0, 0, sizes[0]);
  // nFirst is the grid's own first row or column and is corrected in place: out of the frozen
  // range, past hidden ones, and to 0 if nothing shown is left.
  if (nFirst <= nFrozen) nFirst = nFrozen + 1;
  while (nFirst <= nLast && sizes[nFirst] < 1) ++nFirst;
  if (nFirst > nLast) nFirst = 0;
  // Each cell starts on the last pixel of the one before, so the two share one border line. A
  // header and rows of 20 start at 0, 19 and 38.
  int pos = std::max(sizes[0] - 1, 0);
  // Ends with the first row that starts beyond the edge, so the last one laid out may be cut off.
  for (int i = 1; i <= nLast && pos < nExtent; ++i) {
    if (sizes[i] < 1) continue;
    // Rows scrolled out of view, between the frozen ones and the first in view.
    if (i > nFrozen && i < nFirst) continue;
    if (nFirst == 0 && i > nFrozen) break;
    add(i, pos, sizes[i]);
    pos += sizes[i] - 1;
  }
}

}  // namespace

// Works out what is visible and where, without drawing. Lookups by pixel and by row or column
// number read its result, so it must run again after a change of sizes or of the first row or
// column before they are used.
void _MyGrid_Layout(tyMyGrid* g) {
  g->aVisRow.clear();
  g->mVisRow.clear();
  g->aVisCol.clear();
  g->mVisCol.clear();
  layoutAxis(g->nRowHeight, g->nLastRow, g->nFrozenRows, g->nTopRow, g->nHeight,
             [g](int i, int p, int s) { _MyGrid_AddVisibleRow(g, i, p, s); });
  layoutAxis(g->nColWidth, g->nLastCol, g->nFrozenCols, g->nLeftCol, g->nWidth,
             [g](int i, int p, int s) { _MyGrid_AddVisibleCol(g, i, p, s); });
}

int _MyGrid_VisibleRowIndex(tyMyGrid* g, int nRow) {
  auto it = g->mVisRow.find(nRow);
  return it == g->mVisRow.end() ? -1 : it->second;
}

int _MyGrid_VisibleColIndex(tyMyGrid* g, int nCol) {
  auto it = g->mVisCol.find(nCol);
  return it == g->mVisCol.end() ? -1 : it->second;
}

int _MyGrid_VisibleRowAtY(tyMyGrid* g, int y) {
  // The shared border pixel counts for the earlier row. With a header at 0 and row 1 at 19, both
  // 20 high, y = 20 fits both and the header is found first. y = 0 belongs to none and gives -1.
  for (int i = 0; i < (int)g->aVisRow.size(); ++i)
    if (g->aVisRow[i].nPos < y && y <= g->aVisRow[i].nPos + g->aVisRow[i].nSize) return i;
  return -1;
}

int _MyGrid_VisibleColAtX(tyMyGrid* g, int x) {
  for (int i = 0; i < (int)g->aVisCol.size(); ++i)
    if (g->aVisCol[i].nPos < x && x <= g->aVisCol[i].nPos + g->aVisCol[i].nSize) return i;
  return -1;
}

int _MyGrid_RowAtY(tyMyGrid* g, int y) {
  const int i = _MyGrid_VisibleRowAtY(g, y);
  return i < 0 ? -1 : g->aVisRow[i].nIndex;
}

int _MyGrid_ColAtX(tyMyGrid* g, int x) {
  const int i = _MyGrid_VisibleColAtX(g, x);
  return i < 0 ? -1 : g->aVisCol[i].nIndex;
}

// Covers only the part of the range that is laid out, so rows scrolled away do not count. If
// nothing shows, the answer is false and rect keeps its old value.
bool _MyGrid_BlockRect(tyMyGrid* g, int r1, int c1, int r2, int c2, tyMyGridRect& rect) {
  if (r1 > r2) std::swap(r1, r2);
  if (c1 > c2) std::swap(c1, c2);
  auto span = [](const std::vector<tyMyGridVisible>& vis, int a, int b, int nExtent, int& p0, int& sum) {
    sum = 0;
    bool bFirst = true;
    for (const auto& v : vis) {
      if (v.nIndex < a || v.nIndex > b) continue;
      // The rectangle starts at the first laid-out row or column of the range, which need not be
      // the first of the range itself.
      if (bFirst) p0 = v.nPos, bFirst = false;
      sum += v.nSize - 1;
      if (p0 + sum > nExtent) break;
    }
  };
  int y0 = 0, x0 = 0, hs = 0, ws = 0;
  span(g->aVisRow, r1, r2, g->nHeight, y0, hs);
  span(g->aVisCol, c1, c2, g->nWidth, x0, ws);
  if (hs <= 0 || ws <= 0) return false;
  // The last border pixel is added back: two rows of 20 sum to 38 and are 39 high.
  rect = {x0, y0, ws + 1, hs + 1};
  return true;
}

// A block that has shrunk to the current cell alone is not a selection.
bool _MyGrid_HasBlock(const tyMyGrid* g) {
  return g->nBlockEndRow >= 1 && g->nBlockEndCol >= 1 &&
         !(g->nBlockEndRow == g->nCurRow && g->nBlockEndCol == g->nCurCol);
}

void _MyGrid_SelectionRect(tyMyGrid* g) {
  tyMyGridRect rc;
  if (_MyGrid_BlockRect(g, g->nCurRow, g->nCurCol, g->nBlockEndRow, g->nBlockEndCol, rc)) g->rSelection = rc;
  else g->rSelection = {};
}

// --- Scroll limits and bars ---

namespace {

// Finds how far one axis can be scrolled. With an extent of 200 and a header and 100 rows of 20,
// 181 pixels are left; nine rows take 171 and ten would take 190, so the last useful first row is
// 92.
void limitsAxis(const std::vector<int>& sizes, int nLast, int nFrozen, int nExtent, int& nFirstShown,
                int& nLastShown, int& nFirstScroll, int& nMaxFirst, int& nFirstInView) {
  nFirstShown = nLastShown = nFirstScroll = 0;
  // Only the rows at the two ends decide these, so a long grid is walked
  // from the start to its first shown row after the frozen ones and from
  // the end to its last shown row, not whole.
  for (int i = 1; i <= nLast && !nFirstScroll; ++i) {
    if (sizes[i] < 1) continue;
    if (!nFirstShown) nFirstShown = i;
    if (i > nFrozen) nFirstScroll = i;
  }
  for (int i = nLast; i >= 1 && !nLastShown; --i)
    if (sizes[i] >= 1) nLastShown = i;
  // If nothing can be scrolled, first and largest are the same and the view stays fixed.
  nMaxFirst = nFirstScroll;
  int avail = nExtent;
  if (sizes[0] > 0) avail -= sizes[0] - 1;
  for (int i = 1; i <= nFrozen && i <= nLast; ++i)
    if (sizes[i] > 0) avail -= sizes[i] - 1;
  if (avail > 0 && nFirstScroll > 0) {
    int sum = 0;
    for (int i = nLast; i >= nFirstScroll; --i) {
      if (sizes[i] < 1) continue;
      if (sum + sizes[i] - 1 > avail) break;
      sum += sizes[i] - 1;
      nMaxFirst = i;
    }
  }
  // The view is pulled back into its limits here, so a changed size or row count cannot leave it
  // past the end.
  if (nFirstInView < nFirstScroll) nFirstInView = nFirstScroll;
  if (nFirstInView > nMaxFirst) nFirstInView = nMaxFirst;
}

void adjustBar(int nBar, int nFirst, int nMax, int nPage, float& fScale, int& nMinPos, int& nMaxPos) {
  // A scroll bar's thumb covers a whole page, so its top position is the maximum less the page
  // plus 1. For 92 to be reachable with a page of 20, the maximum must be 111.
  int nMaximum = nPage + nMax - 1;
  fScale = 1.0f;
  nMinPos = nFirst;
  nMaxPos = nMax;
  // Above 10000 the bar works in scaled steps. From 1 to 50000 one step stands for 49999 / 9999,
  // about 5.0004 rows.
  if (nMax > 10000) {
    nMaximum = nPage + 9999;
    fScale = (float)(nMax - nFirst) / (float)(10000 - nFirst);
    nMaxPos = 10000;
  }
  // The scale and the end positions are worked out even without a bar; only the gadget calls are
  // left out.
  if (nBar < 0) return;
  guiSetGadgetAttribute(nBar, GUI_ATTR_PAGE, nPage);
  guiSetGadgetAttribute(nBar, GUI_ATTR_MINIMUM, nFirst);
  guiSetGadgetAttribute(nBar, GUI_ATTR_MAXIMUM, nMaximum);
}

int barPosition(int nFirstInView, int nFirst, int nMax, float fScale, int nMinPos, int nMaxPos) {
  // Both ends are matched exactly and not through the scale, since rounding could otherwise keep
  // the thumb just short of them.
  if (nFirst == nMax || nFirstInView == nFirst) return nMinPos;
  if (nFirstInView == nMax) return nMaxPos;
  return fScale == 0 ? 0 : (int)(nFirstInView / fScale);
}

}  // namespace

void _MyGrid_ScrollLimits(tyMyGrid* g) {
  limitsAxis(g->nRowHeight, g->nLastRow, g->nFrozenRows, g->nHeight, g->nFirstShownRow, g->nLastShownRow,
             g->nFirstScrollRow, g->nMaxTopRow, g->nTopRow);
  limitsAxis(g->nColWidth, g->nLastCol, g->nFrozenCols, g->nWidth, g->nFirstShownCol, g->nLastShownCol,
             g->nFirstScrollCol, g->nMaxLeftCol, g->nLeftCol);
}

// Has to follow any change of sizes, counts or frozen rows, because the moves, the keys and the
// scroll bars all read these limits. It sets the ranges of the bars; _MyGrid_SyncScrolls sets
// their thumbs.
void _MyGrid_AdjustScrolls(tyMyGrid* g) {
  _MyGrid_ScrollLimits(g);
  adjustBar(g->nVScroll, g->nFirstScrollRow, g->nMaxTopRow, g->nVPage, g->fVScale, g->nVMinPos, g->nVMaxPos);
  adjustBar(g->nHScroll, g->nFirstScrollCol, g->nMaxLeftCol, g->nHPage, g->fHScale, g->nHMinPos, g->nHMaxPos);
}

void _MyGrid_SyncScrolls(tyMyGrid* g) {
  if (g->nVScroll >= 0)
    guiSetGadgetState(g->nVScroll, barPosition(g->nTopRow, g->nFirstScrollRow, g->nMaxTopRow, g->fVScale,
                                               g->nVMinPos, g->nVMaxPos));
  if (g->nHScroll >= 0)
    guiSetGadgetState(g->nHScroll, barPosition(g->nLeftCol, g->nFirstScrollCol, g->nMaxLeftCol, g->fHScale,
                                               g->nHMinPos, g->nHMaxPos));
}

bool _MyGrid_ScrollFromBar(tyMyGrid* g, bool bHorizontal) {
  const int nBar = bHorizontal ? g->nHScroll : g->nVScroll;
  if (nBar < 0) return false;
  const std::vector<int>& sizes = bHorizontal ? g->nColWidth : g->nRowHeight;
  int& nView = bHorizontal ? g->nLeftCol : g->nTopRow;
  const int nFirst = bHorizontal ? g->nFirstScrollCol : g->nFirstScrollRow;
  const int nMax = bHorizontal ? g->nMaxLeftCol : g->nMaxTopRow;
  const float fScale = bHorizontal ? g->fHScale : g->fVScale;
  const int nMinPos = bHorizontal ? g->nHMinPos : g->nVMinPos;
  const int nMaxPos = bHorizontal ? g->nHMaxPos : g->nVMaxPos;
  const int nPos = guiGetGadgetState(nBar);
  // The reverse of barPosition, near but not exact between the ends. With 50000 rows, row 25000
  // puts the thumb at 4999, and reading 4999 back gives row 24997.
  int n = nPos <= nMinPos ? nFirst : nPos >= nMaxPos ? nMax : (int)std::lround(nPos * fScale);
  // std::clamp needs a lower bound that does not exceed the upper one, which the inner max
  // ensures.
  n = std::clamp(n, nFirst, std::max(nFirst, nMax));
  // A hidden target is passed in the direction of the scroll, so dragging the thumb back never
  // lands further on than asked, nor the other way round.
  if (n < nView) {
    while (n > nFirst && sizes[n] < 1) --n;
  } else if (n > nView) {
    while (n < nMax && sizes[n] < 1) ++n;
  }
  if (n == nView) return false;
  nView = n;
  return true;
}

// The event names only the bar, so the grid is found by comparing bar numbers.
void _MyGrid_HScrollEvent(int nScrollGadget) {
  for (auto& [c, g] : gGrids)
    if (g->nHScroll == nScrollGadget) {
      if (_MyGrid_ScrollFromBar(g.get(), true)) _MyGrid_Draw(g.get());
      return;
    }
}

void _MyGrid_VScrollEvent(int nScrollGadget) {
  for (auto& [c, g] : gGrids)
    if (g->nVScroll == nScrollGadget) {
      if (_MyGrid_ScrollFromBar(g.get(), false)) _MyGrid_Draw(g.get());
      return;
    }
}

bool MyGrid_DispatchEvent(int nKind, int nWindow, int nGadget, int nType) {
  if (nKind == GUI_EVENT_SIZE) {
    for (auto& [c, g] : gGrids)
      if (g->nWindow == nWindow) _MyGrid_ResizeEvent(c);
    // A new window size concerns the rest of the program too, so the event is not claimed. True is
    // returned only for a change of one of the grids' own scroll bars.
    return false;
  }
  if (nKind != GUI_EVENT_GADGET || nType != GUI_TYPE_CHANGE) return false;
  for (auto& [c, g] : gGrids) {
    if (g->nHScroll == nGadget) {
      _MyGrid_HScrollEvent(nGadget);
      return true;
    }
    if (g->nVScroll == nGadget) {
      _MyGrid_VScrollEvent(nGadget);
      return true;
    }
  }
  return false;
}

void _MyGrid_LoadListItems(tyMyGrid* g, int nStyle) {
  if (nStyle < 0 || nStyle >= (int)g->aStyle.size()) return;
  // The list is shared by all cells of the grid, so it is filled again only when a cell of another
  // style is opened or when it is empty.
  if (nStyle == g->nLoadedList && guiCountGadgetItems(g->nList) > 0) return;
  guiClearGadgetItems(g->nList);
  for (const auto& s : g->aStyle[nStyle].sItems) guiAddGadgetItem(g->nList, -1, s);
  g->nLoadedList = nStyle;
}
