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
#include <vector>

#include "BoxLog.h"
#include "GuiEnv.h"
#include "TempHome.h"
#include "dialogs/fmFavFiles.h"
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
