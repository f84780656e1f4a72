// The faders window, offscreen, over a whole show on the WAV-file device with
// a BCF2000 on the MIDI layer's loopback back end: the strips the production
// gives, a window fader heard on its output and sent to the surface, a
// surface fader moving the window's fader, solo and mute, the equalisation
// knobs and groups of the selected live input, saving the levels, and what
// closing the window gives back. The window's layout for a few productions.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "SurfaceInput.h"
#include "GuiEnv.h"
#include "ShowFixture.h"
#include "audio/VUDisplay.h"
#include "audio/VUMeters.h"
#include "common/Levels.h"
#include "control/CtrlSurface.h"
#include "control/fmCtrlSetup.h"
#include "control/MIDI.h"
#include "devmap/DevMapChains.h"
#include "devmap/DevMapHandler.h"
#include "editor/EditorShared.h"
#include "mainwin/Knob.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/FileCommands.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/midi/Midi.h"
#include "playback/SamQueue.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "TempHome.h"
#include "ui/PreWindows.h"
#include "ui/SaveState.h"
#include "windows/MainWindowBuilder.h"

namespace {

using Msg = std::vector<std::uint8_t>;
using showtest::framesOf;

Msg cc(int c, int v) { return {0xB0, static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(v)}; }

std::vector<Msg> takeSends() {
  std::vector<Msg> a;
  for (const MidiLoopbackSend& s : midiLoopbackSends())
    if (s.sPort == "Surface Out") a.push_back(s.bytes);
  midiLoopbackClearSends();
  return a;
}

bool sent(const std::vector<Msg>& a, const Msg& m) { return std::find(a.begin(), a.end(), m) != a.end(); }

// The main thread's event loop until nothing is queued.
void drain() {
  for (int i = 0; i < 2000 && handleOneWindowEvent(0) != GUI_EVENT_NONE; i++) {
  }
}

// The colour of one pixel of a canvas (0x00BBGGRR).
int pixel(int nCanvas, int x, int y) {
  if (!guiStartDrawingCanvas(nCanvas)) return -1;
  const int c = guiPoint(x, y);
  guiStopDrawing();
  return c;
}

void click(int nGadget) {
  guiInjectClick(nGadget, guiGadgetWidth(nGadget) / 2, guiGadgetHeight(nGadget) / 2);
  drain();
}

tyFaderCtrl& strip(int n) { return gaFaderCtrl[static_cast<size_t>(n)]; }

void setSurface() {
  grCtrlSetup = grCtrlSetupDef;
  grCtrlSetup.nController = JIX_CTRL_BCF2000;
  grCtrlSetup.nCtrlConfig = JIX_CTRLCONF_BCF2000_PRESET_A;
  grCtrlSetup.sCtrlMidiIn = "Surface In";
  grCtrlSetup.sCtrlMidiOut = "Surface Out";
  grCtrlSetup.bCtrlActive = true;
  grCtrlSetup.nCtrlMidiInPort = getMidiInPortNo("Surface In", false);
  grCtrlSetup.nCtrlMidiOutPort = -1;
}

// A show of three live inputs (Mic1 to Mic3) and two outputs (Front on
// channels 1-2, Rear on 3-4), a steady tone on each output.
class FadersWindow : public showtest::ShowFixture {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    drain();
    closeMidiPorts();
    midiLoopbackUse({"Surface In", "Surface Out"});
    loadArrayMidiDevs();
    addOutput("Front", "1-2");
    addOutput("Rear", "3-4");
    const int q = addCue("Q1");
    addAudioSub(q, {constTone("front.wav", framesOf(20000), 0.5f)});
    showtest::tyItemSpec rear{constTone("rear.wav", framesOf(20000), 0.25f)};
    rear.sOutput = "Rear";
    addAudioSub(q, rear);
    load();
    gbShowSplashReqd = false;  // the load asked for the splash, which needs the window fonts
    addLiveInputs({"Mic1", "Mic2", "Mic3"});
    setSurface();
    ASSERT_EQ(midiInOpen(&hIn_, static_cast<unsigned>(grCtrlSetup.nCtrlMidiInPort),
                         reinterpret_cast<std::uintptr_t>(&surfaceInput), 0, CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    ASSERT_EQ(midiInStart(hIn_), MMSYSERR_NOERROR);
    grGeneralOptions.nFaderAssignments = JIX_FADERS_OUT_1_7_M;
    gbFadersDisplayed = false;
    gbCtrlSurfaceEQChanged = false;
    midiLoopbackClearSends();
  }
  void TearDown() override {
    if (gbFadersWindowOpen) closeAnswering(IDYES);
    gbEditorOpen = false;
    midiInClose(hIn_);
    closeMidiPorts();
    grCtrlSetup = grCtrlSetupDef;
    grMasterFader.bFadersMasterActive = false;
    gbCtrlSurfaceEQChanged = false;
    WCN_initControllers();
    ShowFixture::TearDown();
  }
  // Live inputs of the production, with their devices in the current map.
  static void addLiveInputs(const std::vector<std::string>& aNames) {
    tyDevMap& map = gaDevMap[static_cast<size_t>(grProd.nDevMapPtr)];
    for (size_t i = 0; i < aNames.size(); i++) {
      grProd.aLiveInputLogicalDevs[i].sLogicalDev = aNames[i];
      tyDev d;
      d.nDevGrp = JIX_DEVGRP_LIVE_INPUT;
      d.bExists = true;
      d.nDevMapId = map.nDevMapId;
      d.sLogicalDev = aNames[i];
      d.sInputs = std::to_string(i + 1);
      d.aInputEQBand[0].nEQFreq = 150;
      d.aInputEQBand[1].nEQFreq = 600;
      int nTail = lastDevOfMap(gaDev, map);
      appendDevToMap(gaDev, gnLastDev, map, nTail, d, "gaDev()");
    }
  }
  static tyDev& dev(int n) { return gaDev[static_cast<size_t>(strip(n).nDevPtr)]; }
  static int sliderOf(int n) { return strip(n).nSldLevel; }
  // Presses the strip's fader at a fraction of its travel from the bottom
  // and lets it go there; the slider's value afterwards.
  static int dragFader(int n, double fFraction) {
    const tySldVars& s = aSldVars[static_cast<size_t>(sliderOf(n))];
    const int x = (s.nClickX1 + s.nClickX2) / 2;
    const int y = s.nFaderBottomY - static_cast<int>((s.nFaderBottomY - s.nFaderTopY) * fFraction);
    guiInjectMouse(s.cvsSlider, GUI_INJECT_PRESS, x, y, GUI_BUTTON_LEFT);
    guiInjectMouse(s.cvsSlider, GUI_INJECT_RELEASE, x, y, GUI_BUTTON_LEFT);
    drain();
    return Sld_GetValue(sliderOf(n));
  }
  void open() {
    WCN_Form_Show();
    ASSERT_TRUE(guiIsWindow(WCN));
    drain();
  }
  bool waitFor(const std::function<bool()>& done) {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < tEnd) {
      drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  // Closes the window, the closing question (if asked) answered so.
  static void closeAnswering(int nAnswer) {
    guiQueueRequesterAnswer(std::to_string(nAnswer));
    WCN_Form_Unload();
    // An answer no box took is not left for a later box.
    while (guiHasQueuedAnswer()) guiTakeQueuedAnswer();
  }
  HMIDIIN hIn_ = 0;
};

TEST_F(FadersWindow, OpensWithAStripPerLiveInputAndOutputAndTheMaster) {
  open();
  const std::string png = jixtest::artefactDir() + "/faders-window.png";
  ASSERT_TRUE(guiSaveWindowPNG(WCN, png)) << png;
  // What the picture shows where the layout puts the strips, the panel and
  // the knobs (window pixels, unscaled layout figures).
  constexpr int kImage = 990001;
  ASSERT_TRUE(guiLoadImage(kImage, png));
  auto seen = [](int x, int y) {
    if (!guiStartDrawingImage(kImage)) return -1;
    const int c = guiPoint(static_cast<int>(std::lround(x * _ScaleDPI_X_)), static_cast<int>(std::lround(y * _ScaleDPI_Y_)));
    guiStopDrawing();
    return c;
  };
  for (int n = 1; n <= 6; n++) EXPECT_EQ(seen(4 + 65 * (n - 1) + 2, 145 + 2), JIX_WCN_STRIP_BACK) << n;
  EXPECT_EQ(seen(4 + 65 * 6 + 2, 145 + 2), seen(4 + 65 * 6 + 2, 140));  // no seventh strip
  EXPECT_EQ(seen(230, 110), 85);                                       // the panel's colour
  EXPECT_NE(seen(4 + 390 + 7 + 25, 4 + 32 + 17 + 25), 85);              // knob 7's face
  EXPECT_EQ(seen(4 + 1, 145 + 275 - 2), JIX_WCN_LABEL_BACK);            // strip 1's label
  guiFreeImage(kImage);
  EXPECT_TRUE(gbFadersWindowOpen);
  EXPECT_TRUE(gbFadersDisplayed);
  EXPECT_EQ(guiGetWindowTitle(WCN), "Faders");
  ASSERT_EQ(grWCN.nCtrlCount, 6);
  struct Want {
    int nType, nNo;
    const char* sLabel;
    bool bMute, bSelect;
  };
  const Want want[] = {{1, 1, "Mic1", true, true},   {1, 2, "Mic2", true, true}, {1, 3, "Mic3", true, true},
                       {2, 1, "Front", true, false}, {2, 2, "Rear", true, false}, {3, 1, "Master", false, false}};
  for (int n = 1; n <= 6; n++) {
    SCOPED_TRACE(n);
    const tyFaderCtrl& f = strip(n);
    const Want& w = want[n - 1];
    EXPECT_EQ(f.nCtrlType, w.nType);
    EXPECT_EQ(f.nCtrlNo, w.nNo);
    EXPECT_EQ(f.sCtrlLabel, w.sLabel);
    EXPECT_EQ(f.nCvsMute != 0, w.bMute);
    EXPECT_EQ(f.nCvsSolo != 0, w.bMute);
    EXPECT_EQ(f.nCvsSelect != 0, w.bSelect);
    EXPECT_EQ(f.nCvsLive != 0, w.nType == 1);
    EXPECT_EQ(f.nDevPtr >= 0, w.nType != 3);
    EXPECT_EQ(aSldVars[static_cast<size_t>(f.nSldLevel)].sName, "CN_Level_" + std::to_string(n));  // as logged
    // Side by side, 65 apart; every level at 0 dB (the devices' gains).
    EXPECT_EQ(guiGadgetX(f.nCntCtrl), guiGadgetX(strip(1).nCntCtrl) + (n - 1) * (guiGadgetX(strip(2).nCntCtrl) -
                                                                                  guiGadgetX(strip(1).nCntCtrl)));
    EXPECT_EQ(Sld_GetValue(f.nSldLevel), levelToSliderValue(1.0f, 1.0f));
    EXPECT_EQ(pixel(f.nCvsLabel, 1, 1), JIX_WCN_LABEL_BACK);
  }
  EXPECT_NE(gWCN.cntEQPanel, 0);
  EXPECT_NE(gWCN.btnClearSolos, 0);
  EXPECT_EQ(guiGetGadgetText(gWCN.lblSelection), "(no channel selected)");
  // Nothing soloed or moved: both buttons wait.
  EXPECT_TRUE(guiGadgetDisabled(gWCN.btnClearSolos));
  EXPECT_TRUE(guiGadgetDisabled(gWCN.btnSave));
  // The BCF2000's output label reads the assignment in force.
  EXPECT_FALSE(guiGadgetHidden(gWCN.cvsFaderAssignments[1]));
  EXPECT_EQ(pixel(gWCN.cvsFaderAssignments[1], 3, 3), JIX_WCN_ASSIGNED);
  EXPECT_EQ(pixel(gWCN.cvsFaderAssignments[0], 3, 3), JIX_WCN_LIGHT_GREY);
  // The surface was reset, then got both outputs and the master at the top.
  const std::vector<Msg> a = takeSends();
  const int nTop = sliderValueToMidiValue(levelToSliderValue(1.0f, 1.0f));
  ASSERT_GE(a.size(), 94u);
  for (const Msg& m : {cc(81, nTop), cc(82, nTop), cc(88, nTop), cc(90, 127), cc(89, 0)})
    EXPECT_TRUE(sent(a, m)) << int(m[1]);
}

TEST_F(FadersWindow, AWindowFaderIsHeardOnItsOutputAndSentToTheSurface) {
  open();
  go();
  ASSERT_TRUE(reaches(1, JIX_CUE_STATE_PLAYING, 1000));
  run(200);
  takeSends();
  const int v = dragFader(4, 0.5);  // Front
  ASSERT_GT(v, 0);
  ASSERT_LT(v, 10000);
  const float fGain = sliderValueToLevel(v, 1.0f);
  EXPECT_FLOAT_EQ(dev(4).fFaderOrigGain, fGain);
  EXPECT_EQ(dev(4).sFaderOrigDBLevel, strip(4).sLevelDB);
  EXPECT_TRUE(sent(takeSends(), cc(81, sliderValueToMidiValue(v))));
  EXPECT_FALSE(guiGadgetDisabled(gWCN.btnSave));  // the level differs from the map's
  const int64_t f = frame();
  run(300);
  const audiotest::tyWav w = heard();
  EXPECT_NEAR(w.at(f - framesOf(100), 0), 0.5f, 1e-3f);
  EXPECT_NEAR(w.at(f + framesOf(200), 0), 0.5f * fGain, 1e-3f);
  EXPECT_NEAR(w.at(f + framesOf(200), 2), 0.25f, 1e-3f);  // Rear as it was
}

// The mouse wheel turned away from the user raises a fader, as pushing it up
// does; towards the user it lowers it. The output's level and the level the
// strip shows follow.
TEST_F(FadersWindow, AWheelNotchAwayRaisesAFaderAndTowardsLowersIt) {
  open();
  const int v = dragFader(4, 0.5);  // Front
  const int cvs = aSldVars[static_cast<size_t>(sliderOf(4))].cvsSlider;
  auto afterNotches = [&](int nNotches) {
    guiInjectWheel(cvs, 10, 10, nNotches, 0);
    drain();
    return Sld_GetValue(sliderOf(4));
  };
  const std::string sShownBefore = strip(4).sLevelDB;
  const int nUp = afterNotches(1);
  EXPECT_GT(nUp, v) << "a notch away lowered the fader";
  EXPECT_FLOAT_EQ(dev(4).fFaderOrigGain, sliderValueToLevel(nUp, 1.0f));
  EXPECT_NE(strip(4).sLevelDB, sShownBefore);
  const int nDown = afterNotches(-2);
  EXPECT_LT(nDown, v) << "two notches towards the user raised the fader";
  EXPECT_FLOAT_EQ(dev(4).fFaderOrigGain, sliderValueToLevel(nDown, 1.0f));
}

// A notch goes on from where the fader stands: on a fader never touched,
// and after the surface moved it, one notch is a small step there, not a
// jump from a position the mouse once had (the top of the travel).
TEST_F(FadersWindow, AWheelNotchOnAnUntouchedFaderIsASmallStepFromItsLevel) {
  open();
  const int cvs = aSldVars[static_cast<size_t>(sliderOf(4))].cvsSlider;
  auto afterNotch = [&](int nNotches) {
    guiInjectWheel(cvs, 10, 10, nNotches, 0);
    drain();
    return Sld_GetValue(sliderOf(4));
  };
  const int v = Sld_GetValue(sliderOf(4));
  ASSERT_GT(v, 100);
  const int nDown = afterNotch(-1);
  EXPECT_LT(nDown, v);
  EXPECT_GT(nDown, v - 100) << "one notch threw the fader far";
  EXPECT_FLOAT_EQ(dev(4).fFaderOrigGain, sliderValueToLevel(nDown, 1.0f));
  midiLoopbackInject("Surface In", cc(81, 20));
  const int nSurface = midiValueToSliderValue(20);
  ASSERT_TRUE(waitFor([&] { return Sld_GetValue(sliderOf(4)) == nSurface; }));
  const int nUp = afterNotch(1);
  EXPECT_GT(nUp, nSurface);
  EXPECT_LT(nUp, nSurface + 100) << "the notch went on from where the mouse had left the fader";
  EXPECT_FLOAT_EQ(dev(4).fFaderOrigGain, sliderValueToLevel(nUp, 1.0f));
}

// The outputs moved to other slots while the window is open (an import of
// cues moves them up into the slots of outputs no cue uses): a strip's
// fader still sets its own output, by name, not the one now in its old slot.
TEST_F(FadersWindow, AFaderSetsItsOwnOutputAfterTheOutputsChangedSlots) {
  open();
  std::swap(grProd.aAudioLogicalDevs[0], grProd.aAudioLogicalDevs[1]);  // Rear first, then Front
  go();
  ASSERT_TRUE(reaches(1, JIX_CUE_STATE_PLAYING, 1000));
  run(200);
  ASSERT_EQ(strip(5).sLogicalDev, "Rear");
  const int v = dragFader(5, 0.5);
  ASSERT_GT(v, 0);
  ASSERT_LT(v, 10000);
  const float fGain = sliderValueToLevel(v, 1.0f);
  const int64_t f = frame();
  run(300);
  const audiotest::tyWav w = heard();
  EXPECT_NEAR(w.at(f + framesOf(200), 2), 0.25f * fGain, 1e-3f) << "Rear at its fader's level";
  EXPECT_NEAR(w.at(f + framesOf(200), 0), 0.5f, 1e-3f) << "Front as it was";
  std::swap(grProd.aAudioLogicalDevs[0], grProd.aAudioLogicalDevs[1]);
}

TEST_F(FadersWindow, ASurfaceFaderMovesTheWindowsFaderWithoutEcho) {
  open();
  takeSends();
  struct Case {
    int c, v, nStrip;
  };
  for (const Case& k : {Case{82, 64, 5}, Case{88, 0, 6}, Case{81, 127, 4}}) {
    SCOPED_TRACE(k.c);
    midiLoopbackInject("Surface In", cc(k.c, k.v));
    const int nWant = midiValueToSliderValue(k.v);
    ASSERT_TRUE(waitFor([&] { return Sld_GetValue(sliderOf(k.nStrip)) == nWant; }));
    EXPECT_EQ(strip(k.nStrip).fLevel, sliderValueToLevel(nWant, 1.0f));
  }
  EXPECT_FLOAT_EQ(dev(5).fFaderOrigGain, sliderValueToLevel(midiValueToSliderValue(64), 1.0f));
  EXPECT_EQ(grMasterFader.fFadersMasterLevel, 0.0f);
  EXPECT_TRUE(takeSends().empty());
}

TEST_F(FadersWindow, SoloMutesTheOtherStripsOfItsKindAndMuteEndsTheSolo) {
  open();
  takeSends();
  auto soloMutes = [] {
    std::string s;
    for (int n = 1; n <= 5; n++) s += (n <= 3 ? dev(n).bFaderInSoloMute : dev(n).bFaderSoloMute) ? '1' : '0';
    return s;
  };
  click(strip(2).nCvsSolo);
  EXPECT_TRUE(strip(2).bSolo);
  EXPECT_EQ(soloMutes(), "10100");  // inputs 1 and 3; the outputs alone
  EXPECT_EQ(grWCN.nInputSolos, 1);
  EXPECT_EQ(pixel(strip(2).nCvsSolo, 1, 1), JIX_WCN_SOLO_ON);
  EXPECT_FALSE(guiGadgetDisabled(gWCN.btnClearSolos));
  click(strip(2).nCvsMute);
  EXPECT_TRUE(strip(2).bMute);
  EXPECT_FALSE(strip(2).bSolo);
  EXPECT_EQ(dev(2).nFaderInState, 1);
  EXPECT_EQ(soloMutes(), "00000");
  EXPECT_EQ(pixel(strip(2).nCvsMute, 1, 1), JIX_WCN_MUTE_ON);
  EXPECT_NE(pixel(strip(2).nCvsSolo, 1, 1), JIX_WCN_SOLO_ON);
  EXPECT_TRUE(sent(takeSends(), cc(74, 127)));  // the mute light of input 2
  // Soloing a muted strip takes its mute away; Clear Solos ends every solo.
  click(strip(2).nCvsSolo);
  click(strip(5).nCvsSolo);
  EXPECT_FALSE(strip(2).bMute);
  EXPECT_EQ(dev(2).nFaderInState, 0);
  EXPECT_EQ(soloMutes(), "10110");
  click(gWCN.btnClearSolos);
  EXPECT_EQ(soloMutes(), "00000");
  EXPECT_TRUE(guiGadgetDisabled(gWCN.btnClearSolos));
}

// The surface's mute buttons work while the window is closed; the window
// opened again shows every strip unmuted, and so no device stays silenced.
TEST_F(FadersWindow, AMuteSetFromTheSurfaceWhileTheWindowWasClosedEndsWhenItOpens) {
  open();
  ASSERT_TRUE(WCN_Form_Unload());
  ASSERT_FALSE(guiIsWindow(WCN));
  midiLoopbackInject("Surface In", cc(74, 127));  // the mute button of input 2
  ASSERT_TRUE(waitFor([] { return dev(2).nFaderInState == 1; }));
  open();
  EXPECT_FALSE(strip(2).bMute);
  EXPECT_EQ(dev(2).nFaderInState, 0) << "the input is heard, as its strip shows";
  EXPECT_NE(pixel(strip(2).nCvsMute, 1, 1), JIX_WCN_MUTE_ON);
  click(strip(2).nCvsMute);
  EXPECT_TRUE(strip(2).bMute);
  EXPECT_EQ(dev(2).nFaderInState, 1) << "one click on M mutes it";
}

// The surface's mute light of a live input goes out whenever its mute ends,
// also when a solo or the window's closing ends it: a lit button pressed
// would otherwise mute the input rather than let it be heard.
TEST_F(FadersWindow, TheSurfacesMuteLightGoesOutWhenASoloOrTheClosingEndsTheMute) {
  open();
  click(strip(2).nCvsMute);
  ASSERT_TRUE(sent(takeSends(), cc(74, 127)));
  click(strip(2).nCvsSolo);
  ASSERT_FALSE(strip(2).bMute);
  EXPECT_TRUE(sent(takeSends(), cc(74, 0))) << "the solo ended the mute";
  click(strip(2).nCvsSolo);
  click(strip(3).nCvsMute);
  ASSERT_TRUE(sent(takeSends(), cc(75, 127)));
  closeAnswering(IDYES);
  ASSERT_FALSE(guiIsWindow(WCN));
  EXPECT_TRUE(sent(takeSends(), cc(75, 0))) << "the closing ended the mute";
}

TEST_F(FadersWindow, TheEqualisationKnobsAndGroupsEditTheSelectedLiveInput) {
  open();
  // Nothing selected: the surface's knobs and groups change no device.
  WCN_setKnob(3, 127, false);
  WCN_selectEQGroup(2, 1);
  for (int n = 1; n <= 3; n++) EXPECT_EQ(dev(n).aInputEQBand[0], (tyInputEQBand{false, "0.0", 150, 4.0f}));
  click(strip(2).nCvsSelect);
  ASSERT_EQ(grWCN.nSelectedCtrl, 2);
  EXPECT_EQ(guiGetGadgetText(gWCN.lblSelection), "Mic2");
  EXPECT_EQ(pixel(strip(2).nCvsSelect, 1, 1), JIX_WCN_ORANGE);
  EXPECT_TRUE(sent(takeSends(), cc(66, 127)));
  EXPECT_FALSE(gbCtrlSurfaceEQChanged);
  // Knobs from the surface: value × 10000 / 127, not echoed.
  struct Knob {
    int c, v;
    std::string (*field)();
    std::string sWant;
  };
  const Knob knobs[] = {
      {3, 127, [] { return std::to_string(dev(2).aInputEQBand[0].nEQFreq); }, "20000"},
      {1, 0, [] { return std::to_string(dev(2).nInputLowCutFreq); }, "20"},
      {5, 127, [] { return dev(2).aInputEQBand[1].sEQGainDB; }, "+15"},
      {7, 0,
       [] {
         char q[16];
         std::snprintf(q, sizeof q, "%.1f", static_cast<double>(dev(2).aInputEQBand[1].fEQQ));
         return std::string(q);
       },
       "1.0"},
  };
  for (const Knob& k : knobs) {
    SCOPED_TRACE(k.c);
    midiLoopbackInject("Surface In", cc(k.c, k.v));
    ASSERT_TRUE(waitFor([&] { return _Knob[k.c].nKnobValue == k.v * 10000 / 127; }));
    EXPECT_EQ(k.field(), k.sWant);
  }
  EXPECT_EQ(dev(1).aInputEQBand[0].nEQFreq, 150);  // the other inputs keep theirs
  EXPECT_TRUE(gbCtrlSurfaceEQChanged);
  EXPECT_TRUE(takeSends().empty());
  WCN_setKnob(8, 127, false);  // there is no knob 8
  // A drag on the window's gain knob to 12 o'clock: 0 dB, sent to the ring.
  const int cvs = _Knob[2].cvsKnob;
  guiInjectMouse(cvs, GUI_INJECT_PRESS, _Knob[2].nKnobCentreX, 1, GUI_BUTTON_LEFT);
  guiInjectMouse(cvs, GUI_INJECT_RELEASE, _Knob[2].nKnobCentreX, 1, GUI_BUTTON_LEFT);
  drain();
  EXPECT_EQ(dev(2).aInputEQBand[0].sEQGainDB, "0");
  EXPECT_TRUE(sent(takeSends(), cc(2, 64)));
  // Groups: the surface's band-1 button switches over, the caption's click too.
  midiLoopbackInject("Surface In", cc(35, 127));
  ASSERT_TRUE(waitFor([] { return dev(2).aInputEQBand[0].bEQBandSelected; }));
  EXPECT_TRUE(dev(2).bInputEQOn);
  EXPECT_TRUE(WCN_isControllerUsingEQ(2));
  click(gWCN.cvsLoCut);
  EXPECT_TRUE(dev(2).bInputLowCutSelected);
  click(gWCN.cvsEQBand[0]);
  EXPECT_FALSE(dev(2).aInputEQBand[0].bEQBandSelected);
  WCN_selectEQGroup(1, 0);
  EXPECT_FALSE(dev(2).bInputEQOn);
  // The select button of the selected input deselects it.
  click(strip(2).nCvsSelect);
  EXPECT_EQ(grWCN.nSelectedCtrl, -1);
  EXPECT_EQ(guiGetGadgetText(gWCN.lblSelection), "(no channel selected)");
  // Once the map file is written, nothing differs from it.
  WCN_resetOrigDevs();
  EXPECT_FALSE(gbCtrlSurfaceEQChanged);
}

// A drag on a knob follows the pointer around the knob's centre, clockwise
// from its lower-left end through 12 o'clock to its lower-right end, storing
// each step; in the gap at the bottom it goes to the nearer end, and once the
// button is let go a move turns nothing.
TEST_F(FadersWindow, AKnobDragFollowsThePointerAroundItsCentre) {
  open();
  click(strip(2).nCvsSelect);
  ASSERT_EQ(grWCN.nSelectedCtrl, 2);
  const tyKnob& k = _Knob[2];  // band 1's gain, -15 to +15 dB
  const int cvs = k.cvsKnob, cx = k.nKnobCentreX, cy = k.nKnobCentreY, r = cx - 2;
  ASSERT_GT(r, 10);
  struct tyStep {
    const char* sWhere;
    int nType, x, y;
    int nValue;
    const char* sGainDB;
  };
  const tyStep aSteps[] = {
      {"pressed at 12 o'clock", GUI_INJECT_PRESS, cx, cy - r, 5000, "0"},
      {"3 o'clock", GUI_INJECT_MOVE, cx + r, cy, 8333, "+10"},
      {"9 o'clock", GUI_INJECT_MOVE, cx - r, cy, 1667, "-10"},
      {"the gap, right of the bottom", GUI_INJECT_MOVE, cx + 3, cy + r, 10000, "+15"},
      {"the gap, left of the bottom", GUI_INJECT_MOVE, cx - 3, cy + r, 0, "-15"},
      {"let go there", GUI_INJECT_RELEASE, cx - 3, cy + r, 0, "-15"},
      {"moved after the release", GUI_INJECT_MOVE, cx + r, cy, 0, "-15"},
  };
  for (const tyStep& t : aSteps) {
    SCOPED_TRACE(t.sWhere);
    guiInjectMouse(cvs, t.nType, t.x, t.y, GUI_BUTTON_LEFT);
    drain();
    EXPECT_EQ(k.nKnobValue, t.nValue);
    EXPECT_EQ(dev(2).aInputEQBand[0].sEQGainDB, t.sGainDB);
  }
  EXPECT_EQ(dev(1).aInputEQBand[0].sEQGainDB, "0.0") << "the other inputs keep theirs";
}

// A knob turned away and back to where the input's stored setting is leaves
// nothing to save: the gain written "0" by the knob is the stored "0.0".
TEST_F(FadersWindow, AKnobTurnedBackToItsStoredSettingIsNoChange) {
  open();
  click(strip(2).nCvsSelect);
  ASSERT_EQ(grWCN.nSelectedCtrl, 2);
  const tyKnob& k = _Knob[2];  // band 1's gain, stored as "0.0"
  const int cvs = k.cvsKnob, cx = k.nKnobCentreX, cy = k.nKnobCentreY, r = cx - 2;
  guiInjectMouse(cvs, GUI_INJECT_PRESS, cx + r, cy, GUI_BUTTON_LEFT);
  drain();
  EXPECT_EQ(dev(2).aInputEQBand[0].sEQGainDB, "+10");
  guiInjectMouse(cvs, GUI_INJECT_MOVE, cx, cy - r, GUI_BUTTON_LEFT);
  guiInjectMouse(cvs, GUI_INJECT_RELEASE, cx, cy - r, GUI_BUTTON_LEFT);
  drain();
  EXPECT_EQ(k.nKnobValue, 5000);
  EXPECT_FALSE(gbCtrlSurfaceEQChanged);
  // A gain that does differ still counts.
  guiInjectMouse(cvs, GUI_INJECT_PRESS, cx - r, cy, GUI_BUTTON_LEFT);
  guiInjectMouse(cvs, GUI_INJECT_RELEASE, cx - r, cy, GUI_BUTTON_LEFT);
  drain();
  EXPECT_EQ(dev(2).aInputEQBand[0].sEQGainDB, "-10");
  EXPECT_TRUE(gbCtrlSurfaceEQChanged);
}

// Selecting a live input shows its equalisation on the knobs and leaves it
// as it was stored: switching a group on and off again is no change to save.
TEST_F(FadersWindow, SelectingALiveInputLeavesItsEqualisationAsStored) {
  open();
  dev(2).aInputEQBand[1].sEQGainDB = "-3.0";
  WCN_resetOrigDevs();  // as the device map file holds it
  click(strip(2).nCvsSelect);
  ASSERT_EQ(grWCN.nSelectedCtrl, 2);
  EXPECT_EQ(_Knob[5].nKnobValue, 4000);  // -3 dB of the band-2 gain's -15 to +15
  EXPECT_EQ(dev(2).aInputEQBand[0].sEQGainDB, "0.0");
  EXPECT_EQ(dev(2).aInputEQBand[1].sEQGainDB, "-3.0");
  EXPECT_EQ(dev(2).aInputEQBand[1].nEQFreq, 600);
  click(gWCN.cvsEQBand[0]);
  ASSERT_TRUE(dev(2).aInputEQBand[0].bEQBandSelected);
  EXPECT_TRUE(gbCtrlSurfaceEQChanged);
  click(gWCN.cvsEQBand[0]);
  EXPECT_FALSE(gbCtrlSurfaceEQChanged) << "band 1 is off again as stored";
  click(gWCN.cvsEQBand[1]);
  EXPECT_TRUE(dev(2).aInputEQBand[1].bEQBandSelected) << "the second band's caption switches the second band";
  EXPECT_FALSE(dev(2).aInputEQBand[0].bEQBandSelected);
  click(gWCN.cvsEQBand[1]);
  EXPECT_FALSE(gbCtrlSurfaceEQChanged) << "band 2 is off again as stored";
  // A knob turned does change the text, in the knob's own form.
  WCN_setKnob(5, 127, false);
  EXPECT_EQ(dev(2).aInputEQBand[1].sEQGainDB, "+15");
  EXPECT_TRUE(gbCtrlSurfaceEQChanged);
}

// An exported copy of the device maps is not the production's own file: an
// equalisation changed before it stays a reason for saving until that file
// holds it.
TEST_F(FadersWindow, AnExportedDeviceMapCopyLeavesTheEqualisationChangeToSave) {
  open();
  click(strip(2).nCvsSelect);
  click(gWCN.cvsEQBand[0]);
  ASSERT_TRUE(gbCtrlSurfaceEQChanged);
  jixtest::TempDir dir("eqexport");
  ASSERT_FALSE(dir.path().empty());
  const std::string sKeepFolder = gsDevMapExportFolder;
  gsDevMapExportFolder = dir.path();
  const std::string sCopy = writeXMLDevMapFile(grProd.sDevMapName, grProd.sProdId, false, true);
  gsDevMapExportFolder = sKeepFolder;
  ASSERT_FALSE(sCopy.empty());
  EXPECT_TRUE(gbCtrlSurfaceEQChanged);
  ASSERT_FALSE(writeXMLDevMapFile(grProd.sDevMapName, grProd.sProdId, false, false).empty());
  EXPECT_FALSE(gbCtrlSurfaceEQChanged) << "the production's own file holds it now";
}

TEST_F(FadersWindow, SaveWritesTheLevelsIntoTheDeviceMapUnlessTheEditorIsOpen) {
  open();
  const int nSaved = Sld_GetValue(sliderOf(5));
  dragFader(5, 0.3);
  EXPECT_FALSE(guiGadgetDisabled(gWCN.btnSave));
  WCN_setFader(JIX_CTRL_OUTPUT, 2, nSaved, false);  // back to the saved level
  EXPECT_TRUE(guiGadgetDisabled(gWCN.btnSave));
  const int v = dragFader(5, 0.3);
  gbEditorOpen = true;
  takeBoxes();
  click(gWCN.btnSave);
  EXPECT_NE(takeBoxes().find("Please close the Editor before saving these fader levels"), std::string::npos);
  EXPECT_FLOAT_EQ(dev(5).fDevOutputGain, 1.0f);
  gbEditorOpen = false;
  click(gWCN.btnSave);
  EXPECT_EQ(dev(5).sDevDBLevel, strip(5).sLevelDB);
  EXPECT_EQ(dev(5).sDevDBLevel, levelToDBString(sliderValueToLevel(v, 1.0f), false, true));
  EXPECT_EQ(dev(5).fDevOutputGain, dbStringToLevel(dev(5).sDevDBLevel)) << "the gain of the text saved";
  EXPECT_TRUE(guiGadgetDisabled(gWCN.btnSave));
  EXPECT_EQ(takeBoxes(), "");
}

// The meters' gain mark of an output moves to the gain saved from the
// window at once, not at the next layout.
TEST_F(FadersWindow, SavingAnOutputsLevelMovesItsGainMarkOnTheMeters) {
  // The main window's meter canvases, in a window of their own.
  constexpr int kMeterWindow = 36;
  ASSERT_TRUE(guiOpenWindow(kMeterWindow, 0, 0, 220, 100, "meters", GUI_WINDOW_INVISIBLE, 0));
  const tyWMNGadgets keepWMN = gWMN;
  gWMN.cntToolbarAndVU = jixContainerGadget(0, 0, 200, 80, 0, "cntToolbarAndVU");
  gWMN.cvsVULabels = jixCanvasGadget(0, 0, 10, 18, 0, "cvsVULabels");
  gWMN.cvsVUDisplay = jixCanvasGadget(0, 18, 10, 62, 0, "cvsVUDisplay");
  guiCloseGadgetList();
  initVU();
  gnVisMode = JIX_VIS_LEVELS;
  gnCtrlPanelPos = 0;
  displayVULabels();
  struct Restore {
    tyWMNGadgets w;
    ~Restore() {
      guiCloseWindow(kMeterWindow);
      gWMN = w;
    }
  } restore{keepWMN};
  const auto rearBar = [] {
    return std::find_if(gaMeterBar.begin(), gaMeterBar.end(), [](const tyMeterBar& b) { return b.sLogicalDev == "Rear"; });
  };
  ASSERT_NE(rearBar(), gaMeterBar.end());
  ASSERT_GT(grVU.nHeight, 0);
  ASSERT_EQ(rearBar()->nGainY, -1) << "no mark at the top";
  // A meter pass in silence draws the bars without the mark.
  updateSpectrumBASS();
  open();
  ASSERT_EQ(dev(5).sLogicalDev, "Rear");
  dragFader(5, 0.3);
  click(gWCN.btnSave);
  const float fGain = dev(5).fDevOutputGain;
  ASSERT_LT(fGain, 1.0f);
  ASSERT_NE(rearBar(), gaMeterBar.end());
  const int nGainY = std::min(grVU.nHeight, (int)std::lround(std::sqrt(fGain) * grVU.nHeight - 1));
  ASSERT_GT(nGainY, 0);
  EXPECT_EQ(rearBar()->nGainY, nGainY);
  // The next meter pass draws the mark's grey dots there, though nothing
  // sounds and the bars stand as they stood.
  updateSpectrumBASS();
  ASSERT_TRUE(guiStartDrawingCanvas(gWMN.cvsVUDisplay));
  const int nColour = guiPoint(rearBar()->nBarX, grVU.nHeight - nGainY) & 0xFFFFFF;
  guiStopDrawing();
  EXPECT_EQ(nColour, 0xC0C0C0);
}

// The production's first map on this computer, made when it was opened,
// keeps the levels the faders window saves into it: the next opening reads
// that map, with them, instead of making a first map again.
TEST_F(FadersWindow, SavedLevelsOfAFirstMapAreThereAtTheNextOpening) {
  ASSERT_TRUE(std::filesystem::exists(grProd.sDevMapFile)) << "the opening made the production's map file";
  const std::string sMap = grProd.sDevMapName, sShow = gsCueFile;
  open();
  const int v = dragFader(5, 0.3);
  ASSERT_EQ(dev(5).sLogicalDev, "Rear");
  click(gWCN.btnSave);
  const std::string sSavedDB = dev(5).sDevDBLevel;
  ASSERT_EQ(sSavedDB, levelToDBString(sliderValueToLevel(v, 1.0f), false, true));
  ASSERT_NE(sSavedDB, "0.0");
  const float fHeld = dev(5).fDevOutputGain;
  closeAnswering(IDYES);
  takeBoxes();
  std::string sError;
  ASSERT_TRUE(openShow(sShow, &sError)) << sError;
  EXPECT_EQ(takeBoxes().find("No Device Map File found"), std::string::npos);
  EXPECT_EQ(grProd.sDevMapName, sMap);
  const int d = getDevMapDevPtrForLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, "Rear");
  ASSERT_GE(d, 0);
  // The file holds the level in dB to a tenth.
  EXPECT_EQ(gaDev[static_cast<size_t>(d)].sDevDBLevel, sSavedDB) << "the level saved from the faders window";
  EXPECT_EQ(gaDev[static_cast<size_t>(d)].fDevOutputGain, fHeld) << "the gain held since the save";
}

// A live input's and the master's levels saved from the window are in the
// map file too: the next opening reads both back as they were saved.
TEST_F(FadersWindow, SavedLiveInputAndMasterLevelsAreThereAtTheNextOpening) {
  const std::string sShow = gsCueFile;
  open();
  const int nMaster = grWCN.nMasterCtrl;
  ASSERT_EQ(strip(nMaster).nCtrlType, JIX_CTRL_MASTER);
  ASSERT_EQ(masterFaderSliderValue(), masterFaderSliderBaseValue());
  const int vIn = dragFader(2, 0.3), vMaster = dragFader(nMaster, 0.4);
  ASSERT_EQ(dev(2).sLogicalDev, "Mic2");
  // A map writes an input that has its interface.
  dev(2).nDevType = JIX_DEVTYPE_LIVE_INPUT;
  dev(2).sPhysicalDev = "Live In";
  click(gWCN.btnSave);
  const std::string sInDB = dev(2).sInputDBLevel, sMasterDB = grProd.sMasterDBVolume;
  ASSERT_NE(sInDB, "0.0");
  ASSERT_NE(sMasterDB, "0.0");
  // The main window's master fader, which stood at its base, is at the new one.
  EXPECT_EQ(masterFaderSliderBaseValue(), levelToSliderValue(grProd.fMasterLevel, 1.0f));
  EXPECT_EQ(masterFaderSliderValue(), masterFaderSliderBaseValue());
  EXPECT_TRUE(guiGadgetDisabled(gWCN.btnSave));
  std::stringstream file;
  file << std::ifstream(grProd.sDevMapFile).rdbuf();
  // The production holds no live inputs of its own, so the input is seen in the file.
  const size_t nMic2 = file.str().find("<DevName>Mic2</DevName>");
  ASSERT_NE(nMic2, std::string::npos) << file.str();
  const size_t nGain = file.str().find("<InputGainDB>", nMic2);
  ASSERT_NE(nGain, std::string::npos) << file.str();
  EXPECT_EQ(file.str().substr(nGain, file.str().find('<', nGain + 1) - nGain), "<InputGainDB>" + sInDB) << file.str();
  EXPECT_NEAR(dbStringToLevel(sInDB), sliderValueToLevel(vIn, 1.0f), 0.01f * sliderValueToLevel(vIn, 1.0f));
  EXPECT_EQ(dev(2).fInputGain, dbStringToLevel(sInDB)) << "the gain of the text saved";
  closeAnswering(IDYES);
  takeBoxes();
  std::string sError;
  ASSERT_TRUE(openShow(sShow, &sError)) << sError;
  EXPECT_EQ(grProd.sMasterDBVolume, sMasterDB);
  EXPECT_NEAR(grProd.fMasterLevel, sliderValueToLevel(vMaster, 1.0f), 0.01f * sliderValueToLevel(vMaster, 1.0f));
}

// The production file keeps a master level of its own (saved from the main
// window's master fader); a master level saved later from this window is the
// one the next opening takes, also when it is 0 dB.
TEST_F(FadersWindow, AMasterSavedHereOverTheProductionsOwnIsThereAtTheNextOpening) {
  const std::string sShow = gsCueFile;
  for (const float fSaved : {1.0f, 0.3f}) {
    SCOPED_TRACE(fSaved);
    setMasterFaderSliderValue(levelToSliderValue(0.5f, 1.0f), true);
    WMN_mnuMastVolSave_Click();
    ASSERT_NE(grProd.sMasterDBVolume, "0.0");
    open();
    WCN_setFader(JIX_CTRL_MASTER, 1, levelToSliderValue(fSaved, 1.0f), false);
    click(gWCN.btnSave);
    const std::string sMasterDB = grProd.sMasterDBVolume;
    ASSERT_EQ(sMasterDB, levelToDBString(sliderValueToLevel(levelToSliderValue(fSaved, 1.0f), 1.0f)));
    closeAnswering(IDYES);
    takeBoxes();
    std::string sError;
    ASSERT_TRUE(openShow(sShow, &sError)) << sError;
    gbShowSplashReqd = false;
    EXPECT_EQ(grProd.sMasterDBVolume, sMasterDB);
    EXPECT_NEAR(grMasterFader.fMasterFaderLevel, dbStringToLevel(sMasterDB), 1e-4f);
  }
}

TEST_F(FadersWindow, ClosingAsksAboutMuteAndSoloAndThenGivesTheOutputsBack) {
  open();
  go();
  ASSERT_TRUE(reaches(1, JIX_CUE_STATE_PLAYING, 1000));
  click(strip(5).nCvsSolo);  // Rear alone: Front goes silent
  click(strip(1).nCvsMute);
  run(200);
  // The close box, answered No: nothing changes.
  takeBoxes();
  guiQueueRequesterAnswer(std::to_string(IDNO));
  guiInjectCloseRequest(WCN);
  drain();
  EXPECT_FALSE(guiHasQueuedAnswer());
  EXPECT_EQ(takeBoxes(), "Faders\tClosing this window will clear Mute and Solo settings. OK to close?\n");
  EXPECT_TRUE(guiIsWindow(WCN));
  EXPECT_TRUE(gbFadersWindowOpen);
  EXPECT_EQ(dev(1).nFaderInState, 1);
  EXPECT_TRUE(dev(4).bFaderSoloMute);
  // Yes: the window goes, every mute and solo with it.
  guiQueueRequesterAnswer(std::to_string(IDYES));
  const int64_t f = frame();
  guiInjectCloseRequest(WCN);
  drain();
  EXPECT_FALSE(guiHasQueuedAnswer());
  EXPECT_EQ(takeBoxes(), "Faders\tClosing this window will clear Mute and Solo settings. OK to close?\n");
  EXPECT_FALSE(guiIsWindow(WCN));
  EXPECT_FALSE(gbFadersWindowOpen);
  EXPECT_FALSE(gbFadersDisplayed);  // closed by its close box
  for (int n = 1; n <= 5; n++) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(strip(n).bMute || strip(n).bSolo);
    EXPECT_EQ(dev(n).nFaderInState + dev(n).nFaderState, 0);
    EXPECT_FALSE(dev(n).bFaderInSoloMute || dev(n).bFaderSoloMute);
    EXPECT_EQ(strip(n).nSldLevel, 0);
  }
  // The gains taken over stay with the window's levels.
  EXPECT_TRUE(dev(4).bFaderOrigSaved);
  run(300);
  const audiotest::tyWav w = heard();
  EXPECT_EQ(w.at(f - framesOf(100), 0), 0.0f);
  EXPECT_NEAR(w.at(f - framesOf(100), 2), 0.25f, 1e-3f);
  EXPECT_NEAR(w.at(f + framesOf(200), 0), 0.5f, 1e-3f);
}

// A new production clears the old one: the window goes without a question
// that could keep it open over strips of devices no longer there.
TEST_F(FadersWindow, ANewProductionClosesTheWindowWithoutAsking) {
  open();
  click(strip(1).nCvsMute);
  click(strip(5).nCvsSolo);
  ASSERT_TRUE(strip(1).bMute);
  takeBoxes();
  newCueFile();
  drain();
  EXPECT_EQ(takeBoxes().find("Closing this window"), std::string::npos);
  EXPECT_FALSE(guiIsWindow(WCN));
  EXPECT_FALSE(gbFadersWindowOpen);
  EXPECT_FALSE(strip(1).bMute || strip(5).bSolo);
  EXPECT_TRUE(gbFadersDisplayed);  // not closed by the user: it opens again at the next start
}

TEST_F(FadersWindow, TheMetersMenuClosesWithoutChangingTheNoteAndTheDeferredRequestReopens) {
  open();
  WCN_Form_Unload();  // as the meter menu closes it: the note stays
  EXPECT_FALSE(guiIsWindow(WCN));
  EXPECT_TRUE(gbFadersDisplayed);
  WCN_displayFadersWindowIfReqd();
  EXPECT_TRUE(guiIsWindow(WCN));
  click(gWCN.btnClose);
  EXPECT_FALSE(guiIsWindow(WCN));
  EXPECT_FALSE(gbFadersDisplayed);
  WCN_displayFadersWindowIfReqd();
  EXPECT_FALSE(guiIsWindow(WCN));
}

TEST_F(FadersWindow, SetupOpensTheSurfacesSetUpWindow) {
  open();
  ASSERT_FALSE(guiIsWindow(WCM));
  click(gWCN.btnSetup);
  EXPECT_TRUE(guiIsWindow(WCM));
  WCM_Form_Unload();
  EXPECT_FALSE(guiIsWindow(WCM));
}

// The assignment labels stand for the BCF2000 only: a model applied in the
// set-up window shows them or takes them away at once.
TEST_F(FadersWindow, TheAssignmentLabelsFollowTheModelAppliedInSetup) {
  open();
  const auto labelsShown = [] {
    return std::string(guiGadgetHidden(gWCN.cvsFaderAssignments[0]) ? "0" : "1") +
           (guiGadgetHidden(gWCN.cvsFaderAssignments[1]) ? "0" : "1");
  };
  ASSERT_EQ(labelsShown(), "11");
  const auto applyModel = [](const std::string& sModel) {
    click(gWCN.btnSetup);
    ASSERT_TRUE(guiIsWindow(WCM));
    const int c = gWCM.cboController;
    for (int i = 0; i < guiCountGadgetItems(c); i++)
      if (guiGetGadgetItemText(c, i) == sModel) guiSetGadgetState(c, i);
    drain();
    ASSERT_EQ(grWCMCtrlSetup.nController, sModel == "Behringer BCR2000" ? JIX_CTRL_BCR2000 : JIX_CTRL_BCF2000);
    click(gWCM.btnOK);
    ASSERT_FALSE(guiIsWindow(WCM));
  };
  applyModel("Behringer BCR2000");
  EXPECT_EQ(labelsShown(), "00");
  applyModel("Behringer BCF2000");
  EXPECT_EQ(labelsShown(), "11");
}

TEST_F(FadersWindow, TheLiveLightsFollowTheActiveItemsOfLiveInputSubCues) {
  open();
  // The show's first item stands in for a live-input item on input slot 0.
  tyAud& r = aAud[1];
  const tyAud saved = r;
  struct Case {
    int nState;
    const char* sDev;
    bool bOff;
    const char* sLit;  // inputs 1 to 3
  };
  const Case cases[] = {{JIX_CUE_STATE_PLAYING, "Mic2", false, "010"},
                        {JIX_CUE_STATE_FADING_OUT, "Mic3", false, "001"},
                        {JIX_CUE_STATE_READY, "Mic2", false, "000"},
                        {JIX_CUE_STATE_PLAYING, "Mic2", true, "000"},
                        {JIX_CUE_STATE_PLAYING, "Other", false, "000"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.sDev) + " " + std::to_string(k.nState));
    r.bAudTypeI = true;
    r.nAudState = k.nState;
    r.sInputLogicalDev[0] = k.sDev;
    r.bInputOff[0] = k.bOff;
    WCN_setLiveOnInds();
    std::string sLit;
    for (int n = 1; n <= 3; n++) sLit += strip(n).bLiveOn ? '1' : '0';
    EXPECT_EQ(sLit, k.sLit);
    for (int n = 1; n <= 3; n++) {
      const int c = pixel(strip(n).nCvsLive, guiGadgetWidth(strip(n).nCvsLive) / 2, 2);
      EXPECT_EQ(c == JIX_WCN_LIVE_ON, k.sLit[n - 1] == '1') << n;
    }
  }
  r = saved;
}

