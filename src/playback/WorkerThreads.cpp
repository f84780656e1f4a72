// Worker threads, the thread table and the cue-list lock.
//
// No thread of the table is ever killed: every change of a thread's life is a
// store into its table entry, which the thread answers at the top of its own
// loop (runThreadLoop). The table entries are atomics written by one side and
// read by the other; the std::thread objects live beside the table, behind a
// small leaf lock, and are never destroyed (a thread that outlives close-down
// must not find its globals gone).
#include "playback/WorkerThreads.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "mainwin/RequestWord.h"
#include "mainwin/fmMain.h"
#include "graph/Graph2.h"
#include "playback/HttpWorker.h"
#include "playback/LockTable.h"
#include "playback/MutexMonitor.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "startup/CommandLine.h"
#include "startup/Globals.h"
#include "startup/Splash.h"
#include "ui/PreWindows.h"

std::atomic<int> gnCueListMutexHolder{0};
std::atomic<int> gnCueListMutexSite{0};
std::atomic<int> gnSMSMutexHolder{0};

tyThread gaThread[JIX_THREAD_LAST + 1];
std::atomic<bool> gbCueStatusChecksRunning{false};

namespace {
// The cue list taken back when a box or requester is answered.
constexpr int kLockSiteModalWait = 822;

// Numbers handed to threads that are none of ours; ours use 1 to 11.
std::atomic<int> gnNextForeignThreadNo{12};

// Whether the thread last created for an id still runs: cleared by the
// thread's own wrapper as its last act, so a timed wait can wait on it.
struct tyThreadLife {
  std::mutex m;
  std::condition_variable cv;
  bool bAlive = true;
  std::atomic<int> nTid{0};  // kernel id, 0 until the thread has started
};

struct tyThreadRun {
  std::thread th;
  std::shared_ptr<tyThreadLife> pLife;
};

// Leaf lock of the thread objects; nothing is called while it is held.
std::mutex& threadRunMutex() {
  static auto* pm = new std::mutex;
  return *pm;
}
// Never freed: see the file comment.
tyThreadRun* threadRuns() {
  static auto* pRuns = new tyThreadRun[JIX_THREAD_LAST + 1];
  return pRuns;
}
tyThreadProc* threadProcs() {
  static tyThreadProc aProc[JIX_THREAD_LAST + 1] = {nullptr, nullptr, runControlThread};
  return aProc;
}
std::atomic<int> gnLastThreadHandle{0};
constexpr int kEditorWindow = 11;  // the editor's window number

constexpr int kNoWakeFdLookMs = 100;

bool validId(int nThreadId) { return nThreadId >= 1 && nThreadId <= JIX_THREAD_LAST; }

// Each id's wake count and the wait on it. A wake moves the count on and,
// when the thread waits, notifies it under the lock, so that a wake between
// the thread's reading of the count and its wait is never lost.
// A thread that waits on descriptors (sockets, ports) is woken through its
// wake descriptor instead, made at its first such wait and kept.
struct tyThreadWake {
  std::atomic<uint64_t> nCount{0};
  std::atomic<int> nWaiting{0};
  std::mutex m;
  std::condition_variable cv;
  std::atomic<int> nFdWaiting{0};
  std::once_flag fdMade;
  std::atomic<int> nWakeFd{-1};
};
tyThreadWake* threadWakes() {
  static auto* pWakes = new tyThreadWake[JIX_THREAD_LAST + 1];  // never freed: see the file comment
  return pWakes;
}

// Every change of a table entry's state goes through here, so that a
// thread waiting in its loop answers it at once.
void setState(int nThreadId, int nState) {
  gaThread[nThreadId].nThreadState.store(nState);
  wakeAThread(nThreadId);
}
bool changeState(int nThreadId, int nFrom, int nTo) {
  const bool bChanged = gaThread[nThreadId].nThreadState.compare_exchange_strong(nFrom, nTo);
  if (bChanged) wakeAThread(nThreadId);
  return bChanged;
}

std::shared_ptr<tyThreadLife> lifeOf(int nThreadId) {
  std::lock_guard lock(threadRunMutex());
  return threadRuns()[nThreadId].pLife;
}

bool lifeAlive(const std::shared_ptr<tyThreadLife>& pLife) {
  if (!pLife) return false;
  std::lock_guard lock(pLife->m);
  return pLife->bAlive;
}

// Thread waits measure real time: they wait for another thread, which the
// virtual audio clock of the tests does not move.
int64_t realMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
void sleepMs(int nMs) {
  if (nMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(nMs));
}

// The scale value of each id's priority (0: the thread keeps its level).
int priorityOf(int nThreadId) {
  switch (nThreadId) {
    case JIX_THREAD_CONTROL: return 16;
    case JIX_THREAD_BLENDER:
    case JIX_THREAD_RS232_RECEIVE:
    case JIX_THREAD_NETWORK: return 17;
    case JIX_THREAD_FILE_LOADER: return 15;
    case JIX_THREAD_MTC_CUES: return 32;
    default: return 0;
  }
}

// The name a user's thread list shows for each id's thread.
const char* threadName(int nThreadId) {
  switch (nThreadId) {
    case JIX_THREAD_CONTROL: return "control";
    case JIX_THREAD_BLENDER: return "blender";
    case JIX_THREAD_RS232_RECEIVE: return "serial in";
    case JIX_THREAD_FILE_LOADER: return "file loader";
    case JIX_THREAD_NETWORK: return "network";
    case JIX_THREAD_MTC_CUES: return "timecode";
    case JIX_THREAD_CTRL_SEND: return "control send";
    case JIX_THREAD_DMX_SEND: return "DMX send";
    case JIX_THREAD_COLLECT_FILES: return "collect files";
    case JIX_THREAD_MUTEX_MONITOR: return "mutex monitor";
    default: return "worker";
  }
}

void threadEntry(int nThreadId, tyThreadProc pfnProc, std::shared_ptr<tyThreadLife> pLife) {
  sysNameThisThread(threadName(nThreadId));
  // The kernel id first, then the recorded priority: setThreadPriority
  // records first and reads the id after, so one side always applies it.
  pLife->nTid.store(sysCurrentThreadId());
  const int nScale = gaThread[nThreadId].nThreadPriority.load();
  if (nScale > 0) sysSetThreadPriority(pLife->nTid.load(), nScale);
  pfnProc();
  {
    std::lock_guard lock(pLife->m);
    pLife->bAlive = false;
  }
  pLife->cv.notify_all();
}

// Joins the id's ended thread so that its object may be replaced.
void joinEnded(tyThreadRun& rRun) {
  if (rRun.th.joinable() && rRun.th.get_id() != std::this_thread::get_id() && !lifeAlive(rRun.pLife))
    rRun.th.join();
}
}  // namespace

