#pragma once
// Stand-ins for the device maps (not built yet). Each is the least that keeps
// its call at its place; when the device maps land, their own definition
// replaces the entry here (delete the entry, keep the call).
#include <functional>
#include <string>

extern int gnDevMapCount;
extern int gnCurrDevMapPtr;
extern std::string gsDevMapToSelect;
void initDevMapHandler();
// -1 no device-map file, -101 change the devices, -102 close the production.
int openAndReadXMLDevMapFile(int nPrimary, int nFlag);
extern std::function<int(int nPrimary, int nFlag)> gfnOpenAndReadXMLDevMapFile;
void createInitialDevMapForProd(const std::string& sCueFile);
void initDevicesWhereReqd();
void setDevMapPtrs(int nPrimary);
int getPhysDevPtrForLogicalDev(int nDevGrp, const std::string& sLogicalDev);
void setInputDevMapDevPtrs(int pAudPtr);
void mapCtrlLogicalDevsToPhysicalDevs();
