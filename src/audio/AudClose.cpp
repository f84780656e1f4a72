// Closing an item, and the free-stream list: streams that may not be freed at
// once wait there until the control thread frees them.
#include <atomic>
#include <cstdint>
#include <string>

#include "audio/BassChanInfo.h"
#include "audio/FileFormat.h"
#include "audio/AudLoops.h"
#include "audio/DeviceState.h"
#include "common/Labels.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/audio/JixAudio.h"
#include "platform/sys/Sys.h"
#include "playback/MidiFile.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "video/Blender.h"
#include "video/RotateImage.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/mmedia2.h"

JixChunkedArray<tyFreeStream> gaFreeStreams("gaFreeStreams()");
int gnFreeStreamsPending = 0;

namespace {

constexpr int kFreeListInitialSlots = 51;
constexpr int kFreeListGrowth = 10;
constexpr int64_t kFreeDelayMs = 120;
constexpr int kVideoLibTVG = 4;
constexpr int kMaxVidPicTarget = 9;

DWORD h(int nChannel) { return static_cast<DWORD>(nChannel); }

// Pictures go through the capture library as videos when it is the video
// library and does not draw pictures itself.
bool picturesAsVideos() {
  return grVideoDriver.nVideoPlaybackLibrary == kVideoLibTVG && !grVideoDriver.bTVGUse2DDrawingForImages;
}

std::atomic_ref<int> atomicInt(int& n) { return std::atomic_ref<int>(n); }

void addPending(int nDelta) {
  atomicInt(gnFreeStreamsPending).fetch_add(nDelta, std::memory_order_acq_rel);
  // The control pass frees them.
  if (nDelta > 0) wakeControlPass();
}

bool cueStartsOnDemand(int pCuePtr) {
  if (pCuePtr <= 0 || pCuePtr >= aCue.size()) return false;
  const int nMethod = aCue[pCuePtr].nActivationMethodReqd;
  return (nMethod & JIX_ACT_HOTKEY_BIT) || (nMethod & JIX_ACT_EXT_BIT) || nMethod == JIX_ACT_CALL_CUE;
}

// An audio item whose opening failed on one device (one the production has
// not assigned, say) is left closed in error with the streams it made on its
// other devices: closing frees those too.
bool holdsAudioStreams(const tyAud& a) {
  if (a.nFileFormat != JIX_FORMAT_AUDIO || !gbUseBASS) return false;
  if (a.nSourceChannel || a.nAltSourceChannel) return true;
  for (size_t d = 0; d < JIX_MAX_DEV_PER_AUD; d++)
    if (a.nChannel[d] || a.nAltChannel[d]) return true;
  return false;
}

bool startedInEditor(const tyAud& a) {
  return a.nSubIndex > 0 && a.nSubIndex < aSub.size() && aSub[a.nSubIndex].bStartedInEditor;
}

// Queues a request on the list: the first free slot, the list grown by ten
// when every slot is pending.
void queueFreeRequest(const tyFreeStream& rRequest) {
  int nSlot = -1;
  for (int n = 0; n < gaFreeStreams.size(); n++) {
    tyFreeStream& e = gaFreeStreams[n];
    if (!atomicInt(e.bBusy).load(std::memory_order_acquire) && atomicInt(e.bFreed).load(std::memory_order_acquire)) {
      nSlot = n;
      break;
    }
  }
  if (nSlot < 0) {
    nSlot = gaFreeStreams.size();
    gaFreeStreams.ensureSize(nSlot + kFreeListGrowth);
  }
  tyFreeStream& e = gaFreeStreams[nSlot];
  atomicInt(e.bBusy).store(1, std::memory_order_release);
  e.nStream = rRequest.nStream;
  e.nBassDevice = rRequest.nBassDevice;
  e.nMixerPtr = rRequest.nMixerPtr;
  e.qRequested = rRequest.qRequested;
  e.nFileMemPtr = rRequest.nFileMemPtr;
  e.nAudPtr = rRequest.nAudPtr;
  e.nDevNo = rRequest.nDevNo;
  e.bInMixer = rRequest.bInMixer;
  e.bSplitSource = rRequest.bSplitSource;
  atomicInt(e.bFreed).store(0, std::memory_order_release);
  addPending(1);
  atomicInt(e.bBusy).store(0, std::memory_order_release);
}

void freeAudioFileStreams(int p, int d) {
  tyAud& a = aAud[p];
  const size_t i = static_cast<size_t>(d);
  const int nBassDevice = a.nBassDevice[i];
  int nMixerPtr = a.nMixerStreamPtr[i];
  if (a.bSplitStreams) {
    // The split channels go with their source.
    if (a.bGapless) nMixerPtr = -1;
    if (a.nSourceChannel) freeStreamRequest(a.nSourceChannel, nBassDevice, a.nFileMemPtr, p, d, true, nMixerPtr, true);
    if (a.nAltSourceChannel)
      freeStreamRequest(a.nAltSourceChannel, nBassDevice, a.nFileMemPtr, p, d, true, nMixerPtr, true);
    a.nSourceChannel = 0;
    a.nAltSourceChannel = 0;
    a.nChannel[i] = 0;
    a.nAltChannel[i] = 0;
    return;
  }
  const bool bInMixer = nMixerPtr >= 0;
  if (a.nChannel[i]) freeStreamRequest(a.nChannel[i], nBassDevice, a.nFileMemPtr, p, d, bInMixer, nMixerPtr, false);
  if (a.nAltChannel[i])
    freeStreamRequest(a.nAltChannel[i], nBassDevice, a.nFileMemPtr, p, d, bInMixer, nMixerPtr, false);
  a.nChannel[i] = 0;
  a.nAltChannel[i] = 0;
  a.nSourceChannel = 0;
  a.nAltSourceChannel = 0;
}

void freeServerPlaybacks(int p) {
  tyAud& a = aAud[p];
  if (a.nFilePlaybackPtr >= 0) freeFilePlaybacks(a.nFilePlaybackPtr);
  if (a.nAltFilePlaybackPtr >= 0) freeFilePlaybacks(a.nAltFilePlaybackPtr);
  a.nFilePlaybackPtr = -1;
  a.nAltFilePlaybackPtr = -1;
  // The freed playbacks go to the next file opened: the item names them no
  // more, so that its stop, fade or poll reply cannot reach that file.
  a.nPrimaryPChan = -1;
  a.nPrimaryPChan2 = -1;
  a.sPrimaryPChan.clear();
  a.sPrimaryPChan2.clear();
  a.sPChanList.clear();
  a.sPChanList2.clear();
  if (a.nInfoStream) {
    BASS_StreamFree(h(a.nInfoStream));
    logFreeHandle(a.nInfoStream, buildAudProcName("freeOneAudStream", p));
    a.nInfoStream = 0;
  }
}

void hidePictureOnItsTargets(int p) {
  for (int t = 1; t <= kMaxVidPicTarget; t++)
    if (vidPicTargetShowsAud(t, p)) hidePicture(p, t, 0);
}

}  // namespace

