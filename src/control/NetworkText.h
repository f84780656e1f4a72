#pragma once
// Network text commands: what arrives on a network connection is routed to
// the OSC or mixer-console handlers, or read as plain text, cut into
// commands ("jixgo", "jixstopall", "jixpoll" ...) and carried out by small
// command routines that only ask run-time cue control for work. The OSC and
// mixer-console inputs use the same routines.
// Network thread, except processGoRemote (main thread).
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// ---- The queue of received commands.
constexpr int JIX_MAX_NETWORK_IN = 100;  // the last index of the queue
struct tyNetworkIn {
  std::string sMessage{};
  bool bComplete{};
  bool bDone{};
  int64_t qTimeReceived{};
  bool bRAIIn{};
};
extern std::array<tyNetworkIn, JIX_MAX_NETWORK_IN + 1> gaNetworkIns;
extern int gnNetworkInCount;
extern int gnNetworkInCurr;
extern std::atomic<bool> gbNetworkInAdding;
extern bool gbPJLinkWarned;

// ---- Action codes of a parsed command.
constexpr int JIX_NETIN_NONE = 0;
constexpr int JIX_NETIN_GO = 1;
constexpr int JIX_NETIN_GOTOTOP = 2;
constexpr int JIX_NETIN_STOP = 3;
constexpr int JIX_NETIN_STOPALL = 4;
constexpr int JIX_NETIN_GOTONEXT = 5;
constexpr int JIX_NETIN_GOBACK = 6;
constexpr int JIX_NETIN_FIRENEXT = 7;
constexpr int JIX_NETIN_POLL = 8;

// One command as parsed: its action, labels, the description shown after
// it, and for the focus command its switch (-1 none, 0 off, 1 on).
struct tyNetworkCommand {
  int nAction{JIX_NETIN_NONE};
  std::string sLabel{};
  std::string sLabel2{};
  std::string sDescr{};
  bool bFocusCommand{};
  int nCheckFocus{-1};
};
// Matches one command (cleaned, prefix dropped) against the vocabulary.
tyNetworkCommand parseNetworkCommand(const std::string& sCommand);
// Cuts a cleaned text into its commands at its line ends (carriage return,
// line feed, or both together as one; an empty part between two line ends
// is a command too), each with leading blanks removed and anything before
// the product word dropped.
std::vector<std::string> cutNetworkCommands(const std::string& sText);
// The poll reply for a local time: "jixpr 1 hh:mm:ss".
std::string buildNetworkPollReply(int nHour, int nMinute, int nSecond);

// ---- Routing and carrying out.
// Routes the receive buffer's contents for the entry they arrived on.
void processNetworkReceiveBuffer(int nEntry, int nFlag);
// Handles one received text: PJLink warning, message responses, cutting
// into commands, queueing, and carrying them out.
void processNetworkInput_NonOSC(const std::string& sText, int nEntry);
// Parses and carries out the queued commands.
void doNetworkIn_Proc();
// Text commands on a TCP connection are lines: the part of a line received
// so far waits on its connection for its end. Network thread, once a pass:
// a part that has waited a second since its last byte is carried out as it
// stands; parts of connections their entries no longer hold are dropped.
void serveHeldNetworkLines();
// The milliseconds until the first held line has been quiet long enough to
// be taken (0 when one is due now), -1 when none is held. Network thread.
int heldNetworkLinesDueInMs();
// Network thread, when a connection has closed: the part of a line it left
// is carried out as it stands.
void endNetworkLines(int nClient);

// ---- Command routines (any thread: they queue requests for the main thread).
int processNetworkGoButtonCommand();
int processNetworkGoCommand(const std::string& sLabel, const std::string& sExpectedLabel);
int processNetworkGoToTopCommand();
int processNetworkGoToNextCommand();
int processNetworkGoBackCommand();
int processNetworkGoToEndCommand();
int processNetworkFireNextCommand();
int processNetworkStopCommand(const std::string& sLabel);
int processNetworkStopAllCommand();
int processNetworkPauseResumeAllCommand();
int processNetworkPauseResumeCommand(const std::string& sLabel);
int processNetworkPollRequest();

// The main thread's remote Go: -1 is the Go button, else the cue.
void processGoRemote(int pCuePtr);
