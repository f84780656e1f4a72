// MIDI cue control: the meaning of short messages under each control
// method, the texts, the input callback's filter, timecode quarter frames,
// the queue's overflow, capture, and system-exclusive messages read as
// MIDI Show Control, MIDI Machine Control and timecode full frames. Bytes
// arrive through the MIDI layer's loopback back end as from a device.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

#include "control/MIDI.h"
#include "control/DMX.h"
#include "control/MTC.h"
#include "control/SMSControl.h"
#include "control/fmMidiTest.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQM.h"
#include "mainwin/RequestWord.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "BoxLog.h"
#include "TempHome.h"
#include "platform/gui/Gui.h"
#include "playback/SamQueue.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "playback/RunEnables.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

tyMidiCtrlCmd slot(int nCmd, int nCC, int nVV = -1) { return {nCmd, nCC, nVV, 1}; }

// Polls until pred holds, for at most five seconds.
template <class Pred>
bool eventually(Pred pred) {
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > tEnd) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// ---- The cue-control table's rules, without ports.
class MidiControlTable : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadLanguage("ENUS", 0);
    initMidiControl();
    gaMidiControl.assign(2, tyMidiControl{});
    gnLastCue = 0;
  }
  void TearDown() override {
    gaMidiControl.clear();
    rebuildMidiInFilter();
    gnLastCue = 0;
  }
  static tyMidiControl& port(int nMethod, int nChannel = 1) {
    tyMidiControl& m = gaMidiControl[0];
    m.nCtrlMethod = nMethod;
    m.nMidiChannel = nChannel;
    m.bProgramIsCue = nMethod == 4 || nMethod == 5 || nMethod >= 7;
    return m;
  }
  static void cue(int c, const std::string& sMidiCue, int nMethod = 0) {
    gnLastCue = std::max(gnLastCue, c);
    aCue.ensureSize(gnLastCue + 2);
    aCue[c] = tyCue{};
    aCue[c].sMidiCue = sMidiCue;
    aCue[c].nActivationMethod = nMethod;
  }
};

TEST_F(MidiControlTable, AShortMessageMeansTheActionAndCueOfItsMethodAndSlots) {
  struct Case {
    const char* sWhat;
    int nMethod;
    std::vector<std::pair<int, tyMidiCtrlCmd>> slots;
    int nMsgType, nData1, nData2;
    int nAction;
    const char* sCue;
  };
  const tyMidiCtrlCmd noteOnPlay = slot(9, -1);
  const Case cases[] = {
      {"ETC AB controller 70 value 0 is Go", 7, {}, 11, 70, 0, 8, ""},
      {"ETC AB controller 70 value 5", 7, {}, 11, 70, 5, 0, "133"},
      {"ETC AB controller 76 value 127", 7, {}, 11, 76, 127, 0, "1023"},
      {"ETC CD controller 77 value 0 is Go", 8, {}, 11, 77, 0, 8, ""},
      {"ETC CD controller 77 value 5", 8, {}, 11, 77, 5, 0, "5"},
      {"ETC CD controller 84 value 1", 8, {}, 11, 84, 1, 0, "897"},
      {"ETC banks need their method", 10, {}, 11, 70, 5, -1, ""},
      {"Stop Everything on any value", 10, {{9, slot(11, 20, -99)}}, 11, 20, 3, 9, ""},
      {"Stop Everything on value 127 only: 127", 10, {{9, slot(11, 20, 127)}}, 11, 20, 127, 9, ""},
      {"Stop Everything on value 127 only: 126", 10, {{9, slot(11, 20, 127)}}, 11, 20, 126, -1, ""},
      {"PC128 program 0", 6, {{0, slot(12, -1)}}, 12, 0, 0, 0, "1"},
      {"PC128 program 127", 6, {{0, slot(12, -1)}}, 12, 127, 0, 0, "128"},
      // Under PC128 the programs read 1 to 128, in the slots as in the cues:
      // its 'Go' button preset on program 128 is the last program.
      {"PC128 Go on program 128", 6, {{0, slot(12, -1)}, {8, slot(12, 128)}}, 12, 127, 0, 8, ""},
      {"PC128 Go on 128 leaves program 127 to its cue", 6, {{0, slot(12, -1)}, {8, slot(12, 128)}}, 12, 126, 0, 0,
       "127"},
      {"PC128 Stop Everything on program 5", 6, {{9, slot(12, 5)}}, 12, 4, 0, 9, ""},
      {"PC128 Stop Everything on program 5, not the sixth", 6, {{9, slot(12, 5)}}, 12, 5, 0, -1, ""},
      {"PC127 Go on program 0", 5, {{0, slot(12, -1)}, {8, slot(12, 0)}}, 12, 0, 0, 8, ""},
      {"PC127 program 0 does nothing", 5, {{0, slot(12, -1)}}, 12, 0, 0, -1, ""},
      {"PC127 program 12", 5, {{0, slot(12, -1)}}, 12, 12, 0, 0, "12"},
      {"a note no slot lists plays its cue", 4, {{0, noteOnPlay}}, 9, 60, 100, 0, "60"},
      {"a note slot for Go wins over the cue slot", 4, {{0, noteOnPlay}, {8, slot(9, 60)}}, 9, 60, 100, 8, ""},
      {"a controller slot for a cue takes the value as cue", 10, {{4, slot(11, 7)}}, 11, 7, 42, 4, "42"},
      {"Set Hotkey Bank 13 is no action", 10, {{19, slot(11, 30)}}, 11, 30, 13, -1, ""},
      {"Set Hotkey Bank 12", 10, {{19, slot(11, 30)}}, 11, 30, 12, 19, ""},
      {"Open Fav. File 0 is no action", 10, {{18, slot(11, 31)}}, 11, 31, 0, -1, ""},
      {"Master Fader from a program change", 10, {{16, slot(12, 99)}}, 12, 3, 0, 16, ""},
      {"a pitch bend slot", 10, {{13, slot(14, 0)}}, 14, 0, 64, 13, ""},
  };
  for (const Case& c : cases) {
    tyMidiControl& m = port(c.nMethod);
    m.aMidiCommand = {};
    for (const auto& [n, s] : c.slots) m.aMidiCommand[static_cast<size_t>(n)] = s;
    setActionAndCue(0, c.nMsgType, c.nData1, c.nData2);
    EXPECT_EQ(gnMidiAction, c.nAction) << c.sWhat;
    EXPECT_EQ(gsMidiCue, c.sCue) << c.sWhat;
  }
}

