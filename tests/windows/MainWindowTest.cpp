// The main window built offscreen: its controls with their texts and places,
// the main tool bar for each display mode and production, the layout of the
// control panel, cue area and status line for the display options and after
// a resize, the title, a picture of the result, and the cursor while a save
// started from it works.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "BoxLog.h"
#include "GuiEnv.h"
#include "MainWindowEnv.h"
#include "TempHome.h"
#include "audio/VUDisplay.h"
#include "common/MenuItems.h"
#include "dialogs/ColorHandler.h"
#include "mainwin/CueGrid.h"
#include "mainwin/FileCommands.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "mainwin/Shortcuts.h"
#include "mainwin/ToolBar.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "playback/GoControl.h"
#include "playback/StatusCheck.h"
#include "playback/TimeOfDay.h"
#include "platform/sys/Sys.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Defaults.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/IconSets.h"
#include "ui/InterfaceUtils.h"
#include "ui/MyGrid.h"
#include "ui/PreWindows.h"
#include "ui/SaveState.h"
#include "windows/MainWindowBuilder.h"
#include "windows/Menus.h"

namespace {

class MainWindowEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    home_ = new jixtest::TempHome();
    gsAppDataPath = home_->path() + "/";
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    jixtest::loadMainWindowResources();
  }
  void TearDown() override {
    jixtest::stopGui();
    delete home_;
  }

private:
  jixtest::TempHome* home_ = nullptr;
};
const auto* gEnv = ::testing::AddGlobalTestEnvironment(new MainWindowEnvironment);

struct tyRect {
  int x, y, w, h;
  bool operator==(const tyRect&) const = default;
};
std::ostream& operator<<(std::ostream& os, const tyRect& r) {
  return os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}
tyRect rectOf(int n) { return {guiGadgetX(n), guiGadgetY(n), guiGadgetWidth(n), guiGadgetHeight(n)}; }

// The gadget registered under the name, 0 when none.
int gadgetNamed(const std::string& sName) {
  for (int n = 4097; n <= gnLastGadgetNo; n++)
    if (gaGadgetProps[n - 4096].nWindowNo == WMN && gaGadgetProps[n - 4096].sName == sName && guiIsGadget(n)) return n;
  return 0;
}

bool shown(int n) { return n && guiIsGadget(n) && !guiGadgetHidden(n); }

// A fresh main window for each test, in the Design mode's default options.
class MainWindow : public ::testing::Test {
protected:
  void SetUp() override {
    gbClosingDown = false;
    gbStartingUp = true;
    gbOptionsWindowOpen = false;
    gbEditorAndOptionsLocked = false;
    gnOperMode = 0;
    setPrefOperModeDefaults();
    gaOperModeOptions = gaOperModeDefaults;
    gsColorScheme = gaOperModeOptions[0].sColorScheme;
    resetProduction(0);
    gnGoButtonState = 0;  // nothing to go, as in a production just made (an earlier show's end shows no Go box)
    gaShortcutsMain.assign(1, tyShortcut{});
    gaShortcutsMain[0].nFunctionNo = JIX_WMNF_StopAll;
    gaShortcutsMain[0].nShortcut = kEscape;
    grWMN = tyWMNInfo{};
    gWMN = tyWMNGadgets{};
    jixCloseWindow(WMN);
    createfmMain();
    ASSERT_TRUE(guiIsWindow(WMN));
  }
  void TearDown() override {
    jixCloseWindow(WMN);
    deleteToolBar(JIX_MAIN_TOOLBAR);
    gbStartingUp = true;
  }

  static void resetProduction(int nCues) {
    aCue.ensureSize(8);
    for (int i = 0; i < aCue.size(); i++) aCue[i] = tyCue{};
    gnLastCue = nCues;
    gnCueEnd = nCues + 1;
    grProd = tyProd{};
  }

  static void buildToolBar() {
    WMN_createToolBar(0, 0, scaledX(602), guiGadgetHeight(gWMN.cntToolbarAndVU), gWMN.cntToolbarAndVU);
  }

  static constexpr int kEscape = 0x1B;
};

TEST_F(MainWindow, BuildsEveryControlWithItsTextsAndPlaces) {
  EXPECT_EQ(guiGetWindowTitle(WMN), "JIX 11 (x86)");
  EXPECT_EQ(guiWindowWidth(WMN), 792);
  EXPECT_EQ(guiWindowHeight(WMN), 560);
  EXPECT_EQ(gaWindowProps[WMN].sFormName, "WMN(fmMain)");

  struct {
    int nGadget;
    const char* sName;
    tyRect rPlace;
  } const aCase[] = {
      {gWMN.txtDummy, "txtDummy", {-200, 0, 22, 19}},
      {gWMN.cntCtrlPanel, "cntCtrlPanel", {0, 0, 792, 101}},
      {gWMN.cntToolbarAndVU, "cntToolbarAndVU", {0, 0, 792, 80}},
      {gWMN.cvsVULabels, "cvsVULabels", {602, 0, 137, 18}},
      {gWMN.cvsVUDisplay, "cvsVUDisplay", {602, 18, 197, 62}},
      {gWMN.cntGoAndMaster, "cntGoAndMaster", {0, 20, 792, 21}},
      {gWMN.cntGoInfo, "cntGoInfo", {0, 1, 603, 19}},
      {gWMN.lblNextManualCue, "lblNextManualCue", {0, 0, 125, 19}},
      {gWMN.lblGoInfo, "lblGoInfo", {146, 0, 455, 19}},
      {gWMN.cntMasterFader, "cntMasterFader", {603, 0, 189, 19}},
      {gWMN.lblMasterFader, "lblMasterFader", {4, 2, 39, 17}},
      {gWMN.scaCuePanels, "scaCuePanels", {0, 0, 711, 186}},
      {gWMN.cntWarning, "cntWarning", {194, 248, 403, 63}},
      {gWMN.lblWarning, "lblWarning", {0, 23, 398, 28}},
      {gWMN.cvsStatusBar, "cvsStatusBar", {0, 543, 800, 17}},
  };
  for (const auto& c : aCase) {
    SCOPED_TRACE(c.sName);
    ASSERT_NE(c.nGadget, 0);
    EXPECT_EQ(getGadgetName(c.nGadget), c.sName);
    EXPECT_EQ(rectOf(c.nGadget), c.rPlace);
  }
  EXPECT_EQ(guiGetGadgetText(gWMN.lblNextManualCue), "Next Manual Cue:");
  EXPECT_EQ(guiGetGadgetText(gWMN.lblMasterFader), "Master");
  EXPECT_NE(gWMN.treHotkeys, 0);
  EXPECT_NE(MyGrid_Record(gWMN.grdCues), nullptr) << "the cue grid is an own grid";
  EXPECT_NE(gWMN.splMain1, 0);
  EXPECT_NE(gWMN.tbMain, 0);
  EXPECT_GT(gWMN.sldMasterFader, 0);
  EXPECT_NE(gadgetNamed("MasterFader\\cvsSlider"), 0);
  // Hidden until the layout or the Go logic shows them.
  EXPECT_FALSE(shown(gWMN.cntWarning));
  EXPECT_FALSE(shown(gWMN.cntMasterFader));
  EXPECT_FALSE(shown(gWMN.imgType));
  EXPECT_FALSE(shown(gWMN.lblGoInfo));
  // The splitter spans the window below the control panel, above the status line.
  EXPECT_EQ(rectOf(gWMN.splMain1), (tyRect{0, 101, 792, 560 - 101 - 17}));
  EXPECT_EQ(getWindowEnabled(WMN), 1);
}

