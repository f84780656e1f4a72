// Pre-opening the following cues. One run works out the keep lists (what
// may stay open), closes what is open and not listed, counts what is open,
// and then opens what the limits still allow, in two passes: the active cues
// first, then every cue that has not ended.
#include "playback/PreOpen.h"

#include <algorithm>
#include <vector>

#include "audio/AudOpen.h"
#include "audio/DeviceState.h"
#include "common/DisplayTexts.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "editor/EditorShared.h"
#include "mainwin/CueGrid.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/CueStop.h"
#include "playback/GoControl.h"
#include "playback/LockTable.h"
#include "playback/StatusCheck.h"
#include "playback/WorkerThreads.h"
#include "playback/Threads.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/ChangeState.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "video/Blender.h"
#include "video/RotateImage.h"
#include "video/VideoPlay.h"
#include "video/mmedia2.h"
#include "playback/CuePlay.h"
#include "audio/AudLinks.h"
#include "audio/Gapless.h"
#include "audio/Playlists.h"
#include "audio/LiveInputs.h"

bool gbInOpenNextCues = false;

namespace {

// Lock sites of the slices in which the run holds the cue-list mutex.
constexpr int kLockSiteEntry = 311;
constexpr int kLockSiteKeepCue = 31;
constexpr int kLockSiteClosing = 32;
constexpr int kLockSiteOpenCue = 33;
constexpr int kLockSiteEnd = 34;

constexpr int kRunModeNonLinearAll = 2;
constexpr int kRunModeBothDemand = 3;
constexpr int kRunModeBothAll = 4;
constexpr int kRunModeNonLinearDemand = 1;
constexpr int kFileFormatVideo = 3;
constexpr int kFileFormatStillImage = 4;
// Without the audio server the playback budget never limits.
constexpr int kNoServerBudget = 999;
// Items about to start within this time count as busy (ms).
constexpr int kBusyAhead = 1000;
// MIDI files open for cues that are not independent, beyond which no more open.
constexpr int kMaxMidiFilesOpen = 5;
// Audio files open while something plays, beyond which only the later rules open more.
constexpr int kMaxAudioFilesWhileBusy = 2;
constexpr int kKeepListExtraSlots = 3;  // MIDI files and live inputs

// Neither counting down, waiting nor active.
bool isIdle(int nState) { return nState < JIX_CUE_STATE_COUNTDOWN_TO_START || nState > JIX_CUE_STATE_FADING_OUT; }
bool firesOutOfSequence(const tyCue& c) { return c.bHotkey || c.bExtAct || c.bCallable; }
bool isOpen(const tyAud& a) { return a.nFileState == 1; }

// A list of items that may stay open. It is full when its count reaches its
// last slot; the exceptions that may still append grow it by two slots, one
// for the item and one left free for the next item that qualifies.
struct tyKeepList {
  std::vector<int> aSlot;
  int nCount = 0;
  explicit tyKeepList(int nLimit) : aSlot(static_cast<size_t>(std::max(nLimit, 0)) + 1, -1) {}
  bool full() const { return nCount >= static_cast<int>(aSlot.size()) - 1; }
  void append(int k) { aSlot[static_cast<size_t>(nCount++)] = k; }
  void appendBeyond(int k) {
    aSlot.resize(aSlot.size() + 2, -1);
    append(k);
  }
  bool holds(int k) const { return std::find(aSlot.begin(), aSlot.begin() + nCount, k) != aSlot.begin() + nCount; }
};

// The working data of one run.
struct tyPreOpenRun {
  int pFirstCuePtr, pLastCuePtr, pLastCuePtrIfGoTo, pForceCuePtr;
  bool bNoActivityChecks, bCallSetCueToGo, bScreensChanged;
  int nFromCue = 1, nToCue = 0;
  tyKeepList aKeepVideos, aKeepImages, aKeepFiles, aKeepMidiFiles, aKeepLiveInputs;
  std::vector<bool> aItemCounted;
  std::vector<bool> aPreOpenCounted;  // per gapless sequence, this run only
  int nSrvPlaybacks = 0;
  int nSrvBudget = kNoServerBudget, nSrvBudgetUsed = 0;
  int nSrvReserveIndep = 0, nSrvPlaybacksIndep = 0, nSrvPlaybacksOther = 0, nSrvPlaybacksForOthers = 0;
  bool bSrvShort = false;  // the independent cues left too few playbacks to the others
  int nFilesOpen = 0, nAudioFilesOpen = 0, nVideosOpen = 0, nImagesOpen = 0, nMidiFilesOpen = 0;
  bool bVideoActive = false, bAudioFileActive = false, bAudioOpenStopped = false, bImageOpenFailed = false;

