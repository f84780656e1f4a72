// The device-map file: one XML document per production and computer that
// holds the production's named device maps. The writer builds the document
// tree and saves it formatted; the reader parses the whole file and turns
// its elements into the records of one set (live or import).
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "audio/DeviceState.h"
#include "audio/VUDisplay.h"
#include "common/Codecs.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "common/TextNum.h"
#include "common/Validators.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "control/SMSControl.h"
#include "control/HTTPControl.h"
#include "devmap/DevMapHandler.h"

#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/sys/Sys.h"
#include "jixxml/XmlTree.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileOlder.h"
#include "prodfile/SideDatabase.h"
#include "prodfile/CueFileText.h"
#include "playback/WorkerThreads.h"
#include "video/TVG.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"
#include "editor/EditorShared.h"
#include "dialogs/fmCollectFiles.h"
#include "dialogs/fmImport.h"
#include "dialogs/fmImportCSV.h"
#include "dialogs/fmImportDevs.h"
#include "platform/audio/JixAudio.h"
#include "prodfile/ChangeState.h"
#include "graph/Graph2.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/ProdLevel.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

// An export writes its file into this folder. writeXMLDevMapFile adds the closing slash when it is
// lacking; an empty folder leaves the bare file name, a path relative to the current directory.
std::string gsDevMapExportFolder;
// Outcome of the latest readXMLDevMapFile call, which sets it back to OK before it looks at the
// file. A file that does not exist therefore leaves OK here; a parse failure sets the corrupt
// code.
int gnDevMapReadResult = JIX_DEVMAP_READ_OK;
std::string gsDevMapReadError;
// Name under which an unreadable live file was kept. It stays empty when the rename failed or the
// file was read for an import, so a filled value means the original path has been vacated.
std::string gsDevMapCorruptFile;

namespace fs = std::filesystem;

namespace {

constexpr int kLockSiteDevMapFile = 251;

// MIDI cue-control methods and the network reply action as stored.
constexpr int JIX_MIDI_CTRL_MTC = 1;
constexpr int JIX_MIDI_CTRL_MSC = 2;
constexpr int JIX_MIDI_CTRL_MMC = 3;
constexpr int JIX_MSG_ACTION_REPLY = 2;

// A path without a slash is returned whole, and one that ends in a slash gives an empty name.
std::string baseNameOf(const std::string& sPath)
{
    size_t p = sPath.find_last_of('/');
    return p == std::string::npos ? sPath : sPath.substr(p + 1);
}

// Cuts at the last dot only, so "/p/show.act1.jix" gives "show.act1". A dot in first place is part
// of the name: ".show" stays ".show" rather than becoming empty.
std::string stemOf(const std::string& sPath)
{
    std::string s = baseNameOf(sPath);
    size_t p = s.find_last_of('.');
    return p == std::string::npos || p == 0 ? s : s.substr(0, p);
}

std::string nowText()
{
    std::time_t t = std::time(nullptr);
    std::tm tmv{};
    // The reentrant form fills a local struct instead of one shared by the process, which matters
    // because documents may be built on more than one thread.
    localtime_r(&t, &tmv);
    char buf[80];
    // The year is counted from 1900 and the month from 0, so the stored values 125 and 2 print as
    // 2025 and 03.
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", tmv.tm_year + 1900,
                  tmv.tm_mon + 1, tmv.tm_mday, tmv.tm_hour, tmv.tm_min, tmv.tm_sec);
    return buf;
}

std::string intText(int n) { return std::to_string(n); }

std::string withFolderSlash(const std::string& sFolder)
{
    // An empty folder stays empty: adding a slash to it would turn a relative file name into one
    // in the root directory.
    if (sFolder.empty() || sFolder.back() == '/') return sFolder;
    return sFolder + "/";
}

// ------------------------------------------------------------------ writer

bool isDefaultGain(const std::string& s) { return s == "0" || s == "0.0"; }

// The translated and the English name of a type's dummy port; false when
// the type has none.
bool dummyPortNames(int nDevType, std::string& sTranslated, std::string& sEnglish)
{
    // The reader accepts both names as marking a dummy. The English one is fixed text, so it is
    // recognised whatever language is running, while the translated one is what the reader then
    // stores in the device.
    switch (nDevType) {
    case JIX_DEVTYPE_DMX_IN:
    case JIX_DEVTYPE_DMX_OUT:
        sTranslated = Lang("DMX", "Dummy");
        sEnglish = "Dummy DMX Port";
        return true;
    case JIX_DEVTYPE_MIDI_IN:
        sTranslated = Lang("MIDI", "DummyInPort");
        sEnglish = "Dummy MIDI In Port";
        return true;
    case JIX_DEVTYPE_MIDI_OUT:
        sTranslated = Lang("MIDI", "DummyOutPort");
        sEnglish = "Dummy MIDI Out Port";
        return true;
    case JIX_DEVTYPE_NETWORK_IN:
    case JIX_DEVTYPE_NETWORK_OUT:
        sTranslated = Lang("Network", "Dummy");
        sEnglish = "Dummy Network Connection";
        return true;
    case JIX_DEVTYPE_RS232_IN:
    case JIX_DEVTYPE_RS232_OUT:
        sTranslated = Lang("RS232", "Dummy");
        sEnglish = "Dummy Serial Port";
        return true;
    default:
        return false;
    }
}

bool isNetworkType(int nDevType)
{
    return nDevType == JIX_DEVTYPE_NETWORK_IN || nDevType == JIX_DEVTYPE_NETWORK_OUT;
}

// A port device read while its port was missing stands on the dummy port
// for that run under its own port's name.
bool standsInForMissingPort(const tyDev& d)
{
    // Example for a serial device with bDummy set: under the name "COM3" it stands in for that
    // port and the result is true; under "Dummy Serial Port" it was meant as a dummy and the
    // result is false. endMap creates the first case by setting bDummy and leaving the name alone.
    std::string sTranslated, sEnglish;
    if (!d.bDummy || d.sPhysicalDev.empty() || isNetworkType(d.nDevType) ||
        !dummyPortNames(d.nDevType, sTranslated, sEnglish))
        return false;
    return d.sPhysicalDev != sTranslated && d.sPhysicalDev != sEnglish;
}

// A device standing in for a missing port is written as its port, without
// the mark: the next read binds it to that port again once it is back.
void addDummy(jixxml::XmlNode* pDev, const tyDev& d)
{
    // Leaving the element out at the default works because the reader starts every Device from
    // grDevDef. The same holds for the other items that are skipped at their default, so changing
    // a default in grDevDef changes what files already saved mean.
    if (d.bDummy != grDevDef.bDummy && !standsInForMissingPort(d))
        addXMLItem(pDev, "Dummy", booleanToString(d.bDummy));
}

// The line settings are written whatever their value; handshaking, RTS and DTR are written when
// they differ from "No" or 0. Keywords go out as text through the decode functions, and deviceItem
// turns them back with the matching encode functions.
void addSerialItems(jixxml::XmlNode* pDev, const tyDev& d)
{
    addXMLItem(pDev, "DataBits", intText(d.nDataBits));
    addXMLItem(pDev, "StopBits", fixedText(d.fStopBits, 1));
    addXMLItem(pDev, "BaudRate", intText(d.nBaudRate));
    addXMLItem(pDev, "Parity", decodeParity(d.nParity));
    if (decodeHandshaking(d.nHandshaking) != "No")
        addXMLItem(pDev, "Handshaking", decodeHandshaking(d.nHandshaking));
    if (d.nRTSEnable != 0) addXMLItem(pDev, "RTSEnable", intText(d.nRTSEnable));
    if (d.nDTREnable != 0) addXMLItem(pDev, "DTREnable", intText(d.nDTREnable));
}

void addRemoteAndLocal(jixxml::XmlNode* pDev, const tyDev& d)
{
    // The remote port belongs to the remote host and is left out with it. With a host but a
    // negative port, an empty RemotePort element is written. The local port is independent of
    // both.
    if (!d.sRemoteHost.empty()) {
        addXMLItem(pDev, "RemoteHost", d.sRemoteHost);
        addXMLItem(pDev, "RemotePort", d.nRemotePort < 0 ? "" : intText(d.nRemotePort));
    }
    if (d.nLocalPort >= 0) addXMLItem(pDev, "LocalPort", intText(d.nLocalPort));
}

void addEQBands(jixxml::XmlNode* pDev, const tyDev& d)
{
    // Bands are numbered from 1 in the file and from 0 in the array. A band equal to the default
    // is skipped, and the reader then keeps the default for it. When one value differs, frequency
    // and Q are both written, even if they are at their defaults.
    for (int b = 0; b < 2; ++b) {
        const tyInputEQBand& e = d.aInputEQBand[b];
        const tyInputEQBand& def = grDevDef.aInputEQBand[b];
        if (!e.bEQBandSelected && isDefaultGain(e.sEQGainDB) && e.nEQFreq == def.nEQFreq &&
            e.fEQQ == def.fEQQ)
            continue;
        jixxml::XmlNode* pBand =
            addXMLNodeWithAttribute(pDev, "InputEQBand", "BandNo", intText(b + 1));
        if (e.bEQBandSelected) addXMLItem(pBand, "InputEQBandSelected", "1");
        if (!isDefaultGain(e.sEQGainDB)) addXMLItem(pBand, "InputEQGainDB", e.sEQGainDB);
        addXMLItem(pBand, "InputEQFreq", intText(e.nEQFreq));
        addXMLItem(pBand, "InputEQQ", fixedText(e.fEQQ, 2));
    }
}

