// The xVideo calls on the FFmpeg engine, drawn into the in-memory sink.
#include "VideoFixtures.h"

#include "AudioTestSupport.h"
#include "platform/video/JixVideo.h"
#include "platform/video/VideoMemorySink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace videotest;

namespace {

// Checks the channel calls by what reaches a sink in memory: fixture frames encode their index in
// their colour, so a test can tell exactly which frame a surface shows. The test class sets the
// sink, starts the engine and offers helpers to open a file, read the shown frame and hold a
// channel paused with its picture up. Frames and end events arrive from the engine's side while
// the test thread runs on, so they are polled, whereas positions and states are mostly read
// directly. Two tests stand outside the class because they need the engine not yet started or not
// started at all.
constexpr uintptr_t kMain = 11, kMonitor = 12, kMixing = 13;

// Polls every 2 ms and returns as soon as the condition holds. The long limit only matters on
// failure, so a slow machine does not fail a test that would still come right.
template <class F>
bool waitFor(F done, double seconds = 15) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Shared between the test thread and the callback, which gets its address as the user pointer, so
// it has to outlive the channel's events. The fields the callback writes are atomic; caller and
// freeInside are plain because they are set before the callback is registered and only read
// afterwards.
struct tyEndCount {
  std::atomic<int> ends{0};
  std::atomic<int> others{0};
  std::atomic<bool> onCallerThread{false};
  // Takes the thread that creates the struct, so it must be created on the thread that makes the
  // xVideo calls.
  std::thread::id caller = std::this_thread::get_id();
  bool freeInside = false;
};

DWORD countEnds(DWORD channel, DWORD type, DWORD, void* user) {
  auto* c = static_cast<tyEndCount*>(user);
  if (std::this_thread::get_id() == c->caller) c->onCallerThread = true;
  if (type == xVideo_SYNC_END) ++c->ends;
  else ++c->others;
  // Freed only after counting, so a test that sees the channel gone can rely on the count.
  if (c->freeInside) xVideo_StreamFree(channel);
  return 0;
}

class XVideoTest : public ::testing::Test {
protected:
  void SetUp() override {
    sink.addSurface(kMain, 64, 48);
    sink.addSurface(kMonitor, 80, 45);
    sink.addSurface(kMixing, 64, 48);
    JIX_Video_SetSink(&sink);
    ASSERT_TRUE(xVideo_Init(0, 16));
  }
  // The engine stops before the sink is detached, and the sink member is destroyed last, so
  // nothing is left drawing into it.
  void TearDown() override {
    xVideo_Free();
    JIX_Video_SetSink(nullptr);
  }
  // An empty path would also fail to open, with a file error; the check here tells a failure of
  // ffmpeg from one of the engine. A channel of 0 is left to the caller to judge.
  DWORD open(const std::string& name, DWORD flags = xVideo_UNICODE) {
    std::string path = fixture(name);
    EXPECT_FALSE(path.empty()) << "ffmpeg could not make " << name;
    return xVideo_StreamCreateFile(path.c_str(), 0, 0, flags);
  }
  // Gives -1 both for a missing layer and for a frame without a fixture colour, so waiting for 0
  // or more means waiting for a real picture. The frame is read at its centre, which works at any
  // scaled size.
  int shown(DWORD ch, DWORD index = 0, uintptr_t surface = kMain) {
    auto l = sink.layer(surface, videoLayerId(ch, index));
    return l ? frameIndex(l->frame.get()) : -1;
  }
  // Plays, then pauses as soon as the picture is on the main window.
  void playAndHold(DWORD ch) {
    ASSERT_NE(xVideo_ChannelPlay(ch), 0);
    ASSERT_NE(xVideo_ChannelPause(ch), 0);
    // Window 0 must already be set to kMain, or this wait runs out. The picture is expected
    // although the pause follows the play at once.
    ASSERT_TRUE(waitFor([&] { return shown(ch) >= 0; }));
  }
  tyVideoMemorySink sink;
};

}  // namespace

