#pragma once
// Worker threads, the thread table, the cue-list lock and the control thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// ---- The cue-list lock.
// The thread that holds the cue-list mutex (its gnThreadNo), 0 when none.
extern std::atomic<int> gnCueListMutexHolder;
// The lock site that took the cue-list mutex last (for the diagnostics).
extern std::atomic<int> gnCueListMutexSite;
// The thread that holds the audio-server mutex, 0 when none.
extern std::atomic<int> gnSMSMutexHolder;

// Gives a thread that is none of ours (an audio or video library thread) a
// number of its own on first use, so that it never mistakes the unheld
// mutex (holder 0) for one it holds. The process's first thread is the main
// thread even before start-up numbers it. Returns the thread's number.
int ensureThreadNo();
// True on the main thread (by the thread's number, which tests may set).
bool onMainThread();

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

// Ends the main loop's beat (wakeMainLoopAtOnce) as this thread lets go of
// the cue list, or now when it does not hold it: a request it queued is
// then served at once, rather than meeting the cue list still held and
// waiting for the next beat.
void wakeMainLoopAsCueListGoes();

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

// Lets go of the cue-list mutex for the scope when this thread holds it, and
// takes it back (recorded under nSite) at the scope's end: for a wait on a
// thread that may itself be waiting for the mutex.
class CueListLetGo {
 public:
  explicit CueListLetGo(int nSite);
  ~CueListLetGo();
  CueListLetGo(const CueListLetGo&) = delete;
  CueListLetGo& operator=(const CueListLetGo&) = delete;

 private:
  int mnSite;
  bool mbLetGo = false;
};

// From now on every box and requester the main thread shows lets go of the
// cue list while it waits for its answer, when the main thread holds it: the
// show's fades, ends and timed cues go on meanwhile. Start-up calls it.
void letGoOfCueListInModalWaits();

// Threads waiting to take the cue-list mutex now (for the diagnostics).
extern std::atomic<int> gnCueListWaiters;

// ---- The thread table, indexed by thread id 0 to JIX_THREAD_LAST (entry 0
// and the reserved ids stay empty). Each word is written by one side and
// read by the other without a lock.
struct tyThread {
  std::atomic<int> nThreadHandle{0};    // serial of the thread last created for the id, 0 none
  std::atomic<int> nThreadState{0};     // JIX_THREAD_STATE_...
  std::atomic<int> nThreadPriority{0};  // scale value last applied (1..32), 0 none
};
extern tyThread gaThread[];

// Raised by the control thread for the whole of each of its passes.
extern std::atomic<bool> gbCueStatusChecksRunning;

// The procedure a thread id runs; nullptr where the thread is not built.
// The owner of a thread procedure registers it here (tests register their
// own to exercise the table).
using tyThreadProc = void (*)();
void setThreadProc(int nThreadId, tyThreadProc pfnProc);

// The loop every table-managed thread follows: sets its number and state,
// then at the top of each cycle answers the state in its table entry (stop
// requested: leave; suspend requested: suspended; suspended: wait for the
// next change of the state) and otherwise runs fnCycle, which returns the
// milliseconds to sleep, or -1 to leave. On leaving the state becomes STOPPED.
void runThreadLoop(int nThreadId, const std::function<int()>& fnCycle);

// ---- Waking a thread that waits at rest.
// Each id has a wake count. A thread with nothing due takes the count
// (threadWakeMark) before it looks at what there is to do, and then waits
// until the count moves on or its next due time (sleepUntilWoken); whatever
// gives it something to do calls wakeAThread after making the change. Every
// change of an id's state in the table wakes it too, resumeAThread among them.
uint64_t threadWakeMark(int nThreadId);
// Any thread; costs one atomic step while the thread does not wait.
void wakeAThread(int nThreadId);
// Waits at most nMs real milliseconds (-1 without a limit) unless a wake came
// after nMark; true when woken.
bool sleepUntilWoken(int nThreadId, uint64_t nMark, int nMs);
// The same wait for a thread that also waits on descriptors (its sockets or
// ports): fnWait waits on them and on the wake descriptor it is given (-1
// when there is none) at most nMs ms (-1 without a limit), and tells
// whether anything became ready. True when woken or anything was ready.
bool waitOnDescriptorsUntilWoken(int nThreadId, uint64_t nMark, int nMs,
                                 const std::function<bool(int nWakeFd, int nMs)>& fnWait);

