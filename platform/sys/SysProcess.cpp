// Process facilities: single instance, timer period, power status, clocks,
// run-time libraries and the key state at start.
#include <atomic>
#include "Sys.h"
#include "SysParse.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <mutex>

namespace {

std::mutex gSysMutex;
// The lock files this process holds: name -> path and open descriptor.
struct tyHeldInstance {
  std::string path;
  int fd = -1;
};
std::map<std::string, tyHeldInstance> gHeldInstances;
pid_t gInstanceOwner = 0;  // the process that holds them (not a forked child)
std::string gPowerSupplyRoot = "/sys/class/power_supply/";

std::string firstLine(const std::string& path) {
  std::ifstream in(path);
  std::string s;
  std::getline(in, s);
  return sysTrimBlanks(s);
}

std::string lockFileName(const std::string& name) {
  std::string s = name;
  for (char& c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') c = '_';
  return s + ".lock";
}

// The name is removed while the lock is still held, so that no copy starting
// now can lock the file that is going away. A folder locked in place stays.
void releaseHeld(tyHeldInstance& h) {
  struct stat st {};
  if (fstat(h.fd, &st) == 0 && S_ISREG(st.st_mode)) unlink(h.path.c_str());
  close(h.fd);
}

void releaseAllAtExit() {
  std::lock_guard<std::mutex> lock(gSysMutex);
  if (getpid() != gInstanceOwner) return;
  for (auto& [name, h] : gHeldInstances) releaseHeld(h);
  gHeldInstances.clear();
}

// A regular file, or a folder: a folder at the name may hold the user's own
// files, so it is locked as it stands and never removed.
bool isLockable(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
}

// Whether any process holds a lock on the file, by the kernel's table of
// locks ("1: FLOCK  ADVISORY  WRITE 4242 fd:01:1234567 0 EOF"): a lock file
// this user may not open could be held by a run of another user that goes on.
bool lockedByAnyone(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return false;
  char file[64];
  std::snprintf(file, sizeof file, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  std::ifstream in("/proc/locks");
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    for (std::string f; fields >> f;)
      if (f == file) return true;
  }
  return false;
}

bool sameFile(int fd, const std::string& path) {
  struct stat a {}, b {};
  return fstat(fd, &a) == 0 && stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

bool sysAcquireSingleInstance(const std::string& name) {
  std::lock_guard<std::mutex> lock(gSysMutex);
  if (gHeldInstances.count(name)) return true;
  const std::string dir = sysRuntimeDir();
  if (dir.empty()) return true;  // no folder of this user's alone: start-up goes on
  const std::string path = dir + lockFileName(name);
  // A copy that exits removes the file after another copy opened it: the
  // lock then taken is on a file nobody else will find, so it is taken again
  // on the file the name now gives.
  for (int tries = 0; tries < 8; ++tries) {
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EISDIR) {
      fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0 && errno == ENOTDIR) continue;  // replaced since: looked at again
    }
    // A link or a FIFO at the name is no lock anyone holds: it is taken away
    // (never followed) and the lock made afresh. The folder is this user's
    // alone, so nobody else's file is touched.
    if (fd < 0 ? (errno == ELOOP || errno == ENXIO) : !isLockable(fd)) {
      if (fd >= 0) close(fd);
      if (unlink(path.c_str()) != 0) return true;  // cannot be made: start-up goes on
      continue;
    }
    // A lock file this user may not open was left by a run as another user
    // (under sudo): unless that run still holds it, it is taken away and the
    // lock made afresh, as the folder is this user's alone.
    if (fd < 0 && (errno == EACCES || errno == EPERM)) {
      if (lockedByAnyone(path)) return false;
      if (unlink(path.c_str()) != 0) return true;  // cannot be made: start-up goes on
      continue;
    }
    if (fd < 0) return true;  // no lock file possible: start-up goes on
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      close(fd);
      return err != EWOULDBLOCK;  // only a lock held elsewhere refuses
    }
    if (!sameFile(fd, path)) {
      close(fd);
      continue;
    }
    // The descriptor stays open on purpose: the lock lasts until the process
    // ends or lets it go.
    if (gInstanceOwner != getpid()) {
      gInstanceOwner = getpid();
      std::atexit(releaseAllAtExit);
    }
    gHeldInstances[name] = {path, fd};
    return true;
  }
  return true;
}

