// A device map built in memory, bound to the WAV-file devices: one mixer per
// output, each output's signal in its own channels of the rendered file, the
// output gains and the master fader as heard, a device lost while playing,
// and a computer without any sound device.
#include <gtest/gtest.h>

#include "GuiEnv.h"
#include "QuestionWatch.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AudioDevEnv.h"
#include "AudioDevFixture.h"
#include "AudioTestSupport.h"
#include "TempHome.h"
#include "JackServer.h"
#include "JixAudio.h"
#include "audio/AudioDevMap.h"
#include "audio/VUDisplay.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "prodeditor/fmEditProd.h"
#include "playback/SamQueue.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "video/XVideoSetup.h"

namespace {

using audiodev::AudioDevFixture;
using audiotest::readWav;
using audiotest::tyWav;

constexpr int kBlock = 4800;

// Binds the map's audio outputs for the driver, each device question the
// binding asks answered "Use Primary Device" at the option requester as the
// operator would; the questions asked, each one's lines joined by line feeds.
std::vector<std::string> mapAnsweringUsePrimary(int nAudioDriver) {
  using jixtest::QuestionWatch;
  std::vector<std::string> aAsked;
  {
    QuestionWatch watch([&aAsked] {
      std::string s;
      for (int g = QuestionWatch::kFirstLine; g < QuestionWatch::kFirstButton && guiIsGadget(g); g++)
        s += guiGetGadgetText(g) + "\n";
      aAsked.push_back(s);
      guiInjectClick(QuestionWatch::kFirstButton + 1, 5, 5);  // Use Primary Device
    });
    mapAudLogicalDevsToPhysicalDevs(nAudioDriver);
  }
  return aAsked;
}

class MapOutputs : public AudioDevFixture {
protected:
  // Front on outputs 1-2 and Rear on 3-4 of the four-channel WAV device.
  void bindFrontAndRear(int nDriver) {
    setenv("JIX_AUDIO_FILE_CHANS", "4", 1);
    grDriverSettings.bUseBASSMixer = true;
    addDevMap(nDriver);
    front_ = addAudioOutput("Front", "WAV file", "1-2", nDriver == JIX_DRV_BASS_DS ? BASS_SPEAKER_FRONT : 0);
    rear_ = addAudioOutput("Rear", "WAV file", "3-4", nDriver == JIX_DRV_BASS_DS ? BASS_SPEAKER_REAR : 0);
    ASSERT_EQ(loadArrayPhysicalDevs(nDriver, false), 1);
    try {
      mapAudLogicalDevsToPhysicalDevs(nDriver);
    } catch (const audiodev::ProgramEnded&) {
      FAIL() << audiodev::takeBoxes();
    }
  }
  uint32_t mixerOf(int nDev) {
    const int m = gaDev[nDev].nMixerStreamPtr;
    return m >= 0 ? gaMixerStreams[m].nMixerHandle : 0;
  }
  void feed(int nDev, float fValue) {
    const uint32_t src = constantSource(fValue, 2);
    ASSERT_NE(src, 0u);
    ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mixerOf(nDev), src, 0)) << BASS_ErrorGetCode();
  }
  tyWav heard(int nDriver) {
    closeDevices(nDriver);
    return readWav(nDriver == JIX_DRV_BASS_ASIO ? audiodev::asioFile() : audiodev::sharedModeFile());
  }
  // The two-channel device's last rendered frame holds fValue on both channels.
  void expectHeardOnBothChannels(int nDriver, float fValue) {
    render(kBlock);
    render(kBlock);
    const tyWav w = heard(nDriver);
    ASSERT_GT(w.frames(), 0);
    EXPECT_FLOAT_EQ(w.at(w.frames() - 1, 0), fValue);
    EXPECT_FLOAT_EQ(w.at(w.frames() - 1, 1), fValue);
  }
  int front_ = -1, rear_ = -1;
};

struct tyDriverCase {
  int nDriver;
  const char* sName;
};
void PrintTo(const tyDriverCase& c, std::ostream* os) { *os << c.sName; }

class EachDriver : public MapOutputs, public ::testing::WithParamInterface<tyDriverCase> {};

TEST_P(EachDriver, EachLogicalDeviceIsHeardInItsOwnChannels) {
  const int nDriver = GetParam().nDriver;
  bindFrontAndRear(nDriver);
  EXPECT_EQ(audiodev::takeBoxes(), "") << "nothing missing, nothing failing";
  EXPECT_TRUE(gbDevsMapped);
  ASSERT_EQ(gnMixerStreamCount, 2) << "one mixer per output";
  ASSERT_EQ(gaDev[front_].nMixerStreamPtr, 0);
  ASSERT_EQ(gaDev[rear_].nMixerStreamPtr, 1);
  for (int m = 0; m < 2; m++) {
    EXPECT_NE(gaMixerStreams[m].nMixerHandle, 0u);
    EXPECT_EQ(gaMixerStreams[m].nMixerChans, 2);
    EXPECT_EQ(gaMixerStreams[m].bMixerASIO, nDriver == JIX_DRV_BASS_ASIO);
    EXPECT_EQ(gaMixerStreams[m].bMixerDecode, nDriver == JIX_DRV_BASS_ASIO);
  }
  EXPECT_TRUE(gaPhysicalDevs[gaDev[front_].nPhysDevPtr].bInitialized);
  if (nDriver == JIX_DRV_BASS_ASIO) {
    EXPECT_EQ(gaDev[rear_].nFirstASIOChan, 2);
    EXPECT_EQ(gaDev[rear_].nLastASIOChan, 3);
    EXPECT_TRUE(gbASIOStarted);
  }
  feed(front_, 0.25f);
  feed(rear_, 0.5f);
  render(kBlock);
  render(kBlock);
  const tyWav w = heard(nDriver);
  ASSERT_EQ(w.chans, 4) << "the file has the output device's channels";
  ASSERT_GE(w.frames(), kBlock);
  const float expected[4] = {0.25f, 0.25f, 0.5f, 0.5f};
  for (int64_t f = w.frames() - 1000; f < w.frames(); f++)
    for (int c = 0; c < 4; c++) ASSERT_FLOAT_EQ(w.at(f, c), expected[c]) << "frame " << f << " channel " << c;
}

