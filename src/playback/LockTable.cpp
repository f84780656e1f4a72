// The lock table and the exemptions from its time-out check.
#include "playback/LockTable.h"

#include <chrono>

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
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void noteMutexWaiting(int nMutex, int nSite) {
  tyThreadLock* e = myEntry(nMutex);
  if (!e || tlLockDepth[nMutex] > 0) return;
  // The number first: a reader that sees the new state sees the new wait.
  e->nWaitNo.fetch_add(1);
  e->nRequestSite.store(nSite);
  e->qTime.store(lockTableMs());
  e->nState.store(JIX_LOCK_STATE_WAITING);
}

void noteMutexLocked(int nMutex, int nSite) {
  tyThreadLock* e = myEntry(nMutex);
  if (!e) return;
  if (tlLockDepth[nMutex]++ > 0) return;
  e->nLockSite.store(nSite);
  e->qTime.store(lockTableMs());
  e->nState.store(JIX_LOCK_STATE_HOLDING);
}

void noteMutexUnlocked(int nMutex) {
  tyThreadLock* e = myEntry(nMutex);
  if (!e || tlLockDepth[nMutex] == 0) return;
  if (--tlLockDepth[nMutex] > 0) return;
  e->nState.store(JIX_LOCK_STATE_NONE);
  e->qTime.store(lockTableMs());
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
