// The MIDI layer on its loopback back end: snapshots and names, input
// delivery on the layer's thread, named for its job (short messages, real time, SysEx into the
// armed buffer), the not-ready fault, thru, the wait for a delivery to end,
// and the missing sequencer.
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/midi/Midi.h"
#include "platform/midi/MidiBackend.h"
#include "Watchdog.h"

namespace {

struct Received {
  unsigned wMsg;
  std::uintptr_t p1;
  std::uintptr_t p2;
  std::vector<std::uint8_t> sysex;  // copy of the buffer for MIM_LONGDATA
  std::thread::id thread;
  std::string sThreadName;  // as a user's thread list shows it
};

std::mutex gm;
std::condition_variable gcv;
std::vector<Received> gReceived;

void onInput(HMIDIIN, unsigned wMsg, std::uintptr_t, std::uintptr_t p1, std::uintptr_t p2) {
  char sName[16] = {};
  pthread_getname_np(pthread_self(), sName, sizeof sName);
  Received r{wMsg, p1, p2, {}, std::this_thread::get_id(), sName};
  if (wMsg == MIM_LONGDATA) {
    const MIDIHDR* h = reinterpret_cast<const MIDIHDR*>(p1);
    r.sysex.assign(h->lpData, h->lpData + h->dwBytesRecorded);
  }
  std::lock_guard<std::mutex> g(gm);
  gReceived.push_back(r);
  gcv.notify_all();
}

std::vector<Received> waitFor(std::size_t n) {
  std::unique_lock<std::mutex> g(gm);
  gcv.wait_for(g, std::chrono::seconds(10), [n] { return gReceived.size() >= n; });
  return gReceived;
}

class MidiLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    midiLoopbackUse({"Port A", "Port B"});
    midiLoopbackClearSends();
    gReceived.clear();
    ASSERT_EQ(midiInGetNumDevs(), 2u);
    ASSERT_EQ(midiOutGetNumDevs(), 2u);
  }
  HMIDIIN openIn(unsigned id) {
    HMIDIIN h = 0;
    EXPECT_EQ(midiInOpen(&h, id, reinterpret_cast<std::uintptr_t>(&onInput), 7, CALLBACK_FUNCTION), 0u);
    return h;
  }
  HMIDIOUT openOut(unsigned id) {
    HMIDIOUT h = 0;
    EXPECT_EQ(midiOutOpen(&h, id, 0, 0, CALLBACK_NULL), 0u);
    return h;
  }
};

