// Serial cue control in a whole show on the WAV-file device and the virtual
// clock: a line sent down a pseudo-terminal that the show uses as its
// cue-control port goes through the receive pass and the control pass and
// plays, stops or repositions its cue.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "PtyPair.h"
#include "ShowFixture.h"
#include "control/ControlStates.h"
#include "control/MIDI.h"
#include "control/RS232.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/midi/Midi.h"
#include "platform/net/Serial.h"
#include "playback/CuePlay.h"
#include "playback/MidiFile.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "common/DisplayTexts.h"

namespace {

using showtest::framesOf;
using showtest::ShowFixture;
using showtest::active;
using showtest::tyItemSpec;

constexpr int PLAY = JIX_CUE_STATE_PLAYING;
constexpr float kTone = 0.25f;

class SerialCueCtrlShow : public ShowFixture {
protected:
  void SetUp() override {
    ASSERT_FALSE(pty_.sSlave.empty());
    sPort_ = pty_.sSlave;
    jixtest::useOnlySerialPorts(sPort_);
    addOutput("Front", "1-2");
    addCues();
    load();
    openCueControlPort();
  }
  // The show's cues: Q1 to Q3, each a 10 s tone.
  virtual void addCues() {
    for (const char* sLabel : {"Q1", "Q2", "Q3"}) {
      const int c = addCue(sLabel);
      tyItemSpec s{constTone(std::string(sLabel) + ".wav", framesOf(10000), kTone)};
      addAudioSub(c, s);
    }
  }
  // The show's cue-control port: the pseudo-terminal, opened for input.
  void openCueControlPort() {
    initRS232Control();
    ASSERT_EQ(gaRS232Control[0].sRS232PortAddress, sPort_);
    gaRS232Control[0].bRS232In = true;
    gnRS232InState = 1;
    ASSERT_EQ(openSerialPortIfReqd(0), 1);
  }
  void TearDown() override {
    closeRS232();
    gnRS232InState = 0;
    gnRS232InCount = 0;
    jixtest::forgetSerialPorts();
    ShowFixture::TearDown();
  }
  // The line goes down the wire; once its bytes are waiting the receive
  // thread's pass reads them.
  void receiveLine(const std::string& sLine) {
    pty_.send(sLine);
    const int nPortNo = gaRS232Control[0].nSerialPortNo;
    for (int nTries = 0; nTries < 500 && serialBytesWaiting(nPortNo) < static_cast<int>(sLine.size()); nTries++)
      usleep(2000);
    ASSERT_EQ(serialBytesWaiting(nPortNo), static_cast<int>(sLine.size()));
    doRS232ReceivePass();
  }
  // The line received, and the show runs one step, whose control pass
  // carries the line out.
  void sendLine(const std::string& sLine) {
    receiveLine(sLine);
    step();
    mainThreadTurn();
  }

