// The main window's menu bar and the pop-up menus of its tool bar, built
// offscreen: which menu holds which group, the Stop All item's key, the
// master-fader items that follow the fader, the rebuilds that leave a
// hidden menu bar hidden, and a bar built again during the show that shows
// the hotkey bank, the cues to go and the pause as they stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/MenuItems.h"
#include "mainwin/FileCommands.h"
#include "mainwin/CueGrid.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "mainwin/Shortcuts.h"
#include "mainwin/WindowEventHandler.h"
#include "common/DisplayTexts.h"
#include "playback/GoControl.h"
#include "playback/StopAll.h"
#include "startup/Lang.h"
#include "EmptyRecords.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "windows/Menus.h"

namespace {

using Layout = std::vector<std::string>;

constexpr int kEscape = 0x1B;

// The entries of the block opened by "[title" (a menu-bar title or a
// submenu), without its brackets; empty when there is none.
Layout blockOf(const Layout& l, const std::string& sTitle) {
  auto at = std::find(l.begin(), l.end(), "[" + sTitle);
  if (at == l.end()) return {};
  int nDepth = 0;
  for (auto it = at + 1; it != l.end(); ++it) {
    if (!it->empty() && (*it)[0] == '[') ++nDepth;
    if (*it == "]" && nDepth-- == 0) return Layout(at + 1, it);
  }
  return {};
}

// The top-level titles of a menu bar, in order.
Layout titlesOf(const Layout& l) {
  Layout aTitles;
  int nDepth = 0;
  for (const std::string& s : l) {
    if (!s.empty() && s[0] == '[') {
      if (nDepth == 0) aTitles.push_back(s.substr(1));
      ++nDepth;
    } else if (s == "]") {
      --nDepth;
    }
  }
  return aTitles;
}

class MenuBar : public ::testing::Test {
protected:
  void SetUp() override {
    gbEditorAndOptionsLocked = false;
    grProd = tyProd{};
    gnSaveSettingsCount = 0;
    savedRecent_ = gaRecentFiles;
    for (auto& s : gaRecentFiles) s.clear();
    gnRecentFileCount = 0;
    savedShortcuts_ = gaShortcutsMain;
    gaShortcutsMain.assign(1, tyShortcut{});
    gaShortcutsMain[0].nFunctionNo = JIX_WMNF_StopAll;
    gaShortcutsMain[0].nShortcut = kEscape;
    gaShortcutsMain[0].sShortcutStr = "Esc";
    jixCloseWindow(WMN);
    ASSERT_TRUE(guiOpenWindow(WMN, 0, 0, 400, 300, "main", GUI_WINDOW_INVISIBLE));
    setMasterFaderSliderValue(levelToSliderValue(grProd.fMasterLevel, 1.0f), true);
  }
  void TearDown() override {
    guiFreeMenu(WMN_mnuWindowMenu);
    guiFreeMenu(WMN_mnuSaveSettings);
    jixCloseWindow(WMN);
    gaRecentFiles = savedRecent_;
    gaShortcutsMain = savedShortcuts_;
  }

  // Q5 trimmed and the master fader moved: both are there to save.
  static void listQ5WithTheMasterFaderMoved() {
    aCue.ensureSize(8);
    aCue[5].sCue = "Q5";
    gnLastCue = 6;
    gaSaveSettings[0] = 5;
    gnSaveSettingsCount = 1;
    setMasterFaderSliderValue(masterFaderSliderValue() / 2, true);
  }

  decltype(gaRecentFiles) savedRecent_;
  decltype(gaShortcutsMain) savedShortcuts_;
};

TEST_F(MenuBar, HoldsItsFiveMenusWithTheirItemsAndGroups) {
  WMN_buildWindowMenu();
  ASSERT_TRUE(guiIsMenu(WMN_mnuWindowMenu));
  const Layout l = guiMenuLayout(WMN_mnuWindowMenu);
  EXPECT_EQ(titlesOf(l), (Layout{"Cue Control", "File", "Editing", "Help", "Meters"}));

  Layout cueControl = blockOf(l, "Cue Control");
  const Layout navigate = blockOf(cueControl, "Navigate");
  ASSERT_FALSE(navigate.empty());
  EXPECT_EQ(navigate.front(), "45 Go To Top") << "the navigate group";
  // The items around the navigate submenu.
  auto sub = std::find(cueControl.begin(), cueControl.end(), "[Navigate");
  ASSERT_NE(sub, cueControl.end());
  EXPECT_EQ(Layout(cueControl.begin(), sub), (Layout{"16 Go", "49 Pause All", "87 Stop All (Esc)"}));
  EXPECT_EQ(Layout(cueControl.end() - 2, cueControl.end()), (Layout{"86 Standby - Go", "88 Time Profile"}));

  const Layout file = blockOf(l, "File");
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file.front(), "13 New");
  EXPECT_EQ(blockOf(file, "Open JIX Cue File..."), (Layout{"14 Open JIX Cue File...", "-", "10 Favorite JIX Cue Files..."}))
      << "no recent files: no separator after the favourites";
  const Layout saveFile = blockOf(file, "Save File");
  ASSERT_GE(saveFile.size(), 2u);
  EXPECT_EQ(Layout(saveFile.begin(), saveFile.begin() + 2), (Layout{"60 Save", "61 Save As..."}));
  const Layout tail = {"-", "15 Print...", "-", "48 Options...", "-", "12 Exit"};
  ASSERT_GE(file.size(), tail.size());
  EXPECT_EQ(Layout(file.end() - tail.size(), file.end()), tail);