void addMidiInItems(jixxml::XmlNode* pDev, const tyDev& d)
{
    // The control method decides what follows: MSC and MMC store a device id, MSC also its command
    // format and macro, MTC stores nothing more, and the other methods store the channel and the
    // command table.
    addXMLItem(pDev, "MidiCtrlMethod", decodeMidiCtrlMethod(d.nMidiCtrlMethod));
    const bool bMSC = d.nMidiCtrlMethod == JIX_MIDI_CTRL_MSC;
    const bool bMMC = d.nMidiCtrlMethod == JIX_MIDI_CTRL_MMC;
    if (bMSC || bMMC) {
        addXMLItem(pDev, "MidiDevId", intText(d.nMidiDevId));
        if (bMSC) {
            addXMLItem(pDev, "MscCommandFormat", intText(d.nMscCommandFormat));
            if (d.nMidiGoMacro >= 0) addXMLItem(pDev, "MidiGoMacro", intText(d.nMidiGoMacro));
        }
        return;
    }
    if (d.nMidiCtrlMethod == JIX_MIDI_CTRL_MTC) return;
    addXMLItem(pDev, "MidiChannel", intText(d.nMidiChannel));
    // The table index is the command's type. It is stored as a keyword, not as a number, so the
    // reader finds the slot again through knownCode. A slot whose nMidiCmd is 0 or less is
    // unassigned and is left out.
    for (int c = 0; c < JIX_MAX_CUE_CTRL_CMD; ++c) {
        const tyMidiCommand& m = d.aMidiCommand[c];
        if (m.nMidiCmd <= 0) continue;
        jixxml::XmlNode* pCmd =
            addXMLNodeWithAttribute(pDev, "MidiCommand", "MidiCmdType", decodeMidiCmdType(c));
        addXMLItem(pCmd, "MidiCmd", intText(m.nMidiCmd));
        if (m.nMidiCC != grDevDef.aMidiCommand[c].nMidiCC)
            addXMLItem(pCmd, "MidiCC", intText(m.nMidiCC));
        // The value -99 is spelled "*" in the file and deviceItem turns it back into -99. The test
        // comes before the comparison with the default so that it is written even if that were the
        // default.
        if (m.nMidiVV == -99)
            addXMLItem(pCmd, "MidiVV", "*");
        else if (m.nMidiVV != grDevDef.aMidiCommand[c].nMidiVV)
            addXMLItem(pCmd, "MidiVV", intText(m.nMidiVV));
    }
}

void addNetworkOutResponses(jixxml::XmlNode* pDev, const tyDev& d)
{
    // The CR and LF settings are stored along with the responses, so the table is searched first
    // for one with a message to receive. Without one, none of these items is written.
    bool bAny = false;
    for (const auto& r : d.aMsgResponse) bAny = bAny || !r.sReceiveMsg.empty();
    if (!bAny) return;
    if (d.nNetworkSendAddCR != grDevDef.nNetworkSendAddCR)
        addXMLItem(pDev, "NetworkSendAddCR", intText(d.nNetworkSendAddCR));
    if (d.nNetworkSendAddLF != grDevDef.nNetworkSendAddLF)
        addXMLItem(pDev, "NetworkSendAddLF", intText(d.nNetworkSendAddLF));
    for (const auto& r : d.aMsgResponse) {
        if (r.sReceiveMsg.empty()) continue;
        jixxml::XmlNode* pResp = addXMLNode(pDev, "NetworkMsgResponse");
        addXMLItem(pResp, "ReceiveMsg", r.sReceiveMsg);
        if (r.nMsgAction != 0) addXMLItem(pResp, "MsgAction", decodeNetworkMsgAction(r.nMsgAction));
        // The reply text is stored for the reply action only; a text left behind under another
        // action is not saved.
        if (r.nMsgAction == JIX_MSG_ACTION_REPLY) addXMLItem(pResp, "ReplyMsg", r.sReplyMsg);
    }
}

void addDMXItems(jixxml::XmlNode* pDev, const tyDev& d)
{
    // The numeric serial is written even when it is 0. In that case the reader works the number
    // out from DMXSerial, if the file has one.
    addXMLItem(pDev, "DMXNumSerial", intText(d.nDMXNumSerial));
    if (!d.sDMXSerial.empty()) addXMLItem(pDev, "DMXSerial", d.sDMXSerial);
    addXMLItem(pDev, "DMXPort", intText(d.nDMXPort));
}

// An audio or video-audio output standing in this run on another device (its
// own was missing or failed) is saved naming its own device while the
// stand-in holds it; a device chosen since is saved as chosen.
const std::string& physDevForFile(const tyDev& d)
{
    // Example: "Card A" is missing and "Card B" stands in, so sStoodInFor is "Card A" while
    // sPhysicalDev and sStandIn are both "Card B": the file gets "Card A". Once "Card C" is
    // chosen, sPhysicalDev differs from sStandIn and "Card C" is written. The result refers into d
    // and must not outlive it.
    const bool bOutput = d.nDevType == JIX_DEVTYPE_AUDIO_OUT || d.nDevType == JIX_DEVTYPE_VIDEO_AUDIO;
    if (bOutput && !d.sStoodInFor.empty() && d.sPhysicalDev == d.sStandIn)
        return d.sStoodInFor;
    return d.sPhysicalDev;
}

// One Device element with the contents of its type.
void addDevice(jixxml::XmlNode* pMap, const tyDev& d, bool bFullMap)
{
    // bFullMap is false for the control map. Its devices then carry their names, ports, dummy mark
    // and addresses, but not the serial settings, network role, responses, HTTP start text or the
    // MIDI and DMX input commands, which stay in the ordinary maps. A setting added here must be
    // given to the right side of that split.
    jixxml::XmlNode* pDev =
        addXMLNodeWithAttribute(pMap, "Device", "DevType", decodeDevType(d.nDevType, 1));
    // Network and HTTP devices pass false, so no PhysDev is written for them; for HTTP the reader
    // builds the description again. The order of the items inside a Device is free, because the
    // reader collects them and acts at the closing of the element.
    auto names = [&](bool bPhys) {
        addXMLItem(pDev, "DevName", d.sLogicalDev);
        if (bPhys) addXMLItem(pDev, "PhysDev", physDevForFile(d));
    };
    switch (d.nDevType) {
    case JIX_DEVTYPE_AUDIO_OUT:
        names(true);
        addXMLItem(pDev, "Outputs", d.sOutputs);
        if (d.nDelayTime != 0) addXMLItem(pDev, "DelayTime", intText(d.nDelayTime));
        if (!isDefaultGain(d.sDevDBLevel)) addXMLItem(pDev, "OutputGainDB", d.sDevDBLevel);
        break;
    case JIX_DEVTYPE_VIDEO_AUDIO:
        names(true);
        if (!isDefaultGain(d.sDevDBLevel)) addXMLItem(pDev, "OutputGainDB", d.sDevDBLevel);
        break;
    case JIX_DEVTYPE_LIVE_INPUT:
        names(true);
        addXMLItem(pDev, "Inputs", d.sInputs);
        if (d.nInputDelayTime != 0) addXMLItem(pDev, "InputDelayTime", intText(d.nInputDelayTime));
        if (!isDefaultGain(d.sInputDBLevel)) addXMLItem(pDev, "InputGainDB", d.sInputDBLevel);
        if (d.bInputLowCutSelected) addXMLItem(pDev, "InputLowCutSelected", "1");
        addXMLItem(pDev, "InputLowCutFreq", intText(d.nInputLowCutFreq));
        addEQBands(pDev, d);
        break;
    case JIX_DEVTYPE_DMX_OUT:
        names(true);
        addDummy(pDev, d);
        addDMXItems(pDev, d);
        break;
    case JIX_DEVTYPE_MIDI_OUT:
        names(true);
        addDummy(pDev, d);
        if (!d.sMidiConnectName.empty()) addXMLItem(pDev, "MidiConnectName", d.sMidiConnectName);
        break;
    case JIX_DEVTYPE_RS232_OUT:
    case JIX_DEVTYPE_RS232_IN:
        names(true);
        addDummy(pDev, d);
        if (bFullMap) addSerialItems(pDev, d);
        break;
    case JIX_DEVTYPE_NETWORK_OUT:
        names(false);
        addDummy(pDev, d);
        if (bFullMap) addXMLItem(pDev, "TelnetRole", decodeNetworkRole(d.nNetworkRole));
        addRemoteAndLocal(pDev, d);
        if (bFullMap) addNetworkOutResponses(pDev, d);
        break;
    case JIX_DEVTYPE_HTTP_REQUEST:
        names(false);
        if (bFullMap) addXMLItem(pDev, "HTTPStart", d.sHTTPStart);
        break;
    case JIX_DEVTYPE_MIDI_IN:
        names(true);
        addDummy(pDev, d);
        if (bFullMap) addMidiInItems(pDev, d);
        break;
    case JIX_DEVTYPE_NETWORK_IN:
        names(false);
        if (bFullMap) addXMLItem(pDev, "TelnetRole", decodeNetworkRole(d.nNetworkRole));
        addDummy(pDev, d);
        addRemoteAndLocal(pDev, d);
        break;
    case JIX_DEVTYPE_DMX_IN:
        names(true);
        addDummy(pDev, d);
        addDMXItems(pDev, d);
        if (bFullMap) {
            addXMLItem(pDev, "DMXPref", decodeDMXPref(d.nDMXPref));
            addXMLItem(pDev, "DMXTrgCtrl", decodeDMXTrgCtrl(d.nDMXTrgCtrl));
            // The trigger value is stored only with control code 0; with another code the reader
            // leaves the default value in place.
            if (d.nDMXTrgCtrl == 0) addXMLItem(pDev, "DMXTrgValue", intText(d.nDMXTrgValue));
            for (int c = 0; c < JIX_MAX_DMX_CTRL_CMD; ++c) {
                // A channel of 0 or less means that no channel is assigned to this command.
                if (d.aDMXCommandChannel[c] <= 0) continue;
                jixxml::XmlNode* pCmd = addXMLNodeWithAttribute(pDev, "DMXCommand", "DMXCmdType",
                                                                decodeDMXCommand(c));
                addXMLItem(pCmd, "DMXChannel", intText(d.aDMXCommandChannel[c]));
            }
        }
        break;
    default:
        break;  // a device of another type: its DevType only
    }
}

