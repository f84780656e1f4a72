#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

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

// A key asked again and again gives the text of the language loaded now.
TEST_F(LangTest, AKeyAskedAgainFollowsTheLanguage) {
  EXPECT_EQ(LangWithParams("Errors", "FileNotFound", "a.wav"), "File not found: a.wav");
  ASSERT_EQ(LoadLanguage("IT", 0), 1);
  EXPECT_EQ(LangWithParams("Errors", "FileNotFound", "a.wav"), "File non trovato: a.wav");
  EXPECT_EQ(LangWithParams("Errors", "FileNotFound", "b.wav"), "File non trovato: b.wav");
  ASSERT_EQ(LoadLanguage("ENUS", 0), 1);
  EXPECT_EQ(LangWithParams("Errors", "FileNotFound", "a.wav"), "File not found: a.wav");
}

// A text asked for by an object of a thread that is destroyed after the
// thread's own objects (as a static object closing devices at the program's
// end asks for one) is the text of its key, and touches nothing destroyed
// (keys too long to be held in place, so that a memory checker sees it).
TEST_F(LangTest, ATextAskedForAfterTheThreadsObjectsWentIsItsKeys) {
  const std::string sWant = Lang("Errors", "CannotChangeMaxLevel");
  ASSERT_NE(sWant, kLangNotFound);
  std::string sAsked;
  std::thread([&sAsked] {
    struct tyAsker {
      std::string& sOut;
      ~tyAsker() { sOut = Lang("Errors", "CannotChangeMaxLevel"); }
    };
    // Made before the thread's first text, so destroyed after what that text made.
    thread_local tyAsker asker{sAsked};
    EXPECT_NE(Lang("DevMap", "DevMapFileExportedTo"), kLangNotFound);
  }).join();
  EXPECT_EQ(sAsked, sWant);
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

// One value goes into every "$1" of the text, at its ends too, and what the
// value holds is never searched for another "$1".
TEST_F(LangTest, OneValueFillsEveryPlaceholderOfItsNumber) {
  ASSERT_TRUE(layOverEnglish("\t_GROUP_\tErrors\n0000\tCannotOpen\t$1 or $1$1, not $2 $1\n"
                             "0000\tCannotLoadCue\t$1\n",
                             "XX.lang")
                  .empty());
  const struct {
    const char* key;
    const char* value;
    const char* text;
  } cases[] = {
      {"CannotOpen", "a", "a or aa, not $2 a"},
      {"CannotOpen", "$1", "$1 or $1$1, not $2 $1"},
      {"CannotOpen", "", " or , not $2 "},
      {"CannotOpen", "x$", "x$ or x$x$, not $2 x$"},
      {"CannotLoadCue", "a long value past the short-string room", "a long value past the short-string room"},
      {"FileOpenFailure", "a", "File open failure"},
  };
  for (const auto& c : cases) EXPECT_EQ(LangWithParams("Errors", c.key, c.value), c.text) << c.key << " " << c.value;
}

TEST_F(LangTest, SuffixVariantsAppendAlsoToTheDefault) {
  EXPECT_EQ(LangEllipsis("Menu", "mnuSave"), "Save...");
  EXPECT_EQ(LangSpace("Menu", "mnuSave"), "Save ");
  EXPECT_EQ(LangColon("Menu", "mnuSave"), "Save: ");
  EXPECT_EQ(LangEllipsis("Menu", "nothing"), kLangNotFound + "...");
}

// The status line's word at close-down, in both English tables.
TEST_F(LangTest, TheCloseDownStatusSaysTheProgramIsClosingDown) {
  for (const char* sCode : {"ENUS", "ENGB"}) {
    ASSERT_EQ(LoadLanguage(sCode, 0), 1) << sCode;
    EXPECT_EQ(Lang("WMN", "ClosingJIX"), "JIX closing down - please wait") << sCode;
  }
  LoadLanguage("ENUS", 0);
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
  // The British table differs only where the UK spells otherwise, and
  // nothing of the German overlay before it is left.
  LoadLanguage("ENGB", 0);
  EXPECT_EQ(Lang("WSP", "Initializing"), "Initialising");
  EXPECT_EQ(Lang("Common", "Yes"), "Yes");
  EXPECT_EQ(Lang("Common", "ValErr"), "Validation Error");
  EXPECT_EQ(gnLangGroupCount, 95);
}

TEST_F(LangTest, DamagedLinesAreNamedByFileAndLineAndLeaveTheEnglishText) {
  const std::string sTable =
      "# remark\n"
      "\t_GROUP_\tCommon\n"
      "0096\tYes\tJa\n"
      "0000 No Nein\n"                    // blanks for tabs
      "0092\tValErr\tFehler\tbei\n"     // a tab in the text
      "0000\t\tLeer\n"                   // no key
      "\r\n"
      "0000\tCopy\tKopieren\r\n"
      "\t_GROUP_\t\n"                    // a group without a name
      "\t_END_\t\n"
      "0000 after the end\n";
  EXPECT_EQ(layOverEnglish(sTable, "XX.lang"),
            (std::vector<std::string>{"XX.lang:4: not identifier, key and text separated by two tabs",
                                      "XX.lang:5: not identifier, key and text separated by two tabs",
                                      "XX.lang:6: no key", "XX.lang:9: a group without a name"}));
  EXPECT_EQ(Lang("Common", "Yes"), "Ja");
  EXPECT_EQ(Lang("Common", "Copy"), "Kopieren");
  EXPECT_EQ(Lang("Common", "No"), "No");
  EXPECT_EQ(Lang("Common", "ValErr"), "Validation Error");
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

}  // namespace
