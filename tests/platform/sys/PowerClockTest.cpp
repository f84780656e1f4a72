// The wall clock that tests can set, and the requests that keep the
// computer awake: asked on D-Bus of the login manager and of the desktop's
// screen saver, watched on a private bus; without a bus nothing is held and
// nothing fails.
#include "platform/sys/Sys.h"
#include "TempHome.h"
#include "ChildWait.h"
#include "EndWithParent.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(SysWallClock, FollowsTheTestsClockAndGoesBackToTheSystems) {
  sysSetWallClock([] { return int64_t{1710493200123}; });  // 2024-03-15 09:00:00.123
  const tySysDateTime t = sysLocalDateTime();
  EXPECT_EQ(t.year, 2024);
  EXPECT_EQ(t.month, 3);
  EXPECT_EQ(t.day, 15);
  EXPECT_EQ(t.hour, 9);
  EXPECT_EQ(t.minute, 0);
  EXPECT_EQ(t.second, 0);
  EXPECT_EQ(t.millisecond, 123);
  EXPECT_EQ(t.weekday, 5) << "a Friday";
  EXPECT_EQ(sysDateTimeSeconds(), 1710493200);
  EXPECT_EQ(sysDateTimeMilliseconds(), 1710493200123);

  sysSetWallClock(nullptr);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const tySysDateTime s = sysLocalDateTime();
  EXPECT_EQ(s.year, local.tm_year + 1900);
  EXPECT_EQ(s.day, local.tm_mday);
  EXPECT_NEAR(static_cast<double>(sysDateTimeSeconds()), static_cast<double>(now + local.tm_gmtoff), 2.0);
  // The milliseconds count the same local seconds.
  const int64_t qBefore = sysDateTimeSeconds();
  const int64_t qMs = sysDateTimeMilliseconds();
  const int64_t qAfter = sysDateTimeSeconds();
  EXPECT_LE(qBefore, qMs / 1000);
  EXPECT_GE(qAfter, qMs / 1000);
}

