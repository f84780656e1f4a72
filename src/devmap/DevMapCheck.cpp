// Checking a device map against the devices present: every logical device of
// the production has its device in the map, the map's audio driver starts,
// its physical devices are found and can be opened, output and input ranges
// fit, and the control devices are found and active. The work is done on the
// checker copies, so one body serves the live maps and the editor's copies.
#include <algorithm>

#include "audio/VUDisplay.h"
#include "common/Codecs.h"
#include "common/ErrorRecord.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "video/RotateImage.h"
#include "video/TVG.h"
#include "video/XVideoSetup.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"

tyDevMapCheck grDevMapCheck;
std::string gsDevMapCheckMsg;
tyDevMap grDevMapForChecker;
tyDevMap grDevMapCForChecker;
tyProd grProdForChecker;
bool gbCloseCueFileReqd = false;
bool gbChgDevMapReqd = false;

namespace {

constexpr int kDriverSMS = 4;

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// Walks a chain of the checker's devices; the index is checked against the
// array before each step, since a broken chain must not read past it.
template <class Fn>
void forCheckerChain(int nFirst, const char* sProc, Fn fn) {
  for (int d = nFirst; d >= 0;) {
    checkSubscript(d, static_cast<int64_t>(gaDevForChecker.size()) - 1, "gaDevForChecker() ", sProc);
    const int next = gaDevForChecker[d].nNextDevIndex;
    fn(d);
    d = next;
  }
}

void resizeDevArray(std::vector<tyDev>& arr, int64_t nSize, const char* sName, const char* sProc) {
  if (nSize < 0) {
    setGlobalError(7, nSize, 0, std::string(sName) + " " + sProc, sProc);
    raiseProgramError(7);
  }
  arr.resize(static_cast<size_t>(nSize), grDevDef);
}

int physDevCountForDriver(int nDriver) {
  int n = 0;
  for (int i = 0; i < gnPhysicalDevCount && i < static_cast<int>(gaPhysicalDevs.size()); ++i)
    if (gaPhysicalDevs[i].nAudioDriver == nDriver) ++n;
  return n;
}

// Probes the driver's devices; true when at least one was found.
bool probeFinds(int nDriver) {
  loadArrayPhysicalDevs(nDriver, 0);
  return physDevCountForDriver(nDriver) > 0;
}

// -102 or -101 when the user asked, in a question of the audio engine or the
// audio server, to close the production or to review the map; else 0.
int userRequestCode() {
  if (gbCloseCueFileReqd) return -102;
  if (gbChgDevMapReqd) return -101;
  return 0;
}

// A logical device of one group whose map device is missing; the first one
// in slot order, or "" when all are present.
template <class Slots>
std::string firstMissingSlot(const Slots& slots, int nDevGrp, const tyDevMap& map, bool bWithType,
                             bool& bAnyNamed) {
  for (const auto& slot : slots) {
    if (slot.sLogicalDev.empty()) continue;
    if (bWithType && slot.nDevType == -1) continue;
    bAnyNamed = true;
    bool found = false;
    forCheckerChain(map.nFirstDevIndex, "checkDevMapCommon", [&](int d) {
      const tyDev& dev = gaDevForChecker[d];
      if (!found && dev.nDevGrp == nDevGrp && dev.sLogicalDev == slot.sLogicalDev &&
          (!bWithType || dev.nDevType == slot.nDevType))
        found = true;
    });
    if (!found) return slot.sLogicalDev;
  }
  return "";
}

// Logical devices of the production missing from the maps.
int checkLogicalDevsPresent() {
  struct Row { int nDevGrp; const char* sKey; };
  const tyProd& p = grProdForChecker;
  int result = 0;
  auto test = [&](const auto& slots, int nDevGrp, const char* sKey, const tyDevMap& map, bool bWithType,
                  bool& bAnyNamed) {
    if (result != 0) return;
    const std::string missing = firstMissingSlot(slots, nDevGrp, map, bWithType, bAnyNamed);
    if (missing.empty()) return;
    result = -1;
    addDevMapCheckItemForDevGrp(nDevGrp, LangWithParams("DevMap", "DevNotInDevMap", Lang("DevGrp", sKey),
                                                        missing, map.sDevMapName));
  };
  bool unused = false, liveNamed = false;
  test(p.aAudioLogicalDevs, 1, "AudioOutput", grDevMapForChecker, false, unused);
  test(p.aVidAudLogicalDevs, 2, "VideoAudio", grDevMapForChecker, false, unused);
  const bool liveRan = result == 0;
  test(p.aLiveInputLogicalDevs, 6, "LiveInput", grDevMapForChecker, false, liveNamed);
  if (liveRan && liveNamed && grDevMapForChecker.nAudioDriver != kDriverSMS) {
    // Live inputs play only through the audio server.
    result = -1;
    addDevMapCheckItemForDevGrp(6, LangWithParams("DevMap", "RequiresSMS", grDevMapForChecker.sDevMapName));
  }
  test(p.aLightingLogicalDevs, 4, "Lighting", grDevMapCForChecker, false, unused);
  test(p.aCtrlSendLogicalDevs, 5, "CtrlSend", grDevMapCForChecker, false, unused);
  test(p.aCueCtrlLogicalDevs, 7, "CueCtrl", grDevMapCForChecker, true, unused);
  return result;
}

// Under the audio server: builds its ASIO group, asking to retry while
// the server reports a device it holds. False when the group was not built.
bool buildSMSASIOGroup() {
  if (!smsConnectionIsOpen()) openSMSConnection();
  for (;;) {
    createASIOGroup();
    if (grASIOGroup.bGroupCreated) return true;
    if (grASIOGroup.sReply.substr(0, 10) != "ERROR 0500") return false;
    unstickSplashWindow();
    const int answer = jixMessageRequester(
        "JIX Device Mapper",
        grASIOGroup.sReply + "\n\nThis may be because the device is already connected to RU-D.\n"
                             "If so then disconnect the device from RU-D and click Retry.",
        MB_RETRYCANCEL | MB_ICONERROR);
    if (answer == IDCANCEL) return false;
  }
}

// Finds the physical audio device named by the device for the map's
// driver: pass 1 exact over the whole list, then pass 2 looser. Copies the
// library device number of each candidate into the checker's device.
int findPhysAudioDev(int d, int nDriver) {
  for (int pass = 1; pass <= 2; ++pass) {
    for (int q = 0; q < gnPhysicalDevCount && q < static_cast<int>(gaPhysicalDevs.size()); ++q) {
      tyPhysicalDev& phys = gaPhysicalDevs[q];
      if (phys.nAudioDriver != nDriver) continue;
      if (!comparePhysDevDescs(phys.sDesc, gaDevForChecker[d].sPhysicalDev, pass)) continue;
      if (!phys.bInitialized) initDevice(q, 0);
      gaDevForChecker[d].nBassDevice = gaPhysicalDevs[q].nBassDevice;
      if (gaPhysicalDevs[q].nSMSInterface >= 0) return q;
    }
  }
  return -1;
}

// Opens physical device p when it is not open yet; -5 with an item when it
// cannot be opened.
int initPhysDevForCheck(int d, const tyDev& local, int p) {
  if (gaPhysicalDevs[p].bInitialized) return 0;
  if (initDevice(p, 0) == 0) {
    gaDevForChecker[d].nBassDevice = gaPhysicalDevs[p].nBassDevice;
    return 0;
  }
  addDevMapCheckItem(local, "Device " + quoted(local.sPhysicalDev) +
                                " cannot be initialized (not connected or not started?)");
  return -5;
}

// The outputs a device is checked on. A device merged into another that
// uses the same ASIO outputs takes that device's channel count for the
// shared mixer while the devices are open; its own range is the one it keeps.
int ownOutputChans(const tyDev& dev) {
  return dev.nMergedIntoDevPtr >= 0 ? getNumChansFromRange(dev.sOutputs) : dev.nNrOfOutputChans;
}

int checkAudioOutput(int d, bool bSMS) {
  tyDev local = gaDevForChecker[d];
  local.nNrOfOutputChans = ownOutputChans(local);
  const int driver = grDevMapForChecker.nAudioDriver;
  if (local.sPhysicalDev.empty()) {
    addDevMapCheckItem(local, LangWithParams("DevMap", "PhysDevBlank", decodeDevTypeL(local.nDevType),
                                             local.sLogicalDev));
    return -2;
  }
  const int p = findPhysAudioDev(d, driver);
  if (p < 0) {
    addDevMapCheckItem(local, LangWithParams("DevMap", "DevNotFound", quoted(local.sPhysicalDev)));
    return -3;
  }
  if (local.nFirst1BasedOutputChan < 1) {
    addDevMapCheckItem(local, LangWithParams("DevMap", "OutsBlank", decodeDevTypeL(local.nDevType),
                                             local.sLogicalDev));
    return -4;
  }
  if (int r = initPhysDevForCheck(d, local, p); r != 0) return r;
  // On the audio server a device has its own interface's outputs, as many as
  // the group kept: past them it would sound on the next interface.
  const int n = bSMS ? std::min(grASIOGroup.nGroupOutputs, gaPhysicalDevs[p].nOutputs) : gaPhysicalDevs[p].nOutputs;
  const int last = local.nFirst1BasedOutputChan + local.nNrOfOutputChans - 1;
  bool fits = n >= last;
  if (!fits && bSMS && local.nNrOfOutputChans <= n && local.nFirst1BasedOutputChan >= 1) {
    // On the audio server the range is tried lower down, two outputs at a
    // time; the device keeps its own channels.
    int first = local.nFirst1BasedOutputChan;
    while (first >= 1 && first + local.nNrOfOutputChans - 1 > n) first -= 2;
    fits = true;
  }
  if (!fits) {
    addDevMapCheckItem(local, "Insufficient outputs available on " + quoted(local.sPhysicalDev) +
                                  ". Require at least " + std::to_string(last) + " but only " +
                                  std::to_string(n) + " available.");
    return -6;
  }
  if (driver == 1 && !checkDevMapForCheckerDSOutputsUsed(local, p)) {
    addDevMapCheckItem(local, "");
    return -61;
  }
  return 0;
}

int checkVideoAudio(int d) {
  const tyDev local = gaDevForChecker[d];
  if (local.sPhysicalDev.empty()) {
    addDevMapCheckItem(local, LangWithParams("DevMap", "PhysDevBlank", decodeDevTypeL(local.nDevType),
                                             local.sLogicalDev));
    return -2;
  }
  for (int pass = 1; pass <= 2; ++pass)
    for (int q = 0; q < static_cast<int>(gaVideoAudioDevs.size()); ++q)
      if (comparePhysDevDescs(gaVideoAudioDevs[q].sVidAudName, local.sPhysicalDev, pass)) {
        if (!gaVideoAudioDevs[q].bInitialized) initVidAudDevice(q);
        return 0;
      }
  if (local.sPhysicalDev == "Windows Default Sound Device") return 0;
  addDevMapCheckItem(local, LangWithParams("DevMap", "DevNotFound", quoted(local.sPhysicalDev)));
  return -3;
}

int checkLiveInput(int d, bool bSMS) {
  const tyDev local = gaDevForChecker[d];
  if (local.sPhysicalDev.empty()) {
    // Reported for the group only: a live input without a device is shown in
    // the editor, not as an item of its own.
    if (gsDevMapCheckMsg.empty())
      gsDevMapCheckMsg = LangWithParams("DevMap", "PhysDevBlank", decodeDevTypeL(local.nDevType), local.sLogicalDev);
    grDevMapCheck.bDevGrpInError[6] = true;
    return -2;
  }
  const int p = findPhysAudioDev(d, grDevMapForChecker.nAudioDriver);
  if (p < 0) {
    addDevMapCheckItem(local, LangWithParams("DevMap", "DevNotFound", quoted(local.sPhysicalDev)));
    return -3;
  }
  if (local.nFirst1BasedInputChan < 1) {
    addDevMapCheckItem(local, LangWithParams("DevMap", "InputChanBlank", decodeDevTypeL(local.nDevType),
                                             local.sLogicalDev));
    return -4;
  }
  if (int r = initPhysDevForCheck(d, local, p); r != 0) return r;
  // As for the outputs: on the audio server a live input has its own
  // interface's inputs, past which it would take the next interface's.
  const int n = bSMS ? std::min(grASIOGroup.nGroupInputs, gaPhysicalDevs[p].nInputs) : gaPhysicalDevs[p].nInputs;
  const int last = local.nFirst1BasedInputChan + local.nNrOfInputChans - 1;
  if (n < last) {
    addDevMapCheckItem(local, "Insufficient Inputs available on " + local.sPhysicalDev + ". Require at least " +
                                  std::to_string(last) + " but only " + std::to_string(n) + " available.");
    return -6;
  }
  return 0;
}

// The devices of the map under test.
int checkMapDevices(bool bSMS) {
  int result = 0;
  forCheckerChain(grDevMapForChecker.nFirstDevIndex, "checkDevMapCommon", [&](int d) {
    const tyDev& dev = gaDevForChecker[d];
    int r = 0;
    if (!dev.bIgnoreDevThisRun) {
      if (dev.nDevGrp == 1 && dev.nDevType == 0) r = checkAudioOutput(d, bSMS);
      else if (dev.nDevGrp == 2 && dev.nDevType == 2) r = checkVideoAudio(d);
      else if (dev.nDevGrp == 6 && dev.nDevType == 13) r = checkLiveInput(d, bSMS);
    }
    gaDevForChecker[d].nDevState = r == 0 ? 1 : 2;
    if (result == 0) result = r;
  });
  return result;
}

std::string ctrlDisplayName(const tyDev& dev) {
  if (dev.nDevType == 4 || dev.nDevType == 12) {
    if (dev.nDMXNumSerial != 0) return quoted(dev.sPhysicalDev + " (" + std::to_string(dev.nDMXNumSerial) + ")");
    if (!dev.sDMXSerial.empty()) return quoted(dev.sPhysicalDev + " (" + dev.sDMXSerial + ")");
  }
  return quoted(dev.sPhysicalDev);
}

// A serial port for control send (type 6) or cue control (type 10): found,
// opened when needed and marked for its direction.
int checkSerialDev(const tyDev& local, int nNotActive) {
  const int p = getRS232ControlIndexForRS232PortAddress(local.sPhysicalDev, local.bDummy);
  if (p < 0) return -3;
  if (!gaRS232Control[p].bInitialized) initRS232Device(p, local.nDevType);
  if (!gaRS232Control[p].bInitialized) return nNotActive;
  markRS232PortUse(p, local.nDevType == 6 ? JIX_DEVTYPE_RS232_OUT : JIX_DEVTYPE_RS232_IN);
  return 0;
}

// Each device is judged by its own entry: a TCP and a UDP device of one host
// and port share a description, and the first one's entry would answer for
// the other.
int checkNetworkDev(const tyDev& local, int nNotActive, bool bForDevChgs) {
  const int p = networkEntryFor(local, bForDevChgs);
  if (p < 0) return -3;
  if (!gaNetworkControl[p].bNetworkDevInitialized) startNetwork(p, bForDevChgs);
  if (!gaNetworkControl[p].bNetworkDevInitialized && !gaNetworkControl[p].bDummy) return nNotActive;
  return 0;
}

int checkCtrlDev(const tyDev& local, bool bForDevChgs) {
  const int grp = local.nDevGrp, type = local.nDevType;
  if ((grp == 4 || grp == 5) && local.sPhysicalDev.empty()) return -2;
  auto dmx = [&] {
    return getDMXDevPtr(local.sPhysicalDev, local.sDMXSerial, local.nDMXNumSerial, local.bDummy) < 0 ? -3 : 0;
  };
  if (grp == 4 && type == 4) return dmx();
  if (grp == 5) {
    switch (type) {
      case 5: return getMidiOutPortNo(local.sPhysicalDev, local.bDummy) < 0 ? -3 : 0;
      case 6: return checkSerialDev(local, -7);
      case 7: return checkNetworkDev(local, -8, bForDevChgs);
      case 4: return dmx();
      default: return 0;  // HTTP requests and others: nothing to look up
    }
  }
  if (grp == 7) {
    switch (type) {
      case 9: return getMidiInPortNo(local.sPhysicalDev, local.bDummy) < 0 ? -3 : 0;
      case 10: return checkSerialDev(local, -11);
      case 11: return checkNetworkDev(local, -12, bForDevChgs);
      case 12: return dmx();
      default: return 0;
    }
  }
  return 0;
}

// The devices of the control map.
int checkCtrlMapDevices(bool bForDevChgs) {
  int result = 0;
  forCheckerChain(grDevMapCForChecker.nFirstDevIndex, "checkDevMapCommon", [&](int d) {
    const tyDev local = gaDevForChecker[d];
    int r = 0;
    if (!local.bIgnoreDevThisRun) {
      r = checkCtrlDev(local, bForDevChgs);
      if (r == -2)
        addDevMapCheckItem(local, LangWithParams("DevMap", "PhysDevBlank", decodeDevTypeL(local.nDevType),
                                                 local.sLogicalDev));
      else if (r == -3)
        addDevMapCheckItem(local, LangWithParams("DevMap", "DevNotFound", ctrlDisplayName(local)));
      else if (r != 0)
        addDevMapCheckItem(local, LangWithParams("DevMap", "DevNotActive", decodeDevTypeL(local.nDevType),
                                                 local.sPhysicalDev));
    }
    if (r == 0) {
      gaDevForChecker[d].nDevState = local.nDevType == -1 ? 0 : 1;
    } else {
      gaDevForChecker[d].nDevState = 2;
      if (result == 0) result = r;
    }
  });
  return result;
}

void addItem(int nDevGrp, int nDevType, int nDevId, const std::string& sLogicalDev,
             const std::string& sPhysicalDev, const std::string& sMsg) {
  auto& c = grDevMapCheck;
  bool exists = false;
  for (int i = 0; i < c.nCheckItemCount && !exists; ++i)
    exists = c.aCheckItem[i].nDevGrp == nDevGrp && c.aCheckItem[i].nDevId == nDevId;
  if (!exists) {
    const int n = c.nCheckItemCount;
    if (n >= static_cast<int>(c.aCheckItem.size())) c.aCheckItem.resize(n + 1 + 5);
    c.aCheckItem[n] = {nDevGrp, nDevType, nDevId, sLogicalDev, sPhysicalDev, sMsg};
    c.nCheckItemCount = n + 1;
    if (nDevGrp >= 0 && nDevGrp < static_cast<int>(c.bDevGrpInError.size())) c.bDevGrpInError[nDevGrp] = true;
  }
  if (gsDevMapCheckMsg.empty()) gsDevMapCheckMsg = sMsg;
}

}  // namespace

