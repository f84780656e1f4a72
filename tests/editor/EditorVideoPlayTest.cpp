// The editor's preview of a video and image sub-cue as it is seen and
// heard: the frames the preview canvas shows against the item's position,
// the mixed frame half way through a cross fade and through a fade, and the
// item's sound through its device at its level and pan in the rendered file.
#include "EditorVideoFixture.h"

#include <cmath>
#include <functional>

#include "VideoFixtures.h"
#include "VideoShowFixture.h"
#include "common/Levels.h"
#include "platform/gui/GuiVideoSink.h"
#include "platform/video/JixDirectShow.h"
#include "platform/video/JixTVideoGrabber.h"
#include "platform/video/JixVideo.h"
#include "playback/StopAll.h"
#include "video/VideoPlay.h"
#include "video/TVG.h"
#include "video/fmVideo.h"
#include "prodeditor/fmBulkEdit.h"
#include "platform/gui/GuiListSupport.h"
#include "BoxLog.h"
#include "common/Labels.h"

using namespace videotest;

namespace {

class EditorVideoPlay : public EditorVideo {
 protected:
  // A cue of one video and image sub-cue of these files on screen 2 (unless
  // made already), the editor open on it; the first item starts nStartAt
  // into its file and is given its further settings by fnFirst.
  void openOn(const std::vector<std::string>& aFiles, int nStartAt = -2,
              const std::function<void(tyAud&)>& fnFirst = nullptr) {
    if (s_ == 0) {
      q_ = addCue("Q1");
      s_ = addSub(q_, "A");
      aSub[s_].nOutputScreen = 2;
    }
    for (const std::string& f : aFiles) {
      showtest::tyItemSpec spec;
      spec.sFile = f;
      if (items_.empty()) spec.nStartAt = nStartAt;
      items_.push_back(addItem(s_, spec));
      // Written to the production file as the kind of file it is; a still
      // image shows for 3 s.
      tyAud& a = aAud[items_.back()];
      if (f.ends_with(".mov")) a.nFileFormat = 3;
      if (f.ends_with(".png")) a.nFileFormat = 4, a.bContinuous = false, a.nEndAt = 3000;
      if (items_.size() == 1 && fnFirst) fnFirst(a);
    }
    openEditorOnCue(q_);
    ASSERT_EQ(nEditSubPtr, s_);
  }
  // A 6 s video in the media folder, a 440 Hz tone of amplitude 1/4 on both
  // channels under a grey picture; its tone's RMS is kToneRms.
  std::string toneVideo(const std::string& sName) {
    std::filesystem::create_directories(home_.path() + "/media");
    const std::string sFile = media(sName);
    EXPECT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "color=c=gray:s=64x48:r=25:d=6", "-f", "lavfi", "-i",
                                      "aevalsrc=0.25*sin(2*PI*440*t)|0.25*sin(2*PI*440*t):s=48000:d=6", "-c:v",
                                      "ffv1", "-c:a", "pcm_s16le", "-f", "matroska", sFile}));
    return sFile;
  }
  static constexpr double kToneRms = 0.17677669529663687;  // 0.25 / sqrt(2)
  // The tone video of that name played in the preview from its first item,
  // the sub-cue at full level, centred, the item at full relative level.
  void playToneAtFullLevel(const std::string& sName) {
    const std::string sTone = toneVideo(sName);
    ASSERT_FALSE(::testing::Test::HasFailure());
    openOn({sTone});
    const int k = items_[0];
    tySub& s = aSub[s_];
    ASSERT_FALSE(s.sVideoLogicalAudioDev.empty());
    aAud[k].fRelLevel = 100.0f;
    s.fPLMastBVLevel[0] = 1.0f;
    s.sPLMastDBLevel[0] = levelToDBString(1.0f);
    s.fPLPan[0] = 0.0f;
    displaySub(s_, 0, 0);
    makeCurrent(0);
    WQA_transportBtnClick(kWQABtnPlay);
    settle();
    ASSERT_TRUE(isActiveState(aAud[k].nAudState)) << aAud[k].nAudState << " " << aAud[k].sErrorMsg;
  }
  // The tone's level in dB on channel ch of the rendered sound, from 100 to
  // 500 ms after qFrom.
  static double toneDB(const audiotest::tyWav& w, int ch, int64_t qFrom) {
    const double f = showtest::rms(w, ch, qFrom + showtest::framesOf(100), qFrom + showtest::framesOf(500));
    return f > 0 ? 20.0 * std::log10(f / kToneRms) : -200.0;
  }
  // A still picture of one colour in the media folder.
  std::string colourPicture(const std::string& sName, const char* sColour) {
    std::filesystem::create_directories(home_.path() + "/media");
    const std::string sFile = media(sName);
    EXPECT_TRUE(audiotest::runFfmpeg(
        {"-f", "lavfi", "-i", std::string("color=c=") + sColour + ":s=160x90", "-frames:v", "1", sFile}));
    return sFile;
  }
  // A sub-cue of these pictures on screen 2 fading in over 1 s, its first
  // picture crossing to the next in 1 s.
  void openOnFadingList(const std::vector<std::string>& aFiles) {
    q_ = addCue("Q1");
    s_ = addSub(q_, "A");
    aSub[s_].nOutputScreen = 2;
    aSub[s_].nPLFadeInTime = 1000;
    openOn(aFiles, -2, [](tyAud& a) { a.nTransType = 1, a.nTransTime = 1000; });
  }
  void makeCurrent(int nRow) {
    selectRows({nRow});
    WQA_setCurrentItem(nRow, 1);
  }
  // Steps of the show, each once the playing item's video has decoded
  // sound for it, with the event loop turning.
  // The sound channel of the item's player, whichever library plays it: a
  // step waits for its sound, so that the player keeps to the virtual clock.
  static uint32_t soundChannelOf(const tyAud& a) {
    switch (a.nVideoPlaybackLibrary) {
      case JIX_VPL_DSHOW: return JIX_Media_Channel(static_cast<uint32_t>(a.nPlayingVideoId));
      case JIX_VPL_TVG: return a.nPlayingTVGIndex >= 0 ? JIX_TVG_Channel(tvgHandle(a.nPlayingTVGIndex)) : 0;
      default: return static_cast<uint32_t>(a.nPlayingVideoId);
    }
  }
  void playFor(int nMs) {
    for (int t = 0; t < nMs; t += showtest::kStepMs) {
      if (nEditAudPtr > 0) showtest::awaitVideoSound(soundChannelOf(aAud[nEditAudPtr]));
      step();
      settle();
    }
  }
  // What the preview shows: its video canvas while that is shown, else its
  // still picture's canvas; false when neither can be read.
  static bool shownPreview(tyVideoFrame& f) {
    return guiCanvasShownFrame(getVisible(gWQA.cvsVideo) ? gWQA.cvsVideo : gWQA.cvsPreview, f);
  }
  // The frame index the preview shows at its centre, -1 none.
  static int shownFrame() {
    tyVideoFrame f;
    return shownPreview(f) ? frameIndex(&f) : -1;
  }
  // The video whose frames tell their index, played in the preview from
  // nStartAt into its file.
  void playCounter(int nStartAt) {
    const std::string sClip = copiedFixture("tone.mkv", "counter.mov");
    ASSERT_FALSE(sClip.empty());
    openOn({sClip}, nStartAt);
    const int k = items_[0];
    makeCurrent(0);
    WQA_transportBtnClick(kWQABtnPlay);
    settle();
    ASSERT_TRUE(isActiveState(aAud[k].nAudState)) << aAud[k].nAudState << " " << aAud[k].sErrorMsg;
  }
  // A made video under a name with an extension the program plays as video.
  std::string copiedFixture(const std::string& sName, const std::string& sAs) {
    const std::string sFrom = fixture(sName);
    if (sFrom.empty()) return "";
    std::filesystem::create_directories(home_.path() + "/media");
    std::filesystem::copy_file(sFrom, media(sAs), std::filesystem::copy_options::overwrite_existing);
    return media(sAs);
  }
  // The preview canvas comes to show the frame of that place in the file
  // (within one frame) while the show's clock stands.
  static void expectShows(int nFileMs, const char* sWhen) {
    const int nWant = static_cast<int>(nFileMs / kFrameMs);
    EXPECT_TRUE(showtest::waitFor([&] { return std::abs(shownFrame() - nWant) <= 1; }, 5))
        << sWhen << ": frame " << nWant << " of " << nFileMs << " ms expected, " << shownFrame() << " shown";
  }
  // The preview's centre comes to show the colour (0x00BBGGRR, each
  // channel within 5 %) while the show's clock stands.
  static void expectPreview(int nWant, const char* sWhen) {
    int nShown = -1;
    const bool bShown = showtest::waitFor(
        [&] {
          nShown = centreColour();
          return nShown >= 0 && nearColour(nShown, nWant, 13);
        },
        5);
    EXPECT_TRUE(bShown) << sWhen << ": " << std::hex << nWant << " expected, " << nShown << " shown";
  }
  static int centreColour() {
    tyVideoFrame f;
    if (!shownPreview(f)) return -1;
    const uint8_t* p = &f.rgba[(static_cast<size_t>(f.height / 2) * f.width + f.width / 2) * 4];
    return p[0] | p[1] << 8 | p[2] << 16;
  }
  static bool isFadingOut(int n) { return n == JIX_CUE_STATE_FADING_OUT || n == JIX_CUE_STATE_TRANS_FADING_OUT; }
  bool playUntil(const std::function<bool()>& pred, int nLimitMs) {
    for (int t = 0; t <= nLimitMs; t += showtest::kStepMs) {
      if (pred()) return true;
      playFor(showtest::kStepMs);
    }
    return pred();
  }
};

