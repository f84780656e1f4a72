// Picture cuts and cross-fades on output targets and the blender thread.
// The main thread sets a fade up under bBlendSetUp, the thread redraws it
// each pass from the clock under bBlending; the image mutex serialises the
// drawing, and the thread only ever tries it.
#include "video/Blender.h"

#include <mutex>
#include <thread>
#include <vector>

#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/SamQueue.h"
#include "playback/StopAll.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "video/RotateImage.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"
#include "ui/InterfaceUtils.h"

std::atomic<bool> gbBlenderBusy{false};

namespace {
constexpr int kPassMs = 2;
constexpr int kLockSiteAudFades = 4012;
constexpr int kVideoLibXVideo = 2, kVideoLibTVG = 4;
constexpr int kFormatVideo = 3, kFormatImage = 4;

const bool kRegistered = (setThreadProc(JIX_THREAD_BLENDER, runBlenderThread), true);

// The fade list and each item's fading mark. Entries are only ever set to
// an item or to -1 and the list only grows; the lock keeps a growing vector
// safe for the thread that reads it.
std::mutex gFadeMutex;
std::vector<int> gaFadeAudPtr;
int gnFadeAudCount = 0;
std::vector<char> gaAudFading;

void setAudFading(int a, bool b) {
  if (a < 0) return;
  std::lock_guard<std::mutex> lock(gFadeMutex);
  if (static_cast<size_t>(a) >= gaAudFading.size()) gaAudFading.resize(static_cast<size_t>(a) + 1, 0);
  gaAudFading[static_cast<size_t>(a)] = b;
}

bool validTarget(int t) { return t >= 1 && t <= JIX_LAST_VIDPIC_TARGET; }
tyVidPicTarget& target(int t) { return grVidPicTarget[static_cast<size_t>(t)]; }
int library() { return grVideoDriver.nVideoPlaybackLibrary; }
int maxAlpha() { return grVideoDriver.nMaxAlpha; }

std::atomic_ref<int> blendSetUp(int t) { return std::atomic_ref<int>(target(t).bBlendSetUp); }
std::atomic_ref<int> blending(int t) { return std::atomic_ref<int>(target(t).bBlending); }
std::atomic_ref<int> blendDrawn(int t) { return std::atomic_ref<int>(target(t).bBlendDrawn); }

// What the screen shows of a cross-fade still running, to fade on from: a
// copy of its last frame, or, before it drew one, the picture it fades
// from; 0 when no fade runs or neither can be had. The caller holds the
// pictures, and only the main thread may take an image number for a copy.
int frameOnScreen(int a, int t) {
  tyVidPicTarget& rt = target(t);
  if (rt.nBlendToImageNo == 0) return 0;
  if (!blendDrawn(t).load()) return isValidImage(rt.nBlendFromImageNo) ? rt.nBlendFromImageNo : 0;
  return saveBlendedImage(a, t) == 1 ? rt.nSavedBlendedImageNo : 0;
}

// Raises bBlendSetUp so that the thread leaves the target alone, and waits
// for a draw already running, at most nMaxWaitMs.
void holdTargetForSetUp(int t, int nMaxWaitMs) {
  blendSetUp(t).store(1);
  for (int w = 0; blending(t).load() && w < nMaxWaitMs; w += kPassMs)
    std::this_thread::sleep_for(std::chrono::milliseconds(kPassMs));
}
void releaseTargetAfterSetUp(int t) { blendSetUp(t).store(0); }

bool startedInEditor(int a) {
  const int s = aAud[a].nSubIndex;
  return s >= 1 && s <= gnLastSub && aSub[s].bStartedInEditor;
}

// The item's monitor canvas is shown for the target (thumbnails of output
// screens 2..9 are kept for xVideo, and for TVideoGrabber drawing in 2D).
int monitorCanvasFor(int a, int t) {
  if (startedInEditor(a) || t < 2) return 0;
  const bool bOn = library() == kVideoLibXVideo || (library() == kVideoLibTVG && grVideoDriver.bTVGUse2DDrawingForImages);
  const int m = aAud[a].nMonitorCanvasNo;
  return bOn && isGadget(m) ? m : 0;
}
void showMonitorCanvas(int t, int m) {
  setMonitorCanvasVisible(t, m, 1);
  target(t).nMonitorCanvasNo = m;
  target(t).bMonitorInUse = 1;
}

void drawScaled(int nCanvas, int nImage) {
  if (!isGadget(nCanvas) || !guiStartDrawingCanvas(nCanvas)) return;
  guiBox(0, 0, guiOutputWidth(), guiOutputHeight(), 0);
  guiDrawImage(nImage, 0, 0, guiOutputWidth(), guiOutputHeight());
  guiStopDrawing();
}

// Elapsed time of an item's fade-out by the media layer's fade-out clock.
int64_t fadeOutElapsed(const tyAud& r) {
  int64_t e = r.nFadeOutTimeNow - r.nFadeOutTimeBase;
  if (r.bFadeOutClockRunning) e += sysMilliseconds() - r.qFadeOutClockStart;
  return e;
}

// The time an item's picture fades out over. A sub-cue faded as a whole
// (by the operator or a cue) fades its item over the sub-cue's fade time in
// force, as its sound does and as the status check that ends the fade times
// it; the item's own fade-out time is only that of its transition, 0 for an
// item that cuts to the next. A sub-cue handing its screen over fades over
// the time it set for that.
int fadeOutTimeInForce(const tyAud& r) {
  const bool bSubOfItem = r.bAudTypeAorP && r.nAudState == JIX_CUE_STATE_FADING_OUT && r.nSubIndex >= 1 &&
                          r.nSubIndex <= gnLastSub;
  if (bSubOfItem && aSub[r.nSubIndex].bStopOrFadeRequested) return aSub[r.nSubIndex].nPLCurrFadeOutTime;
  if (bSubOfItem && aSub[r.nSubIndex].bSubFadingOut) return aSub[r.nSubIndex].nSubFadeOutTime;
  return r.nCurrFadeOutTime;
}

// One pass over the targets' cross-fades: true while one still runs.
bool blendTargets() {
  bool bActive = false;
  // Every target, not only those of the screens set up now: the editor's
  // preview has none, and a fade goes on while the screens are set up again.
  for (int t = 1; t <= JIX_LAST_VIDPIC_TARGET; t++) {
    // A target being set up is drawn once the set-up lets go: the thread
    // keeps running for it. The draw is marked before the set-up is looked
    // at, as the set-up marks itself before it looks at the draw: one of the
    // two then always sees the other. Looked at first, a set-up begun just
    // after the look would find no draw marked yet and go ahead with it, and
    // the draw's end could undo the fade just set up.
    blending(t).store(1);
    if (blendSetUp(t).load()) {
      blending(t).store(0);
      bActive = true;
      continue;
    }
    tyVidPicTarget& r = target(t);
    if (r.nBlendToImageNo != 0) {
      const int nElapsed = static_cast<int>(sysMilliseconds() - r.qBlendStartTime);
      int nAlpha = 255;
      if (r.nBlendTime > 0 && nElapsed < r.nBlendTime) {
        nAlpha = static_cast<int>(static_cast<int64_t>(std::max(nElapsed, 0)) * 255 / r.nBlendTime);
        bActive = true;
      }
      // The last picture of a fade is drawn before the fade ends, on a
      // later pass when the pictures are busy now.
      if (!blendPictures(t, nAlpha) && nAlpha == 255) {
        bActive = true;
      } else if (nAlpha == 255) {
        r.nBlendToImageNo = 0;
        if (r.bFadingInLogo) {
          r.nPrimaryImageNo = r.nLogoImageNo;
          r.nBlendFromImageNo = r.nPrimaryImageNo;
        } else {
          setAudFading(r.nPrimaryAudPtr, false);
          setAudFading(r.nPrevPrimaryAudPtr, false);
        }
      }
    }
    blending(t).store(0);
  }
  return bActive;
}

// One pass of the blender; false once the thread is to end.
bool blenderPass() {
  (void)kRegistered;
  if (gbClosingDown || gbStoppingEverything) return false;
  bool bActive = false;
  if (library() == kVideoLibTVG) {
    std::vector<int> aItems;
    {
      std::lock_guard<std::mutex> lock(gFadeMutex);
      aItems.assign(gaFadeAudPtr.begin(), gaFadeAudPtr.begin() + gnFadeAudCount);
    }
    // The items' states and fade clocks are the cue list's, which the main
    // thread changes under its lock: a pass that finds it taken leaves the
    // fades to the next pass rather than wait for it.
    CueListTryLock lock(kLockSiteAudFades);
    if (!lock.owns()) bActive = !aItems.empty();
    else
      for (int a : aItems)
        if (a >= 0 && doAudFade(a) == 1) bActive = true;
  }
  if (blendTargets()) bActive = true;
  gbBlenderBusy = bActive;
  if (!bActive) {
    suspendAThread(JIX_THREAD_BLENDER);
    // An opening made while it faded left the videos and pictures closed:
    // the control pass opens them now, with the blender idle.
    gbCallForceOpenNextCues = true;
  }
  return true;
}
}  // namespace

