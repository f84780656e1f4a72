// The colour scheme file: the user's "jix_colors.jixc" written and read back,
// the older "jix_colors.jxc", a production folder's own file, and single
// schemes exported to and imported from ".jixcs" files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BoxLog.h"
#include "FileSizeLimit.h"
#include "TempHome.h"
#include "dialogs/ColorHandler.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"

namespace {

constexpr int rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

class ColorFile : public ::testing::Test {
protected:
  void SetUp() override {
    static bool bLangLoaded = false;
    if (!bLangLoaded) loadENUS();
    bLangLoaded = true;
    gnSysBtnFaceColor = rgb(11, 22, 33);
    gnSysWindowTextColor = rgb(44, 55, 66);
    gbSysColorsRead = true;
    gsAppDataPath = home.config() + "/Orvane/";
    gsMyDocumentsPath = home.documents() + "/";
    std::filesystem::create_directories(gsAppDataPath);
    std::filesystem::create_directories(gsMyDocumentsPath);
    gsCueFolder.clear();
    gsColorScheme = "JIX Default";
    initColorHandler("");
  }
  void TearDown() override {
    keepSeeds();
    gsCueFolder.clear();
    while (guiHasQueuedAnswer()) guiTakeQueuedAnswer();
  }

  // With JIX_FUZZ_SEED_DIR set (scripts/fuzz-corpora sets it) every colour
  // file a test wrote or read seeds the reader's fuzz target.
  void keepSeeds() {
    const char* dir = std::getenv("JIX_FUZZ_SEED_DIR");
    if (!dir || !*dir) return;
    static int nSeed = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(home.path(), ec)) {
      const std::string sExt = e.path().extension().string();
      if (e.is_regular_file() && (sExt == ".jixc" || sExt == ".jxc" || sExt == ".jixcs"))
        std::filesystem::copy_file(e.path(), std::string(dir) + "/colors-" + std::to_string(++nSeed) + sExt, ec);
    }
  }

  // A user scheme that exercises every part of the format.
  static tyColorScheme showScheme(const std::string& sName) {
    tyColorScheme s = gaColorScheme[0];
    s.sSchemeName = sName;
    s.bBuiltIn = 0;
    s.nColNXAction = JIX_COLNX_LIGHTEN_OTHERS;
    setColorItem(s, JIX_COL_DF, rgb(0, 0, 255), rgb(255, 255, 0), false);  // pure blue
    setColorItem(s, JIX_COL_QF, rgb(1, 2, 3), rgb(4, 5, 6), false);
    setColorItem(s, JIX_COL_QK, 0, 0, true);
    setColorItem(s, JIX_COL_EN, 0, 0, true);  // the end row takes the default colours
    setColorItem(s, JIX_COL_QN, rgb(7, 8, 9), rgb(10, 11, 12), false);
    setColorItem(s, JIX_COL_DA, rgb(20, 30, 40), rgb(50, 60, 70), false);
    applyUseDfltColors(s, -1);
    return s;
  }

  static void addUserScheme(const tyColorScheme& s) {
    const int n = static_cast<int>(gaColorScheme.size());
    checkMaxScheme(n);
    gaColorScheme[n] = s;
  }

  // The user's file with the scheme "Users", and a production folder's own
  // file with "Production" alone.
  static void saveUsersAndProductionFiles(const std::string& sProdFolder) {
    addUserScheme(showScheme("Users"));
    ASSERT_TRUE(saveXMLColorFile(""));
    gaColorScheme.resize(4);
    addUserScheme(showScheme("Production"));
    ASSERT_TRUE(saveXMLColorFile(sProdFolder));
  }

  static void expectSameScheme(const tyColorScheme& a, const tyColorScheme& b) {
    EXPECT_EQ(a.sSchemeName, b.sSchemeName);
    EXPECT_EQ(a.bBuiltIn, b.bBuiltIn);
    EXPECT_EQ(a.nColNXAction, b.nColNXAction);
    for (int n = 0; n <= JIX_LAST_COLOR_ITEM; n++) {
      const tyColorItem &x = a.aColorItem[n], &y = b.aColorItem[n];
      EXPECT_EQ(x.nBackColor, y.nBackColor) << decodeColorItem(n);
      EXPECT_EQ(x.nTextColor, y.nTextColor) << decodeColorItem(n);
      EXPECT_EQ(x.bUseDflt, y.bUseDflt) << decodeColorItem(n);
    }
  }

