// The control-surface protocol: the value scaling, what each incoming
// control change does per model, configuration and fader assignment, the
// feedback sent back, the surface reset, the select lights and the fader
// assignment; on the MIDI layer's loopback back end. In a whole show, a
// surface on a loopback input moves an output fader and the output is heard
// at the new level.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "SurfaceInput.h"
#include "GuiEnv.h"
#include "ShowFixture.h"
#include "audio/VUDisplay.h"
#include "control/CtrlSurface.h"
#include "control/MIDI.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/midi/Midi.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"

namespace {

using Msg = std::vector<std::uint8_t>;

// Control changes on channel 1 as bytes.
Msg cc(int c, int v) { return {0xB0, static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(v)}; }

// What went out to the surface since the last call, as control changes.
std::vector<Msg> takeSends() {
  std::vector<Msg> a;
  for (const MidiLoopbackSend& s : midiLoopbackSends())
    if (s.sPort == "Surface Out") a.push_back(s.bytes);
  midiLoopbackClearSends();
  return a;
}

// The main thread's turns: the surface's actions reach the faders strips;
// the events for the main window are collected.
std::vector<int> pump() {
  std::vector<int> aMainEvents;
  tyGuiEvent ev;
  while (guiWaitEvent(0, ev)) {
    if (ev.window == WCN) WCN_EventHandler(ev);
    if (ev.window == WMN && ev.kind >= GUI_EVENT_CUSTOM_BASE) aMainEvents.push_back(ev.kind);
  }
  return aMainEvents;
}

// The surface's settings for a model and configuration on the loopback
// ports; its output port is looked up by name when first needed.
void setSurface(int nController, int nConfig) {
  grCtrlSetup = grCtrlSetupDef;
  grCtrlSetup.nController = nController;
  grCtrlSetup.nCtrlConfig = nConfig;
  grCtrlSetup.sCtrlMidiIn = "Surface In";
  grCtrlSetup.sCtrlMidiOut = "Surface Out";
  grCtrlSetup.bCtrlActive = true;
  grCtrlSetup.nCtrlMidiInPort = getMidiInPortNo("Surface In", false);
  grCtrlSetup.nCtrlMidiOutPort = -1;
}

class CtrlSurface : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    LoadLanguage("ENUS", 0);
    pump();
    closeMidiPorts();
    midiLoopbackUse({"Surface In", "Surface Out"});
    loadArrayMidiDevs();
    midiLoopbackClearSends();
    grProd = tyProd{};
    grGeneralOptions.nFaderAssignments = JIX_FADERS_OUT_1_7_M;
    use(JIX_CTRL_BCF2000, JIX_CTRLCONF_BCF2000_PRESET_A, 3, 3);
  }
  void TearDown() override {
    closeMidiPorts();
    grCtrlSetup = grCtrlSetupDef;
    grProd = tyProd{};
    grGeneralOptions.nFaderAssignments = JIX_FADERS_OUT_1_7_M;
    WCN_initControllers();
    pump();
  }
  // A surface of the model and configuration on the loopback ports, with
  // that many live inputs and outputs in the production's faders.
  static void use(int nController, int nConfig, int nInputs, int nOutputs) {
    setSurface(nController, nConfig);
    grCtrlSetup.bCtrlIncludeGoEtc = true;
    for (auto& d : grProd.aLiveInputLogicalDevs) d.sLogicalDev.clear();
    for (auto& d : grProd.aAudioLogicalDevs) d.sLogicalDev.clear();
    for (int i = 0; i < nInputs; i++) grProd.aLiveInputLogicalDevs[i].sLogicalDev = "In" + std::to_string(i + 1);
    for (int i = 0; i < nOutputs; i++) grProd.aAudioLogicalDevs[i].sLogicalDev = "Out" + std::to_string(i + 1);
    WCN_initControllers();
    resetController();
    midiLoopbackClearSends();
  }
  static int slider(int nKind, int nNo) {
    for (int n = 1; n <= grWCN.nCtrlCount; n++)
      if (gaFaderCtrl[n].nCtrlType == nKind && gaFaderCtrl[n].nCtrlNo == nNo) return gaFaderCtrl[n].nSliderValue;
    return -1;
  }
  static bool muted(int nStrip) { return gaFaderCtrl[nStrip].bMute; }
};

