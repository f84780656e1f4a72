// Calls handed to the render thread. While JACK's process callback renders,
// a call that needs the engine's state is pushed on a lock-free stack and
// waits; the callback takes the whole stack at the start of its cycle, runs
// the calls in the order they came and wakes each caller. Whoever holds
// gEngineMutex serves the stack, so a caller that the callback does not
// serve in time (the server has stopped calling, or the JACK output has
// stopped meanwhile) takes the mutex and serves it itself.
#include "Engine.h"

#include <cerrno>
#include <ctime>

std::atomic<int> gRenderer{RENDERER_ENGINE};
thread_local constinit bool tlServingRequest = false;
thread_local constinit bool tlAskAgain = false;

namespace {

std::atomic<tyRequest*> gRequests{nullptr};  // the newest first

// How long a caller waits for the callback before it serves itself: far
// longer than any period, so that it only happens when the server has
// stopped calling; and how often it looks whether the callback still renders.
constexpr int64_t kServeLimitNs = 250000000;
constexpr int64_t kLookNs = 20000000;

timespec monotonicAt(int64_t ns) {
  timespec t{};
  t.tv_sec = static_cast<time_t>(ns / 1000000000);
  t.tv_nsec = static_cast<long>(ns % 1000000000);
  return t;
}

}  // namespace

tyCallerState callerState() { return {tlDevice, tlAsioDevice, tlError, tlAsioError}; }

void adoptCallerState(const tyCallerState& s) {
  tlDevice = s.device;
  tlAsioDevice = s.asioDevice;
  tlError = s.error;
  tlAsioError = s.asioError;
}

bool requestsWaiting() { return gRequests.load(std::memory_order_acquire) != nullptr; }

namespace {
void push(tyRequest* r) {
  tyRequest* head = gRequests.load(std::memory_order_relaxed);
  do {
    r->next.store(head, std::memory_order_relaxed);
  } while (!gRequests.compare_exchange_weak(head, r, std::memory_order_release, std::memory_order_relaxed));
}
}  // namespace

void submitAsync(tyRequest* r) {
  r->async = true;
  r->pending.store(true, std::memory_order_relaxed);
  r->caller = callerState();
  push(r);
}

void submitAndWait(tyRequest* r) {
  r->served.store(false, std::memory_order_relaxed);
  push(r);
  const int64_t limit = monotonicNs() + kServeLimitNs;
  for (;;) {
    const timespec look = monotonicAt(std::min(limit, monotonicNs() + kLookNs));
    if (sem_clockwait(&r->done, CLOCK_MONOTONIC, &look) == 0) break;
    if (errno == EINTR) continue;
    if (jackRenders() && monotonicNs() < limit) continue;
    {
      tyEngineLock lk;  // its taking serves the waiting requests, this one among them
    }
    while (sem_wait(&r->done) != 0) {
    }
    break;
  }
  while (!r->served.load(std::memory_order_acquire)) {
  }
}

void serveRequests() {
  tyRequest* r = gRequests.exchange(nullptr, std::memory_order_acquire);
  // The stack holds the newest first: turn it round.
  tyRequest* order = nullptr;
  while (r) {
    tyRequest* next = r->next.load(std::memory_order_relaxed);
    r->next.store(order, std::memory_order_relaxed);
    order = r;
    r = next;
  }
  const tyCallerState own = callerState();
  ++tlEngineDepth;  // the bodies run as under the mutex taken once more
  while (order) {
    tyRequest* next = order->next.load(std::memory_order_relaxed);
    adoptCallerState(order->caller);
    tlServingRequest = true;
    tlAskAgain = false;
    order->run(order);
    order->askAgain = tlAskAgain;
    tlServingRequest = false;
    order->caller = callerState();
    // What it changed is in the snapshots before its caller reads them.
    if (tlInCallback == 0) publishSnapshots();
    // The request may be gone from here on.
    if (order->async) {
      order->pending.store(false, std::memory_order_release);
    } else {
      order->served.store(true, std::memory_order_release);
      sem_post(&order->done);
    }
    order = next;
  }
  --tlEngineDepth;
  adoptCallerState(own);
}
