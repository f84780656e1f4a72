#include "audio/Pending.h"
#include "platform/audio/JixAudio.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "audio/AudOpen.h"

std::string gsAudioPluginExts;

void resetPerDeviceChannelFields() {}

void setLoopSyncLoopSetting(int, bool) {}
void clearLoopSyncs() {}


// No loop cross-fades or playlists yet.


