// libFuzzer target: arbitrary bytes as a lighting console's exported show
// file, read as the import window reads it, each label split with several
// marks, and the cues built into the second production. The reading must end
// and never crash; a refusal names a line of the file or its size; every cue
// kept is the first of its number; the texts split from a label are whole
// UTF-8 text and put together give the label again; the second production
// holds one cue and one control-send sub-cue per cue read, linked to each
// other and to nothing outside the tables.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_set>

#include "dialogs/ColorHandler.h"
#include "dialogs/fmImportCSV.h"
#include "model/CueCommon.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"

namespace {

// The split marks a user may type: none, a sign, a blank, a dash of three bytes.
const char* const kMarks[] = {"", "/", " ", "\xE2\x80\x93"};

bool isWholeText(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

bool isPageMarker(const std::string& s) {
  if (s.size() < 2 || (s[0] != 'p' && s[0] != 'P')) return false;
  for (size_t k = 1; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  return true;
}

// The marker and the description (with splitting off) are the whole label,
// trimmed: the description is the label with the marker taken out.
void checkSplitWithoutMark(const std::string& sLabel) {
  const tyETCLabelParts r = splitETCLabel(sLabel, "");
  if (!r.sWhenReqd.empty()) std::abort();
  const tyPageMarker m = findPageInLabel(sLabel);
  if (m.nStart == 0) {
    if (!r.sPage.empty() || r.sDescr != sLabel) std::abort();
    return;
  }
  if (m.nStart - 1 + m.nLength > sLabel.size() || !isPageMarker(r.sPage) || r.sPage.size() != m.nLength) std::abort();
  if (sLabel.compare(m.nStart - 1, m.nLength, r.sPage) != 0) std::abort();
  if (r.sDescr != sLabel.substr(0, m.nStart - 1) + sLabel.substr(m.nStart - 1 + m.nLength)) std::abort();
}

void checkSplits(const std::string& sLabel) {
  checkSplitWithoutMark(sLabel);
  for (const char* sMark : kMarks) {
    const tyETCLabelParts r = splitETCLabel(sLabel, sMark);
    if (!isWholeText(r.sPage) || !isWholeText(r.sDescr) || !isWholeText(r.sWhenReqd)) std::abort();
    if (r.sDescr.size() + r.sWhenReqd.size() + r.sPage.size() > sLabel.size()) std::abort();
  }
}

bool inside(int n, int nLast) { return n == -1 || (n >= 1 && n <= nLast); }

// One cue and one control-send sub-cue per cue read, in file order, linked
// both ways and to nothing else.
void checkSecondProduction() {
  if (gn2ndLastCue != gnETCCueCount || gn2ndLastSub != gnETCCueCount || gn2ndLastAud != 0) std::abort();
  if (a2ndCue.size() <= gn2ndLastCue + 1) std::abort();  // the end-of-list slot
  for (int c = 1; c <= gn2ndLastCue; ++c) {
    const tyCue& cue = a2ndCue[c];
    if (cue.nFirstSubIndex != c || !inside(cue.nAutoActCuePtr, gn2ndLastCue)) std::abort();
    const tySub& s = a2ndSub[c];
    if (s.nCueIndex != c || s.nPrevSubIndex != -1 || s.nNextSubIndex != -1 || s.nFirstAudIndex != -1) std::abort();
    if (s.sSubType != "M" || s.sCue != cue.sCue || cue.sDescr.empty()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  loadENUS();
  setIndependantDefaults();
  gbSysColorsRead = true;  // no window layer here: fixed system colours
  initColorHandler("");
  grImportCSV.sLogicalDev = "Desk";
  grImportCSV.nMSChannel = 1;
  grImportCSV.sCuePrefix = "L";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const tyCSVReadResult r = readETC_CueList(bytes);
  if (r.nResult != tyCSVRead::kOk) {
    // Refused whole: nothing is kept, and the reason names its line.
    if (gnETCCueCount != 0 || !gaETCCue.empty()) std::abort();
    if (r.nResult != tyCSVRead::kTooBig && r.nResult != tyCSVRead::kNoCueList && r.nLine < 1) std::abort();
    return 0;
  }
  if (gnETCCueCount != static_cast<int>(gaETCCue.size())) std::abort();
  std::unordered_set<std::string> aNumbers;
  for (const tyETCCue& e : gaETCCue) {
    if (!aNumbers.insert(e.sCueNo).second) std::abort();  // the first row of a number wins
    if (e.sLabel.find(',') != std::string::npos || !isWholeText(e.sLabel)) std::abort();
    checkSplits(e.sLabel);
  }
  for (const char* sMark : kMarks) {
    grImportCSV.sDescrSplit = sMark;
    WIC_buildCuesFromETCImport();
    checkSecondProduction();
  }
  return 0;
}
