// MIDI cue control in a whole show on the WAV-file device and the virtual
// clock: bytes arrive on a MIDI input of the layer's loopback back end that
// the production's cue-control device is bound to, the input callback queues
// them, the main loop's reader carries them out, and what is heard (or no
// longer heard) is checked in the rendered file.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "GuiEnv.h"
#include "ShowFixture.h"
#include "TimecodeFeed.h"
#include "audio/VUDisplay.h"
#include "common/DisplayTexts.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/CuePlay.h"
#include "playback/GoControl.h"
#include "playback/MidiFile.h"
#include "playback/RunEnables.h"
#include "playback/StopAll.h"
#include "prodfile/CueFileLifecycle.h"

namespace {

using audiotest::tyWav;
using showtest::framesOf;
using showtest::ShowFixture;
using showtest::holds;
using showtest::active;
using showtest::tyItemSpec;
using Bytes = std::vector<std::uint8_t>;

constexpr int PLAY = JIX_CUE_STATE_PLAYING;
// Tone values whose sums a float holds exactly: what is heard names the cues.
constexpr float kV[] = {0.0f, 0.5f, 0.25f, 0.125f};

class MidiCueCtrlShow : public ShowFixture {
 protected:
  void SetUp() override {
    midiLoopbackUse({"Desk", "Keys"});
    loadArrayMidiDevs();
    initMidiControl();
    addOutput("Front", "1-2");
    for (int c = 1; c <= 3; c++) {
      const int q = addCue("Q" + std::to_string(c));
      aCue[q].sMidiCue = std::to_string(c);
      addAudioSub(q, tyItemSpec{constTone("tone" + std::to_string(c) + ".wav", framesOf(20000), kV[c])});
    }
    tyCueCtrlLogicalDev& d = addMscCueControl(0);
    d.nGoMacro = 5;
    d.nMidiChannel = 1;
    beforeLoad();
    load();
    std::string sError;
    ASSERT_TRUE(bindMidiCueControl(bindings(), &sError)) << sError;
  }
  virtual void beforeLoad() {}
  // The devices' ports as the operator binds them (the first map binds every
  // MIDI input to the first port listed).
  virtual std::vector<std::pair<std::string, std::string>> bindings() { return {{"C1", "Desk"}}; }
  void TearDown() override {
    closeMidiPorts();
    resetMidiInQueue();
    gaMidiControl.clear();
    rebuildMidiInFilter();
    grSession.nMidiInEnabled = 0;
    ShowFixture::TearDown();
  }
  // The bytes arrive on the port as from a device; once the callback has
  // queued them the main loop's reader takes them, and the show runs on.
  void send(const std::string& sPort, const Bytes& bytes) {
    const int nBefore = gnMidiInQueueCount;
    midiLoopbackInject(sPort, bytes);
    ASSERT_TRUE(midiLoopbackWaitDelivered(5000)) << "the input thread did not take the message";
    ASSERT_GT(gnMidiInQueueCount, nBefore) << "nothing was queued";
    doMidiIn_Proc();
    EXPECT_EQ(gnMidiInQueueCount, 0);
    mainThreadTurn();
  }
  // Back to the top of a silent list.
  void reset() {
    stopEverything(-1, 1, 1);
    run(300);
    GoToCue(1, 1, 0);
    mainThreadTurn();
  }
};

TEST_F(MidiCueCtrlShow, TheLoadBindsTheDeviceToItsPortWithItsMethod) {
  ASSERT_EQ(gaMidiControl.size(), gaMidiInDevice.size());
  EXPECT_EQ(gaMidiControl[0].nCtrlMethod, JIX_MIDI_METHOD_MSC);
  EXPECT_EQ(gaMidiControl[0].sPhysicalDev, "Desk");
  EXPECT_TRUE(gaMidiInDevice[0].bCueControl);
  EXPECT_NE(gaMidiInDevice[0].hMidiIn, 0u);
  EXPECT_EQ(grSession.nMidiInEnabled, 1);
  EXPECT_EQ(getMidiInfo(),
            "MIDI Control Enabled. Cue Control Method: MIDI Show Control (MSC), Device ID: 01H, Command Format: 10H, "
            "Go Macro: 05H");
}

// Each layout fires the command it names, or (the commands that only show)
// changes nothing; what is heard after it says which cues play.
TEST_F(MidiCueCtrlShow, ShowControlAndMachineControlMessagesFireTheirCommands) {
  struct Case {
    const char* sWhat;
    std::vector<int> before;  // cues playing before the message
    Bytes bytes;
    std::vector<int> after;  // cues heard after it
  };
  const Case cases[] = {
      {"MSC GO cue 2", {}, {0xF0, 0x7F, 0x01, 0x02, 0x10, 0x01, 0x32, 0xF7}, {2}},
      {"MSC GO cue 3 to all devices and formats", {}, {0xF0, 0x7F, 0x7F, 0x02, 0x7F, 0x01, 0x33, 0x00, 0x31, 0xF7}, {3}},
      {"MSC GO without a cue presses Go", {}, {0xF0, 0x7F, 0x01, 0x02, 0x10, 0x01, 0xF7}, {1}},
      {"MSC GO for another device", {}, {0xF0, 0x7F, 0x02, 0x02, 0x10, 0x01, 0x32, 0xF7}, {}},
      {"MSC GO for another format", {}, {0xF0, 0x7F, 0x01, 0x02, 0x01, 0x01, 0x32, 0xF7}, {}},
      {"MSC GO for a cue that does not exist", {}, {0xF0, 0x7F, 0x01, 0x02, 0x10, 0x01, 0x39, 0xF7}, {}},
      {"MSC FIRE of the Go macro", {}, {0xF0, 0x7F, 0x01, 0x02, 0x10, 0x07, 0x05, 0xF7}, {1}},
      {"MSC FIRE of macro 3 plays cue 3", {}, {0xF0, 0x7F, 0x01, 0x02, 0x10, 0x07, 0x03, 0xF7}, {3}},
      {"MSC STOP cue 2", {2, 3}, {0xF0, 0x7F, 0x01, 0x02, 0x10, 0x02, 0x32, 0xF7}, {3}},
      {"MSC STOP without a cue stops everything", {1, 3}, {0xF0, 0x7F, 0x01, 0x02, 0x10, 0x02, 0xF7}, {}},
      {"MSC RESUME only shows", {}, {0xF0, 0x7F, 0x01, 0x02, 0x10, 0x03, 0x32, 0xF7}, {}},
      {"MSC LOAD only shows", {}, {0xF0, 0x7F, 0x01, 0x02, 0x10, 0x05, 0x32, 0xF7}, {}},
      {"MSC SET only shows", {2}, {0xF0, 0x7F, 0x01, 0x02, 0x10, 0x06, 0x31, 0xF7}, {2}},
      {"MSC GO whose number holds a letter", {}, {0xF0, 0x7F, 0x01, 0x02, 0x10, 0x01, 0x31, 0x41, 0xF7}, {}},
      {"MMC Play presses Go", {}, {0xF0, 0x7F, 0x01, 0x06, 0x02, 0xF7}, {1}},
      {"MMC Deferred Play presses Go", {}, {0xF0, 0x7F, 0x7F, 0x06, 0x03, 0xF7}, {1}},
      {"MMC Stop stops everything", {1, 2}, {0xF0, 0x7F, 0x01, 0x06, 0x01, 0xF7}, {}},
      {"MMC Play with a byte too many", {}, {0xF0, 0x7F, 0x01, 0x06, 0x02, 0x00, 0xF7}, {}},
      {"MMC Eject only shows", {3}, {0xF0, 0x7F, 0x01, 0x06, 0x0A, 0xF7}, {3}},
  };
  std::vector<std::pair<int64_t, float>> heardAfter;
  for (const Case& c : cases) {
    reset();
    for (int q : c.before) playCueFromStart(q);
    run(200);
    for (int q : c.before) ASSERT_TRUE(active(q)) << c.sWhat;
    const int64_t f = frame();
    send("Desk", c.bytes);
    run(600);
    float v = 0.0f;
    for (int q = 1; q <= 3; q++) {
      const bool bWant = std::find(c.after.begin(), c.after.end(), q) != c.after.end();
      EXPECT_EQ(active(q), bWant) << c.sWhat << ": cue " << q;
      if (bWant) v += kV[q];
    }
    heardAfter.emplace_back(f, v);
  }
  const tyWav w = heard();
  for (size_t i = 0; i < heardAfter.size(); i++) {
    const auto [f, v] = heardAfter[i];
    EXPECT_TRUE(holds(w, f + framesOf(300), f + framesOf(600), v)) << cases[i].sWhat << ": not heard as " << v;
  }
}

TEST_F(MidiCueCtrlShow, MachineControlPausesAndResumesAllAndMovesTheGoPointer) {
  playCueFromStart(2);
  run(200);
  const Bytes pause = {0xF0, 0x7F, 0x01, 0x06, 0x09, 0xF7};
  const int64_t fPause = frame();
  send("Desk", pause);
  EXPECT_TRUE(gbGlobalPause);
  run(400);
  const int64_t fResume = frame();
  send("Desk", pause);
  EXPECT_FALSE(gbGlobalPause);
  run(400);
  EXPECT_TRUE(active(2));
  reset();
  ASSERT_EQ(gnCueToGo, 1);
  send("Desk", {0xF0, 0x7F, 0x01, 0x06, 0x04, 0xF7});  // Fast Forward: the next cue
  EXPECT_EQ(gnCueToGo, 2);
  send("Desk", {0xF0, 0x7F, 0x01, 0x06, 0x05, 0xF7});  // Rewind: the previous cue
  EXPECT_EQ(gnCueToGo, 1);
  const tyWav w = heard();
  EXPECT_TRUE(holds(w, fPause + framesOf(200), fResume, 0.0f)) << "heard while paused";
  EXPECT_TRUE(holds(w, fResume + framesOf(200), fResume + framesOf(400), kV[2])) << "not heard after resuming";
}

// A control sub-cue's enable or disable holds for the run, whatever the cue's
// saved Enabled flag: a play by MIDI cue number follows the run's flag.
TEST_F(MidiCueCtrlShow, APlayByCueNumberFollowsTheCuesEnabledForTheRun) {
  aCue[2].bEnabled = false;  // disabled as saved, enabled for the run
  aCue[2].bCueCurrentlyEnabled = true;
  aCue[3].bCueCurrentlyEnabled = false;  // enabled as saved, disabled for the run
  struct Case {
    const char* sWhat;
    Bytes bytes;
    int nCueHeard;  // 0 none
  } const cases[] = {
      {"MSC GO cue 2", {0xF0, 0x7F, 0x01, 0x02, 0x10, 0x01, 0x32, 0xF7}, 2},
      {"MSC GO cue 3", {0xF0, 0x7F, 0x01, 0x02, 0x10, 0x01, 0x33, 0xF7}, 0},
  };
  std::vector<int64_t> sentAt;
  for (const Case& c : cases) {
    reset();
    sentAt.push_back(frame());
    send("Desk", c.bytes);
    run(600);
    for (int q = 1; q <= 3; q++) EXPECT_EQ(active(q), q == c.nCueHeard) << c.sWhat << ": cue " << q;
  }
  const tyWav w = heard();
  for (size_t i = 0; i < sentAt.size(); i++) {
    const float v = cases[i].nCueHeard > 0 ? kV[cases[i].nCueHeard] : 0.0f;
    EXPECT_TRUE(holds(w, sentAt[i] + framesOf(300), sentAt[i] + framesOf(600), v))
        << cases[i].sWhat << ": not heard as " << v;
  }
}

// The main loop's play-a-MIDI-cue event plays the first cue whose MIDI cue
// number is exactly the event's number, and only when that cue is enabled
// for the run.
TEST_F(MidiCueCtrlShow, ThePlayMidiCueEventPlaysTheEnabledCueOfThatExactNumber) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  gbShowSplashReqd = false;  // the load asked for the splash, which needs the window fonts
  aCue[1].sMidiCue = "12 ";
  aCue[2].sMidiCue = "12";
  aCue[2].bEnabled = false;  // disabled as saved, enabled for the run
  aCue[3].bCueCurrentlyEnabled = false;
  struct Case {
    int nNumber;
    int nCueHeard;  // 0 none
  } const cases[] = {{12, 2}, {3, 0}, {7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nNumber);
    reset();
    tyGuiEvent ev;
    ev.kind = JIX_EVENT_PLAY_MIDI_CUE;
    ev.window = WMN;
    ev.data = c.nNumber;
    guiPostEvent(ev);
    int nKind = GUI_EVENT_NONE;
    for (int n = 0; n < 500 && nKind != JIX_EVENT_PLAY_MIDI_CUE; n++) nKind = handleOneWindowEvent(2);
    ASSERT_EQ(nKind, JIX_EVENT_PLAY_MIDI_CUE);
    run(200);
    for (int q = 1; q <= 3; q++) EXPECT_EQ(active(q), q == c.nCueHeard) << "Q" << q;
  }
}

