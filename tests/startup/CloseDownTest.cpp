// Close-down pieces that run in the test's own process: the save question's
// Cancel keeps everything running, the windows' places are recorded as they
// close, and the request to keep the computer awake is given back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BoxLog.h"
#include "ChildTest.h"
#include "EmptyRecords.h"
#include "GuiEnv.h"
#include "TempHome.h"
#include "audio/VUMeters.h"
#include "common/Codecs.h"
#include "control/CtrlSurface.h"
#include "control/SMSControl.h"
#include "control/fmCtrlSetup.h"
#include "dialogs/fmColorScheme.h"
#include "dialogs/fmExport.h"
#include "dialogs/fmImport.h"
#include "dialogs/fmImportCSV.h"
#include "dialogs/fmImportDevs.h"
#include "dialogs/fmLockEditor.h"
#include "prodeditor/fmBulkEdit.h"
#include "mainwin/PrefsFile.h"
#include "mainwin/ShowWindows.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/Housekeeping.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "video/VideoPlay.h"

namespace fs = std::filesystem;

namespace {

// A close that goes on ends the process, with status 0 when no window was
// ever opened, which would pass for the test's success: an exit while a
// close is meant to be cancelled fails the test program instead.
bool gbCloseMustBeCancelled = false;
void failAnExitOfACancelledClose() {
  if (!gbCloseMustBeCancelled) return;
  std::fputs("the close went on after its Cancel and ended the program\n", stderr);
  std::_Exit(1);
}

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
    gbCuesImported = false;
    gbClosingDown = false;
  }
};

}  // namespace

// Over unsaved changes the close asks the program's own question first.
TEST_F(CloseDownTest, CancelAtTheSaveQuestionKeepsTheProgramRunning) {
  loadENUS();
  const jixtest::BoxLog boxes;
  gsStateFolderPath = home.state() + "/Orvane/";
  setRecoveryFilePath();
  jixtest::writeFile(gsRecoveryFile, "<Production/>");
  takeUpRecoveryFile();
  gbCuesImported = true;
  guiQueueRequesterAnswer(std::to_string(IDCANCEL));  // the user's Cancel
  std::atexit(failAnExitOfACancelledClose);
  gbCloseMustBeCancelled = true;
  EXPECT_EQ(doUnloadMain(), 0);
  gbCloseMustBeCancelled = false;
  EXPECT_FALSE(guiHasQueuedAnswer()) << "the question was asked";
  EXPECT_EQ(boxes.text(), "JIX 11\tCues have been imported from another cue file.\n\nDo you want to save your changes?\n");
  EXPECT_FALSE(gbClosingDown);
  EXPECT_TRUE(fs::exists(gsRecoveryFile)) << "nothing is released or removed";
}

// The close that its save question's Cancel keeps from happening leaves the
// show's memo on show: the memo it shows goes on running.
TEST_F(CloseDownTest, CancelAtTheSaveQuestionLeavesTheShowsMemoOnShow) {
  loadENUS();
  const jixtest::BoxLog boxes;
  jixtest::emptyRecords(4);
  const int nMemo = jixtest::addRunningMemoCue("Q1");
  WEN_Form_Show(WE1, nMemo);
  ASSERT_EQ(gnWE1SubPtr, nMemo);
  gbCuesImported = true;
  guiQueueRequesterAnswer(std::to_string(IDCANCEL));
  std::atexit(failAnExitOfACancelledClose);
  gbCloseMustBeCancelled = true;
  EXPECT_EQ(doUnloadMain(), 0);
  gbCloseMustBeCancelled = false;
  EXPECT_FALSE(guiHasQueuedAnswer()) << "the question was asked";
  EXPECT_EQ(gnWE1SubPtr, nMemo);
  EXPECT_FALSE(guiWindowHidden(WE1));
  jixCloseWindow(WE1);
  jixtest::emptyRecords(4);
  gnCueEnd = 1;
}

// Its No ends the program, and the edits declined end with it: their
// recovery file is not offered at the next start. (The close ends the
// process, so it runs in one of its own.)
TEST_F(CloseDownTest, NoAtTheSaveQuestionEndsTheProgramAndItsRecoveryFile) {
  const std::string sFolder = home.state() + "/Orvane/";
  std::string sOut;
  EXPECT_EQ(jixtest::runTestInOwnProcess("CloseDownTest.DISABLED_NoAtTheSaveQuestionEndsTheProgram",
                                         {"JIX_TEST_STATE_FOLDER=" + sFolder}, home.path() + "/close.txt", &sOut),
            0)
      << sOut;
  EXPECT_NE(sOut.find("recovery file written"), std::string::npos) << sOut;
  EXPECT_EQ(sOut.find("the close returned"), std::string::npos) << sOut;
  EXPECT_TRUE(fs::exists(sFolder)) << sOut;
  EXPECT_FALSE(fs::exists(sFolder + "jixrecovery.jixr")) << sOut;
}