TEST_F(XVideoTest, FailedOpensGiveChannelZeroAndTheirCode) {
  // A path that cannot be opened as a file gives FILEOPEN; a file that is there but yields no
  // video gives FORMAT, be it text, sound alone or a Matroska file cut off after 300 bytes.
  struct {
    std::string path;
    int code;
  } cases[] = {
      {fixture("notes.txt") + ".missing", xVideo_ERROR_FILEOPEN},
      {fixture("notes.txt"), xVideo_ERROR_FORMAT},
      {fixture("tone.wav"), xVideo_ERROR_FORMAT},
      {fixture("cut.mkv"), xVideo_ERROR_FORMAT},
      {"", xVideo_ERROR_FILEOPEN},
      {"/dev/zero", xVideo_ERROR_FILEOPEN},  // a device is no medium, and is never read
  };
  for (const auto& c : cases) {
    EXPECT_EQ(xVideo_StreamCreateFile(c.path.c_str(), 0, 0, xVideo_UNICODE), 0u) << c.path;
    EXPECT_EQ(xVideo_ErrorGetCode(), c.code) << c.path;
  }
  // A handle that was never given out fails with its own code, and its state reads 0, the same as
  // for a freed channel.
  EXPECT_EQ(xVideo_ChannelPlay(12345), 0);
  EXPECT_EQ(xVideo_ErrorGetCode(), xVideo_ERROR_HANDLE);
  EXPECT_EQ(xVideo_ChannelGetState(12345), 0u);
}

// Uses no test class, since XVideoTest would have started the engine before the first check.
TEST(XVideoEngine, OpensNothingBeforeInitAndTheSwitchMakesInitFail) {
  std::string path = fixture("one.mkv");
  EXPECT_EQ(xVideo_StreamCreateFile(path.c_str(), 0, 0, xVideo_UNICODE), 0u);
  EXPECT_EQ(xVideo_ErrorGetCode(), xVideo_ERROR_INIT);
  setenv("JIX_VIDEO_FAIL_INIT", "1", 1);
  EXPECT_FALSE(JIX_Video_EngineAvailable());
  EXPECT_FALSE(xVideo_Init(0, 16));
  EXPECT_EQ(xVideo_ErrorGetCode(), xVideo_ERROR_INIT);
  // A failed start must leave the engine closed, so opening gives the same error as before any
  // start.
  EXPECT_EQ(xVideo_StreamCreateFile(path.c_str(), 0, 0, xVideo_UNICODE), 0u);
  EXPECT_EQ(xVideo_ErrorGetCode(), xVideo_ERROR_INIT);
  // The switch is an environment variable of the whole process; it is taken away here so that the
  // engine can start again, below and in later tests.
  unsetenv("JIX_VIDEO_FAIL_INIT");
  EXPECT_TRUE(JIX_Video_EngineAvailable());
  EXPECT_TRUE(xVideo_Init(0, 16));
  DWORD ch = xVideo_StreamCreateFile(path.c_str(), 0, 0, xVideo_UNICODE);
  EXPECT_NE(ch, 0u);
  xVideo_Free();
}

TEST_F(XVideoTest, StartUpCallsAnswer) {
  // The engine's version is the program's, major, minor and patch in the top
  // three bytes.
  unsigned nMajor = 0, nMinor = 0, nPatch = 0;
  ASSERT_EQ(std::sscanf(JIX_TEST_PROGRAM_VERSION, "%u.%u.%u", &nMajor, &nMinor, &nPatch), 3);
  // Version 2.5.1, for example, packs to 0x02050100, with the lowest byte left at 0.
  EXPECT_EQ(xVideo_GetVersion(), (nMajor << 24) | (nMinor << 16) | (nPatch << 8));
  EXPECT_NE(xVideo_LoadPlugin("CoreSplitter.dll", xVideo_UNICODE), 0u);
  EXPECT_NE(xVideo_LoadPlugin("CoreDecoder.dll", xVideo_UNICODE), 0u);
}

