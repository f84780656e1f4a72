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

void initDMXControl() {}
void loadArrayDMXDevs() {}
std::string getDMXInfo() { return ""; }


std::string buildDMXValuesString(int, bool) { return ""; }


// No audio server is reached yet, so no equalisation is sent to it.
void setAllLiveEQ() {}
void adjustLiveEQ(int, bool) {}



std::vector<tyDMXDevice> gaDMXDevice;
int gnNumDMXDevs = 0;
int getDMXDevPtr(const std::string& sName, const std::string& sSerial, int nSerial, bool bDummy) {
  for (int i = 0; i < gnNumDMXDevs && i < static_cast<int>(gaDMXDevice.size()); ++i) {
    const tyDMXDevice& d = gaDMXDevice[i];
    if ((bDummy && d.bDummy) || (d.sName == sName && (d.sSerial == sSerial || d.nSerial == nSerial)))
      return i;
  }
  return -1;
}
std::vector<tyDMXControl> gaDMXControl;
int gnMaxDMXControl = -1;
int getDMXControlPtrForDevNo(int, int) { return -1; }
void openDMXDev(int) {}
void closeDMXDevs() {}
void openDMXDevs() {}
void loadDMXControl(int) {}
// Serial texts of the interfaces are their decimal serial numbers.
int dmxSerialToNumber(const std::string& sSerial) { return std::atoi(sSerial.c_str()); }
int getDMXDevTypeForPhysDev(int nDMXDevPtr) {
  if (nDMXDevPtr < 0 || nDMXDevPtr >= static_cast<int>(gaDMXDevice.size())) return 0;
  return gaDMXDevice[nDMXDevPtr].nDMXDevType;
}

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
int findDMXDev(const std::string&, const std::string&, int, bool) { return -1; }
void closeDMXDevices() {}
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
// No DMX input, audio server or timecode send yet.
int gnDMXInCount = 0;
void doDMXIn_Proc() {}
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
// ---- No remote app, MIDI, network, DMX output or audio server yet.
void stopDMXFadesForSub(int) {}
void setLevelsForSMSInputDev(int, int, int) {}
std::string buildXChanListForCue(int) { return ""; }
std::string buildXChanListForSub(int) { return ""; }
void buildGetSMSCurrInfoCommandStrings() {}
int gnDMXSendState = 0;
int gnMidiSendState = 0;
int gnNetworkSendState = 0;
std::atomic<bool> gbDMXSendDataChanged{false};
// No DMX frames are sent yet: the log says what would be.
void prepareDMXForSend(int pSubPtr, bool, int, int, int, int nBlackOut) {
  const tySub& s = aSub[pSubPtr];
  std::string sItems;
  for (int i = 0; i < s.nLTDMXItemCount && i < JIX_MAX_DMX_ITEM; i++) {
    if (s.aDMXSendItem[i].sDMXItemStr.empty()) continue;
    sItems += (sItems.empty() ? "" : ", ") + s.aDMXSendItem[i].sDMXItemStr;
  }
  logKeyEvent("prepareDMXForSend", "not available yet: " +
                                       (nBlackOut ? "the channels of " + getSubLabel(pSubPtr) + " would be blacked out"
                                                  : "DMX items '" + sItems + "' of " + getSubLabel(pSubPtr) +
                                                        " would be sent to " + s.sLTLogicalDev));
}
void startOrResumeDMXSendThread() {}
// No live inputs, DMX output, timecode sender or audio server yet. The two
// fade times follow the lighting sub-cue's settings as stated for them.
bool dmxFadeTableHasEntries() { return false; }
int getDMXDefFadeTime(int pSubPtr) {
  const tySub& s = aSub[pSubPtr];
  if (s.nLTDefFadeAction == 1) return std::max(0, grProd.nDefDMXFadeTime);
  if (s.nLTDefFadeAction == 2) return std::max(0, s.nLTDefFadeUserTime);
  return 0;
}
int getDMXFadeOutOthersTime(int pSubPtr) {
  const tySub& s = aSub[pSubPtr];
  if (s.nLTFadeOutOthersAction == 1) return getDMXDefFadeTime(pSubPtr);
  if (s.nLTFadeOutOthersAction == 2) return std::max(0, s.nLTFadeOutOthersUserTime);
  return 0;
}
void setSyncPChanListForCue(int) {}
int64_t getSMSLastStatusTime() { return 0; }
int getSMSTrackTimeInMS(int) { return 0; }

void removeSMSSyncPoint(int, int) {}
void clearSMSLastStatusReply() {}
int64_t gqSMSLastStatusReplyTime = 0;
void setSMSLoopEnd(int) {}
void setGainCommandStringsForInputs(int) {}


// No DMX fades run yet.
int gnMaxDMXFadeItem = -1;
// The texts by the actions' file keywords until the network control is built.

// ---- No DMX frames are sent yet, so none is blacked out.
bool gbDMXSending = false;
void blackOutAll() {}

// ---- No DMX input is read yet (its timer is never started).
void DMX_pollInput() {}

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
