#pragma once
// The main window's cue grid: one row per shown cue and an End row, the text
// of every cell, the row colours, the cue-list position, the refreshes that
// other threads ask for, the clicks, the twelve columns with their stored
// layout per operational mode, the cue-list font and the view that follows
// the playing cues.
//
// Code passes cue indexes, never row numbers: a cue's row (aCue[].nGrdCuesRow,
// 0-based, -1 when not shown) is valid only until the next setGrdCuesRowNos.
// The grid is an own grid (MyGrid): its row 0 holds the column titles and its
// column 0 is hidden, so cue-grid row r is grid row r + 1 and displayed
// position p is grid column p + 1.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>

// ---- Column numbers (fixed; every cell write names one of them).
constexpr int JIX_GRDCUES_COL_CU = 0;   // cue label
constexpr int JIX_GRDCUES_COL_DE = 1;   // description
constexpr int JIX_GRDCUES_COL_CT = 2;   // cue type
constexpr int JIX_GRDCUES_COL_CS = 3;   // state
constexpr int JIX_GRDCUES_COL_AC = 4;   // activation
constexpr int JIX_GRDCUES_COL_FN = 5;   // file or other information
constexpr int JIX_GRDCUES_COL_DU = 6;   // length
constexpr int JIX_GRDCUES_COL_SD = 7;   // devices
constexpr int JIX_GRDCUES_COL_WR = 8;   // when required
constexpr int JIX_GRDCUES_COL_MC = 9;   // MIDI/DMX cue
constexpr int JIX_GRDCUES_COL_FT = 10;  // file type
constexpr int JIX_GRDCUES_COL_PG = 11;  // page
constexpr int JIX_GRDCUES_LAST_COL = 11;
// The column codes in column-number order, as the layout text stores them.
constexpr const char* JIX_GRDCUES_COL_CODES = "CU,DE,CT,CS,AC,FN,DU,SD,WR,MC,FT,PG";

// ---- The grid layout record of one operational mode.
struct tyGrdCuesCol {
  std::string sCode;      // two-letter code of the stored layout
  std::string sTitle;     // header text
  int nDefaultPos = -1;   // -1 hidden
  int nSavedPos = -1;     // as last set up (the options window reverts to it)
  int nCurrentPos = -1;   // displayed position, -1 hidden
  int nDefaultWidth = 0;  // the width of the column's sample text
  // The sample's width in the font of the start (the stored layout's widths
  // are counted in that font, however the font has grown since).
  int nStartDefaultWidth = 0;
  int nSavedWidth = 0;
  int nWidth = 0;         // pixels
  int nLayoutPos = -1;    // position read back from the grid, -1 not displayed
  bool bVisible = false;
};

struct tyGrdCuesLayout {
  int nGadgetNo = 0;
  int nLastColNo = JIX_GRDCUES_LAST_COL;
  int nLastDisplayedPos = -1;  // -1 while no column is shown
  std::array<tyGrdCuesCol, JIX_GRDCUES_LAST_COL + 1> aCol{};
};
// One per operational mode (0 Design, 1 Performance). The stored text of
// each is gaOperModeOptions[mode].sMainGridColLayout.
extern std::array<tyGrdCuesLayout, 2> gaGrdCuesLayout;
// The options window's working copy of both; while that window is open the
// grid is set up from the copy of the mode in force.
extern std::array<tyGrdCuesLayout, 2> maGrdCuesLayout;
// The layout of a mode that the grid follows now.
tyGrdCuesLayout& grdCuesLayoutInUse(int nMode);

// ---- The grid gadget and its state.
extern int gnGrdCues;               // the grid's canvas gadget, 0 before it exists
extern int gnGrdCuesEndRow;         // row of the End row (= number of cue rows)
extern int gnLastHighlightedCue;    // cue last painted as the position, -1 after a refill
extern int gnHighlightedRow;        // row of gnHighlightedCue when it was marked
extern std::atomic<int> gnPendingHighlightCue;  // cue noted by another thread for a deferred highlightLine
extern bool gbGridPopulated;        // the grid has been filled
extern int gnLastGridClickRow;      // row of the last left click, -1 none
extern int64_t gqLastGridClickTime; // millisecond time of that click
extern int gnGrdCuesVisibleRows;    // rows in view, as the grid window last worked it out
extern int gnGridWindowTopRow;      // top row the grid window last scrolled to

// Creates the cue grid on a window (the main window's builder calls it);
// returns the canvas gadget, 0 when the window does not exist.
int WMN_createGrdCues(int nWindow, int x, int y, int w, int h);
// Frees the cue grid (when its window closes).
void WMN_freeGrdCues();
// The row colours are forgotten when the columns are rebuilt (which resets the grid's styles).
void forgetGrdCuesRowStyles();
// Row height of the cue-list font, 0 before it is known.
extern int gnGrdCuesRowHeight;

