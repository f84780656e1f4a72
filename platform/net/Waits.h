#pragma once
// Inside the net layer: what its waits on descriptors share. A change
// signal is readable from each signal until a wait takes it, so that a wait
// on the descriptors it found ends when the layer's table of them changes.
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

namespace netwait {

class ChangeSignal {
 public:
  ChangeSignal() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
  ChangeSignal(const ChangeSignal&) = delete;
  ChangeSignal& operator=(const ChangeSignal&) = delete;
  void signal() const {
    const eventfd_t one = 1;
    if (fd_ >= 0) (void)!::write(fd_, &one, sizeof one);
  }
  // Takes the signals given so far and adds the descriptor to a wait's set:
  // a change from here on ends the wait.
  void takeInto(std::vector<pollfd>& fds) const {
    if (fd_ < 0) return;
    eventfd_t n = 0;
    (void)!::read(fd_, &n, sizeof n);
    fds.push_back({fd_, POLLIN, 0});
  }

 private:
  int fd_;  // kept for the process's life
};

// Waits until a descriptor of the set is readable (or hung up) or nTimeoutMs
// ms passed (-1: no limit), through interruptions; false when it timed out.
inline bool waitReadable(std::vector<pollfd>& fds, int nTimeoutMs) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point tEnd = Clock::now() + std::chrono::milliseconds(std::max(0, nTimeoutMs));
  for (;;) {
    const int nMs = nTimeoutMs < 0 ? -1
                                   : static_cast<int>(std::max<long long>(
                                         0, std::chrono::ceil<std::chrono::milliseconds>(tEnd - Clock::now()).count()));
    const int r = ::poll(fds.data(), fds.size(), nMs);
    if (r < 0 && errno == EINTR) continue;
    return r != 0;
  }
}

}  // namespace netwait
