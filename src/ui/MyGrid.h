#pragma once
// The program's own grid control: a rectangle of text cells painted on one
// canvas gadget, with a header row (row 0) and a header column (column 0),
// per-cell styles through a key map, merged blocks, hidden and collapsed
// rows and columns, a selection block, scroll bars and in-cell editing.
// Main thread only.
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Special row and column numbers where a size or a style is set.
constexpr int MYGRID_ALL_DATA = -20;   // rows (columns) 1 and up
constexpr int MYGRID_ALL = -30;        // rows (columns) 0 and up
constexpr int MYGRID_IGNORE = -65535;  // MyGrid_Resize: keep this value

// Events posted to the owner window, with the canvas as gadget.
constexpr int MYGRID_EVENT_CHANGED = 65550;
constexpr int MYGRID_EVENT_BUTTON = 65551;
constexpr int MYGRID_EVENT_SELECTED = 65552;
constexpr int MYGRID_EVENT_LEFT = 65553;

// End codes of the in-cell editor, also the ids of its window shortcuts.
constexpr int MYGRID_END_CANCEL = 10000;
constexpr int MYGRID_END_ACCEPT = 10001;
constexpr int MYGRID_END_LEFT = 10002;
constexpr int MYGRID_END_RIGHT = 10003;
constexpr int MYGRID_END_UP = 10004;
constexpr int MYGRID_END_DOWN = 10005;
constexpr int MYGRID_END_PAGE_UP = 10006;
constexpr int MYGRID_END_PAGE_DOWN = 10007;
constexpr int MYGRID_END_REPOST = 10008;

// The key of a cell's style assignment in a grid's style map, and back.
constexpr long long MyGrid_StyleKey(int nRow, int nCol) {
  return static_cast<long long>(nRow) * (1LL << 32) + static_cast<unsigned int>(nCol);
}
constexpr int MyGrid_StyleKeyRow(long long nKey) { return static_cast<int>(nKey >> 32); }
constexpr int MyGrid_StyleKeyCol(long long nKey) { return static_cast<int>(static_cast<unsigned int>(nKey)); }

// The font number the grid loads for its default style ("Arial", 8 points).
constexpr int MYGRID_DEFAULT_FONT = 30000;

// Key codes the grid reads from its canvas (Windows virtual keys).
constexpr int MYGRID_VK_BACK = 0x08, MYGRID_VK_TAB = 0x09, MYGRID_VK_RETURN = 0x0D,
              MYGRID_VK_ESCAPE = 0x1B, MYGRID_VK_PRIOR = 0x21, MYGRID_VK_NEXT = 0x22,
              MYGRID_VK_END = 0x23, MYGRID_VK_HOME = 0x24, MYGRID_VK_LEFT = 0x25,
              MYGRID_VK_UP = 0x26, MYGRID_VK_RIGHT = 0x27, MYGRID_VK_DOWN = 0x28,
              MYGRID_VK_DELETE = 0x2E;

struct tyMyGridVisible {
  int nPos = 0;    // y of a row, x of a column
  int nSize = 0;   // height, width
  int nIndex = 0;  // row or column number
};

struct tyMyGridStyle {
  int nAlign = 0;            // 0 left, 1 centre, 2 right
  int nBackColor = 0xFFFFFF;
  int nTextColor = 0;
  int nFont = 0;
  int nCellType = 0;         // 0 text, 1 check box, 2 button, 3 list
  int bEditable = 0;
  int nEditMode = 0;         // 0 typing appends, 1 typing replaces
  int bGradient = 0;
  std::vector<std::string> sItems;
};

struct tyMyGridBlock {
  int nRow1 = 0, nCol1 = 0, nRow2 = 0, nCol2 = 0;
};

struct tyMyGridRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const tyMyGridRect&) const = default;
};

