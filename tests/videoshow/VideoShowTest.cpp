// A video sub-cue in a whole show on the WAV-file device and the virtual
// clock: its frames reach the output screen's canvas at their times, its
// sound is rendered, pause and seek hold the frame, the end and bad files
// leave the screen as they should.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "VideoFixtures.h"
#include "VideoShowFixture.h"
#include "audio/AudLevels.h"
#include "audio/AudOpen.h"
#include "audio/Gapless.h"
#include "common/DisplayTexts.h"
#include "mainwin/SliderControl.h"
#include "platform/gui/Gui.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/GuiVideoSink.h"
#include "platform/video/JixVideo.h"
#include "playback/CuePlay.h"
#include "playback/CueStop.h"
#include "playback/GoControl.h"
#include "playback/PreOpen.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "video/Blender.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/fmVideo.h"
#include "video/MonitorManager.h"
#include "video/mmedia2.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"
#include "windows/SubPanelVideo.h"
#include "GuiEnv.h"

namespace {

using showtest::DONE;
using showtest::ERR;
using showtest::PLAY;
using showtest::rms;
using showtest::tyItemSpec;
using showtest::waitFor;
using videotest::fixture;
using videotest::frameIndex;

constexpr int kFrameMs = 40;

class VideoShow : public showtest::VideoShowFixture {
protected:
  // A fixture video copied into the show's folder (the fixtures are made
  // once per program).
  std::string copied(const std::string& sName, const std::string& sAs) {
    const std::string sFrom = fixture(sName);
    if (sFrom.empty()) return "";
    std::ifstream in(sFrom, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return rawFile(sAs, bytes.str());
  }
  // Output screen 3 beside screen 2, and cues Q1 and Q2 each showing a
  // still picture (red, blue) on the screen given, kept up; their items.
  void twoPictureCuesOn(int nScreen1, int nScreen2, int q[2], int k[2]);
  // Cue Q1 showing a red picture, kept up, and Q2 a grey video narrower
  // than screen 2; their cues.
  void pictureThenNarrowVideo(int& q1, int& q2);
  // The screen comes to show black beside the video and the video in its
  // place.
  void expectBlackBesideVideo(const tyAud& v);
  // The frame the canvas shows at the centre of the video's rectangle.
  int shownFrame() const {
    tyVideoFrame f;
    const int k = videoItem();
    if (k < 0 || !guiCanvasShownFrame(canvas(), f)) return -1;
    const tyAud& a = aAud[k];
    return frameIndex(f, a.nDisplayLeft + a.nDisplayWidth / 2, a.nDisplayTop + a.nDisplayHeight / 2);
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
  run(200);
  // The engine hands its last frame over on its own thread: wait until the
  // shown frame stays the same for a while of real time.
  int nHeld = shownFrame(), nSame = 0;
  waitFor([&] {
    const int n = shownFrame();
    nSame = n == nHeld ? nSame + 1 : 0;
    nHeld = n;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return nSame >= 10;
  });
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

// ---- Videos of the size the screens play: 1280x720 at 25 frames a second
// with a tone, each frame one flat colour.
struct tyFlat {
  int r, g, b;
};

std::string flatVideo(const std::string& sFolder, const std::string& sName, const tyFlat& c, double fSeconds,
                      const char* sSize = "1280x720") {
  char sColour[64], sDur[32];
  std::snprintf(sColour, sizeof sColour, "color=c=0x%02x%02x%02x:s=%s:r=25:d=", c.r, c.g, c.b, sSize);
  std::snprintf(sDur, sizeof sDur, "%.2f", fSeconds);
  const std::string sPath = sFolder + sName;
  if (!videotest::runFfmpeg({"-f", "lavfi", "-i", std::string(sColour) + sDur, "-f", "lavfi", "-i",
                             std::string("sine=f=440:r=48000:d=") + sDur, "-ac", "2", "-c:v", "mpeg4", "-q:v", "2",
                             "-pix_fmt", "yuv420p", "-c:a", "pcm_s16le", sPath}))
    return "";
  return sPath;
}

// The picture's opacity as the canvas shows it over black: the shown blue
// against the source's blue.
double shownOpacity(const tyVideoFrame& f, int x, int y, int nSourceBlue) {
  if (x < 0 || y < 0 || x >= f.width || y >= f.height) return -1;
  return f.rgba[(static_cast<size_t>(y) * f.width + x) * 4 + 2] / static_cast<double>(nSourceBlue);
}

bool near(const tyVideoFrame& f, int x, int y, const tyFlat& c, int nTol = 24) {
  if (x < 0 || y < 0 || x >= f.width || y >= f.height) return false;
  const uint8_t* p = &f.rgba[(static_cast<size_t>(y) * f.width + x) * 4];
  return std::abs(p[0] - c.r) <= nTol && std::abs(p[1] - c.g) <= nTol && std::abs(p[2] - c.b) <= nTol;
}

constexpr tyFlat kGrey{120, 120, 200}, kRed{220, 40, 40}, kGreen{40, 200, 60};

// The grey video comes to fill thumbnail canvas g, drawn at its size.
bool greyVideoFillsThumbnail(int g) {
  tyVideoFrame f;
  return waitFor([&] {
    return guiCanvasShownFrame(g, f) && f.height == guiGadgetHeight(g) && near(f, f.width / 2, f.height / 2, kGrey);
  });
}

// A still picture of one colour (RRGGBB), 320x180 unless told, made by ffmpeg.
std::string flatPicture(const std::string& sFolder, const std::string& sName, const char* sColour,
                        const char* sSize = "320x180") {
  const std::string sPath = sFolder + sName;
  return videotest::runFfmpeg({"-f", "lavfi", "-i", std::string("color=c=0x") + sColour + ":s=" + sSize + ":r=25:d=1",
                               "-frames:v", "1", sPath})
             ? sPath
             : "";
}

void VideoShow::twoPictureCuesOn(int nScreen1, int nScreen2, int q[2], int k[2]) {
  gaScreens.resize(4);
  gaScreens[3] = gaScreens[2];
  gaScreens[3].nDisplayNo = 3;
  gaScreens[3].nLeft = 960;
  gnScreenCount = 3;
  for (int n = 0; n < 2; n++) {
    const std::string sFile = flatPicture(folder_, "p" + std::to_string(n) + ".png", n ? "2828DC" : "DC2828");
    ASSERT_FALSE(sFile.empty());
    q[n] = addCue("Q" + std::to_string(n + 1));
    k[n] = addVideoSub(q[n], sFile, n ? nScreen2 : nScreen1);
    aAud[k[n]].nFileFormat = 4;
    aAud[k[n]].bContinuous = true;
  }
}

void VideoShow::pictureThenNarrowVideo(int& q1, int& q2) {
  const std::string sP = flatPicture(folder_, "still.png", "DC2828");
  const std::string sV = flatVideo(folder_, "narrow.mov", kGrey, 4.0, "640x720");
  ASSERT_FALSE(sP.empty() || sV.empty());
  q1 = addVideoCue("Q1", sP);
  tyAud& p = aAud[aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex];
  p.nFileFormat = 4;
  p.bContinuous = true;
  q2 = addVideoCue("Q2", sV);
}

void VideoShow::expectBlackBesideVideo(const tyAud& v) {
  tyVideoFrame f;
  EXPECT_TRUE(waitFor([&] {
    if (!guiCanvasShownFrame(v.nCanvasNo, f)) return false;
    return near(f, 5, f.height / 2, tyFlat{0, 0, 0}, 8) &&
           near(f, v.nDisplayLeft + v.nDisplayWidth / 2, v.nDisplayTop + v.nDisplayHeight / 2, kGrey);
  }, 5)) << "black beside the video, the video in its place";
}

// The thumbnail size of both operational modes, set for a test and given
// back after it.
struct tyThumbnailSize {
  std::array<tyOperModeOptions, 2> saved = gaOperModeOptions;
  explicit tyThumbnailSize(int nSize) { set(nSize); }
  ~tyThumbnailSize() { gaOperModeOptions = saved; }
  tyThumbnailSize(const tyThumbnailSize&) = delete;
  tyThumbnailSize& operator=(const tyThumbnailSize&) = delete;
  void set(int nSize) { gaOperModeOptions[0].nMonitorSize = gaOperModeOptions[1].nMonitorSize = nSize; }
};

// What the main loop does for videos after each event.
void mainLoopVideoWork() {
  if (gbPrimeVideoReqd) checkForPrimeVideoReqd();
  if (gbMoviesToCheck) checkMoviesToBeCleared();
}

TEST_F(VideoShow, OpenedVideosArePrimedAndStartedMoviesFollowedUntilTheyStop) {
  const std::string sFile = flatVideo(folder_, "short.mov", kGrey, 1.0);
  ASSERT_FALSE(sFile.empty());
  const int q = addVideoCue("Q1", sFile);
  load();
  const int k = videoItem();
  ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_READY) << diagnosis(q);
  ASSERT_TRUE(aAud[k].bVideoPrimeReqd) << "an opened video waits to be primed";
  ASSERT_TRUE(gbPrimeVideoReqd);
  mainLoopVideoWork();
  EXPECT_FALSE(aAud[k].bVideoPrimeReqd) << "one turn of the main loop primes it";
  EXPECT_FALSE(gbPrimeVideoReqd) << "nothing else waits";
  go();
  ASSERT_TRUE(reaches(q, PLAY, 2000)) << diagnosis(q);
  EXPECT_TRUE(gbMoviesToCheck) << "a movie started on a screen is followed";
  mainLoopVideoWork();
  EXPECT_TRUE(gbMoviesToCheck) << "while it runs";
  ASSERT_TRUE(playUntil([&] { return aCue[q].nCueState == DONE; }, 5000)) << diagnosis(q);
  mainLoopVideoWork();
  EXPECT_FALSE(gbMoviesToCheck) << "and no longer once it has stopped";
}

// A sub-cue whose video sound is muted stays silent through its fades: the
// fade steps set the sound's level as for any video.
// A video's pan is kept in its sub-cue: opened again from the saved file,
// a video panned hard left plays on the left only.
TEST_F(VideoShow, AVideoPannedLeftPlaysOnTheLeftAfterTheProductionIsOpenedAgain) {
  const std::string sFile = flatVideo(folder_, "panned.mov", kGrey, 2.0);
  ASSERT_FALSE(sFile.empty());
  const int q = addVideoCue("Q1", sFile);
  aSub[aCue[q].nFirstSubIndex].fPLPan[0] = -1.0f;
  load();
  ASSERT_FLOAT_EQ(aSub[aCue[q].nFirstSubIndex].fPLPan[0], -1.0f) << "the pan is in the file";
  const int64_t qStart = go();
  ASSERT_TRUE(reaches(q, PLAY, 2000)) << diagnosis(q);
  float fPan = 0;
  xVideo_ChannelGetAttribute(static_cast<DWORD>(channel()), xVideo_ATTRIB_PAN, &fPan);
  EXPECT_NEAR(fPan, -100.0f, 0.5f) << "the video's sound takes its sub-cue's pan";
  play(900);
  const audiotest::tyWav w = heard();
  const int64_t a = qStart + showtest::framesOf(200), b = qStart + showtest::framesOf(700);
  EXPECT_GT(rms(w, 0, a, b), 0.02) << "heard on the left";
  EXPECT_LT(rms(w, 1, a, b), 0.002) << "silent on the right";
}

TEST_F(VideoShow, AMutedVideoIsSilentThroughItsFadeInAndFadeOut) {
  const std::string sFile = flatVideo(folder_, "mutedfade.mov", kGrey, 4.0);
  ASSERT_FALSE(sFile.empty());
  const int q = addVideoCue("Q1", sFile);
  const int s = aCue[q].nFirstSubIndex;
  aSub[s].nPLFadeInTime = 1000;
  aSub[s].nPLFadeOutTime = 1000;
  aSub[s].bMuteVideoAudio = true;
  load();
  const int64_t qStart = go();
  ASSERT_TRUE(reaches(q, JIX_CUE_STATE_FADING_IN, 1000)) << diagnosis(q);
  ASSERT_TRUE(playUntil([&] { return aCue[q].nCueState == DONE; }, 8000)) << diagnosis(q);
  const audiotest::tyWav w = heard();
  auto win = [&](int nFrom, int nTo) { return rms(w, 0, qStart + showtest::framesOf(nFrom), qStart + showtest::framesOf(nTo)); };
  for (const auto& [nFrom, nTo] : {std::pair{100, 900}, std::pair{1500, 2500}, std::pair{3100, 3900}})
    EXPECT_LT(win(nFrom, nTo), 0.002) << "heard between " << nFrom << " and " << nTo << " ms";
}

TEST_F(VideoShow, AFadeInAndFadeOutRaiseAndLowerThePictureAndTheSoundOverTheirTimes) {
  const std::string sFile = flatVideo(folder_, "fade.mov", kGrey, 4.0);
  ASSERT_FALSE(sFile.empty());
  const int q = addVideoCue("Q1", sFile);
  const int s = aCue[q].nFirstSubIndex;
  aSub[s].nPLFadeInTime = 1000;
  aSub[s].nPLFadeOutTime = 1000;
  load();
  const int64_t qStart = go();
  ASSERT_TRUE(reaches(q, JIX_CUE_STATE_FADING_IN, 1000)) << diagnosis(q);
  // Opacity read back at each step of the show, with the item's position.
  std::vector<std::pair<int, double>> seen;
  ASSERT_TRUE(playUntil(
      [&] {
        tyVideoFrame f;
        const int k = videoItem();
        if (guiCanvasShownFrame(canvas(), f) && channel() != 0) {
          const tyAud& a = aAud[k];
          const int nPos = static_cast<int>(xVideo_ChannelGetPosition(static_cast<DWORD>(channel()), xVideo_POS_MILISEC));
          seen.emplace_back(nPos, shownOpacity(f, a.nDisplayLeft + a.nDisplayWidth / 2,
                                               a.nDisplayTop + a.nDisplayHeight / 2, kGrey.b));
        }
        return aCue[q].nCueState == DONE;
      },
      8000))
      << diagnosis(q);
  // Rising over the first second, full in the middle, falling over the last.
  int nChecked = 0;
  for (const auto& [nPos, fAlpha] : seen) {
    if (nPos < 0 || fAlpha < 0) continue;
    double fWant = 1.0;
    if (nPos < 1000) fWant = nPos / 1000.0;
    else if (nPos > 3000) fWant = std::max(0.0, (4000 - nPos) / 1000.0);
    EXPECT_NEAR(fAlpha, fWant, 0.2) << "opacity at " << nPos << " ms";
    nChecked++;
  }
  EXPECT_GT(nChecked, 100) << "the picture was read through the video";
  // The sound follows: quiet at the start, full in the middle, quiet again
  // near the end.
  const audiotest::tyWav w = heard();
  auto win = [&](int nFrom, int nTo) { return rms(w, 0, qStart + showtest::framesOf(nFrom), qStart + showtest::framesOf(nTo)); };
  const double fFull = win(1500, 2500);
  EXPECT_GT(fFull, 0.02) << "the tone is heard at full level";
  EXPECT_LT(win(0, 200), 0.35 * fFull) << "the fade-in starts quiet";
  EXPECT_GT(win(600, 900), win(100, 300)) << "the fade-in rises";
  EXPECT_LT(win(3100, 3400), fFull * 0.95) << "the fade-out falls";
  EXPECT_LT(win(3800, 3950), 0.35 * fFull) << "the fade-out ends quiet";
}

// A video of two clips faded to sleep in its first and woken at its next
// one: the second clip plays on, and its picture and sound come in over the
// fade-in in force (the video's own, or the wake's override), as the first
// clip's do at the start.
struct tyClipWake {
  const char* sName;
  int nOverride;  // the wake's fade time, -1 none
  int nOwnFadeIn;
  int nFadeInMs;  // the fade-in expected
};
class ClipWake : public VideoShow, public ::testing::WithParamInterface<tyClipWake> {};

TEST_P(ClipWake, TheNextClipPlaysAndFadesInOverTheFadeInInForce) {
  const tyClipWake& p = GetParam();
  const std::string sFirst = flatVideo(folder_, "first.mov", kGrey, 4.0);
  const std::string sSecond = flatVideo(folder_, "second.mov", kGrey, 4.0);
  ASSERT_FALSE(sFirst.empty());
  ASSERT_FALSE(sSecond.empty());
  int q[3];
  const int k2 = videoToWakeAtItsNextClip(sFirst, sSecond, q);
  const int q1 = q[0], qRow[2] = {q[1], q[2]};
  aSub[aCue[q1].nFirstSubIndex].nPLFadeInTime = p.nOwnFadeIn;
  aSub[aCue[q[2]].nFirstSubIndex].nSFRTimeOverride = p.nOverride;
  load();
  const auto start = [&](int c) {
    playCueViaCas(c, -1, 0);
    mainThreadTurn();
  };
  start(q1);
  ASSERT_TRUE(playUntil([&] { return aCue[q1].nCueState == PLAY; }, 2000)) << diagnosis(q1);
  play(200);
  start(qRow[0]);
  ASSERT_TRUE(playUntil([&] { return aCue[q1].nCueState == JIX_CUE_STATE_HIBERNATING; }, 1500)) << diagnosis(q1);
  const int64_t qWake = frame();
  start(qRow[1]);
  // The show is driven by the second clip's sound now, and its opacity read
  // at each step with its position.
  const auto second = [&] { return static_cast<DWORD>(aAud[k2].nPlayingVideoId.load()); };
  std::vector<std::pair<int, double>> seen;
  std::vector<int> aStates;
  for (int t = 0; t < 1600; t += showtest::kStepMs) {
    showtest::awaitVideoSound(second());
    step();
    aStates.push_back(aAud[k2].nAudState);
    tyVideoFrame f;
    const tyAud& a = aAud[k2];
    if (second() && a.nCanvasNo > 0 && guiCanvasShownFrame(a.nCanvasNo, f))
      seen.emplace_back(static_cast<int>(xVideo_ChannelGetPosition(second(), xVideo_POS_MILISEC)),
                        shownOpacity(f, a.nDisplayLeft + a.nDisplayWidth / 2, a.nDisplayTop + a.nDisplayHeight / 2,
                                     kGrey.b));
  }
  ASSERT_NE(second(), 0u) << diagnosis(q1);
  EXPECT_EQ(aStates[5], JIX_CUE_STATE_FADING_IN) << "the woken clip fades in";
  EXPECT_EQ(aStates.back(), PLAY) << "its fade-in is over";
  EXPECT_GT(xVideo_ChannelGetPosition(second(), xVideo_POS_MILISEC), 1200) << "the woken clip plays on";
  int nChecked = 0;
  for (const auto& [nPos, fAlpha] : seen) {
    if (nPos < 0 || fAlpha < 0) continue;
    EXPECT_NEAR(fAlpha, std::min(1.0, nPos / static_cast<double>(p.nFadeInMs)), 0.2) << "opacity at " << nPos << " ms";
    nChecked++;
  }
  EXPECT_GT(nChecked, 40) << "the picture was read through the fade-in";
  const audiotest::tyWav w = heard();
  auto win = [&](int nFrom, int nTo) { return rms(w, 0, qWake + showtest::framesOf(nFrom), qWake + showtest::framesOf(nTo)); };
  const double fFull = win(1200, 1550);
  EXPECT_GT(fFull, 0.02) << "the second clip's tone is heard at full level";
  EXPECT_LT(win(0, 200), 0.35 * fFull) << "its fade-in starts quiet";
  EXPECT_GT(win(p.nFadeInMs * 6 / 10, p.nFadeInMs * 9 / 10), win(100, 300)) << "its fade-in rises";
}

INSTANTIATE_TEST_SUITE_P(Cases, ClipWake,
                         ::testing::Values(tyClipWake{"OverItsOwnFadeIn", -1, 1000, 1000},
                                           tyClipWake{"OverTheWakesOverride", 600, 2000, 600}),
                         [](const ::testing::TestParamInfo<tyClipWake>& i) { return std::string(i.param.sName); });

// Thumbnails resized while a video cue stands ready prime its video again
// (the options do so after placing the thumbnails anew): the thumbnail then
// still shows one picture, which fades out with the screen's, instead of a
// second copy that no fade reaches.
TEST_F(VideoShow, AVideoPrimedAgainFadesOutOnItsThumbnailAsOnItsScreen) {
  tyThumbnailSize thumbnails(1);
  const std::string sFile = flatVideo(folder_, "thumb.mov", kGrey, 3.0);
  ASSERT_FALSE(sFile.empty());
  const int q = addVideoCue("Q1", sFile);
  aSub[aCue[q].nFirstSubIndex].nPLFadeOutTime = 1000;
  load();
  ASSERT_TRUE(gbMonitorWindows) << "thumbnails of the output screens are in use";
  const int k = videoItem();
  mainLoopVideoWork();
  ASSERT_FALSE(aAud[k].bVideoPrimeReqd);
  const int nThumb = aAud[k].nMonitorCanvasNo;
  ASSERT_TRUE(guiIsGadget(nThumb)) << "the priming gave the video its thumbnail";
  // Larger thumbnails applied from the options, as their window applies them.
  thumbnails.set(3);
  positionVideoMonitorsOrWindows(1);
  reprimeReadyVideos();
  ASSERT_TRUE(aAud[k].bVideoPrimeReqd) << "a ready video is primed again";
  mainLoopVideoWork();
  ASSERT_FALSE(aAud[k].bVideoPrimeReqd);
  go();
  ASSERT_TRUE(reaches(q, PLAY, 2000)) << diagnosis(q);
  // The thumbnail's opacity at its centre against the screen's, read together
  // through the fade-out.
  int nChecked = 0, nApart = 0;
  std::string sFirstApart;
  ASSERT_TRUE(playUntil(
      [&] {
        tyVideoFrame fScreen, fThumb;
        const int ch = channel();
        if (ch == 0 || !guiCanvasShownFrame(canvas(), fScreen) || !guiCanvasShownFrame(nThumb, fThumb)) return false;
        const int nPos = static_cast<int>(xVideo_ChannelGetPosition(static_cast<DWORD>(ch), xVideo_POS_MILISEC));
        const tyAud& a = aAud[k];
        const double fOnScreen =
            shownOpacity(fScreen, a.nDisplayLeft + a.nDisplayWidth / 2, a.nDisplayTop + a.nDisplayHeight / 2, kGrey.b);
        const double fOnThumb = shownOpacity(fThumb, fThumb.width / 2, fThumb.height / 2, kGrey.b);
        if (nPos > 2300 && nPos < 2800 && fOnScreen >= 0 && fOnThumb >= 0) {
          nChecked++;
          if (std::abs(fOnThumb - fOnScreen) > 0.2 && nApart++ == 0)
            sFirstApart = "at " + std::to_string(nPos) + " ms the thumbnail shows " + std::to_string(fOnThumb) +
                          ", the screen " + std::to_string(fOnScreen);
        }
        return nPos >= 2800;
      },
      6000))
      << diagnosis(q);
  EXPECT_GT(nChecked, 5) << "the fade-out was read on both";
  EXPECT_EQ(nApart, 0) << sFirstApart;
}

// A 4:3 video on the 16:9 screen is shown pillar-boxed, on a thumbnail
// canvas of its own; thumbnails resized from the options move and size that
// canvas with them, so the primed video's thumbnail keeps the screen's
// picture in proportion (at every size the options offer).
TEST_F(VideoShow, ALetterboxedVideosThumbnailFollowsANewThumbnailSize) {
  tyThumbnailSize thumbnails(1);
  const std::string sFile = flatVideo(folder_, "narrow.mov", kGrey, 2.0, "640x480");
  ASSERT_FALSE(sFile.empty());
  addVideoCue("Q1", sFile);
  // A picture of the same shape: its thumbnail is the whole monitor canvas,
  // into which the screen's picture is drawn scaled, and stays so.
  const std::string sPicture = flatPicture(folder_, "narrow.png", "7878C8", "240x180");
  ASSERT_FALSE(sPicture.empty());
  const int qPicture = addVideoCue("Q2", sPicture);
  const int kPicture = aSub[aCue[qPicture].nFirstSubIndex].nFirstAudIndex;
  aAud[kPicture].nFileFormat = 4;
  load();
  ASSERT_TRUE(gbMonitorWindows) << "thumbnails of the output screens are in use";
  const int k = videoItem();
  mainLoopVideoWork();
  ASSERT_EQ(aAud[kPicture].nFileState, 1) << "the picture is open";
  const int nMonitorMain = getMonitorCanvasNo(0);
  ASSERT_TRUE(guiIsGadget(nMonitorMain));
  EXPECT_EQ(aAud[kPicture].nMonitorCanvasNo, nMonitorMain);
  const tyVidPicTarget& rt = grVidPicTarget[2];
  ASSERT_GT(rt.nCanvasWidth, 0);
  ASSERT_LT(aAud[k].nDisplayWidth, rt.nCanvasWidth) << "the video is narrower than its screen";
  // Where the thumbnail of the screen's rectangle lies at the thumbnails' size now.
  auto expectThumbnailInProportion = [&](const char* sWhen) {
    const tyAud& a = aAud[k];
    const int g = a.nMonitorCanvasNo;
    ASSERT_TRUE(guiIsGadget(g)) << sWhen;
    const int mw = rt.nMonitorWidth, mh = rt.nMonitorHeight, cw = rt.nCanvasWidth, ch = rt.nCanvasHeight;
    EXPECT_EQ(guiGadgetX(g), a.nDisplayLeft * mw / cw) << sWhen;
    EXPECT_EQ(guiGadgetY(g), a.nDisplayTop * mh / ch) << sWhen;
    EXPECT_EQ(guiGadgetWidth(g), a.nDisplayWidth * mw / cw) << sWhen;
    EXPECT_EQ(guiGadgetHeight(g), a.nDisplayHeight * mh / ch) << sWhen;
  };
  expectThumbnailInProportion("small thumbnails");
  for (int nSize : {3, 2}) {
    const int nHeightBefore = rt.nMonitorHeight;
    thumbnails.set(nSize);
    applyMonitorSizeChange();  // as the options' Apply does
    mainLoopVideoWork();
    ASSERT_NE(rt.nMonitorHeight, nHeightBefore) << "the thumbnails took another size";
    expectThumbnailInProportion(nSize == 3 ? "large thumbnails" : "standard thumbnails");
    EXPECT_EQ(aAud[kPicture].nMonitorCanvasNo, nMonitorMain) << "the picture keeps the whole thumbnail";
  }
}

// A pillar-boxed video playing as the thumbnails take another size goes on
// on its thumbnail canvas of the new size, which is the one shown.
TEST_F(VideoShow, APlayingLetterboxedVideosThumbnailMovesToItsNewCanvas) {
  tyThumbnailSize thumbnails(1);
  const std::string sFile = flatVideo(folder_, "narrow.mov", kGrey, 3.0, "640x480");
  ASSERT_FALSE(sFile.empty());
  const int q = addVideoCue("Q1", sFile);
  load();
  const int k = videoItem();
  mainLoopVideoWork();
  go();
  ASSERT_TRUE(reaches(q, PLAY, 2000)) << diagnosis(q);
  play(300);
  const int nOld = aAud[k].nMonitorCanvasNo;
  ASSERT_TRUE(guiIsGadget(nOld));
  ASSERT_EQ(grVidPicTarget[2].nMonitorCanvasNo, nOld) << "the video's thumbnail canvas is shown";
  thumbnails.set(3);
  applyMonitorSizeChange();  // as the options' Apply does
  const int nNew = aAud[k].nMonitorCanvasNo;
  ASSERT_NE(nNew, nOld) << "a canvas of the new size";
  EXPECT_EQ(grVidPicTarget[2].nMonitorCanvasNo, nNew) << "the new canvas is the one shown";
  EXPECT_TRUE(getVisible(nNew));
  EXPECT_FALSE(getVisible(nOld)) << "the old canvas is hidden";
  play(300);
  EXPECT_TRUE(greyVideoFillsThumbnail(nNew)) << "the video plays on on the new canvas";
}

// A playing video made smaller in its editor takes its new rectangle on its
// thumbnail as on its screen: the thumbnail canvas of that rectangle is the
// one the video plays on and the one shown.
TEST_F(VideoShow, APlayingVideoResizedInItsEditorMovesItsThumbnailToo) {
  tyThumbnailSize thumbnails(2);
  const std::string sFile = flatVideo(folder_, "resized.mov", kGrey, 3.0, "640x480");
  ASSERT_FALSE(sFile.empty());
  const int q = addVideoCue("Q1", sFile);
  load();
  const int k = videoItem();
  mainLoopVideoWork();
  go();
  ASSERT_TRUE(reaches(q, PLAY, 2000)) << diagnosis(q);
  play(300);
  const int nOld = aAud[k].nMonitorCanvasNo;
  ASSERT_TRUE(guiIsGadget(nOld));
  ASSERT_EQ(grVidPicTarget[2].nMonitorCanvasNo, nOld) << "the video's thumbnail canvas is shown";
  // Half size, as the editor's size slider sets it: the editor gives the
  // item its canvases again, then places the playing video.
  aAud[k].nSize = 250;
  assignCanvases(aAud[k].nSubIndex, k);
  adjustVideoPosAndSize3(k, 2);
  const int nNew = aAud[k].nMonitorCanvasNo;
  ASSERT_NE(nNew, nOld) << "a thumbnail canvas of the smaller rectangle";
  EXPECT_EQ(grVidPicTarget[2].nMonitorCanvasNo, nNew) << "the new thumbnail canvas is the one shown";
  EXPECT_TRUE(getVisible(nNew));
  EXPECT_FALSE(getVisible(nOld)) << "the old thumbnail canvas is hidden";
  play(300);
  EXPECT_TRUE(greyVideoFillsThumbnail(nNew)) << "the video plays on on the thumbnail of its new size";
}

// A ready video made smaller (as in its editor) after it was primed plays at its
// new size: on its screen, and on the thumbnail canvas of its new rectangle,
// which is the one shown.
TEST_F(VideoShow, APrimedVideoResizedBeforeItsGoPlaysAtItsNewSize) {
  tyThumbnailSize thumbnails(2);
  const std::string sFile = flatVideo(folder_, "primed.mov", kGrey, 3.0, "640x480");
  ASSERT_FALSE(sFile.empty());
  const int q = addVideoCue("Q1", sFile);
  load();
  const int k = videoItem();
  mainLoopVideoWork();
  ASSERT_FALSE(aAud[k].bVideoPrimeReqd) << "the video is primed";
  const int nOld = aAud[k].nMonitorCanvasNo;
  const int nOldWidth = aAud[k].nDisplayWidth;
  aAud[k].nSize = 250;
  assignCanvases(aAud[k].nSubIndex, k);  // as the editor's size slider does
  ASSERT_LT(aAud[k].nDisplayWidth, nOldWidth);
  const int nNew = aAud[k].nMonitorCanvasNo;
  ASSERT_NE(nNew, nOld) << "a thumbnail canvas of the smaller rectangle";
  mainLoopVideoWork();
  go();
  ASSERT_TRUE(reaches(q, PLAY, 2000)) << diagnosis(q);
  play(400);
  const tyAud& a = aAud[k];
  tyVideoFrame f;
  EXPECT_TRUE(waitFor([&] {
    return guiCanvasShownFrame(canvas(), f) && near(f, a.nDisplayLeft + a.nDisplayWidth / 2, a.nDisplayTop + a.nDisplayHeight / 2, kGrey) &&
           near(f, a.nDisplayLeft - 4, a.nDisplayTop + a.nDisplayHeight / 2, tyFlat{0, 0, 0}, 8);
  })) << "the screen shows the video in its smaller rectangle";
  EXPECT_EQ(grVidPicTarget[2].nMonitorCanvasNo, nNew) << "the new thumbnail canvas is the one shown";
  EXPECT_TRUE(greyVideoFillsThumbnail(nNew)) << "the thumbnail of the new size shows the video";
}

// Thumbnails switched on in the options (from the size None) come at the
// Apply, with the ready video's thumbnail primed; switched off again while
// the video plays they go, and the video plays on on its screen.
TEST_F(VideoShow, ThumbnailsSwitchedOnAndOffInTheOptionsComeAndGoAtOnce) {
  tyThumbnailSize thumbnails(0);
  const std::string sFile = flatVideo(folder_, "thumbs.mov", kGrey, 3.0);
  ASSERT_FALSE(sFile.empty());
  const int q = addVideoCue("Q1", sFile);
  load();
  const int k = videoItem();
  mainLoopVideoWork();
  ASSERT_FALSE(gbMonitorWindows) << "no thumbnails at the size None";
  ASSERT_FALSE(guiIsWindow(WMO_FIRST));

  thumbnails.set(2);
  applyMonitorSizeChange();
  mainLoopVideoWork();
  EXPECT_TRUE(gbMonitorWindows) << "thumbnails are shown once switched on";
  EXPECT_TRUE(guiIsWindow(WMO_FIRST)) << "screen 2 has its thumbnail window";
  EXPECT_EQ(grVidPicTarget[2].nMonitorHeight, monitorHeightForSize(2));
  const int nThumb = aAud[k].nMonitorCanvasNo;
  EXPECT_TRUE(guiIsGadget(nThumb)) << "the video has its thumbnail canvas";
  EXPECT_GT(aAud[k].nMonitorWindowId, 0) << "the ready video was primed with its thumbnail";
  go();
  ASSERT_TRUE(reaches(q, PLAY, 2000)) << diagnosis(q);
  play(400);
  tyVideoFrame f;
  EXPECT_TRUE(waitFor([&] { return guiCanvasShownFrame(nThumb, f); })) << "the thumbnail shows the video";

  thumbnails.set(0);
  applyMonitorSizeChange();
  mainLoopVideoWork();
  EXPECT_FALSE(gbMonitorWindows) << "thumbnails go once switched off";
  EXPECT_FALSE(guiIsWindow(WMO_FIRST));
  EXPECT_EQ(grVidPicTarget[2].nMonitorHeight, 0);
  EXPECT_EQ(grVidPicTarget[2].nMonitorCanvasNo, 0);
  EXPECT_EQ(aAud[k].nMonitorCanvasNo, 0);
  play(400);
  EXPECT_EQ(aCue[q].nCueState, PLAY) << "the video plays on";
  const tyAud& a = aAud[k];
  EXPECT_TRUE(waitFor([&] {
    tyVideoFrame fScreen;
    return guiCanvasShownFrame(canvas(), fScreen) &&
           near(fScreen, a.nDisplayLeft + a.nDisplayWidth / 2, a.nDisplayTop + a.nDisplayHeight / 2, kGrey);
  })) << "the screen still shows the video";
}

TEST_F(VideoShow, TwoVideosOfATimeLineJoinWithoutAGap) {
  const std::string sA = flatVideo(folder_, "clipA.mov", kRed, 2.0), sB = flatVideo(folder_, "clipB.mov", kGreen, 2.0);
  ASSERT_FALSE(sA.empty());
  ASSERT_FALSE(sB.empty());
  const int q = addVideoCue("Q1", sA);
  const int s = aCue[q].nFirstSubIndex;
  tyItemSpec spec;
  spec.sFile = sB;
  const int kB = addItem(s, spec);
  aAud[kB].nFileFormat = 3;
  const int kA = aSub[s].nFirstAudIndex;
  aAud[kA].nTransType = 1;  // a cross-fade into the next clip
  aAud[kA].nTransTime = 400;
  load();
  ASSERT_GE(aAud[kA].nGaplessSeqPtr, 0) << "the two clips make a gapless sequence";
  go();
  ASSERT_TRUE(reaches(q, PLAY, 1000)) << diagnosis(q);
  const int chA = aAud[kA].nMainVideoId, chB = aAud[kB].nMainVideoId;
  ASSERT_NE(chA, 0);
  ASSERT_NE(chB, 0) << "the next clip is opened with the first, on the same time line";
  EXPECT_EQ(aAud[kA].nTimeLineId, aAud[kB].nTimeLineId);
  EXPECT_EQ(xVideo_ChannelGetState(static_cast<DWORD>(chA)), xVideo_STATE_PLAYING);
  EXPECT_EQ(xVideo_ChannelGetState(static_cast<DWORD>(chB)), xVideo_STATE_PAUSED) << "the next clip waits, paused";
  // Through the join the screen always shows a clip; the second starts from
  // its first frame as the first one's transition begins.
  const int nCanvas = aAud[kA].nCanvasNo;
  int nBlackSteps = 0, nSawB = 0;
  bool bSawA = false;
  std::string sBlack;
  double fBStartPos = -1;
  int64_t qBStarted = -1, qTransition = -1;
  auto keptUp = [](int ch) {
    if (ch == 0 || xVideo_ChannelGetState(static_cast<DWORD>(ch)) != xVideo_STATE_PLAYING) return true;
    const DWORD c = static_cast<DWORD>(ch);
    const double fLeft = xVideo_ChannelGetLength(c, xVideo_POS_MILISEC) - xVideo_ChannelGetPosition(c, xVideo_POS_MILISEC);
    if (JIX_Video_SoundWaitsForPicture(c)) return false;
    return JIX_Video_BufferedAudioMs(c) >= 30 || JIX_Video_BufferedAudioMs(c) >= fLeft - 1;
  };
  ASSERT_TRUE(runUntil(
      [&] {
        // Each step is rendered once both clips' decoders have sound for it.
        waitFor([&] { return keptUp(aAud[kA].nMainVideoId) && keptUp(aAud[kB].nMainVideoId); });
        if (qTransition < 0 && aAud[kA].nAudState == JIX_CUE_STATE_TRANS_FADING_OUT) qTransition = frame();
        const DWORD b = static_cast<DWORD>(aAud[kB].nMainVideoId);
        if (qBStarted < 0 && b && xVideo_ChannelGetState(b) == xVideo_STATE_PLAYING) {
          qBStarted = frame();
          fBStartPos = xVideo_ChannelGetPosition(b, xVideo_POS_MILISEC);
        }
        tyVideoFrame f;
        if (aCue[q].nCueState == PLAY && guiCanvasShownFrame(nCanvas, f)) {
          const tyAud& a = aAud[kA];
          const int x = a.nDisplayLeft + a.nDisplayWidth / 2, y = a.nDisplayTop + a.nDisplayHeight / 2;
          const uint8_t* p = &f.rgba[(static_cast<size_t>(y) * f.width + x) * 4];
          if (near(f, x, y, kRed)) bSawA = true;
          if (bSawA && p[0] + p[1] + p[2] < 60) {
            nBlackSteps++;
            sBlack += " [" + std::to_string(frame() / 48) + "ms A" + std::to_string(aAud[kA].nAudState) + " B" +
                      std::to_string(aAud[kB].nAudState) + " " + std::to_string(p[0]) + "," + std::to_string(p[1]) + "]";
          }
          if (near(f, x, y, kGreen)) nSawB++;
        }
        return aCue[q].nCueState == DONE;
      },
      8000))
      << diagnosis(q);
  EXPECT_EQ(nBlackSteps, 0) << "no black between the clips:" << sBlack << " transition at " << qTransition / 48;
  EXPECT_GT(nSawB, 20) << "the second clip is seen";
  ASSERT_GE(qTransition, 0);
  ASSERT_GE(qBStarted, 0);
  EXPECT_LE(std::abs(qBStarted - qTransition), showtest::framesOf(2 * showtest::kStepMs))
      << "the second clip runs as the transition begins";
  EXPECT_LT(fBStartPos, 2 * kFrameMs) << "from its first frame";
  // The sound goes on through the join too.
  const audiotest::tyWav w = heard();
  const int64_t qJoin = qTransition;
  EXPECT_GT(rms(w, 0, qJoin - showtest::framesOf(1000), qJoin - showtest::framesOf(500)), 0.02) << "the first clip is heard";
  EXPECT_GT(rms(w, 0, qJoin + showtest::framesOf(600), qJoin + showtest::framesOf(1100)), 0.02) << "the second clip is heard";
}

TEST(XVideoSyncNames, NamedByTheKitsListElseByNumber) {
  const std::pair<uint32_t, const char*> kCases[] = {
      {1, "xVideo_SYNC_END"}, {6, "xVideo_SYNC_VIDEO_SIZE_CHANGED"}, {10, "xVideo_SYNC_SLIDE"}, {0, "0"}, {11, "11"}};
  for (const auto& [n, sWant] : kCases) EXPECT_EQ(decodeXVideoSync(n), sWant) << n;
}

// The open's log names the flags wholly set, in the kit's order; the
// two-bit mix flag only with both its bits, and stray bits not at all.
TEST(XVideoCreateFlagNames, WholeFlagsInTheKitsOrderAndNothingForStrayBits) {
  const std::pair<uint32_t, const char*> kCases[] = {
      {0, "0"},
      {0x80000000u, "xVideo_UNICODE"},
      {0xE0000000u, "xVideo_UNICODE|xVideo_STREAM_MIX"},
      {0x60000000u, "xVideo_STREAM_MIX"},
      {0x20000000u, ""},
      {0x800C0000u, "xVideo_UNICODE|xVideo_STREAM_AUTOFREE|xVideo_NOAUDIO_PROC"},
      {0x00000001u, ""}};
  for (const auto& [n, sWant] : kCases) EXPECT_EQ(decodeXVideoStreamCreateFlags(n), sWant) << std::hex << n;
}

// The Go on a video cue holds the cue list as it starts the video, which
// asks the control thread to suspend and waits for it. The control thread may
// be waiting for that cue list to make its pass: the start lets the cue list
// go while it waits, so the Go takes a control pass, not the wait's four
// seconds.
TEST_F(VideoShow, AGoOnAVideoDoesNotWaitOutAControlThreadThatWaitsForTheCueList) {
  const std::string sFile = flatVideo(folder_, "go.mov", kGrey, 2.0);
  ASSERT_FALSE(sFile.empty());
  const int q = addVideoCue("Q1", sFile);
  load();
  bool bControlWaits = false;
  gfnPlayVideo = [&](int, int) {
    bControlWaits = waitFor([] { return gnCueListWaiters.load() > 0; }, 10);
  };
  createOrResumeAThread(JIX_THREAD_CONTROL);
  const auto tGo = std::chrono::steady_clock::now();
  go();
  const double fGoSecs = std::chrono::duration<double>(std::chrono::steady_clock::now() - tGo).count();
  gfnPlayVideo = nullptr;
  waitForAThreadToStop(JIX_THREAD_CONTROL, 2000, true);
  EXPECT_TRUE(bControlWaits) << "the control thread came to wait for the cue list";
  EXPECT_LT(fGoSecs, 2.0) << "the Go waited for the control thread's suspension";
  EXPECT_TRUE(reaches(q, PLAY, 1000)) << diagnosis(q);
}

// A video still buffering is not started at its Go; the control pass starts
// it once it is ready.
TEST_F(VideoShow, AVideoStillBufferingStartsOnceItIsReady) {
  const std::string sFile = flatVideo(folder_, "buffer.mov", kGrey, 2.0);
  ASSERT_FALSE(sFile.empty());
  const int q = addVideoCue("Q1", sFile);
  load();
  const int k = videoItem();
  aAud[k].nAudState = JIX_CUE_STATE_BUFFERING;
  {
    CueListLock lock(1);
    EXPECT_EQ(playVideo(k, 2, 0, -1, 0), 0);
  }
  EXPECT_EQ(gnVideoAudToPlayWhenReady, k);
  play(100);
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_BUFFERING) << "not while it buffers";
  aAud[k].nAudState = JIX_CUE_STATE_READY;  // its file is in
  EXPECT_TRUE(playUntil([&] { return aAud[k].nAudState == PLAY; }, 1000)) << diagnosis(q);
  EXPECT_EQ(gnVideoAudToPlayWhenReady, -1);
}

// A start from the editor's preview (target 1) at the editor's position
// begins where the editor's progress slider stands.
TEST_F(VideoShow, AnEditorPreviewStartsWhereTheEditorsSliderStands) {
  const std::string sFile = flatVideo(folder_, "preview.mov", kGrey, 4.0);
  ASSERT_FALSE(sFile.empty());
  const int q = addVideoCue("Q1", sFile);
  load();
  const int k = videoItem();
  // The editor's progress slider, as its panel builds it.
  constexpr int kEditorWindow = 59;
  for (int n : {8, 20, 29, 36, 37, 43}) ASSERT_TRUE(guiLoadFont(n, jixtest::testFontFamily(), 9, 0));
  ASSERT_TRUE(guiOpenWindow(kEditorWindow, 0, 0, 400, 60, "Editor", GUI_WINDOW_INVISIBLE));
  const int nContainer = jixContainerGadget(0, 0, 400, 60, 0, "cntProgress");
  jixCloseGadgetList();
  gWQA.sldProgress = Sld_New("QA_Progress", nContainer, 0, 10, 10, 300, 20, JIX_ST_PROGRESS, 0, 4000, 1200,
                             JIX_SLD_NO_BASE, 1, 0, 0, "", "");
  {
    CueListLock lock(1);
    EXPECT_EQ(playVideo(k, 1, 0, -1, 1), 1);
  }
  const int ch = aAud[k].nPlayingVideoId;
  const double fPos = ch ? xVideo_ChannelGetPosition(static_cast<DWORD>(ch), xVideo_POS_MILISEC) : -1;
  Sld_Release(gWQA.sldProgress);
  gWQA.sldProgress = -1;
  guiCloseWindow(kEditorWindow);
  ASSERT_NE(ch, 0) << diagnosis(q);
  EXPECT_NEAR(fPos, 1200 + aAud[k].nAbsMin, kFrameMs) << "where the slider stands";
}

TEST_F(VideoShow, OnlyOneGaplessSequenceIsOpenAtATime) {
  const std::string sA = flatVideo(folder_, "a.mov", kRed, 1.0), sB = flatVideo(folder_, "b.mov", kGreen, 1.0);
  ASSERT_FALSE(sA.empty());
  ASSERT_FALSE(sB.empty());
  int kFirst[2] = {0, 0};
  for (int n = 0; n < 2; n++) {
    const int q = addVideoCue(n == 0 ? "Q1" : "Q2", sA);
    const int s = aCue[q].nFirstSubIndex;
    tyItemSpec spec;
    spec.sFile = sB;
    aAud[addItem(s, spec)].nFileFormat = 3;
    kFirst[n] = aSub[s].nFirstAudIndex;
    aAud[kFirst[n]].nTransType = 1;
    aAud[kFirst[n]].nTransTime = 200;
  }
  load();
  const int r0 = aAud[kFirst[0]].nGaplessSeqPtr, r1 = aAud[kFirst[1]].nGaplessSeqPtr;
  ASSERT_GE(r0, 0);
  ASSERT_GE(r1, 0);
  ASSERT_NE(r0, r1);
  gnMMediaGaplessSeqPtr = -1;
  EXPECT_EQ(checkOKToOpenGaplessVideo(-1), 1) << "no item";
  EXPECT_EQ(checkOKToOpenGaplessVideo(kFirst[0]), 1) << "the first sequence takes the place";
  EXPECT_EQ(gnMMediaGaplessSeqPtr, r0);
  EXPECT_EQ(checkOKToOpenGaplessVideo(kFirst[0]), 1) << "its own items are let in";
  EXPECT_EQ(checkOKToOpenGaplessVideo(kFirst[1]), 0) << "another sequence is refused";
  EXPECT_EQ(gnMMediaGaplessSeqPtr, r0) << "and changes nothing";
}

// A level the operator set on a ready video's panel fader is the level it
// starts at, whether it plays alone or leads a gapless sequence: heard on
// the rendered file at that level, not at its stored one.
class VideoPanelLevel : public VideoShow {
protected:
  void startsAtThePanelsLevel(bool bGapless) {
    const std::string sA = flatVideo(folder_, "lvlA.mov", kRed, 2.0), sB = flatVideo(folder_, "lvlB.mov", kGreen, 2.0);
    ASSERT_FALSE(sA.empty());
    ASSERT_FALSE(sB.empty());
    const int q = addVideoCue("Q1", sA);
    const int s = aCue[q].nFirstSubIndex;
    const int k = aSub[s].nFirstAudIndex;
    if (bGapless) {
      tyItemSpec spec;
      spec.sFile = sB;
      aAud[addItem(s, spec)].nFileFormat = 3;
      aAud[k].nTransType = 1;
      aAud[k].nTransTime = 200;
    }
    load();
    ASSERT_EQ(aAud[k].nGaplessSeqPtr >= 0, bGapless);
    ASSERT_GT(aAud[k].fBaseLevel[0], 0.5f) << "stored well above a quarter";
    // What the panel's level fader leaves on a ready item moved to a quarter.
    tyAud& a = aAud[k];
    a.bLevelAdjusted[0] = true;
    a.fPnlLevel[0] = a.fPanelLevel[0] = a.fBVLevel[0] = a.fCurrLevel[0] = 0.25f;
    const int64_t qStart = go();
    ASSERT_TRUE(reaches(q, PLAY, 1000)) << diagnosis(q);
    play(700);
    float fVol = -1;
    xVideo_ChannelGetAttribute(static_cast<DWORD>(aAud[k].nPlayingVideoId), xVideo_ATTRIB_VOL, &fVol);
    EXPECT_NEAR(fVol, 25.0f, 0.5f) << "the channel's volume";
    // The fixture's tone (amplitude 1/8) is heard at full level with a root
    // mean square of 0.0625 on each channel of the centred pair.
    const audiotest::tyWav w = heard();
    EXPECT_NEAR(rms(w, 0, qStart + showtest::framesOf(300), qStart + showtest::framesOf(600)), 0.25 * 0.0625, 0.004)
        << "heard at the panel's level";
    EXPECT_NEAR(aAud[k].fCurrLevel[0], 0.25f, 1e-4f) << "the level its panel shows";
  }
};

TEST_F(VideoPanelLevel, AVideoAloneStartsAtThePanelsLevel) { startsAtThePanelsLevel(false); }
TEST_F(VideoPanelLevel, AVideoLeadingAGaplessSequenceStartsAtThePanelsLevel) { startsAtThePanelsLevel(true); }

// A video opens fully opaque, and the first opacity asked of it, whatever
// its value, reaches the picture: 100 of the 255 steps shows it at 39 %.
TEST_F(VideoShow, TheFirstOpacityAskedOfAPlayingVideoIsShown) {
  const std::string sFile = flatVideo(folder_, "opacity.mov", kGrey, 2.0);
  ASSERT_FALSE(sFile.empty());
  addVideoCue("Q1", sFile);
  load();
  const int k = videoItem();
  const int q = aAud[k].nCueIndex;
  go();
  ASSERT_TRUE(reaches(q, PLAY, 1000)) << diagnosis(q);
  const auto shown = [&] {
    tyVideoFrame f;
    const tyAud& a = aAud[k];
    return guiCanvasShownFrame(canvas(), f)
               ? shownOpacity(f, a.nDisplayLeft + a.nDisplayWidth / 2, a.nDisplayTop + a.nDisplayHeight / 2, kGrey.b)
               : -1.0;
  };
  play(200);
  EXPECT_TRUE(waitFor([&] { return std::abs(shown() - 1.0) < 0.1; })) << "fully opaque at its start: " << shown();
  setAlphaBlend(k, 100);
  play(200);
  EXPECT_TRUE(waitFor([&] { return std::abs(shown() - 100.0 / 255.0) < 0.1; }, 5)) << "shown at " << shown();
}

// A video without a sound stream, as a screen recorder writes one, has no
// sound to keep its time by: it runs by the real clock, as the program's
// steps do here, shows its frames at their times and ends its cue with
// nothing heard.
TEST_F(VideoShow, AVideoWithoutSoundShowsItsFramesByTheRealClockAndEnds) {
  const std::string sFile = copied("silent.mkv", "silent.mov");
  ASSERT_FALSE(sFile.empty());
  const int q = addVideoCue("Q1", sFile);
  load();
  ASSERT_EQ(aAud[videoItem()].nAudState, JIX_CUE_STATE_READY) << aAud[videoItem()].sErrorMsg;
  EXPECT_EQ(aAud[videoItem()].nFileDuration, 2000);
  const auto realStep = [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(showtest::kStepMs));
    step();
  };
  go();
  const auto t0 = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - t0 < std::chrono::milliseconds(800)) realStep();
  ASSERT_EQ(aCue[q].nCueState, PLAY) << diagnosis(q);
  expectFrameOfPosition("playing");
  EXPECT_GT(shownFrame(), 0) << "its frames move on";
  while (aCue[q].nCueState != DONE && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(15)) realStep();
  ASSERT_EQ(aCue[q].nCueState, DONE) << diagnosis(q);
  EXPECT_TRUE(waitFor([&] { return canvasBlack(); })) << "the screen is cleared when its video ends";
  const audiotest::tyWav w = heard();
  EXPECT_EQ(rms(w, 0, 0, w.frames()), 0.0);
}

