// The TVideoGrabber calls on the engine: a player per grabber, its displays
// drawn into the surfaces they lie over, its states and events.
#include "VideoFixtures.h"

#include "platform/video/JixTVideoGrabber.h"
#include "platform/video/JixVideo.h"
#include "platform/video/VideoMemorySink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace videotest;

namespace {

// Runs the grabber calls on decoded fixture files and reads the outcome back from a sink in
// memory, so no real window is involved. The test class gives the sink two surfaces; makeGrabber
// ties display 0 to the first and registers callbacks that write to the globals below. Pictures,
// the stop and the end event come in real time, so tests poll for them with waitFor, while effects
// expected at once are checked directly. The sink is set before a grabber is made and detached
// only after grabber and engine are gone.
constexpr uintptr_t kScreen = 41, kMonitor = 42;

// Atomic, so that the event may be counted on another thread while a test polls it.
std::atomic<int> gEnds{0};
std::vector<std::pair<int, int>> gStates;   // main-thread events only, read after they came

void onEnd(void*, DWORD) { gEnds++; }
void onState(void*, DWORD, int from, int to) { gStates.emplace_back(from, to); }

template <class F>
bool waitFor(F done, double seconds = 15) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    // The deadline is looked at only after done() has failed, so the condition is tried at least
    // once even with a limit of 0.
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

class TVideoGrabberTest : public ::testing::Test {
protected:
  void SetUp() override {
    sink.addSurface(kScreen, 200, 100);
    sink.addSurface(kMonitor, 80, 60);
    JIX_Video_SetSink(&sink);
    gEnds = 0;
    gStates.clear();
  }
  // The grabber goes while engine and sink still exist, and the sink is detached before its own
  // destructor runs. A zero h means no grabber was made.
  void TearDown() override {
    if (h) _DestroyVideoGrabber(h);
    xVideo_Free();
    JIX_Video_SetSink(nullptr);
  }
  // A grabber whose display 0 lies at desktop (1010, 520, 64, 48) over the
  // screen surface, whose desktop origin is (1000, 500).
  void makeGrabber(const std::string& file) {
    h = _CreateVideoGrabber(0);
    ASSERT_NE(h, 0u);
    _SetOnPlayerEndOfStream(h, onEnd);
    _SetOnPlayerStateChanged(h, onState);
    _SetDisplayAlphaBlendEnabled(h, 0, -1);
    JIX_TVG_SetDisplayHost(h, 0, kScreen, 1000, 500);
    _SetDisplayLocation(h, 0, 1010, 520, 64, 48);
    _SetPlayerFileName(h, fixture(file));
    // Auto start is off so that opening leaves the player paused and the test picks the moment it
    // runs.
    _SetAutoStartPlayer(h, 0);
  }
  tyVideoMemorySink sink;
  DWORD h = 0;
};

}  // namespace

TEST_F(TVideoGrabberTest, APlayerOpensPausedRunsToItsEndOnceAndCloses) {
  makeGrabber("silent.mkv");
  EXPECT_EQ(_GetPlayerState(h), 0);
  ASSERT_NE(_OpenPlayer(h), 0);
  EXPECT_EQ(_GetPlayerState(h), 2) << "opened paused at the start";
  // Times count 100 ns units, 10000 to the millisecond, so the 2 s file gives 20000000.
  EXPECT_EQ(_GetPlayerDuration(h), 2000 * 10000LL);
  EXPECT_EQ(_GetVideoWidth(h), 64);
  EXPECT_EQ(_GetVideoCodec(h), "ffv1");
  EXPECT_EQ(_GetIsPlayerVideoStreamAvailable(h), 2);
  EXPECT_EQ(_GetIsPlayerAudioStreamAvailable(h), 1);
  int64_t frames = 0;
  double rate = 0;
  ASSERT_TRUE(_AVIInfo(h, frames, rate));
  EXPECT_EQ(frames, 50);
  EXPECT_DOUBLE_EQ(rate, 25.0);
  _SetPlayerTimePosition(h, 1200 * 10000LL);
  ASSERT_NE(_RunPlayer(h), 0);
  EXPECT_EQ(_GetPlayerState(h), 3);
  // The picture lies where the display lies, relative to the surface.
  ASSERT_TRUE(waitFor([&] { return sink.layerCount(kScreen) == 1; }));
  auto l = sink.layer(kScreen, videoLayerId(JIX_TVG_Channel(h), 0));
  ASSERT_TRUE(l.has_value());
  // The desktop place less the surface's origin: 1010 - 1000 = 10 across and 520 - 500 = 20 down.
  EXPECT_EQ(l->rect.left, 10);
  EXPECT_EQ(l->rect.top, 20);
  EXPECT_EQ(l->rect.width(), 64);
  EXPECT_FLOAT_EQ(l->alpha, 1.0f);
  ASSERT_TRUE(waitFor([&] { return _GetPlayerState(h) == 1; })) << "stopped after the end";
  EXPECT_TRUE(waitFor([&] { return gEnds == 1; }));
  // A second end event would need time to arrive; without this pause the count could be read too
  // early to see it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(gEnds, 1) << "the end comes once";
  EXPECT_EQ(_GetPlayerTimePosition(h), 2000 * 10000LL);
  _SetDisplayAlphaBlendValue(h, 0, 0);
  EXPECT_FLOAT_EQ(sink.layer(kScreen, videoLayerId(JIX_TVG_Channel(h), 0))->alpha, 0.0f);
  ASSERT_NE(_ClosePlayer(h), 0);
  EXPECT_EQ(_GetPlayerState(h), 0);
  EXPECT_EQ(sink.layerCount(kScreen), 0u) << "a closed player leaves nothing on the surface";
  ASSERT_FALSE(gStates.empty());
  // Each pair is the old and the new state: closing went from stopped (1) to closed (0), and
  // opening from closed to paused (2).
  EXPECT_EQ(gStates.back(), std::make_pair(1, 0));
  EXPECT_EQ(gStates.front(), std::make_pair(0, 2));
}

