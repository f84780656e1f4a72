// Linked items: the link-set table, the library channel links of one item,
// the resynchronisation of masters and the one-time position sync that lines
// a link set up shortly after its start.
#include "audio/AudLinks.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/BassChanInfo.h"
#include "audio/FileFormat.h"
#include "common/ErrorRecord.h"
#include "common/Labels.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/CueGrid.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/Threads.h"
#include "startup/Globals.h"

namespace {

// Linked files whose lengths differ by more than this do not play as one.
constexpr int kMaxLinkLengthDiff = 2500;
// The channels one pass of the position sync moves together.
constexpr int kLinkPosBatch = 33;

// The link-set table: row i is item i, column 0 the item itself and columns 1
// to its count the items linked to it. Rebuilt whole, never resized in place.
std::vector<int> gaAudSetTable;
int gnAudSetRows = 0;
int gnAudSetCols = 1;

DWORD h(int nHandle) { return static_cast<DWORD>(nHandle); }

// Calls fn(j) for every existing item linked to master p, in ascending
// order, from the master's lowest linked item on. Reads only the item
// records, whose addresses never move, so the audio library's thread may
// use it too.
template <typename Fn>
void forEachLinkedTo(int p, Fn fn) {
  const tyAud& m = aAud[p];
  if (m.nLinkedAudCount <= 0 || m.nFirstLinkedAudPtr <= 0) return;
  for (int j = m.nFirstLinkedAudPtr; validAud(j); j++)
    if (aAud[j].bExists && aAud[j].nLinkedToAudPtr == p) fn(j);
}

// Counts (and with bStore, stores) the items linked to i; the largest count
// so far goes into nMaxCount.
int linkRow(int i, bool bStore) {
  const tyAud& r = aAud[i];
  int n = 0;
  if (r.nFirstLinkedAudPtr > 0) {
    for (int j = r.nFirstLinkedAudPtr; j <= gnLastAud; j++) {
      if (!aAud[j].bExists || aAud[j].nLinkedToAudPtr != i) continue;
      ++n;
      if (!bStore) continue;
      if (n >= gnAudSetCols) {
        setGlobalError(JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE, n, gnAudSetCols - 1, "aAudSet(),2 k1=" + std::to_string(n),
                       "buildAudSetArray");
        raiseProgramError(JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE);
      }
      gaAudSetTable[static_cast<size_t>(i) * gnAudSetCols + n] = j;
    }
  }
  return n;
}

// Takes an item out of its master's row when its link is dropped, so that
// the row and the master's count keep naming the same items: the items
// linked after it move up one place.
void dropFromLinkRow(int nMaster, int pAudPtr) {
  if (nMaster < 0 || nMaster >= gnAudSetRows) return;
  int* pRow = gaAudSetTable.data() + static_cast<size_t>(nMaster) * gnAudSetCols;
  for (int n = 1; n < gnAudSetCols; n++) {
    if (pRow[n] != pAudPtr) continue;
    for (int k = n; k + 1 < gnAudSetCols; k++) pRow[k] = pRow[k + 1];
    pRow[gnAudSetCols - 1] = 0;
    return;
  }
}

void setChannelLink(DWORD hFrom, DWORD hTo, int pAudPtr, const std::string& sWhat) {
  if (BASS_ChannelSetLink(hFrom, hTo)) return;
  const int nError = BASS_ErrorGetCode();
  // Already linked, or a decoding channel that links through its mixer.
  if (nError == BASS_ERROR_ALREADY || nError == BASS_ERROR_DECODE) return;
  reportLastBassError(buildAudProcName("setLinksOneAud", pAudPtr), sWhat);
}

// Where an item starts in its file, in seconds.
double ownStartSecs(const tyAud& a) { return a.nAbsStartAt / 1000.0; }

// How much of the item's fade-in is left once the set stands at dTarget
// seconds of its file: a set moved into the fade-in before its start has
// that part behind it; 0 when no fade-in is left to run.
int linkPosFadeLeft(const tyAud& a, double dTarget) {
  if (a.nFadeInTime <= 0 || a.nCurrFadeInTime <= 0) return 0;
  const int64_t nPlayed = std::max<int64_t>(std::llround(dTarget * 1000.0) - a.nAbsStartAt, 0);
  return static_cast<int>(std::max<int64_t>(a.nCurrFadeInTime - nPlayed, 0));
}

// The target volume of one device channel once the set is lined up: silent
// while the item still has a fade-in to run (its fade raises it), else the
// device level, with the device gain when no mixer applies it.
float linkPosVolume(int pAudPtr, int d, double dTarget) {
  const tyAud& a = aAud[pAudPtr];
  if (linkPosFadeLeft(a, dTarget) > 0) return 0.0f;
  return a.fBVLevel[static_cast<size_t>(d)] * audDevGain(pAudPtr, d);
}

struct tyLinkPosChan {
  DWORD hChannel = 0;
  float fVolume = 0.0f;
  // A linear fade-in is the library's slide; the volume set at the sync
  // ends it, so it starts again from silence to this level over this time.
  float fFadeLevel = 0.0f;
  int nFadeTime = 0;
  double dTime = 0.0;  // the place in its own file, in seconds
};

// Moves a batch of channels to one time, then gives them their volumes.
void lineUpBatch(const std::array<tyLinkPosChan, kLinkPosBatch>& batch, int nCount) {
  std::array<QWORD, kLinkPosBatch> qBytes{};
  for (int n = 0; n < nCount; n++) qBytes[n] = BASS_ChannelSeconds2Bytes(batch[n].hChannel, batch[n].dTime);
  for (int n = 0; n < nCount; n++) {
    if (gbUseBASSMixer)
      BASS_Mixer_ChannelSetPosition(batch[n].hChannel, qBytes[n], BASS_POS_BYTE);
    else
      BASS_ChannelSetPosition(batch[n].hChannel, qBytes[n], BASS_POS_BYTE);
  }
  for (int n = 0; n < nCount; n++) {
    BASS_ChannelSetAttribute(batch[n].hChannel, BASS_ATTRIB_VOL, batch[n].fVolume);
    if (batch[n].nFadeTime > 0)
      BASS_ChannelSlideAttribute(batch[n].hChannel, BASS_ATTRIB_VOL, batch[n].fFadeLevel,
                                 static_cast<DWORD>(batch[n].nFadeTime));
  }
}

}  // namespace