// ---- Bad media: the video's error is given, its screen stays black, and
// the rest of its cue plays.
struct tyBadCase {
  const char* sName;
  const char* sFixture;  // "" for a file that does not exist
};
void PrintTo(const tyBadCase& c, std::ostream* os) { *os << c.sName; }

class BadVideoShow : public VideoShow, public ::testing::WithParamInterface<tyBadCase> {};

TEST_P(BadVideoShow, AVideoThatCannotOpenGivesItsErrorLeavesItsScreenBlackAndTheCuePlaysOn) {
  const bool bMissing = !GetParam().sFixture[0];
  std::string sFile = bMissing ? folder_ + "gone.mov" : copied(GetParam().sFixture, "bad.mov");
  ASSERT_FALSE(sFile.empty());
  const int q = addVideoCue("Q1", sFile);
  tyItemSpec tone;
  tone.sFile = constTone("tone.wav", showtest::framesOf(1500), 0.25f);
  const int nAudioSub = addAudioSub(q, tone);
  load();
  const int k = videoItem();
  const std::string sWant = bMissing ? "File not found: " + sFile : "File open failure";
  if (aAud[k].nAudState != JIX_CUE_STATE_NOT_LOADED) {
    EXPECT_EQ(aAud[k].nAudState, ERR) << "an opened cue shows its video's error";
    EXPECT_EQ(aAud[k].sErrorMsg, sWant);
  }
  const int64_t qStart = go();
  run(600);
  EXPECT_EQ(aAud[k].sErrorMsg, sWant) << "the video's error is given";
  EXPECT_TRUE(aAud[k].nAudState == ERR || aAud[k].nAudState == DONE) << aAud[k].nAudState;
  EXPECT_EQ(aAud[k].nPlayingVideoId, 0);
  EXPECT_TRUE(aSub[nAudioSub].nSubState >= JIX_CUE_STATE_FIRST_ACTIVE &&
              aSub[nAudioSub].nSubState <= JIX_CUE_STATE_LAST_ACTIVE)
      << "the audio sub-cue plays: state " << aSub[nAudioSub].nSubState << "; " << diagnosis(q);
  tyVideoFrame f;
  ASSERT_TRUE(guiCanvasShownFrame(grVidPicTarget[2].nMainCanvasNo, f)) << "the screen's canvas exists";
  const uint8_t* p = &f.rgba[(static_cast<size_t>(f.height / 2) * f.width + f.width / 2) * 4];
  EXPECT_LT(p[0] + p[1] + p[2], 30) << "the screen stays black";
  EXPECT_NE(aCue[q].nCueState, ERR) << "the cue plays on";
  run(1200);
  const audiotest::tyWav w = heard();
  EXPECT_GT(rms(w, 0, qStart + showtest::framesOf(200), qStart + showtest::framesOf(500)), 0.1)
      << "the cue's audio is heard";
}

