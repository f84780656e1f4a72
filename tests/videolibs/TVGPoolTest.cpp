// The pool of TVideoGrabber controls and the placement of their displays:
// lending, giving back at once or once nothing plays, the editor's preview
// controls, handles, and an item's size and position as zoom.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "GuiEnv.h"
#include "PatternVideo.h"
#include "QuestionWatch.h"
#include "ShowFixture.h"
#include "VideoShowFixture.h"
#include "AudioTestSupport.h"
#include "platform/gui/GuiVideoSink.h"
#include "video/fmVideo.h"
#include "audio/VUDisplay.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/audio/JixAudio.h"
#include "platform/video/JixTVideoGrabber.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"
#include "startup/Tracing.h"
#include "video/RotateImage.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/XVideoSetup.h"
#include "video/mmedia2.h"

namespace {

using showtest::ShowFixture;
using showtest::tyItemSpec;

class TVGPool : public ShowFixture {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    setFileTypeList();
    addOutput("Front", "1-2");
    initTVG();  // as the media layer's start: the kit's lists
    // Longer than the tests' longest span of the show's clock (two 5.1 s
    // looks), so that a video still plays at each look however fast the
    // engine decodes against that clock.
    sVideo_ = patterntest::makePatternVideo(folder_, "pattern.mov", 12);
    ASSERT_FALSE(sVideo_.empty());
    for (const char* q : {"Q1", "Q2"}) {
      const int s = addSub(addCue(q), "A");
      aSub[s].nOutputScreen = 2;
      tyItemSpec spec;
      spec.sFile = sVideo_;
      aAud[addItem(s, spec)].nFileFormat = 3;
    }
    load();
    for (int k = 1; k <= gnLastAud; k++)
      if (aAud[k].bAudTypeA) items_.push_back(k);
    ASSERT_EQ(items_.size(), 2u);
    // The pool from here on, as start-up leaves it.
    grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_TVG;
    resetTVGPool();
  }
  void TearDown() override {
    destroyAllTVGControls();
    freeXVideo();
    ShowFixture::TearDown();
    jixtest::stopGui();
    grVideoDriver.nVideoPlaybackLibrary = 2;
  }
  int sub(int k) const { return aAud[k].nSubIndex; }
  int freePreviewSlots() const {
    int n = 0;
    for (int i = 0; i <= grTVG.nLastTVGIndex; i++)
      if (gaTVG[i].nVidPicTarget == 1 && gaTVG[i].nAudPtr == -1 && gaTVG[i].nSubPtr == -1) n++;
    return n;
  }
  std::string sVideo_;
  std::vector<int> items_;
};

TEST_F(TVGPool, AFreeSlotWithALowerIndexIsLentBeforeTheOneTheItemHolds) {
  const int a = items_[0];
  ASSERT_EQ(createTVGControl(2), 0);
  ASSERT_EQ(createTVGControl(2), 1);
  ASSERT_EQ(createTVGControl(3), 2);
  gaTVG[1].nAudPtr = a, gaTVG[1].nSubPtr = sub(a);
  EXPECT_EQ(assignTVGControl(sub(a), a, 2), 0) << "the free slot 0 comes first";
  EXPECT_EQ(assignTVGControl(sub(a), a, 2), 0) << "and is then the item's";
  EXPECT_EQ(assignTVGControl(sub(items_[1]), items_[1], 2), 3) << "no free slot of target 2: a new control";
  EXPECT_EQ(gaTVG[3].nVidPicTarget, 2);
  EXPECT_EQ(assignTVGControl(-1, a, 2), -1);
}

TEST_F(TVGPool, HandlesAreFoundAndAFailedControlIsNeverLent) {
  setenv("JIX_VIDEO_FAIL_INIT", "1", 1);
  const int failed = createTVGControl(2);
  unsetenv("JIX_VIDEO_FAIL_INIT");
  ASSERT_EQ(failed, 0);
  EXPECT_EQ(tvgHandle(failed), 0u);
  EXPECT_EQ(getTVGIndexForHandle(0), -1) << "handle 0 is no handle, though slot 0 has it";
  const int a = items_[0];
  const int lent = assignTVGControl(sub(a), a, 2);
  EXPECT_EQ(lent, 1) << "the slot without a handle is passed over";
  EXPECT_EQ(getTVGIndexForHandle(tvgHandle(lent)), lent);
  EXPECT_EQ(getTVGIndexForAud(a, 2), -1) << "lending alone does not make it the item's screen slot";
}

