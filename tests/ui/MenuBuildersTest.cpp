// The shared menu builders: item numbers, order, texts and shortcut texts.
#include "common/MenuItems.h"
#include "platform/gui/Gui.h"
#include "mainwin/Shortcuts.h"
#include "startup/CommonText.h"
#include "startup/Prefs.h"
#include "ui/IconSets.h"
#include "ui/MenuBuilders.h"
#include "ui/PreWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Layout = std::vector<std::string>;
constexpr int MENU = 7101;

// The shortcut tables for the test: the editor's cut and CSV import, the main window's open.
std::string testShortcut(int nWindowNo, int nItemNo) {
  // Only three items have a shortcut, and each is tied to one window number. An item that shows
  // its shortcut in the wrong window, or a builder that asks with the wrong window, therefore
  // changes the expected text.
  if (nWindowNo == 11 && nItemNo == WET_mnuCut) return "Ctrl+X";
  if (nWindowNo == 11 && nItemNo == WET_mnuImportCSV) return "Ctrl+I";
  if (nWindowNo == 36 && nItemNo == WMN_mnuFileOpen) return "Ctrl+O";
  return "";
}

// The menus depend on two pieces of global state, the shortcut lookup and the recent files. Both
// are replaced before each test and put back after it, so the user's own settings cannot alter the
// expected layouts.
struct tyMenuFixture : ::testing::Test {
  void SetUp() override {
    loadCommonText();
    gpfnCurrentShortcutText = testShortcut;
    saved = gaRecentFiles;
    for (auto& s : gaRecentFiles) s.clear();
  }
  void TearDown() override {
    gpfnCurrentShortcutText = currentShortcutText;
    gaRecentFiles = saved;
  }
  decltype(gaRecentFiles) saved;
};

Layout popupOf(void (*build)()) {
  jixCreatePopupMenu(MENU);
  // The builder is given no menu number: it adds to the menu created just before. Nothing may
  // create another menu between these two calls.
  build();
  Layout l = guiMenuLayout(MENU);
  guiFreeMenu(MENU);
  return l;
}

// The entries of a submenu, without its brackets.
Layout subMenuOf(const Layout& l, const std::string& title) {
  // In a layout a submenu opens with "[" and its title and closes with a lone "]"; a separator is
  // "-". A missing title gives an empty list, so the caller's size check fails.
  auto at = std::find(l.begin(), l.end(), "[" + title);
  if (at == l.end()) return {};
  // The search stops at the first "]", so this works only for submenus that hold no submenu
  // themselves.
  auto end = std::find(at, l.end(), "]");
  return Layout(at + 1, end);
}

}  // namespace

TEST_F(tyMenuFixture, NavigateGroupListsEveryBankAndChecksBankZero) {
  ASSERT_TRUE(jixCreatePopupMenu(WMN_mnuNavigate));
  WMN_buildMenuGroup_Navigate(WMN_mnuNavigate, 0);
  const Layout l = guiMenuLayout(WMN_mnuNavigate);
  const Layout head = {"45 Go To Top", "40 Go Back", "44 Go To Next", "41 Go To End", "-", "42 Find...", "-",
                       "[Select Hotkey Bank"};
  // The next line steps head.size() entries into the layout. Without this check a shorter menu
  // would make it read past the end.
  ASSERT_GE(l.size(), head.size());
  EXPECT_EQ(Layout(l.begin(), l.begin() + head.size()), head);
  const Layout banks = subMenuOf(l, "Select Hotkey Bank");
  // Bank n has item number 96 + n, so banks 0 to 12 take 96 to 108. This is a count of 13, not 12.
  ASSERT_EQ(banks.size(), 13u) << "banks 0 to 12";
  EXPECT_EQ(banks.front(), "96 Hotkey Bank 0 (Common)");
  EXPECT_EQ(banks[1], "97 Hotkey Bank 1");
  EXPECT_EQ(banks.back(), "108 Hotkey Bank 12");
  EXPECT_EQ(l.back(), "]");
  EXPECT_TRUE(guiGetMenuItemState(WMN_mnuNavigate, 96));
  EXPECT_FALSE(guiGetMenuItemState(WMN_mnuNavigate, 97));
  guiFreeMenu(WMN_mnuNavigate);
}

