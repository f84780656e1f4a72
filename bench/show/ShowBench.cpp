// Whole-show figures on the WAV-file device and the virtual clock: how soon a
// Go is heard, how long a large production takes from load to a cue to go
// that is ready, and what the control thread's passes cost per second of
// show while nothing plays, while 64 items fade at once and while 64 items
// loop with cross-fades.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "JixAudio.h"
#include "ShowFixture.h"
#include "common/DisplayTexts.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/Threads.h"
#include "model/Records.h"

namespace {

using showtest::framesOf;
using showtest::kStepFrames;
using showtest::ShowRunner;
using showtest::tyItemSpec;

// A production of nCues cues of one item each, loaded; nullptr when it did not load.
std::unique_ptr<ShowRunner> loadedShow(int nCues, int nItemsInCue1, int nFadeInMs, int nFadeType,
                                       benchmark::State& state) {
  auto show = std::make_unique<ShowRunner>();
  show->addOutput("Front", "1-2");
  const std::string tone = show->constTone("tone.wav", framesOf(30000), 0.01f);
  for (int c = 1; c <= nCues; c++) {
    const int q = show->addCue("Q" + std::to_string(c));
    const int nItems = c == 1 ? nItemsInCue1 : 1;
    for (int i = 0; i < nItems; i++) {
      tyItemSpec s{tone};
      s.nFadeInTime = nFadeInMs;
      s.nFadeInType = nFadeType;
      show->addAudioSub(q, s);
    }
  }
  std::string sError;
  if (!show->loadShow(&sError)) {
    state.SkipWithError(sError.c_str());
    return nullptr;
  }
  return show;
}

// Wall time from goClicked to the end of the engine block that holds the
// cue's first frame, and how many frames after the call that frame is.
void BM_GoToFirstRenderedSample(benchmark::State& state) {
  int64_t nLateFrames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto show = loadedShow(1, 1, -2, 2, state);
    if (!show) return;
    const int64_t at = show->frame();
    state.ResumeTiming();
    goClicked(true);
    show->mainThreadTurn();
    JIX_Audio_Render(kStepFrames);
    state.PauseTiming();
    const audiotest::tyWav w = show->heard();
    int64_t first = -1;
    for (int64_t f = at; f < w.frames() && first < 0; f++)
      if (w.at(f, 0) != 0.0f) first = f;
    if (first < 0) {
      state.SkipWithError("the cue was not heard in the block after the Go");
      return;
    }
    nLateFrames = std::max(nLateFrames, first - at);
    show.reset();
    state.ResumeTiming();
  }
  state.counters["frames_after_go"] = static_cast<double>(nLateFrames);
  state.counters["block_frames"] = kStepFrames;
}
BENCHMARK(BM_GoToFirstRenderedSample)->Iterations(10)->Unit(benchmark::kMillisecond);

// Load of a 1,000-cue production until the cue to go is ready for Go.
void BM_LoadThousandCuesToCueToGoReady(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto show = std::make_unique<ShowRunner>();
    show->addOutput("Front", "1-2");
    const std::string tone = show->constTone("tone.wav", framesOf(500), 0.01f);
    for (int c = 1; c <= 1000; c++) show->addAudioSub(show->addCue("Q" + std::to_string(c)), {tone});
    state.ResumeTiming();
    std::string sError;
    const bool ok = show->loadShow(&sError);
    state.PauseTiming();
    if (!ok || gnCueToGo != 1 || gnGoButtonState != 1 || aCue[1].nCueState != JIX_CUE_STATE_READY) {
      state.SkipWithError(("cue to go not ready after the load: " + sError).c_str());
      return;
    }
    show.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadThousandCuesToCueToGoReady)->Iterations(3)->Unit(benchmark::kMillisecond);

// CPU of the control thread's passes for one second of show (50 passes), the
// engine's rendering left out; fnLook, when given, looks at the show after
// each main-thread turn, untimed.
void controlPassesPerSecond(benchmark::State& state, ShowRunner& show, const std::function<void()>& fnLook = {}) {
  for (auto _ : state) {
    for (int i = 0; i < 50; i++) {
      state.PauseTiming();
      JIX_Audio_Render(kStepFrames);
      state.ResumeTiming();
      doControlThreadPass();
      state.PauseTiming();
      show.mainThreadTurn();
      if (fnLook) fnLook();
      state.ResumeTiming();
    }
  }
}

