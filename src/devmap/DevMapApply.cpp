// Bringing a map's devices up to date after the map was read, chosen or
// changed: the indexes of the devices in this computer's device lists, the
// control ports the production needs, the DMX interfaces, the default
// video-audio device.
#include <algorithm>
#include <vector>

#include "audio/VUDisplay.h"
#include "common/ErrorRecord.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "audio/DeviceState.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "editor/EditorShared.h"
#include "dialogs/fmImport.h"
#include "dialogs/fmImportDevs.h"
#include "platform/audio/JixAudio.h"
#include "prodfile/ChangeState.h"
#include "graph/Graph2.h"
#include "playback/RunEnables.h"
#include "playback/Threads.h"
#include "model/SharedConsts.h"
#include "startup/Globals.h"
#include "startup/StartUpPhases.h"
#include "video/TVG.h"
#include "video/XVideoSetup.h"

namespace {

// Walks one map's chain, checking each index against the array first.
template <class Fn>
void forChain(std::vector<tyDev>& devs, int nFirst, const char* sProc, Fn fn) {
  for (int d = nFirst; d >= 0;) {
    checkSubscript(d, static_cast<int64_t>(devs.size()) - 1, "gaDev() ", sProc);
    const int next = devs[d].nNextDevIndex;
    fn(devs[d]);
    d = next;
  }
}

// Opens a serial port for one direction and marks it in use for it.
void bindSerialDev(tyDev& dev, bool bCueCtrl) {
  dev.nPhysDevPtr = getRS232ControlIndexForRS232PortAddress(dev.sPhysicalDev, dev.bDummy);
  const int p = dev.nPhysDevPtr;
  if (p < 0 || p >= static_cast<int>(gaRS232Control.size())) return;
  if (!gaRS232Control[p].bInitialized) initRS232Device(p, bCueCtrl ? 10 : 6);
  if (!gaRS232Control[p].bInitialized) return;
  markRS232PortUse(p, bCueCtrl ? JIX_DEVTYPE_RS232_IN : JIX_DEVTYPE_RS232_OUT);
}

void updateMapsOf(std::vector<tyDevMap>& maps, int nLastMap, std::vector<tyDev>& devs) {
  for (int m = 0; m <= nLastMap && m < static_cast<int>(maps.size()); ++m) {
    const int driver = maps[m].nAudioDriver;
    forChain(devs, maps[m].nFirstDevIndex, "updateDevMapPhysicalDevPtrs", [&](tyDev& dev) {
      if (!dev.bExists) return;
      if (dev.sPhysicalDev.empty()) {
        dev.nPhysDevPtr = -1;
        return;
      }
      switch (dev.nDevType) {
        case 0: case 2: case 13:
          dev.nPhysDevPtr = getPhysicalDevPtr(dev.nDevType, dev.sPhysicalDev, driver, "", 0, dev.bDummy);
          break;
        case 9:
          dev.nMidiPortNo = getMidiInPortNo(dev.sPhysicalDev, dev.bDummy);
          break;
        case 4: case 12:
          dev.nPhysDevPtr = getDMXDevPtr(dev.sPhysicalDev, dev.sDMXSerial, dev.nDMXNumSerial, dev.bDummy);
          break;
        default:
          break;
      }
    });
  }
}

std::string vidAudName(int n) {
  return n >= 0 && n < static_cast<int>(gaVideoAudioDevs.size()) ? gaVideoAudioDevs[n].sVidAudName : "";
}

}  // namespace

// A network device's entry of the network table: the one the table's loader
// bound it to while that is still its own, else the entry its description
// names. Two devices of one host and port have one description, whose first
// entry is the other device's.
int networkEntryFor(const tyDev& dev, bool bUseEditorCopies) {
  const int p = dev.nPhysDevPtr;
  if (p >= 0 && p <= gnLastNetworkControl && p < static_cast<int>(gaNetworkControl.size())) {
    const tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(p)];
    if (e.bExists && !e.bRAIDev && e.nDevType == dev.nDevType && e.sLogicalDev == dev.sLogicalDev) return p;
  }
  return getNetworkControlPtrForNetworkDevDesc(dev.nDevType, dev.sPhysicalDev, bUseEditorCopies);
}