TEST_F(MidiControlTable, ANoteOffStopsOnlyAHotkeyNoteOrExternalNoteCue) {
  tyMidiControl& m = port(4);
  m.aMidiCommand[0] = slot(9, -1);
  cue(1, "60", JIX_ACT_HK_NOTE);
  cue(2, "61", JIX_ACT_EXT_NOTE);
  cue(3, "62", JIX_ACT_MAN);
  setActionAndCue(0, 8, 60, 0);
  EXPECT_EQ(gnMidiAction, JIX_MIDI_STOP_CUE);
  EXPECT_EQ(gsMidiCue, "60");
  setActionAndCue(0, 8, 61, 0);
  EXPECT_EQ(gnMidiAction, JIX_MIDI_STOP_CUE);
  // A note on of velocity 0 that the reader has not turned into a note off
  // is a note on for the slots.
  setActionAndCue(0, 9, 61, 0);
  EXPECT_EQ(gnMidiAction, JIX_MIDI_PLAY_CUE);
  setActionAndCue(0, 8, 62, 0);
  EXPECT_EQ(gnMidiAction, -1);
  aCue[1].bCueCurrentlyEnabled = false;  // only a cue enabled for this run
  setActionAndCue(0, 8, 60, 0);
  EXPECT_EQ(gnMidiAction, -1);
  EXPECT_EQ(setMidiCueForCueRelated(0, 9, 60, 100), "60");
}

TEST_F(MidiControlTable, CuesAreFoundByTheirMidiCueInListOrder) {
  cue(1, "5");
  cue(2, "7");
  cue(3, "7");
  cue(4, "");
  aCue[2].bCueCurrentlyEnabled = false;
  EXPECT_EQ(getCuePtrForMidiCue("7", true), 3);
  EXPECT_EQ(getCuePtrForMidiCue("7", false), 2);
  EXPECT_EQ(getCuePtrForMidiCue("07", false), -1);
  EXPECT_EQ(getCuePtrForMidiCue("", false), -1);  // no cue is named by an empty number
  aCue[3].nActivationMethod = JIX_ACT_EXT_TOGGLE;
  aCue[3].bExtToggleOn = true;
  EXPECT_EQ(changeActionIfReqd(0, "7"), JIX_MIDI_STOP_CUE);
  EXPECT_EQ(changeActionIfReqd(3, "7"), 3);
  aCue[3].nActivationMethod = JIX_ACT_EXT_TRIGGER;
  EXPECT_EQ(changeActionIfReqd(0, "7"), 0);
}

TEST_F(MidiControlTable, LabelsGiveMidiCueNumbers) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"Q12", "Note", "12"}, {" 12 ", "Note", "12"}, {"12A", "Note", ""}, {"A1B", "Note", ""},
      {"1.5", "MSC", "1.5"}, {"1.5", "Note", ""},    {"200", "Note", ""}, {"200", "PC", "200"},
      {"", "MSC", ""},       {"127", "Note", "127"},
  };
  for (const auto& [sLabel, sKind, sWant] : cases) EXPECT_EQ(getMidiCueFromLabel(sLabel, sKind), sWant) << sLabel << " " << sKind;
}