TEST(CtrlSurfaceValues, SliderAndMidiValuesScaleBothWays) {
  const std::pair<int, int> toMidi[] = {{0, 0}, {5000, 64}, {10000, 127}, {-1, 0}, {10001, 0}, {39, 0}, {40, 1}};
  for (auto [v, m] : toMidi) EXPECT_EQ(sliderValueToMidiValue(v), m) << v;
  const std::pair<int, int> toSlider[] = {{0, 0}, {64, 5039}, {127, 10000}, {1, 79}, {128, 0}, {-1, 0}};
  for (auto [m, v] : toSlider) EXPECT_EQ(midiValueToSliderValue(m), v) << m;
}

TEST_F(CtrlSurface, ResetPutsEveryControlOfTheModelToItsStart) {
  for (auto [nController, nConfig, nLast] : {std::tuple{JIX_CTRL_BCF2000, 1, 94}, std::tuple{JIX_CTRL_BCR2000, 2, 110}}) {
    use(nController, nConfig, 0, 0);
    resetController();
    const std::vector<Msg> a = takeSends();
    ASSERT_EQ(static_cast<int>(a.size()), nLast);
    for (int c = 1; c <= nLast; c++) EXPECT_EQ(a[c - 1], cc(c, c <= 8 ? 64 : 0)) << c;
  }
  use(JIX_CTRL_MM2, 0, 0, 0);
  resetController();
  EXPECT_TRUE(takeSends().empty());
  // Without its output port the surface gets nothing.
  use(JIX_CTRL_BCF2000, 1, 0, 0);
  grCtrlSetup.sCtrlMidiOut = "Gone";
  grCtrlSetup.nCtrlMidiOutPort = -1;
  resetController();
  EXPECT_TRUE(takeSends().empty());
}

TEST_F(CtrlSurface, IncomingControlChangesMoveFadersSelectAndMute) {
  struct Case {
    int nController, nConfig, nAssignment;
    int c, v;
    int nKind, nNo, nSlider;  // the fader that moves to nSlider (kind 0: none)
  };
  const Case cases[] = {
      {1, 1, JIX_FADERS_OUT_1_7_M, 83, 127, JIX_CTRL_OUTPUT, 3, 10000},
      {1, 1, JIX_FADERS_OUT_1_7_M, 88, 64, JIX_CTRL_MASTER, 1, 5039},
      {1, 1, JIX_FADERS_IN_1_8, 83, 127, JIX_CTRL_LIVE_INPUT, 3, 10000},
      {1, 1, JIX_FADERS_OUT_1_7_M, 97, 127, JIX_CTRL_LIVE_INPUT, 1, 10000},
      {2, 2, JIX_FADERS_IN_1_8, 83, 127, JIX_CTRL_OUTPUT, 3, 10000},  // no assignment on the BCR2000
      {2, 3, JIX_FADERS_OUT_1_7_M, 89, 127, JIX_CTRL_LIVE_INPUT, 9, 10000},
      {2, 2, JIX_FADERS_OUT_1_7_M, 96, 127, JIX_CTRL_LIVE_INPUT, 16, 10000},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.nConfig) + " c" + std::to_string(k.c));
    use(k.nController, k.nConfig, 16, 7);
    grGeneralOptions.nFaderAssignments = k.nAssignment;
    processMidiControllerMsg(11, 1, k.c, k.v);
    EXPECT_EQ(slider(k.nKind, k.nNo), 0);  // handed to the main thread, not done here
    EXPECT_TRUE(pump().empty());
    EXPECT_EQ(slider(k.nKind, k.nNo), k.nSlider);
    EXPECT_TRUE(takeSends().empty());  // a move from the surface is not echoed
  }
}

TEST_F(CtrlSurface, SelectAndMuteButtonsActOnLiveInputsThatExist) {
  use(JIX_CTRL_BCF2000, 1, 3, 2);
  processMidiControllerMsg(11, 1, 67, 127);  // select input 3
  pump();
  EXPECT_EQ(grWCN.nSelectedCtrl, 3);
  // The other select lights go off, input 3's comes on.
  EXPECT_EQ(takeSends(), (std::vector<Msg>{cc(65, 0), cc(66, 0), cc(68, 0), cc(69, 0), cc(70, 0), cc(71, 0),
                                            cc(72, 0), cc(67, 127)}));
  processMidiControllerMsg(11, 1, 74, 127);  // mute input 2
  pump();
  EXPECT_TRUE(muted(2));
  EXPECT_EQ(takeSends(), (std::vector<Msg>{cc(74, 127)}));
  processMidiControllerMsg(11, 1, 74, 127);
  pump();
  EXPECT_FALSE(muted(2));
  EXPECT_EQ(takeSends(), (std::vector<Msg>{cc(74, 0)}));
  // Inputs beyond the three there are: nothing.
  processMidiControllerMsg(11, 1, 77, 127);
  processMidiControllerMsg(11, 1, 69, 127);
  pump();
  EXPECT_EQ(grWCN.nSelectedCtrl, 3);
  for (int n = 1; n <= grWCN.nCtrlCount; n++) EXPECT_FALSE(muted(n)) << n;
  EXPECT_TRUE(takeSends().empty());
}

