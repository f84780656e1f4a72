// The working copies for device changes: the production-properties editor
// edits a copy of the live maps, which becomes live only when the user
// applies the changes and is filled again from the live maps when the user
// undoes them. Also the clean-up of the live maps before the device-map
// file is written, and the text of that file as last read.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "audio/BassChanInfo.h"
#include "audio/DeviceState.h"
#include "common/ErrorRecord.h"
#include "common/StringUtils.h"
#include "control/HTTPControl.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "control/RemoteApp.h"
#include "control/SMSControl.h"
#include "control/X32.h"
#include "devmap/DevMapChains.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/sys/Sys.h"
#include "prodfile/CueFileText.h"
#include "startup/Defaults.h"
#include "video/RotateImage.h"
#include "video/TVG.h"
#include "video/XVideoSetup.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"

namespace {

// Walks a map's chain over a device array, tolerating a broken link.
template <class Fn>
void forEachDev(std::vector<tyDev>& aDevs, const tyDevMap& m, Fn fn)
{
    // The size is read once and fn gets a reference into the array, so a callback must not grow or
    // shrink aDevs while the walk runs.
    const int nDevs = static_cast<int>(aDevs.size());
    int d = m.nFirstDevIndex;
    for (int nSteps = 0; d >= 0 && d < nDevs && nSteps < nDevs; ++nSteps) {
        // The next index is taken before fn runs, so a callback may overwrite the record, links
        // included, without ending the walk early.
        const int nNext = aDevs[d].nNextDevIndex;
        fn(d, aDevs[d]);
        d = nNext;
    }
}

bool isDMXType(int nDevType)
{
    return nDevType == JIX_DEVTYPE_DMX_IN || nDevType == JIX_DEVTYPE_DMX_OUT;
}

bool dmxTableInUse()
{
    return std::any_of(gaDMXControl.begin(), gaDMXControl.end(), [](const tyDMXControl& e) { return e.bInUse; });
}

// Gathers what a copy between the live devices and the working copy means for DMX. The copying
// loop calls note for its DMX records before overwriting them, and apply runs once afterwards,
// when the new records are in place.
struct tyDMXChange {
    bool bSeen = false;
    bool bInputsChanged = false;
    bool bOutputsChanged = false;
    void note(int nDevType, bool bChanged)
    {
        // Set for an unchanged device too: its presence alone is enough for apply to reload the
        // table and open the interfaces.
        bSeen = true;
        if (!bChanged) return;
        if (nDevType == JIX_DEVTYPE_DMX_IN) bInputsChanged = true;
        if (nDevType == JIX_DEVTYPE_DMX_OUT) bOutputsChanged = true;
    }
    void apply() const
    {
        // Maps that no longer hold a DMX device still reload the table when
        // it has entries: a removed device's entry lets its interface go.
        if (!bSeen && !dmxTableInUse()) return;
        // The table is loaded before anything is closed or opened, so the later steps work from
        // the new devices. Closing is left out when no device moved, which leaves running
        // interfaces alone.
        loadDMXControl(false);
        if (bInputsChanged || bOutputsChanged) closeDMXDevs();
        // A DMX In interface chosen in the panel closed every interface,
        // also when the choice was then put back: what the map uses and is
        // not open is opened again.
        openDMXDevs();
    }
};

void resizeMaps(std::vector<tyDevMap>& a, int nSize, const char* sName)
{
    // Keeps at least one entry, as the arrays have from the start: a request for 0 gives 1.
    if (nSize < 1) nSize = 1;
    // The grow function takes an index, not a size, hence the minus one. It also fills new entries
    // with the defaults, which a plain resize would not do.
    if (nSize > static_cast<int>(a.size()))
        growDevMapArray(a, nSize - 1, sName);
    else
        a.resize(static_cast<size_t>(nSize));
}

void resizeDevs(std::vector<tyDev>& a, int nSize, const char* sName)
{
    // Same rule as for the maps. Shrinking cuts off the devices at the end, so the caller's
    // last-device index must lie within the new size.
    if (nSize < 1) nSize = 1;
    if (nSize > static_cast<int>(a.size()))
        growDevArray(a, nSize - 1, sName);
    else
        a.resize(static_cast<size_t>(nSize));
}

// The name, id and channel counts of slot nDevNo of a group in a header;
// false for a group without an array here or a slot outside it.
struct tyProdDevSlot {
    std::string sName;
    // The starting values describe an empty slot; updateDevMapForDevChgsDev falls back on them
    // when the production has no such slot.
    int nDevId = -1;
    int nOutputChans = 0;
    int nInputChans = 0;
    int nDevType = JIX_DEVTYPE_NONE;
};

// Gives the differently typed logical-device arrays one common form. The false return past the end
// of an array also serves as the loop end in followProdDevNamesInLiveMaps, which counts nDevNo up
// until it fails.
bool prodDevSlot(const tyProd& p, int nDevGrp, int nDevNo, tyProdDevSlot& r)
{
    auto in = [&](const auto& a) { return nDevNo >= 0 && nDevNo < static_cast<int>(a.size()); };
    switch (nDevGrp) {
    case JIX_DEVGRP_AUDIO_OUTPUT:
        if (!in(p.aAudioLogicalDevs)) return false;
        // The values follow the field order of tyProdDevSlot: name, id, outputs, inputs, type.
        // Changing the order of the fields means changing each of these lists.
        r = {p.aAudioLogicalDevs[nDevNo].sLogicalDev, p.aAudioLogicalDevs[nDevNo].nDevId,
             p.aAudioLogicalDevs[nDevNo].nNumChans, 0, p.aAudioLogicalDevs[nDevNo].nDevType};
        return true;
    case JIX_DEVGRP_VIDEO_AUDIO:
        if (!in(p.aVidAudLogicalDevs)) return false;
        r = {p.aVidAudLogicalDevs[nDevNo].sLogicalDev, p.aVidAudLogicalDevs[nDevNo].nDevId,
             p.aVidAudLogicalDevs[nDevNo].nNumChans, 0, p.aVidAudLogicalDevs[nDevNo].nDevType};
        return true;
    case JIX_DEVGRP_LIGHTING:
        if (!in(p.aLightingLogicalDevs)) return false;
        // Lighting, control-send and cue-control devices have no channel counts, so both are 0.
        r = {p.aLightingLogicalDevs[nDevNo].sLogicalDev, p.aLightingLogicalDevs[nDevNo].nDevId, 0,
             0, p.aLightingLogicalDevs[nDevNo].nDevType};
        return true;
    case JIX_DEVGRP_CTRL_SEND:
        if (!in(p.aCtrlSendLogicalDevs)) return false;
        r = {p.aCtrlSendLogicalDevs[nDevNo].sLogicalDev, p.aCtrlSendLogicalDevs[nDevNo].nDevId, 0,
             0, p.aCtrlSendLogicalDevs[nDevNo].nDevType};
        return true;
    case JIX_DEVGRP_LIVE_INPUT:
        if (!in(p.aLiveInputLogicalDevs)) return false;
        r = {p.aLiveInputLogicalDevs[nDevNo].sLogicalDev, p.aLiveInputLogicalDevs[nDevNo].nDevId, 0,
             p.aLiveInputLogicalDevs[nDevNo].nNumInputChans,
             p.aLiveInputLogicalDevs[nDevNo].nDevType};
        return true;
    case JIX_DEVGRP_CUE_CTRL:
        if (!in(p.aCueCtrlLogicalDevs)) return false;
        r = {p.aCueCtrlLogicalDevs[nDevNo].sLogicalDev, p.aCueCtrlLogicalDevs[nDevNo].nDevId, 0, 0,
             p.aCueCtrlLogicalDevs[nDevNo].nDevType};
        return true;
    default:
        return false;
    }
}

// The copy's current map of a group's kind.
int copyMapForGroup(int nDevGrp)
{
    // A production points to two maps at a time, one for the groups isDevMapCGroup accepts and one
    // for the rest; either index can be -1.
    return isDevMapCGroup(nDevGrp) ? grProdForDevChgs.nDevMapCPtr : grProdForDevChgs.nDevMapPtr;
}

// The range of nChans channels from nFirst of a map device's physical
// device; a device not on this computer gets the plain numbers. A device
// without a first channel keeps sRange.
std::string rangeFrom(int nFirst, int nChans, int nPhysDevPtr, const std::string& sRange, bool bInputs)
{
    // A first channel below 1 means none was chosen, and a width below 1 gives no range; the old
    // text is then better than an invented one.
    if (nFirst < 1 || nChans < 1) return sRange;
    if (nPhysDevPtr >= 0)
        return bInputs ? build1BasedInputRangeString(nFirst, nChans, nPhysDevPtr)
                       : build1BasedOutputRangeString(nFirst, nChans, nPhysDevPtr);
    // First channel 3 with 2 channels gives "3-4", and with 1 channel just "3".
    return nChans == 1 ? std::to_string(nFirst) : std::to_string(nFirst) + "-" + std::to_string(nFirst + nChans - 1);
}

int lastMapIndexForDevChgs()
{
    // Clamped to the array so that loops up to this index stay inside it; -1 with no maps, which
    // makes such loops run zero times.
    return std::min(gnLastDevMapForDevChgs, static_cast<int>(gaDevMapForDevChgs.size()) - 1);
}

}  // namespace

