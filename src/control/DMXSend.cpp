// DMX output: the desired level and fade time of every DMX-out channel, the
// preparation of a lighting sub-cue into it (with the levels earlier
// lighting cues leave after a jump in the cue list), the running fades,
// blackouts, and the send pass that advances the fades and writes one frame
// per interface.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "common/StringUtils.h"
#include "control/DMX.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "model/Records.h"
#include "model/SharedConsts.h"
#include "platform/dmx/Dmx.h"
#include "platform/sys/Sys.h"
#include "playback/LockTable.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"

std::vector<std::uint8_t> gaDMXSendData(513, 0);
std::vector<std::uint8_t> gaDMXPreSubValues(513, 0);
tyDMXChannelItems grDMXChannelItems;
tyDMXFadeItems grDMXFadeItems;
std::atomic<bool> gbDMXSendRequired{false};
std::atomic<bool> gbDMXSent{false};
int gnDMXSendState = 0;

namespace {

constexpr int kChannels = 512;
constexpr int kLiveFadeUpMs = 1000;         // a live test's first fade-up of a channel
constexpr int kLiveFadeUpLevel = 12;        // levels above it fade up in a live test
constexpr int64_t kLiveFadeUpAgainMs = 900000;  // 15 minutes
constexpr int kFadeTableGrowth = 6;
constexpr int kBlackoutWaitMs = 100;
constexpr int kSiteDMXSendPass = 1802;  // cue-list try-lock: pause states of fading sub-cues

// Where to look first: the fade entry last found for each channel index,
// and the first entry that may still be unused (entries are never given
// back, so it only moves on). Both are checked before they are trusted.
std::vector<int> gaFadeItemOfIndex;
size_t gnFirstUnusedFade = 0;


int portCount() { return gnFirstDMXOutPort > 0 ? gnLastDMXOutPort - gnFirstDMXOutPort + 1 : 1; }
int channelCount() { return portCount() * kChannels; }
int portOfIndex(int n) { return (gnFirstDMXOutPort > 0 ? gnFirstDMXOutPort : 1) + (n - 1) / kChannels; }
int channelOfIndex(int n) { return (n - 1) % kChannels + 1; }
int indexOf(int nPort, int nChannel) {
  return (nPort - (gnFirstDMXOutPort > 0 ? gnFirstDMXOutPort : 1)) * kChannels + nChannel;
}
bool validIndex(int n) { return n >= 1 && n <= channelCount() && n < static_cast<int>(gaDMXSendData.size()); }

tyDMXChannelItem& channelItem(int n) {
  std::vector<tyDMXChannelItem>& a = grDMXChannelItems.aDMXChannelItem;
  if (static_cast<int>(a.size()) <= n) a.resize(static_cast<size_t>(n) + 1);
  return a[static_cast<size_t>(n)];
}

bool fadeItemIs(int f, int nPort, int nChannel) {
  const std::vector<tyDMXFadeItem>& a = grDMXFadeItems.aFadeItem;
  return f >= 0 && f < static_cast<int>(a.size()) && a[static_cast<size_t>(f)].nChannel == nChannel &&
         a[static_cast<size_t>(f)].nPort == nPort;
}

void rememberFadeItem(int nPort, int nChannel, int f) {
  const int n = indexOf(nPort, nChannel);
  if (n < 0) return;
  if (static_cast<int>(gaFadeItemOfIndex.size()) <= n) gaFadeItemOfIndex.resize(static_cast<size_t>(n) + 1, -1);
  gaFadeItemOfIndex[static_cast<size_t>(n)] = f;
}

// The fade entry of a channel, -1 when it has none.
int findFadeItem(int nPort, int nChannel) {
  const int n = indexOf(nPort, nChannel);
  if (n >= 0 && n < static_cast<int>(gaFadeItemOfIndex.size()) &&
      fadeItemIs(gaFadeItemOfIndex[static_cast<size_t>(n)], nPort, nChannel))
    return gaFadeItemOfIndex[static_cast<size_t>(n)];
  const std::vector<tyDMXFadeItem>& a = grDMXFadeItems.aFadeItem;
  for (size_t i = 0; i < a.size(); i++)
    if (a[i].nChannel == nChannel && a[i].nPort == nPort) {
      rememberFadeItem(nPort, nChannel, static_cast<int>(i));
      return static_cast<int>(i);
    }
  return -1;
}

bool anyItemText(const tySub& s) {
  for (const tyDMXSendItem& item : s.aDMXSendItem)
    if (!trimBlanks(item.sDMXItemStr).empty()) return true;
  return false;
}

// The channels of one comma field: "n" or "n-m"; channels outside 1-512
// (from an item never validated) are left out.
template <typename Fn>
void forEachChannel(const std::string& sChannels, Fn fn) {
  size_t from = 0;
  while (from <= sChannels.size()) {
    size_t comma = sChannels.find(',', from);
    if (comma == std::string::npos) comma = sChannels.size();
    const std::string f = sChannels.substr(from, comma - from);
    const size_t dash = f.find('-');
    const int a = std::atoi(f.substr(0, dash).c_str());
    const int b = dash == std::string::npos ? a : std::atoi(f.substr(dash + 1).c_str());
    for (int c = std::max(a, 1); c <= std::min(b, kChannels); c++) fn(c);
    from = comma + 1;
  }
}

void setLevel(int n, int nLevel, int nFade, bool bToPreSub) {
  if (!validIndex(n)) return;
  if (bToPreSub) {
    gaDMXPreSubValues[static_cast<size_t>(n)] = static_cast<std::uint8_t>(nLevel);
    return;
  }
  tyDMXChannelItem& c = channelItem(n);
  c.bIncluded = 1;
  c.nValue = static_cast<std::int16_t>(nLevel);
  c.nFadeTime = nFade;
}

// A channel set to its level at once: a fade running on it ends there.
void setAtOnce(int n, int nLevel) {
  const int f = findFadeItem(portOfIndex(n), channelOfIndex(n));
  if (f >= 0) grDMXFadeItems.aFadeItem[static_cast<size_t>(f)].bDone = 1;
  gaDMXSendData[static_cast<size_t>(n)] = static_cast<std::uint8_t>(nLevel);
}

int gnDMXPreparations = 0;

void startFade(int n, int nTarget, int nFade, int64_t qNow, int pSubPtr) {
  const int nPort = portOfIndex(n), nChannel = channelOfIndex(n);
  tyDMXFadeItem& f = grDMXFadeItems.aFadeItem[static_cast<size_t>(getDMXFadeItemIndex(nPort, nChannel))];
  // A sub-cue's time paused before the fade holds nothing of it back.
  const int nPausedBefore = pSubPtr >= 1 && pSubPtr <= gnLastSub ? aSub[pSubPtr].nSubTotalTimeOnPause : 0;
  f = {nPort, nChannel, gaDMXSendData[static_cast<size_t>(n)], nTarget, qNow, nFade, 0, pSubPtr, nPausedBefore,
       gnDMXPreparations};
}

// Zeroes a channel at once, its fade entry made when missing and marked done.
void blackOutChannel(int nPort, int nChannel) {
  const int n = indexOf(nPort, nChannel);
  if (!validIndex(n)) return;
  grDMXFadeItems.aFadeItem[static_cast<size_t>(getDMXFadeItemIndex(nPort, nChannel))].bDone = 1;
  gaDMXSendData[static_cast<size_t>(n)] = 0;
}

bool anyDMXOutEntry() {
  for (int i = 0; i <= gnMaxDMXControl && i < static_cast<int>(gaDMXControl.size()); i++)
    if (gaDMXControl[i].bInUse && gaDMXControl[i].nDevType == JIX_DEVTYPE_DMX_OUT) return true;
  return false;
}

// Whether a lighting device is bound to the interface an entry holds open:
// an interface that serves DMX input alone is sent no frames.
bool interfaceSendsFrames(const tyDMXControl& e) {
  if (e.nDevType == JIX_DEVTYPE_DMX_OUT) return true;
  for (int i = 0; i <= gnMaxDMXControl && i < static_cast<int>(gaDMXControl.size()); i++) {
    const tyDMXControl& o = gaDMXControl[i];
    if (o.bInUse && o.nDevType == JIX_DEVTYPE_DMX_OUT && o.nDMXDevPtr >= 0 && o.nDMXDevPtr == e.nDMXDevPtr) return true;
  }
  return false;
}

// One port's frame data: the start code 0, then its 512 levels.
void portFrame(int nPort, std::uint8_t* pFrame) {
  pFrame[0] = 0;
  const int n = indexOf(nPort, 1);
  for (int c = 0; c < kChannels; c++) {
    const int i = n + c;
    pFrame[c + 1] = i >= 0 && i < static_cast<int>(gaDMXSendData.size()) ? gaDMXSendData[static_cast<size_t>(i)] : 0;
  }
}

void sendOpenDMXFrame(int h) {
  std::uint8_t frame[kChannels + 1];
  portFrame(gnFirstDMXOutPort, frame);
  unsigned n = 0;
  // The break and both writes as one: no other writer comes between them.
  FT_BeginMessage(h);
  FT_SetBreakOn(h);
  FT_SetBreakOff(h);
  FT_Write(h, frame, 1, &n);
  FT_Write(h, frame + 1, kChannels, &n);
  FT_EndMessage(h);
}

void sendFrames(const tyDMXControl& e) {
  std::uint8_t frame[kChannels + 1];
  switch (e.nDMXDevType) {
    case JIX_DMX_TYPE_OPEN_DMX:
    case JIX_DMX_TYPE_RS485: sendOpenDMXFrame(e.nFTHandle); break;
    case JIX_DMX_TYPE_PRO:
      gaDMXSendData[0] = 0;
      FTDI_SendData(e.nFTHandle, JIX_DMX_LABEL_SEND_PORT1, gaDMXSendData.data(), kChannels + 1);
      break;
    case JIX_DMX_TYPE_PRO_MK2:
      for (int p = gnFirstDMXOutPort; p <= gnLastDMXOutPort; p++) {
        if (p != 1 && p != 2) continue;
        portFrame(p, frame);
        FTDI_SendData(e.nFTHandle, p == 1 ? JIX_DMX_LABEL_SEND_PORT1 : JIX_DMX_LABEL_SEND_PORT2, frame, kChannels + 1);
      }
      break;
    default: break;
  }
}

}  // namespace

