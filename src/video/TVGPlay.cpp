// A video item in a TVideoGrabber control: opening its file for a target,
// running and stopping the player, and the kit's events as item and slot
// state.
#include "video/TVG.h"

#include <algorithm>
#include <thread>

#include "audio/AudOpen.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/video/JixTVideoGrabber.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/PreWindows.h"
#include "video/VideoPlay.h"
#include "video/mmedia2.h"

namespace {

constexpr int kFormatVideo = 3;

bool screenTarget(int t) { return t >= 2 && t <= 9; }

int slotForTarget(const tyAud& r, int t) {
  if (screenTarget(t)) return r.nMainTVGIndex;
  return t == 1 ? r.nPreviewTVGIndex : -1;
}

void setSlotOfItem(tyAud& r, int t, int nIndex) {
  if (screenTarget(t)) r.nMainTVGIndex = nIndex;
  else if (t == 1) r.nPreviewTVGIndex = nIndex;
}

// The sub-cue's video sound: muted, or on the renderer of its device.
void setTVGSound(uint32_t h, const tyAud& r) {
  const bool bSub = r.nSubIndex >= 1 && r.nSubIndex <= gnLastSub;
  if (bSub && aSub[r.nSubIndex].bMuteVideoAudio) {
    _SetMuteAudioRendering(h, -1);
    return;
  }
  const std::string sDev = bSub ? aSub[r.nSubIndex].sVideoLogicalAudioDev : "";
  const int d = getDevMapDevPtrForLogicalDev(2, sDev);
  if (d >= 0 && d < static_cast<int>(gaDev.size()) && gaDev[static_cast<size_t>(d)].bIgnoreDevThisRun) {
    _SetMuteAudioRendering(h, -1);
    return;
  }
  _SetMuteAudioRendering(h, 0);
  const int p = getPhysDevPtrForLogicalDev(2, sDev);
  if (p >= 0 && p < gnVidAudDevs && p < static_cast<int>(gaVidAudDev.size()))
    _SetAudioRenderer(h, gaVidAudDev[static_cast<size_t>(p)].nRendererIndex);
}

// The facts of the open file, as the video information record keeps them.
void fillVideoInfoFromTVG(int nIndex, const tyAud& r, int64_t nFrames, double fRate) {
  const uint32_t h = tvgHandle(nIndex);
  grVideoInfo.sFileName = r.sFileName;
  grVideoInfo.nWidth = _GetVideoWidth(h);
  grVideoInfo.nHeight = _GetVideoHeight(h);
  grVideoInfo.nDuration = static_cast<int>(_GetPlayerDuration(h) / 10000);
  grVideoInfo.sInfo = upperCaseText(getExtensionPart(r.sFileName));
  if (grVideoInfo.nWidth >= 1 && grVideoInfo.nHeight >= 1)
    grVideoInfo.sInfo += " " + std::to_string(grVideoInfo.nWidth) + "x" + std::to_string(grVideoInfo.nHeight);
  grVideoInfo.sTitle = ignoreExtension(getFileNamePart(r.sFileName));
  (void)fRate;
  tyTVGSlot& s = gaTVG[static_cast<size_t>(nIndex)];
  s.bSingleFrame = nFrames == 1 ? 1 : 0;
  if (s.bSingleFrame && !r.bContinuous && r.nAbsEndAt > 0) grVideoInfo.nDuration = r.nAbsEndAt;
}

}  // namespace

int openVideoFileForTVG(int a, int t) {
  if (!validAud(a)) return 0;
  tyAud& r = aAud[a];
  const int nActive = guiGetActiveWindow();
  int nFileNo = 0;
  const int index = assignTVGControl(r.nSubIndex, a, t);
  if (index >= 0) {
    const uint32_t h = tvgHandle(index);
    tyTVGSlot& s = gaTVG[static_cast<size_t>(index)];
    _SetPlayerFileName(h, r.sFileName);
    if (grTVG.bFFDSHOWFound && grTVG.bLAVFound) _SetPlayerForcedCodec(h, "NOFFDSHOW");
    _SetAutoStartPlayer(h, 0);
    setTVGSlotAlpha(index, 0);
    const int nAspect = r.nAspectRatioType == 1 ? 2 : 0;
    _SetDisplayAspectRatio(h, 0, nAspect);
    if (s.bDualDisplay) _SetDisplayAspectRatio(h, 1, nAspect);
    setTVGSound(h, r);
    _SetVideoRenderer(h, gnTVGRendererFlag);
    int64_t qStart = 0;
    if (r.nFileFormat == kFormatVideo) {
      qStart = r.nAbsStartAt > 0 ? static_cast<int64_t>(r.nAbsStartAt) * 10000 : 0;
      if (lowerCaseText(getExtensionPart(r.sFileName)) != "wmv" && gnDTMAVideoCodecs == 0) check_FFDSHOW_or_LAV_installed(a);
    }
    s.bClosing = 0;
    s.bFreeWhenStopped = 0;
    const int ok = qStart > 0 ? _OpenPlayerAtTimePositions(h, qStart, 0, -1, 0) : _OpenPlayer(h);
    if (!ok) {
      r.bVideoOpenFailed = true;
      if (r.nFileFormat == kFormatVideo) check_FFDSHOW_or_LAV_installed(a);
      // The item keeps no slot index to free it by, and the player is closed
      // already, so no closed event gives it back: the control is free now.
      s.nSubPtr = -1;
      s.nAudPtr = -1;
    } else {
      r.bVideoOpenFailed = false;
      nFileNo = grTVG.nNextVideoFileNo++;
      int64_t nFrames = 0;
      double fRate = 0;
      _AVIInfo(h, nFrames, fRate);
      const std::string sProc = buildAudProcName("openVideoFileForTVG", a);
      if (const std::string v = _GetVideoCodec(h); !v.empty()) logKeyEvent(sProc, "VideoCodec=" + v);
      if (const std::string c = _GetAudioCodec(h); !c.empty()) logKeyEvent(sProc, "AudioCodec=" + c);
      if (r.nFileFormat == kFormatVideo) checkCodecs(a, index);
      // Alpha on this kit's 0..255 scale. The item has no stream of the audio
      // library to forget (nSourceChannel stays 0, "none"), and whether a
      // finished video starts again is the status check's reading of
      // bPlayContinuous, so nothing else of the item is reset here.
      r.nLastAlpha = 255;
      fillVideoInfoFromTVG(index, r, nFrames, fRate);
      r.nSourceWidth = grVideoInfo.nWidth;
      r.nSourceHeight = grVideoInfo.nHeight;
      setTVGDisplayLocation(index);
    }
    if (nFileNo) {
      gnLastMediaErrorCode = 0;
      r.nAudState = JIX_CUE_STATE_READY;
      setSlotOfItem(r, t, index);
    } else {
      gnLastMediaErrorCode = 1;
      setSlotOfItem(r, t, -1);
    }
    if (!r.bVideoOpenFailed) {
      hideTaskbarWindows(index);
      setTVGVideoSizeAndPos(index);
    }
    s.nVideoFileNo = nFileNo;
  }
  if (nActive >= 0 && guiGetActiveWindow() != nActive && guiIsWindow(nActive)) guiSetActiveWindow(nActive);
  return nFileNo;
}