TEST_F(XVideoTest, ConfigValuesAreKeptAndReadBackUntilTheKitIsFreed) {
  // One call and what must hold after it: ok is the call's own answer, readBack the value the
  // option then has.
  struct tyCase {
    DWORD option, value;
    BOOL ok;
    DWORD readBack;
  };
  // The rows build on each other and must keep their order: 4 is set first, so the refused 0 and 6
  // must both still read back 4.
  const tyCase kCases[] = {
      {xVideo_CONFIG_RENDERER, 4, TRUE, 4},
      {xVideo_CONFIG_RENDERER, 0, FALSE, 4},   // renderers are 1..5
      {xVideo_CONFIG_RENDERER, 6, FALSE, 4},
      {xVideo_CONFIG_RENDERER, 1, TRUE, 1},
      {xVideo_CONFIG_WINDOWLESS_HANDLE, 5123, TRUE, 5123},
      {xVideo_CONFIG_WINDOWLESS_STREAMS, 4, TRUE, 4},
      {1234, 1, FALSE, 0},                     // no such option
  };
  for (const tyCase& c : kCases) {
    EXPECT_EQ(xVideo_SetConfig(c.option, c.value), c.ok) << c.option << "=" << c.value;
    // A call that succeeds also resets the error code, so the OK after a refused row is not left
    // over from earlier.
    EXPECT_EQ(xVideo_ErrorGetCode(), c.ok ? xVideo_OK : xVideo_ERROR_ILLPARAM) << c.option << "=" << c.value;
    EXPECT_EQ(JIX_Video_GetConfig(c.option), c.readBack) << c.option << "=" << c.value;
  }
  xVideo_Free();
  // Started again because options are read from a running engine here, and TearDown then frees
  // this second start.
  ASSERT_TRUE(xVideo_Init(0, 16));
  EXPECT_EQ(JIX_Video_GetConfig(xVideo_CONFIG_RENDERER), 0u) << "a new start begins without options";
}

TEST_F(XVideoTest, OpenedChannelHasItsFactsAndFirstFrame) {
  DWORD ch = open("silent.mkv");
  ASSERT_NE(ch, 0u) << xVideo_ErrorGetCode();
  xVideo_ChannelInfo info;
  ASSERT_TRUE(xVideo_ChannelGetInfo(ch, &info));
  // Reading the struct by word position pins the order of its fields: if height and width changed
  // places, 64 would stand where 48 is due.
  const DWORD* words = reinterpret_cast<const DWORD*>(&info);
  EXPECT_EQ(words[1], 48u);   // height in the second word
  EXPECT_EQ(words[2], 64u);   // width in the third
  EXPECT_EQ(info.nAudioFreq, 0u);
  EXPECT_NEAR(xVideo_ChannelGetLength(ch, xVideo_POS_MILISEC), 2000, 1);
  EXPECT_EQ(xVideo_ChannelGetState(ch), xVideo_STATE_STOPPED);
  EXPECT_EQ(xVideo_ChannelGetPosition(ch, xVideo_POS_MILISEC), 0.0);
  // The first frame can be had as a bitmap with no window set and nothing played.
  auto bmp = xVideo_ChannelGetBitmap(ch, 0);
  ASSERT_TRUE(bmp);
  EXPECT_EQ(bmp->width, 64);
  EXPECT_EQ(bmp->height, 48);
  EXPECT_EQ(frameIndex(bmp.get()), 0);
  // Nothing reaches a window before the channel plays.
  ASSERT_TRUE(xVideo_ChannelSetWindow(ch, 0, kMain));
  EXPECT_EQ(sink.layerCount(kMain), 0u);
}

