#pragma once
// The lock table: which of our threads waits for or holds which of the
// program's mutexes, since when and from which code site. Every lock and
// unlock of those mutexes writes it; the mutex monitor and the diagnostic
// file read it. Writing costs a few atomic stores and no allocation: the
// audio and video paths lock often.
#include <atomic>
#include <cstdint>
#include <utility>

#include "model/SharedConsts.h"

constexpr int JIX_LOCK_STATE_NONE = 0;
constexpr int JIX_LOCK_STATE_WAITING = 1;
constexpr int JIX_LOCK_STATE_HOLDING = 2;
// The threads the table follows: ids 1 to 10. A thread of a library or a
// test thread without one of those numbers is not in the table.
constexpr int JIX_LOCK_TABLE_THREADS = 10;

// One thread's entry for one mutex, written only by that thread (save the
// exemption, which the monitor may also set).
struct tyThreadLock {
  std::atomic<int> nState{JIX_LOCK_STATE_NONE};
  std::atomic<int64_t> qTime{0};  // the waiting or holding's start, real monotonic ms
  std::atomic<int> nRequestSite{0};
  std::atomic<int> nLockSite{0};
  // Counts the entry's waits, so that a reader tells one wait from the next.
  std::atomic<uint32_t> nWaitNo{0};
  // The wait (by its number) that the time-out check leaves alone.
  std::atomic<uint32_t> nExemptWaitNo{0};
};
extern tyThreadLock gaThreadLock[JIX_LOCK_TABLE_THREADS + 1][JIX_MUTEX_LAST + 1];

// The clock of the table's times: real monotonic milliseconds (the clock of
// sysMilliseconds in the running program), which a test's virtual clock
// does not move.
int64_t lockTableMs();

// The calling thread's entries. A lock taken again by a thread that holds
// it already (a recursive mutex) is counted, and the entry goes back to
// none at the last unlock.
void noteMutexWaiting(int nMutex, int nSite);
void noteMutexLocked(int nMutex, int nSite);
void noteMutexUnlocked(int nMutex);

// Takes a mutex for the table: tries first, and only a thread that must
// wait is entered as waiting.
template <class M>
void lockTracked(int nMutex, M& m, int nSite) {
  if (!m.try_lock()) {
    noteMutexWaiting(nMutex, nSite);
    m.lock();
  }
  noteMutexLocked(nMutex, nSite);
}
template <class M>
bool tryLockTracked(int nMutex, M& m, int nSite) {
  if (!m.try_lock()) return false;
  noteMutexLocked(nMutex, nSite);
  return true;
}
template <class M>
void unlockTracked(int nMutex, M& m) {
  noteMutexUnlocked(nMutex);
  m.unlock();
}

// The scoped form for a mutex locked with a site number.
template <class M>
class MutexLock {
 public:
  MutexLock(int nMutex, M& m, int nSite) : mnMutex(nMutex), mrMutex(m) { lockTracked(nMutex, m, nSite); }
  ~MutexLock() { unlockTracked(mnMutex, mrMutex); }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

 private:
  int mnMutex;
  M& mrMutex;
};

// The movable form, which may be let go of early or try without waiting.
template <class M>
class MutexUniqueLock {
 public:
  MutexUniqueLock() = default;
  MutexUniqueLock(int nMutex, M& m) : mnMutex(nMutex), mpMutex(&m) {}
  MutexUniqueLock(MutexUniqueLock&& o) noexcept { *this = std::move(o); }
  MutexUniqueLock& operator=(MutexUniqueLock&& o) noexcept {
    if (this != &o) {
      unlock();
      mnMutex = o.mnMutex;
      mpMutex = o.mpMutex;
      mbOwns = o.mbOwns;
      o.mbOwns = false;
    }
    return *this;
  }
  ~MutexUniqueLock() { unlock(); }
  void lock(int nSite) {
    if (mpMutex && !mbOwns) lockTracked(mnMutex, *mpMutex, nSite);
    mbOwns = mpMutex != nullptr;
  }
  bool try_lock(int nSite) {
    if (mpMutex && !mbOwns) mbOwns = tryLockTracked(mnMutex, *mpMutex, nSite);
    return mbOwns;
  }
  void unlock() {
    if (mbOwns) unlockTracked(mnMutex, *mpMutex);
    mbOwns = false;
  }
  bool owns_lock() const { return mbOwns; }

 private:
  int mnMutex = 0;
  M* mpMutex = nullptr;
  bool mbOwns = false;
};

// For a job that rightly holds its locks long (a save, an import, opening
// media, filling the grid of a large production): while the scope lasts,
// waits for the mutexes this thread holds are not timed out. A cycle of
// waits is still a deadlock.
class LongLockHold {
 public:
  LongLockHold();
  ~LongLockHold();
  LongLockHold(const LongLockHold&) = delete;
  LongLockHold& operator=(const LongLockHold&) = delete;
};
// Whether a thread of the table is within such a job now.
bool inLongLockHold(int nThreadNo);

// Exempts the current mutex waits from the lock time-out check, for a wait
// that may rightly take long (a message box).
void suspendMutexLockTimeoutChecks();
