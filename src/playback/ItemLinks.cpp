// Which items play as one: the first file of a cue and the one of the cue
// that starts with it, the files of a cue's audio-file sub-cues that start
// together, and the timecode sub-cue that follows a cue's audio or video.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "audio/FileFormat.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/Threads.h"
#include "startup/Defaults.h"

namespace {

// Files whose lengths differ by more than a hundredth of the longer, and
// never by more than this, are not linked within a cue.
constexpr int kMaxLinkTolerance = 2500;
// The stop/fade/release kind that names one cue (and one of its sub-cues).
constexpr int kSFRSelected = 12;

int relStart(const tySub& s) { return s.nRelStartTime > 0 ? s.nRelStartTime : 0; }

// When a sub-cue starts, as the cue runs it: "not set" starts with the cue
// as "as cue" does, a time below 0 is none, and a manual start has no time.
// The file keeps no more than this, so sub-cues alike here are alike after
// the production is read again.
std::pair<int, int> startOf(const tySub& s) {
  const int nMode = s.nRelStartMode == JIX_RELSTART_NOT_SET ? JIX_RELSTART_AS_CUE : s.nRelStartMode;
  return {nMode, nMode == JIX_RELSTART_MANUAL ? 0 : relStart(s)};
}

int firstItemOfFirstSub(const tyCue& c) {
  return c.nFirstSubIndex > 0 ? aSub[c.nFirstSubIndex].nFirstAudIndex : -1;
}

// The tolerance of two lengths: a hundredth of the longer, to the nearest
// ms (halves away from zero), capped.
int lengthTolerance(int nLen1, int nLen2) {
  const long nTol = std::lround(std::max(nLen1, nLen2) / 100.0);
  return static_cast<int>(std::min<long>(nTol, kMaxLinkTolerance));
}

// A stop/fade/release row that picks out sub-cue pSubPtr of cue pCuePtr: the
// sub-cue can be stopped on its own, so its file must not follow a master.
bool subStoppedOnItsOwn(int pCuePtr, int pSubPtr) {
  for (int c = 1; c <= gnLastCue; c++) {
    if (!aCue[c].bSubTypeS) continue;
    for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      const tySub& s = aSub[j];
      if (!s.bSubTypeS) continue;
      for (int r = 0; r < JIX_MAX_SFR; r++)
        if (s.nSFRCueType[r] == kSFRSelected && s.nSFRCuePtr[r] == pCuePtr && s.nSFRSubPtr[r] == pSubPtr) return true;
    }
  }
  return false;
}

void countLinkedTo(int nRoot, int pAudPtr) {
  tyAud& r = aAud[nRoot];
  r.nLinkedAudCount++;
  if (r.nFirstLinkedAudPtr == -1 || r.nFirstLinkedAudPtr > pAudPtr) r.nFirstLinkedAudPtr = pAudPtr;
}

}  // namespace

void setLinksForCue(int pCuePtr) {
  if (!validCue(pCuePtr)) return;
  const tyCue& c = aCue[pCuePtr];
  const int T = c.nAutoActCuePtr;
  const bool bQualifies = c.bSubTypeF &&
                          (c.nActivationMethod == JIX_ACT_AUTO || c.nActivationMethod == JIX_ACT_AUTO_PLUS_CONF) &&
                          c.nAutoActPosn == 1 && c.nAutoActTime == 0 && firstItemOfFirstSub(c) > 0;
  // A cue linked to itself would close itself for ever when it closes.
  if (bQualifies && validCue(T) && T != pCuePtr) {
    tyCue& t = aCue[T];
    const int nItem1 = firstItemOfFirstSub(t);
    const int nItem2 = firstItemOfFirstSub(c);
    if (t.bSubTypeF && t.nLinkedToCuePtr < 0 && t.nCueState <= JIX_CUE_STATE_STANDBY && nItem1 > 0 && nItem2 > 0) {
      tyAud& a1 = aAud[nItem1];
      tyAud& a2 = aAud[nItem2];
      const bool bSameStart = relStart(aSub[t.nFirstSubIndex]) == relStart(aSub[c.nFirstSubIndex]);
      if (a1.nCueDuration == a2.nCueDuration && a1.nCueDuration != grAudDef.nCueDuration && bSameStart) {
        if (t.nFirstLinkedCuePtr < 0) t.nFirstLinkedCuePtr = pCuePtr;
        // A cue and its file linked again (each pre-opening) are counted once.
        if (c.nLinkedToCuePtr != T) t.nLinkedCueCount++;
        aCue[pCuePtr].nLinkedToCuePtr = T;
        // The link set is searched from its lowest file on: a cue listed
        // later may hold an older, lower-numbered file.
        if (a1.nLinkedToAudPtr < 0 && (a1.nFirstLinkedAudPtr < 0 || a1.nFirstLinkedAudPtr > nItem2))
          a1.nFirstLinkedAudPtr = nItem2;
        if (a2.nLinkedToAudPtr != nItem1) {
          a1.nLinkedAudCount++;
          a2.bSetLinksReqd = true;
          a2.nLinkedToAudPtr = nItem1;
        }
      } else {
        // Only a link that was made is taken back, so no count goes below 0.
        if (a2.nLinkedToAudPtr == nItem1) {
          if (a1.nLinkedAudCount > 0) a1.nLinkedAudCount--;
          a2.nLinkedToAudPtr = -1;
        }
        // The cue gives up its link with its file's, so that a cue that
        // starts with it can be linked to it before the next full relink.
        if (c.nLinkedToCuePtr == T) {
          aCue[pCuePtr].nLinkedToCuePtr = -1;
          if (t.nLinkedCueCount > 0) t.nLinkedCueCount--;
          if (t.nLinkedCueCount == 0 && t.nFirstLinkedCuePtr == pCuePtr) t.nFirstLinkedCuePtr = -1;
        }
      }
    }
  }
  setMTCLinksForCue(pCuePtr);
}

