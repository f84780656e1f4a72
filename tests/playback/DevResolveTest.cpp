// Device resolution: logical device names of items and playlists to the
// audio devices and mixer streams of a device map, MIDI-file ports from the
// control map, and the production's auto-include devices in the defaults.
#include <gtest/gtest.h>

#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/Network.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "playback/Threads.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Defaults.h"

extern int gnLastProbedBassDevice;

namespace {

class DevResolve : public ::testing::Test {
protected:
  void SetUp() override {
    aSub.ensureSize(20);
    aAud.ensureSize(20);
    for (int i = 0; i < aSub.size(); ++i) aSub[i] = tySub{};
    for (int i = 0; i < aAud.size(); ++i) aAud[i] = tyAud{};
    gnLastCue = gnLastSub = gnLastAud = 0;
    grProd = tyProd{};
    grCtrlSetup = tyCtrlSetup{};
    gaDevMap.assign(2, tyDevMap{});
    gaDev.clear();
    // The production's selected map and control map are the ones in force.
    grProd.nDevMapPtr = 0;
    grProd.nDevMapCPtr = 1;
    gaDevMap[1].bDevMapC = true;
    gnLastProbedBassDevice = 3;
    gaMidiOutDevice.assign(3, tyMidiDevice{});
    gnNumMidiOutDevs = 3;
    // The production's audio outputs, and a map binding two of them.
    declareAudio(0, "Main");
    declareAudio(1, "Rear");
    declareAudio(2, "Absent");
    addDev(0, 1, "Main", 4, 7, false);
    addDev(0, 1, "Rear", 5, 9, true);
    addDev(0, 2, "Rear", 99, 99, false);  // a video-audio device of the same name
    addDev(1, 5, "Synth", 0, 0, false, 2);
  }
  void TearDown() override {
    gaDevMap.clear();
    gaDev.clear();
    grProd.nDevMapPtr = grProd.nDevMapCPtr = -1;
    gaMidiOutDevice.clear();
    gnNumMidiOutDevs = 0;
    gnLastSub = gnLastAud = 0;
  }

