// Loops of audio-file items: the loop sync procedures, the cross-fade a level
// change leaves half done, the loop release and the removal of loop and end
// syncs.
#include "audio/AtomicFlag.h"
#include "audio/AudLoops.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "audio/AudLevels.h"
#include "audio/AudPlay.h"
#include "audio/DeviceState.h"
#include "audio/VUDisplay.h"
#include "common/ErrorRecord.h"
#include "common/Labels.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/sys/Sys.h"
#include "playback/SamQueue.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Tracing.h"

namespace {

constexpr int kLockSiteLoopEnd = 801;
constexpr int kLockSiteXFade = 802;
constexpr int kLockSiteXFadeTime = 803;
constexpr int kLockSiteLoopPoints = 804;
constexpr int kStopSlidesCaller = 240001;
constexpr float kSlideToStop = -2.0f;  // a volume slide to below 0 stops the channel at its end
// The longest a cross-fade procedure waits for the cue list: well inside the
// engine's render-ahead, so that a busy lock is never heard.
constexpr auto kLockTryTime = std::chrono::microseconds(2000);
constexpr auto kLockTryPause = std::chrono::microseconds(100);
// What a record's pending timecode move follows (bPendingMTC): a jump back
// to the loop start, or the loop end of a cross-fade.
constexpr int kMTCAfterJump = 1;
constexpr int kMTCAfterCrossFade = 2;

// Guards the loop sync records and the swap of an item's main and alternate
// channels. A leaf: nothing is locked and no library call is made while held.
std::mutex gmLoopSyncInfo;
// Raised whenever work is left pending in a record; the appliers look only then.
std::atomic<int> gnLoopPendingRecords{0};
std::atomic<int> gnLoopSyncGeneration{0};
// The device-order switches of the two cross-fade procedures.
std::atomic<bool> gbXFadeDevsDown{false};
std::atomic<bool> gbLoopEndDevsDown{false};

int recordOf(void* pUser) { return static_cast<int>(reinterpret_cast<intptr_t>(pUser)); }
bool validRecord(int r) { return r >= 1 && r < gaLoopSyncInfo.size(); }

bool isLooping(int nState) { return nState >= JIX_CUE_STATE_FADING_IN && nState <= JIX_CUE_STATE_FADING_OUT; }

// Item fields that the library's threads write without the cue list.
void storeFlag(bool& b, bool v) { std::atomic_ref<bool>(b).store(v, std::memory_order_release); }
float loadLevel(const float& f) { return std::atomic_ref<float>(const_cast<float&>(f)).load(std::memory_order_relaxed); }
void storeLevel(float& f, float v) { std::atomic_ref<float>(f).store(v, std::memory_order_relaxed); }

DWORD chan(int h) { return static_cast<DWORD>(h); }

// The item and the items linked to it, in index order. Walked through the
// item records, not the link-set table: the main thread may be rebuilding
// the table while the audio library calls a loop procedure.
template <class F>
void forEachInSet(int p, F fn) {
  fn(p);
  const tyAud& rMaster = aAud[p];
  if (rMaster.nLinkedAudCount <= 0 || rMaster.nFirstLinkedAudPtr <= 0) return;
  for (int j = rMaster.nFirstLinkedAudPtr; j <= gnLastAud; j++)
    if (aAud[j].bExists && aAud[j].nLinkedToAudPtr == p) fn(j);
}

bool validDevs(int nFirst, int nLast) { return nFirst >= 0 && nLast < JIX_MAX_DEV_PER_AUD; }

// Whether the item has the second channels a loop cross-fade needs. A file
// linked to a looping master without a cross-fade of its own has none: it
// plays on through the cross-fade and is put back in step at the loop end.
bool hasCrossFadeChannels(const tyAud& a) {
  return validDevs(a.nFirstDev, a.nLastDev) && a.nAltChannel[a.nFirstDev] != 0;
}

// The devices from first to last, or last to first when bDown.
template <class F>
void forEachDev(int nFirst, int nLast, bool bDown, F fn) {
  if (!validDevs(nFirst, nLast)) return;
  if (bDown)
    for (int d = nLast; d >= nFirst; d--) fn(d);
  else
    for (int d = nFirst; d <= nLast; d++) fn(d);
}

// A procedure's device order for this call; the next call takes the other.
bool takeOrder(std::atomic<bool>& bSwitch) {
  const bool bDown = bSwitch.load();
  bSwitch.store(!bDown);
  return bDown;
}

// The channels of one item of a loop as they sound now: with loop-end wraps
// still pending, main and alternate are the other way round from the item
// record.
struct tyItemRoles {
  int p = -1;
  int nFirstDev = -1, nLastDev = -2;
  std::array<int, JIX_MAX_DEV_PER_AUD> nMain{}, nAlt{};
  int nSource = 0, nAltSource = 0;
  bool bSplit = false;
  bool bCrossFades = false;  // has the second channels (hasCrossFadeChannels)
  int64_t qLoopStartBytes = 0;
};
struct tyLoopView {
  tyLoopSyncInfo rec;
  std::vector<tyItemRoles> items;  // items[0] is the item whose loop it is
};

tyItemRoles rolesOf(const tyAud& a, int m, bool bSwap) {
  tyItemRoles v;
  v.p = m;
  v.nFirstDev = a.nFirstDev;
  v.nLastDev = a.nLastDev;
  v.bSplit = a.bSplitStreams;
  v.qLoopStartBytes = a.qLoopStartBytes;
  v.bCrossFades = hasCrossFadeChannels(a);
  bSwap = bSwap && v.bCrossFades;  // channels that never swap
  forEachDev(a.nFirstDev, a.nLastDev, false, [&](int d) {
    const bool bSwapped = bSwap && a.nChannel[d] != 0;
    v.nMain[d] = bSwapped ? a.nAltChannel[d] : a.nChannel[d];
    v.nAlt[d] = bSwapped ? a.nChannel[d] : a.nAltChannel[d];
  });
  v.nSource = bSwap ? a.nAltSourceChannel : a.nSourceChannel;
  v.nAltSource = bSwap ? a.nSourceChannel : a.nAltSourceChannel;
  return v;
}

// The record and the channels of its items, read together. A record not in
// use (or of no item) comes back with bInUse 0.
tyLoopView takeView(int r) {
  tyLoopView v;
  std::lock_guard lk(gmLoopSyncInfo);
  v.rec = gaLoopSyncInfo[r];
  if (!v.rec.bInUse || !validAud(v.rec.nAudPtr)) {
    v.rec.bInUse = 0;
    return v;
  }
  const bool bSwap = (v.rec.nPendingWraps & 1) != 0;
  forEachInSet(v.rec.nAudPtr, [&](int m) { v.items.push_back(rolesOf(aAud[m], m, bSwap)); });
  return v;
}

// Writes back what a procedure keeps in its record, unless the record was
// freed or filled anew meanwhile. The channel fields change only under the
// cue list (bLocked).
void writeBack(int r, const tyLoopSyncInfo& c, bool bLocked) {
  std::lock_guard lk(gmLoopSyncInfo);
  tyLoopSyncInfo& t = gaLoopSyncInfo[r];
  if (!t.bInUse || t.nGeneration != c.nGeneration) return;
  t.nPassNo = c.nPassNo;
  t.bXFadeRunning = c.bXFadeRunning;
  if (!bLocked) return;
  t.nChannel1 = c.nChannel1;
  t.nChannel2 = c.nChannel2;
  t.bSwapped = c.bSwapped;
}

// Leaves work in record r for the next holder of the cue list.
template <class F>
void addPending(int r, int nGeneration, F fn) {
  {
    std::lock_guard lk(gmLoopSyncInfo);
    tyLoopSyncInfo& t = gaLoopSyncInfo[r];
    if (t.nGeneration != nGeneration) return;  // filled anew: the old loop's work is void
    fn(t);
  }
  gnLoopPendingRecords.fetch_add(1);
}

bool hasPending(const tyLoopSyncInfo& t) {
  return t.nPendingWraps > 0 || t.nPendingXFade >= 0 || t.bPendingRelease || t.bPendingMTC || t.bPendingXFadeTime ||
         t.bPendingLoopPoints;
}
void clearPending(tyLoopSyncInfo& t) {
  t.nPendingWraps = 0;
  t.qPendingWrapXFadeStart = -1;
  t.nPendingXFade = -1;
  t.qPendingXFadeStart = 0;
  t.bPendingRelease = 0;
  t.bPendingMTC = 0;
  t.bPendingXFadeTime = 0;
  t.bPendingLoopPoints = 0;
}

// The cue-list lock by a bounded try: owns() when this thread holds it.
class LoopLock {
public:
  explicit LoopLock(int nSite) {
    const auto tEnd = std::chrono::steady_clock::now() + kLockTryTime;
    for (;;) {
      mLock.emplace(nSite);
      if (mLock->owns()) return;
      mLock.reset();
      if (std::chrono::steady_clock::now() >= tEnd) return;
      std::this_thread::sleep_for(kLockTryPause);
    }
  }
  bool owns() const { return mLock.has_value(); }

private:
  std::optional<CueListTryLock> mLock;
};

// Main and alternate change roles on every device, and so do the sources.
void swapRoles(tyAud& b) {
  forEachDev(b.nFirstDev, b.nLastDev, false, [&](int d) {
    if (b.nChannel[d]) std::swap(b.nChannel[d], b.nAltChannel[d]);
  });
  std::swap(b.nSourceChannel, b.nAltSourceChannel);
}

// The pass bookkeeping of a loop end: the new pass counts from the start of
// the cross-fade that began it, so the pass before it ended there (the fade
// counts once, in the new pass). The time spent paused is kept: the fade-in
// and fade-out clocks leave it out from the play's start, and a fade paused
// before the loop end would otherwise jump ahead by the pause after it. The
// cross-fade is the one the record ran (nXFadeTime): a time typed during it
// is the next one's. The record's own item (bOwn) ended its pass at the loop
// end its syncs were set for, which a loop end typed during the cross-fade
// has not moved.
void wrapPass(tyAud& b, int64_t qXFadeStart, int nXFadeTime, bool bOwn, const tyLoopSyncInfo& c) {
  const int nLoopEnd = bOwn && c.nRelLoopEnd >= 0 ? c.nRelLoopEnd : b.nRelLoopEnd;
  b.nPrevPassesTime += nLoopEnd - nXFadeTime - b.nRelPassStart;
  b.nRelPassStart = b.nRelLoopStart;
  b.qPassStartTime = qXFadeStart;
  b.nLoopPassCount += 1;
}

// The loop-end swap of one item; for the item whose sync fired the record
// follows it. Under the cue list and the record lock.
void swapAtLoopEnd(int m, bool bFired, tyLoopSyncInfo& c) {
  tyAud& b = aAud[m];
  if (!hasCrossFadeChannels(b)) return;
  if (bFired && b.nFirstDev >= 0 && b.nFirstDev < JIX_MAX_DEV_PER_AUD) {
    c.nChannel1 = c.nChannel2;
    c.nChannel2 = b.nChannel[b.nFirstDev];  // the main channel, on which the sync fired
    c.bSwapped = c.bSwapped ? 0 : 1;
  }
  swapRoles(b);
}

void disablePanelRelease(int m) {
  const int nPanel = getPanelIndexForAud(m);
  if (nPanel >= 0 && nPanel < static_cast<int>(gaDispPanel.size()))
    gaDispPanel[static_cast<size_t>(nPanel)].bLoopReleaseEnabled = false;
}

// The rest of a release by pass count, which needs the cue list: the panels'
// release buttons and the main thread's release of the loop.
void queueRelease(int p) {
  forEachInSet(p, disablePanelRelease);
  samAddRequest(buildAudProcName("LoopSyncProc", p), JIX_SAM_RELEASE_LOOP, p);
}

// The pass count is exceeded: the item and its linked items play on.
void releaseOnCount(const tyLoopSyncInfo& c, int r, bool bLocked) {
  forEachInSet(c.nAudPtr, [](int m) { storeFlag(aAud[m].bLoopReleased, true); });
  if (bLocked)
    queueRelease(c.nAudPtr);
  else
    addPending(r, c.nGeneration, [](tyLoopSyncInfo& t) { t.bPendingRelease = 1; });
}

bool followsTimecode(const tyAud& b) {
  if (b.nSubIndex <= 0 || b.nSubIndex >= aSub.size()) return false;
  const tySub& s = aSub[b.nSubIndex];
  return !s.bStartedInEditor && s.bHasMTCLink;
}

// A timecode sub-cue that follows an item of the loop goes back with it:
// after a jump back to the loop start, or after a cross-fade's loop end to
// where the incoming pass stands, the cross-fade time past the loop start
// (nXFadeTime, the one that ran: a time typed during it is the next one's).
void moveLinkedTimecode(int p, bool bCrossFaded, int nXFadeTime) {
  forEachInSet(p, [p, bCrossFaded, nXFadeTime](int m) {
    const tyAud& b = aAud[m];
    if (!followsTimecode(b)) return;
    const int s = b.nSubIndex;
    for (int j = aSub[s].nNextSubIndex; j > 0 && j < aSub.size(); j = aSub[j].nNextSubIndex) {
      const tySub& u = aSub[j];
      if (u.nMTCLinkedToAFSubPtr != s) continue;
      // An item with a loop of its own went back to its own loop start.
      int nTime = (b.bContainsLoop ? b.nAbsLoopStart : aAud[p].nAbsLoopStart) - b.nAbsStartAt;
      if (bCrossFaded) nTime += std::max(nXFadeTime, 0);
      if (u.nMTCTimeAtAudStart > 0) nTime += u.nMTCTimeAtAudStart - convertMTCTimeToMilliseconds(u.nMTCStartTime);
      reposMTC(j, nTime);
      break;
    }
  });
}

// The cross-fade time of record r's item placed where the loop plays, with
// the cue list held: false while it must wait for a cross-fade under way or
// about to start. A loop that changes between a jump back and a cross-fade,
// or one let go, takes the new time at its next start.
bool followXFadeTimeOf(int r) {
  tyLoopSyncInfo rec;
  {
    std::lock_guard lk(gmLoopSyncInfo);
    rec = gaLoopSyncInfo[r];
  }
  if (!rec.bInUse || !validAud(rec.nAudPtr)) return true;
  const tyAud& a = aAud[rec.nAudPtr];
  if (a.nLoopXFadeTime == rec.nXFadeTime || loadFlag(a.bLoopReleased)) return true;
  if (rec.nXFadeTime <= 0 || a.nLoopXFadeTime <= 0) return true;
  if (rec.bXFadeRunning || a.bInLoopXFade) return false;
  if (!moveCrossFadeStartSyncs(rec.nAudPtr, r, rec.nXFadeTime)) return false;
  std::lock_guard lk(gmLoopSyncInfo);
  tyLoopSyncInfo& t = gaLoopSyncInfo[r];
  if (t.bInUse && t.nGeneration == rec.nGeneration) t.nXFadeTime = a.nLoopXFadeTime;
  return true;
}

void retryXFadeTimeLater(int r, int nGeneration) {
  addPending(r, nGeneration, [](tyLoopSyncInfo& t) { t.bPendingXFadeTime = 1; });
}

// The item's loop syncs set again for loop points changed while it plays,
// the passes heard kept (cue list held): false while a cross-fade is under
// way. That one ends at the loop end it began with: its loop-end sync taken
// off, the loop end typed might already lie behind what the mixer has taken
// of the outgoing pass, and the pass it leads into would play on unlooped.
bool placeLoopPoints(int pAudPtr) {
  const std::optional<tyLoopSyncInfo> rec = loopRecordOfAud(pAudPtr);
  const tyAud& a = aAud[pAudPtr];
  if (rec && (rec->bXFadeRunning || a.bInLoopXFade) && !loadFlag(a.bLoopReleased)) return false;
  setBassLoopEnd(pAudPtr);
  if (!rec) return true;
  std::lock_guard lk(gmLoopSyncInfo);
  for (int r = 1; r <= gnLastLoopSyncInfo && r < gaLoopSyncInfo.size(); r++) {
    tyLoopSyncInfo& t = gaLoopSyncInfo[r];
    if (t.bInUse && t.nAudPtr == pAudPtr) t.nPassNo = rec->nPassNo;
  }
  return true;
}

void placeLoopPointsLater(int r, int nGeneration) {
  addPending(r, nGeneration, [](tyLoopSyncInfo& t) { t.bPendingLoopPoints = 1; });
}

// Applies the work pending in one record (cue list held).
void applyPendingOf(int r) {
  tyLoopSyncInfo w;
  {
    std::lock_guard lk(gmLoopSyncInfo);
    tyLoopSyncInfo& t = gaLoopSyncInfo[r];
    if (!hasPending(t)) return;
    w = t;
    if (validAud(t.nAudPtr)) {
      // The swaps go with the clearing of their count, so that a procedure
      // reading the record sees the channels as they sound.
      for (int i = 0; i < t.nPendingWraps; i++)
        forEachInSet(t.nAudPtr, [&](int m) { swapAtLoopEnd(m, m == t.nAudPtr, t); });
    }
    clearPending(t);
  }
  const int p = w.nAudPtr;
  if (!validAud(p)) return;
  if (w.nPendingWraps > 0) {
    forEachInSet(p, [&](int m) {
      tyAud& b = aAud[m];
      if (!hasCrossFadeChannels(b)) return;
      if (w.qPendingWrapXFadeStart >= 0) b.qLoopXFadeStartTime = w.qPendingWrapXFadeStart;
      for (int i = 0; i < w.nPendingWraps; i++) wrapPass(b, b.qLoopXFadeStartTime, w.nXFadeTime, m == p, w);
      b.bInLoopXFade = false;
    });
  }
  if (w.nPendingXFade >= 0) {
    forEachInSet(p, [&](int m) {
      if (!hasCrossFadeChannels(aAud[m])) return;
      aAud[m].bInLoopXFade = w.nPendingXFade == 1;
      if (w.nPendingXFade == 1) aAud[m].qLoopXFadeStartTime = w.qPendingXFadeStart;
    });
  }
  if (w.bPendingRelease) queueRelease(p);
  if (w.bPendingMTC) moveLinkedTimecode(p, w.bPendingMTC == kMTCAfterCrossFade, w.nXFadeTime);
  if (w.bPendingXFadeTime && !followXFadeTimeOf(r)) retryXFadeTimeLater(r, w.nGeneration);
  // Only while the loop plays on: a loop let go or stopped meanwhile keeps
  // no syncs.
  if (w.bPendingLoopPoints && w.bInUse && !placeLoopPoints(p)) placeLoopPointsLater(r, w.nGeneration);
}

// From a loop's sync callbacks, which never wait for the cue list.
void lockMixers(const char* sCaller, int bLock) {
  (void)sCaller;
  if (gbUseBASSMixer) lockAllMixerStreamsInCallback(bLock);
}

// ---- the cross-fade start

// Starts one item's alternate channels from the loop start, faded up to the
// main channels' levels while the main channels fade out.
void startCrossFade(const tyItemRoles& v, bool bDown, int nFadeIn, int nFadeOut) {
  if (!v.bCrossFades) return;
  tyAud& b = aAud[v.p];
  std::array<float, JIX_MAX_DEV_PER_AUD> fLevel{};
  forEachDev(v.nFirstDev, v.nLastDev, bDown, [&](int d) {
    if (!v.nMain[d]) return;
    BASS_ChannelGetAttribute(chan(v.nMain[d]), BASS_ATTRIB_VOL, &fLevel[d]);
    if (nFadeIn > 0 && v.nAlt[d]) BASS_ChannelSetAttribute(chan(v.nAlt[d]), BASS_ATTRIB_VOL, 0.0f);
    storeLevel(b.fLoopXFadeLevel[d], fLevel[d]);
  });
  if (gbUseBASSMixer) {
    forEachDev(v.nFirstDev, v.nLastDev, bDown, [&](int d) {
      if (v.nAlt[d]) BASS_Mixer_ChannelFlags(chan(v.nAlt[d]), 0, BASS_MIXER_CHAN_PAUSE);
    });
  } else if (v.bSplit) {
    if (validDevs(v.nFirstDev, v.nLastDev)) {
      const DWORD nAlt = chan(v.nAlt[v.nFirstDev]);
      BASS_ChannelPause(nAlt);
      BASS_ChannelSetPosition(chan(v.nAltSource), static_cast<QWORD>(v.qLoopStartBytes), BASS_POS_BYTE);
      BASS_Split_StreamReset(chan(v.nAltSource));
      BASS_ChannelPlay(nAlt, FALSE);
    }
  } else {
    forEachDev(v.nFirstDev, v.nLastDev, bDown, [&](int d) {
      if (v.nAlt[d]) BASS_ChannelPlay(chan(v.nAlt[d]), FALSE);
    });
  }
  forEachDev(v.nFirstDev, v.nLastDev, bDown, [&](int d) {
    if (!v.nAlt[d]) return;
    BASS_ChannelSlideAttribute(chan(v.nAlt[d]), BASS_ATTRIB_VOL, fLevel[d], static_cast<DWORD>(nFadeIn));
    if (v.nMain[d]) BASS_ChannelSlideAttribute(chan(v.nMain[d]), BASS_ATTRIB_VOL, 0.0f, static_cast<DWORD>(nFadeOut));
  });
}

// ---- the loop end

// Silences one item's outgoing channels (the mains before the swap) and sets
// them back at the loop start for the next pass. With mixers a linked file's
// outgoing channels are paused too, like its master's: left running at no
// level from the loop start, they would bring in the next pass from wherever
// they had got to by the next cross-fade.
void rearmOutgoing(const tyItemRoles& v, bool bDown) {
  const QWORD qStart = static_cast<QWORD>(v.qLoopStartBytes);
  forEachDev(v.nFirstDev, v.nLastDev, bDown, [&](int d) {
    const DWORD nOld = chan(v.nMain[d]);
    if (!nOld) return;
    if (gbUseBASSMixer) {
      BASS_Mixer_ChannelFlags(nOld, BASS_MIXER_CHAN_PAUSE, BASS_MIXER_CHAN_PAUSE);
    } else if (v.bSplit) {
      BASS_ChannelSetAttribute(nOld, BASS_ATTRIB_VOL, 0.0f);
    } else {
      BASS_ChannelPause(nOld);
      BASS_ChannelSetAttribute(nOld, BASS_ATTRIB_VOL, 0.0f);
    }
  });
  if (!validDevs(v.nFirstDev, v.nLastDev)) return;
  if (v.bSplit) {
    if (!v.nMain[v.nFirstDev]) return;
    if (!gbUseBASSMixer) BASS_ChannelPause(chan(v.nMain[v.nFirstDev]));
    BASS_ChannelSetPosition(chan(v.nSource), qStart, BASS_POS_BYTE);
    BASS_Split_StreamReset(chan(v.nSource));
    return;
  }
  forEachDev(v.nFirstDev, v.nLastDev, false, [&](int d) {
    const DWORD nOld = chan(v.nMain[d]);
    if (!nOld) return;
    if (gbUseBASSMixer)
      BASS_Mixer_ChannelSetPosition(nOld, qStart, BASS_POS_BYTE);
    else
      BASS_ChannelSetPosition(nOld, qStart, BASS_POS_BYTE);
    BASS_ChannelUpdate(nOld, 0);
  });
}

// A linked file without cross-fade channels of its own goes, at the loop
// end, as far past the loop start as its master's incoming pass now stands
// (the cross-fade time): past its own loop start when it has a loop, as the
// jump-back loop moves it, else past its master's, in its own stream. The
// cross-fade time is the one that ran (nXFadeTime, the record's): a time
// typed during it is the next one's.
void jumpToIncomingPass(const tyItemRoles& v, const tyAud& rMaster, int nXFadeTime) {
  if (!v.nSource) return;
  const tyAud& b = aAud[v.p];
  const int nLoopStart = b.bContainsLoop ? b.nAbsLoopStart : rMaster.nAbsLoopStart;
  const double dSecs = (nLoopStart + std::max(nXFadeTime, 0)) / 1000.0;
  BASS_ChannelSetPosition(chan(v.nSource), BASS_ChannelSeconds2Bytes(chan(v.nSource), dSecs), BASS_POS_BYTE);
}

// Without mixers a linked file's channels follow its master's first main
// channel through channel links, so the pause of that channel at the loop
// end pauses them too: they are linked to the incoming channel instead and
// play on from where the jump put them.
void followIncomingChannel(const tyItemRoles& v, const tyItemRoles& rMaster) {
  if (gbUseBASSMixer || !validDevs(rMaster.nFirstDev, rMaster.nLastDev)) return;
  const DWORD nOld = chan(rMaster.nMain[rMaster.nFirstDev]), nNew = chan(rMaster.nAlt[rMaster.nFirstDev]);
  if (!nOld || !nNew) return;
  forEachDev(v.nFirstDev, v.nLastDev, false, [&](int d) {
    const DWORD nOwn = chan(v.nMain[d]);
    if (!nOwn) return;
    BASS_ChannelRemoveLink(nOld, nOwn);
    BASS_ChannelSetLink(nNew, nOwn);
    BASS_ChannelPlay(nOwn, FALSE);
  });
}

// Whether the sync fired on a channel that is an alternate now: only the
// syncs on the main channels act.
bool firedOnAlternate(const tyItemRoles& v, DWORD nChannel) {
  bool bAlt = false;
  forEachDev(v.nFirstDev, v.nLastDev, false, [&](int d) { bAlt = bAlt || (v.nAlt[d] && chan(v.nAlt[d]) == nChannel); });
  return bAlt;
}

// Whether a file is linked to a master whose loop plays on: the master's loop
// procedures move, fade and swap the file's channels with its own (to the
// file's own loop start when it has a loop). The file's own loop syncs,
// armed as for any looping item, would act on the same channels a second
// time and put it out of step.
bool followsMastersLoop(const tyAud& a) {
  const int m = a.nLinkedToAudPtr;
  if (m < 0 || m > gnLastAud || &aAud[m] == &a) return false;
  const tyAud& rMaster = aAud[m];
  return rMaster.bContainsLoop && isLooping(rMaster.nAudState) && !loadFlag(rMaster.bLoopReleased) &&
         loopRecordOfAud(m).has_value();
}

// The common entry: the record's view when its item is active and its loop
// is its own to drive, else nothing.
std::optional<tyLoopView> enter(void* pUser) {
  const int r = recordOf(pUser);
  if (r < 0 || !validRecord(r)) return std::nullopt;
  tyLoopView v = takeView(r);
  if (!v.rec.bInUse || v.items.empty() || !isLooping(aAud[v.rec.nAudPtr].nAudState)) return std::nullopt;
  if (followsMastersLoop(aAud[v.rec.nAudPtr])) return std::nullopt;
  return v;
}

// The entry of the two cross-fade procedures: the common entry, the device
// order (bDown), the firing channel, and the cue list by a bounded try
// (oLock), under which the work left pending is applied first. Nothing when
// the procedure has nothing to do.
std::optional<tyLoopView> enterCrossFade(void* pUser, DWORD nChannel, std::atomic<bool>& bSwitch, int nSite,
                                         std::optional<LoopLock>& oLock, bool& bDown) {
  std::optional<tyLoopView> v = enter(pUser);
  if (!v) return std::nullopt;
  bDown = takeOrder(bSwitch);
  if (firedOnAlternate(v->items[0], nChannel)) return std::nullopt;
  oLock.emplace(nSite);
  if (!oLock->owns()) return v;
  applyPendingLoopWork();
  v = takeView(recordOf(pUser));
  if (!v->rec.bInUse || v->items.empty()) return std::nullopt;
  return v;
}

void removeLoopHandle(int& hSync, int nChannel) {
  if (!hSync) return;
  if (gbUseBASSMixer)
    BASS_Mixer_ChannelRemoveSync(chan(nChannel), static_cast<HSYNC>(hSync));
  else
    BASS_ChannelRemoveSync(chan(nChannel), static_cast<HSYNC>(hSync));
  hSync = 0;
}

bool removeLoopHandleTried(int hSync, int nChannel) {
  if (gbUseBASSMixer) return BASS_Mixer_ChannelRemoveSync(chan(nChannel), static_cast<HSYNC>(hSync)) == TRUE;
  return BASS_ChannelRemoveSync(chan(nChannel), static_cast<HSYNC>(hSync)) == TRUE;
}

}  // namespace

