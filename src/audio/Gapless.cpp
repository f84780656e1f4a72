// Gapless sequences: the rules that decide which items form a sequence, the
// marks on items, sub-cues and cues, the shared gapless stream with its end
// sync, and the freeing of the streams that no item uses any more.
#include "audio/AtomicFlag.h"
#include "audio/Gapless.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/AudOpen.h"
#include "audio/FileFormat.h"
#include "audio/VUDisplay.h"
#include "common/Decoders.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/CueStop.h"
#include "playback/GoControl.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "playback/StopAll.h"

JixChunkedArray<tyGaplessSeq> gaGaplessSeq("gaGaplessSeq()");
int gnGaplessSeqCount = 0;
const tyGaplessSeq grGaplessSeqDef{};
int gnMMediaGaplessSeqPtr = -1;
int& gnOpenGaplessVideoSeq = gnMMediaGaplessSeqPtr;

namespace {

constexpr int kHandleKindGapless = 4;
constexpr int kHandleKindSync = 9;
constexpr int kTableGrowth = 6;
constexpr int kDefaultFreq = 44100;
constexpr int kFileFormatVideo = 3;
constexpr int kFileFormatImage = 4;
constexpr int kAutoActPosnEnd = 2;
constexpr int kAutoActPosnBeforeEnd = 3;
constexpr int kAutoActPosnLoad = 4;

// Loaded: from READY to STANDBY.
bool isLoaded(int nState) { return nState >= JIX_CUE_STATE_READY && nState <= JIX_CUE_STATE_STANDBY; }
bool validSeq(int r) { return r >= 0 && r < gnGaplessSeqCount && r < gaGaplessSeq.size(); }

// The end sync's words are shared with the threads that hold the cue list.
int loadInt(const int& n) { return std::atomic_ref<int>(const_cast<int&>(n)).load(std::memory_order_acquire); }
void storeInt(int& n, int v) { std::atomic_ref<int>(n).store(v, std::memory_order_release); }
void storeFlag(bool& b, bool v) { std::atomic_ref<bool>(b).store(v, std::memory_order_release); }

template <class F>
void forEachSub(int pCuePtr, F fn) {
  for (int j = aCue[pCuePtr].nFirstSubIndex; j > 0 && j <= gnLastSub; j = aSub[j].nNextSubIndex) fn(j, aSub[j]);
}
template <class F>
void forEachPlayItem(const tySub& s, F fn) {
  for (int k = s.nFirstPlayIndex; k > 0 && k <= gnLastAud; k = aAud[k].nNextPlayIndex) fn(k, aAud[k]);
}

// ---- Which cues are rebuilt.

bool cueSequencePlays(int pCuePtr) {
  bool bPlays = false;
  forEachSub(pCuePtr, [&](int, const tySub& s) {
    if (!s.bSubTypeHasAuds || !validSeq(s.nGaplessSeqPtr)) return;
    const int k = gaGaplessSeq[s.nGaplessSeqPtr].nCurrAudPtr;
    if (k > 0 && k <= gnLastAud && isActiveState(aAud[k].nAudState)) bPlays = true;
  });
  return bPlays;
}

bool rebuildsCue(int pCuePtr) {
  const tyCue& c = aCue[pCuePtr];
  if (c.nCueState >= JIX_CUE_STATE_COUNTDOWN_TO_START) return false;
  return !c.bContainsGapless || !cueSequencePlays(pCuePtr);
}

void clearCueForRebuild(int pCuePtr) {
  forEachSub(pCuePtr, [](int, tySub& s) {
    if (!s.bSubTypeHasAuds) return;
    if (s.nGaplessSeqPtr == gnMMediaGaplessSeqPtr) gnMMediaGaplessSeqPtr = -1;
    if (s.nFirstAudIndex > 0 && s.nFirstAudIndex <= gnLastAud) {
      tyAud& a = aAud[s.nFirstAudIndex];
      a.bGapless = false;
      a.nGaplessSeqPtr = -1;
      a.nNextGaplessAudPtr = -1;
    }
    s.nGaplessSeqPtr = -1;
  });
  forEachSub(pCuePtr, [](int, tySub& s) { s.bContainsGapless = false; });
  aCue[pCuePtr].bContainsGapless = false;
}

// ---- Cue properties and chaining.

struct tyCueChain {
  bool bRebuild = false;
  int nScreen = 0;      // output screen: 0 no type-A sub-cue, -1 several screens
  uint32_t nDevMask = 0;  // logical output devices of its audio files
  std::array<int, JIX_MAX_DEV_PER_AUD> aDevRows{};  // their output slots row by row
  bool bDevRowsAgree = true;  // its own audio files name the same rows
  int nLevel = 1;
  int nSeqNo = 0;       // sequence number, 0 none
};

// The outputs of the cue's audio files row by row: for each device row of
// the first item of each audio-file sub-cue, the production's output slot
// it names (-1 none). A sequence's files play through output streams made
// for its first file, row by row, each row given the level and pan of the
// file heard, so its files must name the same output in each row; the
// device mask, a set of slot numbers modulo 32, cannot tell a file on
// slot 3 from one on slot 35, nor one on Front then Rear from one on Rear
// then Front. False when the cue's own files differ in this.
bool audDevRowsForCue(int pCuePtr, std::array<int, JIX_MAX_DEV_PER_AUD>& aRows) {
  aRows.fill(-1);
  bool bFirst = true, bSame = true;
  forEachSub(pCuePtr, [&](int, const tySub& s) {
    if (!s.bSubTypeF || s.nFirstAudIndex <= 0 || s.nFirstAudIndex > gnLastAud) return;
    const tyAud& a = aAud[s.nFirstAudIndex];
    std::array<int, JIX_MAX_DEV_PER_AUD> aOwn;
    for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++) {
      const std::string& sDev = a.sLogicalDev[static_cast<size_t>(d)];
      aOwn[static_cast<size_t>(d)] =
          sDev.empty() ? -1 : getProdLogicalDevPtrForLogicalDev(sDev, JIX_DEVGRP_AUDIO_OUTPUT);
    }
    if (bFirst) aRows = aOwn;
    else if (aOwn != aRows) bSame = false;
    bFirst = false;
  });
  return bSame;
}

