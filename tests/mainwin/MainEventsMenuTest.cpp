// The main window's event handler offscreen: every menu command of the menu
// bar and the pop-up menus, fired as the window layer delivers it, reaches
// its routine (or a stand-in that says in the log that it is not available
// yet) without a crash; right clicks as Go with their double-click guard,
// the raw key and right-button messages, and a resize that waits to settle;
// the event loop's log of the operator's actions, and the top of the list
// that another thread posts.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QScrollBar>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "BoxLog.h"
#include "EditorEnv.h"
#include "GuiEnv.h"
#include "MainWindowEnv.h"
#include "RightClickThroughWindow.h"
#include "TempHome.h"
#include "common/MenuItems.h"
#include "dialogs/ColorHandler.h"
#include "dialogs/fmFavFiles.h"
#include "dialogs/fmOptions.h"
#include "editor/CueEditor.h"
#include "mainwin/FileCommands.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/RequestWord.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "mainwin/Shortcuts.h"
#include "mainwin/ShowWindows.h"
#include "mainwin/ToolBar.h"
#include "common/StringUtils.h"
#include "control/CtrlSurface.h"
#include "model/CueCommon.h"
#include "playback/SamQueue.h"
#include "playback/StatusCheck.h"
#include "playback/StopAll.h"
#include "platform/gui/Gui.h"
#include "platform/gui/internal/GuiInternal.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/SideDatabase.h"
#include "model/UndoRedo.h"
#include "ui/SaveState.h"
#include "prodfile/ChangeState.h"
#include "platform/sys/Sys.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "prodeditor/fmFind.h"
#include "startup/StartUpPhases.h"
#include "startup/Tracing.h"
#include "ui/IconSets.h"
#include "ui/MyGrid.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"
#include "windows/fmPrintCueList.h"

namespace {

// The recent-event lines logged since a mark.
class EventLog {
public:
  EventLog() : mark_(gqKeyEventCount) {}
  std::vector<std::string> lines() const {
    const std::vector<tyKeyEvent> all = recentKeyEvents();
    const size_t n = static_cast<size_t>(std::min<int64_t>(gqKeyEventCount - mark_, all.size()));
    std::vector<std::string> out;
    for (size_t i = all.size() - n; i < all.size(); ++i) out.push_back(all[i].sText);
    return out;
  }
  bool has(const std::string& sText) const {
    for (const std::string& s : lines())
      if (s.find(sText) != std::string::npos) return true;
    return false;
  }

private:
  int64_t mark_;
};

class MainEvents : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    savedAppDataPath_ = gsAppDataPath;
    savedUpdateServer_ = gsUpdateServer;
    home_ = new jixtest::TempHome();
    gsAppDataPath = home_->path() + "/";
    jixtest::loadMainWindowResources();
    jixtest::loadEditorResources();
  }
  static void TearDownTestSuite() {
    // The other tests of this program keep their own folders and servers.
    gsAppDataPath = savedAppDataPath_;
    gsUpdateServer = savedUpdateServer_;
    delete home_;
    home_ = nullptr;
  }

  void SetUp() override {
    // A production of an earlier test that wanted its devices changed asks
    // for no editor here.
    gbDevChgsRequired = false;
    gnEditorCueReqd = 0;
    gbClosingDown = false;
    gbStartingUp = true;
    // As at start-up the loop leaves the queue alone, so that a test reads the
    // request its command queued (a show of an earlier test ran the queue on).
    gbInitialising = true;
    gbEditorAndOptionsLocked = false;
    // A production just opened holds nothing to save: the changes and the new
    // device map an earlier test's production left would put a save question
    // before File > Exit.
    gbRecoveredUnsaved = gbFilesRelocated = gbNeedsCurrFormatSave = gbCuesImported = false;
    gbGraphDataChanged = gbImageDataChanged = gbNewDevMapFile = false;
    clearCtrlSurfaceSaveMarks();
    clearUndoItems();
    setLatestUndoGroupIdAtSave();
    gnOperMode = 0;
    setPrefOperModeDefaults();
    gaOperModeOptions = gaOperModeDefaults;
    gsColorScheme = gaOperModeOptions[0].sColorScheme;
    aCue.ensureSize(8);
    for (int i = 0; i < aCue.size(); i++) aCue[i] = tyCue{};
    gnLastCue = 0;
    gnCueEnd = 1;
    grProd = tyProd{};
    grWMN = tyWMNInfo{};
    gWMN = tyWMNGadgets{};
    // The loop's requests an earlier test's production left unserved (File >
    // New asks for the hotkey list of a production without hotkeys) would
    // act on this test's window at its first turn: a list the test showed
    // would be hidden again.
    gnMainThreadRequest = 0;
    jixCloseWindow(WMN);
    // A splash an earlier test's production left, or asked for, would keep
    // queueing its timer or run a whole start-up on the first loop turn.
    jixCloseWindow(WSP);
    gbShowSplashReqd = false;
    createfmMain();
    ASSERT_TRUE(guiIsWindow(WMN));
    samInit();
    tyGuiEvent ev;
    while (guiWaitEvent(0, ev) != GUI_EVENT_NONE) {
    }
  }
  void TearDown() override {
    // An update check started by a menu command hands its result to the main
    // thread's loop when it ends: served here (bounded), so that no later
    // test of the program finds a check still running and starts none.
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (updateCheckRunning() && std::chrono::steady_clock::now() < tEnd) handleOneWindowEvent(50);
    WUP_Form_Unload();
    WOP_Form_Unload();
    // The menu commands open the About, faders and time-profile windows too;
    // a later test would find them open as this test left them.
    WAB_Form_Unload();
    WCN_Form_Unload();
    gbFadersDisplayed = false;  // the faders window's note goes with this test's preferences
    WTP_Form_Unload();
    // The find, favourite-files and print windows are modal: left open, every
    // window a later test opens would take no input until they closed.
    WFI_Form_Unload();
    WFF_Form_Unload();
    WPR_Form_Unload();
    jixtest::closeEditorWindow();
    jixCloseWindow(WMN);
    deleteToolBar(JIX_MAIN_TOOLBAR);
    gWMN = tyWMNGadgets{};  // the window's sliders went with it
    gsUpdateServer = sSavedServer_;
    samInit();
  }
  const std::string sSavedServer_ = gsUpdateServer;

  // Takes the queued events through the loop's dispatch, for at most ten turns.
  static void drain() {
    for (int i = 0; i < 10 && handleOneWindowEvent(0) != GUI_EVENT_NONE; ++i) {
    }
  }

  // Delivers a menu choice of the main window as the window layer does, and
  // runs turns of the loop until the handler has logged it (work that earlier
  // tests left for the loop may take the first turns; 10 s at most).
  static bool fireMenu(int nMenuId) {
    tyGuiEvent ev;
    ev.kind = GUI_EVENT_MENU;
    ev.window = WMN;
    ev.menu = nMenuId;
    EventLog log;
    guiPostEvent(ev);
    const std::string sLine = "gnEventMenu=" + std::to_string(nMenuId) + " (" + decodeMenuItem(nMenuId) + ")";
    // A window the previous command opened may still have the change events
    // of its controls being filled queued ahead of this one.
    for (auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         std::chrono::steady_clock::now() < tEnd;) {
      handleOneWindowEvent(20);
      if (log.has(sLine)) return true;
    }
    return false;
  }

  static jixtest::TempHome* home_;
  static std::string savedAppDataPath_, savedUpdateServer_;
};
jixtest::TempHome* MainEvents::home_ = nullptr;
std::string MainEvents::savedAppDataPath_, MainEvents::savedUpdateServer_;

