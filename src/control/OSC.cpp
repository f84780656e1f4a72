/*
 * Turns OSC messages into bytes and back, in two forms: the padded binary form and a one-line text
 * form whose second byte is an underscore. Writing goes through tyOSCWriter for binary and
 * textFormLine for text, and both turn UTF-8 into Windows-1252 bytes on the way out. Reading
 * starts at unpackOSCBytes, which resets the fields, picks the form and hands over to one of two
 * unpackers. A typed message is first parsed into a tyOSCEnteredMsg; the shared one,
 * grOSCEnteredMsg, is what buildOSCComplexMessage later sends, so the parse has to come before the
 * build.
 */
#include "control/OSC.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "common/StringUtils.h"
#include "common/TextNum.h"
#include "common/Validators.h"

// Filled by unpackOSCEnteredString and read by buildOSCComplexMessage. A second parse replaces the
// first, so nothing may parse into it between the two calls.
tyOSCEnteredMsg grOSCEnteredMsg;
std::recursive_mutex gmOSCMutex;

// Swaps the four bytes whatever the host's own order is: 0x01020304 becomes 0x04030201. Applied
// twice it gives the first value again.
uint32_t bigEndianLong(uint32_t n) {
  return (n >> 24) | ((n >> 8) & 0xFF00u) | ((n << 8) & 0xFF0000u) | (n << 24);
}

// Rounds up to a multiple of four: 5 gives 8, and 8 stays 8. The mask clears the two low bits
// after 3 has been added.
int padToFour(int nBytes) { return (nBytes + 3) & ~3; }

// ---- Text encodings.
namespace {
// Windows-1252 bytes 0x80 to 0x9F; 0 where the code page has no character
// (those bytes read as the control character of the same code).
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The table index is the byte less 0x80, so U+20AC at index 0 becomes byte 0x80. A control
// character whose slot is 0, such as 0x81, keeps its code, which matches how ansiToUtf8 reads that
// byte. Whatever has no byte becomes a question mark.
unsigned char ansiByteFor(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  for (int k = 0; k < 32; ++k) {
    if (kCp1252High[k] == c) return static_cast<unsigned char>(0x80 + k);
    if (kCp1252High[k] == 0 && c == static_cast<char32_t>(0x80 + k)) return static_cast<unsigned char>(c);
  }
  return '?';
}
}  // namespace

std::string utf8ToAnsi(const std::string& sText) {
  std::string out;
  out.reserve(sText.size());
  for (size_t i = 0; i < sText.size();) out += static_cast<char>(ansiByteFor(nextUtf8(sText, i)));
  return out;
}

std::string ansiToUtf8(const std::string& sBytes) {
  std::string out;
  for (const char ch : sBytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80]) appendUtf8(out, kCp1252High[b - 0x80]);
    else appendUtf8(out, b);
  }
  return out;
}

// Unlike ansiToUtf8, bytes 0x80 to 0x9F become the control characters of the same code here, not
// the Windows-1252 signs.
std::string latin1ToUtf8(const std::string& sBytes) {
  std::string out;
  for (const char ch : sBytes) appendUtf8(out, static_cast<unsigned char>(ch));
  return out;
}

// ---- The text form's escapes and numbers.
namespace {
// The two arrays are paired by position: the letter at index k stands for the character at index
// k. A change to one needs the same change in the other.
constexpr char kEscLetters[] = "abtnvfr";
constexpr char kEscChars[] = "\a\b\t\n\v\f\r";
}  // namespace