// Played from the editor, a video whose frames tell their index shows on
// the preview canvas the frame of the item's position, which counts from the
// item's start on the show's clock; paused it holds that frame and the
// position slider stands there; let go elsewhere on the slider it shows the
// frame of the new place, and played on it runs from there.
TEST_F(EditorVideoPlay, ThePreviewShowsTheFrameOfTheItemsPosition) {
  constexpr int kStart = 1000;
  ASSERT_NO_FATAL_FAILURE(playCounter(kStart));
  const int k = items_[0];
  const int64_t qPlay = frame();
  for (int n = 0; n < 5; n++) {
    playFor(160);
    const int nElapsed = static_cast<int>((frame() - qPlay) * 1000 / audiotest::kRate);
    EXPECT_NEAR(aAud[k].nRelFilePos, nElapsed, kFrameMs) << "the item's position counts from its start";
    expectShows(kStart + aAud[k].nRelFilePos, "playing");
  }
  WQA_transportBtnClick(kWQABtnPause);
  playFor(200);
  ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PAUSED);
  const int nHeld = aAud[k].nRelFilePos;
  expectShows(kStart + nHeld, "paused");
  makeCurrent(0);
  EXPECT_NEAR(Sld_GetValue(gWQA.sldFileProg), nHeld, 1) << "the slider stands at the item's position";
  drag(gWQA.sldFileProg, Sld_GetValue(gWQA.sldFileProg));
  settle();
  expectShows(kStart + nHeld, "let go where it stood");
  drag(gWQA.sldFileProg, 1500);
  settle();
  expectShows(kStart + 1500, "moved with the slider");
  WQA_transportBtnClick(kWQABtnPlay);
  playFor(200);
  EXPECT_NEAR(aAud[k].nRelFilePos, 1700, 2 * kFrameMs) << "played on from the slider's place";
  expectShows(kStart + aAud[k].nRelFilePos, "played on");
  WQA_transportBtnClick(kWQABtnStop);
  settleAfter(100);
}

