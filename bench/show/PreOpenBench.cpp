// The pre-opening of the following cues in a 1,000-cue production: how long
// one pre-opening takes to open the next ten cues once the ten before them
// have been played, and what its walk over the production costs alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ShowFixture.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/CueStop.h"
#include "playback/PreOpen.h"
#include "playback/Threads.h"
#include "startup/Prefs.h"

namespace {

using showtest::framesOf;
using showtest::ShowRunner;

constexpr int kCues = 1000, kWindow = 10;

bool isOpen(int nCue) { return aAud[aSub[aCue[nCue].nFirstSubIndex].nFirstAudIndex].nFileState == 1; }

int openCount() {
  int n = 0;
  for (int c = 1; c <= gnLastCue; c++) n += isOpen(c) ? 1 : 0;
  return n;
}

// The production loaded with its first ten cues open; nullptr when it did not load.
std::unique_ptr<ShowRunner> loadedThousand(benchmark::State& state) {
  auto show = std::make_unique<ShowRunner>();
  show->addOutput("Front", "1-2");
  const std::string tone = show->constTone("tone.wav", framesOf(500), 0.01f);
  for (int c = 1; c <= kCues; c++) show->addAudioSub(show->addCue("Q" + std::to_string(c)), {tone});
  grGeneralOptions.nMaxPreOpenFiles = kWindow;
  std::string sError;
  if (!show->loadShow(&sError) || openCount() != kWindow) {
    state.SkipWithError(("not loaded with ten cues open: " + sError).c_str());
    return nullptr;
  }
  return show;
}

void BM_OpenTheNextTenOfAThousandCues(benchmark::State& state) {
  auto show = loadedThousand(state);
  if (!show) return;
  int nFrom = 1;
  for (auto _ : state) {
    state.PauseTiming();
    // The ten cues open now are played: they end completed and closed.
    for (int c = nFrom; c < nFrom + kWindow; c++) {
      CueListLock lock(1);
      closeCue(c, false, true);
    }
    nFrom += kWindow;
    if (nFrom + kWindow - 1 > kCues) {
      state.SkipWithError("the production ran out of cues");
      return;
    }
    state.ResumeTiming();
    openNextCues(nFrom, -1, -2, 0, 1, -1, 0);
    state.PauseTiming();
    const bool bAllOpen = isOpen(nFrom) && isOpen(nFrom + kWindow - 1) && openCount() == kWindow;
    state.ResumeTiming();
    if (!bAllOpen) {
      state.SkipWithError(("cues open after the pre-opening: " + std::to_string(openCount())).c_str());
      return;
    }
  }
  state.counters["cues_opened"] = kWindow;
}
BENCHMARK(BM_OpenTheNextTenOfAThousandCues)->Iterations(90)->Unit(benchmark::kMillisecond);

// A pre-opening that finds the next ten cues open already.
void BM_PreOpenWithTheNextTenOpenAlready(benchmark::State& state) {
  auto show = loadedThousand(state);
  if (!show) return;
  for (auto _ : state) openNextCues(1, -1, -2, 0, 1, -1, 0);
  if (openCount() != kWindow) state.SkipWithError("the open cues changed");
}
BENCHMARK(BM_PreOpenWithTheNextTenOpenAlready)->Unit(benchmark::kMillisecond);

}  // namespace