// ------------------------------------------------------- load and apply

void loadDevMapsForDevChgs(bool bDiscard)
{
    // Room is made before the loop, since the at() calls below would throw on a copy array shorter
    // than the live one.
    if (gnLastDevMap >= static_cast<int>(gaDevMapForDevChgs.size()))
        growDevMapArray(gaDevMapForDevChgs, static_cast<int>(gaDevMap.size()) - 1,
                        "gaDevMapForDevChgs()");
    for (int m = 0; m <= gnLastDevMap; ++m) {
        tyDevMap& c = gaDevMapForDevChgs.at(m);
        // Map and device records keep their index in the copy. The chain links are indices, so
        // they stay right without being rewritten, as long as both arrays are copied position by
        // position.
        c = gaDevMap.at(m);
        // Keeps the driver as it was at loading beside the one the editor may change;
        // applyDevMapsForDevChgs sets the two equal again.
        c.nOrigAudioDriver = c.nAudioDriver;
    }
    // Brings the copy to the live array's length, so every index up to gnLastDev fits and entries
    // beyond that length go.
    resizeDevs(gaDevForDevChgs, static_cast<int>(gaDev.size()), "gaDevForDevChgs()");
    tyDMXChange dmx;
    for (int d = 0; d <= gnLastDev; ++d) {
        tyDev& c = gaDevForDevChgs.at(d);
        const tyDev& live = gaDev.at(d);
        // What the copy held before shows whether the DMX interfaces moved.
        if (isDMXType(c.nDevType))
            dmx.note(c.nDevType, c.sPhysicalDev != live.sPhysicalDev || c.sDMXSerial != live.sDMXSerial);
        c = live;
        // Set after the record is copied, as the assignment above would overwrite it. It holds the
        // physical device the edit started from.
        c.sOrigPhysicalDev = c.sPhysicalDev;
    }
    gnLastDevForDevChgs = gnLastDev;
    gnLastDevMapForDevChgs = gnLastDevMap;
    gnDevMapCountForDevChgs = gnDevMapCount;
    grProdForDevChgs.nDevMapPtr = grProd.nDevMapPtr;
    grProdForDevChgs.sDevMapName = grProd.sDevMapName;
    // The DMX interfaces are put back just when changes are discarded; for a plain load the
    // differences noted above are not used.
    if (bDiscard) dmx.apply();
    listAllDevMapsForDevChgs();
}

namespace {

// The faders window's hold on a device (its level, mute and solo-mute) is
// state of the live record while the show runs, and a live input's
// equalisation is edited in that window alone: a copy taken when the
// editor opened, before a fader, mute or knob was moved, must not take
// them back, or a strip shown muted would be heard again.
void keepFadersWindowHold(const tyDev& live, tyDev& c)
{
    // Copies from the live record into the working copy, not the other way round.
    // applyDevMapsForDevChgs then writes the whole copy over the live record, so after it both
    // hold the same fader state. A new field that the faders window changes on the live record has
    // to be added here, or applying would take it back.
    c.bInputEQOn = live.bInputEQOn;
    c.bInputLowCutSelected = live.bInputLowCutSelected;
    c.nInputLowCutFreq = live.nInputLowCutFreq;
    c.aInputEQBand = live.aInputEQBand;
    c.bFaderOrigSaved = live.bFaderOrigSaved;
    c.sFaderOrigDBLevel = live.sFaderOrigDBLevel;
    c.fFaderOrigGain = live.fFaderOrigGain;
    c.nFaderState = live.nFaderState;
    c.bFaderSoloMute = live.bFaderSoloMute;
    c.bFaderInOrigSaved = live.bFaderInOrigSaved;
    c.sFaderInOrigDBLevel = live.sFaderInOrigDBLevel;
    c.fFaderInOrigGain = live.fFaderInOrigGain;
    c.nFaderInState = live.nFaderInState;
    c.bFaderInSoloMute = live.bFaderInSoloMute;
}

}  // namespace

void applyDevMapsForDevChgs()
{
    summarizeAllDevMaps();
    // The live array becomes exactly as long as the copy needs. With maps 0 to 2 in the copy it
    // gets 3 entries, and live maps beyond them are gone.
    resizeMaps(gaDevMap, gnLastDevMapForDevChgs + 1, "gaDevMap()");
    for (int m = 0; m <= gnLastDevMapForDevChgs; ++m) {
        tyDevMap& c = gaDevMapForDevChgs.at(m);
        // The flag and the original driver are changed in the copy first and then copied over, so
        // that both sides start the next edit from the same state.
        c.bNewDevMap = false;
        c.nOrigAudioDriver = c.nAudioDriver;
        gaDevMap.at(m) = c;
    }
    resizeDevs(gaDev, static_cast<int>(gaDevForDevChgs.size()), "gaDev()");
    tyDMXChange dmx;
    for (int d = 0; d <= gnLastDevForDevChgs; ++d) {
        tyDev& c = gaDevForDevChgs.at(d);
        // Still the record from before the change, or a default one where the array has just
        // grown. Everything that compares old with new has to happen before the assignment at the
        // end of the loop.
        tyDev& live = gaDev.at(d);
        c.sOrigPhysicalDev = c.sPhysicalDev;
        // The serials are compared as well as the name, so a change to another interface with the
        // same name still counts as a move.
        if (isDMXType(c.nDevType))
            dmx.note(c.nDevType, c.sPhysicalDev != live.sPhysicalDev ||
                                     c.nDMXNumSerial != live.nDMXNumSerial ||
                                     c.sDMXSerial != live.sDMXSerial);
        // Equal positions do not prove the same device, since the editor may have dropped one and
        // used the place for another. Existence, id, group and map must all agree before the live
        // fader state is carried over; otherwise a new device would inherit a stranger's mute.
        if (c.bExists && live.bExists && c.nDevId == live.nDevId && c.nDevGrp == live.nDevGrp &&
            c.nDevMapId == live.nDevMapId)
            keepFadersWindowHold(live, c);
        live = c;
    }
    gnLastDev = gnLastDevForDevChgs;
    gnLastDevMap = gnLastDevMapForDevChgs;
    gnDevMapCount = gnDevMapCountForDevChgs;
    // The indices go over together with the arrays they point into; with the old ones the
    // production would select a map by its former position.
    grProd.nDevMapPtr = grProdForDevChgs.nDevMapPtr;
    grProd.nDevMapCPtr = grProdForDevChgs.nDevMapCPtr;
    grProd.sDevMapName = grProdForDevChgs.sDevMapName;
    // The index may be -1 when no map is selected, in which case the current driver is left as it
    // is.
    if (grProd.nDevMapPtr >= 0 && grProd.nDevMapPtr < static_cast<int>(gaDevMap.size()))
        setCurrAudioDriver(gaDevMap[grProd.nDevMapPtr].nAudioDriver);
    // The reloads and refreshes from here on come after the live arrays, counters and map indices
    // have all been replaced, so they do not meet a half-copied state.
    loadMidiControl(0);
    dmx.apply();
    listAllDevMaps();
    summarizeAllDevMaps();
    WCN_followDevNames();
}

