// A libFuzzer target: any text as the item of a lighting sub-cue, split,
// checked and written back. Nothing may crash; an item the check accepts
// splits into channels 1-512 and a level 0-255, and written back and split
// again it gives the same channels, level, notation and fade presence.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "control/DMX.h"
#include "model/Records.h"
#include "startup/Lang.h"

namespace {

void checkChannels(const std::string& sChannels) {
  size_t from = 0;
  for (;;) {
    const size_t comma = sChannels.find(',', from);
    const std::string f = sChannels.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    const size_t dash = f.find('-');
    const int a = std::atoi(f.substr(0, dash).c_str());
    const int b = dash == std::string::npos ? a : std::atoi(f.substr(dash + 1).c_str());
    if (a < 1 || b > 512 || b < a) std::abort();
    if (comma == std::string::npos) return;
    from = comma + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  loadENUS();
  setenv("JIX_MESSAGEBOX_LOG", "/dev/null", 1);  // the time check's box says nothing
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 256) return 0;  // an item is a short line
  const std::string sText(reinterpret_cast<const char*>(data), size);
  tyDMXSendItem item;
  item.sDMXItemStr = sText;
  unpackDMXSendItemStr(item);
  const bool bValid = valDMXItemStr(sText.substr(0, sText.find("//"))) == 0;
  tyDMXSendItem again = item;
  packDMXSendItemStr(again);
  unpackDMXSendItemStr(again);
  if (!bValid) return 0;
  if (item.nDMXValue < 0 || item.nDMXValue > 255) std::abort();
  checkChannels(item.sChannels);
  if (again.sChannels != item.sChannels || again.nDMXValue != item.nDMXValue ||
      again.bDMXNotation != item.bDMXNotation || (again.nFadeTime < 0) != (item.nFadeTime < 0))
    std::abort();
  return 0;
}
