// The DMX control table: the production's lighting and DMX cue-control
// devices bound through the device map, their interfaces opened and closed,
// the port range, and the code tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "DMXTestSupport.h"
#include "common/Codecs.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/fmMain.h"

namespace {

using dmxtest::DMXFixture;

class DMXControl : public DMXFixture {};

TEST_F(DMXControl, ADMXInDeviceGetsItsEntryAndTheFirstIsTheOneServed) {
  useInterfaces({dmxSimDevice("DMX USB PRO", "EN1"), dmxSimDevice("DMX USB PRO", "EN2")});
  tyCueCtrlLogicalDev& c3 = addDMXIn(2, 0);
  c3.nDMXTrgCtrl = 1;
  c3.aDMXCommand[0] = 12;
  addDMXIn(3, 1);
  loadDMXControl(false);
  const int e = getDMXControlPtrForLogicalDev(JIX_DEVTYPE_DMX_IN, "C3");
  ASSERT_GE(e, 0);
  EXPECT_EQ(gnDMXInControlPtr, e);
  const tyDMXControl& r = gaDMXControl[static_cast<size_t>(e)];
  EXPECT_EQ(r.nDevNo, 2);
  EXPECT_EQ(r.nDMXTrgCtrl, 1);
  EXPECT_EQ(r.aDMXCmdChannel[0], 12);
  EXPECT_EQ(r.nDMXDevPtr, 0);
  EXPECT_EQ(r.nDMXDevType, JIX_DMX_TYPE_PRO);
  EXPECT_EQ(r.nDevMapId, 7);
  const int e4 = getDMXControlPtrForLogicalDev(JIX_DEVTYPE_DMX_IN, "C4");
  ASSERT_GE(e4, 0);
  EXPECT_NE(e4, e);
  EXPECT_EQ(getDMXControlPtrForDevNo(JIX_DEVTYPE_DMX_IN, 3), e4);
}

TEST_F(DMXControl, ALightingDeviceTheMapLacksGetsAnEntryThatIsNeverOpened) {
  useInterfaces({dmxSimDevice("DMX USB PRO", "EN1")});
  addLighting(0, "Rig", -2);
  loadDMXControl(false);
  const int e = getDMXControlPtrForLogicalDev(JIX_DEVTYPE_DMX_OUT, "Rig");
  ASSERT_GE(e, 0);
  EXPECT_EQ(gaDMXControl[static_cast<size_t>(e)].nDevMapDevPtr, -1);
  openDMXDevs();
  EXPECT_FALSE(dmxSimIsOpen(0));
  EXPECT_EQ(gaDMXControl[static_cast<size_t>(e)].nFTHandle, 0);
}

TEST_F(DMXControl, TwoPortsOfOneInterfaceShareItsOneHandle) {
  useInterfaces({dmxSimDevice("DMX USB PRO Mk2", "EN2")});
  addLighting(0, "Front", 0, 1);
  addLighting(1, "Back", 0, 2);
  const int s = addLightingCue("Q1", "Back", {"1@100"});
  loadDMXControl(false);
  EXPECT_EQ(gnFirstDMXOutPort, 1);
  EXPECT_EQ(gnLastDMXOutPort, 2);
  EXPECT_GE(gaDMXSendData.size(), 1025u);
  EXPECT_EQ(aSub[s].nDMXControlPtr, getDMXControlPtrForLogicalDev(JIX_DEVTYPE_DMX_OUT, "Back"));
  EXPECT_TRUE(aSub[s].bLTDevAvailable);
  openDMXDevs();
  int nHandles = 0;
  for (const tyDMXControl& e : gaDMXControl)
    if (e.bInUse) {
      EXPECT_EQ(e.nDMXDevPtr, 0);
      nHandles += e.nFTHandle != 0;
    }
  EXPECT_EQ(nHandles, 1);
  const std::vector<std::string> calls = dmxSimCalls(0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "open"), 1);
  EXPECT_TRUE(gaDMXDevice[0].bOpen);
  closeDMXDevs();
  EXPECT_FALSE(dmxSimIsOpen(0));
  EXPECT_FALSE(gaDMXDevice[0].bOpen);
}

