#pragma once
// Open Sound Control messages as this system exchanges them: the binary
// layout of OSC 1.0 with the argument types "i", "f" and "s" only (no
// bundles, no type-tag string for a message without arguments), and the
// remote-control app's one-line text form ("/_cue/go "Cue 1"").
//
// Texts inside the program are UTF-8; on the wire they are 8-bit text in
// the Windows-1252 code page (characters it lacks become "?"), except that a
// received binary "s" argument is read byte for byte as Latin-1.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

constexpr int JIX_OSC_BUFFER_SIZE = 2048;  // the largest message sent or read

// The message fields of one network control entry: the last message that
// arrived on the entry's connection, or the reply or push composed for it.
// Arguments of each type are numbered from 0 in their order of occurrence;
// the arrays hold at least their count of elements.
struct tyOSCFields {
  std::string sOSCTextAddress{};  // as received, underscore included in the text form
  std::string sOSCAddress{};      // without the text form's underscore
  std::string sOSCTypeTags{};     // the type letters without ","; empty in the text form
  int nOSCCountS{0};
  int nOSCCountI{0};
  int nOSCCountF{0};
  std::string sOSCDisplayText{};  // the message as one line, for logs and the monitor
  std::vector<std::string> sOSCString{};
  std::vector<int32_t> nOSCLong{};
  std::vector<float> fOSCFloat{};
  bool bOSCTextForm{};
  std::string sOSCTextParam1{};
  std::string sOSCTextParam2{};
  bool bOSCReplyWithLF{};
};

// A free-format message typed into a control-send message.
struct tyOSCArg {
  int32_t nLong{0};
  float fFloat{0.0f};
  std::string sString{};
};
struct tyOSCEnteredMsg {
  std::string sEnteredString{};
  std::string sOSCAddress{};
  std::string sOSCTypeTags{};  // lower case, one letter per argument
  int nArgCount{0};
  std::vector<tyOSCArg> aArg{};
};
extern tyOSCEnteredMsg grOSCEnteredMsg;

// Every outgoing message is composed in the send buffer gpOSCBuffer
// (startup/Globals.h, allocated at start-up).

// A composition and its send form one step: whoever composes into an
// entry's fields or the send buffer, and whoever decodes into an entry's
// fields, holds this lock until the bytes are handed to the connection.
extern std::recursive_mutex gmOSCMutex;

uint32_t bigEndianLong(uint32_t nValue);
int padToFour(int nBytes);

// 8-bit wire text (Windows-1252) and back.
std::string utf8ToAnsi(const std::string& sText);
std::string ansiToUtf8(const std::string& sBytes);
// Bytes as the characters of the same codes (Latin-1), as UTF-8.
std::string latin1ToUtf8(const std::string& sBytes);

// The text form's escapes, written and read.
std::string escapeOSCText(const std::string& sText);
std::string unescapeOSCText(const std::string& sText);
// A float in the text form: ten decimals, trailing zeros and point removed.
std::string oscTextFloat(float fValue);

// The message with no argument (typeTag empty) or one "i" or "f" argument,
// written into a buffer of JIX_OSC_BUFFER_SIZE bytes; its length (a multiple
// of 4), 0 without a buffer. A message that would not fit is not written but
// its length is still returned, so that the caller can refuse to send it.
int buildOSCMessage(unsigned char* pBuffer, const std::string& sAddress, const std::string& sTypeTag,
                    float fValue, int32_t nValue);
// grOSCEnteredMsg as a binary message; the same rules.
int buildOSCComplexMessage(unsigned char* pBuffer);
// The message held in the fields: the text form (length includes one
// terminating zero) when bOSCTextForm is set, else the binary form.
int buildOSCFieldsMessage(const tyOSCFields& rFields, unsigned char* pBuffer);

// Decodes nLen bytes into the fields. bTextAllowed admits the text form;
// bRAIDev makes a text-form message without a line feed ask for replies with
// one. Never fails: missing bytes leave arguments at 0 or empty.
void unpackOSCBytes(tyOSCFields& rFields, const unsigned char* pBytes, int nLen, bool bTextAllowed, bool bRAIDev);

// The length of the binary message at the start of nLen bytes, found from
// its own layout (padded address, type tags, arguments); the whole nLen
// when the message runs to the end or has a type this system does not read.
int oscBinaryMessageLength(const unsigned char* pBytes, int nLen);

// Parses typed text ("/addr ,sif "a b" 1 2.5") into rMsg; true when it is a
// valid message.
bool unpackOSCEnteredStringInto(tyOSCEnteredMsg& rMsg, const std::string& sText);
// The same into grOSCEnteredMsg, the message a send composes; the caller
// holds gmOSCMutex from here to the send.
bool unpackOSCEnteredString(const std::string& sText);
// Whether typed text is a valid message; touches no message being sent.
bool oscEnteredStringIsValid(const std::string& sText);