// The paused preview follows the position slider when the wheel or an
// arrow key moves it, as there is no release to wait for; a drag still
// moves it only once the button is let go.
TEST_F(EditorVideoPlay, TheWheelOrAnArrowKeyOnThePositionSliderMovesThePausedPreview) {
  constexpr int kStart = 1000;
  ASSERT_NO_FATAL_FAILURE(playCounter(kStart));
  const int k = items_[0];
  playFor(400);
  WQA_transportBtnClick(kWQABtnPause);
  playFor(200);
  ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PAUSED);
  const int sld = gWQA.sldFileProg;
  const int cvs = Sld_GetCanvas(sld);
  const int y = aSldVars[sld].nHalfHeight;
  const int nHeld = aAud[k].nRelFilePos;
  expectShows(kStart + nHeld, "paused");

  guiInjectWheel(cvs, aSldVars[sld].nCanvasWidth / 2, y, 40);
  settleAfter(40);
  const int nWheeled = Sld_GetValue(sld);
  ASSERT_GT(std::abs(nWheeled - nHeld), 4 * kFrameMs) << "the pointer stays where the wheel put it";
  EXPECT_NEAR(aAud[k].nRelFilePos, nWheeled, kFrameMs) << "the item stands where the pointer went";
  expectShows(kStart + nWheeled, "after the wheel");

  for (int n = 0; n < 10; n++) {  // a tenth of the item: a step is 1 % of it
    guiInjectKey(cvs, 0x27, true);
    guiInjectKey(cvs, 0x27, false);
  }
  settleAfter(40);
  const int nKeyed = Sld_GetValue(sld);
  ASSERT_GT(nKeyed, nWheeled + 4 * kFrameMs) << "the pointer stays where the Right arrow put it";
  EXPECT_NEAR(aAud[k].nRelFilePos, nKeyed, kFrameMs);
  expectShows(kStart + nKeyed, "after the Right arrow");

  // Pressed at the left end and dragged to the middle: nothing moves until
  // the release.
  const int nRight = aSldVars[sld].nCanvasWidth * 3 / 4;
  guiInjectMouse(cvs, GUI_INJECT_PRESS, 2, y, GUI_BUTTON_LEFT);
  guiInjectMouse(cvs, GUI_INJECT_MOVE, nRight, y, GUI_BUTTON_LEFT);
  settleAfter(40);
  const int nDragged = Sld_GetValue(sld);
  ASSERT_GT(std::abs(nDragged - nKeyed), 4 * kFrameMs) << "the drag moved the pointer";
  EXPECT_NEAR(aAud[k].nRelFilePos, nKeyed, kFrameMs) << "a held button moves nothing";
  guiInjectMouse(cvs, GUI_INJECT_RELEASE, nRight, y, GUI_BUTTON_LEFT);
  settleAfter(40);
  EXPECT_NEAR(aAud[k].nRelFilePos, Sld_GetValue(sld), kFrameMs) << "let go, the item follows";
  expectShows(kStart + Sld_GetValue(sld), "after the release");

  const int nFrom = aAud[k].nRelFilePos;
  WQA_transportBtnClick(kWQABtnPlay);
  playFor(200);
  EXPECT_NEAR(aAud[k].nRelFilePos, nFrom + 200, 2 * kFrameMs) << "played on from the slider's place";
  WQA_transportBtnClick(kWQABtnStop);
  settleAfter(100);
}

// A red and a blue picture, each shown for 3 s, the sub-cue fading in and
// out over 1 s and the red one crossing to the blue one over 1 s: half way
// through each the preview shows the mixed picture, and the whole picture
// between them.
TEST_F(EditorVideoPlay, TheFadesAndTheTransitionShowTheMixedPictureHalfWay) {
  std::filesystem::create_directories(home_.path() + "/media");
  const std::string sRed = media("red.png"), sBlue = media("blue.png");
  ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "color=c=red:s=160x90", "-frames:v", "1", sRed}));
  ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "color=c=blue:s=160x90", "-frames:v", "1", sBlue}));
  q_ = addCue("Q1");
  s_ = addSub(q_, "A");
  aSub[s_].nOutputScreen = 2;
  aSub[s_].nPLFadeInTime = aSub[s_].nPLFadeOutTime = 1000;
  openOn({sRed, sBlue}, -2, [](tyAud& a) { a.nTransType = 1, a.nTransTime = 1000; });
  const int a = items_[0], b = items_[1];
  ASSERT_EQ(aAud[a].nTransType, 1);
  makeCurrent(0);
  WQA_transportBtnClick(kWQABtnPlay);
  settle();
  playFor(500);
  expectPreview(0x000080, "half way through the fade-in");
  playFor(1000);
  expectPreview(0x0000FF, "faded in");
  ASSERT_TRUE(playUntil([&] { return aAud[b].nAudState == JIX_CUE_STATE_TRANS_FADING_IN; }, 3000));
  playFor(500);
  expectPreview(0x800080, "half way through the cross fade");
  playFor(1000);
  expectPreview(0xFF0000, "crossed to the blue picture");
  ASSERT_TRUE(playUntil([&] { return isFadingOut(aAud[b].nAudState); }, 3000)) << aAud[b].nAudState;
  playFor(500);
  expectPreview(0x800000, "half way through the fade-out");
  // The preview ends by itself once the fade-out is over.
  EXPECT_TRUE(playUntil([&] { return !aSub[s_].bStartedInEditor; }, 3000));
  settleAfter(100);
}

// A sub-cue fading in whose red picture crosses to the blue one, previewed
// from the blue one after the preview showed the green one: the blue one
// fades in from the picture before it, the red one, as in the show, not from
// what the preview showed last.
TEST_F(EditorVideoPlay, AFadeInPreviewedFromALaterItemFadesFromThePictureBeforeIt) {
  openOnFadingList({colourPicture("red.png", "red"), colourPicture("blue.png", "blue"),
                    colourPicture("green.png", "lime")});
  ASSERT_FALSE(HasFailure());
  makeCurrent(2);
  settle();
  expectPreview(0x00FF00, "the green picture highlighted");
  makeCurrent(1);
  WQA_transportBtnClick(kWQABtnPlay);
  settle();
  ASSERT_TRUE(aSub[s_].bStartedInEditor);
  ASSERT_TRUE(isActiveState(aAud[items_[1]].nAudState)) << aAud[items_[1]].nAudState;
  playFor(500);
  expectPreview(0x800080, "half way from red to blue");
  playFor(1000);
  expectPreview(0xFF0000, "faded in");
  WQA_transportBtnClick(kWQABtnStop);
  settleAfter(100);
}

