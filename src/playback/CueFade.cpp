// Fading out and releasing cues and sub-cues.
#include "playback/sam.h"

void fadeOutCue(int, bool, bool, bool) {
  // i12-pending
}
void fadeOutSub(int, bool, bool, bool, bool, int) {
  // i12-pending
}
void fadeOutOneSub(int, bool, int) {
  // i12-pending
}
void releaseCueLoop(int) {
  // i12-pending
}
