#pragma once
// A whole show run in real time for the outside-control benchmarks, and the
// measure they share: how soon a Go that arrives from outside is rendered.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "JixAudio.h"
#include "ShowFixture.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/WorkerThreads.h"

namespace benchshow {

using Clock = std::chrono::steady_clock;
using showtest::kStepFrames;
using showtest::kStepMs;
using showtest::ShowRunner;

// ---- The show in real time.
// The virtual clock is paced to the wall clock: a block of 20 ms is rendered
// once the wall clock has passed its end, followed by the control pass; the
// main thread's turn runs every millisecond in between, as the event loop
// serves requests posted from other threads. Each block's frames and the
// moment its rendering ended are kept.
struct tyBlock {
  int64_t qFirst, qEnd;
  Clock::time_point tDone;
};

class RealTimeShow {
public:
  explicit RealTimeShow(ShowRunner& s) : show_(s), tStart_(Clock::now()) {}
  void turn() {
    const auto tDue = tStart_ + std::chrono::milliseconds(kStepMs) * (blocks_.size() + 1);
    if (Clock::now() >= tDue) {
      const int64_t f = show_.frame();
      JIX_Audio_Render(kStepFrames);
      blocks_.push_back({f, f + kStepFrames, Clock::now()});
      doControlThreadPass();
    }
    show_.mainThreadTurn();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Turns until pred holds or nWallMs passed; true when it held.
  template <class Pred>
  bool until(Pred pred, int nWallMs) {
    const auto tEnd = Clock::now() + std::chrono::milliseconds(nWallMs);
    while (!pred()) {
      if (Clock::now() > tEnd) return false;
      turn();
    }
    return true;
  }
  // The block that holds the frame; nullptr none.
  const tyBlock* blockOf(int64_t qFrame) const {
    for (const tyBlock& b : blocks_)
      if (qFrame >= b.qFirst && qFrame < b.qEnd) return &b;
    return nullptr;
  }

private:
  ShowRunner& show_;
  Clock::time_point tStart_;
  std::vector<tyBlock> blocks_;
};

inline void setStats(benchmark::State& state, std::vector<double> v, const std::string& sUnit) {
  std::sort(v.begin(), v.end());
  const double mean = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
  const double median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  state.counters["mean_" + sUnit] = mean;
  state.counters["median_" + sUnit] = median;
  state.counters["max_" + sUnit] = v.back();
  state.counters["min_" + sUnit] = v.front();
}

inline bool active(int nCue) {
  const int st = aCue[nCue].nCueState;
  return st >= JIX_CUE_STATE_FIRST_ACTIVE && st <= JIX_CUE_STATE_LAST_ACTIVE;
}

constexpr int kWallMs = 20000;

// Outside Go to the first rendered sample, in ms of wall-clock time, for
// cues 1 to nGos of the show: from the moment sendGo(c) has handed the Go
// to its transport until the rendering of the block that holds the cue's
// first sample has ended. Each cue is heard alone: the next Go is sent once
// the last has ended, at a point of the block drawn at random (a cue's end
// is seen right after a block, and a Go sent then would always wait a whole
// one). afterCue runs once each cue has completed. The figures go into the
// state's counters.
inline void runGosToFirstSample(benchmark::State& state, ShowRunner& show, int nGos,
                                const std::function<bool(int)>& sendGo,
                                const std::function<void()>& afterCue = {}) {
  RealTimeShow rt(show);
  std::vector<int64_t> qSentFrame(nGos + 1);
  std::vector<Clock::time_point> tSent(nGos + 1);
  std::mt19937 rng(15);
  for (int c = 1; c <= nGos; c++) {
    const auto tGo = Clock::now() + std::chrono::microseconds(rng() % (kStepMs * 1000));
    while (Clock::now() < tGo) rt.turn();
    qSentFrame[c] = show.frame();
    tSent[c] = Clock::now();
    if (!sendGo(c)) {
      state.SkipWithError("the Go could not be sent");
      return;
    }
    const bool bDone = rt.until([&] { return aCue[c].nCueState == JIX_CUE_STATE_COMPLETED; }, kWallMs);
    if (afterCue) afterCue();
    if (!bDone) {
      state.SkipWithError(("cue " + std::to_string(c) + " did not play to its end").c_str());
      return;
    }
    rt.until([&] { return !active(c); }, kWallMs);
    rt.turn();
  }
  const audiotest::tyWav w = show.heard();
  std::vector<double> ms;
  for (int c = 1; c <= nGos; c++) {
    const int64_t qEnd = c < nGos ? qSentFrame[c + 1] : w.frames();
    int64_t f = qSentFrame[c];
    while (f < qEnd && w.at(f, 0) == 0.0f) f++;
    const tyBlock* b = f < qEnd ? rt.blockOf(f) : nullptr;
    if (!b) {
      state.SkipWithError(("cue " + std::to_string(c) + " was not heard").c_str());
      return;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(b->tDone - tSent[c]).count());
  }
  setStats(state, ms, "ms");
}

}  // namespace benchshow
