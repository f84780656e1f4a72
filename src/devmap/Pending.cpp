// Least stand-ins for device-map procedures not built yet (see Pending.h).
#include "devmap/Pending.h"

#include "devmap/DevMapHandler.h"

// No check is made yet: the maps count as consistent.
int validateDevMaps() { return 1; }
int checkDevMapForDevChgs(int, int) { return 0; }