TEST_F(DMXControl, APortAloneStartsTheBuffersAtItsFirstChannel) {
  useInterfaces({dmxSimDevice("DMX USB PRO Mk2", "EN2")});
  addLighting(0, "Back", 0, 2);
  const int s = addLightingCue("Q1", "Back", {"1@100"});
  loadDMXControl(false);
  EXPECT_EQ(gnFirstDMXOutPort, 2);
  EXPECT_EQ(gnLastDMXOutPort, 2);
  ASSERT_TRUE(prepareDMXForSend(s, false, false, false, true, false));
  std::lock_guard<std::recursive_mutex> lock(gmDMXSendMutex);
  EXPECT_EQ(gaDMXSendData[1], 255) << "port 2's channel 1 at index 1";
}

// A lighting device this computer's map lacks has no port: wherever its
// entry lies in the table, the port range and the levels are those of the
// bound devices. (Each case sets its own channel: the desired state of a
// channel outlives a rebuild of the table.)
TEST_F(DMXControl, ALightingDeviceWithoutAPortLeavesThePortRangeToTheBoundOnes) {
  const struct {
    bool bUnboundFirst;
    int nChannel;
  } cases[] = {{true, 5}, {false, 6}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.bUnboundFirst ? "unbound device first" : "unbound device second");
    initDMXControl();
    grProd.aLightingLogicalDevs = tyProd{}.aLightingLogicalDevs;
    gaDev.clear();
    gnLastCue = gnLastSub = 0;
    useInterfaces({dmxSimDevice("DMX USB PRO", "EN1")});
    addLighting(k.bUnboundFirst ? 1 : 0, "Rig", 0, 1);
    addLighting(k.bUnboundFirst ? 0 : 1, "Spare", -2);
    const int s = addLightingCue("Q1", "Rig", {std::to_string(k.nChannel) + "@100"});
    loadDMXControl(false);
    EXPECT_EQ(gnFirstDMXOutPort, 1);
    EXPECT_EQ(gnLastDMXOutPort, 1);
    openDMXDevs();
    ASSERT_TRUE(prepareDMXForSend(s, false, false, false, true, false));
    EXPECT_EQ(sent(1, k.nChannel), 255);
    closeDMXDevs();
  }
}

