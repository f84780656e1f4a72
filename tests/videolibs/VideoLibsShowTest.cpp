// A video sub-cue played with the TVideoGrabber library and with the
// DirectShow library in a whole show on the WAV-file device and the virtual
// clock: the test pattern's frames reach the output screen's canvas at their
// times, the tone is rendered, pause and seek hold the frame, the end
// completes the cue and takes the picture away; files that cannot play give
// the libraries' error texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "PatternVideo.h"
#include "VideoShowFixture.h"
#include "audio/AudLevels.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/GuiVideoSink.h"
#include "platform/video/JixDirectShow.h"
#include "platform/video/JixTVideoGrabber.h"
#include "platform/video/JixVideo.h"
#include "playback/CueStop.h"
#include "playback/GoControl.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "video/Pending.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/fmVideo.h"

namespace {

using patterntest::kFrameMs;
using showtest::DONE;
using showtest::ERR;
using showtest::PLAY;
using showtest::rms;
using showtest::tyItemSpec;
using showtest::waitFor;

class LibraryShow : public showtest::VideoShowFixture {
protected:
  void SetUp() override {
    VideoShowFixture::SetUp();
    initTVG();  // as the media layer's start: the kit's lists
  }
  void TearDown() override {
    destroyAllTVGControls();
    VideoShowFixture::TearDown();
    grVideoDriver.nVideoPlaybackLibrary = 2;
  }
  // ---- What plays the item: its TVideoGrabber slot or its DirectShow media.
  uint32_t grabber() const {
    const int k = videoItem();
    return k > 0 ? tvgHandle(aAud[k].nPlayingTVGIndex) : 0;
  }
  DWORD engineChannel() const override {
    if (grVideoDriver.nVideoPlaybackLibrary == JIX_VPL_TVG) return JIX_TVG_Channel(grabber());
    const int k = videoItem();
    return k > 0 ? JIX_Media_Channel(aAud[k].nPlayingVideoId) : 0;
  }
  double positionMs() const {
    const int k = videoItem();
    if (grVideoDriver.nVideoPlaybackLibrary == JIX_VPL_TVG) return _GetPlayerTimePosition(grabber()) / 10000.0;
    return k > 0 ? static_cast<double>(MediaPosition(aAud[k].nPlayingVideoId, 10)) : 0.0;
  }
  int canvas() const override {
    const int k = videoItem();
    if (k > 0 && aAud[k].nCanvasNo > 0) return aAud[k].nCanvasNo;
    return aVideo.empty() ? 0 : mainCanvasOf(aVideo[0].cvsCanvas);
  }
  // The picture's rectangle in the canvas.
  void pictureRect(int& x, int& y, int& w, int& h) const {
    const int k = videoItem();
    const int slot = k > 0 ? aAud[k].nPlayingTVGIndex : -1;
    if (grVideoDriver.nVideoPlaybackLibrary == JIX_VPL_TVG && slot >= 0 && gaTVG[slot].nDisplayWidth > 0) {
      x = gaTVG[slot].nDisplayLeft, y = gaTVG[slot].nDisplayTop;
      w = gaTVG[slot].nDisplayWidth, h = gaTVG[slot].nDisplayHeight;
    } else {
      x = aAud[k].nDisplayLeft, y = aAud[k].nDisplayTop, w = aAud[k].nDisplayWidth, h = aAud[k].nDisplayHeight;
    }
  }
  const std::vector<tyVideoFrame>& refs() {
    int x = 0, y = 0, w = 0, h = 0;
    pictureRect(x, y, w, h);
    if (refs_.empty() || refs_[0].width != w || refs_[0].height != h)
      refs_ = patterntest::patternFrames(sVideo_, w, h, 0, patterntest::kSeconds * 25 - 1);
    return refs_;
  }
  // The pattern frame the canvas shows, -1 for none.
  int shownFrame() {
    tyVideoFrame f;
    if (!guiCanvasShownFrame(canvas(), f)) return -1;
    int x = 0, y = 0, w = 0, h = 0;
    pictureRect(x, y, w, h);
    const tyVideoFrame c = patterntest::crop(f, x, y, w, h);
    return c.width ? patterntest::closestFrame(c, refs(), 0) : -1;
  }
  void expectFrameOfPosition(const char* sWhen) {
    const int nWant = static_cast<int>(positionMs()) / kFrameMs;
    EXPECT_TRUE(waitFor([&] { return std::abs(shownFrame() - nWant) <= 1; }))
        << sWhen << ": frame " << nWant << " expected, " << shownFrame() << " shown";
  }

