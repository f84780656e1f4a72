// Video engine figures on a 1080p25 H.264 file the set-up makes with the
// ffmpeg tool (libx264), drawn into the in-memory sink at 1280x720.
#include "platform/video/JixVideo.h"
#include "platform/video/VideoMemorySink.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <vector>

// Measures how soon the video engine shows a first frame, and what playing a film costs it in CPU
// time beside the ffmpeg tool on the same film. The benchmarks share one generated file, made on
// first demand, and skip with an error when it could not be made. The engine benchmarks open,
// place, play and free a channel in each iteration and count frames through the sink; the ffmpeg
// one runs a child process and reads its CPU time once it has been waited for.
extern char** environ;

namespace {

constexpr uintptr_t kScreen = 1;
constexpr int kSeconds = 6;

// CPU seconds (user and system) of every waited-for child so far.
double childrenCpu() {
  rusage ru{};
  getrusage(RUSAGE_CHILDREN, &ru);
  auto secs = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return secs(ru.ru_utime) + secs(ru.ru_stime);
}

// Runs a program without a shell; the child's CPU seconds, -1 on failure.
double runTimed(std::vector<std::string> args) {
  // The pointers refer to the strings in args, which is taken by value and so stays alive and
  // writable through the spawn; the list must end in a null pointer.
  std::vector<char*> argv;
  for (auto& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);
  const double fBefore = childrenCpu();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  // The kernel adds a child's usage to this total only after the wait, so the difference is right
  // as long as no other child is reaped in between.
  return childrenCpu() - fBefore;
}

const std::string& movie() {
  // Runs once per process, so a failure, kept as an empty path, is not retried by the later
  // benchmarks.
  static std::string path = [] {
    const char* t = std::getenv("TMPDIR");
    std::string dir = std::string(t && *t ? t : "/tmp") + "/jixvideo-bench";
    std::filesystem::create_directories(dir);
    std::string p = dir + "/hd1080p25.mp4";
    // An existing film is reused across runs; after a change to kSeconds or the encoding
    // arguments, delete it so that it is made again.
    if (!std::filesystem::exists(p) &&
        runTimed({"ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                  "testsrc2=s=1920x1080:r=25:d=" + std::to_string(kSeconds), "-f", "lavfi", "-i",
                  "sine=f=440:r=48000:d=" + std::to_string(kSeconds), "-c:v", "libx264", "-preset", "fast",
                  "-pix_fmt", "yuv420p", "-c:a", "aac", p}) < 0)
      return std::string();
    return p;
  }();
  return path;
}

// CPU seconds of all threads of this process, the engine's included; child processes are not
// counted.
double cpuNow() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

struct tyEngine {
  tyVideoMemorySink sink;
  tyEngine() {
    sink.addSurface(kScreen, 1280, 720);
    JIX_Video_SetSink(&sink);
    xVideo_Init(0, 16);
  }
  // The engine is freed while the sink is still registered and alive; the sink member is destroyed
  // after this body.
  ~tyEngine() {
    xVideo_Free();
    JIX_Video_SetSink(nullptr);
  }
  // Gives 0 while the channel has no layer yet, so callers may poll it straight after play.
  int shows(DWORD ch) {
    auto l = sink.layer(kScreen, videoLayerId(ch, 0));
    return l ? l->shows : 0;
  }
};

void BM_FirstFrameAfterPlay(benchmark::State& state) {
  if (movie().empty()) return state.SkipWithError("ffmpeg could not make the test film");
  tyEngine e;
  for (auto _ : state) {
    DWORD ch = xVideo_StreamCreateFile(movie().c_str(), 0, 0, xVideo_UNICODE);
    if (!ch) return state.SkipWithError("open failed");
    xVideo_ChannelSetWindow(ch, 0, kScreen);
    auto t0 = std::chrono::steady_clock::now();
    xVideo_ChannelPlay(ch);
    while (e.shows(ch) == 0) std::this_thread::yield();
    // Opening and freeing the channel stay outside the reported time.
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    xVideo_StreamFree(ch);
  }
}
BENCHMARK(BM_FirstFrameAfterPlay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Our engine plays the file in real time: CPU seconds spent per second played.
void BM_PlayHd1080At720(benchmark::State& state) {
  if (movie().empty()) return state.SkipWithError("ffmpeg could not make the test film");
  tyEngine e;
  double cpu = 0, wall = 0;
  int frames = 0;
  for (auto _ : state) {
    DWORD ch = xVideo_StreamCreateFile(movie().c_str(), 0, 0, xVideo_UNICODE);
    if (!ch) return state.SkipWithError("open failed");
    xVideo_ChannelSetWindow(ch, 0, kScreen);
    double c0 = cpuNow();
    auto t0 = std::chrono::steady_clock::now();
    xVideo_ChannelPlay(ch);
    while (xVideo_ChannelGetState(ch) == xVideo_STATE_PLAYING)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    cpu += cpuNow() - c0;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Read before the channel is freed, since the count is looked up by its handle.
    frames += e.shows(ch);
    xVideo_StreamFree(ch);
  }
  state.counters["cpu_s_per_s"] = cpu / wall;
  state.counters["frames_shown_per_s"] = frames / wall;
}
BENCHMARK(BM_PlayHd1080At720)->Unit(benchmark::kSecond)->Iterations(2);

// The ffmpeg tool decoding and scaling the same file as fast as it can: its
// CPU seconds per second of film.
void BM_FfmpegToolDecodeScale(benchmark::State& state) {
  if (movie().empty()) return state.SkipWithError("ffmpeg could not make the test film");
  double cpu = 0;
  int runs = 0;
  for (auto _ : state) {
    double c = runTimed({"ffmpeg", "-v", "error", "-nostdin", "-i", movie(), "-vf", "scale=1280:720", "-f", "null", "-"});
    if (c < 0) return state.SkipWithError("ffmpeg failed");
    cpu += c;
    ++runs;
  }
  // Mean per run, then per second of film: 7.2 CPU seconds over 3 runs of 6 s give 0.4.
  state.counters["cpu_s_per_s"] = cpu / runs / kSeconds;
}
BENCHMARK(BM_FfmpegToolDecodeScale)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
