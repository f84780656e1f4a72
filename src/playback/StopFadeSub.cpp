// The stop/fade/release sub-cue: at its start it carries out its rows on
// the cues they name (a chosen cue or sub-cue, the previous cue, or a range
// of earlier or playing cues), with its fade-time override, and goes on to
// the next manual cue when asked; it is left releasing, stopping, fading in
// or fading out while its targets are still at it, and the status check
// ends it as soon as none of them is.
#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>

#include "audio/AudLevels.h"
#include "audio/AudLoops.h"
#include "audio/AudPlay.h"
#include "audio/FileFormat.h"
#include "audio/DeviceState.h"
#include "audio/TimeOverrides.h"
#include "common/DisplayTexts.h"
#include "common/Labels.h"
#include "editor/EditorShared.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "mainwin/RequestWord.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/EarlierCues.h"
#include "playback/GoControl.h"
#include "playback/MidiFile.h"
#include "playback/RunEnables.h"
#include "playback/RunState.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "playback/sam.h"
#include "startup/Globals.h"
#include "video/Blender.h"
#include "video/DshowMedia.h"
#include "video/Memos.h"
#include "video/MonitorManager.h"
#include "video/RotateImage.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/VideoState.h"
#include "video/XVideoSetup.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"

int gnHibResumedCue = -1;