TEST_F(MidiCueCtrlShow, AFullFrameSetsTheReceivedTimecodeAndTheStatusLine) {
  grMTCReceive.nCurrTime = -1;
  grMTCReceive.bReceiving = false;
  WMN_setStatusField("", 0, 0, 0);  // the load's own text
  send("Desk", {0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x61, 0x02, 0x03, 0x04, 0xF7});
  EXPECT_EQ(grMTCReceive.nCurrTime, 0x01020304);
  EXPECT_TRUE(grMTCReceive.bReceiving);
  EXPECT_EQ(grMTCReceive.nMTCDevCtrlPtr, 0);
  EXPECT_EQ(grMTCReceive.sMTCDevName, "Desk");
  EXPECT_NE(gsStatusText.find("MIDI IN  Desk: SysEx F0 7F 7F 01 01 61 02 03 04 F7 MTC Full Frame 01:02:03:04"),
            std::string::npos)
      << gsStatusText;
  for (int q = 1; q <= 3; q++) EXPECT_FALSE(active(q));
}

// A second device, bound to the port "Keys": notes play cues, controllers stop everything and move
// the master fader.
class MidiNoteShow : public MidiCueCtrlShow {
 protected:
  void beforeLoad() override {
    tyCueCtrlLogicalDev& d = grProd.aCueCtrlLogicalDevs[1];
    d.sLogicalDev = "C2";
    d.nDevType = JIX_DEVTYPE_MIDI_IN;
    d.nCtrlMethod = JIX_MIDI_METHOD_NOTE_ON;
    d.nMidiChannel = 2;
    d.aMidiCommand[JIX_MIDI_PLAY_CUE] = {9, -1, -1, -1};
    d.aMidiCommand[JIX_MIDI_STOP_ALL] = {11, 20, -99, -1};
    d.aMidiCommand[JIX_MIDI_MASTER_FADER] = {11, 7, -1, -1};
    aCue[3].nActivationMethod = JIX_ACT_EXT_NOTE;
  }
  std::vector<std::pair<std::string, std::string>> bindings() override { return {{"C1", "Desk"}, {"C2", "Keys"}}; }
};

