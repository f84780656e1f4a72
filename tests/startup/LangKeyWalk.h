#pragma once
// A walk of the sources' language lookups (Lang, LangWithParams and the
// Ellipsis, Space and Colon forms): each group and key the program can ask
// for, with the place that asks.
#include <map>
#include <string>
#include <vector>

namespace jixtest {

struct tyLangLookup {
  std::string sWhere;  // file:line of the text the key was read from
  std::string sGroup, sKey;
};

struct tyLangWalk {
  std::vector<tyLangLookup> lookups;
  std::vector<std::string> unresolved;  // "file:line: expression" the walk cannot follow
};

struct tySourceText {
  std::string sRel, sText;
};

// The texts an expression the sources do not spell out can take, by file
// ("*" for any) and expression (blanks squeezed out): {"file|expr", texts}.
// An entry "file|groupExpr|keyExpr" gives whole "group/key" pairs for a
// lookup whose group and key come from the same record.
using tyLangLeaves = std::map<std::string, std::vector<std::string>>;

tyLangWalk walkLangLookups(const std::vector<tySourceText>& files, const tyLangLeaves& leaves);

// The walk over the program's own sources (src/ under sSourceDir), with the
// texts of the tables and code functions its keys are made from.
tyLangWalk walkProgramLangLookups(const std::string& sSourceDir);

}  // namespace jixtest
