// The USB DMX interfaces present: listing and classifying them, opening one
// with the set-up its type needs, and the label-framed messages of the
// "DMX USB PRO" family (7E label lenLo lenHi data E7).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <thread>

#include "control/DMX.h"
#include "platform/dmx/Dmx.h"
#include "startup/Globals.h"
#include "startup/Lang.h"

#ifndef JIX_DMX_ACCESS_KEY
#define JIX_DMX_ACCESS_KEY 0x00000000u
#endif

std::vector<tyDMXDevice> gaDMXDevice;
int gnDMXDevs = 0;
tyDMXInFrame grDMXInCurr;

namespace {

constexpr std::uint8_t kStart = 0x7E, kEnd = 0xE7;
constexpr int kOpenTries = 3;
constexpr int kOpenRetryMs = 750;
constexpr unsigned kReadTimeoutMs = 120, kWriteTimeoutMs = 100;
constexpr int kTwoPortPauseMs = 200;
constexpr int kMaxMessageData = 514;  // a received frame: status, start code, 512 channels
constexpr int kFullFrameMessage = 4 + kMaxMessageData + 1;  // header, data, end byte
constexpr int kWorkBuffer = 601;
constexpr int kReadBuffer = 1000;
constexpr unsigned short kDivisor250k = 12;  // 3 MHz / 12 = 250 kbaud

// The key a two-port interface takes before its second port works: a build
// setting (JIX_DMX_ACCESS_KEY), sent as written, most significant byte first.
constexpr std::uint8_t kAccessKey[4] = {
    static_cast<std::uint8_t>(JIX_DMX_ACCESS_KEY >> 24), static_cast<std::uint8_t>(JIX_DMX_ACCESS_KEY >> 16),
    static_cast<std::uint8_t>(JIX_DMX_ACCESS_KEY >> 8), static_cast<std::uint8_t>(JIX_DMX_ACCESS_KEY)};

void sleepMs(int nMs) { std::this_thread::sleep_for(std::chrono::milliseconds(nMs)); }

bool isOpenDMXType(int nType) { return nType == JIX_DMX_TYPE_OPEN_DMX || nType == JIX_DMX_TYPE_RS485; }
bool isLabelType(int nType) { return nType == JIX_DMX_TYPE_PRO || nType == JIX_DMX_TYPE_PRO_MK2; }

// FT_Open, tried three times 750 ms apart; 0 when every try failed.
int openWithRetries(int nFTIndex) {
  for (int nTry = 1; nTry <= kOpenTries; nTry++) {
    FT_HANDLE h = 0;
    if (FT_Open(nFTIndex, &h) == FT_OK && h != 0) return h;
    if (nTry < kOpenTries) sleepMs(kOpenRetryMs);
  }
  return 0;
}

// The interface type of the listed device at a driver index.
int typeOfFTIndex(int nFTIndex) {
  for (int i = 0; i < gnDMXDevs && i < static_cast<int>(gaDMXDevice.size()); i++)
    if (!gaDMXDevice[i].bDummy && gaDMXDevice[i].nFTDevIndex == nFTIndex) return gaDMXDevice[i].nDMXDevType;
  return JIX_DMX_TYPE_OTHER;
}

bool sendEmpty(int h, int nLabel) {
  const std::uint8_t zeros[2] = {0, 0};
  return FTDI_SendData(h, nLabel, zeros, 2);
}

// One byte within the read time-out; false when none came.
bool readByte(int h, std::uint8_t& b) {
  unsigned n = 0;
  return FT_Read(h, &b, 1, &n) == FT_OK && n == 1;
}

// The Open DMX line: 250 kbaud, 8 data bits, 2 stop bits, no parity, no
// flow control, RTS low, both queues empty.
bool setUpOpenDMXLine(int h) {
  return FT_ResetDevice(h) == FT_OK && FT_SetDivisor(h, kDivisor250k) == FT_OK &&
         FT_SetDataCharacteristics(h, FT_BITS_8, FT_STOP_BITS_2, FT_PARITY_NONE) == FT_OK &&
         FT_SetFlowControl(h, FT_FLOW_NONE, 0, 0) == FT_OK && FT_ClrRts(h) == FT_OK &&
         FT_Purge(h, FT_PURGE_TX) == FT_OK && FT_Purge(h, FT_PURGE_RX) == FT_OK;
}

// The label-protocol set-up: the parameters reply must come; the serial and
// hardware queries may go unanswered. A two-port interface gets the access
// key and the two-port switch.
bool setUpLabelInterface(int h) {
  std::uint8_t params[5];
  if (!FTDI_ReceiveData(h, JIX_DMX_LABEL_PARAMS, params, 5) && !FTDI_ReceiveData(h, JIX_DMX_LABEL_PARAMS, params, 5))
    return false;
  std::uint8_t serial[4];
  if (sendEmpty(h, JIX_DMX_LABEL_SERIAL)) FTDI_ReceiveData(h, JIX_DMX_LABEL_SERIAL, serial, 4);
  std::uint8_t hardware = 0;
  if (sendEmpty(h, JIX_DMX_LABEL_HARDWARE) && FTDI_ReceiveData(h, JIX_DMX_LABEL_HARDWARE, &hardware, 1) &&
      hardware >= 2) {
    FTDI_SendData(h, JIX_DMX_LABEL_ACCESS_KEY, kAccessKey, 4);
    sleepMs(kTwoPortPauseMs);
    const std::uint8_t both[2] = {1, 1};
    FTDI_SendData(h, JIX_DMX_LABEL_TWO_PORTS, both, 2);
    sleepMs(kTwoPortPauseMs);
  }
  return true;
}

// Reads exactly n bytes into p, each read counting when its status is 0 or
// 4 and it brought at least one byte; false otherwise.
bool readWhole(int h, std::uint8_t* p, int n) {
  int nGot = 0;
  while (nGot < n) {
    unsigned nRead = 0;
    const FT_STATUS st = FT_Read(h, p + nGot, static_cast<unsigned>(n - nGot), &nRead);
    if ((st != FT_OK && st != FT_IO_ERROR) || nRead == 0) return false;
    nGot += static_cast<int>(nRead);
  }
  return true;
}

}  // namespace

