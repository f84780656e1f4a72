// Folders: the XDG equivalents of the Windows known folders, and small file
// checks.
#include "Sys.h"
#include "SysParse.h"

#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

std::string withSlash(std::string p) {
  if (p.empty() || p.back() != '/') p += '/';
  return p;
}

// An environment value, or "" when unset or empty.
std::string envValue(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// XDG_DOCUMENTS_DIR from user-dirs.dirs: a line XDG_DOCUMENTS_DIR="$HOME/Docs".
// Only "$HOME/..." and absolute paths are valid there.
std::string documentsFromUserDirs() {
  std::ifstream in(sysConfigHome() + "user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_DOCUMENTS_DIR=";
  while (std::getline(in, line)) {
    line = sysTrimBlanks(line);
    if (line.rfind(key, 0) != 0) continue;
    std::string v = line.substr(key.size());
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (v.rfind("$HOME", 0) == 0) {
      std::string home = sysHomeDir();
      home.pop_back();
      v = home + v.substr(5);
    }
    if (!v.empty() && v.front() == '/') return v;
  }
  return "";
}

}  // namespace

std::string sysHomeDir() {
  std::string h = envValue("HOME");
  if (h.empty()) {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) h = pw->pw_dir;
  }
  if (h.empty()) h = "/";
  return withSlash(h);
}

namespace {

// An XDG base folder: the variable's value, else its place in the home.
std::string xdgBaseFolder(const char* variable, const char* inHome) {
  const std::string v = envValue(variable);
  return v.empty() ? sysHomeDir() + inHome : withSlash(v);
}

}  // namespace

std::string sysConfigHome() { return xdgBaseFolder("XDG_CONFIG_HOME", ".config/"); }
std::string sysDataHome() { return xdgBaseFolder("XDG_DATA_HOME", ".local/share/"); }
std::string sysStateHome() { return xdgBaseFolder("XDG_STATE_HOME", ".local/state/"); }
std::string sysCacheHome() { return xdgBaseFolder("XDG_CACHE_HOME", ".cache/"); }

std::string sysDocumentsDir() {
  std::string v = envValue("XDG_DOCUMENTS_DIR");
  if (v.empty()) v = documentsFromUserDirs();
  return v.empty() ? sysHomeDir() + "Documents/" : withSlash(v);
}

std::string sysTempDir() {
  std::string v = envValue("TMPDIR");
  return v.empty() ? std::string("/tmp/") : withSlash(v);
}

std::string sysRuntimeDir() {
  const std::string v = envValue("XDG_RUNTIME_DIR");
  // The variable is the user's own choice, so a link there is followed; what
  // it leads to must still be this user's alone.
  struct stat st {};
  if (v.empty() || stat(v.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "";
  if (st.st_uid != geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "";
  return withSlash(v);
}

std::string sysProgramDir() {
  std::string buf(4096, '\0');
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return "./";
  buf.resize(static_cast<size_t>(n));
  size_t slash = buf.rfind('/');
  return slash == std::string::npos ? std::string("./") : buf.substr(0, slash + 1);
}

bool sysFolderExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool sysFileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool sysFileOrFolderExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
}

bool sysPathExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && lstat(path.c_str(), &st) == 0;
}

bool sysCreateFolder(const std::string& path) {
  return !path.empty() && mkdir(path.c_str(), 0777) == 0;
}

bool sysMakePrivateFolder(const std::string& path) {
  if (path.empty()) return false;
  // The folders above are made as the base folders of a first run are:
  // for this user alone.
  for (size_t p = path.find('/', 1); p != std::string::npos && p + 1 < path.size(); p = path.find('/', p + 1))
    mkdir(path.substr(0, p).c_str(), 0700);
  mkdir(path.c_str(), 0700);
  // A link is not followed: a link planted there by another user would lead
  // the program's files into a folder of that user's choosing.
  struct stat st {};
  std::string folder = path;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  return st.st_uid == geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

int sysCreateNewFile(const std::string& path, int mode) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

std::string sysFileKindText(unsigned mode) {
  switch (mode & S_IFMT) {
    case S_IFREG: return "";
    case S_IFDIR: return "a folder";
    case S_IFIFO: return "a FIFO";
    case S_IFSOCK: return "a socket";
    case S_IFCHR: return "a character device";
    case S_IFBLK: return "a block device";
    case S_IFLNK: return "a symbolic link";
    default: return "not a regular file";
  }
}

int sysOpenRegularFile(const std::string& path, std::string* kind) {
  if (kind) kind->clear();
  // O_NONBLOCK: the open of a FIFO without a writer returns at once; a
  // regular file reads as ever, and anything else is closed unread.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0) {
    // A socket cannot be opened at all: it is still named for what it is.
    const int err = errno;
    if (kind && stat(path.c_str(), &st) == 0) *kind = sysFileKindText(st.st_mode);
    errno = err;
    return -1;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (kind) *kind = sysFileKindText(st.st_mode);
    close(fd);
    errno = EINVAL;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool sysReadRegularFile(const std::string& path, int64_t maxBytes, std::string& text, std::string* kind) {
  text.clear();
  const int fd = sysOpenRegularFile(path, kind);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && st.st_size <= maxBytes;
  if (!ok) errno = EFBIG;
  if (ok) text.reserve(static_cast<size_t>(st.st_size));
  // A file that grows while it is read is read no further than the bound.
  char buf[65536];
  while (ok) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (static_cast<int64_t>(text.size()) + n > maxBytes) {
      errno = EFBIG;
      ok = false;
      break;
    }
    text.append(buf, static_cast<size_t>(n));
  }
  const int err = errno;
  close(fd);
  if (!ok) {
    text.clear();
    errno = err;
  }
  return ok;
}

int64_t sysFileSize(const std::string& path) {
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool sysDeleteFile(const std::string& path) {
  return !path.empty() && unlink(path.c_str()) == 0;
}