void addDevMapCheckItem(const tyDev& rDev, const std::string& sMsg) {
  addItem(rDev.nDevGrp, rDev.nDevType, rDev.nDevId, rDev.sLogicalDev, rDev.sPhysicalDev, sMsg);
}

void addDevMapCheckItemForDevGrp(int nDevGrp, const std::string& sMsg) {
  addItem(nDevGrp, -1, -1, "", "", sMsg);
}

void setIgnoreDevThisRunInds() { setIgnoreDevThisRunIndsFor(grDevMapCheck); }

void setIgnoreDevThisRunIndsFor(const tyDevMapCheck& check) {
  for (int i = 0; i < check.nCheckItemCount; ++i) {
    const tyDevMapCheckItem& item = check.aCheckItem[i];
    if (item.nDevId < 0) continue;  // an item of a whole group
    const int d = getDevMapDevPtrDevId(item.nDevGrp, item.nDevId);
    if (d >= 0) gaDev[d].bIgnoreDevThisRun = true;
  }
}

void clearIgnoreDevThisRunInds() {
  for (auto& dev : gaDev) dev.bIgnoreDevThisRun = false;
}

void setBassInfoInDevMapForChecker() {
  forCheckerChain(grDevMapForChecker.nFirstDevIndex, "setBassInfoInDevMapForChecker", [](int d) {
    tyDev& dev = gaDevForChecker[d];
    if (dev.nDevType != 0) return;
    dev.nBassDevice = -1;
    dev.nBassSpeakerFlags = 0;
    dev.bASIODev = false;
    if (dev.sLogicalDev.empty() || dev.bIgnoreDevThisRun || dev.nPhysDevPtr < 0 ||
        dev.nPhysDevPtr >= static_cast<int>(gaPhysicalDevs.size()))
      return;
    const tyPhysicalDev& q = gaPhysicalDevs[dev.nPhysDevPtr];
    dev.nBassDevice = q.nBassDevice;
    dev.bASIODev = q.bASIODev;
    const int n = q.nOutputs;
    if (dev.nFirst1BasedOutputChan <= 0 || dev.nNrOfOutputChans >= n ||
        (dev.nNrOfOutputChans != 1 && dev.nNrOfOutputChans != 2))
      return;
    int pair = (dev.nFirst1BasedOutputChan - 1) / 2 + 1;
    if (grDriverSettings.bSwap34with56 && !dev.bASIODev && (n == 6 || n == 8)) {
      if (pair == 2) pair = 3;
      else if (pair == 3) pair = 2;
    }
    int flags = pair * 0x1000000;
    if (dev.nNrOfOutputChans == 1) flags += dev.nFirst1BasedOutputChan % 2 == 1 ? 0x10000000 : 0x20000000;
    dev.nBassSpeakerFlags = flags;
  });
}

