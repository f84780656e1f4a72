// The shortcut tables: every default key reaches its function through the
// main window's keys, keys worked out from others (banks, favourite files,
// the exclusive-cue override, hotkeys), a changed key kept in the
// preferences, menus showing the keys in force, and the carrying out of the
// functions with the held-key rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/MenuItems.h"
#include "BoxLog.h"
#include "TempHome.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/Hotkeys.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/PrefsFile.h"
#include "mainwin/Shortcuts.h"
#include "mainwin/ToolBar.h"
#include "mainwin/WindowEventHandler.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/HotkeyTable.h"
#include "playback/SamQueue.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/SideDatabase.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"
#include "ui/SaveState.h"
#include "ui/PreWindows.h"

namespace {

constexpr int WMN_WINDOW = 36;
constexpr int kKeyGadget = 7311;
constexpr int kMenu = 7312;
constexpr int SHIFT = JIX_SHORTCUT_SHIFT, CTRL = JIX_SHORTCUT_CTRL;

class Shortcuts : public ::testing::Test {
protected:
  void SetUp() override {
    initHotkeyKeyTable();
    initShortcutTables();
    samInit();
    grGeneralOptions.bCtrlOverridesExclCue = false;
    for (auto& s : gaFavFiles) s.clear();
    for (auto& bank : gaHotkey)
      for (auto& h : bank) h.nCuePtr = -1;
    grProd.nCurrHotkeyBank = 0;
    gbInitialising = false;
    gnHeldShortcutFunction = gnHeldShortcutVKey = 0;
    // A production just opened holds nothing to save: the changes and the new
    // device map an earlier test's production left would put a save question
    // before a favourite file's load.
    gbRecoveredUnsaved = gbFilesRelocated = gbNeedsCurrFormatSave = gbCuesImported = false;
    gbGraphDataChanged = gbImageDataChanged = gbNewDevMapFile = false;
    clearCtrlSurfaceSaveMarks();
    clearUndoItems();
    setLatestUndoGroupIdAtSave();
    ASSERT_TRUE(guiOpenWindow(WMN_WINDOW, 0, 0, 300, 80, "main", GUI_WINDOW_INVISIBLE));
    ASSERT_TRUE(guiCreateString(kKeyGadget, 5, 5, 100, 22, "", 0));
  }
  void TearDown() override {
    guiCloseWindow(WMN_WINDOW);
    gbInitialising = true;
    samInit();
  }

  // The menu id that pressing the key in the main window reports, 0 for none.
  static int functionOfKey(int nCode) {
    tyGuiEvent ev;
    while (guiWaitEvent(0, ev) != GUI_EVENT_NONE) {
    }
    const int nVKey = nCode & ~JIX_SHORTCUT_MODIFIERS, nModifiers = nCode & JIX_SHORTCUT_MODIFIERS;
    guiInjectKey(kKeyGadget, nVKey, true, nModifiers);
    guiInjectKey(kKeyGadget, nVKey, false, nModifiers);
    int nFunction = 0;
    while (guiWaitEvent(0, ev) != GUI_EVENT_NONE)
      if (ev.kind == GUI_EVENT_MENU && ev.window == WMN_WINDOW && nFunction == 0) nFunction = ev.menu;
    return nFunction;
  }
  static int functionOfKey(const std::string& sKey) { return functionOfKey(textToShortcut(sKey)); }

