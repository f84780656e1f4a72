// Whether the device working copies differ from the live production and
// device maps: the three pending marks that Apply reads, and the enabled
// state of Apply and Undo. The comparison stops at the first difference;
// a gain difference only sets its mark.
#include <string>

#include "common/Levels.h"
#include "common/StringUtils.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "startup/Globals.h"
#include "platform/gui/Gui.h"
#include "ui/PreWindows.h"
#include "windows/DevPanes.h"

bool gbDevChgsPending = false;
bool gbOutputGainChgsPending = false;
bool gbInputGainChgsPending = false;

namespace {

constexpr int kGrpAudio = 1, kGrpVidAud = 2, kGrpLighting = 4, kGrpCtrlSend = 5, kGrpLive = 6, kGrpCueCtrl = 7;
constexpr int kDevDMXOut = 4, kDevMIDIOut = 5, kDevRS232Out = 6, kDevNetworkOut = 7, kDevHTTP = 8;
constexpr int kDevMIDIIn = 9, kDevRS232In = 10, kDevNetworkIn = 11, kDevDMXIn = 12;

bool named(const std::string& s) { return !trimBlanks(s).empty(); }

// Output gains differ when their levels do: the faders window keeps a gain
// above 0 dB as "+3.0", an output row's fader gives the same gain as "3.0".
bool outputGainsDiffer(const std::string& sEdited, const std::string& sLive) {
  return sEdited != sLive && dbStringToLevel(sEdited) != dbStringToLevel(sLive);
}

// The DMX-in command channels, every channel not used (-1 never set, -2
// cleared) counted alike.
bool dmxChannelsDiffer(const tyCueCtrlLogicalDev& a, const tyCueCtrlLogicalDev& b) {
  for (size_t k = 0; k < a.aDMXCommand.size(); k++)
    if (a.aDMXCommand[k] != b.aDMXCommand[k] && (a.aDMXCommand[k] >= 0 || b.aDMXCommand[k] >= 0)) return true;
  return false;
}

// The slot's device in each map.
struct tyPair {
  int nEdited = -1, nLive = -1;
  const tyDev* edited() const { return nEdited >= 0 ? &gaDevForDevChgs[static_cast<size_t>(nEdited)] : nullptr; }
  const tyDev* live() const { return nLive >= 0 ? &gaDev[static_cast<size_t>(nLive)] : nullptr; }
};
tyPair devicesOf(int nGrp, const std::string& sName) {
  tyPair p;
  p.nEdited = getDevMapDevPtrForDevChgsLogicalDev(nGrp, sName, -1);
  p.nLive = nGrp == kGrpCueCtrl ? getDevMapDevPtrLogicalDev(nGrp, sName) : getDevMapDevPtrForLogicalDev(nGrp, sName);
  if (p.nEdited >= static_cast<int>(gaDevForDevChgs.size())) p.nEdited = -1;
  if (p.nLive >= static_cast<int>(gaDev.size())) p.nLive = -1;
  return p;
}

// The physical device two map entries bind: its name and, for two DMX
// interfaces of one product, its serial; and whether a stand-in holds it (a
// stand-in chosen for good is a change though the name stays: the map then
// names it in place of the missing device).
bool physicalDiffers(const tyDev& a, const tyDev& b) {
  return a.sPhysicalDev != b.sPhysicalDev || a.sStoodInFor != b.sStoodInFor || a.sDMXSerial != b.sDMXSerial ||
         a.nDMXNumSerial != b.nDMXNumSerial;
}

// The checks every named slot of a mapped group shares: its place in the
// maps, its presence in the edited one, its physical device.
bool mappingDiffers(const tyPair& p) {
  if (p.nEdited != p.nLive || !p.edited()) return true;
  return !p.live() || physicalDiffers(*p.edited(), *p.live());
}

bool serialDiffers(const auto& a, const auto& b) {
  return a.nDataBits != b.nDataBits || a.fStopBits != b.fStopBits || a.nParity != b.nParity ||
         a.nBaudRate != b.nBaudRate || a.nHandshaking != b.nHandshaking || a.nRTSEnable != b.nRTSEnable ||
         a.nDTREnable != b.nDTREnable;
}

// Both devices' addresses by the working role: remote host and port of a
// client, local port of a server.
bool addressDiffers(int nRole, const tyPair& p) {
  const tyDev* e = p.edited();
  const tyDev* l = p.live();
  if (!e || !l) return e != l;
  if (nRole == 0) return e->sRemoteHost != l->sRemoteHost || e->nRemotePort != l->nRemotePort;
  if (nRole == 1) return e->nLocalPort != l->nLocalPort;
  return false;
}

// The rows the panel shows are the slots an edit can reach.
int audioOutputLimit() { return WEP_audioOutputRows(); }
int liveInputLimit() { return WEP_liveInputRows(); }

bool mapDiffers() {
  const tyProd& w = grProdForDevChgs;
  if (w.nDevMapPtr != grProd.nDevMapPtr || w.sDevMapName != grProd.sDevMapName) return true;
  if (gnLastDevMapForDevChgs != gnLastDevMap) return true;  // a map saved as or deleted
  const int m = w.nDevMapPtr;
  if (m < 0) return false;
  if (m >= static_cast<int>(gaDevMapForDevChgs.size()) || m >= static_cast<int>(gaDevMap.size())) return true;
  const tyDevMap& e = gaDevMapForDevChgs[static_cast<size_t>(m)];
  const tyDevMap& l = gaDevMap[static_cast<size_t>(m)];
  return e.sDevMapName != l.sDevMapName || e.nAudioDriver != l.nAudioDriver;
}

bool audioOutputsDiffer() {
  for (int d = 0; d < audioOutputLimit(); d++) {
    const tyAudioLogicalDev& w = grProdForDevChgs.aAudioLogicalDevs[static_cast<size_t>(d)];
    const tyAudioLogicalDev& l = grProd.aAudioLogicalDevs[static_cast<size_t>(d)];
    if (w.sLogicalDev != l.sLogicalDev || w.nNumChans != l.nNumChans || w.nPhysDevPtr != l.nPhysDevPtr ||
        w.bAutoInclude != l.bAutoInclude || w.sDfltDBTrim != l.sDfltDBTrim || w.sDfltDBLevel != l.sDfltDBLevel ||
        w.fDfltPan != l.fDfltPan)
      return true;
    if (!named(w.sLogicalDev)) continue;
    const tyPair p = devicesOf(kGrpAudio, w.sLogicalDev);
    if (mappingDiffers(p) || p.edited()->sOutputs != p.live()->sOutputs) return true;
    if (outputGainsDiffer(p.edited()->sDevDBLevel, p.live()->sDevDBLevel)) gbOutputGainChgsPending = true;
  }
  return false;
}

bool videoAudioDiffers() {
  for (size_t d = 0; d < grProdForDevChgs.aVidAudLogicalDevs.size(); d++) {
    const tyVidAudLogicalDev& w = grProdForDevChgs.aVidAudLogicalDevs[d];
    const tyVidAudLogicalDev& l = grProd.aVidAudLogicalDevs[d];
    if (w.sLogicalDev != l.sLogicalDev || w.nPhysDevPtr != l.nPhysDevPtr || w.bAutoInclude != l.bAutoInclude ||
        w.sDfltDBTrim != l.sDfltDBTrim || w.sDfltDBLevel != l.sDfltDBLevel || w.fDfltPan != l.fDfltPan)
      return true;
    if (!named(w.sLogicalDev)) continue;
    const tyPair p = devicesOf(kGrpVidAud, w.sLogicalDev);
    if (mappingDiffers(p)) return true;
    if (outputGainsDiffer(p.edited()->sDevDBLevel, p.live()->sDevDBLevel)) gbOutputGainChgsPending = true;
  }
  return false;
}

bool liveInputsDiffer() {
  for (int d = 0; d < liveInputLimit(); d++) {
    const tyLiveInputLogicalDev& w = grProdForDevChgs.aLiveInputLogicalDevs[static_cast<size_t>(d)];
    const tyLiveInputLogicalDev& l = grProd.aLiveInputLogicalDevs[static_cast<size_t>(d)];
    if (w.sLogicalDev != l.sLogicalDev) return true;
    if (!named(w.sLogicalDev)) continue;
    // An input bound to no inputs of this computer keeps an empty range
    // whatever its channels, so the count itself is compared.
    if (w.nNumInputChans != l.nNumInputChans || w.sDfltInputDevDBLevel != l.sDfltInputDevDBLevel) return true;
    const tyPair p = devicesOf(kGrpLive, w.sLogicalDev);
    if (mappingDiffers(p) || p.edited()->sInputs != p.live()->sInputs) return true;
    if (p.edited()->sInputDBLevel != p.live()->sInputDBLevel) gbInputGainChgsPending = true;
  }
  return false;
}

bool inputGroupsDiffer() {
  for (size_t g = 0; g < grProdForDevChgs.aInGrps.size(); g++) {
    const tyInGrp& w = grProdForDevChgs.aInGrps[g];
    const tyInGrp& l = grProd.aInGrps[g];
    if (w.sInGrpName != l.sInGrpName) return true;
    if (!named(w.sInGrpName)) continue;
    for (int m = 0; m < liveInputLimit(); m++) {
      const tyInGrpDev& wm = w.aInGrpDev[static_cast<size_t>(m)];
      const tyInGrpDev& lm = l.aInGrpDev[static_cast<size_t>(m)];
      if (wm.nDevType != lm.nDevType || (wm.nDevType != -1 && wm.sLogicalDev != lm.sLogicalDev)) return true;
    }
  }
  return false;
}

bool lightingDiffers() {
  for (size_t d = 0; d < grProdForDevChgs.aLightingLogicalDevs.size(); d++) {
    const tyLightingLogicalDev& w = grProdForDevChgs.aLightingLogicalDevs[d];
    const tyLightingLogicalDev& l = grProd.aLightingLogicalDevs[d];
    if (w.nDevType != l.nDevType || w.sLogicalDev != l.sLogicalDev) return true;
    if (!named(w.sLogicalDev)) continue;
    const tyPair p = devicesOf(kGrpLighting, w.sLogicalDev);
    if (mappingDiffers(p)) return true;
    if (w.nDevType == kDevDMXOut && p.edited()->nDMXPort != p.live()->nDMXPort) return true;
  }
  return false;
}

bool networkOutDiffers(const tyCtrlSendLogicalDev& w, const tyCtrlSendLogicalDev& l, const tyPair& p) {
  if (w.nNetworkProtocol != l.nNetworkProtocol || w.nNetworkRole != l.nNetworkRole) return true;
  if (addressDiffers(w.nNetworkRole, p)) return true;
  if (w.nRemoteDev != l.nRemoteDev || w.bReplyMsgAddCR != l.bReplyMsgAddCR || w.bReplyMsgAddLF != l.bReplyMsgAddLF)
    return true;
  for (size_t r = 0; r < w.aMsgResponse.size(); r++) {
    const tyMsgResponse& a = w.aMsgResponse[r];
    const tyMsgResponse& b = l.aMsgResponse[r];
    if (a.sReceiveMsg != b.sReceiveMsg || a.nMsgAction != b.nMsgAction || a.sReplyMsg != b.sReplyMsg) return true;
  }
  return w.nDelayBeforeReloadNames != l.nDelayBeforeReloadNames;
}

bool controlSendDiffers() {
  for (size_t d = 0; d < grProdForDevChgs.aCtrlSendLogicalDevs.size(); d++) {
    const tyCtrlSendLogicalDev& w = grProdForDevChgs.aCtrlSendLogicalDevs[d];
    const tyCtrlSendLogicalDev& l = grProd.aCtrlSendLogicalDevs[d];
    if (w.nDevType != l.nDevType || w.sLogicalDev != l.sLogicalDev) return true;
    if (!named(w.sLogicalDev)) continue;
    if (w.nDevType == kDevMIDIOut && w.bForMTC != l.bForMTC) return true;
    const tyPair p = devicesOf(kGrpCtrlSend, w.sLogicalDev);
    if (mappingDiffers(p)) return true;
    if (w.nDevType == kDevRS232Out && serialDiffers(w, l)) return true;
    if (w.nDevType == kDevNetworkOut && networkOutDiffers(w, l, p)) return true;
    if (w.nDevType == kDevHTTP && w.sHTTPStart != l.sHTTPStart) return true;
  }
  return false;
}

bool midiInDiffers(const tyCueCtrlLogicalDev& w, const tyCueCtrlLogicalDev& l) {
  if (w.nCtrlMethod != l.nCtrlMethod) return true;
  const int m = w.nCtrlMethod;
  if (m == 0 || m == 1) return false;
  if (m == 2 || m == 3)
    return w.nMidiDevId != l.nMidiDevId || w.nMscCommandFormat != l.nMscCommandFormat ||
           (m == 2 && w.nGoMacro != l.nGoMacro);
  if (w.nMidiChannel != l.nMidiChannel) return true;
  for (size_t c = 0; c < w.aMidiCommand.size(); c++) {
    const tyMidiCommand& a = w.aMidiCommand[c];
    const tyMidiCommand& b = l.aMidiCommand[c];
    if (a.nMidiCmd != b.nMidiCmd) return true;
    if (a.nMidiCmd > 0 && (a.nMidiCC != b.nMidiCC || a.nMidiVV != b.nMidiVV)) return true;
  }
  return false;
}

bool networkInDiffers(const tyCueCtrlLogicalDev& w, const tyCueCtrlLogicalDev& l, const tyPair& p) {
  if (w.nNetworkProtocol != l.nNetworkProtocol || w.nNetworkRole != l.nNetworkRole) return true;
  if (addressDiffers(w.nNetworkRole, p) || w.nRemoteDev != l.nRemoteDev) return true;
  if (w.nRemoteDev == 2 || w.nRemoteDev == 3) return w.aX32Btn != l.aX32Btn;
  return w.nNetworkMsgFormat != l.nNetworkMsgFormat;
}

bool cueControlDiffers() {
  for (size_t d = 0; d < grProdForDevChgs.aCueCtrlLogicalDevs.size(); d++) {
    const tyCueCtrlLogicalDev& w = grProdForDevChgs.aCueCtrlLogicalDevs[d];
    const tyCueCtrlLogicalDev& l = grProd.aCueCtrlLogicalDevs[d];
    const tyPair p = devicesOf(kGrpCueCtrl, makeCueCtrlLogicalDevName(static_cast<int>(d)));
    if ((p.edited() != nullptr) != (p.live() != nullptr)) return true;
    if (!p.edited()) continue;
    if (w.nDevType != l.nDevType || physicalDiffers(*p.edited(), *p.live())) return true;
    switch (w.nDevType) {
      case kDevRS232In:
        if (serialDiffers(w, l)) return true;
        break;
      case kDevMIDIIn:
        if (midiInDiffers(w, l)) return true;
        break;
      case kDevNetworkIn:
        if (networkInDiffers(w, l, p)) return true;
        break;
      case kDevDMXIn:
        if (p.edited()->nDMXPort != p.live()->nDMXPort || w.nDMXPref != l.nDMXPref || w.nDMXTrgCtrl != l.nDMXTrgCtrl ||
            w.nDMXTrgValue != l.nDMXTrgValue || dmxChannelsDiffer(w, l))
          return true;
        break;
      default: break;
    }
  }
  return false;
}

}  // namespace

void WEP_setDevChgsBtns() {
  gbOutputGainChgsPending = false;
  gbInputGainChgsPending = false;
  // Video capture has no rows here: there is nothing of it to compare.
  gbDevChgsPending = mapDiffers() || audioOutputsDiffer() || videoAudioDiffers() || liveInputsDiffer() ||
                     inputGroupsDiffer() || lightingDiffers() || controlSendDiffers() || cueControlDiffers();
  if (!gbProdPropertiesLoaded) return;
  const int bEnable = gbDevChgsPending || gbOutputGainChgsPending || gbInputGainChgsPending ? 1 : 0;
  for (int g : {gWEPDev.cmdApplyDevChgs, gWEPDev.cmdUndoDevChgs})
    if (guiIsGadget(g)) setEnabled(g, bEnable);
  // Save As follows the edited map's shape at each change: a device renamed,
  // removed or of another channel count takes it away at once.
  if (guiIsGadget(gWEPDev.cmdSaveAsDevMap)) WEP_setDevMapButtons();
}
