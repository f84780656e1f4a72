// Sample-exact behaviour of the engine, heard through the WAV-file device on
// the virtual clock, with files whose samples encode their own frame index.
#include "AudioTestSupport.h"

#include <atomic>
#include <cmath>
#include <sstream>
#include <vector>

using namespace audiotest;

namespace {

constexpr DWORD kItemAdd = BASS_MIXER_NORAMPIN;

// The first output frame (from `from`) whose channel ch is not silent.
int64_t firstSound(const tyWav& w, int ch, int64_t from = 0) {
  for (int64_t i = from; i < w.frames(); ++i)
    if (w.at(i, ch) != 0.0f) return i;
  return -1;
}

// Checks that output frames [from, from+count) hold file frames start.. in
// order, on both channels.
void expectRun(const tyWav& w, int64_t from, int64_t count, int64_t start, int64_t base = 0, int ch0 = 0) {
  ASSERT_GE(w.frames(), from + count);
  for (int64_t i = 0; i < count; ++i) {
    ASSERT_EQ(indexOf(w.at(from + i, ch0), base), start + i) << "output frame " << from + i;
    ASSERT_EQ(indexOf(-w.at(from + i, ch0 + 1), base), start + i) << "output frame " << from + i;
  }
}

HSTREAM openDecode(const std::string& path, DWORD extra = 0) {
  HSTREAM h = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT | extra);
  EXPECT_NE(h, 0u) << BASS_ErrorGetCode();
  return h;
}

HSTREAM playedMixer(DWORD flags = 0, int chans = 2) {
  HSTREAM m = BASS_Mixer_StreamCreate(kRate, chans, BASS_SAMPLE_FLOAT | BASS_MIXER_NONSTOP | flags);
  EXPECT_NE(m, 0u) << BASS_ErrorGetCode();
  EXPECT_TRUE(BASS_ChannelPlay(m, FALSE));
  return m;
}

}  // namespace

TEST_F(AudioFileTest, DirectStreamStartsAtTheGivenPosition) {
  writeIndexWav(file("a.wav"), 10000);
  openDevice();
  HSTREAM h = BASS_StreamCreateFile(FALSE, file("a.wav").c_str(), 0, 0, BASS_SAMPLE_FLOAT);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(BASS_ChannelGetLength(h, BASS_POS_BYTE), 10000u * 8);
  ASSERT_TRUE(BASS_ChannelSetPosition(h, 1234 * 8, BASS_POS_BYTE));
  JIX_Audio_Render(100);  // silence before the play call
  ASSERT_TRUE(BASS_ChannelPlay(h, FALSE));
  JIX_Audio_Render(3000);
  EXPECT_EQ(BASS_ChannelGetPosition(h, BASS_POS_BYTE), (1234u + 3000u) * 8);
  tyWav w = finish();
  ASSERT_EQ(w.frames(), 3100);
  EXPECT_EQ(firstSound(w, 0), 100);
  expectRun(w, 100, 3000, 1234);
}

TEST_F(AudioFileTest, MixerSourceStartsAtPositionAndSeeksExactly) {
  writeIndexWav(file("a.wav"), 50000);
  openDevice();
  HSTREAM m = playedMixer();
  HSTREAM s = openDecode(file("a.wav"));
  ASSERT_TRUE(BASS_ChannelSetPosition(s, 20000 * 8, BASS_POS_BYTE));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m, s, kItemAdd));
  JIX_Audio_Render(1000);
  // A backward seek in the middle of play, at a frame that is not on a block edge.
  ASSERT_TRUE(BASS_Mixer_ChannelSetPosition(s, 777 * 8, BASS_POS_BYTE));
  JIX_Audio_Render(1000);
  tyWav w = finish();
  expectRun(w, 0, 1000, 20000);
  expectRun(w, 1000, 1000, 777);
}

TEST_F(AudioFileTest, SourcesOnTwoMixersUnpausedTogetherStartOnTheSameSample) {
  writeIndexWav(file("a.wav"), 5000);
  writeIndexWav(file("b.wav"), 5000, 2, 100000);
  openDevice(4);
  HSTREAM m1 = playedMixer(BASS_SPEAKER_FRONT);
  HSTREAM m2 = playedMixer(BASS_SPEAKER_REAR);
  HSTREAM a = openDecode(file("a.wav"));
  HSTREAM b = openDecode(file("b.wav"));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m1, a, kItemAdd | BASS_MIXER_PAUSE));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m2, b, kItemAdd | BASS_MIXER_PAUSE));
  JIX_Audio_Render(333);
  ASSERT_TRUE(BASS_ChannelLock(m1, TRUE));
  ASSERT_TRUE(BASS_ChannelLock(m2, TRUE));
  EXPECT_EQ(BASS_Mixer_ChannelFlags(a, 0, BASS_MIXER_PAUSE) & BASS_MIXER_PAUSE, 0u);
  EXPECT_EQ(BASS_Mixer_ChannelFlags(b, 0, BASS_MIXER_PAUSE) & BASS_MIXER_PAUSE, 0u);
  ASSERT_TRUE(BASS_ChannelLock(m2, FALSE));
  ASSERT_TRUE(BASS_ChannelLock(m1, FALSE));
  JIX_Audio_Render(1000);
  tyWav w = finish();
  ASSERT_EQ(w.chans, 4);
  EXPECT_EQ(firstSound(w, 0), 333);
  EXPECT_EQ(firstSound(w, 2), 333);
  expectRun(w, 333, 1000, 0, 0, 0);
  expectRun(w, 333, 1000, 0, 100000, 2);
}

namespace {
struct tyLoop {
  HSTREAM source;
  int64_t startFrame;
  std::atomic<int> passes{0};
};
void loopEnd(HSYNC, DWORD, DWORD, void* user) {
  auto* l = static_cast<tyLoop*>(user);
  ++l->passes;
  BASS_ChannelSetPosition(l->source, static_cast<QWORD>(l->startFrame) * 8, BASS_POS_BYTE);
}
}  // namespace

TEST_F(AudioFileTest, MixtimeLoopJoinsWithoutARepeatedOrLostSample) {
  writeIndexWav(file("a.wav"), 20000);
  openDevice();
  HSTREAM m = playedMixer();
  HSTREAM s = openDecode(file("a.wav"));
  tyLoop loop{s, 1000};
  // Loop 1000..1999: the sync sits at the first frame after the loop.
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m, s, kItemAdd));
  ASSERT_NE(BASS_Mixer_ChannelSetSync(s, BASS_SYNC_POS | BASS_SYNC_MIXTIME, 2000 * 8, loopEnd, &loop), 0u);
  JIX_Audio_Render(4500);
  EXPECT_EQ(loop.passes.load(), 3);
  tyWav w = finish();
  expectRun(w, 0, 2000, 0);
  expectRun(w, 2000, 1000, 1000);
  expectRun(w, 3000, 1000, 1000);
  expectRun(w, 4000, 500, 1000);
}

namespace {
void countPass(HSYNC, DWORD, DWORD, void* user) { ++*static_cast<std::atomic<int>*>(user); }
}  // namespace

// A reader of the position between two renders must never see the channel
// standing at a sync that has not yet fired.
TEST_F(AudioFileTest, ASyncWhereARenderEndsHasFiredWhenTheRenderReturns) {
  writeIndexWav(file("a.wav"), 20000);
  openDevice();
  HSTREAM m = playedMixer();
  HSTREAM s = openDecode(file("a.wav"));
  std::atomic<int> fired{0};
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m, s, kItemAdd));
  ASSERT_NE(BASS_Mixer_ChannelSetSync(s, BASS_SYNC_POS | BASS_SYNC_MIXTIME, 2000 * 8, countPass, &fired), 0u);
  JIX_Audio_Render(2000);
  EXPECT_EQ(BASS_Mixer_ChannelGetPosition(s, BASS_POS_BYTE), 2000u * 8);
  EXPECT_EQ(fired.load(), 1);
  JIX_Audio_Render(500);
  EXPECT_EQ(fired.load(), 1) << "fired again at the next render";
  tyWav w = finish();
  expectRun(w, 0, 2500, 0);
}

// A file whose last frame is the last of a render has ended when the render
// returns, and its END sync has fired on that frame: a reader between two
// renders (the control thread's pass) finds it ended then, not a render
// later. The same for a mixer source, a stream played on the device and a
// split of a source in a mixer.
enum tyEndHow { END_IN_MIXER, END_PLAYED, END_SPLIT };
class EndWhereARenderEnds : public AudioFileTest, public ::testing::WithParamInterface<tyEndHow> {};

TEST_P(EndWhereARenderEnds, HasFiredWhenTheRenderReturns) {
  writeIndexWav(file("a.wav"), 2000);
  openDevice();
  HSTREAM h = 0;
  if (GetParam() == END_PLAYED) {
    h = BASS_StreamCreateFile(FALSE, file("a.wav").c_str(), 0, 0, BASS_SAMPLE_FLOAT);
    ASSERT_TRUE(BASS_ChannelPlay(h, FALSE));
  } else {
    HSTREAM m = playedMixer();
    h = openDecode(file("a.wav"));
    if (GetParam() == END_SPLIT) h = BASS_Split_StreamCreate(h, BASS_STREAM_DECODE, nullptr);
    ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m, h, kItemAdd));
  }
  std::atomic<int> fired{0};
  ASSERT_NE(BASS_ChannelSetSync(h, BASS_SYNC_END | BASS_SYNC_MIXTIME, 0, countPass, &fired), 0u);
  JIX_Audio_Render(1000);
  EXPECT_EQ(fired.load(), 0);
  JIX_Audio_Render(1000);
  EXPECT_EQ(fired.load(), 1) << "on the file's last frame";
  EXPECT_EQ(BASS_ChannelIsActive(h), BASS_ACTIVE_STOPPED);
  JIX_Audio_Render(500);
  EXPECT_EQ(fired.load(), 1) << "once";
  tyWav w = finish();
  expectRun(w, 0, 2000, 0);
  EXPECT_EQ(firstSound(w, 0, 2000), -1);
}

std::string endHowName(const ::testing::TestParamInfo<tyEndHow>& info) {
  static const char* const kNames[] = {"MixerSource", "Played", "SplitInAMixer"};
  return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Channels, EndWhereARenderEnds, ::testing::Values(END_IN_MIXER, END_PLAYED, END_SPLIT),
                         endHowName);