  jixtest::TempHome home;
  jixtest::BoxLog boxes;
};

TEST_F(ColorFile, TheUsersSchemesAreWrittenAndReadBackEqual) {
  const tyColorScheme a = showScheme("Théâtre Nord"), b = showScheme("Second");
  addUserScheme(a);
  addUserScheme(b);
  ASSERT_TRUE(saveXMLColorFile(""));
  EXPECT_EQ(gsColorFile, gsAppDataPath + "jix_colors.jixc");
  initColorHandler("");
  ASSERT_EQ(gaColorScheme.size(), 6u);
  expectSameScheme(gaColorScheme[4], a);
  expectSameScheme(gaColorScheme[5], b);
  EXPECT_TRUE(gbStdColorFile);
  EXPECT_EQ(boxes.text(), "");
}

// Every item with colours of its own (none left at the default scheme's, so
// an item the reader skipped would show), every ColNXAction keyword, and a
// name that needs each of the XML escapes.
TEST_F(ColorFile, EveryItemAndEveryColNXActionReadsBackEqual) {
  const std::string aNames[] = {"A<b>&\"c\"", "it's", "two\r\nlines", "tab\there"};
  std::vector<tyColorScheme> aWritten;
  for (int nAction = JIX_COLNX_USE_CUE_COLORS; nAction <= JIX_COLNX_DARKEN_OTHERS; nAction++) {
    tyColorScheme s = gaColorScheme[0];
    s.sSchemeName = aNames[nAction - 1];
    s.bBuiltIn = 0;
    s.nColNXAction = nAction;
    for (int n = 0; n <= JIX_LAST_COLOR_ITEM; n++)
      setColorItem(s, n, rgb(n + 1, 200 - n, 17 * nAction), rgb(250 - n, n * 3, 9 + nAction), false);
    // One item in each scheme takes the default colours.
    setColorItem(s, 4 + nAction, 0, 0, true);
    applyUseDfltColors(s, -1);
    aWritten.push_back(s);
    addUserScheme(s);
  }
  ASSERT_TRUE(saveXMLColorFile(""));
  initColorHandler("");
  ASSERT_EQ(gaColorScheme.size(), 4u + aWritten.size());
  for (size_t i = 0; i < aWritten.size(); i++) expectSameScheme(gaColorScheme[4 + i], aWritten[i]);
  EXPECT_EQ(boxes.text(), "");
}

TEST_F(ColorFile, TheFileHasItsByteOrderMarkDeclarationIndentsAndColourTexts) {
  addUserScheme(showScheme("My Show"));
  ASSERT_TRUE(saveXMLColorFile(""));
  const std::string text = jixtest::readFile(gsAppDataPath + "jix_colors.jixc");
  EXPECT_EQ(text.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ColorSchemes>\r\n   <Scheme>\r\n"
                       "      <Name>My Show</Name>\r\n      <ColorItem>\r\n         <ItemCode>DF</ItemCode>\r\n"
                       "         <BackColor>#FF0000</BackColor>\r\n         <TextColor>#00FFFF</TextColor>\r\n",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("<ItemCode>EN</ItemCode>\r\n         <UseDefault>1</UseDefault>\r\n"), std::string::npos);
  EXPECT_NE(text.find("      <ColNXAction>LightenOthers</ColNXAction>\r\n   </Scheme>\r\n</ColorSchemes>\r\n"),
            std::string::npos);
  // Only the user's schemes are stored.
  EXPECT_EQ(text.find("JIX Default"), std::string::npos);
}

