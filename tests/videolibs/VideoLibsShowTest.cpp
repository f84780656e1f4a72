// A video sub-cue played with the TVideoGrabber library and with the
// DirectShow library in a whole show on the WAV-file device and the virtual
// clock: the test pattern's frames reach the output screen's canvas at their
// times, the tone is rendered, pause and seek hold the frame, the end
// completes the cue and takes the picture away; files that cannot play give
// the libraries' error texts.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "PatternVideo.h"
#include "VideoShowFixture.h"
#include "audio/AudLevels.h"
#include "audio/AudOpen.h"
#include "audio/VUDisplay.h"
#include "common/Levels.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/GuiVideoSink.h"
#include "platform/video/JixDirectShow.h"
#include "platform/video/JixTVideoGrabber.h"
#include "platform/video/JixVideo.h"
#include "playback/CuePlay.h"
#include "playback/CueStop.h"
#include "playback/EarlierCues.h"
#include "playback/GoControl.h"
#include "playback/WorkerThreads.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "video/Blender.h"
#include "video/DshowMedia.h"
#include "video/RotateImage.h"
#include "video/TVG.h"
#include "startup/Monitors.h"
#include "video/MonitorManager.h"
#include "video/VideoPlay.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"

namespace {

using patterntest::kFrameMs;
using showtest::DONE;
using showtest::ERR;
using showtest::PLAY;
using showtest::rms;
using showtest::tyItemSpec;
using showtest::waitFor;

// A cue's pause, resume or fade-out as the panel's buttons give it: under the
// cue list's lock, which the blender takes too while it steps a fade.
template <typename Action>
void asPanelButton(Action&& action) {
  CueListLock lock(0);
  action();
}

class LibraryShow : public showtest::VideoShowFixture {
protected:
  void SetUp() override {
    VideoShowFixture::SetUp();
    initTVG();  // as the media layer's start: the kit's lists
  }
  // Starts the cue as the cue list's start does.
  void startCue(int c) {
    playCueViaCas(c, -1, 0);
    mainThreadTurn();
  }
  // Plays cue q through its 1 s fade-in, whose end waits for the blender on
  // real time, then starts qSleep and plays until q hibernates.
  void fadeInThenSleep(int q, int qSleep) {
    startCue(q);
    play(1100);
    ASSERT_TRUE(waitFor([&] { return !gbBlenderBusy; }, 5));
    ASSERT_TRUE(reaches(q, PLAY, 500)) << diagnosis(q);
    startCue(qSleep);
    ASSERT_TRUE(playUntil([&] { return aCue[q].nCueState == JIX_CUE_STATE_HIBERNATING; }, 1500)) << diagnosis(q);
  }
  void TearDown() override {
    // The blender steps the fades on the kit's controls and reads the
    // library chosen at each pass: it ends before they go, as at close-down.
    stopAThread(JIX_THREAD_BLENDER);
    waitForAThreadToStop(JIX_THREAD_BLENDER, 1000, true);
    destroyAllTVGControls();
    VideoShowFixture::TearDown();
    grVideoDriver.nVideoPlaybackLibrary = 2;
  }
  // The transparency the library shows the picture at (0 invisible, 255 whole).
  int alphaShown(int nLibrary) const {
    if (nLibrary == JIX_VPL_TVG) return _GetDisplayAlphaBlendValue(grabber(), 0);
    const int k = videoItem();
    return k > 0 ? aAud[k].nLastAlpha : -1;
  }
  // ---- What plays the item: its TVideoGrabber slot or its DirectShow media.
  uint32_t grabber() const {
    const int k = videoItem();
    return k > 0 ? tvgHandle(aAud[k].nPlayingTVGIndex) : 0;
  }
  DWORD engineChannel() const override {
    if (grVideoDriver.nVideoPlaybackLibrary == JIX_VPL_TVG) return JIX_TVG_Channel(grabber());
    if (grVideoDriver.nVideoPlaybackLibrary == JIX_VPL_XVIDEO) return VideoShowFixture::engineChannel();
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

  // A cue of the pattern video, played through DirectShow; its index, or 0
  // (with the test failed) when it did not reach PLAY with a player.
  int goDirectShowVideo() {
    sVideo_ = patterntest::makePatternVideo(folder_, "pattern.mov");
    EXPECT_FALSE(sVideo_.empty());
    if (sVideo_.empty()) return 0;
    grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_DSHOW;
    const int q = addVideoCue("Q1", sVideo_);
    load();
    go();
    const bool bPlays = reaches(q, PLAY, 2000);
    EXPECT_TRUE(bPlays) << diagnosis(q);
    const int k = videoItem();
    const int nPlayer = k > 0 ? static_cast<int>(aAud[k].nPlayingVideoId) : 0;
    EXPECT_GT(nPlayer, 0);
    return bPlays && nPlayer > 0 ? q : 0;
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

  asPanelButton([&] { pauseCue(q, false); });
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

  asPanelButton([&] { resumeCue(q); });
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

// The blender steps a TVideoGrabber video's transparency through its fade-in
// on the clock the fade-in started, so the picture comes up over the fade
// time and stands whole once the cue plays.
TEST_F(LibraryShow, ATVideoGrabberVideoFadesInOverItsFadeInTime) {
  sVideo_ = patterntest::makePatternVideo(folder_, "pattern.mov");
  ASSERT_FALSE(sVideo_.empty());
  grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_TVG;
  const int q = addVideoCue("Q1", sVideo_);
  aSub[aCue[q].nFirstSubIndex].nPLFadeInTime = 1000;
  load();
  go();
  ASSERT_TRUE(reaches(q, JIX_CUE_STATE_FADING_IN, 2000)) << diagnosis(q);
  ASSERT_NE(grabber(), 0u) << diagnosis(q);
  auto alpha = [&] { return _GetDisplayAlphaBlendValue(grabber(), 0); };
  play(500);
  EXPECT_TRUE(waitFor([&] { return alpha() > 40 && alpha() < 215; }, 5))
      << "half way through the fade-in the picture is partly up, not at " << alpha();
  play(600);
  // The blender runs on real time: once it has drawn the end of the fade and
  // gone idle, the next pass of the show ends the fade-in.
  EXPECT_TRUE(waitFor([&] { return alpha() == 255 && !gbBlenderBusy; }, 5))
      << "the picture stands whole once the fade-in time is over, not at " << alpha();
  EXPECT_TRUE(reaches(q, PLAY, 500)) << diagnosis(q);
}

// A TVideoGrabber video of two clips faded to sleep in its first and woken
// at its next one: the second clip's picture comes up over the video's
// fade-in, as the first clip's does at the start.
TEST_F(LibraryShow, ATVideoGrabberVideoWokenAtItsNextClipFadesThatClipIn) {
  sVideo_ = patterntest::makePatternVideo(folder_, "pattern.mov");
  ASSERT_FALSE(sVideo_.empty());
  grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_TVG;
  int q[3];
  const int k2 = videoToWakeAtItsNextClip(sVideo_, sVideo_, q);
  const int q1 = q[0], qRow[2] = {q[1], q[2]};
  load();
  ASSERT_NO_FATAL_FAILURE(fadeInThenSleep(q1, qRow[0]));
  startCue(qRow[1]);
  const auto second = [&] { return aAud[k2].nPlayingTVGIndex >= 0 ? tvgHandle(aAud[k2].nPlayingTVGIndex) : 0u; };
  // The show is driven by the second clip's sound now.
  const auto drive = [&](int nMs) {
    for (int t = 0; t < nMs; t += showtest::kStepMs) {
      showtest::awaitVideoSound(second() ? JIX_TVG_Channel(second()) : 0);
      step();
    }
  };
  drive(500);
  ASSERT_NE(second(), 0u) << diagnosis(q1);
  EXPECT_EQ(aAud[k2].nAudState, JIX_CUE_STATE_FADING_IN) << diagnosis(q1);
  auto alpha = [&] { return _GetDisplayAlphaBlendValue(second(), 0); };
  EXPECT_TRUE(waitFor([&] { return alpha() > 40 && alpha() < 215; }, 5))
      << "half way through the fade-in the picture is partly up, not at " << alpha();
  drive(600);
  EXPECT_TRUE(waitFor([&] { return alpha() == 255 && !gbBlenderBusy; }, 5))
      << "the picture stands whole once the fade-in time is over, not at " << alpha() << ", state "
      << aAud[k2].nAudState << " at " << sysMilliseconds() - aAud[k2].qTimeFadeInStarted << " ms of its fade-in of "
      << aAud[k2].nCurrFadeInTime;
  drive(100);
  EXPECT_EQ(aAud[k2].nAudState, PLAY) << diagnosis(q1);
}

// A TVideoGrabber video faded to sleep and woken where it slept: its
// picture comes up again over the video's fade-in, and the fade-in ends
// only once the picture stands whole.
TEST_F(LibraryShow, ATVideoGrabberVideoWokenWhereItSleptFadesBackIn) {
  sVideo_ = patterntest::makePatternVideo(folder_, "pattern.mov");
  ASSERT_FALSE(sVideo_.empty());
  grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_TVG;
  int q[3];
  const int q1 = q[0] = addVideoCue("Q1", sVideo_);
  const int s = aCue[q1].nFirstSubIndex;
  aSub[s].nPLFadeInTime = 1000;
  aSub[s].nPLFadeOutTime = 300;
  addSleepAndWakeCues(q, JIX_SFR_ACT_RESUME_HIB);
  load();
  ASSERT_NO_FATAL_FAILURE(fadeInThenSleep(q1, q[1]));
  const int k = videoItem();
  auto alpha = [&] { return _GetDisplayAlphaBlendValue(grabber(), 0); };
  startCue(q[2]);
  ASSERT_NE(grabber(), 0u) << diagnosis(q1);
  play(500);
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_FADING_IN) << diagnosis(q1);
  EXPECT_TRUE(waitFor([&] { return alpha() > 40 && alpha() < 215; }, 5))
      << "half way through the fade-in the picture is partly up, not at " << alpha();
  play(600);
  EXPECT_TRUE(waitFor([&] { return alpha() == 255 && !gbBlenderBusy; }, 5))
      << "the picture stands whole once the fade-in time is over, not at " << alpha() << ", state "
      << aAud[k].nAudState << " at " << sysMilliseconds() - aAud[k].qTimeFadeInStarted << " ms of its fade-in of "
      << aAud[k].nCurrFadeInTime;
  play(100);
  EXPECT_EQ(aAud[k].nAudState, PLAY) << diagnosis(q1);
}

// A video/image sub-cue of two videos faded out as a whole: the playing
// video's picture fades over the sub-cue's fade time, with its sound, though
// its own fade-out (that of its cut to the next video) is none.
TEST_F(LibraryShow, ATVideoGrabberVideoFadesOutOverItsSubCuesFade) {
  sVideo_ = patterntest::makePatternVideo(folder_, "pattern.mov");
  ASSERT_FALSE(sVideo_.empty());
  grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_TVG;
  const int q = addVideoCue("Q1", sVideo_);
  const int s = aCue[q].nFirstSubIndex;
  showtest::tyItemSpec spec;
  spec.sFile = sVideo_;
  aAud[addItem(s, spec)].nFileFormat = 3;
  aSub[s].nPLFadeOutTime = 1000;
  load();
  go();
  ASSERT_TRUE(reaches(q, PLAY, 2000)) << diagnosis(q);
  auto alpha = [&] { return _GetDisplayAlphaBlendValue(grabber(), 0); };
  play(300);
  EXPECT_TRUE(waitFor([&] { return alpha() == 255; }, 5)) << "playing, the picture is whole, not at " << alpha();
  asPanelButton([&] { fadeOutCue(q, false, false, false); });
  mainThreadTurn();
  ASSERT_EQ(aAud[videoItem()].nAudState, JIX_CUE_STATE_FADING_OUT) << diagnosis(q);
  play(400);
  EXPECT_TRUE(waitFor([&] { return alpha() > 60 && alpha() < 215; }, 5))
      << "0.4 s into the 1 s fade-out the picture is partly down, not at " << alpha();
  play(500);
  EXPECT_TRUE(waitFor([&] { return alpha() < 60; }, 5)) << "near the fade's end it is nearly gone, not at " << alpha();
}

// A video paused in the middle of its fade-in or of its sub-cue's fade-out
// and resumed goes on with the fade where it stood, its picture and its
// sound together, on either library: the fade's clock stands still while
// paused, the picture holds, and the fade then takes the time it had left.
struct tyPausedFade {
  const char* sName;
  int nLibrary;
  bool bFadeIn;
};
void PrintTo(const tyPausedFade& c, std::ostream* os) { *os << c.sName; }

class PausedFadeShow : public LibraryShow, public ::testing::WithParamInterface<tyPausedFade> {
protected:
  int alpha() const { return alphaShown(GetParam().nLibrary); }
  // The transparency due nMs into the 1 s fade.
  int alphaAt(int nMs) const {
    const int nUp = 255 * nMs / 1000;
    return GetParam().bFadeIn ? nUp : 255 - nUp;
  }
  // Whether the picture comes to about that transparency (the blender
  // draws on its own thread, on the show's clock).
  bool showsAlphaOf(int nMs) {
    return waitFor([&] { return std::abs(alpha() - alphaAt(nMs)) <= 15; }, 5);
  }
};

TEST_P(PausedFadeShow, AVideoPausedInItsFadeGoesOnFadingWhenResumed) {
  const tyPausedFade& c = GetParam();
  sVideo_ = patterntest::makePatternVideo(folder_, "pattern.mov");
  ASSERT_FALSE(sVideo_.empty());
  grVideoDriver.nVideoPlaybackLibrary = c.nLibrary;
  const int q = addVideoCue("Q1", sVideo_);
  const int s = aCue[q].nFirstSubIndex;
  // The sub-cue's fades of 1 s; the item's own are none.
  if (c.bFadeIn) aSub[s].nPLFadeInTime = 1000;
  else aSub[s].nPLFadeOutTime = 1000;
  load();
  go();
  const int nFading = c.bFadeIn ? JIX_CUE_STATE_FADING_IN : JIX_CUE_STATE_FADING_OUT;
  if (c.bFadeIn) {
    ASSERT_TRUE(reaches(q, JIX_CUE_STATE_FADING_IN, 2000)) << diagnosis(q);
  } else {
    ASSERT_TRUE(reaches(q, PLAY, 2000)) << diagnosis(q);
    play(300);
    asPanelButton([&] { fadeOutCue(q, false, false, false); });
    mainThreadTurn();
  }
  const int k = videoItem();
  ASSERT_EQ(aAud[k].nAudState, nFading) << diagnosis(q);
  play(400);
  EXPECT_TRUE(showsAlphaOf(400)) << "0.4 s into the fade: " << alphaAt(400) << " due, " << alpha() << " shown";
  asPanelButton([&] { pauseCue(q, false); });
  mainThreadTurn();
  run(600);
  EXPECT_TRUE(showsAlphaOf(400)) << "held while paused: " << alphaAt(400) << " due, " << alpha() << " shown";
  asPanelButton([&] { resumeCue(q); });
  mainThreadTurn();
  const int64_t qResumed = frame();
  play(300);
  EXPECT_EQ(aAud[k].nAudState, nFading) << "still fading 0.7 s into the fade\n" << diagnosis(q);
  EXPECT_TRUE(showsAlphaOf(700)) << "0.3 s after the resume the fade has had 0.7 s: " << alphaAt(700) << " due, "
                                 << alpha() << " shown";
  const int64_t qLater = frame();
  if (c.bFadeIn) {
    // Past the fade's end: once the blender has drawn it whole and gone
    // idle, the next pass of the show ends the fade-in.
    play(400);
    EXPECT_TRUE(waitFor([&] { return alpha() == 255 && !gbBlenderBusy; }, 5))
        << "the picture stands whole once the fade is over, at " << alpha();
    ASSERT_TRUE(reaches(q, PLAY, 500)) << diagnosis(q);
    play(200);
  } else {
    ASSERT_TRUE(playUntil([&] { return aCue[q].nCueState == DONE; }, 2000)) << diagnosis(q);
  }
  const int64_t qEnd = frame();
  const audiotest::tyWav w = heard();
  // The sound fades with the picture: the 0.3 s after the resume are
  // between silence and the whole sound, the fade-in's end is louder still,
  // the fade-out's quieter.
  const double fResumed = rms(w, 0, qResumed, qLater);
  const double fAfter = rms(w, 0, qLater + showtest::framesOf(100), qEnd);
  EXPECT_GT(fResumed, 0.002) << "heard on resuming";
  if (c.bFadeIn) {
    EXPECT_LT(fResumed, 0.9 * fAfter) << "still fading in after the resume, then whole";
  } else {
    EXPECT_LT(fAfter, 0.9 * fResumed) << "still fading out after the resume";
  }
}

INSTANTIATE_TEST_SUITE_P(
    LibrariesAndFades, PausedFadeShow,
    ::testing::Values(tyPausedFade{"TVideoGrabberFadeIn", JIX_VPL_TVG, true},
                      tyPausedFade{"TVideoGrabberFadeOut", JIX_VPL_TVG, false},
                      tyPausedFade{"XVideoFadeIn", JIX_VPL_XVIDEO, true},
                      tyPausedFade{"XVideoFadeOut", JIX_VPL_XVIDEO, false}),
    [](const ::testing::TestParamInfo<tyPausedFade>& i) { return std::string(i.param.sName); });

// A level change of a video's sound started while the video fades in: the
// picture goes on with its fade-in and stands whole at its end, on either
// library, and the sound goes to the change's level.
class LevelChangeInFadeInShow : public LibraryShow, public ::testing::WithParamInterface<int> {
protected:
  int alpha() const { return alphaShown(GetParam()); }
};

TEST_P(LevelChangeInFadeInShow, ThePictureGoesOnFadingIn) {
  sVideo_ = patterntest::makePatternVideo(folder_, "pattern.mov");
  ASSERT_FALSE(sVideo_.empty());
  grVideoDriver.nVideoPlaybackLibrary = GetParam();
  const int q1 = addVideoCue("Q1", sVideo_);
  aSub[aCue[q1].nFirstSubIndex].nPLFadeInTime = 1000;
  const int q2 = addCue("Q2");
  addLevelChange(q2, "Q1", "-12", 200, JIX_FADE_LIN);
  load();
  go();
  ASSERT_TRUE(reaches(q1, JIX_CUE_STATE_FADING_IN, 2000)) << diagnosis(q1);
  play(300);
  startCue(q2);
  play(300);
  // 0.6 s into the 1 s fade: about 153 of 255.
  EXPECT_TRUE(waitFor([&] { return alpha() > 115 && alpha() < 195; }, 5))
      << "0.6 s into the fade-in the picture is part way up, not at " << alpha() << "\n" << diagnosis(q1);
  play(600);
  EXPECT_TRUE(waitFor([&] { return alpha() == 255; }, 5))
      << "the picture stands whole once the fade-in is over, not at " << alpha() << "\n" << diagnosis(q1);
  ASSERT_TRUE(reaches(q1, PLAY, 500)) << diagnosis(q1);
  const int64_t qFrom = frame();
  play(300);
  const audiotest::tyWav w = heard();
  // The pattern's tone plays at 0.05 RMS whole; at -12 dB a quarter of it.
  EXPECT_NEAR(rms(w, 0, qFrom, frame()), 0.05 / 3.981, 0.002) << "the sound at the change's level";
}

INSTANTIATE_TEST_SUITE_P(Libraries, LevelChangeInFadeInShow, ::testing::Values(JIX_VPL_TVG, JIX_VPL_XVIDEO),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return std::string(i.param == JIX_VPL_TVG ? "TVideoGrabber" : "XVideo");
                         });

// A video's fade-out ends once its sound is down, at the fade's time, on
// either library: not before, and not at the second of grace the end allows
// a fade whose sound never reaches silence. The sound goes down with it.
class FadeOutEndShow : public LibraryShow, public ::testing::WithParamInterface<int> {};

TEST_P(FadeOutEndShow, AVideosFadeOutEndsWhenItsSoundIsDownAtItsFadeTime) {
  sVideo_ = patterntest::makePatternVideo(folder_, "pattern.mov");
  ASSERT_FALSE(sVideo_.empty());
  grVideoDriver.nVideoPlaybackLibrary = GetParam();
  const int q = addVideoCue("Q1", sVideo_);
  aSub[aCue[q].nFirstSubIndex].nPLFadeOutTime = 1000;
  load();
  go();
  ASSERT_TRUE(reaches(q, PLAY, 2000)) << diagnosis(q);
  play(300);
  asPanelButton([&] { fadeOutCue(q, false, false, false); });
  mainThreadTurn();
  const int k = videoItem();
  ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_FADING_OUT) << diagnosis(q);
  const int64_t qFadeStart = frame();
  play(800);
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_FADING_OUT) << "0.8 s into the 1 s fade\n" << diagnosis(q);
  const int64_t qNearEnd = frame();
  EXPECT_TRUE(playUntil([&] { return aCue[q].nCueState == DONE; }, 400))
      << "the cue ends with its fade, not a second after it; " << diagnosis(q);
  EXPECT_FLOAT_EQ(aAud[k].fCurrLevel[0], 0.0f);
  const audiotest::tyWav w = heard();
  const double fStart = rms(w, 0, qFadeStart, qFadeStart + showtest::framesOf(150));
  const double fEnd = rms(w, 0, qNearEnd, qNearEnd + showtest::framesOf(150));
  EXPECT_GT(fStart, 0.002) << "heard as the fade begins";
  EXPECT_LT(fEnd, 0.5 * fStart) << "quieter near the fade's end";
}