bool writtenInPass(const tyDev& d, int nDevGrp)
{
    // A cue-control device is judged by its type and name and not by bExists, unlike the other
    // groups. An HTTP device passes the test for a physical name because endDevice gives it a
    // built description.
    if (d.nDevGrp != nDevGrp) return false;
    if (nDevGrp == JIX_DEVGRP_CUE_CTRL)
        return d.nDevType != JIX_DEVTYPE_NONE && !d.sLogicalDev.empty() &&
               (!d.sPhysicalDev.empty() || d.nDevType == JIX_DEVTYPE_NETWORK_IN);
    // A network device keeps no PhysDev in the file (its description is
    // built from its addresses), so a read one has none: requiring one would
    // drop the device and its addresses at the next save.
    return d.bExists && !d.sLogicalDev.empty() &&
           (!d.sPhysicalDev.empty() || d.nDevType == JIX_DEVTYPE_NETWORK_OUT);
}

void addGroups(jixxml::XmlNode* pMap, const tyDevMap& m)
{
    // The groups of a map form a chain of indices that ends at -1. The index is tested against the
    // table and the steps are counted, so a broken or circular chain ends the walk instead of
    // reading outside the table or running forever.
    const int nGrps = static_cast<int>(gaLiveGrp.size());
    int g = m.nFirstLiveGrpIndex;
    for (int nSteps = 0; g >= 0 && g < nGrps && nSteps < nGrps; ++nSteps) {
        const tyDevGrp& grp = gaLiveGrp[g];
        if (!grp.sGrpName.empty() && grp.bExists && grp.nDevGrp == JIX_DEVGRP_LIVE_INPUT) {
            jixxml::XmlNode* pGrp = addXMLNodeWithAttribute(pMap, "Group", "GrpName", grp.sGrpName);
            addXMLItem(pGrp, "GrpDevType", decodeDevType(grp.nDevType));
            // The count is held to the size of the array as well, so a count that is too large
            // cannot read past it.
            for (int c = 0; c < grp.nGrpCompCount && c < JIX_MAX_GRP_COMP; ++c)
                if (!grp.asGrpComp[c].empty()) addXMLItem(pGrp, "CompName", grp.asGrpComp[c]);
        }
        g = grp.nNextGrpIndex;
    }
}

void addMap(jixxml::XmlNode* pRoot, const tyDevMap& m)
{
    // The control map is told apart by its element name and has no name attribute; the reader
    // gives it JIX_DEVMAPC_NAME.
    jixxml::XmlNode* pMap = m.bDevMapC
                                ? addXMLNode(pRoot, "DevMapC")
                                : addXMLNodeWithAttribute(pRoot, "DevMap", "DevMapName",
                                                          m.sDevMapName);
    // This has to come before the devices: the reader looks up each physical device as its element
    // closes, and driverForMapLookups uses the driver read so far.
    if (!m.bDevMapC && m.nAudioDriver > 0)
        addXMLItem(pMap, "AudioDriver", decodeAudioDriver(m.nAudioDriver));
    static const int kAudioPasses[] = {JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVGRP_VIDEO_AUDIO,
                                       JIX_DEVGRP_LIVE_INPUT};
    // Lighting must stay ahead of the control sends. The file does not say which group a DMX
    // output belongs to, and endDevice gives the first of two with the same name to lighting and
    // the second to the control sends.
    static const int kCtrlPasses[] = {JIX_DEVGRP_LIGHTING, JIX_DEVGRP_CTRL_SEND,
                                      JIX_DEVGRP_CUE_CTRL};
    // One walk over the whole chain for one group. The file is thus ordered by group, and within a
    // group by the order of the chain. A device whose group is in no pass list is not written.
    auto pass = [&](int nDevGrp) {
        const int nDevs = static_cast<int>(gaDev.size());
        int d = m.nFirstDevIndex;
        for (int nSteps = 0; d >= 0 && d < nDevs && nSteps < nDevs; ++nSteps) {
            if (writtenInPass(gaDev[d], nDevGrp)) addDevice(pMap, gaDev[d], !m.bDevMapC);
            d = gaDev[d].nNextDevIndex;
        }
    };
    // The audio, video-audio and live-input devices are left out of the control map, matching
    // createMapDevsFromProd, which makes no records for them there.
    if (!m.bDevMapC)
        for (int g : kAudioPasses) pass(g);
    for (int g : kCtrlPasses) pass(g);
    addGroups(pMap, m);
}

void buildDevMapDocument(jixxml::XmlDocument& doc, const std::string& sSelectedDevMap,
                         bool bForDiagnostics, bool bForExport)
{
    jixxml::XmlNode* pRoot = doc.createRoot("DevMaps");
    // Written also at the default: the production file keeps a master level
    // of its own, which a missing one here would bring back at the next
    // opening over a master set to 0 dB and saved into this map.
    addXMLItem(pRoot, "MVDBLevel", unloadDBLevel(grProd.sMasterDBVolume));
    if (grProd.nMVIncrements != grProdDef.nMVIncrements)
        addXMLItem(pRoot, "MVIncrements", intText(grProd.nMVIncrements));
    // The selected name is written only if a map of that name went into this document, so the file
    // cannot select a map it does not hold.
    bool bSelectedWritten = false;
    for (int m = 0; m <= gnLastDevMap && m < static_cast<int>(gaDevMap.size()); ++m) {
        const tyDevMap& rMap = gaDevMap[m];
        // A map without a name is skipped, since the reader could not be told what to call it; the
        // control map needs none.
        if (rMap.sDevMapName.empty() && !rMap.bDevMapC) continue;
        addMap(pRoot, rMap);
        if (!rMap.bDevMapC && rMap.sDevMapName == sSelectedDevMap) bSelectedWritten = true;
    }
    if (bSelectedWritten) addXMLItem(pRoot, "SelectedDevMap", sSelectedDevMap);
    // A diagnostic document ends here: it gets no save time, version or computer name.
    if (bForDiagnostics) return;
    jixxml::XmlNode* pInfo = addXMLNode(pRoot, "FileSaveInfo");
    addXMLItem(pInfo, "_Saved_", nowText());
    addXMLItem(pInfo, "_JIX_Version_", JIX_VERSION);
    addXMLItem(pInfo, "_JIX_Build_", grBuild.sBuildDateTime);
    if (bForExport) {
        addXMLItem(pInfo, "_Exported_From_", sysComputerName());
        addXMLItem(pInfo, "_Export_DateTime_", nowText());
    }
}

// The text of a device-map file without its FileSaveInfo block, whose save
// time differs on every write: equal texts hold the same maps.
std::string withoutSaveInfo(const std::string& sText)
{
    // Cuts from the line break before the opening tag up to the one after the closing tag, so
    // indentation goes too and "</DevMaps>" still starts on its own line. A text without the
    // complete block is returned unchanged and so simply compares as it is.
    const size_t a = sText.find("<FileSaveInfo>");
    const size_t b = sText.find("</FileSaveInfo>");
    if (a == std::string::npos || b == std::string::npos || b < a) return sText;
    const size_t from = sText.rfind('\n', a);
    const size_t to = sText.find('\n', b);
    return sText.substr(0, from == std::string::npos ? a : from) +
           (to == std::string::npos ? std::string() : sText.substr(to));
}

// Only a regular file is read: a FIFO or a device at the map's name never
// holds the save up (and is replaced by it).
std::string fileText(const std::string& sPath)
{
    std::string sText;
    sysReadRegularFile(sPath, kMaxSideFileBytes, sText);
    return sText;
}

// Saves as the production file is saved: through a temporary file flushed
// to the disk, the old file kept as ".bak", a symbolic link followed to its
// file, the file's permissions kept. A map that the file holds already is
// not written again, so opening a production never rewrites its maps. A
// read-only file is refused and every failure says why.
bool saveDevMapDocument(const jixxml::XmlDocument& doc, const std::string& sPath)
{
    const std::string sText = formatXMLText(doc, 2);
    if (sText.empty()) return false;
    std::error_code ec;
    // This comparison comes before the read-only test, so a read-only file that already holds the
    // same maps counts as saved and brings up no message.
    if (fs::exists(sPath, ec) && withoutSaveInfo(fileText(sPath)) == withoutSaveInfo(sText)) return true;
    if (fileIsReadOnly(sPath)) {
        unstickSplashWindow();
        jixMessageRequester("JIX 11", "The device map file \"" + sPath + "\" is Read-Only, so it cannot be updated.",
                            MB_ICONWARNING);
        return false;
    }
    int nErr = 0;
    const int nResult = saveTextThroughTempFile(sPath, sText, &nErr);
    if (nResult != JIX_SAVE_OK) {
        unstickSplashWindow();
        jixMessageRequester("JIX 11", devMapNotSavedMessage(sPath, nErr), MB_ICONWARNING);
        return false;
    }
    return true;
}

}  // namespace

