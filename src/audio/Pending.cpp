#include "audio/Pending.h"
#include "platform/audio/JixAudio.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "audio/AudOpen.h"

std::string gsAudioPluginExts;

void freeGaplessStreams(bool) {}
void resetPerDeviceChannelFields() {}

void setLoopSyncLoopSetting(int, bool) {}
void clearLoopSyncs() {}
void setGaplessInfo() {}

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

// No gapless sequence is ever formed yet.
std::vector<tyGaplessSeq> gaGaplessSeq;
uint32_t createGaplessStreamIfReqd(int, int) { return 0; }

void openInputChannels(int) {}

// No loop cross-fades or playlists yet.
void setPLLevels(int, int, int, int) {}
// No gapless sequence or playlist fades yet.
int gnOpenGaplessVideoSeq = -1;
void freeDeadGaplessStreams() {}
void setPLFades(int) {}

void stopLiveInput(int, int) {}
void processInputsOff(int) {}

void resetGaplessFirstAudPtrsIfReqd() {}
