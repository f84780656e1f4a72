#pragma once
// Queues that neither lock nor allocate once made, for hand-offs to and from
// a render callback.
#include <atomic>
#include <cstddef>
#include <cstdint>

// A bounded queue that any number of threads push to and pop from: each
// slot carries a sequence word that says whose turn it is, so a push and a
// pop each take one compare-and-swap. N is a power of two.
template <class T, size_t N>
class tyMpmcRing {
  static_assert((N & (N - 1)) == 0, "N must be a power of two");

public:
  tyMpmcRing() {
    for (size_t i = 0; i < N; ++i) slots_[i].seq.store(i, std::memory_order_relaxed);
  }
  tyMpmcRing(const tyMpmcRing&) = delete;
  tyMpmcRing& operator=(const tyMpmcRing&) = delete;

  // False when the queue is full.
  bool push(const T& v) {
    size_t pos = enq_.load(std::memory_order_relaxed);
    for (;;) {
      tySlot& s = slots_[pos & (N - 1)];
      const size_t seq = s.seq.load(std::memory_order_acquire);
      const intptr_t dif = static_cast<intptr_t>(seq) - static_cast<intptr_t>(pos);
      if (dif == 0) {
        if (enq_.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed)) {
          s.value = v;
          s.seq.store(pos + 1, std::memory_order_release);
          return true;
        }
      } else if (dif < 0) {
        return false;
      } else {
        pos = enq_.load(std::memory_order_relaxed);
      }
    }
  }

  // False when the queue is empty.
  bool pop(T* out) {
    size_t pos = deq_.load(std::memory_order_relaxed);
    for (;;) {
      tySlot& s = slots_[pos & (N - 1)];
      const size_t seq = s.seq.load(std::memory_order_acquire);
      const intptr_t dif = static_cast<intptr_t>(seq) - static_cast<intptr_t>(pos + 1);
      if (dif == 0) {
        if (deq_.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed)) {
          *out = s.value;
          s.seq.store(pos + N, std::memory_order_release);
          return true;
        }
      } else if (dif < 0) {
        return false;
      } else {
        pos = deq_.load(std::memory_order_relaxed);
      }
    }
  }

  bool empty() const { return enq_.load(std::memory_order_acquire) == deq_.load(std::memory_order_acquire); }

private:
  struct tySlot {
    std::atomic<size_t> seq;
    T value;
  };
  tySlot slots_[N];
  alignas(64) std::atomic<size_t> enq_{0};
  alignas(64) std::atomic<size_t> deq_{0};
};
