// The loop and end sync points of an audio-file item, and the end-of-play
// sync procedure that the audio library calls.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>

#include "audio/AtomicFlag.h"
#include "audio/AudLoops.h"
#include "audio/BassChanInfo.h"
#include "audio/FileFormat.h"
#include "audio/DeviceState.h"
#include "common/Labels.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/sys/Sys.h"
#include "startup/Globals.h"
#include "startup/Tracing.h"

JixChunkedArray<tyLoopSyncInfo> gaLoopSyncInfo("gaLoopSyncInfo()");
int gnLastLoopSyncInfo = 0;

namespace {

constexpr int kHandleKindSync = 9;
constexpr int kLoopSyncInitialSlots = 52;

void* userOf(int nValue) { return reinterpret_cast<void*>(static_cast<intptr_t>(nValue)); }
int valueOf(void* pUser) { return static_cast<int>(reinterpret_cast<intptr_t>(pUser)); }

// Every loop and end sync is made in the mixing pass, at its exact frame:
// with mixers the channels are mixer sources, without them the engine mixes
// the played channels itself. A sync left to the library's sync thread acts
// whenever that thread runs, milliseconds after its frame, differently each
// time: a loop would jump back from past its end and an end would cut the
// sound wherever it happened to be.
int setItemSync(int nChannel, DWORD nType, QWORD qPos, SYNCPROC* pProc, int nUser, const std::string& sProcName) {
  HSYNC hSync;
  if (gbUseBASSMixer)
    hSync = BASS_Mixer_ChannelSetSync(static_cast<DWORD>(nChannel), nType | BASS_SYNC_MIXTIME, qPos, pProc,
                                      userOf(nUser));
  else
    hSync = BASS_ChannelSetSync(static_cast<DWORD>(nChannel), nType | BASS_SYNC_MIXTIME, qPos, pProc, userOf(nUser));
  logNewHandle(kHandleKindSync, static_cast<int>(hSync), sProcName);
  return static_cast<int>(hSync);
}

int64_t secondsToBytes(int nChannel, double dSeconds) {
  return static_cast<int64_t>(BASS_ChannelSeconds2Bytes(static_cast<DWORD>(nChannel), dSeconds));
}

bool loopEndIsCuePoint(const tyAud& a) { return a.qLoopEndSamplePos >= 0 && a.dLoopEndCPTime >= 0.0; }

// Pauses the item's channels where its end was reached, from the library's thread.
void pauseChannelsAtEnd(const tyAud& a) {
  for (int d = a.nFirstDev; d >= 0 && d <= a.nLastDev; d++) {
    const DWORD nMain = static_cast<DWORD>(a.nChannel[static_cast<size_t>(d)]);
    const DWORD nAlt = static_cast<DWORD>(a.nAltChannel[static_cast<size_t>(d)]);
    if (gbUseBASSMixer) {
      if (nMain) {
        BASS_ChannelStop(nMain);
        BASS_Mixer_ChannelFlags(nMain, BASS_MIXER_CHAN_PAUSE, BASS_MIXER_CHAN_PAUSE);
      }
      if (nAlt) BASS_Mixer_ChannelFlags(nAlt, BASS_MIXER_CHAN_PAUSE, BASS_MIXER_CHAN_PAUSE);
    } else {
      if (nMain) BASS_ChannelPause(nMain);
      if (nAlt) BASS_ChannelPause(nAlt);
    }
  }
}

struct tyLoopBytes {
  int64_t qEnd = 0;    // the loop end
  int64_t qXFade = 0;  // the cross-fade start, the loop end when none
};

// Where an item's loop turns and where a cross-fade of nXFadeTime begins, in
// bytes of its source stream.
tyLoopBytes loopBytes(const tyAud& a, int nXFadeTime) {
  const int nSrc = a.nSourceChannel;
  // A loop end at the file's end (its last millisecond, where the positions
  // cut a later one) is the end of the stream: the loop turns after the
  // file's last frame, which every pass plays. A sync on the last byte would
  // turn before that frame and cut it from every pass.
  const int64_t qLen = static_cast<int64_t>(BASS_ChannelGetLength(static_cast<DWORD>(nSrc), BASS_POS_BYTE));
  const bool bCuePoint = loopEndIsCuePoint(a);
  const bool bXFade = nXFadeTime > 0;
  const bool bFileEnd = !bCuePoint && a.nFileDuration > 0 && a.nAbsLoopEnd >= a.nFileDuration - 1;
  tyLoopBytes b;
  if (bCuePoint)
    b.qEnd = a.qLoopEndSamplePos * static_cast<int64_t>(a.nBytesPerFrame);
  else
    b.qEnd = bFileEnd ? qLen : secondsToBytes(nSrc, a.nAbsLoopEnd / 1000.0);
  b.qEnd = std::min(b.qEnd, qLen);
  b.qXFade = b.qEnd;
  if (bXFade && bCuePoint)
    b.qXFade = secondsToBytes(nSrc, a.dLoopEndCPTime - nXFadeTime / 1000.0);
  else if (bXFade)
    b.qXFade = bFileEnd ? qLen - secondsToBytes(nSrc, nXFadeTime / 1000.0)
                        : secondsToBytes(nSrc, (a.nAbsLoopEnd - nXFadeTime) / 1000.0);
  b.qXFade = std::min(b.qXFade, qLen);
  return b;
}

// Takes a sync off whichever of two channels holds it: the channel it was
// on, 0 when neither took the removal.
int removeSyncFromEither(int hSync, int nCh1, int nCh2) {
  for (int nCh : {nCh1, nCh2}) {
    if (!nCh) continue;
    const BOOL bDone = gbUseBASSMixer ? BASS_Mixer_ChannelRemoveSync(static_cast<DWORD>(nCh), static_cast<HSYNC>(hSync))
                                      : BASS_ChannelRemoveSync(static_cast<DWORD>(nCh), static_cast<HSYNC>(hSync));
    if (bDone) return nCh;
  }
  return 0;
}

}  // namespace

