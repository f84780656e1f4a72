// The hotkey table by bank and key, the hotkeys in force and the toggle states.
#include "playback/HotkeyTable.h"

#include "common/MenuItems.h"
#include "common/StringUtils.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/Shortcuts.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/SamQueue.h"
#include "playback/Threads.h"
#include "playback/sam.h"
#include "startup/Globals.h"

std::array<tyHotkey, JIX_HOTKEY_KEYS> gaCurrHotkey;
bool gbHotkeysExist = false;
int gnNoteHotkeyCuePtr = 0;

namespace {

constexpr int kCueStateActiveFirst = JIX_CUE_STATE_FIRST_ACTIVE;  // 7
constexpr int kCueStateActiveLast = JIX_CUE_STATE_LAST_ACTIVE;    // 18
constexpr int kSFRSelectedCue = 12;                               // row kind "sel"
constexpr int kFirstBankMenuItem = 96;                            // bank n is item 96 + n

bool cueActive(int pCuePtr) {
  if (pCuePtr < 1 || pCuePtr > gnLastCue) return false;
  const int st = aCue[pCuePtr].nCueState;
  return st >= kCueStateActiveFirst && st <= kCueStateActiveLast;
}

// Whether a key that was on stays on for its cue: while the cue runs, or
// until the next press where that press plays the cue again.
bool toggleStillOn(const tyHotkey& h) {
  return cueActive(h.nCuePtr) ||
         (h.nCuePtr >= 1 && h.nCuePtr <= gnLastCue && !toggleSecondPressFades(aCue[h.nCuePtr]));
}

// The sub-cue types whose sound or picture goes on until faded.
bool cueHoldsFadeableMedia(const tyCue& c) { return c.bSubTypeAorP || c.bSubTypeF || c.bSubTypeI; }

// Empties an entry's cue fields; the key text and code stay.
void clearEntry(tyHotkey& h) {
  h.sHotkeyLabel.clear();
  h.sCue.clear();
  h.nCuePtr = -1;
  h.nCueId = -1;
  h.nActivationMethod = 0;
  h.bToggleState = false;
  h.nHotkeyListRow = -1;
  h.nHotkeyBank = 0;
}

// Asked of every cue at each load of the table: the hotkey flag first, as
// most cues are not hotkey cues and their state lies elsewhere in the record.
bool usableHotkeyCue(const tyCue& c) {
  return c.bHotkey && c.bCueCurrentlyEnabled && c.nCueState != JIX_CUE_STATE_IGNORED;
}

void assignCueToKey(int pCuePtr) {
  const tyCue& c = aCue[pCuePtr];
  if (c.nHotkeyBank < 0 || c.nHotkeyBank >= JIX_HOTKEY_BANKS) return;  // the editor keeps it in range
  for (tyHotkey& h : gaHotkey[c.nHotkeyBank]) {
    if (h.sHotkey != c.sHotkey) continue;
    h.sHotkeyLabel = c.sHotkeyLabel;
    h.nCuePtr = pCuePtr;
    h.nCueId = c.nCueId;
    h.sCue = c.sCue;
    h.nActivationMethod = c.nActivationMethod;
    h.nHotkeyBank = c.nHotkeyBank;
    return;
  }
}

void registerMainWindowKeysAgain() {
  setMainWindowKeysOnEveryHolder();
}

// Leaving a bank: its toggle cues that are on and its held note cue end;
// its trigger cues play on. A toggle cue ends as its second press would end
// it (lighting goes dark too): its key is left off, so what it lit must not
// stay lit, or going back would take two presses to turn it off.
void releaseEntryOfOldBank(tyHotkey& h) {
  const tyCue& c = aCue[h.nCuePtr];
  if (h.nActivationMethod == JIX_ACT_HK_TOGGLE && h.bToggleState) {
    h.bToggleState = false;
    if (toggleSecondPressFades(c)) fadeOutCue(h.nCuePtr, false, false, false);
  } else if (h.nActivationMethod == JIX_ACT_HK_NOTE && h.nCuePtr == gnNoteHotkeyCuePtr) {
    if (!cueActive(h.nCuePtr)) gnNoteHotkeyCuePtr = 0;
    else if (cueHoldsFadeableMedia(c)) fadeOutCue(h.nCuePtr, false, false, false);
  }
}

void checkBankMenuItems(int nBank) {
  for (int nMenu : {WMN_mnuWindowMenu, WMN_mnuNavigate}) {
    if (!guiIsMenu(nMenu)) continue;
    for (int b = 0; b < JIX_HOTKEY_BANKS; ++b) guiSetMenuItemState(nMenu, kFirstBankMenuItem + b, b == nBank);
  }
}

// The decision rests on the last selected-cue row with a resolved target
// in the cue's stop/fade/release sub-cues: -1 no such row, 1 its target
// has ended, 0 it still runs.
int lastSFRTargetEnded(const tyCue& c) {
  int nEnded = -1;
  for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    const tySub& s = aSub[j];
    if (!s.bSubTypeS) continue;
    for (int r = 0; r < 5; ++r)
      if (s.nSFRCueType[r] == kSFRSelectedCue && s.nSFRCuePtr[r] >= 0) nEnded = cueActive(s.nSFRCuePtr[r]) ? 0 : 1;
  }
  return nEnded;
}

