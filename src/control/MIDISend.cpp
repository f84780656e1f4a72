// One MIDI message on one output port: short messages, MIDI Show Control and
// free-format bytes, with the retry while the port is not ready.
#include <algorithm>
#include <chrono>
#include <thread>

#include "common/Hex.h"
#include "control/MIDI.h"
#include "mainwin/fmMain.h"

thread_local std::string gsMidiSendError;

namespace {

constexpr unsigned kHdrSize = 64;

// Sends until the result is other than "not ready", for at most one second.
template <typename Send>
MMRESULT sendRetrying(Send send) {
  const auto tFirst = std::chrono::steady_clock::now();
  MMRESULT r = send();
  while (r == MIDIERR_NOTREADY && std::chrono::steady_clock::now() - tFirst < std::chrono::milliseconds(1000)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    r = send();
  }
  return r;
}

// The port's handle after opening it if needed; 0 when there is none.
HMIDIOUT portHandle(int nDevNo) {
  gsMidiSendError.clear();
  openMidiOutPortIfReqd(nDevNo);
  if (nDevNo < 0 || nDevNo >= static_cast<int>(gaMidiOutDevice.size())) return 0;
  return gaMidiOutDevice[static_cast<size_t>(nDevNo)].hMidiOut;
}

std::string sendShort(const char* sProc, const char* sErrText, int nDevNo, int nStatus, int nData1, int nData2) {
  const HMIDIOUT h = portHandle(nDevNo);
  if (!h) return "";
  const std::uint32_t msg = static_cast<std::uint32_t>(nStatus + (nData1 << 8) + (nData2 << 16));
  const MMRESULT r = sendRetrying([&] { return midiOutShortMsg(h, msg); });
  if (r != MMSYSERR_NOERROR) {
    ShowMMErr(sProc, sErrText, r);
    return "";
  }
  return gaMidiOutDevice[static_cast<size_t>(nDevNo)].sName;
}

void addChars(std::vector<std::uint8_t>& a, const std::string& s) {
  for (char c : s) a.push_back(static_cast<std::uint8_t>(c));
}

// Two 7-bit bytes, low first.
void addNumber14(std::vector<std::uint8_t>& a, int nValue) {
  if (nValue > 127) {
    a.push_back(static_cast<std::uint8_t>(nValue % 128));
    // A number above 14 bits keeps a high byte above 127, which the send
    // refuses, rather than wrapping to a smaller one.
    a.push_back(static_cast<std::uint8_t>(std::min(nValue / 128, 255)));
  } else {
    a.push_back(static_cast<std::uint8_t>(nValue));
    a.push_back(0);
  }
}

// A value a MIDI peer would read as part of another message (a channel
// outside 1 to 16, a data byte above 127 or unset), as a damaged or
// hand-edited production file may hold, is not sent: the send fails and
// says why in the status line, as a refused send does.
bool inRange(const char* sProc, const char* sWhat, int nValue, int nLow, int nHigh) {
  if (nValue >= nLow && nValue <= nHigh) return true;
  gsMidiSendError = std::string(sProc) + " " + sWhat + " " + std::to_string(nValue) + " is outside " +
                    std::to_string(nLow) + " to " + std::to_string(nHigh) + ": not sent\r\n";
  WMN_setStatusField(" " + gsMidiSendError, 5, 0);
  return false;
}

bool shortMsgFits(const char* sProc, int nChannel, int nData1, int nData2) {
  return inRange(sProc, "MIDI channel", nChannel, 1, 16) && inRange(sProc, "data byte", nData1, 0, 127) &&
         inRange(sProc, "data byte", nData2, 0, 127);
}

}  // namespace

int leadingDigits(const std::string& s) {
  long n = 0;
  for (const char c : s) {
    if (c < '0' || c > '9' || n > 1000000000) break;
    n = n * 10 + (c - '0');
  }
  return static_cast<int>(std::min(n, 1000000000L));
}