// Every item of the menu bar and the pop-up menus, and the routine the Parts'
// menu table gives it.
struct tyMenuCase {
  int nId;
  const char* sTarget;
};
const tyMenuCase kMenuCases[] = {
    {WMN_mnuCurrInfo, "WMN_mnuCurrInfo_Click"},
    {WMN_mnuDiagFile, "createDiagnosticFile"},
    {WMN_mnuEditor, "WMN_callEditor"},
    {WMN_mnuFavFiles, "WFF_Form_Show"},
    {WMN_mnuFileNew, "WMN_processFileNew"},
    {WMN_mnuFileOpen, "WMN_FileOpen_Click"},
    {WMN_mnuFilePrint, "WPR_Form_Show"},
    {WMN_mnuGo, "goClicked"},
    {WMN_mnuHelpAbout, "WAB_Form_Show"},
    {WMN_mnuHelpCheckForUpdates, "WUP_Form_Show"},
    {WMN_mnuHelpClearDTMAInds, "WMN_mnuHelpClearDTMAInds_Click"},
    {WMN_mnuHelpContents, "displayHelpContents"},
    {WMN_mnuHelpForums, "OpenURL"},
    {WMN_mnuMastFaderReset, "resetMasterFader"},
    {WMN_mnuMastFaderSave, "WMN_mnuMastVolSave_Click"},
    {WMN_mnuMtrsFaders, "WMN_mnuMtrsFaders_Click"},
    {WMN_mnuMtrsPeakAuto, "WMN_mnuMtrsPeakVarious_Click"},
    {WMN_mnuMtrsPeakHold, "WMN_mnuMtrsPeakVarious_Click"},
    {WMN_mnuMtrsPeakOff, "WMN_mnuMtrsPeakVarious_Click"},
    {WMN_mnuMtrsPeakReset, "WMN_mnuMtrsPeakReset_Click"},
    {WMN_mnuMtrsVUFFTBar, "WMN_mnuMtrsVUVarious_Click"},
    {WMN_mnuMtrsVUFFTGraph, "WMN_mnuMtrsVUVarious_Click"},
    {WMN_mnuMtrsVULevels, "WMN_mnuMtrsVUVarious_Click"},
    {WMN_mnuMtrsVUNone, "WMN_mnuMtrsVUVarious_Click"},
    {WMN_mnuMtrsVUWave, "WMN_mnuMtrsVUVarious_Click"},
    {WMN_mnuNavBack, "WMN_PrevCue"},
    {WMN_mnuNavEnd, "WMN_EndCue"},
    {WMN_mnuNavFind, "WFI_Form_Show"},
    {WMN_mnuNavNext, "WMN_NextCue"},
    {WMN_mnuNavTop, "WMN_TopCue"},
    {WMN_mnuOptions, "WMN_mnuOptions_Click"},
    {WMN_mnuPauseAll, "WMN_processPauseResumeAll"},
    {WMN_mnuRecentFile_0, "openRecentFile"},
    {WMN_mnuRecentFile_9, "openRecentFile"},
    {WMN_mnuSave, "WMN_mnuSave_Click"},
    {WMN_mnuSaveAs, "WMN_mnuSaveAs_Click"},
    {WMN_mnuSaveFile, "WMN_mnuSave_Click"},
    {WMN_mnuSaveReason, "displayReasonsForSave"},
    {WMN_mnuSaveSettingsAllCues, "WMN_mnuSaveSettingsAllCues_Click"},
    {WMN_mnuSaveSettingsCue_00, "WMN_mnuSaveSettingsCue_Click"},
    {WMN_mnuSaveSettingsCue_19, "WMN_mnuSaveSettingsCue_Click"},
    {WMN_mnuStandbyGo, "standbyGoClicked"},
    {WMN_mnuStopAll, "stopEverything"},
    {WMN_mnuTimeProfile, "WTP_Form_Show"},
    {WMN_mnuVUMedium, "WMN_mnuVUWidth_Click"},
    {WMN_mnuVUNarrow, "WMN_mnuVUWidth_Click"},
    {WMN_mnuVUWide, "WMN_mnuVUWidth_Click"},
    {96, "WMN_mnuHBSelect_Click"},
    {108, "WMN_mnuHBSelect_Click"},
    {JIX_WMNF_Go, "WMN_processShortcut"},
    {JIX_WMNF_SaveCueSettings, "WMN_processShortcut"},
};

