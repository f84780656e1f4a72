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
void reapplyVideoLevelsForMaster() {}

// No video player yet: a video is not opened.
int openVideoFile(int, int) { return 0; }
void setVideoPosition(int, int, int, int, int, int) {}
void closeVideo(int) {}
void setLevelsVideo(int, int, float, float, int) {}
// No video or pictures yet: nothing waits, blends or fades on a screen.
int gnVideoAudToPlayWhenReady = -1;
void fadeOutVidPicItemStep(int, int, int, bool) {}
bool vidPicFadeOutConfirmed(int, int, int) { return true; }
// No video is played while video is not built.

void createTVGControl(int) {}
void showMyVideoFrame(int, int, int) {}
void prepareVidPicFadeFromImage(int, int, int, bool) {}

// No videos: no position to report.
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
int getEditorPreviewCanvas() { return 0; }
void setVidPicTargetCanvas(int, int) {}
namespace {
std::string itemFileName(int pAudPtr) {
  return pAudPtr >= 1 && pAudPtr <= gnLastAud ? aAud[pAudPtr].sFileName : "item " + std::to_string(pAudPtr);
}
}  // namespace

// No video is played while video is not built: the start goes to the log.
std::function<void(int, int)> gfnPlayVideo;
int playVideo(int pAudPtr, int nVidPicTarget, int, int, int) {
  if (gfnPlayVideo) gfnPlayVideo(pAudPtr, nVidPicTarget);
  logKeyEvent("playVideo",
              "not available yet: would play " + itemFileName(pAudPtr) + " on output " + std::to_string(nVidPicTarget));
  return 1;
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
int checkIfMovie(int, int) { return 0; }
int checkOKToOpenGaplessVideo(int) { return 1; }
void freeWaitingTVGControls() {}

// ---- What a picture cut hands over to the parts still to come: no video
// frame is shown, and what played before on the target is not closed.
void showFrame(int, int) {}
void closeWhatWasPlayingOnVidPicTarget(int, int, int) {}

// No frame grabber yet.
int loadFrame2(int, int, bool) { return 0; }
