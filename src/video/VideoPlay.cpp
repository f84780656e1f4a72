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
#include "common/Decoders.h"
#include "common/Labels.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiVideoSink.h"
#include "platform/video/JixVideo.h"
#include "playback/GoControl.h"
#include "playback/SamQueue.h"
#include "playback/StopAll.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/PreWindows.h"
#include "video/MonitorManager.h"
#include "video/Pending.h"
#include "video/VideoLibraries.h"
#include "video/mmedia2.h"

int gnLastMediaErrorCode = 0;
bool gbXVideoInitialised = false;
bool gbPrimeVideoReqd = false;
bool gbMoviesToCheck = false;
std::vector<std::pair<int, int>> gaVideoChannelInfo;

namespace {

constexpr int kLibXVideo = 2;
constexpr int kLibTVG = 4;
constexpr int kFormatVideo = 3;
constexpr int kHandleVideo = 7;

bool validAud(int a) { return a >= 1 && a <= gnLastAud; }
bool screenTarget(int t) { return t >= 2 && t <= JIX_LAST_VIDPIC_TARGET; }
bool anyTarget(int t) { return t >= 1 && t <= JIX_LAST_VIDPIC_TARGET; }
bool isGadget(int n) { return n > 0 && guiIsGadget(n); }
tyVidPicTarget& targetOf(int t) { return grVidPicTarget[static_cast<size_t>(t)]; }
DWORD channelOf(int n) { return static_cast<DWORD>(n); }

std::string fileNameOnly(const std::string& s) {
  const size_t n = s.find_last_of("/\\");
  return n == std::string::npos ? s : s.substr(n + 1);
}

std::string lowerExtension(const std::string& s) {
  const std::string f = fileNameOnly(s);
  const size_t n = f.find_last_of('.');
  std::string e = n == std::string::npos ? "" : f.substr(n + 1);
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return e;
}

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
  const std::string e = lowerExtension(r.sFileName);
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

}  // namespace

// ---------------------------------------------------------------------------
// The kit.

bool bindXVideoLibrary() { return JIX_Video_EngineAvailable() != FALSE; }

void initXVideo() {
  if (gbXVideoInitialised) return;
  // The canvases are the engine's surfaces.
  JIX_Video_SetSink(guiCanvasVideoSink());
  if (!xVideo_Init(0, 16)) return;
  xVideo_LoadPlugin("CoreSplitter.dll", xVideo_UNICODE);
  xVideo_LoadPlugin("CoreDecoder.dll", xVideo_UNICODE);
  xVideo_SetConfig(xVideo_CONFIG_RENDERER, 4);
  gbXVideoInitialised = true;
}

void freeXVideo() {
  if (!gbXVideoInitialised) return;
  xVideo_Free();
  gbXVideoInitialised = false;
}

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
  r.nLastAlpha = 100;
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

int determineVideoPlaybackLibraryForFile(const std::string&) { return grVideoDriver.nVideoPlaybackLibrary; }

int checkIfMovie(int nHandle, int a) {
  if (!validAud(a) || nHandle == 0) return 0;
  const int n = aAud[a].nVideoPlaybackLibrary;
  return n >= 2 && n <= 4 ? 1 : 0;
}

int openVideoFile(int a, int t) {
  if (!validAud(a)) return 0;
  tyAud& r = aAud[a];
  if (t > gnLastVidPicTarget) setVidPicTargets();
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
    // Gapless sequences play through time lines, which this build does not
    // make yet: their clips open as ordinary channels.
    nId = openFileForXVideo(a);
    if (nId == 0) {
      // A file the kit refuses would otherwise stand as playing with no
      // picture and no end: it goes to ERROR with the kit's code.
      r.nAudState = JIX_CUE_STATE_ERROR;
      r.sErrorMsg = "xVideo failed to open this file: error code = " + std::to_string(gnLastMediaErrorCode);
      r.bVideoOpenFailed = true;
    } else {
      getVideoInfo(r.sFileName, false);
      addChannelFacts(nId);
      copyVideoFacts(r);
      completeOpen(a, nId, t);
      if (t == 1) primeVideoForTarget(a, 1, true);
    }
  }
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

