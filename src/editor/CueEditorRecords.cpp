// The one place where new cues, sub-cues and items enter the production's
// arrays: inserted at an index, filled from the default records, given ids,
// tree keys, owner links and labels, and linked into their parent's chain;
// and the cheap repair of links, labels and numbers after the editor's
// structural edits.
#include <string>
#include <string_view>
#include <utility>
#include <unordered_set>
#include <vector>

#include "control/DMX.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/SliderControl.h"
#include "platform/gui/Gui.h"

#include "common/Labels.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditCue.h"
#include "editor/fmEditQF.h"
#include "editor/fmEditTree.h"
#include "graph/Graph2.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/EditorPanels.h"
#include "model/ProdTree.h"
#include "model/RecordIndex.h"
#include "model/UndoRedo.h"
#include "audio/VUDisplay.h"
#include "playback/EarlierCues.h"
#include "playback/Threads.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "startup/Globals.h"
#include "startup/ProdLevel.h"
#include "startup/StartUpPhases.h"
#include "ui/PreWindows.h"

int gnNewLCAbsRel = 0;
int gnNewMTCFrameRate = 0;
int gnNewMTCPreRoll = 0;

namespace {

constexpr int kMaxLabelTries = 10000;
constexpr int kSFRSel = 12;
constexpr int kSFRStop = 1, kSFRFadeOut = 2, kSFRRelease = 3, kSFRFadeOutHib = 8, kSFRResumeHib = 9,
              kSFRResumeHibNext = 10;
constexpr int kLiveInputFormat = 5;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The labels in use, upper-cased, so that the search for a free label for a
// new cue looks each candidate up instead of walking every cue for it.
std::unordered_set<std::string> labelsInUse() {
  std::unordered_set<std::string> a;
  a.reserve(static_cast<size_t>(gnLastCue) + 1);
  for (int i = 1; i <= gnLastCue; i++) a.insert(upperCaseText(aCue[i].sCue));
  return a;
}

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A label made of a stem without digits and a number written as the number
// generator writes it (no sign, no leading zero). From such a label with a
// positive increment, each next label is the stem with the number stepped
// on, so the candidates of a search are known without generating them.
struct tyNumberedLabel {
  std::string sStem;
  long long nValue = 0;
};

constexpr int kMaxNumberDigits = 18;
constexpr long long kNumbersBelow = 1000000000000000000LL;  // every number of kMaxNumberDigits digits

// The number of a plain decimal text, -1 when it is not one as written by
// std::to_string or too long for the stepping to stay exact.
long long plainNumber(std::string_view s) {
  if (s.empty() || s.size() > kMaxNumberDigits || (s.size() > 1 && s[0] == '0')) return -1;
  long long n = 0;
  for (char c : s) {
    if (!isDigit(c)) return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The decimal text of the digits' value plus nAdd (no digits count as 0).
// A label may hold more digits than any integer type, so a number too long
// for one is stepped digit by digit; it is then far larger than nAdd, and
// stays positive.
std::string decimalPlus(std::string_view sDigits, int nAdd) {
  while (sDigits.size() > 1 && sDigits[0] == '0') sDigits.remove_prefix(1);
  if (sDigits.size() <= kMaxNumberDigits) {
    long long n = 0;
    for (char c : sDigits) n = n * 10 + (c - '0');
    return std::to_string(n + nAdd);
  }
  std::string s(sDigits);
  long long nCarry = nAdd;
  for (size_t i = s.size(); i-- > 0 && nCarry != 0;) {
    const long long d = (s[i] - '0') + nCarry;
    const long long nRem = ((d % 10) + 10) % 10;
    s[i] = static_cast<char>('0' + nRem);
    nCarry = (d - nRem) / 10;
  }
  if (nCarry > 0) s.insert(0, std::to_string(nCarry));
  const size_t nFirst = s.find_first_not_of('0');
  return s.substr(nFirst == std::string::npos ? s.size() - 1 : nFirst);
}

// The label with its last character stepped to the one whose code is one
// higher, Z to AA and z to aa. The character is the label's last code
// point: a byte stepped inside a letter of several bytes (a kana, an
// accented letter) could leave text that is no UTF-8.
std::string withLastCharStepped(const std::string& L) {
  size_t i = L.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(L[i]) & 0xC0) == 0x80) i--;
  size_t nNext = i;
  char32_t c = nextUtf8(L, nNext);
  std::string s = L.substr(0, i);
  if (nNext != L.size() || c == 0xFFFD) {
    // No whole character at the end: its last byte alone is stepped.
    s = L.substr(0, L.size() - 1);
    c = static_cast<unsigned char>(L.back());
    s += static_cast<char>(c + 1);
    return s;
  }
  if (c == 'Z' || c == 'z') return s + (c == 'Z' ? "AA" : "aa");
  c = c + 1 == 0xD800 ? 0xE000 : c + 1;  // surrogates are no characters
  if (c > 0x10FFFF) return L;
  appendUtf8(s, c);
  return s;
}

bool asNumberedLabel(const std::string& sLabel, tyNumberedLabel& r) {
  size_t i = 0;
  while (i < sLabel.size() && !isDigit(sLabel[i])) i++;
  if (i == sLabel.size() || trimBlanks(sLabel) != sLabel) return false;
  r.nValue = plainNumber(std::string_view(sLabel).substr(i));
  r.sStem = sLabel.substr(0, i);
  return r.nValue >= 0;
}

// The number sLabel gives when it is the stem (letters compared as
// upper-case, as labels are) followed by a plain number; -1 otherwise.
long long numberAfterStem(const std::string& sLabel, const std::string& sStem) {
  if (sLabel.size() <= sStem.size()) return -1;
  for (size_t i = 0; i < sStem.size(); i++)
    if (upperAscii(sLabel[i]) != upperAscii(sStem[i])) return -1;
  return plainNumber(std::string_view(sLabel).substr(sStem.size()));
}

// The first of the candidates first, first stepped by nIncrement, ... (at
// most nTries + 1 of them) that no cue's label takes, in one pass over the
// labels; false when all are taken.
bool firstFreeNumbered(const tyNumberedLabel& first, int nIncrement, int nTries, std::string& sFree) {
  std::vector<bool> aTaken(static_cast<size_t>(nTries) + 1, false);
  for (int i = 1; i <= gnLastCue; i++) {
    const long long n = numberAfterStem(aCue[i].sCue, first.sStem);
    if (n < first.nValue || (n - first.nValue) % nIncrement != 0) continue;
    const long long k = (n - first.nValue) / nIncrement;
    if (k <= nTries) aTaken[static_cast<size_t>(k)] = true;
  }
  for (int k = 0; k <= nTries; k++)
    if (!aTaken[static_cast<size_t>(k)]) {
      sFree = first.sStem + std::to_string(first.nValue + static_cast<long long>(k) * nIncrement);
      return true;
    }
  return false;
}

// The label for a new cue: sFirst, or the first label after it by the
// generator that no cue has; false after kMaxLabelTries taken labels.
bool freeCueLabel(const std::string& sFirst, int nIncrement, std::string& sFree) {
  tyNumberedLabel first;
  if (nIncrement > 0 && asNumberedLabel(sFirst, first) &&
      first.nValue + static_cast<long long>(kMaxLabelTries) * nIncrement < kNumbersBelow)
    return firstFreeNumbered(first, nIncrement, kMaxLabelTries, sFree);
  const std::unordered_set<std::string> aInUse = labelsInUse();
  auto labelTaken = [&aInUse](const std::string& sLabel) { return aInUse.count(upperCaseText(sLabel)) > 0; };
  sFree = sFirst;
  bool bTaken = labelTaken(sFree);
  for (int n = 0; bTaken && n < kMaxLabelTries; n++) {
    sFree = generateNextCueLabel(sFree, nIncrement, "", 0);
    bTaken = labelTaken(sFree);
  }
  return !bTaken;
}

// Links a new sub-cue into its cue's chain before the first one numbered
// nSubNo or more, then renumbers the cue.
void linkNewSub(int pCuePtr, int n, int nSubNo) {
  tyCue& c = aCue[pCuePtr];
  tySub& s = aSub[n];
  if (c.nFirstSubIndex <= 0) {
    c.nFirstSubIndex = n;
    s.nPrevSubIndex = s.nNextSubIndex = -1;
  } else {
    int nPrev = -1, nNext = c.nFirstSubIndex;
    while (nNext > 0 && aSub[nNext].nSubNo < nSubNo) {
      nPrev = nNext;
      nNext = aSub[nNext].nNextSubIndex;
    }
    if (nNext <= 0) nNext = -1;
    if (nPrev < 0) c.nFirstSubIndex = n;
    else aSub[nPrev].nNextSubIndex = n;
    s.nPrevSubIndex = nPrev;
    s.nNextSubIndex = nNext;
    if (nNext > 0) aSub[nNext].nPrevSubIndex = n;
  }
  renumberSubNos(pCuePtr, 0);
}

bool isFadingAction(int n) {
  return n == kSFRFadeOut || n == kSFRFadeOutHib || n == kSFRResumeHib || n == kSFRResumeHibNext;
}

// The default target of a new stop/fade/release sub-cue: the nearest cue at
// or before its own that holds something to stop, fade or release.
void setDefaultSFRTarget(int pCuePtr, tySub& s) {
  for (int c = pCuePtr; c >= 1; c--) {
    const tyCue& rCue = aCue[c];
    if (!rCue.bSubTypeF && !rCue.bSubTypeI && !rCue.bSubTypeAorP) continue;
    const int j = rCue.nFirstSubIndex;
    if (j <= 0) continue;
    const tySub& t = aSub[j];
    int nAction = 0;
    if (t.bSubTypeF || t.bSubTypeI) {
      const int k = t.nFirstAudIndex;
      if (k <= 0 || aAud[k].nLinkedToAudPtr != -1) continue;
      nAction = aAud[k].nAbsLoopEnd > 0 ? kSFRRelease : aAud[k].nFadeOutTime > 0 ? kSFRFadeOut : kSFRStop;
    } else if (t.bSubTypeAorP) {
      nAction = t.nPLFadeOutTime > 0 ? kSFRFadeOut : kSFRStop;
    } else {
      continue;
    }
    s.nSFRCueType[0] = kSFRSel;
    s.sSFRCue[0] = rCue.sCue;
    s.nSFRAction[0] = nAction;
    if (isFadingAction(nAction) && s.nSFRTimeOverride < 0) s.nSFRTimeOverride = grProd.nDefSFRTimeOverride;
    return;
  }
}

void applyMemoSettings(tySub& s) {
  s.bMemoContinuous = grLastMemo.bMemoContinuous;
  s.nMemoDisplayTime = grLastMemo.nMemoDisplayTime;
  s.nMemoDisplayWidth = grLastMemo.nMemoDisplayWidth;
  s.nMemoDisplayHeight = grLastMemo.nMemoDisplayHeight;
  s.nMemoPageColor = grLastMemo.nMemoPageColor;
  s.nMemoTextBackColor = grLastMemo.nMemoTextBackColor;
  s.nMemoTextColor = grLastMemo.nMemoTextColor;
  s.nMemoScreen = grLastMemo.nMemoScreen;
  s.bMemoResizeFont = grLastMemo.bMemoResizeFont;
}

// One working device slot of a new item: from the production's audio
// outputs, or from the sub-cue's last item.
struct tyDevSlot {
  std::string sLogicalDev;
  bool bInUse = false;
  int nDevId = 0;
  std::string sDBTrim = "0";
  float fTrimFactor = 1.0f;
  std::string sDBLevel;
  float fLevel = 0.0f;
  float fPan = 0.0f;
};

void setItemSlot(tyAud& a, int d, const tyDevSlot& w) {
  a.sLogicalDev[d] = w.sLogicalDev;
  a.nDevId[d] = w.nDevId;
  a.sDBTrim[d] = w.sDBTrim;
  a.fTrimFactor[d] = w.fTrimFactor;
  a.sDBLevel[d] = w.sDBLevel;
  a.fSavedBVLevel[d] = a.fBVLevel[d] = w.fLevel;
  a.fPan[d] = a.fSavedPan[d] = w.fPan;
  a.fBaseLevel[d] = a.fCurrLevel[d] = w.fLevel;
  a.fBasePan[d] = a.fCurrPan[d] = w.fPan;
}

void fillItemDevices(int pSubPtr, int n, int nCtrlSendIndex) {
  tySub& s = aSub[pSubPtr];
  tyAud& a = aAud[n];
  // A first item takes the production's auto-included outputs, the first
  // sixteen in slot order among all its outputs as the new-cue defaults take
  // them: an output auto-included on a row past the sixteenth is not left out.
  std::array<tyDevSlot, 16> aWork;
  size_t nWork = 0;
  for (const tyAudioLogicalDev& p : grProd.aAudioLogicalDevs) {
    if (nWork == aWork.size()) break;
    if (!p.bAutoInclude || p.sLogicalDev.empty()) continue;
    aWork[nWork++] = {p.sLogicalDev, true, p.nDevId, p.sDfltDBTrim, p.fDfltTrimFactor,
                      p.sDfltDBLevel, p.fDfltBVLevel, p.fDfltPan};
  }
  if (s.nFirstAudIndex > 0) {
    int nLast = -1;
    for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) {
      if (k == n) continue;
      const tyAud& e = aAud[k];
      for (int d = 0; d < 16; d++)
        aWork[static_cast<size_t>(d)] = {e.sLogicalDev[d], !e.sLogicalDev[d].empty(), e.nDevId[d], e.sDBTrim[d],
                                         e.fTrimFactor[d], e.sDBLevel[d],   e.fBVLevel[d], e.fPan[d]};
      nLast = k;
    }
    if (nLast > 0) {
      aAud[nLast].nNextAudIndex = n;
      a.nPrevAudIndex = nLast;
    }
  } else {
    s.nFirstAudIndex = n;
  }
  if (s.bSubTypeA) {
    setItemSlot(a, 0, {s.sVideoLogicalAudioDev, true, 0, a.sDBTrim[0], a.fTrimFactor[0], gsZeroDBLevel, gfZeroDBLevel, 0.0f});
    return;
  }
  if (s.bSubTypeM) {
    if (nCtrlSendIndex >= 0 && nCtrlSendIndex < JIX_MAX_CTRL_SEND) s.aCtrlSend[static_cast<size_t>(nCtrlSendIndex)].nMidiFileAudPtr = n;
    std::string sDev = a.sLogicalDev[0];
    for (const tyCtrlSendLogicalDev& c : grProd.aCtrlSendLogicalDevs)
      if (c.nDevType == 5 && !c.sLogicalDev.empty()) {
        sDev = c.sLogicalDev;
        break;
      }
    a.sLogicalDev[0] = sDev;
    a.sDBLevel[0] = gsMaxLevelDB;
    a.fSavedBVLevel[0] = a.fBVLevel[0] = gfMaxLevel;
    a.fPan[0] = 0.0f;
    a.fBaseLevel[0] = gfMaxLevel;
    a.fBasePan[0] = 0.0f;
    return;
  }
  int k = -1;
  for (int d = 0; d < 16; d++) {
    const tyDevSlot& w = aWork[static_cast<size_t>(d)];
    if (!w.bInUse) continue;
    k++;
    setItemSlot(a, k, w);
    a.sTracks[k] = std::as_const(grAudDef).sTracks[d];
  }
}

