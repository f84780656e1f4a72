// The own grid's interaction: moves, the selection block, resizing by drag,
// automatic fitting, the canvas event handler and the in-cell editor.
#include "ui/MyGrid.h"

#include "platform/gui/Gui.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The event carries only its kind, the window and the canvas. Which cell it concerns stays in the
// record, where the owner reads it through MyGrid_GetAttribute (14 and 15 for the changed cell, 16
// and 17 for the button, 18 and 19 for the cell left), so those fields must be set before the
// event is posted.
void postGridEvent(tyMyGrid* g, int nKind) {
  tyGuiEvent ev;
  ev.kind = nKind;
  ev.window = g->nWindow;
  ev.gadget = g->nCanvas;
  guiPostEvent(ev);
}

// Indexes without a range check: r must lie in 0..nLastRow and c in 0..nLastCol, with 0 standing
// for the headers.
std::string& cellText(tyMyGrid* g, int r, int c) { return g->aText[r][c]; }

// Has to run before the new text is stored, because it copies the text the cell still holds into
// sOldText.
void recordChange(tyMyGrid* g, int r, int c) {
  g->nChangedRow = r;
  g->nChangedCol = c;
  g->sOldText = cellText(g, r, c);
}

// Top row (left column) that brings index into view; one axis of the grid.
int firstFor(tyMyGrid* g, bool bRows, int n) {
  // Both maps come from the last _MyGrid_Layout, so the answer is right only while that layout
  // matches the present sizes and first row.
  const auto& vis = bRows ? g->aVisRow : g->aVisCol;
  const auto& map = bRows ? g->mVisRow : g->mVisCol;
  const std::vector<int>& sizes = bRows ? g->nRowHeight : g->nColWidth;
  const int nFrozen = bRows ? g->nFrozenRows : g->nFrozenCols;
  const int nExtent = bRows ? g->nHeight : g->nWidth;
  const int nView = bRows ? g->nTopRow : g->nLeftCol;
  const int nMax = bRows ? g->nMaxTopRow : g->nMaxLeftCol;
  const int nFirstScroll = bRows ? g->nFirstScrollRow : g->nFirstScrollCol;
  auto it = map.find(n);
  if (it != map.end()) {
    const auto& v = vis[it->second];
    // A cell that is laid out but cut off at the far edge is brought in by one step, and the view
    // stays put once it has reached its largest first row. A fully visible cell leaves the view
    // alone.
    if (v.nPos + v.nSize > nExtent && nView < nMax) return nView + 1;
    return nView;
  }
  if (n > nView) {
    // Neighbouring cells share a border pixel, so a row of 20 adds 19 to the running height.
    // Hidden (-1) and collapsed (0) rows add nothing.
    auto part = [&](int i) { return sizes[i] >= 1 ? sizes[i] - 1 : 0; };
    // Going down, the target becomes the last full row. With a height of 200, a header and rows of
    // 20, nothing frozen and n = 30, the sum starts at 19 + 19 = 38. Eight more rows fit (38 + 8 *
    // 19 = 190), so the answer is 22 and rows 22 to 30 show.
    int sum = part(0) + part(n);
    for (int i = 1; i <= nFrozen; ++i) sum += part(i);
    int result = n;
    // Upwards to the first row after the frozen ones: those are counted
    // already, and the view never starts among them.
    for (int i = n - 1; i > nFrozen; --i) {
      if (sizes[i] < 1) continue;
      if (sum + sizes[i] > nExtent) break;
      sum += sizes[i] - 1;
      result = i;
    }
    return result;
  }
  // A target before the view becomes the first row itself. A frozen one cannot, so the view then
  // goes back to the first scrollable row.
  return n < nFirstScroll ? nFirstScroll : n;
}

// Ends a selection block before a new one starts or a plain move.
void dropBlock(tyMyGrid* g) {
  // An end of 0 means that there is no block; _MyGrid_HasBlock asks for at least 1 on both axes.
  g->nBlockEndRow = g->nBlockEndCol = 0;
  g->rSelection = {};
}

// r and c are filled in even when the answer is false. leftMoveHeld relies on that to tell a
// column title (r = 0), a row header (c = 0) and the corner apart.
bool overDataCell(tyMyGrid* g, int x, int y, int& r, int& c) {
  r = _MyGrid_RowAtY(g, y);
  c = _MyGrid_ColAtX(g, x);
  return r >= 1 && c >= 1;
}

// rSelection is in canvas pixels and half open: the pixel at x + w no longer belongs to it.
bool insideSelection(tyMyGrid* g, int x, int y) {
  const auto& s = g->rSelection;
  return _MyGrid_HasBlock(g) && x >= s.x && x < s.x + s.w && y >= s.y && y < s.y + s.h;
}

// The selected cell changes and the owner hears of it. Plain moves leave the
// selected cell behind unreported; going back to it makes it current again
// (what is typed next lands there) without a second report.
void selectCell(tyMyGrid* g, int r, int c) {
  if (r == g->nSelRow && c == g->nSelCol) {
    if (r != g->nCurRow || c != g->nCurCol) MyGrid_ShowCell(g->nCanvas, r, c, true);
    return;
  }
  // The cell being left is noted before either event goes out, since the owner reads it from the
  // record when it handles MYGRID_EVENT_LEFT.
  g->nPrevRow = g->nSelRow;
  g->nPrevCol = g->nSelCol;
  g->nSelRow = r;
  g->nSelCol = c;
  // Without an earlier selected data cell there is nothing to leave, so only the selection is
  // reported.
  if (g->nPrevRow >= 1 && g->nPrevCol >= 1) postGridEvent(g, MYGRID_EVENT_LEFT);
  // Comes before the second event so that attributes 0 and 1 already name the new cell when the
  // owner hears of it. A hidden cell is refused here and the current cell then stays where it was.
  MyGrid_ShowCell(g->nCanvas, r, c, true);
  postGridEvent(g, MYGRID_EVENT_SELECTED);
}

}  // namespace

// --- Neighbours ---

