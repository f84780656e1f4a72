// The HTTP worker with requests of the test's own that hold their thread
// until the test lets each go: each request is sent on its own at once, up
// to the bound per server on those being sent; one that says it is written
// awaits its reply without holding its server; the requests out over all
// servers stay within their bound; the rest wait in their order and are
// given up once their send time-out has passed; another server is never
// held; every result comes back to the main thread.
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
  // It is being sent until it says it is written: at once with
  // bWrittenAtOnce, else when the test tells it to (written()). It says so
  // twice, as a second call must change nothing.
  void queueHeld(const std::string& sServer, const std::string& sName, int nTimeoutMs = HTTP_SEND_TIMEOUT_MS,
                 bool bWrittenAtOnce = false) {
    queueHTTPWork(
        sServer,
        [this, sName, bWrittenAtOnce](int nMsLeft, const std::function<void()>& fnSent) {
          std::unique_lock<std::mutex> lock(m_);
          aStarted_.push_back(sName);
          aMsLeft_[sName] = nMsLeft;
          cv_.notify_all();
          // One given up has no time left and sends nothing: it does not wait.
          if (nMsLeft <= 0) return;
          bool bSaid = false;
          const auto bLetGo = [&] { return bAllGo_ || aGo_.count(sName) > 0; };
          for (;;) {
            cv_.wait(lock, [&] { return bLetGo() || (!bSaid && (bWrittenAtOnce || aWritten_.count(sName) > 0)); });
            if (bLetGo()) return;
            bSaid = true;
            lock.unlock();
            fnSent();
            fnSent();
            lock.lock();
          }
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
  void written(const std::string& sName) {
    std::lock_guard<std::mutex> lock(m_);
    aWritten_.insert(sName);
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
  std::set<std::string> aWritten_;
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

// A request that is written awaits its reply without holding its server:
// behind eight being sent, the next waiting request goes out as soon as one
// of them is written, in the order queued, while the written one still
// awaits its reply; its result still comes back.
TEST_F(HttpWorker, AWrittenRequestAwaitsItsReplyWithoutHoldingItsServer) {
  for (int i = 1; i <= 8; i++) queueHeld("silent:80", "a" + std::to_string(i));
  ASSERT_TRUE(startedCount(8));
  queueHeld("silent:80", "a9");
  queueHeld("silent:80", "a10");
  written("a1");
  ASSERT_TRUE(startedCount(9)) << "a written request still held its server";
  EXPECT_EQ(started().back(), "a9");
  EXPECT_EQ(started().size(), 9u) << "one written request let two go out";
  written("a2");
  ASSERT_TRUE(startedCount(10));
  EXPECT_EQ(started().back(), "a10");
  for (const char* s : {"a9", "a10"}) EXPECT_GT(msLeftOf(s), 0) << s;
  release("a1");
  EXPECT_EQ(resultsWhenThereAre(1), (std::vector<std::string>{"a1"}));
  EXPECT_TRUE(httpWorkBusy());
  releaseAll();
  EXPECT_EQ(resultsWhenThereAre(10).size(), 10u);
  EXPECT_FALSE(httpWorkBusy());
}

// Requests awaiting replies from a server that never answers count against
// the bound over all servers: with that many out, a request to another
// server waits, one with a short send time-out is given up while they are
// out, and the next goes out as soon as one of them ends.
TEST_F(HttpWorker, RequestsOutOverAllServersStayWithinTheirBound) {
  for (int i = 1; i <= kHTTPRequestsAtOnce; i++)
    queueHeld("dead:80", "d" + std::to_string(i), HTTP_SEND_TIMEOUT_MS, true);
  ASSERT_TRUE(startedCount(kHTTPRequestsAtOnce)) << "written requests held their server: " << started().size();
  queueHeld("other:80", "short", 200);
  queueHeld("other:80", "b1");
  ASSERT_TRUE(startedCount(kHTTPRequestsAtOnce + 1)) << "the waiting request was never given up";
  EXPECT_EQ(started().back(), "short");
  EXPECT_EQ(msLeftOf("short"), 0);
  EXPECT_EQ(resultsWhenThereAre(1), (std::vector<std::string>{"short"}));
  EXPECT_EQ(started().size(), static_cast<size_t>(kHTTPRequestsAtOnce + 1)) << "more went out than the bound";
  release("d7");
  ASSERT_TRUE(startedCount(kHTTPRequestsAtOnce + 2)) << "no request went out when one ended";
  EXPECT_EQ(started().back(), "b1");
  EXPECT_GT(msLeftOf("b1"), 0);
  releaseAll();
  EXPECT_EQ(resultsWhenThereAre(kHTTPRequestsAtOnce + 2).size(), static_cast<size_t>(kHTTPRequestsAtOnce + 2));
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
