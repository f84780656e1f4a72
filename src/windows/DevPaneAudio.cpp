// The audio output device pane.
#include "windows/DevPanes.h"

void WEP_buildAudOutDevPane(int, int, int, int) {
  // i13-pending
}
