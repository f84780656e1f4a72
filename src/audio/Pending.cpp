#include "audio/Pending.h"
#include "platform/audio/JixAudio.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "audio/AudOpen.h"

std::string gsAudioPluginExts;

void resetPerDeviceChannelFields() {}

void setLoopSyncLoopSetting(int, bool) {}
void clearLoopSyncs() {}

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

void openInputChannels(int) {}

// No loop cross-fades or playlists yet.

void stopLiveInput(int, int) {}
void processInputsOff(int) {}

