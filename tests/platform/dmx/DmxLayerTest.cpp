// The USB-DMX layer: the FTDI-style calls on simulated interfaces (listing,
// set-up calls, framed messages, the receive ring, Open DMX frames, DMX
// input, fault hooks) and the binding of the real library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/dmx/Dmx.h"
#include "platform/dmx/DmxBackend.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Five bytes surround the data: 0x7E, the label, the length low byte first, and 0xE7 at the end.
// For 513 data bytes the length bytes are 0x01 and 0x02, and the whole message is 518 bytes.
Bytes framed(int nLabel, const Bytes& data) {
  Bytes m(data.size() + 5);
  m[0] = 0x7E;
  m[1] = static_cast<std::uint8_t>(nLabel);
  m[2] = static_cast<std::uint8_t>(data.size() & 0xFF);
  m[3] = static_cast<std::uint8_t>(data.size() >> 8);
  std::copy(data.begin(), data.end(), m.begin() + 4);
  m.back() = 0xE7;
  return m;
}

// Writes a framed message in the three writes the program makes.
void writeInThree(FT_HANDLE h, int nLabel, const Bytes& data) {
  const Bytes m = framed(nLabel, data);
  unsigned n = 0;
  // The begin and end calls bracket the three writes as one message. The test with two writing
  // threads depends on this: without it, one thread's header could be followed by the other's
  // data.
  FT_BeginMessage(h);
  ASSERT_EQ(FT_Write(h, m.data(), 4, &n), FT_OK);
  ASSERT_EQ(FT_Write(h, m.data() + 4, static_cast<unsigned>(data.size()), &n), FT_OK);
  ASSERT_EQ(FT_Write(h, m.data() + 4 + data.size(), 1, &n), FT_OK);
  FT_EndMessage(h);
}

// Takes just what is queued now, so the read has no reason to wait for its timeout. Tests call
// this straight after a write, which means a simulated reply must already be queued when the last
// write returns.
Bytes readAll(FT_HANDLE h) {
  unsigned nWaiting = 0;
  EXPECT_EQ(FT_GetQueueStatus(h, &nWaiting), FT_OK);
  Bytes b(nWaiting);
  unsigned nRead = 0;
  if (nWaiting) {
    EXPECT_EQ(FT_Read(h, b.data(), nWaiting, &nRead), FT_OK);
  }
  b.resize(nRead);
  return b;
}

// Sets up four simulated interfaces, and the tests pick them by index: 0 is the Pro, 1 the Mk2 and
// 2 the Open DMX line. The list is built here, before a test opens anything.
class DmxLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    tyDmxSimDevice pro = dmxSimDevice("DMX USB PRO", "EN123456");
    tyDmxSimDevice mk2 = dmxSimDevice("DMX USB PRO Mk2", "EN654321");
    tyDmxSimDevice open = dmxSimDevice("USB <-> Serial", "A6008XYZ");
    tyDmxSimDevice other = dmxSimDevice("FT232R USB UART", "");
    dmxSimUse({pro, mk2, open, other});
    unsigned n = 0;
    ASSERT_EQ(FT_CreateDeviceInfoList(&n), FT_OK);
    ASSERT_EQ(n, 4u);
  }
  void TearDown() override { FT_FreeLibrary(); }
  FT_HANDLE open(int nIndex) {
    FT_HANDLE h = 0;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot be
    // used in a function that returns a handle.
    EXPECT_EQ(FT_Open(nIndex, &h), FT_OK);
    EXPECT_NE(h, 0);
    return h;
  }
};

TEST_F(DmxLayer, ListsTheInterfacesInOrderWithDescriptionAndSerial) {
  unsigned n = 0;
  ASSERT_EQ(FT_ListDevices(&n, nullptr, FT_LIST_NUMBER_ONLY), FT_OK);
  EXPECT_EQ(n, 4u);
  const char* expected[][2] = {
      {"DMX USB PRO", "EN123456"}, {"DMX USB PRO Mk2", "EN654321"}, {"USB <-> Serial", "A6008XYZ"}, {"FT232R USB UART", ""}};
  for (unsigned i = 0; i < 4; i++) {
    char sSerial[128], sDescr[256];
    ASSERT_EQ(FT_GetDeviceInfoDetail(i, nullptr, nullptr, nullptr, nullptr, sSerial, sDescr, nullptr), FT_OK);
    EXPECT_STREQ(sDescr, expected[i][0]);
    EXPECT_STREQ(sSerial, expected[i][1]);
  }
  char s1[128], s2[256];
  // Index 4 is one past the last of the four interfaces; a refused open must leave the handle at
  // 0.
  EXPECT_NE(FT_GetDeviceInfoDetail(4, nullptr, nullptr, nullptr, nullptr, s1, s2, nullptr), FT_OK);
  FT_HANDLE h = 0;
  EXPECT_NE(FT_Open(4, &h), FT_OK);
  EXPECT_EQ(h, 0);
}

