// Videos on their output targets through the xVideo calls: opening an item's
// file as a channel, priming it on its target's canvas, starting it and
// handing the target over, the transport (pause, resume, position, stop,
// close), and the level, pan and alpha of a playing video.
#include "video/VideoPlay.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>

#include "audio/AudChannels.h"
#include "audio/AudLevels.h"
#include "audio/AudOpen.h"
#include "audio/AudPlay.h"
#include "audio/Gapless.h"
#include "audio/VUDisplay.h"
#include "common/Decoders.h"
#include "common/ErrorRecord.h"
#include "common/DisplayTexts.h"
#include "common/Labels.h"
#include "editor/EditorShared.h"
#include "common/StringUtils.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiVideoSink.h"
#include "platform/video/JixDirectShow.h"
#include "platform/video/JixVideo.h"
#include "playback/CueLoad.h"
#include "playback/CueStop.h"
#include "playback/GoControl.h"
#include "playback/SamQueue.h"
#include "playback/StopAll.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/PreWindows.h"
#include "video/MonitorManager.h"
#include "video/Blender.h"
#include "video/DshowMedia.h"
#include "video/Memos.h"
#include "video/RotateImage.h"
#include "video/TVG.h"
#include "video/XVideoSetup.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"
#include "video/VideoLibraries.h"
#include "windows/AudFilePanelBuilder.h"
#include "windows/SubPanelVideo.h"
#include "ui/InterfaceUtils.h"

int gnLastMediaErrorCode = 0;
bool gbPrimeVideoReqd = false;
bool gbMoviesToCheck = false;
std::vector<std::pair<int, int>> gaVideoChannelInfo;
int gnLastMixingWindowCanvas = 0;
int gnVideoIdCounter = 1;
int gnVideoAudToPlayWhenReady = -1;

namespace {

constexpr int kLibXVideo = 2;
constexpr int kLibTVG = 4;
constexpr int kLockSitePlayVideo = 431;  // the cue list taken back after the control thread's suspension
constexpr int kFormatVideo = 3;
constexpr int kHandleVideo = 7;

bool screenTarget(int t) { return t >= 2 && t <= JIX_LAST_VIDPIC_TARGET; }
bool anyTarget(int t) { return t >= 1 && t <= JIX_LAST_VIDPIC_TARGET; }
tyVidPicTarget& targetOf(int t) { return grVidPicTarget[static_cast<size_t>(t)]; }
DWORD channelOf(int n) { return static_cast<DWORD>(n); }

std::string fileNameOnly(const std::string& s) {
  const size_t n = s.find_last_of("/\\");
  return n == std::string::npos ? s : s.substr(n + 1);
}

int maxAlpha() { return grVideoDriver.nMaxAlpha; }

bool startedInEditor(const tyAud& r) {
  return r.nSubIndex >= 1 && r.nSubIndex <= gnLastSub && aSub[r.nSubIndex].bStartedInEditor;
}

void logCall(int a, const std::string& sProc, const std::string& sText) { logKeyEvent(buildAudProcName(sProc, a), sText); }

int playLogged(int a, int nChannel) {
  const int r = xVideo_ChannelPlay(channelOf(nChannel));
  logCall(a, "xVideo", "xVideo_ChannelPlay(" + decodeHandle(nChannel) + ") returned " + std::to_string(r));
  if (!r) gnLastMediaErrorCode = xVideo_ErrorGetCode();
  return r;
}

void stopLogged(int a, int nChannel) {
  const int r = xVideo_ChannelStop(channelOf(nChannel));
  logCall(a, "xVideo", "xVideo_ChannelStop(" + decodeHandle(nChannel) + ") returned " + std::to_string(r));
}

void freeLogged(int a, int nChannel) {
  const int r = xVideo_StreamFree(channelOf(nChannel));
  logCall(a, "xVideo", "xVideo_StreamFree(" + decodeHandle(nChannel) + ") returned " + std::to_string(r));
  logFreeHandle(nChannel, "closeVideo");
  setVideoChannelInfo(nChannel, 0);
}

void seekLogged(int a, int nChannel, int nPos) {
  xVideo_ChannelSetPosition(channelOf(nChannel), nPos, xVideo_POS_MILISEC);
  logCall(a, "xVideo",
          "xVideo_ChannelSetPosition(" + decodeHandle(nChannel) + ", " + std::to_string(nPos) + ", #xVideo_POS_MILISEC)");
}

// The file's extension sets the frame-grab offset and the end margin.
void setExtensionMargins(tyAud& r) {
  r.bSeekFrameOffset = false;
  r.nEndFadeMargin = 0;
  const std::string e = lowerCaseText(getExtensionPart(r.sFileName));
  if (e == "wmv") {
    r.bSeekFrameOffset = true;
    r.nEndFadeMargin = 500;
  } else if (e == "mp4" || e == "mpeg") {
    r.bSeekFrameOffset = true;
  }
}

// Facts the file reader could not give are taken from the opened channel.
void addChannelFacts(int ch) {
  xVideo_ChannelInfo info;
  if (!xVideo_ChannelGetInfo(channelOf(ch), &info)) return;
  if (grVideoInfo.nWidth <= 0 || grVideoInfo.nHeight <= 0) {
    grVideoInfo.nWidth = static_cast<int>(info.Width);
    grVideoInfo.nHeight = static_cast<int>(info.Height);
    if (grVideoInfo.sInfo.find(' ') == std::string::npos && info.Width > 0 && info.Height > 0)
      grVideoInfo.sInfo += " " + std::to_string(info.Width) + "x" + std::to_string(info.Height);
  }
  if (grVideoInfo.nDuration <= 0) grVideoInfo.nDuration = static_cast<int>(std::lround(info.fDurationMs));
}

void copyVideoFacts(tyAud& r) {
  r.nFileDuration = grVideoInfo.nDuration;
  r.bFileDurationSet = grVideoInfo.nDuration > 0;
  r.sFileInfo = grVideoInfo.sInfo;
  r.nSourceWidth = grVideoInfo.nWidth;
  r.nSourceHeight = grVideoInfo.nHeight;
}

void completeOpen(int a, int nId, int t) {
  tyAud& r = aAud[a];
  (t == 1 ? r.nPreviewVideoId : r.nMainVideoId) = nId;
  r.nVidPicTarget = t;
  setDerivedAudFields(a);
  r.nFileState = 1;
  r.nAudState = r.nPrevAudIndex == -1 ? JIX_CUE_STATE_READY : 19;
  r.sPlayer = "VID";
}

// The channel's picture in its screen at the item's display rectangle.
void resizeChannelToItem(int ch, const tyAud& r) {
  xVideo_ChannelResizeWindow(channelOf(ch), 0, r.nDisplayLeft, r.nDisplayTop, r.nDisplayLeft + r.nDisplayWidth,
                             r.nDisplayTop + r.nDisplayHeight);
}

}  // namespace

// ---------------------------------------------------------------------------
// Channels.

void setVideoChannelInfo(int nChannel, int nValue) {
  bool bFound = false;
  for (auto& e : gaVideoChannelInfo)
    if (e.first == nChannel) e.second = nValue, bFound = true;
  if (!bFound) gaVideoChannelInfo.emplace_back(nChannel, nValue);
}

int getVideoChannelAssigned(int nChannel) {
  for (const auto& e : gaVideoChannelInfo)
    if (e.first == nChannel) return e.second;
  return 0;
}

std::string decodeXVideoStreamCreateFlags(uint32_t nFlags) {
  if (nFlags == 0) return "0";
  static const std::pair<uint32_t, const char*> kFlags[] = {
      {xVideo_UNICODE, "xVideo_UNICODE"},           {xVideo_STREAM_AUTOFREE, "xVideo_STREAM_AUTOFREE"},
      {xVideo_STREAM_DECODE, "xVideo_STREAM_DECODE"}, {xVideo_STREAM_MIX, "xVideo_STREAM_MIX"},
      {xVideo_NOAUDIO_PROC, "xVideo_NOAUDIO_PROC"},   {xVideo_STREAM_AUTODVD, "xVideo_STREAM_AUTODVD"},
      {xVideo_STREAM_LOOP, "xVideo_STREAM_LOOP"},     {xVideo_STREAM_3DSBS, "xVideo_STREAM_3DSBS"},
      {xVideo_STREAM_3DTB, "xVideo_STREAM_3DTB"},     {xVideo_STREAM_3D2D, "xVideo_STREAM_3D2D"}};
  std::string s;
  for (const auto& [bits, name] : kFlags) {
    if ((nFlags & bits) != bits) continue;
    nFlags &= ~bits;
    s += (s.empty() ? "" : "|") + std::string(name);
  }
  return s;
}

