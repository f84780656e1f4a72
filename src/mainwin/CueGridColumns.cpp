// The cue grid's columns: titles, default widths and order, the stored
// layout, rebuilding the columns, the cue-list font, the view that follows
// the playing cues, and the right button taken away from the grid.
#include "common/StringUtils.h"
#include "mainwin/CueGrid.h"
#include "mainwin/MainWindowLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/DisplayTexts.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/GoControl.h"
#include "playback/WorkerThreads.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/GridInfo.h"
#include "ui/MyGrid.h"
#include "ui/PreWindows.h"

JixWindowProc gpfnPrevCuesProc = nullptr;
JixWindowProc gpfnPrevHotkeysProc = nullptr;
int gnGrdCuesRowHeight = 0;

namespace {

constexpr int kCueListFont = 35;
constexpr int kMinShownWidth = 10;
constexpr int kHeaderBack = 0xF0F0F0;
constexpr int kFocusPlaying = 1;

struct tyColumnDef {
  const char* sCode;
  const char* sTitleKey;
  const char* sSample;
  int nDefaultPos;
};

// In column-number order.
const tyColumnDef kColumns[JIX_GRDCUES_LAST_COL + 1] = {
    {"CU", "Cue", "S/C 999S-", 0},
    {"DE", "Description", "This is a description of a show cue", 2},
    {"CT", "CueType", "Snd,LvlChg&Stp--", 3},
    {"CS", "State", "Count Down--", 4},
    {"AC", "Activation", "HKey (Trig) F3----", 5},
    {"FN", "FileInfo", "wwwwwwwwwwwwwwwwww.wav", 6},
    {"DU", "Length", "88:88.888--", 7},
    {"SD", "Device", "V:1 A:Rear Stg--", 8},
    {"WR", "WhenReqd", "This is a when required desc", -1},
    {"MC", "MIDICue", "MIDI/DMX Cue", -1},
    {"FT", "FileType", "WAV (44100Hz, 16 Bit, Stereo)---", -1},
    {"PG", "Page", "p1234xx", 1},
};

int currentMode() { return gnOperMode == 1 ? 1 : 0; }

tyMyGrid* grid() { return gnGrdCues ? MyGrid_Record(gnGrdCues) : nullptr; }

// The shown columns by their layout positions, left to right; a gap in the
// positions closes up.
std::vector<int> shownColumnsInOrder(const tyGrdCuesLayout& l) {
  std::vector<int> order;
  for (int p = 0; p <= l.nLastColNo; ++p)
    for (int c = 0; c <= l.nLastColNo; ++c)
      if (l.aCol[c].nLayoutPos == p) {
        order.push_back(c);
        break;
      }
  return order;
}

int gridFont() {
  tyMyGrid* g = grid();
  return g && !g->aStyle.empty() ? g->aStyle[0].nFont : 0;
}

// Pixel width of each column's sample text in the grid's font (0 without a grid).
std::array<int, JIX_GRDCUES_LAST_COL + 1> sampleWidths() {
  std::array<int, JIX_GRDCUES_LAST_COL + 1> w{};
  tyMyGrid* g = grid();
  if (!g || !guiStartDrawingWindow(g->nWindow)) return w;
  if (guiIsFont(gridFont())) guiDrawingFont(gridFont());
  for (int c = 0; c <= JIX_GRDCUES_LAST_COL; ++c) w[c] = guiTextWidth(kColumns[c].sSample);
  w[JIX_GRDCUES_COL_CS] = std::max(w[JIX_GRDCUES_COL_CS], guiTextWidth(Lang("Common", "NextManual") + "----"));
  // The state column as wide as the longest state a show shows in it in the
  // chosen language (completed, counting down, fading in, live...).
  for (int nState = 0; nState <= JIX_CUE_STATE_IGNORED; nState++)
    w[JIX_GRDCUES_COL_CS] = std::max(w[JIX_GRDCUES_COL_CS], guiTextWidth(decodeCueStateL(nState, 0) + "--"));
  w[JIX_GRDCUES_COL_CS] = std::max(w[JIX_GRDCUES_COL_CS], guiTextWidth(decodeCueStateL(JIX_CUE_STATE_PLAYING, 1) + "--"));
  // The cue-type and activation columns as wide as the longest of the names
  // they show in the chosen language (an exclusive cue's with its mark, a
  // hotkey's with the longest key name).
  for (const char* sType : {"A", "E", "F", "G", "I", "J", "K", "L", "M", "P", "Q", "R", "S", "T", "U"})
    w[JIX_GRDCUES_COL_CT] = std::max(w[JIX_GRDCUES_COL_CT], guiTextWidth(Lang("CueType", sType) + " *--"));
  for (const char* sKey : {"dspHKTrig", "dspHKTogl", "dspHKNote", "dspExtTrig", "dspExtTogl", "dspExtNote"})
    w[JIX_GRDCUES_COL_AC] = std::max(w[JIX_GRDCUES_COL_AC], guiTextWidth(LangWithParams("WEC", sKey, "F12") + "--"));
  guiStopDrawing();
  return w;
}

// Reads a stored layout text into the record: unnamed columns become hidden,
// unknown codes and a second claim on a position are skipped.
void unpackLayout(tyGrdCuesLayout& l, const std::string& sText) {
  if (sText.empty()) return;
  for (tyGrdCuesCol& c : l.aCol) c.nCurrentPos = -1;
  for (const std::string& entry : splitAt(sText, ';')) {
    const std::vector<std::string> f = splitAt(entry, ':');
    int col = -1;
    for (int i = 0; i <= l.nLastColNo; ++i)
      if (l.aCol[i].sCode == f[0]) col = i;
    if (col < 0) continue;
    // A place beyond the last one the grid has (a hand-edited file) is not
    // shown: the column reads as hidden, so that the options list it as such.
    int pos = gridLayoutField(f, 2);
    if (pos < 0 || pos > l.nLastColNo) pos = -1;
    if (pos >= 0 && gridPositionHeldByAnother(l.aCol, size_t(col), pos, &tyGrdCuesCol::nCurrentPos)) continue;
    l.aCol[col].nWidth = gridLayoutField(f, 1);
    l.aCol[col].nCurrentPos = pos;
  }
}

void setupModeDefaults(tyGrdCuesLayout& l, const std::string& sStored,
                       const std::array<int, JIX_GRDCUES_LAST_COL + 1>& widths) {
  l.nLastColNo = JIX_GRDCUES_LAST_COL;
  for (int c = 0; c <= JIX_GRDCUES_LAST_COL; ++c) {
    tyGrdCuesCol& col = l.aCol[c];
    col.sCode = kColumns[c].sCode;
    col.sTitle = Lang("Common", kColumns[c].sTitleKey);
    col.nDefaultWidth = widths[c];
    col.nStartDefaultWidth = widths[c];
    col.nDefaultPos = kColumns[c].nDefaultPos;
    col.nWidth = col.nDefaultWidth;
    col.nCurrentPos = col.nDefaultPos;
  }
  unpackLayout(l, sStored);
  for (tyGrdCuesCol& col : l.aCol) {
    col.bVisible = col.nCurrentPos >= 0;
    if (col.bVisible && col.nWidth < kMinShownWidth) col.nWidth = col.nDefaultWidth;
    col.nSavedWidth = col.nWidth;
    col.nSavedPos = col.nCurrentPos;
    col.nLayoutPos = col.nCurrentPos;
  }
}

// Rows of the cue grid in view and the first of them.
struct tyView {
  int nTop = 0, nVisible = 0, nBottom = 0, nRows = 0;
};

tyView gridView(tyMyGrid* g) {
  tyView v;
  v.nRows = g->nLastRow;
  const int nRowHeight = v.nRows >= 1 ? g->nRowHeight[1] : 0;
  v.nTop = std::max(g->nTopRow - 1, 0);
  // The canvas as it stands: a layout may have moved it without telling the grid.
  const int nHeight = guiIsGadget(g->nCanvas) ? guiGadgetHeight(g->nCanvas) : g->nHeight;
  v.nVisible = nRowHeight > 0 ? nHeight / nRowHeight - 1 : 0;
  v.nBottom = std::min(v.nTop + v.nVisible - 1, v.nRows);
  return v;
}

// Brings a cue-grid row into view with the least scrolling.
void scrollRowIntoView(tyMyGrid* g, int nRow, int nVisible) {
  int top = g->nTopRow - 1;
  if (nRow < top) top = nRow;
  else if (nVisible > 0 && nRow > top + nVisible - 1) top = nRow - nVisible + 1;
  g->nTopRow = std::clamp(top + 1, 1, std::max(g->nLastRow, 1));
}

// A column's default width is its sample's width in the grid's font. When
// the font is made again at another size (the window was resized, or the
// defaults were measured before the grid had its font), every column keeps
// its width in proportion to its sample's: a column at its default takes the
// new default, one the operator widened stays as much wider.
int scaledWidth(int nWidth, int nOld, int nNew) {
  return nWidth == nOld ? nNew : int(std::lround(double(nWidth) * nNew / nOld));
}

void scaleLayoutWidths(tyGrdCuesLayout& l, const std::array<int, JIX_GRDCUES_LAST_COL + 1>& widths) {
  for (int c = 0; c <= JIX_GRDCUES_LAST_COL; ++c) {
    tyGrdCuesCol& col = l.aCol[c];
    const int nOld = col.nDefaultWidth, nNew = widths[c];
    if (nOld <= 0 || nNew <= 0 || nNew == nOld) continue;
    col.nWidth = scaledWidth(col.nWidth, nOld, nNew);
    col.nSavedWidth = scaledWidth(col.nSavedWidth, nOld, nNew);
    col.nDefaultWidth = nNew;
  }
}

void fitColumnsToFont(tyMyGrid* g) {
  const auto widths = sampleWidths();
  // The grid's columns, placed by the record they were built from.
  const tyGrdCuesLayout& shown = grdCuesLayoutInUse(currentMode());
  for (int c = 0; c <= JIX_GRDCUES_LAST_COL; ++c) {
    const tyGrdCuesCol& col = shown.aCol[c];
    const int nOld = col.nDefaultWidth, nNew = widths[c];
    if (nOld <= 0 || nNew <= 0 || nNew == nOld) continue;
    if (col.nCurrentPos >= 0 && col.nCurrentPos + 1 <= g->nLastCol)
      _MyGrid_SetColWidth(g, col.nCurrentPos + 1, scaledWidth(g->nColWidth[col.nCurrentPos + 1], nOld, nNew), false);
  }
  // Every record whose widths count in the font in force: the options
  // window's working copies too, which OK puts in force as they are.
  for (int m = 0; m < 2; ++m) {
    scaleLayoutWidths(gaGrdCuesLayout[m], widths);
    if (gbOptionsWindowOpen) scaleLayoutWidths(maGrdCuesLayout[m], widths);
  }
}

// The font in force is the one the next start makes: it is made from a
// chosen size, the one the preferences keep for the mode in force.
bool fontInForceIsNextStarts() {
  const int nKept = gaOperModeOptions[currentMode()].nCueListFontSize;
  const int nInForce = gbCueListFontFromOptions ? gnOptionsCueListFontSize : nKept;
  return nKept > 0 && nInForce == nKept;
}

// A width as the stored layout keeps it: in the font it is read back in at
// the next start. A chosen size makes that font the one in force. Without
// one the grid's font follows the window's size (a maximised window has a
// larger one, and the columns widen with it), and the next start makes the
// font the grid had at this start: a width stored as it is in a grown font
// would be widened again at the next start, and again at every start after.
int storedWidth(const tyGrdCuesCol& col) {
  if (fontInForceIsNextStarts() || col.nStartDefaultWidth <= 0 || col.nDefaultWidth <= 0 ||
      col.nStartDefaultWidth == col.nDefaultWidth)
    return col.nWidth;
  return int(std::lround(double(col.nWidth) * col.nStartDefaultWidth / col.nDefaultWidth));
}

bool playingForView(const tyCue& c) {
  const bool active = c.nCueState >= JIX_CUE_STATE_COUNTDOWN_TO_START && c.nCueState <= JIX_CUE_STATE_FADING_OUT &&
                      c.nCueState != JIX_CUE_STATE_HIBERNATING;
  return c.nGrdCuesRow >= 0 && active && !c.bHotkey && !c.bExtAct && !c.bCallable;
}

// The mode and grid the grid's columns were last built for: only that mode's
// columns can be read back from the grid.
struct tyColumnsBuilt {
  int nMode = -1;
  int nGrid = 0;
};
tyColumnsBuilt grColumnsBuilt;

bool isRightButtonDown(int nMessage) { return nMessage == JIX_WM_RBUTTONDOWN || nMessage == JIX_WM_NCRBUTTONDOWN; }

}  // namespace