INSTANTIATE_TEST_SUITE_P(Drivers, EachDriver,
                         ::testing::Values(tyDriverCase{JIX_DRV_BASS_DS, "SharedMode"},
                                           tyDriverCase{JIX_DRV_BASS_ASIO, "Asio"}),
                         [](const auto& info) { return std::string(info.param.sName); });

// Interface outputs whose procedure has not run for over a second are told
// of on the status line, once in 5 minutes; closed outputs are not watched.
TEST_F(MapOutputs, InterfaceOutputsThatStopRunningAreToldOfOnTheStatusLine) {
  struct KeepDriver {
    int n = gnCurrAudioDriver;
    ~KeepDriver() { gnCurrAudioDriver = n; }
  } keep;
  bindFrontAndRear(JIX_DRV_BASS_ASIO);
  gnCurrAudioDriver = JIX_DRV_BASS_ASIO;
  ASSERT_TRUE(gbASIOStarted);
  render(kBlock);
  const std::string sStopped = "ASIO driver may have stopped. Mixer Stream = ";
  const auto toldAfterWatch = [&] {
    WMN_setStatusField("", 0, 0);
    watchAsioStall();
    return gsStatusText.rfind(sStopped, 0) == 0;
  };
  EXPECT_FALSE(toldAfterWatch()) << "the outputs ran just now: " << gsStatusText;
  EXPECT_GE(asioStallWatchDueIn(), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // the render clock stands still meanwhile
  EXPECT_TRUE(toldAfterWatch()) << gsStatusText;
  EXPECT_NE(gsStatusText.find("AsioProcTime="), std::string::npos) << gsStatusText;
  EXPECT_FALSE(toldAfterWatch()) << "told again at once";
  closeDevices(JIX_DRV_BASS_ASIO);
  EXPECT_EQ(asioStallWatchDueIn(), -1) << "closed outputs are still watched";
  WMN_setStatusField("", 0, 0);
}

struct tyGainCase {
  const char* sName;
  int nDriver;
  bool bMixers;
  float fDevGain, fMaster;
};
void PrintTo(const tyGainCase& c, std::ostream* os) { *os << c.sName; }

class Gains : public MapOutputs, public ::testing::WithParamInterface<tyGainCase> {};

// The output's gain times the master, measured in the rendered file.
TEST_P(Gains, OutputGainAndMasterReachTheOutput) {
  const tyGainCase& c = GetParam();
  setenv("JIX_AUDIO_FILE_CHANS", "2", 1);
  grDriverSettings.bUseBASSMixer = c.bMixers;
  addDevMap(c.nDriver);
  const int d = addAudioOutput("Front", "WAV file", "1-2");
  gaDev[d].fDevOutputGain = c.fDevGain;
  ASSERT_EQ(loadArrayPhysicalDevs(c.nDriver, false), 1);
  mapAudLogicalDevsToPhysicalDevs(c.nDriver);
  constexpr float kSource = 0.5f;
  if (c.bMixers) {
    feed(d, kSource);
  } else {
    // Without mixers a stream plays on the device itself.
    EXPECT_EQ(gaDev[d].nMixerStreamPtr, -1);
    const uint32_t src = constantSource(kSource, 2, gaDev[d].nBassDevice);
    ASSERT_NE(src, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(src, FALSE));
  }
  setMasterFader(c.fMaster, false);
  EXPECT_FLOAT_EQ(grMasterFader.fMasterFaderLevel, c.fMaster);
  render(kBlock);
  render(kBlock);
  const tyWav w = heard(c.nDriver);
  ASSERT_EQ(w.chans, 2);
  const double dSetting = 20.0 * std::log10(static_cast<double>(c.fDevGain) * c.fMaster);
  for (int ch = 0; ch < 2; ch++)
    EXPECT_NEAR(audiodev::levelDB(w, ch, 2000) - 20.0 * std::log10(kSource), dSetting, 0.05) << "channel " << ch;
}

INSTANTIATE_TEST_SUITE_P(Settings, Gains,
                         ::testing::Values(tyGainCase{"MixerGainAndMaster", JIX_DRV_BASS_DS, true, 0.5f, 0.8f},
                                           tyGainCase{"MixerUnity", JIX_DRV_BASS_DS, true, 1.0f, 1.0f},
                                           tyGainCase{"MixerQuiet", JIX_DRV_BASS_DS, true, 0.1f, 0.3f},
                                           tyGainCase{"AsioChannels", JIX_DRV_BASS_ASIO, true, 0.25f, 0.9f},
                                           tyGainCase{"GlobalVolume", JIX_DRV_BASS_DS, false, 1.0f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.sName); });

// A map naming a device this computer does not have asks about it; the
// answer "Use Primary Device" binds the output to the primary device, and
// the signal sent to it is heard there.
TEST_F(MapOutputs, UsePrimaryDeviceBindsAMissingDeviceToThePrimaryOutput) {
  setenv("JIX_AUDIO_FILE_CHANS", "2", 1);
  grDriverSettings.bUseBASSMixer = true;
  addDevMap(JIX_DRV_BASS_DS);
  front_ = addAudioOutput("Front", "Studio Monitors", "1-2", BASS_SPEAKER_FRONT);
  ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_DS, false), 1);
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  loadENUS();
  const std::vector<std::string> aAsked = mapAnsweringUsePrimary(JIX_DRV_BASS_DS);
  ASSERT_EQ(aAsked.size(), 1u);
  EXPECT_NE(aAsked[0].find("Studio Monitors"), std::string::npos) << aAsked[0];
  EXPECT_NE(aAsked[0].find("devices were not found:\n"), std::string::npos) << "one colon: " << aAsked[0];
  ASSERT_GE(gaDev[front_].nMixerStreamPtr, 0) << "bound, with a mixer on the primary device";
  feed(front_, 0.5f);
  expectHeardOnBothChannels(JIX_DRV_BASS_DS, 0.5f);
}