INSTANTIATE_TEST_SUITE_P(Files, BadVideoShow,
                         ::testing::Values(tyBadCase{"Missing", ""}, tyBadCase{"Truncated", "cut.mkv"},
                                           tyBadCase{"NotAVideo", "notes.txt"},
                                           tyBadCase{"SoundWithACoverPictureOnly", "cover.m4a"}),
                         [](const ::testing::TestParamInfo<tyBadCase>& i) { return std::string(i.param.sName); });

}  // namespace


namespace {

// The centre of a canvas shows the colour (0xBBGGRR), give or take the
// rounding of the picture's conversion.
bool centreShows(int nCanvas, int nColour) {
  if (!guiStartDrawingCanvas(nCanvas)) return false;
  const int c = guiPoint(guiGadgetWidth(nCanvas) / 2, guiGadgetHeight(nCanvas) / 2);
  guiStopDrawing();
  for (int nShift : {0, 8, 16})
    if (std::abs(((c >> nShift) & 0xFF) - ((nColour >> nShift) & 0xFF)) > 8) return false;
  return true;
}

// Q1 plays a list of two items, A then B, on screen 2; Q2, started 800 ms
// later, shows C on the same screen. The new cue keeps the screen: Q1 ends
// with A, whose screen it took, and B never starts to take the screen back.
class HandOver : public VideoShow, public ::testing::WithParamInterface<int> {
protected:
  void addCues(const std::string& sA, const std::string& sB, const std::string& sC, int nFileFormat) {
    q1 = addVideoCue("Q1", sA);
    const int s1 = aCue[q1].nFirstSubIndex;
    kA = aSub[s1].nFirstAudIndex;
    tyItemSpec spec;
    spec.sFile = sB;
    kB = addItem(s1, spec);
    q2 = addVideoCue("Q2", sC);
    kC = aSub[aCue[q2].nFirstSubIndex].nFirstAudIndex;
    for (int k : {kA, kB, kC}) aAud[k].nFileFormat = nFileFormat;
  }
  // The two Go's, then nWatchMs of the show, noting whether B started.
  void takeOver(int nWatchMs) {
    load();
    go();
    ASSERT_TRUE(reaches(q1, PLAY, 1000)) << diagnosis(q1);
    play(800);
    go();
    ASSERT_TRUE(reaches(q2, PLAY, 1000)) << diagnosis(q2);
    for (int t = 0; t < nWatchMs; t += showtest::kStepMs) {
      play(showtest::kStepMs);
      if (isActiveState(aAud[kB].nAudState)) bBStarted = true;
    }
    EXPECT_FALSE(bBStarted) << "the list's next item started";
    EXPECT_EQ(aCue[q1].nCueState, DONE);
    EXPECT_EQ(aAud[kC].nAudState, PLAY);
    EXPECT_EQ(grVidPicTarget[2].nPrimaryAudPtr, kC);
  }
  int q1 = -1, q2 = -1, kA = -1, kB = -1, kC = -1;
  bool bBStarted = false;
};

// A video takes the screen from the list's first clip, which stops at once
// or fades out over its fade-out time.
class VideoHandOver : public HandOver {};

TEST_P(VideoHandOver, AVideoThatTakesTheScreenFromAListKeepsIt) {
  const std::string sA = flatVideo(folder_, "listA.mov", kRed, 3.0), sB = flatVideo(folder_, "listB.mov", kGreen, 3.0),
                    sC = flatVideo(folder_, "other.mov", kGrey, 3.0);
  ASSERT_FALSE(sA.empty() || sB.empty() || sC.empty());
  addCues(sA, sB, sC, 3);
  aAud[kA].nFadeOutTime = GetParam();
  ASSERT_NO_FATAL_FAILURE(takeOver(1200));
  tyVideoFrame f;
  const tyAud& c = aAud[kC];
  ASSERT_TRUE(guiCanvasShownFrame(c.nCanvasNo, f));
  EXPECT_TRUE(near(f, c.nDisplayLeft + c.nDisplayWidth / 2, c.nDisplayTop + c.nDisplayHeight / 2, kGrey))
      << "the screen shows the new video";
}

INSTANTIATE_TEST_SUITE_P(StopOrFade, VideoHandOver, ::testing::Values(0, 400));

// A picture takes the screen from a slide show's first picture, at once or
// fading in over it (the old picture then ends after the cross-fade); the
// slide show's pictures would each stay 3 s.
class PictureHandOver : public HandOver {};

TEST_P(PictureHandOver, APictureThatTakesTheScreenFromASlideShowEndsIt) {
  const std::string sA = flatPicture(folder_, "showA.png", "DC2828"), sB = flatPicture(folder_, "showB.png", "28C83C"),
                    sC = flatPicture(folder_, "other.png", "7878C8");
  ASSERT_FALSE(sA.empty() || sB.empty() || sC.empty());
  addCues(sA, sB, sC, 4);
  for (int k : {kA, kB, kC}) aAud[k].bContinuous = false, aAud[k].nEndAt = 3000;
  aAud[kC].nEndAt = 6000;
  aSub[aCue[q2].nFirstSubIndex].nPLFadeInTime = GetParam();
  ASSERT_NO_FATAL_FAILURE(takeOver(3000));
  EXPECT_TRUE(centreShows(aAud[kC].nCanvasNo, 0xC87878)) << "the screen shows the new picture";
}

INSTANTIATE_TEST_SUITE_P(CutOrFade, PictureHandOver, ::testing::Values(0, 300));

// A video that takes the screen while a picture still fades in there ends
// that fade: the picture beside the narrower video comes up no further, and
// the picture's cue ends with its short fade-out rather than once the
// fade-in it was given would have run out.
TEST_F(VideoShow, AVideoTakingTheScreenEndsThePictureFadeRunningThere) {
  int q1 = 0, q2 = 0;
  ASSERT_NO_FATAL_FAILURE(pictureThenNarrowVideo(q1, q2));
  aSub[aCue[q1].nFirstSubIndex].nPLFadeInTime = 4000;
  const int kV = aSub[aCue[q2].nFirstSubIndex].nFirstAudIndex;
  load();
  go();
  ASSERT_TRUE(reaches(q1, JIX_CUE_STATE_FADING_IN, 1000)) << diagnosis(q1);
  play(500);
  ASSERT_NE(grVidPicTarget[2].nBlendToImageNo, 0) << "the picture fades in";
  go();
  ASSERT_TRUE(reaches(q2, PLAY, 1000)) << diagnosis(q2);
  EXPECT_TRUE(waitFor([] { return grVidPicTarget[2].nBlendToImageNo == 0 && !gbBlenderBusy; }, 5))
      << "the picture's fade runs on under the video";
  EXPECT_TRUE(playUntil([&] { return aCue[q1].nCueState == DONE; }, 1000))
      << "the picture's cue ends; state " << aCue[q1].nCueState;
  const tyAud& v = aAud[kV];
  ASSERT_GT(v.nDisplayLeft, 10) << "the video leaves the screen's sides to the picture";
  expectBlackBesideVideo(v);
}

// A video cue started while an earlier cue's picture stays on screen is
// heard whole: each step of the show waits for the video's sound, not only
// for the first video or picture item of the show.
TEST_F(VideoShow, AVideoStartedBesideAPictureIsHeardWithoutAGap) {
  int q1 = 0, q2 = 0;
  ASSERT_NO_FATAL_FAILURE(pictureThenNarrowVideo(q1, q2));
  load();
  go();
  ASSERT_TRUE(reaches(q1, PLAY, 1000)) << diagnosis(q1);
  play(500);
  const int64_t qStart = go();
  ASSERT_TRUE(reaches(q2, PLAY, 1000)) << diagnosis(q2);
  play(1000);
  const audiotest::tyWav w = heard();
  for (int t = 200; t < 900; t += 50)
    EXPECT_GT(rms(w, 0, qStart + showtest::framesOf(t), qStart + showtest::framesOf(t + 50)), 0.02)
        << "the video's tone is heard " << t << " ms after its Go";
}

// A picture with a fade-out handed to a narrower video fades to black
// beside it over that fade-out, rather than staying whole until its item
// ends and then cutting to black; the video plays on in its place.
TEST_F(VideoShow, APictureHandedToAVideoFadesOutBesideIt) {
  int q1 = 0, q2 = 0;
  ASSERT_NO_FATAL_FAILURE(pictureThenNarrowVideo(q1, q2));
  aSub[aCue[q1].nFirstSubIndex].nPLFadeOutTime = 1500;
  const tyAud& v = aAud[aSub[aCue[q2].nFirstSubIndex].nFirstAudIndex];
  load();
  go();
  ASSERT_TRUE(reaches(q1, PLAY, 1000)) << diagnosis(q1);
  play(500);
  go();
  ASSERT_TRUE(reaches(q2, PLAY, 1000)) << diagnosis(q2);
  ASSERT_GT(v.nDisplayLeft, 10) << "the video leaves the screen's sides to the picture";
  // The red beside the video, -1 while no frame is shown.
  auto sideRed = [&] {
    tyVideoFrame f;
    if (!guiCanvasShownFrame(v.nCanvasNo, f)) return -1;
    return static_cast<int>(f.rgba[(static_cast<size_t>(f.height / 2) * f.width + 5) * 4]);
  };
  // Half way through the fade-out by the show's clock, the blender draws
  // the picture half faded (the clock stands while it does).
  play(750);
  int nLast = -1;
  EXPECT_TRUE(waitFor([&] {
    nLast = sideRed();
    return nLast > 60 && nLast < 160;
  }, 5)) << "the picture beside the video is seen half way to black; red " << nLast;
  play(800);
  EXPECT_TRUE(waitFor([] { return grVidPicTarget[2].nBlendToImageNo == 0; }, 5)) << "the fade-out is drawn";
  EXPECT_TRUE(playUntil([&] { return aCue[q1].nCueState == DONE; }, 1000))
      << "the picture's cue ends with its fade; state " << aCue[q1].nCueState;
  EXPECT_EQ(grVidPicTarget[2].nPrimaryAudPtr, aSub[aCue[q2].nFirstSubIndex].nFirstAudIndex) << "the video holds the screen";
  expectBlackBesideVideo(v);
}

// A memo on a screen is handed over to a video that takes the screen: the
// memo's text goes and its cue ends, as it does for a picture.
TEST_F(VideoShow, AMemoOnAScreenGivesWayToAVideo) {
  const std::string sV = flatVideo(folder_, "after-memo.mov", kGrey, 4.0, "1280x720");
  ASSERT_FALSE(sV.empty());
  const int q1 = addCue("Q1");
  const int j = addSub(q1, "E");
  aSub[j].nMemoScreen = 2;
  aSub[j].sMemoRTFText = R"({\rtf1 Stand by\par})";
  const int q2 = addVideoCue("Q2", sV);
  load();
  go();
  ASSERT_TRUE(reaches(q1, PLAY, 1000)) << diagnosis(q1);
  ASSERT_FALSE(aVideo.empty());
  ASSERT_TRUE(getVisible(aVideo[0].rtfMemoGadget)) << "the memo shows on its screen";
  play(500);
  go();
  ASSERT_TRUE(reaches(q2, PLAY, 1000)) << diagnosis(q2);
  EXPECT_FALSE(getVisible(aVideo[0].rtfMemoGadget)) << "the memo's text leaves the video's screen";
  EXPECT_TRUE(playUntil([&] { return aCue[q1].nCueState == DONE; }, 1000)) << "state " << aCue[q1].nCueState;
}

// An opening of the following cues that runs while a picture fades out
// leaves closed the pictures it would open (none is opened while the
// blender draws); once the fade is over they are opened, without waiting
// for another cue to ask.
TEST_F(VideoShow, APictureLeftClosedDuringAFadeIsOpenedOnceTheFadeIsOver) {
  int q[3], k[3];
  for (int n = 0; n < 3; n++) {
    const std::string sFile = flatPicture(folder_, "p" + std::to_string(n) + ".png", "DC2828");
    ASSERT_FALSE(sFile.empty());
    q[n] = addVideoCue("Q" + std::to_string(n + 1), sFile);
    k[n] = aSub[aCue[q[n]].nFirstSubIndex].nFirstAudIndex;
    aAud[k[n]].nFileFormat = 4;
    aAud[k[n]].bContinuous = true;
  }
  aSub[aCue[q[0]].nFirstSubIndex].nPLFadeOutTime = 1500;
  load();
  // Two pictures kept open ahead: Q2 and Q3 once Q1 plays.
  grGeneralOptions.nMaxPreOpenImages = 2;
  go();
  ASSERT_TRUE(reaches(q[0], PLAY, 1000)) << diagnosis(q[0]);
  play(600);
  fadeOutCue(q[0], false, false, false);
  ASSERT_TRUE(waitFor([] { return gbBlenderBusy.load(); }, 5)) << "the picture fades out";
  {
    CueListLock lock(1);
    closeAud(k[2], true, false);
  }
  openNextCues(1, -1, -2, 0, 1, -1, 0);
  ASSERT_NE(aAud[k[2]].nFileState, 1) << "Q3 is not opened while the picture fades";
  ASSERT_TRUE(playUntil([&] { return aCue[q[0]].nCueState == DONE; }, 4000)) << diagnosis(q[0]);
  ASSERT_TRUE(waitFor([] { return getThreadState(JIX_THREAD_BLENDER) == JIX_THREAD_STATE_SUSPENDED; }, 5))
      << "the fade is over";
  EXPECT_TRUE(playUntil([&] { return aAud[k[2]].nFileState == 1; }, 3000))
      << "Q3 opened after the fade; state " << aAud[k[2]].nAudState;
}

// A picture's fade-out on one screen ends with its own fade: a long
// cross-fade still running on another screen holds neither its end nor its
// cue's.
TEST_F(VideoShow, APicturesFadeOutEndsWithItsOwnFadeNotAnotherScreens) {
  int q[2], k[2];
  ASSERT_NO_FATAL_FAILURE(twoPictureCuesOn(2, 3, q, k));
  aSub[aCue[q[0]].nFirstSubIndex].nPLFadeOutTime = 400;
  aSub[aCue[q[1]].nFirstSubIndex].nPLFadeInTime = 4000;
  load();
  go();
  ASSERT_TRUE(reaches(q[0], PLAY, 1000)) << diagnosis(q[0]);
  play(500);
  go();
  ASSERT_TRUE(reaches(q[1], JIX_CUE_STATE_FADING_IN, 1000)) << "Q2: cue state " << aCue[q[1]].nCueState;
  ASSERT_NE(grVidPicTarget[3].nBlendToImageNo, 0) << "the picture on screen 3 fades in";
  ASSERT_TRUE(waitFor([] { return gbBlenderBusy.load(); }, 5)) << "the blender draws the fade";
  fadeOutCue(q[0], false, false, false);
  play(400);
  // The blender keeps its own time: the picture's fade to black is drawn
  // to its end before the show goes on.
  ASSERT_TRUE(waitFor([] { return grVidPicTarget[2].nBlendToImageNo == 0; }, 5)) << "the fade-out is drawn";
  EXPECT_TRUE(playUntil([&] { return aCue[q[0]].nCueState == DONE; }, 200))
      << "the picture's cue ends with its fade; " << diagnosis(q[0]);
  EXPECT_NE(grVidPicTarget[3].nBlendToImageNo, 0) << "the fade on screen 3 still runs";
  EXPECT_TRUE(gbBlenderBusy.load());
  EXPECT_EQ(aCue[q[1]].nCueState, JIX_CUE_STATE_FADING_IN);
}

// A test ending while a picture still fades takes the window layer down
// only once the blender has stopped: left running, it went on drawing into
// the layer's images and canvases, and asking it for fonts, while the layer
// was taken down, and the heap was corrupted.
TEST_F(VideoShow, AFadeStillRunningWhenTheTestEndsStopsBeforeTheWindowLayerGoes) {
  int q[2], k[2];
  ASSERT_NO_FATAL_FAILURE(twoPictureCuesOn(2, 3, q, k));
  aSub[aCue[q[0]].nFirstSubIndex].nPLFadeInTime = 4000;
  load();
  go();
  ASSERT_TRUE(reaches(q[0], JIX_CUE_STATE_FADING_IN, 1000)) << "Q1: cue state " << aCue[q[0]].nCueState;
  ASSERT_TRUE(waitFor([] { return gbBlenderBusy.load(); }, 5)) << "the blender draws the fade";
  TearDown();
  EXPECT_FALSE(guiStarted()) << "the window layer is gone";
  EXPECT_FALSE(isThreadAlive(JIX_THREAD_BLENDER)) << "the blender ended before it; state "
                                                  << getThreadState(JIX_THREAD_BLENDER);
}

// A repeating picture faded out by its sub-cue's fade-out time ends with that
// fade, though the picture itself has no fade-out time: a cue set to start
// shortly before its end waits for the fade's last moments, not for its
// beginning.
TEST_F(VideoShow, AFollowerBeforeTheEndOfAPicturesFadeOutWaitsForTheFadesEnd) {
  const std::string sFile = flatPicture(folder_, "up.png", "DC2828");
  ASSERT_FALSE(sFile.empty());
  const int q1 = addVideoCue("Q1", sFile);
  const int k = aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex;
  aAud[k].nFileFormat = 4;
  aAud[k].bContinuous = true;
  aSub[aCue[q1].nFirstSubIndex].bVideoRepeat = true;  // a repeating item fades out with its sub-cue alone
  aSub[aCue[q1].nFirstSubIndex].nPLFadeOutTime = 2000;
  const int q2 = addCue("Q2", JIX_ACT_AUTO);
  aCue[q2].sAutoActCue = "Q1";
  aCue[q2].nAutoActPosn = 3;  // before its end
  aCue[q2].nAutoActTime = 500;
  addAudioSub(q2, {constTone("after.wav", showtest::framesOf(3000), 0.5f)});
  load();
  go();
  ASSERT_TRUE(reaches(q1, PLAY, 1000)) << diagnosis(q1);
  play(500);
  ASSERT_FALSE(showtest::active(q2)) << "the picture stays up: its follower waits";
  fadeOutCue(q1, false, false, false);
  ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_FADING_OUT);
  play(1000);
  EXPECT_FALSE(showtest::active(q2)) << "1 s of the picture's 2 s fade-out to go";
  EXPECT_TRUE(playUntil([&] { return showtest::active(q2); }, 1000)) << "Q2 state " << aCue[q2].nCueState;
  EXPECT_TRUE(showtest::active(q1)) << "Q2 starts within the last 500 ms of the fade, not after it";
}

