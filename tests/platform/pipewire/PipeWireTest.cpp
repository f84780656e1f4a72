// The default output as a desktop has it: PortAudio's ALSA "default" device,
// which PipeWire's ALSA plug-in hands to a PipeWire server (a private one with
// a null sink here). The server's own view of our stream tells how it was
// opened and whether it runs; a recording of the sink tells what was heard.
#include "AudioTestSupport.h"
#include "PipeWireServer.h"
#include "TempHome.h"

#include <pthread.h>
#include <signal.h>
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace audiotest;

namespace {

constexpr int kServerRate = pwtest::tyPipeWireServer::kRate;
constexpr float kToneLevel = 0.5f;

// The server's view of this process's playback stream once it shows one
// whose state is not `notState`, or is `state` when one is given (within
// five seconds; else as last seen).
pwtest::tyStreamNode waitForStream(const pwtest::tyPipeWireServer& pw, const std::string& notState = "",
                                   const std::string& state = "") {
  pwtest::tyStreamNode n;
  for (int i = 0; i < 50; ++i) {
    n = pw.streamOf(getpid());
    if (n.found && n.channels > 0 && n.state != notState && (state.empty() || n.state == state)) return n;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return n;
}

std::set<std::string> threadIds() {
  std::set<std::string> ids;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ids.insert(task.path().filename());
  return ids;
}

// The threads that a first thread of the process leaves behind once it has
// ended, but the main thread: a sanitizer's runtime starts one of its own
// with the process's first thread, which wakes on a beat of its own and is
// not the program's (an ordinary build leaves none).
const std::set<std::string> kRuntimeThreads = [] {
  std::thread([] {}).join();
  std::set<std::string> ids = threadIds();
  ids.erase(std::to_string(getpid()));
  return ids;
}();

// This process's voluntary context switches so far, over all the threads of
// the program and the test.
long long processWakeups() {
  long long n = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    if (kRuntimeThreads.count(task.path().filename())) continue;
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) n += std::atoll(line.c_str() + line.find(':') + 1);
  }
  return n;
}

// The id of this process's thread of that name, once it runs (within five
// seconds); 0 if none.
pid_t threadNamed(const std::string& name) {
  for (int i = 0; i < 50; ++i) {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
      std::ifstream comm(task.path() / "comm");
      std::string n;
      if (std::getline(comm, n) && n == name) return static_cast<pid_t>(std::stol(task.path().filename()));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return 0;
}

// Whether this process's threads may take real-time priority.
bool realTimeRight() {
  bool granted = false;
  std::thread([&] {
    sched_param sp{};
    sp.sched_priority = 1;
    granted = pthread_setschedparam(pthread_self(), SCHED_FIFO, &sp) == 0;
  }).join();
  return granted;
}

// Holds back every thread of lower real-time priority on `cpu` for `hold`:
// a thread above them spins there, as a machine under load holds a
// real-time thread back now and then.
void holdCpu(int cpu, std::chrono::microseconds hold) {
  std::thread([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    pthread_setaffinity_np(pthread_self(), sizeof one, &one);
    sched_param sp{};
    sp.sched_priority = 80;  // above the feeder's, below the sound server's threads
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &sp);
    const auto until = std::chrono::steady_clock::now() + hold;
    while (std::chrono::steady_clock::now() < until) {
    }
  }).join();
}

// A process stopped (SIGSTOP) for the life of the object: a server that
// neither answers nor plays, and goes on afterwards.
struct tyFrozen {
  pid_t pid;
  explicit tyFrozen(pid_t p) : pid(p) { kill(pid, SIGSTOP); }
  ~tyFrozen() { kill(pid, SIGCONT); }
  tyFrozen(const tyFrozen&) = delete;
  tyFrozen& operator=(const tyFrozen&) = delete;
};