TEST_F(MainWindow, MakesTwentyFivePanelsAndFurtherPanelsRaiseTheHighestIndex) {
  EXPECT_EQ(gnMaxCuePanelCreated, 24);
  EXPECT_GE(gaDispPanel.size(), 25u);
  for (int n : {0, 1, 24}) {
    SCOPED_TRACE(n);
    const int nPanel = gaPnlVars[n].cntCuePanel;
    ASSERT_NE(nPanel, 0);
    EXPECT_EQ(rectOf(nPanel), (tyRect{1, n * 58, 692, 58}));
    EXPECT_TRUE(guiGadgetHidden(nPanel));
  }
  WMN_createCuePanel(30, 1);
  EXPECT_EQ(gnMaxCuePanelCreated, 30);
  const int nPanel30 = gaPnlVars[30].cntCuePanel;
  ASSERT_NE(nPanel30, 0);
  EXPECT_EQ(guiGadgetY(nPanel30), 30 * 58);
  EXPECT_FALSE(guiGadgetHidden(nPanel30));
  WMN_createCuePanel(5, 0);
  EXPECT_EQ(gnMaxCuePanelCreated, 30);
}

TEST_F(MainWindow, SecondBuildCreatesNothing) {
  const tyWMNGadgets before = gWMN;
  const int nLast = gnLastGadgetNo;
  createfmMain();
  EXPECT_EQ(gnLastGadgetNo, nLast);
  EXPECT_EQ(gWMN.cvsStatusBar, before.cvsStatusBar);
  EXPECT_EQ(gWMN.splMain1, before.splMain1);
}

// Which buttons each display mode and production shows.
TEST_F(MainWindow, ToolBarShowsTheButtonsOfItsModeAndProduction) {
  struct {
    const char* sWhat;
    int nMode;
    bool bStandbyCue, bStandbyCueEnabled, bTimeCue;
    std::vector<int> aShown, aNotShown;
  } const aCase[] = {
      {"all, plain production", 2, false, false, false,
       {JIX_TBMB_GO, JIX_TBMB_PAUSE_RESUME, JIX_TBMB_STOP_EVERYTHING, JIX_TBMB_NAVIGATE, JIX_TBMB_NEW, JIX_TBMB_OPEN,
        JIX_TBMB_SAVE, JIX_TBMB_PRINT, JIX_TBMB_OPTIONS, JIX_TBMB_EDITOR, JIX_TBMB_SAVE_SETTINGS, JIX_TBMB_HELP,
        JIX_TBMB_MTRS},
       {JIX_TBMB_STANDBY_GO, JIX_TBMB_TIME, JIX_TBMB_HB_PARENT}},
      {"min, plain production", 1, false, false, false,
       {JIX_TBMB_GO, JIX_TBMB_PAUSE_RESUME, JIX_TBMB_STOP_EVERYTHING, JIX_TBMB_HELP, JIX_TBMB_MTRS},
       {JIX_TBMB_NAVIGATE, JIX_TBMB_NEW, JIX_TBMB_OPTIONS, JIX_TBMB_EDITOR, JIX_TBMB_STANDBY_GO, JIX_TBMB_TIME}},
      {"all, time-of-day cue", 2, false, false, true, {JIX_TBMB_TIME}, {JIX_TBMB_STANDBY_GO}},
      {"min, time-of-day cue", 1, false, false, true, {}, {JIX_TBMB_TIME}},
      {"min, standby cue", 1, true, true, false, {JIX_TBMB_STANDBY_GO}, {JIX_TBMB_TIME}},
      {"all, standby cue disabled at run time", 2, true, false, false, {}, {JIX_TBMB_STANDBY_GO}},
  };
  for (const auto& c : aCase) {
    SCOPED_TRACE(c.sWhat);
    resetProduction(2);
    aCue[1].nStandby = c.bStandbyCue ? 1 : 0;
    aCue[1].bCueCurrentlyEnabled = c.bStandbyCueEnabled || !c.bStandbyCue;
    if (c.bTimeCue) aCue[2].nActivationMethod = JIX_ACT_TIME;
    gaOperModeOptions[0].nMainToolbarInfo = c.nMode;
    buildToolBar();
    EXPECT_EQ(grWMN.bToolBarDisplayed, 1);
    EXPECT_EQ(grWMN.nToolBarMode, c.nMode);
    for (int n : c.aShown) EXPECT_TRUE(gaToolBarBtn[n].bVisible) << "button " << n;
    for (int n : c.aNotShown) EXPECT_FALSE(gaToolBarBtn[n].bVisible) << "button " << n;
  }
}

TEST_F(MainWindow, ToolBarCaptionsAndStartingStates) {
  EXPECT_EQ(getToolBarCatCaption(JIX_TBMC_CUE_CONTROL), "Cue Control");
  EXPECT_EQ(getToolBarBtnCaption(JIX_TBMB_GO), "Go");
  EXPECT_EQ(getToolBarBtnCaption(JIX_TBMB_PAUSE_RESUME), "Pause\nAll");
  EXPECT_EQ(gaToolBarBtn[JIX_TBMB_PAUSE_RESUME].sCaption[1], "Resume\nAll");
  EXPECT_EQ(getToolBarBtnCaption(JIX_TBMB_STOP_EVERYTHING), "Stop All\n(" + shortcutToText(kEscape) + ")");
  EXPECT_EQ(getToolBarBtnCaption(JIX_TBMB_OPTIONS), "Options");
  EXPECT_EQ(getToolBarBtnCaption(JIX_TBMB_SAVE_SETTINGS), "Save\nSettings");
  EXPECT_EQ(gaToolBarBtn[JIX_TBMB_EDITOR].sToolTip[0], "Open the JIX Editor");
  for (int n : {JIX_TBMB_GO, JIX_TBMB_PAUSE_RESUME, JIX_TBMB_STOP_EVERYTHING})
    EXPECT_FALSE(getToolBarBtnEnabled(n)) << "button " << n;
  EXPECT_TRUE(getToolBarBtnEnabled(JIX_TBMB_HELP));
  EXPECT_TRUE(gaToolBarBtn[JIX_TBMB_GO].bAltFont);
  EXPECT_TRUE(gaToolBarBtn[JIX_TBMB_OPEN].bDropDown);
  EXPECT_FALSE(gaToolBarBtn[JIX_TBMB_NEW].bDropDown);

  // With the Stop All shortcut gone, its caption keeps the empty brackets.
  gaShortcutsMain.clear();
  gaOperModeOptions[0].nMainToolbarInfo = 1;
  buildToolBar();
  EXPECT_EQ(getToolBarBtnCaption(JIX_TBMB_STOP_EVERYTHING), "Stop All\n()");
}

TEST_F(MainWindow, ToolBarRebuildsOnlyOnChangeAndGoesAwayInModeNone) {
  const int nContainer = gWMN.tbMain;
  const int nLast = gnLastGadgetNo;
  buildToolBar();
  EXPECT_EQ(gnLastGadgetNo, nLast) << "an unchanged mode and production build nothing new";
  EXPECT_EQ(gWMN.tbMain, nContainer);

  gaOperModeOptions[0].nMainToolbarInfo = 0;
  buildToolBar();
  EXPECT_EQ(grWMN.bToolBarDisplayed, 0);
  EXPECT_EQ(grWMN.nToolBarMode, 0);
  EXPECT_FALSE(guiIsGadget(nContainer));

  gaOperModeOptions[0].nMainToolbarInfo = 2;
  buildToolBar();
  EXPECT_EQ(grWMN.bToolBarDisplayed, 1);
  EXPECT_TRUE(guiIsGadget(gWMN.tbMain));
  EXPECT_TRUE(gaToolBarBtn[JIX_TBMB_SAVE_SETTINGS].bVisible);
}

