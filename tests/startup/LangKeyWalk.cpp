#include "LangKeyWalk.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

namespace jixtest {

namespace {

// A function body in a source text, with its parameters' names.
struct tyFrame {
  size_t nHead = 0, nBegin = 0, nEnd = 0;  // name's place, '{' and '}'
  std::string sName;
  std::vector<std::string> params;
};

struct tyFile {
  std::string sRel, sText;  // comments blanked
  std::vector<tyFrame> frames;
  std::vector<size_t> lineStarts;
};

struct tyValue {
  std::string s, sWhere;
};

bool isIdent(char c) { return std::isalnum((unsigned char)c) || c == '_'; }

std::string squeeze(const std::string& s) {
  std::string out;
  for (char c : s)
    if (!std::isspace((unsigned char)c)) out += c;
  return out;
}

std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Comments become blanks (newlines kept), so that the places stay the same
// and code in a comment is not walked.
std::string blankComments(const std::string& s) {
  std::string out = s;
  for (size_t i = 0; i < out.size(); i++) {
    const char c = out[i];
    if (c == '"' || c == '\'') {
      for (i++; i < out.size() && out[i] != c; i++)
        if (out[i] == '\\') i++;
    } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') {
      for (; i < out.size() && out[i] != '\n'; i++) out[i] = ' ';
    } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
      const size_t e = out.find("*/", i + 2);
      const size_t end = e == std::string::npos ? out.size() : e + 2;
      for (; i < end; i++)
        if (out[i] != '\n') out[i] = ' ';
      i--;
    }
  }
  return out;
}

// The place after a quoted literal that starts at i.
size_t skipQuoted(const std::string& s, size_t i) {
  const char q = s[i];
  for (i++; i < s.size() && s[i] != q; i++)
    if (s[i] == '\\') i++;
  return i + 1;
}

// The top-level parts of a text split at a separator character.
std::vector<std::string> splitTop(const std::string& s, char sep) {
  std::vector<std::string> parts;
  int depth = 0;
  size_t from = 0;
  for (size_t i = 0; i < s.size(); i++) {
    const char c = s[i];
    if (c == '"' || c == '\'') {
      i = skipQuoted(s, i) - 1;
    } else if (c == '(' || c == '[' || c == '{') {
      depth++;
    } else if (c == ')' || c == ']' || c == '}') {
      depth--;
    } else if (c == sep && depth == 0) {
      if (sep == '+' && ((i + 1 < s.size() && s[i + 1] == '+') || (i > 0 && s[i - 1] == '+'))) continue;
      parts.push_back(s.substr(from, i - from));
      from = i + 1;
    }
  }
  parts.push_back(s.substr(from));
  return parts;
}

// The text between the parenthesis at i and its match; npos when unmatched.
size_t matchingParen(const std::string& s, size_t i) {
  int depth = 0;
  for (; i < s.size(); i++) {
    const char c = s[i];
    if (c == '"' || c == '\'') {
      i = skipQuoted(s, i) - 1;
    } else if (c == '(') {
      depth++;
    } else if (c == ')' && --depth == 0) {
      return i;
    }
  }
  return std::string::npos;
}

std::string paramName(const std::string& sDecl) {
  std::string d = sDecl.substr(0, sDecl.find('='));
  d = trim(d);
  size_t e = d.size();
  while (e > 0 && (d[e - 1] == ']' || d[e - 1] == '[' || std::isdigit((unsigned char)d[e - 1]))) e--;
  size_t b = e;
  while (b > 0 && isIdent(d[b - 1])) b--;
  return d.substr(b, e - b);
}

// The function bodies of a text: a '{' after "name(params)" (with const,
// noexcept or a trailing return type between) opens one.
void findFrames(tyFile& f) {
  static const std::set<std::string> kNotFunctions = {"if", "for", "while", "switch", "catch", "return", "sizeof"};
  const std::string& s = f.sText;
  std::vector<int> open;  // index in frames, or -1 for another block
  for (size_t i = 0; i < s.size(); i++) {
    const char c = s[i];
    if (c == '"' || c == '\'') {
      i = skipQuoted(s, i) - 1;
    } else if (c == '{') {
      size_t j = i;
      while (j > 0 && std::isspace((unsigned char)s[j - 1])) j--;
      // Words such as const and override between the parameters and the body.
      for (bool more = true; more;) {
        more = false;
        for (const char* w : {"const", "noexcept", "override", "mutable"}) {
          const size_t n = std::strlen(w);
          if (j >= n && s.compare(j - n, n, w) == 0 && (j == n || !isIdent(s[j - n - 1]))) {
            j -= n;
            while (j > 0 && std::isspace((unsigned char)s[j - 1])) j--;
            more = true;
          }
        }
      }
      int nFrame = -1;
      if (j > 0 && s[j - 1] == ')') {
        int depth = 0;
        size_t k = j - 1;
        for (;; k--) {
          if (s[k] == ')') depth++;
          else if (s[k] == '(' && --depth == 0) break;
          if (k == 0) break;
        }
        size_t e = k;
        while (e > 0 && std::isspace((unsigned char)s[e - 1])) e--;
        // A lambda kept in a variable ("auto name = [...](...) {") is named by it.
        if (e > 0 && s[e - 1] == ']') {
          const size_t o = s.rfind('[', e - 1);
          e = o == std::string::npos ? 0 : o;
          while (e > 0 && std::isspace((unsigned char)s[e - 1])) e--;
          if (e > 0 && s[e - 1] == '=') e--;
          while (e > 0 && std::isspace((unsigned char)s[e - 1])) e--;
        }
        size_t b = e;
        while (b > 0 && isIdent(s[b - 1])) b--;
        const std::string sName = s.substr(b, e - b);
        if (!sName.empty() && !kNotFunctions.count(sName) && !std::isdigit((unsigned char)sName[0])) {
          tyFrame fr;
          fr.nHead = b;
          fr.nBegin = i;
          fr.sName = sName;
          // Template arguments hold commas of their own.
          std::string sParams;
          int nAngle = 0;
          for (char ch : s.substr(k + 1, j - 2 - k)) {
            if (ch == '<') nAngle++;
            else if (ch == '>' && nAngle > 0) nAngle--;
            else if (nAngle == 0) sParams += ch;
          }
          for (const std::string& p : splitTop(sParams, ','))
            fr.params.push_back(paramName(p));
          f.frames.push_back(fr);
          nFrame = int(f.frames.size()) - 1;
        }
      }
      open.push_back(nFrame);
    } else if (c == '}' && !open.empty()) {
      if (open.back() >= 0) f.frames[open.back()].nEnd = i;
      open.pop_back();
    }
  }
}

