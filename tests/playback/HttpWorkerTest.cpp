// The HTTP worker with requests of the test's own that hold their thread
// until the test lets each go: each request is sent on its own at once, up
// to the bound per server; the rest wait in their order and are given up
// once their send time-out has passed; another server is never held; every
// result comes back to the main thread.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "playback/HttpWorker.h"
#include "playback/SamQueue.h"

namespace {

constexpr auto kWaitLimit = std::chrono::seconds(10);

// The requests queued by a test: which have started (with the time left to
// them), which may end, which have ended, and whose results the main thread
// has taken.
class HttpWorker : public ::testing::Test {
protected:
  void SetUp() override { samInit(); }
  void TearDown() override {
    releaseAll();
    stopHTTPWorker();
    samInit();
  }

  // A request named sName to sServer, which holds its thread until let go.
  void queueHeld(const std::string& sServer, const std::string& sName, int nTimeoutMs = HTTP_SEND_TIMEOUT_MS) {
    queueHTTPWork(
        sServer,
        [this, sName](int nMsLeft) {
          std::unique_lock<std::mutex> lock(m_);
          aStarted_.push_back(sName);
          aMsLeft_[sName] = nMsLeft;
          cv_.notify_all();
          // One given up has no time left and sends nothing: it does not wait.
          if (nMsLeft > 0) cv_.wait(lock, [&] { return bAllGo_ || aGo_.count(sName) > 0; });
        },
        [this, sName] {
          std::lock_guard<std::mutex> lock(m_);
          aResults_.push_back(sName);
        },
        nTimeoutMs);
  }
  void release(const std::string& sName) {
    std::lock_guard<std::mutex> lock(m_);
    aGo_.insert(sName);
    cv_.notify_all();
  }
  void releaseAll() {
    std::lock_guard<std::mutex> lock(m_);
    bAllGo_ = true;
    cv_.notify_all();
  }
  // Waits until pred holds of the requests started; false after the limit.
  bool startedUntil(const std::function<bool(const std::vector<std::string>&)>& pred) {
    std::unique_lock<std::mutex> lock(m_);
    return cv_.wait_for(lock, kWaitLimit, [&] { return pred(aStarted_); });
  }
  bool startedCount(size_t n) {
    return startedUntil([n](const std::vector<std::string>& a) { return a.size() >= n; });
  }
  std::vector<std::string> started() {
    std::lock_guard<std::mutex> lock(m_);
    return aStarted_;
  }
  int msLeftOf(const std::string& sName) {
    std::lock_guard<std::mutex> lock(m_);
    return aMsLeft_.count(sName) ? aMsLeft_[sName] : -1;
  }
  // The main thread takes the results, as the deferred request has it do,
  // until it has n of them; the results in the order taken.
  std::vector<std::string> resultsWhenThereAre(size_t n) {
    const auto tEnd = std::chrono::steady_clock::now() + kWaitLimit;
    for (;;) {
      runHTTPResults();
      {
        std::lock_guard<std::mutex> lock(m_);
        if (aResults_.size() >= n || std::chrono::steady_clock::now() > tEnd) return aResults_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  std::mutex m_;
  std::condition_variable cv_;
  std::vector<std::string> aStarted_;
  std::map<std::string, int> aMsLeft_;
  std::set<std::string> aGo_;
  bool bAllGo_ = false;
  std::vector<std::string> aResults_;
};

std::set<std::string> asSet(const std::vector<std::string>& a) { return {a.begin(), a.end()}; }

TEST_F(HttpWorker, ServerRequestsGoOutAtOnceUpToTheBoundTheRestInTheirOrderAndOtherServersAreNotHeld) {
  static_assert(kHTTPRequestsPerServer == 8, "the names below are for eight at once");
  for (int i = 1; i <= 10; i++) queueHeld("slow:80", "a" + std::to_string(i));
  queueHeld("other:80", "b1");
  ASSERT_TRUE(startedCount(9)) << testing::PrintToString(started());
  EXPECT_EQ(asSet(started()), (std::set<std::string>{"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "b1"}));
  EXPECT_TRUE(httpWorkBusy());
  for (const char* s : {"a1", "b1"}) EXPECT_GT(msLeftOf(s), 0) << s;
  release("b1");
  ASSERT_EQ(resultsWhenThereAre(1), (std::vector<std::string>{"b1"})) << "the other server's request waited";
  // Each request of the server that ends lets the next that waits go out.
  release("a3");
  ASSERT_TRUE(startedCount(10));
  EXPECT_EQ(started().back(), "a9");
  release("a1");
  ASSERT_TRUE(startedCount(11));
  EXPECT_EQ(started().back(), "a10");
  releaseAll();
  const std::vector<std::string> aResults = resultsWhenThereAre(11);
  EXPECT_EQ(asSet(aResults), asSet(started()));
  EXPECT_EQ(aResults.size(), 11u);
  EXPECT_FALSE(httpWorkBusy());
}

// Requests waiting behind eight that do not end are given up when their own
// send time-out has passed: they run with no time left (and so send
// nothing), their results come back, and the eight are still being sent.
TEST_F(HttpWorker, AWaitingRequestIsGivenUpWhenItsSendTimeOutHasPassed) {
  for (int i = 1; i <= 8; i++) queueHeld("silent:80", "a" + std::to_string(i));
  ASSERT_TRUE(startedCount(8));
  queueHeld("silent:80", "late1", 200);
  queueHeld("silent:80", "late2", 300);
  ASSERT_TRUE(startedCount(10)) << "the waiting requests were never given up";
  EXPECT_EQ(msLeftOf("late1"), 0);
  EXPECT_EQ(msLeftOf("late2"), 0);
  EXPECT_EQ(resultsWhenThereAre(2), (std::vector<std::string>{"late1", "late2"}));
  EXPECT_TRUE(httpWorkBusy()) << "the eight are still out";
  releaseAll();
  EXPECT_EQ(resultsWhenThereAre(10).size(), 10u);
  EXPECT_FALSE(httpWorkBusy());
}

// A result whose hand-back the main thread's queue dropped (emptied by stop
// everything or a load) is handed back again.
TEST_F(HttpWorker, AResultWhoseHandBackWasDroppedIsHandedBackAgain) {
  queueHeld("one:80", "r1");
  ASSERT_TRUE(startedCount(1));
  release("r1");
  const auto bHandedBack = [] {
    for (const tySamRequest& r : samPendingRequests())
      if (r.nRequest == JIX_SAM_HTTP_RESULTS) return true;
    return false;
  };
  const auto tEnd = std::chrono::steady_clock::now() + kWaitLimit;
  while (!bHandedBack() && std::chrono::steady_clock::now() < tEnd)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(bHandedBack());
  samInit();
  while (!bHandedBack() && std::chrono::steady_clock::now() < tEnd + kWaitLimit)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(bHandedBack()) << "the dropped hand-back was not made again";
  EXPECT_EQ(resultsWhenThereAre(1), (std::vector<std::string>{"r1"}));
}

}  // namespace