// One cell, or one merged block, as a draw paints it: its rectangle, what
// of its style shows, and its text.
struct tyMyGridPiece {
  tyMyGridRect rc;
  int nBackColor = 0, nTextColor = 0, nFont = 0, nAlign = 0, nCellType = 0, bGradient = 0;
  std::string sText;
  bool operator==(const tyMyGridPiece&) const = default;
};

struct tyMyGrid {
  int nWindow = -1;
  int nCanvas = -1;
  int nLeft = 0, nTop = 0, nWidth = 0, nHeight = 0;
  int bWordWrap = 1;
  int nHScroll = -1;
  float fHScale = 1.0f;
  int nHMinPos = 0, nHMaxPos = 0;
  int nHPage = 0;
  int nVScroll = -1;
  float fVScale = 1.0f;
  int nVMinPos = 0, nVMaxPos = 0;
  int nVPage = 0;
  int nEdit = -1;
  int nList = -1;
  int nLoadedList = 0;
  int nPopupMenu = -1;
  int nLastRow = 0;
  std::vector<int> nRowHeight;
  int nLastCol = 0;
  std::vector<int> nColWidth;
  int nLastCell = 0;
  // The cells' texts row by row (row 0 the titles, cell 0 of a row its row
  // title), so that rows put in or taken out move whole.
  std::vector<std::vector<std::string>> aText;
  int nCurRow = 1, nCurCol = 1;
  int nSelRow = -1, nSelCol = -1;
  int nPrevRow = -1, nPrevCol = -1;
  int nTopRow = 1, nLeftCol = 1;
  int nFirstScrollRow = 0, nMaxTopRow = 0;
  int nFirstScrollCol = 0, nMaxLeftCol = 0;
  int nFirstShownRow = 0, nLastShownRow = 0, nFirstShownCol = 0, nLastShownCol = 0;
  int nFrozenCols = 0, nFrozenRows = 0;
  std::vector<tyMyGridVisible> aVisCol;
  std::unordered_map<int, int> mVisCol;   // column number -> list index
  std::vector<tyMyGridVisible> aVisRow;
  std::unordered_map<int, int> mVisRow;
  // The cell a held button was pressed on, by row and column number: the
  // wheel may scroll other rows under the pointer before the button is let go.
  int nMouseMode = 0, nPressX = 0, nPressY = 0, nPressRow = -1, nPressCol = -1;
  // Between a double click and its release: that release ends the second
  // click, which the double click has already acted on.
  bool bInDoubleClick = false;
  // Set by an owner that lets its columns be reordered: a column's title
  // dragged onto another column's title calls it with the two columns.
  std::function<void(int nFromCol, int nToCol)> fnColumnDropped;
  int nLineColor = 0xE6E6E6;
  int nOutsideColor = 0xF2F2F2;
  int nEditorColor = 0xFFFFFF;
  int nFocusColor = 0xC60000;
  long long nSelectionColor = 0x8BDCDCDCLL;
  int nBlockEndRow = 0, nBlockEndCol = 0;
  tyMyGridRect rSelection;
  int nChangedCol = 0, nChangedRow = 0;
  std::string sOldText;
  int nButtonCol = 0, nButtonRow = 0;
  std::vector<tyMyGridStyle> aStyle;
  int nCurStyle = 0;   // the style chosen last by _MyGrid_SelectStyle
  // Style assignments to cells of every row (MYGRID_ALL_DATA, MYGRID_ALL or
  // another row below 0), by the key (row << 32) + column (MyGrid_StyleKey).
  std::unordered_map<long long, int> mStyle;
  // Style assignments to the cells of one row (0 and up), by row: (column,
  // style) pairs, so that rows put in or taken out move with theirs. Rows
  // past the last may keep theirs, as the grid may grow again.
  std::vector<std::vector<std::pair<int, int>>> aRowStyle;
  int nKeptStyle[4] = {-1, -1, -1, -1};   // (-20,-20), (-30,-20), (-20,-30), (-30,-30)
  std::vector<tyMyGridBlock> aBlock;
  int bNoRedraw = 0;
  // What the canvas shows since the last draw: everything but the cells
  // (colours, the rows' and columns' places, selection and focus frame),
  // the cells and merged blocks in view, and the canvas's key and the
  // fonts' serial just after it. On a canvas nothing else has drawn on
  // since, a draw that would paint the same is left out, and one that
  // would paint the same but for some cells paints those alone.
  std::string sDrawnFrame;
  std::vector<tyMyGridPiece> aDrawnPieces;
  long long nDrawnKey = 0, nDrawnFonts = 0;
  int nCanvasOffsetX = 0, nCanvasOffsetY = 0;
  int nCursor = 0;   // the cursor the canvas shows
};

