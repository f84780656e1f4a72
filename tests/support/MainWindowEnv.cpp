/*
 * Puts the program's global state where a main-window test needs it, and takes it down again.
 * Fonts, colours and images are loaded separately from the per-test reset, which restores options
 * and flags, closes the window and ends by emptying the event queue. Everything here works on
 * shared globals, so one test's leftovers reach the next unless they are reset.
 */
#include "MainWindowEnv.h"

#include "dialogs/ColorHandler.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/ToolBar.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "playback/StopAll.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "startup/Splash.h"
#include "platform/gui/Gui.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"
#include "startup/Fonts.h"
#include "startup/Lang.h"
#include "ui/IconSets.h"

namespace jixtest {

void loadMainWindowResources() {
  loadENUS();
  initColorHandler("");
  setUpGENFonts();
  setUpWMNFonts(0);
  setUpCUEFonts(1.0f);
  catchCueTypeImages();
  catchMainToolBarImages();
  catchTransportControlImages();
  catchPreviewControlImages();
  catchSideBarImages();
  catchMiscellaneousImages();
  drawDropDownArrows();
}

void freshMainWindowState() {
  setPrefOperModeDefaults();
  gaOperModeOptions = gaOperModeDefaults;
  gnOperMode = 0;
  // Read from the options just copied, so the copy has to come first.
  gsColorScheme = gaOperModeOptions[0].sColorScheme;
  initColorHandler("");
  grGeneralOptions = tyGeneralOptions{};
  gbClosingDown = false;
  gbStoppingEverything = false;
  gbGlobalPause = false;
  gnStatusKind = 0;
  gWMN = tyWMNGadgets{};
  grWMN = tyWMNInfo{};
  forgetWindowPlaces();
  jixCloseWindow(WMN);
  gbMainFormLoaded = false;
  // Last, so that events queued by the close above are dropped too.
  dropEarlierWindowEvents();
}

void forgetWindowPlaces() {
  for (int i = 0; i < JIX_WINDOW_PREFS_COUNT; i++) {
    gaWindowPrefs[i] = tyWindowPos{};
    // The reset wipes the name as well, so it is put back from the same index.
    gaWindowPrefs[i].sWindowName = gaWindowPrefsNames[i];
  }
}

void closeMainWindow() {
  jixCloseWindow(WMN);
  deleteToolBar(JIX_MAIN_TOOLBAR);
  gWMN = tyWMNGadgets{};
  gbMainFormLoaded = false;
  gbMainWindowOpened = false;
  // freshMainWindowState() leaves this flag, gbMainWindowOpened and the toolbar alone; only this
  // function resets them.
  gbStartingUp = true;
}

void dropEarlierWindowEvents() {
  // A splash stays open in a test that never hands its timer event over.
  if (guiIsWindow(WSP)) jixCloseWindow(WSP);
  gbSplashShowing = false;
  tyGuiEvent ev;
  // Events are taken and discarded, never handled; the cap ends the loop even if the queue keeps
  // refilling.
  for (int n = 0; n < 100000 && guiPendingEvents() > 0; n++) guiWaitEvent(0, ev);
}

bool lostFocusWarnedWhileActive(int nWindowNo) {
  WMN_setStatusField("", 0, 0, 0);
  guiSetActiveWindow(nWindowNo);
  // Handles what the activation queued before the focus check, stopping at the first empty poll or
  // after 200 events.
  for (int i = 0; i < 200 && handleOneWindowEvent(0) != GUI_EVENT_NONE; ++i) {
  }
  checkMainHasFocus();
  const bool bWarned = gsStatusText.find(Lang("Main", "LostFocus")) != std::string::npos;
  // Clears the warning so that a later check does not find it.
  WMN_setStatusField("", 0, 0, 0);
  return bWarned;
}

}  // namespace jixtest
