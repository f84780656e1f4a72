// The print cue list window's logic: opening and closing, the events, the
// report's columns (default, as opened, chosen from the menu, dragged) and
// the report rows built from the cue list.
#include <algorithm>
#include <array>

#include "common/DisplayTexts.h"
#include "common/MenuItems.h"
#include "common/TimeText.h"
#include "mainwin/CueGrid.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/fmPrintCueList.h"

// Turns the cue list into rows of a grid with eleven possible columns, and keeps the operator's
// choice of columns and cue types between openings. WPR_Form_Load builds the window, sets up the
// column record, sets the check boxes from grPrintOptions and loads the rows; WPR_Form_Unload
// takes the choices back. The shared state is the column record in grPrintGridInfo: a layout
// change edits it, WPR_setupPrintGrid rebuilds the grid's columns from it, and WPR_loadPrintGrid
// must follow because the rebuild empties the rows. A changed tick needs only the reload.
tyGridInfo grPrintGridInfo;

namespace {

// These arrive as menu events from the Return and Escape shortcuts, so they must equal the numbers
// the window's builder registers.
constexpr int kMenuReturn = 1, kMenuEscape = 2;
constexpr int kGridFont = 1;
constexpr int kLastColNo = 10;
constexpr int kMinShownWidth = 10;  // a narrower column read back would be lost to the user

// A row's place in kColumns is its column number, which also indexes grPrintGridInfo.aCol. A new
// column therefore goes in at the same place in kColumns, in the enum below and in the code list
// the builder passes to registerGrid.
struct tyPrintColumn {
  const char* sTitleKey;
  int nMenuItem;
  // Counted from 0 at the left, with -1 for a column hidden by default. The shown defaults fill 0
  // to 7 without a gap, which puts PG, the last row of the table, second.
  int nDefaultPos;
  const char* sSample;  // its width in the grid's font is the default width
};

// By column number: CU, DE, CT, AC, FN, DU, SD, WR, MC, FT, PG.
const std::array<tyPrintColumn, kLastColNo + 1> kColumns = {{
    {"Cue", WPR_mnuColCU, 0, "S/C 999S-"},
    {"Description", WPR_mnuColDE, 2, "This is a description of a show cue"},
    {"CueType", WPR_mnuColCT, 3, "Snd,LvlChg&Stp--"},
    {"Activation", WPR_mnuColAC, 4, "HKey (Trig) F3--"},
    {"FileInfo", WPR_mnuColFN, 5, "wwwwwwwwwwwwwwwwww.wav"},
    {"Length", WPR_mnuColDU, 6, "88:88.888-"},
    {"Device", WPR_mnuColSD, 7, "Device xxx"},
    {"WhenReqd", WPR_mnuColWR, -1, "This is a when required desc"},
    {"MIDICue", WPR_mnuColMC, -1, "MIDI/DMX Cue"},
    {"FileType", WPR_mnuColFT, -1, "WAV (44100Hz, 16 Bit, Stereo)--"},
    {"Page", WPR_mnuColPG, 1, "p1234xx"},
}};
enum { CU, DE, CT, AC, FN, DU, SD, WR, MC, FT, PG };

// True while WPR_Form_Load fills the window; WPR_loadPrintGrid then returns at once, so no rows
// are built from half-set check boxes.
bool gbLoadingForm = false;

tyWindowPos& savedPosition() { return windowPrefs("PrintCueList"); }

std::vector<tyGridCol>& columns() { return grPrintGridInfo.aCol; }

void setAllCheckBoxes(int nState) {
  for (int n : gWPR.checkBoxes()) guiSetGadgetState(n, nState);
}

// Takes a sub type's index or a WPR_CHK_ number and reads the live gadget, not grPrintOptions, so
// the window must be open and nIndex must not be negative.
bool ticked(int nIndex) { return guiGetGadgetState(gWPR.checkBoxes()[size_t(nIndex)]) == 1; }

// The place of the type in JIX_SUB_TYPE_LETTERS, or -1 for an empty, longer or unlisted text. The
// result serves as a check box index, so gWPR.checkBoxes() has to hold the type boxes in the order
// of those letters.
int typeIndex(const std::string& sSubType) {
  const std::string sLetters = JIX_SUB_TYPE_LETTERS;
  const size_t n = sSubType.size() == 1 ? sLetters.find(sSubType[0]) : std::string::npos;
  return n == std::string::npos ? -1 : int(n);
}

bool showHiddenCues() { return gaOperModeOptions[gnOperMode == 1 ? 1 : 0].bShowHiddenCues; }

// Disabled and ignored cues are left out whatever the options. A hide option of 2 leaves a cue out
// unless the current operating mode shows hidden cues.
bool cueIsReported(const tyCue& c) {
  if (!c.bEnabled || c.nCueState == JIX_CUE_STATE_IGNORED) return false;
  return c.nHideCueOpt != 2 || showHiddenCues();
}

// The chain ends at an index of 0 or less, so entry 0 of aSub is never counted. Ticks play no part
// in this count.
int countSubs(const tyCue& c) {
  int n = 0;
  for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) ++n;
  return n;
}

