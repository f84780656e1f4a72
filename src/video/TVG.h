#pragma once
// The TVideoGrabber path: the pool of kit controls, opening and running a
// video item in one, the kit's events, where its displays lie, what the kit
// tells about the computer (monitors, capture devices, audio renderers,
// decoder filters) and the decoder warnings; and the still frames of video
// items for the editor (any library).
#include <cstdint>
#include <string>
#include <vector>

// Video playback libraries loaded at run time.
bool bindXVideoLibrary();

// ---- The control pool.
struct tyTVGSlot {
  int nAudPtr = -1;
  int nSubPtr = -1;
  int nVidPicTarget = -1;   // 1 preview, 2..9 screens, -3 frame capture
  int bDualDisplay = 0;
  int nVideoWindowNo = 0;
  int nMonitorWindowNo = 0;
  int nDisplayScreen = 0;
  int bSingleFrame = 0;
  int bTopOfTarget = 0;
  int nVideoFileNo = 0;
  int nPlayerState = 0;
  int bClosing = 0;
  int nDisplayLeft = 0, nDisplayTop = 0, nDisplayWidth = 0, nDisplayHeight = 0;
  int bFreeWhenStopped = 0;
};
struct tyTVGPool {
  int nLastTVGIndex = -1;
  int nNextVideoFileNo = 5001;
  int bFreeWaiting = 0;
  int64_t qLastFreeCheck = 0;
  int nMonitor1Index = -1;
  int nFilterCount = 0;
  std::string sFilterList;
  int bFFDSHOWFound = 0;
  int bLAVFound = 0;
};
extern std::vector<tyTVGSlot> gaTVG;
extern std::vector<uint32_t> gaTVGHandle;
extern tyTVGSlot grTVGDef;
extern tyTVGPool grTVG;

// The pool as start-up leaves it: empty, numbering from 5001.
void resetTVGPool();
int createTVGControl(int nVidPicTarget);
int assignTVGControl(int pSubPtr, int pAudPtr, int nVidPicTarget);
int freeTVGControl(int nIndex, int bForce);
void freeWaitingTVGControls();
// The main loop's look for waiting controls, every 5 s at most.
void checkFreeWaitingTVGControls();
// When that look is next due (sysMilliseconds); INT64_MAX when none waits.
int64_t tvgFreeCheckDueAt();
void destroyAllTVGControls();
void createPreviewTVGControlsIfReqd();
void freePreviewTVGControls();
int getTVGIndexForAud(int pAudPtr, int nVidPicTarget);
int getTVGIndexForHandle(uint32_t nHandle);
int isTVGPlaying();
// The kit's handle of a slot, 0 for none or an index out of range.
uint32_t tvgHandle(int nIndex);
// A slot's player time (100 ns units), 0 without a player.
int64_t getTVGPlayerTimePosition(int nIndex);

// ---- Playback and events.
int openVideoFileForTVG(int pAudPtr, int nVidPicTarget);
void playTVGVideo(int pAudPtr, int nVidPicTarget);
void stopTVGVideo(int nIndex);
// Display alpha of a slot's shown displays (0..255).
void setTVGSlotAlpha(int nIndex, int nAlpha);
// The kit's events; each finds its slot by the sender's handle.
void eventTVGOnPlayerStateChanged(void* pObject, uint32_t nSender, int nOldState, int nNewState);
void eventTVGOnPlayerEndOfStream(void* pObject, uint32_t nSender);
void eventTVGOnMouseDown(void* pObject, uint32_t nSender, int nDisplay, int nButton, int nShift, int x, int y);
void eventTVGOnPlayerOpened(void* pObject, uint32_t nSender);
void eventTVGOnInactive(void* pObject, uint32_t nSender);
void eventTVGOnLastCommandCompleted(void* pObject, uint32_t nSender);
void eventTVGOnReinitializing(void* pObject, uint32_t nSender);
void eventTVGOnLog(void* pObject, uint32_t nSender, int nLogType, const std::string& sSeverity,
                   const std::string& sInfoMsg);

// ---- Display placement.
// The editor's "Preview on Output Screen": the sub-cue's screen, 0 none.
extern int gnPreviewOutputScreen;
void setTVGDisplayLocation(int nIndex);
void setTVGDualDisplay(int nIndex, int bDual);
void setTVGVideoSizeAndPos(int nIndex);
void hideTaskbarWindows(int nIndex);
void windowOnTop(int nIndex);
void repositionMainDisplays(int nWindowNo);
void repositionMonitorDisplays(int nWindowNo);
void repositionPreviewDisplay();
void setOwnerWindow(uintptr_t hWindow, uintptr_t hOwner);

// ---- Start-up, lists and checks.
struct tyVideoCaptureDev {
  int nDeviceIndex = 0;
  std::string sName;
  bool bInitialized = false;
};
struct tyVidAudDev {
  int nRendererIndex = 0;
  std::string sName;
  std::string sSortKey;
};
extern std::vector<tyVideoCaptureDev> gaVideoCaptureDev;
extern int gnVideoCaptureDevs;
extern std::vector<tyVidAudDev> gaVidAudDev;
extern int gnVidAudDevs;
extern bool gbCodecWarningsOff;
extern bool gbFilterWarningShown;
// TVideoGrabber draws still images in 2D (the preference, as applied).
extern bool gbTVGUse2DDrawingForImages;
// Renderer values derived from the preferences for the kits.
extern int gnXVRendererFlag;
extern int gnTVGRendererFlag;
void setVideoRendererFlag(int nLibrary);
void initTVG();
void loadArrayVideoAudioDevs();
void loadArrayVideoCaptureDevs();
// Entry n of the capture device list was initialised (nothing for none).
void markVideoCaptureDevInitialised(int n);
void listTVGDirectShowFilters();
int check_FFDSHOW_or_LAV_installed(int pAudPtr);
void checkCodecs(int pAudPtr, int nIndex);
// The item's decoder warnings may be given again.
void clearCodecWarningShown(int pAudPtr);

// ---- Video frames and thumbnails (every library).
extern int gnFrameWidth, gnFrameHeight;
// Makes the item's frame image at a time (0: 250 ms); returns it, 0 none.
int loadFrame2(int pAudPtr, int nTimeMs, bool bPos);
int loadFrame(int pAudPtr, int nTimeMs, int nVidPicTarget, bool bPos);
int GetShellThumbnail(const std::string& sPath, int nImageNo, int nWidth, int nHeight, int nDepth);
// Copies the movie's current frame into the image; 0.
int CaptureFrame(int nMovie, int nImage);
// The image's place on a canvas: scaled whole to fit, centred.
void fitFrameInCanvas(int iw, int ih, int cw, int ch, int& x, int& y, int& w, int& h);
void showFrame(int pAudPtr, int nVidPicTarget);
void showMyVideoFrame(int pAudPtr, int nTimeMs, int nFlag);
