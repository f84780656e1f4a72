#pragma once
// Stand-ins for the main window's services that the device maps call and
// that are not built yet.
#include <string>

// Writes a diagnostic file holding sText; returns its path ("" when none
// could be written). Until the diagnostic writer exists the text goes into a
// plain file in the temporary folder, so the user is still told where it is.
std::string createDiagnosticFile(const std::string& sText);

// The main window's refreshes after a production was loaded or closed.
void WMN_setWindowTitle();
void setGoButton();
void WMN_loadHotkeyPanel();
void populateGrid();
void WMN_updateToolBar();
void highlightLine(int nCuePtr);
void colorLine(int nCuePtr);
// The grid window is to be positioned at its next display.
extern bool gbPositionGridReqd;
// The title the main window shows for the production.
extern std::string gsMainWindowTitle;
// Main-thread request bits (set by any thread, serviced by the main loop).
constexpr int JIX_MTR_HOTKEY_LIST = 4;
constexpr int JIX_MTR_REFRESH_GRID = 16;
constexpr int JIX_MTR_CLEAR_VU = 25;
void setMainThreadRequest(int nBit);
// The display panels are to be loaded again; the navigation buttons refreshed.
extern bool gbReloadDispPanelsReqd;
extern bool gbSetNavigateButtonsReqd;
// The slider that has the keyboard focus loses its mark.
void clearFocusSlider(int nFlag);