TEST_F(MidiControlTable, ActionsAndDataBytesHaveTheirTexts) {
  EXPECT_EQ(midiCmdDescrForCmdNo(0, 0, "", 7, 11, 72, -1), "Play Cue 384-511");
  EXPECT_EQ(midiCmdDescrForCmdNo(4, -1, "12", 0, 0, 0, -1), "Stop Cue 12");
  EXPECT_EQ(midiCmdDescrForCmdNo(0, 0, "", 8, 11, 84, -1), "Play Cue 896-999");
  EXPECT_EQ(midiCmdDescrForCmdNo(9, -1, "", 0, 0, 0, -1), "Stop Everything");
  EXPECT_EQ(midiCmdDescrForCmdNo(18, -1, "", 0, 0, 0, 3), "Open Fav. File #3");
  EXPECT_EQ(midiCmdDescrForCmdNo(19, -1, "", 0, 0, -1, -1), "Set Hotkey Bank 0-12");
  EXPECT_EQ(midiCmdDescrForCmdNo(-1, -1, "", 0, 0, 0, -1), "");
  EXPECT_EQ(midiCmdDescrForCmdNo(25, -1, "", 0, 0, 0, -1), "25");
  EXPECT_EQ(midiCCAbbrForCmd(11, 8), "cc/vv");
  EXPECT_EQ(midiCCAbbrForCmd(11, 7), "cc");
  EXPECT_EQ(midiVVDescrForCmd(11), "Controller value (* = any value)");
  EXPECT_EQ(midiCCDescrForCmd(14), "Least significant byte");
  EXPECT_EQ(midiVVAbbrForCmd(12), "");
  EXPECT_EQ(mscCmdDescrForCmdNo(0x10), "Sound (General)");
  EXPECT_EQ(mscCmdDescrForCmdNo(0x7F), "All Types");
  EXPECT_EQ(mscCmdDescrForCmdNo(0x07), "");
  EXPECT_EQ(gaMSCCommandName[7], "FIRE");
  EXPECT_EQ(gaMMCCommandName[68], "Locate/Go To");
  EXPECT_EQ(gaMMCCommandName[12], "");
}

TEST_F(MidiControlTable, TheFilterPassesWhatSomePortsSlotsTake) {
  tyMidiControl& m = port(4, 3);
  m.aMidiCommand[0] = slot(9, -1);
  gaMidiControl[1].nMidiChannel = 5;
  gaMidiControl[1].aMidiCommand[9] = slot(11, 20);
  rebuildMidiInFilter();
  EXPECT_EQ(checkMidiChannelAndMsgTypeReqd(3, 9), 1);
  EXPECT_EQ(checkMidiChannelAndMsgTypeReqd(3, 8), 1);  // a note off, for a note-on slot
  EXPECT_EQ(checkMidiChannelAndMsgTypeReqd(3, 11), 0);
  EXPECT_EQ(checkMidiChannelAndMsgTypeReqd(5, 11), 1);  // any port's settings
  EXPECT_EQ(checkMidiChannelAndMsgTypeReqd(4, 9), 0);
  EXPECT_EQ(checkMidiChannelAndMsgTypeReqd(0, 9), 0);
}

// An ETC console's higher cues come as controllers of its banks, which need
// no slot: the filter lets its channel's controllers through all the same.
TEST_F(MidiControlTable, TheFilterPassesTheControllersOfTheEtcBanks) {
  const std::pair<int, int> cases[] = {{JIX_MIDI_METHOD_ETC_AB, 1}, {JIX_MIDI_METHOD_ETC_CD, 1}, {10, 0}, {5, 0}};
  for (const auto& [nMethod, nWant] : cases) {
    SCOPED_TRACE(nMethod);
    tyMidiControl& m = port(nMethod, 3);
    m.aMidiCommand[0] = slot(12, -1);  // Play by program change, as the ETC AB defaults have it
    rebuildMidiInFilter();
    EXPECT_EQ(checkMidiChannelAndMsgTypeReqd(3, 11), nWant);
    EXPECT_EQ(checkMidiChannelAndMsgTypeReqd(3, 12), 1);
    EXPECT_EQ(checkMidiChannelAndMsgTypeReqd(4, 11), 0);
  }
}

