// The recent-files list: its order rules, what it stores in the preferences,
// the open menu that shows it; and the favourite slots as they are stored.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BoxLog.h"
#include "GuiEnv.h"
#include "TempHome.h"
#include "common/MenuItems.h"
#include "mainwin/PrefsFile.h"
#include "mainwin/fmMain.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "windows/Menus.h"

namespace fs = std::filesystem;

namespace {

using List = std::vector<std::string>;

class RecentFiles : public ::testing::Test {
protected:
  jixtest::TempHome home;
  jixtest::BoxLog boxes;
  // The settings folder of the tests before, given back: this home goes with the test.
  const std::string sSavedAppData = gsAppDataPath;

  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    gsAppDataPath = home.config() + "/Orvane/";
    fs::create_directories(gsAppDataPath);
    LoadLanguage("ENUS", 0);
    gsPrefsGroup.clear();
    gbRecoveryInUse = false;
    gsRecoveryFile.clear();
    gsCueFile.clear();
    setList({});
    for (auto& s : gaFavFiles) s.clear();
  }
  void TearDown() override {
    iniClose();
    gbPrefsOpen = false;
    guiFreeMenu(WMN_mnuOpen);
    gsAppDataPath = sSavedAppData;
  }

  static void setList(const List& a) {
    for (auto& s : gaRecentFiles) s.clear();
    gnRecentFileCount = static_cast<int>(a.size());
    for (size_t i = 0; i < a.size(); ++i) gaRecentFiles[i + 1] = a[i];
  }
  static List list() {
    List a;
    for (int n = 1; n <= gnRecentFileCount; ++n) a.push_back(gaRecentFiles[n]);
    return a;
  }
  // The group's keys File1 to File9 as stored ("" for a key not there).
  List stored(const std::string& sGroup, const std::vector<std::string>& aKeys) {
    List a;
    EXPECT_TRUE(iniOpen(prefsFilePath()));
    iniSelectGroup(sGroup);
    for (const auto& k : aKeys) a.push_back(iniReadString(k, ""));
    iniClose();
    return a;
  }
  static std::vector<std::string> recentKeys() {
    std::vector<std::string> a;
    for (int n = 1; n <= 9; ++n) a.push_back("File" + std::to_string(n));
    return a;
  }
  static List nine() { return {"/p/1.jix11", "/p/2.jix11", "/p/3.jix11", "/p/4.jix11", "/p/5.jix11",
                               "/p/6.jix11", "/p/7.jix11", "/p/8.jix11", "/p/9.jix11"}; }
};

struct tyRFLCase {
  const char* sWhat;
  List aBefore;
  std::string sLoaded;
  List aAfter;
};