namespace {

constexpr int kRows = 5;
// The sub-cue types that a stop of one chosen cue stops.
const char* const kStoppedByChosenStop = "AEFGPMU";

bool between(int n, int nLow, int nHigh) { return n >= nLow && n <= nHigh; }
bool isRangeKind(int nKind) { return between(nKind, JIX_SFR_ALL, JIX_SFR_PLAY_EXCEPT); }
bool isSingleKind(int nKind) { return nKind == JIX_SFR_PREV || nKind == JIX_SFR_SEL; }
// The kinds that reach only the cues before the own one (or before the cue to go).
bool isEarlierKind(int nKind) { return between(nKind, JIX_SFR_ALL, JIX_SFR_ALL_LIVE) || nKind == JIX_SFR_ALL_EXCEPT; }
bool firesAgain(const tyCue& c) { return c.bHotkey || c.bExtAct || c.bCallable; }

// What the start raised, deciding the sub-cue's own state at its end. A
// flag once raised by any target stays raised: a target paused or woken at
// once beside others still fading does not end the sub-cue while they fade.
struct tyStartFlags {
  bool bRelease = false, bTrack = false, bFadeIn = false, bFadeOut = false;
};

// One row as this start reads it.
struct tyRow {
  int nAction = 0;
  int nKind = 0;
  int nSubPtr = -1;  // the chosen sub-cue, -1 the whole cue
  int nSubNo = -1;
  bool bExcept = false;
  tySFRKindFilter f;
  int nRangeEnd = 0;  // the range is cues 1 to nRangeEnd - 1
};

int rangeEnd(const tySub& s, int nKind) {
  const tyCue& own = aCue[s.nCueIndex];
  int e = gnCueEnd;
  if (!isEarlierKind(nKind)) return e;
  if (!own.bNonLinearCue) e = s.nCueIndex;
  if (firesAgain(own) && gnCueToGo >= 0) e = gnCueToGo;
  return e;
}

// The range each row of a running sub-cue acted on, as its start worked it
// out: the cue to go moved back while the fades run must not take cues the
// start faded out of the watch (kept beside the cue list, under its lock).
std::unordered_map<int, std::array<int, kRows>> gStartRangeEnds;

int watchedRangeEnd(int pSubPtr, int r) {
  const auto it = gStartRangeEnds.find(pSubPtr);
  if (it != gStartRangeEnds.end()) return it->second[static_cast<size_t>(r)];
  const tySub& s = aSub[pSubPtr];
  return rangeEnd(s, s.nSFRCueType[r]);
}

tyRow rowOf(const tySub& s, int r, int nToggleState) {
  tyRow row;
  row.nAction = s.nSFRAction[r];
  // The second press of a toggling hotkey undoes what the first did.
  if (nToggleState == 0) {
    if (row.nAction == JIX_SFR_ACT_PAUSE) row.nAction = JIX_SFR_ACT_RESUME;
    if (row.nAction == JIX_SFR_ACT_PAUSE_HIB || row.nAction == JIX_SFR_ACT_FADEOUT_HIB)
      row.nAction = JIX_SFR_ACT_RESUME_HIB;
  }
  row.nKind = s.nSFRCueType[r];
  if (row.nKind == JIX_SFR_SEL) {
    row.nSubNo = s.nSFRSubNo[r];
    row.nSubPtr = s.nSFRSubPtr[r];
  }
  row.bExcept = row.nKind == JIX_SFR_ALL_EXCEPT || row.nKind == JIX_SFR_PLAY_EXCEPT;
  row.f = sfrKindFilter(row.nKind);
  row.nRangeEnd = rangeEnd(s, row.nKind);
  return row;
}

void appendToExceptList(int pCuePtr) {
  if (gnLastSFRExcept + 1 >= static_cast<int>(gaSFRExceptCuePtr.size())) return;
  gaSFRExceptCuePtr[static_cast<size_t>(++gnLastSFRExcept)] = pCuePtr;
}

// The label a single-cue row acts on. A "prev" row with no previous cue now
// (its cue moved to the top, the cue before it disabled) keeps the label of
// the cue it last followed, and acts on none.
const std::string& rowLabel(const tySub& s, int r) {
  static const std::string kNone;
  return s.nSFRCueType[r] == JIX_SFR_PREV && s.nSFRCuePtr[r] == -1 ? kNone : s.sSFRCue[r];
}

// The chosen cue of a single-cue row (resolving "prev" first), entered in the
// exception list; -1 when the row names none.
int chosenCue(int pSubPtr, int r) {
  tySub& s = aSub[pSubPtr];
  if (s.nSFRCueType[r] == JIX_SFR_PREV && s.nSFRCuePtr[r] == -1) setCuePtrForSFRPrevCueType(pSubPtr, r);
  const std::string& sLabel = rowLabel(s, r);
  if (sLabel.empty()) return -1;
  appendToExceptList(s.nSFRCuePtr[r]);
  for (int c = 1; c <= gnLastCue; ++c)
    if (aCue[c].sCue == sLabel) return c;
  return -1;
}

bool takesSub(const tyRow& row, int j) { return row.nSubPtr < 0 || row.nSubPtr == j; }

// An "EXCEPT" row leaves alone the cues that the rows above it chose.
bool exceptedBy(const tyRow& row, int c) { return row.bExcept && inSFRExceptList(c); }

// ---- Pass 1: the fade times of the cues acted on.

// A fade of a range, to its end or to hibernation, leaves the row's own cue
// playing but fades the auto-start followers of that cue that it reaches:
// the override is set on the spans either side of the own cue, so that
// each cue the row fades does so over the row's time.
void overrideBesideOwnCue(const tySub& s, const tyRow& row, int nMode, int nTime) {
  setTimeOverrides(nMode, nTime, 1, std::min(s.nCueIndex, row.nRangeEnd) - 1, row.nKind, -1, -1, row.bExcept);
  setTimeOverrides(nMode, nTime, s.nCueIndex + 1, row.nRangeEnd - 1, row.nKind, -1, -1, row.bExcept);
}

void setOverrides(int pSubPtr, int nToggleState) {
  const tySub& s = aSub[pSubPtr];
  const int nTime = s.nSFRTimeOverride;
  for (int r = 0; r < kRows; ++r) {
    const tyRow row = rowOf(s, r, nToggleState);
    const bool bFadeOut = row.nAction == JIX_SFR_ACT_FADEOUT || row.nAction == JIX_SFR_ACT_FADEOUT_HIB;
    const bool bFadeIn = row.nAction == JIX_SFR_ACT_RESUME_HIB || row.nAction == JIX_SFR_ACT_RESUME_HIB_NEXT;
    if (row.nAction == 0) continue;
    if (isRangeKind(row.nKind)) {
      if (bFadeOut)
        overrideBesideOwnCue(s, row, 1, nTime);
      else if (bFadeIn)
        setTimeOverrides(0, nTime, 1, row.nRangeEnd - 1, row.nKind, -1, -1, row.bExcept);
    } else if (isSingleKind(row.nKind) && row.nAction <= JIX_SFR_ACT_RESUME_HIB_NEXT) {
      const int m = chosenCue(pSubPtr, r);
      if (m >= 1 && (bFadeOut || bFadeIn)) setTimeOverrides(bFadeOut ? 1 : 0, nTime, m, m, row.nKind, row.nSubNo, -1);
    }
  }
}

// ---- Hibernation.

// A sub-cue that a fade to hibernation takes: one in play that can sleep (a
// live input is never paused: it plays on, as with a sleep at once, where
// its fade would never end) and is not asleep already (a fade over its
// sleep would mark it as faded, and its wake would fade it in).
bool fadesToSleep(const tySub& t) {
  return !t.bSubTypeI && isActiveState(t.nSubState) && t.nSubState != JIX_CUE_STATE_HIBERNATING;
}

// Fades a sub-cue out to hibernation, or hibernates it at once when it has
// no fade-out time or is paused (silent already: nothing fades, and a sleep
// marked as faded would fade in at its wake); true when it fades.
bool fadeToHibernation(int pSubPtr, int j) {
  tySub& t = aSub[j];
  if (t.bSubTypeA)
    for (int k = t.nFirstPlayIndex; k > 0; k = aAud[k].nNextPlayIndex) samCancelRequest(JIX_SAM_COMPLETE_AUD, k);
  const bool bPaused = t.nSubState == JIX_CUE_STATE_PAUSED;
  bool bPause;
  if (t.bSubTypeAorP) {
    t.bPLFadeInReqd = false;
    bPause = bPaused || t.nPLCurrFadeOutTime < 1;
    if (!bPause) t.bHibernateAfterFade = true;
  } else {
    bPause = bPaused || (t.nFirstAudIndex > 0 && aAud[t.nFirstAudIndex].nCurrFadeOutTime < 1);
  }
  if (bPause) {
    pauseSub(j, true);
    t.bHibernatedByFade = false;
    if (t.bSubTypeAorP) t.nPLCurrFadeInTime = 0;
    return false;
  }
  fadeOutSub(j, false, true, true, false, pSubPtr);
  t.bHibernatedByFade = true;
  return true;
}

// The start of a wake: a paused countdown restarts and the hibernation
// marks clear; true when the sub-cue's own fade-in applies.
bool prepareWake(int j) {
  tySub& t = aSub[j];
  if (t.bCountDownPaused) {
    resetSubTimeToStart(j);
    t.bCountDownPaused = false;
  }
  t.bFadeOutToHibernate = false;
  if (!t.bSubTypeAorP) return false;
  t.bHibernateAfterFade = false;
  t.bStopOrFadeRequested = false;
  if (t.nPLCurrFadeInTime <= 0 || !t.bHibernatedByFade) return false;
  t.bPLFadeInReqd = true;
  t.qTimeSubFadeStarted = gqTimeNow.load();
  return true;
}

// A woken video or picture is its target's own again, and what the target
// showed while it slept (another video, a picture, a memo) is closed, as a
// new item on the target closes what played there.
void takeTargetBack(int nTarget, int k, int nWasAud, int nWasSub) {
  tyVidPicTarget& rt = grVidPicTarget[static_cast<size_t>(nTarget)];
  if (nWasAud != k) rt.nPrevPrimaryAudPtr = nWasAud;
  rt.nPrevPrimarySubPtr = nWasSub;
  rt.nPrimaryAudPtr = k;
  rt.nPrimarySubPtr = -1;
  if (nTarget >= 2) makeVidPicVisible(nTarget, 1, k);
  closeWhatWasPlayingOnVidPicTarget(nTarget, nWasAud, nWasSub);
}

// One woken item: it fades in again when its sub-cue was hibernated by a
// fade and it has a fade-in time; otherwise it takes its levels at once.
bool wakeItem(int j, int k) {
  tySub& t = aSub[j];
  tyAud& a = aAud[k];
  bool bFadeIn = false;
  // The fade-in the resume runs: a list's or picture sequence's own, an
  // item's for other kinds. Woken from silence without it, an item would
  // play on unheard.
  const bool bFadeDue = a.bAudTypeAorP ? t.nPLCurrFadeInTime > 0 : a.nCurrFadeInTime > 0;
  if (bFadeDue && t.bHibernatedByFade) {
    for (int d = std::max(a.nFirstDev, 0); d <= a.nLastDev && d < 16; ++d) {
      if (!a.nChannel[d]) continue;
      a.bDevFadeInPending[d] = true;
      a.bLevelAdjusted[d] = false;
    }
    a.bPanAdjusted.fill(false);
    a.qTimeFadeInStarted = gqTimeNow.load();
    a.bTimeFadeInStarted = true;
    a.nPreFadeInTimeOnPause = a.nTotalTimeOnPause;
    a.bResumedWithFadeIn = true;
    // A video's picture comes up on the item's own fade-in, so the fade-in
    // it wakes to is the sub-cue's in force.
    if (t.bSubTypeA) a.nCurrFadeInTime = t.nPLCurrFadeInTime;
    if (grVideoDriver.nVideoPlaybackLibrary == JIX_VPL_TVG) addAudToFadeAudArray(k);
    bFadeIn = true;
  } else {
    for (int d = std::max(a.nFirstDev, 0); d <= a.nLastDev && d < 16; ++d) {
      if (a.sLogicalDev[d].empty()) continue;
      const float fLevel = !a.bLevelAdjusted[d] && a.bLCLevelSet[d] ? a.fLCTargetLevel[d] : a.fBVLevel[d];
      setLevelsAny(k, d, fLevel, JIX_PAN_UNCHANGED, -1, 0);
      a.bDevFadeInPending[d] = false;
    }
    a.bResumedWithFadeIn = false;
    // Woken without a fade-in, it does not fade in on resuming either.
    a.nCurrFadeInTime = 0;
  }
  a.bFadeOutStarted = false;
  a.bTimeFadeOutStarted = false;
  // The stepped fade that took a cross-faded loop to sleep is over too: left
  // marked as running, the item's loop cross-fade would wait for its steps.
  a.bAudFadeActive = false;
  const int nTarget = t.bStartedInEditor && !gbPreviewOnOutputScreen ? 1 : t.nOutputScreen;
  const bool bTakesTarget = t.bSubTypeA && nTarget >= 1 && nTarget <= JIX_LAST_VIDPIC_TARGET;
  // What the target shows now, read before the resume makes the item its own.
  const tyVidPicTarget* pWas = bTakesTarget ? &grVidPicTarget[static_cast<size_t>(nTarget)] : nullptr;
  const int nWasAud = pWas ? pWas->nPrimaryAudPtr : -1, nWasSub = pWas ? pWas->nPrimarySubPtr : -1;
  resumeAud(k, bFadeIn ? 1 : 0);
  if (bTakesTarget) takeTargetBack(nTarget, k, nWasAud, nWasSub);
  return bFadeIn;
}

// Wakes a hibernating sub-cue; true when something fades in.
bool wakeSub(int j, bool bSingle) {
  tySub& t = aSub[j];
  bool bFadeIn = prepareWake(j);
  bool bWoken = false;
  for (int k = t.nFirstPlayIndex; k > 0; k = aAud[k].nNextPlayIndex) {
    const int n = aAud[k].nAudState;
    if (n != JIX_CUE_STATE_HIBERNATING && !(bSingle && n == JIX_CUE_STATE_PAUSED)) continue;
    bFadeIn = wakeItem(j, k) || bFadeIn;
    bWoken = true;
  }
  // A woken video's fade-in is its items' own: its end waits, as at the
  // start, for the picture's blend to come up whole.
  if (bFadeIn && t.bSubTypeA) t.bPLFadeInReqd = false;
  // A wake uses the mark up: the next sleep sets it again by its own kind.
  if (bWoken || (!bSingle && t.bSubTypeAorP)) t.bHibernatedByFade = false;
  return bFadeIn;
}

// The item a wake at the next track starts fades in over the sub-cue's
// fade-in in force (its own, or the wake's override), as the first item
// does at the start: started after another item, it would take only the
// cross-fade into it (none after a gap), and a video clip would play at
// once. It fades in on its own clock from its start; false when it did not
// start.
bool startWokenItemFadeIn(const tySub& t, int k) {
  tyAud& a = aAud[k];
  if (!isActiveState(a.nAudState)) return false;
  a.nCurrFadeInTime = t.nPLCurrFadeInTime;
  a.nAudState = JIX_CUE_STATE_FADING_IN;
  a.qTimeFadeInStarted = gqTimeNow.load();
  a.bTimeFadeInStarted = true;
  a.nPreFadeInTimeOnPause = a.nTotalTimeOnPause;
  if (grVideoDriver.nVideoPlaybackLibrary == JIX_VPL_TVG) addAudToFadeAudArray(k);
  return true;
}

// A playlist's file comes in from silence, as a list woken where it slept
// does. A video clip was started at its full level and whole: its fade-in
// steps take it up from silence and transparency, so it starts there too,
// not heard and seen whole until the first step.
void fadeStartedItemIn(const tySub& t, int k) {
  if (!startWokenItemFadeIn(t, k)) return;
  tyAud& a = aAud[k];
  if (t.bSubTypeA && a.nFileFormat == JIX_FORMAT_VIDEO) {
    setLevelsVideo(k, 0, 0.0f, -101.0f, a.nVidPicTarget);
    setAlphaBlend(k, 0);
  }
  if (!t.bSubTypeP) return;
  for (int d = std::max(a.nFirstDev, 0); d <= a.nLastDev && d < 16; ++d) {
    if (!a.nChannel[d]) continue;
    a.bLevelAdjusted[d] = false;
    setLevelsAny(k, d, 0.0f, JIX_PAN_UNCHANGED, -1, 0);
  }
}

// Wakes a hibernating list at the start of its next track; true when
// something fades in, and bStopped tells whether an item was stopped.
bool advanceToNextTrack(int j, int bUseCas, int nCasGroupId, bool& bStopped) {
  tySub& t = aSub[j];
  const bool bFadeIn = prepareWake(j);
  for (int k = t.nFirstPlayIndex; k > 0; k = aAud[k].nNextPlayIndex) {
    const int n = aAud[k].nAudState;
    if (n != JIX_CUE_STATE_HIBERNATING && n != JIX_CUE_STATE_PAUSED) continue;
    int nNext = aAud[k].nNextPlayIndex;
    stopAud(k, 0, 0, 1, 0);
    bStopped = true;
    if (nNext < 0 && t.bSubTypeP && t.bVideoRepeat) nNext = t.nFirstPlayIndex;
    if (nNext > 0) playAud(nNext, bUseCas, 0, nCasGroupId, 1, 1);
    if (nNext > 0 && bFadeIn) fadeStartedItemIn(t, nNext);
    // A clip's fade-in is its own now: its end waits, as the first clip's
    // does, for the picture's blend to come up whole.
    if (nNext > 0 && bFadeIn && t.bSubTypeA) t.bPLFadeInReqd = false;
    t.bHibernatedByFade = false;
    break;
  }
  return bFadeIn;
}

// A cue paused beside a sub-cue that plays on (a live input, a call) shows
// that sub-cue's state: its pause mark and a sub-cue paused in it tell that
// it is paused. A hibernating one is not: only a wake lets it go on.
bool pausedBesideWhatPlaysOn(int c) {
  if (!aCue[c].bCuePaused) return false;
  for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
    if (aSub[j].nSubState == JIX_CUE_STATE_PAUSED || aSub[j].bCountDownPaused) return true;
  return false;
}

// Likewise one hibernated beside such a sub-cue: a sub-cue of it hibernates.
bool hibernatesBesideWhatPlaysOn(int c) {
  for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
    if (aSub[j].nSubState == JIX_CUE_STATE_HIBERNATING) return true;
  return false;
}

// A sub-cue of a type no kind of row names (all but video, audio-file,
// playlist and live input: a memo, lighting, control-send or timecode
// sub-cue, or one still waiting to start) was paused, or had its countdown
// frozen, with its whole cue: it goes on when its cue is let go on, or it
// would hold the cue paused for good.
bool namedByNoKind(const tySub& t) { return !(t.bSubTypeF || t.bSubTypeP || t.bSubTypeA || t.bSubTypeI); }
void goOnWithItsCue(int j) {
  if (aSub[j].nSubState == JIX_CUE_STATE_PAUSED || aSub[j].bCountDownPaused) resumeSub(j);
}

// A sub-cue of a kind the row does not name, held by its whole cue's pause
// (not by a row of its own): a row that lets that cue go on lets it go on
// too, or the cue would stay held for good.
bool heldWithItsWholeCue(const tySub& t, bool bCuePausedWhole) { return bCuePausedWhole && t.bPausedWithItsCue; }

void unpauseCueClock(int c) {
  if (!aCue[c].bCuePaused) return;
  resetCueTimeToStart(c);
  aCue[c].bCuePaused = false;
}

// ---- Pass 2: the range rows.

void rangeRow(int pSubPtr, const tyRow& row, int bUseCas, int nCasGroupId, tyStartFlags& rFlags) {
  const tySub& s = aSub[pSubPtr];
  const int own = s.nCueIndex;
  const int e = row.nRangeEnd;
  const int nLast = std::min(e - 1, gnLastCue);
  switch (row.nAction) {
    case JIX_SFR_ACT_STOP:
      stopAllEarlierCues(e, "ALL", true, true, false, row.nKind, own, row.bExcept, s.bSFRCompleteAssocAutoStartCues,
                         s.bSFRHoldAssocAutoStartCues, false);
      break;
    case JIX_SFR_ACT_FADEOUT:
      rFlags.bFadeOut = true;
      fadeOutAllEarlierCues(e, "ALL", true, true, false, row.nKind, own, row.bExcept,
                            s.bSFRCompleteAssocAutoStartCues, s.bSFRHoldAssocAutoStartCues);
      break;
    case JIX_SFR_ACT_RELEASE:
      rFlags.bRelease = true;
      releaseAllEarlierCues(e, "ALL", true, true, row.nKind, own, row.bExcept);
      break;
    case JIX_SFR_ACT_TRACK:
      rFlags.bTrack = true;
      stopAtTrackEndAllEarlierCues(e, row.nKind, own, row.bExcept);
      break;
    case JIX_SFR_ACT_PAUSE:
    case JIX_SFR_ACT_PAUSE_HIB:
      pauseAllEarlierCues(e, row.nKind, own, row.bExcept, row.nAction == JIX_SFR_ACT_PAUSE_HIB);
      break;
    case JIX_SFR_ACT_FADEOUT_HIB:
      for (int c = 1; c <= nLast; ++c) {
        const int n = aCue[c].nCueState;
        if (n > JIX_CUE_STATE_STANDBY || n == JIX_CUE_STATE_HIBERNATING || c == own || exceptedBy(row, c)) continue;
        for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
          const tySub& t = aSub[j];
          // One waiting for its next item (a list in its wait) sleeps at
          // once, when it is of the kind the row names.
          if (!sfrSubInReach(t, t.nSubState, row.f)) continue;
          if (fadesToSleep(t))
            rFlags.bFadeOut = fadeToHibernation(pSubPtr, j) || rFlags.bFadeOut;
          else if (t.nSubState == JIX_CUE_STATE_AUD_COUNTDOWN_TO_START)
            pauseSub(j, true);
        }
      }
      break;
    case JIX_SFR_ACT_RESUME:
      for (int c = 1; c <= nLast; ++c) {
        if ((aCue[c].nCueState != JIX_CUE_STATE_PAUSED && !aCue[c].bCuePaused) || exceptedBy(row, c)) continue;
        const bool bWholeCue = sfrCueInReach(c, row.f, false);
        const bool bPausedWhole = aCue[c].bCuePaused;
        unpauseCueClock(c);
        for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
          tySub& t = aSub[j];
          if (namedByNoKind(t)) {
            if (bWholeCue) goOnWithItsCue(j);
            continue;
          }
          if (!sfrSubInReach(t, t.nSubState, row.f)) {
            if (bWholeCue && heldWithItsWholeCue(t, bPausedWhole)) resumeSub(j);
            continue;
          }
          t.bPausedWithItsCue = false;
          if (t.bCountDownPaused) {
            resetSubTimeToStart(j);
            t.bCountDownPaused = false;
          }
          for (int k = t.nFirstPlayIndex; k > 0; k = aAud[k].nNextPlayIndex)
            if (aAud[k].nAudState == JIX_CUE_STATE_PAUSED) resumeAud(k, 0);
        }
        setCueState(c, 0, 0, 0);
        updateGrid(c);
      }
      break;
    case JIX_SFR_ACT_RESUME_HIB:
    case JIX_SFR_ACT_RESUME_HIB_NEXT:
      for (int c = 1; c <= nLast; ++c) {
        if ((aCue[c].nCueState != JIX_CUE_STATE_HIBERNATING && !hibernatesBesideWhatPlaysOn(c)) || exceptedBy(row, c))
          continue;
        gnHibResumedCue = c;
        const bool bWholeCue = sfrCueInReach(c, row.f, false);
        const bool bPausedWhole = aCue[c].bCuePaused;
        unpauseCueClock(c);
        bool bStopped = false;
        for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
          if (namedByNoKind(aSub[j])) {
            if (bWholeCue) goOnWithItsCue(j);
            continue;
          }
          if (!sfrSubInReach(aSub[j], aSub[j].nSubState, row.f)) {
            if (bWholeCue && heldWithItsWholeCue(aSub[j], bPausedWhole)) {
              aSub[j].bPausedWithItsCue = false;
              rFlags.bFadeIn = wakeSub(j, false) || rFlags.bFadeIn;
            }
            continue;
          }
          aSub[j].bPausedWithItsCue = false;
          const bool bFadeIn = row.nAction == JIX_SFR_ACT_RESUME_HIB ? wakeSub(j, false)
                                                                    : advanceToNextTrack(j, bUseCas, nCasGroupId, bStopped);
          rFlags.bFadeIn = bFadeIn || rFlags.bFadeIn;
        }
        setCueState(c, 0, 0, 0);
        updateGrid(c);
      }
      break;
    default: break;
  }
}

