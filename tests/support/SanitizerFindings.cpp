// Linked into every test program of a sanitizer build: a sanitizer's report
// in any process the test started (a forked child, the program it ran, their
// children) fails the test, whatever that process's exit said and wherever
// its standard error went. The program gives its processes a folder of its
// own (JIX_SANITIZER_FINDINGS), where each one's sanitizer output is kept
// (SanitizerOptions.cpp); a test program started by another keeps the
// folder it was given, so the first program sees every finding below it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class tySanitizerFindings : public testing::Environment {
 public:
  void SetUp() override {
    if (const char* s = std::getenv("JIX_SANITIZER_FINDINGS"); s && *s) return;
    const char* sTmp = std::getenv("TMPDIR");
    std::string sTemplate = std::string(sTmp && *sTmp ? sTmp : "/tmp") + "/jix-sanitizer-findings-XXXXXX";
    if (!mkdtemp(sTemplate.data())) {
      ADD_FAILURE() << "no folder for the sanitizer findings of child processes: " << sTemplate;
      return;
    }
    folder_ = sTemplate;
    setenv("JIX_SANITIZER_FINDINGS", folder_.c_str(), 1);
  }

  void TearDown() override {
    if (folder_.empty()) return;
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder_, ec)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
      std::ifstream in(f);
      const std::string sText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // Every report ends with its summary line; anything else a sanitizer
      // says (a warning) is no finding.
      if (sText.find("SUMMARY: ") == std::string::npos) continue;
      ADD_FAILURE() << "a sanitizer reported in process " << f.filename().string()
                    << (f.filename().string() == std::to_string(getpid()) ? " (the test program)" : " (started by the test)")
                    << ":\n" << sText;
    }
    fs::remove_all(folder_, ec);
    unsetenv("JIX_SANITIZER_FINDINGS");
  }

 private:
  std::string folder_;
};

[[maybe_unused]] testing::Environment* const gpFindings = testing::AddGlobalTestEnvironment(new tySanitizerFindings);

}  // namespace
