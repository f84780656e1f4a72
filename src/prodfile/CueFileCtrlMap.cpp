// Binding the production's control-send devices to this computer's ports
// through the control map, with a Retry/Cancel box for the devices not
// found; the line settings of serial control devices; and small lookups
// over the production's logical devices.
#include <algorithm>

#include "audio/VUDisplay.h"
#include "common/Codecs.h"
#include "control/HTTPControl.h"
#include "control/ControlDevices.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Lang.h"
#include "audio/DeviceState.h"
#include "video/TVG.h"
#include "video/fmVideo.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "editor/EditorShared.h"
#include "dialogs/fmImport.h"
#include "dialogs/fmImportCSV.h"
#include "dialogs/fmImportDevs.h"
#include "platform/audio/JixAudio.h"
#include "playback/RunEnables.h"
#include "prodfile/ChangeState.h"
#include "graph/Graph2.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "platform/gui/Gui.h"
#include "platform/net/Serial.h"

namespace {

struct tyMissingCtrlDevs {
  int nCount = 0;
  std::string sList;
  bool bMidi = false, bRS232 = false, bNetwork = false, bDMX = false;
};

// The first port of a table whose name matches, or a dummy port for a
// device bound to the dummy; -1 when none.
template <class Table, class Match>
int findPort(const Table& table, int nLast, bool bDummy, Match match) {
  for (int i = 0; i <= nLast && i < static_cast<int>(table.size()); ++i)
    if (match(table[i]) || (bDummy && table[i].bDummy)) return i;
  return -1;
}

// The network table holds an entry of each device, and two devices of one
// peer (or two dummies) have one description: the entry the device holds
// already, else the first of its description that no other device of the
// map holds. Two devices on one entry would each reload into it and carry
// the other's changes.
int findNetworkEntry(const tyDev& dev, int d, int nMap) {
  const int nLast = std::min(gnLastNetworkControl, static_cast<int>(gaNetworkControl.size()) - 1);
  const auto fits = [&](int i) {
    const tyNetworkControl& n = gaNetworkControl[static_cast<size_t>(i)];
    return n.bExists && !n.bRAIDev && (n.sNetworkDevDesc == dev.sPhysicalDev || (dev.bDummy && n.bDummy));
  };
  const auto heldByAnother = [&](int i) {
    const int nDevs = static_cast<int>(gaDev.size());
    for (int o = gaDevMap[nMap].nFirstDevIndex; o >= 0 && o < nDevs; o = gaDev[o].nNextDevIndex)
      if (o != d && gaDev[o].bExists && (gaDev[o].nDevType == 7 || gaDev[o].nDevType == 11) &&
          gaDev[o].nPhysDevPtr == i)
        return true;
    return false;
  };
  if (dev.nPhysDevPtr >= 0 && dev.nPhysDevPtr <= nLast && fits(dev.nPhysDevPtr)) return dev.nPhysDevPtr;
  for (int i = 0; i <= nLast; ++i)
    if (fits(i) && !heldByAnother(i)) return i;
  return -1;
}

// The ports of the serial cue-control devices take their devices' settings,
// as those of control sends do. They are copied first: a port shared with a
// control send ends with the control send's settings (the device editor
// refuses a shared port whose two settings differ).
void takeCueCtrlSerialSettings(int nMap) {
  for (int d = gaDevMap[nMap].nFirstDevIndex; d >= 0 && d < static_cast<int>(gaDev.size()); d = gaDev[d].nNextDevIndex) {
    const tyDev& dev = gaDev[d];
    if (!dev.bExists || dev.nDevGrp != JIX_DEVGRP_CUE_CTRL || dev.nDevType != JIX_DEVTYPE_RS232_IN ||
        dev.bIgnoreDevThisRun)
      continue;
    const int slot = getProdDevNoForLogicalDev(JIX_DEVGRP_CUE_CTRL, dev.sLogicalDev);
    const int p = getRS232ControlIndexForRS232PortAddress(dev.sPhysicalDev, dev.bDummy);
    if (slot < 0 || p < 0 || p >= static_cast<int>(gaRS232Control.size())) continue;
    takeSerialSettings(gaRS232Control[p], grProd.aCueCtrlLogicalDevs[slot]);
  }
}

// Binds the control-send device d of map nMap; false when its port was not found.
bool bindCtrlSendDev(tyDev& dev, int d, int nMap) {
  int p = -1;
  const int slot = getProdDevNoForLogicalDev(5, dev.sLogicalDev);
  switch (dev.nDevType) {
    case 5:
      p = findPort(gaMidiOutDevice, gnNumMidiOutDevs - 1, dev.bDummy,
                   [&](const tyMidiDevice& m) { return m.sName == dev.sPhysicalDev; });
      if (p >= 0 && slot >= 0) {
        if (grProd.aCtrlSendLogicalDevs[slot].bForMTC) gaMidiOutDevice[p].bMTCSend = true;
        else gaMidiOutDevice[p].bCtrlSend = true;
      }
      break;
    case 6:
      // Letter case is ignored as by the map check, so a map that passes it binds.
      p = getRS232ControlIndexForRS232PortAddress(dev.sPhysicalDev, dev.bDummy);
      if (p >= 0 && slot >= 0) takeSerialSettings(gaRS232Control[p], grProd.aCtrlSendLogicalDevs[slot]);
      break;
    case 7:
      p = findNetworkEntry(dev, d, nMap);
      break;
    case 4:
      p = findPort(gaDMXControl, gnMaxDMXControl, dev.bDummy, [&](const tyDMXControl& d) {
        return d.sPhysicalDev == dev.sPhysicalDev && d.sDMXSerial == dev.sDMXSerial;
      });
      break;
    case 8:
      if (grHTTPControl.sHTTPDevDesc == dev.sPhysicalDev) p = 0;
      break;
    default:
      return true;
  }
  // A port not found leaves the device unbound: the number it had names
  // another port, or none, once the ports are listed again.
  dev.nPhysDevPtr = p;
  return p >= 0;
}

tyMissingCtrlDevs bindCtrlSendDevs(int nMap) {
  tyMissingCtrlDevs missing;
  for (int d = gaDevMap[nMap].nFirstDevIndex; d >= 0 && d < static_cast<int>(gaDev.size()); d = gaDev[d].nNextDevIndex) {
    tyDev& dev = gaDev[d];
    if (!dev.bExists || dev.nDevGrp != 5 || dev.nDevType == -1 || dev.bIgnoreDevThisRun) continue;
    if (bindCtrlSendDev(dev, d, nMap) || dev.sPhysicalDev.empty()) continue;
    ++missing.nCount;
    missing.sList += "|" + dev.sPhysicalDev + " (assigned to " + dev.sLogicalDev + ")";
    missing.bMidi |= dev.nDevType == 5;
    missing.bRS232 |= dev.nDevType == 6;
    missing.bNetwork |= dev.nDevType == 7;
    missing.bDMX |= dev.nDevType == 4;
  }
  return missing;
}

int askAboutMissing(const tyMissingCtrlDevs& missing) {
  const int cursor = getMouseCursor();
  setMouseCursorNormal();
  const bool modal = gbModalDisplayed;
  gbModalDisplayed = true;
  unstickSplashWindow();
  std::string file = gsCueFile;
  if (const size_t slash = file.find_last_of("/\\"); slash != std::string::npos) file.erase(0, slash + 1);
  const std::string text =
      file + "|" + LangWithParams("DevMap", "DevsNotFound", decodeDevGrpL(5)) + "|" + missing.sList + "|";
  const int answer = OptionRequester(0, 0, text, "Retry|Cancel", 100, GUI_ICON_WARNING, 0, "");
  gbModalDisplayed = modal;
  setMouseCursor(cursor);
  return answer;
}

bool anyMidiPortOpen() {
  for (const tyMidiDevice& port : gaMidiInDevice)
    if (port.hMidiIn) return true;
  for (const tyMidiDevice& port : gaMidiOutDevice)
    if (port.hMidiOut) return true;
  return false;
}

bool anySerialPortOpen() {
  for (const tyRS232Control& port : gaRS232Control)
    if (serialIsPortOpen(port.nSerialPortNo)) return true;
  return false;
}

}  // namespace