std::string escapeOSCText(const std::string& sText) {
  std::string out;
  for (const char c : sText) {
    // strchr also finds the closing zero of the array, so a zero byte is kept away from it and
    // copied unchanged.
    const char* p = c ? std::strchr(kEscChars, c) : nullptr;
    if (p) {
      out += '\\';
      out += kEscLetters[p - kEscChars];
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

std::string unescapeOSCText(const std::string& sText) {
  std::string out;
  for (size_t i = 0; i < sText.size(); ++i) {
    const char c = sText[i];
    // A backslash that ends the text has nothing to escape and is kept as it is.
    if (c != '\\' || i + 1 >= sText.size()) {
      out += c;
      continue;
    }
    const char n = sText[i + 1];
    const char* p = std::strchr(kEscLetters, n);
    if (n && p) {
      out += kEscChars[p - kEscLetters];
      ++i;
    } else if (n == '"' || n == '\\') {
      out += n;
      ++i;
    } else {
      out += c;  // the backslash stands for itself; the next character is read normally
    }
  }
  return out;
}

namespace {
// Fixed decimals with "." whatever the locale.
std::string fixedDecimals(double v, int nDecimals) {
  // The longest finite double has 309 digits before the point; with a sign, the point and the 10
  // decimals used at most here, it still fits.
  char s[400];
  const auto r = std::to_chars(s, s + sizeof s, v, std::chars_format::fixed, nDecimals);
  return r.ec == std::errc() ? std::string(s, r.ptr) : std::string("0");
}
}  // namespace

// Writes ten decimals, then drops the trailing zeros: 0.5 goes from 0.5000000000 to 0.5, and 2
// ends up without its point. The text shows the float's real value, so 0.1 comes out as
// 0.1000000015.
std::string oscTextFloat(float fValue) {
  if (!std::isfinite(fValue)) return fValue != fValue ? "nan" : (fValue < 0 ? "-inf" : "inf");
  std::string s = fixedDecimals(fValue, 10);
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

// ---- Binary messages.
namespace {
// A message under construction; padding is counted from its first byte.
struct tyOSCWriter {
  std::vector<unsigned char> a;
  // A text ends at its first zero byte: what follows would be read as the
  // next part of the message.
  void padded(const std::string& sUtf8) {
    const std::string b = utf8ToAnsi(sUtf8.substr(0, sUtf8.find('\0')));
    a.insert(a.end(), b.begin(), b.end());
    // The closing zero goes in before the padding, so a text of four bytes takes eight. Each part
    // added ends on a multiple of four, which is why rounding the whole size also pads this part
    // correctly.
    a.push_back(0);
    a.resize(static_cast<size_t>(padToFour(static_cast<int>(a.size()))), 0);
  }
  void word(uint32_t n) {
    // The highest byte goes first on every host, because the shifts work on the value and not on
    // its bytes in memory.
    for (int k = 3; k >= 0; --k) a.push_back(static_cast<unsigned char>(n >> (8 * k)));
  }
  void floatWord(float f) {
    uint32_t n;
    std::memcpy(&n, &f, 4);
    word(n);
  }
  // The whole buffer zeroed, then the message when it fits; its length either way.
  int into(unsigned char* pBuffer) const {
    // The buffer must hold JIX_OSC_BUFFER_SIZE bytes. A result above that size means the message
    // was not copied and the buffer holds only zeros, so callers have to compare before they send.
    if (!pBuffer) return 0;
    std::memset(pBuffer, 0, JIX_OSC_BUFFER_SIZE);
    if (a.size() <= JIX_OSC_BUFFER_SIZE) std::memcpy(pBuffer, a.data(), a.size());
    return static_cast<int>(a.size());
  }
};

// Each type has its own counter: the tags "ifi" take nOSCLong[0], fOSCFloat[0] and nOSCLong[1]. A
// value missing from its array is written as 0 or as an empty quoted text, so the number of
// parameters still fits the tags.
std::string textFormLine(const tyOSCFields& f) {
  std::string s = f.sOSCTextAddress;
  int kS = 0, kI = 0, kF = 0;
  for (const char c : f.sOSCTypeTags) {
    if (c == 'i') {
      const size_t k = static_cast<size_t>(kI++);
      s += ' ' + std::to_string(k < f.nOSCLong.size() ? f.nOSCLong[k] : 0);
    } else if (c == 'f') {
      const size_t k = static_cast<size_t>(kF++);
      s += ' ' + oscTextFloat(k < f.fOSCFloat.size() ? f.fOSCFloat[k] : 0.0f);
    } else if (c == 's') {
      const size_t k = static_cast<size_t>(kS++);
      s += " \"" + escapeOSCText(k < f.sOSCString.size() ? f.sOSCString[k] : std::string()) + '"';
    }
  }
  if (f.bOSCReplyWithLF) s += '\n';
  return s;
}
}  // namespace

// With any type tag but "i" or "f" the message is the address alone. Address "/a" with "i" and 5
// gives 12 bytes: four for the address, four for the tags and 00 00 00 05.
int buildOSCMessage(unsigned char* pBuffer, const std::string& sAddress, const std::string& sTypeTag, float fValue,
                    int32_t nValue) {
  if (!pBuffer) return 0;
  tyOSCWriter w;
  w.padded(sAddress);
  if (sTypeTag == "i") {
    w.padded(",i");
    w.word(static_cast<uint32_t>(nValue));
  } else if (sTypeTag == "f") {
    w.padded(",f");
    w.floatWord(fValue);
  }
  return w.into(pBuffer);
}

int buildOSCComplexMessage(unsigned char* pBuffer) {
  if (!pBuffer) return 0;
  const tyOSCEnteredMsg& m = grOSCEnteredMsg;
  tyOSCWriter w;
  w.padded(m.sOSCAddress);
  if (m.nArgCount >= 1) {
    w.padded("," + m.sOSCTypeTags);
    for (int k = 0; k < m.nArgCount && k < static_cast<int>(m.sOSCTypeTags.size()); ++k) {
      // Arguments are found by their position among all the tags, not by a count per type as in
      // tyOSCFields.
      const tyOSCArg r = k < static_cast<int>(m.aArg.size()) ? m.aArg[static_cast<size_t>(k)] : tyOSCArg{};
      switch (m.sOSCTypeTags[static_cast<size_t>(k)]) {
        case 'i': w.word(static_cast<uint32_t>(r.nLong)); break;
        case 'f': w.floatWord(r.fFloat); break;
        case 's': w.padded(r.sString); break;
        default: break;
      }
    }
  }
  return w.into(pBuffer);
}

int buildOSCFieldsMessage(const tyOSCFields& f, unsigned char* pBuffer) {
  if (!pBuffer) return 0;
  if (f.bOSCTextForm) {
    std::memset(pBuffer, 0, JIX_OSC_BUFFER_SIZE);
    if (f.sOSCTextAddress.empty()) return 0;
    std::string b = utf8ToAnsi(textFormLine(f));
    // When there is no zero byte, find gives npos and the smaller value, the full size, leaves the
    // text whole.
    b.resize(std::min(b.size(), b.find('\0')));
    // The length counts the closing zero, which the memset has already put in place; the size
    // check below therefore leaves room for it.
    const int nLen = static_cast<int>(b.size()) + 1;
    if (nLen <= JIX_OSC_BUFFER_SIZE) std::memcpy(pBuffer, b.data(), b.size());
    return nLen;
  }
  tyOSCWriter w;
  w.padded(f.sOSCAddress);
  if (!f.sOSCTypeTags.empty()) {
    w.padded("," + f.sOSCTypeTags);
    size_t kS = 0, kI = 0, kF = 0;
    for (const char c : f.sOSCTypeTags) {
      if (c == 'i') {
        w.word(static_cast<uint32_t>(kI < f.nOSCLong.size() ? f.nOSCLong[kI] : 0));
        ++kI;
      } else if (c == 'f') {
        w.floatWord(kF < f.fOSCFloat.size() ? f.fOSCFloat[kF] : 0.0f);
        ++kF;
      } else if (c == 's') {
        w.padded(kS < f.sOSCString.size() ? f.sOSCString[kS] : std::string());
        ++kS;
      }
    }
  }
  return w.into(pBuffer);
}

// ---- Reading.
namespace {
bool isBlankOrLF(char c) { return c == ' ' || c == '\n'; }

std::string trimBlanksAndLFs(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && isBlankOrLF(s[a])) ++a;
  while (b > a && isBlankOrLF(s[b - 1])) --b;
  return s.substr(a, b - a);
}

// One parameter of a text-form line from position i (advanced past it).
std::string nextTextParam(const std::string& s, size_t& i) {
  while (i < s.size() && s[i] == ' ') ++i;
  if (i >= s.size()) return "";
  if (s[i] == '"') {
    size_t j = i + 1;
    while (j < s.size() && s[j] != '"') j += s[j] == '\\' ? 2 : 1;
    // Skipping an escaped character can step one past the end when the text stops at a backslash.
    // A quote that is never closed takes the rest of the line.
    j = std::min(j, s.size());
    const std::string sInner = s.substr(i + 1, j - i - 1);
    i = std::min(j + 1, s.size());
    return unescapeOSCText(sInner);
  }
  const size_t j = std::min(s.find(' ', i), s.size());
  const std::string sWord = s.substr(i, j - i);
  i = j;
  return sWord;
}

void unpackTextForm(tyOSCFields& f, const unsigned char* p, int nLen) {
  std::string sBytes(reinterpret_cast<const char*>(p), static_cast<size_t>(nLen));
  sBytes = sBytes.substr(0, sBytes.find('\0'));
  const std::string sText = trimBlanksAndLFs(ansiToUtf8(sBytes));
  const size_t nBlank = sText.find(' ');
  std::string sAddress = sText;
  if (nBlank != std::string::npos) {
    sAddress = sText.substr(0, nBlank);
    // Only the first two parameters are kept apart; later ones remain only in the display text.
    const std::string sRest = trimBlanks(sText.substr(nBlank + 1));
    size_t i = 0;
    f.sOSCTextParam1 = nextTextParam(sRest, i);
    f.sOSCTextParam2 = nextTextParam(sRest, i);
  }
  f.sOSCTextAddress = sAddress;
  // Only the first underscore after the leading character is taken out: "/_go_x" becomes "/go_x".
  // sOSCTextAddress keeps it, so a reply in text form can carry the address as it came.
  const size_t nUnderscore = sAddress.size() > 1 ? sAddress.find('_', 1) : std::string::npos;
  f.sOSCAddress = nUnderscore == std::string::npos ? sAddress : sAddress.substr(0, nUnderscore) + sAddress.substr(nUnderscore + 1);
  f.bOSCTextForm = true;
  f.sOSCDisplayText = sText;
}

void unpackBinaryForm(tyOSCFields& f, const unsigned char* p, int nLen) {
  std::string sAddress, sTags, sDisplay;
  std::vector<std::string> aS;
  std::vector<int32_t> aI;
  std::vector<float> aF;
  // 1 reads the address up to a comma, 2 the type letters up to a zero byte, 3 the values. Zero
  // bytes in state 1 are skipped, which covers the padding after the address.
  int nState = 1;
  size_t nTag = 0;  // the current type letter
  // Points into aS while a text is open. That holds because aS grows only when no text is open.
  std::string* pStr = nullptr;
  auto letter = [&]() { return nTag < sTags.size() ? sTags[nTag] : '\0'; };
  auto word = [&](int i) {
    return (static_cast<uint32_t>(p[i]) << 24) | (static_cast<uint32_t>(p[i + 1]) << 16) |
           (static_cast<uint32_t>(p[i + 2]) << 8) | p[i + 3];
  };
  for (int i = 0; i < nLen; ++i) {
    const unsigned char b = p[i];
    if (nState == 1) {
      if (b == ',') {
        sDisplay += " ,";
        nState = 2;
      } else if (b != 0) {
        sAddress += static_cast<char>(b);
        sDisplay = latin1ToUtf8(sAddress);
      }
    } else if (nState == 2) {
      if (b != 0) {
        sTags += static_cast<char>(b);
        continue;
      }
      sDisplay += latin1ToUtf8(sTags) + ' ';
      // Moves to the last byte of the padding, since the loop adds one more: a zero at index 5
      // gives 7, and reading goes on at 8. Offsets count from p, so p must be the start of the
      // message.
      i = padToFour(i + 1) - 1;
      nState = 3;
    } else {
      const char c = letter();
      if (c == 'f' || c == 'i') {
        if (i + 4 > nLen) break;  // a value cut short stays 0
        const uint32_t n = word(i);
        if (c == 'f') {
          float v;
          std::memcpy(&v, &n, 4);
          aF.push_back(v);
          sDisplay += fixedDecimals(v, 2) + ' ';
        } else {
          aI.push_back(static_cast<int32_t>(n));
          sDisplay += std::to_string(static_cast<int32_t>(n)) + ' ';
        }
        i = padToFour(i + 4) - 1;
        ++nTag;
      } else if (c == 's') {
        if (!pStr) {
          aS.emplace_back();
          pStr = &aS.back();
        }
        if (b != 0) {
          *pStr += static_cast<char>(b);
          sDisplay += latin1ToUtf8(std::string(1, static_cast<char>(b)));
        } else {
          *pStr = latin1ToUtf8(*pStr);
          pStr = nullptr;
          sDisplay += ' ';
          i = padToFour(i + 1) - 1;
          ++nTag;
        }
      } else {
        break;  // no letter left, or one this system does not read
      }
    }
  }
  // A text cut off before its zero byte is kept as far as it came, and still needs its conversion.
  if (pStr) *pStr = latin1ToUtf8(*pStr);
  f.sOSCAddress = latin1ToUtf8(sAddress);
  f.sOSCTextAddress = f.sOSCAddress;
  f.sOSCTypeTags = latin1ToUtf8(sTags);
  // The counts come from the tags, not from the values read. With the tags "iTi" reading stops at
  // T, yet nOSCCountI is 2 and the second value is 0.
  f.nOSCCountS = static_cast<int>(std::count(sTags.begin(), sTags.end(), 's'));
  f.nOSCCountI = static_cast<int>(std::count(sTags.begin(), sTags.end(), 'i'));
  f.nOSCCountF = static_cast<int>(std::count(sTags.begin(), sTags.end(), 'f'));
  // The arrays grow but never shrink, so entries past the count may be left from an earlier
  // message. Readers must go by the counts, not by the array sizes.
  auto fill = [](auto& aTo, auto& aFrom, int nCount) {
    if (nCount <= 0) return;
    if (static_cast<int>(aTo.size()) < nCount) aTo.resize(static_cast<size_t>(nCount));
    for (int k = 0; k < nCount; ++k) {
      const size_t u = static_cast<size_t>(k);
      aTo[u] = u < aFrom.size() ? aFrom[u] : typename std::decay_t<decltype(aTo)>::value_type{};
    }
  };
  fill(f.sOSCString, aS, f.nOSCCountS);
  fill(f.nOSCLong, aI, f.nOSCCountI);
  fill(f.fOSCFloat, aF, f.nOSCCountF);
  f.sOSCDisplayText = trimBlanks(sDisplay);
}
}  // namespace

void unpackOSCBytes(tyOSCFields& f, const unsigned char* p, int nLen, bool bTextAllowed, bool bRAIDev) {
  f.sOSCTextAddress.clear();
  f.sOSCAddress.clear();
  f.sOSCTypeTags.clear();
  f.nOSCCountS = f.nOSCCountI = f.nOSCCountF = 0;
  f.sOSCTextParam1.clear();
  f.sOSCTextParam2.clear();
  f.bOSCTextForm = false;
  f.bOSCReplyWithLF = false;
  f.sOSCDisplayText.clear();
  if (!p || nLen <= 0) return;
  if (bTextAllowed && nLen > 1 && p[1] == '_') {
    // The line feed is removed but remembered, so that textFormLine ends a reply the same way. A
    // carriage return is looked for only afterwards, so both bytes of a CR LF pair go.
    if (p[nLen - 1] == '\n') {
      --nLen;
      f.bOSCReplyWithLF = true;
    } else {
      f.bOSCReplyWithLF = bRAIDev;
    }
    if (nLen > 0 && p[nLen - 1] == '\r') --nLen;
    unpackTextForm(f, p, nLen);
    return;
  }
  unpackBinaryForm(f, p, nLen);
}

// Gives the length of the first message in the bytes, so that a following one can be found. For
// "/a" with ",i" and one value: the address ends at 4, the tags at 8 and the value at 12. After an
// unknown letter the size of its value can't be told, and all the bytes count as one message.
int oscBinaryMessageLength(const unsigned char* p, int nLen) {
  if (!p || nLen <= 0) return 0;
  // The end of the padded text that starts at i; nLen when it runs out.
  const auto paddedEnd = [&](int i) {
    while (i < nLen && p[i] != 0) ++i;
    return i < nLen ? std::min(padToFour(i + 1), nLen) : nLen;
  };
  int i = paddedEnd(0);
  if (i >= nLen || p[i] != ',') return i;  // a message without arguments
  const int nTags = i + 1;
  i = paddedEnd(i);
  for (int t = nTags; t < nLen && p[t] != 0 && i < nLen; ++t) {
    if (p[t] == 'i' || p[t] == 'f') i = std::min(i + 4, nLen);
    else if (p[t] == 's') i = paddedEnd(i);
    else return nLen;
  }
  return i;
}

// ---- Typed free-format messages.
bool unpackOSCEnteredString(const std::string& sText) { return unpackOSCEnteredStringInto(grOSCEnteredMsg, sText); }

// Parses into a message of its own, so a check leaves grOSCEnteredMsg as it was.
bool oscEnteredStringIsValid(const std::string& sText) {
  tyOSCEnteredMsg m;
  return unpackOSCEnteredStringInto(m, sText);
}

// Splits, for example, /x,is 7 "a b" into the address /x, the tags "is", the number 7 and the text
// a b. On false m is already partly overwritten and must not be sent. An empty text counts as
// valid and leaves an empty address.
bool unpackOSCEnteredStringInto(tyOSCEnteredMsg& m, const std::string& sText) {
  m.sEnteredString = sText;
  m.sOSCAddress.clear();
  m.sOSCTypeTags.clear();
  m.nArgCount = 0;
  if (sText.empty()) return true;
  if (sText[0] != '/') return false;
  const size_t nComma = sText.find(',');
  if (nComma == std::string::npos) {
    m.sOSCAddress = trimBlanks(sText);
    return true;
  }
  m.sOSCAddress = trimBlanks(sText.substr(0, nComma));
  size_t i = nComma + 1;
  while (i < sText.size() && sText[i] == ' ') ++i;
  for (; i < sText.size() && sText[i] != ' '; ++i) {
    // Setting this bit turns a capital into its small letter, so "I", "F" and "S" are accepted
    // too. The letters end at the first blank.
    const char c = static_cast<char>(sText[i] | 0x20);
    if (c != 'i' && c != 'f' && c != 's') return false;
    m.sOSCTypeTags += c;
    ++m.nArgCount;
  }
  if (static_cast<int>(m.aArg.size()) < m.nArgCount) m.aArg.resize(static_cast<size_t>(m.nArgCount));
  const std::string sArgs = trimBlanks(sText.substr(std::min(i, sText.size())));
  size_t nPos = 0;
  for (int k = 0; k < m.nArgCount; ++k) {
    const size_t nStart = sArgs.find_first_not_of(' ', nPos);
    // Fewer values than type letters is an error; words left over after the last value are
    // ignored.
    if (nStart == std::string::npos) return false;
    tyOSCArg& r = m.aArg[static_cast<size_t>(k)];
    const char c = m.sOSCTypeTags[static_cast<size_t>(k)];
    std::string sWord;
    if (c == 's' && sArgs[nStart] == '"') {
      // No escapes are read here: the next quote closes the text, and without one the text runs to
      // the end.
      const size_t nClose = sArgs.find('"', nStart + 1);
      sWord = sArgs.substr(nStart + 1, nClose == std::string::npos ? std::string::npos : nClose - nStart - 1);
      nPos = nClose == std::string::npos ? sArgs.size() : nClose + 1;
    } else {
      const size_t nEnd = std::min(sArgs.find(' ', nStart), sArgs.size());
      sWord = sArgs.substr(nStart, nEnd - nStart);
      nPos = nEnd;
    }
    if (c == 'i') {
      if (!isValidInteger(sWord)) return false;
      // Limits the number before the cast, because converting a double outside the int32_t range
      // is undefined: 3000000000 becomes 2147483647.
      const double d = std::clamp(valText(sWord), -2147483648.0, 2147483647.0);
      r.nLong = static_cast<int32_t>(d);
    } else if (c == 'f') {
      if (!validateNumberField(sWord)) return false;
      std::string sDot = sWord;
      // A decimal comma is read as a point, so 0,5 gives 0.5. Only the first comma of the whole
      // text separates the address from the tags, so commas in values do no harm.
      std::replace(sDot.begin(), sDot.end(), ',', '.');
      r.fFloat = static_cast<float>(valText(sDot));
    } else {
      r.sString = sWord;
    }
  }
  return true;
}