  static void declareAudio(int i, const std::string& name) {
    grProd.aAudioLogicalDevs[i].sLogicalDev = name;
    grProd.aAudioLogicalDevs[i].nDevType = 0;
  }
  static void addDev(int map, int grp, const std::string& name, int bassDev, int mixer, bool asio, int physDev = -1) {
    tyDev d;
    d.bExists = true;
    d.nDevGrp = grp;
    d.sLogicalDev = name;
    d.nBassDevice = bassDev;
    d.nMixerStreamPtr = mixer;
    d.bASIODev = asio;
    d.nBassASIODevice = asio ? 2 : -1;
    d.nPhysDevPtr = physDev;
    const int idx = static_cast<int>(gaDev.size());
    gaDev.push_back(d);
    if (gaDevMap[map].nFirstDevIndex < 0) {
      gaDevMap[map].nFirstDevIndex = idx;
    } else {
      int last = gaDevMap[map].nFirstDevIndex;
      while (gaDev[last].nNextDevIndex >= 0) last = gaDev[last].nNextDevIndex;
      gaDev[last].nNextDevIndex = idx;
    }
  }
  // A MIDI-file item on device sDev; with sends, first a control-send
  // sub-cue whose MIDI-file messages name those devices.
  static int addMidiFileItem(std::initializer_list<std::string> sends, const std::string& sDev) {
    if (sends.size() > 0) {
      const int m = ++gnLastSub;
      aSub[m].bSubTypeM = true;
      int n = 0;
      for (const std::string& s : sends) {
        aSub[m].aCtrlSend[n].nMSMsgType = 10;
        aSub[m].aCtrlSend[n++].sCMLogicalDev = s;
      }
    }
    const int k = ++gnLastAud;
    aAud[k].nFileFormat = 2;
    aAud[k].bAudTypeM = true;
    aAud[k].sLogicalDev[0] = sDev;
    return k;
  }
  static int addAudioItem(std::initializer_list<std::string> devs) {
    const int k = ++gnLastAud;
    aAud[k].nFileFormat = 1;
    int d = 0;
    for (const std::string& s : devs) aAud[k].sLogicalDev[d++] = s;
    return k;
  }
};

TEST_F(DevResolve, ItemSlotsTakeTheMappedAudioOutputsAndDefaultsForUnmappedNames) {
  const int a = addAudioItem({"Main", "Rear", "Absent"});
  const int b = addAudioItem({"Rear"});
  aAud[a].nBassDevice[3] = 42;  // an empty slot keeps what it had
  setCueBassDevsAndMidiPortNos();

  EXPECT_EQ(aAud[a].nBassDevice[0], 4);
  EXPECT_EQ(aAud[a].nMixerStreamPtr[0], 7);
  EXPECT_FALSE(aAud[a].bAsioDev[0]);
  EXPECT_EQ(aAud[a].nBassDevice[1], 5) << "the audio output, not the video-audio device of that name";
  EXPECT_EQ(aAud[a].nMixerStreamPtr[1], 9);
  EXPECT_TRUE(aAud[a].bAsioDev[1]);
  EXPECT_EQ(aAud[a].nBassASIODevice[1], 2);
  // Not in the map: the defaults (an output device exists, so device 1).
  EXPECT_EQ(aAud[a].nBassDevice[2], 1);
  EXPECT_EQ(aAud[a].nMixerStreamPtr[2], 0);
  EXPECT_EQ(aAud[a].nBassASIODevice[2], -1);
  EXPECT_EQ(aAud[a].sLogicalDev[2], "Absent") << "an unmapped name is kept";
  EXPECT_EQ(aAud[a].nBassDevice[3], 42);
  EXPECT_EQ(aAud[b].nBassDevice[0], aAud[a].nBassDevice[1]);
  EXPECT_EQ(aAud[b].nMixerStreamPtr[0], aAud[a].nMixerStreamPtr[1]);

  gnLastProbedBassDevice = 0;  // no output device found by the probe
  setCueBassDevsAndMidiPortNos();
  EXPECT_EQ(aAud[a].nBassDevice[2], 0);
  EXPECT_EQ(aAud[a].nBassDevice[0], 4);
}

TEST_F(DevResolve, PlaylistSlotsAndNoMapAtAll) {
  const int p = ++gnLastSub;
  aSub[p].bSubTypeP = true;
  aSub[p].sPLLogicalDev[0] = "Rear";
  aSub[p].sPLLogicalDev[1] = "Absent";
  setCueBassDevsAndMidiPortNos();
  EXPECT_EQ(aSub[p].nPLBassDevice[0], 5);
  EXPECT_TRUE(aSub[p].bPLASIODev[0]);
  EXPECT_EQ(aSub[p].nPLBassDevice[1], 1);

  aSub[p].nPLBassDevice[0] = -7;
  grProd.nDevMapPtr = -1;  // nothing is resolved without a current map
  setCueBassDevsAndMidiPortNos();
  EXPECT_EQ(aSub[p].nPLBassDevice[0], -7);
}

TEST_F(DevResolve, MidiFileItemsGetTheirPortAndThePortIsKeptForTheSequencer) {
  const int k1 = addMidiFileItem({"Synth", "Elsewhere"}, "Synth");
  const int k2 = addMidiFileItem({}, "Elsewhere");
  gaMidiOutDevice[1].bUsedForMidiFiles = true;  // stale mark from before
  setCueBassDevsAndMidiPortNos();
  EXPECT_EQ(aAud[k1].nMidiPhysDevPtr, 2);
  EXPECT_EQ(aAud[k2].nMidiPhysDevPtr, -1) << "not in the control map: no port";
  EXPECT_FALSE(gaMidiOutDevice[0].bUsedForMidiFiles) << "an unmapped item keeps no port from control send";
  EXPECT_FALSE(gaMidiOutDevice[1].bUsedForMidiFiles);
  EXPECT_TRUE(gaMidiOutDevice[2].bUsedForMidiFiles);
}

TEST_F(DevResolve, MidiFilePortIsThatOfTheControlSendDeviceNotOfALightingDeviceOfTheSameName) {
  // Names are unique within a group only: a console reached by DMX and by
  // MIDI may carry one name in both. The lighting device comes first in the
  // control map's chain.
  gaDevMap[1].nFirstDevIndex = -1;
  addDev(1, 4, "Desk", 0, 0, false, 0);  // lighting: the first DMX interface
  addDev(1, 5, "Desk", 0, 0, false, 2);  // control send: MIDI out port 2
  const int k = addMidiFileItem({"Desk"}, "Desk");
  setCueBassDevsAndMidiPortNos();
  EXPECT_EQ(aAud[k].nMidiPhysDevPtr, 2);
  EXPECT_TRUE(gaMidiOutDevice[2].bUsedForMidiFiles);
  EXPECT_FALSE(gaMidiOutDevice[0].bUsedForMidiFiles);
}

TEST_F(DevResolve, AutoIncludeDevicesFillTheNewItemTemplatesInProductionOrder) {
  setIndependantDefaults();
  grAudDef.sLogicalDev[0] = "Before";
  setDefaults_PropogateProdDevs();  // no auto-include device yet
  EXPECT_EQ(grAudDef.sLogicalDev[0], "") << "no device kept from before";
  for (int d = 0; d < 16; ++d) EXPECT_EQ(grAudNew.sLogicalDev[d], "") << d;

  grProd.aAudioLogicalDevs[0].bAutoInclude = true;
  grProd.aAudioLogicalDevs[2].bAutoInclude = true;
  grProd.aAudioLogicalDevs[2].sDfltDBTrim = "-6";
  grProd.aAudioLogicalDevs[2].fDfltPan = 0.5f;
  declareAudio(3, "Side");
  grProd.aAudioLogicalDevs[3].bAutoInclude = true;
  grProd.aVidAudLogicalDevs[1].sLogicalDev = "VidOut";
  grProd.aVidAudLogicalDevs[1].bAutoInclude = true;
  setDefaults_PropogateProdDevs();
  EXPECT_EQ(grAudDef.sLogicalDev[0], "Main");
  EXPECT_EQ(grSubDef.sPLLogicalDev[0], "Main");
  EXPECT_EQ(grAudNew.sLogicalDev[0], "Main");
  EXPECT_EQ(grAudNew.sLogicalDev[1], "Absent");
  EXPECT_EQ(grAudNew.sDBTrim[1], "-6");
  EXPECT_FLOAT_EQ(grAudNew.fPan[1], 0.5f);
  EXPECT_EQ(grAudNew.sLogicalDev[2], "Side");
  EXPECT_EQ(grSubNew.sPLLogicalDev[2], "Side");
  for (int d = 3; d < 16; ++d) EXPECT_EQ(grAudNew.sLogicalDev[d], "") << d;
  EXPECT_EQ(grSubDef.sVideoLogicalAudioDev, "VidOut");
  EXPECT_EQ(grSubNew.sVideoLogicalAudioDev, "VidOut");
}

TEST_F(DevResolve, AVideoAudioDeviceOfAnEarlierProductionIsNotGivenToNewVideoSubCues) {
  setIndependantDefaults();
  const std::string sStartUp = grSubIndepDef.sVideoLogicalAudioDev;
  ASSERT_NE(sStartUp, "VidOut");
  grProd.aVidAudLogicalDevs[0].sLogicalDev = "VidOut";
  grProd.aVidAudLogicalDevs[0].bAutoInclude = true;
  setDefaults_PropogateProdDevs();
  ASSERT_EQ(grSubNew.sVideoLogicalAudioDev, "VidOut");
  // The next production opened has a video-audio device, but not to be
  // included in new cues.
  grProd.aVidAudLogicalDevs[0].sLogicalDev = "Screen";
  grProd.aVidAudLogicalDevs[0].bAutoInclude = false;
  setDefaults_PropogateProdDevs();
  EXPECT_EQ(grSubDef.sVideoLogicalAudioDev, sStartUp);
  EXPECT_EQ(grSubNew.sVideoLogicalAudioDev, sStartUp);
}

TEST_F(DevResolve, DeviceTypePresentInTheControlGroups) {
  grProd.aCueCtrlLogicalDevs[1].sLogicalDev = "Serial in";
  grProd.aCueCtrlLogicalDevs[1].nDevType = 10;
  grProdForDevChgs = grProd;
  grProdForDevChgs.aLightingLogicalDevs[0].nDevType = 4;
  EXPECT_EQ(checkDevTypePresent(7, 10, false), 1);
  EXPECT_EQ(checkDevTypePresent(7, 9, false), 0);
  EXPECT_EQ(checkDevTypePresent(4, 4, false), 0);
  EXPECT_EQ(checkDevTypePresent(4, 4, true), 1) << "the device editor's working copy";
  grCtrlSetup.sCtrlMidiIn = "Surface";
  EXPECT_EQ(checkDevTypePresent(7, 9, false), 1) << "a control surface's MIDI input counts";
}

}  // namespace
