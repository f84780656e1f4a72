// A production met for the first time on this computer: the device map made
// for it binds its MIDI devices to the ports present, so the show loads and
// plays without the operator binding them first.
#include <gtest/gtest.h>

#include <filesystem>

#include "FreePorts.h"
#include "ShowFixture.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "platform/net/Net.h"
#include "control/ControlStates.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/RS232.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/RunEnables.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Globals.h"

namespace {

using showtest::framesOf;
using showtest::ShowFixture;
using showtest::tyItemSpec;

constexpr const char* kPort = "Desk";

class FirstDevMapShow : public ShowFixture {
 protected:
  void SetUp() override {
    midiLoopbackUse({kPort});
    midiLoopbackClearSends();
    loadArrayMidiDevs();
    initMidiControl();
    openWinmm();
    addOutput("Front", "1-2");
    for (int c = 1; c <= 2; c++) {
      const int q = addCue("Q" + std::to_string(c));
      aCue[q].sMidiCue = std::to_string(c);
      addAudioSub(q, tyItemSpec{constTone("tone" + std::to_string(c) + ".wav", framesOf(20000), 0.5f)});
    }
  }
  void TearDown() override {
    closeMidiPorts();
    resetMidiInQueue();
    gaMidiControl.clear();
    rebuildMidiInFilter();
    grSession.nMidiInEnabled = 0;
    gnMidiSendState = 0;
    ShowFixture::TearDown();
  }
  // The control map's device of the group and logical name, or null.
  static const tyDev* controlMapDev(int nDevGrp, const std::string& sLogicalDev) {
    if (grProd.nDevMapCPtr < 0) return nullptr;
    for (int d = gaDevMap[grProd.nDevMapCPtr].nFirstDevIndex; d >= 0; d = gaDev[d].nNextDevIndex)
      if (gaDev[d].nDevGrp == nDevGrp && gaDev[d].sLogicalDev == sLogicalDev) return &gaDev[d];
    return nullptr;
  }
};

TEST_F(FirstDevMapShow, MidiDevicesAreBoundToThePortPresentAndTheShowLoads) {
  struct Case {
    const char* sWhat;
    int nDevGrp;
    const char* sLogicalDev;
  };
  const Case cases[] = {
      {"cue control by MIDI Show Control", JIX_DEVGRP_CUE_CTRL, "C1"},
      {"timecode out", JIX_DEVGRP_CTRL_SEND, "Timecode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sWhat);
    grProd.aCueCtrlLogicalDevs[0] = tyCueCtrlLogicalDev{};
    grProd.aCtrlSendLogicalDevs[0] = tyCtrlSendLogicalDev{};
    if (c.nDevGrp == JIX_DEVGRP_CUE_CTRL) {
      tyCueCtrlLogicalDev& d = grProd.aCueCtrlLogicalDevs[0];
      d.sLogicalDev = c.sLogicalDev;
      d.nDevType = JIX_DEVTYPE_MIDI_IN;
      d.nCtrlMethod = JIX_MIDI_METHOD_MSC;
      d.nMidiDevId = 1;
      d.nMscCommandFormat = 0x10;
      d.nMidiChannel = 1;
    } else {
      tyCtrlSendLogicalDev& d = grProd.aCtrlSendLogicalDevs[0];
      d.sLogicalDev = c.sLogicalDev;
      d.nDevType = JIX_DEVTYPE_MIDI_OUT;
      d.bForMTC = true;
    }
    // No device map exists for the production yet.
    std::filesystem::remove_all(gsDevMapsPath);
    std::filesystem::create_directories(gsDevMapsPath);
    gbProdPropertiesReqd = false;
    load();
    takeBoxes();  // the note that a device map was made
    EXPECT_FALSE(gbProdPropertiesReqd) << "the load stopped for the production properties";
    ASSERT_GT(gnLastCue, 0);
    const tyDev* d = controlMapDev(c.nDevGrp, c.sLogicalDev);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->sPhysicalDev, kPort);
    EXPECT_EQ(d->nPhysDevPtr, 0);
    EXPECT_FALSE(d->bDummy);
    if (c.nDevGrp == JIX_DEVGRP_CUE_CTRL) {
      EXPECT_TRUE(gaMidiInDevice[0].bCueControl);
      EXPECT_NE(gaMidiInDevice[0].hMidiIn, 0u);
      // A Go for cue 2 from the desk plays it.
      midiLoopbackInject(kPort, {0xF0, 0x7F, 0x01, 0x02, 0x10, 0x01, 0x32, 0xF7});
      // Until the input thread is done with it: while it still holds the
      // queue, the main loop's turn leaves the queue alone.
      ASSERT_TRUE(midiLoopbackWaitDelivered(10000)) << "the input thread did not take the message";
      ASSERT_GT(gnMidiInQueueCount, 0) << "the Go was not queued";
      mainThreadTurn();
      EXPECT_TRUE(reaches(2, JIX_CUE_STATE_PLAYING, 1000));
    } else {
      EXPECT_EQ(getMTCCuesPortNo(), 0);
    }
    closeMidiPorts();
  }
}

// A show controlled over the network on its first run on a new computer:
// the cue-control device stays the server the production states, in the
// production and its network entry, and a client's command is taken.
TEST_F(FirstDevMapShow, ANetworkCueControlServerStaysAServer) {
  const int nPort = jixtest::freePort(NET_TCP);
  ASSERT_GT(nPort, 0);
  const int nSlot = addNetworkCueControl(nPort);
  ASSERT_GE(nSlot, 0);
  std::filesystem::remove_all(gsDevMapsPath);
  std::filesystem::create_directories(gsDevMapsPath);
  // A production that names no build (as the demo's does) is read as one
  // from before control settings lived in the production.
  grBuild.nBuildDate = 0;
  load();
  takeBoxes();
  EXPECT_EQ(grProd.aCueCtrlLogicalDevs[static_cast<size_t>(nSlot)].nNetworkRole, 1);
  const int nEntry = networkCueControlEntry(nSlot);
  ASSERT_GE(nEntry, 0);
  const tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(nEntry)];
  EXPECT_EQ(e.nNetworkRole, 1);
  EXPECT_NE(e.nServerConnection, 0) << "the show does not listen";
  stopNetwork();
}

}  // namespace