TEST_F(CtrlSurface, PresetBSelectsSixteenInputsAndSendsTheirLevelsToTheRightEncoders) {
  use(JIX_CTRL_BCR2000, JIX_CTRLCONF_BCR2000_PRESET_B, 16, 2);
  processMidiControllerMsg(11, 1, 70, 127);
  pump();
  EXPECT_EQ(grWCN.nSelectedCtrl, 14);
  std::vector<Msg> a = takeSends();
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a.back(), cc(70, 127));
  processMidiControllerMsg(11, 1, 75, 127);
  pump();
  EXPECT_EQ(grWCN.nSelectedCtrl, 3);
  a = takeSends();
  ASSERT_EQ(a.size(), 16u);  // fifteen lights off, the chosen one on
  EXPECT_EQ(a.back(), cc(75, 127));
  EXPECT_TRUE(sendControllerMsg(JIX_CTRL_LIVE_INPUT, 1, 12, 100));
  EXPECT_TRUE(sendControllerMsg(JIX_CTRL_LIVE_INPUT, 1, 4, 50));
  EXPECT_FALSE(sendControllerMsg(JIX_CTRL_MUTE, 0, 4, 127));  // no mute lights on preset B
  EXPECT_EQ(takeSends(), (std::vector<Msg>{cc(92, 100), cc(100, 50)}));
}

TEST_F(CtrlSurface, FeedbackGoesToTheControllerOfEachControl) {
  struct Case {
    int nController, nConfig, nAssignment;
    int nKind, bFader, n, v;
    int c;  // 0: nothing is sent
  };
  const Case cases[] = {
      {1, 1, JIX_FADERS_OUT_1_7_M, JIX_CTRL_OUTPUT, 1, 7, 90, 87},
      {1, 1, JIX_FADERS_OUT_1_7_M, JIX_CTRL_OUTPUT, 1, 8, 90, 0},
      {1, 1, JIX_FADERS_OUT_1_7_M, JIX_CTRL_OUTPUT, 0, 1, 90, 0},  // a fader only as a fader
      {1, 1, JIX_FADERS_OUT_1_7_M, JIX_CTRL_LIVE_INPUT, 1, 1, 90, 0},
      {1, 1, JIX_FADERS_IN_1_8, JIX_CTRL_LIVE_INPUT, 1, 8, 90, 88},
      {1, 1, JIX_FADERS_IN_1_8, JIX_CTRL_MASTER, 1, 1, 90, 0},
      {1, 1, JIX_FADERS_OUT_1_7_M, JIX_CTRL_MASTER, 1, 1, 90, 88},
      {1, 1, JIX_FADERS_OUT_1_7_M, JIX_CTRL_SELECT, 0, 8, 127, 72},
      {1, 1, JIX_FADERS_OUT_1_7_M, JIX_CTRL_EQ_KNOB, 0, 7, 10, 7},
      {1, 1, JIX_FADERS_OUT_1_7_M, JIX_CTRL_EQ_KNOB, 0, 8, 10, 0},
      {1, 1, JIX_FADERS_OUT_1_7_M, JIX_CTRL_MUTE, 0, 1, 127, 73},
      {1, 1, JIX_FADERS_OUT_1_7_M, JIX_CTRL_OUTPUT, 1, 1, 128, 0},  // out of range
      {2, 2, JIX_FADERS_IN_1_8, JIX_CTRL_OUTPUT, 1, 3, 5, 83},
      {2, 2, JIX_FADERS_OUT_1_7_M, JIX_CTRL_LIVE_INPUT, 1, 16, 5, 96},
      {2, 2, JIX_FADERS_OUT_1_7_M, JIX_CTRL_LIVE_INPUT, 1, 17, 5, 0},
      {2, 3, JIX_FADERS_OUT_1_7_M, JIX_CTRL_SELECT, 0, 9, 127, 65},
      {3, 0, JIX_FADERS_OUT_1_7_M, JIX_CTRL_OUTPUT, 1, 1, 5, 0},  // the MotorMix2: nothing
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.nKind) + "/" + std::to_string(k.n));
    use(k.nController, k.nConfig, 0, 0);
    resetController();
    takeSends();
    grGeneralOptions.nFaderAssignments = k.nAssignment;
    EXPECT_EQ(sendControllerMsg(k.nKind, k.bFader, k.n, k.v), k.c != 0);
    EXPECT_EQ(takeSends(), k.c ? std::vector<Msg>{cc(k.c, k.v)} : std::vector<Msg>{});
  }
}

