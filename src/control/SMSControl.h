#pragma once
// The outside audio server (audio driver 4): one TCP text connection on which
// the program sends command lines and reads reply lines; the server's set-up
// (ASIO group, interface, outputs, live-input EQ); and the status poll of the
// control thread with the getters of its answers and the number formats of
// server commands.
//
// Threads: commands are sent from the main and control threads and wait for
// their reply in the reply slots; only the network thread and, while it
// polls, the control thread read the socket, each under a try-lock of
// gmSMSNetworkMutex. The slots are shared under one busy flag; the poll
// answers are whole texts under a leaf lock.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace jixxml {
struct XmlNode;
}
struct tyAud;
struct tyDriverSettings;

// A connection handle that the network thread may read while another
// thread opens or closes it.
struct tySMSHandle {
  std::atomic<int> n{0};
  tySMSHandle() = default;
  tySMSHandle(const tySMSHandle& o) : n(o.n.load()) {}
  tySMSHandle& operator=(const tySMSHandle& o) {
    n = o.n.load();
    return *this;
  }
  tySMSHandle& operator=(int v) {
    n = v;
    return *this;
  }
  operator int() const { return n.load(); }
};

// ---- The connection record (grSMS; the options window's trial has grSMSCheck).
struct tySMS {
  tySMSHandle nConnection;  // 0 when closed
  int nConnectTimeOut = 200;
  std::string sHost;
  int nPort = 20000;
  int nReplyLineCount = 0;
  std::string sReplyKeyword;  // first word of the first reply line, lower case
  std::string sReplyText;     // the last reply text consumed, or the time-out text
  int64_t qTimeSent = 0;
  int64_t qReplyTime = 0;  // when the last reply came (the trial: the greeting); -1 after a time-out
  // The status and meter poll commands (rebuilt when the playing set changes).
  std::string sTrackStatusCommand, sTrackTimeCommand, sGainCommand, sVUCommand;
  // The last poll answers (under gmSMSReplyMutex).
  std::string sTrackStatusReply, sTrackTimeReply, sGainReply, sVUReply;
  bool bIndexLoaded = false;
  int64_t qTrackStatusTime = 0, qTrackTimeTime = 0;
};
extern tySMS grSMS;
extern tySMS grSMSCheck;
extern std::atomic<bool> gbSMSServerReady;  // the server accepted "config set interface"
// The server closed the connection: commands are no longer sent or waited
// for (each ends at once with the time-out text) until it is reopened.
extern std::atomic<bool> gbSMSConnectionLost;

// One received line that is not a poll answer.
struct tySMSIn {
  std::string sText;  // as received, carriage return kept
  bool bComplete = false;
  bool bConsumed = false;
  int64_t qArrival = 0;
};
extern std::vector<tySMSIn> gaSMSIns;
extern std::vector<std::string> gaSMSResponse;  // the last exchange's reply lines

// The text a reply wait ends with when no complete reply came in time.
constexpr const char* kSMSTimeoutText = "JIX_FAIL 9101 - Timeout waiting for network data;";
constexpr int kSMSResponseTimeOutMs = 5000;
// The port the defaults give: the server's own; tests point it elsewhere.
extern int gnSMSDefaultPort;

// Raised while the connection or the ASIO group changes and around other
// exchanges: the status poll is skipped while it is above 0.
extern std::atomic<int> gnSMSBusyCount;
extern std::atomic<bool> gbSMSPollInProgress;
extern std::mutex gmSMSNetworkMutex;  // reading the server's socket
extern std::mutex gmSMSReplyMutex;    // the poll answers' texts (a leaf lock)