bool waitUntilStopped(HSTREAM s) {
  for (int i = 0; i < 100; ++i) {
    if (BASS_ChannelIsActive(s) == BASS_ACTIVE_STOPPED) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

class PipeWireOutputTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // The test support's WAV-file device would be the default output: this
    // program tests the desktop's. The device list is read once per process,
    // so the server is up before the first look at it.
    unsetenv("JIX_AUDIO_FILE");
    server_ = std::make_unique<pwtest::tyPipeWireServer>();
  }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override {
    if (!pwtest::pipewireInstalled()) GTEST_SKIP() << "PipeWire with its ALSA plug-in is not installed";
    ASSERT_TRUE(server_->running()) << "the private PipeWire server did not start";
    JIX_Audio_SetVirtualClock(FALSE);
    dir_ = jixtest::makeTempDir("jixpw-test");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    BASS_Free();
    JIX_Audio_SetVirtualClock(TRUE);
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  // A 1 kHz tone at the rate given, on the left: the right is left to a
  // recording's clock marks. A quarter of a second unless told: a sound
  // that has to be seen playing lasts long enough for the server's slow
  // listing on a loaded machine.
  std::string writeTone(int rate = kServerRate, int frames = 0) const {
    if (frames == 0) frames = rate / 4;
    std::vector<float> s(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i)
      s[static_cast<size_t>(2 * i)] =
          kToneLevel * static_cast<float>(std::sin(2.0 * M_PI * 1000.0 * i / static_cast<double>(rate)));
    const std::string path = dir_ + "/tone" + std::to_string(frames) + ".wav";
    writeFloatWav(path, s, 2, rate);
    return path;
  }
  // Plays the tone, waits for its end and for the stream to rest again (all
  // it played has then passed through the sink), and checks what the sink
  // played: as long as the tone, give or take its first and last crossings,
  // at its level, and never silent inside for more than the tone's own
  // crossing. nLostAtStart frames may be missing, when the case allows a
  // loss that the output cannot avoid. False, and nothing judged, when the
  // recording lost time while the tone played (its clock marks show a
  // cycle missing or cut short there), or when the tone came short or with
  // a gap and our output reported a shortfall meanwhile (the engine or the
  // thread feeding the device held back by the machine's load): the case is
  // then run again. A gap or a short tone with no shortfall reported is a
  // loss of ours, and fails.
  bool expectToneHeardWhole(pwtest::tyPipeWireServer& pw, HSTREAM s, int rate, int64_t nLostAtStart = 0) {
    const std::string heard = dir_ + "/heard.wav";
    const DWORD dev = BASS_GetDevice();
    QWORD ringBefore = 0, deviceBefore = 0, ringAfter = 0, deviceAfter = 0;
    [&] { ASSERT_TRUE(JIX_Audio_DeviceUnderflows(dev, &ringBefore, &deviceBefore)) << BASS_ErrorGetCode(); }();
    [&] { ASSERT_TRUE(pw.startRecording(heard)); }();
    [&] { ASSERT_TRUE(BASS_ChannelPlay(s, TRUE)) << BASS_ErrorGetCode(); }();
    [&] { ASSERT_TRUE(waitUntilStopped(s)); }();
    EXPECT_EQ(waitForStream(pw, "running").state, "idle");
    pw.stopRecording();
    [&] { ASSERT_TRUE(JIX_Audio_DeviceUnderflows(dev, &ringAfter, &deviceAfter)) << BASS_ErrorGetCode(); }();
    if (HasFatalFailure()) return true;
    const tyWav w = readWav(heard);
    EXPECT_EQ(w.chans, 2);
    if (w.chans != 2) return true;
    std::vector<float> marks;
    int64_t first = -1, last = -1, longestGap = 0, gap = 0;
    float peak = 0;
    for (int64_t i = 0; i < w.frames(); ++i) {
      marks.push_back(w.at(i, 1));
      const float v = std::fabs(w.at(i, 0));
      peak = std::max(peak, v);
      if (v < 0.01f) {
        ++gap;
        continue;
      }
      if (first < 0) first = i;
      else longestGap = std::max(longestGap, gap);
      gap = 0;
      last = i;
    }
    EXPECT_GE(first, 0) << "nothing was heard";
    if (first < 0) return true;
    if (!pw.keptTime(marks, first, last)) {
      std::fprintf(stderr, "the recording lost time while the tone played: the case runs again\n");
      return false;
    }
    EXPECT_NEAR(peak, kToneLevel, 0.02);
    const double length = static_cast<double>(last - first + 1 + nLostAtStart / 2);
    const bool whole = std::fabs(length - rate / 4) <= rate / 1000 + nLostAtStart / 2 && longestGap <= 2;
    if (!whole && (ringAfter > ringBefore || deviceAfter > deviceBefore)) {
      std::fprintf(stderr,
                   "the tone came %.0f frames long, silent inside for %lld at most, while our output ran short "
                   "%llu times and its device %llu times: the machine's load, the case runs again\n",
                   length, static_cast<long long>(longestGap), static_cast<unsigned long long>(ringAfter - ringBefore),
                   static_cast<unsigned long long>(deviceAfter - deviceBefore));
      return false;
    }
    EXPECT_NEAR(length, rate / 4, rate / 1000 + nLostAtStart / 2) << "with no shortfall of our output reported";
    EXPECT_LE(longestGap, 2) << "with no shortfall of our output reported";
    return true;
  }
  // Runs a case until its recording kept time: eight takes at most, and
  // none begun after a minute. A loaded machine holds the server's own
  // thread up for some cycles now and then (its clock then moves on past
  // cycles the graph never ran), several takes in a row when other servers'
  // threads run beside it; a take the load spoiled judges nothing, while
  // one that kept time judges the output in full, so that more takes give
  // a fault of ours no way through. An output that spoils every take still
  // fails.
  template <class F>
  void judged(F runCase) {
    bool kept = false;
    int takes = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!kept && takes < 8 && std::chrono::steady_clock::now() < until && !HasFatalFailure()) {
      ++takes;
      kept = runCase();
    }
    EXPECT_TRUE(kept) << "every recording of the case lost time, or every take ran short under load (" << takes
                      << " takes)";
  }
  // A server at another rate in place of the suite's, which comes back after.
  struct tyServerInPlace {
    std::optional<pwtest::tyPipeWireServer> pw;
    explicit tyServerInPlace(int rate) {
      server_.reset();
      pw.emplace(rate);
    }
    ~tyServerInPlace() {
      BASS_Free();
      pw.reset();
      server_ = std::make_unique<pwtest::tyPipeWireServer>();
    }
  };
  static std::unique_ptr<pwtest::tyPipeWireServer> server_;
  std::string dir_;
};
std::unique_ptr<pwtest::tyPipeWireServer> PipeWireOutputTest::server_;

}  // namespace