TEST_F(CtrlSurface, TheAssignmentButtonSwitchesToInputsAndTheSurfaceGetsTheirLevels) {
  use(JIX_CTRL_BCF2000, 1, 3, 2);
  WCN_setFader(JIX_CTRL_LIVE_INPUT, 1, 10000, false);
  WCN_setFader(JIX_CTRL_LIVE_INPUT, 2, 5000, false);
  processMidiControllerMsg(11, 1, 89, 127);
  EXPECT_EQ(grGeneralOptions.nFaderAssignments, JIX_FADERS_IN_1_8);
  EXPECT_EQ(pump(), (std::vector<int>{JIX_EVENT_FADER_ASSIGNMENTS}));
  EXPECT_TRUE(takeSends().empty());
  // What the main window does with the event.
  setFaderAssignments();
  EXPECT_EQ(takeSends(), (std::vector<Msg>{cc(89, 127), cc(90, 0), cc(81, 127), cc(82, 64), cc(83, 0), cc(84, 0),
                                            cc(85, 0), cc(86, 0), cc(87, 0), cc(88, 0)}));
  processMidiControllerMsg(11, 1, 90, 127);
  EXPECT_EQ(grGeneralOptions.nFaderAssignments, JIX_FADERS_OUT_1_7_M);
  EXPECT_EQ(pump(), (std::vector<int>{JIX_EVENT_FADER_ASSIGNMENTS}));
}

TEST_F(CtrlSurface, SideButtonsPostTheirEventsAndTurnTheirLightOffOnlyWhenIncluded) {
  const std::pair<int, int> buttons[] = {{105, JIX_EVENT_PREV_CUE}, {106, JIX_EVENT_NEXT_CUE},
                                         {107, JIX_EVENT_STOP_EVERYTHING}, {108, JIX_EVENT_GO},
                                         {91, JIX_EVENT_STOP_EVERYTHING}, {92, JIX_EVENT_GO}};
  for (auto [c, nEvent] : buttons) {
    SCOPED_TRACE(c);
    use(JIX_CTRL_BCF2000, 1, 0, 0);
    processMidiControllerMsg(11, 1, c, 127);
    EXPECT_EQ(pump(), (std::vector<int>{nEvent}));
    EXPECT_EQ(takeSends(), (std::vector<Msg>{cc(c, 0)}));
    grCtrlSetup.bCtrlIncludeGoEtc = false;
    processMidiControllerMsg(11, 1, c, 127);
    EXPECT_TRUE(pump().empty());
    EXPECT_TRUE(takeSends().empty());
  }
  // On the BCR2000, 91 and 92 are encoders of live inputs 11 and 12.
  use(JIX_CTRL_BCR2000, 2, 12, 0);
  processMidiControllerMsg(11, 1, 92, 127);
  EXPECT_TRUE(pump().empty());
  EXPECT_EQ(slider(JIX_CTRL_LIVE_INPUT, 12), 10000);
}

TEST_F(CtrlSurface, OtherChannelsTypesAndControllersAreIgnored) {
  const std::tuple<int, int, int> messages[] = {{11, 2, 83}, {9, 1, 83}, {11, 1, 40}, {11, 1, 120}, {11, 1, 93}};
  for (auto [nType, nChannel, c] : messages) {
    processMidiControllerMsg(nType, nChannel, c, 127);
    EXPECT_TRUE(pump().empty());
  }
  for (int n = 1; n <= grWCN.nCtrlCount; n++) EXPECT_EQ(gaFaderCtrl[n].nSliderValue, 0) << n;
  EXPECT_TRUE(takeSends().empty());
  // No model or configuration in force: nothing either.
  grCtrlSetup.nCtrlConfig = 0;
  processMidiControllerMsg(11, 1, 83, 127);
  EXPECT_TRUE(pump().empty());
  EXPECT_EQ(slider(JIX_CTRL_OUTPUT, 3), 0);
}

