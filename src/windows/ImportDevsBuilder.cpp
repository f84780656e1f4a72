// The builder of the import-devices window: the source production and its
// title on top, the selection buttons and the grid of its maps and devices,
// and the button row below the grid.
#include <cmath>
#include <string>

#include "dialogs/fmImportDevs.h"
#include "mainwin/fmMain.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/EditorBuilders.h"
#include "windows/ImportTopBlock.h"

// Opens the window, lets buildImportTopBlock fill its upper part, then adds the grid and a
// container with the button row. The numbers in the returned block are copied into gWID, so that
// they can be reached there together with the grid and the buttons. The window must be open before
// the block is built, as the block is given no window of its own.
tyWIDGadgets gWID;

namespace {

constexpr int kGeneralFont = 1;
constexpr int kMenuReturn = 1, kMenuEscape = 2;
constexpr int kVkReturn = 0x0D, kVkEscape = 0x1B;
constexpr int kGridMargin = 32;

// Rounds halves away from zero: at a scale of 1.5 the width of 587 (880.5) becomes 881 pixels.
int sx(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }

}  // namespace

bool createfmImportDevs() {
  if (!guiStarted()) return false;
  if (guiIsFont(kGeneralFont)) jixSetGadgetFont(-1, kGeneralFont);
  // Without GUI_WINDOW_SIZE_GADGET the style asks for no sizing border, though it does ask for
  // minimize and maximize.
  constexpr int kStyle =
      GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE | GUI_WINDOW_MINIMIZE_GADGET | GUI_WINDOW_MAXIMIZE_GADGET;
  constexpr int kWidth = 587, kHeight = 516;
  if (!guiOpenWindow(WID, 0, 0, sx(kWidth), sy(kHeight), Lang("WID", "Window"), kStyle, guiIsWindow(WET) ? WET : -1))
    return false;
  registerWindow(WID, "WID(fmImportDevs)", 0);
  tyWIDGadgets& g = gWID;
  // Runs only after the window has opened, so a failed open leaves the former numbers in place.
  g = tyWIDGadgets();
  const tyImportTopBlock top = buildImportTopBlock(Lang("WID", "lblCueFile"), Lang("WID", "lblGridTitle"));
  g.lblCueFile = top.lblCueFile;
  g.txtCueFile = top.txtCueFile;
  g.cmdBrowse = top.cmdBrowse;
  g.cmdFavorites = top.cmdFavorites;
  g.lblProdTitle = top.lblProdTitle;
  g.txtProdTitle = top.txtProdTitle;
  g.cmdSelectAll = top.cmdSelectAll;
  g.cmdClearAll = top.cmdClearAll;
  g.lblGridTitle = top.lblGridTitle;
  // The shared block makes the title read-only; here it is disabled as well.
  setEnabled(g.txtProdTitle, 0);
  constexpr int kGridY = 117, kBelow = 50;
  // Works out to 523 by 349 units, which puts the button container at y 466.
  const int nGridW = kWidth - 2 * kGridMargin, nGridH = kHeight - kBelow - kGridY;
  g.grdDevs = jixMyGridGadget(WID, sx(kGridMargin), sy(kGridY), sx(nGridW), sy(nGridH), 25, 2, 1, 1, 0, "grdDevs");
  g.cntBelowGrid = jixContainerGadget(0, sy(kGridY + nGridH), sx(kWidth), sy(kBelow), 0, "cntBelowGrid");
  g.cmdImportDevs =
      jixButtonGadget(sx(124), sy(2), sx(150), sy(23), Lang("WID", "cmdImportDevs"), GUI_BUTTON_DEFAULT, "cmdImportDevs");
  guiAddKeyboardShortcut(WID, kVkReturn, kMenuReturn);
  g.cmdCancel = jixButtonGadget(sx(297), sy(2), sx(81), sy(23), Lang("Btns", "Cancel"), 0, "cmdCancel");
  guiAddKeyboardShortcut(WID, kVkEscape, kMenuEscape);
  g.cmdHelp = jixButtonGadget(sx(392), sy(2), sx(81), sy(23), Lang("Btns", "Help"), 0, "cmdHelp");
  jixCloseGadgetList();
  setWindowEnabled(WID, 1);
  return true;
}