// The production's video-audio device a new video/image sub-cue plays its
// sound on: the first one included in new cues, else the one the sub-cue
// names by default when the production has it; -1 none.
int newSubVidAudDev(const tySub& s) {
  const auto& devs = grProd.aVidAudLogicalDevs;
  for (size_t d = 0; d < devs.size(); d++)
    if (devs[d].bAutoInclude && !trimBlanks(devs[d].sLogicalDev).empty()) return static_cast<int>(d);
  for (size_t d = 0; d < devs.size(); d++)
    if (!trimBlanks(devs[d].sLogicalDev).empty() && devs[d].sLogicalDev == s.sVideoLogicalAudioDev)
      return static_cast<int>(d);
  return -1;
}

// A new video/image sub-cue is heard as a new audio-file cue is: on its
// device at the device's default trim, level and pan.
void applyVidAudDefaults(tySub& s) {
  const int d = newSubVidAudDev(s);
  if (d < 0) return;
  const tyVidAudLogicalDev& v = grProd.aVidAudLogicalDevs[static_cast<size_t>(d)];
  s.sVideoLogicalAudioDev = v.sLogicalDev;
  s.bMuteVideoAudio = false;
  s.sPLDBTrim[0] = v.sDfltDBTrim;
  s.fPLTrimFactor[0] = dbTrimStringToFactor(v.sDfltDBTrim);
  s.fPLMastBVLevel[0] = s.fPLCurrBVLevel[0] = dbStringToLevel(v.sDfltDBLevel);
  s.sPLMastDBLevel[0] = levelToDBString(s.fPLMastBVLevel[0]);
  s.fPLPan[0] = v.fDfltPan;
}

}  // namespace