bool linkPosSyncPending(int pAudPtr) {
  if (!validAud(pAudPtr)) return false;
  auto armed = [](int k) { return std::atomic_ref<bool>(aAud[k].bPosSyncArmed).load(std::memory_order_acquire); };
  if (armed(pAudPtr)) return true;
  const int m = aAud[pAudPtr].nLinkedToAudPtr;
  return validAud(m) && armed(m);
}

int aAudSet(int pAudPtr, int n) {
  // Column 0 is the item itself, whether or not the table has its row yet.
  if (n == 0) return pAudPtr;
  if (pAudPtr < 0 || pAudPtr >= gnAudSetRows) {
    setGlobalError(JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE, pAudPtr, gnAudSetRows - 1, "aAudSet(),1 n=" + std::to_string(n),
                   "aAudSet");
    raiseProgramError(JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE);
  }
  if (n < 0 || n >= gnAudSetCols) {
    setGlobalError(JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE, n, gnAudSetCols - 1, "aAudSet(),2 k1=" + std::to_string(n),
                   "aAudSet");
    raiseProgramError(JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE);
  }
  return gaAudSetTable[static_cast<size_t>(pAudPtr) * gnAudSetCols + n];
}

void buildAudSetArray() {
  // An item with no first linked item leads no set: its count is 0 without
  // a walk, and its row holds the item alone. Only the rows of a count are
  // walked again to store them, as the table starts with every other
  // column 0, so that a long production whose files play alone is passed
  // in one light walk.
  int nMaxCount = 0;
  for (int i = 1; i <= gnLastAud; i++) {
    tyAud& a = aAud[i];
    if (!a.bExists) continue;
    const int n = a.nFirstLinkedAudPtr > 0 ? linkRow(i, false) : 0;
    a.nLinkedAudCount = n;
    if (n > nMaxCount) nMaxCount = n;
  }
  gnAudSetRows = gnLastAud + 1;
  gnAudSetCols = nMaxCount + 1;
  std::vector<int> table(static_cast<size_t>(gnAudSetRows) * gnAudSetCols, 0);
  for (int i = 0; i < gnAudSetRows; i++) table[static_cast<size_t>(i) * gnAudSetCols] = i;
  gaAudSetTable.swap(table);
  if (nMaxCount == 0) return;
  for (int i = 1; i <= gnLastAud; i++)
    if (aAud[i].bExists && aAud[i].nLinkedAudCount > 0) linkRow(i, true);
}

