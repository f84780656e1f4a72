// The device blocks of the production header: input groups, lighting devices,
// control-send devices (with the numbered list older readers take) and
// cue-control devices, and the reader's side of them.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "common/Codecs.h"
#include "common/StringUtils.h"
#include "model/CueCommon.h"
#include "prodfile/CueFileHeadDevs.h"
#include "prodfile/CueFileValues.h"
#include "startup/Defaults.h"

namespace {

using cfv::boolText;
using cfv::intValue;
std::string str(int n) { return cfv::intText(n); }


std::string stopBitsText(float f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(f));
  return buf;
}
float stopBitsFromText(const std::string& v) {
  return std::strtof(convertDecimalPoint(v).c_str(), nullptr);
}

bool named(const std::string& name, int devType) {
  return devType != -1 && !trimBlanks(name).empty();
}

// The serial settings, shared by control-send and cue-control devices.
template <class Dev>
void writeSerialTags(tyXMLOut& file, const std::string& prefix, const Dev& e, const Dev& d) {
  writeTagWithContent(file, prefix + "DataBits", str(e.nDataBits));
  writeTagWithContent(file, prefix + "StopBits", stopBitsText(e.fStopBits));
  writeTagWithContent(file, prefix + "BaudRate", str(e.nBaudRate));
  writeTagWithContent(file, prefix + "Parity", decodeParity(e.nParity));
  writeTagIfReqd(file, prefix + "Handshaking", decodeHandshaking(e.nHandshaking),
                 decodeHandshaking(d.nHandshaking));
  writeTagIfReqd(file, prefix + "RTSEnable", str(e.nRTSEnable), str(d.nRTSEnable));
  writeTagIfReqd(file, prefix + "DTREnable", str(e.nDTREnable), str(d.nDTREnable));
}

// base is the upper-cased tag name without its serial prefix.
template <class Dev>
bool applySerialTag(Dev& e, const std::string& base, const std::string& v) {
  if (base == "DATABITS") e.nDataBits = intValue(v);
  else if (base == "STOPBITS") e.fStopBits = stopBitsFromText(v);
  else if (base == "BAUDRATE") e.nBaudRate = intValue(v);
  else if (base == "PARITY") e.nParity = encodeParity(v);
  else if (base == "HANDSHAKING") e.nHandshaking = encodeHandshaking(v);
  else if (base == "RTSENABLE") e.nRTSEnable = intValue(v);
  else if (base == "DTRENABLE") e.nDTREnable = intValue(v);
  else return false;
  return true;
}

void writeInputGroups(tyXMLOut& file, const tyProd& p) {
  for (const tyInGrp& g : p.aInGrps) {
    if (trimBlanks(g.sInGrpName).empty()) continue;
    writeTag(file, "PRInGrp");
    writeTagWithContent(file, "PRInGrpName", g.sInGrpName);
    for (const tyInGrpDev& m : g.aInGrpDev)
      if (m.nDevType == 13 && !m.sLogicalDev.empty())
        writeTagWithContent(file, "PRInGrpDev", m.sLogicalDev);
    writeUnTag(file, "PRInGrp");
  }
}

void writeLightingDevs(tyXMLOut& file, const tyProd& p) {
  for (const tyLightingLogicalDev& l : p.aLightingLogicalDevs) {
    if (!named(l.sLogicalDev, l.nDevType)) continue;
    writeTag(file, "PRLTDevice");
    writeTagWithContent(file, "PRLTLogicalDev", l.sLogicalDev);
    writeTagWithContent(file, "PRLTDevType", decodeDevType(l.nDevType));
    writeUnTag(file, "PRLTDevice");
  }
}

// The numbered list, kept so that older versions still find the devices.
void writeCtrlSendList(tyXMLOut& file, const tyProd& p, const tyProd& d) {
  int n = -1;
  for (size_t i = 0; i < p.aCtrlSendLogicalDevs.size(); ++i) {
    const tyCtrlSendLogicalDev& c = p.aCtrlSendLogicalDevs[i];
    if (!named(c.sLogicalDev, c.nDevType)) continue;
    const std::string k = str(++n);
    writeTagWithContent(file, "PRCtrlSendLogicalDev" + k, c.sLogicalDev);
    writeTagWithContent(file, "PRCtrlSendDevType" + k, decodeDevType(c.nDevType, 1));
    if (c.nDevType == 5)
      writeTagIfReqd(file, "PRCtrlSendForMTC" + k, boolText(c.bForMTC),
                     boolText(d.aCtrlSendLogicalDevs[i].bForMTC));
  }
}