TEST_F(MidiNoteShow, NotesPlayTheirCuesAndControllersActOnTheWholeShow) {
  ASSERT_EQ(gaMidiControl[1].nCtrlMethod, JIX_MIDI_METHOD_NOTE_ON);
  ASSERT_NE(gaMidiInDevice[1].hMidiIn, 0u);
  WMN_setStatusField("", 0, 0, 0);  // the load's own text
  const int64_t fNote = frame();
  send("Keys", {0x91, 0x02, 0x64});
  EXPECT_TRUE(reaches(2, PLAY, 1000));
  EXPECT_NE(gsStatusText.find("MIDI IN  Keys: NOTE ON 2  Velocity:100  Channel:2  Play Cue 2"), std::string::npos)
      << gsStatusText;
  // A note off of a cue that is no note cue changes nothing, and says nothing.
  WMN_setStatusField("", 0, 0, 0);
  send("Keys", {0x91, 0x02, 0x00});
  run(200);
  EXPECT_TRUE(active(2));
  EXPECT_EQ(gsStatusText, "");
  // A note on another channel is not taken at all.
  midiLoopbackInject("Keys", {0x90, 0x01, 0x64});
  send("Keys", {0xB1, 0x07, 0x40});  // the master fader to 64 of 127
  EXPECT_FALSE(active(1));
  EXPECT_FLOAT_EQ(grMasterFader.fMasterFaderLevel, sliderValueToLevel(5039, 1.0f));
  send("Keys", {0xB1, 0x07, 0x7F});
  EXPECT_FLOAT_EQ(grMasterFader.fMasterFaderLevel, sliderValueToLevel(10000, 1.0f));
  run(200);
  const int64_t fStop = frame();
  send("Keys", {0xB1, 0x14, 0x03});  // Stop Everything on any value of controller 20
  EXPECT_TRUE(runUntil([] { return !active(2); }, 2000));
  run(400);
  // The note off of an external-note cue stops it.
  send("Keys", {0x91, 0x03, 0x64});
  ASSERT_TRUE(reaches(3, PLAY, 1000));
  send("Keys", {0x81, 0x03, 0x00});
  EXPECT_TRUE(runUntil([] { return !active(3); }, 2000));
  const tyWav w = heard();
  EXPECT_TRUE(holds(w, fNote + framesOf(200), fNote + framesOf(400), kV[2])) << "the note did not play cue 2";
  EXPECT_TRUE(holds(w, fStop + framesOf(300), fStop + framesOf(400), 0.0f)) << "heard after Stop Everything";
}

