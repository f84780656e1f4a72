// The driver's flags and library settings, the items' ignored devices and
// device ranges, shared ASIO devices, the lookups by logical name and the
// per-cue mixer marks, and the audio server chosen while none answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AudioDevEnv.h"
#include "AudioServer.h"
#include "GuiEnv.h"
#include "QuestionWatch.h"
#include "AudioDevFixture.h"
#include "JixAudio.h"
#include "audio/AudOpen.h"
#include "audio/AudioDevMap.h"
#include "audio/VUDisplay.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "platform/gui/Gui.h"
#include "model/CueCommon.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"

namespace {

using audiodev::AudioDevFixture;

// Cue 1 of one audio-file sub-cue whose one item has a loop, linked or not.
void oneLoopItem(bool bLinkedLoop) {
  aCue.ensureSize(2);
  aSub.ensureSize(2);
  aAud.ensureSize(2);
  gnLastCue = gnLastSub = gnLastAud = 1;
  aCue[1] = tyCue{};
  aCue[1].bSubTypeF = true;
  aCue[1].nFirstSubIndex = 1;
  aSub[1] = tySub{};
  aSub[1].bSubTypeF = true;
  aSub[1].nFirstAudIndex = 1;
  aAud[1] = tyAud{};
  aAud[1].bExists = true;
  aAud[1].bContainsLoop = aAud[1].bLoopLinked = bLinkedLoop;
}

TEST_F(AudioDevFixture, DriverFlags) {
  struct {
    int nDriver;
    bool bPrefMixer, bLinkedLoop;
    bool bBass, bSMS, bMixer;
  } cases[] = {
      {1, false, false, true, false, false}, {1, true, false, true, false, true},
      {1, false, true, true, false, true},   {2, false, false, true, false, true},
      {3, false, false, true, false, true},  {4, true, false, false, true, false},
  };
  for (const auto& c : cases) {
    grDriverSettings.bUseBASSMixer = c.bPrefMixer;
    oneLoopItem(c.bLinkedLoop);
    gnCurrAudioDriver = c.nDriver;
    setAudioDriverGlobalFlags();
    EXPECT_EQ(gbUseBASS, c.bBass) << c.nDriver;
    EXPECT_EQ(gbUseSMS, c.bSMS) << c.nDriver;
    EXPECT_EQ(gbUseBASSMixer, c.bMixer) << c.nDriver << " " << c.bPrefMixer << c.bLinkedLoop;
  }
}

TEST_F(AudioDevFixture, BufferAndUpdatePeriod) {
  struct {
    bool bPrefMixer, bLinkedLoop;
    const char* sOption;
    int nUserLength;
    DWORD nBuffer, nPeriod;
  } cases[] = {
      {false, false, "Default", 700, 5000, 100},
      {true, false, "Default", 0, 300, 80},
      {false, false, "User", 0, 5000, 100},
      {false, false, "User", 700, 700, 700},
      {true, false, "User", 700, 700, 700},
      {false, true, "User", 700, 300, 80},
  };
  for (const auto& c : cases) {
    grDriverSettings.bUseBASSMixer = c.bPrefMixer;
    oneLoopItem(c.bLinkedLoop);
    grDriverSettings.sPlaybackBufOption = grDriverSettings.sUpdatePeriodOption = c.sOption;
    grDriverSettings.nPlaybackBufLength = grDriverSettings.nUpdatePeriodLength = c.nUserLength;
    gnCurrAudioDriver = JIX_DRV_BASS_DS;
    setAudioDriverGlobalFlags();
    setAudioDriverBuffersEtc(JIX_DRV_BASS_DS);
    EXPECT_EQ(BASS_GetConfig(BASS_CONFIG_BUFFER), c.nBuffer) << c.sOption << c.nUserLength << c.bLinkedLoop;
    EXPECT_EQ(BASS_GetConfig(BASS_CONFIG_UPDATEPERIOD), c.nPeriod) << c.sOption << c.nUserLength << c.bLinkedLoop;
  }
}

// A link mark on an item without a loop (a hand-edited file) links no loop:
// the DirectSound driver then plays without mixers, at the lengths the
// user chose.
TEST_F(AudioDevFixture, ALoopLinkMarkWithoutALoopLeavesTheUsersLengths) {
  grDriverSettings.bUseBASSMixer = false;
  oneLoopItem(false);
  aAud[1].bLoopLinked = true;
  grDriverSettings.sPlaybackBufOption = grDriverSettings.sUpdatePeriodOption = "User";
  grDriverSettings.nPlaybackBufLength = grDriverSettings.nUpdatePeriodLength = 700;
  gnCurrAudioDriver = JIX_DRV_BASS_DS;
  setAudioDriverGlobalFlags();
  setAudioDriverBuffersEtc(JIX_DRV_BASS_DS);
  EXPECT_FALSE(gbUseBASSMixer);
  EXPECT_EQ(BASS_GetConfig(BASS_CONFIG_BUFFER), 700u);
  EXPECT_EQ(BASS_GetConfig(BASS_CONFIG_UPDATEPERIOD), 700u);
}

// A map of interface outputs only runs without the library's update period;
// setting the lengths again, as applying the options does, leaves it off.
TEST_F(AudioDevFixture, InterfaceOutputsOnlyKeepTheUpdatePeriodOffThroughASecondSetting) {
  for (const bool bInterface : {true, false}) {
    SCOPED_TRACE(bInterface ? "interface outputs only" : "a card output");
    resetForCase();
    grDriverSettings.bUseBASSMixer = true;
    gbUseBASSMixer = true;
    grDriverSettings.sUpdatePeriodOption = "Default";
    addDevMap(JIX_DRV_BASS_ASIO);
    const int a = addAudioOutput("A", "WAV file", "1-2");
    gaDev[a].bASIODev = bInterface;
    createMixerStreams(true);
    EXPECT_EQ(BASS_GetConfig(BASS_CONFIG_UPDATEPERIOD) == 0, bInterface);
    mmSetUpdatePeriodLength();
    EXPECT_EQ(BASS_GetConfig(BASS_CONFIG_UPDATEPERIOD) == 0, bInterface);
  }
}

TEST_F(AudioDevFixture, TheSameDriverAgainChangesOnlyThePreviousOne) {
  ASSERT_EQ(setCurrAudioDriver(JIX_DRV_BASS_DS), JIX_DRV_BASS_DS);
  EXPECT_TRUE(gaAudioDriverProbe[JIX_DRV_BASS_DS].bInitDone);
  const int nCount = gnPhysicalDevCount;
  EXPECT_GE(nCount, 1);
  gnPrevAudioDriver = 3;
  EXPECT_EQ(setCurrAudioDriver(JIX_DRV_BASS_DS), JIX_DRV_BASS_DS);
  EXPECT_EQ(gnPrevAudioDriver, JIX_DRV_BASS_DS);
  EXPECT_EQ(gnPhysicalDevCount, nCount) << "no new probe";
  EXPECT_EQ(initBassNoSoundDev(), 0);
  EXPECT_TRUE(gbBassNoSoundInit);
  EXPECT_EQ(initBassNoSoundDev(), 0) << "already up";
}

// The audio server chosen as the driver while no server answers: the
// connection question is asked once, and its answer also stands for the
// set-up that follows (change the map, or close the production loading).
TEST_F(AudioDevFixture, TheServerChosenWithNoneAnsweringAsksOnce) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  loadENUS();
  const struct {
    bool bLoading;
    int nButton;  // 0-based: Review/Change device map, Close cue file
    int nResult;
  } kCases[] = {{false, 1, -2}, {true, 2, -1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.nButton);
    resetForCase();
    jixtest::AudioServer server;
    gnSMSDefaultPort = server.port();
    server.stop();
    setSMSBootClock([] { return int64_t{600000}; });  // long after the computer started
    gbLoadingCueFile = c.bLoading;
    gbChgDevMapReqd = gbCloseCueFileReqd = false;
    ASSERT_EQ(setCurrAudioDriver(JIX_DRV_BASS_DS), JIX_DRV_BASS_DS);
    auto questions = std::make_unique<jixtest::QuestionWatch>(c.nButton);
    EXPECT_EQ(setCurrAudioDriver(JIX_DRV_SMS_ASIO), c.nResult);
    const std::vector<std::string> aAsked = questions->asked();
    questions.reset();
    ASSERT_EQ(aAsked.size(), 1u);
    EXPECT_NE(aAsked[0].find("failed to connect"), std::string::npos) << aAsked[0];
    setSMSBootClock(nullptr);
    gnSMSDefaultPort = 20000;
    gbLoadingCueFile = gbChgDevMapReqd = gbCloseCueFileReqd = false;
  }
}