void primeVideoForTarget(int a, int t, bool) {
  if (!validAud(a)) return;
  tyAud& r = aAud[a];
  r.bVideoPrimeReqd = false;
  if (!anyTarget(t)) return;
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
    if (screenTarget(t)) adjustVideoPosAndSize(a, t);
  }
  if (nMonitor > 0 && !startedInEditor(r) && isGadget(nMonitor))
    r.nMonitorWindowId = static_cast<int>(xVideo_ChannelAddWindow(channelOf(ch), static_cast<uintptr_t>(nMonitor), 4));
  if (r.nAbsStartAt > 0) seekLogged(a, ch, r.nAbsStartAt);
  if (r.nFadeInTime > 0 || r.nCurrFadeInTime > 0) {
    xVideo_MixSetLayerAlpha(channelOf(ch), 0, 0, 0.0f);
    if (r.nMonitorWindowId > 0) xVideo_MixSetLayerAlpha(channelOf(ch), static_cast<DWORD>(r.nMonitorWindowId), 0, 0.0f);
  }
}

// The first item (in cue order) that waits to be primed is primed; the flag
// stays up while more wait.
void checkForPrimeVideoReqd() {
  if (!gbPrimeVideoReqd) return;
  if (gbClosingDown) {
    gbPrimeVideoReqd = false;
    return;
  }
  bool bPrimed = false, bWaiting = false;
  for (int a = 1; a <= gnLastAud; a++) {
    tyAud& r = aAud[a];
    if (!r.bExists || !r.bVideoPrimeReqd) continue;
    if (!anyTarget(r.nVideoPrimeTarget)) {
      r.bVideoPrimeReqd = false;
    } else if (!bPrimed) {
      primeVideoForTarget(a, r.nVideoPrimeTarget, false);
      bPrimed = true;
    } else {
      bWaiting = true;
    }
  }
  gbPrimeVideoReqd = bWaiting;
}

// ---------------------------------------------------------------------------
// Size and place: the picture fills the item's display rectangle.

