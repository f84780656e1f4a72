// The physical audio devices that the current driver offers on this
// computer: the probes, the display order, lookups by name, the per-item
// devices to ignore during a show, and the merging of map devices that share
// one ASIO device.
#include "devmap/DevMapHandler.h"
#include "audio/AudioDevMap.h"
#include "audio/DeviceState.h"
#include "audio/VUMeters.h"
#include "audio/VUDisplay.h"
#include "platform/audio/JixAudio.h"
#include "common/Levels.h"
#include "common/TextNum.h"
#include "common/StringUtils.h"
#include "control/ControlDevices.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "control/SMSControl.h"
#include "common/DisplayTexts.h"
#include "playback/PreOpen.h"
#include "playback/StopAll.h"
#include "playback/Threads.h"
#include "playback/sam.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/CueFileOlder.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "video/TVG.h"
#include "video/XVideoSetup.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"

#include <algorithm>
#include <climits>
#include <chrono>
#include <thread>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <vector>

// Builds one flat list of audio devices, gaPhysicalDevs, by asking BASS, BASSASIO or the audio
// server what they offer, and answers lookups against it. A probe appends its driver's entries;
// duplicate names are then numbered and gaPhysDevSorted is rebuilt for that one driver, so the
// order of numbering before sorting matters. Entries are referred to by index, which ties
// gnPrimaryPhysDev, nPhysDevPtr in the sorted list and nPhysDevPtr in gaDev to the current layout
// of the list. On top of this sit the passes that choose which device slots an item leaves out,
// and the merging of map devices whose ASIO outputs coincide. redoPhysicalDevs strings the larger
// steps together after a device change: stop, close, reopen, map, then reopen the cues.
std::vector<tyPhysicalDev> gaPhysicalDevs;
// Number of valid entries. The vector itself is usually longer, because it grows in chunks and is
// not shrunk when the count drops, so loops run to this count and not to size().
int gnPhysicalDevCount = 0;
std::vector<tyPhysDevSorted> gaPhysDevSorted;
int gnPhysDevSortedCount = 0;
// Indexed by driver number. loadArrayPhysicalDevs accepts 1 to 4, which stays within the five
// slots.
tyAudioDriverProbe gaAudioDriverProbe[5];
// Index into gaPhysicalDevs, not a BASS device number; -1 while no default device is known. It has
// to be moved or cleared whenever entries are dropped.
int gnPrimaryPhysDev = -1;
int gnLastProbedBassDevice = 0;
// True while loadArrayPhysicalDevs runs; a nested call returns at once instead of appending the
// same devices twice.
bool gbLoadingPhysDevs = false;

