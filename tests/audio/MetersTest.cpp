// The meters: bars laid out for the current map's outputs, labels, gain
// marks, levels and the spectrum measured from what the mixers render, and
// the test tone heard in the rendered file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AudioDevEnv.h"
#include "AudioDevFixture.h"
#include "AudioTestSupport.h"
#include "GuiEnv.h"
#include "TempHome.h"
#include "platform/audio/JixAudio.h"
#include "audio/Preview.h"
#include "audio/TestTone.h"
#include "audio/VUDisplay.h"
#include "audio/VUMeters.h"
#include "control/MTC.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/ProdLevel.h"
#include "ui/PreWindows.h"

namespace {

using audiodev::AudioDevFixture;

constexpr int kWindow = 36;
constexpr int kMeterW = 200, kMeterH = 62, kLabelH = 18;

class MetersTest : public AudioDevFixture {
protected:
  void SetUp() override {
    AudioDevFixture::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    gnThreadNo = JIX_THREAD_MAIN;  // the meters are drawn on the main thread
    openMeterWindow();
    gnVisMode = JIX_VIS_LEVELS;
    gnPeakMode = JIX_PEAK_NONE;
    gnCtrlPanelPos = 0;
    gnVUBarWidth = 18;
    gbUseBASS = true;
    gaMeterBar.clear();
    gaLevelPeak.clear();
    gaFFTPeak.clear();
    grVU = tyVU{};
  }
  void TearDown() override {
    if (guiIsWindow(kWindow)) guiCloseWindow(kWindow);
    gWMN = tyWMNGadgets{};
    AudioDevFixture::TearDown();
  }

  void openMeterWindow() {
    ASSERT_TRUE(guiOpenWindow(kWindow, 0, 0, kMeterW + 20, kMeterH + kLabelH + 20, "meters", GUI_WINDOW_INVISIBLE, 0));
    gWMN.cntToolbarAndVU = jixContainerGadget(0, 0, kMeterW, kMeterH + kLabelH, 0, "cntToolbarAndVU");
    gWMN.cvsVULabels = jixCanvasGadget(0, 0, 10, kLabelH, 0, "cvsVULabels");
    gWMN.cvsVUDisplay = jixCanvasGadget(0, kLabelH, 10, kMeterH, 0, "cvsVUDisplay");
    guiCloseGadgetList();
    initVU();
  }

  // Front on outputs 1-2 of the WAV-file device, through its mixer.
  int bindFrontToWavDevice() {
    setenv("JIX_AUDIO_FILE_CHANS", "2", 1);
    grDriverSettings.bUseBASSMixer = true;
    addDevMap(JIX_DRV_BASS_DS);
    int d = addAudioOutput("Front", "WAV file", "1-2", BASS_SPEAKER_FRONT);
    EXPECT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_DS, false), 1);
    mapAudLogicalDevsToPhysicalDevs(JIX_DRV_BASS_DS);
    EXPECT_GE(gaDev[d].nMixerStreamPtr, 0);
    return d;
  }
  // A mono output on outputs the two-channel WAV-file device lacks
  // (sOutput "3" or "4" of the rear pair, nSide its speaker): its mixer is
  // made stereo and the output plays as that side of it.
  int bindMonoOnOneSide(const char* sOutput, DWORD nSide) {
    setenv("JIX_AUDIO_FILE_CHANS", "2", 1);
    grDriverSettings.bUseBASSMixer = true;
    addDevMap(JIX_DRV_BASS_DS);
    const int d = addAudioOutput("Mono", "WAV file", sOutput, static_cast<int>(BASS_SPEAKER_REAR | nSide));
    EXPECT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_DS, false), 1);
    mapAudLogicalDevsToPhysicalDevs(JIX_DRV_BASS_DS);
    const int m = gaDev[d].nMixerStreamPtr;
    EXPECT_TRUE(m >= 0 && gaMixerStreams[m].nMixerHandle != 0 && gaMixerStreams[m].bMatrixMono);
    return d;
  }
  // One output on the WAV-file device of two channels, played without
  // mixers, and the production properties' working copies of the production
  // and its map.
  void bindPlainWavOutput(const std::string& sName, const std::string& sOutputs, int nSpeakerFlags, int* pDev) {
    setenv("JIX_AUDIO_FILE_CHANS", "2", 1);
    grDriverSettings.bUseBASSMixer = false;
    addDevMap(JIX_DRV_BASS_DS);
    const int d = addAudioOutput(sName, "WAV file", sOutputs, nSpeakerFlags);
    ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_DS, false), 1);
    mapAudLogicalDevsToPhysicalDevs(JIX_DRV_BASS_DS);
    ASSERT_FALSE(gbUseBASSMixer);
    gnLastDevMap = grProd.nDevMapPtr;
    gnLastDev = d;
    grProdForDevChgs = grProd;
    loadDevMapsForDevChgs(false);
    *pDev = d;
  }
  // A map of the audio server with n outputs D0, D1, ..., one server output
  // metered for each.
  void addServerOutputs(int n) {
    addDevMap(JIX_DRV_SMS_ASIO);
    gaSMSOutput.clear();
    for (int o = 0; o < n; ++o) {
      const int d = addAudioOutput("D" + std::to_string(o), "Card", std::to_string(o + 1));
      gaSMSOutput.push_back({o, d, d});
    }
    gnSMSOutputCount = n;
  }
  // A sine of the frequency and peak, decoding at the test rate.
  uint32_t sineSource(double dFrequency, float fPeak) {
    sine_ = {dFrequency, fPeak, 0};
    return BASS_StreamCreate(audiotest::kRate, 2, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT, sineProc, &sine_);
  }
  struct Sine { double dFrequency; float fPeak; int64_t n; } sine_{};
  static DWORD sineProc(HSTREAM, void* buffer, DWORD length, void* user) {
    Sine& w = *static_cast<Sine*>(user);
    float* p = static_cast<float*>(buffer);
    for (DWORD i = 0; i < length / sizeof(float) / 2; ++i, ++w.n) {
      float v = w.fPeak * (float)std::sin(2.0 * M_PI * w.dFrequency * w.n / audiotest::kRate);
      p[2 * i] = p[2 * i + 1] = v;
    }
    return length;
  }
  // A 1 kHz tone through the front mixer, measured once in a spectrum mode.
  void measureToneSpectrum(int nVisMode) {
    const int d = bindFrontToWavDevice();
    measureToneSpectrumOf(gaDev[d].nMixerStreamPtr, nVisMode);
  }
  // The same through the mixer of slot nMixer, the one the arrows chose.
  void measureToneSpectrumOf(int nMixer, int nVisMode) {
    gnVisMode = nVisMode;
    gnVUMixerPtr = nMixer;
    HSTREAM h = sineSource(1000.0, 0.5f);
    ASSERT_TRUE(BASS_Mixer_StreamAddChannel(gaMixerStreams[gnVUMixerPtr].nMixerHandle, h, 0));
    setVolumeFactor();
    displayVULabels();
    startVUDisplayIfReqd(false);
    ASSERT_TRUE(gbVURunning);
    ASSERT_NE(ghVUSource, 0u);
    render(9600);
    updateSpectrumBASS();
  }
  // The spectrum measured stands up somewhere: a bar above a quarter of the
  // meter, or a lit pixel of the graph.
  static void expectSpectrumShown(int nVisMode) {
    if (nVisMode == JIX_VIS_FFTBARS) {
      ASSERT_EQ(gaMeterBar.size(), static_cast<size_t>(JIX_FFT_BARS));
      EXPECT_TRUE(std::any_of(gaMeterBar.begin(), gaMeterBar.end(),
                              [](const tyMeterBar& b) { return b.nBarHeight > grVU.nHeight / 4; }));
    } else {
      EXPECT_TRUE(std::any_of(gaVUPixels.begin(), gaVUPixels.end(), [](uint8_t v) { return v != 0; }));
    }
  }
  // The waveform of a tone through the mixer of slot nMixer: a channel's
  // trace is drawn, and the mixer gives up no samples to it.
  void expectWaveformOf(int nMixer) {
    const uint32_t hMixer = gaMixerStreams[static_cast<size_t>(nMixer)].nMixerHandle;
    ASSERT_NO_FATAL_FAILURE(measureToneSpectrumOf(nMixer, JIX_VIS_WAVE));
    EXPECT_EQ(ghVUSource, hMixer);
    const QWORD qBefore = BASS_ChannelGetPosition(hMixer, BASS_POS_BYTE);
    updateSpectrumBASS();
    EXPECT_EQ(BASS_ChannelGetPosition(hMixer, BASS_POS_BYTE), qBefore) << "the waveform took samples";
    const int nH = grVU.nHeight;
    EXPECT_TRUE(std::any_of(gaVUPixels.begin(), gaVUPixels.end(), [nH](uint8_t v) { return v > nH; }))
        << "no channel's trace";
  }
  audiotest::tyWav heard() {
    closeDevices(JIX_DRV_BASS_DS);
    return audiotest::readWav(audiodev::sharedModeFile());
  }

  // Devices without mixers: nBassDevice 1 and the channel count of the range.
  void addPlainOutput(const std::string& sName, const std::string& sOutputs) {
    int d = addAudioOutput(sName, "Speakers", sOutputs);
    gaDev[d].nBassDevice = 1;
  }

  std::vector<std::string> labels() const {
    std::vector<std::string> v;
    for (const tyMeterBar& b : gaMeterBar) v.push_back(b.sLabel);
    return v;
  }

  // The colour of the meter canvas at (x, y), as 0xBBGGRR.
  int pixelAt(int x, int y) {
    guiStartDrawingCanvas(gWMN.cvsVUDisplay);
    int c = guiPoint(x, y);
    guiStopDrawing();
    return c & 0xFFFFFF;
  }
};