// Returns a full copy of the live maps and devices that can later be handed to makeDevMapsLive.
// The production's map indices are not part of it, nor are the live groups.
tyLiveDevMaps takeLiveDevMaps()
{
    return {gaDevMap, gaDev, gnLastDevMap, gnLastDev, gnDevMapCount};
}

void makeDevMapsLive(const tyLiveDevMaps& rMaps)
{
    // Puts a kept set of maps in force by passing it through the working copies, so that
    // applyDevMapsForDevChgs does its usual work for DMX, MIDI and faders. The editor's own copies
    // are set aside here and put back afterwards.
    tyLiveDevMaps rCopies{gaDevMapForDevChgs, gaDevForDevChgs, gnLastDevMapForDevChgs, gnLastDevForDevChgs,
                          gnDevMapCountForDevChgs};
    // The editor's map selection is held apart from rCopies, because tyLiveDevMaps has no place
    // for it.
    const int nMapPtr = grProdForDevChgs.nDevMapPtr, nMapCPtr = grProdForDevChgs.nDevMapCPtr;
    const std::string sMapName = grProdForDevChgs.sDevMapName;
    gaDevMapForDevChgs = rMaps.aDevMap;
    gaDevForDevChgs = rMaps.aDev;
    gnLastDevMapForDevChgs = rMaps.nLastDevMap;
    gnLastDevForDevChgs = rMaps.nLastDev;
    gnDevMapCountForDevChgs = rMaps.nDevMapCount;
    // The apply step copies these three back into grProd. Filling them from grProd first means
    // that the production's selection comes through unchanged instead of taking the editor's.
    grProdForDevChgs.nDevMapPtr = grProd.nDevMapPtr;
    grProdForDevChgs.nDevMapCPtr = grProd.nDevMapCPtr;
    grProdForDevChgs.sDevMapName = grProd.sDevMapName;
    applyDevMapsForDevChgs();
    // From here the editor gets its state back: arrays, counters and selection as they were before
    // the call, including changes not yet applied.
    gaDevMapForDevChgs = std::move(rCopies.aDevMap);
    gaDevForDevChgs = std::move(rCopies.aDev);
    gnLastDevMapForDevChgs = rCopies.nLastDevMap;
    gnLastDevForDevChgs = rCopies.nLastDev;
    gnDevMapCountForDevChgs = rCopies.nDevMapCount;
    grProdForDevChgs.nDevMapPtr = nMapPtr;
    grProdForDevChgs.nDevMapCPtr = nMapCPtr;
    grProdForDevChgs.sDevMapName = sMapName;
}

bool followProdDevNamesInLiveMaps()
{
    bool bFollowed = false;
    // The smaller of the counter and the array's end, so that a counter ahead of the array cannot
    // lead outside it.
    const int nLast = std::min(gnLastDevMap, static_cast<int>(gaDevMap.size()) - 1);
    for (int m = 0; m <= nLast; ++m) {
        forEachDev(gaDev, gaDevMap[m], [&](int, tyDev& r) {
            // Matching goes by id, so devices without a positive id are passed over. Cue-control
            // devices are left out as well.
            if (!r.bExists || r.nDevId <= 0 || r.nDevGrp == JIX_DEVGRP_CUE_CTRL) return;
            tyProdDevSlot slot;
            for (int n = 0; prodDevSlot(grProd, r.nDevGrp, n, slot); ++n) {
                // The id decides, not the name: a map device called "Main" with id 4 becomes
                // "Front" when the production's slot with id 4 is now called "Front". The first
                // slot with the id settles it, and a device whose id no slot has keeps its name.
                if (slot.nDevId != r.nDevId) continue;
                if (slot.sName != r.sLogicalDev) {
                    r.sLogicalDev = slot.sName;
                    bFollowed = true;
                }
                return;
            }
        });
    }
    // Done once after all the renaming, and not at all when nothing changed. The result tells the
    // caller whether any name was altered.
    if (bFollowed) listAllDevMaps();
    return bFollowed;
}

void copyDevStatesFromDevChgsToDev()
{
    const int nLast = std::min(gnLastDevMap, lastMapIndexForDevChgs());
    for (int m = 0; m <= nLast && m < static_cast<int>(gaDevMap.size()); ++m) {
        // The two sets are compared position by position. After maps were added or removed in the
        // copy, the same position can hold another map, so the ids must agree before anything is
        // written.
        if (gaDevMap[m].nDevMapId != gaDevMapForDevChgs[m].nDevMapId) continue;
        forEachDev(gaDevForDevChgs, gaDevMapForDevChgs[m], [](int d, tyDev& c) {
            // The index comes from the copy's chain, and the copy can be longer than the live
            // array; hence the size test before the id is read.
            if (d < static_cast<int>(gaDev.size()) && gaDev[d].nDevId == c.nDevId)
                gaDev[d].nDevState = c.nDevState;
        });
    }
}

// ---------------------------------------------------------- editing

int addDevToDevChgs(int nDevGrp, int nDevType, int nDevId, const std::string& sLogicalDev,
                    int nNrOfOutputChans, int nNrOfInputChans, int nDevMapPtr)
{
    // Adds the logical device to the maps of the matching kind and returns the new record's index
    // in one of them. With nDevMapPtr at -1 each map of that kind gets its own record; otherwise
    // just the named map is considered.
    const bool bControl = isDevMapCGroup(nDevGrp);
    const int nNeeded = gnLastDevForDevChgs + gnDevMapCountForDevChgs;
    if (nNeeded > static_cast<int>(gaDevForDevChgs.size()))
        growDevArray(gaDevForDevChgs, nNeeded - 1, "gaDevForDevChgs()");
    // Decides whose index is returned: the map asked for, or else the editor's current map of this
    // kind. The result stays -1 when that map got no device, for example because it is of the
    // other kind.
    const int nWanted = nDevMapPtr >= 0 ? nDevMapPtr : copyMapForGroup(nDevGrp);
    int nResult = -1;
    for (int m = 0; m <= lastMapIndexForDevChgs(); ++m) {
        if (nDevMapPtr >= 0 && m != nDevMapPtr) continue;
        // This reference survives the append below, since that may move the device array but does
        // not touch the map array.
        tyDevMap& map = gaDevMapForDevChgs[m];
        if (map.bDevMapC != bControl) continue;
        tyDev d = grDevDef;
        d.nDevId = nDevId;
        d.nDevGrp = nDevGrp;
        d.nDevType = nDevType;
        d.sLogicalDev = sLogicalDev;
        d.nNrOfOutputChans = nNrOfOutputChans;
        d.nNrOfInputChans = nNrOfInputChans;
        d.bExists = true;
        d.bNewDev = true;
        // Looked up for each map, because every map has its own chain and the new device must
        // follow its last one.
        int nTail = lastDevOfMap(gaDevForDevChgs, map);
        const int nNew = appendDevToMap(gaDevForDevChgs, gnLastDevForDevChgs, map, nTail,
                                        std::move(d), "gaDevForDevChgs()");
        if (m == nWanted) nResult = nNew;
    }
    return nResult;
}

