// Whole shows of the sub-cue types without audio of their own: control send,
// lighting, timecode, memo, note, run program and live input, and cues that
// wait for a Go confirmation. The outputs these types drive come later: until
// then each says in the log what it would have done, and its cue completes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AudioServer.h"
#include "AudioTestSupport.h"
#include "GuiEnv.h"
#include "ShowFixture.h"
#include "ShowHotkeys.h"
#include "TempHome.h"
#include "audio/AudLoops.h"
#include "common/Codecs.h"
#include "common/DisplayTexts.h"
#include "control/MIDI.h"
#include "control/ControlStates.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "editor/CueEditor.h"
#include "audio/VUDisplay.h"
#include "mainwin/ShowWindows.h"
#include "mainwin/fmMain.h"
#include "playback/HotkeyTable.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/CueStop.h"
#include "playback/EarlierCues.h"
#include "playback/GoControl.h"
#include "playback/StopAll.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "playback/sam.h"
#include "startup/Globals.h"
#include "startup/Tracing.h"
#include "video/Memos.h"
#include "video/mmedia2.h"
#include "playback/CueLoad.h"
#include "audio/AudLinks.h"
#include "playback/MidiFile.h"
#include "platform/midi/SmfMci.h"

namespace {

using showtest::framesOf;
using showtest::ShowFixture;
using showtest::tyItemSpec;

constexpr int RDY = JIX_CUE_STATE_READY, PLAY = JIX_CUE_STATE_PLAYING, DONE = JIX_CUE_STATE_COMPLETED,
              ERR = JIX_CUE_STATE_ERROR, WAIT = JIX_CUE_STATE_WAITING_FOR_CONFIRM;
constexpr int kHotkeyNoteKind = 8196;  // "hknt"
constexpr const char* kMidiPort = "Loop Port A";
constexpr int kPastDoubleClickMs = 500;  // a second Go sooner is taken as a double click

class SubTypesShow : public ShowFixture {
protected:
  void SetUp() override {
    addOutput("Front", "1-2");
    nEventsBefore_ = gqKeyEventCount;
  }
  void TearDown() override {
    closeMidiPorts();
    gaMidiOutDevice.clear();
    gnNumMidiOutDevs = 0;
    gnMidiSendState = gnRS232SendState = gnNetworkSendState = gnDMXSendState = 0;
    // The driver outlives the production: the next show starts on the library driver.
    if (gnCurrAudioDriver != JIX_DRV_BASS_DS) setCurrAudioDriver(JIX_DRV_BASS_DS);
    ShowFixture::TearDown();
  }

public:
  // A control-send device of the production (MIDI out binds the one port
  // the MIDI layer lists when the first device map is made).
  void addCtrlSendDev(const std::string& sName, int nDevType) {
    for (tyCtrlSendLogicalDev& d : grProd.aCtrlSendLogicalDevs) {
      if (!d.sLogicalDev.empty()) continue;
      d.sLogicalDev = sName;
      d.nDevType = nDevType;
      break;
    }
    if (nDevType == JIX_DEVTYPE_MIDI_OUT && gaMidiOutDevice.empty()) useMidiPorts({kMidiPort});
  }
  // The MIDI layer's loopback ports (the tables end with the dummy port).
  static void useMidiPorts(const std::vector<std::string>& names) {
    midiLoopbackUse(names);
    midiLoopbackClearSends();
    loadArrayMidiDevs();
  }
  // Loads the show, then binds any control-send device still without a port
  // as the operator does in the device map: MIDI to the one port listed,
  // the network devices to connection 0.
  void load() {
    ShowFixture::load();
    const int m = grProd.nDevMapCPtr;
    if (m < 0 || m >= static_cast<int>(gaDevMap.size())) return;
    for (int d = gaDevMap[m].nFirstDevIndex; d >= 0; d = gaDev[d].nNextDevIndex) {
      tyDev& r = gaDev[d];
      if (r.nDevGrp != JIX_DEVGRP_CTRL_SEND || r.nPhysDevPtr >= 0) continue;
      if (r.nDevType == JIX_DEVTYPE_MIDI_OUT && !gaMidiOutDevice.empty()) {
        r.nPhysDevPtr = 0;
        r.sPhysicalDev = gaMidiOutDevice[0].sName;
      } else if (r.nDevType == JIX_DEVTYPE_NETWORK_OUT) {
        r.nPhysDevPtr = 0;
      }
    }
  }
  // A production with timecode sub-cues needs a MIDI output for timecode.
  void addTimecodeDev() {
    addCtrlSendDev("Timecode", JIX_DEVTYPE_MIDI_OUT);
    for (tyCtrlSendLogicalDev& d : grProd.aCtrlSendLogicalDevs)
      if (d.sLogicalDev == "Timecode") d.bForMTC = true;
  }
  // Loads, and loads again from the device map saved in between.
  void loadWithMidiBound() {
    load();
    ASSERT_NE(writeXMLDevMapFile(grProd.sDevMapName, grProd.sProdId, false, false), "");
    load();
  }
  void addLightingDev(const std::string& sName) {
    grProd.aLightingLogicalDevs[0].sLogicalDev = sName;
    grProd.aLightingLogicalDevs[0].nDevType = JIX_DEVTYPE_DMX_OUT;
  }
  // The log lines of this test that name the procedure.
  std::vector<std::string> logOf(const std::string& sProcName) const {
    const std::vector<tyKeyEvent> all = recentKeyEvents();
    std::vector<std::string> lines;
    const int64_t nNew = gqKeyEventCount - nEventsBefore_;
    for (size_t i = all.size() > static_cast<size_t>(nNew) ? all.size() - nNew : 0; i < all.size(); i++)
      if (all[i].sText.find(sProcName + ": ") != std::string::npos) lines.push_back(all[i].sText);
    return lines;
  }
  bool logged(const std::string& sProcName, const std::string& sPart) const {
    for (const std::string& s : logOf(sProcName))
      if (s.find(sPart) != std::string::npos) return true;
    return false;
  }

protected:
  int64_t nEventsBefore_ = 0;
};

// ---- A lighting cue sets its channels (here with no interface bound, so
// the levels stay in the send buffer), and the cue completes in its time.

struct tyLightingCase {
  const char* sName;
  std::function<void(SubTypesShow&, int)> setUp;  // sets the sub-cue's own fields
  int nChannel;
  int nLevel;  // where the channel ends
  int nMinMs;  // the cue completes no earlier than this after the Go
};
void PrintTo(const tyLightingCase& c, std::ostream* os) { *os << c.sName; }

class LightingPaths : public SubTypesShow, public ::testing::WithParamInterface<tyLightingCase> {};

TEST_P(LightingPaths, SetTheirChannelsAndTheCueCompletesInItsTime) {
  const tyLightingCase& c = GetParam();
  const int q1 = addCue("Q1");
  const int s = addSub(q1, "K");
  c.setUp(*this, s);
  load();
  ASSERT_EQ(aCue[1].nCueState, RDY) << aCue[1].sErrorMsg;
  const int64_t f = go();
  ASSERT_TRUE(reaches(1, DONE, 3000)) << "state " << aCue[1].nCueState;
  EXPECT_GE(frameOfState(1, DONE) - f, framesOf(c.nMinMs));
  EXPECT_LE(frameOfState(1, DONE) - f, framesOf(c.nMinMs + 100));
  // The send thread's passes run in real time: the fade's end is awaited.
  for (int i = 0; i < 200 && gbDMXSendRequired; i++) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::lock_guard<std::recursive_mutex> lock(gmDMXSendMutex);
  EXPECT_EQ(gaDMXSendData[static_cast<size_t>(c.nChannel)], c.nLevel);
}

INSTANTIATE_TEST_SUITE_P(
    Types, LightingPaths,
    ::testing::Values(
        tyLightingCase{"WithoutFade",
                       [](SubTypesShow& t, int s) {
                         t.addLightingDev("Rig");
                         aSub[s].sLTLogicalDev = "Rig";
                         aSub[s].aDMXSendItem[0].sDMXItemStr = "1-4@100";
                         aSub[s].nLTDefFadeAction = 0;
                       },
                       4, 255, 0},
        tyLightingCase{"WithFade",
                       [](SubTypesShow& t, int s) {
                         t.addLightingDev("Rig");
                         aSub[s].sLTLogicalDev = "Rig";
                         aSub[s].aDMXSendItem[0].sDMXItemStr = "5@50";
                         aSub[s].nLTDefFadeAction = 2;
                         aSub[s].nLTDefFadeUserTime = 600;
                       },
                       5, 127, 600}),
    [](const ::testing::TestParamInfo<tyLightingCase>& i) { return std::string(i.param.sName); });

// A memo on an output screen takes that screen over for its display time.
TEST_F(SubTypesShow, AMemoOnAnOutputScreenTakesItOverForItsTime) {
  const int q1 = addCue("Q1");
  const int s = addSub(q1, "E");
  aSub[s].sMemoRTFText = "{\\rtf1 Hello}";
  aSub[s].nMemoScreen = 2;
  aSub[s].bMemoContinuous = false;
  aSub[s].nMemoDisplayTime = 400;
  load();
  ASSERT_EQ(aCue[1].nCueState, RDY) << aCue[1].sErrorMsg;
  EXPECT_FALSE(memoScreenShowsSub(2, s));
  const int64_t f = go();
  ASSERT_TRUE(reaches(1, DONE, 3000)) << "state " << aCue[1].nCueState;
  // Hiding the memo leaves the screen's record as the memo left it.
  EXPECT_TRUE(memoScreenShowsSub(2, s));
  EXPECT_EQ(grVidPicTarget[2].nPrimaryAudPtr, -1);
  EXPECT_GE(frameOfState(1, DONE) - f, framesOf(400));
  EXPECT_LE(frameOfState(1, DONE) - f, framesOf(500));
}

// A MIDI program change goes out on the port the device is bound to.
TEST_F(SubTypesShow, AMidiProgramChangeGoesOutOnItsPortAndTheCueCompletes) {
  addCtrlSendDev("Desk", JIX_DEVTYPE_MIDI_OUT);
  const int s = addSub(addCue("Q1"), "M");
  tyCtrlSend& m = aSub[s].aCtrlSend[0];
  m.sCMLogicalDev = "Desk";
  m.nCSDevType = JIX_DEVTYPE_MIDI_OUT;
  m.nMSMsgType = 1;
  m.nMSChannel = 3;
  m.nMSParam1 = 12;
  load();
  go();
  ASSERT_TRUE(reaches(1, DONE, 3000)) << "state " << aCue[1].nCueState;
  const std::vector<MidiLoopbackSend> sent = midiLoopbackSends();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].sPort, kMidiPort);
  EXPECT_EQ(sent[0].bytes, (std::vector<std::uint8_t>{0xC2, 12}));
}

