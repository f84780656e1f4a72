// libFuzzer target: arbitrary bytes as the version file the update check
// fetches from the server, read as the check reads it. Nothing may crash;
// the version shown is the text without the blanks and line ends around
// it; this program's own version is never newer than itself, and a version
// text with a larger first number than this program's is newer.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "mainwin/FileCommands.h"
#include "startup/Globals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string sReply(reinterpret_cast<const char*>(data), size);
  const std::string sLatest = updateVersionOfReply(sReply);
  const char* kBlanks = " \t\r\n";
  if (!sLatest.empty() && (std::string(kBlanks).find(sLatest.front()) != std::string::npos ||
                           std::string(kBlanks).find(sLatest.back()) != std::string::npos))
    std::abort();
  if (sReply.find(sLatest) == std::string::npos || updateVersionOfReply(sLatest) != sLatest) std::abort();
  (void)updateVersionIsNewer(sLatest);
  if (updateVersionIsNewer(JIX_VERSION) || !updateVersionIsNewer("12.0.0")) std::abort();
  return 0;
}
