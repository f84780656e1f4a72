// A video's sound on the WAV-file device with the virtual clock: the
// channel's clock is its stream's rendered position, and volume and balance
// reach the stream.
#include "VideoFixtures.h"

#include "AudioTestSupport.h"
#include "platform/video/JixVideo.h"
#include "platform/video/VideoMemorySink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

using namespace videotest;

namespace {

constexpr uintptr_t kWin = 21;

class XVideoSoundTest : public audiotest::AudioFileTest {
protected:
  void SetUp() override {
    AudioFileTest::SetUp();
    sink.addSurface(kWin, 64, 48);
    JIX_Video_SetSink(&sink);
    ASSERT_TRUE(xVideo_Init(0, 16));
  }
  void TearDown() override {
    xVideo_Free();
    JIX_Video_SetSink(nullptr);
    AudioFileTest::TearDown();
  }
  // Renders in 20 ms steps, each once the decoder has sound ready for it
  // and the sound no longer waits for the first frame.
  void render(DWORD ch, int ms) {
    for (int done = 0; done < ms; done += 20) {
      auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
      while (JIX_Video_BufferedAudioMs(ch) < 30 || JIX_Video_SoundWaitsForPicture(ch)) {
        ASSERT_LT(std::chrono::steady_clock::now(), end) << "no sound decoded";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      JIX_Audio_Render(audiotest::kRate / 50);
    }
  }
  int shown(DWORD ch) {
    auto l = sink.layer(kWin, videoLayerId(ch, 0));
    return l ? frameIndex(l->frame.get()) : -1;
  }
  tyVideoMemorySink sink;
};

double rms(const audiotest::tyWav& w, int ch, double fromMs, double toMs) {
  int64_t a = static_cast<int64_t>(fromMs * w.rate / 1000), b = static_cast<int64_t>(toMs * w.rate / 1000);
  double sum = 0;
  for (int64_t i = a; i < b; ++i) sum += w.at(i, ch) * w.at(i, ch);
  return std::sqrt(sum / static_cast<double>(b - a));
}

}  // namespace

TEST_F(XVideoSoundTest, ClockIsTheRenderedSoundAndLevelsReachIt) {
  openDevice(2);
  DWORD ch = xVideo_StreamCreateFile(fixture("tone.mkv").c_str(), 0, 0, xVideo_UNICODE);
  ASSERT_NE(ch, 0u) << xVideo_ErrorGetCode();
  ASSERT_NE(JIX_Video_AudioStream(ch), 0u);
  xVideo_ChannelInfo info;
  ASSERT_TRUE(xVideo_ChannelGetInfo(ch, &info));
  EXPECT_EQ(info.nAudioFreq, 48000u);
  ASSERT_TRUE(xVideo_ChannelSetWindow(ch, 0, kWin));
  ASSERT_TRUE(xVideo_ChannelSetAttribute(ch, xVideo_ATTRIB_VOL, 100));
  ASSERT_NE(xVideo_ChannelPlay(ch), 0);

  // 800 ms of full sound; without rendering the clock stands.
  render(ch, 800);
  EXPECT_NEAR(xVideo_ChannelGetPosition(ch, xVideo_POS_MILISEC), 800, 0.5);
  EXPECT_TRUE(
      [&] {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::abs(shown(ch) - 20) > 1)
          if (std::chrono::steady_clock::now() > end) return false;
        return true;
      }())
      << "shows frame " << shown(ch);
  EXPECT_NEAR(xVideo_ChannelGetPosition(ch, xVideo_POS_MILISEC), 800, 0.5);

  // Half volume, then full volume balanced hard left.
  ASSERT_TRUE(xVideo_ChannelSetAttribute(ch, xVideo_ATTRIB_VOL, 50));
  render(ch, 600);
  ASSERT_TRUE(xVideo_ChannelSetAttribute(ch, xVideo_ATTRIB_VOL, 100));
  ASSERT_TRUE(xVideo_ChannelSetAttribute(ch, xVideo_ATTRIB_PAN, -100));
  float pan = 0;
  ASSERT_TRUE(xVideo_ChannelGetAttribute(ch, xVideo_ATTRIB_PAN, &pan));
  EXPECT_EQ(pan, -100);
  render(ch, 600);
  EXPECT_NEAR(xVideo_ChannelGetPosition(ch, xVideo_POS_MILISEC), 2000, 0.5);
  ASSERT_TRUE(xVideo_StreamFree(ch));

