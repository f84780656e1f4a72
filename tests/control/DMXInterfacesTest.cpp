// The USB DMX interfaces: listing and classifying them, opening each kind
// with its set-up, and the label-framed messages.
#include <gtest/gtest.h>

#include "DMXTestSupport.h"

namespace {

using dmxtest::DMXFixture;
using Bytes = std::vector<std::uint8_t>;

// The message is five bytes longer than its data: start byte, label, two length bytes with the low
// one first, then the end byte. 513 data bytes (0x201) give the length bytes 01 02. A caller
// passes another end byte to build a message that must be refused.
Bytes framed(int nLabel, const Bytes& data, std::uint8_t end = 0xE7) {
  Bytes m(data.size() + 5);
  m[0] = 0x7E;
  m[1] = static_cast<std::uint8_t>(nLabel);
  m[2] = static_cast<std::uint8_t>(data.size() & 0xFF);
  m[3] = static_cast<std::uint8_t>(data.size() >> 8);
  std::copy(data.begin(), data.end(), m.begin() + 4);
  m.back() = end;
  return m;
}

// One entry per simulated write, in the order written, so a comparison checks the order of the
// messages as well as their labels.
std::vector<int> labelsWritten(int nDev) {
  std::vector<int> labels;
  for (const tyDmxSimMessage& m : dmxSimWritten(nDev)) labels.push_back(m.nLabel);
  return labels;
}

class DMXInterfaces : public DMXFixture {};

TEST_F(DMXInterfaces, EachDescriptionGivesItsTypeSerialAndPortsAndTheDummyComesLast) {
  // The hex digit A in this reply is no decimal digit, so the last real row expects the numeric
  // serial 0 although the interface is still listed with its type.
  tyDmxSimDevice badSerial = dmxSimDevice("DMX USB PRO", "EN1A");
  badSerial.aSerialReply = {0x1A, 0x00, 0x00, 0x00};
  useInterfaces({dmxSimDevice("DMX USB PRO", "EN123456"), dmxSimDevice("DMX USB PRO Mk2", "EN000042"),
                 dmxSimDevice("USB <-> Serial", "A600"), dmxSimDevice("USB-RS485 Cable", "FT1"),
                 dmxSimDevice("dmx usb pro", "EN9"), dmxSimDevice("USB-RS48", "FT2"), badSerial});
  struct Row {
    const char* sName;
    int nType, nNumSerial, nPorts;
  };
  // Rows stand in the order the interfaces were given, with the Dummy appended at index 7. The
  // lower-case name and "USB-RS48", one character short of the cable's prefix, both get type 0:
  // the match is case-sensitive and needs the whole name part.
  const Row rows[] = {{"DMX USB PRO", 2, 123456, 1}, {"DMX USB PRO Mk2", 3, 42, 2}, {"USB <-> Serial", 1, 0, 1},
                      {"USB-RS485 Cable", 4, 0, 1},  {"dmx usb pro", 0, 0, 1},      {"USB-RS48", 0, 0, 1},
                      {"DMX USB PRO", 2, 0, 1},      {"Dummy DMX Port", 0, 0, 1}};
  // An assertion, not an expectation, because the loop below indexes eight entries.
  ASSERT_EQ(gnDMXDevs, 8);
  for (int i = 0; i < 8; i++) {
    const tyDMXDevice& d = gaDMXDevice[static_cast<size_t>(i)];
    EXPECT_EQ(d.sName, rows[i].sName) << i;
    EXPECT_EQ(d.nDMXDevType, rows[i].nType) << i;
    EXPECT_EQ(d.nNumSerial, rows[i].nNumSerial) << i;
    EXPECT_EQ(d.nPorts, rows[i].nPorts) << i;
    EXPECT_EQ(d.bDummy, i == 7) << i;
    // The Dummy has no place in the library's own numbering, hence -1. For the others the list
    // index and the library's index agree.
    EXPECT_EQ(d.nFTDevIndex, i == 7 ? -1 : i);
  }
  EXPECT_FALSE(dmxSimIsOpen(0)) << "the serial is read and the interface closed again";
}

TEST_F(DMXInterfaces, WithoutTheLibraryOnlyTheDummyIsListed) {
  useInterfaces({dmxSimDevice("DMX USB PRO", "EN1")});
  // The simulated interface is still there; the flag alone hides it. Loading again must replace
  // the earlier list, or the count would not be 1.
  gbFTD2XXAvailable = false;
  loadArrayDMXDevs();
  ASSERT_EQ(gnDMXDevs, 1);
  EXPECT_TRUE(gaDMXDevice[0].bDummy);
  EXPECT_EQ(gaDMXDevice[0].nPorts, 1);
  EXPECT_EQ(gaDMXDevice[0].sName, "Dummy DMX Port");
}

TEST_F(DMXInterfaces, EachKindIsOpenedWithTheSetUpItNeeds) {
  useInterfaces({dmxSimDevice("DMX USB PRO", "EN1"), dmxSimDevice("DMX USB PRO Mk2", "EN2"),
                 dmxSimDevice("USB <-> Serial", "A1"), dmxSimDevice("USB-RS485 Cable", "A2"),
                 dmxSimDevice("Some Other Chip", "A3")});
  const std::vector<std::string> kLabelOpen{"open", "timeouts 120 100", "purge 1"};
  const std::vector<std::string> kLineOpen{"open",   "timeouts 120 100", "purge 1", "reset", "divisor 12",
                                           "line 8 2 0", "flow 0",        "rts 0",   "purge 2", "purge 1"};
  struct Row {
    int nDev;
    std::vector<std::string> calls;
    std::vector<int> labels;  // -2: raw bytes on a line that frames nothing
  };
  // The unrecognised chip in the last row goes through the same calls as a label interface, yet
  // its three writes are seen as raw bytes: header, data and end of one request.
  const Row rows[] = {{0, kLabelOpen, {3, 10, 14}},
                      {1, kLabelOpen, {3, 10, 14, 13, 235}},
                      {2, kLineOpen, {-2, -2, -2}},
                      {3, kLineOpen, {-2, -2, -2}},
                      {4, kLabelOpen, {-2, -2, -2}}};
  for (const Row& r : rows) {
    const int h = FTDI_OpenDevice(r.nDev);
    EXPECT_NE(h, 0) << r.nDev;
    // Compared before FT_Close, which would add a "close" to the list.
    EXPECT_EQ(dmxSimCalls(r.nDev), r.calls) << r.nDev;
    EXPECT_EQ(labelsWritten(r.nDev), r.labels) << r.nDev;
    FT_Close(h);
  }
  // The two-port set-up: the access key's four bytes, then 1, 1.
  const std::vector<tyDmxSimMessage> w = dmxSimWritten(1);
  // Indices 3 and 4 are the messages labelled 13 and 235 in the row for interface 1.
  EXPECT_EQ(w[3].data.size(), 4u);
  EXPECT_EQ(w[4].data, (Bytes{1, 1}));
  // On a line the parameters request goes out as it stands: header, data, end.
  const std::vector<tyDmxSimMessage> line = dmxSimWritten(2);
  EXPECT_EQ(line[0].data, (Bytes{0x7E, 3, 2, 0}));
  EXPECT_EQ(line[1].data, (Bytes{0, 0}));
  EXPECT_EQ(line[2].data, (Bytes{0xE7}));
}

TEST_F(DMXInterfaces, AnOpenIsTriedThreeTimesAndALabelInterfaceThatDoesNotAnswerIsClosedAgain) {
  tyDmxSimDevice late = dmxSimDevice("USB <-> Serial", "A1");
  // Two failures leave the third try to succeed; three use up every try, and the result is handle
  // 0.
  late.nFailOpens = 2;
  tyDmxSimDevice never = dmxSimDevice("USB <-> Serial", "A2");
  never.nFailOpens = 3;
  useInterfaces({late, never, dmxSimDevice("DMX USB PRO", "EN3")});
  const int h = FTDI_OpenDevice(0);
  EXPECT_NE(h, 0);
  const std::vector<std::string> calls = dmxSimCalls(0);
  // Without three entries, begin() + 3 below would run past the end of the list.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3),
            (std::vector<std::string>{"open failed", "open failed", "open"}));
  FT_Close(h);
  EXPECT_EQ(FTDI_OpenDevice(1), 0);
  EXPECT_EQ(dmxSimCalls(1), (std::vector<std::string>{"open failed", "open failed", "open failed"}));
  dmxSimDropNextReply(2);  // the parameters reply never comes
  EXPECT_EQ(FTDI_OpenDevice(2), 0);
  EXPECT_EQ(dmxSimCalls(2).back(), "close");
  EXPECT_FALSE(dmxSimIsOpen(2));
}

