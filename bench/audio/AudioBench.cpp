// Engine cost per rendered second for many file streams through one mixer
// with slides running, the delay from a play call to the engine rendering
// the first frame of the channel, and how long a call from another thread
// takes while the engine renders in real time.
#include "JixAudio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRate = 48000;

// Removes the benchmark's folder when the program ends.
struct tyBenchDir {
  std::string dir;
  ~tyBenchDir() {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
};

// A ten-second stereo float WAV of a quiet ramp, written once.
const std::string& benchFile() {
  static tyBenchDir folder;
  static std::string path = [] {
    char tmpl[] = "/tmp/jixaudio-bench-XXXXXX";
    folder.dir = mkdtemp(tmpl) ? tmpl : "";
    std::string p = (folder.dir.empty() ? std::string("/tmp") : folder.dir) + "/ten-seconds.wav";
    const uint32_t frames = 10 * kRate, bytes = frames * 8;
    std::vector<float> s(static_cast<size_t>(frames) * 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(i % 1000) / 4000.0f;
    std::ofstream f(p, std::ios::binary);
    auto put = [&](uint32_t v, int n) {
      for (int i = 0; i < n; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    f.write("RIFF", 4);
    put(36 + bytes, 4);
    f.write("WAVEfmt ", 8);
    put(16, 4);
    put(3, 2);
    put(2, 2);
    put(kRate, 4);
    put(kRate * 8, 4);
    put(8, 2);
    put(32, 2);
    f.write("data", 4);
    put(bytes, 4);
    f.write(reinterpret_cast<const char*>(s.data()), static_cast<std::streamsize>(bytes));
    return p;
  }();
  return path;
}

// Renders one second per iteration on the virtual clock: N looping file
// streams in one float mixer, each with a volume slide under way.
void BM_RenderSecondThroughOneMixer(benchmark::State& state) {
  const int streams = static_cast<int>(state.range(0));
  JIX_Audio_SetVirtualClock(TRUE);
  if (!BASS_Init(0, kRate, 0, nullptr, nullptr)) {
    state.SkipWithError("no-sound device did not open");
    return;
  }
  HSTREAM mixer = BASS_Mixer_StreamCreate(kRate, 2, BASS_SAMPLE_FLOAT | BASS_MIXER_NONSTOP);
  BASS_ChannelPlay(mixer, FALSE);
  std::vector<HSTREAM> src;
  for (int i = 0; i < streams; ++i) {
    HSTREAM h = BASS_StreamCreateFile(FALSE, benchFile().c_str(), 0, 0,
                                      BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT | BASS_SAMPLE_LOOP);
    BASS_ChannelSetPosition(h, static_cast<QWORD>(i) * 4801 * 8, BASS_POS_BYTE);
    BASS_Mixer_StreamAddChannel(mixer, h, BASS_MIXER_NORAMPIN | BASS_MIXER_BUFFER);
    src.push_back(h);
  }
  int pass = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < src.size(); ++i)
      BASS_ChannelSlideAttribute(src[i], BASS_ATTRIB_VOL, ((pass + i) % 2) ? 0.2f : 1.0f, 700);
    JIX_Audio_Render(kRate);
    ++pass;
  }
  state.counters["streams"] = streams;
  state.counters["rendered_s_per_cpu_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  BASS_Free();
}
BENCHMARK(BM_RenderSecondThroughOneMixer)->Arg(1)->Arg(16)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()->UseRealTime();

std::atomic<bool> gFirstRendered{false};
std::chrono::steady_clock::time_point gFirstAt;
void markFirst(HDSP, DWORD, void*, DWORD, void*) {
  if (gFirstRendered.load(std::memory_order_acquire)) return;
  gFirstAt = std::chrono::steady_clock::now();
  gFirstRendered.store(true, std::memory_order_release);
}

// Real time on the no-sound device, whose engine renders in blocks of at
// most 256 frames: the time from BASS_ChannelPlay until the engine renders
// the channel's first frames. A hardware output adds its ring (render-ahead)
// and the device period on top of this; see the closing note of the layer.
void BM_PlayToFirstRenderedSample(benchmark::State& state) {
  JIX_Audio_SetVirtualClock(FALSE);
  if (!BASS_Init(0, kRate, 0, nullptr, nullptr)) {
    state.SkipWithError("no-sound device did not open");
    return;
  }
  BASS_SetConfig(BASS_CONFIG_UPDATEPERIOD, 5);
  HSTREAM h = BASS_StreamCreateFile(FALSE, benchFile().c_str(), 0, 0, BASS_SAMPLE_FLOAT);
  BASS_ChannelSetDSP(h, markFirst, nullptr, 0);
  for (auto _ : state) {
    BASS_ChannelStop(h);
    gFirstRendered = false;
    auto t0 = std::chrono::steady_clock::now();
    BASS_ChannelPlay(h, TRUE);
    while (!gFirstRendered.load(std::memory_order_acquire)) std::this_thread::yield();
    state.SetIterationTime(std::chrono::duration<double>(gFirstAt - t0).count());
  }
  BASS_Free();
  JIX_Audio_SetVirtualClock(TRUE);
}
BENCHMARK(BM_PlayToFirstRenderedSample)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

void slowDsp(HDSP, DWORD, void*, DWORD, void* user) {
  std::this_thread::sleep_for(std::chrono::microseconds(*static_cast<int*>(user)));
}

// Real time on the no-sound device: 64 looping file streams in one mixer,
// whose DSP takes range(0) microseconds per block (a slow user callback).
// Each iteration times one volume change of a source from this thread; the
// counter max_us is the longest single call.
void BM_CallWhileEngineRenders(benchmark::State& state) {
  static int dspMicros = 0;
  dspMicros = static_cast<int>(state.range(0));
  JIX_Audio_SetVirtualClock(FALSE);
  if (!BASS_Init(0, kRate, 0, nullptr, nullptr)) {
    state.SkipWithError("no-sound device did not open");
    return;
  }
  BASS_SetConfig(BASS_CONFIG_UPDATEPERIOD, 5);
  HSTREAM mixer = BASS_Mixer_StreamCreate(kRate, 2, BASS_SAMPLE_FLOAT | BASS_MIXER_NONSTOP);
  std::vector<HSTREAM> src;
  for (int i = 0; i < 64; ++i) {
    HSTREAM h = BASS_StreamCreateFile(FALSE, benchFile().c_str(), 0, 0,
                                      BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT | BASS_SAMPLE_LOOP);
    BASS_Mixer_StreamAddChannel(mixer, h, BASS_MIXER_NORAMPIN);
    src.push_back(h);
  }
  if (dspMicros > 0) BASS_ChannelSetDSP(mixer, slowDsp, &dspMicros, 0);
  BASS_ChannelPlay(mixer, FALSE);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  double worst = 0;
  int pass = 0;
  for (auto _ : state) {
    // Spread the calls over the engine's cycle.
    std::this_thread::sleep_for(std::chrono::microseconds(97 + pass % 300));
    auto t0 = std::chrono::steady_clock::now();
    BASS_ChannelSetAttribute(src[static_cast<size_t>(pass) % src.size()], BASS_ATTRIB_VOL, (pass % 2) ? 0.5f : 1.0f);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(took);
    worst = std::max(worst, took);
    ++pass;
  }
  state.counters["max_us"] = worst * 1e6;
  BASS_Free();
  JIX_Audio_SetVirtualClock(TRUE);
}
BENCHMARK(BM_CallWhileEngineRenders)->Arg(0)->Arg(2000)->UseManualTime()->Unit(benchmark::kMicrosecond)
    ->Iterations(2000);

}  // namespace