std::string decodeXVideoSync(uint32_t nSync) {
  static const char* const kNames[] = {"xVideo_SYNC_END",          "xVideo_SYNC_DVD_CHAPTER_START",
                                       "xVideo_SYNC_DVD_TITLE_CHANGE", "xVideo_SYNC_DVD_ERROR",
                                       "xVideo_SYNC_REPAINT",      "xVideo_SYNC_VIDEO_SIZE_CHANGED",
                                       "xVideo_SYNC_FORMATCHANGED", "xVideo_SYNC_PAUSE",
                                       "xVideo_SYNC_DEVICE_LOST",  "xVideo_SYNC_SLIDE"};
  if (nSync >= 1 && nSync <= 10) return kNames[nSync - 1];
  return std::to_string(nSync);
}

// The canvas into which the kit mixes a sub-cue's gapless clips.
void setXVideoMixingWindow(int pSubPtr) {
  if (pSubPtr < 1 || pSubPtr > gnLastSub) return;
  const tySub& s = aSub[pSubPtr];
  const int t = s.bStartedInEditor && !gbPreviewOnOutputScreen ? 1 : s.nOutputScreen;
  int nCanvas = 0;
  if (t == 1) {
    nCanvas = getEditorPreviewCanvas();
  } else if (screenTarget(t)) {
    const int k = s.nFirstAudIndex;
    nCanvas = validAud(k) && isGadget(aAud[k].nCanvasNo) ? aAud[k].nCanvasNo : targetOf(t).nMainCanvasNo;
  }
  if (!isGadget(nCanvas)) return;
  if (nCanvas != gnLastMixingWindowCanvas) {
    xVideo_SetMixingWindow(static_cast<uintptr_t>(nCanvas));
    gnLastMixingWindowCanvas = nCanvas;
  }
  if (guiGadgetHidden(nCanvas)) guiHideGadget(nCanvas, false);
}

int getAudVideoChannelForTarget(int a, int t) {
  if (!validAud(a)) return 0;
  if (screenTarget(t)) return aAud[a].nMainVideoId;
  return t == 1 ? aAud[a].nPreviewVideoId : 0;
}

uint32_t procXVideoCallbackSync(uint32_t nChannel, uint32_t nSync, uint32_t, void*) {
  if (nSync != xVideo_SYNC_END) return 0;
  std::lock_guard<std::recursive_mutex> lock(gmCueListMutex);
  for (int a = 1; a <= gnLastAud; a++) {
    if (aAud[a].bExists && aAud[a].nPlayingVideoId == static_cast<int>(nChannel)) {
      setAudPlayEndSyncOccurred(a, true);
      break;
    }
  }
  return 0;
}

int openFileForXVideo(int a) {
  initXVideo();
  tyAud& r = aAud[a];
  const uint32_t nFlags = xVideo_UNICODE | (r.bGaplessVideo ? xVideo_STREAM_MIX : 0);
  const int ch = static_cast<int>(xVideo_StreamCreateFile(r.sFileName.c_str(), 0, 0, nFlags));
  if (ch > 0) {
    logNewHandle(kHandleVideo, ch, "openFileForXVideo");
    setVideoChannelInfo(ch, 1);
  }
  logCall(a, "openFileForXVideo",
          "xVideo_StreamCreateFile(" + fileNameOnly(r.sFileName) + ", 0, 0, " + decodeXVideoStreamCreateFlags(nFlags) +
              ") returned " + decodeHandle(ch));
  // A new channel is fully opaque, on the 0-255 scale its fades run on.
  r.nLastAlpha = 255;
  if (ch <= 0) {
    gnLastMediaErrorCode = xVideo_ErrorGetCode();
    return 0;
  }
  gnLastMediaErrorCode = 0;
  r.nAudState = JIX_CUE_STATE_READY;
  getVideoInfo(r.sFileName, true);
  addChannelFacts(ch);
  r.nSourceWidth = grVideoInfo.nWidth;
  r.nSourceHeight = grVideoInfo.nHeight;
  // The channel is silent until its start gives it the item's level.
  xVideo_ChannelSetAttribute(channelOf(ch), xVideo_ATTRIB_VOL, 0.0f);
  xVideo_ChannelSetCallbackSync(channelOf(ch), procXVideoCallbackSync);
  return ch;
}

// ---------------------------------------------------------------------------
// Opening.

// One preference for all files: the file itself is not examined.
int determineVideoPlaybackLibraryForFile(const std::string&) {
  return grVideoDriver.nVideoPlaybackLibrary;
}

bool checkManyFilesOK(int nFileCount) {
  const int nAnswer = jixMessageRequester(Lang("Requesters", "FileSelector"),
                                          LangWithParams("Requesters", "ManyFiles", std::to_string(nFileCount)),
                                          MB_YESNO | MB_ICONWARNING);
  return nAnswer == IDYES;
}

int checkIfMovie(int nHandle, int a) {
  if (!validAud(a) || nHandle == 0) return 0;
  const int n = aAud[a].nVideoPlaybackLibrary;
  return n >= 2 && n <= 4 ? 1 : 0;
}

int openVideoFile(int a, int t) {
  if (!validAud(a)) return 0;
  tyAud& r = aAud[a];
  if (t > gnLastVidPicTarget) setVidPicTargets();
  // The sub-cue may have moved to a screen already set up, which asks for no
  // rebuild: the item takes that screen's canvas and rectangle. A gapless
  // clip keeps the canvas its time line draws into.
  else if (screenTarget(t) && r.nGaplessSeqPtr < 0) assignCanvases(r.nSubIndex, a);
  getFileDetail(a);
  r.nVideoPlaybackLibrary = determineVideoPlaybackLibraryForFile(r.sFileName);
  if (grVideoDriver.nVideoPlaybackLibrary != kLibTVG) setExtensionMargins(r);
  int nId = 0;
  if (r.nVideoPlaybackLibrary == kLibTVG) {
    nId = openVideoFileForTVG(a, t);
    if (nId <= 0) {
      nId = 0;
      r.nAudState = JIX_CUE_STATE_ERROR;
      r.sErrorMsg = "TVG failed to open this file";
    } else {
      copyVideoFacts(r);
      completeOpen(a, nId, t);
    }
  } else if (r.nVideoPlaybackLibrary == JIX_VPL_DSHOW) {
    nId = openVideoFileForDShow(a, t);
  } else if (anyTarget(t)) {
    r.bGaplessVideo = r.nGaplessSeqPtr >= 0 && r.bAudTypeA;
    if (!r.bGaplessVideo) {
      nId = openFileForXVideo(a);
    } else {
      bool bOK = checkOKToOpenGaplessVideo(a) != 0;
      if (!bOK) {
        forceUnloadGaplessSeq();
        bOK = checkOKToOpenGaplessVideo(a) != 0;
      }
      if (bOK && (r.nTimeLineId < 0 || r.nFileState != 1)) createTimeLineForXVideo(r.nGaplessSeqPtr, t);
      if (bOK) nId = t == 1 ? r.nPreviewVideoId : r.nMainVideoId;
      // The time line lives on without this clip's channel: the clip was
      // closed as the next one took over, or the time line was made for
      // another target.
      if (bOK && nId == 0) nId = addClipToTimeLineForXVideo(a, t);
    }
    if (nId == 0) {
      // A file the kit refuses would otherwise stand as ready with no
      // picture and no end: it goes to ERROR with the media layer's text,
      // the kit's code in the log.
      logCall(a, "openVideoFile", "error code = " + std::to_string(gnLastMediaErrorCode));
      r.nAudState = JIX_CUE_STATE_ERROR;
      r.sErrorMsg = FileExists(r.sFileName) ? Lang("Errors", "FileOpenFailure", "##### String not found! #####")
                                            : LangWithParams("Errors", "FileNotFound", r.sFileName);
      r.bVideoOpenFailed = true;
    } else {
      getVideoInfo(r.sFileName, false);
      addChannelFacts(nId);
      copyVideoFacts(r);
      completeOpen(a, nId, t);
      if (t == 1) primeVideoForTarget(a, 1, true);
    }
  }
  // Only an opened video is left for the main loop to prime: a failed one
  // has no player to prime, and would show "Priming" in the status line
  // and keep the loop looking for it while another video plays.
  if (r.nVideoPlaybackLibrary != kLibTVG && anyTarget(t) && nId != 0) {
    r.bVideoPrimeReqd = true;
    r.nVideoPrimeTarget = t;
    gbPrimeVideoReqd = true;
  }
  return nId;
}

// ---------------------------------------------------------------------------
// Priming: the channel gets its target's canvas, its rectangle, its monitor
// and its start position, so that a start shows the first frame at once.