// ---- Rows and cells.
// Refills the whole grid. Main thread.
void populateGrid();
// The grid after cues were put in or taken out: the rows of the cues before
// the first change and after the last move with their texts and colours, the
// others are filled again. False (nothing done) when the grid was not filled
// from the cues it shows now; the caller then fills it whole. With pToolBar,
// what the tool bar's cue buttons follow, taken in the same walk of the cues
// where it returns true.
struct tyToolBarCues;
bool updateGridRows(tyToolBarCues* pToolBar = nullptr);
// Numbers the rows of the shown cues and of the End row. Main thread.
void setGrdCuesRowNos();
// Fills every cell of the cue's row and colours it (queued off the main thread).
void loadGridRow(int nCuePtr);
// Fills again the rows of the stop/fade/release cues acting on cue
// nCuePtr: their length and text follow the fades of what they fade out.
void loadGridRowsActingOn(int nCuePtr);
// Colours the cue's row (queued off the main thread).
void colorLine(int nCuePtr);
// Refreshes the state cell or countdown, the colours and the position mark (queued off the main thread).
void updateGrid(int nCuePtr);
// Refreshes colours, state and activation cells; with bStandbyToo the standby Go too (queued off the main thread).
void updateScreenForCue(int nCuePtr, int bStandbyToo);
// Marks the cue-list position (deferred through request bit 0x200 off the main thread).
void highlightLine(int nCuePtr);
// Selects the cue's row (queued off the main thread).
void setGridRow(int nCuePtr);
// The one paint of the grid put off while a Go started its sound (PaintAfterStart.h).
void paintGridIfHeld();
// Writes one cell by column number when it is displayed and its text differs.
void WMN_setGrdCuesCellValue(int nRow, int nCol, const std::string& sText);
// Forces one redraw of the grid.
void WMN_refreshGrdCues();
// The cue shown in a row: gnCueEnd for the End row, -1 for none.
int getCuePtrForGridRow(int nRow);
// The grid has been filled.
bool gridFilled();
// A left click and a left double click on the grid.
void WMN_grdCues_Click();
void WMN_grdCues_DblClick();

// ---- Cell texts (read the production records only).
std::string getSubFileNameForGrid(int pSubPtr);
std::string getSubFileTypeForGrid(int pSubPtr);
std::string getSubLengthForGrid(int pSubPtr);
std::string getLengthForGrid(int pCuePtr);
// The device column: sub-cue pSubPtr and, with bAllSubs 1, the cue's later sub-cues.
std::string loadDevInfoForSub(int pSubPtr, int bAllSubs);

// ---- Columns and set-up.
// Titles, default widths and positions for both modes, then the stored layouts.
void WMN_setupGridDefaults();
// Rebuilds the grid's columns for the current mode (removes all rows).
void WMN_setupGrid();
// Scrolls so that the rows that matter are in view. Main thread only.
void WMN_setGridWindow();
// Reads the grid's row facts (top row, rows in view, bottom row, selected
// row) into grGridRowInfo, as the navigation keys page by them.
void readGrdCuesRowInfo();
// Applies the cue-list font of the current mode.
void WMN_setCueListFontSize();
// Widens or narrows the last shown column so that the columns fill the grid.
void WMN_fitGrdCuesToWidth();
// The layout text of a mode from the grid as it stands (widths and order read
// back for the current mode), kept in the mode's display options.
std::string WMN_getGridLayoutString(int nOperMode);
// Moves the column shown in grid column nFromCol (1 = the leftmost) to grid
// column nToCol, the columns between shifting over, as a drag of its title
// onto another's does; the current mode's layout keeps the new order.
void WMN_moveGridColumn(int nFromCol, int nToCol);

// ---- The right mouse button is taken from the grid, the hotkey list and the
// main window so that a right click can act as Go. A message filter returns 0
// for a right button down (in or outside the client area) without passing it
// on; every other message goes to the previous procedure.
constexpr int JIX_WM_RBUTTONDOWN = 0x204;
constexpr int JIX_WM_NCRBUTTONDOWN = 0xA4;
using JixWindowProc = int64_t (*)(int nWindow, int nMessage, int64_t wParam, int64_t lParam);
// The procedures replaced, as the window layer gave them back when the main
// window was built (nullptr before: the message is answered 0 and goes on to
// no control).
extern JixWindowProc gpfnPrevCuesProc;
extern JixWindowProc gpfnPrevHotkeysProc;
// The value that lets the window layer process a message normally.
constexpr int64_t JIX_PROCESS_DEFAULT = -1;
int64_t WMN_callback_window(int nWindow, int nMessage, int64_t wParam, int64_t lParam);
int64_t WMN_callback_cues(int nWindow, int nMessage, int64_t wParam, int64_t lParam);
int64_t WMN_callback_hotkeys(int nWindow, int nMessage, int64_t wParam, int64_t lParam);