bool audFading(int a) {
  std::lock_guard<std::mutex> lock(gFadeMutex);
  return a >= 0 && static_cast<size_t>(a) < gaAudFading.size() && gaAudFading[static_cast<size_t>(a)];
}

void runBlenderThread() {
  runThreadLoop(JIX_THREAD_BLENDER, [] {
    if (getThreadState(JIX_THREAD_BLENDER) == JIX_THREAD_STATE_SUSPENDED) gbBlenderBusy = false;
    return blenderPass() ? kPassMs : -1;
  });
  // Ended mid-fade (a stop of everything, a stop of the thread), it draws
  // nothing more: left busy, the openings ahead would wait for it for good.
  gbBlenderBusy = false;
}

int doAudFade(int a) {
  if (!validAud(a)) return 0;
  tyAud& r = aAud[a];
  const int nMax = maxAlpha();
  const int s = r.nAudState;
  if (s == JIX_CUE_STATE_READY || s == JIX_CUE_STATE_PL_READY) return 1;
  if (s == JIX_CUE_STATE_FADING_IN || s == JIX_CUE_STATE_TRANS_FADING_IN) {
    int nAlpha = 0;
    const int64_t e = sysMilliseconds() - r.qTimeFadeInStarted;
    if (r.nCurrFadeInTime <= 0) nAlpha = nMax;
    // The fade-in clock the media layer starts (and the status check ends
    // the fade-in by): the alpha rises on it.
    else if (r.bTimeFadeInStarted)
      nAlpha = e >= r.nCurrFadeInTime ? nMax : static_cast<int>(std::max<int64_t>(e, 0) * nMax / r.nCurrFadeInTime);
    setAlphaBlend(a, nAlpha);
    if (nAlpha < nMax) return 1;
    setAudFading(a, false);
    return 0;
  }
  if (s == JIX_CUE_STATE_FADING_OUT || s == JIX_CUE_STATE_TRANS_FADING_OUT) {
    int nAlpha = 0;
    if (!r.bHidePictureOnFadeOut) {
      const int nTime = std::max(fadeOutTimeInForce(r), 0);
      nAlpha = nTime > 0 ? static_cast<int>(nMax - fadeOutElapsed(r) * nMax / nTime) : nMax;
    }
    setAlphaBlend(a, std::max(nAlpha, 0));
    if (nAlpha > 0) return 1;
    setAudFading(a, false);
    return 0;
  }
  return 0;
}