namespace {

// "Priming" with the item's label and file, as the status line shows it.
std::string primingText(const tyAud& r) {
  static const std::string sPriming = Lang("MMedia", "Priming");
  std::string s = sPriming;
  replaceAllText(s, "$1", r.sAudLabel + " " + fileNameOnly(r.sFileName));
  return s;
}

// The channel's window, rectangle, monitor copy, start and transparency.
void primeOnTarget(int a, int t) {
  tyAud& r = aAud[a];
  int nCanvas = 0, nMonitor = 0, ch = 0;
  if (screenTarget(t)) {
    nCanvas = r.nCanvasNo;
    if (!isGadget(nCanvas)) {
      assignCanvases(r.nSubIndex, -1);
      nCanvas = r.nCanvasNo;
    }
    nMonitor = gbMonitorWindows ? r.nMonitorCanvasNo : 0;
    ch = r.nMainVideoId;
  } else {
    nCanvas = getEditorPreviewCanvas();
    ch = r.nPreviewVideoId;
  }
  if (grVideoDriver.nVideoPlaybackLibrary != kLibXVideo || ch == 0) return;
  if (!r.bGaplessVideo) {
    xVideo_ChannelSetWindow(channelOf(ch), 0, static_cast<uintptr_t>(nCanvas));
    if (screenTarget(t)) resizeChannelToItem(ch, r);
  }
  // A channel primed again (the thumbnails resized) keeps its one thumbnail
  // window, put on the thumbnail's canvas: a second would draw another copy
  // there that the fades, which reach only the window noted, never dim. The
  // window noted for a channel since freed is no window of this one: the
  // set fails and a window is added.
  if (nMonitor > 0 && !startedInEditor(r) && isGadget(nMonitor)) {
    const bool bKept = r.nMonitorWindowId > 0 && xVideo_ChannelSetWindow(channelOf(ch), static_cast<DWORD>(r.nMonitorWindowId),
                                                                        static_cast<uintptr_t>(nMonitor));
    if (!bKept)
      r.nMonitorWindowId = static_cast<int>(
          xVideo_ChannelAddWindow(channelOf(ch), static_cast<uintptr_t>(nMonitor), static_cast<DWORD>(gnXVRendererFlag)));
  }
  if (r.nAbsStartAt > 0) seekLogged(a, ch, r.nAbsStartAt);
  if (r.nFadeInTime > 0 || r.nCurrFadeInTime > 0) {
    xVideo_MixSetLayerAlpha(channelOf(ch), 0, 0, 0.0f);
    if (r.nMonitorWindowId > 0) xVideo_MixSetLayerAlpha(channelOf(ch), static_cast<DWORD>(r.nMonitorWindowId), 0, 0.0f);
  }
}

}  // namespace

void primeVideoForTarget(int a, int t, bool bClearStatus) {
  if (!validAud(a)) return;
  tyAud& r = aAud[a];
  r.bVideoPrimeReqd = false;
  if (!anyTarget(t)) return;
  if (gbMonitorWindows) WMN_setStatusField(primingText(r), 3, 10000);
  primeOnTarget(a, t);
  if (!gbMonitorWindows) return;
  if (bClearStatus) WMN_setStatusField("", 0, 0);
  else WMN_setStatusField(primingText(r), 3, -2000);
}

namespace {

bool activeState(int n) { return n >= JIX_CUE_STATE_FIRST_ACTIVE && n <= JIX_CUE_STATE_LAST_ACTIVE; }

// Every item of the video/image sub-cues of cue i, in chain and item order,
// until f returns true; true when it did.
template <class F>
bool forEachCueVideoItem(int i, F f) {
  if (!aCue[i].bSubTypeA) return false;
  for (int j = aCue[i].nFirstSubIndex; j >= 1 && j <= gnLastSub; j = aSub[j].nNextSubIndex) {
    if (!aSub[j].bSubTypeA) continue;
    for (int k = aSub[j].nFirstAudIndex; validAud(k); k = aAud[k].nNextAudIndex)
      if (f(k, j)) return true;
  }
  return false;
}

bool anyVideoSubActive() {
  for (int i = 1; i <= gnLastCue; i++)
    if (forEachCueVideoItem(i, [](int, int j) { return activeState(aSub[j].nSubState); })) return true;
  return false;
}

}  // namespace

// One waiting item is primed per pass, in cue order; while a video plays
// only the cue to go next is primed, so that a running video is not
// disturbed. The flag stays up while any item still waits.
void checkForPrimeVideoReqd() {
  if (!gbPrimeVideoReqd) return;
  if (gbClosingDown) {
    gbPrimeVideoReqd = false;
    return;
  }
  const bool bPlaying = anyVideoSubActive();
  auto primeOne = [](int k, int) {
    tyAud& r = aAud[k];
    if (!r.bVideoPrimeReqd) return false;
    if (!anyTarget(r.nVideoPrimeTarget)) {
      r.bVideoPrimeReqd = false;
      return false;
    }
    primeVideoForTarget(k, r.nVideoPrimeTarget, false);
    return true;
  };
  bool bPrimed = false;
  for (int i = 1; i <= gnLastCue && !bPrimed; i++) {
    if (bPlaying && i != gnCueToGo) continue;
    bPrimed = forEachCueVideoItem(i, primeOne);
  }
  bool bWaiting = false;
  for (int i = 1; i <= gnLastCue && !bWaiting; i++)
    bWaiting = forEachCueVideoItem(i, [](int k, int) { return aAud[k].bVideoPrimeReqd; });
  if (!bWaiting && bPrimed && gbMonitorWindows) WMN_setStatusField("", 0, 0);
  gbPrimeVideoReqd = bWaiting;
}

namespace {
// A playing xVideo video goes on on the thumbnail canvas its item has now.
void moveThumbnailOfPlayingVideo(int k) {
  const tyAud& r = aAud[k];
  if (!r.bExists || r.nFileFormat != kFormatVideo || r.nVideoPlaybackLibrary != kLibXVideo) return;
  const int t = r.nVidPicTarget, ch = r.nPlayingVideoId;
  if (!screenTarget(t) || !activeState(r.nAudState) || ch == 0 || r.nMonitorWindowId <= 0 || startedInEditor(r))
    return;
  tyVidPicTarget& rt = targetOf(t);
  const int nCanvas = r.nMonitorCanvasNo;
  if (!isGadget(nCanvas) || nCanvas == rt.nMonitorCanvasNo) return;
  xVideo_ChannelSetWindow(channelOf(ch), static_cast<DWORD>(r.nMonitorWindowId), static_cast<uintptr_t>(nCanvas));
  if (rt.nPrimaryAudPtr != k) return;
  setMonitorCanvasVisible(t, nCanvas, 1);
  rt.nMonitorCanvasNo = nCanvas;
}
}  // namespace

void moveThumbnailsOfPlayingVideos() {
  for (int k = 1; k <= gnLastAud; k++) moveThumbnailOfPlayingVideo(k);
}

void reprimeReadyVideos() {
  for (int i = 1; i <= gnLastCue; i++) {
    if (aCue[i].nCueState != JIX_CUE_STATE_READY) continue;
    forEachCueVideoItem(i, [](int k, int) {
      tyAud& r = aAud[k];
      if (r.nAudState == JIX_CUE_STATE_READY && r.nFileFormat == kFormatVideo && anyTarget(r.nVideoPrimeTarget)) {
        r.bVideoPrimeReqd = true;
        gbPrimeVideoReqd = true;
      }
      return false;
    });
  }
}

// ---------------------------------------------------------------------------
// Size and place: the item's aspect, size and position settings give its
// rectangle in the target's canvas.

int adjustVideoPosAndSize3(int a, int t) {
  if (!validAud(a) || t < 0 || t > JIX_LAST_VIDPIC_TARGET) return 0;
  tyAud& r = aAud[a];
  if (r.nFileFormat != kFormatVideo) return 0;
  const int slot = getTVGIndexForAud(a, t);
  if (r.nSourceWidth == 0) getVideoInfoForAud(a);
  const tyVidPicTarget& rt = targetOf(t);
  const int h = screenTarget(t) ? r.nMainVideoId : rt.nVideoHandle;
  int sw = r.nSourceWidth, sh = r.nSourceHeight;
  if (r.nVideoPlaybackLibrary == JIX_VPL_DSHOW) {
    if (h == 0) return 0;
    // The graph's size follows every resize, so it is the film's size only
    // until the first one: an item that knows its film's size keeps it, or
    // each new placement would stretch a custom aspect further.
    if (sw <= 0 || sh <= 0) sw = MediaWidth(h), sh = MediaHeight(h);
  }
  calcDisplayPosAndSize3(a, sw, sh, rt.nCanvasWidth, rt.nCanvasHeight);
  const tyDispPosAndSize& d = grDispPosAndSize;
  if (r.nVideoPlaybackLibrary == kLibTVG) {
    if (slot >= 0) setTVGVideoSizeAndPos(slot);
  } else if (r.nVideoPlaybackLibrary == JIX_VPL_DSHOW) {
    ResizeMedia(h, d.nDisplayLeft, d.nDisplayTop, d.nDisplayWidth, d.nDisplayHeight, 0);
  } else if (r.nVideoPlaybackLibrary == kLibXVideo && h != 0 && !r.bGaplessVideo && !r.bPlayXVideoReqd) {
    // Gapless clips and items started through playXVideo are placed by the
    // priming and the time line.
    xVideo_ChannelResizeWindow(channelOf(h), 0, d.nDisplayLeft, d.nDisplayTop, d.nDisplayLeft + d.nDisplayWidth,
                               d.nDisplayTop + d.nDisplayHeight);
    // The thumbnail canvas is cut to the rectangle: a new rectangle has a
    // canvas of its own, which the playing video is moved to.
    moveThumbnailOfPlayingVideo(a);
  }
  r.nDisplayLeft = d.nDisplayLeft;
  r.nDisplayTop = d.nDisplayTop;
  r.nDisplayWidth = d.nDisplayWidth;
  r.nDisplayHeight = d.nDisplayHeight;
  return 0;
}

