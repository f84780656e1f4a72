// The "ASIO" layer over a real JACK server: a private jackd with the dummy
// back-end, started by the test and stopped again. Skipped when jackd is
// not installed or cannot start here.
#include "AudioTestSupport.h"
#include "JackServer.h"
#include "TempHome.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

std::atomic<int64_t> gJackFrames{0};

DWORD fillQuarter(BOOL, DWORD, void* buffer, DWORD length, void*) {
  auto* f = static_cast<float*>(buffer);
  for (DWORD i = 0; i < length / 4; ++i) f[i] = 0.25f;
  gJackFrames += length / 8;
  return length;
}

// Waits up to five seconds for pred; true when it held.
bool within5s(const std::function<bool()>& pred) {
  for (int i = 0; i < 250; ++i) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return pred();
}

int findJackDevice() {
  BASS_ASIO_DEVICEINFO info{};
  for (DWORD n = 0; BASS_ASIO_GetDeviceInfo(n, &info); ++n)
    if (std::string(info.name) == "JACK") return static_cast<int>(n);
  return -1;
}

// JACK's callback rendering: the cycles run so far, at least 3 unless the
// callback never got going within about two seconds.
QWORD cyclesOnceRendering() {
  QWORD cycles = 0, ns = 0, maxNs = 0;
  for (int i = 0; i < 100 && cycles < 3; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    JIX_Audio_JackCycles(&cycles, &ns, &maxNs);
  }
  return cycles;
}

}  // namespace

TEST(AudioJack, AsioChannelsArePulledAtTheServersPace) {
  if (!jacktest::jackdInstalled()) GTEST_SKIP() << "jackd is not installed";
  jacktest::tyJackServer server(256);
  ASSERT_TRUE(server.running()) << server.whyNotRunning();
  JIX_Audio_SetVirtualClock(FALSE);
  const int dev = findJackDevice();
  ASSERT_GE(dev, 0);
  ASSERT_TRUE(BASS_ASIO_Init(dev, BASS_ASIO_THREAD)) << BASS_ASIO_ErrorGetCode();
  EXPECT_EQ(BASS_ASIO_GetRate(), 48000.0);
  EXPECT_FALSE(BASS_ASIO_SetRate(44100.0));  // the server's rate is not ours to change
  BASS_ASIO_INFO info{};
  ASSERT_TRUE(BASS_ASIO_GetInfo(&info));
  EXPECT_EQ(info.outputs, 2u);
  EXPECT_EQ(info.bufpref, 256u);
  ASSERT_TRUE(BASS_ASIO_ChannelEnable(FALSE, 0, fillQuarter, nullptr));
  ASSERT_TRUE(BASS_ASIO_ChannelJoin(FALSE, 1, 0));
  gJackFrames = 0;  // counted afresh by each run of the test
  ASSERT_TRUE(BASS_ASIO_Start(0, 0));
  auto t0 = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  int64_t frames = gJackFrames.load();
  // Pulled at the hardware pace: about one second of frames per second,
  // plus the few periods rendered ahead.
  EXPECT_GT(frames, static_cast<int64_t>(secs * 48000 * 0.5));
  EXPECT_LT(frames, static_cast<int64_t>(secs * 48000 * 1.5) + 2048);
  EXPECT_FLOAT_EQ(BASS_ASIO_ChannelGetLevel(FALSE, 1), 0.25f);
  // The server goes away mid-play: the device stays started, to play again
  // once a server takes its client, and the engine carries on with
  // everything else.
  server.stop();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(BASS_ASIO_IsStarted());
  ASSERT_TRUE(BASS_Init(0, 48000, 0, nullptr, nullptr));
  HSTREAM tone = BASS_Mixer_StreamCreate(48000, 2, BASS_SAMPLE_FLOAT | BASS_MIXER_NONSTOP);
  ASSERT_TRUE(BASS_ChannelPlay(tone, FALSE));
  EXPECT_TRUE(within5s([&] { return BASS_ChannelGetPosition(tone, BASS_POS_BYTE) > 0; }))
      << "the engine plays on without the server";
  EXPECT_TRUE(BASS_Free());
  EXPECT_TRUE(BASS_ASIO_Free());
  JIX_Audio_SetVirtualClock(TRUE);
}

