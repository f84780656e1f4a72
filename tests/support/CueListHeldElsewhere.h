#pragma once
// The cue list held by another thread from construction until release() (or
// the end of the scope): the main thread's non-waiting takes meet it held.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "playback/WorkerThreads.h"

namespace jixtest {

class CueListHeldElsewhere {
public:
  CueListHeldElsewhere()
      : th_([this] {
          CueListLock lock(1);
          std::unique_lock<std::mutex> lk(m_);
          bHeld_ = true;
          cv_.notify_all();
          cv_.wait(lk, [this] { return bRelease_; });
        }) {
    std::unique_lock<std::mutex> lk(m_);
    cv_.wait(lk, [this] { return bHeld_; });
  }
  ~CueListHeldElsewhere() { release(); }
  CueListHeldElsewhere(const CueListHeldElsewhere&) = delete;
  CueListHeldElsewhere& operator=(const CueListHeldElsewhere&) = delete;
  // The other thread lets go of the cue list and ends.
  void release() {
    if (!th_.joinable()) return;
    {
      std::lock_guard<std::mutex> lk(m_);
      bRelease_ = true;
    }
    cv_.notify_all();
    th_.join();
  }

private:
  std::mutex m_;
  std::condition_variable cv_;
  bool bHeld_ = false, bRelease_ = false;
  std::thread th_;
};

}  // namespace jixtest
