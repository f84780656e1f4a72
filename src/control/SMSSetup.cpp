// The audio server's set-up: the first commands after connecting, the ASIO
// group of the devices the device map uses, the interface with its gain
// table, matrix and levels, the server outputs of each logical output and
// live input, the reset when the audio devices close, and the equaliser and
// low cut of live inputs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "audio/AudOpen.h"
#include "audio/VUDisplay.h"
#include "audio/VUMeters.h"
#include "common/StringUtils.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/PreOpen.h"
#include "playback/StopAll.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"

tyASIOGroup grASIOGroup;
tySMSInfo grSMSInfo;
std::vector<tySMSOutput> gaSMSOutput;
int gnSMSOutputCount = 0;

namespace {

constexpr int kMaxOutputs = 512;

void send(const std::string& sCommand, const char* sProc) { sendSMSCommandProc(sCommand, 1, sProc, 0); }

bool keywordIs(const char* s) { return grSMS.sReplyKeyword == s; }

// The folder the server takes track paths from, when one is set and can be
// sent safely.
void sendAudioFilesRoot() {
  const std::string& sFolder = grDriverSettings.sSMSRootFolder;
  if (sFolder.empty()) return;
  if (!smsTextCanBeSent(sFolder)) {
    logKeyEvent("initInterface", "audio files folder not sent to the audio server: " + sFolder);
    return;
  }
  send("set chan p0 track path \"" + sFolder + "\"", "initInterface");
}

// "n" for one channel, "n-m" for several.
std::string chanText(int nFirst, int nCount) {
  return nCount <= 1 ? std::to_string(nFirst) : std::to_string(nFirst) + "-" + std::to_string(nFirst + nCount - 1);
}

// The output fold: lowered by 2 until it is at most nLast, never below 0.
int foldInto(int nOutput, int nLast) {
  while (nOutput > nLast && nOutput >= 0) nOutput -= 2;
  return std::max(nOutput, 0);
}

int foldOutput(int nOutput) { return foldInto(nOutput, grASIOGroup.nGroupOutputs - 1); }

bool isServerDev(const tyPhysicalDev& d) { return d.nAudioDriver == JIX_DRV_SMS_ASIO; }

bool usesServerDev(const tyDev& d, const std::string& sName) {
  return d.bExists && (d.nDevType == JIX_DEVTYPE_AUDIO_OUT || d.nDevType == JIX_DEVTYPE_LIVE_INPUT) &&
         d.sPhysicalDev == sName;
}

// The devices of the checker's map, in map order. The checker's table holds
// the devices of every map of the production; only this map's chain counts.
// The walk ends after as many steps as the table has devices, so a broken
// chain cannot loop.
template <typename F>
void forCheckerMapDevs(F fn) {
  const int nDevs = std::min(gnLastDevForChecker + 1, static_cast<int>(gaDevForChecker.size()));
  int nSteps = 0;
  for (int d = grDevMapForChecker.nFirstDevIndex; d >= 0 && d < nDevs && nSteps < nDevs; ++nSteps) {
    const int next = gaDevForChecker[static_cast<size_t>(d)].nNextDevIndex;
    fn(gaDevForChecker[static_cast<size_t>(d)]);
    d = next;
  }
}

// A server device is a member when some device of the checker's map names
// it and its name can be sent in the group's member list.
bool isMember(const tyPhysicalDev& p) {
  if (!isServerDev(p) || !smsTextCanBeSent(p.sDesc)) return false;
  bool bUsed = false;
  forCheckerMapDevs([&](const tyDev& r) { bUsed = bUsed || usesServerDev(r, p.sDesc); });
  return bUsed;
}

int memberIndex(const std::string& sName) {
  for (int k = 0; k <= grASIOGroup.nLastMember; ++k)
    if (grASIOGroup.aMemberName[static_cast<size_t>(k)] == sName) return k;
  return -1;
}

int physDevByName(const std::string& sName) {
  for (int p = 0; p < gnPhysicalDevCount && p < static_cast<int>(gaPhysicalDevs.size()); ++p)
    if (isServerDev(gaPhysicalDevs[static_cast<size_t>(p)]) && gaPhysicalDevs[static_cast<size_t>(p)].sDesc == sName)
      return p;
  return -1;
}

// The members in the sorted order of the physical devices, with their
// running input and output offsets; the member list text.
std::string collectMembers() {
  tyASIOGroup& g = grASIOGroup;
  g.aMemberName.clear();
  g.aMemberInputOffset.clear();
  g.aMemberOutputOffset.clear();
  int nIns = 0, nOuts = 0;
  std::string sList;
  for (int i = 0; i < gnPhysDevSortedCount && i < static_cast<int>(gaPhysDevSorted.size()); ++i) {
    const int p = gaPhysDevSorted[static_cast<size_t>(i)].nPhysDevPtr;
    if (p < 0 || p >= gnPhysicalDevCount) continue;
    const tyPhysicalDev& d = gaPhysicalDevs[static_cast<size_t>(p)];
    if (isServerDev(d) && !smsTextCanBeSent(d.sDesc))
      logKeyEvent("createASIOGroup", "interface not sent to the audio server: " + d.sDesc);
    if (!isMember(d)) continue;
    g.aMemberName.push_back(d.sDesc);
    g.aMemberInputOffset.push_back(nIns);
    g.aMemberOutputOffset.push_back(nOuts);
    nIns += d.nInputs;
    nOuts += d.nOutputs;
    sList += " interface \"" + d.sDesc + "\"";
  }
  g.nLastMember = static_cast<int>(g.aMemberName.size()) - 1;
  return sList;
}

// A device's first output and input, 0-based, from the 1-based channels:
// those are what every change sets (the editor's range lists, the binding of
// a new device), and the crosspoints count from them too.
int first0BasedOutput(const tyDev& r) { return r.nFirst1BasedOutputChan - 1; }
int first0BasedInput(const tyDev& r) { return r.nFirst1BasedInputChan - 1; }

void clearServerChannels(tyDev& r) {
  const tyDev kNone{};
  r.nSMSFirstOutputChan = kNone.nSMSFirstOutputChan;
  r.sSMSOutputChans = kNone.sSMSOutputChans;
  r.nSMSFirstInputChan = kNone.nSMSFirstInputChan;
  r.sSMSInputChans = kNone.sSMSInputChans;
}

// The server channels of every device of the checker's map on the group.
void mapCheckerDevs() {
  forCheckerMapDevs([](tyDev& r) {
    if (!r.bExists) return;
    const int k = memberIndex(r.sPhysicalDev);
    if (k < 0) {
      // Its interface is not in the group (any more): the channels it had
      // belong to another device now.
      clearServerChannels(r);
      return;
    }
    if (r.nDevType == JIX_DEVTYPE_AUDIO_OUT) {
      const int p = physDevByName(r.sPhysicalDev);
      const int nOutputs = p >= 0 ? gaPhysicalDevs[static_cast<size_t>(p)].nOutputs : 0;
      r.nSMSFirstOutputChan =
          serverOutput(grASIOGroup.aMemberOutputOffset[static_cast<size_t>(k)], nOutputs,
                       serverRangeStart(nOutputs, first0BasedOutput(r), r.nNrOfOutputChans));
      r.sSMSOutputChans = chanText(r.nSMSFirstOutputChan, r.nNrOfOutputChans);
    } else if (r.nDevType == JIX_DEVTYPE_LIVE_INPUT) {
      r.nSMSFirstInputChan = grASIOGroup.aMemberInputOffset[static_cast<size_t>(k)] + first0BasedInput(r);
      r.sSMSInputChans = chanText(r.nSMSFirstInputChan, r.nNrOfInputChans);
    }
  });
}

// The devices of the current device map, in map order.
template <typename F>
void forCurrentMapDevs(F fn) {
  const int m = grProd.nDevMapPtr;
  if (m < 0 || m >= static_cast<int>(gaDevMap.size())) return;
  for (int d = gaDevMap[static_cast<size_t>(m)].nFirstDevIndex; d >= 0 && d < static_cast<int>(gaDev.size());
       d = gaDev[static_cast<size_t>(d)].nNextDevIndex)
    fn(d);
}

// The group's playbacks go with it: the items holding them close, as they
// do when the devices close, and open again once the group is rebuilt,
// rather than keep playbacks the table hands to the next file. True when
// some item was closed.
bool closeServerItems() {
  bool bClosed = false;
  for (int k = 1; validAud(k); ++k) {
    if (!aAud[k].bExists || aAud[k].sPChanList.empty()) continue;
    closeAud(k, false, false);
    bClosed = true;
  }
  return bClosed;
}

// The list of outputs metered made again from the devices as they stand;
// the meters' poll and labels follow when it changed.
void refreshSMSOutputMeters() {
  const std::vector<tySMSOutput> aBefore = gaSMSOutput;
  buildSMSOutputArray();
  const auto same = [](const tySMSOutput& a, const tySMSOutput& b) {
    return a.nOutputNo == b.nOutputNo && a.nFirstDevPtr == b.nFirstDevPtr && a.nLastDevPtr == b.nLastDevPtr;
  };
  if (std::equal(aBefore.begin(), aBefore.end(), gaSMSOutput.begin(), gaSMSOutput.end(), same)) return;
  buildVUCommandString();
  if (gbMainWindowOpened) displayVULabels();
}

std::string threeDecimals(double v) {
  char s[32];
  std::snprintf(s, sizeof s, "%.3f", v);
  return s;
}

}  // namespace

