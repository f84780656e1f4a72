// The eight tables laid over English: each line a record, each record one
// that English has, its "$n" values the English text's, its text UTF-8, a
// record that is data (not interface) as English has it; and,
// for the tables that are finished, every English record there. A failure
// lists exactly the records at fault, by group and key.
//
// A table's check that it holds every English record is enabled once the
// table is finished: add its code to kFinishedTables. The others' can be run
// with --gtest_also_run_disabled_tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "LangTableRecords.h"
#include "startup/Lang.h"

namespace {

const std::vector<std::string> kFinishedTables = {"ENGB", "DE", "FR", "ES", "IT", "CA", "PL", "JP"};

// Records whose text is data, not interface: a table gives them as English
// has them. The default video-audio device's name is written to production
// files (and left out where a sub-cue uses the default) and compared with the
// names read from them, so a production made in one language would lose its
// video sound in another.
const std::vector<std::pair<std::string, std::string>> kDataRecords = {{"INIT", "DEFVIDAUDDEV"}};
const std::vector<std::string> kOverlayTables = {"ENGB", "DE", "FR", "ES", "IT", "CA", "PL", "JP"};

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

struct tyTable {
  struct tyRecord {
    std::string sGroup, sKey, sText;  // as the table spells them
  };
  std::map<std::string, std::map<std::string, tyRecord>> groups;  // by upper-cased group and key
  std::vector<std::string> duplicates;                                // "group / key" held twice
};

// The records of a table by upper-cased group and key (damaged lines are
// the loader's faults, checked on their own).
tyTable readTable(std::string_view table) {
  tyTable t;
  for (const jixtest::tyLangTableRecord& r : jixtest::langTableRecords(table))
    if (!t.groups[upper(r.sGroup)].emplace(upper(r.sKey), tyTable::tyRecord{r.sGroup, r.sKey, r.sText}).second)
      t.duplicates.push_back(r.sGroup + " / " + r.sKey);
  return t;
}

// The "$1" to "$4" a text holds.
std::set<char> values(const std::string& s) {
  std::set<char> out;
  for (size_t i = s.find('$'); i != std::string::npos; i = s.find('$', i + 1))
    if (i + 1 < s.size() && s[i + 1] >= '1' && s[i + 1] <= '4') out.insert(s[i + 1]);
  return out;
}

// The place of the first byte that does not belong to a UTF-8 character;
// npos when the text is UTF-8 throughout.
size_t notUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = (unsigned char)s[i];
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return i;
    for (size_t k = 1; k < n; k++)
      if (((unsigned char)s[i + k] >> 6) != 2) return i;
    i += n;
  }
  return std::string::npos;
}

// A failure naming each entry of a list that should be empty.
void expectNone(const std::vector<std::string>& v, const std::string& sWhat) {
  if (v.empty()) return;
  std::string s;
  for (const std::string& l : v) s += "\n  " + l;
  ADD_FAILURE() << v.size() << " " << sWhat << ":" << s;
}

class LangTable : public ::testing::TestWithParam<std::string> {
protected:
  const tyTable& english() {
    static const tyTable t = readTable(builtInLangTable("ENUS"));
    return t;
  }
  std::string_view raw() { return builtInLangTable(GetParam()); }
};

