#include "video/Pending.h"
#include "model/CueCommon.h"
#include "common/Labels.h"
#include "startup/Tracing.h"
#include "platform/gui/Gui.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"

void setVideoRendererFlag(int) {}
void freeLogoImages() {}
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

void removeAudFromFadeAudArray(int) {}
void addAudToFadeAudArray(int) {}
void beginFadeOutPrimary(int, int, int) {}
// No video or pictures yet: nothing waits, blends or fades on a screen.
int gnVideoAudToPlayWhenReady = -1;
bool gbBlenderBusy = false;
void fadeOutVidPicItemStep(int, int, int, bool) {}
bool vidPicFadeOutConfirmed(int, int, int) { return true; }
// No TVideoGrabber controls and no grabbed frames yet.

void createTVGControl(int) {}
void showMyVideoFrame(int, int, int) {}
void prepareVidPicFadeFromImage(int, int, int, bool) {}

// No memos on the screens yet; no TVideoGrabber player position.
void hideMemoOnSecondaryScreen(int) {}
bool memoScreenShowsSub(int, int) { return false; }
void displayMemoOnSecondaryScreen(int pSubPtr, int nScreen) {
  logKeyEvent("displayMemoOnSecondaryScreen", "not available yet: the memo of " + getSubLabel(pSubPtr) +
                                                  " would be shown on output screen " + std::to_string(nScreen));
}
bool gbVideosInVideoWindows = false;
bool gbTVGUse2DDrawingForImages = false;
int64_t getTVGPlayerTimePosition(int) { return 0; }

// No TVideoGrabber pool and no editor preview canvas yet.
void setVidPicTargetCurrentVideo(int, int) {}
int getTVGIndexForAud(int, int) { return -1; }
int openVideoFileForTVG(int, int) { return -1; }
int getEditorPreviewCanvas() { return 0; }
void setVidPicTargetCanvas(int, int) {}

// ---- Until fonts are rescaled for screens the memo keeps the
// sizes it was written with.
std::string resizeMemoFonts(int pSubPtr, int, int) {
  if (pSubPtr < 1 || pSubPtr > gnLastSub) return "";
  return aSub[pSubPtr].sMemoRTFText;
}

// ---- No decoder warning is given yet, so none is marked as given.
void clearCodecWarningShown(int) {}

// ---- No gapless sequences yet (none to refuse), no TVideoGrabber players
// to free.
int checkOKToOpenGaplessVideo(int) { return 1; }
void freeWaitingTVGControls() {}

// ---- Cuts of pictures. The cut itself, without the hand-over of what
// played before (closeWhatWasPlayingOnVidPicTarget is still to come); a
// cross-fade cuts and a logo fade-in paints the logo until the blender
// thread exists.
int moveAudPictureToPrimary(int a, int t) {
  if (a < 0 || a > gnLastAud || t < 1 || t > JIX_LAST_VIDPIC_TARGET) return 0;
  tyAud& r = aAud[a];
  tyVidPicTarget& rt = grVidPicTarget[static_cast<size_t>(t)];
  int img = t == 1 ? r.nPreviewImageNo : r.nMainImageNo;
  if (!gbWindowedVideo && guiIsWindow(rt.nVideoWindowNo) && !getWindowVisible(rt.nVideoWindowNo))
    setWindowVisible(rt.nVideoWindowNo, 1);
  std::lock_guard<std::recursive_mutex> lock(gImageMutex);
  if (!isValidImage(img)) {
    const int nResult = loadAndFitAPicture2(a, t);
    if (!nResult) return nResult;
    img = t == 1 ? r.nPreviewImageNo : r.nMainImageNo;
  }
  if (rt.nPrevPrimaryAudPtr != rt.nPrimaryAudPtr) rt.nPrevPrimaryAudPtr = rt.nPrimaryAudPtr;
  if (rt.nPrevPrimarySubPtr != rt.nPrimarySubPtr) rt.nPrevPrimarySubPtr = rt.nPrimarySubPtr;
  rt.nPrimaryAudPtr = a;
  rt.nPrimarySubPtr = -1;
  rt.nPrimaryFileFormat = r.nFileFormat;
  rt.sPrimaryFileName = r.sFileName;
  rt.nPrimaryImageNo = img;
  const bool bEditor = r.nSubIndex >= 0 && r.nSubIndex <= gnLastSub && aSub[r.nSubIndex].bStartedInEditor;
  if (r.nFileFormat == 4) {
    const int nCanvas = (t >= 2) ? r.nCanvasNo : rt.nMainCanvasNo;
    if (nCanvas > 0 && guiIsGadget(nCanvas) && guiStartDrawingCanvas(nCanvas)) {
      guiDrawImage(img, 0, 0);
      guiStopDrawing();
    }
    const int nLib = grVideoDriver.nVideoPlaybackLibrary;
    const bool bMonitorOn = t >= 2 && (nLib == 2 || (nLib == 4 && grVideoDriver.bTVGUse2DDrawingForImages));
    const int m = r.nMonitorCanvasNo;
    if (!bEditor && bMonitorOn && m > 0 && guiIsGadget(m) && guiStartDrawingCanvas(m)) {
      guiBox(0, 0, guiOutputWidth(), guiOutputHeight(), 0);
      guiDrawImage(img, 0, 0, guiOutputWidth(), guiOutputHeight());
      guiStopDrawing();
      setMonitorCanvasVisible(t, m, 1);
      rt.nMonitorCanvasNo = m;
      rt.bMonitorInUse = 1;
    }
  }
  if (t >= 2) makeVidPicVisible(t, 1, a);
  return 1;
}

int beginFadeAudPictureToPrimary(int a, int t, int) { return moveAudPictureToPrimary(a, t); }

int beginFadeInLogo(int t) {
  if (t < 1 || t > JIX_LAST_VIDPIC_TARGET) return 0;
  const tyVidPicTarget& rt = grVidPicTarget[static_cast<size_t>(t)];
  const int c = rt.nMainCanvasNo;
  if (isValidImage(rt.nLogoImageNo) && c > 0 && guiIsGadget(c) && guiStartDrawingCanvas(c)) {
    guiDrawImage(rt.nLogoImageNo, 0, 0, guiOutputWidth(), guiOutputHeight());
    guiStopDrawing();
  }
  return 0;
}

// No frame grabber yet.
int loadFrame2(int, int, bool) { return 0; }