void setLinksOneAud(int pAudPtr) {
  if (pAudPtr < 0) return;
  tyAud& a = aAud[pAudPtr];
  a.bSetLinksReqd = false;
  if (a.nFileFormat != JIX_FORMAT_AUDIO || a.nFirstDev < 0) return;
  const size_t d0 = static_cast<size_t>(a.nFirstDev);
  if (gbUseBASS && a.nChannel[d0] == 0) return;
  int hMain = gbUseBASS ? a.nChannel[d0] : 0;
  int hAlt = gbUseBASS ? a.nAltChannel[d0] : 0;

  const bool bEditor = a.nSubIndex >= 0 && aSub[a.nSubIndex].bStartedInEditor;
  int nMaster = -1;
  if (a.nLinkedToAudPtr >= 0 && !bEditor) {
    const int nLinkedTo = a.nLinkedToAudPtr;
    tyAud& m = aAud[nLinkedTo];
    if (std::abs(a.nCueDuration - m.nCueDuration) > kMaxLinkLengthDiff || m.nFirstDev < 0) {
      // The count never goes below 0: the master's own row entry stays walked.
      if (m.nLinkedAudCount > 0) m.nLinkedAudCount--;
      a.nLinkedToAudPtr = -1;
      dropFromLinkRow(nLinkedTo, pAudPtr);
    } else {
      nMaster = a.nLinkedToAudPtr;
      hMain = m.nChannel[static_cast<size_t>(m.nFirstDev)];
      hAlt = m.nAltChannel[static_cast<size_t>(m.nFirstDev)];
    }
  }
  // With mixers every channel is a source of its output's mixer, which
  // starts, pauses and stops them in one mixing pass.
  if (!gbUseBASS || gbUseBASSMixer) return;

  if (nMaster >= 0) {
    const std::string sLink = "Set link for " + buildAudLinkLabel(pAudPtr) + " to " + a.sAudLabel + " failed";
    if (hMain && a.nChannel[d0]) setChannelLink(h(hMain), h(a.nChannel[d0]), pAudPtr, sLink);
    if (hAlt && a.nAltChannel[d0]) setChannelLink(h(hAlt), h(a.nAltChannel[d0]), pAudPtr, sLink);
  }
  for (int d = a.nFirstDev + 1; d <= a.nLastDev && d < JIX_MAX_DEV_PER_AUD; d++) {
    const size_t i = static_cast<size_t>(d);
    if (!hMain || !a.nChannel[i]) continue;
    const std::string sDev = "(" + std::to_string(d) + ")";
    setChannelLink(h(hMain), h(a.nChannel[i]), pAudPtr,
                   "Set link for " + a.sAudLabel + sDev + " to " + buildAudLinkLabel(pAudPtr) + sDev + " failed");
    if (hAlt && a.nAltChannel[i])
      setChannelLink(h(hAlt), h(a.nAltChannel[i]), pAudPtr,
                     "Set alt link for " + a.sAudLabel + sDev + " to " + buildAudLinkLabel(pAudPtr) + sDev + " failed");
  }
}

