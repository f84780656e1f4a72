// The device-map record sets, their counters and their growth.
#include <new>

#include "common/ErrorRecord.h"
#include "devmap/DevMapChains.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "startup/Defaults.h"

// Holds the device maps, their devices and their live groups in separate sets: the live one, a
// copy for device changes, one for an import and a devices-only set for the checker. A map names
// its first device by index and the devices link to one another by index, so a chain has meaning
// just with the device array it was built over. The last-index counters, -1 for an empty set, mark
// the used part of arrays that may be longer. New devices come in through appendDevToMap, which
// grows the array and joins the chain in one step.
std::vector<tyDevMap> gaDevMap(JIX_DEVMAP_START_SIZE);
std::vector<tyDev> gaDev(1);
std::vector<tyDevGrp> gaLiveGrp(1);
int gnLastDevMap = -1;
int gnLastDev = -1;
int gnLastLiveGrp = -1;
int gnDevMapCount = 0;

std::vector<tyDevMap> gaDevMapForDevChgs(JIX_DEVMAP_START_SIZE);
std::vector<tyDev> gaDevForDevChgs(1);
int gnLastDevMapForDevChgs = -1;
int gnLastDevForDevChgs = -1;
int gnDevMapCountForDevChgs = 0;

std::vector<tyDevMap> gaDevMapForImport(JIX_DEVMAP_START_SIZE);
std::vector<tyDev> gaDevForImport(1);
std::vector<tyDevGrp> gaLiveGrpForImport(1);
int gnLastDevMapForImport = -1;
int gnLastDevForImport = -1;
int gnLastLiveGrpForImport = -1;
int gnDevMapCountForImport = 0;

std::vector<tyDev> gaDevForChecker(1);
int gnLastDevForChecker = -1;

int gnLastDevMapId = JIX_FIRST_DEVMAP_ID_BASE;
std::string gsSelectedDevMap;
std::string gs2ndSelectedDevMap;
int gnCurrDevMapPtr = -1;
int gnCurrDevMapCPtr = -1;
std::string gsDevMapToSelect;
std::vector<std::string> gaDevMapFileLine;
int gnDevMapFileLineCount = 0;

namespace {

// No set needs more entries than this; a request beyond it is a broken
// index, reported as an array that cannot take the size.
constexpr int kMaxDevMapEntries = 1 << 20;

template <class T>
void growTo(std::vector<T>& a, int nIndex, const char* sArrayName, const T& def)
{
    if (nIndex < static_cast<int>(a.size())) return;
    if (nIndex < 0 || nIndex >= kMaxDevMapEntries) {
        // The record carries the index asked for and the highest valid one before the growth. The
        // highest index accepted is 1048575, which makes 1048576 entries.
        setGlobalError(JIX_ERROR_ARRAY_SIZE_INVALID, nIndex, static_cast<int64_t>(a.size()) - 1,
                       sArrayName, "growDevMapArrays");
        raiseProgramError(JIX_ERROR_ARRAY_SIZE_INVALID);
    }
    try {
        // New entries are copies of def. A resize may move the whole array, so references and
        // pointers into it must be taken again after a growth.
        a.resize(static_cast<size_t>(nIndex) + 1, def);
    } catch (const std::bad_alloc&) {
        setGlobalError(JIX_ERROR_ARRAY_SIZE_INVALID, nIndex, static_cast<int64_t>(a.size()) - 1,
                       sArrayName, "growDevMapArrays");
        raiseProgramError(JIX_ERROR_ARRAY_SIZE_INVALID);
    }
}

template <class T>
void refill(std::vector<T>& a, int nSize, const T& def)
{
    a.assign(static_cast<size_t>(nSize), def);
}

}  // namespace

void growDevMapArray(std::vector<tyDevMap>& aMaps, int nIndex, const char* sArrayName)
{
    growTo(aMaps, nIndex, sArrayName, grDevMapDef);
}

void growDevArray(std::vector<tyDev>& aDevs, int nIndex, const char* sArrayName)
{
    growTo(aDevs, nIndex, sArrayName, grDevDef);
}

void growLiveGrpArray(std::vector<tyDevGrp>& aGrps, int nIndex, const char* sArrayName)
{
    growTo(aGrps, nIndex, sArrayName, grDevGrpDef);
}