  tyPreOpenRun()
      : aKeepVideos(grGeneralOptions.nMaxPreOpenVideos),
        aKeepImages(grGeneralOptions.nMaxPreOpenImages),
        aKeepFiles(grGeneralOptions.nMaxPreOpenFiles),
        aKeepMidiFiles(kKeepListExtraSlots - 1),
        aKeepLiveInputs(kKeepListExtraSlots - 1) {}
};

// ---- First, the range of following cues.

bool followsAutomatically(int c, int u, int nToCue) {
  tyCue& rCue = aCue[c];
  if (rCue.nAutoActCueSelType == 1) setCuePtrForAutoStartPrevCueType(c);
  return rCue.nAutoActCuePtr == u && rCue.bCueCurrentlyEnabled && rCue.nActivationMethodReqd == JIX_ACT_AUTO &&
         c > nToCue;
}

void workOutRange(tyPreOpenRun& r) {
  r.nFromCue = r.pFirstCuePtr > 1 ? r.pFirstCuePtr : getFirstCueForOpenNextCues();
  if (grProd.bPreLoadNextManualOnly)
    r.nToCue = r.pLastCuePtrIfGoTo == -2 ? gnCueToGo : r.pLastCuePtrIfGoTo;
  else if (r.pLastCuePtr >= 0)
    r.nToCue = r.pLastCuePtr;
  else if (gbGoToSubRunning && r.pLastCuePtrIfGoTo >= 0)
    r.nToCue = r.pLastCuePtrIfGoTo;
  else
    r.nToCue = gnCueEnd - 1;
  // Cues behind a go-to or call that moved the list do not follow.
  for (int c = r.nFromCue; c <= r.nToCue && c <= gnLastCue; c++) {
    if (aCue[c].bJumpSubRun && aCue[c].nCueState < JIX_CUE_STATE_COMPLETED) {
      r.nToCue = c;
      break;
    }
  }
  if (grProd.bPreLoadNextManualOnly) {
    // The cues that start automatically after one in the range join it,
    // and theirs in turn (the bound is read again at every step).
    for (int u = r.nFromCue; u <= r.nToCue && u <= gnLastCue; u++)
      for (int c = u; c <= gnLastCue; c++)
        if (followsAutomatically(c, u, r.nToCue)) r.nToCue = c;
  }
  resetLinks(r.nFromCue);
}

// ---- Then the keep lists.

// Appends to a list that is not full; when it is full, a linked item whose
// root is listed, or an unlinked item of a forced cue, goes in anyway. The
// result tells the caller when the forced rule ended the sub-cue's scan.
bool keepByTheThreeRules(tyKeepList& rList, int k, bool bForced) {
  if (!rList.full()) {
    rList.append(k);
    return false;
  }
  const int nRoot = aAud[k].nLinkedToAudPtr;
  if (nRoot >= 1) {
    if (rList.holds(nRoot)) rList.appendBeyond(k);
    return false;
  }
  if (!bForced) return false;
  rList.appendBeyond(k);
  return true;
}

int playbacksOf(const tyAud& a) { return a.nFileChannels > 0 ? a.nFileChannels : 2; }

// Whether the server's playbacks leave room to keep the item open. Only an
// open item spends them: one not open holds none, and counted, it would
// push an open item after it over the budget, to be closed here and opened
// again by the opening at every run.
bool withinServerBudget(tyPreOpenRun& r, const tyAud& a, int nNeed) {
  if (!isOpen(a)) return true;
  r.nSrvBudgetUsed += nNeed;
  return r.nSrvBudgetUsed <= r.nSrvBudget;
}

void keepVideoImageItems(tyPreOpenRun& r, int c, const tySub& s, bool bIncluded0, bool bForced, int p,
                         bool& rbCueActive) {
  for (int k = s.nFirstPlayIndex; k > 0; k = aAud[k].nNextPlayIndex) {
    const tyAud& a = aAud[k];
    if (a.nAudState >= JIX_CUE_STATE_COMPLETED) continue;
    if (isActiveState(a.nAudState)) {
      rbCueActive = true;
      if (a.nFileFormat == kFileFormatVideo) r.bVideoActive = true;
    }
    if (!((p == 1 && rbCueActive) || bIncluded0 || bForced)) continue;
    tyKeepList* pList = nullptr;
    if (a.nFileFormat == kFileFormatStillImage && !r.bScreensChanged) pList = &r.aKeepImages;
    if (a.nFileFormat == kFileFormatVideo && !r.bVideoActive) pList = &r.aKeepVideos;
    if (!pList) continue;
    if (!pList->full())
      pList->append(k);
    else if (c == gnCueToGo)
      pList->appendBeyond(k);
  }
}

void keepAudioFileItems(tyPreOpenRun& r, const tySub& s, bool bIncluded0, bool bForced, int p, bool& rbCueActive) {
  for (int k = s.nFirstPlayIndex; k > 0; k = aAud[k].nNextPlayIndex) {
    const tyAud& a = aAud[k];
    // An item whose gapless data changed is to be opened afresh.
    if (a.nAudState > JIX_CUE_STATE_STANDBY || a.bGaplessChanged) continue;
    if (isActiveState(a.nAudState)) rbCueActive = true;
    if (!((p == 1 && rbCueActive) || bIncluded0 || bForced) || !a.bAudTypeF) continue;
    if (!withinServerBudget(r, a, playbacksOf(a) * (a.bContainsLoop ? 2 : 1))) continue;
    if (keepByTheThreeRules(r.aKeepFiles, k, bForced)) return;
  }
}

// Live inputs and MIDI files: the three rules, without the budget.
void keepOtherItems(tyKeepList& rList, const tySub& s, bool bIncluded0, bool bForced, int p, bool& rbCueActive,
                    bool tyAud::*pbTypeFlag) {
  for (int k = s.nFirstPlayIndex; k > 0; k = aAud[k].nNextPlayIndex) {
    const tyAud& a = aAud[k];
    if (a.nAudState >= JIX_CUE_STATE_COMPLETED) continue;
    if (isActiveState(a.nAudState)) rbCueActive = true;
    if (!((p == 1 && rbCueActive) || bIncluded0 || bForced) || !(a.*pbTypeFlag) || !itemCounts(s, k)) continue;
    if (keepByTheThreeRules(rList, k, bForced)) return;
  }
}

bool keepablePlaylistItem(const tyAud& a) {
  return a.nAudState <= JIX_CUE_STATE_STANDBY && !a.bGaplessChanged;
}

void keepPlaylistItem(tyPreOpenRun& r, int k) {
  const tyAud& a = aAud[k];
  if (!withinServerBudget(r, a, playbacksOf(a))) return;
  if (!r.aKeepFiles.full())
    r.aKeepFiles.append(k);
  else if (a.nLinkedToAudPtr >= 1 && r.aKeepFiles.holds(a.nLinkedToAudPtr))
    r.aKeepFiles.appendBeyond(k);
}

// A playlist keeps only its anchor (the item playing, else the current or
// first one) and the item the list plays after it. For a repeating list
// that is its first item once the anchor is its last: the opening opens it
// as the next one, and were it not kept every run would close it and open
// it again while the last item plays.
void keepPlaylistItems(tyPreOpenRun& r, int j, bool bIncluded0, bool bForced, int p, bool& rbCueActive) {
  const tySub& s = aSub[j];
  int nAnchor = -1, nNext = -1;
  bool bNextReached = false;
  for (int k = s.nFirstPlayIndex; k > 0; k = aAud[k].nNextPlayIndex) {
    const tyAud& a = aAud[k];
    if (!keepablePlaylistItem(a)) continue;
    if (isActiveState(a.nAudState)) {
      rbCueActive = true;
      if (nAnchor == -1) nAnchor = k;
    }
    if (!((p == 1 && rbCueActive) || bIncluded0 || bForced)) continue;
    if (nAnchor == -1) nAnchor = s.nCurrPlayIndex >= 0 ? s.nCurrPlayIndex : s.nFirstPlayIndex;
    if (nNext == -1) nNext = nextPlayAudOf(j, nAnchor);
    if (k == nNext) bNextReached = true;
    if (k != nAnchor && k != nNext) continue;
    keepPlaylistItem(r, k);
  }
  // The wrap: the next item lies before the anchor in play order.
  if (nNext > 0 && !bNextReached && nNext != nAnchor && keepablePlaylistItem(aAud[nNext])) keepPlaylistItem(r, nNext);
}

void keepItemsOfCue(tyPreOpenRun& r, int c, int p) {
  const tyCue& rCue = aCue[c];
  const bool bForced = (p == 1 && (grProd.nRunMode == kRunModeNonLinearAll || grProd.nRunMode == kRunModeBothAll) &&
                        rCue.bNonLinearCue) ||
                       c == r.pForceCuePtr;
  const bool bEligible = rCue.bCueCurrentlyEnabled && rCue.nCueState != JIX_CUE_STATE_IGNORED &&
                         (p == 1 ? isActiveState(rCue.nCueState) : !isActiveState(rCue.nCueState));
  if (!bEligible && !bForced) return;
  bool bCueActive = false;  // kept across the cue's sub-cues
  const bool bPass2 = p == 2;
  for (int j = rCue.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    const tySub& s = aSub[j];
    if (s.bSubTypeA) keepVideoImageItems(r, c, s, bPass2, bForced, p, bCueActive);
    else if (s.bSubTypeF) keepAudioFileItems(r, s, bPass2, bForced, p, bCueActive);
    else if (s.bSubTypeI) keepOtherItems(r.aKeepLiveInputs, s, bPass2, bForced, p, bCueActive, &tyAud::bAudTypeI);
    else if (s.bSubTypeM) keepOtherItems(r.aKeepMidiFiles, s, bPass2, bForced, p, bCueActive, &tyAud::bAudTypeM);
    else if (s.bSubTypeP) keepPlaylistItems(r, j, bPass2, bForced, p, bCueActive);
  }
}

void buildKeepLists(tyPreOpenRun& r) {
  r.aPreOpenCounted.assign(gaGaplessSeq.size(), false);
  for (int p = 1; p <= 2; p++)
    for (int c = 1; c <= gnLastCue; c++) {
      CueListLock lock(kLockSiteKeepCue);
      keepItemsOfCue(r, c, p);
    }
  // A sequence with a kept item is not counted against the limits.
  for (const tyKeepList* pList : {&r.aKeepVideos, &r.aKeepImages, &r.aKeepFiles})
    for (int n = 0; n < pList->nCount; n++) {
      const int nSeq = aAud[pList->aSlot[static_cast<size_t>(n)]].nGaplessSeqPtr;
      if (nSeq >= 0 && nSeq < static_cast<int>(r.aPreOpenCounted.size())) r.aPreOpenCounted[static_cast<size_t>(nSeq)] = true;
    }
}

// ---- Then closing what is not wanted.

void closeIdleVideosOfTargets(const tyPreOpenRun& r) {
  for (const tyVidPicTarget& t : grVidPicTarget) {
    const int k = t.nPrimaryAudPtr;
    if (k <= 0 || k > gnLastAud || !checkIfMovie(t.nVideoHandle, k)) continue;
    if (isIdle(aAud[k].nAudState) && !r.aKeepVideos.holds(k)) closeVideo(k);
  }
}

void closeIdleStillImages(const tyPreOpenRun& r) {
  for (int k = 1; k <= gnLastAud; k++) {
    const tyAud& a = aAud[k];
    if (!a.bExists || !a.bAudTypeA || a.nCueIndex < 1 || aCue[a.nCueIndex].bPreOpen) continue;
    // A picture of a sub-cue under way (in the show or the editor's preview)
    // may be what a fade starts from: it stays.
    const tySub& s = aSub[a.nSubIndex];
    if (s.bStartedInEditor || (s.nSubState >= JIX_CUE_STATE_FIRST_ACTIVE && s.nSubState <= JIX_CUE_STATE_LAST_ACTIVE))
      continue;
    if (a.nAudState > 0 && isIdle(a.nAudState) && a.nFileFormat == kFileFormatStillImage &&
        !r.aKeepImages.holds(k))
      closePicture(k);
  }
}

// The list an item of this type may stay open by, and the state tested;
// nullptr for the types closed elsewhere.
const tyKeepList* keepListOf(const tyPreOpenRun& r, const tyAud& a, int& rnState) {
  if (a.bAudTypeF) {
    rnState = aCue[a.nCueIndex].nCueState;
    return &r.aKeepFiles;
  }
  rnState = a.nAudState;
  if (a.bAudTypeI) return &r.aKeepLiveInputs;
  if (a.bAudTypeM) return &r.aKeepMidiFiles;
  if (a.bAudTypeP) return &r.aKeepFiles;
  return nullptr;
}

void closeUnwantedItems(const tyPreOpenRun& r) {
  for (int k = 1; k <= gnLastAud; k++) {
    const tyAud& a = aAud[k];
    if (!a.bExists || a.nCueIndex < 1 || a.nCueIndex > gnLastCue || aCue[a.nCueIndex].bPreOpen) continue;
    int nState = 0;
    const tyKeepList* pList = keepListOf(r, a, nState);
    if (!pList || !isOpen(a) || !isIdle(nState) || pList->holds(k) || k == nEditAudPtr) continue;
    const int nCue = a.nCueIndex;
    closeAud(k, true, false);
    // A closed item that has not ended is no longer ready: it waits to be
    // opened again, and its cue shows so.
    if (aAud[k].nAudState < JIX_CUE_STATE_COUNTDOWN_TO_START) aAud[k].nAudState = JIX_CUE_STATE_NOT_LOADED;
    setCueState(nCue);
  }
}

// ---- Then what plays, is about to start or is open.

bool itemIsBusy(const tyAud& a) {
  if (isActiveState(a.nAudState)) return true;
  const tyCue& rCue = aCue[a.nCueIndex];
  const int64_t qSoon = gqTimeNow.load() + kBusyAhead;
  if (rCue.nCueState == JIX_CUE_STATE_COUNTDOWN_TO_START) return rCue.qTimeToStartCue < qSoon;
  const tySub& s = aSub[a.nSubIndex];
  return s.nSubState == JIX_CUE_STATE_SUB_COUNTDOWN_TO_START && s.qTimeToStartSub < qSoon;
}

void gatherActivity(tyPreOpenRun& r) {
  for (int j = 1; j <= gnLastSub; j++) {
    const tySub& s = aSub[j];
    if (!s.bExists || !s.bSubTypeHasAuds) continue;
    int nCount = 0, nMaxReqd = 0;
    for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) {
      const tyAud& a = aAud[k];
      if (a.nCueIndex < 1 || a.nCueIndex > gnLastCue) continue;
      const bool bIndep = aCue[a.nCueIndex].bPreOpen;
      nCount++;
      if (bIndep) nMaxReqd = std::max(nMaxReqd, a.nPChansReqd);
      if (isOpen(a)) {
        if (a.bAudTypeF) r.nAudioFilesOpen++;
        if (a.bAudTypeF || a.bAudTypeP) (bIndep ? r.nSrvPlaybacksIndep : r.nSrvPlaybacksOther) += a.nPChansAssigned;
        if (a.bAudTypeM && !bIndep) r.nMidiFilesOpen++;
      }
      if (r.bNoActivityChecks || !itemIsBusy(a)) continue;
      if (a.bAudTypeF) r.bAudioFileActive = true;
      if (a.bAudTypeA && a.nFileFormat == kFileFormatVideo) r.bVideoActive = true;
    }
    r.nSrvReserveIndep += (s.bSubTypeP && nCount > 1) ? 2 * nMaxReqd : nMaxReqd;
  }
}