int ensureThreadNo() {
  if (gnThreadNo == 0)
    gnThreadNo = sysIsInitialThread() ? JIX_THREAD_MAIN : gnNextForeignThreadNo.fetch_add(1);
  return gnThreadNo;
}

bool onMainThread() { return ensureThreadNo() == JIX_THREAD_MAIN; }

bool cueListLockedByMe() { return gnCueListMutexHolder.load() == ensureThreadNo(); }

std::atomic<int> gnCueListWaiters{0};

namespace {
// Takes the cue-list mutex and records this thread as its holder.
void takeCueList(int nSite) {
  if (!gmCueListMutex.try_lock()) {
    ++gnCueListWaiters;
    noteMutexWaiting(JIX_MUTEX_CUE_LIST, nSite);
    gmCueListMutex.lock();
    --gnCueListWaiters;
  }
  noteMutexLocked(JIX_MUTEX_CUE_LIST, nSite);
  gnCueListMutexHolder.store(ensureThreadNo());
  gnCueListMutexSite.store(nSite);
}
thread_local bool tlWakeMainLoopAtRelease = false;

// The holder record goes before the mutex.
void releaseCueList() {
  gnCueListMutexHolder.store(0);
  unlockTracked(JIX_MUTEX_CUE_LIST, gmCueListMutex);
  if (tlWakeMainLoopAtRelease) {
    tlWakeMainLoopAtRelease = false;
    wakeMainLoopAtOnce();
  }
}
}  // namespace

