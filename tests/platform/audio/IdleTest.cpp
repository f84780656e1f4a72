// The engine sleeps while nothing sounds: a played mixer whose sources are
// paused gives it nothing to do, and a start wakes it at once. The engine
// thread's context switches tell how often it woke.
#include "AudioTestSupport.h"
#include "TempHome.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace audiotest;

namespace {

// The context switches so far of the thread named `name` (-1: none such).
long long switchesOf(const std::string& name) {
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string line;
    if (!std::getline(comm, line) || line != name) continue;
    std::ifstream status(task.path() / "status");
    long long n = 0;
    while (std::getline(status, line))
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
        n += std::atoll(line.c_str() + line.find(':') + 1);
    return n;
  }
  return -1;
}

// The engine thread's wake-ups over a stretch of wall time.
long long engineWakeupsOver(std::chrono::milliseconds stretch) {
  const long long before = switchesOf("audio engine");
  std::this_thread::sleep_for(stretch);
  return switchesOf("audio engine") - before;
}

class EngineIdleTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = jixtest::makeTempDir("jixaudio-idle");
    ASSERT_FALSE(dir_.empty());
    JIX_Audio_SetVirtualClock(FALSE);
  }
  void TearDown() override {
    BASS_Free();
    JIX_Audio_SetVirtualClock(TRUE);
    std::filesystem::remove_all(dir_);
  }
  std::string dir_;
};

}  // namespace

TEST_F(EngineIdleTest, APlayedMixerWithPausedSourcesLetsTheEngineSleepUntilAStart) {
  ASSERT_TRUE(BASS_Init(0, kRate, 0, nullptr, nullptr));
  const std::string path = dir_ + "/tone.wav";
  writeIndexWav(path, kRate);
  HSTREAM mixer = BASS_Mixer_StreamCreate(kRate, 2, BASS_SAMPLE_FLOAT | BASS_MIXER_NONSTOP);
  HSTREAM src = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mixer, src, BASS_MIXER_PAUSE | BASS_MIXER_BUFFER));
  ASSERT_TRUE(BASS_ChannelPlay(mixer, FALSE));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Asleep: a wake or two at most over a whole second (it woke 200 times a
  // second before); the played mixer's position goes on with the clock.
  const QWORD before = BASS_ChannelGetPosition(mixer, BASS_POS_BYTE);
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_LE(engineWakeupsOver(std::chrono::milliseconds(1000)), 3);
  const double slept = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double moved = static_cast<double>(BASS_ChannelGetPosition(mixer, BASS_POS_BYTE) - before) / 8 / kRate;
  EXPECT_NEAR(moved, slept, 0.1);
  EXPECT_EQ(BASS_ChannelGetPosition(src, BASS_POS_BYTE), 0u);
  // An unpause wakes it: the source plays on in real time.
  ASSERT_NE(BASS_Mixer_ChannelFlags(src, 0, BASS_MIXER_PAUSE), static_cast<DWORD>(-1));
  // (A tenth of a second of it, within seconds on a busy machine.)
  for (int i = 0; i < 500 && BASS_ChannelGetPosition(src, BASS_POS_BYTE) <= 4800u * 8; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GT(BASS_ChannelGetPosition(src, BASS_POS_BYTE), 4800u * 8);
  EXPECT_GT(engineWakeupsOver(std::chrono::milliseconds(200)), 10);
  // A slide on a paused source still runs to its end.
  BASS_Mixer_ChannelFlags(src, BASS_MIXER_PAUSE, BASS_MIXER_PAUSE);
  ASSERT_TRUE(BASS_ChannelSlideAttribute(src, BASS_ATTRIB_VOL, 0.5f, 100));
  for (int i = 0; i < 200 && BASS_ChannelIsSliding(src, BASS_ATTRIB_VOL); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(BASS_ChannelIsSliding(src, BASS_ATTRIB_VOL));
  float vol = 0;
  EXPECT_TRUE(BASS_ChannelGetAttribute(src, BASS_ATTRIB_VOL, &vol));
  EXPECT_FLOAT_EQ(vol, 0.5f);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_LE(engineWakeupsOver(std::chrono::milliseconds(1000)), 3);
}

namespace {
// The file holds two starts of an index file (the frames holding its first
// frame) as far apart as they were played, apart seconds. Each start lands
// on the engine's next block, which a busy machine can delay by a good part
// of a second.
void expectTwoStartsApart(const tyWav& w, double apart) {
  std::vector<int64_t> starts;
  for (int64_t f = 0; f < w.frames(); ++f)
    if (indexOf(w.at(f, 0)) == 0) starts.push_back(f);
  ASSERT_EQ(starts.size(), 2u);
  const double heardApart = static_cast<double>(starts[1] - starts[0]) / w.rate;
  EXPECT_GT(heardApart, apart - 0.5);
  EXPECT_LT(heardApart, apart + 0.5);
}
}  // namespace

// The WAV-file output keeps its timeline across a sleep: the silence of the
// time slept is in the file, and a sound played after it lands where the
// clock says.
TEST_F(AudioFileTest, TheWavFileHoldsTheSilenceOfTheTimeTheEngineSlept) {
  openDevice();
  JIX_Audio_SetVirtualClock(FALSE);
  writeIndexWav(file("short.wav"), kRate / 10);  // 100 ms
  HSTREAM a = BASS_StreamCreateFile(FALSE, file("short.wav").c_str(), 0, 0, BASS_SAMPLE_FLOAT);
  ASSERT_NE(a, 0u);
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(BASS_ChannelPlay(a, FALSE));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const double apart = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ASSERT_TRUE(BASS_ChannelPlay(a, TRUE));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  tyWav w = finish();
  JIX_Audio_SetVirtualClock(TRUE);
  // A sleep left out of the file would put the second start 1.4 s early.
  expectTwoStartsApart(w, apart);
}

namespace {
// A mixtime sync that holds the engine thread, as a stall of the machine
// would: the render waits in it.
void stallingSync(HSYNC, DWORD, DWORD, void* user) {
  std::this_thread::sleep_for(std::chrono::milliseconds(*static_cast<int*>(user)));
}
}  // namespace

// The WAV-file output keeps its timeline through a stall of the engine too:
// the frames due while it stood still are silence in the file, where before
// all but the last 20 ms of them were left out, so that a sound played after
// it lands where the clock says.
TEST_F(AudioFileTest, TheWavFileHoldsTheSilenceOfAStallOfTheEngine) {
  openDevice();
  JIX_Audio_SetVirtualClock(FALSE);
  writeIndexWav(file("short.wav"), kRate / 10);  // 100 ms
  HSTREAM a = BASS_StreamCreateFile(FALSE, file("short.wav").c_str(), 0, 0, BASS_SAMPLE_FLOAT);
  HSTREAM b = BASS_StreamCreateFile(FALSE, file("short.wav").c_str(), 0, 0, BASS_SAMPLE_FLOAT);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  static int nStallMs = 1500;
  ASSERT_NE(BASS_ChannelSetSync(a, BASS_SYNC_POS | BASS_SYNC_MIXTIME, 480 * 8, stallingSync, &nStallMs), 0u);
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(BASS_ChannelPlay(a, FALSE));
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));
  const double apart = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ASSERT_TRUE(BASS_ChannelPlay(b, FALSE));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  tyWav w = finish();
  JIX_Audio_SetVirtualClock(TRUE);
  // A stall left out would put the second start 1.5 s early.
  expectTwoStartsApart(w, apart);
}

