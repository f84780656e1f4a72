// The machine's turn at the test JACK server when the test that held it is
// killed (a time-out, a Ctrl+C): its server dies after it, and the next test's
// server must still start at once, under the same name.
#include "ChildWait.h"
#include "EndWithParent.h"
#include "JackServer.h"
#include "TempHome.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

constexpr const char* kPidFileVar = "JIX_TEST_JACK_PID_FILE";

// A process of this program running the holder below, its output in `log`;
// it ends with the test.
pid_t startHolder(const std::string& pidFile, const std::string& log) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string filter = "--gtest_filter=JackTestServerTurn.DISABLED_HoldsTheTurnWithItsServer";
  const pid_t pid = jixtest::forkEndingWithParent();
  if (pid == 0) {
    setenv(kPidFileVar, pidFile.c_str(), 1);
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0) _exit(126);
    execl(self.c_str(), self.c_str(), "--gtest_also_run_disabled_tests", filter.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// The holder's server's process once it runs; 0 when the holder ended first
// or gave none within the time (its turn may wait for other suites' tests).
pid_t holdersServer(pid_t holder, const std::string& pidFile, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    std::ifstream in(pidFile);
    pid_t server = 0;
    if (in >> server && server > 0) return server;
    if (waitpid(holder, nullptr, WNOHANG) == holder) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

// While set, this process takes in the orphans of its children: the killed
// holder's server becomes ours to reap, as the system's reaper would, late.
struct tyOrphansOurs {
  tyOrphansOurs() { prctl(PR_SET_CHILD_SUBREAPER, 1); }
  ~tyOrphansOurs() { prctl(PR_SET_CHILD_SUBREAPER, 0); }
};

}  // namespace

// Run only by the test below, in a process of its own: takes the turn with a
// server, tells its server's process, and waits to be killed.
TEST(JackTestServerTurn, DISABLED_HoldsTheTurnWithItsServer) {
  const char* pidFile = std::getenv(kPidFileVar);
  ASSERT_NE(pidFile, nullptr);
  jacktest::tyJackServer server(256);
  ASSERT_TRUE(server.running()) << server.whyNotRunning();
  {
    std::ofstream out(std::string(pidFile) + ".part");
    out << server.pid() << "\n";
  }
  std::filesystem::rename(std::string(pidFile) + ".part", pidFile);
  std::this_thread::sleep_for(std::chrono::seconds(120));
}

// The holder is killed and its server outlives it a second, as one dying on
// a loaded machine or not yet reaped does: the next server starts all the same.
TEST(JackTestServerTurn, TheNextServerStartsWhenTheHolderWasKilledBeforeItsServerWent) {
  if (!jacktest::jackdInstalled()) GTEST_SKIP() << "jackd is not installed";
  jixtest::TempHome home;
  const std::string pidFile = home.path() + "/server.pid";
  tyOrphansOurs orphansOurs;
  const std::string log = home.path() + "/holder.log";
  const pid_t holder = startHolder(pidFile, log);
  ASSERT_GT(holder, 0);
  const pid_t oldServer = holdersServer(holder, pidFile, std::chrono::seconds(330));
  if (oldServer <= 0) jixtest::endChild(holder, SIGKILL);
  ASSERT_GT(oldServer, 0) << "the holder's server did not start:\n" << jixtest::readFile(log);
  kill(holder, SIGKILL);
  jixtest::waitChild(holder, "the killed holder", 10);
  std::thread reaper([oldServer] {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    jixtest::waitChild(oldServer, "the killed holder's server", 10);
  });
  jacktest::tyJackServer next(256);
  reaper.join();
  EXPECT_TRUE(next.running()) << next.whyNotRunning();
}