// Listing the outputs starts PortAudio while a JACK server runs, then the
// JACK device plays: the server sees our layer's client alone (and the
// test's own probes), never a second client of the program's.
TEST(AudioJack, TheProgramConnectsOneJackClientOnly) {
  if (!jacktest::jackdInstalled()) GTEST_SKIP() << "jackd is not installed";
  jacktest::tyJackServer server(256);
  ASSERT_TRUE(server.running()) << server.whyNotRunning();
  JIX_Audio_SetVirtualClock(FALSE);
  BASS_DEVICEINFO out{};
  for (DWORD n = 0; BASS_GetDeviceInfo(n, &out); ++n) {
  }
  const int dev = findJackDevice();
  ASSERT_GE(dev, 0);
  ASSERT_TRUE(BASS_ASIO_Init(dev, BASS_ASIO_THREAD));
  ASSERT_TRUE(BASS_ASIO_ChannelEnable(FALSE, 0, fillQuarter, nullptr));
  ASSERT_TRUE(BASS_ASIO_Start(0, 0));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  int ours = 0;
  for (const std::string& name : server.clientsOpened()) {
    if (name == "jixprobe") continue;  // the test asking whether the server is up
    EXPECT_EQ(name, "jixplay");
    ++ours;
  }
  EXPECT_GE(ours, 1);
  EXPECT_TRUE(BASS_ASIO_Stop());
  EXPECT_TRUE(BASS_ASIO_Free());
  JIX_Audio_SetVirtualClock(TRUE);
}

// The meters set each output's device every turn of the main loop. While
// JACK's callback renders, a setting of the device the thread has already
// set waits for no cycle; once the device is freed, setting it fails again.
TEST(AudioJack, SettingTheDeviceAlreadySetWaitsForNoCycle) {
  if (!jacktest::jackdInstalled()) GTEST_SKIP() << "jackd is not installed";
  jacktest::tyJackServer server(1024);
  ASSERT_TRUE(server.running()) << server.whyNotRunning();
  JIX_Audio_SetVirtualClock(FALSE);
  const int dev = findJackDevice();
  ASSERT_GE(dev, 0);
  ASSERT_TRUE(BASS_ASIO_Init(dev, BASS_ASIO_THREAD)) << BASS_ASIO_ErrorGetCode();
  ASSERT_TRUE(BASS_ASIO_ChannelEnable(FALSE, 0, fillQuarter, nullptr));
  ASSERT_TRUE(BASS_ASIO_Start(0, 0));
  QWORD c0 = 0, c1 = 0, ns = 0, maxNs = 0;
  // The callback renders once it has run a cycle or two.
  ASSERT_GE(cyclesOnceRendering(), 3u);
  ASSERT_TRUE(BASS_ASIO_SetDevice(dev));
  JIX_Audio_JackCycles(&c0, &ns, &maxNs);
  constexpr int kSets = 40;
  for (int i = 0; i < kSets; ++i) ASSERT_TRUE(BASS_ASIO_SetDevice(dev));
  JIX_Audio_JackCycles(&c1, &ns, &maxNs);
  // A setting answered by the callback takes a cycle of 21 ms each.
  EXPECT_LT(c1 - c0, static_cast<QWORD>(kSets / 2)) << "cycles waited for";
  EXPECT_TRUE(BASS_ASIO_Free());
  EXPECT_FALSE(BASS_ASIO_SetDevice(dev));
  EXPECT_EQ(BASS_ASIO_ErrorGetCode(), BASS_ERROR_INIT);
  JIX_Audio_SetVirtualClock(TRUE);
}

namespace {

std::string commOf(const std::filesystem::path& task) {
  std::ifstream in(task / "comm");
  std::string name;
  std::getline(in, name);
  return name;
}

// Every thread of this process but the main one that still carries the main
// thread's name (which a thread takes from the one that starts it), by id.
std::vector<std::string> threadsNamedLikeMain() {
  const std::string pid = std::to_string(getpid());
  const std::string mainName = commOf("/proc/self/task/" + pid);
  std::vector<std::string> found;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    if (task.path().filename() != pid && commOf(task.path()) == mainName) found.push_back(task.path().filename());
  return found;
}

int threadsNamed(const std::string& name) {
  int n = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) n += commOf(task.path()) == name;
  return n;
}

}  // namespace

