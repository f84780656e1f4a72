// One action on every cue before a given cue, for the stop/fade/release
// sub-cue's range rows and the stop of all cues: which cues and sub-cues are
// in reach, and the stop, fade-out, loop release, stop at track end and pause
// of each. States change only through the procedures called; the cue's state
// is derived afterwards.
#include "playback/EarlierCues.h"

#include <algorithm>

#include "audio/AudLevels.h"
#include "audio/AudLoops.h"
#include "audio/DeviceState.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/CuePlay.h"
#include "playback/CueStop.h"
#include "playback/GoControl.h"
#include "playback/HotkeyTable.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "playback/sam.h"
#include "video/mmedia2.h"

std::array<int, 5> gaSFRExceptCuePtr = {-1, -1, -1, -1, -1};
int gnLastSFRExcept = -1;
int gnFirstStoppedCuePtr = -1;

tySFRKindFilter sfrKindFilter(int nSFRCueType) {
  tySFRKindFilter f;
  f.bPlayingOnly = (nSFRCueType >= JIX_SFR_PLAY && nSFRCueType <= JIX_SFR_PLAY_LIVE) || nSFRCueType == JIX_SFR_PLAY_EXCEPT;
  f.bAudioOnly = nSFRCueType == JIX_SFR_ALL_AUD || nSFRCueType == JIX_SFR_PLAY_AUD;
  f.bVideoOnly = nSFRCueType == JIX_SFR_ALL_VID || nSFRCueType == JIX_SFR_PLAY_VID;
  f.bLiveOnly = nSFRCueType == JIX_SFR_ALL_LIVE || nSFRCueType == JIX_SFR_PLAY_LIVE;
  return f;
}

bool inSFRExceptList(int c) {
  for (int i = 0; i <= gnLastSFRExcept && i < static_cast<int>(gaSFRExceptCuePtr.size()); ++i)
    if (gaSFRExceptCuePtr[static_cast<size_t>(i)] == c) return true;
  return false;
}

bool sfrSubInReach(const tySub& s, int nState, const tySFRKindFilter& f) {
  const bool bInPlay = nState >= JIX_CUE_STATE_COUNTDOWN_TO_START && nState <= JIX_CUE_STATE_FADING_OUT;
  if (f.bPlayingOnly && !bInPlay) return false;
  if (f.bAudioOnly && !s.bSubTypeForP) return false;
  if (f.bVideoOnly && !s.bSubTypeA) return false;
  if (f.bLiveOnly && !s.bSubTypeI) return false;
  return s.bSubTypeF || s.bSubTypeP || s.bSubTypeA || s.bSubTypeI || gbStoppingEverything;
}

bool sfrCueInReach(int c, const tySFRKindFilter& f, bool bUseExceptList) {
  const tyCue& cue = aCue[c];
  const bool bInPlay = cue.nCueState >= JIX_CUE_STATE_COUNTDOWN_TO_START && cue.nCueState <= JIX_CUE_STATE_FADING_OUT;
  if (f.bPlayingOnly && !bInPlay) return false;
  if (f.bAudioOnly && !cue.bSubTypeForP) return false;
  if (f.bVideoOnly && !cue.bSubTypeA) return false;
  if (f.bLiveOnly && !cue.bSubTypeI) return false;
  if (!(cue.bSubTypeA || cue.bSubTypeF || cue.bSubTypeI || cue.bSubTypeP) && !gbStoppingEverything) return false;
  return !(bUseExceptList && inSFRExceptList(c));
}

