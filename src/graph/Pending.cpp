// Stand-ins for the graph and the level envelope (see Pending.h): no level
// point upkeep runs and no graph is measured while they are not built.
#include "graph/Pending.h"

void setDerivedLevelPointInfo2(int) {}
void setMaxInnerWidthForFile(int) {}

// ---- Used by the device maps and the opening and closing of productions.
void cancelAllLoadRequests() {}

void calcViewStartAndEnd(int) {}
void loadSlicePeakAndMinArraysAndDrawGraph() {}
