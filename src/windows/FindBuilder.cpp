// The builder of the find window: the search field and the scope options on
// top, the results grid, and the Select, Cancel and Help buttons centred
// below it.
#include <cmath>
#include <string>

#include "prodeditor/fmFind.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

// Builds the find window from top to bottom, each part placed from the one before: the search row,
// the results grid, then the buttons under the grid. createfmFind keeps a window already open for
// the same parent and closes one that belongs to another before building again. The numbers are
// kept in gWFI. Within a row, gnNextX carries the right edge of the control just created, so the
// order of creation is also the order from left to right.
tyWFIGadgets gWFI;

namespace {

constexpr int kGeneralFont = 1;
constexpr int kMenuReturn = 1, kMenuEscape = 2;
constexpr int kVkReturn = 0x0D, kVkEscape = 0x1B;
constexpr int kWidth = 600, kHeight = 410;

int sx(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }

constexpr int kDialog = GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE | GUI_WINDOW_SCREEN_CENTERED;

void buildSearchRow(tyWFIGadgets& g) {
  g.lblFind = jixTextGadget(sx(13), sy(18), sx(50), sy(15), Lang("WFI", "lblFind"), GUI_TEXT_RIGHT, "lblFind");
  // At scale 1 the label ends at 13 + 50 = 63, so the field starts at 70 and ends at 220, and the
  // options begin at 240.
  g.txtFind = jixStringGadget(gnNextX + sx(7), sy(15), sx(150), sy(21), "", 0, "txtFind");
  setGType(g.txtFind, JIX_GTYPE_STRING_NO_SELECT);
  g.cntCueOptions = jixContainerGadget(gnNextX + sx(20), sy(15), sx(300), sy(21), 0, "cntCueOptions");
  // The option is made as wide as its translated text, plus 20 for the round mark, so that a
  // longer language pushes optAllCues to the right instead of being cut off.
  const std::string sAudVid = Lang("WFI", "optAudVidOnly");
  g.optAudVidOnly = jixOptionGadget(0, 0, GetTextWidth(sAudVid, kGeneralFont) + sx(20), sy(21), sAudVid, "optAudVidOnly");
  g.optAllCues = jixOptionGadget(gnNextX + sx(12), 0, sx(110), sy(21), Lang("WFI", "optAllCues"), "optAllCues");
  jixCloseGadgetList();
  // The option's x counts from its container, while the check box lies directly in the window.
  // Adding the two lines the box up under the first option.
  const int x = guiGadgetX(g.cntCueOptions) + guiGadgetX(g.optAudVidOnly);
  g.chkFullPathNames = jixCheckBoxGadget(x, sy(36), sx(200), sy(17), Lang("WFI", "chkFullPathNames"), 0, "chkFullPathNames");
}

void buildButtons(tyWFIGadgets& g) {
  // Needs the grid to exist, as the row hangs 12 below its bottom edge: 56 + 300 + 12 = 368.
  const int y = guiGadgetY(g.grdFindResults) + guiGadgetHeight(g.grdFindResults) + sy(12);
  // 304 is the whole row, 120 + 12 + 80 + 12 + 80, so at scale 1 it starts at (600 - 304) / 2 =
  // 148. A changed button width or gap has to be carried into it.
  const int x = (sx(kWidth) - sx(304)) / 2;
  g.btnSelect = jixButtonGadget(x, y, sx(120), sy(23), "", GUI_BUTTON_DEFAULT, "btnSelect");
  g.btnCancel = jixButtonGadget(gnNextX + sx(12), y, sx(80), sy(23), Lang("Btns", "Cancel"), 0, "btnCancel");
  g.btnHelp = jixButtonGadget(gnNextX + sx(12), y, sx(80), sy(23), Lang("Btns", "Help"), 0, "btnHelp");
}

}  // namespace

bool createfmFind(int nParentWindow) {
  if (!guiStarted()) return false;
  if (guiIsWindow(WFI)) {
    if (gaWindowProps[WFI].nParentWindowNo == nParentWindow) return true;
    jixCloseWindow(WFI);
  }
  if (guiIsFont(kGeneralFont)) jixSetGadgetFont(-1, kGeneralFont);
  const int nParent = guiIsWindow(nParentWindow) ? nParentWindow : -1;
  if (!guiOpenWindow(WFI, 0, 0, sx(kWidth), sy(kHeight), Lang("WFI", "Window"), kDialog, nParent)) return false;
  registerWindow(WFI, "WFI(fmFind)", nParentWindow);
  tyWFIGadgets& g = gWFI;
  g = tyWFIGadgets();
  buildSearchRow(g);
  constexpr int kFlags = GUI_LISTICON_FULL_ROW_SELECT | GUI_LISTICON_GRIDLINES | GUI_LISTICON_ALWAYS_SHOW_SELECTION;
  g.grdFindResults = jixListIconGadget(sx(13), sy(56), sx(kWidth) - sx(26), sy(300), Lang("Common", "Cue"), sx(50), kFlags,
                                       "grdFindResults");
  guiAddColumn(g.grdFindResults, 1, Lang("WFI", "Description"), sx(220));
  guiAddColumn(g.grdFindResults, 2, Lang("WFI", "FileName"), sx(240));
  autoFitGridCol(g.grdFindResults, 2);
  buildButtons(g);
  guiAddKeyboardShortcut(WFI, kVkEscape, kMenuEscape);
  guiAddKeyboardShortcut(WFI, kVkReturn, kMenuReturn);
  setWindowEnabled(WFI, 1);
  return true;
}
