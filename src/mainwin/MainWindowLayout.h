#pragma once
// The main window's layout in code and its load: the control panel at the
// top, the bottom or nowhere, the cue area split between the cue grid and
// the display panels with the hotkey list, the status line; the display
// options of the operational mode, colours, title, tool-bar and edit-button
// states; and the load that turns the built window into the running one.
// Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "mainwin/ToolBarCues.h"
#include "startup/Prefs.h"

// Set as soon as the main window's load begins; cleared when it unloads.
extern bool gbMainFormLoaded;
bool mainWindowLoaded();
// A load that came after close-down began only noted itself here.
extern bool gbMainFormLoadSkipped;
// True until the main window has been loaded.
extern bool gbStartingUp;
// Set while the options window is shown: the layout then reads its working copy.
extern bool gbOptionsWindowOpen;
// The options window's working copy of each mode's display options, and the
// operational mode chosen in that window, whose options the layout previews.
extern std::array<tyOperModeOptions, 2> maOperModeOptions;
extern int gnOptionsOperMode;
// The display panels must be loaded again (served by the control pass).
extern bool gbDispPanelsNeedReload;

// The display options the layout uses now: the options window's working
// copy while it is open, else the current operational mode's record.
tyOperModeOptions& WMN_currentDisplayOptions();
// The vertical scale of the Go area, master fader, status line and panels.
float WMN_verticalPanelScale();

// Applies the display options of the current mode to the main window.
void WMN_applyDisplayOptions(int bRescalePanels, int bForceColours);
// Re-lays out the main window after a resize or a move to another screen.
void WMN_Form_Resize();
// Heights of the Go area, master fader and status line for the current scale.
void WMN_resizeGoAndMaster();
// Re-lays out one display panel for the current scale.
void WMN_resizeOneCuePanel(int nPanel);
// The splitter was dragged: the work is queued until the drag has settled.
void WMN_splitterRepositioned();
void WMN_processSplitterRepositioned();
// Colours the main window from the current colour scheme.
void WMN_setFormColors();
// The window title from the production, its file and the run state.
void WMN_setWindowTitle();
// What the tool bar's cue buttons follow, from a walk of the cues.
tyToolBarCues toolBarCuesNow();
// Keeps the standby-Go and time-profile buttons in step with the production.
void WMN_updateToolBar();
// The same with what a walk of the cues just found.
void WMN_updateToolBar(const tyToolBarCues& rCues);
// Enables the time-profile button and menu item when a time-of-day cue is
// enabled (as given, or from a walk of the cues) and a profile is named.
void enableTimeProfileChoice(bool bTimedCues);
void enableTimeProfileChoice();
// Enables the editing buttons and menu items as the editing lock allows.
void setEditButtons();
// Sets the control pass's display-refresh interval while videos play.
void setGUISpeedLimiter();
// The title text for the production: WMN_setWindowTitle shows it.
std::string WMN_buildWindowTitle();

// Turns the built main window into the running operator window.
void WMN_Form_Load();
// The main window's close request: 0, with the load flag cleared when close-down agrees.
int WMN_Form_Unload();
