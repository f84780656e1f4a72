// The display panels' refresh while eight panels show playing cues: the CPU
// time of one refresh pass (progress, faders, state and texts of every panel)
// on the offscreen window layer, and what that costs per second at the
// control thread's 20 ms refresh rate.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "GuiEnv.h"
#include "MainWindowEnv.h"
#include "ShowFixture.h"
#include "ShowWindow.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "startup/CommonText.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"

namespace {

using showtest::framesOf;
using showtest::ShowRunner;

constexpr int kPlaying = 8;
constexpr int kRefreshesPerSecond = 1000 / showtest::kStepMs;

void BM_PanelRefreshEightPlayingCues(benchmark::State& state) {
  if (!jixtest::startGuiOffscreen()) {
    state.SkipWithError("no window layer");
    return;
  }
  auto show = std::make_unique<ShowRunner>();
  show->addOutput("Front", "1-2");
  const std::string tone = show->constTone("tone.wav", framesOf(600000), 0.01f);
  for (int c = 1; c <= kPlaying + 1; c++) show->addAudioSub(show->addCue("Q" + std::to_string(c)), {tone});
  std::string sError;
  if (!show->loadShow(&sError)) {
    state.SkipWithError(sError.c_str());
    return;
  }
  openMainWindowOnShow(*show);
  grGeneralOptions.nDoubleClickTime = 0;  // one Go after another, as fast as the show allows
  for (int c = 1; c <= kPlaying; c++) {
    show->go();
    show->run(100);
  }
  // The panels as the main loop's reload leaves them, all filled at once.
  gbLoadAllDispPanels = true;
  loadDispPanels();
  int nPlaying = 0;
  for (int n = 0; n <= gnLastDispPanel; n++)
    if (gaDispPanel[n].nCuePtr > 0 && aCue[gaDispPanel[n].nCuePtr].nCueState == JIX_CUE_STATE_PLAYING) nPlaying++;
  if (nPlaying != kPlaying) {
    state.SkipWithError(("panels showing playing cues: " + std::to_string(nPlaying)).c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    show->step();  // the show moves on 20 ms: new positions and levels
    for (int c = 1; c <= gnLastCue; c++) aCue[c].nDispUpdateFlags |= 1;
    state.ResumeTiming();
    updateDispPanels();
  }
  state.counters["refresh_cpu_ms_per_s"] = benchmark::Counter(
      1.0 / (1000.0 * kRefreshesPerSecond), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  jixCloseWindow(WMN);
  show->closeDevices();
}
BENCHMARK(BM_PanelRefreshEightPlayingCues)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