// The audio server chosen again after another driver: the connection
// closed with the server's devices is opened afresh and set up afresh (its
// window minimized, its version read, its old group cleared), as at start.
TEST_F(AudioDevFixture, TheServerChosenAgainIsSetUpAgain) {
  jixtest::AudioServer server;
  gnSMSDefaultPort = server.port();
  const auto setUpSince = [&server](size_t nFrom) {
    std::vector<std::string> aSetUp;
    for (const std::string& s : server.commandsSince(nFrom))
      if (s == "config set window minimized" || s == "config get version") aSetUp.push_back(s);
    return aSetUp;
  };
  const std::vector<std::string> kSetUp{"config set window minimized", "config get version"};
  ASSERT_EQ(setCurrAudioDriver(JIX_DRV_BASS_DS), JIX_DRV_BASS_DS);
  ASSERT_EQ(setCurrAudioDriver(JIX_DRV_SMS_ASIO), JIX_DRV_SMS_ASIO);
  EXPECT_EQ(setUpSince(0), kSetUp);
  // Back to the computer's own devices: the server's are closed with it.
  ASSERT_EQ(setCurrAudioDriver(JIX_DRV_BASS_DS), JIX_DRV_BASS_DS);
  closeDevices(JIX_DRV_SMS_ASIO);
  EXPECT_FALSE(smsConnectionIsOpen());
  ASSERT_TRUE(server.waitForLog("# disconnect"));
  const size_t nBefore = server.commands().size();
  ASSERT_EQ(setCurrAudioDriver(JIX_DRV_SMS_ASIO), JIX_DRV_SMS_ASIO);
  EXPECT_TRUE(smsConnectionIsOpen());
  EXPECT_EQ(setUpSince(nBefore), kSetUp);
  closeDevices(JIX_DRV_SMS_ASIO);
  gnSMSDefaultPort = 20000;
}