// The same preview stopped half way through its fade-in and played again
// fades in from the picture before once more, not from the mix it left.
TEST_F(EditorVideoPlay, AFadeInPreviewedAgainHalfWayStartsAgainFromThePictureBefore) {
  openOnFadingList({colourPicture("red.png", "red"), colourPicture("blue.png", "blue")});
  ASSERT_FALSE(HasFailure());
  for (const char* sWhen : {"the first preview", "the preview played again"}) {
    SCOPED_TRACE(sWhen);
    makeCurrent(1);
    WQA_transportBtnClick(kWQABtnPlay);
    settle();
    ASSERT_TRUE(aSub[s_].bStartedInEditor);
    playFor(500);
    expectPreview(0x800080, "half way from red to blue");
    WQA_transportBtnClick(kWQABtnStop);
    settleAfter(100);
  }
}

// A picture shown until stopped, given a display time of 1 s in the editor,
// is shown for that time: the preview ends by itself after it.
TEST_F(EditorVideoPlay, APictureGivenADisplayTimeEndsAfterIt) {
  std::filesystem::create_directories(home_.path() + "/media");
  const std::string sRed = media("red.png");
  ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "color=c=red:s=160x90", "-frames:v", "1", sRed}));
  openOn({sRed}, -2, [](tyAud& a) { a.bContinuous = true, a.nEndAt = JIX_TIME_NOT_SET; });
  const int k = items_[0];
  ASSERT_TRUE(aAud[k].bPlayContinuous);
  makeCurrent(0);
  ASSERT_TRUE(typeAndLeave(gWQA.txtDisplayTime, "1"));
  ASSERT_EQ(aAud[k].nEndAt, 1000);
  EXPECT_FALSE(aAud[k].bContinuous);
  WQA_transportBtnClick(kWQABtnPlay);
  settle();
  ASSERT_TRUE(aSub[s_].bStartedInEditor);
  playFor(500);
  EXPECT_TRUE(aSub[s_].bStartedInEditor) << "still shown half way";
  EXPECT_TRUE(playUntil([&] { return !aSub[s_].bStartedInEditor; }, 1500)) << aAud[k].nAudState;
  settleAfter(100);
}

// The sound of a video previewed from the editor, in the rendered file: a
// first device brings its level, a typed level, the item's relative level
// and a pan change what is heard at once, each to 0.1 dB; muted, nothing is
// heard.
TEST_F(EditorVideoPlay, TheItemsSoundFollowsItsDeviceLevelAndPan) {
  const std::string sTone = toneVideo("tone.mov");
  ASSERT_FALSE(::testing::Test::HasFailure());
  openOn({sTone});
  const int k = items_[0];
  ASSERT_FLOAT_EQ(grProd.fMasterLevel, 1.0f);
  const auto saved = grProd.aVidAudLogicalDevs;
  for (tyVidAudLogicalDev& d : grProd.aVidAudLogicalDevs) d = tyVidAudLogicalDev{};
  grProd.aVidAudLogicalDevs[0].sLogicalDev = "Front";
  grProd.aVidAudLogicalDevs[0].sDfltDBLevel = "-6.0";
  tySub& s = aSub[s_];
  s.sVideoLogicalAudioDev = "";
  s.fPLMastBVLevel[0] = 0.0f;
  s.sPLMastDBLevel[0] = levelToDBString(0.0f);
  WQA_populateCboVidAudLogicalDevs();
  displaySub(s_, 0, 0);
  chooseItem(gWQA.cboVidAudLogicalDev, 0);
  ASSERT_EQ(s.sVideoLogicalAudioDev, "Front");
  makeCurrent(0);
  // Each stretch: where it starts, and the levels in dB expected on the left
  // and the right (from the item's relative level as it stands then).
  struct tyStretch {
    int64_t qFrom;
    double fLeftDB, fRightDB;
    const char* sWhat;
  };
  std::vector<tyStretch> aHeard;
  const auto relDB = [&] { return 20.0 * std::log10(aAud[k].fRelLevel / 100.0); };
  WQA_transportBtnClick(kWQABtnPlay);
  settle();
  ASSERT_TRUE(isActiveState(aAud[k].nAudState)) << aAud[k].nAudState << " " << aAud[k].sErrorMsg;
  aHeard.push_back({frame(), -6.0 + relDB(), -6.0 + relDB(), "the device's own level"});
  playFor(600);
  EXPECT_TRUE(typeAndLeave(gWQA.txtSubDBLevel, "-12"));
  aHeard.push_back({frame(), -12.0 + relDB(), -12.0 + relDB(), "a typed level"});
  playFor(600);
  drag(gWQA.sldRelLevel, 50);
  ASSERT_FLOAT_EQ(aAud[k].fRelLevel, 50.0f);
  aHeard.push_back({frame(), -12.0 + relDB(), -12.0 + relDB(), "the relative level"});
  playFor(600);
  EXPECT_TRUE(typeAndLeave(gWQA.txtSubPan, "250"));
  aHeard.push_back({frame(), -12.0 + relDB(), -12.0 + relDB() + 20.0 * std::log10(0.5), "panned left"});
  playFor(600);
  WQA_transportBtnClick(kWQABtnStop);
  settleAfter(100);
  chooseItem(gWQA.cboVidAudLogicalDev, guiCountGadgetItems(gWQA.cboVidAudLogicalDev) - 1);
  ASSERT_TRUE(aSub[s_].bMuteVideoAudio);
  makeCurrent(0);
  WQA_transportBtnClick(kWQABtnPlay);
  settle();
  const int64_t qMuted = frame();
  playFor(600);
  WQA_transportBtnClick(kWQABtnStop);
  settleAfter(100);
  grProd.aVidAudLogicalDevs = saved;

  const audiotest::tyWav w = heard();
  const auto dB = [&](int ch, int64_t qFrom) { return toneDB(w, ch, qFrom); };
  for (const tyStretch& h : aHeard) {
    EXPECT_NEAR(dB(0, h.qFrom), h.fLeftDB, 0.1) << h.sWhat << ", left";
    EXPECT_NEAR(dB(1, h.qFrom), h.fRightDB, 0.1) << h.sWhat << ", right";
  }
  EXPECT_LT(dB(0, qMuted), -90.0) << "muted";
  EXPECT_LT(dB(1, qMuted), -90.0) << "muted";
}

