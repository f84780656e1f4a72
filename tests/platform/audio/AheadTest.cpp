// Compressed sources are decoded ahead of the render by a worker into a ring
// per channel: what the render plays from it, loops and jumps included, is
// exactly the file, on the virtual clock and inside JACK's process callback.
#include "AudioTestSupport.h"
#include "JackServer.h"

#include <chrono>
#include <thread>

using namespace audiotest;

namespace {

struct tyLoop {
  int64_t from, to;  // at frame `to` the source moves back to `from`
};
void PrintTo(const tyLoop& l, std::ostream* os) { *os << "From" << l.from << "At" << l.to; }

void loopBack(HSYNC, DWORD channel, DWORD, void* user) {
  const auto* l = static_cast<const tyLoop*>(user);
  BASS_ChannelSetPosition(channel, static_cast<QWORD>(l->from) * 8, BASS_POS_BYTE);
}

// The index the n-th frame played from `start` holds, with the loop.
int64_t expectedAt(int64_t start, const tyLoop& l, int64_t n) {
  int64_t at = start + n;
  if (at >= l.to) at = l.from + (at - l.to) % (l.to - l.from);
  return at;
}

// A long index file as FLAC (10 s at 48 kHz), made by ffmpeg from a WAV.
bool makeFlac(const std::string& wav, const std::string& flac, int64_t frames) {
  writeLongIndexPcm16(wav, frames);
  return runFfmpeg({"-i", wav, flac});
}

}  // namespace

// Loops within the frames kept behind the read point and far beyond them:
// every pass joins without a repeated or lost sample. A long loop's second
// seam, prepared with BASS_ChannelUpdate, lands in decoded frames: the
// render decodes nothing itself there.
class AheadLoopTest : public AudioFileTest, public ::testing::WithParamInterface<tyLoop> {};

TEST_P(AheadLoopTest, ACompressedSourceLoopsToTheSampleFromItsRing) {
  const tyLoop loop = GetParam();
  if (!makeFlac(file("long.wav"), file("long.flac"), 480000)) GTEST_SKIP() << "ffmpeg cannot make FLAC here";
  openDevice();
  HSTREAM mixer = BASS_Mixer_StreamCreate(kRate, 2, BASS_SAMPLE_FLOAT | BASS_MIXER_NONSTOP);
  HSTREAM src = BASS_StreamCreateFile(FALSE, file("long.flac").c_str(), 0, 0, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
  ASSERT_NE(src, 0u) << BASS_ErrorGetCode();
  const int64_t start = loop.from - 5000;
  ASSERT_TRUE(BASS_ChannelSetPosition(src, static_cast<QWORD>(start) * 8, BASS_POS_BYTE));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mixer, src, BASS_MIXER_NORAMPIN));
  ASSERT_NE(BASS_Mixer_ChannelSetSync(src, BASS_SYNC_POS | BASS_SYNC_MIXTIME, static_cast<QWORD>(loop.to) * 8, loopBack,
                                      const_cast<tyLoop*>(&loop)),
            0u);
  ASSERT_TRUE(BASS_ChannelPlay(mixer, FALSE));
  const int64_t length = loop.to - loop.from;
  const int64_t total = (loop.to - start) + 3 * length;
  // Up to the second seam, then ready for it, then across it and on.
  const int64_t secondSeam = (loop.to - start) + length;
  const int64_t beforeIt = secondSeam - 12000;
  for (int64_t done = 0; done < beforeIt;) {
    const int64_t k = std::min<int64_t>(4800, beforeIt - done);
    JIX_Audio_Render(static_cast<DWORD>(k));
    done += k;
  }
  ASSERT_TRUE(BASS_ChannelUpdate(src, 0));
  // Up to the seam from the ring, and just past it from the landing block
  // (the virtual clock renders faster than any worker decodes after that).
  const QWORD decodedHere = JIX_Audio_DecodedInRender();
  JIX_Audio_Render(14000);
  EXPECT_EQ(JIX_Audio_DecodedInRender(), decodedHere) << "the seam after BASS_ChannelUpdate was decoded in the render";
  for (int64_t done = beforeIt + 14000; done < total;) {
    const int64_t k = std::min<int64_t>(4800, total - done);
    JIX_Audio_Render(static_cast<DWORD>(k));
    done += k;
  }
  tyWav w = finish();
  ASSERT_GE(w.frames(), total);
  for (int64_t n = 0; n < total; ++n)
    ASSERT_EQ(longIndexOf(w.at(n, 0), w.at(n, 1)), expectedAt(start, loop, n)) << "output frame " << n;
}

