#pragma once
// The cue list held by another thread, as the control thread's pass holds
// it, from construction until the main thread waits for it (or, when it
// never does, until done()). Just before it lets go the other thread runs
// the callback given, which reads what the main thread has written so far:
// work that waits for the cue list has written nothing by then.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "playback/LockTable.h"
#include "playback/WorkerThreads.h"

namespace jixtest {

class CueListHeldUntilMainWaits {
public:
  explicit CueListHeldUntilMainWaits(std::function<void()> fnBeforeRelease)
      : fnBeforeRelease_(std::move(fnBeforeRelease)), th_([this] {
          CueListLock lock(1);
          bHeld_ = true;
          // At most 10 s: the main thread's click is over long before.
          for (int i = 0; i < 10000 && !bDone_; ++i) {
            if (gaThreadLock[JIX_THREAD_MAIN][JIX_MUTEX_CUE_LIST].nState.load() == JIX_LOCK_STATE_WAITING) {
              bMainWaited_ = true;
              break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
          if (fnBeforeRelease_) fnBeforeRelease_();
        }) {
    for (int i = 0; i < 10000 && !bHeld_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~CueListHeldUntilMainWaits() { done(); }
  CueListHeldUntilMainWaits(const CueListHeldUntilMainWaits&) = delete;
  CueListHeldUntilMainWaits& operator=(const CueListHeldUntilMainWaits&) = delete;
  bool held() const { return bHeld_; }
  // The main thread's work is over: the other thread lets go (if it has
  // not already) and ends.
  void done() {
    bDone_ = true;
    if (th_.joinable()) th_.join();
  }
  // True when the main thread waited for the cue list while it was held.
  bool mainWaited() const { return bMainWaited_; }

private:
  std::function<void()> fnBeforeRelease_;
  std::atomic<bool> bHeld_{false}, bDone_{false}, bMainWaited_{false};
  std::thread th_;
};

}  // namespace jixtest
