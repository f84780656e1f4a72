#include "TempHome.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace jixtest {

namespace {
const char* const kVars[] = {"HOME",           "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                             "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR", "XDG_RUNTIME_DIR", "TMPDIR",
                             "LOCPATH"};
}

namespace {
// The temporary folder the test program was started with, before a home
// pointed TMPDIR into itself: folders that outlive a home go there.
const std::string& programTempDir() {
  static const std::string dir = tempDir();
  return dir;
}
}  // namespace

TempHome::TempHome() {
  programTempDir();
  root_ = makeTempDir("jixtest");
  if (root_.empty()) throw std::runtime_error("mkdtemp failed");
  for (const char* v : kVars) {
    const char* old = std::getenv(v);
    saved_[v] = old ? std::optional<std::string>(old) : std::nullopt;
  }
  fs::create_directories(root_ + "/home");
  fs::create_directories(root_ + "/tmp");
  fs::create_directories(runtime());
  fs::permissions(runtime(), fs::perms::owner_all, fs::perm_options::replace);
  setenv("HOME", (root_ + "/home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", config().c_str(), 1);
  setenv("XDG_DATA_HOME", data().c_str(), 1);
  setenv("XDG_STATE_HOME", state().c_str(), 1);
  setenv("XDG_CACHE_HOME", cache().c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", documents().c_str(), 1);
  setenv("XDG_RUNTIME_DIR", runtime().c_str(), 1);
  setenv("TMPDIR", (root_ + "/tmp").c_str(), 1);
}

TempHome::~TempHome() {
  for (auto& [name, value] : saved_) {
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
  }
  std::error_code ec;
  fs::remove_all(root_, ec);
}

CurrentFolder::CurrentFolder() : before_(fs::current_path().string()) {
  if (!dir_.path().empty()) fs::current_path(dir_.path());
}

CurrentFolder::~CurrentFolder() {
  std::error_code ec;
  fs::current_path(before_, ec);
}

std::string CurrentFolder::held() const {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir_.path(), ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : " ") + n;
  return s;
}

std::string artefactDir() {
  const char* b = std::getenv("JIX_TEST_BUILD_DIR");
  fs::path dir = fs::path(b ? b : JIX_TEST_ARTEFACT_ROOT) / "test-artefacts";
  fs::create_directories(dir);
  return dir.string();
}

std::string tempDir() {
  const char* t = std::getenv("TMPDIR");
  return t && *t ? t : "/tmp";
}

namespace {
std::string makeTempDirIn(const std::string& parent, const std::string& prefix) {
  std::string tmpl = parent + "/" + prefix + "-XXXXXX";
  return mkdtemp(tmpl.data()) ? tmpl : "";
}
}  // namespace

std::string makeTempDir(const std::string& prefix) { return makeTempDirIn(tempDir(), prefix); }

namespace {
std::vector<std::string>& foldersToRemove() {
  static std::vector<std::string> folders;
  return folders;
}
pid_t gFolderOwner = 0;
// Only by the process that made them: a forked child (a death test) that
// ends through exit leaves its parent's folders alone.
void removeFoldersAtExit() {
  if (getpid() != gFolderOwner) return;
  std::error_code ec;
  for (const std::string& f : foldersToRemove()) fs::remove_all(f, ec);
}
}  // namespace

std::string makeTempDirUntilExit(const std::string& prefix) {
  // Not in the home of the test that asks first: the next test's home would
  // no longer hold it (the font configuration made for the window layer
  // vanished with the first test's home, and a second test in the same
  // program drew with fonts whose configuration was gone).
  const std::string dir = makeTempDirIn(programTempDir(), prefix);
  if (dir.empty()) return dir;
  if (foldersToRemove().empty()) {
    gFolderOwner = getpid();
    std::atexit(removeFoldersAtExit);
  }
  foldersToRemove().push_back(dir);
  return dir;
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string commandOutput(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n = 0;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

std::string makeCommaLocale(const std::string& folder) {
  fs::create_directories(folder);
  const std::string cmd = "localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0 || !fs::exists(folder + "/de_DE.UTF-8")) return "";
  setenv("LOCPATH", folder.c_str(), 1);
  return "de_DE.UTF-8";
}

}  // namespace jixtest
