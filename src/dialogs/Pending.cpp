#include "dialogs/Pending.h"


void WID_displayOtherProdInfo() {}

// ---- The window does not exist yet; the log and a box say so.
#include "mainwin/WindowEventHandler.h"
void WID_Form_Show(int) { tellNotAvailableYet("WID_Form_Show", "The import devices window"); }
void WPF_Form_Show(int, int) { tellNotAvailableYet("WPF_Form_Show", "The collect production files window"); }