  jixtest::PtyPair pty_;
  std::string sPort_;
};

TEST_F(SerialCueCtrlShow, AGoCommandPlaysItsCueAndMovesTheGoPointerPastIt) {
  sendLine("JIXgo(\"Q2\")\r\n");
  EXPECT_TRUE(reaches(2, PLAY, 1000));
  EXPECT_FALSE(active(1));
  EXPECT_FALSE(active(3));
  EXPECT_EQ(gsStatusText.find("RS232 IN  Activate Cue Q2") != std::string::npos, true) << gsStatusText;
  run(200);
  EXPECT_EQ(gnCueToGo, 3);
  EXPECT_EQ(gnRS232InCount, 0);  // the list empties once its lines are done
}

// Lines ended by a line feed alone, as scripts and terminals here end them:
// each is a command.
TEST_F(SerialCueCtrlShow, LinesEndedByALineFeedAloneAreCommands) {
  sendLine("jixgo(\"Q1\")\njixgo(\"Q3\")\n");
  EXPECT_TRUE(runUntil([] { return active(1) && active(3); }, 1000));
  EXPECT_FALSE(active(2));
  EXPECT_NE(gsStatusText.find("RS232 IN  Activate Cue Q3"), std::string::npos) << gsStatusText;
  sendLine("jixstopall\n");
  EXPECT_TRUE(runUntil([] { return !active(1) && !active(3); }, 2000));
}

TEST_F(SerialCueCtrlShow, StopCommandsMatchTheLabelExactlyAndStopAllStopsEverything) {
  sendLine("jixgo(\"Q1\")\r");
  ASSERT_TRUE(reaches(1, PLAY, 1000));
  sendLine("jixstop(\"q1\")\r");
  run(200);
  EXPECT_TRUE(active(1));
  sendLine("jixstop(\"Q1\")\r");
  EXPECT_TRUE(runUntil([] { return !active(1); }, 2000));
  sendLine("jixgo(\"Q3\")\r");
  ASSERT_TRUE(reaches(3, PLAY, 1000));
  sendLine("jixstopall\r");
  EXPECT_TRUE(runUntil([] { return !active(3); }, 2000));
}

TEST_F(SerialCueCtrlShow, GoTopRepositionsWithoutPlayingAndGoZeroPressesGo) {
  sendLine("jixgo(\"Q2\")\r");
  ASSERT_TRUE(reaches(2, PLAY, 1000));
  sendLine("jixstopall\r");
  ASSERT_TRUE(runUntil([] { return !active(2); }, 2000));
  sendLine("noise jixgotop\r");
  run(100);
  EXPECT_EQ(gnCueToGo, 1);
  EXPECT_FALSE(active(1));
  sendLine("jixgo(\"0\")\r");
  EXPECT_TRUE(reaches(1, PLAY, 1000));
}

// The operator's keys and the wire at once: a cue the operator started and
// the wire asks for again plays on once; Go from the wire and the operator's
// Go together are one Go.
TEST_F(SerialCueCtrlShow, TheWireAndTheOperatorTogetherNeitherDoubleACueNorSkipOne) {
  const int64_t f = go();
  sendLine("jixgo(\"Q1\")\r");
  run(900);
  EXPECT_EQ(gnCueToGo, 2);
  sendLine("jixgo(\"0\")\r");
  const int64_t f2 = go();
  run(300);
  EXPECT_EQ(aCue[2].nCueState, PLAY);
  EXPECT_FALSE(active(3));
  EXPECT_EQ(gnCueToGo, 3);
  const audiotest::tyWav w = heard();
  EXPECT_TRUE(showtest::holds(w, f, f2 - framesOf(20), kTone)) << "Q1 alone, once";
  EXPECT_TRUE(showtest::holds(w, f2 + framesOf(20), f2 + framesOf(300), 2 * kTone)) << "Q1 and Q2";
}

TEST_F(SerialCueCtrlShow, ALineThatIsNoCommandChangesNothing) {
  sendLine("jixgo(\"\")\r");
  sendLine("jixgo(\"Q9\")\r");  // no such cue
  run(200);
  for (int c = 1; c <= 3; c++) EXPECT_FALSE(active(c)) << c;
  EXPECT_EQ(gnCueToGo, 1);
}

// Serial cue control switched off for the run while its port is open: a
// line that arrives is not carried out, not shown, and not kept for later;
// switched on again, the next line is.
TEST_F(SerialCueCtrlShow, ALineWhileSerialCueControlIsSwitchedOffForTheRunIsDropped) {
  gnRS232InState = 2;
  gsStatusText.clear();
  sendLine("jixgo(\"Q2\")\r");
  run(200);
  EXPECT_FALSE(active(2));
  EXPECT_EQ(gsStatusText.find("RS232 IN"), std::string::npos) << gsStatusText;
  EXPECT_EQ(gnRS232InCount, 0);
  gnRS232InState = 1;
  run(200);
  EXPECT_FALSE(active(2)) << "the dropped line is not carried out later";
  sendLine("jixgo(\"Q3\")\r");
  EXPECT_TRUE(reaches(3, PLAY, 1000));
  EXPECT_FALSE(active(2));
}

// A serial Go is carried out by the control pass, on the control thread,
// while the MIDI sequencer takes its commands on the main thread only: a cue
// whose control message plays a MIDI file, fired from the wire, plays it.
class SerialMidiFileShow : public SerialCueCtrlShow {
protected:
  void SetUp() override {
    ASSERT_FALSE(pty_.sSlave.empty());
    sPort_ = pty_.sSlave;
    jixtest::useOnlySerialPorts(sPort_);
    midiLoopbackUse({"Loop Port A"});
    midiLoopbackClearSends();
    loadArrayMidiDevs();
    addOutput("Front", "1-2");
    tyCtrlSendLogicalDev& d = grProd.aCtrlSendLogicalDevs[0];
    d.sLogicalDev = "Synth";
    d.nDevType = JIX_DEVTYPE_MIDI_OUT;
    addMidiFileMessage(addSub(addCue("M1", nMethod_), "M"), midiNote("note.mid", 1), "Synth");
    addAudioSub(addCue("Q2"), tyItemSpec{constTone("Q2.wav", framesOf(10000), kTone)});
    // The operator binds the device to the port in the device map; the
    // production opened again finds it bound.
    load();
    for (int i = gaDevMap[grProd.nDevMapCPtr].nFirstDevIndex; i >= 0; i = gaDev[i].nNextDevIndex) {
      if (gaDev[i].nDevGrp != JIX_DEVGRP_CTRL_SEND) continue;
      gaDev[i].nPhysDevPtr = 0;
      gaDev[i].sPhysicalDev = gaMidiOutDevice[0].sName;
    }
    ASSERT_NE(writeXMLDevMapFile(grProd.sDevMapName, grProd.sProdId, false, false), "");
    load();
    openCueControlPort();
    takeBoxes();  // the first opening's note that it made the device map
  }
  void TearDown() override {
    closeMidiPorts();
    gaMidiOutDevice.clear();
    gnNumMidiOutDevs = 0;
    gnMidiSendState = 0;
    SerialCueCtrlShow::TearDown();
  }
  // The line read, then the control pass on a thread of the control
  // thread's number, as the program runs it, and the main thread's turn.
  void sendLineToControlThread(const std::string& sLine) {
    receiveLine(sLine);
    std::thread control([] {
      setThreadNo(JIX_THREAD_CONTROL);
      doControlThreadPass();
    });
    control.join();
    mainThreadTurn();
  }
  int nMethod_ = 0;  // how M1 is activated
};

TEST_F(SerialMidiFileShow, AGoFromTheWireForACueThatPlaysAMidiFilePlaysIt) {
  const int k = itemOf(aCue[1].nFirstSubIndex);
  ASSERT_EQ(gnMidiSendState, 1);
  ASSERT_EQ(aAud[k].nFileState, 1) << aAud[k].sErrorMsg;
  sendLineToControlThread("JIXgo(\"M1\")\r");
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(getMidiMode(k), "playing");
  run(200);
  const std::vector<MidiLoopbackSend> sent = midiLoopbackSends();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0].sPort, "Loop Port A");
  EXPECT_EQ(sent[0].bytes, (std::vector<std::uint8_t>{0x90, 0x3C, 0x40}));
  EXPECT_NE(gsStatusText.find("RS232 IN  Activate Cue M1"), std::string::npos) << gsStatusText;
  EXPECT_EQ(grCtrlSendWork.sCtrlSendStatus, "Control message sent via 'Loop Port A'");
  EXPECT_EQ(gnCueToGo, 2) << "the Go pointer moves past the cue played";
  EXPECT_FALSE(active(2));
  // Once the file has played out, the wire plays it again.
  ASSERT_TRUE(runUntil([k] { return getMidiMode(k) != "playing"; }, 2000));
  run(500);
  midiLoopbackClearSends();
  sendLineToControlThread("JIXgo(\"M1\")\r");
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(getMidiMode(k), "playing");
  run(200);
  const std::vector<MidiLoopbackSend> again = midiLoopbackSends();
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(again[0].bytes, (std::vector<std::uint8_t>{0x90, 0x3C, 0x40}));
}