// ---------------------------------------------------------------- the records

void setNewLoopSyncRecord(int r, const tyLoopSyncInfo& rRec) {
  std::lock_guard lk(gmLoopSyncInfo);
  tyLoopSyncInfo& t = gaLoopSyncInfo[r];
  t = rRec;
  clearPending(t);
  t.nGeneration = gnLoopSyncGeneration.fetch_add(1) + 1;
}

void clearLoopSyncs() {
  std::lock_guard lk(gmLoopSyncInfo);
  for (int r = 1; r < gaLoopSyncInfo.size(); r++) {
    tyLoopSyncInfo& t = gaLoopSyncInfo[r];
    t.bInUse = 0;
    clearPending(t);
    // A procedure still running for an old item leaves the record alone.
    t.nGeneration = gnLoopSyncGeneration.fetch_add(1) + 1;
  }
  gnLastLoopSyncInfo = 0;
  gnLoopPendingRecords.store(0);
}

void setLoopSyncLoopSetting(int pAudPtr, bool bLoop) {
  if (!validAud(pAudPtr)) return;
  bool bHasRecord = false, bSwapped = false;
  {
    std::lock_guard lk(gmLoopSyncInfo);
    for (int r = 1; r <= gnLastLoopSyncInfo && r < gaLoopSyncInfo.size(); r++) {
      const tyLoopSyncInfo& t = gaLoopSyncInfo[r];
      if (!t.bInUse || t.nAudPtr != pAudPtr) continue;
      bHasRecord = true;
      bSwapped = t.bSwapped != 0;
      break;
    }
  }
  // An item without its loop keeps no loop syncs; one that has its loop back
  // gets them again while its channels are open.
  if (!bLoop && bHasRecord) removeAudChannelLoopSyncs(pAudPtr, bSwapped);
  const tyAud& a = aAud[pAudPtr];
  if (bLoop && !bHasRecord && a.nFileState == 1 && a.nSourceChannel != 0) setBassLoopEnd(pAudPtr);
}