TEST_F(AudioFileTest, LoopFlagWrapsAPlayedStreamSeamlessly) {
  writeIndexWav(file("a.wav"), 700);
  writeIndexWav(file("tiny.wav"), 10, 2, 100000);  // many wraps in one block
  openDevice(4);
  HSTREAM h = BASS_StreamCreateFile(FALSE, file("a.wav").c_str(), 0, 0,
                                    BASS_SAMPLE_FLOAT | BASS_SAMPLE_LOOP | BASS_SPEAKER_FRONT);
  HSTREAM t = BASS_StreamCreateFile(FALSE, file("tiny.wav").c_str(), 0, 0,
                                    BASS_SAMPLE_FLOAT | BASS_SAMPLE_LOOP | BASS_SPEAKER_REAR);
  ASSERT_NE(h, 0u);
  ASSERT_NE(t, 0u);
  ASSERT_TRUE(BASS_ChannelPlay(h, FALSE));
  ASSERT_TRUE(BASS_ChannelPlay(t, FALSE));
  JIX_Audio_Render(1600);
  tyWav w = finish();
  expectRun(w, 0, 700, 0);
  expectRun(w, 700, 700, 0);
  expectRun(w, 1400, 200, 0);
  for (int64_t i = 0; i < 1600; ++i) ASSERT_EQ(indexOf(w.at(i, 2), 100000), i % 10) << i;
}

namespace {
struct tyGapless {
  HSTREAM mixer, next;
  std::atomic<int> ends{0};
};
void gaplessEnd(HSYNC, DWORD, DWORD, void* user) {
  auto* g = static_cast<tyGapless*>(user);
  if (g->ends++ == 0) BASS_Mixer_StreamAddChannel(g->mixer, g->next, BASS_MIXER_NORAMPIN);
}
}  // namespace

TEST_F(AudioFileTest, GaplessSequenceJoinsAtTheVerySample) {
  writeIndexWav(file("a.wav"), 1500);
  writeIndexWav(file("b.wav"), 1000, 2, 100000);
  openDevice();
  HSTREAM m = playedMixer(BASS_MIXER_END);
  HSTREAM a = openDecode(file("a.wav"));
  HSTREAM b = openDecode(file("b.wav"));
  tyGapless g{m, b};
  ASSERT_NE(BASS_ChannelSetSync(m, BASS_SYNC_END | BASS_SYNC_MIXTIME, 0, gaplessEnd, &g), 0u);
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m, a, 0));
  JIX_Audio_Render(3000);
  EXPECT_EQ(g.ends.load(), 2);
  EXPECT_EQ(BASS_ChannelIsActive(m), BASS_ACTIVE_STOPPED);
  tyWav w = finish();
  // The first source, added without NORAMPIN at its file's first frame, is
  // not ramped in: every frame is checked, the join too.
  expectRun(w, 0, 1500, 0);
  expectRun(w, 1500, 1000, 0, 100000);
  EXPECT_EQ(firstSound(w, 0, 2500), -1);
}

namespace {
struct tyJoinLevels {
  HSTREAM stream, next;
  HSTREAM splits[2];
  float levels[2];
};
void joinAtLevels(HSYNC, DWORD, DWORD, void* user) {
  auto* j = static_cast<tyJoinLevels*>(user);
  if (!BASS_Mixer_StreamAddChannel(j->stream, j->next, BASS_MIXER_NORAMPIN)) return;
  BASS_ChannelSetPosition(j->stream, 0, BASS_POS_BYTE);
  for (int i = 0; i < 2; ++i) BASS_ChannelSetAttribute(j->splits[i], BASS_ATTRIB_VOL, j->levels[i]);
}
}  // namespace

// A decoding stream that ends with its sources feeds two mixers through a
// split each; its end sync adds the next file and sets each split's volume.
// Each output takes its volume on the frame where the join reaches it, not
// at the start of the block it falls in, wherever the blocks end.
TEST_F(AudioFileTest, VolumesSetAtAJoinOnTheSplitsOfAStreamTakeEffectOnTheJoinsFrame) {
  writeIndexWav(file("a.wav"), 1000);
  writeIndexWav(file("b.wav"), 1500, 2, 100000);
  openDevice(4);
  HSTREAM m1 = playedMixer(BASS_SPEAKER_FRONT);
  HSTREAM m2 = playedMixer(BASS_SPEAKER_REAR);
  HSTREAM stream = BASS_Mixer_StreamCreate(kRate, 2, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT | BASS_MIXER_END);
  ASSERT_NE(stream, 0u);
  tyJoinLevels j{stream, openDecode(file("b.wav")), {}, {0.5f, 0.25f}};
  for (int i = 0; i < 2; ++i) {
    j.splits[i] = BASS_Split_StreamCreate(stream, BASS_STREAM_DECODE, nullptr);
    ASSERT_NE(j.splits[i], 0u);
  }
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m1, j.splits[0], kItemAdd));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m2, j.splits[1], kItemAdd));
  ASSERT_NE(BASS_ChannelSetSync(stream, BASS_SYNC_END | BASS_SYNC_MIXTIME, 0, joinAtLevels, &j), 0u);
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(stream, openDecode(file("a.wav")), kItemAdd));
  for (int i = 0; i < 9; ++i) JIX_Audio_Render(333);
  tyWav w = finish();
  ASSERT_GE(w.frames(), 2600);
  for (int64_t f = 0; f < 1000; ++f)
    for (int ch : {0, 2}) ASSERT_EQ(indexOf(w.at(f, ch)), f) << "output frame " << f << ", channel " << ch;
  for (int64_t f = 1000; f < 2500; ++f) {
    ASSERT_EQ(indexOf(w.at(f, 0) / 0.5f, 100000), f - 1000) << "output frame " << f;
    ASSERT_EQ(indexOf(w.at(f, 2) / 0.25f, 100000), f - 1000) << "output frame " << f;
  }
  EXPECT_EQ(firstSound(w, 0, 2500), -1);
}

TEST_F(AudioFileTest, VolumeSlideFollowsItsLineAndEndsOnItsValue) {
  writeConstWav(file("c.wav"), 48000, 0.5f);
  openDevice();
  HSTREAM m = playedMixer();
  HSTREAM s = openDecode(file("c.wav"));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m, s, kItemAdd));
  JIX_Audio_Render(100);
  ASSERT_TRUE(BASS_ChannelSlideAttribute(s, BASS_ATTRIB_VOL, 0.2f, 100));  // 4800 frames
  EXPECT_TRUE(BASS_ChannelIsSliding(s, BASS_ATTRIB_VOL));
  JIX_Audio_Render(2400);
  float mid = 0;
  ASSERT_TRUE(BASS_ChannelGetAttribute(s, BASS_ATTRIB_VOL, &mid));
  EXPECT_NEAR(mid, 0.6f, 1e-5);
  JIX_Audio_Render(2400 + 1000);
  EXPECT_FALSE(BASS_ChannelIsSliding(s, BASS_ATTRIB_VOL));
  float end = 0;
  ASSERT_TRUE(BASS_ChannelGetAttribute(s, BASS_ATTRIB_VOL, &end));
  EXPECT_FLOAT_EQ(end, 0.2f);
  tyWav w = finish();
  for (int64_t i : {0, 50, 99}) EXPECT_FLOAT_EQ(w.at(i, 0), 0.5f);
  for (int64_t k : {0, 1, 1000, 2399, 2400, 4000, 4799}) {
    float gain = 1.0f + (0.2f - 1.0f) * static_cast<float>(k) / 4800.0f;
    EXPECT_NEAR(w.at(100 + k, 0), 0.5f * gain, 1e-6) << "slide frame " << k;
    EXPECT_NEAR(w.at(100 + k, 1), 0.5f * gain, 1e-6);
  }
  for (int64_t i = 100 + 4800; i < w.frames(); i += 97) EXPECT_FLOAT_EQ(w.at(i, 0), 0.1f);
}

// Volume and balance sliding at once, across block boundaries: each side
// follows its own line to the frame, and both stay put once the slides end.
TEST_F(AudioFileTest, VolumeAndBalanceSlidesTogetherFollowTheirLinesAcrossBlocks) {
  writeConstWav(file("c.wav"), 48000, 0.5f);
  openDevice();
  HSTREAM m = playedMixer();
  HSTREAM s = openDecode(file("c.wav"));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m, s, kItemAdd));
  JIX_Audio_Render(37);
  ASSERT_TRUE(BASS_ChannelSlideAttribute(s, BASS_ATTRIB_VOL, 0.25f, 100));  // 4800 frames
  ASSERT_TRUE(BASS_ChannelSlideAttribute(s, BASS_ATTRIB_PAN, -1.0f, 50));   // 2400 frames
  JIX_Audio_Render(6000);
  tyWav w = finish();
  for (int64_t k : {0, 1, 218, 219, 255, 256, 475, 2399, 2400, 2401, 4799, 4800, 5000}) {
    const float vol = k >= 4800 ? 0.25f : 1.0f + (0.25f - 1.0f) * static_cast<float>(k) / 4800.0f;
    const float pan = k >= 2400 ? -1.0f : -1.0f * static_cast<float>(k) / 2400.0f;
    EXPECT_NEAR(w.at(37 + k, 0), 0.5f * vol, 1e-6) << "frame " << k;
    EXPECT_NEAR(w.at(37 + k, 1), 0.5f * vol * (1.0f + pan), 1e-6) << "frame " << k;
  }
}

TEST_F(AudioFileTest, SlideToNegativeVolumeStopsTheChannelWhenItEnds) {
  writeConstWav(file("c.wav"), 48000, 0.5f);
  openDevice();
  HSTREAM m = playedMixer();
  HSTREAM s = openDecode(file("c.wav"));
  HSTREAM d = BASS_StreamCreateFile(FALSE, file("c.wav").c_str(), 0, 0, BASS_SAMPLE_FLOAT);
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m, s, kItemAdd));
  ASSERT_TRUE(BASS_ChannelPlay(d, FALSE));
  ASSERT_TRUE(BASS_ChannelSlideAttribute(s, BASS_ATTRIB_VOL, -1.0f, 20));  // 960 frames
  ASSERT_TRUE(BASS_ChannelSlideAttribute(d, BASS_ATTRIB_VOL, -1.0f, 100));  // 4800 frames
  JIX_Audio_Render(959);
  EXPECT_EQ(BASS_ChannelIsActive(s), BASS_ACTIVE_PLAYING);
  JIX_Audio_Render(2);
  EXPECT_EQ(BASS_ChannelIsActive(s), BASS_ACTIVE_STOPPED);
  EXPECT_EQ(BASS_ChannelIsActive(d), BASS_ACTIVE_PLAYING);
  JIX_Audio_Render(4800);
  EXPECT_EQ(BASS_ChannelIsActive(d), BASS_ACTIVE_STOPPED);
  tyWav w = finish();
  EXPECT_NEAR(w.at(480, 0), 0.5f * 0.5f + 0.5f * 0.9f, 1e-6);
  EXPECT_EQ(firstSound(w, 0, 4800), -1);
}