TEST_F(ColorFile, AnItemThatTakesTheDefaultReadsBackWithTheDefaultColours) {
  addUserScheme(showScheme("Show"));
  ASSERT_TRUE(saveXMLColorFile(""));
  initColorHandler("");
  const tyColorScheme& s = gaColorScheme[4];
  EXPECT_EQ(s.aColorItem[JIX_COL_QK].bUseDflt, 1);
  EXPECT_EQ(s.aColorItem[JIX_COL_QK].nBackColor, rgb(0, 0, 255));
  EXPECT_EQ(s.aColorItem[JIX_COL_QK].nTextColor, rgb(255, 255, 0));
  // The end row took the default, and the note keeps its own colours.
  EXPECT_EQ(s.aColorItem[JIX_COL_EN].bUseDflt, 1);
  EXPECT_EQ(s.aColorItem[JIX_COL_QN].nBackColor, rgb(7, 8, 9));
}

TEST_F(ColorFile, ASchemeThatNamesNoDefaultPanelOrEndColoursIsCompleted) {
  jixtest::writeFile(gsAppDataPath + "jix_colors.jixc",
                     "<?xml version=\"1.0\"?>\r\n<ColorSchemes>\r\n<Scheme>\r\n<Name>Old</Name>\r\n"
                     "<ColorItem><ItemCode>QF</ItemCode><BackColor>#010203</BackColor>"
                     "<FONTCOLOR>#040506</FONTCOLOR></ColorItem>\r\n"
                     "<ColorItem><ItemCode>QE</ItemCode><BackColor>#0A0B0C</BackColor>"
                     "<TextColor>#0D0E0F</TextColor></ColorItem>\r\n"
                     "<ColorItem><ItemCode>DP</ItemCode><BackColor>#111213</BackColor>"
                     "<TextColor>#141516</TextColor></ColorItem>\r\n"
                     "<ColorItem><ItemCode>QK</ItemCode><UseDefault>True</UseDefault></ColorItem>\r\n"
                     "<ColorItem><BackColor>#FFFFFF</BackColor></ColorItem>\r\n"
                     "</Scheme>\r\n<Scheme><Name></Name></Scheme>\r\n</ColorSchemes>\r\n");
  initColorHandler("");
  ASSERT_EQ(gaColorScheme.size(), 5u) << "a scheme without a name is not added";
  const tyColorScheme& s = gaColorScheme[4];
  EXPECT_EQ(s.sSchemeName, "Old");
  EXPECT_EQ(s.nColNXAction, JIX_COLNX_USE_NX_COLORS);
  EXPECT_EQ(s.aColorItem[JIX_COL_QF].nBackColor, 0x010203);
  EXPECT_EQ(s.aColorItem[JIX_COL_QF].nTextColor, 0x040506);
  // DF = QF, DA = DP, EN = QN = QE; a use-default item has DF's colours.
  EXPECT_EQ(s.aColorItem[JIX_COL_DF].nBackColor, 0x010203);
  EXPECT_EQ(s.aColorItem[JIX_COL_DA].nBackColor, 0x111213);
  EXPECT_EQ(s.aColorItem[JIX_COL_EN].nBackColor, 0x0A0B0C);
  EXPECT_EQ(s.aColorItem[JIX_COL_QN].nTextColor, 0x0D0E0F);
  EXPECT_EQ(s.aColorItem[JIX_COL_QK].nBackColor, 0x010203);
  // A colour outside an item (after its end tag) changes nothing.
  EXPECT_EQ(s.aColorItem[JIX_COL_QA].nBackColor, gaColorScheme[0].aColorItem[JIX_COL_QA].nBackColor);
}

TEST_F(ColorFile, TheOlderFileInTheDocumentsFolderIsReadWhenThereIsNoOther) {
  addUserScheme(showScheme("From Documents"));
  ASSERT_TRUE(saveXMLColorFile(gsMyDocumentsPath));
  std::filesystem::rename(gsMyDocumentsPath + "jix_colors.jixc", gsMyDocumentsPath + "jix_colors.jxc");
  initColorHandler("");
  ASSERT_EQ(gaColorScheme.size(), 5u);
  EXPECT_EQ(gaColorScheme[4].sSchemeName, "From Documents");
  EXPECT_EQ(gsColorFile, gsMyDocumentsPath + "jix_colors.jxc");
  EXPECT_TRUE(gbStdColorFile);
  // A save goes where the next start looks, not beside the older file.
  EXPECT_EQ(colorSaveFolder(), gsAppDataPath);
}

