// Runs the real program in a temporary home: start-up, the single-instance
// check, close requests and bad preference files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ChildProgram.h"
#include "TempHome.h"
#include "startup/CommandLine.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class ProgramTest : public ::testing::Test {
protected:
  jixtest::TempHome home;
  std::string prefs() const { return home.config() + "/Orvane/jix11.jixp"; }
  std::string boxes() const { return home.path() + "/boxes.log"; }

  std::vector<pid_t> started;

  // sigtermFirst: the signal is sent, blocked, before the program is loaded,
  // so it waits for the program's very first moment.
  pid_t start(bool sigtermFirst = false, const jixtest::tyEnvChanges& more = {}, const std::string& errFile = "") {
    jixtest::tyChildStart s;
    s.env = more;
    s.errFile = errFile;
    s.env.insert({{"QT_QPA_PLATFORM", "offscreen"},
                  {"JIX_MESSAGEBOX_LOG", boxes()},
                  // The program needs one audio device to start: the audio
                  // library's WAV-file device stands for the sound card this
                  // machine may not have.
                  {"JIX_AUDIO_FILE", home.path() + "/heard.wav"}});
    s.sigtermBeforeStart = sigtermFirst;
    pid_t pid = jixtest::startChild(JIX_PROGRAM_PATH, s);
    started.push_back(pid);
    return pid;
  }

  // A copy left hanging by a failed check must not keep the test run waiting.
  void TearDown() override { jixtest::killChildren(started); }

  bool waitForPrefs(const std::string& needle) { return jixtest::waitForFileText(prefs(), needle); }

  // A first copy started, a second refused with its message while the first
  // runs (whileBoth looks then), and the first closed.
  template <typename Fn>
  void secondCopyRefusedWhileTheFirstRuns(Fn whileBoth) {
    const pid_t first = start();
    ASSERT_TRUE(waitForPrefs("RunState = R"));
    EXPECT_EQ(waitExit(start()), JIX_EXIT_ALREADY_RUNNING);
    EXPECT_EQ(jixtest::readFile(boxes()), "JIX 11\tAn existing instance of JIX is already running\n");
    whileBoth();
    ASSERT_TRUE(waitForSignalWatch(first));
    kill(first, SIGTERM);
    EXPECT_EQ(waitExit(first), 0);
  }

  static int waitExit(pid_t pid, std::chrono::milliseconds limit = 30s) { return jixtest::waitChildExit(pid, limit); }
  static bool running(pid_t pid) { return jixtest::childRunning(pid); }

  // The program catches SIGTERM from its first step on.
  static bool waitForSignalWatch(pid_t pid, std::chrono::milliseconds limit = 15s) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until && running(pid)) {
      if (jixtest::catchesSigterm(pid)) return true;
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
  EXPECT_EQ(waitExit(second), JIX_EXIT_ALREADY_RUNNING) << "a script can tell the copy was refused";
  EXPECT_EQ(jixtest::readFile(boxes()), "JIX 11\tAn existing instance of JIX is already running\n");
  EXPECT_TRUE(running(first));
  EXPECT_NE(jixtest::readFile(prefs()).find("RunState = R"), std::string::npos);
  ASSERT_TRUE(waitForSignalWatch(first));
  kill(first, SIGINT);
  EXPECT_EQ(waitExit(first), 0);
  EXPECT_NE(jixtest::readFile(prefs()).find("RunState = C"), std::string::npos);
}