// The control panel, cue area and menu bar for the display options.
TEST_F(MainWindow, LayoutFollowsTheDisplayOptions) {
  struct {
    const char* sWhat;
    int nPos, nToolBar, nVis;
    bool bNext, bMaster;
    bool bPanel, bMenu;
    int nPanelY, nPanelHeight;  // when shown
    int nToolBarY, nGoY;        // inside the panel, -1 when that area is hidden
  } const aCase[] = {
      {"top, all", 0, 2, 16, true, true, true, false, 0, 101, 0, 80},
      {"top, min keeps the menu bar", 0, 1, 16, true, true, true, true, 0, 101, 0, 80},
      {"bottom, all", 1, 2, 16, true, true, true, false, -1, 101, 21, 1},
      {"top, go area only", 0, 0, 0, true, false, true, true, 0, 21, -1, 0},
      {"top, nothing to show", 0, 0, 0, false, false, false, true, 0, 0, -1, -1},
      {"none", 2, 2, 16, true, true, false, true, 0, 0, -1, -1},
  };
  for (const auto& c : aCase) {
    SCOPED_TRACE(c.sWhat);
    tyOperModeOptions& o = gaOperModeOptions[0];
    o.nCtrlPanelPos = c.nPos;
    o.nMainToolbarInfo = c.nToolBar;
    o.nVisMode = c.nVis;
    o.bShowNextManualCue = c.bNext;
    o.bShowMasterFader = c.bMaster;
    WMN_applyDisplayOptions(0, 0);

    const int nMenu = guiMenuHeight(WMN);
    EXPECT_EQ(nMenu > 0, c.bMenu);
    const int nAvail = guiWindowHeight(WMN) - guiGadgetHeight(gWMN.cvsStatusBar) - nMenu;
    EXPECT_EQ(guiGadgetY(gWMN.cvsStatusBar), nAvail);
    EXPECT_EQ(shown(gWMN.cntCtrlPanel), c.bPanel);
    const tyRect rCue = rectOf(gWMN.splMain1);
    if (!c.bPanel) {
      EXPECT_EQ(rCue, (tyRect{0, 0, 792, nAvail}));
      continue;
    }
    const int nPanelY = c.nPanelY >= 0 ? c.nPanelY : nAvail - c.nPanelHeight;
    EXPECT_EQ(rectOf(gWMN.cntCtrlPanel), (tyRect{0, nPanelY, 792, c.nPanelHeight}));
    EXPECT_EQ(rCue.h, nAvail - c.nPanelHeight);
    EXPECT_EQ(rCue.y, c.nPos == 1 ? 0 : c.nPanelHeight);
    EXPECT_EQ(shown(gWMN.cntToolbarAndVU), c.nToolBarY >= 0);
    if (c.nToolBarY >= 0) {
      EXPECT_EQ(guiGadgetY(gWMN.cntToolbarAndVU), c.nToolBarY);
      EXPECT_EQ(shown(gWMN.tbMain), c.nToolBar != 0);
      EXPECT_EQ(shown(gWMN.cvsVUDisplay), c.nVis != 0);
    }
    EXPECT_EQ(shown(gWMN.cntGoAndMaster), c.nGoY >= 0);
    if (c.nGoY >= 0) {
      EXPECT_EQ(guiGadgetY(gWMN.cntGoAndMaster), c.nGoY);
      EXPECT_EQ(shown(gWMN.cntGoInfo), c.bNext);
      EXPECT_EQ(shown(gWMN.cntMasterFader), c.bMaster);
    }
  }
}

TEST_F(MainWindow, ResizeLaysTheWindowOutAgain) {
  gbStartingUp = false;
  WMN_applyDisplayOptions(0, 0);
  guiResizeWindow(WMN, GUI_KEEP, GUI_KEEP, 1000, 700);
  ASSERT_EQ(guiWindowWidth(WMN), 1000);
  WMN_Form_Resize();
  EXPECT_EQ(grWMN.nInnerWidth, 1000);
  EXPECT_EQ(grWMN.nInnerHeight, 700);
  const int nStatusHeight = guiGadgetHeight(gWMN.cvsStatusBar);
  EXPECT_EQ(rectOf(gWMN.cvsStatusBar), (tyRect{0, 700 - nStatusHeight, 1000, nStatusHeight}));
  const tyRect rPanel = rectOf(gWMN.cntCtrlPanel);
  EXPECT_EQ(rPanel.y, 0);
  EXPECT_EQ(rPanel.w, 1000);
  const tyRect rCue = rectOf(gWMN.splMain1);
  EXPECT_EQ(rCue, (tyRect{0, rPanel.h, 1000, 700 - nStatusHeight - rPanel.h}));
  // The Go row: the label fits its text, the image and the information follow.
  const tyRect rLabel = rectOf(gWMN.lblNextManualCue);
  const tyRect rImage = rectOf(gWMN.imgType);
  const tyRect rInfo = rectOf(gWMN.lblGoInfo);
  EXPECT_GE(rLabel.w, GetTextWidthForGadget("Next Manual Cue:", gWMN.lblNextManualCue));
  EXPECT_EQ(rImage.x, rLabel.x + rLabel.w + rImage.w / 2);
  EXPECT_EQ(rInfo.x, rImage.x + rImage.w + rImage.w / 2);
  EXPECT_EQ(rInfo.x + rInfo.w, guiGadgetWidth(gWMN.cntGoInfo) - 2);
  // The grid, with its vertical scroll bar, fills its pane.
  ASSERT_NE(gWMN.grdCues, 0);
  const tyMyGrid* g = MyGrid_Record(gWMN.grdCues);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(guiGadgetX(gWMN.grdCues), 0);
  EXPECT_EQ(guiGadgetWidth(gWMN.grdCues) + (g->nVScroll >= 0 ? 16 : 0), guiGadgetWidth(gWMN.cntNorth));
}

TEST_F(MainWindow, SplitterDraggedShutHidesTheCueList) {
  WMN_applyDisplayOptions(0, 0);
  guiSetGadgetState(gWMN.splMain1, 2);
  WMN_processSplitterRepositioned();
  EXPECT_TRUE(gaOperModeOptions[0].bHideCueList);
  EXPECT_EQ(guiGadgetHeight(gWMN.scaCuePanels), guiGadgetHeight(gWMN.cntSouth));
  guiSetGadgetState(gWMN.splMain1, 150);
  WMN_processSplitterRepositioned();
  EXPECT_FALSE(gaOperModeOptions[0].bHideCueList);
}

// A cue list dragged shut stays shut through the next layout (a resize, an
// option changed, the next start): the display panels' pane may hold a part
// of a panel then, rather than the grid showing a strip again.
TEST_F(MainWindow, ACueListDraggedShutStaysShutThroughTheNextLayout) {
  gbStartingUp = false;
  WMN_applyDisplayOptions(0, 0);
  ASSERT_GT(grPanelArea.nPanelPitch, 0);
  int nTried = 0;
  for (const int nHeight : {700, 650, 611}) {
    SCOPED_TRACE(nHeight);
    guiResizeWindow(WMN, GUI_KEEP, GUI_KEEP, 1000, nHeight);
    WMN_Form_Resize();
    guiSetGadgetState(gWMN.splMain1, 0);  // as the operator's drag leaves it
    WMN_splitterRepositioned();
    WMN_processSplitterRepositioned();
    ASSERT_TRUE(gaOperModeOptions[0].bHideCueList);
    const int nTotal = guiGadgetHeight(gWMN.cntNorth) + guiGadgetHeight(gWMN.cntSouth);
    if (nTotal % grPanelArea.nPanelPitch == 0) continue;  // whole panels: nothing to fit
    ++nTried;
    WMN_applyDisplayOptions(0, 0);
    EXPECT_LT(guiGadgetHeight(gWMN.cntNorth), scaledX(4));
    EXPECT_TRUE(gaOperModeOptions[0].bHideCueList);
  }
  EXPECT_GT(nTried, 0) << "some height holds no whole number of panels";
  gaOperModeOptions[0].nSplitterPosMain1 = -1;
}

