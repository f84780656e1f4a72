#pragma once
// MIDI, serial, network and DMX procedures and tables that the device maps
// call and that are not built yet. Each is the least that keeps its callers
// at their place; landing the control subsystems empties this file.
#include <string>
#include <vector>

// ---- MIDI ports (in the operating system's order, each list ended by a
// dummy port once the port lists are built).
struct tyMidiDevice {
  std::string sName{};
  bool bDummy{};
  bool bExcluded{};  // never offered by default (a software synthesiser)
  bool bOpen{};
};
extern std::vector<tyMidiDevice> gaMidiInDevice;
extern std::vector<tyMidiDevice> gaMidiOutDevice;
extern int gnNumMidiInDevs;
extern int gnNumMidiOutDevs;
// The first port of the input (bInput) or output list not excluded; -1 none.
int getFirstMidiDevice(bool bInput);
// The first port that is the dummy port while bDummy is set, or whose name
// equals sName; -1 none, and at once when the name is empty and bDummy clear.
int getMidiInPortNo(const std::string& sName, bool bDummy);
int getMidiOutPortNo(const std::string& sName, bool bDummy);
// Rebuilds the MIDI cue-control table (0 live maps, 1 editor copy).
void loadMidiControl(int nFlag);
// The faders window forgets the device settings it saved on opening.
void WCN_resetOrigDevs();

// ---- Serial ports: entry 0 is the first port or, without one, the dummy.
struct tyRS232Control {
  std::string sRS232PortAddress{};
  bool bDummy{};
  int nHandle{0};  // 0 while not open
};
extern std::vector<tyRS232Control> gaRS232Control;
extern int gnMaxRS232Control;  // index of the last entry, -1 none
// Opens the serial port of entry nRS232Ptr for a device of that type.
void initRS232Device(int nRS232Ptr, int nDevType);

// ---- DMX.
// Rebuilds the DMX control table (0 live maps, 1 editor copy).
void loadDMXControl(int nFlag);
// The serial number that an interface's serial text gives.
int dmxSerialToNumber(const std::string& sSerial);
// The interface type of the DMX interface at index nDMXDevPtr, 0 unknown.
int getDMXDevTypeForPhysDev(int nDMXDevPtr);

// ---- Audio server client.
bool smsConnectionIsOpen();
// Opens (or reopens) the connection; smsConnectionIsOpen tells the outcome.
void openSMSConnection();
// Sends one command line and returns the server's reply.
std::string sendSMSCommandProc(const std::string& sCommand, int nFlag, const std::string& sComment, int nFlag2);
void createASIOGroup();
void resetSMS();
void closeSMSConnection();

// ---- Network and DMX devices searched by name: the index, or -1.
int findNetworkDev(const std::string& sName, bool bAcceptDummy);
int findDMXDev(const std::string& sName, const std::string& sSerial, int nSerialNo, bool bAcceptDummy);

// ---- Closing and reopening the control devices.
void closeMidiPortsAndMTC();
void closeSerialAndNetworkDevices();
void closeDMXDevices();
// After a device change: the MIDI cue-control table and ports, the serial
// ports and the network devices (posted to the main thread from elsewhere).
void openControlDevicesAfterDevChange();
// Flags a change for the remote-control app's next status push.
void flagRemoteAppChange(int nBit);
