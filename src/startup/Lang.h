#pragma once
// Language tables and text lookup. Every text shown to a user is looked up by
// group and key; English is always loaded and the chosen language laid over it.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct tyLangGroup {
  std::string sGroupName;      // upper-cased
  int nFirstIndex = 0;         // first record in gaLangKey
  int nLastIndex = -1;         // nFirstIndex - 1 for an empty group
  int aFirstCharIndex[256] = {};  // first sorted record whose key starts with code c (255: 255 and up)
};

struct tyLanguage {
  std::string sLangCode;
  std::string sLangName;
  std::string sCredit;
};

extern int gnLangGroupCount;
extern int gnLangStringCount;
extern std::vector<tyLangGroup> gaLangGroup;   // 0..gnLangGroupCount; entry 0 is empty
extern std::vector<std::string> gaLangKey;     // 1-based, upper-cased keys
extern std::vector<std::string> gaLangText;    // same index as gaLangKey
extern std::atomic<int> gnLangCurrGroup;       // group of the last lookup; 0 = none
extern std::vector<tyLanguage> gaLanguage;     // the built-in tables, in registry order

inline const std::string kLangNotFound = "##### String not found! #####";

void registerLanguages();
// A text kept from the tables (looked up once, the first time it is shown)
// is looked up again once the tables' texts were loaded again: true, with
// nTaken brought up to date, when they were loaded since nTaken was.
bool langTextsLoadedSince(uint64_t& nTaken);
// How the readers of a language write: the name of their locale as the
// toolkit's own translations know it ("de", "ja", "en_GB") and the decimal
// separator of their numbers (a comma in the languages of continental
// Europe, a point in English and Japanese).
std::string localeOfLanguage(const std::string& sLangCode);
char decimalMarkerOfLanguage(const std::string& sLangCode);
void loadENUS();
int LoadLanguage(const std::string& sLangCode, int bShowIds);
std::string Lang(const std::string& sGroup, const std::string& sKey,
                 const std::string& sDefault = kLangNotFound);
std::string LangWithParams(const std::string& sGroup, const std::string& sKey,
                           const std::string& s1, const std::string& s2 = "*!*",
                           const std::string& s3 = "*!*", const std::string& s4 = "*!*");
std::string LangEllipsis(const std::string& sGroup, const std::string& sKey);
std::string LangSpace(const std::string& sGroup, const std::string& sKey);
std::string LangColon(const std::string& sGroup, const std::string& sKey);

// The lines of a table that are not records (identifier, key and text
// separated by two tabs), remarks or blank: each as "file:line: what is wrong".
std::vector<std::string> langTableFaults(std::string_view table, const std::string& sFile);
// Lays a table over the loaded English texts (LoadLanguage's overlay): each
// text it has replaces the English one; a damaged line changes nothing.
// Returns the table's faults as langTableFaults gives them.
std::vector<std::string> layOverEnglish(std::string_view table, const std::string& sFile);

// The raw text of a built-in table by its code ("ENUS", "DE" ...); empty when
// the program has no such table.
std::string_view builtInLangTable(const std::string& sLangCode);