// A file the kit cannot open leaves its control lent to no one: the next
// video takes it, instead of each failed open keeping one more control for
// the rest of the run.
TEST_F(TVGPool, AFileThatCannotBeOpenedGivesItsControlBack) {
  const int a = items_[0], b = items_[1];
  const std::string sBroken = folder_ + "/broken.mov";
  std::ofstream(sBroken) << "not a video";
  aAud[b].sFileName = sBroken;
  EXPECT_EQ(openVideoFileForTVG(b, 2), 0);
  EXPECT_EQ(aAud[b].nMainTVGIndex, -1);
  const int nLast = grTVG.nLastTVGIndex;
  ASSERT_GE(nLast, 0) << "the failed open was lent a control";
  EXPECT_EQ(gaTVG[nLast].nAudPtr, -1);
  EXPECT_EQ(gaTVG[nLast].nSubPtr, -1);
  ASSERT_GE(openVideoFileForTVG(a, 2), 5001);
  EXPECT_EQ(aAud[a].nMainTVGIndex, nLast) << "the next video plays on that control";
  EXPECT_EQ(grTVG.nLastTVGIndex, nLast) << "no new control was made";
}

// The main loop's look frees a waiting player only once nothing plays, and
// looks again at most every 5 s.
TEST_F(TVGPool, TheMainLoopFreesAWaitingPlayerOnceNothingPlays) {
  grMMedia.nScreensReqd = 1;
  const int a = items_[0], b = items_[1];
  ASSERT_GE(openVideoFileForTVG(a, 2), 5001);
  ASSERT_GE(openVideoFileForTVG(b, 2), 5002);
  const int sa = aAud[a].nMainTVGIndex;
  playTVGVideo(a, 2);
  playTVGVideo(b, 2);
  ASSERT_EQ(freeTVGControl(sa, 0), 0);
  ASSERT_EQ(grTVG.bFreeWaiting, 1);
  run(5100);
  checkFreeWaitingTVGControls();  // the other video still plays
  EXPECT_NE(_GetPlayerState(tvgHandle(sa)), 0);
  _PausePlayer(tvgHandle(sa));
  _PausePlayer(tvgHandle(aAud[b].nMainTVGIndex));
  checkFreeWaitingTVGControls();  // looked less than 5 s ago
  EXPECT_NE(_GetPlayerState(tvgHandle(sa)), 0);
  run(5100);
  checkFreeWaitingTVGControls();
  EXPECT_EQ(_GetPlayerState(tvgHandle(sa)), 0);
  EXPECT_EQ(grTVG.bFreeWaiting, 0);
}

TEST_F(TVGPool, WithOneScreenAStoppedVideoHidesAndIsClosedOnceNothingPlays) {
  grMMedia.nScreensReqd = 1;
  const int a = items_[0], b = items_[1];
  ASSERT_GE(openVideoFileForTVG(a, 2), 5001);
  ASSERT_GE(openVideoFileForTVG(b, 2), 5002);
  const int sa = aAud[a].nMainTVGIndex, sb = aAud[b].nMainTVGIndex;
  ASSERT_NE(sa, sb);
  playTVGVideo(a, 2);
  playTVGVideo(b, 2);
  ASSERT_EQ(isTVGPlaying(), 1);
  EXPECT_EQ(_GetDisplayAlphaBlendValue(tvgHandle(sa), 0), 255);
  EXPECT_EQ(freeTVGControl(sa, 0), 0) << "put off while another video plays";
  EXPECT_EQ(gaTVG[sa].bFreeWhenStopped, 1);
  EXPECT_EQ(grTVG.bFreeWaiting, 1);
  EXPECT_EQ(_GetDisplayAlphaBlendValue(tvgHandle(sa), 0), 0) << "its display is hidden at once";
  EXPECT_NE(_GetPlayerState(tvgHandle(sa)), 0) << "its player still open";
  _PausePlayer(tvgHandle(sa));
  _PausePlayer(tvgHandle(sb));
  // Stop-everything frees what waits.
  freeWaitingTVGControls();
  EXPECT_EQ(_GetPlayerState(tvgHandle(sa)), 0);
  EXPECT_EQ(gaTVG[sa].bFreeWhenStopped, 0);
  EXPECT_EQ(grTVG.bFreeWaiting, 0);
  // Closed to be given back: the slot is free again, though its item has
  // not been marked ended yet.
  EXPECT_EQ(gaTVG[sa].nAudPtr, -1);
  EXPECT_EQ(aAud[a].nMainTVGIndex, -1);
  aAud[b].nAudState = JIX_CUE_STATE_COMPLETED;
  EXPECT_EQ(freeTVGControl(sb, 1), 1);
  EXPECT_EQ(gaTVG[sb].nAudPtr, -1) << "an ended item's slot is free after its close";
  EXPECT_EQ(aAud[b].nMainTVGIndex, -1);
}