  const Layout editing = blockOf(l, "Editing");
  ASSERT_FALSE(editing.empty());
  EXPECT_EQ(editing.front(), "9 Editor");
  EXPECT_EQ(blockOf(editing, "Save\nSettings"),
            (Layout{"25 Reset Master Fader Setting", "26 Save Master Fader Setting"}))
      << "the submenu title as the table has it; with no saved cue settings only the master fader's items";

  EXPECT_EQ(blockOf(l, "Help").front(), "22 Help Contents");
  EXPECT_FALSE(blockOf(blockOf(l, "Meters"), "Peak Hold").empty());
}

TEST_F(MenuBar, StopAllShowsEmptyParenthesesWithoutAKey) {
  gaShortcutsMain.clear();
  WMN_buildWindowMenu();
  const Layout cueControl = blockOf(guiMenuLayout(WMN_mnuWindowMenu), "Cue Control");
  ASSERT_GE(cueControl.size(), 3u);
  EXPECT_EQ(cueControl[2], "87 Stop All ()");
}

TEST_F(MenuBar, MasterFaderItemsFollowTheFader) {
  WMN_buildPopupMenu_SaveSettings();
  ASSERT_TRUE(guiIsMenu(WMN_mnuSaveSettings));
  EXPECT_TRUE(guiMenuItemDisabled(WMN_mnuSaveSettings, WMN_mnuMastFaderReset)) << "at the saved level";
  EXPECT_TRUE(guiMenuItemDisabled(WMN_mnuSaveSettings, WMN_mnuMastFaderSave));
  setMasterFaderSliderValue(masterFaderSliderValue() / 2, true);
  WMN_buildPopupMenu_SaveSettings();
  EXPECT_FALSE(guiMenuItemDisabled(WMN_mnuSaveSettings, WMN_mnuMastFaderReset)) << "the fader was moved";
  EXPECT_FALSE(guiMenuItemDisabled(WMN_mnuSaveSettings, WMN_mnuMastFaderSave));
}

// While editing is locked the bar, built again as after any shortcut,
// offers no save of settings: the master fader can be reset, not saved.
TEST_F(MenuBar, ABarBuiltWhileEditingIsLockedOffersNoSaveOfSettings) {
  listQ5WithTheMasterFaderMoved();
  gbEditorAndOptionsLocked = true;
  WMN_buildWindowMenu();
  gbEditorAndOptionsLocked = false;
  const Layout l = guiMenuLayout(WMN_mnuWindowMenu);
  EXPECT_EQ(blockOf(blockOf(l, "Editing"), "Save\nSettings"),
            (Layout{"25 Reset Master Fader Setting", "26 Save Master Fader Setting"}));
  EXPECT_FALSE(guiMenuItemDisabled(WMN_mnuWindowMenu, WMN_mnuMastFaderReset));
  EXPECT_TRUE(guiMenuItemDisabled(WMN_mnuWindowMenu, WMN_mnuMastFaderSave));

  WMN_buildWindowMenu();  // unlocked again
  EXPECT_EQ(blockOf(blockOf(guiMenuLayout(WMN_mnuWindowMenu), "Editing"), "Save\nSettings").size(), 6u);
  EXPECT_FALSE(guiMenuItemDisabled(WMN_mnuWindowMenu, WMN_mnuMastFaderSave));
}

