// libFuzzer target: arbitrary bytes as the preferences file, read by every
// part of the preferences reader in the order start-up reads them, with the
// English language table. Nothing may crash; the recent files and the
// counts that size lists stay within their bounds.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "RunTempFolder.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"

namespace fs = std::filesystem;

namespace {

std::string gsFolder;

void setUpOnce() {
  if (!gsFolder.empty()) return;
  gsFolder = jixtest::runTempFolder("fuzz-prefs");
  gsAppDataPath = gsFolder + "Orvane/";
  gsMyDocumentsPath = gsFolder + "Documents/";
  fs::create_directories(gsAppDataPath);
  fs::create_directories(gsMyDocumentsPath);
  registerLanguages();
  LoadLanguage("ENUS", 0);
  setIndependantDefaults();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setUpOnce();
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(gsAppDataPath, ec)) fs::remove_all(e.path(), ec);
  {
    std::ofstream out(prefsFilePath(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  grGeneralOptions = tyGeneralOptions{};
  gaWindowPrefs = {};
  setPrefOperModeDefaults();
  loadPrefsPreSpecialStart();
  (void)chosenLanguageCode();
  loadPrefsPart0();
  loadPrefsFavFiles();
  tyWindowPos pos;
  loadWindowPrefs("Main", pos, false);
  loadPrefsPart1();
  loadPrefsPart2();
  if (gnRecentFileCount < 0 || gnRecentFileCount > JIX_MAX_RECENT_FILE) std::abort();
  if (grGeneralOptions.nMaxPreOpenVideos < 0 || grGeneralOptions.nMaxPreOpenVideos > gnMaxPreOpenVideoFiles)
    std::abort();
  return 0;
}
