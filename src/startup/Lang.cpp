#include "startup/Lang.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "common/StringUtils.h"
#include "ui/PreWindows.h"

namespace jixlang {
extern const std::pair<std::string_view, std::string_view> kTables[];
}

int gnLangGroupCount = 0;
int gnLangStringCount = 0;
std::vector<tyLangGroup> gaLangGroup;
std::vector<std::string> gaLangKey;
std::vector<std::string> gaLangText;
std::atomic<int> gnLangCurrGroup{0};
std::vector<tyLanguage> gaLanguage;

namespace {

// The tables' indices are rebuilt only by loadENUS; a language laid over
// English changes texts, not places.
std::atomic<int> gnLangIndexBuilds{0};
// The loads of the tables' texts: English, and each table laid over it.
std::atomic<uint64_t> gnLangTextLoads{1};

struct tyLangRecord {
  std::string_view id, key, text;
};

// Splits a table into its records: one per line, identifier, key and text
// separated by tabs. Lines starting with '#' are remarks for translators.
std::vector<tyLangRecord> splitTable(std::string_view table) {
  std::vector<tyLangRecord> out;
  size_t pos = 0;
  while (pos < table.size()) {
    size_t end = table.find('\n', pos);
    if (end == std::string_view::npos) end = table.size();
    std::string_view line = table.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    tyLangRecord r;
    size_t t1 = line.find('\t');
    r.id = line.substr(0, t1);
    if (t1 != std::string_view::npos) {
      size_t t2 = line.find('\t', t1 + 1);
      r.key = line.substr(t1 + 1, t2 == std::string_view::npos ? std::string_view::npos : t2 - t1 - 1);
      if (t2 != std::string_view::npos) r.text = line.substr(t2 + 1);
    }
    out.push_back(r);
    if (r.key == "_END_") break;
  }
  return out;
}

std::string upper(std::string_view s) { return upperCaseText(std::string(s)); }

// Code of the first character of a UTF-8 text, 0 when empty.
int firstCharCode(const std::string& s) {
  if (s.empty()) return 0;
  unsigned char c = (unsigned char)s[0];
  if (c < 0x80) return c;
  int n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
  int code = c & (0x3F >> n);
  for (int i = 1; i <= n && i < (int)s.size(); i++) code = (code << 6) | ((unsigned char)s[i] & 0x3F);
  return code;
}

int charSlot(const std::string& key) { return std::min(firstCharCode(key), 255); }

int findGroup(const std::string& upperName) {
  for (int g = 1; g <= gnLangGroupCount; g++)
    if (gaLangGroup[g].sGroupName == upperName) return g;
  return 0;
}

void showUnsupported(const std::string& code) {
  jixMessageRequester("LoadLanguage",
                      "Language Code " + code + " not supported by LoadLanguage()", 0);
}

}  // namespace

std::string_view builtInLangTable(const std::string& sLangCode) {
  for (int i = 0; !jixlang::kTables[i].first.empty(); i++)
    if (jixlang::kTables[i].first == sLangCode) return jixlang::kTables[i].second;
  return {};
}

void registerLanguages() {
  // Each language by its own name, so that its readers find it in a list
  // shown in any language.
  gaLanguage = {
      {"ENUS", "English (US)", "The jixplay developers"},
      {"ENGB", "English (GB)", "The jixplay developers"},
      {"FR", "Français", ""},
      {"IT", "Italiano", ""},
      {"ES", "Español", ""},
      {"CA", "Català", ""},
      {"DE", "Deutsch", ""},
      {"JP", "日本語", ""},
      {"PL", "Polski", ""},
  };
}

std::string localeOfLanguage(const std::string& sLangCode) {
  static const std::pair<const char*, const char*> kLocales[] = {{"ENUS", "en_US"}, {"ENGB", "en_GB"}, {"FR", "fr"},
                                                                 {"IT", "it"},    {"ES", "es"},     {"CA", "ca"},
                                                                 {"DE", "de"},    {"JP", "ja"},     {"PL", "pl"}};
  for (const auto& [sCode, sLocale] : kLocales)
    if (sLangCode == sCode) return sLocale;
  return "en_US";
}

char decimalMarkerOfLanguage(const std::string& sLangCode) {
  for (const char* sCode : {"FR", "IT", "ES", "CA", "DE", "PL"})
    if (sLangCode == sCode) return ',';
  return '.';
}