// ---- Pass 2: the single-cue rows.

void singleRow(int pSubPtr, int r, const tyRow& row, int bUseCas, int nCasGroupId, tyStartFlags& rFlags) {
  const int m = chosenCue(pSubPtr, r);
  if (m < 1) return;
  const int T = row.nSubPtr;
  tyCue& c = aCue[m];
  bool bStopped = false;
  const bool bWake = row.nAction == JIX_SFR_ACT_RESUME_HIB || row.nAction == JIX_SFR_ACT_RESUME_HIB_NEXT;
  if (bWake) {
    // As in the range form: a cue paused to hibernation is paused no longer
    // once woken, or its next pause would be taken for a resume.
    gnHibResumedCue = m;
    unpauseCueClock(m);
  }
  for (int j = c.nFirstSubIndex; j > 0 && row.nAction != JIX_SFR_ACT_STOP; j = aSub[j].nNextSubIndex) {
    tySub& t = aSub[j];
    if (!takesSub(row, j)) continue;
    const bool bInReach = sfrSubInReach(t, t.nSubState, row.f);
    switch (row.nAction) {
      case JIX_SFR_ACT_FADEOUT:
        if (!bInReach) break;
        rFlags.bFadeOut = true;
        fadeOutSub(j, false, true, false, false, pSubPtr);
        break;
      case JIX_SFR_ACT_RELEASE:
        if (!t.bSubTypeF) break;
        for (int k = t.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) {
          if (!aAud[k].bContainsLoop) continue;
          rFlags.bRelease = true;
          releaseAudLoop(k);
        }
        break;
      case JIX_SFR_ACT_TRACK:
        if (!t.bSubTypeAorP || !isActiveState(t.nSubState)) break;
        rFlags.bTrack = true;
        t.bStopOrFadeRequested = true;
        break;
      case JIX_SFR_ACT_FADEOUT_HIB:
        if (!bInReach || !fadesToSleep(t)) break;
        if (fadeToHibernation(pSubPtr, j)) rFlags.bFadeOut = true;
        break;
      case JIX_SFR_ACT_RESUME_HIB:
        if (namedByNoKind(t))
          goOnWithItsCue(j);
        else if (bInReach)
          rFlags.bFadeIn = wakeSub(j, true) || rFlags.bFadeIn;
        break;
      case JIX_SFR_ACT_RESUME_HIB_NEXT:
        if (namedByNoKind(t))
          goOnWithItsCue(j);
        else if (bInReach)
          rFlags.bFadeIn = advanceToNextTrack(j, bUseCas, nCasGroupId, bStopped) || rFlags.bFadeIn;
        break;
      default: break;
    }
  }
  switch (row.nAction) {
    case JIX_SFR_ACT_STOP:
      if (T < 0)
        stopCue(m, kStoppedByChosenStop, false, false);
      else
        stopSub(T, kStoppedByChosenStop, false, false, false, true);
      break;
    case JIX_SFR_ACT_PAUSE:
    case JIX_SFR_ACT_PAUSE_HIB: {
      const bool bHibernate = row.nAction == JIX_SFR_ACT_PAUSE_HIB;
      if (T < 0 && isActiveState(c.nCueState))
        pauseCue(m, bHibernate);
      else if (T >= 0 && isActiveState(aSub[T].nSubState))
        pauseSub(T, bHibernate);
      break;
    }
    case JIX_SFR_ACT_RESUME:
      if (T < 0 && (c.nCueState == JIX_CUE_STATE_PAUSED || pausedBesideWhatPlaysOn(m)))
        resumeCue(m);
      else if (T >= 0 && aSub[T].nSubState == JIX_CUE_STATE_PAUSED)
        resumeSub(T);
      break;
    default: break;
  }
  if (bStopped) openNextCues(m, m, -2, 1, 0, -1, 0);
  setCueState(m, 0, 0, 0);
  updateGrid(m);
}

