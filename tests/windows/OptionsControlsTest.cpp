// Each control of the options window's General, Editing, Display, driver,
// shortcut and cue-list column pages set through the window as a user sets
// it, applied, found in force, written, and read back from the file as a
// start reads it; the display options and the columns where the main window
// shows them.
#include <cmath>

#include "FreePorts.h"
#include "PtyPair.h"
#include "OptionsWindowFixture.h"

#include "audio/AudPlay.h"
#include "audio/VUDisplay.h"
#include "common/StringUtils.h"
#include "control/RS232.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowLayout.h"
#include "startup/Fonts.h"
#include "ui/InterfaceUtils.h"
#include "windows/MainWindowBuilder.h"


namespace {

using jixtest::OptionsWindow;

// A check box or list of a page and the live value it sets.
struct tyControlCase {
  const char* sName;
  int nNode;
  int tyWOPGadgets::*pGadget;
  int (*fnLive)();
};

int b(bool v) { return v ? 1 : 0; }
const tyOperModeOptions& design() { return gaOperModeOptions[0]; }

const tyControlCase kControls[] = {
    // General.
    {"ApplyTimeout", 1, &tyWOPGadgets::chkApplyTimeoutToOtherGos, [] { return b(grGeneralOptions.bApplyTimeout); }},
    {"SwapMonitors", 1, &tyWOPGadgets::chkSwapMonitors1and2, [] { return b(grGeneralOptions.bSwapMonitors1and2); }},
    {"DoubleClick", 1, &tyWOPGadgets::cboDoubleClick, [] { return grGeneralOptions.nDoubleClickTime; }},
    // Editing.
    {"FileScanMaxLength", 16, &tyWOPGadgets::cboFileScanMaxLength, [] { return grEditingOptions.nFileScanMaxLength; }},
    {"SaveAlwaysOn", 16, &tyWOPGadgets::chkSaveAlwaysOn, [] { return b(grEditingOptions.bSaveAlwaysOn); }},
    {"IgnoreTitleTags", 16, &tyWOPGadgets::chkIgnoreTitleTags, [] { return b(grEditingOptions.bIgnoreTitleTags); }},
    {"DisplayAllMidiIn", 16, &tyWOPGadgets::chkDisplayAllMidiIn, [] { return b(grEditingOptions.bDisplayAllMidiIn); }},
    // Display, the mode in force.
    {"ShowSubCues", 3, &tyWOPGadgets::chkShowSubCues, [] { return b(design().bShowSubCues); }},
    {"ShowHidden", 3, &tyWOPGadgets::chkShowHidden, [] { return b(design().bShowHiddenCues); }},
    {"ShowHKeysInPanels", 3, &tyWOPGadgets::chkShowHKeysInPanels, [] { return b(design().bShowHotkeyCuesInPanels); }},
    {"ShowHKeyList", 3, &tyWOPGadgets::chkShowHKeyList, [] { return b(design().bShowHotkeyList); }},
    {"ShowNextManual", 3, &tyWOPGadgets::chkShowNextManual, [] { return b(design().bShowNextManualCue); }},
    {"ShowMasterFader", 3, &tyWOPGadgets::chkShowMasterFader, [] { return b(design().bShowMasterFader); }},
    {"ShowTransport", 3, &tyWOPGadgets::chkShowTransportControls, [] { return b(design().bShowTransportControls); }},
    {"ShowFaderAndPan", 3, &tyWOPGadgets::chkShowFaderAndPanControls,
     [] { return b(design().bShowFaderAndPanControls); }},
    {"ShowToolTips", 3, &tyWOPGadgets::chkShowToolTips, [] { return b(design().bShowToolTips); }},
    {"AllowDisplayTimeout", 3, &tyWOPGadgets::chkAllowDisplayTimeout, [] { return b(design().bAllowDisplayTimeout); }},
    {"LvlCurvesPrim", 3, &tyWOPGadgets::chkShowLvlCurvesPrim, [] { return b(design().bShowLvlCurvesPrim); }},
    {"LvlCurvesOther", 3, &tyWOPGadgets::chkShowLvlCurvesOther, [] { return b(design().bShowLvlCurvesOther); }},
    {"PanCurvesPrim", 3, &tyWOPGadgets::chkShowPanCurvesPrim, [] { return b(design().bShowPanCurvesPrim); }},
    {"PanCurvesOther", 3, &tyWOPGadgets::chkShowPanCurvesOther, [] { return b(design().bShowPanCurvesOther); }},
    {"CueListFontSize", 3, &tyWOPGadgets::cboCueListFontSize, [] { return design().nCueListFontSize; }},
    {"CtrlPanelPos", 3, &tyWOPGadgets::cboCtrlPanelPos, [] { return design().nCtrlPanelPos; }},
    {"ToolbarInfo", 3, &tyWOPGadgets::cboToolbarInfo, [] { return design().nMainToolbarInfo; }},
    {"VUDisplay", 3, &tyWOPGadgets::cboVUDisplay, [] { return design().nVisMode; }},
    {"MonitorSize", 3, &tyWOPGadgets::cboMonitorSize, [] { return design().nMonitorSize; }},
    {"TimerDispLocn", 3, &tyWOPGadgets::cboTimerDispLocn, [] { return design().nTimerDispLocn; }},
    // Audio driver.
    {"SoftwareMixer", 9, &tyWOPGadgets::chkSoftwareMixer, [] { return b(grDriverSettings.bSWMixer); }},
    {"NoFloatingPoint", 9, &tyWOPGadgets::chkNoFloatingPoint, [] { return b(grDriverSettings.bNoFloat); }},
    {"ForceSpeakers", 9, &tyWOPGadgets::chkForceSpeakers, [] { return b(grDriverSettings.bForce8Speakers); }},
    {"Swap34with56", 9, &tyWOPGadgets::chkSwap34with56, [] { return b(grDriverSettings.bSwap34with56); }},
    {"SampleRate", 9, &tyWOPGadgets::cboSampleRate, [] { return grDriverSettings.nSampleRate; }},
    {"FileBufLen", 11, &tyWOPGadgets::cboFileBufLen, [] { return grDriverSettings.nFileBufLen; }},
    {"SMSSingleThreading", 12, &tyWOPGadgets::chkSMSForceSingleThreading,
     [] { return b(grDriverSettings.bSMSForceSingleThreading); }},
    // Video driver and remote app (its protocol while it is off: no port is opened).
    {"VideoLibrary", 13, &tyWOPGadgets::cboVideoLibrary, [] { return grVideoDriver.nVideoPlaybackLibrary; }},
    {"RAIProtocol", 14, &tyWOPGadgets::cboRAINetworkProtocol, [] { return grRAIOptions.nNetworkProtocol; }},
    // Shortcuts page's options.
    {"CtrlOverridesExcl", 15, &tyWOPGadgets::chkCtrlOverridesExclCue,
     [] { return b(grGeneralOptions.bCtrlOverridesExclCue); }},
    {"DisableRightClick", 15, &tyWOPGadgets::chkDisableRightClick,
     [] { return b(grGeneralOptions.bDisableRightClickAsGo); }},
};

void resetLiveRecords() {
  grGeneralOptions = tyGeneralOptions{};
  grEditingOptions = tyEditingOptions{};
  grDriverSettings = tyDriverSettings{};
  grVideoDriver = tyVideoDriver{};
  grRAIOptions = tyRAIOptions{};
  gaOperModeOptions = gaOperModeDefaults;
  gdLinkSyncPointSecs = 0.0;
  gfLinkSyncPoint = 0.0f;
}

class OptionsControls : public OptionsWindow {
protected:
  void SetUp() override {
    OptionsWindow::SetUp();
    rSavedDriver = grDriverSettings;
    resetLiveRecords();
  }
  void TearDown() override {
    OptionsWindow::TearDown();
    resetLiveRecords();
    grDriverSettings = rSavedDriver;
  }
  tyDriverSettings rSavedDriver;

