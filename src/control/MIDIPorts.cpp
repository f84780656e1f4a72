// The MIDI device tables and the opening and closing of ports by role.
#include <array>
#include <mutex>

#include "common/StringUtils.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "control/RemoteApp.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "playback/LockTable.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Globals.h"
#include "startup/Lang.h"

// Keeps one table of MIDI inputs and one of outputs, and opens or closes each port according to
// the roles that use it. An entry's index is also the system device number, and headers and
// buffers sit at the same index in vectors of their own. loadArrayMidiDevs fills the tables first;
// openMidiPorts then opens what the role flags and the control surface ask for, and closeMidiPorts
// lets everything go. In between, MidiIn_Port and MidiOut_Port share one handle among several
// roles and close it when the last role leaves.
std::vector<tyMidiDevice> gaMidiInDevice;
std::vector<tyMidiDevice> gaMidiOutDevice;
// Both counts include the dummy entry but not the blank spare entries behind it, so they are
// smaller than the table sizes.
int gnNumMidiInDevs = 0;
int gnNumMidiOutDevs = 0;
std::vector<MIDIHDR> gaMidiInHdr;
std::vector<MIDIHDR> gaMidiOutHdr;
// The bytes of a long message stay here because the port's header in gaMidiOutHdr points at them
// after the send call has returned.
std::vector<std::vector<char>> gaMidiOutBuf;
// Each flag is true only while closeIn is inside the matching driver call, so that code running
// meanwhile can tell a reset or close from normal input.
std::atomic<bool> gbMidiInResetting{false};
std::atomic<bool> gbMidiInClosing{false};
tyMidiOutShortMsg gpfnMidiOutShortMsg = nullptr;