TEST_F(SerialMidiFileShow, GoZeroFromTheWirePlaysTheMidiFileCueToGo) {
  const int k = itemOf(aCue[1].nFirstSubIndex);
  ASSERT_EQ(gnCueToGo, 1);
  sendLineToControlThread("JIXgo(\"0\")\r");
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(getMidiMode(k), "playing");
  run(200);
  EXPECT_EQ(gnCueToGo, 2);
  EXPECT_FALSE(active(2));
}

// An externally activated cue fired again while it plays starts again.
class SerialMidiFileExtShow : public SerialMidiFileShow {
protected:
  SerialMidiFileExtShow() { nMethod_ = JIX_ACT_EXT_TRIGGER; }
};

TEST_F(SerialMidiFileExtShow, AGoFromTheWireWhileTheFilePlaysStartsItAgain) {
  const int k = itemOf(aCue[1].nFirstSubIndex);
  sendLineToControlThread("JIXgo(\"M1\")\r");
  ASSERT_EQ(getMidiMode(k), "playing");
  run(200);
  ASSERT_EQ(getMidiMode(k), "playing");
  midiLoopbackClearSends();
  sendLineToControlThread("JIXgo(\"M1\")\r");
  EXPECT_EQ(takeBoxes(), "");
  run(100);
  EXPECT_EQ(getMidiMode(k), "playing");
  const std::vector<MidiLoopbackSend> sent = midiLoopbackSends();
  ASSERT_FALSE(sent.empty()) << "the note of the file's start sounds again";
  EXPECT_EQ(sent.back().bytes, (std::vector<std::uint8_t>{0x90, 0x3C, 0x40}));
}

TEST_F(SerialMidiFileShow, AStopFromTheWireStopsAPlayingMidiFile) {
  const int k = itemOf(aCue[1].nFirstSubIndex);
  sendLineToControlThread("JIXgo(\"M1\")\r");
  ASSERT_EQ(getMidiMode(k), "playing");
  sendLineToControlThread("JIXstop(\"M1\")\r");
  run(100);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_NE(getMidiMode(k), "playing");
  sendLineToControlThread("JIXgo(\"M1\")\r");
  ASSERT_EQ(getMidiMode(k), "playing");
  sendLineToControlThread("JIXstopall\r");
  run(100);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_NE(getMidiMode(k), "playing");
}