TEST_F(MainEvents, EveryMenuCommandReachesItsRoutineWithoutACrash) {
  jixtest::BoxLog boxes;
  gsHelpFile = home_->path() + "/no-such-help.chm";
  // The update check asks a port of this machine where nothing listens; the
  // file dialogs are cancelled.
  gsUpdateServer = "http://127.0.0.1:9/";
  const auto fnOpen = gfnOpenFileDialog;
  const auto fnSave = gfnSaveFileDialog;
  gfnOpenFileDialog = [](const std::string&, const std::string&, const std::string&) { return std::string(); };
  gfnSaveFileDialog = [](tySaveDialog&) { return false; };
  for (const tyMenuCase& c : kMenuCases) {
    SCOPED_TRACE(decodeMenuItem(c.nId));
    const char* sTarget = WMN_menuCommandTarget(c.nId);
    ASSERT_NE(sTarget, nullptr) << "the id reaches no routine";
    EXPECT_STREQ(sTarget, c.sTarget);
    // The forum page would start the desktop's browser: its routine is named, not run.
    if (c.nId == WMN_mnuHelpForums) continue;
    EXPECT_TRUE(fireMenu(c.nId)) << "the handler did not log the command";
    EXPECT_TRUE(guiIsWindow(WMN));
    EXPECT_FALSE(gbClosingDown);
  }
  gfnOpenFileDialog = fnOpen;
  gfnSaveFileDialog = fnSave;
  EXPECT_EQ(WMN_menuCommandTarget(19), nullptr) << "ids of items no menu creates do nothing";
  EXPECT_EQ(WMN_menuCommandTarget(WMN_mnuWindowMenu), nullptr);
  EXPECT_EQ(WMN_menuCommandTarget(WET_mnuOpen), nullptr) << "the editor's ids are not the main window's";
}

TEST_F(MainEvents, TheFindCommandOpensTheFindWindowOverTheMainWindow) {
  jixtest::BoxLog boxes;
  ASSERT_TRUE(fireMenu(WMN_mnuNavFind));
  ASSERT_TRUE(guiIsWindow(WFI));
  EXPECT_FALSE(guiWindowHidden(WFI));
  EXPECT_EQ(gaWindowProps[WFI].nParentWindowNo, WMN);
  EXPECT_EQ(grWFI.nParentWindow, WMN);
  EXPECT_EQ(boxes.take(), "");
  WFI_Form_Unload();
  EXPECT_FALSE(guiIsWindow(WFI));
}