TEST_F(XVideoTest, ShownFrameFollowsThePositionAndPauseHoldsIt) {
  DWORD ch = open("silent.mkv");
  ASSERT_NE(ch, 0u);
  ASSERT_TRUE(xVideo_ChannelSetWindow(ch, 0, kMain));
  ASSERT_NE(xVideo_ChannelPlay(ch), 0);
  EXPECT_EQ(xVideo_ChannelGetState(ch), xVideo_STATE_PLAYING);
  ASSERT_TRUE(waitFor([&] { return xVideo_ChannelGetPosition(ch, xVideo_POS_MILISEC) >= 600; }));
  ASSERT_NE(xVideo_ChannelPause(ch), 0);
  EXPECT_EQ(xVideo_ChannelGetState(ch), xVideo_STATE_PAUSED);
  const double pos = xVideo_ChannelGetPosition(ch, xVideo_POS_MILISEC);
  EXPECT_LT(pos, 2000);
  // Paused, the window comes to the frame of the held position and stays.
  const int expected = static_cast<int>((pos + 0.5) / kFrameMs);
  // The frame is the held position divided by 40 ms and cut down: 612.3 gives 15. The added half
  // millisecond keeps a position just short of a boundary on the next frame, as 639.7 gives 16.
  ASSERT_TRUE(waitFor([&] { return shown(ch) == expected; }))
      << "position " << pos << " shows frame " << shown(ch);
  const int held = shown(ch);
  // In 300 ms a clock that still ran would pass seven frames, so a pause that does not hold is
  // bound to show.
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < until) {
    ASSERT_EQ(xVideo_ChannelGetPosition(ch, xVideo_POS_MILISEC), pos);
    ASSERT_EQ(shown(ch), held);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TEST_F(XVideoTest, EndComesOnceOnTheEngineThreadAndKeepsTheLastFrame) {
  struct {
    const char* file;
    int last;
  } cases[] = {{"one.mkv", 0}, {"silent.mkv", 49}};
  // The last index follows from the length: 2 s at 25 frames a second is 50 frames, 0 to 49. The
  // end position is one frame further, 50 * 40 = 2000 ms, or 40 ms for the single frame.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    tyEndCount count;
    DWORD ch = open(c.file);
    ASSERT_NE(ch, 0u);
    // Registered before playing, because one.mkv reaches its end after only 40 ms.
    ASSERT_TRUE(xVideo_ChannelSetCallbackSync(ch, countEnds, &count));
    ASSERT_TRUE(xVideo_ChannelSetWindow(ch, 0, kMain));
    ASSERT_NE(xVideo_ChannelPlay(ch), 0);
    ASSERT_TRUE(waitFor([&] { return count.ends.load() >= 1; }));
    // Checked without waiting: by the time the end is reported the channel must already be
    // stopped, with its last frame on the window.
    EXPECT_EQ(xVideo_ChannelGetState(ch), xVideo_STATE_STOPPED);
    EXPECT_EQ(shown(ch), c.last);
    EXPECT_NEAR(xVideo_ChannelGetPosition(ch, xVideo_POS_MILISEC), (c.last + 1) * kFrameMs, 1);
    EXPECT_FALSE(count.onCallerThread.load());
    // Played again from the end, it runs through once more.
    ASSERT_NE(xVideo_ChannelPlay(ch), 0);
    ASSERT_TRUE(waitFor([&] { return count.ends.load() >= 2; }));
    EXPECT_EQ(count.ends.load(), 2);
    EXPECT_EQ(count.others.load(), 0);
    EXPECT_EQ(shown(ch), c.last);
    // The channel goes before count leaves scope, as the callback holds a pointer to it.
    EXPECT_TRUE(xVideo_StreamFree(ch));
  }
}

// The end callback runs on the engine's thread, so a free that waited for that thread to finish
// would wait for itself. State 0 shows that the channel is gone and the call came back.
TEST_F(XVideoTest, StreamFreeInsideTheEndSyncReturns) {
  tyEndCount count;
  count.freeInside = true;
  DWORD ch = open("one.mkv");
  ASSERT_NE(ch, 0u);
  ASSERT_TRUE(xVideo_ChannelSetCallbackSync(ch, countEnds, &count));
  ASSERT_NE(xVideo_ChannelPlay(ch), 0);
  ASSERT_TRUE(waitFor([&] { return xVideo_ChannelGetState(ch) == 0; }));
  EXPECT_EQ(count.ends.load(), 1);
}