// ---- System-exclusive messages.
TEST(MidiSysEx, LayoutsAreReadAsShowControlMachineControlOrFullFrame) {
  struct Case {
    const char* sWhat;
    Bytes bytes;
    int nDevId, nFormat;
    char cKind;  // 'S' Show Control, 'M' Machine Control, 'F' full frame, '-' none
    int nCommand;
    const char* sQNumber;
    const char* sQList;
    int nTime;
  };
  const Case cases[] = {
      {"GO 12.5 list 1", {0xF0, 0x7F, 0x7F, 0x02, 0x10, 0x01, 0x31, 0x32, 0x2E, 0x35, 0x00, 0x31, 0xF7}, 9, 0x10, 'S', 1, "12.5", "1", 0},
      {"GO to device 5", {0xF0, 0x7F, 0x05, 0x02, 0x7F, 0x01, 0xF7}, 5, 0x10, 'S', 1, "", "", 0},
      {"GO to device 4 on device 5", {0xF0, 0x7F, 0x04, 0x02, 0x7F, 0x01, 0xF7}, 5, 0x10, '-', -1, "", "", 0},
      {"STOP format 10", {0xF0, 0x7F, 0x7F, 0x02, 0x10, 0x02, 0xF7}, 1, 0x10, 'S', 2, "", "", 0},
      {"STOP format 10 on a port answering 7F", {0xF0, 0x7F, 0x7F, 0x02, 0x10, 0x02, 0xF7}, 1, 0x7F, '-', -1, "", "", 0},
      {"FIRE macro 5", {0xF0, 0x7F, 0x7F, 0x02, 0x10, 0x07, 0x05, 0xF7}, 1, 0x10, 'S', 7, "5", "", 0},
      // FIRE names its macro: without one it is no command (and no Go).
      {"FIRE without its macro", {0xF0, 0x7F, 0x7F, 0x02, 0x10, 0x07, 0xF7}, 1, 0x10, '-', -1, "", "", 0},
      {"a letter in Q_number", {0xF0, 0x7F, 0x7F, 0x02, 0x10, 0x01, 0x31, 0x32, 0x41, 0xF7}, 1, 0x10, '-', -1, "", "", 0},
      {"00 in Q_path", {0xF0, 0x7F, 0x7F, 0x02, 0x10, 0x01, 0x31, 0x00, 0x32, 0x00, 0x33, 0x00, 0xF7}, 1, 0x10, '-', -1, "", "", 0},
      {"MMC Play", {0xF0, 0x7F, 0x7F, 0x06, 0x02, 0xF7}, 1, 0x10, 'M', 2, "", "", 0},
      {"MMC Play with a byte more", {0xF0, 0x7F, 0x7F, 0x06, 0x02, 0x00, 0xF7}, 1, 0x10, '-', -1, "", "", 0},
      {"full frame 01:02:03:04", {0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x61, 0x02, 0x03, 0x04, 0xF7}, 1, 0x10, 'F', -1, "", "", 0x01020304},
      {"full frame without its frames", {0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x61, 0x02, 0x03, 0xF7}, 1, 0x10, '-', -1, "", "", 0},
      {"full frame to device 1", {0xF0, 0x7F, 0x01, 0x01, 0x01, 0x61, 0x02, 0x03, 0x04, 0xF7}, 1, 0x10, '-', -1, "", "", 0},
      // Cut short: by a status byte or a full buffer, so the end never came.
      {"GO cut short in its number", {0xF0, 0x7F, 0x7F, 0x02, 0x10, 0x01, 0x31}, 1, 0x10, '-', -1, "", "", 0},
      {"MMC Play cut short", {0xF0, 0x7F, 0x7F, 0x06, 0x02}, 1, 0x10, '-', -1, "", "", 0},
      {"full frame cut short", {0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x61, 0x02, 0x03, 0x04}, 1, 0x10, '-', -1, "", "", 0},
      {"not SysEx at all", {0x90, 0x3C, 0x7F}, 1, 0x10, '-', -1, "", "", 0},
      {"nothing", {}, 1, 0x10, '-', -1, "", "", 0},
      {"a manufacturer's SysEx", {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}, 1, 0x10, '-', -1, "", "", 0},
  };
  for (const Case& c : cases) {
    const tyMidiSysEx x = decodeMidiSysEx(c.bytes.data(), c.bytes.size(), c.nDevId, c.nFormat);
    const char cKind = x.bMSC ? 'S' : x.bMMC ? 'M' : x.bFullFrame ? 'F' : '-';
    EXPECT_EQ(cKind, c.cKind) << c.sWhat;
    EXPECT_EQ(x.nCommand, c.nCommand) << c.sWhat;
    EXPECT_EQ(x.sQNumber, c.sQNumber) << c.sWhat;
    EXPECT_EQ(x.sQList, c.sQList) << c.sWhat;
    EXPECT_EQ(x.nTime, c.nTime) << c.sWhat;
  }
  const Bytes go = {0xF0, 0x7F, 0x7F, 0x02, 0x10, 0x01, 0xF7, 0x55};
  EXPECT_EQ(decodeMidiSysEx(go.data(), go.size(), 1, 0x10).sDescription, "SysEx F0 7F 7F 02 10 01 F7");
}

TEST(MidiShortMsg, DescriptionsNameTheMessage) {
  EXPECT_EQ(describeMidiShortMsg(9, 1, 60, 0),
            "NOTE ON 60  Velocity:0  Channel:1 (converted to NOTE OFF 60  Velocity:0  Channel:1)");
  EXPECT_EQ(describeMidiShortMsg(11, 16, 7, 64), "CONTROLLER CHANGE   Controller:7  Value:64  Channel:16");
  EXPECT_EQ(describeMidiShortMsg(12, 2, 5, 0), "PROGRAM CHANGE   Program:5  Channel:2");
  EXPECT_EQ(describeMidiShortMsg(14, 1, 0, 64), "PITCH BEND 0  Delta (LSB):64  Channel:1");
}