void setCueProperties(int pCuePtr, tyCueChain& r) {
  const tyCue& c = aCue[pCuePtr];
  r.nScreen = 0;
  bool bFirstA = true;
  forEachSub(pCuePtr, [&](int, const tySub& s) {
    if (!s.bSubTypeA) return;
    if (bFirstA) r.nScreen = s.nOutputScreen;
    else if (r.nScreen != s.nOutputScreen) r.nScreen = -1;
    bFirstA = false;
  });
  r.nDevMask = c.bSubTypeF ? buildAudDevMaskForCue(pCuePtr) : 0;
  r.bDevRowsAgree = audDevRowsForCue(pCuePtr, r.aDevRows);
  r.nLevel = r.nScreen > 1 ? r.nScreen : 1;
}

bool startsSequence(const tyCue& c) {
  const int m = c.nActivationMethodReqd;
  if (m == JIX_ACT_MAN || m == JIX_ACT_MAN_PLUS_CONF || m == JIX_ACT_TIME) return true;
  return (m == JIX_ACT_AUTO || m == JIX_ACT_AUTO_PLUS_CONF) && c.nAutoActPosn == kAutoActPosnLoad;
}

bool continuesSequence(const tyCue& c, const tyCueChain& r, const std::vector<tyCueChain>& chain) {
  const int m = c.nActivationMethodReqd;
  if (m != JIX_ACT_AUTO && m != JIX_ACT_AUTO_PLUS_CONF) return false;
  if (c.nAutoActPosn != kAutoActPosnEnd && c.nAutoActPosn != kAutoActPosnBeforeEnd) return false;
  const int f = c.nAutoActCuePtr;
  if (f < 0 || f > gnLastCue || c.nAutoActTime != 0) return false;
  return r.nScreen == chain[f].nScreen && r.nDevMask == chain[f].nDevMask && r.bDevRowsAgree &&
         chain[f].bDevRowsAgree && r.aDevRows == chain[f].aDevRows;
}

// An item of a counted sub-cue that cannot be played without a gap.
bool itemBreaksChain(const tyAud& a) {
  if (a.bAudTypeForP)
    return a.nAbsStartAt > 0 || a.nAbsEndAt < a.nFileDuration - 1 || a.nFadeInTime > 0 || a.nFadeOutTime > 0;
  if (a.bAudTypeA) return a.nFileFormat != kFileFormatVideo && a.nFileFormat != kFileFormatImage;
  return false;
}

bool countedSub(const tySub& s) { return s.bSubTypeAorF && s.nAudCount == 1; }

// Whether every counted sub-cue of the cue can be chained.
bool cuePassesChecks(int pCuePtr) {
  const tyCue& c = aCue[pCuePtr];
  if (c.bHotkey) return false;
  bool bCountedA = false, bCountedF = false, bFailed = false;
  forEachSub(pCuePtr, [&](int j, const tySub& s) {
    if (bFailed || !countedSub(s)) return;
    if (j != c.nFirstSubIndex && (s.nRelStartMode != JIX_RELSTART_AE_PREV_SUB || s.nRelStartTime > 0)) {
      bFailed = true;
      return;
    }
    if (s.bSubTypeF && !gbUseBASSMixer) {
      bFailed = true;
      return;
    }
    (s.bSubTypeA ? bCountedA : bCountedF) = true;
    if (bCountedA && bCountedF) {
      bFailed = true;
      return;
    }
    const tyAud& a = aAud[s.nFirstAudIndex];
    if (itemBreaksChain(a)) bFailed = true;
    else if (s.bSubTypeA && !(a.nFileFormat == kFileFormatVideo && a.nTransType == 1 && a.nTransTime > 0))
      bFailed = true;
  });
  return !bFailed && (bCountedA || bCountedF);
}