TEST_F(XVideoTest, SeekThenPlayInBothModes) {
  DWORD ch = open("silent.mkv");
  ASSERT_NE(ch, 0u);
  ASSERT_TRUE(xVideo_ChannelSetWindow(ch, 0, kMain));
  playAndHold(ch);
  ASSERT_TRUE(xVideo_ChannelSetPosition(ch, 1000, xVideo_POS_MILISEC));
  EXPECT_EQ(xVideo_ChannelGetPosition(ch, xVideo_POS_MILISEC), 1000);
  // 1000 ms / 40 ms is frame 25, and it has to appear although the channel is paused.
  ASSERT_TRUE(waitFor([&] { return shown(ch) == 25; })) << shown(ch);
  ASSERT_NE(xVideo_ChannelPlay(ch), 0);
  // Two frames past the sought one, so the picture has truly moved on and is not just the seek's
  // own frame.
  ASSERT_TRUE(waitFor([&] { return shown(ch) >= 27; })) << shown(ch);
  EXPECT_GE(xVideo_ChannelGetPosition(ch, xVideo_POS_MILISEC), 1000);
  ASSERT_NE(xVideo_ChannelPause(ch), 0);
  ASSERT_TRUE(xVideo_ChannelSetPosition(ch, 5000000, xVideo_POS_REFTIME));   // 500 ms
  EXPECT_EQ(xVideo_ChannelGetPosition(ch, xVideo_POS_REFTIME), 5000000);
  EXPECT_EQ(xVideo_ChannelGetPosition(ch, xVideo_POS_MILISEC), 500);
  // 500 / 40 = 12.5, so frame 12, shown from 480 to 520 ms, is the one due.
  ASSERT_TRUE(waitFor([&] { return shown(ch) == 12; })) << shown(ch);
  // 7 is no position mode; the call must refuse it and not take the number in some default unit.
  EXPECT_FALSE(xVideo_ChannelSetPosition(ch, 500, 7));
  EXPECT_EQ(xVideo_ErrorGetCode(), xVideo_ERROR_ILLPARAM);
}

TEST_F(XVideoTest, BitmapIsTheFrameAt250ms) {
  DWORD ch = open("silent.mkv");
  ASSERT_NE(ch, 0u);
  ASSERT_TRUE(xVideo_ChannelSetPosition(ch, 2500000, xVideo_POS_REFTIME));
  // 2500000 units are 250 ms, and 250 / 40 = 6.25 gives frame 6. It is polled because the frame
  // may come after the seek has returned; a null bitmap counts as -1 and is tried again.
  ASSERT_TRUE(waitFor([&] { return frameIndex(xVideo_ChannelGetBitmap(ch, 0).get()) == 6; }));
  auto bmp = xVideo_ChannelGetBitmap(ch, 0);
  EXPECT_EQ(bmp->width, 64);
  EXPECT_EQ(bmp->height, 48);
}

