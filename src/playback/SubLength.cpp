// Sub-cue lengths and the positions of playing items.
#include "playback/Threads.h"

int getSubLength(int, bool) {
  // i12-pending
  return 0;
}
void calcCuePosition(int) {
  // i12-pending
}