// Cue-related actions from controllers whose value is the cue number, on a
// port with the Custom method; cue 1 is exclusive.
class MidiActionShow : public MidiCueCtrlShow {
 protected:
  void beforeLoad() override {
    tyCueCtrlLogicalDev& d = grProd.aCueCtrlLogicalDevs[1];
    d.sLogicalDev = "C2";
    d.nDevType = JIX_DEVTYPE_MIDI_IN;
    d.nCtrlMethod = JIX_MIDI_METHOD_CUSTOM;
    d.nMidiChannel = 2;
    d.aMidiCommand[JIX_MIDI_PLAY_CUE] = {9, -1, -1, -1};
    d.aMidiCommand[JIX_MIDI_PAUSE_RESUME_CUE] = {11, 21, -1, -1};
    d.aMidiCommand[JIX_MIDI_FADE_OUT_CUE] = {11, 23, -1, -1};
    d.aMidiCommand[JIX_MIDI_STOP_CUE] = {11, 24, -1, -1};
    aCue[1].bExclusive = true;
  }
  std::vector<std::pair<std::string, std::string>> bindings() override { return {{"C1", "Desk"}, {"C2", "Keys"}}; }
};

TEST_F(MidiActionShow, AnExclusiveCueRefusesOtherCuesUntilItStops) {
  send("Keys", {0x91, 0x01, 0x64});
  ASSERT_TRUE(reaches(1, PLAY, 1000));
  WMN_setStatusField("", 0, 0, 0);
  send("Keys", {0x91, 0x02, 0x64});
  run(200);
  EXPECT_FALSE(active(2));
  EXPECT_EQ(gsStatusText, "MIDI command cannot be processed because exclusive cue Q1 is currently playing");
  EXPECT_EQ(gnStatusKind, 5);
  send("Keys", {0xB1, 24, 1});  // stop cue 1
  ASSERT_TRUE(runUntil([] { return !active(1); }, 2000));
  send("Keys", {0x91, 0x02, 0x64});
  EXPECT_TRUE(reaches(2, PLAY, 1000));
}