// ---- Then the audio server's playback channels left to other cues.

// A hotkey, external or callable cue that is ready and may be closed to free
// the server's playbacks for the cues played in turn.
bool mayFreePlaybacks(const tyCue& rCue) {
  return firesOutOfSequence(rCue) && rCue.nCueState == JIX_CUE_STATE_READY && (rCue.bSubTypeForP || rCue.bSubTypeI);
}

// The server's playbacks held by the open audio-file and playlist items, split
// between the cues that fire out of sequence and the others; the cues that
// may free theirs are left out when asked.
void countServerPlaybacks(tyPreOpenRun& r, bool bLeaveOutFreeable) {
  r.nSrvPlaybacksIndep = r.nSrvPlaybacksOther = 0;
  for (int k = 1; k <= gnLastAud; k++) {
    const tyAud& a = aAud[k];
    if (!a.bExists || !isOpen(a) || !a.bAudTypeForP || a.nCueIndex < 1 || a.nCueIndex > gnLastCue) continue;
    const tyCue& rCue = aCue[a.nCueIndex];
    if (bLeaveOutFreeable && mayFreePlaybacks(rCue)) continue;
    (firesOutOfSequence(rCue) ? r.nSrvPlaybacksIndep : r.nSrvPlaybacksOther) += a.nPChansAssigned;
  }
}