// The surface's ports are known by name: when the devices are listed again
// with the surface unplugged, the numbers it had name other devices, which
// get neither its feedback nor its handling; plugged in again at another
// place, it is found there.
TEST_F(CtrlSurface, AfterTheDevicesAreListedAgainTheSurfaceIsFoundByItsPortNames) {
  closeMidiPorts();
  openMidiPorts();
  ASSERT_EQ(grCtrlSetup.nCtrlMidiInPort, getMidiInPortNo("Surface In", false));
  ASSERT_EQ(grCtrlSetup.nCtrlMidiOutPort, getMidiOutPortNo("Surface Out", false));
  closeMidiPorts();
  midiLoopbackUse({"Keys", "Lights"});
  loadArrayMidiDevs();
  openMidiPorts();
  midiLoopbackClearSends();
  EXPECT_EQ(grCtrlSetup.nCtrlMidiInPort, -1) << "the keyboard's messages are not the surface's";
  EXPECT_FALSE(sendControllerMsg(JIX_CTRL_OUTPUT, 1, 1, 100));
  EXPECT_TRUE(midiLoopbackSends().empty()) << "nothing goes to another device";
  closeMidiPorts();
  midiLoopbackUse({"Keys", "Surface In", "Surface Out"});
  loadArrayMidiDevs();
  openMidiPorts();
  midiLoopbackClearSends();
  EXPECT_EQ(grCtrlSetup.nCtrlMidiInPort, 1);
  EXPECT_EQ(grCtrlSetup.nCtrlMidiOutPort, 2);
  EXPECT_TRUE(sendControllerMsg(JIX_CTRL_OUTPUT, 1, 1, 100));
  EXPECT_EQ(takeSends(), std::vector<Msg>{cc(81, 100)});
  closeMidiPorts();
  midiLoopbackUse({"Surface In", "Surface Out"});
  loadArrayMidiDevs();
}

// ---- In a whole show: the surface's bytes arrive on a loopback input.

