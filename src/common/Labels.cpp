#include "common/Labels.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/ErrorRecord.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "ui/PreWindows.h"

namespace {

std::string braced(int nIndex) { return "{" + std::to_string(nIndex) + "}"; }

// Derives the sub-cue and item labels of one cue in the given production.
void setLabelsIn(JixChunkedArray<tyCue>& cues, JixChunkedArray<tySub>& subs,
                 JixChunkedArray<tyAud>& auds, int pCuePtr) {
  if (pCuePtr < 0) return;
  // Every relink labels every cue again: the labels are built in place,
  // without temporary texts.
  const std::string& sCue = cues[pCuePtr].sCue;
  for (int j = cues[pCuePtr].nFirstSubIndex; j >= 0; j = subs[j].nNextSubIndex) {
    tySub& sub = subs[j];
    sub.sSubLabel = sCue;
    if (sub.nPrevSubIndex >= 0 || sub.nNextSubIndex >= 0) {
      sub.sSubLabel += '<';
      sub.sSubLabel += std::to_string(sub.nSubNo);
      sub.sSubLabel += '>';
    }
    if (!sub.bSubTypeHasAuds) continue;
    if (sub.nAudCount == 0) {
      int n = 0;
      for (int k = sub.nFirstAudIndex; k >= 0; k = auds[k].nNextAudIndex) auds[k].nAudNo = ++n;
      sub.nAudCount = n;
    }
    const std::string& sSub = sub.sSubLabel;
    const bool bNumbered = !sSub.empty() && sSub.back() == '>';
    for (int k = sub.nFirstAudIndex; k >= 0; k = auds[k].nNextAudIndex) {
      std::string& sAud = auds[k].sAudLabel;
      if (sub.nAudCount <= 1) {
        sAud = sSub;
        continue;
      }
      if (bNumbered) {
        sAud.assign(sSub, 0, sSub.size() - 1);
        sAud += '.';
      } else {
        sAud = sSub;
        sAud += "<.";
      }
      sAud += std::to_string(auds[k].nAudNo);
      sAud += '>';
    }
  }
}

// A sub-cue or item label, with the subscript check of the array.
template <typename T, typename F>
std::string storedLabel(JixChunkedArray<T>& a, int nIndex, const std::string& sArrayText,
                        const std::string& sProcName, F label) {
  if (nIndex < 0) return braced(nIndex);
  const int nUpper = a.size() - 1;
  if (nIndex > nUpper) {
    setGlobalError(JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE, nIndex, nUpper, sArrayText, sProcName);
    raiseProgramError(JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE);
  }
  const std::string& s = label(a[nIndex]);
  return s.empty() ? braced(nIndex) : s;
}

int findCue(JixChunkedArray<tyCue>& cues, int nLastCue, const std::string& sCue) {
  if (sCue.empty()) return -1;
  const std::string u = upperCaseText(sCue);
  for (int i = 1; i <= nLastCue && i < cues.size(); ++i)
    if (upperCaseText(cues[i].sCue) == u) return i;
  return -1;
}

// An end time of -2 (not set) means the end of the file, or the open-ended
// length for a still picture.
int endTimeOf(const tyAud& aud) {
  // "End" names the file's end as "not set" does; it is no position itself.
  if (aud.nEndAt != JIX_TIME_NOT_SET && aud.nEndAt != JIX_TIME_END) return aud.nEndAt;
  return aud.nFileFormat == 4 ? JIX_CONTINUOUS_LEN_1 : aud.nFileDuration - 1;
}

}  // namespace

int gnCueEndValue() { return gnLastCue + 1; }

void setLabels(int pCuePtr) { setLabelsIn(aCue, aSub, aAud, pCuePtr); }

void set2ndLabels(int pCuePtr) { setLabelsIn(a2ndCue, a2ndSub, a2ndAud, pCuePtr); }

std::string getCueLabel(int pCuePtr) {
  const int nCueEnd = gnCueEndValue();
  if (pCuePtr == nCueEnd) return "[End]";
  if (pCuePtr >= 1 && pCuePtr < nCueEnd && pCuePtr < aCue.size() && !aCue[pCuePtr].sCue.empty())
    return aCue[pCuePtr].sCue;
  return braced(pCuePtr);
}

std::string getSubLabel(int pSubPtr) {
  return storedLabel(aSub, pSubPtr, "aSub()", "getSubLabel",
                     [](const tySub& s) -> const std::string& { return s.sSubLabel; });
}