TEST_F(MainWindow, TitleNamesTheProductionAndItsFile) {
  const std::string sSavedDocs = gsMyDocumentsPath, sSavedFolder = gsMyDocumentsFolder, sSavedFile = gsCueFile;
  gsMyDocumentsPath = "/home/op/Documents/";
  gsMyDocumentsFolder = "Documents/";
  grProd.sTitle = "Hamlet";
  struct {
    const char* sFile;
    const char* sTitle;
  } const aCase[] = {
      {"", "JIX 11 (x86)  Hamlet"},
      {"/home/op/Documents/Show/hamlet.jixq", "JIX 11 (x86)  Hamlet [Documents/Show/hamlet.jixq]"},
      {"/HOME/op/documents/hamlet.jixq", "JIX 11 (x86)  Hamlet [Documents/hamlet.jixq]"},
      {"/srv/shows/hamlet.jixq", "JIX 11 (x86)  Hamlet [/srv/shows/hamlet.jixq]"},
  };
  for (const auto& c : aCase) {
    gsCueFile = c.sFile;
    WMN_setWindowTitle();
    EXPECT_EQ(guiGetWindowTitle(WMN), c.sTitle);
  }
  gsMyDocumentsPath = sSavedDocs;
  gsMyDocumentsFolder = sSavedFolder;
  gsCueFile = sSavedFile;
}

// Changes the editing lock keeps from being saved still mark the title:
// the lock takes Save away, not the sign that something is unsaved.
TEST_F(MainWindow, TheTitleMarksUnsavedChangesWhileEditingIsLocked) {
  grProd.sTitle = "Hamlet";
  for (const bool bLocked : {false, true}) {
    SCOPED_TRACE(bLocked ? "locked" : "unlocked");
    gbEditorAndOptionsLocked = bLocked;
    gbCuesImported = true;
    WMN_setWindowTitle();
    EXPECT_TRUE(guiGetWindowTitle(WMN).ends_with("Hamlet *")) << guiGetWindowTitle(WMN);
    gbCuesImported = false;
    WMN_setWindowTitle();
    EXPECT_TRUE(guiGetWindowTitle(WMN).ends_with("Hamlet")) << guiGetWindowTitle(WMN);
  }
  gbEditorAndOptionsLocked = false;
}

TEST_F(MainWindow, EditingLockDisablesTheEditingButtons) {
  gbEditorAndOptionsLocked = true;
  setEditButtons();
  EXPECT_FALSE(getToolBarBtnEnabled(JIX_TBMB_EDITOR));
  EXPECT_FALSE(getToolBarBtnEnabled(JIX_TBMB_NEW));
  EXPECT_FALSE(getToolBarBtnEnabled(JIX_TBMB_SAVE));
  EXPECT_EQ(gaToolBarBtn[JIX_TBMB_SAVE].sToolTip[0], "Saving the cue file is currently locked because Editing is locked");
  EXPECT_TRUE(getToolBarBtnEnabled(JIX_TBMB_OPTIONS));
  gbEditorAndOptionsLocked = false;
  setEditButtons();
  EXPECT_TRUE(getToolBarBtnEnabled(JIX_TBMB_EDITOR));
  EXPECT_EQ(gaToolBarBtn[JIX_TBMB_NEW].sToolTip[0], "Create a new cue file");
}

// The editing lock holds on a tool bar and a menu bar built again after it
// was set: a production whose cues need other buttons, or a mode whose tool
// bar has the file buttons again, brings no New, Save, Save As or editor back.
TEST_F(MainWindow, TheEditingLockHoldsOnBarsBuiltAgain) {
  const struct {
    const char* sWhat;
    void (*fnRebuild)();
  } aCase[] = {
      {"a production with a standby cue", [] {
         aCue[1].nStandby = 1;
         aCue[1].bCueCurrentlyEnabled = true;
         WMN_updateToolBar();
       }},
      {"the small tool bar and the menu bar, then the whole tool bar again", [] {
         gaOperModeOptions[0].nMainToolbarInfo = JIX_TOOLBAR_MODE_MIN;
         WMN_applyDisplayOptions(0, 0);
         gaOperModeOptions[0].nMainToolbarInfo = JIX_TOOLBAR_MODE_ALL;
         WMN_applyDisplayOptions(0, 0);
       }},
      {"no tool bar, then the whole tool bar again", [] {
         gaOperModeOptions[0].nMainToolbarInfo = JIX_TOOLBAR_MODE_NONE;
         WMN_applyDisplayOptions(0, 0);
         gaOperModeOptions[0].nMainToolbarInfo = JIX_TOOLBAR_MODE_ALL;
         WMN_applyDisplayOptions(0, 0);
       }},
  };
  for (const auto& c : aCase) {
    SCOPED_TRACE(c.sWhat);
    resetProduction(2);
    gaOperModeOptions[0].nMainToolbarInfo = JIX_TOOLBAR_MODE_ALL;
    WMN_applyDisplayOptions(0, 0);
    WMN_updateToolBar();
    gbEditorAndOptionsLocked = true;
    setEditButtons();
    const int nContainer = gWMN.tbMain;
    c.fnRebuild();
    ASSERT_NE(gWMN.tbMain, nContainer) << "the tool bar was built again";
    for (int n : {JIX_TBMB_NEW, JIX_TBMB_SAVE, JIX_TBMB_EDITOR}) {
      EXPECT_TRUE(gaToolBarBtn[n].bVisible) << "button " << n;
      EXPECT_FALSE(getToolBarBtnEnabled(n)) << "button " << n;
    }
    EXPECT_EQ(gaToolBarBtn[JIX_TBMB_NEW].sToolTip[0],
              "Creating a new cue file is currently locked because Editing is locked");
    EXPECT_TRUE(getToolBarBtnEnabled(JIX_TBMB_OPTIONS));
    // The menu bar goes with the small tool bar: built afresh there.
    gaOperModeOptions[0].nMainToolbarInfo = JIX_TOOLBAR_MODE_MIN;
    WMN_applyDisplayOptions(0, 0);
    ASSERT_TRUE(guiIsMenu(WMN_mnuWindowMenu));
    for (int n : {WMN_mnuFileNew, WMN_mnuSave, WMN_mnuSaveAs, WMN_mnuEditor})
      EXPECT_TRUE(guiMenuItemDisabled(WMN_mnuWindowMenu, n)) << "menu item " << n;
    EXPECT_FALSE(guiMenuItemDisabled(WMN_mnuWindowMenu, WMN_mnuOptions));
    // Built again for its recent files, the bar still offers no Save As.
    WMN_buildWindowMenu();
    EXPECT_TRUE(guiMenuItemDisabled(WMN_mnuWindowMenu, WMN_mnuSaveAs));
    gbEditorAndOptionsLocked = false;
    setEditButtons();
    EXPECT_FALSE(guiMenuItemDisabled(WMN_mnuWindowMenu, WMN_mnuSaveAs)) << "Save As is back with the lock off";
  }
}