void setLinksForAudsWithinSubsForCue(int pCuePtr) {
  if (!validCue(pCuePtr)) return;
  // The first audio-file sub-cue's start is the one the others must share;
  // a file is linked only to the file of an earlier audio-file sub-cue that
  // starts with it, so a cue with fewer than two such sub-cues links nothing
  // and its files are not read.
  int nBaseStart = 0, nCandidates = 0;
  bool bBaseFound = false;
  for (int j = aCue[pCuePtr].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    const tySub& s = aSub[j];
    if (!s.bSubTypeF) continue;
    if (!bBaseFound) {
      nBaseStart = relStart(s);
      bBaseFound = true;
    }
    if (relStart(s) == nBaseStart && s.nRelStartMode != JIX_RELSTART_AE_PREV_SUB && s.nFirstAudIndex > 0)
      nCandidates++;
  }
  if (nCandidates < 2) return;
  int nRoot = -1;
  bool bFirst = true;
  for (int j = aCue[pCuePtr].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    const tySub& s = aSub[j];
    if (!s.bSubTypeF || relStart(s) != nBaseStart || s.nRelStartMode == JIX_RELSTART_AE_PREV_SUB) continue;
    const int I = s.nFirstAudIndex;
    if (I <= 0) continue;
    tyAud& a = aAud[I];
    // A video or picture here plays nothing (it is an error when opened):
    // it leads no set and follows none, so the files beside it still sound.
    if (isVideoOrImageKind(a.nFileFormat)) continue;
    // A looping file can only lead a set, and only when its loop is shared.
    const bool bQualifies = !a.bContainsLoop || (nRoot < 0 && a.bLoopLinked);
    if (!bQualifies) continue;
    if (bFirst) {
      // A file stopped on its own leads no set either: the files that
      // followed it would stop with it.
      if (subStoppedOnItsOwn(pCuePtr, j)) continue;
      nRoot = a.nLinkedToAudPtr < 1 ? I : a.nLinkedToAudPtr;
      bFirst = false;
      continue;
    }
    if (a.nCueDuration <= 0) continue;
    if (a.nLinkedToAudPtr < 1) a.nLinkedToAudPtr = nRoot;
    const int L = a.nLinkedToAudPtr;
    if (L <= 0) continue;
    if (std::abs(a.nCueDuration - aAud[L].nCueDuration) > lengthTolerance(a.nCueDuration, aAud[L].nCueDuration)) {
      a.nLinkedToAudPtr = grAudDef.nLinkedToAudPtr;
    } else {
      countLinkedTo(nRoot, I);
    }
    if (a.nLinkedToAudPtr > 0 && subStoppedOnItsOwn(pCuePtr, j)) a.nLinkedToAudPtr = grAudDef.nLinkedToAudPtr;
  }
}

void setMTCLinksForCue(int pCuePtr) {
  if (!validCue(pCuePtr)) return;
  int nAorF = -1, nTimecode = -1;
  for (int j = aCue[pCuePtr].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    tySub& s = aSub[j];
    s.bHasMTCLink = grSubDef.bHasMTCLink;
    s.nMTCLinkedToAFSubPtr = grSubDef.nMTCLinkedToAFSubPtr;
    // An audio or video sub-cue after the first timecode one is never followed.
    if (s.bSubTypeAorF && nAorF < 0 && nTimecode < 0) nAorF = j;
    if (s.bSubTypeU && nTimecode < 0) nTimecode = j;
  }
  if (nAorF < 0 || nTimecode < 0) return;
  const tySub& f = aSub[nAorF];
  tySub& u = aSub[nTimecode];
  if (startOf(f) != startOf(u)) return;
  u.nMTCLinkedToAFSubPtr = nAorF;
  aSub[nAorF].bHasMTCLink = true;
}

void clearLinksForCue(int pCuePtr) {
  if (!validCue(pCuePtr)) return;
  for (int j = aCue[pCuePtr].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    if (!aSub[j].bSubTypeHasAuds) continue;
    for (int R = aSub[j].nFirstAudIndex; R > 0; R = aAud[R].nNextAudIndex) {
      const tyAud& r = aAud[R];
      if (r.nLinkedAudCount <= 0 || r.nLinkedToAudPtr != -1) continue;
      for (int k = std::max(r.nFirstLinkedAudPtr, 1); k <= gnLastAud; k++)
        if (aAud[k].nLinkedToAudPtr == R) aAud[k].nLinkedToAudPtr = -1;
    }
  }
  aCue[pCuePtr].bClearLinksReqd = false;
}
