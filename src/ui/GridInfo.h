#pragma once
// The grid-info record of a list grid: its logical columns, their codes, the
// columns as built and the layout string kept in the preferences.
#include <cstddef>
#include <string>
#include <vector>

struct tyGridCol {
  std::string sColType;  // two-letter column code
  int nColNo = -1;       // index in the list as built; -1 not shown
  int nColWidth = 0;
  int nDisplayPos = -1;  // display position read back from the list; -1 not shown
  // What a window that lets the user hide, reorder and restore columns keeps
  // besides: the title, the default layout and the one it opened with.
  std::string sColTitle;
  int nDefColNo = -1, nDefWidth = 0;
  int nIniColNo = -1, nIniWidth = 0;
  bool bColVisible = false;
};

struct tyGridInfo {
  int nGadgetNo = 0;
  int nGridType = 0;
  int nMaxColNo = -1;
  int nMaxPhysColNo = -1;
  std::string sLayoutString;  // "CU:60:0;DE:200:1;CT:40:-1"
  std::vector<tyGridCol> aCol;
};

struct tyGridRowInfo {
  int nTopRow = 0, nBottomRow = 0, nSelectedRow = -1, nVisibleRows = 0;
};
extern tyGridRowInfo grGridRowInfo;

void registerGrid(tyGridInfo& rGridInfo, int nGadgetNo, int nGridType, const std::string& sDefaultLayout);
int unpackGridLayoutString(tyGridInfo& rGridInfo);
// A stored layout entry's number field; one that is missing or not a number
// reads as 0, as every list grid's layout reader takes it.
int gridLayoutField(const std::vector<std::string>& fields, size_t i);

// Whether a column other than aCols[nCol] holds display position nPos now, as
// a stored layout is read entry by entry: the place a column named twice has
// left again is free. pPos names the member keeping a column's position.
template <class Cols, class Col>
bool gridPositionHeldByAnother(const Cols& aCols, size_t nCol, int nPos, int Col::*pPos) {
  for (size_t i = 0; i < aCols.size(); i++)
    if (i != nCol && aCols[i].*pPos == nPos) return true;
  return false;
}
void updateGridInfoFromPhysicalLayout(tyGridInfo& rGridInfo);
int getGridHeaderHeight(int nGadgetNo);
int getGridRowHeight(int nGadgetNo);
int getGridRowInfo(int nGadgetNo);
void setGridRedraw(int nState);
int getGridRedraw();
void setListColumnAlignment(int nGadgetNo, int nColumn, int nAlignment);
// The main window's cue list, whose redraw setGridRedraw switches.
extern int gnGrdCuesGadget;