// While JACK plays, every thread libjack runs for our client is named for
// its job: none is left with the main thread's name (the program's name).
TEST(AudioJack, JacksThreadsForOurClientAreNamedForTheirJob) {
  if (!jacktest::jackdInstalled()) GTEST_SKIP() << "jackd is not installed";
  jacktest::tyJackServer server(256);
  ASSERT_TRUE(server.running()) << server.whyNotRunning();
  const std::vector<std::string> before = threadsNamedLikeMain();
  JIX_Audio_SetVirtualClock(FALSE);
  const int dev = findJackDevice();
  ASSERT_GE(dev, 0);
  ASSERT_TRUE(BASS_ASIO_Init(dev, BASS_ASIO_THREAD)) << BASS_ASIO_ErrorGetCode();
  ASSERT_TRUE(BASS_ASIO_ChannelEnable(FALSE, 0, fillQuarter, nullptr));
  ASSERT_TRUE(BASS_ASIO_Start(0, 0));
  ASSERT_GE(cyclesOnceRendering(), 3u);
  EXPECT_EQ(threadsNamedLikeMain(), before);
  EXPECT_EQ(threadsNamed("audio jack"), 1);  // the process thread the server wakes
  EXPECT_GE(threadsNamed("audio jack msgs"), 1);
  EXPECT_TRUE(BASS_ASIO_Stop());
  EXPECT_TRUE(BASS_ASIO_Free());
  JIX_Audio_SetVirtualClock(TRUE);
}

namespace {

DWORD pullMixer(BOOL, DWORD, void* buffer, DWORD length, void* user) {
  const DWORD got = BASS_ChannelGetData(*static_cast<HSTREAM*>(user), buffer, length);
  return got == static_cast<DWORD>(-1) ? 0 : got;
}

DWORD steadyHalf(HSTREAM, void* buffer, DWORD length, void*) {
  auto* f = static_cast<float*>(buffer);
  for (DWORD i = 0; i < length / 4; ++i) f[i] = 0.5f;
  return length;
}

QWORD quietCycles() {
  QWORD cycles = 0, ns = 0;
  JIX_Audio_JackQuietCycles(&cycles, &ns);
  return cycles;
}

QWORD renderedCycles() {
  QWORD cycles = 0, ns = 0, maxNs = 0;
  JIX_Audio_JackCycles(&cycles, &ns, &maxNs);
  return cycles;
}

// The JACK output, on the real clock, pulling a new mixer of the one source
// (made once the library is started, added with the flags) into its two
// channels.
void startOutputPulling(HSTREAM* pMixer, HSTREAM* pSrc, const std::function<HSTREAM()>& makeSource, DWORD nAddFlags) {
  JIX_Audio_SetVirtualClock(FALSE);
  const int dev = findJackDevice();
  ASSERT_GE(dev, 0);
  ASSERT_TRUE(BASS_Init(0, 48000, 0, nullptr, nullptr));
  ASSERT_TRUE(BASS_ASIO_Init(dev, BASS_ASIO_THREAD)) << BASS_ASIO_ErrorGetCode();
  const HSTREAM src = *pSrc = makeSource();
  ASSERT_NE(src, 0u) << BASS_ErrorGetCode();
  *pMixer = BASS_Mixer_StreamCreate(48000, 2, BASS_STREAM_DECODE | BASS_MIXER_NONSTOP | BASS_SAMPLE_FLOAT);
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(*pMixer, src, nAddFlags));
  ASSERT_TRUE(BASS_ASIO_ChannelEnable(FALSE, 0, pullMixer, pMixer));
  ASSERT_TRUE(BASS_ASIO_ChannelJoin(FALSE, 1, 0));
  ASSERT_TRUE(BASS_ASIO_Start(0, 0));
}

}  // namespace