// ---- Connection and exchange.
bool smsConnectionIsOpen();
void setSMSDefaults();
void openSMSConnection();
void closeSMSConnection();
// Connects and sets the server up at start-up, retrying while the computer
// has just started, else asking the user; true when connected and set up.
bool primeAndInitSMS();
// One try at the configured server, without retries or a question: set up as
// at start when it greets; else nothing is kept open, so that the next probe
// primes. True when connected and set up.
bool openAndInitSMS();
// Sends one command line (with "; " and the procedure name when bAddComment,
// and "[n]" when nNumber > 0) and waits for its reply (grSMS's reply fields).
void sendSMSCommandProc(const std::string& sCommand, int bAddComment, const std::string& sProcName, int nNumber);
// With the audio-server log on, the last exchange (the command line as sent,
// and its reply lines) goes into the trace log.
void writeSMSLog(const std::string& sProcName, const std::string& sCommand);
// True when an outside text (a path, an interface name) can go inside a
// quoted command field: a double quote or a line break in it would end the
// command early and have the rest read as further commands.
bool smsTextCanBeSent(const std::string& sText);
void getSMSResponse(int bGreeting);
// Field nField of reply line nLine of the last exchange (both 1-based).
std::string getSMSResponseField(int nLine, int nField);
// The fields of one reply line as getSMSResponseField reads them.
std::vector<std::string> smsLineFields(const std::string& sLine);
// Reads whatever the server has sent and files it; true when anything came.
bool handleSMSInput();
// Files text the server sent, as handleSMSInput files what it read: poll
// answers under their first word, every other line into the reply slots
// that getSMSResponse takes the reply from.
void fileSMSInput(std::string sText);
// The control thread's own read while it polls, at most nLimitMs.
void waitForSMSInput(int nLimitMs);
bool openSMSCheckConnection(const std::string& sHost, int nPort, int bKeepOpen);
// The server's address those settings reach: this computer's when the
// server runs here or no address is given, else the address set.
std::string smsHostFor(const tyDriverSettings& d);
void closeSMSCheckConnection();
// Tests: the clock that tells how long ago the computer started (the
// system's boot clock when nullptr).
void setSMSBootClock(int64_t (*pfnSinceBootMs)());

// ---- Set-up, ASIO group and outputs.
struct tyASIOGroup {
  // Named from the start: the group may be built on a connection opened
  // without priming, before initSMS names it.
  std::string sName = "\"JIX ASIOGROUP\"";
  bool bGroupCreated = false;
  bool bInterfaceOpen = false;
  int nGroupInputs = 0;
  int nGroupOutputs = 0;
  int nDevCount = 0;
  int nSampleRate = 0;
  std::string sMemberList;  // the last member list sent
  std::string sReply;       // the server's first reply line when it refused the group
  std::vector<std::string> aMemberName;
  std::vector<int> aMemberInputOffset, aMemberOutputOffset;
  int nLastMember = -1;
};
extern tyASIOGroup grASIOGroup;

struct tySMSInfo {
  std::string sVersion;
  int nInputs = 0, nOutputs = 0, nPlaybacks = 0;
  int nOutputsInUse = 0;
  std::string sGainTable;
};
extern tySMSInfo grSMSInfo;

struct tySMSOutput {
  int nOutputNo = 0;
  int nFirstDevPtr = -1;  // first and last device (index in gaDev) using it
  int nLastDevPtr = -1;
};
extern std::vector<tySMSOutput> gaSMSOutput;
extern int gnSMSOutputCount;

void initSMS();
bool createASIOGroup();
void deleteASIOGroup();
// The group back on the interfaces the device map in force names, after a
// check of edits since given up built it on theirs.
void restoreASIOGroupForDevMap();
// The group built for the device map in force and its devices, whatever map
// the checker looked at last; the server channels go into those devices.
void createASIOGroupForDevMapInForce();
void initInterface();
void getSMSInputsOutputsPlaybacks();
void buildSMSOutputArray();
void resetSMS();
void adjustLiveEQ(int nDevPtr, bool bSendOff);
void setAllLiveEQ();
// A device's 0-based output on its interface as a server output: folded
// into the interface's own outputs first (past a smaller interface it would
// sound on the next one of the group), counted after the interfaces before
// it (nInterfaceFirst), then folded into the group's outputs.
int serverOutput(int nInterfaceFirst, int nInterfaceOutputs, int nOutput);
// Where a device's nCount outputs from nFirst (0-based) start on an interface
// of nInterfaceOutputs: lowered two at a time while the range runs past the
// interface, as the device check places it. Folding each output on its own
// would put a pair that starts on an odd output back to front (outputs 4-5
// of four on 4 and 3), while the device's channel text, which its test tone
// and live inputs use, went on to the next interface's first output. A range
// wider than the interface is left where it is.
int serverRangeStart(int nInterfaceOutputs, int nFirst, int nCount);
// A 0-based server output folded into the interface's outputs (driver -1:
// the current map's).
int adjust0BasedOutputChanIfReqd(int nOutput, int nDriver);

// ---- Status polling, meters and number formats.
void buildGetSMSCurrInfoCommandStrings();
// One poll; true when it did nothing (server not ready, busy or polling).
bool getSMSCurrInfo(bool bWithMeters);
void buildVUCommandString();
void clearAllResponses();
void clearPChanResponses(int nPlayback);
std::string getSMSTrackStatus(const std::string& sChannel);
int getSMSTrackTimeInMS(const std::string& sChannel);
float getSMSGain(const std::string& sChannel);
std::string getSMSGainString(const std::string& sChannel);
std::string extractSMSChanItem(const std::string& sText, const std::string& sChannel);
std::string getSMSTrackStartTime(const std::string& sChannel);
// The last meter and track-status answers, and when the status came.
std::string smsVUReply();
std::string smsTrackStatusReply();
int64_t getSMSLastStatusTime();