void writeNetworkCtrlSend(tyXMLOut& file, const tyCtrlSendLogicalDev& c,
                          const tyCtrlSendLogicalDev& d) {
  writeTagIfReqd(file, "PRCSNetworkRemoteDev", decodeCtrlNetworkRemoteDev(c.nRemoteDev),
                 decodeCtrlNetworkRemoteDev(d.nRemoteDev));
  writeTagWithContent(file, "PRCSNetworkProtocol", decodeNetworkProtocol(c.nNetworkProtocol));
  writeTagWithContent(file, "PRCSNetworkRole", decodeNetworkRole(c.nNetworkRole));
  for (int r = 0; r <= c.nMaxMsgResponse && r < JIX_MAX_MSG_RESPONSE; ++r) {
    const tyMsgResponse& m = c.aMsgResponse[r];
    if (m.sReceiveMsg.empty()) continue;
    writeTag(file, "PRCSNetworkMsgResponse");
    writeTagWithContent(file, "PRCSNetworkReceiveMsg", m.sReceiveMsg);
    writeTagWithContent(file, "PRCSNetworkMsgAction", decodeNetworkMsgAction(m.nMsgAction));
    if (m.nMsgAction == 2) writeTagWithContent(file, "PRCSNetworkReplyMsg", m.sReplyMsg);
    writeUnTag(file, "PRCSNetworkMsgResponse");
  }
  writeTagWithContent(file, "PRCSNetworkReplyMsgAddCR", boolText(c.bReplyMsgAddCR));
  writeTagWithContent(file, "PRCSNetworkReplyMsgAddLF", boolText(c.bReplyMsgAddLF));
  if (c.nRemoteDev == 3 || c.nRemoteDev == 4)
    writeTagWithContent(file, "PRCSDelayBeforeReloadNames", str(c.nDelayBeforeReloadNames));
}

void writeCtrlSendBlocks(tyXMLOut& file, const tyProd& p, const tyProd& d) {
  for (size_t i = 0; i < p.aCtrlSendLogicalDevs.size(); ++i) {
    const tyCtrlSendLogicalDev& c = p.aCtrlSendLogicalDevs[i];
    const tyCtrlSendLogicalDev& cd = d.aCtrlSendLogicalDevs[i];
    if (!named(c.sLogicalDev, c.nDevType)) continue;
    writeTag(file, "PRCSDevice");
    writeTagWithContent(file, "PRCSLogicalDev", c.sLogicalDev);
    writeTagWithContent(file, "PRCSDevType", decodeDevType(c.nDevType));
    writeTagIfReqd(file, "PRCSDelay", str(c.nDelay), str(cd.nDelay));
    if (c.nDevType == 5) {
      writeTagIfReqd(file, "PRCSMidiForMTC", boolText(c.bForMTC), boolText(cd.bForMTC));
    } else if (c.nDevType == 7) {
      writeNetworkCtrlSend(file, c, cd);
    } else if (c.nDevType == 6) {
      writeSerialTags(file, "PRCSRS232", c, cd);
    } else if (c.nDevType == 8) {
      writeTagIfReqd(file, "PRCSHTTPStart", c.sHTTPStart, cd.sHTTPStart);
    }
    writeUnTag(file, "PRCSDevice");
  }
}

void writeDMXCueCtrl(tyXMLOut& file, const tyCueCtrlLogicalDev& c) {
  writeTagWithContent(file, "PRCCDMXPref", decodeDMXPref(c.nDMXPref));
  writeTagWithContent(file, "PRCCDMXTrgCtrl", decodeDMXTrgCtrl(c.nDMXTrgCtrl));
  writeTagWithContent(file, "PRCCDMXTrgValue", str(c.nDMXTrgValue));
  for (int k = 0; k < JIX_MAX_DMX_CTRL_CMD; ++k) {
    if (c.aDMXCommand[k] < 0) continue;
    writeTag(file, "PRCCDMXCommand");
    writeTagWithContent(file, "PRCCDMXCmdType", decodeDMXCommand(k));
    writeTagWithContent(file, "PRCCDMXCmdChannel", str(c.aDMXCommand[k]));
    writeUnTag(file, "PRCCDMXCommand");
  }
}

