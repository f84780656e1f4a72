// The lock table and the exemptions from its time-out check.
#include "playback/LockTable.h"

#include <time.h>

#include "startup/Globals.h"

tyThreadLock gaThreadLock[JIX_LOCK_TABLE_THREADS + 1][JIX_MUTEX_LAST + 1];

namespace {
// How often the calling thread holds each mutex now (a recursive mutex may
// be taken again by its holder).
thread_local int tlLockDepth[JIX_MUTEX_LAST + 1] = {};
std::atomic<int> gaLongLockHolds[JIX_LOCK_TABLE_THREADS + 1];

tyThreadLock* myEntry(int nMutex) {
  if (gnThreadNo < 1 || gnThreadNo > JIX_LOCK_TABLE_THREADS || nMutex < 1 || nMutex > JIX_MUTEX_LAST) return nullptr;
  return &gaThreadLock[gnThreadNo][nMutex];
}
}  // namespace

int64_t lockTableMs() {
  // The coarse clock: a few milliseconds' grain, read without a system call
  // or a counter read, which the audio path's many locks would feel.
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void noteMutexWaiting(int nMutex, int nSite) {
  tyThreadLock* e = myEntry(nMutex);
  if (!e || tlLockDepth[nMutex] > 0) return;
  // The state last: a reader that sees it sees the rest of the event. A
  // reader may still catch an entry half written; the monitor believes only
  // what two looks a second apart agree on.
  e->nWaitNo.fetch_add(1, std::memory_order_relaxed);
  e->nRequestSite.store(nSite, std::memory_order_relaxed);
  e->qTime.store(lockTableMs(), std::memory_order_relaxed);
  e->nState.store(JIX_LOCK_STATE_WAITING, std::memory_order_release);
}

void noteMutexLocked(int nMutex, int nSite) {
  tyThreadLock* e = myEntry(nMutex);
  if (!e) return;
  if (tlLockDepth[nMutex]++ > 0) return;
  e->nLockSite.store(nSite, std::memory_order_relaxed);
  e->qTime.store(lockTableMs(), std::memory_order_relaxed);
  e->nState.store(JIX_LOCK_STATE_HOLDING, std::memory_order_release);
}

void noteMutexUnlocked(int nMutex) {
  tyThreadLock* e = myEntry(nMutex);
  if (!e || tlLockDepth[nMutex] == 0) return;
  if (--tlLockDepth[nMutex] > 0) return;
  e->nState.store(JIX_LOCK_STATE_NONE, std::memory_order_release);
}

LongLockHold::LongLockHold() {
  if (gnThreadNo >= 1 && gnThreadNo <= JIX_LOCK_TABLE_THREADS) gaLongLockHolds[gnThreadNo].fetch_add(1);
}
LongLockHold::~LongLockHold() {
  if (gnThreadNo >= 1 && gnThreadNo <= JIX_LOCK_TABLE_THREADS) gaLongLockHolds[gnThreadNo].fetch_sub(1);
}

bool inLongLockHold(int nThreadNo) {
  return nThreadNo >= 1 && nThreadNo <= JIX_LOCK_TABLE_THREADS && gaLongLockHolds[nThreadNo].load() > 0;
}

void suspendMutexLockTimeoutChecks() {
  for (int t = 1; t <= JIX_LOCK_TABLE_THREADS; ++t)
    for (int m = 1; m <= JIX_MUTEX_LAST; ++m) {
      tyThreadLock& e = gaThreadLock[t][m];
      if (e.nState.load() == JIX_LOCK_STATE_WAITING) e.nExemptWaitNo.store(e.nWaitNo.load());
    }
}