// The WAV-file output keeps the wall clock's time from its opening to its
// closing, as a Stop All and a reopening of the outputs use it: a start of
// the started device (which a Stop All makes) leaves the silence of the
// rest before it in the file, where it was dropped and every later sound
// came early; the device closed and opened again goes on in the same file,
// the time it was closed in silence, where it began a new file; and the
// file ends when it closes, not at its last sound. Each sound lands where
// the wall clock says, within the half second a busy machine's start may
// take.
TEST_F(AudioFileTest, TheWavFileKeepsWallTimeThroughAStartAReopenAndItsClose) {
  writeIndexWav(file("short.wav"), kRate / 10);  // 100 ms
  JIX_Audio_SetVirtualClock(FALSE);
  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  openDevice();
  std::vector<double> played;  // seconds after the opening
  auto play = [&] {
    const HSTREAM h = BASS_StreamCreateFile(FALSE, file("short.wav").c_str(), 0, 0, BASS_SAMPLE_FLOAT);
    ASSERT_NE(h, 0u);
    played.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    ASSERT_TRUE(BASS_ChannelPlay(h, FALSE));
  };
  auto rest = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  play();
  rest(1500);
  ASSERT_TRUE(BASS_Start());  // the device runs already
  play();
  rest(1500);
  BASS_SetDevice(1);
  ASSERT_TRUE(BASS_Free());
  rest(1500);
  ASSERT_TRUE(BASS_Init(1, kRate, 0, nullptr, nullptr));
  play();
  rest(1500);
  const tyWav w = finish();
  const double span = std::chrono::duration<double>(Clock::now() - t0).count();
  JIX_Audio_SetVirtualClock(TRUE);
  std::vector<double> heard;
  for (int64_t f = 0; f < w.frames(); ++f)
    if (indexOf(w.at(f, 0)) == 0) heard.push_back(static_cast<double>(f) / w.rate);
  ASSERT_EQ(heard.size(), played.size()) << "each sound in the one file";
  for (size_t i = 1; i < heard.size(); ++i)
    EXPECT_NEAR(heard[i] - heard[0], played[i] - played[0], 0.5) << "sound " << i << " against the first";
  EXPECT_NEAR(static_cast<double>(w.frames()) / w.rate, span, 0.5) << "the file's length against its span";
}
