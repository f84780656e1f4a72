#pragma once
// The toolkit's tests: the window layer runs offscreen, English tables are
// loaded, and the error report's end of the program becomes an exception.
#include "BoxLog.h"

#include <stdexcept>
#include <string>

namespace uitest {

struct ProgramEnded : std::runtime_error {
  explicit ProgramEnded(int code) : std::runtime_error("program ended"), exitCode(code) {}
  int exitCode;
};

// Message boxes logged to a file for the life of the object.
using BoxLog = jixtest::BoxLog;

}  // namespace uitest