// A toggle key on a cue of control sends alone: each press sends, and the
// key alternates though the cue is done long before the next press (the
// hotkey list shows "(0)" after the first press, "(1)" after the second):
// the second press hands the cue the toggle's off state.
TEST_F(SubTypesShow, AToggleKeyOnControlSendsAloneAlternatesThoughItsCueIsDone) {
  initHotkeyArray();
  gaCurrHotkey = {};
  addCtrlSendDev("Desk", JIX_DEVTYPE_MIDI_OUT);
  const int q1 = addCue("Q1", JIX_ACT_HK_TOGGLE);
  aCue[q1].sHotkey = "C";
  aCue[q1].nHotkeyBank = 0;
  const int s = addSub(q1, "M");
  tyCtrlSend& m = aSub[s].aCtrlSend[0];
  m.sCMLogicalDev = "Desk";
  m.nCSDevType = JIX_DEVTYPE_MIDI_OUT;
  m.nMSMsgType = 1;
  m.nMSChannel = 3;
  m.nMSParam1 = 12;
  load();
  constexpr int kKeyC = 2;
  ASSERT_EQ(gaCurrHotkey[kKeyC].nCuePtr, q1);
  size_t nSent = 0;
  for (const bool bOn : {true, false, true}) {
    SCOPED_TRACE(bOn ? "first and third press" : "second press");
    showtest::pressHotkey(*this, kKeyC);
    ASSERT_TRUE(runUntil([&] { return midiLoopbackSends().size() > nSent && !showtest::active(q1); }, 3000))
        << "state " << aCue[q1].nCueState;
    nSent = midiLoopbackSends().size();
    run(200);
    EXPECT_EQ(hotkeyToggleOn(kKeyC), bOn) << "what the next press does";
  }
  EXPECT_EQ(nSent, 3u) << "each press sends";
}

// A message that did not go out is reported as not sent, by its number.
TEST_F(SubTypesShow, AControlMessageThatCouldNotGoOutIsReportedFailed) {
  useMidiPorts({});  // the device binds the dummy port: nothing goes out
  addCtrlSendDev("Desk", JIX_DEVTYPE_MIDI_OUT);
  const int q1 = addCue("Q1");
  const int s = addSub(q1, "M");
  for (int n : {0, 1}) {
    tyCtrlSend& m = aSub[s].aCtrlSend[n];
    m.sCMLogicalDev = "Desk";
    m.nCSDevType = JIX_DEVTYPE_MIDI_OUT;
    m.nMSMsgType = 4;  // note on
    m.nMSChannel = 1;
    m.nMSParam1 = 60 + n;
    m.nMSParam2 = 100;
  }
  load();
  go();
  ASSERT_TRUE(reaches(1, DONE, 500));
  EXPECT_TRUE(midiLoopbackSends().empty());
  EXPECT_EQ(gsStatusText, "Failed to send #1, #2.");
  EXPECT_EQ(gnStatusKind, 5);
}

// ---- What a control-send start reports, with MIDI on the layer's loopback
// port.

class CtrlSendStatus : public SubTypesShow {
protected:
  // A MIDI program change in slot n to the device "Desk" (the production
  // file keeps the messages in order, not their slots: fill from slot 0).
  void midiMessage(int s, int n) {
    tyCtrlSend& m = aSub[s].aCtrlSend[n];
    m.sCMLogicalDev = "Desk";
    m.nCSDevType = JIX_DEVTYPE_MIDI_OUT;
    m.nMSMsgType = 1;
    m.nMSChannel = 1;
    m.nMSParam1 = n;
  }
};

