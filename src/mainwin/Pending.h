#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mainwin/CueGrid.h"
#include "mainwin/fmMain.h"  // the Go, navigation and status-line procedures that left this file
#include "mainwin/SliderControl.h"  // the canvas slider procedures that left this file

// ---- Event loop: the validation state and the gadget of the current event.
extern int gnValidateGadgetNo;
extern int gnEventGadgetNo;


// ---- Cue grid, Go button and status bar.
// The main loop opens the editor on a cue at its next pass (-1 no particular cue).
void askForEditor(int nEditCue);
extern int gnEditorCueReqd;  // 0 none asked for


// ---- Screens and the split-screen table.
// Lists the split-screen table into the trace.
void listSplitScreenArray(const std::string& sProcName);


// ---- Cue display panels and the master fader slider.
// Loads the display panels of the playing and next cues.
void loadDispPanels();
void setDispPanelCuesToNone();
void setDisplayPanFlags();
void setMasterFaderSlider(int nSliderValue);
// The name of a display panel (the cue-panel part of gadget names).
std::string getCuePanelName(int nCuePanelNo);
struct tySub;
void buildDisplayInfoForCtrlSend(tySub& rSub, int nMsg);
void buildDisplayInfoForSub(int pSubPtr);

// ---- The master fader slider for the master fader's keys.
// The master fader slider (values 0 to 10000) and its base value.
int masterFaderSliderValue();
void setMasterFaderSliderValue(int nValue, bool bForce);
int masterFaderSliderBaseValue();
// The production's master-fader key increments.
int masterFaderIncrements();
void showPauseAllImage();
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
// ---- Cue display panels: what each shows (none exist until the panels are built).
struct tyDispPanel {
  int nCuePtr = -1;
  int nSubPtr = -1;
  int nAudPtr = -1;
  bool bLoopReleaseEnabled = false;
  bool bFadeOutEnabled = false;
};
extern std::vector<tyDispPanel> gaDispPanel;
extern int gnLastDispPanel;  // highest panel index, -1 none
// The first display panel that shows the item, -1 none.
int getPanelIndexForAud(int pAudPtr);
// ---- Run control's calls on the cue grid, the Go buttons and the status line.

// ---- The grid and save settings, as opening an item updates them.
// ---- What the control pass asks of the main window.
// The save state: while down the recovery file is not written.
extern bool gbSaveAvailable;

// ---- Deferred-request work of the main window, the grid and the panels.
// The operator has moved the cue grid; a cue that plays clears it.
extern bool gbHoldGridWindow;
void loadNextCuePanels(int pCuePtr);

// ---- The least display panels that the main window's builder, layout and
// load need until the panels exist.
// The panel area: a panel's height, the gap between panels and the pitch.
struct tyPanelArea {
  int nPanelHeight = 0;
  int nPanelGap = 0;
  int nPanelPitch = 0;
};
extern tyPanelArea grPanelArea;
// Creates display panel nPanel (a bare container named sName) in nContainer.
void Pnl_New(int nPanel, const std::string& sName, int nContainer, int x, int y, int nWidth, int nHeight);
void Pnl_SetVisible(int nPanel, int bVisible);
// The height of a display panel's container (0 when none was made).
int Pnl_GadgetHeight(int nPanel);
// The panel shows a state from playing to completed (its sliders then take
// the active panels' background); false while no panel record exists.
bool Pnl_ActiveOrComplete(int nPanel);
// ---- What the shortcut functions call of the Go and navigation
// commands, the saved cue settings and the key release.


// ---- What the preferences writer calls in other parts of the
// main window.
// The cue grid's layout record of an operational mode (0 Design, 1
// Performance); nullptr while the grid keeps none.
struct tyGridInfo;
tyGridInfo* mainGridInfoOfMode(int nMode);

// ---- The display panels' slider and button events.
void Pnl_SliderEventHandler(int nPanel);
void Pnl_ButtonEventHandler(int nPanel);

// ---- The display panels take the next manual cue's colours.
void setPnlColorsForNextManualCue();

// ---- The hotkey list narrows or widens the display panels.
// Gives display panel nPanel's container the width nWidth.
void Pnl_SetWidth(int nPanel, int nWidth);

// ---- Saving the master fader moves its base (where a reset returns).
void setMasterFaderSliderBaseValue(int nValue);

// ---- The display panels' refreshes that the request word serves.
void refreshDispPanel(int pCuePtr, int pSubPtr, int pAudPtr, int nFlag);
void updateDispPanels();

// ---- What moving an item asks of the display panels: the progress
// position (ms, relative) a panel shows and its transport buttons for a state.
int getPanelProgressPos(int nPanel);
void setPanelProgressPos(int nPanel, int nPos);
void setDisplayButtons(int nPanel, int nState, int nLinkedToAudPtr, int nFlag);
// ---- Raised while the display panels load at start-up: nothing asks for
// them meanwhile.
extern bool gbDispPanelsLoading;