// The type must be ticked, and a sub-cue of a hotkey cue also needs the hotkeys box. With the
// sub-cues box clear only those numbered below 2 pass, so such a cue is reported by its first
// sub-cue alone.
bool subIsIncluded(const tyCue& c, const tySub& s) {
  const int t = typeIndex(s.sSubType);
  if (t < 0 || !ticked(t)) return false;
  if ((c.nActivationMethod & JIX_ACT_HOTKEY_BIT) && !ticked(WPR_CHK_INCLUDE_HOTKEYS)) return false;
  return s.nSubNo < 2 || ticked(WPR_CHK_INCLUDE_SUBCUES);
}

using tyCells = std::array<std::string, kLastColNo + 1>;

// Fills only what belongs to the cue itself; the other cells stay empty, as a header row needs.
void cueCells(tyCells& a, int i) {
  const tyCue& c = aCue[i];
  a[CU] = c.sCue;
  a[PG] = c.sPageNo;
  a[DE] = c.sDescr;
  a[MC] = c.sMidiCue;
  a[WR] = c.sWhenReqd;
  a[AC] = getCueActivationMethodForDisplay(i);
}

// Under a header the row shows only what differs: sub-cue 2 gets "<2>", its own description and
// its relative start, blank when negative. Page, MIDI cue and when-required stay empty because the
// header has them. Without a header the row carries the cue's cells too.
void subCells(tyCells& a, int j, bool bUnderHeader) {
  const tySub& s = aSub[j];
  if (bUnderHeader) {
    a[CU] = "<" + std::to_string(s.nSubNo) + ">";
    a[DE] = s.sSubDescr;
    a[AC] = s.nRelStartTime >= 0 ? "rel " + timeToString(s.nRelStartTime, s.nRelStartTime, false) : "";
  } else {
    cueCells(a, s.nCueIndex);
  }
  a[CT] = decodeSubTypeL(s.sSubType, j);
  a[FN] = getSubFileNameForGrid(j);
  a[DU] = getSubLengthForGrid(j);
  a[FT] = getSubFileTypeForGrid(j);
  a[SD] = loadDevInfoForSub(j, 0);
}

// The cells of the shown columns in their order, joined by line feeds.
void addRow(const tyCells& a, int nLastPos) {
  // Going by position puts each text under its heading whatever its column number: the default
  // layout gives cue, page, description and so on. A hidden column has nColNo -1 and matches no
  // position.
  std::string sRow;
  for (int pos = 0; pos <= nLastPos; ++pos) {
    if (pos > 0) sRow += '\n';
    for (int c = 0; c <= kLastColNo; ++c)
      if (columns()[size_t(c)].nColNo == pos) sRow += a[size_t(c)];
  }
  guiAddGadgetItem(gWPR.grdCuePrint, -1, sRow);
}

void reportCue(int i, int nLastPos) {
  const tyCue& c = aCue[i];
  const int nSubs = countSubs(c);
  bool bHeader = false;
  for (int j = c.nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    if (!subIsIncluded(c, aSub[j])) continue;
    // The header waits for the first included sub-cue, so a cue with none included adds no row at
    // all. nSubs counts the unticked ones as well: a cue of three sub-cues with one ticked type
    // still gets a header and one row below it.
    if (!bHeader && nSubs > 1 && ticked(WPR_CHK_INCLUDE_SUBCUES)) {
      tyCells aHead;
      cueCells(aHead, i);
      addRow(aHead, nLastPos);
      bHeader = true;
    }
    tyCells aRow;
    subCells(aRow, j, bHeader);
    addRow(aRow, nLastPos);
  }
}

