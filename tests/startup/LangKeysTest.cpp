// Every group and key the program can ask the language tables for has its
// record in the English table: a missing record shows "String not found" in a
// window or a message (or, where the caller gives its own default, an
// untranslatable text).
//
// The walk reads the sources and follows each lookup's group and key back to
// their texts: literals, choices between literals, keys joined from a prefix
// and a code, a parameter of a small helper (every call of the helper is then
// followed in turn), and the program's tables and code functions that the
// keys are taken from. A key the walk cannot follow fails the test with its
// place, so that a new kind of lookup is added to the walk, not overlooked.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "LangKeyWalk.h"
#include "startup/Lang.h"

namespace {

using jixtest::tyLangLookup;

TEST(LangKeys, TheWalkFollowsEveryFormOfKey) {
  const std::string sSource =
      "a = Lang(\"G1\", \"K1\");\n"
      "b = LangWithParams(\n  \"G2\",\n  bX ? \"K2\" : \"K3\", x);\n"
      "c = LangColon(\"G3\", std::string(\"P\") + (n ? \"a\" : \"b\") + \"2\");\n"
      "std::string W(const char* sKey) { return Lang(\"G4\", sKey); }\n"
      "void use() { d = W(\"K4\"); e = W(b ? \"K5\" : \"K6\");\n"
      "void item(const std::string& sText, int bIsKey) { s = bIsKey ? Lang(\"G5\", sText) : sText; }\n"
      "item(\"K7\", 1); item(sFree, 0); item(\"K8\", true); }\n"
      "f = Lang(\"G6\", sUnknown);\n";
  const jixtest::tyLangWalk walk = jixtest::walkLangLookups({{"f.cpp", sSource}}, {});
  std::vector<std::string> found;
  for (const tyLangLookup& l : walk.lookups) found.push_back(l.sGroup + "/" + l.sKey + "@" + l.sWhere);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"G1/K1@f.cpp:1", "G2/K2@f.cpp:2", "G2/K3@f.cpp:2", "G3/Pa2@f.cpp:5",
                                             "G3/Pb2@f.cpp:5", "G4/K4@f.cpp:7", "G4/K5@f.cpp:7", "G4/K6@f.cpp:7",
                                             "G5/K7@f.cpp:9", "G5/K8@f.cpp:9"}));
  EXPECT_EQ(walk.unresolved, std::vector<std::string>{"f.cpp:10: sUnknown"});
}

TEST(LangKeys, EveryKeyTheProgramCanAskForIsInTheEnglishTable) {
  registerLanguages();
  ASSERT_EQ(LoadLanguage("ENUS", 0), 1);
  const jixtest::tyLangWalk walk = jixtest::walkProgramLangLookups(JIX_SOURCE_DIR);
  EXPECT_GT(walk.lookups.size(), 1500u) << "the walk found the sources";
  std::string sUnresolved;
  for (const std::string& u : walk.unresolved) sUnresolved += "\n" + u;
  EXPECT_EQ(sUnresolved, "") << "lookups whose key the walk cannot follow (teach it in LangKeyWalk.cpp)";
  const std::string sMissing = "\x01";
  std::set<std::string> absent;
  for (const tyLangLookup& l : walk.lookups)
    if (Lang(l.sGroup, l.sKey, sMissing) == sMissing) absent.insert(l.sGroup + " / " + l.sKey + "  (" + l.sWhere + ")");
  std::string sAbsent;
  for (const std::string& a : absent) sAbsent += "\n" + a;
  EXPECT_EQ(sAbsent, "") << "keys without a record in the English table";
}

}  // namespace
