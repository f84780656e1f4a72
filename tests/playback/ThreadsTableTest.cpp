// The thread table: creating, suspending, resuming and stopping the workers
// through the states in their table entries, the waits and their time-outs,
// the priorities and the thread names.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "Watchdog.h"
#include "platform/sys/Sys.h"
#include "playback/Threads.h"
#include "startup/Globals.h"

namespace {

// A worker that follows the loop contract and counts its cycles.
std::atomic<int> gnCycles{0};
std::atomic<int> gnWorkerTid{0};
constexpr int kWorker = JIX_THREAD_FILE_LOADER;  // no procedure of its own yet

void countingWorker() {
  gnWorkerTid = sysCurrentThreadId();
  runThreadLoop(kWorker, [] {
    ++gnCycles;
    return 1;
  });
}

// A worker that ends by itself after one cycle.
void oneCycleWorker() {
  runThreadLoop(kWorker, [] {
    ++gnCycles;
    return -1;
  });
}

// A worker that ends its loop after one cycle and is held before it returns
// until released: the moment between leaving its loop and its end.
std::atomic<bool> gbReleaseLeaving{false};
void leavingWorker() {
  runThreadLoop(kWorker, [] {
    ++gnCycles;
    return -1;
  });
  while (!gbReleaseLeaving) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A worker that answers nothing for a while (a stop it cannot see in time).
std::atomic<bool> gbReleaseDeaf{false};
void deafWorker() {
  setThreadNo(kWorker);
  while (!gbReleaseDeaf) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

int state() { return getThreadState(kWorker); }

// Waits (real time, bounded) until cond holds.
template <class F>
bool eventually(F cond) {
  for (int i = 0; i < 2000; i++) {
    if (cond()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return cond();
}

class ThreadTable : public ::testing::Test {
protected:
  void SetUp() override {
    gnCycles = 0;
    gbReleaseDeaf = false;
    gbReleaseLeaving = false;
  }
  void TearDown() override {
    gbReleaseDeaf = gbReleaseLeaving = true;
    waitForAThreadToStop(kWorker, 2000, false);
    setThreadProc(kWorker, nullptr);
    gaThread[kWorker].nThreadState = JIX_THREAD_STATE_NOT_CREATED;
  }
  void start(tyThreadProc pfn) {
    setThreadProc(kWorker, pfn);
    createOrResumeAThread(kWorker);
    ASSERT_TRUE(eventually([] { return gnCycles > 0 || state() == JIX_THREAD_STATE_ACTIVE; }));
  }
};

TEST_F(ThreadTable, ANewThreadBecomesActiveAndASuspendWaitIsAnsweredAtTheTopOfItsLoop) {
  start(countingWorker);
  EXPECT_TRUE(isThreadAlive(kWorker));
  EXPECT_EQ(state(), JIX_THREAD_STATE_ACTIVE);
  suspendAThreadAndWait(kWorker, 1, 2000);
  EXPECT_EQ(state(), JIX_THREAD_STATE_SUSPENDED);
  const int nAtSuspend = gnCycles;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(gnCycles, nAtSuspend) << "a suspended thread does no work";
  resumeAThread(kWorker);
  EXPECT_TRUE(eventually([&] { return gnCycles > nAtSuspend; }));
  waitForAThreadToStop(kWorker, 2000, false);
  EXPECT_EQ(state(), JIX_THREAD_STATE_STOPPED);
  EXPECT_FALSE(isThreadAlive(kWorker));
}

// A caller that waits for the suspension with the long look interval a stop
// of everything or a video's start passes goes on once the thread has
// suspended, not a whole interval later.
TEST_F(ThreadTable, ASuspendWaitGoesOnOnceTheThreadHasSuspendedNotALookIntervalLater) {
  start(countingWorker);
  const jixtest::Watchdog watch("a suspend wait with a minute's look interval", std::chrono::seconds(20));
  suspendAThreadAndWait(kWorker, 60000, 60000);
  EXPECT_EQ(state(), JIX_THREAD_STATE_SUSPENDED);
}

TEST_F(ThreadTable, StopOfASuspendedThreadChangesNothingButTheCloseDownWaitStopsIt) {
  start(countingWorker);
  suspendAThreadAndWait(kWorker, 1, 2000);
  ASSERT_EQ(state(), JIX_THREAD_STATE_SUSPENDED);
  stopAThread(kWorker);
  EXPECT_EQ(state(), JIX_THREAD_STATE_SUSPENDED);
  EXPECT_TRUE(isThreadAlive(kWorker));
  waitForAThreadToStop(kWorker, 2000, true);
  EXPECT_EQ(state(), JIX_THREAD_STATE_STOPPED);
  EXPECT_FALSE(isThreadAlive(kWorker));
}

// The table protocol on entries without a running thread: each row is the
// state before, the operation, and the state after.
TEST_F(ThreadTable, StateChangesOfTheTableWithoutAThread) {
  struct Row {
    const char* what;
    int nBefore;
    void (*op)();
    int nAfter;
  };
  const Row rows[] = {
      {"resume withdraws an unseen stop", JIX_THREAD_STATE_STOP_REQUESTED, [] { resumeAThread(kWorker); },
       JIX_THREAD_STATE_ACTIVE},
      {"resume withdraws an unseen suspend", JIX_THREAD_STATE_SUSPEND_REQUESTED, [] { resumeAThread(kWorker); },
       JIX_THREAD_STATE_ACTIVE},
      {"resume of an ended thread only marks it", JIX_THREAD_STATE_STOPPED, [] { resumeAThread(kWorker); },
       JIX_THREAD_STATE_ACTIVE},
      {"suspend asks an active thread", JIX_THREAD_STATE_ACTIVE, [] { suspendAThread(kWorker); },
       JIX_THREAD_STATE_SUSPEND_REQUESTED},
      {"suspend leaves a stop request", JIX_THREAD_STATE_STOP_REQUESTED, [] { suspendAThread(kWorker); },
       JIX_THREAD_STATE_STOP_REQUESTED},
      {"stop asks an active thread", JIX_THREAD_STATE_ACTIVE, [] { stopAThread(kWorker); },
       JIX_THREAD_STATE_STOP_REQUESTED},
      {"stop leaves a suspended thread", JIX_THREAD_STATE_SUSPENDED, [] { stopAThread(kWorker); },
       JIX_THREAD_STATE_SUSPENDED},
      {"suspend-and-wait returns on a suspended one", JIX_THREAD_STATE_SUSPENDED,
       [] { suspendAThreadAndWait(kWorker, 1, 60000); }, JIX_THREAD_STATE_SUSPENDED},
      {"suspend-and-wait returns on a stopped one", JIX_THREAD_STATE_STOPPED,
       [] { suspendAThreadAndWait(kWorker, 1, 60000); }, JIX_THREAD_STATE_STOPPED},
      {"suspend-and-wait returns on one never made", JIX_THREAD_STATE_NOT_CREATED,
       [] { suspendAThreadAndWait(kWorker, 1, 60000); }, JIX_THREAD_STATE_NOT_CREATED},
      {"stop wait on a dead thread marks it stopped", JIX_THREAD_STATE_ACTIVE,
       [] { waitForAThreadToStop(kWorker, 60000, false); }, JIX_THREAD_STATE_STOPPED},
  };
  ASSERT_FALSE(isThreadAlive(kWorker));
  for (const Row& r : rows) {
    gaThread[kWorker].nThreadState = r.nBefore;
    r.op();
    EXPECT_EQ(state(), r.nAfter) << r.what;
    EXPECT_FALSE(isThreadAlive(kWorker)) << r.what << ": nothing may be started";
  }
}

TEST_F(ThreadTable, ANewThreadReplacesOneThatEndedByItself) {
  start(oneCycleWorker);
  ASSERT_TRUE(eventually([] { return !isThreadAlive(kWorker); }));
  EXPECT_EQ(state(), JIX_THREAD_STATE_STOPPED);
  const int nOldHandle = gaThread[kWorker].nThreadHandle;
  gnCycles = 0;
  createOrResumeAThread(kWorker);
  EXPECT_NE(gaThread[kWorker].nThreadHandle, nOldHandle);
  EXPECT_TRUE(eventually([] { return gnCycles > 0; })) << "the new thread runs";
}

// A start asked for while a thread is leaving by itself (the DMX send thread
// at a stop of everything) gets a thread that runs, not an entry marked
// active that no thread answers any more.
TEST_F(ThreadTable, AStartWhileAThreadLeavesByItselfGetsANewThread) {
  setThreadProc(kWorker, leavingWorker);
  createOrResumeAThread(kWorker);
  ASSERT_TRUE(eventually([] { return state() == JIX_THREAD_STATE_STOPPED; }));
  ASSERT_TRUE(isThreadAlive(kWorker)) << "held before its return";
  gnCycles = 0;
  createOrResumeAThread(kWorker);
  EXPECT_TRUE(eventually([] { return gnCycles > 0; })) << "a thread runs the start";
  gbReleaseLeaving = true;
  EXPECT_TRUE(eventually([] { return !isThreadAlive(kWorker); }));
  EXPECT_EQ(state(), JIX_THREAD_STATE_STOPPED) << "the entry tells what the thread did";
}

TEST_F(ThreadTable, AThreadThatOutlivesTheStopWaitIsLeftActive) {
  setThreadProc(kWorker, deafWorker);
  createOrResumeAThread(kWorker);
  for (bool bPoll : {true, false}) {
    waitForAThreadToStop(kWorker, 60, bPoll);
    EXPECT_EQ(state(), JIX_THREAD_STATE_ACTIVE) << "poll " << bPoll;
    EXPECT_TRUE(isThreadAlive(kWorker));
  }
  gbReleaseDeaf = true;
  waitForAThreadToStop(kWorker, 5000, false);
  EXPECT_EQ(state(), JIX_THREAD_STATE_STOPPED);
}

TEST_F(ThreadTable, AnIdWithoutAProcedureGetsNoThread) {
  const int nCollect = JIX_THREAD_COLLECT_FILES;
  gaThread[nCollect].nThreadState = JIX_THREAD_STATE_STOPPED;
  const int nHandle = gaThread[nCollect].nThreadHandle;
  createOrResumeAThread(nCollect);
  EXPECT_EQ(getThreadState(nCollect), JIX_THREAD_STATE_NOT_CREATED);
  EXPECT_EQ(gaThread[nCollect].nThreadHandle, nHandle);
  EXPECT_FALSE(isThreadAlive(nCollect));
}

TEST_F(ThreadTable, TheFileLoaderRunsBelowNormalPriority) {
  const int nBaseNice = sysThreadNice(sysCurrentThreadId());
  start(countingWorker);
  ASSERT_TRUE(eventually([] { return gnWorkerTid != 0; }));
  EXPECT_EQ(gaThread[kWorker].nThreadPriority, 15);
  // Lowering a priority needs no privilege; a test run that is already
  // lower than that cannot be raised to it.
  if (nBaseNice <= 5) {
    EXPECT_EQ(sysThreadNice(gnWorkerTid), 5);
  }
}

// What a worker of the table finds as its own name, read where a user's
// thread list reads it.
std::string gsNameSeen;
std::atomic<bool> gbNameSeen{false};
void namingWorker() {
  std::ifstream comm("/proc/self/task/" + std::to_string(sysCurrentThreadId()) + "/comm");
  std::getline(comm, gsNameSeen);
  gbNameSeen = true;
}

TEST(ThreadNames, EachThreadOfTheTableCarriesTheNameOfItsJob) {
  const std::pair<int, const char*> rows[] = {
      {JIX_THREAD_CONTROL, "control"},       {JIX_THREAD_BLENDER, "blender"},
      {JIX_THREAD_RS232_RECEIVE, "serial in"}, {JIX_THREAD_FILE_LOADER, "file loader"},
      {JIX_THREAD_NETWORK, "network"},       {JIX_THREAD_MTC_CUES, "timecode"},
      {JIX_THREAD_CTRL_SEND, "control send"}, {JIX_THREAD_DMX_SEND, "DMX send"},
      {JIX_THREAD_COLLECT_FILES, "collect files"}, {JIX_THREAD_MUTEX_MONITOR, "mutex monitor"},
  };
  for (const auto& [nId, sName] : rows) {
    gbNameSeen = false;
    gsNameSeen.clear();
    setThreadProc(nId, namingWorker);
    createOrResumeAThread(nId);
    EXPECT_TRUE(eventually([] { return gbNameSeen.load(); })) << nId;
    EXPECT_EQ(gsNameSeen, sName) << nId;
    waitForAThreadToStop(nId, 2000, false);
    setThreadProc(nId, nullptr);
  }
  // The control thread gets its own procedure back.
  setThreadProc(JIX_THREAD_CONTROL, runControlThread);
}

TEST(ThreadNames, EachIdDecodesToItsConstantName) {
  const std::pair<int, const char*> rows[] = {
      {1, "#JIX_THREAD_MAIN"},        {2, "#JIX_THREAD_CONTROL"},         {3, "#JIX_THREAD_BLENDER"},
      {4, "#JIX_THREAD_RS232_RECEIVE"}, {5, "JIX_THREAD_FILE_LOADER"},    {6, "#JIX_THREAD_NETWORK"},
      {7, "#JIX_THREAD_MTC_CUES"},    {8, "#JIX_THREAD_CTRL_SEND"},       {9, "#JIX_THREAD_DMX_SEND"},
      {10, "#JIX_THREAD_COLLECT_FILES"}, {11, "#JIX_THREAD_MUTEX_MONITOR"}, {12, "12"},
      {0, "0"},
  };
  for (const auto& [n, s] : rows) EXPECT_EQ(decodeThreadNo(n), s) << n;
}

TEST(StatusCheckWait, OnlyOtherThreadsWaitForARunningPass) {
  gbCueStatusChecksRunning = true;
  std::atomic<bool> bReturned{false};
  std::thread control([&] {
    setThreadNo(JIX_THREAD_CONTROL);
    waitForCueStatusChecksToEnd(60000);
    bReturned = true;
  });
  control.join();
  EXPECT_TRUE(bReturned) << "the control thread never waits for its own pass";

  std::atomic<bool> bOtherReturned{false};
  std::thread other([&] {
    setThreadNo(JIX_THREAD_MAIN);
    waitForCueStatusChecksToEnd(60000);
    bOtherReturned = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_FALSE(bOtherReturned) << "another thread waits while the pass runs";
  gbCueStatusChecksRunning = false;
  other.join();
  EXPECT_TRUE(bOtherReturned);
}

}  // namespace