TEST_F(MidiActionShow, ACueIsPausedResumedAndFadedOutByItsNumber) {
  send("Keys", {0x91, 0x02, 0x64});
  ASSERT_TRUE(reaches(2, PLAY, 1000));
  run(200);
  const int64_t fPause = frame();
  send("Keys", {0xB1, 21, 2});
  run(100);
  EXPECT_EQ(aCue[2].nCueState, JIX_CUE_STATE_PAUSED);
  run(300);
  const int64_t fResume = frame();
  send("Keys", {0xB1, 21, 2});
  run(100);
  EXPECT_EQ(aCue[2].nCueState, PLAY);
  run(300);
  send("Keys", {0xB1, 23, 9});  // no cue 9: nothing
  run(100);
  EXPECT_EQ(aCue[2].nCueState, PLAY);
  send("Keys", {0xB1, 23, 2});
  EXPECT_TRUE(runUntil([] { return !active(2); }, 5000));
  const tyWav w = heard();
  EXPECT_TRUE(holds(w, fPause + framesOf(200), fResume, 0.0f)) << "heard while paused";
  EXPECT_TRUE(holds(w, fResume + framesOf(200), fResume + framesOf(400), kV[2])) << "not heard after resuming";
}

// ---- Received timecode and the main loop at rest. The turns serve the
// timecode as the event loop's do; Q3 starts at 00:00:20:00 of the received
// timecode in the shows that have a timecode cue.

// What becomes of the received timecode once it ran.
enum class tyTimecodeThen { StandsStill, GoesBackAndStandsStill, AnotherProductionLoads };

struct tyTimecodeRestCase {
  const char* sName;
  bool bTimecodeCue;
  tyTimecodeThen then;
};