bool checkDevMapForCheckerDSOutputsUsed(const tyDev& rDev, int nPhysDevPtr) {
  if (rDev.sOutputs.empty()) return true;
  const int c = rDev.nNrOfOutputChans;
  const tyPhysicalDev& q = gaPhysicalDevs[nPhysDevPtr];
  std::string list = ";";
  if (!q.bASIODev && q.nOutputs == 2) {
    list += c == 1 ? "L;R;1;2;" : "L-R;1-2;";
  } else {
    for (int n = 1; n <= q.nOutputs - c + 1; ++n)
      list += (c == 1 ? std::to_string(n) : std::to_string(n) + "-" + std::to_string(n + c - 1)) + ";";
    list += c == 1 ? "L;R;" : "L-R;";
  }
  return list.find(";" + rDev.sOutputs + ";") != std::string::npos;
}

bool checkDevMapForCheckerSMSOutputsUsed() {
  std::vector<int> used(21, 0);
  int lowest = 0, highest = 0;
  auto forOutputDevs = [](auto fn) {
    forCheckerChain(grDevMapForChecker.nFirstDevIndex, "checkDevMapForCheckerSMSOutputsUsed", [&](int d) {
      const tyDev& dev = gaDevForChecker[d];
      if (!dev.sLogicalDev.empty() && dev.nDevType == 0) fn(d);
    });
  };
  // A device whose outputs are not chosen yet (first output 0) holds none of
  // the server's outputs: counted, it pushed a device on the last outputs
  // offered past them.
  forOutputDevs([&](int d) {
    const tyDev& dev = gaDevForChecker[d];
    const int first = dev.nFirst1BasedOutputChan, last = first + dev.nNrOfOutputChans - 1;
    if (first < 1) return;
    if (last >= static_cast<int>(used.size())) used.resize(last + 20 + 1, 0);
    for (int o = first; o <= last; ++o) used[o] = 1;
    if (lowest == 0 || first < lowest) lowest = first;
    if (last > highest) highest = last;
  });
  // Outputs beyond the first S in use are more than the server offers;
  // outputs shared by several devices count once. S is what the server
  // reported, not the outputs the map in force happens to use (the meters'
  // list), which a map being checked may well exceed.
  std::vector<bool> surplus(used.size(), false);
  int count = 0;
  for (int o = std::max(lowest, 0); o <= highest && o < static_cast<int>(used.size()); ++o)
    if (used[o] && ++count > grSMSInfo.nOutputs) surplus[o] = true;
  bool ok = true;
  forOutputDevs([&](int d) {
    tyDev& dev = gaDevForChecker[d];
    if (dev.nDevState != 1) return;
    const int first = dev.nFirst1BasedOutputChan, last = first + dev.nNrOfOutputChans - 1;
    for (int o = std::max(first, 1); o <= last; ++o)
      if (o < static_cast<int>(surplus.size()) && surplus[o]) {
        dev.nDevState = 2;
        ok = false;
        break;
      }
  });
  return ok;
}

