// The options window's Apply as a user meets it: its checks come before
// anything is put in force, each record is in force before what reads it is
// set up again, and the preferences file is written once everything is in
// force.
#include "FreePorts.h"
#include "OptionsWindowFixture.h"

#include "audio/VUDisplay.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/RemoteApp.h"
#include "control/fmMidiTest.h"
#include "mainwin/ShowWindows.h"
#include "platform/audio/JixAudio.h"
#include "ui/InterfaceUtils.h"
#include "video/TVG.h"

namespace {

using jixtest::OptionsWindow;

class OptionsApply : public OptionsWindow {
protected:
  void SetUp() override {
    OptionsWindow::SetUp();
    nSavedDriver = gnCurrAudioDriver;
    rSavedDriver = grDriverSettings;
    rSavedRAI = grRAIOptions;
    gnCurrAudioDriver = JIX_DRV_BASS_DS;  // the driver whose mixer the user chooses
    grDriverSettings = tyDriverSettings{};
    grGeneralOptions.nDoubleClickTime = 400;
  }
  void TearDown() override {
    if (guiIsWindow(WTC)) jixCloseWindow(WTC);
    OptionsWindow::TearDown();
    gnCurrAudioDriver = nSavedDriver;
    grDriverSettings = rSavedDriver;
    grRAIOptions = rSavedRAI;
    setAudioDriverGlobalFlags();
    mmSetPlaybackBufLength();
    mmSetUpdatePeriodLength();
  }
  static void type(int nGadget, const std::string& s) {
    guiSetGadgetText(nGadget, s);
    drain();
  }
  // The audio driver page's own lengths for the playback buffer and the update period.
  static void chooseLengths(const std::string& sBuffer, const std::string& sPeriod) {
    showNode(9);
    ASSERT_EQ(grWOP.nCurrentPage, JIX_WOP_PAGE_BASSDS);
    guiSetGadgetState(gWOP.optPlaybackbuf[1], 1);
    drain();
    guiSetGadgetState(gWOP.optUpdatePeriod[1], 1);
    drain();
    type(gWOP.txtPlaybackBufLength, sBuffer);
    type(gWOP.txtUpdatePeriodLength, sPeriod);
  }
  // A general choice: the record that Apply puts in force first.
  static int chooseOtherDoubleClick() {
    choose(gWOP.cboDoubleClick, guiGetGadgetState(gWOP.cboDoubleClick) == 0 ? 1 : 0);
    return mrGeneralOptions.nDoubleClickTime;
  }
  // Remote-app options of their own, on two ports free for nFreeFor.
  static void useRAIOptions(bool bEnabled, int nProtocol, int nFreeFor) {
    grRAIOptions = tyRAIOptions{};
    grRAIOptions.bRAIEnabled = bEnabled;
    grRAIOptions.nNetworkProtocol = nProtocol;
    grRAIOptions.nLocalPort = jixtest::freePortPair(nFreeFor);
    ASSERT_GT(grRAIOptions.nLocalPort, 0);
  }
  int nSavedDriver = 0;
  tyDriverSettings rSavedDriver;
  tyRAIOptions rSavedRAI;
};

TEST_F(OptionsApply, AFailedDriverCheckStopsApplyBeforeAnythingIsInForceOrWritten) {
  jixtest::BoxLog boxes;
  open(1);
  ASSERT_NE(chooseOtherDoubleClick(), 400);
  chooseLengths("15", "20");  // a buffer shorter than the update period
  ASSERT_EQ(mrDriverSettings.nPlaybackBufLength, 15);
  click(WOP, gWOP.cmdApply);
  EXPECT_NE(boxes.take().find(LangWithParams("Errors", "PlaybackBuffer", "15", "21")), std::string::npos);
  EXPECT_EQ(grGeneralOptions.nDoubleClickTime, 400) << "a record put in force before the check";
  EXPECT_EQ(grDriverSettings.sPlaybackBufOption, "Default");
  EXPECT_TRUE(prefsText().empty()) << "the file was written before the check";
  EXPECT_TRUE(grWOP.bChanges);
  EXPECT_FALSE(guiGadgetDisabled(gWOP.cmdApply));

  // Mended, the same Apply puts both in force.
  type(gWOP.txtPlaybackBufLength, "400");
  click(WOP, gWOP.cmdApply);
  EXPECT_EQ(boxes.take(), "");
  EXPECT_NE(grGeneralOptions.nDoubleClickTime, 400);
  EXPECT_EQ(grDriverSettings.nPlaybackBufLength, 400);
}

TEST_F(OptionsApply, EachRecordIsInForceBeforeWhatReadsItAndTheFileHoldsThemAll) {
  jixtest::BoxLog boxes;
  ASSERT_EQ(gnOperMode, 0);
  ASSERT_NE(gaOperModeOptions[0].nMTCDispLocn, 1);
  ASSERT_FALSE(guiIsWindow(WTC));
  open(1);
  const int nDoubleClick = chooseOtherDoubleClick();
  showNode(3);  // the display options of the mode in force
  choose(gWOP.cboMTCDispLocn, indexForComboBoxData(gWOP.cboMTCDispLocn, 1, -1));
  ASSERT_EQ(maOperModeOptions[0].nMTCDispLocn, 1);
  chooseLengths("400", "20");
  click(WOP, gWOP.cmdApply);
  EXPECT_EQ(boxes.take(), "");
  // The audio layer's lengths are set from the driver settings just put in force.
  EXPECT_EQ(BASS_GetConfig(BASS_CONFIG_BUFFER), 400u);
  EXPECT_EQ(BASS_GetConfig(BASS_CONFIG_UPDATEPERIOD), 20u);
  // The timecode display follows the mode's options just put in force: made, not shown.
  EXPECT_TRUE(guiIsWindow(WTC));
  EXPECT_TRUE(guiWindowHidden(WTC));

  // The file, read as a start reads it, holds the first record put in force
  // and the last.
  grGeneralOptions = tyGeneralOptions{};
  grDriverSettings = tyDriverSettings{};
  gaOperModeOptions = gaOperModeDefaults;
  loadPrefsPart0();
  loadPrefsPart1();
  loadPrefsPart2();
  EXPECT_EQ(grGeneralOptions.nDoubleClickTime, nDoubleClick);
  EXPECT_EQ(gaOperModeOptions[0].nMTCDispLocn, 1);
  EXPECT_EQ(grDriverSettings.sPlaybackBufOption, "User");
  EXPECT_EQ(grDriverSettings.nPlaybackBufLength, 400);
  EXPECT_EQ(grDriverSettings.nUpdatePeriodLength, 20);
}

// Where the preferences cannot be written (their folder gone: a file has
// its name), the options applied are in force for the run and the user is
// told that they were not saved.
TEST_F(OptionsApply, OptionsThatCouldNotBeSavedAreInForceAndTheUserIsTold) {
  jixtest::BoxLog boxes;
  open(1);
  const int nDoubleClick = chooseOtherDoubleClick();
  jixtest::TempDir dir{"jix-prefs"};
  const std::string sBlocker = dir.path() + "/blocker";
  jixtest::writeFile(sBlocker, "a file where the folder should be");
  const std::string sSaved = gsAppDataPath;
  gsAppDataPath = sBlocker + "/";
  click(WOP, gWOP.cmdApply);
  const std::string sWhere = prefsFilePath();
  gsAppDataPath = sSaved;
  EXPECT_EQ(grGeneralOptions.nDoubleClickTime, nDoubleClick);
  const std::string sBoxes = boxes.take();
  const std::string sTold = Lang("WOP", "Window") + "\t" + LangWithParams("Errors", "PrefsNotSaved", sWhere);
  EXPECT_NE(sBoxes.find(sTold), std::string::npos) << sBoxes;
  EXPECT_NE(sBoxes.find("could not be saved"), std::string::npos) << "the text is the table's";
}

// The window does not edit the control surface's fader assignment: one
// switched on the surface while the window is open (its MIDI arrives
// whatever window is modal) stays in force and is what the file keeps,
// rather than the one the window copied when it opened.
TEST_F(OptionsApply, AFaderAssignmentSwitchedOnTheSurfaceMeanwhileStaysInForce) {
  jixtest::BoxLog boxes;
  const tyCtrlSetup rSavedSetup = grCtrlSetup;
  grCtrlSetup.nController = JIX_CTRL_BCF2000;
  grCtrlSetup.nCtrlConfig = JIX_CTRLCONF_BCF2000_PRESET_A;
  grGeneralOptions.nFaderAssignments = JIX_FADERS_OUT_1_7_M;
  open(1);
  chooseOtherDoubleClick();
  processMidiControllerMsg(11, 1, 89, 127);  // the surface's "live inputs 1 to 8" button
  drain();
  ASSERT_EQ(grGeneralOptions.nFaderAssignments, JIX_FADERS_IN_1_8);
  click(WOP, gWOP.cmdApply);
  EXPECT_EQ(boxes.take(), "");
  EXPECT_EQ(grGeneralOptions.nFaderAssignments, JIX_FADERS_IN_1_8);
  EXPECT_NE(prefsText().find("FaderAssignments = IN_1_8"), std::string::npos) << prefsText();

  // Switched back on the surface, OK keeps that one and the file drops the key.
  processMidiControllerMsg(11, 1, 90, 127);
  drain();
  chooseOtherDoubleClick();
  click(WOP, gWOP.cmdOK);
  EXPECT_FALSE(guiIsWindow(WOP));
  EXPECT_EQ(grGeneralOptions.nFaderAssignments, JIX_FADERS_OUT_1_7_M);
  EXPECT_EQ(prefsText().find("FaderAssignments"), std::string::npos) << prefsText();
  grCtrlSetup = rSavedSetup;
}

// The status line after Apply joins the texts of MIDI, serial, DMX and
// network control that say something with one blank, whatever blanks one
// of them ends with (a Show Control port without a Go macro ends in ", ").
TEST_F(OptionsApply, TheCueControlStatusJoinsItsTextsWithSingleBlanks) {
  jixtest::BoxLog boxes;
  const std::vector<tyMidiDevice> aSavedPorts = gaMidiInDevice;
  const int nSavedPorts = gnNumMidiInDevs;
  const std::vector<tyDMXControl> aSavedDMX = gaDMXControl;
  const int nSavedMaxDMX = gnMaxDMXControl;
  const bool bSavedDMX = gbDMXAvailable;
  gaMidiInDevice.assign(2, tyMidiDevice{});
  gnNumMidiInDevs = 2;
  gaMidiInDevice[0].bCueControl = true;
  gaMidiControl.assign(2, tyMidiControl{});
  gaMidiControl[0].nCtrlMethod = JIX_MIDI_METHOD_MSC;
  gaMidiControl[0].nMidiDevId = 1;
  gaMidiControl[0].nMscCommandFormat = 0x10;
  gaDMXControl.assign(1, tyDMXControl{});
  gaDMXControl[0].bCueCtrlActive = true;
  gnMaxDMXControl = 0;
  gbDMXAvailable = true;
  WMN_setStatusField("", 0, 0, 0);
  open(1);
  chooseOtherDoubleClick();
  click(WOP, gWOP.cmdApply);
  EXPECT_EQ(boxes.take(), "");
  EXPECT_EQ(gsStatusText,
            "MIDI Control Enabled. Cue Control Method: MIDI Show Control (MSC), Device ID: 01H, Command Format: 10H, "
            "DMX Control Enabled");
  gaMidiControl.clear();
  gaMidiInDevice = aSavedPorts;
  gnNumMidiInDevs = nSavedPorts;
  gaDMXControl = aSavedDMX;
  gnMaxDMXControl = nSavedMaxDMX;
  gbDMXAvailable = bSavedDMX;
  WMN_setStatusField("", 0, 0, 0);
}

// The notice after Apply names at most one change that wants a restart now,
// the first of the audio server, the mixer and the video driver, and then
// every change that takes effect at the next start, a blank line apart.
TEST_F(OptionsApply, TheNoticeNamesTheFirstRestartNowChangeThenEachNextStartOne) {
  const tyGeneralOptions rGeneral = grGeneralOptions;
  const tyVideoDriver rVideo = grVideoDriver;
  struct tyCase {
    const char* sName;
    void (*change)();
    std::vector<const char*> aKeys;  // the notice's texts in order; none: no box
  };
  const std::vector<tyCase> kCases = {
      {"language and font",
       [] {
         mrGeneralOptions.sLanguage = grGeneralOptions.sLanguage == "FR" ? "DE" : "FR";
         mrGeneralOptions.sDfltFontName = "Serif";
       },
       {"chgLangCode", "chgDfltFont"}},
      {"mixer and the server's threading",
       [] {
         mrDriverSettings.bUseBASSMixer = !grDriverSettings.bUseBASSMixer;
         mrDriverSettings.bSMSForceSingleThreading = !grDriverSettings.bSMSForceSingleThreading;
       },
       {"chgSMSControl"}},
      {"mixer and monitor swap",
       [] {
         mrDriverSettings.bUseBASSMixer = !grDriverSettings.bUseBASSMixer;
         mrGeneralOptions.bSwapMonitors1and2 = !grGeneralOptions.bSwapMonitors1and2;
       },
       {"chgBASSMixer", "chgSwapMonitors"}},
      {"the video library",
       [] { mrVideoDriver.nVideoPlaybackLibrary = grVideoDriver.nVideoPlaybackLibrary == 3 ? 2 : 3; },
       {"chgVideoDriver"}},
      {"the xVideo renderer alone",
       [] {
         grVideoDriver.nVideoPlaybackLibrary = mrVideoDriver.nVideoPlaybackLibrary = 2;
         mrVideoDriver.nXVRenderer = grVideoDriver.nXVRenderer + 1;
       },
       {"chgVideoDriver"}},
      {"the grabber's drawing of images alone",
       [] {
         grVideoDriver.nVideoPlaybackLibrary = mrVideoDriver.nVideoPlaybackLibrary = 4;
         mrVideoDriver.bTVGUse2DDrawingForImages = !grVideoDriver.bTVGUse2DDrawingForImages;
       },
       {"chgVideoDriver"}},
      {"another renderer of a library not in use",
       [] {
         grVideoDriver.nVideoPlaybackLibrary = mrVideoDriver.nVideoPlaybackLibrary = 2;
         mrVideoDriver.nTVGVideoRenderer = grVideoDriver.nTVGVideoRenderer + 1;
       },
       {}},
  };
  for (const tyCase& c : kCases) {
    SCOPED_TRACE(c.sName);
    jixtest::BoxLog boxes;
    open(1);
    c.change();
    WOP_setChanged();
    click(WOP, gWOP.cmdApply);
    std::string sNotice;
    for (const char* k : c.aKeys) sNotice += (sNotice.empty() ? "" : "\n\n") + Lang("WOP", k);
    EXPECT_EQ(boxes.take(), sNotice.empty() ? "" : Lang("WOP", "Window") + "\t" + sNotice + "\n");
    jixCloseWindow(WOP);
    grGeneralOptions = rGeneral;
    grVideoDriver = rVideo;
    grDriverSettings = tyDriverSettings{};
  }
}

// The mixer choice is kept for the next start, as the notice says, and the
// run goes on with the mixers it opened its outputs with: cues opened after
// Apply would otherwise go into mixers that were never made, or be stopped as
// if the mixers they play in were not there.
TEST_F(OptionsApply, AMixerChoiceWaitsForTheNextStartAsItsNoticeSays) {
  for (const bool bMixersInUse : {false, true}) {
    SCOPED_TRACE(bMixersInUse ? "mixers in use, turned off" : "no mixers, turned on");
    jixtest::BoxLog boxes;
    grDriverSettings.bUseBASSMixer = bMixersInUse;
    setAudioDriverGlobalFlags();
    ASSERT_EQ(gbUseBASSMixer, bMixersInUse);
    open(1);
    mrDriverSettings.bUseBASSMixer = !bMixersInUse;
    WOP_setChanged();
    click(WOP, gWOP.cmdApply);
    EXPECT_EQ(boxes.take(), Lang("WOP", "Window") + "\t" + Lang("WOP", "chgBASSMixer") + "\n");
    EXPECT_EQ(grDriverSettings.bUseBASSMixer, !bMixersInUse) << "the choice is kept for the next start";
    EXPECT_EQ(gbUseBASSMixer, bMixersInUse) << "the mixers in use changed mid-run";
    jixCloseWindow(WOP);
  }
}

// A renderer chosen in the window is the one the video kit is given from
// then on: its flag follows at Apply, not only at the next start.
TEST_F(OptionsApply, TheChosenRendererIsTheOneTheVideoKitIsGivenAfterApply) {
  const tyVideoDriver rVideo = grVideoDriver;
  const int nSavedXV = gnXVRendererFlag, nSavedTVG = gnTVGRendererFlag;
  struct tyCase {
    int nLibrary, nRenderer;
    const int* pFlag;
    int nFlag;
  };
  const tyCase kCases[] = {
      {2, 13, &gnXVRendererFlag, 2},  // "XV_VMR-9 Windowed"
      {2, 12, &gnXVRendererFlag, 3},  // "XV_VMR-7 Windowless"
      {2, 10, &gnXVRendererFlag, 4},  // "XV_Default"
      {4, 3, &gnTVGRendererFlag, 3},  // "tvc_vr_VMR7"
  };
  for (const tyCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "library " << c.nLibrary << ", renderer " << c.nRenderer);
    jixtest::BoxLog boxes;
    gnXVRendererFlag = gnTVGRendererFlag = -1;
    grVideoDriver.nVideoPlaybackLibrary = c.nLibrary;
    open(1);
    mrVideoDriver.nVideoPlaybackLibrary = c.nLibrary;
    (c.nLibrary == 2 ? mrVideoDriver.nXVRenderer : mrVideoDriver.nTVGVideoRenderer) = c.nRenderer;
    WOP_setChanged();
    click(WOP, gWOP.cmdApply);
    EXPECT_EQ(*c.pFlag, c.nFlag);
    jixCloseWindow(WOP);
    grVideoDriver = rVideo;
  }
  gnXVRendererFlag = nSavedXV;
  gnTVGRendererFlag = nSavedTVG;
}

