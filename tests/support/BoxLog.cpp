/*
 * Redirects the message-box log for an object's lifetime and splits the log's text back into
 * boxes. The constructor saves the variable's earlier value and the destructor restores it, so
 * nested objects must end in reverse order.
 */
#include "BoxLog.h"

#include <gtest/gtest.h>

#include <algorithm>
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

std::vector<std::string> BoxLog::texts() const {
  std::vector<std::string> out;
  for (tyLoggedBox& b : boxes()) out.push_back(std::move(b.sText));
  return out;
}

std::vector<tyLoggedBox> loggedBoxes(const std::string& sLog) {
  std::vector<tyLoggedBox> shown;
  for (size_t a = 0; a < sLog.size();) {
    // Without a final newline find() gives npos, and min() ends the last line at the text's end; a
    // then lies past the size and the loop stops.
    const size_t b = std::min(sLog.find('\n', a), sLog.size());
    const std::string sLine = sLog.substr(a, b - a);
    a = b + 1;
    if (const size_t tab = sLine.find('\t'); tab != std::string::npos)
      shown.push_back({sLine.substr(0, tab), sLine.substr(tab + 1)});
    else if (!shown.empty())
      shown.back().sText += "\n" + sLine;
    else
      ADD_FAILURE() << "the box log begins without a title: " << sLog;
  }
  return shown;
}

}  // namespace jixtest
