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
  constexpr int kGeneralFont = 1;
  if (guiIsFont(kGeneralFont)) jixSetGadgetFont(-1, kGeneralFont);
  // Centred on its owner until a saved position places it: a window opened
  // at 0, 0 would stand in the screen's corner on the first run.
  if (!guiOpenWindow(WTP, 0, 0, sx(348), sy(154), Lang("WTP", "Window"),
                     GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_INVISIBLE | GUI_WINDOW_WINDOW_CENTERED,
                     guiIsWindow(nParentWindow) ? nParentWindow : -1))
    return;
  registerWindow(WTP, "WTP(fmTimeProfile)", 0);
  gWTP.lblTimeProfile = jixTextGadget(sx(10), sy(26), sx(328), sy(15), Lang("WTP", "lblTimeProfile"), GUI_TEXT_CENTER,
                                      "lblTimeProfile");
  gWTP.cboTimeProfile = jixComboBoxGadget(sx(71), sy(51), sx(206), sy(21), 0, "cboTimeProfile");
  gWTP.btnOK = jixButtonGadget(sx(83), sy(107), sx(81), sy(25), Lang("Btns", "OK"), GUI_BUTTON_DEFAULT, "btnOK");
  gWTP.btnCancel = jixButtonGadget(sx(183), sy(107), sx(81), sy(25), Lang("Btns", "Cancel"), 0, "btnCancel");
  guiAddKeyboardShortcut(WTP, kVkReturn, kMenuReturn);
  guiAddKeyboardShortcut(WTP, kVkEscape, kMenuEscape);
  setWindowEnabled(WTP, 1);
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
  armTimeBasedCuesForNewProfile();
  gbCallPopulateGrid = true;
  gbCallLoadDispPanels = true;
  // The cue to go is worked out again from the first cue.
  gbCallSetCueToGo = true;
}