// --- Public operations (canvas gadget number first) ---
int MyGrid_New(int nWindow, int nGadget, int x, int y, int w, int h, int nRows, int nCols,
               int bNoDraw = 0, int bNoHScroll = 0, int bNoVScroll = 0);
tyMyGrid* MyGrid_Record(int nCanvas);   // nullptr when the gadget holds no grid
void MyGrid_Free(int nCanvas);          // frees the record and the grid's gadgets
void MyGrid_FreeWindowGrids(int nWindow);  // frees every grid of a window (as it closes)
void MyGrid_SetText(int nCanvas, int nRow, int nCol, const std::string& sText);
std::string MyGrid_GetText(int nCanvas, int nRow, int nCol);
int MyGrid_GetAttribute(int nCanvas, int nCode, int nIndex = 0);
void MyGrid_SetAttribute(int nCanvas, int nCode, int nValue);
void MyGrid_AssignStyle(int nCanvas, int nRow, int nCol, int nStyle);
void MyGrid_SetColWidth(int nCanvas, int nCol, int nWidth);
void MyGrid_SetRowHeight(int nCanvas, int nRow, int nHeight);
void MyGrid_HideCol(int nCanvas, int nCol, int bHide);
void MyGrid_SetRowCount(int nCanvas, int nRows);
void MyGrid_Resize(int nCanvas, int x, int y, int w, int h);
void MyGrid_NoRedraw(int nCanvas);
void MyGrid_Redraw(int nCanvas);
int MyGrid_AddNewStyle(int nCanvas, int nRow = -1, int nCol = -1);
int MyGrid_AddStyle(int nCanvas, int nRow = -1, int nCol = -1);
void MyGrid_LastStyle_Align(int nCanvas, int nValue);
void MyGrid_LastStyle_BackColor(int nCanvas, int nValue);
void MyGrid_LastStyle_Editable(int nCanvas, int nValue);
void MyGrid_LastStyle_Font(int nCanvas, int nFont);
void MyGrid_LastStyle_CellType(int nCanvas, int nType);
void MyGrid_SetColor(int nCanvas, int nCode, long long nColor);
int MyGrid_MergeBlock(int nCanvas, int nRow1, int nCol1, int nRow2, int nCol2);
void MyGrid_UnmergeBlock(int nCanvas, int nRow, int nCol);
void MyGrid_ClearBlock(int nCanvas);
int MyGrid_AutoWidth(int nCanvas, int nCol);
int MyGrid_AutoHeight(int nCanvas, int nRow);
bool MyGrid_ShowCell(int nCanvas, int nRow, int nCol, bool bMakeCurrent);
int MyGrid_MoveUp(int nCanvas, int n, int nMode);
int MyGrid_MoveDown(int nCanvas, int n, int nMode);
int MyGrid_MoveLeft(int nCanvas, int n, int nMode);
int MyGrid_MoveRight(int nCanvas, int n, int nMode);
void MyGrid_ManageEvent(int nCanvas, int nEventType);
// Routes the grid's own gadget events: scroll-bar changes and the window's
// size event (which every grid of that window also sees: false). True when
// the event belonged to a grid alone.
bool MyGrid_DispatchEvent(int nKind, int nWindow, int nGadget, int nType);