bool loopSyncRecordFree(int r) {
  std::lock_guard lk(gmLoopSyncInfo);
  return !gaLoopSyncInfo[r].bInUse;
}

void applyPendingLoopWork() {
  if (gnLoopPendingRecords.load() == 0) return;
  // Cleared first: work left while the records are walked raises it again.
  gnLoopPendingRecords.store(0);
  const int nLast = std::min(gnLastLoopSyncInfo, gaLoopSyncInfo.size() - 1);
  for (int r = 1; r <= nLast; r++) applyPendingOf(r);
}

// ---------------------------------------------------------------- the loop sync procedures

void LoopSyncProcMixTime(HSYNC, DWORD, DWORD, void* pUser) {
  std::optional<tyLoopView> v = enter(pUser);
  if (!v) return;
  const int r = recordOf(pUser);
  tyLoopSyncInfo& c = v->rec;
  const int p = c.nAudPtr;
  const double dJumpSecs = aAud[p].nAbsLoopStart / 1000.0;
  if (loadFlag(aAud[p].bLoopReleased)) {
    // Released: the syncs go, and with them the record (not written back,
    // which would take it into use again).
    removeAudChannelLoopSyncs(p, false);
    return;
  }
  c.nPassNo++;
  if (c.nNumLoops > 0 && c.nPassNo > c.nNumLoops) releaseOnCount(c, r, false);
  if (!loadFlag(aAud[p].bLoopReleased)) {
    bool bTimecode = false;
    for (const tyItemRoles& m : v->items) {
      const tyAud& b = aAud[m.p];
      if (!m.nSource) continue;
      const QWORD qTarget = b.bContainsLoop ? static_cast<QWORD>(b.qLoopStartBytes)
                                            : BASS_ChannelSeconds2Bytes(chan(m.nSource), dJumpSecs);
      BASS_ChannelSetPosition(chan(m.nSource), qTarget, BASS_POS_BYTE);
      bTimecode = bTimecode || followsTimecode(b);
    }
    // The timecode sender may wait on its own lock: the next holder of the
    // cue list moves it.
    if (bTimecode) addPending(r, c.nGeneration, [](tyLoopSyncInfo& t) { t.bPendingMTC = kMTCAfterJump; });
  }
  writeBack(r, c, false);
}

