// Stand-ins for the device-map records, file and lookups (see Pending.h).
#include "devmap/Pending.h"

#include "model/CueCommon.h"

std::vector<tyDevMap> gaDevMap(21);
std::vector<tyDev> gaDev(1);
int gnLastDevMap = -1, gnLastDev = -1, gnDevMapCount = 0;
std::vector<tyDevMap> gaDevMapForDevChgs(21);
std::vector<tyDev> gaDevForDevChgs(1);
int gnLastDevMapForDevChgs = -1, gnLastDevForDevChgs = -1, gnDevMapCountForDevChgs = 0;
std::vector<tyDevMap> gaDevMapForImport(21);
std::vector<tyDev> gaDevForImport(1);
int gnLastDevMapForImport = -1, gnLastDevForImport = -1, gnDevMapCountForImport = 0;
std::vector<tyDev> gaDevForChecker(1);
int gnLastDevForChecker = -1;
std::string gsSelectedDevMap;
std::string gs2ndSelectedDevMap;
int gnCurrDevMapPtr = -1;

int getDevMapPtr(const std::string& sDevMapName) {
  if (sDevMapName.empty()) return -1;
  for (int i = 0; i <= gnLastDevMap; ++i)
    if (gaDevMap[i].sDevMapName == sDevMapName) return i;
  return -1;
}
int getDevMapForImportPtr(const std::string& sDevMapName) {
  if (sDevMapName.empty()) return -1;
  for (int i = 0; i <= gnLastDevMapForImport; ++i)
    if (gaDevMapForImport[i].sDevMapName == sDevMapName) return i;
  return -1;
}
std::string getDevMapName(int nDevMapPtr) {
  return nDevMapPtr >= 0 && nDevMapPtr <= gnLastDevMap ? gaDevMap[nDevMapPtr].sDevMapName : "";
}
int getDevMapDevPtrDevId(int nDevGrp, int nDevId) {
  const int map = (nDevGrp == 4 || nDevGrp == 5 || nDevGrp == 7) ? grProd.nDevMapCPtr : grProd.nDevMapPtr;
  if (map < 0) return -1;
  for (int d = gaDevMap[map].nFirstDevIndex; d >= 0; d = gaDev[d].nNextDevIndex)
    if (gaDev[d].bExists && gaDev[d].nDevGrp == nDevGrp && gaDev[d].nDevId == nDevId) return d;
  return -1;
}
void setDevMapPtrs(bool) {}

std::string readXMLDevMapFile(bool, const std::string&) { return ""; }
std::string writeXMLDevMapFile(const std::string&, const std::string&, bool, bool) { return ""; }
int createInitialDevMapForProd() { return -1; }
void collectPre20150401InfoFromDevmap() {}
void listAllDevMaps() {}
void removeDeadDevMaps() {}
std::string build1BasedOutputRangeString(int nFirst, int nChans, int) {
  return nChans <= 1 ? std::to_string(nFirst) : std::to_string(nFirst) + "-" + std::to_string(nFirst + nChans - 1);
}