TEST(MidiLayerNames, NamesAreCutTo31BytesWithoutSplittingACharacter) {
  const std::string sLong = "A port name that is far too long";  // 32 bytes
  const std::string sUtf8 = std::string(30, 'x') + "\xC3\xA9";   // 'é' would end at byte 32
  midiLoopbackUse({"Short", sLong, sUtf8});
  ASSERT_EQ(midiOutGetNumDevs(), 3u);
  const std::vector<std::string> want = {"Short", sLong.substr(0, 31), std::string(30, 'x')};
  for (unsigned i = 0; i < 3; ++i) {
    MIDIOUTCAPSW caps;
    ASSERT_EQ(midiOutGetDevCapsW(i, &caps, sizeof caps), 0u);
    EXPECT_EQ(std::string(caps.szPname), want[i]);
  }
  MIDIINCAPSW inCaps;
  EXPECT_EQ(midiInGetDevCapsW(3, &inCaps, sizeof inCaps), MMSYSERR_BADDEVICEID);
  HMIDIOUT h = 0;
  EXPECT_EQ(midiOutOpen(&h, 3, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
  EXPECT_EQ(h, 0u);
}

TEST_F(MidiLayer, BytesSentArriveOnTheInputThreadAsWholeMessages) {
  const HMIDIIN in = openIn(0);
  const HMIDIOUT out = openOut(0);
  ASSERT_EQ(midiInStart(in), 0u);
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uintptr_t> p1;  // the MIM_DATA words that arrive
  };
  const std::vector<Case> cases = {
      {{0x90, 0x3C, 0x64}, {0x643C90}},
      {{0xC2, 0x05}, {0x05C2}},
      {{0xFE}, {0xFE}},                                  // active sensing
      {{0xF8}, {0xF8}},                                  // clock
      {{0xF1, 0x23}, {0x23F1}},                          // quarter frame
      {{0x80, 0x3C, 0x00, 0x3D, 0x00}, {0x3C80, 0x3D80}},  // running status
      {{0xB0, 0x07, 0xF8, 0x64}, {0xF8, 0x6407B0}},      // clock inside a message
  };
  std::size_t n = 0;
  for (const Case& c : cases) {
    midiLoopbackInject("Port A", c.bytes);
    n += c.p1.size();
  }
  const std::vector<Received> got = waitFor(n);
  std::vector<std::uintptr_t> want, words;
  for (const Case& c : cases) want.insert(want.end(), c.p1.begin(), c.p1.end());
  for (const Received& r : got) {
    EXPECT_EQ(r.wMsg, MIM_DATA);
    EXPECT_NE(r.thread, std::this_thread::get_id());
    EXPECT_EQ(r.sThreadName, "MIDI in");
    words.push_back(r.p1);
  }
  EXPECT_EQ(words, want);
  for (std::size_t i = 1; i < got.size(); ++i) EXPECT_GE(got[i].p2, got[i - 1].p2);
  // A send arrives on the input of the same name, and is recorded.
  gReceived.clear();
  ASSERT_EQ(midiOutShortMsg(out, 0x7F4591), 0u);
  ASSERT_EQ(waitFor(1).size(), 1u);
  EXPECT_EQ(gReceived[0].p1, 0x7F4591u);
  ASSERT_EQ(midiLoopbackSends().size(), 1u);
  EXPECT_EQ(midiLoopbackSends()[0].sPort, "Port A");
  EXPECT_EQ(midiLoopbackSends()[0].bytes, (std::vector<std::uint8_t>{0x91, 0x45, 0x7F}));
  midiInReset(in);
  EXPECT_EQ(midiInClose(in), 0u);
  EXPECT_EQ(midiOutClose(out), 0u);
}

TEST_F(MidiLayer, SysExFillsTheOneArmedBufferAndIsDroppedUntilReArmed) {
  const HMIDIIN in = openIn(1);
  std::vector<char> buf(255);
  MIDIHDR hdr{buf.data(), 255, 0, 0, 0};
  EXPECT_EQ(midiInAddBuffer(in, &hdr, sizeof hdr), MIDIERR_UNPREPARED);
  ASSERT_EQ(midiInPrepareHeader(in, &hdr, sizeof hdr), 0u);
  ASSERT_EQ(midiInAddBuffer(in, &hdr, sizeof hdr), 0u);
  EXPECT_EQ(midiInUnprepareHeader(in, &hdr, sizeof hdr), MIDIERR_STILLPLAYING);
  ASSERT_EQ(midiInStart(in), 0u);
  const std::vector<std::uint8_t> first = {0xF0, 0x7F, 0x7F, 0x02, 0x10, 0x01, 0x31, 0xF7};
  // Split as the sequencer may split it, with a clock inside.
  midiLoopbackInject("Port B", {first.begin(), first.begin() + 3});
  midiLoopbackInject("Port B", {0xF8});
  midiLoopbackInject("Port B", {first.begin() + 3, first.end()});
  midiLoopbackInject("Port B", {0xF0, 0x01, 0xF7});  // no buffer armed: dropped
  midiLoopbackInject("Port B", {0xFE});
  std::vector<Received> got = waitFor(3);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].wMsg, MIM_DATA);
  EXPECT_EQ(got[0].p1, 0xF8u);
  EXPECT_EQ(got[1].wMsg, MIM_LONGDATA);
  EXPECT_EQ(got[1].p1, reinterpret_cast<std::uintptr_t>(&hdr));
  EXPECT_EQ(got[1].sysex, first);
  EXPECT_EQ(got[2].p1, 0xFEu);
  EXPECT_TRUE(hdr.dwFlags & MHDR_DONE);
  // Re-armed, a SysEx longer than the buffer fills it and the rest is dropped.
  gReceived.clear();
  ASSERT_EQ(midiInAddBuffer(in, &hdr, sizeof hdr), 0u);
  std::vector<std::uint8_t> longSysEx(300, 0x11);
  longSysEx.front() = 0xF0;
  longSysEx.back() = 0xF7;
  midiLoopbackInject("Port B", longSysEx);
  midiLoopbackInject("Port B", {0xFE});
  got = waitFor(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].sysex, std::vector<std::uint8_t>(longSysEx.begin(), longSysEx.begin() + 255));
  // Reset hands an armed buffer back empty; then it may be unprepared and closed.
  gReceived.clear();
  ASSERT_EQ(midiInAddBuffer(in, &hdr, sizeof hdr), 0u);
  EXPECT_EQ(midiInClose(in), MIDIERR_STILLPLAYING);
  ASSERT_EQ(midiInReset(in), 0u);
  ASSERT_EQ(gReceived.size(), 1u);
  EXPECT_EQ(gReceived[0].wMsg, MIM_LONGDATA);
  EXPECT_TRUE(gReceived[0].sysex.empty());
  EXPECT_EQ(midiInUnprepareHeader(in, &hdr, sizeof hdr), 0u);
  EXPECT_EQ(midiInClose(in), 0u);
  EXPECT_EQ(midiInStart(in), MMSYSERR_INVALHANDLE);
}

