// Pausing and resuming cues and sub-cues.
#include "playback/sam.h"

void pauseCue(int, bool) {
  // i12-pending
}
void pauseSub(int, bool) {
  // i12-pending
}
void resumeCue(int) {
  // i12-pending
}
void resumeSub(int) {
  // i12-pending
}
void PauseOrResumeCue(int) {
  // i12-pending
}
