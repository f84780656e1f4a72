// The splash continuation, the main window and close-down in their least
// form: the windows open and close in the fixed order, the run state is kept
// in the preferences, and the steps of subsystems not built yet keep their
// places through the start-up phases.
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
bool gbDoNotOpenRecentFile = false;

namespace {

std::string readRunState() {
  std::string state = "C";
  if (gbPrefsOpen) {
    iniSelectGroup("Init");
    state = iniReadString("RunState", "C");
    iniSelectGroup(gsPrefsGroup);
  } else if (iniOpen(prefsFilePath())) {
    iniSelectGroup("Init");
    state = iniReadString("RunState", "C");
    iniClose();
  }
  return state;
}

}  // namespace

void setRunState(const char* sState, bool bWithSession) {
  const tyPrefsWriteState rState = beginPrefsWrite();
  if (!rState.bOpen) return;
  selectPrefsGroup("Init");
  writePrefText("RunState", sState);
  if (bWithSession) writePrefText("SessionId", gsSessionId);
  endPrefsWrite(rState);
}

void WSP_Form_Load() {
  guiOpenWindow(WSP, 0, 0, 480, 260, "JIX 11", GUI_WINDOW_BORDERLESS | GUI_WINDOW_SCREEN_CENTERED);
  guiCreateText(GUI_ANY, 20, 110, 440, 30, Lang("WSP", "Initializing"), GUI_TEXT_CENTER);
  std::string runState = readRunState();
  if (runState == "I") gbDoNotOpenRecentFile = true;
  gsSessionId = gsStartStamp;
  setRunState("I", false);
  loadPrefsPart1();
  setFileTypeList();
  WSP_continueLoadingA();
}

void WSP_continueLoadingA() {
  // The audio library is part of the program: no library files beside it to
  // check. A failed change of folder leaves the current one.
  int changed = chdir(gsAppPath.c_str());
  (void)changed;
  initialisePart1A();
  initialisePart1B();
  WSP_continueLoadingB();
}

void WSP_continueLoadingB() {
  loadPrefsPart2();
  openMostRecentFile();
  WMN_Form_Load();
}

void closeDown() {
  gbClosingDown = true;
  if (!gbMainWindowOpened) std::exit(0);
  closeAllDevices();
  mmTerminate();
  closeTempDatabase();
  guiCloseWindow(WMN);
  setRunState("C", false);
}

void earlyCloseDown() {
  setRunState("C", false);
  std::exit(0);
}