TEST_F(MetersTest, LaysOutBarsAndLabelsPerDevice) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> outputs;
    std::vector<std::string> labels;
    int gap;
  };
  const std::vector<Case> cases = {
      {"one stereo device", {{"Front", "1-2"}}, {"Front", ""}, 4},
      {"a mono and a stereo device", {{"Mon", "3"}, {"Front", "1-2"}}, {"Mon", "Front", ""}, 4},
      // Two bars, the second numbered: the name is not shared as a pair's is.
      {"a four-channel device", {{"Quad", "1-4"}}, {"Quad", "2"}, 4},
      {"eight devices", std::vector<std::pair<std::string, std::string>>(8, {"D", "1"}), std::vector<std::string>(8, "D"), 4},
      {"nine devices", std::vector<std::pair<std::string, std::string>>(9, {"D", "1"}), std::vector<std::string>(9, "D"), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetForCase();
    gbUseBASS = true;
    addDevMap(JIX_DRV_BASS_DS);
    gbUseBASSMixer = false;
    for (auto& [name, range] : c.outputs) addPlainOutput(name, range);
    displayVULabels();
    EXPECT_EQ(labels(), c.labels);
    ASSERT_EQ(grVU.nBarCount, (int)c.labels.size());
    EXPECT_EQ(grVU.nWidth, kMeterW & ~3);  // stretched to the panel's edge
    // Bars of one device stand a pitch apart; the next device a gap further.
    if (c.outputs.size() > 1 && c.outputs[0].second.size() == 1) {
      EXPECT_EQ(gaMeterBar[1].nSlotX - gaMeterBar[0].nSlotX, grVU.nPitch + c.gap);
    }
    EXPECT_LE(grVU.nBarWidth, grVU.nPitch);
  }
}

TEST_F(MetersTest, AnAsioMixerGivesABarPerChannelNumberedFromTwo) {
  addDevMap(JIX_DRV_BASS_ASIO);
  gbUseBASSMixer = true;
  int d = addAudioOutput("Surround", "Card", "1-6");
  gaMixerStreams[1] = tyMixerStream{};
  gaMixerStreams[1].bMixerASIO = true;
  gaMixerStreams[1].nMixerChans = 6;
  gaDev[d].nMixerStreamPtr = 1;
  displayVULabels();
  EXPECT_EQ(labels(), (std::vector<std::string>{"Surround", "2", "3", "4", "5", "6"}));
  // Another mixer of six channels gives two bars, the second numbered; one
  // of two channels shares its name under both.
  for (const int nChans : {6, 2}) {
    gaMixerStreams[1].bMixerASIO = false;
    gaMixerStreams[1].nMixerChans = nChans;
    displayVULabels();
    EXPECT_EQ(labels(), (std::vector<std::string>{"Surround", nChans == 2 ? "" : "2"})) << nChans;
  }
}

TEST_F(MetersTest, LongLabelsAreShortenedButNeverBelowFourCharacters) {
  guiStartDrawingCanvas(gWMN.cvsVULabels);
  const std::string sLong = "Auditorium Left Fill";
  const int nFull = guiTextWidth(sLong);
  std::string sHalf = compactVULabel(sLong, nFull / 2);
  EXPECT_LT(guiTextWidth(sHalf), nFull / 2 + 1);
  EXPECT_EQ(sHalf.substr(sHalf.size() - 3), "...");
  EXPECT_EQ(sLong.compare(0, sHalf.size() - 3, sHalf, 0, sHalf.size() - 3), 0);
  // Characters are counted, not bytes: accented and Japanese names keep four
  // characters too, and one of fewer than five is never shortened.
  const struct {
    const char* sLabel;
    const char* sShown;
  } cases[] = {
      {"Auditorium Left Fill", "Audi..."}, {"Mono", "Mono"},         {"Bühne links", "Bühn..."},
      {"Öölö", "Öölö"},                   {"舞台左", "舞台左"},       {"舞台左スピーカー", "舞台左ス..."},
  };
  for (const auto& c : cases) EXPECT_EQ(compactVULabel(c.sLabel, 1), c.sShown) << c.sLabel;
  guiStopDrawing();
}

TEST_F(MetersTest, GainMarksStandWhereTheOutputGainIsBelowTheTop) {
  addDevMap(JIX_DRV_BASS_DS);
  gbUseBASSMixer = false;
  addPlainOutput("Front", "1-2");
  addPlainOutput("Rear", "3-4");
  gaDev[1].fDevOutputGain = 0.25f;
  gaDev[0].fDevOutputGain = gfMaxLevel;
  displayVULabels();
  ASSERT_EQ(gaMeterBar.size(), 4u);
  EXPECT_EQ(gaMeterBar[0].nGainY, -1);
  EXPECT_EQ(gaMeterBar[2].nGainY, (int)std::lround(0.5 * grVU.nHeight - 1));
  EXPECT_TRUE(grVU.bGainMarks);
}

// With the audio server each bar shows the level of the output it is labelled
// for, also on a last bank that the server's meter poll moves back to hold a
// whole bank; the live-input test's level is the field after the outputs'.
TEST_F(MetersTest, ServerBarsShowTheOutputsTheyAreLabelledFor) {
  addServerOutputs(40);
  gbLiveTestRunning = true;
  gnLiveTestFirstInput = 3;
  gnLiveTestInputDevPtr = 0;
  gnLiveTestLastValue = -1;
  displayLabelsSMS();  // the canvas takes its width: the first bank is shown
  gnSMSVUFirstOutput = 32;  // the second bank, as the paging arrow sets it
  buildVUCommandString();
  displayLabelsSMS();
  ASSERT_FALSE(gaMeterBar.empty());
  // The server answers each output polled, in the order asked, with its
  // number + 10, then the live input with 200.
  const std::string sCommand = grSMS.sVUCommand;
  ASSERT_EQ(sCommand.rfind("get vu o ", 0), 0u) << sCommand;
  std::string sReply = "VU ";
  for (int n = grSMSVU.nFirstShown; n <= grSMSVU.nLastShown; ++n)
    sReply += "O" + std::to_string(n) + "=" + std::to_string(n + 10) + " ";
  sReply += "I3=200";
  grSMS.sVUReply = sReply;
  updateSpectrumSMS();
  for (const tyMeterBar& bar : gaMeterBar) {
    ASSERT_EQ(bar.sLogicalDev.rfind('D', 0), 0u);
    EXPECT_EQ(bar.nServerLevel, std::stoi(bar.sLogicalDev.substr(1)) + 10) << bar.sLogicalDev;
  }
  EXPECT_EQ(gnLiveTestLevel, (int)std::lround(200 * 120.0 / 255.0) - 1);
  // A wider panel starts again at the first bank, and the poll follows it.
  guiResizeGadget(gWMN.cntToolbarAndVU, GUI_KEEP, GUI_KEEP, kMeterW + 8, GUI_KEEP);
  displayLabelsSMS();
  EXPECT_EQ(gnSMSVUFirstOutput, 0);
  EXPECT_EQ(grSMSVU.nFirstShown, 0);
  ASSERT_FALSE(gaMeterBar.empty());
  EXPECT_EQ(gaMeterBar[0].sLogicalDev, "D0");
  // With the meters off no bar is laid out; the live level is still found.
  gnVisMode = JIX_VIS_NONE;
  gaMeterBar.clear();
  grSMS.sVUReply = sReply.substr(0, sReply.rfind('=') + 1) + "100";
  updateSpectrumSMS();
  EXPECT_EQ(gnLiveTestLevel, (int)std::lround(100 * 120.0 / 255.0) - 1);
  gbLiveTestRunning = false;
  gnLiveTestInputDevPtr = -1;
  gaSMSOutput.clear();
  gnSMSOutputCount = 0;
  gnSMSVUFirstOutput = 0;
  grSMS.sVUReply.clear();
}