int classifyDMXDev(const std::string& sDescription) {
  if (sDescription == "USB <-> Serial") return JIX_DMX_TYPE_OPEN_DMX;
  if (sDescription == "DMX USB PRO") return JIX_DMX_TYPE_PRO;
  if (sDescription == "DMX USB PRO Mk2") return JIX_DMX_TYPE_PRO_MK2;
  if (sDescription.compare(0, 9, "USB-RS485") == 0) return JIX_DMX_TYPE_RS485;
  return JIX_DMX_TYPE_OTHER;
}

void loadArrayDMXDevs() {
  unsigned nCount = 0;
  if (gbFTD2XXAvailable) {
    unsigned n = 0;
    if (FT_ListDevices(&n, nullptr, FT_LIST_NUMBER_ONLY) == FT_OK && n > 0 && FT_CreateDeviceInfoList(&n) == FT_OK)
      nCount = n;
  }
  gaDMXDevice.assign(nCount + 1, tyDMXDevice{});
  gnDMXDevs = 0;
  for (unsigned i = 0; i < nCount; i++) {
    char sSerial[128] = {}, sDescr[256] = {};
    if (FT_GetDeviceInfoDetail(i, nullptr, nullptr, nullptr, nullptr, sSerial, sDescr, nullptr) != FT_OK)
      sSerial[0] = sDescr[0] = 0;
    tyDMXDevice& d = gaDMXDevice[i];
    d.sName = sDescr;
    d.sSerial = sSerial;
    d.nFTDevIndex = static_cast<int>(i);
    d.nDMXDevType = classifyDMXDev(d.sName);
    d.nPorts = d.nDMXDevType == JIX_DMX_TYPE_PRO_MK2 ? 2 : 1;
  }
  gnDMXDevs = static_cast<int>(nCount) + 1;
  // The serials need the list in place: each is read from its interface.
  for (unsigned i = 0; i < nCount; i++)
    if (isLabelType(gaDMXDevice[i].nDMXDevType)) gaDMXDevice[i].nNumSerial = getDMXNumericSerial(static_cast<int>(i));
  tyDMXDevice& dummy = gaDMXDevice[nCount];
  dummy.sName = Lang("DMX", "Dummy");
  dummy.bDummy = true;
}