// A mixer pulled by the JACK output whose only source waits paused, as a
// production's next cue does: once the output has been silent for a while
// the callback only writes silence; the source unpaused is heard at once,
// and the mixer has kept the server's pace through the quiet cycles.
TEST(AudioJack, AQuietOutputWritesSilenceKeepsItsPaceAndPlaysWhatIsUnpaused) {
  if (!jacktest::jackdInstalled()) GTEST_SKIP() << "jackd is not installed";
  jacktest::tyJackServer server(256);
  ASSERT_TRUE(server.running()) << server.whyNotRunning();
  static HSTREAM mixer = 0;
  HSTREAM src = 0;
  ASSERT_NO_FATAL_FAILURE(startOutputPulling(
      &mixer, &src, [] { return BASS_StreamCreate(48000, 2, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT, steadyHalf, nullptr); },
      BASS_MIXER_PAUSE | BASS_MIXER_NORAMPIN));
  const auto t0 = std::chrono::steady_clock::now();
  const QWORD q0 = quietCycles();
  ASSERT_TRUE(within5s([&] { return quietCycles() >= q0 + 20; })) << "the callback never went quiet";
  // A stretch at rest with no call, of fifty of the server's cycles (however
  // long a busy machine makes them): quiet cycles only (a cycle the server
  // ran late may still find a render due).
  const QWORD r1 = renderedCycles(), q1 = quietCycles();
  EXPECT_TRUE(within5s([&] { return quietCycles() >= q1 + 50; })) << "quiet cycles at rest";
  EXPECT_LE(renderedCycles() - r1, 2u) << "cycles rendered at rest";
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  // Unpaused after a second of quiet cycles, the source is heard, and the
  // mixer has moved on through that second at the server's pace: the
  // cycles written as silence are handed to it at the render that follows.
  ASSERT_NE(BASS_Mixer_ChannelFlags(src, 0, BASS_MIXER_PAUSE), static_cast<DWORD>(-1));
  EXPECT_TRUE(within5s([] { return BASS_ASIO_ChannelGetLevel(FALSE, 0) > 0.4f; })) << "the unpaused source was not heard";
  const double frames = static_cast<double>(BASS_ChannelGetPosition(mixer, BASS_POS_BYTE)) / 8.0;
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_GT(frames, secs * 48000 * 0.5) << "the mixer kept the server's pace";
  EXPECT_LT(frames, secs * 48000 * 1.5 + 2048);
  EXPECT_TRUE(BASS_ASIO_Stop());
  EXPECT_TRUE(BASS_ASIO_Free());
  EXPECT_TRUE(BASS_Free());
  JIX_Audio_SetVirtualClock(TRUE);
}

namespace {
void noteEnd(HSYNC, DWORD, DWORD, void*) {}
}  // namespace

// While the JACK output plays, the calls of a cue's opening made from
// another thread (a stream made, added to the played mixer paused, given an
// end sync, its level and its facts read) act at once rather than each
// waiting for the callback's next cycle, and the sound that plays meanwhile
// goes on whole: every frame the server took from the output, as a client
// of the test's own records it, holds the source's steady value. A run in
// which the server had an xrun is run again, not judged.
TEST(AudioJack, CallsWhileTheOutputPlaysTakeNoCycleAndLeaveEveryCycleOfTheSound) {
  if (!jacktest::jackdInstalled()) GTEST_SKIP() << "jackd is not installed";
  jacktest::tyJackServer server(256);
  ASSERT_TRUE(server.running()) << server.whyNotRunning();
  static HSTREAM mixer = 0;
  HSTREAM src = 0;
  ASSERT_NO_FATAL_FAILURE(startOutputPulling(
      &mixer, &src, [] { return BASS_StreamCreate(48000, 2, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT, steadyHalf, nullptr); },
      BASS_MIXER_NORAMPIN));
  ASSERT_TRUE(within5s([] { return BASS_ASIO_ChannelGetLevel(FALSE, 0) > 0.4f; })) << "the source was not heard";
  constexpr int kSounds = 20;
  bool bJudged = false;
  for (int nRun = 0; nRun < 3 && !bJudged; ++nRun) {
    jacktest::tyJackRecorder rec(2, 48000 * 5);
    ASSERT_TRUE(rec.open());
    ASSERT_TRUE(rec.connectTo("jixplay:out_"));
    rec.arm();
    ASSERT_TRUE(within5s([&] { return rec.recorded() > 4800; }));
    const QWORD r0 = renderedCycles();
    for (int i = 0; i < kSounds; ++i) {
      const HSTREAM s = BASS_StreamCreate(48000, 2, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT, steadyHalf, nullptr);
      ASSERT_NE(s, 0u);
      ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mixer, s, BASS_MIXER_PAUSE | BASS_MIXER_NORAMPIN));
      ASSERT_NE(BASS_Mixer_ChannelSetSync(s, BASS_SYNC_END, 0, noteEnd, nullptr), 0u);
      ASSERT_TRUE(BASS_ChannelSetAttribute(s, BASS_ATTRIB_VOL, 0.2f));
      BASS_CHANNELINFO info{};
      ASSERT_TRUE(BASS_ChannelGetInfo(s, &info));
      EXPECT_EQ(info.chans, 2u);
    }
    // Each of the hundred calls waiting for a cycle would take a hundred;
    // a call that meets the callback's render waits for that render only.
    EXPECT_LE(renderedCycles() - r0, 20u) << "cycles waited for";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const int64_t frames = rec.recorded();
    if (rec.xruns() > 0) continue;
    bJudged = true;
    int64_t nOff = 0;
    for (int64_t f = 0; f < frames; ++f)
      if (rec.at(f, 0) != 0.5f || rec.at(f, 1) != 0.5f) ++nOff;
    EXPECT_EQ(nOff, 0) << "frames of " << frames << " not the source's (a cycle the render missed)";
  }
  EXPECT_TRUE(bJudged) << "every run had an xrun";
  EXPECT_TRUE(BASS_ASIO_Stop());
  EXPECT_TRUE(BASS_ASIO_Free());
  EXPECT_TRUE(BASS_Free());
  JIX_Audio_SetVirtualClock(TRUE);
}