// ---- The input callback on the loopback back end.
class MidiInput : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadLanguage("ENUS", 0);
    WMN_setStatusField("", 0, 0, 0);
    initMidiControl();
    midiLoopbackUse({"Desk", "Keys"});
    loadArrayMidiDevs();
    gaMidiControl.assign(gaMidiInDevice.size(), tyMidiControl{});
    tyMidiControl& m = gaMidiControl[kDesk];
    m.sPhysicalDev = "Desk";
    m.nCtrlMethod = JIX_MIDI_METHOD_NOTE_ON;
    m.nMidiChannel = 1;
    m.aMidiCommand[0] = slot(9, -1);
    rebuildMidiInFilter();
    grSession.nMidiInEnabled = 1;
    gbTestMonitorOpen = true;  // listed only: no production to act on
    ASSERT_TRUE(MidiIn_Port("open", kDesk, "cuecontrol", false));
    resetMidiInQueue();
    grMTCReceive.nCurrTime = -1;
  }
  void TearDown() override {
    closeMidiPorts();
    resetMidiInQueue();
    gaMidiControl.clear();
    rebuildMidiInFilter();
    grSession.nMidiInEnabled = 0;
    gbTestMonitorOpen = false;
    gbMidiCaptureActive = false;
    gnMidiCapturePort = -1;
    gbEditorOpen = false;
    grEditingOptions.bDisplayAllMidiIn = false;
    WMN_setStatusField("", 0, 0, 0);
  }
  // The bytes arrive as from the device; then a note on (which the port's
  // slots take) marks the end. Once the input thread is done with the mark
  // (queued is not done: it still wakes the main loop and lets the queue
  // go), everything before it has been seen and handled. Returns the
  // entries queued before the mark (from entry nBefore on: bytes injected
  // earlier may be queued by now or still on their way).
  static std::vector<tyMidiInMsg> arrive(const Bytes& bytes) { return arriveSince(gnMidiInQueueCount, bytes); }
  static std::vector<tyMidiInMsg> arriveSince(int nBefore, const Bytes& bytes) {
    midiLoopbackInject("Desk", bytes);
    midiLoopbackInject("Desk", {0x90, 0x7F, 0x01});
    EXPECT_TRUE(midiLoopbackWaitDelivered(5000)) << "the input thread did not take the bytes";
    const bool bMarkQueued = gnMidiInQueueCount > nBefore && gaMidiInQueue[gnMidiInQueueCount - 1].nMsg == MIM_DATA &&
                             gaMidiInQueue[gnMidiInQueueCount - 1].nData1 == 0x7F &&
                             gaMidiInQueue[gnMidiInQueueCount - 1].nData2 == 1;
    EXPECT_TRUE(bMarkQueued) << "the mark is not the last entry queued";
    if (!bMarkQueued) return {};
    std::vector<tyMidiInMsg> v(gaMidiInQueue.begin() + nBefore, gaMidiInQueue.begin() + gnMidiInQueueCount - 1);
    return v;
  }
  static Bytes quarterFrames(const std::vector<int>& pieces, const std::vector<int>& nibbles) {
    Bytes b;
    for (size_t i = 0; i < pieces.size(); ++i) {
      b.push_back(0xF1);
      b.push_back(static_cast<std::uint8_t>(pieces[i] << 4 | nibbles[i]));
    }
    return b;
  }
  static constexpr int kDesk = 0;
};

TEST_F(MidiInput, TheFilterDropsWhatNoAssignmentTakes) {
  struct Case {
    const char* sWhat;
    Bytes bytes;
    size_t nQueued;
  };
  const Case cases[] = {
      {"data without a status", {0x3C, 0x40}, 0},
      {"active sensing", {0xFE}, 0},
      {"a timing clock", {0xF8}, 0},
      {"a note on of the slot's channel", {0x90, 0x3C, 0x40}, 1},
      {"a note on of velocity 0", {0x90, 0x3C, 0x00}, 1},
      {"a note off, for a note-on slot", {0x80, 0x3C, 0x00}, 1},
      {"a note on of another channel", {0x91, 0x3C, 0x40}, 0},
      {"a controller without a controller slot", {0xB0, 0x07, 0x40}, 0},
      {"running status: two notes after one status", {0x90, 0x3C, 0x40, 0x3D, 0x40}, 2},
  };
  for (const Case& c : cases) {
    const std::vector<tyMidiInMsg> v = arrive(c.bytes);
    EXPECT_EQ(v.size(), c.nQueued) << c.sWhat;
    for (const tyMidiInMsg& e : v) {
      EXPECT_EQ(e.nPort, kDesk) << c.sWhat;
      EXPECT_EQ(e.nChannel, 1) << c.sWhat;
    }
    doMidiIn_Proc();
    EXPECT_EQ(gnMidiInQueueCount, 0) << c.sWhat;
  }
}

