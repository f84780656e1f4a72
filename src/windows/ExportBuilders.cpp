// The builder of the export-cues window: the grid of the production's cues
// with the selection buttons above, the new production's title, whether the
// media files go with it, and the buttons.
#include <cmath>

#include "dialogs/fmExport.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/EditorBuilders.h"

// Opens the export window hidden and centred, over the editor when that is open, and fills it from
// top to bottom. The gadget numbers go into gWEX, which is cleared only after the window has
// opened, so a failed call leaves the record as it was. All places and sizes are design units that
// sx and sy turn into pixels. The grid is created without rows.
tyWEXGadgets gWEX;

namespace {

constexpr int kGeneralFont = 1, kGridTitleFont = 13;
constexpr int kMenuReturn = 1, kMenuEscape = 2;
constexpr int kVkReturn = 0x0D, kVkEscape = 0x1B;

// Rounds to the nearest pixel instead of cutting off: at a scale of 1.25, 41 gives 51 (51.25) and
// 55 gives 69 (68.75).
int sx(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }

}  // namespace

bool createfmExport() {
  if (!guiStarted()) return false;
  if (guiIsFont(kGeneralFont)) jixSetGadgetFont(-1, kGeneralFont);
  constexpr int kStyle = GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE | GUI_WINDOW_SCREEN_CENTERED;
  if (!guiOpenWindow(WEX, 0, 0, sx(585), sy(550), Lang("WEX", "Window"), kStyle, guiIsWindow(WET) ? WET : -1)) return false;
  registerWindow(WEX, "WEX(fmExport)", 0);
  tyWEXGadgets& g = gWEX;
  g = tyWEXGadgets();
  g.cmdSelectAll = jixButtonGadget(sx(41), sy(12), sx(82), sy(23), Lang("WEX", "cmdSelectAll"), 0, "cmdSelectAll");
  g.cmdClearAll = jixButtonGadget(sx(128), sy(12), sx(82), sy(23), Lang("WEX", "cmdClearAll"), 0, "cmdClearAll");
  g.lblGridTitle = jixTextGadget(sx(229), sy(15), sx(312), sy(24), Lang("WEX", "lblGridTitle"), 0, "lblGridTitle");
  if (guiIsFont(kGridTitleFont)) jixSetGadgetFont(g.lblGridTitle, kGridTitleFont);
  // The list is created with its column 0, the one headed Select, so the added columns count from
  // 1. The four widths come to 55 + 58 + 308 + 120 = 541 in a grid 521 wide; column 2, the
  // description, is the one handed to autoFitGridCol.
  g.grdExport = jixListIconGadget(sx(32), sy(37), sx(521), sy(387), Lang("Common", "Select"), sx(55),
                                  GUI_LISTICON_CHECKBOXES | GUI_LISTICON_GRIDLINES | GUI_LISTICON_FULL_ROW_SELECT, "grdExport");
  guiAddColumn(g.grdExport, 1, Lang("Common", "Cue"), sx(58));
  guiAddColumn(g.grdExport, 2, Lang("Common", "Description"), sx(308));
  guiAddColumn(g.grdExport, 3, Lang("Common", "CueType"), sx(120));
  autoFitGridCol(g.grdExport, 2);
  g.lblProdTitle = jixTextGadget(sx(12), sy(435), sx(189), sy(16), Lang("WEX", "lblProdTitle"), GUI_TEXT_RIGHT, "lblProdTitle");
  g.txtProdTitle = jixStringGadget(sx(208), sy(432), sx(345), sy(19), "", 0, "txtProdTitle");
  g.chkCopyFiles = jixCheckBoxGadget(sx(120), sy(461), sx(433), sy(17), Lang("WEX", "chkCopyFiles"), 0, "chkCopyFiles");
  // The three buttons stand 15 apart: 120 + 152 + 15 = 287 and 287 + 81 + 15 = 383. A change to
  // one width moves the places after it.
  g.cmdExport = jixButtonGadget(sx(120), sy(497), sx(152), sy(23), Lang("WEX", "cmdExport"), GUI_BUTTON_DEFAULT, "cmdExport");
  g.cmdClose = jixButtonGadget(sx(287), sy(497), sx(81), sy(23), Lang("Btns", "Close"), 0, "cmdClose");
  g.cmdHelp = jixButtonGadget(sx(383), sy(497), sx(81), sy(23), Lang("Btns", "Help"), 0, "cmdHelp");
  g.lblExportStatus = jixTextGadget(0, sy(532), sx(585), sy(17), "", GUI_TEXT_CENTER, "lblExportStatus");
  guiAddKeyboardShortcut(WEX, kVkEscape, kMenuEscape);
  guiAddKeyboardShortcut(WEX, kVkReturn, kMenuReturn);
  setWindowEnabled(WEX, 1);
  return true;
}
