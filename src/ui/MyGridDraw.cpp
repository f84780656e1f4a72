// The own grid's painting: full draws, single cells, merged blocks, the
// focus frame, and the cell-content helpers.
#include "ui/MyGrid.h"

#include "platform/gui/Gui.h"
#include "platform/gui/GuiCanvasKey.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kWhite = 0xFFFFFF;
int gnTextColor = 0;   // the colour MyDrawText writes in

int rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

void fillBox(int x, int y, int w, int h, int color) {
  guiDrawingMode(GUI_DRAW_DEFAULT);
  guiBox(x, y, w, h, color);
}

// A box shaded from top at row y1 to bottom at row y2; the shade may start
// above the box it fills.
void gradientBox(int x, int y, int w, int h, int top, int bottom, int y1, int y2) {
  guiDrawingMode(GUI_DRAW_GRADIENT);
  guiGradientColors(bottom, top);
  guiLinearGradient(x, y1, x, y2);
  guiBox(x, y, w, h, bottom);
  guiDrawingMode(GUI_DRAW_DEFAULT);
}

void outlineBox(int x, int y, int w, int h, int color) {
  guiDrawingMode(GUI_DRAW_OUTLINED);
  guiBox(x, y, w, h, color);
  guiDrawingMode(GUI_DRAW_DEFAULT);
}

bool isChecked(const std::string& s) { return std::atof(s.c_str()) != 0.0; }

// UTF-8 byte offsets of each character start, plus the end.
std::vector<size_t> charStarts(const std::string& s) {
  std::vector<size_t> v;
  for (size_t i = 0; i < s.size(); ++i)
    if (((unsigned char)s[i] & 0xC0) != 0x80) v.push_back(i);
  v.push_back(s.size());
  return v;
}

// The part of a text that can show in a text cell of that rectangle in the
// font: lines no lower than half the font's height, each of at most the
// inner width in characters (none is narrower than a pixel), twice over, so
// that a word cut at the end is still wider than the lines left for it. The
// cell draws a longer text as it draws this part of it, at the cost of the
// part: a pasted script in a description costs what the cell shows.
std::string_view shownInCell(const std::string& s, const tyMyGridRect& rc, const tyMyGridStyle& st) {
  if (st.nCellType != 0 && st.nCellType != 2 && st.nCellType != 3) return s;
  const int iw = rc.w - (st.nCellType == 3 ? 16 : 0) - 8, ih = rc.h - 4;
  if (iw < 1 || ih < 1) return {};
  const int nLine = std::max(1, (guiIsFont(st.nFont) ? guiFontPixelHeight(st.nFont) : 2) / 2);
  const size_t nLines = (size_t)(ih / nLine + 1);
  return guiFirstChars(s, 2 * nLines * (size_t)iw + 1);
}

tyMyGridPiece pieceOf(const tyMyGridRect& rc, const tyMyGridStyle& st, const std::string& sText) {
  return {rc, st.nBackColor, st.nTextColor, st.nFont, st.nAlign, st.nCellType, st.bGradient,
          std::string(shownInCell(sText, rc, st))};
}

// A cell's text as the grid holds it, without a copy.
const std::string& storedText(const tyMyGrid* g, int nRow, int nCol) {
  static const std::string sNone;
  if (nRow < 0 || nCol < 0 || nRow >= (int)g->aText.size() || nCol >= (int)g->aText[nRow].size()) return sNone;
  return g->aText[nRow][nCol];
}

