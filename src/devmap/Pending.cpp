// Stand-ins for the device maps (see Pending.h): no map is loaded or checked
// yet; a load goes on as if the map had been read.
#include "devmap/Pending.h"

void initDevMapHandler() {}
std::function<int(int, int)> gfnOpenAndReadXMLDevMapFile;
int openAndReadXMLDevMapFile(int nPrimary, int nFlag) {
  return gfnOpenAndReadXMLDevMapFile ? gfnOpenAndReadXMLDevMapFile(nPrimary, nFlag) : 0;
}
void initDevicesWhereReqd() {}
void mapCtrlLogicalDevsToPhysicalDevs() {}
// No check is made yet: the maps count as consistent.
int validateDevMaps() { return 1; }
int checkDevMapForDevChgs(int, int) { return 0; }
