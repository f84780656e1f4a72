// Runs the real program in a temporary home: start-up, the single-instance
// check, close requests and bad preference files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "TempHome.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class ProgramTest : public ::testing::Test {
protected:
  jixtest::TempHome home;
  std::string prefs() const { return home.config() + "/Orvane/jix11.jixp"; }
  std::string boxes() const { return home.path() + "/boxes.log"; }

  pid_t start() {
    pid_t pid = fork();
    if (pid == 0) {
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
      setenv("JIX_MESSAGEBOX_LOG", boxes().c_str(), 1);
      execl(JIX_PROGRAM_PATH, JIX_PROGRAM_PATH, (char*)nullptr);
      _exit(127);
    }
    return pid;
  }

  bool waitForPrefs(const std::string& needle, std::chrono::milliseconds limit = 15s) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      if (jixtest::readFile(prefs()).find(needle) != std::string::npos) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  // The exit code, or -signal when the program was killed by one.
  static int waitExit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }

  static bool running(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

  // True once the program catches SIGTERM, which it does from the moment its
  // main window is up (the signal mask "SigCgt" of /proc/<pid>/status).
  static bool waitForCloseWatch(pid_t pid, std::chrono::milliseconds limit = 15s) {
    auto until = std::chrono::steady_clock::now() + limit;
    const std::string status = "/proc/" + std::to_string(pid) + "/status";
    while (std::chrono::steady_clock::now() < until && running(pid)) {
      std::string text = jixtest::readFile(status);
      size_t p = text.find("SigCgt:");
      if (p != std::string::npos) {
        unsigned long long mask = std::stoull(text.substr(p + 7), nullptr, 16);
        if (mask & (1ull << (SIGTERM - 1))) return true;
      }
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }
};

TEST_F(ProgramTest, FirstRunCreatesFoldersAndClosesCleanlyOnSigterm) {
  ASSERT_FALSE(fs::exists(home.config()));
  pid_t pid = start();
  ASSERT_TRUE(waitForPrefs("RunState=R")) << jixtest::readFile(prefs());
  EXPECT_TRUE(fs::is_directory(home.config() + "/Orvane/DevMaps"));
  EXPECT_TRUE(fs::is_directory(home.data() + "/Orvane"));
  kill(pid, SIGTERM);
  EXPECT_EQ(waitExit(pid), 0);
  EXPECT_NE(jixtest::readFile(prefs()).find("RunState=C"), std::string::npos);
}

TEST_F(ProgramTest, SecondCopyShowsTheMessageAndLeavesTheFirstRunning) {
  pid_t first = start();
  ASSERT_TRUE(waitForPrefs("RunState=R"));
  pid_t second = start();
  EXPECT_EQ(waitExit(second), 0);
  EXPECT_EQ(jixtest::readFile(boxes()), "JIX 11\tAn existing instance of JIX is already running\n");
  EXPECT_TRUE(running(first));
  EXPECT_NE(jixtest::readFile(prefs()).find("RunState=R"), std::string::npos);
  kill(first, SIGINT);
  EXPECT_EQ(waitExit(first), 0);
  EXPECT_NE(jixtest::readFile(prefs()).find("RunState=C"), std::string::npos);
}

TEST_F(ProgramTest, GarbageOrEmptyPreferencesNeverStopStartUp) {
  for (std::string content : {std::string("\x01\xff\xfe[[[=\n\0\0garbage", 17), std::string()}) {
    fs::create_directories(home.config() + "/Orvane");
    jixtest::writeFile(prefs(), content);
    pid_t pid = start();
    ASSERT_TRUE(waitForPrefs("RunState=R")) << "content size " << content.size();
    kill(pid, SIGTERM);
    EXPECT_EQ(waitExit(pid), 0);
  }
}

TEST_F(ProgramTest, UnreadablePreferencesNeverStopStartUp) {
  // A folder where the file should be: it can be neither read nor written.
  fs::create_directories(prefs());
  pid_t pid = start();
  ASSERT_TRUE(waitForCloseWatch(pid)) << "start-up did not reach the main window";
  ASSERT_TRUE(running(pid));
  kill(pid, SIGTERM);
  EXPECT_EQ(waitExit(pid), 0);
}

}  // namespace
