#include "BoxLog.h"

#include <cstdlib>
#include <filesystem>

namespace jixtest {

BoxLog::BoxLog() : dir_(makeTempDir("jixboxes")), path_(dir_ + "/boxes.log") {
  if (const char* s = std::getenv("JIX_MESSAGEBOX_LOG")) {
    bHadBefore_ = true;
    sBefore_ = s;
  }
  setenv("JIX_MESSAGEBOX_LOG", path_.c_str(), 1);
}

BoxLog::~BoxLog() {
  if (bHadBefore_) setenv("JIX_MESSAGEBOX_LOG", sBefore_.c_str(), 1);
  else unsetenv("JIX_MESSAGEBOX_LOG");
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

}  // namespace jixtest