// Two device maps put the lighting device on different interfaces, and a
// third lacks it. Rebuilt for another map as a change of the current map
// rebuilds it (no device of the maps changed, so nothing is closed first),
// the lights follow the map in force, there and back again, and a map
// without the device sends to no interface.
TEST_F(DMXControl, TheLightsFollowTheDeviceMapChosenThereAndBack) {
  useInterfaces({dmxSimDevice("DMX USB PRO", "EN1"), dmxSimDevice("DMX USB PRO", "EN2")});
  addLighting(0, "Rig", 0);
  // A second map with Rig on EN2, a third with no lighting device.
  gaDevMap.resize(3);
  for (int m : {1, 2}) {
    gaDevMap[static_cast<size_t>(m)].sDevMapName = m == 1 ? "There" : "Nowhere";
    gaDevMap[static_cast<size_t>(m)].bDevMapC = true;
    gaDevMap[static_cast<size_t>(m)].nDevMapId = 7 + m;
  }
  gnLastDevMap = 2;
  tyDev there = gaDev[0];
  there.nDevMapId = 8;
  there.sPhysicalDev = gaDMXDevice[1].sName;
  there.sDMXSerial = gaDMXDevice[1].sSerial;
  there.nDMXNumSerial = gaDMXDevice[1].nNumSerial;
  there.nPhysDevPtr = 1;
  there.nNextDevIndex = -1;
  gaDevMap[1].nFirstDevIndex = gaDevMap[1].nLastDevIndex = static_cast<int>(gaDev.size());
  gaDev.push_back(there);
  const int s = addLightingCue("Q1", "Rig", {"1@100"});
  auto useMap = [&](int m) {
    grProd.nDevMapPtr = grProd.nDevMapCPtr = m;
    loadDMXControl(false);
    openDMXDevs();
  };
  // Sends the cue's levels; true when a frame reached interface nDev.
  auto framesReach = [&](int nDev) {
    dmxSimClearWritten(0);
    dmxSimClearWritten(1);
    prepareDMXForSend(s, false, false, false, true, false);
    return messagesReach(nDev, 1, 1000);
  };
  const struct {
    int nMap;
    int nOpen;  // the interface open and sent to, -1 none
  } kSteps[] = {{0, 0}, {1, 1}, {0, 0}, {2, -1}, {1, 1}};
  for (const auto& k : kSteps) {
    SCOPED_TRACE("map " + std::to_string(k.nMap));
    useMap(k.nMap);
    for (int i : {0, 1}) EXPECT_EQ(dmxSimIsOpen(i), i == k.nOpen) << "interface " << i;
    if (k.nOpen >= 0) EXPECT_TRUE(framesReach(k.nOpen));
    else {
      framesReach(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      EXPECT_EQ(dmxSimWrittenCount(0) + dmxSimWrittenCount(1), 0);
    }
  }
}

// A map that binds Wash to port 2 of a two-port interface but lacks Rig,
// chosen after one that had Rig on port 1 of it: Rig's cues light nothing
// there, as when the production is opened on that map, rather than port 1
// of the interface by the port the other map gave Rig.
TEST_F(DMXControl, ALightingDeviceTheNextMapLacksKeepsNoPortOfTheMapBefore) {
  useInterfaces({dmxSimDevice("DMX USB PRO Mk2", "EN2")});
  addLighting(0, "Rig", 0, 1);
  addLighting(1, "Wash", 0, 2);
  gaDevMap.resize(2);
  gaDevMap[1].sDevMapName = "There";
  gaDevMap[1].bDevMapC = true;
  gaDevMap[1].nDevMapId = 8;
  gnLastDevMap = 1;
  tyDev wash = gaDev[1];
  wash.nDevMapId = 8;
  wash.nNextDevIndex = -1;
  gaDevMap[1].nFirstDevIndex = gaDevMap[1].nLastDevIndex = static_cast<int>(gaDev.size());
  gaDev.push_back(wash);
  const int sRig = addLightingCue("Q1", "Rig", {"1@100"});
  const int sWash = addLightingCue("Q2", "Wash", {"2@100"});
  // On the first map and then on the other, as a change of map rebuilds;
  // then the table built afresh on the other, as opening the production.
  for (bool bAfresh : {false, true}) {
    SCOPED_TRACE(bAfresh ? "opened on the map" : "changed to the map");
    if (bAfresh) {
      closeDMXDevs();
      initDMXControl();
    } else {
      loadDMXControl(false);
      openDMXDevs();
      ASSERT_TRUE(settles());
    }
    grProd.nDevMapPtr = grProd.nDevMapCPtr = 1;
    loadDMXControl(false);
    openDMXDevs();
    ASSERT_TRUE(settles());
    dmxSimClearWritten(0);
    prepareDMXForSend(sRig, false, false, false, true, false);
    prepareDMXForSend(sWash, false, false, false, true, false);
    ASSERT_TRUE(settles());
    int nPort1Lit = 0, nPort2Lit = 0;
    for (const tyDmxSimMessage& m : dmxSimWritten(0)) {
      if (m.nLabel == JIX_DMX_LABEL_SEND_PORT1 && dmxtest::levelIn(m, 1) == 255) nPort1Lit++;
      if (m.nLabel == JIX_DMX_LABEL_SEND_PORT2 && dmxtest::levelIn(m, 2) == 255) nPort2Lit++;
    }
    EXPECT_GT(nPort2Lit, 0) << "Wash's cue on port 2";
    EXPECT_EQ(nPort1Lit, 0) << "Rig's cue on no port";
    grProd.nDevMapPtr = grProd.nDevMapCPtr = 0;
  }
}

// Wash on port 2 of a two-port interface that it holds open, and Rig on
// port 1 of it added to the production or taken away: the port range
// starts at another port, and each port's levels stay on that port. Wash's
// universe does not take Rig's look, nor Rig's Wash's.
TEST_F(DMXControl, EachPortKeepsItsLevelsWhenThePortRangeMoves) {
  useInterfaces({dmxSimDevice("DMX USB PRO Mk2", "EN2")});
  addLighting(0, "Wash", 0, 2);
  addLighting(1, "Rig", 0, 1);
  const tyLightingLogicalDev rig = grProd.aLightingLogicalDevs[1];
  const int sWash = addLightingCue("Q1", "Wash", {"2@100"});
  const int sRig = addLightingCue("Q2", "Rig", {"1@100"});
  // The newest frame of each port once a Wash cue has gone out.
  auto framesAfterWash = [&](const std::string& sItem) {
    aSub[sWash].aDMXSendItem[0].sDMXItemStr = sItem;
    unpackDMXSendItemStr(aSub[sWash].aDMXSendItem[0]);
    dmxSimClearWritten(0);
    prepareDMXForSend(sWash, false, false, false, true, false);
    EXPECT_TRUE(settles());
    tyDmxSimMessage port1, port2;
    for (const tyDmxSimMessage& m : dmxSimWritten(0))
      (m.nLabel == JIX_DMX_LABEL_SEND_PORT1 ? port1 : port2) = m;
    return std::make_pair(port1, port2);
  };
  // Rig lit on port 1, then taken away: Wash's port holds its own levels.
  loadDMXControl(false);
  openDMXDevs();
  ASSERT_TRUE(settles());
  ASSERT_EQ(gnFirstDMXOutPort, 1);
  prepareDMXForSend(sWash, false, false, false, true, false);
  prepareDMXForSend(sRig, false, false, false, true, false);
  ASSERT_TRUE(settles());
  grProd.aLightingLogicalDevs[1] = tyLightingLogicalDev{};
  loadDMXControl(false);
  openDMXDevs();
  ASSERT_EQ(gnFirstDMXOutPort, 2);
  {
    const auto [port1, port2] = framesAfterWash("3@100");
    EXPECT_EQ(dmxtest::levelIn(port2, 3), 255);
    EXPECT_EQ(dmxtest::levelIn(port2, 2), 255) << "Wash's level before";
    EXPECT_EQ(dmxtest::levelIn(port2, 1), 0) << "not Rig's";
    EXPECT_EQ(port1.nLabel, -1) << "no frame for port 1";
  }
  // Rig back on port 1: Wash's levels stay on port 2, and port 1 starts dark.
  grProd.aLightingLogicalDevs[1] = rig;
  loadDMXControl(false);
  openDMXDevs();
  ASSERT_EQ(gnFirstDMXOutPort, 1);
  {
    const auto [port1, port2] = framesAfterWash("4@100");
    EXPECT_EQ(dmxtest::levelIn(port2, 4), 255);
    EXPECT_EQ(dmxtest::levelIn(port2, 3), 255) << "Wash's level before";
    EXPECT_EQ(dmxtest::levelIn(port2, 2), 255) << "Wash's level before";
    EXPECT_EQ(dmxtest::levelIn(port1, 2), 0) << "not Wash's";
    EXPECT_EQ(dmxtest::levelIn(port1, 3), 0) << "not Wash's";
  }
}

// A DMX-in device of the production that the map chosen next lacks is not
// served there: its interface is let go and DMX control no longer shown
// as enabled; back on its map it is served again.
TEST_F(DMXControl, ADMXInDeviceTheNextMapLacksIsLetGo) {
  useInterfaces({dmxSimDevice("DMX USB PRO", "EN1")});
  addDMXIn(0, 0);
  gaDevMap.resize(2);
  gaDevMap[1].sDevMapName = "Nowhere";
  gaDevMap[1].bDevMapC = true;
  gaDevMap[1].nDevMapId = 8;
  gnLastDevMap = 1;
  for (int m : {0, 1, 0}) {
    SCOPED_TRACE("map " + std::to_string(m));
    grProd.nDevMapPtr = grProd.nDevMapCPtr = m;
    loadDMXControl(false);
    openDMXDevs();
    EXPECT_EQ(dmxSimIsOpen(0), m == 0);
    EXPECT_EQ(getDMXInfo(), m == 0 ? "DMX Control Enabled" : "");
    EXPECT_EQ(gnDMXInControlPtr >= 0, m == 0);
  }
}

// A lighting device renamed in the production, as applying the change
// rebuilds the table: the slot's device number finds the new name's entry,
// which takes over the open interface and the cue's frames there; removed,
// the device lets its interface go and nothing more is sent to it.
TEST_F(DMXControl, ALightingDeviceRenamedOrRemovedLeavesNoEntryBehind) {
  useInterfaces({dmxSimDevice("DMX USB PRO", "EN1")});
  addLighting(0, "Rig", 0);
  loadDMXControl(false);
  openDMXDevs();
  ASSERT_TRUE(dmxSimIsOpen(0));
  dmxSimClearCalls(0);

  grProd.aLightingLogicalDevs[0].sLogicalDev = "Wash";
  gaDev[0].sLogicalDev = "Wash";
  const int s = addLightingCue("Q1", "Wash", {"1@100"});
  loadDMXControl(false);
  openDMXDevs();
  const int e = getDMXControlPtrForDevNo(JIX_DEVTYPE_DMX_OUT, 0);
  ASSERT_GE(e, 0);
  EXPECT_EQ(gaDMXControl[static_cast<size_t>(e)].sLogicalDev, "Wash");
  EXPECT_NE(gaDMXControl[static_cast<size_t>(e)].nFTHandle, 0);
  EXPECT_EQ(getDMXControlPtrForLogicalDev(JIX_DEVTYPE_DMX_OUT, "Rig"), -1);
  const std::vector<std::string> calls = dmxSimCalls(0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "close"), 0) << "the interface stays open through the rename";
  dmxSimClearWritten(0);
  prepareDMXForSend(s, false, false, false, true, false);
  EXPECT_TRUE(messagesReach(0, 1, 1000));

  stopAThread(JIX_THREAD_DMX_SEND);
  waitForAThreadToStop(JIX_THREAD_DMX_SEND, 1000, true);
  grProd.aLightingLogicalDevs[0] = tyLightingLogicalDev{};
  gaDev.clear();
  gaDevMap[0].nFirstDevIndex = gaDevMap[0].nLastDevIndex = -1;
  loadDMXControl(false);
  openDMXDevs();
  EXPECT_FALSE(dmxSimIsOpen(0));
  EXPECT_EQ(getDMXControlPtrForDevNo(JIX_DEVTYPE_DMX_OUT, 0), -1);
  EXPECT_FALSE(aSub[s].bLTDevAvailable);
}

