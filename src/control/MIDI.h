#pragma once
// The computer's MIDI ports: the input and output device tables (each ended
// by a dummy port), opening and closing of ports on behalf of named roles so
// that several users share one handle, and the message sends.
#include <atomic>
#include <cstdint>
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
// openWinmm; closeWinmm unbinds it and lets go of the MIDI system at
// close-down, so no MIDI port can be opened after it).
using tyMidiOutShortMsg = MMRESULT (*)(HMIDIOUT, std::uint32_t);
extern tyMidiOutShortMsg gpfnMidiOutShortMsg;
void openWinmm();
void closeWinmm();

// (Re)builds both tables; every field is reset. Ports still open are closed
// first, so no handle or armed buffer outlives its entry. The capture port
// is found again by its name (-1 when it is gone), and gpfnMidiInDevsListed,
// when set, is called at the end.
void loadArrayMidiDevs();
// Set by the control-send panel once built: its capture-port list names the
// inputs by their places in the table, so it is filled again.
extern void (*gpfnMidiInDevsListed)();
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
// call failed (reported, with the report also in gsMidiSendError). Sends run
// on several threads (control sends, the timecode thread, the surface's
// feedback on the input thread): each thread has its own last report.
extern thread_local std::string gsMidiSendError;
std::string SendProgChange(int nDevNo, int nProgram, int nChannel);
std::string SendCtrlChange(int nDevNo, int nController, int nValue, int nChannel, int nFlag = 0);
std::string SendNoteOn(int nDevNo, int nNote, int nVelocity, int nChannel);
std::string SendNoteOff(int nDevNo, int nNote, int nVelocity, int nChannel);
std::string SendMSC(int nDevNo, int nDeviceId, int nCommandFormat, int nCommand, const std::string& sQNumber,
                    const std::string& sQList, const std::string& sQPath, int nMacro);
std::string SendMidiFreeFormat(int nDevNo, const std::string& sHex);
// The value of a number text's leading digits (0 when there are none, held
// at 10^9): the one reading of a Show Control number that the editor shows,
// checks and the send puts on the wire, so a sign or a letter in front sends
// what the operator was shown.
int leadingDigits(const std::string& s);
// The bytes of a MIDI Show Control message, however long its Q texts.
std::vector<std::uint8_t> buildMSC(int nDeviceId, int nCommandFormat, int nCommand, const std::string& sQNumber,
                                   const std::string& sQList, const std::string& sQPath, int nMacro);
// The longest MIDI Show Control message sent, F0 to F7: the send refuses a
// longer one rather than cut its Q texts to another cue's number.
constexpr size_t kMSCMaxBytes = 256;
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

// ======================================================================
// ---- MIDI cue control: the cue-control table, MIDI input capture, the
// input queue's dispatch on the main thread and the cue-control actions.
#include <array>
#include <mutex>

// One command slot of a port: the message kind (status high nibble 8 to 14;
// -1 or 0 unassigned), its first data byte and its second (-99 any value).
struct tyMidiCtrlCmd {
  int nCmd = -1;
  int nCC = -1;
  int nVV = -1;
  int nRT = 1;  // kept with the slot; the matching does not read it
};
constexpr int JIX_MIDI_CTRL_CMDS = 20;

// Cue-control actions (the slot numbers).
enum : int {
  JIX_MIDI_PLAY_CUE = 0,
  JIX_MIDI_PAUSE_RESUME_CUE = 1,
  JIX_MIDI_RELEASE_CUE = 2,
  JIX_MIDI_FADE_OUT_CUE = 3,
  JIX_MIDI_STOP_CUE = 4,
  JIX_MIDI_GO_TO_CUE = 5,
  JIX_MIDI_LOAD_CUE = 6,
  JIX_MIDI_UNLOAD_CUE = 7,
  JIX_MIDI_GO_BUTTON = 8,
  JIX_MIDI_STOP_ALL = 9,
  JIX_MIDI_PAUSE_RESUME_ALL = 10,
  JIX_MIDI_GO_TOP = 11,
  JIX_MIDI_GO_BACK = 12,
  JIX_MIDI_GO_NEXT = 13,
  JIX_MIDI_PAGE_UP = 14,
  JIX_MIDI_PAGE_DOWN = 15,
  JIX_MIDI_MASTER_FADER = 16,
  JIX_MIDI_GO_CONFIRM = 17,
  JIX_MIDI_OPEN_FAV_FILE = 18,
  JIX_MIDI_SET_HOTKEY_BANK = 19,
};

