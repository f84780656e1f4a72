#pragma once
// A field that one thread writes while another reads it, in a record that
// is copied whole (an entry reset to its blank, say): every access is
// atomic, and a copy takes the value as it stands then.
#include <atomic>

template <class T>
class tyShared {
 public:
  tyShared(T v = T{}) : v_(v) {}  // NOLINT: stands for the plain value
  tyShared(const tyShared& o) : v_(o.load()) {}
  tyShared& operator=(const tyShared& o) {
    v_.store(o.load());
    return *this;
  }
  tyShared& operator=(T v) {
    v_.store(v);
    return *this;
  }
  operator T() const { return v_.load(); }  // NOLINT: reads as the plain value
  T load() const { return v_.load(); }

 private:
  std::atomic<T> v_;
};
