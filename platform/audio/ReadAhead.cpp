#include "ReadAhead.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {
constexpr int64_t kChunk = 256 * 1024;
}

tyReadAhead::~tyReadAhead() {
  {
    std::lock_guard<std::mutex> lk(mutex_);
    stop_ = true;
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) ::close(fd_);
}

bool tyReadAhead::open(const std::string& path, size_t windowBytes) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  struct stat st {};
  if (fstat(fd_, &st) != 0) return false;
  size_ = st.st_size;
  ring_.assign(std::max<size_t>(windowBytes, 4 * kChunk), 0);
  thread_ = std::thread(&tyReadAhead::run, this);
  pthread_setname_np(thread_.native_handle(), "audio reader");
  return true;
}

// Keeps half the window filled ahead of the reader; the other half keeps
// what was read last, so that a jump back by that much (a loop to its start)
// finds its bytes in memory. The disk is read outside the lock; the copy into
// the window is made only if the window did not move meanwhile.
void tyReadAhead::run() {
  std::vector<uint8_t> chunk(kChunk);
  const int64_t cap = static_cast<int64_t>(ring_.size());
  std::unique_lock<std::mutex> lk(mutex_);
  for (;;) {
    cv_.wait(lk, [&] { return stop_ || (winEnd_ < size_ && winEnd_ - pos_ <= cap / 2 - kChunk); });
    if (stop_) return;
    int64_t from = winEnd_;
    uint64_t gen = generation_;
    int64_t n = std::min(kChunk, size_ - from);
    lk.unlock();
    ssize_t got = pread(fd_, chunk.data(), static_cast<size_t>(n), from);
    lk.lock();
    if (got <= 0) {
      // Unreadable from here on: the reader's own reads will report it.
      size_ = std::min(size_, from);
      continue;
    }
    if (gen != generation_ || winEnd_ != from) continue;
    for (int64_t i = 0; i < got;) {
      int64_t at = (from + i) % cap;
      int64_t k = std::min<int64_t>(got - i, cap - at);
      std::memcpy(&ring_[at], chunk.data() + i, static_cast<size_t>(k));
      i += k;
    }
    winEnd_ = from + got;
    winStart_ = std::max(winStart_, winEnd_ - cap);
  }
}

int tyReadAhead::read(uint8_t* buf, int size) {
  const int64_t cap = static_cast<int64_t>(ring_.size());
  std::unique_lock<std::mutex> lk(mutex_);
  if (pos_ >= size_) return 0;
  if (pos_ >= winStart_ && pos_ < winEnd_) {
    int64_t n = std::min<int64_t>(size, winEnd_ - pos_);
    for (int64_t i = 0; i < n;) {
      int64_t at = (pos_ + i) % cap;
      int64_t k = std::min<int64_t>(n - i, cap - at);
      std::memcpy(buf + i, &ring_[at], static_cast<size_t>(k));
      i += k;
    }
    pos_ += n;
    lk.unlock();
    cv_.notify_one();
    return static_cast<int>(n);
  }
  // Outside the window: read this much here and start the window anew.
  ++misses_;
  int64_t from = pos_;
  winStart_ = winEnd_ = from;
  ++generation_;
  lk.unlock();
  ssize_t got = pread(fd_, buf, static_cast<size_t>(std::min<int64_t>(size, size_ - from)), from);
  lk.lock();
  if (got < 0) return -1;
  if (pos_ == from) {
    pos_ = from + got;
    winStart_ = winEnd_ = pos_;
    ++generation_;
  }
  lk.unlock();
  cv_.notify_one();
  return static_cast<int>(got);
}

int64_t tyReadAhead::seek(int64_t offset) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (offset < 0 || offset > size_) return -1;
  pos_ = offset;
  cv_.notify_one();
  return pos_;
}

int64_t tyReadAhead::heldAhead() {
  std::lock_guard<std::mutex> lk(mutex_);
  return pos_ >= winStart_ && pos_ < winEnd_ ? winEnd_ - pos_ : 0;
}