void setDevChgsDevDefaults(int pDevPtr, bool bSetPhysDev)
{
    // With bSetPhysDev false there is nothing to do, the same as for an index outside the array.
    if (pDevPtr < 0 || pDevPtr >= static_cast<int>(gaDevForDevChgs.size()) || !bSetPhysDev) return;
    tyDev& d = gaDevForDevChgs[pDevPtr];
    switch (d.nDevType) {
    case JIX_DEVTYPE_NONE:
        d.sPhysicalDev.clear();
        d.bDummy = false;
        d.nPhysDevPtr = -1;
        break;
    case JIX_DEVTYPE_MIDI_IN:
    case JIX_DEVTYPE_MIDI_OUT: {
        const bool bInput = d.nDevType == JIX_DEVTYPE_MIDI_IN;
        // Takes the first port whatever the map's other devices use. setPhysDevForDevChgsIfReqd is
        // the one that moves on from the port used before.
        const int p = getFirstMidiDevice(bInput);
        const std::vector<tyMidiDevice>& a = bInput ? gaMidiInDevice : gaMidiOutDevice;
        // Without a usable port the record keeps what it had, rather than being cleared.
        if (p < 0 || p >= static_cast<int>(a.size())) break;
        d.sPhysicalDev = a[p].sName;
        if (bInput) d.nMidiPortNo = getMidiInPortNo(d.sPhysicalDev, d.bDummy);
        d.bDummy = a[p].bDummy;
        d.nPhysDevPtr = p;
        break;
    }
    case JIX_DEVTYPE_RS232_IN:
    case JIX_DEVTYPE_RS232_OUT:
        // Both the counter and the array are tested, as entry 0 is read directly below.
        if (gnMaxRS232Control < 0 || gaRS232Control.empty()) break;
        d.sPhysicalDev = gaRS232Control[0].sRS232PortAddress;
        d.bDummy = gaRS232Control[0].bDummy;
        d.nPhysDevPtr = 0;
        break;
    default:
        break;
    }
}

int updateDevMapForDevChgsDev(int nDevGrp, int nDevType, int nDevNo,
                              const std::string& sOldLogicalDev)
{
    tyProdDevSlot slot;
    // A slot that does not exist is treated as an empty one, so the search can still go by the old
    // name.
    if (!prodDevSlot(grProdForDevChgs, nDevGrp, nDevNo, slot)) slot = {};
    // Brings the map devices into line with a logical device after its name, type or width
    // changed. Returns 1 when neither an old nor a new name is known, as there is nothing to look
    // for; otherwise 0, also when no map held the device.
    if (sOldLogicalDev.empty() && slot.sName.empty()) return 1;
    // After a rename from "Main" to "Front" the old name is "Main" and the slot already says
    // "Front", so the maps are searched for "Main". Without an old name the slot's own name is
    // used.
    const std::string sOld = sOldLogicalDev.empty() ? slot.sName : sOldLogicalDev;
    bool bDropped = false;
    for (int m = 0; m <= lastMapIndexForDevChgs(); ++m) {
        const tyDevMap& map = gaDevMapForDevChgs[m];
        // The first existing device of the group and name wins; a map without one is skipped, and
        // adding it is the work of addMissingDevsToDevMapForDevChgs.
        int nFound = -1;
        forEachDev(gaDevForDevChgs, map, [&](int d, tyDev& r) {
            if (nFound < 0 && r.nDevGrp == nDevGrp && r.sLogicalDev == sOld && r.bExists) nFound = d;
        });
        if (nFound < 0) continue;
        // A device the map holds under the new name already is the one the
        // logical device takes; the old one goes rather than becoming a
        // second device of that name.
        if (slot.sName != sOld && !slot.sName.empty()) {
            int nHeld = -1;
            forEachDev(gaDevForDevChgs, map, [&](int d, tyDev& h) {
                if (nHeld < 0 && h.nDevGrp == nDevGrp && h.sLogicalDev == slot.sName && h.bExists) nHeld = d;
            });
            if (nHeld >= 0) {
                // Blanking the record overwrites its links too, which cuts the chain at this
                // place. bDropped makes sure that the chains are built anew before the final
                // check.
                gaDevForDevChgs[nFound] = grDevDef;
                gaDevForDevChgs[nFound].bExists = false;
                bDropped = true;
                nFound = nHeld;
            }
        }
        tyDev& r = gaDevForDevChgs[nFound];
        // The physical index counts within the table of one device type: 2 may be a sound card for
        // one type and a serial port for another. On a change of type it has to be dropped.
        if (r.nDevType != nDevType) {
            r.nDevType = nDevType;
            r.nPhysDevPtr = -1;
        }
        r.sLogicalDev = slot.sName;
        r.nDevId = slot.nDevId;
        // Just the selected map is bound to the hardware; for the others the range text is brought
        // up to date without choosing a device.
        const bool bSelected = m == grProdForDevChgs.nDevMapPtr;
        // First looks for the physical device the record already names, and chooses a new one just
        // when there is no name or the named device is not found. That keeps the user's choice as
        // long as it can be met.
        auto bindInSelected = [&]() {
            if (!r.sPhysicalDev.empty())
                r.nPhysDevPtr =
                    getPhysicalDevPtr(r.nDevType, r.sPhysicalDev, map.nAudioDriver, "", 0, r.bDummy);
            if (r.sPhysicalDev.empty() || r.nPhysDevPtr < 0) setPhysDevForDevChgsIfReqd(nFound, nDevNo);
        };
        // Channel counts matter for the three audio kinds; for the rest, name, id and type as set
        // above are all that changes.
        switch (r.nDevType) {
        case JIX_DEVTYPE_AUDIO_OUT:
            r.nNrOfOutputChans = slot.nOutputChans;
            if (!bSelected) {
                // The file keeps only the range: the other maps' ranges take
                // the new width too, from their own first output.
                r.sOutputs = rangeFrom(r.nFirst1BasedOutputChan, r.nNrOfOutputChans, r.nPhysDevPtr,
                                       r.sOutputs, false);
                break;
            }
            bindInSelected();
            // Comes after the binding, because that can change both the first channel and the
            // physical device the text is built from.
            r.sOutputs = build1BasedOutputRangeString(r.nFirst1BasedOutputChan, r.nNrOfOutputChans,
                                                      r.nPhysDevPtr);
            break;
        case JIX_DEVTYPE_VIDEO_AUDIO:
            r.nNrOfOutputChans = slot.nOutputChans;
            if (bSelected) bindInSelected();
            break;
        case JIX_DEVTYPE_LIVE_INPUT:
            r.nNrOfInputChans = slot.nInputChans;
            if (!bSelected) {
                r.sInputs = rangeFrom(r.nFirst1BasedInputChan, r.nNrOfInputChans, r.nPhysDevPtr, r.sInputs,
                                      true);
                break;
            }
            bindInSelected();
            // As for the outputs, built from the values the binding may just have set.
            r.sInputs = build1BasedInputRangeString(r.nFirst1BasedInputChan, r.nNrOfInputChans,
                                                    r.nPhysDevPtr);
            break;
        default:
            break;
        }
    }
    if (bDropped) resetDevMapForDevChgsDevPtrs();  // the chains without the devices that went
    checkDevMapForDevChgs(grProdForDevChgs.nDevMapPtr, grProdForDevChgs.nDevMapCPtr);
    return 0;
}

