// Stand-ins for audio devices and file channels (see Pending.h): no device or
// medium is opened while they are not built.
#include "audio/Pending.h"

#include "platform/audio/JixAudio.h"

#include "model/CueCommon.h"
#include "model/SharedConsts.h"

std::string gsAudioPluginExts;

void initStreamFreeList() {}
void clearFilePreviewChannel() {}
void initLoopSyncList() {}
void freeGaplessStreams(bool) {}
void freeStreams(int) {}
void resetPerDeviceChannelFields() {}
void removeAudChannelLoopSyncs(int) {}
void setBassLoopEnd(int) {}
void setBassPlayEnd(int) {}

void setFileStateEtc(int) {}
void openMediaFile(int, int, int, int, int, int) {}
void closeAud(int, int, int) {}
void setLoopSyncLoopSetting(int, bool) {}
void clearLoopSyncs() {}
void setGaplessInfo() {}
void freeUnusedFileMemory(int) {}
void buildAudSetArray() {}

// The counts follow the file channels' rule.
void setInputOnOffCounts(int pAudPtr) {
  tyAud& a = aAud[pAudPtr];
  a.nInputsOnCount = 0;
  a.nInputsOffCount = 0;
  for (int i = 0; i < JIX_MAX_DEV_PER_AUD; i++) {
    if (a.sInputLogicalDev[i].empty()) continue;
    if (a.bInputOff[i])
      a.nInputsOffCount++;
    else
      a.nInputsOnCount++;
  }
}

// No release pass yet: the stream is freed at once.
void freeStreamRequest(unsigned int nStream, int, int, int, int, int, int, int) { BASS_StreamFree(nStream); }

// No marker file or WAV chunk is read yet: files have no named positions.
int analyzeMrkFile(const std::string&, uint32_t) { return -1; }
void analyzeWavFile(const std::string&) {}

// No gapless sequence is ever formed yet.
std::vector<tyGaplessSeq> gaGaplessSeq;
uint32_t createGaplessStreamIfReqd(int, int) { return 0; }
