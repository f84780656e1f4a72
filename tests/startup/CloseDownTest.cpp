// Close-down pieces that run in the test's own process: the save question's
// Cancel keeps everything running, and the windows' places are recorded as
// they close.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GuiEnv.h"
#include "TempHome.h"
#include "control/CtrlSurface.h"
#include "control/fmCtrlSetup.h"
#include "dialogs/fmColorScheme.h"
#include "dialogs/fmExport.h"
#include "dialogs/fmImport.h"
#include "dialogs/fmImportCSV.h"
#include "dialogs/fmImportDevs.h"
#include "prodeditor/fmBulkEdit.h"
#include "editor/EditorShared.h"
#include "mainwin/fmMain.h"
#include "platform/gui/Gui.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"

namespace fs = std::filesystem;

namespace {


class CloseDownTest : public ::testing::Test {
 protected:
  jixtest::TempHome home;
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    _ScaleDPI_X_ = _ScaleDPI_Y_ = 1.0;
    gsAppDataPath = home.config() + "/Orvane/";
    gsTempFolderPath = home.path() + "/tmp/";
    fs::create_directories(gsAppDataPath);
    fs::create_directories(gsTempFolderPath);
    for (int i = 0; i < JIX_WINDOW_PREFS_COUNT; ++i) gaWindowPrefs[i].sWindowName = gaWindowPrefsNames[i];
    gbClosingDown = false;
  }
  void TearDown() override {
    gfnCheckDataChanged = nullptr;
    gbClosingDown = false;
  }
};

}  // namespace

TEST_F(CloseDownTest, CancelAtTheSaveQuestionKeepsTheProgramRunning) {
  int asked = 0;
  gfnCheckDataChanged = [&](int nFlag) {
    ++asked;
    EXPECT_EQ(nFlag, 1) << "the recovery file goes only when the close goes on";
    return 1;  // the user's Cancel
  };
  gsStateFolderPath = home.state() + "/Orvane/";
  setRecoveryFilePath();
  jixtest::writeFile(gsRecoveryFile, "<Production/>");
  takeUpRecoveryFile();
  EXPECT_EQ(doUnloadMain(), 0);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(gbClosingDown);
  EXPECT_TRUE(fs::exists(gsRecoveryFile)) << "nothing is released or removed";
}

TEST_F(CloseDownTest, TheOpenWindowsAreClosedWithTheirPlacesRecorded) {
  ASSERT_TRUE(guiOpenWindow(WNE, 40, 50, 300, 120, "near end", GUI_WINDOW_SYSTEM_MENU));
  ASSERT_TRUE(guiOpenWindow(WPT, 60, 70, 200, 100, "prod timer", GUI_WINDOW_SYSTEM_MENU));
  closeAllForms(0);
  EXPECT_FALSE(guiIsWindow(WNE));
  EXPECT_FALSE(guiIsWindow(WPT));
  EXPECT_TRUE(windowPrefs("NearEndWarning").bSaveSize) << "the near-end window keeps its size";
  EXPECT_EQ(windowPrefs("NearEndWarning").nWidth, 300);
  EXPECT_FALSE(windowPrefs("ProdTimer").bSaveSize) << "the production timer keeps its place only";
  const std::string prefs = jixtest::readFile(gsAppDataPath + "jix11.jixp");
  EXPECT_NE(prefs.find("NearEndWarning"), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("ProdTimer"), std::string::npos) << prefs;
}

// Each window still open at close-down keeps its place under its own key:
// the control-surface set-up and the colour-scheme designer must not take
// each other's place.
TEST_F(CloseDownTest, EachOpenWindowsPlaceGoesUnderItsOwnKey) {
  const struct {
    int nWindow;
    const char* sKey;
    int x, y;
  } cases[] = {
      {WCM, "CtrlSetup", 110, 120},
      {WCS, "ColorScheme", 210, 220},
      {WCN, "Controllers", 310, 320},
  };
  for (const auto& c : cases) ASSERT_TRUE(guiOpenWindow(c.nWindow, c.x, c.y, 200, 100, c.sKey, GUI_WINDOW_SYSTEM_MENU));
  std::string placed;
  for (const auto& c : cases)
    placed += std::string(c.sKey) + " at " + std::to_string(guiWindowX(c.nWindow)) + "," +
              std::to_string(guiWindowY(c.nWindow)) + "\n";
  closeAllForms(0);
  const std::string prefs = jixtest::readFile(gsAppDataPath + "jix11.jixp");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sKey);
    EXPECT_EQ(windowPrefs(c.sKey).nLeft, c.x) << placed;
    EXPECT_EQ(windowPrefs(c.sKey).nTop, c.y) << placed;
    EXPECT_NE(prefs.find(std::string(c.sKey) + " = " + std::to_string(c.x) + ";" + std::to_string(c.y)),
              std::string::npos)
        << prefs;
  }
}

// A window that keeps its size when it closes keeps it too when close-down
// closes it: the place saved either way is the same.
TEST_F(CloseDownTest, AWindowThatKeepsItsSizeKeepsItAtCloseDown) {
  const struct {
    int nWindow;
    const char* sKey;
  } cases[] = {{WBE, "BulkEdit"}, {WEX, "Export"}, {WIC, "ImportCSV"}, {WID, "ImportDevs"}, {WIM, "Import"}};
  int x = 20;
  for (const auto& c : cases) ASSERT_TRUE(guiOpenWindow(c.nWindow, x += 30, 60, 400, 250, c.sKey, GUI_WINDOW_SYSTEM_MENU));
  closeAllForms(0);
  const std::string prefs = jixtest::readFile(gsAppDataPath + "jix11.jixp");
  x = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sKey);
    EXPECT_TRUE(windowPrefs(c.sKey).bSaveSize);
    EXPECT_NE(prefs.find(std::string(c.sKey) + " = " + std::to_string(x += 30) + ";60;400;250"), std::string::npos)
        << prefs;
  }
}
