// The main window's load at the end of start-up, and its unload.
#include <string>

#include "common/MenuItems.h"
#include "audio/VUDisplay.h"
#include "dialogs/ColorHandler.h"
#include "dialogs/fmFileLocator.h"
#include "editor/CueEditor.h"
#include "mainwin/CueGrid.h"
#include "mainwin/FileCommands.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "mainwin/Shortcuts.h"
#include "mainwin/ToolBar.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/GoControl.h"
#include "playback/SamQueue.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/ChangeState.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"

// Turns the built main window into the running one, and takes the close request later.
// WMN_Form_Load works in a fixed order: state and colours, position and layout, display options
// and grid, the window on show, the master fader, initialisePart2, then the start-up flags drop
// and the first dialogs are offered. The load flag goes up before the close-down test, so
// mainWindowLoaded also answers true after a skipped load.
bool gbMainFormLoaded = false;
bool gbStartingUp = true;
bool gbMainFormLoadSkipped = false;

namespace {

constexpr int kAutoAfterLoad = 4;  // auto-start position "load"

// Nothing can be fired or navigated before the grid shows a cue to go.
void disableRunMenuItems() {
  for (int nItem : {WMN_mnuGo, WMN_mnuPauseAll, WMN_mnuStopAll, WMN_mnuStandbyGo, WMN_mnuSaveSettings,
                    WMN_mnuNavTop, WMN_mnuNavBack, WMN_mnuNavNext, WMN_mnuNavEnd})
    jixEnableMenuItem(WMN_mnuWindowMenu, nItem, 0);
}

void noteInnerSize() {
  grWMN.nInnerWidth = guiWindowWidth(WMN);
  grWMN.nInnerHeight = guiWindowHeight(WMN);
}

// A handle of 0 is passed over, so the container and its label are coloured independently.
void colourMasterFader() {
  const int nBack = getBackColorFromColorScheme(JIX_COL_DP);
  if (gWMN.cntMasterFader) guiSetGadgetColor(gWMN.cntMasterFader, GUI_COLOR_BACK, nBack);
  if (gWMN.lblMasterFader) {
    guiSetGadgetColor(gWMN.lblMasterFader, GUI_COLOR_FRONT, getTextColorFromColorScheme(JIX_COL_DP));
    guiSetGadgetColor(gWMN.lblMasterFader, GUI_COLOR_BACK, nBack);
  }
}

// With or without a confirmation, as the load's own note counts them.
bool anyCueStartsAfterLoad() {
  // Cues count from 1: with gnLastCue at 0 the loop does not run and the answer is false.
  for (int i = 1; i <= gnLastCue; i++) {
    const int m = aCue[i].nActivationMethod;
    if ((m == JIX_ACT_AUTO || m == JIX_ACT_AUTO_PLUS_CONF) && aCue[i].nAutoActPosn == kAutoAfterLoad) return true;
  }
  return false;
}

// Missing media come first: the locator opens and the device changes wait.
void offerFirstDialogs() {
  if (!gaMissingFile.empty()) {
    unstickSplashWindow();
    WFL_populateFileList(1);
    setMouseCursorNormal();
    WFL_Form_Show(1);
  } else if (gbDevChgsRequired) {
    askForEditor(-1);
  }
}

}  // namespace

void WMN_Form_Load() {
  gbMainFormLoaded = true;
  // On this path gbStartingUp and gbInitialising keep their values and no window is built.
  if (gbClosingDown) {
    gbMainFormLoadSkipped = true;
    return;
  }
  gbMainWindowLoading = true;
  installSaveFileDialog();
  if (!guiIsWindow(WMN)) createfmMain();
  // Set before any layout call, so a further load does not start from what an earlier one left.
  grWMN.bResized = 1;
  grWMN.bToolBarDisplayed = 0;
  grWMN.nToolBarMode = 0;
  grWMN.bToolBarStandby = 0;
  grWMN.bToolBarTime = 0;
  grWMN.bGridRedraw = 1;
  noteInnerSize();
  WMN_setFormColors();
  disableRunMenuItems();
  enableTimeProfileChoice();
  WMN_setupVUDisplay();

  if (guiIsWindow(WMN)) setFormPosition(WMN, windowPrefs("Main"), -1, false);
  // The saved position can bring another size, so it is read again before the layout.
  noteInnerSize();
  WMN_Form_Resize();
  // Panel 0 gives the height for the pitch. A height of 0 keeps the recorded one; height 120 with
  // gap 4 gives a pitch of 124.
  if (Pnl_GadgetHeight(0) > 0) grPanelArea.nPanelHeight = Pnl_GadgetHeight(0);
  grPanelArea.nPanelPitch = grPanelArea.nPanelHeight + grPanelArea.nPanelGap;

  WMN_applyDisplayOptions(0, 0);
  WMN_setupGridDefaults();
  WMN_setupGrid();
  // Shown only once position, layout and grid are set, so the operator does not watch them change.
  if (guiIsWindow(WMN)) {
    guiHideWindow(WMN, false);
    setWindowVisible(WMN, 1);
  }
  gbMainWindowOpened = true;
  samAddRequest("WMN_Form_Load", JIX_SAM_SET_CUE_PANELS);

  colourMasterFader();
  // Value and base start equal, so a reset returns to the production's level. The level itself is
  // stored from the production, not from the slider's whole-number position.
  setMasterFaderSliderValue(levelToSliderValue(grProd.fMasterLevel, 1.0f), true);
  setMasterFaderSliderBaseValue(levelToSliderValue(grProd.fMasterLevel, 1.0f));
  grMasterFader.fMasterFaderLevel = grProd.fMasterLevel;

  initialisePart2();
  // The cues that start after the load count from the end of start-up.
  if (anyCueStartsAfterLoad()) noteProdLoaded();
  // Dropped before setRunState and setEditButtons, which therefore run with start-up marked as
  // over.
  gbInitialising = false;
  gbStartingUp = false;
  gbMainWindowLoading = false;
  setRunState("R", true);

  setEditButtons();
  highlightLine(gnHighlightedCue);
  WMN_refreshGrdCues();
  WMN_setKeyboardShortcuts(WMN);
  WMN_setWindowTitle();
  grWMN.nStatusTextColor = getTextColorFromColorScheme(JIX_COL_MW);
  grWMN.nStatusBackColor = getBackColorFromColorScheme(JIX_COL_MW);
  offerFirstDialogs();
}

bool mainWindowLoaded() { return gbMainFormLoaded; }

// The result is 0 either way: a refused close shows only in the load flag staying up.
int WMN_Form_Unload() {
  if (doUnloadMain()) gbMainFormLoaded = false;
  return 0;
}
