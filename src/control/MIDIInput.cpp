// MIDI input as it arrives, on the MIDI layer's input thread: what no
// cue-control assignment asks for is dropped, timecode quarter frames are
// assembled into a time, a message from the control surface's port goes
// straight to the surface handler, a capture for the control-send editor
// takes the next message of its port, and everything else is queued for the
// main thread, which is woken at once.
#include "common/Hex.h"
#include "common/StringUtils.h"
#include "control/CtrlSurface.h"
#include "control/MIDI.h"
#include "control/DMX.h"
#include "control/MTC.h"
#include "control/RS232.h"
#include "control/SMSControl.h"
#include "control/fmMidiTest.h"
#include "editor/EditorShared.h"
#include "mainwin/RequestWord.h"
#include "mainwin/fmMain.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/RunEnables.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"

std::array<tyMidiInMsg, JIX_MIDI_IN_QUEUE_LAST + 1> gaMidiInQueue;
std::atomic<int> gnMidiInQueueCount{0};
std::atomic<bool> gbMidiInQueueBusy{false};
std::atomic<bool> gbMidiInOverflow{false};
std::mutex gmMidiInQueue;
tyMidiInMsg grMidiInMsg;
std::atomic<int> gnMTCInTime{0};
std::atomic<int> gnMTCInPieces{0};
std::atomic<bool> gbMidiCaptureActive{false};
std::atomic<int> gnMidiCapturePort{-1};

namespace {

constexpr unsigned kHdrSize = 64;
constexpr int kWakeOnlyEvent = 65545;
constexpr int kMainWindow = 36;
constexpr std::uintptr_t kActiveSensing = 0xFE;
constexpr int kStatusError = 5;

void postWake() {
  tyGuiEvent ev;
  ev.kind = kWakeOnlyEvent;
  ev.window = kMainWindow;
  guiPostEvent(ev);
}

bool midiInEnabled() { return grSession.nMidiInEnabled == 1; }

// One quarter frame: piece 0 starts a frame, piece 7 ends it; the time counts
// only when all eight pieces came since the last piece 0.
void takeQuarterFrame(std::uintptr_t dwParam1) {
  const std::uintptr_t nPiece = dwParam1 >> 12;
  const int nNibble = static_cast<int>((dwParam1 >> 8) & 0x0F);
  if (nPiece == 0) {
    gnMTCInTime = nNibble;
    gnMTCInPieces = 1;
  } else if (nPiece <= 6) {
    gnMTCInTime += nNibble << (4 * nPiece);
    gnMTCInPieces |= 1 << nPiece;
  } else if (nPiece == 7) {
    gnMTCInTime += (nNibble & 1) << 28;  // the high bit of the hours; the rate bits are dropped
    gnMTCInPieces |= 1 << 7;
    if (gnMTCInPieces == 0xFF) {
      const int nTime = gnMTCInTime;
      grMTCReceive.nCurrTime = nTime;
      if (gbTestMonitorOpen) {
        WMT_setMTCValue(nTime);
        checkArrayCueForMTC();
      } else if (mtcChaseWaitsForTheTime()) {
        wakeMainLoop();  // it may rest until the timecode moves
      }
    }
    gnMTCInTime = 0;
    gnMTCInPieces = 0;
  }
}

// Appends grMidiInMsg; false when the queue is full (the overflow is then set
// and shown).
bool appendToQueue() {
  std::lock_guard<std::mutex> lock(gmMidiInQueue);
  const int n = gnMidiInQueueCount.load();
  if (n > JIX_MIDI_IN_QUEUE_LAST) {
    gbMidiInOverflow = true;
    return false;
  }
  gaMidiInQueue[static_cast<size_t>(n)] = grMidiInMsg;
  gaMidiInQueue[static_cast<size_t>(n)].qTimeReceived = sysMilliseconds();
  gnMidiInQueueCount.store(n + 1);
  return true;
}

}  // namespace

void resetMidiInQueue() {
  // A SysEx still queued holds its port's buffer: the buffer goes back to
  // the port (after the queue's lock, which the callback takes inside the
  // port's own).
  std::vector<int> aPorts;
  {
    std::lock_guard<std::mutex> lock(gmMidiInQueue);
    for (int i = 0; i < gnMidiInQueueCount.load() && i <= JIX_MIDI_IN_QUEUE_LAST; ++i) {
      const tyMidiInMsg& e = gaMidiInQueue[static_cast<size_t>(i)];
      if (!e.bDone && e.nMsg == MIM_LONGDATA) aPorts.push_back(e.nPort);
    }
    gnMidiInQueueCount = 0;
    gbMidiInQueueBusy = false;
    gbMidiInOverflow = false;
    gnMTCInTime = 0;
    gnMTCInPieces = 0;
  }
  for (int nPort : aPorts) rearmMidiInBuffer(nPort, "openMidiPorts");
}

void rearmMidiInBuffer(int nPort, const std::string& sProcedure) {
  if (nPort < 0 || nPort >= static_cast<int>(gaMidiInDevice.size()) || nPort >= static_cast<int>(gaMidiInHdr.size()))
    return;
  const HMIDIIN h = gaMidiInDevice[static_cast<size_t>(nPort)].hMidiIn;
  MIDIHDR& hdr = gaMidiInHdr[static_cast<size_t>(nPort)];
  if (!h || !hdr.lpData) return;
  midiInUnprepareHeader(h, &hdr, kHdrSize);
  hdr = MIDIHDR{hdr.lpData, 255, 0, 0, 0};
  // Named by the call alone: the procedure says which hand-back failed (the
  // port's opening reports its own calls with their arguments).
  MMRESULT r = midiInPrepareHeader(h, &hdr, kHdrSize);
  if (r != MMSYSERR_NOERROR) {
    ShowMMErr(sProcedure, "midiInPrepareHeader", r);
    return;
  }
  r = midiInAddBuffer(h, &hdr, kHdrSize);
  if (r != MMSYSERR_NOERROR) ShowMMErr(sProcedure, "midiInAddBuffer", r);
}

