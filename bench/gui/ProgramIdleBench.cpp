// Processor time and memory of the whole program idling, with nothing loaded
// and with the demo production open, measured from outside: the program runs offscreen in a temporary home as a child;
// once it has written its running state, its threads' run time and context
// switches are read from /proc at the start and end of a fixed stretch.
// Counters: "core_percent" (percent of one core), "ctx_switches_per_s" and
// "us_per_10ms" (processor time per 10 ms of wall time, the main loop's turn),
// the main thread's own share ("main_core_percent",
// "main_ctx_switches_per_s"), "core_s_per_min" and the peak resident set
// ("peak_rss_mb", the kernel's high-water mark at the end).
// The demo also idles on JACK: a private server on the dummy back-end
// (48 kHz, 256 frames) and a device map in the home that puts the demo's
// output on it; JACK's process thread, which the server wakes once a period,
// is counted with the rest.
// Environment: JIX_BENCH_PROGRAM runs another build of the program instead.
#include "JackServer.h"
#include "ProgramRun.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace programrun;

// The demo's device map, its output on JACK's ports.
void writeJackDeviceMap(const jixtest::TempHome& home) {
  const std::string sFolder = home.config() + "/Orvane/DevMaps";
  fs::create_directories(sFolder);
  std::ofstream(sFolder + "/Demo_DEM0.jixd")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DevMaps>\n  <DevMap DevMapName=\"vm\">\n"
         "    <AudioDriver>BASS_DS</AudioDriver>\n    <Device DevType=\"AudioOut\">\n"
         "      <DevName>Front</DevName>\n      <PhysDev>JACK</PhysDev>\n      <Outputs>L-R</Outputs>\n"
         "    </Device>\n  </DevMap>\n  <SelectedDevMap>vm</SelectedDevMap>\n</DevMaps>\n";
}

// Arguments: the measured stretch in seconds; 1 to open the demo production;
// 1 to play it on a JACK server.
void BM_ProgramIdle(benchmark::State& state) {
  const int seconds = (int)state.range(0);
  const bool bDemo = state.range(1) != 0;
  const bool bJack = state.range(2) != 0;
  std::unique_ptr<jacktest::tyJackServer> server;
  if (bJack) {
    if (!jacktest::jackdInstalled()) {
      state.SkipWithError("jackd is not installed");
      return;
    }
    server = std::make_unique<jacktest::tyJackServer>(256);  // the program's clients find it by name
    if (!server->running()) {
      state.SkipWithError("jackd did not start");
      return;
    }
  }
  double run = 0, mainRun = 0, wall = 0, peakMb = 0;
  long long switches = 0, mainSwitches = 0;
  int threads = 0;
  for (auto _ : state) {
    jixtest::TempHome home;
    const std::string sFile = bDemo ? copyProduction(home, JIX_DEMO_DIR, "Demo.jix11") : "";
    if (bJack) writeJackDeviceMap(home);
    const pid_t pid = startProgram(home, programPath(JIX_PROGRAM_PATH), sFile, !bJack);
    if (pid < 0 || !waitForRunning(prefsOf(home), pid, std::chrono::seconds(60))) {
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
    ->ArgNames({"seconds", "demo", "jack"})
    ->Args({20, 0, 0})
    ->Args({60, 1, 0})
    ->Args({60, 1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