// ---- Creating records.

int addCue(int pCuePtr) {
  checkMaxCue(gnLastCue + 1);
  if (!gbWECCreated) WEC_Form_Load();
  // The spare record past the last cue is made the new one, then put in place.
  aCue[gnLastCue + 1] = grCueDef;
  aCue.moveRecord(gnLastCue + 1, pCuePtr);
  tyCue& c = aCue[pCuePtr];
  if (c.nCueId == -1) c.nCueId = ++gnNextCueId;
  c.nNodeKey = newNodeKey();
  c.bDefaultDescr = true;
  WET_enableTBTButton(18, 1);
  const int nWasEditCuePtr = nEditCuePtr;
  nEditCuePtr = pCuePtr;
  gnLastCue++;
  gnCueEnd++;
  const std::string sPrev = pCuePtr > 1 ? aCue[pCuePtr - 1].sCue : "";
  std::string sLabel;
  const std::string sFirst = generateNextCueLabel(sPrev, grProd.nCueLabelIncrement, "", 0);
  const bool bFree = freeCueLabel(sFirst, grProd.nCueLabelIncrement, sLabel);
  if (!bFree) {
    // Every caller gives up on a refused cue: it is taken out again, or it
    // would stay in the list with no label, no node and nothing to undo it.
    aCue.moveRecord(pCuePtr, gnLastCue);
    aCue[gnLastCue] = grCueDef;
    gnLastCue--;
    gnCueEnd--;
    nEditCuePtr = nWasEditCuePtr;
  } else {
    c.sCue = sLabel;
  }
  resyncCuePtrs(-1);
  loadHotkeyArray();
  // The operator is told why nothing was added, once the list is whole again.
  if (!bFree)
    jixMessageRequester("JIX 11",
                        LangWithParams("WEC", "NoFreeLabel", sFirst, std::to_string(grProd.nCueLabelIncrement)),
                        MB_OK | MB_ICONWARNING);
  return bFree ? 1 : 0;
}