// A SysEx capture callback that arms its buffer again from inside the
// callback, as the program's does, while another thread tries to close the
// port: the layer never takes a port's lock under its own, so the callback
// (holding the port's lock, calling the layer) and the close (calling the
// layer, then taking the port's lock) never wait for each other for ever.
std::atomic<bool> gbReArm{false};
std::atomic<int> gnReArmed{0};

void reArmOnSysEx(HMIDIIN h, unsigned wMsg, std::uintptr_t, std::uintptr_t p1, std::uintptr_t) {
  if (wMsg != MIM_LONGDATA || !gbReArm.load()) return;
  MIDIHDR* hdr = reinterpret_cast<MIDIHDR*>(p1);
  midiInUnprepareHeader(h, hdr, sizeof *hdr);
  midiInPrepareHeader(h, hdr, sizeof *hdr);
  midiInAddBuffer(h, hdr, sizeof *hdr);
  ++gnReArmed;
}

TEST_F(MidiLayer, ACallbackThatArmsItsBufferAgainAndACloseOnAnotherThreadNeverFreeze) {
  HMIDIIN in = 0;
  ASSERT_EQ(midiInOpen(&in, 0, reinterpret_cast<std::uintptr_t>(&reArmOnSysEx), 0, CALLBACK_FUNCTION), 0u);
  std::vector<char> buf(64);
  MIDIHDR hdr{buf.data(), 64, 0, 0, 0};
  ASSERT_EQ(midiInPrepareHeader(in, &hdr, sizeof hdr), 0u);
  ASSERT_EQ(midiInAddBuffer(in, &hdr, sizeof hdr), 0u);
  ASSERT_EQ(midiInStart(in), 0u);
  gbReArm = true;
  gnReArmed = 0;
  constexpr int kSysEx = 400;
  std::atomic<bool> bStop{false};
  std::atomic<int> nRefused{0};
  {
    jixtest::Watchdog watch("a re-arming SysEx callback and a close on another thread", std::chrono::seconds(30));
    std::thread closer([&] {
      while (!bStop.load())
        if (midiInClose(in) == MIDIERR_STILLPLAYING) ++nRefused;
    });
    while (nRefused.load() == 0) std::this_thread::yield();  // the closer is at work
    for (int i = 0; i < kSysEx; i++) midiLoopbackInject("Port A", {0xF0, 0x7D, static_cast<std::uint8_t>(i & 0x7F), 0xF7});
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (gnReArmed.load() < kSysEx && std::chrono::steady_clock::now() < tEnd)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    bStop = true;
    closer.join();
  }
  EXPECT_EQ(gnReArmed.load(), kSysEx);
  gbReArm = false;
  ASSERT_EQ(midiInReset(in), 0u);
  EXPECT_EQ(midiInUnprepareHeader(in, &hdr, sizeof hdr), 0u);
  EXPECT_EQ(midiInClose(in), 0u);
}

