// Video items on the DirectShow media layer: open, place, start, pause,
// resume, position, stop, close and level. The end of a media is found by
// polling its state.
#include "video/DshowMedia.h"

#include <algorithm>
#include <cmath>

#include "audio/AudOpen.h"
#include "common/Labels.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiVideoSink.h"
#include "platform/video/JixDirectShow.h"
#include "platform/video/JixVideo.h"
#include "playback/GoControl.h"
#include "playback/SamQueue.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "video/TVG.h"
#include "video/RotateImage.h"
#include "video/VideoPlay.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"
#include "ui/InterfaceUtils.h"

namespace {

// Stays false after a failed InitMedia, which is what lets a later initMovieIfReqd try again.
bool gbMovieInitialised = false;

// Target 1 is the editor's preview and fails this test, so the code that asks it skips the
// preview; anyTarget lets target 1 in. Both keep 0 and numbers past the last target away from the
// grVidPicTarget index.
bool screenTarget(int t) { return t >= 2 && t <= JIX_LAST_VIDPIC_TARGET; }
bool anyTarget(int t) { return t >= 1 && t <= JIX_LAST_VIDPIC_TARGET; }
tyVidPicTarget& targetOf(int t) { return grVidPicTarget[static_cast<size_t>(t)]; }

// Turns the renderer preference into the LoadMedia flag: 7 gives 8, for example, and a value not
// listed here falls back to 2.
int loadFlagsForRenderer(int nRenderer) {
  switch (nRenderer) {
    case 6: return 4;
    case 7: return 8;
    case 8: return 1;
    default: return 2;
  }
}

// The clean-up of a screen after its DirectShow video went, left to the
// main thread.
void queueScreenCleanUp(int t, const std::string& sProc) {
  if (!screenTarget(t)) return;
  samAddRequest(sProc, gbWindowedVideo ? JIX_SAM_HIDE_VIDEO_WINDOW_IF_NOT_IN_USE : JIX_SAM_CLEAR_VIDEO_CANVAS_IF_NOT_IN_USE,
                t);
}

}  // namespace

void useCanvasesAsVideoSurfaces() {
  if (!JIX_Video_Sink()) JIX_Video_SetSink(guiCanvasVideoSink());
}

void initMovieIfReqd() {
  if (gbMovieInitialised) return;
  // Media number 0 is opened just for this test and freed again at once, whatever the result.
  // Elsewhere 0 means that an item has no media.
  gbMovieInitialised = InitMedia(0) != 0;
  FreeMedia(0);
}

int openVideoFileForDShow(int a, int t) {
  if (!validAud(a)) return 0;
  tyAud& r = aAud[a];
  useCanvasesAsVideoSurfaces();
  // The number is used up even when the open fails, so a later open never gets it again.
  const int n = ++gnVideoIdCounter;
  if (!InitMedia(n)) return 0;
  if (!LoadMedia(n, r.sFileName, 0, loadFlagsForRenderer(grVideoDriver.nDShowVideoRenderer))) {
    r.nAudState = JIX_CUE_STATE_ERROR;
    // The text is fetched by media number, so it is read before FreeMedia gives the number up.
    r.sErrorMsg = MediaErrorText(n);
    r.bVideoOpenFailed = true;
    FreeMedia(n);
    return 0;
  }
  r.bVideoOpenFailed = false;
  r.nSourceWidth = MediaWidth(n);
  r.nSourceHeight = MediaHeight(n);
  r.nFileDuration = static_cast<int>(MediaLength(n, 10));
  r.bFileDurationSet = r.nFileDuration > 0;
  (t == 1 ? r.nPreviewVideoId : r.nMainVideoId) = n;
  r.nVidPicTarget = t;
  setDerivedAudFields(a);
  r.nFileState = 1;
  r.nAudState = r.nPrevAudIndex == -1 ? JIX_CUE_STATE_READY : 19;
  r.sPlayer = "VID";
  r.sFileInfo = upperCaseText(getExtensionPart(r.sFileName));
  // The size is added only when both sides are known: 1920 by 1080 appends " 1920x1080", while a
  // file without a picture size keeps the extension alone.
  if (r.nSourceWidth > 0 && r.nSourceHeight > 0)
    r.sFileInfo += " " + std::to_string(r.nSourceWidth) + "x" + std::to_string(r.nSourceHeight);
  // A start at 0 needs no seek, and one at or past the end is ignored. With a duration of 60000, a
  // start of 5000 is sought and one of 60000 is not; an unknown duration of 0 rules out every
  // seek.
  if (r.nAbsStartAt > 0 && r.nAbsStartAt < r.nFileDuration) MediaSeek(n, r.nAbsStartAt);
  return n;
}

void placeDShowVideo(int a, int t, int n) {
  if (!validAud(a) || !anyTarget(t) || n == 0) return;
  tyAud& r = aAud[a];
  int nCanvas = t == 1 ? getEditorPreviewCanvas() : targetOf(t).nMainCanvasNo;
  // Only a screen falls back to the item's own canvas; if that is no gadget either, the media gets
  // window 0.
  if (!isGadget(nCanvas) && screenTarget(t)) nCanvas = r.nCanvasNo;
  SetMediaWindow(n, static_cast<uintptr_t>(isGadget(nCanvas) ? nCanvas : 0),
                 static_cast<uintptr_t>(targetOf(t).nVideoWindowNo));
  adjustVideoPosAndSize3(a, t);
  // Cleared here so that startDShowVideo does not place the same video again at its next start.
  r.bReassignVideoWindow = false;
}

