// The builder of the print cue list window: the report title, the sub-cue
// type selection in its frame, the report grid and the row of buttons.
#include <cmath>
#include <vector>

#include "common/MenuItems.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/MenuBuilders.h"
#include "ui/PreWindows.h"
#include "windows/fmPrintCueList.h"

// Builds the window hidden and without report rows, and records its gadget numbers in gWPR,
// through which the event and output code reach it. createfmPrintCueList opens the window and adds
// the title, the selection block, the grid and the buttons from top to bottom. Sizes are design
// units that sx and sy turn into pixels. The grid is left without columns, and its record is
// registered for the caller to fill, so WPR_Form_Load has to set up columns and rows before
// showing the window.
tyWPRGadgets gWPR;

namespace {

constexpr int kGeneralFont = 1, kBoldFont = 2;
constexpr int kMenuReturn = 1, kMenuEscape = 2;
constexpr int kVkReturn = 0x0D, kVkEscape = 0x1B;
constexpr int kWidth = 750, kHeight = 480;
constexpr int kBackColor = 0xF1DCDA;  // red 218, green 220, blue 241
constexpr int kSelWidth = 730, kSelHeight = 106;
constexpr int kBoxWidth = 114, kBoxHeight = 17;

// Each measure is rounded by itself: at a factor of 1.25 a box width of 114 gives 142.5 and so
// 143. Sums are therefore made of scaled parts, to match where the gadgets really end.
int sx(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }

// Open for this parent: nothing to build; open for another: built again.
bool openForParent(int nParent) {
  if (!guiIsWindow(WPR)) return false;
  if (gaWindowProps[WPR].nParentWindowNo == nParent) return true;
  // The old window has to go before the same window number is opened for the new parent.
  jixCloseWindow(WPR);
  return false;
}

// One row of type boxes, each at the right edge of the one before; the last
// is sized to its caption, which is longer than the others. A row whose
// captions do not fit so (a longer translation, a wider face) is laid out
// by its captions instead: each box as wide as its own, a gap between them.
void typeRow(int y, std::initializer_list<std::pair<int*, const char*>> boxes) {
  int x = sx(4), nLast = 0;
  std::vector<int> row;
  for (const auto& [pGadget, sLetter] : boxes) {
    // The first pass gives each box the standard width, since the required width can be asked only
    // of a gadget that exists.
    nLast = jixCheckBoxGadget(x, sy(y), sx(kBoxWidth), sy(kBoxHeight), Lang("CueType", sLetter), 0,
                              std::string("chk") + sLetter);
    *pGadget = nLast;
    row.push_back(nLast);
    x += sx(kBoxWidth);
  }
  const int nFit = guiGadgetRequiredWidth(nLast);
  if (nFit > 0) guiResizeGadget(nLast, GUI_KEEP, GUI_KEEP, nFit, GUI_KEEP);
  // At a factor of 1 the right limit is 726. In a row of six the last box starts at 4 + 5 * 114 =
  // 574 and so has 152 for its caption, while the others have 114 each.
  bool bFits = guiGadgetX(nLast) + guiGadgetWidth(nLast) <= sx(kSelWidth) - sx(4);
  for (size_t i = 0; i + 1 < row.size(); i++) bFits = bFits && guiGadgetRequiredWidth(row[i]) <= sx(kBoxWidth);
  if (bFits) return;
  // Captions needing 100 and 130 put the first three boxes at 4, 112 and 250. This pass does not
  // check the right limit again.
  x = sx(4);
  for (const int n : row) {
    const int w = guiGadgetRequiredWidth(n);
    guiResizeGadget(n, x, GUI_KEEP, w, GUI_KEEP);
    x += w + sx(8);
  }
}

// Positions in here count from the container's corner, not the window's. The gadget list is closed
// at the end so that the grid and the buttons made next belong to the window.
void selectionBlock(tyWPRGadgets& g) {
  g.cntCueSel = jixContainerGadget(sx(10), sy(30), sx(kSelWidth), sy(kSelHeight), 0, "cntCueSel");
  g.frCueSel = jixFrameGadget(0, 0, sx(728), sy(kSelHeight), Lang("WPR", "frCueSel"), 0, "frCueSel");
  typeRow(18, {{&g.chkF, "F"}, {&g.chkA, "A"}, {&g.chkI, "I"}, {&g.chkK, "K"}, {&g.chkL, "L"}, {&g.chkS, "S"}});
  typeRow(36, {{&g.chkP, "P"}, {&g.chkM, "M"}, {&g.chkN, "N"}, {&g.chkE, "E"}, {&g.chkJ, "J"}});
  typeRow(54, {{&g.chkG, "G"}, {&g.chkT, "T"}, {&g.chkQ, "Q"}, {&g.chkR, "R"}, {&g.chkU, "U"}});
  constexpr int kIncludeWidth = 150, kRowY = 54 + 26;
  // Centres the row of two boxes and two buttons: at a factor of 1 it starts at (730 - 467) / 2 =
  // 131.
  int x = (sx(kSelWidth) - (2 * sx(kIncludeWidth) + sx(167))) / 2;
  g.chkIncludeHotkeys = jixCheckBoxGadget(x, sy(kRowY), sx(kIncludeWidth), sy(kBoxHeight),
                                          Lang("WPR", "chkIncludeHotkeys"), 0, "chkIncludeHotkeys");
  x += sx(kIncludeWidth);
  g.chkIncludeSubCues = jixCheckBoxGadget(x, sy(kRowY), sx(kIncludeWidth), sy(kBoxHeight),
                                          Lang("WPR", "chkIncludeSubCues"), 0, "chkIncludeSubCues");
  x += sx(kIncludeWidth);
  g.cmdSelectAll = jixButtonGadget(x, sy(kRowY), sx(81), sy(23), Lang("Btns", "SelectAll"), 0, "cmdSelectAll");
  x += sx(81);
  g.cmdClearAll = jixButtonGadget(x, sy(kRowY), sx(81), sy(23), Lang("Btns", "ClearAll"), 0, "cmdClearAll");
  jixCloseGadgetList();
}

void bottomButtons(tyWPRGadgets& g) {
  const int y = sy(kHeight) - sy(50), nGap = sx(11);
  // Centres four buttons and three gaps: at a factor of 1 they take 418 of 750, so the first
  // starts at 166, the next ones at 343, 427 and 511, and 166 is left on the right.
  int x = (sx(kWidth) - (sx(166) + 3 * sx(73) + 3 * nGap)) / 2;
  g.cmdCopy = jixButtonGadget(x, y, sx(166), sy(23), Lang("WPR", "cmdCopy"), 0, "cmdCopy");
  jixGadgetToolTip(g.cmdCopy, Lang("WPR", "cmdCopyTT"));
  x += sx(166) + nGap;
  g.cmdPrint = jixButtonGadget(x, y, sx(73), sy(23), Lang("WPR", "cmdPrint"), GUI_BUTTON_DEFAULT, "cmdPrint");
  x += sx(73) + nGap;
  g.cmdClose = jixButtonGadget(x, y, sx(73), sy(23), Lang("Btns", "Close"), 0, "cmdClose");
  x += sx(73) + nGap;
  g.cmdHelp = jixButtonGadget(x, y, sx(73), sy(23), Lang("Btns", "Help"), 0, "cmdHelp");
}

}  // namespace