// Meter paging of the server's outputs (the meter display moves the page).
struct tySMSVUPaging {
  int nMetersPerPage = 8;
  int nPage = 0;  // -1: the last page
  int nFirstShown = 0, nLastShown = 0, nCountShown = 0;
  bool bLiveTestMetered = false;
};
extern tySMSVUPaging grSMSVU;

// ---- Playback channels: one entry per server playback (p0, p1, ...).
struct tySMSPChan {
  int nOwner = 0;  // 0 free, 2 an item opened for play, 1 the editor's file preview
  std::string sFile;
  int nTrack = 0;   // 1-based track within its set
  int nTracks = 0;  // tracks of the file (one set)
  int nPrimary = -1;     // first playback of its set; -1 free
  std::string sSetList;  // on the primary: the set's playbacks ("p3 p4")
  int nItem = -1;        // owning item, -1 free or the preview
  std::string sTrackCommand;  // what followed "set chan pN" at assignment
};
extern std::vector<tySMSPChan> gaSMSPChan;
// Claims free playbacks for a file's tracks (two sets for an item looping
// with a cross-fade) and loads them: -1 too few free, -2 refused (by the
// server, or a path that cannot be sent, with the item's error text, and
// none of the playbacks kept); the
// preview's (pAudPtr -1) first playback; for an item set 1's primary plus
// set 2's primary (or -1) x 65536.
int assignFileTracksToPlaybacks(int pAudPtr, const std::string& sFile, int nTracks, int nOwner);
int freeFilePlaybacks(int nPrimary);
void freePreviewPlaybacks();
// Stops and releases every playback.
void clearPlaybacks();
// The server's playbacks (the size of the table), as the pre-opening
// budgets them; 0 before the server reported them.
int getSMSPlaybackCount();

// ---- Crosspoints ("px" playback "." output; "x" input "." output).
// Outputs 1000 to 1007 name no real output: gains sent to them are inaudible.
constexpr int kSMSFirstDummyOutput = 1000;
constexpr int kSMSLastDummyOutput = 1007;
// The crosspoints already handed out while one item opens.
extern std::string gsPXChansSplitUsed;
extern std::string gsPXChansSilenceUsed;
extern int gnNextDummyOutput;
// From the set of nPrimary to the outputs of the logical output device, by
// the tracks setting ("Dflt", "All" or a track): left list " | " right list;
// "" without a device, playback set or physical device.
std::string buildPXChanList(int nPrimary, const std::string& sLogicalDev, const std::string& sTracks);
// A crosspoint used before in this item's opening moves to a copy of its
// playback (the item's set list updated).
std::string splitDuplicatePXChans(int pAudPtr, const std::string& sList, int bReset, int bSecondSet);
// A crosspoint still used before moves to a placeholder output.
std::string silenceDuplicatePXChans(const std::string& sList, int bReset);
// The live-input crosspoints of a sub-cue's items, or of a cue's live-input
// sub-cues, joined by single spaces.
std::string buildXChanListForSub(int pSubPtr);
std::string buildXChanListForCue(int pCuePtr);

// ---- Playable copies ("jix_encfilesindex.jixe" in gsEncFilesFolder).
struct tyEncFile {
  std::string sSourceFile;
  std::string sSourceModified;  // "yyyy-mm-dd hh:ii:ss"
  int64_t qSourceSize = 0;
  std::string sEncodedFile;  // full path; "" for a dropped entry
  std::string sSourceMD5;    // the source's fingerprint when copied; "" when not known
};
extern std::vector<tyEncFile> gaEncFile;
extern int gnEncFiles;
extern std::string gsEncFilesFolder;
// A copy of the file the server can play (a WAV conversion, or a plain copy
// when bCopyOnly), found again through the index or made; "" when none. The
// file itself when the program's own engine plays.
std::string getPlayableFile(const std::string& sFile, bool bCopyOnly);
// Writes a 16-bit PCM WAV of the source; true when written.
bool convertAudioFileToWAV(const std::string& sSource, const std::string& sTarget);
void readXMLEncFilesIndex();
void scanXMLEncFilesIndex(const jixxml::XmlNode* pNode, int nDepth);
void saveXMLEncFilesIndex();
// Same size and the same MD5 fingerprint.
bool filesAreIdentical(const std::string& sFile1, const std::string& sFile2);

