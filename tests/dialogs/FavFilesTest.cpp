// The favourite files window offscreen, driven by clicks: inserting the
// current production moves the filled slots down, Remove and Clear keep the
// slot numbers, OK stores the slots in the
// preferences (keys only for filled slots) and start-up reads them back,
// keeping only production files; closing with unapplied edits asks, Escape
// does not; Open queues the load of the selected file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "BoxLog.h"
#include "EmptyRecords.h"
#include "GuiEnv.h"
#include "TempHome.h"
#include "dialogs/fmFavFiles.h"
#include "mainwin/ShowWindows.h"
#include "model/CueCommon.h"
#include "model/UndoRedo.h"
#include "mainwin/PrefsFile.h"
#include "platform/sys/Sys.h"
#include "playback/SamQueue.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Monitors.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"

namespace fs = std::filesystem;

namespace {

using List = std::vector<std::string>;

class FavFiles : public ::testing::Test {
protected:
  jixtest::TempHome home;
  jixtest::BoxLog boxes;
  const std::string sSavedAppData = gsAppDataPath;

  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    gsAppDataPath = home.config() + "/prefs/";
    fs::create_directories(gsAppDataPath);
    LoadLanguage("ENUS", 0);
    setUpGENFonts();
    gsPrefsGroup.clear();
    for (auto& s : gaFavFiles) s.clear();
    for (const char* n : {"one.jix11", "two.jix11", "three.jix11", "current.jix11"}) {
      const std::string p = home.path() + "/" + n;
      std::ofstream(p) << "<Production/>";
      files_.push_back(p);
    }
    gsCueFile = files_[3];
    gsCueFolder = home.path() + "/";
    samInit();
  }
  void TearDown() override {
    if (guiIsWindow(WFF)) jixCloseWindow(WFF);
    iniClose();
    gbPrefsOpen = false;
    gsAppDataPath = sSavedAppData;
    gsCueFile.clear();
  }
  static void open() {
    WFF_setupFavFilesForm(-1, 1);
    WFF_Form_Show(-1, 1, 0);
  }
  static void pump() {
    tyGuiEvent ev;
    for (int i = 0; i < 50 && guiWaitEvent(0, ev) != GUI_EVENT_NONE; ++i) WFF_EventHandler(ev);
  }
  static void select(int nRow) {
    guiSetGadgetState(gWFF.grdFavFiles, nRow);
    pump();
  }
  static void click(int nGadget) {
    guiInjectClick(nGadget, 5, 5);
    pump();
  }
  static List shown() {
    List a;
    for (int i = 0; i < 5; ++i) a.push_back(guiGetGadgetItemText(gWFF.grdFavFiles, i, 1));
    return a;
  }
  List slots(int n) const {
    List a;
    for (int i = 1; i <= n; ++i) a.push_back(gaFavFiles[static_cast<size_t>(i)]);
    return a;
  }
  List files_;
};

