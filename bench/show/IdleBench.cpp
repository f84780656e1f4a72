// What the two periodic passes cost while nothing plays: the control
// thread's 20 ms pass and the work of the main loop's 10 ms turn after its
// wait (the requests the control pass raises, the grouped starts, the
// deferred requests), with the main window open on a production of 10 cues
// and on one of 5,000, each cue holding one audio-file item. Reported in
// processor microseconds per pass and per turn for both productions, and the
// large production's cost as a multiple of the small one's, in one run.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>

#include "GuiEnv.h"
#include "JixAudio.h"
#include "MainWindowEnv.h"
#include "common/DisplayTexts.h"
#include "ShowFixture.h"
#include "ShowWindow.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/Threads.h"
#include "startup/CommonText.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"

namespace {

using showtest::framesOf;
using showtest::ShowRunner;

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The production of nCues manual cues loaded and the main window opened on
// it as at start-up, then left to settle; nullptr when it did not load.
std::unique_ptr<ShowRunner> idleShow(int nCues, benchmark::State& state) {
  auto show = std::make_unique<ShowRunner>();
  show->addOutput("Front", "1-2");
  const std::string tone = show->constTone("tone.wav", framesOf(500), 0.01f);
  for (int c = 1; c <= nCues; c++) show->addAudioSub(show->addCue("Q" + std::to_string(c)), {tone});
  std::string sError;
  if (!show->loadShow(&sError)) {
    state.SkipWithError(sError.c_str());
    return nullptr;
  }
  openMainWindowOnShow(*show);
  // The load's own requests and the first refreshes are served.
  for (int i = 0; i < 100; i++) {
    JIX_Audio_Render(showtest::kStepFrames);
    doControlThreadPass();
    doMainLoopTurnWork();
    doMainLoopTurnWork();
  }
  if (gnCueToGo != 1 || aCue[1].nCueState != JIX_CUE_STATE_READY) {
    state.SkipWithError("the cue to go is not ready");
    return nullptr;
  }
  return show;
}

struct tyIdleCost {
  double controlUs = 0;  // per control pass
  double turnUs = 0;     // per main-loop turn (two to a control pass)
};

// One control pass and the two main-loop turns of its 20 ms, nPasses times;
// the engine renders the 20 ms between passes (untimed), which moves the clock.
tyIdleCost idleCost(int nPasses) {
  double control = 0, turns = 0;
  for (int i = 0; i < nPasses; i++) {
    JIX_Audio_Render(showtest::kStepFrames);
    double t0 = threadSeconds();
    doControlThreadPass();
    control += threadSeconds() - t0;
    t0 = threadSeconds();
    doMainLoopTurnWork();
    doMainLoopTurnWork();
    turns += threadSeconds() - t0;
  }
  return {1e6 * control / nPasses, 1e6 * turns / (2.0 * nPasses)};
}

void BM_IdlePassesSmallAndLargeProduction(benchmark::State& state) {
  if (!jixtest::startGuiOffscreen()) {
    state.SkipWithError("no window layer");
    return;
  }
  tyIdleCost small, large;
  for (auto _ : state) {
    state.PauseTiming();
    {
      auto show = idleShow(10, state);
      if (!show) return;
      state.ResumeTiming();
      small = idleCost(500);
      state.PauseTiming();
      jixCloseWindow(WMN);
    }
    {
      auto show = idleShow(5000, state);
      if (!show) return;
      state.ResumeTiming();
      large = idleCost(500);
      state.PauseTiming();
      jixCloseWindow(WMN);
    }
    state.ResumeTiming();
  }
  state.counters["control_us_10_cues"] = small.controlUs;
  state.counters["control_us_5000_cues"] = large.controlUs;
  state.counters["turn_us_10_cues"] = small.turnUs;
  state.counters["turn_us_5000_cues"] = large.turnUs;
  state.counters["control_x5000over10"] = small.controlUs > 0 ? large.controlUs / small.controlUs : 0;
  state.counters["turn_x5000over10"] = small.turnUs > 0 ? large.turnUs / small.turnUs : 0;
}
BENCHMARK(BM_IdlePassesSmallAndLargeProduction)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