// A fault ends the program with its report on standard error, said from
// inside the signal handler, and in its box, which a fresh process of the
// program shows; nothing is saved, so the next start sees the run state
// that an unclean end leaves.
TEST_F(ProgramTest, AFaultEndsTheProgramWithTheReportOnStandardErrorAndInItsBox) {
  const std::string err = home.path() + "/stderr.txt";
  const pid_t pid = start(false, {}, err);
  ASSERT_TRUE(waitForPrefs("RunState = R"));
  ASSERT_TRUE(waitForSignalWatch(pid));
  kill(pid, SIGSEGV);
  EXPECT_EQ(waitExit(pid, 60s), JIX_EXIT_FATAL_ERROR);
  const std::string said = jixtest::readFile(err);
  EXPECT_NE(said.find("A program error was detected:\n\nError Message:   Invalid memory access\n"
                      "Error Code:      -1073741819, $C0000005\n"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("\nJIX version: 11.5.3 (x86)\n"), std::string::npos) << said;
  EXPECT_EQ(said.find("A program error was detected:"), said.rfind("A program error was detected:"))
      << "said once: " << said;
  const std::string shown = jixtest::readFile(boxes());
  EXPECT_EQ(shown.rfind("JIX 11\tA program error was detected:\r\rError Message:   Invalid memory access\r", 0), 0u)
      << shown;
  EXPECT_EQ(shown.find("\n"), shown.size() - 1) << "one box: " << shown;
  EXPECT_NE(shown.find("\rJIX version: 11.5.3 (x86)\r\n"), std::string::npos) << shown;
  EXPECT_NE(jixtest::readFile(prefs()).find("RunState = R"), std::string::npos) << jixtest::readFile(prefs());
}

// Links at the names of the program's own files in the user's folders (the
// single-instance lock, the temporary side database) are taken away, never
// followed: the files they lead to stay as they were, and the check against
// a second copy still holds.
TEST_F(ProgramTest, LinksAtTheNamesOfTheProgramsOwnFilesAreTakenAwayNeverFollowed) {
  fs::create_directories(home.config() + "/Orvane");
  const std::string precious = home.path() + "/precious.txt", lock = home.runtime() + "/Q7XK2M9RB4TZ0JIX_11.lock";
  const std::string tempDb = home.config() + "/Orvane/jix11tempdb.jixdb";
  jixtest::writeFile(precious, "the user's own words\n");
  fs::create_symlink(precious, lock);
  fs::create_symlink(precious, tempDb);
  secondCopyRefusedWhileTheFirstRuns([&] {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lock)));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(tempDb)));
  });
  EXPECT_TRUE(jixtest::readFile(precious) == "the user's own words\n") << "the file a link led to was written";
}

// A folder of the user's at the lock's name is neither removed nor passed
// by: the lock is taken on it as it stands, and a second copy is refused.
TEST_F(ProgramTest, AFolderAtTheLocksNameIsKeptAndASecondCopyStillRefused) {
  const std::string folder = home.runtime() + "/Q7XK2M9RB4TZ0JIX_11.lock";
  fs::create_directories(folder);
  jixtest::writeFile(folder + "/notes.txt", "the user's own words\n");
  secondCopyRefusedWhileTheFirstRuns([] {});
  EXPECT_EQ(jixtest::readFile(folder + "/notes.txt"), "the user's own words\n");
}

TEST_F(ProgramTest, SigtermAtTheVeryFirstMomentClosesDownAsAnyOther) {
  pid_t pid = start(/*sigtermFirst=*/true);
  EXPECT_EQ(waitExit(pid), 0);
  EXPECT_NE(jixtest::readFile(prefs()).find("RunState = C"), std::string::npos) << jixtest::readFile(prefs());
  EXPECT_NE(jixtest::readFile(prefs()).find("SessionId = "), std::string::npos) << "start-up went through the main window";
}

namespace {

std::string processText(pid_t pid, const char* what) { return jixtest::readFile("/proc/" + std::to_string(pid) + "/" + what); }

// Whether the process has loaded the window system's library yet.
bool windowLibraryLoaded(pid_t pid) { return processText(pid, "maps").find("libQt6Core") != std::string::npos; }

// Whether SIGTERM waits blocked or is caught: either way it is the program's.
bool holdsSigterm(pid_t pid) {
  return jixtest::inSignalSet(pid, "SigBlk:", SIGTERM) || jixtest::catchesSigterm(pid);
}

// Waits until the child has left this test program for the one it starts.
bool waitForExec(pid_t pid, std::chrono::milliseconds limit = 15s) {
  const fs::path self = fs::read_symlink("/proc/self/exe");
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until && jixtest::childRunning(pid)) {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
    if (!ec && exe != self) return true;
  }
  return false;
}

}  // namespace