// A sound server takes any rate and channel count from the plug-in: the
// stream opens at the rate the server plays at, whatever was asked, and as
// stereo in front, or with the server's speakers or the eight asked for;
// never with every channel the plug-in would take as unplaced extras to mix
// down.
TEST_F(PipeWireOutputTest, TheDefaultDeviceOpensAtTheServersRateWithItsSpeakersPlaced) {
  struct tyCase {
    DWORD flags;
    int channels;
    const char* positions;
  };
  for (const tyCase& c : {tyCase{0, 2, "FL,FR"}, tyCase{BASS_DEVICE_CPSPEAKERS, 2, "FL,FR"},
                          tyCase{BASS_DEVICE_SPEAKERS, 8, ""}}) {
    SCOPED_TRACE(c.flags);
    ASSERT_TRUE(BASS_Init(-1, 44100, c.flags, nullptr, nullptr)) << BASS_ErrorGetCode();
    BASS_INFO info{};
    ASSERT_TRUE(BASS_GetInfo(&info));
    EXPECT_EQ(info.speakers, static_cast<DWORD>(c.channels));
    EXPECT_EQ(info.freq, static_cast<DWORD>(kServerRate));
    const pwtest::tyStreamNode n = waitForStream(*server_);
    ASSERT_TRUE(n.found) << "the server shows no stream of ours";
    EXPECT_EQ(n.channels, c.channels);
    EXPECT_EQ(n.rate, kServerRate);
    if (*c.positions) {
      EXPECT_EQ(n.positions, c.positions);
    }
    for (const char* p : {"AUX0", "UNK"}) EXPECT_EQ(n.positions.find(p), std::string::npos) << n.positions;
    BASS_Free();
  }
}

