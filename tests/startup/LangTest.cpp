#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>

#include "BoxLog.h"
#include "TempHome.h"
#include "startup/Lang.h"

namespace {

class LangTest : public ::testing::Test {
protected:
  void SetUp() override {
    registerLanguages();
    LoadLanguage("ENUS", 0);
  }
};

TEST_F(LangTest, GroupAndKeyMatchWithoutRegardToCase) {
  EXPECT_EQ(Lang("common", "yes"), "Yes");
  EXPECT_EQ(Lang("COMMON", "YES"), "Yes");
  EXPECT_EQ(Lang("Common", "ValErr"), "Validation Error");
}

TEST_F(LangTest, MissingKeysAndGroupsGiveTheDefault) {
  // "Yet" sorts between keys of the same first letter: the scan stops there.
  EXPECT_EQ(Lang("Common", "Yet"), "##### String not found! #####");
  EXPECT_EQ(Lang("Common", "Yes", "x"), "Yes");
  EXPECT_EQ(Lang("Common", "Nope", "fallback"), "fallback");
  EXPECT_EQ(Lang("Common", ""), kLangNotFound);
  EXPECT_EQ(Lang("NoSuchGroup", "Yes"), kLangNotFound);
  EXPECT_EQ(gnLangCurrGroup.load(), 0);
  EXPECT_EQ(Lang("", "Yes"), kLangNotFound);
}

TEST_F(LangTest, LookupsInTurnInDifferentGroupsBothSucceed) {
  EXPECT_EQ(Lang("Menu", "mnuSave"), "Save");
  EXPECT_EQ(Lang("CueType", "A"), "Video/Images");
  EXPECT_EQ(Lang("Menu", "mnuSave"), "Save");
}

TEST_F(LangTest, EscapesAreReplacedBeforeTheValues) {
  EXPECT_EQ(LangWithParams("DevMap", "DevMapFileExportedTo", "x"), "Device map file exported to \"x\"");
  // A "\n" inside a value stays as it is.
  EXPECT_EQ(LangWithParams("DevMap", "DevMapFileExportedTo", "a\\nb"),
            "Device map file exported to \"a\\nb\"");
}

TEST_F(LangTest, PlaceholdersNeedAllLowerValues) {
  EXPECT_EQ(LangWithParams("Errors", "MustBeGreaterThan", "A", "B"), "A must be greater than B");
  EXPECT_EQ(LangWithParams("Errors", "CannotChangeMaxLevel", "x", "*!*", "b"),
            "Cannot change x to $2dB because $3 has a level setting of $4dB");
  EXPECT_EQ(LangWithParams("Errors", "CannotChangeMaxLevel", "a", "b", "c", "d"),
            "Cannot change a to bdB because c has a level setting of ddB");
  // A value holding "$2" is replaced in turn.
  EXPECT_EQ(LangWithParams("Errors", "MustBeGreaterThan", "$2", "B"), "B must be greater than B");
}

TEST_F(LangTest, SuffixVariantsAppendAlsoToTheDefault) {
  EXPECT_EQ(LangEllipsis("Menu", "mnuSave"), "Save...");
  EXPECT_EQ(LangSpace("Menu", "mnuSave"), "Save ");
  EXPECT_EQ(LangColon("Menu", "mnuSave"), "Save: ");
  EXPECT_EQ(LangEllipsis("Menu", "nothing"), kLangNotFound + "...");
}

TEST_F(LangTest, EveryGroupIsSortedAndIndexedByFirstCharacter) {
  EXPECT_EQ(gnLangGroupCount, 95);
  for (int g = 1; g <= gnLangGroupCount; g++) {
    const tyLangGroup& grp = gaLangGroup[g];
    for (int i = grp.nFirstIndex; i < grp.nLastIndex; i++) EXPECT_LT(gaLangKey[i], gaLangKey[i + 1]);
    for (int i = grp.nFirstIndex; i <= grp.nLastIndex; i++) {
      int slot = (unsigned char)gaLangKey[i][0];
      EXPECT_LE(grp.aFirstCharIndex[slot], i);
      EXPECT_EQ(gaLangKey[grp.aFirstCharIndex[slot]][0], gaLangKey[i][0]);
      EXPECT_EQ(Lang(grp.sGroupName, gaLangKey[i], "?") != "?", true) << gaLangKey[i];
    }
  }
}

TEST_F(LangTest, OverlayReplacesOnlyWhatItHas) {
  LoadLanguage("DE", 0);
  EXPECT_EQ(Lang("Common", "Yes"), "Ja");
  EXPECT_EQ(Lang("Common", "ValErr"), "Prüffehler");
  // The British table holds only what the UK spells otherwise: the rest is
  // English, and nothing of the German overlay before it is left.
  LoadLanguage("ENGB", 0);
  EXPECT_EQ(Lang("WSP", "Initializing"), "Initialising");
  EXPECT_EQ(Lang("Common", "Yes"), "Yes");
  EXPECT_EQ(Lang("Common", "ValErr"), "Validation Error");
  EXPECT_EQ(gnLangGroupCount, 95);
}

TEST_F(LangTest, UnsupportedCodeShowsOneMessageAndRunsInEnglish) {
  jixtest::TempHome home;
  std::string shown;
  {
    jixtest::BoxLog boxes;
    LoadLanguage("XX", 0);
    shown = boxes.text();
  }
  EXPECT_EQ(shown, "LoadLanguage\tLanguage Code XX not supported by LoadLanguage()\n");
  EXPECT_EQ(Lang("Common", "Yes"), "Yes");
}

TEST_F(LangTest, RegistryHoldsTheNineTablesInOrder) {
  ASSERT_EQ(gaLanguage.size(), 9u);
  const char* codes[] = {"ENUS", "ENGB", "FR", "IT", "ES", "CA", "DE", "JP", "PL"};
  for (int i = 0; i < 9; i++) {
    EXPECT_EQ(gaLanguage[i].sLangCode, codes[i]);
    EXPECT_FALSE(builtInLangTable(codes[i]).empty()) << codes[i];
  }
  EXPECT_EQ(gaLanguage[0].sLangName, "English (US)");
}

// Every lookup the program's sources spell out with a literal group and key
// (a key built at run time is followed by "+" and is left out) finds its text
// in the English table; a missing one would show the not-found text on screen.
TEST_F(LangTest, EveryLiteralLookupInTheSourcesIsInTheEnglishTable) {
  const std::regex call(
      R"re(\b(?:Lang|LangWithParams|LangEllipsis|LangSpace|LangColon)\(\s*"([^"\\]*)"\s*,\s*"([^"\\]*)"\s*[,)])re");
  const std::string missing = "\x01 missing";
  std::set<std::string> absent;
  int found = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(JIX_SOURCE_DIR "/src")) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    const std::string text = jixtest::readFile(entry.path().string());
    for (std::sregex_iterator m(text.begin(), text.end(), call), end; m != end; ++m) {
      ++found;
      if (Lang((*m)[1].str(), (*m)[2].str(), missing) == missing)
        absent.insert((*m)[1].str() + "/" + (*m)[2].str() + " in " + entry.path().filename().string());
    }
  }
  EXPECT_GT(found, 100) << "the scan found too few lookups to be reading the sources";
  for (const std::string& a : absent) ADD_FAILURE() << "not in the English table: " << a;
}

}  // namespace
