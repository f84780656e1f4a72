// The cue grid's rows: which cues are shown, filling rows and cells, row
// colours, the cue-list position, refreshes asked for from any thread, clicks.
#include "mainwin/CueGrid.h"
#include "mainwin/MainWindowLayout.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "common/DisplayTexts.h"
#include "common/TimeText.h"
#include "dialogs/ColorHandler.h"
#include "editor/EditorShared.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/PaintAfterStart.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/GoControl.h"
#include "playback/LockTable.h"
#include "playback/SamQueue.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileHandler.h"
#include "startup/CommonText.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/MyGrid.h"

std::array<tyGrdCuesLayout, 2> gaGrdCuesLayout;
std::array<tyGrdCuesLayout, 2> maGrdCuesLayout;

tyGrdCuesLayout& grdCuesLayoutInUse(int nMode) {
  const int m = nMode == 1 ? 1 : 0;
  return gbOptionsWindowOpen ? maGrdCuesLayout[m] : gaGrdCuesLayout[m];
}
int gnGrdCues = 0;
int gnGrdCuesEndRow = 0;
int gnLastHighlightedCue = -1;
int gnHighlightedRow = -1;
std::atomic<int> gnPendingHighlightCue{-1};
bool gbGridPopulated = false;
int gnLastGridClickRow = -1;
int64_t gqLastGridClickTime = 0;
int gnGrdCuesVisibleRows = 0;
int gnGridWindowTopRow = 0;

