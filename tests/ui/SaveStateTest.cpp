// Menu item texts, the save rule and the save and meter menu groups.
#include "TempHome.h"
#include "common/MenuItems.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/SideDatabase.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "ui/SaveState.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr int MENU = 7001;

// Clears the globals that the save rule depends on. They outlive a test, so a mark left set would
// change the answer in the next one.
void clearMarks() {
  gbEditorAndOptionsLocked = false;
  gbRecoveredUnsaved = gbCuesImported = gbFilesRelocated = gbNeedsCurrFormatSave = false;
  gbGraphDataChanged = gbImageDataChanged = gbNewDevMapFile = false;
  gbCtrlSurfaceSettingsChanged = gbCtrlSurfaceEQChanged = false;
  grEditingOptions.bSaveAlwaysOn = false;
}

// Clears on entry and again on exit, so the marks are also dropped when a failed ASSERT leaves the
// test early.
struct tyMarksReset {
  tyMarksReset() { clearMarks(); }
  ~tyMarksReset() { clearMarks(); }
};

}  // namespace

TEST(MenuItems, TextsShortcutsAndRenaming) {
  ASSERT_TRUE(jixCreatePopupMenu(MENU));
  jixMenuItem(WMN_mnuSaveSettings, "mnuSaveSettings", "Ctrl+S", 1, 0);
  jixMenuItem(101, "mnuSave", "*E", 1, 0);
  // A key without a language text still makes an item, and its text shows that the key was not
  // found.
  jixMenuItem(102, "noSuchKey", "", 1, 0);
  EXPECT_EQ(jixCueTypeMenuItem("F", 103, "Add audio", "F5", 0, 0), 1);
  // A literal text (a description, a file name) that holds a line break
  // reads on one line, as a language text does.
  jixMenuItemFast(104, "Copied from\nTwo lines", "Alt+X", 0);
  EXPECT_EQ(guiGetMenuItemText(MENU, WMN_mnuSaveSettings), "Save Settings\tCtrl+S");
  EXPECT_EQ(guiGetMenuItemText(MENU, 101), "Save") << "no table entry: no tab";
  EXPECT_EQ(guiGetMenuItemText(MENU, 102), "##### String not found! #####");
  EXPECT_EQ(guiGetMenuItemText(MENU, 103), "Add audio\tF5");
  EXPECT_EQ(guiGetMenuItemText(MENU, 104), "Copied from Two lines\tAlt+X");
  jixSetMenuItemText(MENU, 101, "Keep");
  // An empty text leaves the item as it was, and a menu number that does not exist leaves this
  // menu alone.
  jixSetMenuItemText(MENU, 102, "");
  jixSetMenuItemText(MENU + 1, 101, "Nowhere");
  EXPECT_EQ(guiGetMenuItemText(MENU, 101), "Keep");
  EXPECT_EQ(guiGetMenuItemText(MENU, 102), "##### String not found! #####");
  guiFreeMenu(MENU);
}

TEST(SaveState, RuleFollowsTheMarksInOrder) {
  tyMarksReset reset;
  // The rest of the test needs this: an unsaved change left by an earlier test would enable Save
  // without any mark.
  ASSERT_FALSE(changedSinceLastSave());
  EXPECT_EQ(checkSaveToBeEnabled(), 0);
  gbNewDevMapFile = true;
  EXPECT_EQ(checkSaveToBeEnabled(), 0) << "a new device map alone does not enable Save";
  grEditingOptions.bSaveAlwaysOn = true;
  EXPECT_EQ(checkSaveToBeEnabled(), 3);
  // Takes the marks one at a time, with save-always-on still set. Each alone must give 2, so a
  // mark comes before the 3 of save-always-on, and the lock comes before both.
  for (bool* mark : {&gbRecoveredUnsaved, &gbCuesImported, &gbFilesRelocated, &gbNeedsCurrFormatSave,
                     &gbGraphDataChanged, &gbImageDataChanged, &gbCtrlSurfaceSettingsChanged, &gbCtrlSurfaceEQChanged}) {
    *mark = true;
    EXPECT_EQ(checkSaveToBeEnabled(), 2);
    gbEditorAndOptionsLocked = true;
    EXPECT_EQ(checkSaveToBeEnabled(), 0) << "locked editing wins";
    gbEditorAndOptionsLocked = false;
    *mark = false;
  }
}

TEST(SaveState, SaveGroupDisablesSaveDropsRecoveryAndOffersReason) {
  tyMarksReset reset;
  jixtest::TempHome home;
  gsRecoveryFile = home.path() + "/recovery.jixr";
  // Creates the menu anew under the same number each time, so a reason item from an earlier build
  // cannot be mistaken for a new one.
  auto build = [] {
    jixCreatePopupMenu(MENU);
    WMN_buildMenuGroup_SaveFile(MENU);
  };
  jixtest::writeFile(gsRecoveryFile, "x");
  grEditingOptions.bSaveAlwaysOn = true;
  build();
  EXPECT_TRUE(gbSaveEnabled);
  EXPECT_FALSE(guiMenuItemDisabled(MENU, WMN_mnuSave));
  EXPECT_FALSE(guiHasMenuItem(MENU, WMN_mnuSaveReason)) << "state 3 gives no reason item";
  EXPECT_TRUE(std::filesystem::exists(gsRecoveryFile)) << "the recovery file is kept";

  // Save not allowed: a recovery file this run did not write (another
  // run's, not offered at this start) stays; this run's goes.
  grEditingOptions.bSaveAlwaysOn = false;
  // Set by hand to stand for a file from another run. The build below disables Save but must not
  // delete it.
  gbRecoveryFileOurs = false;
  build();
  EXPECT_FALSE(gbSaveEnabled);
  EXPECT_TRUE(guiMenuItemDisabled(MENU, WMN_mnuSave));
  EXPECT_TRUE(guiHasMenuItem(MENU, WMN_mnuSaveAs));
  EXPECT_TRUE(std::filesystem::exists(gsRecoveryFile)) << "not this run's";
  // From here the file counts as this run's own, so the next build with Save disabled deletes it.
  takeUpRecoveryFile();
  build();
  EXPECT_FALSE(std::filesystem::exists(gsRecoveryFile));

  // An import mark gives state 2, which enables Save and adds the reason item that state 3 went
  // without.
  gbCuesImported = true;
  build();
  EXPECT_TRUE(gbSaveEnabled);
  EXPECT_TRUE(guiHasMenuItem(MENU, WMN_mnuSaveReason));
  EXPECT_EQ(guiGetMenuItemText(MENU, WMN_mnuSave), "Save");
  guiFreeMenu(MENU);
  // The path is a global and would otherwise still point into this test's temporary home.
  gsRecoveryFile.clear();
}

TEST(SaveState, MeterGroupHoldsItsItems) {
  jixCreatePopupMenu(MENU);
  // Takes no menu number: the items go to the menu created last, so the menu has to be created
  // just before.
  WMN_buildMenuGroup_Mtrs();
  EXPECT_EQ(guiGetMenuItemText(MENU, WMN_mnuMtrsVULevels), "VU(Levels)");
  EXPECT_EQ(guiGetMenuItemText(MENU, WMN_mnuVUWide), "Wide");
  EXPECT_EQ(guiGetMenuItemText(MENU, WMN_mnuMtrsPeakHold), "Hold");
  EXPECT_EQ(guiGetMenuItemText(MENU, WMN_mnuMtrsPeakReset), "Reset Peak Hold");
  EXPECT_EQ(guiGetMenuItemText(MENU, WMN_mnuMtrsFaders), "Show Faders Window");
  guiFreeMenu(MENU);
}
