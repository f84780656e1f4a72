#include "mainwin/Pending.h"
#include <algorithm>
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "startup/Prefs.h"
#include <cstdio>
#include <vector>
#include "startup/Globals.h"
#include "playback/Threads.h"
#include "playback/sam.h"

int gnValidateGadgetNo = 0;
int gnEventGadgetNo = 0;


void listSplitScreenArray(const std::string&) {}

// ---- Used by the device maps and the opening and closing of productions.

bool gbPositionGridReqd = false;
std::string gsMainWindowTitle;
bool gbReloadDispPanelsReqd = false;
bool gbSetNavigateButtonsReqd = false;

bool gbMainWindowLoading = false;
bool gbImportingAudioFiles = false;
// ---- No main window yet: nothing to show or move.
bool gbHoldGridWindow = false;








// ---- No display panels load yet.
bool gbDispPanelsLoading = false;
