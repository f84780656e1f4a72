// The serial port table: the ports found, opening them with a device's line
// settings, the receive thread, and the check of the ports that control
// sends need.
#include "control/RS232.h"

#include <strings.h>

#include <mutex>

#include "common/ErrorRecord.h"
#include "common/StringUtils.h"
#include "control/ControlDevices.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/net/Serial.h"
#include "platform/sys/Sys.h"
#include "playback/Threads.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "startup/Tracing.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "audio/VUDisplay.h"

std::vector<tyRS232Control> gaRS232Control;
int gnMaxRS232Control = -1;
int gnNextSerialPortNo = 1;
bool gbRS232Started = false;
int gnRS232InState = 0;
int gnRS232SendState = 0;

tyRS232In gaRS232In[JIX_RS232_IN_ENTRIES];
std::atomic<int> gnRS232InCount{0};
int gnRS232InCurr = -1;
bool gbRS232InPartial = false;
std::atomic<bool> gbRS232InAdding{false};

// Guards the table's storage against the receive thread (a rebuild moves
// it) and the partial-line fields it writes; held briefly, never while
// waiting for anything but itself. Leaf lock.
std::mutex gRS232TableLock;
// Guards the received-line list between the receive and control threads.
std::mutex gRS232InLock;

namespace {

constexpr int kTableChunk = 5;
constexpr int kPartialLineKeepMs = 1000;
// No command is longer than a network receive buffer: a line that grows
// past it is dropped whole, up to its CR, so a sender that never ends its
// line costs no more than this.
constexpr size_t kMaxLineBytes = 2048;
constexpr int kReceivePassWaitMs = 10;
constexpr int kStatusShowMs = 6000;

tyRS232Control clearedEntry() {
  tyRS232Control r;
  takeSerialSettings(r, grRS232Def);
  return r;
}

void growTable(size_t nSize) {
  try {
    gaRS232Control.resize(nSize, clearedEntry());
  } catch (const std::bad_alloc&) {
    setGlobalError(JIX_ERROR_ARRAY_SIZE_INVALID, static_cast<int64_t>(nSize) - 1, -1, "gaRS232Control()",
                   "initRS232Control");
    raiseProgramError(JIX_ERROR_ARRAY_SIZE_INVALID);
  }
}

tyRS232OpenedSettings settingsOf(const tyRS232Control& r) {
  return {r.nBaudRate,     r.nParity,        r.nDataBits,  r.fStopBits, r.nHandshaking,
          r.nInBufferSize, r.nOutBufferSize, r.nRTSEnable, r.nDTREnable};
}

// The settings settingsOf took, put back on the port.
void takeSettings(tyRS232Control& r, const tyRS232OpenedSettings& s) {
  r.nBaudRate = s.nBaudRate;
  r.nParity = s.nParity;
  r.nDataBits = s.nDataBits;
  r.fStopBits = s.fStopBits;
  r.nHandshaking = s.nHandshaking;
  r.nInBufferSize = s.nInBufferSize;
  r.nOutBufferSize = s.nOutBufferSize;
  r.nRTSEnable = s.nRTSEnable;
  r.nDTREnable = s.nDTREnable;
}

// The line settings a port is opened with, its modem lines among them.
tySerialSettings lineSettingsOf(const tyRS232Control& r) {
  tySerialSettings s;
  s.nBaudRate = r.nBaudRate;
  s.nParity = r.nParity;
  s.nDataBits = r.nDataBits;
  s.fStopBits = r.fStopBits;
  s.nHandshaking = r.nHandshaking;
  s.nInBufferSize = r.nInBufferSize;
  s.nOutBufferSize = r.nOutBufferSize;
  s.nRTSEnable = r.nRTSEnable;
  s.nDTREnable = r.nDTREnable;
  return s;
}

bool validIndex(int i) { return i >= 0 && i < static_cast<int>(gaRS232Control.size()); }

// The control map of the live set, or of the device editor's copy.
struct tyMapView {
  const std::vector<tyDevMap>* pMaps;
  const std::vector<tyDev>* pDevs;
  int nMap;
};
tyMapView controlMap(bool bForDevChgs) {
  if (bForDevChgs) return {&gaDevMapForDevChgs, &gaDevForDevChgs, grProdForDevChgs.nDevMapCPtr};
  return {&gaDevMap, &gaDev, grProd.nDevMapCPtr};
}
template <class Fn>
void forControlMapDevs(bool bForDevChgs, Fn fn) {
  const tyMapView v = controlMap(bForDevChgs);
  if (v.nMap < 0 || v.nMap >= static_cast<int>(v.pMaps->size())) return;
  for (int d = (*v.pMaps)[static_cast<size_t>(v.nMap)].nFirstDevIndex; d >= 0 && d < static_cast<int>(v.pDevs->size());
       d = (*v.pDevs)[static_cast<size_t>(d)].nNextDevIndex) {
    const tyDev& dev = (*v.pDevs)[static_cast<size_t>(d)];
    if (!fn(dev)) return;
  }
}

}  // namespace

