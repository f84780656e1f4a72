// The builders of the favourite files window and of the favourite-file
// selector: the list of the twenty slots and the information line, with the
// window's buttons.
#include <algorithm>
#include <cmath>
#include <vector>

#include "dialogs/fmFavFiles.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/CaptionFit.h"
#include "ui/PreWindows.h"

// Builds two windows around the same list, the larger one with editing buttons beside it and the
// selector with just Open and Cancel. Both go through the same steps: keep a window already open
// for this parent, otherwise open a new one, register it, clear its record, add the shared list
// and then their own buttons. The numbers end up in gWFF and gWFS. Both windows are opened hidden.
tyWFFGadgets gWFF;
tyWFSGadgets gWFS;

namespace {

constexpr int kGeneralFont = 1;
constexpr int kMenuReturn = 1, kMenuEscape = 2;
constexpr int kVkReturn = 0x0D, kVkEscape = 0x1B;
constexpr int kDialog = GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE | GUI_WINDOW_SCREEN_CENTERED;

int sx(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }

// Open for this parent: nothing to build; open for another: built again.
bool openForParent(int nWindow, int nParent) {
  // False tells the caller to build, whether the window was not open or has just been closed here.
  // True leaves the open window and its gadget numbers untouched.
  if (!guiIsWindow(nWindow)) return false;
  if (gaWindowProps[nWindow].nParentWindowNo == nParent) return true;
  jixCloseWindow(nWindow);
  return false;
}

// w is in design units and scaled here; the height is 480 for both windows. A parent that is not
// an open window becomes -1, although registerWindow is still given the number the caller passed.
bool openWindow(int nWindow, int w, const std::string& sTitle, int nParent) {
  if (guiIsFont(kGeneralFont)) jixSetGadgetFont(-1, kGeneralFont);
  return guiOpenWindow(nWindow, 0, 0, sx(w), sy(480), sTitle, kDialog, guiIsWindow(nParent) ? nParent : -1);
}

// The list and the information line both windows share.
void sharedList(int& lblFavFiles, int& grdFavFiles, int& lblFileInfo) {
  lblFavFiles = jixTextGadget(sx(15), sy(8), sx(172), sy(16), Lang("WFF", "lblFavFiles"), 0, "lblFavFiles");
  grdFavFiles = jixListIconGadget(sx(15), sy(27), sx(283), sy(369), "#", sx(30),
                                  GUI_LISTICON_FULL_ROW_SELECT | GUI_LISTICON_GRIDLINES | GUI_LISTICON_ALWAYS_SHOW_SELECTION,
                                  "grdFavFiles");
  guiAddColumn(grdFavFiles, 1, Lang("Common", "File"), sx(200));
  // The top is worked out from the list above: 27 + 369 + 8 = 404. With its height of 42 the line
  // ends at 446, one short of the bottom buttons at 404 + 43 = 447; these figures have to change
  // together.
  lblFileInfo = jixTextGadget(sx(15), sy(27 + 369 + 8), sx(420), sy(42), "", 0, "lblFileInfo");
}

void shortcuts(int nWindow) {
  guiAddKeyboardShortcut(nWindow, kVkReturn, kMenuReturn);
  guiAddKeyboardShortcut(nWindow, kVkEscape, kMenuEscape);
}

}  // namespace

bool createfmFavFiles(int nParentWindow) {
  if (!guiStarted()) return false;
  if (openForParent(WFF, nParentWindow)) return true;
  if (!openWindow(WFF, 443, Lang("WFF", "Window"), nParentWindow)) return false;
  registerWindow(WFF, "WFF(fmFavFiles)", nParentWindow);
  tyWFFGadgets& g = gWFF;
  g = tyWFFGadgets();
  sharedList(g.lblFavFiles, g.grdFavFiles, g.lblFileInfo);
  // sName serves both as the language key and as the gadget's name; y is in design units.
  auto button = [](int y, const char* sName, int nFlags) {
    return jixButtonGadget(sx(309), sy(y), sx(113), sy(23), Lang("WFF", sName), nFlags, sName);
  };
  g.btnOpen = button(101, "btnOpen", GUI_BUTTON_DEFAULT);
  g.btnAddFile = button(147, "btnAddFile", 0);
  g.btnAddCurrent = button(180, "btnAddCurrent", 0);
  g.btnClearEntry = button(214, "btnClearEntry", 0);
  g.btnRemoveEntry = button(246, "btnRemoveEntry", 0);
  // The buttons beside the list as wide as the widest caption; a longer
  // language's widen the window.
  const std::vector<int> aSide = {g.btnOpen, g.btnAddFile, g.btnAddCurrent, g.btnClearEntry, g.btnRemoveEntry};
  // Starting from the width the buttons were made with means that short captions do not shrink
  // them.
  int nSideWidth = guiGadgetWidth(g.btnOpen);
  for (int n : aSide) nSideWidth = std::max(nSideWidth, captionNeed(n));
  // For example, at scale 1 a caption needing 140 gives nMore = 140 - 113 = 27: all five buttons
  // become 140 wide and the window grows from 443 to 470, which keeps the margin of 21 on their
  // right.
  if (const int nMore = nSideWidth - guiGadgetWidth(g.btnOpen); nMore > 0) {
    for (int n : aSide) guiResizeGadget(n, GUI_KEEP, GUI_KEEP, nSideWidth, GUI_KEEP);
    guiResizeWindow(WFF, GUI_KEEP, GUI_KEEP, guiWindowWidth(WFF) + nMore, GUI_KEEP);
  }
  const int yButtons = sy(404 + 43);
  g.cmdOK = jixButtonGadget(sx(60), yButtons, sx(73), sy(23), Lang("Btns", "OK"), 0, "cmdOK");
  g.cmdCancel = jixButtonGadget(sx(141), yButtons, sx(73), sy(23), Lang("Btns", "Cancel"), 0, "cmdCancel");
  g.cmdApply = jixButtonGadget(sx(222), yButtons, sx(73), sy(23), Lang("Btns", "Apply"), 0, "cmdApply");
  g.btnHelp = jixButtonGadget(sx(303), yButtons, sx(73), sy(23), Lang("Btns", "Help"), 0, "btnHelp");
  shortcuts(WFF);
  setWindowEnabled(WFF, 1);
  return true;
}

bool createfmFavFileSelector(int nParentWindow) {
  if (!guiStarted()) return false;
  if (openForParent(WFS, nParentWindow)) return true;
  if (!openWindow(WFS, 312, Lang("WFS", "Window"), nParentWindow)) return false;
  registerWindow(WFS, "WFS(fmFavFileSelector)", nParentWindow);
  tyWFSGadgets& g = gWFS;
  g = tyWFSGadgets();
  sharedList(g.lblFavFiles, g.grdFavFiles, g.lblFileInfo);
  const int yButtons = sy(404 + 43);
  g.cmdOpen = jixButtonGadget(sx(60), yButtons, sx(73), sy(23), Lang("Btns", "Open"), 0, "cmdOpen");
  g.cmdCancel = jixButtonGadget(sx(141), yButtons, sx(73), sy(23), Lang("Btns", "Cancel"), 0, "cmdCancel");
  shortcuts(WFS);
  setWindowEnabled(WFS, 1);
  return true;
}