bool prepareDMXForSend(int pSubPtr, bool bMutexHeld, bool bLiveTest, bool bUsePreSub, bool bNoFade, bool bBlackout) {
  if (gnDMXSendState != 1) return false;
  if (pSubPtr < 1 || pSubPtr > gnLastSub) return false;
  const tySub& s = aSub[pSubPtr];
  if (!s.bSubTypeK || !s.bLTDMXSend || !anyItemText(s)) return false;
  bool bApplied = false;
  {
    // The mutex is recursive: a caller that holds it passes through.
    MutexLock lock(JIX_MUTEX_DMX_SEND, gmDMXSendMutex, 603);
    const int nCount = channelCount();
    gnDMXPreparations++;
    if (bUsePreSub && !bBlackout) {
      calcPreSubDMXValues(pSubPtr);
      const int nFade = bLiveTest ? 0 : getDMXDefFadeTime(pSubPtr);
      for (int n = 1; n <= nCount; n++)
        if (channelItem(n).nValue != gaDMXPreSubValues[static_cast<size_t>(n)])
          setLevel(n, gaDMXPreSubValues[static_cast<size_t>(n)], nFade, false);
    }
    loadDMXChannelItems(pSubPtr, false, bNoFade, bBlackout);
    const int64_t qNow = sysMilliseconds();
    for (int n = 1; n <= nCount; n++) {
      tyDMXChannelItem& c = channelItem(n);
      if (!c.bIncluded) continue;
      int nFade = bNoFade ? 0 : c.nFadeTime;
      if (bLiveTest) {
        nFade = 0;
        if (c.nValue > kLiveFadeUpLevel && (c.qLastLiveFadeUp == 0 || qNow - c.qLastLiveFadeUp > kLiveFadeUpAgainMs)) {
          nFade = kLiveFadeUpMs;
          c.qLastLiveFadeUp = qNow;
        }
      }
      if (nFade >= 1) startFade(n, c.nValue, nFade, qNow, pSubPtr);
      else setAtOnce(n, c.nValue);
      bApplied = true;
    }
    setDMXMaxFadeItem();
    if (bApplied) gbDMXSendRequired = true;
  }
  if (!bMutexHeld && bApplied) startOrResumeDMXSendThread();
  return bApplied;
}

