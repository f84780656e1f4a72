// libFuzzer target: arbitrary bytes as a colour scheme file, read as start-up
// reads the user's file. The reading must end and never crash; the built-in
// schemes stay as they are, and every scheme read is a named user scheme
// whose items and next-cue setting are within their ranges.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dialogs/ColorHandler.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Lang.h"

namespace {

bool gbReady = false;
std::array<std::string, JIX_BUILT_IN_SCHEMES> gaBuiltInNames;

void setUpOnce() {
  if (gbReady) return;
  gbReady = true;
  loadENUS();
  gbSysColorsRead = true;  // no window layer here: fixed system colours
  setenv("JIX_MESSAGEBOX_LOG", "/dev/null", 1);  // nesting faults are expected here
  initColorHandler("");
  for (int i = 0; i < JIX_BUILT_IN_SCHEMES; i++) gaBuiltInNames[i] = gaColorScheme[i].sSchemeName;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setUpOnce();
  gaColorScheme.resize(JIX_BUILT_IN_SCHEMES);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  tyTextFile f;
  openTextMemory(f, bytes);
  const int nRead = readColorSchemes(f, "fuzz.jixc");
  closeTextFile(f);
  if (nRead < 0 || gaColorScheme.size() != static_cast<size_t>(JIX_BUILT_IN_SCHEMES + nRead)) std::abort();
  for (int i = 0; i < JIX_BUILT_IN_SCHEMES; i++)
    if (gaColorScheme[i].sSchemeName != gaBuiltInNames[i] || !gaColorScheme[i].bBuiltIn) std::abort();
  for (size_t i = JIX_BUILT_IN_SCHEMES; i < gaColorScheme.size(); i++) {
    const tyColorScheme& s = gaColorScheme[i];
    if (s.sSchemeName.empty() || s.bBuiltIn) std::abort();
    if (s.nColNXAction < JIX_COLNX_USE_NX_COLORS || s.nColNXAction > JIX_COLNX_DARKEN_OTHERS) std::abort();
    for (const tyColorItem& c : s.aColorItem)
      if (c.bUseDflt != 0 && c.bUseDflt != 1) std::abort();
  }
  return 0;
}