void adjustVideoPosAndSize(int a, int t) {
  if (!validAud(a) || !screenTarget(t)) return;
  const tyAud& r = aAud[a];
  const int ch = getAudVideoChannelForTarget(a, t);
  if (ch == 0 || r.nDisplayWidth <= 0 || r.nDisplayHeight <= 0) return;
  xVideo_ChannelResizeWindow(channelOf(ch), 0, r.nDisplayLeft, r.nDisplayTop, r.nDisplayLeft + r.nDisplayWidth,
                             r.nDisplayTop + r.nDisplayHeight);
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
  if (validAud(cur) && aAud[cur].nSubIndex != p.nSubIndex) ps.bSubFadingOut = true;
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

int playAVideo(int a, int t, int nStartPos) {
  if (!validAud(a)) return 0;
  tyAud& r = aAud[a];
  const int sub = r.nSubIndex;
  const bool bEditor = startedInEditor(r);
  const int nCanvas = bEditor && !gbPreviewOnOutputScreen ? getEditorPreviewCanvas() : r.nCanvasNo;
  const int nMonitor = bEditor ? 0 : r.nMonitorCanvasNo;
  tyVidPicTarget& rt = targetOf(t);
  if (grVideoDriver.nVideoPlaybackLibrary != kLibTVG && isGadget(nCanvas)) rt.nMainCanvasNo = nCanvas;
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
    // The item's level is its sub-cue's level for it (the item keeps no
    // current video level of its own).
    setLevelsVideo(a, 0, bMute ? 0.0f : calcPLLevel(a, 0), bMute ? -101.0f : r.fPan[0], t);
  }
  if (isValidImage(rt.nLogoImageNo)) displayBlack(t, 0);
  if (r.nVideoPlaybackLibrary == kLibXVideo) {
    if (r.nCurrFadeInTime > 0) {
      setAlphaBlend(a, 0);
      setLevelsVideo(a, 0, 0.0f, -101.0f, t);
    }
    if (screenTarget(t) && isGadget(nMonitor)) {
      setMonitorCanvasVisible(t, nMonitor, 1);
      rt.nMonitorCanvasNo = nMonitor;
    }
    if (r.bPlayXVideoReqd) playXVideo(a, t);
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
  if (r.nVideoPlaybackLibrary == kLibXVideo || r.nVideoPlaybackLibrary == kLibTVG)
    fadeOutOrStopWhatWasPlayingOnVidPicTarget(t);
  return 0;
}

std::function<void(int, int)> gfnPlayVideo;

int playVideo(int a, int t, int, int, int bStartAtEditorPos) {
  if (gfnPlayVideo) gfnPlayVideo(a, t);
  if (t == -1 || !validAud(a)) return 0;
  tyAud& r = aAud[a];
  if (r.nAudState == JIX_CUE_STATE_ERROR) return 0;
  if (r.nAudState == 1) return 0;
  if (ensureThreadNo() != JIX_THREAD_MAIN) {
    samAddRequest(buildAudProcName("playVideo", a), JIX_SAM_PLAY_VIDEO, a, 0.0f, t);
    return 1;
  }
  // The control thread's status check must not see a half-started item.
  const bool bSuspend = isThreadAlive(JIX_THREAD_CONTROL);
  if (bSuspend) suspendAThreadAndWait(JIX_THREAD_CONTROL, 100, 4000);
  if (r.nVideoPlaybackLibrary == kLibXVideo && !r.bGaplessVideo) r.bPlayXVideoReqd = true;
  r.nVidPicTarget = t;
  int nStartPos = -99;
  if (t == 1 && bStartAtEditorPos) nStartPos = r.nAbsMin;
  r.nPlayingVideoId = t == 1 ? r.nPreviewVideoId : r.nMainVideoId;
  r.nPlayingTVGIndex = t == 1 ? r.nPreviewTVGIndex : r.nMainTVGIndex;
  int nHandle = r.nPlayingVideoId;
  setAudPlayEndSyncOccurred(a, false);
  r.bHidePictureOnFadeOut = false;
  if (r.bVideoPrimeReqd) primeVideoForTarget(a, r.nVideoPrimeTarget, true);
  tyVidPicTarget& rt = targetOf(t);
  const int nOldPrimary = rt.nPrimaryAudPtr;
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
  prepareVideoOfLibrary(a, t, nHandle);
  rt.nVideoHandle = nHandle;
  rt.sVideoFileName = r.sFileName;
  rt.nVideoAudPtr = a;
  rt.nVideoPosition = 0;
  playAVideo(a, t, nStartPos);
  if (bSuspend) resumeAThread(JIX_THREAD_CONTROL);
  return 1;
}

// ---------------------------------------------------------------------------
// Transport.

namespace {
int targetHandle(const tyAud& r) { return anyTarget(r.nVidPicTarget) ? targetOf(r.nVidPicTarget).nVideoHandle : 0; }
}  // namespace

void pauseVideo(int a) {
  if (pauseVideoOfLibrary(a)) return;
  if (!validAud(a) || aAud[a].nVideoPlaybackLibrary != kLibXVideo) return;
  if (const int h = targetHandle(aAud[a])) {
    const int r = xVideo_ChannelPause(channelOf(h));
    logCall(a, "pauseVideo", "xVideo_ChannelPause(" + decodeHandle(h) + ") returned " + std::to_string(r));
  }
}

void resumeVideo(int a) {
  if (resumeVideoOfLibrary(a)) return;
  if (!validAud(a) || aAud[a].nVideoPlaybackLibrary != kLibXVideo) return;
  if (const int h = targetHandle(aAud[a])) playLogged(a, h);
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
  const int h = targetOf(t).nVideoHandle;
  return h != 0 && xVideo_ChannelGetState(channelOf(h)) == xVideo_STATE_PLAYING;
}

void setVideoPosition(int a, int t, int nPosition, int bPlayAfterReposition, int bForceReposition, int) {
  if (!validAud(a) || aAud[a].nFileFormat != kFormatVideo || !anyTarget(t)) return;
  if (setVideoPositionOfLibrary(a, t, nPosition, bPlayAfterReposition, bForceReposition)) return;
  tyAud& r = aAud[a];
  if (r.nVideoPlaybackLibrary != kLibXVideo) return;
  const bool bPlaying = bForceReposition || bPlayAfterReposition || videoStillPlaying(t, a);
  const int h = targetOf(t).nVideoHandle;
  if (h == 0) return;
  if (!bPlaying) {
    if (t == 1) showMyVideoFrame(a, nPosition, 0);
    else seekLogged(a, h, nPosition);
    return;
  }
  seekLogged(a, h, nPosition);
  targetOf(t).nVideoPosition = nPosition;
  setAudPlayEndSyncOccurred(a, false);
  if (bPlayAfterReposition && checkMovieStopped(h, a)) playLogged(a, h);
}

int getVideoPosition(int a) {
  if (!validAud(a)) return 0;
  const tyAud& r = aAud[a];
  if (!anyTarget(r.nVidPicTarget) && r.nVidPicTarget != 0) return 0;
  if (int n = 0; getVideoPositionOfLibrary(a, n)) return n;
  int nRaw = 0;
  if (audPlayEndSyncOccurred(a)) nRaw = r.nAbsEndAt;
  else if (r.nVideoPlaybackLibrary == kLibXVideo) nRaw = getXVideoChannelPositionMs(targetHandle(r));
  return nRaw - r.nAbsMin;
}

int getXVideoChannelPositionMs(int nChannel) {
  if (nChannel == 0) return 0;
  const double d = xVideo_ChannelGetPosition(channelOf(nChannel), xVideo_POS_MILISEC);
  return d < 0 ? 0 : static_cast<int>(std::lround(d));
}

void stopVideo(int a, int t, int bReleasePlayer, int) {
  if (!validAud(a)) return;
  tyAud& r = aAud[a];
  if (r.nAudState != JIX_CUE_STATE_ERROR && stopVideoOfLibrary(a, t, bReleasePlayer)) return;
  if (r.nAudState == JIX_CUE_STATE_ERROR || r.nVideoPlaybackLibrary != kLibXVideo) return;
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
      }
      if (rt.nPrimaryAudPtr == a) {
        rt.nVideoHandle = 0;
        rt.nVideoAudPtr = -1;
        rt.nPrevPrimaryAudPtr = nPrevPrimary;
        rt.nPrimaryAudPtr = -1;
        rt.sPrimaryFileName.clear();
      }
      r.nMainVideoId = 0;
      r.nPlayingVideoId = 0;
      r.nVidPicTarget = -1;
      r.nFileState = 0;
    }
    if (rt.nPrimaryAudPtr == a) rt.nPrimarySubPtr = -1;
  } else if (t == 1) {
    targetOf(1).nPrimaryAudPtr = -1;
    targetOf(1).nPrimarySubPtr = -1;
  }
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
  if (r.nVideoPlaybackLibrary == kLibXVideo) {
    if (r.nMainVideoId != 0) freeLogged(a, r.nMainVideoId);
    if (!gbClosingDown && screenTarget(nMainTarget)) hideMonitorIfNotInUse(nMainTarget);
    if (r.nPreviewVideoId != 0 && !gbClosingDown) freeLogged(a, r.nPreviewVideoId);
  } else {
    closeVideoOfLibrary(a, nMainTarget, nPreviewTarget);
  }
  r.nTimeLineId = -1;
  r.nMainVideoId = 0;
  r.nPreviewVideoId = 0;
  r.nPlayingVideoId = 0;
  if (nMainTarget >= 0 && !gbClosingDown) hidePicture(a, nMainTarget, 0);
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

// ---------------------------------------------------------------------------
// Level, pan and alpha.

void setLevelsVideo(int a, int nDevNo, float fLevel, float fPan, int nTarget) {
  if (nTarget == -1 || !validAud(a)) return;
  if (setLevelsVideoOfLibrary(a, nDevNo, fLevel, fPan, nTarget)) return;
  tyAud& r = aAud[a];
  int t = nTarget;
  if (t == -2) t = startedInEditor(r) ? 1 : r.nVidPicTarget;
  const int h = getAudVideoChannelForTarget(a, t);
  const float fMaster = grProd.fMasterLevel;
  int nBal = 0;
  (void)nDevNo;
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
