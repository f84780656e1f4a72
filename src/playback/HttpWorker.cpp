#include "playback/HttpWorker.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/sys/Sys.h"
#include "playback/SamQueue.h"

namespace {

constexpr std::chrono::milliseconds kRepostAfter{500};
// A lane's thread ends once it has had nothing to do for this long.
constexpr std::chrono::milliseconds kLaneIdle{10000};
// Threads at most: a lane beyond them waits for one to finish its lane.
constexpr int kMaxLaneThreads = 32;

struct tyHTTPWork {
  std::function<void()> fnIO;
  std::function<void()> fnOnMain;
};

// The requests of one lane (one server), run in their order.
struct tyLane {
  std::deque<tyHTTPWork> aWaiting;  // queued, not begun
  bool bServed = false;             // a thread serves the lane
  bool bBusy = false;               // and runs one of its requests now
};

// One lane thread, joined once it has ended (or at the stop), or let go at
// the stop while it runs a request.
struct tyLaneThread {
  std::thread th;
  bool bBusy = false;   // running a request
  bool bEnded = false;  // past its last touch of the worker
};

// Shared by the lane threads and their owner. Each thread keeps its own
// reference, so a thread left behind at close-down never touches freed
// memory.
struct tyHTTPWorker {
  std::mutex m;
  std::condition_variable cv;
  std::map<std::string, tyLane> aLanes;
  std::deque<std::function<void()>> aDone;  // finished, for the main thread
  std::list<tyLaneThread> aThreads;
  int nThreads = 0;
  int nIdle = 0;  // threads waiting for a lane to serve
  bool bStop = false;
};

// Marks the thread ended as it leaves, the worker's mutex still held.
struct tyLeaving {
  tyLaneThread& rSelf;
  ~tyLeaving() { rSelf.bEnded = true; }
};

// Joins the threads that have ended. Under w.m.
void joinEnded(tyHTTPWorker& w) {
  for (auto it = w.aThreads.begin(); it != w.aThreads.end();) {
    if (!it->bEnded) {
      ++it;
      continue;
    }
    if (it->th.joinable()) it->th.join();
    it = w.aThreads.erase(it);
  }
}

std::shared_ptr<tyHTTPWorker>& worker() {
  static std::shared_ptr<tyHTTPWorker> p = std::make_shared<tyHTTPWorker>();
  return p;
}
std::mutex gmWorkerSwap;  // guards which worker is the current one

std::shared_ptr<tyHTTPWorker> currentWorker() {
  std::lock_guard<std::mutex> lock(gmWorkerSwap);
  return worker();
}

// A lane with requests that no thread serves; nullptr none. Under w.m.
const std::string* unservedLane(const tyHTTPWorker& w) {
  for (const auto& [sLane, rLane] : w.aLanes)
    if (!rLane.bServed && !rLane.aWaiting.empty()) return &sLane;
  return nullptr;
}

// Runs the lane's requests until it has none; false when close-down came.
// Under w->m, which it lets go while a request runs.
bool serveLane(tyHTTPWorker& w, const std::string& sLane, std::unique_lock<std::mutex>& lock, tyLaneThread& rSelf) {
  for (;;) {
    tyLane& rLane = w.aLanes[sLane];
    if (rLane.aWaiting.empty()) {
      w.aLanes.erase(sLane);
      return true;
    }
    tyHTTPWork work = std::move(rLane.aWaiting.front());
    rLane.aWaiting.pop_front();
    rLane.bBusy = rSelf.bBusy = true;
    lock.unlock();
    work.fnIO();  // the connect, send and reads, with no lock held
    lock.lock();
    rSelf.bBusy = false;
    if (w.bStop) return false;  // close-down came meanwhile: the result is dropped
    w.aLanes[sLane].bBusy = false;
    w.aDone.push_back(std::move(work.fnOnMain));
    lock.unlock();
    // This thread has no number of ours, so the request never waits for the
    // cue-list mutex: when it is busy the request goes to the inbox.
    samAddRequest("httpWorker", JIX_SAM_HTTP_RESULTS);
    lock.lock();
    if (w.bStop) return false;
  }
}

// One thread: serves its lane, then any lane left without a thread, and
// waits a while for more before it ends.
void laneLoop(std::shared_ptr<tyHTTPWorker> w, std::string sLane, tyLaneThread* pSelf) {
  sysNameThisThread("HTTP send");
  std::unique_lock<std::mutex> lock(w->m);
  const tyLeaving leaving{*pSelf};
  for (;;) {
    if (!serveLane(*w, sLane, lock, *pSelf)) return;
    const auto tIdleSince = std::chrono::steady_clock::now();
    for (;;) {
      ++w->nIdle;
      // Emptying the request queue (stop everything, a load) can drop the
      // hand-back; results still waiting ask again now and then (a request
      // still pending merges with the new one).
      const bool bWork = w->cv.wait_for(lock, kRepostAfter, [&] { return w->bStop || unservedLane(*w); });
      --w->nIdle;
      if (w->bStop) return;
      if (bWork) break;
      if (!w->aDone.empty()) {
        lock.unlock();
        samAddRequest("httpWorker", JIX_SAM_HTTP_RESULTS);
        lock.lock();
        if (w->bStop) return;
      } else if (std::chrono::steady_clock::now() - tIdleSince >= kLaneIdle) {
        --w->nThreads;
        return;
      }
    }
    sLane = *unservedLane(*w);
    w->aLanes[sLane].bServed = true;
  }
}

}  // namespace