TEST_F(MainEvents, TheFavouriteFilesCommandOpensItsWindowOverTheMainWindow) {
  jixtest::BoxLog boxes;
  ASSERT_TRUE(fireMenu(WMN_mnuFavFiles));
  ASSERT_TRUE(guiIsWindow(WFF));
  EXPECT_FALSE(guiWindowHidden(WFF));
  EXPECT_EQ(gaWindowProps[WFF].nParentWindowNo, WMN);
  EXPECT_EQ(guiCountGadgetItems(gWFF.grdFavFiles), 20);
  EXPECT_EQ(boxes.take(), "");
  WFF_Form_Unload();
  EXPECT_FALSE(guiIsWindow(WFF));
}

TEST_F(MainEvents, ThePrintCommandOpensThePrintWindowModalOverTheMainWindow) {
  jixtest::BoxLog boxes;
  ASSERT_TRUE(fireMenu(WMN_mnuFilePrint));
  ASSERT_TRUE(guiIsWindow(WPR));
  EXPECT_FALSE(guiWindowHidden(WPR));
  EXPECT_EQ(gaWindowProps[WPR].nParentWindowNo, WMN);
  EXPECT_FALSE(getWindowEnabled(WMN)) << "modal over the main window";
  EXPECT_EQ(boxes.take(), "");
  WPR_Form_Unload();
  EXPECT_FALSE(guiIsWindow(WPR));
  EXPECT_TRUE(getWindowEnabled(WMN));
}

TEST_F(MainEvents, MenuCommandsDoTheirWork) {
  jixtest::BoxLog boxes;
  // Navigation keeps the operator's place in the grid.
  for (int nId : {WMN_mnuNavTop, WMN_mnuNavBack, WMN_mnuNavNext, WMN_mnuNavEnd}) {
    gbHoldGridWindow = false;
    ASSERT_TRUE(fireMenu(nId));
    EXPECT_TRUE(gbHoldGridWindow) << decodeMenuItem(nId);
  }
  // Stop All takes the time of the action first.
  gqTimeNow = 0;
  const int64_t qBefore = sysMilliseconds();
  ASSERT_TRUE(fireMenu(WMN_mnuStopAll));
  EXPECT_GE(gqTimeNow.load(), qBefore);
  // The master fader goes back to its base.
  setMasterFaderSliderValue(masterFaderSliderBaseValue() / 2, true);
  ASSERT_TRUE(fireMenu(WMN_mnuMastFaderReset));
  EXPECT_EQ(masterFaderSliderValue(), masterFaderSliderBaseValue());
  // A missing help file is reported.
  gsHelpFile = home_->path() + "/no-such-help.chm";
  boxes.take();
  ASSERT_TRUE(fireMenu(WMN_mnuHelpContents));
  EXPECT_NE(boxes.take().find("no-such-help.chm"), std::string::npos);
  // The options window is not there: the focus watch is not left disarmed.
  gbFocusWatchArmed = true;
  ASSERT_TRUE(fireMenu(WMN_mnuOptions));
  EXPECT_TRUE(gbFocusWatchArmed);
}

TEST_F(MainEvents, DiagnosticFileFromTheMenuIsReportedWithItsName) {
  jixtest::BoxLog boxes;
  ASSERT_TRUE(fireMenu(WMN_mnuDiagFile));
  const std::string sBoxes = boxes.take();
  const std::string sLead = "Diagnostic file created: ";
  const size_t at = sBoxes.find(sLead);
  ASSERT_NE(at, std::string::npos) << sBoxes;
  EXPECT_EQ(sBoxes.substr(0, sBoxes.find('\t')), "JIX 11");
  const std::string sFile = sBoxes.substr(at + sLead.size(), sBoxes.find('\n', at) - at - sLead.size());
  EXPECT_TRUE(FileExists(sFile)) << sFile;

  // Where no file can be written, the command says so rather than nothing.
  const std::string sSaved = gsMyDocumentsPath;
  const std::string sBlocker = home_->path() + "/blocker";
  jixtest::writeFile(sBlocker, "a file where the folder should be");
  gsMyDocumentsPath = sBlocker + "/";
  ASSERT_TRUE(fireMenu(WMN_mnuDiagFile));
  gsMyDocumentsPath = sSaved;
  EXPECT_EQ(boxes.take().rfind("JIX 11\tError creating " + sBlocker + "/JIX Diagnostics/jix11diag_", 0), 0u);
}

TEST_F(MainEvents, FileExitClosesDownAsTheWindowsCloseDoes) {
  ASSERT_EQ(countReasonsForSave(), 0) << listReasonsForSave(true);
  ASSERT_TRUE(fireMenu(WMN_mnuFileExit));
  EXPECT_TRUE(gbClosingDown);
  EXPECT_FALSE(gbMainFormLoaded);
}

