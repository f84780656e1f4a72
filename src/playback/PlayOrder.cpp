// The play order of video/image and playlist sub-cues and the times worked
// out along it.
#include "playback/PlayOrder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "editor/EditorShared.h"
#include "editor/fmEditTree.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/SharedConsts.h"
#include "playback/CueLoad.h"
#include "playback/WorkerThreads.h"
#include "startup/Lang.h"

namespace {

constexpr int kTransXFade = 1;
constexpr int kTransMix = 2;
constexpr int kTransWait = 3;
constexpr int kFileFormatStillImage = 4;

// The item's length rounded to the nearest 10 ms, halves away from zero.
int playLength(const tyAud& a) { return static_cast<int>(std::lround(a.nCueDuration / 10.0)) * 10; }

// The passage from one item to the next: each total is adjusted by the
// transition of the item before the one just added.
struct tyTrans {
  bool bSet = false;
  int nType = 0;
  int nTime = 0;
  int nFadeOut = 0;
  void take(const tyAud& a, bool bCapFadeOut) {
    bSet = true;
    nType = a.nTransType;
    nTime = a.nTransTime;
    nFadeOut = (bCapFadeOut && gnPLTestSegment != -1 && a.nFadeOutTime > gnPLTestSegment) ? gnPLTestSegment : a.nFadeOutTime;
  }
  int adjust() const {
    if (!bSet) return 0;
    switch (nType) {
      case kTransXFade: return -nFadeOut;
      case kTransMix: return -nTime;
      case kTransWait: return nTime;
      default: return 0;
    }
  }
};

bool isReadyState(int n) { return n == JIX_CUE_STATE_READY || n == JIX_CUE_STATE_PL_READY; }
bool notStarted(int n) { return n < JIX_CUE_STATE_COUNTDOWN_TO_START || n == JIX_CUE_STATE_PL_READY; }
bool subInPlayRange(const tySub& s) {
  return s.nSubState >= JIX_CUE_STATE_READY && s.nSubState <= JIX_CUE_STATE_COMPLETED;
}

// The current item waits out a wait transition (state 5); the item whose
// transition it waits on.
bool waitsToStart(const tySub& s) {
  return validAud(s.nCurrPlayIndex) && aAud[s.nCurrPlayIndex].nAudState == JIX_CUE_STATE_AUD_COUNTDOWN_TO_START &&
         validAud(aAud[s.nCurrPlayIndex].nPrevPlayIndex >= 0 ? aAud[s.nCurrPlayIndex].nPrevPlayIndex : s.nLastPlayIndex);
}
int waitedOnItem(const tySub& s) {
  const tyAud& a = aAud[s.nCurrPlayIndex];
  return a.nPrevPlayIndex >= 0 ? a.nPrevPlayIndex : s.nLastPlayIndex;
}

// The editor's test length (the first and last part of each file) holds
// for its own preview only: a list the show plays, while the editor shows
// it, plays its files and their fades whole.
bool underTestLength(const tySub& s) { return gnPLTestSegment != -1 && s.bStartedInEditor; }

// An item's length as the list times count it: rounded, and under a test
// length no more than its two test parts.
int lengthInList(const tyAud& a, bool bTestLength) {
  const int nLength = playLength(a);
  return bTestLength && nLength > 2 * gnPLTestSegment ? 2 * gnPLTestSegment : nLength;
}

// What is left to play of a started item: under a test length an item
// longer than two still in its first part plays the rest of that part and
// then its last part.
int timeLeftInItem(const tyAud& a, bool bTestLength) {
  if (bTestLength && a.nCueDuration > 2 * gnPLTestSegment && a.nCuePos <= gnPLTestSegment)
    return 2 * gnPLTestSegment - a.nCuePos;
  return a.nCueDuration - a.nCuePos;
}

// The list time before item k along the play order: the items before it
// with the passages between them, and the passage into it, counted as the
// time after the current item is.
struct tyTimeBefore {
  int64_t nItems = 0;
  int nInto = 0;
};
tyTimeBefore listTimeBefore(const tySub& s, int k, bool bTestLength) {
  tyTimeBefore r;
  tyTrans rPrev;
  for (int i = s.nFirstPlayIndex; validAud(i) && i != k; i = aAud[i].nNextPlayIndex) {
    r.nItems += lengthInList(aAud[i], bTestLength) + rPrev.adjust();
    rPrev.take(aAud[i], bTestLength);
  }
  r.nInto = rPrev.adjust();
  return r;
}

std::mt19937& playOrderRandom() {
  static std::mt19937 gen{std::random_device{}()};
  return gen;
}

// Links pAudPtr behind pPrev in the play order (pPrev -1: it is the first).
void linkBehind(JixChunkedArray<tySub>& subs, JixChunkedArray<tyAud>& auds, int pSubPtr, int pPrev, int pAudPtr,
                int nPlayNo) {
  tyAud& a = auds[pAudPtr];
  a.nPlayNo = nPlayNo;
  a.nPrevPlayIndex = pPrev;
  a.nNextPlayIndex = -1;
  if (pPrev < 0) subs[pSubPtr].nFirstPlayIndex = pAudPtr;
  else auds[pPrev].nNextPlayIndex = pAudPtr;
}

// Builds the chain; returns the last item of it, -1 none.
int buildChain(JixChunkedArray<tySub>& subs, JixChunkedArray<tyAud>& auds, int pSubPtr, bool bRandom, int nCount) {
  tySub& s = subs[pSubPtr];
  s.nFirstPlayIndex = -1;
  int nPrev = -1, nPlayNo = 0;
  if (!bRandom) {
    for (int k = s.nFirstAudIndex; k >= 0; k = auds[k].nNextAudIndex) {
      linkBehind(subs, auds, pSubPtr, nPrev, k, ++nPlayNo);
      nPrev = k;
    }
    return nPrev;
  }
  for (int k = s.nFirstAudIndex; k >= 0; k = auds[k].nNextAudIndex) auds[k].nPlayNo = 0;
  for (int nLeft = nCount; nLeft >= 1; --nLeft) {
    const int r = std::uniform_int_distribution<int>(1, nLeft)(playOrderRandom());
    int nSeen = 0, nTaken = -1;
    for (int k = s.nFirstAudIndex; k >= 0; k = auds[k].nNextAudIndex) {
      if (auds[k].nPlayNo != 0) continue;
      if (++nSeen == r) {
        nTaken = k;
        break;
      }
    }
    if (nTaken < 0) break;  // fewer items in the chain than counted
    linkBehind(subs, auds, pSubPtr, nPrev, nTaken, ++nPlayNo);
    nPrev = nTaken;
  }
  return nPrev;
}

std::string audNoList(const JixChunkedArray<tySub>& subs, const JixChunkedArray<tyAud>& auds, int pSubPtr) {
  std::string sText;
  for (int k = subs[pSubPtr].nFirstPlayIndex; k >= 0; k = auds[k].nNextPlayIndex) {
    if (!sText.empty()) sText += ", ";
    sText += std::to_string(auds[k].nAudNo);
  }
  return sText;
}

// A repeating list says so, unless it ends on a still image that stays up.
std::string repeatSuffix(const tySub& s, const JixChunkedArray<tyAud>& auds, int nLast) {
  if (!s.bVideoRepeat) return "";
  if (nLast >= 0 && auds[nLast].nFileFormat == kFileFormatStillImage && auds[nLast].bContinuous) return "";
  return " (" + Lang("Common", "Repeat") + ")";
}

void setReadyStates(const tySub& s, JixChunkedArray<tyAud>& auds) {
  for (int k = s.nFirstPlayIndex; k >= 0; k = auds[k].nNextPlayIndex) {
    tyAud& a = auds[k];
    if (isReadyState(a.nAudState)) a.nAudState = a.nPrevPlayIndex < 0 ? JIX_CUE_STATE_READY : JIX_CUE_STATE_PL_READY;
  }
}

void generatePlayOrderIn(JixChunkedArray<tySub>& subs, JixChunkedArray<tyAud>& auds, int pSubPtr, bool bPrimary) {
  tySub& s = subs[pSubPtr];
  const bool bInEditor = bPrimary && pSubPtr == nEditSubPtr;
  const int nCount = s.bSubTypeF ? 1 : s.nAudCount;
  const bool bRandom = s.bSubTypeAorP && s.bPLRandom && nCount > 1;
  const int nLast = buildChain(subs, auds, pSubPtr, bRandom, nCount);

  std::string sText;
  if (bRandom || !bPrimary) sText = audNoList(subs, auds, pSubPtr);
  else sText = nLast >= 0 && auds[nLast].nPlayNo == 1 ? "1" : "1-" + std::to_string(nLast >= 0 ? auds[nLast].nPlayNo : 0);

  if (s.bSubTypeAorP) {
    // An undo or redo puts the descriptions back as they were; deriving
    // them again would rename the list unrecorded, and its panel would then
    // take the name it shows for an edit of the operator's.
    const bool bDerive = !gbInUndoOrRedo;
    if (bInEditor && bDerive) setDefaultSubDescr(pSubPtr, false);
    setReadyStates(s, auds);
    setAudDescrsForAorP(pSubPtr, bPrimary ? 1 : 0);
    if (bPrimary && bDerive && s.nAudCount == 1 && s.bDefaultSubDescr && s.nFirstPlayIndex >= 0)
      s.sSubDescr = auds[s.nFirstPlayIndex].sAudDescr;
    sText += repeatSuffix(s, auds, nLast);
    if (bInEditor && bDerive) {
      setDefaultSubDescr(pSubPtr, false);
      setDefaultCueDescr(s.nCueIndex, pSubPtr);
    }
  }
  s.nLastPlayIndex = nLast;
  s.sPlayOrder = sText;
  s.nCurrPlayIndex = s.nFirstPlayIndex;
  if (!bPrimary || gbImportingAudioFiles || gbLoadingDispPanels) return;
  if (s.bSubTypeAorP) {
    gbCallLoadDispPanels = true;
  } else {
    gnRefreshDispCuePtr = s.nCueIndex;
    gnRefreshDispSubPtr = pSubPtr;
    gnRefreshDispAudPtr = s.nFirstPlayIndex;
    gbCallRefreshDispPanel = true;
  }
}

}  // namespace

