// Which volume a path lies on, and what kind of volume that is: the mount
// point is the longest mount-table folder that holds the path's real form.
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <sstream>

#include "Sys.h"

namespace {

// Mount-table fields write a blank, tab, line feed and backslash as \ooo.
std::string unescapeMountField(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); i++) {
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '3' && s[i + 2] >= '0' &&
        s[i + 2] <= '7' && s[i + 3] >= '0' && s[i + 3] <= '7') {
      out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

bool folderHolds(const std::string& mountPoint, const std::string& path) {
  if (mountPoint == "/") return !path.empty() && path[0] == '/';
  return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
         (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

// The real path of the nearest part of path that exists, with the rest
// added back: a file not yet written still lies on its folder's volume.
std::string realFormOf(const std::string& path) {
  std::string head = path, tail;
  for (;;) {
    char buf[PATH_MAX];
    if (realpath(head.c_str(), buf)) {
      std::string real = buf;
      if (!tail.empty()) real += (real == "/" ? "" : "/") + tail;
      return real;
    }
    if (head == "/") break;
    const size_t slash = head.find_last_of('/');
    const std::string part = head.substr(slash + 1);
    if (!part.empty()) tail = tail.empty() ? part : part + "/" + tail;
    head = slash == 0 ? "/" : head.substr(0, slash);
  }
  return path;
}

const std::set<std::string>& remoteFileSystems() {
  static const std::set<std::string> names = {
      "nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "ceph", "glusterfs", "davfs",
      "fuse.sshfs", "sshfs", "fuse.glusterfs", "fuse.davfs2", "fuse.rclone", "fuse.smbnetfs", "fuse.s3fs"};
  return names;
}

// /sys/class/block/<name>/removable; a partition asks its disk.
bool blockDeviceRemovable(const std::string& device) {
  char buf[PATH_MAX];
  if (device.rfind("/dev/", 0) != 0 || !realpath(device.c_str(), buf)) return false;
  const std::string name = std::string(buf).substr(std::string(buf).find_last_of('/') + 1);
  if (!realpath(("/sys/class/block/" + name).c_str(), buf)) return false;
  const std::string dir = buf;
  for (const std::string& d : {dir, dir.substr(0, dir.find_last_of('/'))}) {
    std::ifstream f(d + "/removable");
    char c = 0;
    if (f.get(c)) return c == '1';
  }
  return false;
}

// Runs look on the mount table under its lock. The table is read again
// only when the kernel says it changed (a poll of the mounts file raises a
// priority event once after each change), not at every look-up.
template <typename F>
auto withMounts(F look) {
  static std::mutex lock;
  static int fd = -1;
  static std::vector<tySysMount> table;
  std::lock_guard<std::mutex> hold(lock);
  if (fd < 0) fd = open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
  pollfd p{fd, POLLPRI, 0};
  const bool changed = fd >= 0 && poll(&p, 1, 0) > 0 && (p.revents & (POLLPRI | POLLERR));
  if (table.empty() || changed) {
    std::ifstream f("/proc/self/mounts");
    table = sysParseMounts(std::string(std::istreambuf_iterator<char>(f), {}));
  }
  return look(table);
}

}  // namespace

std::vector<tySysMount> sysParseMounts(const std::string& text) {
  std::vector<tySysMount> mounts;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    tySysMount m;
    if (!(fields >> m.sDevice >> m.sMountPoint >> m.sFsType)) continue;
    m.sDevice = unescapeMountField(m.sDevice);
    m.sMountPoint = unescapeMountField(m.sMountPoint);
    mounts.push_back(m);
  }
  return mounts;
}

int sysMountIndexOf(const std::string& realPath, const std::vector<tySysMount>& mounts) {
  int best = -1;
  for (size_t i = 0; i < mounts.size(); i++) {
    // A later entry on the same folder is mounted over the earlier one.
    if (folderHolds(mounts[i].sMountPoint, realPath) &&
        (best < 0 || mounts[i].sMountPoint.size() >= mounts[best].sMountPoint.size()))
      best = static_cast<int>(i);
  }
  return best;
}

SysVolumeKind sysVolumeKindOf(const tySysMount& m, const std::function<bool(const std::string&)>& isRemovable) {
  const std::string& t = m.sFsType;
  if (remoteFileSystems().count(t) || t.rfind("nfs", 0) == 0) return SysVolumeKind::Remote;
  if (t == "iso9660" || t == "udf") return SysVolumeKind::Optical;
  if (t == "tmpfs" || t == "ramfs") return SysVolumeKind::RamDisk;
  if (isRemovable && isRemovable(m.sDevice)) return SysVolumeKind::Removable;
  return SysVolumeKind::Fixed;
}

std::string sysVolumeRoot(const std::string& path) {
  if (path.empty() || path[0] != '/') return "";
  const std::string real = realFormOf(path);
  return withMounts([&](const std::vector<tySysMount>& mounts) -> std::string {
    const int i = sysMountIndexOf(real, mounts);
    if (i < 0) return "/";
    const std::string& mp = mounts[i].sMountPoint;
    return mp.back() == '/' ? mp : mp + "/";
  });
}

SysVolumeKind sysVolumeKind(const std::string& root) {
  char buf[PATH_MAX];
  if (root.empty() || !realpath(root.c_str(), buf)) return SysVolumeKind::NoRoot;
  const std::string real = buf;
  const tySysMount m = withMounts([&](const std::vector<tySysMount>& mounts) {
    const int i = sysMountIndexOf(real, mounts);
    return i < 0 ? tySysMount{"", "/", ""} : mounts[i];
  });
  return sysVolumeKindOf(m, blockDeviceRemovable);
}