// The server's playbacks each cue holds through its open audio-file and
// playlist items.
std::vector<int> serverPlaybacksPerCue() {
  std::vector<int> aHeld(static_cast<size_t>(std::max(gnLastCue, 0)) + 1, 0);
  for (int k = 1; k <= gnLastAud; k++) {
    const tyAud& a = aAud[k];
    if (a.bExists && isOpen(a) && a.bAudTypeForP && a.nCueIndex >= 1 && a.nCueIndex <= gnLastCue)
      aHeld[static_cast<size_t>(a.nCueIndex)] += a.nPChansAssigned;
  }
  return aHeld;
}

// When the independent cues leave the others fewer than the minimum, the
// ready ones are closed, except those that still fit beside the minimum, in
// list order: the opening would open exactly these again at once, so closing
// them made the server load their files again at every run, and a key
// pressed in between found its cue closed and started late.
void reserveServerPlaybacks(tyPreOpenRun& r) {
  r.nSrvPlaybacksForOthers = r.nSrvPlaybacks - r.nSrvReserveIndep;
  if (r.nSrvPlaybacksForOthers >= grDriverSettings.nMinPChansNonHK) return;
  r.nSrvPlaybacksForOthers = grDriverSettings.nMinPChansNonHK;
  r.bSrvShort = true;
  countServerPlaybacks(r, true);
  const int nOthers = std::max(r.nSrvPlaybacksOther, r.nSrvPlaybacksForOthers);
  const std::vector<int> aHeld = serverPlaybacksPerCue();
  for (int c = 1; c <= gnLastCue; c++) {
    if (!mayFreePlaybacks(aCue[c])) continue;
    const int nHeld = aHeld[static_cast<size_t>(c)];
    if (nHeld > 0 && r.nSrvPlaybacksIndep + nHeld + nOthers <= r.nSrvPlaybacks)
      r.nSrvPlaybacksIndep += nHeld;
    else
      closeCue(c, true, false);
  }
  countServerPlaybacks(r, false);
}

