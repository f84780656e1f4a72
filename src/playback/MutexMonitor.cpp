// The mutex monitor. A report must be true: it names a cycle of waits or a
// wait past the time-out only when two looks a second apart found the same
// waits (by their numbers) and the same holders, so a table read while its
// threads were changing it is never taken for a deadlock; waits that were
// exempted (a box, a long job of the holder) are never timed out; and each
// wait is reported once.
#include "playback/MutexMonitor.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "mainwin/Diagnostic.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/LockTable.h"
#include "startup/Globals.h"

namespace {
constexpr int kLookMs = 1000;
constexpr int T = JIX_LOCK_TABLE_THREADS;
constexpr int M = JIX_MUTEX_LAST;

struct tyLook {
  int nState = 0;
  int64_t qTime = 0;
  uint32_t nWaitNo = 0;
};
struct tyTableLook {
  tyLook a[T + 1][M + 1];
};

// The monitor's own state, touched by its thread alone (and by a test that
// calls checkMutexLocks without the thread).
struct tyMonitorState {
  tyTableLook rLast;
  uint32_t aReported[T + 1][M + 1] = {};
  // The looks in a row that found each wait: a time-out also needs a look a
  // second for its whole length, so that a program stopped for a while (a
  // debugger, a stopped terminal) does not make a short wait look long.
  int aLooks[T + 1][M + 1] = {};
};
tyMonitorState& monitorState() {
  static tyMonitorState r;
  return r;
}

struct tyMonitorThread {
  std::mutex m;  // a leaf lock of the thread's start and stop
  std::condition_variable cv;
  bool bStop = false;
  std::thread th;
  std::string sLastFile;
};
tyMonitorThread& monitorThread() {
  static auto* p = new tyMonitorThread;  // never freed: a late report must find it
  return *p;
}

tyTableLook lookAtTable() {
  tyTableLook r;
  for (int t = 1; t <= T; ++t)
    for (int m = 1; m <= M; ++m) {
      const tyThreadLock& e = gaThreadLock[t][m];
      tyLook& l = r.a[t][m];
      l.nState = e.nState.load(std::memory_order_acquire);
      l.nWaitNo = e.nWaitNo.load(std::memory_order_relaxed);
      l.qTime = e.qTime.load(std::memory_order_relaxed);
    }
  return r;
}

bool same(const tyLook& a, const tyLook& b) {
  return a.nState == b.nState && a.qTime == b.qTime && a.nWaitNo == b.nWaitNo;
}

// The thread that holds the mutex in both looks, unchanged; 0 when none.
int steadyHolder(const tyTableLook& now, const tyTableLook& last, int m) {
  for (int t = 1; t <= T; ++t)
    if (now.a[t][m].nState == JIX_LOCK_STATE_HOLDING && same(now.a[t][m], last.a[t][m])) return t;
  return 0;
}
// The mutex the thread has waited for since the last look; 0 when none.
int steadyWait(const tyTableLook& now, const tyTableLook& last, int t) {
  for (int m = 1; m <= M; ++m)
    if (now.a[t][m].nState == JIX_LOCK_STATE_WAITING && same(now.a[t][m], last.a[t][m])) return m;
  return 0;
}

// Follows the waits from thread t's: true when they lead back to t. The
// threads of the cycle are marked in bInCycle.
bool waitsCycleBack(const tyTableLook& now, const tyTableLook& last, int t, bool (&bInCycle)[T + 1]) {
  int nThread = t;
  for (int nStep = 0; nStep < T; ++nStep) {
    const int m = steadyWait(now, last, nThread);
    if (m == 0) return false;
    bInCycle[nThread] = true;
    const int nHolder = steadyHolder(now, last, m);
    if (nHolder == 0 || nHolder == nThread) return false;
    if (nHolder == t) return true;
    nThread = nHolder;
  }
  return false;
}

// A wait the time-out check leaves alone: exempted, or its mutex is held by
// a thread within a long job (then it stays exempt, also when the job ends
// before the lock is let go).
bool exempt(const tyTableLook& now, int t, int m) {
  tyThreadLock& e = gaThreadLock[t][m];
  const uint32_t nWait = now.a[t][m].nWaitNo;
  if (e.nExemptWaitNo.load() == nWait) return true;
  for (int h = 1; h <= T; ++h)
    if (now.a[h][m].nState == JIX_LOCK_STATE_HOLDING && inLongLockHold(h)) {
      e.nExemptWaitNo.store(nWait);
      return true;
    }
  return false;
}

void report(const char* sWhat, int t, int m) {
  const std::string sFile = createDiagnosticFile(sWhat, 0, 1, t, m, "");
  {
    std::lock_guard lock(monitorThread().m);
    monitorThread().sLastFile = sFile;
  }
  if (sFile.empty()) return;
  tyGuiEvent ev;
  ev.kind = JIX_EVENT_LOCK_REPORT;
  ev.window = 0;
  ev.text = sFile;
  guiPostEvent(ev);
}
}  // namespace