// A level written by the bulk edit window to the video/image sub-cue whose
// video plays in the preview is heard at once.
TEST_F(EditorVideoPlay, ALevelWrittenByTheBulkEditIsHeardAtOnceOnThePlayingVideo) {
  ASSERT_NO_FATAL_FAILURE(playToneAtFullLevel("bulk.mov"));
  EXPECT_TRUE(typeAndLeave(gWQA.txtSubDescr, "Tone"));
  EXPECT_TRUE(typeAndLeave(gWQA.txtSubDBLevel, "-6"));
  playFor(300);
  const int64_t qBefore = frame();
  playFor(600);
  const auto post = [](int nGadget, int nType) {
    tyGuiEvent ev;
    ev.kind = GUI_EVENT_GADGET;
    ev.window = WBE;
    ev.gadget = nGadget;
    ev.type = nType;
    guiPostEvent(ev);
    settle();
  };
  chooseMenu(WET, WET_mnuBulkEditCues);
  ASSERT_TRUE(guiIsWindow(WBE)) << takeBoxes();
  guiSetGadgetState(gWBE.cboField, indexForComboBoxData(gWBE.cboField, WBE_FLD_AUDIO_LEVELS, -1));
  post(gWBE.cboField, GUI_TYPE_CHANGE);
  ASSERT_EQ(guiCountGadgetItems(gWBE.grdBulkEdit), 1);
  guiSetActiveGadget(gWBE.txtNewValue2);
  settle();
  guiInjectText(gWBE.txtNewValue2, "-12");
  settle();
  guiSetActiveGadget(gWBE.txtDummy);
  settle();
  guiSetGadgetItemState(gWBE.grdBulkEdit, 0, GUI_ITEM_CHECKED);
  post(gWBE.grdBulkEdit, GUI_TYPE_LEFT_CLICK);
  guiInjectClick(gWBE.btnOK, 4, 4);
  settle();
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_FALSE(guiIsWindow(WBE));
  ASSERT_NEAR(aSub[s_].fPLMastBVLevel[0], dbStringToLevel("-12"), 1e-4f);
  const int64_t qAfter = frame();
  playFor(600);
  WQA_transportBtnClick(kWQABtnStop);
  settleAfter(100);
  const audiotest::tyWav w = heard();
  for (int ch : {0, 1}) {
    EXPECT_NEAR(toneDB(w, ch, qBefore), -6.0, 0.1) << "before, channel " << ch;
    EXPECT_NEAR(toneDB(w, ch, qAfter), -12.0, 0.1) << "written, channel " << ch;
  }
}

// A level and a pan set while the video plays in the preview, each taken
// back by Undo (the level also given again by Redo): the sound follows the
// panel at once.
TEST_F(EditorVideoPlay, AnUndoneLevelOrPanIsHeardAtOnceOnThePlayingVideo) {
  ASSERT_NO_FATAL_FAILURE(playToneAtFullLevel("undo.mov"));
  EXPECT_TRUE(typeAndLeave(gWQA.txtSubDBLevel, "-12"));
  playFor(300);
  undo();
  settleAfter(20);
  ASSERT_FLOAT_EQ(aSub[s_].fPLMastBVLevel[0], 1.0f);
  const int64_t qLevelUndone = frame();
  playFor(600);
  redo();
  settleAfter(20);
  ASSERT_NEAR(aSub[s_].fPLMastBVLevel[0], dbStringToLevel("-12"), 1e-4f);
  const int64_t qLevelRedone = frame();
  playFor(600);
  undo();
  settleAfter(20);
  EXPECT_TRUE(typeAndLeave(gWQA.txtSubPan, "0"));
  playFor(300);
  undo();
  settleAfter(20);
  ASSERT_FLOAT_EQ(aSub[s_].fPLPan[0], 0.0f);
  const int64_t qPanUndone = frame();
  playFor(600);
  WQA_transportBtnClick(kWQABtnStop);
  settleAfter(100);

  const audiotest::tyWav w = heard();
  const auto dB = [&](int ch, int64_t qFrom) { return toneDB(w, ch, qFrom); };
  for (int ch : {0, 1}) {
    EXPECT_NEAR(dB(ch, qLevelUndone), 0.0, 0.1) << "the level undone, channel " << ch;
    EXPECT_NEAR(dB(ch, qLevelRedone), -12.0, 0.1) << "the level redone, channel " << ch;
    EXPECT_NEAR(dB(ch, qPanUndone), 0.0, 0.1) << "the pan undone, channel " << ch;
  }
}

