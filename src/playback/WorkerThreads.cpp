// Worker threads, the thread table and the cue-list lock.
#include "playback/WorkerThreads.h"

#include "startup/Globals.h"

std::atomic<int> gnCueListMutexHolder{0};
std::atomic<int> gnCueListMutexSite{0};

namespace {
// Numbers handed to threads that are none of ours; ours use 1 to 11.
std::atomic<int> gnNextForeignThreadNo{12};
}  // namespace

int ensureThreadNo() {
  if (gnThreadNo == 0) gnThreadNo = gnNextForeignThreadNo.fetch_add(1);
  return gnThreadNo;
}

bool cueListLockedByMe() { return gnCueListMutexHolder.load() == ensureThreadNo(); }

CueListLock::CueListLock(int nSite) {
  const int nMe = ensureThreadNo();
  if (gnCueListMutexHolder.load() == nMe) return;
  gmCueListMutex.lock();
  gnCueListMutexHolder.store(nMe);
  gnCueListMutexSite.store(nSite);
  mbTook = true;
}

CueListLock::~CueListLock() {
  if (!mbTook) return;
  gnCueListMutexHolder.store(0);
  gmCueListMutex.unlock();
}

CueListTryLock::CueListTryLock(int nSite) {
  const int nMe = ensureThreadNo();
  if (gnCueListMutexHolder.load() == nMe) {
    mbOwns = true;
    return;
  }
  if (!gmCueListMutex.try_lock()) return;
  gnCueListMutexHolder.store(nMe);
  gnCueListMutexSite.store(nSite);
  mbOwns = mbTook = true;
}

CueListTryLock::~CueListTryLock() {
  if (!mbTook) return;
  gnCueListMutexHolder.store(0);
  gmCueListMutex.unlock();
}