void readGrdCuesRowInfo() {
  tyMyGrid* g = grid();
  grGridRowInfo = tyGridRowInfo{};
  if (!g) return;
  const tyView v = gridView(g);
  grGridRowInfo.nTopRow = v.nTop;
  grGridRowInfo.nVisibleRows = v.nVisible;
  grGridRowInfo.nBottomRow = std::min(v.nBottom, v.nRows - 1);
  grGridRowInfo.nSelectedRow = g->nSelRow >= 1 ? g->nSelRow - 1 : -1;
}

void WMN_setupGridDefaults() {
  const auto widths = sampleWidths();
  for (int m = 0; m < 2; ++m) setupModeDefaults(gaGrdCuesLayout[m], gaOperModeOptions[m].sMainGridColLayout, widths);
}

void WMN_setupGrid() {
  tyGrdCuesLayout l = grdCuesLayoutInUse(currentMode());
  tyMyGrid* g = grid();
  if (!g) return;
  const int nFont = gridFont();
  MyGrid_NoRedraw(gnGrdCues);
  // The displayed order: a cell is always written under its own title.
  const std::vector<int> order = shownColumnsInOrder(l);
  for (tyGrdCuesCol& c : l.aCol) c.nCurrentPos = -1;
  _MyGrid_Reset(g, 0, int(order.size()));
  forgetGrdCuesRowStyles();
  g->aStyle[0].nFont = nFont;
  _MyGrid_SetColWidth(g, 0, -1, false);
  const int nHeader = MyGrid_AddNewStyle(gnGrdCues);
  g->aStyle[nHeader].nBackColor = kHeaderBack;
  MyGrid_AssignStyle(gnGrdCues, 0, MYGRID_ALL, nHeader);
  for (int p = 0; p < int(order.size()); ++p) {
    tyGrdCuesCol& c = l.aCol[order[p]];
    c.nCurrentPos = p;
    MyGrid_SetText(gnGrdCues, 0, p + 1, c.sTitle);
    _MyGrid_SetColWidth(g, p + 1, std::max(c.nWidth, 4), false);
  }
  if (gnGrdCuesRowHeight > 0) _MyGrid_SetRowHeight(g, MYGRID_ALL, gnGrdCuesRowHeight, false);
  l.nLastDisplayedPos = int(order.size()) - 1;
  grdCuesLayoutInUse(currentMode()) = l;
  grColumnsBuilt = {currentMode(), gnGrdCues};
  gbGridPopulated = false;
  MyGrid_Redraw(gnGrdCues);
}