TEST_F(DmxLayer, AMessageWrittenInThreeWritesIsAnsweredWhole) {
  const FT_HANDLE h = open(0);
  ASSERT_EQ(FT_SetTimeouts(h, 120, 100), FT_OK);
  writeInThree(h, 3, {0, 0});
  EXPECT_EQ(readAll(h), framed(3, {0x2C, 0x01, 9, 1, 40}));
  writeInThree(h, 10, {0, 0});
  // Serial EN123456 gives the digit pairs 12 34 56; sent low byte first and filled up to four
  // bytes they become 56 34 12 00.
  EXPECT_EQ(readAll(h), framed(10, {0x56, 0x34, 0x12, 0x00})) << "the serial's digits as BCD, low byte first";
  // A Pro does not answer the hardware query; a Mk2 answers 2.
  writeInThree(h, 14, {0, 0});
  EXPECT_TRUE(readAll(h).empty());
  const FT_HANDLE h2 = open(1);
  writeInThree(h2, 14, {0, 0});
  EXPECT_EQ(readAll(h2), framed(14, {2}));
  const std::vector<tyDmxSimMessage> w = dmxSimWritten(0);
  // The unanswered label 14 is recorded as well, while the one sent to the Mk2 is kept under index
  // 1. Nine writes count as three messages.
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[0].nLabel, 3);
  EXPECT_EQ(w[1].nLabel, 10);
  EXPECT_EQ(w[2].nLabel, 14);
  // The call log holds the open and the timeouts; writes, reads and queue queries leave no entry
  // in it.
  EXPECT_EQ(dmxSimCalls(0), (std::vector<std::string>{"open", "timeouts 120 100"}));
}

TEST_F(DmxLayer, AReadWaitsForTheBytesAskedForAndReturnsWhatCameByTheDeadline) {
  const FT_HANDLE h = open(0);
  // The read limit of 50 ms is longer than the 10 ms the other thread sleeps, so the bytes come
  // within the first read's wait.
  ASSERT_EQ(FT_SetTimeouts(h, 50, 100), FT_OK);
  std::thread later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    dmxSimInject(0, {1, 2, 3});
  });
  std::uint8_t b[8] = {};
  unsigned nRead = 0;
  // Three bytes arrive after the read began: the read has them.
  ASSERT_EQ(FT_Read(h, b, 3, &nRead), FT_OK);
  later.join();
  EXPECT_EQ(nRead, 3u);
  EXPECT_EQ(b[2], 3);
  dmxSimInject(0, {9});
  // Four bytes are asked for and one is there. The status is still FT_OK, so a caller has to look
  // at the count to notice a short read.
  ASSERT_EQ(FT_Read(h, b, 4, &nRead), FT_OK);
  EXPECT_EQ(nRead, 1u) << "a short read gives what came";
  EXPECT_EQ(b[0], 9);
}

TEST_F(DmxLayer, AReceivePurgeEmptiesTheQueue) {
  const FT_HANDLE h = open(0);
  dmxSimInject(0, {1, 2, 3, 4});
  unsigned n = 0;
  ASSERT_EQ(FT_GetQueueStatus(h, &n), FT_OK);
  EXPECT_EQ(n, 4u);
  ASSERT_EQ(FT_Purge(h, FT_PURGE_RX), FT_OK);
  ASSERT_EQ(FT_GetQueueStatus(h, &n), FT_OK);
  EXPECT_EQ(n, 0u);
}