int checkDevMapCommon(bool bForDevChgs) {
  const int cursor = getMouseCursor();
  setMouseCursorBusy();
  gsDevMapCheckMsg.clear();
  grDevMapCheck = tyDevMapCheck{};
  int result = checkLogicalDevsPresent();

  const int driver = grDevMapForChecker.nAudioDriver;
  const bool bSMS = driver == kDriverSMS;
  if (driver >= 1 && driver <= 3) {
    setBassInfoInDevMapForChecker();
  } else if (bSMS && !buildSMSASIOGroup()) {
    gsDevMapCheckMsg = grASIOGroup.sReply;
    setMouseCursor(cursor);
    addDevMapCheckItemForDevGrp(1, Lang("Errors", "CannotCreateASIOGroup"));
    result = -10;
  }

  const int rDevs = checkMapDevices(bSMS);
  if (result == 0) result = rDevs;
  const int rCtrl = checkCtrlMapDevices(bForDevChgs);
  if (result == 0) result = rCtrl;

  if (bSMS && !checkDevMapForCheckerSMSOutputsUsed()) {
    addDevMapCheckItemForDevGrp(1, "More outputs assigned than available - please adjust mappings to use no more than " +
                                       std::to_string(grSMSInfo.nOutputs) + " outputs.");
    result = -9;
  }
  const std::string mtc = checkMTCIntegrity(grProdForChecker);
  if (!mtc.empty()) {
    if (gsDevMapCheckMsg.empty()) gsDevMapCheckMsg = mtc;
    result = -10;
  }
  setMouseCursor(cursor);
  return result;
}