TEST_F(AudioFileTest, PauseAndResumeLoseNoSample) {
  writeIndexWav(file("a.wav"), 20000);
  writeIndexWav(file("b.wav"), 20000, 2, 100000);
  openDevice(4);
  // A mixer source paused by its flag, and a stream played on its own.
  HSTREAM m = playedMixer(BASS_SPEAKER_FRONT);
  HSTREAM s = openDecode(file("a.wav"));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m, s, kItemAdd));
  HSTREAM d = BASS_StreamCreateFile(FALSE, file("b.wav").c_str(), 0, 0, BASS_SAMPLE_FLOAT | BASS_SPEAKER_REAR);
  ASSERT_TRUE(BASS_ChannelPlay(d, FALSE));
  JIX_Audio_Render(1001);
  BASS_Mixer_ChannelFlags(s, BASS_MIXER_PAUSE, BASS_MIXER_PAUSE);
  ASSERT_TRUE(BASS_ChannelPause(d));
  EXPECT_EQ(BASS_ChannelIsActive(s), BASS_ACTIVE_PLAYING);  // paused in its mixer, still active
  EXPECT_EQ(BASS_ChannelIsActive(d), BASS_ACTIVE_PAUSED);
  JIX_Audio_Render(500);
  EXPECT_EQ(BASS_Mixer_ChannelGetPosition(s, BASS_POS_BYTE), 1001u * 8);
  BASS_Mixer_ChannelFlags(s, 0, BASS_MIXER_PAUSE);
  ASSERT_TRUE(BASS_ChannelPlay(d, FALSE));
  JIX_Audio_Render(1000);
  tyWav w = finish();
  expectRun(w, 0, 1001, 0, 0, 0);
  expectRun(w, 0, 1001, 0, 100000, 2);
  EXPECT_EQ(firstSound(w, 0, 1001), 1501);
  EXPECT_EQ(firstSound(w, 2, 1001), 1501);
  expectRun(w, 1501, 1000, 1001, 0, 0);
  expectRun(w, 1501, 1000, 1001, 100000, 2);
}

// A Go on a played mixer: pause the mixer, unpause a waiting source, play
// the mixer again. The source already playing loses no sample and the new
// one starts on the frame where the mixer resumed.
// A decoding mixer, as an output's procedure pulls it, with a source the
// program has added paused: what the source reports follows its slide while
// it is left out of the blocks, stands still otherwise, and it starts from
// its first frame at the level slid to.
TEST_F(AudioFileTest, ASourcePausedInAPulledMixerReportsItsSlideAndStandsStill) {
  writeIndexWav(file("a.wav"), 20000);
  openDevice();
  HSTREAM m = BASS_Mixer_StreamCreate(kRate, 2, BASS_STREAM_DECODE | BASS_MIXER_NONSTOP | BASS_SAMPLE_FLOAT);
  HSTREAM s = openDecode(file("a.wav"));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m, s, kItemAdd | BASS_MIXER_BUFFER | BASS_MIXER_PAUSE));
  std::vector<float> block(2 * 480);
  const auto pull = [&](int blocks) {
    for (int i = 0; i < blocks; ++i)
      ASSERT_EQ(BASS_ChannelGetData(m, block.data(), static_cast<DWORD>(block.size() * sizeof(float))),
                block.size() * sizeof(float));
  };
  pull(5);
  ASSERT_TRUE(BASS_ChannelSlideAttribute(s, BASS_ATTRIB_VOL, 0.5f, 100));  // 4800 frames
  pull(5);
  float vol = 0;
  ASSERT_TRUE(BASS_ChannelGetAttribute(s, BASS_ATTRIB_VOL, &vol));
  EXPECT_NEAR(vol, 0.75f, 0.01f) << "half way through its slide";
  EXPECT_TRUE(BASS_ChannelIsSliding(s, BASS_ATTRIB_VOL));
  pull(6);
  ASSERT_TRUE(BASS_ChannelGetAttribute(s, BASS_ATTRIB_VOL, &vol));
  EXPECT_FLOAT_EQ(vol, 0.5f);
  EXPECT_FALSE(BASS_ChannelIsSliding(s, BASS_ATTRIB_VOL));
  EXPECT_EQ(BASS_Mixer_ChannelGetPosition(s, BASS_POS_BYTE), 0u);
  EXPECT_EQ(BASS_ChannelIsActive(s), BASS_ACTIVE_PLAYING);  // paused in its mixer, still active
  BASS_Mixer_ChannelFlags(s, 0, BASS_MIXER_PAUSE);
  pull(1);
  for (int i = 0; i < 480; ++i) ASSERT_FLOAT_EQ(block[2 * i], 0.5f * indexValue(i)) << "frame " << i;
  EXPECT_EQ(BASS_Mixer_ChannelGetPosition(s, BASS_POS_BYTE), 480u * 8);
}

TEST_F(AudioFileTest, PausedMixerResumesWithoutAGap) {
  writeIndexWav(file("a.wav"), 20000);
  writeIndexWav(file("b.wav"), 20000, 2, 100000);
  openDevice(4);
  HSTREAM m = playedMixer(0, 4);
  HSTREAM a = openDecode(file("a.wav"));
  HSTREAM b = openDecode(file("b.wav"));
  const float toFront[8] = {1, 0, 0, 1, 0, 0, 0, 0}, toRear[8] = {0, 0, 0, 0, 1, 0, 0, 1};
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m, a, kItemAdd | BASS_MIXER_MATRIX));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m, b, kItemAdd | BASS_MIXER_MATRIX | BASS_MIXER_PAUSE));
  ASSERT_TRUE(BASS_Mixer_ChannelSetMatrix(a, toFront));
  ASSERT_TRUE(BASS_Mixer_ChannelSetMatrix(b, toRear));
  JIX_Audio_Render(700);
  ASSERT_TRUE(BASS_ChannelPause(m));
  EXPECT_EQ(BASS_ChannelIsActive(m), BASS_ACTIVE_PAUSED);
  BASS_Mixer_ChannelFlags(b, 0, BASS_MIXER_PAUSE);
  ASSERT_TRUE(BASS_ChannelPlay(m, FALSE));
  JIX_Audio_Render(300);
  ASSERT_TRUE(BASS_ChannelPause(m));
  JIX_Audio_Render(200);  // paused: silence, and the sources hold
  EXPECT_EQ(BASS_Mixer_ChannelGetPosition(a, BASS_POS_BYTE), 1000u * 8);
  ASSERT_TRUE(BASS_ChannelPlay(m, FALSE));
  JIX_Audio_Render(300);
  tyWav w = finish();
  ASSERT_EQ(w.chans, 4);
  expectRun(w, 0, 1000, 0, 0, 0);
  EXPECT_EQ(firstSound(w, 2), 700);
  expectRun(w, 700, 300, 0, 100000, 2);
  EXPECT_EQ(firstSound(w, 0, 1000), 1200);
  EXPECT_EQ(firstSound(w, 2, 1000), 1200);
  expectRun(w, 1200, 300, 1000, 0, 0);
  expectRun(w, 1200, 300, 300, 100000, 2);
}

namespace {
struct tySyncProbe {
  HSTREAM chan;
  std::atomic<int> fired{0};
  std::atomic<int64_t> posAtFire{-1};
};
void silenceAtSync(HSYNC, DWORD channel, DWORD, void* user) {
  auto* p = static_cast<tySyncProbe*>(user);
  ++p->fired;
  p->posAtFire = static_cast<int64_t>(BASS_ChannelGetPosition(channel, BASS_POS_BYTE) / 8);
  BASS_ChannelSetAttribute(channel, BASS_ATTRIB_VOL, 0.0f);
}
void countSync(HSYNC, DWORD channel, DWORD, void* user) {
  auto* p = static_cast<tySyncProbe*>(user);
  ++p->fired;
  p->posAtFire = static_cast<int64_t>(BASS_ChannelGetPosition(channel, BASS_POS_BYTE) / 8);
}
}  // namespace

TEST_F(AudioFileTest, PositionAndEndSyncsFireAtTheirFrames) {
  writeIndexWav(file("a.wav"), 3000);
  openDevice();
  HSTREAM m = playedMixer();
  HSTREAM s = openDecode(file("a.wav"));
  tySyncProbe pos{s}, end{s}, later{s};
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m, s, kItemAdd));
  ASSERT_NE(BASS_Mixer_ChannelSetSync(s, BASS_SYNC_POS | BASS_SYNC_MIXTIME, 1777 * 8, silenceAtSync, &pos), 0u);
  ASSERT_NE(BASS_Mixer_ChannelSetSync(s, BASS_SYNC_END | BASS_SYNC_MIXTIME, 0, countSync, &end), 0u);
  // Without MIXTIME: run after the frame is rendered, not inside the render.
  ASSERT_NE(BASS_ChannelSetSync(s, BASS_SYNC_POS, 2500 * 8, countSync, &later), 0u);
  JIX_Audio_Render(2000);
  EXPECT_EQ(pos.fired.load(), 1);
  EXPECT_EQ(pos.posAtFire.load(), 1777);
  EXPECT_EQ(later.fired.load(), 0);
  JIX_Audio_Render(2000);
  EXPECT_EQ(later.fired.load(), 1);
  EXPECT_EQ(end.fired.load(), 1);
  EXPECT_EQ(end.posAtFire.load(), 3000);
  EXPECT_EQ(BASS_ChannelIsActive(s), BASS_ACTIVE_STOPPED);
  // A seek back before a position sync arms it again.
  ASSERT_TRUE(BASS_ChannelSetPosition(s, 1700 * 8, BASS_POS_BYTE));
  EXPECT_EQ(BASS_ChannelIsActive(s), BASS_ACTIVE_PLAYING);
  JIX_Audio_Render(200);
  EXPECT_EQ(pos.fired.load(), 2);
  tyWav w = finish();
  expectRun(w, 0, 1777, 0);
  EXPECT_EQ(firstSound(w, 0, 1777), -1);
}

TEST_F(AudioFileTest, OneTimeSyncRemovesItselfAndRemovalAnswersOnce) {
  writeIndexWav(file("a.wav"), 3000);
  openDevice();
  HSTREAM m = playedMixer();
  HSTREAM s = openDecode(file("a.wav"));
  tySyncProbe once{s}, kept{s};
  HSYNC h1 = BASS_ChannelSetSync(s, BASS_SYNC_POS | BASS_SYNC_MIXTIME | BASS_SYNC_ONETIME, 100 * 8, countSync, &once);
  HSYNC h2 = BASS_ChannelSetSync(s, BASS_SYNC_POS | BASS_SYNC_MIXTIME, 200 * 8, countSync, &kept);
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m, s, kItemAdd));
  JIX_Audio_Render(300);
  EXPECT_FALSE(BASS_ChannelRemoveSync(s, h1));
  EXPECT_TRUE(BASS_Mixer_ChannelRemoveSync(s, h2));
  EXPECT_FALSE(BASS_ChannelRemoveSync(s, h2));
  BASS_ChannelSetPosition(s, 0, BASS_POS_BYTE);
  JIX_Audio_Render(300);
  EXPECT_EQ(once.fired.load(), 1);
  EXPECT_EQ(kept.fired.load(), 1);
}

