// Moving and copying files, and the free space of a folder's file system.
// A move is a rename where the two paths share a file system; across file
// systems the file is copied, flushed and named, and only then is the
// original removed, so that an interrupted move leaves the original whole.
// A copy is written as an unnamed file in the target's folder and takes its
// name when whole, so a copy stopped or killed midway leaves nothing; where
// the file system has no unnamed files it is written under a temporary name
// beside the target instead.
#include "Sys.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

// write() until all is written; false (errno set) on failure.
bool writeAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}


// An unnamed file in the target's folder, or -1 where the file system has none.
int openUnnamed(const std::string& to, mode_t mode) {
  const size_t slash = to.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : to.substr(0, slash);
  return ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

// Gives the unnamed file its name; an existing file is never replaced.
int nameUnnamed(int fd, const std::string& to) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

// A temporary name beside the target that no file has: a copy killed before
// it ended may have left one under the first.
int openPart(const std::string& to, mode_t mode, std::string& part) {
  for (int n = 0; n < 100; ++n) {
    part = to + ".part" + (n ? std::to_string(n) : "");
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

int sysCopyFile(const std::string& from, const std::string& to, const std::function<bool(int64_t)>& onProgress) {
  struct stat st{};
  if (::stat(from.c_str(), &st) != 0) return errno;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  struct stat target{};
  if (::lstat(to.c_str(), &target) == 0) return EEXIST;
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  std::string part;
  int out = openUnnamed(to, st.st_mode & 07777);
  const bool bUnnamed = out >= 0;
  if (!bUnnamed) out = openPart(to, st.st_mode & 07777, part);
  if (out < 0) {
    const int e = errno;
    ::close(in);
    return e;
  }
  std::vector<char> buf(1 << 20);
  int64_t copied = 0;
  int e = 0;
  for (;;) {
    const ssize_t r = ::read(in, buf.data(), buf.size());
    if (r < 0) {
      if (errno == EINTR) continue;
      e = errno;
      break;
    }
    if (r == 0) break;
    if (!writeAll(out, buf.data(), static_cast<size_t>(r))) {
      e = errno;
      break;
    }
    copied += r;
    if (onProgress && !onProgress(copied)) {
      e = ECANCELED;
      break;
    }
  }
  // A copy keeps the original's modification time, as a file copied by hand
  // does: a later copy of the same file can tell it is the same.
  if (e == 0) {
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (::futimens(out, times) != 0) e = errno;
  }
  if (e == 0 && ::fsync(out) != 0) e = errno;
  // The copy takes the target's name only when it is whole.
  if (e == 0 && bUnnamed) e = nameUnnamed(out, to);
  if (::close(out) != 0 && e == 0) e = errno;
  ::close(in);
  if (!bUnnamed) {
    if (e == 0 && ::rename(part.c_str(), to.c_str()) != 0) e = errno;
    if (e != 0) ::unlink(part.c_str());
  }
  return e;
}

int sysMoveFile(const std::string& from, const std::string& to) {
  struct stat st{};
  if (::lstat(from.c_str(), &st) != 0) return errno;
  struct stat target{};
  // Another file of the target's name is never replaced; the same file under
  // another spelling (a case-only rename where case is ignored) is a rename.
  if (::lstat(to.c_str(), &target) == 0 && (target.st_dev != st.st_dev || target.st_ino != st.st_ino)) return EEXIST;
  if (::rename(from.c_str(), to.c_str()) == 0) return 0;
  if (errno != EXDEV) return errno;
  if (const int e = sysCopyFile(from, to, {}); e != 0) return e;
  if (::unlink(from.c_str()) != 0) return errno;
  return 0;
}

int64_t sysFileModifiedSeconds(const std::string& path) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_mtim.tv_sec);
}

bool sysIsCopyOf(const std::string& copy, const std::string& original) {
  struct stat a{}, b{};
  if (::stat(copy.c_str(), &a) != 0 || ::stat(original.c_str(), &b) != 0) return false;
  return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec;
}

int64_t sysFreeSpace(const std::string& folder) {
  struct statvfs v{};
  if (::statvfs(folder.c_str(), &v) != 0) return -1;
  return static_cast<int64_t>(v.f_bavail) * static_cast<int64_t>(v.f_frsize);
}

std::string sysErrorText(int e) {
  char buf[256];
  const char* s = ::strerror_r(e, buf, sizeof buf);   // GNU form: returns the text
  return s ? std::string(s) : std::string();
}
