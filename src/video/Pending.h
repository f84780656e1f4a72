#pragma once
// What is built of the output targets, screens and pictures; the stand-ins
// below are the video parts still to come.
#include "video/MonitorManager.h"
#include "video/RotateImage.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"
#include "video/Blender.h"
#include "video/Memos.h"
#include "video/VideoPlay.h"

#include <array>
#include <string>
#include <vector>
#include <functional>

// Video renderer flag of the video kit for a renderer preference.
void setVideoRendererFlag(int nLibrary);
void convertOldVidAudDevNames();

// ---- Used by the device maps and the opening and closing of productions.
struct tyVideoAudioDev {
  std::string sVidAudName{};
  int nOutputs{2};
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

// ---- Videos and pictures of items.
// ---- What the control pass and the status check ask of the pictures.

// ---- Levels and fades of video items.
// ---- Deferred-request work of video, pictures and output screens.
void createTVGControl(int nIndex);
void showMyVideoFrame(int pAudPtr, int nPos, int nFlag);
// The fade-from image of an output target before a timeline fades in: the
// picture of the item before the start item (the target's base image when
// there is none or it is no valid image).
void prepareVidPicFadeFromImage(int nVidPicTarget, int pStartAudPtr, int pPrevAudPtr, bool bEditorPreview);

// ---- Output screens and video positions, as stopping and positions use them.
// Video shows in video windows (else on the screens' canvases).
extern bool gbVideosInVideoWindows;
// TVideoGrabber draws still images in 2D.
extern bool gbTVGUse2DDrawingForImages;
// Positions of a playing video: the item's player position in ms, the
// TVideoGrabber player time (100 ns units), the xVideo channel position (ms).
int64_t getTVGPlayerTimePosition(int nTVGControl);

// ---- Starts a video or picture item on its output target.

// ---- Pausing, resuming and stopping items of the video layer (stand-ins
// until the video layer lands them).
// Starting pictures, logos and videos on their targets.
extern bool gbPreviewOnOutputScreen;
int getTVGIndexForAud(int pAudPtr, int nFlag);
int openVideoFileForTVG(int pAudPtr, int nFlag);
int getEditorPreviewCanvas();
void setVidPicTargetCanvas(int nVidPicTarget, int nCanvasNo);




// ---- The item's missing-decoder warning may be given again.
void clearCodecWarningShown(int pAudPtr);

// ---- What the status check asks of the output targets for video and
// image items.
// Sets the picture's alpha (0 to the library's maximum) on its target.
// The player of the output target, and whether that player has stopped.
// Non-zero when nMovieHandle is set and the item is played by a video library.
// Frees the video players that wait to be freed.
void freeWaitingTVGControls();

// ---- Handed over by picture cuts: the video frame of a video item on its
// target, and the closing of what played there before.
void showFrame(int pAudPtr, int pVidPicTarget);
// A still frame of a video item at a position (ms); 0 until frames can be
// grabbed.
int loadFrame2(int pAudPtr, int nPos, bool bPreview);
