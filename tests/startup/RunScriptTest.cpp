// scripts/run as a new user runs it on a computer without a sound card: on a
// built tree it starts at once and quietly, and the demo plays on the
// WAV-file device, writing to a file the script names. The script builds the
// program first, so this test runs alone (RunScript.Alone).
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "ChildProgram.h"
#include "TempHome.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

TEST(RunScript, WithoutASoundCardTheDemoPlaysIntoTheFileItNames) {
  if (!std::getenv("JIX_RUN_SCRIPT_TEST")) GTEST_SKIP() << "run alone by its own entry, RunScript.Alone";
  if (jixtest::hasSoundCard()) GTEST_SKIP() << "this computer has a sound card";
  jixtest::TempHome home;
  const std::string out = home.path() + "/run.txt";
  const std::string heard = std::string(JIX_BUILD_DIR) + "/heard.wav";
  std::error_code ec;
  fs::remove(heard, ec);
  jixtest::tyChildStart s;
  s.env = {{"JIX_BUILD_DIR", JIX_BUILD_DIR},
           {"QT_QPA_PLATFORM", "offscreen"},
           {"JIX_AUDIO_FILE", std::nullopt},
           {"JIX_MESSAGEBOX_LOG", std::nullopt},
           {"JACK_DEFAULT_SERVER", "jix-no-server-" + std::to_string(getpid())},
           {"JACK_NO_START_SERVER", "1"}};
  s.outFile = out;
  s.errFile = out;
  // The script ends in the program itself (exec), so the signal reaches it.
  const pid_t pid = jixtest::startChild(std::string(JIX_SOURCE_DIR) + "/scripts/run", s);
  ASSERT_TRUE(jixtest::waitForChildText(pid, out, "jixplay: opened production", 120s)) << jixtest::readFile(out);
  ASSERT_TRUE(jixtest::waitForFileText(home.config() + "/Orvane/jix11.jixp", "RunState = R", 30s));
  kill(pid, SIGTERM);
  EXPECT_EQ(jixtest::waitChildExit(pid, 30s), 0);

  const std::string said = jixtest::readFile(out);
  EXPECT_NE(said.find("no sound card or audio server found"), std::string::npos) << said;
  EXPECT_NE(said.find("writes what would be heard to " + heard), std::string::npos) << said;
  EXPECT_NE(said.find("jixplay: opened production " + std::string(JIX_DEMO_DIR) + "/Demo.jix11 with device map"),
            std::string::npos)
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
  for (const char* noise : {"This plugin does not support", "QStandardPaths", "CMake", "Could NOT find"})
    EXPECT_EQ(said.find(noise), std::string::npos) << said;
  fs::remove(heard, ec);
}

}  // namespace