TEST_F(MainEvents, MenuBarTakesItsPlaceAboveTheWindowsContent) {
  // With the tool bar off the layout wants the menu bar.
  gaOperModeOptions[0].nMainToolbarInfo = 0;
  gbStartingUp = false;
  WMN_applyDisplayOptions(0, 0);
  guiHideWindow(WMN, false);
  ASSERT_TRUE(guiIsMenu(WMN_mnuWindowMenu));
  EXPECT_GT(guiMenuHeight(WMN), 0);
  const std::string path = jixtest::artefactDir() + "/main-window-menu-bar.png";
  ASSERT_TRUE(guiSaveWindowPNG(WMN, path));
  EXPECT_FALSE(jixtest::readFile(path).empty());
  // A choice from the bar arrives as the handler's command.
  EventLog log;
  guiInjectMenuChoice(WMN_mnuWindowMenu, WMN_mnuOptions);
  drain();
  EXPECT_TRUE(log.has("gnEventMenu=48 (#WMN_mnuOptions)"));
  EXPECT_TRUE(guiIsWindow(WOP)) << "the options window opened";
}

TEST_F(MainEvents, ChoosingTheCheckedHotkeyBankReturnsToTheCommonBank) {
  ASSERT_TRUE(guiIsMenu(WMN_mnuNavigate));
  ASSERT_TRUE(fireMenu(96 + 3));
  EXPECT_EQ(grProd.nCurrHotkeyBank, 3);
  EXPECT_TRUE(guiGetMenuItemState(WMN_mnuNavigate, 96 + 3));
  ASSERT_TRUE(fireMenu(96 + 5));
  EXPECT_EQ(grProd.nCurrHotkeyBank, 5) << "another bank is selected";
  ASSERT_TRUE(fireMenu(96 + 5));
  EXPECT_EQ(grProd.nCurrHotkeyBank, 0) << "the checked bank again: back to bank 0";
  EXPECT_TRUE(guiGetMenuItemState(WMN_mnuNavigate, 96));
  WMN_mnuHBSelect_Click(13);
  EXPECT_EQ(grProd.nCurrHotkeyBank, 0) << "a bank outside 1 to 12 is bank 0";
}

// A production opened anew starts on bank 0: the bank menu shows it, and the
// bank that was in force before can be chosen again at once.
TEST_F(MainEvents, ANewProductionShowsTheCommonBankInTheBankMenu) {
  ASSERT_TRUE(guiIsMenu(WMN_mnuNavigate));
  ASSERT_TRUE(fireMenu(96 + 3));
  ASSERT_EQ(grProd.nCurrHotkeyBank, 3);
  newCueFile();
  ASSERT_EQ(grProd.nCurrHotkeyBank, 0);
  EXPECT_TRUE(guiGetMenuItemState(WMN_mnuNavigate, 96)) << "bank 0 checked";
  EXPECT_FALSE(guiGetMenuItemState(WMN_mnuNavigate, 96 + 3)) << "the old production's bank unchecked";
  ASSERT_TRUE(fireMenu(96 + 3));
  EXPECT_EQ(grProd.nCurrHotkeyBank, 3) << "bank 3 chosen again";
}

// A Pause All of the production left does not hold the next one: its
// countdowns run, and the tool bar offers Pause All again (image set 0).
TEST_F(MainEvents, ANewProductionIsNotPausedByThePauseAllOfTheOneBefore) {
  ASSERT_TRUE(fireMenu(WMN_mnuPauseAll));
  ASSERT_TRUE(gbGlobalPause);
  ASSERT_EQ(gaToolBarBtn[JIX_TBMB_PAUSE_RESUME].nCurrentImageSet, 1);
  newCueFile();
  EXPECT_FALSE(gbGlobalPause);
  EXPECT_EQ(gaToolBarBtn[JIX_TBMB_PAUSE_RESUME].nCurrentImageSet, 0);
}

TEST_F(MainEvents, SplitterDragRepositionsThroughTheDeferredRequest) {
  ASSERT_NE(gWMN.splMain1, 0);
  int nRan = 0;
  gfnSamRequestRan = [&nRan](const tySamRequest& r) { nRan += r.nRequest == JIX_SAM_REPOS_SPLITTER; };
  tyGuiEvent ev;
  ev.kind = GUI_EVENT_GADGET;
  ev.window = WMN;
  ev.gadget = gWMN.splMain1;
  ev.type = GUI_TYPE_CHANGE;
  ASSERT_GE(guiGadgetHeight(gWMN.cntNorth), 4);
  gaOperModeOptions[gnOperMode].bHideCueList = true;
  const bool bWasInitialising = gbInitialising;
  gbInitialising = false;  // the deferred requests wait while the program starts
  guiPostEvent(ev);
  drain();
  gbInitialising = bWasInitialising;
  gfnSamRequestRan = nullptr;
  EXPECT_EQ(nRan, 1) << "the loop's turn serves the queued repositioning";
  EXPECT_FALSE(gaOperModeOptions[gnOperMode].bHideCueList) << "the grid has its height again";
}

