// Stand-ins for the control interfaces (see Pending.h): no port is opened, no
// send string is built and no interface is started while they are not built.
#include "control/Pending.h"

#include <cstdio>

#include "startup/Lang.h"

void clearArrayCueForMTC() {}
void initMidiControl() {}
void initRS232Control() {}
void initNetworkControl() {}
void initDMXControl() {}
void loadArrayMidiDevs() {}
void loadArrayDMXDevs() {}
std::string getMidiInfo() { return ""; }
std::string getRS232Info() { return ""; }
std::string getDMXInfo() { return ""; }
std::string getNetworkInfo() { return ""; }

bool gbRS232StartedInLoad = false;
bool gbNetworkStarted = false;
void loadArrayCueForMTC() {}
bool checkIfMTCCuesIncluded() { return false; }
void openMTCCuesPortAndWaitIfReqd(int) {}
void checkRS232DevsForCtrlSends(int) {}
void checkNetworkDevsForCtrlSends() {}

// The timecode texts by their own rules: HH:MM:SS:FF, and the frame rate with
// "fps" (drop frame for 29.97).
std::string decodeMTCTime(int nPacked) {
  char s[16];
  std::snprintf(s, sizeof s, "%02d:%02d:%02d:%02d", (nPacked >> 24) & 0x1F, (nPacked >> 16) & 0x3F,
                (nPacked >> 8) & 0x3F, nPacked & 0x1F);
  return s;
}

std::string decodeMTCFrameRateL(int nCode) {
  switch (nCode) {
    case 1: return "24 fps";
    case 2: return "25 fps";
    case 3: return "29.97 fps " + Lang("MIDI", "DropFrame");
    case 4: return "30 fps";
    default: return "";
  }
}

void buildSendString(int, int, bool) {}
void buildNetworkSendString(int, int, bool) {}
void buildHTTPSendString(int, int, bool) {}
std::string buildDMXValuesString(int, bool) { return ""; }

std::atomic<int32_t> gnRAIStatus{0};

bool gbFadersWindowOpen = false;
void WCN_Form_Unload() { gbFadersWindowOpen = false; }
bool gbCtrlHoldsMasterFader = false;

void setAllLiveEQ() {}