// A picture's fade-in on one screen ends with its own fade: a long fade-in
// still running on another screen holds neither its end nor its cue's.
TEST_F(VideoShow, APicturesFadeInEndsWithItsOwnFadeNotAnotherScreens) {
  int q[2], k[2];
  ASSERT_NO_FATAL_FAILURE(twoPictureCuesOn(3, 2, q, k));
  aSub[aCue[q[0]].nFirstSubIndex].nPLFadeInTime = 4000;
  aSub[aCue[q[1]].nFirstSubIndex].nPLFadeInTime = 300;
  load();
  go();
  ASSERT_TRUE(reaches(q[0], JIX_CUE_STATE_FADING_IN, 1000)) << "Q1: cue state " << aCue[q[0]].nCueState;
  ASSERT_NE(grVidPicTarget[3].nBlendToImageNo, 0) << "the picture on screen 3 fades in";
  ASSERT_TRUE(waitFor([] { return gbBlenderBusy.load(); }, 5)) << "the blender draws the fade";
  play(500);
  go();
  ASSERT_TRUE(reaches(q[1], JIX_CUE_STATE_FADING_IN, 1000)) << "Q2: cue state " << aCue[q[1]].nCueState;
  play(300);
  // The blender keeps its own time: the fade-in on screen 2 is drawn to its
  // end before the show goes on.
  ASSERT_TRUE(waitFor([] { return grVidPicTarget[2].nBlendToImageNo == 0; }, 5)) << "the fade-in is drawn";
  EXPECT_TRUE(playUntil([&] { return aCue[q[1]].nCueState == PLAY; }, 200))
      << "the picture's cue plays once its fade-in is over; " << diagnosis(q[1]);
  EXPECT_NE(grVidPicTarget[3].nBlendToImageNo, 0) << "the fade on screen 3 still runs";
  EXPECT_TRUE(gbBlenderBusy.load());
  EXPECT_EQ(aCue[q[0]].nCueState, JIX_CUE_STATE_FADING_IN);
}