TEST_F(DmxLayer, WritersOfOneHandleOnTwoThreadsLeaveEveryMessageWhole) {
  const FT_HANDLE h = open(1);
  // Each label has its own fill value, so a message that mixes bytes of the two threads matches
  // neither count below.
  const Bytes frame(513, 7), port2(513, 9);
  constexpr int kEach = 300;
  std::thread a([&] {
    for (int i = 0; i < kEach; i++) writeInThree(h, 6, frame);
  });
  std::thread b([&] {
    for (int i = 0; i < kEach; i++) writeInThree(h, 159, port2);
  });
  a.join();
  b.join();
  const std::vector<tyDmxSimMessage> w = dmxSimWritten(1);
  // The total of 600 rules out split or stray messages, and the two counts of 300 rule out damaged
  // ones.
  ASSERT_EQ(w.size(), 2u * kEach);
  int n6 = 0, n159 = 0;
  for (const tyDmxSimMessage& m : w) {
    if (m.nLabel == 6 && m.data == frame) n6++;
    if (m.nLabel == 159 && m.data == port2) n159++;
  }
  EXPECT_EQ(n6, kEach);
  EXPECT_EQ(n159, kEach);
}

TEST_F(DmxLayer, AnOpenDmxLineTakesTheSetUpAndRecordsTheBytesAfterEachBreakAsAFrame) {
  const FT_HANDLE h = open(2);
  unsigned n = 0;
  // Written before any break, these bytes belong to no frame. They look like the start of a framed
  // message, but this line records them as they are, under label -2.
  const std::uint8_t raw[2] = {0x7E, 3};
  ASSERT_EQ(FT_Write(h, raw, 2, &n), FT_OK);
  EXPECT_EQ(n, 2u);
  ASSERT_EQ(FT_ResetDevice(h), FT_OK);
  ASSERT_EQ(FT_SetDivisor(h, 12), FT_OK);
  ASSERT_EQ(FT_SetDataCharacteristics(h, FT_BITS_8, FT_STOP_BITS_2, FT_PARITY_NONE), FT_OK);
  ASSERT_EQ(FT_SetFlowControl(h, FT_FLOW_NONE, 0, 0), FT_OK);
  ASSERT_EQ(FT_ClrRts(h), FT_OK);
  ASSERT_EQ(FT_Purge(h, FT_PURGE_TX), FT_OK);
  for (int f = 0; f < 2; f++) {
    // The break starts a new frame, and the start code and the 512 levels, sent in two writes, are
    // joined into one record of 513 bytes. No break follows the second frame, yet it must be in
    // the record too.
    ASSERT_EQ(FT_SetBreakOn(h), FT_OK);
    ASSERT_EQ(FT_SetBreakOff(h), FT_OK);
    const std::uint8_t start = 0;
    Bytes levels(512, static_cast<std::uint8_t>(f + 1));
    ASSERT_EQ(FT_Write(h, &start, 1, &n), FT_OK);
    ASSERT_EQ(FT_Write(h, levels.data(), 512, &n), FT_OK);
    EXPECT_EQ(n, 512u);
  }
  const std::vector<tyDmxSimMessage> w = dmxSimWritten(2);
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[0].nLabel, -2);
  EXPECT_EQ(w[0].data, Bytes(raw, raw + 2));
  for (int f = 0; f < 2; f++) {
    EXPECT_EQ(w[1 + f].nLabel, -1);
    ASSERT_EQ(w[1 + f].data.size(), 513u);
    EXPECT_EQ(w[1 + f].data[0], 0);
    EXPECT_EQ(w[1 + f].data[512], f + 1);
  }
  EXPECT_EQ(dmxSimCalls(2), (std::vector<std::string>{"open", "reset", "divisor 12", "line 8 2 0", "flow 0", "rts 0",
                                                      "purge 2", "break on", "break off", "break on", "break off"}));
}

