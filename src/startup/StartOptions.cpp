// The start-options dialog: shown before the single-instance check when
// Shift is held at start, so it reads its own events (the main event loop
// does not exist yet).
#include "startup/StartOptions.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "mainwin/PrefsFile.h"
#include "mainwin/fmMain.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/StartUp.h"
#include "ui/PreWindows.h"

tySpecialStart grSpecialStart;
tyWSS gWSS;

namespace {

constexpr int kMenuOK = 1;      // Return
constexpr int kMenuCancel = 2;  // Escape
constexpr int kVkReturn = 0x0D;
constexpr int kVkEscape = 0x1B;
constexpr int kBoldFont = 2;
constexpr int kHeadingFont = 14;   // twelve-point bold
constexpr int kLeastCheckWidth = 400;
constexpr int kBesideCaption = 24;  // the box and its gap before the caption

int sx(int n) { return int(std::lround(n * _ScaleDPI_X_)); }
int sy(int n) { return int(std::lround(n * _ScaleDPI_Y_)); }

// Removes the group "Windows": the saved places, sizes and pins.
void clearSavedWindows() {
  if (!sysFileExists(prefsFilePath()) || !openPrefsFile(false)) return;
  iniRemoveGroup("Windows");
  closePrefsFile();
}

// The heading and the row of three buttons centred across a window this wide.
void centreAcross(int nWidth) {
  guiResizeGadget(gWSS.lblSpecialStart, (nWidth - guiGadgetWidth(gWSS.lblSpecialStart)) / 2, GUI_KEEP, GUI_KEEP,
                  GUI_KEEP);
  const int nGap = sx(8);
  int x = (nWidth - guiGadgetWidth(gWSS.btnOK) - guiGadgetWidth(gWSS.btnCancel) - guiGadgetWidth(gWSS.btnCloseJIX) -
           2 * nGap) / 2;
  for (int n : {gWSS.btnOK, gWSS.btnCancel, gWSS.btnCloseJIX}) {
    guiResizeGadget(n, x, GUI_KEEP, GUI_KEEP, GUI_KEEP);
    x += guiGadgetWidth(n) + nGap;
  }
}

// The toolkit's check box may keep more room beside its caption than the 24
// the width allows for: the boxes and the window then widen (staying
// centred on the screen), so that no caption is cut.
void widenToTheCheckBoxes() {
  const int nHave = guiGadgetWidth(gWSS.chkFactoryReset);
  int nNeed = nHave;
  for (int n : {gWSS.chkDoNotOpenMRF, gWSS.chkIgnoreWindows, gWSS.chkFactoryReset})
    nNeed = std::max(nNeed, guiGadgetRequiredWidth(n));
  if (nNeed == nHave) return;
  for (int n : {gWSS.chkDoNotOpenMRF, gWSS.chkIgnoreWindows, gWSS.chkFactoryReset})
    guiResizeGadget(n, GUI_KEEP, GUI_KEEP, nNeed, GUI_KEEP);
  const int nWidth = nNeed + sx(40);
  guiResizeWindow(WSS, guiWindowX(WSS) - (nNeed - nHave) / 2, GUI_KEEP, nWidth, GUI_KEEP);
  centreAcross(nWidth);
}

}  // namespace