TEST_F(FavFiles, EditedSlotsAreStoredAndReadBack) {
  gaFavFiles[1] = files_[0];
  gaFavFiles[2] = files_[1];
  open();
  ASSERT_TRUE(guiIsWindow(WFF));
  EXPECT_EQ(guiGetWindowTitle(WFF), "Favorite JIX Cue Files");
  EXPECT_EQ(guiCountGadgetItems(gWFF.grdFavFiles), 20);
  EXPECT_EQ(guiGetGadgetItemText(gWFF.grdFavFiles, 6, 0), "7");

  // Insert Current File on the filled first slot: the old slots move down.
  select(0);
  click(gWFF.btnAddCurrent);
  EXPECT_EQ(shown(), (List{"current.jix11", "one.jix11", "two.jix11", "", ""}));
  EXPECT_TRUE(getEnabled(gWFF.btnOpen)) << "the selected file exists";
  EXPECT_EQ(guiGetGadgetText(gWFF.lblFileInfo), files_[3]);
  // Into an empty slot: only that slot changes.
  select(4);
  click(gWFF.btnAddCurrent);
  EXPECT_EQ(shown(), (List{"current.jix11", "one.jix11", "two.jix11", "", "current.jix11"}));
  // Clear keeps the numbers, Remove moves the following slots up.
  select(1);
  click(gWFF.btnClearEntry);
  EXPECT_EQ(shown(), (List{"current.jix11", "", "two.jix11", "", "current.jix11"}));
  select(3);
  EXPECT_FALSE(getEnabled(gWFF.btnRemoveEntry)) << "an empty slot cannot be removed";
  select(2);
  click(gWFF.btnRemoveEntry);
  EXPECT_EQ(shown(), (List{"current.jix11", "", "", "current.jix11", ""}));
  EXPECT_EQ(slots(2), (List{files_[0], files_[1]})) << "nothing applied before OK";
  EXPECT_TRUE(getEnabled(gWFF.cmdApply));
  EXPECT_TRUE(guiSaveWindowPNG(WFF, jixtest::artefactDir() + "/favourite-files.png"));

  click(gWFF.cmdOK);
  EXPECT_FALSE(guiIsWindow(WFF));
  EXPECT_EQ(boxes.take(), "") << "OK asks nothing";
  const List aApplied = {files_[3], "", "", files_[3], ""};
  EXPECT_EQ(slots(5), aApplied);
  const std::string sPrefs = jixtest::readFile(prefsFilePath());
  EXPECT_NE(sPrefs.find("File04"), std::string::npos) << sPrefs;
  EXPECT_EQ(sPrefs.find("File03"), std::string::npos) << "an empty slot has no key: " << sPrefs;

  // Start-up reads them back, keeping production files only.
  {
    const tyPrefsWriteState st = beginPrefsWrite();
    selectPrefsGroup("FavoriteFiles");
    writePrefText("File07", "/shows/LOUD.JIX11");
    writePrefText("File08", "/media/sound.wav");
    endPrefsWrite(st);
  }
  for (auto& s : gaFavFiles) s.clear();
  loadPrefsFavFiles();
  EXPECT_EQ(slots(8), (List{files_[3], "", "", files_[3], "", "", "/shows/LOUD.JIX11", ""}));
}

TEST_F(FavFiles, UnappliedEditsAreAskedAboutOnCloseButNotOnEscape) {
  gaFavFiles[1] = files_[0];
  open();
  select(0);
  click(gWFF.btnClearEntry);
  guiInjectCloseRequest(WFF);
  pump();
  EXPECT_NE(boxes.take().find("Do you want to save the changes to the Favorite Files?"), std::string::npos);
  EXPECT_FALSE(guiIsWindow(WFF));
  EXPECT_EQ(gaFavFiles[1], "") << "the unattended box's default, Yes, applied the edit";

  gaFavFiles[1] = files_[0];
  open();
  select(0);
  click(gWFF.btnClearEntry);
  tyGuiEvent esc;
  esc.kind = GUI_EVENT_MENU;
  esc.window = WFF;
  esc.menu = 2;
  WFF_EventHandler(esc);
  EXPECT_FALSE(guiIsWindow(WFF));
  EXPECT_EQ(boxes.take(), "") << "Escape asks nothing";
  EXPECT_EQ(gaFavFiles[1], files_[0]) << "and drops the edit";
}

TEST_F(FavFiles, OpenQueuesTheLoadOfTheSelectedFileAndAMissingOneCannotBeOpened) {
  gaFavFiles[1] = files_[1];
  gaFavFiles[2] = home.path() + "/gone.jix11";
  gsCueFile.clear();
  open();
  select(1);
  EXPECT_FALSE(getEnabled(gWFF.btnOpen)) << "the file is gone";
  EXPECT_EQ(guiGetGadgetText(gWFF.lblFileInfo), "File not found: " + home.path() + "/gone.jix11");
  select(0);
  ASSERT_TRUE(getEnabled(gWFF.btnOpen));
  click(gWFF.btnOpen);
  EXPECT_FALSE(guiIsWindow(WFF));
  EXPECT_EQ(gsCueFile, files_[1]);
  int nLoads = 0;
  for (const tySamRequest& r : gaSamRequest)
    if (r.nRequest == JIX_SAM_LOAD_JIX_CUE_FILE && !r.bDone && r.nParam1 == 1) ++nLoads;
  EXPECT_EQ(nLoads, 1) << "one load of the current production queued";
  samInit();
}