void loadENUS() {
  std::vector<tyLangRecord> recs = splitTable(builtInLangTable("ENUS"));
  gnLangGroupCount = 0;
  gnLangStringCount = 0;
  for (const auto& r : recs) {
    if (r.key == "_END_") break;
    if (r.key == "_GROUP_") gnLangGroupCount++;
    else gnLangStringCount++;
  }
  gaLangGroup.assign(gnLangGroupCount + 1, tyLangGroup{});
  std::vector<std::string> combined(gnLangStringCount + 1);
  int g = 0, n = 0;
  for (const auto& r : recs) {
    if (r.key == "_END_") break;
    if (r.key == "_GROUP_") {
      gaLangGroup[g].nLastIndex = n;
      g++;
      gaLangGroup[g].sGroupName = upper(r.text);
      gaLangGroup[g].nFirstIndex = n + 1;
    } else {
      n++;
      combined[n] = upper(r.key) + '\x01' + std::string(r.text);
    }
  }
  gaLangGroup[g].nLastIndex = n;
  gaLangGroup[0].nLastIndex = gaLangGroup[0].nFirstIndex - 1;

  gaLangKey.assign(gnLangStringCount + 1, "");
  gaLangText.assign(gnLangStringCount + 1, "");
  for (int gi = 1; gi <= gnLangGroupCount; gi++) {
    tyLangGroup& grp = gaLangGroup[gi];
    if (grp.nLastIndex < grp.nFirstIndex) continue;
    std::sort(combined.begin() + grp.nFirstIndex, combined.begin() + grp.nLastIndex + 1);
    for (int i = grp.nFirstIndex; i <= grp.nLastIndex; i++) {
      size_t sep = combined[i].find('\x01');
      gaLangKey[i] = combined[i].substr(0, sep);
      gaLangText[i] = combined[i].substr(sep + 1);
      int slot = charSlot(gaLangKey[i]);
      if (grp.aFirstCharIndex[slot] == 0) grp.aFirstCharIndex[slot] = i;
    }
  }
  gnLangCurrGroup = 0;
  gnLangIndexBuilds.fetch_add(1, std::memory_order_relaxed);
  gnLangTextLoads.fetch_add(1, std::memory_order_relaxed);
}

std::vector<std::string> langTableFaults(std::string_view table, const std::string& sFile) {
  std::vector<std::string> out;
  int nLine = 0;
  for (size_t pos = 0; pos < table.size();) {
    size_t end = table.find('\n', pos);
    if (end == std::string_view::npos) end = table.size();
    std::string_view line = table.substr(pos, end - pos);
    pos = end + 1;
    nLine++;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::string sWhere = sFile + ":" + std::to_string(nLine) + ": ";
    if (std::count(line.begin(), line.end(), '\t') != 2) {
      out.push_back(sWhere + "not identifier, key and text separated by two tabs");
      continue;
    }
    const tyLangRecord r = splitTable(line).front();
    if (r.key.empty()) out.push_back(sWhere + "no key");
    else if (r.key == "_GROUP_" && r.text.empty()) out.push_back(sWhere + "a group without a name");
    else if (r.key == "_END_") break;
  }
  return out;
}

std::vector<std::string> layOverEnglish(std::string_view table, const std::string& sFile) {
  const std::vector<std::string> faults = langTableFaults(table, sFile);
  int first = 0, last = -1;
  bool inGroup = false;
  for (const auto& r : splitTable(table)) {
    if (r.key == "_END_") break;
    if (r.key == "_GROUP_") {
      int g = findGroup(upper(r.text));
      inGroup = g > 0;
      if (inGroup) {
        first = gaLangGroup[g].nFirstIndex;
        last = gaLangGroup[g].nLastIndex;
      }
      continue;
    }
    std::string_view t = r.text;
    size_t a = t.find_first_not_of(' ');
    // A line with a tab in its text is not a record: English stays.
    if (!inGroup || a == std::string_view::npos || t.find('\t') != std::string_view::npos) continue;
    std::string key = upper(r.key);
    for (int i = first; i <= last; i++) {
      if (gaLangKey[i] == key) {
        gaLangText[i] = std::string(r.text);
        break;
      }
    }
  }
  gnLangTextLoads.fetch_add(1, std::memory_order_relaxed);
  return faults;
}

bool langTextsLoadedSince(uint64_t& nTaken) {
  const uint64_t n = gnLangTextLoads.load(std::memory_order_relaxed);
  if (nTaken == n) return false;
  nTaken = n;
  return true;
}

int LoadLanguage(const std::string& sLangCode, int /*bShowIds*/) {
  loadENUS();
  if (sLangCode == "ENUS") return 1;
  static const char* const kCodes[] = {"CA", "DE", "ENGB", "ENUS", "ES", "FR", "IT", "JP", "PL"};
  std::string code = sLangCode;
  if (std::find(std::begin(kCodes), std::end(kCodes), code) == std::end(kCodes)) {
    showUnsupported(sLangCode);
    code = "ENUS";
  }
  // A damaged line of a built-in table is the builders' fault, not the
  // operator's: it is named on the standard error and English shows instead.
  for (const std::string& f : layOverEnglish(builtInLangTable(code), code + ".lang"))
    std::fprintf(stderr, "jixplay: language table %s; English is used for it\n", f.c_str());
  return 1;
}