TEST_F(FadersWindow, TheAssignmentLabelsSwitchTheSurfacesFaders) {
  open();
  takeSends();
  click(gWCN.cvsFaderAssignments[0]);
  EXPECT_EQ(grGeneralOptions.nFaderAssignments, JIX_FADERS_IN_1_8);
  const std::vector<Msg> a = takeSends();
  const int nTop = sliderValueToMidiValue(levelToSliderValue(1.0f, 1.0f));
  for (const Msg& m : {cc(89, 127), cc(90, 0), cc(81, nTop), cc(83, nTop), cc(84, 0), cc(88, 0)})
    EXPECT_TRUE(sent(a, m)) << int(m[1]);
  EXPECT_EQ(pixel(gWCN.cvsFaderAssignments[0], 3, 3), JIX_WCN_ASSIGNED);
  EXPECT_EQ(pixel(gWCN.cvsFaderAssignments[1], 3, 3), JIX_WCN_LIGHT_GREY);
  // Now the surface's first faders move the live inputs.
  midiLoopbackInject("Surface In", cc(82, 0));
  ASSERT_TRUE(waitFor([] { return Sld_GetValue(sliderOf(2)) == 0; }));
  EXPECT_FLOAT_EQ(dev(2).fFaderInOrigGain, 0.0f);
  EXPECT_EQ(dev(2).sFaderInOrigDBLevel, strip(2).sLevelDB);
}

