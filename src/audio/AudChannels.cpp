// The process-wide values that every part of the file channels reads.
#include "audio/AudChannels.h"

int64_t gqTimeNow = 0;
int gnMinFadeTime = 50;
float gfMaxBVLevel = 1.0f;