TEST_F(CloseDownTest, DISABLED_NoAtTheSaveQuestionEndsTheProgram) {
  loadENUS();
  const jixtest::BoxLog boxes;
  const char* sFolder = std::getenv("JIX_TEST_STATE_FOLDER");
  ASSERT_NE(sFolder, nullptr);
  gsStateFolderPath = sFolder;
  setRecoveryFilePath();
  ASSERT_FALSE(gsRecoveryFile.empty());
  jixtest::writeFile(gsRecoveryFile, "<Production/>");
  takeUpRecoveryFile();
  std::puts("recovery file written");
  std::fflush(stdout);
  gbCuesImported = true;
  guiQueueRequesterAnswer(std::to_string(IDNO));
  doUnloadMain();
  std::puts("the close returned");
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

// Each window still open at close-down keeps its place under its own key
// (the control-surface set-up and the colour-scheme designer must not take
// each other's), and its size where it keeps that when it closes itself.
TEST_F(CloseDownTest, EachOpenWindowsPlaceGoesUnderItsOwnKey) {
  const struct {
    int nWindow;
    const char* sKey;
    bool bSize;
  } cases[] = {
      {WCM, "CtrlSetup", false}, {WCS, "ColorScheme", false}, {WCN, "Controllers", false},
      {WBE, "BulkEdit", true},   {WEX, "Export", true},       {WIC, "ImportCSV", true},
      {WID, "ImportDevs", true}, {WIM, "Import", true},      {WLE, "Lock", false},
  };
  // Each at a place of its own, 400 by 250.
  const auto xOf = [](size_t i) { return 20 + 30 * static_cast<int>(i); };
  const auto yOf = [](size_t i) { return 40 + 10 * static_cast<int>(i); };
  for (size_t i = 0; i < std::size(cases); ++i)
    ASSERT_TRUE(guiOpenWindow(cases[i].nWindow, xOf(i), yOf(i), 400, 250, cases[i].sKey, GUI_WINDOW_SYSTEM_MENU));
  closeAllForms(0);
  const std::string prefs = jixtest::readFile(gsAppDataPath + "jix11.jixp");
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.sKey);
    EXPECT_EQ(windowPrefs(c.sKey).bSaveSize, c.bSize);
    const std::string sStored = std::string(c.sKey) + " = " + std::to_string(xOf(i)) + ";" +
                                std::to_string(yOf(i)) + (c.bSize ? ";400;250" : "");
    EXPECT_NE(prefs.find(sStored + "\r\n"), std::string::npos) << sStored << "\n" << prefs;
  }
}

// The close-down gives the system back its own sleep and display rules: the
// program's request to keep the computer awake does not outlive its run.
TEST_F(CloseDownTest, TheComputerMaySleepAgainOnceTheProgramHasClosedDown) {
  ASSERT_TRUE(guiOpenWindow(WMN, 0, 0, 400, 300, "main", GUI_WINDOW_SYSTEM_MENU));
  applyThreadExecutionState();
  ASSERT_NE(gnPrevExecutionState, -1) << "the program asked to keep the computer awake";
  closeDown(0, 0);
  EXPECT_EQ(gnPrevExecutionState, -1);
  EXPECT_EQ(sysSetExecutionState(SYS_ES_CONTINUOUS), SYS_ES_CONTINUOUS) << "the system's state was given back";
}

// From its first step the close-down lets the meters, the audio server's
// status poll and a pending video priming go: the event loop's work after
// the turn that closed down finds nothing of them to do on the devices and
// windows already let go.
TEST_F(CloseDownTest, TheMetersThePollAndAPendingPrimingStopAsTheCloseDownBegins) {
  ASSERT_TRUE(guiOpenWindow(WMN, 0, 0, 400, 300, "main", GUI_WINDOW_SYSTEM_MENU));
  gbVURunning = true;
  gbPrimeVideoReqd = true;
  gnSMSBusyCount = 0;
  closeDown(0, 0);
  EXPECT_FALSE(gbVURunning) << "the meters are off";
  EXPECT_FALSE(gbPrimeVideoReqd) << "no priming waits";
  EXPECT_GT(gnSMSBusyCount.load(), 0) << "the status poll is held";
  gnSMSBusyCount = 0;
  gbClosingDown = false;
  if (guiIsWindow(WMN)) jixCloseWindow(WMN);
}

// With editing and options locked the close-down leaves the preferences file
// as the lock found it: a peak mode the operator chose from the Meters menu
// in a locked run is not the one the next start reads. Unlocked it is kept.
TEST_F(CloseDownTest, ALockedRunLeavesThePreferencesAsTheLockFoundThem) {
  const std::string sFile = gsAppDataPath + "jix11.jixp";
  for (const bool bLocked : {true, false}) {
    SCOPED_TRACE(bLocked ? "locked" : "unlocked");
    gbEditorAndOptionsLocked = false;
    for (tyOperModeOptions& o : gaOperModeOptions) o.nPeakMode = JIX_PEAK_HOLD;
    ASSERT_TRUE(savePreferences());
    ASSERT_NE(jixtest::readFile(sFile).find("PeakMode = " + decodePeakMode(JIX_PEAK_HOLD) + "\r\n"), std::string::npos);
    for (tyOperModeOptions& o : gaOperModeOptions) o.nPeakMode = JIX_PEAK_NONE;  // chosen during the run
    gbEditorAndOptionsLocked = bLocked;
    ASSERT_TRUE(guiOpenWindow(WMN, 0, 0, 400, 300, "main", GUI_WINDOW_SYSTEM_MENU));
    closeDown(0, 0);
    gbClosingDown = false;
    const std::string prefs = jixtest::readFile(sFile);
    const std::string sKept = decodePeakMode(bLocked ? JIX_PEAK_HOLD : JIX_PEAK_NONE);
    const std::string sGone = decodePeakMode(bLocked ? JIX_PEAK_NONE : JIX_PEAK_HOLD);
    EXPECT_NE(prefs.find("PeakMode = " + sKept + "\r\n"), std::string::npos) << prefs;
    EXPECT_EQ(prefs.find("PeakMode = " + sGone + "\r\n"), std::string::npos) << prefs;
    if (guiIsWindow(WMN)) jixCloseWindow(WMN);
  }
  gbEditorAndOptionsLocked = false;
}