TEST_F(XVideoTest, EachWindowHasItsRectangleAndOpacity) {
  // Larger than the 64x48 frame, so that there is surface left outside the rectangle to check for
  // black.
  sink.addSurface(kMain, 160, 90);
  DWORD ch = open("silent.mkv");
  ASSERT_NE(ch, 0u);
  ASSERT_TRUE(xVideo_ChannelSetWindow(ch, 0, kMain));
  ASSERT_TRUE(xVideo_ChannelResizeWindow(ch, 0, 8, 8, 40, 32));
  // The returned number names the added window in later calls and in its layer id; 0 stays the
  // channel's own window.
  DWORD mon = xVideo_ChannelAddWindow(ch, kMonitor, 4);
  ASSERT_NE(mon, 0u);
  ASSERT_TRUE(xVideo_MixSetLayerAlpha(ch, 0, 0, 50.0f));
  ASSERT_TRUE(xVideo_MixSetLayerAlpha(ch, mon, 0, 25.0f));
  playAndHold(ch);
  ASSERT_TRUE(waitFor([&] { return shown(ch, mon, kMonitor) >= 0; }));
  auto main = sink.layer(kMain, videoLayerId(ch, 0));
  auto thumb = sink.layer(kMonitor, videoLayerId(ch, mon));
  ASSERT_TRUE(main && thumb);
  EXPECT_EQ(main->rect.left, 8);
  EXPECT_EQ(main->rect.bottom, 32);
  // The rectangle is given as left, top, right, bottom, so 40 - 8 = 32 and 32 - 8 = 24. The frame
  // arrives already scaled to that size.
  EXPECT_EQ(main->frame->width, 32);
  EXPECT_EQ(main->frame->height, 24);
  EXPECT_FLOAT_EQ(main->alpha, 0.5f);
  EXPECT_EQ(thumb->frame->width, 80);   // added windows take the whole frame, scaled
  EXPECT_EQ(thumb->frame->height, 45);
  EXPECT_FLOAT_EQ(thumb->alpha, 0.25f);
  // Half the frame's colour over black inside the rectangle, black outside.
  const uint8_t* src = &main->frame->rgba[0];
  tyVideoFrame seen = sink.composite(kMain);
  const uint8_t* in = &seen.rgba[(20 * 160 + 20) * 4];
  // Pixel (20, 20) lies inside the rectangle. Blue is about 100 in every fixture frame, so at half
  // opacity over black about 50 is left; the margin of 1 covers rounding.
  EXPECT_NEAR(in[2], src[2] * 0.5, 1);
  EXPECT_NEAR(in[0], src[0] * 0.5, 1);
  EXPECT_EQ(seen.rgba[(60 * 160 + 100) * 4 + 2], 0);
  // A shown layer follows a later opacity at once.
  ASSERT_TRUE(xVideo_MixSetLayerAlpha(ch, mon, 0, 0.0f));
  // Read with no wait: the channel is paused, so the new opacity must not depend on another frame
  // being drawn.
  EXPECT_FLOAT_EQ(sink.layer(kMonitor, videoLayerId(ch, mon))->alpha, 0.0f);
  EXPECT_FALSE(xVideo_MixSetLayerAlpha(ch, 9, 0, 10.0f));
}

TEST_F(XVideoTest, FreeBakesTheLastFrameIntoTheWindow) {
  DWORD ch = open("silent.mkv");
  ASSERT_NE(ch, 0u);
  ASSERT_TRUE(xVideo_ChannelSetWindow(ch, 0, kMain));
  ASSERT_TRUE(xVideo_ChannelSetPosition(ch, 400, xVideo_POS_MILISEC));
  playAndHold(ch);
  ASSERT_TRUE(waitFor([&] { return shown(ch) >= 10; }));
  // Remembered before the free, since the layer it is read from goes away with the channel. The
  // pause keeps it from changing in between.
  const int last = shown(ch);
  ASSERT_TRUE(xVideo_StreamFree(ch));
  EXPECT_EQ(sink.layerCount(kMain), 0u);
  // No layer is left, yet the composite still shows the frame, so it has become part of the
  // surface itself and stays until the clear below.
  EXPECT_EQ(frameIndex(sink.composite(kMain), 32, 24), last);
  EXPECT_FALSE(xVideo_ChannelPlay(ch));
  EXPECT_EQ(xVideo_ErrorGetCode(), xVideo_ERROR_HANDLE);
  sink.clear(kMain);
  EXPECT_EQ(frameIndex(sink.composite(kMain), 32, 24), -1);
}