int serverRangeStart(int nInterfaceOutputs, int nFirst, int nCount) {
  if (nInterfaceOutputs <= 0 || nCount > nInterfaceOutputs) return nFirst;
  while (nFirst > 0 && nFirst + nCount > nInterfaceOutputs) nFirst -= 2;
  return std::max(nFirst, 0);
}

int serverOutput(int nInterfaceFirst, int nInterfaceOutputs, int nOutput) {
  if (nInterfaceOutputs > 0) nOutput = foldInto(nOutput, nInterfaceOutputs - 1);
  return foldOutput(nInterfaceFirst + nOutput);
}

void initSMS() {
  clearSMSSyncPoints();
  grASIOGroup.sName = "\"JIX ASIOGROUP\"";
  send("config set window minimized", "initSMS");
  send("config get version", "initSMS");
  if (keywordIs("version")) grSMSInfo.sVersion = getSMSResponseField(1, 2);
  send("config close interface", "initSMS");
  send("config clear asiogroup " + grASIOGroup.sName, "initSMS");
  initFaderConstants();
  // The server's crosspoint gain law: 128 steps of the fader, as 0..32767.
  const float fStep = 10000.0f / 127.0f;
  std::string sTable;
  for (int i = 0; i < 128; ++i) {
    const int nSlider = static_cast<int>(std::lround(i * fStep));
    const float fLevel = sliderValueToLevel(nSlider, 1.0f);
    sTable += " " + std::to_string(std::min(32767L, std::lround(fLevel * 32767.0f)));
  }
  grSMSInfo.sGainTable = sTable;
  gsEncFilesFolder = appDataFolder() + "EncFiles/";
  std::error_code ec;
  std::filesystem::create_directories(gsEncFilesFolder, ec);
}