void startDShowVideo(int a, int t, int nPos) {
  if (!validAud(a)) return;
  tyAud& r = aAud[a];
  const int h = r.nPlayingVideoId;
  // A start at 0 plays at once, with no change of window and no seek.
  if (nPos == 0) {
    PlayMedia(h);
    return;
  }
  const int nCanvas = targetOf(t).nMainCanvasNo;
  // The canvas is hidden while the window is reassigned and the media starts, and shown again
  // right after PlayMedia.
  if (isGadget(nCanvas)) guiHideGadget(nCanvas, true);
  const int nCurrent = getVideoPosition(a);
  if (r.bReassignVideoWindow) placeDShowVideo(a, t, h);
  PlayMedia(h);
  if (isGadget(nCanvas)) guiHideGadget(nCanvas, false);
  // The seek is left out when the item already stood at nPos before it was started.
  if (nCurrent != nPos) setVideoPosition(a, t, nPos, 0, 1, 0);
}

void pauseDShowVideo(int a) {
  if (const int h = itemVideoHandle(a)) PauseMedia(h);
}

void resumeDShowVideo(int a) {
  if (const int h = itemVideoHandle(a)) PlayMedia(h);
}

void setDShowVideoPosition(int a, int t, int nPosition, int bPlayAfterReposition, int bPlaying) {
  const int h = itemVideoHandleOn(a, t);
  if (!bPlaying) {
    // A paused player is moved too, so that the resume plays on from where
    // the item now stands; the editor's preview shows that place's frame.
    if (h) MediaSeek(h, nPosition);
    if (t == 1) showMyVideoFrame(a, nPosition, 0);
    return;
  }
  if (h) MediaSeek(h, nPosition);
  targetOf(t).nVideoPosition = nPosition;
  // While this mark is set, getDShowVideoPosition answers with the item's end instead of asking
  // the media, so a move has to clear it.
  setAudPlayEndSyncOccurred(a, false);
  // A media that still runs simply goes on from the new place; only a stopped one needs PlayMedia.
  if (bPlayAfterReposition && dshowMovieStopped(h)) PlayMedia(h);
}

int getDShowVideoPosition(int a) {
  tyAud& r = aAud[a];
  const int nRaw = audPlayEndSyncOccurred(a) ? r.nAbsEndAt : static_cast<int>(MediaPosition(itemVideoHandle(a), 10));
  // The result counts from nAbsMin, not from the start of the file: with nAbsMin 2000, a media at
  // 5000 gives 3000. The target's stored position is refreshed on the way.
  const int n = nRaw - r.nAbsMin;
  if (anyTarget(r.nVidPicTarget)) {
    targetOf(r.nVidPicTarget).nVideoPosition = n;
    targetOf(r.nVidPicTarget).bVideoPositionSet = 1;
  }
  return n;
}

// A stop that keeps the player: the film no longer runs on unseen (and
// heard) behind the stopped item, and a new start plays from the item's
// start, as a stopped channel of the other libraries does.
void holdDShowVideoAtItsStart(int a, int t) {
  const tyAud& r = aAud[a];
  const int h = t == 1 ? r.nPreviewVideoId : r.nMainVideoId;
  if (h == 0) return;
  // Paused before the seek, since a running media would play on from the start position.
  PauseMedia(h);
  MediaSeek(h, r.nAbsStartAt);
}

bool dshowVideoStillPlaying(int t, int a) {
  const int h = itemVideoHandleOn(a, t);
  return h != 0 && MediaState(h) == 2;
}

// State 0 counts as stopped and state 2 as playing, so a media in another state is neither for
// these two tests.
bool dshowMovieStopped(int n) { return n == 0 || MediaState(n) == 0; }

void releaseDShowScreenPlayer(int a, int t) {
  FreeMedia(aAud[a].nMainVideoId);
  queueScreenCleanUp(t, buildAudProcName("stopVideo", a));
}

void closeDShowVideo(int a, int nMainTarget, int) {
  tyAud& r = aAud[a];
  if (r.nMainVideoId) FreeMedia(r.nMainVideoId);
  // No clean-up is queued during close-down, but the media are still freed.
  if (!gbClosingDown) queueScreenCleanUp(nMainTarget, buildAudProcName("closeVideo", a));
  if (r.nPreviewVideoId) FreeMedia(r.nPreviewVideoId);
}

void setDShowLevels(int, float fLevel, float fPan, int n) {
  if (n <= 0) return;
  // A level of -1 or a pan of -101 means leave that setting as it is. The master level is
  // multiplied in before the conversion to decibels.
  if (fLevel != -1.0f) MediaPutVolume(n, levelToDBSingle(fLevel * videoMasterLevel()));
  // Pan runs from -1 to 1 and becomes a balance of -100 to 100: 0.5 gives 50, and 2.0 is clamped
  // to 100.
  if (fPan != -101.0f) MediaPutBalance(n, static_cast<int>(std::lround(std::clamp(fPan, -1.0f, 1.0f) * 100.0f)));
}

void closeVideoTargetsForTerminate(int nLibrary) {
  if (nLibrary != JIX_VPL_DSHOW) return;
  for (int t = 1; t <= JIX_LAST_VIDPIC_TARGET; t++) {
    const tyVidPicTarget& rt = targetOf(t);
    if (rt.nVideoHandle != 0 && validAud(rt.nVideoAudPtr)) closeVideo(rt.nVideoAudPtr);
  }
}