// Queues the Go of the next manual cue (or the cue to go) for the main thread.
void goNext(int pSubPtr) {
  const tySub& s = aSub[pSubPtr];
  int nTarget = gnCueToGo;
  if (nTarget == s.nCueIndex) nTarget = getNextManualCue(s.nCueIndex);
  if (nTarget < 0 || nTarget > gnCueEnd - 1) return;
  samAddRequest(buildSubProcName("playSubTypeS", pSubPtr), JIX_SAM_GO_WHEN_OK, nTarget, 0.0f, 0, "", 0, 0, -1, true,
                false, gqTimeNow.load() + s.nSFRGoNextDelay);
}

// ---- The status check.

bool isAFI(const tySub& t) { return t.bSubTypeA || t.bSubTypeF || t.bSubTypeI; }
bool inPlay(int n) { return between(n, JIX_CUE_STATE_COUNTDOWN_TO_START, JIX_CUE_STATE_FADING_OUT); }

bool passesWatchFilter(const tySub& t, int nKind) {
  if ((nKind == JIX_SFR_ALL_AUD || nKind == JIX_SFR_PLAY_AUD) && !(t.bSubTypeF || t.bSubTypeP)) return false;
  if ((nKind == JIX_SFR_ALL_VID || nKind == JIX_SFR_PLAY_VID) && !t.bSubTypeA) return false;
  if ((nKind == JIX_SFR_ALL_LIVE || nKind == JIX_SFR_PLAY_LIVE) && !t.bSubTypeI) return false;
  return t.bSubTypeF || t.bSubTypeP || t.bSubTypeA || t.bSubTypeI || gbStoppingEverything;
}

