// Device information of older productions and device-map files: control
// device settings that used to live in the device map are copied into the
// production, and a file without a control map gets one built from the
// production's control devices with the bindings of its selected map.
#include "devmap/DevMapChains.h"
#include "devmap/DevMapHandler.h"
#include "audio/VUDisplay.h"
#include "common/StringUtils.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Defaults.h"

namespace {

constexpr int kRoleClient = 0;
constexpr int kRoleServer = 1;
constexpr int kPortOwnInstance = 59648;  // another instance of this program
constexpr int kPortPJNet = 10000;
constexpr int kPortX32 = 10023;
constexpr int kPortLightFactory = 3100;

// Remote-device codes as the production stores them.
constexpr int kCSRemoteOwn = 1, kCSRemotePJNet = 2, kCSRemoteX32 = 3, kCSRemoteX32C = 4,
              kCSRemoteLF = 6;
constexpr int kCCRemoteOwn = 1, kCCRemoteX32 = 2, kCCRemoteX32C = 3, kCCRemoteLF = 4;

void copySerial(const tyDev& d, int& nDataBits, float& fStopBits, int& nBaudRate, int& nParity,
                int& nHandshaking, int& nRTSEnable, int& nDTREnable)
{
    nDataBits = d.nDataBits;
    fStopBits = d.fStopBits;
    nBaudRate = d.nBaudRate;
    nParity = d.nParity;
    nHandshaking = d.nHandshaking;
    nRTSEnable = d.nRTSEnable;
    nDTREnable = d.nDTREnable;
}

void collectCtrlSend(tyProd& rProd, const tyDev& d)
{
    for (auto& s : rProd.aCtrlSendLogicalDevs) {
        if (s.nDevType != d.nDevType || s.sLogicalDev != d.sLogicalDev) continue;
        switch (d.nDevType) {
        case JIX_DEVTYPE_RS232_OUT:
            copySerial(d, s.nDataBits, s.fStopBits, s.nBaudRate, s.nParity, s.nHandshaking,
                       s.nRTSEnable, s.nDTREnable);
            break;
        case JIX_DEVTYPE_NETWORK_OUT:
            s.nNetworkRole = d.nNetworkRole;
            s.bReplyMsgAddCR = d.nNetworkSendAddCR != 0;
            s.bReplyMsgAddLF = d.nNetworkSendAddLF != 0;
            s.nMaxMsgResponse = d.nMaxMsgResponse;
            s.aMsgResponse = d.aMsgResponse;
            break;
        case JIX_DEVTYPE_HTTP_REQUEST: s.sHTTPStart = d.sHTTPStart; break;
        default: break;
        }
    }
}

void copyCueCtrl(const tyDev& d, tyCueCtrlLogicalDev& c)
{
    switch (d.nDevType) {
    case JIX_DEVTYPE_DMX_IN:
        c.nDMXPref = d.nDMXPref;
        c.nDMXTrgCtrl = d.nDMXTrgCtrl;
        c.nDMXTrgValue = d.nDMXTrgValue;
        c.aDMXCommand = d.aDMXCommandChannel;
        break;
    case JIX_DEVTYPE_MIDI_IN:
        c.nMidiChannel = d.nMidiChannel;
        c.nCtrlMethod = d.nMidiCtrlMethod;
        c.nMidiDevId = d.nMidiDevId;
        c.nMscCommandFormat = d.nMscCommandFormat;
        c.nGoMacro = d.nMidiGoMacro;
        c.aMidiCommand = d.aMidiCommand;
        break;
    case JIX_DEVTYPE_NETWORK_IN: c.nNetworkRole = d.nNetworkRole; break;
    case JIX_DEVTYPE_RS232_IN:
        copySerial(d, c.nDataBits, c.fStopBits, c.nBaudRate, c.nParity, c.nHandshaking,
                   c.nRTSEnable, c.nDTREnable);
        break;
    default: break;
    }
}

// The first cue-control slot of the device's type and name; when none, a
// free slot takes them: the one the device's name stands for when it is
// free, else the first. A slot's name follows its place once the production
// is saved and read again, and the control map binds the device under its
// own name, so another slot would lose its device at the next load.
// Without a free slot the device is not carried.
void collectCueCtrl(tyProd& rProd, const tyDev& d)
{
    auto& aSlots = rProd.aCueCtrlLogicalDevs;
    for (int nPass = 0; nPass < 2; ++nPass) {
        for (auto& c : aSlots) {
            if (c.nDevType == d.nDevType && c.sLogicalDev == d.sLogicalDev) {
                copyCueCtrl(d, c);
                return;
            }
        }
        int nFree = -1;
        for (int n = 0; n < static_cast<int>(aSlots.size()); ++n) {
            if (aSlots[n].nDevType != JIX_DEVTYPE_NONE) continue;
            if (nFree < 0) nFree = n;
            if (makeCueCtrlLogicalDevName(n) == d.sLogicalDev) {
                nFree = n;
                break;
            }
        }
        if (nFree < 0) return;
        aSlots[nFree].nDevType = d.nDevType;
        aSlots[nFree].sLogicalDev = d.sLogicalDev;
    }
}

// One set of maps that a control map is built into.
struct tyCSet {
    std::vector<tyDevMap>& aMaps;
    std::vector<tyDev>& aDevs;
    int& nLastMap;
    int& nLastDev;
    int& nMapCount;
    tyProd& rProd;
    const std::string& sSelected;
    const char* sMapArrayName;
    const char* sDevArrayName;
};

void setCtrlSendPorts(tyDev& d, const tyCtrlSendLogicalDev& s)
{
    if (s.nNetworkRole == kRoleServer && s.nRemoteDev == kCSRemoteOwn) {
        d.nLocalPort = kPortOwnInstance;
    } else if (s.nNetworkRole == kRoleClient) {
        switch (s.nRemoteDev) {
        case kCSRemoteOwn: d.nRemotePort = kPortOwnInstance; break;
        case kCSRemotePJNet: d.nRemotePort = kPortPJNet; break;
        case kCSRemoteX32:
        case kCSRemoteX32C: d.nRemotePort = kPortX32; break;
        case kCSRemoteLF: d.nRemotePort = kPortLightFactory; break;
        default: break;
        }
    }
}

void setCueCtrlPorts(tyDev& d, const tyCueCtrlLogicalDev& c)
{
    if (c.nNetworkRole == kRoleServer && c.nRemoteDev == kCCRemoteOwn) {
        d.nLocalPort = kPortOwnInstance;
    } else if (c.nNetworkRole == kRoleClient) {
        switch (c.nRemoteDev) {
        case kCCRemoteOwn: d.nRemotePort = kPortOwnInstance; break;
        case kCCRemoteX32:
        case kCCRemoteX32C: d.nRemotePort = kPortX32; break;
        case kCCRemoteLF: d.nRemotePort = kPortLightFactory; break;
        default: break;
        }
    }
}

void takeBinding(tyDev& x, const tyDev& d)
{
    x.sPhysicalDev = d.sPhysicalDev;
    x.nPhysDevPtr = d.nPhysDevPtr;
    x.nDevId = d.nDevId;
    x.bDummy = d.bDummy;
    x.bExists = d.bExists;
}

// The interface a DMX device is bound to, with the port on it: a device of a
// several-port interface left on the default port would light or listen on
// another universe than the one the old map bound it to.
void takeDMXInterface(tyDev& x, const tyDev& d)
{
    x.nDMXNumSerial = d.nDMXNumSerial;
    x.sDMXSerial = d.sDMXSerial;
    x.nDMXDevType = d.nDMXDevType;
    x.nDMXPort = d.nDMXPort;
}

// bAddresses: the network devices take the source's hosts and ports too (a
// first map just made names none: the control map's defaults then stay).
void copyBindingsFromSource(tyCSet& set, const tyDevMap& rNew, int nSource, bool bAddresses)
{
    const int nDevs = static_cast<int>(set.aDevs.size());
    auto forEach = [&](const tyDevMap& m, auto fn) {
        int d = m.nFirstDevIndex;
        for (int nSteps = 0; d >= 0 && d < nDevs && nSteps < nDevs; ++nSteps) {
            const int nNext = set.aDevs[d].nNextDevIndex;
            fn(set.aDevs[d]);
            d = nNext;
        }
    };
    forEach(set.aMaps[nSource], [&](tyDev& d) {
        if (d.nDevGrp == JIX_DEVGRP_LIGHTING || d.nDevGrp == JIX_DEVGRP_CTRL_SEND) {
            forEach(rNew, [&](tyDev& x) {
                if (x.nDevGrp != d.nDevGrp || x.nDevType != d.nDevType ||
                    x.sLogicalDev != d.sLogicalDev)
                    return;
                takeBinding(x, d);
                if (d.nDevType == JIX_DEVTYPE_DMX_OUT) takeDMXInterface(x, d);
                else if (d.nDevType == JIX_DEVTYPE_NETWORK_OUT && bAddresses) {
                    x.sRemoteHost = d.sRemoteHost;
                    x.nRemotePort = d.nRemotePort;
                    x.nLocalPort = d.nLocalPort;
                }
            });
        } else if (d.nDevGrp == JIX_DEVGRP_CUE_CTRL && d.nDevType != JIX_DEVTYPE_NONE) {
            forEach(rNew, [&](tyDev& x) {
                if (x.nDevGrp != JIX_DEVGRP_CUE_CTRL || x.sLogicalDev != d.sLogicalDev ||
                    (x.nDevType != d.nDevType && x.nDevType != JIX_DEVTYPE_NONE))
                    return;
                x.nDevType = d.nDevType;
                takeBinding(x, d);
                if (d.nDevType == JIX_DEVTYPE_DMX_IN) takeDMXInterface(x, d);
                else if (d.nDevType == JIX_DEVTYPE_MIDI_IN) {
                    x.nMidiPortNo = d.nMidiPortNo;
                    x.sMidiConnectName = d.sMidiConnectName;
                } else if (d.nDevType == JIX_DEVTYPE_NETWORK_IN && bAddresses) {
                    x.sRemoteHost = d.sRemoteHost;
                    x.nRemotePort = d.nRemotePort;
                    x.nLocalPort = d.nLocalPort;
                }
            });
        }
    });
}

// nFirstMap: a first map just made, whose bindings the control devices take
// in place of the selected map's; -1 for none.
void buildControlMap(tyCSet set, int nFirstMap)
{
    const int nMap = set.nMapCount++;
    growDevMapArray(set.aMaps, nMap, set.sMapArrayName);
    tyDevMap& m = set.aMaps[nMap];
    m = grDevMapDef;
    m.sDevMapName = JIX_DEVMAPC_NAME;
    m.nDevMapId = nextDevMapId();
    m.bDevMapC = true;
    m.nFirstDevIndex = -1;
    m.nFirstLiveGrpIndex = -1;
    m.nAudioDriver = gnDefaultAudioDriver;

    int nTail = -1;
    auto add = [&](tyDev d) {
        d.nDevMapId = m.nDevMapId;
        appendDevToMap(set.aDevs, set.nLastDev, m, nTail, std::move(d), set.sDevArrayName);
    };
    auto make = [](int nDevGrp, int nDevType, const std::string& sName, int nDevId) {
        tyDev d = grDevDef;
        d.nDevGrp = nDevGrp;
        d.nDevType = nDevType;
        d.sLogicalDev = sName;
        d.nDevId = nDevId;
        return d;
    };
    for (const auto& l : set.rProd.aLightingLogicalDevs) {
        if (trimBlanks(l.sLogicalDev).empty()) continue;
        tyDev d = make(JIX_DEVGRP_LIGHTING, l.nDevType, l.sLogicalDev, l.nDevId);
        d.bExists = true;
        add(std::move(d));
    }
    for (const auto& s : set.rProd.aCtrlSendLogicalDevs) {
        if (trimBlanks(s.sLogicalDev).empty()) continue;
        tyDev d = make(JIX_DEVGRP_CTRL_SEND, s.nDevType, s.sLogicalDev, s.nDevId);
        d.bExists = true;
        if (s.nDevType == JIX_DEVTYPE_NETWORK_OUT) setCtrlSendPorts(d, s);
        add(std::move(d));
    }
    for (int n = 0; n < JIX_MAX_CUE_CTRL_LOGICAL_DEV; ++n) {
        const tyCueCtrlLogicalDev& c = set.rProd.aCueCtrlLogicalDevs[n];
        tyDev d = make(JIX_DEVGRP_CUE_CTRL, c.nDevType, makeCueCtrlLogicalDevName(n), ++gnLastDevId);
        d.bExists = c.nDevType != JIX_DEVTYPE_NONE;
        if (c.nDevType == JIX_DEVTYPE_NETWORK_IN) setCueCtrlPorts(d, c);
        add(std::move(d));
    }
    if (nMap > set.nLastMap) set.nLastMap = nMap;
    set.rProd.nDevMapCPtr = nMap;

    int nSource = nFirstMap >= 0 ? nFirstMap : set.rProd.nDevMapPtr;
    if (nSource < 0 && !set.sSelected.empty()) {
        for (int i = 0; i < set.nMapCount - 1 && i < static_cast<int>(set.aMaps.size()); ++i) {
            if (i != nMap && set.aMaps[i].sDevMapName == set.sSelected) {
                nSource = i;
                break;
            }
        }
    }
    if (nSource < 0 || nSource == nMap || nSource >= static_cast<int>(set.aMaps.size())) return;
    copyBindingsFromSource(set, m, nSource, nFirstMap < 0);
}

// The control-device settings of a production from the builds that kept
// them in its device maps, taken from its selected map.
void collectFromSelectedMap(tyProd& rProd, int nBuild, const std::vector<tyDevMap>& aMaps,
                            const std::vector<tyDev>& aDevs)
{
    if (nBuild >= JIX_BUILD_CTRL_SETTINGS_IN_PROD || rProd.nDevMapPtr < 0) return;
    if (rProd.nDevMapPtr >= static_cast<int>(aMaps.size())) return;
    const int nDevs = static_cast<int>(aDevs.size());
    int d = aMaps[rProd.nDevMapPtr].nFirstDevIndex;
    for (int nSteps = 0; d >= 0 && d < nDevs && nSteps < nDevs; ++nSteps) {
        const tyDev& r = aDevs[d];
        if (r.nDevType != JIX_DEVTYPE_NONE) {
            if (r.nDevGrp == JIX_DEVGRP_CTRL_SEND)
                collectCtrlSend(rProd, r);
            else if (r.nDevGrp == JIX_DEVGRP_CUE_CTRL)
                collectCueCtrl(rProd, r);
        }
        d = r.nNextDevIndex;
    }
}

}  // namespace

void collectPre20150401InfoFromDevmap()
{
    collectFromSelectedMap(grProd, gnCueFileBuild, gaDevMap, gaDev);
}

// A production read for an import brings its devices with its cues: they
// must carry the settings its own maps gave them.
void collectPre20150401InfoForImport()
{
    collectFromSelectedMap(gr2ndProd, gn2ndCueFileBuild, gaDevMapForImport, gaDevForImport);
}

void buildDevMapC() { buildDevMapCForFirstMap(-1); }

void buildDevMapCForFirstMap(int nFirstDevMap)
{
    buildControlMap({gaDevMap, gaDev, gnLastDevMap, gnLastDev, gnDevMapCount, grProd,
                     gsSelectedDevMap, "gaDevMap()", "gaDev()"},
                    nFirstDevMap);
}

void buildDevMapC2()
{
    buildControlMap({gaDevMapForImport, gaDevForImport, gnLastDevMapForImport, gnLastDevForImport,
                     gnDevMapCountForImport, gr2ndProd, gs2ndSelectedDevMap, "gaDevMapForImport()",
                     "gaDevForImport()"},
                    -1);
}
