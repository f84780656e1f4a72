#pragma once
// The xVideo kit made usable: bound at start, initialised on the first video
// opened with it, given the renderer chosen in the preferences, and asked
// for its audio renderers, which are the computer's video-audio devices.
// Also the video-audio device test of the production properties.
#include <string>
#include <vector>

// ---- Binding and set-up.
// The result of the first binding; later calls give it again.
bool bindXVideoLibrary();
extern bool gbXVideoInitialised;
// The kit's version in upper-case hexadecimal, and the folder its plug-ins
// were loaded from (both set by initXVideo).
extern std::string gsXVideoVersion;
extern std::string gsXVideoPluginsFolder;
extern int gnXVideoCoreSplitterPlugin, gnXVideoCoreDecoderPlugin;
// Once per run, on the first video opened: the engine starts, draws into
// the canvases, loads its plug-ins and takes the renderer.
void initXVideo();
void freeXVideo();
// Gives the kit the renderer of the preferences, and for the windowless
// renderers the dummy window and the stream count.
void setVideoRenderer();

// ---- Video-audio devices: the kit's audio renderers. Entry 0 is the
// default device; a video-audio device's nPhysDevPtr is an index here.
struct tyVideoAudioDev {
  int nRendererIndex{};
  std::string sVidAudName{};
  int nOutputs{2};
  bool bInitialized{};
};
extern std::vector<tyVideoAudioDev> gaVideoAudioDevs;
extern int gnVideoAudioDevCount;
void loadArrayVideoAudioDevsForXVideo();

// ---- The video-audio device test: the production's test file played
// through xVideo on the renderer of the production properties' current
// video-audio device.
extern int gnVidAudTestStream;
void openVidAudTestFile();
void startVidAudTest();
void setVidAudTestLevel(float fLevel);
void stopVidAudTest();
