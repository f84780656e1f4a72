#include "video/Pending.h"

std::vector<tyVideoAudioDev> gaVideoAudioDevs{{"Windows Default Sound Device", false}};
