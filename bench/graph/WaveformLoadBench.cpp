// The waveform load of a 10-minute stereo file (44.1 kHz, 16-bit): decoding
// it into the 8-bit samples array and reducing that to the slices of a
// 600-column graph, and the reduction alone at the narrowest and widest
// inner widths. Counters: the growth of the process's peak resident memory
// over the first load ("peak_rss_delta_MB"), the samples array's size, and
// how long a call that needs the audio engine's lock waited while the load
// ran ("engine_wait_max_ms", "engine_wait_mean_us"): what the outputs of a
// show playing meanwhile would wait.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TempHome.h"
#include "graph/Graph2.h"
#include "model/CueCommon.h"
#include "platform/audio/JixAudio.h"

namespace {

constexpr int kRate = 44100, kChans = 2, kSeconds = 600;

long peakRssKb() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_maxrss;
}

void put32(std::FILE* f, uint32_t v) { std::fwrite(&v, 4, 1, f); }
void put16(std::FILE* f, uint16_t v) { std::fwrite(&v, 2, 1, f); }

// A two-tone stereo WAV written in 1-second pieces.
std::string writeLongWav(const std::string& dir) {
  const std::string path = dir + "/ten-minutes.wav";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return "";
  const uint32_t nData = static_cast<uint32_t>(int64_t{kSeconds} * kRate * kChans * 2);
  std::fwrite("RIFF", 1, 4, f);
  put32(f, 36 + nData);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put32(f, 16);
  put16(f, 1);
  put16(f, kChans);
  put32(f, kRate);
  put32(f, kRate * kChans * 2);
  put16(f, kChans * 2);
  put16(f, 16);
  std::fwrite("data", 1, 4, f);
  put32(f, nData);
  std::vector<int16_t> s(static_cast<size_t>(kRate) * kChans);
  for (int sec = 0; sec < kSeconds; ++sec) {
    for (int i = 0; i < kRate; ++i) {
      const double t = (double(sec) * kRate + i) / kRate;
      s[static_cast<size_t>(i) * 2] = static_cast<int16_t>(12000 * std::sin(2 * M_PI * 440 * t));
      s[static_cast<size_t>(i) * 2 + 1] = static_cast<int16_t>(6000 * std::sin(2 * M_PI * 220 * t));
    }
    std::fwrite(s.data(), 2, s.size(), f);
  }
  std::fclose(f);
  return path;
}

struct tyBenchFile {
  std::string dir, path;
  tyBenchFile() {
    BASS_Init(0, 48000, 0, nullptr, nullptr);
    dir = jixtest::makeTempDir("jixgraph-bench");
    path = writeLongWav(dir.empty() ? jixtest::tempDir() : dir);
    aFileData.ensureSize(4);
    aAud.ensureSize(4);
    gnLastFileData = 1;
    tyFileData& e = aFileData[1];
    e.sFullFileName = path;
    e.nFileDuration = kSeconds * 1000;
    e.nFileChannels = kChans;
    setMaxInnerWidthForFile(1);
  }
  ~tyBenchFile() {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
};

tyBenchFile& benchFile() {
  static tyBenchFile f;
  return f;
}

// The editor graph at nWidth columns over the whole file.
void layOut(int nWidth) {
  rMG2.nGraphChannels = 2;
  rMG2.nVisibleWidth = rMG2.nInnerWidth = nWidth;
  resizeInnerAreaOfGraph(rMG2, JIX_GRAPH_EDITOR);
  rMG2.nSlicesFileDataPtr = -1;
}

// Times calls that take the engine's lock, one every 100 us, until stopped.
struct tyEngineProbe {
  std::atomic<bool> stop{false};
  double maxMs = 0, sumUs = 0;
  int64_t count = 0;
  std::thread thread;
  void start() {
    thread = std::thread([this] {
      const HSTREAM h = BASS_Mixer_StreamCreate(44100, 2, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
      BASS_CHANNELINFO info{};
      while (!stop.load()) {
        const auto t0 = std::chrono::steady_clock::now();
        BASS_ChannelGetInfo(h, &info);
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        maxMs = std::max(maxMs, us / 1000.0);
        sumUs += us;
        ++count;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
      BASS_StreamFree(h);
    });
  }
  void finish() {
    stop = true;
    thread.join();
  }
};

void BM_WaveformLoad10MinStereo(benchmark::State& state) {
  if (benchFile().path.empty()) {
    state.SkipWithError("cannot write the file");
    return;
  }
  const long nRss0 = peakRssKb();
  long nRssFirst = 0;
  tyEngineProbe probe;
  probe.start();
  for (auto _ : state) {
    aFileData[1].nSamplesArrayState = 0;
    aFileData[1].fNormalizeFactor = 0.0f;
    rMG2.nSamplesFileDataPtr = -1;
    layOut(600);
    loadSlicePeakAndMinArraysFromSamplesArray(rMG2, JIX_GRAPH_EDITOR, 1, -1, -1, 0);
    if (nRssFirst == 0) nRssFirst = peakRssKb();
    if (rMG2.nSlicesFileDataPtr != 1) state.SkipWithError("the load failed");
  }
  probe.finish();
  state.counters["engine_wait_max_ms"] = probe.maxMs;
  state.counters["engine_wait_mean_us"] = probe.count ? probe.sumUs / probe.count : 0.0;
  state.counters["peak_rss_delta_MB"] = (nRssFirst - nRss0) / 1024.0;
  state.counters["samples_array_MB"] = 2.0 * rMG2.aFileSampleL.size() / (1024.0 * 1024.0);
  state.counters["frames"] = static_cast<double>(rMG2.qSampleCount);
}
BENCHMARK(BM_WaveformLoad10MinStereo)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SliceReduction(benchmark::State& state) {
  if (benchFile().path.empty() || aFileData[1].nSamplesArrayState != 3) {
    state.SkipWithError("no samples loaded");
    return;
  }
  for (auto _ : state) {
    layOut(static_cast<int>(state.range(0)));
    loadSlicePeakAndMinArraysFromSamplesArray(rMG2, JIX_GRAPH_EDITOR, 1, -1, -1, 0);
  }
}
BENCHMARK(BM_SliceReduction)->Arg(600)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