int addSub(int pCuePtr, int pSubPtr) {
  if (nEditSubPtr > 0 && !valSub()) return 0;
  checkMaxSub(gnLastSub + 1, 1);
  for (int i = gnLastSub + 1; i > pSubPtr; i--) aSub[i] = std::move(aSub[i - 1]);
  gnLastSub++;
  aSub[pSubPtr] = grSubDef;
  tySub& s = aSub[pSubPtr];
  if (s.nSubId == -1) s.nSubId = ++gnNextSubId;
  s.nNodeKey = newNodeKey();
  WET_enableTBTButton(18, 1);
  s.nCueIndex = pCuePtr;
  s.sCue = aCue[pCuePtr].sCue;
  s.bDefaultSubDescr = true;
  setLabels(pCuePtr);
  nEditSubPtr = pSubPtr;
  return 1;
}

int addAud(int pCuePtr, int pSubPtr, int pAudPtr) {
  checkMaxAud(gnLastAud + 1);
  for (int i = gnLastAud + 1; i > pAudPtr; i--) aAud[i] = std::move(aAud[i - 1]);
  aAud[pAudPtr] = grAudDef;
  tyAud& a = aAud[pAudPtr];
  if (a.nAudId == -1) a.nAudId = ++gnNextAudId;
  a.nCueIndex = pCuePtr;
  a.nSubIndex = pSubPtr;
  a.sCue = aCue[pCuePtr].sCue;
  setLabels(pCuePtr);
  nEditAudPtr = pAudPtr;
  gnLastAud++;
  return 1;
}

