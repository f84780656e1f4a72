// scripts/run as a new user runs it on a computer without a sound card: on a
// built tree it starts at once and quietly, links nothing, and the demo plays
// on the WAV-file device, writing to a file the script names; the packages it
// installs first are installed quietly, their output kept in a log that is
// shown when the install fails. The script builds the program first, so this
// test runs alone (RunScript.Alone).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "TempHome.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

void writeScript(const std::string& path, const std::string& text) {
  std::ofstream(path) << "#!/bin/sh\n" << text;
  chmod(path.c_str(), 0755);
}

// A PATH whose first folder holds stand-ins for the package tools, as on a
// computer that lacks every package: dpkg-query finds none installed, and
// apt-get writes a first install's screenfuls of lines and ends with the
// given exit code (sudo runs its command, for a user who is not root).
std::string pathWithNewComputersApt(const std::string& folder, int aptExit) {
  fs::create_directories(folder);
  writeScript(folder + "/dpkg-query", "exit 1\n");
  writeScript(folder + "/apt-get",
              "i=0\nwhile [ $i -lt 2500 ]; do echo \"Get:$i apt's line\"; i=$((i+1)); done\n" +
                  std::string(aptExit == 0 ? "" : "echo \"E: Unable to fetch some archives\" >&2\n") +
                  "exit " + std::to_string(aptExit) + "\n");
  writeScript(folder + "/sudo", "exec \"$@\"\n");
  const char* path = std::getenv("PATH");
  return folder + ":" + (path ? path : "/usr/bin:/bin");
}

// The build's logs and recording, each with its size and time ("-" when
// there is none).
std::string ownFilesOfTheBuild() {
  std::string s;
  for (const char* sName : {"build.log", "install.log", "configure.log", "heard.wav"}) {
    const fs::path p = fs::path(JIX_BUILD_DIR) / sName;
    std::error_code ec;
    const auto n = fs::file_size(p, ec);
    s += std::string(sName) + ": " +
         (ec ? "-" : std::to_string(n) + " bytes at " + std::to_string(fs::last_write_time(p).time_since_epoch().count())) +
         "\n";
  }
  return s;
}

// A source tree of links to the entries of this one (its builds and its
// history left out), in which a build folder of its own lies where this
// tree's does: the compiler cache sees its compilations as this tree's, so
// that building the program there takes what the tree's own build made.
std::string linkedSourceTree(const std::string& sFolder) {
  fs::create_directories(sFolder);
  const fs::path build = fs::weakly_canonical(JIX_BUILD_DIR);
  for (const auto& e : fs::directory_iterator(JIX_SOURCE_DIR)) {
    const std::string sName = e.path().filename().string();
    if (sName == ".git" || sName.rfind("build", 0) == 0 || fs::weakly_canonical(e.path()) == build) continue;
    fs::create_symlink(e.path(), sFolder + "/" + sName);
  }
  return sFolder;
}

