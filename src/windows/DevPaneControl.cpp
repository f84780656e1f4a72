// The lighting and control send device panes.
#include "windows/DevPanes.h"

void WEP_buildLightingDevPane(int, int, int) {
  // i13-pending
}

void WEP_buildCtrlDevPane(int, int, int) {
  // i13-pending
}

int WEP_msgResponseColumnWidth(int, int) {
  // i13-pending
  return 0;
}