// A looping item of an audio file that has not passed its loop end yet (the
// position and the loop end both count from the item's earliest position).
bool stillLooping(const tySub& t) {
  if (!t.bSubTypeF || !inPlay(t.nSubState)) return false;
  for (int k = t.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) {
    const tyAud& a = aAud[k];
    if (a.bContainsLoop && inPlay(a.nAudState) && a.nRelFilePos < a.nRelLoopEnd) return true;
  }
  return false;
}

bool anyItemIn(const tySub& t, int nLow, int nHigh) {
  if (!t.bSubTypeHasAuds) return false;
  for (int k = t.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex)
    if (between(aAud[k].nAudState, nLow, nHigh)) return true;
  return false;
}

// A chosen target not yet past its fade-in. A list (playlist, pictures and
// videos) is judged by its item in play: the items after it wait their turn,
// unopened or ready, and would hold the wake open until the last one starts.
bool notPastFadeIn(const tySub& t) {
  if (!t.bSubTypeAorP) return anyItemIn(t, JIX_CUE_STATE_NOT_LOADED, JIX_CUE_STATE_FADING_IN);
  const int k = t.nCurrPlayIndex > 0 ? t.nCurrPlayIndex : t.nFirstPlayIndex;
  return k > 0 && between(aAud[k].nAudState, JIX_CUE_STATE_NOT_LOADED, JIX_CUE_STATE_FADING_IN);
}