void setLinksForAudsWhereRequested() {
  for (int c = 1; c <= gnLastCue; c++) {
    if (!aCue[c].bSubTypeF) continue;
    bool bLinked = false;
    for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      const int k = aSub[j].nFirstAudIndex;
      if (!aSub[j].bSubTypeF || k <= 0 || !aAud[k].bSetLinksReqd) continue;
      setLinksOneAud(k);
      bLinked = true;
    }
    if (bLinked) loadGridRow(c);
  }
}

void resetLinks(int nFromCuePtr) {
  const int nFrom = nFromCuePtr < 1 ? 1 : nFromCuePtr;
  for (int c = nFrom; c <= gnLastCue; c++) setLinksForCue(c);
  for (int c = nFrom; c <= gnLastCue; c++) setLinksForAudsWithinSubsForCue(c);
  buildAudSetArray();
}

void removeLinksOneAud(int pAudPtr) {
  if (pAudPtr < 0) return;
  tyAud& m = aAud[pAudPtr];
  if (m.nLinkedAudCount > 0) {
    const int hMaster = m.nFirstDev >= 0 ? m.nChannel[static_cast<size_t>(m.nFirstDev)] : 0;
    forEachLinkedTo(pAudPtr, [&](int j) {
      tyAud& r = aAud[j];
      bool bHadChannel = false;
      for (int d = r.nFirstDev; d >= 0 && d <= r.nLastDev; d++) {
        const int hChannel = r.nChannel[static_cast<size_t>(d)];
        if (!hChannel) continue;
        bHadChannel = true;
        if (hMaster) BASS_ChannelRemoveLink(h(hMaster), h(hChannel));
      }
      if (!bHadChannel) return;
      closeAud(j, false, false);
      if (r.nCueIndex > 0) setCueState(r.nCueIndex, 0, 0, 0);
    });
  }
  if (m.nCueIndex > 0) aCue[m.nCueIndex].bClearLinksReqd = true;
}

void resyncOneLinkedAud(int pAudPtr) {
  if (pAudPtr < 0) return;
  tyAud& m = aAud[pAudPtr];
  const int nState = m.nAudState;
  calcCuePosition(pAudPtr);
  pauseAud(pAudPtr, 0);
  // The place in the file: the position shown counts from the item's start
  // and adds up its loop passes.
  const int nPos = m.nAbsMin + m.nRelFilePos;
  stopAud(pAudPtr, 1, 0, 1, 0);
  removeLinksOneAud(pAudPtr);
  for (int j = 1; j <= gnLastAud; j++) {
    if (!aAud[j].bExists || aAud[j].nLinkedToAudPtr != pAudPtr) continue;
    // An item closed with the master's links was stopped with the master's
    // set above; a second stop for replay would only queue a rewind that
    // lands after the move below. It opens again now, so that its links are
    // made and the move takes it to the master's place: opened only by the
    // play, it would start again from its own start.
    if (aAud[j].nFileState == 1)
      stopAud(j, 1, 0, 1, 0);
    else
      openMediaFile(j, 0, -1, 0, false, false);
    aAud[j].nPrePauseAudState = m.nPrePauseAudState;
    setLinksOneAud(j);
  }
  reposAuds(pAudPtr, nPos, 0, 0, -1);
  // Only a master that was sounding plays on: one asleep, paused or
  // hibernating, is left stopped at its position, silent until played.
  // The set starts again outside its sub-cue's start, which alone sends
  // the audio server the texts a start collects: they are sent now.
  const bool bAsleep = nState == JIX_CUE_STATE_PAUSED || nState == JIX_CUE_STATE_HIBERNATING;
  if (isActiveState(nState) && !bAsleep) playAud(pAudPtr, 0, 0, -1, 1, 1);
}

