// The options window built offscreen over a real main window and driven
// through the event loop: a picture of every page with the values behind
// it, Cancel and Apply on the working copy, the restart notices, and the
// editing lock with its password.
#include "OptionsWindowFixture.h"

#include <fstream>

#include "EmptyRecords.h"
#include "audio/VUMeters.h"
#include "common/Codecs.h"
#include "common/StringUtils.h"
#include "startup/CommonText.h"
#include "common/MenuItems.h"
#include "dialogs/fmFavFiles.h"
#include "playback/HotkeyTable.h"
#include "playback/SamQueue.h"
#include "mainwin/ShowWindows.h"
#include "platform/sys/Sys.h"
#include "startup/Fonts.h"
#include "startup/Monitors.h"
#include "windows/Menus.h"
#include "windows/fmPrintCueList.h"
#include "AudioServer.h"
#include "control/SMSControl.h"

namespace {

using jixtest::OptionsWindow;
using jixtest::readFile;

const int kPageContainers[] = {JIX_WOP_PAGE_GENERAL, JIX_WOP_PAGE_DISPLAY, JIX_WOP_PAGE_COLS,
                               JIX_WOP_PAGE_BASSDS,  JIX_WOP_PAGE_BASSASIO, JIX_WOP_PAGE_SMS,
                               JIX_WOP_PAGE_VIDEO,   JIX_WOP_PAGE_RAI,      JIX_WOP_PAGE_SHORTCUTS,
                               JIX_WOP_PAGE_EDITING, JIX_WOP_PAGE_SESSION};

TEST_F(OptionsWindow, EveryPageIsShownAloneAtItsNodeAndPictured) {
  open();
  ASSERT_TRUE(guiIsWindow(WOP));
  EXPECT_EQ(guiGetWindowTitle(WOP), "Options and Settings");
  EXPECT_TRUE(gbOptionsWindowOpen);
  EXPECT_EQ(guiCountGadgetItems(gWOP.cboLanguage), static_cast<int>(gaLanguage.size()));
  EXPECT_EQ(guiGetGadgetText(gWOP.cboLanguage), "English (US)");
  for (int nKey = 1; nKey <= JIX_WOP_LAST_NODE_KEY; nKey++) {
    if (nKey == 10) continue;  // no page for the driver without one here
    SCOPED_TRACE(nKey);
    showNode(nKey);
    const int nPage = WOP_pageForNodeKey(nKey);
    EXPECT_EQ(grWOP.nCurrentPage, nPage);
    for (int p : kPageContainers) {
      const int nContainer = WOP_containerForPage(p);
      ASSERT_NE(nContainer, 0) << p;
      EXPECT_EQ(!guiGadgetHidden(nContainer), p == nPage) << "page " << p;
    }
    const std::string sPath = jixtest::artefactDir() + "/options-page-" + std::to_string(nKey) + ".png";
    ASSERT_TRUE(guiSaveWindowPNG(WOP, sPath));
    EXPECT_FALSE(readFile(sPath).empty());
  }
  // The pages of a mode follow the node: Performance's own values.
  maOperModeOptions[1].bShowToolTips = !maOperModeOptions[0].bShowToolTips;
  showNode(4);
  EXPECT_EQ(grWOP.nPageOperMode, 1);
  EXPECT_EQ(guiGetGadgetState(gWOP.chkShowToolTips) != 0, maOperModeOptions[1].bShowToolTips);
  showNode(3);
  EXPECT_EQ(grWOP.nPageOperMode, 0);
  EXPECT_EQ(guiGetGadgetState(gWOP.chkShowToolTips) != 0, maOperModeOptions[0].bShowToolTips);
}

TEST_F(OptionsWindow, TheSplitScreenRowOfADisplayShowsTheResolutionItHasNow) {
  populateMonitorInfo();
  ASSERT_GE(gnMonitors, 1);
  const tyMonitor& m = gaMonitors[1];
  const std::string sNow = std::to_string(m.nWidth) + "x" + std::to_string(m.nHeight);
  tyVideoDriver& v = grVideoDriver;
  const tyVideoDriver keep = v;
  // Earlier runs saw display 1 at the resolution it has now and at another;
  // the other one's entry stands after it in the table.
  v.nMaxSplitScreenInfo = 1;
  v.aSplitScreenInfo[0] = {1, sNow, m.nWidth, m.nHeight, 1, -1, ""};
  v.aSplitScreenInfo[1] = {1, "7680x1080", 7680, 1080, 3, -1, ""};
  updateSplitScreenArray();
  ASSERT_EQ(v.aSplitScreenInfo[0].sRealScreenSize, sNow);
  ASSERT_LT(v.aSplitScreenInfo[1].nCurrentMonitorIndex, 0);
  open(13);
  EXPECT_EQ(guiGetGadgetText(gWOP.txtRealScreenSize[0]), "1: " + sNow);
  EXPECT_EQ(gWOP.aSplitEntry[0], 0);
  v = keep;
}

TEST_F(OptionsWindow, TheEditorAndTheDriverButtonOpenAtTheirPages) {
  open(16);
  EXPECT_EQ(grWOP.nCurrentPage, JIX_WOP_PAGE_EDITING);
  grWOP.bChanges = false;
  WOP_Form_Unload();
  open(12);
  EXPECT_EQ(grWOP.nCurrentPage, JIX_WOP_PAGE_SMS);
}

// The DirectSound page's default choices name the built-in defaults of the
// mixer choice, in their captions and their tips alike, and follow a change
// of that choice in the window.
TEST_F(OptionsWindow, TheDefaultBufferChoicesNameTheDefaultsOfTheMixerChoice) {
  const bool bKeep = grDriverSettings.bUseBASSMixer;
  grDriverSettings.bUseBASSMixer = false;
  open(9);
  const auto expectDefaults = [](const std::string& sBuffer, const std::string& sPeriod) {
    EXPECT_EQ(guiGetGadgetText(gWOP.optPlaybackbuf[0]), "JIX default playback buffer length (" + sBuffer + "ms)");
    EXPECT_EQ(guiGetGadgetToolTip(gWOP.optPlaybackbuf[0]),
              "Use the JIX default playback buffering length, which is " + sBuffer + "ms");
    EXPECT_EQ(guiGetGadgetText(gWOP.optUpdatePeriod[0]), "JIX default update period (" + sPeriod + "ms)");
    EXPECT_EQ(guiGetGadgetToolTip(gWOP.optUpdatePeriod[0]),
              "Use the JIX default update period for the playback buffer, which is " + sPeriod + "ms");
  };
  {
    SCOPED_TRACE("without the mixer");
    expectDefaults("5000", "100");
  }
  choose(gWOP.optBASSMixer[1], 1);
  ASSERT_TRUE(mrDriverSettings.bUseBASSMixer);
  {
    SCOPED_TRACE("with the mixer");
    expectDefaults("300", "80");
  }
  grDriverSettings.bUseBASSMixer = bKeep;
}

// Another page chosen after a value out of range was typed on the General
// page: the click that takes the field's focus says why once, the General
// page stays with what was typed and the focus goes back to the field; put
// right, the next click goes to the page.
TEST_F(OptionsWindow, AValueRefusedOnTheGeneralPageIsToldOnceAndKeptToBePutRight) {
  jixtest::BoxLog boxes;
  open(1);
  const int nField = gWOP.txtMaxPreOpenAudioFiles;
  const auto leaveFieldForPage = [&](const std::string& sTyped, int nKey) {
    guiSetActiveGadget(nField);
    drain();
    guiSetGadgetText(nField, sTyped);
    drain();
    guiSetActiveGadget(gWOP.tvwPrefTree);   // as the click on the tree takes the focus
    showNode(nKey);
  };
  leaveFieldForPage("999", 2);
  EXPECT_EQ(boxes.take(), "Validation Error\tMax. No. of Audio Files to Pre-Open must be between 5 and 80\n");
  EXPECT_EQ(grWOP.nCurrentPage, JIX_WOP_PAGE_GENERAL);
  EXPECT_FALSE(guiGadgetHidden(gWOP.cntGeneral));
  EXPECT_EQ(guiGetGadgetState(gWOP.tvwPrefTree), grWOP.aNodeForKey[1]);
  EXPECT_EQ(guiGetGadgetText(nField), "999") << "what was typed is kept to be put right";
  EXPECT_EQ(guiGetActiveGadget(WOP), nField);
  leaveFieldForPage("55", 2);
  EXPECT_EQ(boxes.take(), "");
  EXPECT_EQ(grWOP.nCurrentPage, JIX_WOP_PAGE_DISPLAY);
  EXPECT_EQ(mrGeneralOptions.nMaxPreOpenFiles, 55);
}

// Escape while a value out of range is still being typed: the value is
// refused and the window stays, with the changes made before it still
// changes; put right, OK applies them all.
TEST_F(OptionsWindow, ACancelRefusedForAValueOutOfRangeKeepsTheChangesForOK) {
  jixtest::BoxLog boxes;
  grGeneralOptions.nDoubleClickTime = 400;
  grGeneralOptions.nMaxPreOpenFiles = 40;
  open(1);
  choose(gWOP.cboDoubleClick, guiGetGadgetState(gWOP.cboDoubleClick) == 0 ? 1 : 0);
  const int nChosen = mrGeneralOptions.nDoubleClickTime;
  ASSERT_NE(nChosen, 400);
  const int nField = gWOP.txtMaxPreOpenAudioFiles;
  guiSetActiveGadget(nField);
  drain();
  guiSetGadgetText(nField, "4");
  drain();
  guiInjectKey(nField, 27, true, 0);
  guiInjectKey(nField, 27, false, 0);
  drain();
  EXPECT_EQ(boxes.take(), "Validation Error\tMax. No. of Audio Files to Pre-Open must be between 5 and 80\n");
  ASSERT_TRUE(guiIsWindow(WOP));
  EXPECT_TRUE(grWOP.bChanges) << "the choice made before is still a change";
  EXPECT_FALSE(guiGadgetDisabled(gWOP.cmdApply));
  guiSetGadgetText(nField, "50");
  drain();
  guiInjectClick(gWOP.cmdOK, 4, 4);
  drain();
  EXPECT_FALSE(guiIsWindow(WOP));
  EXPECT_EQ(grGeneralOptions.nDoubleClickTime, nChosen);
  EXPECT_EQ(grGeneralOptions.nMaxPreOpenFiles, 50);
  EXPECT_EQ(boxes.take(), "");
}

TEST_F(OptionsWindow, CancelLeavesTheOptionsInForceAndTheNextOpeningShowsThem) {
  grGeneralOptions.nDoubleClickTime = 400;
  open(1);
  const int nShown = guiGetGadgetState(gWOP.cboDoubleClick);
  const std::string sShown = guiGetGadgetText(gWOP.cboDoubleClick);
  choose(gWOP.cboDoubleClick, nShown == 0 ? 1 : 0);
  EXPECT_NE(mrGeneralOptions.nDoubleClickTime, 400) << "the working copy took the choice";
  EXPECT_EQ(grGeneralOptions.nDoubleClickTime, 400);
  EXPECT_TRUE(grWOP.bChanges);
  EXPECT_FALSE(guiGadgetDisabled(gWOP.cmdApply));
  click(WOP, gWOP.cmdCancel);
  EXPECT_FALSE(guiIsWindow(WOP));
  EXPECT_FALSE(gbOptionsWindowOpen);
  EXPECT_EQ(grGeneralOptions.nDoubleClickTime, 400);
  open(1);
  EXPECT_EQ(guiGetGadgetState(gWOP.cboDoubleClick), nShown);
  EXPECT_EQ(guiGetGadgetText(gWOP.cboDoubleClick), sShown);
  EXPECT_FALSE(grWOP.bChanges) << "opening is no change";
  EXPECT_TRUE(guiGadgetDisabled(gWOP.cmdApply));
}

// The lost-focus warning rests while the options window opened from the main
// window's menu is open, and watches again however the window is closed; a
// watch that was not armed before stays unarmed.
TEST_F(OptionsWindow, TheFocusWarningRestsWhileTheWindowIsOpenAndWatchesAgainAfterItCloses) {
  const std::string sLostFocus = Lang("Main", "LostFocus");
  ASSERT_FALSE(sLostFocus.empty());
  constexpr int kOtherWindow = 74;  // a window of the program that is none of the show's
  ASSERT_TRUE(guiOpenWindow(kOtherWindow, 0, 0, 200, 100, "other", GUI_WINDOW_SYSTEM_MENU));
  const int64_t qStart = gqStartTime;
  gqStartTime = sysMilliseconds() - 60000;  // past the quiet time after the start
  const auto warnsWithOtherWindowActive = [] { return jixtest::lostFocusWarnedWhileActive(kOtherWindow); };
  const struct {
    const char* sHow;
    void (*close)();
  } aCloses[] = {
      {"Cancel", [] { click(WOP, gWOP.cmdCancel); }},
      {"OK", [] { click(WOP, gWOP.cmdOK); }},
      {"the close box", [] {
         guiInjectCloseRequest(WOP);
         drain();
       }},
  };
  for (const auto& c : aCloses)
    for (const bool bArmedBefore : {true, false}) {
      SCOPED_TRACE(std::string(c.sHow) + (bArmedBefore ? ", armed before" : ", not armed before"));
      gbFocusWatchArmed = bArmedBefore;
      EXPECT_EQ(warnsWithOtherWindowActive(), bArmedBefore) << "before the window";
      tyGuiEvent ev;
      ev.kind = GUI_EVENT_MENU;
      ev.window = WMN;
      ev.menu = WMN_mnuOptions;
      guiPostEvent(ev);
      drain();
      ASSERT_TRUE(guiIsWindow(WOP));
      EXPECT_FALSE(gbFocusWatchArmed) << "the window open";
      c.close();
      ASSERT_FALSE(guiIsWindow(WOP));
      EXPECT_EQ(gbFocusWatchArmed, bArmedBefore) << "the window closed";
      EXPECT_EQ(warnsWithOtherWindowActive(), bArmedBefore) << "the window closed";
    }
  gbFocusWatchArmed = false;
  gqStartTime = qStart;
  jixCloseWindow(kOtherWindow);
}

// The font dialog names the built-in font by the face this system draws it
// in: confirmed as it opened, it is still the built-in font, not a font of
// the user's own that "Use JIX default font" would then offer to undo.
TEST_F(OptionsWindow, TheBuiltInFontConfirmedInTheFontDialogStaysTheBuiltInFont) {
  const int nBuiltIn = static_cast<int>(8 * gdFontScale);
  const struct {
    std::string sFace;
    int nPoints;
    std::string sStored;
    bool bOwnFont;
  } cases[] = {
      {kBuiltInFontFace, nBuiltIn, kBuiltInFontCode, false},
      {kBuiltInFontFace, nBuiltIn + 2, kBuiltInFontCode, true},
      {"DejaVu Sans", nBuiltIn, "DejaVu Sans", true},
  };
  for (const auto& c : cases) {
    grGeneralOptions.sDfltFontName.clear();
    grGeneralOptions.nDfltFontSize = nBuiltIn;
    open(1);
    ASSERT_TRUE(guiGadgetDisabled(gWOP.cmdUseJIXDfltFont)) << "the built-in font at the start";
    {
      jixtest::BoxLog log;
      guiQueueRequesterAnswer(c.sFace + "," + std::to_string(c.nPoints));
      click(WOP, gWOP.cmdDfltFont);
    }
    EXPECT_EQ(mrGeneralOptions.sDfltFontName, c.sStored) << c.sFace << " " << c.nPoints;
    EXPECT_EQ(mrGeneralOptions.nDfltFontSize, c.nPoints) << c.sFace << " " << c.nPoints;
    EXPECT_EQ(!guiGadgetDisabled(gWOP.cmdUseJIXDfltFont), c.bOwnFont) << c.sFace << " " << c.nPoints;
    grWOP.bChanges = false;
    WOP_Form_Unload();
  }
}

TEST_F(OptionsWindow, TheTimeFormatShownIsTheOneReadFromThePreferences) {
  // A hand-edited value that is none of the three letters gives the third
  // format; the window must show that one, not the first.
  const struct {
    const char* text;
    int shown;
  } cases[] = {{"A", 0}, {"B", 1}, {"C", 2}, {"", 2}, {"AB", 2}, {"BC", 2}, {"a", 2}};
  for (const auto& c : cases) {
    std::ofstream(prefsFilePath()) << "[GeneralOptions]\nTimeFormat=" << c.text << "\n";
    loadPrefsPart2();
    open(1);
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(guiGetGadgetState(gWOP.optTimeFormat[k]), k == c.shown ? 1 : 0)
          << "'" << c.text << "', option " << k << ", format in force " << grGeneralOptions.nTimeFormat;
    grWOP.bChanges = false;
    WOP_Form_Unload();
  }
}

TEST_F(OptionsWindow, ApplyPutsTheChoicesInForceWritesThemAndTheyReadBackEqual) {
  grGeneralOptions.nDoubleClickTime = 400;
  open(1);
  choose(gWOP.cboDoubleClick, guiGetGadgetState(gWOP.cboDoubleClick) == 0 ? 1 : 0);
  const int nChosen = mrGeneralOptions.nDoubleClickTime;
  ASSERT_NE(nChosen, 400);
  showNode(3);
  const bool bTips = !gaOperModeOptions[0].bShowToolTips;
  guiSetGadgetState(gWOP.chkShowToolTips, bTips ? 1 : 0);
  click(WOP, gWOP.chkShowToolTips);
  EXPECT_EQ(maOperModeOptions[0].bShowToolTips, bTips);
  click(WOP, gWOP.cmdApply);
  EXPECT_TRUE(guiIsWindow(WOP)) << "Apply keeps the window";
  EXPECT_EQ(grGeneralOptions.nDoubleClickTime, nChosen);
  EXPECT_EQ(gaOperModeOptions[0].bShowToolTips, bTips);
  EXPECT_FALSE(grWOP.bChanges);
  EXPECT_TRUE(guiGadgetDisabled(gWOP.cmdApply));
  const std::string sPrefs = prefsText();
  EXPECT_NE(sPrefs.find("DoubleClickTime = " + std::to_string(nChosen)), std::string::npos) << sPrefs;

  // Read back from the file as a start reads it.
  grGeneralOptions = tyGeneralOptions{};
  gaOperModeOptions = gaOperModeDefaults;
  gaOperModeOptions[0].bShowToolTips = !bTips;
  loadPrefsPart0();
  loadPrefsPart1();
  loadPrefsPart2();
  EXPECT_EQ(grGeneralOptions.nDoubleClickTime, nChosen);
  EXPECT_EQ(gaOperModeOptions[0].bShowToolTips, bTips);
}

TEST_F(OptionsWindow, OptionsThatNeedARestartSayItAfterApply) {
  jixtest::BoxLog boxes;
  open(1);
  guiSetGadgetState(gWOP.chkSwapMonitors1and2, grGeneralOptions.bSwapMonitors1and2 ? 0 : 1);
  click(WOP, gWOP.chkSwapMonitors1and2);
  ASSERT_TRUE(grWOP.bChanges);
  click(WOP, gWOP.cmdApply);
  EXPECT_NE(boxes.take().find(Lang("WOP", "chgSwapMonitors")), std::string::npos);
  // Nothing that needs one: no notice.
  click(WOP, gWOP.cmdApply);
  EXPECT_EQ(boxes.take(), "");
}

TEST_F(OptionsWindow, ClosingWithChangesAsksAndNoKeepsTheOptionsInForce) {
  jixtest::BoxLog boxes;
  grGeneralOptions.nDoubleClickTime = 400;
  open(1);
  choose(gWOP.cboDoubleClick, guiGetGadgetState(gWOP.cboDoubleClick) == 0 ? 1 : 0);
  guiQueueRequesterAnswer(std::to_string(IDNO));
  guiInjectCloseRequest(WOP);
  drain();
  EXPECT_NE(boxes.take().find(Lang("WOP", "SaveChanges?")), std::string::npos);
  EXPECT_FALSE(guiIsWindow(WOP));
  EXPECT_EQ(grGeneralOptions.nDoubleClickTime, 400);
}

TEST_F(OptionsWindow, TheDesignersNewSchemeIsSavedAndShowsInTheMainGrid) {
  jixtest::BoxLog boxes;
  WMN_setupGridDefaults();
  WMN_setupGrid();
  populateGrid();
  const auto endRowBack = [] { return _MyGrid_SelectStyle(MyGrid_Record(gnGrdCues), 1, 1).nBackColor; };
  const int nRed = 0xC0 | (0x10 << 8) | (0x20 << 16);  // #C01020 as the scheme keeps it
  ASSERT_NE(endRowBack(), nRed);
  open(3);
  click(WOP, gWOP.btnColorSchemeDesigner);
  ASSERT_TRUE(guiIsWindow(WCS));
  click(WCS, gWCS.lblItemDtl[JIX_COL_EN]);
  ASSERT_EQ(grWCS.nSelectedItem, JIX_COL_EN);
  guiQueueRequesterAnswer("#C01020");
  click(WCS, gWCS.picBackColor[JIX_COL_EN]);
  EXPECT_EQ(grWorkScheme.aColorItem[JIX_COL_EN].nBackColor, nRed);
  EXPECT_TRUE(grWCS.bChanged);
  const std::string sDesigner = jixtest::artefactDir() + "/colour-designer.png";
  EXPECT_TRUE(guiSaveWindowPNG(WCS, sDesigner));
  // A built-in scheme is saved under a name of the user's own.
  guiQueueRequesterAnswer("Stage Red");
  click(WCS, gWCS.btnOK);
  EXPECT_FALSE(guiIsWindow(WCS));
  EXPECT_NE(readFile(gsAppDataPath + "jix_colors.jixc").find("<Name>Stage Red</Name>"), std::string::npos);
  EXPECT_EQ(guiGetGadgetText(gWOP.cboColorScheme), "Stage Red");
  EXPECT_EQ(maOperModeOptions[0].sColorScheme, "Stage Red");
  EXPECT_EQ(endRowBack(), nRed) << "the main window shows the new scheme at once";
  const std::string sMain = jixtest::artefactDir() + "/main-window-designed-scheme.png";
  EXPECT_TRUE(guiSaveWindowPNG(WMN, sMain));
  click(WOP, gWOP.cmdOK);
  EXPECT_EQ(gaOperModeOptions[0].sColorScheme, "Stage Red");
  EXPECT_EQ(endRowBack(), nRed);
  std::remove((gsAppDataPath + "jix_colors.jixc").c_str());
}

TEST_F(OptionsWindow, SessionOptionsSwitchMidiControlOffForThisRunAndSayItInTheStatusLine) {
  const std::string sSavedPort = grCtrlSetup.sCtrlMidiIn;
  grCtrlSetup.sCtrlMidiIn = "Desk port";  // MIDI cue control is in use
  grSession = tySession{};
  resetSessionOptions(0);
  ASSERT_EQ(grSession.nMidiInEnabled, 1);
  ASSERT_TRUE(gbMidiInEnabled);
  open(17);
  const tyWOPSessionRow& rMidiIn = gWOP.aSession[4];
  EXPECT_FALSE(guiGadgetDisabled(rMidiIn.opt[0]));
  EXPECT_TRUE(guiGetGadgetState(rMidiIn.opt[0]));
  EXPECT_TRUE(guiGadgetDisabled(gWOP.aSession[1].opt[0])) << "no RS232 device: nothing to choose";
  guiSetGadgetState(rMidiIn.opt[1], 1);
  click(WOP, rMidiIn.opt[1]);
  EXPECT_EQ(grSessionOptions.nMidiInEnabled, 2);
  EXPECT_EQ(grSession.nMidiInEnabled, 1) << "the run's enables change only when applied";
  EXPECT_TRUE(gbMidiInEnabled);
  click(WOP, gWOP.cmdApply);
  EXPECT_EQ(grSession.nMidiInEnabled, 2);
  EXPECT_FALSE(gbMidiInEnabled);
  EXPECT_EQ(gsStatusText, "MIDI Control Disabled");
  grCtrlSetup.sCtrlMidiIn = sSavedPort;
  grSession = tySession{};
  resetSessionOptions(0);
}

// ---- The Shortcuts page.

class ShortcutsPage : public OptionsWindow {
protected:
  static int entryOf(const std::vector<tyShortcut>& t, const std::string& sFunction) {
    for (size_t i = 0; i < t.size(); i++)
      if (t[i].sFunction == sFunction) return static_cast<int>(i);
    return -1;
  }
  // Selects the function's row and presses the key in the capture field.
  static void press(int nGroup, const std::string& sFunction, int nVKey, int nModifiers) {
    if (guiGetGadgetState(gWOP.cboShortGroup) != nGroup) choose(gWOP.cboShortGroup, nGroup);
    const int r = entryOf(nGroup == 0 ? maShortcutsMain : maShortcutsEditor, sFunction);
    ASSERT_GE(r, 0) << sFunction;
    guiSetGadgetState(gWOP.grdShortcuts, r);
    click(WOP, gWOP.grdShortcuts);
    guiInjectKey(gWOP.shcSelectShortcut, nVKey, true, nModifiers);
    guiInjectKey(gWOP.shcSelectShortcut, nVKey, false, nModifiers);
    drain();
  }
  // What a test of the favourites' keys changes, given back at its end.
  struct KeepFavouriteState {
    bool b = gbInitialising;
    std::string sCueFile = gsCueFile;
    ~KeepFavouriteState() {
      gbInitialising = b;
      gsCueFile = sCueFile;
      for (auto& s : gaFavFiles) s.clear();
      populateFavFileShortcuts();
      samInit();
    }
  };
  // Keys that act (the start-up over), the key letters filled as start-up
  // fills them and no favourite yet; the production file a favourite is
  // then made of.
  static std::string readyForFavouriteKeys(const jixtest::TempHome& home) {
    gbInitialising = false;
    initHotkeyKeyTable();
    for (auto& s : gaFavFiles) s.clear();
    const std::string sFile = home.path() + "/favourite.jix11";
    std::ofstream(sFile) << "<?xml version='1.0'?>\r\n<Production><Head><Title>Favourite</Title>"
                             "<Version>11.5.3</Version></Head></Production>\r\n";
    return sFile;
  }
  // Opens the options on the shortcuts page, assigns the main-window key and
  // closes the window with OK, which applies it.
  static void assignAndApply(const std::string& sFunction, int nVKey, int nModifiers) {
    open(15);
    press(0, sFunction, nVKey, nModifiers);
    click(WOP, gWOP.btnKeyAssign);
    click(WOP, gWOP.cmdOK);
    ASSERT_FALSE(guiIsWindow(WOP));
  }
};

TEST_F(ShortcutsPage, AKeyInUseInTheSameTableIsShownAndCannotBeAssigned) {
  open(15);
  const struct {
    int nGroup;
    const char* sFunction;
    int nVKey, nModifiers;
    const char* sCurrentUse;
    bool bAssign, bReset;
  } aCase[] = {
      {0, "FnPrint", 'U', GUI_MOD_CTRL, "Pause/Resume All", false, true},        // another function's key
      {0, "FnPrint", 'P', GUI_MOD_CTRL, "", false, false},                       // its own key
      {0, "FnPrint", 'K', GUI_MOD_CTRL | GUI_MOD_SHIFT, "", true, true},          // a free key
      {1, "FnUndo", 'U', GUI_MOD_CTRL, "", true, true},                          // the editor's own table
      {1, "FnUndo", 'Z', GUI_MOD_CTRL, "", false, false},
  };
  for (const auto& c : aCase) {
    SCOPED_TRACE(std::string(c.sFunction) + " " + shortcutToText(c.nVKey | c.nModifiers));
    press(c.nGroup, c.sFunction, c.nVKey, c.nModifiers);
    EXPECT_EQ(guiGetGadgetState(gWOP.shcSelectShortcut), c.nVKey | c.nModifiers);
    EXPECT_EQ(guiGetGadgetText(gWOP.lblCurrentInfo), std::string(" ") + c.sCurrentUse);
    EXPECT_EQ(!guiGadgetDisabled(gWOP.btnKeyAssign), c.bAssign);
    EXPECT_EQ(!guiGadgetDisabled(gWOP.btnKeyReset), c.bReset);
  }
  EXPECT_FALSE(grWOP.bChanges) << "pressing keys changes nothing";
  for (size_t i = 0; i < maShortcutsMain.size(); i++)
    EXPECT_EQ(maShortcutsMain[i].nShortcut, gaShortcutsMain[i].nShortcut) << maShortcutsMain[i].sFunction;
}

TEST_F(ShortcutsPage, AssignClearResetAndDefaultsChangeOnlyTheWorkingTable) {
  jixtest::BoxLog boxes;
  open(15);
  const int nPrint = entryOf(maShortcutsMain, "FnPrint");
  // Reset puts the shown key back and changes nothing.
  press(0, "FnPrint", 'K', GUI_MOD_CTRL | GUI_MOD_SHIFT);
  click(WOP, gWOP.btnKeyReset);
  EXPECT_EQ(guiGetGadgetState(gWOP.shcSelectShortcut), GUI_MOD_CTRL | 'P');
  EXPECT_EQ(maShortcutsMain[nPrint].sShortcutStr, "Ctrl+P");
  EXPECT_FALSE(grWOP.bChanges);
  // A key held by another function is refused with the holder's name.
  press(0, "FnPrint", 'U', GUI_MOD_CTRL);
  WOP_btnKeyAssign_Click();
  EXPECT_NE(boxes.take().find(Lang("WOP", "ShortcutAlreadyUsed") + " Pause/Resume All"), std::string::npos);
  EXPECT_EQ(maShortcutsMain[nPrint].sShortcutStr, "Ctrl+P");
  // A free key is assigned in the list and the working table.
  press(0, "FnPrint", 'K', GUI_MOD_CTRL | GUI_MOD_SHIFT);
  click(WOP, gWOP.btnKeyAssign);
  EXPECT_EQ(maShortcutsMain[nPrint].sShortcutStr, "Ctrl+Shift+K");
  EXPECT_EQ(guiGetGadgetItemText(gWOP.grdShortcuts, nPrint, 1), "Ctrl+Shift+K");
  EXPECT_EQ(gaShortcutsMain[nPrint].sShortcutStr, "Ctrl+P") << "in force only when applied";
  EXPECT_TRUE(grWOP.bChanges);
  EXPECT_FALSE(guiGadgetDisabled(gWOP.btnDefaultShortcuts));
  // Cleared, then every key back to its default.
  const int nGo = entryOf(maShortcutsMain, "FnGo");
  guiSetGadgetState(gWOP.grdShortcuts, nGo);
  click(WOP, gWOP.grdShortcuts);
  click(WOP, gWOP.btnKeyRemove);
  EXPECT_EQ(maShortcutsMain[nGo].nShortcut, 0);
  EXPECT_EQ(maShortcutsMain[nGo].sShortcutStr, "");
  click(WOP, gWOP.btnDefaultShortcuts);
  EXPECT_EQ(maShortcutsMain[nGo].sShortcutStr, "Space");
  EXPECT_EQ(maShortcutsMain[nPrint].sShortcutStr, "Ctrl+P");
  EXPECT_TRUE(guiGadgetDisabled(gWOP.btnDefaultShortcuts));
}

// Each opening of the window starts the page on the main window's table,
// whichever table was shown when it was last closed.
TEST_F(ShortcutsPage, EachOpeningShowsTheMainWindowsTableFirst) {
  open(15);
  choose(gWOP.cboShortGroup, 1);
  ASSERT_EQ(grWOP.nShortGroup, 1);
  ASSERT_TRUE(guiGadgetHidden(gWOP.lblShortcutInfo));
  ASSERT_EQ(guiGetGadgetItemText(gWOP.grdShortcuts, 0, 0), maShortcutsEditor[0].sFunctionDescr);
  click(WOP, gWOP.cmdCancel);
  ASSERT_FALSE(guiIsWindow(WOP));
  open(15);
  EXPECT_EQ(grWOP.nShortGroup, 0);
  EXPECT_EQ(guiGetGadgetText(gWOP.cboShortGroup), Lang("WOP", "cboShortGroupMain"));
  EXPECT_EQ(guiGetGadgetItemText(gWOP.grdShortcuts, 0, 0), maShortcutsMain[0].sFunctionDescr);
  EXPECT_FALSE(guiGadgetHidden(gWOP.lblShortcutInfo));
  EXPECT_EQ(guiGetGadgetText(gWOP.lblSelectedInfo), " " + maShortcutsMain[0].sFunctionDescr);
}

// A key without a name (the minus key, Pause) is no shortcut
// key: it cannot be assigned, since it could be neither shown nor saved.
TEST_F(ShortcutsPage, AKeyWithoutANameCannotBeAssigned) {
  jixtest::BoxLog boxes;
  open(15);
  const int nPrint = entryOf(maShortcutsMain, "FnPrint");
  ASSERT_GE(nPrint, 0);
  for (const int nKey : {0xBD, 0x13}) {
    SCOPED_TRACE(nKey);
    press(0, "FnPrint", nKey, GUI_MOD_CTRL);
    ASSERT_EQ(guiGetGadgetState(gWOP.shcSelectShortcut), GUI_MOD_CTRL | nKey);
    EXPECT_TRUE(guiGadgetDisabled(gWOP.btnKeyAssign));
    WOP_btnKeyAssign_Click();
    drain();
    EXPECT_EQ(maShortcutsMain[nPrint].nShortcut, GUI_MOD_CTRL | 'P');
    EXPECT_EQ(maShortcutsMain[nPrint].sShortcutStr, "Ctrl+P");
  }
  EXPECT_FALSE(grWOP.bChanges);
}

// With "'Ctrl' overrides exclusive cue" the Go key with Ctrl is taken; the
// page names the option as its holder and refuses it, as the box stands on
// the page rather than as it stood when the window opened.
TEST_F(ShortcutsPage, TheGoOverrideKeyIsInUseWhileItsOptionIsTickedOnThePage) {
  const bool bSaved = grGeneralOptions.bCtrlOverridesExclCue;
  const std::string sOption = Lang("WOP", "chkCtrlOverridesExclCue");
  const struct {
    bool bAtOpening, bOnPage;
    bool bInUse;
  } aCase[] = {{true, true, true}, {false, true, true}, {true, false, false}, {false, false, false}};
  for (const auto& c : aCase) {
    SCOPED_TRACE(std::string("at opening ") + (c.bAtOpening ? "on" : "off") + ", on the page " +
                 (c.bOnPage ? "on" : "off"));
    jixtest::BoxLog boxes;
    grGeneralOptions.bCtrlOverridesExclCue = c.bAtOpening;
    populateExclCueOverrideShortcut();
    open(15);
    ASSERT_TRUE(guiIsWindow(WOP));
    guiSetGadgetState(gWOP.chkCtrlOverridesExclCue, c.bOnPage ? 1 : 0);
    drain();
    ASSERT_EQ(mrGeneralOptions.bCtrlOverridesExclCue, c.bOnPage);
    press(0, "FnPrint", ' ', GUI_MOD_CTRL);
    ASSERT_EQ(guiGetGadgetState(gWOP.shcSelectShortcut), textToShortcut("Ctrl+Space"));
    EXPECT_EQ(guiGetGadgetText(gWOP.lblCurrentInfo), " " + (c.bInUse ? sOption : std::string()));
    EXPECT_EQ(guiGadgetDisabled(gWOP.btnKeyAssign), c.bInUse);
    const int nPrint = entryOf(maShortcutsMain, "FnPrint");
    WOP_btnKeyAssign_Click();
    const std::string sBoxes = boxes.take();
    if (c.bInUse) {
      EXPECT_NE(sBoxes.find(Lang("WOP", "ShortcutAlreadyUsed") + " " + sOption), std::string::npos) << sBoxes;
      EXPECT_EQ(maShortcutsMain[nPrint].sShortcutStr, "Ctrl+P");
    } else {
      EXPECT_EQ(sBoxes.find(Lang("WOP", "ShortcutAlreadyUsed")), std::string::npos) << sBoxes;
      EXPECT_EQ(maShortcutsMain[nPrint].sShortcutStr, "Ctrl+Space");
    }
    grWOP.bChanges = false;
    WOP_Form_Unload();
  }
  grGeneralOptions.bCtrlOverridesExclCue = bSaved;
  populateExclCueOverrideShortcut();
}

// Go's new key brings the override's along (Ctrl with it) while the option
// is ticked: a Go key whose Ctrl form is another function's is refused, and
// the override's present key is no holder of Go's new one.
TEST_F(ShortcutsPage, AGoKeyWhoseOverrideKeyIsTakenIsRefused) {
  const bool bSaved = grGeneralOptions.bCtrlOverridesExclCue;
  grGeneralOptions.bCtrlOverridesExclCue = true;
  populateExclCueOverrideShortcut();
  open(15);
  ASSERT_TRUE(guiIsWindow(WOP));
  const std::string sOption = Lang("WOP", "chkCtrlOverridesExclCue");
  const struct {
    bool bTicked;
    int nVKey, nModifiers;
    std::string sCurrentUse;
  } aCase[] = {
      {true, 'P', 0, "Print"},                     // the override would take Ctrl+P
      {false, 'P', 0, ""},
      {true, ' ', GUI_MOD_CTRL, ""},               // Go with Ctrl has no override
      {true, 'K', GUI_MOD_CTRL | GUI_MOD_SHIFT, ""},
  };
  for (const auto& c : aCase) {
    SCOPED_TRACE(std::string(c.bTicked ? "ticked " : "not ticked ") + shortcutToText(c.nVKey | c.nModifiers));
    guiSetGadgetState(gWOP.chkCtrlOverridesExclCue, c.bTicked ? 1 : 0);
    drain();
    ASSERT_EQ(mrGeneralOptions.bCtrlOverridesExclCue, c.bTicked);
    press(0, "FnGo", c.nVKey, c.nModifiers);
    EXPECT_EQ(guiGetGadgetText(gWOP.lblCurrentInfo), " " + c.sCurrentUse);
    EXPECT_EQ(guiGadgetDisabled(gWOP.btnKeyAssign), !c.sCurrentUse.empty());
  }
  grWOP.bChanges = false;
  WOP_Form_Unload();
  grGeneralOptions.bCtrlOverridesExclCue = bSaved;
  populateExclCueOverrideShortcut();
}

TEST_F(ShortcutsPage, AnAppliedKeyFiresItsCommandThroughTheEventLoop) {
  jixtest::BoxLog boxes;
  assignAndApply("FnPrint", 'K', GUI_MOD_CTRL | GUI_MOD_SHIFT);
  EXPECT_EQ(gaShortcutsMain[entryOf(gaShortcutsMain, "FnPrint")].sShortcutStr, "Ctrl+Shift+K");
  boxes.take();
  guiInjectKey(gWMN.txtDummy, 'K', true, GUI_MOD_CTRL | GUI_MOD_SHIFT);
  guiInjectKey(gWMN.txtDummy, 'K', false, GUI_MOD_CTRL | GUI_MOD_SHIFT);
  drain();
  EXPECT_TRUE(guiIsWindow(WPR)) << "the print command ran";
  WPR_Form_Unload();
  // The old key does nothing now.
  guiInjectKey(gWMN.txtDummy, 'P', true, GUI_MOD_CTRL);
  guiInjectKey(gWMN.txtDummy, 'P', false, GUI_MOD_CTRL);
  drain();
  EXPECT_EQ(boxes.take(), "");
}

// The show's memo window on the first screen takes the main window's keys:
// a key applied in the options is in force there too, the old one no longer.
TEST_F(ShortcutsPage, AnAppliedKeyWorksFromTheShowsMemoWindowAndTheOldOneNoLonger) {
  jixtest::BoxLog boxes;
  struct KeepStartUpMark {
    bool b = gbInitialising;
    ~KeepStartUpMark() { gbInitialising = b; }
  } keep;
  gbInitialising = false;  // keys act once the start-up is over
  WEN_Form_Load(WE1);
  ASSERT_TRUE(guiIsWindow(WE1));
  ASSERT_TRUE(gaOperModeOptions[gnOperMode == 1 ? 1 : 0].bShowMasterFader);
  const int nInMemo = gaWEN[0].rchMemo;
  // The master fader's level after a key pressed in the memo window.
  auto levelAfter = [nInMemo](int nVKey, int nModifiers) {
    setMasterFaderSliderValue(5000, true);
    guiInjectKey(nInMemo, nVKey, true, nModifiers);
    guiInjectKey(nInMemo, nVKey, false, nModifiers);
    drain();
    return masterFaderSliderValue();
  };
  constexpr int kVkSubtract = 109;
  ASSERT_LT(levelAfter(kVkSubtract, 0), 5000) << "the memo window holds the main window's keys";
  assignAndApply("FnMastFdrDown", 'K', GUI_MOD_CTRL | GUI_MOD_SHIFT);
  EXPECT_EQ(levelAfter(kVkSubtract, 0), 5000) << "the old key still lowers the master fader";
  EXPECT_LT(levelAfter('K', GUI_MOD_CTRL | GUI_MOD_SHIFT), 5000) << "the key in force does nothing";
  WEN_Form_Unload(WE1);
  EXPECT_EQ(boxes.take(), "");
}

// A favourite applied in its own window while the show's memo window is open
// has its key there as well: the key opens it from the memo window. (The
// first favourite's key is a table key of its own; the second's follows it.)
TEST_F(ShortcutsPage, AFavouriteAppliedWhileTheShowsMemoWindowIsOpenOpensByItsKeyFromThere) {
  const jixtest::BoxLog boxes;  // the read's boxes are not this test's
  jixtest::TempHome home;
  const KeepFavouriteState keep;
  const std::string sFile = readyForFavouriteKeys(home);
  WEN_Form_Load(WE1);
  ASSERT_TRUE(guiIsWindow(WE1));

  gsCueFile = sFile;
  WFF_setupFavFilesForm(-1, 1);
  WFF_Form_Show(-1, 1, 0);
  drain();
  ASSERT_TRUE(guiIsWindow(WFF));
  guiSetGadgetState(gWFF.grdFavFiles, 1);
  click(WFF, gWFF.btnAddCurrent);
  click(WFF, gWFF.cmdOK);
  ASSERT_FALSE(guiIsWindow(WFF));
  ASSERT_EQ(gaFavFiles[2], sFile);
  ASSERT_EQ(gaShortcutsMain[entryOf(gaShortcutsMain, "FnFavFile1")].sShortcutStr, "Ctrl+Shift+A");

  samInit();
  gsCueFile.clear();
  guiInjectKey(gaWEN[0].rchMemo, 'B', true, GUI_MOD_CTRL | GUI_MOD_SHIFT);
  guiInjectKey(gaWEN[0].rchMemo, 'B', false, GUI_MOD_CTRL | GUI_MOD_SHIFT);
  drain();
  EXPECT_EQ(gsCueFile, sFile) << "the favourite's key did nothing in the memo window";
  EXPECT_EQ(grProd.sTitle, "Favourite");
  if (guiIsWindow(WE1)) WEN_Form_Unload(WE1);
}

// A new key for the first favourite moves every favourite's key along: the
// keys the favourites had before open nothing any more, the new ones do.
TEST_F(ShortcutsPage, TheFavouritesOldKeysOpenNothingOnceTheFirstsKeyIsChanged) {
  const jixtest::BoxLog boxes;  // the read's boxes are not this test's
  jixtest::TempHome home;
  const KeepFavouriteState keep;
  const std::string sFile = readyForFavouriteKeys(home);
  gaFavFiles[2] = sFile;
  populateFavFileShortcuts();
  setMainWindowKeysOnEveryHolder();
  assignAndApply("FnFavFile1", 'Y', GUI_MOD_CTRL);
  ASSERT_EQ(gaShortcutsMain[entryOf(gaShortcutsMain, "FnFavFile1")].sShortcutStr, "Ctrl+Y");

  const auto opensFavourite = [&](int nVKey, int nModifiers) {
    samInit();
    gsCueFile.clear();
    guiInjectKey(gWMN.txtDummy, nVKey, true, nModifiers);
    guiInjectKey(gWMN.txtDummy, nVKey, false, nModifiers);
    drain();
    return gsCueFile == sFile;
  };
  EXPECT_FALSE(opensFavourite('B', GUI_MOD_CTRL | GUI_MOD_SHIFT)) << "the second favourite's old key opened it";
  EXPECT_TRUE(opensFavourite('Z', GUI_MOD_CTRL)) << "the second favourite's new key did nothing";
}

// The keys that follow the first hotkey bank's and the first favourite's are
// taken once applied (they are set after the table's keys and would win),
// a favourite's whether or not its slot is filled yet (filling it later in
// its own window sets its key at once): another function cannot be given
// them, the first's own row can, unless the keys that then follow it are
// another function's.
TEST_F(ShortcutsPage, AKeyOfAFurtherHotkeyBankOrFavouriteIsInUse) {
  jixtest::BoxLog boxes;
  struct KeepFavourites {
    ~KeepFavourites() {
      for (auto& s : gaFavFiles) s.clear();
      populateFavFileShortcuts();
    }
  } keep;
  initHotkeyKeyTable();  // the key letters, as start-up fills them
  for (auto& s : gaFavFiles) s.clear();
  gaFavFiles[2] = "favourite.jix11";
  open(15);
  constexpr int kVkF1 = 0x70, kVkF2 = 0x71, kVkF3 = 0x72, kVkF12 = 0x7B;
  constexpr int kCtrlShift = GUI_MOD_CTRL | GUI_MOD_SHIFT;
  const struct {
    const char* sFunction;
    int nVKey, nModifiers;
    const char* sCurrentUse;
  } aCase[] = {
      {"FnPrint", kVkF3, kCtrlShift, "Hotkey Bank 1"},         // bank 3's key
      {"FnPrint", kVkF12, kCtrlShift, "Hotkey Bank 1"},        // bank 12's key
      {"FnPrint", 'B', kCtrlShift, "Favorite Cue File #1"},    // favourite 2, which is set
      {"FnPrint", 'C', kCtrlShift, "Favorite Cue File #1"},    // favourite 3, not set yet
      {"FnHotkeyBank1", kVkF2, kCtrlShift, ""},                // the banks then move along with it
      {"FnFavFile1", 'B', kCtrlShift, ""},
      // A first's new key moves the further keys onto another function's.
      {"FnHotkeyBank1", kVkF1, GUI_MOD_CTRL, "Decrease Level of Last Playing Cue"},  // bank 11 on Ctrl+F11
      {"FnFavFile1", 'R', GUI_MOD_CTRL, "Save Cue File"},                            // favourite 2 on Ctrl+S
  };
  for (const auto& c : aCase) {
    SCOPED_TRACE(std::string(c.sFunction) + " " + shortcutToText(c.nVKey | c.nModifiers));
    press(0, c.sFunction, c.nVKey, c.nModifiers);
    EXPECT_EQ(guiGetGadgetText(gWOP.lblCurrentInfo), std::string(" ") + c.sCurrentUse);
    EXPECT_EQ(guiGadgetDisabled(gWOP.btnKeyAssign), *c.sCurrentUse != 0);
  }
  press(0, "FnPrint", kVkF3, kCtrlShift);
  WOP_btnKeyAssign_Click();
  EXPECT_NE(boxes.take().find(Lang("WOP", "ShortcutAlreadyUsed") + " Hotkey Bank 1"), std::string::npos);
  EXPECT_EQ(maShortcutsMain[entryOf(maShortcutsMain, "FnPrint")].sShortcutStr, "Ctrl+P");
}

// Ticking "'Ctrl' overrides exclusive cue" gives the override Ctrl with Go's
// key, set after the other functions' keys: while another function holds
// that key the tick is refused, naming the holder, and the function keeps it.
TEST_F(ShortcutsPage, TheOverrideOptionIsRefusedWhileAnotherFunctionHoldsCtrlWithGosKey) {
  jixtest::BoxLog boxes;
  struct KeepOption {
    bool b = grGeneralOptions.bCtrlOverridesExclCue;
    ~KeepOption() {
      grGeneralOptions.bCtrlOverridesExclCue = b;
      populateExclCueOverrideShortcut();
    }
  } keep;
  grGeneralOptions.bCtrlOverridesExclCue = false;
  populateExclCueOverrideShortcut();
  open(15);
  press(0, "FnPrint", ' ', GUI_MOD_CTRL);
  click(WOP, gWOP.btnKeyAssign);
  ASSERT_EQ(maShortcutsMain[entryOf(maShortcutsMain, "FnPrint")].sShortcutStr, "Ctrl+Space");
  ASSERT_EQ(boxes.take(), "");
  guiSetGadgetState(gWOP.chkCtrlOverridesExclCue, 1);
  drain();
  const std::string sBoxes = boxes.take();
  EXPECT_NE(sBoxes.find(Lang("WOP", "ShortcutAlreadyUsed") + " Print"), std::string::npos) << sBoxes;
  EXPECT_EQ(guiGetGadgetState(gWOP.chkCtrlOverridesExclCue), 0);
  EXPECT_FALSE(mrGeneralOptions.bCtrlOverridesExclCue);
  click(WOP, gWOP.cmdOK);
  ASSERT_FALSE(guiIsWindow(WOP));
  boxes.take();
  guiInjectKey(gWMN.txtDummy, ' ', true, GUI_MOD_CTRL);
  guiInjectKey(gWMN.txtDummy, ' ', false, GUI_MOD_CTRL);
  drain();
  EXPECT_TRUE(guiIsWindow(WPR)) << "Ctrl+Space no longer prints";
  if (guiIsWindow(WPR)) WPR_Form_Unload();
}

// A hotkey cue's key (a letter, a digit with its number-pad twin, or an F key,
// without modifiers) is set after the table's keys whenever its bank is in
// force, and would win: while a cue of the production has it, in any bank,
// no function can be given it, nor a first bank or favourite whose following
// keys take it.
TEST_F(ShortcutsPage, AKeyOfAHotkeyCueIsInUse) {
  jixtest::BoxLog boxes;
  struct KeepHotkeys {
    ~KeepHotkeys() {
      for (int i = 0; i < aCue.size(); i++) aCue[i] = tyCue{};
      gnLastCue = 0;
      gnCueEnd = 1;
      loadHotkeyArray();
    }
  } keep;
  initHotkeyKeyTable();  // the key letters and the hotkeys' keys, as start-up fills them
  initHotkeyArray();
  jixtest::addHotkeyCue("Q1", "F5", 2, JIX_ACT_HK_TRIGGER, "Fanfare");
  jixtest::addHotkeyCue("Q2", "7", 0, JIX_ACT_HK_TRIGGER, "Bell");
  jixtest::addHotkeyCue("Q3", "D", 1, JIX_ACT_HK_TRIGGER, "Door");
  loadHotkeyArray();
  open(15);
  constexpr int kVkF1 = 0x70, kVkF5 = 0x74, kVkF6 = 0x75, kVkNumpad7 = 0x67;
  const std::string sHotkey = Lang("Common", "Hotkey");
  const struct {
    const char* sFunction;
    int nVKey, nModifiers;
    std::string sCurrentUse;
  } aCase[] = {
      {"FnPrint", kVkF5, 0, sHotkey + " F5 (Q1)"},  // a bank not in force
      {"FnPrint", '7', 0, sHotkey + " 7 (Q2)"},
      {"FnPrint", kVkNumpad7, 0, sHotkey + " 7 (Q2)"},
      {"FnPrint", 'D', 0, sHotkey + " D (Q3)"},
      {"FnPrint", kVkF6, 0, ""},
      {"FnPrint", kVkF5, GUI_MOD_SHIFT, ""},
      {"FnHotkeyBank1", kVkF1, 0, sHotkey + " F5 (Q1)"},  // bank 5 would take F5
      {"FnFavFile1", 'A', 0, sHotkey + " D (Q3)"},        // favourite 4 would take D
  };
  for (const auto& c : aCase) {
    SCOPED_TRACE(std::string(c.sFunction) + " " + shortcutToText(c.nVKey | c.nModifiers));
    press(0, c.sFunction, c.nVKey, c.nModifiers);
    EXPECT_EQ(guiGetGadgetText(gWOP.lblCurrentInfo), " " + c.sCurrentUse);
    EXPECT_EQ(guiGadgetDisabled(gWOP.btnKeyAssign), !c.sCurrentUse.empty());
  }
  press(0, "FnPrint", kVkF5, 0);
  WOP_btnKeyAssign_Click();
  const std::string sBoxes = boxes.take();
  EXPECT_NE(sBoxes.find(Lang("WOP", "ShortcutAlreadyUsed") + " " + sHotkey + " F5 (Q1)"), std::string::npos) << sBoxes;
  EXPECT_EQ(maShortcutsMain[entryOf(maShortcutsMain, "FnPrint")].sShortcutStr, "Ctrl+P");
  // The editor's table is its own: the hotkeys are the main window's.
  press(1, "FnUndo", 'D', 0);
  EXPECT_EQ(guiGetGadgetText(gWOP.lblCurrentInfo), " ");
}

// A key applied and then replaced before the window closes is taken off the
// main window: only the key the function holds now fires it.
TEST_F(ShortcutsPage, AKeyReplacedAfterAnApplyNoLongerFiresItsCommand) {
  jixtest::BoxLog boxes;
  open(15);
  press(0, "FnPrint", 'K', GUI_MOD_CTRL | GUI_MOD_SHIFT);
  click(WOP, gWOP.btnKeyAssign);
  click(WOP, gWOP.cmdApply);
  press(0, "FnPrint", 'J', GUI_MOD_CTRL | GUI_MOD_SHIFT);
  click(WOP, gWOP.btnKeyAssign);
  click(WOP, gWOP.cmdOK);
  ASSERT_FALSE(guiIsWindow(WOP));
  boxes.take();
  guiInjectKey(gWMN.txtDummy, 'K', true, GUI_MOD_CTRL | GUI_MOD_SHIFT);
  guiInjectKey(gWMN.txtDummy, 'K', false, GUI_MOD_CTRL | GUI_MOD_SHIFT);
  drain();
  EXPECT_FALSE(guiIsWindow(WPR)) << "the key applied first still printed";
  if (guiIsWindow(WPR)) WPR_Form_Unload();
  guiInjectKey(gWMN.txtDummy, 'J', true, GUI_MOD_CTRL | GUI_MOD_SHIFT);
  guiInjectKey(gWMN.txtDummy, 'J', false, GUI_MOD_CTRL | GUI_MOD_SHIFT);
  drain();
  EXPECT_TRUE(guiIsWindow(WPR)) << "the key in force prints";
  WPR_Form_Unload();
  EXPECT_EQ(boxes.take(), "");
}

// The main window's menus name the keys in force once they are applied: the
// tool bar's open pop-up, as the editor's menus already did.
TEST_F(ShortcutsPage, AppliedKeysAreShownInTheMainWindowsOpenMenu) {
  // Built with the key tables filled, as the start-up builds it.
  WMN_buildPopupMenu_Open();
  ASSERT_TRUE(guiIsMenu(WMN_mnuOpen));
  const std::string sOpen = Lang("Menu", "mnuOpenFile");
  ASSERT_EQ(guiGetMenuItemText(WMN_mnuOpen, WMN_mnuFileOpen), sOpen + "\tCtrl+O");
  assignAndApply("FnOpen", 'K', GUI_MOD_CTRL | GUI_MOD_SHIFT);
  ASSERT_EQ(gaShortcutsMain[entryOf(gaShortcutsMain, "FnOpen")].sShortcutStr, "Ctrl+Shift+K");
  EXPECT_EQ(guiGetMenuItemText(WMN_mnuOpen, WMN_mnuFileOpen), sOpen + "\tCtrl+Shift+K");
}

// ---- The editing lock.

class EditingLock : public OptionsWindow {
protected:
  static void type(int nGadget, const std::string& sText) {
    guiSetGadgetText(nGadget, sText);
    drain();
  }
  static void setPassword(const std::string& s1, const std::string& s2) {
    click(WOP, gWOP.btnLockEditing);
    ASSERT_TRUE(guiIsWindow(WLE));
    click(WLE, gWLE.cmdForgot);
    type(gWLE.txtNew1, s1);
    type(gWLE.txtNew2, s2);
    click(WLE, gWLE.cmdSetPassword);
  }
};

TEST_F(EditingLock, APasswordOfSixCharactersLocksAndOnlyItsCodeIsStored) {
  jixtest::BoxLog boxes;
  open(1);
  setPassword("short", "short");
  EXPECT_NE(boxes.take().find(Lang("WLE", "PassLength")), std::string::npos);
  EXPECT_TRUE(guiIsWindow(WLE)) << "refused: the window stays";
  EXPECT_FALSE(grWOP.bEditorAndOptionsLocked);
  WLE_Form_Unload();

  setPassword("Curtain7", "Curtain8");
  EXPECT_NE(boxes.take().find(Lang("WLE", "PassDiff")), std::string::npos);
  EXPECT_FALSE(grWOP.bEditorAndOptionsLocked);
  WLE_Form_Unload();

  setPassword("Curtain7", "Curtain7");
  EXPECT_FALSE(guiIsWindow(WLE));
  EXPECT_TRUE(grWOP.bEditorAndOptionsLocked);
  EXPECT_TRUE(guiGadgetDisabled(gWOP.cntOptions)) << "the pages are locked in the window at once";
  EXPECT_FALSE(gbEditorAndOptionsLocked) << "in force only when applied";
  click(WOP, gWOP.cmdOK);
  EXPECT_TRUE(gbEditorAndOptionsLocked);

  const std::string sPrefs = prefsText();
  EXPECT_NE(sPrefs.find("AudioFlags = Y"), std::string::npos) << sPrefs;
  const size_t at = sPrefs.find("MMFlags = ");
  ASSERT_NE(at, std::string::npos);
  const std::string sCode = sPrefs.substr(at + 10, sPrefs.find_first_of("\r\n", at) - at - 10);
  EXPECT_EQ(sCode.size(), 12u);
  EXPECT_EQ(sCode.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << sCode;
  EXPECT_EQ(sCode, WLE_encodePassword("CURTAIN7")) << "the password is taken upper-cased";
  for (const char* s : {"Curtain7", "CURTAIN7", "curtain7"}) EXPECT_EQ(sPrefs.find(s), std::string::npos) << s;

  // Locked: the options open only to be unlocked, every page refused; the
  // editor does not open.
  open(1);
  ASSERT_TRUE(guiIsWindow(WOP));
  EXPECT_TRUE(guiGadgetDisabled(gWOP.cntOptions));
  EXPECT_TRUE(guiGadgetDisabled(gWOP.cboChangeOperMode));
  EXPECT_FALSE(guiGadgetHidden(gWOP.lblLocked));
  EXPECT_FALSE(guiGadgetDisabled(gWOP.btnLockEditing));
  const std::string sPath = jixtest::artefactDir() + "/options-locked.png";
  EXPECT_TRUE(guiSaveWindowPNG(WOP, sPath));
  gnEditorCueReqd = 0;
  askForEditor(1);
  EXPECT_EQ(gnEditorCueReqd, 0);
}

TEST_F(EditingLock, AWrongPasswordDoesNotUnlockAndTheRightOneDoes) {
  jixtest::BoxLog boxes;
  open(1);
  setPassword("Curtain7", "Curtain7");
  ASSERT_TRUE(grWOP.bEditorAndOptionsLocked);
  boxes.take();
  click(WOP, gWOP.btnLockEditing);
  type(gWLE.txtLockPassword, "Curtain8");
  click(WLE, gWLE.cmdLock);
  EXPECT_NE(boxes.take().find("Incorrect Password"), std::string::npos);
  EXPECT_TRUE(grWOP.bEditorAndOptionsLocked);
  type(gWLE.txtLockPassword, "curtain7");
  click(WLE, gWLE.cmdLock);
  EXPECT_FALSE(grWOP.bEditorAndOptionsLocked) << "the code is of the upper-cased password";
  EXPECT_FALSE(guiGadgetDisabled(gWOP.cntOptions));
  EXPECT_NE(prefsText().find("AudioFlags = N"), std::string::npos);
}

// Return acts as Lock (or Unlock) only while the lock frame's button is on:
// not with the field empty, nor from the set-password frame, whose hidden
// Lock button keeps the state a password typed before gave it. Escape
// closes the window and changes nothing.
TEST_F(EditingLock, ReturnLocksOnlyFromTheLockFrameWithAPasswordAndEscapeCloses) {
  jixtest::BoxLog boxes;
  open(1);
  setPassword("Curtain7", "Curtain7");
  ASSERT_TRUE(grWOP.bEditorAndOptionsLocked);
  boxes.take();
  const auto key = [](int nGadget, int nKey) {
    guiInjectKey(nGadget, nKey, true, 0);
    guiInjectKey(nGadget, nKey, false, 0);
    drain();
  };
  click(WOP, gWOP.btnLockEditing);
  ASSERT_TRUE(guiIsWindow(WLE));
  key(gWLE.txtLockPassword, 0x0D);
  EXPECT_EQ(boxes.take(), "") << "an empty field: Return does nothing";
  EXPECT_TRUE(guiIsWindow(WLE));
  type(gWLE.txtLockPassword, "Curtain7");
  click(WLE, gWLE.cmdForgot);
  ASSERT_FALSE(guiGadgetHidden(gWLE.cntSetPassword));
  key(gWLE.txtNew1, 0x0D);
  EXPECT_TRUE(grWOP.bEditorAndOptionsLocked) << "Return in the set-password frame does not unlock";
  EXPECT_TRUE(guiIsWindow(WLE));
  EXPECT_EQ(boxes.take(), "");
  key(gWLE.txtNew1, 27);
  EXPECT_FALSE(guiIsWindow(WLE)) << "Escape closes";
  EXPECT_TRUE(grWOP.bEditorAndOptionsLocked);

  click(WOP, gWOP.btnLockEditing);
  ASSERT_TRUE(guiIsWindow(WLE));
  type(gWLE.txtLockPassword, "Curtain7");
  key(gWLE.txtLockPassword, 0x0D);
  EXPECT_FALSE(grWOP.bEditorAndOptionsLocked) << "Return with the password unlocks";
  EXPECT_NE(boxes.take().find(Lang("WLE", "NowUnlocked")), std::string::npos);
  EXPECT_FALSE(guiIsWindow(WLE));
}

// A locked run writes no preferences at its close, so whichever way the lock
// comes on (a first password set while unlocked locks too), what the run had
// chosen until then is written first, and the lock keys survive it.
TEST_F(EditingLock, EveryWayOfLockingFirstStoresWhatTheRunHadChosen) {
  for (const bool bBySetPassword : {true, false}) {
    SCOPED_TRACE(bBySetPassword ? "Set Password" : "Lock");
    jixtest::BoxLog boxes;
    open(1);
    if (!bBySetPassword) {
      setPassword("Curtain7", "Curtain7");
      ASSERT_TRUE(grWOP.bEditorAndOptionsLocked);
      click(WOP, gWOP.btnLockEditing);
      type(gWLE.txtLockPassword, "Curtain7");
      click(WLE, gWLE.cmdLock);
      ASSERT_FALSE(grWOP.bEditorAndOptionsLocked);
    }
    for (tyOperModeOptions& o : gaOperModeOptions) o.nPeakMode = JIX_PEAK_HOLD;
    ASSERT_TRUE(savePreferences());
    for (tyOperModeOptions& o : gaOperModeOptions) o.nPeakMode = JIX_PEAK_NONE;  // chosen during the run
    if (bBySetPassword) {
      setPassword("Curtain7", "Curtain7");
    } else {
      click(WOP, gWOP.btnLockEditing);
      type(gWLE.txtLockPassword, "Curtain7");
      click(WLE, gWLE.cmdLock);
    }
    ASSERT_TRUE(grWOP.bEditorAndOptionsLocked);
    const std::string sPrefs = prefsText();
    EXPECT_NE(sPrefs.find("PeakMode = " + decodePeakMode(JIX_PEAK_NONE) + "\r\n"), std::string::npos) << sPrefs;
    EXPECT_EQ(sPrefs.find("PeakMode = " + decodePeakMode(JIX_PEAK_HOLD) + "\r\n"), std::string::npos) << sPrefs;
    EXPECT_NE(sPrefs.find("AudioFlags = Y"), std::string::npos) << sPrefs;
    EXPECT_NE(sPrefs.find("MMFlags = " + WLE_encodePassword("Curtain7")), std::string::npos) << sPrefs;
    click(WOP, gWOP.cmdCancel);
    grWOP.bEditorAndOptionsLocked = false;
  }
}

TEST_F(EditingLock, LetterCaseDoesNotMatterInAnyAlphabetAndCodesStoredEarlierStillMatch) {
  jixtest::BoxLog boxes;
  open(1);
  const struct {
    const char* sSet;
    const char* sTyped;
  } aCase[] = {
      {"Grünwald7", "GRÜNWALD7"},
      {"ŁÓDŹ2024", "łódź2024"},
      {"Éclair99", "éCLAIR99"},
      {"Ωmega123", "ωMEGA123"},
  };
  for (const auto& c : aCase) {
    SCOPED_TRACE(c.sSet);
    setPassword(c.sSet, c.sSet);
    ASSERT_TRUE(grWOP.bEditorAndOptionsLocked);
    boxes.take();
    click(WOP, gWOP.btnLockEditing);
    type(gWLE.txtLockPassword, c.sTyped);
    click(WLE, gWLE.cmdLock);
    EXPECT_EQ(boxes.take().find("Incorrect Password"), std::string::npos);
    EXPECT_FALSE(grWOP.bEditorAndOptionsLocked);
    WLE_Form_Unload();
  }
  // The code that earlier versions stored for Grünwald7, with only the
  // letters a to z upper-cased, still takes the password as it was set.
  {
    std::ofstream f(prefsFilePath());
    f << "[GeneralOptions]\nMMFlags = TBOJYPWWJSJQ\n";
  }
  click(WOP, gWOP.btnLockEditing);
  type(gWLE.txtLockPassword, "Grünwald7");
  click(WLE, gWLE.cmdLock);
  EXPECT_EQ(boxes.take().find("Incorrect Password"), std::string::npos);
  EXPECT_TRUE(grWOP.bEditorAndOptionsLocked);
}

}  // namespace

namespace {

TEST_F(OptionsWindow, TheLockAndShortcutCaptionsFitTheirGadgetsInTheFontInUse) {
  open(15);
  const struct {
    const char* sName;
    int n;
  } aGadget[] = {{"btnLockEditing", gWOP.btnLockEditing},   {"btnKeyAssign", gWOP.btnKeyAssign},
                 {"btnKeyReset", gWOP.btnKeyReset},         {"btnKeyRemove", gWOP.btnKeyRemove},
                 {"btnDefaultShortcuts", gWOP.btnDefaultShortcuts}, {"cboShortGroup", gWOP.cboShortGroup}};
  for (const auto& g : aGadget) {
    SCOPED_TRACE(std::string(g.sName) + " '" + guiGetGadgetText(g.n) + "'");
    EXPECT_LE(guiGadgetRequiredWidth(g.n), guiGadgetWidth(g.n));
    EXPECT_LE(guiGadgetRequiredHeight(g.n), guiGadgetHeight(g.n));
  }
  // Each item of the group list, not only the one shown.
  for (int i = 0; i < guiCountGadgetItems(gWOP.cboShortGroup); i++) {
    choose(gWOP.cboShortGroup, i);
    SCOPED_TRACE(guiGetGadgetText(gWOP.cboShortGroup));
    EXPECT_LE(guiGadgetRequiredWidth(gWOP.cboShortGroup), guiGadgetWidth(gWOP.cboShortGroup));
  }
  EXPECT_TRUE(guiSaveWindowPNG(WOP, jixtest::artefactDir() + "/options-shortcut-captions.png"));
  // The lock button's other caption, once locked.
  grWOP.bEditorAndOptionsLocked = true;
  WOP_processEditorAndOptionsLocked();
  EXPECT_NE(guiGetGadgetText(gWOP.btnLockEditing).find("Unlock"), std::string::npos);
  EXPECT_LE(guiGadgetRequiredWidth(gWOP.btnLockEditing), guiGadgetWidth(gWOP.btnLockEditing));
  EXPECT_LE(guiGadgetRequiredHeight(gWOP.btnLockEditing), guiGadgetHeight(gWOP.btnLockEditing));
  grWOP.bEditorAndOptionsLocked = false;
}

}  // namespace

namespace {

// The audio server page's test button, clicked as a user clicks it: the
// stand-in server answering gives the success text in black, a stopped one
// the failure text in red; the result stays until the next click in the
// window, which clears it.
TEST_F(OptionsWindow, TheAudioServerTestSaysWhetherTheServerAnswered) {
  const int nKeepPort = gnSMSDefaultPort;
  open(12);
  ASSERT_EQ(grWOP.nCurrentPage, JIX_WOP_PAGE_SMS);
  const int nResult = gWOP.lblTestSMSResult;
  const auto press = [](int nGadget) {
    guiInjectClick(nGadget, 4, 4);
    drain();
  };
  jixtest::AudioServer server;
  gnSMSDefaultPort = server.port();
  press(gWOP.btnTestSMS);
  EXPECT_EQ(guiGetGadgetText(nResult), "Connection to SoundMan-Server successful");
  EXPECT_EQ(guiGetGadgetColor(nResult, GUI_COLOR_FRONT), 0x000000);
  EXPECT_TRUE(server.waitForLog("# connect"));
  // A host text left in the working copy is not the address tried while the
  // server runs on this computer (a documentation address nothing answers).
  const tyDriverSettings rKeep = mrDriverSettings;
  mrDriverSettings.bSMSOnThisMachine = true;
  mrDriverSettings.sSMSHost = "192.0.2.1";
  press(gWOP.btnTestSMS);
  EXPECT_EQ(guiGetGadgetText(nResult), "Connection to SoundMan-Server successful");
  mrDriverSettings = rKeep;
  server.stop();
  press(gWOP.btnTestSMS);
  EXPECT_EQ(guiGetGadgetText(nResult), "Connection to SoundMan-Server failed");
  EXPECT_EQ(guiGetGadgetColor(nResult, GUI_COLOR_FRONT), 0x0000FF);
  EXPECT_FALSE(guiGadgetDisabled(gWOP.btnTestSMS));
  press(gWOP.chkSMSForceSingleThreading);
  EXPECT_EQ(guiGetGadgetText(nResult), "");
  gnSMSDefaultPort = nKeepPort;
}

}  // namespace

namespace {

// The remote-app port is refused when it is empty, not a number or outside
// 1 to 65534: the interface would otherwise bind a port the system picks, or
// (at 65535) find no port after it for its push channel. Apply and OK keep
// the port in force until the field is put right; the last port it takes is
// accepted.
TEST_F(OptionsWindow, ARemoteAppPortThatIsNoPortIsRefusedAndNotApplied) {
  jixtest::BoxLog boxes;
  loadCommonText();  // the box titles the program takes at its start
  grRAIOptions.nLocalPort = 58000;
  open(14);
  ASSERT_EQ(grWOP.nCurrentPage, JIX_WOP_PAGE_RAI);
  const int nField = gWOP.txtRAILocalPort;
  const std::string sCaption = trimBlanks(guiGetGadgetText(gWOP.lblRAILocalPort));
  for (const int nButton : {gWOP.cmdApply, gWOP.cmdOK}) {
    for (const char* sTyped : {"", "0", "65535", "65536", "12a", "99999999999999999999"}) {
      guiSetActiveGadget(nField);
      drain();
      guiSetGadgetText(nField, sTyped);
      drain();
      guiInjectClick(nButton, 4, 4);
      drain();
      EXPECT_EQ(boxes.take(), "Validation Error\t" + sCaption + " must be between 1 and 65534\n")
          << "typed '" << sTyped << "'";
      ASSERT_TRUE(guiIsWindow(WOP));
      EXPECT_EQ(grRAIOptions.nLocalPort, 58000) << "typed '" << sTyped << "'";
      EXPECT_EQ(guiGetGadgetText(nField), sTyped) << "what was typed is kept to be put right";
    }
  }
  guiSetGadgetText(nField, "65534");
  drain();
  guiInjectClick(gWOP.cmdApply, 4, 4);
  drain();
  EXPECT_EQ(boxes.take(), "");
  EXPECT_EQ(grRAIOptions.nLocalPort, 65534);
}

// The remote-app page's IP information button shows the adapters of this
// computer that have IPv4 lines, in a box of its own name; every computer
// has its loopback adapter.
TEST_F(OptionsWindow, TheIPInformationButtonShowsThisComputersIPv4Lines) {
  jixtest::BoxLog boxes;
  open(14);
  ASSERT_EQ(grWOP.nCurrentPage, JIX_WOP_PAGE_RAI);
  guiInjectClick(gWOP.btnRAIIPInfo, 4, 4);
  drain();
  const std::vector<jixtest::tyLoggedBox> aBoxes = jixtest::loggedBoxes(boxes.take());
  ASSERT_EQ(aBoxes.size(), 1u);
  EXPECT_EQ(aBoxes[0].sTitle, Lang("WOP", "btnRAIIPInfo"));
  EXPECT_NE(aBoxes[0].sText.find("IPv4 Address. . . . . . . . . . . : 127.0.0.1"), std::string::npos) << aBoxes[0].sText;
}

}  // namespace

// A heading's node shows its first page and selects that page's node; the
// pages of a mode name the mode in their frame; a key with no page (the
// driver without one) opens at the root, on the General page.
TEST_F(OptionsWindow, HeadingsSelectTheirFirstPageAndAKeyWithoutAPageOpensAtTheRoot) {
  open(10);
  EXPECT_EQ(guiGetGadgetState(gWOP.tvwPrefTree), 0);
  EXPECT_EQ(grWOP.nCurrentPage, JIX_WOP_PAGE_GENERAL);
  EXPECT_EQ(guiCountGadgetItems(gWOP.tvwPrefTree), 17);
  showNode(2);
  EXPECT_EQ(guiGetGadgetState(gWOP.tvwPrefTree), grWOP.aNodeForKey[3]);
  EXPECT_EQ(grWOP.nPageOperMode, 0);
  EXPECT_EQ(guiGetGadgetText(gWOP.frDisplayOptions), "Display Options - Design Mode");
  showNode(4);
  EXPECT_EQ(guiGetGadgetText(gWOP.frDisplayOptions), "Display Options - Performance Mode");
  EXPECT_EQ(grWOP.nCurrentPage, JIX_WOP_PAGE_DISPLAY);
  showNode(5);
  EXPECT_EQ(guiGetGadgetState(gWOP.tvwPrefTree), grWOP.aNodeForKey[6]);
  EXPECT_EQ(guiGetGadgetText(gWOP.frCueListCols), "Cue List Columns - Design Mode");
  showNode(8);
  EXPECT_EQ(guiGetGadgetState(gWOP.tvwPrefTree), grWOP.aNodeForKey[9]);
  EXPECT_EQ(grWOP.nCurrentPage, JIX_WOP_PAGE_BASSDS);
  EXPECT_EQ(guiGetGadgetToolTip(gWOP.chkShowLvlCurvesOther),
            "Level curves for other devices will only be displayed if you also select 'Show Level Curves for "
            "Primary Devices'");
  // The mode chosen by a page's node stays while another page is shown.
  showNode(7);
  EXPECT_EQ(grWOP.nPageOperMode, 1);
  showNode(13);
  EXPECT_EQ(grWOP.nPageOperMode, 1);
}

// The tool bar's Save Settings pop-up names the key of its all-cues item: a
// key applied in the options shows there at once, as on the menu bar.
TEST_F(ShortcutsPage, AnAppliedSaveSettingsKeyShowsInTheToolBarsSaveSettingsPopup) {
  aCue[5].sCue = "Q5";
  gnLastCue = 6;
  gnCueEnd = 7;
  gaSaveSettings[0] = 5;
  gnSaveSettingsCount = 1;
  WMN_buildPopupMenu_SaveSettings();
  // The key part of the all-cues item, the last of the pop-up.
  auto keyOfAllCuesItem = [] {
    const std::string s = guiMenuLayout(WMN_mnuSaveSettings).back();
    const size_t nTab = s.find('\t');
    return s.rfind("65 ", 0) == 0 && nTab != std::string::npos ? s.substr(nTab + 1) : "(no item 65: " + s + ")";
  };
  ASSERT_EQ(keyOfAllCuesItem(), "Shift+F10");
  assignAndApply("FnSaveCueSettings", 'K', GUI_MOD_CTRL | GUI_MOD_SHIFT);
  EXPECT_EQ(keyOfAllCuesItem(), "Ctrl+Shift+K");
  gnSaveSettingsCount = 0;
}