std::string devMapNotSavedMessage(const std::string& sPath, int nErr)
{
    // The folder is what remains of the path before the name, with its slash. For
    // "/maps/show.jixd" the text names "show.jixd" and "/maps/". An nErr of 0 leaves out the
    // system's reason in brackets.
    const std::string sName = baseNameOf(sPath);
    return "The device map file \"" + sName + "\" could not be saved in folder \"" +
           sPath.substr(0, sPath.size() - sName.size()) + "\"" +
           (nErr ? " (" + std::string(std::strerror(nErr)) + ")" : std::string()) + ".";
}

std::string prodIdFileName(const std::string& sStem, const std::string& sProdId, const std::string& sExtension)
{
    // Room is left for the names a save makes beside the file (".bak.new").
    constexpr size_t kBeside = 8;
    // The name part gets what is left after the 8 bytes of ".bak.new" and the extension; ".jixd"
    // takes 5, so 13 bytes are held back. The extension is counted at no more than half the limit
    // because these are unsigned sizes: a very long one would otherwise wrap the difference round
    // to a huge number.
    const size_t nMost = JIX_MOST_FILE_NAME_BYTES - kBeside - std::min(sExtension.size(), JIX_MOST_FILE_NAME_BYTES / 2);
    // The extension is added after the shortening, so a long production name cannot cut it off.
    return safeFileNamePart(sProdId.empty() ? sStem : sStem + "_" + sProdId, nMost) + sExtension;
}

std::string devMapFileNameForProd(const std::string& sCueFile, const std::string& sProdId,
                                  const std::string& sExtension)
{
    // Example: the production "/prods/show.jix" with the id "17" gives "show_17.jixd", as long as
    // safeFileNamePart has nothing to replace or shorten; without an id it is "show.jixd".
    return prodIdFileName(stemOf(sCueFile), sProdId, sExtension);
}

std::string writeXMLDevMapFile(const std::string& sSelectedDevMap, const std::string& sProdId,
                               bool bForDiagnostics, bool bForExport)
{
    // The check before a save may rename and drop maps and their devices,
    // which the control thread's pass walks: it runs under the cue list, as
    // every change of the device tables does. A diagnostic file takes no lock:
    // it may be written on a thread that must not wait for it.
    std::optional<CueListLock> lock;
    // Kept in an optional so that the lock, once taken, lasts to the end of the function and
    // covers both the check and the building of the document from the tables.
    if (!bForDiagnostics) lock.emplace(kLockSiteDevMapFile);
    // An ordinary save checks the maps first, so the document is built from what the check left.
    // An export or a diagnostic document does not run the check and takes the tables as they are.
    if (!bForDiagnostics && !bForExport) validateDevMaps();
    jixxml::XmlDocument doc;
    buildDevMapDocument(doc, sSelectedDevMap, bForDiagnostics, bForExport);
    if (bForDiagnostics) {
        // The diagnostic document is handed over here and no map file is touched. The empty result
        // is then no sign of failure, unlike the empty result further down.
        saveFormattedXML(doc, "", 0, 2, true);
        return "";
    }
    // An export differs in folder and in extension (".jixdx" instead of ".jixd"), so it does not
    // overwrite the production's own file even if both folders are the same.
    const std::string sPath =
        bForExport
            ? withFolderSlash(gsDevMapExportFolder) + devMapFileNameForProd(gsCueFile, sProdId, ".jixdx")
            : withFolderSlash(devMapsFolder()) + devMapFileNameForProd(gsCueFile, sProdId, ".jixd");
    if (!saveDevMapDocument(doc, sPath)) return "";
    // An exported copy leaves the production's own file as it was: what it
    // lacks is still to be saved.
    if (!bForExport) WCN_resetOrigDevs();
    return sPath;
}

// ------------------------------------------------------------------ reader