void writeMidiCueCtrl(tyXMLOut& file, const tyCueCtrlLogicalDev& c, const tyCueCtrlLogicalDev& d) {
  writeTagWithContent(file, "PRCCMidiCtrlMethod", decodeMidiCtrlMethod(c.nCtrlMethod));
  if (c.nCtrlMethod == 1) return;
  if (c.nCtrlMethod == 2 || c.nCtrlMethod == 3) {
    writeTagWithContent(file, "PRCCMidiDevId", str(c.nMidiDevId));
    if (c.nCtrlMethod == 3) return;
    writeTagWithContent(file, "PRCCMidiMSCCmdFormat", str(c.nMscCommandFormat));
    if (c.nGoMacro > 0) writeTagWithContent(file, "PRCCMidiGoMacro", str(c.nGoMacro));
    return;
  }
  writeTagWithContent(file, "PRCCMidiChannel", str(c.nMidiChannel));
  for (int k = 0; k < JIX_MAX_CUE_CTRL_CMD; ++k) {
    const tyMidiCommand& m = c.aMidiCommand[k];
    if (m.nMidiCmd <= 0) continue;
    writeTag(file, "PRCCMidiCommand");
    writeTagWithContent(file, "PRCCMidiCmdType", decodeMidiCmdType(k));
    writeTagWithContent(file, "PRCCMidiCmd", str(m.nMidiCmd));
    writeTagIfReqd(file, "PRCCMidiCC", str(m.nMidiCC), str(d.aMidiCommand[k].nMidiCC));
    writeTagIfReqd(file, "PRCCMidiVV", str(m.nMidiVV), str(d.aMidiCommand[k].nMidiVV));
    writeUnTag(file, "PRCCMidiCommand");
  }
}

void writeNetworkCueCtrl(tyXMLOut& file, const tyCueCtrlLogicalDev& c,
                         const tyCueCtrlLogicalDev& d) {
  writeTagIfReqd(file, "PRCCNetworkRemoteDev", decodeCueNetworkRemoteDev(c.nRemoteDev),
                 decodeCueNetworkRemoteDev(d.nRemoteDev));
  writeTagIfReqd(file, "PRCCNetworkProtocol", decodeNetworkProtocol(c.nNetworkProtocol),
                 decodeNetworkProtocol(d.nNetworkProtocol));
  writeTagWithContent(file, "PRCCNetworkRole", decodeNetworkRole(c.nNetworkRole));
  if (c.nRemoteDev == 2 || c.nRemoteDev == 3) {
    for (int k = 0; k < JIX_MAX_X32_CMD; ++k) {
      if (c.aX32Btn[k] <= 0) continue;
      writeTag(file, "PRCCX32Command");
      writeTagWithContent(file, "PRCCX32CmdType", decodeX32CmdType(k));
      writeTagWithContent(file, "PRCCX32Btn", str(c.aX32Btn[k]));
      writeUnTag(file, "PRCCX32Command");
    }
  } else {
    writeTagIfReqd(file, "PRCCNetworkMsgFormat", decodeNetworkMsgFormat(c.nNetworkMsgFormat),
                   decodeNetworkMsgFormat(d.nNetworkMsgFormat));
  }
}

// A cue-control device is named by its slot (C1 to C4), which the reader
// takes from the order of the blocks: an unused slot before a used one
// keeps its place with a block of no type, so that a device set up on C2
// alone is read back as C2, the name its device-map entry holds.
void writeCueCtrlBlocks(tyXMLOut& file, const tyProd& p, const tyProd& d) {
  size_t nBlocks = 0;
  for (size_t i = 0; i < p.aCueCtrlLogicalDevs.size(); ++i)
    if (named(p.aCueCtrlLogicalDevs[i].sLogicalDev, p.aCueCtrlLogicalDevs[i].nDevType)) nBlocks = i + 1;
  for (size_t i = 0; i < nBlocks; ++i) {
    const tyCueCtrlLogicalDev& c = p.aCueCtrlLogicalDevs[i];
    const tyCueCtrlLogicalDev& cd = d.aCueCtrlLogicalDevs[i];
    if (!named(c.sLogicalDev, c.nDevType)) {
      writeTag(file, "PRCCDevice");
      writeUnTag(file, "PRCCDevice");
      continue;
    }
    writeTag(file, "PRCCDevice");
    writeTagWithContent(file, "PRCCDevType", decodeDevType(c.nDevType));
    if (c.nDevType == 12) writeDMXCueCtrl(file, c);
    else if (c.nDevType == 9) writeMidiCueCtrl(file, c, cd);
    else if (c.nDevType == 11) writeNetworkCueCtrl(file, c, cd);
    else if (c.nDevType == 10) writeSerialTags(file, "PRCCRS232", c, cd);
    writeUnTag(file, "PRCCDevice");
  }
}