void playTVGVideo(int a, int t) {
  if (!validAud(a)) return;
  tyAud& r = aAud[a];
  const int index = slotForTarget(r, t);
  const uint32_t h = tvgHandle(index);
  if (!h) return;
  tyTVGSlot& s = gaTVG[static_cast<size_t>(index)];
  if (r.nCurrFadeInTime > 0 && _GetDisplayAlphaBlendValue(h, 0) != 0) {
    setTVGSlotAlpha(index, 0);
    std::this_thread::yield();
  }
  if (_GetPlayerState(h) == 0) {
    s.bClosing = 0;
    s.bFreeWhenStopped = 0;
    _OpenPlayer(h);
  }
  _RunPlayer(h);
  if (r.nCurrFadeInTime < 1) setTVGSlotAlpha(index, 255);
  windowOnTop(index);
  auto showWindow = [](int w) {
    if (guiIsWindow(w) && guiWindowHidden(w)) guiHideWindow(w, false);
  };
  if (s.bDualDisplay) {
    if (screenTarget(t)) showWindow(s.nMonitorWindowNo);
    else if (t == 1) showWindow(49 + s.nDisplayScreen);
  } else if (t >= 1 && t <= 9) {
    showWindow(49 + s.nDisplayScreen);
  }
  if (r.nSubIndex >= 1 && r.nSubIndex <= gnLastSub && aSub[r.nSubIndex].bStartedInEditor && guiIsWindow(11))
    setWindowSticky(11, 1);
}

void stopTVGVideo(int i) {
  const uint32_t h = tvgHandle(i);
  if (!h) return;
  _StopPlayer(h);
  setTVGSlotAlpha(i, 0);
}

// ---------------------------------------------------------------------------
// Events.

void eventTVGOnPlayerStateChanged(void*, uint32_t nSender, int, int nNewState) {
  const int i = getTVGIndexForHandle(nSender);
  if (i < 0) return;
  tyTVGSlot& s = gaTVG[static_cast<size_t>(i)];
  s.nPlayerState = nNewState;
  if (nNewState != 0 || !s.bClosing) return;
  const int a = s.nAudPtr;
  // A player is closed only to give its slot back (a stop that releases it,
  // a close of the item, a wait until nothing plays), and this event comes
  // while the stop is still under way, before the item is marked ended:
  // kept for an item that still looked running, every video played on a
  // screen left one more control behind. An item that took another slot
  // meanwhile keeps that one; one that takes this slot again clears
  // bClosing first, so its own player is not given away here.
  if (validAud(a) && slotForTarget(aAud[a], s.nVidPicTarget) == i) {
    setSlotOfItem(aAud[a], s.nVidPicTarget, -1);
    // Nor does it read its position from a control lent to another item.
    if (aAud[a].nPlayingTVGIndex == i) aAud[a].nPlayingTVGIndex = -1;
  }
  s.nSubPtr = -1;
  s.nAudPtr = -1;
  s.bClosing = 0;
}

void eventTVGOnPlayerEndOfStream(void*, uint32_t nSender) {
  const int i = getTVGIndexForHandle(nSender);
  if (i < 0) return;
  const tyTVGSlot& s = gaTVG[static_cast<size_t>(i)];
  if (!s.bSingleFrame && validAud(s.nAudPtr)) setAudPlayEndSyncOccurred(s.nAudPtr, true);
}

void eventTVGOnMouseDown(void*, uint32_t nSender, int nDisplay, int nButton, int, int, int) {
  if (getTVGIndexForHandle(nSender) < 0) return;
  if (nDisplay == 1 && nButton == 1) WMN_processRightClick();
}

void eventTVGOnPlayerOpened(void*, uint32_t) {}
void eventTVGOnInactive(void*, uint32_t) {}
void eventTVGOnLastCommandCompleted(void*, uint32_t) {}
void eventTVGOnReinitializing(void*, uint32_t) {}
void eventTVGOnLog(void*, uint32_t, int, const std::string&, const std::string&) {}