// Points the port's header at bytes and sends them as one long message; the
// header is left prepared.
bool sendMidiLongMsg(const std::string& sProc, const std::string& sWhat, int nDevNo, HMIDIOUT h,
              const std::vector<std::uint8_t>& bytes) {
  const std::string& sName = gaMidiOutDevice[static_cast<size_t>(nDevNo)].sName;
  // Sized with the tables on the main thread; sends come from several threads.
  if (nDevNo >= static_cast<int>(gaMidiOutHdr.size()) || nDevNo >= static_cast<int>(gaMidiOutBuf.size())) return false;
  std::vector<char>& buf = gaMidiOutBuf[static_cast<size_t>(nDevNo)];
  buf.assign(bytes.begin(), bytes.end());
  MIDIHDR& hdr = gaMidiOutHdr[static_cast<size_t>(nDevNo)];
  hdr = MIDIHDR{buf.data(), static_cast<std::uint32_t>(buf.size()), 0, 0, 0};
  MMRESULT r = midiOutPrepareHeader(h, &hdr, kHdrSize);
  if (r != MMSYSERR_NOERROR) {
    ShowMMErr(sProc, "midiOutPrepareHeader: " + sWhat + " to " + sName, r);
    return false;
  }
  r = sendRetrying([&] { return midiOutLongMsg(h, &hdr, kHdrSize); });
  if (r != MMSYSERR_NOERROR) {
    ShowMMErr(sProc, "midiOutLongMsg: " + sWhat + " to " + sName, r);
    return false;
  }
  return true;
}

bool unprepareMidiOutHdr(const std::string& sProc, const std::string& sWhat, int nDevNo, HMIDIOUT h) {
  if (nDevNo >= static_cast<int>(gaMidiOutHdr.size())) return true;
  const MMRESULT r = midiOutUnprepareHeader(h, &gaMidiOutHdr[static_cast<size_t>(nDevNo)], kHdrSize);
  if (r == MMSYSERR_NOERROR) return true;
  ShowMMErr(sProc, "midiOutUnprepareHeader: " + sWhat + " to " + gaMidiOutDevice[static_cast<size_t>(nDevNo)].sName,
            r);
  return false;
}

std::string SendProgChange(int nDevNo, int nProgram, int nChannel) {
  if (!shortMsgFits("SendProgChange", nChannel, nProgram, 0)) return "";
  return sendShort("SendProgChange", "midiOutShortMsg", nDevNo, 0xC0 + nChannel - 1, nProgram, 0);
}
std::string SendCtrlChange(int nDevNo, int nController, int nValue, int nChannel, int) {
  if (!shortMsgFits("SendCtrlChange", nChannel, nController, nValue)) return "";
  return sendShort("SendCtrlChange", "midiOutShortMsg", nDevNo, 0xB0 + nChannel - 1, nController, nValue);
}
std::string SendNoteOn(int nDevNo, int nNote, int nVelocity, int nChannel) {
  if (!shortMsgFits("SendNoteOn", nChannel, nNote, nVelocity)) return "";
  return sendShort("SendNoteOn", "midiOutShortMsg", nDevNo, 0x90 + nChannel - 1, nNote, nVelocity);
}
std::string SendNoteOff(int nDevNo, int nNote, int nVelocity, int nChannel) {
  if (!shortMsgFits("SendNoteOff", nChannel, nNote, nVelocity)) return "";
  return sendShort("SendNoteOff", "SendNoteOff: midiOutShortMsg", nDevNo, 0x80 + nChannel - 1, nNote, nVelocity);
}