int getDMXNumericSerial(int nFTIndex) {
  const int h = openWithRetries(nFTIndex);
  if (h == 0) return 0;
  // Bounded, so that an interface that never answers cannot hold the listing.
  FT_SetTimeouts(h, kReadTimeoutMs, kWriteTimeoutMs);
  std::uint8_t b[4] = {};
  int nSerial = 0;
  if (sendEmpty(h, JIX_DMX_LABEL_SERIAL) && FTDI_ReceiveData(h, JIX_DMX_LABEL_SERIAL, b, 4)) {
    // Each byte holds two decimal digits, least significant byte first.
    char sHex[9];
    std::snprintf(sHex, sizeof sHex, "%02X%02X%02X%02X", b[3], b[2], b[1], b[0]);
    bool bDecimal = true;
    for (char ch : std::string(sHex)) bDecimal = bDecimal && ch >= '0' && ch <= '9';
    if (bDecimal) nSerial = std::atoi(sHex);
  }
  FT_Close(h);
  return nSerial;
}

int getDMXNumSerialForStrSerial(const std::string& sSerial) {
  if (sSerial.empty()) return 0;
  for (int i = 0; i < gnDMXDevs && i < static_cast<int>(gaDMXDevice.size()); i++)
    if (gaDMXDevice[i].sSerial == sSerial) return gaDMXDevice[i].nNumSerial;
  return 0;
}

int getDMXDevPtr(const std::string& sName, const std::string& sSerial, int nNumSerial, bool bDummyAllowed) {
  if (sName.empty()) return -1;
  const int nLast = std::min(gnDMXDevs, static_cast<int>(gaDMXDevice.size()));
  if (nNumSerial != 0) {
    for (int i = 0; i < nLast; i++) {
      const tyDMXDevice& d = gaDMXDevice[i];
      if (!d.bDummy && d.sName == sName && d.nNumSerial == nNumSerial) return i;
    }
  }
  for (int i = 0; i < nLast; i++) {
    const tyDMXDevice& d = gaDMXDevice[i];
    if ((d.bDummy && bDummyAllowed) || (d.sName == sName && d.sSerial == sSerial)) return i;
  }
  return -1;
}

int getDMXDevTypeForPhysDev(int nDMXDevPtr) {
  if (nDMXDevPtr < 0 || nDMXDevPtr >= static_cast<int>(gaDMXDevice.size())) return 0;
  return gaDMXDevice[nDMXDevPtr].nDMXDevType;
}

int FTDI_OpenDevice(int nFTIndex) {
  const int nType = typeOfFTIndex(nFTIndex);
  const int h = openWithRetries(nFTIndex);
  if (h == 0) return 0;
  FT_SetTimeouts(h, kReadTimeoutMs, kWriteTimeoutMs);
  FT_Purge(h, FT_PURGE_RX);
  bool bOk = sendEmpty(h, JIX_DMX_LABEL_PARAMS);
  if (!bOk) {
    FT_Purge(h, FT_PURGE_TX);
    bOk = sendEmpty(h, JIX_DMX_LABEL_PARAMS);
  }
  if (bOk && isOpenDMXType(nType)) bOk = setUpOpenDMXLine(h);
  else if (bOk && isLabelType(nType)) bOk = setUpLabelInterface(h);
  if (!bOk) {
    FT_Close(h);
    return 0;
  }
  return h;
}