// A picture narrower than its screen is drawn on the screen's canvas with
// black beside it, and that whole picture, scaled, on the whole thumbnail.
// A rebuild of the screens before it plays (one the editor asks for after
// showing a sub-cue) leaves it so: a thumbnail canvas of the picture's own
// rectangle would squeeze the whole screen's picture into it.
TEST_F(VideoShow, APictureKeepsTheWholeThumbnailAfterTheScreensAreRebuilt) {
  tyThumbnailSize thumbnails(2);
  const std::string sPicture = flatPicture(folder_, "narrow.png", "2828DC", "240x180");
  ASSERT_FALSE(sPicture.empty());
  const int q = addVideoCue("Q1", sPicture);
  const int k = aSub[aCue[q].nFirstSubIndex].nFirstAudIndex;
  aAud[k].nFileFormat = 4;
  aAud[k].bContinuous = true;
  load();
  ASSERT_TRUE(gbMonitorWindows) << "thumbnails of the output screens are in use";
  ASSERT_EQ(aAud[k].nFileState, 1) << "the picture is open";
  ASSERT_LT(aAud[k].nDisplayWidth, grVidPicTarget[2].nCanvasWidth) << "the picture is narrower than its screen";
  const int nThumbnail = getMonitorCanvasNo(0);
  ASSERT_TRUE(guiIsGadget(nThumbnail));
  gbSetVidPicTargetsReqd = true;
  go();
  ASSERT_TRUE(reaches(q, PLAY, 1000)) << diagnosis(q);
  EXPECT_EQ(aAud[k].nMonitorCanvasNo, nThumbnail) << "the picture's thumbnail is the whole monitor canvas";
  EXPECT_EQ(grVidPicTarget[2].nMonitorCanvasNo, nThumbnail) << "the whole monitor canvas is shown";
  EXPECT_TRUE(waitFor([&] { return centreShows(nThumbnail, 0xDC2828); }, 5)) << "the thumbnail shows the picture";
}

}  // namespace