int resizeMyMovie(int t) {
  if (t < 0 || t >= 2) return 0;
  const tyVidPicTarget& rt = targetOf(t);
  const int nHandle = rt.nVideoHandle;
  if (nHandle == 0) return 0;
  int sw = 0, sh = 0;
  if (rt.nPlaybackLibrary == kLibXVideo) {
    xVideo_ChannelInfo info;
    if (!xVideo_ChannelGetInfo(channelOf(nHandle), &info)) return 0;
    sw = static_cast<int>(info.Width), sh = static_cast<int>(info.Height);
  } else if (rt.nPlaybackLibrary == JIX_VPL_DSHOW) {
    sw = MediaWidth(nHandle), sh = MediaHeight(nHandle);
  }
  if (sw <= 0 || sh <= 0) return 0;
  const double fRatio = static_cast<double>(sh) / sw;
  int w = rt.nCanvasWidth, h = static_cast<int>(std::lround(w * fRatio)), nLeft = 0, nTop = 0;
  if (h < rt.nCanvasHeight) {
    nTop = (rt.nCanvasHeight - h) / 2;
  } else if (h > rt.nCanvasHeight) {
    h = rt.nCanvasHeight;
    w = static_cast<int>(std::lround(static_cast<double>(h) * sw / sh));
    nLeft = (rt.nCanvasWidth - w) / 2;
  }
  if (rt.nPlaybackLibrary == kLibXVideo)
    xVideo_ChannelResizeWindow(channelOf(nHandle), 0, nLeft, nTop, nLeft + w, nTop + h);
  else
    ResizeMedia(nHandle, nLeft, nTop, w, h, 0);
  return 0;
}

// ---------------------------------------------------------------------------
// Starting.

void playXVideo(int a, int t) {
  if (!validAud(a)) return;
  tyAud& r = aAud[a];
  int ch = 0, nCanvas = 0, nMonitor = 0;
  if (screenTarget(t)) {
    ch = r.nMainVideoId;
    nCanvas = targetOf(t).nVideoCanvasNo;
    if (!isGadget(nCanvas)) nCanvas = r.nCanvasNo;
    nMonitor = r.nMonitorCanvasNo;
  } else if (t == 1) {
    ch = r.nPreviewVideoId;
    nCanvas = getEditorPreviewCanvas();
  }
  if (!gbMonitorWindows || startedInEditor(r)) nMonitor = 0;
  // The rectangle may have changed since the priming placed the channel (its
  // size or position set in the editor): it plays where its item says now.
  if (screenTarget(t) && ch != 0 && !r.bGaplessVideo) {
    resizeChannelToItem(ch, r);
    if (isGadget(nMonitor) && r.nMonitorWindowId > 0)
      xVideo_ChannelSetWindow(channelOf(ch), static_cast<DWORD>(r.nMonitorWindowId), static_cast<uintptr_t>(nMonitor));
  }
  if (isGadget(nCanvas)) {
    if (guiGadgetHidden(nCanvas)) guiHideGadget(nCanvas, false);
    if (!playLogged(a, ch)) {
      std::string s = "The call to an xVideo function to play this video failed: error code = " +
                      std::to_string(gnLastMediaErrorCode) + ".";
      if (nMonitor > 0)
        s += "\r\rTry setting the Video Monitor Size to None (under Display Options) and then close and restart JIX.";
      jixMessageRequester("Play Video", s, GUI_MB_OK | GUI_MB_ICONWARNING);
    }
    if (isGadget(nMonitor)) {
      setMonitorCanvasVisible(t, nMonitor, 1);
      targetOf(t).nMonitorCanvasNo = nMonitor;
    }
  }
  r.bPlayXVideoReqd = false;
}

// The hand-over of a target from one video to the next: the item that held
// it fades out (its picture side in the blender thread) or stops.
int fadeOutOrStopWhatWasPlayingOnVidPicTarget(int t) {
  if (!anyTarget(t)) return 0;
  const tyVidPicTarget& rt = targetOf(t);
  const int cur = rt.nPrimaryAudPtr, prev = rt.nPrevPrimaryAudPtr;
  if (!validAud(prev) || prev == cur) return 0;
  tyAud& p = aAud[prev];
  if (p.nAudState < JIX_CUE_STATE_FIRST_ACTIVE || p.nAudState > JIX_CUE_STATE_LAST_ACTIVE ||
      p.nAudState == JIX_CUE_STATE_HIBERNATING)
    return 0;
  tySub& ps = aSub[p.nSubIndex];
  if (validAud(cur) && aAud[cur].nSubIndex != p.nSubIndex) {
    ps.bSubFadingOut = true;
    p.bLeavingTarget = true;
  }
  const bool bLast = p.nNextPlayIndex == -1 && !ps.bVideoRepeat;
  int nFade = p.nFadeOutTime;
  if (bLast) {
    nFade = ps.nPLFadeOutTime;
    if (nFade <= 0) {
      nFade = 200;
      p.nCurrFadeOutTime = 200;
      ps.nSubFadeOutTime = 200;
      p.bHidePictureOnFadeOut = true;
    }
  }
  if (nFade <= 0) {
    stopAud(prev, 0, 0, 1, 1);
  } else {
    if (bLast) ps.bSubFadingOut = true;
    fadeOutOneAud(prev, -1);
  }
  return 0;
}

namespace {
// A memo the screen showed gives way to the video that takes the screen:
// its text goes and its sub-cue ends, as when a picture takes the screen.
void giveMemoScreenToVideo(int t, int nWasSub) {
  if (screenTarget(t) && nWasSub >= 1 && nWasSub <= gnLastSub && aSub[nWasSub].bSubTypeE)
    closeWhatWasPlayingOnVidPicTarget(t, -1, nWasSub);
}
}  // namespace