// A control-send cue whose serial message goes out of a pseudo-terminal
// bound to its device in the control map, with the device's line settings.
class SerialSendShow : public ShowFixture {
protected:
  void SetUp() override {
    ASSERT_FALSE(pty_.sSlave.empty());
    sPort_ = pty_.sSlave;
    jixtest::useOnlySerialPorts(sPort_);
    addOutput("Front", "1-2");
    tyCtrlSendLogicalDev& d = grProd.aCtrlSendLogicalDevs[0];
    d.sLogicalDev = "Projector";
    d.nDevType = JIX_DEVTYPE_RS232_OUT;
    d.nBaudRate = 19200;
    d.nHandshaking = 0;
    const int s = addSub(addCue("Q1"), "M");
    tyCtrlSend& m = aSub[s].aCtrlSend[0];
    m.sCMLogicalDev = "Projector";
    m.nCSDevType = JIX_DEVTYPE_RS232_OUT;
    m.nEntryMode = 2;
    m.sEnteredString = "<STX>PWR ON<ETX>";
    m.bAddCR = true;
    initRS232Control();
    load();
    // The operator picks the port for the device in the device map.
    for (int i = gaDevMap[grProd.nDevMapCPtr].nFirstDevIndex; i >= 0; i = gaDev[i].nNextDevIndex) {
      if (gaDev[i].nDevGrp != JIX_DEVGRP_CTRL_SEND) continue;
      gaDev[i].sPhysicalDev = sPort_;
      gaDev[i].nPhysDevPtr = 0;
    }
    // The line settings as the device map binds them.
    gaRS232Control[0].nBaudRate = 19200;
    gaRS232Control[0].nHandshaking = 0;
    setRS232InOutInds(false);
    startRS232();
  }
  void TearDown() override {
    closeRS232();
    jixtest::forgetSerialPorts();
    ShowFixture::TearDown();
  }
  std::string received(size_t n) { return pty_.receive(n); }
  jixtest::PtyPair pty_;
  std::string sPort_;
};

TEST_F(SerialSendShow, TheMessageReachesTheLineAndTheStatusNamesThePort) {
  ASSERT_EQ(gnRS232SendState, 1);
  ASSERT_TRUE(serialIsPortOpen(gaRS232Control[0].nSerialPortNo));
  go();
  EXPECT_EQ(received(9), "\x02PWR ON\x03\r");
  EXPECT_EQ(grCtrlSendWork.sCtrlSendStatus, "Control message sent via '" + sPort_ + "'");
  EXPECT_TRUE(reaches(1, JIX_CUE_STATE_COMPLETED, 1000));
}

TEST_F(SerialSendShow, APortThatHasGoneIsReportedAndTheCueStillCompletes) {
  closeRS232();
  pty_.lockSlave();  // the line is gone: the port cannot open again
  setRS232InOutInds(false);
  startRS232();
  go();
  EXPECT_EQ(grCtrlSendWork.sCtrlSendStatus, "Failed to send #1 (port not open).");
  EXPECT_TRUE(reaches(1, JIX_CUE_STATE_COMPLETED, 1000));
}

}  // namespace

namespace {

// In a production whose cues play out of list order, a hotkey toggle cue
// fired from the wire: the first go plays it, the next fades it out, and
// once it has faded a go plays it again; the Go pointer stays where it was.
class SerialToggleShow : public SerialCueCtrlShow {
protected:
  void addCues() override {
    grProd.nRunMode = 1;
    addAudioSub(addCue("Q1"), tyItemSpec{constTone("Q1.wav", framesOf(10000), kTone)});
    const int h = addCue("H1", JIX_ACT_HK_TOGGLE);
    aCue[h].sHotkey = "A";
    tyItemSpec s{constTone("H1.wav", framesOf(10000), kTone)};
    s.nFadeOutTime = 300;
    addAudioSub(h, s);
  }
};

TEST_F(SerialToggleShow, AGoForAPlayingToggleCueFadesItOutAndTheNextPlaysItAgain) {
  ASSERT_TRUE(aCue[2].bNonLinearCue);
  sendLine("jixgo(\"H1\")\r");
  ASSERT_TRUE(reaches(2, PLAY, 1000));
  EXPECT_EQ(gnCueToGo, 1);
  EXPECT_FALSE(active(1));
  sendLine("jixgo(\"H1\")\r");
  EXPECT_EQ(aCue[2].nCueState, JIX_CUE_STATE_FADING_OUT);
  EXPECT_TRUE(runUntil([] { return !active(2); }, 1000));
  sendLine("jixgo(\"H1\")\r");
  EXPECT_TRUE(reaches(2, PLAY, 1000));
  EXPECT_EQ(gnCueToGo, 1);
}

}  // namespace
