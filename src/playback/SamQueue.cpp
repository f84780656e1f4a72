// The main-thread request queue: adding with the merge rules, growth, the
// callback inbox and emptying.
#include "playback/sam.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "editor/EditorShared.h"
#include "mainwin/RequestWord.h"
#include "model/CueCommon.h"
#include "playback/RunState.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "platform/sys/Sys.h"
#include "startup/Globals.h"

namespace {
constexpr int kSamInitialSlots = 101;
constexpr int kSamGrowBy = 10;
}  // namespace

std::vector<tySamRequest> gaSamRequest(kSamInitialSlots);
int gnSamMaxIndex = kSamInitialSlots - 1;
int gnSamWritePtr = 0;
int gnSamReadPtr = 0;
std::atomic<int> gnSamPendingCount{0};
std::atomic<int>& gnSamPending = gnSamPendingCount;
int gnSamRunningSlot = -1;
int gnSamFirstDeferred = -1;

std::atomic<bool> gbReactivateEditor{false};
std::atomic<bool> gbSamStoppingEverything{false};
std::atomic<bool>& gbInStopAllChain = gbSamStoppingEverything;
std::atomic<bool> gbSamProcessing{false};
std::atomic<bool> gbCtrlWaitingForSam{false};
int gnPositioningMidi = 0;

