#pragma once
// The main window's builders: every control of the main window created in
// one fixed order with its gadget number kept in gWMN, the own-drawn main
// tool bar of cue-control, file, editing, help and meters buttons, and the
// display panels inside the panel area. They only create; the main-window
// load fills, the layout places and sizes. Main thread only.

// The main tool bar's number among the own-drawn tool bars.
constexpr int JIX_MAIN_TOOLBAR = 1;

// Button numbers of the main tool bar, shared with its click handler and
// the layout.
constexpr int JIX_TBMB_GO = 1;
constexpr int JIX_TBMB_PAUSE_RESUME = 2;
constexpr int JIX_TBMB_STOP_EVERYTHING = 3;
constexpr int JIX_TBMB_NAVIGATE = 4;
constexpr int JIX_TBMB_HB_PARENT = 5;   // not placed by the builder
constexpr int JIX_TBMB_STANDBY_GO = 6;
constexpr int JIX_TBMB_NEW = 7;
constexpr int JIX_TBMB_OPEN = 8;
constexpr int JIX_TBMB_SAVE = 9;
constexpr int JIX_TBMB_PRINT = 10;
constexpr int JIX_TBMB_EDITOR = 11;
constexpr int JIX_TBMB_TIME = 12;
constexpr int JIX_TBMB_OPTIONS = 13;
constexpr int JIX_TBMB_SAVE_SETTINGS = 14;
constexpr int JIX_TBMB_HELP = 15;
constexpr int JIX_TBMB_MTRS = 16;

// Category numbers of the main tool bar.
constexpr int JIX_TBMC_CUE_CONTROL = 1;
constexpr int JIX_TBMC_FILE = 2;
constexpr int JIX_TBMC_EDITING = 3;
constexpr int JIX_TBMC_HELP = 4;
constexpr int JIX_TBMC_METERS = 5;

// The main tool bar's display modes (MainToolbarInfo).
constexpr int JIX_TOOLBAR_MODE_NONE = 0, JIX_TOOLBAR_MODE_MIN = 1, JIX_TOOLBAR_MODE_ALL = 2;

// The main window's design size (inner), before scaling.
constexpr int JIX_WMN_DESIGN_WIDTH = 792;
constexpr int JIX_WMN_DESIGN_HEIGHT = 560;
// The cue area's two panes as designed: the grid above, the display panels
// below; they share a taller window in this proportion.
constexpr int JIX_WMN_GRID_DESIGN_HEIGHT = 143;
constexpr int JIX_WMN_PANELS_DESIGN_HEIGHT = 186;
// The display panels made when the window is built.
constexpr int JIX_WMN_FIRST_PANELS = 25;

// The main window's gadget numbers, 0 until created. sldMasterFader is an
// index into the slider table, not a gadget number (-1 until created).
struct tyWMNGadgets {
  int txtDummy = 0;
  int cntDummyVideoForXVideo = 0;
  int cntCtrlPanel = 0;
  int cntToolbarAndVU = 0;
  int tbMain = 0;
  int cvsVULabels = 0;
  int cvsVUDisplay = 0;
  int cntGoAndMaster = 0;
  int cntGoInfo = 0;
  int lblNextManualCue = 0;
  int imgType = 0;
  int lblGoInfo = 0;
  int cntMasterFader = 0;
  int lblMasterFader = 0;
  int sldMasterFader = -1;
  int cntNorth = 0;
  int grdCues = 0;
  int cntSouth = 0;
  int scaCuePanels = 0;
  int treHotkeys = 0;
  int splMain1 = 0;
  int cntWarning = 0;
  int lblWarning = 0;
  int cvsStatusBar = 0;
};
extern tyWMNGadgets gWMN;

// The main window's info record: what the tool-bar builder built for, and
// what the layout and the load note about the window.
struct tyWMNInfo {
  int bToolBarDisplayed = 0;   // 1 while the tool bar exists
  int nToolBarMode = 0;        // the MainToolbarInfo it was built for
  int bToolBarStandby = 0;     // a cue used a standby option at that build
  int bToolBarTime = 0;        // a cue was activated by time of day at that build
  int bResized = 0;
  int nInnerWidth = 0, nInnerHeight = 0;
  int bGridRedraw = 0;
  int bHotkeysShownAtLastLayout = 0;
  float fCueFontScale = 0.0f;  // the vertical scale the cue-list fonts were made for
  int nStandbyApplied = -1;    // standby state last applied by WMN_updateToolBar (-1 none)
  int nTimedApplied = -1;      // time-of-day state likewise
  int nStatusTextColor = 0, nStatusBackColor = 0;
  int bSplitterDragged = 0;    // the operator moved the cue area's splitter in this run
};
extern tyWMNInfo grWMN;

// The highest display-panel index created so far.
extern int gnMaxCuePanelCreated;

// Rounds a base value times a scale factor to the nearest pixel, ties to even.
int scaledX(int nBase);
int scaledY(int nBase);

// Creates the main window and all its controls; nothing when it exists.
void createfmMain();
// Creates display panel nIndex in the panel area, shown when bVisible is 1.
void WMN_createCuePanel(int nIndex, int bVisible);
// (Re)builds the main tool bar inside its container when its display mode
// or the production's standby or time-of-day facts changed.
void WMN_createToolBar(int nLeft, int nTop, int nWidth, int nHeight, int nParentHandle);

// ---- The menu bar and pop-up menus.
#include "windows/Menus.h"
