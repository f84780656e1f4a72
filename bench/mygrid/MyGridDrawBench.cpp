// A full draw of the own grid lays out only what fits on the canvas, so its
// cost should not grow with the number of rows.
#include "platform/gui/Gui.h"
#include "ui/MyGrid.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void startGui() {
  static int argc = 1;
  static char arg0[] = "bench_mygrid";
  static char* argv[] = {arg0, nullptr};
  if (!guiStarted()) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    guiStart(argc, argv);
    guiOpenWindow(1, 0, 0, 640, 480, "grid", GUI_WINDOW_SYSTEM_MENU);
  }
}

void BM_FullDraw(benchmark::State& state) {
  startGui();
  const int rows = (int)state.range(0);
  const int grid = MyGrid_New(1, GUI_ANY, 0, 0, 640, 480, rows, 6, 1);
  for (int r = 1; r <= rows; r += 7) MyGrid_SetText(grid, r, 2, "Device " + std::to_string(r));
  MyGrid_ShowCell(grid, rows / 2, 3, true);
  tyMyGrid* g = MyGrid_Record(grid);
  for (auto _ : state) _MyGrid_Draw(g);
  MyGrid_Free(grid);
}
BENCHMARK(BM_FullDraw)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_ArrowDownWithinView(benchmark::State& state) {
  startGui();
  const int grid = MyGrid_New(1, GUI_ANY, 0, 0, 640, 480, 100000, 6);
  tyMyGrid* g = MyGrid_Record(grid);
  for (auto _ : state) {
    _MyGrid_MoveFocus(g, 1, 1);
    benchmark::DoNotOptimize(_MyGrid_MoveDown(g, 1, 0));
  }
  MyGrid_Free(grid);
}
BENCHMARK(BM_ArrowDownWithinView)->Unit(benchmark::kMicrosecond);

}  // namespace