namespace {

// The nearest data row (column) before or after a cell with a size of at
// least 1, searched from beyond the cell's merged block when bBlocks is set.
int neighbour(tyMyGrid* g, bool bRows, bool bForward, int nRow, int nCol, bool bBlocks) {
  int n = bRows ? nRow : nCol;
  if (bBlocks) {
    const int b = _MyGrid_BlockOfCell(g, nRow, nCol);
    if (b >= 0) {
      const auto& k = g->aBlock[b];
      // The search starts at the block's far edge, so one step leaves a merged block. From row 3
      // of a block over rows 3 to 5, forward begins at row 6 and backward at row 2.
      n = bRows ? (bForward ? k.nRow2 : k.nRow1) : (bForward ? k.nCol2 : k.nCol1);
    }
  }
  const std::vector<int>& sizes = bRows ? g->nRowHeight : g->nColWidth;
  const int nLast = bRows ? g->nLastRow : g->nLastCol;
  if (bForward) {
    // Starting at 1 or later keeps the header out of the result; the backward search stops at 1
    // for the same reason.
    for (int i = std::max(n + 1, 1); i <= nLast; ++i)
      if (sizes[i] >= 1) return i;
  } else {
    for (int i = n - 1; i >= 1; --i)
      if (sizes[i] >= 1) return i;
  }
  // No shown neighbour on that side. moveAxis takes this as the end of its walk.
  return -1;
}

}  // namespace

int _MyGrid_PrevRow(tyMyGrid* g, int nRow, int nCol, bool bBlocks) {
  return neighbour(g, true, false, nRow, nCol, bBlocks);
}

int _MyGrid_NextRow(tyMyGrid* g, int nRow, int nCol, bool bBlocks) {
  return neighbour(g, true, true, nRow, nCol, bBlocks);
}

int _MyGrid_PrevCol(tyMyGrid* g, int nRow, int nCol, bool bBlocks) {
  return neighbour(g, false, false, nRow, nCol, bBlocks);
}

int _MyGrid_NextCol(tyMyGrid* g, int nRow, int nCol, bool bBlocks) {
  return neighbour(g, false, true, nRow, nCol, bBlocks);
}

int _MyGrid_TopRowFor(tyMyGrid* g, int nRow) {
  return firstFor(g, true, nRow);
}
int _MyGrid_LeftColFor(tyMyGrid* g, int nCol) {
  return firstFor(g, false, nCol);
}

// --- Moves ---

namespace {

// One move along an axis; bForward: down or right.
bool moveAxis(tyMyGrid* g, bool bRows, bool bForward, int n, int nMode) {
  // Mode 0 moves the current cell, 1 only scrolls the view and 2 moves the far end of the
  // selection block. In mode 2 without a block, one is first started on the current cell, which
  // becomes its fixed corner. True means that the caller has to redraw the whole grid; false means
  // that nothing moved or that the focus has been redrawn already.
  if (nMode == 2 && !_MyGrid_HasBlock(g)) _MyGrid_SetSelection(g, -1, -1, -1, -1);
  int& nCur = bRows ? g->nCurRow : g->nCurCol;
  int& nView = bRows ? g->nTopRow : g->nLeftCol;
  int& nEnd = bRows ? g->nBlockEndRow : g->nBlockEndCol;
  int start, limit;
  if (nMode == 1) {
    // Scrolling back stops at the first scrollable row or column: the view
    // never starts among the frozen ones.
    start = nView;
    limit = bForward ? (bRows ? g->nMaxTopRow : g->nMaxLeftCol) : (bRows ? g->nFirstScrollRow : g->nFirstScrollCol);
  } else {
    start = nMode == 2 ? nEnd : nCur;
    // These limits include the frozen rows and columns: the current cell and the block's end may
    // enter them, though the view may not start there.
    limit = bForward ? (bRows ? g->nLastShownRow : g->nLastShownCol) : (bRows ? g->nFirstShownRow : g->nFirstShownCol);
  }
  if (n <= 0 || (bForward ? start >= limit : start <= limit)) return false;
  int pos = start;
  // Only a plain move jumps over merged blocks as a whole. Scrolling and extending count single
  // rows and columns.
  const bool bBlocks = nMode == 0;
  for (int i = 0; i < n; ++i) {
    int next;
    if (bRows) next = bForward ? _MyGrid_NextRow(g, pos, g->nCurCol, bBlocks) : _MyGrid_PrevRow(g, pos, g->nCurCol, bBlocks);
    else next = bForward ? _MyGrid_NextCol(g, g->nCurRow, pos, bBlocks) : _MyGrid_PrevCol(g, g->nCurRow, pos, bBlocks);
    // Running out of neighbours ends the walk at the last one reached, so a step count larger than
    // the grid goes to its edge. The Ctrl+Shift keys use this by passing nLastRow or nLastCol.
    if (next <= 0) break;
    pos = next;
  }
  if (pos == start) return false;
  if (nMode == 1) {
    // The steps may pass the largest first row; the view never goes beyond it.
    if (bForward) pos = std::min(pos, limit);
    if (pos == nView) return false;
    nView = pos;
    return true;
  }
  if (nMode == 2) {
    nEnd = pos;
    // The view follows the block's moving end, while the current cell stays behind as the anchor.
    nView = firstFor(g, bRows, pos);
    return true;
  }
  const int nFirst = firstFor(g, bRows, pos);
  if (nFirst == nView) {
    // nCur still holds the old place here, because _MyGrid_MoveFocus needs it to redraw the cell
    // that loses the focus. If the view need not scroll, those two cells are all that gets drawn.
    if (bRows) _MyGrid_MoveFocus(g, pos, g->nCurCol);
    else _MyGrid_MoveFocus(g, g->nCurRow, pos);
    return false;
  }
  nView = nFirst;
  nCur = pos;
  return true;
}

// Public moves draw at once, while the _MyGrid_Move functions leave that to their caller so that
// several moves can share one redraw. An unknown canvas is ignored and the result is 0 in every
// case.
int publicMove(int nCanvas, bool bRows, bool bForward, int n, int nMode) {
  tyMyGrid* g = MyGrid_Record(nCanvas);
  if (g && moveAxis(g, bRows, bForward, n, nMode)) _MyGrid_Draw(g);
  return 0;
}

}  // namespace

