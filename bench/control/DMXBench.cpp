// DMX on a whole show with simulated interfaces, in real time (the virtual
// clock paced to the wall clock, see RealTimeShow.h):
// - the send pass with two ports of 512 channels fading (a DMX USB PRO Mk2,
//   labels 6 and 159 each pass): the send thread's CPU time per pass, read
//   from the kernel's account of that thread, and the spread of the pass
//   intervals (the times the simulated interface saw each label-6 frame
//   whole) over 60 s;
// - a DMX input level change (a channel of the DMX cue block going from 0 to
//   255 on a simulated DMX USB PRO, sent as a change message) to the cue's
//   first rendered sample.
#include <benchmark/benchmark.h>

#include <dirent.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "DMXSim.h"
#include "RealTimeShow.h"
#include "ShowFixture.h"
#include "control/DMX.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/dmx/Dmx.h"
#include "playback/RunEnables.h"
#include "startup/Globals.h"
#include "startup/StartUpPhases.h"

namespace {

using showtest::framesOf;
using showtest::ShowRunner;

// Nanoseconds the named thread of this process has run, -1 when none has
// that name.
int64_t threadRunNs(const std::string& sName) {
  DIR* d = opendir("/proc/self/task");
  if (!d) return -1;
  int64_t ns = -1;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    const std::string sTask = std::string("/proc/self/task/") + e->d_name;
    std::string sComm;
    std::getline(std::ifstream(sTask + "/comm"), sComm);
    if (sComm != sName) continue;
    std::ifstream(sTask + "/schedstat") >> ns;
    break;
  }
  closedir(d);
  return ns;
}

using dmxsim::releaseInterfaces;
using dmxsim::useInterfaces;

void BM_DMXSendPassTwoPortsFading(benchmark::State& state) {
  constexpr int kSeconds = 60;
  for (auto _ : state) {
    useInterfaces({dmxSimDevice("DMX USB PRO Mk2", "EN000222")});
    auto show = std::make_unique<ShowRunner>();
    show->addOutput("Front", "1-2");
    const char* const kDevs[] = {"Front", "Back"};
    const int q = show->addCue("Q1");
    for (int p = 0; p < 2; p++) {
      grProd.aLightingLogicalDevs[static_cast<size_t>(p)].sLogicalDev = kDevs[p];
      grProd.aLightingLogicalDevs[static_cast<size_t>(p)].nDevType = JIX_DEVTYPE_DMX_OUT;
      const int s = show->addSub(q, "K");
      aSub[s].sLTLogicalDev = kDevs[p];
      aSub[s].aDMXSendItem[0].sDMXItemStr = "1-512@100f120";  // fading for longer than the run
      aSub[s].nLTDefFadeAction = 0;
    }
    std::string sError;
    if (!show->loadShow(&sError) || !show->bindDMXDevices({{"Front", 0, 1}, {"Back", 0, 2}}, &sError)) {
      state.SkipWithError(sError.c_str());
      return;
    }
    benchshow::RealTimeShow rt(*show);
    show->go();
    rt.until([] { return threadRunNs("DMX send") >= 0; }, 2000);
    dmxSimClearWritten(0);
    const int64_t nsBefore = threadRunNs("DMX send");
    const auto tEnd = benchshow::Clock::now() + std::chrono::seconds(kSeconds);
    while (benchshow::Clock::now() < tEnd) rt.turn();
    const int64_t nsRun = threadRunNs("DMX send") - nsBefore;
    std::vector<int64_t> t;
    for (const tyDmxSimMessage& m : dmxSimWritten(0))
      if (m.nLabel == JIX_DMX_LABEL_SEND_PORT1) t.push_back(m.qTimeNs);
    if (t.size() < 2 || !gbDMXSendRequired) {
      state.SkipWithError("the fades did not run for the whole time");
      return;
    }
    std::vector<double> gaps;
    for (size_t i = 1; i < t.size(); i++) gaps.push_back(static_cast<double>(t[i] - t[i - 1]) / 1e6);
    const double mean = std::accumulate(gaps.begin(), gaps.end(), 0.0) / static_cast<double>(gaps.size());
    double var = 0;
    for (double g : gaps) var += (g - mean) * (g - mean);
    state.counters["passes"] = static_cast<double>(t.size());
    state.counters["cpu_us_per_pass"] = static_cast<double>(nsRun) / 1e3 / static_cast<double>(t.size());
    state.counters["interval_mean_ms"] = mean;
    state.counters["interval_sd_ms"] = std::sqrt(var / static_cast<double>(gaps.size()));
    state.counters["interval_max_ms"] = *std::max_element(gaps.begin(), gaps.end());
    releaseInterfaces();
  }
}
BENCHMARK(BM_DMXSendPassTwoPortsFading)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DMXInputChangeToFirstRenderedSample(benchmark::State& state) {
  constexpr int kGos = 100;
  for (auto _ : state) {
    useInterfaces({dmxSimDevice("DMX USB PRO", "EN000333")});
    auto show = std::make_unique<ShowRunner>();
    show->addOutput("Front", "1-2");
    const std::string sTone = show->constTone("tone.wav", framesOf(40), 0.5f);
    // Cue c has DMX cue number c - 1: channel c of the block plays it.
    for (int c = 1; c <= kGos; c++) {
      const int q = show->addCue("Q" + std::to_string(c));
      aCue[q].sMidiCue = std::to_string(c - 1);
      show->addAudioSub(q, {sTone});
    }
    tyCueCtrlLogicalDev& d = grProd.aCueCtrlLogicalDevs[0];
    d.sLogicalDev = "C1";
    d.nDevType = JIX_DEVTYPE_DMX_IN;
    d.nDMXTrgCtrl = 1;  // "FromZero"
    d.aDMXCommand[JIX_DMX_CMD_PLAY_CUE_0] = 1;
    d.aDMXCommand[JIX_DMX_CMD_PLAY_CUE_MAX] = kGos;
    std::string sError;
    if (!show->loadShow(&sError) || !show->bindDMXDevices({{"C1", 0, 1}}, &sError)) {
      state.SkipWithError(sError.c_str());
      return;
    }
    if (gnDMXInControlPtr < 0 || getDMXHandleForControlPtr(gnDMXInControlPtr) == 0 || grSession.nDMXInEnabled != 1) {
      state.SkipWithError("the DMX-in interface did not open");
      return;
    }
    benchshow::runGosToFirstSample(state, *show, kGos, [](int c) {
      dmxSimSetInput(0, c, 255);
      return true;
    });
    releaseInterfaces();
    grSession.nDMXInEnabled = 0;
  }
}
BENCHMARK(BM_DMXInputChangeToFirstRenderedSample)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