// A close request at any moment of start-up closes the program down: from
// the first moment the program holds it (before it loads its libraries),
// while they load, once it catches it, and at points after those. Each
// moment is one that the test sees the program reach, never a guess of time.
TEST_F(ProgramTest, ACloseRequestAtAnyMomentOfStartUpClosesDownCleanly) {
  enum Moment { kHeld, kLoading, kCaught };
  struct {
    const char* what;
    Moment moment;
    int sig;
    int afterMs;  // after the moment
  } const cases[] = {
      {"SIGTERM as soon as the program holds it", kHeld, SIGTERM, 0},
      {"SIGTERM while its libraries load", kLoading, SIGTERM, 0},
      {"SIGINT while its libraries load", kLoading, SIGINT, 0},
      {"SIGTERM once it catches it", kCaught, SIGTERM, 0},
      {"SIGTERM 20 ms after it holds it", kHeld, SIGTERM, 20},
      {"SIGTERM 50 ms after it holds it", kHeld, SIGTERM, 50},
      {"SIGTERM 100 ms after it holds it", kHeld, SIGTERM, 100},
      {"SIGTERM 200 ms after it holds it", kHeld, SIGTERM, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(prefs());
    const pid_t pid = start();
    ASSERT_TRUE(waitForExec(pid)) << "the program was not started";
    const auto until = std::chrono::steady_clock::now() + 15s;
    bool reached = false;
    while (!reached && std::chrono::steady_clock::now() < until && running(pid)) {
      // The libraries first: once they are seen loaded, SIGTERM must be the
      // program's from then on, and it is looked at after.
      const bool bLoaded = windowLibraryLoaded(pid);
      const bool bHeld = holdsSigterm(pid);
      ASSERT_TRUE(bHeld || !bLoaded) << "the program's libraries are loaded while SIGTERM would still end it";
      switch (c.moment) {
        case kHeld: reached = bHeld; break;
        case kLoading: reached = bLoaded; break;
        case kCaught: reached = jixtest::catchesSigterm(pid); break;
      }
    }
    ASSERT_TRUE(reached) << "the moment never came";
    std::this_thread::sleep_for(std::chrono::milliseconds(c.afterMs));
    kill(pid, c.sig);
    EXPECT_EQ(waitExit(pid), 0) << "-15 or -2: ended by the signal itself";
    EXPECT_NE(jixtest::readFile(prefs()).find("RunState = C"), std::string::npos) << jixtest::readFile(prefs());
  }
}

// The single-instance lock is the user's: in the session's runtime folder,
// or without one in a private folder in the user's cache, which the window
// system is given too; it still refuses a second copy, and a clean end
// leaves nothing behind in the temporary folder that users share.
TEST_F(ProgramTest, TheLockIsTheUsersAndGoesAtTheEndAndNothingIsLeftInTheSharedFolder) {
  const std::string shared = home.path() + "/tmp";
  struct {
    const char* what;
    bool runtimeSet;
    std::string folder;  // where the lock lives while the program runs
  } const cases[] = {
      {"with the session's runtime folder", true, home.runtime()},
      {"without one", false, home.cache() + "/Orvane/runtime"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(prefs());
    jixtest::tyEnvChanges env;
    if (!c.runtimeSet) env["XDG_RUNTIME_DIR"] = std::nullopt;
    const pid_t first = start(false, env);
    ASSERT_TRUE(waitForPrefs("RunState = R")) << jixtest::readFile(prefs());
    EXPECT_TRUE(fs::exists(c.folder + "/Q7XK2M9RB4TZ0JIX_11.lock"));
    EXPECT_EQ(fs::status(c.folder).permissions() & fs::perms::all, fs::perms::owner_all);
    const pid_t second = start(false, env);
    EXPECT_EQ(waitExit(second), JIX_EXIT_ALREADY_RUNNING);
    ASSERT_TRUE(waitForSignalWatch(first));
    kill(first, SIGTERM);
    EXPECT_EQ(waitExit(first), 0);
    EXPECT_FALSE(fs::exists(c.folder + "/Q7XK2M9RB4TZ0JIX_11.lock")) << "removed at the end";
    std::vector<std::string> left;
    for (const auto& f : fs::recursive_directory_iterator(shared)) left.push_back(f.path().string());
    EXPECT_TRUE(left.empty()) << left.front();
  }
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
