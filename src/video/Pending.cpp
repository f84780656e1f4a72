#include "video/Pending.h"
#include "model/CueCommon.h"
#include "common/Labels.h"
#include "startup/Tracing.h"
#include "platform/gui/Gui.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"

void setVideoRendererFlag(int) {}
void convertOldVidAudDevNames() {}

// ---- Used by the device maps and the opening and closing of productions.
std::vector<tyVideoAudioDev> gaVideoAudioDevs{{"Default Sound Device", 2, false}};
int gnVideoAudioDevCount = 1;

void setVideoAudioFullVolume(int) {}
void initTVG() {}
void destroyAllTVGControls() {}
void closeVideoTargetsForTerminate(int) {}
void loadArrayVideoAudioDevs() {}
void loadArrayVideoAudioDevsForXVideo() {}
void markVideoCaptureDevInitialised(int) {}

// No TVideoGrabber controls and no grabbed frames yet.

void createTVGControl(int) {}
void showMyVideoFrame(int, int, int) {}
void prepareVidPicFadeFromImage(int, int, int, bool) {}

bool gbVideosInVideoWindows = false;
bool gbTVGUse2DDrawingForImages = false;
int64_t getTVGPlayerTimePosition(int) { return 0; }

// No TVideoGrabber pool and no editor preview canvas yet.
int getTVGIndexForAud(int, int) { return -1; }
int openVideoFileForTVG(int, int) { return -1; }
int getEditorPreviewCanvas() { return 0; }
void setVidPicTargetCanvas(int, int) {}

// ---- No decoder warning is given yet, so none is marked as given.
void clearCodecWarningShown(int) {}

// ---- No TVideoGrabber players to free.
void freeWaitingTVGControls() {}

// ---- A picture cut shows no video frame yet.
void showFrame(int, int) {}

// No frame grabber yet.
int loadFrame2(int, int, bool) { return 0; }