// ---- Reading ----

template <class Arr>
auto* slotOf(Arr& arr, int i) {
  return i >= 0 && static_cast<size_t>(i) < arr.size() ? &arr[i] : nullptr;
}

bool applyInGrpTag(tyHeadDevReadState& st, tyProd& h, const std::string& base,
                   const std::string& v) {
  if (base == "PRINGRP") {
    ++st.nInGrp;
    st.nInGrpMember = -1;
    return true;
  }
  if (base != "PRINGRPNAME" && base != "PRINGRPDEV") return false;
  tyInGrp* g = slotOf(h.aInGrps, st.nInGrp);
  const std::string name = trimBlanks(v);
  if (!g || name.empty()) return true;
  if (base == "PRINGRPNAME") {
    g->sInGrpName = name;
  } else if (st.nInGrpMember + 1 < JIX_MAX_IN_GRP_DEV) {
    tyInGrpDev& m = g->aInGrpDev[++st.nInGrpMember];
    m.sLogicalDev = name;
    m.nDevType = 13;
  }
  return true;
}

bool applyLightingTag(tyHeadDevReadState& st, tyProd& h, const std::string& base,
                      const std::string& v) {
  if (base == "PRLTDEVICE") {
    tyLightingLogicalDev* l = slotOf(h.aLightingLogicalDevs, ++st.nLighting);
    if (l) {
      *l = grProdDef.aLightingLogicalDevs[st.nLighting];
      l->nDevId = ++gnLastDevId;
    }
    return true;
  }
  if (base != "PRLTDEVTYPE" && base != "PRLTLOGICALDEV") return false;
  if (tyLightingLogicalDev* l = slotOf(h.aLightingLogicalDevs, st.nLighting)) {
    if (base == "PRLTDEVTYPE") l->nDevType = encodeDevType(v);
    else l->sLogicalDev = v;
  }
  return true;
}

bool applyMsgResponseTag(tyHeadDevReadState& st, tyCtrlSendLogicalDev* c, const std::string& base,
                         const std::string& v) {
  tyMsgResponse& r = st.response;
  if (base == "PRCSNETWORKMSGRESPONSE") r = tyMsgResponse{};
  else if (base == "PRCSNETWORKRECEIVEMSG") {
    r.sReceiveMsg = v;
    r.sReceiveMsgComparable = prepareNetworkMsgForCompare(v);
  }
  else if (base == "PRCSNETWORKMSGACTION") r.nMsgAction = encodeNetworkMsgAction(v);
  else if (base == "PRCSNETWORKREPLYMSG") r.sReplyMsg = v;
  else if (base == "/PRCSNETWORKMSGRESPONSE") {
    // A fifth and later response has no slot.
    if (c && st.nMsgResponse + 1 < JIX_MAX_MSG_RESPONSE) {
      c->aMsgResponse[++st.nMsgResponse] = r;
      c->nMaxMsgResponse = st.nMsgResponse;
    }
  }
  else return false;
  return true;
}