// A level typed while the video is paused in the preview is heard from the
// resume on, as a level typed while it plays is heard at once.
TEST_F(EditorVideoPlay, ALevelTypedWhilePausedIsHeardFromTheResume) {
  ASSERT_NO_FATAL_FAILURE(playToneAtFullLevel("paused.mov"));
  const int k = items_[0];
  EXPECT_TRUE(typeAndLeave(gWQA.txtSubDBLevel, "-6"));
  const int64_t qPlaying = frame();
  playFor(600);
  WQA_transportBtnClick(kWQABtnPause);
  settleAfter(20);
  ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PAUSED);
  EXPECT_TRUE(typeAndLeave(gWQA.txtSubDBLevel, "-12"));
  playFor(300);
  WQA_transportBtnClick(kWQABtnPlay);
  settle();
  ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PLAYING);
  const int64_t qResumed = frame();
  playFor(600);
  WQA_transportBtnClick(kWQABtnStop);
  settleAfter(100);

  const audiotest::tyWav w = heard();
  for (int ch : {0, 1}) {
    EXPECT_NEAR(toneDB(w, ch, qPlaying), -6.0, 0.1) << "before the pause, channel " << ch;
    EXPECT_NEAR(toneDB(w, ch, qResumed), -12.0, 0.1) << "after the resume, channel " << ch;
  }
}

}  // namespace

// Two videos with sound, the first crossing to the second: they play in the
// preview as one gapless stream. While it plays the step buttons that would
// leave the stream are off; when the preview ends by itself, or is stopped,
// the stream is closed and the mixing window let go, the list stands ready at
// its first video (its picture in the preview), and Play plays it again.
TEST_F(EditorVideoPlay, ACrossFadingVideoListPlaysAsOneStreamAndIsReadyAgainAfterIt) {
  std::filesystem::create_directories(home_.path() + "/media");
  const std::string sRed = media("red.mov"), sBlue = media("blue.mov");
  for (const auto& [sFile, sColour] : {std::pair{sRed, "red"}, std::pair{sBlue, "blue"}})
    ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", std::string("color=c=") + sColour + ":s=64x48:r=25:d=2",
                                      "-f", "lavfi", "-i", "aevalsrc=0.25*sin(2*PI*440*t)|0.25*sin(2*PI*440*t):s=48000:d=2",
                                      "-c:v", "ffv1", "-c:a", "pcm_s16le", "-f", "matroska", sFile}));
  openOn({sRed, sBlue}, -2, [](tyAud& a) { a.nTransType = 1, a.nTransTime = 500; });
  const int a = items_[0], b = items_[1];
  ASSERT_GE(aAud[a].nGaplessSeqPtr, 0) << "the two videos make a gapless sequence";
  makeCurrent(0);
  const auto expectReady = [&](const char* sWhen) {
    SCOPED_TRACE(sWhen);
    EXPECT_FALSE(aSub[s_].bStartedInEditor);
    EXPECT_EQ(aAud[a].nAudState, JIX_CUE_STATE_READY) << aAud[a].sErrorMsg;
    EXPECT_EQ(aAud[a].sErrorMsg, "");
    EXPECT_EQ(aAud[a].nFileState, 1) << "the first video open again";
    EXPECT_EQ(gnLastMixingWindowCanvas, 0) << "the mixing window let go";
    expectPreview(0x0000FF, sWhen);
  };
  const auto playAWhile = [&](const char* sWhen) {
    SCOPED_TRACE(sWhen);
    WQA_transportBtnClick(kWQABtnPlay);
    settle();
    playFor(400);
    EXPECT_TRUE(aSub[s_].bStartedInEditor);
    EXPECT_TRUE(isActiveState(aAud[a].nAudState)) << aAud[a].nAudState << " " << aAud[a].sErrorMsg;
    for (int g : {gWQA.btnPrev, gWQA.btnNext, gWQA.btnLast}) EXPECT_EQ(getEnabled(g), 0) << getGadgetName(g);
  };
  playAWhile("the first play");
  WQA_transportBtnClick(kWQABtnStop);
  settleAfter(100);
  expectReady("stopped");
  const auto playThrough = [&](const char* sWhen) {
    SCOPED_TRACE(sWhen);
    ASSERT_TRUE(playUntil([&] { return aAud[b].nAudState == JIX_CUE_STATE_PLAYING; }, 3000)) << aAud[b].nAudState;
    expectPreview(0xFF0000, "crossed to the blue video");
    EXPECT_TRUE(playUntil([&] { return !aSub[s_].bStartedInEditor; }, 3000)) << "the preview ends by itself";
    settleAfter(100);
    expectReady("ended by itself");
  };
  playAWhile("played again");
  playThrough("the first time through");
  playAWhile("played after its end");
  playThrough("the second time through");

  // Stopped with everything else, the preview leaves no mark of its stream:
  // the step buttons follow the selected item again, and Play plays.
  playAWhile("played before everything stops");
  stopEverything(-1, 1, 1);
  settleAfter(100);
  WQA_SetTransportButtons();
  EXPECT_FALSE(aSub[s_].bStartedInEditor);
  EXPECT_EQ(getEnabled(gWQA.btnNext), 1) << "the next item can be stepped to";
  EXPECT_EQ(getEnabled(gWQA.btnLast), 1);
  playAWhile("played after everything stopped");
  playThrough("the third time through");
}

// Previewed on its output screen, an item of a list of videos that cross is
// drawn on the canvas its stream plays on there, which lies over the
// screen's own canvas: the item chosen is what the screen shows.
TEST_F(EditorVideoPlay, AnItemOfACrossingVideoListPreviewedOnItsScreenShowsOnItsStreamsCanvas) {
  std::filesystem::create_directories(home_.path() + "/media");
  const std::string sRed = media("red.mov"), sBlue = media("blue.mov");
  for (const auto& [sFile, sColour] : {std::pair{sRed, "red"}, std::pair{sBlue, "blue"}})
    ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", std::string("color=c=") + sColour + ":s=64x48:r=25:d=2",
                                      "-c:v", "ffv1", "-f", "matroska", sFile}));
  const tySecondScreen screen2;
  openOn({sRed, sBlue}, -2, [](tyAud& a) { a.nTransType = 1, a.nTransTime = 500; });
  const int b = items_[1];
  ASSERT_GE(aAud[b].nGaplessSeqPtr, 0) << "the two videos make a gapless sequence";
  setOwnState(gWQA.chkPreviewOnOutputScreen, 1);
  WQA_chkPreviewOnOutputScreen();
  ASSERT_EQ(gnPreviewOutputScreen, 2);
  makeCurrent(1);
  settleAfter(100);
  const int nCanvas = aAud[b].nCanvasNo;
  ASSERT_TRUE(guiIsGadget(nCanvas));
  ASSERT_NE(nCanvas, mainCanvasOf(aVideo[0].cvsCanvas)) << "the stream has a canvas of its own";
  const int c = pixel(nCanvas, guiGadgetWidth(nCanvas) / 2, guiGadgetHeight(nCanvas) / 2);
  EXPECT_TRUE(nearColour(c, 0xFF0000)) << std::hex << c << ": the blue video expected on the screen";
  EXPECT_EQ(grVidPicTarget[2].nMainCanvasNo, mainCanvasOf(aVideo[0].cvsCanvas))
      << "the screen's other pictures keep the whole screen";
  setOwnState(gWQA.chkPreviewOnOutputScreen, 0);
  WQA_chkPreviewOnOutputScreen();
  EXPECT_EQ(pixel(nCanvas, guiGadgetWidth(nCanvas) / 2, guiGadgetHeight(nCanvas) / 2), 0)
      << "the preview leaves the screen";
}

