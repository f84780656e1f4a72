#include "playback/HttpWorker.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sys/Sys.h"
#include "playback/SamQueue.h"

namespace {

using Clock = std::chrono::steady_clock;

// Results not yet taken are handed back again this often: emptying the
// request queue (stop everything, a load) can drop the hand-back.
constexpr std::chrono::milliseconds kRepostAfter{500};

struct tyHTTPWork {
  tyHTTPIO fnIO;
  std::function<void()> fnOnMain;
  Clock::time_point tSendBy;  // the end of its send time-out
};

// The requests of one server: those out (on their threads), how many of them
// are still being connected and sent, and those waiting, in the order queued.
struct tyServer {
  int nSending = 0;
  int nOut = 0;
  std::deque<tyHTTPWork> aWaiting;
};

// Shared by the request threads, the time-keeper and their owner. Each
// thread keeps its own reference, so a thread left behind at close-down
// never touches freed memory; the request threads are detached, the
// time-keeper is joined at the stop.
struct tyHTTPWorker {
  std::mutex m;
  std::condition_variable cv;  // wakes the time-keeper
  std::map<std::string, tyServer> aServers;
  std::deque<std::function<void()>> aDone;  // finished, for the main thread
  int nOut = 0;                              // requests out, all servers
  int nWaiting = 0;
  std::thread timeKeeper;
  bool bKeeperRunning = false;
  bool bStop = false;
  // Runs when no thread holds the worker any more: a time-keeper that has
  // ended, or is ending on this very call, is let go.
  ~tyHTTPWorker() {
    if (timeKeeper.joinable()) timeKeeper.detach();
  }
};

std::shared_ptr<tyHTTPWorker>& worker() {
  static std::shared_ptr<tyHTTPWorker> p = std::make_shared<tyHTTPWorker>();
  return p;
}
std::mutex gmWorkerSwap;  // guards which worker is the current one

std::shared_ptr<tyHTTPWorker> currentWorker() {
  std::lock_guard<std::mutex> lock(gmWorkerSwap);
  return worker();
}

int msLeft(Clock::time_point tSendBy) {
  const auto n = std::chrono::duration_cast<std::chrono::milliseconds>(tSendBy - Clock::now()).count();
  return static_cast<int>(std::max<int64_t>(0, n));
}

// Whether one more request of the server may go out now. Under w.m.
bool hasRoom(const tyHTTPWorker& w, const tyServer& s) {
  return s.nSending < kHTTPRequestsPerServer && w.nOut < kHTTPRequestsAtOnce;
}

// A request goes out: it is being sent. Under w.m.
void countOut(tyHTTPWorker& w, tyServer& s) {
  s.nSending++;
  s.nOut++;
  w.nOut++;
}

// A request has ended, sent (bSent) or not. Under w.m.
void countEnded(tyHTTPWorker& w, tyServer& s, bool bSent) {
  if (!bSent) s.nSending--;
  s.nOut--;
  w.nOut--;
}

void forgetIfIdle(tyHTTPWorker& w, const std::string& sServer) {
  const auto it = w.aServers.find(sServer);
  if (it != w.aServers.end() && it->second.nOut == 0 && it->second.aWaiting.empty()) w.aServers.erase(it);
}

void startTimeKeeper(const std::shared_ptr<tyHTTPWorker>& w);

// A request thread, whose request of sServer has ended, takes the next one
// that waits: its own server's first, else any server's with room. False
// when none waits; the thread then ends. Under w.m.
bool takeNextWork(tyHTTPWorker& w, std::string& sServer, bool bSent, tyHTTPWork& work) {
  countEnded(w, w.aServers[sServer], bSent);
  forgetIfIdle(w, sServer);
  auto itNext = w.aServers.find(sServer);
  if (itNext == w.aServers.end() || itNext->second.aWaiting.empty() || !hasRoom(w, itNext->second))
    itNext = std::find_if(w.aServers.begin(), w.aServers.end(),
                          [&w](const auto& e) { return !e.second.aWaiting.empty() && hasRoom(w, e.second); });
  if (itNext == w.aServers.end()) return false;
  sServer = itNext->first;
  tyServer& s = itNext->second;
  work = std::move(s.aWaiting.front());
  s.aWaiting.pop_front();
  w.nWaiting--;
  countOut(w, s);
  return true;
}

void startFirstWaiting(const std::shared_ptr<tyHTTPWorker>& w, const std::string& sServer, tyServer& s);

// The request of sServer that this thread runs is written: it no longer
// counts against the server's requests being sent, and the server's next
// waiting request goes out on a thread of its own. Once per request.
void requestWritten(const std::shared_ptr<tyHTTPWorker>& w, const std::string& sServer, bool& bSent) {
  std::lock_guard<std::mutex> lock(w->m);
  if (bSent || w->bStop) return;
  bSent = true;
  tyServer& s = w->aServers[sServer];
  s.nSending--;
  startFirstWaiting(w, sServer, s);
}

// Sends requests, one after another, until none waits that it may send.
void sendRequests(std::shared_ptr<tyHTTPWorker> w, std::string sServer, tyHTTPWork work) {
  sysNameThisThread("HTTP send");
  for (;;) {
    bool bSent = false;  // read and written under w->m
    const std::function<void()> fnSent = [&w, &sServer, &bSent] { requestWritten(w, sServer, bSent); };
    work.fnIO(msLeft(work.tSendBy), fnSent);  // the connect, send and reads, with no lock held
    bool bMore = false;
    {
      std::lock_guard<std::mutex> lock(w->m);
      if (w->bStop) return;  // close-down came meanwhile: the result is dropped
      w->aDone.push_back(std::move(work.fnOnMain));
      bMore = takeNextWork(*w, sServer, bSent, work);
      startTimeKeeper(w);  // it hands the result back again if need be
    }
    // This thread has no number of ours, so the request never waits for the
    // cue-list mutex: when it is busy the request goes to the inbox.
    samAddRequest("httpWorker", JIX_SAM_HTTP_RESULTS);
    if (!bMore) return;
  }
}

// Starts a thread for the request, given a copy of it; false when no thread
// could be made, and the request is still the caller's.
bool startSending(const std::shared_ptr<tyHTTPWorker>& w, const std::string& sServer, const tyHTTPWork& work) {
  try {
    std::thread(sendRequests, w, sServer, work).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

// The server's first waiting request goes out when the bounds let it. One
// for which no thread can be made waits on (the time-keeper gives it up).
// Under w->m.
void startFirstWaiting(const std::shared_ptr<tyHTTPWorker>& w, const std::string& sServer, tyServer& s) {
  if (s.aWaiting.empty() || !hasRoom(*w, s)) return;
  countOut(*w, s);
  if (!startSending(w, sServer, s.aWaiting.front())) {
    countEnded(*w, s, false);
    return;
  }
  s.aWaiting.pop_front();
  w->nWaiting--;
}

// The requests that have waited out their send time-out, taken from their
// servers. Under w.m.
std::vector<tyHTTPWork> takeTimedOut(tyHTTPWorker& w, Clock::time_point tNow) {
  std::vector<tyHTTPWork> a;
  for (auto it = w.aServers.begin(); it != w.aServers.end();) {
    std::deque<tyHTTPWork>& q = it->second.aWaiting;
    // A server's requests wait in the order queued, so with the same time-out
    // the first ends first.
    while (!q.empty() && q.front().tSendBy <= tNow) {
      a.push_back(std::move(q.front()));
      q.pop_front();
      w.nWaiting--;
    }
    if (it->second.nOut == 0 && q.empty()) it = w.aServers.erase(it);
    else ++it;
  }
  return a;
}

// When the next waiting request's time-out ends, or the next hand-back is
// due; Clock::time_point::max() for neither. Under w.m.
Clock::time_point nextWakeUp(const tyHTTPWorker& w, Clock::time_point tRepost) {
  Clock::time_point t = w.aDone.empty() ? Clock::time_point::max() : tRepost;
  for (const auto& e : w.aServers)
    if (!e.second.aWaiting.empty()) t = std::min(t, e.second.aWaiting.front().tSendBy);
  return t;
}

// The time-keeper: gives up the waiting requests whose send time-out has
// passed (their work runs at once with no time left, which sends nothing and
// records the time-out), and hands results not yet taken back again. It
// ends when nothing waits and every result has been taken.
void keepTime(std::shared_ptr<tyHTTPWorker> w) {
  sysNameThisThread("HTTP time-outs");
  std::unique_lock<std::mutex> lock(w->m);
  Clock::time_point tRepost = Clock::now() + kRepostAfter;
  while (!w->bStop && (w->nWaiting > 0 || !w->aDone.empty())) {
    const Clock::time_point tWake = nextWakeUp(*w, tRepost);
    if (Clock::now() < tWake) {
      w->cv.wait_until(lock, tWake);
      continue;
    }
    std::vector<tyHTTPWork> aTimedOut = takeTimedOut(*w, Clock::now());
    const bool bRepost = Clock::now() >= tRepost && !w->aDone.empty();
    if (aTimedOut.empty() && !bRepost) continue;
    lock.unlock();
    for (tyHTTPWork& work : aTimedOut) work.fnIO(0, [] {});
    lock.lock();
    if (w->bStop) break;
    for (tyHTTPWork& work : aTimedOut) w->aDone.push_back(std::move(work.fnOnMain));
    tRepost = Clock::now() + kRepostAfter;
    lock.unlock();
    samAddRequest("httpWorker", JIX_SAM_HTTP_RESULTS);
    lock.lock();
  }
  w->bKeeperRunning = false;
}

// Under w->m.
void startTimeKeeper(const std::shared_ptr<tyHTTPWorker>& w) {
  if (w->bKeeperRunning || w->bStop) {
    w->cv.notify_all();
    return;
  }
  // One that has ended is past its last touch of the worker.
  if (w->timeKeeper.joinable()) w->timeKeeper.join();
  try {
    w->timeKeeper = std::thread(keepTime, w);
    w->bKeeperRunning = true;
  } catch (const std::system_error&) {
    // Without it a waiting request starts when a slot frees, and is given
    // up then if its time-out has passed.
  }
}

}  // namespace

void queueHTTPWork(const std::string& sServer, tyHTTPIO fnIO, std::function<void()> fnOnMain, int nSendTimeoutMs) {
  const std::shared_ptr<tyHTTPWorker> w = currentWorker();
  tyHTTPWork work{std::move(fnIO), std::move(fnOnMain), Clock::now() + std::chrono::milliseconds(nSendTimeoutMs)};
  std::lock_guard<std::mutex> lock(w->m);
  tyServer& s = w->aServers[sServer];
  s.aWaiting.push_back(std::move(work));
  w->nWaiting++;
  // Only when no earlier one waits, so that the server's requests keep their order.
  if (s.aWaiting.size() == 1) startFirstWaiting(w, sServer, s);
  if (!s.aWaiting.empty()) startTimeKeeper(w);
}

void runHTTPResults() {
  const std::shared_ptr<tyHTTPWorker> w = currentWorker();
  for (;;) {
    std::function<void()> fn;
    {
      std::lock_guard<std::mutex> lock(w->m);
      if (w->aDone.empty()) return;
      fn = std::move(w->aDone.front());
      w->aDone.pop_front();
    }
    fn();
  }
}

// A request in flight is abandoned: its thread finishes it (or its time-out
// ends it) on its own, sees the stop and leaves without handing anything
// back; the process may end before that, which ends the thread with it. A
// request queued after the stop starts a fresh worker.
void stopHTTPWorker() {
  std::shared_ptr<tyHTTPWorker> w;
  {
    std::lock_guard<std::mutex> lock(gmWorkerSwap);
    w = std::exchange(worker(), std::make_shared<tyHTTPWorker>());
  }
  std::thread keeper;
  {
    std::lock_guard<std::mutex> lock(w->m);
    w->bStop = true;
    w->aServers.clear();
    w->aDone.clear();
    w->nWaiting = 0;
    w->cv.notify_all();
    keeper = std::move(w->timeKeeper);
  }
  if (keeper.joinable()) keeper.join();
}

bool httpWorkBusy() {
  const std::shared_ptr<tyHTTPWorker> w = currentWorker();
  std::lock_guard<std::mutex> lock(w->m);
  return w->nOut > 0 || w->nWaiting > 0;
}
