// The OSC codec checked against liblo's encoder (oscsend writing raw
// messages to its output) and a python3 decoder, and the text form and typed
// messages against the cases their rules name.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "PeerProgram.h"
#include "control/OSC.h"

namespace {

// The length is passed along because OSC messages hold zero bytes, at which a plain conversion
// would stop.
std::string bytesOf(const unsigned char* p, int n) { return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n)); }

// bText allows the text form to be recognised and bRAI marks the data as coming from a remote app.
// With both left false the bytes are read as a binary message.
tyOSCFields decode(const std::string& s, bool bText = false, bool bRAI = false) {
  tyOSCFields f;
  unpackOSCBytes(f, reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()), bText, bRAI);
  return f;
}

// liblo's bytes for a message (oscsend to its standard output).
std::string libloMessage(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"oscsend", "-"};
  argv.insert(argv.end(), args.begin(), args.end());
  const peer::tyRun r = peer::run(argv);
  // An ASSERT cannot be used in a function that returns a value, so a missing oscsend is recorded
  // here and the test goes on with whatever output there is.
  EXPECT_TRUE(r.bOk) << "oscsend failed";
  return r.sOut;
}

// The python3 decoder's reading of messages, one line each.
std::vector<std::string> pythonReading(const std::vector<std::string>& msgs) {
  std::string sIn;
  // Sent as hex, one message a line, because the messages themselves may hold zero bytes and line
  // feeds.
  for (const auto& m : msgs) sIn += peer::hexOf(m) + "\n";
  const peer::tyRun r = peer::run({"python3", peer::oscDecoderScript()}, sIn);
  EXPECT_TRUE(r.bOk) << "python3 decoder failed";
  std::vector<std::string> out;
  std::istringstream in(r.sOut);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Filled with 0xEE and not with zeros, so a byte that a builder should have cleared but left alone
// shows up.
std::vector<unsigned char> buffer() { return std::vector<unsigned char>(JIX_OSC_BUFFER_SIZE, 0xEE); }

}  // namespace

// ---- Reading what liblo writes.
TEST(OSCCodec, ReadsLibloMessages) {
  // The decoder sorts arguments into one list per type, so s, i and f each hold the values of
  // their type in message order. For "sifs" that gives two strings, one integer and one float.
  struct Case {
    std::vector<std::string> args;
    std::string sAddress, sTags;
    std::vector<std::string> s;
    std::vector<int32_t> i;
    std::vector<float> f;
  };
  const Case cases[] = {
      {{"/cue/go", "s", "Cue 1"}, "/cue/go", "s", {"Cue 1"}, {}, {}},
      {{"/info/getcue", "i", "-7"}, "/info/getcue", "i", {}, {-7}, {}},
      {{"/fader/setmaster", "f", "-10.5"}, "/fader/setmaster", "f", {}, {}, {-10.5f}},
      {{"/abc", "sifs", "", "2147483647", "0.25", "four"}, "/abc", "sifs", {"", "four"}, {2147483647}, {0.25f}},
      // Exactly four characters: a whole word of zeros follows.
      {{"/abc", "i", "1"}, "/abc", "i", {}, {1}, {}},
      // Bytes above 127 read as the characters of the same code.
      {{"/x", "s", "\xC3\xA9"}, "/x", "s", {"\xC3\x83\xC2\xA9"}, {}, {}},
  };
  for (const Case& c : cases) {
    const tyOSCFields f = decode(libloMessage(c.args));
    SCOPED_TRACE(c.sAddress + " " + c.sTags);
    EXPECT_EQ(f.sOSCAddress, c.sAddress);
    EXPECT_EQ(f.sOSCTextAddress, c.sAddress);
    EXPECT_EQ(f.sOSCTypeTags, c.sTags);
    EXPECT_FALSE(f.bOSCTextForm);
    // These stop the test on a wrong count, since the loops below index the decoded lists by the
    // expected sizes.
    ASSERT_EQ(f.nOSCCountS, static_cast<int>(c.s.size()));
    ASSERT_EQ(f.nOSCCountI, static_cast<int>(c.i.size()));
    ASSERT_EQ(f.nOSCCountF, static_cast<int>(c.f.size()));
    for (size_t k = 0; k < c.s.size(); ++k) EXPECT_EQ(f.sOSCString[k], c.s[k]);
    for (size_t k = 0; k < c.i.size(); ++k) EXPECT_EQ(f.nOSCLong[k], c.i[k]);
    for (size_t k = 0; k < c.f.size(); ++k) EXPECT_EQ(f.fOSCFloat[k], c.f[k]);
  }
}

