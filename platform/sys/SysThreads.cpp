// Thread identity and priorities on Linux: a thread's nice value is its own
// (setpriority on its kernel id), so each worker can run above or below the
// others without touching the rest of the process.
#include "Sys.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <string>

int sysCurrentThreadId() { return static_cast<int>(syscall(SYS_gettid)); }

bool sysIsInitialThread() { return sysCurrentThreadId() == static_cast<int>(getpid()); }

void sysNameThisThread(const std::string& sName) {
  // The kernel keeps 15 bytes and the ending zero; a longer name is refused.
  pthread_setname_np(pthread_self(), sName.substr(0, 15).c_str());
}

std::string sysThisThreadName() {
  char sName[16] = {};
  if (pthread_getname_np(pthread_self(), sName, sizeof sName) != 0) return "";
  return sName;
}

namespace {
// The nice value for a priority of the scale; the steps follow the usual
// spread of the named levels around normal.
int niceForScale(int nScale) {
  if (nScale <= 1) return 19;
  if (nScale <= 15) return 5;
  if (nScale == 16) return 0;
  if (nScale <= 30) return -5;
  return -10;
}
}  // namespace

bool sysSetThreadPriority(int nTid, int nScale) {
  if (nTid <= 0 || nScale <= 0) return false;
  if (nScale >= 32) {
    sched_param rParam{};
    rParam.sched_priority = sched_get_priority_min(SCHED_FIFO);
    if (sched_setscheduler(nTid, SCHED_FIFO, &rParam) == 0) return true;
  }
  return setpriority(PRIO_PROCESS, static_cast<id_t>(nTid), niceForScale(nScale)) == 0;
}

int sysThreadNice(int nTid) {
  errno = 0;
  const int n = getpriority(PRIO_PROCESS, static_cast<id_t>(nTid));
  return errno == 0 ? n : 0;
}

int sysMakeWakeDescriptor() { return eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }

void sysSignalWakeDescriptor(int fd) {
  if (fd < 0) return;
  const eventfd_t one = 1;
  // A counter at its limit is still readable: a signal that cannot be added is not needed.
  (void)!write(fd, &one, sizeof one);
}

void sysClearWakeDescriptor(int fd) {
  if (fd < 0) return;
  eventfd_t n = 0;
  (void)!read(fd, &n, sizeof n);
}