namespace {

constexpr unsigned kHdrSize = 64;  // the header size every caller passes
constexpr int kMTCCloseWaitMs = 1000;  // for the timecode thread to close its port
constexpr const char* kBuiltInSynth = "Microsoft GS Wavetable Synth";
std::vector<std::array<char, 255>> gaMidiInBuffer;  // each input's SysEx receive buffer

std::string num(std::uintptr_t n) { return std::to_string(n); }

// Tests against the table size, not the device count, so a blank spare entry passes too.
bool valid(const std::vector<tyMidiDevice>& a, int nDevNo) {
  return nDevNo >= 0 && nDevNo < static_cast<int>(a.size());
}

// Later entries that share an entry's name get " #2", " #3", ...
void makeNamesUnique(std::vector<tyMidiDevice>& a, int nCount) {
  for (int i = 0; i < nCount; ++i) {
    // Three ports named "A" become "A", "A #2" and "A #3". The numbering starts again for each i,
    // so with "A", "A", "A #2" the last one first clashes with the renamed second and becomes "A
    // #2 #2".
    int nNext = 2;
    const std::string sName = a[i].sName;
    for (int j = i + 1; j < nCount; ++j)
      if (a[j].sName == sName) a[j].sName = sName + " #" + std::to_string(nNext++);
  }
}

template <typename Caps, typename GetCaps>
void loadTable(std::vector<tyMidiDevice>& a, std::vector<MIDIHDR>& hdrs, int& nCount, unsigned nDevs,
               GetCaps getCaps, bool bOutput, const std::string& sDummy) {
  // One entry beyond the devices is for the dummy, the others stay blank. The assignment wipes
  // handles and role flags, so ports must be closed before this runs.
  a.assign(nDevs + 3, tyMidiDevice{});
  hdrs.assign(nDevs + 3, MIDIHDR{});
  nCount = 0;
  for (unsigned id = 0; id < nDevs; ++id) {
    Caps caps{};
    // Stopping at the first failure keeps the table index equal to the device id; skipping one
    // device would shift all later ones, and an open would then reach the wrong port.
    if (getCaps(id, &caps, sizeof caps) != MMSYSERR_NOERROR) break;
    tyMidiDevice& d = a[static_cast<size_t>(nCount)];
    d.sName = trimBlanks(caps.szPname);
    // Tested before the names are made unique, so a second entry of the same name is excluded as
    // well.
    d.bExcluded = bOutput && d.sName == kBuiltInSynth;
    nCount++;
  }
  makeNamesUnique(a, nCount);
  // Added after the real devices and after the renaming, so the dummy is the last counted entry
  // and its text never gets a number.
  a[static_cast<size_t>(nCount)].sName = sDummy;
  a[static_cast<size_t>(nCount)].bDummy = true;
  nCount++;
}

// With bDummy a real port of the given name still wins, because the dummy comes last and is
// reached only when no earlier name matched. An empty name without bDummy finds nothing.
int portNo(const std::vector<tyMidiDevice>& a, int nCount, const std::string& sName, bool bDummy) {
  if (sName.empty() && !bDummy) return -1;
  const int n = std::min(nCount, static_cast<int>(a.size()));
  for (int i = 0; i < n; ++i)
    if ((bDummy && a[i].bDummy) || a[i].sName == sName) return i;
  return -1;
}

// Passing -1 as nAfter starts at the first entry. Excluded ports are skipped, the dummy is not; -1
// means none is left.
int nextPort(bool bIn, int nAfter) {
  const std::vector<tyMidiDevice>& a = bIn ? gaMidiInDevice : gaMidiOutDevice;
  const int n = std::min(bIn ? gnNumMidiInDevs : gnNumMidiOutDevs, static_cast<int>(a.size()));
  for (int i = nAfter + 1; i < n; ++i)
    if (!a[i].bExcluded) return i;
  return -1;
}

bool inRoleLeft(const tyMidiDevice& d) { return d.bMidiCapture || d.bCueControl || d.bConnectPort || d.bControllerPort; }
bool outRoleLeft(const tyMidiDevice& d) { return d.bCtrlSend || d.bThruPort || d.bMTCCues || d.bControllerPort; }

// An unknown role, "all" included, gives null; the callers then leave the flags alone but still
// open the port or test it for closing.
bool* inRoleFlag(tyMidiDevice& d, const std::string& sRole) {
  if (sRole == "midicapture") return &d.bMidiCapture;
  if (sRole == "cuecontrol") return &d.bCueControl;
  if (sRole == "connectport") return &d.bConnectPort;
  if (sRole == "controllerportin") return &d.bControllerPort;
  return nullptr;
}
bool* outRoleFlag(tyMidiDevice& d, const std::string& sRole) {
  if (sRole == "ctrlsend") return &d.bCtrlSend;
  if (sRole == "thruport") return &d.bThruPort;
  if (sRole == "mtccues") return &d.bMTCCues;
  if (sRole == "controllerportout") return &d.bControllerPort;
  return nullptr;
}

// Reports a failure of one input call on an open port; true when it failed.
bool inFailed(MMRESULT r, const std::string& sAction, const std::string& sText) {
  if (r == MMSYSERR_NOERROR) return false;
  ShowMMErr("MidiIn_Port(" + sAction + ")", sText, r);
  return true;
}

bool openIn(int nDevNo) {
  tyMidiDevice& d = gaMidiInDevice[static_cast<size_t>(nDevNo)];
  const std::string n = std::to_string(nDevNo);
  HMIDIIN h = 0;
  // The device number travels as the callback's instance value, which tells MidiIn_Proc which port
  // a message came from.
  MMRESULT r = midiInOpen(&h, static_cast<unsigned>(nDevNo), reinterpret_cast<std::uintptr_t>(&MidiIn_Proc),
                          static_cast<std::uintptr_t>(nDevNo), CALLBACK_FUNCTION);
  if (r != MMSYSERR_NOERROR) {
    ShowMMErr("MidiIn_Port(open)",
              "midiInOpen_(@\\hMidiIn, " + n + ", @MidiIn_Proc(), " + n + ", #CALLBACK_FUNCTION)", r);
    d.hMidiIn = 0;
    return false;
  }
  d.hMidiIn = h;
  d.bOpen = true;
  // The headers hold raw pointers into these buffers, so the vector must not be reallocated while
  // an input is open. loadArrayMidiDevs has already sized it with the table, which makes this a
  // no-op after a load.
  if (gaMidiInBuffer.size() < gaMidiInDevice.size()) gaMidiInBuffer.resize(gaMidiInDevice.size());
  std::array<char, 255>& buf = gaMidiInBuffer[static_cast<size_t>(nDevNo)];
  buf.fill(0);
  MIDIHDR& hdr = gaMidiInHdr[static_cast<size_t>(nDevNo)];
  // The header must have its flags at zero before it is prepared, then be prepared before it is
  // queued, and be queued before the input starts, or the first SysEx would have no buffer.
  hdr = MIDIHDR{buf.data(), static_cast<std::uint32_t>(buf.size()), 0, 0, 0};
  const std::string sHdr = num(h) + ", @gaMidiInHdr(" + n + "), 64)";
  if (inFailed(midiInPrepareHeader(h, &hdr, kHdrSize), "open", "midiInPrepareHeader_(" + sHdr)) return false;
  if (inFailed(midiInAddBuffer(h, &hdr, kHdrSize), "open", "midiInAddBuffer_(" + sHdr)) return false;
  if (inFailed(midiInStart(h), "open", "midiInStart_(" + num(h) + ")")) return false;
  return true;
}

// The order matters: the reset hands the queued buffer back, and until then the header cannot be
// unprepared nor the port closed. A failing step is reported without ending the sequence, and the
// handle is cleared in any case.
void closeIn(tyMidiDevice& d, int nDevNo) {
  const HMIDIIN h = d.hMidiIn;
  const std::string sH = num(h) + ")";
  inFailed(midiInStop(h), "close", "midiInStop_(" + sH);
  gbMidiInResetting = true;
  const MMRESULT r = midiInReset(h);
  gbMidiInResetting = false;
  inFailed(r, "close", "midiInReset_(" + sH);
  midiInUnprepareHeader(h, &gaMidiInHdr[static_cast<size_t>(nDevNo)], kHdrSize);
  gbMidiInClosing = true;
  const MMRESULT rc = midiInClose(h);
  gbMidiInClosing = false;
  inFailed(rc, "close", "midiInClose_(" + sH);
  d.hMidiIn = 0;
  d.bOpen = false;
}

}  // namespace