void WMN_setGridWindow() {
  assertThreadProc(JIX_THREAD_MAIN, "WMN_setGridWindow");
  tyMyGrid* g = grid();
  if (gbClosingDown || gnCueToGo < 1 || !g || g->nLastRow < 1) return;
  readGrdCuesRowInfo();
  const tyView v = gridView(g);
  gnGrdCuesVisibleRows = v.nVisible;
  const int V = v.nVisible, T = v.nTop, B = v.nBottom;
  int F, Z;
  if (V >= v.nRows) {
    F = 0;
    Z = v.nRows;
  } else {
    F = T;
    Z = T + V - 1;
    // The rows of the cues started first and last are looked for only where
    // the view follows the cues playing, as no other placing reads them.
    const bool bFollowPlaying = grProd.nFocusPoint == kFocusPlaying && !gbHoldGridWindow;
    int nEarliest = -1, nLatest = -1, nEarliestSeq = 0, nLatestSeq = 0;
    for (int i = 1; bFollowPlaying && i <= gnLastCue; ++i) {
      const tyCue& c = aCue[i];
      if (!playingForView(c)) continue;
      if (nEarliest < 0 || c.nCueStartSeqNo < nEarliestSeq) nEarliest = c.nGrdCuesRow, nEarliestSeq = c.nCueStartSeqNo;
      if (nLatest < 0 || c.nCueStartSeqNo >= nLatestSeq) nLatest = c.nGrdCuesRow, nLatestSeq = c.nCueStartSeqNo;
    }
    if (bFollowPlaying && nLatest >= 0) {
      const int E = nEarliest, L = nLatest;
      if (E == L) {
        if (E < T || E > T + V / 2) {
          F = std::max(E - V / 2, 0);
          Z = F + V - 1;
        }
      } else if (L > B) {
        Z = B;
        F = Z - V + 1;
        if (F < E) {
          F = E;
          Z = F + V - 1;
        }
      } else if (E > T && L > T + V / 2) {
        F = T + 1;
        Z = F + V - 1;
      }
    } else if (gnCueToGoRowNo >= 0) {
      const int R = gnCueToGoRowNo;
      F = R - V / 2;
      Z = R + V / 2 - 1;
      if (F < 0) {
        Z -= F;
        F = 0;
      }
      if (Z > gnGrdCuesEndRow) {
        F -= Z - gnGrdCuesEndRow;
        Z = gnGrdCuesEndRow;
      }
    }
  }
  if (!gaOperModeOptions[currentMode()].bHideCueList) {
    F = std::max(F, 0);
    if (Z > gnGrdCuesEndRow || Z == -1) Z = gnGrdCuesEndRow;
    const int nWasNoRedraw = g->bNoRedraw;
    g->bNoRedraw = 1;
    if (Z >= 0) scrollRowIntoView(g, Z, V);
    if (F >= 0) scrollRowIntoView(g, F, V);
    g->bNoRedraw = nWasNoRedraw;
    _MyGrid_AdjustScrolls(g);
    _MyGrid_Draw(g);
  }
  gnGridWindowTopRow = g->nTopRow - 1;
  highlightLine(gnHighlightedCue);
}

