// The main window's own-drawn tool bar: its categories and buttons for the
// tool-bar display mode and the production.
#include "windows/MainWindowBuilder.h"

void WMN_createToolBar(int nLeft, int nTop, int nWidth, int nHeight, int nParentHandle) {
  // i13-pending
  (void)nLeft;
  (void)nTop;
  (void)nWidth;
  (void)nHeight;
  (void)nParentHandle;
}
