// Stand-ins for the production editor and cue-list tools (see Pending.h):
// neither window exists yet, so no cue is listed for a bulk edit.
#include "prodeditor/Pending.h"

void WEP_resetCurrentDataFields() {}
void WEP_setRetryActivateBtn() {}
int WBE_getNewEnabledForCue(const std::string&) { return 0; }
void WEP_resetLiveTestButtons() {}

void WEP_returnFromMultiDev() {}