TEST_F(XVideoTest, MixClipsDrawIntoTheMixingWindow) {
  ASSERT_TRUE(xVideo_SetMixingWindow(kMixing));
  // No window is set for this channel: the mix flag alone sends its window 0 to the mixing
  // surface.
  DWORD ch = open("silent.mkv", xVideo_UNICODE | xVideo_STREAM_MIX);
  ASSERT_NE(ch, 0u);
  ASSERT_NE(xVideo_ChannelPlay(ch), 0);
  ASSERT_NE(xVideo_ChannelPause(ch), 0);
  ASSERT_TRUE(waitFor([&] { return shown(ch, 0, kMixing) >= 0; }));
  EXPECT_EQ(sink.layerCount(kMain), 0u);
  // Detached, the clip leaves the mixing window.
  ASSERT_TRUE(xVideo_SetMixingWindow(0));
  EXPECT_TRUE(waitFor([&] { return sink.layerCount(kMixing) == 0; }));
}

// Runs without engine start or sink, as the picture is read straight from the file.
TEST(VideoThumbnail, AttachedPictureScaledElseNone) {
  auto pic = JIX_Video_AttachedPicture(fixture("cover.m4a").c_str(), 40, 20);
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->width, 40);
  EXPECT_EQ(pic->height, 20);
  // The centre pixel, row 10 and column 20 of 40. The bounds leave room for small colour shifts
  // from scaling.
  const uint8_t* p = &pic->rgba[(10 * 40 + 20) * 4];
  EXPECT_GT(p[0], 240);
  EXPECT_LT(p[1], 15);
  EXPECT_LT(p[2], 15);
  // This file has a video stream but no attached picture, so its first frame must not be given in
  // its place.
  EXPECT_FALSE(JIX_Video_AttachedPicture(fixture("silent.mkv").c_str(), 40, 20));
  EXPECT_FALSE(JIX_Video_AttachedPicture(fixture("notes.txt").c_str(), 40, 20));
}

TEST_F(XVideoTest, TimeLineClipsPausedAtOnceWaitAtTheirFirstFrame) {
  ASSERT_TRUE(xVideo_SetMixingWindow(kMixing));
  DWORD first = open("silent.mkv", xVideo_UNICODE | xVideo_STREAM_MIX);
  DWORD next = open("silent.mkv", xVideo_UNICODE | xVideo_STREAM_MIX);
  ASSERT_TRUE(first && next);
  ASSERT_TRUE(xVideo_MixSetLayerAlpha(next, 0, 0, 0.0f));
  ASSERT_NE(xVideo_ChannelPlay(first), 0);
  ASSERT_NE(xVideo_ChannelPlay(next), 0);
  ASSERT_NE(xVideo_ChannelPause(next), 0);
  // May be a little above 0, since the clip could run between play and pause; the checks therefore
  // use this value and not 0.
  const double held = xVideo_ChannelGetPosition(next, xVideo_POS_MILISEC);
  // Frame 5 of the first clip means some 200 ms have gone by, time enough for the waiting clip to
  // drift if its pause did not hold.
  ASSERT_TRUE(waitFor([&] { return shown(first, 0, kMixing) >= 5; }));
  EXPECT_EQ(xVideo_ChannelGetPosition(next, xVideo_POS_MILISEC), held);
  const int waiting = static_cast<int>((held + 0.5) / kFrameMs);
  ASSERT_TRUE(waitFor([&] { return shown(next, 0, kMixing) == waiting; }));
  EXPECT_EQ(sink.layer(kMixing, videoLayerId(next, 0))->alpha, 0.0f);
  // Resumed, it runs on from where it waited.
  ASSERT_TRUE(xVideo_MixSetLayerAlpha(next, 0, 0, 100.0f));
  ASSERT_NE(xVideo_ChannelPlay(next), 0);
  // Counted from the frame it waited at, so a clip that did not move on from there would fail.
  ASSERT_TRUE(waitFor([&] { return shown(next, 0, kMixing) >= waiting + 3; }));
  EXPECT_EQ(sink.layer(kMixing, videoLayerId(next, 0))->alpha, 1.0f);
}
