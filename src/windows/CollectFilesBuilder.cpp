// The builder of the collect production files window: the heading and the
// note, the folder row, the options, the space table, the choice of what
// follows the collection, the progress bar and status, and the buttons, in
// one column whose height the window then takes.
#include <cmath>
#include <string>

#include "dialogs/fmCollectFiles.h"
#include "mainwin/fmMain.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/EditorBuilders.h"

// Lays out a hidden window from top to bottom with a running y in unscaled units, which sx and sy
// turn into pixels only at each call. The number of each control goes into gWPF, which is emptied
// first, so numbers from an earlier build are lost. The result is false if the GUI has not started
// or the window cannot be opened; on success the window is left invisible, for the caller's side
// to fill and show.
tyWPFGadgets gWPF;

namespace {

constexpr int kGeneralFont = 1, kBoldFont = 2, kHeadingFont = 13;
// The shortcuts set at the end of the builder report these numbers as menu events, so whatever
// handles the window's events must use the same values.
constexpr int kMenuReturn = 1, kMenuEscape = 2;
constexpr int kVkReturn = 0x0D, kVkEscape = 0x1B;
constexpr int kWidth = 600, kMargin = 40, kColumnX = 120, kColumnW = 394, kLabelGap = 5;

// Rounds to the nearest pixel: 81 units at a scale of 1.25 give 101.25, so 101.
int sx(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }

// Skips a gadget numbered 0 and a font that is not loaded; the gadget then keeps the font it has.
void font(int nGadget, int nFont) {
  if (nGadget && guiIsFont(nFont)) jixSetGadgetFont(nGadget, nFont);
}

}  // namespace