// A mixtime sync that removes another sync, or frees its channel, at the
// frame where a non-mixtime sync was already due and queued for the sync
// thread: once the removal or free has returned, the queued one never runs.
struct tyRemover {
  HSYNC sync = 0;      // removed, when set
  bool freeChannel = false;
  std::atomic<int> answered{0};
};
void removeAtSync(HSYNC, DWORD channel, DWORD, void* user) {
  auto* r = static_cast<tyRemover*>(user);
  const BOOL done = r->freeChannel ? BASS_StreamFree(channel) : BASS_ChannelRemoveSync(channel, r->sync);
  if (done) ++r->answered;
}

TEST_F(AudioFileTest, SyncQueuedBeforeItsRemovalOrItsChannelsFreeNeverRuns) {
  writeIndexWav(file("a.wav"), 3000);
  for (const bool freeChannel : {false, true}) {
    SCOPED_TRACE(freeChannel ? "channel freed" : "sync removed");
    openDevice();
    HSTREAM m = playedMixer();
    HSTREAM s = openDecode(file("a.wav"));
    tySyncProbe queued{s}, before{s};
    tyRemover remover;
    remover.freeChannel = freeChannel;
    ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m, s, kItemAdd));
    // Set first, so it is due and queued before the remover runs at the same frame.
    remover.sync = BASS_ChannelSetSync(s, BASS_SYNC_POS, 100 * 8, countSync, &queued);
    ASSERT_NE(remover.sync, 0u);
    ASSERT_NE(BASS_ChannelSetSync(s, BASS_SYNC_POS, 50 * 8, countSync, &before), 0u);
    ASSERT_NE(BASS_ChannelSetSync(s, BASS_SYNC_POS | BASS_SYNC_MIXTIME, 100 * 8, removeAtSync, &remover), 0u);
    JIX_Audio_Render(300);
    EXPECT_EQ(remover.answered.load(), 1);
    // Another queued sync of the channel runs when only a sync was removed,
    // and not once the channel itself is freed.
    EXPECT_EQ(before.fired.load(), freeChannel ? 0 : 1);
    EXPECT_EQ(queued.fired.load(), 0);
    EXPECT_FALSE(BASS_ChannelRemoveSync(s, remover.sync));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    finish();
  }
}

struct tyRouteCase {
  const char* name;
  int sourceChans;
  DWORD addFlags;
  std::vector<float> matrix;  // empty: none
  float pan;
  float left, right;          // gains expected on a source value of 0.5
};
void PrintTo(const tyRouteCase& c, std::ostream* os) { *os << c.name; }

class RouteTest : public AudioFileTest, public ::testing::WithParamInterface<tyRouteCase> {};

TEST_P(RouteTest, MatrixAndPanPlaceTheSignal) {
  const tyRouteCase& rc = GetParam();
  writeConstWav(file("c.wav"), 4800, 0.5f, rc.sourceChans);
  openDevice();
  HSTREAM m = playedMixer();
  HSTREAM s = openDecode(file("c.wav"));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m, s, kItemAdd | rc.addFlags));
  if (!rc.matrix.empty()) {
    ASSERT_TRUE(BASS_Mixer_ChannelSetMatrix(s, rc.matrix.data()));
  }
  ASSERT_TRUE(BASS_ChannelSetAttribute(s, BASS_ATTRIB_PAN, rc.pan));
  JIX_Audio_Render(1000);
  tyWav w = finish();
  EXPECT_FLOAT_EQ(w.at(500, 0), 0.5f * rc.left);
  EXPECT_FLOAT_EQ(w.at(500, 1), 0.5f * rc.right);
}

INSTANTIATE_TEST_SUITE_P(
    Routing, RouteTest,
    ::testing::Values(tyRouteCase{"MonoToBoth", 1, 0, {}, 0.0f, 1.0f, 1.0f},
                      tyRouteCase{"MonoMatrixRightOnly", 1, BASS_MIXER_MATRIX, {0.0f, 1.0f}, 0.0f, 0.0f, 1.0f},
                      tyRouteCase{"StereoMatrixSwapHalf", 2, BASS_MIXER_MATRIX, {0.0f, 0.5f, 1.0f, 0.0f}, 0.0f,
                                  0.5f, 1.0f},
                      tyRouteCase{"PanLeftSilencesRight", 2, 0, {}, -1.0f, 1.0f, 0.0f},
                      tyRouteCase{"PanRightHalfScalesLeft", 2, 0, {}, 0.5f, 0.5f, 1.0f},
                      tyRouteCase{"FourChannelsDownmixed", 4, BASS_MIXER_DOWNMIX, {}, 0.0f, 1.0f, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioFileTest, SplitsOfOneSourceStayAlignedAndReset) {
  writeIndexWav(file("a.wav"), 20000);
  openDevice(4);
  HSTREAM src = openDecode(file("a.wav"));
  HSTREAM m1 = playedMixer(BASS_SPEAKER_FRONT);
  HSTREAM m2 = playedMixer(BASS_SPEAKER_REAR);
  HSTREAM s1 = BASS_Split_StreamCreate(src, BASS_STREAM_DECODE, nullptr);
  HSTREAM s2 = BASS_Split_StreamCreate(src, BASS_STREAM_DECODE, nullptr);
  ASSERT_NE(s1, 0u);
  ASSERT_NE(s2, 0u);
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m1, s1, kItemAdd));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m2, s2, kItemAdd));
  JIX_Audio_Render(1000);
  ASSERT_TRUE(BASS_ChannelSetPosition(src, 5000 * 8, BASS_POS_BYTE));
  ASSERT_TRUE(BASS_Split_StreamReset(s1));
  JIX_Audio_Render(1000);
  EXPECT_EQ(BASS_Split_StreamGetSource(s2), src);
  // The source takes its splits with it.
  ASSERT_TRUE(BASS_StreamFree(src));
  EXPECT_EQ(BASS_ChannelIsActive(s1), BASS_ACTIVE_STOPPED);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
  tyWav w = finish();
  expectRun(w, 0, 1000, 0, 0, 0);
  expectRun(w, 0, 1000, 0, 0, 2);
  expectRun(w, 1000, 1000, 5000, 0, 0);
  expectRun(w, 1000, 1000, 5000, 0, 2);
}

// A source made while the thread holds a mixer's lock (as a Go opens the
// files it starts with every mixer held) can be split at once, before the
// lock is let go: a file's stream, or a decoding mixer that plays it.
TEST_F(AudioFileTest, ASourceMadeUnderALockCanBeSplitAtOnce) {
  for (const bool bThroughMixer : {false, true}) {
    SCOPED_TRACE(bThroughMixer ? "a decoding mixer" : "a file's stream");
    writeIndexWav(file("a.wav"), 5000);
    openDevice();
    HSTREAM out = playedMixer();
    ASSERT_TRUE(BASS_ChannelLock(out, TRUE));
    HSTREAM src = openDecode(file("a.wav"));
    if (bThroughMixer) {
      const HSTREAM file = src;
      src = BASS_Mixer_StreamCreate(kRate, 2, BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE | BASS_MIXER_END);
      ASSERT_NE(src, 0u);
      ASSERT_TRUE(BASS_Mixer_StreamAddChannel(src, file, kItemAdd));
    }
    const HSTREAM split = BASS_Split_StreamCreate(src, BASS_STREAM_DECODE, nullptr);
    const int nError = BASS_ErrorGetCode();
    if (split != 0) {
      EXPECT_TRUE(BASS_Mixer_StreamAddChannel(out, split, kItemAdd));
    }
    ASSERT_TRUE(BASS_ChannelLock(out, FALSE));
    ASSERT_NE(split, 0u) << nError;
    JIX_Audio_Render(5000);
    tyWav w = finish();
    expectRun(w, 0, 5000, 0);
  }
}

TEST_F(AudioFileTest, LevelsAndFftDescribeWhatIsPlaying) {
  const int n = 48000;
  std::vector<float> sine(static_cast<size_t>(n) * 2);
  const double f = 1500.0;  // exactly bin 64 of a 2048-point transform at 48 kHz
  for (int i = 0; i < n; ++i) {
    float v = static_cast<float>(0.5 * std::sin(2 * M_PI * f * i / kRate));
    sine[2 * i] = v;
    sine[2 * i + 1] = v * 0.5f;
  }
  writeFloatWav(file("s.wav"), sine, 2);
  openDevice();
  HSTREAM m = playedMixer();
  HSTREAM s = openDecode(file("s.wav"));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m, s, kItemAdd | BASS_MIXER_BUFFER));
  JIX_Audio_Render(4096);
  DWORD level = BASS_ChannelGetLevel(m);
  EXPECT_NEAR(static_cast<double>(level & 0xFFFF), 16384, 60);
  EXPECT_NEAR(static_cast<double>(level >> 16), 8192, 60);
  float bins[1024];
  ASSERT_EQ(BASS_ChannelGetData(m, bins, BASS_DATA_FFT2048), 4096u);
  int peak = 0;
  for (int k = 1; k < 1024; ++k)
    if (bins[k] > bins[peak]) peak = k;
  EXPECT_EQ(peak, 64);
  EXPECT_NEAR(bins[64], 0.375, 0.02);  // the mean of 0.5 and 0.25
  EXPECT_LT(bins[200], 0.001);
  EXPECT_EQ(BASS_ChannelGetLevel(0x12345678), static_cast<DWORD>(-1));
}

namespace {
// One second of a steady 0.5 on the left and 0.25 on the right.
void writeSteadyWav(const std::string& path) {
  const int n = 48000;
  std::vector<float> steady(static_cast<size_t>(n) * 2);
  for (int i = 0; i < n; ++i) {
    steady[2 * i] = 0.5f;
    steady[2 * i + 1] = 0.25f;
  }
  writeFloatWav(path, steady, 2);
}
}  // namespace

// A file played straight from its image keeps its history as places in the
// image: its level is read from there, as the meters read it.
TEST_F(AudioFileTest, APlayedFileReadFromItsImageGivesItsLevel) {
  writeSteadyWav(file("steady.wav"));
  openDevice();
  const HSTREAM s = BASS_StreamCreateFile(FALSE, file("steady.wav").c_str(), 0, 0, BASS_SAMPLE_FLOAT);
  ASSERT_NE(s, 0u) << BASS_ErrorGetCode();
  ASSERT_TRUE(BASS_ChannelPlay(s, FALSE));
  JIX_Audio_Render(4096);
  const DWORD level = BASS_ChannelGetLevel(s);
  EXPECT_EQ(level & 0xFFFF, 16384u);
  EXPECT_EQ(level >> 16, 8192u);
}

