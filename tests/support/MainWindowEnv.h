#pragma once
// What the main window's builder and its tests need loaded first, as the
// program's start-up loads it: the English table, the colour scheme, the
// fonts of the windows and the cue list, and the tool bar's and cue types'
// images. Needs the window layer started (GuiEnv.h).

namespace jixtest {

void loadMainWindowResources();

}  // namespace jixtest