// A save-settings pop-up built before the lock went on offers, once the
// lock is in force, what one built under the lock would: no cue and no save
// of the master fader; when the lock comes off, its cues are back.
TEST_F(MenuBar, TheSaveSettingsPopupFollowsTheLockComingOnAndOff) {
  listQ5WithTheMasterFaderMoved();
  WMN_buildPopupMenu_SaveSettings();
  ASSERT_EQ(guiMenuLayout(WMN_mnuSaveSettings).size(), 6u);
  gbEditorAndOptionsLocked = true;
  setEditButtons();
  EXPECT_EQ(guiMenuLayout(WMN_mnuSaveSettings),
            (Layout{"25 Reset Master Fader Setting", "26 Save Master Fader Setting"}));
  EXPECT_FALSE(guiMenuItemDisabled(WMN_mnuSaveSettings, WMN_mnuMastFaderReset));
  EXPECT_TRUE(guiMenuItemDisabled(WMN_mnuSaveSettings, WMN_mnuMastFaderSave));
  EXPECT_EQ(gnSaveSettingsCount, 1) << "the trimmed cue stays listed";
  gbEditorAndOptionsLocked = false;
  setEditButtons();
  EXPECT_EQ(guiMenuLayout(WMN_mnuSaveSettings).size(), 6u);
  EXPECT_FALSE(guiMenuItemDisabled(WMN_mnuSaveSettings, WMN_mnuMastFaderSave));
  gnSaveSettingsCount = 0;
}

TEST_F(MenuBar, SavedCueSettingsAreListedWithTheAllCuesItem) {
  aCue.ensureSize(8);
  aCue[2].sCue = "Q2";
  aCue[5].sCue = "Q5";
  gnLastCue = 6;
  gaSaveSettings[0] = 5;
  gaSaveSettings[1] = 2;
  gnSaveSettingsCount = 2;
  gaShortcutsMain.push_back(tyShortcut{});
  gaShortcutsMain.back().nFunctionNo = JIX_WMNF_SaveCueSettings;
  gaShortcutsMain.back().nShortcut = 0x79 | JIX_SHORTCUT_SHIFT;
  gaShortcutsMain.back().sShortcutStr = "Shift+F10";
  WMN_buildPopupMenu_SaveSettings();
  EXPECT_EQ(guiMenuLayout(WMN_mnuSaveSettings),
            (Layout{"25 Reset Master Fader Setting", "26 Save Master Fader Setting", "-", "66 Save Settings Q5",
                    "67 Save Settings Q2", "-", "65 Save Level/Pan for all above Cues\tShift+F10"}))
      << "in the order first listed";
  setMasterFaderSliderValue(masterFaderSliderValue() / 2, true);
  WMN_buildPopupMenu_SaveSettings();
  EXPECT_EQ(guiMenuLayout(WMN_mnuSaveSettings).back(),
            "65 Save Level/Pan for all above Cues (but not Master Fader)\tShift+F10")
      << "the all-cues item leaves a moved master fader out";
  gnSaveSettingsCount = 0;
}

TEST_F(MenuBar, RebuildingTheSaveSettingsPopupKeepsTheBarAsItWas) {
  WMN_buildPopupMenu_SaveSettings();
  EXPECT_FALSE(guiIsMenu(WMN_mnuWindowMenu)) << "a hidden bar stays hidden";
  WMN_buildWindowMenu();
  setMasterFaderSliderValue(masterFaderSliderValue() / 2, true);
  WMN_buildPopupMenu_SaveSettings();
  ASSERT_TRUE(guiIsMenu(WMN_mnuWindowMenu)) << "a shown bar is built again";
  EXPECT_FALSE(guiMenuItemDisabled(WMN_mnuWindowMenu, WMN_mnuMastFaderSave)) << "with the same group";
}

TEST_F(MenuBar, OpenPopupsListTheRecentFilesOfTheirWindow) {
  WMN_buildPopupMenu_Open();
  EXPECT_EQ(guiMenuLayout(WMN_mnuOpen), (Layout{"14 Open JIX Cue File...", "-", "10 Favorite JIX Cue Files..."}));
  gaRecentFiles[1] = "show one.jix11";
  gnRecentFileCount = 1;
  WMN_buildPopupMenu_Open();
  EXPECT_EQ(guiMenuLayout(WMN_mnuOpen).back(), "50 &1 show one.jix11") << "built again, not added to";
  EXPECT_EQ(guiMenuLayout(WMN_mnuOpen).size(), 5u);
  WET_buildPopupMenu_Open();
  const Layout editorOpen = guiMenuLayout(WET_mnuOpen);
  ASSERT_FALSE(editorOpen.empty());
  EXPECT_EQ(editorOpen.front().substr(0, 4), "160 ");
  EXPECT_EQ(editorOpen.back(), "173 &1 show one.jix11");
  guiFreeMenu(WMN_mnuOpen);
  guiFreeMenu(WET_mnuOpen);
}