bool createfmCollectFiles() {
  if (!guiStarted()) return false;
  if (guiIsFont(kGeneralFont)) jixSetGadgetFont(-1, kGeneralFont);
  constexpr int kStyle = GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE;
  const std::string sTitle = Lang("WPF", "Window");
  // The height is provisional. A failure here returns before gWPF is reset, so its old contents
  // stay.
  if (!guiOpenWindow(WPF, 0, 0, sx(kWidth), sy(395), sTitle, kStyle, guiIsWindow(WET) ? WET : -1)) return false;
  registerWindow(WPF, "WPF(fmCollectFiles)", 0);
  tyWPFGadgets& g = gWPF;
  g = tyWPFGadgets();
  g.txtDummy = jixStringGadget(-200, 0, 22, 19, "", 0, "txtDummy");
  setDummyGadgetFlag(g.txtDummy, 1);
  // Every step below adds to y, so a changed row height moves all that follows. As written, y
  // reaches 483 at the buttons and the final height is 518.
  int y = 11;
  g.lblCollect = jixTextGadget(sx(kMargin), sy(y), sx(505), sy(17), sTitle, 0, "lblCollect");
  font(g.lblCollect, kHeadingFont);
  y += 20;
  g.lblInfo1 = jixTextGadget(sx(kMargin), sy(y), sx(kWidth - 2 * kMargin), sy(44), Lang("WPF", "lblInfo1"), 0, "lblInfo1");
  y += 50;
  // Right-aligned from the window's edge to 115, so the text ends 5 units before the column
  // however long the translation is.
  g.lblProdFolder = jixTextGadget(0, sy(y + 3), sx(kColumnX - kLabelGap), sy(20), Lang("WPF", "lblProdFolder"),
                                  GUI_TEXT_RIGHT, "lblProdFolder");
  g.txtProdFolder = jixStringGadget(sx(kColumnX), sy(y), sx(360), sy(21), "", GUI_STRING_READONLY, "txtProdFolder");
  g.cmdBrowse = jixButtonGadget(sx(kColumnX + 360), sy(y), sx(67), sy(21), LangEllipsis("Btns", "Browse"), 0, "cmdBrowse");
  jixGadgetToolTip(g.cmdBrowse, Lang("WPF", "cmdBrowseTT"));
  y += 25;
  g.chkCopyColorFile = jixCheckBoxGadget(sx(kColumnX), sy(y), sx(200), sy(17), Lang("WPF", "chkCopyColorFile"), 0, "chkCopyColorFile");
  y += 17;
  g.chkExclPlaylists = jixCheckBoxGadget(sx(kColumnX), sy(y), sx(200), sy(17), Lang("WPF", "chkExclPlaylists"), 0, "chkExclPlaylists");
  y += 17;
  g.chkInclDevMaps = jixCheckBoxGadget(sx(kColumnX), sy(y), sx(200), sy(17), Lang("WPF", "chkInclDevMaps"), 0, "chkInclDevMaps");
  jixGadgetToolTip(g.chkInclDevMaps, Lang("WPF", "chkInclDevMapsTT"));
  y += 23;
  g.lblSpaceReqd = jixTextGadget(sx(128), sy(y), sx(kColumnW), sy(17), Lang("WPF", "lblSpaceReqd"), 0, "lblSpaceReqd");
  font(g.lblSpaceReqd, kBoldFont);
  y += 17;
  g.cvsSpaceReqd = jixCanvasGadget(sx(kColumnX), sy(y), sx(kColumnW), sy(164), GUI_CANVAS_BORDER, "cvsSpaceReqd");
  y += 164 + 6;
  constexpr int kSwitchW = kWidth - kColumnX - kMargin, kSwitchH = 82;
  // Until the list is closed, new gadgets land inside this container, with positions relative to
  // it.
  g.cntSwitch = jixContainerGadget(sx(kColumnX), sy(y), sx(kSwitchW), sy(kSwitchH), 0, "cntSwitch");
  g.frSwitch = jixFrameGadget(0, 0, sx(kSwitchW), sy(kSwitchH), Lang("WPF", "frSwitch"), 0, "frSwitch");
  font(g.frSwitch, kBoldFont);
  for (int i = 0; i < 2; ++i) {
    const std::string sName = "optSwitch[" + std::to_string(i) + "]";
    const int n = jixOptionGadget(sx(12), sy(16 + 30 * i), sx(kSwitchW - 24), sy(30), "", sName);
    // The text is set after creation because wrapping needs the gadget's number and its real
    // width.
    guiSetGadgetText(n, wordWrap(WPF, n, Lang("WPF", sName), guiGadgetWidth(n) - sx(15), 0, " \t", "\n", ""));
    g.optSwitch[static_cast<size_t>(i)] = n;
  }
  // Without this the progress bar, status and buttons would be created inside the container.
  jixCloseGadgetList();
  y += kSwitchH + 12;
  g.cvsProgress = jixCanvasGadget(sx(kColumnX), sy(y), sx(kColumnW), sy(6), 0, "cvsProgress");
  y += 6 + 6;
  g.lblStatus = jixTextGadget(sx(kColumnX), sy(y), sx(kColumnW), sy(15), "", GUI_TEXT_CENTER, "lblStatus");
  y += 15 + 12;
  // Centres three buttons of 81 with gaps of 12: (600 - 243 - 24) / 2 gives 166, and each next
  // button starts 93 further on.
  const int nFirst = (kWidth - 3 * 81 - 2 * 12) / 2;
  g.btnCollect = jixButtonGadget(sx(nFirst), sy(y), sx(81), sy(23), Lang("WPF", "btnCollect"), 0, "btnCollect");
  g.btnCancel = jixButtonGadget(sx(nFirst + 93), sy(y), sx(81), sy(23), Lang("Btns", "Cancel"), 0, "btnCancel");
  g.cmdHelp = jixButtonGadget(sx(nFirst + 186), sy(y), sx(81), sy(23), Lang("Btns", "Help"), 0, "cmdHelp");
  // The window takes the height of its contents.
  guiResizeWindow(WPF, GUI_KEEP, GUI_KEEP, sx(kWidth), sy(y + 23 + 12));
  guiAddKeyboardShortcut(WPF, kVkReturn, kMenuReturn);
  guiAddKeyboardShortcut(WPF, kVkEscape, kMenuEscape);
  setWindowEnabled(WPF, 1);
  return true;
}