// Hands out the sequence numbers, level by level and within a level in list
// order; returns the highest number.
int numberCues(std::vector<tyCueChain>& chain) {
  int nMaxLevel = 1;
  for (int i = 1; i <= gnLastCue; i++)
    if (chain[i].bRebuild) nMaxLevel = std::max(nMaxLevel, chain[i].nLevel);
  int nSeqNo = 0;
  // A sequence plays its cues one after another: of two cues that both start
  // at the end of one cue, only the first in the list joins it there. The
  // second starts beside the first, not after it, so it plays on its own.
  std::vector<bool> bFollowed(static_cast<size_t>(gnLastCue) + 1, false);
  for (int nLevel = 1; nLevel <= nMaxLevel; nLevel++) {
    for (int i = 1; i <= gnLastCue; i++) {
      tyCueChain& r = chain[i];
      const tyCue& c = aCue[i];
      if (!r.bRebuild || !c.bCueCurrentlyEnabled || r.nLevel != nLevel) continue;
      const bool bStarts = startsSequence(c);
      const bool bContinues = !bStarts && continuesSequence(c, r, chain);
      if ((!bStarts && !bContinues) || !cuePassesChecks(i)) continue;
      if (bStarts) {
        r.nSeqNo = ++nSeqNo;
        continue;
      }
      // A follower of a cue that comes later in the list, or failed, holds
      // no number: that cue has none yet.
      const size_t f = static_cast<size_t>(c.nAutoActCuePtr);
      if (chain[f].nSeqNo == 0 || bFollowed[f]) continue;
      r.nSeqNo = chain[f].nSeqNo;
      bFollowed[f] = true;
    }
  }
  // A number held by one cue alone makes no sequence.
  std::vector<int> nHolders(static_cast<size_t>(nSeqNo) + 1, 0);
  for (int i = 1; i <= gnLastCue; i++)
    if (chain[i].nSeqNo > 0) nHolders[static_cast<size_t>(chain[i].nSeqNo)]++;
  for (int i = 1; i <= gnLastCue; i++)
    if (chain[i].nSeqNo > 0 && nHolders[static_cast<size_t>(chain[i].nSeqNo)] < 2) chain[i].nSeqNo = 0;
  return nSeqNo;
}

int itemChannels(const tyAud& a) {
  if (a.bAudTypeA) return 2;
  return a.nFileChannels > 0 ? a.nFileChannels : 2;
}

// One sequence from its cues, in list order.
void buildCueSequence(const std::vector<int>& aCues) {
  int r = -1, nPrev = -1;
  for (const int i : aCues) {
    forEachSub(i, [&](int, tySub& s) {
      s.bGapless = false;
      s.nGaplessSeqPtr = -1;
      if (!countedSub(s)) return;
      const int k = s.nFirstAudIndex;
      tyAud& a = aAud[k];
      if (r < 0) {
        r = assignGaplessSeqEntry();
        tyGaplessSeq& g = gaGaplessSeq[r];
        g.nGaplessType = a.bAudTypeF ? 0 : 1;
        g.nFirstAudPtr = k;
        g.nChans = itemChannels(a);
      } else {
        gaGaplessSeq[r].nChans = std::max(gaGaplessSeq[r].nChans, itemChannels(a));
      }
      gaGaplessSeq[r].nLastAudPtr = k;
      a.bGapless = true;
      a.nGaplessSeqPtr = r;
      if (nPrev > 0) aAud[nPrev].nNextGaplessAudPtr = k;
      nPrev = k;
      s.bGapless = true;
      s.nGaplessSeqPtr = r;
    });
  }
}

// ---- Playlists and slide shows.

// Whether the marks of the sub-cue and its items differ from what they would be.
bool listMarksDiffer(const tySub& s, bool bGapless) {
  if (s.bGapless != bGapless) return true;
  bool bDiffer = false;
  forEachPlayItem(s, [&](int, const tyAud& a) {
    const int nNext = bGapless ? a.nNextPlayIndex : -1;
    if (a.bGapless != bGapless || a.nGaplessSeqPtr != s.nGaplessSeqPtr || a.nNextGaplessAudPtr != nNext) bDiffer = true;
  });
  return bDiffer;
}

// A gapless list's own record kept through a rebuild starts and ends with
// the items the list now plays first and last: its first file removed in
// the editor leaves the others' marks as they were, and a record starting
// with the removed file would give the others no stream once the list's
// streams have been freed (the list silent from then on). Fitted in place,
// the record goes on with the streams it has.
void fitListRecord(const tySub& s) {
  if (!s.bGapless || !validSeq(s.nGaplessSeqPtr)) return;
  tyGaplessSeq& g = gaGaplessSeq[s.nGaplessSeqPtr];
  g.nFirstAudPtr = s.nFirstPlayIndex;
  g.nLastAudPtr = s.nLastPlayIndex;
}

