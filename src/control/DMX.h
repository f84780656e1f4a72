#pragma once
// DMX lighting and DMX input: the USB interfaces on FTDI chips, the control
// table that binds the production's lighting and DMX cue-control devices to
// them, the items of lighting sub-cues, the channel states and fades that
// the DMX send thread writes, and DMX input as cue control.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct tyDMXSendItem;
struct tySub;
struct tyProd;

// ---- Interfaces and the FTDI link.

// Interface types, by the description the interface gives.
constexpr int JIX_DMX_TYPE_OTHER = 0;     // listed, opened without set-up, never sent to
constexpr int JIX_DMX_TYPE_OPEN_DMX = 1;  // "USB <-> Serial": a raw 250 kbaud line
constexpr int JIX_DMX_TYPE_PRO = 2;       // "DMX USB PRO": label protocol, one port
constexpr int JIX_DMX_TYPE_PRO_MK2 = 3;   // "DMX USB PRO Mk2": label protocol, two ports
constexpr int JIX_DMX_TYPE_RS485 = 4;     // "USB-RS485...": as Open DMX

// Labels of the framed messages of the label protocol.
constexpr int JIX_DMX_LABEL_FLASH_REPLY = 2;
constexpr int JIX_DMX_LABEL_PARAMS = 3;
constexpr int JIX_DMX_LABEL_RECEIVED_FRAME = 5;
constexpr int JIX_DMX_LABEL_SEND_PORT1 = 6;
constexpr int JIX_DMX_LABEL_RECEIVE_MODE = 8;
constexpr int JIX_DMX_LABEL_CHANGE_OF_STATE = 9;
constexpr int JIX_DMX_LABEL_SERIAL = 10;
constexpr int JIX_DMX_LABEL_ACCESS_KEY = 13;
constexpr int JIX_DMX_LABEL_HARDWARE = 14;
constexpr int JIX_DMX_LABEL_SEND_PORT2 = 159;
constexpr int JIX_DMX_LABEL_TWO_PORTS = 235;

// One interface found; the last entry of gaDMXDevice is always the Dummy.
struct tyDMXDevice {
  std::string sName{};    // the interface's description; the Dummy's text for the Dummy
  bool bDummy{};
  int nDMXDevType{0};
  bool bOpen{};
  int nNumSerial{0};      // numeric serial of a label-protocol interface, else 0
  std::string sSerial{};  // the USB serial text
  int nPorts{1};          // 2 for a Mk2
  int nFTDevIndex{-1};    // the driver's index to open it by
};
extern std::vector<tyDMXDevice> gaDMXDevice;
extern int gnDMXDevs;

// The image of one full DMX-in message: start byte, label, length (2),
// status, start code, channels 1-512, end byte; channel n at byte 5 + n.
constexpr int JIX_DMX_FRAME_BYTES = 519;
struct tyDMXInFrame {
  std::array<std::uint8_t, JIX_DMX_FRAME_BYTES> a{};
};
// The newest DMX-in state (main thread only).
extern tyDMXInFrame grDMXInCurr;

// Loads and binds the driver library once; the answer of the first call.
bool loadFTD2XXLibrary();
void freeFTD2XXLibrary();
void loadArrayDMXDevs();
int classifyDMXDev(const std::string& sDescription);
int getDMXNumericSerial(int nFTIndex);
int getDMXNumSerialForStrSerial(const std::string& sSerial);
int getDMXDevPtr(const std::string& sName, const std::string& sSerial, int nNumSerial, bool bDummyAllowed);
// The type of the interface at an index of gaDMXDevice, 0 when none.
int getDMXDevTypeForPhysDev(int nDMXDevPtr);
// A handle, 0 on failure (every step's failure closes what it opened).
int FTDI_OpenDevice(int nFTIndex);
bool FTDI_SendData(int nHandle, int nLabel, const std::uint8_t* pData, int nLength);
bool FTDI_ReceiveData(int nHandle, int nLabel, std::uint8_t* pDest, int nLength);
// The length of one whole message placed at the buffer's start, 0 when
// nothing waits, -1 on failure.
int DMX_USBRead(int nHandle, std::uint8_t* pBuffer, int nMaxLength);
bool getDMXCurrValues(int nHandle);
void RequestSendDMXonChangeOnly(int nHandle);

// ---- The control table.

constexpr int JIX_DMX_CMD_GO = 0, JIX_DMX_CMD_STOP_ALL = 1, JIX_DMX_CMD_PAUSE_RESUME_ALL = 2,
              JIX_DMX_CMD_GO_TO_TOP = 3, JIX_DMX_CMD_GO_BACK = 4, JIX_DMX_CMD_GO_TO_NEXT = 5,
              JIX_DMX_CMD_MASTER_FADER = 6, JIX_DMX_CMD_PLAY_CUE_0 = 7, JIX_DMX_CMD_PLAY_CUE_MAX = 8;