  std::string sVideo_;
  std::vector<tyVideoFrame> refs_;
};

TEST_F(LibraryShow, ATVideoGrabberVideoPlaysWithItsSoundPausesSeeksAndEnds) {
  sVideo_ = patterntest::makePatternVideo(folder_, "pattern.mov");
  ASSERT_FALSE(sVideo_.empty());
  grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_TVG;
  const int q = addVideoCue("Q1", sVideo_);
  load();
  const int64_t qStart = go();
  ASSERT_TRUE(reaches(q, PLAY, 2000)) << diagnosis(q);
  const int k = videoItem();
  EXPECT_GE(aAud[k].nPlayingVideoId, 5001) << "the item's player is a video file number";
  ASSERT_NE(grabber(), 0u) << diagnosis(q);
  ASSERT_NE(engineChannel(), 0u);
  EXPECT_EQ(_GetPlayerState(grabber()), 3);
  EXPECT_EQ(aAud[k].nSourceWidth, 1280);
  EXPECT_EQ(aAud[k].sFileInfo, "MOV 1280x720");
  float fVol = -1;
  xVideo_ChannelGetAttribute(engineChannel(), xVideo_ATTRIB_VOL, &fVol);
  EXPECT_NEAR(fVol, 100.0f * calcPLLevel(k, 0), 0.5f) << "the player takes the item's level";

  play(800);
  EXPECT_NEAR(positionMs(), 800, 2 * kFrameMs) << "the video runs on the show's clock";
  expectFrameOfPosition("playing");

  pauseCue(q, false);
  mainThreadTurn();
  EXPECT_EQ(_GetPlayerState(grabber()), 2);
  expectFrameOfPosition("paused");
  run(200);
  const int nHeld = shownFrame();
  run(400);
  EXPECT_EQ(shownFrame(), nHeld) << "a paused video holds its frame";

  setVideoPosition(k, 2, 2000, 0, 0, 0);
  EXPECT_TRUE(waitFor([&] { return std::abs(shownFrame() - 2000 / kFrameMs) <= 1; }))
      << "frame " << shownFrame() << " after the seek to 2000 ms";
  run(200);
  EXPECT_LE(std::abs(shownFrame() - 2000 / kFrameMs), 1) << "the sought frame is held";

  resumeCue(q);
  mainThreadTurn();
  play(300);
  expectFrameOfPosition("resumed");
  ASSERT_TRUE(playUntil([&] { return aCue[q].nCueState == DONE; }, 4000)) << diagnosis(q);
  EXPECT_TRUE(waitFor([&] { return canvasBlack(); })) << "the picture goes with the ended video";

  const audiotest::tyWav w = heard();
  const int64_t a = qStart + showtest::framesOf(200), b = qStart + showtest::framesOf(700);
  EXPECT_GT(rms(w, 0, a, b), 0.02) << "the video's tone is heard";
  EXPECT_GT(rms(w, 1, a, b), 0.02);
}

TEST_F(LibraryShow, ADirectShowVideoPlaysPausesSeeksAndEnds) {
  sVideo_ = patterntest::makePatternVideo(folder_, "pattern.mov");
  ASSERT_FALSE(sVideo_.empty());
  grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_DSHOW;
  const int q = addVideoCue("Q1", sVideo_);
  load();
  go();
  ASSERT_TRUE(reaches(q, PLAY, 2000)) << diagnosis(q);
  const int k = videoItem();
  ASSERT_GT(aAud[k].nPlayingVideoId, 0);
  EXPECT_EQ(MediaState(aAud[k].nPlayingVideoId), 2);
  EXPECT_EQ(aAud[k].sFileInfo, "MOV 1280x720");
  play(600);
  expectFrameOfPosition("playing");
  pauseCue(q, false);
  mainThreadTurn();
  EXPECT_EQ(MediaState(aAud[k].nPlayingVideoId), 1);
  setVideoPosition(k, 2, 1600, 0, 0, 0);
  EXPECT_TRUE(waitFor([&] { return std::abs(shownFrame() - 1600 / kFrameMs) <= 1; }))
      << "frame " << shownFrame() << " after the seek to 1600 ms";
  run(300);
  EXPECT_LE(std::abs(shownFrame() - 1600 / kFrameMs), 1) << "the sought frame is held";
  resumeCue(q);
  mainThreadTurn();
  ASSERT_TRUE(playUntil([&] { return aCue[q].nCueState == DONE; }, 4000)) << diagnosis(q);
  EXPECT_EQ(aAud[k].nMainVideoId, 0) << "the media went with the ended item";
}

struct tyBadCase {
  const char* sName;
  int nLibrary;
  const char* sBytes;   // nullptr: the file does not exist; "": the pattern video
  bool bFailInit;       // JIX_VIDEO_FAIL_INIT=1
  const char* sTextStart;
};

class BadLibraryShow : public LibraryShow, public ::testing::WithParamInterface<tyBadCase> {};

TEST_P(BadLibraryShow, AVideoThatCannotOpenGivesTheLibrarysText) {
  const tyBadCase& c = GetParam();
  if (c.bFailInit) setenv("JIX_VIDEO_FAIL_INIT", "1", 1);
  std::string sFile = folder_ + "gone.mov";
  if (c.sBytes) sFile = c.sBytes[0] ? rawFile("bad.mov", c.sBytes) : patterntest::makePatternVideo(folder_, "p.mov");
  grVideoDriver.nVideoPlaybackLibrary = c.nLibrary;
  const int q = addVideoCue("Q1", sFile);
  load();
  const int k = videoItem();
  go();
  run(200);
  unsetenv("JIX_VIDEO_FAIL_INIT");
  EXPECT_EQ(aAud[k].nAudState, ERR);
  EXPECT_EQ(aCue[q].nCueState, ERR) << "the cue shows the error";
  EXPECT_EQ(aAud[k].sErrorMsg.rfind(c.sTextStart, 0), 0u) << aAud[k].sErrorMsg;
  EXPECT_EQ(aAud[k].nMainTVGIndex, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadLibraryShow,
    ::testing::Values(tyBadCase{"TVGMissing", JIX_VPL_TVG, nullptr, false, "File not found: "},
                      tyBadCase{"TVGNotAVideo", JIX_VPL_TVG, "plain words", false, "TVG failed to open this file"},
                      tyBadCase{"TVGNoEngine", JIX_VPL_TVG, "", true, "TVG failed to open this file"},
                      tyBadCase{"DShowMissing", JIX_VPL_DSHOW, nullptr, false, "File not found: "},
                      tyBadCase{"DShowNotAVideo", JIX_VPL_DSHOW, "plain words", false, "Error: Rendering file failed: 6"},
                      tyBadCase{"DShowNoEngine", JIX_VPL_DSHOW, "", true, "Error: Rendering file failed: 8"}),
    [](const ::testing::TestParamInfo<tyBadCase>& i) { return std::string(i.param.sName); });

}  // namespace