void generatePlayOrder(int pSubPtr, bool bPrimaryFile) {
  if (pSubPtr < 0) return;
  if (bPrimaryFile) {
    if (validSub(pSubPtr)) generatePlayOrderIn(aSub, aAud, pSubPtr, true);
  } else if (pSubPtr > 0 && pSubPtr <= gn2ndLastSub) {
    generatePlayOrderIn(a2ndSub, a2ndAud, pSubPtr, false);
  }
}

void calcPLTotalTime(int pSubPtr) {
  if (!validSub(pSubPtr) || aSub[pSubPtr].bSubTypeM) return;
  tySub& s = aSub[pSubPtr];
  int nTotal = 0;
  tyTrans rPrev;
  for (int k = s.nFirstPlayIndex; validAud(k); k = aAud[k].nNextPlayIndex) {
    const tyAud& a = aAud[k];
    if (a.nCueDuration == JIX_ENDLESS_DURATION) {
      nTotal = JIX_ENDLESS_DURATION;
      break;
    }
    nTotal += playLength(a) + rPrev.adjust();
    rPrev.take(a, false);
  }
  if (nTotal != JIX_ENDLESS_DURATION && s.bVideoRepeat) nTotal += rPrev.adjust();
  s.nSubDuration = nTotal;
  s.nPLTotalTime = nTotal;
  s.nPLTestTime = nTotal;
  if (pSubPtr == nEditSubPtr) calcPLTestTime(pSubPtr);
}

