// Which device of which map stands behind a logical device, which map is
// current, and the channel-range texts of audio outputs and live inputs.
// Every lookup is read-only and answers an index or -1.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "audio/VUDisplay.h"
#include "common/ErrorRecord.h"
#include "common/StringUtils.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"

namespace {

// One set of maps and devices with the production header that names its
// current maps.
struct tyDevMapSet {
    // The vectors and the header are held by reference, so a set sees their current contents and
    // copies no maps.
    const std::vector<tyDevMap>& aMaps;
    const std::vector<tyDev>& aDevs;
    // This is a copy of the global taken when the set is built, not a reference. A set kept while
    // maps are added or cleared would go stale, which is why each lookup builds a new one.
    int nLastMap;
    const tyProd& rProd;
    const char* sMapArrayName;
};

// The initialisers follow the order of the struct's fields. The array name is used only for the
// subscript error report.
tyDevMapSet liveSet() { return {gaDevMap, gaDev, gnLastDevMap, grProd, "gaDevMap()"}; }
tyDevMapSet devChgsSet()
{
    return {gaDevMapForDevChgs, gaDevForDevChgs, gnLastDevMapForDevChgs, grProdForDevChgs,
            "gaDevMapForDevChgs()"};
}
// The header paired with the import maps is gr2ndProd, so the selected and control map indexes
// come from the second production and not from the open one.
tyDevMapSet importSet()
{
    return {gaDevMapForImport, gaDevForImport, gnLastDevMapForImport, gr2ndProd,
            "gaDevMapForImport()"};
}

// Only the emptiness test trims. The names themselves are compared untrimmed, so a blank-only name
// finds nothing and " A" does not match "A".
bool keyIsEmpty(const std::string& sKey) { return trimBlanks(sKey).empty(); }

// Finds the first map with exactly this name, case included; with duplicate names the lowest index
// wins.
int findMapByName(const tyDevMapSet& set, const std::string& sDevMapName)
{
    if (sDevMapName.empty()) return -1;
    // Clearing a set resets its last index to -1 but leaves the vector filled, so the loop must
    // stop at nLastMap or it would find old maps. The vector's size is the second limit, in case
    // the index runs ahead of it.
    int nLast = std::min(set.nLastMap, static_cast<int>(set.aMaps.size()) - 1);
    for (int m = 0; m <= nLast; ++m)
        if (set.aMaps[m].sDevMapName == sDevMapName) return m;
    return -1;
}

int findControlMap(const tyDevMapSet& set)
{
    int nLast = std::min(set.nLastMap, static_cast<int>(set.aMaps.size()) - 1);
    for (int m = 0; m <= nLast; ++m)
        if (set.aMaps[m].bDevMapC) return m;
    return -1;
}

// The map a group is looked up in: the control map for Lighting, CtrlSend
// and CueCtrl; otherwise an explicit index when 0 or more, else the
// selected map.
int mapForGroup(const tyDevMapSet& set, int nDevGrp, int nExplicitMap)
{
    if (isDevMapCGroup(nDevGrp)) return set.rProd.nDevMapCPtr;
    if (nExplicitMap >= 0) return nExplicitMap;
    return set.rProd.nDevMapPtr;
}

// Walks map nMap's chain for the first existing device of the group that
// the match accepts. With bVerify a map index beyond the array raises
// error 6; without it such an index finds nothing.
template <class Match>
int walkMapForDev(const tyDevMapSet& set, int nMap, int nDevGrp, bool bVerify,
                  const char* sProcName, Match match)
{
    // A production with no selected or control map holds -1 here. That is an ordinary "not found"
    // and raises no error even with bVerify.
    if (nMap < 0) return -1;
    if (nMap >= static_cast<int>(set.aMaps.size())) {
        if (!bVerify) return -1;
        // The read of aMaps[nMap] below relies on the error leaving this function.
        checkSubscript(nMap, static_cast<int>(set.aMaps.size()) - 1, set.sMapArrayName, sProcName);
    }
    int d = set.aMaps[nMap].nFirstDevIndex;
    const int nDevs = static_cast<int>(set.aDevs.size());
    // The step count bounds a chain that loops back on itself: with 3 devices at most 3 records
    // are visited, so 0 -> 1 -> 0 still ends. An index outside the device array ends the walk as
    // not found, without an error.
    for (int nSteps = 0; d >= 0 && d < nDevs && nSteps < nDevs; ++nSteps) {
        const tyDev& rDev = set.aDevs[d];
        // One chain mixes devices of several groups, so the group is tested along with the name or
        // id. Records with bExists false are passed over but still lead on to the next device.
        if (rDev.nDevGrp == nDevGrp && rDev.bExists && match(rDev)) return d;
        d = rDev.nNextDevIndex;
    }
    return -1;
}

int devByName(const tyDevMapSet& set, int nDevGrp, const std::string& sLogicalDev, int nMap,
              bool bVerify, const char* sProcName)
{
    if (keyIsEmpty(sLogicalDev)) return -1;
    return walkMapForDev(set, mapForGroup(set, nDevGrp, nMap), nDevGrp, bVerify, sProcName,
                         [&](const tyDev& r) { return r.sLogicalDev == sLogicalDev; });
}

// Takes no explicit map: the -1 makes mapForGroup use the header's control map or selected map.
// Verification is off, so a map index beyond the array gives -1.
int devById(const tyDevMapSet& set, int nDevGrp, int nDevId, const char* sProcName)
{
    return walkMapForDev(set, mapForGroup(set, nDevGrp, -1), nDevGrp, false, sProcName,
                         [&](const tyDev& r) { return r.nDevId == nDevId; });
}

// The nDevId of slot nDevNo of a group's logical devices; false when the
// group has no array here or the slot lies outside it.
bool prodDevIdForSlot(const tyProd& rProd, int nDevGrp, int nDevNo, int& nDevId)
{
    // Works for the differing slot arrays because it needs only size() and an nDevId field. When
    // it returns false, nDevId is left as the caller set it.
    auto take = [&](const auto& aSlots) {
        if (nDevNo < 0 || nDevNo >= static_cast<int>(aSlots.size())) return false;
        nDevId = aSlots[nDevNo].nDevId;
        return true;
    };
    switch (nDevGrp) {
    case JIX_DEVGRP_AUDIO_OUTPUT: return take(rProd.aAudioLogicalDevs);
    case JIX_DEVGRP_VIDEO_AUDIO: return take(rProd.aVidAudLogicalDevs);
    case JIX_DEVGRP_LIGHTING: return take(rProd.aLightingLogicalDevs);
    case JIX_DEVGRP_CTRL_SEND: return take(rProd.aCtrlSendLogicalDevs);
    case JIX_DEVGRP_LIVE_INPUT: return take(rProd.aLiveInputLogicalDevs);
    default: return false;
    }
}

}  // namespace