// ---------------------------------------------------------------- the table

void initRS232Control() {
  const std::vector<std::string> aPorts = serialListPorts();
  {
    std::lock_guard<std::mutex> lock(gRS232TableLock);
    // A port left open would stay locked to this program under a number the
    // new table forgets, and could never be opened again.
    for (const tyRS232Control& r : gaRS232Control)
      if (serialIsPortOpen(r.nSerialPortNo)) serialClosePort(r.nSerialPortNo);
    gaRS232Control.clear();
    growTable(kTableChunk);
    int n = 0;
    for (const std::string& sPath : aPorts) {
      if (n >= static_cast<int>(gaRS232Control.size())) growTable(gaRS232Control.size() + kTableChunk);
      gaRS232Control[static_cast<size_t>(n)].sRS232PortAddress = sPath;
      n++;
    }
    if (n >= static_cast<int>(gaRS232Control.size())) growTable(gaRS232Control.size() + 1);
    gaRS232Control[static_cast<size_t>(n)].sRS232PortAddress = Lang("RS232", "Dummy", "Dummy Serial Port");
    gaRS232Control[static_cast<size_t>(n)].bDummy = true;
    gnMaxRS232Control = n;
  }
  listRS232Controls();
}

void listRS232Controls() {
  for (int i = 0; i <= gnMaxRS232Control && validIndex(i); i++) {
    const tyRS232Control& r = gaRS232Control[static_cast<size_t>(i)];
    logKeyEvent("listRS232Controls", "gaRS232Control(" + std::to_string(i) + ") " + r.sRS232PortAddress +
                                         (r.bDummy ? " (dummy)" : "") + " in=" + std::to_string(r.bRS232In) +
                                         " out=" + std::to_string(r.bRS232Out) +
                                         " open=" + std::to_string(serialIsPortOpen(r.nSerialPortNo)));
  }
}

int openSerialPortIfReqd(int nRS232Ptr) {
  if (!validIndex(nRS232Ptr)) return 0;
  tyRS232Control& r = gaRS232Control[static_cast<size_t>(nRS232Ptr)];
  if (r.bDummy) {
    r.bInitialized = true;
    return 1;
  }
  const bool bOpenHere =
      r.bInitialized && serialIsPortOpen(r.nSerialPortNo) && r.sRS232PortAddress == r.sOpenedPortAddress;
  if (bOpenHere && settingsOf(r) == r.rOpenedSettings) return 1;
  std::lock_guard<std::mutex> lock(gRS232TableLock);
  // New settings for the port already open are set on it as it stays open:
  // the receiving thread may be waiting on it, and until that wait ends the
  // port stays locked, so closing and opening it at once could fail.
  if (bOpenHere && serialChangeSettings(r.nSerialPortNo, lineSettingsOf(r))) {
    r.rOpenedSettings = settingsOf(r);
    return 1;
  }
  if (serialIsPortOpen(r.nSerialPortNo)) {
    serialClosePort(r.nSerialPortNo);
    r.bInitialized = false;
  }
  if (r.nSerialPortNo == 0) r.nSerialPortNo = gnNextSerialPortNo++;
  serialOpenPort(r.nSerialPortNo, r.sRS232PortAddress, lineSettingsOf(r));
  if (serialIsPortOpen(r.nSerialPortNo)) {
    r.bInitialized = true;
    r.sOpenedPortAddress = r.sRS232PortAddress;
    r.rOpenedSettings = settingsOf(r);
  }
  return serialIsPortOpen(r.nSerialPortNo) ? 1 : 0;
}