// The remote-app interface listens only while it is switched on: applying
// its options while it is off (or switching it off) leaves no server open,
// as a start with it off opens none, and switching it on opens both.
TEST_F(OptionsApply, TheRemoteAppInterfaceHoldsNoPortWhileItIsOff) {
  jixtest::BoxLog boxes;
  // The first step turns the protocol from UDP to TCP, on which it then listens.
  ASSERT_NO_FATAL_FAILURE(useRAIOptions(false, NET_UDP, NET_TCP));
  ASSERT_FALSE(grRAI.bRAIStarted);
  const auto setEnabled = [](bool bOn) {
    guiSetGadgetState(gWOP.chkRAIEnabled, bOn ? 1 : 0);
    drain();
  };
  struct tyStep {
    const char* sWhat;
    bool bEnable;      // the box's state before Apply
    bool bOtherProto;  // the protocol changed as well
    bool bListening;   // servers open after Apply
  };
  const tyStep kSteps[] = {
      {"protocol changed while off", false, true, false},
      {"switched on", true, false, true},
      {"switched off", false, false, false},
      {"switched on again", true, false, true},
  };
  open(14);
  ASSERT_TRUE(guiIsWindow(WOP));
  for (const tyStep& c : kSteps) {
    SCOPED_TRACE(c.sWhat);
    if (c.bOtherProto) {
      const int g = gWOP.cboRAINetworkProtocol;
      ASSERT_GE(guiCountGadgetItems(g), 2);
      choose(g, indexForComboBoxData(g, NET_TCP, -1));
    }
    setEnabled(c.bEnable);
    ASSERT_TRUE(grWOP.bChanges);
    click(WOP, gWOP.cmdApply);
    EXPECT_EQ(boxes.take(), "");
    EXPECT_EQ(grRAIOptions.bRAIEnabled, c.bEnable);
    EXPECT_EQ(grRAIOptions.nNetworkProtocol, NET_TCP);
    EXPECT_EQ(grRAI.bRAIStarted, c.bListening);
    EXPECT_EQ(grRAI.nServer != 0, c.bListening);
    EXPECT_EQ(grRAI.nPushServer != 0, c.bListening);
  }
}