// ---- Then opening.

// Whether an open item counts against the limits: a gapless sequence counts
// once, and not at all when its items were kept.
bool countsOnce(tyPreOpenRun& r, const tyAud& a) {
  const int nSeq = a.nGaplessSeqPtr;
  if (nSeq < 0 || nSeq >= static_cast<int>(r.aPreOpenCounted.size())) return true;
  if (r.aPreOpenCounted[static_cast<size_t>(nSeq)]) return false;
  r.aPreOpenCounted[static_cast<size_t>(nSeq)] = true;
  return true;
}

void countVideoImage(tyPreOpenRun& r, int k) {
  const tyAud& a = aAud[k];
  if (!countsOnce(r, a) || r.aItemCounted[static_cast<size_t>(k)]) return;
  if (a.nFileFormat == kFileFormatStillImage) r.nImagesOpen++;
  if (a.nFileFormat == kFileFormatVideo) r.nVideosOpen++;
  r.aItemCounted[static_cast<size_t>(k)] = true;
}

struct tyCueOpening {
  int c;
  bool bIndep;
  bool bLinksSet = false, bChanged = false, bCueHasOpen = false, bCueActive = false;
  int nSubOpen = 0;
};

void countOpenItem(tyPreOpenRun& r, tyCueOpening& o, int k) {
  const tyAud& a = aAud[k];
  o.bCueHasOpen = true;
  if (a.nAudState <= JIX_CUE_STATE_READY && !o.bIndep) {
    if (a.bAudTypeF) {
      if (countsOnce(r, a)) r.nFilesOpen++;
    } else if (a.bAudTypeP) {
      r.nFilesOpen++;
      o.nSubOpen++;
    } else if (a.bAudTypeA) {
      countVideoImage(r, k);
      o.nSubOpen++;
    }
  } else if (a.nAudState >= JIX_CUE_STATE_FADING_IN && a.nAudState <= JIX_CUE_STATE_PL_READY) {
    o.nSubOpen++;
  }
}