TEST(RunScript, WithoutASoundCardTheDemoPlaysIntoTheFileItNames) {
  if (!std::getenv("JIX_RUN_SCRIPT_TEST")) GTEST_SKIP() << "run alone by its own entry, RunScript.Alone";
  if (jixtest::hasSoundCard()) GTEST_SKIP() << "this computer has a sound card";
  const std::string before = ownFilesOfTheBuild();
  // The user's compiler cache, found before the home is the test's: the
  // test's own build takes from it what the user's build put there.
  std::string cacheDir = jixtest::commandOutput("ccache -k cache_dir 2>/dev/null");
  while (!cacheDir.empty() && cacheDir.back() == '\n') cacheDir.pop_back();
  jixtest::TempHome home;
  const std::string out = home.path() + "/run.txt";
  // A build folder of the test's own, so that the script's logs and the
  // recording it names go there, not into the user's build folder.
  const std::string tree = linkedSourceTree(home.path() + "/tree"), build = tree + "/build";
  const std::string heard = build + "/heard.wav";
  const std::string program = build + "/" + fs::path(JIX_PROGRAM_PATH).lexically_relative(JIX_BUILD_DIR).string();
  const std::optional<std::string> cache = cacheDir.empty() ? std::nullopt : std::optional(cacheDir);

  // The tree is built; a start after it (whatever the clock says) links nothing.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-S", tree, "-B", build, "-G", "Ninja"},
        std::vector<std::string>{"--build", build, "--target", "jixplay"}}) {
    jixtest::tyChildStart b;
    b.args = args;
    if (const char* jobs = std::getenv("JIX_JOBS"); jobs && args[0] == "--build") b.args.insert(b.args.end(), {"-j", jobs});
    b.env = {{"CCACHE_DIR", cache}};
    b.outFile = b.errFile = home.path() + "/build.txt";
    ASSERT_EQ(jixtest::waitChildExit(jixtest::startChild(JIX_CMAKE_COMMAND, b), 600s), 0)
        << jixtest::readFile(b.outFile);
  }
  const auto built = fs::last_write_time(program);

  jixtest::tyChildStart s;
  s.env = {{"JIX_BUILD_DIR", build},
           {"CCACHE_DIR", cache},
           {"PATH", pathWithNewComputersApt(home.path() + "/bin", 0)},
           {"QT_QPA_PLATFORM", "offscreen"},
           {"JIX_AUDIO_FILE", std::nullopt},
           {"JIX_MESSAGEBOX_LOG", std::nullopt},
           {"JACK_DEFAULT_SERVER", "jix-no-server-" + std::to_string(getpid())},
           {"JACK_NO_START_SERVER", "1"}};
  s.outFile = out;
  s.errFile = out;
  // The script ends in the program itself (exec), so the signal reaches it.
  const pid_t pid = jixtest::startChild(tree + "/scripts/run", s);
  ASSERT_TRUE(jixtest::waitForChildText(pid, out, "jixplay: opened production", 120s)) << jixtest::readFile(out);
  ASSERT_TRUE(jixtest::waitForFileText(home.config() + "/Orvane/jix11.jixp", "RunState = R", 30s));
  kill(pid, SIGTERM);
  EXPECT_EQ(jixtest::waitChildExit(pid, 30s), 0);

  const std::string said = jixtest::readFile(out);
  EXPECT_NE(said.find("no sound card or audio server found"), std::string::npos) << said;
  EXPECT_NE(said.find("writes what would be heard to " + heard), std::string::npos) << said;
  EXPECT_NE(said.find("jixplay: opened production " + build + "/demo/Demo.jix11 with device map"), std::string::npos)
      << said;
  EXPECT_NE(said.find("on 'WAV file'"), std::string::npos) << said;
  EXPECT_EQ(jixtest::readFile(heard).substr(0, 4), "RIFF");
  // A start on a built tree is quiet: before the program's own first line
  // only the script's (no configuring, no build lines, no warnings of the
  // libraries), and no warnings of the window system after it.
  std::istringstream lines(said);
  std::string line;
  while (std::getline(lines, line) && line.rfind("jixplay: ", 0) != 0)
    EXPECT_EQ(line.rfind("scripts/run: ", 0), 0u) << line;
  for (const char* noise : {"This plugin does not support", "QStandardPaths", "CMake", "Could NOT find", "apt's line"})
    EXPECT_EQ(said.find(noise), std::string::npos) << said;
  EXPECT_NE(said.find("scripts/run: installing the Debian packages jixplay needs (output in " + build +
                      "/install.log)"),
            std::string::npos)
      << said;
  EXPECT_NE(jixtest::readFile(build + "/install.log").find("Get:2499 apt's line"), std::string::npos);
  EXPECT_EQ(fs::last_write_time(program), built) << "the program was linked again";
  EXPECT_EQ(ownFilesOfTheBuild(), before) << "the user's build folder keeps its logs and recording";
}

// An install that fails stops the script with the end of its log, and nothing
// is configured or started.
TEST(RunScript, AFailedInstallShowsTheEndOfItsLogAndStops) {
  if (!std::getenv("JIX_RUN_SCRIPT_TEST")) GTEST_SKIP() << "run alone by its own entry, RunScript.Alone";
  jixtest::TempHome home;
  const std::string build = home.path() + "/build";
  jixtest::tyChildStart s;
  s.env = {{"JIX_BUILD_DIR", build}, {"PATH", pathWithNewComputersApt(home.path() + "/bin", 100)}};
  s.outFile = s.errFile = home.path() + "/run.txt";
  EXPECT_EQ(jixtest::waitChildExit(jixtest::startChild(std::string(JIX_SOURCE_DIR) + "/scripts/run", s), 60s), 1);
  const std::string said = jixtest::readFile(s.outFile);
  EXPECT_NE(said.find("scripts/run: installing the packages failed; the end of " + build + "/install.log:"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("E: Unable to fetch some archives"), std::string::npos) << said;
  EXPECT_EQ(said.find("Get:0 apt's line"), std::string::npos) << "only the end of the log is shown";
  EXPECT_NE(jixtest::readFile(build + "/install.log").find("Get:0 apt's line"), std::string::npos);
  EXPECT_FALSE(fs::exists(build + "/build.ninja"));
}

}  // namespace