TEST_F(ColorFile, AProductionFoldersFileWinsOverTheUsersUntilAProductionWithoutOne) {
  jixtest::TempDir prod("jix-colprod"), other("jix-colother");
  ASSERT_NO_FATAL_FAILURE(saveUsersAndProductionFiles(prod.path()));
  // Reading a production file reads its folder's colours first.
  const std::string sProd = prod.path() + "/Show.jix11";
  jixtest::writeFile(sProd, "<?xml version=\"1.0\"?>\r\n<Production>\r\n<Head><Title>T</Title></Head>\r\n"
                            "</Production>\r\n");
  gsCueFile = sProd;
  gsCueFolder = prod.path() + "/";
  openJIXCueFile();
  ASSERT_TRUE(gbCueFileOpen);
  readXMLCueFile(ghCueFile, true, gnCueFileStringFormat, gsCueFile);
  closeJIXCueFile(ghCueFile);
  ASSERT_EQ(gaColorScheme.size(), 5u);
  EXPECT_EQ(gaColorScheme[4].sSchemeName, "Production");
  EXPECT_FALSE(gbStdColorFile);
  EXPECT_EQ(gsColorFileFolder, prod.path() + "/");
  EXPECT_EQ(colorSaveFolder(), prod.path() + "/");

  gsCueFolder = other.path() + "/";
  loadColorFileIfExists();
  ASSERT_EQ(gaColorScheme.size(), 5u);
  EXPECT_EQ(gaColorScheme[4].sSchemeName, "Users");
  EXPECT_TRUE(gbStdColorFile);
}

// A file written into another folder (as collecting a production's files
// writes one) is the file in use until the next read: the designer's saves
// go there, and it no longer counts as the user's own file.
TEST_F(ColorFile, AFileWrittenIntoAnotherFolderIsNoLongerTheUsersOwn) {
  jixtest::TempDir collect("jix-colcollect");
  addUserScheme(showScheme("Users"));
  ASSERT_TRUE(saveXMLColorFile(""));
  ASSERT_TRUE(gbStdColorFile);
  ASSERT_TRUE(saveXMLColorFile(collect.path() + "/"));
  EXPECT_EQ(gsColorFile, collect.path() + "/jix_colors.jixc");
  EXPECT_EQ(colorSaveFolder(), collect.path() + "/");
  EXPECT_FALSE(gbStdColorFile);
  ASSERT_TRUE(saveXMLColorFile(""));
  EXPECT_EQ(gsColorFile, gsAppDataPath + "jix_colors.jixc");
  EXPECT_TRUE(gbStdColorFile);
}

// The user's own scheme, chosen for the operational mode, missing from a
// production folder's file: the default stands in while that production is
// open, and the user's scheme is current again with the next production,
// whose folder has no file of its own.
TEST_F(ColorFile, ASchemeAProductionsFileLacksIsCurrentAgainWithTheNextProduction) {
  jixtest::TempDir prod("jix-colprod"), other("jix-colother");
  ASSERT_NO_FATAL_FAILURE(saveUsersAndProductionFiles(prod.path()));
  const std::string sKept = gaOperModeOptions[0].sColorScheme;
  const int nKeptMode = gnOperMode;
  gnOperMode = 0;
  gaOperModeOptions[0].sColorScheme = "Users";
  gsColorScheme = "Users";
  initColorHandler("");
  ASSERT_EQ(grColorScheme.sSchemeName, "Users");
  gsCueFolder = prod.path() + "/";
  loadColorFileIfExists();
  EXPECT_EQ(grColorScheme.sSchemeName, "JIX Default") << "the production's file has no scheme of that name";
  gsCueFolder = other.path() + "/";
  loadColorFileIfExists();
  EXPECT_EQ(grColorScheme.sSchemeName, "Users");
  EXPECT_EQ(gsColorScheme, "Users");
  gaOperModeOptions[0].sColorScheme = sKept;
  gnOperMode = nKeptMode;
}

