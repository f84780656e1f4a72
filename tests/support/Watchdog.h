#pragma once
// Ends the test program when the threads a test runs have not finished in
// time: they are frozen on each other's locks and could never be joined, so
// the test can neither fail nor clean up in the ordinary way.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace jixtest {

class Watchdog {
public:
  Watchdog(const char* sWhat, std::chrono::seconds limit)
      : th_([this, sWhat, limit] {
          const auto tEnd = std::chrono::steady_clock::now() + limit;
          while (!bDone_.load() && std::chrono::steady_clock::now() < tEnd)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          if (bDone_.load()) return;
          std::fprintf(stderr, "frozen: %s did not finish within %lld s\n", sWhat,
                       static_cast<long long>(limit.count()));
          std::_Exit(1);
        }) {}
  ~Watchdog() {
    bDone_ = true;
    th_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

private:
  std::atomic<bool> bDone_{false};
  std::thread th_;
};

}  // namespace jixtest
