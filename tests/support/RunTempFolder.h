#pragma once
// A folder of this run's own (a fuzz run's, a benchmark's) under $TMPDIR
// (or /tmp), removed when the run ends; its path ends with "/".
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace jixtest {

inline const std::string& runTempFolder(const char* prefix) {
  static std::string folder;
  if (!folder.empty()) return folder;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  folder = pattern + "/";
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  });
  return folder;
}

}  // namespace jixtest