bool _MyGrid_MoveUp(tyMyGrid* g, int n, int nMode) {
  return moveAxis(g, true, false, n, nMode);
}
bool _MyGrid_MoveDown(tyMyGrid* g, int n, int nMode) {
  return moveAxis(g, true, true, n, nMode);
}
bool _MyGrid_MoveLeft(tyMyGrid* g, int n, int nMode) {
  return moveAxis(g, false, false, n, nMode);
}
bool _MyGrid_MoveRight(tyMyGrid* g, int n, int nMode) {
  return moveAxis(g, false, true, n, nMode);
}
int MyGrid_MoveUp(int nCanvas, int n, int nMode) {
  return publicMove(nCanvas, true, false, n, nMode);
}
int MyGrid_MoveDown(int nCanvas, int n, int nMode) {
  return publicMove(nCanvas, true, true, n, nMode);
}
int MyGrid_MoveLeft(int nCanvas, int n, int nMode) {
  return publicMove(nCanvas, false, false, n, nMode);
}
int MyGrid_MoveRight(int nCanvas, int n, int nMode) {
  return publicMove(nCanvas, false, true, n, nMode);
}

void _MyGrid_MoveFocus(tyMyGrid* g, int nRow, int nCol) {
  // If drawing cannot start, the current cell does not change either, so the record and the
  // picture stay in step.
  if (!guiStartDrawingCanvas(g->nCanvas)) return;
  // The old cell is drawn again first, which removes the focus from it; the fields change only
  // after that.
  _MyGrid_DrawCellOrBlock(g, g->nCurRow, g->nCurCol);
  g->nCurRow = nRow;
  g->nCurCol = nCol;
  _MyGrid_DrawFocus(g);
  guiStopDrawing();
}

// Scrolls just as far as needed to show the cell. False is returned for a cell outside the grid or
// in a hidden or collapsed row or column, and callers use that to skip opening an editor there.
bool MyGrid_ShowCell(int nCanvas, int nRow, int nCol, bool bMakeCurrent) {
  tyMyGrid* g = MyGrid_Record(nCanvas);
  if (!g || nRow < 0 || nRow > g->nLastRow || nCol < 0 || nCol > g->nLastCol) return false;
  if (g->nRowHeight[nRow] < 1 || g->nColWidth[nCol] < 1) return false;
  const int t = _MyGrid_TopRowFor(g, nRow), l = _MyGrid_LeftColFor(g, nCol);
  if (t != g->nTopRow || l != g->nLeftCol) {
    g->nTopRow = t;
    g->nLeftCol = l;
    // Set before the full redraw so that the focus appears on the new cell at once. When the view
    // stays, _MyGrid_MoveFocus makes the change itself.
    if (bMakeCurrent) {
      g->nCurRow = nRow;
      g->nCurCol = nCol;
    }
    _MyGrid_Draw(g);
  } else if (bMakeCurrent) {
    _MyGrid_MoveFocus(g, nRow, nCol);
  }
  return true;
}

// --- Selection block ---

int _MyGrid_SetSelection(tyMyGrid* g, int r1, int c1, int r2, int c2) {
  // -1 stands for the current cell's row or column, so four times -1 starts a block on the current
  // cell alone. _MyGrid_HasBlock does not count that as a block until its end moves away.
  if (r1 == -1) r1 = g->nCurRow;
  if (c1 == -1) c1 = g->nCurCol;
  if (r2 == -1) r2 = g->nCurRow;
  if (c2 == -1) c2 = g->nCurCol;
  // The old block goes before the corners are checked: a call refused with 1 still leaves the grid
  // without a selection.
  dropBlock(g);
  auto in = [g](int r, int c) { return r >= 0 && r <= g->nLastRow && c >= 0 && c <= g->nLastCol; };
  if (!in(r1, c1) || !in(r2, c2)) return 1;
  // The first corner becomes the current cell, for a block is kept as the current cell plus its
  // opposite end. The corners need not be in order.
  g->nCurRow = r1;
  g->nCurCol = c1;
  g->nBlockEndRow = r2;
  g->nBlockEndCol = c2;
  _MyGrid_SelectionRect(g);
  return 0;
}

void MyGrid_ClearBlock(int nCanvas) {
  tyMyGrid* g = MyGrid_Record(nCanvas);
  if (!g) return;
  // Asked before the block is dropped, since afterwards there is nothing left to ask. A grid
  // without a block is spared the redraw.
  const bool bHad = _MyGrid_HasBlock(g);
  dropBlock(g);
  if (bHad) _MyGrid_Draw(g);
}

bool _MyGrid_ExtendBlock_XY(tyMyGrid* g, int x, int y) {
  // A pointer dragged outside the grid scrolls it and takes the block's end along, by one row when
  // near and by ten when further away. With a height of 200, y = 215 moves one row and y = 240
  // moves ten. Sideways the faster pace starts after 40 pixels.
  if (y < 0) _MyGrid_MoveUp(g, y < -30 ? 10 : 1, 2);
  else if (y > g->nHeight) _MyGrid_MoveDown(g, y > g->nHeight + 30 ? 10 : 1, 2);
  if (x < 0) _MyGrid_MoveLeft(g, x < -40 ? 10 : 1, 2);
  else if (x > g->nWidth) _MyGrid_MoveRight(g, x > g->nWidth + 40 ? 10 : 1, 2);
  // The moves may have changed the first row or column, and the lookups below read the layout, so
  // it is built again first.
  _MyGrid_Layout(g);
  const int r = _MyGrid_RowAtY(g, y), c = _MyGrid_ColAtX(g, x);
  if (r == g->nBlockEndRow && c == g->nBlockEndCol) return false;
  if (c >= 1 && c != g->nBlockEndCol) {
    const int d = c - g->nBlockEndCol;
    if (d > 0) _MyGrid_MoveRight(g, d, 2);
    else _MyGrid_MoveLeft(g, -d, 2);
    // d also counts hidden columns, which the steps skip, so the walk can end further on. From
    // column 2 to 5 with 4 hidden, three steps reach 6; the end is then set to the column under
    // the pointer. Rows are handled the same way below.
    g->nBlockEndCol = c;
  }
  if (r >= 1 && r != g->nBlockEndRow) {
    const int d = r - g->nBlockEndRow;
    if (d > 0) _MyGrid_MoveDown(g, d, 2);
    else _MyGrid_MoveUp(g, -d, 2);
    g->nBlockEndRow = r;
  }
  return true;
}

// --- Borders, cursor, resizing ---