// The audio server chosen again after another driver while it no longer
// answers: the connection question is asked, once, as at start.
TEST_F(AudioDevFixture, TheServerChosenAgainWhileItIsDownAsksOnce) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  loadENUS();
  jixtest::AudioServer server;
  gnSMSDefaultPort = server.port();
  ASSERT_EQ(setCurrAudioDriver(JIX_DRV_BASS_DS), JIX_DRV_BASS_DS);
  ASSERT_EQ(setCurrAudioDriver(JIX_DRV_SMS_ASIO), JIX_DRV_SMS_ASIO);
  ASSERT_EQ(setCurrAudioDriver(JIX_DRV_BASS_DS), JIX_DRV_BASS_DS);
  closeDevices(JIX_DRV_SMS_ASIO);
  server.stop();
  setSMSBootClock([] { return int64_t{600000}; });  // long after the computer started
  gbChgDevMapReqd = false;
  auto questions = std::make_unique<jixtest::QuestionWatch>(1);  // Review/Change device map
  setCurrAudioDriver(JIX_DRV_SMS_ASIO);
  const std::vector<std::string> aAsked = questions->asked();
  questions.reset();
  ASSERT_EQ(aAsked.size(), 1u);
  EXPECT_NE(aAsked[0].find("failed to connect"), std::string::npos) << aAsked[0];
  EXPECT_TRUE(gbChgDevMapReqd);
  EXPECT_FALSE(smsConnectionIsOpen());
  setSMSBootClock(nullptr);
  gnSMSDefaultPort = 20000;
  gbChgDevMapReqd = false;
}

// ---- Items: ignored devices and device ranges.

class Items : public AudioDevFixture {
protected:
  void SetUp() override {
    AudioDevFixture::SetUp();
    aCue.ensureSize(3);
    aSub.ensureSize(4);
    aAud.ensureSize(3);
    gnLastCue = 2;
    gnLastSub = 3;
    gnLastAud = 1;
    aCue[1] = tyCue{};
    aCue[1].nFirstSubIndex = 1;
    aSub[1] = tySub{};
    aSub[1].bExists = true;
    aSub[1].sSubType = "F";
    aSub[1].nFirstAudIndex = 1;
    aAud[1] = tyAud{};
    aAud[1].bExists = true;
    aAud[1].bAudTypeF = true;
    aAud[1].nFileFormat = 1;
    aAud[1].nSubIndex = 1;
    aCue[2] = tyCue{};
    aCue[2].nFirstSubIndex = 2;
    aSub[2] = tySub{};
  }
  void setSlot(int d, const char* sDev, float fLevel) {
    aAud[1].sLogicalDev[static_cast<size_t>(d)] = sDev;
    aAud[1].fSavedBVLevel[static_cast<size_t>(d)] = aAud[1].fBVLevel[static_cast<size_t>(d)] = fLevel;
  }
  // A level change in cue 2 aimed at the item's sub-cue.
  void addLevelChange(int nAbsRel, int d, float fLevel, const char* sDB) {
    tySub& lc = aSub[2];
    lc.bExists = true;
    lc.sSubType = "L";
    lc.nLCSubPtr = 1;
    lc.nLCAbsRel = nAbsRel;
    lc.fLCReqdLevel[static_cast<size_t>(d)] = fLevel;
    lc.sLCReqdDBLevel[static_cast<size_t>(d)] = sDB;
  }
};