void PrintTo(const tyTimecodeRestCase& c, std::ostream* os) { *os << c.sName; }

constexpr int kTimecodeCueMs = 20000;
constexpr int kRate25 = 0x20;  // the hours byte's rate bits for 25 fps

class ReceivedTimecodeAtRest : public MidiCueCtrlShow, public ::testing::WithParamInterface<tyTimecodeRestCase> {
 protected:
  void SetUp() override {
    showtest::mtcResetChase();
    clearArrayCueForMTC();
    serveTimecodeInTheTurn(true);
    MidiCueCtrlShow::SetUp();
  }
  void TearDown() override {
    MidiCueCtrlShow::TearDown();
    showtest::mtcResetChase();
  }
  void beforeLoad() override {
    if (!bTimecodeCue_) return;
    aCue[3].nActivationMethod = JIX_ACT_MTC;
    aCue[3].nMTCStartTime = showtest::mtcTime(kTimecodeCueMs);
  }
  // A full frame as a timecode source sends it when it locates.
  void fullFrame(int64_t nMs) {
    const int t = showtest::mtcTime(nMs);
    send("Desk", {0xF0, 0x7F, 0x7F, 0x01, 0x01, static_cast<std::uint8_t>(kRate25 | (t >> 24)),
                  static_cast<std::uint8_t>(t >> 16 & 0x3F), static_cast<std::uint8_t>(t >> 8 & 0x3F),
                  static_cast<std::uint8_t>(t & 0x1F), 0xF7});
  }
  // The eight quarter frames of one time, as a running source sends them;
  // they are not queued: the input assembles the time itself.
  void quarterFrames(int64_t nMs) {
    const int t = showtest::mtcTime(nMs);
    Bytes bytes;
    for (int i = 0; i < 8; i++) {
      const int nNibble = i < 7 ? (t >> (4 * i)) & 0x0F : ((t >> 28) & 1) | (kRate25 >> 4);
      bytes.push_back(0xF1);
      bytes.push_back(static_cast<std::uint8_t>(i << 4 | nNibble));
    }
    midiLoopbackInject("Desk", bytes);
    // The input thread wakes the main loop after it stores the time, when
    // the chase waits for it: the show goes on only when it is done with
    // them all, or a wake for this time could land seconds later on the
    // virtual clock, as a turn the loop never made at rest.
    ASSERT_TRUE(midiLoopbackWaitDelivered(5000))
        << "the input thread did not take the quarter frames of " << nMs << " ms";
    ASSERT_EQ(grMTCReceive.nCurrTime, t) << "the input did not assemble " << nMs << " ms";
  }
  // Timecode from nFromMs on for nForMs, a set of quarter frames each step.
  void timecodeRuns(int64_t nFromMs, int nForMs) {
    for (int64_t t = nFromMs; t < nFromMs + nForMs && !HasFatalFailure(); t += showtest::kStepMs) {
      quarterFrames(t);
      step();
    }
  }
  int64_t turnsIn(int nMs) {
    const int64_t t0 = turnsRun();
    run(nMs);
    return turnsRun() - t0;
  }
  bool bTimecodeCue_ = true;
};

class TimecodeThenRest : public ReceivedTimecodeAtRest {
 protected:
  void SetUp() override {
    bTimecodeCue_ = GetParam().bTimecodeCue;
    ReceivedTimecodeAtRest::SetUp();
  }
};

// Timecode received and then gone, whether it stands still (and is shown
// and watched until its standstill is declared), also behind the chase
// point after going back without a full frame, or the next production,
// without timecode cues, closed its input: the main loop is left resting as
// before it came, about once a second in ten seconds, not every turn.
TEST_P(TimecodeThenRest, TheMainLoopRestsAgain) {
  const tyTimecodeRestCase& c = GetParam();
  ASSERT_EQ(nLastCueForMTC >= 0, c.bTimecodeCue);
  fullFrame(10000);
  timecodeRuns(10000, 600);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(gbMTCReceiveRunning) << "the received timecode runs";
  if (c.then == tyTimecodeThen::AnotherProductionLoads) {
    aCue[3].nActivationMethod = 0;
    load();
    ASSERT_EQ(nLastCueForMTC, -1);
    run(1000);
  } else {
    if (c.then == tyTimecodeThen::GoesBackAndStandsStill) timecodeRuns(5000, 200);
    ASSERT_FALSE(HasFatalFailure());
    run(3000 + 1000);  // past the standstill's three seconds
  }
  EXPECT_FALSE(gbMTCReceiveRunning) << "the received timecode is no longer shown";
  EXPECT_LE(turnsIn(10000), 12) << "turns in 10 s at rest";
}

