#include "graph/Pending.h"

void setDerivedLevelPointInfo2(int) {}