// ---- A video file in an audio-file sub-cue, as a production written
// elsewhere may hold one (the editor takes only audio files there).
class VideoInAudioSub : public VideoShow {
protected:
  // Cue Q1 of two audio-file sub-cues starting together, one of them holding
  // the video or picture file sVideo (the first when bVideoFirst), the other
  // a tone of 300 ms;
  // then Q2 with a tone of its own. The cue is played once loaded; the tone
  // must be heard to the sample from then on, the video must be an error
  // that names its file, shown on no screen and never shown as playing.
  void expectAnErrorBesideATonePlaying(const std::string& sVideo, bool bVideoFirst) {
    ASSERT_FALSE(sVideo.empty());
    const std::string sTone = indexTone("good.wav", showtest::framesOf(300));
    const int q1 = addCue("Q1");
    const int s1 = addAudioSub(q1, {bVideoFirst ? sVideo : sTone});
    const int s2 = addAudioSub(q1, {bVideoFirst ? sTone : sVideo});
    const int q2 = addCue("Q2");
    addAudioSub(q2, {indexTone("next.wav", showtest::framesOf(200), 100000)});
    load();
    const int kVideo = itemOf(bVideoFirst ? s1 : s2), kTone = itemOf(bVideoFirst ? s2 : s1);
    EXPECT_EQ(aAud[kVideo].nAudState, ERR);
    EXPECT_EQ(aAud[kVideo].sErrorMsg, "File " + sVideo.substr(folder_.size()) + " is not a supported format");
    EXPECT_EQ(aCue[q1].nCueState, ERR);
    EXPECT_EQ(aAud[kVideo].nMainVideoId, 0) << "no player is opened for it";
    EXPECT_EQ(aAud[kTone].nLinkedToAudPtr, -1) << "the tone follows no video";
    EXPECT_EQ(aAud[kVideo].nLinkedToAudPtr, -1) << "the video follows no tone";

    const int64_t f = frame();
    playCueViaCas(q1, -1, 0);
    mainThreadTurn();
    EXPECT_EQ(aAud[kVideo].nAudState, ERR) << "played, it stays an error";
    EXPECT_EQ(aAud[kTone].nAudState, PLAY);
    run(400);
    EXPECT_EQ(aAud[kVideo].nAudState, ERR);
    EXPECT_EQ(aAud[kVideo].nPlayingVideoId, 0) << "nothing is started on a screen";
    EXPECT_EQ(aAud[kTone].nAudState, DONE);
    // The show goes on: the next cue plays.
    const int64_t f2 = frame();
    playCueViaCas(q2, -1, 0);
    mainThreadTurn();
    run(300);
    const audiotest::tyWav w = heard();
    for (int64_t i = 0; i < showtest::framesOf(300); i++)
      ASSERT_EQ(audiotest::indexOf(w.at(f + i, 0)), i) << "the tone beside the video, frame " << i;
    for (int64_t i = 0; i < showtest::framesOf(200); i++)
      ASSERT_EQ(audiotest::indexOf(w.at(f2 + i, 0), 100000), i) << "the next cue, frame " << i;
  }
};