void resyncLinkedAuds() {
  for (int k = 1; k <= gnLastAud; k++) {
    if (!aAud[k].bExists || !aAud[k].bResyncLinksReqd) continue;
    resyncOneLinkedAud(k);
    aAud[k].bResyncLinksReqd = false;
  }
}

int findFirstLoopLinkedAud() {
  for (int c = 1; c <= gnLastCue; c++) {
    if (!aCue[c].bSubTypeF) continue;
    for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      if (!aSub[j].bSubTypeF) continue;
      for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex)
        // The mark links a loop only while the item has one (a hand-edited
        // file can keep it on an item whose loop was taken out).
        if (aAud[k].bContainsLoop && aAud[k].bLoopLinked) return k;
    }
  }
  return -1;
}

void SyncProcLinkPos(HSYNC, DWORD hChannel, DWORD, void* pUser) {
  const int p = static_cast<int>(reinterpret_cast<intptr_t>(pUser));
  if (!validAud(p)) return;
  // The set is walked through the item records rather than the link-set
  // table, which the main thread may be rebuilding meanwhile.
  auto forEachMember = [p](auto fn) {
    fn(p);
    forEachLinkedTo(p, fn);
  };

  // Where the set is to be, as a time from each item's own start (a file
  // linked with a start of its own plays on from there): the place the item
  // whose channel fired was moved to before the Go, or else where the firing
  // channel stands. An item on several outputs plays streams split off its
  // file's stream, which is where the sync sits: that stream is the item's
  // too (it is in no mixer, so a mixer could not tell its position).
  bool bFound = false;
  double dFromStart = 0.0;
  forEachMember([&](int m) {
    const tyAud& a = aAud[m];
    bool bItems = a.nSourceChannel != 0 && a.nSourceChannel == static_cast<int>(hChannel);
    for (int d = a.nFirstDev; !bItems && d >= 0 && d <= a.nLastDev; d++)
      bItems = a.nChannel[static_cast<size_t>(d)] == static_cast<int>(hChannel);
    if (bFound || !bItems) return;
    bFound = true;
    dFromStart = a.nManualOffset / 1000.0;
  });
  if (!bFound) {
    const QWORD q = gbUseBASSMixer ? BASS_Mixer_ChannelGetPosition(hChannel, BASS_POS_BYTE)
                                   : BASS_ChannelGetPosition(hChannel, BASS_POS_BYTE);
    dFromStart = BASS_ChannelBytes2Seconds(hChannel, q) - ownStartSecs(aAud[p]);
  }

  // One batch at a time: a set larger than a batch still comes out in step.
  std::array<tyLinkPosChan, kLinkPosBatch> batch{};
  int nCount = 0;
  forEachMember([&](int m) {
    const tyAud& a = aAud[m];
    for (int d = a.nFirstDev; d >= 0 && d <= a.nLastDev; d++) {
      const int hDev = a.nChannel[static_cast<size_t>(d)];
      if (!hDev) continue;
      const double dTime = ownStartSecs(a) + dFromStart;
      tyLinkPosChan& c = batch[nCount++];
      c = {h(hDev), linkPosVolume(m, d, dTime)};
      c.dTime = dTime;
      const int nFadeLeft = linkPosFadeLeft(a, dTime);
      if (nFadeLeft > 0 && a.nFadeInType == JIX_FADE_LIN) {
        c.fFadeLevel = a.fBVLevel[static_cast<size_t>(d)] * audDevGain(m, d);
        c.nFadeTime = nFadeLeft;
      }
      if (nCount == kLinkPosBatch) {
        lineUpBatch(batch, nCount);
        nCount = 0;
      }
    }
  });
  if (nCount > 0) lineUpBatch(batch, nCount);
  forEachMember([](int m) { std::atomic_ref<bool>(aAud[m].bPosSyncArmed).store(false, std::memory_order_release); });
}
