#pragma once
#include <array>
#include <string>
#include <vector>
#include <functional>

// Video renderer flag of the video kit for a renderer preference.
void setVideoRendererFlag(int nLibrary);
// The output targets (screens, monitor and video windows, canvases).
void setVidPicTargets();
// 1 when the computer has a single screen: output screens are small movable
// windows on the operator's screen, and the first video window (51) is not
// centred.
extern bool gbWindowedVideo;
// The picture cache: images that several items share, with their use counts.
struct tyPicCacheEntry {
  int nImageNo = 0;
  int nUseCount = 0;
};
extern std::vector<tyPicCacheEntry> gaPicCache;
// The image log: records that an image number was freed.
void logFreeImage(int nCode, int nImageNo);
void setMaxAndMinOutputScreen();
void setMonitorPin();
void setVidPicWindowVisible(int nVidPicTarget, bool bVisible);
void freeLogoImages();
void convertOldVidAudDevNames();
// Media information of pictures and videos.
std::string getPictureInfo(const std::string& sPath, int pAudPtr);
void getVideoInfoForAud(int pAudPtr);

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
// Applies every playing video's level again after the master level changed.
void reapplyVideoLevelsForMaster();
// The video-information record that getVideoInfo fills.
struct tyVideoInfo {
  int nDuration = 0;  // ms
};
extern tyVideoInfo grVideoInfo;
// Reads a video file's facts into grVideoInfo; 0 when they cannot be read.
int getVideoInfo(const std::string& sFileName, int nFlag);

// ---- Videos and pictures of items.
int openVideoFile(int pAudPtr, int nTarget);
bool loadAndFitAPicture2(int pAudPtr, int nTarget);
void setVideoPosition(int pAudPtr, int nTarget, int nPos, int a, int b, int c);
void closeVideo(int pAudPtr);
void closePicture(int pAudPtr);
void hidePicture(int pAudPtr, int nTarget, int a);
void freeAudImages(int pAudPtr);
void removeAudFromFadeAudArray(int pAudPtr);
// The first canvas of a screen's monitor window, 0 none.
int getMonitorCanvasNo(int nScreen);
// True when the output target record of the screen exists.
bool vidPicTargetExists(int nTarget);
// True when the output target shows the item.
bool vidPicTargetShowsAud(int nTarget, int pAudPtr);
// The monitor windows of the output screens are shown.
extern bool gbMonitorWindows;
// ---- Levels and fades of video items.
void setLevelsVideo(int pAudPtr, int nDevNo, float fLevel, float fPan, int nTarget);
void addAudToFadeAudArray(int pAudPtr);
void beginFadeOutPrimary(int pAudPtr, int nTarget, int nFadeTime);
// ---- What the control pass and the status check ask of the pictures.
// A video item to start once it is ready (-1 none).
extern int gnVideoAudToPlayWhenReady;
// Raised while the blender thread runs a picture cross-fade.
extern bool gbBlenderBusy;
// One step of a video or picture item's fade-out (its alpha and level);
// bTail: the fade's final part.
void fadeOutVidPicItemStep(int pAudPtr, int nElapsed, int nFadeTime, bool bTail);
// Whether a video or picture item's fade-out has finished on its screen.
bool vidPicFadeOutConfirmed(int pAudPtr, int nElapsed, int nFadeTime);

// ---- Levels and fades of video items.
// ---- Deferred-request work of video, pictures and output screens.
// The output targets must be built again before anything plays.
extern bool gbCallSetVidPicTargets;
void setupForAvailableMonitors();
void clearVideoCanvasIfNotInUse(int nVidPicTarget);
void createTVGControl(int nIndex);
void hideVideoWindowIfNotInUse(int nVidPicTarget);
void makeVidPicVisible(int pAudPtr, int nVidPicTarget, int nFlag);
void showMyVideoFrame(int pAudPtr, int nPos, int nFlag);
// The fade-from image of an output target before a timeline fades in: the
// picture of the item before the start item (the target's base image when
// there is none or it is no valid image).
void prepareVidPicFadeFromImage(int nVidPicTarget, int pStartAudPtr, int pPrevAudPtr, bool bEditorPreview);