void LoopSyncProcHearXFade(HSYNC, DWORD nChannel, DWORD, void* pUser) {
  const int64_t qNow = sysMilliseconds();
  std::optional<LoopLock> oLock;
  bool bDown = false;
  std::optional<tyLoopView> v = enterCrossFade(pUser, nChannel, gbXFadeDevsDown, kLockSiteXFade, oLock, bDown);
  if (!v) return;
  const int r = recordOf(pUser);
  const LoopLock& lock = *oLock;
  tyLoopSyncInfo& c = v->rec;
  const int p = c.nAudPtr;
  c.nPassNo++;
  if (c.nNumLoops > 0 && c.nPassNo > c.nNumLoops) releaseOnCount(c, r, lock.owns());
  const int nFadeIn = c.nXFadeTime;
  const int nFadeOut = c.nXFadeTime > 0 ? c.nXFadeTime : 0;
  if (loadFlag(aAud[p].bLoopReleased)) {
    writeBack(r, c, lock.owns());
    return;
  }
  c.bXFadeRunning = 1;
  lockMixers("LoopSyncProcHearXFade", 1);
  for (const tyItemRoles& m : v->items) {
    startCrossFade(m, bDown, nFadeIn, nFadeOut);
    if (!lock.owns() || !m.bCrossFades) continue;
    aAud[m.p].bInLoopXFade = true;
    aAud[m.p].qLoopXFadeStartTime = qNow;
  }
  lockMixers("LoopSyncProcHearXFade", 0);
  if (!lock.owns())
    addPending(r, c.nGeneration, [qNow](tyLoopSyncInfo& t) {
      t.nPendingXFade = 1;
      t.qPendingXFadeStart = qNow;
    });
  writeBack(r, c, lock.owns());
}