// --- Internal routines (take the record) ---
int _MyGrid_Reset(tyMyGrid* g, int nRows, int nCols);
bool _MyGrid_SetColWidth(tyMyGrid* g, int nCol, int nWidth, bool bAdjust = true);
bool _MyGrid_SetRowHeight(tyMyGrid* g, int nRow, int nHeight, bool bAdjust = true);
void _MyGrid_ChangeRowCount(tyMyGrid* g, int nRows);
// Rows nFirstRow.. (nRemove of them) give way to nInsert empty rows of
// height nHeight; the rows after them move with their texts, heights, styles
// and merged blocks, and so do the current, selected and top rows. Without
// bAdjust the scroll limits are left for the caller to work out once it has
// placed the view.
void _MyGrid_ReplaceRows(tyMyGrid* g, int nFirstRow, int nRemove, int nInsert, int nHeight = 20,
                         bool bAdjust = true);
// Drops the style assignments of rows nFromRow and up (0 and up).
void _MyGrid_DropRowStyles(tyMyGrid* g, int nFromRow);
tyMyGridStyle& _MyGrid_SelectStyle(tyMyGrid* g, int nRow, int nCol);
int _MyGrid_BlockOfCell(tyMyGrid* g, int nRow, int nCol);
bool _MyGrid_BlockRect(tyMyGrid* g, int r1, int c1, int r2, int c2, tyMyGridRect& rect);
void _MyGrid_Layout(tyMyGrid* g);
void _MyGrid_AddVisibleRow(tyMyGrid* g, int nRow, int y, int h);
void _MyGrid_AddVisibleCol(tyMyGrid* g, int nCol, int x, int w);
int _MyGrid_VisibleRowIndex(tyMyGrid* g, int nRow);
int _MyGrid_VisibleColIndex(tyMyGrid* g, int nCol);
int _MyGrid_VisibleRowAtY(tyMyGrid* g, int y);   // list index or -1
int _MyGrid_VisibleColAtX(tyMyGrid* g, int x);
int _MyGrid_RowAtY(tyMyGrid* g, int y);          // row number or -1
int _MyGrid_ColAtX(tyMyGrid* g, int x);
void _MyGrid_ScrollLimits(tyMyGrid* g);
void _MyGrid_AdjustScrolls(tyMyGrid* g);
void _MyGrid_SyncScrolls(tyMyGrid* g);
bool _MyGrid_ScrollFromBar(tyMyGrid* g, bool bHorizontal);
void _MyGrid_HScrollEvent(int nScrollGadget);
void _MyGrid_VScrollEvent(int nScrollGadget);
void _MyGrid_ResizeEvent(int nCanvas);
void _MyGrid_SelectionRect(tyMyGrid* g);
bool _MyGrid_HasBlock(const tyMyGrid* g);
void _MyGrid_LoadListItems(tyMyGrid* g, int nStyle);

void _MyGrid_Draw(tyMyGrid* g);
void _MyGrid_DrawCell(tyMyGrid* g, int nRow, int nCol);
void _MyGrid_DrawMergedBlock(tyMyGrid* g, int nBlock);
void _MyGrid_DrawCellOrBlock(tyMyGrid* g, int nRow, int nCol);
void _MyGrid_DrawCurrentCell(tyMyGrid* g);
void _MyGrid_DrawFocus(tyMyGrid* g);