constexpr int JIX_DMX_CMD_COUNT = 9;

struct tyDMXControl {
  bool bInUse{};
  int nDevMapId{0};
  int nDevType{0};  // 4 DMXOut, 12 DMXIn
  int nDevNo{0};    // position in its production group
  std::string sLogicalDev{};
  int nDevMapDevPtr{-1};
  int nDMXPort{0};
  int nDMXDevPtr{-1};  // the bound interface in gaDMXDevice
  int nDMXDevType{0};
  std::string sPhysicalDev{};
  int nDMXNumSerial{0};
  std::string sDMXSerial{};
  bool bDummy{};
  int nFTHandle{0};
  bool bCueCtrlActive{};
  int nDMXPref{0};
  int nDMXTrgCtrl{0};
  int nDMXTrgValue{0};
  std::array<int, JIX_DMX_CMD_COUNT> aDMXCmdChannel{-1, -1, -1, -1, -1, -1, -1, -1, -1};
  bool bIgnoreFirstFrame{};
};
extern tyDMXControl grDMXControlDef;
// Changed on the main thread under gmDMXSendMutex, which the send thread
// holds while it reads handles and types.
extern std::vector<tyDMXControl> gaDMXControl;
extern int gnMaxDMXControl;    // -1 none
extern int gnDMXInControlPtr;  // the one DMX-in entry served, -1 none
extern int gnFirstDMXOutPort, gnLastDMXOutPort;

void initDMXControl();
int getBlankDMXControlEntry();
void loadDMXControl(bool bForEditor);
int getDMXControlPtrForDevNo(int nDevType, int nDevNo);
int getDMXControlPtrForLogicalDev(int nDevType, const std::string& sLogicalDev);
void setDMXControlPtrForSub(int pSubPtr);
void setDMXControlPtrsForAllSubs();
void redimDMXArraysIfRequired();
void openDMXDev(int nDMXControlPtr);
void openDMXDevs();
void closeDMXDev(int nDMXControlPtr);
void closeDMXDevs();
// The handle an entry reaches its interface by: its own, or that of the
// entry that opened the interface they share; 0 none.
int getDMXHandleForControlPtr(int nDMXControlPtr);
std::string getDMXInfo();
void setDMXReceiveTimer();
std::string decodeDMXDefFadeAction(int n);
int encodeDMXDefFadeAction(const std::string& s);
std::string decodeDMXFadeOutOthersAction(int n);
int encodeDMXFadeOutOthersAction(const std::string& s);
std::string decodeDMXCommandL(int n);

// ---- Item strings of lighting sub-cues.

// 0 when the item (the text before any "//") is valid, else an error code.
int valDMXItemStr(const std::string& sItemStr);
// Splits an item's text (channels "@" value, optional fade, "//" comment) into
// its channel list, value, notation flags and own fade time.
void unpackDMXSendItemStr(tyDMXSendItem& item);
// Rebuilds an item's text from its parts, keeping the comment; an item
// without channels is left as it is.
void packDMXSendItemStr(tyDMXSendItem& item);
void setDMXItemCount(int pSubPtr);
// The lighting sub-cues that fade by the production's default take their
// length again, after that default changed.
void refreshProdDefFadeLengths();
// DMX levels from percentages and back, by the 2.55 of the notation.
int dmxPercentToLevel(int nPercent);
int dmxLevelToPercent(int nLevel);
int getProdDefDMXFadeTime(const tyProd& rProd);
// A lighting sub-cue's default fade time by its LTDefFadeAction (1 the
// production's DMX fade time, 2 its own time, else 0), and the fade time of
// the channels it leaves out by LTFadeOutOthersAction (1 the default fade
// time, 2 its own time, else 0); never below 0.
int getDMXDefFadeTime(const tySub& rSub, const tyProd& rProd);
int getDMXFadeOutOthersTime(const tySub& rSub, const tyProd& rProd);
int getDMXDefFadeTime(int pSubPtr);
int getDMXFadeOutOthersTime(int pSubPtr);
std::string buildDMXValuesStringDetail(tySub& rSub, int nDefFadeTime);
std::string buildDMXValuesString(int pSubPtr, bool bMainProduction);
std::string buildDMXDisplayInfo(const tySub& rSub);

// ---- Channel states, fades, blackouts and the send pass. Every buffer is
// laid out by DMX-out port: port p's channel c at (p - gnFirstDMXOutPort) *
// 512 + c. All of it is guarded by gmDMXSendMutex.