int addSubToCue(int pCuePtr, int nSubNo, const std::string& sSubType) {
  const int n = gnLastSub + 1;
  if (!addSub(pCuePtr, n)) return 0;
  createfmEditSubIfReqd(sSubType);
  const int nItem = preChangeSubL(1, "Add Sub-Cue", -1, JIX_UNDO_ACTION_ADD_SUB, -1, 0, aSub[n].nSubId);
  tySub& s = aSub[n];
  s.sCue = aCue[pCuePtr].sCue;
  s.sSubType = sSubType;
  // The description is built from the type flags the derivation sets.
  setDerivedSubFields(n, true);
  setDefaultSubDescr(n, false);
  linkNewSub(pCuePtr, n, nSubNo);
  nEditSubPtr = n;
  if (s.bSubTypeHasAuds) s.nFirstAudIndex = -1;
  switch (sSubType.empty() ? ' ' : sSubType[0]) {
    case 'A': applyVidAudDefaults(s); break;
    case 'E':
      s.nSubState = JIX_CUE_STATE_READY;
      applyMemoSettings(s);
      break;
    case 'F':
    case 'I': {
      const int nAudItem = addAudToSub(pCuePtr, n, -1);
      if (sSubType == "F" && !gbImportingAudioFiles) {
        // The panel's file information, time scale and view controls show the new item.
        displayFileInfoF(1, 0);
        WQF_setViewControls();
        drawScale();
      }
      postChangeAudL(nAudItem, 0, -5, -1, "");
      break;
    }
    case 'K':
      s.nSubState = JIX_CUE_STATE_READY;
      if (const int d = firstLightingDevInUse(); d >= 0) {
        s.sLTLogicalDev = grProd.aLightingLogicalDevs[static_cast<size_t>(d)].sLogicalDev;
        s.nLTDevType = grProd.aLightingLogicalDevs[static_cast<size_t>(d)].nDevType;
        // Derived again with its device, so that it sends from the start, and
        // to that device's port, as cues loaded with the production do.
        setDerivedSubFields(n, true);
        setDMXControlPtrForSub(n);
      }
      break;
    case 'L': s.nLCAbsRel = gnNewLCAbsRel; break;
    case 'N':
    case 'Q': s.nSubState = JIX_CUE_STATE_READY; break;
    case 'S': setDefaultSFRTarget(pCuePtr, s); break;
    default: break;
  }
  setSubInfoFromLastInfoForSub(aSub[n], grProd);
  postChangeSubL(nItem, 0, n, -1, "Add Sub-Cue " + aSub[n].sSubLabel);
  return 1;
}

int addAudToSub(int pCuePtr, int pSubPtr, int nCtrlSendIndex) {
  const int n = gnLastAud + 1;
  addAud(pCuePtr, pSubPtr, n);
  const int nItem = preChangeAudL(1, "Add File", -1, JIX_UNDO_ACTION_ADD_AUD, nCtrlSendIndex, 0, aAud[n].nAudId);
  tyAud& a = aAud[n];
  const tySub& s = aSub[pSubPtr];
  a.sCue = aCue[pCuePtr].sCue;
  a.nCueIndex = pCuePtr;
  a.nSubIndex = pSubPtr;
  a.nSubNo = s.nSubNo;
  copyItemTypeFlags(a, s);
  if (s.bSubTypeI) {
    a.nFadeInTime = grProd.nDefFadeInTimeI;
    a.nFadeOutTime = grProd.nDefFadeOutTimeI;
    a.nFileFormat = kLiveInputFormat;
  } else {
    a.nFadeInTime = grProd.nDefFadeInTime;
    a.nFadeOutTime = grProd.nDefFadeOutTime;
  }
  fillItemDevices(pSubPtr, n, nCtrlSendIndex);
  setFirstAndLastDev(n);
  setDerivedFieldsForSubAuds(pSubPtr, true);
  nEditAudPtr = n;
  return nItem;
}