namespace {

constexpr int kColorEnd = JIX_COL_EN, kColorHotkey = JIX_COL_HK, kColorCallable = JIX_COL_CQ,
              kColorRunning = JIX_COL_RU, kColorCountdown = JIX_COL_CT, kColorCompleted = JIX_COL_CM;
constexpr int kErrorBack = 0x0000FF, kErrorText = 0xFFFFFF;
constexpr int kStatusKind = 5;

// While the grid is refilled nothing is drawn; the refill draws once at its end.
bool gbFillingGrid = false;
// The id of the cue each row shows (0 for the end row, -1 for a row written
// for another cue), for a refresh that remakes only the rows that changed.
// Between a renumbering of the rows and that refresh, a row written for a cue
// whose row number it holds now no longer shows one cue.
std::vector<int> gaRowCueIds;
bool gbRowsOutOfStep = false;
// Set by a renumbering off the main thread: the ids are not to be trusted.
std::atomic<bool> gbRowIdsLost{false};

void noteRowWritten(int nRow) {
  if (gbRowsOutOfStep && nRow >= 0 && nRow < static_cast<int>(gaRowCueIds.size()))
    gaRowCueIds[static_cast<size_t>(nRow)] = -1;
}
// One grid style per colour pair that a row shows.
std::map<std::pair<int, int>, int> gRowStyles;

// Whether each row's state cell reads as the next cue and its activation
// cell as linked, kept beside the rows as they are written, so that an
// edit's refresh tells the rows to fill again without reading two cells of
// every row, each far in memory from the last. They hold for the grid
// columns and the words they were taken with; otherwise they are taken
// from the cells again.
constexpr uint8_t kMarkNext = 1, kMarkLinked = 2;
struct tyRowMarks {
  std::vector<uint8_t> aBits;  // per row of the list (grid row - 1)
  int nStateCol = -1, nActCol = -1;
  std::string sNext, sLinked;
  bool bKept = false;
};
tyRowMarks gRowMarks;

tyMyGrid* grid() { return gnGrdCues ? MyGrid_Record(gnGrdCues) : nullptr; }

int rowCount() {
  tyMyGrid* g = grid();
  return g ? g->nLastRow : 0;  // grid row 0 holds the titles
}

bool validRow(int nRow) { return nRow >= 0 && nRow < rowCount(); }

bool validCueOrEnd(int nCuePtr) { return nCuePtr >= 1 && nCuePtr <= gnCueEnd; }

int cueRow(int nCuePtr) { return validCueOrEnd(nCuePtr) ? aCue[nCuePtr].nGrdCuesRow : -1; }

// The grid columns of the state and the activation as the layout in use
// places them.
int stateGridCol() { return grdCuesLayoutInUse(gnOperMode).aCol[JIX_GRDCUES_COL_CS].nCurrentPos + 1; }
int actGridCol() { return grdCuesLayoutInUse(gnOperMode).aCol[JIX_GRDCUES_COL_AC].nCurrentPos + 1; }

// The marks of a text in a grid column.
uint8_t marksOfText(int nGridCol, const std::string& sText) {
  const tyRowMarks& m = gRowMarks;
  if (nGridCol == m.nStateCol && sText == m.sNext) return kMarkNext;
  if (nGridCol == m.nActCol && sText == m.sLinked) return kMarkLinked;
  return 0;
}

// The marks of row nRow read from its cells.
uint8_t marksOfRow(const tyMyGrid* g, int nRow) {
  const std::vector<std::string>& aRow = g->aText[static_cast<size_t>(nRow + 1)];
  uint8_t n = 0;
  for (int nCol : {gRowMarks.nStateCol, gRowMarks.nActCol})
    if (nCol >= 1 && nCol <= g->nLastCol) n |= marksOfText(nCol, aRow[static_cast<size_t>(nCol)]);
  return n;
}

void takeRowMarks(const tyMyGrid* g) {
  tyRowMarks& m = gRowMarks;
  m.nStateCol = stateGridCol();
  m.nActCol = actGridCol();
  m.sNext = grText.sNextManual;
  m.sLinked = Lang("Common", "Linked");
  m.aBits.assign(static_cast<size_t>(g->nLastRow), 0);
  for (int r = 0; r < g->nLastRow; ++r) m.aBits[static_cast<size_t>(r)] = marksOfRow(g, r);
  m.bKept = true;
}

bool rowMarksHold(const tyMyGrid* g) {
  const tyRowMarks& m = gRowMarks;
  return m.bKept && static_cast<int>(m.aBits.size()) == g->nLastRow && m.nStateCol == stateGridCol() &&
         m.nActCol == actGridCol() && m.sNext == grText.sNextManual && m.sLinked == Lang("Common", "Linked");
}

// A cell of row nRow was given sText.
void markCell(int nRow, int nGridCol, const std::string& sText) {
  tyRowMarks& m = gRowMarks;
  if (!m.bKept || nRow < 0 || nRow >= static_cast<int>(m.aBits.size())) return;
  if (nGridCol != m.nStateCol && nGridCol != m.nActCol) return;
  uint8_t& n = m.aBits[static_cast<size_t>(nRow)];
  n = static_cast<uint8_t>((n & ~(nGridCol == m.nStateCol ? kMarkNext : kMarkLinked)) | marksOfText(nGridCol, sText));
}

// The end row's label, in the first column.
void writeEndRow(tyMyGrid* g) {
  if (g->nLastCol < 1) return;
  const std::string sEnd = Lang("CueType", "End");
  MyGrid_SetText(gnGrdCues, gnGrdCuesEndRow + 1, 1, sEnd);
  markCell(gnGrdCuesEndRow, 1, sEnd);
}

bool gbGridPaintHeld = false;

void drawGrid() {
  if (paintHeld()) {
    gbGridPaintHeld = true;
    return;
  }
  if (tyMyGrid* g = grid(); g && !gbFillingGrid) _MyGrid_Draw(g);
}

// A playing cue shows the running colours, except a hibernating one, which
// keeps its own; so does a playlist waiting out a transition's wait between
// its items, which plays on.
bool showsRunningColours(int nState) {
  if (nState == JIX_CUE_STATE_AUD_COUNTDOWN_TO_START) return true;
  return nState >= JIX_CUE_STATE_FADING_IN && nState <= JIX_CUE_STATE_FADING_OUT &&
         nState != JIX_CUE_STATE_HIBERNATING;
}

bool isCountingDown(int nState) {
  return nState >= JIX_CUE_STATE_COUNTDOWN_TO_START && nState <= JIX_CUE_STATE_SUB_COUNTDOWN_TO_START;
}

void itemColors(int nItem, int& nBack, int& nText) {
  nBack = getBackColorFromColorScheme(nItem);
  nText = getTextColorFromColorScheme(nItem);
}

// The row's style with these colours (one style per colour pair).
int rowStyle(int nBack, int nText) {
  auto it = gRowStyles.find({nBack, nText});
  if (it != gRowStyles.end()) return it->second;
  const int n = MyGrid_AddNewStyle(gnGrdCues);
  tyMyGrid* g = grid();
  g->aStyle[n].nBackColor = nBack;
  g->aStyle[n].nTextColor = nText;
  gRowStyles[{nBack, nText}] = n;
  return n;
}

void setRowColors(int nRow, int nBack, int nText) {
  tyMyGrid* g = grid();
  if (!g || !validRow(nRow)) return;
  const tyMyGridStyle& shown = _MyGrid_SelectStyle(g, nRow + 1, 1);
  if (shown.nBackColor == nBack && shown.nTextColor == nText) return;
  MyGrid_AssignStyle(gnGrdCues, nRow + 1, MYGRID_ALL_DATA, rowStyle(nBack, nText));
  noteRowWritten(nRow);
  drawGrid();
}

void clearGridSelection() {
  if (tyMyGrid* g = grid()) {
    // The current cell goes to the title row, so that the grid taking the
    // focus (a right click) selects no cue row either, and to the hidden
    // row-number column, which the grid cannot scroll to: taking the focus
    // scrolls no columns out of view. A block a click dragged over other
    // rows goes too.
    g->nSelRow = g->nSelCol = -1;
    g->nCurRow = 0;
    g->nCurCol = 0;
    g->nBlockEndRow = g->nBlockEndCol = 0;
    g->rSelection = {};
  }
}

int selectedRow() {
  tyMyGrid* g = grid();
  return g && g->nSelRow >= 1 ? g->nSelRow - 1 : -1;
}

// Replaceable: the error stays in its row's colours, so the next message,
// of whatever kind, may take the line over.
void showStatusError(int nCuePtr) {
  WMN_setStatusField(aCue[nCuePtr].sCue + ": " + aCue[nCuePtr].sErrorMsg, kStatusKind, 0, 1);
}

// The state cell of a cue that is the position now, or was until now.
void refreshPositionCue(int nCuePtr) {
  if (nCuePtr >= gnCueEnd) return;
  if (aCue[nCuePtr].nCueState == JIX_CUE_STATE_ERROR) showStatusError(nCuePtr);
  else if (aCue[nCuePtr].nCueState == JIX_CUE_STATE_READY && aCue[nCuePtr].nGrdCuesRow >= 0)
    WMN_setGrdCuesCellValue(aCue[nCuePtr].nGrdCuesRow, JIX_GRDCUES_COL_CS, getCueStateForGrid(nCuePtr));
}

bool clicksIgnored() { return gnGrdCues == 0 || gbInitialising || gbLoadingCueFile || gbClosingDown; }

// Clicks while an exclusive cue plays leave the position where it is.
bool refusedForExclusiveCue() {
  const int nExcl = checkExclusiveCuePlaying();
  if (nExcl < 0) return false;
  WMN_setStatusField(LangWithParams("WMN", "ExclCueRun", aCue[nExcl].sCue), kStatusKind, 0);
  highlightLine(gnLastHighlightedCue);
  return true;
}

// The id of the cue of each grid row (0 for the end row), as the rows are
// numbered now.
std::vector<int> rowCueIds() {
  std::vector<int> a(static_cast<size_t>(gnGrdCuesEndRow) + 1, 0);
  for (int i = 1; i <= gnLastCue; ++i) {
    const int r = aCue[i].nGrdCuesRow;
    if (r >= 0 && r < gnGrdCuesEndRow) a[static_cast<size_t>(r)] = aCue[i].nCueId;
  }
  return a;
}

std::string cueColumnText(const tyCue& c) {
  std::string s = c.sCue;
  if (c.nFirstSubIndex >= 0) {
    if (aSub[c.nFirstSubIndex].nNextSubIndex >= 0) s += "+";
    if (c.bContainsGapless) s += " //";
  }
  return s;
}

}  // namespace