int _MyGrid_PrevRow(tyMyGrid* g, int nRow, int nCol, bool bBlocks);
int _MyGrid_NextRow(tyMyGrid* g, int nRow, int nCol, bool bBlocks);
int _MyGrid_PrevCol(tyMyGrid* g, int nRow, int nCol, bool bBlocks);
int _MyGrid_NextCol(tyMyGrid* g, int nRow, int nCol, bool bBlocks);
int _MyGrid_TopRowFor(tyMyGrid* g, int nRow);
int _MyGrid_LeftColFor(tyMyGrid* g, int nCol);
bool _MyGrid_MoveUp(tyMyGrid* g, int n, int nMode);
bool _MyGrid_MoveDown(tyMyGrid* g, int n, int nMode);
bool _MyGrid_MoveLeft(tyMyGrid* g, int n, int nMode);
bool _MyGrid_MoveRight(tyMyGrid* g, int n, int nMode);
void _MyGrid_MoveFocus(tyMyGrid* g, int nRow, int nCol);
int _MyGrid_SetSelection(tyMyGrid* g, int r1, int c1, int r2, int c2);
bool _MyGrid_ExtendBlock_XY(tyMyGrid* g, int x, int y);
int _MyGrid_ColBorderAt(tyMyGrid* g, int x, int y);   // list index or -1
int _MyGrid_RowBorderAt(tyMyGrid* g, int x, int y);
void _MyGrid_SetMouseCursor(tyMyGrid* g, int x, int y);
void _MyGrid_ResizeByDrag(tyMyGrid* g, int x, int y);
bool _MyGrid_ManageEdit(tyMyGrid* g, const std::string& sTyped, bool bByKey, bool bByClick);

// --- Drawing helpers (inside an open drawing) ---
void MyDrawText(const std::string& sText, int x, int y, int w, int h, int nAlign, int bWrap);
void MyDrawCheckBox(int x, int y, int w, int h, int nSize, bool bChecked, int nColor);
void MyDrawComboButton(int x, int y, int w, int h);
void MyDrawButtonFace(int x, int y, int w, int h, int nColor);
int MySplitString(const std::string& sText, const std::string& sSep, std::vector<std::string>& aOut);
int MyFitTextLength(const std::string& sText, int nWidth);
int MyBlendColor(int nColor1, int nColor2, int nPercent);

// The same routines under the names other callers use for them.
int MyBlendColors(int c1, int c2, int p);
tyMyGridStyle& _MyGrid_GetCellStyle(tyMyGrid* g, int r, int c);
int _MyGrid_BlockAt(tyMyGrid* g, int r, int c);
bool _MyGrid_CellsRect(tyMyGrid* g, int r1, int c1, int r2, int c2, tyMyGridRect& rc);
void _MyGrid_AddShownRow(tyMyGrid* g, int r, int y, int h);
void _MyGrid_AddShownCol(tyMyGrid* g, int c, int x, int w);
int _MyGrid_ShownRowIndex(tyMyGrid* g, int r);
int _MyGrid_ShownColIndex(tyMyGrid* g, int c);
int _MyGrid_ShownRowAtY(tyMyGrid* g, int y);
int _MyGrid_ShownColAtX(tyMyGrid* g, int x);
void _MyGrid_CalcScrollLimits(tyMyGrid* g);
void _MyGrid_SetScrollBars(tyMyGrid* g);
void _MyGrid_SetScrollBarStates(tyMyGrid* g);
void _MyGrid_CalcBlockRect(tyMyGrid* g);
void _MyGrid_LoadList(tyMyGrid* g, int s);
int _MyGrid_SetBlock(tyMyGrid* g, int r1, int c1, int r2, int c2);
int _MyGrid_ColEdgeAt(tyMyGrid* g, int x, int y);
int _MyGrid_RowEdgeAt(tyMyGrid* g, int x, int y);
void _MyGrid_EndResize(tyMyGrid* g, int x, int y);
void _MyGrid_SetCursor(tyMyGrid* g, int x, int y);
void MyGrid_SetStyleFont(int nCanvas, int nFont);
void MyGrid_SetStyleBackColor(int nCanvas, int nValue);
void MyGrid_SetStyleCellType(int nCanvas, int nType);
void MyGrid_SetStyleAlign(int nCanvas, int nValue);
void MyGrid_SetStyleEditable(int nCanvas, int nValue);
