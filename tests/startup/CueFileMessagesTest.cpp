// The production file's messages are the toolkit's message boxes, with
// nothing set up to send them there: shown offscreen, logged and answered
// with the box's default button.
#include <gtest/gtest.h>

#include "GuiEnv.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TempHome.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"

namespace fs = std::filesystem;

namespace {

class CueFileMessages : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    registerLanguages();
    loadENUS();
    setenv("JIX_MESSAGEBOX_LOG", boxes().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("JIX_MESSAGEBOX_LOG");
    gfnSaveFileDialog = nullptr;
    gbSaveInOldFormat = false;
    gsCueFile.clear();
    gsCueFolder.clear();
    gnLastCue = 0;
  }
  std::string boxes() const { return home.path() + "/boxes.log"; }

  jixtest::TempHome home;
};

TEST_F(CueFileMessages, ARefusedOpenShowsTheBoxWithTheFilesName) {
  const std::string bad = home.path() + "/Bad Show.jix11";
  // The file exists but its text is no production, which takes the refusal that gives the bare
  // file name; the missing file below is reported with its full path.
  jixtest::writeFile(bad, "Cue list exported from a spreadsheet\r\n");
  gsCueFile = bad;
  openJIXCueFile();
  EXPECT_FALSE(gbCueFileOpen);
  EXPECT_EQ(jixtest::readFile(boxes()),
            "JIX 11\tFile Bad Show.jix11 is corrupt or has a format unrecognized by JIX 11\n");

  // The log is compared as a whole, so the first message has to go before the second open is
  // tried.
  fs::remove(boxes());
  const std::string missing = home.path() + "/Gone.jix11";
  gsCueFile = missing;
  openJIXCueFile();
  EXPECT_FALSE(gbCueFileOpen);
  EXPECT_EQ(jixtest::readFile(boxes()), "File Open\tError opening file " + missing + "\n");
}

TEST_F(CueFileMessages, YesToTheOldFormatQuestionSavesInThePreviousFormat) {
  setIndependantDefaults();
  setDefaultsForFile();
  grProd = grProdDef;
  grProd.sTitle = "Panto";
  // Three slots give indexes 0 to 2: the one cue sits at 1, as gnLastCue says, and 2 holds a
  // default record just past it.
  aCue.ensureSize(3);
  aCue[1] = grCueDef;
  aCue[1].sCue = "Q1";
  aCue[2] = grCueDef;
  gnLastCue = 1;
  gsStateFolderPath = home.state() + "/Orvane/";
  setRecoveryFilePath();
  const std::string folder = home.path() + "/Shows/";
  fs::create_directories(folder);
  gsCueFolder = folder;
  // Answers in place of the save dialog. The name is given without an extension, and the file is
  // expected as Legacy.jixq, so the chosen filter has to supply it.
  gfnSaveFileDialog = [&](tySaveDialog& d) {
    d.sFileName = folder + "Legacy";
    d.nFilterIndex = 1;  // the previous major format
    return true;
  };

  ASSERT_TRUE(writeXMLCueFile(false, 0, false));
  EXPECT_EQ(jixtest::readFile(boxes()),
            "Save JIX Cue File\tLegacy.jixq may contain features which are not compatible with "
            "JIX 10.9. Do you want to save the cue file in this format?\r\n\r\nTo save in JIX "
            "10.9 format, click Yes. To cancel, click No.\n");
  const std::string saved = jixtest::readFile(folder + "Legacy.jixq");
  // A match at position 0 means that not one byte comes before the XML declaration.
  EXPECT_EQ(saved.rfind("<?xml version=\"1.0\"?>\r\n<Production>\r\n", 0), 0u)
      << "no byte-order mark in the previous format";
  EXPECT_NE(saved.find("<Version>10.9.0</Version>"), std::string::npos);
  EXPECT_EQ(gsCueFile, folder + "Legacy.jixq");
}

}  // namespace
