#pragma once
#include <string>

// ---- Screens and the split-screen table.
// Lists the split-screen table into the trace.
void listSplitScreenArray(const std::string& sProcName);

// ---- The main window's refreshes after a production was loaded or closed.
// The grid window is to be positioned at its next display.
extern bool gbPositionGridReqd;
// The title the main window shows for the production.
extern std::string gsMainWindowTitle;
// The display panels are to be loaded again; the navigation buttons refreshed.
extern bool gbReloadDispPanelsReqd;
extern bool gbSetNavigateButtonsReqd;

// ---- The grid and save settings, as opening an item updates them.
extern bool gbMainWindowLoading;
extern bool gbImportingAudioFiles;

// The operator has moved the cue grid; a cue that plays clears it.
extern bool gbHoldGridWindow;

// ---- Raised while the display panels load at start-up: nothing asks for
// them meanwhile.
extern bool gbDispPanelsLoading;