  // OK closes the window; the live value is then in force, and again after a
  // start reads the preferences file.
  static void expectAppliedAndReadBack(int (*fnLive)(), int nExpected) {
    click(WOP, gWOP.cmdOK);
    EXPECT_FALSE(guiIsWindow(WOP));
    EXPECT_EQ(fnLive(), nExpected) << "in force";
    resetLiveRecords();
    loadPrefsPart0();
    loadPrefsPart1();
    loadPrefsPart2();
    EXPECT_EQ(fnLive(), nExpected) << "read back from the file";
    std::remove(prefsFilePath().c_str());
  }
};

TEST_F(OptionsControls, EachControlSetThroughTheWindowIsInForceWrittenAndReadBack) {
  jixtest::BoxLog boxes;  // the restart notices
  for (const tyControlCase& c : kControls) {
    SCOPED_TRACE(c.sName);
    resetLiveRecords();
    open(c.nNode);
    ASSERT_TRUE(guiIsWindow(WOP));
    const int g = gWOP.*c.pGadget;
    ASSERT_FALSE(guiGadgetHidden(g));
    const int nBefore = c.fnLive();
    int nExpected = 0;
    if (guiCountGadgetItems(g) > 0) {  // a list: another item
      ASSERT_GE(guiCountGadgetItems(g), 2);
      const int nItem = guiGetGadgetState(g) == 0 ? 1 : 0;
      nExpected = static_cast<int>(guiGetGadgetItemData(g, nItem));
      if (g == gWOP.cboSampleRate) nExpected = std::atoi(guiGetGadgetItemText(g, nItem).c_str());
      choose(g, nItem);
    } else {  // a check box: the other state
      ASSERT_EQ(guiGetGadgetState(g), nBefore) << "the box shows the value in force";
      nExpected = nBefore ? 0 : 1;
      guiSetGadgetState(g, nExpected);
      drain();
    }
    ASSERT_NE(nExpected, nBefore);
    EXPECT_TRUE(grWOP.bChanges);
    EXPECT_EQ(c.fnLive(), nBefore) << "in force only when applied";
    expectAppliedAndReadBack(c.fnLive, nExpected);
  }
}

// A stored value its list does not offer is kept: its page shown and another
// option changed (a check box or a list's other item) and applied, it is
// still in force and written as it was. The interface's protocol is changed
// while it is off, so no port is opened.
TEST_F(OptionsControls, AStoredValueItsListDoesNotOfferIsKeptThroughShowAndApply) {
  jixtest::BoxLog boxes;  // the restart notices
  struct tyKeptCase {
    const char* sName;
    int nNode;
    void (*fnStore)();
    std::string (*fnLive)();
    const char* sKept;
    int nOtherNode;   // where another option is changed
    int tyWOPGadgets::*pOther;
  };
  const tyKeptCase kCases[] = {
      {"FileBufLen", 11, [] { grDriverSettings.nFileBufLen = 750; },
       [] { return std::to_string(grDriverSettings.nFileBufLen); }, "750", 9, &tyWOPGadgets::chkSoftwareMixer},
      {"SampleRate", 9, [] { grDriverSettings.nSampleRate = 22050; },
       [] { return std::to_string(grDriverSettings.nSampleRate); }, "22050", 9, &tyWOPGadgets::chkNoFloatingPoint},
      {"LocalIPAddr", 14, [] { grRAIOptions.sLocalIPAddr = "10.213.7.9"; },
       [] { return grRAIOptions.sLocalIPAddr; }, "10.213.7.9", 14, &tyWOPGadgets::cboRAINetworkProtocol},
      {"XVRenderer", 13, [] { grVideoDriver.nXVRenderer = 12; },
       [] { return std::to_string(grVideoDriver.nXVRenderer); }, "12", 1, &tyWOPGadgets::chkApplyTimeoutToOtherGos},
  };
  for (const tyKeptCase& c : kCases) {
    SCOPED_TRACE(c.sName);
    resetLiveRecords();
    c.fnStore();
    open(c.nNode);
    ASSERT_TRUE(guiIsWindow(WOP));
    EXPECT_FALSE(grWOP.bChanges) << "showing the page changed nothing";
    if (c.nOtherNode != c.nNode) showNode(c.nOtherNode);
    const int g = gWOP.*c.pOther;
    guiSetGadgetState(g, guiGetGadgetState(g) ? 0 : 1);
    drain();
    ASSERT_TRUE(grWOP.bChanges);
    click(WOP, gWOP.cmdOK);
    EXPECT_FALSE(guiIsWindow(WOP));
    EXPECT_EQ(c.fnLive(), c.sKept) << "in force";
    resetLiveRecords();
    loadPrefsPart0();
    loadPrefsPart1();
    loadPrefsPart2();
    EXPECT_EQ(c.fnLive(), c.sKept) << "read back from the file";
    std::remove(prefsFilePath().c_str());
  }
}

// The audio server's address box shows the address as it is held, the
// server on this machine as 127.0.0.1, never with its numbers back to front.
TEST_F(OptionsControls, TheAudioServerAddressShowsAsItIsHeld) {
  const struct {
    bool bOnThisMachine;
    const char* sHost;
    const char* sShown;
  } kCases[] = {{false, "192.168.1.20", "192.168.1.20"}, {true, "192.168.1.20", "127.0.0.1"},
                {false, "10.0.0.254", "10.0.0.254"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sHost);
    resetLiveRecords();
    grDriverSettings.bSMSOnThisMachine = c.bOnThisMachine;
    grDriverSettings.sSMSHost = c.sHost;
    open(12);
    ASSERT_TRUE(guiIsWindow(WOP));
    ASSERT_FALSE(guiGadgetHidden(gWOP.ipSMSHost));
    EXPECT_EQ(guiGetGadgetText(gWOP.ipSMSHost), c.sShown);
    WOP_Form_Unload();
  }
}

// The video renderer list offers, for each library, the one renderer this
// system has: FFmpeg drawing into the program's windows, never a Windows
// renderer's name; a renderer stored by another computer is kept as written.
TEST_F(OptionsControls, TheVideoRendererListNamesTheRendererThisSystemHas) {
  for (const int nLibrary : {2, 3}) {
    SCOPED_TRACE(nLibrary);
    resetLiveRecords();
    grVideoDriver.nXVRenderer = 12;
    grVideoDriver.nDShowVideoRenderer = 7;
    open(13);
    ASSERT_TRUE(guiIsWindow(WOP));
    choose(gWOP.cboVideoLibrary, indexForComboBoxData(gWOP.cboVideoLibrary, nLibrary, -1));
    const int g = gWOP.cboVideoRenderer;
    ASSERT_FALSE(guiGadgetHidden(g));
    ASSERT_EQ(guiCountGadgetItems(g), 1);
    EXPECT_EQ(guiGetGadgetItemText(g, 0), "Default Renderer (FFmpeg)");
    EXPECT_EQ(guiGetGadgetState(g), 0);
    click(WOP, gWOP.cmdOK);
    EXPECT_EQ(grVideoDriver.nVideoPlaybackLibrary, nLibrary);
    EXPECT_EQ(grVideoDriver.nXVRenderer, 12);
    EXPECT_EQ(grVideoDriver.nDShowVideoRenderer, 7);
    std::remove(prefsFilePath().c_str());
  }
}

}  // namespace

