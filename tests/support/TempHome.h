#pragma once
// Points HOME, the XDG folders and TMPDIR at a fresh temporary folder for the
// life of the object, so no test touches the real home. Restores them after.
#include <map>
#include <optional>
#include <string>

namespace jixtest {

class TempHome {
public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;
  const std::string& path() const { return root_; }
  std::string config() const { return root_ + "/config"; }
  std::string data() const { return root_ + "/data"; }
  std::string state() const { return root_ + "/state"; }
  std::string cache() const { return root_ + "/cache"; }
  std::string documents() const { return root_ + "/home/Documents"; }
  std::string runtime() const { return root_ + "/runtime"; }

private:
  std::string root_;
  std::map<std::string, std::optional<std::string>> saved_;
};

// A folder in the build tree where tests may leave files for a person to look
// at (for example PNG pictures of windows).
std::string artefactDir();

// The folder for temporary files: $TMPDIR, or /tmp where TMPDIR is unset.
std::string tempDir();
// A fresh folder under tempDir() named prefix-XXXXXX; "" when it cannot be made.
std::string makeTempDir(const std::string& prefix);
// A folder as makeTempDir makes one, but in the temporary folder the test
// program started with (not a TempHome's), removed with all it holds when
// the program ends: for folders that outlive one test.
std::string makeTempDirUntilExit(const std::string& prefix);

// A fresh folder under tempDir() for the life of the object.
class TempDir {
public:
  explicit TempDir(const std::string& prefix) : path_(makeTempDir(prefix)) {}
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

private:
  std::string path_;
};

// The current folder moved to a fresh, empty one under tempDir() for the
// life of the object (and back after): what a test leaves in it shows
// whether the code under test wrote where it should not.
class CurrentFolder {
public:
  CurrentFolder();
  ~CurrentFolder();
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;
  const std::string& path() const { return dir_.path(); }
  // The names of what the folder holds now, sorted, separated by blanks.
  std::string held() const;

private:
  TempDir dir_{"cwd"};
  std::string before_;
};

// Reads a whole file; empty when it cannot be read.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);
// A shell command's standard output, as the shell reads it.
std::string commandOutput(const std::string& command);

// Builds a German locale (numbers with a decimal comma) into the folder, so a
// test need not rely on one being installed, and points LOCPATH at it. Returns
// the locale's name, or "" when it cannot be built.
std::string makeCommaLocale(const std::string& folder);

}  // namespace jixtest