namespace {

// The position in display order of a physical device of the current
// driver; -1 when it is not in the order.
int sortedPosOf(int nPhysDevPtr)
{
    // Stops at the smaller of the count and the array's length. A device that is no longer listed
    // gives -1, which makes bindAudioKind search from the first position.
    for (int i = 0; i < gnPhysDevSortedCount && i < static_cast<int>(gaPhysDevSorted.size()); ++i)
        if (gaPhysDevSorted[i].nPhysDevPtr == nPhysDevPtr) return i;
    return -1;
}

// Binds an audio output, video-audio device or live input to the first
// free channels after the map's devices of its type on the last physical
// device used, else after them on the next device in display order that
// has room, else (second pass) from the first device. Returns false when
// nothing could be bound.
bool bindAudioKind(tyDev& rDev, const tyDevMap& map, int nPrevPhys)
{
    const int nType = rDev.nDevType;
    const bool bVideo = nType == JIX_DEVTYPE_VIDEO_AUDIO;
    const bool bInput = nType == JIX_DEVTYPE_LIVE_INPUT;
    // A device with no channel count yet still needs room for one channel.
    const int nWant = std::max(bInput ? rDev.nNrOfInputChans : rDev.nNrOfOutputChans, 1);
    const int nCount = bVideo ? gnVideoAudioDevCount : gnPhysDevSortedCount;
    auto chansAt = [&](int pos) {
        if (bVideo) return gaVideoAudioDevs[pos].nOutputs;
        return bInput ? gaPhysDevSorted[pos].nInputs : gaPhysDevSorted[pos].nOutputs;
    };
    // Sound devices have a display position that differs from their physical index, while for
    // video-audio devices the position is the index. Chains store physical indices, so every
    // comparison with them goes through here.
    auto physAt = [&](int pos) { return bVideo ? pos : gaPhysDevSorted[pos].nPhysDevPtr; };
    // The one place where a choice is written to the record, so name, index, first channel and
    // range text stay in step. The index is set first because the range text is built from it.
    auto bind = [&](int pos, int nFirst) {
        rDev.nPhysDevPtr = physAt(pos);
        if (bVideo) {
            rDev.sPhysicalDev = gaVideoAudioDevs[pos].sVidAudName;
        } else {
            rDev.sPhysicalDev = gaPhysDevSorted[pos].sDesc;
        }
        rDev.bDummy = false;
        if (bInput) {
            rDev.nFirst1BasedInputChan = nFirst;
            // The range text is what the device page shows and the map file
            // stores: a device an import binds here and nothing renames
            // would be saved without its input and read back on none.
            rDev.sInputs = build1BasedInputRangeString(nFirst, rDev.nNrOfInputChans, rDev.nPhysDevPtr);
        } else {
            rDev.nFirst1BasedOutputChan = nFirst;
            rDev.sOutputs = build1BasedOutputRangeString(nFirst, rDev.nNrOfOutputChans, rDev.nPhysDevPtr);
        }
    };
    const int nLimit = std::min(nCount, bVideo ? static_cast<int>(gaVideoAudioDevs.size())
                                               : static_cast<int>(gaPhysDevSorted.size()));
    // The last channel the map's devices of this type use on a physical device.
    auto highestOn = [&](int nPhys) {
        // Returns 0 when the map uses no channel there, so the first free channel is the result
        // plus one. The device being bound is left out, or its own old channels would count as
        // taken.
        int nHighest = 0;
        forEachDev(gaDevForDevChgs, map, [&](int, tyDev& r) {
            if (r.nDevType != nType || !r.bExists || r.sLogicalDev.empty() || r.nPhysDevPtr != nPhys ||
                &r == &rDev)
                return;
            // A stereo live input holds both of its inputs: the next one
            // starts after them, as in the first map made for a production.
            const int nLastChan = bInput ? r.nFirst1BasedInputChan + std::max(r.nNrOfInputChans, 1) - 1
                                         : r.nFirst1BasedOutputChan + r.nNrOfOutputChans - 1;
            nHighest = std::max(nHighest, nLastChan);
        });
        return nHighest;
    };
    int nStart = 0;
    if (nPrevPhys >= 0) {
        const int pos = bVideo ? nPrevPhys : sortedPosOf(nPrevPhys);
        if (pos >= 0 && pos < nLimit) {
            const int nHighest = highestOn(nPrevPhys);
            // With 8 outputs, channels up to 2 taken and 2 wanted, 4 fits within 8 and the device
            // starts at channel 3. With 7 taken, 9 exceeds 8 and the search goes on at the next
            // position.
            if (nHighest + nWant <= chansAt(pos)) {
                bind(pos, nHighest + 1);
                return true;
            }
            nStart = pos + 1;
        }
    }
    // The next device in display order, after the channels the map already
    // uses there (a device the user put on a later card keeps its channels
    // to itself), from channel 1 where it uses none; past the last one a
    // second pass ignores the existing devices and starts from the first.
    // A device without channels of the kind (a microphone for an output, a
    // card with outputs only for a live input) is passed over: the device
    // would name a channel it does not have.
    auto hasChans = [&](int pos) { return bVideo || chansAt(pos) > 0; };
    for (int pos = nStart; pos < nLimit; ++pos) {
        if (!hasChans(pos)) continue;
        const int nHighest = highestOn(physAt(pos));
        // A device the map does not use yet is taken even when it has fewer channels than wanted:
        // 4 wanted on an unused card with 2 still start at channel 1. The room is checked just
        // where others already sit.
        if (nHighest == 0 || nHighest + nWant <= chansAt(pos)) {
            bind(pos, nHighest + 1);
            return true;
        }
    }
    // Reached when nothing had room. The device then shares channel 1 of the first suitable card
    // with whatever is there.
    for (int pos = 0; pos < nLimit; ++pos) {
        if (!hasChans(pos)) continue;
        bind(pos, 1);
        return true;
    }
    // Leaves a clearly unbound record when there is no device with channels of the kind, so that
    // no old name or index lingers.
    rDev.nPhysDevPtr = -1;
    rDev.sPhysicalDev.clear();
    rDev.bDummy = false;
    return false;
}

}  // namespace

