// Playing a sub-cue: the work common to every type and the starters of the
// video and image, audio-file and lighting blackout types.
#include "playback/sam.h"

int gnLastStartSeqNo = 0;

int playSub(int, int, int, int, int, int, int, int, int) {
  // i12-pending
  return 0;
}

void playSubsInMainThread() {
  // i12-pending
}

int playSubTypeA(int, int, int, int, int) {
  // i12-pending
  return 0;
}

int playSubTypeF(int, int, int, int) {
  // i12-pending
  return 0;
}

int blackOutSubTypeK(int) {
  // i12-pending
  return 1;
}