namespace {

// Compares in lower case. "creative" and "sb" count only at the start of the name, while "audigy"
// and "blaster" count anywhere. The result keeps such a card from being forced to eight speakers.
bool isCreativeCard(const std::string& sDesc) {
  const std::string s = lowerCaseText(trimBlanks(sDesc));
  return s.compare(0, 8, "creative") == 0 || s.compare(0, 2, "sb") == 0 || s.find("audigy") != std::string::npos ||
         s.find("blaster") != std::string::npos;
}

constexpr size_t kPhysDevChunk = 16;

// A new entry at the end of the list, every field zero or empty.
tyPhysicalDev& appendPhysDev() {
  if (static_cast<size_t>(gnPhysicalDevCount) >= gaPhysicalDevs.size())
    gaPhysicalDevs.resize(static_cast<size_t>(gnPhysicalDevCount) + kPhysDevChunk);
  tyPhysicalDev& d = gaPhysicalDevs[static_cast<size_t>(gnPhysicalDevCount++)];
  // The slot may still hold a device from an earlier probe, since lowering the count leaves old
  // contents in place.
  d = tyPhysicalDev{};
  d.nBassASIODevice = d.nBassDecodeDevice = d.nBassDevice = 0;
  return d;
}

// A device that BASS reports as already initialised is as usable to the probe as one just opened,
// so both codes count as success.
bool initOk() { return BASS_ErrorGetCode() == BASS_OK || BASS_ErrorGetCode() == BASS_ERROR_ALREADY; }

// Describes the BASS device that is current on this thread. A failed query gives 0, which the
// probe does not take for stereo, so no reopening follows.
int speakerCount() {
  BASS_INFO info{};
  return BASS_GetInfo(&info) ? static_cast<int>(info.speakers) : 0;
}

// Opens device n again with speaker flags; true when it now has more than
// two speakers.
bool reopenWithSpeakerFlags(int n, DWORD nFlags, tyPhysicalDev& d) {
  BASS_Free();
  if (!BASS_Init(n, 44100, nFlags, nullptr, nullptr) && !initOk()) return false;
  const int nSpeakers = speakerCount();
  if (nSpeakers <= 2) return false;
  d.nInitFlags = static_cast<int>(nFlags);
  d.nSpeakers = nSpeakers;
  d.nOutputs = nSpeakers;
  return true;
}

// Opening device -1 lets BASS pick the system default, and BASS_GetDevice then tells its real
// number. If that open fails, device 1 is assumed.
int defaultDSDevice() {
  if (!BASS_Init(-1, 44100, 0, nullptr, nullptr)) return 1;
  const int n = static_cast<int>(BASS_GetDevice());
  BASS_Free();
  return n;
}

void probeDSDevices() {
  const int nDefault = defaultDSDevice();
  int nFound = 0;
  BASS_DEVICEINFO info{};
  // BASS output devices start at 1, as device 0 is its "no sound" device. The loop ends when BASS
  // has no information for a number, and a disabled device is skipped without ending it.
  for (int n = 1; BASS_GetDeviceInfo(static_cast<DWORD>(n), &info); n++) {
    const std::string sDesc = trimBlanks(info.name ? info.name : "");
    if (!(info.flags & BASS_DEVICE_ENABLED)) continue;
    // BASS_SetDevice succeeds only for a device that is already initialised. Freeing it first
    // makes the following open start afresh, which is why this probe must not run while the device
    // is in use.
    if (BASS_SetDevice(static_cast<DWORD>(n))) BASS_Free();
    if (!BASS_Init(n, 44100, 0, nullptr, nullptr) && !initOk()) continue;
    tyPhysicalDev& d = appendPhysDev();
    // Taken after the append, so it is the new entry's own position. It differs from n when
    // devices were skipped or another driver's entries come first.
    const int nIndex = gnPhysicalDevCount - 1;
    d.nAudioDriver = JIX_DRV_BASS_DS;
    d.sDesc = sDesc;
    d.nBassDevice = n;
    d.nBassASIODevice = -1;
    d.nBassDecodeDevice = -1;
    // Must be read before another BASS call replaces the error code. "Already initialised" is
    // stored as 0, no error.
    d.nInitError = BASS_ErrorGetCode() == BASS_ERROR_ALREADY ? 0 : BASS_ErrorGetCode();
    d.bDefaultDev = n == nDefault;
    if (d.bDefaultDev) gnPrimaryPhysDev = nIndex;
    gnLastProbedBassDevice = n;
    d.bCreativeCard = isCreativeCard(sDesc);
    d.nSpeakers = d.nOutputs = speakerCount();
    // A stereo answer may only mean the speaker set-up was not asked for:
    // first the control panel's setting, then (by preference) all eight.
    if (d.nSpeakers == 2 && !reopenWithSpeakerFlags(n, BASS_DEVICE_CPSPEAKERS, d) &&
        grDriverSettings.bForce8Speakers && !d.bCreativeCard)
      reopenWithSpeakerFlags(n, BASS_DEVICE_SPEAKERS, d);
    BASS_Free();
    d.bInitialized = false;
    nFound++;
  }
  // With nothing found the driver stays marked as not loaded, so the next unforced request probes
  // again instead of settling for an empty list.
  if (nFound > 0) {
    gaAudioDriverProbe[JIX_DRV_BASS_DS].bPhysDevsLoaded = true;
    gaAudioDriverProbe[JIX_DRV_BASS_DS].nPhysDevCount = nFound;
  }
}

void probeASIODevices() {
  int nFound = 0;
  BASS_ASIO_DEVICEINFO info{};
  // ASIO devices are numbered from 0, unlike the BASS output devices above.
  for (int n = 0; BASS_ASIO_GetDeviceInfo(static_cast<DWORD>(n), &info); n++) {
    const std::string sDesc = trimBlanks(info.name ? info.name : "");
    const bool bInit =
        BASS_ASIO_Init(n, BASS_ASIO_THREAD) || BASS_ASIO_ErrorGetCode() == BASS_ERROR_ALREADY;
    // Appended even when the device would not open: it then stays listed under its name with 0
    // outputs, and sorts behind those with outputs.
    tyPhysicalDev& d = appendPhysDev();
    d.nAudioDriver = JIX_DRV_BASS_ASIO;
    d.sDesc = sDesc;
    d.bASIODev = true;
    d.nBassASIODevice = n;
    d.nBassDevice = -1;
    // Device 0 is BASS's "no sound" device, which decodes without playing; the sound itself leaves
    // through the ASIO device.
    d.nBassDecodeDevice = 0;
    d.bCreativeCard = isCreativeCard(sDesc);
    if (bInit) {
      BASS_ASIO_INFO ai{};
      d.nOutputs = BASS_ASIO_GetInfo(&ai) ? static_cast<int>(ai.outputs) : 0;
      BASS_ASIO_Free();
    }
    d.bInitialized = false;
    nFound++;
  }
  if (nFound > 0) {
    gaAudioDriverProbe[JIX_DRV_BASS_ASIO].bPhysDevsLoaded = true;
    gaAudioDriverProbe[JIX_DRV_BASS_ASIO].nPhysDevCount = nFound;
  }
}

// The audio server's interfaces; false when it cannot be reached.
bool probeSMSInterfaces() {
  if (!smsConnectionIsOpen()) primeAndInitSMS();
  if (!smsConnectionIsOpen()) return false;
  sendSMSCommandProc("config get interfaces", 1, "loadArrayPhysicalDevs", 0);
  int nCount = 0;
  if (grSMS.sReplyKeyword == "interfaces") nCount = std::max(0, std::atoi(getSMSResponseField(1, 2).c_str()));
  const int nFirst = gnPhysicalDevCount;
  // Names are copied out before any further command is sent, because each reply is read from the
  // same gaSMSResponse.
  std::vector<std::string> aDesc;
  for (int m = 0; m < nCount; m++) {
    // The first reply line carries the count, so interface m is on line index m + 1. With 2
    // interfaces, 3 lines are needed; a line that did not arrive gives an empty name, and the
    // device is still listed.
    const std::vector<std::string> f = smsLineFields(m + 2 <= grSMS.nReplyLineCount ? gaSMSResponse[m + 1] : "");
    aDesc.push_back(f.size() >= 3 && lowerCaseText(f[0]) == "interface" ? f[2] : "");
  }
  for (int m = 0; m < nCount; m++) {
    tyPhysicalDev& d = appendPhysDev();
    d.nAudioDriver = JIX_DRV_SMS_ASIO;
    d.bASIODev = true;
    if (!aDesc[static_cast<size_t>(m)].empty()) d.sDesc = aDesc[static_cast<size_t>(m)];
  }
  // Interface m is the m-th entry of this probe: the entries of the other
  // drivers listed before stay ahead of it.
  for (int m = 0; m < nCount; m++) {
    tyPhysicalDev& d = gaPhysicalDevs[nFirst + m];
    sendSMSCommandProc("config get interface " + std::to_string(m), 1, "loadArrayPhysicalDevs", 0);
    const std::vector<std::string> f = smsLineFields(grSMS.nReplyLineCount > 0 ? gaSMSResponse[0] : "");
    if (grSMS.sReplyKeyword != "interfaceinfo") {
      // An interface that gives no details keeps its entry, so the numbering of those after it
      // does not shift, but -1 marks it as having no server interface number.
      d.nSMSInterface = -1;
      continue;
    }
    d.nSMSInterface = m;
    // From field 3 on, the reply is read as pairs of key and value, up to the first empty field.
    // For "inputs 8 outputs 16", k goes from 3 to 5 to 7 and stores 8 and 16. A key at the very
    // end without a value counts as 0.
    for (size_t k = 3; k < f.size() && !f[k].empty();) {
      const std::string sKey = lowerCaseText(f[k]);
      const int nValue = k + 1 < f.size() ? std::atoi(f[k + 1].c_str()) : 0;
      if (sKey == "inputs") d.nInputs = nValue;
      else if (sKey == "outputs") d.nOutputs = nValue;
      else if (sKey == "defaultsamplerate") d.nDefaultSampleRate = nValue;
      else {
        k++;  // an unknown key is passed over by itself
        continue;
      }
      k += 2;
    }
  }
  if (nCount > 0) {
    gaAudioDriverProbe[JIX_DRV_SMS_ASIO].bPhysDevsLoaded = true;
    gaAudioDriverProbe[JIX_DRV_SMS_ASIO].nPhysDevCount = nCount;
  }
  return true;
}

// Devices of one driver described alike are told apart as "#1", "#2", ...
void numberDuplicateDescs(int nAudioDriver) {
  // Comparisons use the names as they were before this pass, since entries are renamed while the
  // loops still run.
  std::vector<std::string> orig(static_cast<size_t>(gnPhysicalDevCount));
  std::vector<bool> numbered(static_cast<size_t>(gnPhysicalDevCount), false);
  for (int i = 0; i < gnPhysicalDevCount; i++) orig[static_cast<size_t>(i)] = gaPhysicalDevs[i].sDesc;
  for (int i = 0; i < gnPhysicalDevCount; i++) {
    if (numbered[static_cast<size_t>(i)] || gaPhysicalDevs[i].nAudioDriver != nAudioDriver) continue;
    int nOrdinal = 1;
    for (int j = i + 1; j < gnPhysicalDevCount; j++) {
      if (numbered[static_cast<size_t>(j)] || gaPhysicalDevs[j].nAudioDriver != nAudioDriver) continue;
      if (orig[static_cast<size_t>(j)] != orig[static_cast<size_t>(i)]) continue;
      gaPhysicalDevs[j].sDesc = orig[static_cast<size_t>(i)] + " #" + std::to_string(++nOrdinal);
      numbered[static_cast<size_t>(j)] = true;
    }
    // The first of a group gets its number last, once a second one is known to exist; a name that
    // occurs once stays as it is.
    if (nOrdinal > 1) gaPhysicalDevs[i].sDesc = orig[static_cast<size_t>(i)] + " #1";
  }
}

// Leading zeros make text order agree with number order inside the sort key.
std::string fourDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d", n);
  return buf;
}