namespace {

// The titles of the main window's cue grid, left to right.
std::vector<std::string> mainGridTitles() {
  std::vector<std::string> v;
  const tyMyGrid* g = MyGrid_Record(gnGrdCues);
  for (int c = 1; g && c <= g->nLastCol; c++) v.push_back(MyGrid_GetText(gnGrdCues, 0, c));
  return v;
}

void setUpMainGrid() {
  WMN_setupGridDefaults();
  WMN_setupGrid();
  populateGrid();
}

TEST_F(OptionsControls, TheColumnsChosenShowInTheMainGridAtOnceAppliedAndAfterARestart) {
  setUpMainGrid();
  std::vector<std::string> aExpected = mainGridTitles();
  ASSERT_GE(aExpected.size(), 3u);
  open(6);
  ASSERT_EQ(grWOP.nCurrentPage, JIX_WOP_PAGE_COLS);
  const int n = gWOP.grdCueListCols;
  ASSERT_EQ(guiGetGadgetItemText(n, 1), aExpected[1]) << "the list starts with the grid's columns in order";
  // The second column hidden, then the new second moved before the first.
  guiSetGadgetItemState(n, 1, 0);
  guiSetGadgetState(n, 1);
  click(WOP, n);
  aExpected.erase(aExpected.begin() + 1);
  EXPECT_EQ(mainGridTitles(), aExpected) << "the grid follows the page at once";
  guiSetGadgetState(n, 1);
  click(WOP, n);
  click(WOP, gWOP.btnMoveUp);
  std::swap(aExpected[0], aExpected[1]);
  EXPECT_EQ(mainGridTitles(), aExpected);
  EXPECT_TRUE(guiSaveWindowPNG(WOP, jixtest::artefactDir() + "/options-columns-chosen.png"));
  click(WOP, gWOP.cmdOK);
  EXPECT_EQ(mainGridTitles(), aExpected);
  EXPECT_TRUE(guiSaveWindowPNG(WMN, jixtest::artefactDir() + "/main-window-columns-chosen.png"));

  // A start reads the file and lays the grid out the same.
  gaOperModeOptions = gaOperModeDefaults;
  loadPrefsPart0();
  loadPrefsPart1();
  loadPrefsPart2();
  setUpMainGrid();
  EXPECT_EQ(mainGridTitles(), aExpected);
}

// The column list's move buttons follow the row chosen: up on a shown
// column below the first, down on a shown column above the last shown; a
// hidden column checked becomes the last shown one, and the defaults
// button is offered once the layout differs from the default one.
TEST_F(OptionsControls, TheColumnButtonsFollowTheRowAndACheckedColumnComesLast) {
  setUpMainGrid();
  open(6);
  ASSERT_EQ(grWOP.nCurrentPage, JIX_WOP_PAGE_COLS);
  const int n = gWOP.grdCueListCols;
  const auto checkedRow = [n](int r) { return (guiGetGadgetItemState(n, r) & GUI_ITEM_CHECKED) != 0; };
  int nShown = 0;
  while (nShown < guiCountGadgetItems(n) && checkedRow(nShown)) nShown++;
  ASSERT_GE(nShown, 3);
  ASSERT_LT(nShown, guiCountGadgetItems(n)) << "a hidden column follows the shown ones";
  EXPECT_FALSE(getEnabled(gWOP.btnColDefaults)) << "the default layout";
  for (int r = 0; r < guiCountGadgetItems(n); r++) {
    SCOPED_TRACE(r);
    guiSetGadgetState(n, r);
    click(WOP, n);
    EXPECT_EQ(getEnabled(gWOP.btnMoveUp) != 0, r > 0 && r < nShown);
    EXPECT_EQ(getEnabled(gWOP.btnMoveDown) != 0, r < nShown - 1);
  }
  const std::string sHidden = guiGetGadgetItemText(n, nShown);
  guiSetGadgetItemState(n, nShown, GUI_ITEM_CHECKED);
  guiSetGadgetState(n, nShown);
  click(WOP, n);
  ASSERT_EQ(guiGetGadgetItemText(n, nShown), sHidden) << "it keeps its row";
  EXPECT_TRUE(checkedRow(nShown));
  const std::vector<std::string> aTitles = mainGridTitles();
  ASSERT_EQ(static_cast<int>(aTitles.size()), nShown + 1);
  EXPECT_EQ(aTitles.back(), sHidden) << "the last column shown";
  EXPECT_TRUE(getEnabled(gWOP.btnColDefaults));
  click(WOP, gWOP.btnColDefaults);
  EXPECT_EQ(static_cast<int>(mainGridTitles().size()), nShown) << "the default layout again";
  EXPECT_FALSE(getEnabled(gWOP.btnColDefaults));
  click(WOP, gWOP.cmdCancel);
}

TEST_F(OptionsControls, AShownDisplayOptionShowsInTheMainWindowAtOnceAndStaysWhenApplied) {
  WMN_applyDisplayOptions(0, 0);  // the main window as the options in force lay it out
  open(3);
  const bool bShown = !guiGadgetHidden(gWMN.cntMasterFader);
  ASSERT_EQ(bShown, gaOperModeOptions[0].bShowMasterFader);
  guiSetGadgetState(gWOP.chkShowMasterFader, bShown ? 0 : 1);
  drain();
  EXPECT_EQ(!guiGadgetHidden(gWMN.cntMasterFader), !bShown) << "previewed in the main window";
  click(WOP, gWOP.cmdOK);
  EXPECT_EQ(!guiGadgetHidden(gWMN.cntMasterFader), !bShown);
  EXPECT_TRUE(guiSaveWindowPNG(WMN, jixtest::artefactDir() + "/main-window-master-fader-option.png"));
}

// A panel area the display options show or hide: the option, its check box,
// the panel's note of it and the area's container.
struct tyPanelAreaCase {
  const char* sName;
  bool tyOperModeOptions::*pOption;
  int tyWOPGadgets::*pGadget;
  int tyPnlVars::*pShown;
  int tyPnlVars::*pContainer;
};

const tyPanelAreaCase kPanelAreas[] = {
    {"Transport", &tyOperModeOptions::bShowTransportControls, &tyWOPGadgets::chkShowTransportControls,
     &tyPnlVars::bShowTransportControls, &tyPnlVars::cntTransportCtls},
    {"FaderAndPan", &tyOperModeOptions::bShowFaderAndPanControls, &tyWOPGadgets::chkShowFaderAndPanControls,
     &tyPnlVars::bShowFaderAndPanControls, &tyPnlVars::cntFaderAndPanCtls},
};

TEST_F(OptionsControls, TheTransportAndFaderOptionsReachEveryPanelMadeAlready) {
  ASSERT_GE(gnMaxCuePanelCreated, 1);
  for (const tyPanelAreaCase& c : kPanelAreas) {
    SCOPED_TRACE(c.sName);
    WMN_applyDisplayOptions(0, 0);
    const bool bWas = gaOperModeOptions[0].*c.pOption;
    // Applied through the window: every panel notes the choice for its next fill.
    open(3);
    guiSetGadgetState(gWOP.*c.pGadget, bWas ? 0 : 1);
    drain();
    click(WOP, gWOP.cmdOK);
    ASSERT_EQ(gaOperModeOptions[0].*c.pOption, !bWas);
    for (int n = 0; n <= gnMaxCuePanelCreated; n++) EXPECT_EQ(gaPnlVars[n].*c.pShown, bWas ? 0 : 1) << "panel " << n;
    // Set back and then over again with no reassignment to follow: the areas
    // change at once, each way.
    for (const bool bShow : {bWas, !bWas}) {
      gaOperModeOptions[0].*c.pOption = bShow;
      gbDispPanelsNeedReload = false;
      WMN_applyDisplayOptions(0, 0);
      ASSERT_FALSE(gbDispPanelsNeedReload);
      for (int n = 0; n <= gnMaxCuePanelCreated; n++) {
        EXPECT_EQ(gaPnlVars[n].*c.pShown, bShow ? 1 : 0) << "panel " << n;
        EXPECT_EQ(!guiGadgetHidden(gaPnlVars[n].*c.pContainer), bShow) << "panel " << n;
      }
    }
  }
}

}  // namespace

