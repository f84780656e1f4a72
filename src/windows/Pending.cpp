#include "windows/Pending.h"
// Stand-ins of the window builders not built yet.

// ---- No audio-file panel yet.
tyWQFGadgets gWQF;
tyWQAGadgets gWQA;

// ---- No print window yet; the log says so.
#include "mainwin/WindowEventHandler.h"
void WPR_Form_Show(int, int) { logNotAvailableYet("WPR_Form_Show"); }

int gnFadersWindowBackColor = 85;