int WMN_createGrdCues(int nWindow, int x, int y, int w, int h) {
  WMN_freeGrdCues();
  const int n = MyGrid_New(nWindow, GUI_ANY, x, y, w, h, 0, JIX_GRDCUES_LAST_COL + 1, 1);
  if (n <= 0) return 0;
  gnGrdCues = n;
  for (tyGrdCuesLayout& l : gaGrdCuesLayout) l.nGadgetNo = n;
  // The operator reorders the columns by dragging their titles, unless
  // editing is locked as the grid is made (at start-up).
  if (!gbEditorAndOptionsLocked)
    if (tyMyGrid* g = MyGrid_Record(n)) g->fnColumnDropped = WMN_moveGridColumn;
  gRowStyles.clear();
  gRowMarks.bKept = false;
  return n;
}

void WMN_freeGrdCues() {
  if (gnGrdCues) MyGrid_Free(gnGrdCues);
  gnGrdCues = 0;
  gRowStyles.clear();
  gRowMarks.bKept = false;
  gbGridPopulated = false;
}

// Rebuilding the columns resets the grid's styles and texts, so the row
// styles and marks go too.
void forgetGrdCuesRowStyles() {
  gRowStyles.clear();
  gRowMarks.bKept = false;
}

namespace {

// Whether the activation a row shows can rest on another cue whatever the
// row shows now: an automatic start after a named cue shows that cue as it
// is found now, and a first item linked to another cue's reads as linked.
// The cue's own fields are looked at before its first item's link. Asked
// of every shown cue in the numbering's walk, so taken in line there.
[[gnu::always_inline]] inline bool activationRestsOnAnotherCue(const tyCue& c) {
  if ((c.nActivationMethod == JIX_ACT_AUTO || c.nActivationMethod == JIX_ACT_AUTO_PLUS_CONF) &&
      c.nAutoActPosn != 4 && c.nAutoActCueSelType != 1)
    return true;
  const int j = c.nFirstSubIndex;
  if (j < 0) return false;
  const int k = aSub[j].nFirstAudIndex;
  return k >= 0 && aAud[k].nLinkedToAudPtr >= 0;
}

// What the refresh needs of a shown cue besides its row: the cue and
// whether its activation can rest on another cue.
struct tyShownCue {
  int nCuePtr;
  bool bRestsOnAnotherCue;
};
std::vector<tyShownCue> gaShownCues;

// Each cue's grid row as the cues are now (-1 for a cue not shown), and the
// end row's; with pIds, in the same walk, what rowCueIds gives after it: the
// rows are numbered in cue order, so that each shown cue's id goes at the
// end of the list, but the end cue's row is the end row's (0). With pShown,
// also in that walk, each shown cue in row order in its first gnGrdCuesEndRow
// places (the list is only ever made longer, so that the walk writes each
// place as it goes), so that the refresh after it reads no cue's record
// again but those it fills. With pToolBar, what the tool bar's cue buttons
// follow (the fields it reads share the record's line with the hide option
// and the grid row). What is taken is chosen at compile time, so that a
// walk that takes less pays nothing for the rest at each cue.
template <bool kShown, bool kToolBar>
void numberGridRowsTaking(std::vector<int>* pIds, std::vector<tyShownCue>* pShown, tyToolBarCues* pToolBar) {
  if (pIds) {
    pIds->clear();
    pIds->reserve(static_cast<size_t>(gnLastCue) + 1);
  }
  tyShownCue* aShown = nullptr;
  if constexpr (kShown) {
    if (pShown->size() < static_cast<size_t>(gnLastCue)) pShown->resize(static_cast<size_t>(gnLastCue));
    aShown = pShown->data();
  }
  tyToolBarCues toolBar;
  int nRow = -1;
  for (int i = 1; i <= gnLastCue; ++i) {
    tyCue& c = aCue[i];
    const bool shown = c.bCueCurrentlyEnabled && c.nCueState != JIX_CUE_STATE_IGNORED && c.nHideCueOpt != 2;
    if constexpr (kToolBar)
      if (c.bCueCurrentlyEnabled) toolBar.count(c);
    c.nGrdCuesRow = shown ? ++nRow : -1;
    if (!shown) continue;
    if (pIds) pIds->push_back(i == gnCueEnd ? 0 : c.nCueId);
    if constexpr (kShown) aShown[nRow] = {i, activationRestsOnAnotherCue(c)};
  }
  if constexpr (kToolBar) *pToolBar = toolBar;
  ++nRow;
  aCue.ensureSize(gnCueEnd + 1);
  aCue[gnCueEnd].nGrdCuesRow = nRow;
  gnGrdCuesEndRow = nRow;
  if (pIds) pIds->push_back(0);
}

void numberGridRows(std::vector<int>* pIds = nullptr, std::vector<tyShownCue>* pShown = nullptr,
                    tyToolBarCues* pToolBar = nullptr) {
  if (pShown && pToolBar) numberGridRowsTaking<true, true>(pIds, pShown, pToolBar);
  else if (pShown) numberGridRowsTaking<true, false>(pIds, pShown, nullptr);
  else if (pToolBar) numberGridRowsTaking<false, true>(pIds, nullptr, pToolBar);
  else numberGridRowsTaking<false, false>(pIds, nullptr, nullptr);
}

}  // namespace

