// The first device map of a production on this computer: every logical
// device the production names gets a device bound to a default physical
// device, so the production can play at once. Also the filling-in of
// control devices that a control map read from file lacks.
#include <algorithm>

#include "audio/BassChanInfo.h"
#include "audio/VUDisplay.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "control/SMSControl.h"
#include "devmap/DevMapChains.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/sys/Sys.h"
#include "playback/RunEnables.h"
#include "startup/Defaults.h"
#include "video/TVG.h"
#include "video/XVideoSetup.h"
#include "video/fmVideo.h"

namespace {

// Hands out the channels of the sorted physical devices in turn: devices
// are packed onto one physical device from channel 1 upwards until the next
// no longer fits, then the next sorted device with channels is taken.
struct tyChanPacker {
    bool bInputs;
    int nPos = -1;     // position in gaPhysDevSorted, -1 before the first
    int nHanded = 0;   // channels already handed out on the current device
    int nTotal = 0;    // channels of the current device

    int chansOf(const tyPhysDevSorted& e) const { return bInputs ? e.nInputs : e.nOutputs; }

    // Steps to the next sorted device with channels of the kind. A device
    // without them (a microphone for an output, a card with outputs only for
    // a live input) is passed over, and past the last device with channels
    // the search starts again at the first one, from channel 1: staying on
    // the last entry would name channels it does not have, and the map made
    // for the production would fail its own check.
    void lookForNext()
    {
        const int n = std::min(gnPhysDevSortedCount, static_cast<int>(gaPhysDevSorted.size()));
        for (int pos = nPos + 1; pos < n; ++pos)
            if (chansOf(gaPhysDevSorted[pos]) > 0) return moveTo(pos);
        for (int pos = 0; pos < n; ++pos)
            if (chansOf(gaPhysDevSorted[pos]) > 0) return moveTo(pos);
        if (n > 0) moveTo(n - 1);  // no device has any: the last entry, as ever
    }

    void moveTo(int pos)
    {
        nPos = pos;
        nTotal = chansOf(gaPhysDevSorted[pos]);
        nHanded = 0;
    }