INSTANTIATE_TEST_SUITE_P(Libraries, FadeOutEndShow, ::testing::Values(JIX_VPL_TVG, JIX_VPL_XVIDEO),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return std::string(i.param == JIX_VPL_TVG ? "TVideoGrabber" : "XVideo");
                         });

TEST_F(LibraryShow, ADirectShowVideoPlaysPausesSeeksAndEnds) {
  const int q = goDirectShowVideo();
  ASSERT_GT(q, 0);
  const int k = videoItem();
  EXPECT_EQ(MediaState(aAud[k].nPlayingVideoId), 2);
  EXPECT_EQ(aAud[k].sFileInfo, "MOV 1280x720");
  play(600);
  expectFrameOfPosition("playing");
  asPanelButton([&] { pauseCue(q, false); });
  mainThreadTurn();
  EXPECT_EQ(MediaState(aAud[k].nPlayingVideoId), 1);
  setVideoPosition(k, 2, 1600, 0, 0, 0);
  EXPECT_TRUE(waitFor([&] { return std::abs(shownFrame() - 1600 / kFrameMs) <= 1; }))
      << "frame " << shownFrame() << " after the seek to 1600 ms";
  run(300);
  EXPECT_LE(std::abs(shownFrame() - 1600 / kFrameMs), 1) << "the sought frame is held";
  asPanelButton([&] { resumeCue(q); });
  mainThreadTurn();
  ASSERT_TRUE(playUntil([&] { return aCue[q].nCueState == DONE; }, 4000)) << diagnosis(q);
  EXPECT_EQ(aAud[k].nMainVideoId, 0) << "the media went with the ended item";
}