void calcPLUnplayedFilesTime(int pSubPtr) {
  if (!validSub(pSubPtr) || aSub[pSubPtr].bSubTypeM) return;
  tySub& s = aSub[pSubPtr];
  int nTime = 0;
  if (s.bStartedInEditor && gnPLTestMode == 3) {
    if (validAud(nEditAudPtr) && notStarted(aAud[nEditAudPtr].nAudState)) nTime = aAud[nEditAudPtr].nCueDuration;
  } else if (subInPlayRange(s)) {
    const bool bTestLength = underTestLength(s);
    tyTrans rPrev;
    // An item waiting out the wait before it has not played yet, nor has
    // that wait: both count, or the position would run past the total.
    const bool bWaiting = waitsToStart(s);
    if (bWaiting) rPrev.take(aAud[waitedOnItem(s)], bTestLength);
    for (int k = s.nCurrPlayIndex; validAud(k); k = aAud[k].nNextPlayIndex) {
      const tyAud& a = aAud[k];
      if (notStarted(a.nAudState) || k != s.nCurrPlayIndex || bWaiting) {
        if (a.nCueDuration == JIX_ENDLESS_DURATION) {
          nTime = JIX_ENDLESS_DURATION;
          break;
        }
        nTime += lengthInList(a, bTestLength) + rPrev.adjust();
      }
      rPrev.take(a, bTestLength);
    }
    if (nTime != JIX_ENDLESS_DURATION && s.bVideoRepeat) nTime += rPrev.adjust();
  }
  s.nPLUnplayedFilesTime = nTime;
}