  static std::vector<tySamRequest> pendingOf(int nRequest) {
    std::vector<tySamRequest> out;
    for (const auto& r : samPendingRequests())
      if (r.nRequest == nRequest && !r.bDone) out.push_back(r);
    return out;
  }
};

TEST_F(Shortcuts, EveryDefaultKeyOfTheMainWindowReachesItsFunction) {
  const struct {
    const char* sKey;
    int nFunction;
  } cases[] = {
      {"Ctrl+N", WMN_mnuFileNew},    {"Ctrl+O", WMN_mnuFileOpen},      {"Ctrl+Shift+A", 329},
      {"Ctrl+S", WMN_mnuSaveFile},   {"Ctrl+W", 61},                   {"Ctrl+P", 15},
      {"Ctrl+T", 48},                {"Space", JIX_WMNF_Go},           {"Ctrl+U", JIX_WMNF_PauseResumeAll},
      {"Esc", JIX_WMNF_StopAll},     {"Up", 321},                      {"Down", 322},
      {"Page Up", 323},              {"Page Down", 324},               {"Home", 325},
      {"End", 326},                  {"Ctrl+F", JIX_WMNF_FindCue},     {"Ctrl+Shift+F1", JIX_WMNF_HB_01},
      {"Ctrl+E", WMN_mnuEditor},     {"Shift+F10", 320},               {"Subtract", JIX_WMNF_MastFdrDown},
      {"Add", JIX_WMNF_MastFdrUp},   {"Multiply", JIX_WMNF_MastFdrReset}, {"Shift+Subtract", JIX_WMNF_MastFdrMute},
      {"Shift+F11", 316},            {"Shift+F12", 317},               {"Ctrl+F11", 318},
      {"Ctrl+F12", 319},             {"Ctrl+Left", JIX_WMNF_PrevImage}, {"Ctrl+Right", JIX_WMNF_NextImage},
      // The banks after bank 1 on the keys that follow its key; bank 0 has none.
      {"Ctrl+Shift+F2", JIX_WMNF_HB_02}, {"Ctrl+Shift+F12", JIX_WMNF_HB_12},
      // No function, and the override key only when asked for.
      {"F1", 0},                     {"Ctrl+Space", 0},                {"Ctrl+G", 0},
  };
  WMN_setKeyboardShortcuts(WMN_WINDOW);
  for (const auto& c : cases) EXPECT_EQ(functionOfKey(c.sKey), c.nFunction) << c.sKey;
  // Every entry but the override has a default key, found in the table too.
  for (int i = 0; i < 31; ++i) {
    const tyShortcut& s = gaShortcutsMain[i];
    if (s.sFunction == "FnGoConfirm") continue;
    EXPECT_NE(s.nShortcut, 0) << s.sFunction;
    EXPECT_EQ(s.sShortcutStr, shortcutToText(s.nShortcut)) << s.sFunction;
    EXPECT_EQ(getIndexForShortcutFunction(s.nFunctionNo), i) << s.sFunction;
  }
  EXPECT_EQ(getIndexForShortcutFunction(JIX_WMNF_HB_02), -1);
}

TEST_F(Shortcuts, EditorDefaultsAreHeldForTheEditor) {
  const struct {
    int nFunction;
    const char* sKey;
  } cases[] = {
      {416, "F4"},    {417, "F5"},     {418, "F6"},    {419, "Shift+F11"}, {413, "Ctrl+Z"},
      {414, "Ctrl+Y"}, {146, "Ctrl+1"}, {163, "Ctrl+3"}, {111, "Alt+F"},  {127, "Alt+Shift+F"},
      {109, "Alt+V"},  {125, "Alt+Shift+V"}, {118, "Alt+N"}, {183, "Ctrl+R"}, {148, "Ctrl+E"},
      {999, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(getEditorShortcutText(c.nFunction), c.sKey) << c.nFunction;
  // The editor's Ctrl+E is its own: the main window's Ctrl+E opens the editor.
  EXPECT_EQ(getMainShortcutText(WMN_mnuEditor), "Ctrl+E");
  EXPECT_EQ(getMainShortcutText(148), "");
}

// Each key of the editor runs one function: no two of its functions share a
// default key, so the menus that show the keys (the Cues menu's add items,
// the File and Production menus) never name one key twice.
TEST_F(Shortcuts, NoTwoEditorFunctionsShareADefaultKey) {
  std::map<std::string, std::string> first;
  for (const tyShortcut& s : gaShortcutsEditor) {
    if (s.sDefaultShortcutStr.empty()) continue;
    const auto [it, bNew] = first.emplace(s.sDefaultShortcutStr, s.sFunction);
    EXPECT_TRUE(bNew) << s.sDefaultShortcutStr << " is the key of " << it->second << " and " << s.sFunction;
  }
  EXPECT_EQ(getEditorShortcutText(WET_mnuAddQE), "Alt+E") << "memo: its type letter";
  EXPECT_EQ(getEditorShortcutText(WET_mnuAddSE), "Alt+Shift+E");
  EXPECT_EQ(getEditorShortcutText(WET_mnuAddQM), "Alt+M") << "control send";
  EXPECT_EQ(getEditorShortcutText(WET_mnuOptions), "Ctrl+T");
  EXPECT_EQ(getEditorShortcutText(172), "Ctrl+H") << "the production timer";
}

TEST_F(Shortcuts, HotkeysAndFavouriteFilesAnswerToTheirKeys) {
  gaHotkey[0][0].nCuePtr = 3;    // A
  gaHotkey[0][26].nCuePtr = 4;   // 1
  gaHotkey[0][35].nCuePtr = 5;   // 0
  gaHotkey[0][40].nCuePtr = 6;   // F5
  gaHotkey[2][1].nCuePtr = 7;    // B, but in bank 2
  gaFavFiles[1] = "/shows/one.jix11";
  gaFavFiles[3] = "/shows/three.jix11";
  populateFavFileShortcuts();
  loadCurrHotkeys();
  WMN_setKeyboardShortcuts(WMN_WINDOW);
  const struct {
    int nCode;
    int nFunction;
  } cases[] = {
      {'A', JIX_WMNF_HK_A},       {'1', JIX_WMNF_HK_A + 26}, {97, JIX_WMNF_HK_A + 26},
      {'0', JIX_WMNF_HK_A + 35},  {96, JIX_WMNF_HK_A + 35},  {116, JIX_WMNF_HK_A + 40},
      {'B', 0},                   {'2', 0},
      {CTRL | SHIFT | 'A', JIX_WMNF_FavFile1}, {CTRL | SHIFT | 'C', JIX_WMNF_FavFile1 + 2},
      {CTRL | SHIFT | 'B', 0},  // favourite 2 has no file
  };
  for (const auto& c : cases) EXPECT_EQ(functionOfKey(c.nCode), c.nFunction) << shortcutToText(c.nCode);

  grProd.nCurrHotkeyBank = 2;
  loadCurrHotkeys();
  WMN_setKeyboardShortcuts(WMN_WINDOW);
  EXPECT_EQ(functionOfKey('B'), JIX_WMNF_HK_A + 1);
}

// Keys given to a window while a bank above 0 is current (a memo window, or
// the keys renewed after a bank 0 cue was added) are those of every hotkey in
// force: bank 0's keys that the bank leaves alone answer as well.
TEST_F(Shortcuts, TheKeysOfABankInForceIncludeBankZerosOthers) {
  gaHotkey[0][0].nCuePtr = 3;  // A, covered by bank 3's
  gaHotkey[0][1].nCuePtr = 4;  // B, bank 0's alone
  gaHotkey[3][0].nCuePtr = 5;  // A
  gaHotkey[5][2].nCuePtr = 6;  // C, but in bank 5
  grProd.nCurrHotkeyBank = 3;
  loadCurrHotkeys();
  WMN_setKeyboardShortcuts(WMN_WINDOW);
  EXPECT_EQ(functionOfKey('A'), JIX_WMNF_HK_A);
  EXPECT_EQ(functionOfKey('B'), JIX_WMNF_HK_A + 1) << "bank 0's key in force beside bank 3";
  EXPECT_EQ(functionOfKey('C'), 0) << "another bank's key";
}

TEST_F(Shortcuts, FavouriteFilesFollowTheKeyOfTheFirst) {
  const struct {
    const char* sFirst;
    std::string sExpected;  // the favourites' keys, "-" for none
  } cases[] = {
      {"Ctrl+Shift+A", "Ctrl+Shift+A Ctrl+Shift+B Ctrl+Shift+C Ctrl+Shift+D Ctrl+Shift+E Ctrl+Shift+F "
                       "Ctrl+Shift+G Ctrl+Shift+H Ctrl+Shift+I Ctrl+Shift+J Ctrl+Shift+K Ctrl+Shift+L "
                       "Ctrl+Shift+M Ctrl+Shift+N Ctrl+Shift+O Ctrl+Shift+P Ctrl+Shift+Q Ctrl+Shift+R "
                       "Ctrl+Shift+S Ctrl+Shift+T"},
      {"Ctrl+Y", "Ctrl+Y Ctrl+Z Ctrl+1 Ctrl+2 Ctrl+3 Ctrl+4 Ctrl+5 Ctrl+6 Ctrl+7 Ctrl+8 Ctrl+9 Ctrl+0 "
                 "- - - - - - - -"},
      {"Alt+0", "Alt+0 - - - - - - - - - - - - - - - - - - -"},
      {"F1", "- - - - - - - - - - - - - - - - - - - -"},
      {"", "- - - - - - - - - - - - - - - - - - - -"},
  };
  for (const auto& c : cases) {
    gaShortcutsMain[2].sShortcutStr = c.sFirst;
    gaShortcutsMain[2].nShortcut = textToShortcut(c.sFirst);
    populateFavFileShortcuts();
    std::string sKeys;
    for (int nCode : gaFavFileShortcut) sKeys += (sKeys.empty() ? "" : " ") + (nCode ? shortcutToText(nCode) : "-");
    EXPECT_EQ(sKeys, c.sExpected) << c.sFirst;
  }
}

TEST_F(Shortcuts, OverrideKeyIsCtrlWithTheGoKeyWhenAskedFor) {
  const struct {
    bool bOption;
    const char* sGo;
    const char* sOverride;
  } cases[] = {
      {true, "Space", "Ctrl+Space"},
      {true, "Shift+F5", "Ctrl+Shift+F5"},
      {true, "Ctrl+G", ""},
      {true, "", ""},
      {false, "Space", ""},
  };
  for (const auto& c : cases) {
    grGeneralOptions.bCtrlOverridesExclCue = c.bOption;
    gaShortcutsMain[7].sShortcutStr = c.sGo;
    gaShortcutsMain[7].nShortcut = textToShortcut(c.sGo);
    WMN_setKeyboardShortcuts(WMN_WINDOW);
    const tyShortcut& s = gaShortcutsMain[31];
    EXPECT_EQ(s.sShortcutStr, c.sOverride) << c.sGo;
    EXPECT_EQ(s.nShortcut, textToShortcut(c.sOverride)) << c.sGo;
    EXPECT_EQ(s.nShortcutVK, shortcutToVKey(s.nShortcut)) << c.sGo;
    if (*c.sOverride) {
      EXPECT_EQ(functionOfKey(c.sOverride), JIX_WMNF_ExclCueOverride) << c.sGo;
    }
  }
  // A key given up is taken off the window.
  EXPECT_EQ(functionOfKey("Ctrl+Space"), 0);
  // A Go key holding Ctrl under its other name has no override key: the key
  // stays Go's, which an exclusive cue playing refuses.
  grGeneralOptions.bCtrlOverridesExclCue = true;
  gaShortcutsMain[7].sShortcutStr = "Cmd+Space";
  gaShortcutsMain[7].nShortcut = textToShortcut("Cmd+Space");
  WMN_setKeyboardShortcuts(WMN_WINDOW);
  EXPECT_EQ(gaShortcutsMain[31].nShortcut, 0);
  EXPECT_EQ(functionOfKey("Ctrl+Space"), JIX_WMNF_Go);
}

TEST_F(Shortcuts, ChangedKeysAreKeptInThePreferencesAndReadBack) {
  // A settings folder of this test's own, whatever folder an earlier test set.
  jixtest::TempHome home;
  const std::string sSavedAppData = gsAppDataPath;
  gsAppDataPath = home.config() + "/Orvane/";
  std::filesystem::create_directories(gsAppDataPath);
  const std::string sPath = prefsFilePath();
  std::filesystem::remove(sPath);
  // As the options window leaves them: the key text in force changed.
  gaShortcutsMain[7].sShortcutStr = "Ctrl+G";
  gaShortcutsMain[2].sShortcutStr = "Ctrl+Y";
  gaShortcutsMain[10].sShortcutStr = "";
  gaShortcutsEditor[15].sShortcutStr = "Alt+Shift+Z";
  savePreferences();
  const std::string sFile = jixtest::readFile(sPath);
  EXPECT_NE(sFile.find("Ctrl+G"), std::string::npos);
  EXPECT_EQ(sFile.find("FnNew"), std::string::npos) << "a key at its default is not written";

  initShortcutTables();
  ASSERT_EQ(gaShortcutsMain[7].sShortcutStr, "Space");
  loadPrefsPart2();
  const tyShortcut& go = gaShortcutsMain[7];
  EXPECT_EQ(go.sShortcutStr, "Ctrl+G");
  EXPECT_EQ(go.nShortcut, CTRL | 'G');
  EXPECT_EQ(go.nShortcutVK, 'G');
  EXPECT_EQ(go.sDefaultShortcutStr, "Space");
  EXPECT_EQ(gaShortcutsMain[2].sShortcutStr, "Ctrl+Y");
  EXPECT_EQ(gaFavFileShortcut[1], CTRL | 'Z');
  EXPECT_EQ(gaShortcutsMain[10].nShortcut, 0);
  EXPECT_EQ(getEditorShortcutText(413), "Alt+Shift+Z");
  EXPECT_EQ(getMainShortcutText(JIX_WMNF_PauseResumeAll), "Ctrl+U") << "an unwritten key keeps its default";

  WMN_setKeyboardShortcuts(WMN_WINDOW);
  EXPECT_EQ(functionOfKey("Ctrl+G"), JIX_WMNF_Go);
  EXPECT_EQ(functionOfKey("Space"), 0);
  EXPECT_EQ(functionOfKey("Esc"), 0);
  std::filesystem::remove(sPath);
  gsAppDataPath = sSavedAppData;
}

TEST_F(Shortcuts, MenusShowTheKeyInForceOfTheirFunction) {
  ASSERT_EQ(jixCreatePopupMenu(kMenu), 1);
  jixMenuItem(WMN_mnuFileNew, "New", "*M", 0);
  jixMenuItem(WET_mnuCut, "Cut", "*E", 0);
  jixMenuItem(WMN_mnuGo, "Go", "*M", 0);  // a menu item with no shortcut function
  EXPECT_EQ(guiGetMenuItemText(kMenu, WMN_mnuFileNew), "New\tCtrl+N");
  EXPECT_EQ(guiGetMenuItemText(kMenu, WET_mnuCut), "Cut\tCtrl+1");
  EXPECT_EQ(guiGetMenuItemText(kMenu, WMN_mnuGo), "Go");

  gaShortcutsMain[0].sShortcutStr = "Ctrl+Shift+N";
  gaShortcutsEditor[10].sShortcutStr = "";
  ASSERT_EQ(jixCreatePopupMenu(kMenu), 1);
  jixMenuItem(WMN_mnuFileNew, "New", "*M", 0);
  jixMenuItem(WET_mnuCut, "Cut", "*E", 0);
  EXPECT_EQ(guiGetMenuItemText(kMenu, WMN_mnuFileNew), "New\tCtrl+Shift+N");
  EXPECT_EQ(guiGetMenuItemText(kMenu, WET_mnuCut), "Cut");
  guiFreeMenu(kMenu);
}

TEST_F(Shortcuts, StopAllButtonShowsItsKey) {
  WMN_setKeyboardShortcuts(WMN_WINDOW);
  EXPECT_EQ(getToolBarBtnCaption(3), "Stop All\n(Esc)");
  gaShortcutsMain[10].sShortcutStr = "Shift+Esc";
  WMN_setKeyboardShortcuts(WMN_WINDOW);
  EXPECT_EQ(getToolBarBtnCaption(3), "Stop All\n(Shift+Esc)");
}

TEST_F(Shortcuts, MasterFaderKeysRepeatWhileHeldAndOnlyWhenTheFaderIsShown) {
  grProd.nMVIncrements = 10;
  setMasterFaderSliderValue(10000, true);
  auto& mode = gaOperModeOptions[gnOperMode == 1 ? 1 : 0];
  mode.bShowMasterFader = true;
  gqLastChangeTime = 0;
  WMN_processShortcut(JIX_WMNF_MastFdrDown);
  WMN_processShortcut(JIX_WMNF_MastFdrDown);  // auto-repeat
  WMN_processShortcut(JIX_WMNF_MastFdrDown);
  EXPECT_EQ(masterFaderSliderValue(), 7000);
  EXPECT_GT(gqLastChangeTime.load(), 0) << "a fader change is a run-time change";
  EXPECT_EQ(gnHeldShortcutFunction, JIX_WMNF_MastFdrDown);
  EXPECT_EQ(gnHeldShortcutVKey, 109);

  WMN_processShortcut(JIX_WMNF_MastFdrReset);
  EXPECT_EQ(masterFaderSliderValue(), 10000);
  setMasterFaderSliderValue(5000, true);
  WMN_processShortcut(JIX_WMNF_MastFdrReset);  // its auto-repeat does nothing
  EXPECT_EQ(masterFaderSliderValue(), 5000);

  mode.bShowMasterFader = false;
  for (int n : {JIX_WMNF_MastFdrUp, JIX_WMNF_MastFdrDown, JIX_WMNF_MastFdrMute}) WMN_processShortcut(n);
  EXPECT_EQ(masterFaderSliderValue(), 5000);
}

TEST_F(Shortcuts, BankKeysActOncePerPressAndASilentHeldKeyCountsAsReleased) {
  samInit();
  WMN_processShortcut(JIX_WMNF_HB_01);
  WMN_processShortcut(JIX_WMNF_HB_12);
  auto banks = pendingOf(JIX_SAM_SET_HOTKEY_BANK);
  ASSERT_EQ(banks.size(), 2u);
  EXPECT_EQ(banks[0].nParam1, 1);
  EXPECT_EQ(banks[1].nParam1, 12);
  EXPECT_EQ(gnHeldShortcutVKey, 0) << "banks after 1 have no entry of their own";

  samInit();
  WMN_processShortcut(JIX_WMNF_HB_12);  // auto-repeat of the held key
  EXPECT_TRUE(pendingOf(JIX_SAM_SET_HOTKEY_BANK).empty());
  gqLastShortcutTime -= 2001;             // no key-up seen for over two seconds
  WMN_processShortcut(JIX_WMNF_HB_12);
  ASSERT_EQ(pendingOf(JIX_SAM_SET_HOTKEY_BANK).size(), 1u);

  samInit();
  gbInitialising = true;                  // shortcuts before start-up is over are dropped
  gqLastShortcutTime -= 5000;
  WMN_processShortcut(JIX_WMNF_HB_00);
  EXPECT_TRUE(pendingOf(JIX_SAM_SET_HOTKEY_BANK).empty());
  EXPECT_EQ(gnHeldShortcutFunction, JIX_WMNF_HB_12);
}

// A key whose release reaches no window of ours that passes it on (it went
// to another window, or to a box shown while the key was down) is still seen
// to be up by the next turn of the main loop: the next press of its key is
// a press of its own, while a key held down still only repeats.
TEST_F(Shortcuts, AHeldKeyReleasedInAnotherWindowIsAPressOfItsOwnNextTime) {
  constexpr int kOtherWindow = 15, kOtherGadget = 7313, kVkF1 = 0x70, kMods = GUI_MOD_CTRL | GUI_MOD_SHIFT;
  ASSERT_TRUE(guiOpenWindow(kOtherWindow, 320, 0, 200, 80, "other", GUI_WINDOW_INVISIBLE));
  struct Closer {
    ~Closer() { guiCloseWindow(kOtherWindow); }
  } closer;
  ASSERT_TRUE(guiCreateString(kOtherGadget, 5, 5, 100, 22, "", 0));
  // A turn of the main loop after the events went elsewhere.
  auto turnWithoutEvents = [] {
    tyGuiEvent ev;
    while (guiWaitEvent(0, ev) != GUI_EVENT_NONE) {
    }
    handleOneWindowEvent(0);
  };
  guiInjectKey(kKeyGadget, kVkF1, true, kMods);
  samInit();
  WMN_processShortcut(JIX_WMNF_HB_01);
  ASSERT_EQ(gnHeldShortcutVKey, kVkF1);
  samInit();
  turnWithoutEvents();
  EXPECT_EQ(gnHeldShortcutFunction, JIX_WMNF_HB_01) << "the key is still down";

  guiInjectKey(kOtherGadget, kVkF1, false, kMods);
  turnWithoutEvents();
  EXPECT_EQ(gnHeldShortcutFunction, 0);
  EXPECT_EQ(gnHeldShortcutVKey, 0);
  samInit();
  guiInjectKey(kKeyGadget, kVkF1, true, kMods);
  WMN_processShortcut(JIX_WMNF_HB_01);
  EXPECT_EQ(pendingOf(JIX_SAM_SET_HOTKEY_BANK).size(), 1u) << "the next press is carried out";
  guiInjectKey(kKeyGadget, kVkF1, false, kMods);
  samInit();
}

TEST_F(Shortcuts, FavouriteFileKeyOpensAFileThatExists) {
  const std::filesystem::path dir = jixtest::makeTempDir("jix-shortcuts");
  ASSERT_FALSE(dir.empty());
  const std::string sFile = (dir / "show.jix11").string();
  std::ofstream(sFile) << "<x/>";
  gaFavFiles[3] = sFile;
  gaFavFiles[4] = (dir / "gone.jix11").string();
  const std::string sBefore = gsCueFile;

  samInit();
  WMN_processShortcut(JIX_WMNF_FavFile1 + 3);  // no file there
  WMN_processShortcut(JIX_WMNF_FavFile1 + 1);  // no path
  EXPECT_EQ(gsCueFile, sBefore);
  EXPECT_TRUE(pendingOf(JIX_SAM_LOAD_JIX_CUE_FILE).empty());

  WMN_processShortcut(JIX_WMNF_FavFile1 + 2);
  EXPECT_EQ(gsCueFile, sFile);
  EXPECT_EQ(std::filesystem::path(gsCueFolder).lexically_normal(), (dir / "").lexically_normal());
  const auto loads = pendingOf(JIX_SAM_LOAD_JIX_CUE_FILE);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].nParam1, 1);

  // With unsaved changes the program asks, and a Cancel of its question
  // keeps the production.
  samInit();
  gsCueFile = sBefore;
  loadENUS();
  gbCuesImported = true;
  {
    const jixtest::BoxLog boxes;
    guiQueueRequesterAnswer(std::to_string(IDCANCEL));
    WMN_processKeyboardReleased();  // a new press, not the key held
    WMN_processShortcut(JIX_WMNF_FavFile1 + 2);
    EXPECT_FALSE(guiHasQueuedAnswer()) << "the question was asked";
    EXPECT_EQ(boxes.text(),
              "JIX 11\tCues have been imported from another cue file.\n\nDo you want to save your changes?\n");
  }
  gbCuesImported = false;
  EXPECT_EQ(gsCueFile, sBefore);
  EXPECT_TRUE(pendingOf(JIX_SAM_LOAD_JIX_CUE_FILE).empty());
  std::filesystem::remove_all(dir);
}

TEST_F(Shortcuts, HeldKeyIsTheOneOfTheLastFunction) {
  const struct {
    int nFunction;
    int nVKey;
  } cases[] = {
      {JIX_WMNF_Go, 32},
      {JIX_WMNF_StopAll, 27},
      {JIX_WMNF_HB_01, 112},
      {JIX_WMNF_HK_A, 0},
      {JIX_WMNF_FavFile1 + 5, 0},
      {JIX_WMNF_PrevImage, 37},
  };
  for (const auto& c : cases) {
    WMN_processShortcut(c.nFunction);
    EXPECT_EQ(gnHeldShortcutFunction, c.nFunction);
    EXPECT_EQ(gnHeldShortcutVKey, c.nVKey) << c.nFunction;
  }
}

}  // namespace