void setGrdCuesRowNos() {
  // Whether the rows shown are in step is asked only where the walk that
  // numbers the rows can tell it.
  const bool bAsk = gbGridPopulated && !gbFillingGrid && onMainThread() && !gbRowsOutOfStep;
  std::vector<int> aIds;
  numberGridRows(bAsk ? &aIds : nullptr);
  if (!gbGridPopulated || gbFillingGrid) return;
  if (!onMainThread()) gbRowIdsLost = true;
  else if (!gbRowsOutOfStep) gbRowsOutOfStep = aIds != gaRowCueIds;
}

void populateGrid() {
  // A large production's rows take long, the cue list held.
  const LongLockHold longHold;
  gbCallPopulateGrid = false;
  tyMyGrid* g = grid();
  gnLastHighlightedCue = -1;
  setGrdCuesRowNos();
  if (!g) return;
  gbFillingGrid = true;
  MyGrid_NoRedraw(gnGrdCues);
  // Drop the old rows with their colours, keeping the titles and the columns' styles.
  _MyGrid_ChangeRowCount(g, 0);
  _MyGrid_DropRowStyles(g, 1);
  WMN_setCueListFontSize();
  _MyGrid_ChangeRowCount(g, gnGrdCuesEndRow + 1);
  clearGridSelection();
  if (gnGrdCuesRowHeight > 0) _MyGrid_SetRowHeight(g, MYGRID_ALL, gnGrdCuesRowHeight, false);
  for (int r = 1; r <= g->nLastRow; ++r) g->aText[r][0].clear();
  gRowMarks.bKept = false;
  for (int i = 1; i <= gnLastCue; ++i)
    if (aCue[i].nGrdCuesRow >= 0) loadGridRow(i);
  writeEndRow(g);
  colorLine(gnCueEnd);
  takeRowMarks(g);
  gbFillingGrid = false;
  MyGrid_Redraw(gnGrdCues);
  gbGridPopulated = true;
  gaRowCueIds = rowCueIds();
  gbRowsOutOfStep = false;
  gbRowIdsLost = false;
}

