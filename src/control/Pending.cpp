// Stand-ins for the control subsystems (see Pending.h): no ports, no server.
#include "control/Pending.h"

std::vector<tyMidiOutDevice> gaMidiOutDevice;
int gnNumMidiOutDevs = 0;
int getMidiOutPortNo(const std::string&, bool) { return -1; }
int getMidiInPortNo(const std::string&, bool) { return -1; }
std::string checkMTCIntegrity(const tyProd&) { return ""; }
void loadMidiControl(int) {}

std::vector<tyRS232Control> gaRS232Control;
int gnLastRS232Control = -1;
int getRS232ControlIndexForRS232PortAddress(const std::string&, bool) { return -1; }
void initRS232Device(int, int) {}

std::vector<tyNetworkControl> gaNetworkControl;
int gnLastNetworkControl = -1;
int getNetworkControlPtrForNetworkDevDesc(int, const std::string&) { return -1; }
void startNetwork(int, bool) {}
void loadNetworkControl(int) {}
tyHTTPControl grHTTPControl{"HTTP Request"};

std::vector<tyDMXControl> gaDMXControl;
int gnLastDMXControl = -1;
int getDMXDevPtr(const std::string&, const std::string&, int, bool) { return -1; }
void loadDMXControl(int) {}
void openDMXDevs() {}

tyASIOGroup grASIOGroup;
bool gbSMSConnectionOpen = false;
int gnSMSOutputCount = 0;
void openSMSConnection() {}
void createASIOGroup() { grASIOGroup.sReply = "ERROR no audio server"; }
void resetMTCSendSettings() {}