// The level a fade or a level change gives a DirectShow video is the item's
// current level, which the master fader and the panel faders build on: a
// move of the master fader keeps the faded sound, not the level it opened at.
TEST_F(LibraryShow, ADirectShowVideosFadedLevelIsWhatTheMasterFaderScales) {
  const int q = goDirectShowVideo();
  ASSERT_GT(q, 0);
  const int k = videoItem();
  setLevelsAny(k, 0, 0.25f, 0.5f, -1, 0);  // as a fade step or a level change does
  EXPECT_FLOAT_EQ(aAud[k].fCurrLevel[0], 0.25f);
  EXPECT_FLOAT_EQ(aAud[k].fCurrPan[0], 0.5f);
  setMasterFader(grMasterFader.fMasterFaderLevel, true);
  EXPECT_EQ(grVidPicTarget[2].nVideoVolume, std::lround(25.0f * grProd.fMasterLevel))
      << "the master fader scales the faded level";
  stopCue(q, "ALL", true, false);
  ASSERT_TRUE(playUntil([&] { return grVidPicTarget[2].nPrimaryAudPtr != k; }, 2000)) << diagnosis(q);
}

// A video's sound is scaled by the master fader as it stands, once, with
// the mixers or without: in a production stored with its master at -6 dB
// the fader starts at -6 dB; moved to 0 dB it raises the tone by 6 dB, and
// the player then plays the item's own level, whatever the production
// stored (without the mixers the fader is the library's global volume).
class MasterFaderShow : public LibraryShow, public ::testing::WithParamInterface<bool> {};

