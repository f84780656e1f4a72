#pragma once
// Video-side tables that the device maps read and that are not built yet;
// the least that keeps their readers at their place.
#include <string>
#include <vector>

// A video-audio device (audio renderer) the video library offers; entry 0
// is the default one.
struct tyVideoAudioDev {
  std::string sVidAudName{};
  int nOutputs{2};
  bool bInitialized{};
};
extern std::vector<tyVideoAudioDev> gaVideoAudioDevs;
extern int gnVideoAudioDevCount;
