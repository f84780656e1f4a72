// Processor time of a waiting event loop: a wait with nothing to do must
// sleep, not spin. Reports the CPU seconds used per wall second of waiting
// ("cpu_per_wall"), which should stay near 0, and the processor time and
// context switches of one idle 10 ms turn of the main loop beside those of a
// bare 10 ms sleep, the least any turn that sleeps can cost on this machine.
#include "platform/gui/Gui.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

double wallSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

void startGui() {
  static int argc = 1;
  static char arg0[] = "bench_gui";
  static char* argv[] = {arg0, nullptr};
  if (!guiStarted()) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    guiStart(argc, argv);
    guiOpenWindow(1, 0, 0, 200, 100, "idle", GUI_WINDOW_SYSTEM_MENU);
  }
}

// The main loop's pattern: wait with a 10 ms time-out, again and again.
void BM_IdleWaitLoop(benchmark::State& state) {
  startGui();
  const int timeoutMs = (int)state.range(0);
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    const double c0 = cpuSeconds(), w0 = wallSeconds();
    tyGuiEvent ev;
    for (int i = 0; i < 20; ++i) guiWaitEvent(timeoutMs, ev);
    cpu += cpuSeconds() - c0;
    wall += wallSeconds() - w0;
  }
  state.counters["cpu_per_wall"] = wall > 0 ? cpu / wall : 0;
}
BENCHMARK(BM_IdleWaitLoop)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

long contextSwitches() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_nvcsw + r.ru_nivcsw;
}

// One idle turn of the main loop: a 10 ms wait that times out. The CPU column
// is the process's processor time per turn.
void BM_IdleTurn(benchmark::State& state) {
  startGui();
  tyGuiEvent ev;
  while (guiWaitEvent(0, ev) != 0) {
  }
  const long s0 = contextSwitches();
  for (auto _ : state) benchmark::DoNotOptimize(guiWaitEvent(10, ev));
  state.counters["ctx_switches_per_turn"] =
      benchmark::Counter((double)(contextSwitches() - s0), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_IdleTurn)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

// The floor: a bare 10 ms sleep, one wake-up, no event loop.
void BM_BareSleepTurn(benchmark::State& state) {
  const long s0 = contextSwitches();
  for (auto _ : state) {
    timespec t{0, 10 * 1000 * 1000};
    clock_nanosleep(CLOCK_MONOTONIC, 0, &t, nullptr);
  }
  state.counters["ctx_switches_per_turn"] =
      benchmark::Counter((double)(contextSwitches() - s0), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BareSleepTurn)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

// Latency from a worker's post to the waiting main thread.
void BM_PostWakesWait(benchmark::State& state) {
  startGui();
  for (auto _ : state) {
    std::thread t([] {
      tyGuiEvent ev;
      ev.kind = GUI_EVENT_CUSTOM_BASE;
      guiPostEvent(ev);
    });
    tyGuiEvent ev;
    guiWaitEvent(1000, ev);
    t.join();
  }
}
BENCHMARK(BM_PostWakesWait)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