TEST(OSCCodec, DisplayTextOfABinaryMessage) {
  const tyOSCFields f = decode(libloMessage({"/cue/setpos", "sif", "Q 1", "5000", "1.5"}));
  // The display text joins address, tags and arguments with blanks, puts no quotes round "Q 1" and
  // gives floats two decimals.
  EXPECT_EQ(f.sOSCDisplayText, "/cue/setpos ,sif Q 1 5000 1.50");
}

TEST(OSCCodec, UnknownTypeLetterStopsTheArguments) {
  // "T" carries no data in OSC 1.0 but is not read here: the "i" after it
  // is counted but never read.
  const tyOSCFields f = decode(libloMessage({"/x", "Ti", "5"}));
  EXPECT_EQ(f.sOSCTypeTags, "Ti");
  ASSERT_EQ(f.nOSCCountI, 1);
  // The unread argument holds 0 and not the 5 that was sent, so a count alone does not prove that
  // a value arrived.
  EXPECT_EQ(f.nOSCLong[0], 0);
}

TEST(OSCCodec, ShortAndOddDataNeverFail) {
  const std::string full = libloMessage({"/abc", "sis", "hello", "77", "x"});
  // Every cut of the message still decodes; a value cut short stays 0.
  for (size_t n = 0; n <= full.size(); ++n) {
    const tyOSCFields f = decode(full.substr(0, n));
    // The integer ends at byte 28: 8 for the address, 8 for ",sis" with its padding, 8 for "hello"
    // and 4 for the number itself. In shorter cuts the tags may already announce an integer whose
    // bytes are not all there.
    if (n >= 8 + 8 + 8 + 4) {
      ASSERT_EQ(f.nOSCCountI, 1);
      EXPECT_EQ(f.nOSCLong[0], 77);
    } else if (f.nOSCCountI == 1) {
      EXPECT_EQ(f.nOSCLong[0], 0) << n;
    }
  }
  // Without a "," the address is every non-zero byte.
  EXPECT_EQ(decode(std::string("/a\0\0/b", 6)).sOSCAddress, "/a/b");
}

// The length of a binary message found from its layout: what follows it
// (another message, a text line) is not part of it.
TEST(OSCCodec, LengthOfABinaryMessageIsItsOwn) {
  const std::string sNext = libloMessage({"/next", "i", "1"});
  // The first row is cut to 4 bytes to drop the lone "," word that liblo adds, so the next message
  // follows the address directly. In the second, "Q\n1" and 2570 (0x0A0A) put line feed bytes
  // inside the arguments, which must not be taken for the end. The last row keeps 2 of the 4 bytes
  // of its integer.
  struct Case {
    const char* sName;
    std::string sMsg;
    bool bWhole;  // the length is the whole data given (nothing follows it there)
  };
  const Case cases[] = {
      {"no arguments", libloMessage({"/ab"}).substr(0, 4), false},
      {"every type read here", libloMessage({"/cue/getname", "sif", "Q\n1", "2570", "-3.5"}), false},
      {"a type not read here takes the rest", libloMessage({"/x", "Ti", "5"}) + sNext, true},
      {"cut short inside an argument", libloMessage({"/x", "i", "5"}).substr(0, 10), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sName);
    // For an unread type the size of its data is unknown, so no end can be found and the message
    // takes in sNext as well.
    const std::string sAll = c.bWhole ? c.sMsg : c.sMsg + sNext;
    const int nWant = static_cast<int>(c.bWhole ? sAll.size() : c.sMsg.size());
    EXPECT_EQ(oscBinaryMessageLength(reinterpret_cast<const unsigned char*>(sAll.data()), static_cast<int>(sAll.size())),
              nWant);
  }
}