TEST_F(DMXInterfaces, AMessageIsWrittenAsHeaderDataAndEndByte) {
  useInterfaces({dmxSimDevice("Some Other Chip", "A3")});
  FT_HANDLE h = 0;
  // Opened directly rather than through FTDI_OpenDevice, so no set-up requests mix with the
  // message under test.
  ASSERT_EQ(FT_Open(0, &h), FT_OK);
  dmxSimClearWritten(0);
  // Start code and 512 channels, so the index is the channel number. 513 is 0x201, which the
  // header carries as 01 02.
  Bytes frame(513, 0);
  frame[1] = 255;
  ASSERT_TRUE(FTDI_SendData(h, 6, frame.data(), 513));
  const std::vector<tyDmxSimMessage> w = dmxSimWritten(0);
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[0].data, (Bytes{0x7E, 0x06, 0x01, 0x02}));
  EXPECT_EQ(w[1].data, frame);
  EXPECT_EQ(w[2].data, (Bytes{0xE7}));
  FT_Close(h);
  EXPECT_FALSE(FTDI_SendData(h, 6, frame.data(), 513)) << "a closed handle writes nothing";
}

TEST_F(DMXInterfaces, ReceivingFindsItsLabelAndRefusesLengthsAndEndsOutOfTheFrame) {
  useInterfaces({dmxSimDevice("DMX USB PRO", "EN1")});
  const int h = FTDI_OpenDevice(0);
  ASSERT_NE(h, 0);
  std::uint8_t b[8] = {};
  // Noise, a start byte followed by another start byte, and a message of
  // another label are passed over.
  Bytes in{0x00, 0x7E};
  // The stream is 00 7E, then 7E 02 02 00 09 09 E7, then 7E 0A 04 00 01 02 03 04 E7. A reader that
  // took the second 7E for a label would lose its place.
  const Bytes other = framed(2, {9, 9}), wanted = framed(10, {1, 2, 3, 4});
  in.insert(in.end(), other.begin(), other.end());
  in.insert(in.end(), wanted.begin(), wanted.end());
  dmxSimInject(0, in);
  ASSERT_TRUE(FTDI_ReceiveData(h, 10, b, 4));
  EXPECT_EQ(b[3], 4);
  // Label and end byte are right here, so the length alone causes the refusal.
  dmxSimInject(0, framed(10, Bytes(515, 1)));
  EXPECT_FALSE(FTDI_ReceiveData(h, 10, b, 4)) << "515 data bytes";
  // Drops whatever the refused message left waiting, so that the next call meets only the message
  // with the wrong end byte.
  FT_Purge(h, FT_PURGE_RX);
  dmxSimInject(0, framed(10, {1, 2, 3, 4}, 0x00));
  EXPECT_FALSE(FTDI_ReceiveData(h, 10, b, 4)) << "a wrong end byte";
  EXPECT_FALSE(FTDI_ReceiveData(h, 10, b, 4)) << "nothing more comes";
  FT_Close(h);
}