TEST_F(TVGPool, TheEditorOpensWithTwoFreePreviewControlsAndAPlayingOneSurvives) {
  createPreviewTVGControlsIfReqd();
  EXPECT_EQ(freePreviewSlots(), 2);
  createTVGControl(1);
  const int nLast = grTVG.nLastTVGIndex;
  createPreviewTVGControlsIfReqd();
  EXPECT_EQ(grTVG.nLastTVGIndex, nLast) << "three free: none made";
  resetTVGPool();
  const int a = items_[0];
  ASSERT_GE(openVideoFileForTVG(a, 1), 5001);
  const int s = aAud[a].nPreviewTVGIndex;
  createPreviewTVGControlsIfReqd();
  EXPECT_EQ(freePreviewSlots(), 2);
  playTVGVideo(a, 1);
  freePreviewTVGControls();
  EXPECT_EQ(gaTVG[s].nAudPtr, a) << "a preview slot still playing survives";
  EXPECT_EQ(_GetPlayerState(tvgHandle(s)), 3);
  _PausePlayer(tvgHandle(s));
  freePreviewTVGControls();
  EXPECT_EQ(gaTVG[s].nAudPtr, -1);
  EXPECT_EQ(_GetPlayerState(tvgHandle(s)), 0);
}

// The editor's preview put on its output screen while it plays: the
// screen's display shows it as the preview does, not invisible until the
// next play (the blender gives a display only alphas that change).
TEST_F(TVGPool, APreviewPutOnItsOutputScreenWhilePlayingIsSeenThere) {
  const int a = items_[0];
  ASSERT_GE(openVideoFileForTVG(a, 1), 5001);
  const int s = aAud[a].nPreviewTVGIndex;
  const uint32_t h = tvgHandle(s);
  playTVGVideo(a, 1);
  ASSERT_EQ(_GetDisplayAlphaBlendValue(h, 0), 255);
  ASSERT_EQ(gaTVG[s].bDualDisplay, 0);
  gnPreviewOutputScreen = 2;
  setTVGDisplayLocation(s);
  gnPreviewOutputScreen = 0;
  EXPECT_EQ(gaTVG[s].bDualDisplay, 1);
  EXPECT_EQ(_GetDisplayAlphaBlendValue(h, 1), 255);
  _PausePlayer(h);
}

// Two videos on one screen: the one run last lies on top, also when it is
// one run again after the other started, instead of playing unseen below.
class TVGPoolOnScreens : public TVGPool {
protected:
  // The operator's screen and output screen 2 beside it, as sized windows.
  void SetUp() override {
    showtest::setTwoScreens();
    TVGPool::SetUp();
  }
};

