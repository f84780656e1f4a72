#pragma once
// Stand-ins for the video subsystem's audio renderers that the device maps
// use and that are not built yet: the list holds only the default renderer.
#include <string>
#include <vector>

struct tyVideoAudioDev {
  std::string sVidAudName;
  bool bVidAudInitialized = false;
};
// The video kits' audio renderers; entry 0 is the default one.
extern std::vector<tyVideoAudioDev> gaVideoAudioDevs;