// The text after the first "(" loses its leading numbering ("2- "), then
// every blank goes.
std::string looseForm(const std::string& s) {
  std::string r = s;
  const size_t p = r.find('(');
  if (p != std::string::npos) {
    size_t q = p + 1;
    while (q < r.size() && std::string("0123456789- ").find(r[q]) != std::string::npos) q++;
    r.erase(p + 1, q - p - 1);
  }
  r.erase(std::remove(r.begin(), r.end(), ' '), r.end());
  return r;
}

// Clears the flag on each way out of the function, early returns included, so a failed probe
// cannot block later ones.
struct tyGuardFlag {
  explicit tyGuardFlag(bool& b) : flag(b) { flag = true; }
  ~tyGuardFlag() { flag = false; }
  bool& flag;
};

}  // namespace

// Returns 0 only when the audio server cannot be reached; an invalid driver or a nested call gives
// 1. A forced probe appends to what is there, so the caller must first drop the driver's old
// entries, as reprobePhysDevs and reloadDevices do.
int loadArrayPhysicalDevs(int nAudioDriver, bool bForce) {
  // Must come before the guard, which sets this same flag.
  if (gbLoadingPhysDevs) return 1;
  tyGuardFlag guard(gbLoadingPhysDevs);
  if (nAudioDriver < 1 || nAudioDriver > 4) return 1;
  if (gaAudioDriverProbe[nAudioDriver].bPhysDevsLoaded && !bForce) {
    // The sorted list holds one driver at a time and may currently show another, so it is rebuilt
    // even when no probe is needed.
    sortPhysDevs(nAudioDriver);
    return 1;
  }
  unstickSplashWindow();
  switch (nAudioDriver) {
    case JIX_DRV_BASS_DS:
      // A forced probe is asked for to find devices plugged in since.
      if (bForce) JIX_Audio_ListDevicesAgain();
      probeDSDevices();
      break;
    case JIX_DRV_BASS_ASIO: probeASIODevices(); break;
    case JIX_DRV_SMS_ASIO:
      if (!probeSMSInterfaces()) return 0;
      break;
    default: break;
  }
  // Comes before the sort, which copies the names and builds its keys from them.
  numberDuplicateDescs(nAudioDriver);
  sortPhysDevs(nAudioDriver);
  loadArrayVideoAudioDevs();
  return 1;
}

