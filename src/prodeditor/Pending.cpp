#include "prodeditor/Pending.h"
#include "mainwin/WindowEventHandler.h"
#include "model/EditorPanels.h"
#include "windows/EditorBuilders.h"

int gnCurrVidAudDevMapDevPtr = -1;
bool gbVidAudTestRunning = false;

int WBE_getNewEnabledForCue(const std::string&) { return 0; }

void WFI_Form_Show(int, int) { tellNotAvailableYet("WFI_Form_Show", "Finding a cue"); }

void WBE_Form_Show(int) { tellNotAvailableYet("WBE_Form_Show", "The bulk edit window"); }
void WLC_Form_Show(int) { tellNotAvailableYet("WLC_Form_Show", "The renumber cues window"); }
void WMC_Form_Show(int) { tellNotAvailableYet("WMC_Form_Show", "The copy, move or delete cues window"); }