// Once a sound has ended, the stream stops running on the server and the
// process wakes no more than a few times a second; a sound played after the
// rest starts the stream again and is heard whole, from its first sample.
TEST_F(PipeWireOutputTest, TheStreamRestsWhileNothingSoundsAndASoundAfterTheRestIsHeardWhole) {
  ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
  const std::string tone = writeTone();
  HSTREAM s = BASS_StreamCreateFile(FALSE, tone.c_str(), 0, 0, BASS_SAMPLE_FLOAT);
  ASSERT_NE(s, 0u) << BASS_ErrorGetCode();
  const HSTREAM seen = BASS_StreamCreateFile(FALSE, writeTone(kServerRate, kServerRate * 2).c_str(), 0, 0, BASS_SAMPLE_FLOAT);
  ASSERT_NE(seen, 0u) << BASS_ErrorGetCode();
  ASSERT_TRUE(BASS_ChannelPlay(seen, FALSE));
  // A loaded server may show the stream idle a moment before it runs.
  EXPECT_EQ(waitForStream(*server_, "", "running").state, "running");
  ASSERT_TRUE(waitUntilStopped(seen));

  EXPECT_EQ(waitForStream(*server_, "running").state, "idle") << "the stream kept running after the sound";
  const long long before = processWakeups();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_LE(processWakeups() - before, 10) << "wake-ups in a second at rest";

  judged([&] { return expectToneHeardWhole(*server_, s, kServerRate); });
}

// A desktop's server runs at 48 kHz, a rate above the one the device's
// default latency was reckoned at: the output opened there waits no longer
// for the server than one opened at 44.1 kHz (as when the server's
// PulseAudio service does not answer and the server converts), instead of
// taking a period more of buffer, which every sound would wait for; and a
// sound played there on that buffer is heard whole.
TEST_F(PipeWireOutputTest, AtADesktopServersRateTheOutputWaitsNoLongerThanAtTheDefaultRate) {
  tyServerInPlace desktop(48000);
  ASSERT_TRUE(desktop.pw->running()) << "the 48 kHz PipeWire server did not start";
  const std::string pulse = std::getenv("PULSE_SERVER");
  BASS_INFO at48{}, at44{};
  ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
  ASSERT_TRUE(BASS_GetInfo(&at48));
  const HSTREAM s = BASS_StreamCreateFile(FALSE, writeTone(48000).c_str(), 0, 0, BASS_SAMPLE_FLOAT);
  ASSERT_NE(s, 0u) << BASS_ErrorGetCode();
  judged([&] { return expectToneHeardWhole(*desktop.pw, s, 48000); });
  BASS_Free();
  setenv("PULSE_SERVER", ("unix:" + dir_ + "/no-server").c_str(), 1);
  const BOOL opened = BASS_Init(-1, 44100, 0, nullptr, nullptr);
  setenv("PULSE_SERVER", pulse.c_str(), 1);
  ASSERT_TRUE(opened) << BASS_ErrorGetCode();
  ASSERT_TRUE(BASS_GetInfo(&at44));
  EXPECT_EQ(at48.freq, 48000u);
  EXPECT_EQ(at44.freq, 44100u);
  EXPECT_GT(at48.latency, 0u);
  EXPECT_LE(at48.latency, at44.latency) << "ms at 48 kHz against 44.1 kHz";
}

// Another program on the desktop (a browser, a recorder) can hold the
// server's cycle longer than the output's own buffer: a sound played then is
// heard whole all the same, at a desktop's rates.
TEST_F(PipeWireOutputTest, UnderTheServersLongCycleASoundIsHeardWhole) {
  for (const int rate : {48000, 44100}) {
    SCOPED_TRACE(rate);
    tyServerInPlace held(rate);
    ASSERT_TRUE(held.pw->running()) << "the PipeWire server did not start";
    ASSERT_TRUE(held.pw->forceQuantum(1024));
    ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
    const HSTREAM s = BASS_StreamCreateFile(FALSE, writeTone(rate).c_str(), 0, 0, BASS_SAMPLE_FLOAT);
    ASSERT_NE(s, 0u) << BASS_ErrorGetCode();
    judged([&] { return expectToneHeardWhole(*held.pw, s, rate); });
  }
}