bool updateGridRows(tyToolBarCues* pToolBar) {
  tyMyGrid* g = grid();
  if (!g || !gbGridPopulated || gbFillingGrid || gbRowIdsLost) return false;
  // The rows the grid shows must still be those the ids tell.
  if (static_cast<int>(gaRowCueIds.size()) != g->nLastRow) return false;
  // The rows are made to match the ids below, so whether they are in step
  // meanwhile needs no asking.
  std::vector<int> aWant;
  numberGridRows(&aWant, &gaShownCues, pToolBar);
  if (!onMainThread()) gbRowIdsLost = true;
  const int nWant = static_cast<int>(aWant.size()), nHave = static_cast<int>(gaRowCueIds.size());
  int nSame = 0;
  while (nSame < nWant && nSame < nHave && aWant[static_cast<size_t>(nSame)] == gaRowCueIds[static_cast<size_t>(nSame)])
    nSame++;
  int nSameEnd = 0;
  while (nSameEnd < nWant - nSame && nSameEnd < nHave - nSame &&
         aWant[static_cast<size_t>(nWant - 1 - nSameEnd)] == gaRowCueIds[static_cast<size_t>(nHave - 1 - nSameEnd)])
    nSameEnd++;
  const int nRemove = nHave - nSame - nSameEnd, nInsert = nWant - nSame - nSameEnd;
  // The row highlighted before is coloured again as a refill colours it (the
  // caller highlights again where it must).
  const int nWasHighlightedRow = gnHighlightedRow;
  gnLastHighlightedCue = -1;
  gbFillingGrid = true;
  MyGrid_NoRedraw(gnGrdCues);
  if (!rowMarksHold(g)) takeRowMarks(g);
  // The rows put in have the list's row height. The scroll limits, which
  // walk every row, are worked out once, with the rows and the view in place.
  if (nRemove > 0 || nInsert > 0) {
    _MyGrid_ReplaceRows(g, nSame + 1, nRemove, nInsert, gnGrdCuesRowHeight > 0 ? gnGrdCuesRowHeight : 20, false);
    // The marks move with their rows; the rows put in are empty.
    std::vector<uint8_t>& aBits = gRowMarks.aBits;
    const auto first = aBits.begin() + static_cast<std::ptrdiff_t>(nSame);
    aBits.insert(aBits.erase(first, first + nRemove), static_cast<size_t>(nInsert),
                 static_cast<uint8_t>(marksOfText(gRowMarks.nStateCol, "") | marksOfText(gRowMarks.nActCol, "")));
  }
  // The view starts again from the first row and is then placed about the
  // cue to go, as after a refill, rather than following the rows it showed.
  g->nTopRow = 1;
  _MyGrid_AdjustScrolls(g);
  setMainThreadRequest(JIX_MTR_SET_GRID_WINDOW);
  clearGridSelection();
  // A row put in is filled with its cue. A row kept shows its cue as
  // before, except where the position or the highlight, which name cues by
  // index, now fall on other cues: the rows they fall on, the row
  // highlighted before and a row still reading as the next cue are filled
  // again. So is a row whose activation no longer reads as it did where it
  // can rest on another cue: an automatic start after a named cue shows
  // that cue as it is found now, and an item linked to another cue's reads
  // as linked, which a cue put in or taken out elsewhere can change.
  int nRowNow = -1;
  if (nWasHighlightedRow >= 0 && nWasHighlightedRow < nSame) nRowNow = nWasHighlightedRow;
  else if (nWasHighlightedRow >= nHave - nSameEnd) nRowNow = nWasHighlightedRow + nWant - nHave;
  const int nStateCol = gRowMarks.nStateCol, nActCol = gRowMarks.nActCol;
  const bool bStateShown = nStateCol >= 1 && nStateCol <= g->nLastCol;
  const bool bActShown = nActCol >= 1 && nActCol <= g->nLastCol;
  // One walk of the rows shown fills both: filling a row writes that row
  // alone and reads none that the tests of another read. The tests that
  // need no cell come first: the row's marks tell what its state and
  // activation cells read as, and its activation cell is read only where
  // it decides. The numbering's walk took what they need of each cue.
  const std::vector<uint8_t>& aMarks = gRowMarks.aBits;
  const tyShownCue* const aShown = gaShownCues.data();
  for (size_t n = 0; n < static_cast<size_t>(gnGrdCuesEndRow); ++n) {
    const int i = aShown[n].nCuePtr;
    // The end cue among the cues (as while a cue is put in) has the end row.
    const int r = i == gnCueEnd ? gnGrdCuesEndRow : static_cast<int>(n);
    if ((r >= nSame && r < nSame + nInsert) || i == gnCueToGo || i == gnHighlightedCue || r == nRowNow) {
      loadGridRow(i);
      continue;
    }
    const uint8_t nMarks = aMarks[static_cast<size_t>(r)];
    if (bStateShown && (nMarks & kMarkNext)) {
      loadGridRow(i);
      continue;
    }
    if (!bActShown || !(aShown[n].bRestsOnAnotherCue || (nMarks & kMarkLinked) != 0)) continue;
    if (g->aText[static_cast<size_t>(r + 1)][static_cast<size_t>(nActCol)] != getCueActivationMethodForDisplay(i))
      loadGridRow(i);
  }
  if (gnCueEnd > 0 && gnGrdCuesEndRow >= nSame && gnGrdCuesEndRow < nSame + nInsert) {
    writeEndRow(g);
    colorLine(gnCueEnd);
  }
  gbFillingGrid = false;
  MyGrid_Redraw(gnGrdCues);
  gaRowCueIds = std::move(aWant);
  gbRowsOutOfStep = false;
  return true;
}