namespace {
void halve(HDSP, DWORD, void* buffer, DWORD length, void*) {
  auto* f = static_cast<float*>(buffer);
  for (DWORD i = 0; i < length / 4; ++i) f[i] *= 0.5f;
}
}  // namespace

// A DSP set on a file made while the thread holds the engine's lock (as a
// Go opens its files with every mixer held): the level is read from what
// the DSP made of the file, as without the lock.
TEST_F(AudioFileTest, TheLevelOfAFileGivenADspUnderALockIsWhatTheDspMade) {
  writeSteadyWav(file("steady.wav"));
  openDevice();
  const HSTREAM held = playedMixer();
  ASSERT_TRUE(BASS_ChannelLock(held, TRUE));
  const HSTREAM s = BASS_StreamCreateFile(FALSE, file("steady.wav").c_str(), 0, 0, BASS_SAMPLE_FLOAT);
  const HDSP dsp = s ? BASS_ChannelSetDSP(s, halve, nullptr, 0) : 0;
  ASSERT_TRUE(BASS_ChannelLock(held, FALSE));
  ASSERT_NE(s, 0u);
  ASSERT_NE(dsp, 0u);
  ASSERT_TRUE(BASS_ChannelPlay(s, FALSE));
  JIX_Audio_Render(4096);
  const DWORD level = BASS_ChannelGetLevel(s);
  EXPECT_EQ(level & 0xFFFF, 8192u);
  EXPECT_EQ(level >> 16, 4096u);
}

TEST_F(AudioFileTest, LostDeviceTurnsInactiveAndTheEngineGoesOn) {
  writeIndexWav(file("a.wav"), 48000);
  openDevice();
  ASSERT_TRUE(BASS_Init(0, kRate, 0, nullptr, nullptr));
  HSTREAM quiet = BASS_StreamCreateFile(FALSE, file("a.wav").c_str(), 0, 0, BASS_SAMPLE_FLOAT);
  ASSERT_TRUE(BASS_ChannelPlay(quiet, FALSE));
  ASSERT_TRUE(BASS_SetDevice(1));
  HSTREAM heard = BASS_StreamCreateFile(FALSE, file("a.wav").c_str(), 0, 0, BASS_SAMPLE_FLOAT);
  ASSERT_TRUE(BASS_ChannelPlay(heard, FALSE));
  JIX_Audio_Render(500);
  ASSERT_TRUE(JIX_Audio_SimulateDeviceLoss(1));
  BASS_DEVICEINFO info{};
  ASSERT_TRUE(BASS_GetDeviceInfo(1, &info));
  EXPECT_EQ(info.flags & BASS_DEVICE_ENABLED, 0u);
  EXPECT_EQ(BASS_ChannelIsActive(heard), BASS_ACTIVE_STOPPED);
  JIX_Audio_Render(500);
  EXPECT_EQ(BASS_ChannelIsActive(quiet), BASS_ACTIVE_PLAYING);
  EXPECT_EQ(BASS_ChannelGetPosition(quiet, BASS_POS_BYTE), 1000u * 8);
  ASSERT_TRUE(BASS_SetDevice(0));
  EXPECT_TRUE(BASS_Free());
}

TEST_F(AudioFileTest, SourceAtAnotherRateIsResampledToItsMixer) {
  // One second of a 1 kHz tone at 44100 Hz, mixed at 48000 Hz.
  const int n = 44100;
  std::vector<float> tone(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) tone[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 1000.0 * i / 44100.0));
  writeFloatWav(file("t.wav"), tone, 1, 44100);
  openDevice();
  HSTREAM m = playedMixer();
  HSTREAM s = openDecode(file("t.wav"));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m, s, kItemAdd | BASS_MIXER_BUFFER));
  JIX_Audio_Render(24000);
  float bins[1024];
  ASSERT_TRUE(BASS_ChannelGetData(m, bins, BASS_DATA_FFT2048));
  int peak = 0;
  for (int k = 1; k < 1024; ++k)
    if (bins[k] > bins[peak]) peak = k;
  EXPECT_EQ(peak, 43);  // 1000 Hz / (48000 / 2048) = 42.7
  JIX_Audio_Render(36000);
  EXPECT_EQ(BASS_ChannelIsActive(s), BASS_ACTIVE_STOPPED);
  tyWav w = finish();
  int64_t last = -1;
  for (int64_t i = 0; i < w.frames(); ++i)
    if (std::fabs(w.at(i, 0)) > 1e-4f) last = i;
  EXPECT_NEAR(static_cast<double>(last), 48000.0, 40.0);
}

namespace {
DWORD asioProc(BOOL, DWORD, void* buffer, DWORD length, void* user) {
  DWORD got = BASS_ChannelGetData(*static_cast<HSTREAM*>(user), buffer, length);
  return got == static_cast<DWORD>(-1) ? 0 : got;
}
}  // namespace

TEST_F(AudioFileTest, AsioChannelsPullTheirMixerThroughTheProcedure) {
  writeIndexWav(file("a.wav"), 5000);
  setenv("JIX_AUDIO_FILE_CHANS", "4", 1);
  ASSERT_TRUE(BASS_Init(0, kRate, 0, nullptr, nullptr));
  BASS_ASIO_DEVICEINFO di{};
  ASSERT_TRUE(BASS_ASIO_GetDeviceInfo(0, &di));
  EXPECT_STREQ(di.name, "WAV file");
  ASSERT_TRUE(BASS_ASIO_Init(0, BASS_ASIO_THREAD));
  BASS_ASIO_INFO info{};
  ASSERT_TRUE(BASS_ASIO_GetInfo(&info));
  EXPECT_EQ(info.outputs, 4u);
  EXPECT_EQ(BASS_ASIO_GetRate(), 48000.0);
  HSTREAM mixer = BASS_Mixer_StreamCreate(kRate, 2, BASS_STREAM_DECODE | BASS_MIXER_NONSTOP | BASS_SAMPLE_FLOAT);
  ASSERT_NE(mixer, 0u);
  HSTREAM s = openDecode(file("a.wav"));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mixer, s, BASS_MIXER_NORAMPIN));
  ASSERT_TRUE(BASS_ASIO_ChannelReset(FALSE, -1, BASS_ASIO_RESET_ENABLE | BASS_ASIO_RESET_JOIN));
  ASSERT_TRUE(BASS_ASIO_ChannelEnable(FALSE, 2, asioProc, &mixer));
  ASSERT_TRUE(BASS_ASIO_ChannelJoin(FALSE, 3, 2));
  ASSERT_TRUE(BASS_ASIO_ChannelSetFormat(FALSE, 2, BASS_ASIO_FORMAT_FLOAT));
  ASSERT_TRUE(BASS_ASIO_ChannelSetRate(FALSE, 2, kRate));
  EXPECT_FALSE(BASS_ASIO_ChannelEnable(FALSE, 4, asioProc, &mixer));
  EXPECT_EQ(BASS_ASIO_ErrorGetCode(), BASS_ERROR_ILLPARAM);
  ASSERT_TRUE(BASS_ASIO_Start(0, 0));
  EXPECT_FALSE(BASS_Init(1, kRate, 0, nullptr, nullptr));  // the file is taken by the "ASIO" device
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_BUSY);
  EXPECT_TRUE(BASS_ASIO_IsStarted());
  JIX_Audio_Render(1000);
  ASSERT_TRUE(BASS_ASIO_ChannelSetVolume(FALSE, 3, 0.5f));
  JIX_Audio_Render(1000);
  EXPECT_NEAR(BASS_ASIO_ChannelGetLevel(FALSE, 2), 2000 * kUnit, 1e-7);
  ASSERT_TRUE(BASS_ASIO_Stop());
  ASSERT_TRUE(BASS_ASIO_Free());
  ASSERT_TRUE(BASS_SetDevice(0));
  ASSERT_TRUE(BASS_Free());
  tyWav out = finish();
  ASSERT_EQ(out.chans, 4);
  ASSERT_EQ(out.frames(), 2000);
  EXPECT_EQ(firstSound(out, 0), -1);
  EXPECT_EQ(firstSound(out, 1), -1);
  expectRun(out, 0, 1000, 0, 0, 2);
  for (int64_t i = 1000; i < 2000; ++i) {
    ASSERT_EQ(indexOf(out.at(i, 2)), i);
    ASSERT_FLOAT_EQ(out.at(i, 3), -0.5f * indexValue(i));
  }
}

namespace {

// What reaches a decoding mixer pulled by an "ASIO" procedure after it has
// rendered silence for a while, its sources all paused.
enum tyWake { WAKE_UNPAUSE, WAKE_MIXER_SYNC, WAKE_SEEK_THEN_UNPAUSE, WAKE_SLIDE_THEN_UNPAUSE, WAKE_NEW_SOURCE };

void unpauseSource(HSYNC, DWORD, DWORD, void* user) {
  BASS_Mixer_ChannelFlags(*static_cast<HSTREAM*>(user), 0, BASS_MIXER_PAUSE);
}

}  // namespace