int setPhysDevForDevChgsIfReqd(int pDevPtr, int nDevNo)
{
    // Returns 1 when nothing was tried: bad index, device already bound, no current map or a type
    // without physical devices. A 0 means that the choice was made as far as possible, and the
    // record may still be unbound.
    if (pDevPtr < 0 || nDevNo < 0 || pDevPtr >= static_cast<int>(gaDevForDevChgs.size())) return 1;
    tyDev& rDev = gaDevForDevChgs[pDevPtr];
    // An existing binding is respected. A device without a type goes on even so, since its
    // leftover name and index are cleared below.
    if (rDev.nPhysDevPtr >= 0 && rDev.nDevType != JIX_DEVTYPE_NONE) return 1;
    const int nMap = copyMapForGroup(rDev.nDevGrp);
    if (nMap < 0 || nMap > lastMapIndexForDevChgs()) return 1;
    const tyDevMap& map = gaDevMapForDevChgs[nMap];

    // Ends as the physical index of the last bound device of the same type in the chain, as later
    // ones overwrite earlier ones. It stays -1 for the first device of its type, so that prev + 1
    // below starts at entry 0.
    int nPrevPhys = -1;
    forEachDev(gaDevForDevChgs, map, [&](int d, tyDev& r) {
        if (d != pDevPtr && r.nDevType == rDev.nDevType && !r.sLogicalDev.empty() && r.bExists &&
            r.nPhysDevPtr >= 0)
            nPrevPhys = r.nPhysDevPtr;
    });

    switch (rDev.nDevType) {
    case JIX_DEVTYPE_NONE:
        rDev.sPhysicalDev.clear();
        rDev.nPhysDevPtr = -1;
        rDev.bDummy = false;
        break;
    case JIX_DEVTYPE_AUDIO_OUT:
    case JIX_DEVTYPE_VIDEO_AUDIO:
    case JIX_DEVTYPE_LIVE_INPUT:
        // The result is not needed here: on failure the function has already cleared the binding.
        bindAudioKind(rDev, map, nPrevPhys);
        break;
    case JIX_DEVTYPE_MIDI_OUT:
    case JIX_DEVTYPE_MIDI_IN: {
        const bool bInput = rDev.nDevType == JIX_DEVTYPE_MIDI_IN;
        const std::vector<tyMidiDevice>& a = bInput ? gaMidiInDevice : gaMidiOutDevice;
        const int nCount = bInput ? gnNumMidiInDevs : gnNumMidiOutDevs;
        const int p = getNextMidiDevice(bInput, nPrevPhys);
        // A negative index means no port to offer; the record stays as it is. An index beyond the
        // list is a different matter and is raised as a program error below.
        if (p < 0) break;
        if (p >= nCount || p >= static_cast<int>(a.size())) {
            setGlobalError(JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE, p, nCount - 1,
                           bInput ? "gaMidiInDevice(), gnNumMidiInDevs=" + std::to_string(nCount)
                                  : "gaMidiOutDevice(), gnNumMidiOutDevs=" + std::to_string(nCount),
                           "setPhysDevForDevChgsIfReqd");
            raiseProgramError(JIX_ERROR_SUBSCRIPT_OUT_OF_RANGE);
        }
        rDev.sPhysicalDev = a[p].sName;
        rDev.nPhysDevPtr = p;
        rDev.bDummy = a[p].bDummy;
        if (bInput) rDev.nMidiPortNo = getMidiInPortNo(rDev.sPhysicalDev, rDev.bDummy);
        break;
    }
    case JIX_DEVTYPE_RS232_OUT:
    case JIX_DEVTYPE_RS232_IN: {
        if (gnMaxRS232Control < 0) break;
        // Takes the port after the last one used, and stays on the final one when they run out:
        // with a highest index of 2, a previous 0 gives 1 and a previous 2 gives 2 again.
        const int p = std::min(nPrevPhys + 1, gnMaxRS232Control);
        checkSubscript(p, static_cast<int>(gaRS232Control.size()) - 1, "gaRS232Control",
                       "setPhysDevForDevChgsIfReqd");
        tyRS232Control& r = gaRS232Control[p];
        rDev.sPhysicalDev = r.sRS232PortAddress;
        rDev.nPhysDevPtr = p;
        rDev.bDummy = r.bDummy;
        markRS232PortUse(p, rDev.nDevType);
        break;
    }
    case JIX_DEVTYPE_NETWORK_OUT:
    case JIX_DEVTYPE_NETWORK_IN: {
        // A row whose type went away and came back in one edit takes its
        // old entry again: a second one would be opened beside it, and the
        // old one, on its old port, found for the device.
        int n = networkEntryLeftForDevice(rDev.nDevType, nDevNo, rDev.sLogicalDev);
        if (n < 0) n = getBlankNetworkControlEntry();
        checkSubscript(n, static_cast<int>(gaNetworkControl.size()) - 1, "gaNetworkControl",
                       "setPhysDevForDevChgsIfReqd");
        tyNetworkControl& e = gaNetworkControl[n];
        // The entry is filled from the device record and tied to it by map id, device number and
        // record index. Keep the description for last, since it is built from the entry and then
        // becomes the device's physical name.
        e.bExists = true;
        e.nDevMapId = map.nDevMapId;
        e.nDevType = rDev.nDevType;
        e.nDevNo = nDevNo;
        e.nDevMapDevPtr = pDevPtr;
        e.bDummy = rDev.bDummy;
        e.sRemoteHost = rDev.sRemoteHost;
        e.nRemotePort = rDev.nRemotePort;
        e.nLocalPort = rDev.nLocalPort;
        buildNetworkDevDesc(n);
        rDev.sPhysicalDev = e.sNetworkDevDesc;
        rDev.nPhysDevPtr = n;
        // Read back from the entry after the description was built, so that the record agrees with
        // whatever the entry now says.
        rDev.bDummy = e.bDummy;
        break;
    }
    case JIX_DEVTYPE_DMX_IN:
    case JIX_DEVTYPE_DMX_OUT: {
        if (gnDMXDevs <= 0) break;
        // Same stepping as for the serial ports. With 2 interfaces, a previous index of 1 gives
        // min(2, 1) = 1, so the last one is shared.
        const int p = std::min(nPrevPhys + 1, gnDMXDevs - 1);
        checkSubscript(p, static_cast<int>(gaDMXDevice.size()) - 1, "gaDMXDevice",
                       "setPhysDevForDevChgsIfReqd");
        const tyDMXDevice& x = gaDMXDevice[p];
        rDev.sPhysicalDev = x.sName;
        // Both serials are kept with the name, because applyDevMapsForDevChgs compares them to
        // find out whether the interface moved.
        rDev.nDMXNumSerial = x.nNumSerial;
        rDev.sDMXSerial = x.sSerial;
        rDev.nDMXDevType = x.nDMXDevType;
        rDev.nPhysDevPtr = p;
        rDev.bDummy = x.bDummy;
        break;
    }
    case JIX_DEVTYPE_HTTP_REQUEST:
        // There is one shared record for these requests, not a table, so the index is 0 for every
        // such device and the record carries the map and type of the one bound last.
        grHTTPControl.bInUse = true;
        grHTTPControl.nDevMapId = map.nDevMapId;
        grHTTPControl.nDevType = rDev.nDevType;
        rDev.sPhysicalDev = buildHTTPDevDesc(grHTTPControl);
        rDev.nPhysDevPtr = 0;
        rDev.bDummy = false;
        break;
    default:
        return 1;
    }
    // The refresh runs for every type handled above, also when no hardware was found, since the
    // record or its network entry may have changed.
    setDerivedNetworkFields(-1);
    setUseNetworkControlPtrs();
    setX32CueControl();
    listAllDevMapsForDevChgs();
    return 0;
}

void setDevForDevChgsStatus(int pDevPtr, int nDevGrp, int nDevNo)
{
    if (pDevPtr < 0 || pDevPtr >= static_cast<int>(gaDevForDevChgs.size())) return;
    tyDev& d = gaDevForDevChgs[pDevPtr];
    // Starts from 2 and changes to 1 once the device proves open or ready, so every early way out
    // of a case leaves 2.
    int nState = 2;
    switch (d.nDevType) {
    case JIX_DEVTYPE_AUDIO_OUT:
    case JIX_DEVTYPE_VIDEO_AUDIO:
    case JIX_DEVTYPE_LIVE_INPUT:
        return;  // audio devices are judged by the device-map check
    case JIX_DEVTYPE_MIDI_IN:
    case JIX_DEVTYPE_MIDI_OUT: {
        const bool bInput = d.nDevType == JIX_DEVTYPE_MIDI_IN;
        std::vector<tyMidiDevice>& a = bInput ? gaMidiInDevice : gaMidiOutDevice;
        // The index is looked up by name just when it is missing; one already set is used as it
        // is.
        if (d.nPhysDevPtr < 0)
            d.nPhysDevPtr = bInput ? getMidiInPortNo(d.sPhysicalDev, d.bDummy)
                                   : getMidiOutPortNo(d.sPhysicalDev, d.bDummy);
        if (d.nPhysDevPtr >= 0 && d.nPhysDevPtr < static_cast<int>(a.size())) {
            tyMidiDevice& port = a[d.nPhysDevPtr];
            if (!port.bOpen) {
                // A dummy port has no hardware behind it and is simply marked open.
                if (port.bDummy)
                    port.bOpen = true;
                else if (bInput)
                    MidiIn_Port("open", d.nPhysDevPtr, "cuecontrol", 0);
                else
                    MidiOut_Port("open", d.nPhysDevPtr, "ctrlsend");
            }
            // The flag is read again after the attempt to open, so a port that failed to open does
            // not count as ready.
            if (port.bOpen) nState = 1;
        }
        break;
    }
    case JIX_DEVTYPE_RS232_IN:
    case JIX_DEVTYPE_RS232_OUT:
        if (d.nPhysDevPtr < 0)
            d.nPhysDevPtr = getRS232ControlIndexForRS232PortAddress(d.sPhysicalDev, d.bDummy);
        if (d.nPhysDevPtr >= 0 && d.nPhysDevPtr < static_cast<int>(gaRS232Control.size())) {
            tyRS232Control& r = gaRS232Control[d.nPhysDevPtr];
            // Initialises a port at most once: one already running is not started again, but its
            // use for this direction is still marked.
            if (!r.bInitialized) {
                if (r.bDummy)
                    r.bInitialized = true;
                else
                    initRS232Device(d.nPhysDevPtr, d.nDevType);
            }
            if (r.bInitialized) {
                markRS232PortUse(d.nPhysDevPtr, d.nDevType);
                nState = 1;
            }
        }
        break;
    case JIX_DEVTYPE_NETWORK_IN:
    case JIX_DEVTYPE_NETWORK_OUT: {
        // Nothing is opened here for network devices. Role 2 counts as ready by itself, while
        // roles 0 and 1 need an entry that is already initialised; any other role leaves 2.
        if (nDevNo < 0) break;
        int nRole = -1;
        // The number is checked against the limit of the group's own array before the role is read
        // from it.
        if (nDevGrp == JIX_DEVGRP_CTRL_SEND && nDevNo < JIX_MAX_CTRL_SEND_LOGICAL_DEV)
            nRole = grProdForDevChgs.aCtrlSendLogicalDevs[nDevNo].nNetworkRole;
        else if (nDevGrp == JIX_DEVGRP_CUE_CTRL && nDevNo < JIX_MAX_CUE_CTRL_LOGICAL_DEV)
            nRole = grProdForDevChgs.aCueCtrlLogicalDevs[nDevNo].nNetworkRole;
        if (nRole == 2) {
            nState = 1;
        } else if ((nRole == 0 || nRole == 1) && d.nPhysDevPtr >= 0 &&
                   d.nPhysDevPtr < static_cast<int>(gaNetworkControl.size()) &&
                   gaNetworkControl[d.nPhysDevPtr].bNetworkDevInitialized) {
            nState = 1;
        }
        break;
    }
    case JIX_DEVTYPE_DMX_IN:
    case JIX_DEVTYPE_DMX_OUT:
        if (d.nPhysDevPtr < 0)
            d.nPhysDevPtr = getDMXDevPtr(d.sPhysicalDev, d.sDMXSerial, d.nDMXNumSerial, d.bDummy);
        if (d.nPhysDevPtr >= 0 && d.nPhysDevPtr < static_cast<int>(gaDMXDevice.size())) {
            tyDMXDevice& x = gaDMXDevice[d.nPhysDevPtr];
            // An interface already open is used as it stands. The call to open needs the control
            // entry for this device number, not the index in the interface list.
            if (!x.bOpen) {
                if (x.bDummy)
                    x.bOpen = true;
                else
                    openDMXDev(getDMXControlPtrForDevNo(d.nDevType, nDevNo));
            }
            if (x.bOpen) nState = 1;
        }
        break;
    case JIX_DEVTYPE_HTTP_REQUEST:
        if (d.nPhysDevPtr < 0) d.nPhysDevPtr = 0;
        nState = 1;
        break;
    default:
        break;
    }
    // A dummy that has an index counts as ready even when its case above did not say so, for
    // example a network dummy whose entry is not initialised.
    if (nState == 2 && d.bDummy && d.nPhysDevPtr >= 0) nState = 1;
    d.nDevState = nState;
}

