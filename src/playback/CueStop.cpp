// Stopping and closing cues and sub-cues.
#include "playback/sam.h"

void stopCue(int, const std::string&, bool, bool) {
  // i12-pending
}
void stopSub(int, const std::string&, bool, bool, bool, bool) {
  // i12-pending
}
void stopOneSub(int, const std::string&, bool, bool, bool) {
  // i12-pending
}
void stopAll(bool, bool, bool) {
  // i12-pending
}
void closeCue(int, bool, bool) {
  // i12-pending
}
void closeSub(int, bool, bool, bool) {
  // i12-pending
}
