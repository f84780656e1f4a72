// The run state in the preferences file: the state, the session that wrote
// "R", and the older start-up's key that the main window's load removes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempHome.h"
#include "mainwin/PrefsFile.h"
#include "mainwin/fmMain.h"
#include "platform/sys/Sys.h"
#include "startup/Globals.h"

namespace fs = std::filesystem;

namespace {

class RunState : public ::testing::Test {
protected:
  jixtest::TempHome home;
  // The settings folder and session of the tests before: this home goes
  // with the test, and a later test's preferences must not follow it.
  const std::string msAppDataPath = gsAppDataPath, msSessionId = gsSessionId;
  void SetUp() override {
    gsAppDataPath = home.config() + "/Orvane/";
    fs::create_directories(gsAppDataPath);
    gsSessionId = "4711";
    jixtest::writeFile(prefsFilePath(), "[Init]\r\nRunState = I\r\nInitializing = 1\r\nSessionId = 12\r\n");
  }
  void TearDown() override {
    iniClose();
    gbPrefsOpen = false;
    gsAppDataPath = msAppDataPath;
    gsSessionId = msSessionId;
  }
  static std::string initKey(const std::string& sKey) {
    EXPECT_TRUE(iniOpen(prefsFilePath(), IniForm::Prefs));
    iniSelectGroup("Init");
    const std::string s = iniReadString(sKey, "<absent>");
    iniClose();
    return s;
  }
};

TEST_F(RunState, TheMainWindowsStateTakesTheSessionAndDropsTheOlderKey) {
  setRunState("R", true);
  EXPECT_EQ(initKey("RunState"), "R");
  EXPECT_EQ(initKey("SessionId"), "4711");
  EXPECT_EQ(initKey("Initializing"), "<absent>");
}

TEST_F(RunState, AStateWithoutTheSessionLeavesTheOtherKeys) {
  setRunState("C", false);
  EXPECT_EQ(initKey("RunState"), "C");
  EXPECT_EQ(initKey("SessionId"), "12");
  EXPECT_EQ(initKey("Initializing"), "1");
}

}  // namespace
