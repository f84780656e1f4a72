// What the audio server does at run time on the client's word: items linked
// to start together are started, paused and stopped on joined playback
// lists; events at a track position (a loop's cross-fade point and loop
// end, the end of the file preview) are sync points that the control
// thread tests against the polled track times, since the server has no
// callbacks; and a cross-faded loop alternates between the item's two
// playback sets.
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "audio/AtomicFlag.h"
#include "audio/AudLoops.h"
#include "audio/Preview.h"
#include "audio/VUDisplay.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "control/SMSControl.h"
#include "dialogs/AudFileRequester.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/sys/Sys.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"

int gnSMSSyncPointCount = 0;

namespace {

struct tySMSSyncPoint {
  int nItem = -1;  // -1 free, -2 the file preview
  int nKind = 0;   // 1 repeating, 0 one-shot
  int nTime = 0;   // track time in ms
  std::string sProc;
  int nUser = -1;  // the item's loop sync record
};

// The table is changed by the thread that starts an item and walked by the
// control thread; the lock is never held while a point's action runs.
std::mutex gmSyncPoints;
std::vector<tySMSSyncPoint> gaSyncPoint;
constexpr int kSpareSyncSlots = 20;
constexpr int kLoopEndMarginMs = 750;  // the faded-out set is reset this long after the loop end
constexpr int kPreviewEndMarginMs = 100;
constexpr const char* kXFadeProc = "LoopSyncProcSMSXFade";
constexpr const char* kLoopEndProc = "LoopSyncProcSMSLE";
constexpr const char* kPreviewEndProc = "endSyncPreview";

void recountSyncPoints() {
  int nLast = -1;
  for (int n = 0; n < static_cast<int>(gaSyncPoint.size()); ++n)
    if (gaSyncPoint[static_cast<size_t>(n)].nItem != -1) nLast = n;
  gnSMSSyncPointCount = nLast + 1;
}

bool validItem(int pAudPtr) { return pAudPtr >= 1 && pAudPtr < aAud.size(); }

std::string joinedList(const std::string& sOwn, const std::string& sMore) { return trimBlanks(sOwn + " " + sMore); }

void setOwnSyncLists(tyAud& a) {
  a.sSyncInputChanList = a.sInputChanList;
  a.sSyncPChanList = a.sPChanList;
  a.sSyncInputXChanList = a.sInputXChanList;
  a.sSyncPXChanList = a.sPXChanList;
  a.sSyncSetGainCmd = a.sSetGainCmd;
  a.sSyncPChanList2 = a.sPChanList2;
  a.sSyncPXChanList2 = a.sPXChanList2;
}

void appendSyncLists(tyAud& m, const tyAud& a) {
  m.sSyncInputChanList = joinedList(m.sSyncInputChanList, a.sInputChanList);
  m.sSyncPChanList = joinedList(m.sSyncPChanList, a.sPChanList);
  m.sSyncInputXChanList = joinedList(m.sSyncInputXChanList, a.sInputXChanList);
  m.sSyncPXChanList = joinedList(m.sSyncPXChanList, a.sPXChanList);
  m.sSyncSetGainCmd = joinedList(m.sSyncSetGainCmd, a.sSetGainCmd);
  m.sSyncPChanList2 = joinedList(m.sSyncPChanList2, a.sPChanList2);
  m.sSyncPXChanList2 = joinedList(m.sSyncPXChanList2, a.sPXChanList2);
}

bool fastPlayMethod(int nMethod) {
  return nMethod == JIX_ACT_MAN || nMethod == JIX_ACT_AUTO || nMethod == JIX_ACT_HK_TRIGGER || nMethod == JIX_ACT_TIME;
}

// The loop start as a track position option: samples when a cue point gave it.
std::string loopStartOption(const tyAud& a) {
  if (a.qLoopStartSamplePos < 0) return " track start time " + makeSMSTimeString(a.nAbsLoopStart);
  return " track start samples " + std::to_string(a.qLoopStartSamplePos);
}

std::string logName(const char* sProc, int pAudPtr) { return buildAudProcName(sProc, pAudPtr); }

// The gain the outgoing side has now, in dB, for the incoming side to take;
// the item's own level when the poll has not reported it yet.
std::string currentGainDB(const std::string& sList, float fLevel) {
  const std::string s = getSMSGainString(sList);
  return s.empty() ? makeSMSGainDBString(fLevel) : s;
}

void swapSets(tyAud& a) {
  for (int d = 0; d < 16; ++d) {
    std::swap(a.sPXChanLeft[d], a.sPXChanLeft2[d]);
    std::swap(a.sPXChanRight[d], a.sPXChanRight2[d]);
  }
  std::swap(a.nPrimaryPChan, a.nPrimaryPChan2);
  std::swap(a.sPrimaryPChan, a.sPrimaryPChan2);
  std::swap(a.sPChanList, a.sPChanList2);
  std::swap(a.sPXChanList, a.sPXChanList2);
  std::swap(a.sSyncPChanList, a.sSyncPChanList2);
  std::swap(a.sSyncPXChanList, a.sSyncPXChanList2);
  std::swap(a.sSetGainCmd, a.sSetGainCmd2);
}

tyLoopSyncInfo loopRecord(int r) {
  return r >= 1 && r < gaLoopSyncInfo.size() ? gaLoopSyncInfo[r] : tyLoopSyncInfo{};
}

void writeLoopRecord(int r, const tyLoopSyncInfo& t) {
  if (r >= 1 && r < gaLoopSyncInfo.size()) setNewLoopSyncRecord(r, t);
}

// The slot of the item's repeating cross-fade point and its loop record in
// rRecord: -1 when it has none (no cross-faded loop, or the one-shot point
// of a cross-fade at the file's end).
int repeatingXFadePoint(int pAudPtr, int& rRecord) {
  const int n = aAud[pAudPtr].nLoopSyncPoint;
  std::lock_guard<std::mutex> g(gmSyncPoints);
  if (n < 0 || n >= gnSMSSyncPointCount) return -1;
  const tySMSSyncPoint& s = gaSyncPoint[static_cast<size_t>(n)];
  if (s.nItem != pAudPtr || s.nKind != 1 || s.sProc != kXFadeProc) return -1;
  rRecord = s.nUser;
  return n;
}

// Whether the item's repeating cross-fade point stands where its typed
// cross-fade time puts it, that long before the loop end; the point's loop
// record in rRecord.
bool xFadePointAtTypedTime(int pAudPtr, int& rRecord) {
  const tyAud& a = aAud[pAudPtr];
  const int n = repeatingXFadePoint(pAudPtr, rRecord);
  if (n < 0 || a.nLoopXFadeTime <= 0) return false;
  std::lock_guard<std::mutex> g(gmSyncPoints);
  return gaSyncPoint[static_cast<size_t>(n)].nTime == a.nAbsLoopEnd - a.nLoopXFadeTime;
}

// A cross-fade time typed while the poll held a time past its point was left
// for the next pass; but a poll taken before a move back (or of the set a
// cross-fade has just brought in) still holds the time before it. Each poll
// judges it again: true when the point has now been moved, ahead of the
// time this poll holds.
bool followedTypedXFadeTime(int pAudPtr) {
  followSMSLoopXFadeTime(pAudPtr);
  int r = -1;
  return xFadePointAtTypedTime(pAudPtr, r);
}

// One point's test against the last poll; true when it is to be removed.
bool checkOnePoint(const tySMSSyncPoint& s) {
  if (s.nItem >= 0) {
    if (!validItem(s.nItem) || aAud[s.nItem].nAudState >= JIX_CUE_STATE_FIRST_ENDED) return true;
    const tyAud& a = aAud[s.nItem];
    if (s.nKind == 1 && s.sProc == kXFadeProc) {
      if (a.nLoopXFadeTime > 0 && s.nTime != a.nAbsLoopEnd - a.nLoopXFadeTime && followedTypedXFadeTime(s.nItem))
        return false;
      if (getSMSTrackTimeInMS(a.sPrimaryPChan) >= s.nTime) LoopSyncProcSMSXFade(s.nItem, s.nUser);
    } else if (s.nKind == 1 && s.sProc == kLoopEndProc) {
      // A set stopped at the file's end is put back too: when the loop ends
      // there (or nearer to it than the margin) its time never gets past
      // it, and a set left at the end would come in silent at the next
      // cross-fade, which would then fire again at every check. (The action
      // does nothing until a cross-fade has run, so the second set's stop
      // before its first start counts for nothing.)
      const std::string& sOld = a.sPrimaryPChan2;
      if (getSMSTrackTimeInMS(sOld) >= s.nTime + kLoopEndMarginMs || getSMSTrackStatus(sOld) == "stop")
        LoopSyncProcSMSLE(s.nItem, s.nUser);
    } else if (s.nKind == 0 && s.sProc == kXFadeProc) {
      if (getSMSTrackTimeInMS(a.sPrimaryPChan) < a.nAbsEndAt) return false;
      LoopSyncProcSMSXFade(s.nItem, s.nUser);
      return true;
    }
    return false;
  }
  if (s.nKind == 0 && s.sProc == kPreviewEndProc) {
    const std::string sKey = grPreview.sPreviewPChan;
    if (getSMSTrackTimeInMS(sKey) > s.nTime - kPreviewEndMarginMs && getSMSTrackStatus(sKey) == "stop") {
      gbPreviewEnded = true;
      return true;
    }
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------- grouped starts

void setSyncPChanListForAud(int pAudPtr) {
  if (!gbUseSMS || !validItem(pAudPtr)) return;
  tyAud& m = aAud[pAudPtr];
  setOwnSyncLists(m);
  if (m.nLinkedAudCount <= 0 || m.nLinkedToAudPtr >= 0 || m.nFirstLinkedAudPtr < 1) return;
  for (int k = m.nFirstLinkedAudPtr; k <= gnLastAud && k < aAud.size(); ++k) {
    tyAud& a = aAud[k];
    if (!a.bExists || a.nLinkedToAudPtr != pAudPtr) continue;
    appendSyncLists(m, a);
    setOwnSyncLists(a);
  }
}

void setSyncPChanListForCue(int pCuePtr) {
  if (pCuePtr < 1 || pCuePtr >= aCue.size()) return;
  for (int j = aCue[pCuePtr].nFirstSubIndex; j >= 1 && j < aSub.size(); j = aSub[j].nNextSubIndex) {
    if (!aSub[j].bSubTypeHasAuds) continue;
    for (int k = aSub[j].nFirstAudIndex; validItem(k); k = aAud[k].nNextAudIndex) setSyncPChanListForAud(k);
  }
  setFastCuePlayCommandString(pCuePtr);
}

namespace {

// A sub-cue that the cue's Go starts at once: the first one (whatever its
// start mode) or one that starts with the cue, each without a delay.
bool subStartsAtGo(const tyCue& c, int pSubPtr) {
  const tySub& s = aSub[pSubPtr];
  const bool bWithCue = pSubPtr == c.nFirstSubIndex || s.nRelStartMode == JIX_RELSTART_NOT_SET ||
                        s.nRelStartMode == JIX_RELSTART_AS_CUE;
  return bWithCue && s.nRelStartTime <= 0;
}

}  // namespace

void setFastCuePlayCommandString(int pCuePtr) {
  if (pCuePtr < 1 || pCuePtr >= aCue.size()) return;
  tyCue& c = aCue[pCuePtr];
  c.sFastCuePlayCmd.clear();
  if (!gbUseSMS || !fastPlayMethod(c.nActivationMethodReqd)) return;
  // The cue start sends "play" and this text once, so it names playbacks.
  // Only the sub-cues that start at the Go: one that counts down, or waits
  // for the sub-cue before it, sends its own play when it starts.
  std::string s;
  for (int j = c.nFirstSubIndex; j >= 1 && j < aSub.size(); j = aSub[j].nNextSubIndex) {
    if (!aSub[j].bSubTypeF || !subStartsAtGo(c, j)) continue;
    for (int k = aSub[j].nFirstAudIndex; validItem(k); k = aAud[k].nNextAudIndex) {
      const tyAud& a = aAud[k];
      if (a.bContainsLoop && a.nLoopXFadeTime > 0) return;  // such a cue starts item by item
      if (a.nFileState != 1) continue;  // no playbacks of its own now
      const std::string sList = trimBlanks(a.sSyncPChanList);
      if (!sList.empty() && (s + " ").find(" " + sList + " ") == std::string::npos) s += " " + sList;
    }
  }
  c.sFastCuePlayCmd = singleSpaced(s);
}

// ---------------------------------------------------------------- sync points

int setSMSSyncPoint(int pAudPtr, int nKind, int nTime, const std::string& sProc, int nUser) {
  std::lock_guard<std::mutex> g(gmSyncPoints);
  int n = 0;
  for (; n < gnSMSSyncPointCount; ++n) {
    const tySMSSyncPoint& s = gaSyncPoint[static_cast<size_t>(n)];
    if (s.nItem == -1 || (s.nItem == pAudPtr && s.nKind == nKind && s.sProc == sProc)) break;
  }
  if (n >= static_cast<int>(gaSyncPoint.size())) gaSyncPoint.resize(static_cast<size_t>(n + 1 + kSpareSyncSlots));
  gaSyncPoint[static_cast<size_t>(n)] = tySMSSyncPoint{pAudPtr, nKind, nTime, sProc, nUser};
  if (n + 1 > gnSMSSyncPointCount) gnSMSSyncPointCount = n + 1;
  return n;
}

int removeSMSSyncPoint(int pAudPtr, int nSyncPoint) {
  int nFreed = 0;
  {
    std::lock_guard<std::mutex> g(gmSyncPoints);
    if (nSyncPoint < 0 || nSyncPoint >= static_cast<int>(gaSyncPoint.size())) return 0;
    if (gaSyncPoint[static_cast<size_t>(nSyncPoint)].nItem == pAudPtr) {
      gaSyncPoint[static_cast<size_t>(nSyncPoint)] = tySMSSyncPoint{};
      recountSyncPoints();
      nFreed = 1;
    }
  }
  if (validItem(pAudPtr)) {
    tyAud& a = aAud[pAudPtr];
    if (a.nLoopSyncPoint == nSyncPoint) a.nLoopSyncPoint = grAudDef.nLoopSyncPoint;
    if (a.nLoopEndSyncPoint == nSyncPoint) a.nLoopEndSyncPoint = grAudDef.nLoopEndSyncPoint;
  }
  return nFreed;
}

void clearSMSSyncPoints() {
  std::lock_guard<std::mutex> g(gmSyncPoints);
  gaSyncPoint.clear();
  gnSMSSyncPointCount = 0;
}

void checkSMSSyncPoints() {
  if (!gbUseSMS) return;
  for (int n = 0;; ++n) {
    tySMSSyncPoint s;
    {
      std::lock_guard<std::mutex> g(gmSyncPoints);
      if (n >= gnSMSSyncPointCount) return;
      s = gaSyncPoint[static_cast<size_t>(n)];
    }
    if (s.nItem == -1) continue;
    if (checkOnePoint(s)) removeSMSSyncPoint(s.nItem, n);
  }
}

// ---------------------------------------------------------------- loops

void setSMSLoopEnd(int pAudPtr) {
  if (!validItem(pAudPtr)) return;
  removeAudChannelLoopSyncs(pAudPtr, false);
  tyAud& a = aAud[pAudPtr];
  if (gbUseBASSMixer || a.nAbsLoopEnd == 0 || a.nLinkedToAudPtr >= 0) return;
  const int r = takeLoopSyncRecord();
  tyLoopSyncInfo t;
  t.bInUse = 1;
  t.nAudPtr = pAudPtr;
  t.nDevNo = 0;
  t.nChannel1 = a.nPrimaryPChan;
  t.nChannel2 = a.nPrimaryPChan2;
  t.nXFadeTime = a.nLoopXFadeTime;
  t.nPassNo = 1;
  t.nNumLoops = a.nNumLoops;
  t.bXFadeRunning = 0;
  writeLoopRecord(r, t);
  const int nLE = a.nAbsLoopEnd, nX = a.nLoopXFadeTime;
  if (nLE - nX < a.nFileDuration) {
    a.nLoopSyncPoint = setSMSSyncPoint(pAudPtr, 1, nLE - nX, kXFadeProc, r);
    a.nLoopEndSyncPoint = setSMSSyncPoint(pAudPtr, 1, nLE, kLoopEndProc, r);
  } else {
    a.nLoopSyncPoint = setSMSSyncPoint(pAudPtr, 0, 0, kXFadeProc, r);
    a.nLoopEndSyncPoint = grAudDef.nLoopEndSyncPoint;
  }
}

// A cross-fade time typed while the loop plays: the next cross-fade starts
// that long before the loop end and lasts as long. The loop goes on with its
// record and points as they are, the point moved (setting the loop again
// would start its record over at the first pass). A cross-fade under way
// runs on for the time the server was given: the record takes the new time
// when it has ended. A time whose point the pass playing has passed is the
// next pass's. A change to or from no cross-fade, or between the
// repeating and the one-shot form, waits for the next start.
void followSMSLoopXFadeTime(int pAudPtr) {
  if (!validItem(pAudPtr)) return;
  const tyAud& a = aAud[pAudPtr];
  const int nLE = a.nAbsLoopEnd, nX = a.nLoopXFadeTime;
  if (loadFlag(a.bLoopReleased) || nX <= 0 || nLE - nX >= a.nFileDuration) return;
  int r = -1;
  const int n = repeatingXFadePoint(pAudPtr, r);
  if (n < 0) return;
  tyLoopSyncInfo t = loopRecord(r);
  if (!t.bInUse || t.nAudPtr != pAudPtr || t.nXFadeTime <= 0) return;
  // A point moved behind the pass playing would fire at once, cutting the
  // pass short: this pass cross-fades where it was set to, and the
  // cross-fade's start moves the point for the next one.
  if (getSMSTrackTimeInMS(a.sPrimaryPChan) >= nLE - nX) return;
  {
    std::lock_guard<std::mutex> g(gmSyncPoints);
    gaSyncPoint[static_cast<size_t>(n)].nTime = nLE - nX;
  }
  if (t.bXFadeRunning || t.nXFadeTime == nX) return;
  t.nXFadeTime = nX;
  writeLoopRecord(r, t);
}

// The cross-fade time a cross-fade starting at record r's point runs for:
// the item's time once the point has been moved to it, else the record's.
// (A time typed during a cross-fade moves the point at once, but reaches the
// record only at that cross-fade's loop end, which on a short loop may come
// after the next cross-fade's point.)
static int xFadeTimeAtPoint(int pAudPtr, int nLoopRecord, int nRecordTime) {
  int r = -1;
  return xFadePointAtTypedTime(pAudPtr, r) && r == nLoopRecord ? aAud[pAudPtr].nLoopXFadeTime : nRecordTime;
}

// After a cross-fade's start: a time typed that was left for the next pass
// (its point lay behind the pass playing) gets its point now, the incoming
// pass being at the loop start.
static void moveXFadePointForNextPass(int pAudPtr, int nLoopRecord) {
  const tyAud& a = aAud[pAudPtr];
  const int nLE = a.nAbsLoopEnd, nX = a.nLoopXFadeTime;
  if (loadFlag(a.bLoopReleased) || nX <= 0 || nLE - nX >= a.nFileDuration) return;
  int r = -1;
  const int n = repeatingXFadePoint(pAudPtr, r);
  if (n < 0 || r != nLoopRecord) return;
  std::lock_guard<std::mutex> g(gmSyncPoints);
  gaSyncPoint[static_cast<size_t>(n)].nTime = nLE - nX;
}

// The server has no loop start of its own to set: the set that comes in is
// positioned at each cross-fade.
void setSMSLoopStart(int) {}

void LoopSyncProcSMSXFade(int pAudPtr, int nLoopRecord) {
  if (!validItem(pAudPtr) || nLoopRecord < 0) return;
  tyAud& a = aAud[pAudPtr];
  tyLoopSyncInfo t = loopRecord(nLoopRecord);
  const int64_t qNow = sysMilliseconds();
  if (t.bInUse) t.nXFadeTime = xFadeTimeAtPoint(pAudPtr, nLoopRecord, t.nXFadeTime);
  const std::string sFade = t.nXFadeTime >= 1 ? " fadetime " + makeSMSTimeString(t.nXFadeTime) : "";
  t.bXFadeRunning = 1;
  std::string sOut, sIn;
  for (int d = a.nFirstDev; d >= 0 && d <= a.nLastDev && d < 16; ++d) {
    if (!a.sPXChanLeft[d].empty()) {
      sOut += " chan " + a.sPXChanLeft[d] + " gain 0" + sFade;
      sIn += " chan " + a.sPXChanLeft2[d] + " gaindb " + currentGainDB(a.sPXChanLeft[d], a.fCurrLevel[d]) + sFade;
    }
    if (!a.sPXChanRight[d].empty()) {
      sOut += " chan " + a.sPXChanRight[d] + " gain 0" + sFade;
      sIn += " chan " + a.sPXChanRight2[d] + " gaindb " + currentGainDB(a.sPXChanRight[d], a.fCurrLevel[d]) + sFade;
    }
  }
  const std::string sLog = logName("LoopSyncProcSMSXFade", pAudPtr);
  if (a.qLoopStartSamplePos < 0) {
    if (makeSMSTimeString(a.nAbsLoopStart) != getSMSTrackStartTime(a.sPrimaryPChan2))
      sendSMSCommandProc("set chan " + a.sPChanList2 + loopStartOption(a), 1, sLog, 0);
  } else {
    sendSMSCommandProc("set chan " + a.sPChanList2 + loopStartOption(a), 1, sLog, 0);
  }
  if (getSMSTrackStatus(a.sPrimaryPChan2) == "play") sendSMSCommandProc("stop " + a.sPChanList2, 1, sLog, 0);
  sendSMSCommandProc("set " + trimBlanks(sOut) + " " + trimBlanks(sIn), 1, sLog, 0);
  sendSMSCommandProc("set chan " + a.sPChanList2 + " mute off", 1, sLog, 0);
  sendSMSCommandProc("play " + a.sPChanList2, 1, sLog, 0);
  a.qXFadeStartTime = qNow;
  swapSets(a);
  if (t.bInUse) {
    writeLoopRecord(nLoopRecord, t);
    moveXFadePointForNextPass(pAudPtr, nLoopRecord);
  }
  buildGetSMSCurrInfoCommandStrings();
}

void LoopSyncProcSMSLE(int pAudPtr, int nLoopRecord) {
  if (!validItem(pAudPtr)) return;
  // Once per cross-fade: the poll that shows the reset may come a pass late.
  tyLoopSyncInfo t = loopRecord(nLoopRecord);
  if (!t.bInUse || !t.bXFadeRunning) return;
  t.bXFadeRunning = 0;
  // A time typed during the cross-fade just ended, already followed by the
  // cross-fade point, is the next cross-fade's.
  int r = -1;
  const tyAud& b = aAud[pAudPtr];
  const int n = repeatingXFadePoint(pAudPtr, r);
  if (n >= 0 && r == nLoopRecord && b.nLoopXFadeTime > 0) {
    std::lock_guard<std::mutex> g(gmSyncPoints);
    if (gaSyncPoint[static_cast<size_t>(n)].nTime == b.nAbsLoopEnd - b.nLoopXFadeTime) t.nXFadeTime = b.nLoopXFadeTime;
  }
  writeLoopRecord(nLoopRecord, t);
  const tyAud& a = aAud[pAudPtr];
  const std::string sLog = logName("LoopSyncProcSMSLE", pAudPtr);
  sendSMSCommandProc("set chan " + a.sPChanList2 + loopStartOption(a), 1, sLog, 0);
  sendSMSCommandProc("rewind " + a.sPChanList2, 1, sLog, 0);
}