void loadDMXChannelItems(int pSubPtr, bool bToPreSub, bool bNoFade, bool bBlackout) {
  if (pSubPtr < 1 || pSubPtr > gnLastSub) return;
  const tySub& s = aSub[pSubPtr];
  const int nDefFade = bNoFade ? 0 : getDMXDefFadeTime(pSubPtr);
  int nBase = 0;
  if (s.nDMXControlPtr >= 0 && s.nDMXControlPtr < static_cast<int>(gaDMXControl.size()))
    nBase = (gaDMXControl[s.nDMXControlPtr].nDMXPort - gnFirstDMXOutPort) * kChannels;
  if (nBase < 0 || nBase >= channelCount()) return;
  if (!bBlackout && (s.nLTFadeOutOthersAction == 1 || s.nLTFadeOutOthersAction == 2)) {
    const int nFade = bNoFade ? 0 : getDMXFadeOutOthersTime(pSubPtr);
    for (int c = 1; c <= kChannels; c++) setLevel(nBase + c, 0, nFade, bToPreSub);
  }
  if (!s.bLTDMXSend) return;
  for (int i = 0; i < s.nLTDMXItemCount && i < JIX_MAX_DMX_ITEM; i++) {
    const tyDMXSendItem& item = s.aDMXSendItem[i];
    const int nLevel = bBlackout ? 0 : item.nDMXValue;
    const int nFade = bNoFade ? 0 : (item.nFadeTime < 0 ? nDefFade : item.nFadeTime);
    forEachChannel(item.sChannels, [&](int c) { setLevel(nBase + c, nLevel, nFade, bToPreSub); });
  }
}

