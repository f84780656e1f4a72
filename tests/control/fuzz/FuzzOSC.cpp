// libFuzzer target: the OSC reader over arbitrary bytes, in the binary and
// the text form, and the typed-message parser. Decoding must end, never
// crash, keep its counts and arrays in step with the type tags and give
// valid UTF-8; what it read must write and read back to the same fields.
// The first byte chooses the mode: bit 0 admits the text form, bit 1 marks a
// remote-app entry, bit 2 parses the rest as a typed message instead.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "control/OSC.h"
#include "prodfile/CueFileText.h"

namespace {

void check(bool b) {
  if (!b) std::abort();
}

bool plainAscii(const std::string& s) {
  for (const unsigned char c : s)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

void checkFields(const tyOSCFields& f) {
  check(f.nOSCCountS >= 0 && f.nOSCCountI >= 0 && f.nOSCCountF >= 0);
  check(static_cast<int>(f.sOSCString.size()) >= f.nOSCCountS);
  check(static_cast<int>(f.nOSCLong.size()) >= f.nOSCCountI);
  check(static_cast<int>(f.fOSCFloat.size()) >= f.nOSCCountF);
  check(isValidUtf8(f.sOSCAddress) && isValidUtf8(f.sOSCTextAddress) && isValidUtf8(f.sOSCTypeTags));
  check(isValidUtf8(f.sOSCDisplayText) && isValidUtf8(f.sOSCTextParam1) && isValidUtf8(f.sOSCTextParam2));
  for (int k = 0; k < f.nOSCCountS; ++k) check(isValidUtf8(f.sOSCString[static_cast<size_t>(k)]));
}

void decode(tyOSCFields& f, const std::vector<unsigned char>& a, int n, bool bText, bool bRAI) {
  unpackOSCBytes(f, a.data(), n, bText, bRAI);
  checkFields(f);
}

void binaryRoundTrip(const tyOSCFields& f) {
  if (f.bOSCTextForm || !plainAscii(f.sOSCAddress)) return;
  if (f.sOSCTypeTags.find_first_not_of("ifs") != std::string::npos) return;
  for (int k = 0; k < f.nOSCCountS; ++k)
    if (!plainAscii(f.sOSCString[static_cast<size_t>(k)])) return;
  std::vector<unsigned char> buf(JIX_OSC_BUFFER_SIZE);
  const int n = buildOSCFieldsMessage(f, buf.data());
  check(n % 4 == 0);
  if (n > JIX_OSC_BUFFER_SIZE) return;
  tyOSCFields g;
  decode(g, buf, n, false, false);
  check(g.sOSCAddress == f.sOSCAddress && g.sOSCTypeTags == f.sOSCTypeTags);
  check(g.nOSCCountS == f.nOSCCountS && g.nOSCCountI == f.nOSCCountI && g.nOSCCountF == f.nOSCCountF);
  for (int k = 0; k < f.nOSCCountS; ++k) check(g.sOSCString[static_cast<size_t>(k)] == f.sOSCString[static_cast<size_t>(k)]);
  for (int k = 0; k < f.nOSCCountI; ++k) check(g.nOSCLong[static_cast<size_t>(k)] == f.nOSCLong[static_cast<size_t>(k)]);
  for (int k = 0; k < f.nOSCCountF; ++k)
    check(std::memcmp(&g.fOSCFloat[static_cast<size_t>(k)], &f.fOSCFloat[static_cast<size_t>(k)], 4) == 0);
}

// The request's address and parameters written as a text-form line with two
// "s" arguments read back as the same address and parameters.
void textRoundTrip(const tyOSCFields& f) {
  if (!f.bOSCTextForm) return;
  const std::string& a = f.sOSCTextAddress;
  if (a.size() < 2 || a[1] != '_' || a.back() == '\r') return;
  tyOSCFields r = f;
  r.sOSCTypeTags = "ss";
  r.sOSCString = {f.sOSCTextParam1, f.sOSCTextParam2};
  r.bOSCReplyWithLF = true;
  std::vector<unsigned char> buf(JIX_OSC_BUFFER_SIZE);
  const int n = buildOSCFieldsMessage(r, buf.data());
  if (n > JIX_OSC_BUFFER_SIZE) return;
  check(n >= 1 && buf[static_cast<size_t>(n - 1)] == 0);
  tyOSCFields g;
  decode(g, buf, n - 1, true, false);
  check(g.bOSCTextForm && g.bOSCReplyWithLF);
  check(g.sOSCTextAddress == f.sOSCTextAddress && g.sOSCAddress == f.sOSCAddress);
  check(g.sOSCTextParam1 == f.sOSCTextParam1 && g.sOSCTextParam2 == f.sOSCTextParam2);
}

void enteredText(const std::string& s) {
  if (!unpackOSCEnteredString(s)) return;
  const tyOSCEnteredMsg m = grOSCEnteredMsg;
  check(m.nArgCount == static_cast<int>(m.sOSCTypeTags.size()));
  check(m.sOSCTypeTags.find_first_not_of("ifs") == std::string::npos);
  std::vector<unsigned char> buf(JIX_OSC_BUFFER_SIZE);
  const int n = buildOSCComplexMessage(buf.data());
  check(n % 4 == 0);
  if (n > JIX_OSC_BUFFER_SIZE || !plainAscii(m.sOSCAddress)) return;
  tyOSCFields g;
  decode(g, buf, n, false, false);
  check(g.sOSCAddress == m.sOSCAddress && g.sOSCTypeTags == m.sOSCTypeTags);
  for (int k = 0, nI = 0; k < m.nArgCount; ++k)
    if (m.sOSCTypeTags[static_cast<size_t>(k)] == 'i') check(g.nOSCLong[static_cast<size_t>(nI++)] == m.aArg[static_cast<size_t>(k)].nLong);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  ++data;
  --size;
  if (mode & 4) {
    enteredText(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
  }
  // A message never exceeds the receive buffer.
  const int n = static_cast<int>(size < JIX_OSC_BUFFER_SIZE ? size : JIX_OSC_BUFFER_SIZE);
  std::vector<unsigned char> a(data, data + n);
  tyOSCFields f;
  decode(f, a, n, mode & 1, mode & 2);
  binaryRoundTrip(f);
  textRoundTrip(f);
  return 0;
}
