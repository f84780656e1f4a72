// The video-audio device test of the production properties in a whole show
// on the WAV-file device: the production's test file, a tone video made at
// test time, is heard through the renderer that the current video-audio
// device is bound to, at the test level, until the test stops.
#include <gtest/gtest.h>

#include <string>

#include "VideoFixtures.h"
#include "VideoShowFixture.h"
#include "audio/VUDisplay.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/video/JixVideo.h"
#include "prodeditor/fmEditProd.h"
#include "startup/Prefs.h"
#include "video/XVideoSetup.h"

namespace {

using showtest::rms;
using showtest::waitFor;

class VidAudTestShow : public showtest::VideoShowFixture {
protected:
  void SetUp() override {
    VideoShowFixture::SetUp();
    tyVidAudLogicalDev& v = grProd.aVidAudLogicalDevs[0];
    v.sLogicalDev = "Video Sound";
    v.nDevType = JIX_DEVTYPE_VIDEO_AUDIO;
    v.nNumChans = 2;
    v.bAutoInclude = true;
    // As the media layer's start with xVideo: the kit's renderers are the
    // video-audio devices.
    loadArrayVideoAudioDevsForXVideo();
    // A cue that is never played: the production is not empty.
    showtest::tyItemSpec quiet;
    quiet.sFile = constTone("quiet.wav", showtest::framesOf(500), 0.0f);
    addAudioSub(addCue("Q1"), quiet);
  }
  void TearDown() override {
    stopVidAudTest();
    gnCurrVidAudDevMapDevPtr = -1;
    grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_XVIDEO;
    VideoShowFixture::TearDown();
  }
  uint32_t engineChannel() const override { return static_cast<uint32_t>(gnVidAudTestStream); }

