#pragma once
#include <functional>
#include <string>
// Device-map procedures that the maps' own code calls and that are not
// built yet (the checking and choosing of maps); each is the least that
// keeps its callers at their place.

// The consistency pass over the live maps: 1 consistent, 0 a problem was
// found (and reported).
int validateDevMaps();
// Tests the editor's copy of a map and of the control map.
int checkDevMapForDevChgs(int nDevMapPtr, int nDevMapCPtr);

// Requests of the device questions at load (choosing a map, the audio-server
// question): close the production, or change its device map.
extern bool gbCloseCueFileReqd;
extern bool gbChgDevMapReqd;

void initDevMapHandler();
// -1 no device-map file, -101 change the devices, -102 close the production.
int openAndReadXMLDevMapFile(int nPrimary, int nFlag);
extern std::function<int(int nPrimary, int nFlag)> gfnOpenAndReadXMLDevMapFile;
void initDevicesWhereReqd();
void mapCtrlLogicalDevsToPhysicalDevs();