void wakeMainLoopAsCueListGoes() {
  if (cueListLockedByMe())
    tlWakeMainLoopAtRelease = true;
  else
    wakeMainLoopAtOnce();
}

CueListLock::CueListLock(int nSite) {
  if (cueListLockedByMe()) return;
  takeCueList(nSite);
  mbTook = true;
}

CueListLock::~CueListLock() {
  if (mbTook) releaseCueList();
}

CueListLetGo::CueListLetGo(int nSite) : mnSite(nSite) {
  if (!cueListLockedByMe()) return;
  releaseCueList();
  mbLetGo = true;
}

CueListLetGo::~CueListLetGo() {
  if (mbLetGo) takeCueList(mnSite);
}

void letGoOfCueListInModalWaits() {
  // Only the main thread's: the records' layout is changed by it alone, so
  // what the control thread does meanwhile (states, fades) leaves nothing
  // the box's caller relies on; another thread's walk would not be safe to
  // interrupt so.
  guiSetModalWaitGuard([]() -> std::shared_ptr<void> {
    if (!onMainThread()) return nullptr;
    return std::make_shared<CueListLetGo>(kLockSiteModalWait);
  });
}

CueListTryLock::CueListTryLock(int nSite) {
  if (cueListLockedByMe()) {
    mbOwns = true;
    return;
  }
  if (!tryLockTracked(JIX_MUTEX_CUE_LIST, gmCueListMutex, nSite)) return;
  gnCueListMutexHolder.store(ensureThreadNo());
  gnCueListMutexSite.store(nSite);
  mbOwns = mbTook = true;
}

CueListTryLock::~CueListTryLock() {
  if (mbTook) releaseCueList();
}

// ---- The thread table.

void setThreadProc(int nThreadId, tyThreadProc pfnProc) {
  if (validId(nThreadId)) threadProcs()[nThreadId] = pfnProc;
}

uint64_t threadWakeMark(int nThreadId) {
  return validId(nThreadId) ? threadWakes()[nThreadId].nCount.load() : 0;
}

void wakeAThread(int nThreadId) {
  if (!validId(nThreadId)) return;
  tyThreadWake& w = threadWakes()[nThreadId];
  w.nCount.fetch_add(1);
  if (w.nFdWaiting.load() != 0) sysSignalWakeDescriptor(w.nWakeFd.load());
  if (w.nWaiting.load() == 0) return;
  { std::lock_guard lock(w.m); }
  w.cv.notify_all();
}

bool sleepUntilWoken(int nThreadId, uint64_t nMark, int nMs) {
  if (!validId(nThreadId)) {
    sleepMs(nMs);
    return false;
  }
  tyThreadWake& w = threadWakes()[nThreadId];
  const auto woken = [&] { return w.nCount.load() != nMark; };
  w.nWaiting.fetch_add(1);
  bool bWoken = woken();
  if (!bWoken && nMs != 0) {
    std::unique_lock lock(w.m);
    if (nMs < 0) {
      w.cv.wait(lock, woken);
      bWoken = true;
    } else {
      bWoken = w.cv.wait_for(lock, std::chrono::milliseconds(nMs), woken);
    }
  }
  w.nWaiting.fetch_sub(1);
  return bWoken;
}

