// Opening a large production by the real program, beside the demo production
// in the same run: a production of 5,000 audio-file cues, each playing a file
// of its own, 16-bit PCM WAV files of 3 s at 44.1 and 48 kHz in turn (written
// sparse past their first block, so that they fit a small disk; their headers
// are those of a show's files), opened for the first time, so that every
// file is studied. Measured from outside:
// - "open_s": wall time from the program's start until it has written its
//   running state. The main window is up by then, the files of the cues that
//   follow the cue to go are open and the cue to go is ready for Go (the
//   main window's load opens them before it writes the state);
// - "open_cpu_s": the processor time of the whole process by then;
// - "after_cpu_ms": what the process works in the 3 s after that (the rest of
//   the opening, the first paints), while its window answers;
// - "idle_core_percent" and "idle_wakeups_per_s": the idle that follows over
//   a stretch, summed over the process's threads;
// - each of the large production's figures as a multiple of the demo's.
// Environment: JIX_BENCH_PROGRAM runs another build of the program instead.
#include "ProgramRun.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace programrun;

constexpr int kCues = 5000;
constexpr int kIdleSeconds = 10;

struct tyOpening {
  double openSeconds = 0, openCpuSeconds = 0, afterCpuMs = 0;
  double idleCorePercent = 0, idleWakeupsPerSecond = 0, peakMb = 0;
  bool bOk = false;
};

tyOpening openAndIdle(const jixtest::TempHome& home, const std::string& sFile) {
  tyOpening r;
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = startProgram(home, programPath(JIX_PROGRAM_PATH), sFile);
  if (pid < 0) return r;
  if (!waitForRunning(prefsOf(home), pid, std::chrono::seconds(120), std::chrono::milliseconds(5))) {
    stopProgram(pid);
    return r;
  }
  r.openSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const tyProcSample atRun = sampleProcess(pid);
  r.openCpuSeconds = atRun.runSeconds;
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const tyProcSample a = sampleProcess(pid);
  r.afterCpuMs = 1000.0 * (a.runSeconds - atRun.runSeconds);
  const auto w0 = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(kIdleSeconds));
  const tyProcSample b = sampleProcess(pid);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
  r.idleCorePercent = 100.0 * (b.runSeconds - a.runSeconds) / wall;
  r.idleWakeupsPerSecond = static_cast<double>(b.switches - a.switches) / wall;
  r.peakMb = peakRssMb(pid);
  stopProgram(pid);
  r.bOk = true;
  return r;
}

void BM_ProgramOpensFiveThousandWavCuesBesideTheDemo(benchmark::State& state) {
  tyOpening demo, large;
  for (auto _ : state) {
    {
      jixtest::TempHome home;
      demo = openAndIdle(home, copyProduction(home, JIX_DEMO_DIR, "Demo.jix11"));
    }
    jixtest::TempHome home;
    const std::string sFile = writeWavCueProduction(home, kCues);
    if (sFile.empty()) {
      state.SkipWithError("the production's files could not be written");
      return;
    }
    large = openAndIdle(home, sFile);
  }
  if (!demo.bOk || !large.bOk) {
    state.SkipWithError("the program did not reach its running state");
    return;
  }
  auto ratio = [](double a, double b) { return b > 0 ? a / b : 0; };
  state.counters["open_s"] = large.openSeconds;
  state.counters["open_cpu_s"] = large.openCpuSeconds;
  state.counters["after_cpu_ms"] = large.afterCpuMs;
  state.counters["idle_core_percent"] = large.idleCorePercent;
  state.counters["idle_wakeups_per_s"] = large.idleWakeupsPerSecond;
  state.counters["peak_rss_mb"] = large.peakMb;
  state.counters["demo_open_s"] = demo.openSeconds;
  state.counters["demo_idle_core_percent"] = demo.idleCorePercent;
  state.counters["demo_idle_wakeups_per_s"] = demo.idleWakeupsPerSecond;
  state.counters["x_open_over_demo"] = ratio(large.openSeconds, demo.openSeconds);
  state.counters["x_idle_over_demo"] = ratio(large.idleCorePercent, demo.idleCorePercent);
  state.counters["x_wakeups_over_demo"] = ratio(large.idleWakeupsPerSecond, demo.idleWakeupsPerSecond);
}
BENCHMARK(BM_ProgramOpensFiveThousandWavCuesBesideTheDemo)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