class CtrlSurfaceShow : public showtest::ShowFixture {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    pump();
    closeMidiPorts();
    midiLoopbackUse({"Surface In", "Surface Out"});
    loadArrayMidiDevs();
    addOutput("Front", "1-2");
    addAudioSub(addCue("Q1"), {constTone("q1.wav", showtest::framesOf(20000), 0.5f)});
    load();
    setSurface(JIX_CTRL_BCF2000, JIX_CTRLCONF_BCF2000_PRESET_A);
    ASSERT_EQ(midiInOpen(&hIn_, static_cast<unsigned>(grCtrlSetup.nCtrlMidiInPort),
                         reinterpret_cast<std::uintptr_t>(&surfaceInput), 0, CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    ASSERT_EQ(midiInStart(hIn_), MMSYSERR_NOERROR);
    midiLoopbackClearSends();
  }
  void TearDown() override {
    midiInClose(hIn_);
    closeMidiPorts();
    grCtrlSetup = grCtrlSetupDef;
    WCN_initControllers();
    grMasterFader.bFadersMasterActive = false;
    ShowFixture::TearDown();
  }
  // Waits (generous deadline) for the surface's action to reach the strips.
  bool waitForSlider(int nKind, int nNo, int nValue) {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < tEnd) {
      pump();
      for (int n = 1; n <= grWCN.nCtrlCount; n++)
        if (gaFaderCtrl[n].nCtrlType == nKind && gaFaderCtrl[n].nCtrlNo == nNo && gaFaderCtrl[n].nSliderValue == nValue)
          return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  HMIDIIN hIn_ = 0;
};

TEST_F(CtrlSurfaceShow, TheSurfacesFaderSetsTheOutputLevelThatIsHeardAndItsStartIsSentBack) {
  // The faders window takes the devices over: the surface hears every level.
  WCN_initControllers();
  WCN_primeControllers();
  std::vector<Msg> a = takeSends();
  ASSERT_EQ(a.size(), 96u);  // the reset's 94, then output 1 and the master
  EXPECT_EQ(a[94], cc(81, 127));
  EXPECT_EQ(a[95], cc(88, 127));
  go();
  ASSERT_TRUE(reaches(1, JIX_CUE_STATE_PLAYING, 1000));
  run(200);
  // Fader 1 (output 1, Front) half way down the fader law.
  midiLoopbackInject("Surface In", cc(81, 64));
  ASSERT_TRUE(waitForSlider(JIX_CTRL_OUTPUT, 1, 5039));
  const float fGain = sliderValueToLevel(5039, 1.0f);
  ASSERT_GT(fGain, 0.0f);
  ASSERT_LT(fGain, 1.0f);
  const int64_t f = frame();
  run(500);
  EXPECT_TRUE(takeSends().empty());  // the surface's own move is not echoed
  // Down to the bottom: silence.
  midiLoopbackInject("Surface In", cc(81, 0));
  ASSERT_TRUE(waitForSlider(JIX_CTRL_OUTPUT, 1, 0));
  const int64_t f2 = frame();
  run(300);
  const audiotest::tyWav w = heard();  // once: it closes the output
  EXPECT_NEAR(w.at(f - showtest::framesOf(100), 0), 0.5f, 1e-3f);
  EXPECT_NEAR(w.at(f + showtest::framesOf(300), 0), 0.5f * fGain, 1e-3f);
  EXPECT_EQ(w.at(f2 + showtest::framesOf(200), 0), 0.0f);
}

// The surface's Go and Stop buttons act through the main window's event
// loop: Go plays the cue to go (heard), Stop stops everything.
TEST_F(CtrlSurfaceShow, TheGoAndStopButtonsActThroughTheMainLoop) {
  grCtrlSetup.bCtrlIncludeGoEtc = true;
  gbShowSplashReqd = false;  // the load asked for the splash, which needs the window fonts
  auto loopUntil = [this](const std::function<bool()>& done) {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < tEnd) {
      handleOneWindowEvent(2);
      step();
    }
    return done();
  };
  midiLoopbackInject("Surface In", cc(108, 127));
  ASSERT_TRUE(loopUntil([] { return aCue[1].nCueState == JIX_CUE_STATE_PLAYING; }));
  const int64_t fGo = frame();
  run(300);
  midiLoopbackInject("Surface In", cc(107, 127));
  ASSERT_TRUE(loopUntil([] { return aCue[1].nCueState < JIX_CUE_STATE_FIRST_ACTIVE ||
                                    aCue[1].nCueState > JIX_CUE_STATE_LAST_ACTIVE; }));
  const int64_t fStop = frame();
  run(300);
  const audiotest::tyWav w = heard();
  EXPECT_NEAR(w.at(fGo + showtest::framesOf(200), 0), 0.5f, 1e-3f);
  EXPECT_EQ(w.at(fStop + showtest::framesOf(200), 0), 0.0f);
}

}  // namespace

namespace {

// A select button pressed off turns every select light off, its own too;
// with the surface's output port gone its moves are still carried out and
// nothing is sent.
TEST_F(CtrlSurface, ASelectPressedOffDarkensEveryLightAndAMissingOutPortStillMovesFaders) {
  use(JIX_CTRL_BCR2000, JIX_CTRLCONF_BCR2000_PRESET_A, 3, 2);
  processMidiControllerMsg(11, 1, 66, 127);
  pump();
  EXPECT_EQ(grWCN.nSelectedCtrl, 2);
  takeSends();
  processMidiControllerMsg(11, 1, 66, 0);
  pump();
  EXPECT_EQ(grWCN.nSelectedCtrl, -1);
  EXPECT_EQ(takeSends(), (std::vector<Msg>{cc(65, 0), cc(66, 0), cc(67, 0), cc(68, 0), cc(69, 0), cc(70, 0),
                                            cc(71, 0), cc(72, 0), cc(66, 0)}));
  // An output port that is not there: incoming still handled, nothing sent.
  grCtrlSetup.sCtrlMidiOut = "Gone";
  grCtrlSetup.nCtrlMidiOutPort = -1;
  resetController();
  processMidiControllerMsg(11, 1, 83, 127);
  pump();
  EXPECT_EQ(slider(JIX_CTRL_OUTPUT, 3), -1);
  processMidiControllerMsg(11, 1, 82, 127);
  pump();
  EXPECT_EQ(slider(JIX_CTRL_OUTPUT, 2), 10000);
  EXPECT_TRUE(takeSends().empty());
}
}  // namespace
