#pragma once
// Stand-ins for the procedures and tables of the control subsystems (MIDI,
// serial, network, DMX, the audio server) that the device maps use and that
// are not built yet. Each is the least that keeps its call at its place:
// the tables are empty (no port of any kind on this computer yet), lookups
// find nothing, and nothing is opened. Delete an entry when its owner lands.
#include <string>
#include <vector>

struct tyProd;

// ---- MIDI (subsystem 16).
struct tyMidiOutDevice {
  std::string sName;
  bool bDummy = false;
  bool bCtrlSend = false;  // used for control send
  bool bMTCSend = false;   // used for MIDI timecode send
};
extern std::vector<tyMidiOutDevice> gaMidiOutDevice;
extern int gnNumMidiOutDevs;
int getMidiOutPortNo(const std::string& sName, bool bDummy);
int getMidiInPortNo(const std::string& sName, bool bDummy);
// "" when the production's MIDI-timecode settings agree, else the message.
std::string checkMTCIntegrity(const tyProd& rProd);
void loadMidiControl(int nForDevChgs);

// ---- Serial ports (subsystem 17).
struct tyRS232Control {
  std::string sRS232PortAddress;
  bool bDummy = false;
  int nHandle = 0;  // 0 while not open
  bool bInUseForCueCtrl = false;
  bool bInUseForCtrlSend = false;
  int nDataBits = 8;
  float fStopBits = 1.0f;
  int nParity = 0;
  int nBaudRate = 9600;
  int nHandshaking = 3;
  int nRTSEnable = 0;
  int nDTREnable = 0;
};
extern std::vector<tyRS232Control> gaRS232Control;
extern int gnLastRS232Control;  // -1 when empty
int getRS232ControlIndexForRS232PortAddress(const std::string& sAddress, bool bDummy);
void initRS232Device(int nRS232Ptr, int nDevType);

// ---- Network control and the HTTP request device (subsystem 17).
struct tyNetworkControl {
  std::string sNetworkDevDesc;
  bool bDummy = false;
  bool bNetworkDevOpen = false;
};
extern std::vector<tyNetworkControl> gaNetworkControl;
extern int gnLastNetworkControl;  // -1 when empty
int getNetworkControlPtrForNetworkDevDesc(int nDevType, const std::string& sDesc);
void startNetwork(int nNetworkControlPtr, bool bForDevChgs);
void loadNetworkControl(int nForDevChgs);
struct tyHTTPControl {
  std::string sHTTPDevDesc;
};
extern tyHTTPControl grHTTPControl;

// ---- DMX (subsystem 18).
struct tyDMXControl {
  std::string sDMXDesc;
  std::string sDMXSerial;
  bool bDummy = false;
};
extern std::vector<tyDMXControl> gaDMXControl;
extern int gnLastDMXControl;  // -1 when empty
int getDMXDevPtr(const std::string& sName, const std::string& sSerial, int nNumSerial, bool bDummy);
void loadDMXControl(int nForDevChgs);
void openDMXDevs();

// ---- The audio server (subsystem 19).
struct tyASIOGroup {
  bool bGroupCreated = false;
  int nGroupOutputs = 0;
  int nGroupInputs = 0;
  std::string sReply;  // the server's answer when the group was not built
};
extern tyASIOGroup grASIOGroup;
extern bool gbSMSConnectionOpen;
extern int gnSMSOutputCount;  // outputs the server offers
void openSMSConnection();
void createASIOGroup();

// ---- MIDI timecode send: its settings back to their defaults.
void resetMTCSendSettings();
