// Stand-ins for the control interfaces (see Pending.h): no port is opened, no
// send string is built and no interface is started while they are not built.
#include "control/Pending.h"

#include <cstdio>
#include <cstdlib>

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

void setAllLiveEQ() {}

std::vector<tyMidiDevice> gaMidiInDevice;
std::vector<tyMidiDevice> gaMidiOutDevice;
int gnNumMidiInDevs = 0;
int gnNumMidiOutDevs = 0;

namespace {
int firstPort(const std::vector<tyMidiDevice>& a, int nCount) {
  for (int i = 0; i < nCount && i < static_cast<int>(a.size()); ++i)
    if (!a[i].bExcluded) return i;
  return -1;
}
int portNo(const std::vector<tyMidiDevice>& a, int nCount, const std::string& sName, bool bDummy) {
  if (sName.empty() && !bDummy) return -1;
  for (int i = 0; i < nCount && i < static_cast<int>(a.size()); ++i)
    if ((bDummy && a[i].bDummy) || a[i].sName == sName) return i;
  return -1;
}
}  // namespace

int getFirstMidiDevice(bool bInput) {
  return bInput ? firstPort(gaMidiInDevice, gnNumMidiInDevs)
                : firstPort(gaMidiOutDevice, gnNumMidiOutDevs);
}
int getMidiInPortNo(const std::string& sName, bool bDummy) {
  return portNo(gaMidiInDevice, gnNumMidiInDevs, sName, bDummy);
}
int getMidiOutPortNo(const std::string& sName, bool bDummy) {
  return portNo(gaMidiOutDevice, gnNumMidiOutDevs, sName, bDummy);
}
void loadMidiControl(int) {}
void WCN_resetOrigDevs() {}

std::vector<tyRS232Control> gaRS232Control;
int gnMaxRS232Control = -1;
void initRS232Device(int, int) {}

void loadDMXControl(int) {}
// Serial texts of the interfaces are their decimal serial numbers.
int dmxSerialToNumber(const std::string& sSerial) { return std::atoi(sSerial.c_str()); }
int getDMXDevTypeForPhysDev(int) { return 0; }

// No audio server is reached and no network or DMX device is listed or open yet.
bool smsConnectionIsOpen() { return false; }
void openSMSConnection() {}
std::string sendSMSCommandProc(const std::string&, int, const std::string&, int) { return ""; }
void createASIOGroup() {}
void resetSMS() {}
void closeSMSConnection() {}
int findNetworkDev(const std::string&, bool) { return -1; }
int findDMXDev(const std::string&, const std::string&, int, bool) { return -1; }
void closeMidiPortsAndMTC() {}
void closeSerialAndNetworkDevices() {}
void closeDMXDevices() {}
void openControlDevicesAfterDevChange() {}
void flagRemoteAppChange(int) {}
