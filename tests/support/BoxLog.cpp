#include "BoxLog.h"

#include <cstdlib>
#include <filesystem>

namespace jixtest {

BoxLog::BoxLog() : dir_(makeTempDir("jixboxes")), path_(dir_ + "/boxes.log") {
  setenv("JIX_MESSAGEBOX_LOG", path_.c_str(), 1);
}

BoxLog::~BoxLog() {
  unsetenv("JIX_MESSAGEBOX_LOG");
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

}  // namespace jixtest