  // A 3 s video with a 440 Hz tone of peak 1/8 on both channels.
  std::string toneVideo() {
    const std::string sPath = folder_ + "vidaudtest.mkv";
    if (!videotest::runFfmpeg({"-f", "lavfi", "-i", "color=c=0x305080:s=64x48:r=25:d=3", "-f", "lavfi", "-i",
                               "sine=f=440:r=48000:d=3", "-ac", "2", "-c:v", "ffv1", "-c:a", "pcm_s16le", sPath}))
      return "";
    return sPath;
  }
  // The production properties' working copy with its video-audio row 0
  // current, bound to the renderer of that name, as the operator binds it.
  void chooseVidAudDevice(const std::string& sRenderer) {
    grProdForDevChgs = grProd;
    loadDevMapsForDevChgs(false);
    const int d = getDevMapDevPtrForDevChgsDevNo(JIX_DEVGRP_VIDEO_AUDIO, 0);
    ASSERT_GE(d, 0) << "the video-audio device is in the edited map";
    tyDev& dev = gaDevForDevChgs[static_cast<size_t>(d)];
    dev.sPhysicalDev = sRenderer;
    dev.nPhysDevPtr = getPhysicalDevPtr(JIX_DEVTYPE_VIDEO_AUDIO, sRenderer, gnCurrAudioDriver);
    ASSERT_GE(dev.nPhysDevPtr, 0) << sRenderer;
    gnCurrVidAudDevMapDevPtr = d;
  }
  double windowRms(const audiotest::tyWav& w, int64_t qFrom, int nFromMs, int nToMs) const {
    return rms(w, 0, qFrom + showtest::framesOf(nFromMs), qFrom + showtest::framesOf(nToMs));
  }
};

TEST_F(VidAudTestShow, TheRenderersAreTheDefaultDeviceAndTheAudioLibrarysOutputs) {
  const int n = static_cast<int>(xVideo_GetAudioRenderers(0, 0, 0));
  ASSERT_GE(n, 1) << "the WAV-file device is an output";
  ASSERT_EQ(gnVideoAudioDevCount, n + 1);
  ASSERT_EQ(gaVideoAudioDevs.size(), static_cast<size_t>(n + 1));
  EXPECT_EQ(gaVideoAudioDevs[0].sVidAudName, "Windows Default Sound Device");
  EXPECT_EQ(gaVideoAudioDevs[0].nRendererIndex, 0);
  for (int i = 1; i <= n; i++) {
    EXPECT_EQ(gaVideoAudioDevs[static_cast<size_t>(i)].sVidAudName, "Audio Output " + std::to_string(i));
    EXPECT_EQ(gaVideoAudioDevs[static_cast<size_t>(i)].nRendererIndex, i);
  }
  // A production's video-audio device made on the first load takes the
  // default device, which the binding finds among the renderers.
  load();
  const int d = getDevMapDevPtrForLogicalDev(JIX_DEVGRP_VIDEO_AUDIO, "Video Sound");
  ASSERT_GE(d, 0);
  EXPECT_EQ(gaDev[static_cast<size_t>(d)].sPhysicalDev, "Windows Default Sound Device");
  EXPECT_EQ(gaDev[static_cast<size_t>(d)].nPhysDevPtr, 0);
}

struct tyRendererCase {
  const char* sName;
  const char* sRenderer;
};
void PrintTo(const tyRendererCase& c, std::ostream* os) { *os << c.sName; }

class VidAudTestOnRenderer : public VidAudTestShow, public ::testing::WithParamInterface<tyRendererCase> {};

TEST_P(VidAudTestOnRenderer, TheTestFileIsHeardAtTheTestLevelUntilTheTestStops) {
  const std::string sFile = toneVideo();
  ASSERT_FALSE(sFile.empty());
  load();
  grProd.sVidAudTestFile = sFile;
  chooseVidAudDevice(GetParam().sRenderer);
  play(200);
  const int64_t qStart = frame();
  startVidAudTest();
  ASSERT_NE(gnVidAudTestStream, 0) << xVideo_ErrorGetCode();
  const DWORD h = static_cast<DWORD>(gnVidAudTestStream);
  EXPECT_EQ(xVideo_ChannelGetState(h), xVideo_STATE_PLAYING);
  EXPECT_NE(JIX_Video_AudioStream(h), 0u) << "the test's sound has an output";
  play(600);
  setVidAudTestLevel(0.5f);
  float fVol = -1;
  xVideo_ChannelGetAttribute(h, xVideo_ATTRIB_VOL, &fVol);
  EXPECT_FLOAT_EQ(fVol, 50.0f) << "the test level without the master fader";
  play(600);
  setVidAudTestLevel(4.0f);
  xVideo_ChannelGetAttribute(h, xVideo_ATTRIB_VOL, &fVol);
  EXPECT_FLOAT_EQ(fVol, 100.0f) << "a level above full is held at full";
  play(400);
  stopVidAudTest();
  EXPECT_EQ(gnVidAudTestStream, 0);
  EXPECT_EQ(xVideo_ChannelGetState(h), 0u) << "the test stream is freed";
  run(400);

  const audiotest::tyWav w = heard();
  const double fFull = windowRms(w, qStart, 100, 550);
  EXPECT_NEAR(fFull, 0.125 / 2, 0.01) << "the tone at full level";
  EXPECT_NEAR(rms(w, 1, qStart + showtest::framesOf(100), qStart + showtest::framesOf(550)), fFull, 0.005);
  EXPECT_NEAR(windowRms(w, qStart, 700, 1150) / fFull, 0.5, 0.05) << "at the test level";
  EXPECT_NEAR(windowRms(w, qStart, 1300, 1550) / fFull, 1.0, 0.05);
  EXPECT_LT(windowRms(w, qStart, -200, 0), 0.001) << "nothing before the start";
  EXPECT_LT(windowRms(w, qStart, 1700, 2000), 0.001) << "nothing after the stop";
}

INSTANTIATE_TEST_SUITE_P(Renderers, VidAudTestOnRenderer,
                         ::testing::Values(tyRendererCase{"Default", "Windows Default Sound Device"},
                                           tyRendererCase{"FirstOutput", "Audio Output 1"}),
                         [](const ::testing::TestParamInfo<tyRendererCase>& i) { return std::string(i.param.sName); });

// What keeps the test from sounding: no current device, another library, no
// test file.
struct tyQuietCase {
  const char* sName;
  bool bDevice;
  int nLibrary;
  bool bFile;
  bool bStreamOpened;
};
void PrintTo(const tyQuietCase& c, std::ostream* os) { *os << c.sName; }

class QuietVidAudTest : public VidAudTestShow, public ::testing::WithParamInterface<tyQuietCase> {};

TEST_P(QuietVidAudTest, NothingIsHeard) {
  const tyQuietCase& c = GetParam();
  const std::string sFile = c.bFile ? toneVideo() : folder_ + "gone.mkv";
  ASSERT_FALSE(sFile.empty());
  load();
  grProd.sVidAudTestFile = sFile;
  if (c.bDevice) chooseVidAudDevice("Audio Output 1");
  grVideoDriver.nVideoPlaybackLibrary = c.nLibrary;
  const int64_t qStart = frame();
  startVidAudTest();
  setVidAudTestLevel(1.0f);
  EXPECT_EQ(gnVidAudTestStream != 0, c.bStreamOpened);
  if (gnVidAudTestStream) {
    EXPECT_NE(xVideo_ChannelGetState(static_cast<DWORD>(gnVidAudTestStream)), xVideo_STATE_PLAYING);
  }
  run(600);
  stopVidAudTest();
  EXPECT_EQ(gnVidAudTestStream, 0);
  const audiotest::tyWav w = heard();
  EXPECT_LT(windowRms(w, qStart, 0, 600), 0.001);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuietVidAudTest,
    ::testing::Values(tyQuietCase{"NoCurrentDevice", false, JIX_VPL_XVIDEO, true, true},
                      tyQuietCase{"DirectShowConfigured", true, JIX_VPL_DSHOW, true, false},
                      tyQuietCase{"TestFileMissing", true, JIX_VPL_XVIDEO, false, false}),
    [](const ::testing::TestParamInfo<tyQuietCase>& i) { return std::string(i.param.sName); });

}  // namespace