// ---- Writing what liblo writes.
TEST(OSCCodec, BuildsMessagesAsLibloDoes) {
  auto buf = buffer();
  const int n = buildOSCMessage(buf.data(), "/-action/gocue", "i", 0, 5);
  // The address of 14 characters fills 16 bytes with its zeros, the tags take 4 and the integer 4.
  EXPECT_EQ(n, 24);
  EXPECT_EQ(bytesOf(buf.data(), n), libloMessage({"/-action/gocue", "i", "5"}));
  // The builder clears the rest of the buffer as well, so nothing of an earlier message remains
  // behind the new one.
  for (int k = n; k < JIX_OSC_BUFFER_SIZE; ++k) ASSERT_EQ(buf[static_cast<size_t>(k)], 0);

  // Both a float and an integer are passed, and the tag decides which one is written.
  const int nf = buildOSCMessage(buf.data(), "/ch/01/mix/fader", "f", 0.75f, 0);
  EXPECT_EQ(bytesOf(buf.data(), nf), libloMessage({"/ch/01/mix/fader", "f", "0.75"}));

  tyOSCFields f;
  f.sOSCAddress = "/cue/getname";
  // The tags give the order in which values are drawn from the separate lists: two strings, then
  // the float, then the integer.
  f.sOSCTypeTags = "ssfi";
  f.sOSCString = {"Q1", "Ouvert\xC3\xBCre"};  // ü is 0xFC in the code page
  f.fOSCFloat = {-3.5f};
  f.nOSCLong = {-2};
  const int nc = buildOSCFieldsMessage(f, buf.data());
  EXPECT_EQ(bytesOf(buf.data(), nc), libloMessage({"/cue/getname", "ssfi", "Q1", "Ouvert\xFC" "re", "-3.5", "-2"}));
}

TEST(OSCCodec, MessageWithoutArgumentsHasNoTypeTags) {
  auto buf = buffer();
  const int n = buildOSCMessage(buf.data(), "/ch/01/config/name", "", 0, 0);
  // 18 characters and a terminator are padded to 20, and no tag word follows.
  EXPECT_EQ(n, 20);
  // liblo writes a lone "," type-tag word after the same address.
  const std::string lo = libloMessage({"/ch/01/config/name"});
  EXPECT_EQ(bytesOf(buf.data(), n) + std::string(",\0\0\0", 4), lo);
  EXPECT_EQ(buildOSCMessage(buf.data(), "/abcdef", "", 0, 0), 8);
  // Exactly eight characters: the terminator and three padding bytes.
  EXPECT_EQ(buildOSCMessage(buf.data(), "/abcdefg", "", 0, 0), 12);
  EXPECT_EQ(bytesOf(buf.data(), 12), std::string("/abcdefg\0\0\0\0", 12));
  // Without a buffer nothing is written and the length is 0.
  EXPECT_EQ(buildOSCMessage(nullptr, "/a", "i", 0, 1), 0);
}

