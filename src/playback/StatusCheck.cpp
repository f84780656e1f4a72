// The status check's entry, the cue activation work (auto-starts, time of
// day, production load), the sub-cue running time and the two countdowns.
#include "playback/StatusCheck.h"

std::atomic<int64_t> gqTimeNow{0};
std::atomic<bool> gbReactivateEditorWindow{false};
std::atomic<bool> gbEditorIsActiveWindow{false};
std::atomic<int64_t> gqTimeProdLoaded{0};
std::atomic<bool> gbTimeProdLoadedSet{false};

void statusCheck(int, int, int) {
  // i12-pending
}