TEST_P(MasterFaderShow, AVideosSoundFollowsTheMasterFaderOnce) {
  useMixers(GetParam());
  sVideo_ = patterntest::makePatternVideo(folder_, "pattern.mov");
  ASSERT_FALSE(sVideo_.empty());
  grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_TVG;
  const int q = addVideoCue("Q1", sVideo_);
  grProd.sMasterDBVolume = "-6.0";
  grProd.fMasterLevel = dbStringToLevel("-6.0");
  load();
  ASSERT_EQ(gbUseBASSMixer, GetParam());
  ASSERT_NEAR(levelToDBSingle(grMasterFader.fLastMasterFaderLevel), -6.0f, 0.05f) << "the fader starts there";
  const int64_t qStart = go();
  ASSERT_TRUE(reaches(q, PLAY, 2000)) << diagnosis(q);
  const int k = videoItem();
  play(700);
  const int64_t qMoved = frame();
  setMasterFader(1.0f, true);
  float fVol = -1;
  xVideo_ChannelGetAttribute(engineChannel(), xVideo_ATTRIB_VOL, &fVol);
  EXPECT_NEAR(fVol, 100.0f * calcPLLevel(k, 0), 0.5f) << "the item's own level at the fader's 0 dB";
  play(700);
  stopCue(q, "ALL", true, false);
  ASSERT_TRUE(playUntil([&] { return aCue[q].nCueState != PLAY; }, 2000)) << diagnosis(q);
  const audiotest::tyWav w = heard();
  const auto rmsFrom = [&](int64_t a) { return rms(w, 0, a, a + showtest::framesOf(300)); };
  const double fAtMinus6 = rmsFrom(qStart + showtest::framesOf(250)), fAt0 = rmsFrom(qMoved + showtest::framesOf(250));
  ASSERT_GT(fAtMinus6, 0.001) << "the tone is heard";
  EXPECT_NEAR(20.0 * std::log10(fAt0 / fAtMinus6), 6.0, 0.5) << "the fader's move is heard";
  // At 0 dB the sine (peak 0.125, rms 0.125/sqrt 2) is heard at the item's
  // own level, 3 dB down on each channel at the centre pan, the same with
  // mixers as without: the master counts once, not also through a stream
  // volume left from the production's -6 dB.
  EXPECT_NEAR(20.0 * std::log10(fAt0 / (0.125 / 2.0 * calcPLLevel(k, 0))), 0.0, 0.5)
      << "the tone at the fader's 0 dB, rms " << fAt0;
}
INSTANTIATE_TEST_SUITE_P(Mixers, MasterFaderShow, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "withMixers" : "withoutMixers"; });

struct tyBadCase {
  const char* sName;
  int nLibrary;
  const char* sBytes;   // nullptr: the file does not exist; "": the pattern video
  bool bFailInit;       // JIX_VIDEO_FAIL_INIT=1
  const char* sTextStart;
};
void PrintTo(const tyBadCase& c, std::ostream* os) { *os << c.sName; }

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

// ---- DirectShow graphs: grouped starts, sizes, events; TVideoGrabber
// displays that follow their windows.
#include <algorithm>

#include "platform/gui/Gui.h"
#include "playback/CueLoad.h"

