#pragma once
// The main window's hotkeys: a hotkey press (trigger, toggle, note), the
// release of a held note hotkey, and the hotkey list treHotkeys beside the
// display panels. Main thread; a press from another thread is queued.
#include <string>

#include "startup/StartUpPhases.h"

// Carries out the press of the hotkey of key index nHotkeyPtr (0 to 47).
void WMN_processHotkey(int nHotkeyPtr);
// Ends a held note hotkey: fades its cue when it still plays.
void WMN_processKeyRelease();
// A key was released: ends a held note hotkey and clears the held-key record.
void WMN_processKeyboardReleased();
// The text of a hotkey's row in the list; a toggle row tells what the next
// press does: (1) plays, (0) fades.
std::string hotkeyRowText(const tyHotkey& h);
// Rebuilds the hotkey table, then shows or hides the hotkey list.
void WMN_loadHotkeyPanel();
// Shows the hotkey list (filled for the bank in force) or hides it, and
// narrows or widens the panel area beside it.
void WMN_displayOrHideHotkeys();
