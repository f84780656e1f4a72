// The control thread: every 20 ms one pass under the cue-list mutex that
// carries every playing cue forward through the status check, then turns the
// flags other code raised into requests for the main thread.
#include "playback/Threads.h"
#include "playback/StatusCheck.h"

std::atomic<int> gnPassDelay{20};
std::atomic<int> gnGUISpeedLimiter{30};
std::atomic<bool> gbRefreshDisplaysTick{false};
std::atomic<int64_t> gqLastPlayingTime{0};
std::atomic<bool> gbCallSetCueToGo{false};
std::atomic<bool> gbCallSetGoButton{false};
std::atomic<bool> gbCallLoadDispPanels{false};
std::atomic<bool> gbCallSetNavigateButtons{false};
std::atomic<bool> gbCallPopulateGrid{false};
std::atomic<bool> gbCallRefreshDispPanel{false};
std::atomic<int> gnCallOpenNextCues{0};

void runControlThread() {
  // i12-pending
}

void initControlThreadPass() {
  // i12-pending
}

void doControlThreadPass() {
  // i12-pending
}

int checkForceOpenNextCues() {
  // i12-pending
  return 0;
}
