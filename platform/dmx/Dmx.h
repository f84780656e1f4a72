#pragma once
// The USB-DMX driver layer: the FTDI driver calls the program makes, on
// libftdi1 loaded at run time, or on simulated interfaces for tests.
//
// Device numbers index the list taken by the last FT_CreateDeviceInfoList
// (or FT_ListDevices); the order is the USB bus order, so it stays the same
// while nothing is plugged or unplugged. Handles are small numbers, 0 is
// never one. Every call returns a status, FT_OK (0) on success.
//
// Threads: any thread may call any function. Writers of one handle are
// serialised: a message written in several FT_Write calls stays whole when
// the writer brackets it with FT_BeginMessage / FT_EndMessage. Reads and
// writes of one handle may run at once on two threads (the program writes
// DMX frames on one thread while it reads DMX input on another).
//
// Receiving: libftdi has no queue-status call and its reads return what has
// come without waiting, so each open handle has a receive ring that a small
// reader thread ("DMX read") fills; FT_GetQueueStatus is the ring's size and
// FT_Read waits on the ring until it holds the bytes asked for or the read
// time-out passes.
#include <cstdint>
#include <string>
#include <vector>

using FT_STATUS = unsigned;
using FT_HANDLE = int;

constexpr FT_STATUS FT_OK = 0;
constexpr FT_STATUS FT_INVALID_HANDLE = 1;
constexpr FT_STATUS FT_DEVICE_NOT_FOUND = 2;
constexpr FT_STATUS FT_DEVICE_NOT_OPENED = 3;
constexpr FT_STATUS FT_IO_ERROR = 4;
constexpr FT_STATUS FT_INVALID_PARAMETER = 6;
constexpr FT_STATUS FT_OTHER_ERROR = 18;

constexpr unsigned FT_LIST_NUMBER_ONLY = 0x80000000;
constexpr unsigned FT_PURGE_RX = 1;
constexpr unsigned FT_PURGE_TX = 2;
constexpr unsigned char FT_BITS_8 = 8;
constexpr unsigned char FT_STOP_BITS_1 = 0;
constexpr unsigned char FT_STOP_BITS_2 = 2;
constexpr unsigned char FT_PARITY_NONE = 0;
constexpr unsigned short FT_FLOW_NONE = 0;

// Binds the driver library once: true when libftdi1 was loaded and its calls
// bound, or when simulated interfaces stand in for it. The environment
// variable JIX_DMX_NO_LIBRARY (any value) makes it fail, as on a computer
// without the library.
bool FT_LoadLibrary();
// Closes every handle and lets the library go (close-down).
void FT_FreeLibrary();

FT_STATUS FT_ListDevices(unsigned* pCount, void* pIgnored, unsigned nFlags);
FT_STATUS FT_CreateDeviceInfoList(unsigned* pCount);
// Description (at most 255 bytes) and serial (at most 127 bytes) as ASCII,
// each ended by a zero byte; the other outputs may be null.
FT_STATUS FT_GetDeviceInfoDetail(unsigned nIndex, unsigned* pFlags, unsigned* pType, unsigned* pId,
                                 unsigned* pLocId, char* sSerial /* 128 */, char* sDescription /* 256 */,
                                 FT_HANDLE* pHandle);
FT_STATUS FT_Open(int nIndex, FT_HANDLE* pHandle);
FT_STATUS FT_Close(FT_HANDLE h);
// Read and write deadlines in ms (1000 each until set).
FT_STATUS FT_SetTimeouts(FT_HANDLE h, unsigned nReadMs, unsigned nWriteMs);
FT_STATUS FT_Purge(FT_HANDLE h, unsigned nMask);
FT_STATUS FT_ResetDevice(FT_HANDLE h);
// Baud rate = 3 MHz / divisor (12: the 250 kbaud of DMX).
FT_STATUS FT_SetDivisor(FT_HANDLE h, unsigned short nDivisor);
FT_STATUS FT_SetDataCharacteristics(FT_HANDLE h, unsigned char nBits, unsigned char nStop, unsigned char nParity);
FT_STATUS FT_SetFlowControl(FT_HANDLE h, unsigned short nFlow, unsigned char nXon, unsigned char nXoff);
FT_STATUS FT_ClrRts(FT_HANDLE h);
FT_STATUS FT_SetBreakOn(FT_HANDLE h);
FT_STATUS FT_SetBreakOff(FT_HANDLE h);
FT_STATUS FT_Write(FT_HANDLE h, const void* pData, unsigned n, unsigned* pWritten);
// Returns once n bytes came or the read time-out passed; *pRead tells how
// many were read.
FT_STATUS FT_Read(FT_HANDLE h, void* pBuffer, unsigned n, unsigned* pRead);
FT_STATUS FT_GetQueueStatus(FT_HANDLE h, unsigned* pBytes);
// Called after bytes an interface sent have come into a handle's receive
// ring, on the thread that took them in (a reader thread, or the thread a
// simulated interface answers on): for a thread that waits for input
// instead of looking for it. A plain function that never waits; nullptr
// none.
void dmxSetReceiveNotify(void (*pfnNotify)());
// Brackets a message that takes several writes: other threads' writes to the
// same handle wait until the message is whole. Brackets nest on one thread.
void FT_BeginMessage(FT_HANDLE h);
void FT_EndMessage(FT_HANDLE h);