TEST_F(MidiLayer, TheFaultHookRefusesSendsAsNotReady) {
  const HMIDIOUT out = openOut(1);
  midiLoopbackFailSends(2);
  std::vector<char> bytes = {char(0xF0), 0x7E, 0x7F, 0x06, 0x01, char(0xF7)};
  MIDIHDR hdr{bytes.data(), 6, 0, 0, 0};
  EXPECT_EQ(midiOutLongMsg(out, &hdr, sizeof hdr), MIDIERR_UNPREPARED);
  ASSERT_EQ(midiOutPrepareHeader(out, &hdr, sizeof hdr), 0u);
  EXPECT_EQ(midiOutLongMsg(out, &hdr, sizeof hdr), MIDIERR_NOTREADY);
  EXPECT_EQ(midiOutShortMsg(out, 0x3C), MMSYSERR_INVALPARAM);  // no status byte: refused before the hook
  EXPECT_EQ(midiOutShortMsg(out, 0x07C0), MIDIERR_NOTREADY);
  EXPECT_EQ(midiOutLongMsg(out, &hdr, sizeof hdr), 0u);
  EXPECT_EQ(midiLoopbackRefusedSends(), 2);
  ASSERT_EQ(midiLoopbackSends().size(), 1u);
  EXPECT_EQ(midiLoopbackSends()[0].bytes, (std::vector<std::uint8_t>{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));
  char text[256];
  ASSERT_EQ(midiOutGetErrorTextW(MIDIERR_NOTREADY, text, sizeof text), 0u);
  EXPECT_NE(std::string(text).find("busy"), std::string::npos);
  midiOutClose(out);
  EXPECT_EQ(midiOutShortMsg(out, 0x07C0), MMSYSERR_INVALHANDLE);
}

TEST_F(MidiLayer, ThruPassesInputToAnOutput) {
  const HMIDIIN in = openIn(0);
  const HMIDIOUT out = openOut(1);
  ASSERT_EQ(midiConnect(in, out, nullptr), 0u);
  ASSERT_EQ(midiInStart(in), 0u);
  midiLoopbackInject("Port A", {0x92, 0x40, 0x50});
  ASSERT_EQ(waitFor(1).size(), 1u);
  ASSERT_EQ(midiLoopbackSends().size(), 1u);
  EXPECT_EQ(midiLoopbackSends()[0].sPort, "Port B");
  EXPECT_EQ(midiLoopbackSends()[0].bytes, (std::vector<std::uint8_t>{0x92, 0x40, 0x50}));
  EXPECT_EQ(midiDisconnect(in, out, nullptr), 0u);
  EXPECT_EQ(midiDisconnect(in, out, nullptr), MMSYSERR_INVALPARAM);
  midiInReset(in);
  midiInClose(in);
  midiOutClose(out);
}

// An input callback that holds each message until the test lets it go.
std::mutex gGateM;
std::condition_variable gGateCv;
bool gbGateOpen = false;

void setGate(bool bOpen) {
  {
    std::lock_guard<std::mutex> g(gGateM);
    gbGateOpen = bOpen;
  }
  gGateCv.notify_all();
}

void onGatedInput(HMIDIIN h, unsigned wMsg, std::uintptr_t instance, std::uintptr_t p1, std::uintptr_t p2) {
  {
    std::unique_lock<std::mutex> g(gGateM);
    gGateCv.wait_for(g, std::chrono::seconds(10), [] { return gbGateOpen; });
  }
  onInput(h, wMsg, instance, p1, p2);
}

// A test that goes on once the input took what it injected waits for the
// receiver to be done with it, not only for the bytes to leave the queue;
// a delivery that sends (thru here) goes on while the test waits.
TEST_F(MidiLayer, AWaitForDeliveryEndsOnlyWhenTheReceiverIsDoneWithAllThatArrived) {
  setGate(false);
  HMIDIIN in = 0;
  ASSERT_EQ(midiInOpen(&in, 0, reinterpret_cast<std::uintptr_t>(&onGatedInput), 7, CALLBACK_FUNCTION), 0u);
  const HMIDIOUT out = openOut(1);
  ASSERT_EQ(midiInStart(in), 0u);
  midiLoopbackInject("Port A", {0x90, 0x3C, 0x64, 0x80, 0x3C, 0x00});
  EXPECT_FALSE(midiLoopbackWaitDelivered(50)) << "the receiver still holds the first message";
  setGate(true);
  EXPECT_TRUE(midiLoopbackWaitDelivered(5000)) << "the input thread did not finish the delivery";
  {
    std::lock_guard<std::mutex> g(gm);
    ASSERT_EQ(gReceived.size(), 2u);
    EXPECT_EQ(gReceived[0].p1, 0x643C90u);
    EXPECT_EQ(gReceived[1].p1, 0x3C80u);
  }
  EXPECT_TRUE(midiLoopbackWaitDelivered(0)) << "nothing left to deliver";
  // Thru sends from the input thread while the test waits.
  ASSERT_EQ(midiConnect(in, out, nullptr), 0u);
  midiLoopbackInject("Port A", {0x91, 0x40, 0x7F});
  EXPECT_TRUE(midiLoopbackWaitDelivered(5000)) << "the delivery that sends did not finish";
  {
    std::lock_guard<std::mutex> g(gm);
    ASSERT_EQ(gReceived.size(), 3u);
    EXPECT_EQ(gReceived[2].p1, 0x7F4091u);
  }
  ASSERT_EQ(midiLoopbackSends().size(), 1u);
  EXPECT_EQ(midiLoopbackSends()[0].sPort, "Port B");
  midiDisconnect(in, out, nullptr);
  midiInReset(in);
  midiInClose(in);
  midiOutClose(out);
}

// Without a sequencer device the sequencer back end is not made, so the
// layer lists no ports and every open fails.
TEST(MidiLayerAlsa, WithoutTheSequencerThereIsNoBackEnd) {
  if (access("/dev/snd/seq", F_OK) == 0) GTEST_SKIP() << "this machine has a sequencer";
  EXPECT_EQ(midiAlsaBackend(), nullptr);
}

}  // namespace
