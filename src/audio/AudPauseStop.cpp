// Pausing, resuming, stopping, restarting and completing an item, whether it
// still sounds, and holding all mixers together.
#include "audio/BassChanInfo.h"

#include <vector>

#include "model/CueCommon.h"
#include "model/Records.h"
#include "model/SharedConsts.h"
#include "platform/audio/JixAudio.h"

thread_local int gnMixerLockCount = 0;

int pauseAud(int pAudPtr, int bHibernate) {
  // i12-pending
  (void)pAudPtr; (void)bHibernate;
  return 0;
}

void pauseAudChannels(int pAudPtr) {
  // i12-pending
  (void)pAudPtr;
}

void resumeAud(int pAudPtr, int bFromSilence) {
  // i12-pending
  (void)pAudPtr; (void)bFromSilence;
}

void resumeAudChannels(int pAudPtr) {
  // i12-pending
  (void)pAudPtr;
}

void stopAud(int pAudPtr, int bForReplay, int bUseCas, int nVideoStopOpt, int bForceCueState) {
  // i12-pending
  (void)pAudPtr; (void)bForReplay; (void)bUseCas; (void)nVideoStopOpt; (void)bForceCueState;
}

void stopAudChannels(int pAudPtr, int bNoSlide, int bStopVideoOpt, int bUseCas, int nVidPicTarget, int nVideoStopOpt) {
  // i12-pending
  (void)pAudPtr; (void)bNoSlide; (void)bStopVideoOpt; (void)bUseCas; (void)nVidPicTarget; (void)nVideoStopOpt;
}

void completeAud(int pAudPtr) {
  // i12-pending
  (void)pAudPtr;
}

void restartAud(int pAudPtr, int bFlag) {
  // i12-pending
  (void)pAudPtr; (void)bFlag;
}

int isAudPlaying(int pAudPtr) {
  // i12-pending
  (void)pAudPtr;
  return 0;
}

void setFileStateEtc(int pAudPtr) {
  if (pAudPtr < 0) return;
  tyAud& a = aAud[pAudPtr];
  bool bValid = a.nFileState == 1 && a.nFirstDev >= 0 && a.nChannel[a.nFirstDev] != 0;
  if (bValid) {
    BASS_CHANNELINFO info{};
    bValid = BASS_ChannelGetInfo(static_cast<DWORD>(a.nChannel[a.nFirstDev]), &info);
  }
  if (bValid) return;
  // The stream went with the undone change: the item has to be opened again.
  a.nFileState = 0;
  a.nAudState = JIX_CUE_STATE_NOT_LOADED;
  a.nChannel.fill(0);
  a.nAltChannel.fill(0);
}

namespace {

// The mixers this thread holds now. The library nests its channel locks, so
// a forced lock while they are held must not take them a second time, and an
// unlock lets go of exactly the mixers that were taken (a mixer made in
// between was never locked).
thread_local std::vector<uint32_t> tlHeldMixers;
thread_local bool tlMixersHeld = false;

void holdAllMixers() {
  if (tlMixersHeld) return;
  tlHeldMixers.clear();
  for (int m = 0; m < gnMixerStreamCount; m++) {
    const uint32_t h = gaMixerStreams[m].nMixerHandle;
    if (h != 0 && BASS_ChannelLock(h, TRUE)) tlHeldMixers.push_back(h);
  }
  tlMixersHeld = true;
}

void releaseAllMixers() {
  if (!tlMixersHeld) return;
  // In reverse: the last lock let go applies this thread's batch of changes.
  for (auto it = tlHeldMixers.rbegin(); it != tlHeldMixers.rend(); ++it) BASS_ChannelLock(*it, FALSE);
  tlHeldMixers.clear();
  tlMixersHeld = false;
}

}  // namespace

void lockAllMixerStreams(const std::string& sCaller, int bLock, int bForce, int nSite) {
  (void)sCaller;  // the caller and its site only name it in diagnostics
  (void)nSite;
  if (bLock) {
    gnMixerLockCount++;
    if (gnMixerLockCount == 1 || bForce) {
      holdAllMixers();
      gnMixerLockCount = 1;
    }
    return;
  }
  // An unlock without its lock lets nothing go, so that the next lock still locks.
  if (gnMixerLockCount <= 0 && !bForce) return;
  if (gnMixerLockCount == 1 || bForce) {
    releaseAllMixers();
    gnMixerLockCount = 1;
  }
  gnMixerLockCount--;
}

void listStreamStatuses() {
  // i12-pending
}
