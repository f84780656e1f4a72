#pragma once
// Worker threads, the thread table, the cue-list lock and the control thread.
#include <atomic>

// ---- The cue-list lock.
// The thread that holds the cue-list mutex (its gnThreadNo), 0 when none.
extern std::atomic<int> gnCueListMutexHolder;
// The lock site that took the cue-list mutex last (for the diagnostics).
extern std::atomic<int> gnCueListMutexSite;

// Gives a thread that is none of ours (an audio or video library thread) a
// number of its own on first use, so that it never mistakes the unheld
// mutex (holder 0) for one it holds. Returns the thread's number.
int ensureThreadNo();

// Takes the cue-list mutex for the scope unless this thread holds it
// already; only a place that took the lock releases it.
class CueListLock {
 public:
  explicit CueListLock(int nSite);
  ~CueListLock();
  CueListLock(const CueListLock&) = delete;
  CueListLock& operator=(const CueListLock&) = delete;
  bool tookLock() const { return mbTook; }

 private:
  bool mbTook = false;
};

// The non-waiting form for the main thread's periodic work: tries once.
// owns() is true when this thread holds the mutex now (taken here or held
// already); when false the caller leaves its work for a later turn.
class CueListTryLock {
 public:
  explicit CueListTryLock(int nSite);
  ~CueListTryLock();
  CueListTryLock(const CueListTryLock&) = delete;
  CueListTryLock& operator=(const CueListTryLock&) = delete;
  bool owns() const { return mbOwns; }

 private:
  bool mbOwns = false;
  bool mbTook = false;
};

// True when this thread holds the cue-list mutex.
bool cueListLockedByMe();