// The driver's devices listed afresh, to find one plugged in since the last
// probe: its entries are dropped and it is probed again. Only while none of
// them is open, since the probe frees each device it tries; false then.
bool reprobePhysDevs(int nAudioDriver) {
  // The flag is tested here as well because the entries are dropped before the probe is called; a
  // nested call would return 1 there and leave them missing.
  if ((nAudioDriver != JIX_DRV_BASS_DS && nAudioDriver != JIX_DRV_BASS_ASIO) || gbLoadingPhysDevs) return false;
  for (int i = 0; i < gnPhysicalDevCount; i++)
    if (gaPhysicalDevs[i].nAudioDriver == nAudioDriver && gaPhysicalDevs[i].bInitialized) return false;
  // Closes the gaps in place while keeping the order. If entry 0 is dropped and the primary is
  // entry 2, the primary becomes 1; if the primary itself is dropped, it becomes -1 until a probe
  // finds it again.
  int nKept = 0, nPrimary = -1;
  for (int i = 0; i < gnPhysicalDevCount; i++) {
    if (gaPhysicalDevs[i].nAudioDriver == nAudioDriver) continue;
    if (i == gnPrimaryPhysDev) nPrimary = nKept;
    if (nKept != i) gaPhysicalDevs[nKept] = gaPhysicalDevs[i];
    nKept++;
  }
  // Other drivers' entries may have moved down, so an index into the list taken before this point
  // has to be looked up again.
  gnPhysicalDevCount = nKept;
  gnPrimaryPhysDev = nPrimary;
  gaAudioDriverProbe[nAudioDriver].bPhysDevsLoaded = false;
  gaAudioDriverProbe[nAudioDriver].nPhysDevCount = 0;
  return loadArrayPhysicalDevs(nAudioDriver, true) == 1;
}

// Order is the default device first, then more outputs, then more inputs, then name without regard
// to case. Counts are subtracted from 9999 so that larger ones sort first: 8 outputs give "9991",
// ahead of "9997" for 2.
void sortPhysDevs(int nAudioDriver) {
  if (gaPhysDevSorted.size() < static_cast<size_t>(gnPhysicalDevCount))
    gaPhysDevSorted.resize(static_cast<size_t>(gnPhysicalDevCount));
  int n = 0;
  for (int i = 0; i < gnPhysicalDevCount; i++) {
    const tyPhysicalDev& d = gaPhysicalDevs[i];
    if (d.nAudioDriver != nAudioDriver) continue;
    tyPhysDevSorted& s = gaPhysDevSorted[n++];
    s.sSortKey = std::to_string(nAudioDriver) + (d.bDefaultDev ? "1" : "2") + fourDigits(9999 - d.nOutputs) +
                 fourDigits(9999 - d.nInputs) + upperCaseText(d.sDesc);
    s.nAudioDriver = d.nAudioDriver;
    s.sDesc = d.sDesc;
    s.bDefaultDev = d.bDefaultDev;
    // Leads back to the full entry; a position in the sorted list is not an index into
    // gaPhysicalDevs.
    s.nPhysDevPtr = i;
    s.nOutputs = d.nOutputs;
    s.nInputs = d.nInputs;
  }
  gnPhysDevSortedCount = n;
  for (bool bSwapped = true; bSwapped;) {
    bSwapped = false;
    for (int i = 0; i + 1 < n; i++) {
      // Equal keys must count as in order: swapping them would set bSwapped on every pass and the
      // loop would not end.
      if (gaPhysDevSorted[i].sSortKey <= gaPhysDevSorted[i + 1].sSortKey) continue;
      std::swap(gaPhysDevSorted[i], gaPhysDevSorted[i + 1]);
      bSwapped = true;
    }
  }
}