TEST_F(DMXInterfaces, ReadingOneInputMessageGivesItsLengthNothingOrAFailure) {
  useInterfaces({dmxSimDevice("DMX USB PRO", "EN1")});
  const int h = FTDI_OpenDevice(0);
  ASSERT_NE(h, 0);
  std::vector<std::uint8_t> buf(1000);
  EXPECT_EQ(DMX_USBRead(0, buf.data(), 1000), -1);
  EXPECT_EQ(DMX_USBRead(h, buf.data(), 1000), 0) << "nothing waits";
  // Two bytes come before the channels, so channel c is at c + 1 here and at c + 5 in the whole
  // message: channel 1 is buf[6]. The total is 4 + 514 + 1 = 519.
  Bytes frame(514, 0);
  frame[2] = 77;  // channel 1
  dmxSimInject(0, framed(5, frame, 0x00));
  EXPECT_EQ(DMX_USBRead(h, buf.data(), 1000), -1) << "an end byte other than E7";
  // The stray byte costs one failed read, but must not take the good message behind it along.
  dmxSimInject(0, {0x11});
  dmxSimInject(0, framed(5, frame));
  EXPECT_EQ(DMX_USBRead(h, buf.data(), 1000), -1) << "a byte that starts no message";
  ASSERT_EQ(DMX_USBRead(h, buf.data(), 1000), 519) << "the next message is found again";
  EXPECT_EQ(buf[1], 5);
  EXPECT_EQ(buf[6], 77);
  dmxSimInject(0, framed(5, frame));
  EXPECT_EQ(DMX_USBRead(h, buf.data(), 100), -1) << "longer than the buffer";
  FT_Close(h);
}

