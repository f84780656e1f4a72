/*
 * Keeps a list grid's column table in step with its layout string and with the list the platform
 * shows. registerGrid comes first and sizes the table; unpackGridLayoutString then fills it from
 * the string, and updateGridInfoFromPhysicalLayout writes the user's widths and order back. That
 * read-back does nothing until nMaxPhysColNo has been set for the built list.
 */
#include "ui/GridInfo.h"

#include <cstdlib>

#include "common/Codecs.h"
#include "common/StringUtils.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiListSupport.h"

tyGridRowInfo grGridRowInfo;
int gnGrdCuesGadget = 0;

namespace {

int gnGridRedraw = 1;

}  // namespace

int gridLayoutField(const std::vector<std::string>& fields, size_t i) {
  if (i >= fields.size()) return 0;
  const std::string& f = fields[i];
  char* end = nullptr;
  long v = std::strtol(f.c_str(), &end, 10);
  // The whole text must be a number: "60" gives 60, "60px" gives 0.
  return (f.empty() || *end != '\0') ? 0 : int(v);
}

void registerGrid(tyGridInfo& g, int nGadgetNo, int nGridType, const std::string& sDefaultLayout) {
  std::vector<std::string> codes = splitAt(sDefaultLayout, ',');
  g.nGadgetNo = nGadgetNo;
  g.nGridType = nGridType;
  g.nMaxColNo = int(codes.size()) - 1;
  g.nMaxPhysColNo = -1;
  g.aCol.assign(codes.size(), tyGridCol{});
  for (const std::string& raw : codes) {
    std::string code = trimBlanks(raw);
    int col = encodeGridColumnCode(nGridType, code);
    // A column's index comes from its code, not from its place in the default layout. Unknown
    // codes are skipped.
    if (col >= 0 && col <= g.nMaxColNo) g.aCol[col].sColType = code;
  }
}

int unpackGridLayoutString(tyGridInfo& g) {
  // Cleared first, so that positions from an earlier layout do not block new ones.
  for (tyGridCol& c : g.aCol) c.nColNo = -1;
  for (const std::string& entry : splitAt(g.sLayoutString, ';')) {
    std::vector<std::string> fields = splitAt(entry, ':');
    int col = -1;
    for (int i = 0; i <= g.nMaxColNo; i++)
      if (g.aCol[i].sColType == fields[0]) {
        col = i;
        break;
      }
    if (col < 0) continue;
    int width = gridLayoutField(fields, 1), pos = gridLayoutField(fields, 2);
    // The first column to claim a position keeps it: in "CU:60:0;DE:200:0" the column DE stays
    // hidden.
    if (pos >= 0 && gridPositionHeldByAnother(g.aCol, size_t(col), pos, &tyGridCol::nColNo)) continue;
    g.aCol[col].nColWidth = width;
    g.aCol[col].nColNo = pos;
  }
  return 0;
}

void updateGridInfoFromPhysicalLayout(tyGridInfo& g) {
  if (g.nMaxPhysColNo < 0) return;
  std::vector<int> order = guiColumnOrder(g.nGadgetNo);
  // The list does not have the columns the table expects, so the stored layout is kept.
  if (int(order.size()) < g.nMaxPhysColNo + 1) return;
  std::string layout;
  for (int i = 0; i <= g.nMaxColNo; i++) {
    tyGridCol& c = g.aCol[i];
    int pos = -1;
    if (c.nColNo >= 0 && c.nColNo <= g.nMaxPhysColNo) {
      c.nColWidth = guiColumnWidth(g.nGadgetNo, c.nColNo);
      for (int v = 0; v <= g.nMaxPhysColNo; v++)
        if (order[v] == c.nColNo) {
          pos = v;
          break;
        }
    }
    c.nDisplayPos = pos;
    if (i > 0) layout += ";";
    // A hidden column is written with its last width, as in "CT:40:-1".
    layout += c.sColType + ":" + std::to_string(c.nColWidth) + ":" + std::to_string(pos);
  }
  g.sLayoutString = layout;
}

int getGridHeaderHeight(int nGadgetNo) { return guiListHeaderHeight(nGadgetNo); }
int getGridRowHeight(int nGadgetNo) { return guiListRowHeight(nGadgetNo); }

int getGridRowInfo(int nGadgetNo) {
  grGridRowInfo = tyGridRowInfo{};
  grGridRowInfo.nSelectedRow = guiGetGadgetState(nGadgetNo);
  int rows = guiCountGadgetItems(nGadgetNo);
  int rowHeight = getGridRowHeight(nGadgetNo);
  if (rows > 0 && rowHeight > 0) {
    // One row is taken off for the header: height 200 and rows of 20 give 9. With top row 5, the
    // bottom row is 13.
    grGridRowInfo.nVisibleRows = guiGadgetHeight(nGadgetNo) / rowHeight - 1;
    grGridRowInfo.nTopRow = guiListTopRow(nGadgetNo);
    grGridRowInfo.nBottomRow = std::min(grGridRowInfo.nTopRow + grGridRowInfo.nVisibleRows - 1, rows - 1);
  }
  return 0;
}

void setGridRedraw(int nState) {
  // Remembered even when no cue list exists yet.
  gnGridRedraw = nState;
  if (gnGrdCuesGadget) guiSetListRedraw(gnGrdCuesGadget, nState != 0);
}

int getGridRedraw() { return gnGridRedraw; }

void setListColumnAlignment(int nGadgetNo, int nColumn, int nAlignment) {
  guiSetColumnAlignment(nGadgetNo, nColumn, nAlignment);
}