namespace {

// The smallest rectangle that holds every pixel of the canvas brighter than
// black; false when the canvas shows nothing lit.
bool litRect(int nCanvas, int& x, int& y, int& w, int& h) {
  tyVideoFrame f;
  if (!guiCanvasShownFrame(nCanvas, f)) return false;
  int x0 = f.width, y0 = f.height, x1 = -1, y1 = -1;
  for (int j = 0; j < f.height; j++)
    for (int i = 0; i < f.width; i++) {
      const uint8_t* p = &f.rgba[(static_cast<size_t>(j) * f.width + i) * 4];
      if (p[0] < 40 && p[1] < 40 && p[2] < 40) continue;
      x0 = std::min(x0, i), y0 = std::min(y0, j), x1 = std::max(x1, i), y1 = std::max(y1, j);
    }
  if (x1 < 0) return false;
  x = x0, y = y0, w = x1 - x0 + 1, h = y1 - y0 + 1;
  return true;
}

// The canvas's lit rectangle is (x, y, w, h) give or take a pixel.
bool showsAt(int nCanvas, int x, int y, int w, int h) {
  int lx = 0, ly = 0, lw = 0, lh = 0;
  return litRect(nCanvas, lx, ly, lw, lh) && std::abs(lx - x) <= 1 && std::abs(ly - y) <= 1 &&
         std::abs(lw - w) <= 1 && std::abs(lh - h) <= 1;
}

// Runs the queued window events through the output windows' handlers.
void pumpOutputEvents() {
  tyGuiEvent ev;
  while (guiWaitEvent(0, ev) != GUI_EVENT_NONE) {
    if (ev.window >= WMO_FIRST && ev.window <= WMO_LAST) WMO_EventHandler(ev);
    if (ev.window >= WVN_FIRST && ev.window <= WVN_LAST) WVN_EventHandler(ev);
  }
}

std::string litText(int nCanvas) {
  int x = 0, y = 0, w = 0, h = 0;
  if (!litRect(nCanvas, x, y, w, h)) return "nothing lit";
  return "lit (" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(w) + ", " + std::to_string(h) +
         ")";
}

class GraphShow : public LibraryShow {
protected:
  void SetUp() override {
    LibraryShow::SetUp();
    savedModes_ = gaOperModeOptions;
  }
  void TearDown() override {
    gaOperModeOptions = savedModes_;
    LibraryShow::TearDown();
  }
  // Cue Q1 of the pattern played with TVideoGrabber, thumbnails of the size
  // on; its grabber, 0 (with the test failed) when it does not play so.
  uint32_t playWithThumbnails(int nMonitorSize) {
    gaOperModeOptions[0].nMonitorSize = gaOperModeOptions[1].nMonitorSize = nMonitorSize;
    sVideo_ = patterntest::makePatternVideo(folder_, "pattern.mov");
    EXPECT_FALSE(sVideo_.empty());
    grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_TVG;
    const int q = addVideoCue("Q1", sVideo_);
    load();
    go();
    const bool bPlays = reaches(q, PLAY, 2000);
    EXPECT_TRUE(bPlays) << diagnosis(q);
    EXPECT_TRUE(gbMonitorWindows);
    return bPlays && gbMonitorWindows ? grabber() : 0;
  }
  // Drags the window of the drag bar 20 pixels right and 7 down.
  static void dragBy20And7(int nBar) {
    guiInjectMouse(nBar, GUI_INJECT_PRESS, 5, 5, GUI_BUTTON_LEFT);
    pumpOutputEvents();
    guiInjectMouse(nBar, GUI_INJECT_MOVE, 25, 12, GUI_BUTTON_LEFT);
    pumpOutputEvents();
    guiInjectMouse(nBar, GUI_INJECT_RELEASE, 25, 12, GUI_BUTTON_LEFT);
    pumpOutputEvents();
  }
  std::array<tyOperModeOptions, 2> savedModes_{};
  // A second output screen (3) beside screen 2.
  void addThirdScreen() {
    gaScreens.resize(4);
    tyScreen& r = gaScreens[3];
    r.nDisplayNo = 3, r.nOutputNo = 1;
    r.nLeft = 960, r.nTop = 0, r.nWidth = 320, r.nHeight = 180;
    gnScreenCount = 3;
  }
  // A video sub-cue of the pattern on the screen, added to the cue; its item.
  int addVideoSub(int q, int nScreen) { return VideoShowFixture::addVideoSub(q, sVideo_, nScreen); }
  int videoItemOf(int nScreen) const {
    for (int k = 1; k <= gnLastAud; k++)
      if (aAud[k].bAudTypeA && aAud[k].nSubIndex >= 1 && aSub[aAud[k].nSubIndex].nOutputScreen == nScreen) return k;
    return -1;
  }
  // Steps of the show while media play, each rendered once their sound is
  // decoded far enough.
  void playMedia(std::initializer_list<int> aMedia, int nMs) {
    for (int t = 0; t < nMs; t += showtest::kStepMs) {
      for (int nMedia : aMedia) {
        const DWORD ch = JIX_Media_Channel(nMedia);
        if (ch && xVideo_ChannelGetState(ch) == xVideo_STATE_PLAYING)
          waitFor([&] {
            const double fLeft =
                xVideo_ChannelGetLength(ch, xVideo_POS_MILISEC) - xVideo_ChannelGetPosition(ch, xVideo_POS_MILISEC);
            if (JIX_Video_SoundWaitsForPicture(ch)) return false;
            return JIX_Video_BufferedAudioMs(ch) >= 30 || JIX_Video_BufferedAudioMs(ch) >= fLeft - 1 ||
                   xVideo_ChannelGetState(ch) != xVideo_STATE_PLAYING;
          });
      }
      step();
    }
  }
};

TEST_F(GraphShow, DirectShowVideosOfOneStartGroupWaitForTheGroupAndStartOnTheSameFrame) {
  sVideo_ = patterntest::makePatternVideo(folder_, "pattern.mov");
  ASSERT_FALSE(sVideo_.empty());
  grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_DSHOW;
  addThirdScreen();
  const int q = addCue("Q1");
  addVideoSub(q, 2);
  addVideoSub(q, 3);
  load();
  const int a = videoItemOf(2), b = videoItemOf(3);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  for (int k : {a, b}) ASSERT_NE(aAud[k].nMainVideoId, 0) << "opened by the load: " << aAud[k].sErrorMsg;

  // Held in their group: neither starts nor takes its screen.
  {
    CueListLock lock(0);
    const int nGroup = casNewGroup();
    ASSERT_NE(nGroup, -1);
    EXPECT_EQ(playVideo(a, 2, 1, nGroup, 0), 1);
    EXPECT_EQ(playVideo(b, 3, 1, nGroup, 0), 1);
    casProcess();
    for (int k : {a, b}) EXPECT_NE(MediaState(aAud[k].nMainVideoId), 2) << "started before its group was ready";
    EXPECT_NE(grVidPicTarget[2].nPrimaryAudPtr, a);
    EXPECT_NE(grVidPicTarget[3].nPrimaryAudPtr, b);
    casReadyGroup(nGroup);
    casProcess();
  }
  mainThreadTurn();
  for (int k : {a, b}) ASSERT_EQ(MediaState(aAud[k].nMainVideoId), 2) << "the ready group starts both";
  EXPECT_EQ(grVidPicTarget[2].nPrimaryAudPtr, a);
  EXPECT_EQ(grVidPicTarget[3].nPrimaryAudPtr, b);
  EXPECT_EQ(MediaPosition(aAud[a].nMainVideoId, 9), MediaPosition(aAud[b].nMainVideoId, 9)) << "the same frame";
  playMedia({aAud[a].nMainVideoId, aAud[b].nMainVideoId}, 600);
  EXPECT_NEAR(MediaPosition(aAud[a].nMainVideoId, 10), 600, 2 * kFrameMs) << "on the show's clock";
  EXPECT_EQ(MediaPosition(aAud[a].nMainVideoId, 9), MediaPosition(aAud[b].nMainVideoId, 9))
      << "the two play on the same frame";
}

TEST_F(GraphShow, AGoStartsTheDirectShowVideosOfItsSubCuesTogether) {
  sVideo_ = patterntest::makePatternVideo(folder_, "pattern.mov");
  ASSERT_FALSE(sVideo_.empty());
  grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_DSHOW;
  addThirdScreen();
  const int q = addCue("Q1");
  addVideoSub(q, 2);
  addVideoSub(q, 3);
  load();
  ASSERT_TRUE(aCue[q].bUseCas) << "a cue of two items starts as one group";
  go();
  ASSERT_TRUE(reaches(q, PLAY, 2000)) << diagnosis(q);
  const int a = videoItemOf(2), b = videoItemOf(3);
  for (int k : {a, b}) ASSERT_EQ(MediaState(aAud[k].nPlayingVideoId), 2) << aAud[k].sErrorMsg;
  playMedia({aAud[a].nPlayingVideoId, aAud[b].nPlayingVideoId}, 400);
  EXPECT_EQ(MediaPosition(aAud[a].nPlayingVideoId, 9), MediaPosition(aAud[b].nPlayingVideoId, 9));
  EXPECT_TRUE(waitFor([&] {
    tyVideoFrame fa, fb;
    return guiCanvasShownFrame(aAud[a].nCanvasNo, fa) && guiCanvasShownFrame(aAud[b].nCanvasNo, fb) && fa.rgba == fb.rgba;
  })) << "both screens show the same picture";
}

TEST_F(GraphShow, ADirectShowVideoTakesItsNewSizeAndKeepsItWhenPlacedAgain) {
  sVideo_ = patterntest::makePatternVideo(folder_, "pattern.mov");
  ASSERT_FALSE(sVideo_.empty());
  grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_DSHOW;
  const int q = addVideoCue("Q1", sVideo_);
  load();
  go();
  ASSERT_TRUE(reaches(q, PLAY, 2000)) << diagnosis(q);
  const int k = videoItem();
  play(200);
  asPanelButton([&] { pauseCue(q, false); });
  mainThreadTurn();
  const int c = canvas();
  EXPECT_TRUE(waitFor([&] { return showsAt(c, 0, 0, 320, 180); })) << "the whole screen: " << litText(c);

  // Half the size, then to the right: the picture moves to the item's rectangle.
  aAud[k].nSize = 250;
  adjustVideoPosAndSize3(k, 2);
  EXPECT_EQ((std::vector<int>{aAud[k].nDisplayLeft, aAud[k].nDisplayTop, aAud[k].nDisplayWidth, aAud[k].nDisplayHeight}),
            (std::vector<int>{80, 45, 160, 90}));
  EXPECT_TRUE(waitFor([&] { return showsAt(c, 80, 45, 160, 90); })) << litText(c);
  aAud[k].nXPos = 5000 / 3;
  adjustVideoPosAndSize3(k, 2);
  EXPECT_TRUE(waitFor([&] { return showsAt(c, aAud[k].nDisplayLeft, 45, 160, 90); })) << litText(c);
  EXPECT_GT(aAud[k].nDisplayLeft, 80);

  // A custom stretch placed twice stays as wide as the first time.
  aAud[k].nXPos = 0;
  aAud[k].nAspectRatioType = 6;
  aAud[k].nAspectRatioHVal = -250;
  adjustVideoPosAndSize3(k, 2);
  const std::vector<int> first{aAud[k].nDisplayLeft, aAud[k].nDisplayTop, aAud[k].nDisplayWidth, aAud[k].nDisplayHeight};
  adjustVideoPosAndSize3(k, 2);
  EXPECT_EQ((std::vector<int>{aAud[k].nDisplayLeft, aAud[k].nDisplayTop, aAud[k].nDisplayWidth, aAud[k].nDisplayHeight}),
            first);
  EXPECT_TRUE(waitFor([&] { return showsAt(c, first[0], first[1], first[2], first[3]); })) << litText(c);
  EXPECT_LT(first[2], 160) << "the stretch narrows the picture";
}

TEST_F(GraphShow, TheEditorsDirectShowPreviewFitsItsCanvasKeepingTheFilmsShape) {
  sVideo_ = patterntest::makePatternVideo(folder_, "pattern.mov");
  ASSERT_FALSE(sVideo_.empty());
  grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_DSHOW;
  addVideoCue("Q1", sVideo_);
  load();
  // A 4:3 canvas on screen 2's window stands for the preview canvas.
  const int c = getVideoCanvas(51, 40, 0, 240, 180);
  ASSERT_GT(c, 0);
  guiHideGadget(c, false);
  const int n = ++gnVideoIdCounter;
  ASSERT_EQ(InitMedia(n), 1);
  ASSERT_EQ(LoadMedia(n, sVideo_, 0, 2), 1);
  SetMediaWindow(n, static_cast<uintptr_t>(c), 0);
  tyVidPicTarget& rt = grVidPicTarget[1];
  rt.nVideoHandle = n;
  rt.nPlaybackLibrary = JIX_VPL_DSHOW;
  rt.nCanvasWidth = 240, rt.nCanvasHeight = 180;
  resizeMyMovie(1);
  PlayMedia(n);
  playMedia({n}, 200);
  PauseMedia(n);
  EXPECT_TRUE(waitFor([&] { return showsAt(c, 0, 22, 240, 135); })) << "16:9 across a 4:3 canvas: " << litText(c);
  rt.nVideoHandle = 0;
  FreeMedia(n);
}

TEST_F(GraphShow, AGraphCompletesIntoItsEventQueueWhichTheVideoWindowsNotificationDrains) {
  sVideo_ = patterntest::makePatternVideo(folder_, "pattern.mov");
  ASSERT_FALSE(sVideo_.empty());
  grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_DSHOW;
  addVideoCue("Q1", sVideo_);
  load();
  ASSERT_TRUE(guiIsWindow(51));
  const int n = ++gnVideoIdCounter;
  ASSERT_EQ(InitMedia(n), 1);
  ASSERT_EQ(LoadMedia(n, sVideo_, 0, 2), 1);
  EXPECT_EQ(JIX_Media_EventCount(n), 0);
  SetMediaWindow(n, static_cast<uintptr_t>(mainCanvasOf(aVideo[0].cvsCanvas)), 0);
  MediaSeek(n, patterntest::kSeconds * 1000 - 200);
  PlayMedia(n);
  for (int t = 0; t < 2000 && MediaState(n) != 0; t += showtest::kStepMs) playMedia({n}, showtest::kStepMs);
  // The last frame runs out on the wall clock once the sound is done.
  waitFor([&] { return MediaState(n) == 0; }, 5);
  ASSERT_EQ(MediaState(n), 0) << "the end is found by polling, at " << MediaPosition(n, 10) << " ms";
  EXPECT_TRUE(waitFor([&] { return JIX_Media_EventCount(n) == 1; })) << "one completion in the queue";

  auto notify = [&](int nLibrary) {
    grVideoDriver.nVideoPlaybackLibrary = nLibrary;
    tyGuiEvent ev;
    ev.kind = JIX_WM_GRAPH_NOTIFY;
    ev.window = 51;
    ev.data = n;
    guiPostEvent(ev);
    pumpOutputEvents();
  };
  notify(JIX_VPL_XVIDEO);
  EXPECT_EQ(JIX_Media_EventCount(n), 1) << "only the DirectShow library hears its graphs";
  notify(JIX_VPL_DSHOW);
  EXPECT_EQ(JIX_Media_EventCount(n), 0) << "the notification drains the queue";
  EXPECT_EQ(MediaState(n), 0) << "and the completed graph is stopped";

  // A graph is released once: a new load lets the old channel go, a close
  // then a free touch no other media.
  const DWORD old = JIX_Media_Channel(n);
  ASSERT_EQ(LoadMedia(n, sVideo_, 0, 2), 1);
  EXPECT_NE(JIX_Media_Channel(n), old);
  EXPECT_EQ(xVideo_ChannelGetState(old), 0u) << "the first graph's channel is gone";
  const int m = ++gnVideoIdCounter;
  ASSERT_EQ(InitMedia(m), 1);
  ASSERT_EQ(LoadMedia(m, sVideo_, 0, 2), 1);
  CloseMedia(n);
  EXPECT_EQ(JIX_Media_Channel(n), 0u);
  FreeMedia(n);
  EXPECT_EQ(MediaErrorText(n), "");
  EXPECT_NE(JIX_Media_Channel(m), 0u);
  EXPECT_NEAR(static_cast<double>(MediaLength(m, 10)), patterntest::kSeconds * 1000, 100) << "the other media is whole";
  FreeMedia(m);
}

TEST_F(GraphShow, ATVideoGrabberDisplayFollowsItsVideoWindowWhenTheWindowIsDragged) {
  sVideo_ = patterntest::makePatternVideo(folder_, "pattern.mov");
  ASSERT_FALSE(sVideo_.empty());
  grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_TVG;
  gnScreenCount = 1;  // the output screen is a window on the operator's screen
  const int q = addVideoCue("Q1", sVideo_);
  load();
  go();
  ASSERT_TRUE(reaches(q, PLAY, 2000)) << diagnosis(q);
  ASSERT_TRUE(gbWindowedVideo);
  const uint32_t h = grabber();
  ASSERT_NE(h, 0u);
  play(200);
  const int x0 = _GetDisplayLeft(h, 0), y0 = _GetDisplayTop(h, 0);
  const int w0 = _GetDisplayWidth(h, 0), h0 = _GetDisplayHeight(h, 0);
  const int nBar = aVideo[0].cvsDragBar;
  ASSERT_TRUE(guiIsGadget(nBar));
  const int wx = guiWindowX(51), wy = guiWindowY(51);
  dragBy20And7(nBar);
  ASSERT_EQ(guiWindowX(51), wx + 20) << "the window moved";
  ASSERT_EQ(guiWindowY(51), wy + 7);
  EXPECT_EQ(_GetDisplayLeft(h, 0), x0 + 20) << "the display moves with its window";
  EXPECT_EQ(_GetDisplayTop(h, 0), y0 + 7);
  EXPECT_EQ(_GetDisplayWidth(h, 0), w0);
  EXPECT_EQ(_GetDisplayHeight(h, 0), h0);
  play(200);
  expectFrameOfPosition("after the drag");
}

// A TVideoGrabber video's second display lies over its thumbnail: a new
// thumbnail size from the options moves and sizes it with the thumbnail.
TEST_F(GraphShow, ATVideoGrabberThumbnailDisplayFollowsANewThumbnailSize) {
  const uint32_t h = playWithThumbnails(1);
  ASSERT_NE(h, 0u);
  ASSERT_TRUE(gaTVG[static_cast<size_t>(aAud[videoItem()].nPlayingTVGIndex)].bDualDisplay);
  // The film is as high as the thumbnail canvas (the thumbnail is a little
  // wider than the film's shape, for the screen window's drag bar): the
  // display covers the canvas's height, centred across it.
  auto expectOverThumbnail = [&](const char* sWhen) {
    const int g = getMonitorCanvasNo(0);
    ASSERT_TRUE(guiIsGadget(g)) << sWhen;
    const int w = guiGadgetWindow(g);
    const int x = guiWindowInnerX(w) + guiGadgetX(g) + gnXAdjForAbsScreenPos;
    const int y = guiWindowInnerY(w) + guiGadgetY(g) + gnYAdjForAbsScreenPos;
    EXPECT_EQ(guiGadgetHeight(g), grVidPicTarget[2].nMonitorHeight) << sWhen;
    EXPECT_EQ(_GetDisplayTop(h, 1), y) << sWhen;
    EXPECT_EQ(_GetDisplayHeight(h, 1), guiGadgetHeight(g)) << sWhen;
    EXPECT_LE(_GetDisplayWidth(h, 1), guiGadgetWidth(g)) << sWhen;
    EXPECT_NEAR(_GetDisplayLeft(h, 1) + _GetDisplayWidth(h, 1) / 2.0, x + guiGadgetWidth(g) / 2.0, 1.0) << sWhen;
  };
  expectOverThumbnail("small thumbnails");
  gaOperModeOptions[0].nMonitorSize = gaOperModeOptions[1].nMonitorSize = 3;
  applyMonitorSizeChange();  // as the options' Apply does
  expectOverThumbnail("large thumbnails");
  EXPECT_EQ(aCue[aAud[videoItem()].nCueIndex].nCueState, PLAY) << "the video plays on";
}

// Thumbnails switched on from the options while a TVideoGrabber video plays:
// its second display comes on over the new thumbnail and shows the film.
TEST_F(GraphShow, ATVideoGrabberVideoPlayingWhenThumbnailsAreSwitchedOnShowsOnTheThumbnail) {
  gaOperModeOptions[0].nMonitorSize = gaOperModeOptions[1].nMonitorSize = 0;
  sVideo_ = patterntest::makePatternVideo(folder_, "pattern.mov");
  ASSERT_FALSE(sVideo_.empty());
  grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_TVG;
  const int q = addVideoCue("Q1", sVideo_);
  load();
  go();
  ASSERT_TRUE(reaches(q, PLAY, 2000)) << diagnosis(q);
  ASSERT_FALSE(gbMonitorWindows);
  const int i = aAud[videoItem()].nPlayingTVGIndex;
  ASSERT_GE(i, 0);
  ASSERT_FALSE(gaTVG[static_cast<size_t>(i)].bDualDisplay);
  gaOperModeOptions[0].nMonitorSize = gaOperModeOptions[1].nMonitorSize = 3;
  applyMonitorSizeChange();  // as the options' Apply does
  ASSERT_TRUE(gbMonitorWindows);
  const int g = getMonitorCanvasNo(0);
  ASSERT_TRUE(guiIsGadget(g));
  const uint32_t h = tvgHandle(i);
  EXPECT_TRUE(gaTVG[static_cast<size_t>(i)].bDualDisplay) << "the second display is on";
  EXPECT_FALSE(guiWindowHidden(guiGadgetWindow(g))) << "on a thumbnail shown";
  EXPECT_EQ(_GetDisplayAlphaBlendValue(h, 1), 255) << "and as visible as the first";
  play(200);
  int x = 0, y = 0, w = 0, hh = 0;
  EXPECT_TRUE(waitFor([&] { return litRect(g, x, y, w, hh) && hh == guiGadgetHeight(g); })) << litText(g);
  EXPECT_EQ(aCue[q].nCueState, PLAY) << "the video plays on";
}

}  // namespace