// Control methods of a MIDI cue-control device.
enum : int {
  JIX_MIDI_METHOD_NONE = 0,
  JIX_MIDI_METHOD_MTC = 1,
  JIX_MIDI_METHOD_MSC = 2,
  JIX_MIDI_METHOD_MMC = 3,
  JIX_MIDI_METHOD_NOTE_ON = 4,
  JIX_MIDI_METHOD_PC127 = 5,
  JIX_MIDI_METHOD_PC128 = 6,
  JIX_MIDI_METHOD_ETC_AB = 7,
  JIX_MIDI_METHOD_ETC_CD = 8,
  JIX_MIDI_METHOD_PALLADIUM = 9,
  JIX_MIDI_METHOD_CUSTOM = 10,
};

// The cue-control settings of one MIDI input port (same index as
// gaMidiInDevice).
struct tyMidiControl {
  std::string sPhysicalDev{};
  int nCtrlMethod = 0;
  int nMidiChannel = 0;       // 1 to 16
  int nMidiDevId = 0;         // MSC / MMC device id
  int nMscCommandFormat = 0;  // MSC command format answered to
  bool bProgramIsCue = false;
  int nGoMacro = -1;  // the MSC FIRE macro meaning Go, -1 none
  std::array<tyMidiCtrlCmd, JIX_MIDI_CTRL_CMDS> aMidiCommand{};
  std::string sStatusText{};  // the last status text for this port
  int nStatusSeverity = -1;   // -1 nothing to show
};
// Rebuilt on the main thread only. The input callback reads the channel and
// message kinds through a filter made from the table (see
// checkMidiChannelAndMsgTypeReqd), never the table itself.
extern std::vector<tyMidiControl> gaMidiControl;
// What setActionAndCue found: the action (-1 none) and the cue number.
extern int gnMidiAction;
extern std::string gsMidiCue;
// The names of the MIDI Show Control commands (by command byte, 0 to 30)
// and of the MIDI Machine Control commands (0 to 71).
extern std::array<std::string, 31> gaMSCCommandName;
extern std::array<std::string, 72> gaMMCCommandName;

void initMidiControl();
// bForDevChgs: from the device editor's working copy.
void loadMidiControl(int bForDevChgs);
void setActionAndCue(int nPort, int nMsgType, int nData1, int nData2);
std::string setMidiCueForCueRelated(int nPort, int nMsgType, int nData1, int nData2);
// The first cue in list order whose MIDI cue is exactly sMidiCue (and which
// is enabled for this run when bEnabledOnly); -1 none.
int getCuePtrForMidiCue(const std::string& sMidiCue, bool bEnabledOnly);
// kind "MSC" allows a decimal point; "Note" limits the number to 127.
std::string getMidiCueFromLabel(const std::string& sLabel, const std::string& sKind);
std::string getMidiInfo();
std::string midiCmdDescrForCmdNo(int nCmdNo, int nRangeNo, const std::string& sCue, int nMethod, int nMsgType,
                                 int nData1, int nValue);
std::string midiCCDescrForCmd(int nMsgType);
std::string midiCCAbbrForCmd(int nMsgType, int nCmdNo);
std::string midiVVDescrForCmd(int nMsgType);
std::string midiVVAbbrForCmd(int nMsgType);
std::string mscCmdDescrForCmdNo(int nFormat);