void LoopSyncProcHearLE(HSYNC, DWORD nChannel, DWORD, void* pUser) {
  std::optional<LoopLock> oLock;
  bool bDown = false;
  std::optional<tyLoopView> v = enterCrossFade(pUser, nChannel, gbLoopEndDevsDown, kLockSiteLoopEnd, oLock, bDown);
  if (!v) return;
  const int r = recordOf(pUser);
  const LoopLock& lock = *oLock;
  tyLoopSyncInfo& c = v->rec;
  const int p = c.nAudPtr;
  if (loadFlag(aAud[p].bLoopReleased)) {
    // Playback goes on on the main channels; the record goes with the syncs.
    removeAudChannelLoopSyncs(p, c.bSwapped != 0);
    if (lock.owns())
      aAud[p].bInLoopXFade = false;
    else
      addPending(r, c.nGeneration, [](tyLoopSyncInfo& t) { t.nPendingXFade = 0; });
    return;
  }
  lockMixers("LoopSyncProcHearLE", 1);
  for (const tyItemRoles& m : v->items) {
    if (m.bCrossFades) {
      rearmOutgoing(m, bDown);
    } else {
      jumpToIncomingPass(m, aAud[p], c.nXFadeTime);
      followIncomingChannel(m, v->items[0]);
    }
  }
  lockMixers("LoopSyncProcHearLE", 0);
  if (lock.owns()) {
    {
      std::lock_guard lk(gmLoopSyncInfo);
      for (const tyItemRoles& m : v->items) swapAtLoopEnd(m.p, m.p == p, c);
    }
    for (const tyItemRoles& m : v->items) {
      if (!m.bCrossFades) continue;
      tyAud& b = aAud[m.p];
      wrapPass(b, b.qLoopXFadeStartTime, c.nXFadeTime, m.p == p, c);
      b.bInLoopXFade = false;
    }
  } else {
    addPending(r, c.nGeneration, [](tyLoopSyncInfo& t) {
      t.nPendingWraps++;
      t.qPendingWrapXFadeStart = t.nPendingXFade == 1 ? t.qPendingXFadeStart : -1;
      t.nPendingXFade = 0;
    });
  }
  // A timecode that follows an item of the loop goes back with it, moved by
  // the next holder of the cue list (the sender may wait on its own lock).
  if (std::any_of(v->items.begin(), v->items.end(), [](const tyItemRoles& m) { return followsTimecode(aAud[m.p]); }))
    addPending(r, c.nGeneration, [](tyLoopSyncInfo& t) { t.bPendingMTC = kMTCAfterCrossFade; });
  c.bXFadeRunning = 0;
  writeBack(r, c, lock.owns());
}