namespace {

// The auto-start position "load", which a stop of earlier cues does not spare.
constexpr int kAutoPosnLoad = 4;

bool between(int n, int nLow, int nHigh) { return n >= nLow && n <= nHigh; }
bool inPlay(int nState) { return between(nState, JIX_CUE_STATE_COUNTDOWN_TO_START, JIX_CUE_STATE_FADING_OUT); }
bool isFPAI(const tySub& s) { return s.bSubTypeF || s.bSubTypeP || s.bSubTypeA || s.bSubTypeI; }

// A follower that asks for confirmation is spared like one that starts by
// itself: both count down to their start, and only the former then waits.
bool isAutoFollowerOf(int c, int pSkipCuePtr) {
  const int m = aCue[c].nActivationMethod;
  return pSkipCuePtr >= 1 && (m == JIX_ACT_AUTO || m == JIX_ACT_AUTO_PLUS_CONF) &&
         aCue[c].nAutoActCuePtr == pSkipCuePtr;
}

// Notes the first ordinary cue cut off: not the standby cue, not a disabled
// one, not one fired by a hotkey, an outside command or a call, and not a
// time-of-day cue (those count only for a sub-cue stopped in a general stop
// when bTimeCueInStopAll).
void markFirstStopped(int c, int j, bool bTimeCueInStopAll) {
  if (gnFirstStoppedCuePtr != -1) return;
  const tyCue& cue = aCue[c];
  const tySub& s = aSub[j];
  if (c == gnStandbyCuePtr || !cue.bCueCurrentlyEnabled || s.bHotkey || s.bExtAct || s.bCallable) return;
  if (cue.nActivationMethodReqd == JIX_ACT_TIME && !(bTimeCueInStopAll && (gbStoppingEverything || gbSamStoppingEverything)))
    return;
  gnFirstStoppedCuePtr = c;
}

// Completes the items of the sub-cue that are in one of the given states;
// true when any was completed.
template <class Pred>
bool completeItems(const tySub& s, Pred bTake) {
  bool bAny = false;
  for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) {
    if (!bTake(aAud[k].nAudState)) continue;
    endOfAud(k, JIX_CUE_STATE_COMPLETED);
    bAny = true;
  }
  return bAny;
}

void stopInRange(int j, const std::string& sSubTypes, bool bNoDisplayUpdate, bool bUseCas) {
  stopSub(j, sSubTypes, false, bNoDisplayUpdate, bUseCas, true);
}

// After a stop or fade-out of cue c: its toggling hotkey plays it again next
// time, its counting-down sub-cues take part in its state, and its
// auto-start followers are completed or held when asked.
void afterStoppedCue(int c, bool bCompleteAssoc, bool bHoldAssoc) {
  clearHotkeyToggleState(c);
  setCueState(c, 1, 0, 0);
  updateGrid(c);
  if (bCompleteAssoc)
    completeAssocAutoStartCues(c, -1);
  else if (bHoldAssoc)
    holdAssocAutoStartCues(c);
}

// The control thread pre-opens what follows and refreshes the panels and
// the navigation buttons; the cue to go is worked out again.
void afterRange() {
  gnCallOpenNextCues = 1;
  gbCallLoadDispPanels = true;
  setCueToGo(1, -1);
  gbCallSetNavigateButtons = true;
}

int lastCandidate(int pCuePtr) { return std::min(pCuePtr - 1, gnLastCue); }

// Runs act(j, sub, state) on each sub-cue of cue c that the kind reaches (a
// hibernating one only when asked); true when it acted on any.
template <class Act>
bool actOnSubs(int c, const tySFRKindFilter& f, bool bIncludeHibernating, Act act) {
  bool bActed = false;
  for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    tySub& s = aSub[j];
    const int n = s.nSubState;
    if (!sfrSubInReach(s, n, f) || (n == JIX_CUE_STATE_HIBERNATING && !bIncludeHibernating)) continue;
    if (act(j, s, n)) bActed = true;
  }
  return bActed;
}

// The state of a cue acted on, shown.
void deriveAndShow(int c) {
  setCueState(c, 0, 0, 0);
  updateGrid(c);
}

}  // namespace

