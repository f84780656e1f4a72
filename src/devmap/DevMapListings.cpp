// Diagnostic walks over the device chains: called right after maps are
// built or copied, they stop the program with an error report when a chain
// leads outside its device array, so a broken chain is caught where it was
// made rather than where it is next read.
#include "common/ErrorRecord.h"
#include "devmap/DevMapHandler.h"

namespace {

void walkDevMapChain(const tyDevMap& rDevMap, const std::vector<tyDev>& aDevs,
                     const char* sProcName)
{
    const int nBound = static_cast<int>(aDevs.size()) - 1;
    int d = rDevMap.nFirstDevIndex;
    for (int nDevNo = 0; d >= 0; ++nDevNo) {
        // A chain longer than the array must loop back on itself; it would
        // never end, so it is reported as the index it has reached.
        if (d > nBound || nDevNo > nBound) {
            setGlobalError(JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE, d, nBound,
                           rDevMap.sDevMapName + ", nDevno=" + std::to_string(nDevNo), sProcName);
            raiseProgramError(JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE);
        }
        d = aDevs[d].nNextDevIndex;
    }
}

void listMaps(const std::vector<tyDevMap>& aMaps, int nLastMap, const std::vector<tyDev>& aDevs,
              const std::string& sLabel)
{
    for (int m = 0; m <= nLastMap && m < static_cast<int>(aMaps.size()); ++m)
        listDevMap(aMaps[m], aDevs, sLabel);
}

}  // namespace

void listDevMap(const tyDevMap& rDevMap, const std::vector<tyDev>& aDevs, const std::string&)
{
    walkDevMapChain(rDevMap, aDevs, "listDevMap");
}

void summarizeDevMap(const tyDevMap& rDevMap, const std::vector<tyDev>& aDevs)
{
    walkDevMapChain(rDevMap, aDevs, "summarizeDevMap");
}

void listAllDevMaps() { listMaps(gaDevMap, gnLastDevMap, gaDev, "gaDev()"); }

void listAllDevMapsForDevChgs()
{
    listMaps(gaDevMapForDevChgs, gnLastDevMapForDevChgs, gaDevForDevChgs, "gaDevForDevChgs()");
}

void listAllDevMapsForImport()
{
    listMaps(gaDevMapForImport, gnLastDevMapForImport, gaDevForImport, "gaDevForImport()");
}

void summarizeAllDevMaps()
{
    for (int m = 0; m <= gnLastDevMap && m < static_cast<int>(gaDevMap.size()); ++m)
        summarizeDevMap(gaDevMap[m], gaDev);
}