namespace {

// A session row of a kind the production uses: its device, the run's enable
// and the flag the kind's paths read.
struct tySessionCase {
  const char* sName;
  int nRow;  // the page's order: MIDI, RS232, DMX, network send, then the same control
  void (*fnAddDevice)(tyProd&);
  tyShared<int32_t> tySession::*pEnable;
  bool* pbInForce;
  const char* sLabelKey;
};

const tySessionCase kSessions[] = {
    {"DMXSend", 2, [](tyProd& p) { p.aLightingLogicalDevs[0].nDevType = JIX_DEVTYPE_DMX_OUT; },
     &tySession::nDMXOutEnabled, &gbDMXOutEnabled, "DMXSend"},
    {"NetworkSend", 3, [](tyProd& p) { p.aCtrlSendLogicalDevs[0].nDevType = JIX_DEVTYPE_NETWORK_OUT; },
     &tySession::nNetworkOutEnabled, &gbNetworkOutEnabled, "NetworkSend"},
    {"DMXControl", 6, [](tyProd& p) { p.aCueCtrlLogicalDevs[0].nDevType = JIX_DEVTYPE_DMX_IN; },
     &tySession::nDMXInEnabled, &gbDMXInEnabled, "DMXControl"},
    {"NetworkControl", 7, [](tyProd& p) { p.aCueCtrlLogicalDevs[0].nDevType = JIX_DEVTYPE_NETWORK_IN; },
     &tySession::nNetworkInEnabled, &gbNetworkInEnabled, "NetworkControl"},
};

TEST_F(OptionsControls, SessionOptionsSwitchNetworkAndDMXOffForThisRunOneKindAtATime) {
  for (const tySessionCase& c : kSessions) {
    SCOPED_TRACE(c.sName);
    grProd = tyProd{};
    for (auto& d : grProd.aLightingLogicalDevs) d.nDevType = JIX_DEVTYPE_NONE;
    for (auto& d : grProd.aCtrlSendLogicalDevs) d.nDevType = JIX_DEVTYPE_NONE;
    for (auto& d : grProd.aCueCtrlLogicalDevs) d.nDevType = JIX_DEVTYPE_NONE;
    c.fnAddDevice(grProd);
    grSession = tySession{};
    resetSessionOptions(0);
    ASSERT_EQ(grSession.*c.pEnable, 1) << "the production's kind starts enabled";
    ASSERT_TRUE(*c.pbInForce);
    gsStatusText.clear();
    open(17);
    const tyWOPSessionRow& r = gWOP.aSession[c.nRow];
    for (int n = 0; n < JIX_WOP_SESSION_GROUPS; n++)
      EXPECT_EQ(guiGadgetDisabled(gWOP.aSession[n].opt[0]), n != c.nRow) << "row " << n << ": only the kind in use";
    EXPECT_TRUE(guiGetGadgetState(r.opt[0]));
    guiSetGadgetState(r.opt[1], 1);
    drain();
    EXPECT_EQ(grSessionOptions.*c.pEnable, 2);
    EXPECT_TRUE(*c.pbInForce) << "the run's enables change only when applied";
    click(WOP, gWOP.cmdApply);
    EXPECT_EQ(grSession.*c.pEnable, 2);
    EXPECT_FALSE(*c.pbInForce);
    EXPECT_EQ(gsStatusText, Lang("WMN", c.sLabelKey) + " " + Lang("WMN", "Disabled"));
    // Enabled again the same way.
    guiSetGadgetState(r.opt[0], 1);
    drain();
    click(WOP, gWOP.cmdOK);
    EXPECT_EQ(grSession.*c.pEnable, 1);
    EXPECT_TRUE(*c.pbInForce);
  }
  grProd = tyProd{};
  grSession = tySession{};
  resetSessionOptions(0);
}

// A production loaded while serial cue control was switched off for the
// run: switched on in the options, its port takes commands at once.
TEST_F(OptionsControls, SerialCueControlSwitchedOnTakesCommandsAtOnce) {
  jixtest::PtyPair pty;
  ASSERT_FALSE(pty.sSlave.empty());
  jixtest::useOnlySerialPorts(pty.sSlave);
  grProd = tyProd{};
  for (auto& d : grProd.aCueCtrlLogicalDevs) d.nDevType = JIX_DEVTYPE_NONE;
  grProd.aCueCtrlLogicalDevs[0].nDevType = JIX_DEVTYPE_RS232_IN;
  grSession = tySession{};
  grSession.nRS232InEnabled = 2;
  resetSessionOptions(0);
  ASSERT_EQ(grSession.nRS232InEnabled, 2);
  // As the load opened the serial devices: the port is the cue-control one.
  initRS232Control();
  ASSERT_EQ(gaRS232Control[0].sRS232PortAddress, pty.sSlave);
  markRS232PortUse(0, JIX_DEVTYPE_RS232_IN);
  startRS232();
  ASSERT_FALSE(isThreadAlive(JIX_THREAD_RS232_RECEIVE));
  gnRS232InCount = 0;

  open(17);
  guiSetGadgetState(gWOP.aSession[5].opt[0], 1);
  drain();
  click(WOP, gWOP.cmdOK);
  EXPECT_EQ(grSession.nRS232InEnabled, 1);
  EXPECT_NE(gsStatusText.find("RS232 Control Enabled"), std::string::npos) << gsStatusText;
  pty.send("jixgotop\r");
  for (int nTries = 0; nTries < 1000 && gnRS232InCount == 0; nTries++) usleep(5000);
  EXPECT_EQ(gnRS232InCount, 1) << "the line was read from the port";
  EXPECT_EQ(gaRS232In[0].sMessage, "jixgotop\r");
  EXPECT_TRUE(gaRS232In[0].bComplete);

  closeRS232();
  gaRS232Control.clear();
  gnMaxRS232Control = -1;
  gnRS232InCount = 0;
  jixtest::forgetSerialPorts();
  grProd = tyProd{};
  grSession = tySession{};
  resetSessionOptions(0);
}

// Network control switched off for the run: the page shows it so when
// opened again, a Cancel after choosing Enabled keeps it off, a production
// read next that has network control keeps it off, one without shows it
// not required; the preferences file holds none of it.
TEST_F(OptionsControls, NetworkControlSwitchedOffStaysOffUntilAProductionWithoutItIsRead) {
  const auto readProduction = [](bool bNetworkIn) {
    grProd = tyProd{};
    for (auto& d : grProd.aCueCtrlLogicalDevs) d.nDevType = JIX_DEVTYPE_NONE;
    if (bNetworkIn) grProd.aCueCtrlLogicalDevs[1].nDevType = JIX_DEVTYPE_NETWORK_IN;
    resetSessionOptions(0);  // as a production's device map is read
  };
  // The option of row 7 (network control) that is selected, -1 none.
  const auto shown = [] {
    for (int n = 0; n < 3; n++)
      if (guiGetGadgetState(gWOP.aSession[7].opt[n])) return n;
    return -1;
  };
  grSession = tySession{};
  readProduction(true);
  ASSERT_EQ(grSession.nNetworkInEnabled, 1);
  open(17);
  guiSetGadgetState(gWOP.aSession[7].opt[1], 1);
  drain();
  click(WOP, gWOP.cmdOK);
  ASSERT_EQ(grSession.nNetworkInEnabled, 2);
  EXPECT_FALSE(gbNetworkInEnabled);

  open(17);
  EXPECT_EQ(shown(), 1) << "Disabled, as applied";
  guiSetGadgetState(gWOP.aSession[7].opt[0], 1);
  drain();
  click(WOP, gWOP.cmdCancel);
  EXPECT_EQ(grSession.nNetworkInEnabled, 2) << "the Cancel keeps the run's setting";
  EXPECT_FALSE(gbNetworkInEnabled);

  readProduction(true);
  EXPECT_EQ(grSession.nNetworkInEnabled, 2) << "another production with network control";
  open(17);
  EXPECT_EQ(shown(), 1);
  click(WOP, gWOP.cmdCancel);

  readProduction(false);
  EXPECT_EQ(grSession.nNetworkInEnabled, 0);
  open(17);
  EXPECT_EQ(shown(), 2) << "not required for this production";
  for (int n = 0; n < 3; n++) EXPECT_TRUE(guiGadgetDisabled(gWOP.aSession[7].opt[n])) << "option " << n;
  click(WOP, gWOP.cmdCancel);
  const std::string sPrefs = prefsText();
  ASSERT_FALSE(sPrefs.empty()) << "the OK wrote the preferences";
  EXPECT_EQ(sPrefs.find("Network Control"), std::string::npos) << sPrefs;
  EXPECT_EQ(sPrefs.find("NetworkIn"), std::string::npos) << sPrefs;

  grProd = tyProd{};
  grSession = tySession{};
  resetSessionOptions(0);
}

}  // namespace