void initRS232Device(int nRS232Ptr, int nDevType) {
  if (!validIndex(nRS232Ptr)) return;
  tyRS232Control& r = gaRS232Control[static_cast<size_t>(nRS232Ptr)];
  if (r.bDummy || (nDevType == JIX_DEVTYPE_RS232_IN && gnRS232InState != 1) ||
      (nDevType == JIX_DEVTYPE_RS232_OUT && gnRS232SendState != 1)) {
    r.bInitialized = true;
    return;
  }
  r.bInitialized = openSerialPortIfReqd(nRS232Ptr) == 1;
}

std::string getRS232Info() {
  // Serial cue control switched off for this run opens no port and is not
  // reported as enabled, whichever start asks for the status text.
  if (gnRS232InState != 1) return "";
  for (int i = 0; i <= gnMaxRS232Control && validIndex(i); i++) {
    if (!gaRS232Control[static_cast<size_t>(i)].bRS232In) continue;
    return openSerialPortIfReqd(i) == 1 ? "RS232 Control Enabled" : "";
  }
  return "";
}

int startRS232() {
  {
    // The receive thread may already be running (a start for a path
    // switched on mid-run).
    std::lock_guard<std::mutex> lock(gRS232InLock);
    gnRS232InCurr = -1;
    gbRS232InPartial = false;
  }
  bool bReceiveThreadReqd = false;
  for (int i = 0; i <= gnMaxRS232Control && validIndex(i); i++) {
    const tyRS232Control& r = gaRS232Control[static_cast<size_t>(i)];
    if (r.bRS232In && gnRS232InState == 1) {
      bReceiveThreadReqd = true;
      initRS232Device(i, JIX_DEVTYPE_RS232_IN);
    }
    if (r.bRS232Out && gnRS232SendState == 1) initRS232Device(i, JIX_DEVTYPE_RS232_OUT);
  }
  if (bReceiveThreadReqd) {
    const std::string sInfo = cueControlStatusText();
    // A summary only: the show's next report replaces it.
    if (!sInfo.empty()) WMN_setStatusField(sInfo, 3, kStatusShowMs, 1);
    setThreadProc(JIX_THREAD_RS232_RECEIVE, runRS232ReceiveThread);
    createOrResumeAThread(JIX_THREAD_RS232_RECEIVE);
  }
  gbRS232Started = true;
  listRS232Controls();
  return 1;
}

void closeRS232() {
  stopAThread(JIX_THREAD_RS232_RECEIVE);
  waitForAThreadToStop(JIX_THREAD_RS232_RECEIVE, 1000, false);
  std::lock_guard<std::mutex> lock(gRS232TableLock);
  for (tyRS232Control& r : gaRS232Control) {
    if (serialIsPortOpen(r.nSerialPortNo)) serialClosePort(r.nSerialPortNo);
    r.nSerialPortNo = 0;
    r.bInitialized = false;
    r.bRS232In = false;
    r.bRS232Out = false;
  }
}

void setRS232InOutInds(bool bForDevChgs) {
  {
    std::lock_guard<std::mutex> lock(gRS232TableLock);
    for (tyRS232Control& r : gaRS232Control) r.bRS232In = r.bRS232Out = false;
    forControlMapDevs(bForDevChgs, [](const tyDev& dev) {
      if (!dev.bExists || !validIndex(dev.nPhysDevPtr)) return true;
      tyRS232Control& r = gaRS232Control[static_cast<size_t>(dev.nPhysDevPtr)];
      if (dev.nDevGrp == JIX_DEVGRP_CUE_CTRL && dev.nDevType == JIX_DEVTYPE_RS232_IN) r.bRS232In = true;
      if (dev.nDevGrp == JIX_DEVGRP_CTRL_SEND && dev.nDevType == JIX_DEVTYPE_RS232_OUT) r.bRS232Out = true;
      return true;
    });
  }
  listRS232Controls();
}