TEST_P(LangTable, EveryLineIsARecordThatEnglishHasWithItsValuesInUtf8) {
  ASSERT_FALSE(raw().empty()) << "no table " << GetParam();
  const std::string sFile = GetParam() + ".lang";
  expectNone(langTableFaults(raw(), sFile), "damaged lines");
  const size_t nBad = notUtf8(std::string(raw()));
  EXPECT_EQ(nBad, std::string::npos) << sFile << " is not UTF-8 from byte " << nBad;
  const tyTable t = readTable(raw());
  expectNone(t.duplicates, "records held twice in their group");
  std::vector<std::string> unknown, wrongValues;
  for (const auto& [sGroup, keys] : t.groups) {
    // The British table's own group, which the loader passes over.
    if (GetParam() == "ENGB" && sGroup == "WGB") continue;
    const auto g = english().groups.find(sGroup);
    for (const auto& [sKey, r] : keys) {
      if (g == english().groups.end() || !g->second.count(sKey)) {
        unknown.push_back(r.sGroup + " / " + r.sKey);
        continue;
      }
      const std::string& sEnglish = g->second.at(sKey).sText;
      if (values(r.sText) != values(sEnglish))
        wrongValues.push_back(r.sGroup + " / " + r.sKey + ": \"" + r.sText + "\" for \"" + sEnglish + "\"");
    }
  }
  std::vector<std::string> translatedData;
  for (const auto& [sGroup, sKey] : kDataRecords) {
    const auto g = t.groups.find(sGroup);
    if (g == t.groups.end() || !g->second.count(sKey)) continue;
    const tyTable::tyRecord& r = g->second.at(sKey);
    const std::string& sEnglish = english().groups.at(sGroup).at(sKey).sText;
    if (r.sText != sEnglish)
      translatedData.push_back(r.sGroup + " / " + r.sKey + ": \"" + r.sText + "\" for \"" + sEnglish + "\"");
  }
  expectNone(translatedData, "data records that must keep their English text");
  expectNone(unknown, "records the English table does not have");
  expectNone(wrongValues, "texts whose $1..$4 differ from the English text's");
}

// An English text the table translates in one record and leaves in English
// in another: a reader meets the English one where the table has its own
// word for it (a Japanese header "Pan" beside "パン" elsewhere).
TEST_P(LangTable, TranslatesAnEnglishTextAlikeWhereverItHasItsOwnWordForIt) {
  if (GetParam() == "ENGB") GTEST_SKIP() << "the British table is English";
  const tyTable t = readTable(raw());
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> byEnglish;  // text -> (group, key)
  for (const auto& [sGroup, keys] : english().groups)
    for (const auto& [sKey, r] : keys) byEnglish[r.sText].emplace_back(sGroup, sKey);
  std::vector<std::string> left;
  for (const auto& [sEnglish, records] : byEnglish) {
    if (records.size() < 2 || sEnglish.empty()) continue;
    std::string sOwn;
    std::vector<std::string> sameAsEnglish;
    for (const auto& [sGroup, sKey] : records) {
      const auto g = t.groups.find(sGroup);
      const std::string sText = g != t.groups.end() && g->second.count(sKey) ? g->second.at(sKey).sText : sEnglish;
      const bool bData = std::find(kDataRecords.begin(), kDataRecords.end(), std::make_pair(sGroup, sKey)) !=
                         kDataRecords.end();
      if (sText == sEnglish && !bData) sameAsEnglish.push_back(sGroup + " / " + sKey);
      else if (sText != sEnglish) sOwn = sText;
    }
    if (!sOwn.empty())
      for (const std::string& r : sameAsEnglish) left.push_back(r + ": \"" + sEnglish + "\" (elsewhere \"" + sOwn + "\")");
  }
  expectNone(left, "records left in English where the table translates the same text elsewhere");
}

INSTANTIATE_TEST_SUITE_P(Every, LangTable, ::testing::ValuesIn(kOverlayTables),
                         [](const auto& i) { return i.param; });

class LangTableComplete : public LangTable {};

TEST_P(LangTableComplete, HoldsEveryEnglishRecord) {
  const tyTable t = readTable(raw());
  std::vector<std::string> missing;
  for (const auto& [sGroup, keys] : english().groups) {
    const auto g = t.groups.find(sGroup);
    for (const auto& [sKey, r] : keys)
      if (g == t.groups.end() || !g->second.count(sKey))
        missing.push_back(r.sGroup + " / " + r.sKey + "  \"" + r.sText + "\"");
  }
  expectNone(missing, "English records missing from " + GetParam() + ".lang");
}

std::vector<std::string> unfinished() {
  std::vector<std::string> out;
  for (const std::string& c : kOverlayTables)
    if (std::find(kFinishedTables.begin(), kFinishedTables.end(), c) == kFinishedTables.end())
      out.push_back(c);
  return out;
}

// Until a table is finished its completeness check runs only when asked.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LangTableComplete);
INSTANTIATE_TEST_SUITE_P(Finished, LangTableComplete, ::testing::ValuesIn(kFinishedTables),
                         [](const auto& i) { return i.param; });
INSTANTIATE_TEST_SUITE_P(DISABLED_Unfinished, LangTableComplete, ::testing::ValuesIn(unfinished()),
                         [](const auto& i) { return i.param; });

}  // namespace