void MidiIn_Proc(HMIDIIN h, unsigned wMsg, std::uintptr_t dwInstance, std::uintptr_t dwParam1,
                 std::uintptr_t dwParam2) {
  if (gbClosingDown) return;
  if (wMsg == MIM_DATA && dwParam1 == kActiveSensing) return;
  const int nPort = static_cast<int>(dwInstance);
  if (!midiInEnabled() || gbMidiInOverflow) {
    // A SysEx buffer that is dropped goes back to its port, or no SysEx
    // would ever arrive on it again.
    if (wMsg == MIM_LONGDATA && !gbMidiInResetting && !gbMidiInClosing) rearmMidiInBuffer(nPort, "MidiIn_Proc");
    return;
  }
  if (gbMidiInResetting || gbMidiInClosing) return;
  if (gbMidiCaptureActive && nPort == gnMidiCapturePort) {
    MidiCapture_Proc(h, wMsg, dwInstance, dwParam1, dwParam2);
    return;
  }
  tyMidiInMsg m;
  if (wMsg == MIM_DATA) {
    if ((dwParam1 & 0xFF) == 0xF1) {
      takeQuarterFrame(dwParam1);
      return;
    }
    m.nChannel = static_cast<int>(dwParam1 & 0x0F) + 1;
    m.nMsgType = static_cast<int>((dwParam1 >> 4) & 0x0F);
    m.nData1 = static_cast<int>((dwParam1 >> 8) & 0xFF);
    m.nData2 = static_cast<int>((dwParam1 >> 16) & 0xFF);
    if (m.nMsgType < 8 || m.nMsgType > 14) {
      postWake();  // a system message: nothing queued
      return;
    }
    if (!checkMidiChannelAndMsgTypeReqd(m.nChannel, m.nMsgType)) {
      const bool bSurface = grCtrlSetup.bCtrlActive && m.nMsgType == 11 && m.nChannel == 1;
      const bool bShowAll = gbEditorOpen && grEditingOptions.bDisplayAllMidiIn;
      if (!bSurface && !bShowAll) return;
    }
  } else if (wMsg != MIM_LONGDATA && wMsg != MIM_ERROR && wMsg != MIM_LONGERROR) {
    postWake();
    return;
  }
  m.nPort = nPort;
  m.nMsg = wMsg;
  m.nParam1 = dwParam1;
  m.nParam2 = dwParam2;
  gbMidiInQueueBusy = true;
  grMidiInMsg = m;
  if (wMsg == MIM_DATA && grCtrlSetup.bCtrlActive && nPort == grCtrlSetup.nCtrlMidiInPort) {
    processMidiControllerMsg(m.nMsgType, m.nChannel, m.nData1, m.nData2);
    gbMidiInQueueBusy = false;
    return;
  }
  if (!appendToQueue()) {
    gbMidiInQueueBusy = false;
    if (wMsg == MIM_LONGDATA) rearmMidiInBuffer(nPort, "MidiIn_Proc");
    WMN_setStatusField(Lang("MIDI", "TooMany"), kStatusError, 0);
    postWake();
    return;
  }
  gbMidiInQueueBusy = false;
  postWake();
}

namespace {

// The data bytes that follow a short message's status byte. A captured
// message is sent back as it was typed, so a program change taken with a
// third byte would reach the peer as a second program change, to 0.
int shortMsgDataBytes(int nStatus) {
  if (nStatus < 0xF0) return (nStatus & 0xE0) == 0xC0 ? 1 : 2;  // program change and channel pressure: one
  if (nStatus == 0xF1 || nStatus == 0xF3) return 1;
  return nStatus == 0xF2 ? 2 : 0;
}

}  // namespace

int MidiCapture_Proc(HMIDIIN, unsigned wMsg, std::uintptr_t, std::uintptr_t dwParam1, std::uintptr_t) {
  if ((wMsg == MIM_DATA && dwParam1 == kActiveSensing) || gbMidiInResetting || gbMidiInClosing) return 0;
  const int nPort = gnMidiCapturePort;
  if (nPort < 0 || (wMsg != MIM_DATA && wMsg != MIM_LONGDATA)) return 0;
  std::string sText;
  if (wMsg == MIM_DATA) {
    const int nStatus = static_cast<int>(dwParam1 & 0xFF);
    sText = byteToHex2(nStatus);
    for (int i = 1; i <= shortMsgDataBytes(nStatus); ++i)
      sText += " " + byteToHex2(static_cast<int>((dwParam1 >> (8 * i)) & 0xFF));
  } else if (nPort < static_cast<int>(gaMidiInHdr.size())) {
    const MIDIHDR& hdr = gaMidiInHdr[static_cast<size_t>(nPort)];
    for (std::uint32_t i = 0; hdr.lpData && i < hdr.dwBytesRecorded && i < hdr.dwBufferLength; ++i)
      sText += byteToHex2(static_cast<unsigned char>(hdr.lpData[i])) + " ";
  }
  WQM_showMidiCapture(trimBlanks(sText));
  gbMidiCaptureActive = false;
  if (wMsg == MIM_LONGDATA) rearmMidiInBuffer(nPort, "MidiCapture_Proc");
  return 0;
}