TEST_F(Items, SilentSlotsAreIgnoredInAShowButOneAlwaysStays) {
  setSlot(0, "Front", 0.0f);
  setSlot(2, "Rear", 0.5f);
  setSlot(3, "Side", 0.0f);
  gnOperMode = 1;
  setIgnoreDevInds(-1, false);
  EXPECT_TRUE(aAud[1].bIgnoreDev[0]);
  EXPECT_FALSE(aAud[1].bIgnoreDev[2]);
  EXPECT_TRUE(aAud[1].bIgnoreDev[3]);
  EXPECT_EQ(aAud[1].nFirstDev, 0);
  EXPECT_EQ(aAud[1].nLastDev, 3);
  EXPECT_EQ(aAud[1].nFirstIncludedDev, 2);
  EXPECT_EQ(aAud[1].nLastIncludedDev, 2);
  EXPECT_EQ(aAud[1].nIncludedDevCount, 1);
  // In Design mode nothing is ignored.
  gnOperMode = 0;
  setIgnoreDevInds(1, false);
  for (bool b : aAud[1].bIgnoreDev) EXPECT_FALSE(b);
  // An item whose only device is silent still plays on it.
  aAud[1].sLogicalDev.fill("");
  setSlot(1, "Front", 0.0f);
  gnOperMode = 1;
  setIgnoreDevInds(-1, false);
  EXPECT_FALSE(aAud[1].bIgnoreDev[1]);
  EXPECT_EQ(aAud[1].nIncludedDevCount, 1);
}

// A device faded or pulled to silence while the item played (its playing
// level 0, its stored level not) still plays when the item is next opened.
TEST_F(Items, ASlotSilencedWhilePlayingIsKeptWhenTheItemCloses) {
  setSlot(0, "Front", 0.5f);
  setSlot(1, "Rear", 0.5f);
  gnOperMode = 1;
  setIgnoreDevInds(1, false);
  ASSERT_FALSE(aAud[1].bIgnoreDev[1]);
  aAud[1].fBVLevel[1] = 0.0f;
  closeAud(1, false, false);
  EXPECT_FALSE(aAud[1].bIgnoreDev[1]);
  EXPECT_EQ(aAud[1].nIncludedDevCount, 2);
  // One stored silent stays out, whatever it plays at.
  aAud[1].fSavedBVLevel[1] = 0.0f;
  aAud[1].fBVLevel[1] = 0.5f;
  closeAud(1, false, false);
  EXPECT_TRUE(aAud[1].bIgnoreDev[1]);
  EXPECT_EQ(aAud[1].nIncludedDevCount, 1);
}

TEST_F(Items, ALevelChangeThatRaisesASlotKeepsIt) {
  struct {
    int nAbsRel;
    float fLevel;
    const char* sDB;
    bool bIgnored;
  } cases[] = {{0, 0.5f, "-6", false}, {0, 0.0f, "-INF", true}, {1, 0.0f, "+3", false}, {1, 1.0f, "-3", true}};
  for (const auto& c : cases) {
    aAud[1].sLogicalDev.fill("");
    setSlot(0, "Front", 0.5f);
    setSlot(1, "Rear", 0.0f);
    addLevelChange(c.nAbsRel, 1, c.fLevel, c.sDB);
    gnOperMode = 1;
    setIgnoreDevInds(1, false);
    EXPECT_EQ(aAud[1].bIgnoreDev[1], c.bIgnored) << c.nAbsRel << " " << c.sDB;
  }
}