void rebuildAndReload() {
  WPR_setupPrintGrid();
  WPR_loadPrintGrid();
}

// Every column back to a stored layout: the defaults or the opening one.
void applyLayout(bool bDefaults) {
  // The on-screen layout is not read first, so drags and resizings are dropped. nDisplayPos has to
  // be set with nColNo because the rebuild starts from nDisplayPos.
  for (tyGridCol& c : columns()) {
    c.nColWidth = bDefaults ? c.nDefWidth : c.nIniWidth;
    c.nColNo = c.nDisplayPos = bDefaults ? c.nDefColNo : c.nIniColNo;
    c.bColVisible = c.nColNo >= 0;
  }
  rebuildAndReload();
}

}  // namespace

// The two include options have numbers of their own; any other index is a sub type, and at()
// throws when it is out of range.
int WPR_getPrintChkState(int nIndex) {
  if (nIndex == WPR_CHK_INCLUDE_HOTKEYS) return grPrintOptions.bIncludeHotkeys ? 1 : 0;
  if (nIndex == WPR_CHK_INCLUDE_SUBCUES) return grPrintOptions.bIncludeSubCues ? 1 : 0;
  return grPrintOptions.bIncludeSubType.at(size_t(nIndex)) ? 1 : 0;
}

void WPR_setPrintChkState(int nIndex, int nState) {
  if (nIndex == WPR_CHK_INCLUDE_HOTKEYS) grPrintOptions.bIncludeHotkeys = nState == 1;
  else if (nIndex == WPR_CHK_INCLUDE_SUBCUES) grPrintOptions.bIncludeSubCues = nState == 1;
  else grPrintOptions.bIncludeSubType.at(size_t(nIndex)) = nState == 1;
}

void WPR_Form_Show(int nParentWindow, int bModal) {
  WPR_Form_Load(nParentWindow);
  if (!guiIsWindow(WPR)) return;
  setWindowModal(WPR, bModal);
  setWindowVisible(WPR, 1);
  guiSetActiveWindow(WPR);
}

void WPR_Form_Load(int nParentWindow) {
  gbLoadingForm = true;
  if (!createfmPrintCueList(nParentWindow)) {
    // Without this a failed opening would leave the later reloads switched off.
    gbLoadingForm = false;
    return;
  }
  WPR_setupGridDefaults();
  WPR_setupPrintGrid();
  for (int i = 0; i < WPR_CHK_COUNT; ++i) guiSetGadgetState(gWPR.checkBoxes()[size_t(i)], WPR_getPrintChkState(i));
  // The report is titled with the production's title until the operator
  // types another; the rows' reloads leave the typed title alone.
  guiSetGadgetText(gWPR.txtCueListTitle, grProd.sTitle);
  gbLoadingForm = false;
  WPR_loadPrintGrid();
  setFormPosition(WPR, savedPosition(), -1, false);
  setWindowVisible(WPR, 1);
}

// The order matters: position, ticks and column layout are read from the live window, and the
// ticks must be in grPrintOptions before WPR_savePrintRegSettings writes them. Only then is the
// window closed and its gadget numbers cleared. A call with no window open does nothing.
void WPR_Form_Unload() {
  if (!guiIsWindow(WPR)) return;
  getFormPosition(WPR, savedPosition(), false);
  for (int i = 0; i < WPR_CHK_COUNT; ++i) WPR_setPrintChkState(i, ticked(i) ? 1 : 0);
  WPR_savePrintRegSettings();
  unsetWindowModal(WPR);
  setWindowVisible(WPR, 0);
  jixCloseWindow(WPR);
  gWPR = tyWPRGadgets();
  grPrintGridInfo.nGadgetNo = 0;
}