TEST_F(MenuBar, ToolBarPopupsHoldTheirGroups) {
  WMN_buildPopupMenu_Help();
  WMN_buildPopupMenu_Mtrs();
  WMN_buildPopupMenu_Navigate();
  WMN_buildPopupMenu_SaveFile();
  EXPECT_EQ(guiMenuLayout(WMN_mnuHelp).front(), "22 Help Contents");
  EXPECT_EQ(guiMenuLayout(WMN_mnuMtrs).front(), "[Meter Display");
  EXPECT_EQ(guiMenuLayout(WMN_mnuNavigate).front(), "45 Go To Top");
  EXPECT_TRUE(guiGetMenuItemState(WMN_mnuNavigate, 96)) << "bank 0 checked in the navigate pop-up";
  const Layout save = guiMenuLayout(WMN_mnuSaveFile);
  ASSERT_GE(save.size(), 2u);
  EXPECT_EQ(save[0], "60 Save");
  for (int m : {WMN_mnuHelp, WMN_mnuMtrs, WMN_mnuNavigate, WMN_mnuSaveFile}) guiFreeMenu(m);
}

// The checked hotkey banks of the bar and of the navigate pop-up, 96 being bank 0.
std::vector<int> checkedBanks(int nMenu) {
  std::vector<int> a;
  for (int nBank = 0; nBank <= 12; nBank++)
    if (guiGetMenuItemState(nMenu, 96 + nBank)) a.push_back(nBank);
  return a;
}

// A fader moved in a cue panel during the show builds the bar again (its
// Save Settings group): both menus go on showing the bank the keys fire.
TEST_F(MenuBar, ABarBuiltAgainShowsTheHotkeyBankInForce) {
  WMN_buildPopupMenu_Navigate();
  WMN_buildWindowMenu();
  EXPECT_EQ(checkedBanks(WMN_mnuWindowMenu), std::vector<int>{0}) << "a first build checks bank 0";
  WMN_mnuHBSelect_Click(3);
  ASSERT_EQ(grProd.nCurrHotkeyBank, 3);
  ASSERT_EQ(checkedBanks(WMN_mnuNavigate), std::vector<int>{3});
  WMN_buildPopupMenu_SaveSettings();
  EXPECT_EQ(checkedBanks(WMN_mnuWindowMenu), std::vector<int>{3}) << "the bar built again";
  EXPECT_EQ(checkedBanks(WMN_mnuNavigate), std::vector<int>{3}) << "the pop-up left as it was";
  WMN_buildPopupMenu_Navigate();
  EXPECT_EQ(checkedBanks(WMN_mnuNavigate), std::vector<int>{3}) << "the pop-up built again";
  WMN_mnuHBSelect_Click(3);
  EXPECT_EQ(grProd.nCurrHotkeyBank, 0) << "the checked bank chosen again: back to bank 0";
  EXPECT_EQ(checkedBanks(WMN_mnuWindowMenu), std::vector<int>{0});
  guiFreeMenu(WMN_mnuNavigate);
}

// The Go and Standby Go items name their cues; a bar built again during the
// show (a fader moved in a cue panel) names them still, and without a cue
// to go or standing by it shows the plain items.
TEST_F(MenuBar, ABarBuiltAgainNamesTheCueToGoAndTheCueStandingBy) {
  jixtest::emptyRecords(4);
  aCue[1].sCue = "Q5";
  aCue[2].sCue = "Q6";
  gnLastCue = 2;
  gnCueEnd = 3;
  const int nState = gnGoButtonState, nCueToGo = gnCueToGo;
  auto text = [](int nItem) { return guiGetMenuItemText(WMN_mnuWindowMenu, nItem); };
  WMN_buildWindowMenu();
  gnGoButtonState = 1;
  gnCueToGo = 1;
  setGoButton();
  setStandbyCue(2);
  WMN_setStandbyGo(true, LangWithParams("Menu", "mnuStandbyCueGo", aCue[2].sCue));
  ASSERT_EQ(text(WMN_mnuGo), "Go Q5");
  ASSERT_EQ(text(WMN_mnuStandbyGo), "Standby Q6 - Go!");
  WMN_buildPopupMenu_SaveSettings();
  EXPECT_EQ(text(WMN_mnuGo), "Go Q5") << "the bar built again";
  EXPECT_EQ(text(WMN_mnuStandbyGo), "Standby Q6 - Go!") << "the bar built again";
  gnGoButtonState = 0;
  setStandbyCue(-1);
  WMN_buildWindowMenu();
  EXPECT_EQ(text(WMN_mnuGo), "Go");
  EXPECT_EQ(text(WMN_mnuStandbyGo), "Standby - Go");
  gnGoButtonState = nState;
  gnCueToGo = nCueToGo;
  jixtest::emptyRecords(4);
}

