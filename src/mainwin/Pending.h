#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mainwin/CueGrid.h"
#include "mainwin/fmMain.h"  // the Go, navigation and status-line procedures that left this file
#include "mainwin/SliderControl.h"  // the canvas slider procedures that left this file
#include "mainwin/CuePanelControl.h"  // the display-panel procedures that left this file

// ---- Event loop: the validation state and the gadget of the current event.
extern int gnValidateGadgetNo;
extern int gnEventGadgetNo;


// ---- Cue grid, Go button and status bar.


// ---- Screens and the split-screen table.
// Lists the split-screen table into the trace.
void listSplitScreenArray(const std::string& sProcName);


// The master fader slider.
#include "mainwin/MasterFaderSlider.h"
// ---- Used by the device maps and the opening and closing of productions.

// The main window's refreshes after a production was loaded or closed.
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
// ---- Run control's calls on the cue grid, the Go buttons and the status line.

// ---- The grid and save settings, as opening an item updates them.
// ---- What the control pass asks of the main window.
// The save state: while down the recovery file is not written.

// ---- Deferred-request work of the main window, the grid and the panels.
// The operator has moved the cue grid; a cue that plays clears it.
extern bool gbHoldGridWindow;

// ---- What the shortcut functions call of the Go and navigation
// commands, the saved cue settings and the key release.



// ---- Raised while the display panels load at start-up: nothing asks for
// them meanwhile.
extern bool gbDispPanelsLoading;