bool openRuleHolds(const tyPreOpenRun& r, const tyCueOpening& o, const tyAud& a, int p) {
  const int nMaxFiles = grGeneralOptions.nMaxPreOpenFiles;
  const bool bFilesLeft = r.nFilesOpen < nMaxFiles;
  if (a.bAudTypeF && bFilesLeft && r.nAudioFilesOpen <= kMaxAudioFilesWhileBusy) return true;
  if (a.bAudTypeM && r.nMidiFilesOpen <= kMaxMidiFilesOpen) return true;
  if (a.bAudTypeP && bFilesLeft && o.nSubOpen < 2) return true;
  if (a.nFileFormat == kFileFormatVideo && r.nVideosOpen < grGeneralOptions.nMaxPreOpenVideos && o.nSubOpen < 2 &&
      (!r.bVideoActive || p == 2) && !gbBlenderBusy)
    return true;
  if (a.nFileFormat == kFileFormatStillImage && r.nImagesOpen < grGeneralOptions.nMaxPreOpenImages &&
      o.nSubOpen < 2 && !gbBlenderBusy && !r.bImageOpenFailed)
    return true;
  if (o.bIndep && (a.bAudTypeF || a.bAudTypeM)) return true;
  if (o.bIndep && a.bAudTypeAorP && o.nSubOpen < 2) return true;
  if (a.bAudTypeF && o.bCueHasOpen) return true;
  return a.bAudTypeP && o.bCueHasOpen && o.nSubOpen < 2;
}

bool wantsOpening(const tyPreOpenRun& r, const tyCueOpening& o, int k, int p) {
  const tyAud& a = aAud[k];
  const tyCue& rCue = aCue[o.c];
  const bool bCandidate =
      ((o.c >= r.nFromCue && o.c <= r.nToCue) || firesOutOfSequence(rCue)) &&
      (a.nAudState < JIX_CUE_STATE_COMPLETED || o.bIndep || grProd.nRunMode == kRunModeNonLinearAll ||
       (grProd.nRunMode == kRunModeBothAll && rCue.bNonLinearCue));
  if (!bCandidate || !((p == 1 && o.bCueActive) || p == 2)) return false;
  bool bOpen;
  if (a.bAudTypeI)
    bOpen = true;
  else if (a.bAudTypeF && r.nFilesOpen < grGeneralOptions.nMaxPreOpenFiles && !r.bAudioFileActive)
    bOpen = true;
  else
    bOpen = openRuleHolds(r, o, a, p);
  if (!bOpen || rCue.bHotkeyWithVideo) return false;
  if (a.bAudTypeA && a.bGapless && !checkOKToOpenGaplessVideo(k))
    return false;
  if (a.bAudTypeForP && gbUseSMS) {
    // Once the independent cues were found to leave the others too few, the
    // playbacks their closing freed stay with the others: were the closed
    // cues opened again on every free playback, the first ones in the list
    // would take back what the minimum keeps for the cues played in turn.
    const int nOthers = r.bSrvShort ? std::max(r.nSrvPlaybacksOther, r.nSrvPlaybacksForOthers) : r.nSrvPlaybacksOther;
    if (o.bIndep) return r.nSrvPlaybacks >= r.nSrvPlaybacksIndep + nOthers + a.nPChansReqd;
    return r.nSrvPlaybacksForOthers >= r.nSrvPlaybacksOther + a.nPChansReqd;
  }
  return true;
}

