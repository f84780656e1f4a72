// Engine cost per rendered second for many file streams through one mixer
// with slides running, the delay from a play call to the engine rendering
// the first frame of the channel and to that frame leaving a JACK output
// with a 256-frame period, and how long a call from another thread takes
// while the engine renders in real time.
#include "platform/audio/JixAudio.h"

#include <benchmark/benchmark.h>
#include <jack/jack.h>

#include <fcntl.h>
#include <time.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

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

// A stereo float WAV of `seconds` whose sample i is sample(i), written once
// under `name` into the benchmark's folder.
std::string writeBenchWav(const std::string& name, uint32_t seconds, float (*sample)(size_t)) {
  static tyBenchDir folder;
  // Under $TMPDIR, or /tmp where it is unset.
  const char* t = std::getenv("TMPDIR");
  const std::string sTemp = t && *t ? t : "/tmp";
  if (folder.dir.empty()) {
    std::string tmpl = sTemp + "/jixaudio-bench-XXXXXX";
    folder.dir = mkdtemp(tmpl.data()) ? tmpl : "";
  }
  {
    std::string p = (folder.dir.empty() ? sTemp : folder.dir) + "/" + name;
    const uint32_t frames = seconds * kRate, bytes = frames * 8;
    std::vector<float> s(static_cast<size_t>(frames) * 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = sample(i);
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
  }
}

// A ten-second stereo float WAV of a quiet ramp, written once.
const std::string& benchFile() {
  static const std::string path =
      writeBenchWav("ten-seconds.wav", 10, [](size_t i) { return static_cast<float>(i % 1000 + 1) / 4000.0f; });  // never silent
  return path;
}

// A second of a loud steady value: a Go's sound, heard above the quiet ones.
const std::string& goFile() {
  static const std::string path = writeBenchWav("go.wav", 1, [](size_t) { return 0.5f; });
  return path;
}

double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The least a mixer can cost: N stereo streams read from memory, each
// summed into the output with a linear gain ramp, in blocks of 256 frames.
// Returns the process CPU seconds for the given rendered seconds.
double plainSummingSeconds(int streams, int seconds) {
  constexpr int kFrames = kRate, kBlockFrames = 256;
  static std::vector<float> source = [] {
    std::vector<float> s(static_cast<size_t>(10 * kRate) * 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(i % 1000 + 1) / 4000.0f;
    return s;
  }();
  const int64_t sourceFrames = static_cast<int64_t>(source.size() / 2);
  std::vector<float> out(kBlockFrames * 2);
  std::vector<int64_t> at(static_cast<size_t>(streams));
  for (int i = 0; i < streams; ++i) at[static_cast<size_t>(i)] = (static_cast<int64_t>(i) * 4801) % sourceFrames;
  const double cpu0 = processCpuSeconds();
  for (int sec = 0; sec < seconds; ++sec) {
    for (int done = 0; done < kFrames; done += kBlockFrames) {
      std::fill(out.begin(), out.end(), 0.0f);
      for (int i = 0; i < streams; ++i) {
        int64_t& p = at[static_cast<size_t>(i)];
        if (p + kBlockFrames > sourceFrames) p = 0;
        const float* x = source.data() + p * 2;
        // Each stream ramps between 1 and 0.2 over the second, as the mixer's slides do.
        const float g0 = ((sec + i) % 2) ? 1.0f - 0.8f * done / kFrames : 0.2f + 0.8f * done / kFrames;
        const float dg = (((sec + i) % 2) ? -0.8f : 0.8f) / kFrames;
        for (int f = 0; f < kBlockFrames; ++f) {
          const float g = g0 + dg * static_cast<float>(f);
          out[2 * f] += x[2 * f] * g;
          out[2 * f + 1] += x[2 * f + 1] * g;
        }
        p += kBlockFrames;
      }
      benchmark::DoNotOptimize(out.data());
      benchmark::ClobberMemory();
    }
  }
  return processCpuSeconds() - cpu0;
}

// The plain summing loop alone, per rendered second.
void BM_PlainSummingLoop(benchmark::State& state) {
  const int streams = static_cast<int>(state.range(0));
  double cpu = 0;
  for (auto _ : state) cpu += plainSummingSeconds(streams, 1);
  state.counters["streams"] = streams;
  state.counters["cpu_ms_per_rendered_s"] = 1000.0 * cpu / static_cast<double>(state.iterations());
  state.counters["cpu_ms_per_stream_s"] = 1000.0 * cpu / static_cast<double>(state.iterations()) / streams;
}
BENCHMARK(BM_PlainSummingLoop)->Arg(1)->Arg(16)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()->UseRealTime();

// Renders one second per iteration on the virtual clock: N looping file
// streams in one float mixer, each with a volume slide under way. The same
// run then times the plain summing loop over as many streams and seconds:
// ratio_to_plain is the mixer's cost over that baseline (the machine's load
// mostly cancels out of it), core_share the part of one core the mixer
// takes to play in real time.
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
  JIX_Audio_Render(kRate);  // warm-up: the files' pages and the caches
  int pass = 0;
  const double cpu0 = processCpuSeconds();
  for (auto _ : state) {
    for (size_t i = 0; i < src.size(); ++i)
      BASS_ChannelSlideAttribute(src[i], BASS_ATTRIB_VOL, ((pass + i) % 2) ? 0.2f : 1.0f, 700);
    JIX_Audio_Render(kRate);
    ++pass;
  }
  // Every thread of the process counts (the file readers included).
  const double cpu = processCpuSeconds() - cpu0;
  const double seconds = static_cast<double>(state.iterations());
  const double plain = plainSummingSeconds(streams, static_cast<int>(state.iterations()));
  state.counters["streams"] = streams;
  state.counters["cpu_ms_per_rendered_s"] = 1000.0 * cpu / seconds;
  state.counters["cpu_ms_per_stream_s"] = 1000.0 * cpu / seconds / streams;
  state.counters["plain_ms_per_stream_s"] = 1000.0 * plain / seconds / streams;
  state.counters["ratio_to_plain"] = cpu / plain;
  state.counters["core_share"] = cpu / seconds;
  BASS_Free();
}
BENCHMARK(BM_RenderSecondThroughOneMixer)->Arg(1)->Arg(16)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond)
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

