// A video's sound on the desktop's default output, PortAudio's ALSA
// "default" handed to a PipeWire server (a private one with a null sink):
// each picture reaches the windows when its sound is heard. The sink's
// monitor is heard dated on the server's clock, and the memory sink dates
// each frame as it is handed over.
#include "AudioTestSupport.h"
#include "PipeWireServer.h"
#include "platform/video/JixVideo.h"
#include "platform/video/VideoMemorySink.h"
#include "tests/platform/video/VideoFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr uintptr_t kWin = 31;

// The memory sink, noting when each frame came.
class tyDatedSink : public tyVideoMemorySink {
public:
  void showLayer(uintptr_t surface, uint64_t layer, std::shared_ptr<const tyVideoFrame> frame,
                 const tyVideoRect& rect, float alpha) override {
    const Clock::time_point now = Clock::now();
    const int index = videotest::frameIndex(frame.get());
    {
      std::lock_guard lk(m_);
      shown_.push_back({now, index});
    }
    tyVideoMemorySink::showLayer(surface, layer, std::move(frame), rect, alpha);
  }
  // When the first frame from `index` on came, if one did.
  std::optional<Clock::time_point> shownFrom(int index) {
    std::lock_guard lk(m_);
    for (const auto& [t, i] : shown_)
      if (i >= index) return t;
    return std::nullopt;
  }

private:
  std::mutex m_;
  std::vector<std::pair<Clock::time_point, int>> shown_;
};

class PipeWireVideoTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!pwtest::pipewireInstalled()) GTEST_SKIP() << "PipeWire with its ALSA plug-in is not installed";
    // The default output is the desktop's, not the test support's WAV file.
    unsetenv("JIX_AUDIO_FILE");
    JIX_Audio_SetVirtualClock(FALSE);
  }
  void TearDown() override { JIX_Audio_SetVirtualClock(TRUE); }
};

// The beeps of a video against its pictures, at a desktop's rate with the
// server's cycle held at a short and at a desktop's long length. The video
// clock takes what the output says it has still to play: the beeps are
// heard within 5 ms of their pictures, on the clock by which the server
// plays (the live monitor's marks), not when the recorder's reads reach us,
// which is a cycle or more later. A beep may meet a moment when a busy
// machine kept the sound or the picture back by a cycle or three: the
// beeps are judged by the middle one. The sound is panned to the left: the
// marks are on the right.
TEST_F(PipeWireVideoTest, EachPictureReachesTheWindowsWhenItsSoundIsHeard) {
  const std::string file = videotest::fixture("beeps.mkv");
  ASSERT_FALSE(file.empty());
  for (const int quantum : {256, 1024}) {
    SCOPED_TRACE("cycle " + std::to_string(quantum));
    pwtest::tyPipeWireServer pw(48000);
    ASSERT_TRUE(pw.running()) << "the private PipeWire server did not start";
    ASSERT_TRUE(pw.forceQuantum(quantum));
    ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
    tyDatedSink sink;
    sink.addSurface(kWin, 64, 48);
    JIX_Video_SetSink(&sink);
    ASSERT_TRUE(xVideo_Init(0, 16));
    const DWORD ch = xVideo_StreamCreateFile(file.c_str(), 0, 0, xVideo_UNICODE);
    ASSERT_NE(ch, 0u) << xVideo_ErrorGetCode();
    ASSERT_NE(JIX_Video_AudioStream(ch), 0u);
    ASSERT_TRUE(xVideo_ChannelSetWindow(ch, 0, kWin));
    ASSERT_TRUE(xVideo_ChannelSetAttribute(ch, xVideo_ATTRIB_PAN, -100.0f));
    ASSERT_TRUE(pw.startListening());
    ASSERT_NE(xVideo_ChannelPlay(ch), 0);
    // Until the last beep's frame has been shown and its sound has had time
    // to be heard; a loaded machine may start the video late.
    const auto until = Clock::now() + std::chrono::seconds(15);
    while (!sink.shownFrom(5 + 15 * 5) && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    xVideo_Free();
    JIX_Video_SetSink(nullptr);
    std::vector<double> leads;
    for (int beep = 0; beep <= 5; ++beep) {
      const int frame = 5 + 15 * beep;
      const std::optional<Clock::time_point> seen = sink.shownFrom(frame);
      ASSERT_TRUE(seen) << "frame " << frame << " was never shown";
      const auto heard = pw.firstSoundAfter(*seen - std::chrono::milliseconds(300), 0.05f, std::chrono::seconds(2));
      ASSERT_TRUE(heard) << "the beep of frame " << frame << " was not heard, or not dated";
      leads.push_back(std::chrono::duration<double, std::milli>(*heard - *seen).count());
    }
    pw.stopListening();
    BASS_Free();
    std::string all;
    for (double l : leads) all += std::to_string(l) + " ";
    std::fprintf(stderr, "cycle %d, picture ahead of its beep (ms): %s\n", quantum, all.c_str());
    std::vector<double> sizes;
    for (double l : leads) sizes.push_back(std::fabs(l));
    std::nth_element(sizes.begin(), sizes.begin() + sizes.size() / 2, sizes.end());
    EXPECT_LE(sizes[sizes.size() / 2], 5.0) << all;
  }
}

}  // namespace
