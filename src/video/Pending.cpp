#include "video/Pending.h"
#include "model/CueCommon.h"
#include "common/Labels.h"
#include "startup/Tracing.h"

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
void reapplyVideoLevelsForMaster() {}
// No video reader yet: a video's facts cannot be read.
tyVideoInfo grVideoInfo;
int getVideoInfo(const std::string&, int) { return 0; }

// No video or picture player yet: nothing is opened or shown. A picture
// counts as loaded, so that its sub-cue runs its course without it.
int openVideoFile(int, int) { return 0; }
bool loadAndFitAPicture2(int, int) { return true; }
void setVideoPosition(int, int, int, int, int, int) {}
void closeVideo(int) {}
void closePicture(int) {}
void hidePicture(int, int, int) {}
void freeAudImages(int) {}
void removeAudFromFadeAudArray(int) {}
int getMonitorCanvasNo(int) { return 0; }
bool vidPicTargetExists(int) { return false; }
bool vidPicTargetShowsAud(int, int) { return false; }
bool gbMonitorWindows = false;
void setLevelsVideo(int, int, float, float, int) {}
void addAudToFadeAudArray(int) {}
void beginFadeOutPrimary(int, int, int) {}
// No video or pictures yet: nothing waits, blends or fades on a screen.
int gnVideoAudToPlayWhenReady = -1;
bool gbBlenderBusy = false;
void fadeOutVidPicItemStep(int, int, int, bool) {}
bool vidPicFadeOutConfirmed(int, int, int) { return true; }
// No video is played while video is not built.

// ---- No output screens yet.
bool gbCallSetVidPicTargets = false;
void setupForAvailableMonitors() {}
void clearVideoCanvasIfNotInUse(int) {}
void createTVGControl(int) {}
void hideVideoWindowIfNotInUse(int) {}
void makeVidPicVisible(int, int, int) {}
void showMyVideoFrame(int, int, int) {}
void prepareVidPicFadeFromImage(int, int, int, bool) {}

// No screens or videos: nothing to hide, no position to report.
void hideMonitorIfNotInUse(int) {}
void hideMonitorsNotInUse() {}
void hideMemoOnSecondaryScreen(int) {}
bool memoScreenShowsSub(int, int) { return false; }
void displayMemoOnSecondaryScreen(int pSubPtr, int nScreen) {
  logKeyEvent("displayMemoOnSecondaryScreen", "not available yet: the memo of " + getSubLabel(pSubPtr) +
                                                  " would be shown on output screen " + std::to_string(nScreen));
}
void setScreenWindowsVisible(int, bool bVisible) {
  logKeyEvent("setScreenWindowsVisible", std::string("not available yet: the video output windows would be ") +
                                             (bVisible ? "shown" : "hidden"));
}
bool gbVideosInVideoWindows = false;
bool gbTVGUse2DDrawingForImages = false;
int getVideoPosition(int) { return 0; }
int64_t getTVGPlayerTimePosition(int) { return 0; }
int getXVideoChannelPositionMs(int) { return 0; }

// No video is played while video is not built.

void pauseVideo(int) {}
void resumeVideo(int) {}
void playXVideo(int, int) {}
void stopVideo(int, int, int, int) {}
bool videoStillPlaying(int, int) { return false; }
void setVidPicTargetCurrentVideo(int, int) {}
int getTVGIndexForAud(int, int) { return -1; }
int openVideoFileForTVG(int, int) { return -1; }
bool isValidImage(int) { return false; }
void setVidPicTargetLogo(int, int, int, int) {}
int getEditorPreviewCanvas() { return 0; }
void setVidPicTargetCanvas(int, int) {}
namespace {
std::string itemFileName(int pAudPtr) {
  return pAudPtr >= 1 && pAudPtr <= gnLastAud ? aAud[pAudPtr].sFileName : "item " + std::to_string(pAudPtr);
}
}  // namespace
int displayPicture(int pAudPtr, int nVidPicTarget, int) {
  logKeyEvent("displayPicture",
              "not available yet: would show " + itemFileName(pAudPtr) + " on output " + std::to_string(nVidPicTarget));
  return 1;
}

// No video is played while video is not built: the start goes to the log.
std::function<void(int, int)> gfnPlayVideo;
int playVideo(int pAudPtr, int nVidPicTarget, int, int, int) {
  if (gfnPlayVideo) gfnPlayVideo(pAudPtr, nVidPicTarget);
  logKeyEvent("playVideo",
              "not available yet: would play " + itemFileName(pAudPtr) + " on output " + std::to_string(nVidPicTarget));
  return 1;
}

void displayPrevImage() {}
void displayNextImage() {}
// ---- The screens are counted at start only.
void checkMonitorInfo() {}

// ---- No image log is kept yet.
void listImageLog() {}
// ---- Until fonts are rescaled for screens the memo keeps the
// sizes it was written with.
std::string resizeMemoFonts(int pSubPtr, int, int) {
  if (pSubPtr < 1 || pSubPtr > gnLastSub) return "";
  return aSub[pSubPtr].sMemoRTFText;
}

// ---- No decoder warning is given yet, so none is marked as given.
void clearCodecWarningShown(int) {}

// ---- No output targets yet: no alpha to set, no player, which counts as
// stopped.
void setAlphaBlend(int, int) {}
int vidPicTargetMovieNo(int) { return 0; }
bool checkMovieStopped(int, int) { return true; }
// ---- No target shows anything until video is built: no movie, no gapless
// video to refuse, no window to hide, no player to free.
std::array<tyVidPicTarget, 10> grVidPicTarget;
int checkIfMovie(int, int) { return 0; }
int checkOKToOpenGaplessVideo(int) { return 1; }
void hideVideoWindowsNotInUse() {}
void freeWaitingTVGControls() {}
