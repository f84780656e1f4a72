#pragma once
// The toolkit's tests: the window layer runs offscreen, English tables are
// loaded, and the error report's end of the program becomes an exception.
#include <stdexcept>
#include <string>

namespace uitest {

struct ProgramEnded : std::runtime_error {
  explicit ProgramEnded(int code) : std::runtime_error("program ended"), exitCode(code) {}
  int exitCode;
};

// Sets JIX_MESSAGEBOX_LOG to a fresh file for the life of the object.
class BoxLog {
public:
  BoxLog();
  ~BoxLog();
  std::string text() const;

private:
  std::string path_;
};

}  // namespace uitest
