// Runs the real program in a temporary home: start-up, the single-instance
// check, close requests and bad preference files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ChildProgram.h"
#include "PtyPair.h"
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
  // so it waits for the program's very first moment. asAnyUser: file
  // permissions hold for the program also where the tests run as root.
  // errFile: where its error output goes, when a test reads it.
  pid_t start(bool sigtermFirst = false, const jixtest::tyEnvChanges& more = {}, bool asAnyUser = false,
              const std::string& errFile = "") {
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
    s.withoutPermissionOverride = asAnyUser;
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

// A box goes to the box log when one is set and, as every box does, to the
// error output too: a second copy started so says on both that one runs.
TEST_F(ProgramTest, ALoggedBoxIsAlsoSaidOnTheErrorOutput) {
  const pid_t first = start();
  ASSERT_TRUE(waitForPrefs("RunState = R"));
  const std::string err = home.path() + "/second.err";
  const pid_t second = start(false, {}, false, err);
  EXPECT_EQ(waitExit(second), JIX_EXIT_ALREADY_RUNNING);
  EXPECT_EQ(jixtest::readFile(boxes()), "JIX 11\tAn existing instance of JIX is already running\n");
  EXPECT_NE(jixtest::readFile(err).find("jixplay: JIX 11: An existing instance of JIX is already running\n"),
            std::string::npos)
      << jixtest::readFile(err);
  ASSERT_TRUE(waitForSignalWatch(first));
  kill(first, SIGTERM);
  EXPECT_EQ(waitExit(first), 0);
}

// A fault ends the program with its report on standard error, said from
// inside the signal handler, and in its box, which a fresh process of the
// program shows; nothing is saved, so the next start sees the run state
// that an unclean end leaves.
TEST_F(ProgramTest, AFaultEndsTheProgramWithTheReportOnStandardErrorAndInItsBox) {
  const std::string err = home.path() + "/stderr.txt";
  const pid_t pid = start(false, {}, false, err);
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
// A folder at the temporary side database's name, which may hold the user's
// files, goes aside whole as an unusable side database does; the database
// is made in its place, and the user is told.
TEST_F(ProgramTest, AFolderAtTheTemporaryDatabasesNameGoesAsideAndTheDatabaseIsMadeInItsPlace) {
  const std::string db = home.config() + "/Orvane/jix11tempdb.jixdb";
  fs::create_directories(db);
  jixtest::writeFile(db + "/notes.txt", "the user's own words\n");
  const pid_t pid = start();
  ASSERT_TRUE(waitForPrefs("RunState = R")) << jixtest::readFile(prefs());
  ASSERT_TRUE(waitForSignalWatch(pid));
  kill(pid, SIGTERM);
  EXPECT_EQ(waitExit(pid), 0);
  EXPECT_TRUE(fs::is_regular_file(db));
  EXPECT_EQ(jixtest::readFile(db).rfind("SQLite format 3", 0), 0u) << "a database in its place";
  EXPECT_EQ(jixtest::readFile(db + ".corrupt/notes.txt"), "the user's own words\n");
  EXPECT_NE(jixtest::readFile(boxes()).find("The side database \"jix11tempdb.jixdb\" could not be used and has been "
                                            "kept as \"jix11tempdb.jixdb.corrupt\""),
            std::string::npos)
      << jixtest::readFile(boxes());
}

TEST_F(ProgramTest, AFolderAtTheLocksNameIsKeptAndASecondCopyStillRefused) {
  const std::string folder = home.runtime() + "/Q7XK2M9RB4TZ0JIX_11.lock";
  fs::create_directories(folder);
  jixtest::writeFile(folder + "/notes.txt", "the user's own words\n");
  secondCopyRefusedWhileTheFirstRuns([] {});
  EXPECT_EQ(jixtest::readFile(folder + "/notes.txt"), "the user's own words\n");
}

// A lock file that the user may not open, left in the user's runtime folder
// by a run as another user (under sudo), is taken away and made again: a
// second copy is refused as ever, and the lock goes at the end.
TEST_F(ProgramTest, ALockFileTheUserMayNotOpenIsMadeAgainAndASecondCopyStillRefused) {
  const std::string lock = home.runtime() + "/Q7XK2M9RB4TZ0JIX_11.lock";
  jixtest::writeFile(lock, "");
  ASSERT_EQ(chmod(lock.c_str(), 0), 0);
  const pid_t first = start(false, {}, true);
  ASSERT_TRUE(waitForPrefs("RunState = R")) << jixtest::readFile(prefs());
  struct stat st {};
  EXPECT_EQ(stat(lock.c_str(), &st) == 0 ? st.st_mode & 0777 : 1, 0600u) << "made again";
  EXPECT_EQ(waitExit(start(false, {}, true)), JIX_EXIT_ALREADY_RUNNING);
  EXPECT_EQ(jixtest::readFile(boxes()), "JIX 11\tAn existing instance of JIX is already running\n");
  ASSERT_TRUE(waitForSignalWatch(first));
  kill(first, SIGTERM);
  EXPECT_EQ(waitExit(first), 0);
  EXPECT_FALSE(fs::exists(lock)) << "removed at the end";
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
      {"SIGHUP while its libraries load", kLoading, SIGHUP, 0},
      {"SIGTERM once it catches it", kCaught, SIGTERM, 0},
      {"SIGHUP once it catches it", kCaught, SIGHUP, 0},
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
    EXPECT_EQ(waitExit(pid), 0) << "-15, -2 or -1: ended by the signal itself";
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

// The terminal that started the program closing (its line hangs up) closes
// the program down as any close request does: the run state is written and
// neither the lock nor the trace file is left in the runtime folder. A
// program started to outlive its terminal (nohup) keeps ignoring the hang-up
// and runs on until it is closed.
TEST_F(ProgramTest, TheTerminalThatStartedItClosingClosesItDownCleanlyUnlessItWasToOutliveIt) {
  const auto runtimeFiles = [&] {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(home.runtime()))
      if (!e.is_directory()) files.push_back(e.path().filename().string());
    return files;
  };
  for (const bool bNoHup : {false, true}) {
    SCOPED_TRACE(bNoHup ? "started by nohup" : "started from a terminal");
    fs::remove(prefs());
    jixtest::PtyPair terminal;
    ASSERT_FALSE(terminal.sSlave.empty());
    const pid_t pid = jixtest::forkEndingWithParent();
    if (pid == 0) {
      // A session of its own whose controlling terminal is the line, as a
      // shell starts a program in a terminal window.
      setsid();
      const int fd = open(terminal.sSlave.c_str(), O_RDWR);
      if (fd < 0) _exit(126);
      for (int n : {0, 1, 2}) dup2(fd, n);
      if (bNoHup) signal(SIGHUP, SIG_IGN);
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
      setenv("JIX_MESSAGEBOX_LOG", boxes().c_str(), 1);
      setenv("JIX_AUDIO_FILE", (home.path() + "/heard.wav").c_str(), 1);
      execl(JIX_PROGRAM_PATH, JIX_PROGRAM_PATH, static_cast<char*>(nullptr));
      _exit(127);
    }
    started.push_back(pid);
    ASSERT_TRUE(waitForPrefs("RunState = R")) << jixtest::readFile(prefs());
    ASSERT_TRUE(waitForSignalWatch(pid));
    EXPECT_EQ(jixtest::inSignalSet(pid, "SigIgn:", SIGHUP), bNoHup);
    EXPECT_FALSE(runtimeFiles().empty()) << "the lock is there while it runs";
    terminal.hangUp();
    if (bNoHup) kill(pid, SIGTERM);  // a hang-up that had ended it would show as -1
    EXPECT_EQ(waitExit(pid), 0) << "-1: ended by the hang-up itself";
    EXPECT_NE(jixtest::readFile(prefs()).find("RunState = C"), std::string::npos) << jixtest::readFile(prefs());
    const std::vector<std::string> left = runtimeFiles();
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