TEST_F(MidiInput, ATimingClockWakesTheMainLoopButActiveSensingDoesNot) {
  int n = guiPendingEvents();
  arrive({0xFE});
  EXPECT_EQ(guiPendingEvents() - n, 1);  // the mark's wake alone
  n = guiPendingEvents();
  arrive({0xF8});
  EXPECT_EQ(guiPendingEvents() - n, 2);
  doMidiIn_Proc();
}

TEST_F(MidiInput, RunningStatusCarriesAcrossDeliveriesAndSurvivesRealTimeBytes) {
  const int nBefore = gnMidiInQueueCount;
  midiLoopbackInject("Desk", {0x90, 0x3C, 0x40});
  midiLoopbackInject("Desk", {0x3D});
  midiLoopbackInject("Desk", {0xF8, 0x41, 0x3E, 0x42});
  const std::vector<tyMidiInMsg> v = arriveSince(nBefore, {});
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[1].nMsgType, 9);
  EXPECT_EQ(v[1].nData1, 0x3D);
  EXPECT_EQ(v[1].nData2, 0x41);
  EXPECT_EQ(v[2].nData1, 0x3E);
}

TEST_F(MidiInput, ControllersPassForTheSurfaceOrAnEditorShowingAllInput) {
  EXPECT_TRUE(arrive({0xB0, 0x07, 0x40}).empty());
  gbEditorOpen = true;
  EXPECT_TRUE(arrive({0xB0, 0x07, 0x40}).empty());  // the option is off
  grEditingOptions.bDisplayAllMidiIn = true;
  EXPECT_EQ(arrive({0xB3, 0x07, 0x40}).size(), 1u);
  gbEditorOpen = false;
  grCtrlSetup.bCtrlActive = true;  // a surface in use: controllers on channel 1 (its port is another)
  EXPECT_EQ(arrive({0xB0, 0x07, 0x40}).size(), 1u);
  EXPECT_TRUE(arrive({0xB1, 0x07, 0x40}).empty());
  grCtrlSetup.bCtrlActive = false;
  doMidiIn_Proc();
}

TEST_F(MidiInput, NothingIsTakenWhileMidiInIsDisabledForThisRun) {
  grSession.nMidiInEnabled = 2;
  midiLoopbackInject("Desk", {0x90, 0x3C, 0x40, 0xF0, 0x7F, 0x7F, 0x06, 0x02, 0xF7});
  grSession.nMidiInEnabled = 1;
  // The SysEx dropped meanwhile gave its buffer back: the next one arrives.
  const std::vector<tyMidiInMsg> v = arrive({0xF0, 0x7F, 0x7F, 0x06, 0x01, 0xF7});
  ASSERT_FALSE(v.empty());
  EXPECT_EQ(v.back().nMsg, MIM_LONGDATA);
}

TEST_F(MidiInput, EightQuarterFramesGiveTheTime) {
  const int kWant = 2 << 24 | 33 << 16 | 20 << 8 | 21;
  struct Case {
    const char* sWhat;
    std::vector<int> pieces, nibbles;
    int nTime;
  };
  const Case cases[] = {
      {"pieces 0 to 7", {0, 1, 2, 3, 4, 5, 6, 7}, {5, 1, 4, 1, 1, 2, 2, 0}, kWant},
      {"the rate bits set in piece 7", {0, 1, 2, 3, 4, 5, 6, 7}, {5, 1, 4, 1, 1, 2, 2, 6}, kWant},
      {"a start at piece 3", {3, 4, 5, 6, 7}, {1, 1, 2, 2, 0}, -1},
      {"a start at piece 3, then a whole frame", {3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7},
       {1, 1, 2, 2, 0, 5, 1, 4, 1, 1, 2, 2, 0}, kWant},
      {"a piece missing", {0, 1, 2, 4, 5, 6, 7}, {5, 1, 4, 1, 2, 2, 0}, -1},
      {"the high bit of the hours", {0, 1, 2, 3, 4, 5, 6, 7}, {0, 0, 0, 0, 0, 0, 7, 1}, 23 << 24},
  };
  for (const Case& c : cases) {
    grMTCReceive.nCurrTime = -1;
    EXPECT_TRUE(arrive(quarterFrames(c.pieces, c.nibbles)).empty()) << c.sWhat;  // never queued
    EXPECT_EQ(grMTCReceive.nCurrTime, c.nTime) << c.sWhat;
    doMidiIn_Proc();
  }
}