namespace {

// A request left by a library thread that found the cue-list mutex busy. It
// keeps the time and stop-everything mark of its arrival.
struct tySamInboxEntry {
  tySamRequest rRequest;
  bool bMoveNotBefore = true;
  bool bExactMatch = false;
};
// The inbox has its own leaf lock: nothing else is locked while it is held.
std::mutex gmSamInbox;
std::vector<tySamInboxEntry> gaSamInbox;
std::atomic<int> gnSamInboxCount{0};

bool slotIsFree(const tySamRequest& r) { return r.nRequest == 0 || r.bDone; }
bool slotIsPending(const tySamRequest& r) { return r.nRequest != 0 && !r.bDone; }

bool requestMatches(const tySamRequest& rPending, const tySamRequest& rNew, bool bExactMatch) {
  if (rPending.nRequest != rNew.nRequest) return false;
  if (rNew.nRequest >= 3000) {
    if (rPending.nParam1 != rNew.nParam1 || rPending.nParam3 != rNew.nParam3) return false;
  } else if (rNew.nRequest > 1000) {
    if (rPending.nParam1 != rNew.nParam1) return false;
  }
  if (bExactMatch) {
    return rPending.fParam2 == rNew.fParam2 && rPending.nParam3 == rNew.nParam3 &&
           rPending.sParam4 == rNew.sParam4 && rPending.nParam5 == rNew.nParam5 &&
           rPending.qParam6 == rNew.qParam6;
  }
  return true;
}

void mergeInto(tySamRequest& rPending, const tySamRequest& rNew, bool bMoveNotBefore) {
  // Only ever postponed: repeats must not bring a delayed request forward.
  if (bMoveNotBefore && rNew.qNotBefore > rPending.qNotBefore) rPending.qNotBefore = rNew.qNotBefore;
  if (rNew.nRequest >= 2000 && rNew.nRequest < 3000) {
    rPending.fParam2 = rNew.fParam2;
    rPending.nParam3 = rNew.nParam3;
    rPending.sParam4 = rNew.sParam4;
    rPending.nParam5 = rNew.nParam5;
    rPending.qParam6 = rNew.qParam6;
  } else if (rNew.nRequest >= 3000) {
    rPending.fParam2 = rNew.fParam2;
    rPending.sParam4 = rNew.sParam4;
    rPending.nParam5 = rNew.nParam5;
    rPending.qParam6 = rNew.qParam6;
  }
  // A cue's screen refresh that also names it on Standby Go keeps doing so
  // when a plain refresh of that cue was pending: the standby button would
  // otherwise never name the cue standing by.
  if (rNew.nRequest == JIX_SAM_UPDATE_SCREEN_FOR_CUE && rNew.nParam3 != 0) rPending.nParam3 = rNew.nParam3;
  // A lighting stop names the last start whose fades it ends: asked again
  // after the sub-cue started anew, it ends that start's fades too.
  if (rNew.nRequest == JIX_SAM_STOP_DMX_FADES_FOR_SUB) rPending.nParam3 = std::max(rPending.nParam3, rNew.nParam3);
  // Showing a screen's picture asked again names the item started since:
  // showing it hides the screen's other pictures, so the latest item is the
  // one to show, as if both requests had run in turn.
  if (rNew.nRequest == JIX_SAM_MAKE_VID_PIC_VISIBLE) {
    rPending.nParam3 = rNew.nParam3;
    rPending.nParam5 = rNew.nParam5;
  }
  // A screen's window shown then hidden (or the reverse) ends as last asked.
  if (rNew.nRequest == JIX_SAM_SET_VID_PIC_WINDOW_VISIBLE) rPending.nParam3 = rNew.nParam3;
  // A sub-cue's stop asked for as part of a completion, merged with a plain
  // stop of it still pending, still completes it (and a stop that checks
  // the cue's end still checks it): the mark alone would otherwise be lost,
  // and a video or MIDI follower stand by again.
  if (rNew.nRequest == JIX_SAM_STOP_SUB) rPending.nParam3 = std::max(rPending.nParam3, rNew.nParam3);
  // The editor's current row asked again names the item started since: the
  // latest one is the one to highlight, wherever its row is by then.
  if (rNew.nRequest == JIX_SAM_SET_CURR_PL_ROW || rNew.nRequest == JIX_SAM_SET_CURR_QA_ITEM)
    rPending.nParam3 = rNew.nParam3;
}

// Where the pending request of each merge key is, so that adding a request
// does not search the whole ring: for every request but the remote app's
// (which may also merge on all its values) at most one is pending per key,
// but for a command to a cue kept apart from its repeat by another command to
// that cue; the index then names the latest.
// An entry can go stale (its slot done, or moved by a growth in the middle);
// it is checked before use, and a stale one is mended by a search.
struct tyMergeKey {
  int nRequest, nParam1, nParam3;
  bool operator==(const tyMergeKey& o) const {
    return nRequest == o.nRequest && nParam1 == o.nParam1 && nParam3 == o.nParam3;
  }
};
struct tyMergeKeyHash {
  size_t operator()(const tyMergeKey& k) const {
    return (static_cast<size_t>(static_cast<uint32_t>(k.nRequest)) * 0x9E3779B97F4A7C15ULL) ^
           (static_cast<size_t>(static_cast<uint32_t>(k.nParam1)) << 20) ^ static_cast<uint32_t>(k.nParam3);
  }
};
std::unordered_map<tyMergeKey, int, tyMergeKeyHash> gMergeIndex;

// An outside control's command is carried out each time it comes, never
// merged into one still waiting: a play command of MIDI or DMX input names
// its cue in its text (two cue channels of one DMX frame are two cues), two
// moves of the cue to go ("go to next" twice) are two steps, and two
// pause/resume toggles (of a cue or of everything) leave it as it was. So do
// two presses of a toggle hotkey, and each press and release of a note
// hotkey keeps its place (press, release, press ends with the note playing).
bool mergesWithPending(int nRequest) {
  return nRequest != JIX_SAM_PLAY_MIDI_CUE && nRequest != JIX_SAM_GOTO_SPECIAL &&
         nRequest != JIX_SAM_PAUSE_RESUME_CUE && nRequest != JIX_SAM_PAUSE_RESUME_ALL &&
         nRequest != JIX_SAM_HOTKEY && nRequest != JIX_SAM_WMN_KEY_RELEASE;
}

tyMergeKey mergeKey(const tySamRequest& r) {
  if (r.nRequest >= 3000) return {r.nRequest, r.nParam1, r.nParam3};
  if (r.nRequest > 1000) return {r.nRequest, r.nParam1, 0};
  return {r.nRequest, 0, 0};
}

// The first pending slot that rNew merges into, -1 none.
int searchPendingMatch(const tySamRequest& rNew, bool bExactMatch) {
  for (int i = 0; i <= gnSamMaxIndex; i++)
    if (slotIsPending(gaSamRequest[i]) && requestMatches(gaSamRequest[i], rNew, bExactMatch)) return i;
  return -1;
}

int findPendingMatch(const tySamRequest& rNew, bool bExactMatch) {
  if (rNew.nRequest == JIX_SAM_RAI_REQUEST) return searchPendingMatch(rNew, bExactMatch);
  const auto it = gMergeIndex.find(mergeKey(rNew));
  if (it == gMergeIndex.end()) return -1;
  const int i = it->second;
  if (i >= 0 && i <= gnSamMaxIndex && slotIsPending(gaSamRequest[i]) && requestMatches(gaSamRequest[i], rNew, false))
    return i;
  const int nFound = searchPendingMatch(rNew, false);
  if (nFound < 0) gMergeIndex.erase(it);
  else it->second = nFound;
  return nFound;
}

// Keys of requests done long ago stay in the index until asked for again;
// once it holds many more keys than the ring has slots it is made afresh
// from the pending requests, so that it never grows with the length of a
// show.
void pruneMergeIndex() {
  if (gMergeIndex.size() <= 2 * static_cast<size_t>(gnSamMaxIndex + 1) + 64) return;
  gMergeIndex.clear();
  for (int i = 0; i <= gnSamMaxIndex; i++) {
    const tySamRequest& r = gaSamRequest[i];
    if (slotIsPending(r) && r.nRequest != JIX_SAM_RAI_REQUEST && mergesWithPending(r.nRequest))
      gMergeIndex.emplace(mergeKey(r), i);
  }
}

void recountPending() {
  int n = 0;
  for (int i = 0; i <= gnSamMaxIndex; i++)
    if (slotIsPending(gaSamRequest[i])) n++;
  gnSamPendingCount = n;
}

// Moves gnSamWritePtr to the next free slot after the one just written. When
// a whole circuit finds none, ten new slots open right after the slot just
// written: at the end of the array while the requests have not wrapped round,
// else in the middle, so that the sweep still meets the requests in the
// order they came.
void advanceWritePtr() {
  const int nStart = gnSamWritePtr;
  int n = nStart;
  // A ring whose every slot is pending has none to find.
  const int nSteps = gnSamPendingCount > gnSamMaxIndex ? 0 : gnSamMaxIndex + 1;
  for (int nStep = 0; nStep < nSteps; nStep++) {
    n = (n >= gnSamMaxIndex) ? 0 : n + 1;
    if (slotIsFree(gaSamRequest[n])) {
      gnSamWritePtr = n;
      return;
    }
  }
  gaSamRequest.insert(gaSamRequest.begin() + nStart + 1, kSamGrowBy, tySamRequest{});
  gnSamMaxIndex += kSamGrowBy;
  for (int* pIndex : {&gnSamReadPtr, &gnSamRunningSlot, &gnSamFirstDeferred})
    if (*pIndex > nStart) *pIndex += kSamGrowBy;
  gnSamWritePtr = nStart + 1;
}

// The commands that start, stop or pause one cue (its index the first
// parameter): what is heard follows the order they ran in.
bool isCueCommand(int nRequest) {
  return nRequest == JIX_SAM_GO_REMOTE || nRequest == JIX_SAM_GO_WITH_EXPECTED_CUE || nRequest == JIX_SAM_PLAY_CUE ||
         nRequest == JIX_SAM_STOP_CUE || nRequest == JIX_SAM_PAUSE_RESUME_CUE;
}

// A slot's place in the sweep's order, 0 for the slot the next pass reads first.
int sweepOrder(int nSlot) {
  const int nSlots = gnSamMaxIndex + 1;
  return ((nSlot - gnSamReadPtr) % nSlots + nSlots) % nSlots;
}

// Whether another command to rNew's cue waits behind pending slot nMatch: a
// merge into nMatch would run rNew before it (a stop, Go, stop while the main
// thread is busy would end with the cue playing).
bool laterCommandToTheCueWaits(int nMatch, const tySamRequest& rNew) {
  if (!isCueCommand(rNew.nRequest)) return false;
  const int nAfter = sweepOrder(nMatch);
  for (int i = 0; i <= gnSamMaxIndex; i++) {
    const tySamRequest& r = gaSamRequest[i];
    if (i != nMatch && slotIsPending(r) && isCueCommand(r.nRequest) && r.nParam1 == rNew.nParam1 &&
        sweepOrder(i) > nAfter)
      return true;
  }
  return false;
}

// Adds a request: merged into a pending match, else written to the next
// slot and the main loop woken; the caller holds the cue-list mutex.
int addLocked(const tySamRequest& rNew, bool bMoveNotBefore, bool bExactMatch) {
  if (gbEditorOpen && editorIsActiveWindow() && rNew.nRequest != JIX_SAM_SET_EDIT_WINDOW_ACTIVE &&
      rNew.nRequest != JIX_SAM_CLOSE_EDITOR)
    gbReactivateEditor = true;

  if (gnSamPendingCount > 0 && mergesWithPending(rNew.nRequest)) {
    const int i = findPendingMatch(rNew, bExactMatch);
    if (i >= 0 && !laterCommandToTheCueWaits(i, rNew)) {
      mergeInto(gaSamRequest[i], rNew, bMoveNotBefore);
      return 0;
    }
  }

  tySamRequest& r = gaSamRequest[gnSamWritePtr];
  const bool bWasPending = slotIsPending(r);
  r = tySamRequest{};
  r.nRequest = rNew.nRequest;
  r.bDone = false;
  r.qNotBefore = rNew.qNotBefore;
  r.qTimeRequested = rNew.qTimeRequested;
  r.bStoppingEverything = rNew.bStoppingEverything;
  // Codes up to 1000 carry no parameters.
  if (rNew.nRequest > 1000) {
    r.nParam1 = rNew.nParam1;
    r.fParam2 = rNew.fParam2;
    r.nParam3 = rNew.nParam3;
    r.sParam4 = rNew.sParam4;
    r.nParam5 = rNew.nParam5;
    r.qParam6 = rNew.qParam6;
  }
  r.nCuePtr = rNew.nCuePtr;
  if (rNew.nCuePtr > 0 && rNew.nCuePtr <= gnLastCue) {
    aCue[rNew.nCuePtr].qSamHoldTime = rNew.qTimeRequested;
    noteCueRecordsChanged();
  }
  if (r.nRequest != JIX_SAM_RAI_REQUEST && mergesWithPending(r.nRequest)) gMergeIndex[mergeKey(r)] = gnSamWritePtr;
  pruneMergeIndex();

  if (!bWasPending) gnSamPendingCount++;
  advanceWritePtr();
  // What the network and serial inputs ask for is an operator's command (a
  // Go, a stop): served as soon as the cue list is free for it, not at the
  // end of the main loop's beat.
  if (gnThreadNo == JIX_THREAD_NETWORK || gnThreadNo == JIX_THREAD_RS232_RECEIVE)
    wakeMainLoopAsCueListGoes();
  else
    wakeMainLoop();
  return 1;
}

bool isLibraryThread() { return ensureThreadNo() > JIX_THREAD_LAST; }

constexpr int kLockSiteNextDue = 45;

}  // namespace