// Each video played to its end on a screen gives its grabber control back,
// so a show of many videos does not keep a control for every one of them;
// a video played again takes a free control and plays from its start.
TEST_F(LibraryShow, AVideoThatEndedGivesItsGrabberControlBack) {
  sVideo_ = patterntest::makePatternVideo(folder_, "pattern.mov", 1);
  ASSERT_FALSE(sVideo_.empty());
  grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_TVG;
  const std::array<int, 2> q = {addVideoCue("Q1", sVideo_), addVideoCue("Q2", sVideo_)};
  load();
  auto itemOf = [](int c) { return aSub[aCue[c].nFirstSubIndex].nFirstAudIndex; };
  auto playToEnd = [&](int c) {
    const int k = itemOf(c);
    for (int t = 0; t < 3000 && aCue[c].nCueState != DONE; t += showtest::kStepMs) {
      showtest::awaitVideoSound(JIX_TVG_Channel(tvgHandle(aAud[k].nPlayingTVGIndex)));
      step();
    }
    mainThreadTurn();
    return aCue[c].nCueState == DONE;
  };
  auto lentSlots = [] {
    std::string s;
    for (int i = 0; i <= grTVG.nLastTVGIndex; i++)
      if (gaTVG[static_cast<size_t>(i)].nAudPtr >= 0) s += " " + std::to_string(gaTVG[static_cast<size_t>(i)].nAudPtr);
    return s;
  };
  for (int c : q) {
    go();
    ASSERT_TRUE(reaches(c, PLAY, 2000)) << diagnosis(c);
    ASSERT_TRUE(playToEnd(c)) << diagnosis(c);
    EXPECT_EQ(aAud[itemOf(c)].nMainTVGIndex, -1) << "the ended item holds no control";
    EXPECT_EQ(aAud[itemOf(c)].nPlayingTVGIndex, -1) << "nor reads its position from one";
  }
  EXPECT_EQ(lentSlots(), "") << "items still holding controls";
  const int nSlots = grTVG.nLastTVGIndex;

  startCue(q[0]);
  ASSERT_TRUE(reaches(q[0], PLAY, 2000)) << diagnosis(q[0]);
  const int k = itemOf(q[0]);
  EXPECT_EQ(grTVG.nLastTVGIndex, nSlots) << "a free control is lent, none is made";
  EXPECT_EQ(_GetPlayerState(tvgHandle(aAud[k].nPlayingTVGIndex)), 3) << "the video plays again";
  ASSERT_TRUE(playToEnd(q[0])) << diagnosis(q[0]);
  EXPECT_EQ(lentSlots(), "");
}