// Background, outline and content of one cell or block rectangle.
void paintCell(tyMyGrid* g, const tyMyGridPiece& pc) {
  const int x = pc.rc.x, y = pc.rc.y, w = pc.rc.w, h = pc.rc.h;
  if (w < 1 || h < 1) return;
  if (pc.bGradient) gradientBox(x, y, w, h, rgb(240, 240, 240), pc.nBackColor, y, y + h / 2);
  else fillBox(x, y, w, h, pc.nBackColor);
  outlineBox(x, y, w, h, g->nLineColor);
  auto text = [&](int tw) {
    guiDrawingMode(GUI_DRAW_TRANSPARENT);
    if (guiIsFont(pc.nFont)) guiDrawingFont(pc.nFont);
    gnTextColor = pc.nTextColor;
    MyDrawText(pc.sText, x, y, tw, h, pc.nAlign, g->bWordWrap);
    guiDrawingMode(GUI_DRAW_DEFAULT);
  };
  switch (pc.nCellType) {
    case 0: text(w); break;
    case 1: MyDrawCheckBox(x, y, w, h, 16, isChecked(pc.sText), rgb(102, 205, 170)); break;
    case 2:
      MyDrawButtonFace(x + 1, y + 1, w - 2, h - 2, pc.nBackColor);
      text(w);
      break;
    case 3:
      text(w - 16);
      MyDrawComboButton(x, y, w, h);
      break;
    default: break;
  }
}

// The focus frame's rectangle: the selection block's, or the current cell's
// (or its merged block's); false when there is none to draw.
bool focusRect(tyMyGrid* g, tyMyGridRect& rc) {
  if (g->nFocusColor < 0) return false;
  bool bHave = false;
  if (_MyGrid_HasBlock(g)) {
    rc = g->rSelection;
    bHave = rc.w > 0 && rc.h > 0;
  } else {
    const int b = _MyGrid_BlockOfCell(g, g->nCurRow, g->nCurCol);
    if (b >= 0) {
      const auto& k = g->aBlock[b];
      bHave = _MyGrid_BlockRect(g, k.nRow1, k.nCol1, k.nRow2, k.nCol2, rc);
    } else {
      const int ri = _MyGrid_VisibleRowIndex(g, g->nCurRow), ci = _MyGrid_VisibleColIndex(g, g->nCurCol);
      if (ri >= 0 && ci >= 0) {
        rc = {g->aVisCol[ci].nPos, g->aVisRow[ri].nPos, g->aVisCol[ci].nSize, g->aVisRow[ri].nSize};
        bHave = rc.w > 0 && rc.h > 0;
      }
    }
  }
  return bHave;
}

// The visible cells and merged blocks in the order a full draw paints them
// (a block at its first visible cell).
std::vector<tyMyGridPiece> visiblePieces(tyMyGrid* g) {
  std::vector<tyMyGridPiece> v;
  v.reserve(g->aVisRow.size() * g->aVisCol.size());
  std::vector<char> seen(g->aBlock.size(), 0);
  for (const auto& vr : g->aVisRow)
    for (const auto& vc : g->aVisCol) {
      const int b = _MyGrid_BlockOfCell(g, vr.nIndex, vc.nIndex);
      if (b < 0) {
        v.push_back(pieceOf({vc.nPos, vr.nPos, vc.nSize, vr.nSize}, _MyGrid_SelectStyle(g, vr.nIndex, vc.nIndex),
                            storedText(g, vr.nIndex, vc.nIndex)));
      } else if (!seen[b]) {
        seen[b] = 1;
        const auto& k = g->aBlock[b];
        tyMyGridRect rc;
        if (!_MyGrid_BlockRect(g, k.nRow1, k.nCol1, k.nRow2, k.nCol2, rc)) continue;
        v.push_back(pieceOf(rc, _MyGrid_SelectStyle(g, k.nRow1, k.nCol1), storedText(g, k.nRow1, k.nCol1)));
      }
    }
  return v;
}