namespace {

// The first laid-out row or column whose far edge lies within 6 pixels of
// the point. A hidden header, laid out though it takes no place, has no
// edge: dragged, it would come into view.
int borderNear(const std::vector<tyMyGridVisible>& vis, int nAt) {
  // The result is a place in the layout, not a row or column number. Where two edges lie within
  // reach, the left or upper one wins: with edges at 100 and 108, a point at 104 takes the first.
  for (int i = 0; i < (int)vis.size(); ++i)
    if (vis[i].nSize >= 0 && std::abs(vis[i].nPos + vis[i].nSize - nAt) <= 6) return i;
  return -1;
}

}  // namespace

int _MyGrid_ColBorderAt(tyMyGrid* g, int x, int y) {
  // Column borders can be grabbed only in the header row. A hidden header has size -1, which puts
  // its lower edge at -1, so no point on the canvas qualifies.
  if (g->aVisRow.empty() || y > g->aVisRow[0].nPos + g->aVisRow[0].nSize) return -1;
  return borderNear(g->aVisCol, x);
}

int _MyGrid_RowBorderAt(tyMyGrid* g, int x, int y) {
  if (g->aVisCol.empty() || x > g->aVisCol[0].nPos + g->aVisCol[0].nSize) return -1;
  return borderNear(g->aVisRow, y);
}

void _MyGrid_SetMouseCursor(tyMyGrid* g, int x, int y) {
  g->nCanvasOffsetX = guiGadgetX(g->nCanvas);
  g->nCanvasOffsetY = guiGadgetY(g->nCanvas);
  int nCursor = GUI_CURSOR_DEFAULT;
  int r = -1, c = -1;
  if (_MyGrid_ColBorderAt(g, x, y) >= 0) nCursor = GUI_CURSOR_LEFTRIGHT;
  else if (_MyGrid_RowBorderAt(g, x, y) >= 0) nCursor = GUI_CURSOR_UPDOWN;
  else if (overDataCell(g, x, y, r, c)) {
    const tyMyGridStyle& st = _MyGrid_SelectStyle(g, r, c);
    // The text cursor marks cells that open the edit field: editable ones of cell type 0.
    if (st.bEditable && st.nCellType == 0) nCursor = GUI_CURSOR_IBEAM;
  }
  // The cursor is set only when it changes, but nCursor is kept up to date, since dragBorder
  // checks it to confirm that a border was being dragged.
  if (nCursor != g->nCursor) guiSetGadgetCursor(g->nCanvas, nCursor);
  g->nCursor = nCursor;
}

namespace {

// A border drag on one axis: columns from the header row, rows from the
// header column. False when the press and release do not make one.
bool dragBorder(tyMyGrid* g, bool bRows, int x, int y) {
  const int i = bRows ? _MyGrid_RowBorderAt(g, g->nPressX, g->nPressY) : _MyGrid_ColBorderAt(g, g->nPressX, g->nPressY);
  const auto& across = bRows ? g->aVisCol : g->aVisRow;   // the header that must hold the release
  const int q = bRows ? x : y;
  // The release has to lie within the header as well; letting go over the data cells leaves the
  // size as it was.
  if (i < 0 || across.empty() || q < across[0].nPos || q >= across[0].nPos + across[0].nSize) return false;
  if (g->nCursor != (bRows ? GUI_CURSOR_UPDOWN : GUI_CURSOR_LEFTRIGHT)) return false;
  const auto& v = (bRows ? g->aVisRow : g->aVisCol)[i];
  std::vector<int>& sizes = bRows ? g->nRowHeight : g->nColWidth;
  const int press = bRows ? g->nPressY : g->nPressX;
  int n = v.nIndex;
  // Pressed just beyond the edge: the collapsed one that follows opens.
  if (press > v.nPos + v.nSize) {
    for (int k = n + 1; k < (int)sizes.size(); ++k) {
      // Hidden ones are passed over. Only the first one after them counts, and it is taken only if
      // collapsed.
      if (sizes[k] == -1) continue;
      if (sizes[k] == 0) n = k;
      break;
    }
  }
  // The size grows by the distance dragged: 60 pressed at 118 and released at 140 gives 82. It is
  // held at 0 because -1 would mean hidden, and a hidden column cannot be pulled open by its
  // border.
  const int size = std::max(sizes[n] + (bRows ? y : x) - press, 0);
  if (bRows) _MyGrid_SetRowHeight(g, n, size, true);
  else _MyGrid_SetColWidth(g, n, size, true);
  return true;
}

}  // namespace

void _MyGrid_ResizeByDrag(tyMyGrid* g, int x, int y) {
  // A click that does not move is no drag.
  if (x == g->nPressX && y == g->nPressY) return;
  // Columns are tried first, so near the corner, where both borders may be in reach, the column
  // border has precedence.
  if (!dragBorder(g, false, x, y)) dragBorder(g, true, x, y);
}

namespace {

// Fits widths (bRows false) or heights to the texts.
int autoFit(int nCanvas, bool bRows, int n) {
  tyMyGrid* g = MyGrid_Record(nCanvas);
  if (!g) return 1;
  const int nLast = bRows ? g->nLastRow : g->nLastCol;
  int from = n, to = n;
  if (n == MYGRID_ALL_DATA) from = 1, to = nLast;
  else if (n == MYGRID_ALL) from = 0, to = nLast;
  else if (n < 0 || n > nLast) return 1;
  // Texts are measured with the canvas's drawing fonts, so drawing must have been started. If it
  // cannot be, nothing is fitted and the call still answers 0.
  if (!guiStartDrawingCanvas(g->nCanvas)) return 0;
  bool bChanged = false;
  for (int i = from; i <= to; ++i) {
    const int cur = bRows ? g->nRowHeight[i] : g->nColWidth[i];
    // Hidden rows and columns stay hidden. Collapsed ones are fitted and may open again.
    if (cur == -1) continue;
    int best = 0;
    const int nOther = bRows ? g->nLastCol : g->nLastRow;
    // The header cell at k = 0 is measured too, so a title also gets room.
    for (int k = 0; k <= nOther; ++k) {
      const int r = bRows ? i : k, c = bRows ? k : i;
      const std::string& s = cellText(g, r, c);
      if (s.empty()) continue;
      const tyMyGridStyle& st = _MyGrid_SelectStyle(g, r, c);
      if (guiIsFont(st.nFont)) guiDrawingFont(st.nFont);
      // A column is never fitted wider than the grid: no more of a text is
      // measured than could show in that width.
      best = std::max(best, bRows ? guiTextHeight(s)
                                  : guiTextWidth(std::string(guiFirstChars(s, (size_t)std::max(g->nWidth, 0) + 1))));
    }
    // Leaves room around the text. Without any text, a row becomes 4 high and a column 8 wide.
    int want = best + (bRows ? 4 : 8);
    if (want == cur) continue;
    // One fitted row or column takes at most nine tenths of the grid: 450 in a grid 500 wide.
    want = std::min(want, (int)std::lround(0.9 * (bRows ? g->nHeight : g->nWidth)));
    if (bRows) _MyGrid_SetRowHeight(g, i, want, true);
    else _MyGrid_SetColWidth(g, i, want, true);
    bChanged = true;
  }
  guiStopDrawing();
  if (bChanged) _MyGrid_Draw(g);
  return 0;
}

}  // namespace