bool moveCrossFadeStartSyncs(int pAudPtr, int r, int nOldXFadeTime) {
  tyAud& a = aAud[pAudPtr];
  const int d0 = a.nFirstDev;
  if (d0 < 0 || d0 >= JIX_MAX_DEV_PER_AUD || !a.nSourceChannel) return true;
  const int nMain = a.nChannel[static_cast<size_t>(d0)];
  const int nAlt = a.nAltChannel[static_cast<size_t>(d0)];
  if (!nMain || !nAlt || !a.nLoopXFadeSync || !a.nLoopXFadeSyncAlt) return true;
  const int64_t qOld = loopBytes(a, nOldXFadeTime).qXFade;
  const tyLoopBytes b = loopBytes(a, a.nLoopXFadeTime);
  if (b.qXFade == b.qEnd) return true;  // no room for a cross-fade: left to the next start
  // The pass playing must be clear of both cross-fade starts, with room for
  // what the mixer takes ahead: a start moved behind it would never come,
  // and one moved just ahead of it would come twice.
  const int64_t qPos = static_cast<int64_t>(BASS_ChannelGetPosition(static_cast<DWORD>(nMain), BASS_POS_BYTE));
  const int64_t qMargin = secondsToBytes(a.nSourceChannel, 0.1);
  if (qPos < 0 || qPos + qMargin >= std::min(qOld, b.qXFade)) return false;
  // Each handle stays on the channel it was on: the removal at the loop's
  // end tells the channels apart by it.
  const int nFirst = removeSyncFromEither(a.nLoopXFadeSync, nMain, nAlt);
  const int nOwn = nFirst ? nFirst : nMain;
  const int nOther = nOwn == nMain ? nAlt : nMain;
  removeSyncFromEither(a.nLoopXFadeSyncAlt, nOther, nOwn);
  const std::string sProcName = buildAudProcName("moveCrossFadeStartSyncs", pAudPtr);
  a.nLoopXFadeSync = setItemSync(nOwn, BASS_SYNC_POS, static_cast<QWORD>(b.qXFade), LoopSyncProcHearXFade, r, sProcName);
  a.nLoopXFadeSyncAlt =
      setItemSync(nOther, BASS_SYNC_POS, static_cast<QWORD>(b.qXFade), LoopSyncProcHearXFade, r, sProcName);
  return true;
}