// A thumbnail window dragged takes its picture along as it was placed: a
// picture made smaller stays that size on the thumbnail, moved by the drag.
TEST_F(GraphShow, ATVideoGrabberThumbnailKeepsItsPictureWhenItsWindowIsDragged) {
  const uint32_t h = playWithThumbnails(3);
  ASSERT_NE(h, 0u);
  aAud[videoItem()].nSize = 250;  // half the size, as the editor sets it
  adjustVideoPosAndSize3(videoItem(), 2);
  const int g = getMonitorCanvasNo(0);
  ASSERT_TRUE(guiIsGadget(g));
  const int x0 = _GetDisplayLeft(h, 1), y0 = _GetDisplayTop(h, 1);
  const int w0 = _GetDisplayWidth(h, 1), h0 = _GetDisplayHeight(h, 1);
  ASSERT_LT(w0, guiGadgetWidth(g)) << "the thumbnail's picture is made smaller";
  const int nBar = aMonitor[0].cvsDragBar;
  ASSERT_TRUE(guiIsGadget(nBar));
  const int w = guiGadgetWindow(g), wx = guiWindowX(w), wy = guiWindowY(w);
  dragBy20And7(nBar);
  ASSERT_EQ(guiWindowX(w), wx + 20) << "the thumbnail window moved";
  ASSERT_EQ(guiWindowY(w), wy + 7);
  EXPECT_EQ(_GetDisplayLeft(h, 1), x0 + 20) << "the picture moves with its window";
  EXPECT_EQ(_GetDisplayTop(h, 1), y0 + 7);
  EXPECT_EQ(_GetDisplayWidth(h, 1), w0) << "and keeps its size";
  EXPECT_EQ(_GetDisplayHeight(h, 1), h0);
}

// A video of two clips faded to sleep in its first and woken at its next:
// the second clip comes in from silence over the video's fade-in on every
// library, not at its full level until the fade's first step.
class WokenClipShow : public LibraryShow, public ::testing::WithParamInterface<int> {};

TEST_P(WokenClipShow, AClipWokenAtTheNextComesInFromSilence) {
  sVideo_ = patterntest::makePatternVideo(folder_, "pattern.mov");
  ASSERT_FALSE(sVideo_.empty());
  grVideoDriver.nVideoPlaybackLibrary = GetParam();
  int q[3];
  const int k2 = videoToWakeAtItsNextClip(sVideo_, sVideo_, q);
  load();
  ASSERT_NO_FATAL_FAILURE(fadeInThenSleep(q[0], q[1]));
  const int64_t qWake = frame();
  startCue(q[2]);
  const auto second = [&]() -> DWORD {
    const int n = aAud[k2].nPlayingVideoId;
    if (GetParam() == JIX_VPL_TVG)
      return aAud[k2].nPlayingTVGIndex >= 0 ? JIX_TVG_Channel(tvgHandle(aAud[k2].nPlayingTVGIndex)) : 0;
    return GetParam() == JIX_VPL_DSHOW ? JIX_Media_Channel(n) : static_cast<DWORD>(n);
  };
  ASSERT_NE(second(), 0u) << diagnosis(q[0]);
  EXPECT_EQ(aAud[k2].nAudState, JIX_CUE_STATE_FADING_IN) << diagnosis(q[0]);
  if (GetParam() == JIX_VPL_XVIDEO) {
    EXPECT_EQ(aAud[k2].nLastAlpha, 0) << "the clip's picture starts unseen";
  }
  for (int t = 0; t < 1200; t += showtest::kStepMs) {
    showtest::awaitVideoSound(second());
    step();
  }
  const audiotest::tyWav w = heard();
  const auto rmsAt = [&](int nFrom, int nTo) {
    return rms(w, 0, qWake + showtest::framesOf(nFrom), qWake + showtest::framesOf(nTo));
  };
  EXPECT_LT(rmsAt(0, showtest::kStepMs), 0.005) << "the clip's first sound is far under its level";
  EXPECT_LT(rmsAt(0, 200), 0.005) << "the fade-in starts from silence";
  EXPECT_GT(rmsAt(1100, 1200), 0.04) << "the clip reaches its level at the fade-in's end";
  // Of the three only xVideo's picture has a transparency of the item's own.
  if (GetParam() == JIX_VPL_XVIDEO) {
    EXPECT_TRUE(waitFor([&] { return aAud[k2].nLastAlpha == 255 && !gbBlenderBusy; }, 5))
        << "the clip's picture stands whole after its fade-in, not at " << aAud[k2].nLastAlpha;
  }
}