int MyGrid_AutoWidth(int nCanvas, int nCol) {
  return autoFit(nCanvas, false, nCol);
}
int MyGrid_AutoHeight(int nCanvas, int nRow) {
  return autoFit(nCanvas, true, nRow);
}

// --- The canvas's events ---

namespace {

// The moves stand to the right of |=, which runs them even if bDraw is already true. With || the
// second move of Ctrl+Shift+Home would be skipped after a successful first one.
void shiftKey(tyMyGrid* g, int key, bool bCtrl, bool& bDraw) {
  if (bCtrl) {
    switch (key) {
      case MYGRID_VK_LEFT: bDraw |= _MyGrid_MoveLeft(g, g->nLastCol, 2); break;
      case MYGRID_VK_RIGHT: bDraw |= _MyGrid_MoveRight(g, g->nLastCol, 2); break;
      case MYGRID_VK_UP: bDraw |= _MyGrid_MoveUp(g, g->nLastRow, 2); break;
      case MYGRID_VK_DOWN: bDraw |= _MyGrid_MoveDown(g, g->nLastRow, 2); break;
      case MYGRID_VK_HOME:
        bDraw |= _MyGrid_MoveUp(g, g->nLastRow, 2);
        bDraw |= _MyGrid_MoveLeft(g, g->nLastCol, 2);
        break;
      case MYGRID_VK_END:
        bDraw |= _MyGrid_MoveDown(g, g->nLastRow, 2);
        bDraw |= _MyGrid_MoveRight(g, g->nLastCol, 2);
        break;
      default: break;
    }
    return;
  }
  switch (key) {
    case MYGRID_VK_LEFT: bDraw |= _MyGrid_MoveLeft(g, 1, 2); break;
    case MYGRID_VK_RIGHT: bDraw |= _MyGrid_MoveRight(g, 1, 2); break;
    case MYGRID_VK_UP: bDraw |= _MyGrid_MoveUp(g, 1, 2); break;
    case MYGRID_VK_DOWN: bDraw |= _MyGrid_MoveDown(g, 1, 2); break;
    case MYGRID_VK_PRIOR: bDraw |= _MyGrid_MoveUp(g, g->nVPage, 2); break;
    case MYGRID_VK_NEXT: bDraw |= _MyGrid_MoveDown(g, g->nVPage, 2); break;
    default: break;
  }
}

void ctrlKey(tyMyGrid* g, int key) {
  int r = -1, c = -1;
  switch (key) {
    // These jumps go through selectCell and so report the selection, unlike the plain arrow moves.
    // To the left and upwards they stop at the first scrollable cell, not at the frozen ones.
    case MYGRID_VK_LEFT: r = g->nCurRow, c = g->nFirstScrollCol; break;
    case MYGRID_VK_RIGHT: r = g->nCurRow, c = g->nLastShownCol; break;
    case MYGRID_VK_UP: r = g->nFirstScrollRow, c = g->nCurCol; break;
    case MYGRID_VK_DOWN: r = g->nLastShownRow, c = g->nCurCol; break;
    case MYGRID_VK_HOME: r = g->nFirstScrollRow, c = g->nFirstScrollCol; break;
    case MYGRID_VK_END: r = g->nLastShownRow, c = g->nLastShownCol; break;
    default: return;
  }
  selectCell(g, r, c);
}

void plainKey(tyMyGrid* g, int key, bool& bDraw) {
  MyGrid_ClearBlock(g->nCanvas);
  switch (key) {
    case MYGRID_VK_LEFT: bDraw |= _MyGrid_MoveLeft(g, 1, 0); break;
    case MYGRID_VK_RIGHT:
    case MYGRID_VK_TAB: bDraw |= _MyGrid_MoveRight(g, 1, 0); break;
    case MYGRID_VK_UP: bDraw |= _MyGrid_MoveUp(g, 1, 0); break;
    case MYGRID_VK_DOWN: bDraw |= _MyGrid_MoveDown(g, 1, 0); break;
    case MYGRID_VK_PRIOR: bDraw |= _MyGrid_MoveUp(g, g->nVPage, 0); break;
    case MYGRID_VK_NEXT: bDraw |= _MyGrid_MoveDown(g, g->nVPage, 0); break;
    case MYGRID_VK_DELETE:
    case MYGRID_VK_BACK:
      if (_MyGrid_SelectStyle(g, g->nCurRow, g->nCurCol).bEditable) {
        // The old text is noted first, then the cell is emptied, and only then is the owner told.
        recordChange(g, g->nCurRow, g->nCurCol);
        cellText(g, g->nCurRow, g->nCurCol) = "";
        postGridEvent(g, MYGRID_EVENT_CHANGED);
        _MyGrid_DrawCurrentCell(g);
      }
      break;
    case MYGRID_VK_RETURN:
      // The cell is scrolled into view first, because _MyGrid_ManageEdit takes the editor's place
      // from the layout and gives up on a cell that is not in it.
      if (MyGrid_ShowCell(g->nCanvas, g->nCurRow, g->nCurCol, false)) bDraw |= _MyGrid_ManageEdit(g, "", true, false);
      break;
    default: break;
  }
}

// Turns one code point into UTF-8 bytes, six bits to each byte after the first. 0xE9 becomes C3
// A9, and 0x20AC becomes E2 82 AC.
std::string utf8(int cp) {
  std::string s;
  if (cp < 0x80) s += (char)cp;
  else if (cp < 0x800) s += (char)(0xC0 | (cp >> 6)), s += (char)(0x80 | (cp & 0x3F));
  else if (cp < 0x10000)
    s += (char)(0xE0 | (cp >> 12)), s += (char)(0x80 | ((cp >> 6) & 0x3F)), s += (char)(0x80 | (cp & 0x3F));
  else
    s += (char)(0xF0 | (cp >> 18)), s += (char)(0x80 | ((cp >> 12) & 0x3F)),
        s += (char)(0x80 | ((cp >> 6) & 0x3F)), s += (char)(0x80 | (cp & 0x3F));
  return s;
}

// The column whose title a drag that began on another column's title ends
// on, for an owner that reorders its columns; -1 for any other drag.
int droppedOnColumnTitle(tyMyGrid* g, int x, int y, int& nFromCol) {
  if (!g->fnColumnDropped || g->nPressRow != 0 || _MyGrid_RowAtY(g, y) != 0) return -1;
  // Filled in even if the result is -1, so the caller must look at the result first.
  nFromCol = g->nPressCol;
  const int nToCol = _MyGrid_ColAtX(g, x);
  return nFromCol >= 1 && nToCol >= 1 && nToCol != nFromCol ? nToCol : -1;
}

void leftMoveHeld(tyMyGrid* g, int x, int y, bool& bDraw) {
  int r = -1, c = -1;
  // nMouseMode is 0 until the drag shows what it is, then 1 for a border or 2 for a selection. It
  // stays fixed for the rest of the drag, wherever the pointer goes.
  if (g->nMouseMode == 0) {
    if (overDataCell(g, x, y, r, c)) {
      // A block starts only when the pointer reaches another cell than the one pressed, so a
      // slightly shaky click remains a click. The button press has already made the pressed cell
      // current, which makes it the block's anchor.
      if (g->nPressRow >= 0 && g->nPressCol >= 0 && (g->nPressRow != r || g->nPressCol != c)) {
        g->nMouseMode = 2;
        _MyGrid_SetSelection(g, -1, -1, -1, -1);
      }
      return;
    }
    // Borders are tested before titles; otherwise a drag on a border in the header would select
    // the column.
    if (_MyGrid_ColBorderAt(g, x, y) >= 0 || _MyGrid_RowBorderAt(g, x, y) >= 0) {
      g->nMouseMode = 1;
      return;
    }
    if (r == 0 && c >= 1) {
      g->nMouseMode = 2;
      // Takes the whole column from the first shown row, frozen ones included, and makes its top
      // cell the current one.
      _MyGrid_SetSelection(g, g->nFirstShownRow, c, g->nLastShownRow, c);
      bDraw = true;
    } else if (c == 0 && r >= 1) {
      g->nMouseMode = 2;
      _MyGrid_SetSelection(g, r, g->nFirstShownCol, r, g->nLastShownCol);
      bDraw = true;
    } else if (r == 0 && c == 0) {
      g->nMouseMode = 2;
      _MyGrid_SetSelection(g, g->nFirstShownRow, g->nFirstShownCol, g->nLastShownRow, g->nLastShownCol);
      bDraw = true;
    }
  } else if (g->nMouseMode == 2) {
    bDraw |= _MyGrid_ExtendBlock_XY(g, x, y);
  }
}

}  // namespace

