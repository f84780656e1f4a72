// What a test starts ends with the test process, however that process ends:
// a test killed by the run's timeout leaves no program or X server behind.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "ChildProgram.h"
#include "EndWithParent.h"
#include "TempHome.h"
#include "XServer.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A process's state letter, parent and start time from /proc; no state when
// it is gone. A process of that number started later is another one.
struct tyProcStat {
  char state = 0;
  pid_t ppid = 0;
  unsigned long long start = 0;
};
tyProcStat procStat(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  tyProcStat s;
  const size_t nameEnd = text.rfind(')');
  if (nameEnd == std::string::npos) return s;
  std::istringstream rest(text.substr(nameEnd + 2));
  std::string skip;
  rest >> s.state >> s.ppid;
  for (int field = 5; field < 22; ++field) rest >> skip;
  rest >> s.start;
  return s;
}

bool stillRuns(pid_t pid, unsigned long long start) {
  const tyProcStat s = procStat(pid);
  return s.state != 0 && s.state != 'Z' && s.start == start;
}

// A line from the pipe, or "" when none came within the limit.
std::string lineFrom(int fd, std::chrono::milliseconds limit) {
  std::string line;
  const auto until = std::chrono::steady_clock::now() + limit;
  char c = 0;
  while (std::chrono::steady_clock::now() < until) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return line;
    line += c;
  }
  return "";
}

// A killed X server leaves its lock and socket: they go when they are its.
void removeXServerLeftovers(const std::string& display, pid_t pid) {
  if (display.size() < 2) return;
  const std::string n = display.substr(1), lock = "/tmp/.X" + n + "-lock";
  std::ifstream in(lock);
  pid_t owner = 0;
  if (!(in >> owner) || owner != pid) return;
  std::error_code ec;
  fs::remove("/tmp/.X11-unix/X" + n, ec);
  fs::remove(lock, ec);
}

// Started in the middle process; its pid once it is up (-1 when it did not
// start) and the X display it serves, if it is an X server.
struct tyKind {
  const char* sWhat;
  std::function<std::pair<pid_t, std::string>(const jixtest::TempHome&)> start;
};

std::pair<pid_t, std::string> startProgram(const jixtest::TempHome& home) {
  jixtest::tyChildStart s;
  s.env = {{"QT_QPA_PLATFORM", "offscreen"},
           {"JIX_MESSAGEBOX_LOG", home.path() + "/boxes.log"},
           {"JIX_AUDIO_FILE", home.path() + "/heard.wav"}};
  s.errFile = home.path() + "/err.txt";
  const pid_t pid = jixtest::startChild(JIX_PROGRAM_PATH, s);
  const bool up = jixtest::waitForChildText(pid, home.config() + "/Orvane/jix11.jixp", "RunState = R", 30s);
  return {up ? pid : -1, ""};
}

std::pair<pid_t, std::string> startXServer(const jixtest::TempHome&) {
  auto* x = new jixtest::PrivateXServer;  // lives as long as the middle process
  return {x->display().empty() ? -1 : x->pid(), x->display()};
}

}  // namespace

// The test forks a middle process that starts the child through the
// fixture the tests use, then kills the middle one as a run's timeout kills
// a test: the child must not stay behind under init.
TEST(TestChildren, EndWhenTheProcessThatStartedThemIsKilled) {
  const tyKind kinds[] = {{"the program", startProgram}, {"Xvfb", startXServer}};
  for (const tyKind& k : kinds) {
    SCOPED_TRACE(k.sWhat);
    jixtest::TempHome home;
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    const pid_t middle = jixtest::forkEndingWithParent();
    ASSERT_GE(middle, 0);
    if (middle == 0) {
      close(fds[0]);
      const auto [pid, display] = k.start(home);
      const std::string line = std::to_string(pid) + " " + display + "\n";
      if (write(fds[1], line.data(), line.size()) != ssize_t(line.size())) _exit(1);
      for (;;) pause();
    }
    close(fds[1]);
    std::istringstream said(lineFrom(fds[0], 60s));
    close(fds[0]);
    pid_t child = -1;
    std::string display;
    said >> child >> display;
    const tyProcStat before = child > 0 ? procStat(child) : tyProcStat{};
    kill(middle, SIGKILL);
    waitpid(middle, nullptr, 0);
    if (child <= 0) {
      ADD_FAILURE() << "it did not start";
      continue;
    }
    EXPECT_EQ(before.ppid, middle) << "it was not the middle process's child";

    bool gone = false;
    for (const auto until = std::chrono::steady_clock::now() + 10s; !gone && std::chrono::steady_clock::now() < until;) {
      gone = !stillRuns(child, before.start);
      if (!gone) std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(gone) << "still running as " << child;
    if (!gone) kill(child, SIGKILL);  // a failed check leaves nothing running either
    for (int i = 0; i < 250 && stillRuns(child, before.start); ++i) std::this_thread::sleep_for(20ms);
    removeXServerLeftovers(display, child);
  }
}
