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

#include <linux/capability.h>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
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

// Periods lost under load: a tone played without a break for 60 s at
// 48 kHz, the sink's monitor heard live, while range(0) busy threads per
// core this process may use keep every core busy at normal priority (0, 1
// or 2 per core, the last the load of twice the cores). gaps counts the
// silences longer than 1 ms inside the tone, gap_ms their length in all;
// ring_short the device buffers our engine had not filled in time (ours),
// device_short the ones PortAudio's stream says ran dry (its feeder thread,
// or what lies behind the ALSA device, was late). What lies beyond our
// process, from the server's own profile of its cycles: server_late the
// cycles the server itself began or ended late, stream_late those that ended before
// our stream's node (the ALSA plug-in's thread) had finished, which the
// server plays as silence. machine_late counts the times a real-time
// thread of this process, on a timer of one server cycle, woke more than a
// cycle late: how far the machine holds back any real-time thread, ours or
// the server's. lost_ms is the time the recording itself lost (its run is
// not to be judged). range(1) 1 takes from the output's threads the right
// to real-time priority, as on a desktop whose user is not granted it,
// while the server keeps it.
// Takes from this thread, and the threads it starts from now on, the right
// to real-time priority; the server already started keeps it.
void dropRealTimeRight() {
  __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (syscall(SYS_capget, &head, data) != 0) return;
  data[CAP_SYS_NICE / 32].effective &= ~(1u << (CAP_SYS_NICE % 32));
  data[CAP_SYS_NICE / 32].permitted &= ~(1u << (CAP_SYS_NICE % 32));
  syscall(SYS_capset, &head, data);
}

// Wakes on a timer of `cycle` at real-time priority (when granted) until
// `stop`, counting the wakes more than a cycle late.
void countLateWakes(const std::atomic<bool>& stop, std::chrono::nanoseconds cycle, std::atomic<int64_t>* late) {
  sched_param sp{};
  sp.sched_priority = 70;
  pthread_setschedparam(pthread_self(), SCHED_FIFO, &sp);
  for (auto next = Clock::now() + cycle; !stop.load(std::memory_order_relaxed); next += cycle) {
    std::this_thread::sleep_until(next);
    const auto now = Clock::now();
    if (now - next > cycle) {
      late->fetch_add(1, std::memory_order_relaxed);
      while (next + cycle < now) next += cycle;
    }
  }
}

void BM_PeriodsLostOnPipeWireUnderLoad(benchmark::State& state) {
  const int perCore = static_cast<int>(state.range(0));
  const bool withoutRealTime = state.range(1) != 0;
  constexpr int kRate = 48000, kSeconds = 60;
  unsetenv("JIX_AUDIO_FILE");
  if (!pwtest::pipewireInstalled()) {
    state.SkipWithError("PipeWire is not installed");
    return;
  }
  pwtest::tyPipeWireServer& pw = serverAt(kRate);
  jixtest::TempDir dir("jixpw-bench");
  // One second of 1 kHz, a whole number of its cycles: it loops without a seam.
  std::vector<float> tone(static_cast<size_t>(kRate) * 2);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 1000.0 * (i / 2) / kRate));
  audiotest::writeFloatWav(dir.path() + "/tone.wav", tone, 2, kRate);
  JIX_Audio_SetVirtualClock(FALSE);
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  sched_getaffinity(0, sizeof cpus, &cpus);
  const int cores = CPU_COUNT(&cpus);
  for (auto _ : state) {
    if (withoutRealTime) {
      // On a thread of its own, which starts the output's threads: the
      // process's other threads keep their rights.
      bool inited = pw.running() && pw.startListening();
      std::thread([&] {
        dropRealTimeRight();
        inited = inited && BASS_Init(-1, 44100, 0, nullptr, nullptr);
      }).join();
      if (!inited) {
        state.SkipWithError("the private PipeWire server or its default device did not start");
        break;
      }
    } else if (!pw.running() || !pw.startListening() || !BASS_Init(-1, 44100, 0, nullptr, nullptr)) {
      state.SkipWithError("the private PipeWire server or its default device did not start");
      break;
    }
    const DWORD dev = BASS_GetDevice();
    HSTREAM s = BASS_StreamCreateFile(FALSE, (dir.path() + "/tone.wav").c_str(), 0, 0, BASS_SAMPLE_FLOAT | BASS_SAMPLE_LOOP);
    const bool profiled = pw.startProfiling();
    std::atomic<bool> stop{false};
    std::atomic<int64_t> machineLate{0};
    std::thread probe(countLateWakes, std::cref(stop), std::chrono::nanoseconds(1000000000LL * 256 / kRate), &machineLate);
    std::vector<std::thread> busy;
    for (int i = 0; i < perCore * cores; ++i)
      busy.emplace_back([&stop] {
        volatile uint64_t x = 0;
        while (!stop.load(std::memory_order_relaxed)) x = x + 1;
      });
    BASS_ChannelPlay(s, FALSE);
    std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
    BASS_ChannelStop(s);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop = true;
    for (std::thread& t : busy) t.join();
    probe.join();
    const int node = pw.streamOf(getpid()).id;
    const pwtest::tyPipeWireServer::tyCycleCount cycles = pw.stopProfiling(node);
    QWORD ringShort = 0, deviceShort = 0;
    JIX_Audio_DeviceUnderflows(dev, &ringShort, &deviceShort);
    const std::vector<float> heard = pw.heard();
    int64_t first = -1, last = -1;
    for (size_t i = 0; i < heard.size(); ++i)
      if (std::fabs(heard[i]) > 0.1f) {
        if (first < 0) first = static_cast<int64_t>(i);
        last = static_cast<int64_t>(i);
      }
    int64_t gaps = 0, gapFrames = 0, run = 0;
    for (int64_t i = first; first >= 0 && i <= last; ++i) {
      if (std::fabs(heard[static_cast<size_t>(i)]) < 0.01f) {
        ++run;
        continue;
      }
      if (run > kRate / 1000) {
        ++gaps;
        gapFrames += run;
      }
      run = 0;
    }
    const double minutes = first >= 0 ? static_cast<double>(last - first) / kRate / 60.0 : 0;
    state.counters["gaps"] = static_cast<double>(gaps);
    state.counters["gaps_per_min"] = minutes > 0 ? gaps / minutes : 0;
    state.counters["gap_ms"] = gapFrames * 1000.0 / kRate;
    state.counters["ring_short"] = static_cast<double>(ringShort);
    state.counters["device_short"] = static_cast<double>(deviceShort);
    state.counters["lost_ms"] = pw.lostFrames() * 1000.0 / kRate;
    state.counters["machine_late"] = static_cast<double>(machineLate.load());
    if (profiled && node > 0) {
      state.counters["server_late"] = static_cast<double>(cycles.serverLate);
      state.counters["stream_late"] = static_cast<double>(cycles.nodeLate);
    }
    state.counters["busy_threads"] = perCore * cores;
    BASS_Free();
    pw.stopListening();
  }
  JIX_Audio_SetVirtualClock(TRUE);
}
BENCHMARK(BM_PeriodsLostOnPipeWireUnderLoad)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