void calcPreSubDMXValues(int pSubPtr) {
  std::fill(gaDMXPreSubValues.begin(), gaDMXPreSubValues.end(), 0);
  const int pCuePtr = aSub[pSubPtr].nCueIndex;
  if (pCuePtr < 1 || pCuePtr > gnLastCue || aCue[pCuePtr].bHotkey) return;
  for (int c = 1; c <= pCuePtr; c++) {
    const tyCue& cue = aCue[c];
    // Disabled for the run: a control sub-cue may have turned the saved
    // setting either way, and the run skips what it has disabled.
    if (!cue.bCueCurrentlyEnabled || cue.bHotkey) continue;
    for (int j = cue.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
      if (j == pSubPtr) return;
      if (aSub[j].bSubTypeK && aSub[j].nSubState >= JIX_CUE_STATE_FIRST_ENDED) loadDMXChannelItems(j, true, false, false);
    }
  }
}

int getDMXFadeItemIndex(int nPort, int nChannel) {
  const int f = findFadeItem(nPort, nChannel);
  if (f >= 0) return f;
  std::vector<tyDMXFadeItem>& a = grDMXFadeItems.aFadeItem;
  if (gnFirstUnusedFade > a.size()) gnFirstUnusedFade = 0;
  while (gnFirstUnusedFade < a.size() && a[gnFirstUnusedFade].nChannel != 0) gnFirstUnusedFade++;
  if (gnFirstUnusedFade >= a.size()) a.resize(a.size() + kFadeTableGrowth);
  a[gnFirstUnusedFade] = tyDMXFadeItem{};
  a[gnFirstUnusedFade].nPort = nPort;
  a[gnFirstUnusedFade].nChannel = nChannel;
  a[gnFirstUnusedFade].bDone = 1;
  rememberFadeItem(nPort, nChannel, static_cast<int>(gnFirstUnusedFade));
  return static_cast<int>(gnFirstUnusedFade);
}