void openWinmm() {
  if (!gpfnMidiOutShortMsg) gpfnMidiOutShortMsg = &midiOutShortMsg;
}
// At close-down, after the ports are closed: the sequencer client goes too.
void closeWinmm() {
  gpfnMidiOutShortMsg = nullptr;
  midiRelease();
}

// Optional hook, called at the end of each load of the device tables; null when nobody needs to be
// told.
void (*gpfnMidiInDevsListed)() = nullptr;

void loadArrayMidiDevs() {
  // The capture port is kept as a place in the input table: after a device
  // came or went that place would name another port, whose messages a
  // capture would take while the panel names the one chosen.
  const int nCapture = gnMidiCapturePort;
  const bool bCapture = valid(gaMidiInDevice, nCapture);
  const std::string sCapture = bCapture ? gaMidiInDevice[static_cast<size_t>(nCapture)].sName : std::string();
  const bool bCaptureRole = bCapture && gaMidiInDevice[static_cast<size_t>(nCapture)].bMidiCapture;
  // Handles live only in the tables, so both sets are closed before the reload overwrites them.
  for (int i = 0; i < static_cast<int>(gaMidiOutDevice.size()); ++i)
    if (gaMidiOutDevice[i].hMidiOut) midiOutClose(gaMidiOutDevice[i].hMidiOut);
  for (int i = 0; i < static_cast<int>(gaMidiInDevice.size()); ++i)
    if (gaMidiInDevice[i].hMidiIn) closeIn(gaMidiInDevice[i], i);
  loadTable<MIDIINCAPSW>(gaMidiInDevice, gaMidiInHdr, gnNumMidiInDevs, midiInGetNumDevs(), midiInGetDevCapsW, false,
                         Lang("MIDI", "DummyInPort"));
  gaMidiInBuffer.assign(gaMidiInDevice.size(), {});
  loadTable<MIDIOUTCAPSW>(gaMidiOutDevice, gaMidiOutHdr, gnNumMidiOutDevs, midiOutGetNumDevs(), midiOutGetDevCapsW,
                          true, Lang("MIDI", "DummyOutPort"));
  gaMidiOutBuf.assign(gaMidiOutDevice.size(), {});
  // The surface's device numbers were those of the old tables: after a
  // device came or went they would name another device, whose messages the
  // surface would take and to which its feedback would go. openMidiPorts
  // records them again by the surface's port names.
  grCtrlSetup.nCtrlMidiInPort = grCtrlSetup.nCtrlMidiOutPort = -1;
  // So would the input numbers of the MIDI cue-control devices, which the
  // next load of the MIDI control table goes by.
  updateDevMapMidiInPortNos();
  if (nCapture >= 0) {
    // Searched by name and without the dummy as a fallback. If "Keys" was input 2 and input 0 has
    // gone, it is found again at 1; if "Keys" itself has gone, the result is -1.
    const int n = bCapture ? portNo(gaMidiInDevice, gnNumMidiInDevs, sCapture, false) : -1;
    gnMidiCapturePort = n;
    if (n >= 0) gaMidiInDevice[static_cast<size_t>(n)].bMidiCapture = bCaptureRole;
    else gbMidiCaptureActive = false;  // its port is gone: no other one is captured in its name
  }
  if (gpfnMidiInDevsListed) gpfnMidiInDevsListed();
}