void stopAllEarlierCues(int pCuePtr, const std::string& sSubTypes, bool bNoDisplayUpdate, bool bCompleteUnloaded,
                        bool bUseCas, int nSFRCueType, int pSkipCuePtr, bool bUseExceptList,
                        bool bCompleteAssocAutoStartCues, bool bHoldAssocAutoStartCues, bool bIncludeHibernating) {
  gnFirstStoppedCuePtr = -1;
  const tySFRKindFilter f = sfrKindFilter(nSFRCueType);
  bool bAny = false;
  for (int c = 1; c <= lastCandidate(pCuePtr); ++c) {
    if (c == pSkipCuePtr || !sfrCueInReach(c, f, bUseExceptList)) continue;
    if (isAutoFollowerOf(c, pSkipCuePtr) && aCue[c].nAutoActPosn != kAutoPosnLoad) continue;
    const bool bActed = actOnSubs(c, f, bIncludeHibernating, [&](int j, tySub& s, int n) {
      if (s.bSubTypeAorP) s.bStopOrFadeRequested = true;
      if (inPlay(n)) {
        stopInRange(j, sSubTypes, bNoDisplayUpdate, bUseCas);
        markFirstStopped(c, j, true);
        return true;
      }
      if (s.bSubTypeHasAuds && bCompleteUnloaded && !aCue[c].bNonLinearCue &&
          completeItems(s, [](int st) { return st == JIX_CUE_STATE_NOT_LOADED; })) {
        markFirstStopped(c, j, false);
        return true;
      }
      return false;
    });
    if (!bActed) continue;
    afterStoppedCue(c, bCompleteAssocAutoStartCues, bHoldAssocAutoStartCues);
    bAny = true;
  }
  if (bAny && !gbStoppingEverything) afterRange();
}

void fadeOutAllEarlierCues(int pCuePtr, const std::string& sSubTypes, bool bNoDisplayUpdate, bool bCompleteUnloaded,
                           bool bUseCas, int nSFRCueType, int pSkipCuePtr, bool bUseExceptList,
                           bool bCompleteAssocAutoStartCues, bool bHoldAssocAutoStartCues) {
  gnFirstStoppedCuePtr = -1;
  const tySFRKindFilter f = sfrKindFilter(nSFRCueType);
  bool bAny = false;
  for (int c = 1; c <= lastCandidate(pCuePtr); ++c) {
    if (c == pSkipCuePtr || !sfrCueInReach(c, f, bUseExceptList)) continue;
    // A follower still waiting to start is spared by a fade of the playing cues.
    if (isAutoFollowerOf(c, pSkipCuePtr) && f.bPlayingOnly && aCue[c].nAutoActPosn != kAutoPosnLoad &&
        !isActiveState(aCue[c].nCueState))
      continue;
    const bool bActed = actOnSubs(c, f, false, [&](int j, tySub& s, int n) {
      if (s.bSubTypeAorP) s.bStopOrFadeRequested = true;
      const bool bAFIP = isFPAI(s);
      bool bDone = true;
      if (bAFIP && inPlay(n)) {
        fadeOutOneSub(j, true, -1);
      } else if ((s.bSubTypeA || s.bSubTypeF || s.bSubTypeI || s.bSubTypeK) && between(n, 2, 17)) {
        stopInRange(j, sSubTypes, bNoDisplayUpdate, bUseCas);
      } else if (s.bSubTypeP && (between(n, 2, 17) || n == JIX_CUE_STATE_PL_READY)) {
        stopInRange(j, sSubTypes, bNoDisplayUpdate, bUseCas);
      } else if ((s.bSubTypeL || s.bSubTypeM || s.bSubTypeN || s.bSubTypeS) && between(n, 2, 18)) {
        stopInRange(j, sSubTypes, bNoDisplayUpdate, bUseCas);
      } else if (bAFIP && bCompleteUnloaded) {
        bDone = completeItems(s, [](int st) {
          return st == JIX_CUE_STATE_NOT_LOADED || between(st, JIX_CUE_STATE_COUNTDOWN_TO_START,
                                                             JIX_CUE_STATE_AUD_COUNTDOWN_TO_START);
        });
      } else if (!s.bSubTypeJ && !s.bSubTypeS && !bAFIP && between(n, 2, 20)) {
        stopInRange(j, sSubTypes, bNoDisplayUpdate, bUseCas);
      } else {
        bDone = false;
      }
      if (bDone) markFirstStopped(c, j, false);
      return bDone;
    });
    if (!bActed) continue;
    afterStoppedCue(c, bCompleteAssocAutoStartCues, bHoldAssocAutoStartCues);
    bAny = true;
  }
  if (bAny) afterRange();
}