// An output whose device is missing, or cannot be opened, and that plays on a
// stand-in after "Use Primary Device" (a video's sound output: on the first
// renderer) is saved naming its own device, so the
// next opening with that device back plays there again; while the stand-in
// holds it a new binding keeps the name, and a device chosen since is saved
// as chosen.
TEST_F(MapOutputs, AnOutputOnAStandInIsSavedNamingItsOwnDevice) {
  jixtest::TempDir dir("standin");
  ASSERT_FALSE(dir.path().empty());
  const std::string sKeepCueFile = gsCueFile, sKeepFolder = gsDevMapExportFolder;
  const int nKeepLastMap = gnLastDevMap, nKeepCount = gnDevMapCount;
  gsCueFile = dir.path() + "/Show.jix11";
  gsDevMapExportFolder = dir.path();
  const auto physDevSaved = [&]() -> std::string {
    const std::string sPath = writeXMLDevMapFile("Test", "", false, true);
    if (sPath.empty()) return "(not written)";
    std::ifstream in(sPath);
    const std::string sText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t a = sText.find("<PhysDev>"), b = sText.find("</PhysDev>");
    return a == std::string::npos || b == std::string::npos ? "(none)" : sText.substr(a + 9, b - a - 9);
  };
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  loadENUS();
  struct Case {
    const char* sWhat;
    bool bBroken;  // listed, but cannot be opened; else not on this computer
  };
  for (const Case& c : {Case{"missing", false}, Case{"failing", true}}) {
    SCOPED_TRACE(c.sWhat);
    resetForCase();
    setenv("JIX_AUDIO_FILE_CHANS", "2", 1);
    grDriverSettings.bUseBASSMixer = true;
    addDevMap(JIX_DRV_BASS_DS);
    gnLastDevMap = 0;
    gnDevMapCount = 1;
    front_ = addAudioOutput("Front", "Studio Monitors", "1-2", BASS_SPEAKER_FRONT);
    ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_DS, false), 1);
    ASSERT_GE(gnPhysicalDevCount, 1);
    const std::string sPrimary = gaPhysicalDevs[0].sDesc;
    if (c.bBroken) {
      tyPhysicalDev broken = gaPhysicalDevs[0];
      broken.sDesc = "Studio Monitors";
      broken.nBassDevice = 9;  // no such device: it cannot be opened
      broken.bInitialized = false;
      broken.bDefaultDev = false;
      gaPhysicalDevs.push_back(broken);
      gnPhysicalDevCount++;
    }
    try {
      ASSERT_EQ(mapAnsweringUsePrimary(JIX_DRV_BASS_DS).size(), 1u);
    } catch (const audiodev::ProgramEnded&) {
      FAIL() << audiodev::takeBoxes();
    }
    audiodev::takeBoxes();
    EXPECT_EQ(gaDev[front_].sPhysicalDev, sPrimary) << "plays on the stand-in this run";
    EXPECT_EQ(physDevSaved(), "Studio Monitors");
    if (!c.bBroken) {
      mapAudLogicalDevsToPhysicalDevs(JIX_DRV_BASS_DS);  // bound again, on the stand-in
      EXPECT_EQ(gaDev[front_].sPhysicalDev, sPrimary);
      EXPECT_EQ(physDevSaved(), "Studio Monitors");
    }
    gaDev[front_].sPhysicalDev = "Desk Speakers";  // chosen in the device editor
    EXPECT_EQ(physDevSaved(), "Desk Speakers");
  }
  {
    // A video's sound output whose renderer is missing plays on the first
    // renderer.
    SCOPED_TRACE("video audio");
    const std::vector<tyVideoAudioDev> aKeptRenderers = gaVideoAudioDevs;
    const int nKeptRenderers = gnVideoAudioDevCount;
    resetForCase();
    addDevMap(JIX_DRV_BASS_DS);
    gnLastDevMap = 0;
    gnDevMapCount = 1;
    gaVideoAudioDevs.assign(1, tyVideoAudioDev{});
    gaVideoAudioDevs[0].sVidAudName = "Windows Default Sound Device";
    gnVideoAudioDevCount = 1;
    const int v = addAudioOutput("Video", "HDMI Monitor", "L-R");
    gaDev[v].nDevGrp = JIX_DEVGRP_VIDEO_AUDIO;
    gaDev[v].nDevType = JIX_DEVTYPE_VIDEO_AUDIO;
    EXPECT_EQ(mapAnsweringUsePrimary(JIX_DRV_BASS_DS).size(), 1u);
    audiodev::takeBoxes();
    EXPECT_EQ(gaDev[v].sPhysicalDev, "Windows Default Sound Device") << "plays on the first renderer this run";
    EXPECT_EQ(physDevSaved(), "HDMI Monitor");
    // The system's default renderer is the first of the list the video
    // engine gives: bound there, and saved as
    // the default, so another computer plays it on its own default.
    loadArrayVideoAudioDevsForXVideo();
    gaDev[v].sPhysicalDev = "Windows Default Sound Device";  // as a map read afresh names it
    gaDev[v].sStoodInFor.clear();
    gaDev[v].sStandIn.clear();
    EXPECT_EQ(mapAnsweringUsePrimary(JIX_DRV_BASS_DS).size(), 0u);
    EXPECT_EQ(audiodev::takeBoxes(), "");
    EXPECT_EQ(gaDev[v].nPhysDevPtr, 0);
    EXPECT_EQ(physDevSaved(), "Windows Default Sound Device");
    gaVideoAudioDevs = aKeptRenderers;
    gnVideoAudioDevCount = nKeptRenderers;
  }
  gsCueFile = sKeepCueFile;
  gsDevMapExportFolder = sKeepFolder;
  gnLastDevMap = nKeepLastMap;
  gnDevMapCount = nKeepCount;
}