void MyGrid_ManageEvent(int nCanvas, int nEventType) {
  tyMyGrid* g = MyGrid_Record(nCanvas);
  if (!g) return;
  const int x = guiCanvasMouseX(nCanvas), y = guiCanvasMouseY(nCanvas);
  const int mods = guiCanvasModifiers(nCanvas);
  const bool bShift = mods & GUI_MOD_SHIFT, bCtrl = mods & GUI_MOD_CTRL;
  bool bDraw = false;
  int r = -1, c = -1;
  int nDropFrom = -1, nDropTo = -1;
  switch (nEventType) {
    case GUI_TYPE_KEY_DOWN: {
      const int key = guiCanvasKey(nCanvas);
      if (bShift) shiftKey(g, key, bCtrl, bDraw);
      else if (bCtrl) ctrlKey(g, key);
      else plainKey(g, key, bDraw);
      break;
    }
    case GUI_TYPE_INPUT: {
      const int ch = guiCanvasInput(nCanvas);
      // Control characters are left to the key-down case, and characters typed with Ctrl held do
      // not open an editor.
      if (ch < 32 || bCtrl) break;
      MyGrid_ClearBlock(nCanvas);
      if (MyGrid_ShowCell(nCanvas, g->nCurRow, g->nCurCol, true)) bDraw |= _MyGrid_ManageEdit(g, utf8(ch), false, false);
      break;
    }
    case GUI_TYPE_FOCUS:
      if (overDataCell(g, x, y, r, c)) {
        if (!insideSelection(g, x, y)) MyGrid_ClearBlock(nCanvas);
        // Reports the current cell to the owner if plain moves had left it unreported; otherwise
        // there is no event.
        selectCell(g, g->nCurRow, g->nCurCol);
      }
      break;
    case GUI_TYPE_MOUSE_WHEEL: {
      const int d = guiCanvasWheelDelta(nCanvas);
      // The wheel moves only the view, one row per unit of delta; the current cell may scroll out
      // of sight.
      if (d > 0) bDraw |= _MyGrid_MoveUp(g, d, 1);
      else if (d < 0) bDraw |= _MyGrid_MoveDown(g, -d, 1);
      break;
    }
    case GUI_TYPE_LEFT_DOUBLE_CLICK:
      // Tells the button release that follows not to treat the double click as a single click on
      // the cell as well.
      g->bInDoubleClick = true;
      if (overDataCell(g, x, y, r, c)) {
        MyGrid_ClearBlock(nCanvas);
        if (MyGrid_ShowCell(nCanvas, g->nCurRow, g->nCurCol, true)) bDraw |= _MyGrid_ManageEdit(g, "", true, false);
      } else if (int ci = _MyGrid_ColBorderAt(g, x, y); ci >= 0) {
        // The border lookup gives a place in the layout, so it is translated into the column
        // number here.
        MyGrid_AutoWidth(nCanvas, g->aVisCol[ci].nIndex);
      } else if (int ri = _MyGrid_RowBorderAt(g, x, y); ri >= 0) {
        MyGrid_AutoHeight(nCanvas, g->aVisRow[ri].nIndex);
      }
      break;
    case GUI_TYPE_LEFT_BUTTON_DOWN:
      g->bInDoubleClick = false;
      g->nPressX = x;
      g->nPressY = y;
      g->nPressRow = _MyGrid_RowAtY(g, y);
      g->nPressCol = _MyGrid_ColAtX(g, x);
      if (overDataCell(g, x, y, r, c)) {
        MyGrid_ClearBlock(nCanvas);
        selectCell(g, r, c);
      }
      break;
    case GUI_TYPE_MOUSE_MOVE:
      // Only the left button held on its own drags. With no button held the mode is reset and the
      // cursor updated; during a drag the cursor keeps its shape, which dragBorder depends on.
      if ((guiCanvasButtons(nCanvas) & (GUI_BUTTON_LEFT | GUI_BUTTON_RIGHT | GUI_BUTTON_MIDDLE)) == GUI_BUTTON_LEFT) {
        leftMoveHeld(g, x, y, bDraw);
      } else if (!guiCanvasButtons(nCanvas)) {
        g->nMouseMode = 0;
        _MyGrid_SetMouseCursor(g, x, y);
      }
      break;
    case GUI_TYPE_LEFT_BUTTON_UP:
      // Worked out before the press position is cleared below, and only for a selection drag: a
      // resized border is not a dropped title.
      if (g->nMouseMode == 2) nDropTo = droppedOnColumnTitle(g, x, y, nDropFrom);
      if (g->nMouseMode == 1) {
        _MyGrid_ResizeByDrag(g, x, y);
        bDraw = true;
        g->nMouseMode = 0;
      } else if (g->nMouseMode == 0 && !g->bInDoubleClick) {
        // A release on the current cell counts as a click on it. This works cells of types 1 to 3,
        // while a text cell ignores it.
        if (_MyGrid_RowAtY(g, y) == g->nCurRow && _MyGrid_ColAtX(g, x) == g->nCurCol)
          bDraw |= _MyGrid_ManageEdit(g, "", false, true);
      }
      g->nPressX = g->nPressY = 0;
      g->nPressRow = g->nPressCol = -1;
      g->bInDoubleClick = false;
      break;
    case GUI_TYPE_RIGHT_BUTTON_DOWN:
      // An owner attaches a popup menu by setting nPopupMenu; none does yet.
      if (g->nPopupMenu >= 0 && overDataCell(g, x, y, r, c)) {
        if (!insideSelection(g, x, y)) MyGrid_ClearBlock(nCanvas);
        selectCell(g, r, c);
        guiDisplayPopupMenu(g->nPopupMenu, g->nWindow);
      }
      break;
    default: break;
  }
  if (bDraw) _MyGrid_Draw(g);
  // Last: the owner may build the grid's columns again.
  if (nDropTo > 0) {
    // A copy is called, so the function outlives the call even if the owner replaces the one held
    // in the record.
    const auto fn = g->fnColumnDropped;
    fn(nDropFrom, nDropTo);
  }
}