int mapCtrlLogicalDevsToPhysicalDevs() {
  const int map = grProd.nDevMapCPtr;
  if (map < 0 || map >= static_cast<int>(gaDevMap.size())) return 0;
  gbMappingDevs = true;
  for (auto& port : gaMidiOutDevice) port.bCtrlSend = port.bMTCSend = false;
  int nMissing = 0;
  bool bReopenMidi = false, bReopenSerial = false;
  for (;;) {
    takeCueCtrlSerialSettings(map);
    const tyMissingCtrlDevs missing = bindCtrlSendDevs(map);
    nMissing = missing.nCount;
    if (missing.nCount == 0) break;
    const int answer = askAboutMissing(missing);
    // A box that could not be shown at all gives up rather than ask again
    // without an answer.
    if (answer == 2 || answer < 0) break;
    if (answer == 1) {
      if (missing.bMidi) {
        // Listing the ports again closes them all: ports a running
        // production had open (cue control, the surface, control sends)
        // are opened again once the devices are bound. A load opens its
        // ports afterwards by itself.
        bReopenMidi |= !gbLoadingCueFile && anyMidiPortOpen();
        loadArrayMidiDevs();
      }
      if (missing.bRS232) {
        // So does listing the serial ports again. The receiving thread is
        // stopped first (a port it waits on cannot be opened again at
        // once); the binding below opens the ports before the devices' line
        // settings are taken, which are set on them at the end.
        if (!gbLoadingCueFile && anySerialPortOpen()) {
          bReopenSerial = true;
          closeRS232();
        }
        initRS232Control();
        // The serial cue-control devices were bound to the ports as listed
        // before: a port plugged in meanwhile moves the others' places.
        initDevicesWhereReqd();
      }
      // Network entries and DMX interfaces are rebuilt from the map.
      if (missing.bNetwork) loadNetworkControl(0);
      if (missing.bDMX) loadDMXControl(0);
    }
  }
  if (bReopenMidi) openMidiControlDevices(0);
  if (bReopenSerial) {
    // As the ports open after a load, but without the question about ports
    // that control sends lack: a device change asks it as it opens its
    // devices afterwards, and it would be asked twice.
    setRS232InOutInds(false);
    setRS232Enabled(0);
    startRS232();
  }
  setLogicalDevsDerivedFields();
  gbMappingDevs = false;
  return nMissing;
}

