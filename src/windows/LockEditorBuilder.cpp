// The editing lock window's builder: the lock panel and, in the same place
// and hidden, the set-password panel, with Cancel below both.
#include <cmath>

#include "dialogs/fmLockEditor.h"
#include "mainwin/fmMain.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

// Builds two panels of the same size on the same spot, each in its own container, so that showing
// one and hiding the other switches the window's content. The lock panel is left visible and the
// password panel is hidden at the end. Cancel is created after both containers are closed and so
// belongs to the window itself. The gadget numbers are kept in gWLE.
tyWLEGadgets gWLE;

namespace {

constexpr int kGeneralFont = 1, kBoldFont = 2;

int sx(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }
std::string L(const char* sKey) { return Lang("WLE", sKey); }

void bold(int nGadget) {
  if (guiIsFont(kBoldFont)) jixSetGadgetFont(nGadget, kBoldFont);
}

// Takes unscaled positions and scales them itself, so callers pass plain numbers. The password
// flag masks what is typed.
int password(double x, double y, const char* sName) {
  return jixStringGadget(sx(x), sy(y), sx(155), sy(23), "", GUI_STRING_PASSWORD, sName);
}

}  // namespace

bool createfmLockEditor() {
  if (!guiStarted()) return false;
  if (guiIsFont(kGeneralFont)) jixSetGadgetFont(-1, kGeneralFont);
  // Placed over WMN while that window exists; otherwise -1 is passed for it.
  if (!guiOpenWindow(WLE, 0, 0, sx(495), sy(307), L("WindowLock"),
                     GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE | GUI_WINDOW_SCREEN_CENTERED,
                     guiIsWindow(WMN) ? WMN : -1))
    return false;
  registerWindow(WLE, "WLE(fmLockEditor)", 0);
  gWLE = tyWLEGadgets();
  tyWLEGadgets& g = gWLE;

  g.cntLock = jixContainerGadget(sx(24), sy(23), sx(446), sy(236), 0, "cntLock");
  g.frLock = jixFrameGadget(0, 0, sx(446), sy(236), L("WindowLock"), 0, "frLock");
  bold(g.frLock);
  g.lblLockIntro = jixTextGadget(sx(19), sy(44), sx(394), sy(27), L("IntroLock"), 0, "lblLockIntro");
  g.lblLockPassword =
      jixTextGadget(sx(16), sy(91), sx(157), sy(18), L("lblLockPassword"), GUI_TEXT_RIGHT, "lblLockPassword");
  g.txtLockPassword = password(180, 87, "txtLockPassword");
  g.cmdLock = jixButtonGadget(sx(180), sy(116), sx(76), sy(26), L("Lock"), GUI_BUTTON_DEFAULT, "cmdLock");
  // Created with the plain caption first, because the wrapping below needs the finished gadget and
  // its width. The multi-line style is what lets the inserted line breaks show.
  g.cmdForgot =
      jixButtonGadget(sx(60), sy(160), sx(325), sy(50), L("cmdForgot"), GUI_BUTTON_MULTILINE, "cmdForgot");
  // Its caption on the lines its words wrap into inside the button's bevel
  // (after a blank or a Japanese comma, or where a line is full).
  guiSetGadgetText(g.cmdForgot, wordWrap(WLE, g.cmdForgot, L("cmdForgot"), guiGadgetWidth(g.cmdForgot) - sx(12), -1,
                                         " \t、。", "\n", ""));
  // Without this close the second panel would be created inside the first and be hidden along with
  // it.
  jixCloseGadgetList();

  // Must keep the rectangle of cntLock: x 24, y 23, 446 by 236.
  g.cntSetPassword = jixContainerGadget(sx(24), sy(23), sx(446), sy(236), 0, "cntSetPassword");
  g.frSetPassword = jixFrameGadget(0, 0, sx(446), sy(236), L("frSetPassword"), 0, "frSetPassword");
  bold(g.frSetPassword);
  g.lblSetPassword = jixTextGadget(sx(25), sy(100), sx(400), sy(25), L("lblSetPassword[1]"), 0, "");
  g.lblNew1 = jixTextGadget(sx(2), sy(135), sx(220), sy(18), L("lblNew1"), GUI_TEXT_RIGHT, "lblNew1");
  g.txtNew1 = password(231, 129, "txtNew1");
  g.lblNew2 = jixTextGadget(sx(2), sy(158), sx(220), sy(18), L("lblNew2"), GUI_TEXT_RIGHT, "lblNew2");
  g.txtNew2 = password(231, 154, "txtNew2");
  g.cmdSetPassword = jixButtonGadget(sx(231), sy(193), sx(89), sy(26), L("cmdSetPassword"), 0, "cmdSetPassword");
  jixCloseGadgetList();
  // One call on the container takes its labels, fields and button out of sight together.
  setVisible(g.cntSetPassword, 0);

  // Stays visible with either panel. Its right edge, 394 + 76 = 470, meets that of the panels, 24
  // + 446.
  g.cmdCancel = jixButtonGadget(sx(394), sy(272), sx(76), sy(26), Lang("Btns", "Cancel"), 0, "cmdCancel");
  setWindowEnabled(WLE, 1);
  return true;
}
