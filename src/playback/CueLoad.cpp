// Loading and unloading one cue, and the item settings derived from the production.
#include "playback/Threads.h"

void loadOneCue(int) {
  // i12-pending
}
void unloadOneCue(int) {
  // i12-pending
}
void loadDependentCues(int) {
  // i12-pending
}
void setDelayHideInds() {
  // i12-pending
}
void setAudDescrsForAorP(int, int) {
  // i12-pending
}