// Needs the window open, for measuring text, and aCol already holding its eleven columns. Defaults
// go in first, the stored layout overrides them, and the result is kept in the nIni fields as the
// state that the revert menu item restores. If drawing cannot start, the default widths are 0.
void WPR_setupGridDefaults() {
  tyGridInfo& g = grPrintGridInfo;
  const bool bMeasure = guiStartDrawingWindow(WPR);
  if (bMeasure && guiIsFont(kGridFont)) guiDrawingFont(kGridFont);
  for (int n = 0; n <= kLastColNo; ++n) {
    tyGridCol& c = g.aCol[size_t(n)];
    c.sColTitle = Lang("Common", kColumns[size_t(n)].sTitleKey);
    c.nDefColNo = kColumns[size_t(n)].nDefaultPos;
    c.nDefWidth = bMeasure ? guiTextWidth(kColumns[size_t(n)].sSample) : 0;
  }
  if (bMeasure) guiStopDrawing();
  for (tyGridCol& c : g.aCol) {
    c.nColWidth = c.nDefWidth;
    c.nColNo = c.nDefColNo;
  }
  g.sLayoutString = grPrintOptions.sPrintGridColLayout;
  if (!g.sLayoutString.empty()) unpackGridLayoutString(g);
  for (tyGridCol& c : g.aCol) {
    // A shown column stored 4 wide gets its default width. A hidden one keeps its small width
    // until WPR_colSelectionChange shows it.
    if (c.nColNo >= 0 && c.nColWidth < kMinShownWidth) c.nColWidth = c.nDefWidth;
    c.nIniWidth = c.nColWidth;
    c.nIniColNo = c.nColNo;
    c.bColVisible = c.nColNo >= 0;
    c.nDisplayPos = c.nColNo;
  }
}

// Rebuilds the grid's columns from nDisplayPos and the widths, and leaves the grid without rows.
// It is hidden meanwhile and shown again only if it was visible before.
void WPR_setupPrintGrid() {
  tyGridInfo& g = grPrintGridInfo;
  const int nGrid = gWPR.grdCuePrint;
  const bool bVisible = !guiGadgetHidden(nGrid);
  guiHideGadget(nGrid, true);
  guiClearGadgetItems(nGrid);
  // From the last to the first, so that the remaining indexes stay valid.
  for (int n = guiColumnCount(nGrid) - 1; n >= 0; --n) guiRemoveColumn(nGrid, n);
  for (tyGridCol& c : g.aCol) c.nColNo = c.nDisplayPos;
  // Positions from a damaged layout may leave gaps; the grid's columns have none.
  int nAdded = 0;
  for (int pos = 0; pos <= kLastColNo; ++pos) {
    for (tyGridCol& c : g.aCol) {
      if (c.nColNo != pos) continue;
      guiAddColumn(nGrid, nAdded, c.sColTitle, c.nColWidth);
      // Stored positions 0, 2 and 5 become 0, 1 and 2. The new number is never above pos, so a
      // later pass does not meet the same column again.
      c.nColNo = c.nDisplayPos = nAdded++;
      break;
    }
  }
  // A position above 10 was not reached by the loop: one stored at 14 is hidden here and loses its
  // menu tick.
  for (tyGridCol& c : g.aCol)
    if (c.nColNo >= nAdded) {
      c.nColNo = c.nDisplayPos = -1;
      c.bColVisible = false;
    }
  g.nMaxPhysColNo = nAdded - 1;
  if (bVisible) guiHideGadget(nGrid, false);
  WPR_setPrintColMenu();
}

void WPR_setPrintColMenu() {
  for (int n = 0; n <= kLastColNo; ++n)
    guiSetMenuItemState(WPR_mnuWindowMenu, kColumns[size_t(n)].nMenuItem, columns()[size_t(n)].bColVisible);
}

// Closes the gap a hidden column leaves. With positions 0 to 7 and the one at 2 hidden, 3 becomes
// 2 and so on up to 7, which becomes 6, now the highest.
void WPR_resetColNos() {
  int nNext = 0;
  for (int pos = 0; pos <= kLastColNo; ++pos)
    for (tyGridCol& c : columns())
      if (c.nDisplayPos == pos) c.nColNo = c.nDisplayPos = nNext++;
  grPrintGridInfo.nMaxPhysColNo = nNext - 1;
}

