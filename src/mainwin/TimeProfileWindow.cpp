// The time profile window: the operator picks which of the production's
// named time profiles this run uses; the control thread then re-arms the
// time-of-day cues for it.
#include <cmath>

#include "mainwin/MainWindowLayout.h"
#include "mainwin/ShowWindows.h"
#include "model/CueCommon.h"
#include "playback/TimeOfDay.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Splash.h"
#include "ui/PreWindows.h"

tyWTP gWTP;
std::string gsCurrTimeProfile;
tyPassRequest<bool> gbTimeProfileChangePending{false};

namespace {

constexpr int kVkReturn = 0x0D, kVkEscape = 0x1B;
constexpr int kMenuReturn = 1, kMenuEscape = 2;

int sx(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }

void fillProfiles() {
  guiClearGadgetItems(gWTP.cboTimeProfile);
  int nSelect = -1;
  for (const std::string& sName : grProd.sTimeProfile) {
    if (sName.empty()) continue;
    const int nRow = guiAddGadgetItem(gWTP.cboTimeProfile, -1, sName);
    if (sName == gsCurrTimeProfile) nSelect = nRow;
  }
  guiSetGadgetState(gWTP.cboTimeProfile, nSelect);
}

}  // namespace

void createfmTimeProfile(int nParentWindow) {
  if (!guiStarted() || guiIsWindow(WTP)) return;
  const int w = sx(330), h = sy(112);
  if (!guiOpenWindow(WTP, 0, 0, w, h, Lang("WTP", "Window"),
                     GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE | GUI_WINDOW_WINDOW_CENTERED,
                     guiIsWindow(nParentWindow) ? nParentWindow : -1))
    return;
  registerWindow(WTP, "WTP(fmTimeProfile)", nParentWindow);
  gWTP.lblTimeProfile = jixTextGadget(sx(12), sy(12), w - sx(24), sy(17), Lang("WTP", "lblTimeProfile"), 0,
                                      "lblTimeProfile");
  gWTP.cboTimeProfile = jixComboBoxGadget(sx(12), sy(34), w - sx(24), sy(23), 0, "cboTimeProfile");
  const int bw = sx(81), bh = sy(25), by = h - bh - sy(12);
  gWTP.btnOK = jixButtonGadget(w / 2 - bw - sx(4), by, bw, bh, Lang("Btns", "OK"), GUI_BUTTON_DEFAULT, "btnOK");
  gWTP.btnCancel = jixButtonGadget(w / 2 + sx(4), by, bw, bh, Lang("Btns", "Cancel"), 0, "btnCancel");
  guiAddKeyboardShortcut(WTP, kVkReturn, kMenuReturn);
  guiAddKeyboardShortcut(WTP, kVkEscape, kMenuEscape);
}

void WTP_Form_Show(int bModal, int nParentWindow) {
  if (!guiIsWindow(WTP)) createfmTimeProfile(nParentWindow);
  if (!guiIsWindow(WTP)) return;
  setFormPosition(WTP, windowPrefs("TimeProfile"), -1, false);
  if (bModal) setWindowModal(WTP, 1);
  fillProfiles();
  setWindowVisible(WTP, 1);
  guiSetActiveWindow(WTP);
}

void WTP_EventHandler(const tyGuiEvent& ev) {
  switch (ev.kind) {
    case GUI_EVENT_CLOSE_WINDOW: WTP_Form_Unload(); return;
    case GUI_EVENT_MENU:
      if (ev.menu == kMenuReturn) WTP_btnOK_Click();
      else if (ev.menu == kMenuEscape) WTP_Form_Unload();
      return;
    case GUI_EVENT_GADGET:
      // Clicks only: a button also reports taking the focus.
      if (ev.type != GUI_TYPE_LEFT_CLICK) return;
      if (ev.gadget == gWTP.btnCancel) WTP_Form_Unload();
      else if (ev.gadget == gWTP.btnOK) WTP_btnOK_Click();
      return;
    default: return;
  }
}

void WTP_btnOK_Click() {
  if (!guiIsWindow(WTP)) return;
  const int nRow = guiGetGadgetState(gWTP.cboTimeProfile);
  // An empty list offers nothing to choose: the profile in force stays.
  if (nRow >= 0) {
    gsCurrTimeProfile = guiGetGadgetItemText(gWTP.cboTimeProfile, nRow);
    // The title is the main window's, and the splash (still shown a while
    // after a production opens) names the profile too: both are set here,
    // where windows may be touched.
    WMN_setWindowTitle();
    if (gbSplashShowing) WSP_setTimeProfile(gsCurrTimeProfile);
    gbTimeProfileChangePending = true;
  }
  WTP_Form_Unload();
}

void WTP_Form_Unload() {
  if (!guiIsWindow(WTP)) return;
  getFormPosition(WTP, windowPrefs("TimeProfile"), false);
  unsetWindowModal(WTP);
  jixCloseWindow(WTP);
}

void WTP_changeTimeProfile() {
  gbTimeProfileChangePending = false;
  if (ensureThreadNo() == JIX_THREAD_MAIN) WMN_setWindowTitle();
  setTimeBasedCues(-1);
  gbCallPopulateGrid = true;
  gbCallLoadDispPanels = true;
  // The cue to go is worked out again from the first cue.
  gbCallSetCueToGo = true;
}
