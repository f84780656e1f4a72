#pragma once
// Polls a condition in real time until it holds or a bound passes, for the
// tests that wait on another thread's work. Header-only.
#include <chrono>
#include <thread>

namespace jixtest {

// True as soon as cond() holds; its last answer once nSeconds have passed.
template <class F>
bool eventually(F cond, int nSeconds, std::chrono::microseconds step = std::chrono::microseconds(200)) {
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(nSeconds);
  while (std::chrono::steady_clock::now() < tEnd) {
    if (cond()) return true;
    std::this_thread::sleep_for(step);
  }
  return cond();
}

}  // namespace jixtest