TEST_F(CtrlSendStatus, MidiDisabledForTheRunSendsNothingAndNamesEveryMessage) {
  addCtrlSendDev("Desk", JIX_DEVTYPE_MIDI_OUT);
  const int s = addSub(addCue("Q1"), "M");
  for (int n : {0, 1, 2}) midiMessage(s, n);
  load();
  ASSERT_EQ(gnMidiSendState, 1) << "a production with a MIDI device can send MIDI";
  gnMidiSendState = 2;
  go();
  EXPECT_TRUE(midiLoopbackSends().empty());
  EXPECT_EQ(grCtrlSendWork.sCtrlSendStatus,
            "MIDI messages NOT SENT - MIDI currently disabled.Failed to send #1, #2, #3.");
  EXPECT_EQ(gnStatusKind, 5);
  EXPECT_EQ(aCue[1].nCueState, DONE);
}

// A MIDI error of an earlier start, already shown, does not stand for this
// start's: the status line shows why this one's messages did not go.
TEST_F(CtrlSendStatus, AnEarlierMidiErrorDoesNotHideThisStartsFailure) {
  addCtrlSendDev("Desk", JIX_DEVTYPE_MIDI_OUT);
  midiMessage(addSub(addCue("Q1"), "M"), 0);
  midiMessage(addSub(addCue("Q2"), "M"), 0);
  load();
  midiLoopbackFailSends(1000);  // the port refuses every send: Q1's fails
  go();
  ASSERT_EQ(gnStatusKind, 5);
  ASSERT_NE(gsStatusText.find("midiOut"), std::string::npos) << gsStatusText;
  midiLoopbackClearSends();
  gnMidiSendState = 2;
  run(kPastDoubleClickMs);
  go();
  EXPECT_EQ(aCue[2].nCueState, DONE);
  EXPECT_EQ(gsStatusText, "MIDI message NOT SENT - MIDI currently disabled.Failed to send #1.");
  EXPECT_EQ(gnStatusKind, 5);
}

TEST_F(CtrlSendStatus, TwoMessagesOnOnePortNameThePortOnce) {
  addCtrlSendDev("Desk", JIX_DEVTYPE_MIDI_OUT);
  const int s = addSub(addCue("Q1"), "M");
  midiMessage(s, 0);
  midiMessage(s, 1);
  load();
  go();
  EXPECT_EQ(grCtrlSendWork.sCtrlSendStatus, "2 control messages sent via 'Loop Port A'");
  EXPECT_EQ(gsStatusText, "2 control messages sent via 'Loop Port A'");
  EXPECT_EQ(gnStatusKind, 2);
}

// One message sent and one that could not go (MIDI Machine Control has no
// sender): the failed list starts a line of its own after the sent part.
TEST_F(CtrlSendStatus, TheFailedListFollowsTheSentPartOnALineOfItsOwn) {
  addCtrlSendDev("Desk", JIX_DEVTYPE_MIDI_OUT);
  const int s = addSub(addCue("Q1"), "M");
  midiMessage(s, 0);
  midiMessage(s, 1);
  aSub[s].aCtrlSend[1].nMSMsgType = 7;
  load();
  go();
  EXPECT_EQ(midiLoopbackSends().size(), 1u);
  EXPECT_EQ(grCtrlSendWork.sCtrlSendStatus, "Control message sent via 'Loop Port A'.\r\nFailed to send #2.");
  EXPECT_EQ(gnStatusKind, 5);
}

TEST_F(CtrlSendStatus, APreviewOfOneSlotSendsThatSlotAloneAndShowsNothing) {
  addCtrlSendDev("Desk", JIX_DEVTYPE_MIDI_OUT);
  const int s = addSub(addCue("Q1"), "M");
  for (int n = 0; n < 5; n++) midiMessage(s, n);
  load();
  playSub(1, 0, 0, 1, 4, -1, -1, 0, -1);
  EXPECT_EQ(grCtrlSendWork.sCtrlSendStatus, "Control message #5 sent via 'Loop Port A'");
  ASSERT_EQ(midiLoopbackSends().size(), 1u);
  EXPECT_EQ(midiLoopbackSends()[0].bytes, (std::vector<std::uint8_t>{0xC0, 4}));
  EXPECT_EQ(aSub[1].nSubState, RDY);
  EXPECT_EQ(gsStatusText, "");
}

// A MIDI file that does not start, its port held by another MIDI file, is
// reported as not sent: the operator is told so, and the status says it too.
TEST_F(CtrlSendStatus, AMidiFileThatCannotStartIsReportedNotSent) {
  addCtrlSendDev("Desk", JIX_DEVTYPE_MIDI_OUT);
  const std::string sFile = midiNote("note.mid", 4);
  for (const char* sLabel : {"Q1", "Q2"}) addMidiFileMessage(addSub(addCue(sLabel), "M"), sFile, "Desk");
  loadWithMidiBound();
  takeBoxes();
  go();
  ASSERT_EQ(grCtrlSendWork.sCtrlSendStatus, "Control message sent via 'Loop Port A'");
  run(kPastDoubleClickMs);
  ASSERT_EQ(gnCueToGo, 2);
  go();
  EXPECT_NE(takeBoxes().find("is already in use"), std::string::npos);
  EXPECT_EQ(grCtrlSendWork.sCtrlSendStatus, "Failed to send #1.");
  EXPECT_EQ(gsStatusText, "Failed to send #1.");
}

// A MIDI-file cue whose device this computer's control map does not hold
// plays nowhere, so it keeps no port from control send: closing the editor
// (which resolves the devices again) leaves the first port to the other
// device's messages.
TEST_F(CtrlSendStatus, AMidiFileOnAnUnmappedDeviceLeavesTheFirstPortToControlSend) {
  addCtrlSendDev("Desk", JIX_DEVTYPE_MIDI_OUT);
  addCtrlSendDev("Synth", JIX_DEVTYPE_MIDI_OUT);
  midiMessage(addSub(addCue("Q1"), "M"), 0);
  addMidiFileMessage(addSub(addCue("Q2"), "M"), midiNote("note.mid", 4), "Synth");
  loadWithMidiBound();
  takeBoxes();
  // This computer's map holds "Desk" alone.
  const int m = grProd.nDevMapCPtr;
  ASSERT_GE(m, 0);
  for (int* next = &gaDevMap[m].nFirstDevIndex; *next >= 0; next = &gaDev[*next].nNextDevIndex) {
    if (gaDev[*next].nDevGrp != JIX_DEVGRP_CTRL_SEND || gaDev[*next].sLogicalDev != "Synth") continue;
    *next = gaDev[*next].nNextDevIndex;
    break;
  }
  ASSERT_LT(getPhysDevPtrForLogicalDev(JIX_DEVGRP_CTRL_SEND, "Synth"), 0);
  ASSERT_EQ(getPhysDevPtrForLogicalDev(JIX_DEVGRP_CTRL_SEND, "Desk"), 0);
  closeEditor();
  go();
  ASSERT_TRUE(reaches(1, DONE, 3000)) << "state " << aCue[1].nCueState;
  const std::vector<MidiLoopbackSend> sent = midiLoopbackSends();
  ASSERT_EQ(sent.size(), 1u) << grCtrlSendWork.sCtrlSendStatus;
  EXPECT_EQ(sent[0].sPort, kMidiPort);
  EXPECT_EQ(sent[0].bytes, (std::vector<std::uint8_t>{0xC0, 0}));
}