    // Binds rDev to the current sorted entry; false when there is none.
    bool bind(tyDev& rDev) const
    {
        if (nPos < 0 || nPos >= static_cast<int>(gaPhysDevSorted.size())) return false;
        rDev.nPhysDevPtr = gaPhysDevSorted[nPos].nPhysDevPtr;
        rDev.sPhysicalDev = gaPhysDevSorted[nPos].sDesc;
        return true;
    }
};

struct tyBuild {
    int nMap = -1;
    int nTail = -1;
    int aTypeCount[14] = {};
};

void addToMap(tyBuild& b, tyDev rDev)
{
    rDev.bExists = true;
    if (rDev.nDevType >= 0 && rDev.nDevType < 14) ++b.aTypeCount[rDev.nDevType];
    appendDevToMap(gaDev, gnLastDev, gaDevMap[b.nMap], b.nTail, std::move(rDev), "gaDev()");
}

tyDev newDev(int nDevGrp, int nDevType, const std::string& sName, int nDevId)
{
    tyDev d = grDevDef;
    d.nDevGrp = nDevGrp;
    d.nDevType = nDevType;
    d.sLogicalDev = sName;
    d.nDevId = nDevId;
    return d;
}

void bindFirstMidiPort(tyDev& d, bool bInput)
{
    const int p = getFirstMidiDevice(bInput);
    const std::vector<tyMidiDevice>& a = bInput ? gaMidiInDevice : gaMidiOutDevice;
    d.nPhysDevPtr = p;
    if (p >= 0 && p < static_cast<int>(a.size())) {
        d.sPhysicalDev = a[p].sName;
        d.bDummy = false;
    } else {
        d.sPhysicalDev.clear();
        d.bDummy = true;
    }
}

void bindFirstSerialPort(tyDev& d)
{
    d.nPhysDevPtr = 0;
    if (gaRS232Control.empty()) return;
    d.sPhysicalDev = gaRS232Control[0].sRS232PortAddress;
    d.bDummy = gaRS232Control[0].bDummy;
}

// The bindings a control device of the first map gets.
void bindInitialCtrlDev(tyDev& d)
{
    switch (d.nDevType) {
    case JIX_DEVTYPE_MIDI_OUT: bindFirstMidiPort(d, false); break;
    case JIX_DEVTYPE_MIDI_IN: bindFirstMidiPort(d, true); break;
    case JIX_DEVTYPE_RS232_OUT:
    case JIX_DEVTYPE_RS232_IN: bindFirstSerialPort(d); break;
    case JIX_DEVTYPE_NETWORK_OUT:
    case JIX_DEVTYPE_NETWORK_IN: d.nPhysDevPtr = 0; break;
    default: break;
    }
}

// The bindings a control device added to a map read from file gets:
// network devices added this way are dummies.
void bindMissingCtrlDev(tyDev& d)
{
    switch (d.nDevType) {
    case JIX_DEVTYPE_NETWORK_OUT:
    case JIX_DEVTYPE_NETWORK_IN:
        d.nPhysDevPtr = -1;
        d.sPhysicalDev.clear();
        d.bDummy = true;
        break;
    default: bindInitialCtrlDev(d); break;
    }
}

void addAudioOutputs(tyBuild& b)
{
    tyChanPacker pk{false};
    for (const auto& l : grProd.aAudioLogicalDevs) {
        if (l.sLogicalDev.empty() || l.nNumChans <= 0) continue;
        tyDev d = newDev(JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, l.sLogicalDev, l.nDevId);
        d.nNrOfOutputChans = l.nNumChans;
        const bool bFirst = b.aTypeCount[JIX_DEVTYPE_AUDIO_OUT] == 0;
        if (bFirst || pk.nHanded + d.nNrOfOutputChans > pk.nTotal) pk.lookForNext();
        pk.bind(d);
        d.nFirst1BasedOutputChan = pk.nHanded + 1;
        d.nFirst0BasedOutputChan = d.nFirst1BasedOutputChan - 1;
        d.sOutputs = build1BasedOutputRangeString(d.nFirst1BasedOutputChan, d.nNrOfOutputChans,
                                                  d.nPhysDevPtr);
        pk.nHanded += d.nNrOfOutputChans;
        d.nDelayTime = 0;
        d.sDevDBLevel = "0.0";
        addToMap(b, std::move(d));
    }
}

void addVideoAudio(tyBuild& b)
{
    for (const auto& l : grProd.aVidAudLogicalDevs) {
        if (l.sLogicalDev.empty()) continue;
        tyDev d = newDev(JIX_DEVGRP_VIDEO_AUDIO, JIX_DEVTYPE_VIDEO_AUDIO, l.sLogicalDev, l.nDevId);
        d.nNrOfOutputChans = l.nNumChans;
        d.nPhysDevPtr = 0;
        if (!gaVideoAudioDevs.empty()) d.sPhysicalDev = gaVideoAudioDevs[0].sVidAudName;
        d.sDevDBLevel = "0.0";
        addToMap(b, std::move(d));
    }
}

void addLiveInputs(tyBuild& b)
{
    tyChanPacker pk{true};
    for (const auto& l : grProd.aLiveInputLogicalDevs) {
        if (l.sLogicalDev.empty()) continue;
        tyDev d = newDev(JIX_DEVGRP_LIVE_INPUT, JIX_DEVTYPE_LIVE_INPUT, l.sLogicalDev, l.nDevId);
        d.nNrOfInputChans = l.nNumInputChans;
        const bool bFirst = b.aTypeCount[JIX_DEVTYPE_LIVE_INPUT] == 0;
        // A live input needs room for all its inputs: a stereo one starting on
        // a card's last input would name an input the card does not have.
        if (bFirst || pk.nHanded + std::max(d.nNrOfInputChans, 1) > pk.nTotal) pk.lookForNext();
        pk.bind(d);
        d.nFirst1BasedInputChan = pk.nHanded + 1;
        d.nFirst0BasedInputChan = d.nFirst1BasedInputChan - 1;
        d.sInputs = build1BasedInputRangeString(d.nFirst1BasedInputChan, d.nNrOfInputChans,
                                                d.nPhysDevPtr);
        pk.nHanded += d.nNrOfInputChans;
        d.nInputDelayTime = 0;
        d.sInputDBLevel = "0.0";
        addToMap(b, std::move(d));
    }
}

template <class Slots>
void addCtrlDevs(tyBuild& b, const Slots& aSlots, int nDevGrp)
{
    for (const auto& l : aSlots) {
        if (l.sLogicalDev.empty() || l.nDevType == JIX_DEVTYPE_NONE) continue;
        tyDev d = newDev(nDevGrp, l.nDevType, l.sLogicalDev, l.nDevId);
        bindInitialCtrlDev(d);
        addToMap(b, std::move(d));
    }
}

bool anyLiveInputNamed()
{
    for (const auto& l : grProd.aLiveInputLogicalDevs)
        if (!l.sLogicalDev.empty()) return true;
    return false;
}

// Adds to map nDevMapPtr each slot's device that its chain lacks.
template <class Slots>
void createMissingDevs(int nDevMapPtr, const Slots& aSlots, int nDevGrp)
{
    if (nDevMapPtr < 0 || nDevMapPtr >= static_cast<int>(gaDevMap.size())) return;
    tyDevMap& m = gaDevMap[nDevMapPtr];
    int nTail = lastDevOfMap(gaDev, m);
    for (const auto& l : aSlots) {
        if (l.sLogicalDev.empty() || l.nDevType == JIX_DEVTYPE_NONE) continue;
        bool bPresent = false;
        const int nDevs = static_cast<int>(gaDev.size());
        int d = m.nFirstDevIndex;
        for (int nSteps = 0; d >= 0 && d < nDevs && nSteps < nDevs && !bPresent; ++nSteps) {
            const tyDev& r = gaDev[d];
            bPresent = r.nDevMapId == m.nDevMapId && r.nDevType == l.nDevType &&
                       r.sLogicalDev == l.sLogicalDev;
            d = r.nNextDevIndex;
        }
        if (bPresent) continue;
        tyDev nd = newDev(nDevGrp, l.nDevType, l.sLogicalDev, l.nDevId);
        nd.bExists = true;
        bindMissingCtrlDev(nd);
        appendDevToMap(gaDev, gnLastDev, m, nTail, std::move(nd), "gaDev()");
    }
}

}  // namespace