// Level 1 accepts identical names only. Level 2 also accepts names with the same loose form, or
// where one loose form is the beginning of the other, as with a name cut short.
bool comparePhysDevDescs(const std::string& sDesc1, const std::string& sDesc2, int nLevel) {
  if (sDesc1 == sDesc2) return true;
  if (nLevel < 2) return false;
  const std::string a = looseForm(sDesc1), b = looseForm(sDesc2);
  if (a == b) return true;
  const std::string& sShort = a.size() <= b.size() ? a : b;
  const std::string& sLong = a.size() <= b.size() ? b : a;
  // The shorter form needs at least 21 characters without blanks, so that a brief general name
  // does not match every longer name that begins with it.
  return sShort.size() > 20 && sLong.compare(0, sShort.size(), sShort) == 0;
}

int getDSDeviceCount() {
  int nCount = 0;
  BASS_DEVICEINFO info{};
  for (DWORD n = 1; BASS_GetDeviceInfo(n, &info) && (info.flags & BASS_DEVICE_ENABLED); n++) nCount++;
  return nCount;
}

int getASIODeviceCount() {
  int nCount = 0;
  BASS_ASIO_DEVICEINFO info{};
  for (DWORD n = 0; BASS_ASIO_GetDeviceInfo(n, &info); n++) nCount++;
  return nCount;
}

// The default device if it is known and belongs to this driver, otherwise the driver's first entry
// in probe order, or -1 if it has none. The range check covers a list that has since been emptied
// or shortened.
int getPrimaryPhysDevPtr(int nAudioDriver) {
  if (nAudioDriver != JIX_DRV_SMS_ASIO && gnPrimaryPhysDev >= 0 && gnPrimaryPhysDev < gnPhysicalDevCount &&
      gaPhysicalDevs[gnPrimaryPhysDev].nAudioDriver == nAudioDriver)
    return gnPrimaryPhysDev;
  for (int i = 0; i < gnPhysicalDevCount; i++)
    if (gaPhysicalDevs[i].nAudioDriver == nAudioDriver) return i;
  return -1;
}

// What the result indexes depends on nDevType: gaPhysicalDevs for audio outputs and live inputs,
// gaVideoAudioDevs, gaRS232Control, or whatever the MIDI, network and DMX lookups return. -1 means
// not found, and an empty name gives -1 for every type.
int getPhysicalDevPtr(int nDevType, const std::string& sName, int nAudioDriver, const std::string& sSerial,
                      int nSerialNo, bool bAcceptDummy) {
  if (sName.empty()) return -1;
  switch (nDevType) {
    case JIX_DEVTYPE_AUDIO_OUT:
    case JIX_DEVTYPE_LIVE_INPUT:
      // The whole list is tried for an exact name before any loose match is allowed. Otherwise an
      // earlier device with a similar name would win over the right one further down.
      for (int nLevel = 1; nLevel <= 2; nLevel++)
        for (int i = 0; i < gnPhysicalDevCount; i++)
          if (gaPhysicalDevs[i].nAudioDriver == nAudioDriver &&
              comparePhysDevDescs(gaPhysicalDevs[i].sDesc, sName, nLevel))
            return i;
      return -1;
    case JIX_DEVTYPE_VIDEO_AUDIO:
      for (int i = 0; i < gnVideoAudioDevCount && i < static_cast<int>(gaVideoAudioDevs.size()); i++)
        if (gaVideoAudioDevs[static_cast<size_t>(i)].sVidAudName == sName) return i;
      return -1;
    case JIX_DEVTYPE_MIDI_IN: return getMidiInPortNo(sName, bAcceptDummy);
    case JIX_DEVTYPE_MIDI_OUT: return getMidiOutPortNo(sName, bAcceptDummy);
    case JIX_DEVTYPE_RS232_OUT:
    case JIX_DEVTYPE_RS232_IN:
      for (int i = 0; i <= gnMaxRS232Control && i < static_cast<int>(gaRS232Control.size()); i++) {
        const tyRS232Control& r = gaRS232Control[static_cast<size_t>(i)];
        if (r.sRS232PortAddress == sName || (bAcceptDummy && r.bDummy)) return i;
      }
      return -1;
    case JIX_DEVTYPE_NETWORK_OUT:
    case JIX_DEVTYPE_NETWORK_IN: return findNetworkDev(sName, bAcceptDummy);
    case JIX_DEVTYPE_DMX_OUT:
    case JIX_DEVTYPE_DMX_IN: return getDMXDevPtr(sName, sSerial, nSerialNo, bAcceptDummy);
    // An HTTP request is not tied to a listed device, so any name that is not empty counts as
    // found.
    case JIX_DEVTYPE_HTTP_REQUEST: return 0;
    default: return -1;
  }
}