TEST_F(CtrlSendStatus, AnOscMessageNamingAPlaceHolderIsNotSent) {
  addCtrlSendDev("Mixer", JIX_DEVTYPE_NETWORK_OUT);
  const int s = addSub(addCue("Q1"), "M");
  tyCtrlSend& m = aSub[s].aCtrlSend[0];
  m.sCMLogicalDev = "Mixer";
  m.nCSDevType = JIX_DEVTYPE_NETWORK_OUT;
  m.bIsOSC = true;
  m.nOSCCmdType = 1;
  m.bOSCItemPlaceHolder = true;
  load();
  go();
  EXPECT_TRUE(logOf("sendOSCCtrlMessage").empty());
  EXPECT_EQ(grCtrlSendWork.sCtrlSendStatus, "Failed to send #1 [Place Holder].");
}

// ---- Timed sub-cues.

// The memo window needs the window layer. It is stopped again after each
// test: with windows up, a device-map question at a later load would wait
// for an answer.
class MemoWindowShow : public SubTypesShow {
protected:
  void SetUp() override {
    SubTypesShow::SetUp();
    ASSERT_TRUE(jixtest::startGuiOffscreen());
  }
  void TearDown() override {
    SubTypesShow::TearDown();
    jixtest::stopGui();
  }
};

TEST_F(SubTypesShow, ALightingCueOfAHeldKeyKeepsItsLightsAfterItsFade) {
  addLightingDev("Rig");
  const int q1 = addCue("Q1", kHotkeyNoteKind);
  aCue[q1].sHotkey = "A";
  const int s = addSub(q1, "K");
  aSub[s].sLTLogicalDev = "Rig";
  aSub[s].aDMXSendItem[0].sDMXItemStr = "1@255";
  aSub[s].nLTDefFadeAction = 2;
  aSub[s].nLTDefFadeUserTime = 300;
  load();
  playCue(1, 0, -1, 0);
  mainThreadTurn();
  run(1000);
  EXPECT_EQ(aSub[1].nSubState, PLAY) << "held until the key is released";
  EXPECT_EQ(aSub[1].nSubTimePlayed, 300) << "its time stops at its length";
}

TEST_F(MemoWindowShow, AMemoShowsInTheMemoWindowForItsTimeLessItsPauses) {
  const int q1 = addCue("Q1");
  const int s = addSub(q1, "E");
  aSub[s].sMemoRTFText = "{\\rtf1 Line}";
  aSub[s].bMemoContinuous = false;
  aSub[s].nMemoDisplayTime = 1000;
  load();
  const int64_t f = go();
  EXPECT_EQ(gnWE1SubPtr, 1) << "the memo window shows the memo";
  run(200);
  pauseCue(1, false);
  run(300);
  resumeCue(1);
  run(300);
  pauseCue(1, false);
  run(200);
  resumeCue(1);
  ASSERT_TRUE(reaches(1, DONE, 2000));
  // 1000 ms shown plus the 500 ms of its two pauses, to the control pass.
  const int64_t nShown = frameOfState(1, DONE) - f;
  EXPECT_GE(nShown, framesOf(1500));
  EXPECT_LE(nShown, framesOf(1560));
  EXPECT_EQ(gnWE1SubPtr, -1) << "the memo window is put away";
}

TEST_F(MemoWindowShow, ANewMemoInTheMemoWindowStopsTheOneShownBefore) {
  for (const char* sCue : {"Q1", "Q2"}) {
    const int s = addSub(addCue(sCue), "E");
    aSub[s].sMemoRTFText = "{\\rtf1 Memo}";
    aSub[s].bMemoContinuous = true;
  }
  load();
  go();
  run(kPastDoubleClickMs);
  EXPECT_EQ(aSub[1].nSubState, PLAY);
  go();
  run(100);
  EXPECT_EQ(gnWE1SubPtr, 2);
  EXPECT_EQ(aSub[2].nSubState, PLAY);
  EXPECT_EQ(aCue[1].nCueState, DONE) << "the memo shown before gave way";
}

// A pause of everything that ended in a stop of everything, not a resume,
// leaves nothing marked as its own: a memo the operator pauses later stays
// paused through the next pause and resume of everything.
TEST_F(MemoWindowShow, AMemoPausedByItsOwnButtonStaysPausedThroughPauseAllAfterAStopAll) {
  const int s = addSub(addCue("Q1"), "E");
  aSub[s].sMemoRTFText = "{\\rtf1 Memo}";
  aSub[s].bMemoContinuous = true;
  load();
  playCue(1, 0, -1, 0);
  mainThreadTurn();
  run(100);
  ASSERT_EQ(aSub[s].nSubState, PLAY);
  pauseAll();
  ASSERT_EQ(aSub[s].nSubState, JIX_CUE_STATE_PAUSED);
  stopEverything(-1, 1, 1);
  mainThreadTurn();
  run(100);
  ASSERT_NE(aSub[s].nSubState, PLAY);
  playCue(1, 0, -1, 0);
  mainThreadTurn();
  run(100);
  ASSERT_EQ(aSub[s].nSubState, PLAY);
  pauseCue(1, false);
  ASSERT_EQ(aSub[s].nSubState, JIX_CUE_STATE_PAUSED);
  pauseAll();
  run(100);
  resumeAll();
  run(100);
  EXPECT_EQ(aSub[s].nSubState, JIX_CUE_STATE_PAUSED) << "paused before the pause of everything";
}

TEST_F(SubTypesShow, TimecodeThatFollowsAnAudioSubCueEndsWithIt) {
  addTimecodeDev();
  const int q1 = addCue("Q1");
  const int f = addAudioSub(q1, {indexTone("one.wav", framesOf(400))});
  const int u = addSub(q1, "U");
  aSub[u].nMTCDuration = 5000;
  loadWithMidiBound();
  // The link is worked out when the cue's links are set; set here.
  aSub[u].nMTCLinkedToAFSubPtr = f;
  aSub[f].bHasMTCLink = true;
  go();
  ASSERT_TRUE(runUntil([&] { return aSub[f].nSubState == DONE; }, 1000));
  run(40);
  EXPECT_EQ(aSub[u].nSubState, DONE) << "the followed sub-cue ended";
  EXPECT_EQ(aCue[1].nCueState, DONE);
}

// Q2 starts with Q1 and holds a file of the same length, which plays from
// Q1's start as part of Q1's set: Q2's own sub-cues start all the same, and
// one that asks for a confirmation does not wait for it, its file playing.
class JoinedFollower : public SubTypesShow, public ::testing::WithParamInterface<int> {};

TEST_P(JoinedFollower, StartsItsOtherSubCuesWithItsFile) {
  addTimecodeDev();
  const int q1 = addCue("Q1");
  addAudioSub(q1, {indexTone("one.wav", framesOf(1000))});
  const int q2 = addCue("Q2", GetParam());
  aCue[q2].sAutoActCue = "Q1";
  aCue[q2].nAutoActPosn = 1;
  const int f2 = addAudioSub(q2, {indexTone("two.wav", framesOf(1000))});
  const int u = addSub(q2, "U");
  aSub[u].nMTCDuration = 5000;
  loadWithMidiBound();
  ASSERT_GT(aAud[aSub[f2].nFirstAudIndex].nLinkedToAudPtr, 0);
  go();
  run(300);
  EXPECT_EQ(aSub[f2].nSubState, PLAY);
  ASSERT_EQ(aSub[u].nSubState, PLAY) << "the timecode started with its cue";
  EXPECT_NEAR(aSub[u].nSubTimePlayed, 300, 30);
  EXPECT_EQ(aCue[q2].nCueState, PLAY);
}