// Returns false only when an open fails; a device number outside the table counts as nothing to
// do. The role flag is set after a successful open, and a port that is already open just gains the
// role.
bool MidiIn_Port(const std::string& sAction, int nDevNo, const std::string& sRole, bool bForceClose) {
  if (!valid(gaMidiInDevice, nDevNo)) return true;
  tyMidiDevice& d = gaMidiInDevice[static_cast<size_t>(nDevNo)];
  if (sAction == "open") {
    if (!d.hMidiIn && !openIn(nDevNo)) return false;
    if (bool* f = inRoleFlag(d, sRole)) *f = true;
    return true;
  }
  if (sAction == "close") {
    if (sRole == "all") d.bMidiCapture = d.bCueControl = d.bConnectPort = d.bControllerPort = false;
    else if (bool* f = inRoleFlag(d, sRole)) *f = false;
    // A port used for both capture and cue control stays open when capture leaves and closes when
    // cue control follows. Closing down or bForceClose ends it whatever roles remain.
    if ((!inRoleLeft(d) || gbClosingDown || bForceClose) && d.hMidiIn) closeIn(d, nDevNo);
  }
  return true;
}

bool MidiOut_Port(const std::string& sAction, int nDevNo, const std::string& sRole) {
  if (!valid(gaMidiOutDevice, nDevNo)) return true;
  tyMidiDevice& d = gaMidiOutDevice[static_cast<size_t>(nDevNo)];
  if (sAction == "open") {
    // These entries count as open without a handle, so code that needs one, such as MidiThru_Port,
    // passes them by.
    if (d.bDummy || d.bUsedForMidiFiles) {
      d.bOpen = true;
    } else if (!d.hMidiOut) {
      HMIDIOUT h = 0;
      const MMRESULT r = midiOutOpen(&h, static_cast<unsigned>(nDevNo), 0, 0, CALLBACK_NULL);
      if (r != MMSYSERR_NOERROR) {
        ShowMMErr("MidiOut_Port(open)", "midiOutOpen_(@\\hMidiOut, " + std::to_string(nDevNo) + ", 0, 0, CALLBACK_NULL)",
                  r);
        d.bOpen = false;
        d.hMidiOut = 0;
        return false;
      }
      d.hMidiOut = h;
      d.bOpen = true;
    }
    if (bool* f = outRoleFlag(d, sRole)) *f = true;
    return true;
  }
  if (sAction == "close") {
    if (sRole == "all") d.bCtrlSend = d.bThruPort = d.bMTCCues = d.bControllerPort = false;
    else if (bool* f = outRoleFlag(d, sRole)) *f = false;
    if (!outRoleLeft(d) || gbClosingDown) {
      if (d.hMidiOut) {
        const MMRESULT r = midiOutClose(d.hMidiOut);
        if (r != MMSYSERR_NOERROR) {
          ShowMMErr("MidiOut_Port(close)", "midiOutClose_(" + num(d.hMidiOut) + ")", r);
          // The handle is kept after a failed close, so a later close can try again, although the
          // role flags are already cleared.
          return false;
        }
        d.hMidiOut = 0;
      }
      d.bOpen = false;
    }
  }
  return true;
}