// The cycle forced longer while the show runs (a browser or a recorder
// started mid-show), during a sound or while the output rests after one: the
// output takes the longer cycle on by itself, and the next sound is heard
// whole without reopening the devices.
TEST_F(PipeWireOutputTest, AfterTheServersCycleIsForcedLongerMidShowTheNextSoundIsHeardWhole) {
  for (const bool duringSound : {true, false}) {
    SCOPED_TRACE(duringSound ? "forced during a sound" : "forced at rest");
    tyServerInPlace held(48000);
    ASSERT_TRUE(held.pw->running()) << "the PipeWire server did not start";
    ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
    const HSTREAM first = BASS_StreamCreateFile(FALSE, writeTone(48000, 48000 * 2).c_str(), 0, 0, BASS_SAMPLE_FLOAT);
    ASSERT_NE(first, 0u) << BASS_ErrorGetCode();
    ASSERT_TRUE(BASS_ChannelPlay(first, FALSE));
    EXPECT_EQ(waitForStream(*held.pw, "", "running").state, "running");
    if (duringSound) {
      ASSERT_TRUE(held.pw->forceQuantum(1024));
    }
    ASSERT_TRUE(waitUntilStopped(first)) << "the sound stopped advancing under the longer cycle";
    EXPECT_EQ(waitForStream(*held.pw, "running").state, "idle");
    if (!duringSound) {
      ASSERT_TRUE(held.pw->forceQuantum(1024));
    }
    const HSTREAM later = BASS_StreamCreateFile(FALSE, writeTone(48000).c_str(), 0, 0, BASS_SAMPLE_FLOAT);
    ASSERT_NE(later, 0u) << BASS_ErrorGetCode();
    // Forced at rest, the stream starts again on its short buffer and is
    // opened anew only once it stalls: the period it had taken by then may
    // be lost from the sound's start.
    judged([&] { return expectToneHeardWhole(*held.pw, later, 48000, duringSound ? 0 : 256); });
  }
}