// A production recovered after a crash is read from the recovery file in the
// user's state folder, which names the production's own file: its colours
// come from the production's folder, as when the production itself is opened.
TEST_F(ColorFile, ARecoveredProductionTakesItsOwnFoldersColours) {
  jixtest::TempDir prod("jix-colprod");
  ASSERT_NO_FATAL_FAILURE(saveUsersAndProductionFiles(prod.path()));
  const std::string sKept = gaOperModeOptions[0].sColorScheme;
  const int nKeptMode = gnOperMode;
  gnOperMode = 0;
  gaOperModeOptions[0].sColorScheme = "Production";
  gsColorScheme = "Production";
  gsStateFolderPath = home.state() + "/Orvane/";
  setRecoveryFilePath();
  gsCueFile = prod.path() + "/Show.jix11";
  jixtest::writeFile(gsCueFile, "x");
  gnLastCue = 0;
  gqLastChangeTime = sysMilliseconds() - 2000;
  gnRecoveryFileTime = 0;
  ASSERT_TRUE(writeXMLRecoveryFile());
  initColorHandler("");  // a new start: the user's file alone
  ASSERT_EQ(grColorScheme.sSchemeName, "JIX Default");

  gsCueFile = gsRecoveryFile;
  gbRecoveryInUse = true;
  openJIXCueFile();
  ASSERT_TRUE(gbCueFileOpen);
  EXPECT_TRUE(readXMLCueFile(ghCueFile, true, gnCueFileStringFormat, gsCueFile));
  closeJIXCueFile(ghCueFile);
  gbRecoveryInUse = false;
  EXPECT_EQ(gsCueFolder, prod.path() + "/");
  EXPECT_EQ(gsColorFile, prod.path() + "/jix_colors.jixc");
  ASSERT_EQ(gaColorScheme.size(), 5u);
  EXPECT_EQ(gaColorScheme[4].sSchemeName, "Production");
  EXPECT_EQ(grColorScheme.sSchemeName, "Production");
  EXPECT_EQ(colorSaveFolder(), prod.path() + "/");
  killRecoveryFile();
  gaOperModeOptions[0].sColorScheme = sKept;
  gnOperMode = nKeptMode;
}

TEST_F(ColorFile, CrossedEndTagsStopTheReadingWithAMessageNamingBothTags) {
  jixtest::writeFile(gsAppDataPath + "jix_colors.jixc",
                     "<?xml version=\"1.0\"?>\r\n<ColorSchemes>\r\n<Scheme><Name>Kept</Name></Scheme>\r\n"
                     "<Scheme>\r\n<Name>Broken\r\n</ColorItem>\r\n</Scheme>\r\n</ColorSchemes>\r\n");
  initColorHandler("");
  ASSERT_EQ(gaColorScheme.size(), 5u);
  EXPECT_EQ(gaColorScheme[4].sSchemeName, "Kept");
  EXPECT_EQ(boxes.text(), "jix_colors.jixc\tEncountered </ColorItem> but expecting </Name>\n");
}

TEST_F(ColorFile, ASchemeIsExportedToItsOwnFileAndImportedAgainUnderItsName) {
  jixtest::TempDir dir("jix-colexport");
  gsCueFolder = dir.path() + "/";
  const tyColorScheme s = showScheme("My Show");
  EXPECT_EQ(defaultExportFileName("My Show"), dir.path() + "/jix_colors My Show.jixcs");
  EXPECT_EQ(defaultExportFileName("?*"), dir.path() + "/jix_colors.jixcs");
  const std::string sFile = dir.path() + "/exported.jixcs";
  guiQueueRequesterAnswer(sFile);
  ASSERT_TRUE(exportColorScheme(s));
  EXPECT_EQ(boxes.take(), "Export Color Scheme My Show\t" + dir.path() + "/jix_colors My Show.jixcs\n");
  const std::string text = jixtest::readFile(sFile);
  EXPECT_EQ(text.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ColorSchemes>\r\n   <Scheme>\r\n", 0),
            0u);

  const int n = importColorScheme(sFile);
  ASSERT_EQ(n, 4);
  expectSameScheme(gaColorScheme[4], s);
  // The same name again is refused.
  EXPECT_EQ(importColorScheme(sFile), -1);
  EXPECT_EQ(boxes.take(),
            "Import Color Scheme\tCannot import color scheme My Show as a scheme of this name already exists\n");
  EXPECT_EQ(gaColorScheme.size(), 5u);
  // Replacing the file is asked; No keeps it.
  guiQueueRequesterAnswer(sFile);
  guiQueueRequesterAnswer("7");
  EXPECT_FALSE(exportColorScheme(showScheme("Other")));
  EXPECT_NE(jixtest::readFile(sFile).find("<Name>My Show</Name>"), std::string::npos);
}