bool createASIOGroup() {
  tyASIOGroup& g = grASIOGroup;
  ++gnSMSBusyCount;
  if (!smsConnectionIsOpen()) openSMSConnection();
  const std::string sMembers = collectMembers();
  if (g.bGroupCreated && g.bInterfaceOpen && sMembers == g.sMemberList) {
    // The group stands, but the map's devices may sit on other channels of
    // it (an edited range, another map): their server channels follow, and
    // so do the meters, which would otherwise go on showing the outputs the
    // devices left.
    mapCheckerDevs();
    refreshSMSOutputMeters();
    --gnSMSBusyCount;
    return true;
  }
  bool bReopen = false;
  if (g.bGroupCreated) {
    // Only what plays is stopped: the cue list stays where the operator put
    // it (a full reset would move it back to the cue an earlier stop noted).
    // The poll stops asking after the channels stopped.
    if (gbMainWindowOpened) {
      stopEverything(-1, 0, 1);
      buildGetSMSCurrInfoCommandStrings();
    }
    bReopen = closeServerItems();
    send("config close interface", "createASIOGroup()");
    g.bInterfaceOpen = false;
    send("config clear asiogroup " + g.sName, "createASIOGroup()");
    g.bGroupCreated = false;
  }
  // A refusal is this build's own: a group with no member sends nothing and
  // must not show the reply of an earlier one (another map's "ERROR 0500").
  g.sReply.clear();
  g.nGroupInputs = g.nGroupOutputs = g.nDevCount = g.nSampleRate = 0;
  for (int p = 0; p < gnPhysicalDevCount && p < static_cast<int>(gaPhysicalDevs.size()); ++p)
    if (isServerDev(gaPhysicalDevs[static_cast<size_t>(p)])) gaPhysicalDevs[static_cast<size_t>(p)].bInASIOGroup = false;
  // In member order, the order the server joins them in: each member's
  // outputs start where the members before it end, which the crosspoints,
  // the meters and the output texts all count on.
  for (int k = 0; k <= g.nLastMember; ++k) {
    const int p = physDevByName(g.aMemberName[static_cast<size_t>(k)]);
    if (p < 0) continue;
    tyPhysicalDev& d = gaPhysicalDevs[static_cast<size_t>(p)];
    d.bInASIOGroup = true;
    ++g.nDevCount;
    d.nASIOGroupFirstOutput = g.aMemberOutputOffset[static_cast<size_t>(k)];
    g.nGroupInputs += d.nInputs;
    g.nGroupOutputs += d.nOutputs;
    // Members whose default rates differ announce the first member's.
    if (g.nDevCount == 1) g.nSampleRate = d.nDefaultSampleRate;
  }
  if (g.nDevCount > 0) {
    send("config set asiogroup " + g.sName + sMembers, "createASIOGroup");
    g.sMemberList = sMembers;
    g.bGroupCreated = keywordIs("ok");
    if (!g.bGroupCreated) g.sReply = grSMS.nReplyLineCount > 0 ? gaSMSResponse[0] : grSMS.sReplyText;
  }
  if (g.bGroupCreated) {
    initInterface();
    if (g.bInterfaceOpen)
      for (int k = 0; k <= g.nLastMember; ++k) {
        const int p = physDevByName(g.aMemberName[static_cast<size_t>(k)]);
        if (p >= 0) gaPhysicalDevs[static_cast<size_t>(p)].bInitialized = true;
      }
  }
  if (g.bGroupCreated && g.bInterfaceOpen) mapCheckerDevs();
  // A group the server refused, or a map that names none of its devices,
  // leaves no outputs to meter: the meters and their poll let go of the
  // outputs of the group closed above.
  else refreshSMSOutputMeters();
  if (bReopen) reopenCuesAfterDevChange();
  --gnSMSBusyCount;
  return false;
}

