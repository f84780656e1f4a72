#pragma once
// Stand-ins for the device-map records, file and lookups that are being
// built beside the check and the choice of a map. Each is the least that
// keeps its call at its place; delete an entry when the real one lands.
#include <string>
#include <vector>

#include "model/Records.h"

// ---- The live, editor and import sets of maps and devices.
extern std::vector<tyDevMap> gaDevMap;
extern std::vector<tyDev> gaDev;
extern int gnLastDevMap, gnLastDev, gnDevMapCount;
extern std::vector<tyDevMap> gaDevMapForDevChgs;
extern std::vector<tyDev> gaDevForDevChgs;
extern int gnLastDevMapForDevChgs, gnLastDevForDevChgs, gnDevMapCountForDevChgs;
extern std::vector<tyDevMap> gaDevMapForImport;
extern std::vector<tyDev> gaDevForImport;
extern int gnLastDevMapForImport, gnLastDevForImport, gnDevMapCountForImport;
extern std::vector<tyDev> gaDevForChecker;
extern int gnLastDevForChecker;
extern std::string gsSelectedDevMap;
extern std::string gs2ndSelectedDevMap;
extern int gnCurrDevMapPtr;

// ---- Lookups.
int getDevMapPtr(const std::string& sDevMapName);
int getDevMapForImportPtr(const std::string& sDevMapName);
std::string getDevMapName(int nDevMapPtr);
int getDevMapDevPtrDevId(int nDevGrp, int nDevId);
void setDevMapPtrs(bool bPrimaryFile);

// ---- The file, the first map, older productions, listings, clean-up.
std::string readXMLDevMapFile(bool bPrimaryFile, const std::string& sFile);
std::string writeXMLDevMapFile(const std::string& sSelectedDevMap, const std::string& sProdId,
                               bool bForDiagnostics = false, bool bForExport = false);
int createInitialDevMapForProd();
void collectPre20150401InfoFromDevmap();
void listAllDevMaps();
void removeDeadDevMaps();
// The output range text of nChans channels from nFirst on a physical device.
std::string build1BasedOutputRangeString(int nFirst, int nChans, int nPhysDevPtr);