// Open with a change to save whose question is cancelled keeps the window
// and leaves the show's memo on show; a file opened takes the memo away with
// the production it belonged to.
TEST_F(FavFiles, ACancelledSaveQuestionOnOpenLeavesTheShowsMemoOnShow) {
  jixtest::emptyRecords(4);
  const int nMemo = jixtest::addRunningMemoCue("Q1");
  gaFavFiles[1] = files_[1];
  tyUndoGroup g;
  g.nUndoGroupId = 777;
  g.sDescr = "Change Level";
  gaUndoGroup.assign(1, g);
  grUndo.nUndoGroupPtr = 0;  // a change since the last save

  WEN_Form_Show(WE1, nMemo);
  ASSERT_EQ(gnWE1SubPtr, nMemo);
  open();
  select(0);
  guiQueueRequesterAnswer(std::to_string(IDCANCEL));
  click(gWFF.btnOpen);
  EXPECT_FALSE(guiHasQueuedAnswer()) << "the save question was asked";
  EXPECT_TRUE(guiIsWindow(WFF));
  EXPECT_EQ(gnWE1SubPtr, nMemo);
  EXPECT_FALSE(guiWindowHidden(WE1));

  guiQueueRequesterAnswer(std::to_string(IDNO));
  click(gWFF.btnOpen);
  EXPECT_FALSE(guiIsWindow(WFF));
  EXPECT_EQ(gnWE1SubPtr, -1);
  EXPECT_TRUE(guiWindowHidden(WE1));

  samInit();
  jixCloseWindow(WE1);
  gaUndoGroup.clear();
  grUndo.nUndoGroupPtr = -1;
  setLatestUndoGroupIdAtSave();
  jixtest::emptyRecords(4);
  gnCueEnd = 1;
}


// An insert before a filled slot moves the slots below it down only as far
// as the first free one, or, with none free below, the slots above it up:
// while a slot is free no favourite drops off the end of the list.
// The list holds production files only, as the next start reads it: a
// current production under another name cannot be inserted, and an insert
// of such a name leaves the list as it was.
TEST_F(FavFiles, ANameWithoutAProductionEndingIsNotInserted) {
  gaFavFiles[1] = files_[0];
  for (const char* sName : {"show", "show.txt", "show.jix11.bak"}) {
    SCOPED_TRACE(sName);
    gsCueFile = home.path() + "/" + sName;
    std::ofstream(gsCueFile) << "<Production/>";
    open();
    select(1);
    EXPECT_FALSE(getEnabled(gWFF.btnAddCurrent));
    WFF_btnAddCurrent_Click();  // the insert itself, as a chosen file goes in
    EXPECT_EQ(shown(), (List{"one.jix11", "", "", "", ""}));
    EXPECT_FALSE(getEnabled(gWFF.cmdApply)) << "nothing changed";
    click(gWFF.cmdOK);
    ASSERT_FALSE(guiIsWindow(WFF));
  }
  gsCueFile = home.path() + "/Show.JIX";
  open();
  select(1);
  EXPECT_TRUE(getEnabled(gWFF.btnAddCurrent)) << "the ending in any letter case";
  EXPECT_EQ(boxes.take(), "");
}