// The server's outputs after a group on fewer outputs took over while a
// later bank was shown: the poll asks for the first bank, and the bars and
// their labels are those outputs; a group with no outputs leaves no bars.
TEST_F(MetersTest, ServerBarsFollowAGroupOfFewerOutputsShownOnALaterBank) {
  addServerOutputs(40);
  displayLabelsSMS();
  gnSMSVUFirstOutput = 32;  // the second bank, as the paging arrow sets it
  buildVUCommandString();
  displayLabelsSMS();
  ASSERT_FALSE(gaMeterBar.empty());
  ASSERT_NE(gaMeterBar[0].sLogicalDev, "D0");
  // The next group meters two outputs, as its build leaves them.
  gaSMSOutput.resize(2);
  gnSMSOutputCount = 2;
  buildVUCommandString();
  displayLabelsSMS();
  EXPECT_EQ(grSMS.sVUCommand.rfind("get vu o 0-1", 0), 0u) << grSMS.sVUCommand;
  std::vector<std::string> aBars;
  for (const tyMeterBar& bar : gaMeterBar) aBars.push_back(bar.sLogicalDev);
  EXPECT_EQ(aBars, (std::vector<std::string>{"D0", "D1"}));
  // And then a group with none.
  gaSMSOutput.clear();
  gnSMSOutputCount = 0;
  buildVUCommandString();
  displayLabelsSMS();
  EXPECT_EQ(grSMS.sVUCommand, "");
  EXPECT_TRUE(gaMeterBar.empty());
  gnSMSVUFirstOutput = 0;
}

// A constant signal through a mixer on the WAV-file device: the bars follow
// the square-root law and the canvas shows them, from the bottom up.
TEST_F(MetersTest, LevelBarsFollowWhatTheMixerRenders) {
  int d = bindFrontToWavDevice();
  ASSERT_GE(gaDev[d].nMixerStreamPtr, 0);
  const tyMixerStream& rMixer = gaMixerStreams[gaDev[d].nMixerStreamPtr];
  uint32_t hLeftQuarter = constantSource(0.25f, 2);
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(rMixer.nMixerHandle, hLeftQuarter, 0));
  setVolumeFactor();
  clearVUDisplay();
  displayVULabels();
  render(4800);
  updateSpectrumBASS();
  ASSERT_EQ(gaMeterBar.size(), 2u);
  const int nExpected = (int)std::lround(std::sqrt(0.25) * grVU.nHeight - 1) - 1;
  for (const tyMeterBar& bar : gaMeterBar) {
    EXPECT_NEAR(bar.fMeterLevel, 0.25f, 0.001f);
    EXPECT_EQ(bar.nBarHeight, nExpected);
  }
  const int x = gaMeterBar[0].nBarX + 2;
  EXPECT_NE(pixelAt(x, grVU.nHeight - 1), 0);                 // inside the bar
  EXPECT_EQ(pixelAt(x, grVU.nHeight - nExpected - 3), 0);     // above it
  EXPECT_TRUE(guiSaveWindowPNG(kWindow, jixtest::artefactDir() + "/meters-levels.png"));
}

// Received timecode is drawn over the level bars; once it has stopped, the
// next pass takes it away, though nothing sounds and the bars stand as before.
TEST_F(MetersTest, TimecodeDrawnOverSilentMetersGoesWhenItStops) {
  bindFrontToWavDevice();
  setVolumeFactor();
  clearVUDisplay();
  displayVULabels();
  updateSpectrumBASS();  // silence, as drawn
  struct Restore {
    int nTime = grMTCReceive.nCurrTime;
    bool bStopped = grMTCReceive.bStopped;
    int nLocn = gaOperModeOptions[gnOperMode].nMTCDispLocn;
    ~Restore() {
      gbMTCReceiveRunning = false;
      grMTCReceive.nCurrTime = nTime;
      grMTCReceive.bStopped = bStopped;
      gaOperModeOptions[gnOperMode].nMTCDispLocn = nLocn;
    }
  } restore;
  gaOperModeOptions[gnOperMode].nMTCDispLocn = JIX_MTC_DISP_METERS;
  grMTCReceive.nCurrTime = 3723000;
  grMTCReceive.bStopped = grMTCReceive.bStopAtOnce = false;
  gbMTCReceiveRunning = true;
  // Lit pixels in the meter's top right corner, where the time stands.
  const auto litInTimeCorner = [this] {
    int n = 0;
    for (int y = 0; y < grVU.nHeight / 2; ++y)
      for (int x = grVU.nWidth / 2; x < grVU.nWidth; ++x) n += pixelAt(x, y) != 0;
    return n;
  };
  updateSpectrumBASS();
  ASSERT_GT(litInTimeCorner(), 0) << "the received time is drawn over the meters";
  gbMTCReceiveRunning = false;
  grMTCReceive.bStopped = true;
  updateSpectrumBASS();
  EXPECT_EQ(litInTimeCorner(), 0) << "the stopped time stays on the meters";
  closeDevices(JIX_DRV_BASS_DS);
}

// While the faders window holds an output it plays at that fader's level,
// not the map's gain: the bar follows the fader.
TEST_F(MetersTest, ALevelBarFollowsTheFadersWindowsHeldFader) {
  const int d = bindFrontToWavDevice();
  ASSERT_GE(gaDev[d].nMixerStreamPtr, 0);
  const tyMixerStream& rMixer = gaMixerStreams[gaDev[d].nMixerStreamPtr];
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(rMixer.nMixerHandle, constantSource(0.5f, 2), 0));
  gaDev[d].fDevOutputGain = 1.0f;
  gaDev[d].bFaderOrigSaved = true;
  gaDev[d].fFaderOrigGain = 0.25f;
  setVolumeFactor();
  clearVUDisplay();
  displayVULabels();
  render(4800);
  updateSpectrumBASS();
  gaDev[d].bFaderOrigSaved = false;
  ASSERT_EQ(gaMeterBar.size(), 2u);
  for (const tyMeterBar& bar : gaMeterBar) EXPECT_NEAR(bar.fMeterLevel, 0.125f, 0.001f);
  closeDevices(JIX_DRV_BASS_DS);
}