void closeAud(int pAudPtr, bool bResetIfEnded, bool bEndAud) {
  tyAud& a = aAud[pAudPtr];
  if (a.bAudTypeA && !a.bLogo && grVideoDriver.nVideoPlaybackLibrary == kVideoLibTVG)
    removeAudFromFadeAudArray(pAudPtr);
  if (a.nLinkedAudCount > 0) removeLinksOneAud(pAudPtr);

  // The editor's held copy of the item keeps its play settings only, no file
  // state, so closing leaves it as it is: nHoldAudPtr indexes that copy, not
  // another item.
  bool bStreamsFreed = false;
  if (a.nFileFormat == 5 && !startedInEditor(a)) {
    a.nFileState = 0;
  } else if (a.nFileFormat == JIX_FORMAT_IMAGE && startedInEditor(a) && !picturesAsVideos()) {
    // The editor's preview keeps its picture.
  } else if (a.nFileState == 1 || holdsAudioStreams(a)) {
    if (isActiveState(a.nAudState)) {
      const bool bVidPic = a.nFileFormat == JIX_FORMAT_VIDEO || a.nFileFormat == JIX_FORMAT_IMAGE;
      stopAudChannels(pAudPtr, false, false, false, bVidPic ? a.nVidPicTarget : -1, 1);
    }
    freeAudStreams(pAudPtr);
    bStreamsFreed = true;
    a.nFileState = 0;
    a.nFileMemPtr = -1;
    a.nImageCachePtr = -1;
  }

  if (a.nAudState == JIX_CUE_STATE_STANDBY && a.nCueIndex < gnStandbyCuePtr)
    endOfAud(pAudPtr, JIX_CUE_STATE_COMPLETED);

  if (a.nFileFormat == JIX_FORMAT_IMAGE && !picturesAsVideos()) {
    hidePictureOnItsTargets(pAudPtr);
    a.bReloadImage = true;
  } else if (a.nFileFormat == JIX_FORMAT_VIDEO || a.nFileFormat == JIX_FORMAT_IMAGE) {
    if (!bStreamsFreed) closeVideo(pAudPtr);
    a.bReloadImage = true;
  }

  if (bResetIfEnded && (a.nAudState >= JIX_CUE_STATE_FIRST_ENDED || cueStartsOnDemand(a.nCueIndex))) {
    a.nAudState = JIX_CUE_STATE_NOT_LOADED;
    freeAudImages(pAudPtr);
  } else if (bEndAud) {
    endOfAud(pAudPtr, JIX_CUE_STATE_COMPLETED);
  }
  setIgnoreDevInds(pAudPtr, false);
}