namespace {

TEST_F(OptionsControls, TheLevelStepListShowsTheStepInForceAndKeepsOneNotAmongItsItems) {
  const struct {
    const char* sInForce;
    const char* sShown;  // "" no item
  } aCase[] = {{"0.3", "0.3dB"}, {"1.0", "1.0dB"}, {"0.25", ""}};
  for (const auto& c : aCase) {
    SCOPED_TRACE(c.sInForce);
    grGeneralOptions.sDBIncrement = c.sInForce;
    open(15);
    const int n = gWOP.cboDBIncrement;
    EXPECT_EQ(guiGetGadgetState(n) < 0 ? std::string() : guiGetGadgetItemText(n, guiGetGadgetState(n)), c.sShown);
    click(WOP, gWOP.cmdOK);
    EXPECT_EQ(grGeneralOptions.sDBIncrement, c.sInForce) << "opening and closing is no change";
  }
  open(15);
  choose(gWOP.cboDBIncrement, indexForComboBoxText(gWOP.cboDBIncrement, "0.5dB", -1));
  click(WOP, gWOP.cmdOK);
  EXPECT_EQ(grGeneralOptions.sDBIncrement, "0.5");
  grGeneralOptions.sDBIncrement.clear();
  loadPrefsPart2();
  EXPECT_EQ(grGeneralOptions.sDBIncrement, "0.5") << "written and read back";
}

}  // namespace