TEST_F(VideoInAudioSub, AVideoLeadingTheCueIsAnErrorAndTheToneBesideItPlays) {
  expectAnErrorBesideATonePlaying(copied("tone.mkv", "clip.mov"), true);
}

TEST_F(VideoInAudioSub, AVideoStartingWithATonesSubCueIsAnErrorAndTheTonePlays) {
  expectAnErrorBesideATonePlaying(copied("tone.mkv", "clip.mov"), false);
}

TEST_F(VideoInAudioSub, APictureLeadingTheCueIsAnErrorAndTheToneBesideItPlays) {
  expectAnErrorBesideATonePlaying(flatPicture(folder_, "still.png", "dc2828"), true);
}

// In a linear production a memo of a later cue replaced on its screen by a
// picture or video of an earlier cue is made ready again: the Go that
// follows plays it (and shows its text) rather than passing over it. In a
// production that does not run in order it ends.
struct tyMemoGivesWay {
  const char* sName;
  bool bPicture;
  int nRunMode;
};
class MemoGivesWay : public VideoShow, public ::testing::WithParamInterface<tyMemoGivesWay> {};

TEST_P(MemoGivesWay, ToAnEarlierCueAndIsPlayedAgainInALinearProduction) {
  const tyMemoGivesWay& c = GetParam();
  const std::string sFile = c.bPicture ? flatPicture(folder_, "earlier.png", "DC2828")
                                       : flatVideo(folder_, "earlier.mov", kGrey, 4.0, "1280x720");
  ASSERT_FALSE(sFile.empty());
  const int q1 = addVideoCue("Q1", sFile);
  if (c.bPicture) {
    tyAud& p = aAud[aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex];
    p.nFileFormat = 4;
    p.bContinuous = true;
  }
  const int q2 = addCue("Q2");
  const int j = addSub(q2, "E");
  aSub[j].nMemoScreen = 2;
  aSub[j].sMemoRTFText = R"({\rtf1 Stand by\par})";
  grProd.nRunMode = c.nRunMode;
  load();
  playCueViaCas(q2, -1, 0);
  mainThreadTurn();
  ASSERT_TRUE(reaches(q2, PLAY, 1000)) << diagnosis(q2);
  ASSERT_FALSE(aVideo.empty());
  ASSERT_TRUE(getVisible(aVideo[0].rtfMemoGadget));
  play(300);
  playCueViaCas(q1, -1, 0);
  mainThreadTurn();
  ASSERT_TRUE(reaches(q1, PLAY, 1000)) << diagnosis(q1);
  play(600);
  EXPECT_FALSE(getVisible(aVideo[0].rtfMemoGadget)) << "the memo's text leaves the screen";
  if (c.nRunMode != 0) {
    EXPECT_EQ(aSub[j].nSubState, JIX_CUE_STATE_COMPLETED);
  } else {
    EXPECT_LT(aCue[q2].nCueState, JIX_CUE_STATE_FIRST_ACTIVE) << "the memo's cue is not played yet";
    EXPECT_EQ(gnCueToGo, q2) << "the memo's cue is the next to go";
    go();
    EXPECT_TRUE(reaches(q2, PLAY, 1000)) << diagnosis(q2);
    EXPECT_TRUE(getVisible(aVideo[0].rtfMemoGadget)) << "the memo shows again";
  }
  grProd.nRunMode = 0;
}

