// Processor time, wake-ups and memory of the whole program idling with
// nothing playing, measured from outside as a user's tools see it: the
// program runs offscreen in a fresh temporary home as a child; once it has
// written its running state (and a little more, for the first paints), its
// threads' run time and context switches are read from /proc at the start
// and end of a fixed stretch.
// Cases: no production, the demo production and a production of 5,000
// audio-file cues, each on the WAV-file device and on JACK (a private server
// on the dummy back-end, 48 kHz, 256 frames, with a device map in the home
// that puts the production's output on it); and a bare program that only
// sleeps 10 ms in a loop, this machine's floor for a 10 ms turn.
// Counters:
// - "core_percent": percent of one core, the whole process; "us_per_10ms"
//   the same as processor time per 10 ms turn of the main loop;
// - "wakeups_per_s": the context switches a second of the program's own
//   threads (JACK's process thread, which the server wakes once a period,
//   apart: "jack_thread_wakeups_per_s", "jack_thread_core_percent");
// - "main_core_percent", "main_wakeups_per_s": the main thread's share;
// - "jackd_core_percent": the JACK server's own processor time;
// - "peak_rss_mb": the kernel's high-water mark of the resident set at the
//   end (VmHWM); the shared memory in it ("shmem_mb": on JACK the server's
//   graph segment) apart, "own_peak_mb";
// - "load1": the machine's one-minute load at the end of the stretch.
// Each thread's share and wake-ups go to the standard error, by name.
// Environment: JIX_BENCH_PROGRAM runs another build of the program instead.
#include "JackServer.h"
#include "ProgramRun.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace programrun;

// The name our JACK output gives the process thread the server wakes.
constexpr const char* kJackThread = "audio jack";

enum { PROD_NONE, PROD_DEMO, PROD_LARGE };
constexpr int kLargeCues = 5000;

// The production's device map, its output on JACK's ports.
void writeJackDeviceMap(const jixtest::TempHome& home, const std::string& sMapFile) {
  const std::string sFolder = home.config() + "/Orvane/DevMaps";
  fs::create_directories(sFolder);
  std::ofstream(sFolder + "/" + sMapFile)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DevMaps>\n  <DevMap DevMapName=\"vm\">\n"
         "    <AudioDriver>BASS_DS</AudioDriver>\n    <Device DevType=\"AudioOut\">\n"
         "      <DevName>Front</DevName>\n      <PhysDev>JACK</PhysDev>\n      <Outputs>L-R</Outputs>\n"
         "    </Device>\n  </DevMap>\n  <SelectedDevMap>vm</SelectedDevMap>\n</DevMaps>\n";
}

double loadAverage() {
  double load = 0;
  std::ifstream("/proc/loadavg") >> load;
  return load;
}

double runNsOf(pid_t pid) {
  long long ns = 0;
  for (const auto& [tid, t] : sampleThreads(pid)) ns += t.runNs;
  return static_cast<double>(ns);
}

// What each thread did between two samples, summed by thread name.
struct tyThreadUse {
  double runNs = 0;
  long long switches = 0;
  int count = 0;
};
std::map<std::string, tyThreadUse> useByName(const std::map<int, tyThreadSample>& a,
                                             const std::map<int, tyThreadSample>& b) {
  std::map<std::string, tyThreadUse> use;
  for (const auto& [tid, t] : b) {
    const auto was = a.find(tid);
    tyThreadUse& u = use[t.name];
    u.runNs += static_cast<double>(t.runNs - (was == a.end() ? 0 : was->second.runNs));
    u.switches += t.switches - (was == a.end() ? 0 : was->second.switches);
    ++u.count;
  }
  return use;
}

void printThreads(const std::string& sCase, const std::map<std::string, tyThreadUse>& use, double wall) {
  std::fprintf(stderr, "%s, by thread (name, threads, %% of a core, wake-ups a second):\n", sCase.c_str());
  for (const auto& [name, u] : use)
    std::fprintf(stderr, "  %-16s %2d %7.3f %8.1f\n", name.c_str(), u.count, 100.0 * u.runNs / 1e9 / wall,
                 static_cast<double>(u.switches) / wall);
}

// The production of the case in the home; its path ("" for none) and the
// name of its device-map file.
std::string productionFor(const jixtest::TempHome& home, int production, std::string* sMapFile) {
  if (production == PROD_DEMO) {
    *sMapFile = "Demo_DEM0.jixd";
    return copyProduction(home, JIX_DEMO_DIR, "Demo.jix11");
  }
  *sMapFile = "Large.jixd";
  return production == PROD_LARGE ? writeWavCueProduction(home, kLargeCues) : "";
}

