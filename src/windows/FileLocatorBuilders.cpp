// The builders of the missing-file locator and of the file rename window.
#include <algorithm>
#include <cmath>
#include <string>

#include "dialogs/fmFileLocator.h"
#include "mainwin/fmMain.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/EditorBuilders.h"

// Builds two separate dialogs, each opened hidden and centred: the locator over WMN with a tree
// and two buttons, and the rename window over WET with two name fields, a box of notes and two
// buttons. Either falls back to no parent when that window is not open. The gadget numbers go into
// gWFL and gWFR, cleared once the window is open. The rename window's height depends on its texts,
// so its buttons are placed last.
tyWFLGadgets gWFL;
tyWFRGadgets gWFR;

namespace {

constexpr int kGeneralFont = 1, kBoldFont = 2;
constexpr int kMenuReturn = 1, kMenuEscape = 2;
constexpr int kVkReturn = 0x0D, kVkEscape = 0x1B;

int sx(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }

// Does nothing for gadget 0 or for a font that is not loaded; the gadget then keeps the font it
// was created with.
void font(int nGadget, int nFont) {
  if (nGadget && guiIsFont(nFont)) jixSetGadgetFont(nGadget, nFont);
}

constexpr int kDialog = GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE | GUI_WINDOW_SCREEN_CENTERED;

}  // namespace

bool createfmFileLocator() {
  if (!guiStarted()) return false;
  if (guiIsFont(kGeneralFont)) jixSetGadgetFont(-1, kGeneralFont);
  if (!guiOpenWindow(WFL, 0, 0, sx(581), sy(431), Lang("WFL", "Window"), kDialog, guiIsWindow(WMN) ? WMN : -1))
    return false;
  registerWindow(WFL, "WFL(fmFileLocator)", 0);
  tyWFLGadgets& g = gWFL;
  g = tyWFLGadgets();
  g.lblFileList = jixTextGadget(sx(13), sy(11), sx(554), sy(19), "", 0, "lblFileList");
  font(g.lblFileList, kBoldFont);
  g.tvwFileList = jixTreeGadget(sx(13), sy(37), sx(554), sy(350),
                                GUI_TREE_NO_LINES | GUI_TREE_NO_BUTTONS | GUI_TREE_ALWAYS_SHOW_SELECTION, "tvwFileList");
  // The pair is centred by hand: 208 + 81 + 4 = 293, and 293 + 81 = 374 leaves 207 on the right of
  // 581.
  g.btnLocate = jixButtonGadget(sx(208), sy(396), sx(81), sy(23), LangEllipsis("WFL", "btnLocate"), 0, "btnLocate");
  g.btnClose = jixButtonGadget(sx(293), sy(396), sx(81), sy(23), Lang("Btns", "Close"), 0, "btnClose");
  cancelOnEscape(WFL);  // as Close
  setWindowEnabled(WFL, 1);
  return true;
}

bool createfmFileRename() {
  if (!guiStarted()) return false;
  if (guiIsFont(kGeneralFont)) jixSetGadgetFont(-1, kGeneralFont);
  if (!guiOpenWindow(WFR, 0, 0, sx(408), sy(265), Lang("WFR", "Window"), kDialog, guiIsWindow(WET) ? WET : -1))
    return false;
  registerWindow(WFR, "WFR(fmFileRename)", 0);
  tyWFRGadgets& g = gWFR;
  g = tyWFRGadgets();
  g.lblCurrFilename =
      jixTextGadget(sx(24), sy(25), sx(93), sy(17), Lang("WFR", "lblCurrFilename"), GUI_TEXT_RIGHT, "lblCurrFilename");
  g.txtCurrFilename = jixStringGadget(sx(124), sy(22), sx(246), sy(21), "", GUI_STRING_READONLY, "txtCurrFilename");
  g.lblReqdFilename =
      jixTextGadget(sx(24), sy(62), sx(93), sy(17), Lang("WFR", "lblReqdFilename"), GUI_TEXT_RIGHT, "lblReqdFilename");
  g.txtReqdFilename = jixStringGadget(sx(124), sy(59), sx(246), sy(21), "", 0, "txtReqdFilename");
  constexpr int kPaleYellow = 0xDFFFFF, kNoteColour = 0x724B92;   // 0x00BBGGRR
  g.cntInfo = jixContainerGadget(sx(22), sy(105), sx(357), sy(102), GUI_CONTAINER_FLAT, "cntInfo");
  guiSetGadgetColor(g.cntInfo, GUI_COLOR_BACK, kPaleYellow);
  // The notes one below the other, each on as many lines as its words
  // take in the language; the box, the buttons and the window grow with them.
  int y = sy(4);
  for (int i = 0; i < 5; ++i) {
    const std::string sName = "lblInfo[" + std::to_string(i) + "]";
    g.lblInfo[i] = jixTextGadget(sx(i == 0 ? 5 : 9), y, sx(345), sy(18), Lang("WFR", sName), 0, sName);
    guiSetGadgetColor(g.lblInfo[i], GUI_COLOR_FRONT, kNoteColour);
    guiSetGadgetColor(g.lblInfo[i], GUI_COLOR_BACK, kPaleYellow);
    // The bold font has to be set before the height is measured below, since bolder text can wrap
    // onto more lines.
    if (i == 0) font(g.lblInfo[0], kBoldFont);
    const int h = std::max(sy(18), guiCaptionHeight(g.lblInfo[i], sx(345)));
    if (h != sy(18)) guiResizeGadget(g.lblInfo[i], GUI_KEEP, GUI_KEEP, GUI_KEEP, h);
    y += h;
  }
  // Ends the box's list, so that the buttons below become children of the window and take window
  // coordinates.
  jixCloseGadgetList();
  // With five single-line notes at scale 1, y ends at 4 + 5 * 18 = 94, and 94 + 8 - 102 = 0 adds
  // nothing. If one note is 36 high, y is 112 and nMore 18: the box becomes 120 high, the window
  // 283, and the buttons move from 230 to 248. The max keeps the box from shrinking below its
  // design height.
  const int nMore = std::max(0, y + sy(8) - sy(102));
  if (nMore > 0) {
    guiResizeGadget(g.cntInfo, GUI_KEEP, GUI_KEEP, GUI_KEEP, sy(102) + nMore);
    guiResizeWindow(WFR, GUI_KEEP, GUI_KEEP, GUI_KEEP, sy(265) + nMore);
  }
  g.cmdRename =
      jixButtonGadget(sx(102), sy(230) + nMore, sx(81), sy(23), Lang("Btns", "Rename"), GUI_BUTTON_DEFAULT, "cmdRename");
  guiAddKeyboardShortcut(WFR, kVkReturn, kMenuReturn);
  g.cmdCancel = jixButtonGadget(sx(218), sy(230) + nMore, sx(81), sy(23), Lang("Btns", "Cancel"), 0, "cmdCancel");
  guiAddKeyboardShortcut(WFR, kVkEscape, kMenuEscape);
  setWindowEnabled(WFR, 1);
  return true;
}