INSTANTIATE_TEST_SUITE_P(Methods, JoinedFollower, ::testing::Values(JIX_ACT_AUTO, JIX_ACT_AUTO_PLUS_CONF),
                         [](const auto& info) { return info.param == JIX_ACT_AUTO ? "Auto" : "AutoWithConfirmation"; });

// Q2 starts with Q1 and asks for a confirmation; Q1 holds two files, so
// that its Go starts its channels together: Q2 waits for the confirmation
// after the Go, and plays once confirmed.
TEST_F(SubTypesShow, AFollowerAskingForConfirmationWaitsAfterALeaderOfTwoFiles) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, {indexTone("one.wav", framesOf(1000))});
  addAudioSub(q1, {indexTone("two.wav", framesOf(1000))});
  const int q2 = addCue("Q2", JIX_ACT_AUTO_PLUS_CONF);
  aCue[q2].sAutoActCue = "Q1";
  aCue[q2].nAutoActPosn = 1;
  const int f2 = addAudioSub(q2, {indexTone("three.wav", framesOf(600))});
  load();
  ASSERT_TRUE(aCue[q1].bUseCas);
  go();
  run(200);
  EXPECT_EQ(aSub[aCue[q1].nFirstSubIndex].nSubState, PLAY);
  EXPECT_EQ(aCue[q2].nCueState, WAIT);
  EXPECT_NE(aSub[f2].nSubState, PLAY);
  playCueViaCas(q2, -1, 1);
  run(200);
  EXPECT_EQ(aSub[f2].nSubState, PLAY) << "confirmed";
}

// Q2 starts with Q1 and its file, of Q1's file's length, follows Q1's loop
// but has a loop of its own, from 400 ms: at Q1's loop end it goes back to
// its own loop start, and the timecode that follows it goes back with it,
// whether Q1 jumps back or cross-fades (100 ms) into its next pass.
class LinkedOwnLoopTimecode : public SubTypesShow, public ::testing::WithParamInterface<int> {};

TEST_P(LinkedOwnLoopTimecode, TimecodeFollowingALinkedFileWithItsOwnLoopGoesBackToThatFilesLoopStart) {
  const int nXFade = GetParam();
  addTimecodeDev();
  const int q1 = addCue("Q1");
  const int f1 = addAudioSub(q1, {indexTone("one.wav", framesOf(1000))});
  const int q2 = addCue("Q2", JIX_ACT_AUTO);
  aCue[q2].sAutoActCue = "Q1";
  aCue[q2].nAutoActPosn = 1;
  const int f2 = addAudioSub(q2, {indexTone("two.wav", framesOf(1000))});
  const int u = addSub(q2, "U");
  aSub[u].nMTCDuration = 5000;
  tyAud& a1 = aAud[aSub[f1].nFirstAudIndex];
  a1.bContainsLoop = true;
  a1.nLoopStart = 200;
  a1.nLoopEnd = 610;
  a1.nNumLoops = 3;
  a1.nLoopXFadeTime = nXFade > 0 ? nXFade : -2;
  tyAud& a2 = aAud[aSub[f2].nFirstAudIndex];
  a2.bContainsLoop = true;
  a2.nLoopStart = 400;
  a2.nLoopEnd = 950;
  loadWithMidiBound();
  const int k1 = aSub[f1].nFirstAudIndex, k2 = aSub[f2].nFirstAudIndex;
  ASSERT_EQ(aAud[k2].nLinkedToAudPtr, k1);
  aSub[u].nMTCLinkedToAFSubPtr = f2;
  aSub[f2].bHasMTCLink = true;
  go();
  run(710);  // 100 ms past Q1's first loop end
  ASSERT_EQ(aSub[u].nSubState, PLAY) << "the timecode started with its cue";
  // The file stands about 100 ms (and the cross-fade) past its own loop
  // start; so does the timecode.
  EXPECT_NEAR(aAud[k2].nRelFilePos, 500 + nXFade, 30);
  EXPECT_NEAR(aSub[u].nSubTimePlayed, aAud[k2].nRelFilePos, 30) << "the timecode in step with its file";
}

INSTANTIATE_TEST_SUITE_P(SubTypesShow, LinkedOwnLoopTimecode, ::testing::Values(0, 100),
                         [](const auto& info) { return std::string(info.param ? "LeaderCrossFades" : "LeaderJumpsBack"); });

// The second file of Q1 starts with the first and plays linked to it; the
// timecode set to start 100 ms after that file's start does so.
TEST_F(SubTypesShow, ASubCueFollowingALinkedFilesStartStartsAfterItsDelay) {
  addTimecodeDev();
  const int q1 = addCue("Q1");
  addAudioSub(q1, {indexTone("one.wav", framesOf(1000))});
  const int f2 = addAudioSub(q1, {indexTone("two.wav", framesOf(1000))});
  const int u = addSub(q1, "U");
  aSub[u].nMTCDuration = 5000;
  aSub[u].nRelStartMode = JIX_RELSTART_AS_PREV_SUB;
  aSub[u].nRelStartTime = 100;
  loadWithMidiBound();
  ASSERT_GT(aAud[aSub[f2].nFirstAudIndex].nLinkedToAudPtr, 0);
  go();
  run(300);
  ASSERT_EQ(aSub[u].nSubState, PLAY) << "the timecode started after the linked file";
  EXPECT_NEAR(aSub[u].nSubTimePlayed, 200, 30);
}

TEST_F(SubTypesShow, ASecondTimecodeStopsTheFirstAndARepositionedOneGoesOnFromItsPosition) {
  addTimecodeDev();
  for (const char* sCue : {"Q1", "Q2"}) addSub(addCue(sCue), "U");
  loadWithMidiBound();
  go();
  run(kPastDoubleClickMs);
  ASSERT_EQ(aSub[1].nSubState, PLAY);
  EXPECT_EQ(grMTCSendControl.nSubPtr, 1);
  aSub[2].nSubTimePlayed = 90000;  // as a repositioning leaves it
  go();
  EXPECT_EQ(aCue[1].nCueState, DONE) << "one timecode at a time";
  EXPECT_EQ(grMTCSendControl.nSubPtr, 2);
  EXPECT_EQ(getCurrMTCTimeInMilliseconds(), 90000) << "the timecode goes on from the position";
  run(200);
  EXPECT_GE(aSub[2].nSubTimePlayed, 90200);
  EXPECT_LE(aSub[2].nSubTimePlayed, 90240);
}

// ---- A cue paused while a sub-cue of it still counts down.

struct tyWaitingSub {
  const char* sName;
  const char* sType;
  std::function<void(SubTypesShow&, int)> setUp;  // the sub-cue's own fields
};
void PrintTo(const tyWaitingSub& c, std::ostream* os) { *os << c.sName; }

class PausedWhileWaiting : public SubTypesShow, public ::testing::WithParamInterface<tyWaitingSub> {};

