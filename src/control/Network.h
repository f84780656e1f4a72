#pragma once
// Network control: the table of network devices (control send and cue
// control) and remote-app servers, its code families, and the connections,
// sends and received events of its entries. Events are taken on the network
// thread (id 6), which waits on the sockets of the servers and of the
// clients that expect replies while they are open, and polls every 2 ms
// while events follow one another.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/SharedValue.h"
#include "control/OSC.h"

// An entry carries the OSC message last received on it, or the reply being
// composed for it (tyOSCFields).
struct tyNetworkControl : tyOSCFields {
  bool bExists{};
  int nDevMapId{-1};
  int nDevType{-1};  // 7 NetworkOut, 11 NetworkIn
  int nDevNo{-1};
  std::string sLogicalDev{};
  int nDevMapDevPtr{-1};
  int nNetworkProtocol{0};  // 0 TCP, 1 UDP
  int nNetworkRole{0};      // 0 client, 1 server, 2 dummy
  bool bDummy{};
  bool bRAIDev{};
  bool bNetworkDevInitialized{};
  std::string sRemoteHost{};
  int nRemotePort{-2};
  int nLocalPort{-2};
  int nCtrlNetworkRemoteDev{0};
  int nCueNetworkRemoteDev{0};
  int nReloadNamesDelayMs{100};  // an X32's wait after a scene change before its names are asked again
  // The connection fields are written by the network thread (a server's
  // remote client comes and goes) and read by the others.
  tyShared<int> nClientConnection{0};
  tyShared<int> nServerConnection{0};
  int nOpenConnectionTimeout{2000};
  std::string sClientIP{};  // under the client-address lock (networkClientAddress)
  tyShared<int> nClientPort{0};
  std::string sNetworkDevDesc{};
  tyShared<bool> bClientConnectionLive{};
  bool bWaitForReady{};
  bool bReadyToSend{};
  bool bClientCounted{};  // its connection is among gnNetworkClientCount
  bool bReadCounted{};    // its connection is among gnNetworkReplyClientCount
  bool bX32DataReceived{};
  bool bCtrlSendOSC{};
  bool bX32CueCtrl{};
  int nUseNetworkControlPtr{0};
  std::vector<std::string> sWaitingMsg{};
  int nWaitingMsgCount{0};
  int64_t qLastSendTime{0};
  std::string sLastSentText{};
  int64_t qLastReceiveTime{0};
  int nOpenProtocol{0};
  int nOpenRole{0};
  std::string sOpenRemoteHost{};
  int nOpenRemotePort{0};
  int nOpenLocalPort{0};
  // An X32 console's name lists and the highest index named in each.
  std::vector<std::string> sX32ChannelName{};
  std::vector<std::string> sX32CueName{};
  std::vector<std::string> sX32SceneName{};
  std::vector<std::string> sX32SnippetName{};
  std::vector<std::string> sX32MuteGroupName{};
  int nX32LastChannel{-1};
  int nX32LastCue{-1};
  int nX32LastScene{-1};
  int nX32LastSnippet{-1};
  int nX32LastMuteGroup{-1};
};

// ---- The table.
extern std::vector<tyNetworkControl> gaNetworkControl;
extern int gnLastNetworkControl;  // highest index in use, -1 empty
// The blank entry every initialised or cleared slot receives.
extern const tyNetworkControl grNetworkControlDef;

void initNetworkControl();
// Before a production's device map is read: the entries of the devices of
// the production before go (their connections closed with all devices), so
// that none is opened, shared or found for the new one. The remote-app
// servers' entries stay: the servers are the program's, not a production's.
void clearNetworkControlForNewProd();
int getBlankNetworkControlEntry();
void loadNetworkControl(int nFlag);  // 1: the editor's working copies
void setDerivedNetworkFields(int nNetworkControlPtr);  // < 0: every entry
void setUseNetworkControlPtrs();
void updateNetworkControlForDevChgsDev(int pDevPtr, int nDevNo);
// Whether the entry is still a device of the production (or of the editor's
// working copies): the table keeps the entries of devices removed since it
// was loaded, and those are opened and found no more.
bool networkEntryInProduction(const tyNetworkControl& e, bool bUseEditorCopies);
// The entry a device (type, number, logical name) left behind and names no
// more, to be taken again; -1 none.
int networkEntryLeftForDevice(int nDevType, int nDevNo, const std::string& sLogicalDev);
// The production's entry of a device number or description; -1 none.
int getNetworkControlPtrForDevNo(int nDevType, int nDevNo, bool bUseEditorCopies);
// The entry whose description is sName (letter case aside), or while
// bAcceptDummy the first dummy entry; -1 none.
int findNetworkDev(const std::string& sName, bool bAcceptDummy);
int getNetworkControlPtrForNetworkDevDesc(int nDevType, const std::string& sDesc, bool bUseEditorCopies);
int getNetworkControlPtrForServerConnection(int nServer);
void buildNetworkDevDesc(int nNetworkControlPtr);
std::string makeNetworkDevDesc(int nDevGrp, int nDevNo);
int checkNetworkDevsForCtrlSends();
std::string getNetworkInfo();
void listNetworkControl();