void refreshIgnoredDevsOfIdleItem(int pAudPtr) {
  if (!validAud(pAudPtr)) return;
  tyAud& a = aAud[pAudPtr];
  if (!a.bExists || !(a.bAudTypeF || a.bAudTypeP) || isActiveState(a.nAudState)) return;
  const auto aWas = a.bIgnoreDev;
  setIgnoreDevInds(pAudPtr, false);
  if (a.bIgnoreDev == aWas || a.nFileState != 1) return;
  // Its streams were made for the old devices: open it again on the new.
  closeAud(pAudPtr, false, false);
  openMediaFile(pAudPtr, 0, -1, 0, false, false);
}

void refreshIgnoredDevsOfIdleItems() {
  for (int k = 1; k <= gnLastAud && k < aAud.size(); k++) refreshIgnoredDevsOfIdleItem(k);
}

void freeAudStreams(int pAudPtr) {
  removeAudChannelLoopSyncs(pAudPtr, false);
  removeAudChannelPlayEndSyncs(pAudPtr);
  tyAud& a = aAud[pAudPtr];
  if (a.nFileFormat == JIX_FORMAT_AUDIO) {
    for (int d = a.nFirstDev; d >= 0 && d <= a.nLastDev; d++) freeOneAudStream(pAudPtr, d);
    // A device left out since the item was opened moves its first slot past
    // a channel it still holds: split channels went with their source above,
    // a stream of its own is freed here. Read through a const view, which
    // puts no unused slot on the heap.
    const tyAud& r = a;
    for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++)
      if (r.nChannel[static_cast<size_t>(d)] || r.nAltChannel[static_cast<size_t>(d)]) freeOneAudStream(pAudPtr, d);
  } else {
    freeOneAudStream(pAudPtr, 0);
  }
  a.nLoopXFadeSync = 0;
  a.nLoopEndSync = 0;
  a.nLoopMixTimeSync = 0;
  a.nLoopXFadeSyncAlt = 0;
  a.nLoopEndSyncAlt = 0;
}

void freeOneAudStream(int pAudPtr, int nDevNo) {
  switch (aAud[pAudPtr].nFileFormat) {
    case JIX_FORMAT_MIDI:
      closeMidiFile(pAudPtr);
      return;
    case JIX_FORMAT_VIDEO:
      closeVideo(pAudPtr);
      return;
    case JIX_FORMAT_IMAGE:
      if (picturesAsVideos())
        closeVideo(pAudPtr);
      else
        closePicture(pAudPtr);
      return;
    case JIX_FORMAT_AUDIO:
      if (gbUseBASS)
        freeAudioFileStreams(pAudPtr, nDevNo);
      else if (gbUseSMS)
        freeServerPlaybacks(pAudPtr);
      return;
    default:
      return;
  }
}

void initStreamFreeList() {
  gaFreeStreams.ensureSize(kFreeListInitialSlots);
  for (int n = 0; n < gaFreeStreams.size(); n++) gaFreeStreams[n] = tyFreeStream{};
  gnFreeStreamsPending = 0;
}

