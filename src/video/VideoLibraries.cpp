// The TVideoGrabber and DirectShow share of starting, the transport, the
// level and the alpha of a video item.
#include "video/VideoLibraries.h"

#include <algorithm>
#include <cmath>

#include "audio/AudOpen.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/video/JixTVideoGrabber.h"
#include "playback/StopAll.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "video/DshowMedia.h"
#include "video/MonitorManager.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/mmedia2.h"

namespace {

// Target 1 is the editor's preview and the output screens start at 2, so a t of 0 or -1 passes
// neither test. Check before calling targetOf, which indexes the table unchecked.
bool screenTarget(int t) { return t >= 2 && t <= JIX_LAST_VIDPIC_TARGET; }
bool anyTarget(int t) { return t >= 1 && t <= JIX_LAST_VIDPIC_TARGET; }
tyVidPicTarget& targetOf(int t) { return grVidPicTarget[static_cast<size_t>(t)]; }
// An invalid item reads as library 0, so both tests below fail and the hooks return false before
// they index aAud. pauseVideo depends on this: it calls its hook before checking the item itself.
int libraryOf(int a) { return validAud(a) ? aAud[a].nVideoPlaybackLibrary : 0; }
bool isTVGItem(int a) { return libraryOf(a) == JIX_VPL_TVG; }
bool isDShowItem(int a) { return libraryOf(a) == JIX_VPL_DSHOW; }
bool startedInEditor(const tyAud& r) {
  return r.nSubIndex >= 1 && r.nSubIndex <= gnLastSub && aSub[r.nSubIndex].bStartedInEditor;
}
// A slot without a player gives 0, which the callers count neither as stopped (1) nor as playing
// (above 2).
int tvgState(int nSlot) {
  const uint32_t h = tvgHandle(nSlot);
  return h ? _GetPlayerState(h) : 0;
}

void startTVG(int a, int t, int nPos, int nMonitor) {
  tyAud& r = aAud[a];
  if (nPos != 0) {
    // Milliseconds become the player's 100-nanosecond units: 1500 gives 15000000. The widening
    // comes before the multiplication because an int would overflow beyond 214748 ms, under four
    // minutes.
    const int64_t p = static_cast<int64_t>(nPos) * 10000;
    if (const uint32_t h = tvgHandle(getTVGIndexForAud(a, t)); h && _GetPlayerTimePosition(h) != p)
      _SetPlayerTimePosition(h, p);
    if (r.nCurrFadeInTime > 0) {
      // Picture and sound go to zero before the player runs, so that a fade-in does not open with
      // a flash at full strength. The pan of -101 means leave the pan alone.
      setAlphaBlend(a, 0);
      setLevelsVideo(a, 0, 0.0f, -101.0f, t);
    }
  }
  playTVGVideo(a, t);
  if (screenTarget(t) && nMonitor > 0 && guiIsGadget(nMonitor)) {
    setMonitorCanvasVisible(t, nMonitor, 1);
    targetOf(t).nMonitorCanvasNo = nMonitor;
  }
}

}  // namespace

void prepareVideoOfLibrary(int a, int t, int nHandle) {
  if (isDShowItem(a)) placeDShowVideo(a, t, nHandle);
}

bool startVideoOfLibrary(int a, int t, int nPos, int nMonitor) {
  if (isTVGItem(a)) startTVG(a, t, nPos, nMonitor);
  else if (isDShowItem(a)) startDShowVideo(a, t, nPos);
  else return false;
  // checkMoviesToBeCleared does nothing until this flag is up, and lowers it again once no screen
  // has a running movie.
  if (screenTarget(t)) gbMoviesToCheck = true;
  return true;
}

bool pauseVideoOfLibrary(int a) {
  if (isTVGItem(a)) {
    // With no player there is nothing to pause, yet the answer is still true: the item belongs to
    // this library and the caller must not try its own.
    if (const uint32_t h = tvgHandle(getTVGIndexForAud(a, aAud[a].nVidPicTarget))) _PausePlayer(h);
  } else if (isDShowItem(a)) {
    pauseDShowVideo(a);
  } else {
    return false;
  }
  return true;
}

bool resumeVideoOfLibrary(int a) {
  if (isTVGItem(a)) {
    if (const uint32_t h = tvgHandle(getTVGIndexForAud(a, aAud[a].nVidPicTarget))) _RunPlayer(h);
  } else if (isDShowItem(a)) {
    resumeDShowVideo(a);
  } else {
    return false;
  }
  return true;
}

