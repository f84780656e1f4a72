#include "audio/DeviceState.h"

// No device change resets the playlist channel fields yet.
void resetPerDeviceChannelFields() {}

bool gbLinkedMixers = false;
