// Serial control-send strings: the entry modes and control-character names
// (shared with network strings), the bytes and display of a message, and
// the writes to a logical device's port.
#include <algorithm>
#include <cstring>

#include "common/Hex.h"
#include "control/RS232.h"
#include "model/CueCommon.h"
#include "platform/net/Serial.h"

namespace {

// The names of the ASCII+CTL mode, with their bytes. Byte 9 is "<TAB>".
struct tyCtrlCharName {
  const char* sName;
  int nByte;
};
constexpr tyCtrlCharName kCtrlChars[] = {
    {"<NUL>", 0},  {"<SOH>", 1},  {"<STX>", 2},  {"<ETX>", 3},  {"<EOT>", 4},  {"<ENQ>", 5},  {"<ACK>", 6},
    {"<BEL>", 7},  {"<BS>", 8},   {"<TAB>", 9},  {"<LF>", 10},  {"<VT>", 11},  {"<FF>", 12},  {"<CR>", 13},
    {"<SO>", 14},  {"<SI>", 15},  {"<DLE>", 16}, {"<DC1>", 17}, {"<DC2>", 18}, {"<DC3>", 19}, {"<DC4>", 20},
    {"<NAK>", 21}, {"<SYN>", 22}, {"<ETB>", 23}, {"<CAN>", 24}, {"<EM>", 25},  {"<SUB>", 26}, {"<ESC>", 27},
    {"<FS>", 28},  {"<GS>", 29},  {"<RS>", 30},  {"<US>", 31},  {"<DEL>", 127}};

constexpr const char* kPortNotOpen = "<Port not open>";
constexpr const char* kHexDigits = "0123456789ABCDEF";

std::string withoutTrailingBlanks(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Appends one byte to the message and " XX" to the display.
void addByte(std::vector<unsigned char>& aBytes, std::string& sDisplay, int nByte) {
  aBytes.push_back(static_cast<unsigned char>(nByte));
  sDisplay += " " + decToHex2(nByte);
}

// The bytes of a HEX text: blanks removed, digits two at a time; at the
// first character that is not a digit the text gives no bytes, and the
// display keeps the digits read before it.
void hexBytes(const std::string& sEntered, std::vector<unsigned char>& aBytes, std::string& sDisplay) {
  std::string sHex;
  for (char c : sEntered)
    if (c != ' ') sHex += c;
  for (size_t i = 0; i < sHex.size(); i++) {
    const char c = upperAscii(sHex[i]);
    if (c == '\0' || !std::strchr(kHexDigits, c)) return;
    if (i % 2 == 0) sDisplay += " ";
    sDisplay += c;
  }
  std::vector<uint8_t> aBuf(sHex.size() / 2 + 1);
  const int n = hexStringToBuffer(sHex, aBuf.data(), static_cast<int>(aBuf.size()));
  aBytes.insert(aBytes.end(), aBuf.begin(), aBuf.begin() + n);
}

}  // namespace

std::string decodeEntryMode(int nEntryMode) {
  switch (nEntryMode) {
    case JIX_ENTRY_MODE_ASCII: return "ASCII";
    case JIX_ENTRY_MODE_HEX: return "Hex";
    case JIX_ENTRY_MODE_ASCII_CTL: return "ASCII+CTL";
    default: return "";
  }
}

int encodeEntryMode(const std::string& sEntryMode) {
  std::string s;
  for (char c : sEntryMode) s += upperAscii(c);
  if (s == "HEX") return JIX_ENTRY_MODE_HEX;
  if (s == "ASCII+CTL") return JIX_ENTRY_MODE_ASCII_CTL;
  return JIX_ENTRY_MODE_ASCII;
}

int getCtrlCharAt(const std::string& sText, size_t i, size_t& nNameLen) {
  nNameLen = 0;
  if (i >= sText.size() || sText[i] != '<') return -1;
  const auto at = [&](size_t k) { return k < sText.size() ? sText[k] : ' '; };
  size_t nLen = 0;
  if (at(i + 3) == '>') nLen = 4;
  else if (at(i + 4) == '>') nLen = 5;
  else return -1;
  std::string sCandidate;
  for (size_t k = 0; k < nLen; k++) sCandidate += upperAscii(at(i + k));
  for (const tyCtrlCharName& n : kCtrlChars) {
    if (sCandidate == n.sName) {
      nNameLen = nLen;
      return n.nByte;
    }
  }
  return -1;
}

std::string buildSendString(int pSubPtr, int nItemIndex, bool bPrimary) {
  if (pSubPtr < 0 || nItemIndex < 0 || nItemIndex >= JIX_MAX_CTRL_SEND) return "";
  auto& aSubs = bPrimary ? aSub : a2ndSub;
  if (pSubPtr >= aSubs.size()) return "";
  tyCtrlSend m = aSubs[pSubPtr].aCtrlSend[static_cast<size_t>(nItemIndex)];
  if (!m.bRS232Send || m.sEnteredString.empty()) return "";

  std::vector<unsigned char> aBytes;
  std::string sDisplay;
  m.sSendString.clear();
  switch (m.nEntryMode) {
    case JIX_ENTRY_MODE_ASCII: {
      m.sSendString = withoutTrailingBlanks(m.sEnteredString);
      for (char c : serialToAnsi(m.sSendString)) addByte(aBytes, sDisplay, static_cast<unsigned char>(c));
      break;
    }
    case JIX_ENTRY_MODE_HEX: hexBytes(m.sEnteredString, aBytes, sDisplay); break;
    case JIX_ENTRY_MODE_ASCII_CTL: {
      // Names are plain ASCII, so they are found alike in the code-page bytes.
      const std::string sText = serialToAnsi(withoutTrailingBlanks(m.sEnteredString));
      for (size_t i = 0; i < sText.size();) {
        size_t nLen = 0;
        const int nByte = getCtrlCharAt(sText, i, nLen);
        if (nByte >= 0) {
          addByte(aBytes, sDisplay, nByte);
          i += nLen;
        } else {
          addByte(aBytes, sDisplay, static_cast<unsigned char>(sText[i]));
          i++;
        }
      }
      break;
    }
    default: break;
  }
  if (m.bAddCR) addByte(aBytes, sDisplay, 13);
  if (m.bAddLF) addByte(aBytes, sDisplay, 10);
  m.pSendBuffer = aBytes;
  m.nSendBufferLen = static_cast<int>(aBytes.size());
  if (sDisplay.size() >= 3 && sDisplay[0] == ' ') sDisplay.erase(0, 1);
  aSubs[pSubPtr].aCtrlSend[static_cast<size_t>(nItemIndex)] = m;
  return sDisplay;
}

namespace {

// The port entry of a logical device and what the send gives back; nPortNo
// is the open port to write to, 0 when nothing is to be written.
std::string portForSend(const std::string& sLogicalDev, int& nPortNo) {
  nPortNo = 0;
  const int i = getRS232ControlIndexForLogicalDev(sLogicalDev);
  if (i < 0 || i >= static_cast<int>(gaRS232Control.size())) return "";
  const tyRS232Control& r = gaRS232Control[static_cast<size_t>(i)];
  if (r.bDummy || gnRS232SendState != 1) return r.sRS232PortAddress;
  if (!serialIsPortOpen(r.nSerialPortNo)) return kPortNotOpen;
  nPortNo = r.nSerialPortNo;
  return r.sRS232PortAddress;
}

}  // namespace

std::string sendRS232Data(const std::string& sLogicalDev, const std::vector<unsigned char>& aBytes, int nCount) {
  const int n = std::min(nCount, static_cast<int>(aBytes.size()));
  if (n <= 0) return "";
  int nPortNo = 0;
  const std::string sResult = portForSend(sLogicalDev, nPortNo);
  // A write that fails or that the port cannot take in time (a line gone
  // away, a handshake held) is no message sent: the send reports it failed.
  if (nPortNo != 0 && serialWriteBytes(nPortNo, aBytes.data(), n) < n) return "";
  return sResult;
}

std::string sendRS232String(const std::string& sLogicalDev, const std::string& sText) {
  if (sText.empty()) return "";
  int nPortNo = 0;
  const std::string sResult = portForSend(sLogicalDev, nPortNo);
  if (nPortNo == 0) return sResult;
  const std::string sBytes = serialToAnsi(sText);
  // The text goes up to its first zero byte, as serialWriteText writes it.
  if (serialWriteText(nPortNo, sBytes) < static_cast<int>(std::strlen(sBytes.c_str()))) return "";
  return sResult;
}
