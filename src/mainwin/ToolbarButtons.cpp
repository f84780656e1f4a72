// The main tool bar's button clicks and the master fader beside the Go button.
#include "mainwin/fmMain.h"

#include "audio/VUDisplay.h"
#include "common/MenuItems.h"
#include "mainwin/FileCommands.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/ShowWindows.h"
#include "mainwin/ToolBar.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/SamQueue.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "platform/sys/Sys.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "windows/fmPrintCueList.h"

namespace {

constexpr int kHotkeyBankMenu = 95;

// The button names, as the recent-event buffer records the clicks.
const char* const kButtonName[] = {"",
                                   "JIX_TBMB_GO",
                                   "JIX_TBMB_PAUSE_RESUME",
                                   "JIX_TBMB_STOP_EVERYTHING",
                                   "JIX_TBMB_NAVIGATE",
                                   "JIX_TBMB_HB_PARENT",
                                   "JIX_TBMB_STANDBY_GO",
                                   "JIX_TBMB_NEW",
                                   "JIX_TBMB_OPEN",
                                   "JIX_TBMB_SAVE",
                                   "JIX_TBMB_PRINT",
                                   "JIX_TBMB_EDITOR",
                                   "JIX_TBMB_TIME",
                                   "JIX_TBMB_OPTIONS",
                                   "JIX_TBMB_SAVE_SETTINGS",
                                   "JIX_TBMB_HELP",
                                   "JIX_TBMB_MTRS"};

// Pop-up menus open on the main window at the pointer; the item chosen
// arrives later as a menu event.
void showPopup(int nMenu) { guiDisplayPopupMenu(nMenu, WMN); }

// A disabled button does nothing, except Go while Ctrl overrides an exclusive cue.
bool clickAllowed(int nButton) {
  if (getToolBarBtnEnabled(nButton)) return true;
  if (nButton != JIX_TBMB_GO || !grGeneralOptions.bCtrlOverridesExclCue || !isCtrlKeyDown()) return false;
  WMN_setStatusField("", 0, 0, 0);
  return true;
}

}  // namespace

void WMN_tbMain_ButtonClick(int nButton) {
  focusMainDummyField();
  if (nButton < JIX_TBMB_GO || nButton > JIX_TBMB_MTRS) return;
  if (!clickAllowed(nButton)) return;
  logKeyEvent("WMN_tbMain_ButtonClick", kButtonName[nButton]);
  switch (nButton) {
    case JIX_TBMB_GO: goClicked(true); break;
    case JIX_TBMB_PAUSE_RESUME: WMN_processPauseResumeAll(); break;
    case JIX_TBMB_STOP_EVERYTHING:
      gqTimeNow = sysMilliseconds();
      WMN_processStopAll();
      break;
    case JIX_TBMB_NAVIGATE: showPopup(WMN_mnuNavigate); break;
    case JIX_TBMB_HB_PARENT: showPopup(kHotkeyBankMenu); break;
    case JIX_TBMB_STANDBY_GO: standbyGoClicked(); break;
    case JIX_TBMB_NEW: WMN_processFileNew(); break;
    case JIX_TBMB_OPEN: showPopup(WMN_mnuOpen); break;
    case JIX_TBMB_SAVE: showPopup(WMN_mnuSaveFile); break;
    case JIX_TBMB_PRINT: WPR_Form_Show(WMN, 1); break;
    case JIX_TBMB_EDITOR: WMN_callEditor(); break;
    case JIX_TBMB_TIME: WTP_Form_Show(1, WMN); break;
    case JIX_TBMB_OPTIONS: WMN_mnuOptions_Click(); break;
    case JIX_TBMB_SAVE_SETTINGS: showPopup(WMN_mnuSaveSettings); break;
    case JIX_TBMB_HELP: showPopup(WMN_mnuHelp); break;
    case JIX_TBMB_MTRS: showPopup(WMN_mnuMtrs); break;
    default: break;
  }
}

void WMN_sldMasterFader_Common() {
  const float fLevel = sliderValueToLevel(masterFaderSliderValue(), 1.0f);
  // The main level takes the fader's level under every driver, also while
  // the faders window holds the master (where applying it sets the window's
  // master): the outputs the window does not hold follow the main fader.
  grMasterFader.fMasterFaderLevel = fLevel;
  // The local audio library applies the level at once.
  if (gnCurrAudioDriver != JIX_DRV_SMS_ASIO) {
    setMasterFader(fLevel, false);
    return;
  }
  // A newer level replaces a pending one: a fast drag sends the server only the latest.
  samAddRequest("WMN_sldMasterFader_Common", JIX_SAM_SET_MASTER_FADER, 0, fLevel);
}