int calcPLTimeToGo(int pSubPtr) {
  if (!validSub(pSubPtr) || aSub[pSubPtr].bSubTypeM) return 0;
  const tySub& s = aSub[pSubPtr];
  if (!subInPlayRange(s)) return 0;
  // The editor's preview of the highlighted file alone ends with that file.
  if (s.bStartedInEditor && gnPLTestMode == 3) {
    if (!validAud(nEditAudPtr) || aAud[nEditAudPtr].nSubIndex != pSubPtr) return 0;
    const tyAud& a = aAud[nEditAudPtr];
    if (notStarted(a.nAudState)) return playLength(a);
    return isActiveState(a.nAudState) ? a.nCueDuration - a.nCuePos : 0;
  }
  const bool bTestLength = underTestLength(s);
  int nTime = 0;
  tyTrans rPrev;
  for (int k = s.nCurrPlayIndex; validAud(k); k = aAud[k].nNextPlayIndex) {
    const tyAud& a = aAud[k];
    const bool bWhole =
        a.nAudState <= JIX_CUE_STATE_READY || a.nAudState == JIX_CUE_STATE_PL_READY || k != s.nCurrPlayIndex;
    // A still image that stays up and is still to come (or waits to) leaves
    // the list without an end, as its total has none: its length added to
    // the rest would overflow.
    if (a.nCueDuration == JIX_ENDLESS_DURATION && (bWhole || a.nAudState == JIX_CUE_STATE_AUD_COUNTDOWN_TO_START))
      return JIX_ENDLESS_DURATION;
    if (bWhole)
      nTime += lengthInList(a, bTestLength) + rPrev.adjust();
    else if (a.nAudState == JIX_CUE_STATE_AUD_COUNTDOWN_TO_START)
      nTime += lengthInList(a, bTestLength) + a.nPLWaitRemaining;  // the rest of its wait, then all of it
    else
      nTime += timeLeftInItem(a, bTestLength);
    rPrev.take(a, bTestLength);
  }
  if (s.bVideoRepeat) nTime += rPrev.adjust();
  return nTime;
}

void calcPLPosition(int pSubPtr) {
  if (!validSub(pSubPtr) || aSub[pSubPtr].bSubTypeM) return;
  tySub& s = aSub[pSubPtr];
  const int k = s.nCurrPlayIndex;
  if (!validAud(k) || aAud[k].nAudState < JIX_CUE_STATE_COUNTDOWN_TO_START ||
      aAud[k].nAudState > JIX_CUE_STATE_COMPLETED || aAud[k].nAudState == JIX_CUE_STATE_PL_READY) {
    s.nPLPosition = 0;
    return;
  }
  const tyAud& a = aAud[k];
  if (a.nAudState == JIX_CUE_STATE_PAUSED) return;
  const bool bTestLength = underTestLength(s);
  // The list time before the current item comes from the total less the
  // time from the item on (T − U, less the item's own length). A list that
  // ends on a still image staying up has neither a total nor a time after
  // the item to work back from (both endless): it counts the items before
  // the current one instead. The editor's test total (parts of files, or
  // the highlighted file) is the total of its preview only: a list the show
  // plays while the editor shows it plays every file whole.
  const int64_t T = s.bStartedInEditor ? s.nPLTestTime : s.nPLTotalTime, U = s.nPLUnplayedFilesTime;
  const bool bEndless = T == JIX_ENDLESS_DURATION;
  const tyTimeBefore b = bEndless ? listTimeBefore(s, k, bTestLength) : tyTimeBefore{};
  const auto store = [&s](int64_t q) {
    s.nPLPosition = static_cast<int>(
        std::clamp<int64_t>(q, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  };
  if (a.nAudState == JIX_CUE_STATE_COMPLETED) {
    store(bEndless ? b.nItems + b.nInto + lengthInList(a, bTestLength) : T - U);
  } else if (a.nAudState == JIX_CUE_STATE_AUD_COUNTDOWN_TO_START) {
    const int nBefore = a.nPrevPlayIndex >= 0 ? a.nPrevPlayIndex : s.nLastPlayIndex;
    const int nWait = validAud(nBefore) ? aAud[nBefore].nTransTime : 0;
    store((bEndless ? b.nItems : T - U) + nWait - a.nPLWaitRemaining);
  } else {
    // Under a test length an item longer than two plays its first and its
    // last test length only.
    const bool bCut = bTestLength && a.nCueDuration > 2 * gnPLTestSegment;
    const bool bFirstPart = bCut && a.nCuePos <= gnPLTestSegment;
    if (bEndless)
      store(b.nItems + b.nInto + a.nCuePos - (bCut && !bFirstPart ? a.nCueDuration - 2 * gnPLTestSegment : 0));
    else
      store(T + a.nCuePos - U - (bFirstPart ? 2 * gnPLTestSegment : a.nCueDuration));
  }
}
