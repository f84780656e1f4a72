#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>
#include <functional>
#include <mutex>

#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/RemoteApp.h"  // gnRAIStatus, flagRemoteAppChange

// ---- DMX lighting and DMX input (built: the chief header).
#include "control/DMX.h"

// ---- Control surfaces: the master fader.
extern bool gbCtrlHoldsMasterFader;

// ---- Audio server client: live-input EQ (nDevPtr in gaDev(), -1 nothing).
void setAllLiveEQ();
void adjustLiveEQ(int nDevPtr, bool bSendOff);

// ---- Used by the device maps and the opening and closing of productions.
struct tyProd;

// The control surface is brought to its start state after its ports open;
// the faders window is closed with the production and told when the device
// map file was written.
#include "control/CtrlSurface.h"

// ---- Serial ports, their send strings and serial cue control; network
// send strings.
#include "control/NetworkSend.h"
#include "control/RS232.h"


// ---- The device test monitor: while it is open, cue-control input is
// listed there instead of carried out.
#include "control/fmMidiTest.h"

// ---- The network control table and connections.
#include "control/Network.h"


// ---- Audio server client.
bool smsConnectionIsOpen();
// Tries a connection to the audio server on host (port 20000); with
// bKeepOpen 0 it is closed again. True when the server answered the connect.
bool openSMSCheckConnection(const std::string& sHost, int bKeepOpen);
// Raised while something else talks to the server: its status poll waits.
extern int gnSMSStatusPollSuspended;
// Opens (or reopens) the connection; smsConnectionIsOpen tells the outcome.
void openSMSConnection();
// Sends one command line and returns the server's reply.
std::string sendSMSCommandProc(const std::string& sCommand, int nFlag, const std::string& sComment, int nFlag2);
// Until the client exists, a test may take the command lines here.
extern std::function<void(const std::string& sCommand)> gfnSMSCommandSent;
// Opens a live-input item's inputs on the server and builds its crosspoint
// lists; -2 when it fails.
int openInputsForSMS(int pAudPtr);
void createASIOGroup();
void resetSMS();
void closeSMSConnection();

// ---- The audio server.
struct tyASIOGroup {
  bool bGroupCreated{};
  int nGroupOutputs{0};
  int nGroupInputs{0};
  std::string sReply{};  // the server's answer when the group was not built
};
extern tyASIOGroup grASIOGroup;
extern bool gbSMSConnectionOpen;
extern int gnSMSOutputCount;  // outputs the server offers
// Builds the server's ASIO group; grASIOGroup tells the outcome.

// ---- Audio server: the outputs in use and the meters' poll of their levels.
struct tySMSOutput {
  int nOutputNo = 0;
  int nFirstDevPtr = -1;  // first and last device (index in gaDev) using it
  int nLastDevPtr = -1;
};
extern std::vector<tySMSOutput> gaSMSOutput;
// The server's last reply to the meters' poll.
extern std::string gsSMSLastVUReply;
void buildVUCommandString();


// ---- Audio server: item playbacks.
std::string makeSMSTimeString(int nMs);
std::string getSMSTrackStatus(const std::string& sPChanKey);
int openFileForSMS(int pAudPtr);
void setSyncPChanListForAud(int pAudPtr);
void freeFilePlaybacks(int nFilePlaybackPtr);
// ---- Audio server: gain texts and gains of the item crosspoints.
// The "|"-separated gain texts of an item's crosspoints on a device.
std::string setLevelsForSMSOutputDev(int pAudPtr, int nDevNo, float fLevel, float fPan, int nFadeTime, int nFadeType,
                                     int nInput);
// A channel's gain from the server's last report; -1.0 when not reported.
float getSMSGain(const std::string& sChannel);

// ---- Audio server: gain texts and gains of the item crosspoints.
// The "|"-separated gain texts of an item's crosspoints on a device.
std::string setLevelsForSMSOutputDev(int pAudPtr, int nDevNo, float fLevel, float fPan, int nFadeTime, int nFadeType,
                                     int nInput);