TEST_F(TVGPoolOnScreens, AVideoRunAgainOnItsScreenComesBackAboveTheOtherOne) {
  const std::string sGreen = folder_ + "/green.mov";
  ASSERT_TRUE(audiotest::runFfmpeg({"-y", "-loglevel", "error", "-f", "lavfi", "-i",
                                    "color=c=lime:s=320x180:r=25:d=12", "-c:v", "mpeg4", "-q:v", "2", sGreen}));
  const int a = items_[0], b = items_[1];
  aAud[b].sFileName = sGreen;
  ASSERT_GE(openVideoFileForTVG(a, 2), 5001);
  ASSERT_GE(openVideoFileForTVG(b, 2), 5002);
  const int sa = aAud[a].nMainTVGIndex;
  const int nCanvas = mainCanvasOf(aVideo[0].cvsCanvas);
  ASSERT_TRUE(guiIsGadget(nCanvas));
  // Whether the middle of the screen shows the plain green video all over.
  auto greenOnTop = [&] {
    tyVideoFrame f;
    if (!guiCanvasShownFrame(nCanvas, f) || f.width < 40 || f.height < 40) return false;
    for (int y = f.height / 2 - 10; y < f.height / 2 + 10; y++)
      for (int x = f.width / 2 - 10; x < f.width / 2 + 10; x++) {
        const size_t i = (static_cast<size_t>(y) * f.width + x) * 4;
        if (f.rgba[i + 1] < 200 || f.rgba[i] > 60 || f.rgba[i + 2] > 60) return false;
      }
    return true;
  };
  auto waitFor = [&](bool bGreen) {
    for (int n = 0; n < 500; n++) {
      if (greenOnTop() == bGreen) return true;
      run(20);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  };
  playTVGVideo(a, 2);
  playTVGVideo(b, 2);
  ASSERT_TRUE(waitFor(true)) << "the video started last lies on top";
  _PausePlayer(tvgHandle(sa));
  playTVGVideo(a, 2);
  EXPECT_TRUE(waitFor(false)) << "the one run again comes back above it";
  run(300);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(greenOnTop()) << "and stays there";
  EXPECT_EQ(gaTVG[sa].bTopOfTarget, 1);
  _PausePlayer(tvgHandle(sa));
  _PausePlayer(tvgHandle(aAud[b].nMainTVGIndex));
}

TEST_F(TVGPool, SizeAndPositionBecomeZoom) {
  const int a = items_[0];
  const int s = assignTVGControl(sub(a), a, 2);
  ASSERT_GE(s, 0);
  const uint32_t h = tvgHandle(s);
  struct {
    int nSize, nXPos, nYPos, nZoom, nX, nY;
  } cases[] = {{-100, 2500, 2500, 1200, 1152, 540}, {50, 0, 0, 1000, 0, 0}, {0, -5000, 1000, 1000, -1920, 216}};
  for (const auto& c : cases) {
    _SetDisplayLocation(h, 0, 0, 0, 1920, 1080);
    JIX_TVG_SetDisplayHost(h, 0, 0, 0, 0);
    _SetZoomXCenter(h, 0);
    _SetZoomYCenter(h, 0);
    aAud[a].nSize = c.nSize, aAud[a].nXPos = c.nXPos, aAud[a].nYPos = c.nYPos;
    _SetZoomCoeff(h, 1000);
    setTVGVideoSizeAndPos(s);
    int x = 0, y = 0;
    JIX_TVG_ZoomCenter(h, x, y);
    EXPECT_EQ(_GetZoomCoeff(h), c.nZoom) << c.nSize;
    EXPECT_EQ(x, c.nX) << c.nXPos;
    EXPECT_EQ(y, c.nY) << c.nYPos;
  }
}

TEST_F(TVGPool, TheDecoderCheckLooksForEitherFilterAndWarnsOnlyWhenAllowed) {
  const int a = items_[0];
  const std::string sListed = grTVG.sFilterList;
  EXPECT_NE(sListed.find("LAV Video Decoder"), std::string::npos) << "the engine's decoders are listed";
  grTVG.sFilterList = "ffdshow Video Decoder\r\nLAV Video Decoder\r\n";
  EXPECT_EQ(check_FFDSHOW_or_LAV_installed(a), 1);
  EXPECT_EQ(grTVG.bFFDSHOWFound + grTVG.bLAVFound, 2) << "the names are compared in lower case";
  // Neither decoder: no warning while the preference or the item says so.
  grTVG.sFilterList = "Some Other Filter\r\n";
  gnDTMAVideoCodecs = 1;
  EXPECT_EQ(check_FFDSHOW_or_LAV_installed(a), 0);
  gnDTMAVideoCodecs = 0;
  aAud[a].bCodecWarningShown = true;
  EXPECT_EQ(check_FFDSHOW_or_LAV_installed(a), 0);
  EXPECT_FALSE(gbFilterWarningShown) << "no warning was shown";
  clearCodecWarningShown(a);
  EXPECT_FALSE(aAud[a].bCodecWarningShown);
  grTVG.sFilterList = sListed;
  // The codec check of an open file logs what the kit found.
  ASSERT_GE(openVideoFileForTVG(a, 2), 5001);
  bool bLogged = false;
  for (const tyKeyEvent& e : recentKeyEvents())
    bLogged = bLogged || e.sText.find("sFileName=pattern.mov, VideoStreamAvailable=True, VideoCodec=mpeg4, "
                                      "AudioStreamAvailable=True, AudioCodec=pcm_s16le") != std::string::npos;
  EXPECT_TRUE(bLogged);
  EXPECT_FALSE(aAud[a].bCodecWarningShown) << "the file's codecs were found";
}

// A renderer is offered for video sound only for a DirectSound device of the
// list as the last probe left it: an entry past its end is left over from an
// earlier probe (a device since gone, whose renderer the kit still names).
TEST_F(TVGPool, VideoSoundIsOfferedOnlyOnDirectSoundDevicesOfTheLatestProbe) {
  BASS_DEVICEINFO info{};
  ASSERT_TRUE(BASS_GetDeviceInfo(1, &info) && info.name && info.name[0]) << "the kit lists a renderer";
  const std::string sName = info.name;
  const std::vector<tyPhysicalDev> aWasDevs = gaPhysicalDevs;
  const int nWasCount = gnPhysicalDevCount;
  const auto entry = [&](int nDriver, bool bDefault) {
    tyPhysicalDev d;
    d.nAudioDriver = nDriver;
    d.sDesc = sName;
    d.bDefaultDev = bDefault;
    return d;
  };
  struct {
    const char* sWhat;
    std::vector<tyPhysicalDev> aDevs;
    int nCount;
    std::string sSortKey;  // "" when nothing is offered
  } cases[] = {
      {"a DirectSound device", {entry(1, false)}, 1, "2" + sName},
      {"the default DirectSound device", {entry(1, true)}, 1, "1" + sName},
      {"a device of another driver", {entry(4, false)}, 1, ""},
      {"an entry past the probed list", {entry(4, false), entry(1, false)}, 1, ""},
      {"no device probed", {entry(1, true)}, 0, ""},
  };
  for (const auto& c : cases) {
    gaPhysicalDevs = c.aDevs;
    gnPhysicalDevCount = c.nCount;
    loadArrayVideoAudioDevs();
    if (c.sSortKey.empty()) {
      EXPECT_EQ(gnVidAudDevs, 0) << c.sWhat;
    } else {
      if (gnVidAudDevs < 1) {
        ADD_FAILURE() << c.sWhat << ": nothing offered";
        continue;
      }
      EXPECT_EQ(gaVidAudDev[0].sName, sName) << c.sWhat;
      EXPECT_EQ(gaVidAudDev[0].sSortKey, c.sSortKey) << c.sWhat;
    }
  }
  gaPhysicalDevs = aWasDevs;
  gnPhysicalDevCount = nWasCount;
  loadArrayVideoAudioDevs();
}

// The warning about a missing decoder is asked centred on the program's window,
// not in a corner of the screen, and it is asked once.
TEST_F(TVGPool, TheDecoderWarningIsCentredOnTheMainWindowAndAskedOnce) {
  const int a = items_[0];
  const std::string sListed = grTVG.sFilterList;
  grTVG.sFilterList = "Some Other Filter\r\n";
  gnDTMAVideoCodecs = 0;
  gbFilterWarningShown = false;
  clearCodecWarningShown(a);
  ASSERT_TRUE(guiOpenWindow(WMN, 250, 150, 700, 500, "main", GUI_WINDOW_BORDERLESS, -1));
  std::vector<jixtest::QuestionWatch::tyLook> aLooks;
  auto questions = jixtest::QuestionWatch::noting(aLooks, WMN, 0);  // OK
  EXPECT_EQ(check_FFDSHOW_or_LAV_installed(a), 0);
  EXPECT_EQ(check_FFDSHOW_or_LAV_installed(a), 0);
  questions.reset();
  guiCloseWindow(WMN);
  grTVG.sFilterList = sListed;
  const bool bShown = gbFilterWarningShown;
  gbFilterWarningShown = false;
  clearCodecWarningShown(a);
  ASSERT_EQ(aLooks.size(), 1u);
  EXPECT_TRUE(aLooks[0].bCentred) << "at " << aLooks[0].x << "," << aLooks[0].y;
  EXPECT_TRUE(aLooks[0].bIcon);
  EXPECT_TRUE(bShown);
}

}  // namespace