// Everything a full draw paints but the pieces: the colours, the places of
// the visible rows and columns, the selection and the focus frame. Works
// out the selection rectangle as the draw does.
std::string drawnFrame(tyMyGrid* g) {
  std::string r;
  auto put = [&r](long long n) { r.append(reinterpret_cast<const char*>(&n), sizeof n); };
  auto putRect = [&](const tyMyGridRect& rc) {
    for (int n : {rc.x, rc.y, rc.w, rc.h}) put(n);
  };
  put(g->aStyle.empty() ? kWhite : g->aStyle[0].nBackColor);
  for (long long n : {static_cast<long long>(g->nOutsideColor), static_cast<long long>(g->nLineColor),
                      static_cast<long long>(g->nFocusColor), g->nSelectionColor, static_cast<long long>(g->bWordWrap)})
    put(n);
  for (const auto* a : {&g->aVisRow, &g->aVisCol}) {
    put(static_cast<long long>(a->size()));
    for (const auto& v : *a)
      for (int n : {v.nPos, v.nSize}) put(n);
  }
  put(_MyGrid_HasBlock(g) ? 1 : 0);
  if (_MyGrid_HasBlock(g)) {
    _MyGrid_SelectionRect(g);
    putRect(g->rSelection);
  }
  tyMyGridRect rc;
  const bool bFocus = focusRect(g, rc);
  put(bFocus ? 1 : 0);
  if (bFocus) putRect(rc);
  return r;
}

// Only the pieces that changed can be painted over what the canvas shows
// when each piece is one cell (no merged blocks), no selection is blended
// over them, and no text runs on past its cell (words wrap).
bool paintsPiecesAlone(const tyMyGrid* g, const std::vector<tyMyGridPiece>& pieces) {
  return g->aBlock.empty() && !_MyGrid_HasBlock(g) && g->bWordWrap &&
         pieces.size() == g->aDrawnPieces.size() && pieces.size() == g->aVisRow.size() * g->aVisCol.size();
}

// Rows of the view put in or taken out above others move those others by
// whole rows: the band of the picture that shows them is moved instead of
// painting them again. The rows moved are the longest run of scrolling rows
// of one height whose cells the canvas shows whole a fixed number of rows
// away; the lines at the band's two edges, shared with the rows beside it,
// stay (no focus frame may lie on the band). Afterwards the record of what
// the canvas shows holds those rows as they are now.
void moveShiftedRows(tyMyGrid* g, const std::vector<tyMyGridPiece>& pieces, std::vector<tyMyGridPiece>& shown) {
  const int nc = static_cast<int>(g->aVisCol.size()), nr = static_cast<int>(g->aVisRow.size());
  int f = 0;  // the first scrolling row of the view
  while (f < nr && g->aVisRow[f].nIndex <= g->nFrozenRows) ++f;
  if (nc == 0 || nr - f < 3) return;
  const int nSize = g->aVisRow[f].nSize;
  for (int i = f; i < nr; ++i)
    if (g->aVisRow[i].nSize != nSize) return;
  const int nHeight = guiOutputHeight();
  // The cells of row ri of the view as the canvas shows those of row rj.
  auto sameRow = [&](int ri, int rj) {
    for (int c = 0; c < nc; ++c) {
      const tyMyGridPiece& a = pieces[ri * nc + c];
      const tyMyGridPiece& b = shown[rj * nc + c];
      if (a.sText != b.sText || a.rc.x != b.rc.x || a.rc.w != b.rc.w || a.rc.h != b.rc.h ||
          a.nBackColor != b.nBackColor || a.nTextColor != b.nTextColor || a.nFont != b.nFont ||
          a.nAlign != b.nAlign || a.nCellType != b.nCellType || a.bGradient != b.bGradient)
        return false;
    }
    return true;
  };
  auto wholeOnCanvas = [&](int rj) { return g->aVisRow[rj].nPos + nSize <= nHeight; };
  int nBest = 0, nFrom = 0, nShift = 0;
  for (int s = -(nr - f - 1); s <= nr - f - 1; ++s) {
    if (s == 0) continue;
    int nRun = 0;
    for (int ri = f; ri < nr; ++ri) {
      const int rj = ri - s;
      const bool bMatch = rj >= f && rj < nr && wholeOnCanvas(rj) && sameRow(ri, rj);
      nRun = bMatch ? nRun + 1 : 0;
      if (nRun > nBest) nBest = nRun, nFrom = ri - nRun + 1, nShift = s;
    }
  }
  if (nBest < 2) return;
  const int a = nFrom, b = nFrom + nBest - 1;
  int nInPlace = 0;
  for (int ri = a; ri <= b; ++ri) nInPlace += sameRow(ri, ri) ? 1 : 0;
  if (nBest - nInPlace < 2) return;
  const int yTo = g->aVisRow[a].nPos + 1, yFrom = g->aVisRow[a - nShift].nPos + 1;
  const int h = g->aVisRow[b].nPos - g->aVisRow[a].nPos + nSize - 2;
  tyMyGridRect rc;
  if (focusRect(g, rc)) {
    const auto overlaps = [&](int y0) { return rc.y < y0 + h && y0 < rc.y + rc.h; };
    if (overlaps(yTo) || overlaps(yFrom)) return;
  }
  guiShiftPixelRows(yFrom, h, yTo - yFrom);
  for (int ri = a; ri <= b; ++ri)
    for (int c = 0; c < nc; ++c) shown[ri * nc + c] = pieces[ri * nc + c];
}

}  // namespace