// The list outlives the window; once the production is loaded again its
// strips must not reach the devices of the new device map.
TEST_F(FadersWindow, StripsOfAnEarlierDeviceMapTakeNoDeviceOver) {
  open();
  ASSERT_TRUE(WCN_Form_Unload());
  load();
  gbShowSplashReqd = false;
  const int d = getDevMapDevPtrForLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, "Front");
  ASSERT_GE(d, 0);
  ASSERT_FALSE(gaDev[d].bFaderOrigSaved);
  for (int n = 1; n <= grWCN.nCtrlCount; n++) EXPECT_EQ(WCN_stripDev(n), nullptr) << n;
  WCN_setFader(JIX_CTRL_OUTPUT, 1, 0, false);  // as the surface's fader 1 does
  WCN_processMuteButton(5);
  EXPECT_FALSE(gaDev[d].bFaderOrigSaved);
  for (int i = 0; i <= gnLastDev; i++) EXPECT_EQ(gaDev[i].nFaderState, 0) << i;
  // Opened again, the window builds its strips on the new map.
  open();
  EXPECT_EQ(strip(grWCN.nInputCount + 1).nDevPtr, d);
  EXPECT_TRUE(gaDev[d].bFaderOrigSaved);
}

// The window's master holds only for the production it took over: the next
// load's level, and the main window's master fader after it, are the
// outputs' master again.
TEST_F(FadersWindow, AnotherLoadGivesTheMasterBackToTheMainFader) {
  open();
  ASSERT_TRUE(grMasterFader.bFadersMasterActive);
  WCN_setFader(JIX_CTRL_MASTER, 1, 2000, false);
  ASSERT_NEAR(grMasterFader.fFadersMasterLevel, sliderValueToLevel(2000, 1.0f), 1e-6f);
  ASSERT_TRUE(WCN_Form_Unload());
  load();
  gbShowSplashReqd = false;
  EXPECT_FALSE(grMasterFader.bFadersMasterActive);
  EXPECT_FLOAT_EQ(grMasterFader.fMasterFaderLevel, grProd.fMasterLevel);
  setMasterFader(0.5f, true);
  EXPECT_FLOAT_EQ(grMasterFader.fMasterFaderLevel, 0.5f);
}

