#include "mainwin/MainWindowState.h"

void listSplitScreenArray(const std::string&) {}

bool gbPositionGridReqd = false;
std::string gsMainWindowTitle;
bool gbReloadDispPanelsReqd = false;
bool gbSetNavigateButtonsReqd = false;

bool gbMainWindowLoading = false;
bool gbImportingAudioFiles = false;
bool gbHoldGridWindow = false;

bool gbDispPanelsLoading = false;