// The production's only lighting device removed and applied: the maps made
// live hold no DMX device at all, yet the table lets the device's interface go.
TEST_F(DMXControl, TheOnlyLightingDeviceRemovedAndAppliedLetsItsInterfaceGo) {
  useInterfaces({dmxSimDevice("DMX USB PRO", "EN1")});
  addLighting(0, "Rig", 0);
  loadDMXControl(false);
  openDMXDevs();
  ASSERT_TRUE(dmxSimIsOpen(0));

  grProd.aLightingLogicalDevs[0] = tyLightingLogicalDev{};
  gaDevMapForDevChgs = gaDevMap;
  gaDevMapForDevChgs[0].nFirstDevIndex = gaDevMapForDevChgs[0].nLastDevIndex = -1;
  gaDevForDevChgs.clear();
  gnLastDevForDevChgs = -1;
  gnLastDevMapForDevChgs = gnLastDevMap;
  gnDevMapCountForDevChgs = gnDevMapCount;
  grProdForDevChgs.nDevMapPtr = grProd.nDevMapPtr;
  grProdForDevChgs.nDevMapCPtr = grProd.nDevMapCPtr;
  applyDevMapsForDevChgs();
  EXPECT_FALSE(dmxSimIsOpen(0));
  EXPECT_EQ(getDMXControlPtrForLogicalDev(JIX_DEVTYPE_DMX_OUT, "Rig"), -1);
}