// Does nothing, and reports success, unless both ports have handles. Any action other than
// "connect" disconnects, and only a failed connect returns false; a failed disconnect is shown but
// not treated as an error.
bool MidiThru_Port(const std::string& sAction, int nInDevNo, int nOutDevNo) {
  if (!valid(gaMidiInDevice, nInDevNo) || !valid(gaMidiOutDevice, nOutDevNo)) return true;
  const HMIDIIN hIn = gaMidiInDevice[static_cast<size_t>(nInDevNo)].hMidiIn;
  const HMIDIOUT hOut = gaMidiOutDevice[static_cast<size_t>(nOutDevNo)].hMidiOut;
  if (!hIn || !hOut) return true;
  const bool bConnect = sAction == "connect";
  const MMRESULT r = bConnect ? midiConnect(hIn, hOut, nullptr) : midiDisconnect(hIn, hOut, nullptr);
  if (r == MMSYSERR_NOERROR) return true;
  ShowMMErr("MidiThru_Port(" + sAction + ")",
            std::string(bConnect ? "midiConnect_(" : "midiDisconnect_(") + num(hIn) + ", " + num(hOut) + ", 0)", r);
  return !bConnect;
}

void openMidiPorts() {
  resetMidiInQueue();
  const bool bCtrl = grCtrlSetup.bCtrlActive;
  for (int i = 0; i < std::min(gnNumMidiInDevs, static_cast<int>(gaMidiInDevice.size())); ++i) {
    tyMidiDevice& d = gaMidiInDevice[static_cast<size_t>(i)];
    bool bOpened = false;
    if (d.bCueControl) bOpened |= MidiIn_Port("open", i, "cuecontrol", false);
    if (d.bMidiCapture) bOpened |= MidiIn_Port("open", i, "midicapture", false);
    if (d.bConnectPort) bOpened |= MidiIn_Port("open", i, "connectport", false);
    // The surface is matched by port name on each run, which restores the device number that a
    // table reload set to -1.
    if (bCtrl && d.sName == grCtrlSetup.sCtrlMidiIn) {
      bOpened |= MidiIn_Port("open", i, "controllerportin", false);
      grCtrlSetup.nCtrlMidiInPort = i;
    }
    // A controller flag alone does not keep a port open: once the surface is off or names another
    // port, nothing above opens this one and it is closed here.
    if (!bOpened && d.hMidiIn) MidiIn_Port("close", i, "all", false);
  }
  bool bMTCWanted = false, bMTCLeft = false;
  for (int i = 0; i < std::min(gnNumMidiOutDevs, static_cast<int>(gaMidiOutDevice.size())); ++i) {
    tyMidiDevice& d = gaMidiOutDevice[static_cast<size_t>(i)];
    bool bOpened = false;
    // A port marked for timecode is left out because the timecode thread alone owns that port; it
    // is dealt with after the loop.
    if (d.bCtrlSend && !d.bMTCSend) bOpened |= MidiOut_Port("open", i, "ctrlsend");
    if (d.bThruPort) {
      bOpened |= MidiOut_Port("open", i, "thruport");
      // Works only because the loop over the inputs ran first: the thru input needs its handle by
      // now.
      if (d.nThruInDevNo >= 0) MidiThru_Port("connect", d.nThruInDevNo, i);
    }
    if (bCtrl && d.sName == grCtrlSetup.sCtrlMidiOut) {
      bOpened |= MidiOut_Port("open", i, "controllerportout");
      grCtrlSetup.nCtrlMidiOutPort = i;
    }
    if (!bOpened && !d.bMTCCues && d.hMidiOut) MidiOut_Port("close", i, "all");
    // bMTCSend is the mark, bMTCCues the port in use. If the mark moves from output 0 to output 1,
    // output 0 sets bMTCLeft and output 1 sets bMTCWanted; the reopen then takes precedence over
    // the plain close.
    if (d.bMTCSend && !d.bMTCCues) bMTCWanted = true;
    if (d.bMTCCues && !d.bMTCSend) bMTCLeft = true;
  }
  // A port that the timecode mark has left is let go as the timecode port:
  // timecode running on it would otherwise go on going out there.
  if (bMTCWanted) openMTCCuesPortAndWaitIfReqd(true);
  else if (bMTCLeft) closeMTCCuesPortAndWait(kMTCCloseWaitMs);
  if (bCtrl) resetController();
}

