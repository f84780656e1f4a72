// The builder of the import-cues window: the source production and its
// title on top, the selection buttons and the grid of its cues, and below
// the grid the progress bar, the target cue, the label options and buttons.
#include <algorithm>
#include <cmath>
#include <string>

#include "dialogs/fmImport.h"
#include "mainwin/fmMain.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/CaptionFit.h"
#include "ui/PreWindows.h"
#include "windows/EditorBuilders.h"
#include "windows/ImportTopBlock.h"

// Builds one window in a single top-down pass and leaves the gadget numbers in gWIM. Gadgets land
// in whichever gadget list is open, so the order of the calls decides the parent: the shared top
// block and the grid go into the window, the rest into a container below the grid. Positions are
// written in unscaled units and pass through sx and sy just before use. The window opens hidden
// and no line here asks to show it, so a true result means built, not visible.
tyWIMGadgets gWIM;

namespace {

constexpr int kGeneralFont = 1, kBoldFont = 2;
constexpr int kMenuReturn = 1, kMenuEscape = 2;
constexpr int kVkReturn = 0x0D, kVkEscape = 0x1B;
constexpr int kGridMargin = 32;

// Rounds to the nearest pixel, halves away from zero, and each call rounds by itself. At a scale
// of 1.5, sx(1) + sx(1) is 4 but sx(2) is 3, so add distances before scaling, not after.
int sx(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }

// A zero gadget number or a font that was not loaded is skipped, which leaves the gadget in the
// general font.
void font(int nGadget, int nFont) {
  if (nGadget && guiIsFont(nFont)) jixSetGadgetFont(nGadget, nFont);
}

}  // namespace

// Returns false with gWIM untouched when the GUI has not started or the window cannot be opened;
// the gadget numbers are cleared only after the open succeeds.
bool createfmImport() {
  if (!guiStarted()) return false;
  if (guiIsFont(kGeneralFont)) jixSetGadgetFont(-1, kGeneralFont);
  constexpr int kStyle = GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE | GUI_WINDOW_MINIMIZE_GADGET |
                         GUI_WINDOW_MAXIMIZE_GADGET | GUI_WINDOW_SIZE_GADGET;
  constexpr int kWidth = 587, kHeight = 571;
  if (!guiOpenWindow(WIM, 0, 0, sx(kWidth), sy(kHeight), Lang("WIM", "Window"), kStyle, guiIsWindow(WET) ? WET : -1))
    return false;
  registerWindow(WIM, "WIM(fmImport)", 0);
  tyWIMGadgets& g = gWIM;
  g = tyWIMGadgets();
  const tyImportTopBlock top = buildImportTopBlock(Lang("WIM", "lblCueFile"), Lang("WIM", "lblGridTitle"));
  g.lblCueFile = top.lblCueFile;
  g.txtCueFile = top.txtCueFile;
  g.cmdBrowse = top.cmdBrowse;
  g.cmdFavorites = top.cmdFavorites;
  g.lblProdTitle = top.lblProdTitle;
  g.txtProdTitle = top.txtProdTitle;
  g.cmdSelectAll = top.cmdSelectAll;
  g.cmdClearAll = top.cmdClearAll;
  g.lblGridTitle = top.lblGridTitle;
  constexpr int kGridY = 117, kBelow = 105;
  // The grid takes what the margins and the strip below leave: 587 - 64 = 523 wide and 571 - 105 -
  // 117 = 349 high. The strip then starts at 117 + 349 = 466.
  const int nGridW = kWidth - 2 * kGridMargin, nGridH = kHeight - kBelow - kGridY;
  g.grdAddCues = jixListIconGadget(sx(kGridMargin), sy(kGridY), sx(nGridW), sy(nGridH), Lang("Common", "Select"), sx(55),
                                   GUI_LISTICON_CHECKBOXES | GUI_LISTICON_GRIDLINES | GUI_LISTICON_FULL_ROW_SELECT, "grdAddCues");
  guiAddColumn(g.grdAddCues, 1, Lang("Common", "Cue"), sx(58));
  guiAddColumn(g.grdAddCues, 2, Lang("Common", "Description"), sx(308));
  guiAddColumn(g.grdAddCues, 3, Lang("Common", "CueType"), sx(120));
  autoFitGridCol(g.grdAddCues, 2);
  g.cntBelowGrid = jixContainerGadget(0, sy(kGridY + nGridH), sx(kWidth), sy(kBelow), 0, "cntBelowGrid");
  // Inset by one unit on both sides of the grid: x 33 and width 521.
  g.cvsProgress = jixCanvasGadget(sx(kGridMargin + 1), sy(2), sx(nGridW - 2), sy(6), 0, "cvsProgress");
  g.lblTargetCue = jixTextGadget(sx(28), sy(20), sx(197), sy(18), Lang("WIM", "lblTargetCue"), GUI_TEXT_RIGHT, "lblTargetCue");
  font(g.lblTargetCue, kBoldFont);
  g.cboTargetCue = jixComboBoxGadget(sx(232), sy(17), sx(282), sy(21), 0, "cboTargetCue");
  g.cntOptionGadgets = jixContainerGadget(sx(115), sy(45), sx(350), sy(16), 0, "cntOptionGadgets");
  g.optGenerateCueNumbers = jixOptionGadget(0, 0, sx(175), sy(16), Lang("WIM", "optGenerateCueNumbers"), "optGenerateCueNumbers");
  g.optPreserveCueNumbers =
      jixOptionGadget(sx(175), 0, sx(175), sy(16), Lang("WIM", "optPreserveCueNumbers"), "optPreserveCueNumbers");
  guiSetGadgetState(g.optGenerateCueNumbers, 1);
  // The two choices hold their captions side by side, their container with them.
  widenRowToCaptions({g.optGenerateCueNumbers, g.optPreserveCueNumbers});
  // Must follow the widening, as it reads the second choice's new right edge. The container grows
  // to that edge but never shrinks below its built width, so short captions leave it as it was.
  guiResizeGadget(g.cntOptionGadgets, GUI_KEEP, GUI_KEEP,
                  std::max(guiGadgetWidth(g.cntOptionGadgets),
                           guiGadgetX(g.optPreserveCueNumbers) + guiGadgetWidth(g.optPreserveCueNumbers)),
                  GUI_KEEP);
  // Closes the options' container only; the buttons that follow still go into cntBelowGrid, which
  // the second close ends.
  jixCloseGadgetList();
  g.cmdAddSelected =
      jixButtonGadget(sx(134), sy(72), sx(130), sy(23), Lang("WIM", "cmdAddSelected"), GUI_BUTTON_DEFAULT, "cmdAddSelected");
  guiAddKeyboardShortcut(WIM, kVkReturn, kMenuReturn);
  g.cmdClose = jixButtonGadget(sx(277), sy(72), sx(81), sy(23), Lang("Btns", "Close"), 0, "cmdClose");
  guiAddKeyboardShortcut(WIM, kVkEscape, kMenuEscape);
  g.cmdHelp = jixButtonGadget(sx(372), sy(72), sx(81), sy(23), Lang("Btns", "Help"), 0, "cmdHelp");
  jixCloseGadgetList();
  setWindowEnabled(WIM, 1);
  return true;
}