TEST_F(Items, VideoItemsUseOneDeviceSlot) {
  aAud[1].nFileFormat = 3;
  setFirstAndLastDev(1);
  EXPECT_EQ(aAud[1].nFirstDev, 0);
  EXPECT_EQ(aAud[1].nLastDev, 0);
  EXPECT_EQ(aAud[1].nIncludedDevCount, 1);
  EXPECT_EQ(aAud[1].nFirstInputDev, -1);
  EXPECT_EQ(aAud[1].nLastInputDev, -2);
  aAud[1].nFileFormat = 1;
  setFirstAndLastDev(1);
  EXPECT_EQ(aAud[1].nFirstDev, -1);
  EXPECT_EQ(aAud[1].nLastDev, -2);
}

TEST_F(Items, CueDeviceMaskAndMixerLocks) {
  addDevMap(JIX_DRV_BASS_DS);
  for (int n = 0; n < 36; n++) grProd.aAudioLogicalDevs[static_cast<size_t>(n)].sLogicalDev = "D" + std::to_string(n);
  setSlot(0, "D3", 1.0f);
  EXPECT_EQ(buildAudDevMaskForCue(1), 1u << 3);
  setSlot(1, "D35", 1.0f);
  EXPECT_EQ(buildAudDevMaskForCue(1), 1u << 3) << "slots 3 and 35 share a bit";
  setSlot(2, "D1", 1.0f);
  EXPECT_EQ(buildAudDevMaskForCue(1), (1u << 3) | (1u << 1));
  EXPECT_EQ(buildAudDevMaskForCue(-1), 0u);
  EXPECT_EQ(buildAudDevMaskForCue(2), 0u);

  struct {
    bool bMixer;
    int nMode, nTime;
    bool bLocked;
  } cases[] = {{true, 0, 500, true}, {true, 1, 0, true}, {true, 2, 100, false}, {true, 3, 0, false}, {false, 0, 0, false}};
  for (const auto& c : cases) {
    gbUseBASSMixer = c.bMixer;
    aSub[1].nRelStartMode = c.nMode;
    aSub[1].nRelStartTime = c.nTime;
    setLockMixerStreamInds(-1);
    EXPECT_EQ(aCue[1].bLockMixerStreams, c.bLocked) << c.nMode << " " << c.nTime;
    EXPECT_EQ(aSub[1].bSubUsesMixer, c.bMixer);
  }
  gbUseBASSMixer = true;
  aSub[1].nRelStartMode = 3;
  aCue[1].nLinkedCueCount = 1;
  setLockMixerStreamInds(1);
  EXPECT_TRUE(aCue[1].bLockMixerStreams) << "other cues start with it";
  aCue[1].bSubTypeA = true;
  gnCurrAudioDriver = JIX_DRV_BASS_ASIO;
  setLockMixerStreamInds(1);
  EXPECT_FALSE(aCue[1].bLockMixerStreams) << "a video cue under ASIO";
}

// ---- Shared ASIO devices.

TEST_F(AudioDevFixture, OverlappingAsioRangesMergeOrAreRefused) {
  struct {
    const char *sA, *sB;
    int nResult;
    int nMergedA, nMergedB;  // index of the device merged into, -1 none
  } cases[] = {{"1-4", "3-6", 0, -1, -1}, {"1-4", "2-3", 1, -1, 0}, {"2-3", "1-4", 1, 1, -1}, {"1-2", "1-2", 1, -1, 0},
               {"1-2", "3-4", 1, -1, -1}};
  for (const auto& c : cases) {
    resetForCase();
    grDriverSettings.bUseBASSMixer = true;
    addDevMap(JIX_DRV_BASS_ASIO);
    const int a = addAudioOutput("A", "WAV file", c.sA);
    const int b = addAudioOutput("B", "WAV file", c.sB);
    gaDev[a].bASIODev = gaDev[b].bASIODev = true;
    gaDev[a].nMixerStreamPtr = 7;
    audiodev::takeBoxes();
    EXPECT_EQ(mergeDuplicateAsioDevs(), c.nResult) << c.sA << " " << c.sB;
    const std::string sBoxes = audiodev::takeBoxes();
    EXPECT_EQ(sBoxes.find("have incompatible ASIO output selections") != std::string::npos, c.nResult == 0) << sBoxes;
    EXPECT_EQ(gaDev[a].nMergedIntoDevPtr, c.nMergedA < 0 ? -1 : (c.nMergedA == 0 ? a : b)) << c.sA << " " << c.sB;
    EXPECT_EQ(gaDev[b].nMergedIntoDevPtr, c.nMergedB < 0 ? -1 : (c.nMergedB == 0 ? a : b)) << c.sA << " " << c.sB;
    if (c.nMergedB == 0) {
      EXPECT_EQ(gaDev[b].nMixerStreamPtr, 7) << "shares the mixer";
      EXPECT_EQ(gaDev[b].sMergedPhysDev, "WAV file");
    }
  }
}