TEST_F(DMXControl, AnInterfaceThatCannotBeOpenedIsReportedByItsPlaceInTheList) {
  tyDmxSimDevice never = dmxSimDevice("USB <-> Serial", "A2");
  never.nFailOpens = 3;
  useInterfaces({dmxSimDevice("DMX USB PRO", "EN1"), never});
  addLighting(0, "Rig", 1);
  loadDMXControl(false);
  gsStatusText.clear();
  openDMXDevs();
  EXPECT_EQ(gsStatusText, "Cannot open DMX Port 1");
  EXPECT_EQ(gaDMXControl[0].nFTHandle, 0);
  EXPECT_FALSE(gaDMXDevice[1].bOpen);
}

// An interface that could not be opened at the load, opened later by the
// production editor's check of its device: a later opening of the devices
// (an Apply) leaves the lights of the show up, with no blackout of all.
TEST_F(DMXControl, AnInterfaceTheDeviceCheckOpensBlacksNothingOutLater) {
  tyDmxSimDevice late = dmxSimDevice("USB <-> Serial", "A2");
  late.nFailOpens = 3;
  useInterfaces({dmxSimDevice("DMX USB PRO", "EN1"), late});
  addLighting(0, "Rig", 0);
  addLighting(1, "Wash", 1);
  const int s = addLightingCue("Q1", "Rig", {"1@100"});
  loadDMXControl(false);
  openDMXDevs();
  ASSERT_TRUE(dmxSimIsOpen(0));
  ASSERT_FALSE(dmxSimIsOpen(1));
  ASSERT_TRUE(settles());
  prepareDMXForSend(s, false, false, false, true, false);
  ASSERT_TRUE(settles());
  gaDevForDevChgs = gaDev;
  setDevForDevChgsStatus(1, JIX_DEVGRP_LIGHTING, 1);
  ASSERT_TRUE(dmxSimIsOpen(1));
  ASSERT_TRUE(settles());
  dmxSimClearWritten(0);
  openDMXDevs();
  ASSERT_TRUE(settles());
  int nDark = 0;
  for (const tyDmxSimMessage& m : dmxSimWritten(0))
    if (dmxtest::levelIn(m, 1) != 255) nDark++;
  EXPECT_EQ(nDark, 0) << "frames of Rig's universe without the cue's level";
}