// Creates the id's thread, or resumes it when it is alive; applies its priority.
void createOrResumeAThread(int nThreadId);
// ACTIVE; withdraws a suspend or stop request the thread has not yet seen.
void resumeAThread(int nThreadId);
// ACTIVE becomes SUSPEND_REQUESTED; does not wait.
void suspendAThread(int nThreadId);
// ACTIVE becomes STOP_REQUESTED; does not wait.
void stopAThread(int nThreadId);
// Asks an ACTIVE (or already asked) thread to suspend and waits for it, at
// most nTimeOut ms. nPollTime is the callers' look interval of old: the wait
// looks every millisecond.
void suspendAThreadAndWait(int nThreadId, int nPollTime, int nTimeOut);
// Waits until a live thread is SUSPENDED or nTimeOut ms have passed.
void waitForAThreadToSuspend(int nThreadId, int nPollTime, int nTimeOut);
// Asks a live thread to stop and waits at most nTimeOut ms (50 ms looks with
// bPoll, else one wait); STOPPED when it ended, ACTIVE when it still runs.
void waitForAThreadToStop(int nThreadId, int nTimeOut, bool bPoll);
// Waits at most nTimeOut ms for a thread that ends by itself (on a request
// of its own, not a stop) and joins it, so that none is left unjoined;
// true when it has ended. 0 only joins a thread that has ended already.
bool waitForAThreadToEnd(int nThreadId, int nTimeOut);
// The id's state in the table.
int getThreadState(int nThreadId);
// Whether the thread last created for the id is still running.
bool isThreadAlive(int nThreadId);
// Applies the id's priority to its live thread and records it.
void setThreadPriority(int nThreadId);
// Close-down: cancels file loads, removes the windows' timers, stops every
// worker (ids 2 to 9) and waits up to 1000 ms for each.
void stopAllTimersAndThreads();
// Ends the program with a report when called on another thread than the one
// expected (a programming error).
// The name is a view: the passes that check their thread many times a second
// build no string for it.
void assertThreadProc(int nExpectedThreadNo, std::string_view sProcName);
// The name of a thread id, for reports.
std::string decodeThreadNo(int nThreadNo);
// Off the control thread: waits while a control pass runs, at most nTimeOut ms.
void waitForCueStatusChecksToEnd(int nTimeOut);

// ---- The control thread.
// The sleep after every pass (ms) while anything is due.
extern std::atomic<int> gnPassDelay;

// Wakes the control thread when it waits at rest; off the control thread
// only (its own changes are seen by the pass that makes them).
void wakeControlPass();
// A flag or count that other code raises for the control pass to act on: a
// value other than zero (raising it) wakes the pass; lowering it does not.
// Reads and writes are those of the atomic it holds.
template <class T>
class tyPassRequest {
 public:
  constexpr tyPassRequest(T v) : v_(v) {}
  tyPassRequest(const tyPassRequest&) = delete;
  tyPassRequest& operator=(const tyPassRequest&) = delete;
  T operator=(T v) {
    store(v);
    return v;
  }
  operator T() const { return v_.load(); }
  T load() const { return v_.load(); }
  void store(T v) {
    v_.store(v);
    if (v != T{}) wakeControlPass();
  }
  T exchange(T v) {
    const T old = v_.exchange(v);
    if (v != T{}) wakeControlPass();
    return old;
  }
  bool compare_exchange_strong(T& expected, T desired) {
    const bool bDone = v_.compare_exchange_strong(expected, desired);
    if (bDone && desired != T{}) wakeControlPass();
    return bDone;
  }

 private:
  std::atomic<T> v_;
};

// When the last pass found nothing due: the time (sysMilliseconds) at which
// the next pass is due unless a wake comes first; 0 while anything is due,
// when the passes follow one another every gnPassDelay ms.
int64_t controlPassRestsUntil();
// The passes made so far (for the diagnostics and the tests).
uint64_t controlPassesMade();
// The display-refresh interval (ms); 0 or less means 30.
extern std::atomic<int> gnGUISpeedLimiter;
// Raised on passes at which the display-refresh interval ran out.
extern std::atomic<bool> gbRefreshDisplaysTick;
// The time of the last playing activity (the idle trace).
extern std::atomic<int64_t> gqLastPlayingTime;
// Flags any thread raises; the control pass turns them into requests for the
// main thread and lowers them.
extern tyPassRequest<bool> gbCallSetCueToGo;
extern tyPassRequest<bool> gbCallSetGoButton;
extern tyPassRequest<bool> gbCallLoadDispPanels;
extern tyPassRequest<bool> gbCallSetNavigateButtons;
extern tyPassRequest<bool> gbCallPopulateGrid;
extern tyPassRequest<bool> gbCallRefreshDispPanel;
// The panel that flag asks to refresh, noted before it is raised.
extern int gnRefreshDispCuePtr, gnRefreshDispSubPtr, gnRefreshDispAudPtr;
// The cue after which the following cues are to be opened, 0 none.
extern tyPassRequest<int> gnCallOpenNextCues;
// Asks the control pass to open the following cues again, at once, even
// while something fades (an item taken off its screen may play again).
extern tyPassRequest<bool> gbCallForceOpenNextCues;

// Raises a cue's display-panel refresh bits, and with them the flag that
// has the control pass ask the main thread to update the panels: a pass
// that finds it down asks nothing, so that a show at rest does not wake the
// main thread every pass for panels with nothing new to show.
struct tyCue;
void markCueForPanels(tyCue& c, int nBits);
// Raises the flag alone: the panels were loaded again (a cue they show now
// may hold bits raised while it had no panel), or an update put off what it
// found.
void askDispPanelsUpdate();
// Taken by the pass that asks for the update (true when it was up).
bool takeDispPanelsToUpdate();

// The thread procedure of the control thread (id 2).
void runControlThread();
// Sets the values the control pass keeps between passes as at the thread's
// start (the first pass is then a display tick, a focus and a device check).
void initControlThreadPass();
// One control pass: locks the cue list, walks the cues through the status
// check, then turns the call flags into requests. Reads the time through
// sysMilliseconds() and never sleeps, so a test can run it on the virtual
// clock without a thread.
void doControlThreadPass();
// The cues the last pass visited (the status checks it made), for the tests.
int controlPassCuesVisited();
// 1 when a playing item is about to be followed by something not loaded.
int checkForceOpenNextCues();
// Serves the force-open request (gbCallForceOpenNextCues): the following
// cues are opened at this pass, from the first (or the cue to go when cues
// open on demand), even while something fades.
void forceOpenNextCues();