std::vector<std::uint8_t> buildMSC(int nDeviceId, int nCommandFormat, int nCommand, const std::string& sQNumber,
                                   const std::string& sQList, const std::string& sQPath, int nMacro) {
  std::vector<std::uint8_t> a = {0xF0, 0x7F, static_cast<std::uint8_t>(nDeviceId), 0x02,
                                 static_cast<std::uint8_t>(nCommandFormat), static_cast<std::uint8_t>(nCommand)};
  switch (nCommand) {
    case 1: case 2: case 3: case 5: case 11: case 16:
      addChars(a, sQNumber);
      if (!sQList.empty() || !sQPath.empty()) {
        a.push_back(0);
        addChars(a, sQList);
      }
      if (!sQPath.empty()) {
        a.push_back(0);
        addChars(a, sQPath);
      }
      break;
    case 6:
      addNumber14(a, leadingDigits(sQNumber));
      addNumber14(a, leadingDigits(sQList));
      break;
    case 7:
      if (nMacro >= 0) a.push_back(static_cast<std::uint8_t>(nMacro));
      break;
    case 27: case 28: addChars(a, sQList); break;
    case 29: case 30: addChars(a, sQPath); break;
    default: break;
  }
  a.push_back(0xF7);
  return a;
}

std::string SendMSC(int nDevNo, int nDeviceId, int nCommandFormat, int nCommand, const std::string& sQNumber,
                    const std::string& sQList, const std::string& sQPath, int nMacro) {
  const char* sProc = "SendMSC";
  if (!inRange(sProc, "device id", nDeviceId, 0, 127) || !inRange(sProc, "command format", nCommandFormat, 0, 127) ||
      !inRange(sProc, "command", nCommand, 0, 127))
    return "";
  const std::vector<std::uint8_t> msg = buildMSC(nDeviceId, nCommandFormat, nCommand, sQNumber, sQList, sQPath, nMacro);
  if (msg.size() > kMSCMaxBytes) {
    gsMidiSendError = std::string(sProc) + " message of " + std::to_string(msg.size()) + " bytes is longer than " +
                      std::to_string(kMSCMaxBytes) + ": not sent\r\n";
    WMN_setStatusField(" " + gsMidiSendError, 5, 0);
    return "";
  }
  // Between F0 and F7 every byte is data: a macro, a character or a number
  // of the Q fields that gives a byte above 127 would end the message early.
  for (size_t i = 1; i + 1 < msg.size(); i++)
    if (!inRange(sProc, "data byte", msg[i], 0, 127)) return "";
  const HMIDIOUT h = portHandle(nDevNo);
  if (!h) return "";
  if (!unprepareMidiOutHdr("SendMSC", "SendMSC", nDevNo, h)) return "";
  if (!sendMidiLongMsg("SendMSC", "SendMSC", nDevNo, h, msg)) return "";
  return gaMidiOutDevice[static_cast<size_t>(nDevNo)].sName;
}

std::string SendMidiFreeFormat(int nDevNo, const std::string& sHex) {
  std::string s;
  for (char c : sHex)
    if (c != ' ') s += c;
  if (s.empty()) return "";
  const HMIDIOUT h = portHandle(nDevNo);
  const char* sProc = "SendMidiFreeFormat";
  const char* sWhat = "SendMIDIFreeFormat";
  if (h && !unprepareMidiOutHdr(sProc, sWhat, nDevNo, h)) return "";
  std::vector<std::uint8_t> bytes((s.size() + 1) / 2);
  bytes.resize(static_cast<size_t>(hexStringToBuffer(s, bytes.data(), static_cast<int>(bytes.size()))));
  if (!h) return "";
  if (!sendMidiLongMsg(sProc, sWhat, nDevNo, h, bytes)) return "";
  if (!unprepareMidiOutHdr(sProc, sWhat, nDevNo, h)) return "";
  return gaMidiOutDevice[static_cast<size_t>(nDevNo)].sName;
}

void ShowMMErr(const std::string& sProcedure, const std::string& sText, MMRESULT nCode) {
  char buf[256];
  if (sText.find("midiOut") != std::string::npos) midiOutGetErrorTextW(nCode, buf, sizeof buf);
  else midiInGetErrorTextW(nCode, buf, sizeof buf);
  const std::string sMsg = sProcedure + " " + sText + "\r\n" + buf + "\r\n";
  gsMidiSendError = sMsg;
  WMN_setStatusField(" " + sMsg, 5, 0);
}