// ------------------------------------------------------------ map lookups

int getDevMapPtr(const std::string& sDevMapName) { return findMapByName(liveSet(), sDevMapName); }

int getDevMapForDevChgsPtr(const std::string& sDevMapName)
{
    return findMapByName(devChgsSet(), sDevMapName);
}

int getDevMapForImportPtr(const std::string& sDevMapName)
{
    return findMapByName(importSet(), sDevMapName);
}

int getDevMapCForDevChgsPtr() { return findControlMap(devChgsSet()); }

int getDevMapCForImportPtr() { return findControlMap(importSet()); }

// The audio driver of the production's map in force, 0 without one.
int getCurrDevMapAudioDriver()
{
    // Tested against both the last index and the vector's size, since a cleared set can leave old
    // maps in the vector.
    const int m = grProd.nDevMapPtr;
    if (m < 0 || m > gnLastDevMap || m >= static_cast<int>(gaDevMap.size())) return 0;
    return gaDevMap[m].nAudioDriver;
}

std::string getDevMapName(int nDevMapPtr)
{
    if (nDevMapPtr < 0 || nDevMapPtr > gnLastDevMap ||
        nDevMapPtr >= static_cast<int>(gaDevMap.size()))
        return "";
    return gaDevMap[nDevMapPtr].sDevMapName;
}