bool applyCtrlSendTag(tyHeadDevReadState& st, tyProd& h, const std::string& base,
                      const std::string& v) {
  if (base == "PRCSDEVICE") {
    st.bBlocksRead = true;
    st.nMsgResponse = -1;
    tyCtrlSendLogicalDev* c = slotOf(h.aCtrlSendLogicalDevs, ++st.nCtrlSend);
    if (c) {
      *c = grProdDef.aCtrlSendLogicalDevs[st.nCtrlSend];
      c->nDevId = ++gnLastDevId;
    }
    return true;
  }
  if (base.rfind("PRCS", 0) != 0 && base.rfind("/PRCS", 0) != 0) return false;
  tyCtrlSendLogicalDev scratch;  // tags of a device beyond the last slot
  tyCtrlSendLogicalDev* slot = slotOf(h.aCtrlSendLogicalDevs, st.nCtrlSend);
  tyCtrlSendLogicalDev& c = slot ? *slot : scratch;
  if (applyMsgResponseTag(st, slot, base, v)) return true;
  if (base.rfind("PRCSRS232", 0) == 0) return applySerialTag(c, base.substr(9), v);
  if (base == "PRCSDEVTYPE") c.nDevType = encodeDevType(v);
  else if (base == "PRCSLOGICALDEV") c.sLogicalDev = v;
  else if (base == "PRCSDELAY") c.nDelay = intValue(v);
  else if (base == "PRCSDELAYBEFORERELOADNAMES") c.nDelayBeforeReloadNames = intValue(v);
  else if (base == "PRCSHTTPSTART") c.sHTTPStart = v;
  else if (base == "PRCSMIDIFORMTC") c.bForMTC = stringToBoolean(v);
  else if (base == "PRCSNETWORKREMOTEDEV") c.nRemoteDev = encodeCtrlNetworkRemoteDev(v);
  else if (base == "PRCSNETWORKPROTOCOL") c.nNetworkProtocol = encodeNetworkProtocol(v);
  else if (base == "PRCSNETWORKROLE") c.nNetworkRole = encodeNetworkRole(v);
  else if (base == "PRCSNETWORKREPLYMSGADDCR") c.bReplyMsgAddCR = stringToBoolean(v);
  else if (base == "PRCSNETWORKREPLYMSGADDLF") c.bReplyMsgAddLF = stringToBoolean(v);
  else return false;
  return true;
}

// The command type of a keyword; -1 for one that is no command type, where
// the codecs give the first type and the command would overwrite its slot.
int commandType(const std::string& v, int (*encode)(const std::string&),
                std::string (*decode)(int)) {
  const int n = encode(v);
  return upperCaseText(decode(n)) == upperCaseText(v) ? n : -1;
}

// The commands nested in a cue-control device, stored at their closing tags
// in the slot of their type; a command without a valid type is dropped.
bool applyCueCtrlCommandTag(tyHeadDevReadState& st, tyCueCtrlLogicalDev* c,
                            const std::string& base, const std::string& v) {
  if (base == "PRCCDMXCOMMAND") { st.dmxCmd = grDMXCommandDef; st.nDMXCmdType = -1; }
  else if (base == "PRCCDMXCMDTYPE") st.nDMXCmdType = encodeDMXCommand(v);
  else if (base == "PRCCDMXCMDCHANNEL") st.dmxCmd.nDMXChannel = intValue(v);
  else if (base == "/PRCCDMXCOMMAND") {
    if (c && st.nDMXCmdType >= 0 && st.nDMXCmdType < JIX_MAX_DMX_CTRL_CMD)
      c->aDMXCommand[st.nDMXCmdType] = st.dmxCmd.nDMXChannel;
  }
  else if (base == "PRCCMIDICOMMAND") { st.midiCmd = grMidiCommandDef; st.nMidiCmdType = -1; }
  else if (base == "PRCCMIDICMDTYPE") st.nMidiCmdType = commandType(v, encodeMidiCmdType, decodeMidiCmdType);
  else if (base == "PRCCMIDICMD") st.midiCmd.nMidiCmd = intValue(v);
  else if (base == "PRCCMIDICC") st.midiCmd.nMidiCC = intValue(v);
  else if (base == "PRCCMIDIVV") st.midiCmd.nMidiVV = intValue(v);
  else if (base == "/PRCCMIDICOMMAND") {
    if (c && st.nMidiCmdType >= 0 && st.nMidiCmdType < JIX_MAX_CUE_CTRL_CMD)
      c->aMidiCommand[st.nMidiCmdType] = st.midiCmd;
  }
  else if (base == "PRCCX32COMMAND") { st.nX32Btn = 0; st.nX32CmdType = -1; }
  else if (base == "PRCCX32CMDTYPE") st.nX32CmdType = commandType(v, encodeX32CmdType, decodeX32CmdType);
  else if (base == "PRCCX32BTN") st.nX32Btn = intValue(v);
  else if (base == "/PRCCX32COMMAND") {
    if (c && st.nX32CmdType >= 0 && st.nX32CmdType < JIX_MAX_X32_CMD)
      c->aX32Btn[st.nX32CmdType] = st.nX32Btn;
  }
  else return false;
  return true;
}

