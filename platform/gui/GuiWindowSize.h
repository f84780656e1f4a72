#pragma once
// Size limits of a window, beside Gui.h.

// The smallest inner size the user can drag the window to; 0, 0 lifts it.
void guiSetWindowMinimumSize(int nWindow, int innerWidth, int innerHeight);