namespace {
// The line settings of each port before a device editor's Test, by address.
struct tyKeptRS232Port {
  std::string sAddress;
  tyRS232OpenedSettings rSettings;
};
std::vector<tyKeptRS232Port> gaKeptRS232Ports;
bool gbLiveRS232SetUpKept = false;
}  // namespace

void keepLiveRS232SetUp() {
  if (gbLiveRS232SetUpKept) return;
  gaKeptRS232Ports.clear();
  for (const tyRS232Control& r : gaRS232Control) gaKeptRS232Ports.push_back({r.sRS232PortAddress, settingsOf(r)});
  gbLiveRS232SetUpKept = true;
}

void putBackLiveRS232SetUp() {
  if (!gbLiveRS232SetUpKept) return;
  gbLiveRS232SetUpKept = false;
  closeRS232();
  for (tyRS232Control& r : gaRS232Control)
    for (const tyKeptRS232Port& k : gaKeptRS232Ports) {
      if (k.sAddress != r.sRS232PortAddress) continue;
      takeSettings(r, k.rSettings);
      break;
    }
  gaKeptRS232Ports.clear();
  setRS232InOutInds(false);
  startRS232();
}

void markRS232PortUse(int nRS232Ptr, int nDevType) {
  std::lock_guard<std::mutex> lock(gRS232TableLock);
  if (!validIndex(nRS232Ptr)) return;
  tyRS232Control& r = gaRS232Control[static_cast<size_t>(nRS232Ptr)];
  if (nDevType == JIX_DEVTYPE_RS232_IN) r.bRS232In = true;
  else if (nDevType == JIX_DEVTYPE_RS232_OUT) r.bRS232Out = true;
}

int getRS232ControlIndexForRS232PortAddress(const std::string& sAddress, bool bDummy) {
  if (sAddress.empty() && !bDummy) return -1;
  for (int i = 0; i <= gnMaxRS232Control && validIndex(i); i++) {
    const tyRS232Control& r = gaRS232Control[static_cast<size_t>(i)];
    if (bDummy && r.bDummy) return i;
    if (strcasecmp(r.sRS232PortAddress.c_str(), sAddress.c_str()) == 0) return i;
  }
  return -1;
}

std::string getCtrlSendDevDescForLogicalDev(const std::string& sLogicalDev, bool& bNoDevice) {
  bNoDevice = false;
  if (trimBlanks(sLogicalDev).empty()) return "";
  std::string sDesc;
  forControlMapDevs(false, [&](const tyDev& dev) {
    if (dev.bExists && dev.nDevGrp == JIX_DEVGRP_CTRL_SEND && dev.sLogicalDev == sLogicalDev) {
      sDesc = dev.sPhysicalDev;
      bNoDevice = dev.bDummy;
      return false;
    }
    return true;
  });
  return sDesc;
}

int getRS232ControlIndexForLogicalDev(const std::string& sLogicalDev) {
  if (sLogicalDev.empty()) return -1;
  bool bNoDevice = false;
  const std::string sDesc = getCtrlSendDevDescForLogicalDev(sLogicalDev, bNoDevice);
  if (sDesc.empty()) return -1;
  for (int i = 0; i <= gnMaxRS232Control && validIndex(i); i++) {
    const tyRS232Control& r = gaRS232Control[static_cast<size_t>(i)];
    if (strcasecmp(r.sRS232PortAddress.c_str(), sDesc.c_str()) == 0 || (r.bDummy && bNoDevice)) return i;
  }
  return -1;
}

// ---------------------------------------------------------------- the control-send check