bool checkMutexLocks() {
  tyMonitorState& s = monitorState();
  const tyTableLook now = lookAtTable();
  const int64_t qNow = lockTableMs();
  for (int t = 1; t <= T; ++t)
    for (int m = 1; m <= M; ++m) {
      const bool bSteady = now.a[t][m].nState == JIX_LOCK_STATE_WAITING && same(now.a[t][m], s.rLast.a[t][m]);
      s.aLooks[t][m] = bSteady ? s.aLooks[t][m] + 1 : 0;
    }
  bool bReported = false;
  for (int t = 1; t <= T && !bReported; ++t) {
    const int m = steadyWait(now, s.rLast, t);
    if (m == 0 || s.aReported[t][m] == now.a[t][m].nWaitNo) continue;
    bool bInCycle[T + 1] = {};
    if (waitsCycleBack(now, s.rLast, t, bInCycle)) {
      // Every wait of the cycle is this one deadlock.
      for (int c = 1; c <= T; ++c)
        if (bInCycle[c]) {
          const int w = steadyWait(now, s.rLast, c);
          s.aReported[c][w] = now.a[c][w].nWaitNo;
        }
      report("Deadlock Detected", t, m);
      bReported = true;
    } else if (qNow - now.a[t][m].qTime > JIX_LOCK_TIME_OUT_MS && s.aLooks[t][m] >= JIX_LOCK_TIME_OUT_MS / kLookMs &&
               !exempt(now, t, m)) {
      s.aReported[t][m] = now.a[t][m].nWaitNo;
      report("Thread Lock TimeOut", t, m);
      bReported = true;
    }
  }
  s.rLast = now;
  return bReported;
}

void runMutexMonitorThread() {
  tyMonitorThread& r = monitorThread();
  std::unique_lock lock(r.m);
  while (!r.cv.wait_for(lock, std::chrono::milliseconds(kLookMs), [&] { return r.bStop; })) {
    lock.unlock();
    checkMutexLocks();
    lock.lock();
  }
}

void startMutexMonitor() {
  tyMonitorThread& r = monitorThread();
  std::lock_guard lock(r.m);
  if (r.th.joinable()) return;
  r.bStop = false;
  // What an earlier run of the monitor saw is no look of this one.
  monitorState() = tyMonitorState{};
  monitorState().rLast = lookAtTable();
  r.th = std::thread([] {
    sysNameThisThread("mutex monitor");
    gnThreadNo = JIX_THREAD_MUTEX_MONITOR;
    runMutexMonitorThread();
  });
}

void stopMutexMonitor() {
  tyMonitorThread& r = monitorThread();
  std::thread th;
  {
    std::lock_guard lock(r.m);
    if (!r.th.joinable()) return;
    r.bStop = true;
    th = std::move(r.th);
  }
  r.cv.notify_all();
  th.join();
}

bool mutexMonitorRunning() {
  std::lock_guard lock(monitorThread().m);
  return monitorThread().th.joinable();
}

std::string lastLockReportFile() {
  std::lock_guard lock(monitorThread().m);
  return monitorThread().sLastFile;
}
