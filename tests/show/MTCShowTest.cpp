// Timecode-activated cues in whole shows: cues start when the timecode
// passes their start times, whether it is received (handed on as the MIDI
// input hands it: a full frame re-bases the chase point, assembled quarter
// frames move the current time) or sent by a timecode sub-cue of the show on
// the MIDI layer's loopback port; and what is heard is checked in the
// WAV-file device's output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>
#include <thread>
#include <chrono>

#include "ShowFixture.h"
#include "audio/VUDisplay.h"
#include "TimecodeFeed.h"
#include "TimecodeSender.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/ControlStates.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/Network.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/CuePlay.h"
#include "playback/CueStop.h"
#include "playback/StopAll.h"
#include "playback/WorkerThreads.h"

namespace {

using showtest::firstWrongIndex;
using showtest::framesOf;
using showtest::ShowFixture;
using showtest::tyItemSpec;

constexpr int PLAY = JIX_CUE_STATE_PLAYING;
constexpr int kFront = 0;
constexpr const char* kMidiPort = showtest::kTimecodePort;

// A time in milliseconds as 25 fps timecode.
constexpr auto tc = &showtest::mtcTime;

class MTCShow : public ShowFixture {
protected:
  void SetUp() override {
    addOutput("Front", "1-2");
    WMN_setStatusField("", 0, 0, 0);
    clearArrayCueForMTC();
    resetChase();
  }
  void TearDown() override {
    closeDevices();
    showtest::endTimecodeSending();
    resetChase();
    ShowFixture::TearDown();
  }
  static void resetChase() { showtest::mtcResetChase(); }
  // A cue started by timecode at nMs, playing an index tone of nLenMs.
  int timecodeCue(const std::string& sLabel, int64_t nMs, int nLenMs) {
    const int q = addCue(sLabel, JIX_ACT_MTC);
    aCue[q].nMTCStartTime = tc(nMs);
    addAudioSub(q, tyItemSpec{indexTone(sLabel + ".wav", framesOf(nLenMs))});
    return q;
  }
  // The input's hand-over.
  static void fullFrame(int64_t nMs) { showtest::mtcFullFrame(nMs); }
  static void quarterFrames(int64_t nMs) { showtest::mtcQuarterFrames(nMs); }
  // One step of the show with the main loop's timecode work after it.
  void stepAt(int64_t nMs) {
    quarterFrames(nMs);
    step();
    doMTCMainLoopWork();
  }
  // A cue the Go starts, not the timecode.
  void plainCue(const std::string& sLabel) {
    const int q = addCue(sLabel);
    addAudioSub(q, tyItemSpec{indexTone(sLabel + ".wav", framesOf(100))});
  }
  // Received timecode running from 00:00:05:00 as a full frame starts it.
  void receiveFromFiveSeconds() {
    fullFrame(5000);
    stepAt(5000);
    stepAt(5040);
  }
  // Main-loop turns for nTurns steps of the show.
  void turns(int nTurns) {
    for (int i = 0; i < nTurns; i++) {
      step();
      doMTCMainLoopWork();
    }
  }
  static bool active(int q) {
    return aCue[q].nCueState >= JIX_CUE_STATE_FIRST_ACTIVE && aCue[q].nCueState <= JIX_CUE_STATE_LAST_ACTIVE;
  }
  int playCount(int q) const {
    const std::vector<int> a = statesOf(q);
    return static_cast<int>(std::count(a.begin(), a.end(), PLAY));
  }
  // A control-send device for timecode on the MIDI layer's loopback port
  // and a cue Q0 whose timecode sub-cue sends from nStartMs on, with no end;
  // returns Q0.
  // nSlot is the device's place among the control-send devices; the slots
  // before it hold HTTP devices.
  int addTimecodeSender(int64_t nStartMs, int nSlot = 0) {
    showtest::addTimecodeDevice(nSlot);
    const int q0 = addCue("Q0");
    showtest::addTimecodeSub(*this, q0, nStartMs);
    return q0;
  }
  // The show loaded with its timecode device bound to the port as the
  // operator binds it in the device map, which is saved, and the show
  // loaded again from it.
  void loadBoundToTheLoopbackPort() {
    ASSERT_TRUE(showtest::loadAndBindTimecodeDevice(*this));
    load();
    ASSERT_EQ(takeBoxes(), "");
    ASSERT_EQ(getMTCCuesPortNo(), 0);
    ASSERT_EQ(gnMidiSendState, 1);
  }
  // Where in the state log the cue first started playing.
  size_t playOrder(int q) const {
    for (size_t i = 0; i < log_.size(); i++)
      if (log_[i].nCue == q && log_[i].nNewState == PLAY) return i;
    return log_.size();
  }
};

TEST_F(MTCShow, ReceivedTimecodeStartsEachCueOnceAsItPassesItsTime) {
  const int q1 = timecodeCue("Q1", 10000, 600);
  const int q2 = timecodeCue("Q2", 20000, 600);
  load();
  ASSERT_EQ(nLastCueForMTC, 1);
  fullFrame(9000);
  int64_t f1 = -1, f2 = -1;
  std::string sStatusAtQ1;
  for (int64_t t = 9000; t <= 21000; t += showtest::kStepMs) {
    const int64_t f = frame();
    stepAt(t);
    if (f1 < 0 && t >= 10000) f1 = f, sStatusAtQ1 = gsStatusText;
    if (f2 < 0 && t >= 20000) f2 = f;
  }
  EXPECT_EQ(playCount(q1), 1);
  EXPECT_EQ(playCount(q2), 1);
  EXPECT_NEAR(static_cast<double>(frameOfState(q1, PLAY)), static_cast<double>(f1), framesOf(20));
  EXPECT_NEAR(static_cast<double>(frameOfState(q2, PLAY)), static_cast<double>(f2), framesOf(20));
  EXPECT_NE(sStatusAtQ1.find("MIDI IN  : 00:00:10:00 Play Cue Q1"), std::string::npos) << sStatusAtQ1;
  const audiotest::tyWav w = heard();
  EXPECT_EQ(firstWrongIndex(w, kFront, frameOfState(q1, PLAY), 0, framesOf(600)), -1);
  EXPECT_EQ(firstWrongIndex(w, kFront, frameOfState(q2, PLAY), 0, framesOf(600)), -1);
}

TEST_F(MTCShow, AJumpFiresWhatItPassedInListOrderAndGoingBackFiresNothingUntilAFullFrame) {
  const int q1 = timecodeCue("Q1", 10000, 100);
  const int q2 = timecodeCue("Q2", 20000, 100);
  load();
  fullFrame(5000);
  stepAt(5000);
  EXPECT_EQ(playCount(q1), 0);
  // Straight from 5 s to 30 s, without a full frame: both at once, Q1 first.
  stepAt(30000);
  EXPECT_EQ(frameOfState(q1, PLAY), frameOfState(q2, PLAY));
  EXPECT_LT(playOrder(q1), playOrder(q2));
  ASSERT_TRUE(runUntil([&] { return !active(q1) && !active(q2); }, 2000));
  // Back to the start and on to 25 s: both lie behind the chase point.
  for (int64_t t : {0, 10000, 15000, 20000, 25000}) stepAt(t);
  EXPECT_EQ(playCount(q1), 1);
  EXPECT_EQ(playCount(q2), 1);
  // A full frame at exactly 10 s re-bases the chase: the cue at 10 s fires
  // at once, the one at 20 s when the timecode gets there.
  fullFrame(10000);
  step();
  doMTCMainLoopWork();
  EXPECT_EQ(playCount(q1), 2);
  EXPECT_EQ(playCount(q2), 1);
  stepAt(19960);
  EXPECT_EQ(playCount(q2), 1);
  stepAt(20000);
  EXPECT_EQ(playCount(q2), 2);
}

// An enable/disable sub-cue switches Q1 off and Q2 (saved switched off) on:
// the timecode passes over Q1 and starts Q2.
TEST_F(MTCShow, ACueSwitchedOffOrOnWhileTheShowRunsIsPassedOverOrStarted) {
  const int q0 = addCue("Q0");
  const int j = addSub(q0, "J");
  const int q1 = timecodeCue("Q1", 10000, 100);
  const int q2 = timecodeCue("Q2", 20000, 100);
  aCue[q2].bEnabled = false;
  aSub[j].aEDCueItem[0].sEDCueFirst = "Q1";
  aSub[j].aEDCueItem[0].nEDAction = 1;
  aSub[j].aEDCueItem[1].sEDCueFirst = "Q2";
  aSub[j].aEDCueItem[1].nEDAction = 0;
  load();
  playCue(q0, 0, -1, 0);
  run(200);
  ASSERT_FALSE(aCue[q1].bCueCurrentlyEnabled);
  ASSERT_TRUE(aCue[q2].bCueCurrentlyEnabled);
  fullFrame(9000);
  for (int64_t t = 9000; t <= 21000; t += showtest::kStepMs) stepAt(t);
  EXPECT_EQ(playCount(q1), 0);
  EXPECT_EQ(playCount(q2), 1);
}

TEST_F(MTCShow, ReceivedTimecodeStandingStillIsStoppedAfterThreeSeconds) {
  timecodeCue("Q1", 60000, 100);
  load();
  receiveFromFiveSeconds();
  EXPECT_TRUE(gbMTCReceiveRunning);
  run(2000);
  turns(100);
  EXPECT_FALSE(grMTCReceive.bStopped) << "two seconds still is not yet stopped";
  turns(60);
  EXPECT_TRUE(grMTCReceive.bStopped);
  EXPECT_FALSE(gbMTCReceiveRunning);
  // Moving again starts it afresh.
  stepAt(5080);
  EXPECT_FALSE(grMTCReceive.bStopped);
  EXPECT_TRUE(gbMTCReceiveRunning);
}

// Received timecode stopped because its input closed stays stopped while
// the time stands where it was, however many turns the main loop makes.
TEST_F(MTCShow, ReceivedTimecodeStoppedWithItsInputStaysStopped) {
  plainCue("Q1");
  load();
  receiveFromFiveSeconds();
  ASSERT_TRUE(gbMTCReceiveRunning);
  stopReceivedTimecode();
  turns(20);
  EXPECT_TRUE(grMTCReceive.bStopped);
  EXPECT_FALSE(gbMTCReceiveRunning);
}

// Received timecode that stood still and was marked stopped runs again
// without a new full frame (a source resumed from its pause): it is shown
// again, and the input wakes the main loop to notice, whether or not the
// production has timecode cues, and whether it resumes after the chase
// point or behind it.
struct tyTimecodeResume {
  const char* sName;
  bool bWithCue;
  int64_t nResumeMs;
};
void PrintTo(const tyTimecodeResume& c, std::ostream* os) { *os << c.sName; }
class MTCResumeShow : public MTCShow, public ::testing::WithParamInterface<tyTimecodeResume> {};

TEST_P(MTCResumeShow, ReceivedTimecodeRunningAgainAfterItsStandstillIsShownAgain) {
  const tyTimecodeResume& c = GetParam();
  if (c.bWithCue) timecodeCue("Q1", 60000, 100);
  else plainCue("Q1");
  load();
  ASSERT_EQ(nLastCueForMTC, c.bWithCue ? 0 : -1);
  receiveFromFiveSeconds();
  ASSERT_TRUE(gbMTCReceiveRunning);
  run(2000);
  turns(160);
  ASSERT_TRUE(grMTCReceive.bStopped);
  ASSERT_FALSE(gbMTCReceiveRunning);
  quarterFrames(c.nResumeMs);
  EXPECT_TRUE(mtcChaseWaitsForTheTime()) << "the assembled time wakes the main loop";
  for (int64_t t = c.nResumeMs; t < c.nResumeMs + 200; t += 40) stepAt(t);
  EXPECT_FALSE(grMTCReceive.bStopped);
  EXPECT_TRUE(gbMTCReceiveRunning) << "the received time is shown again";
}

INSTANTIATE_TEST_SUITE_P(Cases, MTCResumeShow,
                         ::testing::Values(tyTimecodeResume{"NoTimecodeCuesResumingOnwards", false, 5080},
                                           tyTimecodeResume{"TimecodeCuesResumingOnwards", true, 5080},
                                           tyTimecodeResume{"NoTimecodeCuesResumingBehind", false, 3000},
                                           tyTimecodeResume{"TimecodeCuesResumingBehind", true, 3000}),
                         [](const ::testing::TestParamInfo<tyTimecodeResume>& i) { return std::string(i.param.sName); });

// A timecode sub-cue sends from 00:00:09:12 on the loopback port; the cue
// at exactly that time fires with the start, the cue at 00:00:10:00 when
// the sent timecode (on the real clock) gets there.
TEST_F(MTCShow, SentTimecodeStartsTheCuesItPasses) {
  const int q0 = addTimecodeSender(9480);
  const int q1 = timecodeCue("Q1", 9480, 400);
  const int q2 = timecodeCue("Q2", 10000, 400);
  loadBoundToTheLoopbackPort();
  ASSERT_FALSE(HasFatalFailure());
  midiLoopbackClearSends();
  const int64_t fGo = go();
  ASSERT_TRUE(stepUntilInRealTime(
      [&] {
        doMTCMainLoopWork();
        return playCount(q2) > 0;
      },
      10000));
  const std::vector<MidiLoopbackSend> sent = midiLoopbackSends();
  ASSERT_GE(sent.size(), 9u);
  EXPECT_EQ(sent[0].sPort, kMidiPort);
  EXPECT_EQ(sent[0].bytes, (std::vector<std::uint8_t>{0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x20, 0x00, 0x09, 0x0C, 0xF7}));
  EXPECT_EQ(sent[1].bytes, (std::vector<std::uint8_t>{0xF1, 0x0C}));
  EXPECT_EQ(playCount(q1), 1);
  EXPECT_EQ(playCount(q2), 1);
  EXPECT_LE(frameOfState(q1, PLAY) - fGo, framesOf(40));
  EXPECT_GT(frameOfState(q2, PLAY), frameOfState(q1, PLAY));
  EXPECT_EQ(aCue[q0].nCueState, PLAY);
  const audiotest::tyWav w = heard();
  EXPECT_EQ(firstWrongIndex(w, kFront, frameOfState(q1, PLAY), 0, std::min<int64_t>(framesOf(400), frameOfState(q2, PLAY) - frameOfState(q1, PLAY))), -1);
}

// A timecode sub-cue's position counts from its full frame, whatever time
// the timecode starts from: the cue panel's progress shows where it was
// paused, and a resume inside the pre-roll sends the full frame and rolls
// again, where one after the pre-roll goes on with the quarter frames.
struct tyTimecodePause {
  const char* sName;
  int64_t nStartMs;  // the timecode's start time
  int nPreRoll, nPauseAtMs;
  bool bRollsAgain;
};
void PrintTo(const tyTimecodePause& c, std::ostream* os) { *os << c.sName; }

class MTCPauseShow : public MTCShow, public ::testing::WithParamInterface<tyTimecodePause> {};

TEST_P(MTCPauseShow, APauseKeepsThePositionAndTheResumeRollsAgainOnlyInsideThePreRoll) {
  const tyTimecodePause& c = GetParam();
  const int q0 = addTimecodeSender(c.nStartMs);
  const int u = aCue[q0].nFirstSubIndex;
  aSub[u].nMTCPreRoll = c.nPreRoll;
  aSub[u].nMTCDuration = 60000;
  loadBoundToTheLoopbackPort();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(aSub[u].nMTCPreRoll, c.nPreRoll);
  midiLoopbackClearSends();
  go();
  run(c.nPauseAtMs);
  ASSERT_EQ(aCue[q0].nCueState, PLAY);
  pauseCue(q0, false);
  EXPECT_NEAR(aSub[u].nSubPosition, c.nPauseAtMs, 40) << "the position the panel's progress shows";
  resumeCue(q0);
  ASSERT_TRUE(stepUntilInRealTime(
      [] {
        const int n = grMTCSendControl.nState;
        return grMTCSendControl.nRequests.load() == 0 && (n == JIX_MTC_STATE_PRE_ROLL || n == JIX_MTC_STATE_RUNNING);
      },
      5000));
  size_t nFullFrames = 0;
  for (const MidiLoopbackSend& s : midiLoopbackSends()) nFullFrames += !s.bytes.empty() && s.bytes[0] == 0xF0;
  EXPECT_EQ(nFullFrames, c.bRollsAgain ? 2u : 1u) << "full frames sent, the start's included";
  EXPECT_EQ(grMTCSendControl.nState, c.bRollsAgain ? JIX_MTC_STATE_PRE_ROLL : JIX_MTC_STATE_RUNNING);
}

INSTANTIATE_TEST_SUITE_P(Cases, MTCPauseShow,
                         ::testing::Values(tyTimecodePause{"InsideThePreRollOfATenHourStart", 36000000, 2000, 500, true},
                                           tyTimecodePause{"AfterThePreRollOfAStartAtZero", 0, 200, 1000, false}),
                         [](const auto& info) { return std::string(info.param.sName); });

// The timecode port opened again (as when the MIDI ports are opened again)
// is open afterwards: the close that comes first is waited for, not left to
// finish after the open was looked at, which left the port closed until a
// timecode sub-cue's start opened it.
TEST_F(MTCShow, TheTimecodePortOpenedAgainIsOpen) {
  addTimecodeSender(9480);
  timecodeCue("Q1", 9480, 400);
  loadBoundToTheLoopbackPort();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(grMTCSendControl.bPortOpen);
  for (int i = 0; i < 5; i++) {
    openMTCCuesPortAndWaitIfReqd(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(grMTCSendControl.bPortOpen) << "time " << i;
    EXPECT_NE(gaMidiOutDevice[0].hMidiOut, 0u) << "time " << i;
  }
}

// The device that carries timecode may be any of the control-send devices,
// not only one of the first four.
TEST_F(MTCShow, ATimecodeDeviceAfterTheFourthSendsTheTimecode) {
  addTimecodeSender(9480, 4);
  const int q1 = timecodeCue("Q1", 9480, 400);
  loadBoundToTheLoopbackPort();
  ASSERT_FALSE(HasFatalFailure());
  midiLoopbackClearSends();
  go();
  // The cue may start from the sent time before the port has taken the
  // first message: both are waited for.
  ASSERT_TRUE(stepUntilInRealTime(
      [&] {
        doMTCMainLoopWork();
        return playCount(q1) > 0 && !midiLoopbackSends().empty();
      },
      10000));
  const std::vector<MidiLoopbackSend> sent = midiLoopbackSends();
  EXPECT_EQ(sent[0].sPort, kMidiPort);
  EXPECT_EQ(sent[0].bytes, (std::vector<std::uint8_t>{0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x20, 0x00, 0x09, 0x0C, 0xF7}));
}

// Stop everything stops the timecode being sent, and the production is left
// at rest: the timecode thread waits suspended, and the main loop, which
// chased the sent time while it ran, turns about once a second in ten
// seconds, not every turn.
TEST_F(MTCShow, AfterSentTimecodeIsStoppedTheMainLoopRests) {
  serveTimecodeInTheTurn(true);
  const int q0 = addTimecodeSender(9480);
  const int q1 = timecodeCue("Q1", 10000, 200);
  loadBoundToTheLoopbackPort();
  ASSERT_FALSE(HasFatalFailure());
  go();
  ASSERT_TRUE(stepUntilInRealTime([&] { return playCount(q1) > 0; }, 10000));
  EXPECT_TRUE(gbMTCSendRunning);
  stopEverything(-1, 1, 1);
  ASSERT_TRUE(runUntil([&] { return !active(q0) && !active(q1); }, 3000));
  EXPECT_TRUE(stepUntilInRealTime(
      [] { return getThreadState(JIX_THREAD_MTC_CUES) == JIX_THREAD_STATE_SUSPENDED; }, 5000))
      << "the timecode thread still runs";
  EXPECT_EQ(grMTCSendControl.nState, JIX_MTC_STATE_STOPPED);
  EXPECT_FALSE(gbMTCSendRunning);
  run(1000);
  const int64_t t0 = turnsRun();
  run(10000);
  EXPECT_LE(turnsRun() - t0, 12) << "turns in 10 s at rest";
}

}  // namespace

namespace {

// A second MIDI port beside the timecode port, with a control-send device
// "Other" bound to it; the timecode device keeps the first.
constexpr const char* kOtherPort = "Loop B";

class MTCMarkShow : public MTCShow {
protected:
  int q0 = 0;
  void SetUp() override {
    MTCShow::SetUp();
    q0 = addTimecodeSender(9480);
    tyCtrlSendLogicalDev& o = grProd.aCtrlSendLogicalDevs[1];
    o.sLogicalDev = "Other";
    o.nDevType = JIX_DEVTYPE_MIDI_OUT;
    midiLoopbackUse({kMidiPort, kOtherPort});
    loadArrayMidiDevs();
    std::string sError;
    ASSERT_TRUE(loadShow(&sError)) << sError;
    for (int d = gaDevMap[grProd.nDevMapCPtr].nFirstDevIndex; d >= 0; d = gaDev[d].nNextDevIndex)
      if (gaDev[d].nDevGrp == JIX_DEVGRP_CTRL_SEND && gaDev[d].nDevType == JIX_DEVTYPE_MIDI_OUT) {
        const bool bOther = gaDev[d].sLogicalDev == "Other";
        gaDev[d].nPhysDevPtr = bOther ? 1 : 0;
        gaDev[d].sPhysicalDev = bOther ? kOtherPort : kMidiPort;
      }
    ASSERT_FALSE(writeXMLDevMapFile(grProd.sDevMapName, grProd.sProdId, false, false).empty());
    takeBoxes();
    load();
    ASSERT_EQ(takeBoxes(), "");
    ASSERT_EQ(getMTCCuesPortNo(), 0);
  }
  // The production's devices applied with the timecode mark on slot nSlot
  // (-1: on none), as Apply in the production's properties does it.
  static void applyMarkOn(int nSlot) {
    for (int n = 0; n < 2; n++) grProd.aCtrlSendLogicalDevs[static_cast<size_t>(n)].bForMTC = n == nSlot;
    redoPhysicalDevs();
  }
  // The ports that took a message in about nMs of real time.
  std::vector<std::string> portsSentToIn(int nMs) {
    midiLoopbackClearSends();
    stepUntilInRealTime([] { return false; }, nMs);
    std::vector<std::string> a;
    for (const MidiLoopbackSend& s : midiLoopbackSends())
      if (std::find(a.begin(), a.end(), s.sPort) == a.end()) a.push_back(s.sPort);
    return a;
  }
};

// Timecode being sent when Apply takes the timecode mark off its device
// stops going out on that port, which is no longer the timecode's.
TEST_F(MTCMarkShow, TimecodeRunningWhenItsMarkIsTakenOffStopsGoingOut) {
  go();
  ASSERT_EQ(portsSentToIn(500), std::vector<std::string>{kMidiPort});
  applyMarkOn(-1);
  EXPECT_EQ(portsSentToIn(500), std::vector<std::string>{});
  EXPECT_FALSE(gaMidiOutDevice[0].bMTCCues);
  EXPECT_FALSE(grMTCSendControl.bPortOpen);
}

// The mark taken off, the timecode cue played (nothing is sent) and the mark
// then put on another device: the timecode goes out on that device's port,
// not on the one that had the mark before.
TEST_F(MTCMarkShow, TheMarkPutOnAnotherDeviceAfterAPlayWithoutItSendsThere) {
  applyMarkOn(-1);
  playCue(q0, 1, 0, 0);
  EXPECT_EQ(portsSentToIn(500), std::vector<std::string>{}) << "played with no device marked";
  stopEverything(-1, 1, 1);
  run(200);
  applyMarkOn(1);
  ASSERT_EQ(getMTCCuesPortNo(), 1);
  playCue(q0, 1, 0, 0);
  EXPECT_EQ(portsSentToIn(500), std::vector<std::string>{kOtherPort});
}

}  // namespace