void loadGridRow(int nCuePtr) {
  if (gbClosingDown) return;
  // Another thread's request is queued whatever the editor is doing: the
  // editor's filling of its panels holds back only the main thread's own
  // refreshes, and the request is served once it is over.
  if (!onMainThread()) {
    samAddRequest("loadGridRow", JIX_SAM_LOAD_GRID_ROW, nCuePtr);
    return;
  }
  if (gbInDisplayCue || gbInDisplaySub) return;
  if (nCuePtr < 1 || nCuePtr > gnLastCue || aCue[nCuePtr].nGrdCuesRow < 0) return;
  const tyCue& c = aCue[nCuePtr];
  const int s = c.nFirstSubIndex;
  const int r = c.nGrdCuesRow;
  std::string cueType;
  if (s >= 0) cueType = decodeSubTypeL(aSub[s].sSubType, s) + (c.bExclusive ? " *" : "");
  WMN_setGrdCuesCellValue(r, JIX_GRDCUES_COL_CU, cueColumnText(c));
  WMN_setGrdCuesCellValue(r, JIX_GRDCUES_COL_PG, c.sPageNo);
  WMN_setGrdCuesCellValue(r, JIX_GRDCUES_COL_DE, c.sDescr);
  WMN_setGrdCuesCellValue(r, JIX_GRDCUES_COL_CT, cueType);
  WMN_setGrdCuesCellValue(r, JIX_GRDCUES_COL_CS, getCueStateForGrid(nCuePtr));
  WMN_setGrdCuesCellValue(r, JIX_GRDCUES_COL_AC, getCueActivationMethodForDisplay(nCuePtr));
  WMN_setGrdCuesCellValue(r, JIX_GRDCUES_COL_FN, getSubFileNameForGrid(s));
  WMN_setGrdCuesCellValue(r, JIX_GRDCUES_COL_DU, getLengthForGrid(nCuePtr));
  WMN_setGrdCuesCellValue(r, JIX_GRDCUES_COL_SD, loadDevInfoForSub(s, 1));
  WMN_setGrdCuesCellValue(r, JIX_GRDCUES_COL_WR, c.sWhenReqd);
  WMN_setGrdCuesCellValue(r, JIX_GRDCUES_COL_MC, c.sMidiCue);
  WMN_setGrdCuesCellValue(r, JIX_GRDCUES_COL_FT, getSubFileTypeForGrid(s));
  colorLine(nCuePtr);
  // The row now shows this cue whole.
  if (gbRowsOutOfStep && r < static_cast<int>(gaRowCueIds.size())) gaRowCueIds[static_cast<size_t>(r)] = c.nCueId;
}

void loadGridRowsActingOn(int nCuePtr) {
  if (nCuePtr < 1 || nCuePtr > gnLastCue) return;
  for (int i = 1; i <= gnLastCue; i++) {
    const int j = aCue[i].nFirstSubIndex;  // the row shows the first sub-cue
    if (i == nCuePtr || j < 1 || j > gnLastSub || !aSub[j].bSubTypeS) continue;
    const tySub& s = aSub[j];
    for (int r = 0; r < JIX_MAX_SFR; r++) {
      const int t = s.nSFRSubPtr[r];
      if (s.nSFRCuePtr[r] == nCuePtr || (t >= 1 && t <= gnLastSub && aSub[t].nCueIndex == nCuePtr)) {
        loadGridRow(i);
        break;
      }
    }
  }
}

