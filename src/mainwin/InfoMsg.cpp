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

constexpr int kTenPointFont = 11;
constexpr int kFirstStep = 1;  // the bar's minimum: the first item in hand

int sx(int n) { return int(std::lround(n * _ScaleDPI_X_)); }
int sy(int n) { return int(std::lround(n * _ScaleDPI_Y_)); }

bool gadgetsExist() { return guiIsWindow(WMI) && gWMI.lblInfoMsg1 && guiIsGadget(gWMI.lblInfoMsg1); }

// The bar at its minimum shows no step done. A value below the minimum is
// refused by the bar, which would keep the last task's progress instead.
void emptyBar() { guiSetGadgetState(gWMI.prbInfoProgress, kFirstStep); }

}  // namespace

void createfmInfoMsg() {
  if (!guiStarted() || guiIsWindow(WMI)) return;
  if (guiIsFont(kTenPointFont)) jixSetGadgetFont(-1, kTenPointFont);
  const int nFlags = GUI_WINDOW_TITLE_BAR | GUI_WINDOW_SCREEN_CENTERED | GUI_WINDOW_INVISIBLE |
                     GUI_WINDOW_STAY_ON_TOP | GUI_WINDOW_NO_ACTIVATE;
  const int w = sx(350), h = sy(104), nMarginX = sx(12), nMarginY = sy(12);
  if (!guiOpenWindow(WMI, 0, 0, w, h, "", nFlags)) return;
  registerWindow(WMI, "WMI(fmInfoMsg)", 0);
  const int nInner = w - 2 * nMarginX;
  gWMI.cntInfoMsg = jixContainerGadget(nMarginX, nMarginY, nInner, h - nMarginY, 0, "cntInfoMsg");
  gWMI.lblInfoMsg1 = jixTextGadget(0, sy(12), nInner, sy(18), "", GUI_TEXT_CENTER, "lblInfoMsg1");
  gWMI.lblInfoMsg2 = jixTextGadget(0, sy(30), nInner, sy(18), "", GUI_TEXT_CENTER, "lblInfoMsg2");
  gWMI.prbInfoProgress = jixProgressBarGadget((nInner - sx(200)) / 2, sy(48), sx(200), sy(12), kFirstStep, 10,
                                              GUI_PROGRESS_SMOOTH, "prbInfoProgress");
  jixCloseGadgetList();
  setWindowEnabled(WMI, 1);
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
    emptyBar();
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
  emptyBar();
}

void WMI_Form_Unload() {
  if (guiIsWindow(WMI)) jixCloseWindow(WMI);
  gWMI = tyWMI();
}
