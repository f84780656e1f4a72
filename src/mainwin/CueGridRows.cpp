// The cue grid's rows: which cues are shown, filling rows and cells, row
// colours, the cue-list position, refreshes asked for from any thread, clicks.
#include "mainwin/CueGrid.h"

#include "mainwin/Pending.h"

std::array<tyGrdCuesLayout, 2> gaGrdCuesLayout;
int gnGrdCues = 0;
int gnGrdCuesEndRow = 0;
int gnLastHighlightedCue = -1;
int gnHighlightedRow = -1;
int gnPendingHighlightCue = -1;
bool gbGridPopulated = false;
int gnLastGridClickRow = -1;
int64_t gqLastGridClickTime = 0;
int gnGrdCuesVisibleRows = 0;
int gnGridWindowTopRow = 0;

int WMN_createGrdCues(int, int, int, int, int) {
  // i13-pending
  return 0;
}
void WMN_freeGrdCues() {
  // i13-pending
}
void populateGrid() {
  // i13-pending
}
void setGrdCuesRowNos() {
  // i13-pending
}
void loadGridRow(int) {
  // i13-pending
}
void colorLine(int) {
  // i13-pending
}
void updateGrid(int) {
  // i13-pending
}
void updateScreenForCue(int, int) {
  // i13-pending
}
void highlightLine(int) {
  // i13-pending
}
void setGridRow(int) {
  // i13-pending
}
void WMN_setGrdCuesCellValue(int, int, const std::string&) {
  // i13-pending
}
void WMN_refreshGrdCues() {
  // i13-pending
}
int getCuePtrForGridRow(int) {
  // i13-pending
  return -1;
}
bool gridFilled() { return gbGridPopulated; }
void WMN_grdCues_Click() {
  // i13-pending
}
void WMN_grdCues_DblClick() {
  // i13-pending
}