TEST_F(MidiInput, TheTwoHundredAndSecondMessageOverflowsUntilTheQueueIsEmptied) {
  Bytes b;
  for (int i = 0; i < 201; ++i) b.insert(b.end(), {0x90, static_cast<std::uint8_t>(i % 100), 0x40});
  midiLoopbackInject("Desk", b);
  ASSERT_TRUE(midiLoopbackWaitDelivered(5000));
  ASSERT_EQ(gnMidiInQueueCount, 201);
  midiLoopbackInject("Desk", {0x90, 0x01, 0x02, 0x90, 0x01, 0x03});
  // Until the input thread is done with both: the overflow is marked before
  // the status line is asked for, so the mark alone does not mean the text is.
  ASSERT_TRUE(midiLoopbackWaitDelivered(5000));
  ASSERT_TRUE(gbMidiInOverflow);
  doMainThreadRequests();  // the status line is set off the main thread
  EXPECT_EQ(gsStatusText, "TOO MANY INCOMING MIDI MESSAGES ON STACK - IGNORING MIDI MESSAGES UNTIL STACK CLEARED");
  EXPECT_EQ(gnStatusKind, 5);
  EXPECT_EQ(gnMidiInQueueCount, 201);
  EXPECT_EQ(gaMidiInQueue[200].nData1, 200 % 100);
  doMidiIn_Proc();
  EXPECT_EQ(gnMidiInQueueCount, 0);
  EXPECT_FALSE(gbMidiInOverflow);
  // Taken again once the queue is empty.
  EXPECT_EQ(arrive({0x90, 0x3C, 0x40}).size(), 1u);
}

TEST_F(MidiInput, ACaptureTakesTheNextMessageOfItsPortAsHex) {
  gnMidiCapturePort = kDesk;
  gbMidiCaptureActive = true;
  WQM_takeHandOver();  // nothing handed over before
  midiLoopbackInject("Desk", {0xFE, 0xC0, 0x05});
  ASSERT_TRUE(eventually([] { return !gbMidiCaptureActive; }));
  EXPECT_EQ(WQM_handedOverCapture(), "C0 05");
  EXPECT_EQ(gnMidiInQueueCount, 0);  // a captured message is not queued
  // Each short message with the data bytes it has: a third byte after a
  // program change would be sent on as a second program change.
  const std::pair<Bytes, std::string> shorts[] = {
      {{0x90, 0x3C, 0x64}, "90 3C 64"}, {{0xB2, 0x07, 0x7F}, "B2 07 7F"}, {{0xEF, 0x00, 0x40}, "EF 00 40"},
      {{0xCF, 0x7F}, "CF 7F"},          {{0xD3, 0x40}, "D3 40"},          {{0xA0, 0x3C, 0x10}, "A0 3C 10"},
  };
  for (const auto& [b, sWant] : shorts) {
    gbMidiCaptureActive = true;
    midiLoopbackInject("Desk", b);
    ASSERT_TRUE(eventually([] { return !gbMidiCaptureActive; })) << sWant;
    EXPECT_EQ(WQM_handedOverCapture(), sWant);
  }
  gbMidiCaptureActive = true;
  midiLoopbackInject("Desk", {0xF0, 0x7F, 0x01, 0x06, 0x02, 0xF7});
  ASSERT_TRUE(eventually([] { return !gbMidiCaptureActive; }));
  EXPECT_EQ(WQM_handedOverCapture(), "F0 7F 01 06 02 F7");
  // The buffer went back to the port: a SysEx after the capture is queued.
  const std::vector<tyMidiInMsg> v = arrive({0xF0, 0x7F, 0x7F, 0x06, 0x02, 0xF7});
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].nMsg, MIM_LONGDATA);
  doMidiIn_Proc();
}

// A receive buffer that cannot go back to its port after a capture is
// reported by the call that failed, as the capture names it.
TEST_F(MidiInput, ACaptureBufferThatCannotGoBackToItsPortIsReportedByItsCall) {
  gnMidiCapturePort = kDesk;
  gbMidiCaptureActive = true;
  WQM_takeHandOver();
  WMN_setStatusField("", 0, 0, 0);
  // The port's handle no longer names an open port: the buffer's
  // preparation is refused.
  tyMidiDevice& d = gaMidiInDevice[kDesk];
  const HMIDIIN hOpen = d.hMidiIn;
  ASSERT_NE(gaMidiInHdr[kDesk].lpData, nullptr);
  d.hMidiIn = hOpen + 1000;
  gaMidiInHdr[kDesk].dwBytesRecorded = 0;
  MidiCapture_Proc(d.hMidiIn, MIM_LONGDATA, kDesk, 0, 0);
  d.hMidiIn = hOpen;
  EXPECT_FALSE(gbMidiCaptureActive);
  EXPECT_EQ(gnStatusKind, 5);
  EXPECT_EQ(gsMidiSendError.rfind("MidiCapture_Proc midiInPrepareHeader\r\n", 0), 0u) << gsMidiSendError;
  EXPECT_EQ(gsStatusText.rfind("MidiCapture_Proc midiInPrepareHeader", 0), 0u) << gsStatusText;
}