void createASIOGroupForDevMapInForce() {
  const size_t nDevs = std::min(static_cast<size_t>(gnLastDev + 1), gaDev.size());
  if (gaDevForChecker.size() < nDevs) gaDevForChecker.resize(nDevs);
  for (size_t d = 0; d < nDevs; ++d) gaDevForChecker[d] = gaDev[d];
  gnLastDevForChecker = static_cast<int>(nDevs) - 1;
  // The group is rebuilt for the map in force, whichever map was checked last.
  const int m = grProd.nDevMapPtr;
  if (m >= 0 && m < static_cast<int>(gaDevMap.size())) grDevMapForChecker = gaDevMap[static_cast<size_t>(m)];
  createASIOGroup();
  for (size_t d = 0; d < nDevs; ++d) {
    const tyDev& c = gaDevForChecker[d];
    tyDev& r = gaDev[d];
    r.nSMSFirstOutputChan = c.nSMSFirstOutputChan;
    r.sSMSOutputChans = c.sSMSOutputChans;
    r.nSMSFirstInputChan = c.nSMSFirstInputChan;
    r.sSMSInputChans = c.sSMSInputChans;
  }
}

void restoreASIOGroupForDevMap() {
  if (gnCurrAudioDriver != JIX_DRV_SMS_ASIO || !grASIOGroup.bGroupCreated) return;
  createASIOGroupForDevMapInForce();
}