TEST_F(DMXInterfaces, TheBaselineTakesOneFullFrameOfTheInput) {
  useInterfaces({dmxSimDevice("DMX USB PRO", "EN1")});
  const int h = FTDI_OpenDevice(0);
  ASSERT_NE(h, 0);
  // The first and last channels mark both ends of the frame: 1 + 5 = 6 and 512 + 5 = 517 in the
  // stored message.
  dmxSimSetInput(0, 1, 10);
  dmxSimSetInput(0, 512, 200);
  EXPECT_FALSE(getDMXCurrValues(0));
  ASSERT_TRUE(getDMXCurrValues(h));
  EXPECT_EQ(grDMXInCurr.a[6], 10);
  EXPECT_EQ(grDMXInCurr.a[517], 200);
  RequestSendDMXonChangeOnly(h);
  const std::vector<tyDmxSimMessage> w = dmxSimWritten(0);
  // Counted from the end because opening has already written its own requests; the size check
  // keeps the unsigned size() - 2 from wrapping.
  ASSERT_GE(w.size(), 2u);
  EXPECT_EQ(w[w.size() - 2].nLabel, 8);
  EXPECT_EQ(w[w.size() - 2].data, (Bytes{0}));
  EXPECT_EQ(w.back().data, (Bytes{1}));
  FT_Close(h);
}

// A frame of 511 channels with its end byte is as long as a whole frame
// without it: it is no full frame, and its end byte no level of channel 512.
TEST_F(DMXInterfaces, ABaselineFrameShortOfTheLastChannelIsNoFullFrame) {
  tyDmxSimDevice d = dmxSimDevice("DMX USB PRO", "EN1");
  // The message is 4 + 2 + 511 + 1 = 518 bytes, which puts its end byte at index 517, the place of
  // channel 512. A check on the byte count alone would accept it.
  d.nInputSlots = 511;
  useInterfaces({d});
  const int h = FTDI_OpenDevice(0);
  ASSERT_NE(h, 0);
  dmxSimSetInput(0, 1, 10);
  // The buffer is global and may hold a level from an earlier baseline. Cleared, it would show a
  // stored end byte as 231.
  grDMXInCurr.a[517] = 0;
  EXPECT_FALSE(getDMXCurrValues(h));
  EXPECT_EQ(grDMXInCurr.a[517], 0) << "channel 512 took the message's end byte";
  FT_Close(h);
}

TEST_F(DMXInterfaces, AnInterfaceIsFoundByNameAndSerialOrTheDummy) {
  useInterfaces({dmxSimDevice("DMX USB PRO", "EN000111"), dmxSimDevice("DMX USB PRO", "EN000222"),
                 dmxSimDevice("USB <-> Serial", "A1")});
  // An empty name finds nothing, even with both serials matching and the Dummy allowed.
  EXPECT_EQ(getDMXDevPtr("", "EN000111", 111, true), -1);
  EXPECT_EQ(getDMXDevPtr("DMX USB PRO", "", 222, false), 1) << "the numeric serial first";
  // No interface has the number 999, so the text decides.
  EXPECT_EQ(getDMXDevPtr("DMX USB PRO", "EN000111", 999, false), 0) << "then the serial text";
  EXPECT_EQ(getDMXDevPtr("USB <-> Serial", "A1", 0, false), 2);
  EXPECT_EQ(getDMXDevPtr("Gone", "X", 0, false), -1);
  // Three interfaces are listed, so the Dummy is at index 3. It is given only when the last
  // argument allows it; the same search without it gives -1.
  EXPECT_EQ(getDMXDevPtr("Gone", "X", 0, true), 3) << "the Dummy";
  EXPECT_EQ(getDMXNumSerialForStrSerial("EN000222"), 222);
  // Empty or unknown text gives 0, the same value that interfaces without a numeric serial carry.
  EXPECT_EQ(getDMXNumSerialForStrSerial(""), 0);
  EXPECT_EQ(getDMXNumSerialForStrSerial("nope"), 0);
}

}  // namespace