int blendPictures(int t, int nAlpha) {
  if (!validTarget(t)) return 0;
  std::unique_lock<std::recursive_mutex> lock(gImageMutex, std::try_to_lock);
  if (!lock.owns_lock()) return 0;  // busy: the next pass draws the next alpha
  tyVidPicTarget& r = target(t);
  if (!isValidImage(r.nBlendToImageNo) || !isValidImage(r.nBlendedImageNo)) return 1;  // nothing left to draw
  if (nAlpha == r.nBlendAlpha) return 1;
  if (guiStartDrawingImage(r.nBlendedImageNo)) {
    // The picture faded from may be gone already (its item ended and let
    // its image go): the new one then fades in from black, and its last
    // pass still leaves it whole on the screen.
    if (isValidImage(r.nBlendFromImageNo)) guiDrawAlphaImage(r.nBlendFromImageNo, 0, 0, 255);
    else guiBox(0, 0, guiImageWidth(r.nBlendedImageNo), guiImageHeight(r.nBlendedImageNo), 0);
    guiDrawAlphaImage(r.nBlendToImageNo, 0, 0, nAlpha);
    guiStopDrawing();
    blendDrawn(t).store(1);
  }
  // Gadgets are the main thread's: here the canvases are only drawn on,
  // which fails for a number that is no canvas.
  if (r.nMainCanvasNo > 0 && guiStartDrawingCanvas(r.nMainCanvasNo)) {
    guiDrawImage(r.nBlendedImageNo, 0, 0);
    guiStopDrawing();
  }
  if (r.nMonitorCanvasNo > 0 && guiStartDrawingCanvas(r.nMonitorCanvasNo)) {
    guiDrawImage(r.nBlendedImageNo, 0, 0, guiOutputWidth(), guiOutputHeight());
    guiStopDrawing();
  }
  return 1;
}

