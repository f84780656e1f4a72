// Least stand-ins for the control procedures not built yet (see Pending.h).
#include "control/Pending.h"

#include <cstdlib>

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
