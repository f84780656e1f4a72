#pragma once
// The records of a language table's text, as the tables spell them: each
// line "identifier<TAB>key<TAB>text" under the group record before it, up to
// the end record (remarks, blank and damaged lines left out).
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace jixtest {

struct tyLangTableRecord {
  std::string sGroup, sKey, sText;
};

inline std::vector<tyLangTableRecord> langTableRecords(std::string_view table) {
  std::vector<tyLangTableRecord> out;
  std::string sGroup;
  for (size_t pos = 0; pos < table.size();) {
    size_t end = table.find('\n', pos);
    if (end == std::string_view::npos) end = table.size();
    std::string line(table.substr(pos, end - pos));
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#' || std::count(line.begin(), line.end(), '\t') != 2) continue;
    const size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
    const std::string sKey = line.substr(t1 + 1, t2 - t1 - 1), sText = line.substr(t2 + 1);
    if (sKey == "_END_") break;
    if (sKey == "_GROUP_") sGroup = sText;
    else out.push_back({sGroup, sKey, sText});
  }
  return out;
}

}  // namespace jixtest
