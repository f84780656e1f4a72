#pragma once
// Output targets and what they show: the table of targets (the editor's
// preview and output screens 2 to 9) with their windows, canvases and work
// images, the placing of pictures inside a canvas, the showing, hiding and
// clearing of outputs and pictures, the image log and the facts of video and
// picture files.
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// ---- Output targets. 0 the editor's timeline, 1 the editor's preview,
// 2..9 output screens 2..9.
constexpr int JIX_LAST_VIDPIC_TARGET = 9;

struct tyVidPicTarget {
  int bTargetSetUp = 0;
  int nTargetNo = 0;
  int nPlaybackLibrary = 0;
  int nScreenWindowNo = 0;
  int nMainCanvasNo = 0;
  int nVideoCanvasNo = 0;
  int nPictureImageNo = 0;
  int nCanvasWidth = 0, nCanvasHeight = 0;
  int nBlackImageNo = 0;
  int nBlankImageNo = 0;
  int nLogoImageNo = 0;
  int nLogoFadeInTime = 0;
  int nPrimaryImageNo = 0;
  int nPrevPrimaryAudPtr = -1;
  int nPrimaryAudPtr = -1;
  int nPrimaryFileFormat = 0;
  std::string sPrimaryFileName;
  int nPrevPrimarySubPtr = -1;
  int nPrimarySubPtr = -1;
  int nBlendToImageNo = 0;
  int nBlendAlpha = 0;
  int nBlendTime = 0;
  int64_t qBlendStartTime = 0;
  int nBlendedImageNo = 0;
  int nSavedBlendedImageNo = 0;
  int bFadingInLogo = 0;
  int nBlendFromImageNo = 0;
  int bBlendDrawn = 0;  // the running cross-fade has drawn a frame
  int nVideoHandle = 0;
  std::string sVideoFileName;
  int nVideoAudPtr = -1;
  int nFrameMovieNo = 0;
  std::string sFrameMovieFileName;
  float fFrameRate = 0.0f;
  int nVideoPosition = 0;
  int bVideoPositionSet = 0;
  int nVideoVolume = 0, nVideoBalance = 0;
  int nMonitorWindowNo = 0;
  int nMonitorCanvasNo = 0;
  int nMonitorWidth = 0, nMonitorHeight = 0;
  int bMonitorInUse = 0;
  int nVideoWindowNo = 0;
  int nScreenLeft = 0, nScreenTop = 0, nScreenWidth = 0, nScreenHeight = 0;
  std::string sScreenNo;
  int nClearVideoHandle = 0;
  int bFrameLoaded = 0;
  int bPreviewOnScreen = 0;
  int nShownAudPtr = -1, nShownLeft = 0, nShownTop = 0, nShownRight = 0, nShownBottom = 0;
  int nPrevShownAudPtr = -1, nPrevShownLeft = 0, nPrevShownTop = 0, nPrevShownRight = 0,
      nPrevShownBottom = 0;
  int bBlending = 0;
  int bBlendSetUp = 0;
};
extern std::array<tyVidPicTarget, JIX_LAST_VIDPIC_TARGET + 1> grVidPicTarget;
// Gives every target its number, its window number and no item (start-up).
void initVidPicTargets();

// The output screens in use. The monitor pin text is gsMonitorPin (Prefs.h).
struct tyMMedia {
  std::array<int, JIX_LAST_VIDPIC_TARGET + 1> bScreenReqd{};
  int nMaxOutputScreen = -1;
  int nMinOutputScreen = -1;
  int nScreensReqd = 0;
  int bMonitorsPlaced = 0;
  int bDisplayMonitorWindows = 0;
};
extern tyMMedia grMMedia;

// 1 when the computer has a single screen: output screens are small movable
// windows on the operator's screen.
extern bool gbWindowedVideo;
// Highest target prepared by the last rebuild; -1 while a rebuild runs (the
// blender leaves every target alone then).
extern int gnLastVidPicTarget;
// The editor asks for a rebuild before the next cue plays.
extern bool gbSetVidPicTargetsReqd;

void setVidPicTargets();
void assignCanvases(int pSubPtr, int pAudPtr);
int IsScreenReqd(int nScreen);
void setMaxAndMinOutputScreen();
std::string decodeVidPicTarget(int nTarget);
int getVideoWindowIndex(int nWindowNo);
int getMonitorWindowIndex(int nWindowNo);
// The screen area of each sharing target when targets S..nMaxScreen share
// screen area (L, T, W, H); index 0 is target 2 of the table.
struct tyScreenArea {
  int nLeft = 0, nTop = 0, nWidth = 0, nHeight = 0;
};
tyScreenArea tiledScreenArea(int nTarget, int nFirstSharing, int nMaxScreen, const tyScreenArea& rWhole);