// The menu bar, built again whenever its Save Settings group or the recent
// files change, keeps the items others disabled on it (Standby Go with no cue standing by, Go
// with no cue to go) and works out its own group's items anew, as its
// pop-up twin has them.
TEST_F(MainWindow, TheBarBuiltAgainKeepsTheItemsDisabledOnIt) {
  WMN_buildWindowMenu();
  ASSERT_TRUE(guiIsMenu(WMN_mnuWindowMenu));
  resetProduction(2);
  // The small tool bar, which the menu bar goes with.
  gaOperModeOptions[0].nMainToolbarInfo = JIX_TOOLBAR_MODE_MIN;
  buildToolBar();
  aCue[1].nStandby = 1;
  aCue[1].bCueCurrentlyEnabled = true;
  setStandbyCue(1);
  WMN_updateToolBar();
  EXPECT_FALSE(guiMenuItemDisabled(WMN_mnuWindowMenu, WMN_mnuStandbyGo));
  setStandbyCue(-1);
  aCue[1].nStandby = 0;
  WMN_updateToolBar();  // which builds the bar again for its group
  EXPECT_TRUE(guiMenuItemDisabled(WMN_mnuWindowMenu, WMN_mnuStandbyGo));
  EXPECT_FALSE(getToolBarBtnEnabled(JIX_TBMB_STANDBY_GO));

  jixEnableMenuItem(WMN_mnuWindowMenu, WMN_mnuGo, 0);
  setSaveSettings();
  EXPECT_TRUE(guiMenuItemDisabled(WMN_mnuWindowMenu, WMN_mnuGo));
  EXPECT_TRUE(guiMenuItemDisabled(WMN_mnuWindowMenu, WMN_mnuStandbyGo));
  WMN_buildWindowMenu();  // as the recent files build it again
  EXPECT_TRUE(guiMenuItemDisabled(WMN_mnuWindowMenu, WMN_mnuGo));
  EXPECT_TRUE(guiMenuItemDisabled(WMN_mnuWindowMenu, WMN_mnuStandbyGo));
  jixEnableMenuItem(WMN_mnuWindowMenu, WMN_mnuGo, 1);
  setSaveSettings();
  EXPECT_FALSE(guiMenuItemDisabled(WMN_mnuWindowMenu, WMN_mnuGo));

  // The master fader away from the production's level: its two items are
  // enabled by the build, whatever the bar showed before.
  grProd.fMasterLevel = 0.01f;
  for (int nItem : {WMN_mnuMastFaderReset, WMN_mnuMastFaderSave}) {
    jixEnableMenuItem(WMN_mnuWindowMenu, nItem, 0);
    setSaveSettings();
    EXPECT_FALSE(guiMenuItemDisabled(WMN_mnuSaveSettings, nItem)) << nItem;
    EXPECT_FALSE(guiMenuItemDisabled(WMN_mnuWindowMenu, nItem)) << nItem;
  }
}

// The menu bar's Save File group follows the save state as its pop-up twin
// does: an edit after the bar was built offers Save and its reason there
// too, and a save that leaves nothing to save takes them away again.
TEST_F(MainWindow, TheBarsSaveItemFollowsTheSaveState) {
  resetProduction(1);
  gaOperModeOptions[0].nMainToolbarInfo = JIX_TOOLBAR_MODE_MIN;
  gbCuesImported = false;
  WMN_buildWindowMenu();
  ASSERT_TRUE(guiIsMenu(WMN_mnuWindowMenu));
  ASSERT_EQ(checkSaveToBeEnabled(), 0);
  EXPECT_TRUE(guiMenuItemDisabled(WMN_mnuWindowMenu, WMN_mnuSave));
  EXPECT_FALSE(guiHasMenuItem(WMN_mnuWindowMenu, WMN_mnuSaveReason));

  gbCuesImported = true;  // something to save
  setFileSave(false);
  EXPECT_FALSE(guiMenuItemDisabled(WMN_mnuWindowMenu, WMN_mnuSave));
  EXPECT_TRUE(guiHasMenuItem(WMN_mnuWindowMenu, WMN_mnuSaveReason));
  EXPECT_FALSE(guiMenuItemDisabled(WMN_mnuSaveFile, WMN_mnuSave));

  gbCuesImported = false;  // as a save leaves it
  setFileSave(false);
  EXPECT_TRUE(guiMenuItemDisabled(WMN_mnuWindowMenu, WMN_mnuSave));
  EXPECT_FALSE(guiHasMenuItem(WMN_mnuWindowMenu, WMN_mnuSaveReason));
  EXPECT_TRUE(guiMenuItemDisabled(WMN_mnuSaveFile, WMN_mnuSave));
}

// A cue left in standby as the cue list moves past it names itself on the
// Standby Go button on two lines, and on the menu item of that name on one.
TEST_F(MainWindow, TheStandbyGoItemNamesTheCueOnOneLine) {
  WMN_buildWindowMenu();
  ASSERT_TRUE(guiIsMenu(WMN_mnuWindowMenu));
  resetProduction(2);
  gaOperModeOptions[0].nMainToolbarInfo = JIX_TOOLBAR_MODE_MIN;
  buildToolBar();
  aCue[2].sCue = "Q7";
  aCue[2].bCueCurrentlyEnabled = true;
  updateScreenForCue(2, 1);
  EXPECT_EQ(guiGetMenuItemText(WMN_mnuWindowMenu, WMN_mnuStandbyGo), "Standby Q7 - Go!");
  EXPECT_FALSE(guiMenuItemDisabled(WMN_mnuWindowMenu, WMN_mnuStandbyGo));
  EXPECT_EQ(gaToolBarBtn[JIX_TBMB_STANDBY_GO].sCaption[0], "Standby\nQ7 - Go!");
  EXPECT_TRUE(getToolBarBtnEnabled(JIX_TBMB_STANDBY_GO));
}

TEST_F(MainWindow, TimeProfileButtonFollowsTheNamedProfiles) {
  resetProduction(1);
  aCue[1].nActivationMethod = JIX_ACT_TIME;
  gaOperModeOptions[0].nMainToolbarInfo = 2;
  buildToolBar();
  WMN_applyDisplayOptions(0, 0);
  EXPECT_FALSE(getToolBarBtnEnabled(JIX_TBMB_TIME));
  grProd.sTimeProfile[2] = "Matinee";
  WMN_applyDisplayOptions(0, 0);
  EXPECT_TRUE(getToolBarBtnEnabled(JIX_TBMB_TIME));
}

// The time profile window picks the named profile whose times the
// time-of-day cues start at: its tool bar button (the full bar) and its menu
// item (the menu bar, which goes with the small bar) are offered only with
// both, whichever path set them last (the display options, the time cues
// set up for a production, the tool bar's refresh).
TEST_F(MainWindow, TimeProfileChoiceNeedsATimedCueAndANamedProfileOnEveryPath) {
  const bool bWasOpened = gbMainWindowOpened;
  gbMainWindowOpened = true;  // the time cues' set-up refreshes the choice only then
  const struct {
    const char* sWhat;
    bool bTimed, bNamed;
  } aCase[] = {{"neither", false, false}, {"a time-of-day cue alone", true, false},
               {"a profile alone", false, true}, {"both", true, true}};
  const struct {
    const char* sPath;
    void (*fn)();
  } aPath[] = {
      {"display options", [] { WMN_applyDisplayOptions(0, 0); }},
      {"time cues set up", [] { setTimeBasedCues(-1); }},
      {"tool bar refresh", [] {
         grWMN.nTimedApplied = -1;  // as after the bar was built again
         WMN_updateToolBar();
       }},
  };
  for (const int nMode : {JIX_TOOLBAR_MODE_ALL, JIX_TOOLBAR_MODE_MIN}) {
    const bool bMenuBar = nMode == JIX_TOOLBAR_MODE_MIN;
    for (const auto& c : aCase) {
      for (const auto& p : aPath) {
        SCOPED_TRACE(std::string(bMenuBar ? "menu bar: " : "full tool bar: ") + c.sWhat + ", " + p.sPath);
        resetProduction(2);
        gaOperModeOptions[0].nMainToolbarInfo = nMode;
        WMN_applyDisplayOptions(0, 0);
        if (c.bTimed) aCue[2].nActivationMethod = JIX_ACT_TIME;
        if (c.bNamed) grProd.sTimeProfile[1] = "Matinee";
        const bool bWanted = c.bTimed && c.bNamed;
        // The other state beforehand.
        setToolBarBtnEnabled(JIX_TBMB_TIME, !bWanted, false);
        jixEnableMenuItem(WMN_mnuWindowMenu, WMN_mnuTimeProfile, bWanted ? 0 : 1);
        p.fn();
        if (bMenuBar) {
          ASSERT_TRUE(guiIsMenu(WMN_mnuWindowMenu));
          EXPECT_EQ(guiMenuItemDisabled(WMN_mnuWindowMenu, WMN_mnuTimeProfile), !bWanted);
        } else {
          EXPECT_EQ(getToolBarBtnEnabled(JIX_TBMB_TIME), bWanted);
        }
      }
    }
  }
  gbMainWindowOpened = bWasOpened;
}