// A loaded machine holds even a real-time thread back now and then. The
// thread that feeds the device, held back for more than a server cycle but
// less than the device buffer lasts (two cycles at 48 kHz), finds the
// buffer as empty as the device played it meanwhile and asks for all of it
// at once: our ring holds as much, and the output plays on without a
// shortfall of ours, where a ring one period ahead answered the second
// period of such a burst with silence.
TEST_F(PipeWireOutputTest, AFeederHeldBackForLessThanTheDeviceBufferLastsFindsTheRingFull) {
  if (!realTimeRight()) GTEST_SKIP() << "holding the feeder back takes the right to real-time priority";
  cpu_set_t cpus;
  ASSERT_EQ(sched_getaffinity(0, sizeof cpus, &cpus), 0);
  if (CPU_COUNT(&cpus) < 2) GTEST_SKIP() << "the feeder is held back on one core while the others play on";
  int cpu = 0;
  while (!CPU_ISSET(cpu, &cpus)) ++cpu;
  tyServerInPlace desktop(48000);
  ASSERT_TRUE(desktop.pw->running()) << "the 48 kHz PipeWire server did not start";
  ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
  const DWORD dev = BASS_GetDevice();
  const HSTREAM s = BASS_StreamCreateFile(FALSE, writeTone(48000).c_str(), 0, 0, BASS_SAMPLE_FLOAT | BASS_SAMPLE_LOOP);
  ASSERT_NE(s, 0u) << BASS_ErrorGetCode();
  ASSERT_TRUE(BASS_ChannelPlay(s, FALSE));
  const pid_t feeder = threadNamed("audio feeder");
  ASSERT_NE(feeder, 0) << "no feeder thread";
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  ASSERT_EQ(sched_setaffinity(feeder, sizeof one, &one), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // Each hold spans one or two of the server's cycles, most often two.
  constexpr int kHolds = 20;
  const auto cycle = std::chrono::microseconds(1000000 * 256 / 48000);
  int shortAfterHold = 0;
  for (int i = 0; i < kHolds; ++i) {
    QWORD ringBefore = 0, ringAfter = 0;
    ASSERT_TRUE(JIX_Audio_DeviceUnderflows(dev, &ringBefore, nullptr));
    holdCpu(cpu, cycle * 19 / 10);
    std::this_thread::sleep_for(cycle * 4);
    ASSERT_TRUE(JIX_Audio_DeviceUnderflows(dev, &ringAfter, nullptr));
    if (ringAfter > ringBefore) ++shortAfterHold;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // The machine itself may hold the engine back now and then and run the
  // ring short by chance; a ring that cannot answer the burst is found
  // short after most holds.
  EXPECT_LT(shortAfterHold, kHolds / 4) << "holds of the feeder after which the ring was found short";
}

// A server that stops answering (frozen, not gone) while a sound plays: the
// output's stream stalls, and the output asks the server whether its cycle
// grew, which a frozen server leaves unanswered until the question gives up.
// The main thread sets each output's device every turn of its loop: that
// call is never held up for the unanswered question.
TEST_F(PipeWireOutputTest, WhileTheServerIsFrozenSettingTheDeviceIsNotHeldUpByQuestionsToIt) {
  tyServerInPlace frozen(48000);
  ASSERT_TRUE(frozen.pw->running()) << "the PipeWire server did not start";
  ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
  const DWORD dev = BASS_GetDevice();
  const HSTREAM s = BASS_StreamCreateFile(FALSE, writeTone(48000).c_str(), 0, 0, BASS_SAMPLE_FLOAT | BASS_SAMPLE_LOOP);
  ASSERT_NE(s, 0u) << BASS_ErrorGetCode();
  ASSERT_TRUE(BASS_ChannelPlay(s, FALSE));
  EXPECT_EQ(waitForStream(*frozen.pw, "", "running").state, "running");
  const tyFrozen freeze(frozen.pw->serverPid());
  // The question gives up after a second: two seconds see it asked at least once.
  std::chrono::steady_clock::duration longest{};
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < until) {
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(BASS_SetDevice(dev)) << BASS_ErrorGetCode();
    longest = std::max(longest, std::chrono::steady_clock::now() - t0);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_LT(longest, std::chrono::milliseconds(500))
      << "the longest setting of the device took "
      << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count() << " ms";
}

// Two outputs on one server, which then freezes: each close waits for the
// server a while (0.3 s) before it lets go of the stream. Freeing every
// output, as the close-down does, waits that while once, not once for each
// output one after the other.
TEST_F(PipeWireOutputTest, FreeingEveryOutputOfAFrozenServerWaitsForItOnce) {
  tyServerInPlace frozen(48000);
  ASSERT_TRUE(frozen.pw->running()) << "the PipeWire server did not start";
  ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
  const DWORD first = BASS_GetDevice();
  DWORD second = 0;
  BASS_DEVICEINFO info{};
  for (DWORD n = 1; second == 0 && BASS_GetDeviceInfo(n, &info); ++n)
    for (const char* name : {"pipewire", "pulse", "default"})
      if (n != first && std::string(info.name) == name) second = n;
  ASSERT_NE(second, 0u) << "no second device of the server";
  ASSERT_TRUE(BASS_Init(second, 44100, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
  const std::string tone = writeTone(48000);
  for (const DWORD dev : {first, second}) {
    ASSERT_TRUE(BASS_SetDevice(dev));
    const HSTREAM s = BASS_StreamCreateFile(FALSE, tone.c_str(), 0, 0, BASS_SAMPLE_FLOAT | BASS_SAMPLE_LOOP);
    ASSERT_NE(s, 0u) << BASS_ErrorGetCode();
    ASSERT_TRUE(BASS_ChannelPlay(s, FALSE));
  }
  EXPECT_EQ(waitForStream(*frozen.pw, "", "running").state, "running");
  const tyFrozen freeze(frozen.pw->serverPid());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto t0 = std::chrono::steady_clock::now();
  JIX_Audio_BeginClosingOutputs();
  for (const DWORD dev : {first, second}) {
    ASSERT_TRUE(BASS_SetDevice(dev));
    EXPECT_TRUE(BASS_Free());
  }
  const auto took = std::chrono::steady_clock::now() - t0;
  EXPECT_LT(took, std::chrono::milliseconds(600))
      << "freeing both outputs took " << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
}