namespace {

// A number field of a page, the text typed (nullptr: a free port) and the live
// value it gives.
const struct {
  const char* sName;
  int nNode;
  int tyWOPGadgets::*pGadget;
  const char* sTyped;
  int (*fnLive)();
  int nExpected;
} kFields[] = {
    {"MaxPreOpenAudio", 1, &tyWOPGadgets::txtMaxPreOpenAudioFiles, "55", [] { return grGeneralOptions.nMaxPreOpenFiles; },
     55},
    {"MaxPreOpenVideo", 1, &tyWOPGadgets::txtMaxPreOpenVideoFiles, "3", [] { return grGeneralOptions.nMaxPreOpenVideos; },
     3},
    {"MaxPreOpenImage", 1, &tyWOPGadgets::txtMaxPreOpenImageFiles, "3", [] { return grGeneralOptions.nMaxPreOpenImages; },
     3},
    {"LinkSyncPoint", 9, &tyWOPGadgets::txtLinkSyncPoint, "250", [] { return grDriverSettings.nLinkSyncPoint; }, 250},
    {"LinkSyncPointOfStarts", 9, &tyWOPGadgets::txtLinkSyncPoint, "250",
     [] { return static_cast<int>(std::lround(gfLinkSyncPoint * 1000.0f)); }, 250},
    {"RAILocalPort", 14, &tyWOPGadgets::txtRAILocalPort, nullptr, [] { return grRAIOptions.nLocalPort; }, 0},
};

TEST_F(OptionsControls, EachNumberFieldTypedInTheWindowIsInForceWrittenAndReadBack) {
  jixtest::BoxLog boxes;
  for (const auto& c : kFields) {
    SCOPED_TRACE(c.sName);
    const int nPort = c.sTyped ? 0 : jixtest::freePortPair(NET_TCP);
    const int nExpected = c.sTyped ? c.nExpected : nPort;
    const std::string sTyped = c.sTyped ? c.sTyped : std::to_string(nPort);
    ASSERT_NE(nExpected, 0);
    resetLiveRecords();
    ASSERT_NE(c.fnLive(), nExpected);
    open(c.nNode);
    const int g = gWOP.*c.pGadget;
    ASSERT_FALSE(guiGadgetDisabled(g));
    guiSetGadgetText(g, sTyped);
    drain();
    EXPECT_TRUE(grWOP.bChanges || WOP_awaitingValidation(g));
    expectAppliedAndReadBack(c.fnLive, nExpected);
  }
  EXPECT_EQ(boxes.take(), "") << "no field refused";
}

// The two options of the Shortcuts page show the values in force however
// the window was opened: at its General page, or at another page (as the
// editor opens it) and then turned to Shortcuts.
TEST_F(OptionsControls, TheShortcutsPagesOptionsShowTheValuesInForceFromAnyOpeningPage) {
  for (const int nOpenedAt : {0, 15, 16, 9}) {
    SCOPED_TRACE(nOpenedAt);
    for (const bool bOn : {true, false}) {
      resetLiveRecords();
      grGeneralOptions.bCtrlOverridesExclCue = bOn;
      grGeneralOptions.bDisableRightClickAsGo = bOn;
      open(nOpenedAt);
      showNode(15);
      ASSERT_EQ(grWOP.nCurrentPage, JIX_WOP_PAGE_SHORTCUTS);
      EXPECT_EQ(guiGetGadgetState(gWOP.chkCtrlOverridesExclCue) == 1, bOn);
      EXPECT_EQ(guiGetGadgetState(gWOP.chkDisableRightClick) == 1, bOn);
      click(WOP, gWOP.cmdCancel);
      ASSERT_FALSE(guiIsWindow(WOP));
    }
  }
}

// The cue list's height as the operator last dragged it stays through the
// options window's preview, its Cancel and its OK: the place kept from the
// last run is only where the splitter starts. Both places leave room for
// whole cue panels, as the main window's layout makes them.
TEST_F(OptionsControls, TheSplitterAsDraggedStaysThroughTheOptionsWindow) {
  const struct {
    const char* sName;
    bool bPreviewAndOK;  // else opened and cancelled
  } aCases[] = {{"Cancel", false}, {"a display option previewed, then OK", true}};
  // The splitter moved as the operator's drag moves it.
  const auto dragSplitterTo = [](int nPos) {
    guiSetGadgetState(gWMN.splMain1, nPos);
    jixtest::postGadgetChange(WMN, gWMN.splMain1);
    drain();
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.sName);
    resetLiveRecords();
    WMN_applyDisplayOptions(0, 0);
    const int nTotal = guiGadgetHeight(gWMN.cntNorth) + guiGadgetHeight(gWMN.cntSouth);
    const int nPitch = grPanelArea.nPanelPitch;
    ASSERT_GT(nPitch, 0);
    ASSERT_GT(nTotal, 3 * nPitch);
    const int nStored = nTotal - 2 * nPitch, nDragged = nTotal - nPitch;
    gaOperModeOptions[0].nSplitterPosMain1 = nStored;  // as the last run left it
    WMN_applyDisplayOptions(0, 0);
    ASSERT_EQ(guiGetGadgetState(gWMN.splMain1), nStored);
    dragSplitterTo(nDragged);
    ASSERT_EQ(guiGetGadgetState(gWMN.splMain1), nDragged);
    open(3);
    if (c.bPreviewAndOK) {
      guiSetGadgetState(gWOP.chkShowMasterFader, guiGetGadgetState(gWOP.chkShowMasterFader) == 1 ? 0 : 1);
      drain();
      EXPECT_EQ(guiGetGadgetState(gWMN.splMain1), nDragged) << "previewed";
      click(WOP, gWOP.cmdOK);
    } else {
      click(WOP, gWOP.cmdCancel);
    }
    ASSERT_FALSE(guiIsWindow(WOP));
    EXPECT_EQ(guiGetGadgetState(gWMN.splMain1), nDragged);
  }
}

