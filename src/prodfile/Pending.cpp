// Stand-ins for subsystem 5 (see Pending.h).
#include "prodfile/Pending.h"

void copyFileInfoIntoAuds() {}
void mapLiveInputLogicalDevsToPhysicalDevs() {}