// A master level set from outside while the window holds the master (the
// remote app's fader, DMX input) is the level heard: the window's master
// strip, its text and the surface's master fader show it, and saving keeps
// that level with the strip showing it saved.
TEST_F(FadersWindow, AMasterLevelSetFromOutsideMovesTheWindowsMasterStrip) {
  open();
  const int m = grWCN.nMasterCtrl;
  ASSERT_EQ(strip(m).nCtrlType, JIX_CTRL_MASTER);
  ASSERT_TRUE(grMasterFader.bFadersMasterActive);
  takeSends();
  const bool bInit = gbInitialising;
  gbInitialising = false;  // the queue waits while start-up runs
  samAddRequest("test", JIX_SAM_SET_MASTER_FADER, 0, 0.25f, 1);
  samProcess();
  gbInitialising = bInit;
  ASSERT_FLOAT_EQ(grMasterFader.fFadersMasterLevel, 0.25f);
  const int nWant = levelToSliderValue(0.25f, 1.0f);
  EXPECT_EQ(Sld_GetValue(sliderOf(m)), nWant);
  EXPECT_EQ(strip(m).sLevelDB, levelToDBString(0.25f, false, true));
  EXPECT_TRUE(sent(takeSends(), cc(88, sliderValueToMidiValue(nWant))));
  EXPECT_FALSE(guiGadgetDisabled(gWCN.btnSave));
  click(gWCN.btnSave);
  EXPECT_FLOAT_EQ(grProd.fMasterLevel, levelAsShown(0.25f)) << "as its text gives it, as the next opening reads it";
  EXPECT_TRUE(guiGadgetDisabled(gWCN.btnSave));
  // The strip's own move is not sent back as a second change.
  WCN_setFader(JIX_CTRL_MASTER, 1, 2000, false);
  EXPECT_TRUE(takeSends().empty());
  EXPECT_NEAR(grMasterFader.fFadersMasterLevel, sliderValueToLevel(2000, 1.0f), 1e-6f);
}