INSTANTIATE_TEST_SUITE_P(Cases, MemoGivesWay,
                         ::testing::Values(tyMemoGivesWay{"ToAPictureLinear", true, 0},
                                           tyMemoGivesWay{"ToAVideoLinear", false, 0},
                                           tyMemoGivesWay{"ToAPictureNonLinear", true, 1}),
                         [](const ::testing::TestParamInfo<tyMemoGivesWay>& i) { return std::string(i.param.sName); });

// A playing video's level and pan set apart: a level with the pan kept, a
// pan with the level kept, both held to the kit's ranges; a call for no
// target changes nothing.
TEST_F(VideoShow, ALevelOrAPanAloneLeavesTheOtherAsItWas) {
  const std::string sFile = flatVideo(folder_, "lv.mov", kGrey, 2.0);
  ASSERT_FALSE(sFile.empty());
  const int q = addVideoCue("Q1", sFile);
  load();
  const int k = videoItem();
  go();
  ASSERT_TRUE(reaches(q, PLAY, 1000)) << diagnosis(q);
  const DWORD ch = static_cast<DWORD>(channel());
  float v = -1, p = -1;
  const float fM = videoMasterLevel();
  setLevelsVideo(k, 0, 0.25f, -101.0f, -2);
  xVideo_ChannelGetAttribute(ch, xVideo_ATTRIB_VOL, &v);
  EXPECT_NEAR(v, 25.0f * fM, 0.01f);
  EXPECT_EQ(grVidPicTarget[2].nVideoVolume, static_cast<int>(std::lround(25.0f * fM)));
  setLevelsVideo(k, 0, -1.0f, 1.0f, 2);
  xVideo_ChannelGetAttribute(ch, xVideo_ATTRIB_PAN, &p);
  xVideo_ChannelGetAttribute(ch, xVideo_ATTRIB_VOL, &v);
  EXPECT_EQ(p, 100.0f);
  EXPECT_NEAR(v, 25.0f * fM, 0.01f);
  setLevelsVideo(k, 0, -1.0f, -1.0f, 2);
  xVideo_ChannelGetAttribute(ch, xVideo_ATTRIB_PAN, &p);
  EXPECT_EQ(p, -100.0f);
  EXPECT_EQ(grVidPicTarget[2].nVideoBalance, -100);
  setLevelsVideo(k, 0, 2.0f, -101.0f, 2);
  xVideo_ChannelGetAttribute(ch, xVideo_ATTRIB_VOL, &v);
  EXPECT_NEAR(v, std::min(100.0f, 200.0f * fM), 0.01f);
  setLevelsVideo(k, 0, 0.5f, -101.0f, -1);
  xVideo_ChannelGetAttribute(ch, xVideo_ATTRIB_VOL, &v);
  EXPECT_NEAR(v, std::min(100.0f, 200.0f * fM), 0.01f) << "target -1 does nothing";
}