// Starts a program with its output into a file; its process id.
pid_t spawnTo(const std::vector<std::string>& args, const std::string& sOut) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = jixtest::forkEndingWithParent();
  if (pid == 0) {
    const int fdOut = open(sOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int fdNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (fdOut < 0 || fdNull < 0 || dup2(fdOut, 1) < 0 || dup2(fdNull, 2) < 0) _exit(126);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

std::string readAll(const std::string& sPath) {
  std::ifstream f(sPath);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Waits until the file holds sText, at most five seconds.
bool waitFor(const std::string& sPath, const std::string& sText) {
  for (int i = 0; i < 500; i++) {
    if (readAll(sPath).find(sText) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void stopChild(pid_t pid) { jixtest::endChild(pid, SIGTERM); }

// A private message bus stands for both the system's and the session's
// bus; a monitor on it writes down every call made.
class PowerRequests : public ::testing::Test {
protected:
  jixtest::TempHome home;
  std::string sAddress, sMonitorLog;
  pid_t nBus = -1, nMonitor = -1;
  std::string sSavedSession, sSavedSystem;

  void SetUp() override {
    if (const char* s = std::getenv("DBUS_SESSION_BUS_ADDRESS")) sSavedSession = s;
    if (const char* s = std::getenv("DBUS_SYSTEM_BUS_ADDRESS")) sSavedSystem = s;
    sysSetExecutionState(SYS_ES_CONTINUOUS);
  }
  void TearDown() override {
    sysSetExecutionState(SYS_ES_CONTINUOUS);
    stopChild(nMonitor);
    stopChild(nBus);
    restore("DBUS_SESSION_BUS_ADDRESS", sSavedSession);
    restore("DBUS_SYSTEM_BUS_ADDRESS", sSavedSystem);
  }
  static void restore(const char* sName, const std::string& sValue) {
    if (sValue.empty()) unsetenv(sName);
    else setenv(sName, sValue.c_str(), 1);
  }
  void useBus(const std::string& sAddr) {
    setenv("DBUS_SESSION_BUS_ADDRESS", sAddr.c_str(), 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", sAddr.c_str(), 1);
  }
  // False (the test is skipped) where the bus programs are not installed.
  bool startWatchedBus() {
    const std::string sSocket = home.path() + "/bus";
    sAddress = "unix:path=" + sSocket;
    nBus = spawnTo({"dbus-daemon", "--session", "--nofork", "--address=" + sAddress, "--print-address"},
                   home.path() + "/bus.txt");
    if (nBus <= 0 || !waitFor(home.path() + "/bus.txt", "unix:path=")) return false;
    sMonitorLog = home.path() + "/monitor.txt";
    nMonitor = spawnTo({"dbus-monitor", "--address", sAddress}, sMonitorLog);
    if (nMonitor <= 0 || !waitFor(sMonitorLog, "NameAcquired")) return false;
    useBus(sAddress);
    return true;
  }
  // The calls of member sMember the monitor saw, each with its arguments.
  std::vector<std::string> callsOf(const std::string& sDestination, const std::string& sMember) {
    std::vector<std::string> calls;
    std::istringstream in(readAll(sMonitorLog));
    std::string line;
    bool bIn = false;
    while (std::getline(in, line)) {
      if (line.rfind("method call", 0) == 0 || line.rfind("signal", 0) == 0 || line.rfind("method return", 0) == 0 ||
          line.rfind("error", 0) == 0) {
        bIn = line.rfind("method call", 0) == 0 && line.find("destination=" + sDestination + " ") != std::string::npos &&
              line.find("member=" + sMember) != std::string::npos;
        if (bIn) calls.emplace_back();
        continue;
      }
      if (bIn) calls.back() += line.substr(line.find_first_not_of(' ')) + "\n";
    }
    return calls;
  }
};

TEST_F(PowerRequests, WithoutABusNothingIsHeldAndTheStateIsStillKept) {
  useBus("unix:path=" + home.path() + "/no-bus-here");
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(sysSetExecutionState(0x80000043u), SYS_ES_CONTINUOUS);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1)) << "no wait for a missing bus";
  EXPECT_EQ(sysExecutionStateHolds(), 0);
  EXPECT_EQ(sysSetExecutionState(SYS_ES_SYSTEM_REQUIRED), 0x80000043u) << "a one-off request changes nothing";
  EXPECT_EQ(sysSetExecutionState(SYS_ES_CONTINUOUS), 0x80000043u);
}

// Keeping the display on asks the login manager to block sleep and idle and
// the screen saver not to start; keeping only the system on asks for sleep
// alone. Here nobody serves the names: nothing is held, nothing fails.
TEST_F(PowerRequests, TheLoginManagerAndTheScreenSaverAreAskedAsTheFlagsSay) {
  if (!startWatchedBus()) GTEST_SKIP() << "no dbus-daemon or dbus-monitor";
  sysSetExecutionState(0x80000043u);
  EXPECT_EQ(sysExecutionStateHolds(), 0);
  sysSetExecutionState(0x80000041u);
  ASSERT_TRUE(waitFor(sMonitorLog, "string \"sleep\"\n"));
  const std::vector<std::string> sleep = callsOf("org.freedesktop.login1", "Inhibit");
  ASSERT_EQ(sleep.size(), 2u);
  EXPECT_EQ(sleep[0], "string \"sleep:idle\"\nstring \"jixplay\"\nstring \"A show is running\"\nstring \"block\"\n");
  EXPECT_EQ(sleep[1], "string \"sleep\"\nstring \"jixplay\"\nstring \"A show is running\"\nstring \"block\"\n");
  const std::vector<std::string> saver = callsOf("org.freedesktop.ScreenSaver", "Inhibit");
  ASSERT_EQ(saver.size(), 1u) << "the screen saver only while the display is kept on";
  EXPECT_EQ(saver[0], "string \"jixplay\"\nstring \"A show is running\"\n");
}

}  // namespace