// A sub-cue of a cue that fires again, started and not yet set back for its
// next firing: it may have ended while the rest of its cue plays on. One in
// error (or ignored) never gets there by itself, and holds nothing open.
bool familyRunOpen(int n) { return n >= JIX_CUE_STATE_COUNTDOWN_TO_START && n < JIX_CUE_STATE_ERROR; }

// Whether target T still holds the stop/fade/release sub-cue S open, by the
// rule of state nRule (what the row acting on T left running).
bool holdsOpen(int nRule, int pSubPtr, int j, bool bChosen) {
  const tySub& t = aSub[j];
  const int n = t.nSubState;
  const bool bFamily = t.bHotkey || t.bExtAct || t.bCallable;
  switch (nRule) {
    case JIX_CUE_STATE_RELEASING: return stillLooping(t);
    case JIX_CUE_STATE_STOPPING:
    case JIX_CUE_STATE_FADING_OUT: {
      bool bRunning;
      if (bChosen)
        bRunning = (isAFI(t) && ((inPlay(n) && !bFamily) || (familyRunOpen(n) && bFamily))) ||
                   ((t.bSubTypeK || t.bSubTypeL || t.bSubTypeM || t.bSubTypeP || t.bSubTypeU) && inPlay(n)) ||
                   (t.bSubTypeS && inPlay(n) && j != pSubPtr);
      else
        bRunning = (isAFI(t) && ((inPlay(n) && !bFamily) ||
                                 (familyRunOpen(n) && (t.bHotkey || t.bCallable) && !t.bExtAct))) ||
                   (t.bSubTypeP && inPlay(n));
      return bRunning && n != JIX_CUE_STATE_HIBERNATING;
    }
    case JIX_CUE_STATE_FADING_IN:
      return bChosen ? notPastFadeIn(t) : anyItemIn(t, JIX_CUE_STATE_FADING_IN, JIX_CUE_STATE_FADING_IN);
    default: return false;
  }
}

