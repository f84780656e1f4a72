#include "audio/Pending.h"
#include "platform/audio/JixAudio.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "audio/AudOpen.h"

std::string gsAudioPluginExts;

void clearFilePreviewChannel() {}
void freeGaplessStreams(bool) {}
void resetPerDeviceChannelFields() {}

void setLoopSyncLoopSetting(int, bool) {}
void clearLoopSyncs() {}
void setGaplessInfo() {}
void buildAudSetArray() {}

// No marker file or WAV chunk is read yet: files have no named positions.
int analyzeMrkFile(const std::string&, uint32_t) { return -1; }
void analyzeWavFile(const std::string&) {}

// No gapless sequence is ever formed yet.
std::vector<tyGaplessSeq> gaGaplessSeq;
uint32_t createGaplessStreamIfReqd(int, int) { return 0; }

// No loop procedures yet: a loop is not heard again.
void LoopSyncProcMixTime(HSYNC, DWORD, DWORD, void*) {}
void LoopSyncProcHearXFade(HSYNC, DWORD, DWORD, void*) {}
void LoopSyncProcHearLE(HSYNC, DWORD, DWORD, void*) {}

// The link set as the links leave it: the item, then the items linked to it.
int aAudSet(int pAudPtr, int n) {
  if (n == 0) return pAudPtr;
  int nFound = 0;
  for (int k = 1; k <= gnLastAud; k++)
    if (aAud[k].nLinkedToAudPtr == pAudPtr && ++nFound == n) return k;
  return -1;
}
void setLinksOneAud(int) {}
void removeLinksOneAud(int) {}
void checkAudTimes(int) {}
void releaseAudLoop(int) {}
void SyncProcLinkPos(HSYNC, DWORD, DWORD, void*) {}
void reposAuds(int, int, int, int, int) {}

// No loop cross-fades or playlists yet.
void continueXfade(int) {}
void setPLLevels(int, int, int, int) {}
// No gapless sequence or playlist fades yet.
int gnOpenGaplessVideoSeq = -1;
void freeDeadGaplessStreams() {}
void setPLFades(int) {}

void stopChannelSlides(int) {}

// Until the loop release lands, sync removal is the least that keeps an
// item from carrying two sets of syncs: every handle is taken off its
// channel and the item's loop sync records are freed. The library removes a
// sync from whichever channel it is on.
namespace {
void removeSyncHandle(int& nSync, int nChannel) {
  if (nSync && nChannel) BASS_ChannelRemoveSync(static_cast<DWORD>(nChannel), static_cast<DWORD>(nSync));
  nSync = 0;
}
int firstSyncChannel(const tyAud& a) {
  if (a.nFirstDev < 0) return 0;
  return a.bSplitStreams ? a.nChannel[static_cast<size_t>(a.nFirstDev)] : a.nSourceChannel;
}
}  // namespace

int removeAudChannelLoopSyncs(int pAudPtr, bool) {
  tyAud& a = aAud[pAudPtr];
  const int nChannel = firstSyncChannel(a);
  for (int* pSync : {&a.nLoopMixTimeSync, &a.nLoopXFadeSync, &a.nLoopXFadeSyncAlt, &a.nLoopEndSync,
                     &a.nLoopEndSyncAlt})
    removeSyncHandle(*pSync, nChannel);
  for (int r = 1; r <= gnLastLoopSyncInfo && r < gaLoopSyncInfo.size(); r++)
    if (gaLoopSyncInfo[r].bInUse && gaLoopSyncInfo[r].nAudPtr == pAudPtr) gaLoopSyncInfo[r].bInUse = 0;
  return 0;
}
int removeAudChannelPlayEndSyncs(int pAudPtr) {
  tyAud& a = aAud[pAudPtr];
  if (a.nFirstDev < 0) return 0;
  const int nChannel = firstSyncChannel(a);
  for (int* pSync : {&a.nPosEndSync, &a.nPosEndSyncAlt, &a.nEndSync, &a.nEndSyncAlt})
    removeSyncHandle(*pSync, nChannel);
  return 0;
}

void resetGaplessFirstAudPtrsIfReqd() {}