int playAVideo(int a, int t, int nStartPos) {
  if (!validAud(a)) return 0;
  tyAud& r = aAud[a];
  const int sub = r.nSubIndex;
  const bool bEditor = startedInEditor(r);
  const int nCanvas = bEditor && !gbPreviewOnOutputScreen ? getEditorPreviewCanvas() : r.nCanvasNo;
  const int nMonitor = bEditor ? 0 : r.nMonitorCanvasNo;
  tyVidPicTarget& rt = targetOf(t);
  const int nWasSub = rt.nPrimarySubPtr;
  if (grVideoDriver.nVideoPlaybackLibrary != kLibTVG) setVidPicTargetCanvas(t, nCanvas);
  if (r.nVideoPlaybackLibrary <= 1) r.nVideoPlaybackLibrary = grVideoDriver.nVideoPlaybackLibrary;
  rt.nPlaybackLibrary = r.nVideoPlaybackLibrary;
  if (rt.nVideoHandle == 0) return 0;
  rt.bPreviewOnScreen = 0;
  const int ch = r.nPlayingVideoId;
  rt.bVideoPositionSet = 1;
  rt.nPrimaryAudPtr = a;
  rt.nPrimarySubPtr = sub;
  r.nVidPicTarget = t;
  rt.nPrevShownAudPtr = rt.nShownAudPtr, rt.nPrevShownLeft = rt.nShownLeft, rt.nPrevShownTop = rt.nShownTop;
  rt.nPrevShownRight = rt.nShownRight, rt.nPrevShownBottom = rt.nShownBottom;
  rt.nShownAudPtr = a, rt.nShownLeft = r.nDisplayLeft, rt.nShownTop = r.nDisplayTop;
  rt.nShownRight = r.nDisplayLeft + r.nDisplayWidth, rt.nShownBottom = r.nDisplayTop + r.nDisplayHeight;
  int nPos = 0;
  if (r.nFileFormat == kFormatVideo) {
    nPos = nStartPos == -99 ? r.nAbsStartAt + r.nManualOffset : nStartPos;
    const bool bMute = sub >= 1 && sub <= gnLastSub && aSub[sub].bMuteVideoAudio;
    setLevelsVideo(a, 0, bMute ? 0.0f : videoStartLevel(a), bMute ? -101.0f : r.fPan[0], t);
  }
  if (isValidImage(rt.nLogoImageNo)) displayBlack(t, 0);
  if (r.nVideoPlaybackLibrary == kLibXVideo) {
    const int seq = r.nGaplessSeqPtr;
    const bool bTimeLine = seq >= 0 && seq < gnGaplessSeqCount && gaGaplessSeq[static_cast<size_t>(seq)].nFirstAudPtr == a;
    if (nPos == 0) {
      if (bTimeLine) {
        if (t == 1) {
          setXVideoMixingWindow(sub);
        } else if (nCanvas != gnLastMixingWindowCanvas && isGadget(nCanvas)) {
          xVideo_SetMixingWindow(static_cast<uintptr_t>(nCanvas));
          gnLastMixingWindowCanvas = nCanvas;
        }
      } else if (seq < 0 && gnLastMixingWindowCanvas != 0) {
        // Only a video outside every sequence lets the mixing window go: a
        // later clip of the sequence still draws into it.
        xVideo_SetMixingWindow(0);
        gnLastMixingWindowCanvas = 0;
      }
    }
    if (r.nCurrFadeInTime > 0) {
      setAlphaBlend(a, 0);
      setLevelsVideo(a, 0, 0.0f, -101.0f, t);
    } else if (r.bGaplessVideo && !bTimeLine) {
      // A later clip waited transparent on the time line.
      setAlphaBlend(a, 255);
    }
    if (screenTarget(t) && isGadget(nMonitor)) {
      setMonitorCanvasVisible(t, nMonitor, 1);
      rt.nMonitorCanvasNo = nMonitor;
    }
    if (nPos == 0 && bTimeLine) playXVideoTimeLine(seq, t);
    else if (r.bPlayXVideoReqd) playXVideo(a, t);
    else playLogged(a, ch);
    r.bReassignVideoWindow = false;
    if (screenTarget(t)) gbMoviesToCheck = true;
    if (nPos != 0 && getXVideoChannelPositionMs(ch) != nPos) setVideoPosition(a, t, nPos, 0, 1, 0);
  } else {
    startVideoOfLibrary(a, t, nPos, nMonitor);
  }
  rt.nClearVideoHandle = rt.nVideoHandle;
  rt.nPrimaryAudPtr = a;
  rt.nPrimarySubPtr = -1;
  rt.nPrimaryFileFormat = r.nFileFormat;
  rt.sPrimaryFileName = r.sFileName;
  makeVidPicVisible(t, 1, a);
  if (r.nAudState < JIX_CUE_STATE_FIRST_ACTIVE || r.nAudState > JIX_CUE_STATE_LAST_ACTIVE) {
    if (r.nCurrFadeInTime > 0) r.nAudState = r.nPrevPlayIndex < 0 ? JIX_CUE_STATE_FADING_IN : 8;
    else r.nAudState = JIX_CUE_STATE_PLAYING;
    setCueState(r.nCueIndex);
  }
  // Every library hands the screen over: a DirectShow video that lost its
  // screen would otherwise play on to its own end, heard under the new one.
  fadeOutOrStopWhatWasPlayingOnVidPicTarget(t);
  giveMemoScreenToVideo(t, nWasSub);
  return 0;
}

std::function<void(int, int)> gfnPlayVideo;

int playVideo(int a, int t, int bUseCas, int nCasGroupId, int bStartAtEditorPos) {
  if (gfnPlayVideo) gfnPlayVideo(a, t);
  if (t == -1 || !validAud(a)) return 0;
  tyAud& r = aAud[a];
  if (r.nAudState == JIX_CUE_STATE_ERROR) return 0;
  // Still buffering: the control thread plays it once it is ready.
  if (r.nAudState == JIX_CUE_STATE_BUFFERING) {
    gnVideoAudToPlayWhenReady = a;
    wakeControlPass();
    return 0;
  }
  if (ensureThreadNo() != JIX_THREAD_MAIN) {
    samAddRequest(buildAudProcName("playVideo", a), JIX_SAM_PLAY_VIDEO, a, 0.0f, t);
    return 1;
  }
  // The control thread's status check must not see a half-started item. It
  // may be waiting for the cue list, which the caller holds, to make its
  // pass: the cue list is let go while it is asked to suspend and taken back.
  const bool bSuspend = isThreadAlive(JIX_THREAD_CONTROL);
  if (bSuspend) {
    CueListLetGo letGo(kLockSitePlayVideo);
    suspendAThreadAndWait(JIX_THREAD_CONTROL, 100, 4000);
  }
  if (r.nVideoPlaybackLibrary == kLibXVideo && !r.bGaplessVideo) r.bPlayXVideoReqd = true;
  r.nVidPicTarget = t;
  int nStartPos = -99;
  // From the editor's preview: where its progress slider stands.
  if (t == 1 && bStartAtEditorPos) nStartPos = (gWQA.sldProgress >= 0 ? Sld_GetValue(gWQA.sldProgress) : 0) + r.nAbsMin;
  r.nPlayingVideoId = t == 1 ? r.nPreviewVideoId : r.nMainVideoId;
  r.nPlayingTVGIndex = t == 1 ? r.nPreviewTVGIndex : r.nMainTVGIndex;
  int nHandle = r.nPlayingVideoId;
  setAudPlayEndSyncOccurred(a, false);
  r.bHidePictureOnFadeOut = false;
  if (r.bVideoPrimeReqd) primeVideoForTarget(a, r.nVideoPrimeTarget, true);
  // xVideo and TVideoGrabber start at once; a DirectShow start of a group
  // waits for the group's other starts and is carried out with them. A full
  // ring takes no request, and the start goes ahead now.
  if (bUseCas && r.nVideoPlaybackLibrary != kLibXVideo && r.nVideoPlaybackLibrary != kLibTVG) {
    tyCasRequest& q = grCasRequest;
    q.nCasAction = JIX_CAS_PLAY_VIDEO;
    q.nCasGroupId = nCasGroupId;
    q.nCasMixerStream = q.nCasChannel = q.nCasFadeTime = 0;
    q.nCasAudPtr = a;
    q.nCasVidPicTarget = t;
    q.sCasCaller = buildAudProcName("playVideo", a);
    if (casAddRequest()) {
      if (bSuspend) resumeAThread(JIX_THREAD_CONTROL);
      return 1;
    }
  }
  endFadeToPictureForPlayer(t);
  tyVidPicTarget& rt = targetOf(t);
  const int nOldPrimary = rt.nPrimaryAudPtr, nWasSub = rt.nPrimarySubPtr;
  rt.nPrevPrimaryAudPtr = nOldPrimary;
  rt.nPrimaryAudPtr = a;
  rt.nPrimarySubPtr = -1;
  rt.nPrimaryFileFormat = r.nFileFormat;
  rt.sPrimaryFileName = r.sFileName;
  if (nHandle == 0) {
    nHandle = openVideoFile(a, t);
    r.nPlayingVideoId = nHandle;
    if (nHandle != 0) primeVideoForTarget(a, t, true);
  }
  // The target's video is recorded before the library places it: on the
  // editor's preview the placement sizes the target's recorded video, and
  // that would still be the one shown before (none at the first play).
  rt.nVideoHandle = nHandle;
  rt.sVideoFileName = r.sFileName;
  rt.nVideoAudPtr = a;
  rt.nVideoPosition = 0;
  prepareVideoOfLibrary(a, t, nHandle);
  r.bVideoPlayStarted = true;
  playAVideo(a, t, nStartPos);
  giveMemoScreenToVideo(t, nWasSub);
  if (bSuspend) resumeAThread(JIX_THREAD_CONTROL);
  return 1;
}

// ---------------------------------------------------------------------------
// Transport.

namespace {

// An item's target outside the target table (and not -1, none) is an
// impossible state: recorded as error 6 and raised, not played on quietly.
void checkItemTarget(int t, const std::string& sInfo, const char* sProcName) {
  if (t == -1 || (t >= 0 && t <= JIX_LAST_VIDPIC_TARGET)) return;
  setGlobalError(JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE, t, JIX_LAST_VIDPIC_TARGET, sInfo, sProcName);
  raiseProgramError(JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE);
}
}  // namespace

void pauseVideo(int a) {
  if (pauseVideoOfLibrary(a)) return;
  if (!validAud(a) || aAud[a].nVideoPlaybackLibrary != kLibXVideo) return;
  if (const int h = itemVideoHandle(a)) {
    const int r = xVideo_ChannelPause(channelOf(h));
    logCall(a, "pauseVideo", "xVideo_ChannelPause(" + decodeHandle(h) + ") returned " + std::to_string(r));
  }
}

