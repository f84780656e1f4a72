#pragma once
// A child that a test starts ends with the test, however the test ends: a
// timeout's kill, a crash or a SIGKILL from whoever ran it leave nothing
// running under init.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

namespace jixtest {

// In the child, right after fork: the kernel kills it when the thread that
// forked it ends, and it ends at once when parent (the forking process) has
// already gone. The signal stays set across exec.
inline void endWithParent(pid_t parent) {
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(125);
}

// fork() whose child ends with this process (endWithParent). The kernel
// sends the signal when the forking THREAD ends: fork only from a thread that
// lives as long as the child should.
inline pid_t forkEndingWithParent() {
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) endWithParent(parent);
  return pid;
}

}  // namespace jixtest