namespace {

// The first sub-cue needing a port (or needing one that is missing).
struct tyPortNeed {
  bool bProblem{};
  std::string sSubLabel{};
  std::string sLogicalDev{};
};

// Walks the serial control-send items of the enabled cues, storing each
// item's port entry; fn(item, entry, sub) sees each.
template <class Fn>
void forRS232CtrlSends(Fn fn) {
  for (int c = 1; c <= gnLastCue && c < aCue.size(); c++) {
    const tyCue& cue = aCue[c];
    if (!cue.bCueCurrentlyEnabled || !cue.bSubTypeM) continue;
    for (int s = cue.nFirstSubIndex; s >= 0 && s < aSub.size(); s = aSub[s].nNextSubIndex) {
      tySub& sub = aSub[s];
      if (!sub.bExists || !sub.bSubTypeM) continue;
      for (tyCtrlSend& m : sub.aCtrlSend) {
        if (!m.bRS232Send) continue;
        m.nRS232CtrlPtr = getRS232ControlIndexForLogicalDev(m.sCMLogicalDev);
        fn(m, m.nRS232CtrlPtr, sub);
      }
    }
  }
}

void noteFirst(tyPortNeed& n, const tySub& sub, const std::string& sLogicalDev) {
  if (n.bProblem) return;
  n.bProblem = true;
  n.sSubLabel = sub.sSubLabel;
  n.sLogicalDev = sLogicalDev;
}

// A port the user selects for output opens with the line settings of the
// control-send device that asked for it, not with what the table last held
// (no device was bound to the port at the load).
void takeCtrlSendSettings(tyRS232Control& r, const std::string& sLogicalDev) {
  const int nSlot = getProdDevNoForLogicalDev(JIX_DEVGRP_CTRL_SEND, sLogicalDev);
  if (nSlot >= 0) takeSerialSettings(r, grProd.aCtrlSendLogicalDevs[static_cast<size_t>(nSlot)]);
}

int showBox(const std::string& sText, int nFlags) {
  unstickSplashWindow();
  gbModalDisplayed = true;
  return jixMessageRequester(Lang("Requesters", "RS232Check", "RS232 Check"), sText, nFlags);
}

}  // namespace

int checkRS232DevsForCtrlSends(bool bForDevChgs) {
  int nResult = 1;
  const bool bModalWas = gbModalDisplayed;
  const size_t nEntries = gaRS232Control.size();
  std::vector<tyPortNeed> aNeed(nEntries);
  tyPortNeed rNoPort;

  forRS232CtrlSends([&](const tyCtrlSend& m, int nEntry, const tySub& sub) {
    if (nEntry < 0) noteFirst(rNoPort, sub, m.sCMLogicalDev);
    else if (static_cast<size_t>(nEntry) < nEntries && !gaRS232Control[static_cast<size_t>(nEntry)].bRS232Out)
      noteFirst(aNeed[static_cast<size_t>(nEntry)], sub, m.sCMLogicalDev);
  });

  if (rNoPort.bProblem) {
    showBox(LangWithParams("Errors", "SerialReqd1", rNoPort.sLogicalDev, rNoPort.sSubLabel), MB_OK | MB_ICONERROR);
    nResult = 0;
  }
  std::vector<bool> aAccepted(nEntries, false);
  bool bRestart = false;
  for (size_t i = 0; i < nEntries; i++) {
    if (!aNeed[i].bProblem) continue;
    const tyRS232Control& r = gaRS232Control[i];
    if (r.bRS232In) {
      showBox(LangWithParams("Errors", "SerialReqd3", r.sRS232PortAddress, aNeed[i].sSubLabel), MB_OK | MB_ICONERROR);
      nResult = 0;
    } else if (showBox(LangWithParams("Errors", "SerialReqd2", r.sRS232PortAddress, aNeed[i].sSubLabel),
                       MB_YESNO | MB_ICONQUESTION) == IDYES) {
      aAccepted[i] = true;
      bRestart = true;
    } else {
      nResult = 0;
    }
  }
  if (bRestart) {
    closeRS232();
    setRS232InOutInds(bForDevChgs);
    for (size_t i = 0; i < nEntries && i < gaRS232Control.size(); i++) {
      if (!aAccepted[i]) continue;
      takeCtrlSendSettings(gaRS232Control[i], aNeed[i].sLogicalDev);
      markRS232PortUse(static_cast<int>(i), JIX_DEVTYPE_RS232_OUT);
    }
    startRS232();
  }

  // Ports selected for output that did not open: a warning once per port.
  std::vector<tyPortNeed> aNotOpen(gaRS232Control.size());
  forRS232CtrlSends([&](const tyCtrlSend& m, int nEntry, const tySub& sub) {
    if (!validIndex(nEntry)) return;
    const tyRS232Control& r = gaRS232Control[static_cast<size_t>(nEntry)];
    // A failed open has already taken a port number, so the number alone
    // does not tell an unopened port.
    if (r.bRS232Out && !r.bDummy && !serialIsPortOpen(r.nSerialPortNo))
      noteFirst(aNotOpen[static_cast<size_t>(nEntry)], sub, m.sCMLogicalDev);
  });
  for (size_t i = 0; i < aNotOpen.size(); i++) {
    tyRS232Control& r = gaRS232Control[i];
    if (!aNotOpen[i].bProblem || r.bNotOpenWarned) continue;
    showBox(LangWithParams("Errors", "SerialReqd4", r.sRS232PortAddress, aNotOpen[i].sSubLabel),
            MB_OK | MB_ICONWARNING);
    r.bNotOpenWarned = true;
  }
  gbModalDisplayed = bModalWas;
  return nResult;
}

