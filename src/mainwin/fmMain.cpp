// The main window's globals and the run state kept in the preferences.
#include "mainwin/fmMain.h"
#include "mainwin/PrefsFile.h"

#include <unistd.h>

#include <cstdlib>

#include "audio/BassChanInfo.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/SideDatabase.h"
#include "startup/StartUp.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"

bool gbMainWindowOpened = false;

void setRunState(const char* sState, bool bWithSession) {
  const tyPrefsWriteState rState = beginPrefsWrite();
  if (!rState.bOpen) return;
  selectPrefsGroup("Init");
  writePrefText("RunState", sState);
  if (bWithSession) {
    writePrefText("SessionId", gsSessionId);
    iniRemoveKey("Initializing");  // left by an older start-up
  }
  endPrefsWrite(rState);
}