void resetDevMapArrays()
{
    // The arrays start with value-initialised entries; this refill is what gives them the
    // configured defaults, so the default records must be set before the call.
    refill(gaDevMap, JIX_DEVMAP_START_SIZE, grDevMapDef);
    refill(gaDevMapForDevChgs, JIX_DEVMAP_START_SIZE, grDevMapDef);
    refill(gaDevMapForImport, JIX_DEVMAP_START_SIZE, grDevMapDef);
    refill(gaDev, 1, grDevDef);
    refill(gaDevForDevChgs, 1, grDevDef);
    refill(gaDevForImport, 1, grDevDef);
    refill(gaDevForChecker, 1, grDevDef);
    refill(gaLiveGrp, 1, grDevGrpDef);
    refill(gaLiveGrpForImport, 1, grDevGrpDef);
    gnLastDevMap = gnLastDev = gnLastLiveGrp = -1;
    gnLastDevMapForDevChgs = gnLastDevForDevChgs = -1;
    gnLastDevMapForImport = gnLastDevForImport = gnLastLiveGrpForImport = -1;
    gnLastDevForChecker = -1;
    gnDevMapCount = gnDevMapCountForDevChgs = gnDevMapCountForImport = 0;
    gnLastDevMapId = JIX_FIRST_DEVMAP_ID_BASE;
    gsSelectedDevMap.clear();
    gs2ndSelectedDevMap.clear();
    gnCurrDevMapPtr = gnCurrDevMapCPtr = -1;
    gaDevMapFileLine.clear();
    gnDevMapFileLineCount = 0;
}

int nextDevMapId()
{
    // Counts up first: after a reset the first id given out is the base plus one.
    return ++gnLastDevMapId;
}

bool isDevMapCGroup(int nDevGrp)
{
    return nDevGrp == JIX_DEVGRP_LIGHTING || nDevGrp == JIX_DEVGRP_CTRL_SEND ||
           nDevGrp == JIX_DEVGRP_CUE_CTRL;
}

void WIM_clearDevMapsForImport()
{
    gaDevMapForImport.assign(JIX_DEVMAP_START_SIZE, grDevMapDef);
    gaDevForImport.assign(1, grDevDef);
    gaLiveGrpForImport.assign(1, grDevGrpDef);
    gnLastDevMapForImport = gnLastDevForImport = gnLastLiveGrpForImport = -1;
    gnDevMapCountForImport = 0;
    // These two point into the import maps just blanked, so they must go with them.
    gr2ndProd.nDevMapPtr = gr2ndProd.nDevMapCPtr = -1;
    gs2ndSelectedDevMap.clear();
}

int appendDevToMap(std::vector<tyDev>& aDevs, int& nLastDev, tyDevMap& rMap, int& nTail,
                   tyDev rNew, const char* sArrayName)
{
    const int d = nLastDev + 1;
    // Grows with 20 spare entries: a full array of 1 gives d = 1 and grows to index 21, 22
    // entries. rNew is a value of its own, so the move cannot touch it.
    if (d >= static_cast<int>(aDevs.size())) growDevArray(aDevs, d + 20, sArrayName);
    rNew.nDevMapId = rMap.nDevMapId;
    rNew.nPrevDevIndex = nTail;
    rNew.nNextDevIndex = -1;
    aDevs[d] = std::move(rNew);
    if (nTail >= 0)
        aDevs[nTail].nNextDevIndex = d;
    else
        rMap.nFirstDevIndex = d;
    nTail = d;
    nLastDev = d;
    return d;
}

int lastDevOfMap(const std::vector<tyDev>& aDevs, const tyDevMap& rMap)
{
    const int nDevs = static_cast<int>(aDevs.size());
    int nLast = -1;
    int d = rMap.nFirstDevIndex;
    // The step limit ends the walk when the links form a loop; an empty chain returns -1, which
    // appendDevToMap takes as having no tail.
    for (int nSteps = 0; d >= 0 && d < nDevs && nSteps < nDevs; ++nSteps) {
        nLast = d;
        d = aDevs[d].nNextDevIndex;
    }
    return nLast;
}
