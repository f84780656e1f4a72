#include "audio/Pending.h"

std::string gsAudioPluginExts;

// No device change resets the playlist channel fields yet.
void resetPerDeviceChannelFields() {}

bool gbLinkedMixers = false;
