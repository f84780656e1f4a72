// Hotkey presses (trigger, toggle, note) and the release of a held note
// hotkey. A press or release from another thread (MIDI, network) is queued
// for the main thread; the play and fade routines take the cue-list lock
// themselves.
#include "mainwin/Hotkeys.h"

#include <string>

#include "common/Labels.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/HotkeyTable.h"
#include "playback/Threads.h"
#include "playback/sam.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "playback/WorkerThreads.h"

namespace {

constexpr int kStatusKindError = 5;
constexpr int kLockSiteKeyRelease = 5;
constexpr int kDispPanelRefreshBits = 1 | 2;

bool cueInRange(int pCuePtr) { return pCuePtr >= 1 && pCuePtr <= gnLastCue; }

bool cueActive(int pCuePtr) {
  if (!cueInRange(pCuePtr)) return false;
  const int st = aCue[pCuePtr].nCueState;
  return st >= JIX_CUE_STATE_FIRST_ACTIVE && st <= JIX_CUE_STATE_LAST_ACTIVE;
}

// The entry's cue, the table rebuilt first when the entry is stale (no cue,
// or a cue whose label has moved since the table was built).
int freshCueOfEntry(int nHotkeyPtr) {
  const tyHotkey& h = gaCurrHotkey[nHotkeyPtr];
  const bool bStale = h.nCuePtr < 0 || !cueInRange(h.nCuePtr) || h.sCue != aCue[h.nCuePtr].sCue;
  if (bStale) loadHotkeyArray();
  return gaCurrHotkey[nHotkeyPtr].nCuePtr;
}

// A video, image, audio-file or playlist sub-cue in the cue's chain.
bool chainHoldsExclusiveBlockedType(int pCuePtr) {
  for (int j = aCue[pCuePtr].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    const tySub& s = aSub[j];
    if (s.bSubTypeA || s.bSubTypeF || s.bSubTypeP) return true;
  }
  return false;
}

// True (with the refusal shown) when an exclusive cue other than this one
// plays and this cue would compete with it.
bool refusedForExclusiveCue(int nHotkeyPtr, int pCuePtr) {
  const int nExclCue = checkExclusiveCuePlaying();
  if (nExclCue < 0 || nExclCue == pCuePtr || !chainHoldsExclusiveBlockedType(pCuePtr)) return false;
  const tyHotkey& h = gaCurrHotkey[nHotkeyPtr];
  WMN_setStatusField(LangWithParams("Errors", "HKCannotPlay", h.sHotkey + " (" + h.sHotkeyLabel + ")",
                                    getCueLabel(nExclCue)),
                     kStatusKindError, 0);
  return true;
}

// The list row reads what the next press does: (0) off, (1) on.
void showToggleRow(const tyHotkey& h) {
  if (h.nHotkeyListRow < 0 || !gWMN.treHotkeys) return;
  guiSetGadgetItemText(gWMN.treHotkeys, h.nHotkeyListRow, hotkeyRowText(h));
}

void pressToggle(int nHotkeyPtr, int pCuePtr) {
  tyHotkey& h = gaCurrHotkey[nHotkeyPtr];
  h.bToggleState = !h.bToggleState;
  if (!h.bToggleState && toggleSecondPressFades(aCue[pCuePtr])) fadeOutCue(pCuePtr, false, false, false);
  else playCue(pCuePtr, 0, h.bToggleState ? 1 : 0, 0);
  showToggleRow(h);
}

// Auto-repeat of a held key does not restart a note cue that still plays.
void pressNote(int pCuePtr) {
  if (gnNoteHotkeyCuePtr == pCuePtr && !cueActive(pCuePtr)) gnNoteHotkeyCuePtr = 0;
  if (gnNoteHotkeyCuePtr == pCuePtr) return;
  playCue(pCuePtr, 0, -1, 0);
  setNoteHotkeyCue(pCuePtr);
}

bool showHotkeyCuesInPanels() { return gaOperModeOptions[gnOperMode == 1 ? 1 : 0].bShowHotkeyCuesInPanels; }

}  // namespace

void WMN_processHotkey(int nHotkeyPtr) {
  if (!onMainThread()) {
    samAddRequest("WMN_processHotkey", JIX_SAM_HOTKEY, nHotkeyPtr);
    return;
  }
  if (nHotkeyPtr < 0 || nHotkeyPtr >= JIX_HOTKEY_KEYS) return;
  const int pCuePtr = freshCueOfEntry(nHotkeyPtr);
  if (!cueInRange(pCuePtr)) return;  // the key has no cue in this bank
  if (refusedForExclusiveCue(nHotkeyPtr, pCuePtr)) return;
  switch (aCue[pCuePtr].nActivationMethodReqd) {
    case JIX_ACT_HK_TRIGGER: playCue(pCuePtr, 0, -1, 0); break;
    case JIX_ACT_HK_TOGGLE: pressToggle(nHotkeyPtr, pCuePtr); break;
    case JIX_ACT_HK_NOTE: pressNote(pCuePtr); break;
    default: break;
  }
  if (showHotkeyCuesInPanels()) {
    gbCallLoadDispPanels = true;
    markCueForPanels(aCue[pCuePtr], kDispPanelRefreshBits);
  }
}

void WMN_processKeyRelease() {
  // A release from another thread (the remote app's) follows the press
  // that thread queued before it, rather than overtaking it: the note it
  // ends is the one that was asked for, never left playing.
  if (!onMainThread()) {
    samAddRequest("WMN_processKeyRelease", JIX_SAM_WMN_KEY_RELEASE);
    return;
  }
  const int pCuePtr = gnNoteHotkeyCuePtr;
  if (pCuePtr == 0 || !cueInRange(pCuePtr)) {
    gnNoteHotkeyCuePtr = 0;
    return;
  }
  if (aCue[pCuePtr].nActivationMethod != JIX_ACT_HK_NOTE) return;
  if (cueActive(pCuePtr)) {
    fadeOutCue(pCuePtr, false, false, false);
    gbCallLoadDispPanels = true;
  }
  gnNoteHotkeyCuePtr = 0;
}

void WMN_processKeyboardReleased() {
  if (gnNoteHotkeyCuePtr != 0) {
    // The control thread may hold the cue list: a busy lock defers the
    // release, it is never dropped.
    CueListTryLock lock(kLockSiteKeyRelease);
    if (lock.owns()) WMN_processKeyRelease();
    else samAddRequest("WMN_processKeyboardReleased", JIX_SAM_WMN_KEY_RELEASE);
  }
  gnHeldShortcutFunction = 0;
  gnHeldShortcutVKey = 0;
}