// The cue plays a tone; its second sub-cue starts 1.5 s after it. Paused at
// 0.7 s for a second, the second sub-cue waits through the pause and then
// for the rest of its delay: it starts 2.5 s after the Go.
TEST_P(PausedWhileWaiting, WaitsForTheRestOfItsDelay) {
  const tyWaitingSub& c = GetParam();
  const int q1 = addCue("Q1");
  addAudioSub(q1, {indexTone("bed.wav", framesOf(4000))});
  const int s = addSub(q1, c.sType);
  aSub[s].nRelStartMode = JIX_RELSTART_AS_CUE;
  aSub[s].nRelStartTime = 1500;
  c.setUp(*this, s);
  loadWithMidiBound();
  ASSERT_NE(aCue[q1].nCueState, ERR) << aCue[q1].sErrorMsg;
  const int64_t f = go();
  const auto started = [&] { return aSub[s].nSubState != JIX_CUE_STATE_SUB_COUNTDOWN_TO_START; };
  run(700);
  ASSERT_FALSE(started());
  {
    CueListLock lock(1);
    pauseCue(q1, false);
  }
  run(1000);
  EXPECT_FALSE(started()) << "waits while its cue is paused";
  {
    CueListLock lock(1);
    resumeCue(q1);
  }
  run(100);
  EXPECT_FALSE(started()) << "and after the resume, for the rest of its delay";
  ASSERT_TRUE(runUntil(started, 1500));
  EXPECT_NEAR(double(frame() - f), double(framesOf(2500)), double(2 * showtest::kStepFrames));
  EXPECT_NE(aSub[s].nSubState, ERR) << aSub[s].sErrorMsg;
}

INSTANTIATE_TEST_SUITE_P(
    Types, PausedWhileWaiting,
    ::testing::Values(
        tyWaitingSub{"AudioFile", "F",
                     [](SubTypesShow& t, int s) {
                       const int k = t.addItem(s, {t.indexTone("late.wav", framesOf(500), 5000000)});
                       (void)k;
                     }},
        tyWaitingSub{"Memo", "E",
                     [](SubTypesShow&, int s) {
                       aSub[s].sMemoRTFText = "{\\rtf1 Later}";
                       aSub[s].nMemoScreen = 2;
                       aSub[s].bMemoContinuous = false;
                       aSub[s].nMemoDisplayTime = 3000;
                     }},
        tyWaitingSub{"Lighting", "K",
                     [](SubTypesShow& t, int s) {
                       t.addLightingDev("Rig");
                       aSub[s].sLTLogicalDev = "Rig";
                       aSub[s].aDMXSendItem[0].sDMXItemStr = "1@255";
                       aSub[s].nLTDefFadeAction = 2;
                       aSub[s].nLTDefFadeUserTime = 2000;
                     }},
        tyWaitingSub{"ControlSend", "M",
                     [](SubTypesShow& t, int s) {
                       t.addCtrlSendDev("Desk", JIX_DEVTYPE_MIDI_OUT);
                       tyCtrlSend& m = aSub[s].aCtrlSend[0];
                       m.sCMLogicalDev = "Desk";
                       m.nCSDevType = JIX_DEVTYPE_MIDI_OUT;
                       m.nMSMsgType = 1;
                       m.nMSChannel = 3;
                       m.nMSParam1 = 12;
                     }},
        tyWaitingSub{"Timecode", "U",
                     [](SubTypesShow& t, int s) {
                       t.addTimecodeDev();
                       aSub[s].nMTCDuration = 3000;
                     }}),
    [](const ::testing::TestParamInfo<tyWaitingSub>& i) { return std::string(i.param.sName); });

// ---- Go confirmation.

TEST_F(SubTypesShow, AConfirmCueWaitsUntilTheConfirmationStartsIt) {
  const int q1 = addCue("Q1", JIX_ACT_MAN_PLUS_CONF);
  addAudioSub(q1, {indexTone("one.wav", framesOf(300))});
  load();
  go();
  run(300);
  ASSERT_EQ(aCue[1].nCueState, WAIT);
  EXPECT_EQ(aAud[itemOf(1)].nAudState, WAIT) << "its items wait with it";
  const int64_t confirmed = frame();
  EXPECT_EQ(confirmGo(0), 1);
  mainThreadTurn();
  ASSERT_TRUE(reaches(1, DONE, 1000));
  const audiotest::tyWav w = heard();
  int64_t nFirst = -1;
  for (int64_t i = 0; i < w.frames() && nFirst < 0; i++)
    if (w.at(i, 0) != 0.0f) nFirst = i;
  EXPECT_EQ(nFirst, confirmed) << "silent until confirmed";
}

TEST_F(SubTypesShow, AConfirmationWithNothingWaitingSaysSoByItsSource) {
  addAudioSub(addCue("Q1"), {indexTone("one.wav", framesOf(300))});
  load();
  const char* kText = "'Go Confirm' command received but no cue found waiting for 'Go Confirm'";
  const struct {
    int nSource;
    std::string sText;
  } cases[] = {{1, std::string("Keyboard ") + kText}, {0, std::string("MIDI ") + kText}, {7, kText}};
  for (const auto& c : cases) {
    WMN_setStatusField("", 0, 0, 0);
    EXPECT_EQ(confirmGo(c.nSource), 0);
    EXPECT_EQ(gsStatusText, c.sText);
    EXPECT_EQ(gnStatusKind, 3);
  }
  EXPECT_EQ(aCue[1].nCueState, RDY);
}

// ---- Note sub-cues act on their cue's description.

struct tyNoteCase {
  const char* sDescr;
  std::vector<bool> aBefore;  // Q2, Q3, Q4 enabled for the run before the Go
  std::vector<bool> aAfter;
};
void PrintTo(const tyNoteCase& c, std::ostream* os) { *os << '"' << c.sDescr << '"'; }

class NoteSubCue : public SubTypesShow, public ::testing::WithParamInterface<tyNoteCase> {};

TEST_P(NoteSubCue, EnablesOrDisablesWhatItsCueDescriptionNames) {
  const tyNoteCase& c = GetParam();
  const int q1 = addCue("Q1");
  aCue[q1].sDescr = c.sDescr;
  addSub(q1, "N");
  for (const char* sCue : {"Q2", "Q3", "Q4"}) addAudioSub(addCue(sCue), {indexTone("t.wav", framesOf(100))});
  load();
  for (int i = 0; i < 3; i++) aCue[2 + i].bCueCurrentlyEnabled = c.aBefore[i];
  go();
  run(60);
  EXPECT_EQ(aCue[1].nCueState, DONE);
  for (int i = 0; i < 3; i++) EXPECT_EQ(aCue[2 + i].bCueCurrentlyEnabled, c.aAfter[i]) << "Q" << 2 + i;
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, NoteSubCue,
    ::testing::Values(tyNoteCase{"$enable q2 - Q4", {false, false, false}, {true, true, true}},
                      tyNoteCase{"$disable Q3", {true, true, true}, {true, false, true}},
                      tyNoteCase{"$enable Q2 Q4", {false, false, false}, {true, false, false}},
                      tyNoteCase{"$enable Q4 - Q2", {false, false, false}, {false, false, false}},
                      tyNoteCase{"$enable Q9 - Q4", {false, false, false}, {false, false, false}},
                      tyNoteCase{"  $disable   Q2", {true, true, true}, {true, true, true}},
                      tyNoteCase{"Enable Q2", {false, false, false}, {false, false, false}}));

// ---- Run program.

std::string waitForFile(const std::string& sPath) {
  for (int i = 0; i < 500; i++) {
    const std::string s = jixtest::readFile(sPath);
    if (s.find("END\n") != std::string::npos) return s;
    usleep(10000);
  }
  return jixtest::readFile(sPath);
}