void _MyGrid_DrawCell(tyMyGrid* g, int nRow, int nCol) {
  const int ri = _MyGrid_VisibleRowIndex(g, nRow), ci = _MyGrid_VisibleColIndex(g, nCol);
  if (ri < 0 || ci < 0) return;
  const auto& vr = g->aVisRow[ri];
  const auto& vc = g->aVisCol[ci];
  paintCell(g, pieceOf({vc.nPos, vr.nPos, vc.nSize, vr.nSize}, _MyGrid_SelectStyle(g, nRow, nCol),
                       storedText(g, nRow, nCol)));
}

void _MyGrid_DrawMergedBlock(tyMyGrid* g, int nBlock) {
  if (nBlock < 0 || nBlock >= (int)g->aBlock.size()) return;
  const auto& b = g->aBlock[nBlock];
  tyMyGridRect rc;
  if (!_MyGrid_BlockRect(g, b.nRow1, b.nCol1, b.nRow2, b.nCol2, rc)) return;
  paintCell(g, pieceOf(rc, _MyGrid_SelectStyle(g, b.nRow1, b.nCol1), storedText(g, b.nRow1, b.nCol1)));
}

void _MyGrid_DrawCellOrBlock(tyMyGrid* g, int nRow, int nCol) {
  const int b = _MyGrid_BlockOfCell(g, nRow, nCol);
  if (b >= 0) _MyGrid_DrawMergedBlock(g, b);
  else _MyGrid_DrawCell(g, nRow, nCol);
}

void _MyGrid_DrawFocus(tyMyGrid* g) {
  tyMyGridRect rc;
  if (!focusRect(g, rc)) return;
  outlineBox(rc.x, rc.y, rc.w, rc.h, g->nFocusColor);
  outlineBox(rc.x + 1, rc.y + 1, rc.w - 2, rc.h - 2, g->nFocusColor);
}

namespace {

// Paints over what the canvas shows the pieces that changed, after moving
// the rows that only moved, and the focus frame again over them.
void drawChangedPieces(tyMyGrid* g, const std::vector<tyMyGridPiece>& pieces) {
  std::vector<tyMyGridPiece>& shown = g->aDrawnPieces;
  moveShiftedRows(g, pieces, shown);
  for (size_t i = 0; i < pieces.size(); ++i)
    if (!(pieces[i] == shown[i])) paintCell(g, pieces[i]);
  _MyGrid_DrawFocus(g);
}

void drawWhole(tyMyGrid* g, const std::vector<tyMyGridPiece>& pieces) {
  const int cw = guiOutputWidth(), ch = guiOutputHeight();
  fillBox(0, 0, cw, ch, g->aStyle.empty() ? kWhite : g->aStyle[0].nBackColor);
  for (const tyMyGridPiece& p : pieces) paintCell(g, p);
  if (_MyGrid_HasBlock(g)) {
    _MyGrid_SelectionRect(g);
    const auto& r = g->rSelection;
    if (r.w > 0 && r.h > 0) {
      guiDrawingMode(GUI_DRAW_ALPHABLEND);
      guiBox(r.x, r.y, r.w, r.h, g->nSelectionColor);
      guiDrawingMode(GUI_DRAW_DEFAULT);
    }
  }
  if (!g->aVisCol.empty()) {
    const auto& lc = g->aVisCol.back();
    const int x = std::max(lc.nPos + lc.nSize, 0);
    if (x < cw) fillBox(x, 0, cw - x, ch, g->nOutsideColor);
  }
  if (!g->aVisRow.empty()) {
    const auto& lr = g->aVisRow.back();
    const int y = std::max(lr.nPos + lr.nSize, 0);
    if (y < ch) fillBox(0, y, cw, ch - y, g->nOutsideColor);
  }
  _MyGrid_DrawFocus(g);
}

}  // namespace