// The n-th member of each record of a table "name[] = {...}" as written
// (each record itself when the records are not braced).
std::vector<std::string> tableElements(const std::string& s, const std::string& sName, int n) {
  const std::regex head("\\b" + sName + R"(\s*(\[[^\]]*\])+\s*=?\s*\{)");
  std::smatch m;
  if (!std::regex_search(s, m, head)) return {};
  const size_t nOpen = size_t(m.position()) + size_t(m.length()) - 1;
  int depth = 0;
  size_t nEnd = nOpen;
  for (size_t i = nOpen; i < s.size(); i++) {
    if (s[i] == '"' || s[i] == '\'') {
      i = skipQuoted(s, i) - 1;
    } else if (s[i] == '{') {
      depth++;
    } else if (s[i] == '}' && --depth == 0) {
      nEnd = i;
      break;
    }
  }
  std::vector<std::string> out;
  for (const std::string& rec : splitTop(s.substr(nOpen + 1, nEnd - nOpen - 1), ',')) {
    const std::string r = trim(rec);
    if (r.empty()) continue;
    if (r.front() != '{') {
      if (n == 0) out.push_back(r);
      continue;
    }
    const std::vector<std::string> members = splitTop(r.substr(1, r.size() - 2), ',');
    if (size_t(n) < members.size()) out.push_back(trim(members[size_t(n)]));
  }
  return out;
}

class Walker {
public:
  Walker(const std::vector<tySourceText>& sources, const tyLangLeaves& leaves) : leaves_(leaves) {
    for (const tySourceText& t : sources) {
      tyFile f;
      f.sRel = t.sRel;
      f.sText = blankComments(t.sText);
      f.lineStarts.push_back(0);
      for (size_t i = 0; i < f.sText.size(); i++)
        if (f.sText[i] == '\n') f.lineStarts.push_back(i + 1);
      findFrames(f);
      files_.push_back(std::move(f));
    }
  }

  tyLangWalk walk() {
    static const std::regex call(R"(\b(Lang|LangWithParams|LangEllipsis|LangSpace|LangColon)\s*\()");
    for (size_t fi = 0; fi < files_.size(); fi++) {
      const tyFile& f = files_[fi];
      for (auto it = std::sregex_iterator(f.sText.begin(), f.sText.end(), call); it != std::sregex_iterator(); ++it) {
        const size_t nAt = size_t(it->position());
        if (nAt > 0 && (f.sText[nAt - 1] == '.' || f.sText[nAt - 1] == ':' || f.sText[nAt - 1] == '>')) continue;
        if (declaration(f, nAt)) continue;
        const size_t nOpen = nAt + size_t(it->length()) - 1;
        const size_t nClose = matchingParen(f.sText, nOpen);
        if (nClose == std::string::npos) continue;
        const std::vector<std::string> args = splitTop(f.sText.substr(nOpen + 1, nClose - nOpen - 1), ',');
        if (args.size() < 2) continue;
        lookup(fi, nAt, args[0], args[1]);
      }
    }
    return std::move(result_);
  }

private:
  std::vector<tyFile> files_;
  const tyLangLeaves& leaves_;
  tyLangWalk result_;
  int depth_ = 0;
  int nLenient_ = 0;  // inside a key function's returns: what is not a key is passed over
  // The calls being followed, innermost last: the function called, the
  // caller's file and place, and the call's arguments.
  struct tyBinding {
    const tyFrame* pFrame;
    size_t fi, nAt;
    std::vector<std::string> args;
  };
  std::vector<tyBinding> bound_;

  std::string where(size_t fi, size_t pos) const {
    const tyFile& f = files_[fi];
    const auto it = std::upper_bound(f.lineStarts.begin(), f.lineStarts.end(), pos);
    return f.sRel + ":" + std::to_string(it - f.lineStarts.begin());
  }

  // The definition of the lookup procedures themselves, or a declaration.
  bool declaration(const tyFile& f, size_t nAt) const {
    const size_t nLine = f.sText.rfind('\n', nAt);
    const std::string sBefore = f.sText.substr(nLine == std::string::npos ? 0 : nLine + 1, nAt - nLine - 1);
    return sBefore.find("std::string ") != std::string::npos && trim(sBefore).rfind("std::string", 0) == 0 &&
           innermost(f, nAt) == nullptr;
  }