void initDevicesWhereReqd() {
  const int map = grProd.nDevMapCPtr;
  if (map < 0 || map >= static_cast<int>(gaDevMap.size())) return;
  forChain(gaDev, gaDevMap[map].nFirstDevIndex, "initDevicesWhereReqd", [](tyDev& dev) {
    if (dev.nDevGrp == 5 && dev.nDevType == 6) bindSerialDev(dev, false);
    else if (dev.nDevGrp == 7 && dev.nDevType == 10) bindSerialDev(dev, true);
    else if ((dev.nDevGrp == 5 && dev.nDevType == 7) || (dev.nDevGrp == 7 && dev.nDevType == 11))
      dev.nPhysDevPtr = networkEntryFor(dev, false);
  });
}

void updateDevMapPhysicalDevPtrs() {
  updateMapsOf(gaDevMap, gnLastDevMap, gaDev);
  updateMapsOf(gaDevMapForDevChgs, gnLastDevMapForDevChgs, gaDevForDevChgs);
}

void updateDevMapMidiInPortNos() {
  for (std::vector<tyDev>* devs : {&gaDev, &gaDevForDevChgs})
    for (tyDev& dev : *devs)
      if (dev.bExists && dev.nDevType == JIX_DEVTYPE_MIDI_IN)
        dev.nMidiPortNo = getMidiInPortNo(dev.sPhysicalDev, dev.bDummy);
}

void openLightingAndCueCtrlDMXDevsIfReqd() {
  assertThreadProc(JIX_THREAD_MAIN, "openLightingAndCueCtrlDMXDevsIfReqd");
  if (!gbDMXAvailable) return;
  loadDMXControl(false);
  openDMXDevs();
  setDMXEnabled(0);
}

namespace {

struct tyOutputRange {
  int nPhys, nFirst, nCount;  // nFirst 0-based
};

// The first 0-based output from nFrom on where nCount outputs of device
// nPhys fit without touching an output a kept device uses; -1 when none.
int firstFreeOutput(int nPhys, int nFrom, int nCount, const std::vector<tyOutputRange>& aKept) {
  for (int o = nFrom; o + nCount <= gaPhysicalDevs[nPhys].nOutputs; ++o) {
    bool bFree = true;
    for (const tyOutputRange& k : aKept)
      if (k.nPhys == nPhys && o < k.nFirst + k.nCount && k.nFirst < o + nCount) bFree = false;
    if (bFree) return o;
  }
  return -1;
}

bool keepsBinding(const tyDev& dev, int driver) {
  return dev.nPhysDevPtr >= 0 && dev.nPhysDevPtr < gnPhysicalDevCount &&
         gaPhysicalDevs[dev.nPhysDevPtr].nAudioDriver == driver;
}

}  // namespace