// ---- Gain and fade commands.
// The gain phrases of an item's crosspoints on output device nDevNo: left
// "|" right, and in the gain-table case "|" the follow-up left "|" right to
// send once the fade has ended. fLevel -1.0 and fPan -101.0 keep the
// device's current ones; nInput -1 is every input of a live input.
std::string setLevelsForSMSOutputDev(int pAudPtr, int nDevNo, float fLevel, float fPan, int nFadeTime, int nFadeType,
                                     int nInput);
// Re-applies one input's levels of a live-input item on all its output devices.
int setLevelsForSMSInputDev(int pAudPtr, int nInput, int nValue);

std::string makeSMSTimeString(int nMs);
std::string makeSMSGainString(float fValue);
std::string makeSMSGainDBString(float fLevel);
std::string makeSMSGainMIDIString(float fLevel);
std::string makeSMSFadeType(int nFadeType);

// ---- Opening items on the server.
// What openFileForSMS returns besides 0 (open): the server refused a track
// or the file cannot be played; too few free playbacks (bNoPChans set).
constexpr int kSMSOpenRefused = -2;
constexpr int kSMSOpenNoPlaybacks = -1;
// Loads an audio-file or playlist item's tracks on playbacks, works out the
// crosspoints of its devices and the gain command of its levels (sent now,
// or kept for the start when bGainPending).
int openFileForSMS(int pAudPtr);
// An audio-file item waiting for its start with a fade-in: the gain command
// its opening kept, built again so that a device whose level was moved
// meanwhile starts at that level; false when there was nothing to build.
bool takeMovedLevelsIntoPendingGains(int pAudPtr);
// Device d of an item was given crosspoints when it was opened: a file's
// playback crosspoints, or a live input's from the first input heard on it.
bool hasCrosspoints(const tyAud& a, int d);
// A live-input item's server inputs and input crosspoints; 0.
int openInputsForSMS(int pAudPtr);
// A live-input item's gain command (and its follow-up) from its levels.
void setGainCommandStringsForInputs(int pAudPtr);
// The crosspoints that carry input slot nInput of a live-input item to its
// output device nDevNo: the left one, and the right one when the device or
// the input has a second side; both empty when either is not on the server.
struct tyInputXChans {
  std::string sLeft, sRight;
  bool bTwoOutputs = false;  // the output device has two outputs (a pan applies)
};
tyInputXChans inputXChansForDev(int pAudPtr, int nInput, int nDevNo);

// ---- Grouped starts, sync points and loops on the server.
// The item's grouped-start lists: its own, joined on a link master with
// those of each item linked to it.
void setSyncPChanListForAud(int pAudPtr);
// Every item's grouped-start lists in the cue, then its fast play text.
void setSyncPChanListForCue(int pCuePtr);
// The playbacks the cue's start plays with one command: those of the
// audio files of the sub-cues that start at once ("" when a cue item loops
// with a cross-fade or the cue does not start by Go, hotkey or time).
void setFastCuePlayCommandString(int pCuePtr);
// The owner of the file preview's sync point.
constexpr int kSMSPreviewSyncItem = -2;
// Slots 0 to gnSMSSyncPointCount - 1 hold every sync point in use (0: none).
extern int gnSMSSyncPointCount;
// A sync point whose named action runs when the track time reaches nTime
// (kind 1 stays, kind 0 goes when it fires); the same item, kind and action
// reuse their slot. Returns the slot.
int setSMSSyncPoint(int pAudPtr, int nKind, int nTime, const std::string& sProc, int nUser);
// 1 when the slot was the item's and is freed; the item forgets the slot.
int removeSMSSyncPoint(int pAudPtr, int nSyncPoint);
void clearSMSSyncPoints();
// The control thread's test of every sync point against the last poll.
void checkSMSSyncPoints();
// The cross-fade and loop-end points of an item that loops with a
// cross-fade, as it starts.
void setSMSLoopEnd(int pAudPtr);
// A loop cross-fade time typed while the item plays, followed on the server.
void followSMSLoopXFadeTime(int pAudPtr);
void setSMSLoopStart(int pAudPtr);
// At the cross-fade point: the silent set starts at the loop start and the
// two sets cross-fade and swap roles.
void LoopSyncProcSMSXFade(int pAudPtr, int nLoopRecord);
// After the loop end: the faded-out set is put back at the loop start.
void LoopSyncProcSMSLE(int pAudPtr, int nLoopRecord);