void setDMXMaxFadeItem() {
  const std::vector<tyDMXFadeItem>& a = grDMXFadeItems.aFadeItem;
  grDMXFadeItems.nMaxFadeItem = -1;
  for (int i = static_cast<int>(a.size()) - 1; i >= 0; i--)
    if (a[static_cast<size_t>(i)].nChannel > 0 && !a[static_cast<size_t>(i)].bDone) {
      grDMXFadeItems.nMaxFadeItem = i;
      return;
    }
}

void stopDMXFadesForSub(int pSubPtr, int nUpToPreparation) {
  if (pSubPtr == -1) return;
  MutexLock lock(JIX_MUTEX_DMX_SEND, gmDMXSendMutex, 604);
  std::vector<tyDMXFadeItem>& a = grDMXFadeItems.aFadeItem;
  for (int i = 0; i <= grDMXFadeItems.nMaxFadeItem && i < static_cast<int>(a.size()); i++) {
    tyDMXFadeItem& f = a[static_cast<size_t>(i)];
    if (f.nSubPtr == pSubPtr && f.nPreparation <= nUpToPreparation) f.bDone = 1;
  }
  setDMXMaxFadeItem();
}

int dmxPreparations() {
  MutexLock lock(JIX_MUTEX_DMX_SEND, gmDMXSendMutex, 618);
  return gnDMXPreparations;
}

bool dmxFadeTableHasEntries() {
  MutexLock lock(JIX_MUTEX_DMX_SEND, gmDMXSendMutex, 605);
  return grDMXFadeItems.nMaxFadeItem >= 0;
}

void blackOutAll() {
  {
    MutexLock lock(JIX_MUTEX_DMX_SEND, gmDMXSendMutex, 606);
    if (anyDMXOutEntry())
      for (int p = gnFirstDMXOutPort; p <= gnLastDMXOutPort; p++)
        for (int c = 1; c <= kChannels; c++) blackOutChannel(p, c);
    // A fade left by an earlier production on a port now outside the range
    // ends too: nothing sends it, yet it would keep the passes going and
    // wait on a sub-cue number that now names another production's sub-cue.
    for (tyDMXFadeItem& f : grDMXFadeItems.aFadeItem) f.bDone = 1;
    setDMXMaxFadeItem();
    gbDMXSendRequired = true;
  }
  startOrResumeDMXSendThread();
}

void blackOutOneDMXPortIfReqd(int nDMXControlPtr, int nPort, bool bForEditor) {
  {
    MutexLock lock(JIX_MUTEX_DMX_SEND, gmDMXSendMutex, 607);
    if (nDMXControlPtr >= 0 && nDMXControlPtr < static_cast<int>(gaDMXControl.size())) {
      const tyDMXControl& e = gaDMXControl[nDMXControlPtr];
      std::vector<tyDev>& devs = bForEditor ? gaDevForDevChgs : gaDev;
      const int d = e.nDevMapDevPtr;
      if (e.nDevType == JIX_DEVTYPE_DMX_OUT && !e.bDummy && d >= 0 && d < static_cast<int>(devs.size()) &&
          !devs[d].bDMXPortBlackedOut) {
        for (int c = 1; c <= kChannels; c++) blackOutChannel(nPort, c);
        devs[d].bDMXPortBlackedOut = true;
      }
    }
    setDMXMaxFadeItem();
    gbDMXSendRequired = true;
  }
  startOrResumeDMXSendThread();
}

