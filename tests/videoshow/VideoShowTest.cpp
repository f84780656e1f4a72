// A video sub-cue in a whole show on the WAV-file device and the virtual
// clock: its frames reach the output screen's canvas at their times, its
// sound is rendered, pause and seek hold the frame, the end and bad files
// leave the screen as they should.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <cmath>
#include <string>
#include <thread>

#include "GuiEnv.h"
#include "ShowFixture.h"
#include "VideoFixtures.h"
#include "mainwin/WindowEventHandler.h"
#include "audio/AudLevels.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/GuiVideoSink.h"
#include "platform/video/JixVideo.h"
#include "playback/CueStop.h"
#include "playback/GoControl.h"
#include "video/Pending.h"
#include "startup/StartUpPhases.h"
#include "startup/Tracing.h"
#include "video/VideoPlay.h"

namespace {

using showtest::ShowFixture;
using showtest::tyItemSpec;
using videotest::fixture;
using videotest::frameIndex;

constexpr int PLAY = JIX_CUE_STATE_PLAYING, DONE = JIX_CUE_STATE_COMPLETED, ERR = JIX_CUE_STATE_ERROR;
constexpr int kFrameMs = 40;

template <class F>
bool waitFor(F done, double seconds = 20) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

class VideoShow : public ShowFixture {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    setFileTypeList();  // as start-up: the extensions known as video
    // The operator's screen and output screen 2 beside it.
    gaScreens.assign(3, tyScreen{});
    for (int n = 1; n <= 2; n++) {
      tyScreen& r = gaScreens[static_cast<size_t>(n)];
      r.nDisplayNo = n;
      r.nOutputNo = 1;
      r.nLeft = n == 1 ? 0 : 640, r.nTop = 0, r.nWidth = n == 1 ? 640 : 320, r.nHeight = n == 1 ? 360 : 180;
    }
    gnScreenCount = 2;
    addOutput("Front", "1-2");
  }
  void TearDown() override {
    freeXVideo();
    ShowFixture::TearDown();
    jixtest::stopGui();
  }
  // A fixture video copied into the show's folder (the fixtures are made
  // once per program, in the first test's temporary home).
  std::string copied(const std::string& sName, const std::string& sAs) {
    const std::string sFrom = fixture(sName);
    if (sFrom.empty()) return "";
    std::ifstream in(sFrom, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return rawFile(sAs, bytes.str());
  }
  // A cue with a video/image sub-cue on output screen 2 showing the file.
  int addVideoCue(const std::string& sLabel, const std::string& sFile) {
    const int q = addCue(sLabel);
    const int s = addSub(q, "A");
    aSub[s].nOutputScreen = 2;
    aSub[s].sPLMastDBLevel[0] = "0";  // the video's sound at full level
    aSub[s].fPLMastBVLevel[0] = 1.0f;
    tyItemSpec spec;
    spec.sFile = sFile;
    const int k = addItem(s, spec);
    aAud[k].nFileFormat = 3;
    return q;
  }
  std::string diagnosis(int q) const {
    std::string s = "cue state " + std::to_string(aCue[q].nCueState);
    const int k = videoItem();
    if (k > 0) s += ", item state " + std::to_string(aAud[k].nAudState) + " '" + aAud[k].sErrorMsg + "' format " +
                    std::to_string(aAud[k].nFileFormat) + " type A " + std::to_string(aAud[k].bAudTypeA);
    for (const tyKeyEvent& e : recentKeyEvents()) s += "\n" + e.sText;
    return s;
  }
  int videoItem() const {
    for (int k = 1; k <= gnLastAud; k++)
      if (aAud[k].bAudTypeA) return k;
    return -1;
  }
  int channel() const {
    const int k = videoItem();
    return k > 0 ? aAud[k].nPlayingVideoId : 0;
  }
  int canvas() const {
    const int k = videoItem();
    return k > 0 ? aAud[k].nCanvasNo : 0;
  }
  // The frame the canvas shows at the centre of the video's rectangle.
  int shownFrame() const {
    tyVideoFrame f;
    const int k = videoItem();
    if (k < 0 || !guiCanvasShownFrame(canvas(), f)) return -1;
    const tyAud& a = aAud[k];
    return frameIndex(f, a.nDisplayLeft + a.nDisplayWidth / 2, a.nDisplayTop + a.nDisplayHeight / 2);
  }
  bool canvasBlack() const {
    tyVideoFrame f;
    if (!guiCanvasShownFrame(canvas(), f)) return false;
    const uint8_t* p = &f.rgba[(static_cast<size_t>(f.height / 2) * f.width + f.width / 2) * 4];
    return p[0] < 16 && p[1] < 16 && p[2] < 16;
  }
  // Steps of the show, each rendered once the video has decoded sound for it
  // (a paused or ended video has none to wait for).
  void play(int nMs) {
    for (int t = 0; t < nMs; t += showtest::kStepMs) {
      const DWORD ch = static_cast<DWORD>(channel());
      if (ch && xVideo_ChannelGetState(ch) == xVideo_STATE_PLAYING)
        waitFor([&] {
          const double fLeft = xVideo_ChannelGetLength(ch, xVideo_POS_MILISEC) - xVideo_ChannelGetPosition(ch, xVideo_POS_MILISEC);
          const double fBuffered = JIX_Video_BufferedAudioMs(ch);
          return fBuffered >= 30 || fBuffered >= fLeft - 1 || xVideo_ChannelGetState(ch) != xVideo_STATE_PLAYING;
        });
      step();
    }
  }
  bool playUntil(const std::function<bool()>& pred, int nLimitMs) {
    for (int t = 0; t <= nLimitMs; t += showtest::kStepMs) {
      if (pred()) return true;
      play(showtest::kStepMs);
    }
    return pred();
  }
  // The canvas comes to show the frame of the channel's position (± one).
  void expectFrameOfPosition(const char* sWhen) {
    const int ch = channel();
    ASSERT_NE(ch, 0) << sWhen;
    const int nWant = static_cast<int>(xVideo_ChannelGetPosition(static_cast<DWORD>(ch), xVideo_POS_MILISEC)) / kFrameMs;
    EXPECT_TRUE(waitFor([&] { return std::abs(shownFrame() - nWant) <= 1; }))
        << sWhen << ": frame " << nWant << " expected, " << shownFrame() << " shown";
  }
};

double rms(const audiotest::tyWav& w, int ch, int64_t from, int64_t to) {
  double sum = 0;
  int64_t n = 0;
  for (int64_t i = from; i < to && i < w.frames(); i++, n++) sum += w.at(i, ch) * w.at(i, ch);
  return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

TEST_F(VideoShow, AVideoPlaysOnItsScreenWithItsSoundPausesSeeksAndEnds) {
  const std::string sFile = copied("tone.mkv", "tone.mov");
  ASSERT_FALSE(sFile.empty());
  const int q = addVideoCue("Q1", sFile);
  load();
  const int64_t qStart = go();
  ASSERT_TRUE(reaches(q, PLAY, 2000)) << diagnosis(q);
  ASSERT_NE(channel(), 0);
  ASSERT_GT(canvas(), 0) << "targets to " << gnLastVidPicTarget << ", screen 2 canvas " << grVidPicTarget[2].nMainCanvasNo
                         << " video canvas " << grVidPicTarget[2].nVideoCanvasNo << ", screens " << gnScreenCount
                         << ", windowed " << gbWindowedVideo << ", target of item " << aAud[videoItem()].nVidPicTarget;

  float fVol = -1;
  xVideo_ChannelGetAttribute(static_cast<DWORD>(channel()), xVideo_ATTRIB_VOL, &fVol);
  EXPECT_NE(JIX_Video_AudioStream(static_cast<DWORD>(channel())), 0u) << "the video's sound has a stream";
  EXPECT_NEAR(fVol, 100.0f * calcPLLevel(videoItem(), 0), 0.5f) << "the video's sound takes the item's level";
  // Frames follow the rendered clock.
  play(800);
  const double fPos = xVideo_ChannelGetPosition(static_cast<DWORD>(channel()), xVideo_POS_MILISEC);
  EXPECT_NEAR(fPos, 800, 2 * kFrameMs) << "the video runs on the show's clock";
  expectFrameOfPosition("playing");

  // Paused: the clock stands and the frame stays.
  pauseCue(q, false);
  mainThreadTurn();
  expectFrameOfPosition("paused");
  run(200);  // the frame of the paused place settles
  const int nHeld = shownFrame();
  run(400);
  EXPECT_EQ(xVideo_ChannelGetState(static_cast<DWORD>(channel())), xVideo_STATE_PAUSED);
  EXPECT_EQ(shownFrame(), nHeld) << "a paused video holds its frame";

  // A seek while paused shows the frame of the new place and holds it.
  setVideoPosition(videoItem(), 2, 2000, 0, 0, 0);
  EXPECT_TRUE(waitFor([&] { return std::abs(shownFrame() - 2000 / kFrameMs) <= 1; }))
      << "frame " << shownFrame() << " after the seek to 2000 ms";
  run(200);
  EXPECT_LE(std::abs(shownFrame() - 2000 / kFrameMs), 1) << "the sought frame is held";

  // Resumed, it runs on to its end; the cue completes and the screen is
  // cleared to black with the video.
  resumeCue(q);
  mainThreadTurn();
  play(300);
  expectFrameOfPosition("resumed");
  ASSERT_TRUE(playUntil([&] { return aCue[q].nCueState == DONE; }, 4000)) << diagnosis(q);
  EXPECT_TRUE(waitFor([&] { return canvasBlack(); })) << "the screen is cleared when its video ends";

  // The sound of the playing stretch is in the rendered file; none while paused.
  const audiotest::tyWav w = heard();
  const int64_t a = qStart + showtest::framesOf(200), b = qStart + showtest::framesOf(700);
  EXPECT_GT(rms(w, 0, a, b), 0.02) << "the video's tone is heard";
  EXPECT_GT(rms(w, 1, a, b), 0.02);
}

struct tyBadCase {
  const char* sName;
  const char* sFixture;  // "" for a file that does not exist
};

class BadVideoShow : public VideoShow, public ::testing::WithParamInterface<tyBadCase> {};

TEST_P(BadVideoShow, AVideoThatCannotOpenPutsItsCueInErrorAndShowsNothing) {
  std::string sFile = GetParam().sFixture[0] ? copied(GetParam().sFixture, "bad.mov") : folder_ + "gone.mov";
  ASSERT_FALSE(sFile.empty());
  const int q = addVideoCue("Q1", sFile);
  load();
  const int k = videoItem();
  go();
  run(200);
  EXPECT_EQ(aAud[k].nAudState, ERR);
  EXPECT_EQ(aCue[q].nCueState, ERR) << "the cue shows the error";
  EXPECT_FALSE(aAud[k].sErrorMsg.empty());
  if (GetParam().sFixture[0])
    EXPECT_EQ(aAud[k].sErrorMsg.rfind("xVideo failed to open this file: error code = ", 0), 0u) << aAud[k].sErrorMsg;
  EXPECT_EQ(channel(), 0);
  if (canvas() > 0) {
    EXPECT_LT(shownFrame(), 0) << "nothing of a video is shown";
  }
}

INSTANTIATE_TEST_SUITE_P(Files, BadVideoShow,
                         ::testing::Values(tyBadCase{"Missing", ""}, tyBadCase{"Truncated", "cut.mkv"},
                                           tyBadCase{"NotAVideo", "notes.txt"}),
                         [](const ::testing::TestParamInfo<tyBadCase>& i) { return std::string(i.param.sName); });

}  // namespace