// A production that gains its first standby or time-of-day cue after the
// tool bar was built (an edit, a cue enabled at run time, another production
// opened) gets the button on the bar, and loses it with the last such cue.
TEST_F(MainWindow, TheToolBarPlacesTheStandbyAndTimeButtonsWhenTheCuesComeOrGo) {
  const struct {
    const char* sWhat;
    int nMode;
    bool bStandby, bTimed;
  } aCase[] = {
      {"all, a standby cue", JIX_TOOLBAR_MODE_ALL, true, false},
      {"all, a time-of-day cue", JIX_TOOLBAR_MODE_ALL, false, true},
      {"min, a standby cue", JIX_TOOLBAR_MODE_MIN, true, false},
      {"all, both", JIX_TOOLBAR_MODE_ALL, true, true},
  };
  for (const auto& c : aCase) {
    SCOPED_TRACE(c.sWhat);
    resetProduction(2);
    gaOperModeOptions[0].nMainToolbarInfo = c.nMode;
    WMN_applyDisplayOptions(0, 0);
    WMN_updateToolBar();
    ASSERT_FALSE(gaToolBarBtn[JIX_TBMB_STANDBY_GO].bVisible);
    ASSERT_FALSE(gaToolBarBtn[JIX_TBMB_TIME].bVisible);
    aCue[1].nStandby = c.bStandby ? 1 : 0;
    setStandbyCue(c.bStandby ? 1 : -1);  // the cue has ended and stands by
    if (c.bTimed) aCue[2].nActivationMethod = JIX_ACT_TIME;
    WMN_updateToolBar();
    EXPECT_EQ(gaToolBarBtn[JIX_TBMB_STANDBY_GO].bVisible, c.bStandby);
    EXPECT_EQ(getToolBarBtnEnabled(JIX_TBMB_STANDBY_GO), c.bStandby);
    const bool bTimeShown = c.bTimed && c.nMode == JIX_TOOLBAR_MODE_ALL;
    EXPECT_EQ(gaToolBarBtn[JIX_TBMB_TIME].bVisible, bTimeShown);
    // The bar's other buttons are back in their states.
    EXPECT_TRUE(gaToolBarBtn[JIX_TBMB_GO].bVisible);
    EXPECT_TRUE(getToolBarBtnEnabled(JIX_TBMB_STOP_EVERYTHING));
    aCue[1].bCueCurrentlyEnabled = false;  // disabled at run time
    aCue[2].bCueCurrentlyEnabled = false;
    WMN_updateToolBar();
    EXPECT_FALSE(gaToolBarBtn[JIX_TBMB_STANDBY_GO].bVisible);
    EXPECT_FALSE(gaToolBarBtn[JIX_TBMB_TIME].bVisible);
  }
  setStandbyCue(-1);
}

// The Standby Go and time profile buttons are enabled while some enabled
// cue stands by, respectively starts at a time of day; a disabled one counts
// for neither, one hidden from the cue list counts, whichever cue of the list
// it is and whichever way it changes. The refresh after an edit's Undo, which
// takes them in its walk of the cues for the grid's rows, finds them as the
// tool bar's own walk does.
TEST_F(MainWindow, StandbyAndTimeButtonsFollowTheEnabledCues) {
  resetProduction(3);
  grProd.sTimeProfile[0] = "Evening";  // a profile for the time button to offer
  gaOperModeOptions[0].nMainToolbarInfo = 2;
  buildToolBar();
  struct tyCueSet {
    int nStandby, nTimed;  // the cue (1 to 3) standing by, starting at a time; 0 for none
    bool bStandbyEnabled, bTimedEnabled;
    bool bStandbyWanted, bTimedWanted;
    int nHidden = 0;  // the cue hidden from the cue list, 0 none
  };
  const tyCueSet aCase[] = {
      {0, 0, true, true, false, false},     {2, 0, true, true, true, false},   {2, 0, false, true, false, false},
      {0, 1, true, true, false, true},      {3, 1, true, false, true, false},  {3, 3, false, false, false, false},
      {3, 3, true, true, true, true},       {1, 2, true, true, true, true},    {0, 0, true, true, false, false},
      {3, 0, true, true, true, false, 3},   {0, 3, true, true, false, true, 3}, {3, 1, false, true, false, true, 3},
      {0, 0, true, true, false, false, 2},
  };
  const auto setCues = [](const tyCueSet& c) {
    for (int i = 1; i <= 3; i++) {
      aCue[i].nStandby = i == c.nStandby ? 1 : 0;
      aCue[i].nActivationMethod = i == c.nTimed ? JIX_ACT_TIME : JIX_ACT_MAN;
      aCue[i].bCueCurrentlyEnabled = !((i == c.nStandby && !c.bStandbyEnabled) || (i == c.nTimed && !c.bTimedEnabled));
      aCue[i].nHideCueOpt = i == c.nHidden ? 2 : 0;
    }
    setStandbyCue(c.nStandby > 0 ? c.nStandby : -1);  // the cue has ended and stands by
  };
  const auto trace = [](const tyCueSet& c) {
    return "standby " + std::to_string(c.nStandby) + (c.bStandbyEnabled ? "" : " (disabled)") + ", timed " +
           std::to_string(c.nTimed) + (c.bTimedEnabled ? "" : " (disabled)") + ", hidden " + std::to_string(c.nHidden);
  };
  for (const tyCueSet& c : aCase) {
    SCOPED_TRACE(trace(c));
    setCues(c);
    WMN_updateToolBar();
    EXPECT_EQ(getToolBarBtnEnabled(JIX_TBMB_STANDBY_GO), c.bStandbyWanted);
    EXPECT_EQ(getToolBarBtnEnabled(JIX_TBMB_TIME), c.bTimedWanted);
    EXPECT_EQ(grWMN.nStandbyApplied, c.bStandbyWanted ? 1 : 0);
    EXPECT_EQ(grWMN.nTimedApplied, c.bTimedWanted ? 1 : 0);
  }
  // The refresh after an Undo, against the refill of the main window's
  // details, which walks the cues for the tool bar alone. (The Standby Go
  // button also follows the cue standing by at the position, which the
  // refill sets again.)
  const auto toolBarNow = [] {
    return std::vector<int>{getToolBarBtnEnabled(JIX_TBMB_TIME), grWMN.nStandbyApplied, grWMN.nTimedApplied};
  };
  populateGrid();
  for (const tyCueSet& c : aCase) {
    SCOPED_TRACE("the refresh after an Undo: " + trace(c));
    setCues(c);
    setCueDetailsInMain(true);
    const std::vector<int> aAfterUndo = toolBarNow();
    EXPECT_EQ(aAfterUndo, (std::vector<int>{c.bTimedWanted, c.bStandbyWanted, c.bTimedWanted}));
    setCueDetailsInMain(false);
    EXPECT_EQ(aAfterUndo, toolBarNow());
  }
  EXPECT_TRUE(updateGridRows()) << "the refresh after an Undo takes the grid's rows in place";
  setStandbyCue(-1);
}

// The mode's colour scheme is made current and the window takes its colours.
TEST_F(MainWindow, ColoursFollowTheModesScheme) {
  for (const char* sScheme : {"JIX Dark", "JIX Default"}) {
    SCOPED_TRACE(sScheme);
    gaOperModeOptions[0].sColorScheme = sScheme;
    WMN_applyDisplayOptions(0, 0);
    EXPECT_EQ(gsColorScheme, sScheme);
    for (int n : {gWMN.cntNorth, gWMN.cntSouth, gWMN.cntGoInfo, gWMN.scaCuePanels})
      EXPECT_EQ(guiGetGadgetColor(n, GUI_COLOR_BACK), getBackColorFromColorScheme(JIX_COL_MW)) << getGadgetName(n);
    EXPECT_EQ(guiGetGadgetColor(gWMN.cntMasterFader, GUI_COLOR_BACK), getBackColorFromColorScheme(JIX_COL_DP));
    EXPECT_EQ(guiGetGadgetColor(gWMN.lblMasterFader, GUI_COLOR_FRONT), getTextColorFromColorScheme(JIX_COL_DP));
  }
  EXPECT_NE(getBackColorFromColorScheme(JIX_COL_MW), 0) << "the default scheme's main window is grey, not black";
}