// A gapless list's own record made for fewer or more channels than its files
// now have (a file replaced in the editor by one with another channel
// count): its stream, shared by every file, would fold the new file into the
// old count, so the list needs a record of its own count.
bool listRecordChannelsDiffer(const tySub& s, int nChans) {
  if (!s.bGapless || !validSeq(s.nGaplessSeqPtr) || nChans <= 0) return false;
  return gaGaplessSeq[s.nGaplessSeqPtr].nChans != nChans;
}

void markList(tySub& s, bool bGapless, int r) {
  forEachPlayItem(s, [&](int, tyAud& a) {
    a.bGapless = bGapless;
    a.nGaplessSeqPtr = bGapless ? r : -1;
    a.nNextGaplessAudPtr = bGapless ? a.nNextPlayIndex : -1;
  });
  s.bGapless = bGapless;
  s.nGaplessSeqPtr = bGapless ? r : -1;
}

int newListRecord(const tySub& s, int nType, int nChans) {
  const int r = assignGaplessSeqEntry();
  tyGaplessSeq& g = gaGaplessSeq[r];
  g.nGaplessType = nType;
  g.nChans = nChans;
  g.nFirstAudPtr = s.nFirstPlayIndex;
  g.nLastAudPtr = s.nLastPlayIndex;
  return r;
}

void closeChangedListSub(int pSubPtr) {
  if (!isLoaded(aSub[pSubPtr].nSubState)) return;
  closeSub(pSubPtr, false, false, true);
  setCueState(aSub[pSubPtr].nCueIndex);
}

// ---- Finishing.

struct tySavedMarks {
  bool bGapless = false;
  int nGaplessSeqPtr = -1;
  int nNextGaplessAudPtr = -1;
};

void closeChangedAudioFile(int pAudPtr) {
  closeAud(pAudPtr, false, false);
  if (aAud[pAudPtr].nAudState < JIX_CUE_STATE_COUNTDOWN_TO_START) aAud[pAudPtr].nAudState = JIX_CUE_STATE_NOT_LOADED;
  setCueState(aAud[pAudPtr].nCueIndex);
}

void compareWithSaved(int pCuePtr, const std::vector<tySavedMarks>& saved) {
  forEachSub(pCuePtr, [&](int, const tySub& s) {
    if (!s.bSubTypeHasAuds) return;
    for (int k = s.nFirstAudIndex; k > 0 && k <= gnLastAud; k = aAud[k].nNextAudIndex) {
      tyAud& a = aAud[k];
      if (!a.bExists) continue;
      const tySavedMarks& m = saved[static_cast<size_t>(k)];
      a.bGaplessChanged =
          m.bGapless != a.bGapless || m.nGaplessSeqPtr != a.nGaplessSeqPtr || m.nNextGaplessAudPtr != a.nNextGaplessAudPtr;
      // A video or picture that joins a sequence must be opened into its timeline.
      if (a.bGaplessChanged && a.bAudTypeA && !m.bGapless && a.bGapless) closeAud(k, false, false);
      // An open audio file whose place changed plays through streams made for
      // its old place (its own, or its old sequence's, freed below once no
      // item holds that sequence): a Go before the opening of the following
      // cues comes round would play it silent or alone, its cue never ending.
      // Closed, it is opened afresh, by that opening or by the Go.
      if (a.bGaplessChanged && a.bAudTypeF && a.nFileState == 1) closeChangedAudioFile(k);
    }
  });
}

// A playlist's or slide show's own sequence, as it stood before the
// clearing: the clearing takes the marks off the list's first item and the
// sub-cue, so that its own rule would find every list changed, append a
// record for it and close it at every rebuild.
struct tyListSeq {
  int pSubPtr = -1;
  int nGaplessSeqPtr = -1;
  bool bFirstGapless = false;  // the marks of its first item
  int nFirstGaplessSeqPtr = -1;
  int nFirstNextGaplessAudPtr = -1;
};

bool isListSub(const tySub& s) { return s.bSubTypeP || (s.bSubTypeA && s.nAudCount > 1); }

// The list's own record: one whose last item is an item of the list.
bool ownListSeq(int pSubPtr, int r) {
  if (!validSeq(r)) return false;
  const int k = gaGaplessSeq[r].nLastAudPtr;
  return k > 0 && k <= gnLastAud && aAud[k].nSubIndex == pSubPtr;
}

void saveListSeqs(int pCuePtr, std::vector<tyListSeq>& aLists) {
  forEachSub(pCuePtr, [&](int j, const tySub& s) {
    if (!isListSub(s) || !s.bGapless || !ownListSeq(j, s.nGaplessSeqPtr)) return;
    tyListSeq l{j, s.nGaplessSeqPtr};
    if (s.nFirstAudIndex > 0 && s.nFirstAudIndex <= gnLastAud) {
      const tyAud& a = aAud[s.nFirstAudIndex];
      l.bFirstGapless = a.bGapless;
      l.nFirstGaplessSeqPtr = a.nGaplessSeqPtr;
      l.nFirstNextGaplessAudPtr = a.nNextGaplessAudPtr;
    }
    aLists.push_back(l);
  });
}