bool setVideoPositionOfLibrary(int a, int t, int nPosition, int bPlayAfterReposition, int bForceReposition) {
  if (!isTVGItem(a) && !isDShowItem(a)) return false;
  // A forced move, or one that is to play on, counts as playing without asking the player.
  // Otherwise videoStillPlaying decides, which comes back to videoStillPlayingOfLibrary below.
  const bool bPlaying = bForceReposition || bPlayAfterReposition || videoStillPlaying(t, a);
  if (isDShowItem(a)) {
    setDShowVideoPosition(a, t, nPosition, bPlayAfterReposition, bPlaying);
    return true;
  }
  const int nSlot = getTVGIndexForAud(a, t);
  const uint32_t h = tvgHandle(nSlot);
  const int64_t p = static_cast<int64_t>(nPosition) * 10000;
  if (!bPlaying) {
    // A paused player is moved too, so that the resume plays on from where
    // the item now stands; the editor's preview shows that place's frame.
    if (h) _SetPlayerTimePosition(h, p);
    if (t == 1) showMyVideoFrame(a, nPosition, 0);
    return true;
  }
  if (h) _SetPlayerTimePosition(h, p);
  targetOf(t).nVideoPosition = nPosition;
  // While the end mark stands, getVideoPositionOfLibrary reports the item's end instead of asking
  // the player, so a move has to clear it.
  setAudPlayEndSyncOccurred(a, false);
  // Only a player in state 1 or 2 needs the run call; one above 2 is already playing and goes on
  // from the new place.
  if (bPlayAfterReposition && h && (tvgState(nSlot) == 1 || tvgState(nSlot) == 2)) _RunPlayer(h);
  return true;
}

bool getVideoPositionOfLibrary(int a, int& nPosition) {
  if (isDShowItem(a)) {
    nPosition = getDShowVideoPosition(a);
    return true;
  }
  if (!isTVGItem(a)) return false;
  const tyAud& r = aAud[a];
  const int nRaw = audPlayEndSyncOccurred(a) ? r.nAbsEndAt
                                             : static_cast<int>(getTVGPlayerTimePosition(r.nPlayingTVGIndex) / 10000);
  // The result counts from the item's nAbsMin, not from the file's start: a player at 12000 ms
  // with nAbsMin 2000 gives 10000.
  nPosition = nRaw - r.nAbsMin;
  return true;
}

bool videoStillPlayingOfLibrary(int t, int a, bool& bPlaying) {
  if (isDShowItem(a)) bPlaying = dshowVideoStillPlaying(t, a);
  else if (isTVGItem(a)) bPlaying = t >= 0 && tvgState(getTVGIndexForAud(a, t)) > 2;
  else return false;
  return true;
}

bool checkMovieStoppedOfLibrary(int nHandle, int a, bool& bStopped) {
  if (isDShowItem(a)) {
    bStopped = dshowMovieStopped(nHandle);
  } else if (isTVGItem(a)) {
    const int nSlot = getTVGIndexForAud(a, aAud[a].nVidPicTarget);
    bStopped = nSlot >= 0 && tvgState(nSlot) == 1;
  } else {
    return false;
  }
  return true;
}

bool stopVideoOfLibrary(int a, int t, int bReleasePlayer) {
  const bool bTVG = isTVGItem(a);
  if (!bTVG && !isDShowItem(a)) return false;
  tyAud& r = aAud[a];
  // A stop without release keeps the player for a later start. When everything is being stopped
  // this step is skipped, as the release below ends a screen's player anyway.
  if (!bReleasePlayer && !gbStoppingEverything && anyTarget(t)) {
    if (bTVG) stopTVGVideo(getTVGIndexForAud(a, t));
    else holdDShowVideoAtItsStart(a, t);
  }
  if (screenTarget(t)) {
    tyVidPicTarget& rt = targetOf(t);
    // Read before the release, because releaseVideoFromTarget clears the target's primary item and
    // notes this one as the previous.
    const int nPrevPrimary = rt.nPrimaryAudPtr;
    if (gbStoppingEverything || (bReleasePlayer && !startedInEditor(r))) {
      if (!bTVG) {
        releaseDShowScreenPlayer(a, t);
      } else if (const int nSlot = getTVGIndexForAud(a, t); tvgHandle(nSlot)) {
        _PausePlayer(tvgHandle(nSlot));
        freeTVGControl(nSlot, 0);
      }
      // This follows the freeing of the player, since it zeroes the item's video ids and sets its
      // nVidPicTarget to -1.
      releaseVideoFromTarget(a, t, nPrevPrimary);
    }
    // This touches only an item that kept its screen; after a release the primary is already -1.
    if (rt.nPrimaryAudPtr == a) rt.nPrimarySubPtr = -1;
    setReassignVideosToWindow(t);
  } else if (t == 1) {
    targetOf(1).nPrimaryAudPtr = -1;
    targetOf(1).nPrimarySubPtr = -1;
    // The preview's player is freed at every stop, whatever bReleasePlayer says.
    if (grVideoDriver.nVideoPlaybackLibrary == JIX_VPL_TVG) {
      const int nSlot = getTVGIndexForAud(a, 1);
      if (const uint32_t h = tvgHandle(nSlot)) {
        _StopPlayer(h);
        freeTVGControl(nSlot, 0);
      }
    }
  }
  return true;
}