// ---- The window's layout by the production's devices, without a device map.
class FadersLayout : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    LoadLanguage("ENUS", 0);
    grProd = tyProd{};
    grCtrlSetup = grCtrlSetupDef;
    grCtrlSetup.nController = JIX_CTRL_BCF2000;
  }
  void TearDown() override {
    if (gbFadersWindowOpen) WCN_Form_Unload();
    grCtrlSetup = grCtrlSetupDef;
    grProd = tyProd{};
    grMasterFader.bFadersMasterActive = false;
    WCN_initControllers();
    if (bOtherFont_) {
      jixSetGadgetFont(-1, jixtest::kTestFontNo);
      guiFreeFont(kOther);
    }
    if (bMadeGeneral_) guiFreeFont(kGeneral);
  }
  static constexpr int kGeneral = 1, kOther = jixtest::kTestFontNo + 1;
  // The general font, and a much larger one that another window's builder
  // may leave as the default for new controls.
  void loadFonts() {
    bMadeGeneral_ = !guiIsFont(kGeneral);
    if (bMadeGeneral_) {
      ASSERT_TRUE(guiLoadFont(kGeneral, jixtest::testFontFamily(), 9, 0));
    }
    ASSERT_TRUE(guiLoadFont(kOther, jixtest::testFontFamily(), 20, GUI_FONT_BOLD));
    bOtherFont_ = true;
  }
  bool bMadeGeneral_ = false, bOtherFont_ = false;
};