// A mono output whose device has no speakers where the map puts it plays as
// one side of a stereo mixer: its bar shows that side, not the silent one.
TEST_F(MetersTest, AMonoOutputPlayedOnOneSideOfAStereoMixerShowsItsLevel) {
  struct tyCase {
    const char* sOutput;
    DWORD nSide;
  };
  for (const tyCase& c : {tyCase{"3", BASS_SPEAKER_LEFT}, tyCase{"4", BASS_SPEAKER_RIGHT}}) {
    SCOPED_TRACE(c.sOutput);
    const int d = bindMonoOnOneSide(c.sOutput, c.nSide);
    ASSERT_GE(gaDev[d].nMixerStreamPtr, 0);
    const tyMixerStream& rMixer = gaMixerStreams[gaDev[d].nMixerStreamPtr];
    ASSERT_TRUE(rMixer.bMatrixMono);
    ASSERT_EQ(rMixer.nMixerChans, 1);
    // A mono source, placed on the mixer's side as the item channels are.
    const uint32_t hSource = constantSource(0.25f, 1);
    ASSERT_TRUE(BASS_Mixer_StreamAddChannel(rMixer.nMixerHandle, hSource, BASS_MIXER_MATRIX));
    const float aMatrix[2] = {rMixer.fMatrixLeft, rMixer.fMatrixRight};
    ASSERT_TRUE(BASS_Mixer_ChannelSetMatrix(hSource, aMatrix));
    setVolumeFactor();
    clearVUDisplay();
    displayVULabels();
    render(4800);
    updateSpectrumBASS();
    ASSERT_EQ(gaMeterBar.size(), 1u);
    EXPECT_NEAR(gaMeterBar[0].fMeterLevel, 0.25f, 0.001f);
    closeDevices(JIX_DRV_BASS_DS);
  }
}

// Meters laid out while an output had no device yet (a file opened for it
// binds it later) take it in at the next pass once the devices are bound
// again: until then its sound had no bar.
TEST_F(MetersTest, OutputsBoundAfterTheLayoutGetTheirBarsAtTheNextPass) {
  // The display is cleared from the mode's settings, as in the main window.
  struct tyRestore {
    tyOperModeOptions kept = gaOperModeOptions[gnOperMode];
    ~tyRestore() {
      gbMainWindowOpened = false;
      gaOperModeOptions[gnOperMode] = kept;
    }
  } restore;
  gaOperModeOptions[gnOperMode].nVisMode = JIX_VIS_LEVELS;
  gaOperModeOptions[gnOperMode].nPeakMode = JIX_PEAK_NONE;
  gaOperModeOptions[gnOperMode].nCtrlPanelPos = 0;
  gaOperModeOptions[gnOperMode].nVUBarWidth = 0;
  gbMainWindowOpened = true;
  setenv("JIX_AUDIO_FILE_CHANS", "2", 1);
  grDriverSettings.bUseBASSMixer = true;
  addDevMap(JIX_DRV_BASS_DS);
  const int d = addAudioOutput("Front", "WAV file", "1-2", BASS_SPEAKER_FRONT);
  displayVULabels();
  startVUDisplayIfReqd(false);
  ASSERT_TRUE(gbVURunning);
  EXPECT_TRUE(gaMeterBar.empty()) << "no device to measure yet";

  ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_DS, false), 1);
  mapAudLogicalDevsToPhysicalDevs(JIX_DRV_BASS_DS);
  ASSERT_GE(gaDev[d].nMixerStreamPtr, 0);
  render(4800);
  updateSpectrumBASS();
  EXPECT_EQ(labels(), (std::vector<std::string>{"Front", ""}));
}

// Without mixers a device's bars sum the channels that play straight on it,
// each weighed by its volume, a pan to one side silencing the other.
TEST_F(MetersTest, LevelBarsWithoutMixersWeighEachChannelByItsVolumeAndPan) {
  int d = -1;
  ASSERT_NO_FATAL_FAILURE(bindPlainWavOutput("Front", "1-2", BASS_SPEAKER_FRONT, &d));
  ASSERT_GT(gaDev[d].nBassDevice, 0);
  const uint32_t h = constantSource(0.5f, 2, gaDev[d].nBassDevice);
  ASSERT_TRUE(BASS_ChannelPlay(h, FALSE));
  gaDev[d].nVUChanCount = 1;
  gaDev[d].aVUChan[0] = static_cast<int>(h);
  gaDev[d].aVUChanSel[0] = 0;
  setVolumeFactor();
  displayVULabels();
  ASSERT_EQ(gaMeterBar.size(), 2u);
  const struct {
    float fVolume, fPan, fLeft, fRight;
  } cases[] = {
      {1.0f, 0.0f, 0.5f, 0.5f}, {1.0f, 1.0f, 0.0f, 0.5f}, {1.0f, -1.0f, 0.5f, 0.0f},
      {0.5f, 0.0f, 0.25f, 0.25f}, {1.0f, 0.5f, 0.25f, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("volume " + std::to_string(c.fVolume) + ", pan " + std::to_string(c.fPan));
    BASS_ChannelSetAttribute(h, BASS_ATTRIB_VOL, c.fVolume);
    BASS_ChannelSetAttribute(h, BASS_ATTRIB_PAN, c.fPan);
    render(4800);
    updateSpectrumBASS();
    EXPECT_NEAR(gaMeterBar[0].fMeterLevel, c.fLeft, 0.001f);
    EXPECT_NEAR(gaMeterBar[1].fMeterLevel, c.fRight, 0.001f);
  }
}

TEST_F(MetersTest, PeakMarksHoldUntilReset) {
  addDevMap(JIX_DRV_BASS_DS);
  gbUseBASSMixer = false;
  addPlainOutput("Front", "1");
  gnPeakMode = JIX_PEAK_HOLD;
  displayVULabels();
  gaMeterBar[0].nBarHeight = 30;
  gaLevelPeak.assign(1, tyPeak{30, 0});
  drawVUDisplay();
  EXPECT_NE(pixelAt(gaMeterBar[0].nBarX + 1, grVU.nHeight - 31), 0);  // the peak line
  clearVUDisplay();  // Hold keeps the peak
  EXPECT_EQ(gaLevelPeak[0].nHeight, 30);
  resetPeaks(true);
  EXPECT_EQ(gaLevelPeak[0].nHeight, 0);
}

int64_t gqMeterClock = 0;
int64_t meterClock() { return gqMeterClock; }

// In Auto a peak mark stands a whole second over a silent local output, and
// over a silent server output until more than two seconds have passed; it
// then falls to the bar.
TEST_F(MetersTest, AutoPeaksFallAfterOneSecondLocallyAndAfterTwoFromTheServer) {
  struct Case {
    const char* what;
    bool bServer;
    int nAfterMs;
    bool bFallen;
  };
  const Case cases[] = {
      {"local, 999 ms", false, 999, false},
      {"local, 1000 ms", false, 1000, true},
      {"server, 2000 ms", true, 2000, false},
      {"server, 2001 ms", true, 2001, true},
  };
  constexpr int64_t kPeakSet = 50000;
  sysSetMillisecondClock(meterClock);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetForCase();
    gnPeakMode = JIX_PEAK_AUTO;
    gbVUClearRequested = false;
    gaSMSOutput.clear();
    if (c.bServer) {
      gbUseBASS = false;
      addDevMap(JIX_DRV_SMS_ASIO);
      const int d = addAudioOutput("Front", "Card", "1");
      gaSMSOutput.push_back({0, d, d});
      gnSMSOutputCount = 1;
      gnSMSVUFirstOutput = 0;
      displayLabelsSMS();
      grSMS.sVUReply = "VU O0=0";
    } else {
      gbUseBASS = true;
      addDevMap(JIX_DRV_BASS_DS);
      gbUseBASSMixer = false;
      addPlainOutput("Front", "1");
      displayVULabels();
    }
    ASSERT_EQ(gaMeterBar.size(), 1u);
    ASSERT_EQ(gaLevelPeak.size(), 1u);
    gaLevelPeak[0] = tyPeak{30, kPeakSet};
    gqMeterClock = kPeakSet + c.nAfterMs;
    if (c.bServer) updateSpectrumSMS();
    else updateSpectrumBASS();
    EXPECT_LE(gaMeterBar[0].nBarHeight, 0);  // silent
    if (c.bFallen) {
      EXPECT_EQ(gaLevelPeak[0].nHeight, gaMeterBar[0].nBarHeight);
      EXPECT_EQ(gaLevelPeak[0].qTimeSet, gqMeterClock);
    } else {
      EXPECT_EQ(gaLevelPeak[0].nHeight, 30);
      EXPECT_EQ(gaLevelPeak[0].qTimeSet, kPeakSet);
    }
  }
  sysSetMillisecondClock(nullptr);
  gbUseBASS = true;
  gaSMSOutput.clear();
  gnSMSOutputCount = 0;
  grSMS.sVUReply.clear();
}