// The state whose rule watches row r: what its action leaves running. The
// sub-cue's own state tells only the action that outranks the others, so a
// fade beside a release would be judged by its loops. A fade or pause to
// sleep becomes a wake on a toggle's second press, which leaves the sub-cue
// fading in: that row is then watched as a wake.
int ruleOf(const tySub& S, int r) {
  const bool bWaking = S.nSubState == JIX_CUE_STATE_FADING_IN;
  switch (S.nSFRAction[r]) {
    case JIX_SFR_ACT_RELEASE: return JIX_CUE_STATE_RELEASING;
    case JIX_SFR_ACT_TRACK: return JIX_CUE_STATE_STOPPING;
    case JIX_SFR_ACT_FADEOUT: return JIX_CUE_STATE_FADING_OUT;
    case JIX_SFR_ACT_FADEOUT_HIB: return bWaking ? JIX_CUE_STATE_FADING_IN : JIX_CUE_STATE_FADING_OUT;
    case JIX_SFR_ACT_RESUME_HIB:
    case JIX_SFR_ACT_RESUME_HIB_NEXT: return JIX_CUE_STATE_FADING_IN;
    default: return S.nSubState;
  }
}

// The kind a range row is watched by. An "EXCEPT" row reaches what the plain
// kind reaches but for the cues the rows above it chose.
int watchedKind(int nKind) {
  if (nKind == JIX_SFR_ALL_EXCEPT) return JIX_SFR_ALL;
  if (nKind == JIX_SFR_PLAY_EXCEPT) return JIX_SFR_PLAY;
  return nKind;
}

// Whether cue c is one that a single-cue row above row r chose: an "EXCEPT"
// row left it alone, so its state is that row's to watch, not this one's.
bool chosenAbove(const tySub& S, int r, int c) {
  for (int q = 0; q < r; ++q)
    if (isSingleKind(S.nSFRCueType[q]) && !rowLabel(S, q).empty() && S.nSFRCuePtr[q] == c) return true;
  return false;
}

// A range row: targets of the range that started no later than S.
bool rangeStillBusy(int pSubPtr, int r) {
  const tySub& S = aSub[pSubPtr];
  const int nKind = watchedKind(S.nSFRCueType[r]);
  const bool bExcept = nKind != S.nSFRCueType[r];
  // The range the start acted on (the cues before the cue to go for a cue
  // that fires again, before its own cue when that is linear), not one of
  // the run mode's: a cue it faded keeps it open, one it left playing does
  // not. A cue to go moved on since is one of the cues started after it.
  const int nLast = std::min(watchedRangeEnd(pSubPtr, r) - 1, gnLastCue);
  for (int c = 1; c <= nLast; ++c) {
    if (c == S.nCueIndex || aCue[c].nCueState >= JIX_CUE_STATE_ERROR) continue;
    if (bExcept && chosenAbove(S, r, c)) continue;
    for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
      if (passesWatchFilter(aSub[j], nKind) && aSub[j].qTimeSubStarted <= S.qTimeSubStarted &&
          holdsOpen(ruleOf(S, r), pSubPtr, j, false))
        return true;
  }
  return false;
}