INSTANTIATE_TEST_SUITE_P(Timecode, TimecodeThenRest,
                         ::testing::Values(tyTimecodeRestCase{"StandsStillInAShowWithoutTimecodeCues", false,
                                                              tyTimecodeThen::StandsStill},
                                           tyTimecodeRestCase{"StandsStillInATimecodeShow", true, tyTimecodeThen::StandsStill},
                                           tyTimecodeRestCase{"GoesBackAndStandsStillInATimecodeShow", true,
                                                              tyTimecodeThen::GoesBackAndStandsStill},
                                           tyTimecodeRestCase{"ThenAProductionWithoutTimecode", true,
                                                              tyTimecodeThen::AnotherProductionLoads}),
                         [](const auto& info) { return std::string(info.param.sName); });

// While the main loop rests after the timecode stopped, timecode that moves
// again wakes it with its first assembled time: the cue at that time starts
// on the next step, and the loop turns again while the timecode runs.
TEST_F(ReceivedTimecodeAtRest, TimecodeMovingAgainWakesTheRestingLoopAtOnce) {
  fullFrame(10000);
  timecodeRuns(10000, 400);
  run(4000);
  ASSERT_FALSE(gbMTCReceiveRunning);
  ASSERT_LE(turnsIn(3000), 5) << "resting";
  ASSERT_FALSE(active(3));
  quarterFrames(kTimecodeCueMs);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(reaches(3, PLAY, 2 * showtest::kStepMs)) << "Q3 within a step of its time";
  EXPECT_TRUE(gbMTCReceiveRunning);
  EXPECT_FALSE(grMTCReceive.bStopped);
}

}  // namespace

namespace {

// A cue in list order played by its number takes the Go pointer past it;
// of two cues with one number the first enabled for the run plays, and a
// stop goes to the first whether enabled or not; Go with the pointer past
// the list's end starts nothing.
TEST_F(MidiActionShow, APlayByNumberMovesTheGoPointerOnAndAStopTakesTheFirstCue) {
  EXPECT_EQ(gnCueToGo, 1);
  processMidiPlayCueCmd(0, "2");
  mainThreadTurn();
  ASSERT_TRUE(reaches(2, PLAY, 1000));
  EXPECT_EQ(gnCueToGo, 3);
  aCue[3].sMidiCue = "2";
  aCue[2].bCueCurrentlyEnabled = false;
  processMidiStopCueCmd("2");
  EXPECT_TRUE(runUntil([] { return !active(2); }, 2000));
  processMidiPlayCueCmd(0, "2");
  mainThreadTurn();
  EXPECT_TRUE(reaches(3, PLAY, 1000));
  EXPECT_FALSE(active(2));
  stopEverything(-1, 1, 1);
  run(300);
  gnCueToGo = gnCueEnd;
  processMidiPlayCueCmd(0, "");
  mainThreadTurn();
  run(200);
  EXPECT_FALSE(active(1));
  EXPECT_FALSE(active(2));
  EXPECT_FALSE(active(3));
}

// A cue outside the list order that toggles by external activation: a play
// by its number while it plays fades it out, the next plays it again, and
// the Go pointer stays where it was.
TEST_F(MidiActionShow, AnExternalToggleCueFadesOutAndPlaysAgainByItsNumber) {
  aCue[3].bNonLinearCue = true;
  aCue[3].bExtAct = true;
  aCue[3].nActivationMethod = aCue[3].nActivationMethodReqd = JIX_ACT_EXT_TOGGLE;
  const int nGo = gnCueToGo;
  processMidiPlayCueCmd(0, "3");
  mainThreadTurn();
  ASSERT_TRUE(reaches(3, PLAY, 1000));
  EXPECT_EQ(gnCueToGo, nGo);
  processMidiPlayCueCmd(0, "3");
  mainThreadTurn();
  EXPECT_TRUE(runUntil([] { return !active(3); }, 5000));
  processMidiPlayCueCmd(0, "3");
  mainThreadTurn();
  EXPECT_TRUE(reaches(3, PLAY, 1000));
}

}  // namespace