void adjustPhysDevsForNewAudioDriver() {
  const int map = grProdForDevChgs.nDevMapPtr;
  if (map < 0 || map >= static_cast<int>(gaDevMapForDevChgs.size())) return;
  const int driver = gaDevMapForDevChgs[map].nAudioDriver;
  // A device of the driver without outputs (inputs only) takes no output:
  // past the last one with outputs, an output shares that one's outputs.
  auto takesOutputs = [&](int s) {
    return gaPhysDevSorted[s].nAudioDriver == driver && gaPhysDevSorted[s].nOutputs > 0;
  };
  int lastOfDriver = -1;
  for (int s = 0; s < gnPhysDevSortedCount; ++s)
    if (takesOutputs(s)) lastOfDriver = s;
  // An output already on a device of the driver keeps its outputs; the
  // moved ones are placed around them, never on the same outputs.
  std::vector<tyOutputRange> aKept;
  forChain(gaDevForDevChgs, gaDevMapForDevChgs[map].nFirstDevIndex, "adjustPhysDevsForNewAudioDriver",
           [&](tyDev& dev) {
             if (!dev.bExists || dev.nDevType != 0 || !keepsBinding(dev, driver)) return;
             aKept.push_back({dev.nPhysDevPtr, dev.nFirst1BasedOutputChan - 1, dev.nNrOfOutputChans});
             dev.sOutputs = build1BasedOutputRangeString(dev.nFirst1BasedOutputChan, dev.nNrOfOutputChans,
                                                         dev.nPhysDevPtr);
           });
  // The running position in the sorted list, the physical device it stands
  // on and the outputs already handed out there.
  int pos = -1, phys = -1, handedOut = 0;
  forChain(gaDevForDevChgs, gaDevMapForDevChgs[map].nFirstDevIndex, "adjustPhysDevsForNewAudioDriver",
           [&](tyDev& dev) {
             if (!dev.bExists || dev.nDevType != 0 || keepsBinding(dev, driver)) return;
             // Advance to a device of the driver with room for the outputs;
             // at the last one, start again at its first free output.
             int first = -1;
             for (;;) {
               if (phys >= 0) first = firstFreeOutput(phys, handedOut, dev.nNrOfOutputChans, aKept);
               if (first >= 0) break;
               if (pos >= lastOfDriver) {
                 if (phys >= 0) first = std::max(0, firstFreeOutput(phys, 0, dev.nNrOfOutputChans, aKept));
                 break;
               }
               ++pos;
               if (!takesOutputs(pos)) continue;
               phys = gaPhysDevSorted[pos].nPhysDevPtr;
               handedOut = 0;
             }
             if (phys < 0) return;
             dev.nPhysDevPtr = phys;
             dev.sPhysicalDev = gaPhysicalDevs[phys].sDesc;
             dev.nFirst1BasedOutputChan = first + 1;
             dev.sOutputs = build1BasedOutputRangeString(dev.nFirst1BasedOutputChan, dev.nNrOfOutputChans,
                                                         dev.nPhysDevPtr);
             handedOut = first + dev.nNrOfOutputChans;
           });
}

void setDefaultVidAudDeviceIfReqd(bool bPrimaryFile, bool bForDevChgs) {
  std::vector<tyDevMap>* maps = bForDevChgs ? &gaDevMapForDevChgs : bPrimaryFile ? &gaDevMap : &gaDevMapForImport;
  std::vector<tyDev>* devs = bForDevChgs ? &gaDevForDevChgs : bPrimaryFile ? &gaDev : &gaDevForImport;
  const int map = bForDevChgs ? grProdForDevChgs.nDevMapPtr : bPrimaryFile ? grProd.nDevMapPtr : gr2ndProd.nDevMapPtr;
  if (map < 0 || map >= static_cast<int>(maps->size())) return;
  forChain(*devs, (*maps)[map].nFirstDevIndex, "setDefaultVidAudDeviceIfReqd", [&](tyDev& dev) {
    if (dev.nDevType != 2) return;
    if (bPrimaryFile && !bForDevChgs) {
      // A live device whose named renderer is missing keeps its name.
      if (!dev.sPhysicalDev.empty()) return;
      if (dev.nPhysDevPtr == -1) dev.nPhysDevPtr = 0;
      dev.sPhysicalDev = vidAudName(dev.nPhysDevPtr);
    } else if (dev.nPhysDevPtr == -1) {
      dev.nPhysDevPtr = 0;
      dev.sPhysicalDev = vidAudName(0);
    } else if (bForDevChgs && dev.sPhysicalDev.empty()) {
      dev.sPhysicalDev = vidAudName(dev.nPhysDevPtr);
    }
  });
}
