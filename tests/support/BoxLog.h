#pragma once
// Message boxes go to a log file instead of the screen (JIX_MESSAGEBOX_LOG)
// for the life of the object, in a fresh temporary folder; the log named
// before (an outer BoxLog's, or the environment's) is named again at its end.
#include "TempHome.h"

#include <string>
#include <vector>

namespace jixtest {

// A box as the log holds it.
struct tyLoggedBox {
  std::string sTitle;
  std::string sText;
};

// The boxes of a log's text ("title<TAB>text" a box). A box's text may run
// over lines (none with a tab), which continue the box before.
std::vector<tyLoggedBox> loggedBoxes(const std::string& sLog);

class BoxLog {
public:
  BoxLog();
  ~BoxLog();
  BoxLog(const BoxLog&) = delete;
  BoxLog& operator=(const BoxLog&) = delete;
  const std::string& path() const { return path_; }
  // The boxes shown so far, one "title<TAB>text" line each.
  std::string text() const { return readFile(path_); }
  // The boxes shown since the last call, and forgets them.
  std::string take() {
    std::string s = text();
    writeFile(path_, "");
    return s;
  }
  // The boxes shown so far, in order, each with its whole text.
  std::vector<tyLoggedBox> boxes() const { return loggedBoxes(text()); }
  // Their texts alone.
  std::vector<std::string> texts() const;

private:
  std::string dir_, path_;
  bool bHadBefore_ = false;
  std::string sBefore_;
};

}  // namespace jixtest