bool countRestartedCrossFade(int pAudPtr, int64_t qFadeStart) {
  if (!validAud(pAudPtr)) return true;
  applyPendingLoopWork();
  {
    std::lock_guard lk(gmLoopSyncInfo);
    for (int r = 1; r <= gnLastLoopSyncInfo && r < gaLoopSyncInfo.size(); r++) {
      tyLoopSyncInfo& t = gaLoopSyncInfo[r];
      if (!t.bInUse || t.nAudPtr != pAudPtr) continue;
      if (t.bXFadeRunning) break;  // moved within a fade already counted
      t.nPassNo++;
      if (t.nNumLoops > 0 && t.nPassNo > t.nNumLoops) return false;
      t.bXFadeRunning = 1;
      break;
    }
  }
  forEachInSet(pAudPtr, [&](int m) {
    if (!hasCrossFadeChannels(aAud[m])) return;
    aAud[m].bInLoopXFade = true;
    aAud[m].qLoopXFadeStartTime = qFadeStart;
  });
  return true;
}

bool endCrossFadeForMove(int pAudPtr) {
  if (!validAud(pAudPtr)) return false;
  applyPendingLoopWork();
  bool bRan = aAud[pAudPtr].bInLoopXFade;
  {
    std::lock_guard lk(gmLoopSyncInfo);
    for (int r = 1; r <= gnLastLoopSyncInfo && r < gaLoopSyncInfo.size(); r++) {
      tyLoopSyncInfo& t = gaLoopSyncInfo[r];
      if (!t.bInUse || t.nAudPtr != pAudPtr || !t.bXFadeRunning) continue;
      // The pass the fade led into is heard again from its start.
      t.bXFadeRunning = 0;
      if (t.nPassNo > 1) t.nPassNo--;
      bRan = true;
      break;
    }
  }
  if (bRan) forEachInSet(pAudPtr, [](int m) { aAud[m].bInLoopXFade = false; });
  return bRan;
}

void restartLoopPassCount(int pAudPtr) {
  std::lock_guard lk(gmLoopSyncInfo);
  for (int r = 1; r <= gnLastLoopSyncInfo && r < gaLoopSyncInfo.size(); r++) {
    tyLoopSyncInfo& t = gaLoopSyncInfo[r];
    if (t.bInUse && t.nAudPtr == pAudPtr) t.nPassNo = 1;
  }
}