TEST_F(DMXControl, DMXControlIsEnabledOnceADMXInDeviceReachesItsInterface) {
  useInterfaces({dmxSimDevice("DMX USB PRO", "EN1")});
  addDMXIn(0, 0);
  loadDMXControl(false);
  EXPECT_EQ(getDMXInfo(), "");
  openDMXDevs();
  EXPECT_EQ(getDMXInfo(), "DMX Control Enabled");
  gbDMXAvailable = false;
  EXPECT_EQ(getDMXInfo(), "");
  gbDMXAvailable = true;
  closeDMXDevs();
  EXPECT_EQ(getDMXInfo(), "");
}

// A DMX-in device added on the interface a lighting device already has open
// shares its handle: DMX control is enabled with it, and off once the
// interfaces are closed.
TEST_F(DMXControl, ADMXInDeviceAddedOnTheLightsInterfaceSharesItsHandle) {
  useInterfaces({dmxSimDevice("DMX USB PRO", "EN1")});
  addLighting(0, "Rig", 0);
  loadDMXControl(false);
  openDMXDevs();
  ASSERT_TRUE(dmxSimIsOpen(0));
  addDMXIn(0, 0);
  loadDMXControl(false);
  openDMXDevs();
  EXPECT_EQ(getDMXInfo(), "DMX Control Enabled");
  closeDMXDevs();
  EXPECT_FALSE(dmxSimIsOpen(0));
  EXPECT_EQ(getDMXInfo(), "");
}