TEST_F(FadersLayout, TheDevicesDecideThePanelTheButtonsAndTheSize) {
  struct Case {
    int nInputs, nOutputs;
    bool bEQ, bClearSolos;
    int nWidth, nHeight;
  };
  const Case cases[] = {{2, 4, true, true, 463, 470}, {0, 1, false, false, 264, 325}, {1, 0, true, false, 463, 470},
                        {0, 3, false, true, 348, 325}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.nInputs) + " in, " + std::to_string(k.nOutputs) + " out");
    for (int i = 0; i < k.nInputs; i++) grProd.aLiveInputLogicalDevs[i].sLogicalDev = "In" + std::to_string(i + 1);
    for (int i = 0; i < k.nOutputs; i++) grProd.aAudioLogicalDevs[i].sLogicalDev = "Out" + std::to_string(i + 1);
    WCN_Form_Show();
    ASSERT_TRUE(guiIsWindow(WCN));
    EXPECT_EQ(grWCN.nCtrlCount, k.nInputs + k.nOutputs + 1);
    EXPECT_EQ(gWCN.cntEQPanel != 0, k.bEQ);
    // The panel, its border and its last knob are wholly inside the window.
    if (k.bEQ) {
      EXPECT_LE(guiGadgetX(gWCN.cntEQPanel) + guiGadgetWidth(gWCN.cntEQPanel), guiWindowWidth(WCN));
    }
    EXPECT_EQ(gWCN.btnClearSolos != 0, k.bClearSolos);
    EXPECT_EQ(guiWindowWidth(WCN), static_cast<int>(std::lround(k.nWidth * _ScaleDPI_X_)));
    EXPECT_EQ(guiWindowHeight(WCN), static_cast<int>(std::lround(k.nHeight * _ScaleDPI_Y_)));
    for (int n = 1; n <= grWCN.nCtrlCount; n++) EXPECT_EQ(strip(n).nCvsSelect != 0, k.bEQ && n <= k.nInputs) << n;
    // The live-input assignment label only with live inputs.
    EXPECT_EQ(!guiGadgetHidden(gWCN.cvsFaderAssignments[0]), k.nInputs > 0);
    // No device in any map: the strips show but take nothing over.
    EXPECT_EQ(strip(1).nDevPtr, -1);
    WCN_Form_Unload();
    EXPECT_FALSE(guiIsWindow(WCN));
    grProd = tyProd{};
  }
}