// Pause All, once chosen, offers Resume All; a bar built again while
// everything stands paused (a fader moved meanwhile) offers it still.
TEST_F(MenuBar, ABarBuiltAgainWhileEverythingIsPausedOffersResumeAll) {
  jixtest::emptyRecords(2);
  WMN_buildWindowMenu();
  const std::string sPause = guiGetMenuItemText(WMN_mnuWindowMenu, WMN_mnuPauseAll);
  pauseAll();
  ASSERT_TRUE(gbGlobalPause);
  const std::string sResume = guiGetMenuItemText(WMN_mnuWindowMenu, WMN_mnuPauseAll);
  EXPECT_EQ(sPause, "Pause All");
  EXPECT_EQ(sResume, "Resume All") << "on one line, as the item's first text";
  WMN_buildPopupMenu_SaveSettings();
  EXPECT_EQ(guiGetMenuItemText(WMN_mnuWindowMenu, WMN_mnuPauseAll), sResume) << "the bar built again";
  resumeAll();
  ASSERT_FALSE(gbGlobalPause);
  EXPECT_EQ(guiGetMenuItemText(WMN_mnuWindowMenu, WMN_mnuPauseAll), sPause) << "everything resumed";
  WMN_buildWindowMenu();
  EXPECT_EQ(guiGetMenuItemText(WMN_mnuWindowMenu, WMN_mnuPauseAll), sPause) << "and the bar built again";
}

}  // namespace

// A menu takes an "&" as the mark of an access key: a cue label or a file
// name that holds one shows it as written, and only a recent file's number
// is an access key.
TEST_F(MenuBar, AnAmpersandInACueLabelOrAFileNameShowsAsWritten) {
  jixtest::emptyRecords(4);
  aCue[1].sCue = "Q&A";
  aCue[2].sCue = "R&D";
  gnLastCue = 2;
  gnCueEnd = 3;
  const int nState = gnGoButtonState, nCueToGo = gnCueToGo;
  gaRecentFiles[1] = "/shows/Sound & Light/show.jix11";
  gnRecentFileCount = 1;
  gaSaveSettings[0] = 1;
  gnSaveSettingsCount = 1;
  WMN_buildPopupMenu_Open();
  WMN_buildPopupMenu_SaveSettings();
  WMN_buildWindowMenu();
  gnGoButtonState = 1;
  gnCueToGo = 1;
  setGoButton();  // sets the Go item's text in the bar
  setStandbyCue(2);
  WMN_setStandbyGo(true, LangWithParams("Menu", "mnuStandbyCueGo", aCue[2].sCue));
  const struct {
    const char* sWhat;
    int nMenu, nItem;
    const char* sShown;
    char cAccessKey;
  } cases[] = {
      {"recent file", WMN_mnuOpen, WMN_mnuRecentFile_0, "1 /shows/Sound & Light/show.jix11", '1'},
      {"saved cue settings", WMN_mnuSaveSettings, WMN_mnuSaveSettingsCue_00, "Save Settings Q&A", 0},
      {"the bar's saved cue settings", WMN_mnuWindowMenu, WMN_mnuSaveSettingsCue_00, "Save Settings Q&A", 0},
      {"the bar's recent file", WMN_mnuWindowMenu, WMN_mnuRecentFile_0, "1 /shows/Sound & Light/show.jix11", '1'},
      {"Go, its text set", WMN_mnuWindowMenu, WMN_mnuGo, "Go Q&A", 0},
      {"Standby Go, its text set", WMN_mnuWindowMenu, WMN_mnuStandbyGo, "Standby R&D - Go!", 0},
  };
  auto check = [&](const char* sWhen) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.sWhat) + sWhen);
      EXPECT_EQ(guiMenuItemShownText(c.nMenu, c.nItem), c.sShown);
      EXPECT_EQ(guiMenuItemAccessKey(c.nMenu, c.nItem), c.cAccessKey);
    }
  };
  check("");
  WMN_buildWindowMenu();
  check(", the bar built again");
  gnGoButtonState = nState;
  gnCueToGo = nCueToGo;
  setStandbyCue(-1);
  gnSaveSettingsCount = 0;
  guiFreeMenu(WMN_mnuOpen);
  jixtest::emptyRecords(4);
}