// A card or a video's sound renderer that was missing when the map was read,
// or stood elsewhere in the list, is found where it stands now: the
// production's outputs follow the map to it, so the device editor opened
// afterwards has nothing to apply.
TEST_F(MapOutputs, TheProductionsOutputsFollowTheDeviceTheBindingFinds) {
  setenv("JIX_AUDIO_FILE_CHANS", "2", 1);
  grDriverSettings.bUseBASSMixer = true;
  addDevMap(JIX_DRV_BASS_DS);
  front_ = addAudioOutput("Front", "WAV file", "1-2", BASS_SPEAKER_FRONT);
  const int v = addAudioOutput("Video", "HDMI Monitor", "L-R");
  gaDev[v].nDevGrp = JIX_DEVGRP_VIDEO_AUDIO;
  gaDev[v].nDevType = JIX_DEVTYPE_VIDEO_AUDIO;
  grProd.aAudioLogicalDevs[1] = tyAudioLogicalDev{};
  grProd.aVidAudLogicalDevs[0].sLogicalDev = "Video";
  grProd.aVidAudLogicalDevs[0].nDevType = JIX_DEVTYPE_VIDEO_AUDIO;
  gnLastDevMap = 0;
  gnLastDev = v;
  const std::vector<tyVideoAudioDev> aKeptRenderers = gaVideoAudioDevs;
  const int nKeptRenderers = gnVideoAudioDevCount;
  gaVideoAudioDevs.assign(2, tyVideoAudioDev{});
  gaVideoAudioDevs[0].sVidAudName = "Windows Default Sound Device";
  gaVideoAudioDevs[1].sVidAudName = "HDMI Monitor";
  gnVideoAudioDevCount = 2;
  ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_DS, false), 1);
  for (const int nBefore : {-1, 3}) {  // not found at the read; another device's place
    SCOPED_TRACE(nBefore);
    for (int d : {front_, v}) gaDev[d].nPhysDevPtr = nBefore;
    grProd.aAudioLogicalDevs[0].nPhysDevPtr = grProd.aVidAudLogicalDevs[0].nPhysDevPtr = nBefore;
    mapAudLogicalDevsToPhysicalDevs(JIX_DRV_BASS_DS);
    EXPECT_EQ(audiodev::takeBoxes(), "");
    EXPECT_EQ(gaDev[v].nPhysDevPtr, 1);
    EXPECT_EQ(grProd.aAudioLogicalDevs[0].nPhysDevPtr, gaDev[front_].nPhysDevPtr);
    EXPECT_EQ(grProd.aVidAudLogicalDevs[0].nPhysDevPtr, 1);
    grProdForDevChgs = grProd;
    loadDevMapsForDevChgs(false);
    setEditLogicalDevsDerivedFields();
    WEP_setDevChgsBtns();
    EXPECT_FALSE(gbDevChgsPending) << "nothing edited";
  }
  gaVideoAudioDevs = aKeptRenderers;
  gnVideoAudioDevCount = nKeptRenderers;
}

// A card that is listed but cannot be opened (here the system's default
// device, so the primary one) stands first in the map. Answering "Use
// Primary Device" to the failure question moves it to the device that did
// open, further down the map, and what is sent to it is heard there.
TEST_F(MapOutputs, AFailingDeviceBeforeTheFirstGoodOneIsRebound) {
  setenv("JIX_AUDIO_FILE_CHANS", "2", 1);
  grDriverSettings.bUseBASSMixer = true;
  addDevMap(JIX_DRV_BASS_DS);
  const int stage = addAudioOutput("Stage", "Broken card", "1-2", BASS_SPEAKER_FRONT);
  front_ = addAudioOutput("Front", "WAV file", "1-2", BASS_SPEAKER_FRONT);
  ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_DS, false), 1);
  ASSERT_GE(gnPhysicalDevCount, 1);
  tyPhysicalDev broken = gaPhysicalDevs[0];
  broken.sDesc = "Broken card";
  broken.nBassDevice = 9;  // no such device: it cannot be opened
  broken.bInitialized = false;
  broken.bDefaultDev = true;
  gaPhysicalDevs.insert(gaPhysicalDevs.begin(), broken);
  gnPhysicalDevCount++;
  gnPrimaryPhysDev = 0;
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  loadENUS();
  std::vector<std::string> aAsked;
  try {
    aAsked = mapAnsweringUsePrimary(JIX_DRV_BASS_DS);
  } catch (const audiodev::ProgramEnded&) {
    FAIL() << audiodev::takeBoxes();
  }
  ASSERT_EQ(aAsked.size(), 1u) << "the failure question only";
  EXPECT_NE(aAsked[0].find("could not be initialized"), std::string::npos) << aAsked[0];
  EXPECT_NE(aAsked[0].find("Broken card (assigned to Stage)"), std::string::npos) << aAsked[0];
  EXPECT_EQ(gaDev[stage].sPhysicalDev, "WAV file");
  EXPECT_EQ(gaDev[stage].nBassDevice, gaDev[front_].nBassDevice);
  ASSERT_GE(gaDev[stage].nMixerStreamPtr, 0);
  feed(stage, 0.25f);
  expectHeardOnBothChannels(JIX_DRV_BASS_DS, 0.25f);
}

// A device that could not be opened when the mixers were built is tried
// again at the next build (the meters ask for one whenever a device has no
// mixer). Opened then, it takes a slot of its own: the slot after it in the
// count belongs to the next device's mixer, which goes on as it was, and the
// next device (given the no-sound device this run) is not heard on it.
TEST_F(MapOutputs, ADeviceOpenedAtASecondBuildLeavesTheNextDevicesMixerAlone) {
  setenv("JIX_AUDIO_FILE_CHANS", "2", 1);
  grDriverSettings.bUseBASSMixer = true;
  addDevMap(JIX_DRV_BASS_DS);
  front_ = addAudioOutput("Front", "WAV file", "1-2", BASS_SPEAKER_FRONT);
  const int spare = addAudioOutput("Spare", "WAV file", "1-2", BASS_SPEAKER_FRONT);
  gaDev[spare].bIgnoreDevThisRun = true;
  ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_DS, false), 1);
  // The WAV-file device cannot open while a folder stands where its file goes.
  const std::filesystem::path file = audiodev::sharedModeFile();
  std::filesystem::remove(file);
  ASSERT_TRUE(std::filesystem::create_directory(file));
  createMixerStreams(true);
  EXPECT_NE(audiodev::takeBoxes().find("could not be initialized"), std::string::npos);
  EXPECT_LT(gaDev[front_].nMixerStreamPtr, 0);
  ASSERT_EQ(gaDev[spare].nMixerStreamPtr, 0);
  const uint32_t hSpare = mixerOf(spare);
  ASSERT_NE(hSpare, 0u);
  std::filesystem::remove(file);
  createMixerStreams(true);
  EXPECT_EQ(audiodev::takeBoxes(), "");
  ASSERT_GE(gaDev[front_].nMixerStreamPtr, 0);
  EXPECT_NE(gaDev[front_].nMixerStreamPtr, gaDev[spare].nMixerStreamPtr);
  EXPECT_EQ(mixerOf(spare), hSpare);
  EXPECT_GT(gnMixerStreamCount, gaDev[front_].nMixerStreamPtr);
  feed(front_, 0.25f);
  feed(spare, 0.5f);
  expectHeardOnBothChannels(JIX_DRV_BASS_DS, 0.25f);
}

