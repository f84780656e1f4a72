// The cue-list lock convention: a site reached by the holder neither locks
// nor unlocks; the main thread's try gives way; a thread that is none of ours
// gets a number of its own and really takes the lock; and the thread check
// that ends the program on a procedure run on the wrong thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "BoxLog.h"
#include "Watchdog.h"
#include "playback/SamQueue.h"
#include "playback/Threads.h"
#include "startup/CommandLine.h"
#include "startup/Globals.h"
#include "startup/Splash.h"
#include "ui/PreWindows.h"

namespace {

TEST(CueListLockConvention, ASiteReachedByTheHolderNeitherLocksNorUnlocks) {
  ASSERT_EQ(gnCueListMutexHolder, 0);
  {
    CueListLock outer(30);
    EXPECT_TRUE(outer.tookLock());
    const int nMe = ensureThreadNo();
    EXPECT_EQ(gnCueListMutexHolder, nMe);
    {
      CueListLock inner(42);
      EXPECT_FALSE(inner.tookLock());
      CueListTryLock tryInner(43);
      EXPECT_TRUE(tryInner.owns());
    }
    // The inner sites left the lock as they found it.
    EXPECT_EQ(gnCueListMutexHolder, nMe);
    EXPECT_EQ(gnCueListMutexSite, 30);
    std::atomic<bool> bOtherGotIt{true};
    std::thread([&] {
      CueListTryLock t(123);
      bOtherGotIt = t.owns();
    }).join();
    EXPECT_FALSE(bOtherGotIt) << "the mutex is still held after the inner sites";
  }
  EXPECT_EQ(gnCueListMutexHolder, 0);
}

TEST(CueListLockConvention, AWaitingSiteWaitsForTheHolderAndATryGivesWay) {
  const jixtest::Watchdog watch("the holder and the waiter of the cue-list lock", std::chrono::seconds(30));
  std::atomic<bool> bHeld{false}, bRelease{false}, bWaiterIn{false};
  std::thread holder([&] {
    setThreadNo(JIX_THREAD_CONTROL);
    CueListLock lock(2);
    bHeld = true;
    while (!bRelease) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  while (!bHeld) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  {
    CueListTryLock t(43);
    EXPECT_FALSE(t.owns()) << "the main thread's periodic work does not wait";
  }
  std::thread waiter([&] {
    CueListLock lock(42);
    bWaiterIn = true;
    EXPECT_TRUE(lock.tookLock());
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(bWaiterIn);
  bRelease = true;
  holder.join();
  waiter.join();
  EXPECT_TRUE(bWaiterIn);
  EXPECT_EQ(gnCueListMutexHolder, 0);
}

TEST(CueListLockConvention, ALibraryThreadGetsANumberOfItsOwnAndTakesTheLock) {
  int nLibraryNo = 0;
  bool bTook = false;
  int nHolderInside = -1;
  std::thread library([&] {
    // A thread of the audio library never set a number.
    nLibraryNo = ensureThreadNo();
    CueListLock lock(801);
    bTook = lock.tookLock();
    nHolderInside = gnCueListMutexHolder;
  });
  library.join();
  EXPECT_GE(nLibraryNo, 12);
  EXPECT_TRUE(bTook) << "the unheld mutex (holder 0) is not mistaken for its own";
  EXPECT_EQ(nHolderInside, nLibraryNo);
  EXPECT_EQ(gnCueListMutexHolder, 0);
}

TEST(CueListLockConvention, TheProcessesFirstThreadIsTheMainThread) {
  // Test programs run their tests on the process's first thread.
  EXPECT_EQ(ensureThreadNo(), JIX_THREAD_MAIN);
}

struct AssertExit : std::runtime_error {
  int nCode;
  explicit AssertExit(int n) : std::runtime_error("exit"), nCode(n) {}
};

TEST(ThreadAssertion, TheWrongThreadShowsTheReportAndEndsTheProgram) {
  jixtest::BoxLog boxes;
  void (*pfnSaved)(int) = gpfnJixErrorExit;
  gpfnJixErrorExit = [](int n) { throw AssertExit(n); };
  int nExitCode = -1;
  std::thread t([&] {
    setThreadNo(JIX_THREAD_CONTROL);
    assertThreadProc(JIX_THREAD_CONTROL, "fine");  // the right thread: nothing
    try {
      assertThreadProc(JIX_THREAD_MAIN, "registerWindow");
    } catch (const AssertExit& e) {
      nExitCode = e.nCode;
    }
  });
  t.join();
  gpfnJixErrorExit = pfnSaved;
  EXPECT_EQ(nExitCode, JIX_EXIT_FATAL_ERROR) << "a failed assertion does not end the program as a success";
  const std::string s = boxes.text();
  EXPECT_NE(s.find("JIX Thread Assertion Failed\t"), std::string::npos) << s;
  EXPECT_NE(s.find("JIX Thread assertion failed."), std::string::npos) << s;
  EXPECT_NE(s.find("registerWindow expected thread #JIX_THREAD_MAIN, but current thread is #JIX_THREAD_CONTROL."),
            std::string::npos)
      << s;
  EXPECT_NE(s.find("Program closing."), std::string::npos) << s;
  EXPECT_NE(s.find("Please report this problem to " + gsSupportAddress + ".\n\n"), std::string::npos) << s;
  EXPECT_EQ(s.find("fine"), std::string::npos) << "the right thread shows nothing";
}

}  // namespace

namespace {

void spinUs(int n) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(n);
  while (std::chrono::steady_clock::now() < until) {
  }
}

// The main loop's request passes run back to back for a second, each
// holding the cue list about a millisecond: the control thread, woken in
// the first, has its pass between two of them, and the requests go on
// being served meanwhile.
TEST(CueListLockConvention, TheControlThreadHasItsPassBetweenBackToBackRequestPasses) {
  samInit();
  const bool bWasInitialising = gbInitialising;
  gbInitialising = false;  // the program is up and serving requests
  static std::atomic<int> nRan{0};
  nRan = 0;
  gfnSamRequestRan = [](const tySamRequest&) {
    ++nRan;
    spinUs(1000);
  };
  setThreadProc(JIX_THREAD_CONTROL, runControlThread);
  createOrResumeAThread(JIX_THREAD_CONTROL);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // its first passes, then it rests
  const uint64_t nBefore = controlPassesMade();
  const auto t0 = std::chrono::steady_clock::now();
  std::chrono::steady_clock::duration waited = std::chrono::seconds(2);
  bool bWoken = false;
  while (std::chrono::steady_clock::now() - t0 < std::chrono::seconds(1)) {
    samAddRequest("test", 999);  // a code nothing serves: only the pass's time
    samProcess();
    if (!bWoken) {
      wakeAThread(JIX_THREAD_CONTROL);
      bWoken = true;
    } else if (waited == std::chrono::seconds(2) && controlPassesMade() > nBefore) {
      waited = std::chrono::steady_clock::now() - t0;
    }
  }
  const int nServed = nRan;
  gfnSamRequestRan = nullptr;
  gbInitialising = bWasInitialising;
  stopAThread(JIX_THREAD_CONTROL);
  waitForAThreadToStop(JIX_THREAD_CONTROL, 2000, true);
  samInit();
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count(), 500)
      << "the control thread kept off the cue list while requests kept coming";
  EXPECT_GT(nServed, 100) << "the request passes are not held back";
}

}  // namespace