// While a list of videos that cross plays in the show as one stream, another
// such list in the editor cannot play as a second one: choosing its item and
// pressing Play leaves the playing cue playing, the editor says why, and
// its item is not put in error; once the show's list has ended, Play plays.
TEST_F(EditorVideoPlay, AListPlayingInTheShowIsNotStoppedByTheEditorsPreviewOfAnother) {
  std::filesystem::create_directories(home_.path() + "/media");
  std::vector<std::string> aFiles;
  for (const char* sColour : {"red", "blue", "lime", "white"}) {
    const std::string sFile = media(std::string(sColour) + ".mov");
    ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", std::string("color=c=") + sColour + ":s=64x48:r=25:d=1",
                                      "-f", "lavfi", "-i", "aevalsrc=0.25*sin(2*PI*440*t)|0.25*sin(2*PI*440*t):s=48000:d=1",
                                      "-c:v", "ffv1", "-c:a", "pcm_s16le", "-f", "matroska", sFile}));
    aFiles.push_back(sFile);
  }
  const int q1 = addCue("Q1");
  aCue[q1].sDescr = "Slides";
  const int s1 = addSub(q1, "A");
  aSub[s1].nOutputScreen = 2;
  std::vector<int> aShown;
  for (int i = 0; i < 2; i++) {
    showtest::tyItemSpec spec;
    spec.sFile = aFiles[i];
    aShown.push_back(addItem(s1, spec));
    aAud[aShown.back()].nFileFormat = 3;
  }
  aAud[aShown[0]].nTransType = 1, aAud[aShown[0]].nTransTime = 300;
  q_ = addCue("Q2");
  s_ = addSub(q_, "A");
  aSub[s_].nOutputScreen = 2;
  openOn({aFiles[2], aFiles[3]}, -2, [](tyAud& a) { a.nTransType = 1, a.nTransTime = 300; });
  const int k = items_[0], p = aShown[0];
  ASSERT_GE(aAud[p].nGaplessSeqPtr, 0);
  ASSERT_GE(aAud[k].nGaplessSeqPtr, 0);
  ASSERT_NE(aAud[p].nGaplessSeqPtr, aAud[k].nGaplessSeqPtr) << "two sequences";

  // Steps of the show, each once the show's videos have decoded sound for it.
  const auto showUntil = [&](const std::function<bool()>& pred, int nLimitMs) {
    for (int t = 0; t <= nLimitMs && !pred(); t += showtest::kStepMs) {
      for (const int n : aShown) showtest::awaitVideoSound(static_cast<uint32_t>(aAud[n].nPlayingVideoId));
      step();
      settle();
    }
    return pred();
  };
  go();
  ASSERT_TRUE(showUntil([&] { return aAud[p].nAudState == JIX_CUE_STATE_PLAYING; }, 2000)) << aAud[p].nAudState;
  jixtest::BoxLog boxes;
  makeCurrent(0);
  WQA_transportBtnClick(kWQABtnPlay);
  settle();
  showUntil([] { return false; }, 200);
  EXPECT_TRUE(isActiveState(aAud[p].nAudState)) << "the show's list plays on: " << aAud[p].nAudState;
  EXPECT_EQ(aAud[p].nFileState, 1);
  EXPECT_FALSE(isActiveState(aAud[k].nAudState)) << aAud[k].nAudState;
  EXPECT_NE(aAud[k].nAudState, JIX_CUE_STATE_ERROR) << aAud[k].sErrorMsg;
  EXPECT_FALSE(aSub[s_].bStartedInEditor);
  EXPECT_EQ(boxes.take(), getSubLabel(s_) +
                              "\tCannot start this video mixing stream because another video mixing stream is "
                              "currently playing (" + aAud[p].sAudLabel + ")\n");

  ASSERT_TRUE(showUntil([&] { return aSub[s1].nSubState >= JIX_CUE_STATE_COMPLETED; }, 4000)) << aSub[s1].nSubState;
  settleAfter(100);
  makeCurrent(0);
  WQA_transportBtnClick(kWQABtnPlay);
  settle();
  EXPECT_TRUE(playUntil([&] { return isActiveState(aAud[k].nAudState); }, 1000)) << aAud[k].nAudState;
  EXPECT_TRUE(aSub[s_].bStartedInEditor);
  EXPECT_EQ(boxes.take(), "");
}

