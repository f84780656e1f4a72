// Fading out and releasing cues and sub-cues. A fade-out never waits: it
// starts each playing item's fade (or stops it when its fade time is 0),
// closes what is loaded but not playing, blacks out lighting, and derives the
// cue's state; the status check carries the fades on and ends the items.
#include "playback/sam.h"
#include "playback/Threads.h"

#include "audio/BassChanInfo.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "model/CueCommon.h"
#include "playback/StatusCheck.h"

namespace {

// The tests below compare these states as numbers, so their order matters: 3 to 5 counts as
// counting down, and 7 to 17 as a playlist item that can be faded. Renumbering a state can move it
// into or out of a range.
constexpr int kStateNotLoaded = 0;
constexpr int kStateReady = 2;
constexpr int kStateFirstCountDown = 3;
constexpr int kStateLastCountDown = 5;
constexpr int kStateFadingIn = 7;
constexpr int kStatePlaying = 9;
constexpr int kStateLastBeforeFadingOut = 17;
constexpr int kStateReady2 = 19;
constexpr int kStateCompleted = 21;

bool isCountingDown(int nState) { return nState >= kStateFirstCountDown && nState <= kStateLastCountDown; }

// Follows the play order through nNextPlayIndex until a negative link. The fade time is the
// sub-cue's nPLCurrFadeOutTime, shared by the whole playlist, not a time of each item.
void fadeOutPlaylistItems(const tySub& s, bool bKeepLoaded, int nCallerSubPtr) {
  for (int k = s.nFirstPlayIndex; k >= 0; k = aAud[k].nNextPlayIndex) {
    tyAud& a = aAud[k];
    const int nState = a.nAudState;
    if (nState >= kStateFadingIn && nState <= kStateLastBeforeFadingOut) {
      if (s.nPLCurrFadeOutTime < 1)
        stopAud(k, 0, 0, 1, 0);
      else
        fadeOutOneAud(k, nCallerSubPtr);
    } else if (isCountingDown(nState)) {
      // An item still counting down is stopped whatever the fade time, and even when bKeepLoaded
      // is set.
      stopAud(k, 0, 0, 1, 0);
    } else if ((nState == kStateNotLoaded || nState == kStateReady || nState == kStateReady2) && !bKeepLoaded) {
      // State 0 has nothing to close but is still marked: with bKeepLoaded false, states 0, 2 and
      // 19 all end as 21, so the item no longer counts as waiting to play.
      if (nState != kStateNotLoaded) closeAud(k, true, false);
      a.nAudState = kStateCompleted;
    }
  }
}

// Handles the item at nFirstAudIndex alone, with that item's own fade time. A countdown runs on
// unless bEndCountingDown is set; bKeepLoaded does not protect it.
void fadeOutFirstItem(const tySub& s, bool bKeepLoaded, bool bEndCountingDown, int nCallerSubPtr) {
  const int k = s.nFirstAudIndex;
  if (k < 0) return;
  const int nState = aAud[k].nAudState;
  if (nState == kStatePlaying || nState == kStateFadingIn) {
    if (aAud[k].nCurrFadeOutTime < 1)
      stopAud(k, 0, 0, 1, 0);
    else
      fadeOutOneAud(k, nCallerSubPtr);
  } else if ((nState == kStateNotLoaded || nState == kStateReady) && !bKeepLoaded) {
    if (nState != kStateNotLoaded) closeAud(k, true, false);
    endOfAud(k, kStateCompleted);
  }
  if (bEndCountingDown && isCountingDown(aAud[k].nAudState)) {
    closeAud(k, false, false);
    endOfAud(k, kStateCompleted);
  }
}

}  // namespace

// Each sub-cue is told not to reopen, so the request to open the next cues is made once, after the
// whole chain has been handled.
void fadeOutCue(int pCuePtr, bool bReopen, bool bEndCountingDown, bool bHibernate) {
  if (pCuePtr < 1 || pCuePtr > gnLastCue) return;
  for (int j = aCue[pCuePtr].nFirstSubIndex; j >= 0; j = aSub[j].nNextSubIndex)
    fadeOutSub(j, false, bEndCountingDown, bHibernate, false, -1);
  if (bReopen) gnCallOpenNextCues = 1;
}

void fadeOutSub(int pSubPtr, bool bReopenWhenCompleted, bool bEndCountingDown, bool bHibernate, bool,
                int nCallerSubPtr) {
  if (pSubPtr < 1 || pSubPtr > gnLastSub) return;
  tySub& s = aSub[pSubPtr];
  if (s.bSubTypeAorP) s.bStopOrFadeRequested = true;
  const int nCalled = s.nCallCuePtr;
  // A sub-cue that calls another cue also blacks out the playing lighting sub-cues of that cue,
  // then goes on to its own fade.
  if (s.bSubTypeQ && nCalled >= 1 && nCalled <= gnLastCue && aCue[nCalled].bSubTypeK) {
    for (int j = aCue[nCalled].nFirstSubIndex; j >= 0; j = aSub[j].nNextSubIndex)
      if (aSub[j].bSubTypeK && aSub[j].nSubState == kStatePlaying) blackOutSubTypeK(j);
  }
  if (s.bSubTypeK) {
    blackOutSubTypeK(pSubPtr);
  } else {
    // Set before the call below, because fadeOutOneSub reads bFadeOutToHibernate to decide whether
    // loaded items stay loaded.
    s.bFadeOutToHibernate = bHibernate;
    s.bHibernateAfterFade = bHibernate;
    fadeOutOneSub(pSubPtr, bEndCountingDown, nCallerSubPtr);
  }
  const int pCuePtr = s.nCueIndex;
  // Applies only if the cue is already completed at this point; one whose items are still fading
  // is not moved on from here.
  if (bReopenWhenCompleted && pCuePtr >= 1 && aCue[pCuePtr].nCueState == kStateCompleted) {
    gnCallOpenNextCues = 1;
    setCueToGo(1, -1);
    gbCallSetNavigateButtons = true;
  }
}

void fadeOutOneSub(int pSubPtr, bool bEndCountingDown, int nCallerSubPtr) {
  if (pSubPtr < 1 || pSubPtr > gnLastSub) return;
  const tySub& s = aSub[pSubPtr];
  const int pCuePtr = s.nCueIndex;
  // A sub-cue that is to hibernate, or a cue that can fire again, keeps what
  // it has loaded.
  const bool bKeepLoaded =
      s.bFadeOutToHibernate || (pCuePtr >= 1 && (aCue[pCuePtr].bHotkey || aCue[pCuePtr].bExtAct || aCue[pCuePtr].bCallable));
  if (s.bSubTypeA || s.bSubTypeP)
    fadeOutPlaylistItems(s, bKeepLoaded, nCallerSubPtr);
  else if (s.bSubTypeF || s.bSubTypeI)
    fadeOutFirstItem(s, bKeepLoaded, bEndCountingDown, nCallerSubPtr);
  else
    endOfSub(pSubPtr, kStateCompleted);
  // Comes last, so that the cue's state is worked out from what the branches above did to its
  // items.
  if (pCuePtr >= 1) {
    setCueState(pCuePtr, 0, 0, 0);
    updateGrid(pCuePtr);
  }
}

void releaseCueLoop(int pCuePtr) {
  if (pCuePtr < 0 || pCuePtr > gnLastCue) return;
  for (int j = aCue[pCuePtr].nFirstSubIndex; j >= 0; j = aSub[j].nNextSubIndex) releaseSubLoop(j);
}