// The same for an unpause: a source waits paused in a played mixer on the
// no-sound device, and each iteration unpauses it, as a cue's start does.
void BM_UnpauseToFirstRenderedSample(benchmark::State& state) {
  JIX_Audio_SetVirtualClock(FALSE);
  if (!BASS_Init(0, kRate, 0, nullptr, nullptr)) {
    state.SkipWithError("no-sound device did not open");
    return;
  }
  BASS_SetConfig(BASS_CONFIG_UPDATEPERIOD, 5);
  HSTREAM mixer = BASS_Mixer_StreamCreate(kRate, 2, BASS_SAMPLE_FLOAT | BASS_MIXER_NONSTOP);
  HSTREAM h = BASS_StreamCreateFile(FALSE, benchFile().c_str(), 0, 0, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
  BASS_Mixer_StreamAddChannel(mixer, h, BASS_MIXER_NORAMPIN | BASS_MIXER_PAUSE);
  BASS_ChannelSetDSP(h, markFirst, nullptr, 0);
  BASS_ChannelPlay(mixer, FALSE);
  for (auto _ : state) {
    BASS_Mixer_ChannelFlags(h, BASS_MIXER_PAUSE, BASS_MIXER_PAUSE);
    std::this_thread::sleep_for(std::chrono::microseconds(3000 + 997 * (state.iterations() % 7)));
    gFirstRendered = false;
    auto t0 = std::chrono::steady_clock::now();
    BASS_Mixer_ChannelFlags(h, 0, BASS_MIXER_PAUSE);
    while (!gFirstRendered.load(std::memory_order_acquire)) std::this_thread::yield();
    state.SetIterationTime(std::chrono::duration<double>(gFirstAt - t0).count());
  }
  BASS_Free();
  JIX_Audio_SetVirtualClock(TRUE);
}
BENCHMARK(BM_UnpauseToFirstRenderedSample)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

// A private JACK server on the dummy back-end, 48000 Hz with the given
// period, for as long as the object lives. Every run uses the same server
// name, so the audio layer's JACK device reaches each new server.
struct tyJackServer {
  pid_t pid = 0;
  tyJackServer(const std::string& name, int period) {
    setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
    const std::string p = std::to_string(period);
    const char* argv[] = {"jackd", "-n", name.c_str(), "-d", "dummy", "-r", "48000", "-p", p.c_str(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid, "/usr/bin/jackd", &quiet, nullptr, const_cast<char**>(argv), environ) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&quiet);
  }
  ~tyJackServer() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
};

// A JACK client of the bench's own, listening to our second output: its
// process callback notes the JACK time of the first frame that is not
// silent once armed, and afterwards, while the sound should go on, counts
// the cycles that carry silence (our output ran dry: an underrun). The
// server's own xruns (a client late for its cycle) are counted too.
struct tyJackListener {
  jack_client_t* client = nullptr;
  jack_port_t* in = nullptr;
  std::atomic<bool> armed{false}, heard{false}, sounding{false};
  std::atomic<int> underruns{0}, xruns{0};
  float level = 0;  // a frame is heard above this (other sounds play beneath it)
  jack_time_t heardAt = 0;
  std::chrono::steady_clock::time_point seenAt;  // when the cycle carrying it reached this client

  static int process(jack_nframes_t frames, void* arg) {
    auto* self = static_cast<tyJackListener*>(arg);
    const auto* buf = static_cast<const float*>(jack_port_get_buffer(self->in, frames));
    if (self->sounding.load(std::memory_order_acquire)) {
      for (jack_nframes_t i = 0; i < frames; ++i)
        if (buf[i] == 0.0f) {
          self->underruns.fetch_add(1, std::memory_order_relaxed);
          break;
        }
    }
    if (!self->armed.load(std::memory_order_acquire) || self->heard.load(std::memory_order_relaxed)) return 0;
    for (jack_nframes_t i = 0; i < frames; ++i)
      if (std::fabs(buf[i]) > self->level) {
        self->heardAt = jack_frames_to_time(self->client, jack_last_frame_time(self->client) + i);
        self->seenAt = std::chrono::steady_clock::now();
        self->heard.store(true, std::memory_order_release);
        break;
      }
    return 0;
  }
  static int xrun(void* arg) {
    static_cast<tyJackListener*>(arg)->xruns.fetch_add(1, std::memory_order_relaxed);
    return 0;
  }

  bool open() {
    jack_set_error_function([](const char*) {});  // a server still starting is no news
    jack_set_info_function([](const char*) {});
    jack_status_t status;
    client = jack_client_open("jixbench", JackNoStartServer, &status);
    if (!client) return false;
    in = jack_port_register(client, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(client, &tyJackListener::process, this);
    jack_set_xrun_callback(client, &tyJackListener::xrun, this);
    return in && jack_activate(client) == 0;
  }
  bool listenTo(const char* pattern) {
    const char** ports = jack_get_ports(client, pattern, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
    bool ok = ports && ports[0] && jack_connect(client, ports[0], jack_port_name(in)) == 0;
    if (ports) jack_free(ports);
    return ok;
  }
  // Frames from a buffer's process cycle to its sound at the physical output.
  jack_nframes_t playbackLatency() {
    const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | JackPortIsInput);
    jack_latency_range_t range{0, 0};
    if (ports && ports[0]) jack_port_get_latency_range(jack_port_by_name(client, ports[0]), JackPlaybackLatency, &range);
    if (ports) jack_free(ports);
    return range.max;
  }
  ~tyJackListener() {
    if (client) jack_client_close(client);
  }
};

DWORD pullMixer(BOOL, DWORD, void* buffer, DWORD length, void* user) {
  DWORD got = BASS_ChannelGetData(*static_cast<HSTREAM*>(user), buffer, length);
  return got == static_cast<DWORD>(-1) ? 0 : got;
}

int findJackDevice() {
  BASS_ASIO_DEVICEINFO info{};
  for (DWORD n = 0; BASS_ASIO_GetDeviceInfo(n, &info); ++n)
    if (std::string(info.name) == "JACK") return static_cast<int>(n);
  return -1;
}

// In real time on the bench's own server: the listener connected, the
// audio library and its JACK device open. False (the bench skipped) when
// there is no server to use.
bool openOnJack(benchmark::State& state, const tyJackServer& server, tyJackListener& ear) {
  JIX_Audio_SetVirtualClock(FALSE);
  for (int i = 0; i < 100 && server.pid > 0 && !ear.open(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const int dev = ear.client ? findJackDevice() : -1;
  const bool opened = BASS_Init(0, kRate, 0, nullptr, nullptr);
  if (dev < 0 || !opened || !BASS_ASIO_Init(dev, BASS_ASIO_THREAD)) {
    state.SkipWithError("no JACK server here");
    BASS_ASIO_Free();
    if (opened) BASS_Free();
    JIX_Audio_SetVirtualClock(TRUE);
    return false;
  }
  return true;
}

// Real time on the JACK "ASIO" device, on a server of the bench's own with
// a period of range(0) frames: a source waits paused in the decoding mixer
// that the output procedure pulls, as the items of a cue do; each iteration
// unpauses it and times until its first frame is at the physical output
// (JACK's playback latency included), then lets it sound for 20 ms. The
// counter to_jack_us leaves the output latency out: the time until the
// cycle carrying the frame reaches the listener in the server's graph
// (to_jack_periods and max_to_jack_periods in periods: the goal is within
// one); jack_clock_us dates that cycle by the server's clock instead.
// underruns counts the cycles in which the sounding output carried silence,
// xruns the server's own.
void BM_PlayToFirstSampleAtJackOutput(benchmark::State& state) {
  if (access("/usr/bin/jackd", X_OK) != 0) {
    state.SkipWithError("jackd is not installed");
    return;
  }
  const int period = static_cast<int>(state.range(0));
  tyJackServer server("jixbench" + std::to_string(getpid()), period);
  tyJackListener ear;
  if (!openOnJack(state, server, ear)) return;
  BASS_SetConfig(BASS_CONFIG_UPDATEPERIOD, 0);
  HSTREAM mixer = BASS_Mixer_StreamCreate(kRate, 2, BASS_STREAM_DECODE | BASS_MIXER_NONSTOP | BASS_SAMPLE_FLOAT);
  HSTREAM src = BASS_StreamCreateFile(FALSE, benchFile().c_str(), 0, 0, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
  BASS_Mixer_StreamAddChannel(mixer, src, BASS_MIXER_NORAMPIN | BASS_MIXER_PAUSE);
  BASS_ASIO_ChannelEnable(FALSE, 0, pullMixer, &mixer);
  BASS_ASIO_ChannelJoin(FALSE, 1, 0);
  BASS_ASIO_Start(0, 0);
  BASS_ASIO_INFO info{};
  BASS_ASIO_GetInfo(&info);
  const double outputUs = 1e6 * ear.playbackLatency() / kRate;
  if (!ear.listenTo("^jixplay[^:]*:out_2$")) state.SkipWithError("could not listen to our output");
  if (static_cast<int>(info.bufpref) != period) state.SkipWithError("the server runs another period");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ear.xruns = 0;
  double toJack = 0, jackClock = 0, worst = 0, worstToJack = 0;
  for (auto _ : state) {
    ear.sounding = false;
    BASS_Mixer_ChannelFlags(src, BASS_MIXER_PAUSE, BASS_MIXER_PAUSE);
    BASS_Mixer_ChannelSetPosition(src, 0, BASS_POS_BYTE);
    std::this_thread::sleep_for(std::chrono::milliseconds(30 + 2 * period * 1000 / kRate));  // the queued frames play out silent
    ear.heard = false;
    ear.armed = true;
    const jack_time_t t0 = jack_get_time();
    const auto w0 = std::chrono::steady_clock::now();
    BASS_Mixer_ChannelFlags(src, 0, BASS_MIXER_PAUSE);
    while (!ear.heard.load(std::memory_order_acquire)) std::this_thread::yield();
    ear.armed = false;
    ear.sounding = true;  // from the cycle after the first sound on, every frame sounds
    const double us = std::chrono::duration<double, std::micro>(ear.seenAt - w0).count();
    // The server's own clock for the cycle: signed, since it dates the
    // cycle by its estimate of when it began.
    jackClock += static_cast<double>(static_cast<int64_t>(ear.heardAt) - static_cast<int64_t>(t0));
    toJack += us;
    worstToJack = std::max(worstToJack, us);
    worst = std::max(worst, us + outputUs);
    state.SetIterationTime((us + outputUs) / 1e6);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ear.sounding = false;
  state.counters["to_jack_us"] = benchmark::Counter(toJack, benchmark::Counter::kAvgIterations);
  state.counters["jack_clock_us"] = benchmark::Counter(jackClock, benchmark::Counter::kAvgIterations);
  state.counters["output_latency_us"] = outputUs;
  state.counters["max_us"] = worst;
  // In periods: within one, the start is in the first cycle after the call.
  const double periodUs = 1e6 * period / kRate;
  state.counters["to_jack_periods"] = toJack / static_cast<double>(std::max<int64_t>(1, state.iterations())) / periodUs;
  state.counters["max_to_jack_periods"] = worstToJack / periodUs;
  state.counters["underruns"] = ear.underruns.load();
  state.counters["xruns"] = ear.xruns.load();
  BASS_ASIO_Stop();
  BASS_ASIO_Free();
  BASS_Free();
  JIX_Audio_SetVirtualClock(TRUE);
}
BENCHMARK(BM_PlayToFirstSampleAtJackOutput)
    ->Arg(64)
    ->Arg(256)
    ->Arg(1024)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(100);

void noteEnd(HSYNC, DWORD, DWORD, void*) {}

// The calls a Go makes for one sound of its cue, from another thread, as
// the program's opening and start of an item make them: the file opened,
// added paused to its output's mixer, given its end sync, its level and its
// facts read, then unpaused.
HSTREAM goCalls(HSTREAM mixer) {
  const HSTREAM h = BASS_StreamCreateFile(FALSE, goFile().c_str(), 0, 0, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
  BASS_Mixer_StreamAddChannel(mixer, h, BASS_MIXER_PAUSE | BASS_MIXER_NORAMPIN);
  BASS_Mixer_ChannelSetSync(h, BASS_SYNC_END | BASS_SYNC_MIXTIME, 0, noteEnd, nullptr);
  BASS_ChannelSetAttribute(h, BASS_ATTRIB_VOL, 1.0f);
  BASS_CHANNELINFO info{};
  BASS_ChannelGetInfo(h, &info);
  BASS_Mixer_ChannelFlags(h, 0, BASS_MIXER_PAUSE);
  return h;
}

// range(1) looping file streams playing quietly in one mixer, as a show's
// cues do, beneath what a Go starts.
std::vector<HSTREAM> playQuietly(HSTREAM mixer, int streams) {
  std::vector<HSTREAM> src;
  for (int i = 0; i < streams; ++i) {
    const HSTREAM h = BASS_StreamCreateFile(FALSE, benchFile().c_str(), 0, 0,
                                            BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT | BASS_SAMPLE_LOOP);
    BASS_ChannelSetPosition(h, static_cast<QWORD>(i) * 4801 * 8, BASS_POS_BYTE);
    BASS_ChannelSetAttribute(h, BASS_ATTRIB_VOL, 0.001f);
    BASS_Mixer_StreamAddChannel(mixer, h, BASS_MIXER_NORAMPIN);
    src.push_back(h);
  }
  return src;
}

// A Go while range(1) streams play, on a JACK server of the bench's own with
// a period of range(0) frames: from the first of the Go's calls (goCalls)
// until its first frame reaches the listener (to_jack_periods and
// max_to_jack_periods in periods, as the Go's goal counts them: within two
// on the mean and three at most, the same with streams playing as at
// rest). dropouts counts the cycles in which the streams playing beneath
// carried a silent frame, xruns the server's own.
void BM_GoToFirstSampleAtJackOutputWhileStreamsPlay(benchmark::State& state) {
  if (access("/usr/bin/jackd", X_OK) != 0) {
    state.SkipWithError("jackd is not installed");
    return;
  }
  const int period = static_cast<int>(state.range(0)), streams = static_cast<int>(state.range(1));
  tyJackServer server("jixbench" + std::to_string(getpid()), period);
  tyJackListener ear;
  if (!openOnJack(state, server, ear)) return;
  static HSTREAM mixer = 0;
  mixer = BASS_Mixer_StreamCreate(kRate, 2, BASS_STREAM_DECODE | BASS_MIXER_NONSTOP | BASS_SAMPLE_FLOAT);
  const std::vector<HSTREAM> src = playQuietly(mixer, streams);
  BASS_ASIO_ChannelEnable(FALSE, 0, pullMixer, &mixer);
  BASS_ASIO_ChannelJoin(FALSE, 1, 0);
  BASS_ASIO_Start(0, 0);
  if (!ear.listenTo("^jixplay[^:]*:out_2$")) state.SkipWithError("could not listen to our output");
  ear.level = 0.1f;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ear.xruns = 0;
  ear.underruns = 0;
  ear.sounding = streams > 0;
  const double periodUs = 1e6 * period / kRate;
  double sum = 0, worst = 0;
  for (auto _ : state) {
    ear.heard = false;
    ear.armed = true;
    const auto t0 = std::chrono::steady_clock::now();
    const HSTREAM h = goCalls(mixer);
    for (int i = 0; i < 2000 && !ear.heard.load(std::memory_order_acquire); ++i)
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    ear.armed = false;
    if (!ear.heard.load(std::memory_order_acquire)) {
      state.SkipWithError("the Go was not heard");
      break;
    }
    const double us = std::chrono::duration<double, std::micro>(ear.seenAt - t0).count();
    sum += us;
    worst = std::max(worst, us);
    state.SetIterationTime(us / 1e6);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    BASS_StreamFree(h);
    std::this_thread::sleep_for(std::chrono::milliseconds(30 + 2 * period * 1000 / kRate));
  }
  ear.sounding = false;
  const double n = static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["to_jack_periods"] = sum / n / periodUs;
  state.counters["max_to_jack_periods"] = worst / periodUs;
  if (streams > 0) state.counters["dropouts"] = ear.underruns.load();
  state.counters["xruns"] = ear.xruns.load();
  BASS_ASIO_Stop();
  BASS_ASIO_Free();
  BASS_Free();
  JIX_Audio_SetVirtualClock(TRUE);
}
BENCHMARK(BM_GoToFirstSampleAtJackOutputWhileStreamsPlay)
    ->ArgNames({"period", "streams"})
    ->ArgsProduct({{64, 256, 1024}, {0, 8, 64}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(40);

// The same Go on the clock-paced output the WAV-file device renders by
// (the no-sound device: the same pace and 256-frame blocks, without the
// file): from the first of the Go's calls until the engine renders the
// Go's first frame, while range(0) streams play in a played mixer. Within
// a block of the figure at rest (streams:0).
void BM_GoToFirstRenderedSampleOnTheClockWhileStreamsPlay(benchmark::State& state) {
  const int streams = static_cast<int>(state.range(0));
  JIX_Audio_SetVirtualClock(FALSE);
  if (!BASS_Init(0, kRate, 0, nullptr, nullptr)) {
    state.SkipWithError("no-sound device did not open");
    return;
  }
  BASS_SetConfig(BASS_CONFIG_UPDATEPERIOD, 5);
  const HSTREAM mixer = BASS_Mixer_StreamCreate(kRate, 2, BASS_SAMPLE_FLOAT | BASS_MIXER_NONSTOP);
  const std::vector<HSTREAM> src = playQuietly(mixer, streams);
  BASS_ChannelPlay(mixer, FALSE);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  double worst = 0;
  for (auto _ : state) {
    gFirstRendered = false;
    const auto t0 = std::chrono::steady_clock::now();
    const HSTREAM h = goCalls(mixer);
    BASS_ChannelSetDSP(h, markFirst, nullptr, 0);
    for (int i = 0; i < 2000 && !gFirstRendered.load(std::memory_order_acquire); ++i)
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    if (!gFirstRendered.load(std::memory_order_acquire)) {
      state.SkipWithError("the Go was not rendered");
      break;
    }
    const double secs = std::chrono::duration<double>(gFirstAt - t0).count();
    worst = std::max(worst, secs);
    state.SetIterationTime(secs);
    BASS_StreamFree(h);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  state.counters["max_us"] = worst * 1e6;
  BASS_Free();
  JIX_Audio_SetVirtualClock(TRUE);
}
BENCHMARK(BM_GoToFirstRenderedSampleOnTheClockWhileStreamsPlay)
    ->ArgName("streams")
    ->Arg(0)
    ->Arg(8)
    ->Arg(64)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(100);

// A show inside JACK's callback: on a server of the bench's own with a
// period of range(0) frames, range(1) looping file streams (never silent)
// play through one decoding mixer that the output procedure pulls, as a
// cue list's items do, for JIX_BENCH_SHOW_SECONDS seconds (20 unless set;
// the goal's show lasts 600). Every 50 ms the bench thread makes a control
// pass over them (activity, position, volume) and every second slides each
// one's volume, as the control thread does. range(2) picks the files: 0
// plain float WAVs (read from memory), 1 FLAC files (decoded ahead by the
// worker), 2 16-bit WAVs (read from memory and widened to floats, as a
// show's files mostly are; eight of them at 256 frames are the eight cues
// of a show playing, whose cost per cycle render_us_avg gives).
// dropouts counts the cycles in which the output carried a silent frame
// once sounding, xruns the server's own (a client late, or the server's own
// cycle late: on a machine whose processors are shared it sees those with
// nothing of ours running too, streams:0), decoded_in_render the frames the
// callback had to decode itself, render_us_avg and render_us_max our
// callback's time per cycle (render_periods_max in periods), dsp_load_max
// JACK's busiest cycle in percent of a period.
void BM_JackShowOfManyStreams(benchmark::State& state) {
  if (access("/usr/bin/jackd", X_OK) != 0) {
    state.SkipWithError("jackd is not installed");
    return;
  }
  const int period = static_cast<int>(state.range(0)), streams = static_cast<int>(state.range(1));
  const bool flac = state.range(2) == 1, pcm16 = state.range(2) == 2;
  const char* env = std::getenv("JIX_BENCH_SHOW_SECONDS");
  const int seconds = env && std::atoi(env) > 0 ? std::atoi(env) : 20;
  std::string file = benchFile();
  if (flac) {
    file = benchFile() + ".flac";
    const std::string cmd = "ffmpeg -v error -nostdin -y -i '" + benchFile() + "' -c:a flac -sample_fmt s16 '" + file + "'";
    if (access(file.c_str(), R_OK) != 0 && std::system(cmd.c_str()) != 0) {
      state.SkipWithError("ffmpeg could not make the FLAC file");
      return;
    }
  } else if (pcm16) {
    file = benchFile() + ".16.wav";
    const std::string cmd = "ffmpeg -v error -nostdin -y -i '" + benchFile() + "' -c:a pcm_s16le '" + file + "'";
    if (access(file.c_str(), R_OK) != 0 && std::system(cmd.c_str()) != 0) {
      state.SkipWithError("ffmpeg could not make the 16-bit file");
      return;
    }
  }
  tyJackServer server("jixbench" + std::to_string(getpid()), period);
  tyJackListener ear;
  if (!openOnJack(state, server, ear)) return;
  static HSTREAM mixer = 0;
  mixer = BASS_Mixer_StreamCreate(kRate, 2, BASS_STREAM_DECODE | BASS_MIXER_NONSTOP | BASS_SAMPLE_FLOAT);
  std::vector<HSTREAM> src;
  for (int i = 0; i < streams; ++i) {
    HSTREAM h = BASS_StreamCreateFile(FALSE, file.c_str(), 0, 0, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT | BASS_SAMPLE_LOOP);
    BASS_ChannelSetPosition(h, static_cast<QWORD>(i) * 4801 * 8, BASS_POS_BYTE);
    BASS_Mixer_StreamAddChannel(mixer, h, BASS_MIXER_NORAMPIN | BASS_MIXER_BUFFER);
    BASS_ChannelUpdate(h, 0);
    src.push_back(h);
  }
  BASS_ASIO_ChannelEnable(FALSE, 0, pullMixer, &mixer);
  BASS_ASIO_ChannelJoin(FALSE, 1, 0);
  BASS_ASIO_Start(0, 0);
  if (!ear.listenTo("^jixplay[^:]*:out_1$")) state.SkipWithError("could not listen to our output");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ear.xruns = 0;
  ear.underruns = 0;
  ear.sounding = true;
  const QWORD decodedBefore = JIX_Audio_DecodedInRender();
  QWORD cycles0 = 0, ns0 = 0, maxNs = 0;
  JIX_Audio_JackCycles(&cycles0, &ns0, &maxNs);
  float loadMax = 0;
  double loadSum = 0;
  int loads = 0;
  for (auto _ : state) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (int pass = 0; std::chrono::steady_clock::now() < until; ++pass) {
      for (HSTREAM h : src) {
        float vol = 0;
        benchmark::DoNotOptimize(BASS_ChannelIsActive(h));
        benchmark::DoNotOptimize(BASS_ChannelGetPosition(h, BASS_POS_BYTE));
        benchmark::DoNotOptimize(BASS_ChannelGetAttribute(h, BASS_ATTRIB_VOL, &vol));
      }
      if (pass % 20 == 0)
        for (size_t i = 0; i < src.size(); ++i)
          BASS_ChannelSlideAttribute(src[i], BASS_ATTRIB_VOL, ((pass / 20 + i) % 2) ? 0.2f : 1.0f, 700);
      const float load = jack_cpu_load(ear.client);
      loadMax = std::max(loadMax, load);
      loadSum += load;
      ++loads;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ear.sounding = false;
  QWORD cycles1 = 0, ns1 = 0;
  JIX_Audio_JackCycles(&cycles1, &ns1, &maxNs);
  const double periodUs = 1e6 * period / kRate;
  state.counters["render_us_avg"] = cycles1 > cycles0 ? 1e-3 * static_cast<double>(ns1 - ns0) / static_cast<double>(cycles1 - cycles0) : 0;
  state.counters["render_us_max"] = 1e-3 * static_cast<double>(maxNs);
  state.counters["render_periods_max"] = 1e-3 * static_cast<double>(maxNs) / periodUs;
  state.counters["seconds"] = seconds;
  // With no streams the output is silent throughout: no dropouts to count.
  if (streams > 0) state.counters["dropouts"] = ear.underruns.load();
  state.counters["xruns"] = ear.xruns.load();
  state.counters["decoded_in_render"] = static_cast<double>(JIX_Audio_DecodedInRender() - decodedBefore);
  state.counters["dsp_load_max"] = loadMax;
  state.counters["dsp_load_avg"] = loads ? loadSum / loads : 0;
  BASS_ASIO_Stop();
  BASS_ASIO_Free();
  BASS_Free();
  JIX_Audio_SetVirtualClock(TRUE);
}
BENCHMARK(BM_JackShowOfManyStreams)
    ->ArgNames({"period", "streams", "files"})
    ->Args({64, 64, 0})
    ->Args({64, 64, 1})
    ->Args({256, 64, 1})
    ->Args({256, 4, 1})
    ->Args({256, 8, 2})
    ->Args({256, 0, 0})
    ->Args({64, 0, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// JACK's callback with nothing playing: range(0) file streams wait paused
// in the decoding mixer the output procedure pulls, as a production's
// pre-opened cues do, for JIX_BENCH_SHOW_SECONDS seconds (5 unless set),
// with no call from any other thread. cycle_us_avg is our callback's time
// per cycle, which should not grow with the paused streams; render_us_avg
// that of the cycles it rendered, quiet_us_avg that of the cycles it found
// every output silent and only wrote silence.
void BM_JackSilentCycle(benchmark::State& state) {
  if (access("/usr/bin/jackd", X_OK) != 0) {
    state.SkipWithError("jackd is not installed");
    return;
  }
  const int streams = static_cast<int>(state.range(0));
  const char* env = std::getenv("JIX_BENCH_SHOW_SECONDS");
  const int seconds = env && std::atoi(env) > 0 ? std::atoi(env) : 5;
  tyJackServer server("jixbench" + std::to_string(getpid()), 256);
  tyJackListener ear;
  if (!openOnJack(state, server, ear)) return;
  static HSTREAM mixer = 0;
  mixer = BASS_Mixer_StreamCreate(kRate, 2, BASS_STREAM_DECODE | BASS_MIXER_NONSTOP | BASS_SAMPLE_FLOAT);
  std::vector<HSTREAM> src;
  for (int i = 0; i < streams; ++i) {
    HSTREAM h = BASS_StreamCreateFile(FALSE, benchFile().c_str(), 0, 0, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
    BASS_Mixer_StreamAddChannel(mixer, h, BASS_MIXER_PAUSE | BASS_MIXER_NORAMPIN | BASS_MIXER_BUFFER);
    src.push_back(h);
  }
  BASS_ASIO_ChannelEnable(FALSE, 0, pullMixer, &mixer);
  BASS_ASIO_ChannelJoin(FALSE, 1, 0);
  BASS_ASIO_Start(0, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  QWORD cycles0 = 0, ns0 = 0, maxNs = 0, cycles1 = 0, ns1 = 0;
  QWORD quiet0 = 0, quietNs0 = 0, quiet1 = 0, quietNs1 = 0;
  JIX_Audio_JackCycles(&cycles0, &ns0, &maxNs);
  JIX_Audio_JackQuietCycles(&quiet0, &quietNs0);
  for (auto _ : state) std::this_thread::sleep_for(std::chrono::seconds(seconds));
  JIX_Audio_JackCycles(&cycles1, &ns1, &maxNs);
  JIX_Audio_JackQuietCycles(&quiet1, &quietNs1);
  const auto perCycleUs = [](QWORD n, QWORD ns) {
    return n > 0 ? 1e-3 * static_cast<double>(ns) / static_cast<double>(n) : 0.0;
  };
  state.counters["render_us_avg"] = perCycleUs(cycles1 - cycles0, ns1 - ns0);
  state.counters["render_us_max"] = 1e-3 * static_cast<double>(maxNs);
  state.counters["cycles"] = static_cast<double>(cycles1 - cycles0);
  // The cycles that found every output silent and wrote silence without a
  // render, and the callback's time per cycle over all of them.
  state.counters["quiet_cycles"] = static_cast<double>(quiet1 - quiet0);
  state.counters["quiet_us_avg"] = perCycleUs(quiet1 - quiet0, quietNs1 - quietNs0);
  state.counters["cycle_us_avg"] = perCycleUs(cycles1 - cycles0 + quiet1 - quiet0, ns1 - ns0 + quietNs1 - quietNs0);
  BASS_ASIO_Stop();
  BASS_ASIO_Free();
  for (HSTREAM h : src) BASS_StreamFree(h);
  BASS_StreamFree(mixer);
  BASS_Free();
  JIX_Audio_SetVirtualClock(TRUE);
}
BENCHMARK(BM_JackSilentCycle)
    ->ArgNames({"streams"})
    ->Arg(0)
    ->Arg(5000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void slowDsp(HDSP, DWORD, void*, DWORD, void* user) {
  std::this_thread::sleep_for(std::chrono::microseconds(*static_cast<int*>(user)));
}

// Real time on the no-sound device: 64 looping file streams in one mixer,
// whose DSP takes range(0) microseconds per block (a slow user callback).
// Each iteration times, from this thread, one volume change of a source
// (range(1) 0) or the reads of a control pass on it (range(1) 1: activity,
// position, volume, slide); the counter max_us is the longest single call.
void BM_CallWhileEngineRenders(benchmark::State& state) {
  static int dspMicros = 0;
  dspMicros = static_cast<int>(state.range(0));
  const bool reads = state.range(1) != 0;
  state.SetLabel(reads ? "control-pass reads" : "volume change");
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
    const HSTREAM h = src[static_cast<size_t>(pass) % src.size()];
    auto t0 = std::chrono::steady_clock::now();
    if (reads) {
      float vol = 0;
      benchmark::DoNotOptimize(BASS_ChannelIsActive(h));
      benchmark::DoNotOptimize(BASS_ChannelGetPosition(h, BASS_POS_BYTE));
      benchmark::DoNotOptimize(BASS_ChannelGetAttribute(h, BASS_ATTRIB_VOL, &vol));
      benchmark::DoNotOptimize(BASS_ChannelIsSliding(h, BASS_ATTRIB_VOL));
    } else {
      BASS_ChannelSetAttribute(h, BASS_ATTRIB_VOL, (pass % 2) ? 0.5f : 1.0f);
    }
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(took);
    worst = std::max(worst, took);
    ++pass;
  }
  state.counters["max_us"] = worst * 1e6;
  BASS_Free();
  JIX_Audio_SetVirtualClock(TRUE);
}
BENCHMARK(BM_CallWhileEngineRenders)->ArgsProduct({{0, 2000}, {0, 1}})->UseManualTime()->Unit(benchmark::kMicrosecond)
    ->Iterations(2000);

}  // namespace
