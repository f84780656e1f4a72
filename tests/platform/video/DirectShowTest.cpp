// The DirectShow media calls on the engine.
#include "VideoFixtures.h"

#include "platform/video/JixDirectShow.h"
#include "platform/video/JixVideo.h"
#include "platform/video/VideoMemorySink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

using namespace videotest;

namespace {

// The surface is registered under this number, and SetMediaWindow must be given the same one for
// the picture to land on it.
constexpr uintptr_t kWin = 31;

// Runs the media calls with a sink in memory in place of a screen, so a test can ask where a
// picture lies and what it shows. The one window is 160 by 160.
class DirectShowTest : public ::testing::Test {
protected:
  void SetUp() override {
    sink.addSurface(kWin, 160, 160);
    JIX_Video_SetSink(&sink);
  }
  void TearDown() override {
    // The medium and the engine go first, while the sink is still there to take their calls; the
    // sink is then unset because it dies with the fixture.
    FreeMedia(1);
    xVideo_Free();
    JIX_Video_SetSink(nullptr);
  }
  // The picture of the channel on the window once it is placed as wanted;
  // fails the test when it is not within 15 s.
  std::optional<tyVideoMemorySink::tyLayer> layerOnceItIs(DWORD ch, const std::function<bool(const tyVideoRect&)>& wanted) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    std::optional<tyVideoMemorySink::tyLayer> l;
    // The layer is fetched anew on each turn, and wanted is called only once there is one.
    while (!(l = sink.layer(kWin, videoLayerId(ch, 0))) || !wanted(l->rect)) {
      if (std::chrono::steady_clock::now() >= end) {
        ADD_FAILURE() << "the picture was not placed within 15 s";
        return std::nullopt;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return l;
  }
  tyVideoMemorySink sink;
};

}  // namespace

TEST_F(DirectShowTest, LoadsPlaysToTheEndAndReportsInBothFormats) {
  ASSERT_EQ(InitMedia(1), 1);
  ASSERT_EQ(LoadMedia(1, fixture("silent.mkv"), 0, 2), 1);
  EXPECT_EQ(MediaErrorText(1), "");
  EXPECT_EQ(MediaWidth(1), 64);
  EXPECT_EQ(MediaHeight(1), 48);
  // Format 10 counts in the unit MediaSeek takes, and format 9 in steps of 40 of them: 2000 / 40 =
  // 50 here, and 1600 / 40 = 40 after the seek. Another format gives 0.
  EXPECT_EQ(MediaLength(1, 10), 2000);
  EXPECT_EQ(MediaLength(1, 9), 50);
  EXPECT_EQ(MediaLength(1, 4), 0);
  EXPECT_EQ(MediaState(1), 0);
  SetMediaWindow(1, kWin, 0);
  EXPECT_EQ(MediaSeek(1, 1600), 0);
  EXPECT_EQ(MediaPosition(1, 10), 1600);
  EXPECT_EQ(MediaPosition(1, 9), 40);
  EXPECT_EQ(PlayMedia(1), 0);
  // State 0 stands both before the start and after the end, so without this check the loop below
  // could pass on a medium that never played.
  EXPECT_EQ(MediaState(1), 2);
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (MediaState(1) != 0) {
    ASSERT_LT(std::chrono::steady_clock::now(), end);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // At the end the position stays at the full length and doesn't go back to 0.
  EXPECT_EQ(MediaPosition(1, 10), 2000);
  // Closing takes the picture off the window.
  ASSERT_EQ(sink.layerCount(kWin), 1u);
  CloseMedia(1);
  EXPECT_EQ(sink.layerCount(kWin), 0u);
  EXPECT_EQ(frameIndex(sink.composite(kWin), 32, 24), -1);
}

TEST_F(DirectShowTest, FailedLoadSaysWhy) {
  ASSERT_EQ(InitMedia(1), 1);
  EXPECT_EQ(LoadMedia(1, fixture("notes.txt"), 0, 2), 0);
  EXPECT_EQ(MediaErrorText(1), "Error: Rendering file failed: " + std::to_string(xVideo_ERROR_FORMAT));
  // PlayMedia gives 0 here just as it does on success, so its result alone doesn't tell whether
  // anything plays.
  EXPECT_EQ(PlayMedia(2), 0);   // a number not in use
  EXPECT_EQ(MediaState(2), 0);
}

TEST_F(DirectShowTest, VolumeOnlyInItsRangeAndSizeKeepsTheShape) {
  ASSERT_EQ(InitMedia(1), 1);
  ASSERT_EQ(LoadMedia(1, fixture("silent.mkv"), 0, 2), 1);
  // Finds the channel by taking the first number with a state other than 0, which works because
  // this test loads a single medium.
  DWORD ch = 0;
  for (DWORD c = 1; c < 1000 && !ch; ++c)
    if (xVideo_ChannelGetState(c) != 0) ch = c;
  ASSERT_NE(ch, 0u);
  float vol = 0;
  MediaPutVolume(1, -6.0f);
  ASSERT_TRUE(xVideo_ChannelGetAttribute(ch, xVideo_ATTRIB_VOL, &vol));
  // Decibels become a linear level out of 100: 10^(-6/20) = 0.5012, so 50.12.
  EXPECT_NEAR(vol, 50.12f, 0.05f);
  // Levels this low are ignored, -85 itself included, so the volume stays at the 50.12 set before.
  for (float db : {-90.0f, -85.0f}) {
    MediaPutVolume(1, db);
    ASSERT_TRUE(xVideo_ChannelGetAttribute(ch, xVideo_ATTRIB_VOL, &vol));
    EXPECT_NEAR(vol, 50.12f, 0.05f) << db;
  }
  // A level above 0 dB is as loud as the graph plays, not the volume before.
  for (float db : {0.5f, 1.0f, 6.0f}) {
    // Going back to 50.12 first makes sure that the 100 comes from the call after it.
    MediaPutVolume(1, -6.0f);
    MediaPutVolume(1, db);
    ASSERT_TRUE(xVideo_ChannelGetAttribute(ch, xVideo_ATTRIB_VOL, &vol));
    EXPECT_NEAR(vol, 100.0f, 0.01f) << db;
  }
  MediaPutVolume(1, -6.0f);
  MediaPutBalance(1, -40);
  // The balance reaches the channel's pan unchanged; vol is only reused to read it.
  ASSERT_TRUE(xVideo_ChannelGetAttribute(ch, xVideo_ATTRIB_PAN, &vol));
  EXPECT_EQ(vol, -40.0f);

  SetMediaWindow(1, kWin, 0);
  ResizeMedia(1, 0, 0, 160, 160, 1);
  ASSERT_EQ(PlayMedia(1), 0);
  ASSERT_EQ(PauseMedia(1), 0);
  EXPECT_EQ(MediaState(1), 1);
  // Waiting for the top edge at 20 keeps an earlier placing from being taken for the final one.
  const auto l = layerOnceItIs(ch, [](const tyVideoRect& r) { return r.top == 20; });
  ASSERT_TRUE(l);
  EXPECT_EQ(l->rect.left, 0);
  EXPECT_EQ(l->rect.bottom, 140);   // 160 wide at 4:3 is 120 high, centred
  EXPECT_EQ(l->rect.right, 160);
}

// A resize that gives no height (a move, or nothing at all) leaves the
// letterboxed picture at its place in the window.
TEST_F(DirectShowTest, AResizeWithoutAHeightKeepsTheLetterbox) {
  ASSERT_EQ(InitMedia(1), 1);
  ASSERT_EQ(LoadMedia(1, fixture("silent.mkv"), 0, 2), 1);
  const DWORD ch = JIX_Media_Channel(1);
  ASSERT_NE(ch, 0u);
  SetMediaWindow(1, kWin, 0);
  ResizeMedia(1, 0, 0, 160, 160, 1);
  // A -1 leaves that value as it is, so this call changes nothing and the next one moves only the
  // left edge.
  ResizeMedia(1, -1, -1, -1, -1, 0);
  ResizeMedia(1, 8, -1, -1, -1, 0);
  ASSERT_EQ(PlayMedia(1), 0);
  ASSERT_EQ(PauseMedia(1), 0);
  const auto l = layerOnceItIs(ch, [](const tyVideoRect& r) { return r.left == 8; });
  ASSERT_TRUE(l);
  // The width stays 160 after the move, 8 + 160 = 168, so the picture may reach past the window's
  // edge and is neither cut nor shrunk.
  EXPECT_EQ(l->rect.right, 168);
  EXPECT_EQ(l->rect.top, 20);
  EXPECT_EQ(l->rect.bottom, 140);
}