bool FTDI_SendData(int nHandle, int nLabel, const std::uint8_t* pData, int nLength) {
  const std::uint8_t head[4] = {kStart, static_cast<std::uint8_t>(nLabel), static_cast<std::uint8_t>(nLength & 0xFF),
                                static_cast<std::uint8_t>((nLength >> 8) & 0xFF)};
  const std::uint8_t end = kEnd;
  // The three writes make one message: no other writer of the handle comes
  // between them.
  FT_BeginMessage(nHandle);
  unsigned n = 0;
  bool bOk = FT_Write(nHandle, head, 4, &n) == FT_OK && n == 4;
  if (bOk && nLength > 0) bOk = FT_Write(nHandle, pData, static_cast<unsigned>(nLength), &n) == FT_OK &&
                                n == static_cast<unsigned>(nLength);
  if (bOk) bOk = FT_Write(nHandle, &end, 1, &n) == FT_OK && n == 1;
  FT_EndMessage(nHandle);
  return bOk;
}

bool FTDI_ReceiveData(int nHandle, int nLabel, std::uint8_t* pDest, int nLength) {
  std::uint8_t b = 0;
  // Hunt for the start byte followed by the wanted label; the byte after a
  // start byte that is not the label may itself start a message.
  if (!readByte(nHandle, b)) return false;
  for (;;) {
    while (b != kStart)
      if (!readByte(nHandle, b)) return false;
    if (!readByte(nHandle, b)) return false;
    if (b == nLabel) break;
  }
  std::uint8_t lo = 0, hi = 0;
  if (!readByte(nHandle, lo) || !readByte(nHandle, hi)) return false;
  const int nMsgLength = lo | hi << 8;
  if (nMsgLength > kMaxMessageData) return false;
  std::uint8_t work[kWorkBuffer] = {};
  unsigned nRead = 0;
  if (nMsgLength > 0 && (FT_Read(nHandle, work, static_cast<unsigned>(nMsgLength), &nRead) != FT_OK ||
                         nRead < static_cast<unsigned>(nMsgLength)))
    return false;
  if (!readByte(nHandle, b) || b != kEnd) return false;
  std::memcpy(pDest, work, static_cast<std::size_t>(std::min(std::max(nLength, 0), kWorkBuffer)));
  return true;
}

int DMX_USBRead(int nHandle, std::uint8_t* pBuffer, int nMaxLength) {
  if (nHandle == 0) return -1;
  unsigned nWaiting = 0;
  if (FT_GetQueueStatus(nHandle, &nWaiting) != FT_OK || nWaiting == 0) return 0;
  if (nMaxLength < 5) return -1;
  // The start byte alone first: bytes that begin no message are dropped one
  // call at a time, so the reader finds the next message again.
  if (!readWhole(nHandle, pBuffer, 1) || pBuffer[0] != kStart) return -1;
  if (!readWhole(nHandle, pBuffer + 1, 3)) return -1;
  const int nLength = pBuffer[2] | pBuffer[3] << 8;
  if (4 + nLength + 1 > nMaxLength) return -1;
  if (!readWhole(nHandle, pBuffer + 4, nLength + 1)) return -1;
  return pBuffer[4 + nLength] == kEnd ? 4 + nLength + 1 : -1;
}

bool getDMXCurrValues(int nHandle) {
  if (nHandle == 0) return false;
  static std::vector<std::uint8_t> buffer(kReadBuffer);
  FT_Purge(nHandle, FT_PURGE_RX);
  const std::uint8_t everyFrame = 0;
  FTDI_SendData(nHandle, JIX_DMX_LABEL_RECEIVE_MODE, &everyFrame, 1);
  const int n = DMX_USBRead(nHandle, buffer.data(), kReadBuffer);
  // A full frame holds the 512 channels before its end byte, which the
  // message's length counts: one channel short is as long without it.
  if (n < kFullFrameMessage) return false;
  // The start code and the 512 channels, at the positions of the image.
  std::memcpy(grDMXInCurr.a.data() + 5, buffer.data() + 5, 513);
  return true;
}

void RequestSendDMXonChangeOnly(int nHandle) {
  const std::uint8_t changesOnly = 1;
  FTDI_SendData(nHandle, JIX_DMX_LABEL_RECEIVE_MODE, &changesOnly, 1);
}