INSTANTIATE_TEST_SUITE_P(WithinAndBeyondTheFramesKept, AheadLoopTest,
                         ::testing::Values(tyLoop{47000, 50000}, tyLoop{100000, 300000}),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

// A looping stream wraps from its end to its start onto the landing block
// kept there, and the worker starts its ring again after that block: once
// ready (BASS_ChannelUpdate), the render reads the new pass from the ring.
TEST_F(AudioFileTest, ALoopingCompressedStreamWrapsOntoItsRingAgain) {
  const int64_t frames = 60000;
  if (!makeFlac(file("short.wav"), file("short.flac"), frames)) GTEST_SKIP() << "ffmpeg cannot make FLAC here";
  openDevice();
  HSTREAM mixer = BASS_Mixer_StreamCreate(kRate, 2, BASS_SAMPLE_FLOAT | BASS_MIXER_NONSTOP);
  HSTREAM src = BASS_StreamCreateFile(FALSE, file("short.flac").c_str(), 0, 0,
                                      BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT | BASS_SAMPLE_LOOP);
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mixer, src, BASS_MIXER_NORAMPIN));
  ASSERT_TRUE(BASS_ChannelPlay(mixer, FALSE));
  ASSERT_TRUE(BASS_ChannelUpdate(src, 0));
  for (int64_t done = 0; done < 56000; done += 4000) JIX_Audio_Render(4000);
  ASSERT_TRUE(BASS_ChannelUpdate(src, 0));
  JIX_Audio_Render(6000);  // across the end: on into the block at the start
  ASSERT_TRUE(BASS_ChannelUpdate(src, 0));
  const QWORD decodedHere = JIX_Audio_DecodedInRender();
  JIX_Audio_Render(20000);
  EXPECT_EQ(JIX_Audio_DecodedInRender(), decodedHere) << "the pass after the wrap was decoded in the render";
  tyWav w = finish();
  ASSERT_GE(w.frames(), 82000);
  for (int64_t n = 0; n < 82000; ++n) ASSERT_EQ(longIndexOf(w.at(n, 0), w.at(n, 1)), n % frames) << "frame " << n;
}

namespace {

DWORD pullMixer(BOOL, DWORD, void* buffer, DWORD length, void* user) {
  const DWORD got = BASS_ChannelGetData(*static_cast<HSTREAM*>(user), buffer, length);
  return got == static_cast<DWORD>(-1) ? 0 : got;
}

int findJackDevice() {
  BASS_ASIO_DEVICEINFO info{};
  for (DWORD n = 0; BASS_ASIO_GetDeviceInfo(n, &info); ++n)
    if (std::string(info.name) == "JACK") return static_cast<int>(n);
  return -1;
}

}  // namespace

// The same inside JACK's process callback, heard by a client of the test's
// own with the server freewheeling: a FLAC source loops longer than the
// frames kept behind its read point, and every pass joins exactly.
TEST_F(AudioFileTest, ACompressedSourceLoopsToTheSampleInsideJacksCallback) {
  if (!jacktest::jackdInstalled()) GTEST_SKIP() << "jackd is not installed";
  if (!makeFlac(file("long.wav"), file("long.flac"), 480000)) GTEST_SKIP() << "ffmpeg cannot make FLAC here";
  jacktest::tyJackServer server(256);
  ASSERT_TRUE(server.running()) << server.whyNotRunning();
  JIX_Audio_SetVirtualClock(FALSE);
  const int dev = findJackDevice();
  ASSERT_GE(dev, 0);
  ASSERT_TRUE(BASS_Init(0, kRate, 0, nullptr, nullptr));
  ASSERT_TRUE(BASS_ASIO_Init(dev, BASS_ASIO_THREAD));
  static HSTREAM mixer = 0;
  mixer = BASS_Mixer_StreamCreate(kRate, 2, BASS_STREAM_DECODE | BASS_MIXER_NONSTOP | BASS_SAMPLE_FLOAT);
  HSTREAM src = BASS_StreamCreateFile(FALSE, file("long.flac").c_str(), 0, 0, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
  ASSERT_NE(src, 0u);
  static const tyLoop loop{100000, 140000};
  ASSERT_TRUE(BASS_ChannelSetPosition(src, static_cast<QWORD>(loop.from - 5000) * 8, BASS_POS_BYTE));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mixer, src, BASS_MIXER_NORAMPIN | BASS_MIXER_PAUSE));
  ASSERT_NE(BASS_Mixer_ChannelSetSync(src, BASS_SYNC_POS | BASS_SYNC_MIXTIME, static_cast<QWORD>(loop.to) * 8, loopBack,
                                      const_cast<tyLoop*>(&loop)),
            0u);
  ASSERT_TRUE(BASS_ChannelUpdate(src, 0));
  ASSERT_TRUE(BASS_ASIO_ChannelEnable(FALSE, 0, pullMixer, &mixer));
  ASSERT_TRUE(BASS_ASIO_ChannelJoin(FALSE, 1, 0));
  ASSERT_TRUE(BASS_ASIO_Start(0, 0));
  const int64_t passes = 3, wanted = 5000 + passes * (loop.to - loop.from);
  jacktest::tyJackRecorder ear(2, wanted + 4 * kRate);
  ASSERT_TRUE(ear.open());
  ASSERT_TRUE(ear.connectTo("^jixplay[^:]*:out_"));
  ASSERT_TRUE(ear.freewheel(true));
  ear.arm();
  ASSERT_NE(BASS_Mixer_ChannelFlags(src, 0, BASS_MIXER_PAUSE), static_cast<DWORD>(-1));
  int64_t first = -1;
  for (int i = 0; i < 1000; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const int64_t have = ear.recorded();
    for (int64_t f = 0; first < 0 && f < have; ++f)
      if (ear.at(f, 0) != 0.0f) first = f;
    if (first >= 0 && have >= first + wanted) break;
  }
  ASSERT_GE(first, 0) << "nothing was heard";
  ASSERT_GE(ear.recorded(), first + wanted);
  ear.freewheel(false);
  for (int64_t n = 0; n < wanted; ++n)
    ASSERT_EQ(longIndexOf(ear.at(first + n, 0), ear.at(first + n, 1)), expectedAt(loop.from - 5000, loop, n))
        << "heard frame " << n;
  EXPECT_TRUE(BASS_ASIO_Stop());
  EXPECT_TRUE(BASS_ASIO_Free());
  EXPECT_TRUE(BASS_Free());
  JIX_Audio_SetVirtualClock(TRUE);
}