int newCue() {
  if (nEditCuePtr > 0 && !valCue(0)) return -1;
  const int c = nEditCuePtr + 1 < 1 ? 1 : nEditCuePtr + 1;
  if (!addCue(c)) return -1;
  const int nItem = preChangeCueL(1, "Add Cue " + aCue[c].sCue, -1, JIX_UNDO_ACTION_ADD_CUE, -1, 6, aCue[c].nCueId);
  nEditCuePtr = c;
  return nItem;
}

int newSub(int pCuePtr, int nSubNo, const std::string& sSubType) {
  const int n = gnLastSub + 1;
  if (!addSub(pCuePtr, n)) return -1;
  const int nItem = preChangeSubL(1, "Add Sub-Cue", -1, JIX_UNDO_ACTION_ADD_SUB, -1, 0, aSub[n].nSubId);
  tySub& s = aSub[n];
  s.sCue = aCue[pCuePtr].sCue;
  s.sSubType = sSubType;
  setDerivedSubFields(n, true);
  linkNewSub(pCuePtr, n, nSubNo);
  nEditSubPtr = n;
  if (sSubType == "L") s.nLCAbsRel = gnNewLCAbsRel;
  if (sSubType == "E" || sSubType == "N") s.nSubState = JIX_CUE_STATE_READY;
  return nItem;
}

// A timecode sub-cue read from a production, or edited, leaves its frame
// rate and pre-roll for the next new one: a production just opened starts
// its new timecode cues as its own are.
int saveLastInfoForSub(const tySub& rSub) {
  if (rSub.sSubType != "U" || rSub.nMTCFrameRate <= 0) return 0;
  gnNewMTCFrameRate = rSub.nMTCFrameRate;
  gnNewMTCPreRoll = rSub.nMTCPreRoll;
  return 1;
}

int setSubInfoFromLastInfoForSub(tySub& rSub, const tyProd&) {
  if (rSub.sSubType != "U") return 0;
  rSub.nMTCFrameRate = gnNewMTCFrameRate;
  rSub.nMTCPreRoll = gnNewMTCPreRoll;
  return 1;
}

// ---- Links, labels and numbering.

void resyncCuePtrs(int pCuePtr) {
  const int nFrom = pCuePtr < 0 ? 1 : pCuePtr;
  const int nTo = pCuePtr < 0 ? gnLastCue : pCuePtr;
  // No step below changes a cue's label or a sub-cue's reference number.
  // An Undo's repair meets the labels the relinks kept before the edit,
  // and a repair that changed no label those the last relink kept.
  const CueOfLabel cueOf(aCue, gnLastCue, productionLabelsKept(), CueOfLabel::Kept::IfHolds,
                         CueOfLabel::Match::AnyCase);
  const SubOfRef subOf;
  // A level change reads its target's cue and label, which a cue later in
  // the list may only now give its sub-cue: the level changes follow their
  // targets once every sub-cue has its own, so that one pass leaves nothing
  // a second would change. The list keeps its room from one repair to the
  // next (the main thread's alone).
  static std::vector<tySub*> aLevelChanges;
  aLevelChanges.clear();
  // So do the stop/fade/release rows that aim at a sub-cue of a chosen cue.
  static std::vector<tySub*> aStopRows;
  aStopRows.clear();
  for (int c = nFrom; c <= nTo; c++) {
    tyCue& rCue = aCue[c];
    if (rCue.nActivationMethod == JIX_ACT_AUTO || rCue.nActivationMethod == JIX_ACT_AUTO_PLUS_CONF) {
      if (rCue.nAutoActCueSelType == 0) rCue.nAutoActCuePtr = cueOf.find(rCue.sAutoActCue);
      else if (rCue.nAutoActCueSelType == 1) setCuePtrForAutoStartPrevCueType(c);
    }
    for (int j = rCue.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      tySub& s = aSub[j];
      s.nCueIndex = c;
      copyLabel(s.sCue, rCue.sCue);
      if (s.bSubTypeL && s.nLCSubRef >= 0) aLevelChanges.push_back(&s);
      if (s.bSubTypeHasAuds)
        for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) {
          tyAud& a = aAud[k];
          a.nCueIndex = c;
          copyLabel(a.sCue, rCue.sCue);
          a.nSubIndex = j;
          a.nSubNo = s.nSubNo;
        }
      if (s.bSubTypeS) {
        bool bAimsAtSub = false;
        for (int r = 0; r < 5; r++) {
          const size_t ur = static_cast<size_t>(r);
          if (!s.sSFRCue[ur].empty()) s.nSFRCuePtr[ur] = cueOf.find(s.sSFRCue[ur]);
          bAimsAtSub |= s.nSFRCueType[ur] == JIX_SFR_SEL && s.nSFRSubRef[ur] >= 0;
        }
        if (bAimsAtSub) aStopRows.push_back(&s);
      }
    }
  }
  for (tySub* p : aLevelChanges) {
    tySub& s = *p;
    s.nLCSubPtr = subOf.find(s.nLCSubRef);
    if (s.nLCSubPtr < 0) continue;
    const tySub& t = aSub[s.nLCSubPtr];
    s.nLCCuePtr = t.nCueIndex;
    copyLabel(s.sLCCue, t.sCue);
    s.nLCSubNo = t.nSubNo;
  }
  // A stop row's sub-cue moved into another cue takes the row with it, as a
  // level change's does: the row names its cue and number as they now are.
  for (tySub* p : aStopRows) {
    tySub& s = *p;
    for (size_t r = 0; r < 5; r++) {
      if (s.nSFRCueType[r] != JIX_SFR_SEL || s.nSFRSubRef[r] < 0) continue;
      const int j = subOf.find(s.nSFRSubRef[r]);
      if (j < 0) continue;
      const tySub& t = aSub[j];
      copyLabel(s.sSFRCue[r], t.sCue);
      s.nSFRCuePtr[r] = t.nCueIndex;
      s.nSFRSubPtr[r] = j;
      s.nSFRSubNo[r] = t.nSubNo;
    }
  }
}

