#include "mainwin/Pending.h"
#include <algorithm>
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "startup/Prefs.h"
#include <cstdio>
#include <vector>
#include "startup/Globals.h"
#include "playback/Threads.h"
#include "playback/sam.h"

int gnValidateGadgetNo = 0;
int gnEventGadgetNo = 0;

int gnEditorCueReqd = 0;
void askForEditor(int nEditCue) { gnEditorCueReqd = nEditCue; }

void listSplitScreenArray(const std::string&) {}

void setMasterFaderSlider(int) {}

// The panel layout is not built yet: a panel takes the background of its
// state, fader and label sizes stay as created, and the display options
// only show or hide the two columns.
#include "dialogs/ColorHandler.h"
#include "platform/gui/Gui.h"
#include "ui/PreWindows.h"
void drawPanelGradient(int nPnl) {
  if (!Pnl_Exists(nPnl)) return;
  const int nItem = gaPnlVars[nPnl].bActiveOrComplete ? JIX_COL_DA : JIX_COL_DP;
  guiSetGadgetColor(gaPnlVars[nPnl].cntCuePanel, GUI_COLOR_BACK, getBackColorFromColorScheme(nItem));
}
void adjustSliderSizes(int, float) {}
void adjustDevLabelSizes(int) {}
void setTransportControlsVisible(int nPnl, int bShow, int bRecordOnly) {
  if (!Pnl_Exists(nPnl) || gbClosingDown || gaPnlVars[nPnl].bShowTransportControls == bShow) return;
  gaPnlVars[nPnl].bShowTransportControls = bShow;
  if (!bRecordOnly) setVisible(gaPnlVars[nPnl].cntTransportCtls, bShow);
}
void setFaderAndPanControlsVisible(int nPnl, int bShow, int bRecordOnly) {
  if (!Pnl_Exists(nPnl) || gbClosingDown || gaPnlVars[nPnl].bShowFaderAndPanControls == bShow) return;
  gaPnlVars[nPnl].bShowFaderAndPanControls = bShow;
  if (!bRecordOnly) setVisible(gaPnlVars[nPnl].cntFaderAndPanCtls, bShow);
}

// Until the main window's master slider exists its value is kept here; once
// it exists the slider holds it, so that the operator's moves count.
#include "windows/MainWindowBuilder.h"
namespace {
int gnMasterSliderValue = 10000;
int gnMasterSliderBaseValue = 10000;  // moved by saving the master fader
bool masterSliderBuilt() { return gWMN.sldMasterFader > 0 && gWMN.sldMasterFader <= gnSldCurrID; }
}

int masterFaderSliderValue() { return masterSliderBuilt() ? Sld_GetValue(gWMN.sldMasterFader) : gnMasterSliderValue; }
void setMasterFaderSliderValue(int nValue, bool bForce) {
  gnMasterSliderValue = std::clamp(nValue, 0, 10000);
  if (masterSliderBuilt()) Sld_SetValue(gWMN.sldMasterFader, gnMasterSliderValue, bForce ? 1 : 0);
}
int masterFaderSliderBaseValue() { return gnMasterSliderBaseValue; }
int masterFaderIncrements() { return grProd.nMVIncrements; }
void showPauseAllImage() {}
// ---- Used by the device maps and the opening and closing of productions.

bool gbPositionGridReqd = false;
std::string gsMainWindowTitle;
bool gbReloadDispPanelsReqd = false;
bool gbSetNavigateButtonsReqd = false;

bool gbMainWindowLoading = false;
bool gbImportingAudioFiles = false;
// Saving is not offered yet.
bool gbSaveAvailable = false;
// ---- No main window yet: nothing to show or move.
bool gbHoldGridWindow = false;


tyGridInfo* mainGridInfoOfMode(int) { return nullptr; }

// ---- The display panels' transport buttons do not act yet.
#include "mainwin/WindowEventHandler.h"
void Pnl_ButtonEventHandler(int) { logNotAvailableYet("Pnl_ButtonEventHandler"); }



void setMasterFaderSliderBaseValue(int nValue) { gnMasterSliderBaseValue = std::clamp(nValue, 0, 10000); }


// ---- No display panels load yet.
bool gbDispPanelsLoading = false;