void _MyGrid_Draw(tyMyGrid* g) {
  if (g->bNoRedraw) return;
  _MyGrid_Layout(g);
  std::vector<tyMyGridPiece> pieces = visiblePieces(g);
  std::string sFrame = drawnFrame(g);
  const long long nFonts = guiFontsSerial();
  const bool bShownAsDrawn = g->nDrawnKey != 0 && g->nDrawnKey == guiCanvasDrawnKey(g->nCanvas) &&
                             g->nDrawnFonts == nFonts && g->sDrawnFrame == sFrame;
  if (bShownAsDrawn && g->aDrawnPieces == pieces) {
    _MyGrid_SyncScrolls(g);
    return;
  }
  const bool bPiecesAlone = bShownAsDrawn && paintsPiecesAlone(g, pieces);
  g->nDrawnKey = 0;
  if (!guiStartDrawingCanvas(g->nCanvas)) return;
  if (bPiecesAlone) drawChangedPieces(g, pieces);
  else drawWhole(g, pieces);
  guiStopDrawing();
  g->sDrawnFrame = std::move(sFrame);
  g->aDrawnPieces = std::move(pieces);
  g->nDrawnKey = guiCanvasDrawnKey(g->nCanvas);
  g->nDrawnFonts = nFonts;
  _MyGrid_SyncScrolls(g);
}

void _MyGrid_DrawCurrentCell(tyMyGrid* g) {
  if (!guiStartDrawingCanvas(g->nCanvas)) return;
  _MyGrid_DrawCellOrBlock(g, g->nCurRow, g->nCurCol);
  _MyGrid_DrawFocus(g);
  guiStopDrawing();
}

// --- Cell content helpers ---

int MySplitString(const std::string& sText, const std::string& sSep, std::vector<std::string>& aOut) {
  aOut.assign(1, "");
  if (sText.empty()) return 0;
  if (sSep.empty()) {
    aOut.push_back(sText);
    return 1;
  }
  size_t start = 0;
  while (true) {
    const size_t p = sText.find(sSep, start);
    if (p == std::string::npos) {
      if (start < sText.size()) aOut.push_back(sText.substr(start));
      break;
    }
    aOut.push_back(sText.substr(start, p - start));
    start = p + sSep.size();
  }
  return (int)aOut.size() - 1;
}

int MyFitTextLength(const std::string& sText, int nWidth) {
  const auto starts = charStarts(sText);
  const int len = (int)starts.size() - 1;
  int low = 0, high = len, saved = 0, used = 0;
  while (low < high) {
    const int w = guiTextWidth(sText.substr(starts[low], starts[high] - starts[low]));
    if (used + w > nWidth) {
      saved = high;
      high = low + (high - low) / 2;
    } else {
      low = high;
      high = saved;
      used += w;
    }
  }
  return low;
}