// The send functions come through here, so a port opened on demand holds the "ctrlsend" role and
// stays open until that role or "all" is closed.
void openMidiOutPortIfReqd(int nDevNo) {
  if (valid(gaMidiOutDevice, nDevNo) && !gaMidiOutDevice[static_cast<size_t>(nDevNo)].hMidiOut)
    MidiOut_Port("open", nDevNo, "ctrlsend");
}

void closeMidiPorts() {
  // Outputs go before inputs, since a thru connection can be undone only while both of its handles
  // are still open.
  for (int i = 0; i < static_cast<int>(gaMidiOutDevice.size()); ++i) {
    tyMidiDevice& d = gaMidiOutDevice[static_cast<size_t>(i)];
    if (d.hMidiOut) {
      if (d.bThruPort && d.nThruInDevNo >= 0) MidiThru_Port("disconnect", d.nThruInDevNo, i);
      MidiOut_Port("close", i, "all");
    }
    d.bOpen = false;
  }
  for (int i = 0; i < static_cast<int>(gaMidiInDevice.size()); ++i) {
    tyMidiDevice& d = gaMidiInDevice[static_cast<size_t>(i)];
    if (d.hMidiIn) MidiIn_Port("close", i, "all", false);
    d.bOpen = false;
  }
  // No input is left to send timecode.
  stopReceivedTimecode();
  gaMidiInBuffer.assign(gaMidiInBuffer.size(), {});
  // The timecode thread closes its port itself and ends, and is joined here
  // (a thread that ended so before is joined too).
  const int nMTCThread = getThreadState(JIX_THREAD_MTC_CUES);
  bool bPortOpen;
  {
    // The lock covers just the reading of the handle. The timecode thread takes the same mutex for
    // its sends, so waiting for its end with the mutex held could block both.
    MutexLock lock(JIX_MUTEX_MTC_SEND, gmMTCSendMutex, 503);
    bPortOpen = grMTCSendControl.hPort != 0;
  }
  if (bPortOpen && nMTCThread > JIX_THREAD_STATE_NOT_CREATED) {
    closeMTCCuesPortAndWait(kMTCCloseWaitMs);
  } else {
    waitForAThreadToEnd(JIX_THREAD_MTC_CUES, 0);
  }
}

int getMidiInPortNo(const std::string& sName, bool bDummy) {
  return portNo(gaMidiInDevice, gnNumMidiInDevs, sName, bDummy);
}
// Unlike the first and next functions below, a search by name also finds an excluded port.
int getMidiOutPortNo(const std::string& sName, bool bDummy) {
  return portNo(gaMidiOutDevice, gnNumMidiOutDevs, sName, bDummy);
}
int getFirstMidiDevice(bool bIn) { return nextPort(bIn, -1); }
// At the end of the list the same number comes back, so a caller stepping through the ports stops
// when the number no longer changes, not at -1.
int getNextMidiDevice(bool bIn, int nDevNo) {
  const int n = nextPort(bIn, nDevNo);
  return n < 0 ? nDevNo : n;
}