TEST_F(MainEvents, RightClickIsGoOnceWithinTheDoubleClickTime) {
  grGeneralOptions.nDoubleClickTime = 60000;
  gbRightClickSeen = false;
  EXPECT_EQ(WMN_processRightClick(), 1);
  EXPECT_TRUE(gbRightClickSeen);
  const int64_t qFirst = gqLastRightClickTime;
  EXPECT_EQ(WMN_processRightClick(), 0) << "a second click within the time is ignored";
  EXPECT_EQ(gqLastRightClickTime, qFirst);
  // Once the time has passed the next click is Go again.
  gqLastRightClickTime -= 60001;
  EXPECT_EQ(WMN_processRightClick(), 1);
  EXPECT_GE(gqLastRightClickTime, qFirst);
  grGeneralOptions.nDoubleClickTime = 400;
}

TEST_F(MainEvents, RawRightButtonAndKeysReachTheHandler) {
  grGeneralOptions.nDoubleClickTime = 400;
  gbRightClickSeen = false;
  gqLastRightClickTime = 0;
  guiInjectMouse(gWMN.grdCues, GUI_INJECT_PRESS, 20, 40, GUI_BUTTON_RIGHT);
  guiInjectMouse(gWMN.grdCues, GUI_INJECT_RELEASE, 20, 40, GUI_BUTTON_RIGHT);
  drain();
  EXPECT_TRUE(gbRightClickSeen) << "the right button down on the grid is a Go click";
  EXPECT_GT(gqLastRightClickTime, 0);

  guiInjectKey(gWMN.txtDummy, 0x11, true, GUI_MOD_CTRL);
  drain();
  EXPECT_TRUE(gbCtrlKeyDown);
  // Any key-up ends a held shortcut and Ctrl's override.
  gnHeldShortcutFunction = JIX_WMNF_Go;
  guiInjectKey(gWMN.txtDummy, 'Q', false);
  drain();
  EXPECT_FALSE(gbCtrlKeyDown);
  EXPECT_EQ(gnHeldShortcutFunction, 0);
  // Ctrl is let go, so that no later test finds it held.
  guiInjectKey(gWMN.txtDummy, 0x11, false);
  drain();
}

// What the operator does in a window goes into the recent-event log that
// diagnostic files carry, by window, gadget and kind of event; the plain
// clicks, focus changes and pointer moves, which come all the time, do not.
TEST_F(MainEvents, TheOperatorsActionsInAWindowGoIntoTheRecentEventLog) {
  grProd.sTimeProfile = {"Matinee", "", "Evening", ""};
  WTP_Form_Show(1, WMN);
  ASSERT_TRUE(guiIsWindow(WTP));
  drain();
  const std::string sLabel = "handleWindowEvents: WTP(fmTimeProfile)\\lblTimeProfile: ";
  struct {
    const char* sName;
    int nAction, nButton;
    std::string sLine;  // empty: nothing of the label logged
  } cases[] = {
      {"plain click", GUI_INJECT_RELEASE, GUI_BUTTON_LEFT, ""},
      {"double click", GUI_INJECT_DOUBLE, GUI_BUTTON_LEFT, sLabel + "#GUI_TYPE_LEFT_DOUBLE_CLICK"},
      {"right click", GUI_INJECT_RELEASE, GUI_BUTTON_RIGHT, sLabel + "#GUI_TYPE_RIGHT_CLICK"},
  };
  for (const auto& c : cases) {
    EventLog log;
    if (c.nAction == GUI_INJECT_RELEASE) guiInjectMouse(gWTP.lblTimeProfile, GUI_INJECT_PRESS, 5, 5, c.nButton);
    guiInjectMouse(gWTP.lblTimeProfile, c.nAction, 5, 5, c.nButton);
    drain();
    if (c.sLine.empty()) {
      EXPECT_FALSE(log.has("lblTimeProfile")) << c.sName;
    } else {
      EXPECT_TRUE(log.has(c.sLine)) << c.sName;
    }
  }
  // The window's own events and menu choices name the window and the item.
  EventLog log;
  guiInjectCloseRequest(WTP);
  drain();
  EXPECT_FALSE(guiIsWindow(WTP));
  EXPECT_TRUE(log.has("handleWindowEvents: #GUI_EVENT_CLOSE_WINDOW: #WTP"));
  ASSERT_TRUE(fireMenu(WMN_mnuNavTop));
  EXPECT_TRUE(log.has("handleWindowEvents: #GUI_EVENT_MENU: " + decodeMenuItem(WMN_mnuNavTop)));
}

// The top of the list that DMX input asks for by its posted event is the
// Navigate menu's Top: the list is said to be repositioning while it moves,
// and the keyboard goes back to the main window's own field.
TEST_F(MainEvents, ThePostedTopOfTheListMovesAsTheMenusTopDoes) {
  for (const char* sLabel : {"Q1", "Q2"}) {
    const int i = ++gnLastCue;
    aCue[i].sCue = sLabel;
    aCue[i].bEnabled = aCue[i].bCueCurrentlyEnabled = true;
  }
  gnCueEnd = gnLastCue + 1;
  WMN_setStatusField("", 0, 0, 0);
  samInit();
  guiSetActiveGadget(gWMN.grdCues);
  tyGuiEvent ev;
  ev.kind = JIX_EVENT_TOP_CUE;
  ev.window = WMN;
  guiPostEvent(ev);
  drain();
  EXPECT_EQ(gsStatusText, Lang("Common", "Repositioning"));
  bool bHideQueued = false;
  for (const tySamRequest& r : samPendingRequests()) bHideQueued = bHideQueued || r.nRequest == JIX_SAM_HIDE_WARNING_MSG;
  EXPECT_TRUE(bHideQueued) << "the repositioning text is taken away again";
  EXPECT_EQ(guiGetActiveGadget(WMN), gWMN.txtDummy);
  samInit();
}