void WMN_setCueListFontSize() {
  setUpWMNFonts(1);
  setMainThreadRequest(JIX_MTR_SET_GRID_WINDOW);
  // A gadget keeps the font it was given: the hotkey list takes the one made now.
  if (gWMN.treHotkeys && guiIsGadget(gWMN.treHotkeys) && guiIsFont(kCueListFont))
    jixSetGadgetFont(gWMN.treHotkeys, kCueListFont);
  tyMyGrid* g = grid();
  if (!g || !guiIsFont(kCueListFont)) return;
  for (tyMyGridStyle& s : g->aStyle) s.nFont = kCueListFont;
  if (guiStartDrawingWindow(g->nWindow)) {
    guiDrawingFont(kCueListFont);
    gnGrdCuesRowHeight = guiTextHeight("Xg") + 6;
    guiStopDrawing();
    _MyGrid_SetRowHeight(g, MYGRID_ALL, gnGrdCuesRowHeight, false);
  }
  fitColumnsToFont(g);
}

void WMN_fitGrdCuesToWidth() {
  tyMyGrid* g = grid();
  if (!g || g->nLastCol < 1 || !guiIsGadget(g->nCanvas)) return;
  int nSum = 0;
  for (int c = 1; c <= g->nLastCol; ++c) nSum += g->nColWidth[c];
  int nAvailable = guiGadgetWidth(g->nCanvas) - 2 * guiEdgeWidth();
  if (gridView(g).nVisible < g->nLastRow) nAvailable -= guiScrollBarWidth();
  const int nLast = g->nLastCol;
  _MyGrid_SetColWidth(g, nLast, std::max(20, g->nColWidth[nLast] + nAvailable - nSum), false);
  _MyGrid_AdjustScrolls(g);
  _MyGrid_Draw(g);
}

