#pragma once
// A pseudo-terminal pair for serial tests: the program opens the slave as a
// serial port, the test writes and reads the master.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace jixtest {

// The master is closed with the object (or by hangUp, which leaves the slave
// with no other end).
struct PtyPair {
  int nMaster = -1;
  std::string sSlave;
  PtyPair() {
    nMaster = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (nMaster < 0 || grantpt(nMaster) != 0 || unlockpt(nMaster) != 0) return;
    sSlave = ptsname(nMaster);
  }
  ~PtyPair() { hangUp(); }
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;
  void hangUp() {
    if (nMaster >= 0) close(nMaster);
    nMaster = -1;
  }
  // The line goes away for anyone opening the slave from now on (it fails as
  // a vanished device does), but its number stays taken: after a hang-up a
  // parallel test's new pseudo-terminal could get the same name and open.
  void lockSlave() const {
    int nLock = 1;
    ASSERT_EQ(ioctl(nMaster, TIOCSPTLCK, &nLock), 0);
  }
  void send(const std::string& s) const {
    ASSERT_EQ(write(nMaster, s.data(), s.size()), static_cast<ssize_t>(s.size()));
  }
  // What arrives at the master, until n bytes or nTries100ms polls of 100 ms.
  std::string receive(size_t n, int nTries100ms = 50) const {
    std::string s;
    for (int nTries = 0; s.size() < n && nTries < nTries100ms; nTries++) {
      pollfd p{nMaster, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[256];
      const ssize_t r = read(nMaster, buf, sizeof buf);
      if (r > 0) s.append(buf, static_cast<size_t>(r));
    }
    return s;
  }
};

// The serial layer lists only these ports (":"-separated device paths), none
// of the machine's; forgetSerialPorts undoes it.
inline void useOnlySerialPorts(const std::string& sList) {
  setenv("JIX_SERIAL_NO_SYSTEM_PORTS", "1", 1);
  setenv("JIX_SERIAL_EXTRA_PORTS", sList.c_str(), 1);
}
inline void forgetSerialPorts() {
  unsetenv("JIX_SERIAL_EXTRA_PORTS");
  unsetenv("JIX_SERIAL_NO_SYSTEM_PORTS");
}

}  // namespace jixtest