// A device plugged in while the missing-device question is up is found by
// "Try again": the sound system looks for its devices anew, the output is
// bound to it and the devices listed before keep their numbers. (A process
// of its own, whose sound configuration the test writes: first one device,
// then a second one as the question is answered, and a third for the device
// map chooser's Try again.)
// (The sound system lists its devices only beside a "default" one, and reads
// its configuration again only when it is another file: a new one takes the
// place of the old one.)
std::string writeSoundConf(const std::string& sPath, const std::vector<std::string>& aDevices) {
  const std::string sNew = sPath + ".new";
  {
    std::ofstream f(sNew, std::ios::trunc);
    f << "pcm.default { type null }\n";
    for (const std::string& s : aDevices) f << "pcm." << s << " { type null }\n";
    if (!f) return "cannot write " + sNew;
  }
  std::error_code ec;
  std::filesystem::rename(sNew, sPath, ec);
  return ec ? "cannot replace " + sPath + ": " + ec.message() : std::string();
}

TEST(TryAgain, FindsADevicePluggedInWhileTheQuestionIsUp) {
  const jixtest::TempDir dir("jixtryagain");
  ASSERT_FALSE(dir.path().empty());
  const std::string sConf = dir.path() + "/asound.conf";
  ASSERT_EQ(writeSoundConf(sConf, {"Stage"}), "");
  std::string sOut;
  const int nStatus = audiodev::runChildTest("TryAgainChild.DISABLED_Run",
                                             {"ALSA_CONFIG_PATH=" + sConf, "JIX_TEST_SOUND_CONF=" + sConf}, &sOut);
  EXPECT_EQ(nStatus, 0) << sOut;
  EXPECT_NE(sOut.find("[  PASSED  ] 1 test"), std::string::npos) << sOut;
}

class TryAgainChild : public MapOutputs {};

TEST_F(TryAgainChild, DISABLED_Run) {
  const char* sConf = std::getenv("JIX_TEST_SOUND_CONF");
  ASSERT_TRUE(sConf && *sConf);
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  loadENUS();
  grDriverSettings.bUseBASSMixer = true;
  addDevMap(JIX_DRV_BASS_DS);
  front_ = addAudioOutput("Front", "Booth", "1-2", BASS_SPEAKER_FRONT);
  ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_DS, false), 1);
  const int nStage = getPhysicalDevPtr(JIX_DEVTYPE_AUDIO_OUT, "Stage", JIX_DRV_BASS_DS, "", 0, false);
  ASSERT_GE(nStage, 0) << "the sound system lists the configured device";
  const int nStageBass = gaPhysicalDevs[nStage].nBassDevice;
  ASSERT_LT(getPhysicalDevPtr(JIX_DEVTYPE_AUDIO_OUT, "Booth", JIX_DRV_BASS_DS, "", 0, false), 0);
  using jixtest::QuestionWatch;
  int nAsked = 0;
  std::string sWritten;
  {
    QuestionWatch watch([&] {
      if (++nAsked == 1) {
        sWritten = writeSoundConf(sConf, {"Stage", "Booth"});
        guiInjectClick(QuestionWatch::kFirstButton, 5, 5);  // Try again
      } else {
        guiInjectClick(QuestionWatch::kFirstButton + 1, 5, 5);  // Use Primary Device
      }
    });
    mapAudLogicalDevsToPhysicalDevs(JIX_DRV_BASS_DS);
  }
  ASSERT_EQ(sWritten, "");
  EXPECT_EQ(nAsked, 1) << "asked again after the device was plugged in";
  EXPECT_EQ(audiodev::takeBoxes(), "");
  EXPECT_EQ(gaDev[front_].sPhysicalDev, "Booth");
  const int nBooth = getPhysicalDevPtr(JIX_DEVTYPE_AUDIO_OUT, "Booth", JIX_DRV_BASS_DS, "", 0, false);
  ASSERT_GE(nBooth, 0);
  EXPECT_EQ(gaDev[front_].nPhysDevPtr, nBooth);
  EXPECT_EQ(gaDev[front_].nBassDevice, gaPhysicalDevs[nBooth].nBassDevice);
  BASS_DEVICEINFO info{};
  ASSERT_TRUE(BASS_GetDeviceInfo(static_cast<DWORD>(gaDev[front_].nBassDevice), &info));
  EXPECT_STREQ(info.name, "Booth");
  ASSERT_TRUE(BASS_GetDeviceInfo(static_cast<DWORD>(nStageBass), &info));
  EXPECT_STREQ(info.name, "Stage") << "a device listed before keeps its number";
  EXPECT_GE(gaDev[front_].nMixerStreamPtr, 0) << "opened, with its mixer";
  // The device map chooser's Try again (its devices closed first) looks anew too.
  closeDevices(JIX_DRV_BASS_DS);
  ASSERT_EQ(writeSoundConf(sConf, {"Stage", "Booth", "Wings"}), "");
  reloadDevices(JIX_DRV_BASS_DS);
  EXPECT_GE(getPhysicalDevPtr(JIX_DEVTYPE_AUDIO_OUT, "Wings", JIX_DRV_BASS_DS, "", 0, false), 0);
  EXPECT_GE(getPhysicalDevPtr(JIX_DEVTYPE_AUDIO_OUT, "Booth", JIX_DRV_BASS_DS, "", 0, false), 0);
}

