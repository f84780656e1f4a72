// Least stand-ins for device-map procedures not built yet (see Pending.h).
#include "devmap/Pending.h"

#include "devmap/DevMapHandler.h"

// No check is made yet: the maps count as consistent.
int validateDevMaps() { return 1; }
int checkDevMapForDevChgs(int, int) { return 0; }

// The working copies for device changes are not built yet: nothing is
// copied, added or applied.
void loadDevMapsForDevChgs(bool) {}
void applyDevMapsForDevChgs() {}
void copyDevStatesFromDevChgsToDev() {}
int addDevToDevChgs(int, int, int, const std::string&, int, int, int) { return -1; }
void setDevChgsDevDefaults(int, bool) {}
int updateDevMapForDevChgsDev(int, int, int, const std::string&) { return 1; }
int setPhysDevForDevChgsIfReqd(int, int) { return 1; }
void setDevForDevChgsStatus(int, int, int) {}
void resetDevMapForDevChgsDevPtrs() {}
void addMissingDevsToDevMapForDevChgs() {}
void holdDevMapFile(const std::string&) {}
void deleteMarkedDevMaps() {}
void removeDeadDevMaps() {}

bool gbCloseCueFileReqd = false;
bool gbChgDevMapReqd = false;

void initDevMapHandler() {}
std::function<int(int, int)> gfnOpenAndReadXMLDevMapFile;
int openAndReadXMLDevMapFile(int nPrimary, int nFlag) {
  return gfnOpenAndReadXMLDevMapFile ? gfnOpenAndReadXMLDevMapFile(nPrimary, nFlag) : 0;
}
void initDevicesWhereReqd() {}
void mapCtrlLogicalDevsToPhysicalDevs() {}