  static const tyFrame* innermost(const tyFile& f, size_t pos) {
    const tyFrame* best = nullptr;
    for (const tyFrame& fr : f.frames)
      if (fr.nBegin < pos && pos < fr.nEnd && (!best || fr.nBegin > best->nBegin)) best = &fr;
    return best;
  }

  const std::vector<std::string>* leaf(size_t fi, const std::string& sExpr) const {
    for (const std::string& sFile : {files_[fi].sRel, std::string("*")}) {
      const auto it = leaves_.find(sFile + "|" + squeeze(sExpr));
      if (it != leaves_.end()) return &it->second;
    }
    return nullptr;
  }

  void lookup(size_t fi, size_t nAt, const std::string& sGroup, const std::string& sKey) {
    if (const std::vector<std::string>* pairs = leaf(fi, sGroup + "|" + sKey)) {
      for (const std::string& p : *pairs) {
        const size_t n = p.find('/');
        result_.lookups.push_back({where(fi, nAt), p.substr(0, n), p.substr(n + 1)});
      }
      return;
    }
    // An empty key is a table's "no text" place, which its callers pass over.
    for (const tyLangLookup& l : pairs(fi, nAt, sGroup, sKey))
      if (!l.sKey.empty()) result_.lookups.push_back(l);
  }

  // The groups and keys of a lookup: where both are parameters of one
  // helper, each call's group goes with its own key.
  std::vector<tyLangLookup> pairs(size_t fi, size_t pos, const std::string& sGroup, const std::string& sKey) {
    std::vector<tyLangLookup> out;
    const tyFrame* fr = innermost(files_[fi], pos);
    const auto at = [&](const std::string& s) {
      return fr ? std::find(fr->params.begin(), fr->params.end(), trim(s)) - fr->params.begin() : 0;
    };
    if (fr && depth_ <= 6 && size_t(at(sGroup)) < fr->params.size() && size_t(at(sKey)) < fr->params.size()) {
      const size_t g = size_t(at(sGroup)), k = size_t(at(sKey));
      depth_++;
      for (const auto& [gi, nAt, args] : allCalls(fi, *fr))
        if (g < args.size() && k < args.size())
          for (const tyLangLookup& l : pairs(gi, nAt, args[g], args[k])) out.push_back(l);
      depth_--;
      return out;
    }
    // A group given by the caller, the key made here: each call in turn.
    if (fr && depth_ <= 6 && size_t(at(sGroup)) < fr->params.size() && !boundHere(fr)) {
      depth_++;
      for (const auto& [gi, nAt, args] : allCalls(fi, *fr)) {
        bound_.push_back({fr, gi, nAt, args});
        for (const tyLangLookup& l : pairs(fi, pos, sGroup, sKey)) out.push_back(l);
        bound_.pop_back();
      }
      depth_--;
      return out;
    }
    if (sameRecord(fi, pos, sGroup, sKey, out)) return out;
    for (const tyValue& g : eval(fi, pos, sGroup))
      for (const tyValue& k : eval(fi, pos, sKey)) out.push_back({k.sWhere, g.s, k.s});
    return out;
  }

  // "c.sGroup" and "c.sKey" of one record of the table a loop runs over.
  bool sameRecord(size_t fi, size_t pos, const std::string& sGroup, const std::string& sKey,
                  std::vector<tyLangLookup>& out) {
    static const std::regex member(R"(^(\w+)\s*\.\s*(\w+)$)");
    std::smatch g, k;
    const std::string a = trim(sGroup), b = trim(sKey);
    if (!std::regex_match(a, g, member) || !std::regex_match(b, k, member) || g[1] != k[1]) return false;
    std::string sRange;
    int nBinding = -1;
    if (!loop(fi, pos, g[1], sRange, nBinding) || sRange.front() == '{') return false;
    std::vector<tyValue> groups, keys;
    if (!element(fi, pos, sRange + "[0]." + std::string(g[2]), groups) ||
        !element(fi, pos, sRange + "[0]." + std::string(k[2]), keys) || groups.size() != keys.size())
      return false;
    for (size_t i = 0; i < keys.size(); i++) out.push_back({keys[i].sWhere, groups[i].s, keys[i].s});
    return true;
  }

  bool boundHere(const tyFrame* fr) const { return !bound_.empty() && bound_.back().pFrame == fr; }

  // The argument a followed call gives a parameter of the function round
  // pos; false when no call is being followed there.
  bool boundArgument(size_t fi, size_t pos, const std::string& sName, tyBinding& b, std::string& sArg) const {
    const tyFrame* fr = innermost(files_[fi], pos);
    if (!fr || !boundHere(fr)) return false;
    const auto p = std::find(fr->params.begin(), fr->params.end(), sName);
    if (p == fr->params.end()) return false;
    b = bound_.back();
    const size_t n = size_t(p - fr->params.begin());
    sArg = n < b.args.size() ? b.args[n] : "";
    return true;
  }

  // The calls of a function: those in its own file, else those anywhere.
  std::vector<std::tuple<size_t, size_t, std::vector<std::string>>> allCalls(size_t fi, const tyFrame& fr) {
    std::vector<std::tuple<size_t, size_t, std::vector<std::string>>> out;
    for (int pass = 0; pass < 2 && out.empty(); pass++)
      for (size_t gi = 0; gi < files_.size(); gi++) {
        if ((pass == 0) != (gi == fi)) continue;
        for (auto& [nAt, args] : calls(gi, fr.sName))
          if (!(gi == fi && nAt == fr.nHead)) out.emplace_back(gi, nAt, std::move(args));
      }
    return out;
  }