namespace {

// The place of the text of a key in its group, 0 when there is none.
int findKeyIndex(const std::string& sGroup, const std::string& sKey) {
  std::string group = upper(sGroup), key = upper(sKey);
  int g = gnLangCurrGroup.load(std::memory_order_relaxed);
  if (g < 0 || g > gnLangGroupCount || gaLangGroup[g].sGroupName != group) {
    g = findGroup(group);
    gnLangCurrGroup.store(g, std::memory_order_relaxed);
  }
  if (g == 0) return 0;
  const tyLangGroup& grp = gaLangGroup[g];
  for (int i = grp.aFirstCharIndex[charSlot(key)]; i > 0 && i <= grp.nLastIndex; i++) {
    int cmp = key.compare(gaLangKey[i]);
    if (cmp < 0) break;
    if (cmp == 0) return i;
  }
  return 0;
}

// The last key each thread asked, as it was written, and its place: a load
// asks for the missing-file text once for every missing item. Once the
// thread's own objects go, at its end or the program's, the texts are found
// without it: an object destroyed after it (a static one's closing, say)
// may still ask for one.
struct tyLastLangKey {
  std::string sGroup, sKey;
  int nIndex = 0;
  int nBuild = -1;
  ~tyLastLangKey();
};
thread_local bool tbLastLangKeyGone = false;  // nothing to destroy: readable to the thread's end
thread_local tyLastLangKey gLastLangKey;
tyLastLangKey::~tyLastLangKey() { tbLastLangKeyGone = true; }

// The stored text of a key, null when there is none.
const std::string* storedText(const std::string& sGroup, const std::string& sKey) {
  if (gaLangGroup.empty()) return nullptr;  // before the tables are loaded
  if (tbLastLangKeyGone) {
    const int i = findKeyIndex(sGroup, sKey);
    return i == 0 ? nullptr : &gaLangText[i];
  }
  tyLastLangKey& last = gLastLangKey;
  const int build = gnLangIndexBuilds.load(std::memory_order_relaxed);
  if (last.nBuild != build || last.sKey != sKey || last.sGroup != sGroup) {
    last.nIndex = findKeyIndex(sGroup, sKey);
    last.sGroup = sGroup;
    last.sKey = sKey;
    last.nBuild = build;
  }
  return last.nIndex == 0 ? nullptr : &gaLangText[last.nIndex];
}

bool hasEscapes(const std::string& text) {
  return text.find("\\n") != std::string::npos || text.find("\\q") != std::string::npos;
}

// The text with every "$1" replaced by s1, built in one piece; s1 itself is
// not searched, as replaceAllText does not search what it puts in.
std::string withFirstParam(const std::string& text, const std::string& s1) {
  std::string out;
  out.reserve(text.size() + s1.size());  // room for the usual one "$1"
  size_t from = 0;
  for (size_t p = text.find("$1"); p != std::string::npos; p = text.find("$1", from)) {
    out.append(text, from, p - from).append(s1);
    from = p + 2;
  }
  out.append(text, from, std::string::npos);
  return out;
}

}  // namespace

std::string Lang(const std::string& sGroup, const std::string& sKey, const std::string& sDefault) {
  const std::string* stored = storedText(sGroup, sKey);
  if (!stored) return sDefault;
  std::string text = *stored;
  if (text.find("\\n") != std::string::npos) replaceAllText(text, "\\n", "\n");
  if (text.find("\\q") != std::string::npos) replaceAllText(text, "\\q", "\"");
  return text;
}

std::string LangWithParams(const std::string& sGroup, const std::string& sKey, const std::string& s1,
                           const std::string& s2, const std::string& s3, const std::string& s4) {
  // One parameter into a text without escapes (a load's text for every
  // missing file) is built straight from the stored text.
  if (s2 == "*!*")
    if (const std::string* stored = storedText(sGroup, sKey); stored && !hasEscapes(*stored))
      return withFirstParam(*stored, s1);
  std::string t = Lang(sGroup, sKey);
  replaceAllText(t, "$1", s1);
  if (s2 != "*!*") {
    replaceAllText(t, "$2", s2);
    if (s3 != "*!*") {
      replaceAllText(t, "$3", s3);
      if (s4 != "*!*") replaceAllText(t, "$4", s4);
    }
  }
  return t;
}

std::string LangEllipsis(const std::string& sGroup, const std::string& sKey) {
  return Lang(sGroup, sKey) + "...";
}
std::string LangSpace(const std::string& sGroup, const std::string& sKey) { return Lang(sGroup, sKey) + " "; }
std::string LangColon(const std::string& sGroup, const std::string& sKey) { return Lang(sGroup, sKey) + ": "; }
