#pragma once
// Serial ports: the port table, opening with a device's line settings, the
// receive thread that turns cue-control bytes into lines, the control-send
// strings and their entry modes, and the serial cue-control commands.
//
// Main thread unless a declaration says otherwise. A port's address is its
// device path ("/dev/ttyUSB0"); the dummy entry's is its language text.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// The settings a port was last opened with: a change of any reopens it.
struct tyRS232OpenedSettings {
  bool operator==(const tyRS232OpenedSettings&) const = default;
  int nBaudRate{0};
  int nParity{0};
  int nDataBits{0};
  float fStopBits{0.0f};
  int nHandshaking{0};
  int nInBufferSize{0};
  int nOutBufferSize{0};
  int nRTSEnable{0};
  int nDTREnable{0};
};

// One entry of the port table.
struct tyRS232Control {
  std::string sRS232PortAddress{};
  bool bDummy{};
  bool bInitialized{};  // open with the current settings, or needing no open
  int nSerialPortNo{0}; // number in the serial layer, 0 never opened since the last close
  // The receive thread reads bRS232In under gRS232TableLock: both are set
  // through markRS232PortUse or setRS232InOutInds, which hold it.
  bool bRS232In{};      // a cue-control device of the device map uses the port
  bool bRS232Out{};     // a control-send device uses it
  int nBaudRate{9600};
  int nParity{0};       // 0 None, 1 Odd, 2 Even, 3 Mark, 4 Space
  int nDataBits{8};
  float fStopBits{1.0f};
  int nHandshaking{3};  // 0 No, 1 Rts, 2 RtsCts, 3 XonXoff
  int nInBufferSize{0};
  int nOutBufferSize{0};
  int nRTSEnable{0};
  int nDTREnable{0};
  bool bNotOpenWarned{};   // "SerialReqd4" shown for this port
  std::string sPartialLine{};  // received text no CR has ended yet (receive thread)
  int64_t qPartialLineTime{0}; // when it last grew; 0 when empty
  bool bDroppingLine{};        // inside a line grown too long, until its CR
  std::string sOpenedPortAddress{};
  tyRS232OpenedSettings rOpenedSettings{};
};

// Entries 0 onward are the ports found; the entry at gnMaxRS232Control is
// the dummy; up to 4 cleared spare entries may follow it.
extern std::vector<tyRS232Control> gaRS232Control;
extern int gnMaxRS232Control;
extern int gnNextSerialPortNo;  // the number the next first open takes
// Set by startRS232; cleared when a production starts loading.
extern bool gbRS232Started;
// The run enables of serial cue control (in) and serial control sends (out):
// 0 no such device, 1 enabled, 2 disabled for this run.
extern int gnRS232InState;
extern int gnRS232SendState;

// A port takes the line settings of a device bound to it (a production's
// logical device, or the device editor's copy of one).
template <class LogicalDev>
void takeSerialSettings(tyRS232Control& port, const LogicalDev& s) {
  port.nDataBits = s.nDataBits;
  port.fStopBits = s.fStopBits;
  port.nParity = s.nParity;
  port.nBaudRate = s.nBaudRate;
  port.nHandshaking = s.nHandshaking;
  port.nRTSEnable = s.nRTSEnable;
  port.nDTREnable = s.nDTREnable;
}