std::string WMN_getGridLayoutString(int nOperMode) {
  const int m = nOperMode == 1 ? 1 : 0;
  tyGrdCuesLayout& l = gaGrdCuesLayout[m];
  tyMyGrid* g = grid();
  // A mode whose columns the grid does not show (the one not in force, or
  // the one the options just put in force) keeps the columns of its record.
  const bool fromGrid = g && m == grColumnsBuilt.nMode && gnGrdCues == grColumnsBuilt.nGrid;
  std::string text;
  for (int c = 0; c <= l.nLastColNo; ++c) {
    tyGrdCuesCol& col = l.aCol[c];
    if (fromGrid) {
      const bool shown = col.nCurrentPos >= 0 && col.nCurrentPos <= l.nLastDisplayedPos;
      if (shown && col.nCurrentPos + 1 <= g->nLastCol) col.nWidth = g->nColWidth[col.nCurrentPos + 1];
      col.nLayoutPos = shown ? col.nCurrentPos : -1;
    }
    if (c > 0) text += ";";
    text += col.sCode + ":" + std::to_string(storedWidth(col)) + ":" + std::to_string(col.nLayoutPos);
  }
  gaOperModeOptions[m].sMainGridColLayout = text;
  return text;
}

void WMN_moveGridColumn(int nFromCol, int nToCol) {
  // The options window works on a copy of the layouts and rebuilds the grid
  // from it when it closes.
  if (gbOptionsWindowOpen) return;
  const int m = currentMode();
  WMN_getGridLayoutString(m);  // the widths as the grid shows them
  tyGrdCuesLayout& l = gaGrdCuesLayout[m];
  std::vector<int> order = shownColumnsInOrder(l);
  const int nFrom = nFromCol - 1, nTo = nToCol - 1;
  if (nFrom < 0 || nTo < 0 || nFrom >= int(order.size()) || nTo >= int(order.size()) || nFrom == nTo) return;
  const int nMoved = order[static_cast<size_t>(nFrom)];
  order.erase(order.begin() + nFrom);
  order.insert(order.begin() + nTo, nMoved);
  for (size_t p = 0; p < order.size(); ++p) l.aCol[order[p]].nLayoutPos = int(p);
  WMN_setupGrid();
  populateGrid();
  WMN_getGridLayoutString(m);
}

int64_t WMN_callback_window(int, int nMessage, int64_t, int64_t) {
  return isRightButtonDown(nMessage) ? 0 : JIX_PROCESS_DEFAULT;
}

int64_t WMN_callback_cues(int nWindow, int nMessage, int64_t wParam, int64_t lParam) {
  if (isRightButtonDown(nMessage)) return 0;
  return gpfnPrevCuesProc ? gpfnPrevCuesProc(nWindow, nMessage, wParam, lParam) : 0;
}

int64_t WMN_callback_hotkeys(int nWindow, int nMessage, int64_t wParam, int64_t lParam) {
  if (isRightButtonDown(nMessage)) return 0;
  return gpfnPrevHotkeysProc ? gpfnPrevHotkeysProc(nWindow, nMessage, wParam, lParam) : 0;
}
