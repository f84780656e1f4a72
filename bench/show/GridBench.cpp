// The cue grid of a 5,000-cue production: the time from opening the file to
// the grid filled and drawn, and the cost of refreshing one row and of
// redrawing or refilling the whole grid (the offscreen window layer).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "GuiEnv.h"
#include "ShowFixture.h"
#include "mainwin/CueGrid.h"
#include "platform/gui/Gui.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "startup/CommonText.h"
#include "startup/Globals.h"

namespace {

using showtest::framesOf;
using showtest::ShowRunner;

constexpr int kWin = 91;
constexpr int kCues = 5000;

// A saved production of kCues cues of one item each, with a cue grid on an
// offscreen window; nullptr when it did not load.
std::unique_ptr<ShowRunner> showWithGrid(benchmark::State& state) {
  if (!jixtest::startGuiOffscreen()) {
    state.SkipWithError("no window layer");
    return nullptr;
  }
  auto show = std::make_unique<ShowRunner>();
  show->addOutput("Front", "1-2");
  const std::string tone = show->constTone("tone.wav", framesOf(2000), 0.01f);
  for (int c = 1; c <= kCues; c++) show->addAudioSub(show->addCue("Q" + std::to_string(c)), {tone});
  std::string sError;
  if (!show->loadShow(&sError)) {
    state.SkipWithError(sError.c_str());
    return nullptr;
  }
  loadCommonText();  // the state texts that the grid shows
  guiOpenWindow(kWin, 0, 0, 1000, 600, "cues", GUI_WINDOW_SYSTEM_MENU);
  WMN_createGrdCues(kWin, 0, 0, 1000, 600);
  WMN_setupGridDefaults();
  WMN_setupGrid();
  return show;
}

void closeGrid() {
  WMN_freeGrdCues();
  guiCloseWindow(kWin);
}

void BM_OpenFiveThousandCuesToGridDrawn(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto show = showWithGrid(state);
    if (!show) return;
    const std::string sFile = show->sShowFile_;
    std::string sError;
    state.ResumeTiming();
    if (!show->openShow(sFile, &sError)) {
      state.SkipWithError(sError.c_str());
      return;
    }
    // The load fills every row of the grid and draws the rows in view.
    state.PauseTiming();
    if (gnGrdCuesEndRow != kCues) state.SkipWithError("the grid does not hold every cue");
    closeGrid();
    show.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenFiveThousandCuesToGridDrawn)->Iterations(3)->Unit(benchmark::kMillisecond);

// Argument 0: one row's state text and colour (a cue in view; the grid
// writes a cell and draws what is in view); 1: a redraw of the whole grid;
// 2: a refill of every row and a redraw.
void BM_GridRefresh(benchmark::State& state) {
  auto show = showWithGrid(state);
  if (!show) return;
  populateGrid();
  const int nKind = (int)state.range(0);
  for (auto _ : state) {
    if (nKind == 0) {
      // Only a changed cell is written: the cue's state changes each time.
      aCue[3].nCueState = aCue[3].nCueState == JIX_CUE_STATE_READY ? JIX_CUE_STATE_PLAYING : JIX_CUE_STATE_READY;
      updateGrid(3);
    }
    else if (nKind == 1)
      WMN_refreshGrdCues();
    else
      populateGrid();
  }
  closeGrid();
}
BENCHMARK(BM_GridRefresh)->ArgName("whole")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