// The window's controls are made in the general font, whatever font the
// window built before left as the default for new controls.
TEST_F(FadersLayout, TheControlsAreInTheGeneralFontWhateverWasBuiltBefore) {
  ASSERT_NO_FATAL_FAILURE(loadFonts());
  jixSetGadgetFont(-1, kOther);
  grProd.aLiveInputLogicalDevs[0].sLogicalDev = "In1";
  grProd.aAudioLogicalDevs[0].sLogicalDev = "Out1";
  WCN_Form_Show();
  ASSERT_TRUE(guiIsWindow(WCN));
  for (int g : {gWCN.btnSave, gWCN.btnClose, gWCN.btnClearSolos, gWCN.lblSelection, gWCN.lblEQGain[0]})
    EXPECT_EQ(gaGadgetProps[static_cast<size_t>(g - 4096)].nFontNo, kGeneral) << getGadgetName(g);
  WCN_Form_Unload();
}

// The strips' buttons, lights, labels and selectors are redrawn whenever
// their state changes, long after the window was built: they keep the
// general font they were first drawn in, whatever font a window built since
// (an information message, the cue panels) left as the default.
TEST_F(FadersLayout, StripsRedrawnLaterKeepTheFontTheyOpenedWith) {
  ASSERT_NO_FATAL_FAILURE(loadFonts());
  grProd.aLiveInputLogicalDevs[0].sLogicalDev = "In1";
  grProd.aLiveInputLogicalDevs[1].sLogicalDev = "In2";
  grProd.aAudioLogicalDevs[0].sLogicalDev = "Out1";
  WCN_Form_Show();
  ASSERT_TRUE(guiIsWindow(WCN));
  const tyFaderCtrl& s = strip(1);
  const std::vector<int> aCanvases = {s.nCvsLabel, s.nCvsMute, s.nCvsSolo, s.nCvsLive, s.nCvsSelect,
                                      gWCN.cvsLoCut, gWCN.cvsEQBand[0], gWCN.cvsFaderAssignments[0]};
  std::vector<std::vector<int>> aOpened;
  for (int n : aCanvases) {
    aOpened.push_back(jixtest::canvasPixels(n));
    ASSERT_FALSE(aOpened.back().empty()) << getGadgetName(n);
  }
  jixSetGadgetFont(-1, kOther);  // as another window's builder leaves it
  WCN_setButtons(1);
  WCN_setLabel(1);
  WCN_setSelectButtons();
  WCN_setEQLabels(-1);
  WCN_drawFaderAssignmentsIfReqd();
  for (size_t i = 0; i < aCanvases.size(); i++)
    EXPECT_TRUE(jixtest::canvasPixels(aCanvases[i]) == aOpened[i])
        << getGadgetName(aCanvases[i]) << " redrawn in another font";
  WCN_Form_Unload();
}

}  // namespace
