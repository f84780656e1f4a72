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




void setMasterFaderSliderBaseValue(int nValue) { gnMasterSliderBaseValue = std::clamp(nValue, 0, 10000); }


// ---- No display panels load yet.
bool gbDispPanelsLoading = false;
