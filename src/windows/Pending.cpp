#include "windows/Pending.h"
// Stand-ins of the window builders not built yet.

// ---- No print window yet; the log and a box say so.
#include "mainwin/WindowEventHandler.h"
void WPR_Form_Show(int, int) { tellNotAvailableYet("WPR_Form_Show", "Printing the cue list"); }

int gnFadersWindowBackColor = 85;
