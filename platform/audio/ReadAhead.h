#pragma once
// Reads a file ahead of its reader on a thread of its own, so that the
// engine, which decodes while it renders, finds the bytes in memory. Half the
// window lies ahead of the reader and half behind it. Only a jump outside the
// window (a seek far away) reads the disk on the caller's thread, once, and
// moves the window there.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class tyReadAhead {
public:
  ~tyReadAhead();
  bool open(const std::string& path, size_t windowBytes);
  int read(uint8_t* buf, int size);      // bytes read, 0 at the end, -1 on error
  int64_t seek(int64_t offset);          // new position, -1 when out of range
  int64_t size() const { return size_; }
  int64_t misses() const { return misses_; }
  int64_t heldAhead();                   // bytes in memory from the reader's position on

private:
  void run();
  bool wantsMore() const;
  int fd_ = -1;
  int64_t size_ = 0;
  // The window, its pages untouched until they are read into (a window is
  // never larger than its file).
  std::unique_ptr<uint8_t[]> ring_;
  int64_t cap_ = 0;
  int64_t winStart_ = 0, winEnd_ = 0;    // file bytes held: [winStart_, winEnd_)
  int64_t pos_ = 0;                      // the reader's position
  uint64_t generation_ = 0;              // bumped when the window moves
  int64_t misses_ = 0;
  bool stop_ = false;
  bool waiting_ = false;                 // the thread waits for room
  std::mutex mutex_;
  std::condition_variable cv_;
  std::thread thread_;
};