// ---------------------------------------------------------------- ignored devices

namespace {

// A pointer of 0 or more selects that one item and fails beyond gnLastAud; a negative one selects
// items 1 to gnLastAud. With no items the range is empty and the caller's loops do nothing.
bool itemRange(int nAudPtr, int& nFirst, int& nLast) {
  if (nAudPtr >= 0) {
    nFirst = nLast = nAudPtr;
    return nAudPtr <= gnLastAud;
  }
  nFirst = 1;
  nLast = gnLastAud;
  return true;
}

// Level changes aimed at the item's sub-cue that raise a slot keep it.
void unignoreSlotsRaisedByLevelChanges(tyAud& a) {
  for (int c = 1; c <= gnLastCue; c++) {
    for (int s = aCue[c].nFirstSubIndex; s >= 0; s = aSub[s].nNextSubIndex) {
      const tySub& lc = aSub[s];
      if (!lc.bExists || lc.sSubType != "L" || lc.nLCSubPtr != a.nSubIndex) continue;
      for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++) {
        // Slots still in use need no check; this pass can only give slots back, not take them
        // away.
        if (!a.bIgnoreDev[static_cast<size_t>(d)]) continue;
        // A relative change raises the slot by any amount above 0 dB, a
        // fraction ("+0.5") too, not only by whole decibels.
        const bool bRaises = lc.nLCAbsRel == 0 ? lc.fLCReqdLevel[static_cast<size_t>(d)] > 0.0f
                                               : dbTextValue(lc.sLCReqdDBLevel[static_cast<size_t>(d)]) > 0.0;
        if (bRaises) a.bIgnoreDev[static_cast<size_t>(d)] = false;
      }
    }
  }
}

// On the audio server two slots of an item that reach the same server
// outputs would play twice: the later one is left out.
void ignoreOverlappingServerSlots(tyAud& a) {
  std::vector<std::pair<int, int>> used;
  for (int d = 0; d <= a.nLastDev && d < JIX_MAX_DEV_PER_AUD; d++) {
    const std::string& sDev = a.sLogicalDev[static_cast<size_t>(d)];
    // A slot already left out makes no sound, so it claims no outputs and cannot push out a later
    // one.
    if (sDev.empty() || a.bIgnoreDev[static_cast<size_t>(d)]) continue;
    const int nDev = getDevMapDevPtrForLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, sDev);
    const int nProd = getProdLogicalDevPtrForLogicalDev(sDev, JIX_DEVGRP_AUDIO_OUTPUT);
    if (nDev < 0 || nProd < 0) continue;
    const tyDev& dev = gaDev[nDev];
    const tyPhysicalDev* pPhys =
        dev.nPhysDevPtr >= 0 && dev.nPhysDevPtr < gnPhysicalDevCount ? &gaPhysicalDevs[dev.nPhysDevPtr] : nullptr;
    const int nGroupFirst = pPhys ? pPhys->nASIOGroupFirstOutput : 0;
    const int nChans = grProd.aAudioLogicalDevs[static_cast<size_t>(nProd)].nNumChans;
    int nFirst = dev.nFirst1BasedOutputChan + nGroupFirst;
    // Both ends are inclusive: first output 3 with 2 channels covers 3 to 4, which overlaps 4 to 5
    // but not 5 to 6.
    int nLast = nFirst + nChans - 1;
    if (pPhys && grASIOGroup.nGroupOutputs > 0) {
      // The outputs where the slot sounds: folded into its own interface.
      nFirst = INT_MAX;
      // The smallest and largest output are gathered from an empty range. A slot with no channels
      // keeps it, and such a range overlaps nothing.
      nLast = -1;
      const int nStart = serverRangeStart(pPhys->nOutputs, dev.nFirst1BasedOutputChan - 1, nChans);
      for (int k = 0; k < nChans; ++k) {
        const int o = serverOutput(nGroupFirst, pPhys->nOutputs, nStart + k);
        nFirst = std::min(nFirst, o);
        nLast = std::max(nLast, o);
      }
    }
    bool bOverlaps = false;
    if (d > a.nFirstDev)
      for (const auto& r : used)
        if (nFirst <= r.second && nLast >= r.first) bOverlaps = true;
    // Only a slot that stays in use records its range, so a third slot is not left out because of
    // a second one that is itself silent.
    if (bOverlaps) a.bIgnoreDev[static_cast<size_t>(d)] = true;
    else used.emplace_back(nFirst, nLast);
  }
}

}  // namespace