void releaseAllEarlierCues(int pCuePtr, const std::string& sSubTypes, bool bNoDisplayUpdate, bool bCompleteUnloaded,
                           int nSFRCueType, int pSkipCuePtr, bool bUseExceptList) {
  gnFirstStoppedCuePtr = -1;
  const tySFRKindFilter f = sfrKindFilter(nSFRCueType);
  bool bAny = false;
  for (int c = 1; c <= lastCandidate(pCuePtr); ++c) {
    // The cue acting is reached itself; only its followers play on.
    if (!sfrCueInReach(c, f, bUseExceptList) || isAutoFollowerOf(c, pSkipCuePtr)) continue;
    const bool bActed = actOnSubs(c, f, false, [&](int j, tySub& s, int n) {
      bool bDone = false;
      if (s.bSubTypeF && inPlay(n)) {
        // A looping item plays on to its end; any other fades out.
        for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) {
          const tyAud& a = aAud[k];
          if (f.bPlayingOnly && !inPlay(a.nAudState)) continue;
          if (inPlay(a.nAudState) && a.bContainsLoop)
            releaseAudLoop(k);
          else
            fadeOutOneAud(k, -1);
          bDone = true;
        }
      } else if ((s.bSubTypeF && n == JIX_CUE_STATE_READY) || (s.bSubTypeP && inPlay(n)) ||
                 ((s.bSubTypeK || s.bSubTypeL || s.bSubTypeM || s.bSubTypeQ || s.bSubTypeS) && between(n, 2, 18))) {
        stopSub(j, sSubTypes, false, bNoDisplayUpdate, false, true);
        bDone = true;
      } else if ((s.bSubTypeF || s.bSubTypeP || s.bSubTypeA) && bCompleteUnloaded) {
        bDone = completeItems(s, [](int st) { return st == JIX_CUE_STATE_NOT_LOADED; });
      }
      if (bDone) markFirstStopped(c, j, false);
      return bDone;
    });
    if (!bActed) continue;
    deriveAndShow(c);
    bAny = true;
  }
  if (bAny) afterRange();
}

void stopAtTrackEndAllEarlierCues(int pCuePtr, int nSFRCueType, int pSkipCuePtr, bool bUseExceptList) {
  const tySFRKindFilter f = sfrKindFilter(nSFRCueType);
  bool bAny = false;
  for (int c = 1; c <= lastCandidate(pCuePtr); ++c) {
    if (!sfrCueInReach(c, f, bUseExceptList) || isAutoFollowerOf(c, pSkipCuePtr)) continue;
    // A list ends when the item it plays now ends.
    const bool bActed = actOnSubs(c, f, false, [](int, tySub& s, int n) {
      if (!(s.bSubTypeAorP && inPlay(n))) return false;
      s.bStopOrFadeRequested = true;
      return true;
    });
    if (!bActed) continue;
    deriveAndShow(c);
    bAny = true;
  }
  if (!bAny) return;
  afterRange();
  hideMonitorsNotInUse();
}

void pauseAllEarlierCues(int pCuePtr, int nSFRCueType, int pSkipCuePtr, bool bUseExceptList, bool bHibernate) {
  const tySFRKindFilter f = sfrKindFilter(nSFRCueType);
  bool bAny = false;
  for (int c = 1; c <= lastCandidate(pCuePtr); ++c) {
    if (c == pSkipCuePtr || !sfrCueInReach(c, f, bUseExceptList)) continue;
    const int nSkipState = bHibernate ? JIX_CUE_STATE_HIBERNATING : JIX_CUE_STATE_PAUSED;
    if (aCue[c].nCueState == nSkipState) continue;
    pauseCue(c, bHibernate);
    setCueState(c, 1, 0, 0);
    updateGrid(c);
    bAny = true;
  }
  if (bAny) afterRange();
}

void releaseSubLoop(int pSubPtr) {
  if (pSubPtr < 1 || pSubPtr > gnLastSub) return;
  const tySub& s = aSub[pSubPtr];
  if (!(s.bSubTypeA || s.bSubTypeF || s.bSubTypeP)) return;
  for (int k = s.nFirstPlayIndex; k > 0; k = aAud[k].nNextPlayIndex) releaseAudLoop(k);
}