TEST_F(DmxLayer, TheInputAnswersAFrameRequestAndThenReportsChangesByBlock) {
  const FT_HANDLE h = open(0);
  dmxSimSetInput(0, 1, 200);  // before any mode is chosen nothing is sent
  EXPECT_TRUE(readAll(h).empty());
  writeInThree(h, 8, {0});
  Bytes frame = readAll(h);
  // 514 data bytes and 5 of framing. The data starts at byte 4 with one byte ahead of the start
  // code, so channel n is at byte 5 + n and channel 512 at byte 517, just before the end byte.
  ASSERT_EQ(frame.size(), 519u);
  EXPECT_EQ(frame[1], 5);
  EXPECT_EQ(frame[2] | frame[3] << 8, 514);
  EXPECT_EQ(frame[5], 0) << "start code";
  EXPECT_EQ(frame[6], 200) << "channel 1 at byte 5 + 1";
  writeInThree(h, 8, {1});
  EXPECT_TRUE(readAll(h).empty());
  dmxSimSetInput(0, 45, 17);  // slot 45: block 5 (slots 40-79), bit 5 of the first change byte
  // Blocks count in eights: 45 / 8 = 5, which starts at slot 40, and 45 - 40 = 5 gives the bit 1
  // << 5 = 0x20. Five change bytes cover the 40 slots, and the level of the one changed slot
  // follows them.
  EXPECT_EQ(readAll(h), framed(9, {5, 0x20, 0, 0, 0, 0, 17}));
  dmxSimSetInput(0, 45, 17);  // no change, no message
  EXPECT_TRUE(readAll(h).empty());
}

TEST_F(DmxLayer, FaultHooksFailOpensDropAndCorruptReplies) {
  tyDmxSimDevice d = dmxSimDevice("DMX USB PRO", "1");
  d.nFailOpens = 2;
  // Replaces the fixture's four interfaces, so the list is built again before index 0 is opened.
  dmxSimUse({d});
  unsigned n = 0;
  ASSERT_EQ(FT_CreateDeviceInfoList(&n), FT_OK);
  FT_HANDLE h = 0;
  EXPECT_NE(FT_Open(0, &h), FT_OK);
  EXPECT_NE(FT_Open(0, &h), FT_OK);
  ASSERT_EQ(FT_Open(0, &h), FT_OK);
  // The failure count is used up by the first two opens, and failed attempts are logged like the
  // one that works.
  EXPECT_EQ(dmxSimCalls(0), (std::vector<std::string>{"open failed", "open failed", "open"}));
  dmxSimDropNextReply(0);
  writeInThree(h, 3, {0, 0});
  EXPECT_TRUE(readAll(h).empty());
  dmxSimCorruptNextReply(0);
  writeInThree(h, 3, {0, 0});
  const Bytes b = readAll(h);
  // The corrupted reply keeps its full length, 5 data bytes and 5 of framing; just the end byte
  // tells a reader that it is bad.
  ASSERT_EQ(b.size(), 10u);
  EXPECT_NE(b.back(), 0xE7);
  // A message with a wrong end byte is dropped by the interface; the next
  // whole one is taken.
  Bytes bad = framed(3, {0, 0});
  bad.back() = 0;
  FT_Write(h, bad.data(), static_cast<unsigned>(bad.size()), &n);
  writeInThree(h, 10, {0, 0});
  const std::vector<tyDmxSimMessage> w = dmxSimWritten(0);
  // The two label 3 requests count although their replies were dropped or corrupted; the message
  // with the wrong end byte does not.
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[2].nLabel, 10);
  ASSERT_EQ(FT_Close(h), FT_OK);
  EXPECT_FALSE(dmxSimIsOpen(0));
  EXPECT_EQ(FT_Write(h, bad.data(), 1, &n), FT_INVALID_HANDLE);
}

// The real library is installed with the program's dependencies: it binds,
// and the environment switch makes the binding fail as on a computer
// without it.
TEST(DmxLibrary, BindsLibftdiAndTheSwitchMakesItMissing) {
  // Frees whatever an earlier test bound, so that the load below is tried afresh with the switch
  // set.
  FT_FreeLibrary();
  setenv("JIX_DMX_NO_LIBRARY", "1", 1);
  EXPECT_FALSE(FT_LoadLibrary());
  // Starts at 7 so that the 0 checked below must have been written by the failing call.
  unsigned n = 7;
  EXPECT_NE(FT_CreateDeviceInfoList(&n), FT_OK);
  EXPECT_EQ(n, 0u);
  // The environment belongs to the whole process, so the switch is cleared before the library is
  // loaded again.
  unsetenv("JIX_DMX_NO_LIBRARY");
  FT_FreeLibrary();
  EXPECT_TRUE(FT_LoadLibrary());
  EXPECT_FALSE(dmxSimActive());
  EXPECT_NE(dmxFtdiBackend(), nullptr);
  FT_FreeLibrary();
}

}  // namespace
