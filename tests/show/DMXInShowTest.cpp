// Whole shows driven by DMX input: a DMX cue-control device bound to a
// simulated DMX USB PRO, whose input levels go out as change messages that
// the event loop reads; the control thread's pass fires the commands, and
// what is heard says which cues played.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "AudioTestSupport.h"
#include "GuiEnv.h"
#include "DMXSim.h"
#include "ShowFixture.h"
#include "control/DMX.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/dmx/Dmx.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "prodfile/CueFileLifecycle.h"
#include "playback/RunEnables.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/ProdLevel.h"
#include "startup/StartUpPhases.h"

namespace {

using audiotest::tyWav;
using showtest::framesOf;
using showtest::ShowFixture;
using showtest::holds;
using showtest::active;
using showtest::tyItemSpec;

// Tone values whose sums a float holds exactly: what is heard names the cues.
constexpr float kV[] = {0.0f, 0.5f, 0.25f, 0.125f};
constexpr int kGoChannel = 1, kMasterChannel = 2, kCue0Channel = 20, kCueMaxChannel = 23;

class DMXInShow : public ShowFixture {
 protected:
  void SetUp() override {
    addOutput("Front", "1-2");
    dmxsim::useInterfaces({dmxSimDevice("DMX USB PRO", "EN000321")});
    // Cue n - 1 of the DMX cue numbers is Q(n).
    for (int c = 1; c <= 3; c++) {
      const int q = addCue("Q" + std::to_string(c));
      aCue[q].sMidiCue = std::to_string(c - 1);
      addAudioSub(q, tyItemSpec{constTone("tone" + std::to_string(c) + ".wav", framesOf(20000), kV[c])});
    }
    tyCueCtrlLogicalDev& d = grProd.aCueCtrlLogicalDevs[0];
    d.sLogicalDev = "C1";
    d.nDevType = JIX_DEVTYPE_DMX_IN;
    d.nDMXTrgCtrl = 1;  // "FromZero"
    d.aDMXCommand[JIX_DMX_CMD_GO] = kGoChannel;
    d.aDMXCommand[JIX_DMX_CMD_PLAY_CUE_0] = kCue0Channel;
    d.aDMXCommand[JIX_DMX_CMD_PLAY_CUE_MAX] = kCueMaxChannel;
    beforeLoad(d);
    load();
    std::string sError;
    ASSERT_TRUE(bindDMXDevices({{"C1", 0, 1}}, &sError)) << sError;
    ASSERT_TRUE(dmxSimIsOpen(0)) << "the load opens the interface";
    ASSERT_GE(gnDMXInControlPtr, 0);
    ASSERT_EQ(grSession.nDMXInEnabled, 1);
    // The event loop reads the input and takes the events posted to the
    // main window.
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    gbShowSplashReqd = false;  // the load asked for the splash, which needs the window fonts
  }
  virtual void beforeLoad(tyCueCtrlLogicalDev&) {}
  void TearDown() override {
    dmxsim::releaseInterfaces();
    grSession.nDMXInEnabled = 0;
    ShowFixture::TearDown();
  }
  // The desk sets a channel: the interface sends the change, the event loop
  // reads it, the control thread's pass handles it, and the main window
  // takes the events it posted.
  void level(int nChannel, int nLevel) {
    dmxSimSetInput(0, nChannel, nLevel);
    for (int n = 0; n < 200 && gnDMXInCount == 0; n++) handleOneWindowEvent(1);
    ASSERT_GT(gnDMXInCount, 0) << "the change was not read";
    step();
    EXPECT_EQ(gnDMXInCount, 0) << "the control thread's pass handled it";
    for (int n = 0; n < 50 && guiPendingEvents() > 0; n++) handleOneWindowEvent(0);
    mainThreadTurn();
  }
};

// Rule "FromZero" on the Go channel: the levels 0, 50, 80, 0, 10 press Go
// twice, at 50 and at 10, and the two cues are heard in turn.
TEST_F(DMXInShow, FromZeroOnTheGoChannelPressesGoAtFiftyAndAtTen) {
  const int64_t f0 = frame();
  level(kGoChannel, 50);
  run(300);
  EXPECT_TRUE(active(1));
  EXPECT_FALSE(active(2));
  level(kGoChannel, 80);
  level(kGoChannel, 0);
  run(300);
  EXPECT_FALSE(active(2)) << "80 and 0 press nothing";
  const int64_t f1 = frame();
  level(kGoChannel, 10);
  run(300);
  EXPECT_TRUE(active(2));
  EXPECT_FALSE(active(3)) << "Go was pressed twice only";
  const tyWav w = heard();
  EXPECT_TRUE(holds(w, f0 + framesOf(200), f1, kV[1])) << "the first Go's cue is not heard alone";
  EXPECT_TRUE(holds(w, f1 + framesOf(200), f1 + framesOf(300), kV[1] + kV[2])) << "the second Go's cue is not heard";
}

// With the DMX input open and nothing come, the event loop may rest (it
// used to take its turn every 10 ms for as long as the input was open);
// a change the desk sends ends the rest and is read, and Go is pressed.
TEST_F(DMXInShow, TheEventLoopRestsWithTheInputOpenUntilTheDeskSendsAChange) {
  // Once the load's passes are over the control pass rests too.
  ASSERT_TRUE(runUntil([] { return controlPassRestsUntil() != 0; }, 1000));
  mainThreadTurn();
  ASSERT_FALSE(DMX_inputWaiting());
  EXPECT_NE(mainLoopRestsUntil(sysMilliseconds()), 0) << "the loop does not rest";
  const uint64_t nMark = guiRestMark();
  dmxSimSetInput(0, kGoChannel, 50);
  for (int n = 0; n < 500 && guiRestMark() == nMark; n++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_NE(guiRestMark(), nMark) << "the change did not end the rest";
  EXPECT_TRUE(DMX_inputWaiting());
  EXPECT_EQ(mainLoopRestsUntil(sysMilliseconds()), 0);
  for (int n = 0; n < 200 && gnDMXInCount == 0; n++) handleOneWindowEvent(1);
  ASSERT_GT(gnDMXInCount, 0) << "the change was not read";
  step();
  for (int n = 0; n < 50 && guiPendingEvents() > 0; n++) handleOneWindowEvent(0);
  mainThreadTurn();
  run(300);
  EXPECT_TRUE(active(1));
}

// The block of cue channels: channel 20 + n plays the cue whose DMX cue
// number is n; channel 24 lies beyond the block and plays nothing.
TEST_F(DMXInShow, AChannelOfTheCueBlockPlaysTheCueOfItsNumber) {
  level(kCueMaxChannel + 1, 255);
  run(300);
  for (int q = 1; q <= 3; q++) EXPECT_FALSE(active(q)) << "Q" << q;
  const int64_t f = frame();
  level(kCue0Channel + 2, 255);
  run(300);
  EXPECT_TRUE(active(3));
  EXPECT_FALSE(active(1));
  EXPECT_FALSE(active(2));
  const tyWav w = heard();
  EXPECT_TRUE(holds(w, f + framesOf(200), f + framesOf(300), kV[3])) << "DMX cue 2 (Q3) is not heard";
}

class DMXInMasterShow : public DMXInShow {
 protected:
  void beforeLoad(tyCueCtrlLogicalDev& d) override { d.aDMXCommand[JIX_DMX_CMD_MASTER_FADER] = kMasterChannel; }
};

// The master-fader channel moves the master over its whole travel, as a
// MIDI controller does: 255 is the top (the production's maximum level), a
// level in between its share of the travel; and the cue playing is heard at
// the master's level.
TEST_F(DMXInMasterShow, TheMasterFaderChannelMovesTheMaster) {
  level(kMasterChannel, 128);
  EXPECT_EQ(masterFaderSliderValue(), 128 * 10000 / 255);
  level(kMasterChannel, 255);
  EXPECT_EQ(masterFaderSliderValue(), 10000);
  level(kGoChannel, 255);
  run(300);
  ASSERT_TRUE(active(1));
  const int64_t fFull = frame();
  run(100);
  level(kMasterChannel, 0);
  EXPECT_EQ(masterFaderSliderValue(), 0);
  run(300);
  const int64_t f = frame();
  run(200);
  const tyWav w = heard();
  EXPECT_NEAR(w.at(fFull + framesOf(50), 0), kV[1] * gfMaxLevel, 1e-4) << "heard with the master at the top";
  EXPECT_TRUE(holds(w, f, f + framesOf(200), 0.0f)) << "heard with the master at 0";
}

}  // namespace
