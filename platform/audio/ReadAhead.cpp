#include "ReadAhead.h"

#include "Decoder.h"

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
  fd_ = decOpenRegularFile(path);
  if (fd_ < 0) return false;
  struct stat st {};
  if (fstat(fd_, &st) != 0) return false;
  size_ = st.st_size;
  cap_ = std::max<int64_t>(1, std::min<int64_t>(std::max<int64_t>(static_cast<int64_t>(windowBytes), 4 * kChunk), size_));
  ring_.reset(new uint8_t[static_cast<size_t>(cap_)]);
  thread_ = std::thread(&tyReadAhead::run, this);
  pthread_setname_np(thread_.native_handle(), "audio reader");
  return true;
}

// Keeps half the window filled ahead of the reader (or the whole file, when
// the window holds it); the other half keeps what was read last, so that a jump back by that much (a loop to its start)
// finds its bytes in memory. The disk is read outside the lock; the copy into
// the window is made only if the window did not move meanwhile.
void tyReadAhead::run() {
  std::vector<uint8_t> chunk(kChunk);
  const int64_t cap = cap_;
  std::unique_lock<std::mutex> lk(mutex_);
  for (;;) {
    waiting_ = true;
    cv_.wait(lk, [&] { return stop_ || wantsMore(); });
    waiting_ = false;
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

// Under the mutex: the thread has more to read ahead (a file the window
// holds whole is read to its end).
bool tyReadAhead::wantsMore() const {
  return winEnd_ < size_ && (cap_ >= size_ || winEnd_ - pos_ <= cap_ / 2 - kChunk);
}

int tyReadAhead::read(uint8_t* buf, int size) {
  const int64_t cap = cap_;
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
    const bool wake = waiting_ && wantsMore();
    lk.unlock();
    if (wake) cv_.notify_one();
    return static_cast<int>(n);
  }
  // At the window's end (the reader went faster than the thread): this read
  // extends the window, whose bytes behind stay; outside it, the window
  // starts anew here.
  int64_t from = pos_;
  if (from == winEnd_ && winEnd_ > winStart_) {
    const uint64_t gen = generation_;
    lk.unlock();
    ssize_t got = pread(fd_, buf, static_cast<size_t>(std::min<int64_t>(size, size_ - from)), from);
    lk.lock();
    if (got < 0) return -1;
    if (gen == generation_ && winEnd_ == from && pos_ == from) {
      for (int64_t i = 0; i < got;) {
        int64_t at = (from + i) % cap;
        int64_t k = std::min<int64_t>(got - i, cap - at);
        std::memcpy(&ring_[at], buf + i, static_cast<size_t>(k));
        i += k;
      }
      winEnd_ = from + got;
      winStart_ = std::max(winStart_, winEnd_ - cap);
      pos_ = winEnd_;
    } else if (pos_ == from) {
      pos_ = from + got;
    }
    lk.unlock();
    cv_.notify_one();
    return static_cast<int>(got);
  }
  ++misses_;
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
