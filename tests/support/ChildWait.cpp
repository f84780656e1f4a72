/*
 * Polls child processes and pipes against a steady-clock deadline, so a change of the system time
 * cannot stretch a wait. waitChild() and endChild() share reapBy() and fall back on killAndReap()
 * when time runs out; the first records a test failure, the second stays silent.
 */
#include "ChildWait.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace jixtest {

namespace {

using Clock = std::chrono::steady_clock;

// The status once the child ended before tEnd; -1 still running, -2 no
// child of this process by that number.
int reapBy(pid_t pid, Clock::time_point tEnd) {
  for (;;) {
    int nStatus = 0;
    const pid_t r = waitpid(pid, &nStatus, WNOHANG);
    if (r == pid) return nStatus;
    if (r < 0 && errno != EINTR) return -2;
    // Checked after waitpid(), so a limit of zero still looks at the child once.
    if (Clock::now() >= tEnd) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void killAndReap(pid_t pid) {
  kill(pid, SIGKILL);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
}

}  // namespace

int waitChild(pid_t pid, const std::string& sWhat, int nSeconds) {
  if (pid <= 0) return -1;
  const int nStatus = reapBy(pid, Clock::now() + std::chrono::seconds(nSeconds));
  if (nStatus >= 0) return nStatus;
  if (nStatus == -2) {
    ADD_FAILURE() << sWhat << ": no such child to wait for";
    return -1;
  }
  killAndReap(pid);
  ADD_FAILURE() << sWhat << " did not end within " << nSeconds << " s: killed";
  return -1;
}

void endChild(pid_t pid, int nSignal, int nGraceMs) {
  // kill() takes 0 as the caller's process group and -1 as every process it may signal, so such
  // numbers must not reach it.
  if (pid <= 0) return;
  kill(pid, SIGCONT);  // a child a test stopped takes no signal but SIGKILL
  kill(pid, nSignal);
  // -2 gets no SIGKILL: the number is no child of this process.
  if (reapBy(pid, Clock::now() + std::chrono::milliseconds(nGraceMs)) == -1) killAndReap(pid);
}

bool readLineWithin(int fd, std::string& sPending, std::string& sLine, int nLimitMs) {
  const auto tEnd = Clock::now() + std::chrono::milliseconds(nLimitMs);
  for (;;) {
    // Buffered text comes first: one read may bring several lines, and later calls take them
    // without touching fd.
    if (const size_t n = sPending.find('\n'); n != std::string::npos) {
      sLine = sPending.substr(0, n);
      sPending.erase(0, n + 1);
      return true;
    }
    const auto nLeft = std::chrono::duration_cast<std::chrono::milliseconds>(tEnd - Clock::now()).count();
    if (nLeft <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int r = poll(&p, 1, static_cast<int>(nLeft));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    char aBuf[512];
    const ssize_t n = read(fd, aBuf, sizeof aBuf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sPending.append(aBuf, static_cast<size_t>(n));
  }
}

}  // namespace jixtest
