#pragma once
// Stand-ins for the device maps' procedures not built yet (loading a
// production's map, checking and choosing maps, initialising devices after
// a map is applied, control-device mapping at load). Each is the least that
// keeps its call at its place; when the owning part lands, its own
// definition replaces the entry here (delete the entry, keep the call).
// The device maps' own declarations live in DevMapHandler.h.
#include <functional>
#include <string>

void initDevMapHandler();
// -1 no device-map file, -101 change the devices, -102 close the production.
int openAndReadXMLDevMapFile(int nPrimary, int nFlag);
extern std::function<int(int nPrimary, int nFlag)> gfnOpenAndReadXMLDevMapFile;
void initDevicesWhereReqd();
void mapCtrlLogicalDevsToPhysicalDevs();
// The consistency pass over the live maps: 1 consistent, 0 a problem was
// found (and reported).
int validateDevMaps();
// Tests the editor's copy of a map and of the control map.
int checkDevMapForDevChgs(int nDevMapPtr, int nDevMapCPtr);
