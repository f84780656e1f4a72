// The main window's load at the end of start-up, and its unload.
#include "mainwin/MainWindowLayout.h"

#include "mainwin/fmMain.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "startup/StartUpPhases.h"

bool gbMainFormLoaded = false;
bool gbStartingUp = true;

int WMN_Form_Unload() {
  // i13-pending
  return 0;
}

void WMN_Form_Load() {
  // i13-pending
  createfmMain();
  initialisePart2();
  guiHideWindow(WMN, false);
  gbMainWindowOpened = true;
  guiCloseWindow(WSP);
  gbInitialising = false;
  setRunState("R", true);
}