void addAudToFadeAudArray(int a) {
  if (!validAud(a) || !aAud[a].bAudTypeA) return;
  {
    std::lock_guard<std::mutex> lock(gFadeMutex);
    int nFree = -1;
    bool bFound = false;
    for (int i = 0; i < gnFadeAudCount && !bFound; i++) {
      if (gaFadeAudPtr[static_cast<size_t>(i)] == a) bFound = true;
      else if (nFree < 0 && gaFadeAudPtr[static_cast<size_t>(i)] == -1) nFree = i;
    }
    if (!bFound) {
      if (nFree < 0) {
        nFree = gnFadeAudCount++;
        if (static_cast<size_t>(nFree) >= gaFadeAudPtr.size()) gaFadeAudPtr.resize(static_cast<size_t>(nFree) + 6, -1);
      }
      gaFadeAudPtr[static_cast<size_t>(nFree)] = a;
    }
  }
  setAudFading(a, true);
  if (getThreadState(JIX_THREAD_BLENDER) != JIX_THREAD_STATE_ACTIVE) createOrResumeAThread(JIX_THREAD_BLENDER);
}

void endVidPicTargetFade(int t) {
  if (!validTarget(t)) return;
  tyVidPicTarget& rt = target(t);
  if (rt.nBlendToImageNo == 0) return;
  holdTargetForSetUp(t, 200);
  rt.nBlendToImageNo = 0;
  rt.bFadingInLogo = 0;
  setAudFading(rt.nPrimaryAudPtr, false);
  setAudFading(rt.nPrevPrimaryAudPtr, false);
  releaseTargetAfterSetUp(t);
}

void removeAudFromFadeAudArray(int a) {
  std::lock_guard<std::mutex> lock(gFadeMutex);
  for (int i = 0; i < gnFadeAudCount; i++)
    if (gaFadeAudPtr[static_cast<size_t>(i)] == a) gaFadeAudPtr[static_cast<size_t>(i)] = -1;
}

int moveAudPictureToPrimary(int a, int t) {
  if (!validAud(a) || !validTarget(t)) return 0;
  tyAud& r = aAud[a];
  tyVidPicTarget& rt = target(t);
  int img = t == 1 ? r.nPreviewImageNo : r.nMainImageNo;
  if (!gbWindowedVideo && guiIsWindow(rt.nVideoWindowNo) && !getWindowVisible(rt.nVideoWindowNo))
    setWindowVisible(rt.nVideoWindowNo, 1);
  std::lock_guard<std::recursive_mutex> lock(gImageMutex);
  if (!isValidImage(img)) {
    const int nResult = loadAndFitAPicture2(a, t);
    if (!nResult) return nResult;
    img = t == 1 ? r.nPreviewImageNo : r.nMainImageNo;
  }
  endVidPicTargetFade(t);
  if (rt.nPrevPrimaryAudPtr != rt.nPrimaryAudPtr) rt.nPrevPrimaryAudPtr = rt.nPrimaryAudPtr;
  if (rt.nPrevPrimarySubPtr != rt.nPrimarySubPtr) rt.nPrevPrimarySubPtr = rt.nPrimarySubPtr;
  rt.nPrimaryAudPtr = a;
  rt.nPrimarySubPtr = -1;
  rt.nPrimaryFileFormat = r.nFileFormat;
  rt.sPrimaryFileName = r.sFileName;
  rt.nPrimaryImageNo = img;
  const int m = monitorCanvasFor(a, t);
  if (r.nFileFormat == kFormatImage) {
    const int nCanvas = (t >= 2 && t <= 9) ? r.nCanvasNo : rt.nMainCanvasNo;
    // A video that held the canvas leaves it, so that its frames, and the
    // last one it keeps when it stops, do not cover the picture.
    takeVideoOffCanvas(rt.nPrevPrimaryAudPtr, nCanvas);
    if (isGadget(nCanvas) && guiStartDrawingCanvas(nCanvas)) {
      guiDrawImage(img, 0, 0);
      guiStopDrawing();
    }
    if (m) {
      drawScaled(m, img);
      showMonitorCanvas(t, m);
    }
  } else if (r.nFileFormat == kFormatVideo) {
    showFrame(a, t);
  }
  if (t >= 2) makeVidPicVisible(t, 1, a);
  closeWhatWasPlayingOnVidPicTarget(t, rt.nPrevPrimaryAudPtr, rt.nPrevPrimarySubPtr);
  if (m && library() == kVideoLibXVideo) showMonitorCanvas(t, m);
  return 1;
}