TEST(OSCCodec, PythonDecoderReadsWhatIsBuilt) {
  auto buf = buffer();
  std::vector<std::string> msgs;
  tyOSCFields f;
  f.sOSCAddress = "/cue/getstate";
  f.sOSCTypeTags = "si";
  f.sOSCString = {"Cue \"7\""};
  f.nOSCLong = {3};
  msgs.push_back(bytesOf(buf.data(), buildOSCFieldsMessage(f, buf.data())));
  f.sOSCAddress = "/fader/getmaster";
  // The string and the integer of the first message are still in f. With the tags "fff" they must
  // not be written, and the decoder's line shows floats alone.
  f.sOSCTypeTags = "fff";
  f.fOSCFloat = {-12.25f, -75.0f, 12.0f};
  msgs.push_back(bytesOf(buf.data(), buildOSCFieldsMessage(f, buf.data())));
  // The typed message is parsed into the global grOSCEnteredMsg, from which buildOSCComplexMessage
  // takes its content. The two calls belong together, with no other parse between them.
  ASSERT_TRUE(unpackOSCEnteredString("/x ,sfi \"a b\" 2.5 -9"));
  msgs.push_back(bytesOf(buf.data(), buildOSCComplexMessage(buf.data())));
  const auto lines = pythonReading(msgs);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "a:" + peer::hexOf("/cue/getstate") + " t:si s:" + peer::hexOf("Cue \"7\"") + " i:3");
  EXPECT_EQ(lines[1], "a:" + peer::hexOf("/fader/getmaster") + " t:fff f:-12.25 f:-75.0 f:12.0");
  EXPECT_EQ(lines[2], "a:" + peer::hexOf("/x") + " t:sfi s:" + peer::hexOf("a b") + " f:2.5 i:-9");
}

TEST(OSCCodec, RoundTripOfDecodedLibloMessage) {
  const std::string lo = libloMessage({"/cue/getlength", "si", "Intro", "12345"});
  tyOSCFields f = decode(lo);
  auto buf = buffer();
  EXPECT_EQ(bytesOf(buf.data(), buildOSCFieldsMessage(f, buf.data())), lo);
}

TEST(OSCCodec, TooLargeIsNotWritten) {
  auto buf = buffer();
  tyOSCFields f;
  f.sOSCAddress = "/cue/getname";
  f.sOSCTypeTags = "s";
  f.sOSCString = {std::string(3000, 'x')};
  // The message would need 16 + 4 + 3004 = 3024 bytes. The length returned is the one needed, so a
  // caller must compare it with JIX_OSC_BUFFER_SIZE before sending.
  EXPECT_GT(buildOSCFieldsMessage(f, buf.data()), JIX_OSC_BUFFER_SIZE);
  // The 0xEE filler is gone too: the buffer is cleared even when the message is refused, so no
  // part of it can be sent.
  for (unsigned char c : buf) ASSERT_EQ(c, 0);
}

// ---- The text form.
TEST(OSCText, ReadsARequestLine) {
  // The underscore marks the text form and is dropped from sAddr but kept in sTextAddr. Two
  // parameters are read and a third is ignored. An unknown escape such as \q stays as it is, and
  // an open quote ends with the line.
  struct Case {
    std::string sBytes;
    bool bRAI;
    std::string sTextAddr, sAddr, sP1, sP2;
    bool bLF;
  };
  const Case cases[] = {
      {"/_cue/go \"Cue 1\"\r\n", false, "/_cue/go", "/cue/go", "Cue 1", "", true},
      {"/_status", true, "/_status", "/status", "", "", true},
      {"/_status", false, "/_status", "/status", "", "", false},
      {"/_cue/setpos Q2 5000\n", false, "/_cue/setpos", "/cue/setpos", "Q2", "5000", true},
      {"/_cue/setpos   \"a \\\"b\\\" \\tc\\q\"  7 extra\n", false, "/_cue/setpos", "/cue/setpos",
       "a \"b\" \tc\\q", "7", true},
      {"/_cue/go  \"open\n", false, "/_cue/go", "/cue/go", "open", "", true},
      {std::string("/_x y\0z", 7), false, "/_x", "/x", "y", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sBytes);
    const tyOSCFields f = decode(c.sBytes, true, c.bRAI);
    EXPECT_TRUE(f.bOSCTextForm);
    EXPECT_EQ(f.sOSCTextAddress, c.sTextAddr);
    EXPECT_EQ(f.sOSCAddress, c.sAddr);
    EXPECT_EQ(f.sOSCTextParam1, c.sP1);
    EXPECT_EQ(f.sOSCTextParam2, c.sP2);
    // The reply ends with a line feed if the request did, or if it came from a remote app:
    // "/_status" without one gives true only in the row with bRAI set.
    EXPECT_EQ(f.bOSCReplyWithLF, c.bLF);
    // The parameters of a text request stay text, even one like "5000", and the typed lists remain
    // empty.
    EXPECT_EQ(f.nOSCCountS + f.nOSCCountI + f.nOSCCountF, 0);
  }
}

