// The grid routines under their second names.
#include "ui/MyGrid.h"

int MyBlendColors(int c1, int c2, int p) {
  return MyBlendColor(c1, c2, p);
}

tyMyGridStyle& _MyGrid_GetCellStyle(tyMyGrid* g, int r, int c) {
  return _MyGrid_SelectStyle(g, r, c);
}

int _MyGrid_BlockAt(tyMyGrid* g, int r, int c) {
  return _MyGrid_BlockOfCell(g, r, c);
}

bool _MyGrid_CellsRect(tyMyGrid* g, int r1, int c1, int r2, int c2, tyMyGridRect& rc) {
  return _MyGrid_BlockRect(g, r1, c1, r2, c2, rc);
}

void _MyGrid_AddShownRow(tyMyGrid* g, int r, int y, int h) {
  _MyGrid_AddVisibleRow(g, r, y, h);
}

void _MyGrid_AddShownCol(tyMyGrid* g, int c, int x, int w) {
  _MyGrid_AddVisibleCol(g, c, x, w);
}

int _MyGrid_ShownRowIndex(tyMyGrid* g, int r) {
  return _MyGrid_VisibleRowIndex(g, r);
}

int _MyGrid_ShownColIndex(tyMyGrid* g, int c) {
  return _MyGrid_VisibleColIndex(g, c);
}

int _MyGrid_ShownRowAtY(tyMyGrid* g, int y) {
  return _MyGrid_VisibleRowAtY(g, y);
}

int _MyGrid_ShownColAtX(tyMyGrid* g, int x) {
  return _MyGrid_VisibleColAtX(g, x);
}

void _MyGrid_CalcScrollLimits(tyMyGrid* g) {
  _MyGrid_ScrollLimits(g);
}

void _MyGrid_SetScrollBars(tyMyGrid* g) {
  _MyGrid_AdjustScrolls(g);
}

void _MyGrid_SetScrollBarStates(tyMyGrid* g) {
  _MyGrid_SyncScrolls(g);
}

void _MyGrid_CalcBlockRect(tyMyGrid* g) {
  _MyGrid_SelectionRect(g);
}

void _MyGrid_LoadList(tyMyGrid* g, int s) {
  _MyGrid_LoadListItems(g, s);
}

int _MyGrid_SetBlock(tyMyGrid* g, int r1, int c1, int r2, int c2) {
  return _MyGrid_SetSelection(g, r1, c1, r2, c2);
}

int _MyGrid_ColEdgeAt(tyMyGrid* g, int x, int y) {
  return _MyGrid_ColBorderAt(g, x, y);
}

int _MyGrid_RowEdgeAt(tyMyGrid* g, int x, int y) {
  return _MyGrid_RowBorderAt(g, x, y);
}

void _MyGrid_EndResize(tyMyGrid* g, int x, int y) {
  _MyGrid_ResizeByDrag(g, x, y);
}

void _MyGrid_SetCursor(tyMyGrid* g, int x, int y) {
  _MyGrid_SetMouseCursor(g, x, y);
}

void MyGrid_SetStyleFont(int nCanvas, int nFont) { MyGrid_LastStyle_Font(nCanvas, nFont); }
void MyGrid_SetStyleBackColor(int nCanvas, int nValue) { MyGrid_LastStyle_BackColor(nCanvas, nValue); }
void MyGrid_SetStyleCellType(int nCanvas, int nType) { MyGrid_LastStyle_CellType(nCanvas, nType); }
void MyGrid_SetStyleAlign(int nCanvas, int nValue) { MyGrid_LastStyle_Align(nCanvas, nValue); }
void MyGrid_SetStyleEditable(int nCanvas, int nValue) { MyGrid_LastStyle_Editable(nCanvas, nValue); }