bool waitOnDescriptorsUntilWoken(int nThreadId, uint64_t nMark, int nMs,
                                 const std::function<bool(int nWakeFd, int nMs)>& fnWait) {
  if (!validId(nThreadId)) return fnWait(-1, nMs);
  tyThreadWake& w = threadWakes()[nThreadId];
  std::call_once(w.fdMade, [&] { w.nWakeFd.store(sysMakeWakeDescriptor()); });
  const int fd = w.nWakeFd.load();
  // Without a wake descriptor (none could be made) the wait looks at the
  // count again every so often instead.
  if (fd < 0 && (nMs < 0 || nMs > kNoWakeFdLookMs)) nMs = kNoWakeFdLookMs;
  // As for the wait on the count: a wake from here on signals the
  // descriptor, one before it moved the count. A signal left from an earlier
  // wait is taken first, so that it does not end this one.
  w.nFdWaiting.fetch_add(1);
  sysClearWakeDescriptor(fd);
  bool bReady = w.nCount.load() != nMark;
  if (!bReady && nMs != 0) bReady = fnWait(fd, nMs);
  w.nFdWaiting.fetch_sub(1);
  return bReady;
}

void runThreadLoop(int nThreadId, const std::function<int()>& fnCycle) {
  setThreadNo(nThreadId);
  std::atomic<int>& rState = gaThread[nThreadId].nThreadState;
  // Only a fresh entry becomes ACTIVE: a stop asked for before the thread got
  // going is kept, not overwritten.
  changeState(nThreadId, JIX_THREAD_STATE_NOT_CREATED, JIX_THREAD_STATE_ACTIVE);
  for (;;) {
    // Taken before the state is read: a change after it ends the wait below.
    const uint64_t nMark = threadWakeMark(nThreadId);
    int nState = rState.load();
    if (nState == JIX_THREAD_STATE_STOP_REQUESTED || nState == JIX_THREAD_STATE_STOPPED) break;
    if (nState == JIX_THREAD_STATE_SUSPEND_REQUESTED) {
      // A resume that arrives meanwhile wins. The suspension itself is a
      // change the thread makes: no wake, so that the wait still holds.
      rState.compare_exchange_strong(nState, JIX_THREAD_STATE_SUSPENDED);
      continue;
    }
    if (nState == JIX_THREAD_STATE_SUSPENDED) {
      // Every change of the state wakes the thread: until one comes a
      // suspended thread has nothing to look at.
      sleepUntilWoken(nThreadId, nMark, -1);
      continue;
    }
    const int nSleep = fnCycle();
    if (nSleep < 0) break;
    sleepMs(nSleep);
  }
  rState.store(JIX_THREAD_STATE_STOPPED);
}

bool isThreadAlive(int nThreadId) { return validId(nThreadId) && lifeAlive(lifeOf(nThreadId)); }

int getThreadState(int nThreadId) {
  return validId(nThreadId) ? gaThread[nThreadId].nThreadState.load() : JIX_THREAD_STATE_NOT_CREATED;
}

void setThreadPriority(int nThreadId) {
  if (!isThreadAlive(nThreadId)) return;
  const int nScale = priorityOf(nThreadId);
  gaThread[nThreadId].nThreadPriority.store(nScale);
  const std::shared_ptr<tyThreadLife> pLife = lifeOf(nThreadId);
  if (nScale > 0 && pLife && pLife->nTid.load() > 0) sysSetThreadPriority(pLife->nTid.load(), nScale);
}

void createOrResumeAThread(int nThreadId) {
  if (!validId(nThreadId)) return;
  // A thread that has left its loop (STOPPED) only finishes its return: a
  // resume would leave the entry ACTIVE with no thread to run it, and every
  // later start would take it for running. A new one is made instead.
  if (isThreadAlive(nThreadId) && getThreadState(nThreadId) != JIX_THREAD_STATE_STOPPED) {
    setThreadPriority(nThreadId);
    resumeAThread(nThreadId);
    return;
  }
  gaThread[nThreadId].nThreadState.store(JIX_THREAD_STATE_NOT_CREATED);
  const tyThreadProc pfnProc = threadProcs()[nThreadId];
  if (!pfnProc) return;
  {
    std::lock_guard lock(threadRunMutex());
    tyThreadRun& rRun = threadRuns()[nThreadId];
    joinEnded(rRun);
    // A thread that ended but cannot be joined here (it is this one) is let go.
    if (rRun.th.joinable()) rRun.th.detach();
    rRun.pLife = std::make_shared<tyThreadLife>();
    gaThread[nThreadId].nThreadPriority.store(0);
    gaThread[nThreadId].nThreadHandle.store(++gnLastThreadHandle);
    rRun.th = std::thread(threadEntry, nThreadId, pfnProc, rRun.pLife);
  }
  setThreadPriority(nThreadId);
}