// ---- Output screens and video positions, as stopping and positions use them.
void hideMonitorIfNotInUse(int nScreen);
void hideMonitorsNotInUse();
// Hides a memo shown on an output screen; whether it shows that sub-cue's memo.
void hideMemoOnSecondaryScreen(int nScreen);
bool memoScreenShowsSub(int nScreen, int pSubPtr);
// Shows the memo of a sub-cue on output screen nScreen (2 to 9).
void displayMemoOnSecondaryScreen(int pSubPtr, int nScreen);
// Shows or hides the video output windows (the run-program starter hides them).
void setScreenWindowsVisible(int nFlag, bool bVisible);
// Video shows in video windows (else on the screens' canvases).
extern bool gbVideosInVideoWindows;
// TVideoGrabber draws still images in 2D.
extern bool gbTVGUse2DDrawingForImages;
// Positions of a playing video: the item's player position in ms, the
// TVideoGrabber player time (100 ns units), the xVideo channel position (ms).
int getVideoPosition(int pAudPtr);
int64_t getTVGPlayerTimePosition(int nTVGControl);
int getXVideoChannelPositionMs(int nVideoChannel);

// ---- Starts a video or picture item on its output target.
int playVideo(int pAudPtr, int nVidPicTarget, int nFlag1, int nFlag2, int nFlag3);

// ---- Pausing, resuming and stopping items of the video layer (stand-ins
// until the video layer lands them).
void pauseVideo(int pAudPtr);
void resumeVideo(int pAudPtr);
void playXVideo(int pAudPtr, int nVidPicTarget);
void stopVideo(int pAudPtr, int nVidPicTarget, int bStopVideoOpt, int nVideoStopOpt);
bool videoStillPlaying(int nVidPicTarget, int pAudPtr);
// The output target's record takes the item as its current video.
void setVidPicTargetCurrentVideo(int nVidPicTarget, int pAudPtr);
// Starting pictures, logos and videos on their targets.
extern bool gbPreviewOnOutputScreen;
int getTVGIndexForAud(int pAudPtr, int nFlag);
int openVideoFileForTVG(int pAudPtr, int nFlag);
bool isValidImage(int nImageNo);
void setVidPicTargetLogo(int nVidPicTarget, int pAudPtr, int nImageNo, int nFadeInTime);
int getEditorPreviewCanvas();
void setVidPicTargetCanvas(int nVidPicTarget, int nCanvasNo);
int displayPicture(int pAudPtr, int nVidPicTarget, int nFlag);

// ---- Starts a video or picture item on its output target.
// Until video exists, a test may take the starts here.
extern std::function<void(int pAudPtr, int nVidPicTarget)> gfnPlayVideo;

// ---- The previous and next image of the picture shown.
void displayPrevImage();
void displayNextImage();

// ---- The output screens checked again after the main window was resized.
void checkMonitorInfo();

// ---- Close-down writes the image log to the trace.
void listImageLog();

// ---- The memo's RTF text with its font sizes rescaled for a
// text area of the given size (the memo window shows it at its own size).
std::string resizeMemoFonts(int pSubPtr, int nDisplayWidth, int nDisplayHeight);

// ---- The item's missing-decoder warning may be given again.
void clearCodecWarningShown(int pAudPtr);

// ---- What the status check asks of the output targets for video and
// image items.
// Sets the picture's alpha (0 to the library's maximum) on its target.
void setAlphaBlend(int pAudPtr, int nAlpha);
// The player of the output target, and whether that player has stopped.
int vidPicTargetMovieNo(int nVidPicTarget);
bool checkMovieStopped(int nMovieNo, int pAudPtr);
// ---- The output targets as the pre-opening and stop-everything use them,
// by target number (1 the editor's preview, 2 to 9 the output screens): the
// item each shows and the movie handle recorded for it, and the items it
// last showed, is to show and blends from (-1 none).
struct tyVidPicTarget {
  int nPrimaryAudPtr = -1;
  int nPrevPrimaryAudPtr = -1;
  int nPendingAudPtr = -1;
  int nBlendFromAudPtr = -1;
  int nMovieNo = 0;  // 0 none
};
extern std::array<tyVidPicTarget, 10> grVidPicTarget;
// Non-zero when nMovieHandle is set and the item is played by a video library.
int checkIfMovie(int nMovieHandle, int pAudPtr);
// Allows one gapless video sequence to be open at a time; 0 refuses.
int checkOKToOpenGaplessVideo(int pAudPtr);
// Hides the video windows that no output target uses.
void hideVideoWindowsNotInUse();
// Frees the video players that wait to be freed.
void freeWaitingTVGControls();
