#include "prodeditor/Pending.h"
#include "mainwin/WindowEventHandler.h"
#include "model/EditorPanels.h"
#include "windows/EditorBuilders.h"

int gnCurrVidAudDevMapDevPtr = -1;
bool gbVidAudTestRunning = false;

void WFI_Form_Show(int, int) { tellNotAvailableYet("WFI_Form_Show", "Finding a cue"); }

void WCP_Form_Show(int) { tellNotAvailableYet("WCP_Form_Show", "The copy properties window"); }
void WLC_Form_Show(int) { tellNotAvailableYet("WLC_Form_Show", "The renumber cues window"); }
void WMC_Form_Show(int) { tellNotAvailableYet("WMC_Form_Show", "The copy, move or delete cues window"); }
bool WCP_checkSubTypeSupported(const std::string& sSubType) { return sSubType == "F" || sSubType == "K"; }