// Gives a list back its own sequence's marks (a list is never part of a cue
// sequence), for its own rule to compare with what they should be.
void restoreListSeq(const tyListSeq& l) {
  tySub& s = aSub[l.pSubPtr];
  s.bGapless = true;
  s.nGaplessSeqPtr = l.nGaplessSeqPtr;
  if (s.nFirstAudIndex > 0 && s.nFirstAudIndex <= gnLastAud) {
    tyAud& a = aAud[s.nFirstAudIndex];
    a.bGapless = l.bFirstGapless;
    a.nGaplessSeqPtr = l.nFirstGaplessSeqPtr;
    a.nNextGaplessAudPtr = l.nFirstNextGaplessAudPtr;
  }
}

void freeHandle(int& nHandle, const std::string& sProcName) {
  if (nHandle == 0) return;
  BASS_StreamFree(static_cast<DWORD>(nHandle));
  logFreeHandle(nHandle, sProcName);
  nHandle = 0;
}

}  // namespace

void setGaplessInfo() {
  if (gnLastCue < 0 || gnLastSub < 0 || gnLastAud < 0) return;
  std::vector<tySavedMarks> saved(static_cast<size_t>(gnLastAud) + 1);
  for (int k = 1; k <= gnLastAud; k++)
    saved[static_cast<size_t>(k)] = {aAud[k].bGapless, aAud[k].nGaplessSeqPtr, aAud[k].nNextGaplessAudPtr};

  std::vector<tyCueChain> chain(static_cast<size_t>(gnLastCue) + 1);
  std::vector<tyListSeq> aLists;
  for (int i = 1; i <= gnLastCue; i++) {
    chain[i].bRebuild = rebuildsCue(i);
    if (!chain[i].bRebuild) continue;
    saveListSeqs(i, aLists);
    clearCueForRebuild(i);
  }
  for (int i = 1; i <= gnLastCue; i++)
    if (chain[i].bRebuild && aCue[i].bCueCurrentlyEnabled) setCueProperties(i, chain[i]);

  // Each sequence's cues gathered in one pass over the list, not one pass
  // per sequence.
  const int nSeqCount = numberCues(chain);
  std::vector<std::vector<int>> aSeqCues(static_cast<size_t>(nSeqCount) + 1);
  for (int i = 1; i <= gnLastCue; i++)
    if (chain[i].nSeqNo > 0) aSeqCues[static_cast<size_t>(chain[i].nSeqNo)].push_back(i);
  for (int n = 1; n <= nSeqCount; n++) buildCueSequence(aSeqCues[static_cast<size_t>(n)]);
  for (const tyListSeq& l : aLists) restoreListSeq(l);

  for (int i = 1; i <= gnLastCue; i++) {
    if (!chain[i].bRebuild) continue;
    forEachSub(i, [](int j, const tySub& s) {
      int nChanged = 0;
      if (s.bSubTypeP) nChanged = setPlaylistGaplessInfo(j);
      else if (s.bSubTypeA && s.nAudCount > 1) nChanged = setSlideShowGaplessInfo(j);
      if (nChanged) closeChangedListSub(j);
    });
  }
  for (int i = 1; i <= gnLastCue; i++) {
    if (!chain[i].bRebuild) continue;
    setContainsGaplessInds(i);
    compareWithSaved(i, saved);
  }
  freeDeadGaplessStreams();
  listGaplessArray();
}

int setPlaylistGaplessInfo(int pSubPtr) {
  if (!gbUseBASSMixer || pSubPtr < 0 || pSubPtr > gnLastSub || !aSub[pSubPtr].bSubTypeP) return 0;
  tySub& s = aSub[pSubPtr];
  bool bGapless = s.nAudCount >= 2 && !s.bPLRandom && !s.bVideoRepeat && !s.bHotkey;
  int nChans = 0;
  // Items at different relative levels are gapless too: the end sync gives
  // each one its level on every device at its join (PlayEndSyncProcGapless).
  forEachPlayItem(s, [&](int, const tyAud& a) {
    if (a.nTransTime > 0 || a.nAbsStartAt > 0 || a.nAbsEndAt < a.nFileDuration - 1) bGapless = false;
    // A file the program will not play is passed over: its list plays its
    // other files one by one.
    if (a.nAudState == JIX_CUE_STATE_ERROR) bGapless = false;
    nChans = std::max(nChans, a.nFileChannels);
  });
  if (!listMarksDiffer(s, bGapless) && !(bGapless && listRecordChannelsDiffer(s, nChans))) {
    fitListRecord(s);
    return 0;
  }
  markList(s, bGapless, bGapless ? newListRecord(s, 0, nChans) : -1);
  return 1;
}