// ---------------------------------------------------------------- the receive thread

namespace {
// The numbers of the open input ports.
std::vector<int> inputPortNos() {
  std::vector<int> aPortNos;
  std::lock_guard<std::mutex> lock(gRS232TableLock);
  for (int i = 0; i <= gnMaxRS232Control && validIndex(i); i++) {
    const tyRS232Control& r = gaRS232Control[static_cast<size_t>(i)];
    if (r.bRS232In && serialIsPortOpen(r.nSerialPortNo)) aPortNos.push_back(r.nSerialPortNo);
  }
  return aPortNos;
}
}  // namespace

void runRS232ReceiveThread() {
  // A wait that ended on a port whose pass then read nothing (a port whose
  // far end hung up stays ready) is followed by the beat, not by another
  // wait that the same port would end at once.
  bool bReadyForNothing = false;
  runThreadLoop(JIX_THREAD_RS232_RECEIVE, [&bReadyForNothing] {
    // Taken before the pass looks at the ports: a wake from then on ends the wait.
    const uint64_t nMark = threadWakeMark(JIX_THREAD_RS232_RECEIVE);
    // A line arriving is taken at once; the passes after it keep the beat
    // until one reads nothing more.
    if (doRS232ReceivePass() || bReadyForNothing) {
      bReadyForNothing = false;
      return kReceivePassWaitMs;
    }
    const std::vector<int> aPortNos = inputPortNos();
    bReadyForNothing = waitOnDescriptorsUntilWoken(JIX_THREAD_RS232_RECEIVE, nMark, -1, [&](int nWakeFd, int nMs) {
      return serialWaitForInput(aPortNos, nWakeFd, nMs);
    });
    return 0;
  });
}

void takeRS232Bytes(tyRS232Control& r, const std::vector<unsigned char>& aBytes, int64_t qNow,
                    std::vector<std::string>& aLines) {
  if (aBytes.empty()) return;
  const bool bGoesOn = r.qPartialLineTime != 0 && qNow - r.qPartialLineTime <= kPartialLineKeepMs;
  std::string sLine = bGoesOn ? r.sPartialLine : "";
  bool bDropping = bGoesOn && r.bDroppingLine;
  for (unsigned char b : aBytes) {
    // A line feed ends a line as a carriage return does (scripts and
    // terminals here end lines with it); after a carriage return it ends a
    // line of nothing, which is no line.
    if (b == 10) b = 13;
    if (b != 13 && (b < 32 || b > 126)) continue;
    if (bDropping) {
      bDropping = b != 13;
      continue;
    }
    sLine += static_cast<char>(b);
    if (sLine.back() == '\r') {
      if (sLine.size() > 1) aLines.push_back(sLine);
      sLine.clear();
    } else if (sLine.size() > kMaxLineBytes) {
      sLine.clear();
      bDropping = true;
    }
  }
  r.sPartialLine = sLine;
  r.bDroppingLine = bDropping;
  r.qPartialLineTime = sLine.empty() && !bDropping ? 0 : qNow;
}

