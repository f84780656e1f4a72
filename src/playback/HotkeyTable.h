#pragma once
// The hotkey table: every hotkey cue by bank and key, the 48 hotkeys in
// force (bank 0 with the current bank over it), the current bank's switch
// and the toggle states of toggle hotkeys. Key index 0 to 25 is A to Z, 26
// to 34 is 1 to 9, 35 is 0 and 36 to 47 is F1 to F12. Main thread, except
// where a procedure says otherwise.
#include <array>
#include <string>

#include "startup/StartUpPhases.h"  // tyHotkey, gaHotkey (bank by key)

struct tyCue;

// The 48 hotkeys in force, copied from gaHotkey by loadCurrHotkeys.
extern std::array<tyHotkey, JIX_HOTKEY_KEYS> gaCurrHotkey;
// At least one enabled, usable hotkey cue exists.
extern bool gbHotkeysExist;
// The cue last started by a note hotkey whose key is taken to be held, 0 none.
extern int gnNoteHotkeyCuePtr;

// Rebuilds gaHotkey from the cues, then the table in force.
void loadHotkeyArray();
// Rebuilds the table in force from bank 0 and the current bank; a key whose
// cue is the same keeps its toggle state while the cue runs or, where its
// second press plays the cue again, until a press or a reset clears it.
void loadCurrHotkeys();
// Every toggle key off, also those another bank's keys hide (a production left).
void forgetHotkeyToggles();
// Whether a toggle hotkey's second press fades its cue (video or image, audio
// file, live input, lighting or playlist) rather than playing it again.
bool toggleSecondPressFades(const tyCue& c);
// Makes bank nBank (0 to 12) current; off the main thread it is queued.
void setHotkeyBank(int nBank);
// The key index in force whose cue is pCuePtr, -1 none.
int getHotkeyPtrForCuePtr(int pCuePtr);
// The key index of a key text (trimmed, either case), -1 none.
int getHotkeyPtrForHotkey(const std::string& sHotkey);
// The key text of a key index 0 to 47, empty for any other.
std::string hotkeyIndexToText(int nKeyIndex);
// Clears a toggle hotkey cue's toggle state so that its next press plays it (any thread).
void clearHotkeyToggleState(int pCuePtr);
// Clears the toggle state of toggle cues whose stop/fade/release target has ended (any thread).
void resetHotkeyToggleStatesIfReqd();
// The toggle state of key index nHotkeyPtr in force, and its setter (the cue-state derivation).
bool hotkeyToggleOn(int nHotkeyPtr);
void setHotkeyToggle(int nHotkeyPtr, bool bOn);
