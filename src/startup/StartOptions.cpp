// The start-options dialog: shown before the single-instance check when
// Shift is held at start, so it reads its own events (the main event loop
// does not exist yet).
#include "startup/StartOptions.h"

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

int sx(int n) { return int(std::lround(n * _ScaleDPI_X_)); }
int sy(int n) { return int(std::lround(n * _ScaleDPI_Y_)); }

// Removes the group "Windows": the saved places, sizes and pins.
void clearSavedWindows() {
  if (!sysFileExists(prefsFilePath()) || !openPrefsFile(false)) return;
  iniRemoveGroup("Windows");
  closePrefsFile();
}

}  // namespace

void createfmSpecialStart() {
  if (!guiStarted() || guiIsWindow(WSS)) return;
  const int nFlags = GUI_WINDOW_TITLE_BAR | GUI_WINDOW_SCREEN_CENTERED | GUI_WINDOW_INVISIBLE;
  if (!guiOpenWindow(WSS, 0, 0, sx(440), sy(190), Lang("WSS", "Window"), nFlags)) return;
  registerWindow(WSS, "WSS(fmSpecialStart)", 0);
  gWSS.lblSpecialStart = jixTextGadget(sx(12), sy(10), sx(416), sy(20), Lang("WSS", "lblSpecialStart"), 0,
                                       "lblSpecialStart");
  jixSetGadgetFont(gWSS.lblSpecialStart, kBoldFont);
  gWSS.chkDoNotOpenMRF = jixCheckBoxGadget(sx(20), sy(38), sx(408), sy(20), Lang("WSS", "chkDoNotOpenMRF"), 0,
                                           "chkDoNotOpenMRF");
  gWSS.chkIgnoreWindows = jixCheckBoxGadget(sx(20), sy(62), sx(408), sy(20), Lang("WSS", "chkIgnoreWindows"), 0,
                                            "chkIgnoreWindows");
  gWSS.chkFactoryReset = jixCheckBoxGadget(sx(20), sy(86), sx(408), sy(36), Lang("WSS", "chkFactoryReset"), 0,
                                           "chkFactoryReset");
  jixSetGadgetFont(gWSS.chkFactoryReset, kBoldFont);
  // Its caption on the two lines its height holds, wrapped in the room
  // beside the box (what the box needs besides its text's width).
  const std::string sReset = Lang("WSS", "chkFactoryReset");
  const int nBeside = guiGadgetRequiredWidth(gWSS.chkFactoryReset) - getWrapTextWidth(WSS, gWSS.chkFactoryReset, sReset);
  guiSetGadgetText(gWSS.chkFactoryReset, wordWrap(WSS, gWSS.chkFactoryReset, sReset,
                                                  guiGadgetWidth(gWSS.chkFactoryReset) - nBeside, -1, " \t、。", "\n", ""));
  jixGadgetToolTip(gWSS.chkFactoryReset, Lang("WSS", "chkFactoryResetTT"));
  gWSS.btnOK = jixButtonGadget(sx(60), sy(146), sx(100), sy(26), Lang("Btns", "OK"), GUI_BUTTON_DEFAULT, "btnOK");
  gWSS.btnCancel = jixButtonGadget(sx(170), sy(146), sx(100), sy(26), Lang("Btns", "Cancel"), 0, "btnCancel");
  gWSS.btnCloseJIX = jixButtonGadget(sx(280), sy(146), sx(100), sy(26), Lang("Btns", "CloseJIX"), 0, "btnCloseJIX");
  guiAddKeyboardShortcut(WSS, kVkReturn, kMenuOK);
  guiAddKeyboardShortcut(WSS, kVkEscape, kMenuCancel);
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
  guiHideWindow(WSS, false, true);
  setWindowEnabled(WSS, 1);
  // Nothing of the program is up yet: the dialog must not open behind the
  // desktop's other windows, where a start would seem to hang.
  setWindowSticky(WSS, 1);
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