namespace {

void setNo(int& nNo, int nNew, bool& bChanged) {
  if (nNo == nNew) return;
  nNo = nNew;
  bChanged = true;
}

}  // namespace

bool renumberCueSubNos(int pCuePtr, int nFlag) {
  if (pCuePtr < 0) return false;
  bool bChanged = false;
  int n = 0;
  for (int j = aCue[pCuePtr].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    setNo(aSub[j].nSubNo, ++n, bChanged);
    if (nFlag != 1 && aSub[j].bSubTypeHasAuds)
      for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) setNo(aAud[k].nSubNo, n, bChanged);
  }
  return bChanged;
}

bool renumberSubNos(int pCuePtr, int nFlag) {
  if (pCuePtr < 0) return false;
  const bool bCueChanged = renumberCueSubNos(pCuePtr, nFlag);
  return renumberRowsToTargets() || bCueChanged;
}

bool renumberRowsToTargets() {
  bool bChanged = false;
  // Level changes and stop/fade/release rows anywhere follow their targets by
  // reference; no step changes the keys the targets are found by. The walk
  // that finds the rows gives the index every sub-cue as it reads it, and
  // the rows are numbered after it, so that the sub-cues are read once.
  const SubOfLabelRef subOf;
  auto numberOf = [&subOf](const std::string& sCue, int nSubRef) {
    const int t = subOf.find(sCue, nSubRef);
    return t > 0 ? aSub[t].nSubNo : -99;
  };
  // The main thread's alone; the list keeps its room from one call to the next.
  static std::vector<int> aRows;
  aRows.clear();
  subOf.walkSubs([](int j, const tySub& s) {
    if (s.bExists && ((s.bSubTypeL && s.nLCSubRef != -1) || s.bSubTypeS)) aRows.push_back(j);
  });
  for (int j : aRows) {
    tySub& s = aSub[j];
    if (s.bSubTypeL && s.nLCSubRef != -1) {
      const int nNo = numberOf(s.sLCCue, s.nLCSubRef);
      if (nNo != -99) setNo(s.nLCSubNo, nNo, bChanged);
    }
    if (s.bSubTypeS)
      for (int r = 0; r < 5; r++) {
        const size_t ur = static_cast<size_t>(r);
        if (s.nSFRSubRef[ur] == -1) continue;
        const int nNo = numberOf(s.sSFRCue[ur], s.nSFRSubRef[ur]);
        if (nNo != -99) setNo(s.nSFRSubNo[ur], nNo, bChanged);
      }
  }
  return bChanged;
}

void setChildInfoForCue(int pCuePtr) {
  if (pCuePtr < 0) return;
  const tyCue& c = aCue[pCuePtr];
  int n = 0;
  for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    tySub& s = aSub[j];
    s.sCue = c.sCue;
    s.nCueIndex = pCuePtr;
    s.nSubNo = ++n;
    if (s.bSubTypeHasAuds)
      for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) {
        aAud[k].sCue = c.sCue;
        aAud[k].nCueIndex = pCuePtr;
        aAud[k].nSubIndex = j;
        aAud[k].nSubNo = n;
      }
  }
}

int firstLightingDevInUse() {
  // The first row may be left empty while a later one holds the device: the
  // adding of a lighting cue is let through for that device, so it takes it.
  for (size_t d = 0; d < grProd.aLightingLogicalDevs.size(); d++) {
    const tyLightingLogicalDev& r = grProd.aLightingLogicalDevs[d];
    if (r.nDevType != -1 && !r.sLogicalDev.empty()) return static_cast<int>(d);
  }
  return -1;
}