// --------------------------------------------------------- device lookups

int getDevMapDevPtrForLogicalDev(int nDevGrp, const std::string& sLogicalDev)
{
    return devByName(liveSet(), nDevGrp, sLogicalDev, -1, false, "getDevMapDevPtrForLogicalDev");
}

// Differs from getDevMapDevPtrForLogicalDev only in verifying: a map index beyond the array raises
// an error here, where the other returns -1.
int getDevMapDevPtrLogicalDev(int nDevGrp, const std::string& sLogicalDev)
{
    return devByName(liveSet(), nDevGrp, sLogicalDev, -1, true, "getDevMapDevPtrLogicalDev");
}

// Pass -1 as nDevMapPtr to search the selected map. For Lighting, CtrlSend and CueCtrl the
// argument has no effect, as those groups are looked up in the control map.
int getDevMapDevPtrForDevChgsLogicalDev(int nDevGrp, const std::string& sLogicalDev,
                                        int nDevMapPtr)
{
    return devByName(devChgsSet(), nDevGrp, sLogicalDev, nDevMapPtr, true,
                     "getDevMapDevPtrForDevChgsLogicalDev");
}

int getDevMapDevPtrForImportLogicalDev(int nDevGrp, const std::string& sLogicalDev,
                                       int nDevMapPtr)
{
    return devByName(importSet(), nDevGrp, sLogicalDev, nDevMapPtr, true,
                     "getDevMapDevPtrForImportLogicalDev");
}

int getDevMapDevPtrDevId(int nDevGrp, int nDevId)
{
    return devById(liveSet(), nDevGrp, nDevId, "getDevMapDevPtrDevId");
}

int getDevMapDevPtrForDevChgsDevId(int nDevGrp, int nDevId)
{
    return devById(devChgsSet(), nDevGrp, nDevId, "getDevMapDevPtrForDevChgsDevId");
}

// A slot number is a position in the production's own device list, not an index into
// gaDevForDevChgs. The slot is first turned into its nDevId, and the map's chain is then searched
// for that id.
int getDevMapDevPtrForDevChgsDevNo(int nDevGrp, int nDevNo)
{
    int nDevId = 0;
    if (!prodDevIdForSlot(grProdForDevChgs, nDevGrp, nDevNo, nDevId)) return -1;
    return devById(devChgsSet(), nDevGrp, nDevId, "getDevMapDevPtrForDevChgsDevNo");
}

// -------------------------------------------------------- derived lookups

int getPhysDevPtrForLogicalDev(int nDevGrp, const std::string& sLogicalDev)
{
    int d = getDevMapDevPtrForLogicalDev(nDevGrp, sLogicalDev);
    // A non-negative result came from the walk, which has already checked it against the size of
    // gaDev, so it can index the array directly.
    return d < 0 ? -1 : gaDev[d].nPhysDevPtr;
}

int getPhysDevPtrForDevChgsLogicalDev(int nDevGrp, const std::string& sLogicalDev)
{
    int d = getDevMapDevPtrForDevChgsLogicalDev(nDevGrp, sLogicalDev, -1);
    return d < 0 ? -1 : gaDevForDevChgs[d].nPhysDevPtr;
}

// Changes the device record, unlike the plain lookups: the physical device is looked up again by
// its stored name and the result is kept in nPhysDevPtr as well as returned.
int rebindDevChgsAudioOutputByName(int d)
{
    if (d < 0 || d >= static_cast<int>(gaDevForDevChgs.size())) return -1;
    tyDev& dev = gaDevForDevChgs[static_cast<size_t>(d)];
    const int m = grProdForDevChgs.nDevMapPtr;
    // The driver is that of the map selected in the edited copy, which may differ from the one now
    // running. The running driver is used only when no map is selected there.
    const int nDriver = m >= 0 && m < static_cast<int>(gaDevMapForDevChgs.size())
                            ? gaDevMapForDevChgs[static_cast<size_t>(m)].nAudioDriver
                            : gnCurrAudioDriver;
    dev.nPhysDevPtr = getPhysicalDevPtr(JIX_DEVTYPE_AUDIO_OUT, trimBlanks(dev.sPhysicalDev), nDriver);
    return dev.nPhysDevPtr;
}