// The multichannel driver's JACK output, named by the device map, is found
// by Try again when its server was started while the question was up.
TEST(TryAgain, FindsAJackServerStartedWhileTheQuestionIsUp) {
  if (!jacktest::jackdInstalled()) GTEST_SKIP() << "jackd is not installed";
  std::string sOut;
  const int nStatus = audiodev::runChildTest("TryAgainChild.DISABLED_Jack", {}, &sOut);
  EXPECT_EQ(nStatus, 0) << sOut;
  EXPECT_NE(sOut.find("[  PASSED  ] 1 test"), std::string::npos) << sOut;
}

TEST_F(TryAgainChild, DISABLED_Jack) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  loadENUS();
  grDriverSettings.bUseBASSMixer = true;
  addDevMap(JIX_DRV_BASS_ASIO);
  front_ = addAudioOutput("Front", "JACK", "1-2", 0);
  ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_ASIO, false), 1);
  ASSERT_LT(getPhysicalDevPtr(JIX_DEVTYPE_AUDIO_OUT, "JACK", JIX_DRV_BASS_ASIO, "", 0, false), 0)
      << "no server answers yet";
  std::optional<jacktest::tyJackServer> server;
  using jixtest::QuestionWatch;
  int nAsked = 0;
  {
    QuestionWatch watch([&] {
      if (++nAsked == 1) {
        server.emplace(256);
        guiInjectClick(QuestionWatch::kFirstButton, 5, 5);  // Try again
      } else {
        guiInjectClick(QuestionWatch::kFirstButton + 1, 5, 5);  // Use Primary Device
      }
    });
    mapAudLogicalDevsToPhysicalDevs(JIX_DRV_BASS_ASIO);
  }
  ASSERT_TRUE(server && server->running()) << (server ? server->whyNotRunning() : "never asked");
  EXPECT_EQ(nAsked, 1) << "asked again after the server was started";
  EXPECT_EQ(audiodev::takeBoxes(), "");
  EXPECT_EQ(gaDev[front_].sPhysicalDev, "JACK");
  const int nJack = getPhysicalDevPtr(JIX_DEVTYPE_AUDIO_OUT, "JACK", JIX_DRV_BASS_ASIO, "", 0, false);
  ASSERT_GE(nJack, 0);
  EXPECT_EQ(gaDev[front_].nPhysDevPtr, nJack);
  EXPECT_EQ(gaDev[front_].nBassASIODevice, gaPhysicalDevs[nJack].nBassASIODevice);
  BASS_ASIO_DEVICEINFO info{};
  ASSERT_TRUE(BASS_ASIO_GetDeviceInfo(static_cast<DWORD>(gaDev[front_].nBassASIODevice), &info));
  EXPECT_STREQ(info.name, "JACK");
  // Our client goes before its server does.
  closeDevices(JIX_DRV_BASS_ASIO);
}

// The question about a missing device is asked centred on the window it
// belongs to (the splash window while a production loads) and with the
// warning icon, not in a corner of the screen without it.
TEST_F(MapOutputs, TheMissingDeviceQuestionIsCentredOnItsWindowWithTheWarningIcon) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  loadENUS();
  setenv("JIX_AUDIO_FILE_CHANS", "2", 1);
  grDriverSettings.bUseBASSMixer = true;
  addDevMap(JIX_DRV_BASS_DS);
  front_ = addAudioOutput("Front", "Studio Monitors", "1-2", BASS_SPEAKER_FRONT);
  ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_DS, false), 1);
  ASSERT_TRUE(guiOpenWindow(WSP, 300, 200, 600, 400, "splash", GUI_WINDOW_BORDERLESS, -1));
  std::vector<jixtest::QuestionWatch::tyLook> aLooks;
  auto questions = jixtest::QuestionWatch::noting(aLooks, WSP, 1);  // Use Primary Device
  mapAudLogicalDevsToPhysicalDevs(JIX_DRV_BASS_DS);
  questions.reset();
  guiCloseWindow(WSP);
  ASSERT_EQ(aLooks.size(), 1u);
  EXPECT_TRUE(aLooks[0].bCentred) << "at " << aLooks[0].x << "," << aLooks[0].y;
  EXPECT_TRUE(aLooks[0].bIcon);
  EXPECT_GE(gaDev[front_].nMixerStreamPtr, 0) << "the answer still binds the output to the primary device";
}

TEST_F(MapOutputs, AFaderMuteSilencesTheOutputWhateverTheMaster) {
  bindFrontAndRear(JIX_DRV_BASS_DS);
  gaDev[front_].nFaderState = 1;
  feed(front_, 0.5f);
  feed(rear_, 0.5f);
  setMasterFader(1.0f, false);
  render(kBlock);
  render(kBlock);
  const tyWav w = heard(JIX_DRV_BASS_DS);
  ASSERT_EQ(w.chans, 4);
  EXPECT_EQ(w.at(w.frames() - 1, 0), 0.0f);
  EXPECT_FLOAT_EQ(w.at(w.frames() - 1, 2), 0.5f);
}

// After the faders window has had the master (the window closed, the
// production kept), an output it never held follows the main fader's keys,
// mute and reset, and a level the remote app sets, as it follows a drag.
struct tyMainFaderCase {
  const char* sName;
  std::function<void()> act;
};
void PrintTo(const tyMainFaderCase& c, std::ostream* os) { *os << c.sName; }

class MainFaderAfterFadersWindow : public MapOutputs, public ::testing::WithParamInterface<tyMainFaderCase> {};

