#pragma once
// A full disk for this process alone: while the object lives, no file this
// process writes may grow past the limit, and a write beyond it fails (with
// EFBIG) as a write to a full disk does (the signal such a write raises is
// ignored meanwhile). Files already larger are left as they are.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>

namespace jixtest {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::uint64_t nBytes) {
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &old_), 0);
    rlimit small = old_;
    small.rlim_cur = static_cast<rlim_t>(nBytes);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    bSet_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    EXPECT_TRUE(bSet_) << "the file size limit could not be set";
  }
  ~FileSizeLimit() {
    if (bSet_) ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = SIG_DFL;
  bool bSet_ = false;
};

}  // namespace jixtest