// The live-input test meter's peak mark stands at the loudest level of the
// last two seconds: a louder level lifts it at once, a quieter one leaves it
// standing, and it falls back to the level once it has stood more than two,
// also in a silence the server reports alike at every poll.
TEST_F(MetersTest, TheLiveInputPeakMarkRisesAtOnceAndFallsAfterTwoSeconds) {
  constexpr int kLiveWindow = kWindow + 1;
  ASSERT_TRUE(guiOpenWindow(kLiveWindow, 0, 0, 140, 20, "live", GUI_WINDOW_INVISIBLE, 0));
  gnLiveTestVUCanvas = jixCanvasGadget(0, 0, 121, 7, 0, "cvsLiveTestVU");
  guiCloseGadgetList();
  const auto lit = [](int x) {
    guiStartDrawingCanvas(gnLiveTestVUCanvas);
    const int c = guiPoint(x, 3) & 0xFFFFFF;
    guiStopDrawing();
    return c != 0;
  };
  const auto shown = [](int v) { return (int)std::lround(v * 120.0 / 255.0) - 1; };
  sysSetMillisecondClock(meterClock);
  gbUseBASS = false;
  gnVisMode = JIX_VIS_NONE;  // the main meters off: the live meter still runs
  gnPeakMode = JIX_PEAK_AUTO;
  gbLiveTestRunning = true;
  gnLiveTestInputDevPtr = 0;
  gnLiveTestLastValue = -1;
  gnLiveTestPeak = 0;
  gqLiveTestPeakTime = 0;
  grSMSVU.nCountShown = 0;  // no outputs polled: the live input's field is the first
  const auto reading = [](int64_t qAt, int nValue) {
    gqMeterClock = qAt;
    grSMS.sVUReply = "VU I1=" + std::to_string(nValue);
    updateSpectrumSMS();
  };
  constexpr int64_t t0 = 50000;
  reading(t0, 100);
  EXPECT_EQ(gnLiveTestPeak, shown(100));
  reading(t0 + 500, 250);
  EXPECT_EQ(gnLiveTestPeak, shown(250)) << "a louder level lifts the mark at once";
  reading(t0 + 1000, 50);
  EXPECT_EQ(gnLiveTestPeak, shown(250)) << "a quieter one leaves it standing";
  EXPECT_TRUE(lit(shown(250))) << "the mark drawn at the loudest level";
  EXPECT_FALSE(lit(shown(250) - 4)) << "black between the level and the mark";
  reading(t0 + 2500, 60);
  EXPECT_EQ(gnLiveTestPeak, shown(250)) << "stood 2000 ms: not yet";
  reading(t0 + 2501, 70);
  EXPECT_EQ(gnLiveTestPeak, shown(70)) << "stood more than 2000 ms: back to the level";
  EXPECT_FALSE(lit(shown(250)));
  // A burst, then silence that the server reports the same at every poll.
  reading(t0 + 3000, 240);
  reading(t0 + 3100, 0);
  reading(t0 + 4000, 0);
  EXPECT_TRUE(lit(shown(240)));
  reading(t0 + 5001, 0);
  EXPECT_EQ(gnLiveTestPeak, shown(0)) << "the mark falls in silence too";
  EXPECT_FALSE(lit(shown(240))) << "and is no longer drawn";
  sysSetMillisecondClock(nullptr);
  gbLiveTestRunning = false;
  gnLiveTestInputDevPtr = -1;
  gnLiveTestVUCanvas = 0;
  grSMS.sVUReply.clear();
  gbUseBASS = true;
  guiCloseWindow(kLiveWindow);
}

// A 1 kHz tone lifts the FFT bar whose bins hold 1 kHz the most.
TEST_F(MetersTest, SpectrumBarsPeakAtTheTonesBand) {
  ASSERT_NO_FATAL_FAILURE(measureToneSpectrum(JIX_VIS_FFTBARS));
  ASSERT_EQ(gaMeterBar.size(), (size_t)JIX_FFT_BARS);
  // The tone's band among the bins above the DC value (the first of them
  // is the lowest tone).
  const double bin = 1000.0 * 2048 / audiotest::kRate - 1;
  int nExpectedBar = -1;
  for (int i = 0, b0 = 0; i < JIX_FFT_BARS; ++i) {
    int b1 = std::max(std::min((int)std::lround(std::pow(2.0, i * 10.0 / 27)), 1023), b0 + 1);
    if (bin >= b0 && bin < b1) nExpectedBar = i;
    b0 = b1;
  }
  auto tallest = std::max_element(gaMeterBar.begin(), gaMeterBar.end(),
                                  [](const tyMeterBar& a, const tyMeterBar& b) { return a.nBarHeight < b.nBarHeight; });
  EXPECT_EQ(tallest - gaMeterBar.begin(), nExpectedBar);
  EXPECT_GT(tallest->nBarHeight, grVU.nHeight / 4);
  EXPECT_TRUE(guiSaveWindowPNG(kWindow, jixtest::artefactDir() + "/meters-spectrum.png"));
}

// The lowest band is the lowest tone the analysis tells apart (one FFT bin
// above the DC value, not the DC value itself): a tone there lifts the
// first bar the most.
TEST_F(MetersTest, TheLowestToneLiftsTheFirstSpectrumBar) {
  const int d = bindFrontToWavDevice();
  gnVisMode = JIX_VIS_FFTBARS;
  gnVUMixerPtr = gaDev[d].nMixerStreamPtr;
  const HSTREAM h = sineSource(audiotest::kRate / 2048.0, 0.5f);  // FFT bin 1
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(gaMixerStreams[gnVUMixerPtr].nMixerHandle, h, 0));
  setVolumeFactor();
  displayVULabels();
  startVUDisplayIfReqd(false);
  ASSERT_NE(ghVUSource, 0u);
  render(9600);
  updateSpectrumBASS();
  ASSERT_EQ(gaMeterBar.size(), static_cast<size_t>(JIX_FFT_BARS));
  EXPECT_GT(gaMeterBar[0].nBarHeight, grVU.nHeight / 4);
  EXPECT_GT(gaMeterBar[0].nBarHeight, gaMeterBar[1].nBarHeight);
}

// Two outputs on overlapping channels of one interface share one mixer:
// the spectrum shows no arrows, there being no other mixer to page to.
TEST_F(MetersTest, OutputsSharingOneMixerShowNoSpectrumArrows) {
  setenv("JIX_AUDIO_FILE_CHANS", "6", 1);
  grDriverSettings.bUseBASSMixer = true;
  addDevMap(JIX_DRV_BASS_ASIO);
  const int main = addAudioOutput("Main", "WAV file", "1-4", 0);
  const int sub = addAudioOutput("Sub", "WAV file", "3-4", 0);
  ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_ASIO, false), 1);
  mapAudLogicalDevsToPhysicalDevs(JIX_DRV_BASS_ASIO);
  ASSERT_EQ(gaDev[sub].nMixerStreamPtr, gaDev[main].nMixerStreamPtr);
  gnVisMode = JIX_VIS_FFTBARS;
  displayVULabels();
  EXPECT_FALSE(grVU.bArrowsShown);
  // A second interface mixer brings them.
  addAudioOutput("Side", "WAV file", "5-6", 0);
  mapAudLogicalDevsToPhysicalDevs(JIX_DRV_BASS_ASIO);
  displayVULabels();
  EXPECT_TRUE(grVU.bArrowsShown);
}

