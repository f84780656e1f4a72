// Serial send strings: the bytes and display of each entry mode, and the
// writes to the port of a logical device.
#include "SerialTestSupport.h"

#include "model/SharedConsts.h"

namespace serialtest {
namespace {

using RS232Send = SerialFixture;

// Formats at most n bytes as two-digit upper-case hex with single spaces between, so {13, 10} with
// n 2 gives "0D 0A". The loop also stops at the vector's end, so a length larger than the buffer
// shows up as a shorter text in the comparison instead of a read past the end.
std::string hexOf(const std::vector<unsigned char>& a, int n) {
  std::string s;
  for (int i = 0; i < n && i < static_cast<int>(a.size()); i++) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02X", a[static_cast<size_t>(i)]);
    s += (i ? " " : "") + std::string(buf);
  }
  return s;
}

// The record that buildSendString(1, 3, true) works on: the tests fill it in here and look for the
// results in the same place.
tyCtrlSend& message() { return aSub[1].aCtrlSend[3]; }

TEST_F(RS232Send, EntryModesGiveTheirBytesAndDisplay) {
  struct Row {
    int nMode;
    const char* sEntered;
    bool bCR, bLF;
    const char* sBytes;    // the message bytes
    const char* sDisplay;  // what buildSendString shows
    const char* sSendString;
  };
  // Mode 0 drops trailing spaces and turns the UTF-8 pair C3 A9 into the single byte E9. In mode 1
  // a lone last digit becomes the high half of its byte ("abc" sends AB C0, shown as "AB C"), and
  // one non-hex character keeps all the text from being sent, leaving just the CR. Mode 2 replaces
  // the control names it knows in either case and sends anything else in brackets literally, so
  // "<<ESC>>" keeps its outer pair as 3C and 3E.
  const Row rows[] = {
      {0, "AB", true, true, "41 42 0D 0A", "41 42 0D 0A", "AB"},
      {0, "AB  ", false, false, "41 42", "41 42", "AB"},
      {0, "caf\xc3\xa9", false, false, "63 61 66 E9", "63 61 66 E9", "caf\xc3\xa9"},
      {0, "   ", true, false, "0D", "0D", ""},
      {1, "0d 0A ff", false, false, "0D 0A FF", "0D 0A FF", ""},
      {1, "abc", false, false, "AB C0", "AB C", ""},
      {1, "41 4G 43", true, false, "0D", "41 4 0D", ""},
      {2, "<stx>X<CR>", false, false, "02 58 0D", "02 58 0D", ""},
      {2, "<XYZ>", false, false, "3C 58 59 5A 3E", "3C 58 59 5A 3E", ""},
      {2, "<HT>", false, false, "3C 48 54 3E", "3C 48 54 3E", ""},
      {2, "A<", false, false, "41 3C", "41 3C", ""},
      {2, "<LF><DC1><cr><TAB><DEL><nul>", false, false, "0A 11 0D 09 7F 00", "0A 11 0D 09 7F 00", ""},
      {2, "<<ESC>>", true, true, "3C 1B 3E 0D 0A", "3C 1B 3E 0D 0A", ""},
      {7, "AB", true, false, "0D", "0D", ""},  // an unknown mode sends no text
  };
  for (const Row& r : rows) {
    tyCtrlSend& m = message();
    // A fresh record for each row: otherwise the "AB" left in sSendString by an earlier row could
    // hide or cause a mismatch in a later one.
    m = tyCtrlSend{};
    m.bRS232Send = true;
    m.nEntryMode = r.nMode;
    m.sEnteredString = r.sEntered;
    m.bAddCR = r.bCR;
    m.bAddLF = r.bLF;
    // Three stale bytes, which the build has to replace and not append to.
    m.pSendBuffer = {9, 9, 9};
    const std::string sDisplay = buildSendString(1, 3, true);
    EXPECT_EQ(sDisplay, r.sDisplay) << r.nMode << " " << r.sEntered;
    EXPECT_EQ(hexOf(message().pSendBuffer, message().nSendBufferLen), r.sBytes) << r.nMode << " " << r.sEntered;
    // hexOf stops at nSendBufferLen, so bytes left over behind the message would be noticed only
    // by this check.
    EXPECT_EQ(message().nSendBufferLen, static_cast<int>(message().pSendBuffer.size()));
    EXPECT_EQ(message().sSendString, r.sSendString) << r.nMode << " " << r.sEntered;
  }
}

TEST_F(RS232Send, NothingToBuildLeavesTheMessageAsItWas) {
  tyCtrlSend& m = message();
  m.bRS232Send = true;
  m.sEnteredString = "";
  m.pSendBuffer = {1, 2};
  m.nSendBufferLen = 2;
  m.sSendString = "old";
  EXPECT_EQ(buildSendString(1, 3, true), "");
  EXPECT_EQ(message().nSendBufferLen, 2);
  EXPECT_EQ(message().sSendString, "old");
  m.bRS232Send = false;
  // With text present again, the cleared bRS232Send is what stops the build.
  m.sEnteredString = "AB";
  EXPECT_EQ(buildSendString(1, 3, true), "");
  EXPECT_EQ(message().sSendString, "old");
  EXPECT_EQ(buildSendString(-1, 3, true), "");
  // The second production's records when bPrimary is 0.
  a2ndSub.ensureSize(4);
  a2ndSub[2].aCtrlSend[0].bRS232Send = true;
  a2ndSub[2].aCtrlSend[0].sEnteredString = "Z";
  // Without the CR, "Z" is the single byte 5A, which the length of 1 below relies on.
  a2ndSub[2].aCtrlSend[0].bAddCR = false;
  EXPECT_EQ(buildSendString(2, 0, false), "5A");
  EXPECT_EQ(a2ndSub[2].aCtrlSend[0].nSendBufferLen, 1);
}

TEST_F(RS232Send, EntryModeTextsAndCodes) {
  EXPECT_EQ(decodeEntryMode(0), "ASCII");
  EXPECT_EQ(decodeEntryMode(1), "Hex");
  EXPECT_EQ(decodeEntryMode(2), "ASCII+CTL");
  EXPECT_EQ(decodeEntryMode(3), "");
  for (const char* s : {"hex", "Hex", "HEX"}) EXPECT_EQ(encodeEntryMode(s), 1) << s;
  EXPECT_EQ(encodeEntryMode("ascii+ctl"), 2);
  EXPECT_EQ(encodeEntryMode("ASCII"), 0);
  // Unknown text falls back to 0, the code for ASCII, whereas decoding an unknown code gives an
  // empty text.
  EXPECT_EQ(encodeEntryMode("binary"), 0);
}

TEST_F(RS232Send, SendsReachTheLineOrSayWhyNot) {
  usePorts(2);
  // Done before startRS232, so that the port fails to open there and "Gone" names a port that is
  // configured but not open.
  pty(1).lockSlave();  // the second port has gone
  useControlMap({{JIX_DEVGRP_CTRL_SEND, JIX_DEVTYPE_RS232_OUT, "Ser", pty(0).sSlave},
                 {JIX_DEVGRP_CTRL_SEND, JIX_DEVTYPE_RS232_OUT, "Gone", gaRS232Control[1].sRS232PortAddress},
                 {JIX_DEVGRP_CTRL_SEND, JIX_DEVTYPE_RS232_OUT, "Dum", "Dummy Serial Port", true}});
  gaRS232Control[0].nBaudRate = 38400;
  gaRS232Control[0].nHandshaking = 0;
  setRS232InOutInds(false);
  startRS232();
  // The receive calls below depend on this port, so the test ends here if it did not open.
  ASSERT_TRUE(serialIsPortOpen(gaRS232Control[0].nSerialPortNo));

  tyCtrlSend& m = message();
  m.bRS232Send = true;
  m.nEntryMode = 2;
  m.sEnteredString = "<STX>go<ETX>";
  m.bAddCR = true;
  buildSendString(1, 3, true);
  EXPECT_EQ(sendRS232Data("Ser", m.pSendBuffer, m.nSendBufferLen), pty(0).sSlave);
  // STX, g, o, ETX and the added CR make the five bytes.
  EXPECT_EQ(pty(0).receive(5), "\x02go\x03\r");
  EXPECT_EQ(sendRS232String("Ser", "caf\xc3\xa9\r"), pty(0).sSlave);
  EXPECT_EQ(pty(0).receive(5), "caf\xe9\r");

  EXPECT_EQ(sendRS232Data("Gone", m.pSendBuffer, m.nSendBufferLen), "<Port not open>");
  EXPECT_EQ(sendRS232String("Gone", "x"), "<Port not open>");
  EXPECT_EQ(sendRS232Data("Dum", m.pSendBuffer, m.nSendBufferLen), "Dummy Serial Port");
  // An unmapped device name and an empty message both return an empty text, unlike a mapped port
  // that is not open.
  EXPECT_EQ(sendRS232Data("Nobody", m.pSendBuffer, m.nSendBufferLen), "");
  EXPECT_EQ(sendRS232Data("Ser", m.pSendBuffer, 0), "");
  EXPECT_EQ(sendRS232String("Ser", ""), "");
  // Sends disabled for this run: the port's name, nothing written.
  gnRS232SendState = 2;
  EXPECT_EQ(sendRS232String("Ser", "nope"), pty(0).sSlave);
  // The disabled state takes precedence over the open check: the same device gave "<Port not
  // open>" above.
  EXPECT_EQ(sendRS232String("Gone", "nope"), gaRS232Control[1].sRS232PortAddress);
  gnRS232SendState = 1;
  EXPECT_EQ(sendRS232String("Ser", "ok"), pty(0).sSlave);
  // Reading "ok" as the next two bytes also shows that the earlier "nope" never reached the line.
  EXPECT_EQ(pty(0).receive(2), "ok");
  // The line goes away under the open port (a cable or adapter pulled): a
  // write it does not take is no message sent.
  pty(0).hangUp();
  EXPECT_EQ(sendRS232String("Ser", "lost"), "");
  EXPECT_EQ(sendRS232Data("Ser", m.pSendBuffer, m.nSendBufferLen), "");
}

}  // namespace
}  // namespace serialtest
