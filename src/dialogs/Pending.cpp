#include "dialogs/Pending.h"


// ---- The window does not exist yet; the log and a box say so.
#include "mainwin/WindowEventHandler.h"
void WPF_Form_Show(int, int) { tellNotAvailableYet("WPF_Form_Show", "The collect production files window"); }

tyWEMGadgets gWEM;
tyWEMCuePoint grWEMCuePoint;
int WEM_Form_Show(int, int, int, int) {
  tellNotAvailableYet("WEM_Form_Show", "Picking a time or cue point");
  return 0;
}
