// The video audio, live input and input group device panes.
#include "windows/DevPanes.h"

void WEP_buildVidAudDevPane(int, int, int, int) {
  // i13-pending
}

void WEP_buildLiveDevPane(int, int, int, int) {
  // i13-pending
}

void WEP_buildInGrpPane(int, int, int) {
  // i13-pending
}
