// The serial layer against pseudo-terminal pairs: the layer opens the slave
// as a port, the test writes and reads the master.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PtyPair.h"
#include "platform/net/Serial.h"

namespace {

using jixtest::PtyPair;

// Reads from the port until n bytes have come, within a generous deadline.
std::string readPort(int nPortNo, size_t n) {
  std::string s;
  for (int nTries = 0; s.size() < n && nTries < 500; nTries++) {
    const int nWaiting = serialBytesWaiting(nPortNo);
    if (nWaiting == 0) {
      usleep(10000);
      continue;
    }
    std::vector<unsigned char> buf(static_cast<size_t>(nWaiting));
    const int r = serialReadBytes(nPortNo, buf.data(), nWaiting);
    s.append(reinterpret_cast<const char*>(buf.data()), static_cast<size_t>(r > 0 ? r : 0));
  }
  return s;
}

class SerialLayer : public ::testing::Test {
protected:
  void TearDown() override {
    serialCloseAllPorts();
    unsetenv("JIX_SERIAL_EXTRA_PORTS");
    unsetenv("JIX_SERIAL_NO_SYSTEM_PORTS");
  }
};

TEST_F(SerialLayer, BytesFromTheLineArriveUnchangedInRawMode) {
  PtyPair pty;
  ASSERT_FALSE(pty.sSlave.empty());
  ASSERT_TRUE(serialOpenPort(7, pty.sSlave, tySerialSettings{}));
  EXPECT_TRUE(serialIsPortOpen(7));
  // A cooked line would turn CR into LF, echo, and hold the bytes back until
  // a line end; raw mode hands over every byte as sent.
  pty.send(std::string("AB\r\nCD\r\x01\x7f\xff", 10));
  EXPECT_EQ(readPort(7, 10), std::string("AB\r\nCD\r\x01\x7f\xff", 10));
  EXPECT_EQ(pty.receive(1, 3), "");  // nothing echoed
  EXPECT_EQ(serialBytesWaiting(7), 0);
}

TEST_F(SerialLayer, WrittenBytesReachTheOtherEndAsWritten) {
  PtyPair pty;
  tySerialSettings s;
  s.nBaudRate = 19200;
  s.nParity = 2;
  s.nDataBits = 7;
  s.fStopBits = 2.0f;
  s.nHandshaking = 1;
  ASSERT_TRUE(serialOpenPort(3, pty.sSlave, s));
  const unsigned char aBytes[] = {0x02, 'X', 0x0D, 0x0A};
  EXPECT_EQ(serialWriteBytes(3, aBytes, 4), 4);
  EXPECT_EQ(pty.receive(4), std::string("\x02X\r\n"));  // no LF-to-CRLF on output
  EXPECT_EQ(serialWriteText(3, std::string("ok\0never", 8)), 2);
  EXPECT_EQ(pty.receive(2), "ok");
}

TEST_F(SerialLayer, EveryHandshakeAndAnOddBaudRateOpenOnAPseudoTerminal) {
  for (int nHandshaking = 0; nHandshaking <= 3; nHandshaking++) {
    for (int nBaud : {9600, 115200, 250000}) {
      PtyPair pty;
      tySerialSettings s;
      s.nHandshaking = nHandshaking;
      s.nBaudRate = nBaud;
      s.nParity = nHandshaking + 1;  // odd, even, mark, space
      EXPECT_TRUE(serialOpenPort(1, pty.sSlave, s)) << nHandshaking << " " << nBaud;
      EXPECT_TRUE(serialSetRTS(1));
      EXPECT_TRUE(serialSetDTR(1));
      serialClosePort(1);
      EXPECT_FALSE(serialIsPortOpen(1));
    }
  }
}

// Each modem line ends as its setting says whatever the open left it at
// (the kernel raises both): "DTR Enable" off lowers DTR, and RTS follows
// "RTS Enable" unless the handshaking holds it on or drives it.
TEST(SerialLines, EachModemLineIsSetAsItsSettingSays) {
  using L = tySerialLine;
  const struct {
    int nHandshaking, nRTSEnable, nDTREnable;
    L rts, dtr;
  } rows[] = {
      {0, 0, 0, L::kLow, L::kLow},  {0, 1, 0, L::kHigh, L::kLow},           {0, 0, 1, L::kLow, L::kHigh},
      {1, 0, 0, L::kHigh, L::kLow}, {1, 1, 1, L::kHigh, L::kHigh},          {2, 0, 0, L::kFlowControlled, L::kLow},
      {2, 1, 1, L::kFlowControlled, L::kHigh}, {3, 0, 0, L::kLow, L::kLow}, {3, 1, 0, L::kHigh, L::kLow},
      {3, 0, 1, L::kLow, L::kHigh},
  };
  for (const auto& row : rows) {
    tySerialSettings s;
    s.nHandshaking = row.nHandshaking;
    s.nRTSEnable = row.nRTSEnable;
    s.nDTREnable = row.nDTREnable;
    const tySerialLines lines = serialLinesFor(s);
    EXPECT_EQ(lines.rts, row.rts) << row.nHandshaking << " RTS " << row.nRTSEnable;
    EXPECT_EQ(lines.dtr, row.dtr) << row.nHandshaking << " DTR " << row.nDTREnable;
  }
}

TEST_F(SerialLayer, AnOpenPortIsHeldExclusively) {
  PtyPair pty;
  ASSERT_TRUE(serialOpenPort(1, pty.sSlave, tySerialSettings{}));
  EXPECT_FALSE(serialOpenPort(2, pty.sSlave, tySerialSettings{}));
  EXPECT_FALSE(serialIsPortOpen(2));
  serialClosePort(1);
  EXPECT_TRUE(serialOpenPort(2, pty.sSlave, tySerialSettings{}));
}

TEST_F(SerialLayer, ClosedAndUnknownNumbersDoNothing) {
  unsigned char b = 0;
  EXPECT_FALSE(serialIsPortOpen(0));
  EXPECT_EQ(serialBytesWaiting(42), 0);
  EXPECT_EQ(serialReadBytes(42, &b, 1), -1);
  EXPECT_EQ(serialWriteBytes(42, &b, 1), -1);
  EXPECT_FALSE(serialOpenPort(5, "/nonexistent/tty", tySerialSettings{}));
  EXPECT_FALSE(serialIsPortOpen(5));
}

TEST_F(SerialLayer, AWriteThePortCannotTakeGivesUpAndLaterOnesGoThrough) {
  PtyPair pty;
  tySerialSettings s;
  s.nHandshaking = 3;  // XON/XOFF: a received XOFF stops output
  ASSERT_TRUE(serialOpenPort(1, pty.sSlave, s));
  pty.send("\x13");
  // The XOFF takes effect when the line discipline has read it: write single
  // bytes until one is refused (every write returns at its deadline).
  const unsigned char x = 'x';
  int nAccepted = 0;
  bool bRefused = false;
  for (int nTries = 0; nTries < 50 && !bRefused; nTries++) {
    const int n = serialWriteBytes(1, &x, 1);
    if (n == 0) bRefused = true;
    else nAccepted += n;
    usleep(10000);
  }
  ASSERT_TRUE(bRefused);
  pty.send("\x11");  // XON: output flows again
  const unsigned char y = 'y';
  int nSent = 0;
  for (int nTries = 0; nTries < 50 && nSent == 0; nTries++) nSent = serialWriteBytes(1, &y, 1);
  EXPECT_EQ(nSent, 1);
  EXPECT_EQ(pty.receive(static_cast<size_t>(nAccepted) + 1), std::string(static_cast<size_t>(nAccepted), 'x') + "y");
}

TEST_F(SerialLayer, ListingTakesTheTestPathsAndSkipsAbsentOnes) {
  PtyPair a, b;
  const std::string sList = a.sSlave + ":/nonexistent/ttyX:" + b.sSlave;
  setenv("JIX_SERIAL_NO_SYSTEM_PORTS", "1", 1);
  setenv("JIX_SERIAL_EXTRA_PORTS", sList.c_str(), 1);
  const std::vector<std::string> aPorts = serialListPorts();
  ASSERT_EQ(aPorts.size(), 2u);
  EXPECT_EQ(aPorts[0], a.sSlave);
  EXPECT_EQ(aPorts[1], b.sSlave);
  EXPECT_TRUE(serialProbePort(a.sSlave));
  EXPECT_FALSE(serialProbePort("/nonexistent/ttyX"));
  // A file that is no terminal is not a port.
  EXPECT_FALSE(serialProbePort("/dev/null"));
}

TEST_F(SerialLayer, AnsiTextIsOneBytePerCharacter) {
  EXPECT_EQ(serialToAnsi("AB\r"), "AB\r");
  EXPECT_EQ(serialToAnsi("caf\xc3\xa9"), "caf\xe9");         // e acute
  EXPECT_EQ(serialToAnsi("\xe2\x82\xac"), "\x80");           // euro sign
  EXPECT_EQ(serialToAnsi("\xe2\x98\x83 x"), "? x");          // not in the code page
  EXPECT_EQ(serialToAnsi("\xff"), "?");                      // not UTF-8
}

}  // namespace