std::string generateNextCueLabel(const std::string& sPrevLabel, int nIncrement, const std::string& sPrefix,
                                 int nFlag) {
  const std::string L = trimBlanks(sPrevLabel);
  if (L.empty()) return (sPrefix.empty() ? "Q" : sPrefix) + std::to_string(nIncrement);
  std::string P, N;
  bool bTaken = false;
  if (nFlag == 1 && isDigit(L.back())) {
    size_t i = L.size();
    while (i > 0 && isDigit(L[i - 1])) i--;
    if (i > 0) {
      P = L.substr(0, i);
      N = L.substr(i);
      bTaken = true;
    }
  }
  if (!bTaken) {
    size_t i = 0;
    while (i < L.size() && !isDigit(L[i])) P += L[i++];
    while (i < L.size() && isDigit(L[i])) {
      if (sPrefix.empty() || P == sPrefix) N += L[i];
      i++;
    }
  }
  bool bAnyDigit = false;
  for (char ch : L) bAnyDigit = bAnyDigit || isDigit(ch);
  if (!bAnyDigit) return withLastCharStepped(L);
  return (sPrefix.empty() ? P : sPrefix) + decimalPlus(N, nIncrement);
}

void promoteSubDescrIfReqd(const std::string& sOldSubDescr, const std::string& sChangeDescr) {
  if (nEditCuePtr <= 0 || nEditSubPtr <= 0) return;
  const tySub& s = aSub[nEditSubPtr];
  if (s.nCueIndex != nEditCuePtr || s.nPrevSubIndex != -1) return;
  tyCue& c = aCue[nEditCuePtr];
  const std::string sCueDescr = trimBlanks(c.sDescr);
  if ((sCueDescr != trimBlanks(sOldSubDescr) && !sCueDescr.empty()) || s.sSubDescr.empty()) return;
  const int nItem = preChangeCueS(c.sDescr, sChangeDescr, nEditCuePtr, JIX_UNDO_ACTION_CHANGE, -1, 12);
  c.sDescr = s.sSubDescr;
  if (guiIsGadget(gWEC.txtDescr)) {
    const bool bWas = gbInDisplayCue;
    gbInDisplayCue = true;  // the field's change handler is not the user's edit
    guiSetGadgetText(gWEC.txtDescr, c.sDescr);
    gbInDisplayCue = bWas;
  }
  WET_setCueNodeText(nEditCuePtr);
  postChangeCueS(nItem, c.sDescr, nEditCuePtr);
}

std::string buildLiveInputDescr(int pSubPtr) {
  if (pSubPtr < 0) return "";
  const tySub& s = aSub[pSubPtr];
  if (s.nAudCount != 1 || s.nFirstAudIndex < 0) return Lang("WQI", "dfltDescr");
  const tyAud& a = aAud[s.nFirstAudIndex];
  std::string sOff, sOn;
  for (int i = 0; i < 16; i++) {
    if (a.sInputLogicalDev[static_cast<size_t>(i)].empty()) continue;
    std::string& sList = a.bInputOff[static_cast<size_t>(i)] ? sOff : sOn;
    if (!sList.empty()) sList += "+";
    sList += a.sInputLogicalDev[static_cast<size_t>(i)];
  }
  if (sOff.empty()) return sOn;
  std::string sText = sOff + " " + upperCaseText(Lang("Common", "Off"));
  if (!sOn.empty()) sText += "; " + sOn + " " + upperCaseText(Lang("Common", "On"));
  return sText;
}

void setResyncLinksReqd(int pAudPtr) {
  if (pAudPtr <= 0) return;
  tyAud& a = aAud[pAudPtr];
  if (a.nFileFormat == 1) {
    if (a.nLinkedToAudPtr > 0) aAud[a.nLinkedToAudPtr].bResyncLinksReqd = true;
    else if (a.nLinkedAudCount > 0) a.bResyncLinksReqd = true;
  }
  if (a.bResyncLinksReqd) return;
  for (int c = 1; c <= gnLastCue; c++)
    for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      if (!aSub[j].bSubTypeF) continue;
      for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex)
        if (aAud[k].nLinkedToAudPtr == pAudPtr) {
          a.bResyncLinksReqd = true;
          return;
        }
    }
}

int getCuePtrForNodeKey(int nNodeKey) {
  for (int i = 1; i <= gnLastCue; i++)
    if (aCue[i].nNodeKey == nNodeKey) return i;
  return -1;
}

int getSubPtrForNodeKey(int nNodeKey) {
  for (int j = 1; j <= gnLastSub; j++)
    if (aSub[j].bExists && aSub[j].nNodeKey == nNodeKey) return j;
  return -1;
}

int getLastSubForCue(int pCuePtr) {
  int nLast = -1;
  for (int j = aCue[pCuePtr].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) nLast = j;
  return nLast;
}