// A show's mixer holds many paused sources while nothing plays; blocks in
// which none of them moves pass them by. Whatever comes after such blocks
// is heard from the very frame it would have been heard from had every
// block looked at every source: a start, a start by the mixer's own sync
// (the mixer's position went on counting), a seek or a slide made while
// the sources stood still, a source added meanwhile.
TEST_F(AudioFileTest, APlayAfterSilentBlocksOfPausedSourcesStartsOnItsSample) {
  writeIndexWav(file("a.wav"), 30000);
  writeIndexWav(file("b.wav"), 30000, 2, 100000);
  setenv("JIX_AUDIO_FILE_CHANS", "2", 1);
  constexpr int64_t kSilent = 10000, kSyncAt = 12345, kFrom = 1000, kSeekTo = 7777;
  struct tyCase {
    tyWake wake;
    int64_t heardAt, firstFrame;
    float gain;
  };
  const tyCase cases[] = {
      {WAKE_UNPAUSE, kSilent, kFrom, 1.0f},
      {WAKE_MIXER_SYNC, kSyncAt, kFrom, 1.0f},
      {WAKE_SEEK_THEN_UNPAUSE, kSilent, kSeekTo, 1.0f},
      {WAKE_SLIDE_THEN_UNPAUSE, kSilent, kFrom, 0.5f},
      {WAKE_NEW_SOURCE, kSilent, kFrom, 1.0f},
  };
  for (const tyCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.wake));
    ASSERT_TRUE(BASS_Init(0, kRate, 0, nullptr, nullptr));
    ASSERT_TRUE(BASS_ASIO_Init(0, BASS_ASIO_THREAD));
    static HSTREAM mixer = 0, a = 0;
    mixer = BASS_Mixer_StreamCreate(kRate, 2, BASS_STREAM_DECODE | BASS_MIXER_NONSTOP | BASS_SAMPLE_FLOAT);
    a = openDecode(file("a.wav"));
    ASSERT_TRUE(BASS_ChannelSetPosition(a, kFrom * 8, BASS_POS_BYTE));
    if (c.wake != WAKE_NEW_SOURCE) { ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mixer, a, kItemAdd | BASS_MIXER_PAUSE)); }
    // Another pre-opened cue, paused throughout.
    HSTREAM b = openDecode(file("b.wav"));
    ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mixer, b, kItemAdd | BASS_MIXER_PAUSE));
    if (c.wake == WAKE_MIXER_SYNC) {
      ASSERT_NE(BASS_ChannelSetSync(mixer, BASS_SYNC_POS | BASS_SYNC_MIXTIME, kSyncAt * 8, unpauseSource, &a), 0u);
    }
    ASSERT_TRUE(BASS_ASIO_ChannelEnable(FALSE, 0, asioProc, &mixer));
    ASSERT_TRUE(BASS_ASIO_ChannelJoin(FALSE, 1, 0));
    ASSERT_TRUE(BASS_ASIO_Start(0, 0));
    JIX_Audio_Render(kSilent / 2);
    if (c.wake == WAKE_SEEK_THEN_UNPAUSE) { ASSERT_TRUE(BASS_Mixer_ChannelSetPosition(a, kSeekTo * 8, BASS_POS_BYTE)); }
    if (c.wake == WAKE_SLIDE_THEN_UNPAUSE) { ASSERT_TRUE(BASS_ChannelSlideAttribute(a, BASS_ATTRIB_VOL, 0.5f, 50)); }
    JIX_Audio_Render(kSilent / 2);
    EXPECT_EQ(BASS_ChannelGetPosition(mixer, BASS_POS_BYTE), static_cast<QWORD>(kSilent) * 8);
    if (c.wake == WAKE_NEW_SOURCE) { ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mixer, a, kItemAdd)); }
    if (c.wake != WAKE_MIXER_SYNC && c.wake != WAKE_NEW_SOURCE) {
      ASSERT_NE(BASS_Mixer_ChannelFlags(a, 0, BASS_MIXER_PAUSE), static_cast<DWORD>(-1));
    }
    JIX_Audio_Render(5000);
    ASSERT_TRUE(BASS_ASIO_Stop());
    ASSERT_TRUE(BASS_ASIO_Free());
    ASSERT_TRUE(BASS_Free());
    tyWav w = finish();
    ASSERT_EQ(w.frames(), kSilent + 5000);
    EXPECT_EQ(firstSound(w, 0), c.heardAt);
    for (int64_t i = c.heardAt; i < w.frames(); ++i) {
      ASSERT_EQ(w.at(i, 0), c.gain * indexValue(c.firstFrame + i - c.heardAt)) << "output frame " << i;
      ASSERT_EQ(w.at(i, 1), -c.gain * indexValue(c.firstFrame + i - c.heardAt)) << "output frame " << i;
    }
  }
}

namespace {
// Swaps left and right in place, as the program's own DSPs work on float stereo.
void swapSides(HDSP, DWORD, void* buffer, DWORD length, void*) {
  auto* f = static_cast<float*>(buffer);
  for (DWORD i = 0; i + 1 < length / 4; i += 2) std::swap(f[i], f[i + 1]);
}
}  // namespace

// Pair n is device channels 2n-1 and 2n. The flags of pair 16, the last of
// a 32-channel device, are 16 x 0x1000000 and carry into the side bits; they
// still name that pair, and its sides with LEFT or RIGHT added. A stream of
// more channels than the speakers it names is refused (error 42).
TEST_F(AudioFileTest, SpeakerFlagsPlaceAStreamOnItsPairUpToTheLastOfA32ChannelDevice) {
  struct Case {
    DWORD nFlags;
    int nChans;
    std::vector<int> heardOn;  // empty: refused
  } cases[] = {
      {BASS_SPEAKER_N(15), 2, {28, 29}},
      {BASS_SPEAKER_N(16), 2, {30, 31}},
      {BASS_SPEAKER_N(16), 1, {30, 31}},
      {BASS_SPEAKER_N(16) + BASS_SPEAKER_LEFT, 1, {30}},
      {BASS_SPEAKER_N(16) + BASS_SPEAKER_RIGHT, 1, {31}},
      {BASS_SPEAKER_N(16) + BASS_SPEAKER_LEFT, 2, {}},
      {BASS_SPEAKER_FRONTLEFT, 2, {}},
      {BASS_SPEAKER_REAR2RIGHT, 1, {7}},
  };
  writeConstWav(file("mono.wav"), 4800, 0.25f, 1);
  writeConstWav(file("stereo.wav"), 4800, 0.25f, 2);
  for (const Case& c : cases) {
    std::ostringstream sCase;
    sCase << std::hex << "flags 0x" << c.nFlags << std::dec << ", " << c.nChans << " channel(s)";
    openDevice(32);
    const HSTREAM h = BASS_StreamCreateFile(FALSE, file(c.nChans == 1 ? "mono.wav" : "stereo.wav").c_str(), 0, 0,
                                            BASS_SAMPLE_FLOAT | c.nFlags);
    if (c.heardOn.empty()) {
      EXPECT_EQ(h, 0u) << sCase.str();
      EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_SPEAKER) << sCase.str();
      finish();
      continue;
    }
    ASSERT_NE(h, 0u) << sCase.str() << ": error " << BASS_ErrorGetCode();
    ASSERT_TRUE(BASS_ChannelPlay(h, FALSE));
    JIX_Audio_Render(1000);
    const tyWav w = finish();
    ASSERT_EQ(w.chans, 32);
    EXPECT_EQ(channelsHeard(w), c.heardOn) << sCase.str();
  }
}

// A channel's first channel set on any device channel: a stream there as
// wide as its flags make it (a mono one fills two, one with a side flag
// one), a mixer and what it mixes too; -1 goes back to the flags. Channels
// that would reach past the speakers are refused (error 42) and keep their
// place; a decoding channel is placed only where it is played.
TEST_F(AudioFileTest, AChannelsFirstSpeakerCanBeAnyDeviceChannel) {
  struct Case {
    const char* sWhat;
    int nChans;
    DWORD nFlags;
    bool bMixer;
    int nBase;
    std::vector<int> heardOn;
    bool bRefused;
  } cases[] = {
      {"stereo on 2-3", 2, 0, false, 1, {1, 2}, false},
      {"stereo on 31-32", 2, 0, false, 30, {30, 31}, false},
      {"stereo past the last", 2, 0, false, 31, {0, 1}, true},
      {"stereo of pair 2 on 4-5", 2, BASS_SPEAKER_N(2), false, 3, {3, 4}, false},
      {"stereo of pair 2 back to its flags", 2, BASS_SPEAKER_N(2), false, -1, {2, 3}, false},
      {"mono on 29-30", 1, 0, false, 28, {28, 29}, false},
      {"mono left side on 6", 1, BASS_SPEAKER_FRONTLEFT, false, 5, {5}, false},
      {"mono right side on 32", 1, BASS_SPEAKER_FRONTRIGHT, false, 31, {31}, false},
      {"four channels on 29-32", 4, 0, false, 28, {28, 29, 30, 31}, false},
      {"four channels past the last", 4, 0, false, 29, {0, 1, 2, 3}, true},
      {"a stereo mixer on 2-3", 2, 0, true, 1, {1, 2}, false},
      {"a mixer of four on 29-32", 4, 0, true, 28, {28, 29, 30, 31}, false},
      {"a mixer of four past the last", 4, 0, true, 30, {0, 1, 2, 3}, true},
  };
  for (int n : {1, 2, 4}) writeConstWav(file(std::to_string(n) + ".wav"), 4800, 0.25f, n);
  for (const Case& c : cases) {
    openDevice(32);
    const std::string sFile = file(std::to_string(c.nChans) + ".wav");
    HSTREAM h = 0;
    if (c.bMixer) {
      h = BASS_Mixer_StreamCreate(48000, static_cast<DWORD>(c.nChans), BASS_SAMPLE_FLOAT | c.nFlags);
      const HSTREAM src = BASS_StreamCreateFile(FALSE, sFile.c_str(), 0, 0, BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE);
      ASSERT_TRUE(BASS_Mixer_StreamAddChannel(h, src, 0)) << c.sWhat;
    } else {
      h = BASS_StreamCreateFile(FALSE, sFile.c_str(), 0, 0, BASS_SAMPLE_FLOAT | c.nFlags);
    }
    ASSERT_NE(h, 0u) << c.sWhat;
    if (c.bRefused) {
      EXPECT_FALSE(JIX_Audio_ChannelSetSpeakerBase(h, c.nBase)) << c.sWhat;
      EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_SPEAKER) << c.sWhat;
    } else {
      if (c.nBase < 0) {
        ASSERT_TRUE(JIX_Audio_ChannelSetSpeakerBase(h, 9)) << c.sWhat;
      }
      EXPECT_TRUE(JIX_Audio_ChannelSetSpeakerBase(h, c.nBase)) << c.sWhat << ": error " << BASS_ErrorGetCode();
    }
    ASSERT_TRUE(BASS_ChannelPlay(h, FALSE));
    JIX_Audio_Render(1000);
    const tyWav w = finish();
    ASSERT_EQ(w.chans, 32);
    EXPECT_EQ(channelsHeard(w), c.heardOn) << c.sWhat;
  }
  openDevice(2);
  EXPECT_FALSE(JIX_Audio_ChannelSetSpeakerBase(12345, 0));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
  const HSTREAM dec = BASS_StreamCreateFile(FALSE, file("2.wav").c_str(), 0, 0, BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE);
  EXPECT_TRUE(JIX_Audio_ChannelSetSpeakerBase(dec, 30)) << "a decoding channel is placed where it is played";
  finish();
}