// Played in the editor's preview through DirectShow, a 4:3 video fills the
// 16:9 preview's height, centred, as it does through the other libraries;
// it is not left at the film's own size in the preview's corner.
TEST_F(EditorVideoPlay, ADirectShowVideoPlayedInThePreviewFitsThePreview) {
  std::filesystem::create_directories(home_.path() + "/media");
  const std::string sFile = media("white.mov");
  ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "color=c=white:s=64x48:r=25:d=4", "-c:v", "mpeg4", sFile}));
  const tyDirectShowKept kept;
  grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_DSHOW;
  ASSERT_NO_FATAL_FAILURE(openOn({sFile}));
  const int k = items_[0];
  makeCurrent(0);
  WQA_transportBtnClick(kWQABtnPlay);
  settle();
  ASSERT_TRUE(isActiveState(aAud[k].nAudState)) << aAud[k].nAudState << " " << aAud[k].sErrorMsg;
  ASSERT_EQ(aAud[k].nVidPicTarget, 1);
  playFor(300);
  const int c = gWQA.cvsVideo;
  const int cw = guiGadgetWidth(c), ch = guiGadgetHeight(c);
  ASSERT_GT(cw * 3, ch * 4) << "a preview wider than 4:3";
  const int w = static_cast<int>(std::lround(ch * 4.0 / 3.0));
  EXPECT_EQ((std::vector<int>{aAud[k].nDisplayLeft, aAud[k].nDisplayTop, aAud[k].nDisplayWidth, aAud[k].nDisplayHeight}),
            (std::vector<int>{(cw - w) / 2, 0, w, ch}));
  // The white picture's extent on the canvas.
  auto lit = [&] {
    tyVideoFrame f;
    std::vector<int> v{-1, -1, -1, -1};
    if (!guiCanvasShownFrame(c, f)) return v;
    int x0 = f.width, y0 = f.height, x1 = -1, y1 = -1;
    for (int j = 0; j < f.height; j++)
      for (int i = 0; i < f.width; i++) {
        if (f.rgba[(static_cast<size_t>(j) * f.width + i) * 4] < 128) continue;
        x0 = std::min(x0, i), y0 = std::min(y0, j), x1 = std::max(x1, i), y1 = std::max(y1, j);
      }
    if (x1 >= 0) v = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return v;
  };
  const std::vector<int> want{(cw - w) / 2, 0, w, ch};
  EXPECT_TRUE(showtest::waitFor([&] {
    const std::vector<int> v = lit();
    for (size_t i = 0; i < 4; i++)
      if (std::abs(v[i] - want[i]) > 1) return false;
    return true;
  }, 5)) << "lit " << lit()[0] << "," << lit()[1] << " " << lit()[2] << "x" << lit()[3];
  WQA_transportBtnClick(kWQABtnStop);
  settleAfter(100);
}

// Stopped in the editor and played again through DirectShow, the preview
// starts from the item's start: the stopped film does not run on unseen.
TEST_F(EditorVideoPlay, ADirectShowPreviewStoppedAndPlayedAgainStartsFromTheStart) {
  const std::string sClip = copiedFixture("tone.mkv", "counter.mov");
  ASSERT_FALSE(sClip.empty());
  const tyDirectShowKept kept;
  grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_DSHOW;
  ASSERT_NO_FATAL_FAILURE(openOn({sClip}, 0));
  const int k = items_[0];
  makeCurrent(0);
  WQA_transportBtnClick(kWQABtnPlay);
  settle();
  ASSERT_TRUE(isActiveState(aAud[k].nAudState)) << aAud[k].nAudState << " " << aAud[k].sErrorMsg;
  playFor(400);
  WQA_transportBtnClick(kWQABtnStop);
  settleAfter(100);
  ASSERT_FALSE(isActiveState(aAud[k].nAudState));
  playFor(400);
  settleAfter(300);
  WQA_transportBtnClick(kWQABtnPlay);
  settle();
  ASSERT_TRUE(isActiveState(aAud[k].nAudState)) << aAud[k].nAudState << " " << aAud[k].sErrorMsg;
  playFor(100);
  EXPECT_LT(aAud[k].nRelFilePos, 300) << "played again from the start";
  expectShows(aAud[k].nRelFilePos, "played again");
  WQA_transportBtnClick(kWQABtnStop);
  settleAfter(100);
}

namespace {

// The library of a test in force while it lives; a TVideoGrabber test's
// players are freed after it.
struct tyLibraryInUse {
  tyDirectShowKept kept;
  int nLibrary;
  explicit tyLibraryInUse(int n) : nLibrary(n) {
    grVideoDriver.nVideoPlaybackLibrary = n;
    if (n == JIX_VPL_TVG) initTVG();
  }
  ~tyLibraryInUse() {
    if (nLibrary == JIX_VPL_TVG) destroyAllTVGControls();
  }
};

class EditorVideoPlayOtherLibrary : public EditorVideoPlay, public ::testing::WithParamInterface<int> {};

// Paused in the editor's preview through DirectShow or TVideoGrabber and
// let go elsewhere on the position slider, the video plays on from the
// slider's place, as it does through xVideo; it does not go back to where
// it was paused.
TEST_P(EditorVideoPlayOtherLibrary, APausedPreviewMovedWithTheSliderPlaysOnFromThere) {
  const tyLibraryInUse library(GetParam());
  ASSERT_NO_FATAL_FAILURE(playCounter(0));
  const int k = items_[0];
  ASSERT_EQ(aAud[k].nVideoPlaybackLibrary, GetParam());
  playFor(400);
  WQA_transportBtnClick(kWQABtnPause);
  playFor(200);
  ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PAUSED);
  makeCurrent(0);
  drag(gWQA.sldFileProg, 1500);
  settle();
  EXPECT_NEAR(aAud[k].nRelFilePos, 1500, kFrameMs) << "the item stands at the slider's place";
  WQA_transportBtnClick(kWQABtnPlay);
  playFor(200);
  EXPECT_NEAR(aAud[k].nRelFilePos, 1700, 2 * kFrameMs) << "played on from the slider's place";
  WQA_transportBtnClick(kWQABtnStop);
  settleAfter(100);
}

INSTANTIATE_TEST_SUITE_P(Libraries, EditorVideoPlayOtherLibrary, ::testing::Values(JIX_VPL_DSHOW, JIX_VPL_TVG),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return std::string(i.param == JIX_VPL_DSHOW ? "DirectShow" : "TVideoGrabber");
                         });

}  // namespace