void countOpened(tyPreOpenRun& r, tyCueOpening& o, int k) {
  const tyAud& a = aAud[k];
  o.bCueHasOpen = true;
  int& rnServer = o.bIndep ? r.nSrvPlaybacksIndep : r.nSrvPlaybacksOther;
  if (a.bAudTypeF) {
    if (countsOnce(r, a)) {
      r.nFilesOpen++;
      r.nAudioFilesOpen++;
    }
    rnServer += a.nPChansAssigned;
  } else if (a.bAudTypeM) {
    if (!o.bIndep) r.nMidiFilesOpen++;
  } else if (a.bAudTypeP) {
    r.nFilesOpen++;
    o.nSubOpen++;
    rnServer += a.nPChansAssigned;
  } else if (a.bAudTypeA) {
    countVideoImage(r, k);
    o.nSubOpen++;
  }
}

void openItem(tyPreOpenRun& r, tyCueOpening& o, const tySub& s, int k) {
  tyAud& a = aAud[k];
  bool bOk = false;
  if (a.bAudTypeI) {
    openInputChannels(k);
    o.bChanged = true;
    if (isOpen(a)) o.bCueHasOpen = true;
  } else if (!a.sFileName.empty()) {
    if (a.bAudTypeA) {
      bOk = openMediaFile(k, 0, s.nOutputScreen, 0, false, false) != 0 && isOpen(a);
      if (!bOk && a.bVideoOpenFailed) r.bImageOpenFailed = true;
    } else if (a.bAudTypeM) {
      bOk = openMediaFile(k, 0, -1, 0, false, false) != 0 && isOpen(a);
    } else if (!r.bAudioOpenStopped) {
      if (!o.bLinksSet) {
        setLinksForCue(o.c);
        setLinksForAudsWithinSubsForCue(o.c);
        buildAudSetArray();
        o.bLinksSet = true;
      }
      // A shortage of the audio server's playbacks is not reported here.
      bOk = openMediaFile(k, 0, -1, 0, true, false) != 0 && isOpen(a);
    }
    o.bChanged = true;
    if (bOk) countOpened(r, o, k);
    else if (a.bNoPChans) r.bAudioOpenStopped = true;
  }
  if (aCue[o.c].bNonLinearCue) resetRelatedCueActivationMethodReqd(o.c);
}

int firstItemToOpen(const tySub& s) {
  if (s.bSubTypeAorP && s.nCurrPlayIndex > 0) return s.nCurrPlayIndex;
  return s.nFirstPlayIndex;
}

// The items of one sub-cue, from its current item on in play order (a
// repeating list wraps once, so that its first item opens after the last).
// The wrapped walk ends where the walk began: an item looked at twice would
// count twice against the limits.
void openItemsOfSub(tyPreOpenRun& r, tyCueOpening& o, int j, int p) {
  tySub& s = aSub[j];
  o.nSubOpen = 0;
  int nWraps = 1;
  const int nStart = firstItemToOpen(s);
  for (int k = nStart; k > 0 && !(nWraps == 2 && k == nStart);) {
    tyAud& a = aAud[k];
    if (a.nAudState >= JIX_CUE_STATE_FADING_IN && a.nAudState < JIX_CUE_STATE_FADING_OUT) o.bCueActive = true;
    // A control send's file kept for a change back is played by no message.
    const bool bPlays = itemCounts(s, k);
    if (bPlays && isOpen(a))
      countOpenItem(r, o, k);
    else if (bPlays && a.nFileState == 0 && wantsOpening(r, o, k, p))
      openItem(r, o, s, k);
    if (!gbEditorIsActiveWindow.load()) {
      s.bOpenedInEditor = false;
      aCue[o.c].bOpenedInEditor = false;
    }
    k = a.nNextPlayIndex;
    if (k <= 0 && s.bSubTypeAorP && s.bVideoRepeat && nWraps == 1) {
      k = s.nFirstPlayIndex;
      nWraps = 2;
    }
  }
  if (s.bSubTypeAorP) {
    if (o.bCueHasOpen && s.bSubTypeP) r.nFilesOpen++;
    if (s.nSubState < JIX_CUE_STATE_FADING_IN) {
      s.bStopOrFadeRequested = s.bPLFadeInReqd = s.bHibernateAfterFade = false;
      if (s.sPlayOrder.empty()) generatePlayOrder(j, true);
      setPLFades(j);
      calcPLTotalTime(j);
      o.bChanged = true;
      s.fPLCurrBVLevel = s.fPLMastBVLevel;
      s.fPLCurrPan = s.fPLPan;
    }
  }
  s.bSubBusy = false;
}

