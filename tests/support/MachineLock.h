#pragma once
// A lock for the whole machine, shared by the test programs of every build
// tree and suite that runs on it: a name bound in the abstract socket space.
// It is free again the moment its holders close it or end, however they
// end, and leaves no file behind. Header-only.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <string>
#include <thread>

namespace jixtest {

// The lock's descriptor once it is held, -1 when nWaitMs passed first (the
// caller goes on without it: a test may then fail, but never hangs).
inline int takeMachineLock(const std::string& sName, int nWaitMs) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const size_t n = std::min(sName.size(), sizeof addr.sun_path - 1);
  std::memcpy(addr.sun_path + 1, sName.data(), n);
  const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
  constexpr int kStepMs = 50;
  for (int t = 0; t <= nWaitMs; t += kStepMs) {
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0) return fd;
    std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
  }
  close(fd);
  return -1;
}

}  // namespace jixtest
