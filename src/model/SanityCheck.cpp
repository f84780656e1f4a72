// Consistency check before a save: index links, label copies and resolved
// cross-cue references must agree. The first inconsistency is reported and
// nothing is repaired.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/CueListHandler.h"
#include "model/RecordIndex.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

namespace {

std::string num(int n) { return std::to_string(n); }

// The letter of a sub-cue's type, 0 for a type that is not one letter.
// Each check reads it instead of comparing the type's text, which for a long
// production would be thousands of compares at every check.
char typeLetter(const tySub& s) { return s.sSubType.size() == 1 ? s.sSubType[0] : '\0'; }

// The known type letters, each with its bit in typeFlags.
constexpr std::string_view kTypes = "AEFGIJKLMNPQRSTU";
constexpr std::array<uint16_t, 256> kTypeBit = [] {
  std::array<uint16_t, 256> a{};
  for (size_t n = 0; n < kTypes.size(); n++)
    a[static_cast<unsigned char>(kTypes[n])] = static_cast<uint16_t>(1u << n);
  return a;
}();

// The bit of a known type letter; 0 for any other, and for the 0 of a type
// that is not one letter.
unsigned typeBit(char cType) { return kTypeBit[static_cast<unsigned char>(cType)]; }

bool isKnownSubType(char cType) { return typeBit(cType) != 0; }

// The type flags set, a bit each in the order of kTypes, read without a
// branch per flag: the check reads them at every sub-cue.
unsigned typeFlags(const tySub& s) {
  return unsigned{s.bSubTypeA} | unsigned{s.bSubTypeE} << 1 | unsigned{s.bSubTypeF} << 2 |
         unsigned{s.bSubTypeG} << 3 | unsigned{s.bSubTypeI} << 4 | unsigned{s.bSubTypeJ} << 5 |
         unsigned{s.bSubTypeK} << 6 | unsigned{s.bSubTypeL} << 7 | unsigned{s.bSubTypeM} << 8 |
         unsigned{s.bSubTypeN} << 9 | unsigned{s.bSubTypeP} << 10 | unsigned{s.bSubTypeQ} << 11 |
         unsigned{s.bSubTypeR} << 12 | unsigned{s.bSubTypeS} << 13 | unsigned{s.bSubTypeT} << 14 |
         unsigned{s.bSubTypeU} << 15;
}

// A type flag set whose letter differs from the type's letter.
bool hasForeignTypeFlag(const tySub& s, char cType) { return (typeFlags(s) & ~typeBit(cType)) != 0; }

// The types whose sub-cues own items, a bit each as typeBit gives them.
constexpr unsigned kItemOwningTypes =
    kTypeBit[unsigned{'A'}] | kTypeBit[unsigned{'F'}] | kTypeBit[unsigned{'I'}] | kTypeBit[unsigned{'M'}] |
    kTypeBit[unsigned{'P'}];

bool typeOwnsItems(char cType) { return (typeBit(cType) & kItemOwningTypes) != 0; }

struct tyFault {
  std::string sMessage;
  std::string sDetail;
};

bool fail(tyFault& f, const std::string& sMessage, const std::string& sDetail = "") {
  f.sMessage = sMessage;
  f.sDetail = sDetail;
  return false;
}

// The items of sub-cue j (number n) of cue i, and in nCount how many there are.
// In line in the check of its sub-cue: a call for each of the production's
// sub-cues costs about as much as the walk of its one or two items.
[[gnu::always_inline]] inline bool checkItems(const tyCue& c, int i, const tySub& s, int j, int n, int& nCount,
                                             tyFault& f) {
  int nPrev = -1;
  nCount = 0;
  for (int k = s.nFirstAudIndex; k >= 1;) {
    const tyAud& a = aAud[k];
    const std::string& sLabel = a.sAudLabel;
    if (!a.bExists) return fail(f, "bExists=False for Aud " + sLabel);
    if (a.nPrevAudIndex != nPrev)
      return fail(f, "Incorrect nPrevAudIndex for Aud " + sLabel,
                  "\\nPrevAudIndex=" + num(a.nPrevAudIndex) + ", nPrevAudIndex=" + num(nPrev));
    if (!sameLabelText(a.sCue, c.sCue))
      return fail(f, "Incorrect sCue for Aud " + sLabel, "\\sCue=" + a.sCue + ", sCue=" + c.sCue);
    if (a.nCueIndex != i)
      return fail(f, "Incorrect nCueIndex for Aud " + sLabel,
                  "\\nCueIndex=" + num(a.nCueIndex) + ", i=" + num(i));
    if (a.nSubIndex != j)
      return fail(f, "Incorrect nSubIndex for Aud " + sLabel,
                  "\\nSubIndex=" + num(a.nSubIndex) + ", j=" + num(j));
    if (a.nSubNo != n)
      return fail(f, "Incorrect nSubNo for Aud " + sLabel,
                  "\\nSubNo=" + num(a.nSubNo) + ", nSubNo=" + num(n));
    nPrev = k;
    nCount++;
    k = a.nNextAudIndex;
  }
  return true;
}

// Each check below that follows a label finds its cue in cueOf: the first
// cue whose label equals it exactly. The check changes no record, so one
// index serves it whole: the one an Undo's relink kept, when every label is
// still the one it was built on.
bool checkLevelChange(const tySub& s, const CueOfLabel& cueOf, tyFault& f) {
  const std::string& sLabel = s.sSubLabel;
  if (s.sLCCue.find_first_not_of(' ') == std::string::npos) return true;  // blank
  int i2 = cueOf.find(s.sLCCue);
  if (i2 >= 0 && i2 != s.nLCCuePtr)
    return fail(f, "nLCCuePtr incorrect for Sub " + sLabel,
                "\\nLCCuePtr=" + num(s.nLCCuePtr) + ", i2=" + num(i2));
  if (i2 < 0) return fail(f, "sLCCue not found for Sub " + sLabel, "\\sLCCue=" + s.sLCCue);
  if (s.nLCSubPtr < 1 || s.nLCSubPtr >= aSub.size())
    return fail(f, "nLCSubPtr out of range for Sub " + sLabel, "\\nLCSubPtr=" + num(s.nLCSubPtr));
  const tySub& t = aSub[s.nLCSubPtr];
  if (t.nSubNo != s.nLCSubNo)
    return fail(f, "nLCSubNo incorrect for Sub " + sLabel,
                "aSub(" + num(s.nLCSubPtr) + ")\\nSubNo=" + num(t.nSubNo) +
                    ", \\nLCSubNo=" + num(s.nLCSubNo));
  if (t.nSubRef != s.nLCSubRef)
    return fail(f, "nLCSubRef incorrect for Sub " + sLabel,
                "aSub(\\nLCSubPtr)\\nSubRef=" + num(t.nSubRef) + ", \\nLCSubRef=" + num(s.nLCSubRef));
  if (!sameLabelText(t.sCue, s.sLCCue))
    return fail(f, "aSub(\\nLCSubPtr)\\sCue incorrect for Sub " + sLabel,
                "aSub(" + num(s.nLCSubPtr) + ")\\sCue=" + t.sCue + ", .sLCCue=" + s.sLCCue);
  if (s.bLCTargetIsF || s.bLCTargetIsI) {
    if (s.nLCAudPtr < 1 || s.nLCAudPtr >= aAud.size())
      return fail(f, "nLCAudPtr out of range for Sub " + sLabel, "\\nLCAudPtr=" + num(s.nLCAudPtr));
    const tyAud& a = aAud[s.nLCAudPtr];
    if (a.nSubIndex != s.nLCSubPtr)
      return fail(f, "\\nLCSubPtr incorrect for Sub " + sLabel,
                  "aAud(" + num(s.nLCAudPtr) + ")\\nSubIndex=" + num(a.nSubIndex) +
                      ", \\nLCSubPtr=" + num(s.nLCSubPtr));
  }
  return true;
}

bool checkStopFadeRelease(const tySub& s, const CueOfLabel& cueOf, tyFault& f) {
  for (int r = 0; r < JIX_MAX_SFR; r++) {
    if (s.nSFRCueType[r] != 12 || s.sSFRCue[r].empty()) continue;
    int i2 = cueOf.find(s.sSFRCue[r]);
    if (i2 >= 0 && i2 != s.nSFRCuePtr[r])
      return fail(f, "Incorrect nSFRCuePtr(" + num(r) + ") for Sub " + s.sSubLabel,
                  "\\nSFRCuePtr(" + num(r) + ")=" + num(s.nSFRCuePtr[r]) + ", i2=" + num(i2));
    if (i2 < 0)
      return fail(f, "\\sSFRCue(" + num(r) + ") not found for Sub " + s.sSubLabel,
                  "\\sSFRCue(" + num(r) + ")=" + s.sSFRCue[r]);
  }
  return true;
}

bool checkSub(const tyCue& c, int i, const tySub& s, int j, int n, int nPrev, const CueOfLabel& cueOf,
              tyFault& f) {
  const std::string& sLabel = s.sSubLabel;
  if (s.nSubNo != n)
    return fail(f, "Incorrect nSubNo for Sub " + sLabel,
                "\\nSubNo=" + num(s.nSubNo) + ", nSubNo=" + num(n));
  if (!s.bExists) return fail(f, "bExists=False for Sub " + sLabel);
  if (s.nPrevSubIndex != nPrev)
    return fail(f, "Incorrect nPrevSubIndex for Sub " + sLabel,
                "\\nPrevSubIndex=" + num(s.nPrevSubIndex) + ", nPrevSubIndex=" + num(nPrev));
  const char cType = typeLetter(s);
  if (hasForeignTypeFlag(s, cType)) return fail(f, "bSubType and sSubType incompatible for Sub " + sLabel);
  if (!isKnownSubType(cType))
    return fail(f, "Unknown sSubType for Sub " + sLabel, "\\sSubType=" + s.sSubType);
  if (!sameLabelText(s.sCue, c.sCue))
    return fail(f, "Incorrect sCue for Sub " + sLabel, "\\sCue=" + s.sCue + ", sCue=" + c.sCue);
  if (s.nCueIndex != i)
    return fail(f, "Incorrect nCueIndex for Sub " + sLabel,
                "\\nCueIndex=" + num(s.nCueIndex) + ", i=" + num(i));
  if (!typeOwnsItems(cType)) {
    if (s.nFirstAudIndex >= 0)
      return fail(f, "nFirstAudIndex invalid for this sSubType for Sub " + sLabel,
                  "\\nFirstAudIndex=" + num(s.nFirstAudIndex));
    if (s.nFirstPlayIndex >= 0)
      return fail(f, "nFirstPlayIndex invalid for this sSubType for Sub " + sLabel,
                  "\\nFirstPlayIndex=" + num(s.nFirstPlayIndex));
  }
  int nCount = 0;
  if (!checkItems(c, i, s, j, n, nCount, f)) return false;
  if (cType == 'F' || cType == 'I') {
    if (nCount > 1)
      return fail(f, "sSubType " + s.sSubType + " has " + num(nCount) + " files (Sub " + sLabel + ")");
  }
  if (cType == 'L' && !checkLevelChange(s, cueOf, f)) return false;
  if (cType == 'S' && !checkStopFadeRelease(s, cueOf, f)) return false;
  return true;
}

bool checkAutoStart(const tyCue& c, const CueOfLabel& cueOf, tyFault& f) {
  bool bAuto = c.nActivationMethod == JIX_ACT_AUTO || c.nActivationMethod == JIX_ACT_AUTO_PLUS_CONF;
  // "load" starts on load; "prev" follows whatever cue is before it.
  if (!bAuto || c.nAutoActPosn == 4 || c.nAutoActCueSelType == 1) return true;
  int i2 = cueOf.find(c.sAutoActCue);
  if (i2 >= 0 && i2 != c.nAutoActCuePtr)
    return fail(f, "nAutoActCuePtr incorrect for Cue " + c.sCue,
                "\\nAutoActCuePtr=" + num(c.nAutoActCuePtr) + ", i2=" + num(i2));
  if (i2 < 0)
    return fail(f, "sAutoActCue not found for Cue " + c.sCue, "\\sAutoActCue=" + c.sAutoActCue);
  return true;
}

bool checkProduction(tyFault& f) {
  const CueOfLabel cueOf(aCue, gnLastCue, productionLabelsKept(), CueOfLabel::Kept::IfHolds);
  for (int i = 1; i <= gnLastCue; i++) {
    const tyCue& c = aCue[i];
    int n = 0, nPrev = -1;
    for (int j = c.nFirstSubIndex; j >= 1;) {
      const tySub& s = aSub[j];
      n++;
      if (!checkSub(c, i, s, j, n, nPrev, cueOf, f)) return false;
      nPrev = j;
      j = s.nNextSubIndex;
    }
    if (!checkAutoStart(c, cueOf, f)) return false;
  }
  return true;
}

}  // namespace

bool sanityCheck() {
  tyFault f;
  if (checkProduction(f)) return true;
  setMouseCursorNormal();
  unstickSplashWindow();
  std::string sText = f.sMessage;
  if (!f.sDetail.empty()) sText += "\n" + f.sDetail;
  jixMessageRequester("JIX Sanity Check", sText, MB_ICONERROR);
  return false;
}