// ---- Simulated interfaces, for tests. dmxSimUse replaces the driver
// library with interfaces that answer as each kind does; the environment
// variable JIX_DMX_SIMULATED chooses them at first use too, as
// "description=serial" pairs separated by ';' ("DMX USB PRO=EN123456").
// Never used by the program otherwise.
//
// A label-protocol interface ("DMX USB PRO", "DMX USB PRO Mk2") reassembles
// the framed messages written to it (7E label lenLo lenHi data E7) and
// answers: label 3 with its five parameter bytes, 10 with its four serial
// bytes, 14 with its hardware byte (when it has one); label 8 with data 0
// with one label-5 frame of its DMX input; after label 8 with data 1 each
// change of its input goes out as label-9 change messages. An Open DMX
// interface ("USB <-> Serial", "USB-RS485 ...") records each frame as the
// bytes written after a break. Every interface records what was written.
struct tyDmxSimDevice {
  std::string sDescription;
  std::string sSerial;                               // the USB serial text
  std::vector<std::uint8_t> aSerialReply{0, 0, 0, 0};  // label-10 data (BCD, low byte first)
  std::vector<std::uint8_t> aParams{0x2C, 0x01, 9, 1, 40};  // label-3 data: firmware, break, MAB, rate
  int nHardware = -1;  // label-14 reply byte, -1 no reply
  int nFailOpens = 0;  // so many opens fail first
  int nInputSlots = 512;  // channels a label-5 frame of the input carries
};
// A simulated interface as the device list shows one: the label-protocol
// kinds answer label 10 with the digits of their serial text as BCD, and a
// Mk2 answers label 14 with 2.
tyDmxSimDevice dmxSimDevice(const std::string& sDescription, const std::string& sSerial);

// What was written to a simulated interface, message by message.
struct tyDmxSimMessage {
  std::int64_t qTimeNs = 0;  // monotonic clock when it became whole
  int nLabel = -1;           // label of a framed message; -1 an Open DMX frame, -2 raw bytes
  std::vector<std::uint8_t> data;  // a frame: start code then the channels
};

void dmxSimUse(const std::vector<tyDmxSimDevice>& devices);
bool dmxSimActive();
// The interface's messages so far (kept until cleared), and how many.
std::vector<tyDmxSimMessage> dmxSimWritten(int nDevice);
int dmxSimWrittenCount(int nDevice);
void dmxSimClearWritten(int nDevice);
// The set-up calls made on the interface, in order: "open", "timeouts 120 100",
// "purge 1", "reset", "divisor 12", "line 8 2 0", "flow 0", "rts 0", "break on",
// "break off", "close" (failed opens appear as "open failed").
std::vector<std::string> dmxSimCalls(int nDevice);
void dmxSimClearCalls(int nDevice);
// The interface's DMX input: levels of channels 1-512; a change goes out as
// the input mode asks (nothing until label 8 chose a mode).
void dmxSimSetInput(int nDevice, int nChannel, int nLevel);
// One full label-5 frame of the input, whatever the mode.
void dmxSimSendInputFrame(int nDevice);
// Bytes put into the interface's receive queue as they stand.
void dmxSimInject(int nDevice, const std::vector<std::uint8_t>& bytes);
// Fault hooks: the next reply is not sent; the next reply's end byte is wrong.
void dmxSimDropNextReply(int nDevice);
void dmxSimCorruptNextReply(int nDevice);
// Whether the interface is open now.
bool dmxSimIsOpen(int nDevice);