struct tyDMXChannelItem {
  std::int16_t bIncluded{};  // set by some preparation; never cleared
  std::int16_t nValue{};
  std::int32_t nFadeTime{};
  std::int64_t qLastLiveFadeUp{};  // ms of the last 1000 ms live-test fade-up, 0 none
};
struct tyDMXChannelItems {
  std::vector<tyDMXChannelItem> aDMXChannelItem;
};
struct tyDMXFadeItem {
  std::int32_t nPort{};
  std::int32_t nChannel{};  // 0: never used
  std::int32_t nStartValue{};
  std::int32_t nTargetValue{};
  std::int64_t qStartTime{};
  std::int32_t nFadeTime{};
  std::int32_t bDone{};
  std::int32_t nSubPtr{};
  std::int32_t nPausedBefore{};  // the sub-cue's time paused when the fade began
  std::int32_t nPreparation{};   // the preparation that started it (dmxPreparations)
};
struct tyDMXFadeItems {
  std::vector<tyDMXFadeItem> aFadeItem;
  int nMaxFadeItem{-1};
};
extern std::vector<std::uint8_t> gaDMXSendData;
extern std::vector<std::uint8_t> gaDMXPreSubValues;
extern tyDMXChannelItems grDMXChannelItems;
extern tyDMXFadeItems grDMXFadeItems;
// The send thread is to run send passes.
extern std::atomic<bool> gbDMXSendRequired;
// Some pass sent frames: close-down blacks out before the program ends.
extern std::atomic<bool> gbDMXSent;
// The run's DMX-send enable: 1 enabled, 2 disabled by the user, 0 no DMX-out device.
extern int gnDMXSendState;

bool prepareDMXForSend(int pSubPtr, bool bMutexHeld, bool bLiveTest, bool bUsePreSub, bool bNoFade, bool bBlackout);
void loadDMXChannelItems(int pSubPtr, bool bToPreSub, bool bNoFade, bool bBlackout);
void calcPreSubDMXValues(int pSubPtr);
int getDMXFadeItemIndex(int nPort, int nChannel);
void setDMXMaxFadeItem();
// Marks done the sub-cue's fades started by the preparations up to the one
// given (all of them by default).
void stopDMXFadesForSub(int pSubPtr, int nUpToPreparation = INT32_MAX);
// How many preparations have been made: a stop carried out later takes the
// count at its request, so that it spares the fades of a start made since.
int dmxPreparations();
bool dmxFadeTableHasEntries();
void blackOutAll();
void blackOutOneDMXPortIfReqd(int nDMXControlPtr, int nPort, bool bForEditor);
// Creates or resumes the DMX send thread unless it is active.
void startOrResumeDMXSendThread();
int setDMXFadeItemValues();
void processDMXSendThread();
void runDMXSendThread();
// Close-down: when frames were sent, every channel to 0 and a wait of 100 ms
// so that a send pass writes the zero frames.
void blackOutBeforeCloseDown();

// ---- DMX input as cue control.

struct tyDMXInPrev {
  tyDMXInFrame rFrame;
  bool bFirstFrame{true};
};
struct tyDMXInEntry {
  tyDMXInFrame rFrame;
  bool bProcessed{};
};
constexpr int JIX_DMX_IN_STACK = 201;
extern tyDMXInPrev grDMXInPrev;           // control thread only
extern std::atomic<int> gnDMXInCount;     // frames on the stack
extern std::atomic<bool> gbDMXInAdding;   // the main thread is adding one

// Whether the DMX-in interface has bytes waiting to be read.
bool DMX_inputWaiting();
void DMX_pollInput();
void DMX_ProcessInput(const std::uint8_t* pMessage, int nLength);
void DMX_ProcessUpdatePacket(const std::uint8_t* pMessage, int nLength);
void DMX_addToStack();
// Empties the stack and marks the next frame as the first.
void clearDMXInStack();
void doDMXIn_Proc();
bool setDMXBoolean(int nCommand, const tyDMXInFrame& rFrame);
bool setDMXBooleanFromChannel(int nChannel, const tyDMXInFrame& rFrame);
std::string DMXCmdDescrForCmdNo(int nCommand);

// ---- The DMX test window: while it is open, DMX input carries out no
// commands; each frame's monitor text goes to its list and its levels to
// its grid (all channels when prev is null, else only those that differ).
extern bool gbDMXTestWindowOpen;
void WDT_addMessage(const std::string& sText);
void WDT_drawLevels(const tyDMXInFrame& rFrame, const tyDMXInFrame* pPrev);
void WDT_focusHidden();