// A link sync point typed and then given up leaves playback with the one in
// force: the window's own check puts the typed value to use as the field is
// left, and closing the window also checks a field still being typed in.
TEST_F(OptionsControls, ALinkSyncPointGivenUpLeavesPlaybackWithTheOneInForce) {
  jixtest::BoxLog boxes;
  const struct {
    const char* sName;
    bool bLeaveField;
    bool bCloseBoxAnswerNo;  // else Cancel
  } aCases[] = {
      {"Cancel while typing", false, false},
      {"field left, then Cancel", true, false},
      {"field left, then the close box and No", true, true},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.sName);
    resetLiveRecords();
    grDriverSettings.nLinkSyncPoint = 40;
    setLinkSyncPoint(40);
    open(9);
    guiSetActiveGadget(gWOP.txtLinkSyncPoint);
    drain();
    guiSetGadgetText(gWOP.txtLinkSyncPoint, "250");
    drain();
    if (c.bLeaveField) {
      guiSetActiveGadget(gWOP.cboSampleRate);
      drain();
    }
    if (c.bCloseBoxAnswerNo) {
      guiQueueRequesterAnswer(std::to_string(IDNO));
      guiInjectCloseRequest(WOP);
      drain();
    } else {
      click(WOP, gWOP.cmdCancel);
    }
    ASSERT_FALSE(guiIsWindow(WOP));
    EXPECT_EQ(grDriverSettings.nLinkSyncPoint, 40);
    EXPECT_EQ(std::lround(gdLinkSyncPointSecs * 1000.0), 40) << "the position sync of linked items";
    EXPECT_EQ(std::lround(gfLinkSyncPoint * 1000.0f), 40) << "the starts of linked channels";
    boxes.take();
  }
}

}  // namespace

namespace {

std::vector<int> mainGridWidths() {
  std::vector<int> v;
  const tyMyGrid* g = MyGrid_Record(gnGrdCues);
  for (int c = 1; g && c <= g->nLastCol; c++) v.push_back(g->nColWidth[c]);
  return v;
}

// A text's width in the font the hotkey list shows its cues in.
int hotkeyListTextWidth() { return GetTextWidthForGadget("Q12 Hotkey cue", gWMN.treHotkeys); }

// The positions the preferences file keeps for the columns of a mode's
// group, by code: "CU:0 DE:1 CT:-1 ...".
std::string storedPositions(const std::string& sPrefs, const char* sGroup) {
  const size_t nGroup = sPrefs.find(sGroup);
  if (nGroup == std::string::npos) return "<no group>";
  const std::string sKey = "MainGridColLayout2 = ";
  const size_t nKey = sPrefs.find(sKey, nGroup);
  if (nKey == std::string::npos) return "<no key>";
  const size_t nFrom = nKey + sKey.size();
  std::string sOut;
  for (const std::string& sEntry : splitAt(sPrefs.substr(nFrom, sPrefs.find_first_of("\r\n", nFrom) - nFrom), ';')) {
    const std::vector<std::string> f = splitAt(sEntry, ':');
    if (f.size() == 3) sOut += (sOut.empty() ? "" : " ") + f[0] + ":" + f[2];
  }
  return sOut;
}

// The mode not in force has no grid on the screen: its columns are those it
// has, whatever the grid shows, when the options are applied and when the
// operator switches to it.
TEST_F(OptionsWindow, TheColumnsOfTheModeNotInForceSurviveApplyAndTheSwitchToIt) {
  gnOperMode = 0;
  gaOperModeOptions[1].sMainGridColLayout = "CU:61:0;DE:200:1;WR:160:-1";
  const std::string kStored = "CU:0 DE:1 CT:-1 CS:-1 AC:-1 FN:-1 DU:-1 SD:-1 WR:-1 MC:-1 FT:-1 PG:-1";
  setUpMainGrid();
  const std::vector<std::string> aDesignTitles = mainGridTitles();
  const std::vector<int> aDesignWidths = mainGridWidths();
  open(3);
  guiSetGadgetState(gWOP.chkShowToolTips, guiGetGadgetState(gWOP.chkShowToolTips) ? 0 : 1);
  drain();
  click(WOP, gWOP.cmdOK);
  EXPECT_EQ(storedPositions(prefsText(), "[OM_Performance]"), kStored);

  open(1);
  choose(gWOP.cboChangeOperMode, indexForComboBoxData(gWOP.cboChangeOperMode, 1, -1));
  click(WOP, gWOP.cmdOK);
  EXPECT_EQ(gnOperMode, 1);
  EXPECT_EQ(mainGridTitles(), (std::vector<std::string>{"Cue", "Description"}));
  EXPECT_EQ(storedPositions(prefsText(), "[OM_Performance]"), kStored);

  // Back in Design, its columns come back in their own order and widths.
  open(1);
  choose(gWOP.cboChangeOperMode, indexForComboBoxData(gWOP.cboChangeOperMode, 0, -1));
  click(WOP, gWOP.cmdOK);
  EXPECT_EQ(gnOperMode, 0);
  EXPECT_EQ(mainGridTitles(), aDesignTitles);
  EXPECT_EQ(mainGridWidths(), aDesignWidths);
  gnOperMode = 0;
}

// A hand-edited layout may place a column beyond the last place the grid
// has: the grid does not show it, so neither does the column list, which
// lists it among the hidden ones, and ticking it shows it at once and keeps
// it shown (in the mode in force and in the other one).
TEST_F(OptionsWindow, AColumnStoredBeyondTheLastPlaceIsListedHiddenAndShownWhenTicked) {
  gnOperMode = 0;
  gaOperModeOptions[0].sMainGridColLayout = "CU:61:0;DE:200:12";
  gaOperModeOptions[1].sMainGridColLayout = "CU:61:0;DE:200:40";
  setUpMainGrid();
  EXPECT_EQ(mainGridTitles(), (std::vector<std::string>{"Cue"}));
  for (const int nNode : {6, 7}) {
    SCOPED_TRACE(nNode);
    open(nNode);
    const int n = gWOP.grdCueListCols;
    ASSERT_EQ(guiCountGadgetItems(n), JIX_GRDCUES_LAST_COL + 1) << "every column is listed";
    int nRow = -1;
    for (int r = 0; r < guiCountGadgetItems(n); r++)
      if (guiGetGadgetItemText(n, r) == "Description") nRow = r;
    ASSERT_GE(nRow, 0);
    EXPECT_EQ(guiGetGadgetItemState(n, nRow) & GUI_ITEM_CHECKED, 0);
    guiSetGadgetItemState(n, nRow, GUI_ITEM_CHECKED);
    guiSetGadgetState(n, nRow);
    click(WOP, n);
    if (nNode == 6) {
      EXPECT_EQ(mainGridTitles(), (std::vector<std::string>{"Cue", "Description"})) << "at once";
    }
    click(WOP, gWOP.cmdOK);
  }
  const std::string kStored = "CU:0 DE:1 CT:-1 CS:-1 AC:-1 FN:-1 DU:-1 SD:-1 WR:-1 MC:-1 FT:-1 PG:-1";
  EXPECT_EQ(storedPositions(prefsText(), "[OM_Design]"), kStored);
  EXPECT_EQ(storedPositions(prefsText(), "[OM_Performance]"), kStored);
}

// The columns follow a cue-list font size chosen in the options once: as
// the main grid previews them while the window is open, after OK and at the
// next start; a Cancel gives them back their widths in the font in force.
// The hotkey list shows its cues in the same font.
TEST_F(OptionsWindow, TheColumnsFollowACueListFontSizeChosenInTheOptionsOnce) {
  const struct {
    const char* sSize;
    bool bOK;
  } kCases[] = {{"14", true}, {"6", true}, {"14", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.sSize) + (c.bOK ? " OK" : " Cancel"));
    gnOperMode = 0;
    gaOperModeOptions[0].nCueListFontSize = 9;
    gaOperModeOptions[0].sMainGridColLayout.clear();
    WMN_setCueListFontSize();
    setUpMainGrid();
    const std::vector<int> aStart = mainGridWidths();
    const int nHotkeysStart = hotkeyListTextWidth();
    open(3);
    choose(gWOP.cboCueListFontSize, indexForComboBoxText(gWOP.cboCueListFontSize, c.sSize, -1));
    const std::vector<int> aPreview = mainGridWidths();
    const int nHotkeysPreview = hotkeyListTextWidth();
    ASSERT_NE(aPreview, aStart) << "the grid previews the size";
    ASSERT_NE(nHotkeysPreview, nHotkeysStart) << "the hotkey list previews the size";
    click(WOP, c.bOK ? gWOP.cmdOK : gWOP.cmdCancel);
    ASSERT_FALSE(guiIsWindow(WOP));
    const std::vector<int> aAfter = mainGridWidths();
    const std::vector<int>& aExpected = c.bOK ? aPreview : aStart;
    ASSERT_EQ(aAfter.size(), aExpected.size());
    for (size_t n = 0; n < aAfter.size(); n++) EXPECT_NEAR(aAfter[n], aExpected[n], 1) << "column " << n;
    EXPECT_EQ(hotkeyListTextWidth(), c.bOK ? nHotkeysPreview : nHotkeysStart) << "the hotkey list's font";
    if (!c.bOK) continue;
    // A start reads the file and shows the columns as wide, in the size chosen.
    gaOperModeOptions = gaOperModeDefaults;
    loadPrefsPart0();
    loadPrefsPart1();
    loadPrefsPart2();
    ASSERT_EQ(gaOperModeOptions[0].nCueListFontSize, std::atoi(c.sSize));
    WMN_setCueListFontSize();
    setUpMainGrid();
    const std::vector<int> aRestart = mainGridWidths();
    ASSERT_EQ(aRestart.size(), aExpected.size());
    for (size_t n = 0; n < aRestart.size(); n++)
      EXPECT_NEAR(aRestart[n], aExpected[n], 1) << "column " << n << " after a start";
  }
}