// ---- The port table (RS232Ports.cpp).
void initRS232Control();
void listRS232Controls();
// Opens or reopens the entry's port when needed: 1 usable (open, or the dummy).
int openSerialPortIfReqd(int nRS232Ptr);
// bInitialized for a device of type 10 RS232In or 6 RS232Out.
void initRS232Device(int nRS232Ptr, int nDevType);
// "RS232 Control Enabled" when the first cue-control port is usable, else "".
std::string getRS232Info();
// Opens the enabled ports of both directions; starts the receive thread when
// a port serves cue control. Returns 1.
int startRS232();
// Stops the receive thread and closes every port.
void closeRS232();
// bRS232In and bRS232Out from the control map (the device editor's copy
// with bForDevChgs).
void setRS232InOutInds(bool bForDevChgs);
// The device editor's Test opens the ports as edited: the live set-up is kept
// first (once, while a test runs) and put back, its ports opened again, when
// the monitor closes. Putting back does nothing when nothing was kept.
void keepLiveRS232SetUp();
void putBackLiveRS232SetUp();
// Marks the entry in use by a device of type 10 RS232In (bRS232In) or 6
// RS232Out (bRS232Out), under the table lock, as the receive thread may be
// polling the table.
void markRS232PortUse(int nRS232Ptr, int nDevType);
// The dummy while bDummy, or the entry whose address matches without
// regard to case; -1 none.
int getRS232ControlIndexForRS232PortAddress(const std::string& sAddress, bool bDummy);
// The physical device of the named control-send device, and whether it is
// bound to the dummy; "" when none.
std::string getCtrlSendDevDescForLogicalDev(const std::string& sLogicalDev, bool& bNoDevice);
int getRS232ControlIndexForLogicalDev(const std::string& sLogicalDev);
// Checks the ports that the production's control sends need, asking or
// warning the user; 1 when none is missing, else 0.
int checkRS232DevsForCtrlSends(bool bForDevChgs);

// ---- The received-line list, filled by the receive thread and carried out
// by the control thread.
struct tyRS232In {
  std::string sMessage{};
  bool bComplete{};
  bool bDone{};
  int64_t qTimeReceived{0};
};
constexpr int JIX_RS232_IN_ENTRIES = 101;
extern tyRS232In gaRS232In[JIX_RS232_IN_ENTRIES];
extern std::atomic<int> gnRS232InCount;
extern int gnRS232InCurr;
extern bool gbRS232InPartial;
extern std::atomic<bool> gbRS232InAdding;

// The receive thread's procedure (thread 4).
void runRS232ReceiveThread();
// One pass of it over the cue-control ports; never waits; true when any
// byte was read. Receive thread, or a test in its place.
bool doRS232ReceivePass();
// Adds the bytes read from an input port to the port's line under way: each
// line a carriage return or line feed ends goes into aLines (its ending a
// carriage return); other control bytes are left out, a line longer than
// 2048 bytes is dropped to its end, and a part line left more than a second
// before qNow is forgotten. Receive thread.
void takeRS232Bytes(tyRS232Control& r, const std::vector<unsigned char>& aBytes, int64_t qNow,
                    std::vector<std::string>& aLines);
// Adds received text to the list and wakes the control thread. Receive thread.
void handleRS232Input(const std::string& sText, int nRS232Ptr);

// ---- Send strings and entry modes (RS232Send.cpp), shared with network
// strings.
constexpr int JIX_ENTRY_MODE_ASCII = 0;
constexpr int JIX_ENTRY_MODE_HEX = 1;
constexpr int JIX_ENTRY_MODE_ASCII_CTL = 2;
std::string decodeEntryMode(int nEntryMode);
int encodeEntryMode(const std::string& sEntryMode);
// The byte of a control-character name ("<STX>", any case) at position i of
// the text (four or five characters from a "<"); -1 none. nNameLen gets the
// name's length.
int getCtrlCharAt(const std::string& sText, size_t i, size_t& nNameLen);
// Builds the bytes, send text and hexadecimal display of a serial control
// message of aSub (bPrimary) or a2ndSub; returns the display.
std::string buildSendString(int pSubPtr, int nItemIndex, bool bPrimary);
// Write to the port of a logical device: its address, "<Port not open>",
// or "" when nothing was sent or the port did not take it all.
std::string sendRS232Data(const std::string& sLogicalDev, const std::vector<unsigned char>& aBytes, int nCount);
std::string sendRS232String(const std::string& sLogicalDev, const std::string& sText);

// ---- Serial cue control (RS232In.cpp). Control thread.
void doRS232In_Proc();
void processRS232GoCommand(const std::string& sLabel);
void processRS232GoTopCommand();
void processRS232StopCommand(const std::string& sLabel);
void processRS232StopAllCommand();
// The command of a received line: "GO", "GOTOP", "STOP", "STOPALL" or "",
// with its parameter and description.
std::string getRS232Command(const std::string& sLine, std::string& sParam, std::string& sDesc);
