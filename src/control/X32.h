#pragma once
// The exchange with X32 and X32 Compact mixing consoles: the control sends
// (cues, scenes and snippets of the console's show file, channel and
// mute-group mutes, free-format messages), the name lists read from the
// console when it connects, and the console's user buttons as cue control,
// kept coming by the "/xremote" subscription.
#include <array>
#include <cstdint>
#include <string>

#include "model/Records.h"

// The X32 cue-control record: the console's connection (0 when X32 cue
// control is off), the time of the last keep-alive and the console button
// (1 to 24, 0 none) assigned to each of the six commands. Written by
// setX32CueControl on the main thread, read by the network thread, which
// keeps the keep-alive's time: held behind a leaf lock, taken whole.
struct tyX32CueControl {
  int nConnection{0};
  bool bActive{};
  int64_t qLastXRemoteTime{};
  std::array<int, JIX_MAX_X32_CMD> nButton{};
};
// The record as it stands. Any thread.
tyX32CueControl x32CueControl();
// Puts a record in place of the one in force. Any thread.
void putX32CueControl(const tyX32CueControl& r);
// Ends X32 cue control when the console's connection is nConnection (not
// 0); true when it did.
bool endX32CueControlOn(int nConnection);
// After a console's connection was opened again: the subscription, when
// its connection is no longer held by a console's cue-control entry, moves
// to the first live one (and is renewed at once). Any thread.
void followX32CueControlConnection();

constexpr int JIX_X32_PORT = 10023;
constexpr int JIX_X32_KEEPALIVE_MS = 9000;

// ---- Texts of the command types and of the cue-control commands.
std::string X32CmdDescrForCmdNo(int n);
std::string decodeOSCCmdType(int nCode);
int encodeOSCCmdType(const std::string& sText);
std::string decodeOSCCmdTypeL(int nCode);
std::string getOSCCmdTypeItemName(int nCode);

// ---- Addresses.
// The name query of list nList (1 cues, 2 scenes, 3 channels, 4 snippets)
// for index nIndex (channels 0 to 31 for 1 to 32).
std::string x32NameQueryAddress(int nList, int nIndex);
// The address and "i" value of a control send of type 1 to 5 for item
// nItem (0-based) and mute action (0 mute, 1 unmute); false for any other type.
bool x32ControlMessage(int nOSCCmdType, int nItem, int nMuteAction, std::string& sAddress, int& nValue);
// The command (0 to 5) that a user-button message asks for, -1 none.
int x32ButtonCommand(const std::string& sAddress, int nValue);
// The name a console's answer to a name query gives: the answer's text
// arguments joined by blanks, blanks trimmed.
std::string x32NameOfAnswer(const unsigned char* pBytes, int nBytes);

// ---- The exchange.
// After a control-send connection to a console opened: asks "/info" and
// waits for the answer (up to 1500 ms); 0 when none came. On an answer the
// name lists are asked for and 1 returned at once: the network thread's
// pass loads them, a query at a time, and the main thread takes each
// finished list over (takeX32NameLists). Until then the entry keeps the
// lists it had.
int getX32Data(int nEntry);
// Drops the name loads asked for the entry (its connection is reopened).
void cancelX32NameLoads(int nEntry);
// True while a name load of the entry, or of any entry for -1, is asked
// for or under way (the network thread then leaves its replies alone).
bool x32NamesLoading(int nEntry);
// True while a name load asks on the connection (whichever entry holds it:
// a console's control-send and cue-control devices may share one).
bool x32NamesLoadingOn(int nConnection);
// The network thread's pass: one step of every name load; true when it
// asked the main thread to take finished lists over.
bool serveX32NameLoads();
// Main thread (the deferred request X32_NAMES): stores the finished lists
// in their entries; an unanswered query keeps the old name.
void takeX32NameLists();
// The index of an item named in the console's name lists of the entry for
// the OSC command type (1 cue, 2 scene, 3 snippet, 4 channel, 5 mute
// group); -1 when the name is not listed.
int getX32ItemIndexForName(int nEntry, int nOSCCmdType, const std::string& sName);
// Each asks for the load of one list (without a send buffer it only sizes
// the list and counts no name); the mute groups are filled at once.
int getX32CueNames(int nEntry);
int getX32SceneNames(int nEntry);
int getX32ChannelNames(int nEntry);
int getX32SnippetNames(int nEntry);
int getX32MuteGroups(int nEntry);
std::string sendOSCCtrlMessage(int pSubPtr, int nItemIndex);
void setX32CueControl();
// The network thread's pass: the name loads' steps, then the keep-alive
// every 9000 ms while X32 cue control is on; true when that was sent.
bool sendX32KeepAliveIfDue();
// The milliseconds until the network pass has console work again (a name
// load's next step, a hand-back of loaded lists asked again, the
// keep-alive): 0 when due now, -1 when there is none.
int x32NextDueInMs();
void processNetworkInput_X32(int nEntry);