void sysReleaseSingleInstance(const std::string& name) {
  std::lock_guard<std::mutex> lock(gSysMutex);
  auto it = gHeldInstances.find(name);
  if (it == gHeldInstances.end()) return;
  releaseHeld(it->second);
  gHeldInstances.erase(it);
}

int sysTimerMinPeriodMs() { return 1; }
bool sysBeginTimePeriod(int) { return true; }
bool sysEndTimePeriod(int) { return true; }

void sysSetPowerSupplyRoot(const std::string& path) {
  std::lock_guard<std::mutex> lock(gSysMutex);
  gPowerSupplyRoot = path.empty() || path.back() == '/' ? path : path + '/';
}

int sysACLineStatus() {
  std::string root;
  {
    std::lock_guard<std::mutex> lock(gSysMutex);
    root = gPowerSupplyRoot;
  }
  DIR* dir = opendir(root.c_str());
  if (!dir) return 1;  // no supply information: treated as mains
  int status = 1;
  while (const dirent* e = readdir(dir)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    if (firstLine(root + n + "/type") == "Battery" &&
        firstLine(root + n + "/status") == "Discharging") {
      status = 0;
      break;
    }
  }
  closedir(dir);
  return status;
}

namespace {
std::atomic<int64_t (*)()> gpfnMillisecondClock{nullptr};
}

void sysSetMillisecondClock(int64_t (*pfnClock)()) { gpfnMillisecondClock.store(pfnClock); }

int64_t sysMilliseconds() {
  if (auto pfn = gpfnMillisecondClock.load()) return pfn();
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

namespace {
std::atomic<int64_t (*)()> gpfnWallClock{nullptr};

tySysDateTime dateTimeOf(const tm& t, int nMillisecond) {
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, nMillisecond, t.tm_wday};
}
}  // namespace

void sysSetWallClock(int64_t (*pfnLocalMs)()) { gpfnWallClock.store(pfnLocalMs); }

tySysDateTime sysLocalDateTime() {
  tm t{};
  if (auto pfn = gpfnWallClock.load()) {
    // The hook's value is local time already: split it without a zone.
    const int64_t qMs = pfn();
    const time_t nSecs = static_cast<time_t>(qMs >= 0 ? qMs / 1000 : (qMs - 999) / 1000);
    gmtime_r(&nSecs, &t);
    return dateTimeOf(t, static_cast<int>(qMs - static_cast<int64_t>(nSecs) * 1000));
  }
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  localtime_r(&ts.tv_sec, &t);
  return dateTimeOf(t, static_cast<int>(ts.tv_nsec / 1000000));
}

// The local wall-clock time counted as seconds from 1970-01-01 00:00 (the
// zone's offset is added), so date arithmetic on it shows local times.
int64_t sysDateTimeSeconds() {
  const int64_t qMs = sysDateTimeMilliseconds();
  return qMs >= 0 ? qMs / 1000 : (qMs - 999) / 1000;
}

int64_t sysDateTimeMilliseconds() {
  if (auto pfn = gpfnWallClock.load()) return pfn();
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm t{};
  localtime_r(&ts.tv_sec, &t);
  return (static_cast<int64_t>(ts.tv_sec) + t.tm_gmtoff) * 1000 + ts.tv_nsec / 1000000;
}

void* sysLoadLibrary(const std::string& nameOrPath) {
  if (nameOrPath.empty()) return nullptr;
  return dlopen(nameOrPath.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* sysLibrarySymbol(void* lib, const char* name) {
  if (!lib || !name) return nullptr;
  return dlsym(lib, name);
}

void sysFreeLibrary(void* lib) {
  if (lib) dlclose(lib);
}