// An interface's outputs (the multichannel driver) have mixers that the
// interface pulls, never played: the spectrum shows what each renders all the
// same, the first output's and the one the arrows choose.
TEST_F(MetersTest, TheSpectrumOfAnInterfacesOutputShowsItsTone) {
  for (const int nVisMode : {JIX_VIS_FFTBARS, JIX_VIS_FFTGRAPH})
    for (const bool bSecond : {false, true}) {
      SCOPED_TRACE(std::string(nVisMode == JIX_VIS_FFTBARS ? "bars" : "graph") + (bSecond ? ", Rear" : ", Front"));
      resetForCase();
      gbUseBASS = true;
      setenv("JIX_AUDIO_FILE_CHANS", "4", 1);
      grDriverSettings.bUseBASSMixer = true;
      addDevMap(JIX_DRV_BASS_ASIO);
      const int front = addAudioOutput("Front", "WAV file", "1-2", 0);
      const int rear = addAudioOutput("Rear", "WAV file", "3-4", 0);
      ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_ASIO, false), 1);
      mapAudLogicalDevsToPhysicalDevs(JIX_DRV_BASS_ASIO);
      ASSERT_EQ(gnMixerStreamCount, 2);
      const int m = gaDev[bSecond ? rear : front].nMixerStreamPtr;
      ASSERT_TRUE(gaMixerStreams[m].bMixerASIO);
      ASSERT_NO_FATAL_FAILURE(measureToneSpectrumOf(m, nVisMode));
      expectSpectrumShown(nVisMode);
    }
}

// A preferences file may hold the waveform display (no menu item offers
// it): it draws the output's tone, of a played mixer and of an interface's
// mixer alike, and reading the interface's takes nothing from what the
// interface pulls.
TEST_F(MetersTest, TheWaveformShowsTheToneOfAnInterfacesOutputAndLeavesItsSamples) {
  gbUseBASS = true;
  setenv("JIX_AUDIO_FILE_CHANS", "2", 1);
  grDriverSettings.bUseBASSMixer = true;
  addDevMap(JIX_DRV_BASS_ASIO);
  const int front = addAudioOutput("Front", "WAV file", "1-2", 0);
  ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_ASIO, false), 1);
  mapAudLogicalDevsToPhysicalDevs(JIX_DRV_BASS_ASIO);
  const int m = gaDev[front].nMixerStreamPtr;
  ASSERT_TRUE(gaMixerStreams[m].bMixerASIO);
  expectWaveformOf(m);
}

TEST_F(MetersTest, TheWaveformShowsTheToneOfASharedModeOutput) {
  gbUseBASS = true;
  expectWaveformOf(gaDev[bindFrontToWavDevice()].nMixerStreamPtr);
}

// Before a paging arrow has chosen another (one output shows none), the
// spectrum is that of the first output's mixer.
TEST_F(MetersTest, TheSpectrumIsTheFirstOutputsUntilAnArrowChoosesAnother) {
  for (const int nVisMode : {JIX_VIS_FFTBARS, JIX_VIS_FFTGRAPH}) {
    SCOPED_TRACE(nVisMode == JIX_VIS_FFTBARS ? "bars" : "graph");
    resetForCase();
    gbUseBASS = true;
    const int d = bindFrontToWavDevice();
    ASSERT_EQ(gnMixerStreamCount, 1);
    gnVisMode = nVisMode;
    gnVUMixerPtr = -1;  // as the program starts
    const uint32_t hMixer = gaMixerStreams[gaDev[d].nMixerStreamPtr].nMixerHandle;
    ASSERT_TRUE(BASS_Mixer_StreamAddChannel(hMixer, sineSource(1000.0, 0.5f), 0));
    setVolumeFactor();
    displayVULabels();
    EXPECT_FALSE(grVU.bArrowsShown) << "one output: nothing to page to";
    startVUDisplayIfReqd(false);
    ASSERT_TRUE(gbVURunning);
    EXPECT_EQ(ghVUSource, hMixer);
    render(9600);
    updateSpectrumBASS();
    expectSpectrumShown(nVisMode);
  }
}

// The spectrum graph: column 2x stands as many rows high as bin x gives,
// and the column between two bins as high as their mean, each lit row
// holding its own row number + 1 (its colour).
TEST_F(MetersTest, SpectrumGraphColumnsStandAsHighAsTheirBins) {
  ASSERT_NO_FATAL_FAILURE(measureToneSpectrum(JIX_VIS_FFTGRAPH));
  float aFFT[1024] = {};
  ASSERT_NE(BASS_ChannelGetData(ghVUSource, aFFT, BASS_DATA_FFT2048), (DWORD)-1);
  const int nH = grVU.nHeight, nW = grVU.nWidth;
  ASSERT_EQ(gaVUPixels.size(), (size_t)nW * (nH + 1) + 1);
  auto litRows = [&](int x) {
    int n = 0;
    while (n < nH && gaVUPixels[(size_t)n * nW + x] == n + 1) ++n;
    return n;
  };
  auto unlitAbove = [&](int x, int nRows) {
    for (int row = nRows; row < nH; ++row)
      if (gaVUPixels[(size_t)row * nW + x] != 0) return false;
    return true;
  };
  int yPrev = 0, nPartColumns = 0;
  for (int x = 0; x < nW / 2; ++x) {
    // Column 0 is the lowest tone, the first bin above the DC value.
    const int y = std::clamp((int)std::lround(std::sqrt(aFFT[x + 1] * grVU.fFFTFactor) * 3 * nH - 4), 0, nH);
    if (y > 0 && y < nH) ++nPartColumns;
    EXPECT_EQ(litRows(2 * x), y) << "bin " << x;
    EXPECT_TRUE(unlitAbove(2 * x, y)) << "bin " << x;
    if (x > 0) {
      EXPECT_EQ(litRows(2 * x - 1), (y + yPrev) / 2) << "between bins " << x - 1 << " and " << x;
      EXPECT_TRUE(unlitAbove(2 * x - 1, (y + yPrev) / 2)) << "between bins " << x - 1 << " and " << x;
    }
    yPrev = y;
  }
  EXPECT_GT(nPartColumns, 0);  // some column stops below the top, where its height shows
  const int nToneBin = (int)std::lround(1000.0 * 2048 / audiotest::kRate) - 1;
  EXPECT_GT(litRows(2 * nToneBin), nH / 4);
  EXPECT_TRUE(guiSaveWindowPNG(kWindow, jixtest::artefactDir() + "/meters-spectrum-graph.png"));
}

// The generated tone through the output's mixer: 440 Hz at the level asked.
TEST_F(MetersTest, TestToneSoundsOnTheChosenOutput) {
  int d = bindFrontToWavDevice();
  loadDevMapsForDevChgs(false);
  const int nMixer = gaDev[d].nMixerStreamPtr;
  ASSERT_EQ(playStreamProcTestToneToMixerStream(nMixer, 0, 0.5f), 1);
  EXPECT_TRUE(grTestTone.bPlaying);
  render(audiotest::kRate);
  const audiotest::tyWav w = heard();
  ASSERT_GE(w.frames(), audiotest::kRate);
  int nCrossings = 0;
  float fPeak = 0.0f;
  for (int64_t f = 1; f < audiotest::kRate; ++f) {
    if (w.at(f - 1, 0) < 0.0f && w.at(f, 0) >= 0.0f) ++nCrossings;
    fPeak = std::max(fPeak, std::fabs(w.at(f, 0)));
  }
  EXPECT_NEAR(nCrossings, 440, 1);
  EXPECT_NEAR(fPeak, 0.5f, 0.005f);
  stopTestTone();
  EXPECT_FALSE(grTestTone.bPlaying);
  EXPECT_EQ(grTestTone.nStream, 0u);
}

// The tone of a mono output played as one side of a stereo mixer (its
// device has no speakers where the map puts it) sounds on that side alone,
// as the output's cues do.
TEST_F(MetersTest, TheTestToneOfAMonoOutputOnOneSideOfAStereoMixerStaysOnThatSide) {
  const int d = bindMonoOnOneSide("4", BASS_SPEAKER_RIGHT);
  loadDevMapsForDevChgs(false);
  const int nMixer = gaDev[d].nMixerStreamPtr;
  ASSERT_GE(nMixer, 0);
  ASSERT_TRUE(gaMixerStreams[nMixer].bMatrixMono);
  ASSERT_EQ(playStreamProcTestToneToMixerStream(nMixer, 0, 0.5f), 1);
  render(audiotest::kRate);
  const audiotest::tyWav w = heard();
  ASSERT_GE(w.frames(), audiotest::kRate);
  float fLeft = 0.0f, fRight = 0.0f;
  for (int64_t f = 0; f < audiotest::kRate; ++f) {
    fLeft = std::max(fLeft, std::fabs(w.at(f, 0)));
    fRight = std::max(fRight, std::fabs(w.at(f, 1)));
  }
  EXPECT_EQ(fLeft, 0.0f);
  EXPECT_NEAR(fRight, 0.5f, 0.005f);
  stopTestTone();
}