  // The texts an expression at place pos of file fi can take.
  std::vector<tyValue> eval(size_t fi, size_t pos, std::string sExpr) {
    sExpr = trim(sExpr);
    const std::string sHere = where(fi, pos);
    if (const std::vector<std::string>* v = leaf(fi, sExpr)) {
      std::vector<tyValue> out;
      for (const std::string& s : *v) out.push_back({s, sHere});
      return out;
    }
    if (sExpr.size() >= 2 && sExpr.front() == '(' && matchingParen(sExpr, 0) == sExpr.size() - 1)
      return eval(fi, pos, sExpr.substr(1, sExpr.size() - 2));
    for (const char* w : {"std::string(", "std::string_view("})
      if (sExpr.rfind(w, 0) == 0 && matchingParen(sExpr, std::strlen(w) - 1) == sExpr.size() - 1)
        return eval(fi, pos, sExpr.substr(std::strlen(w), sExpr.size() - std::strlen(w) - 1));
    if (sExpr.size() > 8 && sExpr.compare(sExpr.size() - 8, 8, ".c_str()") == 0)
      return eval(fi, pos, sExpr.substr(0, sExpr.size() - 8));
    if (std::vector<tyValue> out; choice(fi, pos, sExpr, out)) return out;
    const std::vector<std::string> parts = splitTop(sExpr, '+');
    if (parts.size() > 1) {
      std::vector<tyValue> out = {{"", sHere}};
      for (const std::string& p : parts) {
        std::vector<tyValue> next;
        for (const tyValue& a : out)
          for (const tyValue& b : eval(fi, pos, p))
            next.push_back({a.s + b.s, b.sWhere != sHere ? b.sWhere : a.sWhere});
        out = std::move(next);
      }
      return out;
    }
    if (std::string s; literal(sExpr, s)) return {{s, sHere}};
    if (sExpr == "nullptr") return {};  // no key: the caller asks for nothing
    if (std::vector<tyValue> out; counted(fi, pos, sExpr, out)) return out;
    if (std::vector<tyValue> out; parameter(fi, pos, sExpr, out)) return out;
    if (std::vector<tyValue> out; element(fi, pos, sExpr, out)) return out;
    if (std::vector<tyValue> out; local(fi, pos, sExpr, out)) return out;
    if (std::vector<tyValue> out; result(fi, pos, sExpr, out)) return out;
    if (nLenient_ == 0) result_.unresolved.push_back(sHere + ": " + sExpr);
    return {};
  }

  // A record of a table: "kTable[i]", "kTable[i].sField", "kTable[i][0]",
  // or "m.sField" where m runs over a table ("for (const ty& m : kTable)").
  bool element(size_t fi, size_t pos, const std::string& sExpr, std::vector<tyValue>& out) {
    static const std::regex indexed(R"(^(\w+)\s*\[[^\]]*\](?:\s*\[\s*(\d+)\s*\])?(?:\s*\.\s*(\w+))?$)");
    static const std::regex member(R"(^(\w+)\s*\.\s*(\w+)$)");
    std::smatch m;
    std::string sTable, sField;
    int nIndex = 0;
    if (std::regex_match(sExpr, m, indexed)) {
      sTable = m[1];
      if (m[2].matched) nIndex = std::stoi(m[2]);
      sField = m[3];
    } else {
      // A variable of a range-for, or its member.
      const bool bMember = std::regex_match(sExpr, m, member);
      const std::string v = bMember ? std::string(m[1]) : trim(sExpr);
      int nBinding = -1;
      std::string sRange;
      if (!loop(fi, pos, v, sRange, nBinding)) return false;
      // A loop over a parameter: over each caller's list in turn.
      const tyFrame* fr = innermost(files_[fi], pos);
      if (sRange.front() != '{' && fr && !boundHere(fr) && depth_ <= 6 &&
          std::find(fr->params.begin(), fr->params.end(), sRange) != fr->params.end()) {
        depth_++;
        for (const auto& [gi, nAt, args] : allCalls(fi, *fr)) {
          bound_.push_back({fr, gi, nAt, args});
          std::vector<tyValue> some;
          element(fi, pos, sExpr, some);
          for (tyValue& x : some) x.sWhere = where(gi, nAt);
          out.insert(out.end(), some.begin(), some.end());
          bound_.pop_back();
        }
        depth_--;
        return true;
      }
      if (sRange.front() == '{') {  // a braced list of records or texts
        for (const std::string& rec : splitTop(sRange.substr(1, sRange.size() - 2), ',')) {
          std::string r = trim(rec), t;
          if (nBinding >= 0 && !r.empty() && r.front() == '{') {
            const std::vector<std::string> members = splitTop(r.substr(1, r.size() - 2), ',');
            r = size_t(nBinding) < members.size() ? members[size_t(nBinding)] : "";
          }
          if (literal(r, t)) out.push_back({t, where(fi, pos)});
        }
        return true;
      }
      sTable = sRange;
      if (bMember) sField = m[2];
      else nIndex = std::max(nBinding, 0);
    }
    for (size_t gi : nearFirst(fi)) {
      const tyFile& g = files_[gi];
      if (g.sText.find(sTable) == std::string::npos) continue;
      const std::regex def("(\\w+|\\}|\\*)\\s*" + sTable + R"(\s*(\[[^\]]*\])+\s*=?\s*\{)");
      std::smatch d;
      if (!std::regex_search(g.sText, d, def)) continue;
      if (!sField.empty()) {
        nIndex = fieldIndex(d[1], sField);
        if (nIndex < 0) nIndex = inlineFieldIndex(g.sText, size_t(d.position()), sField);
        if (nIndex < 0) return false;
      }
      for (const std::string& t : tableElements(g.sText, sTable, nIndex)) {
        std::string s;
        if (literal(t, s)) out.push_back({s, where(fi, pos)});
      }
      return true;
    }
    return false;
  }

