// Every language text that the code looks up by literal group and key is in
// the English table: a missing record would show "String not found" in a
// window or a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "startup/Lang.h"

namespace {

namespace fs = std::filesystem;

struct tyLookup {
  std::string sWhere, sGroup, sKey;
};

// The literal lookups of one source text: Lang("G", "K"), LangWithParams("G", "K", ...),
// and the Ellipsis, Space and Colon forms, also when split over lines; a key
// built at run time ("act" + code) is not a literal lookup.
std::vector<tyLookup> literalLookups(const std::string& sText, const std::string& sFile) {
  static const std::regex re(R"re(\bLang(?:WithParams|Ellipsis|Space|Colon)?\(\s*"([^"\\]*)"\s*,\s*"([^"\\]*)"\s*[,)])re");
  std::vector<tyLookup> out;
  for (auto it = std::sregex_iterator(sText.begin(), sText.end(), re); it != std::sregex_iterator(); ++it) {
    const auto nLine = std::count(sText.begin(), sText.begin() + it->position(), '\n') + 1;
    out.push_back({sFile + ":" + std::to_string(nLine), (*it)[1], (*it)[2]});
  }
  return out;
}

TEST(LangKeys, TheWalkerFindsLiteralLookupsInEveryForm) {
  const auto found = literalLookups("a = Lang(\"G1\", \"K1\");\nb = LangWithParams(\n  \"G2\",\n  \"K2\", x);\n"
                                    "c = LangColon(\"G3\", \"K3\"); d = Lang(sGroup, \"K4\"); e = Lang(\"G5\", \"k\" + s);",
                                    "f");
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[1].sGroup + "/" + found[1].sKey + "@" + found[1].sWhere, "G2/K2@f:2");
  EXPECT_EQ(found[2].sKey, "K3");
}

TEST(LangKeys, EveryLiteralLookupInTheSourcesIsInTheEnglishTable) {
  registerLanguages();
  ASSERT_EQ(LoadLanguage("ENUS", 0), 1);
  int nSeen = 0;
  std::string sMissing;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(JIX_SOURCE_DIR) / "src")) {
    const std::string ext = e.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string sRel = fs::relative(e.path(), JIX_SOURCE_DIR).string();
    for (const tyLookup& l : literalLookups(text.str(), sRel)) {
      ++nSeen;
      if (Lang(l.sGroup, l.sKey) == kLangNotFound) sMissing += "\n" + l.sWhere + ": " + l.sGroup + " / " + l.sKey;
    }
  }
  EXPECT_GT(nSeen, 100) << "the walker found the sources";
  EXPECT_EQ(sMissing, "") << "lookups without a record in the English table";
}

}  // namespace