void openItemsOfCue(tyPreOpenRun& r, int c, int p) {
  const tyCue& rCue = aCue[c];
  if (!rCue.bCueCurrentlyEnabled || rCue.nCueState == JIX_CUE_STATE_IGNORED) return;
  if (p == 1 ? !isActiveState(rCue.nCueState) : rCue.nCueState > JIX_CUE_STATE_FADING_OUT) return;
  tyCueOpening o{c, rCue.bPreOpen};
  for (int j = rCue.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
    if (aSub[j].bSubTypeHasAuds) openItemsOfSub(r, o, j, p);
  if (p == 2 && o.bCueHasOpen && gbUseSMS) setSyncPChanListForCue(c);
  if (o.bChanged) loadGridRow(c);
}

void finish(const tyPreOpenRun& r) {
  CueListLock lock(kLockSiteEnd);
  const int nGoing = gnGoingToNonLinearCue;
  if ((nGoing > 0 && grProd.nRunMode == kRunModeNonLinearDemand) ||
      (grProd.nRunMode == kRunModeBothDemand && nGoing > 0 && nGoing <= gnLastCue && aCue[nGoing].bNonLinearCue))
    loadDependentCues(nGoing);
  if (!gbInSetCueToGo && r.bCallSetCueToGo) setCueToGo(1, -1);
  setLinksForAudsWhereRequested();
  resetSubStatesForSFRsIfReqd();
  resetHotkeyToggleStatesIfReqd();
  gbInOpenNextCues = false;
}

}  // namespace

int getFirstCueForOpenNextCues() { return 1; }

int openNextCues(int pFirstCuePtr, int pLastCuePtr, int pLastCuePtrIfGoTo, int bNoActivityChecks,
                 int bCallSetCueToGo, int pForceCuePtr, int bScreensChanged) {
  if (gbInOpenNextCues || gbDevChgsRequired) return 0;
  // Opening media (a slow disk, a network share) holds the cue list long.
  const LongLockHold longHold;
  tyPreOpenRun r;
  r.pFirstCuePtr = pFirstCuePtr;
  r.pLastCuePtr = pLastCuePtr;
  r.pLastCuePtrIfGoTo = pLastCuePtrIfGoTo;
  r.pForceCuePtr = pForceCuePtr;
  r.bNoActivityChecks = bNoActivityChecks != 0;
  r.bCallSetCueToGo = bCallSetCueToGo != 0;
  r.bScreensChanged = bScreensChanged != 0;
  r.aItemCounted.assign(static_cast<size_t>(std::max(gnLastAud, 0)) + 1, false);
  gbInOpenNextCues = true;
  {
    CueListLock lock(kLockSiteEntry);
    if (gbCheckAudsToBeReopened) checkAudsToBeReopenedInMain(1, -1);
    setMMediaGaplessSeqPtr();
    if (gbUseSMS) {
      r.nSrvPlaybacks = getSMSPlaybackCount();
      r.nSrvBudget = r.nSrvPlaybacks < 12 ? r.nSrvPlaybacks : r.nSrvPlaybacks - 2;
    }
    workOutRange(r);
  }
  buildKeepLists(r);
  {
    CueListLock lock(kLockSiteClosing);
    closeIdleVideosOfTargets(r);
    if (r.bScreensChanged) closeIdleStillImages(r);
    closeUnwantedItems(r);
    gatherActivity(r);
    if (gbUseSMS) reserveServerPlaybacks(r);
    r.nFilesOpen = r.nImagesOpen = 0;
    r.nVideosOpen = 0;
    for (int t = 2; t <= 9 && t < static_cast<int>(grVidPicTarget.size()); t++)
      if (grVidPicTarget[static_cast<size_t>(t)].nPrimaryAudPtr > 0) r.nVideosOpen++;
  }
  for (int p = 1; p <= 2; p++)
    for (int c = 1; c <= gnLastCue; c++) {
      CueListLock lock(kLockSiteOpenCue);
      openItemsOfCue(r, c, p);
    }
  finish(r);
  return 0;
}

void reopenCuesAfterDevChange() {
  gnCallOpenNextCues = 1;
  gbCallPopulateGrid = true;
  gbCallLoadDispPanels = true;
}