void createfmSpecialStart() {
  if (!guiStarted() || guiIsWindow(WSS)) return;
  jixSetGadgetFont(-1, 1);
  // The window is as wide as the bold factory-reset caption needs on one
  // line beside its box, so that no language's caption is cut or wrapped.
  const std::string sReset = Lang("WSS", "chkFactoryReset");
  const int nCheckWidth = std::max(sx(kLeastCheckWidth), GetTextWidth(sReset, kBoldFont) + sx(kBesideCaption));
  const int nWidth = nCheckWidth + sx(40);
  const int nHeight = sy(180);
  const int nFlags = GUI_WINDOW_TITLE_BAR | GUI_WINDOW_SCREEN_CENTERED | GUI_WINDOW_INVISIBLE;
  if (!guiOpenWindow(WSS, 0, 0, nWidth, nHeight, Lang("WSS", "Window"), nFlags)) return;
  registerWindow(WSS, "WSS(fmSpecialStart)", 0);
  gWSS.lblSpecialStart = jixTextGadget((nWidth - sx(380)) / 2, sy(12), sx(380), sy(23), Lang("WSS", "lblSpecialStart"),
                                       GUI_TEXT_CENTER, "lblSpecialStart");
  jixSetGadgetFont(gWSS.lblSpecialStart, kHeadingFont);
  gWSS.chkDoNotOpenMRF = jixCheckBoxGadget(sx(20), sy(40), nCheckWidth, sy(21), Lang("WSS", "chkDoNotOpenMRF"), 0,
                                           "chkDoNotOpenMRF");
  gWSS.chkIgnoreWindows = jixCheckBoxGadget(sx(20), sy(64), nCheckWidth, sy(21), Lang("WSS", "chkIgnoreWindows"), 0,
                                            "chkIgnoreWindows");
  gWSS.chkFactoryReset = jixCheckBoxGadget(sx(20), sy(88), nCheckWidth, sy(21), sReset, 0, "chkFactoryReset");
  jixSetGadgetFont(gWSS.chkFactoryReset, kBoldFont);
  jixGadgetToolTip(gWSS.chkFactoryReset, Lang("WSS", "chkFactoryResetTT"));
  // The three buttons centred as a row, whatever the window's width.
  const int nButtonW = sx(81), nButtonH = sy(23), nGap = sx(8), nButtonY = nHeight - sy(40);
  gWSS.btnOK = jixButtonGadget((nWidth - 3 * nButtonW - 2 * nGap) / 2, nButtonY, nButtonW, nButtonH, Lang("Btns", "OK"),
                               GUI_BUTTON_DEFAULT, "btnOK");
  gWSS.btnCancel = jixButtonGadget(gnNextX + nGap, nButtonY, nButtonW, nButtonH, Lang("Btns", "Cancel"), 0, "btnCancel");
  gWSS.btnCloseJIX = jixButtonGadget(gnNextX + nGap, nButtonY, nButtonW, nButtonH, Lang("Btns", "CloseJIX"), 0,
                                     "btnCloseJIX");
  widenToTheCheckBoxes();
  guiAddKeyboardShortcut(WSS, kVkReturn, kMenuOK);
  guiAddKeyboardShortcut(WSS, kVkEscape, kMenuCancel);
  guiHideWindow(WSS, false, true);
  setWindowEnabled(WSS, 1);
  // Nothing of the program is up yet: the dialog must not open behind the
  // desktop's other windows, where a start would seem to hang.
  setWindowSticky(WSS, 1);
}

int AreYouSure() {
  if (grSpecialStart.bFactoryReset) {
    const int nAnswer = jixMessageRequester(Lang("WSS", "Window"), Lang("WSS", "AreYouSure"),
                                            MB_YESNO | MB_ICONQUESTION);
    if (nAnswer != IDYES) {
      grSpecialStart.bFactoryReset = false;
      if (guiIsGadget(gWSS.chkFactoryReset)) guiSetGadgetState(gWSS.chkFactoryReset, 0);
      return 0;
    }
    std::error_code ec;
    if (sysFileExists(prefsFilePath())) std::filesystem::remove(prefsFilePath(), ec);
    initialisePart0A();
    return 1;
  }
  if (grSpecialStart.bIgnoreWindows) clearSavedWindows();
  return 1;
}

int WSS_Form_Show() {
  createfmSpecialStart();
  if (!guiIsWindow(WSS)) return 1;
  bool bCancelled = false;
  tyGuiEvent ev;
  for (bool bDone = false; !bDone;) {
    if (guiWaitEvent(-1, ev) == GUI_EVENT_NONE) continue;
    // A termination signal asks the main window to close: the start ends.
    if (ev.kind == GUI_EVENT_CLOSE_WINDOW && ev.window == WMN) {
      bCancelled = true;
      break;
    }
    if (ev.window != WSS) continue;
    // No close box is offered; a close asked for all the same (by the
    // window manager) is a Cancel, so that no choice is half applied.
    if (ev.kind == GUI_EVENT_CLOSE_WINDOW) {
      grSpecialStart = tySpecialStart();
      break;
    }
    // A button acts on its click, not on its other events (taking the focus).
    const bool bClick = ev.kind == GUI_EVENT_GADGET && ev.type == GUI_TYPE_LEFT_CLICK;
    const bool bOK = (ev.kind == GUI_EVENT_MENU && ev.menu == kMenuOK) || (bClick && ev.gadget == gWSS.btnOK);
    const bool bCancel = (ev.kind == GUI_EVENT_MENU && ev.menu == kMenuCancel) || (bClick && ev.gadget == gWSS.btnCancel);
    if (bOK) {
      bDone = AreYouSure() == 1;
    } else if (bCancel) {
      grSpecialStart = tySpecialStart();
      bDone = true;
    } else if (bClick && ev.gadget == gWSS.btnCloseJIX) {
      bCancelled = true;
      bDone = true;
    } else if (ev.kind == GUI_EVENT_GADGET) {
      const bool bTicked = guiGetGadgetState(ev.gadget) != 0;
      if (ev.gadget == gWSS.chkDoNotOpenMRF) grSpecialStart.bDoNotOpenMRF = bTicked;
      else if (ev.gadget == gWSS.chkIgnoreWindows) grSpecialStart.bIgnoreWindows = bTicked;
      else if (ev.gadget == gWSS.chkFactoryReset) grSpecialStart.bFactoryReset = bTicked;
    }
  }
  jixCloseWindow(WSS);
  gWSS = tyWSS();
  return bCancelled ? 0 : 1;
}