void resumeVideo(int a) {
  if (validAud(a)) checkItemTarget(aAud[a].nVidPicTarget, "grVidPicTarget()", "resumeVideo");
  if (resumeVideoOfLibrary(a)) return;
  if (!validAud(a) || aAud[a].nVideoPlaybackLibrary != kLibXVideo) return;
  const int h = itemVideoHandle(a);
  if (h == 0) return;
  playLogged(a, h);
  // A still frame the editor drew while the preview was paused (a move of
  // the position slider) gives way to the running video again.
  if (aAud[a].nVidPicTarget == 1) makeVidPicVisible(1, 1, a);
}

void takeVideoOffCanvas(int a, int nCanvas) {
  if (!validAud(a) || aAud[a].nFileFormat != kFormatVideo || aAud[a].nVideoPlaybackLibrary != kLibXVideo) return;
  const tyAud& r = aAud[a];
  if (r.nPlayingVideoId == 0 || r.nCanvasNo != nCanvas) return;
  xVideo_ChannelSetWindow(channelOf(r.nPlayingVideoId), 0, 0);
}

bool checkMovieStopped(int nHandle, int a) {
  if (!validAud(a)) return true;
  if (bool b = false; checkMovieStoppedOfLibrary(nHandle, a, b)) return b;
  if (aAud[a].nVideoPlaybackLibrary == kLibXVideo) return xVideo_ChannelGetState(channelOf(nHandle)) == xVideo_STATE_STOPPED;
  return false;
}

bool videoStillPlaying(int t, int a) {
  if (!validAud(a)) return false;
  const tyAud& r = aAud[a];
  if (r.nFileFormat != kFormatVideo) return true;
  if (bool b = false; videoStillPlayingOfLibrary(t, a, b)) return b;
  if (t < 0 || t > JIX_LAST_VIDPIC_TARGET || r.nVideoPlaybackLibrary != kLibXVideo) return false;
  const int h = itemVideoHandleOn(a, t);
  return h != 0 && xVideo_ChannelGetState(channelOf(h)) == xVideo_STATE_PLAYING;
}

void setVideoPosition(int a, int t, int nPosition, int bPlayAfterReposition, int bForceReposition, int) {
  if (!validAud(a) || aAud[a].nFileFormat != kFormatVideo || !anyTarget(t)) return;
  if (setVideoPositionOfLibrary(a, t, nPosition, bPlayAfterReposition, bForceReposition)) return;
  tyAud& r = aAud[a];
  if (r.nVideoPlaybackLibrary != kLibXVideo) return;
  const bool bPlaying = bForceReposition || bPlayAfterReposition || videoStillPlaying(t, a);
  const int h = itemVideoHandleOn(a, t);
  if (!bPlaying) {
    // A paused or stopped player is moved as well, so that a resume or a
    // start plays on from where the item now stands; the editor's preview
    // shows the still frame of that place meanwhile, also before any player
    // has the item.
    if (h != 0) seekLogged(a, h, nPosition);
    if (t == 1) showMyVideoFrame(a, nPosition, 0);
    return;
  }
  if (h == 0) return;
  seekLogged(a, h, nPosition);
  targetOf(t).nVideoPosition = nPosition;
  setAudPlayEndSyncOccurred(a, false);
  if (bPlayAfterReposition && checkMovieStopped(h, a)) playLogged(a, h);
}

int getVideoPosition(int a) {
  if (!validAud(a)) return 0;
  const tyAud& r = aAud[a];
  if (r.nVidPicTarget == -1) return 0;
  checkItemTarget(r.nVidPicTarget, "grVidPicTarget(), pAudPtr=" + r.sAudLabel.str(), "getVideoPosition");
  if (int n = 0; getVideoPositionOfLibrary(a, n)) return n;
  int nRaw = 0;
  if (audPlayEndSyncOccurred(a)) nRaw = r.nAbsEndAt;
  else if (r.nVideoPlaybackLibrary == kLibXVideo) nRaw = getXVideoChannelPositionMs(itemVideoHandle(a));
  return nRaw - r.nAbsMin;
}

int getXVideoChannelPositionMs(int nChannel) {
  if (nChannel == 0) return 0;
  const double d = xVideo_ChannelGetPosition(channelOf(nChannel), xVideo_POS_MILISEC);
  return d < 0 ? 0 : static_cast<int>(std::lround(d));
}

namespace {

// The gapless sequence of the item, null when it has none.
const tyGaplessSeq* seqOf(const tyAud& r) {
  const int n = r.nGaplessSeqPtr;
  return n >= 0 && n < gnGaplessSeqCount ? &gaGaplessSeq[static_cast<size_t>(n)] : nullptr;
}

struct tyClippedRect {
  int l, t, r, b;
};
tyClippedRect clipToCanvas(const tyVidPicTarget& rt, int l, int t, int r, int b) {
  return {std::max(l, 0), std::max(t, 0), std::min(r, rt.nCanvasWidth), std::min(b, rt.nCanvasHeight)};
}
bool reachesOutside(const tyClippedRect& p, const tyClippedRect& c) {
  return p.l < c.l || p.t < c.t || c.r < p.r || c.b < p.b;
}

}  // namespace

void releaseVideoFromTarget(int a, int t, int nPrevPrimary) {
  tyVidPicTarget& rt = targetOf(t);
  if (rt.nPrimaryAudPtr == a) {
    rt.nVideoHandle = 0;
    rt.nVideoAudPtr = -1;
    rt.nPrevPrimaryAudPtr = nPrevPrimary;
    rt.nPrimaryAudPtr = -1;
    rt.sPrimaryFileName.clear();
  }
  tyAud& r = aAud[a];
  r.nMainVideoId = 0;
  r.nPlayingVideoId = 0;
  r.nVidPicTarget = -1;
  r.nFileState = 0;
}

namespace {

void stopVideoOfItem(int a, int t, int bReleasePlayer, int bClearPicture) {
  tyAud& r = aAud[a];
  if (stopVideoOfLibrary(a, t, bReleasePlayer) || r.nVideoPlaybackLibrary != kLibXVideo) return;
  // Only the last clip of a sequence clears the picture.
  bool bClear = bClearPicture != 0;
  if (const tyGaplessSeq* g = seqOf(r); g && g->nLastAudPtr != a) bClear = false;
  if (!bReleasePlayer && !gbStoppingEverything && anyTarget(t) && r.nPlayingVideoId != 0)
    stopLogged(a, r.nPlayingVideoId);
  if (screenTarget(t)) {
    tyVidPicTarget& rt = targetOf(t);
    const int nPrevPrimary = rt.nPrimaryAudPtr;
    if (gbStoppingEverything || (bReleasePlayer && !startedInEditor(r))) {
      if (const int h = r.nPlayingVideoId) {
        stopLogged(a, h);
        if (r.nMonitorWindowId > 0) xVideo_MixSetLayerAlpha(channelOf(h), static_cast<DWORD>(r.nMonitorWindowId), 0, 0);
        freeLogged(a, h);
        const int p = rt.nPrevShownAudPtr, c = rt.nShownAudPtr;
        if (validAud(p) && p != c) {
          const tyClippedRect rp = clipToCanvas(rt, rt.nPrevShownLeft, rt.nPrevShownTop, rt.nPrevShownRight, rt.nPrevShownBottom);
          const tyClippedRect rc = clipToCanvas(rt, rt.nShownLeft, rt.nShownTop, rt.nShownRight, rt.nShownBottom);
          const bool bSameSeq = validAud(c) && aAud[p].nGaplessSeqPtr >= 0 && aAud[p].nGaplessSeqPtr == aAud[c].nGaplessSeqPtr;
          if (reachesOutside(rp, rc) && !bSameSeq) {
            clearVideoImage(t);
            bClear = false;
          }
        }
        if (bClear && (rt.nPrimaryAudPtr == a || rt.nPrimaryAudPtr == -1)) clearPicture(t, 0, "", 0, 0);
      }
      releaseVideoFromTarget(a, t, nPrevPrimary);
    }
    if (rt.nPrimaryAudPtr == a) rt.nPrimarySubPtr = -1;
    setReassignVideosToWindow(t);
  } else if (t == 1) {
    targetOf(1).nPrimaryAudPtr = -1;
    targetOf(1).nPrimarySubPtr = -1;
  }
}

}  // namespace

// The item is marked busy and a running status check of the control thread
// is let finish first (at most 500 ms; no wait on the control thread itself),
// so that the check never reads a half-stopped item.
void stopVideo(int a, int t, int bReleasePlayer, int bClearPicture) {
  if (!validAud(a) || aAud[a].nAudState == JIX_CUE_STATE_ERROR) return;
  const bool bWasBusy = aAud[a].bStopInProgress;
  aAud[a].bStopInProgress = true;
  waitForCueStatusChecksToEnd(500);
  stopVideoOfItem(a, t, bReleasePlayer, bClearPicture);
  aAud[a].bStopInProgress = bWasBusy;
}