TEST_F(TVideoGrabberTest, TheSecondDisplayShowsTheWholePictureOnceActive) {
  makeGrabber("silent.mkv");
  JIX_TVG_SetDisplayHost(h, 1, kMonitor, 0, 0);
  _SetDisplayLocation(h, 1, 0, 0, 80, 60);
  _SetDisplayAlphaBlendEnabled(h, 1, -1);
  _SetDisplayAlphaBlendValue(h, 1, 255);
  ASSERT_NE(_OpenPlayerAtTimePositions(h, 400 * 10000LL, 0, -1, 0), 0);
  EXPECT_EQ(_GetPlayerTimePosition(h), 400 * 10000LL) << "opened at the start asked";
  _RunPlayer(h);
  ASSERT_TRUE(waitFor([&] { return sink.layerCount(kScreen) == 1; }));
  // Display 0 already has its picture here, so an empty monitor is not merely a late one.
  EXPECT_EQ(sink.layerCount(kMonitor), 0u) << "display 1 is off until made active";
  _SetDisplayActive(h, 1, -1);
  ASSERT_TRUE(waitFor([&] { return sink.layerCount(kMonitor) == 1; }));
  _SetDisplayActive(h, 1, 0);
  EXPECT_TRUE(waitFor([&] { return sink.layerCount(kMonitor) == 0; }));
  _PausePlayer(h);
  EXPECT_EQ(_GetPlayerState(h), 2);
  const auto f = _GetLastFrameAsHBITMAP(h, 0, 0, 0, 0, 0, 0, 32, 24, 0);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->width, 32);
  EXPECT_EQ(f->height, 24);
  const int nShown = frameIndex(f.get());
  // From 100 ns units to milliseconds, then 40 ms to a frame: 6000000 is 600 ms, frame 15. One
  // frame either way is allowed.
  const int nAt = static_cast<int>(_GetPlayerTimePosition(h) / 10000 / 40);
  EXPECT_LE(std::abs(nShown - nAt), 1) << "the frame of the player's place";
}

TEST_F(TVideoGrabberTest, AOneFrameFileCountsOneFrameAndAMissingFileDoesNotOpen) {
  makeGrabber("one.mkv");
  ASSERT_NE(_OpenPlayer(h), 0);
  int64_t frames = 0;
  double rate = 0;
  ASSERT_TRUE(_AVIInfo(h, frames, rate));
  EXPECT_EQ(frames, 1);
  // The grabber had one.mkv open until now, so the 0 below also shows that a failed open does not
  // keep answering for the earlier file.
  _SetPlayerFileName(h, fixture("notes.txt"));
  EXPECT_EQ(_OpenPlayer(h), 0);
  EXPECT_EQ(_GetIsPlayerVideoStreamAvailable(h), 0);
}

TEST_F(TVideoGrabberTest, TheListsAndTheMissingEngine) {
  h = _CreateVideoGrabber(0);
  ASSERT_NE(h, 0u);
  const std::string sDevices = _GetVideoDevices(h);
  // Counting line ends works only if the last name has one too; an empty list gives 0.
  EXPECT_EQ(_GetVideoDevicesCount(h), static_cast<int>(std::count(sDevices.begin(), sDevices.end(), '\n')))
      << "one name a line (none on a computer without a camera)";
  EXPECT_NE(_GetDirectShowFilters(h).find("LAV Video Decoder"), std::string::npos);
  const tyTVGMonitor m[2] = {{0, 0, 640, 360}, {640, 0, 960, 180}};
  JIX_TVG_SetMonitors(m, 2);
  ASSERT_EQ(_MonitorsCount(h), 2);
  int l = 0, t = 0, r = 0, b = 0;
  ASSERT_NE(_MonitorBounds(h, 1, l, t, r, b), 0);
  EXPECT_EQ(std::vector<int>({l, t, r, b}), std::vector<int>({640, 0, 960, 180}));
  EXPECT_EQ(_MonitorBounds(h, 2, l, t, r, b), 0);
  setenv("JIX_VIDEO_FAIL_INIT", "1", 1);
  EXPECT_EQ(_CreateVideoGrabber(0), 0u) << "no grabber without the engine";
  // The variable belongs to the whole process, so left set it would make later tests in this
  // program fail to start the engine.
  unsetenv("JIX_VIDEO_FAIL_INIT");
}