// --- In-cell editing ---

bool _MyGrid_ManageEdit(tyMyGrid* g, const std::string& sTyped, bool bByKey, bool bByClick) {
  // True tells the caller to redraw the grid. A cell in a merged block stands for the whole block,
  // whose text and style are those of its top left cell.
  int r = g->nCurRow, c = g->nCurCol;
  const int b = _MyGrid_BlockOfCell(g, r, c);
  if (b >= 0) r = g->aBlock[b].nRow1, c = g->aBlock[b].nCol1;
  // _MyGrid_SelectStyle leaves the number of the style it found in nCurStyle; that number is
  // needed later to load the list's items.
  const int nStyle = (_MyGrid_SelectStyle(g, r, c), g->nCurStyle);
  const tyMyGridStyle st = g->aStyle[nStyle];
  if (!st.bEditable) return false;
  const int ri = _MyGrid_VisibleRowIndex(g, r), ci = _MyGrid_VisibleColIndex(g, c);
  if (ri < 0 || ci < 0) return false;
  tyMyGridRect rc{g->aVisCol[ci].nPos, g->aVisRow[ri].nPos, g->aVisCol[ci].nSize, g->aVisRow[ri].nSize};
  if (b >= 0) {
    const auto& k = g->aBlock[b];
    // Fails without touching rc if no part of the block shows; rc then remains the single cell's
    // rectangle.
    _MyGrid_BlockRect(g, k.nRow1, k.nCol1, k.nRow2, k.nCol2, rc);
  }
  // Cells are measured from the canvas corner, but the editors are gadgets of their own, so the
  // canvas position is added.
  rc.x += g->nLeft;
  rc.y += g->nTop;
  std::string& text = cellText(g, r, c);
  const bool bTrigger = sTyped == " " || bByKey || bByClick;
  std::string sNew;
  int nEditor;
  switch (st.nCellType) {
    case 1:
      if (!bTrigger) return false;
      recordChange(g, r, c);
      // Flips between the two states. Empty or non-numeric text reads as 0 and becomes "1"; any
      // other number becomes "0".
      text = std::atof(text.c_str()) == 0.0 ? "1" : "0";
      postGridEvent(g, MYGRID_EVENT_CHANGED);
      _MyGrid_DrawCurrentCell(g);
      return false;
    case 2:
      if (!bTrigger) return false;
      g->nButtonRow = r;
      g->nButtonCol = c;
      postGridEvent(g, MYGRID_EVENT_BUTTON);
      return false;
    case 3:
      sNew = bByKey || bByClick ? text : "";
      nEditor = g->nList;
      break;
    case 0:
      if (bByClick) return false;
      // A key opens the cell's own text. A typed character replaces the text in edit mode 1 and is
      // added to it otherwise: typing 3 on "12" gives "3" or "123".
      sNew = bByKey ? text : st.nEditMode == 1 ? sTyped : text + sTyped;
      nEditor = g->nEdit;
      break;
    default: return false;
  }
  const int w = g->nWindow;
  // While the editor is open these keys arrive as menu events whose number says how the edit ends.
  // The loop below tests for a range, so the ending codes must lie between MYGRID_END_CANCEL and
  // MYGRID_END_PAGE_DOWN.
  guiAddKeyboardShortcut(w, MYGRID_VK_ESCAPE, MYGRID_END_CANCEL);
  guiAddKeyboardShortcut(w, MYGRID_VK_TAB, MYGRID_END_RIGHT);
  guiAddKeyboardShortcut(w, MYGRID_VK_RETURN, MYGRID_END_RIGHT);
  if (st.nEditMode == 1) {
    guiAddKeyboardShortcut(w, MYGRID_VK_RIGHT, MYGRID_END_RIGHT);
    guiAddKeyboardShortcut(w, MYGRID_VK_LEFT, MYGRID_END_LEFT);
    // In a list, up, down and the page keys are left to the list itself for choosing an item.
    if (nEditor == g->nEdit) {
      guiAddKeyboardShortcut(w, MYGRID_VK_UP, MYGRID_END_UP);
      guiAddKeyboardShortcut(w, MYGRID_VK_DOWN, MYGRID_END_DOWN);
      guiAddKeyboardShortcut(w, MYGRID_VK_PRIOR, MYGRID_END_PAGE_UP);
      guiAddKeyboardShortcut(w, MYGRID_VK_NEXT, MYGRID_END_PAGE_DOWN);
    }
  }
  if (nEditor == g->nEdit) {
    // Two pixels are left free on each side, so a cell of 60 by 20 gets a field of 56 by 16 and
    // its border stays visible.
    guiResizeGadget(g->nEdit, rc.x + 2, rc.y + 2, rc.w - 4, rc.h - 4);
  } else {
    // The items must be in place before the loop below looks for the cell's text among them.
    _MyGrid_LoadListItems(g, nStyle);
    guiResizeGadget(g->nList, rc.x, rc.y + rc.h, rc.w, 80);
    // The choice of the cell edited last goes: only the cell's own text is chosen.
    guiSetGadgetState(g->nList, -1);
    for (int i = 0; i < guiCountGadgetItems(g->nList); ++i)
      if (guiGetGadgetItemText(g->nList, i) == sNew) guiSetGadgetState(g->nList, i);
  }
  if (nEditor == g->nEdit) guiSetGadgetText(g->nEdit, sNew);
  guiHideGadget(nEditor, false);
  if (guiIsFont(st.nFont)) guiSetGadgetFont(nEditor, st.nFont);
  guiSetGadgetColor(nEditor, GUI_COLOR_FRONT, st.nTextColor);
  guiSetGadgetColor(nEditor, GUI_COLOR_BACK, g->nEditorColor);
  // Keeps the canvas from taking input while the editor is open; it is enabled again before it
  // gets the focus back.
  guiDisableGadget(g->nCanvas, true);
  guiSetActiveGadget(nEditor);
  if (nEditor == g->nEdit) guiSetGadgetState(g->nEdit, (int)sNew.size());   // caret at the end

  // The edit owns the event loop until an ending event arrives.
  int nEnd = 0;
  tyGuiEvent ev, evEnd;
  while (!nEnd) {
    if (guiWaitEvent(-1, ev) == GUI_EVENT_NONE) continue;
    if (ev.kind == GUI_EVENT_MENU && ev.menu >= MYGRID_END_CANCEL && ev.menu <= MYGRID_END_PAGE_DOWN) {
      nEnd = ev.menu;
    } else if (ev.kind == GUI_EVENT_CLOSE_WINDOW || ev.kind == GUI_RAW_LBUTTONUP || ev.kind == GUI_RAW_RBUTTONDOWN) {
      // The window layer reports no pointer position for window clicks, so
      // a click cannot pick a grid cell: a right click or a close request
      // commits and is handed back. A left click on the disabled canvas or
      // the bare window raises no event at all and leaves the edit open.
      nEnd = MYGRID_END_REPOST;
      evEnd = ev;
    } else if (ev.kind == GUI_EVENT_GADGET) {
      if (ev.gadget == g->nList) {
        if (ev.type == GUI_TYPE_LEFT_DOUBLE_CLICK) nEnd = MYGRID_END_ACCEPT;
      } else if (ev.gadget == g->nEdit || ev.gadget == g->nCanvas) {
        // typing into the field, or the disabled canvas
      } else {
        // Another gadget was used: the edit is committed first, and the event is posted again at
        // the end for the window's own loop.
        nEnd = MYGRID_END_REPOST;
        evEnd = ev;
      }
    }
  }
  // Has to happen before returning to the normal loop; otherwise Tab, Return and the arrows would
  // go on arriving as menu events and not reach the canvas.
  for (int k : {MYGRID_VK_ESCAPE, MYGRID_VK_TAB, MYGRID_VK_LEFT, MYGRID_VK_RIGHT, MYGRID_VK_UP, MYGRID_VK_DOWN,
                MYGRID_VK_PRIOR, MYGRID_VK_NEXT, MYGRID_VK_RETURN})
    guiRemoveKeyboardShortcut(w, k);
  if (nEnd != MYGRID_END_CANCEL) {
    std::string sEdited;
    if (nEditor == g->nEdit) {
      sEdited = guiGetGadgetText(g->nEdit);
    } else {
      // The list's current row without a selection is only where its focus
      // fell, not a choice.
      const int i = guiGetGadgetState(g->nList);
      const bool bChosen = i >= 0 && (guiGetGadgetItemState(g->nList, i) & GUI_ITEM_SELECTED) != 0;
      sEdited = bChosen ? guiGetGadgetItemText(g->nList, i) : sNew;
    }
    // An edit that changes nothing raises no change event.
    if (sEdited != text) {
      recordChange(g, r, c);
      text = sEdited;
      postGridEvent(g, MYGRID_EVENT_CHANGED);
    }
  }
  guiHideGadget(nEditor, true);
  guiDisableGadget(g->nCanvas, false);
  guiSetActiveGadget(g->nCanvas);
  if (nEnd != MYGRID_END_CANCEL) _MyGrid_DrawCurrentCell(g);
  // The edit is closed by now, so the move is a plain one from the edited cell, and its result
  // decides whether the caller redraws.
  switch (nEnd) {
    case MYGRID_END_LEFT: return _MyGrid_MoveLeft(g, 1, 0);
    case MYGRID_END_RIGHT: return _MyGrid_MoveRight(g, 1, 0);
    case MYGRID_END_UP: return _MyGrid_MoveUp(g, 1, 0);
    case MYGRID_END_DOWN: return _MyGrid_MoveDown(g, 1, 0);
    case MYGRID_END_PAGE_UP: return _MyGrid_MoveUp(g, g->nVPage, 0);
    case MYGRID_END_PAGE_DOWN: return _MyGrid_MoveDown(g, g->nVPage, 0);
    case MYGRID_END_REPOST: guiPostEvent(evEnd); return false;
    default: return false;
  }
}