// A test tone on an output whose mixer has gone is made a mixer again for
// that output's device, on its own channels, even when the output's row in
// the production and its place among the map's devices differ.
TEST_F(MetersTest, ATestToneMakesTheMixerOfItsOwnOutputAgain) {
  setenv("JIX_AUDIO_FILE_CHANS", "4", 1);
  grDriverSettings.bUseBASSMixer = true;
  addDevMap(JIX_DRV_BASS_DS);
  gaDev.resize(1);
  gaDev[0] = tyDev{};
  gaDev[0].bExists = true;  // a device off the map's chain: the outputs follow it
  gaDev[0].nDevGrp = JIX_DEVGRP_LIVE_INPUT;
  const int front = addAudioOutput("Front", "WAV file", "1-2", BASS_SPEAKER_FRONT);
  const int rear = addAudioOutput("Rear", "WAV file", "3-4", BASS_SPEAKER_REAR);
  ASSERT_EQ(rear, 2);
  ASSERT_EQ(grProd.aAudioLogicalDevs[1].sLogicalDev, "Rear");
  ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_DS, false), 1);
  mapAudLogicalDevsToPhysicalDevs(JIX_DRV_BASS_DS);
  const int nFrontMixer = gaDev[front].nMixerStreamPtr, nRearMixer = gaDev[rear].nMixerStreamPtr;
  ASSERT_GE(nFrontMixer, 0);
  ASSERT_GE(nRearMixer, 0);
  ASSERT_NE(nFrontMixer, nRearMixer);
  loadDevMapsForDevChgs(false);
  BASS_StreamFree(gaMixerStreams[nRearMixer].nMixerHandle);  // the mixer gone, as the library lost it
  gaMixerStreams[nRearMixer].nMixerHandle = 0;
  ASSERT_EQ(playStreamProcTestToneToMixerStream(nRearMixer, 1, 0.5f), 1);
  EXPECT_EQ(gaDev[front].nMixerStreamPtr, nFrontMixer);
  EXPECT_EQ(gaDev[rear].nMixerStreamPtr, nRearMixer);
  render(audiotest::kRate);
  const audiotest::tyWav w = heard();
  ASSERT_GE(w.frames(), audiotest::kRate);
  EXPECT_EQ(audiotest::channelsHeard(w), (std::vector<int>{2, 3}));
  stopTestTone();
}

// The file preview on such an output sounds on its side alone too.
TEST_F(MetersTest, AFilePreviewOnAMonoOutputOnOneSideOfAStereoMixerStaysOnThatSide) {
  const int d = bindMonoOnOneSide("3", BASS_SPEAKER_LEFT);
  ASSERT_GE(gaDev[d].nMixerStreamPtr, 0);
  ASSERT_TRUE(gaMixerStreams[gaDev[d].nMixerStreamPtr].bMatrixMono);
  // A folder of the test's own: two programs running side by side must not
  // write one file, nor outside the temporary folder.
  const jixtest::TempDir tmp("jixpreview");
  ASSERT_FALSE(tmp.path().empty());
  const std::string sFile = tmp.path() + "/preview.wav";
  audiotest::writeConstWav(sFile, audiotest::kRate, 0.25f);
  grProd.sPreviewDevice = "Mono";
  grProd.fPreviewLevel = 1.0f;
  clearFilePreviewChannel();
  playPreview(sFile);
  ASSERT_NE(grPreview.nPreviewStream.load(), 0u) << audiodev::takeBoxes();
  render(audiotest::kRate / 2);
  stopPreview();
  const audiotest::tyWav w = heard();
  ASSERT_GE(w.frames(), audiotest::kRate / 2);
  float fLeft = 0.0f, fRight = 0.0f;
  for (int64_t f = 0; f < w.frames(); ++f) {
    fLeft = std::max(fLeft, std::fabs(w.at(f, 0)));
    fRight = std::max(fRight, std::fabs(w.at(f, 1)));
  }
  EXPECT_GT(fLeft, 0.2f);
  EXPECT_EQ(fRight, 0.0f);
}

// Without mixers the meters read each device's own channels. A test tone is
// among its device's channels for as long as it plays, also when the list is
// built again long after the tone started (as a cue starting or stopping
// does), and is gone from them once stopped.
TEST_F(MetersTest, APlayingTestToneStaysAmongItsDevicesMeterChannels) {
  int d = -1;
  ASSERT_NO_FATAL_FAILURE(bindPlainWavOutput("Front", "1-2", BASS_SPEAKER_FRONT, &d));
  gqMeterClock = 70000;
  sysSetMillisecondClock(meterClock);
  struct tyClockBack {
    ~tyClockBack() { sysSetMillisecondClock(nullptr); }
  } clockBack;
  ASSERT_EQ(playStreamProcTestTone(0, 0.5f), 1) << audiodev::takeBoxes();
  ASSERT_TRUE(grTestTone.bPlaying);
  const int nTone = static_cast<int>(grTestTone.nStream);
  ASSERT_NE(nTone, 0);
  const auto toneListed = [&] {
    const tyDev& dev = gaDev[d];
    return std::find(dev.aVUChan.begin(), dev.aVUChan.begin() + dev.nVUChanCount, nTone) !=
           dev.aVUChan.begin() + dev.nVUChanCount;
  };
  for (int nAfterMs : {50, 1099, 1100, 60000}) {
    SCOPED_TRACE(nAfterMs);
    gqMeterClock = 70000 + nAfterMs;
    buildDevChannelList(false);
    EXPECT_TRUE(toneListed());
  }
  stopTestTone();
  buildDevChannelList(false);
  EXPECT_FALSE(toneListed());
  EXPECT_EQ(gaDev[d].nVUChanCount, 0);
}

// An output beyond what its device has: the generated tone and the built-in
// test sound say which outputs are missing on which device and play nothing.
TEST_F(MetersTest, ATestToneOnOutputsTheDeviceLacksSaysSoAndPlaysNothing) {
  const struct {
    const char* sWay;
    int (*fnPlay)(int, float);
    const char* sLineBreak;
  } cases[] = {{"the generated tone", playStreamProcTestTone, "\r\n\r\n"}, {"the built-in sound", playTestTone, "\n\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sWay);
    resetForCase();
    gbUseBASS = true;
    int d = -1;
    ASSERT_NO_FATAL_FAILURE(bindPlainWavOutput("Rear", "3-4", BASS_SPEAKER_REAR, &d));
    ASSERT_GE(gaDev[d].nPhysDevPtr, 0);
    audiodev::takeBoxes();
    EXPECT_EQ(c.fnPlay(0, 0.5f), 0);
    EXPECT_EQ(audiodev::takeBoxes(), Lang("Requesters", "TestTone") + "\tUnavailable Speaker" + c.sLineBreak +
                                         "'3-4' not available for 'WAV file'\n");
    EXPECT_EQ(grTestTone.nStream, 0u);
    EXPECT_EQ(gaDevForDevChgs[static_cast<size_t>(d)].nTestChan, 0);
    render(4800);
    EXPECT_TRUE(audiotest::channelsHeard(heard()).empty());
  }
}

// The generated tone: 440 Hz from the phase it stopped at, at full scale or
// scaled by the production's test level when the tone asks for it; nothing
// without the audio library, and the end of the stream once closing down.
TEST(TestToneGenerator, Gives440HzAtTheTestLevelWhenAskedTo) {
  struct tyRestore {
    tyTestTone rTone = grTestTone;
    bool bUseBASS = gbUseBASS;
    float fLevel = grProd.fTestToneLevel;
    ~tyRestore() {
      grTestTone = rTone;
      gbUseBASS = bUseBASS;
      grProd.fTestToneLevel = fLevel;
      gbClosingDown = false;
    }
  } restore;
  constexpr int kFrames = 44100;
  std::vector<int16_t> buf(kFrames);
  const DWORD nBytes = kFrames * 2;
  gbUseBASS = true;
  grProd.fTestToneLevel = 0.5f;
  const struct {
    bool bScale;
    int nPeakLow, nPeakHigh;
  } cases[] = {{true, 16383, 16384}, {false, 32767, 32767}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bScale);
    grTestTone.dSampleRate = 44100.0;
    grTestTone.dFrequency = 440.0;
    grTestTone.dPhase = 0.0;
    grTestTone.bScaleByTestLevel = c.bScale;
    ASSERT_EQ(streamTestTone(0, buf.data(), nBytes, nullptr), nBytes);
    int nPeak = 0, nCrossings = 0;
    for (int n = 1; n < kFrames; ++n) {
      nPeak = std::max(nPeak, std::abs(static_cast<int>(buf[n])));
      if (buf[n - 1] < 0 && buf[n] >= 0) ++nCrossings;
    }
    EXPECT_EQ(buf[0], 0);
    EXPECT_GE(nPeak, c.nPeakLow);
    EXPECT_LE(nPeak, c.nPeakHigh);
    EXPECT_NEAR(nCrossings, 440, 1);
    // 0.0627 radians a sample; the next block goes on from there.
    EXPECT_NEAR(std::remainder(grTestTone.dPhase - kFrames * 440.0 * 6.283185 / 44100.0, 6.283185), 0.0, 1e-6);
  }
  gbUseBASS = false;
  EXPECT_EQ(streamTestTone(0, buf.data(), nBytes, nullptr), 0u);
  gbUseBASS = true;
  gbClosingDown = true;
  EXPECT_EQ(streamTestTone(0, buf.data(), nBytes, nullptr), static_cast<DWORD>(BASS_STREAMPROC_END));
}

