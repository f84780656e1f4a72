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

void setDispPanelCuesToNone() {}
void setDisplayPanFlags() {}
void setMasterFaderSlider(int) {}
// No display panel exists yet, so none has a name.
std::string getCuePanelName(int) { return ""; }
void buildDisplayInfoForCtrlSend(tySub&, int) {}
void buildDisplayInfoForSub(int) {}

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
void loadDispPanels() {}

bool gbMainWindowLoading = false;
bool gbImportingAudioFiles = false;
std::vector<tyDispPanel> gaDispPanel;
int gnLastDispPanel = -1;
int getPanelIndexForAud(int pAudPtr) {
  for (int i = 0; i <= gnLastDispPanel && i < static_cast<int>(gaDispPanel.size()); i++)
    if (gaDispPanel[static_cast<size_t>(i)].nAudPtr == pAudPtr) return i;
  return -1;
}
// Saving is not offered yet.
bool gbSaveAvailable = false;
// ---- No main window yet: nothing to show or move.
bool gbHoldGridWindow = false;
void loadNextCuePanels(int) {}

// ---- Bare containers hold the places of the display panels until those
// are built.
#include "platform/gui/Gui.h"
#include "ui/PreWindows.h"
tyPanelArea grPanelArea;
namespace {
std::vector<int> gaPanelStandIn;   // container gadget per panel index
}  // namespace
void Pnl_New(int nPanel, const std::string& sName, int nContainer, int x, int y, int nWidth, int nHeight) {
  if (nPanel < 0) return;
  if (static_cast<int>(gaPanelStandIn.size()) <= nPanel) gaPanelStandIn.resize(nPanel + 1, 0);
  jixOpenGadgetList(nContainer);
  gaPanelStandIn[nPanel] = jixContainerGadget(x, y, nWidth, nHeight, 0, sName);
  jixCloseGadgetList();
  jixCloseGadgetList();
}
void Pnl_SetVisible(int nPanel, int bVisible) {
  if (nPanel >= 0 && nPanel < static_cast<int>(gaPanelStandIn.size()) && gaPanelStandIn[nPanel])
    setVisible(gaPanelStandIn[nPanel], bVisible);
}
int Pnl_GadgetHeight(int nPanel) {
  if (nPanel < 0 || nPanel >= static_cast<int>(gaPanelStandIn.size()) || !gaPanelStandIn[nPanel]) return 0;
  return guiGadgetHeight(gaPanelStandIn[nPanel]);
}
bool Pnl_ActiveOrComplete(int) { return false; }

tyGridInfo* mainGridInfoOfMode(int) { return nullptr; }

// ---- The display panels hold no sliders or buttons yet.
#include "mainwin/WindowEventHandler.h"
void Pnl_SliderEventHandler(int) { logNotAvailableYet("Pnl_SliderEventHandler"); }
void Pnl_ButtonEventHandler(int) { logNotAvailableYet("Pnl_ButtonEventHandler"); }

// ---- No display panel exists yet to colour.
void setPnlColorsForNextManualCue() {}

void Pnl_SetWidth(int nPanel, int nWidth) {
  if (nPanel >= 0 && nPanel < static_cast<int>(gaPanelStandIn.size()) && gaPanelStandIn[nPanel])
    guiResizeGadget(gaPanelStandIn[nPanel], GUI_KEEP, GUI_KEEP, nWidth, GUI_KEEP);
}

void setMasterFaderSliderBaseValue(int nValue) { gnMasterSliderBaseValue = std::clamp(nValue, 0, 10000); }

// ---- No display panel exists yet to refresh.
void refreshDispPanel(int, int, int, int) {}
void updateDispPanels() {}

// ---- The panels have no progress slider or buttons yet: a panel's
// progress position is only kept.
namespace {
std::vector<int> gaPanelProgressPos;
int valueAt(const std::vector<int>& v, int n) { return n >= 0 && n < static_cast<int>(v.size()) ? v[n] : 0; }
void keepValue(std::vector<int>& v, int n, int nValue) {
  if (n < 0) return;
  if (static_cast<int>(v.size()) <= n) v.resize(n + 1, 0);
  v[n] = nValue;
}
}  // namespace
int getPanelProgressPos(int nPanel) { return valueAt(gaPanelProgressPos, nPanel); }
void setPanelProgressPos(int nPanel, int nPos) { keepValue(gaPanelProgressPos, nPanel, nPos); }
void setDisplayButtons(int, int, int, int) {}
// ---- No display panels load yet.
bool gbDispPanelsLoading = false;