std::string getSubLabel2(int pSubPtr) {
  return storedLabel(a2ndSub, pSubPtr, "a2ndSub()", "getSubLabel2",
                     [](const tySub& s) -> const std::string& { return s.sSubLabel; });
}

std::string getAudLabelProc(int pAudPtr, const std::string& sProcName) {
  return storedLabel(aAud, pAudPtr, "aAud(), pProcName=" + sProcName, "getAudLabelProc",
                     [](const tyAud& a) -> const std::string& { return a.sAudLabel; });
}

std::string buildCueProcName(const std::string& sProcName, int pCuePtr) {
  if (pCuePtr < 0) return sProcName;
  return sProcName + "[" + getCueLabel(pCuePtr) + "]";
}

std::string buildSubProcName(const std::string& sProcName, int pSubPtr, bool bPrimaryFile) {
  if (pSubPtr < 0) return sProcName;
  return sProcName + "[" + (bPrimaryFile ? getSubLabel(pSubPtr) : getSubLabel2(pSubPtr)) + "]";
}

std::string buildAudProcName(const std::string& sProcName, int pAudPtr) {
  if (pAudPtr < 0) return sProcName;
  return sProcName + "[" + getAudLabelProc(pAudPtr, sProcName) + "]";
}

std::string buildAudLinkLabel(int pAudPtr) {
  if (pAudPtr < 0) return "";
  const tyAud& aud = aAud[pAudPtr];
  return aud.sCue + "<" + std::to_string(aud.nSubNo) + "." + std::to_string(aud.nAudNo) + ">";
}

int getCuePtr(const std::string& sCue) { return findCue(aCue, gnLastCue, sCue); }

int getCuePtr2(const std::string& sCue) { return findCue(a2ndCue, gn2ndLastCue, sCue); }

int getSubPtrForSubRef(int nSubRef) {
  for (int j = 1; j <= gnLastSub && j < aSub.size(); ++j)
    if (aSub[j].bExists && aSub[j].nSubRef == nSubRef) return j;
  return -1;
}

int getAudPtrForAudNo(int pSubPtr, int nAudNo) {
  if (pSubPtr < 0) return -1;
  for (int k = aSub[pSubPtr].nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex)
    if (aAud[k].nAudNo == nAudNo) return k;
  return -1;
}

int getAudTimeForCode(int pAudPtr, const std::string& sCode) {
  const tyAud& aud = aAud[pAudPtr];
  int nTime;
  if (sCode == "ST") {
    nTime = aud.nStartAt;
  } else if (sCode == "LS") {
    nTime = aud.nLoopStart;
  } else if (sCode == "LE") {
    // A loop without an end set loops to the file's end, whether or not its
    // start is set.
    nTime = aud.nLoopEnd;
    if (nTime == JIX_TIME_NOT_SET && (aud.nLoopStart >= 0 || aud.bContainsLoop)) nTime = aud.nFileDuration - 1;
  } else if (sCode == "EN") {
    nTime = endTimeOf(aud);
  } else {
    return 0;
  }
  if (nTime == JIX_TIME_END) nTime = endTimeOf(aud);
  else if (nTime == JIX_TIME_START) nTime = aud.nStartAt;
  if (nTime == JIX_TIME_NOT_SET) nTime = 0;
  return nTime;
}

std::string calcProdId() {
  const int64_t nSeconds = localDateValueNow() - localDateValue(2005, 1, 1, 0, 0, 0);
  char buf[24];
  std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(nSeconds));
  return buf;
}

// Shortens a text that does not fit its control to its first characters and
// "...", keeping at least 20 characters before the "...". No control shows
// more characters than it is wide in pixels: no more of a longer text is
// looked at.
void compactLabel(int nGadgetNo, const std::string& sText) {
  const std::string sHead(guiFirstChars(sText, (size_t)std::max(guiGadgetWidth(nGadgetNo), 20) + 1));
  // The room its text has: the gadget's width less what the toolkit lays
  // out beside the text (a label's frame and margins), so that a text
  // shortened to fit stays on its one line.
  guiSetGadgetText(nGadgetNo, sHead);
  const int nBeside = std::max(0, guiCaptionWidth(nGadgetNo) - GetTextWidthForGadget(sHead, nGadgetNo));
  const int width = guiGadgetWidth(nGadgetNo) - nBeside;
  guiSetGadgetText(nGadgetNo, cutToFit(sText, width, 20, [nGadgetNo](const std::string& s) {
                     return GetTextWidthForGadget(s, nGadgetNo);
                   }));
}