bool validKeyIndex(int n) { return n >= 0 && n < JIX_HOTKEY_KEYS; }

// Per key, the entry of a toggle left on that another cue on the key has
// taken out of force (a bank switch fades only the cues of the bank left,
// so a bank 0 cue plays on under the new bank's key).
std::array<tyHotkey, JIX_HOTKEY_KEYS> gaToggleHidden;

// Two entries hold the same cue: by its record id where the cue has one (a
// cue renamed or moved in the list keeps it), else by its place and label.
bool sameCue(const tyHotkey& a, const tyHotkey& b) {
  if (a.nCueId >= 0 || b.nCueId >= 0) return a.nCueId == b.nCueId;
  return a.nCuePtr == b.nCuePtr && a.sCue == b.sCue;
}

}  // namespace

void loadHotkeyArray() {
  for (auto& bank : gaHotkey)
    for (tyHotkey& h : bank) clearEntry(h);
  bool bExist = false;
  for (int i = 1; i <= gnLastCue; ++i) {
    if (!usableHotkeyCue(aCue[i])) continue;
    bExist = true;
    assignCueToKey(i);  // a later cue on the same bank and key wins
  }
  gbHotkeysExist = bExist;
  loadCurrHotkeys();
  registerMainWindowKeysAgain();
  // A production read or made anew starts on bank 0: the bank menu must not
  // keep the check of the bank the previous one was on.
  checkBankMenuItems(grProd.nCurrHotkeyBank);
}

bool toggleSecondPressFades(const tyCue& c) {
  return c.bSubTypeA || c.bSubTypeF || c.bSubTypeI || c.bSubTypeK || c.bSubTypeP;
}

// A reload (a redisplay of the list, a resize of the window, another toggle
// cue ending, an edit of the cue list) keeps the toggle state of a key whose
// cue is the same and still runs: otherwise its next press would play the
// running cue again instead of fading it. A cue whose second press plays it
// again (a pause undone by a resume, a message sent with the other state)
// has done its part at once and runs no more: its key stays as it is until
// that press. A key left on that another bank's cue on the same key hides
// is on again, by the same rule, once its own cue is back in force.
void loadCurrHotkeys() {
  const int nBank = grProd.nCurrHotkeyBank;
  for (int k = 0; k < JIX_HOTKEY_KEYS; ++k) {
    const tyHotkey rOld = gaCurrHotkey[k];
    gaCurrHotkey[k] = gaHotkey[0][k];
    if (nBank > 0 && nBank < JIX_HOTKEY_BANKS && gaHotkey[nBank][k].nCuePtr >= 0) gaCurrHotkey[k] = gaHotkey[nBank][k];
    tyHotkey& h = gaCurrHotkey[k];
    // The list on the screen is filled again only when it is redisplayed:
    // until then the key keeps the row it shows there, so that a toggle row
    // still follows its presses after an edit rebuilt the table.
    if (sameCue(h, rOld) && h.nActivationMethod == rOld.nActivationMethod) h.nHotkeyListRow = rOld.nHotkeyListRow;
    if (rOld.bToggleState && !sameCue(h, rOld)) gaToggleHidden[k] = rOld;
    tyHotkey& rHidden = gaToggleHidden[k];
    const bool bBack = rHidden.bToggleState && sameCue(h, rHidden);
    if (((rOld.bToggleState && sameCue(h, rOld)) || bBack) && toggleStillOn(h)) h.bToggleState = true;
    if (bBack) rHidden.bToggleState = false;
  }
}

