#include "prodeditor/Pending.h"
#include "mainwin/WindowEventHandler.h"
#include "model/EditorPanels.h"
#include "windows/EditorBuilders.h"

int gnCurrVidAudDevMapDevPtr = -1;
bool gbVidAudTestRunning = false;

void WMC_Form_Show(int) { tellNotAvailableYet("WMC_Form_Show", "The copy, move or delete cues window"); }