// Refreshes the stored device indexes of a live-input aud from its logical device names; other
// auds are left untouched. pAudPtr must be negative or a valid index into aAud.
void setInputDevMapDevPtrs(int pAudPtr)
{
    if (pAudPtr < 0) return;
    tyAud& a = aAud[pAudPtr];
    if (!a.bAudTypeI) return;
    for (int i = 0; i < static_cast<int>(a.nInputDevMapDevPtr.size()); ++i) {
        const std::string& sName = a.sInputLogicalDev[i];
        // An unused input slot is set to -1 so that it keeps no index from an earlier map.
        a.nInputDevMapDevPtr[i] =
            sName.empty() ? -1 : getDevMapDevPtrForLogicalDev(JIX_DEVGRP_LIVE_INPUT, sName);
    }
}

// Sets the header's control and selected map indexes from the maps just listed. Where nothing
// matches, the earlier value stays. The loop runs to the end, so the last match wins: control maps
// at 1 and 3 leave nDevMapCPtr at 3.
void setDevMapPtrs(bool bPrimaryFile)
{
    const std::vector<tyDevMap>& aMaps = bPrimaryFile ? gaDevMap : gaDevMapForImport;
    int nLast = bPrimaryFile ? gnLastDevMap : gnLastDevMapForImport;
    tyProd& rProd = bPrimaryFile ? grProd : gr2ndProd;
    const std::string& sSelected = bPrimaryFile ? gsSelectedDevMap : gs2ndSelectedDevMap;
    nLast = std::min(nLast, static_cast<int>(aMaps.size()) - 1);
    for (int m = 0; m <= nLast; ++m) {
        // A control map is never taken as the selected map, even when its name equals the selected
        // name.
        if (aMaps[m].bDevMapC)
            rProd.nDevMapCPtr = m;
        else if (aMaps[m].sDevMapName == sSelected)
            rProd.nDevMapPtr = m;
    }
}

// Direction matters as well as kind: DMX out belongs to Lighting, while DMX in joins the MIDI,
// RS232 and network inputs under cue control. An unlisted type gives JIX_DEVGRP_NONE.
int getDevGrpFromDevDevType(int nDevType)
{
    switch (nDevType) {
    case JIX_DEVTYPE_AUDIO_OUT: return JIX_DEVGRP_AUDIO_OUTPUT;
    case JIX_DEVTYPE_VIDEO_AUDIO: return JIX_DEVGRP_VIDEO_AUDIO;
    case JIX_DEVTYPE_LIVE_INPUT: return JIX_DEVGRP_LIVE_INPUT;
    case JIX_DEVTYPE_DMX_OUT: return JIX_DEVGRP_LIGHTING;
    case JIX_DEVTYPE_MIDI_PLAYBACK:
    case JIX_DEVTYPE_MIDI_OUT:
    case JIX_DEVTYPE_RS232_OUT:
    case JIX_DEVTYPE_NETWORK_OUT:
    case JIX_DEVTYPE_HTTP_REQUEST: return JIX_DEVGRP_CTRL_SEND;
    case JIX_DEVTYPE_MIDI_IN:
    case JIX_DEVTYPE_RS232_IN:
    case JIX_DEVTYPE_NETWORK_IN:
    case JIX_DEVTYPE_DMX_IN: return JIX_DEVGRP_CUE_CTRL;
    default: return JIX_DEVGRP_NONE;
    }
}

// ---------------------------------------------------------- channel ranges