// The first free loop sync record, the table grown when none is free.
int takeLoopSyncRecord() {
  for (int r = 1; r <= gnLastLoopSyncInfo; r++)
    if (loopSyncRecordFree(r)) return r;
  gnLastLoopSyncInfo++;
  if (gnLastLoopSyncInfo >= gaLoopSyncInfo.size()) gaLoopSyncInfo.ensureSize(gnLastLoopSyncInfo + 50 + 1);
  return gnLastLoopSyncInfo;
}

bool audPlayEndSyncOccurred(int pAudPtr) { return aAud[pAudPtr].bPlayEndSyncOccurred.load(); }

void setAudPlayEndSyncOccurred(int pAudPtr, bool bValue) {
  tyAud& a = aAud[pAudPtr];
  // Stamped before the mark is raised, so that whoever sees the mark finds its time.
  a.qPlayEndSyncTime = bValue ? sysMilliseconds() : 0;
  a.bPlayEndSyncOccurred = bValue;
}

int64_t audPlayEndSyncTime(int pAudPtr) { return aAud[pAudPtr].qPlayEndSyncTime.load(); }

void setBassLoopStart(int pAudPtr) {
  if (gbUseSMS) return;
  tyAud& a = aAud[pAudPtr];
  if (a.nAbsLoopStart <= 0 || a.nAbsLoopStart > a.nFileDuration)
    a.qLoopStartBytes = 0;
  else if (a.qLoopStartSamplePos >= 0)
    a.qLoopStartBytes = a.qLoopStartSamplePos * static_cast<int64_t>(a.nBytesPerFrame);
  else if (a.nSourceChannel)
    a.qLoopStartBytes = secondsToBytes(a.nSourceChannel, a.nAbsLoopStart / 1000.0);
}

void setBassLoopEnd(int pAudPtr) {
  removeAudChannelLoopSyncs(pAudPtr, false);
  tyAud& a = aAud[pAudPtr];
  // An item without a loop gets no loop syncs, also when it holds a loop
  // start (a loop end then reads as the file's end): they would turn it back.
  if (gbUseSMS || !a.bContainsLoop || a.nAbsLoopEnd == 0 || a.nFirstDev < 0 || !a.nSourceChannel) return;
  const std::string sProcName = buildAudProcName("setBassLoopEnd", pAudPtr);
  const int d0 = a.nFirstDev;
  const int nMain = a.nChannel[static_cast<size_t>(d0)];
  const int nAlt = a.nAltChannel[static_cast<size_t>(d0)];

  const int r = takeLoopSyncRecord();
  tyLoopSyncInfo rec;
  rec.bInUse = 1;
  rec.nAudPtr = pAudPtr;
  rec.nDevNo = d0;
  rec.nChannel1 = nMain;
  rec.nChannel2 = nAlt;
  rec.nXFadeTime = a.nLoopXFadeTime;
  rec.nRelLoopEnd = a.nRelLoopEnd;
  rec.nNumLoops = a.nNumLoops;
  rec.nPassNo = 1;
  rec.bSwapped = 0;
  setNewLoopSyncRecord(r, rec);

  const tyLoopBytes b = loopBytes(a, a.nLoopXFadeTime);
  const int64_t qE = b.qEnd, qX = b.qXFade;

  if (qE == qX) {
    a.nLoopMixTimeSync = setItemSync(nMain, BASS_SYNC_POS, static_cast<QWORD>(qE), LoopSyncProcMixTime, r, sProcName);
    return;
  }
  a.nLoopXFadeSync = setItemSync(nMain, BASS_SYNC_POS, static_cast<QWORD>(qX), LoopSyncProcHearXFade, r, sProcName);
  a.nLoopXFadeSyncAlt = setItemSync(nAlt, BASS_SYNC_POS, static_cast<QWORD>(qX), LoopSyncProcHearXFade, r, sProcName);
  a.nLoopEndSync = setItemSync(nMain, BASS_SYNC_POS, static_cast<QWORD>(qE), LoopSyncProcHearLE, r, sProcName);
  a.nLoopEndSyncAlt = setItemSync(nAlt, BASS_SYNC_POS, static_cast<QWORD>(qE), LoopSyncProcHearLE, r, sProcName);
}

