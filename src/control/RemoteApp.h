#pragma once
// The remote-control app interface: its two servers (requests on the
// configured port, state pushes on the next one), the OSC requests that
// arrive there or on any OSC cue-control device, and the pushes of cue
// states and of the current and next cue to a connected app.
#include <atomic>
#include <cstdint>
#include <string>

struct tyRAI {
  std::atomic<bool> bAppConnected{false};  // an app is attached to the request server
  bool bRAIStarted{};
  int nServer{0};                // the request server, 0 closed
  int nPushServer{0};            // the push server on the next port, 0 closed
  std::atomic<int> nClientConnection{0};      // the app's connection to the request server
  std::atomic<int> nPushClientConnection{0};  // the app's connection to the push server
  std::atomic<int> nNetworkControlPtr{-1};      // the request server's network control entry
  std::atomic<int> nPushNetworkControlPtr{-1};  // the push server's entry (both read by the network thread)
};
extern tyRAI grRAI;
// The bits of changes that the app's next "/status" request reports: 1 a
// production opened or cleared, 2 a production value, 4 a cue, sub-cue or
// item value, 8 the master fader; 16 is added while answering.
extern std::atomic<int32_t> gnRAIStatus;
void flagRemoteAppChange(int nBit);

// Remote command codes: actions 1 to 16, queries 1001 to 1016.
constexpr int JIX_RAI_STATUS = 1001;
constexpr int JIX_RAI_VERSION = 1002;
constexpr int JIX_RAI_FINAL_CUE = 1003;
constexpr int JIX_RAI_CURR_CUE = 1004;
constexpr int JIX_RAI_NEXT_CUE = 1005;
constexpr int JIX_RAI_GET_CUE = 1006;
constexpr int JIX_RAI_GET_COLORS = 1007;
constexpr int JIX_RAI_CUE_NAME = 1008;
constexpr int JIX_RAI_CUE_TYPE = 1009;
constexpr int JIX_RAI_CUE_LENGTH = 1010;
constexpr int JIX_RAI_CUE_POS = 1011;
constexpr int JIX_RAI_CUE_STATE = 1012;
constexpr int JIX_RAI_CUE_COLORS = 1013;
constexpr int JIX_RAI_PROD_TITLE = 1014;
constexpr int JIX_RAI_MASTER = 1015;
constexpr int JIX_RAI_MASTER_PERCENT = 1016;
constexpr int JIX_RAI_SET_POS = 14;
constexpr int JIX_RAI_SET_MASTER = 15;
constexpr int JIX_RAI_SET_MASTER_PERCENT = 16;

// ---- The servers.
// Opens the request and push servers; 1 when the request server is open.
int RAI_Init();
// Tells an attached app that the interface goes down and closes both servers.
void RAI_Terminate();
// The computer's IPv4 addresses in a message box, and the IPv4 sections of
// the system's IP configuration report.
void displayCompIPAddresses();
void showMoreInfoForCompIPAddresses();
// The pieces of the two boxes: the address lines (without 127.0.0.1), and
// the report made from the configuration tool's output lines.
std::string buildCompIPAddressesText();
std::string buildIPInfoReport(const std::string& sToolOutput);

// ---- Requests. Each works on the message just decoded into the network
// control entry's OSC fields and replies there in the request's own form.
void processNetworkInput_OSC(int nEntry);
void processOSCStatusRequest(int nEntry);
void processOSCInfoRequest(int nEntry, int nCode, int nParam, const std::string& sTextAddress);
void processOSCProdRequest(int nEntry, int nCode);
void processOSCCueRequest(int nEntry, int nCode, const std::string& sCueLabel, int nParam);
void processOSCFaderRequest(int nEntry, int nCode, float fDB, int nPercent);
void sendErrToRemoteApp(int nEntry);
// A queued status or information request, answered on the main thread
// under the address and form (qForm, as queued) it came with.
void answerRAIRequest(int nEntry, int nCode, int nParam, const std::string& sTextAddress, int64_t qForm);

// ---- Pushes.
// The remote state of a cue: 0 not playing (loaded, ready, standby), 1
// playing, 2 paused or hibernating, 3 ended or live; 0 for a negative index.
int getRAICueState(int pCuePtr);
void sendRAICueStateIfReqd(int pCuePtr, int nFlag = 0);
void sendRAICurrCueAndNextCue(int nFlag = 0);
// The cue-list positions that the app shows (cues counted when enabled and
// neither hotkey nor external): final, current and next.
struct tyRAIPositions {
  int nFinal = 0;
  int nCurr = -1;
  int nNext = -1;
  int nCountedCuePtr = -1;  // the cue at the position asked for, -1 none
};
tyRAIPositions getRAIPositions(int nPositionWanted = 0);