TEST_F(FavFiles, AnInsertWhileASlotIsFreeDropsNoFavourite) {
  struct tyCase {
    const char* sName;
    std::vector<int> aFilled;  // slots (1 to 20) holding a file, each "f<slot>.jix11"
    int nSelectedRow;
    List aAfter;  // slot n: the slot's file before the insert ("f<n>"), "new" or ""
  };
  const auto numbered = [](std::initializer_list<std::pair<int, const char*>> aSet) {
    List a(20);
    for (const auto& [n, s] : aSet) a[static_cast<size_t>(n - 1)] = s;
    return a;
  };
  const std::vector<tyCase> kCases = {
      {"a free slot below", {1, 2, 20}, 0,
       numbered({{1, "new"}, {2, "f1"}, {3, "f2"}, {20, "f20"}})},
      {"the list full below, a free slot above", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 4,
       numbered({{1, "f2"}, {2, "f3"}, {3, "f4"}, {4, "new"}, {5, "f5"}, {6, "f6"}, {7, "f7"}, {8, "f8"}, {9, "f9"},
                 {10, "f10"}, {11, "f11"}, {12, "f12"}, {13, "f13"}, {14, "f14"}, {15, "f15"}, {16, "f16"},
                 {17, "f17"}, {18, "f18"}, {19, "f19"}, {20, "f20"}})},
  };
  const auto path = [this](const std::string& s) { return s.empty() ? s : home.path() + "/" + s + ".jix11"; };
  for (const tyCase& c : kCases) {
    SCOPED_TRACE(c.sName);
    for (auto& s : gaFavFiles) s.clear();
    for (int n : c.aFilled) gaFavFiles[static_cast<size_t>(n)] = path("f" + std::to_string(n));
    gsCueFile = path("new");
    open();
    select(c.nSelectedRow);
    ASSERT_TRUE(getEnabled(gWFF.btnAddCurrent));
    click(gWFF.btnAddCurrent);
    click(gWFF.cmdOK);
    ASSERT_FALSE(guiIsWindow(WFF));
    List aExpected;
    for (const std::string& s : c.aAfter) aExpected.push_back(path(s));
    EXPECT_EQ(slots(20), aExpected);
  }
  EXPECT_EQ(boxes.take(), "");
}

}  // namespace

// A place remembered from an earlier run puts the window there and keeps the
// size it is built with: the window keeps only its place.
TEST_F(FavFiles, ARememberedPlaceMovesTheWindowWithoutResizingIt) {
  populateMonitorInfo();  // the screens the place is kept on
  tyWindowPos& r = windowPrefs("FavFiles");
  r = tyWindowPos{};
  r.sWindowName = "FavFiles";
  open();
  ASSERT_TRUE(guiIsWindow(WFF));
  const int nBuiltWidth = guiWindowWidth(WFF), nBuiltHeight = guiWindowHeight(WFF);
  jixCloseWindow(WFF);
  r = tyWindowPos{};
  r.sWindowName = "FavFiles";
  r.bPosSaved = true;
  r.nLeft = 30;
  r.nTop = 40;
  open();
  ASSERT_TRUE(guiIsWindow(WFF));
  EXPECT_EQ(guiWindowX(WFF), 30);
  EXPECT_EQ(guiWindowY(WFF), 40);
  EXPECT_EQ(guiWindowWidth(WFF), nBuiltWidth);
  EXPECT_EQ(guiWindowHeight(WFF), nBuiltHeight);
  r = tyWindowPos{};
}