std::string getComputerName()
{
    std::string s = sysComputerName();
    return s.empty() ? "Computer" : s;
}

std::string makeCueCtrlLogicalDevName(int nCueCtrlDevNo)
{
    return "C" + std::to_string(nCueCtrlDevNo + 1);
}

int createInitialDevMapForProd()
{
    tyBuild b;
    gnDevMapCount = 0;
    gnLastDevMap = -1;
    if (gnPhysicalDevCount > 0) {
        b.nMap = ++gnLastDevMap;
        ++gnDevMapCount;
        growDevMapArray(gaDevMap, b.nMap, "gaDevMap()");
        tyDevMap& m = gaDevMap[b.nMap];
        m = grDevMapDef;
        m.sDevMapName = getComputerName();
        m.nDevMapId = nextDevMapId();
        m.bDevMapC = false;
        m.nFirstDevIndex = -1;
        m.nFirstLiveGrpIndex = -1;
        m.bNewDevMap = true;
        // A production with live inputs needs the outside audio server.
        m.nAudioDriver = anyLiveInputNamed() ? JIX_DRV_SMS_ASIO : gnDefaultAudioDriver;
        setCurrAudioDriver(m.nAudioDriver);
        addAudioOutputs(b);
        addVideoAudio(b);
        addLiveInputs(b);
        addCtrlDevs(b, grProd.aLightingLogicalDevs, JIX_DEVGRP_LIGHTING);
        addCtrlDevs(b, grProd.aCtrlSendLogicalDevs, JIX_DEVGRP_CTRL_SEND);
        addCtrlDevs(b, grProd.aCueCtrlLogicalDevs, JIX_DEVGRP_CUE_CTRL);
    }
    // The control devices keep the ports just chosen for them: the new map
    // is the control map's source although it is not selected yet.
    buildDevMapCForFirstMap(b.nMap);
    resetSessionOptions(0);
    return b.nMap;
}

void createMissingLightingDevsForDevMap(int nDevMapPtr)
{
    createMissingDevs(nDevMapPtr, grProd.aLightingLogicalDevs, JIX_DEVGRP_LIGHTING);
}

void createMissingCtrlSendDevsForDevMap(int nDevMapPtr)
{
    createMissingDevs(nDevMapPtr, grProd.aCtrlSendLogicalDevs, JIX_DEVGRP_CTRL_SEND);
}

void createMissingCueCtrlDevsForDevMap(int nDevMapPtr)
{
    createMissingDevs(nDevMapPtr, grProd.aCueCtrlLogicalDevs, JIX_DEVGRP_CUE_CTRL);
}