TEST_F(RecentFiles, UpdateRFLPutsTheFileFirstWithoutDuplicatesAndKeepsAtMostNine) {
  const List n9 = nine();
  List n9New = {"/p/new.jix11"};
  n9New.insert(n9New.end(), n9.begin(), n9.end() - 1);
  List n9Fifth = {"/p/5.jix11", "/p/1.jix11", "/p/2.jix11", "/p/3.jix11", "/p/4.jix11",
                  "/p/6.jix11", "/p/7.jix11", "/p/8.jix11", "/p/9.jix11"};
  const tyRFLCase kCases[] = {
      {"into an empty list", {}, "/p/a.jix11", {"/p/a.jix11"}},
      {"third moves to the top, others keep their order",
       {"/p/a.jix11", "/p/b.jix11", "/p/c.jix11"}, "/p/c.jix11", {"/p/c.jix11", "/p/a.jix11", "/p/b.jix11"}},
      {"the one at the top stays alone there", {"/p/a.jix11", "/p/b.jix11"}, "/p/a.jix11",
       {"/p/a.jix11", "/p/b.jix11"}},
      {"a tenth file drops the oldest", n9, "/p/new.jix11", n9New},
      {"reloading the fifth of nine keeps all nine", n9, "/p/5.jix11", n9Fifth},
      {"another letter case is another file", {"/p/Show.jix11"}, "/p/show.jix11",
       {"/p/show.jix11", "/p/Show.jix11"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sWhat);
    setList(c.aBefore);
    updateRFL(c.sLoaded);
    EXPECT_EQ(list(), c.aAfter);
    List aKeys = c.aAfter;
    aKeys.resize(9);
    EXPECT_EQ(stored("RecentFiles", recentKeys()), aKeys);
  }
}

// A production opened under a name without a production ending (a copy
// given on the command line as "show.xml", say) is not listed: the list is
// read back at the next start only up to its first such name, so with it on
// top every file of the list would be gone then.
TEST_F(RecentFiles, ANameWithoutAProductionEndingIsNotListedAndTheListSurvivesTheNextStart) {
  const std::string sSavedDocuments = gsMyDocumentsPath;
  gsMyDocumentsPath = home.documents() + "/";  // no sample production there
  const List kBefore = {"/p/a.jix11", "/p/b.jixq"};
  const struct {
    const char* sLoaded;
    List aAfter;
  } kCases[] = {
      {"/p/show.xml", kBefore},
      {"/p/show.jix11.bak", kBefore},
      {"/p/OLD.JIX", {"/p/OLD.JIX", "/p/a.jix11", "/p/b.jixq"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sLoaded);
    setList(kBefore);
    updateRFL("/p/b.jixq");
    updateRFL("/p/a.jix11");
    updateRFL(c.sLoaded);
    EXPECT_EQ(list(), c.aAfter);
    setList({});
    loadPrefsPart2();  // as the next start reads the list
    EXPECT_EQ(list(), c.aAfter);
  }
  gsMyDocumentsPath = sSavedDocuments;
}

// A hand-edited list that breaks off at a name of no production is read up
// to there; the next production opened stores the list as read, with no
// key left over from beyond the break, and the letter case of a name
// makes another entry.
TEST_F(RecentFiles, AHandEditedListIsStoredAgainAsItWasRead) {
  const std::string sSavedDocuments = gsMyDocumentsPath;
  gsMyDocumentsPath = home.documents() + "/";  // no sample production there
  jixtest::writeFile(prefsFilePath(), "[RecentFiles]\nFile1=/p/a.jix11\nFile2=/p/notes.txt\nFile3=/p/c.jix11\n");
  loadPrefsPart2();
  ASSERT_EQ(list(), (List{"/p/a.jix11"}));
  updateRFL("/p/A.jix11");
  EXPECT_EQ(list(), (List{"/p/A.jix11", "/p/a.jix11"}));
  EXPECT_EQ(stored("RecentFiles", recentKeys()), (List{"/p/A.jix11", "/p/a.jix11", "", "", "", "", "", "", ""}));
  setList({});
  loadPrefsPart2();
  EXPECT_EQ(list(), (List{"/p/A.jix11", "/p/a.jix11"}));
  gsMyDocumentsPath = sSavedDocuments;
}

TEST_F(RecentFiles, AnEmptyNameMeansTheCurrentProduction) {
  setList({"/p/a.jix11"});
  gsCueFile = "/p/current.jix11";
  updateRFL("");
  EXPECT_EQ(list(), (List{"/p/current.jix11", "/p/a.jix11"}));
}

TEST_F(RecentFiles, DeletingLeavesNoKeyAboveTheCount) {
  setList({"/p/a.jix11", "/p/b.jix11", "/p/c.jix11", "/p/d.jix11"});
  updateRFL("/p/a.jix11");  // stores four keys
  deleteFromRFL("/p/b.jix11");
  deleteFromRFL("/p/d.jix11");
  EXPECT_EQ(list(), (List{"/p/a.jix11", "/p/c.jix11"}));
  updateRFL("/p/e.jix11");
  EXPECT_EQ(list(), (List{"/p/e.jix11", "/p/a.jix11", "/p/c.jix11"}));
  EXPECT_EQ(stored("RecentFiles", recentKeys()),
            (List{"/p/e.jix11", "/p/a.jix11", "/p/c.jix11", "", "", "", "", "", ""}));
  // The slots above the count are empty, so no menu can show a removed file.
  for (int n = gnRecentFileCount + 1; n <= JIX_MAX_RECENT_FILE; ++n) EXPECT_EQ(gaRecentFiles[n], "") << n;
}

TEST_F(RecentFiles, AProductionFromTheRecoveryFileChangesNothing) {
  setList({"/p/a.jix11"});
  gsRecoveryFile = home.path() + "/jix11.recovery";
  gsCueFile = gsRecoveryFile;
  updateRFL("");
  updateRFL("/p/saved.jix11");
  EXPECT_EQ(list(), (List{"/p/a.jix11"}));
  EXPECT_FALSE(fs::exists(prefsFilePath()));
}

TEST_F(RecentFiles, FavouriteSlotsKeepTheirNumbersAndEmptyOnesHaveNoKey) {
  const tyPrefsWriteState st = beginPrefsWrite();  // a key the writer must remove
  selectPrefsGroup("FavoriteFiles");
  writePrefText("File02", "/p/old.jix11");
  endPrefsWrite(st);
  gaFavFiles[1] = "/p/first.jix11";
  gaFavFiles[2] = "   ";
  gaFavFiles[3] = "/p/third.jix11";
  gaFavFiles[20] = "/p/last.jix11";
  savePreferencesForFavFiles();
  EXPECT_EQ(stored("FavoriteFiles", {"File01", "File02", "File03", "File04", "File20"}),
            (List{"/p/first.jix11", "", "/p/third.jix11", "", "/p/last.jix11"}));
  const std::string sText = jixtest::readFile(prefsFilePath());
  EXPECT_EQ(sText.find("File02"), std::string::npos) << sText;
}

TEST_F(RecentFiles, TheOpenMenuListsTheEntriesAfterItsFixedItems) {
  setList({});
  setMenuRFL();
  const std::vector<std::string> aEmpty = {std::to_string(WMN_mnuFileOpen) + " Open JIX Cue File...", "-",
                                           std::to_string(WMN_mnuFavFiles) + " Favorite JIX Cue Files..."};
  std::vector<std::string> aLayout = guiMenuLayout(WMN_mnuOpen);
  ASSERT_EQ(aLayout.size(), aEmpty.size());
  for (size_t i = 0; i < aEmpty.size(); ++i) EXPECT_EQ(aLayout[i].rfind(aEmpty[i], 0), 0u) << aLayout[i];

  setList({"/p/a.jix11", "/p/b.jix11"});
  setMenuRFL();
  aLayout = guiMenuLayout(WMN_mnuOpen);
  ASSERT_EQ(aLayout.size(), aEmpty.size() + 3);
  EXPECT_EQ(aLayout[3], "-");
  EXPECT_EQ(aLayout[4], std::to_string(WMN_mnuRecentFile_0) + " &1 /p/a.jix11");
  EXPECT_EQ(aLayout[5], std::to_string(WMN_mnuRecentFile_0 + 1) + " &2 /p/b.jix11");
  // Once start-up has wired it, the production file code keeps the list through its seam.
  keepRecentFiles();
  ASSERT_TRUE(static_cast<bool>(gfnUpdateRFL));
  gfnUpdateRFL("/p/c.jix11");
  EXPECT_EQ(list(), (List{"/p/c.jix11", "/p/a.jix11", "/p/b.jix11"}));
  gfnUpdateRFL = nullptr;
}

// Choosing a recent file that has gone removes it from the list, and every
// menu that lists the files follows, the menu bar's file menu too: its items
// go by place in the list, so a stale one would open the file that moved up.
TEST_F(RecentFiles, AFileRemovedFromTheListLeavesNoMenuListingIt) {
  jixCloseWindow(WMN);
  ASSERT_TRUE(guiOpenWindow(WMN, 0, 0, 400, 300, "main", GUI_WINDOW_INVISIBLE));
  setList({"/p/a.jix11", "/p/b.jix11", "/p/c.jix11"});
  WMN_buildWindowMenu();
  ASSERT_TRUE(guiIsMenu(WMN_mnuWindowMenu));
  deleteFromRFL("/p/b.jix11");
  setMenuRFL();
  const List aWanted = {std::to_string(WMN_mnuRecentFile_0) + " &1 /p/a.jix11",
                        std::to_string(WMN_mnuRecentFile_0 + 1) + " &2 /p/c.jix11"};
  for (const int nMenu : {WMN_mnuOpen, WMN_mnuWindowMenu}) {
    List aShown;
    for (const std::string& s : guiMenuLayout(nMenu)) {
      const int nItem = std::atoi(s.c_str());
      if (nItem >= WMN_mnuRecentFile_0 && nItem <= WMN_mnuRecentFile_9) aShown.push_back(s);
    }
    EXPECT_EQ(aShown, aWanted) << "menu " << nMenu;
  }
  guiFreeMenu(WMN_mnuWindowMenu);
  jixCloseWindow(WMN);
}

}  // namespace