bool applyCueCtrlTag(tyHeadDevReadState& st, tyProd& h, const std::string& base,
                     const std::string& v) {
  if (base == "PRCCDEVICE") {
    st.bCueCtrlBlocksRead = true;
    st.nMidiCmdType = -1;
    tyCueCtrlLogicalDev* c = slotOf(h.aCueCtrlLogicalDevs, ++st.nCueCtrl);
    if (c) {
      *c = grProdDef.aCueCtrlLogicalDevs[st.nCueCtrl];
      c->sLogicalDev = "C" + str(st.nCueCtrl + 1);
      c->nDevId = ++gnLastDevId;
    }
    return true;
  }
  if (base.rfind("PRCC", 0) != 0 && base.rfind("/PRCC", 0) != 0) return false;
  tyCueCtrlLogicalDev scratch;  // tags of a device beyond the last slot
  tyCueCtrlLogicalDev* slot = slotOf(h.aCueCtrlLogicalDevs, st.nCueCtrl);
  tyCueCtrlLogicalDev& c = slot ? *slot : scratch;
  if (applyCueCtrlCommandTag(st, slot, base, v)) return true;
  if (base.rfind("PRCCRS232", 0) == 0) return applySerialTag(c, base.substr(9), v);
  if (base == "PRCCDEVTYPE") c.nDevType = encodeDevType(v);
  else if (base == "PRCCDMXPREF") c.nDMXPref = encodeDMXPref(v);
  else if (base == "PRCCDMXTRGCTRL") c.nDMXTrgCtrl = encodeDMXTrgCtrl(v);
  else if (base == "PRCCDMXTRGVALUE") c.nDMXTrgValue = intValue(v);
  else if (base == "PRCCMIDICHANNEL") c.nMidiChannel = intValue(v);
  else if (base == "PRCCMIDIDEVID") c.nMidiDevId = intValue(v);
  else if (base == "PRCCMIDICTRLMETHOD") c.nCtrlMethod = encodeMidiCtrlMethod(v);
  else if (base == "PRCCMIDIMSCCMDFORMAT") c.nMscCommandFormat = intValue(v);
  else if (base == "PRCCMIDIGOMACRO") c.nGoMacro = intValue(v);
  else if (base == "PRCCNETWORKMSGFORMAT") c.nNetworkMsgFormat = encodeNetworkMsgFormat(v);
  else if (base == "PRCCNETWORKPROTOCOL") c.nNetworkProtocol = encodeNetworkProtocol(v);
  else if (base == "PRCCNETWORKREMOTEDEV") c.nRemoteDev = encodeCueNetworkRemoteDev(v);
  else if (base == "PRCCNETWORKROLE") c.nNetworkRole = encodeNetworkRole(v);
  else return false;
  return true;
}

// The numbered control-send list of files from before the device blocks;
// MIDI outputs had a list of their own that shares its numbering.
bool applyOldCtrlSendTag(tyHeadDevReadState& st, const std::string& base, int n,
                         const std::string& v) {
  if (base != "PRCTRLSENDLOGICALDEV" && base != "PRCTRLSENDDEVTYPE" &&
      base != "PRCTRLSENDFORMTC" && base != "PRMIDILOGICALDEV")
    return false;
  // Later files repeat their devices in this list for older versions; the
  // blocks hold them, and the MIDI entries are MIDI playback outputs.
  if (st.nBuild >= kFirstDeviceBlocksBuild) {
    if (base == "PRMIDILOGICALDEV" && !trimBlanks(v).empty()) {
      st.midiPlayback.push_back(v);
      st.midiPlaybackAfter.push_back(st.nAudioDevsRead);
    }
    return true;
  }
  const bool opens = base == "PRCTRLSENDLOGICALDEV" || base == "PRMIDILOGICALDEV";
  if (opens && !trimBlanks(v).empty() && n != st.nOldListNo &&
      st.oldList.size() < grProdDef.aCtrlSendLogicalDevs.size()) {
    st.nOldListNo = n;
    tyCtrlSendLogicalDev c = grProdDef.aCtrlSendLogicalDevs[st.oldList.size()];
    // An old MIDI output takes an id of its own too, as every other device
    // of the production has: without one it would share the default's.
    c.nDevId = ++gnLastDevId;
    if (base == "PRMIDILOGICALDEV") {
      c.nDevType = 5;
      st.midiUndecided.push_back(v);
      st.midiUndecidedSlots.push_back(st.oldList.size());
      st.midiUndecidedAfter.push_back(st.nAudioDevsRead);
    }
    st.oldList.push_back(c);
  }
  if (st.oldList.empty()) return true;
  tyCtrlSendLogicalDev& c = st.oldList.back();
  if (opens) c.sLogicalDev = v;
  else if (base == "PRCTRLSENDDEVTYPE") c.nDevType = encodeDevType(v);
  else c.bForMTC = stringToBoolean(v);
  return true;
}