// A row whose action is over once the start has carried it out: a stop, a
// pause, a resume. A cue it paused (or resumed) would otherwise hold the
// sub-cue open as long as it stays paused (or plays), after the fades of
// the other rows have ended. A pause to sleep is watched, as a toggle's
// second press makes it a wake, which takes time.
bool doneAtItsStart(int nAction) {
  return nAction == JIX_SFR_ACT_STOP || nAction == JIX_SFR_ACT_PAUSE || nAction == JIX_SFR_ACT_RESUME;
}

// A single-cue row: the targets it names by label.
bool chosenStillBusy(int pSubPtr, int r) {
  const tySub& S = aSub[pSubPtr];
  const std::string& sLabel = rowLabel(S, r);
  if (sLabel.empty()) return false;
  for (int c = 1; c <= gnLastCue; ++c) {
    const tyCue& cue = aCue[c];
    if (!cue.bCueCurrentlyEnabled || cue.nCueState == JIX_CUE_STATE_IGNORED || cue.sCue != sLabel) continue;
    for (int j = cue.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
      if (passesWatchFilter(aSub[j], JIX_SFR_SEL) && (S.nSFRSubPtr[r] == -1 || S.nSFRSubPtr[r] == j) &&
          holdsOpen(ruleOf(S, r), pSubPtr, j, true))
        return true;
  }
  return false;
}

// Whether any row still holds the sub-cue open. Each row in use that takes
// time is watched by its own kind, so that a fade on a later row keeps its
// cue from completing (and its followers from starting) while it runs,
// whatever the first row names.
bool anyRowStillBusy(int pSubPtr) {
  const tySub& S = aSub[pSubPtr];
  for (int r = 0; r < kRows; ++r) {
    const int nAction = S.nSFRAction[r];
    if (nAction == 0 || doneAtItsStart(nAction)) continue;
    const int nKind = S.nSFRCueType[r];
    if (isRangeKind(nKind) ? rangeStillBusy(pSubPtr, r) : isSingleKind(nKind) && chosenStillBusy(pSubPtr, r))
      return true;
  }
  return false;
}

// The states in which the status check watches the sub-cue's targets.
bool isWatchedState(int n) {
  return n == JIX_CUE_STATE_RELEASING || n == JIX_CUE_STATE_STOPPING || n == JIX_CUE_STATE_FADING_IN ||
         n == JIX_CUE_STATE_FADING_OUT;
}

int endStateOf(const tySub& s) {
  const tyCue& c = aCue[s.nCueIndex];
  return c.bNonLinearCue || s.bHotkey || s.bExtAct || s.bCallable ? JIX_CUE_STATE_READY : JIX_CUE_STATE_COMPLETED;
}

}  // namespace

int playSubTypeS(int pSubPtr, int bStartedInEditor, int bUseCas, int nCasGroupId, int nToggleState) {
  if (bStartedInEditor || pSubPtr < 1 || pSubPtr > gnLastSub) return 1;
  tySub& s = aSub[pSubPtr];
  const int own = s.nCueIndex;
  tyStartFlags flags;
  gnLastSFRExcept = -1;
  if (s.nSFRTimeOverride >= 0) setOverrides(pSubPtr, nToggleState);
  gnLastSFRExcept = -1;
  std::array<int, kRows>& rangeEnds = gStartRangeEnds[pSubPtr];
  for (int r = 0; r < kRows; ++r) {
    const tyRow row = rowOf(s, r, nToggleState);
    rangeEnds[static_cast<size_t>(r)] = row.nRangeEnd;
    if (row.nAction == JIX_SFR_ACT_STOP_ALL) {
      setMainThreadRequest(JIX_MTR_STOP_ALL);
    } else if (row.nAction == JIX_SFR_ACT_PAUSE_ALL) {
      setMainThreadRequest(JIX_MTR_PAUSE_RESUME_ALL);
    } else if (row.nAction != 0 && isRangeKind(row.nKind)) {
      rangeRow(pSubPtr, row, bUseCas, nCasGroupId, flags);
    } else if (row.nAction != 0 && isSingleKind(row.nKind)) {
      singleRow(pSubPtr, r, row, bUseCas, nCasGroupId, flags);
    }
  }
  if (s.bSFRGoNext) goNext(pSubPtr);
  if (flags.bRelease)
    s.nSubState = JIX_CUE_STATE_RELEASING;
  else if (flags.bTrack)
    s.nSubState = JIX_CUE_STATE_STOPPING;
  else if (flags.bFadeIn)
    s.nSubState = JIX_CUE_STATE_FADING_IN;
  else if (flags.bFadeOut)
    s.nSubState = JIX_CUE_STATE_FADING_OUT;
  else
    endOfSub(pSubPtr, endStateOf(s));
  if (!isWatchedState(s.nSubState)) gStartRangeEnds.erase(pSubPtr);
  setCueState(own, 0, 0, 0);
  updateGrid(own);
  return 1;
}

void statusCheckStopFadeSub(tyStatusCheckCall& rCall) {
  tySub& s = aSub[rCall.nSub];
  if (!isWatchedState(s.nSubState)) return;
  if (anyRowStillBusy(rCall.nSub)) return;
  gStartRangeEnds.erase(rCall.nSub);
  endOfSub(rCall.nSub, endStateOf(s));
  setCueState(s.nCueIndex, 0, 0, 0);
  updateGrid(s.nCueIndex);
  gbCallSetCueToGo = true;
}