TEST_F(MidiInput, SysExThatIsCutShortOrMalformedIsListedButNeverActedOn) {
  tyMidiControl& m = gaMidiControl[kDesk];
  m.nCtrlMethod = JIX_MIDI_METHOD_MSC;
  m.nMidiDevId = 1;
  m.nMscCommandFormat = 0x10;
  const Bytes cases[] = {
      {0xF0, 0x7F, 0x7F, 0x02, 0x10, 0x01, 0x31, 0x90, 0x3C, 0x40},  // a status byte cuts it short
      {0xF0, 0x7F, 0x7F, 0x02, 0x10, 0x01, 0x31, 0x41, 0xF7},        // a letter in the number
      {0xF0, 0xF7},
      {0xF7, 0x7F},
  };
  for (const Bytes& b : cases) {
    for (const tyMidiInMsg& e : arrive(b)) EXPECT_TRUE(e.nMsg == MIM_LONGDATA || e.nMsg == MIM_DATA);
    doMidiIn_Proc();
  }
  // A SysEx longer than the buffer fills it; the rest is dropped.
  Bytes longOne = {0xF0, 0x7F, 0x7F, 0x02, 0x10, 0x01};
  longOne.insert(longOne.end(), 300, 0x31);
  longOne.push_back(0xF7);
  const std::vector<tyMidiInMsg> v = arrive(longOne);
  ASSERT_FALSE(v.empty());
  EXPECT_EQ(gaMidiInHdr[kDesk].dwBytesRecorded, 255u);
  const tyMidiSysEx x = decodeMidiSysEx(reinterpret_cast<const std::uint8_t*>(gaMidiInHdr[kDesk].lpData), 255, 1, 0x10);
  EXPECT_FALSE(x.bMSC);
  doMidiIn_Proc();
  // After all that the port still takes a whole message.
  const std::vector<tyMidiInMsg> w = arrive({0xF0, 0x7F, 0x7F, 0x02, 0x10, 0x01, 0x31, 0xF7});
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].nMsg, MIM_LONGDATA);
  EXPECT_EQ(gaMidiInHdr[kDesk].dwBytesRecorded, 8u);
  doMidiIn_Proc();
}

TEST_F(MidiInput, TheStatusTextOfMidiControlNamesEachPortsMethod) {
  gaMidiInDevice[kDesk].bCueControl = true;
  tyMidiControl& m = gaMidiControl[kDesk];
  m.nCtrlMethod = JIX_MIDI_METHOD_MSC;
  m.nMidiDevId = 1;
  m.nMscCommandFormat = 0x10;
  m.nGoMacro = 5;
  gaMidiInDevice[1].bCueControl = true;
  gaMidiControl[1].nCtrlMethod = JIX_MIDI_METHOD_PC128;
  gaMidiControl[1].nMidiChannel = 3;
  EXPECT_EQ(getMidiInfo(),
            "MIDI Control Enabled. Cue Control Method: MIDI Show Control (MSC), Device ID: 01H, Command Format: 10H, "
            "Go Macro: 05H Cue Control Method: MIDI Program Change (1-128), Channel: 3");
}

TEST(MidiFavFile, OnlyAnExistingFavouriteOneToTwentyIsOpened) {
  jixtest::TempHome home;
  const std::string sFile = home.path() + "/Fav.jix11";
  std::ofstream(sFile) << "x";
  gaFavFiles.fill("");
  gaFavFiles[3] = sFile;
  gaFavFiles[4] = home.path() + "/Gone.jix11";
  samInit();
  gsCueFile.clear();
  for (int n : {0, 21, 2, 4}) processOpenFavFile(n);
  EXPECT_EQ(gnSamPendingCount, 0);
  EXPECT_EQ(gsCueFile, "");
  processOpenFavFile(3);
  EXPECT_EQ(gnSamPendingCount, 1);
  EXPECT_EQ(gsCueFile, sFile);
  samInit();
  gaFavFiles.fill("");
  gsCueFile.clear();
}

// An edited production is asked about before a favourite replaces it, in the
// program's own question: its Cancel keeps it, and nothing is loaded; its No
// lets the favourite load.
TEST(MidiFavFile, UnsavedChangesAreAskedAboutFirst) {
  jixtest::TempHome home;
  const std::string sFile = home.path() + "/Fav.jix11";
  std::ofstream(sFile) << "x";
  gaFavFiles.fill("");
  gaFavFiles[3] = sFile;
  LoadLanguage("ENUS", 0);
  jixtest::BoxLog boxes;
  for (const int nAnswer : {IDCANCEL, IDNO}) {
    const bool bCancelled = nAnswer == IDCANCEL;
    SCOPED_TRACE(bCancelled ? "cancelled" : "not saved");
    samInit();
    gsCueFile = home.path() + "/Edited.jix11";
    gbCuesImported = true;
    boxes.take();
    guiQueueRequesterAnswer(std::to_string(nAnswer));
    processOpenFavFile(3);
    EXPECT_FALSE(guiHasQueuedAnswer()) << "the question was asked";
    EXPECT_EQ(boxes.text(),
              "JIX 11\tCues have been imported from another cue file.\n\nDo you want to save your changes?\n");
    EXPECT_EQ(gnSamPendingCount, bCancelled ? 0 : 1);
    EXPECT_EQ(gsCueFile, bCancelled ? home.path() + "/Edited.jix11" : sFile);
  }
  gbCuesImported = false;
  samInit();
  gaFavFiles.fill("");
  gsCueFile.clear();
}

}  // namespace
