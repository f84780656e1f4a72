/*
 * Gives the main window's shared title and flags their storage and starting values.
 */
#include "mainwin/MainWindowState.h"

void listSplitScreenArray(const std::string&) {}

std::string gsMainWindowTitle;
bool gbReloadDispPanelsReqd = false;

bool gbMainWindowLoading = false;
bool gbImportingAudioFiles = false;
bool gbHoldGridWindow = false;