bool samInboxWaits() { return gnSamInboxCount.load() > 0; }

int64_t samNextDueAt(int64_t qNow) {
  if (gnSamPendingCount == 0 && !samInboxWaits()) return INT64_MAX;
  CueListTryLock lock(kLockSiteNextDue);
  // A queue that another thread holds may be getting a request that is due.
  if (!lock.owns() || samInboxWaits()) return qNow;
  int64_t q = INT64_MAX;
  for (int i = 0; i <= gnSamMaxIndex; i++) {
    const tySamRequest& r = gaSamRequest[i];
    if (!slotIsPending(r)) continue;
    // As samProcess judges it: due unless its not-before time is ahead.
    if (r.qNotBefore == 0 || r.qNotBefore <= qNow) return qNow;
    q = std::min(q, r.qNotBefore);
  }
  return q;
}

void samMoveInboxRequests() {
  if (gnSamInboxCount.load() == 0) return;
  std::vector<tySamInboxEntry> aTaken;
  {
    std::lock_guard<std::mutex> lock(gmSamInbox);
    aTaken.swap(gaSamInbox);
    gnSamInboxCount = 0;
  }
  for (const tySamInboxEntry& e : aTaken) addLocked(e.rRequest, e.bMoveNotBefore, e.bExactMatch);
}

