// Stand-ins for video and the output screens (see Pending.h): no output
// target exists and no picture or video is analysed while video is not built.
#include "video/Pending.h"

void setVideoRendererFlag(int) {}
void setVidPicTargets() {}
bool gbWindowedVideo = false;
// The cache stays empty (no picture is shared) and the log records nothing
// until video is built.
std::vector<tyPicCacheEntry> gaPicCache;
void logFreeImage(int, int) {}
void setMaxAndMinOutputScreen() {}
void setMonitorPin() {}
void setVidPicWindowVisible(int, bool) {}
void freeLogoImages() {}
void convertOldVidAudDevNames() {}
std::string getPictureInfo(const std::string&, int) { return ""; }
void getVideoInfoForAud(int) {}
// Until the video library lists its renderers, only the default one is known.
std::vector<tyVideoAudioDev> gaVideoAudioDevs{{"Default Sound Device", 2, false}};
int gnVideoAudioDevCount = 1;