void prepareVidPicFadeFromImage(int t, int, int pPrevAudPtr, bool bEditorPreview) {
  if (!validTarget(t)) return;
  tyVidPicTarget& rt = target(t);
  std::lock_guard<std::recursive_mutex> lock(gImageMutex);
  if (bEditorPreview) {
    // The preview fades in from the item before, not from what it showed last.
    int img = rt.nBlackImageNo, nFrom = -1;
    if (validAud(pPrevAudPtr) && aAud[pPrevAudPtr].nFileFormat == kFormatImage) {
      tyAud& p = aAud[pPrevAudPtr];
      if (!isValidImage(p.nPreviewImageNo)) loadAndFitAPicture2(pPrevAudPtr, t);
      if (isValidImage(p.nPreviewImageNo)) img = p.nPreviewImageNo, nFrom = pPrevAudPtr;
    }
    holdTargetForSetUp(t, 200);
    // Nothing the preview showed before is taken over by the fade, nor a
    // fade it still ran.
    rt.nBlendToImageNo = 0;
    rt.nPrevPrimaryAudPtr = -1;
    rt.nPrimaryImageNo = img;
    rt.nPrimaryAudPtr = nFrom;
    rt.nPrimaryFileFormat = nFrom >= 0 ? kFormatImage : 0;
    rt.sPrimaryFileName = nFrom >= 0 ? aAud[nFrom].sFileName : "";
    releaseTargetAfterSetUp(t);
  }
  if (!isValidImage(rt.nPrimaryImageNo)) rt.nPrimaryImageNo = rt.nBlackImageNo;
}