  // The range a range-for in the function round pos runs over with
  // variable v (nBinding: v's place in a structured binding).
  bool loop(size_t fi, size_t pos, const std::string& v, std::string& sRange, int& nBinding) const {
    const tyFile& f = files_[fi];
    const tyFrame* fr = innermost(f, pos);
    bool bFound = false;
    for (size_t at = f.sText.find("for", fr ? fr->nBegin : 0); at != std::string::npos && at < pos;
         at = f.sText.find("for", at + 1)) {
      if ((at > 0 && isIdent(f.sText[at - 1])) || isIdent(f.sText[at + 3])) continue;
      size_t i = at + 3;
      while (i < f.sText.size() && std::isspace((unsigned char)f.sText[i])) i++;
      if (f.sText[i] != '(') continue;
      const size_t e = matchingParen(f.sText, i);
      if (e == std::string::npos || e > pos) continue;
      const std::string sHead = f.sText.substr(i + 1, e - i - 1);
      size_t c = std::string::npos;
      int depth = 0;
      for (size_t k = 0; k < sHead.size(); k++) {
        const char ch = sHead[k];
        if (ch == '(' || ch == '[' || ch == '{') depth++;
        else if (ch == ')' || ch == ']' || ch == '}') depth--;
        else if (ch == ':' && depth == 0 && sHead[k + 1] != ':' && (k == 0 || sHead[k - 1] != ':')) {
          c = k;
          break;
        }
      }
      if (c == std::string::npos) continue;
      const std::string sDecl = trim(sHead.substr(0, c));
      int nAt = -1;
      const size_t b = sDecl.find('[');
      if (b != std::string::npos) {
        const std::vector<std::string> names = splitTop(sDecl.substr(b + 1, sDecl.find(']') - b - 1), ',');
        for (size_t n = 0; n < names.size(); n++)
          if (trim(names[n]) == v) nAt = int(n);
        if (nAt < 0) continue;
      } else if (paramName(sDecl) != v) {
        continue;
      }
      sRange = trim(sHead.substr(c + 1));
      tyBinding bound;
      if (std::string sArg; boundArgument(fi, pos, sRange, bound, sArg)) sRange = trim(sArg);
      nBinding = nAt;
      bFound = true;
    }
    return bFound && !sRange.empty();
  }

  // The place of a member among its record type's members; -1 when unknown.
  int fieldIndex(const std::string& sType, const std::string& sField) const {
    for (const tyFile& g : files_) {
      if (g.sText.find("struct " + sType) == std::string::npos) continue;
      const std::regex def("\\bstruct\\s+" + sType + R"(\s*\{([^}]*)\})");
      std::smatch d;
      if (!std::regex_search(g.sText, d, def)) continue;
      int n = 0;
      for (const std::string& decl : splitTop(d[1], ';')) {
        if (trim(decl).empty()) continue;
        for (const std::string& name : splitTop(decl, ',')) {
          if (paramName(name) == sField) return n;
          n++;
        }
      }
      return -1;
    }
    return -1;
  }

  // "std::to_string(v)" where v counts in a loop between two numbers.
  bool counted(size_t fi, size_t pos, const std::string& sExpr, std::vector<tyValue>& out) const {
    static const std::regex number(R"(^std::to_string\(\s*(\w+)\s*\)$)");
    std::smatch m;
    if (!std::regex_match(sExpr, m, number)) return false;
    const tyFile& f = files_[fi];
    const tyFrame* fr = innermost(f, pos);
    const size_t from = fr ? fr->nBegin : 0;
    const std::string sBody = f.sText.substr(from, pos - from);
    const std::regex loop("for\\s*\\(\\s*int\\s+" + std::string(m[1]) +
                          R"(\s*=\s*(\d+)\s*;\s*\w+\s*(<=?)\s*(\d+)\s*;)");
    std::smatch l;
    std::string::const_iterator from2 = sBody.begin();
    bool bFound = false;
    int a = 0, b = -1;
    while (std::regex_search(from2, sBody.end(), l, loop)) {
      a = std::stoi(l[1]);
      b = std::stoi(l[3]) - (l[2] == "<" ? 1 : 0);
      bFound = true;
      from2 = l[0].second;
    }
    for (int n = a; bFound && n <= b; n++) out.push_back({std::to_string(n), where(fi, pos)});
    return bFound;
  }