void resumeAThread(int nThreadId) {
  if (!validId(nThreadId)) return;
  // Also the wake of a thread that waits at rest with its state unchanged:
  // whatever starts play or hands the thread input resumes it.
  setState(nThreadId, JIX_THREAD_STATE_ACTIVE);
}

void suspendAThread(int nThreadId) {
  if (!validId(nThreadId)) return;
  changeState(nThreadId, JIX_THREAD_STATE_ACTIVE, JIX_THREAD_STATE_SUSPEND_REQUESTED);
}

void stopAThread(int nThreadId) {
  if (!validId(nThreadId)) return;
  changeState(nThreadId, JIX_THREAD_STATE_ACTIVE, JIX_THREAD_STATE_STOP_REQUESTED);
}

void suspendAThreadAndWait(int nThreadId, int nPollTime, int nTimeOut) {
  const int nState = getThreadState(nThreadId);
  if (nState != JIX_THREAD_STATE_ACTIVE && nState != JIX_THREAD_STATE_SUSPEND_REQUESTED) return;
  setState(nThreadId, JIX_THREAD_STATE_SUSPEND_REQUESTED);
  waitForAThreadToSuspend(nThreadId, nPollTime, nTimeOut);
}

void waitForAThreadToSuspend(int nThreadId, int nPollTime, int nTimeOut) {
  if (!isThreadAlive(nThreadId) || getThreadState(nThreadId) == JIX_THREAD_STATE_SUSPENDED) return;
  // A thread waiting for itself would only time out.
  if (gnThreadNo == nThreadId) return;
  setState(nThreadId, JIX_THREAD_STATE_SUSPEND_REQUESTED);
  // Looked at every millisecond rather than every poll time: the request
  // wakes the thread, which suspends at the top of its next cycle, and a
  // caller (a stop of everything, a video's start) goes on as soon as it has.
  (void)nPollTime;
  const int64_t qStart = realMs();
  while (getThreadState(nThreadId) != JIX_THREAD_STATE_SUSPENDED && realMs() - qStart < nTimeOut) sleepMs(1);
}

void waitForAThreadToStop(int nThreadId, int nTimeOut, bool bPoll) {
  if (!validId(nThreadId)) return;
  std::atomic<int>& rState = gaThread[nThreadId].nThreadState;
  const std::shared_ptr<tyThreadLife> pLife = lifeOf(nThreadId);
  if (!lifeAlive(pLife)) {
    // One that ended by itself is joined too, not left until the id is used again.
    rState.store(JIX_THREAD_STATE_STOPPED);
    std::lock_guard lock(threadRunMutex());
    joinEnded(threadRuns()[nThreadId]);
    return;
  }
  setState(nThreadId, JIX_THREAD_STATE_STOP_REQUESTED);
  if (gnThreadNo != nThreadId) {
    if (bPoll) {
      const int64_t qStart = realMs();
      while (lifeAlive(pLife) && realMs() - qStart < nTimeOut) sleepMs(50);
    } else {
      std::unique_lock lock(pLife->m);
      pLife->cv.wait_for(lock, std::chrono::milliseconds(nTimeOut), [&] { return !pLife->bAlive; });
    }
  }
  if (lifeAlive(pLife)) {
    setState(nThreadId, JIX_THREAD_STATE_ACTIVE);
    return;
  }
  rState.store(JIX_THREAD_STATE_STOPPED);
  std::lock_guard lock(threadRunMutex());
  joinEnded(threadRuns()[nThreadId]);
}