// Applying a change of the interface's address closes its servers and opens
// them again on the same ports at once. Over UDP the network thread's wait
// still held the sockets just closed, so the port seemed taken by another
// program: the user was asked about it and the interface stayed closed.
TEST_F(OptionsApply, AUDPRemoteAppInterfaceOpensAgainOnItsOwnPortsAfterApply) {
  jixtest::BoxLog boxes;
  ASSERT_NO_FATAL_FAILURE(useRAIOptions(true, NET_UDP, NET_UDP));
  ASSERT_EQ(RAI_Init(), 1);
  for (int k = 1; k <= 5; k++) {
    SCOPED_TRACE(k);
    open(14);
    ASSERT_TRUE(guiIsWindow(WOP));
    // The address is kept as the user chose it; the servers listen on all.
    mrRAIOptions.sLocalIPAddr = "10.0.0." + std::to_string(k);
    WOP_setChanged();
    click(WOP, gWOP.cmdApply);
    EXPECT_EQ(boxes.take(), "");
    EXPECT_TRUE(grRAI.bRAIStarted);
    EXPECT_NE(grRAI.nServer, 0);
    EXPECT_NE(grRAI.nPushServer, 0);
    jixCloseWindow(WOP);
  }
}

// The remote-app page's Test button opens the network monitor over the
// window only while the interface in force is open; closed, it does
// nothing.
TEST_F(OptionsApply, TheRemoteAppTestOpensTheNetworkMonitorOnlyWhileTheInterfaceIsOpen) {
  ASSERT_NO_FATAL_FAILURE(useRAIOptions(true, NET_TCP, NET_TCP));
  open(14);
  ASSERT_EQ(grWOP.nCurrentPage, JIX_WOP_PAGE_RAI);
  ASSERT_EQ(grRAI.nServer, 0);
  guiInjectClick(gWOP.cmdTestRAI, 4, 4);
  drain();
  EXPECT_FALSE(guiIsWindow(WMT) && !guiWindowHidden(WMT));
  EXPECT_FALSE(gbTestMonitorOpen);
  ASSERT_EQ(RAI_Init(), 1);
  guiInjectClick(gWOP.cmdTestRAI, 4, 4);
  drain();
  ASSERT_TRUE(guiIsWindow(WMT));
  EXPECT_FALSE(guiWindowHidden(WMT));
  EXPECT_TRUE(gbTestMonitorOpen);
  EXPECT_EQ(gnWMTMonitorKind, JIX_MONITOR_NETWORK);
  EXPECT_EQ(guiGetWindowTitle(WMT), Lang("WMT", "NetworkTest"));
  EXPECT_TRUE(guiWindowDisabled(WOP)) << "the monitor is modal over the options window";
  guiInjectClick(gWMT.cmdOK, 4, 4);
  drain();
  EXPECT_FALSE(gbTestMonitorOpen);
  EXPECT_FALSE(guiWindowDisabled(WOP));
}

}  // namespace