  // A local variable ("v" or "v.sField") set where it is declared
  // ("const std::string v = expr;"): the texts of expr.
  bool local(size_t fi, size_t pos, const std::string& sExpr, std::vector<tyValue>& out) {
    static const std::regex member(R"(^(\w+)\s*(\.\s*\w+)?$)");
    std::smatch m;
    if (!std::regex_match(sExpr, m, member) || depth_ > 6) return false;
    const tyFile& f = files_[fi];
    const tyFrame* fr = innermost(f, pos);
    if (!fr) return false;
    const std::string sBody = f.sText.substr(fr->nBegin, pos - fr->nBegin);
    const std::regex decl("[\\w>&*]\\s+" + std::string(m[1]) + R"(\s*=\s*([^;]+);)");
    std::string sInit;
    size_t nAt = 0;
    for (auto it = std::sregex_iterator(sBody.begin(), sBody.end(), decl); it != std::sregex_iterator(); ++it) {
      sInit = (*it)[1];
      nAt = fr->nBegin + size_t(it->position(1));
    }
    if (sInit.empty()) return false;
    depth_++;
    out = eval(fi, nAt, m[2].matched ? trim(sInit) + std::string(m[2]) : sInit);
    depth_--;
    return true;
  }

  // The place of a member in "struct { members } kTable[]" ending at nAt.
  int inlineFieldIndex(const std::string& s, size_t nAt, const std::string& sField) const {
    const size_t b = s.rfind('{', nAt);
    if (b == std::string::npos) return -1;
    int n = 0;
    for (const std::string& decl : splitTop(s.substr(b + 1, nAt - b - 1), ';')) {
      if (trim(decl).empty()) continue;
      if (paramName(decl) == sField) return n;
      n++;
    }
    return -1;
  }

  // The files to look for a definition in: this one first.
  std::vector<size_t> nearFirst(size_t fi) const {
    std::vector<size_t> order = {fi};
    for (size_t i = 0; i < files_.size(); i++)
      if (i != fi) order.push_back(i);
    return order;
  }

  // A call of a function that gives keys: the texts its returns can give
  // (a return that is not a key, such as a number for an unknown code, is
  // passed over).
  bool result(size_t fi, size_t pos, const std::string& sExpr, std::vector<tyValue>& out) {
    static const std::regex callee(R"(^(\w+)\s*\(.*\)$)");
    std::smatch m;
    if (!std::regex_match(sExpr, m, callee) || depth_ > 6) return false;
    const std::string sName = m[1];
    for (size_t gi : nearFirst(fi)) {
      const tyFile& g = files_[gi];
      for (const tyFrame& fr : g.frames) {
        if (fr.sName != sName) continue;
        const std::string sBody = g.sText.substr(fr.nBegin, fr.nEnd - fr.nBegin);
        static const std::regex ret(R"(\breturn\s+([^;]*);)");
        static const std::regex codec(R"(^codecDecode\(\s*(\w+)\s*,[^,]*(?:,(.*))?\)$)");
        depth_++;
        nLenient_++;
        for (auto it = std::sregex_iterator(sBody.begin(), sBody.end(), ret); it != std::sregex_iterator(); ++it) {
          const std::string sRet = trim((*it)[1]);
          const size_t nAt = fr.nBegin + size_t(it->position(1));
          std::smatch c;
          if (std::regex_match(sRet, c, codec)) {
            // A code's first keyword is the one decoded; later ones are
            // older names read from files.
            const std::vector<std::string> codes = tableElements(g.sText, c[1], 0);
            const std::vector<std::string> words = tableElements(g.sText, c[1], 1);
            std::set<std::string> seen;
            for (size_t w = 0; w < words.size() && w < codes.size(); w++) {
              std::string s;
              if (seen.insert(squeeze(codes[w])).second && literal(words[w], s)) out.push_back({s, where(fi, pos)});
            }
            if (c[2].matched)
              for (const tyValue& v : eval(gi, nAt, c[2])) out.push_back({v.s, where(fi, pos)});
          } else {
            for (const tyValue& v : eval(gi, nAt, sRet)) out.push_back({v.s, where(fi, pos)});
          }
        }
        nLenient_--;
        depth_--;
        return true;
      }
    }
    return false;
  }

  // "c ? a : b": the texts of a and b.
  bool choice(size_t fi, size_t pos, const std::string& s, std::vector<tyValue>& out) {
    const std::vector<std::string> q = splitTop(s, '?');
    if (q.size() < 2) return false;
    const std::string sRest = s.substr(q[0].size() + 1);
    // The ':' that closes the first '?' (nested choices count their own).
    int nOpen = 0, depth = 0;
    for (size_t i = 0; i < sRest.size(); i++) {
      const char c = sRest[i];
      if (c == '"' || c == '\'') {
        i = skipQuoted(sRest, i) - 1;
      } else if (c == '(' || c == '[' || c == '{') {
        depth++;
      } else if (c == ')' || c == ']' || c == '}') {
        depth--;
      } else if (depth == 0 && c == '?') {
        nOpen++;
      } else if (depth == 0 && c == ':' && (i + 1 >= sRest.size() || sRest[i + 1] != ':') &&
                 (i == 0 || sRest[i - 1] != ':')) {
        if (nOpen-- == 0) {
          out = eval(fi, pos, sRest.substr(0, i));
          for (tyValue& v : eval(fi, pos, sRest.substr(i + 1))) out.push_back(v);
          return true;
        }
      }
    }
    return false;
  }