// A mode naming a scheme that is no longer there (deleted in the designer
// since) has the first scheme made current once; the layouts after it, one
// per resize, neither colour the window again nor reload the display panels.
TEST_F(MainWindow, AModesSchemeNoLongerThereIsReplacedOnceNotOnEveryLayout) {
  ASSERT_GE(gaColorScheme.size(), 2u);
  gaOperModeOptions[0].sColorScheme = gaColorScheme[1].sSchemeName;
  WMN_applyDisplayOptions(0, 0);
  ASSERT_EQ(gsColorScheme, gaColorScheme[1].sSchemeName);
  gaOperModeOptions[0].sColorScheme = "A Scheme Deleted Since";
  gbDispPanelsNeedReload = false;
  WMN_applyDisplayOptions(0, 0);
  EXPECT_EQ(gsColorScheme, gaColorScheme[0].sSchemeName) << "the first scheme stands in";
  EXPECT_TRUE(gbDispPanelsNeedReload) << "the panels take its colours";
  EXPECT_EQ(guiGetGadgetColor(gWMN.cntNorth, GUI_COLOR_BACK), getBackColorFromColorScheme(JIX_COL_MW));
  for (int i = 0; i < 3; i++) {
    gbDispPanelsNeedReload = false;
    WMN_applyDisplayOptions(0, 0);
    EXPECT_FALSE(gbDispPanelsNeedReload) << "layout " << i << " found the colours current";
  }
  EXPECT_EQ(gaOperModeOptions[0].sColorScheme, "A Scheme Deleted Since") << "the mode's choice is kept as it was";
  gaOperModeOptions[0].sColorScheme = gaOperModeDefaults[0].sColorScheme;
  WMN_applyDisplayOptions(0, 0);
  gbDispPanelsNeedReload = false;
}

// The last step of start-up: the window is built if need be, shown, laid
// out, and the run state becomes "R".
TEST_F(MainWindow, LoadShowsTheWindowAndEndsStartUp) {
  jixCloseWindow(WMN);
  gWMN = tyWMNGadgets{};
  grWMN = tyWMNInfo{};
  gbMainFormLoaded = false;
  WMN_Form_Load();
  ASSERT_TRUE(guiIsWindow(WMN));
  EXPECT_TRUE(gbMainFormLoaded);
  EXPECT_FALSE(gbStartingUp);
  EXPECT_FALSE(guiWindowHidden(WMN));
  EXPECT_TRUE(shown(gWMN.cntCtrlPanel));
  EXPECT_TRUE(shown(gWMN.splMain1));
  EXPECT_FALSE(getToolBarBtnEnabled(JIX_TBMB_TIME)) << "no time profile is named";
  EXPECT_EQ(guiGetWindowTitle(WMN).rfind("JIX 11 (x86)  ", 0), 0u);
  ASSERT_TRUE(iniOpen(prefsFilePath()));
  iniSelectGroup("Init");
  EXPECT_EQ(iniReadString("RunState", ""), "R");
  iniClose();
}

// The fader's reset goes back to the production's master level, and its
// base marker shows where that is: the load sets both, not the value alone.
TEST_F(MainWindow, LoadPutsTheMasterFaderBaseAtTheProductionsLevel) {
  for (const float fMaster : {0.5f, 0.125f}) {
    jixCloseWindow(WMN);
    gWMN = tyWMNGadgets{};
    grWMN = tyWMNInfo{};
    gbMainFormLoaded = false;
    grProd.fMasterLevel = fMaster;
    WMN_Form_Load();
    ASSERT_TRUE(guiIsWindow(WMN));
    const int nAtMaster = levelToSliderValue(fMaster, 1.0f);
    EXPECT_EQ(masterFaderSliderValue(), nAtMaster) << fMaster;
    EXPECT_EQ(Sld_GetBaseVal(gWMN.sldMasterFader), nAtMaster) << fMaster;
    setMasterFaderSliderValue(nAtMaster / 2, true);
    resetMasterFader();
    EXPECT_EQ(masterFaderSliderValue(), nAtMaster) << fMaster;
  }
  // A production opened later shows its own level the same way.
  grProd.fMasterLevel = 0.25f;
  setCueDetailsInMain();
  const int nAtOpened = levelToSliderValue(0.25f, 1.0f);
  EXPECT_EQ(Sld_GetBaseVal(gWMN.sldMasterFader), nAtOpened);
  resetMasterFader();
  EXPECT_EQ(masterFaderSliderValue(), nAtOpened);
}

// The main window's refresh of the production, which a cue switched on or
// off during the show also runs, leaves the fader where the operator put it.
TEST_F(MainWindow, TheMasterFaderStaysWhereTheOperatorPutItWhenTheShowIsRefreshed) {
  const bool bWasOpened = gbMainWindowOpened;
  gbMainWindowOpened = true;  // as once the main window has opened
  grProd.fMasterLevel = 0.5f;
  setCueDetailsInMain();
  const int nOperator = levelToSliderValue(0.5f, 1.0f) / 2;
  setMasterFaderSliderValue(nOperator, true);
  setCueDetailsInMain();
  EXPECT_EQ(masterFaderSliderValue(), nOperator);
  EXPECT_EQ(Sld_GetBaseVal(gWMN.sldMasterFader), levelToSliderValue(0.5f, 1.0f));
  gbMainWindowOpened = bWasOpened;
}

// The cues that start a set time after the production's load, with a
// confirmation or without, count from the end of start-up, when the main
// window is loaded; a production without them keeps the time its read noted.
TEST_F(MainWindow, LoadStartsTheCountOfCuesThatFollowTheProductionsLoad) {
  const struct {
    const char* sWhat;
    int nMethod, nPosn;
    bool bNoted;
  } cases[] = {
      {"auto-start after the load", JIX_ACT_AUTO, 4, true},
      {"auto-start after the load, confirmed", JIX_ACT_AUTO_PLUS_CONF, 4, true},
      {"auto-start after another cue's start", JIX_ACT_AUTO, 1, false},
      {"manual", JIX_ACT_MAN, 4, false},
  };
  const int64_t qRead = 1;  // the time the production's read noted, long past
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sWhat);
    jixCloseWindow(WMN);
    gWMN = tyWMNGadgets{};
    grWMN = tyWMNInfo{};
    gbMainFormLoaded = false;
    gbStartingUp = true;
    resetProduction(1);
    aCue[1].sCue = "Q1";
    aCue[1].bEnabled = aCue[1].bCueCurrentlyEnabled = true;
    aCue[1].nActivationMethod = aCue[1].nActivationMethodReqd = c.nMethod;
    aCue[1].nAutoActPosn = c.nPosn;
    gqTimeProdLoaded.store(qRead);
    gbTimeProdLoadedSet.store(true);
    const int64_t qBefore = sysMilliseconds();
    WMN_Form_Load();
    ASSERT_TRUE(guiIsWindow(WMN));
    if (c.bNoted)
      EXPECT_GE(gqTimeProdLoaded.load(), qBefore);
    else
      EXPECT_EQ(gqTimeProdLoaded.load(), qRead);
  }
}

TEST_F(MainWindow, LoadAfterCloseDownBeganBuildsNothing) {
  jixCloseWindow(WMN);
  gbClosingDown = true;
  gbMainFormLoadSkipped = false;
  const int nLast = gnLastGadgetNo;
  WMN_Form_Load();
  EXPECT_TRUE(gbMainFormLoadSkipped);
  EXPECT_FALSE(guiIsWindow(WMN));
  EXPECT_EQ(gnLastGadgetNo, nLast);
  gbClosingDown = false;
}

TEST_F(MainWindow, DefaultLayoutPicture) {
  gbStartingUp = false;
  WMN_Form_Resize();
  guiHideWindow(WMN, false);
  const std::string path = jixtest::artefactDir() + "/main-window.png";
  ASSERT_TRUE(guiSaveWindowPNG(WMN, path));
  EXPECT_FALSE(jixtest::readFile(path).empty());
}

