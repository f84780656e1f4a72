// The counter of the timecode sender and the timer slack of its thread.
#include <sys/prctl.h>
#include <time.h>

#include <atomic>

#include "Midi.h"

namespace {
// Null selects CLOCK_MONOTONIC. Atomic, because the clock may be swapped while another thread
// reads the counter.
std::atomic<std::int64_t (*)()> gpfnCounterClock{nullptr};
}

// Counts are nanoseconds, so a difference of 5000000 is 5 ms; a clock that is set must use the
// same unit.
bool QueryPerformanceFrequency(std::int64_t* pFrequency) {
  if (!pFrequency) return false;
  *pFrequency = 1000000000;
  return true;
}

bool QueryPerformanceCounter(std::int64_t* pCount) {
  if (!pCount) return false;
  // Loaded once, so a reset to null cannot fall between test and call.
  if (auto pfn = gpfnCounterClock.load()) {
    *pCount = pfn();
    return true;
  }
  timespec ts{};
  if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) return false;
  *pCount = static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
  return true;
}

void midiSetCounterClock(std::int64_t (*pfnNanoseconds)()) { gpfnCounterClock.store(pfnNanoseconds); }

// Acts on the calling thread; 0 restores its default slack.
bool midiSetThreadTimerSlack(long nNanoseconds) {
  return prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(nNanoseconds), 0, 0, 0) == 0;
}