  static bool literal(const std::string& s, std::string& out) {
    size_t i = 0;
    bool any = false;
    while (i < s.size()) {
      if (std::isspace((unsigned char)s[i])) {
        i++;
        continue;
      }
      if (s[i] == '\'' && i + 2 < s.size() && s[i + 2] == '\'' && s[i + 1] != '\\') {  // 'F'
        out += s[i + 1];
        i += 3;
        any = true;
        continue;
      }
      if (s[i] != '"') return false;
      for (i++; i < s.size() && s[i] != '"'; i++) {
        if (s[i] == '\\' && i + 1 < s.size()) {
          i++;
          out += s[i] == 'n' ? '\n' : s[i] == 't' ? '\t' : s[i];
        } else {
          out += s[i];
        }
      }
      if (i >= s.size()) return false;
      i++;
      any = true;
    }
    return any;
  }

  // A parameter of the function round pos: the texts its callers give it.
  bool parameter(size_t fi, size_t pos, const std::string& sName, std::vector<tyValue>& out) {
    const tyFile& f = files_[fi];
    const tyFrame* fr = innermost(f, pos);
    if (!fr || depth_ > 6) return false;
    {
      tyBinding b;
      std::string sArg;
      if (boundArgument(fi, pos, sName, b, sArg)) {
        bound_.pop_back();
        out = eval(b.fi, b.nAt, sArg);
        bound_.push_back(b);
        return true;
      }
    }
    const auto p = std::find(fr->params.begin(), fr->params.end(), sName);
    if (p == fr->params.end()) return false;
    const size_t nParam = size_t(p - fr->params.begin());
    // A lookup made only when a flag parameter is set ("bIsKey ? Lang(...)")
    // takes the callers that set it.
    int nFlag = -1;
    {
      size_t b = pos;
      while (b > 0 && std::isspace((unsigned char)f.sText[b - 1])) b--;
      if (b > 0 && f.sText[b - 1] == '?') {
        size_t e = b - 1;
        while (e > 0 && std::isspace((unsigned char)f.sText[e - 1])) e--;
        size_t a = e;
        while (a > 0 && isIdent(f.sText[a - 1])) a--;
        const auto q = std::find(fr->params.begin(), fr->params.end(), f.sText.substr(a, e - a));
        if (q != fr->params.end()) nFlag = int(q - fr->params.begin());
      }
    }
    depth_++;
    const auto callers = allCalls(fi, *fr);
    for (const auto& [gi, nAt, args] : callers) {
      if (nParam >= args.size()) continue;  // a default
      if (nFlag >= 0 && size_t(nFlag) < args.size()) {
        const std::string sFlag = trim(args[size_t(nFlag)]);
        if (sFlag == "0" || sFlag == "false") continue;
      }
      for (const tyValue& v : eval(gi, nAt, args[nParam])) out.push_back(v);
    }
    depth_--;
    return !callers.empty();
  }

  // The calls of a function in a file, made inside a function body: each
  // call's place and arguments.
  std::vector<std::pair<size_t, std::vector<std::string>>> calls(size_t fi, const std::string& sName) {
    std::vector<std::pair<size_t, std::vector<std::string>>> out;
    const tyFile& f = files_[fi];
    for (size_t at = f.sText.find(sName); at != std::string::npos; at = f.sText.find(sName, at + 1)) {
      if (at > 0 && (isIdent(f.sText[at - 1]) || f.sText[at - 1] == '.' || f.sText[at - 1] == '>')) continue;
      size_t i = at + sName.size();
      while (i < f.sText.size() && std::isspace((unsigned char)f.sText[i])) i++;
      if (i >= f.sText.size() || f.sText[i] != '(' || !innermost(f, at)) continue;
      if (std::any_of(f.frames.begin(), f.frames.end(), [&](const tyFrame& fr) { return fr.nHead == at; })) continue;
      const size_t nClose = matchingParen(f.sText, i);
      if (nClose == std::string::npos) continue;
      std::vector<std::string> args = splitTop(f.sText.substr(i + 1, nClose - i - 1), ',');
      if (args.size() == 1 && trim(args[0]).empty()) args.clear();
      out.push_back({at, args});
    }
    return out;
  }
};

}  // namespace

tyLangWalk walkLangLookups(const std::vector<tySourceText>& files, const tyLangLeaves& leaves) {
  return Walker(files, leaves).walk();
}

}  // namespace jixtest

