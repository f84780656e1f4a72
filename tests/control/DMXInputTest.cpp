// DMX input read from a simulated DMX USB PRO: the trigger rules over a run
// of levels, the change-of-state message's layout, and the stack's limit.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "DMXTestSupport.h"
#include "playback/RunEnables.h"
#include "playback/SamQueue.h"

namespace {

using dmxtest::DMXFixture;

constexpr int kGo = 1;

class DMXInput : public DMXFixture {
 protected:
  void SetUp() override {
    DMXFixture::SetUp();
    bWasInitialising_ = gbInitialising;
    gbInitialising = false;
    grSession.nDMXInEnabled = 1;
  }
  void TearDown() override {
    clearDMXInStack();
    grSession.nDMXInEnabled = 0;
    gbInitialising = bWasInitialising_;
    DMXFixture::TearDown();
  }
  bool bWasInitialising_ = false;
  // The DMX-in device on the interface, Go on channel 1 under the rule; the
  // Go channel stands at nOpenLevel when the interface is opened.
  void openInput(int nRule, int nValue, int nOpenLevel = 0) {
    useInterfaces({dmxSimDevice("DMX USB PRO", "EN5")});
    dmxSimSetInput(0, kGo, nOpenLevel);
    tyCueCtrlLogicalDev& d = addDMXIn(0, 0);
    d.nDMXTrgCtrl = nRule;
    d.nDMXTrgValue = nValue;
    d.aDMXCommand[JIX_DMX_CMD_GO] = kGo;
    loadDMXControl(false);
    openDMXDevs();
    ASSERT_GE(getDMXHandleForControlPtr(gnDMXInControlPtr), 1);
  }
  // One level on a channel as the desk sends it: whether Go fires for the
  // frame read, which the control thread's pass then takes as the last.
  bool goFiresAt(int nChannel, int nLevel) {
    dmxSimSetInput(0, nChannel, nLevel);
    DMX_pollInput();
    EXPECT_EQ(gnDMXInCount, 1) << "level " << nLevel << " was not stacked";
    const bool bFired = setDMXBoolean(JIX_DMX_CMD_GO, grDMXInCurr);
    doDMXIn_Proc();
    EXPECT_EQ(gnDMXInCount, 0);
    return bFired;
  }
};

TEST_F(DMXInput, EachTriggerRuleFiresAtTheLevelsItNames) {
  struct Case {
    const char* sWhat;
    int nRule, nValue;
    std::vector<int> levels;
    std::vector<bool> fires;
  } const cases[] = {
      {"FromZero", 1, 0, {50, 80, 0, 10}, {true, false, false, true}},
      {"UpToVal falling onto the value", 0, 128, {200, 128}, {false, false}},
      {"UpToVal from zero", 0, 128, {128}, {true}},
      {"UpToVal rising onto the value", 0, 128, {100, 128}, {false, true}},
      {"Any", 2, 0, {5, 6, 0}, {true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sWhat);
    TearDown();
    SetUp();
    openInput(c.nRule, c.nValue);
    for (size_t i = 0; i < c.levels.size(); i++)
      EXPECT_EQ(goFiresAt(kGo, c.levels[i]), c.fires[i]) << "level " << c.levels[i];
  }
}

// The first frame after opening counts every channel as coming from 0: a Go
// channel already at 255 fires under "FromZero" and "Any" with the first
// change of any channel, and not again while it stays.
TEST_F(DMXInput, TheFirstFrameAfterOpeningFiresAGoChannelAlreadyUp) {
  for (int nRule : {1, 2}) {
    SCOPED_TRACE(nRule);
    TearDown();
    SetUp();
    openInput(nRule, 0, 255);
    EXPECT_TRUE(goFiresAt(9, 30));
    EXPECT_FALSE(goFiresAt(9, 40));
  }
}

// A change message: start block 4 names slots 32 on; bit 1 of the first
// change byte is slot 33, bit 0 of the second slot 40; values follow in bit
// order. A message whose values run short changes only the slots it holds.
TEST_F(DMXInput, AChangeMessageSetsTheSlotsItsBitsName) {
  openInput(1, 0);
  const std::vector<std::uint8_t> m = {0x7E, 9, 8, 0, 4, 0x02, 0x01, 0, 0, 0, 255, 7, 0xE7};
  DMX_ProcessInput(m.data(), static_cast<int>(m.size()));
  EXPECT_EQ(grDMXInCurr.a[5 + 33], 255);
  EXPECT_EQ(grDMXInCurr.a[5 + 40], 7);
  EXPECT_EQ(grDMXInCurr.a[5 + 32], 0);
  const std::vector<std::uint8_t> shortOne = {0x7E, 9, 7, 0, 0, 0x06, 0, 0, 0, 0, 99, 0xE7};
  DMX_ProcessInput(shortOne.data(), static_cast<int>(shortOne.size()));
  EXPECT_EQ(grDMXInCurr.a[5 + 1], 99);
  EXPECT_EQ(grDMXInCurr.a[5 + 2], 0) << "no value was given for slot 2";
  EXPECT_EQ(gnDMXInCount, 2);
}

// A full frame from a desk that sends fewer than 512 channels: its end byte
// is no level, and the channel after its last one keeps the level it had, so
// a command on that channel does not fire.
TEST_F(DMXInput, AShortFullFrameSetsOnlyTheChannelsItHolds) {
  openInput(2, 0);
  std::vector<std::uint8_t> m = {0x7E, 5, 26, 0, 0, 0};
  m.resize(m.size() + 24, 0);
  m.push_back(0xE7);
  for (std::uint8_t nLevel : {40, 50}) {
    m[5 + 1] = nLevel;
    DMX_ProcessInput(m.data(), static_cast<int>(m.size()));
    EXPECT_EQ(grDMXInCurr.a[5 + 1], nLevel);
    EXPECT_EQ(grDMXInCurr.a[5 + 25], 0) << "the end byte is not channel 25";
    EXPECT_FALSE(setDMXBooleanFromChannel(25, grDMXInCurr));
    doDMXIn_Proc();
  }
}

// Frames faster than the control thread's passes queue up to 201; the next
// is dropped, and frames are taken again once a pass has emptied it.
TEST_F(DMXInput, TheStackHoldsTwoHundredAndOneFrames) {
  openInput(1, 0);
  for (int i = 0; i < JIX_DMX_IN_STACK + 1; i++) {
    const std::vector<std::uint8_t> m = {0x7E, 9, 7, 0, 0, 0x02, 0, 0, 0, 0, static_cast<std::uint8_t>(i), 0xE7};
    DMX_ProcessInput(m.data(), static_cast<int>(m.size()));
  }
  EXPECT_EQ(gnDMXInCount, JIX_DMX_IN_STACK);
  doDMXIn_Proc();
  EXPECT_EQ(gnDMXInCount, 0);
  const std::vector<std::uint8_t> m = {0x7E, 9, 7, 0, 0, 0x02, 0, 0, 0, 0, 1, 0xE7};
  DMX_ProcessInput(m.data(), static_cast<int>(m.size()));
  EXPECT_EQ(gnDMXInCount, 1) << "once emptied, the stack takes frames again";
}

// With DMX input switched off for the run the desk's frames are no
// commands, now or later: they do not pile up (no "too many" warning after
// 201 of them), and once input is on again a Go channel that went up
// meanwhile counts as standing, so the next frame does not fire it.
TEST_F(DMXInput, FramesWhileInputIsSwitchedOffForTheRunAreNotKeptForLater) {
  openInput(1, 0);
  grSession.nDMXInEnabled = 2;
  dmxSimSetInput(0, kGo, 255);
  DMX_pollInput();
  doDMXIn_Proc();
  EXPECT_EQ(gnDMXInCount, 0) << "the frame is taken off the stack";
  for (int i = 0; i < JIX_DMX_IN_STACK + 1; i++) {
    const std::vector<std::uint8_t> m = {0x7E, 9, 7, 0, 0, 0x00, 0x02, 0, 0, 0, static_cast<std::uint8_t>(i), 0xE7};
    DMX_ProcessInput(m.data(), static_cast<int>(m.size()));
    doDMXIn_Proc();
  }
  EXPECT_EQ(gnDMXInCount, 0) << "frames received while switched off are not kept";
  grSession.nDMXInEnabled = 1;
  EXPECT_FALSE(goFiresAt(9, 30)) << "Go was already up when input came on";
  EXPECT_FALSE(goFiresAt(9, 40));
  EXPECT_FALSE(goFiresAt(kGo, 0));
  EXPECT_TRUE(goFiresAt(kGo, 200)) << "a new rise from 0 still fires";
}

// Only the first DMX-in device is served. A second one, as a production
// file may hold, takes nothing from it when the interfaces open: the served
// desk's levels stay the ones its changes are read against, so a desk that
// moves another channel with its Go down fires no Go, though the second
// desk's Go stands up.
TEST_F(DMXInput, ASecondDMXInDeviceLeavesTheServedDesksLevelsAlone) {
  useInterfaces({dmxSimDevice("DMX USB PRO", "EN5"), dmxSimDevice("DMX USB PRO", "EN6")});
  dmxSimSetInput(1, kGo, 255);
  for (const int nSlot : {0, 1}) {
    tyCueCtrlLogicalDev& d = addDMXIn(nSlot, nSlot);
    d.nDMXTrgCtrl = 1;  // from zero
    d.aDMXCommand[JIX_DMX_CMD_GO] = kGo;
  }
  loadDMXControl(false);
  openDMXDevs();
  ASSERT_EQ(gnDMXInControlPtr, getDMXControlPtrForLogicalDev(JIX_DEVTYPE_DMX_IN, "C1"));
  ASSERT_GE(getDMXHandleForControlPtr(gnDMXInControlPtr), 1);
  EXPECT_FALSE(goFiresAt(9, 30)) << "the served desk's Go is down";
  EXPECT_TRUE(goFiresAt(kGo, 200));
}

// Two cue channels raised together (their frames taken in one pass of the
// control thread) play each of their cues: the pass hands every play command
// to the main thread, and neither is lost in the other.
TEST_F(DMXInput, CueChannelsRaisedTogetherPlayEachOfTheirCues) {
  useInterfaces({dmxSimDevice("DMX USB PRO", "EN5")});
  tyCueCtrlLogicalDev& d = addDMXIn(0, 0);
  d.nDMXTrgCtrl = 1;  // from zero
  d.aDMXCommand[JIX_DMX_CMD_PLAY_CUE_0] = 10;
  d.aDMXCommand[JIX_DMX_CMD_PLAY_CUE_MAX] = 20;
  loadDMXControl(false);
  openDMXDevs();
  ASSERT_GE(getDMXHandleForControlPtr(gnDMXInControlPtr), 1);
  samInit();
  for (const int nChannel : {15, 16}) {
    dmxSimSetInput(0, nChannel, 255);
    DMX_pollInput();
  }
  ASSERT_EQ(gnDMXInCount, 2);
  std::thread([] { doDMXIn_Proc(); }).join();
  std::vector<std::string> aPlays;
  for (const tySamRequest& r : samPendingRequests())
    if (r.nRequest == JIX_SAM_PLAY_MIDI_CUE) aPlays.push_back(std::to_string(r.nParam1) + " " + r.sParam4);
  samInit();
  EXPECT_EQ(aPlays, (std::vector<std::string>{"-1 5", "-1 6"}));
}

}  // namespace
