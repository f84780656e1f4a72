// The cue grid's columns: titles, default widths and order, the stored
// layout, rebuilding the columns, the cue-list font, the view that follows
// the playing cues, and the right button taken away from the grid.
#include "mainwin/CueGrid.h"

JixWindowProc gpfnPrevCuesProc = nullptr;
JixWindowProc gpfnPrevHotkeysProc = nullptr;

void WMN_setupGridDefaults() {
  // i13-pending
}
void WMN_setupGrid() {
  // i13-pending
}
void WMN_setGridWindow() {
  // i13-pending
}
void WMN_setCueListFontSize() {
  // i13-pending
}
std::string WMN_getGridLayoutString(int) {
  // i13-pending
  return "";
}
int64_t WMN_callback_window(int, int, int64_t, int64_t) {
  // i13-pending
  return JIX_PROCESS_DEFAULT;
}
int64_t WMN_callback_cues(int, int, int64_t, int64_t) {
  // i13-pending
  return 0;
}
int64_t WMN_callback_hotkeys(int, int, int64_t, int64_t) {
  // i13-pending
  return 0;
}