void BM_ControlThreadIdleSecond(benchmark::State& state) {
  auto show = loadedShow(20, 1, -2, 2, state);
  if (!show) return;
  controlPassesPerSecond(state, *show);
}
BENCHMARK(BM_ControlThreadIdleSecond)->Unit(benchmark::kMillisecond);

int itemsFadingIn() {
  int n = 0;
  for (int k = 1; k <= gnLastAud; k++)
    if (aAud[k].nAudState == JIX_CUE_STATE_FADING_IN) n++;
  return n;
}

void BM_ControlThreadSecondWith64ItemsFading(benchmark::State& state) {
  // Standard fades are stepped by the control thread itself. A 25 s fade-in
  // of a 30 s tone outlasts the 20 measured seconds.
  auto show = loadedShow(2, 64, 25000, 1, state);
  if (!show) return;
  goClicked(true);
  show->mainThreadTurn();
  show->step();
  if (itemsFadingIn() != 64) {
    state.SkipWithError(("items fading: " + std::to_string(itemsFadingIn())).c_str());
    return;
  }
  controlPassesPerSecond(state, *show);
  state.counters["items_fading_at_end"] = itemsFadingIn();
}
BENCHMARK(BM_ControlThreadSecondWith64ItemsFading)->Iterations(20)->Unit(benchmark::kMillisecond);

int itemsInLoopCrossFade() {
  int n = 0;
  for (int k = 1; k <= gnLastAud; k++) n += aAud[k].bInLoopXFade ? 1 : 0;
  return n;
}

int loopWrapsSoFar() {
  int n = 0;
  for (int k = 1; k <= gnLastAud; k++) n += aAud[k].nLoopPassCount;
  return n;
}

void BM_ControlThreadSecondWith64ItemsLooping(benchmark::State& state) {
  // 64 items of one cue, each looping 200-700 ms of its file until released
  // with a 100 ms cross-fade: a pass lasts 400 ms, so a cross-fade starts and
  // a loop ends on each of them 2.5 times a second, spread by their starts.
  auto show = std::make_unique<ShowRunner>();
  show->addOutput("Front", "1-2");
  const std::string tone = show->constTone("tone.wav", framesOf(1000), 0.005f);
  const int q = show->addCue("Q1");
  for (int i = 0; i < 64; i++) {
    tyItemSpec s{tone};
    s.nStartAt = (i * 7) % 180;
    const int k = show->itemOf(show->addAudioSub(q, s));
    aAud[k].bContainsLoop = true;
    aAud[k].nLoopStart = 200;
    aAud[k].nLoopEnd = 700;
    aAud[k].nLoopXFadeTime = 100;
    aAud[k].nNumLoops = 0;
  }
  std::string sError;
  if (!show->loadShow(&sError)) {
    state.SkipWithError(sError.c_str());
    return;
  }
  goClicked(true);
  show->mainThreadTurn();
  show->run(1000);
  const int nWrapsBefore = loopWrapsSoFar();
  int nMaxInCrossFade = 0;
  controlPassesPerSecond(state, *show, [&] { nMaxInCrossFade = std::max(nMaxInCrossFade, itemsInLoopCrossFade()); });
  int nLooping = 0;
  for (int k = 1; k <= gnLastAud; k++)
    nLooping += aAud[k].nAudState == JIX_CUE_STATE_PLAYING && !aAud[k].bLoopReleased ? 1 : 0;
  if (nLooping != 64) state.SkipWithError(("items looping at the end: " + std::to_string(nLooping)).c_str());
  state.counters["loop_ends_per_second"] =
      static_cast<double>(loopWrapsSoFar() - nWrapsBefore) / static_cast<double>(state.iterations());
  state.counters["most_in_cross_fade"] = nMaxInCrossFade;
}
BENCHMARK(BM_ControlThreadSecondWith64ItemsLooping)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