void freeStreamRequest(int nStream, int nBassDevice, int nFileMemPtr, int pAudPtr, int nDevNo, bool bInMixer,
                       int nMixerPtr, bool bSplitSource) {
  tyFreeStream r;
  r.nStream = nStream;
  r.nBassDevice = nBassDevice;
  r.qRequested = sysMilliseconds();
  r.nFileMemPtr = nFileMemPtr;
  r.nAudPtr = pAudPtr;
  r.nDevNo = nDevNo;
  r.bInMixer = bInMixer ? 1 : 0;
  r.nMixerPtr = nMixerPtr;
  r.bSplitSource = bSplitSource ? 1 : 0;
  r.bFreed = 0;
  // A stream still sliding to silence after a stop is freed once the slide
  // has been heard, not cut off now.
  const bool bStopSliding = pAudPtr > 0 && pAudPtr < aAud.size() && nDevNo >= 0 && nDevNo < JIX_MAX_DEV_PER_AUD &&
                            (aAud[pAudPtr].bStopSliding[nDevNo] || aAud[pAudPtr].bAltStopSliding[nDevNo]);
  if (!gbStoppingEverything && !bStopSliding) {
    freeOneStreamNow(r);
    if (r.bFreed) return;
  }
  // While everything is being stopped every stop slide is left to finish;
  // a stream still sounding on its device waits until it has stopped.
  queueFreeRequest(r);
}

void freeOneStreamNow(tyFreeStream& rFreeStream) {
  const DWORD nStream = h(rFreeStream.nStream);
  bool bFreed = false;
  if (rFreeStream.nMixerPtr >= 0 && !rFreeStream.bSplitSource) {
    if (BASS_Mixer_ChannelRemove(nStream)) bFreed = BASS_StreamFree(nStream) != 0;
    atomicInt(rFreeStream.bFreed).store(1, std::memory_order_release);
  } else if (BASS_ChannelIsActive(nStream) != BASS_ACTIVE_PLAYING || rFreeStream.nBassDevice == 0 ||
             rFreeStream.bInMixer) {
    BASS_StreamFree(nStream);
    bFreed = true;
    atomicInt(rFreeStream.bFreed).store(1, std::memory_order_release);
  } else {
    return;  // still sounding on an output device: tried again later
  }
  // Nothing holds audio files in memory, so no file-memory use count drops.
  const int p = rFreeStream.nAudPtr;
  if (p > 0 && p < aAud.size()) {
    tyAud& a = aAud[p];
    if (rFreeStream.nDevNo == a.nFirstDev && (a.nSourceChannel == rFreeStream.nStream || a.nSourceChannel == 0)) {
      a.nPosEndSync = 0;
      a.nPosEndSyncAlt = 0;
      a.nEndSync = 0;
      a.nEndSyncAlt = 0;
    }
  }
  if (bFreed) logFreeHandle(rFreeStream.nStream, "freeOneStreamNow");
}

void freeStreams(bool bForceAll) {
  int nToTake = atomicInt(gnFreeStreamsPending).load(std::memory_order_acquire);
  if (nToTake <= 0) return;
  const int64_t qNow = sysMilliseconds();
  for (int n = 0; n < gaFreeStreams.size() && nToTake > 0; n++) {
    tyFreeStream& e = gaFreeStreams[n];
    if (atomicInt(e.bBusy).load(std::memory_order_acquire) || atomicInt(e.bFreed).load(std::memory_order_acquire))
      continue;
    nToTake--;
    // A slide is waited for only while it can still be heard: the slide of a
    // stream that has already ended never moves on.
    const DWORD nStream = h(e.nStream);
    const bool bSlideHeard =
        BASS_ChannelIsActive(nStream) == BASS_ACTIVE_PLAYING && BASS_ChannelIsSliding(nStream, BASS_ATTRIB_VOL);
    if (!bForceAll && (qNow - e.qRequested < kFreeDelayMs || bSlideHeard)) continue;
    freeOneStreamNow(e);
    if (e.bFreed) addPending(-1);
  }
}

// No audio file is held in memory in this program, so there is nothing to
// release.
void freeUnusedFileMemory(bool) {}