int beginFadeAudPictureToPrimary(int a, int t, int nFadeTime) {
  if (!validAud(a) || !validTarget(t)) return 0;
  tyAud& r = aAud[a];
  tyVidPicTarget& rt = target(t);
  {
    std::lock_guard<std::recursive_mutex> lock(gImageMutex);
    int img = t == 1 ? r.nPreviewImageNo : r.nMainImageNo;
    // A fade still running on the target goes on from what the screen
    // shows: also one to a picture cue whose predecessor plays on until its
    // end is due, or to the logo, besides one whose outgoing item still fades.
    const int p = rt.nPrevPrimaryAudPtr;
    int nOnScreen = frameOnScreen(p, t);
    if (!nOnScreen && validAud(p)) {
      const int s = aAud[p].nAudState;
      if ((s == JIX_CUE_STATE_FADING_IN || s == JIX_CUE_STATE_TRANS_FADING_IN || s == JIX_CUE_STATE_TRANS_MIXING_OUT ||
           s == JIX_CUE_STATE_TRANS_FADING_OUT || s == JIX_CUE_STATE_FADING_OUT) &&
          saveBlendedImage(p, t) == 1)
        nOnScreen = rt.nSavedBlendedImageNo;
    }
    const int nOldPrimary = rt.nPrimaryAudPtr, nOldSub = rt.nPrimarySubPtr;
    if (!gbWindowedVideo && guiIsWindow(rt.nVideoWindowNo) && !getWindowVisible(rt.nVideoWindowNo))
      setWindowVisible(rt.nVideoWindowNo, 1);
    if (!isValidImage(img) || (t == 1 && !isValidImage(r.nPreviewImageNo))) {
      if (!loadAndFitAPicture2(a, t)) return 0;
      img = t == 1 ? r.nPreviewImageNo : r.nMainImageNo;
    }
    holdTargetForSetUp(t, 200);
    rt.nBlendToImageNo = 0;
    if (nOnScreen) rt.nBlendFromImageNo = nOnScreen;
    else if (nOldPrimary == -1 || !isValidImage(rt.nPrimaryImageNo)) rt.nBlendFromImageNo = rt.nBlackImageNo;
    else rt.nBlendFromImageNo = rt.nPrimaryImageNo;
    makeVidPicVisible(t, 1, a);
    rt.nBlendAlpha = 0;
    rt.nBlendTime = nFadeTime;
    rt.nPrevPrimaryAudPtr = nOldPrimary;
    rt.nPrimaryAudPtr = a;
    rt.nPrevPrimarySubPtr = nOldSub;
    rt.nPrimarySubPtr = -1;
    rt.nPrimaryFileFormat = r.nFileFormat;
    rt.sPrimaryFileName = r.sFileName;
    rt.nPrimaryImageNo = img;
    setAudFading(a, true);
    setAudFading(rt.nPrevPrimaryAudPtr, true);
    rt.qBlendStartTime = sysMilliseconds();
    rt.bFadingInLogo = 0;
    blendDrawn(t).store(0);
    rt.nBlendToImageNo = img;
    if (const int m = monitorCanvasFor(a, t)) showMonitorCanvas(t, m);
    releaseTargetAfterSetUp(t);
  }
  createOrResumeAThread(JIX_THREAD_BLENDER);
  const int p = rt.nPrevPrimaryAudPtr;
  if (validAud(p) && p != a) {
    bool bCloseAll = aAud[p].nFileFormat != r.nFileFormat;
    if (library() == kVideoLibTVG && grVideoDriver.bTVGUse2DDrawingForImages) bCloseAll = false;
    if (bCloseAll) {
      closeWhatWasPlayingOnVidPicTarget(t, p, rt.nPrevPrimarySubPtr);
    } else if (aAud[p].nAudState >= JIX_CUE_STATE_FIRST_ACTIVE && aAud[p].nAudState <= JIX_CUE_STATE_LAST_ACTIVE) {
      // The outgoing item ends once the cross-fade is over; one of another
      // sub-cue takes its list with it.
      aAud[p].bDelayHide = true;
      if (aAud[p].nSubIndex != r.nSubIndex) aAud[p].bLeavingTarget = true;
      samAddRequest("beginFadeAudPictureToPrimary", JIX_SAM_COMPLETE_AUD, p, 0.0f, 0, "",
                    sysMilliseconds() + (nFadeTime < 1 ? 500 : nFadeTime + 500));
    }
  }
  return 0;
}

// A still picture whose screen a video has just taken: the video is the
// target's primary already, but the screen still shows the picture around
// it.
static bool pictureHandedToVideo(int a, int t) {
  const tyVidPicTarget& rt = target(t);
  return validAud(a) && aAud[a].nFileFormat == kFormatImage && a == rt.nPrevPrimaryAudPtr &&
         rt.nPrimaryFileFormat == kFormatVideo && validAud(rt.nPrimaryAudPtr) && isValidImage(rt.nPrimaryImageNo) &&
         rt.nPrimaryImageNo != rt.nBlackImageNo;
}