void setIgnoreDevInds(int nAudPtr, bool bKeepExisting) {
  int nFirst = 0, nLast = -1;
  if (!itemRange(nAudPtr, nFirst, nLast)) return;
  for (int k = nFirst; k <= nLast; k++) aAud[k].bIgnoreDev.fill(false);
  if (gnOperMode == 0) return;
  if (!bKeepExisting) {
    for (int k = nFirst; k <= nLast; k++) {
      tyAud& a = aAud[k];
      if (!a.bExists) continue;
      bool bAny = false;
      for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++) {
        if (a.sLogicalDev[static_cast<size_t>(d)].empty()) continue;
        // The stored level, not the one playing: a fader pulled down in the
        // show must not keep the device out of the item's next play.
        float fLevel = 1.0f;
        if (a.bAudTypeF) fLevel = a.fSavedBVLevel[static_cast<size_t>(d)];
        else if (a.bAudTypeP && a.nSubIndex >= 0) fLevel = aSub[a.nSubIndex].fPLMastBVLevel[static_cast<size_t>(d)];
        else continue;
        // Only a level of exactly 0 takes the slot out; a very quiet one still plays.
        if (fLevel == 0.0f) a.bIgnoreDev[static_cast<size_t>(d)] = bAny = true;
      }
      // Has to run before the overlap check, which skips ignored slots: one given back here must
      // have its outputs compared too.
      if (bAny) unignoreSlotsRaisedByLevelChanges(a);
      if (gbUseSMS) ignoreOverlappingServerSlots(a);
    }
  }
  for (int k = nFirst; k <= nLast; k++) {
    tyAud& a = aAud[k];
    if (!a.bExists || !(a.bAudTypeF || a.bAudTypeP)) continue;
    // Runs after both passes above, as either can take out slots. The slot brought back is the
    // first that names a device, even if its level is 0.
    int nFirstNamed = -1;
    bool bAllIgnored = true;
    for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++) {
      if (a.sLogicalDev[static_cast<size_t>(d)].empty()) continue;
      if (nFirstNamed < 0) nFirstNamed = d;
      if (!a.bIgnoreDev[static_cast<size_t>(d)]) bAllIgnored = false;
    }
    // Such an item always keeps one device.
    if (nFirstNamed >= 0 && bAllIgnored) a.bIgnoreDev[static_cast<size_t>(nFirstNamed)] = false;
  }
  for (int k = nFirst; k <= nLast; k++)
    if (aAud[k].bExists) setFirstAndLastDev(k);
}

void listIgnoreDevInds() {}

// ---------------------------------------------------------------- shared ASIO devices

namespace {

// The merged device takes copies of the target's BASS numbers and mixer stream and so plays
// through the target. Being copies, they do not follow a later change to the target.
void takeOverMergeTarget(tyDev& merged, int nTarget) {
  const tyDev& t = gaDev[nTarget];
  merged.nMergedIntoDevPtr = nTarget;
  merged.sMergedPhysDev = t.sPhysicalDev;
  merged.nBassDevice = t.nBassDevice;
  merged.nBassASIODevice = t.nBassASIODevice;
  merged.nMixerStreamPtr = t.nMixerStreamPtr;
}

bool isBoundASIOOutput(const tyDev& d) {
  return d.bExists && d.nDevType == JIX_DEVTYPE_AUDIO_OUT && d.bASIODev;
}

}  // namespace

