// Playing a cue: the Go path through the grouped-start queue, the plain
// start, confirmations, countdowns and the auto-start followers.
#include "playback/sam.h"

int playCueViaCas(int, int, int) {
  // i12-pending
  return 0;
}

int playCue(int, int, int, int) {
  // i12-pending
  return 0;
}

void playCueFromStart(int) {
  // i12-pending
}

void openFilesForCueIfReqd(int) {
  // i12-pending
}

void setCueToCountDown(int, int64_t) {
  // i12-pending
}

void completeOtherWaitingCues(int) {
  // i12-pending
}

void completeAssocAutoStartCues(int, int) {
  // i12-pending
}

void holdAssocAutoStartCues(int) {
  // i12-pending
}

void clearManualOffsets(int) {
  // i12-pending
}