int continueXfade(int pAudPtr) {
  if (pAudPtr < 0) return 0;
  applyPendingLoopWork();
  tyAud& a = aAud[pAudPtr];
  // A loop end that waited for the cue list has swapped the channels: the
  // cross-fade is over and the new main channel is the pass being heard.
  if (!a.bInLoopXFade) return 0;
  const int64_t qLeft = loopXFadeTimeLeft(pAudPtr, sysMilliseconds());
  const DWORD nLeft = static_cast<DWORD>(std::max<int64_t>(qLeft, 0));
  forEachDev(a.nFirstDev, a.nLastDev, false, [&](int d) {
    const DWORD nMain = chan(a.nChannel[d]);
    const DWORD nAlt = chan(a.nAltChannel[d]);
    // A device no level change has set, or whose fader the operator has
    // moved since, goes on through the cross-fade as it was started.
    if (!nMain || !a.bLCLevelSet[d] || a.bLevelAdjusted[d]) return;
    float fLevel = a.fLCTargetLevel[d];
    const float fPan = a.fLCTargetPan[d];
    fLevel *= audDevGain(pAudPtr, d);  // 1.0 with mixers: they apply the gain
    if (fPan != a.fCurrPan[d]) slideAudChannelPan(pAudPtr, d, fPan, static_cast<int>(nLeft));
    // The resume of an item paused in the cross-fade takes the incoming pass
    // to this level over the time left then; slid now, the held channels
    // would be taken back to the level the pause caught.
    if (nAlt) storeLevel(a.fLoopXFadeLevel[d], fLevel);
    if (a.nAudState == JIX_CUE_STATE_PAUSED) return;
    BASS_ChannelSlideAttribute(nMain, BASS_ATTRIB_VOL, 0.0f, nLeft);
    if (nAlt) BASS_ChannelSlideAttribute(nAlt, BASS_ATTRIB_VOL, fLevel, nLeft);
  });
  return 0;
}

// ---------------------------------------------------------------- release and sync removal

std::vector<std::string> smsLoopReleaseCommands(int pAudPtr) {
  const tyAud& a = aAud[pAudPtr];
  std::string sStop;
  // An end at or past the file's length is the file's end: its time, cut to
  // the file's last millisecond, would stop the server short of the last
  // frames.
  if (a.nEndAt < 0 || endAtIsFileEnd(a))
    sStop = " stop clear";
  else if (a.qEndAtSamplePos > 0)
    sStop = " stop samples " + std::to_string(a.qEndAtSamplePos);
  else
    sStop = " stop time " + makeSMSTimeString(a.nAbsEndAt);
  const bool bAlt = !a.sPChanList2.empty();
  std::vector<std::string> v{"set chan " + a.sPChanList + " track" + (bAlt ? "" : " repeat off") + sStop};
  if (bAlt) v.push_back("set chan " + a.sPChanList2 + " track" + sStop);
  return v;
}

std::optional<tyLoopSyncInfo> loopRecordOfAud(int pAudPtr) {
  std::lock_guard lk(gmLoopSyncInfo);
  for (int r = 1; r <= gnLastLoopSyncInfo && r < gaLoopSyncInfo.size(); r++) {
    const tyLoopSyncInfo& t = gaLoopSyncInfo[r];
    if (t.bInUse && t.nAudPtr == pAudPtr) return t;
  }
  return std::nullopt;
}

int loopXFadeTimeUnderWay(int pAudPtr) {
  // A file that follows its master's loop cross-fades with the master's.
  const tyAud& a = aAud[pAudPtr];
  const std::optional<tyLoopSyncInfo> rec = loopRecordOfAud(followsMastersLoop(a) ? a.nLinkedToAudPtr : pAudPtr);
  return rec && rec->nXFadeTime > 0 ? rec->nXFadeTime : aAud[pAudPtr].nLoopXFadeTime;
}

int64_t loopXFadeTimeLeft(int pAudPtr, int64_t qNow) {
  return loopXFadeTimeUnderWay(pAudPtr) - (qNow - aAud[pAudPtr].qLoopXFadeStartTime);
}

void followLoopCount(int pAudPtr) {
  if (!validAud(pAudPtr)) return;
  const int nNumLoops = aAud[pAudPtr].nNumLoops;
  std::lock_guard lk(gmLoopSyncInfo);
  for (int r = 1; r <= gnLastLoopSyncInfo && r < gaLoopSyncInfo.size(); r++) {
    tyLoopSyncInfo& t = gaLoopSyncInfo[r];
    if (t.bInUse && t.nAudPtr == pAudPtr) t.nNumLoops = nNumLoops;
  }
}

void followLoopXFadeTime(int pAudPtr) {
  if (!validAud(pAudPtr) || !(gbUseBASS || gbUseSMS)) return;
  CueListLock lock(kLockSiteXFadeTime);
  if (gbUseSMS) {
    followSMSLoopXFadeTime(pAudPtr);
    return;
  }
  applyPendingLoopWork();
  std::vector<std::pair<int, int>> vRecords;  // number and generation
  {
    std::lock_guard lk(gmLoopSyncInfo);
    for (int r = 1; r <= gnLastLoopSyncInfo && r < gaLoopSyncInfo.size(); r++) {
      const tyLoopSyncInfo& t = gaLoopSyncInfo[r];
      if (t.bInUse && t.nAudPtr == pAudPtr) vRecords.emplace_back(r, t.nGeneration);
    }
  }
  for (const auto& [r, nGeneration] : vRecords)
    if (!followXFadeTimeOf(r)) retryXFadeTimeLater(r, nGeneration);
}

void followLoopPoints(int pAudPtr) {
  if (!validAud(pAudPtr)) return;
  // A loop end met while the cue list was held leaves its channel swap
  // waiting: the new syncs go on the channel that now plays the pass.
  CueListLock lock(kLockSiteLoopPoints);
  applyPendingLoopWork();
  if (placeLoopPoints(pAudPtr)) return;
  int nRecord = 0, nGeneration = 0;
  {
    std::lock_guard lk(gmLoopSyncInfo);
    for (int r = 1; r <= gnLastLoopSyncInfo && r < gaLoopSyncInfo.size() && !nRecord; r++) {
      const tyLoopSyncInfo& t = gaLoopSyncInfo[r];
      if (t.bInUse && t.nAudPtr == pAudPtr) {
        nRecord = r;
        nGeneration = t.nGeneration;
      }
    }
  }
  if (nRecord) placeLoopPointsLater(nRecord, nGeneration);
}

