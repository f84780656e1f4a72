#pragma once
// What the main window's builder and its tests need loaded first, as the
// program's start-up loads it: the English table, the colour scheme, the
// fonts of the windows and the cue list, and the pictures of the tool bar,
// the cue types and the display panels' buttons. Needs the window layer
// started (GuiEnv.h).

namespace jixtest {

void loadMainWindowResources();

// A main window of a show made afresh: the Design mode's default display
// options and colour scheme, no remembered window place (loaded preferences
// ask for the main window maximised), no window and no state an earlier one
// left.
void freshMainWindowState();

// Forgets where every window was last placed, as on a first start: a place
// an earlier test stored (or read from its preferences) would size and
// place this test's windows.
void forgetWindowPlaces();

// Closes the main window a test opened, and says so to what looks at it: a
// later test without a main window would otherwise fill display panels whose
// gadgets went with the window.
void closeMainWindow();

// Closes the splash an earlier test's load opened and drops the window
// events still queued for windows since closed, which would otherwise come
// before a click this test makes (and a test that hands a bounded number of
// events to the main window would never reach it).
void dropEarlierWindowEvents();

// Whether the lost-focus watch, looking once with the window active (after
// the window events that brings are handled), warns that the main window
// lost the focus; the status line is left clear.
bool lostFocusWarnedWhileActive(int nWindowNo);

}  // namespace jixtest
