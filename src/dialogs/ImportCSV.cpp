// The lighting console's show file: its cue list and the texts in its labels.
#include <sys/stat.h>

#include <fstream>
#include <unordered_set>

#include "common/StringUtils.h"
#include "dialogs/fmImportCSV.h"
#include "prodfile/CueFileText.h"

std::vector<tyETCCue> gaETCCue;
int gnETCCueCount = 0;

namespace {

std::string trimSpaces(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::vector<std::string> fieldsOf(const std::string& sLine) {
  std::vector<std::string> a;
  size_t nStart = 0;
  for (;;) {
    const size_t n = sLine.find(',', nStart);
    a.push_back(trimSpaces(sLine.substr(nStart, n == std::string::npos ? std::string::npos : n - nStart)));
    if (n == std::string::npos) break;
    nStart = n + 1;
  }
  return a;
}

// The file's lines, ended by CR, LF or CR LF.
std::vector<std::string> linesOf(const std::string& sText) {
  std::vector<std::string> a;
  std::string s;
  for (size_t i = 0; i < sText.size(); ++i) {
    const char c = sText[i];
    if (c == '\r' || c == '\n') {
      a.push_back(s);
      s.clear();
      if (c == '\r' && i + 1 < sText.size() && sText[i + 1] == '\n') ++i;
    } else {
      s += c;
    }
  }
  if (!s.empty()) a.push_back(s);
  return a;
}

}  // namespace

tyCSVReadResult importETC_CueList(const std::string& sFile) {
  gaETCCue.clear();
  gnETCCueCount = 0;
  struct stat st {};
  if (::stat(sFile.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {tyCSVRead::kCannotOpen, 0};
  if (st.st_size > kMaxCSVFileBytes) return {tyCSVRead::kTooBig, 0};
  std::ifstream f(sFile, std::ios::binary);
  if (!f) return {tyCSVRead::kCannotOpen, 0};
  const std::string sText((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return readETC_CueList(sText);
}

tyCSVReadResult readETC_CueList(const std::string& sText) {
  gaETCCue.clear();
  gnETCCueCount = 0;
  if (static_cast<int64_t>(sText.size()) > kMaxCSVFileBytes) return {tyCSVRead::kTooBig, 0};
  // A file saved again by an editor or a spreadsheet may begin with the
  // UTF-8 byte-order mark: it is no part of the first line, which may be
  // the START_TARGETS line itself.
  const bool bByteOrderMark = sText.compare(0, 3, "\xEF\xBB\xBF") == 0;
  const std::vector<std::string> aLines = linesOf(bByteOrderMark ? sText.substr(3) : sText);
  std::vector<tyETCCue> aCues;
  std::unordered_set<std::string> aSeen;  // the cue numbers taken
  bool bInBlock = false;
  for (size_t n = 0; n < aLines.size(); ++n) {
    const int nLine = static_cast<int>(n) + 1;
    // A NUL is never in text: the file is something else.
    if (aLines[n].find('\0') != std::string::npos) return {tyCSVRead::kNotText, nLine};
    // The console writes 8-bit text in its code page (Windows-1252); a file
    // already in UTF-8 is taken as it stands.
    const std::string sLine = trimSpaces(ansiTextToUtf8(aLines[n]));
    if (sLine.empty()) continue;
    if (!bInBlock) {
      bInBlock = sLine == "START_TARGETS";
      continue;
    }
    if (sLine == "END_TARGETS") break;
    if (sLine.find(',') == std::string::npos) continue;
    const std::vector<std::string> a = fieldsOf(sLine);
    // A field the row stops short of is empty, the cue number among them.
    const auto field = [&a](size_t n) { return n < a.size() ? a[n] : std::string(); };
    if (field(1) != "Cue") continue;
    if (!aSeen.insert(field(3)).second) continue;
    if (static_cast<int>(aCues.size()) == kMaxCSVCues) return {tyCSVRead::kTooManyCues, nLine};
    tyETCCue e;
    e.sCueNo = field(3);
    e.sLabel = field(5);
    e.bEnabled = field(22).empty();
    aCues.push_back(e);
  }
  // A file without the block is no show file at all, not one of no cues.
  if (!bInBlock) return {tyCSVRead::kNoCueList, 0};
  // Nothing is kept from a file refused part-way.
  gaETCCue = std::move(aCues);
  gnETCCueCount = static_cast<int>(gaETCCue.size());
  return {tyCSVRead::kOk, 0};
}

tyPageMarker findPageInLabel(const std::string& sLabel) {
  std::string s = sLabel;
  for (char& c : s)
    if (c == ';' || c == '.' || c == ',') c = ' ';
  size_t nPos = 0;
  for (;;) {
    const size_t nEnd = s.find(' ', nPos);
    const size_t nLen = (nEnd == std::string::npos ? s.size() : nEnd) - nPos;
    bool bMarker = nLen >= 2 && (s[nPos] == 'p' || s[nPos] == 'P');
    for (size_t k = 1; bMarker && k < nLen; ++k) bMarker = s[nPos + k] >= '0' && s[nPos + k] <= '9';
    if (bMarker) return {nPos + 1, nLen};
    if (nEnd == std::string::npos) return {};
    nPos = nEnd + 1;
  }
}

std::string splitMarkOf(const std::string& sTyped) {
  const std::string s = trimSpaces(sTyped);
  if (s.empty()) return "";
  // A mark typed in another script is one character of several bytes: a
  // label is never cut inside a character.
  size_t n = 1;
  while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
  return s.substr(0, n);
}

tyETCLabelParts splitETCLabel(const std::string& sLabel, const std::string& sSplitMark) {
  tyETCLabelParts r;
  std::string sText = trimSpaces(sLabel);
  if (const tyPageMarker m = findPageInLabel(sText); m.nStart != 0) {
    const size_t p = m.nStart - 1;
    r.sPage = sText.substr(p, m.nLength);
    sText.erase(p, m.nLength);
  }
  const std::string sMark = splitMarkOf(sSplitMark);
  if (sMark.empty()) {
    r.sDescr = sText;
    return r;
  }
  const size_t nFirst = sText.find(sMark);
  r.sDescr = trimSpaces(sText.substr(0, nFirst));
  if (nFirst == std::string::npos) return r;
  // With more than two parts the one between the first two marks is dropped.
  const size_t nSecond = sText.find(sMark, nFirst + sMark.size());
  const size_t nFrom = nSecond == std::string::npos ? nFirst : nSecond;
  r.sWhenReqd = trimSpaces(sText.substr(nFrom + sMark.size()));
  return r;
}
