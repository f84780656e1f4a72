#include "prodeditor/Pending.h"
#include "mainwin/WindowEventHandler.h"

int gnCurrVidAudDevMapDevPtr = -1;
bool gbVidAudTestRunning = false;

void WEP_resetCurrentDataFields() {}
void WEP_setRetryActivateBtn() {}
int WBE_getNewEnabledForCue(const std::string&) { return 0; }
void WEP_resetLiveTestButtons() {}

void WEP_returnFromMultiDev() {}

void WFI_Form_Show(int, int) { tellNotAvailableYet("WFI_Form_Show", "Finding a cue"); }