// The tool bar built again while a cue stands by (a time-of-day cue added,
// or another tool-bar mode chosen): its Standby Go button still names the
// cue, rather than the plain caption it is built with.
TEST_F(MainWindow, AToolBarBuiltAgainKeepsTheStandbyCuesName) {
  struct {
    const char* sWhat;
    int nModeBefore;
    bool bTimedCue;
    int nModeAfter;
  } const aCase[] = {
      {"a time-of-day cue added", JIX_TOOLBAR_MODE_ALL, true, JIX_TOOLBAR_MODE_ALL},
      {"the small tool bar made full", JIX_TOOLBAR_MODE_MIN, false, JIX_TOOLBAR_MODE_ALL},
      {"the full tool bar made small", JIX_TOOLBAR_MODE_ALL, false, JIX_TOOLBAR_MODE_MIN},
  };
  WMN_buildWindowMenu();
  ASSERT_TRUE(guiIsMenu(WMN_mnuWindowMenu));
  for (const auto& c : aCase) {
    SCOPED_TRACE(c.sWhat);
    resetProduction(3);
    gaOperModeOptions[0].nMainToolbarInfo = c.nModeBefore;
    buildToolBar();
    aCue[2].sCue = "Q7";
    aCue[2].bCueCurrentlyEnabled = aCue[3].bCueCurrentlyEnabled = true;
    aCue[2].nStandby = 1;
    WMN_updateToolBar();
    setStandbyCue(2);
    updateScreenForCue(2, 1);
    ASSERT_EQ(gaToolBarBtn[JIX_TBMB_STANDBY_GO].sCaption[0], "Standby\nQ7 - Go!");

    if (c.bTimedCue) aCue[3].nActivationMethod = JIX_ACT_TIME;
    gaOperModeOptions[0].nMainToolbarInfo = c.nModeAfter;
    if (c.bTimedCue) WMN_updateToolBar();
    else WMN_applyDisplayOptions(0, 0);
    ASSERT_EQ(grWMN.nToolBarMode, c.nModeAfter);
    ASSERT_EQ(grWMN.bToolBarTime, c.bTimedCue ? 1 : 0) << "the tool bar was built for the cues";

    EXPECT_EQ(gaToolBarBtn[JIX_TBMB_STANDBY_GO].sCaption[0], "Standby\nQ7 - Go!");
    EXPECT_TRUE(getToolBarBtnEnabled(JIX_TBMB_STANDBY_GO));
  }
  setStandbyCue(-1);
}

// A save from the main window's Save shows the busy cursor over every window
// while it writes, and gives back the cursor it found when it ends: after a
// save, after one refused (a read-only file) or failed (no folder to write
// in), and also a busy cursor that was already up for other work.
TEST_F(MainWindow, SaveShowsTheBusyCursorWhileItWritesAndGivesBackTheOneItFound) {
  jixtest::TempHome home;
  jixtest::BoxLog boxes;
  guiHideWindow(WMN, false, true);
  tyGuiEvent ev;
  const auto tUntil = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (guiGetActiveWindow() != WMN && std::chrono::steady_clock::now() < tUntil) guiWaitEvent(10, ev);
  ASSERT_EQ(guiGetActiveWindow(), WMN) << "a cursor change waits while no window of ours is active";
  setIndependantDefaults();
  setDefaultsForFile();
  grProd = grProdDef;
  aCue[1] = grCueDef;  // the end-of-list entry
  gnLastCue = gnLastSub = gnLastAud = 0;
  const std::string sDevMapsPath = gsDevMapsPath, sCueFile = gsCueFile, sCueFolder = gsCueFolder;
  const bool bWasXML = gbCueFileIsXML;
  gsDevMapsPath = home.path() + "/";
  gbCueFileIsXML = true;
  std::vector<int> aCursorWhileWriting;
  const auto writeDevMap = gfnWriteDevMapFile;
  gfnWriteDevMapFile = [&](const std::string&, const std::string&) {
    aCursorWhileWriting.push_back(guiAllWindowsCursor());
    return home.path() + "/Show.jixd";
  };
  const std::string sLocked = home.path() + "/Locked.jix11";
  jixtest::writeFile(sLocked, "a\r\nb\r\nc\r\n");
  chmod(sLocked.c_str(), 0444);
  const struct {
    const char* sWhat;
    std::string sFile;
    int nCursorBefore;
    bool bWritten, bBox;
  } cases[] = {
      {"a save", home.path() + "/Show.jix11", GUI_CURSOR_ARROW, true, false},
      {"a save under a busy cursor already up", home.path() + "/Show.jix11", GUI_CURSOR_WAIT, true, false},
      {"a read-only file", sLocked, GUI_CURSOR_ARROW, false, true},
      {"a folder that is not there", home.path() + "/Gone/Show.jix11", GUI_CURSOR_ARROW, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sWhat);
    boxes.take();
    aCursorWhileWriting.clear();
    setMouseCursor(c.nCursorBefore);
    ASSERT_EQ(guiAllWindowsCursor(), c.nCursorBefore);
    gsCueFile = c.sFile;
    gsCueFolder = std::filesystem::path(c.sFile).parent_path().string() + "/";
    WMN_mnuSave_Click();
    EXPECT_EQ(std::filesystem::exists(home.path() + "/Show.jix11"), c.bWritten);
    EXPECT_EQ(boxes.text().empty(), !c.bBox) << boxes.text();
    if (c.bWritten) {
      EXPECT_EQ(aCursorWhileWriting, std::vector<int>{GUI_CURSOR_WAIT});
    }
    EXPECT_EQ(guiAllWindowsCursor(), c.nCursorBefore) << "the cursor found is given back";
    EXPECT_EQ(getMouseCursor(), c.nCursorBefore);
    std::filesystem::remove(home.path() + "/Show.jix11");
  }
  setMouseCursorNormal();
  chmod(sLocked.c_str(), 0644);
  gfnWriteDevMapFile = writeDevMap;
  gsDevMapsPath = sDevMapsPath;
  gsCueFile = sCueFile;
  gsCueFolder = sCueFolder;
  gbCueFileIsXML = bWasXML;
  gnLastCue = 0;
}

}  // namespace

// A production with a cue set to stand by when it ends, none standing by
// yet (as just after the production is read): the Standby Go button and
// item stay off, having no cue to start, until a cue stands by.
TEST_F(MainWindow, TheStandbyGoStaysOffUntilACueStandsBy) {
  WMN_buildWindowMenu();
  ASSERT_TRUE(guiIsMenu(WMN_mnuWindowMenu));
  resetProduction(3);
  gaOperModeOptions[0].nMainToolbarInfo = JIX_TOOLBAR_MODE_MIN;
  buildToolBar();
  setStandbyCue(-1);
  aCue[1].bCueCurrentlyEnabled = aCue[2].bCueCurrentlyEnabled = aCue[3].bCueCurrentlyEnabled = true;
  aCue[1].nStandby = 1;
  aCue[2].sCue = "Q7";
  setGoButton();
  WMN_updateToolBar();
  EXPECT_FALSE(getToolBarBtnEnabled(JIX_TBMB_STANDBY_GO));
  EXPECT_TRUE(guiMenuItemDisabled(WMN_mnuWindowMenu, WMN_mnuStandbyGo));
  setStandbyCue(2);
  updateScreenForCue(2, 1);
  EXPECT_TRUE(getToolBarBtnEnabled(JIX_TBMB_STANDBY_GO));
  EXPECT_FALSE(guiMenuItemDisabled(WMN_mnuWindowMenu, WMN_mnuStandbyGo));
  EXPECT_EQ(gaToolBarBtn[JIX_TBMB_STANDBY_GO].sCaption[0], "Standby\nQ7 - Go!");
  setStandbyCue(-1);
}