void forgetHotkeyToggles() {
  for (tyHotkey& h : gaCurrHotkey) h.bToggleState = false;
  gaToggleHidden.fill(tyHotkey{});
}

void setHotkeyBank(int nBank) {
  if (ensureThreadNo() != JIX_THREAD_MAIN) {
    samAddRequest("setHotkeyBank", JIX_SAM_SET_HOTKEY_BANK, nBank);
    return;
  }
  if (nBank < 0 || nBank >= JIX_HOTKEY_BANKS) return;
  for (tyHotkey& h : gaCurrHotkey) {
    if (h.nCuePtr < 1 || h.nCuePtr > gnLastCue) continue;
    if (h.nHotkeyBank >= 1 && h.nHotkeyBank != nBank) releaseEntryOfOldBank(h);
  }
  grProd.nCurrHotkeyBank = nBank;
  WMN_displayOrHideHotkeys();
  registerMainWindowKeysAgain();
  checkBankMenuItems(nBank);
}

int getHotkeyPtrForCuePtr(int pCuePtr) {
  for (int k = 0; k < JIX_HOTKEY_KEYS; ++k)
    if (gaCurrHotkey[k].nCuePtr == pCuePtr) return k;
  return -1;
}

int getHotkeyPtrForHotkey(const std::string& sHotkey) {
  const std::string sWanted = upperCaseText(trimBlanks(sHotkey));
  if (sWanted.empty()) return -1;
  for (int k = 0; k < JIX_HOTKEY_KEYS; ++k)
    if (upperCaseText(trimBlanks(gaCurrHotkey[k].sHotkey)) == sWanted) return k;
  return -1;
}

std::string hotkeyIndexToText(int nKeyIndex) {
  static const std::string sKeys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
  static const std::string sFKeys = "F1 F2 F3 F4 F5 F6 F7 F8 F9 F10F11F12";
  if (nKeyIndex >= 0 && nKeyIndex <= 35) return sKeys.substr(nKeyIndex, 1);
  if (nKeyIndex >= 36 && nKeyIndex <= 47) return trimBlanks(sFKeys.substr(3 * (nKeyIndex - 36), 3));
  return "";
}

void clearHotkeyToggleState(int pCuePtr) {
  if (pCuePtr < 0 || pCuePtr > gnLastCue || aCue[pCuePtr].nActivationMethod != JIX_ACT_HK_TOGGLE) return;
  // Only the state: the entries' texts are the main thread's.
  for (tyHotkey& h : gaToggleHidden)
    if (h.nCueId >= 0 ? h.nCueId == aCue[pCuePtr].nCueId : h.nCuePtr == pCuePtr) h.bToggleState = false;
  const int k = getHotkeyPtrForCuePtr(pCuePtr);
  if (k < 0 || !gaCurrHotkey[k].bToggleState) return;
  gaCurrHotkey[k].bToggleState = false;
  setMainThreadRequest(JIX_MTR_DISPLAY_HOTKEYS);
}

void resetHotkeyToggleStatesIfReqd() {
  bool bChanged = false;
  for (tyHotkey& h : gaCurrHotkey) {
    if (h.nCuePtr < 1 || h.nCuePtr > gnLastCue || h.nActivationMethod != JIX_ACT_HK_TOGGLE || !h.bToggleState)
      continue;
    const tyCue& c = aCue[h.nCuePtr];
    if (!c.bSubTypeS || lastSFRTargetEnded(c) != 1) continue;
    h.bToggleState = false;
    bChanged = true;
  }
  if (bChanged) samAddRequest("resetHotkeyToggleStatesIfReqd", JIX_SAM_DISPLAY_OR_HIDE_HOTKEYS);
}

bool hotkeyToggleOn(int nHotkeyPtr) { return validKeyIndex(nHotkeyPtr) && gaCurrHotkey[nHotkeyPtr].bToggleState; }

void setHotkeyToggle(int nHotkeyPtr, bool bOn) {
  if (validKeyIndex(nHotkeyPtr)) gaCurrHotkey[nHotkeyPtr].bToggleState = bOn;
}
