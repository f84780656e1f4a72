#include "common/StringUtils.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "startup/CommonText.h"
#include "startup/Lang.h"

std::string gsDecimalMarker = ".";
bool gbBooleansAsText = false;

namespace {

// Splits a UTF-8 text into its characters, so that character sets and
// positions count characters, not bytes.
std::vector<std::string> chars(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = (unsigned char)s[i];
    size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

bool inSet(const std::string& ch, const std::string& set) { return set.find(ch) != std::string::npos; }

std::string formatMask(const std::string& digits, const std::string& mask) {
  size_t places = 0;
  for (char c : mask)
    if (c == '#' || c == '0' || c == '_') places++;
  if (digits.size() > places) return "";
  std::string out;
  int p = int(digits.size()) - 1;
  for (int i = int(mask.size()) - 1; i >= 0; i--) {
    char m = mask[i];
    if (m == '#' || m == '0' || m == '_') {
      if (p >= 0) out.insert(0, 1, digits[p--]);
      else if (m == '0') out.insert(0, 1, '0');
      else if (m == '_') out.insert(0, 1, ' ');
    } else if (m == '.') {
      out.insert(0, gsDecimalMarker);
    } else {
      out.insert(0, 1, m);
    }
  }
  return trimBlanks(out);
}

// Written with a point: these texts are kept in records and files.
std::string fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

bool isSep(char c) { return c == '\\' || c == '/'; }

}  // namespace

namespace {

// A number as a field or a caption holds it: digits, a sign, blanks, the
// colons of a time and one decimal separator, nothing else.
bool numberLike(const std::string& s, char cMark) {
  int nMarks = 0, nDigits = 0;
  for (char c : s) {
    if (c >= '0' && c <= '9') nDigits++;
    else if (c == cMark) nMarks++;
    else if (c != ':' && c != '+' && c != '-' && c != ' ') return false;
  }
  return nDigits > 0 && nMarks <= 1;
}

}  // namespace

std::string shownNumber(const std::string& sNumber) {
  if (gsDecimalMarker.empty() || gsDecimalMarker == "." || !numberLike(sNumber, '.')) return sNumber;
  std::string s = sNumber;
  replaceAllText(s, ".", gsDecimalMarker);
  return s;
}

std::string withoutValue(const std::string& sText) {
  std::string s = sText;
  const size_t p = s.find("$1");
  if (p == std::string::npos) return trimBlanks(s);
  size_t a = p, b = p + 2;
  if (b < s.size() && (s[b] == ' ' || s[b] == '-')) b++;
  else if (a > 0 && (s[a - 1] == ' ' || s[a - 1] == '-')) a--;
  s.erase(a, b - a);
  return trimBlanks(s);
}

std::string typedNumber(const std::string& sNumber) {
  if (gsDecimalMarker.empty() || gsDecimalMarker == "." || !numberLike(sNumber, gsDecimalMarker[0])) return sNumber;
  std::string s = sNumber;
  replaceAllText(s, gsDecimalMarker, ".");
  return s;
}

std::string trimBlanks(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

std::string singleSpaced(const std::string& s) {
  std::string t;
  for (char c : s)
    if (c != ' ' || (!t.empty() && t.back() != ' ')) t += c;
  return trimBlanks(t);
}

std::string upperCaseText(const std::string& s) {
  std::string u = s;
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return u;
}

std::string lowerCaseText(const std::string& s) {
  std::string l = s;
  for (char& c : l)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return l;
}

void appendUtf8(std::string& s, char32_t c) {
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The next character of UTF-8 text at i (advanced); U+FFFD for a bad sequence.
char32_t nextUtf8(const std::string& s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  int nMore = 0;
  char32_t c = 0;
  if ((b & 0xE0) == 0xC0) { nMore = 1; c = b & 0x1F; }
  else if ((b & 0xF0) == 0xE0) { nMore = 2; c = b & 0x0F; }
  else if ((b & 0xF8) == 0xF0) { nMore = 3; c = b & 0x07; }
  else return 0xFFFD;
  for (int k = 0; k < nMore; ++k) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return c;
}

void replaceAllText(std::string& s, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
}

std::string formatNumberMask(int32_t nValue, const std::string& sMask) {
  return formatMask(std::to_string(nValue), sMask);
}
std::string formatNumberMask64(int64_t qValue, const std::string& sMask) {
  return formatMask(std::to_string(qValue), sMask);
}

std::string singleToString1(float fValue) { return fixed(fValue, 1); }

std::string singleToStringOrNoChange(float fValue) {
  if (fValue == -1.0f) return "(no change)";
  return fixed(fValue, 3);
}

std::string intToStrBWZ(int32_t nValue) { return nValue == 0 ? "" : std::to_string(nValue); }
// The lowest value has no positive counterpart: it comes back unchanged, as
// 32-bit arithmetic wraps, instead of overflowing.
int32_t absInt(int32_t nValue) { return nValue < 0 ? int32_t(0u - uint32_t(nValue)) : nValue; }
int32_t passValue(int32_t nValue) { return nValue; }
std::string boolToConstString(bool bFlag) { return bFlag ? "#True" : "#False"; }

std::string booleanToString(bool bFlag) {
  if (gbBooleansAsText) return bFlag ? "True" : "False";
  return bFlag ? "1" : "0";
}

bool stringToBoolean(const std::string& sText) {
  return (!grText.sTrue.empty() && sText == grText.sTrue) || sText == "True" || sText == "Y" || sText == "1";
}

std::string stringNVL(const std::string& sText, const std::string& sFallback) {
  return trimBlanks(sText).empty() ? sFallback : sText;
}

int charCount(const std::string& sText) {
  int n = 0;
  for (const char c : sText)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) n++;  // a continuation byte adds none
  return n;
}

std::string leftChars(const std::string& sText, int nCount) {
  int n = 0;
  for (size_t i = 0; i < sText.size(); i++) {
    if ((static_cast<unsigned char>(sText[i]) & 0xC0) == 0x80) continue;  // inside a character
    if (n == nCount) return sText.substr(0, i);
    n++;
  }
  return sText;
}

int InStr(const std::string& sText, const std::string& sSearched) {
  if (sText.empty() || sSearched.empty()) return 0;
  size_t p = sText.find(sSearched);
  if (p == std::string::npos) return 0;
  return int(chars(sText.substr(0, p)).size()) + 1;
}

uint32_t lettersToBitMask(const std::string& sText) {
  uint32_t mask = 0;
  for (char c : sText)
    if (c >= 'A' && c <= 'Z') mask |= 1u << (c - 'A');
  return mask;
}

bool checkValidChars(const std::string& sText, const std::string& sAllowed) {
  for (const auto& ch : chars(sText))
    if (!inSet(ch, sAllowed)) return false;
  return true;
}

std::string removeInvalidChars(const std::string& sText, const std::string& sAllowed) {
  std::string out;
  for (const auto& ch : chars(sText))
    if (inSet(ch, sAllowed)) out += ch;
  return out;
}

int findFirstCharNotIn(const std::string& sText, const std::string& sCharSet, int nStart, int nSetStart) {
  std::vector<std::string> text = chars(sText), set = chars(sCharSet);
  int setStart = nSetStart < 1 ? 1 : nSetStart;
  std::string searchSet;
  for (size_t i = setStart - 1; i < set.size(); i++) searchSet += set[i];
  for (int i = nStart < 1 ? 1 : nStart; i <= int(text.size()); i++)
    if (!inSet(text[i - 1], searchSet)) return i;
  return 0;
}

std::string removeLineFeeds(const std::string& sText) {
  std::string s = sText;
  for (char& c : s)
    if (c == '\n') c = ' ';
  return trimBlanks(s);
}

std::string removeNonPrintingChars(const std::string& sText, bool bKeepCR) {
  std::string out;
  for (char c : sText)
    if ((unsigned char)c >= 32 || (bKeepCR && c == '\r')) out += c;
  return out;
}

std::string removeNoiseChars(const std::string& sText, const std::string& sNoise) {
  std::string t = trimBlanks(sText);
  size_t q = 0;
  for (char c : t)
    if (c == '"') q++;
  size_t parts = q == 0 ? 1 : 2 * ((q + 1) / 2) + 1;
  std::vector<std::string> field(parts);
  size_t f = 0;
  for (char c : t) {
    if (c == '"') {
      if (++f >= parts) break;
    } else {
      field[f] += c;
    }
  }
  std::string out;
  for (size_t i = 0; i < parts; i++) {
    if (i % 2 == 0) {  // outside quotes (the 1st, 3rd ... part)
      std::string s = field[i];
      if (!sNoise.empty()) replaceAllText(s, sNoise, "\r");
      replaceAllText(s, " ", "");
      out += removeNonPrintingChars(s, true);
    } else {
      out += "\"" + trimBlanks(field[i]) + "\"";
    }
  }
  return out;
}

std::string trimAtNull(const std::string& sText) {
  size_t p = sText.find('\0');
  return p == std::string::npos ? sText : sText.substr(0, p);
}

bool FileExists(const std::string& sPath) {
  if (!grText.sPlaceHolder.empty() && sPath == grText.sPlaceHolder) return true;
  return !sPath.empty() && sysFileOrFolderExists(sPath);
}

namespace {

// Per thread: a scope opened by the loading thread answers for it alone.
thread_local int gnFileExistsScopes = 0;

// The paths asked during the scope, in the order first asked, with their
// answers, and each one's place among them. The passes of a load ask for the
// items' files in the order the reader first asked, so the path after the
// last one answered is tried before the hash table: a walk in order through
// the table instead of a lookup in memory that the passes over the records
// have made cold.
struct tyFileExistsFound {
  std::deque<std::pair<std::string, bool>> answers;  // their places never move
  std::unordered_map<std::string_view, size_t> placeOf;
  size_t next = 0;
  // Whether each folder of a missing file was there, as first found: a
  // production whose media folder is gone asks once for the folder rather
  // than once for every file in it.
  std::unordered_map<std::string, bool> folderThere;
  const std::pair<const std::string, bool>* lastFolder = nullptr;  // the last one asked

  // The folder's first answer, or null when it has not been asked.
  const std::pair<const std::string, bool>* knownFolder(std::string_view folder) {
    if (lastFolder && lastFolder->first == folder) return lastFolder;
    const auto it = folderThere.find(std::string(folder));
    if (it != folderThere.end()) lastFolder = &*it;
    return it == folderThere.end() ? nullptr : lastFolder;
  }

  void clear() {
    placeOf.clear();
    answers.clear();
    folderThere.clear();
    lastFolder = nullptr;
    next = 0;
  }
};
thread_local tyFileExistsFound gFileExistsFound;

bool isPlaceHolder(const std::string& sPath) {
  return !grText.sPlaceHolder.empty() && sPath == grText.sPlaceHolder;
}

// Whether the path's folder (all before its last '/') is the folder last
// asked and was found missing.
bool inLastMissingFolder(const tyFileExistsFound& found, const std::string& sPath) {
  if (!found.lastFolder || found.lastFolder->second) return false;
  const std::string& folder = found.lastFolder->first;
  const size_t n = folder.size();
  return sPath.size() > n && sPath[n] == '/' && sPath.compare(0, n, folder) == 0 &&
         sPath.find('/', n + 1) == std::string::npos;
}

// A path's first answer in the scope. A file in a folder found missing
// earlier in the scope is missing without asking again; nothing is in a
// folder that is not there.
bool firstAnswerDuringLoad(tyFileExistsFound& found, const std::string& sPath) {
  const size_t slash = sPath.rfind('/');
  if (slash == std::string::npos || slash == 0) return FileExists(sPath);
  const std::string_view folder(sPath.data(), slash);
  const auto* known = found.knownFolder(folder);
  const bool bPlaceHolder = isPlaceHolder(sPath);
  if (known && !known->second && !bPlaceHolder) return false;
  const bool b = FileExists(sPath);
  if (!known) {  // a file that is there shows its folder is
    const std::string f(folder);
    found.lastFolder = &*found.folderThere.emplace(f, b || sysFolderExists(f)).first;
  }
  return b;
}

}  // namespace

tyFileExistsScope::tyFileExistsScope() { ++gnFileExistsScopes; }

tyFileExistsScope::~tyFileExistsScope() {
  if (--gnFileExistsScopes == 0) gFileExistsFound.clear();
}

bool fileExistsDuringLoad(const std::string& sPath) {
  if (gnFileExistsScopes == 0) return FileExists(sPath);
  tyFileExistsFound& found = gFileExistsFound;
  if (found.next < found.answers.size() && found.answers[found.next].first == sPath)
    return found.answers[found.next++].second;
  // A file of the missing folder last asked is answered by the folder, and
  // needs no answer of its own: a production whose media folder is gone
  // keeps no copy of every path in it. The placeholder is always asked.
  if (!isPlaceHolder(sPath) && inLastMissingFolder(found, sPath)) return false;
  if (const auto it = found.placeOf.find(sPath); it != found.placeOf.end()) {
    found.next = it->second + 1;
    return found.answers[it->second].second;
  }
  const bool b = firstAnswerDuringLoad(found, sPath);
  found.answers.emplace_back(sPath, b);
  found.placeOf.emplace(found.answers.back().first, found.answers.size() - 1);
  found.next = found.answers.size();
  return b;
}

bool FolderExists(const std::string& sPath) { return !sPath.empty() && sysFolderExists(sPath); }

// Both walk back from the end of the text a character at a time: a load
// asks them for every item, and the name is the short end of a path.
std::string_view fileNamePartOf(std::string_view p) {
  // A path given in double quotes ends at its closing quote; in any other
  // path a double quote is a letter of the name, as Linux allows.
  if (!p.empty() && p[0] == '"') {
    p.remove_prefix(1);
    p = p.substr(0, p.find('"'));
  }
  const char* const first = p.data();
  const char* start = first + p.size();
  while (start != first && start[-1] != '\\' && start[-1] != '/') --start;
  p.remove_prefix(static_cast<size_t>(start - first));
  return p;
}

std::string_view withoutExtension(std::string_view p) {
  const char* const first = p.data();
  for (const char* c = first + p.size(); c != first; --c) {
    if (c[-1] == '\\' || c[-1] == '/' || c[-1] == ' ') return p;  // no extension after the last dot
    if (c[-1] == '.') return p.substr(0, static_cast<size_t>(c - 1 - first));
  }
  return p;
}

// Worked out on a view and copied once: a load asks it for every item.
std::string getFileNamePart(const std::string& sPath) { return std::string(fileNamePartOf(sPath)); }

std::string getExtensionPart(const std::string& sPath) {
  const std::string f = getFileNamePart(sPath);
  const size_t n = f.rfind('.');
  return n == std::string::npos ? "" : f.substr(n + 1);
}

std::string ignoreExtension(const std::string& sPath) { return std::string(withoutExtension(sPath)); }

std::string getLastPathComponent(const std::string& sPath) {
  std::string p = trimBlanks(sPath);
  char sep = p.find('\\') != std::string::npos ? '\\' : '/';
  if (p.find(sep) == std::string::npos) return p;
  while (!p.empty() && p.back() == sep) p.pop_back();
  size_t last = p.rfind(sep);
  return (last == std::string::npos ? p : p.substr(last + 1)) + sep;
}

std::string getPathRoot(const std::string& sPath) {
  // A Linux path's root is the mount point of its volume, kept as written:
  // its first folder says nothing about where the file lies.
  if (!sPath.empty() && sPath[0] == '/' && !(sPath.size() >= 2 && sPath[1] == '/')) return sysVolumeRoot(sPath);
  // A network path (two separators first) has its root after the server name.
  size_t from = (sPath.size() >= 2 && isSep(sPath[0]) && isSep(sPath[1])) ? 2 : 0;
  size_t p = sPath.find_first_of("\\/", from);
  if (p == std::string::npos) return "";
  return upperCaseText(sPath.substr(0, p + 1));
}

int getDriveTypeCached(const std::string& sRoot) {
  // The drive types of the other platform: 1 no root, 2 removable, 3 fixed,
  // 4 remote, 5 optical, 6 RAM disk; chosen from the volume the root is on.
  static std::mutex cacheLock;
  static std::string cachedRoot;
  static int cachedType = 0;
  if (sRoot.empty()) return 0;
  std::lock_guard<std::mutex> lock(cacheLock);
  if (sRoot == cachedRoot) return cachedType;
  int type = 1;
  switch (sysVolumeKind(sRoot)) {
    case SysVolumeKind::NoRoot: type = 1; break;
    case SysVolumeKind::Removable: type = 2; break;
    case SysVolumeKind::Fixed: type = 3; break;
    case SysVolumeKind::Remote: type = 4; break;
    case SysVolumeKind::Optical: type = 5; break;
    case SysVolumeKind::RamDisk: type = 6; break;
  }
  cachedRoot = sRoot;
  cachedType = type;
  return type;
}

std::string getSpecialFolder(int nCSIDL) {
  switch (nCSIDL) {
    case CSIDL_PERSONAL: return sysDocumentsDir();
    case CSIDL_APPDATA: return sysConfigHome();
    case CSIDL_COMMON_APPDATA: return sysDataHome();
    case CSIDL_PROFILE: return sysHomeDir();
    default: return "";
  }
}

void applyValidChars(int nGadgetNo, const std::string& sAllowed) {
  std::vector<std::string> text = chars(guiGetGadgetText(nGadgetNo));
  for (size_t i = 0; i < text.size();) {
    if (inSet(text[i], sAllowed)) {
      i++;
      continue;
    }
    // Take the character out where it was typed and keep the caret there.
    int caret = guiGetGadgetState(nGadgetNo);
    text.erase(text.begin() + i);
    std::string joined;
    for (const auto& ch : text) joined += ch;
    guiSetGadgetText(nGadgetNo, joined);
    guiSetGadgetState(nGadgetNo, caret > 0 ? caret - 1 : 0);
  }
}

void applyUpperCase(int nGadgetNo) {
  std::string text = guiGetGadgetText(nGadgetNo);
  std::string upper = upperCaseText(text);
  if (upper == text) return;
  int caret = guiGetGadgetState(nGadgetNo);
  guiSetGadgetText(nGadgetNo, upper);
  guiSetGadgetState(nGadgetNo, caret);
}

void windowShortcutsHook(int) {}

std::string safeFileNamePart(const std::string& sName, size_t nMostBytes) {
  std::string s = sName;
  for (char& c : s)
    if (c == '/' || (unsigned char)c < 0x20 || c == 0x7F) c = '_';
  if (s.find_first_not_of('.') == std::string::npos) s.assign(std::max<size_t>(s.size(), 1), '_');
  if (s.size() <= nMostBytes) return s;
  uint32_t nDigest = 2166136261u;  // FNV-1a of the name as read
  for (unsigned char c : sName) nDigest = (nDigest ^ c) * 16777619u;
  char tail[16];
  std::snprintf(tail, sizeof tail, "~%08x", nDigest);
  size_t n = nMostBytes > 9 ? nMostBytes - 9 : 0;
  while (n > 0 && ((unsigned char)s[n] & 0xC0) == 0x80) --n;  // never inside a character
  return s.substr(0, n) + tail;
}

std::vector<std::string> splitAt(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t p = s.find(sep); p != std::string::npos; p = s.find(sep, start)) {
    parts.push_back(s.substr(start, p - start));
    start = p + 1;
  }
  parts.push_back(s.substr(start));
  return parts;
}