TEST(OSCText, SameBytesWithoutTextAreBinary) {
  const tyOSCFields f = decode("/_cue/go \"Cue 1\"\r\n", false);
  EXPECT_FALSE(f.bOSCTextForm);
  // With no comma to start the type tags, the whole line becomes the address, line end included.
  EXPECT_EQ(f.sOSCAddress, "/_cue/go \"Cue 1\"\r\n");
}

TEST(OSCText, WritesAReplyLine) {
  auto buf = buffer();
  tyOSCFields f;
  f.bOSCTextForm = true;
  f.sOSCTextAddress = "/_cue/statechange";
  f.sOSCTypeTags = "sif";
  f.sOSCString = {"Q \"1\"\\\n\xE2\x82\xAC"};  // the euro sign is 0x80 in the code page
  f.nOSCLong = {2};
  f.fOSCFloat = {-6.5f};
  f.bOSCReplyWithLF = true;
  const int n = buildOSCFieldsMessage(f, buf.data());
  // Strings are quoted and their quotes, backslashes and line feeds escaped, while numbers stand
  // bare. The tag letters choose the values but are not written themselves.
  const std::string want = "/_cue/statechange \"Q \\\"1\\\"\\\\\\n\x80\" 2 -6.5\n";
  // The length counts the zero byte after the line feed.
  EXPECT_EQ(n, static_cast<int>(want.size()) + 1);
  EXPECT_EQ(bytesOf(buf.data(), n), want + std::string(1, '\0'));
  f.sOSCTextAddress.clear();
  // The text form takes its address from sOSCTextAddress; with that empty there is no message and
  // the length is 0.
  EXPECT_EQ(buildOSCFieldsMessage(f, buf.data()), 0);
}

TEST(OSCText, Floats) {
  EXPECT_EQ(oscTextFloat(-10.0f), "-10");
  EXPECT_EQ(oscTextFloat(0.25f), "0.25");
  EXPECT_EQ(oscTextFloat(0.0f), "0");
  // The float nearest to 0.1 is about 0.10000000149, and the digits kept are enough to show it.
  // Trailing zeros and a bare decimal point are dropped, so -10 has neither.
  EXPECT_EQ(oscTextFloat(0.1f), "0.1000000015");
}

TEST(OSCText, EscapesRoundTrip) {
  const std::string s = "a\"b\\c\a\b\t\n\v\f\r d";
  EXPECT_EQ(unescapeOSCText(escapeOSCText(s)), s);
  // An unknown escape and a lone backslash at the end come through unchanged, so no character of
  // the input is lost.
  EXPECT_EQ(unescapeOSCText("\\x\\"), "\\x\\");
}

TEST(OSCText, CodePage) {
  // A character that the code page lacks becomes a question mark, so this direction can lose text.
  EXPECT_EQ(utf8ToAnsi("\xE2\x82\xAC \xC3\xA9 \xE4\xB8\xAD"), "\x80 \xE9 ?");
  // Byte 0x81 has no character assigned in the code page and becomes the code point of the same
  // number.
  EXPECT_EQ(ansiToUtf8("\x80\xE9\x81"), "\xE2\x82\xAC\xC3\xA9\xC2\x81");
}