// Arguments: the measured stretch in seconds; the production (none, the
// demo, 5,000 cues); 1 to play it on a JACK server.
void BM_ProgramIdle(benchmark::State& state) {
  const int seconds = static_cast<int>(state.range(0));
  const int production = static_cast<int>(state.range(1));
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
  std::map<std::string, tyThreadUse> use;
  double wall = 0, peakMb = 0, shmemMb = 0, jackdNs = 0, load = 0;
  long long mainSwitches = 0;
  double mainNs = 0;
  for (auto _ : state) {
    jixtest::TempHome home;
    std::string sMapFile;
    const std::string sFile = productionFor(home, production, &sMapFile);
    if (production != PROD_NONE && sFile.empty()) {
      state.SkipWithError("the production could not be written");
      return;
    }
    if (bJack) writeJackDeviceMap(home, sMapFile);
    const pid_t pid = startProgram(home, programPath(JIX_PROGRAM_PATH), sFile, !bJack);
    if (pid < 0 || !waitForRunning(prefsOf(home), pid, std::chrono::seconds(180))) {
      if (pid > 0) stopProgram(pid);
      state.SkipWithError("the program did not reach its running state");
      return;
    }
    // Let the last start-up work (first paints, the splash, files still
    // being studied) finish.
    std::this_thread::sleep_for(std::chrono::seconds(production == PROD_LARGE ? 10 : 2));
    const auto a = sampleThreads(pid);
    const double jackd0 = bJack ? runNsOf(server->pid()) : 0;
    const auto w0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const auto b = sampleThreads(pid);
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    jackdNs = bJack ? runNsOf(server->pid()) - jackd0 : 0;
    load = loadAverage();
    use = useByName(a, b);
    if (a.count(pid) && b.count(pid)) {
      mainNs = static_cast<double>(b.at(pid).runNs - a.at(pid).runNs);
      mainSwitches = b.at(pid).switches - a.at(pid).switches;
    }
    peakMb = peakRssMb(pid);
    shmemMb = statusMb(pid, "RssShmem");
    stopProgram(pid);
  }
  if (wall <= 0) return;
  double runNs = 0, ownSwitches = 0;
  int threads = 0;
  for (const auto& [name, u] : use) {
    runNs += u.runNs;
    threads += u.count;
    if (name != kJackThread) ownSwitches += static_cast<double>(u.switches);
  }
  const tyThreadUse jack = use.count(kJackThread) ? use.at(kJackThread) : tyThreadUse{};
  static const char* const kProductions[] = {"no production", "the demo", "5,000 cues"};
  printThreads(std::string(kProductions[production]) + (bJack ? " on JACK" : " on the WAV-file device"), use, wall);
  state.counters["core_percent"] = 100.0 * runNs / 1e9 / wall;
  state.counters["us_per_10ms"] = runNs / 1e3 / (wall * 100);
  state.counters["wakeups_per_s"] = ownSwitches / wall;
  state.counters["main_core_percent"] = 100.0 * mainNs / 1e9 / wall;
  state.counters["main_wakeups_per_s"] = static_cast<double>(mainSwitches) / wall;
  if (bJack) {
    state.counters["jack_thread_core_percent"] = 100.0 * jack.runNs / 1e9 / wall;
    state.counters["jack_thread_wakeups_per_s"] = static_cast<double>(jack.switches) / wall;
    state.counters["jackd_core_percent"] = 100.0 * jackdNs / 1e9 / wall;
  }
  state.counters["peak_rss_mb"] = peakMb;
  // On JACK the server's graph segment, which the JACK library maps and
  // locks when the client connects and keeps until it leaves, so it is in
  // the peak from then on; it is the server's, shared, written by no one here.
  // Its size is the server's: about 37 MB and 33 KB per port it allows
  // (jackd's default of 2,048 ports: 102 MB; 256 ports: 45 MB), the same in
  // any client, our own or a bare one.
  state.counters["shmem_mb"] = shmemMb;
  state.counters["own_peak_mb"] = peakMb - shmemMb;
  state.counters["threads"] = threads;
  state.counters["load1"] = load;
}
BENCHMARK(BM_ProgramIdle)
    ->ArgNames({"seconds", "production", "jack"})
    ->Args({20, PROD_NONE, 0})
    ->Args({30, PROD_DEMO, 0})
    ->Args({30, PROD_DEMO, 1})
    ->Args({30, PROD_LARGE, 0})
    ->Args({30, PROD_LARGE, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// The machine's floor: a child that does nothing but sleep to the next
// 10 ms mark in a loop, as the main loop's turn does, measured as the
// program is.
void BM_SleepLoopFloor(benchmark::State& state) {
  const int seconds = static_cast<int>(state.range(0));
  double run = 0, wall = 0, load = 0;
  long long switches = 0;
  for (auto _ : state) {
    const pid_t pid = fork();
    if (pid == 0) {
      timespec next{};
      clock_gettime(CLOCK_MONOTONIC, &next);
      for (;;) {
        next.tv_nsec += 10'000'000;
        if (next.tv_nsec >= 1'000'000'000) {
          next.tv_nsec -= 1'000'000'000;
          ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
      }
    }
    if (pid < 0) {
      state.SkipWithError("fork failed");
      return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const tyProcSample a = sampleProcess(pid);
    const auto w0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const tyProcSample b = sampleProcess(pid);
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    run = b.runSeconds - a.runSeconds;
    switches = b.switches - a.switches;
    load = loadAverage();
    stopProgram(pid);
  }
  if (wall <= 0) return;
  state.counters["core_percent"] = 100.0 * run / wall;
  state.counters["us_per_10ms"] = 1e6 * run / (wall * 100);
  state.counters["wakeups_per_s"] = static_cast<double>(switches) / wall;
  state.counters["load1"] = load;
}
BENCHMARK(BM_SleepLoopFloor)->ArgNames({"seconds"})->Arg(30)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