namespace {

// The set a read fills, with its production header.
struct tyReadSet {
    // The members are references to the globals of one set, so a write through them changes the
    // live or the import tables at once. This lets the same scanning code serve both; bLive marks
    // the steps that may touch the running program.
    bool bLive;
    std::vector<tyDevMap>& aMaps;
    std::vector<tyDev>& aDevs;
    std::vector<tyDevGrp>& aGrps;
    int& nLastMap;
    int& nLastDev;
    int& nLastGrp;
    int& nMapCount;
    tyProd& rProd;
    std::string& sSelected;
};

tyReadSet readSet(bool bLive)
{
    // The values are matched to the members by position. Several of them are int references, so
    // two in the wrong order would still compile and mix up the counters.
    if (bLive)
        return {true,         gaDevMap,      gaDev,         gaLiveGrp, gnLastDevMap, gnLastDev,
                gnLastLiveGrp, gnDevMapCount, grProd,        gsSelectedDevMap};
    return {false,
            gaDevMapForImport,
            gaDevForImport,
            gaLiveGrpForImport,
            gnLastDevMapForImport,
            gnLastDevForImport,
            gnLastLiveGrpForImport,
            gnDevMapCountForImport,
            gr2ndProd,
            gs2ndSelectedDevMap};
}

// What the scanner carries from one element to the next during one read.
struct tyScanState {
    // Stays -1 until the first map element. endDevice and endGroup return early while it is
    // negative, so a device or group outside a map is ignored.
    int nMap = -1;
    int nDevMapId = -1;
    bool bDevMapC = false;
    tyDev rDev;
    tyMsgResponse rResponse;
    tyDevGrp rGrp;
    // The last device linked into the current map, and below it the last group. They save walking
    // the chain for each addition and must go back to -1 when a new map starts, or its records
    // would hang on the previous map.
    int nLastMapDev = -1;
    int nLastMapGrp = -1;
    // Slots that the child elements of MidiCommand, DMXCommand and InputEQBand write to. A keyword
    // that is not known gives -1, and the children are then read without effect.
    int nMidiCmd = -1;
    int nDMXCmd = -1;
    int nEQBand = 0;
    bool bAudioDriverRead = false;
    int nAudioDriverRead = 0;
    bool bASIOSeen = false;
    // The file holds a control map: its other maps bind no lighting device
    // of their own, except one an older file's read took into them.
    bool bFileHasDevMapC = false;
    // Tells a missing DMXTrgCtrl element from one that was read, since the two lead to different
    // values in takeDMXBlock.
    bool bDMXTrgCtrlRead = false;
    std::vector<int> aFilledDevs;  // the devices of the current map the file has bound
};

// The single state shared by the functions of the reader, for live and import reads alike, so two
// reads must not overlap. readXMLDevMapFile clears it before each scan.
tyScanState gScan;

// A number held to the range of the field: twenty digits are no overflow.
int intValue(const std::string& s)
{
    // The text goes through a double and is clamped before the cast, because casting a double
    // outside the range of int is undefined: "99999999999999999999" becomes 2147483647. A NaN has
    // to be caught first, as clamping does not remove it.
    const double v = valText(s);
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// A gain text as stored: normalised, and never below -75 dB. An empty one is
// the full level and keeps that level's text, which is what the audio server
// is sent for a live input.
std::string readGainText(const std::string& sText)
{
    // Examples: an empty result gives "0.0", "-INF" and "-80" both give "-75.0", and a level
    // between keeps the text readDBLevel made of it.
    std::string s = readDBLevel(sText);
    if (s.empty()) return "0.0";
    if (s == "-INF" || valText(s) < -75.0) return "-75.0";
    return s;
}

// A keyword's code, or -1 when the table does not know it.
template <class Encode, class Decode>
int knownCode(const std::string& s, Encode encode, Decode decode)
{
    // The code is turned back into its word and compared without regard to case. If the encoder
    // answered 0 for an unknown word, the word for 0 would differ from the input and the result
    // would be -1, so an unknown command does not land in another command's slot.
    int n = encode(s);
    return upperCaseText(decode(n)) == upperCaseText(s) ? n : -1;
}

void appendMapDev(tyReadSet& set, int nDevGrp, int nDevType, const std::string& sName, int nDevId)
{
    const int d = set.nLastDev + 1;
    // Growing the array can move the records, so the reference below is taken only afterwards and
    // the neighbours are reached by index. The 20 extra slots spare a growth for each single
    // device.
    if (d >= static_cast<int>(set.aDevs.size()))
        growDevArray(set.aDevs, d + 20, set.bLive ? "paDev()" : "paDevForImport()");
    tyDev& r = set.aDevs[d];
    // The slot may still hold a device of an earlier read, so it is reset in full before its
    // fields are set.
    r = grDevDef;
    r.bExists = true;
    r.nDevMapId = gScan.nDevMapId;
    r.nDevGrp = nDevGrp;
    r.nDevType = nDevType;
    r.sLogicalDev = sName;
    r.nDevId = nDevId;
    r.nPrevDevIndex = gScan.nLastMapDev;
    r.nNextDevIndex = -1;
    // The first device of a map becomes the head of its chain; a later one is linked behind the
    // current tail. Both directions of the link are kept.
    if (gScan.nLastMapDev >= 0)
        set.aDevs[gScan.nLastMapDev].nNextDevIndex = d;
    else
        set.aMaps[gScan.nMap].nFirstDevIndex = d;
    gScan.nLastMapDev = d;
    set.nLastDev = d;
}

void createMapDevsFromProd(tyReadSet& set)
{
    // Every map starts with a record for each named device of the production, and the file's
    // Device elements only fill these in. A device the file leaves out is therefore still in the
    // map, at its defaults. The production's own device lists must be loaded before the maps are
    // read.
    const tyProd& p = set.rProd;
    auto named = [](const std::string& s) { return !trimBlanks(s).empty(); };
    // Ordinary maps take the audio, video-audio and live-input devices, the control map takes the
    // lighting devices, and both take the control sends and the cue controls.
    if (!gScan.bDevMapC) {
        for (const auto& l : p.aAudioLogicalDevs)
            if (named(l.sLogicalDev))
                appendMapDev(set, JIX_DEVGRP_AUDIO_OUTPUT, JIX_DEVTYPE_AUDIO_OUT, l.sLogicalDev, l.nDevId);
        for (const auto& l : p.aVidAudLogicalDevs)
            if (named(l.sLogicalDev))
                appendMapDev(set, JIX_DEVGRP_VIDEO_AUDIO, JIX_DEVTYPE_VIDEO_AUDIO, l.sLogicalDev, l.nDevId);
        for (const auto& l : p.aLiveInputLogicalDevs)
            if (named(l.sLogicalDev))
                appendMapDev(set, JIX_DEVGRP_LIVE_INPUT, JIX_DEVTYPE_LIVE_INPUT, l.sLogicalDev, l.nDevId);
    } else {
        for (const auto& l : p.aLightingLogicalDevs)
            if (named(l.sLogicalDev))
                appendMapDev(set, JIX_DEVGRP_LIGHTING, l.nDevType, l.sLogicalDev, l.nDevId);
    }
    for (const auto& l : p.aCtrlSendLogicalDevs)
        if (named(l.sLogicalDev))
            appendMapDev(set, JIX_DEVGRP_CTRL_SEND, l.nDevType, l.sLogicalDev, l.nDevId);
    // No name is asked for here, so a cue-control slot without one has a record in the chain too.
    for (const auto& l : p.aCueCtrlLogicalDevs)
        appendMapDev(set, JIX_DEVGRP_CUE_CTRL, l.nDevType, l.sLogicalDev, l.nDevId);
}

void startMap(tyReadSet& set, const jixxml::XmlNode* pNode)
{
    // The map goes into the slot below the new count. The count was set to 0 at the DevMaps
    // element, so the first map takes slot 0.
    ++set.nMapCount;
    const int m = set.nMapCount - 1;
    if (m >= static_cast<int>(set.aMaps.size()))
        growDevMapArray(set.aMaps, m, set.bLive ? "paDevMap()" : "paDevMapForImport()");
    tyDevMap& r = set.aMaps[m];
    r = grDevMapDef;
    gScan.bDevMapC = pNode->name == "DevMapC";
    if (pNode->hasAttribute("DevMapName"))
        r.sDevMapName = pNode->attribute("DevMapName");
    else if (gScan.bDevMapC)
        r.sDevMapName = JIX_DEVMAPC_NAME;
    r.nDevMapId = nextDevMapId();
    r.bDevMapC = gScan.bDevMapC;
    r.nFirstDevIndex = -1;
    r.nFirstLiveGrpIndex = -1;
    // Holds until an AudioDriver element replaces it; endMap decides again when the file gave
    // none.
    r.nAudioDriver = gnDefaultAudioDriver;
    gScan.nMap = m;
    gScan.nDevMapId = r.nDevMapId;
    gScan.nLastMapDev = -1;
    gScan.nLastMapGrp = -1;
    gScan.aFilledDevs.clear();
    // The control map carries no driver of its own in the file. What was learnt from the map
    // before it is kept, so its lookups go on using that map's driver.
    if (!gScan.bDevMapC) {
        gScan.bAudioDriverRead = false;
        gScan.nAudioDriverRead = 0;
        gScan.bASIOSeen = false;
    }
    // Must come after the scan state is set for this map: appendMapDev takes the map's index, its
    // id and the empty chain tail from there.
    createMapDevsFromProd(set);
    if (m > set.nLastMap) set.nLastMap = m;
}

// The default driver, made ASIO when an ASIO device was seen in the map.
int driverForMapLookups()
{
    // An AudioDriver element has priority over the guess. Without one the answer can change during
    // a map, as soon as the first ASIO device is seen; this is why endMap looks the devices up
    // once more.
    if (gScan.bAudioDriverRead) return gScan.nAudioDriverRead;
    if (gnDefaultAudioDriver == JIX_DRV_BASS_DS && gScan.bASIOSeen) return JIX_DRV_BASS_ASIO;
    return gnDefaultAudioDriver;
}

bool physDevIsASIO(int nPhysDevPtr)
{
    return nPhysDevPtr >= 0 && nPhysDevPtr < static_cast<int>(gaPhysicalDevs.size()) &&
           gaPhysicalDevs[nPhysDevPtr].bASIODev;
}

void takeAudioOutBlock(tyDev& f, const tyDev& c)
{
    // Relies on nPhysDevPtr, so endDevice must look up the physical device before it calls this.
    if (physDevIsASIO(f.nPhysDevPtr)) gScan.bASIOSeen = true;
    f.sOutputs = c.sOutputs;
    // The channel numbers are derived from the range text and are not stored in the file. With a
    // range starting at channel 3, the 1-based first channel is 3 and the 0-based one is 2; both
    // must be changed together.
    f.nFirst1BasedOutputChan = getFirst1BasedChanFromRange(f.sOutputs);
    f.nNrOfOutputChans = getNumChansFromRange(f.sOutputs);
    f.nFirst0BasedOutputChan = f.nFirst1BasedOutputChan - 1;
    f.nDelayTime = c.nDelayTime;
    f.sDevDBLevel = c.sDevDBLevel;
    f.fDevOutputGain = c.fDevOutputGain;
}

void takeLiveInputBlock(tyDev& f, const tyDev& c)
{
    if (physDevIsASIO(f.nPhysDevPtr)) gScan.bASIOSeen = true;
    f.sInputs = c.sInputs;
    f.nFirst1BasedInputChan = getFirst1BasedChanFromRange(f.sInputs);
    f.nNrOfInputChans = getNumChansFromRange(f.sInputs);
    f.nFirst0BasedInputChan = f.nFirst1BasedInputChan - 1;
    f.nInputDelayTime = c.nInputDelayTime;
    f.sInputDBLevel = c.sInputDBLevel;
    f.fInputGain = c.fInputGain;
    f.bInputLowCutSelected = c.bInputLowCutSelected;
    f.nInputLowCutFreq = c.nInputLowCutFreq;
    f.aInputEQBand = c.aInputEQBand;
    // Not stored in the file as such: deviceItem sets it when the low cut or one of the bands is
    // selected.
    f.bInputEQOn = c.bInputEQOn;
}

void takeSerialBlock(tyDev& f, const tyDev& c)
{
    f.nDataBits = c.nDataBits;
    f.fStopBits = c.fStopBits;
    f.nParity = c.nParity;
    f.nBaudRate = c.nBaudRate;
    f.nHandshaking = c.nHandshaking;
    f.nRTSEnable = c.nRTSEnable;
    f.nDTREnable = c.nDTREnable;
    // Only a mark: the port is initialised later in endMap, and there for the control map of the
    // live set, so reading an import does not open ports through it.
    f.bRS232InitReqd = true;
}

void takeDMXBlock(tyReadSet& set, tyDev& f, const tyDev& c)
{
    f.nDMXNumSerial = c.nDMXNumSerial;
    // The text serial is a second way to the number, used when the file has none or 0.
    if (f.nDMXNumSerial == 0 && !c.sDMXSerial.empty()) f.nDMXNumSerial = getDMXNumSerialForStrSerial(c.sDMXSerial);
    f.sDMXSerial = c.sDMXSerial;
    if (f.nPhysDevPtr >= 0) f.nDMXDevType = getDMXDevTypeForPhysDev(f.nPhysDevPtr);
    f.nDMXPort = c.nDMXPort;
    f.nDMXPref = c.nDMXPref;
    // When the element is missing, the code is 2 and not the default of the record.
    f.nDMXTrgCtrl = gScan.bDMXTrgCtrlRead ? c.nDMXTrgCtrl : 2;
    f.nDMXTrgValue = c.nDMXTrgValue;
    f.aDMXCommandChannel = c.aDMXCommandChannel;
    // An import ends here; the rest acts on the running DMX control. That needs the control map,
    // so its pointer is looked for first, and nothing is loaded while it is still unknown.
    if (!set.bLive) return;
    if (grProd.nDevMapCPtr < 0) setDevMapPtrs(true);
    if (grProd.nDevMapCPtr >= 0) loadDMXControl(false);
}

void endDevice(tyReadSet& set)
{
    // The collected element is matched to a record of the current map by group and name, its dummy
    // state is settled, its physical device is looked up, and then the block of its type is
    // copied. The order matters: the lookup needs the dummy state and the final name, and the
    // blocks need the lookup's result.
    tyDev& c = gScan.rDev;
    if (trimBlanks(c.sLogicalDev).empty() || gScan.nMap < 0) return;
    // The file only fills in the bindings of the production's own devices.
    auto find = [&](const std::string& sLogicalDev) {
        // The group is read from c at the time of the call, so changing c.nDevGrp and calling
        // again searches another group. The DMX case below depends on this.
        const int nDevs = static_cast<int>(set.aDevs.size());
        int d = set.aMaps[gScan.nMap].nFirstDevIndex;
        for (int nSteps = 0; d >= 0 && d < nDevs && nSteps < nDevs; ++nSteps) {
            if (set.aDevs[d].nDevGrp == c.nDevGrp && set.aDevs[d].sLogicalDev == sLogicalDev) return d;
            d = set.aDevs[d].nNextDevIndex;
        }
        return -1;
    };
    int f = find(c.sLogicalDev);
    // Older files, which hold no control map, bound the lighting devices in
    // every map, where only the control map holds them now: the device is
    // taken into this map so that the control map built for such a file
    // finds the interface it names. It comes before a control send's DMX
    // output of its name, as the file lists the lighting devices first.
    const auto takeLightingIntoMap = [&] {
        // Only a lighting device that the production itself has, with the same type and name, is
        // added. It goes to the end of the chain and f then points to it, so the code below fills
        // it like the others.
        for (const auto& l : set.rProd.aLightingLogicalDevs)
            if (l.nDevType == c.nDevType && l.sLogicalDev == c.sLogicalDev) {
                appendMapDev(set, JIX_DEVGRP_LIGHTING, l.nDevType, l.sLogicalDev, l.nDevId);
                f = set.nLastDev;
                return;
            }
    };
    if (f < 0 && !gScan.bDevMapC && !gScan.bFileHasDevMapC && c.nDevGrp == JIX_DEVGRP_LIGHTING)
        takeLightingIntoMap();
    // The file names a DMX output's type, not its group, and writes the
    // lighting devices before the control sends: a DMX output is a
    // control-send device when no lighting device of its name is left for it.
    const auto filled = [](int d) {
        // Whether an earlier Device element of this map has already been put into record d.
        return std::find(gScan.aFilledDevs.begin(), gScan.aFilledDevs.end(), d) != gScan.aFilledDevs.end();
    };
    if (c.nDevType == JIX_DEVTYPE_DMX_OUT && c.nDevGrp == JIX_DEVGRP_LIGHTING && (f < 0 || filled(f))) {
        // Example: a lighting device and a control send are both DMX outputs named "Rig". The
        // first element fills the lighting record; the second finds it filled, and the search in
        // the other group gives the control send. If there is none, the group is put back to
        // lighting.
        c.nDevGrp = JIX_DEVGRP_CTRL_SEND;
        if (const int s = find(c.sLogicalDev); s >= 0) f = s;
        else c.nDevGrp = JIX_DEVGRP_LIGHTING;
    }
    // An older production's serial outputs now carry the normalised port
    // names, where its map may still hold them as typed ("Com 1").
    if (f < 0 && gnCueFileVersion < 110000 && c.nDevGrp == JIX_DEVGRP_CTRL_SEND &&
        c.nDevType == JIX_DEVTYPE_RS232_OUT)
        f = find(normaliseSerialPortName(c.sLogicalDev));
    // A file with a control map may still bind a lighting device here (one
    // taken in from an older file and saved since): it is taken in when no
    // control send has its name.
    if (f < 0 && !gScan.bDevMapC && c.nDevGrp == JIX_DEVGRP_LIGHTING) takeLightingIntoMap();
    // A device the production does not name is dropped, so the file cannot add devices of its own.
    if (f < 0) return;
    tyDev& r = set.aDevs[f];
    // A record of another type is not overwritten, except for cue controls: there the file's type
    // replaces the production's.
    if (r.nDevType != c.nDevType && r.nDevGrp != JIX_DEVGRP_CUE_CTRL) return;
    r.bExists = true;
    r.nDevMapId = gScan.nDevMapId;
    r.nDevType = c.nDevType;
    gScan.aFilledDevs.push_back(f);
    std::string sTranslated, sEnglish;
    if (dummyPortNames(c.nDevType, sTranslated, sEnglish)) {
        // A port under one of the two dummy names counts as a dummy even when the file has no
        // Dummy element.
        const bool bDummyName = c.sPhysicalDev == sTranslated || c.sPhysicalDev == sEnglish;
        if (!c.bDummy && bDummyName) c.bDummy = true;
        // Earlier saves marked a port missing at their run Dummy under the
        // port's own name: a port of that name present now is the one meant.
        if (c.bDummy && !bDummyName && !isNetworkType(c.nDevType) &&
            getPhysicalDevPtr(c.nDevType, c.sPhysicalDev, driverForMapLookups(), c.sDMXSerial,
                              c.nDMXNumSerial, false) >= 0)
            c.bDummy = false;
        // The name is changed to the running language's dummy name only for a true dummy. A port
        // that is merely missing keeps its own name, so that it can be found again later.
        if (c.bDummy) c.sPhysicalDev = sTranslated;
    }
    r.bDummy = c.bDummy;
    r.sPhysicalDev = c.sPhysicalDev;
    // This first lookup serves the blocks below, which read the ASIO flag and the DMX type through
    // the pointer. endMap repeats it once the map's driver is settled.
    r.nPhysDevPtr = getPhysicalDevPtr(r.nDevType, r.sPhysicalDev, driverForMapLookups(),
                                      c.sDMXSerial, c.nDMXNumSerial, r.bDummy);
    switch (r.nDevType) {
    case JIX_DEVTYPE_AUDIO_OUT: takeAudioOutBlock(r, c); break;
    case JIX_DEVTYPE_VIDEO_AUDIO:
        r.nNrOfOutputChans = 2;
        r.sDevDBLevel = c.sDevDBLevel;
        r.fDevOutputGain = c.fDevOutputGain;
        if (r.sOutputs.empty()) r.sOutputs = "L-R";
        break;
    case JIX_DEVTYPE_LIVE_INPUT: takeLiveInputBlock(r, c); break;
    case JIX_DEVTYPE_MIDI_IN:
        // Depends on the physical name and the dummy state set above.
        r.nMidiPortNo = getMidiInPortNo(r.sPhysicalDev, r.bDummy);
        r.nMidiCtrlMethod = c.nMidiCtrlMethod;
        r.nMidiDevId = c.nMidiDevId;
        r.nMidiChannel = c.nMidiChannel;
        r.nMscCommandFormat = c.nMscCommandFormat;
        r.nMidiGoMacro = c.nMidiGoMacro;
        r.aMidiCommand = c.aMidiCommand;
        break;
    case JIX_DEVTYPE_MIDI_OUT: r.sMidiConnectName = c.sMidiConnectName; break;
    case JIX_DEVTYPE_RS232_IN:
    case JIX_DEVTYPE_RS232_OUT: takeSerialBlock(r, c); break;
    case JIX_DEVTYPE_NETWORK_IN:
    case JIX_DEVTYPE_NETWORK_OUT:
        r.sRemoteHost = c.sRemoteHost;
        r.nRemotePort = c.nRemotePort;
        r.nLocalPort = c.nLocalPort;
        r.nNetworkRole = c.nNetworkRole;
        if (r.nDevType == JIX_DEVTYPE_NETWORK_OUT) {
            r.nNetworkSendAddCR = c.nNetworkSendAddCR;
            r.nNetworkSendAddLF = c.nNetworkSendAddLF;
            r.nMaxMsgResponse = c.nMaxMsgResponse;
            r.aMsgResponse = c.aMsgResponse;
        }
        break;
    case JIX_DEVTYPE_DMX_IN:
    case JIX_DEVTYPE_DMX_OUT: takeDMXBlock(set, r, c); break;
    case JIX_DEVTYPE_HTTP_REQUEST:
        // The one HTTP device is what every HTTP device of a map stands for:
        // the description it is found by at a load is set here.
        r.sPhysicalDev = buildHTTPDevDesc(grHTTPControl);
        r.sHTTPStart = c.sHTTPStart;
        r.nPhysDevPtr = 0;
        r.bDummy = false;
        break;
    default: break;
    }
}

void endGroup(tyReadSet& set)
{
    if (gScan.nMap < 0) return;
    const int g = set.nLastGrp + 1;
    if (g >= static_cast<int>(set.aGrps.size()))
        growLiveGrpArray(set.aGrps, g + 5, set.bLive ? "paLiveGrp()" : "paLiveGrpForImport()");
    tyDevGrp& r = set.aGrps[g];
    // The copy replaces the whole slot, so the id and the links are set after it; set before, they
    // would be lost.
    r = gScan.rGrp;
    r.bExists = true;
    r.nDevMapId = gScan.nDevMapId;
    r.nPrevGrpIndex = gScan.nLastMapGrp;
    r.nNextGrpIndex = -1;
    if (gScan.nLastMapGrp >= 0)
        set.aGrps[gScan.nLastMapGrp].nNextGrpIndex = g;
    else
        set.aMaps[gScan.nMap].nFirstLiveGrpIndex = g;
    gScan.nLastMapGrp = g;
    set.nLastGrp = g;
}

void endMap(tyReadSet& set)
{
    if (gScan.nMap < 0) return;
    tyDevMap& m = set.aMaps[gScan.nMap];
    // Without a driver in the file the map gets the default one, or BASS ASIO when the default is
    // DirectSound and an ASIO device was seen, by its name or through its pointer.
    if (!m.bDevMapC && !gScan.bAudioDriverRead) {
        m.nAudioDriver = gnDefaultAudioDriver;
        if (m.nAudioDriver == JIX_DRV_BASS_DS && gScan.bASIOSeen) m.nAudioDriver = JIX_DRV_BASS_ASIO;
    }
    const int nDevs = static_cast<int>(set.aDevs.size());
    // Walks the chain by index and fetches the record anew at each step, with the same bound on
    // the steps as the walks in the writer.
    auto forEachDev = [&](auto fn) {
        int d = m.nFirstDevIndex;
        for (int nSteps = 0; d >= 0 && d < nDevs && nSteps < nDevs; ++nSteps) {
            fn(set.aDevs[d]);
            d = set.aDevs[d].nNextDevIndex;
        }
    };
    forEachDev([&](tyDev& r) {
        // The final lookup for the whole chain. Devices read before the first ASIO one were looked
        // up with the default driver, and this brings them in line with the driver the map ended
        // up with.
        r.nPhysDevPtr = getPhysicalDevPtr(r.nDevType, r.sPhysicalDev, m.nAudioDriver, r.sDMXSerial,
                                          r.nDMXNumSerial, r.bDummy);
        // The name is left as it is, and standsInForMissingPort later relies on that to save the
        // port without the mark. Network devices are left alone here, as a negative pointer does
        // not make them dummies.
        if (r.nPhysDevPtr < 0 && r.nDevType != JIX_DEVTYPE_NETWORK_IN &&
            r.nDevType != JIX_DEVTYPE_NETWORK_OUT)
            r.bDummy = true;
    });
    // The steps below change the live tables and set up ports, so they run for the live control
    // map only.
    if (!set.bLive || !m.bDevMapC) return;
    const int nMap = gScan.nMap;
    // Comes after the file's devices are in place: each call adds just those of the production's
    // devices it does not find in the chain, and a call made earlier would miss what the file has
    // bound.
    createMissingLightingDevsForDevMap(nMap);
    createMissingCtrlSendDevsForDevMap(nMap);
    createMissingCueCtrlDevsForDevMap(nMap);
    forEachDev([&](tyDev& r) {
        if (!r.bRS232InitReqd) return;
        // Cleared before the port is initialised, so one read sets up each marked device once.
        r.bRS232InitReqd = false;
        if (r.nDevType == JIX_DEVTYPE_RS232_IN || r.nDevType == JIX_DEVTYPE_RS232_OUT)
            initRS232Device(r.nPhysDevPtr, r.nDevType);
    });
}

void applyMasterLevel(tyReadSet& set, const std::string& sText)
{
    set.rProd.sMasterDBVolume = sText;
    // The text is what is saved and the level is derived from it, so the two are set together. An
    // import changes only its own production record; the live set also moves the slider and the
    // fader.
    set.rProd.fMasterLevel = dbStringToLevel(sText);
    if (!set.bLive) return;
    setMasterFaderSliderValue(levelToSliderValue(set.rProd.fMasterLevel, 1.0f), false);
    setMasterFader(set.rProd.fMasterLevel, false);
}

// The elements of the device being collected.
bool deviceItem(const std::string& n, const std::string& t, const jixxml::XmlNode* pNode)
{
    // Stores one child element in the collected device; nothing reaches the tables until
    // endDevice. The result is false for a name that is not known. Several elements are accepted
    // under two names, such as TelnetRole, which the writer uses, and NetworkRole.
    tyDev& d = gScan.rDev;
    auto eq = [&](const char* a) { return n == a; };
    if (eq("DevName")) d.sLogicalDev = t;
    else if (eq("PhysDev")) {
        // The name alone is enough to count as ASIO, so the guess also works when the card is not
        // present in this run and has no pointer.
        d.sPhysicalDev = t;
        if (d.nDevType == JIX_DEVTYPE_AUDIO_OUT && upperCaseText(t).find("ASIO") != std::string::npos)
            gScan.bASIOSeen = true;
    } else if (eq("Dummy")) d.bDummy = stringToBoolean(t);
    else if (eq("Outputs")) d.sOutputs = t;
    else if (eq("DelayTime")) d.nDelayTime = intValue(t);
    else if (eq("OutputGainDB")) {
        d.sDevDBLevel = readGainText(t);
        d.fDevOutputGain = dbStringToLevel(d.sDevDBLevel);
    } else if (eq("Inputs") || eq("InputChan")) d.sInputs = t;
    else if (eq("InputDelayTime")) d.nInputDelayTime = intValue(t);
    else if (eq("InputGainDB")) {
        d.sInputDBLevel = readGainText(t);
        d.fInputGain = dbStringToLevel(d.sInputDBLevel);
    } else if (eq("InputLowCutSelected")) {
        d.bInputLowCutSelected = stringToBoolean(t);
        // Selecting the low cut or a band turns the EQ on; an unselected one does not turn it off,
        // as another part may have turned it on already.
        if (d.bInputLowCutSelected) d.bInputEQOn = true;
    } else if (eq("InputLowCutFreq")) d.nInputLowCutFreq = intValue(t);
    else if (eq("InputEQBand")) gScan.nEQBand = intValue(pNode->attribute("BandNo"));
    else if (eq("InputEQBandSelected") || eq("InputEQGainDB") || eq("InputEQFreq") || eq("InputEQQ")) {
        // BandNo 1 and 2 go to the array places 0 and 1. Another number is treated as known and
        // ignored, so it cannot reach outside the array.
        if (gScan.nEQBand != 1 && gScan.nEQBand != 2) return true;
        tyInputEQBand& b = d.aInputEQBand[gScan.nEQBand - 1];
        if (eq("InputEQBandSelected")) {
            b.bEQBandSelected = stringToBoolean(t);
            if (b.bEQBandSelected) d.bInputEQOn = true;
        } else if (eq("InputEQGainDB")) b.sEQGainDB = readDBLevel(t);
        else if (eq("InputEQFreq")) b.nEQFreq = intValue(t);
        else b.fEQQ = static_cast<float>(valText(t));
    } else if (eq("MidiConnectName")) d.sMidiConnectName = t;
    else if (eq("MidiCtrlMethod")) d.nMidiCtrlMethod = encodeMidiCtrlMethod(t);
    else if (eq("MidiDevId")) d.nMidiDevId = intValue(t);
    else if (eq("MscCommandFormat")) d.nMscCommandFormat = intValue(t);
    else if (eq("MidiGoMacro")) d.nMidiGoMacro = intValue(t);
    else if (eq("MidiChannel")) d.nMidiChannel = intValue(t);
    else if (eq("MidiCommand"))
        gScan.nMidiCmd = knownCode(pNode->attribute("MidiCmdType"), encodeMidiCmdType, decodeMidiCmdType);
    else if (eq("MidiCmd") || eq("MidiCC") || eq("MidiVV")) {
        // Children of an unknown or out-of-range command are swallowed here rather than written to
        // a wrong slot.
        if (gScan.nMidiCmd < 0 || gScan.nMidiCmd >= JIX_MAX_CUE_CTRL_CMD) return true;
        tyMidiCommand& m = d.aMidiCommand[gScan.nMidiCmd];
        if (eq("MidiCmd")) m.nMidiCmd = intValue(t);
        else if (eq("MidiCC")) m.nMidiCC = intValue(t);
        else m.nMidiVV = t == "*" ? -99 : intValue(t);
    } else if (eq("DataBits")) d.nDataBits = intValue(t);
    else if (eq("StopBits")) d.fStopBits = static_cast<float>(valText(t));
    else if (eq("BaudRate")) d.nBaudRate = intValue(t);
    else if (eq("RTSEnable")) d.nRTSEnable = intValue(t);
    else if (eq("DTREnable")) d.nDTREnable = intValue(t);
    else if (eq("Parity")) d.nParity = encodeParity(t);
    else if (eq("Handshaking")) d.nHandshaking = encodeHandshaking(t);
    else if (eq("RemoteHost")) d.sRemoteHost = t;
    else if (eq("RemotePort")) d.nRemotePort = portStrToInt(t);
    else if (eq("LocalPort")) d.nLocalPort = portStrToInt(t);
    else if (eq("NetworkRole") || eq("TelnetRole")) d.nNetworkRole = encodeNetworkRole(t);
    else if (eq("NetworkSendAddCR") || eq("TelnetSendAddCR")) d.nNetworkSendAddCR = intValue(t);
    else if (eq("NetworkSendAddLF") || eq("TelnetSendAddLF")) d.nNetworkSendAddLF = intValue(t);
    else if (eq("NetworkMsgResponse") || eq("TelnetMsgResponse")) gScan.rResponse = tyMsgResponse{};
    else if (eq("ReceiveMsg")) {
        // The form used for comparing is made together with the text, since the file stores only
        // the text.
        gScan.rResponse.sReceiveMsg = t;
        gScan.rResponse.sReceiveMsgComparable = prepareNetworkMsgForCompare(t);
    } else if (eq("MsgAction")) gScan.rResponse.nMsgAction = encodeNetworkMsgAction(t);
    else if (eq("ReplyMsg")) gScan.rResponse.sReplyMsg = t;
    else if (eq("DMXSerial") || eq("DMXReceiveSerial")) d.sDMXSerial = t;
    else if (eq("DMXNumSerial")) d.nDMXNumSerial = intValue(t);
    else if (eq("DMXPort")) d.nDMXPort = intValue(t);
    else if (eq("DMXTrgValue")) d.nDMXTrgValue = intValue(t);
    else if (eq("DMXPref")) d.nDMXPref = encodeDMXPref(t);
    else if (eq("DMXTrgCtrl")) {
        d.nDMXTrgCtrl = encodeDMXTrgCtrl(t);
        gScan.bDMXTrgCtrlRead = true;
    } else if (eq("DMXCommand"))
        gScan.nDMXCmd = knownCode(pNode->attribute("DMXCmdType"), encodeDMXCommand, decodeDMXCommand);
    else if (eq("DMXChannel")) {
        if (gScan.nDMXCmd >= 0 && gScan.nDMXCmd < JIX_MAX_DMX_CTRL_CMD)
            d.aDMXCommandChannel[gScan.nDMXCmd] = intValue(t);
    } else if (eq("HTTPStart")) d.sHTTPStart = t;
    else return false;
    return true;
}

void startElement(tyReadSet& set, const jixxml::XmlNode* pNode)
{
    const std::string& n = pNode->name;
    // An element with children passes an empty text, so the line breaks and indentation between
    // its children are not taken for a value.
    const std::string t = pNode->children.empty() ? pNode->text : std::string();
    if (n == "DevMaps") {
        set.nMapCount = 0;
        // Looked up ahead, because the control map may follow the ordinary maps while endDevice
        // needs the answer when it reads their devices.
        gScan.bFileHasDevMapC = std::any_of(pNode->children.begin(), pNode->children.end(),
                                            [](const auto& c) { return c->name == "DevMapC"; });
    }
    else if (n == "MVDBLevel") applyMasterLevel(set, t);
    else if (n == "MVIncrements") {
        set.rProd.nMVIncrements = intValue(t);
        set.rProd.fMVIncrementDB = masterFaderStepDB(set.rProd.nMVIncrements);
    }
    else if (n == "DevMap" || n == "DevMapC") startMap(set, pNode);
    else if (n == "AudioDriver") {
        if (gScan.nMap < 0) return;
        const int nDriver = encodeAudioDriver(t);
        set.aMaps[gScan.nMap].nAudioDriver = nDriver;
        // An unknown driver is not marked as read, so endMap replaces it in an ordinary map by the
        // default.
        if (nDriver > 0) {
            gScan.bAudioDriverRead = true;
            gScan.nAudioDriverRead = nDriver;
        }
    } else if (n == "Device") {
        // Starts from the defaults, so nothing of the previous device is carried over. The type
        // comes from an attribute and is known before the child elements arrive.
        gScan.rDev = grDevDef;
        if (pNode->hasAttribute("DevType")) {
            gScan.rDev.nDevType = encodeDevType(pNode->attribute("DevType"));
            gScan.rDev.nDevGrp = getDevGrpFromDevDevType(gScan.rDev.nDevType);
        }
        // These trackers live outside rDev and need a reset of their own, or a stray child element
        // could use the previous device's slot.
        gScan.bDMXTrgCtrlRead = false;
        gScan.nMidiCmd = gScan.nDMXCmd = -1;
        gScan.nEQBand = 0;
    } else if (n == "Group") {
        gScan.rGrp = grDevGrpDef;
        if (pNode->hasAttribute("GrpName")) gScan.rGrp.sGrpName = pNode->attribute("GrpName");
    } else if (n == "GrpDevType") {
        gScan.rGrp.nDevType = encodeDevType(t);
        gScan.rGrp.nDevGrp = getDevGrpFromDevDevType(gScan.rGrp.nDevType);
    } else if (n == "CompName" || n == "GrpComp") {
        // Names beyond the size of the group's array are dropped, and the count stays within it.
        if (gScan.rGrp.nGrpCompCount < JIX_MAX_GRP_COMP)
            gScan.rGrp.asGrpComp[gScan.rGrp.nGrpCompCount++] = t;
    } else if (n == "SelectedDevMap") set.sSelected = t;
    else deviceItem(n, t, pNode);  // FileSaveInfo and unknown elements take nothing
}

void endElement(tyReadSet& set, const jixxml::XmlNode* pNode)
{
    const std::string& n = pNode->name;
    if (n == "NetworkMsgResponse" || n == "TelnetMsgResponse") {
        tyDev& d = gScan.rDev;
        // nMaxMsgResponse is the index of the last response and not a count, so the next one goes
        // one place above it. When the table is full, further responses are dropped.
        if (d.nMaxMsgResponse + 1 < JIX_MAX_MSG_RESPONSE) d.aMsgResponse[++d.nMaxMsgResponse] = gScan.rResponse;
    } else if (n == "Device") endDevice(set);
    else if (n == "Group") endGroup(set);
    else if (n == "DevMap" || n == "DevMapC") endMap(set);
}

void scanElement(tyReadSet& set, const jixxml::XmlNode* pNode, int nDepth)
{
    if (!pNode) return;
    // A parent is opened before its children and closed after them. So a map exists before its
    // devices are read, and a device is complete when endDevice sees it. nDepth is only passed
    // along.
    startElement(set, pNode);
    for (const auto& c : pNode->children) scanElement(set, c.get(), nDepth + 1);
    endElement(set, pNode);
}

// A name beside sFile, not yet taken, under which a file that could not
// be read is kept.
std::string corruptKeepName(const std::string& sFile)
{
    std::error_code ec;
    // The names tried are "show.jixd.corrupt", then "show.jixd.corrupt2", "show.jixd.corrupt3" and
    // so on, so files kept earlier are not replaced.
    std::string s = sFile + ".corrupt";
    for (int n = 2; fs::exists(s, ec); ++n) s = sFile + ".corrupt" + std::to_string(n);
    return s;
}

void reportCorruptFile(const std::string& sFile, const jixxml::XmlDocument& doc, bool bPrimaryFile)
{
    gnDevMapReadResult = JIX_DEVMAP_READ_CORRUPT;
    std::string sText = "Error in the XML file " + baseNameOf(sFile) + ":\r" +
                        "Message: " + doc.errorText() + "\r" +
                        "Line: " + std::to_string(doc.errorLine()) +
                        "   Character: " + std::to_string(doc.errorColumn());
    // Keep the unreadable file beside itself so the next save cannot
    // overwrite it before anyone has looked at it. The file of a production
    // only read (an import) is left where it is: nothing here writes it.
    const std::string sKeep = corruptKeepName(sFile);
    std::error_code ec;
    // The error code form does not throw. If the rename fails, the message leaves out the note
    // about the kept file and gsDevMapCorruptFile stays empty.
    if (bPrimaryFile) fs::rename(sFile, sKeep, ec);
    if (bPrimaryFile && !ec) {
        gsDevMapCorruptFile = sKeep;
        sText += "\r\r" + LangWithParams("DevMap", "CorruptFileKept", baseNameOf(sKeep));
    }
    gsDevMapReadError = sText;
    unstickSplashWindow();
    jixMessageRequester(Lang("Common", "Error"), sText, MB_ICONERROR);
}

}  // namespace

void scanXMLDevMaps(const jixxml::XmlNode* pNode, int nDepth)
{
    // Scans with the state as it stands in gScan, so a caller must reset it first, as
    // readXMLDevMapFile does.
    tyReadSet set = readSet(true);
    scanElement(set, pNode, nDepth);
}

void scanXMLDevMaps2(const jixxml::XmlNode* pNode, int nDepth)
{
    tyReadSet set = readSet(false);
    scanElement(set, pNode, nDepth);
}

std::string readXMLDevMapFile(bool bPrimaryFile, const std::string& sFile)
{
    tyReadSet set = readSet(bPrimaryFile);
    gnDevMapReadResult = JIX_DEVMAP_READ_OK;
    gsDevMapReadError.clear();
    gsDevMapCorruptFile.clear();
    std::string sRead;
    std::error_code ec;
    // A missing file, or a path that is not a regular file, is no error: nothing is read, the
    // result code stays OK and the empty name is returned unless a file was scanned. The control
    // map is still built further down if there is none.
    if (!sFile.empty() && fs::is_regular_file(sFile, ec)) {
        if (bPrimaryFile) {
            holdDevMapFile(sFile);
            // The live set is emptied before parsing, so a file that cannot be read leaves no maps
            // of the previous production standing.
            gnDevMapCount = 0;
            gnLastDevMap = -1;
        } else {
            gnLastDevMapForImport = -1;
        }
        jixxml::XmlDocument doc;
        if (!doc.loadFile(sFile)) {
            reportCorruptFile(sFile, doc, bPrimaryFile);
        } else {
            gScan = tyScanState{};
            if (bPrimaryFile)
                scanXMLDevMaps(doc.root(), 0);
            else
                scanXMLDevMaps2(doc.root(), 0);
            sRead = set.sSelected;
        }
    }
    // Decides whether the control map must be made from the other maps, as for a file without a
    // DevMapC element.
    bool bHasDevMapC = false;
    for (int m = 0; m <= set.nLastMap && m < static_cast<int>(set.aMaps.size()); ++m)
        bHasDevMapC = bHasDevMapC || set.aMaps[m].bDevMapC;
    if (!bHasDevMapC) {
        if (bPrimaryFile)
            buildDevMapC();
        else
            buildDevMapC2();
    }
    // The live maps are written back when the check answers 0. A file that already holds the same
    // maps is not rewritten, as saveDevMapDocument compares the texts first. An import does not
    // get here, so its file is left alone.
    if (bPrimaryFile && validateDevMaps() == 0)
        grProd.sDevMapFile = writeXMLDevMapFile(sRead, grProd.sProdId, false, false);
    return sRead;
}
