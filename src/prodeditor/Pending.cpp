#include "prodeditor/Pending.h"
#include "mainwin/WindowEventHandler.h"  // i13-events

void WEP_resetCurrentDataFields() {}
void WEP_setRetryActivateBtn() {}
int WBE_getNewEnabledForCue(const std::string&) { return 0; }
void WEP_resetLiveTestButtons() {}

void WEP_returnFromMultiDev() {}

// ---- i13-keys
void WFI_Form_Show(int, int) { logNotAvailableYet("WFI_Form_Show"); }  // i13-events
