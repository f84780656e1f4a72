// The information-message window: a small always-on-top window that says
// what a longer main-thread task is doing. The task does not return to the
// event loop while it runs, so each change is painted at once.
#include "mainwin/InfoMsg.h"

#include <cmath>

#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "startup/Splash.h"
#include "ui/PreWindows.h"

tyWMI gWMI;

namespace {

int sx(int n) { return int(std::lround(n * _ScaleDPI_X_)); }
int sy(int n) { return int(std::lround(n * _ScaleDPI_Y_)); }

bool gadgetsExist() { return guiIsWindow(WMI) && gWMI.lblInfoMsg1 && guiIsGadget(gWMI.lblInfoMsg1); }

}  // namespace

void createfmInfoMsg() {
  if (!guiStarted() || guiIsWindow(WMI)) return;
  const int nFlags = GUI_WINDOW_TITLE_BAR | GUI_WINDOW_SCREEN_CENTERED | GUI_WINDOW_INVISIBLE |
                     GUI_WINDOW_STAY_ON_TOP | GUI_WINDOW_NO_ACTIVATE;
  if (!guiOpenWindow(WMI, 0, 0, sx(400), sy(84), grProd.sTitle, nFlags)) return;
  registerWindow(WMI, "WMI(fmInfoMsg)", 0);
  gWMI.cntInfoMsg = jixContainerGadget(0, 0, sx(400), sy(84), 0, "cntInfoMsg");
  jixOpenGadgetList(gWMI.cntInfoMsg);
  gWMI.lblInfoMsg1 = jixTextGadget(sx(10), sy(8), sx(380), sy(18), "", 0, "lblInfoMsg1");
  gWMI.lblInfoMsg2 = jixTextGadget(sx(10), sy(28), sx(380), sy(18), "", 0, "lblInfoMsg2");
  gWMI.prbInfoProgress = jixProgressBarGadget(sx(10), sy(54), sx(380), sy(18), 0, 100, 0, "prbInfoProgress");
  jixCloseGadgetList();
}

void WMI_Form_Load() {
  if (!guiIsWindow(WMI)) createfmInfoMsg();
  if (!guiIsWindow(WMI)) return;
  guiHideWindow(WMI, false);
  setWindowVisible(WMI, 1);
}

void WMI_displayInfoMsg1(const std::string& sText, int nSteps) {
  WMI_Form_Load();
  if (!gadgetsExist()) return;
  setWindowSticky(WMI, 1);
  guiSetWindowTitle(WMI, grProd.sTitle);
  guiSetGadgetText(gWMI.lblInfoMsg1, sText);
  guiSetGadgetText(gWMI.lblInfoMsg2, "");
  if (nSteps > 1) {
    guiSetGadgetAttribute(gWMI.prbInfoProgress, GUI_ATTR_MAXIMUM, nSteps);
    guiSetGadgetState(gWMI.prbInfoProgress, 0);
  }
  guiHideGadget(gWMI.prbInfoProgress, nSteps <= 1);
  repaintWindowsNow();
}

void WMI_displayInfoMsg2(const std::string& sText) {
  if (!gadgetsExist()) return;
  guiSetGadgetText(gWMI.lblInfoMsg2, sText);
  repaintWindowsNow();
}

void WMI_setProgress(int nStep) {
  if (!gadgetsExist()) return;
  guiSetGadgetState(gWMI.prbInfoProgress, nStep);
  repaintWindowsNow();
}

void WMI_clearInfoMsgs() {
  if (!gadgetsExist()) return;
  guiHideWindow(WMI, true);
  setWindowVisible(WMI, 0);
  guiSetGadgetText(gWMI.lblInfoMsg1, "");
  guiSetGadgetText(gWMI.lblInfoMsg2, "");
  guiSetGadgetState(gWMI.prbInfoProgress, 0);
}

void WMI_Form_Unload() {
  if (guiIsWindow(WMI)) jixCloseWindow(WMI);
  gWMI = tyWMI();
}