// ---- MIDI input capture (the callback of every input port).
constexpr int JIX_MIDI_IN_QUEUE_LAST = 200;
struct tyMidiInMsg {
  int nPort = 0;
  unsigned nMsg = 0;
  std::uintptr_t nParam1 = 0;
  std::uintptr_t nParam2 = 0;
  int nMsgType = 0;  // short messages: status high nibble 8 to 14
  int nChannel = 0;  // short messages: 1 to 16
  int nData1 = 0;
  int nData2 = 0;
  int64_t qTimeReceived = 0;  // sysMilliseconds as it was queued
  bool bDone = false;
};
// Filled by the callback, emptied by doMidiIn_Proc. An append (the entry,
// then the count) and the reader's test-and-empty are serialised by
// gmMidiInQueue, which the callback holds only for the copy.
extern std::array<tyMidiInMsg, JIX_MIDI_IN_QUEUE_LAST + 1> gaMidiInQueue;
extern std::atomic<int> gnMidiInQueueCount;
extern std::atomic<bool> gbMidiInQueueBusy;
extern std::atomic<bool> gbMidiInOverflow;
extern std::mutex gmMidiInQueue;
extern tyMidiInMsg grMidiInMsg;  // the message being taken (the surface handler reads it)
// Timecode quarter frames being assembled: the packed time and the pieces seen.
extern std::atomic<int> gnMTCInTime;
extern std::atomic<int> gnMTCInPieces;
// A capture for the control-send editor waits on this port (-1 none).
extern std::atomic<bool> gbMidiCaptureActive;
extern std::atomic<int> gnMidiCapturePort;

void MidiIn_Proc(HMIDIIN h, unsigned wMsg, std::uintptr_t dwInstance, std::uintptr_t dwParam1,
                 std::uintptr_t dwParam2);
int MidiCapture_Proc(HMIDIIN h, unsigned wMsg, std::uintptr_t dwInstance, std::uintptr_t dwParam1,
                     std::uintptr_t dwParam2);
// 1 when some port's cue control takes this kind of message on this channel.
// The filter is made from gaMidiControl by rebuildMidiInFilter (done by
// loadMidiControl; after any other change of the table's channels or slots).
void rebuildMidiInFilter();
int checkMidiChannelAndMsgTypeReqd(int nChannel, int nMsgType);
// The queue emptied and the timecode assembly restarted (the ports (re)open).
void resetMidiInQueue();
// Hands a port's SysEx receive buffer back to the port; sProcedure names the
// caller in a failure report.
void rearmMidiInBuffer(int nPort, const std::string& sProcedure);

// ---- MIDI input dispatch (main thread).
void doMidiIn_Proc();
int changeActionIfReqd(int nAction, const std::string& sMidiCue);
// A system-exclusive message read as MIDI Show Control, MIDI Machine Control
// or a timecode full frame, for a port with this device id and MSC command
// format. Pure.
struct tyMidiSysEx {
  std::string sDescription;  // "SysEx " and the bytes
  bool bFullFrame = false;   // a complete timecode full frame: nTime
  int nTime = 0;
  bool bMSC = false;  // a Show Control message: nCommand, the Q fields
  bool bMMC = false;  // a Machine Control message: nCommand
  int nCommand = -1;
  int nMacro = -1;  // FIRE: the macro number
  std::string sQNumber, sQList, sQPath;
};
tyMidiSysEx decodeMidiSysEx(const std::uint8_t* pBytes, std::size_t nCount, int nDevId, int nCommandFormat);
// The one-line text of a short message (a note on of velocity 0 shown as
// converted to a note off).
std::string describeMidiShortMsg(int nMsgType, int nChannel, int nData1, int nData2);

// ---- MIDI cue-control actions (main thread; a play from another thread is
// deferred). An empty cue number means the whole system.
void processMidiPlayCueCmd(int nPort, const std::string& sMidiCue);
void processMidiPauseResumeCueCmd(const std::string& sMidiCue);
void processMidiReleaseCueCmd(const std::string& sMidiCue);
void processMidiFadeOutCueCmd(const std::string& sMidiCue);
void processMidiStopCueCmd(const std::string& sMidiCue);
void processMidiGoToCueCmd(const std::string& sMidiCue);
void processMidiLoadCueCmd(const std::string& sMidiCue);
void processMidiUnloadCueCmd(const std::string& sMidiCue);
void processMidiGoButtonCmd(int nPort);
void processMidiNextCueCmd();
void processMidiPrevCueCmd();
void processOpenFavFile(int nFileNo);