TEST_F(tyMenuFixture, HelpAndRotateGroups) {
  EXPECT_EQ(popupOf(WMN_buildMenuGroup_Help),
            (Layout{"22 Help Contents", "-", "7 Current Information...", "8 Create Diagnostic File",
                    "21 Clear 'Don't tell me this again' indicators", "-", "20 Check for Updates...",
                    "23 Online Forums", "-", "18 About..."}));
  EXPECT_EQ(popupOf(WQA_buildMenuGroup_Rotate),
            (Layout{"242 Rotate Left 90º", "243 Rotate Right 90º", "241 Rotate 180º", "-", "239 Flip Horizontal",
                    "240 Flip Vertical", "-", "244 Reset to Image Default"}));
}

TEST_F(tyMenuFixture, OpenGroupNumbersRecentFilesByTheirPlaceInTheList) {
  // The same three entries have different item numbers in each window, and only window 36 has a
  // shortcut for opening a file.
  struct {
    int nWindowNo;
    Layout expected;
  } cases[] = {
      {36, {"14 Open JIX Cue File...\tCtrl+O", "-", "10 Favorite JIX Cue Files..."}},
      {11, {"160 Open JIX Cue File...", "-", "149 Favorite JIX Cue Files..."}},
  };
  for (const auto& c : cases) {
    jixCreatePopupMenu(MENU);
    buildMenuGroup_Open(c.nWindowNo);
    EXPECT_EQ(guiMenuLayout(MENU), c.expected) << "no recent files: no separator";
    guiFreeMenu(MENU);
  }
  // Places in the list count from 1. Place 2 is left empty on purpose to show that gaps are
  // skipped without renumbering: window 36 gives place n the number 49 + n, so places 1 and 3
  // become 50 and 52 and keep their access keys &1 and &3.
  gaRecentFiles[1] = "show.jix";
  gaRecentFiles[3] = "/stage/panto.jix";
  jixCreatePopupMenu(MENU);
  buildMenuGroup_Open(36);
  EXPECT_EQ(guiMenuLayout(MENU), (Layout{"14 Open JIX Cue File...\tCtrl+O", "-", "10 Favorite JIX Cue Files...", "-",
                                         "50 &1 show.jix", "52 &3 /stage/panto.jix"}));
  guiFreeMenu(MENU);
  for (int n = 1; n <= JIX_MAX_RECENT_FILE; ++n) gaRecentFiles[n] = "f" + std::to_string(n);
  jixCreatePopupMenu(MENU);
  buildMenuGroup_Open(11);
  const Layout l = guiMenuLayout(MENU);
  // The four entries ahead of the files are open, separator, favorites and the separator that
  // appears only with recent files. In window 11 place n has number 172 + n, so the list runs from
  // 173 to 181.
  ASSERT_EQ(l.size(), 4u + JIX_MAX_RECENT_FILE);
  EXPECT_EQ(l[4], "173 &1 f1");
  EXPECT_EQ(l.back(), "181 &9 f9");
  guiFreeMenu(MENU);
}

