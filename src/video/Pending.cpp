// Least stand-ins for video-side tables not built yet (see Pending.h).
#include "video/Pending.h"

// Until the video library lists its renderers, only the default one is known.
std::vector<tyVideoAudioDev> gaVideoAudioDevs{{"Default Sound Device", 2, false}};
int gnVideoAudioDevCount = 1;
