// The first device map of a production built in memory, and the control
// devices added to a control map that lacks them.
#include "DevMapFixture.h"

#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "platform/sys/Sys.h"

namespace {

struct tyExpectDev {
  std::string sLogicalDev;
  std::string sPhysicalDev;
  std::string sRange;
  int nFirstChan;
};

// The devices of a map's chain in order.
std::vector<int> chainOf(int nMap) {
  std::vector<int> v;
  for (int d = gaDevMap[nMap].nFirstDevIndex; d >= 0; d = gaDev[d].nNextDevIndex) v.push_back(d);
  return v;
}

class CreateMap : public DevMapTest {
protected:
  void SetUp() override {
    DevMapTest::SetUp();
    gaMidiOutDevice = {{"Microsoft GS Wavetable Synth", false, true, false},
                       {"Dummy MIDI Out Port", true, false, false}};
    gnNumMidiOutDevs = 2;
    gaMidiInDevice = {{"Dummy MIDI In Port", true, false, false}};
    gnNumMidiInDevs = 1;
    gaRS232Control = {{"/dev/ttyS0", false, 0}};
    gnMaxRS232Control = 0;
    grProd.aVidAudLogicalDevs = {};  // the default production names one
  }
  void TearDown() override {
    gaMidiOutDevice.clear();
    gaMidiInDevice.clear();
    gnNumMidiOutDevs = gnNumMidiInDevs = 0;
    gaRS232Control.clear();
    gnMaxRS232Control = -1;
    DevMapTest::TearDown();
  }
};

TEST_F(CreateMap, OutputsArePackedOntoTheSortedDevicesInTurn) {
  addPhysDev("Eight", 8, 0);
  addPhysDev("Nothing", 0, 0);
  addPhysDev("Four", 4, 0);
  setAudioOutput(0, "Stereo", 2, 1);
  setAudioOutput(1, "Six", 6, 2);
  setAudioOutput(2, "NoChans", 0, 3);  // named but without channels: no device
  setAudioOutput(3, "Stereo2", 2, 4);
  setAudioOutput(4, "Mono", 1, 5);
  setAudioOutput(5, "Quad", 4, 6);  // fits nowhere further on: back to the first device
  auto& cs = grProd.aCtrlSendLogicalDevs;
  cs[0] = {};
  cs[0].sLogicalDev = "Desk";
  cs[0].nDevType = JIX_DEVTYPE_MIDI_OUT;
  cs[1] = {};
  cs[1].sLogicalDev = "Serial";
  cs[1].nDevType = JIX_DEVTYPE_RS232_OUT;
  cs[2] = {};
  cs[2].sLogicalDev = "Untyped";  // a name without a type: no device

  const int m = createInitialDevMapForProd();
  ASSERT_EQ(m, 0);
  EXPECT_EQ(gaDevMap[m].sDevMapName, sysComputerName().empty() ? "Computer" : sysComputerName());
  EXPECT_TRUE(gaDevMap[m].bNewDevMap);
  EXPECT_FALSE(gaDevMap[m].bDevMapC);
  EXPECT_EQ(gaDevMap[m].nAudioDriver, JIX_DRV_BASS_DS);
  EXPECT_EQ(gnDevMapCount, 2);
  EXPECT_EQ(grProd.nDevMapCPtr, 1);
  EXPECT_TRUE(gaDevMap[1].bDevMapC);

  const std::vector<tyExpectDev> expect = {
      {"Stereo", "Eight", "1-2", 1}, {"Six", "Eight", "3-8", 3}, {"Stereo2", "Four", "1-2", 1},
      {"Mono", "Four", "3", 3},      {"Quad", "Eight", "1-4", 1},
  };
  const std::vector<int> chain = chainOf(m);
  ASSERT_EQ(chain.size(), expect.size() + 2);
  for (size_t i = 0; i < expect.size(); ++i) {
    const tyDev& d = gaDev[chain[i]];
    SCOPED_TRACE(d.sLogicalDev);
    EXPECT_EQ(d.sLogicalDev, expect[i].sLogicalDev);
    EXPECT_EQ(d.sPhysicalDev, expect[i].sPhysicalDev);
    EXPECT_EQ(d.sOutputs, expect[i].sRange);
    EXPECT_EQ(d.nFirst1BasedOutputChan, expect[i].nFirstChan);
    EXPECT_EQ(d.nDevGrp, JIX_DEVGRP_AUDIO_OUTPUT);
    EXPECT_TRUE(d.bExists);
    EXPECT_EQ(d.nDevMapId, gaDevMap[m].nDevMapId);
    EXPECT_EQ(d.nPrevDevIndex, i == 0 ? -1 : chain[i - 1]);
  }
  EXPECT_EQ(gaDev[chain[0]].nDevId, 1);
  // The software synthesiser is passed over for the dummy output port.
  const tyDev& desk = gaDev[chain[5]];
  EXPECT_EQ(desk.sPhysicalDev, "Dummy MIDI Out Port");
  EXPECT_EQ(desk.nPhysDevPtr, 1);
  EXPECT_FALSE(desk.bDummy);
  const tyDev& serial = gaDev[chain[6]];
  EXPECT_EQ(serial.sPhysicalDev, "/dev/ttyS0");
  EXPECT_EQ(serial.nPhysDevPtr, 0);
  EXPECT_EQ(gnLastDev, *std::max_element(chain.begin(), chain.end()) + 7);  // + the control map's
}

// A stereo input that would start on a card's last input moves on to the
// next card: on the first it would name an input the card does not have,
// and the map made for the production would fail its own check.
TEST_F(CreateMap, LiveInputsAskForTheAudioServerAndRoomForAllTheirInputs) {
  addPhysDev("Four In", 4, 4, true);
  addPhysDev("Two In", 2, 2);
  const char* names[] = {"Mic1", "Pair1", "Pair2"};
  const int chans[] = {1, 2, 2};
  for (int i = 0; i < 3; ++i) {
    auto& l = grProd.aLiveInputLogicalDevs[i];
    l.sLogicalDev = names[i];
    l.nDevType = JIX_DEVTYPE_LIVE_INPUT;
    l.nNumInputChans = chans[i];
  }
  const int m = createInitialDevMapForProd();
  ASSERT_EQ(m, 0);
  EXPECT_EQ(gaDevMap[m].nAudioDriver, JIX_DRV_SMS_ASIO);
  const std::vector<int> chain = chainOf(m);
  ASSERT_EQ(chain.size(), 3u);
  const std::vector<tyExpectDev> expect = {
      {"Mic1", "Four In", "1", 1}, {"Pair1", "Four In", "2-3", 2}, {"Pair2", "Two In", "L-R", 1}};
  for (size_t i = 0; i < expect.size(); ++i) {
    const tyDev& d = gaDev[chain[i]];
    SCOPED_TRACE(d.sLogicalDev);
    EXPECT_EQ(d.sPhysicalDev, expect[i].sPhysicalDev);
    EXPECT_EQ(d.sInputs, expect[i].sRange);
    EXPECT_EQ(d.nFirst1BasedInputChan, expect[i].nFirstChan);
    EXPECT_EQ(d.nDevGrp, JIX_DEVGRP_LIVE_INPUT);
  }
}

// A device without channels of the kind is never chosen, even as the last
// one in display order: an output past a full card shares that card's
// outputs rather than landing on a microphone, and a live input passes over
// a card with outputs only. Either way the map names only channels that
// exist and can pass its own check.
TEST_F(CreateMap, DevicesWithoutChannelsOfTheKindArePassedOver) {
  struct tyCase {
    const char* sWhat;
    bool bLive;
    std::vector<std::tuple<std::string, int, int>> aPhys;  // name, outputs, inputs
    std::vector<tyExpectDev> aExpect;                       // two stereo devices
  };
  const std::vector<tyCase> cases = {
      {"outputs, microphone last", false, {{"Speakers", 2, 0}, {"Mic", 0, 2}},
       {{"A", "Speakers", "L-R", 1}, {"B", "Speakers", "L-R", 1}}},
      {"outputs, microphone between", false, {{"Speakers", 2, 0}, {"Mic", 0, 2}, {"Card", 4, 0}},
       {{"A", "Speakers", "L-R", 1}, {"B", "Card", "1-2", 1}}},
      {"live inputs, output card first", true, {{"Speakers", 2, 0}, {"Mic", 0, 2}},
       {{"A", "Mic", "1-2", 1}, {"B", "Mic", "1-2", 1}}},
  };
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sWhat);
    TearDown();
    SetUp();
    for (const auto& [sName, nOuts, nIns] : c.aPhys) addPhysDev(sName, nOuts, nIns, c.bLive);
    for (int i = 0; i < 2; ++i) {
      if (!c.bLive) {
        setAudioOutput(i, c.aExpect[i].sLogicalDev, 2, i + 1);
        continue;
      }
      auto& l = grProd.aLiveInputLogicalDevs[i];
      l.sLogicalDev = c.aExpect[i].sLogicalDev;
      l.nDevType = JIX_DEVTYPE_LIVE_INPUT;
      l.nNumInputChans = 2;
    }
    const int m = createInitialDevMapForProd();
    ASSERT_EQ(m, 0);
    const std::vector<int> chain = chainOf(m);
    ASSERT_EQ(chain.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      const tyDev& d = gaDev[chain[i]];
      SCOPED_TRACE(d.sLogicalDev);
      EXPECT_EQ(d.sPhysicalDev, c.aExpect[i].sPhysicalDev);
      EXPECT_EQ(c.bLive ? d.sInputs : d.sOutputs, c.aExpect[i].sRange);
      EXPECT_EQ(c.bLive ? d.nFirst1BasedInputChan : d.nFirst1BasedOutputChan, c.aExpect[i].nFirstChan);
    }
  }
}

