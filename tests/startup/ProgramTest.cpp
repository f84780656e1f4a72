// Runs the real program in a temporary home: start-up, the single-instance
// check, close requests and bad preference files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TempHome.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class ProgramTest : public ::testing::Test {
protected:
  jixtest::TempHome home;
  std::string prefs() const { return home.config() + "/Orvane/jix11.jixp"; }
  std::string boxes() const { return home.path() + "/boxes.log"; }

  std::vector<pid_t> started;

  pid_t start() {
    pid_t pid = fork();
    if (pid == 0) {
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
      setenv("JIX_MESSAGEBOX_LOG", boxes().c_str(), 1);
      // The program needs one audio device to start: the audio library's
      // WAV-file device stands for the sound card this machine may not have.
      setenv("JIX_AUDIO_FILE", (home.path() + "/heard.wav").c_str(), 1);
      execl(JIX_PROGRAM_PATH, JIX_PROGRAM_PATH, (char*)nullptr);
      _exit(127);
    }
    started.push_back(pid);
    return pid;
  }

  // A copy left hanging by a failed check must not keep the test run waiting.
  void TearDown() override {
    for (pid_t pid : started)
      if (running(pid)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
  }

  bool waitForPrefs(const std::string& needle, std::chrono::milliseconds limit = 15s) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      if (jixtest::readFile(prefs()).find(needle) != std::string::npos) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  // The exit code, or -signal when the program was killed by one; -1000 when
  // it has not ended within the limit (it is then killed by TearDown).
  static int waitExit(pid_t pid, std::chrono::milliseconds limit = 30s) {
    auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) return -1000;
      std::this_thread::sleep_for(20ms);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }

  static bool running(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

  // The program catches SIGTERM from its first step on: the kernel shows it
  // in the process's caught-signal mask.
  static bool catchesSigterm(pid_t pid) {
    std::string status = jixtest::readFile("/proc/" + std::to_string(pid) + "/status");
    auto at = status.find("SigCgt:");
    if (at == std::string::npos) return false;
    unsigned long long mask = std::stoull(status.substr(at + 7), nullptr, 16);
    return (mask >> (SIGTERM - 1)) & 1;
  }

  static bool waitForSignalWatch(pid_t pid, std::chrono::milliseconds limit = 15s) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until && running(pid)) {
      if (catchesSigterm(pid)) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }
};

TEST_F(ProgramTest, FirstRunCreatesFoldersAndClosesCleanlyOnSigterm) {
  ASSERT_FALSE(fs::exists(home.config()));
  pid_t pid = start();
  ASSERT_TRUE(waitForPrefs("RunState = R")) << jixtest::readFile(prefs());
  EXPECT_TRUE(fs::is_directory(home.config() + "/Orvane/DevMaps"));
  EXPECT_TRUE(fs::is_directory(home.data() + "/Orvane"));
  ASSERT_TRUE(waitForSignalWatch(pid));
  kill(pid, SIGTERM);
  EXPECT_EQ(waitExit(pid), 0);
  EXPECT_NE(jixtest::readFile(prefs()).find("RunState = C"), std::string::npos);
}

TEST_F(ProgramTest, SigtermDuringStartUpClosesDownOnceTheMainWindowIsUp) {
  // Sent as early as the program can take it: start-up finishes, and the
  // waiting close request then closes down as a later one would.
  pid_t pid = start();
  ASSERT_TRUE(waitForSignalWatch(pid));
  kill(pid, SIGTERM);
  EXPECT_EQ(waitExit(pid), 0);
  EXPECT_NE(jixtest::readFile(prefs()).find("RunState = C"), std::string::npos) << jixtest::readFile(prefs());
  EXPECT_NE(jixtest::readFile(prefs()).find("SessionId = "), std::string::npos) << "start-up went through the main window";
}

TEST_F(ProgramTest, SecondCopyShowsTheMessageAndLeavesTheFirstRunning) {
  pid_t first = start();
  ASSERT_TRUE(waitForPrefs("RunState = R"));
  pid_t second = start();
  EXPECT_EQ(waitExit(second), 0);
  EXPECT_EQ(jixtest::readFile(boxes()), "JIX 11\tAn existing instance of JIX is already running\n");
  EXPECT_TRUE(running(first));
  EXPECT_NE(jixtest::readFile(prefs()).find("RunState = R"), std::string::npos);
  ASSERT_TRUE(waitForSignalWatch(first));
  kill(first, SIGINT);
  EXPECT_EQ(waitExit(first), 0);
  EXPECT_NE(jixtest::readFile(prefs()).find("RunState = C"), std::string::npos);
}

TEST_F(ProgramTest, GarbageOrEmptyPreferencesNeverStopStartUp) {
  for (std::string content : {std::string("\x01\xff\xfe[[[=\n\0\0garbage", 17), std::string()}) {
    fs::create_directories(home.config() + "/Orvane");
    jixtest::writeFile(prefs(), content);
    pid_t pid = start();
    ASSERT_TRUE(waitForPrefs("RunState = R")) << "content size " << content.size();
    ASSERT_TRUE(waitForSignalWatch(pid));
    kill(pid, SIGTERM);
    EXPECT_EQ(waitExit(pid), 0);
  }
}

TEST_F(ProgramTest, UnreadablePreferencesNeverStopStartUp) {
  // A folder where the file should be: it can be neither read nor written.
  fs::create_directories(prefs());
  pid_t pid = start();
  ASSERT_TRUE(waitForSignalWatch(pid));
  kill(pid, SIGTERM);
  EXPECT_EQ(waitExit(pid), 0);
}

TEST_F(ProgramTest, AnUnreadablePreferencesFileIsNeverReplaced) {
  // A named pipe reads as nothing: neither start-up nor the run state that
  // the program writes on its way up and down may put an empty file there.
  fs::create_directories(home.config() + "/Orvane");
  ASSERT_EQ(mkfifo(prefs().c_str(), 0600), 0);
  pid_t pid = start();
  ASSERT_TRUE(waitForSignalWatch(pid));
  kill(pid, SIGTERM);
  EXPECT_EQ(waitExit(pid), 0);
  EXPECT_TRUE(fs::is_fifo(prefs()));
}

}  // namespace