void WMN_setGrdCuesCellValue(int nRow, int nCol, const std::string& sText) {
  tyMyGrid* g = grid();
  if (!g || nRow < 0 || nRow >= g->nLastRow || nCol < 0 || nCol > JIX_GRDCUES_LAST_COL) return;
  const int nPos = grdCuesLayoutInUse(gnOperMode).aCol[nCol].nCurrentPos;
  if (nPos < 0 || nPos + 1 > g->nLastCol) return;
  // The list holds of a text what a cell could ever show of it.
  const std::string sShown(guiFirstChars(sText));
  if (MyGrid_GetText(gnGrdCues, nRow + 1, nPos + 1) == sShown) return;
  MyGrid_SetText(gnGrdCues, nRow + 1, nPos + 1, sShown);
  markCell(nRow, nPos + 1, sShown);
  noteRowWritten(nRow);
  drawGrid();
}

void colorLine(int nCuePtr) {
  if (!onMainThread()) {
    samAddRequest("colorLine", JIX_SAM_UPDATE_SCREEN_FOR_CUE, nCuePtr, 0.0f, 0);
    return;
  }
  if (!grid() || !validCueOrEnd(nCuePtr)) return;
  int nItem = -1, nBack = 0, nText = 0;
  bool bApply = false;
  const tyCue& c = aCue[nCuePtr];
  const bool bEnd = nCuePtr == gnCueEnd;
  const bool bSpecial = !bEnd && (c.bHotkey || c.bExtAct || c.bCallable);
  if (bEnd) {
    nItem = kColorEnd;
  } else if (c.nCueState == JIX_CUE_STATE_ERROR) {
    nBack = kErrorBack;
    nText = kErrorText;
  } else if (c.bHotkey || c.bExtAct) {
    nItem = kColorHotkey;
    bApply = true;
  } else if (c.bCallable) {
    nItem = kColorCallable;
    bApply = true;
  } else {
    nBack = c.nBackColor;
    nText = c.nTextColor;
    bApply = true;
  }
  if (!bEnd && nCuePtr != gnHighlightedCue) {
    if (c.nCueState == JIX_CUE_STATE_COMPLETED && !bSpecial) {
      nItem = kColorCompleted;
      bApply = false;
    } else if (showsRunningColours(c.nCueState)) {
      nItem = kColorRunning;
      bApply = false;
    } else if (isCountingDown(c.nCueState)) {
      nItem = kColorCountdown;
      bApply = false;
    }
  }
  if (nItem >= 0) itemColors(nItem, nBack, nText);
  // The scheme's next-cue action tells the position from the other cues; the
  // state colours and the error colours stay as they are.
  if (bApply) {
    if (nCuePtr == gnHighlightedCue) setColorsForNextManualCue(nBack, nText, nBack, nText);
    else setColorsForOtherCues(nBack, nText, nBack, nText);
  }
  setRowColors(c.nGrdCuesRow, nBack, nText);
}

void highlightLine(int nCuePtr) {
  if (!onMainThread()) {
    gnPendingHighlightCue = nCuePtr;
    setMainThreadRequest(JIX_MTR_HIGHLIGHT_LINE);
    return;
  }
  if (nCuePtr <= 0 || nCuePtr > gnCueEnd) return;
  gnHighlightedCue = nCuePtr;
  gnHighlightedRow = aCue[nCuePtr].nGrdCuesRow;
  const int p = gnLastHighlightedCue;
  // The row left is coloured again even when the new position has no row
  // (a cue hidden from the list): it would otherwise stay marked.
  if (p != nCuePtr && p >= 1 && p <= gnCueEnd) {
    colorLine(p);
    refreshPositionCue(p);
  }
  if (!gaOperModeOptions[gnOperMode == 1 ? 1 : 0].bHideCueList) {
    readGrdCuesRowInfo();
    if (selectedRow() != gnHighlightedRow) clearGridSelection();
  }
  colorLine(nCuePtr);
  gnLastHighlightedCue = nCuePtr;
  refreshPositionCue(nCuePtr);
}

void updateGrid(int nCuePtr) {
  if (gbClosingDown || !grid()) return;
  if (!onMainThread()) {
    samAddRequest("updateGrid", JIX_SAM_UPDATE_GRID, nCuePtr);
    return;
  }
  if (!validCueOrEnd(nCuePtr)) return;
  tyCue& c = aCue[nCuePtr];
  c.bCallUpdateGrid = false;
  if (!validRow(c.nGrdCuesRow)) return;
  if (nCuePtr < gnCueEnd) {
    if (c.nCueState == JIX_CUE_STATE_COUNTDOWN_TO_START) {
      const int nInterval = gnGUISpeedLimiter.load();
      // A time left above the one shown is a countdown begun again, shown at once.
      if (nInterval <= 0 || c.nGridTimeShown - c.nCountdownRemaining > nInterval ||
          c.nCountdownRemaining > c.nGridTimeShown) {
        WMN_setGrdCuesCellValue(c.nGrdCuesRow, JIX_GRDCUES_COL_CS,
                                timeToString(c.nCountdownRemaining, c.nAutoActTime, false));
        c.nGridTimeShown = c.nCountdownRemaining;
      }
    } else {
      WMN_setGrdCuesCellValue(c.nGrdCuesRow, JIX_GRDCUES_COL_CS, getCueStateForGrid(nCuePtr));
      colorLine(nCuePtr);
    }
  }
  if (gnHighlightedCue >= 0 && gnHighlightedCue != gnLastHighlightedCue) {
    highlightLine(gnHighlightedCue);
    setNavigateButtons();
  }
}