namespace {

// A JACK server of 1024-frame periods (a call that waits for a cycle waits
// 21 ms) whose output pulls one played mixer, started on the real clock and
// come to rest: its callback writes quiet cycles.
class AudioJackAtRest : public ::testing::Test {
protected:
  jacktest::tyJackServer server{1024};
  static inline HSTREAM mixer = 0;
  bool bStarted = false;

  void SetUp() override {
    if (!jacktest::jackdInstalled()) GTEST_SKIP() << "jackd is not installed";
    ASSERT_TRUE(server.running()) << server.whyNotRunning();
    JIX_Audio_SetVirtualClock(FALSE);
    bStarted = true;
    const int dev = findJackDevice();
    ASSERT_GE(dev, 0);
    ASSERT_TRUE(BASS_Init(0, 48000, 0, nullptr, nullptr));
    ASSERT_TRUE(BASS_ASIO_Init(dev, BASS_ASIO_THREAD)) << BASS_ASIO_ErrorGetCode();
    mixer = BASS_Mixer_StreamCreate(48000, 2, BASS_STREAM_DECODE | BASS_MIXER_NONSTOP | BASS_SAMPLE_FLOAT);
    ASSERT_TRUE(BASS_ASIO_ChannelEnable(FALSE, 0, pullMixer, &mixer));
    ASSERT_TRUE(BASS_ASIO_ChannelJoin(FALSE, 1, 0));
    ASSERT_TRUE(BASS_ASIO_Start(0, 0));
    const QWORD q0 = quietCycles();
    ASSERT_TRUE(within5s([&] { return quietCycles() >= q0 + 5; })) << "the callback never went quiet";
  }
  void TearDown() override {
    if (!bStarted) return;
    EXPECT_TRUE(BASS_ASIO_Stop());
    EXPECT_TRUE(BASS_ASIO_Free());
    EXPECT_TRUE(BASS_Free());
    JIX_Audio_SetVirtualClock(TRUE);
  }
};
}  // namespace

// At rest, the calls that open a sound (a decoding stream made, added to the
// played mixer paused, a sync set on its end) take the engine at once
// instead of each waiting for the callback's next cycle, and leave the
// output quiet: a Go whose cue opens at the Go is not a cycle per call late.
TEST_F(AudioJackAtRest, CallsAtRestTakeNoCycleAndLeaveTheOutputQuiet) {
  constexpr int kSounds = 20;
  const QWORD r0 = renderedCycles();
  for (int i = 0; i < kSounds; ++i) {
    const HSTREAM src = BASS_StreamCreate(48000, 2, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT, steadyHalf, nullptr);
    ASSERT_NE(src, 0u);
    ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mixer, src, BASS_MIXER_PAUSE | BASS_MIXER_NORAMPIN));
    ASSERT_NE(BASS_Mixer_ChannelSetSync(src, BASS_SYNC_END, 0, noteEnd, nullptr), 0u);
  }
  // Handed to the callback, each of the sixty calls would wait for a cycle;
  // a call that met another thread holding the state, or a cycle the server
  // ran late, may still render one or two.
  EXPECT_LE(renderedCycles() - r0, 2u) << "cycles waited for";
  EXPECT_TRUE(JIX_Audio_OutputsQuiet()) << "paused sources gave the output work";
}