void WPR_colSelectionChange(int nMenuItem, int nColNo) {
  // The columns as the operator has dragged and sized them: the grid is
  // rebuilt from the record, and a column shown or hidden leaves the others
  // where they stand.
  updateGridInfoFromPhysicalLayout(grPrintGridInfo);
  tyGridCol& c = columns().at(size_t(nColNo));
  // The tick still shows the state before the click, since it is set from bColVisible only in the
  // rebuild below; a ticked item therefore means hide.
  if (guiGetMenuItemState(WPR_mnuWindowMenu, nMenuItem)) {
    c.bColVisible = false;
    c.nColNo = -1;
  } else {
    c.bColVisible = true;
    // A newly shown column goes to the right end: with 0 to 7 in use it gets 8.
    c.nColNo = grPrintGridInfo.nMaxPhysColNo + 1;
    // A hidden column stored without a width (or too narrow to be seen)
    // would come back unseen beside its ticked menu item.
    if (c.nColWidth < kMinShownWidth) c.nColWidth = c.nDefWidth;
  }
  c.nDisplayPos = c.nColNo;
  WPR_resetColNos();
  rebuildAndReload();
}

void WPR_mnuColDefaults_Click() { applyLayout(true); }
void WPR_mnuColRevert_Click() { applyLayout(false); }

// Cues count from 1. The rows are built from the record's nColNo, so the grid's columns must
// already match it.
void WPR_loadPrintGrid() {
  if (gbLoadingForm) return;
  guiClearGadgetItems(gWPR.grdCuePrint);
  int nLastPos = -1;
  for (const tyGridCol& c : columns()) nLastPos = std::max(nLastPos, c.nColNo);
  for (int i = 1; i <= gnLastCue; ++i)
    if (cueIsReported(aCue[i])) reportCue(i, nLastPos);
}

void WPR_cmdSelectAll_Click() {
  setAllCheckBoxes(1);
  WPR_loadPrintGrid();
  // The focus moves to the field placed left of the window's edge, so the button does not keep it.
  guiSetActiveGadget(gWPR.txtDummy);
}

void WPR_cmdClearAll_Click() {
  updateGridInfoFromPhysicalLayout(grPrintGridInfo);
  setAllCheckBoxes(0);
  WPR_loadPrintGrid();
  guiSetActiveGadget(gWPR.txtDummy);
}

void WPR_EventHandler(const tyGuiEvent& ev) {
  if (ev.window != WPR) return;
  const tyWPRGadgets& g = gWPR;
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW) {
    WPR_Form_Unload();
  } else if (ev.kind == GUI_EVENT_MENU) {
    const int m = ev.menu;
    if (m == kMenuReturn || m == WPR_mnuFilePrint) WPR_cmdPrint_Click();
    else if (m == kMenuEscape || m == WPR_mnuFileClose) WPR_Form_Unload();
    else if (m == WPR_mnuColRevert) WPR_mnuColRevert_Click();
    else if (m == WPR_mnuColDefaults) WPR_mnuColDefaults_Click();
    else
      for (int n = 0; n <= kLastColNo; ++n)
        if (m == kColumns[size_t(n)].nMenuItem) WPR_colSelectionChange(m, n);
  } else if (ev.kind == GUI_EVENT_GADGET) {
    const int n = ev.gadget;
    const auto boxes = g.checkBoxes();
    // Check boxes come before the left-click test below because they also answer to a change
    // event.
    if (std::find(boxes.begin(), boxes.end(), n) != boxes.end()) {
      if (ev.type == GUI_TYPE_LEFT_CLICK || ev.type == GUI_TYPE_CHANGE) {
        WPR_loadPrintGrid();
        guiSetActiveGadget(g.txtDummy);
      }
      return;
    }
    if (ev.type != GUI_TYPE_LEFT_CLICK) return;
    // Closing clears gWPR, which g refers to; the else chain keeps the later comparisons from
    // running after that.
    if (n == g.cmdClose) WPR_Form_Unload();
    else if (n == g.cmdClearAll) WPR_cmdClearAll_Click();
    else if (n == g.cmdSelectAll) WPR_cmdSelectAll_Click();
    else if (n == g.cmdCopy) WPR_cmdCopy_Click();
    else if (n == g.cmdHelp) displayHelpTopic("jix_printing.htm");
    else if (n == g.cmdPrint) WPR_cmdPrint_Click();
  }
}