TEST_F(MainEvents, ResizeStepsQueueOneLayoutHalfASecondAfterTheLast) {
  grWMN.nInnerWidth = guiWindowWidth(WMN) - 10;
  grWMN.nInnerHeight = guiWindowHeight(WMN);
  tyGuiEvent ev;
  ev.kind = GUI_EVENT_SIZE;
  ev.window = WMN;
  const int64_t qBefore = sysMilliseconds();
  for (int i = 0; i < 3; ++i) {
    guiPostEvent(ev);
    drain();
  }
  int nQueued = 0;
  for (const tySamRequest& r : samPendingRequests())
    if (r.nRequest == JIX_SAM_WMN_RESIZED) {
      ++nQueued;
      EXPECT_GE(r.qNotBefore, qBefore + 500);
    }
  EXPECT_EQ(nQueued, 1);
  // At the size of the last layout nothing is queued.
  samInit();
  grWMN.nInnerWidth = guiWindowWidth(WMN);
  guiPostEvent(ev);
  drain();
  for (const tySamRequest& r : samPendingRequests()) EXPECT_NE(r.nRequest, JIX_SAM_WMN_RESIZED);
}

}  // namespace

// While editing is locked New and Save are off on the bars, and their keys
// start no new production and write no file either; unlocked they do.
TEST_F(MainEvents, WhileEditingIsLockedTheNewAndSaveKeysDoNothing) {
  initShortcutTables();
  WMN_setKeyboardShortcuts(WMN);
  const std::string sFile = home_->path() + "/locked-save.jix11";
  const auto press = [](int nKey) {
    guiInjectKey(gWMN.txtDummy, nKey, true, GUI_MOD_CTRL);
    guiInjectKey(gWMN.txtDummy, nKey, false, GUI_MOD_CTRL);
    drain();
  };
  for (const bool bLocked : {true, false}) {
    SCOPED_TRACE(bLocked ? "locked" : "unlocked");
    gbEditorAndOptionsLocked = bLocked;
    setEditButtons();
    samInit();
    press('N');
    EXPECT_EQ(samRequestWaits(JIX_SAM_NEW_CUE_FILE, 0), !bLocked) << "Ctrl+N";
  }
  // Locked, Ctrl+S writes the production nowhere (nor asks where to).
  jixtest::BoxLog boxes;
  gbEditorAndOptionsLocked = true;
  setEditButtons();
  bool bAsked = false;
  gfnSaveFileDialog = [&](tySaveDialog&) { return bAsked = true, false; };
  std::filesystem::remove(sFile);
  gsCueFile = sFile;
  press('S');
  EXPECT_FALSE(std::filesystem::exists(sFile));
  EXPECT_FALSE(bAsked);
  EXPECT_EQ(boxes.take(), "");
  // Save As sits with Save: locked, Ctrl+W asks for no file; unlocked it does.
  for (const bool bLocked : {true, false}) {
    SCOPED_TRACE(bLocked ? "locked, Ctrl+W" : "unlocked, Ctrl+W");
    gbEditorAndOptionsLocked = bLocked;
    setEditButtons();
    bAsked = false;
    press('W');
    EXPECT_EQ(bAsked, !bLocked);
    EXPECT_FALSE(std::filesystem::exists(sFile));
  }
  gfnSaveFileDialog = nullptr;
  EXPECT_EQ(boxes.take(), "");
  gbEditorAndOptionsLocked = false;
  setEditButtons();
  gsCueFile.clear();
  std::filesystem::remove(sFile);
}

// A right click on the hotkey list is Go and nothing else: the list's row
// under the pointer is not selected (its colours, which tell the keys'
// kinds, stay shown), as the left button would select it.
TEST_F(MainEvents, ARightClickOnTheHotkeyListSelectsNoRow) {
  setVisible(gWMN.treHotkeys, 1);
  guiResizeGadget(gWMN.treHotkeys, 0, 0, 100, 100);
  guiAddGadgetItem(gWMN.treHotkeys, -1, "F1 A");
  guiAddGadgetItem(gWMN.treHotkeys, -1, "F2 B");
  drain();
  grGeneralOptions.nDoubleClickTime = 400;
  gbRightClickSeen = false;
  gqLastRightClickTime = 0;
  guiInjectMouse(gWMN.treHotkeys, GUI_INJECT_PRESS, 10, 5, GUI_BUTTON_RIGHT);
  guiInjectMouse(gWMN.treHotkeys, GUI_INJECT_RELEASE, 10, 5, GUI_BUTTON_RIGHT);
  drain();
  EXPECT_TRUE(gbRightClickSeen) << "the right click reached the handler as Go";
  EXPECT_EQ(guiGetGadgetState(gWMN.treHotkeys), -1) << "the right click selected a hotkey row";
  guiInjectMouse(gWMN.treHotkeys, GUI_INJECT_PRESS, 10, 5, GUI_BUTTON_LEFT);
  guiInjectMouse(gWMN.treHotkeys, GUI_INJECT_RELEASE, 10, 5, GUI_BUTTON_LEFT);
  drain();
  EXPECT_EQ(guiGetGadgetState(gWMN.treHotkeys), 0) << "the press lies on the first row";
}

