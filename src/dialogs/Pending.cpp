#include "dialogs/Pending.h"


#include "mainwin/WindowEventHandler.h"

tyWEMGadgets gWEM;
tyWEMCuePoint grWEMCuePoint;
int WEM_Form_Show(int, int, int, int) {
  tellNotAvailableYet("WEM_Form_Show", "Picking a time or cue point");
  return 0;
}