bool endAtIsFileEnd(const tyAud& a) {
  return a.qEndAtSamplePos <= 0 && a.nFileDuration > 0 && a.nEndAt >= a.nFileDuration;
}

void setBassPlayEnd(int pAudPtr) {
  tyAud& a = aAud[pAudPtr];
  if (a.nFileFormat != JIX_FORMAT_AUDIO) return;
  removeAudChannelPlayEndSyncs(pAudPtr);
  if (gbUseSMS) return;
  const std::string sProcName = buildAudProcName("setBassPlayEnd", pAudPtr);

  int nCh1 = 0, nCh2 = 0;
  if (a.bContainsLoop) {
    if (a.nFirstDev >= 0) {
      nCh1 = a.nChannel[static_cast<size_t>(a.nFirstDev)];
      nCh2 = a.nAltChannel[static_cast<size_t>(a.nFirstDev)];
    }
  } else if (a.bSplitStreams) {
    if (a.nFirstDev >= 0) nCh1 = a.nChannel[static_cast<size_t>(a.nFirstDev)];
  } else {
    nCh1 = a.nSourceChannel;
  }
  if (!nCh1) return;

  // At the file's length the end-of-stream sync marks the end.
  if ((a.nEndAt > 0 || a.qEndAtSamplePos > 0) && !endAtIsFileEnd(a)) {
    const int64_t qEnd = a.qEndAtBytePos > 0 ? a.qEndAtBytePos : secondsToBytes(nCh1, a.nAbsEndAt / 1000.0);
    const int64_t qLen = static_cast<int64_t>(BASS_ChannelGetLength(static_cast<DWORD>(nCh1), BASS_POS_BYTE));
    if (qEnd < qLen) {
      a.nPosEndSync = setItemSync(nCh1, BASS_SYNC_POS, static_cast<QWORD>(qEnd), PlayEndSyncProc, pAudPtr, sProcName);
      a.nPosEndSyncAlt =
          nCh2 ? setItemSync(nCh2, BASS_SYNC_POS, static_cast<QWORD>(qEnd), PlayEndSyncProc, pAudPtr, sProcName) : 0;
    }
  }
  a.nEndSync = setItemSync(nCh1, BASS_SYNC_END, 0, PlayEndSyncProc, pAudPtr, sProcName);
  a.nEndSyncAlt = nCh2 ? setItemSync(nCh2, BASS_SYNC_END, 0, PlayEndSyncProc, pAudPtr, sProcName) : 0;
}

// Runs on the library's thread: no lock, no free, no message. The control
// thread sees the flag on its next pass and ends the item.
void PlayEndSyncProc(HSYNC, DWORD, DWORD, void* pUser) {
  const int p = valueOf(pUser);
  if (p <= 0 || p >= aAud.size()) return;
  tyAud& a = aAud[p];
  if (audPlayEndSyncOccurred(p)) return;
  // Only a loop keeps the item going past its end; a loop end read for an
  // item without one (a loop start alone) would leave it playing in silence.
  if (a.bContainsLoop && a.nAbsLoopEnd > 0 && !loadFlag(a.bLoopReleased)) return;
  if (a.bGapless) {
    setAudPlayEndSyncOccurred(p, true);
    return;
  }
  pauseChannelsAtEnd(a);
  setAudPlayEndSyncOccurred(p, true);
  if (a.nLinkedAudCount <= 0) return;
  int nFound = 0;
  for (int k = a.nFirstLinkedAudPtr; k >= 0 && k <= gnLastAud && k < aAud.size() && nFound < a.nLinkedAudCount; k++) {
    if (aAud[k].nLinkedToAudPtr != p) continue;
    setAudPlayEndSyncOccurred(k, true);
    nFound++;
  }
}

void initLoopSyncList() {
  gaLoopSyncInfo.ensureSize(kLoopSyncInitialSlots);
  for (int r = 0; r < gaLoopSyncInfo.size(); r++) gaLoopSyncInfo[r] = tyLoopSyncInfo{};
  gnLastLoopSyncInfo = 0;
}