TEST_F(CreateMap, ANewMapReplacesTheOldOnesAndNeedsAnAudioDevice) {
  addMap("Old");
  addMap("Older");
  addMap(JIX_DEVMAPC_NAME, true);
  setAudioOutput(0, "Main", 2, 1);
  // Without a physical audio device no map is made; the control map is.
  EXPECT_EQ(createInitialDevMapForProd(), -1);
  EXPECT_EQ(gnLastDevMap, 0);
  EXPECT_TRUE(gaDevMap[0].bDevMapC);

  addPhysDev("Card", 2, 0);
  EXPECT_EQ(createInitialDevMapForProd(), 0);
  EXPECT_EQ(gnLastDevMap, 1);
  EXPECT_FALSE(gaDevMap[0].bDevMapC);
  EXPECT_TRUE(gaDevMap[1].bDevMapC);
  EXPECT_EQ(getDevMapDevPtrForLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, "Main"), -1);  // not selected yet
  grProd.nDevMapPtr = 0;
  const int d = getDevMapDevPtrForLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, "Main");
  ASSERT_GE(d, 0);
  EXPECT_EQ(gaDev[d].sOutputs, "L-R");
}

TEST_F(CreateMap, MissingControlDevicesAreAddedOnce) {
  auto& cs = grProd.aCtrlSendLogicalDevs;
  cs[0] = {};
  cs[0].sLogicalDev = "Desk";
  cs[0].nDevType = JIX_DEVTYPE_MIDI_OUT;
  cs[1] = {};
  cs[1].sLogicalDev = "Net";
  cs[1].nDevType = JIX_DEVTYPE_NETWORK_OUT;
  const int c = addMap(JIX_DEVMAPC_NAME, true);
  addDev(c, JIX_DEVGRP_CTRL_SEND, JIX_DEVTYPE_MIDI_OUT, "desk");  // differs in case: missing
  createMissingCtrlSendDevsForDevMap(c);
  const size_t n = chainOf(c).size();
  ASSERT_EQ(n, 3u);
  createMissingCtrlSendDevsForDevMap(c);
  EXPECT_EQ(chainOf(c).size(), n);
  createMissingCtrlSendDevsForDevMap(-1);
  const tyDev& net = gaDev[chainOf(c)[2]];
  EXPECT_EQ(net.sLogicalDev, "Net");
  EXPECT_TRUE(net.bDummy);  // added network devices are dummies
  EXPECT_EQ(net.nPhysDevPtr, -1);
  EXPECT_EQ(gaDev[chainOf(c)[1]].sPhysicalDev, "Dummy MIDI Out Port");

  EXPECT_EQ(makeCueCtrlLogicalDevName(0), "C1");
  EXPECT_EQ(makeCueCtrlLogicalDevName(3), "C4");
  EXPECT_EQ(makeCueCtrlLogicalDevName(9), "C10");
}

