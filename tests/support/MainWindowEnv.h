#pragma once
// What the main window's builder and its tests need loaded first, as the
// program's start-up loads it: the English table, the colour scheme, the
// fonts of the windows and the cue list, and the pictures of the tool bar,
// the cue types and the display panels' buttons. Needs the window layer
// started (GuiEnv.h).

namespace jixtest {

void loadMainWindowResources();

// A main window of a show made afresh: the Design mode's default display
// options and colour scheme, no window and no state an earlier one left.
void freshMainWindowState();

}  // namespace jixtest
