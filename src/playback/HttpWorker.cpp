#include "playback/HttpWorker.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/sys/Sys.h"
#include "playback/SamQueue.h"

namespace {

constexpr std::chrono::milliseconds kRepostAfter{500};

struct tyHTTPWork {
  std::function<void()> fnIO;
  std::function<void()> fnOnMain;
};

// Shared by the worker and its owner. The worker keeps its own reference,
// so a worker left behind at close-down never touches freed memory.
struct tyHTTPWorker {
  std::mutex m;
  std::condition_variable cv;
  std::deque<tyHTTPWork> aWaiting;                 // queued, not begun
  std::deque<std::function<void()>> aDone;         // finished, for the main thread
  bool bBusy = false;                              // a request is being run
  bool bStop = false;
  bool bStarted = false;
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

void workerLoop(std::shared_ptr<tyHTTPWorker> w) {
  sysNameThisThread("HTTP send");
  std::unique_lock<std::mutex> lock(w->m);
  for (;;) {
    while (!w->bStop && w->aWaiting.empty()) {
      // Emptying the request queue (stop everything, a load) can drop the
      // hand-back; results still waiting ask again now and then (a request
      // still pending merges with the new one).
      if (w->cv.wait_for(lock, kRepostAfter) == std::cv_status::timeout && !w->aDone.empty()) {
        lock.unlock();
        samAddRequest("httpWorker", JIX_SAM_HTTP_RESULTS);
        lock.lock();
      }
    }
    if (w->bStop) return;
    tyHTTPWork work = std::move(w->aWaiting.front());
    w->aWaiting.pop_front();
    w->bBusy = true;
    lock.unlock();
    work.fnIO();  // the connect, send and reads, with no lock held
    lock.lock();
    w->bBusy = false;
    if (w->bStop) return;  // close-down came meanwhile: the result is dropped
    w->aDone.push_back(std::move(work.fnOnMain));
    lock.unlock();
    // This thread has no number of ours, so the request never waits for the
    // cue-list mutex: when it is busy the request goes to the inbox.
    samAddRequest("httpWorker", JIX_SAM_HTTP_RESULTS);
    lock.lock();
  }
}

}  // namespace

void queueHTTPWork(std::function<void()> fnIO, std::function<void()> fnOnMain) {
  const std::shared_ptr<tyHTTPWorker> w = currentWorker();
  std::lock_guard<std::mutex> lock(w->m);
  if (!w->bStarted) {
    w->bStarted = true;
    std::thread(workerLoop, w).detach();
  }
  w->aWaiting.push_back({std::move(fnIO), std::move(fnOnMain)});
  w->cv.notify_one();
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

// The worker is detached from the start, so close-down never joins it. A
// request in flight is abandoned: the worker finishes it (or its time-out
// ends it) on its own, sees the stop and leaves without handing anything
// back; the process may end before that, which ends the thread with it. A
// request queued after the stop starts a fresh worker.
void stopHTTPWorker() {
  std::shared_ptr<tyHTTPWorker> w;
  {
    std::lock_guard<std::mutex> lock(gmWorkerSwap);
    w = std::exchange(worker(), std::make_shared<tyHTTPWorker>());
  }
  std::lock_guard<std::mutex> lock(w->m);
  w->bStop = true;
  w->aWaiting.clear();
  w->aDone.clear();
  w->cv.notify_all();
}

bool httpWorkBusy() {
  const std::shared_ptr<tyHTTPWorker> w = currentWorker();
  std::lock_guard<std::mutex> lock(w->m);
  return w->bBusy || !w->aWaiting.empty();
}