int checkDevMap(int nDevMapPtr, int nDevMapCPtr) {
  gsDevMapCheckMsg.clear();
  if (nDevMapPtr < 0 || nDevMapCPtr < 0) return 0;
  int d = gaDevMap[nDevMapPtr].nAudioDriver;
  const int inForce = initBassForAudioDriver(d);
  if (inForce < 0) {
    if (int r = userRequestCode()) return r;
    return inForce == -1 ? -102 : -101;
  }
  if (inForce != d) {
    d = inForce;
    gaDevMap[nDevMapPtr].nAudioDriver = d;
  }
  if (!probeFinds(d)) {
    if (int r = userRequestCode()) return r;
    if (gnCurrAudioDriver != d) {
      if (probeFinds(gnCurrAudioDriver)) gaDevMap[nDevMapPtr].nAudioDriver = gnCurrAudioDriver;
      else if (int r = userRequestCode()) return r;
    }
  }
  updateDevMapPhysicalDevPtrs();
  openLightingAndCueCtrlDMXDevsIfReqd();
  listAllDevMaps();

  grDevMapForChecker = gaDevMap[nDevMapPtr];
  grDevMapCForChecker = gaDevMap[nDevMapCPtr];
  resizeDevArray(gaDevForChecker, static_cast<int64_t>(gaDev.size()), "gaDevForChecker()", "checkDevMap");
  for (int i = 0; i <= gnLastDev && i < static_cast<int>(gaDev.size()); ++i) gaDevForChecker[i] = gaDev[i];
  gnLastDevForChecker = gnLastDev;
  grProdForChecker = grProd;

  const int result = checkDevMapCommon(false);

  grProd = grProdForChecker;
  gaDevMap[nDevMapPtr] = grDevMapForChecker;
  gaDevMap[nDevMapCPtr] = grDevMapCForChecker;
  resizeDevArray(gaDev, static_cast<int64_t>(gaDevForChecker.size()), "gaDev()", "checkDevMap");
  for (int i = 0; i <= gnLastDevForChecker && i < static_cast<int>(gaDevForChecker.size()); ++i)
    gaDev[i] = gaDevForChecker[i];
  gnLastDev = gnLastDevForChecker;
  return result;
}