void resetDevMapForDevChgsDevPtrs()
{
    if (gnLastDevMapForDevChgs < 0 || gnLastDevForDevChgs < 0) return;
    const int nLastDev = std::min(gnLastDevForDevChgs, static_cast<int>(gaDevForDevChgs.size()) - 1);
    const int nLastMap = lastMapIndexForDevChgs();
    // aTail holds the last device placed in each map, and aUsed the devices already placed.
    // Together they allow all the chains to be built in one go without walking any of them.
    std::vector<int> aTail(static_cast<size_t>(nLastMap) + 1, -1);
    std::vector<bool> aUsed(static_cast<size_t>(nLastDev) + 1, false);
    // Builds every chain of the copy anew from group, name and map id, ignoring the old links.
    // That is why it can mend a chain cut by blanking a record.
    for (int m = 0; m <= nLastMap; ++m) gaDevMapForDevChgs[m].nFirstDevIndex = -1;

    const tyProd& p = grProdForDevChgs;
    auto place = [&](int nDevGrp, const std::string& sName) {
        if (sName.empty()) return;
        for (int m = 0; m <= nLastMap; ++m) {
            tyDevMap& map = gaDevMapForDevChgs[m];
            // Goes on after a match, so several records of the same name in one map all stay in
            // the chain.
            for (int d = 0; d <= nLastDev; ++d) {
                tyDev& r = gaDevForDevChgs[d];
                // A used record is passed over, or two production slots of the same name would
                // link it twice and close the chain into a loop.
                if (aUsed[d] || !r.bExists || r.nDevGrp != nDevGrp || r.sLogicalDev != sName ||
                    r.nDevMapId != map.nDevMapId)
                    continue;
                // The chain follows the production's order, not the array's. With "B" at 0, "A" at
                // 1 and the production listing A then B, the map starts at 1, record 1 leads to 0,
                // and record 0 points back to 1.
                r.nPrevDevIndex = aTail[m];
                r.nNextDevIndex = -1;
                if (aTail[m] >= 0)
                    gaDevForDevChgs[aTail[m]].nNextDevIndex = d;
                else
                    map.nFirstDevIndex = d;
                aTail[m] = d;
                aUsed[d] = true;
            }
        }
    };
    // The order of these calls is the order of the groups within a chain. lastDevOfMap and the
    // search for the previous physical device depend on what comes last.
    for (const auto& l : p.aAudioLogicalDevs) place(JIX_DEVGRP_AUDIO_OUTPUT, l.sLogicalDev);
    for (const auto& l : p.aVidAudLogicalDevs) place(JIX_DEVGRP_VIDEO_AUDIO, l.sLogicalDev);
    for (const auto& l : p.aLightingLogicalDevs) place(JIX_DEVGRP_LIGHTING, l.sLogicalDev);
    for (const auto& l : p.aCtrlSendLogicalDevs) place(JIX_DEVGRP_CTRL_SEND, l.sLogicalDev);
    for (const auto& l : p.aLiveInputLogicalDevs) place(JIX_DEVGRP_LIVE_INPUT, l.sLogicalDev);
    // Cue-control names are made from the slot number instead of being read from the production,
    // so a device is placed even if its slot there has no name.
    for (int n = 0; n < JIX_MAX_CUE_CTRL_LOGICAL_DEV; ++n)
        place(JIX_DEVGRP_CUE_CTRL, makeCueCtrlLogicalDevName(n));

    // Map devices whose logical device left the production are dropped;
    // cue-control devices stay.
    for (int d = 0; d <= nLastDev; ++d) {
        tyDev& r = gaDevForDevChgs[d];
        if (!r.bExists || aUsed[d] || r.nDevGrp == JIX_DEVGRP_CUE_CTRL) continue;
        bool bInMap = false;
        // A record whose map id belongs to no map of the copy is left untouched; just devices of
        // the maps handled here are dropped.
        for (int m = 0; m <= nLastMap && !bInMap; ++m)
            bInMap = gaDevMapForDevChgs[m].nDevMapId == r.nDevMapId;
        if (!bInMap) continue;
        r = grDevDef;
        // Stated outright, so that the record counts as free whatever the default record says.
        r.bExists = false;
    }
}

void addMissingDevsToDevMapForDevChgs()
{
    const tyProd& p = grProdForDevChgs;
    // Completes every map so that it has a record for each named logical device of its kind.
    // Existing records keep their bindings; new ones come without a physical device.
    for (int m = 0; m <= lastMapIndexForDevChgs(); ++m) {
        // Whether map m itself lacks an existing device of the group and name.
        auto missing = [&](int nDevGrp, const std::string& sName) {
            // Looks at the map's chain, not at the whole array, so a record that is in no chain
            // counts as missing.
            bool bFound = false;
            forEachDev(gaDevForDevChgs, gaDevMapForDevChgs[m], [&](int, tyDev& r) {
                bFound = bFound || (r.bExists && r.nDevGrp == nDevGrp && r.sLogicalDev == sName);
            });
            return !bFound;
        };
        // The two kinds of map hold different groups. The map index is passed on with each
        // addition, so a device missing from one map is not added a second time to another that
        // has it.
        if (!gaDevMapForDevChgs[m].bDevMapC) {
            for (const auto& l : p.aAudioLogicalDevs)
                if (!l.sLogicalDev.empty() && missing(JIX_DEVGRP_AUDIO_OUTPUT, l.sLogicalDev))
                    addDevToDevChgs(JIX_DEVGRP_AUDIO_OUTPUT, l.nDevType, l.nDevId, l.sLogicalDev,
                                    l.nNumChans, 0, m);
            for (const auto& l : p.aVidAudLogicalDevs)
                if (!l.sLogicalDev.empty() && missing(JIX_DEVGRP_VIDEO_AUDIO, l.sLogicalDev))
                    addDevToDevChgs(JIX_DEVGRP_VIDEO_AUDIO, l.nDevType, l.nDevId, l.sLogicalDev,
                                    l.nNumChans, 0, m);
            for (const auto& l : p.aLiveInputLogicalDevs)
                if (!l.sLogicalDev.empty() && missing(JIX_DEVGRP_LIVE_INPUT, l.sLogicalDev))
                    addDevToDevChgs(JIX_DEVGRP_LIVE_INPUT, l.nDevType, l.nDevId, l.sLogicalDev, 0,
                                    l.nNumInputChans, m);
            continue;
        }
        for (const auto& l : p.aLightingLogicalDevs)
            if (!l.sLogicalDev.empty() && missing(JIX_DEVGRP_LIGHTING, l.sLogicalDev))
                addDevToDevChgs(JIX_DEVGRP_LIGHTING, l.nDevType, l.nDevId, l.sLogicalDev, 0, 0, m);
        for (const auto& l : p.aCtrlSendLogicalDevs)
            if (!l.sLogicalDev.empty() && missing(JIX_DEVGRP_CTRL_SEND, l.sLogicalDev))
                addDevToDevChgs(JIX_DEVGRP_CTRL_SEND, l.nDevType, l.nDevId, l.sLogicalDev, 0, 0, m);
        for (int n = 0; n < JIX_MAX_CUE_CTRL_LOGICAL_DEV; ++n) {
            const auto& l = p.aCueCtrlLogicalDevs[n];
            // A cue-control slot without a type is not in use and gets no record, even though it
            // has a name.
            if (l.sLogicalDev.empty() || l.nDevType == JIX_DEVTYPE_NONE) continue;
            // A cue-control device that is present is brought up to date instead, with the old
            // name equal to the current one, so that its type and id follow the slot.
            if (missing(JIX_DEVGRP_CUE_CTRL, l.sLogicalDev))
                addDevToDevChgs(JIX_DEVGRP_CUE_CTRL, l.nDevType, l.nDevId, l.sLogicalDev, 0, 0, m);
            else
                updateDevMapForDevChgsDev(JIX_DEVGRP_CUE_CTRL, l.nDevType, n, l.sLogicalDev);
        }
    }
}