int samAddRequest(const std::string& sCallerLabel, int nRequest, int nParam1, float fParam2, int nParam3,
                  const std::string& sParam4, int64_t qNotBefore, int nParam5, int nCuePtr, bool bMoveNotBefore,
                  bool bExactMatch, int64_t qParam6) {
  (void)sCallerLabel;
  tySamRequest rNew;
  rNew.nRequest = nRequest;
  rNew.qNotBefore = qNotBefore;
  rNew.nParam1 = nParam1;
  rNew.fParam2 = fParam2;
  rNew.nParam3 = nParam3;
  rNew.sParam4 = sParam4;
  rNew.nParam5 = nParam5;
  rNew.qParam6 = qParam6;
  rNew.nCuePtr = nCuePtr;
  rNew.qTimeRequested = sysMilliseconds();
  rNew.bStoppingEverything = gbStoppingEverything || gbSamStoppingEverything;

  if (isLibraryThread() && !cueListLockedByMe()) {
    // A library thread must never wait for the cue list: its callback would
    // hold up the audio or video engine.
    CueListTryLock lock(42);
    if (!lock.owns()) {
      {
        std::lock_guard<std::mutex> inbox(gmSamInbox);
        gaSamInbox.push_back({rNew, bMoveNotBefore, bExactMatch});
        gnSamInboxCount = static_cast<int>(gaSamInbox.size());
      }
      // The control pass moves it into the queue.
      wakeControlPass();
      return 1;
    }
    samMoveInboxRequests();
    return addLocked(rNew, bMoveNotBefore, bExactMatch);
  }
  CueListLock lock(42);
  // Requests that arrived earlier through the inbox go first.
  samMoveInboxRequests();
  return addLocked(rNew, bMoveNotBefore, bExactMatch);
}

