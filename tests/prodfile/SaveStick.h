#pragma once
// The file system under the safe save, as a memory stick may be: hard links
// refused, and a budget of bytes after which every write finds the disk
// full; a write may also claim to have written what it dropped (a device
// that loses data unseen). In place for the life of the object.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "prodfile/CueFileHandler.h"

namespace jixtest {

class SaveStick {
public:
  explicit SaveStick(size_t room, bool bDropsUnseen = false) {
    room_ = room;
    bDropsUnseen_ = bDropsUnseen;
    gSaveFileCalls.link = [](const char*, const char*) {
      errno = EPERM;
      return -1;
    };
    gSaveFileCalls.write = write;
  }
  ~SaveStick() { gSaveFileCalls = tySaveFileCalls{}; }
  SaveStick(const SaveStick&) = delete;
  SaveStick& operator=(const SaveStick&) = delete;

private:
  static ssize_t write(int fd, const void* p, size_t n) {
    if (bDropsUnseen_) {
      // Only the first line reaches the file.
      const void* nl = std::memchr(p, '\n', n);
      const size_t k = nl ? static_cast<size_t>(static_cast<const char*>(nl) - static_cast<const char*>(p)) + 1 : n;
      return ::write(fd, p, k) < 0 ? -1 : static_cast<ssize_t>(n);
    }
    if (room_ == 0) {
      errno = ENOSPC;
      return -1;
    }
    const ssize_t k = ::write(fd, p, std::min(n, room_));
    if (k > 0) room_ -= static_cast<size_t>(k);
    return k;
  }
  static inline size_t room_ = 0;
  static inline bool bDropsUnseen_ = false;
};

}  // namespace jixtest