void updateScreenForCue(int nCuePtr, int bStandbyToo) {
  if (!onMainThread()) {
    samAddRequest("updateScreenForCue", JIX_SAM_UPDATE_SCREEN_FOR_CUE, nCuePtr, 0.0f, bStandbyToo);
    return;
  }
  if (!validCueOrEnd(nCuePtr)) return;
  colorLine(nCuePtr);
  if (nCuePtr < gnCueEnd) {
    WMN_setGrdCuesCellValue(aCue[nCuePtr].nGrdCuesRow, JIX_GRDCUES_COL_CS, getCueStateForGrid(nCuePtr));
    WMN_setGrdCuesCellValue(aCue[nCuePtr].nGrdCuesRow, JIX_GRDCUES_COL_AC,
                            getCueActivationMethodForDisplay(nCuePtr));
    if (bStandbyToo) WMN_setStandbyGo(true, LangWithParams("Menu", "mnuStandbyCueGo", aCue[nCuePtr].sCue));
  }
}

void setGridRow(int nCuePtr) {
  if (!onMainThread()) {
    samAddRequest("setGridRow", JIX_SAM_SET_GRID_ROW, nCuePtr);
    return;
  }
  const int nRow = cueRow(nCuePtr);
  tyMyGrid* g = grid();
  if (!g || !validRow(nRow)) return;
  g->nSelRow = g->nCurRow = nRow + 1;
  g->nSelCol = g->nCurCol = 1;
  drawGrid();
}

void paintGridIfHeld() {
  if (!gbGridPaintHeld) return;
  gbGridPaintHeld = false;
  drawGrid();
}

void WMN_refreshGrdCues() {
  if (gbInitialising || gbClosingDown || !grid()) return;
  _MyGrid_Draw(grid());
}

int getCuePtrForGridRow(int nRow) {
  if (nRow == gnGrdCuesEndRow) return gnCueEnd;
  for (int i = 1; i <= gnLastCue; ++i)
    if (aCue[i].nGrdCuesRow == nRow) return i;
  return -1;
}

bool gridFilled() { return gbGridPopulated; }

void WMN_grdCues_Click() {
  if (clicksIgnored()) return;
  const int nRow = selectedRow();
  const int c = nRow >= 0 ? getCuePtrForGridRow(nRow) : -1;
  int nAction = grProd.nGridClickAction;
  if (nAction == 1 && c < 0) nAction = 0;
  if (nAction == 1) {
    setGridClickCue(c);
    // The pre-opening this asks for keeps the clicked cue's files open
    // beyond the limits, which the ready cues before it may fill.
    setCueToGo(1, c);
    gbHoldGridWindow = true;
    return;
  }
  if (nAction == 2) {
    clearGridSelection();
    highlightLine(gnLastHighlightedCue);
    return;
  }
  if (refusedForExclusiveCue()) return;
  gbHoldGridWindow = true;
  if (nRow >= 0 && c >= 0) {
    const int64_t now = sysMilliseconds();
    const bool bSecond = !gbEditorAndOptionsLocked && nRow == gnLastGridClickRow &&
                         now - gqLastGridClickTime <= grGeneralOptions.nDoubleClickTime;
    gnLastGridClickRow = nRow;
    gqLastGridClickTime = now;
    const std::string label = c < gnCueEnd ? aCue[c].sCue : Lang("CueType", "End");
    if (bSecond) {
      logKeyEvent("WMN_grdCues_Click", "calling callEditor(" + label + ")");
      callEditor(c);
    } else {
      logKeyEvent("WMN_grdCues_Click", "calling GoToCue(" + label + ", #True, #True)");
      GoToCue(c, 1, 1);
    }
  }
  clearGridSelection();
  drawGrid();
}

void WMN_grdCues_DblClick() {
  if (clicksIgnored()) return;
  if (refusedForExclusiveCue()) return;
  if (!gbEditorAndOptionsLocked) {
    if (selectedRow() >= 0) callEditor(-1);
    else if (gnLastGridClickRow >= 0) callEditor(getCuePtrForGridRow(gnLastGridClickRow));
  }
  clearGridSelection();
  drawGrid();
}
