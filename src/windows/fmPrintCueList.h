#pragma once
// The print cue list window (window 41): the production's cue list as a
// report of the chosen sub-cue types and columns, shown in a grid, printed
// on the printer chosen in the print dialog, or copied to the clipboard as
// tab-separated text. The choices are kept in the preferences ("Print").
// It only reads the production. Main thread.
#include <array>
#include <string>

#include "platform/gui/Gui.h"
#include "ui/GridInfo.h"

constexpr int WPR = 41;
constexpr int WPR_CHK_COUNT = 18;            // the sixteen types, hotkeys, sub-cues
constexpr int WPR_CHK_INCLUDE_HOTKEYS = 16;
constexpr int WPR_CHK_INCLUDE_SUBCUES = 17;

struct tyWPRGadgets {
  int txtDummy = 0, lblCueListTitle = 0, txtCueListTitle = 0, cntCueSel = 0, frCueSel = 0;
  // In the order of the type letters A, E, F ... U, then the two includes.
  int chkA = 0, chkE = 0, chkF = 0, chkG = 0, chkI = 0, chkJ = 0, chkK = 0, chkL = 0;
  int chkM = 0, chkN = 0, chkP = 0, chkQ = 0, chkR = 0, chkS = 0, chkT = 0, chkU = 0;
  int chkIncludeHotkeys = 0, chkIncludeSubCues = 0;
  int cmdSelectAll = 0, cmdClearAll = 0, grdCuePrint = 0;
  int cmdCopy = 0, cmdPrint = 0, cmdClose = 0, cmdHelp = 0;

  // The eighteen check boxes as one list, in the order above.
  std::array<int, WPR_CHK_COUNT> checkBoxes() const {
    return {chkA, chkE, chkF, chkG, chkI, chkJ, chkK, chkL, chkM,
            chkN, chkP, chkQ, chkR, chkS, chkT, chkU, chkIncludeHotkeys, chkIncludeSubCues};
  }
};
extern tyWPRGadgets gWPR;

// The report's columns, by column number (codes CU, DE ... PG).
extern tyGridInfo grPrintGridInfo;

// Builds the window as a child of nParentWindow; an open window of the same
// parent is kept, one of another parent is built again.
bool createfmPrintCueList(int nParentWindow);

void WPR_Form_Show(int nParentWindow, int bModal);
void WPR_Form_Load(int nParentWindow);
void WPR_Form_Unload();
void WPR_EventHandler(const tyGuiEvent& ev);

void WPR_setupGridDefaults();
void WPR_setupPrintGrid();
void WPR_loadPrintGrid();
void WPR_setPrintColMenu();
void WPR_resetColNos();
void WPR_colSelectionChange(int nMenuItem, int nColNo);
void WPR_mnuColDefaults_Click();
void WPR_mnuColRevert_Click();
void WPR_cmdSelectAll_Click();
void WPR_cmdClearAll_Click();

void WPR_cmdPrint_Click();
void WPR_printCueList();
void WPR_cmdCopy_Click();
void WPR_copyToWindowsClipboard();
// The clipboard text of the report as the grid shows it: titles, then rows,
// cells joined by tabs, every line ending in CR LF.
std::string WPR_reportText();
void WPR_savePrintRegSettings();

// A font of the default face for the print job; flag bits 256 bold,
// 512 italic, 4 underline, 8 strike-out. Returns the font number, 0 when it
// could not be made; the caller frees it.
int WPR_makePrintFont(int nFontNo, const std::string& sFaceName, int nPoints, int nFlags);

// The window's check-box states that outlive it, read from and kept in the
// preferences' print options: 0 or 1 by the check-box order above.
int WPR_getPrintChkState(int nIndex);
void WPR_setPrintChkState(int nIndex, int nState);