void startOrResumeDMXSendThread() {
  // A running thread that waits for output is woken for it.
  if (getThreadState(JIX_THREAD_DMX_SEND) == JIX_THREAD_STATE_ACTIVE) {
    wakeAThread(JIX_THREAD_DMX_SEND);
    return;
  }
  setThreadProc(JIX_THREAD_DMX_SEND, runDMXSendThread);
  createOrResumeAThread(JIX_THREAD_DMX_SEND);
}

int setDMXFadeItemValues() {
  bool bAllDone = true;
  const int64_t qNow = sysMilliseconds();
  // The pause states of the fading sub-cues are the cue list's: a pass that
  // cannot have it at once holds those fades where they are until the next.
  CueListTryLock cueList(kSiteDMXSendPass);
  std::vector<tyDMXFadeItem>& a = grDMXFadeItems.aFadeItem;
  for (int i = 0; i <= grDMXFadeItems.nMaxFadeItem && i < static_cast<int>(a.size()); i++) {
    tyDMXFadeItem& f = a[static_cast<size_t>(i)];
    if (f.bDone || f.nChannel == 0) continue;
    int64_t qPaused = 0;
    if (f.nSubPtr > 0 && f.nSubPtr <= gnLastSub) {
      if (!cueList.owns() || aSub[f.nSubPtr].nSubState == JIX_CUE_STATE_PAUSED) {
        bAllDone = false;
        continue;
      }
      qPaused = std::max(aSub[f.nSubPtr].nSubTotalTimeOnPause - f.nPausedBefore, 0);
    }
    const int64_t qFade = std::max(1, f.nFadeTime);
    const int64_t qElapsed = std::clamp<int64_t>(qNow - f.qStartTime - qPaused, 0, qFade);
    // Integer arithmetic: the division truncates toward zero.
    const int64_t qLevel =
        std::clamp<int64_t>(f.nStartValue + (static_cast<int64_t>(f.nTargetValue) - f.nStartValue) * qElapsed / qFade, 0, 255);
    const int n = indexOf(f.nPort, f.nChannel);
    if (validIndex(n) && gaDMXSendData[static_cast<size_t>(n)] != qLevel)
      gaDMXSendData[static_cast<size_t>(n)] = static_cast<std::uint8_t>(qLevel);
    if (qElapsed >= qFade) f.bDone = 1;
    else bAllDone = false;
  }
  return 1 + (bAllDone ? 2 : 0);
}

void processDMXSendThread() {
  MutexLock lock(JIX_MUTEX_DMX_SEND, gmDMXSendMutex, 608);
  bool bAllDone = true;
  if (grDMXFadeItems.nMaxFadeItem >= 0) bAllDone = (setDMXFadeItemValues() & 2) != 0;
  gbDMXSent = true;
  for (int i = 0; i <= gnMaxDMXControl && i < static_cast<int>(gaDMXControl.size()); i++) {
    const tyDMXControl& e = gaDMXControl[i];
    if (e.bInUse && e.nFTHandle != 0 && interfaceSendsFrames(e)) sendFrames(e);
  }
  if (bAllDone) {
    setDMXMaxFadeItem();
    gbDMXSendRequired = false;
  }
}

void blackOutBeforeCloseDown() {
  if (!gbDMXSent) return;
  blackOutAll();
  std::this_thread::sleep_for(std::chrono::milliseconds(kBlackoutWaitMs));
  gbDMXSent = false;
}