TEST_F(AudioFileTest, LinkedChannelsPlayPauseAndStopTogetherAndDspsAreHeard) {
  writeIndexWav(file("a.wav"), 20000);
  writeIndexWav(file("b.wav"), 20000, 2, 100000);
  openDevice(4);
  HSTREAM a = BASS_StreamCreateFile(FALSE, file("a.wav").c_str(), 0, 0, BASS_SAMPLE_FLOAT | BASS_SPEAKER_FRONT);
  HSTREAM b = BASS_StreamCreateFile(FALSE, file("b.wav").c_str(), 0, 0, BASS_SAMPLE_FLOAT | BASS_SPEAKER_REAR);
  ASSERT_TRUE(BASS_ChannelSetLink(a, b));
  EXPECT_FALSE(BASS_ChannelSetLink(a, b));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
  ASSERT_NE(BASS_ChannelSetDSP(b, swapSides, nullptr, 1), 0u);
  JIX_Audio_Render(77);
  ASSERT_TRUE(BASS_ChannelPlay(a, FALSE));
  JIX_Audio_Render(500);
  ASSERT_TRUE(BASS_ChannelPause(a));
  EXPECT_EQ(BASS_ChannelIsActive(b), BASS_ACTIVE_PAUSED);
  JIX_Audio_Render(100);
  ASSERT_TRUE(BASS_ChannelPlay(a, FALSE));
  JIX_Audio_Render(300);
  ASSERT_TRUE(BASS_ChannelStop(a));
  EXPECT_EQ(BASS_ChannelIsActive(b), BASS_ACTIVE_STOPPED);
  tyWav w = finish();
  EXPECT_EQ(firstSound(w, 0), 77);
  EXPECT_EQ(firstSound(w, 2), 77);
  expectRun(w, 77, 500, 0, 0, 0);
  for (int64_t i = 0; i < 500; ++i) {
    ASSERT_EQ(indexOf(w.at(77 + i, 3), 100000), i);  // the DSP swapped b's sides
    ASSERT_EQ(indexOf(-w.at(77 + i, 2), 100000), i);
  }
  EXPECT_EQ(firstSound(w, 0, 577), 677);
  expectRun(w, 677, 300, 500, 0, 0);
  EXPECT_EQ(indexOf(w.at(677, 3), 100000), 500);
  EXPECT_EQ(firstSound(w, 0, 977), -1);
  EXPECT_EQ(firstSound(w, 2, 977), -1);
}

namespace {
struct tyTone {
  int framesLeft;
};
DWORD toneProc(HSTREAM, void* buffer, DWORD length, void* user) {
  auto* t = static_cast<tyTone*>(user);
  auto* s = static_cast<int16_t*>(buffer);
  DWORD frames = std::min<DWORD>(length / 2, static_cast<DWORD>(t->framesLeft));
  for (DWORD i = 0; i < frames; ++i) s[i] = 16384;
  t->framesLeft -= static_cast<int>(frames);
  return t->framesLeft == 0 ? (frames * 2) | BASS_STREAMPROC_END : frames * 2;
}
}  // namespace

TEST_F(AudioFileTest, StreamProcedureFeedsA16BitMonoStreamUntilItEnds) {
  openDevice();
  tyTone tone{1000};
  HSTREAM h = BASS_StreamCreate(kRate, 1, 0, toneProc, &tone);
  ASSERT_NE(h, 0u);
  ASSERT_TRUE(BASS_ChannelPlay(h, FALSE));
  JIX_Audio_Render(1500);
  EXPECT_EQ(BASS_ChannelIsActive(h), BASS_ACTIVE_STOPPED);
  tyWav w = finish();
  for (int64_t i = 0; i < 1000; i += 111) {
    EXPECT_FLOAT_EQ(w.at(i, 0), 0.5f);
    EXPECT_FLOAT_EQ(w.at(i, 1), 0.5f);
  }
  EXPECT_EQ(firstSound(w, 0, 1000), -1);
}

namespace {
struct tySplitLoop {
  HSTREAM source;
  std::atomic<int> passes{0};
};
void splitLoopEnd(HSYNC, DWORD, DWORD, void* user) {
  auto* l = static_cast<tySplitLoop*>(user);
  ++l->passes;
  BASS_ChannelSetPosition(l->source, 300 * 8, BASS_POS_BYTE);
  BASS_Split_StreamReset(l->source);
}
}  // namespace

TEST_F(AudioFileTest, LoopSyncOnASplitMovesEverySplitOfItsSource) {
  writeIndexWav(file("a.wav"), 20000);
  openDevice(4);
  HSTREAM src = openDecode(file("a.wav"));
  HSTREAM m1 = playedMixer(BASS_SPEAKER_FRONT);
  HSTREAM m2 = playedMixer(BASS_SPEAKER_REAR);
  HSTREAM s1 = BASS_Split_StreamCreate(src, BASS_STREAM_DECODE, nullptr);
  HSTREAM s2 = BASS_Split_StreamCreate(src, BASS_STREAM_DECODE, nullptr);
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m1, s1, kItemAdd));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m2, s2, kItemAdd));
  tySplitLoop loop{src};
  // The first device's split carries the loop sync: loop 300..1299.
  ASSERT_NE(BASS_Mixer_ChannelSetSync(s1, BASS_SYNC_POS | BASS_SYNC_MIXTIME, 1300 * 8, splitLoopEnd, &loop), 0u);
  JIX_Audio_Render(3500);
  EXPECT_EQ(loop.passes.load(), 3);
  tyWav w = finish();
  for (int ch : {0, 2}) {
    expectRun(w, 0, 1300, 0, 0, ch);
    expectRun(w, 1300, 1000, 300, 0, ch);
    expectRun(w, 2300, 1000, 300, 0, ch);
    expectRun(w, 3300, 200, 300, 0, ch);
  }
}

namespace {
void unpauseAlternate(HSYNC, DWORD, DWORD, void* user) {
  BASS_Mixer_ChannelFlags(*static_cast<HSTREAM*>(user), 0, BASS_MIXER_PAUSE);
}
}  // namespace

TEST_F(AudioFileTest, SyncOnOneMixerStartsASourceOnAnotherAtTheSameFrame) {
  writeIndexWav(file("a.wav"), 20000);
  writeIndexWav(file("b.wav"), 20000, 2, 100000);
  openDevice(4);
  // The alternate waits paused on the mixer rendered first; the sync sits on
  // a split in the mixer rendered after it, at a frame inside a block.
  HSTREAM m1 = playedMixer(BASS_SPEAKER_FRONT);
  HSTREAM m2 = playedMixer(BASS_SPEAKER_REAR);
  HSTREAM alt = openDecode(file("b.wav"));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m1, alt, kItemAdd | BASS_MIXER_PAUSE));
  HSTREAM src = openDecode(file("a.wav"));
  HSTREAM sp = BASS_Split_StreamCreate(src, BASS_STREAM_DECODE, nullptr);
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m2, sp, kItemAdd));
  ASSERT_NE(BASS_Mixer_ChannelSetSync(sp, BASS_SYNC_POS | BASS_SYNC_MIXTIME, 1000 * 8, unpauseAlternate, &alt), 0u);
  JIX_Audio_Render(2000);
  tyWav w = finish();
  expectRun(w, 0, 2000, 0, 0, 2);
  EXPECT_EQ(firstSound(w, 0), 1000);
  expectRun(w, 1000, 1000, 0, 100000, 0);
}

TEST_F(AudioFileTest, AsioSyncOnOneMixerStartsASourceOnAnotherAtTheSameFrame) {
  writeIndexWav(file("a.wav"), 20000);
  writeIndexWav(file("b.wav"), 20000, 2, 100000);
  setenv("JIX_AUDIO_FILE_CHANS", "4", 1);
  ASSERT_TRUE(BASS_Init(0, kRate, 0, nullptr, nullptr));
  ASSERT_TRUE(BASS_ASIO_Init(0, BASS_ASIO_THREAD));
  const DWORD decodeMixer = BASS_STREAM_DECODE | BASS_MIXER_NONSTOP | BASS_SAMPLE_FLOAT;
  HSTREAM m1 = BASS_Mixer_StreamCreate(kRate, 2, decodeMixer);
  HSTREAM m2 = BASS_Mixer_StreamCreate(kRate, 2, decodeMixer);
  HSTREAM alt = openDecode(file("b.wav"));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m1, alt, kItemAdd | BASS_MIXER_PAUSE));
  HSTREAM main = openDecode(file("a.wav"));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m2, main, kItemAdd));
  ASSERT_NE(BASS_Mixer_ChannelSetSync(main, BASS_SYNC_POS | BASS_SYNC_MIXTIME, 1000 * 8, unpauseAlternate, &alt), 0u);
  // Outputs 1/2 read the mixer with the alternate, 3/4 the one with the sync.
  ASSERT_TRUE(BASS_ASIO_ChannelEnable(FALSE, 0, asioProc, &m1));
  ASSERT_TRUE(BASS_ASIO_ChannelJoin(FALSE, 1, 0));
  ASSERT_TRUE(BASS_ASIO_ChannelEnable(FALSE, 2, asioProc, &m2));
  ASSERT_TRUE(BASS_ASIO_ChannelJoin(FALSE, 3, 2));
  ASSERT_TRUE(BASS_ASIO_Start(0, 0));
  JIX_Audio_Render(2000);
  ASSERT_TRUE(BASS_ASIO_Stop());
  ASSERT_TRUE(BASS_ASIO_Free());
  ASSERT_TRUE(BASS_SetDevice(0));
  ASSERT_TRUE(BASS_Free());
  tyWav w = finish();
  expectRun(w, 0, 2000, 0, 0, 2);
  EXPECT_EQ(firstSound(w, 0), 1000);
  expectRun(w, 1000, 1000, 0, 100000, 0);
}

namespace {
struct tyHaltBoth {
  HSTREAM splits[2] = {};
  bool stop = false;
};
void haltBoth(HSYNC, DWORD, DWORD, void* user) {
  for (HSTREAM h : static_cast<const tyHaltBoth*>(user)->splits)
    if (static_cast<const tyHaltBoth*>(user)->stop) BASS_ChannelStop(h);
    else BASS_Mixer_ChannelFlags(h, BASS_MIXER_PAUSE, BASS_MIXER_PAUSE);
}
int64_t lastSound(const tyWav& w, int ch) {
  for (int64_t i = w.frames() - 1; i >= 0; --i)
    if (w.at(i, ch) != 0.0f) return i;
  return -1;
}
}  // namespace

// One file split to two mixers on one device, at a rate other than theirs:
// a sync on the split of the mixer rendered first pauses or stops both
// splits. Its own split halts where its frame is heard, behind the read by
// what the resampler holds; the other output's split, not yet mixed in the
// block, halts on that same frame, not at its block's start.
class SyncHaltsOnTwoMixers : public AudioFileTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SyncHaltsOnTwoMixers, BothHaltWhereTheSyncIsHeard) {
  constexpr int kFileRate = 44100;
  std::vector<float> tone(2 * 20000);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(2.0 * M_PI * 440.0 * (i / 2) / kFileRate + 1.0);
  writeFloatWav(file("a.wav"), tone, 2, kFileRate);
  openDevice(4);
  HSTREAM m1 = playedMixer(BASS_SPEAKER_FRONT);
  HSTREAM m2 = playedMixer(BASS_SPEAKER_REAR);
  HSTREAM src = openDecode(file("a.wav"));
  tyHaltBoth halt{{BASS_Split_StreamCreate(src, BASS_STREAM_DECODE, nullptr),
                   BASS_Split_StreamCreate(src, BASS_STREAM_DECODE, nullptr)},
                  GetParam()};
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m1, halt.splits[0], kItemAdd));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m2, halt.splits[1], kItemAdd));
  ASSERT_NE(BASS_Mixer_ChannelSetSync(halt.splits[0], BASS_SYNC_POS | BASS_SYNC_MIXTIME, 1000 * 8, haltBoth, &halt), 0u);
  JIX_Audio_Render(2000);
  tyWav w = finish();
  const int64_t heardAt = 1000 * kRate / kFileRate;
  EXPECT_NEAR(double(lastSound(w, 0)), double(heardAt), 4.0) << "the sync's own split ends where its frame is heard";
  // The first one's resampler hands out its last part-frame as a whole one.
  EXPECT_NEAR(double(lastSound(w, 2)), double(lastSound(w, 0)), 1.0) << "the other output's split ends on that frame";
  // Up to the last few frames, which the resampler of the first finishes
  // without what follows, the two outputs are the same samples.
  for (int64_t i = 0; i < heardAt - 32; ++i) ASSERT_EQ(w.at(i, 2), w.at(i, 0)) << "output frame " << i;
}