int getDevNoForLogicalDev(int pAudPtr, const std::string& sLogicalDev, const std::string& sTracks) {
  if (pAudPtr < 0 || pAudPtr >= aAud.size()) return -1;
  const tyAud& a = aAud[pAudPtr];
  for (int d = std::max(a.nFirstDev, 0); d <= a.nLastDev && d < static_cast<int>(a.sLogicalDev.size()); ++d)
    if (a.sLogicalDev[d] == sLogicalDev && a.sTracks[d] == sTracks) return d;
  return -1;
}

int getPanAvailableForLogicalDev(const std::string& sLogicalDev) {
  return getNrOfOutputChansForLogicalDev(sLogicalDev) == 2 ? 1 : 0;
}

int getDevTypeFromLogicalDev(tyProd& rProd, int nDevGrp, const std::string& sLogicalDev) {
  if (sLogicalDev.empty()) return -1;
  if (nDevGrp == 4) {
    for (const auto& dev : rProd.aLightingLogicalDevs)
      if (dev.sLogicalDev == sLogicalDev) return dev.nDevType;
    return -1;
  }
  if (nDevGrp != 5) return -1;
  for (const auto& dev : rProd.aCtrlSendLogicalDevs)
    if (dev.sLogicalDev == sLogicalDev) {
      if (dev.nDevType != -1) return dev.nDevType;
      break;
    }
  // A control message naming a device that the header did not declare
  // declares it as a serial output.
  for (auto& dev : rProd.aCtrlSendLogicalDevs)
    if (dev.sLogicalDev.empty() || (dev.sLogicalDev == sLogicalDev && dev.nDevType == -1)) {
      dev.nDevId = ++gnLastDevId;
      dev.sLogicalDev = sLogicalDev;
      dev.nDevType = 6;
      return 6;
    }
  return -1;
}
