// The end of an item and of a sub-cue, written in one place whoever noticed
// it, and the arming of the sub-cue that starts after it.
#include "playback/StatusCheck.h"

void endOfAud(int, int) {
  // i12-pending
}

void endOfSub(int, int) {
  // i12-pending
}