INSTANTIATE_TEST_SUITE_P(Halts, SyncHaltsOnTwoMixers, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Stop" : "Pause"); });

// ---- The last frames of a resampled channel.

namespace {
constexpr int kFileRate = 44100;
constexpr int64_t kPlayed = 2000;  // file frames up to the stop
// The device frames of the part played: those inside its time.
constexpr int64_t kHeard = (kPlayed * kRate + kFileRate - 1) / kFileRate;
// How a channel at another rate than its mixer's or device's stops, and
// what happens to it after that while its resampler still holds the frames
// from before its stop.
enum tyStopAt { STOP_AT_SYNC, STOP_AT_FILE_END };
enum tyThen { THEN_NOTHING, THEN_REMOVED, THEN_STOPPED, THEN_FREED };
struct tyTailCase {
  const char* sName;
  bool bMixer;  // a mixer source, else played on the device itself
  tyStopAt stopAt;
  tyThen then;
};
void PrintTo(const tyTailCase& c, std::ostream* os) { *os << c.sName; }
void stopAtSync(HSYNC, DWORD channel, DWORD, void* user) {
  // As an item's end does: a mixer source stops and pauses, a played channel pauses.
  if (*static_cast<const bool*>(user)) {
    BASS_ChannelStop(channel);
    BASS_Mixer_ChannelFlags(channel, BASS_MIXER_PAUSE, BASS_MIXER_PAUSE);
  } else {
    BASS_ChannelPause(channel);
  }
}
}  // namespace

class ResampledTail : public AudioFileTest, public ::testing::WithParamInterface<tyTailCase> {
protected:
  // A 500 Hz stereo tone (not at a zero crossing where it stops), played
  // until its stop, then what the case does with it; the rendered file.
  tyWav play(const tyTailCase& c, int64_t nBeforeLeaving) {
    const int64_t nFile = c.stopAt == STOP_AT_FILE_END ? kPlayed : 2 * kPlayed;
    std::vector<float> tone(static_cast<size_t>(2 * nFile));
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(2.0 * M_PI * 500.0 * (i / 2) / kFileRate + 1.0);
    writeFloatWav(file("t.wav"), tone, 2, kFileRate);
    openDevice();
    HSTREAM h = 0;
    if (c.bMixer) {
      HSTREAM m = playedMixer();
      h = openDecode(file("t.wav"));
      EXPECT_TRUE(BASS_Mixer_StreamAddChannel(m, h, kItemAdd));
    } else {
      h = BASS_StreamCreateFile(FALSE, file("t.wav").c_str(), 0, 0, BASS_SAMPLE_FLOAT);
      EXPECT_TRUE(BASS_ChannelPlay(h, FALSE));
    }
    bMixer_ = c.bMixer;
    if (c.stopAt == STOP_AT_SYNC) {
      const DWORD bytes = static_cast<DWORD>(kPlayed * 8);
      const DWORD type = BASS_SYNC_POS | BASS_SYNC_MIXTIME;
      const HSYNC s = c.bMixer ? BASS_Mixer_ChannelSetSync(h, type, bytes, stopAtSync, &bMixer_)
                               : BASS_ChannelSetSync(h, type, bytes, stopAtSync, &bMixer_);
      EXPECT_NE(s, 0u);
    }
    JIX_Audio_Render(static_cast<DWORD>(nBeforeLeaving));
    stoppedBeforeLeaving_ = BASS_ChannelIsActive(h) != BASS_ACTIVE_PLAYING;
    switch (c.then) {
      case THEN_NOTHING: break;
      case THEN_REMOVED: EXPECT_TRUE(BASS_Mixer_ChannelRemove(h)); break;
      case THEN_STOPPED: EXPECT_TRUE(BASS_ChannelStop(h)); break;
      case THEN_FREED: EXPECT_TRUE(BASS_StreamFree(h)); break;
    }
    JIX_Audio_Render(2000);
    return finish();
  }
  bool bMixer_ = false;
  bool stoppedBeforeLeaving_ = false;
};

// The channel is taken out, stopped or freed after its stop was read but
// before the frames its resampler holds were heard: the sound is the same,
// sample for sample, as when nothing happens to it, and ends on the device
// frame where its last frame is heard.
TEST_P(ResampledTail, TheFramesFromBeforeTheStopAreHeardWhateverHappensToTheChannel) {
  const tyTailCase& c = GetParam();
  const int64_t nBefore = kHeard - 12;
  tyTailCase alone = c;
  alone.then = THEN_NOTHING;
  const tyWav ref = play(alone, nBefore);
  const tyWav w = play(c, nBefore);
  EXPECT_TRUE(stoppedBeforeLeaving_) << "the stop was read before the channel left";
  for (int ch : {0, 1}) {
    EXPECT_EQ(lastSound(ref, ch), kHeard - 1) << "left alone, channel " << ch;
    EXPECT_EQ(lastSound(w, ch), kHeard - 1) << "channel " << ch;
  }
  ASSERT_GE(ref.frames(), kHeard);
  ASSERT_GE(w.frames(), kHeard);
  for (int64_t i = 0; i < kHeard; ++i) {
    ASSERT_EQ(w.at(i, 0), ref.at(i, 0)) << "output frame " << i;
    ASSERT_EQ(w.at(i, 1), ref.at(i, 1)) << "output frame " << i;
  }
}

const tyTailCase kTailCases[] = {
    {"MixerSyncRemoved", true, STOP_AT_SYNC, THEN_REMOVED},
    {"MixerSyncFreed", true, STOP_AT_SYNC, THEN_FREED},
    {"MixerEndRemoved", true, STOP_AT_FILE_END, THEN_REMOVED},
    {"MixerEndFreed", true, STOP_AT_FILE_END, THEN_FREED},
    {"PlayedSyncStopped", false, STOP_AT_SYNC, THEN_STOPPED},
    {"PlayedSyncFreed", false, STOP_AT_SYNC, THEN_FREED},
    {"PlayedEnd", false, STOP_AT_FILE_END, THEN_NOTHING},
    {"PlayedEndFreed", false, STOP_AT_FILE_END, THEN_FREED},
};

INSTANTIATE_TEST_SUITE_P(Leaves, ResampledTail, ::testing::ValuesIn(kTailCases),
                         [](const auto& info) { return std::string(info.param.sName); });

namespace {
// A decoding stream that ends with its sources and is heard through a split,
// as a gapless sequence is: its end sync adds the next file and starts the
// stream again, noting the stream's length at each end.
struct tySequence {
  HSTREAM stream;
  std::vector<HSTREAM> next;
  std::vector<int64_t> endFrames;
};
void sequenceEnd(HSYNC, DWORD, DWORD, void* user) {
  auto* q = static_cast<tySequence*>(user);
  q->endFrames.push_back(static_cast<int64_t>(BASS_ChannelGetPosition(q->stream, BASS_POS_BYTE)) / 8);
  if (q->endFrames.size() > q->next.size()) return;
  if (BASS_Mixer_StreamAddChannel(q->stream, q->next[q->endFrames.size() - 1], BASS_MIXER_NORAMPIN))
    BASS_ChannelSetPosition(q->stream, 0, BASS_POS_BYTE);
}
}  // namespace

// A file at another rate than its mixer's is resampled to its last frame:
// the frames its resampler holds when the file's last frame has been read
// are heard before the next file of a gapless sequence starts, also where
// that read filled the mixer's block exactly (a file whose length is a whole
// number of the resampler's reads, 48000 and 32000 frames into 44.1 kHz).
// Each second of file is a second of the stream, and the levels of the
// middle file, a ramp, run on to its last value.
TEST_F(AudioFileTest, ASequenceOfFilesAtOtherRatesThanItsMixerLosesNoFrameAtAJoin) {
  constexpr int kMixRate = 44100;
  for (const int nRate : {48000, 32000, 96000, 22050}) {
    SCOPED_TRACE(nRate);
    writePcmWav(file("a.wav"), kMixRate, 16, kMixRate, 2, [](int64_t, int) { return 0.5; });
    writePcmWav(file("b.wav"), nRate, 16, nRate, 2, [&](int64_t i, int) { return 0.2 + 0.1 * double(i) / nRate; });
    writePcmWav(file("c.wav"), kMixRate, 16, kMixRate, 2, [](int64_t, int) { return 0.125; });
    openDevice();
    HSTREAM m = playedMixer();
    HSTREAM stream = BASS_Mixer_StreamCreate(kMixRate, 2, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT | BASS_MIXER_END);
    ASSERT_NE(stream, 0u);
    HSTREAM split = BASS_Split_StreamCreate(stream, BASS_STREAM_DECODE, nullptr);
    ASSERT_TRUE(BASS_Mixer_StreamAddChannel(m, split, kItemAdd));
    tySequence q{stream, {openDecode(file("b.wav")), openDecode(file("c.wav"))}, {}};
    ASSERT_NE(BASS_ChannelSetSync(stream, BASS_SYNC_END | BASS_SYNC_MIXTIME, 0, sequenceEnd, &q), 0u);
    ASSERT_TRUE(BASS_Mixer_StreamAddChannel(stream, openDecode(file("a.wav")), kItemAdd));
    for (int i = 0; i < 200; ++i) JIX_Audio_Render(960);
    const tyWav w = finish();
    ASSERT_EQ(q.endFrames.size(), 3u);
    for (size_t n = 0; n < 3; ++n) EXPECT_NEAR(q.endFrames[n], kMixRate, 1) << "the stream's length at end " << n + 1;
    // The ramp's last frames reach the output: 2 ms before the third file's
    // first frame, where the device hears it, the ramp stands 2 ms short of
    // its end.
    int64_t fThird = -1;
    for (int64_t f = 3 * kRate / 2; f < w.frames() && fThird < 0; ++f)
      if (w.at(f, 0) < 0.17f) fThird = f;
    ASSERT_GT(fThird, 0);
    EXPECT_NEAR(fThird, 2 * kRate, 2) << "the third file is heard two seconds in";
    EXPECT_NEAR(w.at(fThird - kRate / 500, 0), 0.2 + 0.1 * 0.998, 6e-5);
  }
}
