#pragma once
// The language tables: every user-visible text by group and key.
#include <array>
#include <atomic>
#include <string>
#include <string_view>
#include <vector>

// What a lookup yields when neither the key nor a default is found.
inline const std::string kLangNotFound = "##### String not found! #####";

struct tyLangGroup {
  std::string sGroupName;  // upper case
  int nFirstIndex = 0;
  int nLastIndex = -1;
  std::array<int, 256> aFirstCharIndex{};  // first entry per first character
};

struct tyLanguage {
  std::string sLangCode;
  std::string sLangName;
  std::string sCreator;
};

extern int gnLangGroupCount;
extern int gnLangStringCount;
extern std::vector<tyLangGroup> gaLangGroup;
extern std::vector<std::string> gaLangKey;
extern std::vector<std::string> gaLangText;
extern std::atomic<int> gnLangCurrGroup;
extern std::vector<tyLanguage> gaLanguage;

void registerLanguages();
int LoadLanguage(const std::string& sLangCode, int bShowIds);
// The built-in table of a language code; empty when there is none.
std::string_view builtInLangTable(const std::string& sLangCode);

std::string Lang(const std::string& group, const std::string& key,
                 const std::string& def = "##### String not found! #####");
std::string LangWithParams(const std::string& group, const std::string& key, const std::string& s1,
                           const std::string& s2 = "*!*", const std::string& s3 = "*!*",
                           const std::string& s4 = "*!*");
std::string LangEllipsis(const std::string& group, const std::string& key);
std::string LangSpace(const std::string& group, const std::string& key);
std::string LangColon(const std::string& group, const std::string& key);