  audiotest::tyWav heard = finish();
  ASSERT_GE(heard.frames(), audiotest::kRate * 2);
  const double full = rms(heard, 0, 100, 700), half = rms(heard, 0, 900, 1300);
  // The tone's own level: a sine of peak 1/8, spread from mono to two
  // channels at -3 dB.
  EXPECT_NEAR(full, 0.125 / 2, 0.003);
  EXPECT_NEAR(rms(heard, 1, 100, 700), full, 0.002);
  EXPECT_NEAR(half / full, 0.5, 0.03);
  EXPECT_GT(rms(heard, 0, 1500, 1900), 0.5 * full);
  EXPECT_LT(rms(heard, 1, 1500, 1900), 0.01 * full);
}

// A channel reads its sound ahead on its own thread, after opening and after
// every seek; sound it decoded for the old place must not set the clock of
// the new one, so the position stays where it was sought while nothing is
// rendered. Each seek lands at a chance moment of the reading.
TEST_F(XVideoSoundTest, TheClockStaysWhereItWasSoughtWhileTheChannelReadsAhead) {
  openDevice(2);
  for (int n = 0; n < 10; n++) {
    DWORD ch = xVideo_StreamCreateFile(fixture("wide.mov").c_str(), 0, 0, xVideo_UNICODE);
    ASSERT_NE(ch, 0u) << xVideo_ErrorGetCode();
    ASSERT_NE(JIX_Video_AudioStream(ch), 0u);
    for (int s = 0; s < 40; s++) {
      const double fSought = 1200 + (s % 4) * 400;
      ASSERT_TRUE(xVideo_ChannelSetPosition(ch, fSought, xVideo_POS_MILISEC));
      double fLow = 1e9, fHigh = -1e9;
      const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(3);
      while (std::chrono::steady_clock::now() < end) {
        const double f = xVideo_ChannelGetPosition(ch, xVideo_POS_MILISEC);
        fLow = std::min(fLow, f), fHigh = std::max(fHigh, f);
      }
      ASSERT_NEAR(fLow, fSought, 0.5) << "open " << n << ", seek " << s;
      ASSERT_NEAR(fHigh, fSought, 0.5) << "open " << n << ", seek " << s;
    }
    EXPECT_TRUE(xVideo_StreamFree(ch));
  }
}

TEST_F(XVideoSoundTest, TheRenderersAreTheAudioOutputsAndASilentChannelCanBeMovedToOne) {
  openDevice(2);
  const DWORD n = xVideo_GetAudioRenderers(0, 0, 0);
  ASSERT_GE(n, 1u) << "the WAV-file device is an output";
  BASS_DEVICEINFO di{};
  ASSERT_TRUE(BASS_GetDeviceInfo(1, &di));
  EXPECT_STREQ(di.name, "WAV file") << "renderer 1 is the audio library's device 1";
  EXPECT_FALSE(BASS_GetDeviceInfo(n + 1, &di)) << "every output is a renderer";

  DWORD silent = xVideo_StreamCreateFile(fixture("silent.mkv").c_str(), 0, 0, xVideo_UNICODE);
  ASSERT_NE(silent, 0u);
  EXPECT_FALSE(JIX_Video_ChannelSetAudioRenderer(silent, 1)) << "no sound to move";
  EXPECT_EQ(xVideo_ErrorGetCode(), xVideo_ERROR_ILLPARAM);
  xVideo_StreamFree(silent);

  DWORD ch = xVideo_StreamCreateFile(fixture("tone.mkv").c_str(), 0, 0, xVideo_UNICODE);
  ASSERT_NE(ch, 0u) << xVideo_ErrorGetCode();
  EXPECT_FALSE(JIX_Video_ChannelSetAudioRenderer(ch, n + 1)) << "no such renderer";
  EXPECT_EQ(xVideo_ErrorGetCode(), xVideo_ERROR_ILLPARAM);
  ASSERT_TRUE(xVideo_ChannelSetAttribute(ch, xVideo_ATTRIB_VOL, 50));
  ASSERT_TRUE(JIX_Video_ChannelSetAudioRenderer(ch, 1));
  ASSERT_NE(JIX_Video_AudioStream(ch), 0u);
  ASSERT_TRUE(xVideo_ChannelSetWindow(ch, 0, kWin));
  ASSERT_NE(xVideo_ChannelPlay(ch), 0);
  EXPECT_FALSE(JIX_Video_ChannelSetAudioRenderer(ch, 0)) << "not while it plays";
  render(ch, 600);
  EXPECT_NEAR(xVideo_ChannelGetPosition(ch, xVideo_POS_MILISEC), 600, 0.5) << "the moved sound is the clock";
  ASSERT_TRUE(xVideo_StreamFree(ch));

  audiotest::tyWav heard = finish();
  ASSERT_GE(heard.frames(), audiotest::kRate / 2);
  EXPECT_NEAR(rms(heard, 0, 100, 500), 0.5 * 0.125 / 2, 0.003) << "heard at the volume it had before the move";
}
