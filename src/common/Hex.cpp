/*
 * Converts numbers and text to uppercase hex and back. Bad input is never reported: the pair
 * readers count a character that is no hex digit as 0, while stringHexToLong sets all bits. Text
 * is written as the low byte of each UTF-16 unit and read back as codes 0 to 255, so only
 * characters up to 255 survive the round trip.
 */
#include "common/Hex.h"

#include <cstdio>

#include "common/TextNum.h"

namespace {

// The position of a digit is its value; stringHexToLong also searches the table in that direction.
const char kDigits[] = "0123456789ABCDEF";

// The UTF-16 code units of a UTF-8 text.
std::u16string toUtf16(const std::string& s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp = c;
    int n = 0;
    // The lead byte tells how many continuation bytes follow, and its marker bits are masked off.
    if (c >= 0xF0) { cp = c & 0x07; n = 3; }
    else if (c >= 0xE0) { cp = c & 0x0F; n = 2; }
    else if (c >= 0xC0) { cp = c & 0x1F; n = 1; }
    ++i;
    // The size test ends a character that is cut off at the end of the text.
    for (int k = 0; k < n && i < s.size(); ++k, ++i)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    // Codes above 0xFFFF need a surrogate pair: 0x1F600 leaves 0xF600, which gives D83D and DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

// A character code 0..255 as UTF-8.
void appendCode(std::string& out, unsigned n) {
  if (n < 0x80) {
    out += static_cast<char>(n);
  } else {
    // Two bytes are enough up to 255: 0xE9 becomes C3 A9.
    out += static_cast<char>(0xC0 | (n >> 6));
    out += static_cast<char>(0x80 | (n & 0x3F));
  }
}

// The value of each digit pair, in order; an odd last digit is a high digit.
template <typename F>
void forEachHexPair(const std::string& sHex, F f) {
  // "ABC" yields 0xAB and then 0xC0.
  for (std::size_t i = 0; i < sHex.size(); i += 2) {
    const int nHigh = hexCharToInt(sHex.substr(i, 1));
    const int nLow = i + 1 < sHex.size() ? hexCharToInt(sHex.substr(i + 1, 1)) : 0;
    f(static_cast<unsigned>(nHigh * 16 + nLow));
  }
}

}  // namespace

std::string decToHex2(int nValue) {
  const unsigned n = static_cast<unsigned>(nValue) & 0xFF;
  return std::string{kDigits[n >> 4], kDigits[n & 15]};
}

std::string byteToHex2(int nValue) { return decToHex2(nValue); }

std::string intToHex6(int64_t nValue) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%06llX", static_cast<unsigned long long>(nValue));
  return std::string(buf).substr(0, 6);
}

std::string stringToHexString(const std::string& sText, int nCount) {
  const std::u16string u = toUtf16(sText);
  // nCount counts UTF-16 units, and a negative one takes the whole text. A count past the end adds
  // zero bytes: "A" with 3 gives "410000".
  const std::size_t n = nCount < 0 ? u.size() : static_cast<std::size_t>(nCount);
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += decToHex2(i < u.size() ? u[i] : 0);
  return out;
}

int hexCharToInt(const std::string& sChar) {
  if (sChar.empty()) return 0;
  char c = sChar[0];
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= '0' && c <= '9') return c - '0';
  return 0;
}

std::string hexStringToString(const std::string& sHex) {
  std::string out;
  forEachHexPair(sHex, [&](unsigned n) { appendCode(out, n); });
  return out;
}

int hexStringToBuffer(const std::string& sHex, uint8_t* pBuffer, int nBufferLength) {
  int nStored = 0;
  forEachHexPair(sHex, [&](unsigned n) {
    // Pairs beyond the buffer are still read but dropped, so the result never exceeds
    // nBufferLength.
    if (nStored < nBufferLength) pBuffer[nStored++] = static_cast<uint8_t>(n);
  });
  return nStored;
}

int32_t stringHexToLong(const std::string& sHex) {
  std::string s = trimBlanks(sHex);
  uint32_t nResult = 0;
  for (char c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    int nDigit = -1;  // a non-digit acts as -1: every bit set
    for (int k = 0; k < 16; ++k)
      if (kDigits[k] == c) nDigit = k;
    // The unsigned shift drops digits beyond the last eight. "FFFFFFFF" gives -1, and "G1" gives
    // 0xFFFFFFF1, which is -15.
    nResult = (nResult << 4) | static_cast<uint32_t>(nDigit);
  }
  return static_cast<int32_t>(nResult);
}
