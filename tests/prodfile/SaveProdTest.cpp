#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "TempHome.h"
#include "model/CueCommon.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"

namespace fs = std::filesystem;

namespace {

class SaveProd : public ::testing::Test {
protected:
  void SetUp() override {
    setIndependantDefaults();
    setDefaultsForFile();
    grProd = grProdDef;
    grProd.sTitle = "Panto";
    gnLastCue = gnLastSub = gnLastAud = 0;
    aCue.ensureSize(3);
    aCue[1] = grCueDef;
    aCue[1].sCue = "Q1";
    aCue[2] = grCueDef;  // the end-of-list entry
    gnLastCue = 1;
    gfnCueFileMessage = [this](const std::string& t, const std::string& m, int) {
      titles.push_back(t);
      messages.push_back(m);
      return JIX_ANS_YES;
    };
    gfnSaveFileDialog = [this](tySaveDialog& d) {
      dialogs.push_back(d);
      if (dialogAnswer.empty()) return false;
      d.sFileName = dialogAnswer;
      d.nFilterIndex = dialogFilter;
      return true;
    };
    gsTempFolderPath = home.path() + "/tmp/";
    setRecoveryFilePath();
    gbSaveAsReqd = false;
    gbCueFileIsXML = true;
    folder = home.path() + "/Shows/";
    fs::create_directories(folder);
  }
  void TearDown() override {
    gfnCueFileMessage = nullptr;
    gfnSaveFileDialog = nullptr;
    gsCueFile.clear();
    gsCueFolder.clear();
    gnLastCue = 0;
  }
  jixtest::TempHome home;
  std::string folder;
  std::vector<std::string> titles, messages;
  std::vector<tySaveDialog> dialogs;
  std::string dialogAnswer;
  int dialogFilter = 0;
};

}  // namespace

TEST_F(SaveProd, PlainSaveWritesTheWholeFileAndClearsTheReasons) {
  gsCueFile = folder + "Show.jix11";
  gsCueFolder = folder;
  jixtest::writeFile(gsRecoveryFile, "stale");
  gbFilesRelocated = gbRecoveredUnsaved = gbCuesImported = gbGraphDataChanged = true;
  ASSERT_TRUE(writeXMLCueFile(false, 0, false)) << (messages.empty() ? "" : messages[0]);
  EXPECT_TRUE(dialogs.empty());
  const std::string t = jixtest::readFile(gsCueFile);
  EXPECT_EQ(t.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Production>\r\n   <Head>\r\n"
                    "      <Title>Panto</Title>",
                    0),
            0u);
  EXPECT_NE(t.find("   <FileSaveInfo>\r\n      <_CueFile_>" + gsCueFile + "</_CueFile_>"),
            std::string::npos);
  const std::string tail = "   </FileSaveInfo>\r\n</Production>\r\n";
  EXPECT_EQ(t.substr(t.size() - tail.size()), tail);
  EXPECT_FALSE(fs::exists(gsRecoveryFile));
  EXPECT_FALSE(gbFilesRelocated || gbRecoveredUnsaved || gbCuesImported || gbGraphDataChanged);
  EXPECT_FALSE(gbSavingCueFile);
  EXPECT_EQ(gnXMLTagDepth, -1);
  // Saving again keeps the previous file as the backup.
  ASSERT_TRUE(writeXMLCueFile(false, 0, false));
  EXPECT_TRUE(fs::exists(folder + "Show.jix11.bak"));
}

TEST_F(SaveProd, OlderFormatsAreSavedBesideAsCurrentFormat) {
  gsCueFile = folder + "Old.jixq";
  gsCueFolder = folder;
  jixtest::writeFile(gsCueFile, "old\r\nfile\r\nkept\r\n");
  ASSERT_TRUE(writeXMLCueFile(false, 0, false));
  EXPECT_EQ(gsCueFile, folder + "Old.jix11");
  EXPECT_TRUE(fs::exists(folder + "Old.jix11"));
  EXPECT_EQ(jixtest::readFile(folder + "Old.jixq"), "old\r\nfile\r\nkept\r\n");
}

TEST_F(SaveProd, NeverSavedProductionAsksAndCancelChangesNothing) {
  gsCueFile.clear();
  gsCueFolder = folder;
  EXPECT_FALSE(writeXMLCueFile(false, 0, false));
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].sTitle, "Save JIX Cue File");
  EXPECT_EQ(dialogs[0].sFileName, folder + "Panto.jix11");
  EXPECT_EQ(dialogs[0].sFilter, "JIX 11 Cue File (*.jix11)|*.jix11|JIX 10.8/10.9 Cue File (*.jixq)|*.jixq");
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(gsCueFile.empty());
  EXPECT_FALSE(gbSavingCueFile);

  // The previous format asks first and writes no mark, True/False and 10.9.0.
  dialogAnswer = folder + "Legacy.jixq";
  dialogFilter = 1;
  ASSERT_TRUE(writeXMLCueFile(false, 0, false));
  ASSERT_EQ(messages.size(), 1u);  // the older-format question
  const std::string t = jixtest::readFile(folder + "Legacy.jixq");
  EXPECT_EQ(t.rfind("<?xml version=\"1.0\"?>\r\n", 0), 0u);
  EXPECT_NE(t.find("<Version>10.9.0</Version>"), std::string::npos);
  EXPECT_EQ(t.find("<Build>"), std::string::npos);
  EXPECT_TRUE(gbNeedsCurrFormatSave);
  gbSaveInOldFormat = false;
}

TEST_F(SaveProd, SaveAsProposesTheNextFreeCopyName) {
  jixtest::writeFile(folder + "Show.jix11", "x");
  EXPECT_EQ(proposeCopyName(folder + "Show"), folder + "Show - Copy.jix11");
  jixtest::writeFile(folder + "Show - Copy.jix11", "x");
  EXPECT_EQ(proposeCopyName(folder + "Show"), folder + "Show - Copy(2).jix11");
  jixtest::writeFile(folder + "Show - Copy(2).jix11", "x");
  EXPECT_EQ(proposeCopyName(folder + "Show - Copy(2)"), folder + "Show - Copy(3).jix11");
  EXPECT_EQ(proposeCopyName(folder + "New"), folder + "New.jix11");
}

TEST_F(SaveProd, ReadOnlyTargetIsRefused) {
  if (geteuid() == 0) GTEST_SKIP() << "root can write read-only files";
  gsCueFile = folder + "Locked.jix11";
  gsCueFolder = folder;
  jixtest::writeFile(gsCueFile, "a\r\nb\r\nc\r\n");
  chmod(gsCueFile.c_str(), 0444);
  EXPECT_FALSE(writeXMLCueFile(false, 0, false));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "File \"" + gsCueFile + "\" is Read-Only, so cannot be updated. Please use \"Save As...\" to save your cue file.");
  EXPECT_EQ(jixtest::readFile(gsCueFile), "a\r\nb\r\nc\r\n");
  chmod(gsCueFile.c_str(), 0644);
}
