// Whole shows with lighting cues on simulated USB DMX interfaces: the
// production's lighting device bound through the device map, its interface
// opened by the load, the send thread's frames, a jump in the cue list, a
// lighting toggle hotkey whose bank is left, and a production whose
// interface is not on this computer.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "DMXSim.h"
#include "SavedProduction.h"
#include "ShowFixture.h"
#include "control/DMX.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "prodfile/CueFileHandler.h"
#include "model/SharedConsts.h"
#include "platform/dmx/Dmx.h"
#include "playback/GoControl.h"
#include "playback/HotkeyTable.h"
#include "ShowHotkeys.h"
#include "startup/Globals.h"
#include "startup/StartUpPhases.h"

namespace {

using showtest::ShowFixture;

constexpr int DONE = JIX_CUE_STATE_COMPLETED;

int levelIn(const tyDmxSimMessage& m, int nChannel) {
  return nChannel < static_cast<int>(m.data.size()) ? m.data[static_cast<size_t>(nChannel)] : -1;
}

class DMXShow : public ShowFixture {
 protected:
  void SetUp() override {
    addOutput("Front", "1-2");
    useInterfaces({dmxSimDevice("DMX USB PRO", "EN000123")});
    grProd.aLightingLogicalDevs[0].sLogicalDev = "Rig";
    grProd.aLightingLogicalDevs[0].nDevType = JIX_DEVTYPE_DMX_OUT;
  }
  void TearDown() override {
    grProd.nCurrHotkeyBank = 0;
    dmxsim::releaseInterfaces();
    ShowFixture::TearDown();
  }
  void useInterfaces(const std::vector<tyDmxSimDevice>& devices) { dmxsim::useInterfaces(devices); }
  int addLightingCue(const std::string& sLabel, const std::string& sItem) {
    const int q = addCue(sLabel);
    const int s = addSub(q, "K");
    aSub[s].sLTLogicalDev = "Rig";
    aSub[s].aDMXSendItem[0].sDMXItemStr = sItem;
    aSub[s].nLTDefFadeAction = 0;
    return q;
  }
  // Loads the production with its lighting device bound to the Pro's port 1.
  void loadBound() {
    load();
    std::string sError;
    ASSERT_TRUE(bindDMXDevices({{"Rig", 0, 1}}, &sError)) << sError;
    ASSERT_TRUE(dmxSimIsOpen(0)) << "the load opens the interface";
    ASSERT_TRUE(settled());
    dmxSimClearWritten(0);
  }
  // The send thread's passes run in real time while the show's clock stands:
  // waits for the passes to stop.
  bool settled() {
    for (int t = 0; t < 3000; t++) {
      if (!gbDMXSendRequired) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // The newest label-6 frame once two more passes went out at the show's
  // present time (or the last pass, when the fades ended).
  tyDmxSimMessage frameNow() {
    const size_t n = dmxSimWritten(0).size();
    for (int t = 0; t < 3000; t++) {
      const size_t m = dmxSimWritten(0).size();
      if (m >= n + 2 || (m > n && !gbDMXSendRequired)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::vector<tyDmxSimMessage> w = dmxSimWritten(0);
    return w.empty() ? tyDmxSimMessage{} : w.back();
  }
};

TEST_F(DMXShow, ALightingCueFadesItsChannelsOnTheInterfaceAndCompletes) {
  addLightingCue("Q1", "1-10@50f2");
  loadBound();
  EXPECT_EQ(gnDMXSendState, 1);
  go();
  run(1000);
  const tyDmxSimMessage m1 = frameNow();
  ASSERT_EQ(m1.nLabel, 6);
  ASSERT_EQ(m1.data.size(), 513u);
  EXPECT_EQ(m1.data[0], 0);
  EXPECT_EQ(levelIn(m1, 1), 63) << "50 % is 127: 127 x 1000 / 2000";
  EXPECT_EQ(levelIn(m1, 11), 0);
  run(1000);
  const tyDmxSimMessage m2 = frameNow();
  EXPECT_EQ(levelIn(m2, 1), 127);
  EXPECT_EQ(levelIn(m2, 10), 127);
  EXPECT_TRUE(reaches(1, DONE, 500)) << "state " << aCue[1].nCueState;
}

TEST_F(DMXShow, ALightingCueAfterAJumpRestoresWhatTheEarlierLightingCuesLeave) {
  addLightingCue("Q1", "7@100");
  addLightingCue("Q2", "8@60");
  addLightingCue("Q3", "1@50");
  loadBound();
  GoToCue(3, 1, 0);
  mainThreadTurn();
  EXPECT_EQ(aCue[1].nCueState, DONE) << "the cues jumped over count as done";
  go();
  ASSERT_TRUE(reaches(3, DONE, 500));
  ASSERT_TRUE(settled());
  const tyDmxSimMessage m = dmxSimWritten(0).back();
  EXPECT_EQ(levelIn(m, 7), 255);
  EXPECT_EQ(levelIn(m, 8), 153);
  EXPECT_EQ(levelIn(m, 1), 127);
}

// Another production opened after a lighting cue lit its channels (and
// while one still fades) starts from dark: its own cues bring back none of
// the earlier production's levels, and its fades settle.
TEST_F(DMXShow, AnotherProductionLightsNoneOfTheChannelsTheEarlierOneSet) {
  addLightingCue("Q1", "50@100");
  addLightingCue("Q2", "60@100f20");
  loadBound();
  go();
  ASSERT_TRUE(reaches(1, DONE, 500));
  run(1000);  // past a double click
  go();
  run(1000);
  const tyDmxSimMessage mA = frameNow();
  ASSERT_EQ(levelIn(mA, 50), 255);
  ASSERT_GT(levelIn(mA, 60), 0) << "Q2 fades channel 60 up";

  gnLastCue = gnLastSub = gnLastAud = 0;
  addLightingCue("Q1", "1@100");
  sShowFile_ = folder_ + "Other.jix11";
  ASSERT_EQ(jixtest::saveRecordsAsProduction(sShowFile_), JIX_SAVE_OK);
  std::string sError;
  ASSERT_TRUE(openShow(sShowFile_, &sError)) << sError;
  // Its own device map binds the same interface.
  ASSERT_TRUE(bindDMXDevices({{"Rig", 0, 1}}, &sError)) << sError;
  ASSERT_TRUE(dmxSimIsOpen(0));
  ASSERT_TRUE(settled()) << "the earlier production's fade goes with it";
  go();
  ASSERT_TRUE(reaches(1, DONE, 500));
  ASSERT_TRUE(settled());
  const tyDmxSimMessage m = dmxSimWritten(0).back();
  EXPECT_EQ(levelIn(m, 1), 255);
  EXPECT_EQ(levelIn(m, 50), 0) << "a channel only the earlier production lit";
  EXPECT_EQ(levelIn(m, 60), 0) << "a channel the earlier production was fading";
}

// With no interface present only the Dummy is listed: the load reports the
// lighting device that has no interface to be bound to, and its cue still
// runs. An interface that has gone since its device was bound leaves the
// device on the Dummy, as the device-map reader binds it.
TEST_F(DMXShow, WithNoInterfaceTheLightingDeviceIsReportedAndItsCueStillRuns) {
  useInterfaces({});
  ASSERT_EQ(gnDMXDevs, 1) << "the Dummy only";
  addLightingCue("Q1", "1@100");
  // The question is shown as a window, and said on the error output too.
  ::testing::internal::CaptureStderr();
  load();
  const std::string sSaid = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(sSaid.find("No Physical Device has been selected for DMX Out device Rig"), std::string::npos) << sSaid;
  go();
  EXPECT_TRUE(reaches(1, DONE, 500)) << "state " << aCue[1].nCueState;
}

TEST_F(DMXShow, AnInterfaceGoneSinceTheBindingLeavesTheDeviceOnTheDummy) {
  addLightingCue("Q1", "1@100");
  loadBound();
  closeDMXDevs();
  useInterfaces({});
  std::string sError;
  ASSERT_TRUE(openShow(sShowFile_, &sError)) << sError;
  const int d = getDevMapDevPtrForLogicalDev(JIX_DEVGRP_LIGHTING, "Rig");
  ASSERT_GE(d, 0);
  EXPECT_TRUE(gaDev[static_cast<size_t>(d)].bDummy);
  const int e = getDMXControlPtrForLogicalDev(JIX_DEVTYPE_DMX_OUT, "Rig");
  ASSERT_GE(e, 0);
  EXPECT_EQ(gaDMXControl[static_cast<size_t>(e)].nFTHandle, 0) << "no interface to send to";
  go();
  EXPECT_TRUE(reaches(1, DONE, 500)) << "state " << aCue[1].nCueState;
}

// A lighting toggle cue lit from a bank's key goes dark when that bank is
// left, as its second press would have done, so that the key left off
// matches what is lit: back on the bank one press lights it again.
TEST_F(DMXShow, LeavingABankDarkensItsLitLightingToggleCue) {
  initHotkeyArray();
  gaCurrHotkey = {};
  forgetHotkeyToggles();
  const int q = addLightingCue("Q1", "1-4@80");
  aCue[q].nActivationMethod = JIX_ACT_HK_TOGGLE;
  aCue[q].sHotkey = "A";
  aCue[q].nHotkeyBank = 3;
  aCue[q].sHotkeyLabel = "Wash";
  loadBound();
  constexpr int kKeyA = 0;
  setHotkeyBank(3);
  mainThreadTurn();
  ASSERT_EQ(gaCurrHotkey[kKeyA].nCuePtr, q);
  const auto lit = [&] {
    EXPECT_TRUE(settled());
    const std::vector<tyDmxSimMessage> w = dmxSimWritten(0);
    return w.empty() ? -1 : levelIn(w.back(), 1);
  };
  showtest::pressHotkey(*this, kKeyA);
  run(200);
  ASSERT_EQ(lit(), 204) << "the first press lights the channels";
  ASSERT_TRUE(hotkeyToggleOn(kKeyA));

  setHotkeyBank(4);
  mainThreadTurn();
  run(200);
  EXPECT_EQ(lit(), 0) << "the bank left keeps its lighting toggle cue lit with its key off";

  setHotkeyBank(3);
  mainThreadTurn();
  EXPECT_FALSE(hotkeyToggleOn(kKeyA));
  showtest::pressHotkey(*this, kKeyA);
  run(200);
  EXPECT_EQ(lit(), 204) << "one press lights it again";
}

}  // namespace