// Returns true with the window open, whether newly built or already there for this parent, in
// which case nothing is rebuilt. False means the GUI has not started or the window could not be
// opened, and no gadget has been made.
bool createfmPrintCueList(int nParentWindow) {
  if (!guiStarted()) return false;
  if (openForParent(nParentWindow)) return true;
  if (guiIsFont(kGeneralFont)) jixSetGadgetFont(-1, kGeneralFont);
  // Opened invisible so that the columns, ticks and rows can be filled in before WPR_Form_Load
  // shows it.
  constexpr int kStyle = GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE;
  if (!guiOpenWindow(WPR, 0, 0, sx(kWidth), sy(kHeight), Lang("WPR", "Window"), kStyle,
                     guiIsWindow(nParentWindow) ? nParentWindow : -1))
    return false;
  registerWindow(WPR, "WPR(fmPrintCueList)", nParentWindow);
  guiSetWindowColor(WPR, kBackColor);
  WPR_buildWindowMenu();
  tyWPRGadgets& g = gWPR;
  // Drops the numbers of an earlier window's gadgets before new ones are stored.
  g = tyWPRGadgets();
  // Lies wholly left of the window, from -200 to -160; the event code gives it the focus after a
  // click on a box or a selection button.
  g.txtDummy = jixStringGadget(-200, 25, 40, 21, "", 0, "txtDummy");
  setDummyGadgetFlag(g.txtDummy, 1);
  g.lblCueListTitle = jixTextGadget(sx(8), sy(7), sx(123), sy(17), Lang("WPR", "lblCueListTitle"), GUI_TEXT_RIGHT,
                                    "lblCueListTitle");
  if (guiIsFont(kBoldFont)) jixSetGadgetFont(g.lblCueListTitle, kBoldFont);
  guiSetGadgetColor(g.lblCueListTitle, GUI_COLOR_BACK, kBackColor);
  g.txtCueListTitle = jixStringGadget(sx(136), sy(4), sx(413), sy(21), "", 0, "txtCueListTitle");
  selectionBlock(g);
  // The grid starts where the selection block ends, at 30 + 106 = 136, and at a factor of 1 is 286
  // high. It ends at 422, 8 above the buttons.
  const int yGrid = sy(30) + sy(kSelHeight);
  g.grdCuePrint = jixListIconGadget(sx(10), yGrid, sx(kSelWidth), sy(kHeight) - yGrid - sy(58), "", 16,
                                    GUI_LISTICON_GRIDLINES | GUI_LISTICON_FULL_ROW_SELECT | GUI_LISTICON_HEADER_DRAG,
                                    "grdCuePrint");
  // The list is created with one untitled column; removing it lets WPR_setupPrintGrid number its
  // columns from 0.
  guiRemoveColumn(g.grdCuePrint, 0);
  // The codes must stand in column number order, as in kColumns and its enum.
  registerGrid(grPrintGridInfo, g.grdCuePrint, 3, "CU,DE,CT,AC,FN,DU,SD,WR,MC,FT,PG");
  bottomButtons(g);
  // Both keys reach WPR_EventHandler as menu events: Return prints and Escape closes.
  guiAddKeyboardShortcut(WPR, kVkReturn, kMenuReturn);
  guiAddKeyboardShortcut(WPR, kVkEscape, kMenuEscape);
  setWindowEnabled(WPR, 1);
  return true;
}