// The mode chosen in the options window shows in the main window at once:
// its cue-list font size (font 35) too, as the grid and the hotkey list show
// it, and the mode in force's again when the choice is given up.
TEST_F(OptionsWindow, TheModeChosenInTheWindowShowsItsCueListFontSize) {
  gnOperMode = 0;
  gaOperModeOptions[0].nCueListFontSize = 9;
  gaOperModeOptions[1].nCueListFontSize = 14;
  WMN_setCueListFontSize();
  setUpMainGrid();
  const int nHotkeysDesign = hotkeyListTextWidth();
  open(1);
  choose(gWOP.cboChangeOperMode, indexForComboBoxData(gWOP.cboChangeOperMode, 1, -1));
  EXPECT_EQ(gaFontInfo[35].nPoints, 14) << "the Performance mode's size";
  EXPECT_GT(hotkeyListTextWidth(), nHotkeysDesign) << "the hotkey list in the larger size";
  choose(gWOP.cboChangeOperMode, indexForComboBoxData(gWOP.cboChangeOperMode, 0, -1));
  EXPECT_EQ(gaFontInfo[35].nPoints, 9) << "back to the Design mode's size";
  EXPECT_EQ(hotkeyListTextWidth(), nHotkeysDesign);
  click(WOP, gWOP.cmdCancel);
  EXPECT_EQ(gaFontInfo[35].nPoints, 9);
  gaOperModeOptions[1].nCueListFontSize = gaOperModeDefaults[1].nCueListFontSize;
  gaOperModeOptions[0].nCueListFontSize = gaOperModeDefaults[0].nCueListFontSize;
  WMN_setCueListFontSize();
}

// The cue-list sample on the General page shows the size the main window's
// cue list takes in the mode the window shows: after the window's mode is
// changed, the sample follows it as the previewed cue list does.
TEST_F(OptionsWindow, TheCueListFontSampleFollowsTheModeChosenInTheWindow) {
  gnOperMode = 0;
  gaOperModeOptions[0].nCueListFontSize = 9;
  gaOperModeOptions[1].nCueListFontSize = 20;
  const auto pixelsAt = [](int nPoints) {
    constexpr int kProbe = 99;
    if (!guiLoadFont(kProbe, fontFaceOf(kBuiltInFontCode), nPoints, 0)) return -1;
    const int n = guiFontPixelHeight(kProbe);
    guiFreeFont(kProbe);
    return n;
  };
  ASSERT_NE(pixelsAt(9), pixelsAt(20));
  open(1);
  const int nCueListSample = 22;
  EXPECT_EQ(guiFontPixelHeight(nCueListSample), pixelsAt(9)) << "the mode in force";
  choose(gWOP.cboChangeOperMode, indexForComboBoxData(gWOP.cboChangeOperMode, 1, -1));
  EXPECT_EQ(gnOptionsCueListFontSize, 20) << "the cue list previews the mode chosen";
  EXPECT_EQ(guiFontPixelHeight(nCueListSample), pixelsAt(20)) << "the sample follows it";
  click(WOP, gWOP.cmdCancel);
  gaOperModeOptions[0].nCueListFontSize = gaOperModeOptions[1].nCueListFontSize = -1;
}

}  // namespace