void MyDrawText(const std::string& sText, int x, int y, int w, int h, int nAlign, int bWrap) {
  const int iw = w - 8, ih = h - 4;
  if (iw < 1 || ih < 1 || sText.empty()) return;
  const int tw = guiTextWidth(sText), th = guiTextHeight(sText);
  if (ih < th) return;
  if (tw <= iw || !bWrap) {
    const int ty = y + 2 + (ih - th) / 2;
    int tx = x + 4;
    if (nAlign == 1) tx = x + 4 + (iw - tw) / 2;
    else if (nAlign == 2) tx = x + 4 + iw - tw;
    guiDrawText(tx, ty, sText, gnTextColor);
    return;
  }
  std::vector<std::string> words;
  const int nWords = MySplitString(sText, " ", words);
  const int nLines = (tw + iw - 1) / iw;
  int cy = y + 2;
  if (ih - nLines * th > 0) cy += (ih - nLines * th) / 2;
  const int left = x + 4, right = x + 4 + iw, bottom = y + h - 2;
  int cx = left;
  bool bDrawn = false;
  auto newLine = [&] {
    if (cy + 2 * th > bottom) return false;
    cy += th;
    cx = left;
    return true;
  };
  for (int k = 1; k <= nWords; ++k) {
    std::string word = words[k];
    bool bSpace = k > 1;
    // A word that starts a line goes without the space before it, so that
    // every wrapped line starts at the left edge of the first.
    while (true) {
      std::string piece = (bSpace && cx > left ? " " : "") + word;
      int pw = guiTextWidth(piece);
      if (cx + pw <= right) {
        guiDrawText(cx, cy, piece, gnTextColor);
        cx += pw;
        bDrawn = true;
        break;
      }
      if (bDrawn && cx > left) {
        if (!newLine()) return;
        continue;
      }
      // Wider than a whole line: the prefix that fits, the rest as the next word.
      const int n = MyFitTextLength(word, right - cx);
      if (n <= 0) break;
      const auto starts = charStarts(word);
      guiDrawText(cx, cy, word.substr(0, starts[n]), gnTextColor);
      bDrawn = true;
      word = word.substr(starts[n]);
      bSpace = false;
      if (word.empty() || !newLine()) {
        if (!word.empty()) return;
        break;
      }
    }
  }
}

void MyDrawCheckBox(int x, int y, int w, int h, int nSize, bool bChecked, int nColor) {
  if (w < nSize || h < nSize) return;
  const int bx = x + (w - nSize) / 2, by = y + (h - nSize) / 2;
  fillBox(bx, by, nSize, nSize, nColor);
  outlineBox(bx + 1, by + 1, nSize - 2, nSize - 2, rgb(212, 212, 212));
  fillBox(bx + 2, by + 2, nSize - 4, nSize - 4, kWhite);
  if (!bChecked) return;
  const int mx = bx + nSize / 2 - 1, my = by + nSize - 5;
  const int lx = bx + 4, rx = bx + nSize - 4;
  for (int i = 0; i < 3; ++i) {
    guiLine(mx, my - i, lx, my - i - (mx - lx), rgb(58, 164, 18));
    guiLine(mx, my - i, rx, my - i - (rx - mx), rgb(58, 164, 18));
  }
}

void MyDrawComboButton(int x, int y, int w, int h) {
  if (w <= 16 || h < 4) return;
  // The shade runs over the cell's upper half, from the cell's top edge.
  gradientBox(x + w - 13, y + 3, 11, h - 5, rgb(224, 226, 226), rgb(201, 201, 201), y, y + h / 2);
  for (int i = 0; i < 3; ++i) {
    const int ly = y + (h - 8) / 2 + 3 + i;
    guiLine(x + w - 10 + i, ly, x + w - 6 - i, ly, rgb(87, 87, 87));
  }
}

void MyDrawButtonFace(int x, int y, int w, int h, int nColor) {
  if (w < 1 || h < 1) return;
  fillBox(x, y, w, h, kWhite);
  if (w > 2 && h > 2) gradientBox(x + 1, y + 1, w - 2, h - 2, MyBlendColor(kWhite, nColor, 70), nColor, y + 1,
                                      y + h - 1);
}

int MyBlendColor(int nColor1, int nColor2, int nPercent) {
  const double t = nPercent / 100.0;
  int out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int a = (nColor1 >> shift) & 0xFF, b = (nColor2 >> shift) & 0xFF;
    out |= (int)std::lround(t * a + (1 - t) * b) << shift;
  }
  return out;
}
