#pragma once
#include <string>

// ---- Screens and the split-screen table.
// Lists the split-screen table into the trace.
void listSplitScreenArray(const std::string& sProcName);

// ---- The main window's refreshes after a production was loaded or closed.
// The title the main window shows for the production.
extern std::string gsMainWindowTitle;
// The display panels are to be loaded again.
extern bool gbReloadDispPanelsReqd;

// ---- The grid and save settings, as opening an item updates them: not
// while the main window loads, nor while audio files are imported.
extern bool gbMainWindowLoading;
extern bool gbImportingAudioFiles;

// The operator has moved the cue grid; a cue that plays clears it.
extern bool gbHoldGridWindow;