void samInit() {
  gnCallOpenNextCues = 0;
  gbCallPopulateGrid = false;
  gbCallLoadDispPanels = false;
  gbCallSetGoButton = false;
  gbCallSetNavigateButtons = false;
  gbCallRefreshDispPanel = false;
  gbCallRefreshDispPanels = false;
  if (gbClosingDown) {
    // The worker threads have stopped: nothing else touches the queue.
    gnSamWritePtr = gnSamReadPtr = gnSamPendingCount = 0;
    for (tySamRequest& r : gaSamRequest) {
      r.nRequest = 0;
      r.bDone = true;
    }
    std::lock_guard<std::mutex> inbox(gmSamInbox);
    gaSamInbox.clear();
    gnSamInboxCount = 0;
    return;
  }
  CueListLock lock(41);
  if (gnSamMaxIndex == 0) gnSamMaxIndex = static_cast<int>(gaSamRequest.size()) - 1;
  {
    // Requests still in the inbox were queued before the clearing too.
    std::lock_guard<std::mutex> inbox(gmSamInbox);
    std::erase_if(gaSamInbox, [](const tySamInboxEntry& e) { return e.rRequest.nRequest != JIX_SAM_RAI_REQUEST; });
    gnSamInboxCount = static_cast<int>(gaSamInbox.size());
  }
  int nKept = 0;
  int nOldest = -1;
  for (int i = 0; i <= gnSamMaxIndex; i++) {
    tySamRequest& r = gaSamRequest[i];
    if (r.nRequest == JIX_SAM_RAI_REQUEST && !r.bDone) {
      nKept++;
      if (nOldest < 0 || r.qTimeRequested < gaSamRequest[nOldest].qTimeRequested) nOldest = i;
      continue;
    }
    r.nRequest = 0;
    r.bDone = true;
  }
  if (nKept > 0) {
    gnSamPendingCount = nKept;
    gnSamReadPtr = nOldest;
  } else {
    gnSamReadPtr = gnSamWritePtr = gnSamPendingCount = 0;
  }
}

void samCancelRequest(int nRequest, int nParam1) {
  const auto named = [nRequest, nParam1](const tySamRequest& r) {
    return r.nRequest == nRequest && (nParam1 == 0 || r.nParam1 == nParam1);
  };
  {
    // A callback's request still waiting in the inbox is queued as well: it
    // must not reach the ring and run after its withdrawal.
    std::lock_guard<std::mutex> inbox(gmSamInbox);
    std::erase_if(gaSamInbox, [&named](const tySamInboxEntry& e) { return named(e.rRequest); });
    gnSamInboxCount = static_cast<int>(gaSamInbox.size());
  }
  for (int i = 0; i <= gnSamMaxIndex; i++) {
    tySamRequest& r = gaSamRequest[i];
    if (slotIsPending(r) && named(r)) r.bDone = true;
  }
  recountPending();
}

bool samRequestWaits(int nRequest, int nParam1) {
  const auto named = [nRequest, nParam1](const tySamRequest& r) {
    return r.nRequest == nRequest && r.nParam1 == nParam1;
  };
  {
    std::lock_guard<std::mutex> inbox(gmSamInbox);
    if (std::any_of(gaSamInbox.begin(), gaSamInbox.end(), [&named](const tySamInboxEntry& e) { return named(e.rRequest); }))
      return true;
  }
  for (int i = 0; i <= gnSamMaxIndex; i++)
    if (slotIsPending(gaSamRequest[i]) && named(gaSamRequest[i])) return true;
  return false;
}

std::vector<tySamRequest> samPendingRequests() {
  CueListLock lock(44);
  samMoveInboxRequests();
  std::vector<tySamRequest> a;
  const int nSlots = gnSamMaxIndex + 1;
  for (int k = 0; k < nSlots; k++) {
    const tySamRequest& r = gaSamRequest[(gnSamReadPtr + k) % nSlots];
    if (slotIsPending(r)) a.push_back(r);
  }
  return a;
}
