#pragma once
// Starts the real program as a child process with a changed environment and
// its output caught in files, and waits for its end.
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "EndWithParent.h"

namespace jixtest {

// Name -> value, or unset for std::nullopt.
using tyEnvChanges = std::map<std::string, std::optional<std::string>>;

struct tyChildStart {
  std::vector<std::string> args;  // after the program name
  tyEnvChanges env;
  std::string outFile;  // empty: the test's own
  std::string errFile;
  // The child blocks SIGTERM and sends it to itself before the program is
  // loaded: the signal waits for the program's very first moment.
  bool sigtermBeforeStart = false;
  // File permissions hold for the program as for any user (see
  // withoutPermissionOverride).
  bool withoutPermissionOverride = false;
};

// In a child about to start a program: a file's permissions hold for it as
// for any user, also where the tests run as root, whose override of them is
// given up for good (across exec too).
inline void withoutPermissionOverride() {
  for (int nCap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) prctl(PR_CAPBSET_DROP, nCap, 0, 0, 0);
  __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct caps[2] = {};
  if (syscall(SYS_capget, &head, caps) != 0) return;
  const unsigned nOverride = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
  for (auto* p : {&caps[0].effective, &caps[0].permitted, &caps[0].inheritable}) *p &= ~nOverride;
  syscall(SYS_capset, &head, caps);
}

inline pid_t startChild(const std::string& program, const tyChildStart& s) {
  pid_t pid = jixtest::forkEndingWithParent();
  if (pid != 0) return pid;
  for (const auto& [name, value] : s.env) {
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
  }
  if (!s.outFile.empty() && !freopen(s.outFile.c_str(), "w", stdout)) _exit(126);
  if (!s.errFile.empty() && !freopen(s.errFile.c_str(), "w", stderr)) _exit(126);
  if (s.withoutPermissionOverride) jixtest::withoutPermissionOverride();
  if (s.sigtermBeforeStart) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    kill(getpid(), SIGTERM);
  }
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& a : s.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

inline bool childRunning(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

// The exit code, or -signal when the child was killed by one; -1000 when it
// has not ended within the limit.
inline int waitChildExit(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  auto until = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) return -1000;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Kills and reaps whatever of them still runs: a failed check must not leave
// a copy behind.
inline void killChildren(const std::vector<pid_t>& pids) {
  for (pid_t pid : pids)
    if (childRunning(pid)) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
}

// Whether the signal is in one of the process's signal sets ("SigCgt:" the
// caught ones, "SigIgn:" the ignored ones).
inline bool inSignalSet(pid_t pid, const std::string& sSet, int nSignal) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(sSet, 0) == 0) return (std::stoull(line.substr(sSet.size()), nullptr, 16) >> (nSignal - 1)) & 1;
  return false;
}
// Whether the kernel shows SIGTERM in the process's caught-signal mask.
inline bool catchesSigterm(pid_t pid) { return inSignalSet(pid, "SigCgt:", SIGTERM); }

// Waits until the text of the file holds needle; false at the limit.
inline bool waitForFileText(const std::string& path, const std::string& needle,
                            std::chrono::milliseconds limit = std::chrono::seconds(15)) {
  auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find(needle) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Whether this computer has a sound card's playback device.
inline bool hasSoundCard() {
  std::error_code ec;
  for (const auto& f : std::filesystem::directory_iterator("/dev/snd", ec))
    if (f.path().filename().string().rfind("pcmC", 0) == 0) return true;
  return false;
}

// waitForFileText, but false at once when the child has ended without it.
inline bool waitForChildText(pid_t pid, const std::string& path, const std::string& needle,
                             std::chrono::milliseconds limit = std::chrono::seconds(15)) {
  auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    const bool bRunning = childRunning(pid);
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find(needle) != std::string::npos) return true;
    if (!bRunning) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace jixtest