TEST_P(MainFaderAfterFadersWindow, AnOutputTheWindowNeverHeldFollowsTheMainFader) {
  bindFrontAndRear(JIX_DRV_BASS_DS);
  grProd.nMVIncrements = 40;
  setMasterFaderSliderValue(10000, true);
  setMasterFaderSliderBaseValue(6000);
  setMasterFader(1.0f, false);
  grMasterFader.fFadersMasterLevel = 1.0f;
  grMasterFader.bFadersMasterActive = true;  // left set when the window closed
  feed(rear_, 0.5f);
  GetParam().act();
  ASSERT_LT(masterFaderSliderValue(), 10000) << "the action moves the fader";
  const float fLevel = grMasterFader.fLastMasterFaderLevel;  // the level it applied
  ASSERT_LT(fLevel, 0.99f);
  render(kBlock);
  render(kBlock);
  const tyWav w = heard(JIX_DRV_BASS_DS);
  ASSERT_EQ(w.chans, 4);
  EXPECT_NEAR(w.at(w.frames() - 1, 2), 0.5f * fLevel, 1e-5f);
  EXPECT_NEAR(w.at(w.frames() - 1, 3), 0.5f * fLevel, 1e-5f);
  grMasterFader.bFadersMasterActive = false;
  gbMasterFaderMuted = false;
}

INSTANTIATE_TEST_SUITE_P(Outputs, MainFaderAfterFadersWindow,
                         ::testing::Values(tyMainFaderCase{"stepDown", [] { adjustMasterFader(-8); }},
                                           tyMainFaderCase{"mute", [] { muteMasterFader(); }},
                                           tyMainFaderCase{"reset", [] { resetMasterFader(); }},
                                           tyMainFaderCase{"remoteApp",
                                                           [] {
                                                             // The queue runs once start-up is over.
                                                             const bool bWas = gbInitialising;
                                                             gbInitialising = false;
                                                             samAddRequest("remote", JIX_SAM_SET_MASTER_FADER, 0,
                                                                           0.25f, 1);
                                                             samProcess();
                                                             gbInitialising = bWas;
                                                           }}),
                         [](const auto& info) { return std::string(info.param.sName); });

TEST(MasterFader, GlobalVolumeIsHeldWithinFullScale) {
  gbUseBASS = true;
  gbUseBASSMixer = false;
  const struct {
    float fLevel;
    DWORD nVolume;
  } cases[] = {{0.5f, 5000}, {1.2f, 10000}, {-0.3f, 0}, {0.00004f, 0}, {0.00006f, 1}};
  for (const auto& c : cases) {
    setMasterFader(c.fLevel, true);
    EXPECT_EQ(BASS_GetConfig(BASS_CONFIG_GVOL_STREAM), c.nVolume) << c.fLevel;
  }
  setMasterFader(1.0f, true);
  gbUseBASS = false;
}

TEST(MasterFader, MuteTwiceRestoresAndAStepUpEndsTheMute) {
  grProd.nMVIncrements = 40;
  setMasterFader(1.0f, true);
  adjustMasterFader(-4);  // 10000 - 4 * 250
  EXPECT_EQ(masterFaderSliderValue(), 9000);
  muteMasterFader();
  EXPECT_TRUE(gbMasterFaderMuted);
  EXPECT_EQ(masterFaderSliderValue(), 0);
  EXPECT_FLOAT_EQ(grMasterFader.fMasterFaderLevel, 0.0f);
  muteMasterFader();
  EXPECT_FALSE(gbMasterFaderMuted);
  EXPECT_EQ(masterFaderSliderValue(), 9000);
  EXPECT_GT(grMasterFader.fMasterFaderLevel, 0.0f);
  muteMasterFader();
  EXPECT_EQ(masterFaderSliderValue(), 0);
  adjustMasterFader(1);
  EXPECT_FALSE(gbMasterFaderMuted);
  EXPECT_EQ(masterFaderSliderValue(), 250);
  EXPECT_GT(grMasterFader.fMasterFaderLevel, 0.0f);
  resetMasterFader();
}

// ---- A device lost while playing (a process of its own: the loss stays).
// The audio library offers one WAV-file device at a time, so the output that
// plays on is a stream on the no-sound device, kept in time by the same clock.

TEST(DeviceLoss, IsAnnouncedOnceAndTheOtherOutputPlaysOn) {
  std::string sOut;
  const int nStatus = audiodev::runChildTest("DeviceLossChild.DISABLED_Run", {}, &sOut);
  EXPECT_EQ(nStatus, 0) << sOut;
  EXPECT_NE(sOut.find("[  PASSED  ] 1 test"), std::string::npos) << sOut;
}

class DeviceLossChild : public MapOutputs {};

TEST_F(DeviceLossChild, DISABLED_Run) {
  grDriverSettings.bUseBASSMixer = true;
  addDevMap(JIX_DRV_BASS_DS);
  const int d = addAudioOutput("Front", "WAV file", "1-2");
  ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_DS, false), 1);
  mapAudLogicalDevsToPhysicalDevs(JIX_DRV_BASS_DS);
  ASSERT_EQ(audiodev::takeBoxes(), "");
  feed(d, 0.5f);
  const uint32_t other = constantSource(0.25f, 2, 0);
  ASSERT_NE(other, 0u);
  ASSERT_TRUE(BASS_ChannelPlay(other, FALSE));
  render(kBlock);
  checkDevicesStillAvailable();
  EXPECT_EQ(audiodev::takeBoxes(), "") << "nothing lost yet";
  ASSERT_TRUE(JIX_Audio_SimulateDeviceLoss(static_cast<DWORD>(gaDev[d].nBassDevice)));
  const QWORD nBefore = BASS_ChannelGetPosition(other, BASS_POS_BYTE);
  render(kBlock);
  checkDevicesStillAvailable();
  EXPECT_EQ(audiodev::takeBoxes(),
            "JIX Device Check\tWARNING! Device(s) lost!\r\n\r\nThe following device(s) are not available:\r\nFront "
            "(WAV file)\r\n\r\nYou may need to close and restart JIX after the device(s) have been reconnected.\n");
  EXPECT_TRUE(gaDev[d].bDevLost);
  // Still missing at the next check: not announced again; playing on, gains
  // and closing go on without a failure.
  render(kBlock);
  checkDevicesStillAvailable();
  EXPECT_EQ(audiodev::takeBoxes(), "");
  setMasterFader(0.5f, false);
  render(kBlock);
  const QWORD nAfter = BASS_ChannelGetPosition(other, BASS_POS_BYTE);
  EXPECT_EQ(nAfter - nBefore, static_cast<QWORD>(3 * kBlock * 2 * sizeof(float))) << "the other output played on";
  EXPECT_EQ(BASS_ChannelIsActive(other), BASS_ACTIVE_PLAYING);
  closeDevices(JIX_DRV_BASS_DS);
  EXPECT_EQ(audiodev::takeBoxes(), "");
}