// A replacing export that the disk cannot take whole (here a limit on the
// size of the files this process writes, which fails a write as a full
// disk does) is reported and leaves the file it was to replace whole.
TEST_F(ColorFile, AnExportThatFailsPartWayLeavesTheFileItWasToReplace) {
  jixtest::TempDir dir("jix-colexport");
  gsCueFolder = dir.path() + "/";
  const std::string sFile = dir.path() + "/exported.jixcs";
  guiQueueRequesterAnswer(sFile);
  ASSERT_TRUE(exportColorScheme(showScheme("My Show")));
  const std::string sBefore = jixtest::readFile(sFile);
  ASSERT_GT(sBefore.size(), 2048u);
  boxes.take();
  guiQueueRequesterAnswer(sFile);
  guiQueueRequesterAnswer("6");  // Yes, replace it
  bool bExported = true;
  {
    const jixtest::FileSizeLimit full(1024);
    bExported = exportColorScheme(showScheme("Other"));
  }
  EXPECT_FALSE(bExported);
  EXPECT_NE(boxes.take().find("\tError creating " + sFile + "\n"), std::string::npos);
  EXPECT_EQ(jixtest::readFile(sFile), sBefore);
}

// A scheme element that carries no Name element at all is dropped as an
// empty name is: in the user's file, and in a file given to the import,
// where the next scheme with a name is the one imported.
TEST_F(ColorFile, ASchemeWithoutANameElementIsNeitherReadNorImported) {
  const std::string sNameless =
      "<Scheme>\r\n<ColorItem><ItemCode>QF</ItemCode><BackColor>#010203</BackColor></ColorItem>\r\n</Scheme>\r\n";
  jixtest::writeFile(gsAppDataPath + "jix_colors.jixc",
                     "<?xml version=\"1.0\"?>\r\n<ColorSchemes>\r\n" + sNameless +
                         "<Scheme><Name>Named</Name></Scheme>\r\n</ColorSchemes>\r\n");
  initColorHandler("");
  ASSERT_EQ(gaColorScheme.size(), 5u);
  EXPECT_EQ(gaColorScheme[4].sSchemeName, "Named");

  jixtest::TempDir dir("jix-colimport");
  const std::string sFile = dir.path() + "/nameless.jixcs";
  jixtest::writeFile(sFile, "<?xml version=\"1.0\"?>\r\n<ColorSchemes>\r\n" + sNameless + "</ColorSchemes>\r\n");
  EXPECT_EQ(importColorScheme(sFile), -1);
  EXPECT_EQ(boxes.take(), "") << "nothing to import is no name clash";
  jixtest::writeFile(sFile, "<?xml version=\"1.0\"?>\r\n<ColorSchemes>\r\n" + sNameless +
                                "<Scheme><Name>Later</Name></Scheme>\r\n</ColorSchemes>\r\n");
  ASSERT_EQ(importColorScheme(sFile), 5);
  EXPECT_EQ(gaColorScheme[5].sSchemeName, "Later");
  EXPECT_EQ(gaColorScheme[5].aColorItem[JIX_COL_QF].nBackColor, gaColorScheme[0].aColorItem[JIX_COL_QF].nBackColor);
}

TEST_F(ColorFile, OnlyTheFirstSchemeOfAFileIsImported) {
  addUserScheme(showScheme("One"));
  addUserScheme(showScheme("Two"));
  jixtest::TempDir dir("jix-colimport");
  ASSERT_TRUE(saveXMLColorFile(dir.path()));
  gaColorScheme.resize(4);
  EXPECT_EQ(importColorScheme(dir.path() + "/jix_colors.jixc"), 4);
  ASSERT_EQ(gaColorScheme.size(), 5u);
  EXPECT_EQ(gaColorScheme[4].sSchemeName, "One");
  EXPECT_EQ(importColorScheme(dir.path() + "/missing.jixcs"), -1);
}

}  // namespace