int setSlideShowGaplessInfo(int pSubPtr) {
  const int nLibrary = grVideoDriver.nVideoPlaybackLibrary;
  if (nLibrary != JIX_VPL_XVIDEO && nLibrary != JIX_VPL_TVG) return 0;
  if (pSubPtr < 0 || pSubPtr > gnLastSub) return 0;
  tySub& s = aSub[pSubPtr];
  if (!s.bSubTypeA || s.nAudCount <= 1) return 0;
  bool bVideo = false, bTransition = false, bPicture = false, bOther = false;
  forEachPlayItem(s, [&](int, const tyAud& a) {
    if (a.nFileFormat == kFileFormatImage) {
      bPicture = true;
    } else if (a.nFileFormat == kFileFormatVideo) {
      bVideo = true;
      if (a.nTransType == 1 && a.nTransTime > 0 && a.nNextAudIndex >= 0) bTransition = true;
    } else {
      bOther = true;
    }
  });
  const bool bGapless = bVideo && bTransition && !bPicture && !bOther;
  if (!listMarksDiffer(s, bGapless) && !(bGapless && s.nGaplessSeqPtr == -1)) {
    if (bGapless) fitListRecord(s);
    return 0;
  }
  int r = -1;
  if (bGapless && s.bGapless && validSeq(s.nGaplessSeqPtr)) {
    r = s.nGaplessSeqPtr;
    // The timeline is built from the record's first clip on.
    gaGaplessSeq[r].nFirstAudPtr = s.nFirstPlayIndex;
    gaGaplessSeq[r].nLastAudPtr = s.nLastPlayIndex;
  } else if (bGapless) {
    r = newListRecord(s, 1, 0);
  }
  markList(s, bGapless, r);
  return 1;
}

int assignGaplessSeqEntry() {
  const int r = gnGaplessSeqCount;
  if (r >= gaGaplessSeq.size()) gaGaplessSeq.ensureSize(r + kTableGrowth);
  gaGaplessSeq[r] = grGaplessSeqDef;
  gnGaplessSeqCount++;
  return r;
}

void setContainsGaplessInds(int pCuePtr) {
  if (pCuePtr < 0 || pCuePtr > gnLastCue) return;
  bool bCue = false;
  forEachSub(pCuePtr, [&](int, tySub& s) {
    s.bContainsGapless = false;
    if (!s.bSubTypeHasAuds) return;
    for (int k = s.nFirstAudIndex; k > 0 && k <= gnLastAud; k = aAud[k].nNextAudIndex)
      if (aAud[k].bGapless) s.bContainsGapless = true;
    bCue = bCue || s.bContainsGapless;
  });
  aCue[pCuePtr].bContainsGapless = bCue;
}

void clearSubGaplessInfo(int pSubPtr) {
  if (pSubPtr < 0 || pSubPtr > gnLastSub) return;
  tySub& s = aSub[pSubPtr];
  if (s.bSubTypeHasAuds) {
    for (int k = s.nFirstAudIndex; k > 0 && k <= gnLastAud; k = aAud[k].nNextAudIndex) {
      tyAud& a = aAud[k];
      a.bGapless = false;
      a.nGaplessSeqPtr = -1;
      a.nGaplessStream = 0;
      a.nTimeLineId = -1;
    }
    s.bGapless = false;
    s.nGaplessSeqPtr = -1;
    s.bContainsGapless = false;
  }
  setContainsGaplessInds(s.nCueIndex);
}

void leaveGaplessListForError(int pAudPtr) {
  const int j = aAud[pAudPtr].nSubIndex;
  if (j <= 0 || j > gnLastSub || !aSub[j].bSubTypeP || !aSub[j].bGapless) return;
  clearSubGaplessInfo(j);
  // Files of the list opened into its stream are opened again on their own.
  for (int k = aSub[j].nFirstAudIndex; k > 0 && k <= gnLastAud; k = aAud[k].nNextAudIndex)
    if (k != pAudPtr && aAud[k].nFileState == 1 && !isActiveState(aAud[k].nAudState)) closeAud(k, false, false);
}

void clearAllGaplessInds() {
  for (int i = 1; i <= gnLastCue; i++) {
    forEachSub(i, [](int j, const tySub&) { clearSubGaplessInfo(j); });
    aCue[i].bContainsGapless = false;
  }
}