// A control map read from an older file: the cue-control and lighting
// devices the production names since are added, each bound by its type; a
// free slot's placeholder of the same name does not count as the device.
TEST_F(CreateMap, MissingCueControlAndLightingDevicesAreBoundByType) {
  auto& cc = grProd.aCueCtrlLogicalDevs;
  const int aTypes[4] = {JIX_DEVTYPE_MIDI_IN, JIX_DEVTYPE_RS232_IN, JIX_DEVTYPE_NETWORK_IN,
                         JIX_DEVTYPE_NONE};
  for (int n = 0; n < 4; n++) {
    cc[n] = {};
    cc[n].sLogicalDev = makeCueCtrlLogicalDevName(n);
    cc[n].nDevType = aTypes[n];
    cc[n].nDevId = 40 + n;
  }
  auto& lt = grProd.aLightingLogicalDevs;
  lt[0] = {};
  lt[0].sLogicalDev = "Rig";
  lt[0].nDevType = JIX_DEVTYPE_DMX_OUT;
  lt[1] = {};
  lt[1].sLogicalDev = "Wash";
  lt[1].nDevType = JIX_DEVTYPE_DMX_OUT;
  lt[1].nDevId = 7;
  const int c = addMap(JIX_DEVMAPC_NAME, true);
  gaDev[addDev(c, JIX_DEVGRP_CUE_CTRL, JIX_DEVTYPE_NONE, "C1")].bExists = false;  // the free slot's
  addDev(c, JIX_DEVGRP_LIGHTING, JIX_DEVTYPE_DMX_OUT, "Rig");
  createMissingCueCtrlDevsForDevMap(c);
  createMissingLightingDevsForDevMap(c);
  createMissingCueCtrlDevsForDevMap(c);  // nothing more the second time

  struct tyAdded {
    int nDevGrp;
    int nDevType;
    const char* sLogicalDev;
    int nDevId;
    const char* sPhysicalDev;
    int nPhysDevPtr;
    bool bDummy;
  };
  const tyAdded aWant[] = {
      {JIX_DEVGRP_CUE_CTRL, JIX_DEVTYPE_MIDI_IN, "C1", 40, "Dummy MIDI In Port", 0, false},
      {JIX_DEVGRP_CUE_CTRL, JIX_DEVTYPE_RS232_IN, "C2", 41, "/dev/ttyS0", 0, false},
      {JIX_DEVGRP_CUE_CTRL, JIX_DEVTYPE_NETWORK_IN, "C3", 42, "", -1, true},
      {JIX_DEVGRP_LIGHTING, JIX_DEVTYPE_DMX_OUT, "Wash", 7, "", -1, false},
  };
  const std::vector<int> chain = chainOf(c);
  ASSERT_EQ(chain.size(), 2u + std::size(aWant));
  for (size_t i = 0; i < std::size(aWant); i++) {
    SCOPED_TRACE(aWant[i].sLogicalDev);
    const tyDev& d = gaDev[chain[2 + i]];
    EXPECT_TRUE(d.bExists);
    EXPECT_EQ(d.nDevMapId, gaDevMap[c].nDevMapId);
    EXPECT_EQ(d.nDevGrp, aWant[i].nDevGrp);
    EXPECT_EQ(d.nDevType, aWant[i].nDevType);
    EXPECT_EQ(d.sLogicalDev, aWant[i].sLogicalDev);
    EXPECT_EQ(d.nDevId, aWant[i].nDevId);
    EXPECT_EQ(d.sPhysicalDev, aWant[i].sPhysicalDev);
    EXPECT_EQ(d.nPhysDevPtr, aWant[i].nPhysDevPtr);
    EXPECT_EQ(d.bDummy, aWant[i].bDummy);
  }

  // Without any MIDI input port the added device is a dummy without a name.
  gaMidiInDevice.clear();
  gnNumMidiInDevs = 0;
  const int c2 = addMap(JIX_DEVMAPC_NAME, true);
  createMissingCueCtrlDevsForDevMap(c2);
  const std::vector<int> chain2 = chainOf(c2);
  ASSERT_EQ(chain2.size(), 3u);
  EXPECT_EQ(gaDev[chain2[0]].sPhysicalDev, "");
  EXPECT_TRUE(gaDev[chain2[0]].bDummy);
}

}  // namespace