namespace {

// Both windows stand as their layouts put them, the list and the
// information line shared; shown again for the same window they are not
// built again, for another window they are built anew, owned by it.
TEST_F(FavFiles, BothWindowsStandAsLaidOutAndAreBuiltAgainOnlyForAnotherOwner) {
  struct tyPlace {
    int n, x, y, w, h;
  };
  const auto expectPlaces = [](const std::vector<tyPlace>& a) {
    for (const tyPlace& p : a) {
      SCOPED_TRACE(getGadgetName(p.n));
      EXPECT_EQ(guiGadgetX(p.n), p.x);
      EXPECT_EQ(guiGadgetY(p.n), p.y);
      EXPECT_EQ(guiGadgetWidth(p.n), p.w);
      EXPECT_EQ(guiGadgetHeight(p.n), p.h);
    }
  };
  constexpr int kOwner = 49;  // any other window
  ASSERT_TRUE(guiOpenWindow(kOwner, 0, 0, 200, 100, "owner", GUI_WINDOW_INVISIBLE));

  open();
  ASSERT_TRUE(guiIsWindow(WFF));
  EXPECT_EQ(guiGetWindowTitle(WFF), "Favorite JIX Cue Files");
  EXPECT_EQ(guiWindowHeight(WFF), 480);
  EXPECT_GE(guiWindowWidth(WFF), 443);
  const tyWFFGadgets g = gWFF;
  expectPlaces({{g.lblFavFiles, 15, 8, 172, 16}, {g.grdFavFiles, 15, 27, 283, 369}, {g.lblFileInfo, 15, 404, 420, 42},
                {g.cmdOK, 60, 447, 73, 23}, {g.cmdCancel, 141, 447, 73, 23}, {g.cmdApply, 222, 447, 73, 23},
                {g.btnHelp, 303, 447, 73, 23}});
  int y = 0;
  for (const auto& [n, nY, sCaption] : std::vector<std::tuple<int, int, std::string>>{
           {g.btnOpen, 101, "Open Selected File"}, {g.btnAddFile, 147, "Insert File..."},
           {g.btnAddCurrent, 180, "Insert Current File"}, {g.btnClearEntry, 214, "Clear Entry"},
           {g.btnRemoveEntry, 246, "Remove Entry"}}) {
    SCOPED_TRACE(sCaption);
    EXPECT_EQ(guiGetGadgetText(n), sCaption);
    EXPECT_EQ(guiGadgetX(n), 309);
    EXPECT_EQ(guiGadgetY(n), nY);
    EXPECT_GE(guiGadgetWidth(n), 113);
    EXPECT_EQ(guiGadgetHeight(n), 23);
    EXPECT_GT(nY, y);
    y = nY;
  }
  EXPECT_EQ(guiColumnCount(g.grdFavFiles), 2);
  EXPECT_EQ(gaWindowProps[WFF].sFormName, "WFF(fmFavFiles)");
  EXPECT_EQ(gaWindowProps[WFF].nParentWindowNo, -1);

  // The same owner: the window as it is, not built again.
  open();
  EXPECT_EQ(gWFF.btnOpen, g.btnOpen);
  // Another owner: built anew, its controls new, the owner recorded.
  WFF_setupFavFilesForm(kOwner, 1);
  ASSERT_TRUE(guiIsWindow(WFF));
  EXPECT_EQ(gaWindowProps[WFF].nParentWindowNo, kOwner);
  EXPECT_NE(gWFF.btnOpen, g.btnOpen);
  EXPECT_TRUE(guiIsGadget(gWFF.btnOpen));
  EXPECT_EQ(guiGetGadgetText(gWFF.btnOpen), "Open Selected File");
  WFF_setupFavFilesForm(kOwner, 1);
  EXPECT_EQ(gaWindowProps[WFF].nParentWindowNo, kOwner);
  jixCloseWindow(WFF);

  WFS_setupFavFileSelectorForm(-1, 1);
  ASSERT_TRUE(guiIsWindow(WFS));
  EXPECT_EQ(guiGetWindowTitle(WFS), "Favorite File Selector");
  EXPECT_EQ(guiWindowWidth(WFS), 312);
  EXPECT_EQ(guiWindowHeight(WFS), 480);
  const tyWFSGadgets s = gWFS;
  expectPlaces({{s.lblFavFiles, 15, 8, 172, 16}, {s.grdFavFiles, 15, 27, 283, 369}, {s.lblFileInfo, 15, 404, 420, 42},
                {s.cmdOpen, 60, 447, 73, 23}, {s.cmdCancel, 141, 447, 73, 23}});
  EXPECT_EQ(guiGetGadgetText(s.lblFavFiles), "Favorite JIX Cue Files:");
  EXPECT_EQ(guiGetGadgetText(s.cmdOpen), "Open");
  EXPECT_EQ(gaWindowProps[WFS].sFormName, "WFS(fmFavFileSelector)");
  WFS_setupFavFileSelectorForm(-1, 1);
  EXPECT_EQ(gWFS.cmdOpen, s.cmdOpen);
  WFS_setupFavFileSelectorForm(kOwner, 1);
  EXPECT_EQ(gaWindowProps[WFS].nParentWindowNo, kOwner);
  EXPECT_NE(gWFS.cmdOpen, s.cmdOpen);
  jixCloseWindow(WFS);
  guiCloseWindow(kOwner);
}

}  // namespace
