#include "control/Pending.h"
#include <algorithm>
#include "model/CueCommon.h"
#include <cstdio>
#include <cstdlib>
#include <string>
#include <strings.h>
#include "common/Labels.h"
#include "platform/net/Net.h"
#include "common/StringUtils.h"
#include "startup/Lang.h"
#include "startup/Tracing.h"
#include "common/Labels.h"
#include "playback/Pending.h"
#include "platform/net/Net.h"


// No audio server is reached yet, so no equalisation is sent to it.
void setAllLiveEQ() {}
void adjustLiveEQ(int, bool) {}




// No audio server is reached and no network or DMX device is listed or open yet.
bool smsConnectionIsOpen() { return false; }
std::function<void(const std::string&)> gfnSMSCommandSent;
std::string sendSMSCommandProc(const std::string& sCommand, int, const std::string&, int) {
  if (gfnSMSCommandSent && !sCommand.empty()) gfnSMSCommandSent(sCommand);
  return "";
}
int openInputsForSMS(int pAudPtr) {
  logKeyEvent("openInputsForSMS", "not available yet: the inputs of item " + std::to_string(pAudPtr) +
                                      " would be opened on the audio server");
  return -2;
}
void resetSMS() {}
void closeSMSConnection() {}
// No audio server is reachable until its client is built.
tyASIOGroup grASIOGroup;
bool gbSMSConnectionOpen = false;
int gnSMSOutputCount = 0;
void openSMSConnection() {}
void createASIOGroup() {
  grASIOGroup.bGroupCreated = false;
  grASIOGroup.sReply = "No connection to the audio server";
}

// No audio server outputs and no meter poll yet.
std::vector<tySMSOutput> gaSMSOutput;
std::string gsSMSLastVUReply;
void buildVUCommandString() { gsSMSLastVUReply.clear(); }


std::string getSMSTrackStatus(const std::string&) { return ""; }
int openFileForSMS(int) { return -2; }
void setSyncPChanListForAud(int) {}
void freeFilePlaybacks(int) {}
std::string setLevelsForSMSOutputDev(int, int, float, float, int, int, int) { return ""; }
float getSMSGain(const std::string&) { return -1.0f; }
// No audio server or timecode send yet.
void getSMSCurrInfo(bool) {}
int gnSMSSyncPointCount = 0;
void checkSMSSyncPoints() {}
// No sequencer exists yet: every command is taken as carried out.

// Seconds with up to three decimals, trailing zeros dropped, as the server reads them.
// Whole milliseconds need no rounding, and no locale decides the point.
std::string makeSMSTimeString(int nMs) {
  const long long n = nMs;
  const long long nAbs = n < 0 ? -n : n;
  char s[32];
  std::snprintf(s, sizeof s, "%s%lld.%03lld", n < 0 ? "-" : "", nAbs / 1000, nAbs % 1000);
  std::string t = s;
  while (t.back() == '0') t.pop_back();
  if (t.back() == '.') t.pop_back();
  return t;
}
// ---- No remote app, MIDI, network or audio server yet.
void setLevelsForSMSInputDev(int, int, int) {}
std::string buildXChanListForCue(int) { return ""; }
std::string buildXChanListForSub(int) { return ""; }
void buildGetSMSCurrInfoCommandStrings() {}
int gnMidiSendState = 0;
int gnNetworkSendState = 0;
void setSyncPChanListForCue(int) {}
int64_t getSMSLastStatusTime() { return 0; }
int getSMSTrackTimeInMS(int) { return 0; }

void removeSMSSyncPoint(int, int) {}
void clearSMSLastStatusReply() {}
int64_t gqSMSLastStatusReplyTime = 0;
void setSMSLoopEnd(int) {}
void setGainCommandStringsForInputs(int) {}


// The texts by the actions' file keywords until the network control is built.


bool gbInputInProgress = false;

// ---- The audio server's status poll is never suspended while it is not built.
int gnSMSPollSuspendCount = 0;
// ---- No audio server yet: it has no playbacks, so no preview plays on it.
std::string gsEncFilesFolder;
bool convertAudioFileToWAV(const std::string&, const std::string&) { return false; }
int assignFileTracksToPlaybacks(int, const std::string&, int, int) { return -1; }
void freePreviewPlaybacks() {}
std::string buildPXChanList(int, const std::string&, const std::string&) { return ""; }
std::string getSMSResponseField(int, int) { return ""; }
std::string makeSMSGainString(float) { return ""; }
int setSMSSyncPoint(int, int, int, const std::string&, int) { return -1; }
std::vector<tySMSPChan> gaSMSPChan;
// ---- No audio server is connected yet: it offers no playbacks.
int getSMSPlaybackCount() { return 0; }

// ---- No outside control input acts yet.
std::atomic<bool> gbExternalControlAction{false};

void handleSMSInput() {}
std::mutex gmSMSNetworkMutex;


// ---- Until the audio server client exists, its connection test is a plain
// connect to the server's port.
int gnSMSStatusPollSuspended = 0;
bool openSMSCheckConnection(const std::string& sHost, int) {
  const int nConnection = netOpenClient(sHost, 20000, NET_TCP, 2000);
  if (nConnection <= 0) return false;
  netClose(nConnection);
  return true;
}