bool doRS232ReceivePass() {
  bool bAnyRead = false;
  // Lines are handed on after the table lock is let go, so that the
  // control thread's wake-up never waits on it.
  std::vector<std::pair<std::string, int>> aLines;
  {
    std::lock_guard<std::mutex> lock(gRS232TableLock);
    for (int i = 0; i <= gnMaxRS232Control && validIndex(i); i++) {
      tyRS232Control& r = gaRS232Control[static_cast<size_t>(i)];
      if (!r.bRS232In || !serialIsPortOpen(r.nSerialPortNo)) continue;
      std::vector<unsigned char> aBytes;
      while (serialBytesWaiting(r.nSerialPortNo) > 0) {
        unsigned char b = 0;
        if (serialReadBytes(r.nSerialPortNo, &b, 1) != 1) break;
        aBytes.push_back(b);
      }
      if (aBytes.empty()) continue;
      bAnyRead = true;
      std::vector<std::string> aPortLines;
      takeRS232Bytes(r, aBytes, sysMilliseconds(), aPortLines);
      for (std::string& sLine : aPortLines) aLines.emplace_back(std::move(sLine), i);
    }
  }
  for (const auto& l : aLines) handleRS232Input(l.first, l.second);
  return bAnyRead;
}

void handleRS232Input(const std::string& sText, int /*nRS232Ptr*/) {
  {
    std::lock_guard<std::mutex> lock(gRS232InLock);
    std::string sRest = sText;
    while (!sRest.empty()) {
      std::string sPiece;
      bool bComplete = false;
      if (const size_t nCR = sRest.find('\r'); nCR != std::string::npos) {
        sPiece = sRest.substr(0, nCR + 1);
        sRest.erase(0, nCR + 1);
        bComplete = true;
      } else {
        sPiece.swap(sRest);
      }
      const int nCount = gnRS232InCount.load();
      if (!gbRS232InPartial || nCount == 0) {
        // The list holds 101 lines; one arriving while every entry is in use
        // is dropped rather than written past the end.
        if (nCount >= JIX_RS232_IN_ENTRIES) {
          logKeyEvent("handleRS232Input", "received-line list full, line dropped: " + sPiece);
          gbRS232InPartial = !bComplete;
          continue;
        }
        gbRS232InPartial = true;
        gbRS232InAdding = true;
        gnRS232InCurr = nCount;
        tyRS232In& e = gaRS232In[nCount];
        const size_t nFirst = sPiece.find_first_not_of(' ');
        e.sMessage = nFirst == std::string::npos ? "" : sPiece.substr(nFirst);
        e.bComplete = bComplete;
        e.bDone = false;
        e.qTimeReceived = sysMilliseconds();
        gnRS232InCount = nCount + 1;
        gbRS232InAdding = false;
      } else if (gnRS232InCurr >= 0 && gnRS232InCurr < JIX_RS232_IN_ENTRIES) {
        tyRS232In& e = gaRS232In[gnRS232InCurr];
        e.sMessage += sPiece;
        e.bComplete = bComplete;
      }
      if (bComplete) {
        if (gnRS232InCurr >= 0 && gnRS232InCurr < JIX_RS232_IN_ENTRIES) {
          std::string& s = gaRS232In[gnRS232InCurr].sMessage;
          const size_t nWord = lowerCaseText(s).find("jix");
          if (nWord != std::string::npos && nWord > 0) s.erase(0, nWord);
        }
        gbRS232InPartial = false;
      } else {
        gbRS232InPartial = true;
      }
    }
  }
  resumeAThread(JIX_THREAD_CONTROL);
}