// ---- Code families: stored keywords and display texts.
std::string decodeNetworkRole(int nRole);
int encodeNetworkRole(const std::string& sRole);
std::string decodeNetworkRoleL(int nRole);
std::string decodeNetworkProtocol(int nProtocol);
int encodeNetworkProtocol(const std::string& sProtocol);
std::string decodeNetworkMsgFormat(int nFormat);
int encodeNetworkMsgFormat(const std::string& sFormat);
std::string decodeNetworkMsgAction(int nAction);
int encodeNetworkMsgAction(const std::string& sAction);
std::string decodeNetworkMsgActionL(int nAction);
std::string decodeCtrlNetworkRemoteDev(int nRemoteDev);
int encodeCtrlNetworkRemoteDev(const std::string& sRemoteDev);
std::string decodeCtrlNetworkRemoteDevL(int nRemoteDev);
std::string decodeCtrlNetworkRemoteDevShortL(int nRemoteDev);
std::string decodeCueNetworkRemoteDev(int nRemoteDev);
int encodeCueNetworkRemoteDev(const std::string& sRemoteDev);
std::string decodeCueNetworkRemoteDevL(int nRemoteDev);

// ---- Connections, sends and events.
// The receive buffer: 2048 bytes (JIX_NETWORK_BUFFER_SIZE). Only the network
// thread receives into it; a wait on another thread for a reply reads into
// a buffer of its own.
extern std::array<unsigned char, 2048> gmNetworkReceiveBuffer;
// Where the data received for an entry goes: the text commands, OSC and X32
// (processNetworkReceiveBuffer); a test may watch it here instead.
extern std::function<void(int nNetworkControlPtr, int nFlag)> gfnNetworkReceived;
extern int gnNetworkBytesReceived;
// The open servers and clients: counted where they open and close (main
// thread), read by the network thread to know what to poll.
extern std::atomic<int> gnNetworkServerCount;
extern std::atomic<int> gnNetworkClientCount;
// Of those, the ones whose data is read: control-send devices with message
// responses, and cue-control devices.
extern std::atomic<int> gnNetworkReplyClientCount;
extern bool gbNetworkStarted;
// The current event (1 connection, 2 data, 4 disconnection) and its server
// and client, set by the network thread before it hands the event on.
extern int gnNetworkEvent;
extern int gnNetworkEventServer;
extern int gnNetworkEventClient;
extern bool gbNetworkContinueWithoutX32;

// The remote client of a server entry as address and port ("127.0.0.1:5000"),
// "" while none is attached. Any thread.
std::string networkClientAddress(int nNetworkControlPtr);
// True when the socket layer works (tried once, at first use).
bool networkAvailable();
int startNetwork(int nNetworkControlPtr, bool bUseEditorCopies);
int initNetworkDevice(int nNetworkControlPtr, int nDevType, bool bUseEditorCopies);
int openNetworkPortIfReqd(int nNetworkControlPtr, bool bUseEditorCopies);
void closeNetwork();
// A client entry's connection closed and opened again (a new connection to
// the same peer; none when the peer cannot be reached).
void reopenNetworkClient(int nNetworkControlPtr);
// A server entry's remote client closed by this end and taken off the
// entry, as when the client disconnects; the server listens on.
void dropNetworkServerClient(int nNetworkControlPtr);
std::string sendNetworkMessage(int nNetworkControlPtr, const std::string& sMessage, int bSendNow);
void sendWaitingNetworkMsgs(int nNetworkControlPtr);
int SendNetworkStringAscii(int nConnection, const std::string& sText);
void processNetworkServerEvent();
void processNetworkClientEvent(int nNetworkControlPtr, int nFlag);
// Data a console sent on a connection that another reader took (its name
// load), handed to the console's cue-control entry on it as if the network
// thread had received it; nothing when no such entry shares the connection.
// Network thread only: it goes through the shared receive buffer.
void passOnX32CueControlData(int nConnection, const unsigned char* pBytes, int nBytes);
// Sends what was received back on the entry's connection: the message being
// taken (echoedMessage) when a block holds several, else the whole block.
void echoReceivedData(int nNetworkControlPtr);
// The receive buffer's bytes [nFirst, nLast] are the message being taken
// (network thread); -1, -1: the whole block.
void echoedMessage(int nFirst, int nLast);
std::string prepareNetworkMsgForCompare(const std::string& sText);
// The message responses of the entry's logical device tried on a received
// text; true when one matched (the text is then not taken as commands).
// sAsReceived, when given, is the same text before the command cleaning: a
// response also matches it, as the cleaning drops the blanks inside a
// device's words ("Login OK").
bool processNetworkMsgResponses(int nNetworkControlPtr, const std::string& sReceived,
                                const std::string& sAsReceived = "");

// ---- The network thread (id 6).
void runNetworkThread();
// Has the network thread look afresh at what it watches: a connection made
// or closed, a server opened, work queued. A suspended thread is resumed; a
// thread at rest ends its wait; a stop asked for stays. Any thread.
void wakeNetworkThread();
// One pass of the network thread; true when it found anything to do.
bool networkThreadPass();