// DfltDBLevel, DfltDBTrim and DfltPan with a number select that audio output
// as the default device; older files name it with DfltLogicalDev and give
// the tags without a number, which apply to the device selected last.
bool applyDefaultDeviceTag(tyHeadDevReadState& st, tyProd& h, const std::string& base, int n,
                           const std::string& v) {
  if (base == "DFLTLOGICALDEV") {
    for (size_t i = 0; i < h.aAudioLogicalDevs.size(); ++i)
      if (!h.aAudioLogicalDevs[i].sLogicalDev.empty() && h.aAudioLogicalDevs[i].sLogicalDev == v) {
        st.nDfltAudioDev = static_cast<int>(i);
        h.aAudioLogicalDevs[i].bAutoInclude = true;
        break;
      }
    return true;
  }
  if (base != "DFLTDBLEVEL" && base != "DFLTDBTRIM" && base != "DFLTPAN") return false;
  const bool numbered = !gsTagName.empty() && std::isdigit(static_cast<unsigned char>(gsTagName.back()));
  if (numbered) st.nDfltAudioDev = n;
  if (st.nDfltAudioDev >= 0) applyHeadTag(h, base, st.nDfltAudioDev, v);
  return true;
}

}  // namespace

void unloadProdDevBlocks(tyXMLOut& file, const tyProd& p, const tyProd& d) {
  writeInputGroups(file, p);
  writeLightingDevs(file, p);
  writeCtrlSendList(file, p, d);
  writeCtrlSendBlocks(file, p, d);
  writeCueCtrlBlocks(file, p, d);
}

bool applyHeadDevTag(tyHeadDevReadState& st, tyProd& h, const std::string& base, int n,
                     const std::string& v) {
  return applyDefaultDeviceTag(st, h, base, n, v) || applyInGrpTag(st, h, base, v) || applyLightingTag(st, h, base, v) ||
         applyCtrlSendTag(st, h, base, v) || applyCueCtrlTag(st, h, base, v) ||
         applyOldCtrlSendTag(st, base, n, v);
}

namespace {

bool isFreeAudioSlot(const tyAudioLogicalDev& a) {
  return trimBlanks(a.sLogicalDev).empty() && a.nDevType == -1;
}

// Moves the outputs from slot `at` on one slot down, into the first free
// slot after them; false when no slot is free.
bool openAudioSlot(tyProd& h, size_t at) {
  size_t free = at;
  while (free < h.aAudioLogicalDevs.size() && !isFreeAudioSlot(h.aAudioLogicalDevs[free])) ++free;
  if (free >= h.aAudioLogicalDevs.size()) return false;
  for (size_t k = free; k > at; --k) h.aAudioLogicalDevs[k] = h.aAudioLogicalDevs[k - 1];
  return true;
}

// The file numbers MIDI playback outputs apart from the audio outputs, which
// take the slots of their numbers; a MIDI output goes back among them where
// the file listed it, so the outputs keep the order the user gave them. One
// listed after every audio output takes the first free slot.
void placeMidiPlaybackDevs(const tyHeadDevReadState& st, tyProd& h) {
  for (size_t i = 0; i < st.midiPlayback.size(); ++i) {
    const int after = i < st.midiPlaybackAfter.size() ? st.midiPlaybackAfter[i] : st.nAudioDevsRead;
    size_t slot = 0;
    if (after < st.nAudioDevsRead) {
      slot = static_cast<size_t>(after) + i;
      if (slot >= h.aAudioLogicalDevs.size() || !openAudioSlot(h, slot)) return;
    } else {
      while (slot < h.aAudioLogicalDevs.size() && !isFreeAudioSlot(h.aAudioLogicalDevs[slot])) ++slot;
      if (slot >= h.aAudioLogicalDevs.size()) return;
    }
    tyAudioLogicalDev& a = h.aAudioLogicalDevs[slot];
    a = grProdDef.aAudioLogicalDevs[slot];
    a.sLogicalDev = st.midiPlayback[i];
    a.nDevType = 1;  // MIDI playback
    a.nDevId = ++gnLastDevId;
  }
}

}  // namespace