TEST_F(SubTypesShow, ARunProgramSubCueStartsItsProgramWithItsArgumentsInItsFolder) {
  const std::string sStart = folder_ + "start";
  std::filesystem::create_directory(sStart);
  const std::string sOut = folder_ + "out.txt";
  const std::string sProg = rawFile("prog.sh", "#!/bin/sh\nout=\"$1\"; shift\n"
                                               "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$out\"\n"
                                               "pwd >> \"$out\"\necho END >> \"$out\"\n");
  chmod(sProg.c_str(), 0755);
  const int q1 = addCue("Q1");
  const int s = addSub(q1, "R");
  aSub[s].sRPFileName = sProg;
  aSub[s].sRPParams = "\"" + sOut + "\" \"two words\" ;rm $HOME";
  aSub[s].sRPStartFolder = sStart;
  aSub[s].bRPHide = true;
  load();
  go();
  run(60);
  EXPECT_EQ(aCue[1].nCueState, DONE);
  EXPECT_EQ(waitForFile(sOut), "[two words]\n[;rm]\n[$HOME]\n" + sStart + "\nEND\n");
}

TEST_F(SubTypesShow, AMissingProgramIsReportedByNameAndTheCueStillCompletes) {
  const int q1 = addCue("Q1");
  const std::string sMissing = folder_ + "no such program";
  aSub[addSub(q1, "R")].sRPFileName = sMissing;
  load();
  go();
  run(60);
  EXPECT_EQ(aCue[1].nCueState, DONE);
  EXPECT_EQ(gsStatusText, "Run Program failed: " + sMissing);
  EXPECT_EQ(gnStatusKind, 5);
}

// ---- Live input.

// Live inputs exist only on the outside audio server: a production that names
// a live-input device gets its first device map on that server, whose inputs
// come later. (With the library drivers the item is an error, as the unit
// tests of the live inputs show.) The server answers, so the load goes on
// without asking for a review of the devices, which would hold every cue's
// media until it is applied. The connection goes before the server does: the
// next show in this process opens its own, on a server that has no group of
// ours yet.
struct tyLiveInputServer {
  jixtest::AudioServer server;
  int nPortBefore = gnSMSDefaultPort;
  tyLiveInputServer() {
    gnSMSDefaultPort = server.port();
    grProd.aLiveInputLogicalDevs[0].sLogicalDev = "Mic";
    grProd.aLiveInputLogicalDevs[0].nDevType = JIX_DEVTYPE_LIVE_INPUT;
    grProd.aLiveInputLogicalDevs[0].nNumInputChans = 1;
  }
  ~tyLiveInputServer() {
    showtest::leaveAudioServer();
    gnSMSDefaultPort = nPortBefore;
  }
  tyLiveInputServer(const tyLiveInputServer&) = delete;
  tyLiveInputServer& operator=(const tyLiveInputServer&) = delete;
};

// Cue sLabel with one live-input sub-cue whose item takes "Mic"; the item.
int liveInputCue(ShowFixture& t, const std::string& sLabel) {
  const int s = t.addSub(t.addCue(sLabel), "I");
  const int k = t.addItem(s, {""});
  aAud[k].nFileFormat = 5;
  aAud[k].sInputLogicalDev[0] = "Mic";
  return k;
}

TEST_F(SubTypesShow, ALiveInputGoesToTheAudioServerAndPlaysUntilStopped) {
  const tyLiveInputServer live;
  ASSERT_GT(live.server.port(), 0);
  liveInputCue(*this, "Q1");
  load();
  EXPECT_EQ(gnCurrAudioDriver, JIX_DRV_SMS_ASIO);
  const int a = itemOf(1);
  ASSERT_GT(a, 0);
  EXPECT_TRUE(aAud[a].bAudTypeI) << "the item is read back as a live input";
  EXPECT_EQ(aAud[a].sInputLogicalDev[0], "Mic");
  EXPECT_EQ(aAud[a].sPlayer, "RU-D") << "opened on the audio server";
  EXPECT_EQ(aAud[a].nAudState, RDY);
  go();
  run(200);
  EXPECT_EQ(aCue[1].nCueState, PLAY) << "a live input has no end of its own";
  {
    CueListLock lock(1);
    stopCue(1, "ALL", true, false);
  }
  mainThreadTurn();
  EXPECT_EQ(aCue[1].nCueState, DONE);
}

// A live input's fade-in is the server's: the levels shown follow it and
// reach the input's level when it ends, and the item plays on; a fade-out
// action then takes it to silence and ends its cue.
TEST_F(SubTypesShow, ALiveInputFadesInToItsLevelAndAFadeOutEndsIt) {
  const tyLiveInputServer live;
  ASSERT_GT(live.server.port(), 0);
  const int k = liveInputCue(*this, "Q1");
  aAud[k].nFadeInTime = 400;
  aAud[k].nFadeOutTime = 300;
  const int j = addSub(addCue("Q2"), "S");
  aSub[j].nSFRAction[0] = JIX_SFR_ACT_FADEOUT;
  aSub[j].nSFRCueType[0] = JIX_SFR_SEL;
  aSub[j].sSFRCue[0] = "Q1";
  load();
  const int a = itemOf(1);
  ASSERT_GT(a, 0);
  ASSERT_EQ(aAud[a].nFadeInTime, 400);
  go();
  run(100);
  EXPECT_EQ(aAud[a].nAudState, JIX_CUE_STATE_FADING_IN);
  EXPECT_GT(aAud[a].fCurrLevel[0], 0.0f);
  EXPECT_LT(aAud[a].fCurrLevel[0], aAud[a].fBVLevel[0]);
  run(kPastDoubleClickMs);
  EXPECT_EQ(aAud[a].nAudState, PLAY);
  EXPECT_FLOAT_EQ(aAud[a].fCurrLevel[0], aAud[a].fBVLevel[0]);
  EXPECT_EQ(aCue[1].nCueState, PLAY);
  go();
  run(100);
  EXPECT_EQ(aAud[a].nAudState, JIX_CUE_STATE_FADING_OUT);
  EXPECT_LT(aAud[a].fCurrLevel[0], aAud[a].fBVLevel[0]);
  run(1500);
  EXPECT_EQ(aCue[1].nCueState, DONE) << "the fade-out ends the live input";
}

// A live input does not sleep (a pause at once leaves it playing): a fade to
// hibernation with a fade-out time leaves it playing as well, and its row is
// done at once.
TEST_F(SubTypesShow, AFadeToHibernationLeavesALiveInputPlaying) {
  const tyLiveInputServer live;
  ASSERT_GT(live.server.port(), 0);
  const int k = liveInputCue(*this, "Q1");
  aAud[k].nFadeOutTime = 300;
  const int j = addSub(addCue("Q2"), "S");
  aSub[j].nSFRAction[0] = JIX_SFR_ACT_FADEOUT_HIB;
  aSub[j].nSFRCueType[0] = JIX_SFR_SEL;
  aSub[j].sSFRCue[0] = "Q1";
  load();
  const int a = itemOf(1);
  ASSERT_GT(a, 0);
  ASSERT_EQ(aAud[a].nFadeOutTime, 300) << "the fade-out time survives the save";
  go();
  run(200);
  ASSERT_EQ(aCue[1].nCueState, PLAY);
  run(kPastDoubleClickMs);
  go();
  run(1000);
  EXPECT_EQ(aAud[a].nAudState, PLAY) << "the input plays on";
  EXPECT_EQ(aCue[1].nCueState, PLAY);
  EXPECT_EQ(aCue[2].nCueState, DONE);
}