TEST(TestSound, IsOneSecondOf440HzLoopingWithoutAClick) {
  const std::vector<uint8_t>& wav = testSoundWav();
  ASSERT_EQ(wav.size(), 44144u);
  auto sample = [&](int n) { return (int16_t)(wav[44 + 2 * n] | (wav[45 + 2 * n] << 8)); };
  int nPeak = 0, nCrossings = 0;
  for (int n = 1; n < 22050; ++n) {
    nPeak = std::max(nPeak, std::abs((int)sample(n)));
    if (sample(n - 1) < 0 && sample(n) >= 0) ++nCrossings;
  }
  if (sample(22049) < 0 && sample(0) >= 0) ++nCrossings;  // the loop's seam
  EXPECT_EQ(nPeak, 16353);
  EXPECT_EQ(nCrossings, 440);
  EXPECT_EQ(sample(0), 0);
  // The last sample leads back into the first as any neighbour pair does.
  EXPECT_LT(std::abs(sample(22049) - sample(0)), std::abs(sample(1) - sample(0)) + 2);
}


// Interface outputs on the two-channel WAV-file device: Front on 1-2, and
// Side on 3-4, channels the device lacks, so the interface refuses them.
class InterfaceChannelsTest : public MetersTest {
protected:
  // The box that says Side's first channel is refused.
  static std::string sideRefused() {
    return "JIX Device Initialization\t" + LangWithParams("Errors", "CannotEnableASIOChan", "2") + "\n";
  }
  void bindFrontAndRefusedSide() {
    setenv("JIX_AUDIO_FILE_CHANS", "2", 1);
    grDriverSettings.bUseBASSMixer = true;
    addDevMap(JIX_DRV_BASS_ASIO);
    front_ = addAudioOutput("Front", "WAV file", "1-2", 0);
    side_ = addAudioOutput("Side", "WAV file", "3-4", 0);
    ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_ASIO, false), 1);
    mapAudLogicalDevsToPhysicalDevs(JIX_DRV_BASS_ASIO);
    ASSERT_GE(gaDev[front_].nMixerStreamPtr, 0);
    ASSERT_GE(gaDev[side_].nMixerStreamPtr, 0);
    ASSERT_TRUE(gbASIOStarted);
  }
  int front_ = -1, side_ = -1;
};


// Each test tone or preview on an output whose channel the interface
// refused tries the channel again, on the same mixer (no other made beside
// it), and says so again when it is still refused, rather than playing
// into a mixer nothing pulls without a word.
TEST_F(InterfaceChannelsTest, PlayingOnARefusedChannelTriesItAgainAndSaysSo) {
  // A folder of the test's own: two programs running side by side must not
  // write one file, nor outside the temporary folder.
  const jixtest::TempDir tmp("jixpreview");
  ASSERT_FALSE(tmp.path().empty());
  const std::string sFile = tmp.path() + "/preview.wav";
  audiotest::writeConstWav(sFile, audiotest::kRate, 0.25f);
  const struct {
    const char* sWay;
    void (*fnPlay)(const std::string& sFile, int nMixer, int nDev);
  } cases[] = {
      {"test tone",
       [](const std::string&, int nMixer, int nDev) { playStreamProcTestToneToMixerStream(nMixer, nDev, 0.5f); }},
      {"preview",
       [](const std::string& s, int, int) {
         grProd.sPreviewDevice = "Side";
         grProd.fPreviewLevel = 1.0f;
         clearFilePreviewChannel();
         playPreview(s);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sWay);
    resetForCase();
    gbUseBASS = true;
    ASSERT_NO_FATAL_FAILURE(bindFrontAndRefusedSide());
    EXPECT_EQ(audiodev::takeBoxes(), sideRefused()) << "when the map is bound";
    loadDevMapsForDevChgs(false);
    const int nMixer = gaDev[side_].nMixerStreamPtr;
    ASSERT_TRUE(gaMixerStreams[nMixer].bASIOChanError);
    for (int nTry = 1; nTry <= 2; ++nTry) {
      SCOPED_TRACE(nTry);
      const uint32_t hBefore = gaMixerStreams[nMixer].nMixerHandle;
      c.fnPlay(sFile, nMixer, side_);
      EXPECT_EQ(audiodev::takeBoxes(), sideRefused());
      EXPECT_EQ(gaMixerStreams[gaDev[side_].nMixerStreamPtr].nMixerHandle, hBefore);
      EXPECT_TRUE(gaMixerStreams[gaDev[side_].nMixerStreamPtr].bASIOChanError);
      stopTestTone();
      stopPreview();
    }
    closeDevices(JIX_DRV_BASS_ASIO);
  }
}

// Laying the meters out again (a window resize, a meter menu) while an
// output's device cannot be found leaves the running interface alone: its
// sound goes on without a gap and no refused channel is reported again.
TEST_F(InterfaceChannelsTest, LayingTheMetersOutAgainKeepsTheInterfaceSounding) {
  ASSERT_NO_FATAL_FAILURE(bindFrontAndRefusedSide());
  audiodev::takeBoxes();
  const int rear = addAudioOutput("Rear", "Nowhere", "1-2", 0);
  ASSERT_LT(gaDev[rear].nMixerStreamPtr, 0);
  const uint32_t src = constantSource(0.25f, 2);
  ASSERT_NE(src, 0u);
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(gaMixerStreams[gaDev[front_].nMixerStreamPtr].nMixerHandle, src, 0));
  constexpr int kBlock = 4800;
  render(kBlock);
  for (int n = 0; n < 3; ++n) {
    displayVULabels();
    render(kBlock);
  }
  EXPECT_LT(gaDev[rear].nMixerStreamPtr, 0);
  EXPECT_EQ(audiodev::takeBoxes(), "");
  closeDevices(JIX_DRV_BASS_ASIO);
  const audiotest::tyWav w = audiotest::readWav(audiodev::asioFile());
  ASSERT_GE(w.frames(), 4 * kBlock);
  int64_t nGap = -1;
  for (int64_t f = 0; f < 4 * kBlock && nGap < 0; ++f)
    if (w.at(f, 0) != 0.25f || w.at(f, 1) != 0.25f) nGap = f;
  EXPECT_EQ(nGap, -1) << "the sound broke at frame " << nGap;
}

}  // namespace