void deleteASIOGroup() {
  if (!grASIOGroup.bGroupCreated) return;
  ++gnSMSBusyCount;
  send("config close interface", "deleteASIOGroup");
  grASIOGroup.bInterfaceOpen = false;
  send("config clear asiogroup " + grASIOGroup.sName, "deleteASIOGroup");
  grASIOGroup.bGroupCreated = false;
  --gnSMSBusyCount;
}

void initInterface() {
  tyASIOGroup& g = grASIOGroup;
  g.nGroupOutputs = std::min(g.nGroupOutputs, kMaxOutputs);
  std::string sCommand = "config set interface " + g.sName + " inputs " + std::to_string(g.nGroupInputs) +
                         " outputs " + std::to_string(g.nGroupOutputs);
  if (g.nSampleRate > 0) sCommand += " samplerate " + std::to_string(g.nSampleRate);
  for (int nTry = 0; nTry < 2 && !g.bInterfaceOpen; ++nTry) {
    send(sCommand, "initInterface");
    if (keywordIs("ok")) g.bInterfaceOpen = gbSMSServerReady = true;
  }
  getSMSInputsOutputsPlaybacks();
  g.nGroupInputs = std::min(g.nGroupInputs, grSMSInfo.nInputs);
  g.nGroupOutputs = std::min(g.nGroupOutputs, grSMSInfo.nOutputs);
  if (!g.bInterfaceOpen) return;
  if (grDriverSettings.bSMSForceSingleThreading) send("config set singlethreading on", "initInterface");
  send("config set gaintable xpoint " + trimBlanks(grSMSInfo.sGainTable), "initInterface");
  grSMSInfo.nOutputsInUse = g.nGroupOutputs;
  buildSMSOutputArray();
  send("set matrix off", "initInterface");
  float fMaster = grProd.fMasterLevel;
  if (gbMainWindowOpened) {
    clearVUDisplay();
    fMaster = sliderValueToLevel(masterFaderSliderValue(), 1.0f);
  }
  // The faders window, when it holds the master, keeps its own level.
  setMainMasterFaderLevel(fMaster);
  setAllInputGains(false);
  setAllLiveEQ();
  sendAudioFilesRoot();
}

void getSMSInputsOutputsPlaybacks() {
  send("config get inputs", "getSMSInputsOutputsPlaybacks");
  if (keywordIs("inputs")) grSMSInfo.nInputs = std::atoi(getSMSResponseField(1, 3).c_str());
  send("config get outputs", "getSMSInputsOutputsPlaybacks");
  if (keywordIs("outputs")) grSMSInfo.nOutputs = std::min(std::atoi(getSMSResponseField(1, 3).c_str()), kMaxOutputs);
  send("config get playbacks", "getSMSInputsOutputsPlaybacks");
  if (keywordIs("playbacks")) grSMSInfo.nPlaybacks = std::atoi(getSMSResponseField(1, 3).c_str());
  if (grSMSInfo.nPlaybacks > 0) {
    gaSMSPChan.resize(static_cast<size_t>(grSMSInfo.nPlaybacks));
    clearPlaybacks();
  }
}