// ------------------------------------------------- the live maps' clean-up

void holdDevMapFile(const std::string& sFileName)
{
    // Emptied before the reading, so a file that cannot be read leaves no lines from an earlier
    // one behind.
    gnDevMapFileLineCount = 0;
    gaDevMapFileLine.clear();
    std::string sText;
    if (!sysReadRegularFile(sFileName, kMaxSideFileBytes, sText)) return;
    std::istringstream in(sText);
    std::string sLine;
    bool bFirst = true;
    while (std::getline(in, sLine)) {
        // Removes a UTF-8 byte order mark from the first line, or the mark would stick to the
        // start of its text.
        if (bFirst && sLine.compare(0, 3, "\xEF\xBB\xBF") == 0) sLine.erase(0, 3);
        bFirst = false;
        // Lines are split at the line feed; for files with Windows line ends the carriage return
        // left over has to go, so "abc" followed by both is held as "abc".
        if (!sLine.empty() && sLine.back() == '\r') sLine.pop_back();
        gaDevMapFileLine.push_back(sLine);
        ++gnDevMapFileLineCount;
    }
}

void deleteMarkedDevMaps()
{
    int m = 0;
    while (m <= gnLastDevMap && m < static_cast<int>(gaDevMap.size())) {
        // The position moves on just past a kept map. After a removal the next map has slid into
        // this place and must be tested too: with B and C marked in A, B, C, D, position 1 is
        // handled twice and A, D remain.
        if (!gaDevMap[m].bMarkedForDelete) {
            ++m;
            continue;
        }
        for (int k = m; k < gnLastDevMap && k + 1 < static_cast<int>(gaDevMap.size()); ++k)
            gaDevMap[k] = gaDevMap[k + 1];
        // The last place was copied one down, so its old content is blanked. The array keeps its
        // length, and the removed map's devices stay in gaDev without a chain leading to them.
        gaDevMap[gnLastDevMap] = grDevMapDef;
        --gnLastDevMap;
        // Map indices held elsewhere are not adjusted. A caller has to find them again, as
        // removeDeadDevMaps does by name.
        --gnDevMapCount;
    }
}

void removeDeadDevMaps()
{
    // The name is taken before anything is removed, since removals shift the maps and the index
    // would then point to another one.
    const std::string sSelected =
        grProd.nDevMapPtr >= 0 && grProd.nDevMapPtr <= gnLastDevMap ? gaDevMap[grProd.nDevMapPtr].sDevMapName
                                                                    : std::string();
    const bool bHadSelected = !sSelected.empty() || grProd.nDevMapPtr >= 0;
    auto prodHas = [](const auto& aSlots, const std::string& sName) {
        for (const auto& l : aSlots)
            if (l.sLogicalDev == sName) return true;
        return false;
    };
    // A map is kept by a bound audio output or video-audio device of the
    // production, or by any device of another kind.
    for (int m = 0; m <= gnLastDevMap; ++m) {
        tyDevMap& map = gaDevMap[m];
        map.bMarkedForDelete = false;
        // Maps of the control kind are not judged here and stay, even with no devices.
        if (map.bDevMapC) continue;
        bool bKept = false;
        forEachDev(gaDev, map, [&](int, tyDev& d) {
            if (d.nDevType == JIX_DEVTYPE_AUDIO_OUT)
                bKept = bKept || (!d.sPhysicalDev.empty() && prodHas(grProd.aAudioLogicalDevs, d.sLogicalDev));
            else if (d.nDevType == JIX_DEVTYPE_VIDEO_AUDIO)
                bKept = bKept || (!d.sPhysicalDev.empty() && prodHas(grProd.aVidAudLogicalDevs, d.sLogicalDev));
            else if (d.nDevType != JIX_DEVTYPE_NONE)
                bKept = true;
        });
        // bKept starts false, so a map with an empty chain is removed as well.
        map.bMarkedForDelete = !bKept;
    }
    deleteMarkedDevMaps();

    for (int m = 0; m <= gnLastDevMap; ++m) gaDevMap[m].bMarkedForDelete = false;
    for (int m = 0; m <= gnLastDevMap; ++m) {
        if (gaDevMap[m].bDevMapC || gaDevMap[m].bMarkedForDelete) continue;
        // Of several maps with one name the first stays: with "Stage" at 0 and 2, the one at 2
        // goes. A control map may share the name, as the two kinds are not compared with each
        // other.
        for (int k = m + 1; k <= gnLastDevMap; ++k)
            if (!gaDevMap[k].bDevMapC && gaDevMap[k].sDevMapName == gaDevMap[m].sDevMapName)
                gaDevMap[k].bMarkedForDelete = true;
    }
    deleteMarkedDevMaps();

    // All flags are cleared before the search, because it skips devices already flagged and an old
    // flag would hide a device from it.
    for (int m = 0; m <= gnLastDevMap; ++m)
        forEachDev(gaDev, gaDevMap[m], [](int, tyDev& d) { d.bDuplicateDev = false; });
    for (int m = 0; m <= gnLastDevMap; ++m) {
        forEachDev(gaDev, gaDevMap[m], [&](int d, tyDev& r) {
            if (r.bDuplicateDev) return;
            bool bAfter = false;
            // Compares each device with those behind it in the same chain, by type and logical
            // name. The first of a kind stays unflagged: for A, B, A the third is the duplicate.
            // The records are just flagged here, not removed.
            forEachDev(gaDev, gaDevMap[m], [&](int e, tyDev& s) {
                if (e == d) {
                    bAfter = true;
                    return;
                }
                if (bAfter && s.nDevType == r.nDevType && s.sLogicalDev == r.sLogicalDev)
                    s.bDuplicateDev = true;
            });
        });
    }

    // When the selected map itself was removed no map carries its name any
    // more: the production then has no selected map rather than a stale index.
    if (bHadSelected) grProd.nDevMapPtr = -1;
    // Finds both indices again now that the maps have their final places. Names are unique among
    // the ordinary maps by this point, so at most one can match; among several control maps the
    // last one is taken.
    for (int m = 0; m <= gnLastDevMap; ++m) {
        if (gaDevMap[m].bDevMapC)
            grProd.nDevMapCPtr = m;
        else if (!sSelected.empty() && gaDevMap[m].sDevMapName == sSelected)
            grProd.nDevMapPtr = m;
    }
}