// Two map devices on the same ASIO device may share outputs only if one range lies within the
// other; the smaller is then played through the larger. Returns 1 when done or when merging does
// not apply, and 0 without a device map or when two ranges cross.
int mergeDuplicateAsioDevs() {
  if (gbUseSMS || grDriverSettings.bIgnoreASIO || !gbUseBASSMixer) return 1;
  if (!haveCurrentDevMap()) return 0;
  std::vector<int> devs;
  for (int d = currentDevMapFirstDev(); d >= 0; d = gaDev[d].nNextDevIndex) {
    tyDev& dev = gaDev[d];
    if (!isBoundASIOOutput(dev)) continue;
    // Results of an earlier run are wiped first, so a device whose outputs have since changed does
    // not stay merged.
    dev.nMergedIntoDevPtr = -1;
    dev.sMergedPhysDev.clear();
    dev.nFirst1BasedOutputChan = getFirst1BasedChanFromRange(dev.sOutputs);
    dev.nNrOfOutputChans = getNumChansFromRange(dev.sOutputs);
    // Turns the 1-based range into 0-based inclusive ends: outputs 3-4 become 2 and 3.
    dev.nFirstASIOChan = dev.nFirst1BasedOutputChan - 1;
    dev.nLastASIOChan = dev.nFirstASIOChan + dev.nNrOfOutputChans - 1;
    devs.push_back(d);
  }
  for (size_t i = 0; i < devs.size(); i++) {
    for (size_t j = i + 1; j < devs.size(); j++) {
      tyDev& d = gaDev[devs[i]];
      tyDev& e = gaDev[devs[j]];
      if (d.sPhysicalDev != e.sPhysicalDev) continue;
      if (d.nFirstASIOChan > e.nLastASIOChan || e.nFirstASIOChan > d.nLastASIOChan) continue;
      // Outputs 1-4 and 3-6 cross, as each has outputs the other lacks. 1-8 with 3-4, or 1-4 with
      // 1-2, do not: the strict comparisons let ranges share an end.
      const bool bCrossed = (e.nFirstASIOChan < d.nFirstASIOChan && e.nLastASIOChan < d.nLastASIOChan) ||
                            (d.nFirstASIOChan < e.nFirstASIOChan && d.nLastASIOChan < e.nLastASIOChan);
      if (bCrossed) {
        setMouseCursorNormal();
        gbModalDisplayed = true;
        jixMessageRequester("JIX Device Check",
                            "Devices " + d.sLogicalDev + " and " + e.sLogicalDev +
                                " have incompatible ASIO output selections. Where the same ASIO outputs are used then "
                                "JIX needs to merge the device outputs, and can only do this if the smaller range of "
                                "outputs is fully contained within the larger range of outputs.",
                            MB_ICONERROR);
        gbModalDisplayed = false;
        return 0;
      }
      // The narrower range goes into the wider; for equal ranges the later device goes into the
      // earlier. This rule also rules out two devices being merged into each other, which the loop
      // below needs in order to end.
      if (d.nNrOfOutputChans < e.nNrOfOutputChans) takeOverMergeTarget(d, devs[j]);
      else takeOverMergeTarget(e, devs[i]);
    }
  }
  // A device merged into a merged device goes straight to the final target.
  for (bool bChanged = true; bChanged;) {
    bChanged = false;
    for (int n : devs) {
      tyDev& d = gaDev[n];
      if (d.nMergedIntoDevPtr < 0 || gaDev[d.nMergedIntoDevPtr].nMergedIntoDevPtr < 0) continue;
      // Map devices in the order 1-8, 1-4, 1-2 show the need: the third is first merged into the
      // first, then the pair with the second redirects it there. As the second is itself merged,
      // this step sends the third back to the first.
      takeOverMergeTarget(d, gaDev[d.nMergedIntoDevPtr].nMergedIntoDevPtr);
      bChanged = true;
    }
  }
  return 1;
}

// ---------------------------------------------------------------- re-probing

void reloadDevices(int nAudioDriver) {
  gnPhysicalDevCount = 0;
  // With the list emptied no driver's devices are loaded any more: a later
  // unforced probe of another driver must probe again, not only sort.
  for (tyAudioDriverProbe& p : gaAudioDriverProbe) p.bPhysDevsLoaded = false;
  // The old index means nothing in the emptied list; the probe below sets it again if it finds the
  // default device.
  gnPrimaryPhysDev = -1;
  loadArrayPhysicalDevs(JIX_DRV_BASS_DS, true);
  if (nAudioDriver != JIX_DRV_BASS_DS) loadArrayPhysicalDevs(nAudioDriver, true);
  loadArrayMidiDevs();
  closeDMXDevs();
  loadArrayDMXDevs();
}

// Expects gnPrevAudioDriver and gnCurrAudioDriver to be set already: the first names the driver to
// close, the second the one to open.
void redoPhysicalDevs() {
  stopAll(0, 1, 0);
  closeDevices(gnPrevAudioDriver);
  // With cue 5 next, cues 1 to 4 only have their derived fields renewed and cues from 5 on are set
  // back to their initial state. Without a cue to go, every cue is set back.
  const int nFirstReset = gnCueToGo > 0 ? gnCueToGo : 1;
  // The cues before the cue to go keep their states, but take the devices
  // in force too: played again (a hotkey, a go-to, Go back) or shown, they
  // are the cues of the tables just applied.
  for (int c = 1; c < nFirstReset && c <= gnLastCue; c++)
    for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) setDerivedSubFields(j, true);
  for (int c = nFirstReset; c <= gnLastCue; c++) setInitCueStates(c, -1, 0, 1, 0);
  if (gbUseSMS) {
    if (!smsConnectionIsOpen()) openSMSConnection();
    // An undo puts back the devices in force while the checker still holds
    // the ones it checked for the change undone.
    createASIOGroupForDevMapInForce();
  }
  initBassForAudioDriver(gnCurrAudioDriver);
  mapAudLogicalDevsToPhysicalDevs(gnCurrAudioDriver);
  mapCtrlLogicalDevsToPhysicalDevs();
  mapLiveLogicalDevsToPhysicalDevs();
  setDisplayPanFlags();
  propagateFileInfo();
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  setCueBassDevsAndMidiPortNos();
  // Follows the mapping above, because the overlap check for the audio server reads each slot's
  // physical device and first output from the device map.
  setIgnoreDevInds(-1, false);
  listIgnoreDevInds();
  openControlDevicesAfterDevChange();
  // The show goes on from where the change cut it off, as after Stop Everything.
  repositionAfterStop(0);
  clearVUDisplay();
  showPauseAllAs(false);
  gbGlobalPause = false;
  reopenCuesAfterDevChange();
}