// A channel's gain from the server's last report; -1.0 when not reported.
// A time in seconds with up to three decimals.
// ---- Deferred-request work of MIDI, serial, network, DMX, the remote app,
// the faders window and the audio server.
void setLevelsForSMSInputDev(int pAudPtr, int nDevNo, int nFlag);
// The audio server's channel lists and status polls.
std::string buildXChanListForCue(int pCuePtr);
std::string buildXChanListForSub(int pSubPtr);
void buildGetSMSCurrInfoCommandStrings();
// The send states of the control-send paths, as for DMX.
extern int gnMidiSendState;
extern int gnNetworkSendState;
// The audio server: current-info commands, the synchronised playback list of
// a cue, the time of its last status reply and a track's time from it.
void setSyncPChanListForCue(int pCuePtr);
int64_t getSMSLastStatusTime();
int getSMSTrackTimeInMS(int nTrack);

// ---- What the control pass asks of serial and DMX input, the audio
// server's poll and the timecode send.
// Queued serial cue-control lines, and their handler.
// The audio server's status poll (the meters only when bRefreshTick), and
// its sync points.
void getSMSCurrInfo(bool bRefreshTick);
extern int gnSMSSyncPointCount;
void checkSMSSyncPoints();
// ---- Audio server: gain texts and gains of the item crosspoints.
// The "|"-separated gain texts of an item's crosspoints on a device.
std::string setLevelsForSMSOutputDev(int pAudPtr, int nDevNo, float fLevel, float fPan, int nFadeTime, int nFadeType,
                                     int nInput);

// Takes the audio server's loop sync point nSyncPoint of the item away.
void removeSMSSyncPoint(int pAudPtr, int nSyncPoint);
void clearSMSLastStatusReply();
// When the last status reply of the server arrived (ms).
extern int64_t gqSMSLastStatusReplyTime;
void setSMSLoopEnd(int pAudPtr);
void setGainCommandStringsForInputs(int pAudPtr);

// ---- Audio server: the editor's file preview.
// The folder of the WAV copies of files that the server cannot play.
extern std::string gsEncFilesFolder;
// Writes a WAV copy of sSource that the server can play; true when written.
bool convertAudioFileToWAV(const std::string& sSource, const std::string& sTarget);
// Loads the file's tracks into free server playbacks for an item (pAudPtr)
// or the preview (-1); the first playback claimed, negative when none.
int assignFileTracksToPlaybacks(int pAudPtr, const std::string& sFile, int nTracks, int nOwner);
void freePreviewPlaybacks();
// The crosspoints from a set of playbacks to a logical device's outputs:
// the left list, " | " and the right list; empty when none.
std::string buildPXChanList(int nPrimaryPlayback, const std::string& sLogicalDev, const std::string& sTracks);
// Field nField of reply line nLine of the server's last reply (both 1-based).
std::string getSMSResponseField(int nLine, int nField);
// A gain as the server takes it: "." and no trailing zeros.
std::string makeSMSGainString(float fLevel);
// A server sync point whose named action runs at nTime of a playback; its slot.
int setSMSSyncPoint(int pAudPtr, int nKind, int nTime, const std::string& sProc, int nUser);
// The server's playback channels; a set's playbacks ("p3 p4") on its first.
struct tySMSPChan {
  std::string sSetList;
};
extern std::vector<tySMSPChan> gaSMSPChan;

// ---- Raised by MIDI and DMX cue control while they carry out a
// command, so that the cue-list moves do not take the keyboard focus.
extern bool gbInputInProgress;

// ---- What moving an item asks of the audio server: while
// gnSMSPollSuspendCount is above 0 the server's status poll is skipped.
extern int gnSMSPollSuspendCount;
// ---- The audio server's playback channels (the size of its playback
// table), as the pre-opening budgets them; 0 without a server.
int getSMSPlaybackCount();

// ---- Raised while an outside control input (MIDI, network, DMX) carries
// out its action: the cue grid then keeps away from the keyboard focus. Set
// on the input's own thread (the network thread for network commands).
extern std::atomic<bool> gbExternalControlAction;

// Reads the audio server's pending reply lines (under the network mutex).
void handleSMSInput();
extern std::mutex gmSMSNetworkMutex;