// A Go at rest as a cue's opening makes it: under the mixer's channel lock
// each of five sounds is made, added paused, given its end sync and its
// level and unpaused, and after the lock each is given a position sync and
// its level again. None of these calls waits for a cycle: neither those
// inside the lock nor those made after the first unpause, before the
// callback renders it. Handed to the callback, the three calls per sound
// inside the lock and the one after it would wait for a cycle each.
TEST_F(AudioJackAtRest, AGoAtRestWaitsForNoCycleInsideAChannelLockNorAfterItsStart) {
  constexpr int kSounds = 5;
  HSTREAM src[kSounds] = {};
  const QWORD r0 = renderedCycles();
  ASSERT_TRUE(BASS_ChannelLock(mixer, TRUE));
  for (HSTREAM& s : src) {
    s = BASS_StreamCreate(48000, 2, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT, steadyHalf, nullptr);
    ASSERT_NE(s, 0u);
    ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mixer, s, BASS_MIXER_PAUSE | BASS_MIXER_NORAMPIN));
    ASSERT_NE(BASS_Mixer_ChannelSetSync(s, BASS_SYNC_END, 0, noteEnd, nullptr), 0u);
    ASSERT_TRUE(BASS_ChannelSetAttribute(s, BASS_ATTRIB_VOL, 0.2f));
    ASSERT_NE(BASS_Mixer_ChannelFlags(s, 0, BASS_MIXER_PAUSE), static_cast<DWORD>(-1));
  }
  ASSERT_TRUE(BASS_ChannelLock(mixer, FALSE));
  for (const HSTREAM s : src) {
    ASSERT_NE(BASS_Mixer_ChannelSetSync(s, BASS_SYNC_POS, 48000 * 8, noteEnd, nullptr), 0u);
    ASSERT_TRUE(BASS_ChannelSetAttribute(s, BASS_ATTRIB_VOL, 0.2f));
  }
  // A call that met another thread holding the state, or the callback's
  // cycle falling between the calls, may still cost one or two.
  EXPECT_LE(renderedCycles() - r0, 2u) << "cycles waited for";
  EXPECT_TRUE(within5s([] { return BASS_ASIO_ChannelGetLevel(FALSE, 0) > 0.4f; })) << "the five sounds were not heard";
}

// A file played from its image into the mixer a JACK output pulls, as a
// production's cue plays on JACK: the output's meter and the file's own
// level, which the callback works out for the reading thread, both show it.
TEST(AudioJack, AFilePlayedFromItsImageShowsItsLevel) {
  if (!jacktest::jackdInstalled()) GTEST_SKIP() << "jackd is not installed";
  jacktest::tyJackServer server(256);
  ASSERT_TRUE(server.running()) << server.whyNotRunning();
  jixtest::TempHome home;
  const std::string path = home.path() + "/steady.wav";
  audiotest::writeFloatWav(path, std::vector<float>(size_t(48000) * 10 * 2, 0.5f), 2);
  static HSTREAM mixer = 0;
  HSTREAM file = 0;
  ASSERT_NO_FATAL_FAILURE(startOutputPulling(
      &mixer, &file,
      [&] { return BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT); },
      BASS_MIXER_NORAMPIN));
  EXPECT_TRUE(within5s([] { return BASS_ASIO_ChannelGetLevel(FALSE, 0) > 0.4f; })) << "the output's meter";
  EXPECT_TRUE(within5s([&] { return (BASS_ChannelGetLevel(file) & 0xFFFF) == 16384; })) << "the file's level";
  EXPECT_TRUE(BASS_ASIO_Stop());
  EXPECT_TRUE(BASS_ASIO_Free());
  EXPECT_TRUE(BASS_Free());
  JIX_Audio_SetVirtualClock(TRUE);
}
