#pragma once
// Running the real program from a benchmark: started offscreen in a
// temporary home with the WAV-file device for a sound card, waited for until
// it has written its running state, sampled from /proc (its threads' run
// time and context switches, its peak resident set) and stopped.
#include "TempHome.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace programrun {

namespace fs = std::filesystem;

struct tyProcSample {
  double runSeconds = 0;  // summed over the process's threads
  double mainSeconds = 0;  // the main thread's (the event loop's) alone
  long long mainSwitches = 0;
  long long switches = 0;  // voluntary and involuntary, summed over threads
  int threads = 0;
};

// Each thread's run time in nanoseconds is the first field of its schedstat.
inline tyProcSample sampleProcess(pid_t pid) {
  tyProcSample s;
  std::error_code ec;
  const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : fs::directory_iterator(tasks, ec)) {
    const bool isMain = task.path().filename() == std::to_string(pid);
    std::ifstream sched(task.path() / "schedstat");
    long long ns = 0;
    if (sched >> ns) {
      s.runSeconds += ns / 1e9;
      if (isMain) s.mainSeconds = ns / 1e9;
    }
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
          line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
        const long long n = std::atoll(line.c_str() + line.find(':') + 1);
        s.switches += n;
        if (isMain) s.mainSwitches += n;
      }
    ++s.threads;
  }
  return s;
}

inline bool waitForRunning(const std::string& prefs, pid_t pid, std::chrono::seconds limit,
                           std::chrono::milliseconds step = std::chrono::milliseconds(50)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (waitpid(pid, nullptr, WNOHANG) != 0) return false;
    if (jixtest::readFile(prefs).find("RunState = R") != std::string::npos) return true;
    std::this_thread::sleep_for(step);
  }
  return false;
}

// The preferences file, where the program writes its running state.
inline std::string prefsOf(const jixtest::TempHome& home) { return home.config() + "/Orvane/jix11.jixp"; }

// The peak resident set of a process in MB (its VmHWM).
inline double peakRssMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

// A copy of a production folder in the temporary home; the path of its file.
inline std::string copyProduction(const jixtest::TempHome& home, const std::string& sFolder, const std::string& sFile) {
  const fs::path to = home.path() + "/" + fs::path(sFolder).filename().string();
  fs::create_directories(to);
  for (const auto& e : fs::directory_iterator(sFolder)) fs::copy_file(e.path(), to / e.path().filename());
  return (to / sFile).string();
}

// JIX_BENCH_PROGRAM names another build of the program to compare with.
inline std::string programPath(const std::string& sBuilt) {
  const char* other = std::getenv("JIX_BENCH_PROGRAM");
  return other && *other ? other : sBuilt;
}

// bWavFile: the audio library's WAV-file device stands for a sound card;
// else the production plays where its device map says.
inline pid_t startProgram(const jixtest::TempHome& home, const std::string& program, const std::string& sFile,
                          bool bWavFile = true) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("JIX_MESSAGEBOX_LOG", (home.path() + "/boxes.log").c_str(), 1);
    if (bWavFile) setenv("JIX_AUDIO_FILE", (home.path() + "/heard.wav").c_str(), 1);
    else unsetenv("JIX_AUDIO_FILE");
    if (sFile.empty())
      execl(program.c_str(), program.c_str(), (char*)nullptr);
    else
      execl(program.c_str(), program.c_str(), sFile.c_str(), (char*)nullptr);
    _exit(127);
  }
  return pid;
}

inline void stopProgram(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 200 && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (waitpid(pid, nullptr, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

}  // namespace programrun