// A lighting device renamed in the production editor and bound there to
// another interface, not yet applied: the live cues keep the old name's
// entry, but the device check of the slot opens the interface the edited
// device names.
TEST_F(DMXControl, TheEditorsChecksOfARenamedLightingDeviceActOnItsNewEntry) {
  useInterfaces({dmxSimDevice("DMX USB PRO", "EN1"), dmxSimDevice("DMX USB PRO", "EN2")});
  addLighting(0, "Rig", 0);
  loadDMXControl(false);
  openDMXDevs();
  ASSERT_TRUE(dmxSimIsOpen(0));
  ASSERT_TRUE(settles());

  grProdForDevChgs = grProd;
  grProdForDevChgs.aLightingLogicalDevs[0].sLogicalDev = "Wash";
  gaDevMapForDevChgs = gaDevMap;
  gaDevForDevChgs = gaDev;
  tyDev& d = gaDevForDevChgs[0];
  d.sLogicalDev = "Wash";
  d.sPhysicalDev = gaDMXDevice[1].sName;
  d.sDMXSerial = gaDMXDevice[1].sSerial;
  d.nDMXNumSerial = gaDMXDevice[1].nNumSerial;
  d.nPhysDevPtr = 1;
  gnLastDevForDevChgs = 0;
  gnLastDevMapForDevChgs = gnLastDevMap;
  gnDevMapCountForDevChgs = gnDevMapCount;
  loadDMXControl(true);
  ASSERT_GE(getDMXControlPtrForLogicalDev(JIX_DEVTYPE_DMX_OUT, "Rig"), 0) << "the live cues' entry stays until Apply";

  const int e = getDMXControlPtrForDevNo(JIX_DEVTYPE_DMX_OUT, 0);
  ASSERT_GE(e, 0);
  EXPECT_EQ(gaDMXControl[static_cast<size_t>(e)].sLogicalDev, "Wash");
  setDevForDevChgsStatus(0, JIX_DEVGRP_LIGHTING, 0);
  EXPECT_TRUE(dmxSimIsOpen(1)) << "the edited device's interface is opened by its check";
  EXPECT_EQ(d.nDevState, 1);
  grProdForDevChgs = tyProd{};
  gaDevForDevChgs.clear();
  gaDevMapForDevChgs.clear();
  gnLastDevForDevChgs = gnLastDevMapForDevChgs = -1;
}

TEST(DMXCodes, KeywordsOutsideTheTablesTakeTheirDefaults) {
  setIndependantDefaults();
  loadENUS();
  EXPECT_EQ(encodeDMXTrgCtrl("x"), 2);
  EXPECT_EQ(encodeDMXCommand("PlayDMXCueMax"), 8);
  EXPECT_EQ(encodeDMXCommand("nothing"), -1);
  EXPECT_EQ(decodeDMXCommand(9), "");
  EXPECT_EQ(encodeDMXPref("x"), 0);
  EXPECT_EQ(decodeDMXDefFadeAction(7), "Prod");
  EXPECT_EQ(decodeDMXFadeOutOthersAction(7), "None");
  EXPECT_EQ(encodeDMXDefFadeAction("User"), 2);
  EXPECT_EQ(encodeDMXDefFadeAction("prod"), 1) << "compared exactly: the default";
  EXPECT_EQ(encodeDMXFadeOutOthersAction("Def"), 1);
  EXPECT_EQ(encodeDMXFadeOutOthersAction("x"), 0);
  EXPECT_EQ(decodeDMXCommandL(6), "Master Fader");
  EXPECT_EQ(decodeDMXCommandL(0), "'Go' Button");
}

}  // namespace