// ---- Typed messages.
TEST(OSCEntered, ValidAndInvalidTexts) {
  // sAddress and sTags are what was read before the fault: in ",iq" the tags stop at "i", and
  // without a leading slash both stay empty. Type letters are accepted as capitals but stored
  // small, and a decimal comma is read as a point. A lone address and an empty text are both
  // valid.
  struct Case {
    std::string sText;
    bool bValid;
    std::string sAddress, sTags;
  };
  const Case cases[] = {
      {"/x ,si \"a b\" 5", true, "/x", "si"},
      {"/x ,i", false, "/x", "i"},
      {"/x ,iq 1", false, "/x", "i"},
      {"x ,i 1", false, "", ""},
      {"/x", true, "/x", ""},
      {"/x ,s \"open", true, "/x", "s"},
      {"", true, "", ""},
      {"/x ,IF 3 1,5", true, "/x", "if"},
      {"/x ,i abc", false, "/x", "i"},
      {"/x ,f 1.2.3", false, "/x", "f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sText);
    EXPECT_EQ(unpackOSCEnteredString(c.sText), c.bValid);
    // The entered text is kept even when it is refused.
    EXPECT_EQ(grOSCEnteredMsg.sEnteredString, c.sText);
    EXPECT_EQ(grOSCEnteredMsg.sOSCAddress, c.sAddress);
    EXPECT_EQ(grOSCEnteredMsg.sOSCTypeTags, c.sTags);
  }
  ASSERT_TRUE(unpackOSCEnteredString("/x ,si \"a b\" 5"));
  EXPECT_EQ(grOSCEnteredMsg.aArg[0].sString, "a b");
  // aArg is one list in message order whatever the types, unlike the separate lists of
  // tyOSCFields, so the integer after a string has index 1.
  EXPECT_EQ(grOSCEnteredMsg.aArg[1].nLong, 5);
  ASSERT_TRUE(unpackOSCEnteredString("/x ,s \"open"));
  EXPECT_EQ(grOSCEnteredMsg.aArg[0].sString, "open");
  ASSERT_TRUE(unpackOSCEnteredString("/x ,IF 3 1,5"));
  EXPECT_EQ(grOSCEnteredMsg.aArg[1].fFloat, 1.5f);
}

TEST(OSCEntered, BuiltAsLibloBuildsIt) {
  ASSERT_TRUE(unpackOSCEnteredString("/ch/01/mix/on ,i 1"));
  auto buf = buffer();
  const int n = buildOSCComplexMessage(buf.data());
  EXPECT_EQ(bytesOf(buf.data(), n), libloMessage({"/ch/01/mix/on", "i", "1"}));
  ASSERT_TRUE(unpackOSCEnteredString("/ch/01/config/name"));
  // A typed address without arguments gets no tag word: 18 characters and the terminator, padded
  // to 20.
  EXPECT_EQ(buildOSCComplexMessage(buf.data()), 20);
}

TEST(OSCCodec, SmallRoutines) {
  EXPECT_EQ(bigEndianLong(0x01020304u), 0x04030201u);
  EXPECT_EQ(padToFour(0), 0);
  EXPECT_EQ(padToFour(5), 8);
  // A multiple of four is not raised further, so the terminating zero must be counted before
  // padding: a text of 8 characters passes 9 and takes 12 bytes.
  EXPECT_EQ(padToFour(8), 8);
}

TEST(OSCCodec, TextArgumentEndsAtAZeroByte) {
  // A zero byte inside a text would end the text early on the reading side
  // and shift every later argument: the text is written up to it.
  ASSERT_TRUE(unpackOSCEnteredString(std::string("/x ,si \"a\0b\" 7", 14)));
  auto buf = buffer();
  const int n = buildOSCComplexMessage(buf.data());
  // "a" with its zeros takes 4 bytes, so the integer starts at byte 12, where a reader expects it.
  EXPECT_EQ(bytesOf(buf.data(), n), libloMessage({"/x", "si", "a", "7"}));
}
