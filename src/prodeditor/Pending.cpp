#include "prodeditor/Pending.h"
#include "mainwin/WindowEventHandler.h"
#include "model/EditorPanels.h"
#include "windows/EditorBuilders.h"

int gnCurrVidAudDevMapDevPtr = -1;
bool gbVidAudTestRunning = false;

int WBE_getNewEnabledForCue(const std::string&) { return 0; }

void WBE_Form_Show(int) { tellNotAvailableYet("WBE_Form_Show", "The bulk edit window"); }
void WMC_Form_Show(int) { tellNotAvailableYet("WMC_Form_Show", "The copy, move or delete cues window"); }