int releaseAudLoop(int pAudPtr) {
  if (!validAud(pAudPtr)) return 0;
  applyPendingLoopWork();
  const int64_t qNow = sysMilliseconds();
  const std::optional<tyLoopSyncInfo> rec = loopRecordOfAud(pAudPtr);
  const bool bXFadeRunning = rec && rec->bXFadeRunning != 0, bSwapped = rec && rec->bSwapped != 0;
  const auto finish = [pAudPtr](int m) {
    disablePanelRelease(pAudPtr);
    const int nCue = aAud[m].nCueIndex;
    if (nCue >= 0 && nCue < aCue.size()) markCueForPanels(aCue[nCue], 3);
  };
  if (gbUseBASS) {
    forEachInSet(pAudPtr, [&](int m) {
      tyAud& b = aAud[m];
      storeFlag(b.bLoopReleased, true);
      b.bInLoopXFade = false;
      b.nRelPassEnd = b.nRelEndAt;
      removeAudChannelLoopSyncs(pAudPtr, bSwapped);
      if (bXFadeRunning) {
        // The channel that carries on past the loop end comes back to its
        // level; the one that had begun the next pass fades out and stops.
        // The cross-fade under way runs for the time it began with (the
        // record's, which the set's items fade by too): one typed since is
        // the next cross-fade's.
        const int nXFadeTime = rec && rec->nXFadeTime > 0 ? rec->nXFadeTime : b.nLoopXFadeTime;
        const int64_t qLeft = nXFadeTime - (qNow - b.qLoopXFadeStartTime);
        if (qLeft > 0)
          forEachDev(b.nFirstDev, b.nLastDev, false, [&](int d) {
            // Only a channel that an incoming one faded out comes back.
            if (!b.nChannel[d] || !b.nAltChannel[d]) return;
            BASS_ChannelSlideAttribute(chan(b.nChannel[d]), BASS_ATTRIB_VOL, loadLevel(b.fLoopXFadeLevel[d]),
                                       static_cast<DWORD>(qLeft));
            BASS_ChannelSlideAttribute(chan(b.nAltChannel[d]), BASS_ATTRIB_VOL, kSlideToStop, static_cast<DWORD>(qLeft));
          });
      }
      finish(m);
    });
    return 0;
  }
  tyAud& a = aAud[pAudPtr];
  storeFlag(a.bLoopReleased, true);
  a.nRelPassEnd = a.nRelEndAt;
  const std::string sProcName = buildAudProcName("releaseAudLoop", pAudPtr);
  for (const std::string& s : smsLoopReleaseCommands(pAudPtr)) sendSMSCommandProc(s, 1, sProcName, 0);
  removeAudChannelLoopSyncs(pAudPtr, bSwapped);
  finish(pAudPtr);
  return 0;
}

int removeAudChannelLoopSyncs(int pAudPtr, bool bSwapped) {
  // Pending loop-end swaps first: the channels must be as they sound before
  // the record that tells their roles goes.
  if (cueListLockedByMe()) applyPendingLoopWork();
  tyAud& a = aAud[pAudPtr];
  std::array<int*, 5> aHandles{&a.nLoopMixTimeSync, &a.nLoopXFadeSync, &a.nLoopXFadeSyncAlt, &a.nLoopEndSync,
                               &a.nLoopEndSyncAlt};
  if (gbUseBASS && a.nFirstDev >= 0 && a.nFirstDev < JIX_MAX_DEV_PER_AUD) {
    const int f = a.nFirstDev;
    int nCh1 = a.bSplitStreams ? a.nChannel[f] : a.nSourceChannel;
    int nCh2 = a.bSplitStreams ? a.nAltChannel[f] : a.nAltSourceChannel;
    if (bSwapped) std::swap(nCh1, nCh2);
    if (nCh1 == 0) {
      for (int* h : aHandles) *h = 0;
    } else {
      removeLoopHandle(a.nLoopMixTimeSync, nCh1);
      if (a.nLoopXFadeSync) {
        // Not on the first channel: the roles are the other way round.
        if (!removeLoopHandleTried(a.nLoopXFadeSync, nCh1) && removeLoopHandleTried(a.nLoopXFadeSync, nCh2)) {
          nCh1 = a.nAltChannel[f];
          nCh2 = a.nChannel[f];
        }
        a.nLoopXFadeSync = 0;
      }
      removeLoopHandle(a.nLoopXFadeSyncAlt, nCh2);
      removeLoopHandle(a.nLoopEndSync, nCh1);
      removeLoopHandle(a.nLoopEndSyncAlt, nCh2);
    }
  } else if (gbUseSMS) {
    if (a.nLoopSyncPoint >= 0) removeSMSSyncPoint(pAudPtr, a.nLoopSyncPoint);
    if (a.nLoopEndSyncPoint >= 0) removeSMSSyncPoint(pAudPtr, a.nLoopEndSyncPoint);
  }
  // Also from a library thread: the whole table, as no record beyond the
  // last in use is ever in use.
  std::lock_guard lk(gmLoopSyncInfo);
  for (int r = 1; r < gaLoopSyncInfo.size(); r++) {
    tyLoopSyncInfo& t = gaLoopSyncInfo[r];
    if (t.bInUse && t.nAudPtr == pAudPtr) t.bInUse = 0;
  }
  return 0;
}

int removeAudChannelPlayEndSyncs(int pAudPtr) {
  checkSubscript(pAudPtr, aAud.size() - 1, "aAud()", "removeAudChannelPlayEndSyncs");
  tyAud& a = aAud[pAudPtr];
  if (a.nFirstDev < 0 || a.nFirstDev >= JIX_MAX_DEV_PER_AUD) return 0;
  const int f = a.nFirstDev;
  const int nCh1 = a.bSplitStreams ? a.nChannel[f] : a.nSourceChannel;
  const int nCh2 = a.bSplitStreams ? a.nAltChannel[f] : a.nAltSourceChannel;
  for (int* h : {&a.nPosEndSync, &a.nPosEndSyncAlt, &a.nEndSync, &a.nEndSyncAlt}) {
    if (!*h) continue;
    if (!removeAChannelSync("removeAudChannelPlayEndSyncs", nCh1, *h, false))
      removeAChannelSync("removeAudChannelPlayEndSyncs", nCh2, *h, true);
    *h = 0;
  }
  return 0;
}

int removeAChannelSync(const std::string& sCaller, int nChannel, int hSync, bool) {
  if (!nChannel) return 0;
  const HSYNC h = static_cast<HSYNC>(hSync);
  bool bRemoved = false;
  if (gbUseBASSMixer)
    bRemoved = BASS_Mixer_ChannelRemoveSync(chan(nChannel), h) == TRUE || BASS_ChannelRemoveSync(chan(nChannel), h) == TRUE;
  else
    bRemoved = BASS_ChannelRemoveSync(chan(nChannel), h) == TRUE;
  if (!bRemoved)
    logKeyEvent(sCaller, "sync " + std::to_string(hSync) + " not removed from channel " + std::to_string(nChannel));
  return bRemoved ? 1 : 0;
}

int stopChannelSlides(int pAudPtr) {
  getChannelAttributes(pAudPtr);
  tyAud& a = aAud[pAudPtr];
  // A slide of no length to where the channel stands replaces the running one.
  forEachDev(a.nFirstDev, a.nLastDev, false, [&](int d) {
    if (a.nChannel[d]) slideChannelAttributes(pAudPtr, d, a.fCurrLevel[d], a.fCurrPan[d], 0, kStopSlidesCaller);
  });
  return 0;
}