void queueHTTPWork(const std::string& sLane, std::function<void()> fnIO, std::function<void()> fnOnMain) {
  const std::shared_ptr<tyHTTPWorker> w = currentWorker();
  std::lock_guard<std::mutex> lock(w->m);
  tyLane& rLane = w->aLanes[sLane];
  rLane.aWaiting.push_back({std::move(fnIO), std::move(fnOnMain)});
  if (rLane.bServed) return;
  joinEnded(*w);
  if (w->nIdle == 0 && w->nThreads < kMaxLaneThreads) {
    rLane.bServed = true;
    ++w->nThreads;
    tyLaneThread& rThread = w->aThreads.emplace_back();
    rThread.th = std::thread(laneLoop, w, sLane, &rThread);
    return;
  }
  w->cv.notify_one();  // an idle thread, or the next to finish, takes the lane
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

// The threads without a request are joined: they leave at once. A request
// in flight is abandoned: its thread is let go, finishes it (or its time-out
// ends it) on its own, sees the stop and leaves without handing anything
// back; the process may end before that, which ends the thread with it. A
// request queued after the stop starts a fresh worker.
void stopHTTPWorker() {
  std::shared_ptr<tyHTTPWorker> w;
  {
    std::lock_guard<std::mutex> lock(gmWorkerSwap);
    w = std::exchange(worker(), std::make_shared<tyHTTPWorker>());
  }
  std::list<tyLaneThread> aJoin;
  {
    std::lock_guard<std::mutex> lock(w->m);
    w->bStop = true;
    w->aLanes.clear();
    w->aDone.clear();
    w->cv.notify_all();
    for (auto it = w->aThreads.begin(); it != w->aThreads.end();) {
      if (it->bBusy) {
        it->th.detach();
        ++it;
      } else {
        aJoin.splice(aJoin.end(), w->aThreads, it++);
      }
    }
  }
  for (tyLaneThread& t : aJoin) t.th.join();
}

bool httpWorkBusy() {
  const std::shared_ptr<tyHTTPWorker> w = currentWorker();
  std::lock_guard<std::mutex> lock(w->m);
  for (const auto& [sLane, rLane] : w->aLanes)
    if (rLane.bBusy || !rLane.aWaiting.empty()) return true;
  return false;
}