// The control thread runs the check: the box that tells of the loss is left
// to the main thread, so the control thread goes on at once (a box on
// screen waits for its OK, and would hold every fade and follow-on).
TEST(DeviceLoss, FoundByTheControlThreadIsShownByTheMainThread) {
  std::string sOut;
  const int nStatus = audiodev::runChildTest("DeviceLossChild.DISABLED_FromAnotherThread", {}, &sOut);
  EXPECT_EQ(nStatus, 0) << sOut;
  EXPECT_NE(sOut.find("[  PASSED  ] 1 test"), std::string::npos) << sOut;
}

TEST_F(DeviceLossChild, DISABLED_FromAnotherThread) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  addDevMap(JIX_DRV_BASS_DS);
  const int d = addAudioOutput("Front", "WAV file", "1-2");
  ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_DS, false), 1);
  mapAudLogicalDevsToPhysicalDevs(JIX_DRV_BASS_DS);
  ASSERT_EQ(audiodev::takeBoxes(), "");
  ASSERT_TRUE(JIX_Audio_SimulateDeviceLoss(static_cast<DWORD>(gaDev[d].nBassDevice)));
  std::thread control([] { checkDevicesStillAvailable(); });
  control.join();
  EXPECT_TRUE(gaDev[d].bDevLost);
  EXPECT_EQ(audiodev::takeBoxes(), "") << "the checking thread shows no box itself";
  std::string sBoxes;
  tyGuiEvent ev;
  for (int n = 0; n < 100 && sBoxes.empty(); ++n) {
    guiWaitEvent(50, ev);
    sBoxes = audiodev::takeBoxes();
  }
  EXPECT_EQ(sBoxes,
            "JIX Device Check\tWARNING! Device(s) lost!\r\n\r\nThe following device(s) are not available:\r\nFront "
            "(WAV file)\r\n\r\nYou may need to close and restart JIX after the device(s) have been reconnected.\n");
  closeDevices(JIX_DRV_BASS_DS);
}

// ---- A computer without any sound device (a process of its own, without
// the WAV-file device and with a sound configuration the sound system cannot
// read, so that it offers no device at all).

TEST(NoSoundCard, StartUpSaysSoAndAMapDeviceIsReportedMissing) {
  char tmpl[256];
  const char* tmp = std::getenv("TMPDIR");
  std::snprintf(tmpl, sizeof tmpl, "%s/jixnocard-XXXXXX", tmp && *tmp ? tmp : "/tmp");
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string sConf = std::string(tmpl) + "/asound.conf";
  {
    std::FILE* f = std::fopen(sConf.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("{\n", f);
    std::fclose(f);
  }
  std::string sOut;
  const int nStatus =
      audiodev::runChildTest("NoSoundCardChild.DISABLED_Run", {"JIX_TEST_NO_SOUND_CARD=1", "ALSA_CONFIG_PATH=" + sConf}, &sOut);
  std::remove(sConf.c_str());
  rmdir(tmpl);
  if (sOut.find("sound devices remain") != std::string::npos) GTEST_SKIP() << sOut;
  EXPECT_EQ(nStatus, 0) << sOut;
  EXPECT_NE(sOut.find("[  PASSED  ] 1 test"), std::string::npos) << sOut;
}

TEST(NoSoundCardChild, DISABLED_Run) {
  ASSERT_TRUE(audiodev::inNoSoundCardChild());
  const int nDS = getDSDeviceCount(), nASIO = getASIODeviceCount();
  if (nDS != 0 || nASIO != 0) GTEST_SKIP() << "sound devices remain: " << nDS << " and " << nASIO;
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  EXPECT_FALSE(mmInit());
  EXPECT_EQ(audiodev::takeBoxes(),
            "JIX 11\tJIX cannot find any audio devices - at least one audio device is required. Click OK to close "
            "JIX.\n");
  // The no-sound device is always there. (Start-up ends the program here;
  // the map below shows what a production's devices meet all the same.)
  EXPECT_EQ(initBassNoSoundDev(), 0);
  initMixerStreamsArray();
  // A production's map then finds no device: asked once, no primary device
  // to fall back on, no mixer, no crash.
  grDriverSettings.bUseBASSMixer = true;
  grProd.nDevMapPtr = 0;
  gaDevMap.resize(1);
  gaDevMap[0] = tyDevMap{};
  gaDevMap[0].nAudioDriver = JIX_DRV_BASS_DS;
  gaDev.resize(1);
  gaDev[0] = tyDev{};
  gaDev[0].bExists = true;
  gaDev[0].nDevGrp = JIX_DEVGRP_AUDIO_OUTPUT;
  gaDev[0].nDevType = JIX_DEVTYPE_AUDIO_OUT;
  gaDev[0].sLogicalDev = "Front";
  gaDev[0].sPhysicalDev = "Speakers";
  gaDev[0].sOutputs = "1-2";
  gaDevMap[0].nFirstDevIndex = gaDevMap[0].nLastDevIndex = 0;
  EXPECT_EQ(setCurrAudioDriver(JIX_DRV_BASS_DS), JIX_DRV_BASS_DS);
  EXPECT_EQ(gnPhysicalDevCount, 0);
  const std::vector<std::string> aAsked = mapAnsweringUsePrimary(JIX_DRV_BASS_DS);
  ASSERT_EQ(aAsked.size(), 1u);
  EXPECT_NE(aAsked[0].find("Speakers (assigned To Front)"), std::string::npos) << aAsked[0];
  EXPECT_EQ(audiodev::takeBoxes(), "JIX 11\tCannot find physical device Speakers\n");
  EXPECT_EQ(gaDev[0].nMixerStreamPtr, -1);
  EXPECT_EQ(getMixerStreamPtrForLogicalDev("Front"), -1);
  checkDevicesStillAvailable();
  EXPECT_EQ(audiodev::takeBoxes(), "");
  closeAllDevices();
  BASS_SetDevice(0);
  BASS_Free();
}

}  // namespace