int controlSettingsBuild(const tyHeadDevReadState& st) {
  const bool bBlocks = st.bBlocksRead || st.bCueCtrlBlocksRead;
  return bBlocks ? std::max(st.nBuild, kFirstDeviceBlocksBuild) : st.nBuild;
}

void closeHeadDevices(tyHeadDevReadState& st, tyProd& h) {
  // A production that never chose a preview device previews on its first output.
  if (h.sPreviewDevice == grProdDef.sPreviewDevice) h.sPreviewDevice = h.aAudioLogicalDevs[0].sLogicalDev;
  // The older format names no build but writes the blocks, after the MIDI
  // entries: a Head with blocks is of the builds whose MIDI entries are
  // playback outputs, which must not turn into control-send outputs.
  if (st.nBuild < kFirstDeviceBlocksBuild && controlSettingsBuild(st) >= kFirstDeviceBlocksBuild) {
    st.midiPlayback.insert(st.midiPlayback.end(), st.midiUndecided.begin(), st.midiUndecided.end());
    st.midiPlaybackAfter.insert(st.midiPlaybackAfter.end(), st.midiUndecidedAfter.begin(),
                                st.midiUndecidedAfter.end());
    for (auto k = st.midiUndecidedSlots.rbegin(); k != st.midiUndecidedSlots.rend(); ++k)
      st.oldList.erase(st.oldList.begin() + static_cast<std::ptrdiff_t>(*k));
    st.midiUndecided.clear();
    st.midiUndecidedSlots.clear();
    st.midiUndecidedAfter.clear();
  }
  placeMidiPlaybackDevs(st, h);
  // A file that holds both forms lists the same devices twice: the blocks win.
  if (!st.bBlocksRead)
    for (size_t i = 0; i < st.oldList.size(); ++i) h.aCtrlSendLogicalDevs[i] = st.oldList[i];
  // DMX outputs were once control-send devices; they are lighting devices now,
  // in the lighting slots the file's own lighting devices leave free.
  size_t lt = 0;
  for (size_t i = 0; i < h.aCtrlSendLogicalDevs.size(); ++i) {
    tyCtrlSendLogicalDev& c = h.aCtrlSendLogicalDevs[i];
    if (c.nDevType != 4) continue;
    while (lt < h.aLightingLogicalDevs.size() &&
           named(h.aLightingLogicalDevs[lt].sLogicalDev, h.aLightingLogicalDevs[lt].nDevType))
      ++lt;
    // One that finds no free lighting slot stays where it is rather than be lost.
    if (lt >= h.aLightingLogicalDevs.size()) break;
    tyLightingLogicalDev& l = h.aLightingLogicalDevs[lt++];
    l.sLogicalDev = c.sLogicalDev;
    l.nDevType = c.nDevType;
    l.nDevId = c.nDevId;
    c = grProdDef.aCtrlSendLogicalDevs[i];
  }
}

void adoptMidiPlaybackOfSavingBuild(tyHeadDevReadState& st, tyProd& h, const std::string& sSavedBy) {
  // The build that saved the file, as its date "yyyy/mm/dd hh:mm".
  std::string digits;
  for (const char ch : sSavedBy.substr(0, 10))
    if (std::isdigit(static_cast<unsigned char>(ch))) digits += ch;
  if (digits.size() != 8 || std::stoi(digits) < kFirstDeviceBlocksBuild) return;
  if (st.nBuild != 0 || st.midiUndecided.empty() || st.bBlocksRead) return;
  // The entries went to the control-send slots their old-list places give;
  // they leave them, and the devices after them move up.
  auto& cs = h.aCtrlSendLogicalDevs;
  for (size_t j = st.midiUndecidedSlots.size(); j-- > 0;) {
    const size_t k = st.midiUndecidedSlots[j];
    if (k >= cs.size() || j >= st.midiUndecided.size() || cs[k].sLogicalDev != st.midiUndecided[j]) continue;
    for (size_t i = k; i + 1 < cs.size(); ++i) cs[i] = cs[i + 1];
    cs.back() = grProdDef.aCtrlSendLogicalDevs.back();
  }
  tyHeadDevReadState later;
  later.midiPlayback = st.midiUndecided;
  later.midiPlaybackAfter = st.midiUndecidedAfter;
  later.nAudioDevsRead = st.nAudioDevsRead;
  placeMidiPlaybackDevs(later, h);
  st.midiUndecided.clear();
  st.midiUndecidedSlots.clear();
  st.midiUndecidedAfter.clear();
}