INSTANTIATE_TEST_SUITE_P(Libraries, WokenClipShow, ::testing::Values(JIX_VPL_TVG, JIX_VPL_XVIDEO, JIX_VPL_DSHOW),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return std::string(i.param == JIX_VPL_TVG ? "TVideoGrabber"
                                              : i.param == JIX_VPL_XVIDEO ? "XVideo" : "DirectShow");
                         });

namespace {

// A show on one of the three libraries.
class LeavingVideoShow : public LibraryShow, public ::testing::WithParamInterface<int> {
protected:
  // Where the item's own player stands, in ms of its file, read from the
  // library.
  static double playerPositionMs(int k) {
    const tyAud& a = aAud[k];
    switch (GetParam()) {
      case JIX_VPL_TVG: return _GetPlayerTimePosition(tvgHandle(a.nMainTVGIndex)) / 10000.0;
      case JIX_VPL_DSHOW: return static_cast<double>(MediaPosition(a.nPlayingVideoId, 10));
      default: return xVideo_ChannelGetPosition(static_cast<DWORD>(a.nPlayingVideoId), xVideo_POS_MILISEC);
    }
  }
  // Cue Q1's video played 1 s on screen 2, then cue Q2's video taking the
  // screen from it, nMs ago; Q1 fades out over 3 s meanwhile. Their cues
  // and items.
  void leaveScreenToQ2(int nMs, int& q1, int& q2, int& k1, int& k2) {
    sVideo_ = patterntest::makePatternVideo(folder_, "pattern.mov", 6);
    ASSERT_FALSE(sVideo_.empty());
    grVideoDriver.nVideoPlaybackLibrary = GetParam();
    q1 = addVideoCue("Q1", sVideo_);
    q2 = addVideoCue("Q2", sVideo_);
    aSub[aCue[q1].nFirstSubIndex].nPLFadeOutTime = 3000;
    load();
    startCue(q1);
    ASSERT_TRUE(reaches(q1, PLAY, 2000)) << diagnosis(q1);
    play(1000);
    startCue(q2);
    ASSERT_TRUE(reaches(q2, PLAY, 2000)) << diagnosis(q2);
    play(nMs);
    k1 = aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex;
    k2 = aSub[aCue[q2].nFirstSubIndex].nFirstAudIndex;
    ASSERT_TRUE(isActiveState(aAud[k1].nAudState)) << "Q1 still leaving the screen: " << diagnosis(q1);
  }
  // The item's own player runs, as the library tells it.
  static bool playerRuns(int k) {
    const tyAud& a = aAud[k];
    switch (GetParam()) {
      case JIX_VPL_TVG: return _GetPlayerState(tvgHandle(a.nMainTVGIndex)) == 3;
      case JIX_VPL_DSHOW: return MediaState(a.nPlayingVideoId) == 2;
      default: return xVideo_ChannelGetState(static_cast<DWORD>(a.nPlayingVideoId)) == xVideo_STATE_PLAYING;
    }
  }
};

// Cue Q1's video fades out over 3 s after cue Q2's video took its screen.
// Paused meanwhile, Q1's own film stands still and Q1 reads its own
// position, while Q2's film plays on; resumed, Q1 runs again: Q2's player
// is not the one paused, and Q1's is not left running.
TEST_P(LeavingVideoShow, AVideoPausedWhileItLeavesItsScreenPausesItselfNotTheNewOne) {
  int q1 = 0, q2 = 0, k1 = 0, k2 = 0;
  ASSERT_NO_FATAL_FAILURE(leaveScreenToQ2(300, q1, q2, k1, k2));
  ASSERT_EQ(aAud[k1].nVidPicTarget, 2);
  ASSERT_EQ(aAud[k2].nVidPicTarget, 2);

  ASSERT_TRUE(playerRuns(k1) && playerRuns(k2));
  asPanelButton([&] { pauseCue(q1, false); });
  mainThreadTurn();
  const double f1 = playerPositionMs(k1);
  play(500);
  EXPECT_FALSE(playerRuns(k1)) << "Q1's film is paused";
  EXPECT_NEAR(playerPositionMs(k1), f1, 1) << "Q1's film stands still";
  EXPECT_NEAR(aAud[k1].nRelFilePos, f1, 2 * kFrameMs) << "Q1 reads its own position, not Q2's";
  EXPECT_TRUE(playerRuns(k2)) << "Q2's film plays on";
  EXPECT_TRUE(isActiveState(aAud[k2].nAudState)) << diagnosis(q2);

  asPanelButton([&] { resumeCue(q1); });
  mainThreadTurn();
  play(300);
  EXPECT_TRUE(playerRuns(k1)) << "Q1 runs again";
  EXPECT_NEAR(playerPositionMs(k1), f1 + 300, 2 * kFrameMs);
  EXPECT_TRUE(playerRuns(k2)) << "Q2 runs on";
}

// Moved (as its panel's position slider does) while it fades out after
// cue Q2's video took its screen, Q1's own film goes to the new place; Q2's
// film is not moved.
TEST_P(LeavingVideoShow, AVideoMovedWhileItLeavesItsScreenMovesItsOwnFilmNotTheNewOne) {
  int q1 = 0, q2 = 0, k1 = 0, k2 = 0;
  ASSERT_NO_FATAL_FAILURE(leaveScreenToQ2(200, q1, q2, k1, k2));
  const double f2 = playerPositionMs(k2);
  ASSERT_LT(f2, 1000);
  setAudChannelPositions(k1, 4000, true, 0, 0, -1);
  mainThreadTurn();
  EXPECT_NEAR(playerPositionMs(k1), 4000, 2 * kFrameMs) << "Q1's film is moved";
  EXPECT_LT(playerPositionMs(k2), f2 + 200) << "Q2's film stays where it played to";
}

// Cue Q2's video takes the screen from Q1's: on every library Q1 hands the
// screen over, fading out over its sub-cue's 3 s and ending then, instead
// of playing on to its own end under Q2 with its sound heard alongside.
TEST_P(LeavingVideoShow, AVideoWhoseScreenIsTakenFadesOutAndEnds) {
  int q1 = 0, q2 = 0, k1 = 0, k2 = 0;
  ASSERT_NO_FATAL_FAILURE(leaveScreenToQ2(300, q1, q2, k1, k2));
  EXPECT_TRUE(aAud[k1].nAudState == JIX_CUE_STATE_TRANS_FADING_OUT || aAud[k1].nAudState == JIX_CUE_STATE_FADING_OUT)
      << "Q1 fades out once Q2 has the screen: " << diagnosis(q1);
  EXPECT_TRUE(playUntil([&] { return aAud[k1].nAudState >= JIX_CUE_STATE_COMPLETED; }, 3500))
      << "Q1 ends at its fade's end, not its film's: " << diagnosis(q1);
  EXPECT_TRUE(playerRuns(k2)) << "Q2 plays on";
  EXPECT_TRUE(isActiveState(aAud[k2].nAudState)) << diagnosis(q2);
}

INSTANTIATE_TEST_SUITE_P(Libraries, LeavingVideoShow, ::testing::Values(JIX_VPL_XVIDEO, JIX_VPL_DSHOW, JIX_VPL_TVG),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return std::string(i.param == JIX_VPL_XVIDEO  ? "XVideo"
                                              : i.param == JIX_VPL_DSHOW ? "DirectShow"
                                                                         : "TVideoGrabber");
                         });

}  // namespace