void resetGaplessFirstAudPtrsIfReqd() {
  listCueStates(-1, 0);
  for (int r = 0; r < gnGaplessSeqCount; r++) {
    int nFound = -1;
    for (int i = 1; i <= gnLastCue && nFound < 0; i++) {
      if (!aCue[i].bSubTypeF || !aCue[i].bEnabled) continue;
      forEachSub(i, [&](int, const tySub& s) {
        if (nFound >= 0 || !s.bSubTypeF) return;
        const int k = s.nFirstPlayIndex;
        if (k <= 0 || k > gnLastAud) return;
        const tyAud& a = aAud[k];
        if (!a.bAudPlaceHolder && a.nGaplessSeqPtr == r && a.nAudState <= JIX_CUE_STATE_STANDBY) nFound = k;
      });
    }
    if (nFound >= 0 && gaGaplessSeq[r].nFirstAudPtr != nFound) gaGaplessSeq[r].nFirstAudPtr = nFound;
  }
  listGaplessArray();
}

void setMMediaGaplessSeqPtr() {
  // Only a video/image sub-cue's sequence is a video sequence.
  for (int i = 1; i <= gnLastCue; i++) {
    if (!aCue[i].bSubTypeA) continue;
    int nFound = -1;
    forEachSub(i, [&](int, const tySub& s) {
      if (nFound < 0 && s.bSubTypeA && validSeq(s.nGaplessSeqPtr) && isLoaded(s.nSubState)) nFound = s.nGaplessSeqPtr;
    });
    if (nFound >= 0) {
      gnMMediaGaplessSeqPtr = nFound;
      return;
    }
  }
  gnMMediaGaplessSeqPtr = -1;
}

void forceUnloadGaplessSeq() {
  const int r = gnMMediaGaplessSeqPtr;
  if (r < 0) return;
  for (int j = 1; j <= gnLastSub; j++) {
    tySub& s = aSub[j];
    if (!s.bExists || s.nGaplessSeqPtr != r || s.nSubState >= JIX_CUE_STATE_COMPLETED) continue;
    closeSub(j, true, false, true);
    setCueState(s.nCueIndex);
  }
  gnMMediaGaplessSeqPtr = -1;
}

void setGaplessMajorChangeForAud(int) {}
void listGaplessArray() {}

void freeDeadGaplessStreams() {
  for (int r = 0; r < gnGaplessSeqCount; r++) {
    tyGaplessSeq& g = gaGaplessSeq[r];
    if (g.nGaplessStream == 0 && g.nVideoTimeLine < 0) continue;
    bool bInUse = false;
    for (int k = 1; k <= gnLastAud && !bInUse; k++)
      bInUse = aAud[k].bExists && aAud[k].nGaplessSeqPtr == r && isLoaded(aAud[k].nAudState);
    if (bInUse) continue;
    if (g.nGaplessType == 0) {
      for (int& nSplit : g.nSplitStream) freeHandle(nSplit, "freeDeadGaplessStreams");
      freeHandle(g.nGaplessStream, "freeDeadGaplessStreams");
      g.nEndSync = 0;
    } else {
      g.nVideoTimeLine = -1;
    }
  }
}

void freeGaplessStreams(bool bClearSubInfo) {
  for (int r = 0; r < gnGaplessSeqCount; r++) freeHandle(gaGaplessSeq[r].nGaplessStream, "freeGaplessStreams");
  if (bClearSubInfo) clearAllGaplessInds();
  gnGaplessSeqCount = 0;
  gnMMediaGaplessSeqPtr = -1;
}

uint32_t createGaplessStreamIfReqd(int pGaplessSeqPtr, int pAudPtr) {
  if (!validSeq(pGaplessSeqPtr)) return 0;
  tyGaplessSeq& g = gaGaplessSeq[pGaplessSeqPtr];
  if (g.nGaplessStream != 0) return static_cast<uint32_t>(g.nGaplessStream);
  const bool bAud = pAudPtr > 0 && pAudPtr <= gnLastAud;
  // The stream runs at the rate of the file that opens it: at any other rate
  // every file would be resampled twice, to the stream's rate and back to the
  // output's.
  if (bAud && aAud[pAudPtr].nSampleRate > 0) g.nFreq = aAud[pAudPtr].nSampleRate;
  if (g.nFreq == 0) g.nFreq = kDefaultFreq;
  if (g.nChans == 0) g.nChans = 2;
  DWORD nFlags = BASS_SAMPLE_FLOAT | BASS_MIXER_END;
  if (gbUseBASSMixer || (bAud && aAud[pAudPtr].bSplitStreams)) nFlags |= BASS_STREAM_DECODE;
  g.nMixerFlags = static_cast<int>(nFlags);
  const std::string sProcName = "createGaplessStreamIfReqd";
  const HSTREAM h = BASS_Mixer_StreamCreate(static_cast<DWORD>(g.nFreq), static_cast<DWORD>(g.nChans), nFlags);
  logNewHandle(kHandleKindGapless, static_cast<int>(h), sProcName);
  logKeyEvent(sProcName, "BASS_Mixer_StreamCreate(" + std::to_string(g.nFreq) + ", " + std::to_string(g.nChans) + ", " +
                             decodeStreamCreateFlags(nFlags, true, false) + ") returned " +
                             decodeHandle(static_cast<int>(h)));
  g.nGaplessStream = static_cast<int>(h);
  if (h == 0) return 0;
  // The item that makes the stream makes its splits and puts them on the
  // outputs, as the first item does: a later item opened once the streams
  // were freed (its cue opened only at its start, after the one before had
  // ended and closed) would otherwise wait for splits that no item makes,
  // and play nothing, its cue never ending.
  if (bAud && aAud[pAudPtr].nGaplessSeqPtr == pGaplessSeqPtr) g.nFirstAudPtr = pAudPtr;
  const HSYNC hSync = BASS_ChannelSetSync(h, BASS_SYNC_END | BASS_SYNC_MIXTIME, 0, PlayEndSyncProcGapless,
                                          reinterpret_cast<void*>(static_cast<intptr_t>(pGaplessSeqPtr)));
  g.nEndSync = static_cast<int>(hSync);
  logNewHandle(kHandleKindSync, g.nEndSync, sProcName);
  return h;
}