void buildSMSOutputArray() {
  gnSMSOutputCount = 0;
  gaSMSOutput.clear();
  // Outputs are metered on an open interface only.
  if (grASIOGroup.nGroupOutputs <= 0 || !grASIOGroup.bInterfaceOpen) return;
  // Each output as a device names it: its interface and its output there.
  std::vector<std::pair<int, int>> aUnfolded;
  forCurrentMapDevs([&](int d) {
    const tyDev& r = gaDev[static_cast<size_t>(d)];
    if (r.nDevType != JIX_DEVTYPE_AUDIO_OUT || r.sLogicalDev.empty()) return;
    const int p = physDevByName(r.sPhysicalDev);
    if (p < 0) return;
    const tyPhysicalDev& rPhys = gaPhysicalDevs[static_cast<size_t>(p)];
    const int nStart = serverRangeStart(rPhys.nOutputs, first0BasedOutput(r), r.nNrOfOutputChans);
    for (int c = 0; c < r.nNrOfOutputChans; ++c) {
      const std::pair<int, int> output{p, first0BasedOutput(r) + c};
      const auto it = std::find(aUnfolded.begin(), aUnfolded.end(), output);
      if (it == aUnfolded.end()) {
        aUnfolded.push_back(output);
        gaSMSOutput.push_back({serverOutput(rPhys.nASIOGroupFirstOutput, rPhys.nOutputs, nStart + c), d, d});
      } else {
        gaSMSOutput[static_cast<size_t>(it - aUnfolded.begin())].nLastDevPtr = d;
      }
    }
  });
  gnSMSOutputCount = static_cast<int>(gaSMSOutput.size());
}

void resetSMS() {
  if (gbClosingDown || !smsConnectionIsOpen()) return;
  if (gbSMSServerReady) send("set matrix off", "resetSMS");
  clearPlaybacks();
  if (grSMSInfo.nOutputsInUse > 0)
    send("set chan out 0-" + std::to_string(grSMSInfo.nOutputsInUse - 1) + " gain 1", "resetSMS");
}

int adjust0BasedOutputChanIfReqd(int nOutput, int nDriver) {
  // Without a current map there is no map's output to fold.
  if (nDriver == -1) nDriver = getCurrDevMapAudioDriver();
  if (nDriver != JIX_DRV_SMS_ASIO || !grASIOGroup.bInterfaceOpen) return nOutput;
  return foldOutput(nOutput);
}

void adjustLiveEQ(int nDevPtr, bool bSendOff) {
  if (nDevPtr < 0 || nDevPtr >= static_cast<int>(gaDev.size()) || !gbSMSServerReady) return;
  const tyDev& d = gaDev[static_cast<size_t>(nDevPtr)];
  const std::string sInputs = trimBlanks(d.sSMSInputChans);
  if (sInputs.empty()) return;
  std::string sParts;
  if (!d.bInputEQOn) {
    if (bSendOff) sParts = " eq off";
  } else {
    int nBands = d.bInputLowCutSelected ? 1 : 0;
    for (const tyInputEQBand& b : d.aInputEQBand) nBands += b.bEQBandSelected ? 1 : 0;
    if (nBands > 0) sParts = " eq on bands " + std::to_string(nBands);
    else if (bSendOff) sParts = " eq off ; (b)";
    int nBand = 0;
    if (d.bInputLowCutSelected)
      sParts += " eq band " + std::to_string(++nBand) + " on shape hp12 freq " + std::to_string(d.nInputLowCutFreq) +
                " gaindb -100";
    for (const tyInputEQBand& b : d.aInputEQBand) {
      if (!b.bEQBandSelected) continue;
      sParts += " eq band " + std::to_string(++nBand) + " on shape bp freq " + std::to_string(b.nEQFreq) + " gaindb " +
                b.sEQGainDB;
      if (b.fEQQ > 0) {
        char sQ[32];
        std::snprintf(sQ, sizeof sQ, "%.1f", b.fEQQ);
        sParts += " bw " + threeDecimals(1.0 / b.fEQQ) + "; Q=" + sQ;
      }
    }
  }
  if (!sParts.empty()) send("set chan i" + sInputs + sParts, "adjustLiveEQ");
}

void setAllLiveEQ() {
  if (grProd.nDevMapPtr < 0) return;
  for (const tyLiveInputLogicalDev& l : grProd.aLiveInputLogicalDevs) {
    if (l.sLogicalDev.empty()) continue;
    const int d = getDevMapDevPtrForLogicalDev(6, l.sLogicalDev);
    if (d >= 0) adjustLiveEQ(d, true);
  }
}