// A right click on the scroll bars of the cue grid and of the hotkey list is
// Go like a right click on their rows: a bar opens no menu of its own (which
// would hold the main loop in the menu's wait until it closed).
TEST_F(MainEvents, ARightClickOnTheCueGridsScrollBarsOpensNoMenu) {
  guiHideWindow(WMN, false);
  setVisible(gWMN.cntNorth, 1);
  guiResizeGadget(gWMN.cntNorth, 0, 0, 300, 200);
  MyGrid_Resize(gWMN.grdCues, 0, 0, 300, 200);
  setVisible(gWMN.cntSouth, 1);
  guiResizeGadget(gWMN.cntSouth, 0, 200, 300, 100);
  setVisible(gWMN.treHotkeys, 1);
  guiResizeGadget(gWMN.treHotkeys, 200, 0, 81, 100);
  for (int i = 1; i <= 40; ++i) guiAddGadgetItem(gWMN.treHotkeys, -1, "F" + std::to_string(i));
  drain();
  const tyMyGrid* grid = MyGrid_Record(gWMN.grdCues);
  ASSERT_NE(grid, nullptr);
  auto* hotkeys = qobject_cast<QAbstractScrollArea*>(guiint::gadgetWidget(gWMN.treHotkeys));
  ASSERT_NE(hotkeys, nullptr);
  grGeneralOptions.nDoubleClickTime = 0;
  const std::pair<const char*, QWidget*> bars[] = {{"grid's vertical bar", guiint::gadgetWidget(grid->nVScroll)},
                                                   {"grid's horizontal bar", guiint::gadgetWidget(grid->nHScroll)},
                                                   {"hotkey list's bar", hotkeys->verticalScrollBar()}};
  for (const auto& [sBar, bar] : bars) {
    SCOPED_TRACE(sBar);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    const QPoint local(bar->width() / 2, bar->height() / 2);
    ASSERT_EQ(bar->window()->childAt(bar->mapTo(bar->window(), local)), bar);
    gbRightClickSeen = false;
    gqLastRightClickTime = 0;
    bool bChecked = false;
    const bool bMenuOpened = jixtest::rightClickThroughWindowOpensMenu(bar, local, bChecked);
    ASSERT_TRUE(bChecked);
    drain();
    EXPECT_FALSE(bMenuOpened) << "the scroll bar opened its menu";
    EXPECT_TRUE(gbRightClickSeen) << "the right click reached the handler as Go";
  }
}

// A right click on the main window while another window is the active one
// is Go: the click stays with the window it was made on, not with the
// window the layer last knew active (the window manager activates the
// clicked window only after the click).
TEST_F(MainEvents, ARightClickOnTheMainWindowWhileAnotherIsActiveIsGo) {
  constexpr int kOther = 46;  // a window the loop hands nothing to
  guiHideWindow(WMN, false);
  ASSERT_TRUE(jixtest::openAndActivateWindow(kOther));
  drain();
  grGeneralOptions.nDoubleClickTime = 0;
  gbRightClickSeen = false;
  gqLastRightClickTime = 0;
  guiInjectMouse(gWMN.cvsStatusBar, GUI_INJECT_PRESS, 10, 5, GUI_BUTTON_RIGHT);
  guiInjectMouse(gWMN.cvsStatusBar, GUI_INJECT_RELEASE, 10, 5, GUI_BUTTON_RIGHT);
  // The press's raw message, taken out of the queue before the loop sees it
  // (the canvas's own press events are left out).
  tyGuiEvent ev;
  int nKind = GUI_EVENT_NONE;
  for (int i = 0; i < 20 && nKind != GUI_RAW_RBUTTONDOWN; ++i)
    if ((nKind = guiWaitEvent(0, ev)) == GUI_EVENT_NONE) break;
  ASSERT_EQ(nKind, GUI_RAW_RBUTTONDOWN);
  EXPECT_EQ(ev.window, WMN);
  EXPECT_EQ(guiGetActiveWindow(), kOther) << "the click activated the main window itself";
  guiPostEvent(ev);
  drain();
  EXPECT_TRUE(gbRightClickSeen) << "the right click reached the main window's handler as Go";
  guiCloseWindow(kOther);
  drain();
}