namespace {

// A list asked to stop (at the end of its current file, or by a stop or a
// fade of the whole list) goes on to none of its further files, as the
// status check starts none where no sequence joins them.
bool listStopsBefore(int nCurr, int nNext) {
  const int j = loadInt(aAud[nCurr].nSubIndex);
  return j > 0 && j < aSub.size() && loadInt(aAud[nNext].nSubIndex) == j && loadFlag(aSub[j].bStopOrFadeRequested);
}

// The next item's levels and pans on the sequence's channels, set from its
// first frame: the library applies what a mix-time procedure sets on the
// stream's splits where each split hands out the sync's frame.
void setJoinLevels(const tyGaplessSeq& g, tyAud& next) {
  for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++) {
    const DWORD nSplit = static_cast<DWORD>(loadInt(g.nSplitStream[static_cast<size_t>(d)]));
    if (nSplit == 0) continue;
    const float fLevel = std::atomic_ref<float>(next.fGaplessJoinLevel[d]).load(std::memory_order_acquire);
    const float fPan = std::atomic_ref<float>(next.fGaplessJoinPan[d]).load(std::memory_order_acquire);
    if (fLevel >= 0.0f) BASS_ChannelSetAttribute(nSplit, BASS_ATTRIB_VOL, fLevel);
    if (fPan >= -1.0f) BASS_ChannelSetAttribute(nSplit, BASS_ATTRIB_PAN, fPan);
  }
}

}  // namespace

void PlayEndSyncProcGapless(HSYNC, DWORD, DWORD, void* pUser) {
  if (gbStoppingEverything || gbClosingDown) return;
  const int r = static_cast<int>(reinterpret_cast<intptr_t>(pUser));
  if (r < 0 || r >= gaGaplessSeq.size()) return;
  tyGaplessSeq& g = gaGaplessSeq[r];
  const int nCurr = loadInt(g.nCurrAudPtr);
  if (nCurr <= 0 || nCurr >= aAud.size()) return;
  int nNext = loadInt(aAud[nCurr].nNextGaplessAudPtr);
  // An item taken out of the sequence since (the editor's preview plays its
  // sub-cue alone; a rebuild while this cue waited to start left it out)
  // plays through streams of its own: its source is not this stream's to
  // take.
  if (nNext > 0 && nNext < aAud.size() && loadInt(aAud[nNext].nGaplessSeqPtr) != r) nNext = -1;
  if (nNext > 0 && nNext < aAud.size() && listStopsBefore(nCurr, nNext)) nNext = -1;
  const DWORD nStream = static_cast<DWORD>(loadInt(g.nGaplessStream));
  const DWORD nSource = nNext > 0 && nNext < aAud.size() ? static_cast<DWORD>(loadInt(aAud[nNext].nSourceChannel)) : 0;
  if (nSource != 0 && nStream != 0) {
    tyAud& next = aAud[nNext];
    if (BASS_Mixer_StreamAddChannel(nStream, nSource, BASS_MIXER_NORAMPIN)) {
      BASS_ChannelSetAttribute(nSource, BASS_ATTRIB_VOL, 1.0f);
      if (BASS_ChannelIsActive(nSource) == BASS_ACTIVE_STOPPED) BASS_ChannelSetPosition(nSource, 0, BASS_POS_BYTE);
      setJoinLevels(g, next);
    }
    // The stream, made to end with its sources, has just ended: it goes on.
    BASS_ChannelSetPosition(nStream, 0, BASS_POS_BYTE);
    storeInt(g.nCurrAudPtr, nNext);
    storeFlag(next.bGaplessEndSyncOccurred, false);
    storeFlag(next.bAddedByGaplessSync, true);
    storeFlag(next.bStartedByGaplessSync, true);
    storeFlag(aAud[nCurr].bStartedByGaplessSync, false);
  }
  // The status check knows the item that ended by this mark, also when no
  // next item could follow: its channel, shared with the sequence, reports
  // nothing of its own.
  storeFlag(aAud[nCurr].bGaplessEndSyncOccurred, true);
}