// ---- The rectangle of a picture inside a canvas.
struct tyDispPosAndSize {
  int nDisplayLeft = 0, nDisplayTop = 0, nDisplayWidth = 0, nDisplayHeight = 0;
};
extern tyDispPosAndSize grDispPosAndSize;
void calcDisplayPosAndSize3(int pAudPtr, int nSourceWidth, int nSourceHeight, int nCanvasWidth,
                            int nCanvasHeight);

// ---- Showing, hiding and clearing outputs.
void setVideoCanvasVisible(int pVidPicTarget, int nCanvasNo, int bVisible);
void setMonitorCanvasVisible(int pVidPicTarget, int nMonitorCanvasNo, int bVisible);
void makeVidPicVisible(int pVidPicTarget, int bVisible, int pAudPtr);
void setVidPicWindowVisible(int pVidPicTarget, bool bVisible);
void hideVideoWindowIfNotInUse(int pVidPicTarget);
void hideVideoWindowsNotInUse();
void hideMonitorsNotInUse();
void hideMonitorIfNotInUse(int pVidPicTarget);
void clearMonitor(int pVidPicTarget);
void clearVideoCanvasIfNotInUse(int pVidPicTarget);
void setScreenWindowsVisible(int nScreen, bool bVisible);

// ---- Showing and hiding pictures.
int displayPicture(int pAudPtr, int pVidPicTarget, int bNoFade);
void hidePicture(int pAudPtr, int pVidPicTarget, int bNoDelay);
void clearPicture(int pVidPicTarget, int bUseBlankImage, const std::string& sText, int nFont, int bEditorCanvas);
void displayBlack(int pVidPicTarget, int bEditorCanvas);
void clearVideoImage(int pVidPicTarget);
void copyPosSizeAndAspectToClipboard(int pAudPtr);
void pastePosSizeAndAspectFromClipboard(int pAudPtr);
void displayPrevImage();
void displayNextImage();
struct tyPosClipboard {
  std::string sDescription;
  int nXPos = 0, nYPos = 0, nSize = 0, nAspectRatioType = 0, nAspectRatioHVal = 0;
  bool bHoldsData = false;
};
extern tyPosClipboard grPosClipboard;

// ---- The image log.
struct tyImageLogEntry {
  int nImageNo = 0;
  int nImageId = 0;
  int64_t qCreated = 0;
  int64_t qFreed = 0;
  int nCreationSite = 0;
  int nFreeSite = 0;
  int nAudPtr = -1;
  int nVidPicTarget = -1;
  std::string sLabel;
};
// Entries from index 1; index 0 stays empty.
extern std::vector<tyImageLogEntry> gaImageLog;
extern int gnImageLogCount;
void logCreateImage(int nSiteId, int nImageNo, int pAudPtr, int pVidPicTarget, const std::string& sLabel);
void logFreeImage(int nSiteId, int nImageNo);
// The listing, one line per entry: first the freed ones, then the others.
std::vector<std::string> listImageLog();

// ---- The image mutex: drawing on output canvases and freeing pictures. A
// thread that holds it already does not lock it again (recursive).
extern std::recursive_mutex gImageMutex;

// ---- Facts of video and picture files.
struct tyVideoInfo {
  std::string sFileName;
  int nWidth = 0;
  int nHeight = 0;
  int nDuration = 0;  // ms
  std::string sInfo;
  std::string sTitle;
};
extern tyVideoInfo grVideoInfo;
bool getVideoInfo(const std::string& sFileName, bool bForceRead);
void getVideoInfoForAud(int pAudPtr);

// ---- Queries the playback paths make of the targets.
// True once the target's windows and canvases were prepared.
bool vidPicTargetExists(int nTarget);
// True when the target shows the item now.
bool vidPicTargetShowsAud(int nTarget, int pAudPtr);
// The canvas is now the target's (on a screen, also the one its video
// frames use); no canvas changes nothing.
void setVidPicTargetCanvas(int nVidPicTarget, int nCanvasNo);
// The fade-from image of an output target before a sub-cue fades in: in the
// editor's preview the picture of the item before the start item (black when
// there is none); on any target black where it is no valid image.
void prepareVidPicFadeFromImage(int nVidPicTarget, int pStartAudPtr, int pPrevAudPtr, bool bEditorPreview);
// The first canvas of a screen's monitor window (index = screen - 2), 0 none.
int getMonitorCanvasNo(int nScreenIndex);
// The editor preview's video canvas (the video and image panel's), 0 before the panel is built.
int getEditorPreviewCanvas();
// Records a logo item's picture and fade-in time on its target.
void setVidPicTargetLogo(int nVidPicTarget, int pAudPtr, int nImageNo, int nFadeInTime);
bool isValidImage(int nImageNo);