bool waitForAThreadToEnd(int nThreadId, int nTimeOut) {
  if (!validId(nThreadId) || gnThreadNo == nThreadId) return false;
  const std::shared_ptr<tyThreadLife> pLife = lifeOf(nThreadId);
  if (pLife && nTimeOut > 0) {
    std::unique_lock lock(pLife->m);
    pLife->cv.wait_for(lock, std::chrono::milliseconds(nTimeOut), [&] { return !pLife->bAlive; });
  }
  if (lifeAlive(pLife)) return false;
  std::lock_guard lock(threadRunMutex());
  joinEnded(threadRuns()[nThreadId]);
  return true;
}

void stopAllTimersAndThreads() {
  cancelAllLoadRequests();
  // The timers that would start work on the threads being stopped.
  if (guiIsWindow(WMN)) {
    guiRemoveWindowTimer(WMN, 2);
    guiRemoveWindowTimer(WMN, 5);
  }
  if (guiIsWindow(WSP)) guiRemoveWindowTimer(WSP, 1);
  if (guiIsWindow(kEditorWindow)) guiRemoveWindowTimer(kEditorWindow, 3);
  for (int n = JIX_THREAD_CONTROL; n <= JIX_THREAD_DMX_SEND; n++) stopAThread(n);
  for (int n = JIX_THREAD_CONTROL; n <= JIX_THREAD_DMX_SEND; n++) waitForAThreadToStop(n, 1000, true);
  stopHTTPWorker();
  // Last: a close-down that hangs on a lock is a wait like any other.
  stopMutexMonitor();
}

std::string decodeThreadNo(int nThreadNo) {
  switch (nThreadNo) {
    case JIX_THREAD_MAIN: return "#JIX_THREAD_MAIN";
    case JIX_THREAD_CONTROL: return "#JIX_THREAD_CONTROL";
    case JIX_THREAD_BLENDER: return "#JIX_THREAD_BLENDER";
    case JIX_THREAD_RS232_RECEIVE: return "#JIX_THREAD_RS232_RECEIVE";
    case JIX_THREAD_FILE_LOADER: return "JIX_THREAD_FILE_LOADER";
    case JIX_THREAD_NETWORK: return "#JIX_THREAD_NETWORK";
    case JIX_THREAD_MTC_CUES: return "#JIX_THREAD_MTC_CUES";
    case JIX_THREAD_CTRL_SEND: return "#JIX_THREAD_CTRL_SEND";
    case JIX_THREAD_DMX_SEND: return "#JIX_THREAD_DMX_SEND";
    case JIX_THREAD_COLLECT_FILES: return "#JIX_THREAD_COLLECT_FILES";
    case JIX_THREAD_MUTEX_MONITOR: return "#JIX_THREAD_MUTEX_MONITOR";
    default: return std::to_string(nThreadNo);
  }
}

void assertThreadProc(int nExpectedThreadNo, std::string_view sProcName) {
  const int nMe = ensureThreadNo();
  if (nMe == nExpectedThreadNo) return;
  const std::string sText = "JIX Thread assertion failed.\n\n" + std::string(sProcName) + " expected thread " +
                            decodeThreadNo(nExpectedThreadNo) + ", but current thread is " +
                            decodeThreadNo(nMe) + ".\n\nPlease report this problem to " + gsSupportAddress +
                            ".\n\nProgram closing.";
  jixMessageRequester("JIX Thread Assertion Failed", sText, MB_ICONERROR);
  sleepMs(1000);
  // At once, without the orderly close-down: the program's state is not to
  // be trusted; the exit code says it failed. Tests replace the exit.
  gpfnJixErrorExit(JIX_EXIT_FATAL_ERROR);
  std::_Exit(JIX_EXIT_FATAL_ERROR);
}

void waitForCueStatusChecksToEnd(int nTimeOut) {
  if (ensureThreadNo() == JIX_THREAD_CONTROL) return;
  const int64_t qStart = realMs();
  while (gbCueStatusChecksRunning.load() && realMs() - qStart <= nTimeOut) sleepMs(10);
}