void closeVideo(int a) {
  if (!validAud(a)) return;
  tyAud& r = aAud[a];
  std::lock_guard<std::recursive_mutex> lock(gImageMutex);
  int nMainTarget = -1, nPreviewTarget = -1;
  for (int t = 0; t <= JIX_LAST_VIDPIC_TARGET; t++) {
    tyVidPicTarget& rt = targetOf(t);
    const bool bMain = r.nMainVideoId != 0 && r.nMainVideoId == rt.nVideoHandle;
    const bool bPreview = r.nPreviewVideoId != 0 && r.nPreviewVideoId == rt.nVideoHandle;
    if (!bMain && !bPreview) continue;
    rt.nVideoHandle = 0;
    rt.sVideoFileName.clear();
    rt.nVideoAudPtr = -1;
    (bMain ? nMainTarget : nPreviewTarget) = bMain ? t : 1;
  }
  // The last clip of a sequence keeps its picture: its stream is freed with
  // its last frame left on the canvas.
  const tyGaplessSeq* g = seqOf(r);
  const bool bKeptLast = g && g->nLastAudPtr == a && r.bGaplessVideo;
  if (r.nVideoPlaybackLibrary == kLibXVideo) {
    if (r.nMainVideoId != 0) freeLogged(a, r.nMainVideoId);
    if (!gbClosingDown && screenTarget(nMainTarget) && !bKeptLast) hideMonitorIfNotInUse(nMainTarget);
    if (r.nPreviewVideoId != 0 && !gbClosingDown) freeLogged(a, r.nPreviewVideoId);
  } else {
    closeVideoOfLibrary(a, nMainTarget, nPreviewTarget);
  }
  r.nTimeLineId = -1;
  r.nMainVideoId = 0;
  r.nPreviewVideoId = 0;
  r.nPlayingVideoId = 0;
  if (nMainTarget >= 0 && !gbClosingDown && !bKeptLast) hidePicture(a, nMainTarget, 0);
  if (nPreviewTarget >= 0 && !gbClosingDown && grVideoDriver.nVideoPlaybackLibrary != kLibTVG)
    hidePicture(a, nPreviewTarget, 0);
  r.nVidPicTarget = -1;
  r.nFileState = 0;
  if (r.nAudState < JIX_CUE_STATE_COMPLETED) {
    r.nAudState = JIX_CUE_STATE_NOT_LOADED;
    setCueState(r.nCueIndex);
  }
}

// A movie that stopped leaves its last frame; the check goes on while one runs.
void checkMoviesToBeCleared() {
  if (!gbMoviesToCheck) return;
  bool bRunning = false;
  for (int t = 2; t <= std::min(gnLastVidPicTarget, JIX_LAST_VIDPIC_TARGET); t++) {
    const tyVidPicTarget& rt = targetOf(t);
    if (rt.nClearVideoHandle == 0 || rt.nClearVideoHandle != rt.nVideoHandle) continue;
    if (checkIfMovie(rt.nVideoHandle, rt.nPrimaryAudPtr) && !checkMovieStopped(rt.nVideoHandle, rt.nPrimaryAudPtr))
      bRunning = true;
  }
  gbMoviesToCheck = bRunning;
}

int vidPicTargetMovieNo(int t) { return anyTarget(t) ? targetOf(t).nVideoHandle : 0; }

int itemVideoHandle(int a) {
  if (!validAud(a)) return 0;
  const tyAud& r = aAud[a];
  if (r.nPlayingVideoId != 0) return r.nPlayingVideoId;
  if (!anyTarget(r.nVidPicTarget)) return 0;
  const tyVidPicTarget& rt = targetOf(r.nVidPicTarget);
  return rt.nVideoAudPtr == a ? rt.nVideoHandle : 0;
}

int itemVideoHandleOn(int a, int t) {
  if (!validAud(a) || t < 0 || t > JIX_LAST_VIDPIC_TARGET) return 0;
  return t == aAud[a].nVidPicTarget ? itemVideoHandle(a) : targetOf(t).nVideoHandle;
}

// ---------------------------------------------------------------------------
// Level, pan and alpha.

float videoStartLevel(int a) {
  const tyAud& r = aAud[a];
  return r.bLevelAdjusted[0] ? r.fBVLevel[0] : calcPLLevel(a, 0);
}

float videoMasterLevel() {
  // Without the mixers the master fader is the audio library's global
  // stream volume, which a video's sound stream takes already.
  if (gbUseBASS && !gbUseBASSMixer) return 1.0f;
  return grMasterFader.fLastMasterFaderLevel;
}

void setLevelsVideo(int a, int nDevNo, float fLevel, float fPan, int nTarget) {
  if (nTarget == -1 || !validAud(a)) return;
  tyAud& r = aAud[a];
  // The item's current level and pan, whichever library plays it: the
  // master fader, the panel faders and the fade's end build on them.
  const int d = std::clamp(nDevNo, 0, 15);
  if (fLevel != -1.0f) r.fCurrLevel[d] = r.fCurrTotalLevel[d] = fLevel;
  if (fPan != -101.0f) r.fCurrPan[d] = fPan;
  if (setLevelsVideoOfLibrary(a, nDevNo, fLevel, fPan, nTarget)) return;
  int t = nTarget;
  if (t == -2) t = startedInEditor(r) ? 1 : r.nVidPicTarget;
  const int h = getAudVideoChannelForTarget(a, t);
  const float fMaster = videoMasterLevel();
  int nBal = 0;
  if (fLevel != -1.0f && t >= 0 && t <= JIX_LAST_VIDPIC_TARGET)
    targetOf(t).nVideoVolume = std::clamp(static_cast<int>(std::lround(fLevel * 100.0f * fMaster)), 0, 100);
  if (fPan != -101.0f) {
    nBal = std::clamp(static_cast<int>(std::lround(fPan * 100.0f)), -100, 100);
    if (t >= 0 && t <= JIX_LAST_VIDPIC_TARGET) targetOf(t).nVideoBalance = nBal;
  }
  if (t < 0 || h <= 0 || r.nVideoPlaybackLibrary != kLibXVideo) return;
  if (fLevel != -1.0f)
    xVideo_ChannelSetAttribute(channelOf(h), xVideo_ATTRIB_VOL, std::clamp(fLevel * 100.0f * fMaster, 0.0f, 100.0f));
  if (fPan != -101.0f) xVideo_ChannelSetAttribute(channelOf(h), xVideo_ATTRIB_PAN, static_cast<float>(nBal));
}

void setAlphaBlend(int a, int nAlpha) {
  static std::atomic<bool> bBusy{false};
  if (!validAud(a) || bBusy.exchange(true)) return;
  tyAud& r = aAud[a];
  if (r.nFileFormat == kFormatVideo && r.nVideoPlaybackLibrary == kLibXVideo) {
    const int nA = std::clamp(nAlpha, 0, 255);
    if (nA != r.nLastAlpha) {
      const float fOpacity = static_cast<float>(nA) / 2.55f;
      xVideo_MixSetLayerAlpha(channelOf(r.nPlayingVideoId), 0, 0, fOpacity);
      if (r.nMonitorWindowId > 0)
        xVideo_MixSetLayerAlpha(channelOf(r.nPlayingVideoId), static_cast<DWORD>(r.nMonitorWindowId), 0, fOpacity);
      r.nLastAlpha = nA;
    }
  } else {
    setAlphaBlendOfLibrary(a, nAlpha);
  }
  bBusy = false;
}

// ---------------------------------------------------------------------------
// Hand-over of a target after a picture or memo took it.

namespace {

// What plays now may be followed by what the replaced item was: the control
// pass opens the cues that follow it, and the panels are loaded again.
void askForFollowingCues() {
  gbCallForceOpenNextCues = true;
  gbCallLoadDispPanels = true;
}

bool isMemoSub(int j) { return j >= 1 && j <= gnLastSub && aSub[j].bSubTypeE; }

}  // namespace

int closePrevPrimaryAudIfReqd(int pPrevAudPtr, int pNewAudPtr) {
  if (!validAud(pPrevAudPtr) || !activeState(aAud[pPrevAudPtr].nAudState)) return 0;
  const tyAud& p = aAud[pPrevAudPtr];
  // In a linear production an item replaced by one of an earlier cue can
  // play again.
  if (validAud(pNewAudPtr) && grProd.nRunMode == 0 && p.nCueIndex > aAud[pNewAudPtr].nCueIndex)
    closeAud(pPrevAudPtr, true, false);
  else
    closeAud(pPrevAudPtr, false, true);
  setCueState(p.nCueIndex);
  askForFollowingCues();
  freeAudImages(pPrevAudPtr);
  return 0;
}