namespace jixtest {

namespace {

std::string readText(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

tyLangWalk walkProgramLangLookups(const std::string& sSourceDir) {
  namespace fs = std::filesystem;
  std::vector<tySourceText> files;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(sSourceDir) / "src")) {
    const std::string ext = e.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    const std::string sRel = fs::relative(e.path(), sSourceDir).string();
    if (sRel == "src/startup/Lang.cpp" || sRel == "src/startup/Lang.h") continue;  // the lookups themselves
    files.push_back({sRel, readText(e.path())});
  }
  std::sort(files.begin(), files.end(), [](const tySourceText& a, const tySourceText& b) { return a.sRel < b.sRel; });
  const auto source = [&](const std::string& sRel) {
    for (const tySourceText& t : files)
      if (t.sRel == sRel) return blankComments(t.sText);
    return std::string();
  };
  const auto texts = [&](const std::string& sRel, const std::string& sTable, int n) {
    std::vector<std::string> out;
    for (const std::string& e : tableElements(source(sRel), sTable, n)) {
      std::string t = trim(e);
      if (t.size() >= 2 && t.front() == '"') out.push_back(t.substr(1, t.size() - 2));
    }
    return out;
  };
  const auto each = [](const std::string& sLetters) {
    std::vector<std::string> out;
    for (char c : sLetters) out.push_back(std::string(1, c));
    return out;
  };
  // The cue and sub-cue type letters the cue-type texts are kept under.
  std::vector<std::string> subTypes = texts("src/model/CueTypeTexts.cpp", "kCueTypeKeys", 0);
  subTypes.pop_back();  // "End", the end-of-list row, is not a sub-cue's type
  // The shortcut tables' functions described by their "Init" texts: every
  // one of the main window's, and the editor's that name no menu item (an
  // editor function with a menu item takes that item's text). The editor's
  // add functions, one per cue type and sub-cue type, name their items.
  const std::string sShortcuts = source("src/mainwin/ShortcutTables.cpp");
  const size_t nEditorTable = sShortcuts.find("void fillShortcutsEditor");
  std::vector<std::string> functions, menuKeys;
  for (const std::string& f : tableElements(sShortcuts.substr(0, nEditorTable), "rows", 0)) functions.push_back(f);
  const std::string sEditorRows = sShortcuts.substr(nEditorTable);
  const std::vector<std::string> editorFns = tableElements(sEditorRows, "rows", 1);
  const std::vector<std::string> editorMenus = tableElements(sEditorRows, "rows", 4);
  for (size_t i = 0; i < editorFns.size() && i < editorMenus.size(); i++)
    if (editorMenus[i] == "\"\"") functions.push_back(editorFns[i]);
    else menuKeys.push_back(editorMenus[i]);
  for (std::string& t : functions) t = t.substr(1, t.size() - 2);
  for (std::string& t : menuKeys) t = t.substr(1, t.size() - 2);
  std::vector<std::string> addTypes = each("FAIKSLMNEPGTURQJ");
  std::vector<std::string> copyCodes;
  for (const char* sList : {"kCodesF", "kCodesK"}) {
    std::smatch m;
    const std::string sText = source("src/prodeditor/CopyProps.cpp");
    if (!std::regex_search(sText, m, std::regex(std::string(sList) + R"re(\s*=\s*"([^"]*)")re"))) continue;
    for (const std::string& c : splitTop(m[1], ','))
      if (!c.empty()) copyCodes.push_back(c);
  }
  // The main window's shortcut table keeps its functions in another file.
  for (const std::string& f : texts("src/mainwin/ShortcutTables.cpp", "kMainRows", 1)) functions.push_back(f);
  const tyLangLeaves leaves = {
      {"*|aSub[j].sSubType", subTypes},
      {"*|aSub[s].sSubType", subTypes},
      {"*|a2ndSub[j].sSubType", subTypes},
      {"src/prodeditor/CopyProps.cpp|w.sSourceSubType", subTypes},
      {"src/windows/PrintCueListBuilder.cpp|sLetter", subTypes},
      {"src/ui/MenuBuilders.cpp|sType", subTypes},
      {"src/mainwin/ShortcutTables.cpp|sType", addTypes},
      {"src/mainwin/ShortcutTables.cpp|s.sFunction", functions},
      {"src/mainwin/ShortcutTables.cpp|r.sMenuKey", menuKeys},
      // The file-adding buttons and items: audio file, video/image, playlist.
      {"src/editor/fmEditTreeButtons.cpp|sCode", {"QA", "QF", "QP", "SA", "SF", "SP"}},
      {"src/editor/fmEditTreeButtons.cpp|t", each("AFP")},
      // The copy-properties groups: the codes of each cue type's list.
      {"src/prodeditor/CopyProps.cpp|aCodes[static_cast<size_t>(i)]", copyCodes},
      {"src/prodeditor/CopyProps.cpp|sCode", copyCodes},
      // The name of the failing sound-library call: shown as it is where the
      // table gives it no text of its own.
      {"src/audio/BassErrors.cpp|sFunction", {}},
  };
  tyLangWalk walk = walkLangLookups(files, leaves);
  // Keys the walk reads from a code's table but that a guard round the
  // lookup keeps the program from asking for.
  static const std::set<std::string> kNeverAsked = {
      "Ctrl/NETWORK",      // the control-send kinds offered stop before the network kind
      "Ctrl/ShortNETWORK",  // and so do the short texts of the kinds shown
      "Ctrl/ShortMMC",      // machine control shows its keyword "MMC"
      "Ctrl/Short",         // a kind without a keyword shows no text
      "DevType/TelnetIn",   // the Telnet names are the device file's words only
      "DevType/TelnetOut",
      "LvlPtType/UnusedBOF",  // the unused boundary kinds show their keyword
      "LvlPtType/UnusedMIN", "LvlPtType/UnusedMAX", "LvlPtType/UnusedEOF",
      "Menu/mnuAddSN",     // a note has no sub-cue
      "WCS/ColCode",       // every colour item has its code
      "WQM/dfltDescr",     // a control send without a kind keeps its description
      "WQS/cuesel",        // "selected cue" has no description of its own
      "WQS/cuesel2",
      "LvlPtType/Std",     // a standard point shows its time
      "Init/FnExclCueOverride",  // the override entry keeps an empty description
      "WCP/KLD", "WCP/KDM",      // the lighting device and items take the panel's own captions
      // No text of its own, by design: a MIDI playback device shows the
      // lookup's default.
      "DevType/MIDIPlayBack",
  };
  std::erase_if(walk.lookups, [](const tyLangLookup& l) { return kNeverAsked.count(l.sGroup + "/" + l.sKey) != 0; });
  return walk;
}

}  // namespace jixtest
