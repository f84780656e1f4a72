// Processor time and memory of the whole program idling, with nothing loaded
// and with the demo production open, measured from outside: the program runs offscreen in a temporary home as a child;
// once it has written its running state, its threads' run time and context
// switches are read from /proc at the start and end of a fixed stretch.
// Counters: "core_percent" (percent of one core), "ctx_switches_per_s" and
// "us_per_10ms" (processor time per 10 ms of wall time, the main loop's turn),
// the main thread's own share ("main_core_percent",
// "main_ctx_switches_per_s"), "core_s_per_min" and the peak resident set
// ("peak_rss_mb", the kernel's high-water mark at the end).
// Environment: JIX_BENCH_PROGRAM runs another build of the program instead.
#include "TempHome.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

struct tyProcSample {
  double runSeconds = 0;  // summed over the process's threads
  double mainSeconds = 0;  // the main thread's (the event loop's) alone
  long long mainSwitches = 0;
  long long switches = 0;  // voluntary and involuntary, summed over threads
  int threads = 0;
};

// Each thread's run time in nanoseconds is the first field of its schedstat.
tyProcSample sampleProcess(pid_t pid) {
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

bool waitForRunning(const std::string& prefs, pid_t pid, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (waitpid(pid, nullptr, WNOHANG) != 0) return false;
    if (jixtest::readFile(prefs).find("RunState = R") != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// JIX_BENCH_PROGRAM names another build of the program to compare with.
std::string programPath() {
  const char* other = std::getenv("JIX_BENCH_PROGRAM");
  return other && *other ? other : JIX_PROGRAM_PATH;
}

// The peak resident set of a process in MB (its VmHWM).
double peakRssMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

// A copy of the demo production in the temporary home; its path.
std::string copyDemo(const jixtest::TempHome& home) {
  const fs::path to = home.path() + "/Demo";
  fs::create_directories(to);
  for (const auto& e : fs::directory_iterator(JIX_DEMO_DIR)) fs::copy_file(e.path(), to / e.path().filename());
  return (to / "Demo.jix11").string();
}

pid_t startProgram(const jixtest::TempHome& home, const std::string& sFile) {
  const std::string program = programPath();
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("JIX_MESSAGEBOX_LOG", (home.path() + "/boxes.log").c_str(), 1);
    // The audio library's WAV-file device stands for a sound card.
    setenv("JIX_AUDIO_FILE", (home.path() + "/heard.wav").c_str(), 1);
    if (sFile.empty())
      execl(program.c_str(), program.c_str(), (char*)nullptr);
    else
      execl(program.c_str(), program.c_str(), sFile.c_str(), (char*)nullptr);
    _exit(127);
  }
  return pid;
}

void stopProgram(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 200 && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (waitpid(pid, nullptr, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

// Arguments: the measured stretch in seconds; 1 to open the demo production.
void BM_ProgramIdle(benchmark::State& state) {
  const int seconds = (int)state.range(0);
  const bool bDemo = state.range(1) != 0;
  double run = 0, mainRun = 0, wall = 0, peakMb = 0;
  long long switches = 0, mainSwitches = 0;
  int threads = 0;
  for (auto _ : state) {
    jixtest::TempHome home;
    const pid_t pid = startProgram(home, bDemo ? copyDemo(home) : "");
    if (pid < 0 || !waitForRunning(home.config() + "/Orvane/jix11.jixp", pid,
                                   std::chrono::seconds(60))) {
      if (pid > 0) stopProgram(pid);
      state.SkipWithError("the program did not reach its running state");
      return;
    }
    // Let the last start-up work (first paints, the splash) finish.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const tyProcSample a = sampleProcess(pid);
    const auto w0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const tyProcSample b = sampleProcess(pid);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    run += b.runSeconds - a.runSeconds;
    switches += b.switches - a.switches;
    mainRun += b.mainSeconds - a.mainSeconds;
    mainSwitches += b.mainSwitches - a.mainSwitches;
    threads = b.threads;
    peakMb = peakRssMb(pid);
    stopProgram(pid);
  }
  state.counters["core_percent"] = wall > 0 ? 100.0 * run / wall : 0;
  state.counters["ctx_switches_per_s"] = wall > 0 ? switches / wall : 0;
  state.counters["us_per_10ms"] = wall > 0 ? 1e6 * run / (wall * 100) : 0;
  state.counters["main_core_percent"] = wall > 0 ? 100.0 * mainRun / wall : 0;
  state.counters["main_ctx_switches_per_s"] = wall > 0 ? mainSwitches / wall : 0;
  state.counters["core_s_per_min"] = wall > 0 ? 60.0 * run / wall : 0;
  state.counters["peak_rss_mb"] = peakMb;
  state.counters["threads"] = threads;
}
BENCHMARK(BM_ProgramIdle)
    ->ArgNames({"seconds", "demo"})
    ->Args({20, 0})
    ->Args({60, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
