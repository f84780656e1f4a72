#pragma once
// Keyboard shortcuts: the shortcut code and its key text, the key polled
// while a shortcut is held, the letter-and-digit key table of hotkeys and
// favourite files, the shortcut-capture control, and the main window's and
// the editor's shortcut tables with the carrying out of a main-window
// shortcut function.
//
// A shortcut code holds the Windows virtual-key code in its low 16 bits and
// the modifiers in JIX_SHORTCUT_SHIFT / _CTRL / _ALT (the window layer's
// GUI_MOD_ bits); 0 is no shortcut.
#include <array>
#include <cstdint>
#include <string>

#include "startup/Prefs.h"  // tyShortcut, gaShortcutsMain, gaShortcutsEditor

constexpr int JIX_SHORTCUT_SHIFT = 0x10000;
constexpr int JIX_SHORTCUT_CTRL = 0x20000;
constexpr int JIX_SHORTCUT_ALT = 0x40000;
constexpr int JIX_SHORTCUT_MODIFIERS = JIX_SHORTCUT_SHIFT | JIX_SHORTCUT_CTRL | JIX_SHORTCUT_ALT;

// ---- Codes and key texts.
// "Ctrl+Alt+Shift+Name"; "" for 0 or a key that has no name.
std::string shortcutToText(int nShortcut);
// A shortcut's text as the chosen language names its keys ("Strg+Ende" for
// "Ctrl+End" in German): the names the toolkit's own translation gives the
// keys, for showing only; the text kept and stored is shortcutToText's.
std::string shortcutTextShown(const std::string& sShortcut);
// The modifier prefixes in any order (also "Cmd+" for Ctrl) and a key name,
// case-sensitive; an unknown key gives its modifier bits only.
int textToShortcut(const std::string& sShortcut);
// The virtual key whose state can be polled while the key is held, 0 when none.
int shortcutToVKey(int nShortcut);

// The codes of A to Z, 1 to 9 and 0 (no modifiers): the order hotkeys are
// numbered in and favourite-file keys follow one another.
extern std::array<int, 36> gaHotkeyKeyCode;
// Fills gaHotkeyKeyCode; once during start-up, before the preferences are read.
void initHotkeyKeyTable();

// ---- The shortcut-capture control (Return and Backspace are captured too).
// Creates it as gadget nGadget (the gadget layer's number, not GUI_ANY);
// returns nGadget, or 0 when it could not be created.
int ShortcutGadgetEx(int nGadget, int x, int y, int w, int h, int nShortcut);
// The capture control's modifier byte for the modifier keys held now:
// Shift 1, Ctrl 2, Alt 4.
int getShortcutModifiers();

// ---- The shortcut tables.
// Fills both tables with their functions and default keys; during start-up
// (phase 1B), before the preferences are read.
void initShortcutTables();
// The held-key record: the menu id of the shortcut whose key is taken to be
// down (0 none), the virtual key the event loop polls for its release (0 none)
// and the time of the previous shortcut event (ms).
extern int gnHeldShortcutFunction;
extern int gnHeldShortcutVKey;
extern int64_t gqLastShortcutTime;

// Index of the first main-window entry with the menu id, or -1.
int getIndexForShortcutFunction(int nFunction);
// The key text in force of the main window's / editor's function with the
// menu id, "" when none.
std::string getMainShortcutText(int nFunction);
std::string getEditorShortcutText(int nFunction);
// The key text a menu item of a window shows: the main window's (36) table,
// else the editor's. Menus ask through gpfnCurrentShortcutText, which points
// here unless a test puts its own table in.
std::string currentShortcutText(int nWindowNo, int nItemNo);
extern std::string (*gpfnCurrentShortcutText)(int nWindowNo, int nItemNo);

// Recomputes the favourite files' keys from the key of "FnFavFile1".
void populateFavFileShortcuts();
// The favourite files' keys that follow from a first favourite's key (0 none).
std::array<int, JIX_MAX_FAV_FILE> favFileShortcutsFrom(int nFavFile1Code);
// Whether the key selects one of the hotkey banks after bank 1, whose key is given.
bool isFurtherHotkeyBankShortcut(int nBank1Code, int nShortcut);
// Recomputes the exclusive-cue override key (Ctrl + the Go key, when asked for).
void populateExclCueOverrideShortcut();
// The override's key text for a Go key text and the option's state: "" when
// the option is off, Go has no key, or Go's key already holds Ctrl.
std::string exclCueOverrideShortcutText(const std::string& sGoShortcut, bool bCtrlOverridesExclCue);
// (Re)adds the main window's keys, the hotkeys' and the favourite files' to a
// window (the main window, or a memo window so that they work there too).
void WMN_setKeyboardShortcuts(int nWindowNo);
// Sets the keys again on every open window that holds the main window's keys.
void setMainWindowKeysOnEveryHolder();
// Carries out a main-window shortcut function (menu ids 307 to 424).
void WMN_processShortcut(int nFunction);
// Whether the key of the held shortcut is up though no window passed its
// release on (it went to another window, or to a box shown meanwhile).
bool heldShortcutKeyReleasedUnseen();
// Ends the held shortcut when its key is up, so that the next press of that
// key is a press of its own, not taken as a repeat; for every main-loop turn.
void releaseHeldShortcutKeyIfUp();
