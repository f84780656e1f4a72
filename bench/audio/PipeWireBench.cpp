// The delay from a play call to the sound leaving a desktop's PipeWire
// server: PortAudio's ALSA "default" device through PipeWire's ALSA plug-in
// on a private server with a null sink, the sink's monitor heard live and
// dated on the steady clock (PipeWireServer.h): the time until the server's
// cycle that hands the sink the first sample above -80 dBFS. range(0) is
// the server's rate; range(1) 1 opens at the server's rate, as the output
// does, 0 at 44.1 kHz with the server left to convert (as when its
// PulseAudio service does not answer); range(2) 1 plays each sound after
// the stream has rested, 0 with it running (a silent stream plays
// throughout). device_latency_ms is the output's own latency (BASS_INFO).
// The recorder keeps the server's graph running at rest, with a longer
// cycle than while our stream plays: a sound after a rest also waits for
// the server to change its cycle.
#include "AudioTestSupport.h"
#include "PipeWireServer.h"
#include "TempHome.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

pwtest::tyPipeWireServer& serverAt(int rate) {
  static std::unique_ptr<pwtest::tyPipeWireServer> server;
  if (!server || server->rate() != rate) {
    server.reset();
    server = std::make_unique<pwtest::tyPipeWireServer>(rate);
  }
  return *server;
}

void BM_PlayToFirstSampleOnPipeWire(benchmark::State& state) {
  const int rate = static_cast<int>(state.range(0));
  const bool atServerRate = state.range(1) != 0, afterRest = state.range(2) != 0;
  unsetenv("JIX_AUDIO_FILE");
  if (!pwtest::pipewireInstalled()) {
    state.SkipWithError("PipeWire is not installed");
    return;
  }
  pwtest::tyPipeWireServer& pw = serverAt(rate);
  if (!pw.running() || !pw.startListening()) {
    state.SkipWithError("the private PipeWire server did not start");
    return;
  }
  jixtest::TempDir dir("jixpw-bench");
  std::vector<float> tone(static_cast<size_t>(rate / 10) * 2), hush(static_cast<size_t>(rate) * 2);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 1000.0 * (i / 2) / rate));
  audiotest::writeFloatWav(dir.path() + "/tone.wav", tone, 2, rate);
  audiotest::writeFloatWav(dir.path() + "/hush.wav", hush, 2, rate);
  JIX_Audio_SetVirtualClock(FALSE);
  // Without the server's answer the device opens at the rate asked.
  const std::string server = std::getenv("PULSE_SERVER") ? std::getenv("PULSE_SERVER") : "";
  if (!atServerRate) setenv("PULSE_SERVER", "unix:/nonexistent", 1);
  const bool inited = BASS_Init(-1, 44100, 0, nullptr, nullptr);
  setenv("PULSE_SERVER", server.c_str(), 1);
  if (!inited) {
    state.SkipWithError("the default device did not open");
    return;
  }
  BASS_INFO info{};
  BASS_GetInfo(&info);
  HSTREAM s = BASS_StreamCreateFile(FALSE, (dir.path() + "/tone.wav").c_str(), 0, 0, BASS_SAMPLE_FLOAT);
  HSTREAM h = BASS_StreamCreateFile(FALSE, (dir.path() + "/hush.wav").c_str(), 0, 0, BASS_SAMPLE_FLOAT | BASS_SAMPLE_LOOP);
  if (!afterRest) BASS_ChannelPlay(h, FALSE);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  double worst = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    BASS_ChannelPlay(s, TRUE);
    const auto heard = pw.firstSoundAfter(t0, 1e-4f, std::chrono::seconds(2));
    if (!heard) {
      state.SkipWithError("nothing was heard");
      break;
    }
    const double secs = std::chrono::duration<double>(*heard - t0).count();
    worst = std::max(worst, secs);
    state.SetIterationTime(secs);
    std::this_thread::sleep_for(std::chrono::milliseconds(afterRest ? 1200 : 400));
  }
  state.counters["device_rate"] = info.freq;
  state.counters["device_latency_ms"] = info.latency;
  state.counters["max_ms"] = worst * 1e3;
  BASS_Free();
  JIX_Audio_SetVirtualClock(TRUE);
  pw.stopListening();
}
BENCHMARK(BM_PlayToFirstSampleOnPipeWire)
    ->ArgsProduct({{48000, 96000}, {1, 0}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(12);

}  // namespace