TEST_F(tyMenuFixture, EditorMenusHoldTheirItemsInOrder) {
  catchEditorCueListImages();
  // One recent file is enough to make the open submenu show its second separator and a numbered
  // entry.
  gaRecentFiles[1] = "a.jix";
  WET_buildEditorMenus();

  EXPECT_EQ(guiMenuLayout(WET_mnuOtherActions),
            (Layout{"158 New", "[Open JIX Cue File...", "160 Open JIX Cue File...", "-", "149 Favorite JIX Cue Files...",
                    "-", "173 &1 a.jix", "]", "-", "184 Save As...", "-", "167 Print", "-", "161 Options..."}));
  EXPECT_EQ(guiMenuLayout(WET_mnuProdMenu),
            (Layout{"171 Production Properties", "-", "143 Collect Production Files...", "-",
                    "156 Import Devices from another Cue File...", "-", "172 Production Timer Actions..."}));

  const Layout cues = guiMenuLayout(WET_mnuCuesMenu);
  // The sum follows the menu's blocks: 16 cue types, a separator, 4 entries, a separator and 3
  // entries. Index 23 is thus the middle one of the last block.
  ASSERT_EQ(cues.size(), 16u + 1 + 4 + 1 + 3);
  EXPECT_EQ(cues[0], "111 Add Audio File Cue");
  EXPECT_EQ(cues[15], "114 Add Enable/Disable Cues Cue");
  EXPECT_EQ(cues[16], "-");
  EXPECT_EQ(cues[17], "183 Renumber Cues...");
  EXPECT_EQ(cues[23], "154 Import Cues from a CSV File...\tCtrl+I") << "the cues menu shows its shortcut";

  const Layout subs = guiMenuLayout(WET_mnuSubsMenu);
  // One fewer than the 16 cue types, because a note exists as a cue but not as a sub-cue.
  ASSERT_EQ(subs.size(), 15u);
  EXPECT_EQ(std::count_if(subs.begin(), subs.end(), [](const std::string& s) { return s.find("Note") != s.npos; }),
            0)
      << "no note sub-cue";
  EXPECT_EQ(subs.front(), "127 Add Audio File Sub-Cue");
  EXPECT_EQ(subs.back(), "130 Add Enable/Disable Cues Sub-Cue");

  const Layout list = guiMenuLayout(WET_mnuCueListPopupMenu);
  const Layout head = {"146 Cut\tCtrl+X", "141 Copy", "163 Paste", "147 Delete", "-",
                       "142 Copy Properties from another Cue or Sub-Cue...", "-",
                       "156 Import Devices from another Cue File...", "-", "[Add Cue"};
  // Only the start is compared entry by entry; the submenus further down are picked out by title
  // below.
  ASSERT_GE(list.size(), head.size());
  EXPECT_EQ(Layout(list.begin(), list.begin() + head.size()), head);
  const Layout addCue = subMenuOf(list, "Add Cue");
  ASSERT_EQ(addCue.size(), 16u);
  EXPECT_EQ(addCue[7], "118 Add Note Cue") << "note before memo in the context menu";
  EXPECT_EQ(addCue[8], "110 Add Memo Cue");
  EXPECT_EQ(subMenuOf(list, "Import/Export"),
            (Layout{"155 Import Cues from another Cue File...", "154 Import Cues from a CSV File...",
                    "148 Export Cues..."}))
      << "the CSV import has no shortcut here";
  EXPECT_EQ(subMenuOf(list, "Add Sub-Cue").size(), 15u);

  const Layout favs = guiMenuLayout(WET_mnuFavsMenu);
  // One information line, a separator, 15 cue types, a separator and 14 sub-cue types. The second
  // separator is therefore at 1 + 1 + 15 = 17.
  ASSERT_EQ(favs.size(), 1u + 1 + 15 + 1 + 14);
  EXPECT_EQ(favs[0], "219 Select up to 6 items for your Favorites");
  // The first entry is only a hint to the user, so it is disabled and cannot be chosen.
  EXPECT_TRUE(guiMenuItemDisabled(WET_mnuFavsMenu, WET_mnuFavsInfo));
  EXPECT_EQ(favs[2], "190 Add Audio File Cue");
  EXPECT_EQ(favs[17], "-");
  EXPECT_EQ(favs.back(), "217 Add MTC Sub-Cue");

  // A rebuild yields complete fresh menus, not doubled ones.
  WET_buildEditorMenus();
  EXPECT_EQ(guiMenuLayout(WET_mnuFavsMenu), favs);
  // The editor's menus have fixed numbers, so they are freed here instead of being left for later
  // tests to find.
  for (int m : {WET_mnuOtherActions, WET_mnuProdMenu, WET_mnuCuesMenu, WET_mnuSubsMenu, WET_mnuCueListPopupMenu,
                WET_mnuFavsMenu})
    guiFreeMenu(m);
}

TEST_F(tyMenuFixture, PrintWindowMenuBar) {
  // The builder needs print window 41. Without it the call returns and creates nothing, so it may
  // be called before the window is open.
  WPR_buildWindowMenu();
  EXPECT_FALSE(guiIsMenu(WPR_mnuWindowMenu)) << "no print window, no menu";
  ASSERT_TRUE(guiOpenWindow(41, 0, 0, 300, 200, "print", GUI_WINDOW_INVISIBLE));
  WPR_buildWindowMenu();
  // The item numbers do not follow the order on screen: Cue is 224, Page 231 and Description 225.
  // A column can therefore not be worked out from its position in the menu. The two layout
  // commands after the separator come from the same range of numbers as the columns.
  EXPECT_EQ(guiMenuLayout(WPR_mnuWindowMenu),
            (Layout{"[File", "236 Print...", "-", "235 Close", "]", "[Columns", "224 Cue", "231 Page",
                    "225 Description", "223 Cue Type", "221 Activation", "228 File", "227 Length", "233 Device",
                    "234 When Required", "230 MIDI Cue #", "229 File Type", "-", "232 Revert to Starting Layout",
                    "226 Default Layout", "]"}));
  guiCloseWindow(41);
}