void beginFadeOutPrimary(int a, int t, int nFadeTime) {
  if (!validTarget(t)) return;
  tyVidPicTarget& rt = target(t);
  holdTargetForSetUp(t, 100);
  // A picture handed to a video fades to black around it (at once when it
  // is to be hidden), the video staying the primary.
  const bool bHandedToVideo = a >= 0 && a != rt.nPrimaryAudPtr && pictureHandedToVideo(a, t);
  if (a < 0 || (a != rt.nPrimaryAudPtr && !bHandedToVideo)) {
    releaseTargetAfterSetUp(t);
    return;
  }
  // A fade to the picture still running goes to black from what the
  // screen shows. A copy of its frame takes a new image number, which only
  // the main thread gives, and the pictures only when no draw holds them.
  int nFrom = rt.nPrimaryImageNo;
  if (rt.nBlendToImageNo != 0 && onMainThread()) {
    std::unique_lock<std::recursive_mutex> lock(gImageMutex, std::try_to_lock);
    if (lock.owns_lock())
      if (const int n = frameOnScreen(a, t)) nFrom = n;
  }
  rt.nBlendFromImageNo = nFrom;
  blendDrawn(t).store(0);
  rt.nBlendToImageNo = rt.nBlackImageNo;
  rt.nBlendAlpha = 0;
  // Handed to a video, the picture takes the fade-out its item ends by.
  if (bHandedToVideo) nFadeTime = aAud[a].bHidePictureOnFadeOut ? 0 : fadeOutTimeInForce(aAud[a]);
  rt.nBlendTime = nFadeTime;
  if (!bHandedToVideo) {
    rt.nPrevPrimaryAudPtr = a;
    rt.nPrimaryAudPtr = -1;
    rt.nPrimaryFileFormat = 0;
    rt.sPrimaryFileName = "";
  }
  rt.nPrimaryImageNo = rt.nBlackImageNo;
  setAudFading(a, true);
  rt.qBlendStartTime = sysMilliseconds();
  rt.bFadingInLogo = 0;
  if (!bHandedToVideo && library() == kVideoLibTVG &&
      !(validAud(a) && aAud[a].nFileFormat != kFormatVideo && grVideoDriver.bTVGUse2DDrawingForImages))
    addAudToFadeAudArray(a);
  releaseTargetAfterSetUp(t);
  createOrResumeAThread(JIX_THREAD_BLENDER);
}

int beginFadeInLogo(int t) {
  if (!validTarget(t)) return 0;
  tyVidPicTarget& rt = target(t);
  if (rt.nLogoFadeInTime <= 0 || !isValidImage(rt.nLogoImageNo)) return 0;
  holdTargetForSetUp(t, 100);
  blendDrawn(t).store(0);
  rt.nBlendToImageNo = rt.nLogoImageNo;
  rt.nPrimaryImageNo = rt.nBlackImageNo;
  rt.nBlendFromImageNo = rt.nPrimaryImageNo;
  rt.nBlendAlpha = 0;
  rt.nBlendTime = rt.nLogoFadeInTime;
  rt.qBlendStartTime = sysMilliseconds();
  rt.bFadingInLogo = 1;
  releaseTargetAfterSetUp(t);
  createOrResumeAThread(JIX_THREAD_BLENDER);
  return 0;
}

void endFadeToPictureForPlayer(int t) {
  if (!validTarget(t)) return;
  tyVidPicTarget& rt = target(t);
  holdTargetForSetUp(t, 200);
  if (rt.nBlendToImageNo != 0 && rt.nBlendToImageNo != rt.nBlackImageNo) {
    rt.nBlendToImageNo = 0;
    if (!rt.bFadingInLogo) {
      setAudFading(rt.nPrimaryAudPtr, false);
      setAudFading(rt.nPrevPrimaryAudPtr, false);
    }
    rt.bFadingInLogo = 0;
  }
  releaseTargetAfterSetUp(t);
}

int saveBlendedImage(int a, int t) {
  if (!validTarget(t)) return 0;
  tyVidPicTarget& rt = target(t);
  if (!isValidImage(rt.nBlendedImageNo)) return 0;
  condFreeImage(rt.nSavedBlendedImageNo);  // noted freed in the image log
  rt.nSavedBlendedImageNo = ++gnLastImageNo;
  if (!guiCopyImage(rt.nBlendedImageNo, rt.nSavedBlendedImageNo)) return 0;
  logCreateImage(1051, rt.nSavedBlendedImageNo, a, t, "\\nSavedBlendedImageNo");
  return 1;
}

void freeLogoImages() {
  std::lock_guard<std::recursive_mutex> lock(gImageMutex);  // not while a fade draws one
  // Every target, not only those of the last rebuild: a screen the
  // production stopped using keeps its logo, and the next production's
  // screen of that number would clear to it.
  for (int t = 0; t <= JIX_LAST_VIDPIC_TARGET; t++) {
    tyVidPicTarget& rt = target(t);
    if (!isValidImage(rt.nLogoImageNo)) continue;
    guiFreeImage(rt.nLogoImageNo);
    logFreeImage(90, rt.nLogoImageNo);
    rt.nLogoImageNo = 0;
  }
}