// Once the devices are open, an output that shares the ASIO outputs of a
// wider one plays through that one's mixer and holds its channel count: the
// check (of the map in force, and of the production properties' copies)
// still tests the outputs the device has, 3-4 of a four-output card.
TEST_F(AudioDevFixture, AnOutputSharingAWiderOnesAsioMixerIsCheckedOnItsOwnOutputs) {
  setenv("JIX_AUDIO_FILE_CHANS", "4", 1);
  addDevMap(JIX_DRV_BASS_ASIO);
  addAudioOutput("Main", "WAV file", "1-4");
  const int b = addAudioOutput("Sub", "WAV file", "3-4");
  gaDevMap.resize(2);
  gaDevMap[1] = tyDevMap{};
  gaDevMap[1].bDevMapC = true;
  grProd.nDevMapCPtr = 1;
  gnLastDevMap = 1;
  gnLastDev = b;
  ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_ASIO, false), 1);
  try {
    mapAudLogicalDevsToPhysicalDevs(JIX_DRV_BASS_ASIO);
  } catch (const audiodev::ProgramEnded&) {
    FAIL() << audiodev::takeBoxes();
  }
  ASSERT_EQ(gaDev[b].nMergedIntoDevPtr, 0) << "shares the mixer of Main";
  grProdForDevChgs = grProd;
  loadDevMapsForDevChgs(false);
  EXPECT_EQ(checkDevMapForDevChgs(0, 1), 0) << gsDevMapCheckMsg;
  EXPECT_EQ(gsDevMapCheckMsg, "");
  EXPECT_EQ(gaDevForDevChgs[b].nDevState, 1);
  EXPECT_EQ(checkDevMap(0, 1), 0) << gsDevMapCheckMsg;
  EXPECT_EQ(gaDev[b].nDevState, 1);
  EXPECT_EQ(gaDev[b].sOutputs, "3-4");
}

// ---- Lookups by logical name.

TEST_F(AudioDevFixture, LookupsByLogicalName) {
  addDevMap(JIX_DRV_BASS_DS);
  const int d = addAudioOutput("Front", "WAV file", "1-2", BASS_SPEAKER_FRONT);
  gaDev[d].nBassDevice = 1;
  gaDev[d].nMixerStreamPtr = 4;
  EXPECT_EQ(getBassDeviceForLogicalDev("Front"), 1);
  EXPECT_EQ(gnLogicalDevSpeakerFlags, static_cast<int>(BASS_SPEAKER_FRONT));
  EXPECT_EQ(gnLogicalDevOutputChans, 2);
  EXPECT_EQ(getBassDeviceForLogicalDev("Nobody"), -1);
  EXPECT_EQ(gnLogicalDevSpeakerFlags, 0);
  EXPECT_EQ(gnLogicalDevOutputChans, 0);
  EXPECT_EQ(getMixerStreamPtrForLogicalDev("Front"), 4);
  EXPECT_EQ(getMixerStreamPtrForLogicalDev("front"), -1) << "names match exactly";
  EXPECT_EQ(devIndexForLogicalDev(JIX_DEVTYPE_AUDIO_OUT, "Front"), 0);
  EXPECT_EQ(devIndexForLogicalDev(JIX_DEVTYPE_MIDI_PLAYBACK, "Front"), -1);
  EXPECT_EQ(getProdLogicalDevPtrForLogicalDev("Front", JIX_DEVGRP_AUDIO_OUTPUT), 0);
  EXPECT_EQ(getProdLogicalDevPtrForLogicalDev("Front", JIX_DEVGRP_VIDEO_AUDIO), -1);
  grProd.nDevMapPtr = -1;
  EXPECT_EQ(getBassDeviceForLogicalDev("Front"), -1) << "no current map";
  clearProdLogicalDevs();
  EXPECT_EQ(devIndexForLogicalDev(JIX_DEVTYPE_AUDIO_OUT, "Front"), -1);
  EXPECT_EQ(grProd.aAudioLogicalDevs[0].nDevType, -1);
}

}  // namespace