bool closeVideoOfLibrary(int a, int& nMainTarget, int nPreviewTarget) {
  if (isDShowItem(a)) {
    closeDShowVideo(a, nMainTarget, nPreviewTarget);
    return true;
  }
  if (!isTVGItem(a)) return false;
  // A player no target holds (the preview's, or one a newer video took
  // the screen from) is closed on the item's own target, and the caller
  // takes its picture off there too.
  if (nMainTarget == -1) nMainTarget = aAud[a].nVidPicTarget;
  if (nMainTarget >= 0) {
    const int nSlot = getTVGIndexForAud(a, nMainTarget);
    if (nSlot >= 0) freeTVGControl(nSlot, 0);
  }
  if (!gbClosingDown && !gbStoppingEverything) hideMonitorsNotInUse();
  const int nPreviewSlot = getTVGIndexForAud(a, 1);
  if (nPreviewSlot >= 0) freeTVGControl(nPreviewSlot, 0);
  return true;
}

bool setLevelsVideoOfLibrary(int a, int, float fLevel, float fPan, int nTarget) {
  if (!isTVGItem(a) && !isDShowItem(a)) return false;
  tyAud& r = aAud[a];
  const bool bTVG = isTVGItem(a);
  const int nSlot = screenTarget(nTarget) ? r.nMainTVGIndex : nTarget == 1 ? r.nPreviewTVGIndex : -1;
  int t = nTarget;
  if (t == -2) t = startedInEditor(r) ? 1 : r.nVidPicTarget;
  const int h = getAudVideoChannelForTarget(a, t);
  // The libraries differ in scale. With the master at 1, level 0.5 becomes 32768 of 65535 for
  // TVideoGrabber and 50 of 100 for DirectShow; pan -0.5 becomes -16384 or -50. The clamps hold a
  // level above 1 at the maximum.
  const int nMaxVol = bTVG ? 65535 : 100, nMaxBal = bTVG ? 32767 : 100;
  const bool bTargetOk = t >= 0 && t <= JIX_LAST_VIDPIC_TARGET;
  int nVol = 0, nBal = 0;
  // A level of -1 and a pan of -101 mean no change, so one can be set without disturbing the
  // other. The target notes the new value even when the item has no channel yet.
  if (fLevel != -1.0f) {
    nVol = std::clamp(static_cast<int>(std::lround(fLevel * nMaxVol * videoMasterLevel())), 0, nMaxVol);
    if (bTargetOk) targetOf(t).nVideoVolume = nVol;
  }
  if (fPan != -101.0f) {
    nBal = std::clamp(static_cast<int>(std::lround(fPan * nMaxBal)), -nMaxBal, nMaxBal);
    if (bTargetOk) targetOf(t).nVideoBalance = nBal;
  }
  if (!bTargetOk || h <= 0) return true;
  if (!bTVG) {
    // DirectShow is handed the unscaled level and pan, not the numbers noted above.
    setDShowLevels(a, fLevel, fPan, h);
  } else if (const uint32_t c = tvgHandle(nSlot)) {
    if (fLevel != -1.0f) _SetAudioVolume(c, nVol);
    if (fPan != -101.0f) _SetAudioBalance(c, nBal);
  }
  return true;
}

bool setAlphaBlendOfLibrary(int a, int nAlpha) {
  // DirectShow items get no alpha here; true keeps the caller from going further.
  if (isDShowItem(a)) return true;
  if (!isTVGItem(a)) return false;
  tyAud& r = aAud[a];
  const int nSlot = getTVGIndexForAud(a, r.nVidPicTarget);
  if (nSlot < 0 || !tvgHandle(nSlot)) return true;
  // A player lying under another is left as it is, unless its item is marked to hide its picture
  // while fading out.
  if (!gaTVG[static_cast<size_t>(nSlot)].bTopOfTarget && !r.bHidePictureOnFadeOut) return true;
  const int nA = std::clamp(nAlpha, 0, 255);
  // Repeated values are not sent again: 300 is clamped to 255, and nothing happens if 255 was the
  // last. nLastAlpha changes only together with the player, so calls that returned earlier do not
  // count as done.
  if (nA != r.nLastAlpha) {
    setTVGSlotAlpha(nSlot, nA);
    r.nLastAlpha = nA;
  }
  return true;
}