// A hotkey cue's live input stays open when it stops. An input another cue
// switched off in one run is on again in the next, and that cue's next play
// switches it off again.
TEST_F(SubTypesShow, AnInputSwitchedOffInOneRunOfAKeptOpenLiveInputIsOnInItsNext) {
  const tyLiveInputServer live;
  ASSERT_GT(live.server.port(), 0);
  grProd.aLiveInputLogicalDevs[1].sLogicalDev = "Mic2";
  grProd.aLiveInputLogicalDevs[1].nDevType = JIX_DEVTYPE_LIVE_INPUT;
  grProd.aLiveInputLogicalDevs[1].nNumInputChans = 1;
  const int q1 = addCue("Q1", JIX_ACT_HK_TRIGGER);
  aCue[q1].sHotkey = "A";
  const int k1 = addItem(addSub(q1, "I"), {""});
  aAud[k1].nFileFormat = 5;
  aAud[k1].sInputLogicalDev[0] = "Mic";
  aAud[k1].sInputLogicalDev[1] = "Mic2";
  const int k2 = liveInputCue(*this, "Q2");
  aAud[k2].bInputOff[0] = true;
  load();
  const int a = itemOf(1);
  ASSERT_GT(a, 0);
  ASSERT_EQ(aAud[a].sInputLogicalDev[1], "Mic2");
  auto play = [this](int c) {
    {
      CueListLock lock(1);
      playCue(c, 0, -1, 0);
    }
    mainThreadTurn();
    run(200);
  };
  auto stop = [this](int c) {
    {
      CueListLock lock(1);
      stopCue(c, "ALL", true, false);
    }
    mainThreadTurn();
    run(200);
  };
  play(1);
  ASSERT_EQ(aCue[1].nCueState, PLAY);
  size_t nFrom = live.server.commands().size();
  play(2);
  const std::vector<std::string> aFirstOff = live.server.commandsSince(nFrom);
  ASSERT_FALSE(aFirstOff.empty()) << "Mic is silenced on the server";
  ASSERT_TRUE(aAud[a].bInputTurnedOff[0]);
  ASSERT_FALSE(aAud[a].bInputTurnedOff[1]);
  ASSERT_EQ(aCue[1].nCueState, PLAY) << "Mic2 plays on";
  stop(1);
  stop(2);
  ASSERT_EQ(aAud[a].nFileState, 1) << "the hotkey cue's item stays open";
  play(1);
  EXPECT_FALSE(aAud[a].bInputTurnedOff[0]) << "the next run starts with Mic on";
  nFrom = live.server.commands().size();
  play(2);
  EXPECT_EQ(live.server.commandsSince(nFrom), aFirstOff) << "the next switch-off silences Mic again";
  EXPECT_TRUE(aAud[a].bInputTurnedOff[0]);
}

}  // namespace

// Q1's file loops from 200 to 610 ms with a 100 ms cross-fade and a timecode
// follows it: at each loop end the timecode goes back with the file, to where
// the incoming pass stands; also when a longer cross-fade time is typed in
// the first cross-fade (the one under way ends as it began).
class TimecodeFollowingACrossFadedLoop : public SubTypesShow, public ::testing::WithParamInterface<int> {};

TEST_P(TimecodeFollowingACrossFadedLoop, GoesBackWithItsFile) {
  addTimecodeDev();
  const int q1 = addCue("Q1");
  const int f1 = addAudioSub(q1, {indexTone("one.wav", framesOf(1000))});
  const int u = addSub(q1, "U");
  aSub[u].nMTCDuration = 5000;
  tyAud& a1 = aAud[aSub[f1].nFirstAudIndex];
  a1.bContainsLoop = true;
  a1.nLoopStart = 200;
  a1.nLoopEnd = 610;
  a1.nLoopXFadeTime = 100;
  a1.nNumLoops = 3;
  loadWithMidiBound();
  const int k1 = aSub[f1].nFirstAudIndex;
  aSub[u].nMTCLinkedToAFSubPtr = f1;
  aSub[f1].bHasMTCLink = true;
  go();
  run(560);  // half-way through the first cross-fade
  if (GetParam() > 0) {
    // As the audio-file panel sets it while the file plays.
    CueListLock lock(1);
    aAud[k1].nLoopXFadeTime = GetParam();
    followLoopXFadeTime(k1);
  }
  run(150);  // 100 ms past the first loop end
  ASSERT_EQ(aSub[u].nSubState, PLAY) << "the timecode started with its cue";
  ASSERT_EQ(aAud[k1].nLoopPassCount, 2) << "the second pass heard";
  EXPECT_NEAR(aAud[k1].nRelFilePos, 400, 30);
  EXPECT_NEAR(aSub[u].nSubTimePlayed, aAud[k1].nRelFilePos, 30) << "the timecode in step with its file";
  run(310);  // 100 ms past the second loop end
  ASSERT_EQ(aAud[k1].nLoopPassCount, 3);
  EXPECT_NEAR(aSub[u].nSubTimePlayed, aAud[k1].nRelFilePos, 30) << "in step after the second pass too";
}

INSTANTIATE_TEST_SUITE_P(SubTypesShow, TimecodeFollowingACrossFadedLoop, ::testing::Values(0, 300),
                         [](const auto& info) { return info.param > 0 ? std::string("WithALongerTimeTyped") : std::string("AsSet"); });

// A MIDI file's place is counted on the clock from its start: the place shown
// for a cue started some time after the show opened, from its start or from
// a place it was moved to first, is where its sequence stands, not the time
// since the clock began.
class MidiFilePlace : public CtrlSendStatus, public ::testing::WithParamInterface<int> {};

TEST_P(MidiFilePlace, APlayingMidiFileShowsThePlaceItsSequenceHasReached) {
  const int nMovedTo = GetParam();  // 0: not moved
  addCtrlSendDev("Desk", JIX_DEVTYPE_MIDI_OUT);
  addMidiFileMessage(addSub(addCue("Q1"), "M"), midiNote("note.mid", 8), "Desk");
  loadWithMidiBound();
  takeBoxes();
  const int k = midiFileItemOf(aCue[1].nFirstSubIndex);
  ASSERT_GT(k, 0);
  run(1400);
  if (nMovedTo > 0) reposAuds(k, nMovedTo, 0, 0, -1);
  go();
  for (int ms : {100, 400}) {
    run(ms == 100 ? 100 : 300);
    ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PLAYING);
    std::string sPos;
    ASSERT_EQ(mciSendStringW("status " + aAud[k].sMidiAlias + " position", &sPos, 32), 0);
    ASSERT_EQ(sPos, std::to_string(nMovedTo + ms)) << "the sequence " << ms << " ms after the Go";
    calcCuePosition(k);
    EXPECT_EQ(aAud[k].nRelFilePos, nMovedTo + ms) << ms << " ms after the Go";
    EXPECT_EQ(aAud[k].nCuePos, nMovedTo + ms) << ms << " ms after the Go";
  }
}

INSTANTIATE_TEST_SUITE_P(CtrlSendStatus, MidiFilePlace, ::testing::Values(0, 1000),
                         [](const auto& info) { return info.param > 0 ? std::string("MovedFirst") : std::string("FromItsStart"); });
