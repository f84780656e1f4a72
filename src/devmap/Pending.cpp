// Stand-ins for the device maps (see Pending.h): no map file is read yet and
// no device is bound; a load goes on as if the map had been read.
#include "devmap/Pending.h"

int gnDevMapCount = 0;
int gnCurrDevMapPtr = -1;
std::string gsDevMapToSelect;
void initDevMapHandler() {}
std::function<int(int, int)> gfnOpenAndReadXMLDevMapFile;
int openAndReadXMLDevMapFile(int nPrimary, int nFlag) {
  return gfnOpenAndReadXMLDevMapFile ? gfnOpenAndReadXMLDevMapFile(nPrimary, nFlag) : 0;
}
void createInitialDevMapForProd(const std::string&) {}
void initDevicesWhereReqd() {}
void setDevMapPtrs(int) {}
int getPhysDevPtrForLogicalDev(int, const std::string&) { return -1; }
void setInputDevMapDevPtrs(int) {}
void mapCtrlLogicalDevsToPhysicalDevs() {}