namespace {

// The channel number a range part gives: leading blanks, an optional sign,
// decimal digits or "$" and hexadecimal digits; reading stops at the first
// character that is not part of the number; no digits give 0.
int rangeChanValue(const std::string& s)
{
    size_t i = s.find_first_not_of(" \t");
    if (i == std::string::npos) return 0;
    bool bNeg = false;
    // The sign is consumed before the "$" test, so "-$1F" reads as -31.
    if (s[i] == '+' || s[i] == '-') bNeg = s[i++] == '-';
    int nBase = 10;
    if (i < s.size() && s[i] == '$') {
        nBase = 16;
        ++i;
    }
    long long v = 0;
    for (; i < s.size(); ++i) {
        int c = static_cast<unsigned char>(s[i]);
        int nDigit = std::isdigit(c) ? c - '0'
                     : (nBase == 16 && std::isxdigit(c)) ? std::tolower(c) - 'a' + 10
                                                         : -1;
        if (nDigit < 0) break;
        // For "$1F" v goes 0, 1, then 1 * 16 + 15 = 31. For "12ab" the base is 10, so reading
        // stops at "a" with 12.
        v = v * nBase + nDigit;
        // Stopping here keeps a long run of digits from overflowing the 64-bit total.
        if (v > 0x7fffffffLL) break;
    }
    return static_cast<int>(bNeg ? -v : v);
}

// Gives both ends of a range, inclusive and counted from 1: "R" gives 2 and 2, "L-R" gives 1 and
// 2, "3-6" gives 3 and 6. Empty or blank text gives 0 and 0.
void parseRange(const std::string& sRange, int& nFirst, int& nLast)
{
    std::string sTrimmed = trimBlanks(sRange);
    nFirst = nLast = 0;
    if (sTrimmed.empty()) return;
    size_t nDash = sRange.find('-');
    if (nDash == std::string::npos) {
        if (sTrimmed == "L")
            nFirst = 1;
        else if (sTrimmed == "R")
            nFirst = 2;
        else
            nFirst = rangeChanValue(sTrimmed);
        nLast = nFirst;
    } else if (sRange == "L-R") {
        nFirst = 1;
        nLast = 2;
    } else {
        nFirst = rangeChanValue(sRange.substr(0, nDash));
        nLast = rangeChanValue(sRange.substr(nDash + 1));
    }
}

std::string buildRange(int nFirstChan, int nNumChans, int nPhysDevPtr, bool bInputs)
{
    // No physical device means no range text, whatever the channel numbers are.
    if (nPhysDevPtr < 0) return "";
    if (nPhysDevPtr < static_cast<int>(gaPhysicalDevs.size())) {
        const tyPhysicalDev& p = gaPhysicalDevs[nPhysDevPtr];
        int nChans = bInputs ? p.nInputs : p.nOutputs;
        // Letters are used only for a two-channel device that is not ASIO. Others get numbers:
        // first channel 3 with 2 channels gives "3-4". An index beyond the device table also falls
        // through to numbers.
        if (!p.bASIODev && nChans == 2) {
            if (nNumChans == 1 && nFirstChan == 1) return "L";
            if (nNumChans == 1 && nFirstChan == 2) return "R";
            if (nNumChans == 2 && nFirstChan == 1) return "L-R";
        }
    }
    if (nNumChans == 1) return std::to_string(nFirstChan);
    return std::to_string(nFirstChan) + "-" + std::to_string(nFirstChan + nNumChans - 1);
}

}  // namespace

int getFirst1BasedChanFromRange(const std::string& sRange)
{
    int nFirst = 0, nLast = 0;
    parseRange(sRange, nFirst, nLast);
    return nFirst;
}

int getNumChansFromRange(const std::string& sRange)
{
    int nFirst = 0, nLast = 0;
    parseRange(sRange, nFirst, nLast);
    // Both ends count, so "3-6" gives 6 - 3 + 1 = 4. Empty text parses as 0 to 0 and therefore
    // gives 1, not 0; callers that need to tell the two apart must test the text itself.
    return nLast - nFirst + 1;
}

std::string build1BasedOutputRangeString(int nFirstChan, int nNumChans, int nPhysDevPtr)
{
    return buildRange(nFirstChan, nNumChans, nPhysDevPtr, false);
}

// Differs from the output version only in testing the device's nInputs for two channels, so one
// device may show letters on one side and numbers on the other.
std::string build1BasedInputRangeString(int nFirstChan, int nNumChans, int nPhysDevPtr)
{
    return buildRange(nFirstChan, nNumChans, nPhysDevPtr, true);
}