int closePrevPlayingSubIfReqd(int pPrevSubPtr, int pNewSubPtr) {
  if (!isMemoSub(pPrevSubPtr) || !activeState(aSub[pPrevSubPtr].nSubState)) return 0;
  tySub& p = aSub[pPrevSubPtr];
  const bool bEarlier = pNewSubPtr >= 1 && pNewSubPtr <= gnLastSub && grProd.nRunMode == 0 &&
                        aSub[pNewSubPtr].nCueIndex < p.nCueIndex;
  p.nSubState = bEarlier ? JIX_CUE_STATE_NOT_LOADED : JIX_CUE_STATE_COMPLETED;
  setCueState(p.nCueIndex);
  askForFollowingCues();
  return 1;
}

int closeWhatWasPlayingOnVidPicTarget(int t, int pPrevAudPtr, int pPrevSubPtr) {
  if (!anyTarget(t)) return 0;
  tyVidPicTarget& rt = targetOf(t);
  int prev = pPrevAudPtr, prevSubMemo = pPrevSubPtr;
  if (!validAud(prev) || !activeState(aAud[prev].nAudState) || aAud[prev].nAudState == JIX_CUE_STATE_HIBERNATING)
    prev = -1;
  if (prevSubMemo < 1 || prevSubMemo > gnLastSub || !activeState(aSub[prevSubMemo].nSubState) ||
      aSub[prevSubMemo].nSubState == JIX_CUE_STATE_HIBERNATING)
    prevSubMemo = -1;
  const int nSavedPrimary = rt.nPrimaryAudPtr, nSavedPrimarySub = rt.nPrimarySubPtr;
  const int cur = rt.nPrimaryAudPtr;
  int prevSub = -1;
  if (prev >= 1 && prev != cur) {
    const tyAud& p = aAud[prev];
    prevSub = p.nSubIndex;
    const int nPrevCanvas = p.nCanvasNo;
    const tyClippedRect rp =
        clipToCanvas(rt, p.nDisplayLeft, p.nDisplayTop, p.nDisplayLeft + p.nDisplayWidth, p.nDisplayTop + p.nDisplayHeight);
    bool bMustClear = true, bOtherSub = false;
    int nCurCanvas = 0, nCurImage = 0, nCurState = 0;
    if (validAud(cur)) {
      const tyAud& c = aAud[cur];
      nCurCanvas = c.nCanvasNo;
      const tyClippedRect rc = clipToCanvas(rt, c.nDisplayLeft, c.nDisplayTop, c.nDisplayLeft + c.nDisplayWidth,
                                            c.nDisplayTop + c.nDisplayHeight);
      bMustClear = reachesOutside(rp, rc);
      if (c.nFileFormat == 4) {
        nCurImage = t == 1 ? c.nPreviewImageNo : c.nMainImageNo;
        nCurState = c.nAudState;
      }
      bOtherSub = c.nSubIndex != p.nSubIndex;
    }
    const bool bTVG = grVideoDriver.nVideoPlaybackLibrary == kLibTVG;
    const bool b2DPicture = p.nFileFormat == 4 && grVideoDriver.bTVGUse2DDrawingForImages;
    if (bOtherSub) {
      if (bTVG && !b2DPicture) fadeOutOneSub(prevSub, false, -1);
      else stopSub(prevSub, "ALL", true, false, false, true);
    } else {
      closePrevPrimaryAudIfReqd(prev, cur);
    }
    if (!(bTVG && !b2DPicture) && nPrevCanvas != nCurCanvas && isGadget(nPrevCanvas)) {
      guiHideGadget(nPrevCanvas, true);
      std::lock_guard<std::recursive_mutex> lock(gImageMutex);
      if (bMustClear && guiStartDrawingCanvas(nPrevCanvas)) {
        guiBox(0, 0, guiOutputWidth(), guiOutputHeight(), 0);
        if (isValidImage(nCurImage) && nCurState == JIX_CUE_STATE_PLAYING) guiDrawImage(nCurImage, 0, 0);
        guiStopDrawing();
      }
    }
    if (grMMedia.bDisplayMonitorWindows) hideMonitorIfNotInUse(t);
  }
  if (prevSubMemo >= 1 && prevSubMemo != rt.nPrimarySubPtr && isMemoSub(prevSubMemo)) {
    // A picture or video that takes the screen is primary without a sub-cue
    // of its own there: the memo is replaced by the item's sub-cue, so that
    // in a linear production a memo of a later cue can be played again.
    const int nNewSub = rt.nPrimarySubPtr >= 1 ? rt.nPrimarySubPtr : validAud(cur) ? aAud[cur].nSubIndex : -1;
    if (closePrevPlayingSubIfReqd(prevSubMemo, nNewSub) == 1 && !isMemoSub(rt.nPrimarySubPtr))
      hideMemoOnSecondaryScreen(t);
  }
  rt.nPrimaryAudPtr = nSavedPrimary;
  rt.nPrimarySubPtr = nSavedPrimarySub;
  return 0;
}

int setReassignVideosToWindow(int t) {
  for (int i = 1; i <= gnLastCue; i++) {
    if (aCue[i].nCueState >= JIX_CUE_STATE_COMPLETED) continue;
    forEachCueVideoItem(i, [t](int k, int) {
      tyAud& r = aAud[k];
      if (r.nAudState < JIX_CUE_STATE_FIRST_ACTIVE && r.nVidPicTarget == t) r.bReassignVideoWindow = true;
      return false;
    });
  }
  return 0;
}

// ---------------------------------------------------------------------------
// What the control pass asks of video items.

// The picture of a video or picture item fading out: its alpha falls with
// the elapsed part of the fade; in the fade's final part its sound also
// follows the fade's curve down to silence.
void fadeOutVidPicItemStep(int a, int nElapsed, int nFadeTime, bool bTail) {
  if (!validAud(a)) return;
  tyAud& r = aAud[a];
  const bool bTVG = grVideoDriver.nVideoPlaybackLibrary == kLibTVG;
  if (!bTVG || (r.nFileFormat == 4 && grVideoDriver.bTVGUse2DDrawingForImages)) {
    const int nMax = maxAlpha();
    const int nAlpha = nFadeTime > 0 ? nMax - static_cast<int>(static_cast<int64_t>(nElapsed) * nMax / nFadeTime) : nMax;
    setAlphaBlend(a, std::max(nAlpha, 0));
  }
  if (!bTail || r.nFileFormat != kFormatVideo) return;
  const float fLevel = calcLevel(r.nFadeOutType, r.nCurrFadeOutTime, nElapsed, r.fFadeOutStartLevel[0], 0.0f,
                                 r.fTrimFactor[0]);
  if (fLevel != r.fCurrLevel[0]) setLevelsAny(a, 0, fLevel, -101.0f, -1, 0);
}

// A picture's fade is over once the blender no longer fades it (or a second
// past its time): a fade on another screen is no reason to wait; a video's
// once its sound is down (or a second past its time).
bool vidPicFadeOutConfirmed(int a, int nElapsed, int nFadeTime) {
  if (!validAud(a)) return true;
  const tyAud& r = aAud[a];
  if (nElapsed > nFadeTime + 1000) return true;
  if (r.nFileFormat == 4) return !audFading(a);
  if (r.nFileFormat == kFormatVideo) return r.fCurrLevel[0] == 0.0f;
  return true;
}

// Every video that sounds takes the master fader's new level.
void reapplyVideoLevelsForMaster() {
  for (int a = 1; a <= gnLastAud; a++) {
    const tyAud& r = aAud[a];
    if (!r.bExists || r.nFileFormat != kFormatVideo || r.nPlayingVideoId == 0 || !activeState(r.nAudState)) continue;
    const int t = startedInEditor(r) ? 1 : r.nVidPicTarget;
    if (!anyTarget(t)) continue;
    setLevelsVideo(a, 0, r.fCurrLevel[0], -101.0f, t);
  }
}

// A hibernating video that comes back takes its target again.
void setVidPicTargetCurrentVideo(int t, int a) {
  if (!anyTarget(t) || !validAud(a)) return;
  tyVidPicTarget& rt = targetOf(t);
  const int h = getAudVideoChannelForTarget(a, t);
  if (h == 0) return;
  if (rt.nPrimaryAudPtr != a) rt.nPrevPrimaryAudPtr = rt.nPrimaryAudPtr;
  rt.nPrimaryAudPtr = a;
  rt.nPrimaryFileFormat = aAud[a].nFileFormat;
  rt.sPrimaryFileName = aAud[a].sFileName;
  rt.nVideoHandle = h;
  rt.nVideoAudPtr = a;
  rt.sVideoFileName = aAud[a].sFileName;
  rt.nClearVideoHandle = h;
}
