// The cue control device pane.
#include "windows/DevPanes.h"

void WEP_buildCueDevPane(int, int, int) {
  // i13-pending
}
