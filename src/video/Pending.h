#pragma once
// Video-side tables that the device maps read and that are not built yet;
// the least that keeps their readers at their place.
#include <string>
#include <vector>

// A video-audio device (audio renderer) the video library offers; entry 0
// is the default one.
struct tyVideoAudioDev {
  std::string sVidAudName{};
  bool bInitialized{};
};
extern std::vector<tyVideoAudioDev> gaVideoAudioDevs;
extern int gnVideoAudioDevCount;

// Full-volume value of video audio: 255 for xVideo and TVideoGrabber, else 100.
void setVideoAudioFullVolume(int nVideoLibrary);
void initTVG();
void destroyAllTVGControls();
// With DirectShow, closes the video of every target that shows a video file.
void closeVideoTargetsForTerminate(int nVideoLibrary);
// Rebuild the audio renderers of the video kit (gaVideoAudioDevs).
void loadArrayVideoAudioDevs();
void loadArrayVideoAudioDevsForXVideo();
// Marks entry n of the video-capture device list initialised.
void markVideoCaptureDevInitialised(int n);
// Applies every playing video's level again after the master level changed.
void reapplyVideoLevelsForMaster();
