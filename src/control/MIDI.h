#pragma once
// The computer's MIDI ports: the input and output device tables (each ended
// by a dummy port), opening and closing of ports on behalf of named roles so
// that several users share one handle, and the message sends.
#include <atomic>
#include <string>
#include <vector>

#include "platform/midi/Midi.h"

// One port of either table; a field one direction does not use stays at its
// default in the other.
struct tyMidiDevice {
  std::string sName{};
  bool bDummy{};
  bool bExcluded{};  // the built-in software synthesiser: never offered by default
  bool bOpen{};      // counts as open (a handle, or a dummy or reserved output)
  HMIDIIN hMidiIn{};
  HMIDIOUT hMidiOut{};
  bool bMidiCapture{};
  bool bCueControl{};
  bool bCtrlSend{};          // role "ctrlsend", or wanted for control sends
  bool bUsedForMidiFiles{};  // plays MIDI files through the sequencer: open without a handle
  bool bConnectPort{};
  int nThruInDevNo = -1;
  bool bThruPort{};
  bool bMTCSend{};  // the control-send device here carries timecode: opened by the timecode thread
  bool bMTCCues{};
  bool bControllerPort{};
};
extern std::vector<tyMidiDevice> gaMidiInDevice;
extern std::vector<tyMidiDevice> gaMidiOutDevice;
extern int gnNumMidiInDevs;  // entries in use, the dummy included
extern int gnNumMidiOutDevs;
// The SysEx receive header of each input and the long-message header of each
// output (same indexes as the tables).
extern std::vector<MIDIHDR> gaMidiInHdr;
extern std::vector<MIDIHDR> gaMidiOutHdr;
extern std::vector<std::vector<char>> gaMidiOutBuf;  // the bytes of each output's last long message
// Set while an input is reset or closed: the input callbacks then ignore
// everything that arrives.
extern std::atomic<bool> gbMidiInResetting;
extern std::atomic<bool> gbMidiInClosing;

// The short-message send bound by name for the timecode sender (null until
// openWinmm).
using tyMidiOutShortMsg = MMRESULT (*)(HMIDIOUT, std::uint32_t);
extern tyMidiOutShortMsg gpfnMidiOutShortMsg;
void openWinmm();
void closeWinmm();

// (Re)builds both tables; every field is reset. Ports still open are closed
// first, so no handle or armed buffer outlives its entry.
void loadArrayMidiDevs();
// action "open" / "close"; role "cuecontrol", "midicapture", "connectport",
// "controllerportin" or "all" (close only). False after a failure on open.
bool MidiIn_Port(const std::string& sAction, int nDevNo, const std::string& sRole, bool bForceClose);
// role "ctrlsend", "thruport", "mtccues", "controllerportout" or "all".
bool MidiOut_Port(const std::string& sAction, int nDevNo, const std::string& sRole);
// "connect" connects, anything else disconnects.
bool MidiThru_Port(const std::string& sAction, int nInDevNo, int nOutDevNo);
void openMidiPorts();
void openMidiOutPortIfReqd(int nDevNo);
void closeMidiPorts();
// The first entry that is a dummy (bDummy) or has exactly sName; -1 none,
// and at once when sName is empty and bDummy clear.
int getMidiInPortNo(const std::string& sName, bool bDummy);
int getMidiOutPortNo(const std::string& sName, bool bDummy);
// The first entry not excluded; -1 none.
int getFirstMidiDevice(bool bIn);
// The next entry after nDevNo not excluded, or nDevNo itself when none.
int getNextMidiDevice(bool bIn, int nDevNo);

// ---- Message sends. Each returns the port's name when the message went out,
// "" when the port has no handle (the dummy, a reserved or missing port) or a
// call failed (reported, with the report also in gsMidiSendError).
extern std::string gsMidiSendError;
std::string SendProgChange(int nDevNo, int nProgram, int nChannel);
std::string SendCtrlChange(int nDevNo, int nController, int nValue, int nChannel, int nFlag = 0);
std::string SendNoteOn(int nDevNo, int nNote, int nVelocity, int nChannel);
std::string SendNoteOff(int nDevNo, int nNote, int nVelocity, int nChannel);
std::string SendMSC(int nDevNo, int nDeviceId, int nCommandFormat, int nCommand, const std::string& sQNumber,
                    const std::string& sQList, const std::string& sQPath, int nMacro);
std::string SendMidiFreeFormat(int nDevNo, const std::string& sHex);
// The bytes of a MIDI Show Control message.
std::vector<std::uint8_t> buildMSC(int nDeviceId, int nCommandFormat, int nCommand, const std::string& sQNumber,
                                   const std::string& sQList, const std::string& sQPath, int nMacro);
// A long message on an open port: the port's header is pointed at the bytes,
// prepared and sent (retried while the port is not ready); the header is left
// prepared. false after a failure, reported under sProc with the texts
// "midiOutPrepareHeader: " / "midiOutLongMsg: " + sWhat + " to " + the port.
bool sendMidiLongMsg(const std::string& sProc, const std::string& sWhat, int nDevNo, HMIDIOUT h,
                     const std::vector<std::uint8_t>& bytes);
// Unprepares the port's header before it is used again; false after a failure
// (reported as "midiOutUnprepareHeader: " + sWhat + " to " + the port).
bool unprepareMidiOutHdr(const std::string& sProc, const std::string& sWhat, int nDevNo, HMIDIOUT h);
// Reports a MIDI call's failure in the status line (severity 5).
void ShowMMErr(const std::string& sProcedure, const std::string& sText, MMRESULT nCode);
