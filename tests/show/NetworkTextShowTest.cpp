// Network text commands in a whole show on the WAV-file device and the
// virtual clock: a received Go plays the cue it names (heard in the rendered
// file) and moves the cue to go past it, a Stop stops it, and Go to Top
// brings the cue to go back to the first cue. The texts are handed to the
// commands directly, then sent by socat to the show's own server, where the
// real network thread takes them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>

#include "AudioTestSupport.h"
#include "FreePorts.h"
#include "ShowFixture.h"
#include "SocatClient.h"
#include "common/DisplayTexts.h"
#include "control/ControlDevices.h"
#include "control/Network.h"
#include "control/NetworkText.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/SMSControl.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/net/Net.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileHandler.h"

namespace {

using audiotest::tyWav;
using jixtest::SocatClient;
using showtest::framesOf;
using showtest::ShowFixture;
using showtest::active;
using showtest::tyItemSpec;

constexpr float kV1 = 0.5f, kV2 = 0.25f, kV3 = 0.125f;

int64_t firstSound(const tyWav& w, int ch, int64_t from) {
  for (int64_t f = from; f < w.frames(); f++)
    if (w.at(f, ch) != 0.0f) return f;
  return -1;
}

class NetworkTextShow : public ShowFixture {
protected:
  void SetUp() override {
    addOutput("Front", "1-2");
    addAudioSub(addCue("Q1"), {constTone("q1.wav", framesOf(4000), kV1)});
    addAudioSub(addCue("Q2"), {constTone("q2.wav", framesOf(4000), kV2)});
    addAudioSub(addCue("Q3"), {constTone("q3.wav", framesOf(4000), kV3)});
    load();
    gaNetworkControl.clear();
    gnLastNetworkControl = -1;
    nEntry_ = getBlankNetworkControlEntry();
    gaNetworkControl[static_cast<size_t>(nEntry_)].nDevType = 11;
  }
  void TearDown() override {
    gaNetworkControl.clear();
    gnLastNetworkControl = -1;
    ShowFixture::TearDown();
  }
  // A text as it arrives on the connection, then the main thread's turn.
  int64_t receive(const std::string& sText) {
    const int64_t f = frame();
    processNetworkInput_NonOSC(sText, nEntry_);
    mainThreadTurn();
    return f;
  }
  int nEntry_ = -1;
};

TEST_F(NetworkTextShow, AGoForTheSecondCuePlaysItAndTheCueToGoMovesPastIt) {
  ASSERT_EQ(gnCueToGo, 1);
  const int64_t f = receive("jixgo(\"q2\")\r\n");
  ASSERT_TRUE(reaches(2, JIX_CUE_STATE_PLAYING, 1000));
  EXPECT_FALSE(active(1));
  EXPECT_EQ(gnCueToGo, 3);
  run(500);
  const tyWav w = heard();
  const int64_t nFirst = firstSound(w, 0, f);
  ASSERT_GE(nFirst, f);
  EXPECT_LE(nFirst - f, framesOf(200));
  EXPECT_FLOAT_EQ(w.at(nFirst + framesOf(100), 0), kV2);
}

TEST_F(NetworkTextShow, StopEndsTheNamedCueAndGoToTopBringsTheCueToGoBack) {
  receive("jixgo(\"Q2\")");
  ASSERT_TRUE(reaches(2, JIX_CUE_STATE_PLAYING, 1000));
  receive("jixstop(\"Q2\")");
  EXPECT_TRUE(runUntil([] { return !active(2); }, 2000));
  EXPECT_EQ(gnCueToGo, 3);
  receive("jixgotop");
  EXPECT_TRUE(runUntil([] { return gnCueToGo == 1; }, 1000));
  EXPECT_FALSE(active(1));
}

// ---- Through the show's own server and the real network thread.

int freeTcpPort() { return jixtest::freePort(NET_TCP); }

const std::regex kPollReply("jixpr 1 [0-2][0-9]:[0-5][0-9]:[0-5][0-9]");
constexpr int kWallMs = 30000;

// The show's cue-control device is a TCP server on loopback, opened by the
// load; the network thread takes what clients send.
class NetworkTextServerShow : public ShowFixture {
protected:
  void SetUp() override {
    nPort_ = jixtest::freePort(nProtocol_ == 1 ? NET_UDP : NET_TCP);
    ASSERT_GT(nPort_, 0);
    addOutput("Front", "1-2");
    addAudioSub(addCue("Q1"), {constTone("q1.wav", framesOf(4000), kV1)});
    addAudioSub(addCue("Q2"), {constTone("q2.wav", framesOf(4000), kV2)});
    addAudioSub(addCue("Q3"), {constTone("q3.wav", framesOf(4000), kV3)});
    nSlot_ = addNetworkCueControl(nPort_, nProtocol_);
    // What reaches the text commands is counted on its way, and again once
    // they have handled it (set before the network thread starts).
    gfnNetworkReceived = [this](int nEntry, int nFlag) {
      const int nBytes = gnNetworkBytesReceived;
      nReceived_ += nBytes;
      processNetworkReceiveBuffer(nEntry, nFlag);
      nHandled_ += nBytes;
    };
    load();
    const int n = networkCueControlEntry(nSlot_);
    ASSERT_GE(n, 0);
    const tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(n)];
    ASSERT_NE(e.nServerConnection, 0) << e.sNetworkDevDesc;
    ASSERT_EQ(netServerPort(e.nServerConnection), nPort_);
    ASSERT_TRUE(stepUntilInRealTime([] { return getThreadState(JIX_THREAD_NETWORK) == JIX_THREAD_STATE_ACTIVE; }, kWallMs));
  }
  void TearDown() override {
    stopNetwork();
    gfnNetworkReceived = processNetworkReceiveBuffer;
    ShowFixture::TearDown();
  }
  // Steps the show until the client has received a poll reply after the
  // first nAfter bytes; the reply, "" when none came.
  std::string pollReply(jixtest::PipedClient& c, size_t nAfter = 0) {
    std::string sReply;
    stepUntilInRealTime(
        [&] {
          const std::string& s = c.received();
          if (s.size() <= nAfter) return false;
          sReply = s.substr(nAfter);
          return std::regex_search(sReply, kPollReply);
        },
        kWallMs);
    return sReply;
  }
  int nProtocol_ = 0;  // 0 TCP, 1 UDP
  int nPort_ = 0;
  int nSlot_ = -1;
  std::atomic<int64_t> nReceived_{0};
  std::atomic<int64_t> nHandled_{0};
};

TEST_F(NetworkTextServerShow, ATcpClientsGoPlaysTheCueAndItsPollIsAnswered) {
  SocatClient client(nPort_);
  const int64_t f = frame();
  ASSERT_TRUE(client.send("jixgo(\"Q2\")\r\n"));
  ASSERT_TRUE(stepUntilInRealTime([] { return aCue[2].nCueState == JIX_CUE_STATE_PLAYING; }, kWallMs));
  const int64_t fPlaying = frameOfState(2, JIX_CUE_STATE_PLAYING);
  EXPECT_FALSE(active(1));
  EXPECT_EQ(gnCueToGo, 3);
  // The network thread names the command on the status line after it has
  // asked for the Go, which the main thread may start first: the text comes
  // with one of the next turns.
  EXPECT_TRUE(stepUntilInRealTime([] { return gsStatusText.find("Activate Cue Q2") != std::string::npos; }, kWallMs))
      << gsStatusText;
  ASSERT_TRUE(client.send("jixpoll\r\n"));
  const std::string sReply = pollReply(client);
  // The reply is the poll's form with nothing after it.
  EXPECT_TRUE(std::regex_match(sReply, kPollReply)) << sReply;
  run(300);
  const tyWav w = heard();
  const int64_t nFirst = firstSound(w, 0, f);
  ASSERT_GE(nFirst, f);
  EXPECT_LE(std::abs(nFirst - fPlaying), framesOf(100)) << nFirst << " " << fPlaying;
  EXPECT_FLOAT_EQ(w.at(nFirst + framesOf(100), 0), kV2);
  EXPECT_FLOAT_EQ(w.at(nFirst + framesOf(300), 0), kV2);
}

TEST_F(NetworkTextServerShow, StopAndNavigationCommandsAct) {
  SocatClient client(nPort_);
  ASSERT_TRUE(client.send("jixgo(\"Q2\")\r\n"));
  ASSERT_TRUE(stepUntilInRealTime([] { return aCue[2].nCueState == JIX_CUE_STATE_PLAYING; }, kWallMs));
  ASSERT_TRUE(client.send("jixstop(\"Q2\")\r\n"));
  EXPECT_TRUE(stepUntilInRealTime([] { return !active(2); }, kWallMs));
  EXPECT_EQ(gnCueToGo, 3);
  ASSERT_TRUE(client.send("jixgotop\r\n"));
  EXPECT_TRUE(stepUntilInRealTime([] { return gnCueToGo == 1; }, kWallMs));
  ASSERT_TRUE(client.send("jixgotonext\r\n"));
  EXPECT_TRUE(stepUntilInRealTime([] { return gnCueToGo == 2; }, kWallMs));
  ASSERT_TRUE(client.send("jixgoback\r\n"));
  EXPECT_TRUE(stepUntilInRealTime([] { return gnCueToGo == 1; }, kWallMs));
  EXPECT_FALSE(active(1));
  // Two cues playing, then everything stopped by one command.
  ASSERT_TRUE(client.send("jixgo(\"Q1\")\r\njixgo(\"Q3\")\r\n"));
  ASSERT_TRUE(stepUntilInRealTime([] { return active(1) && active(3); }, kWallMs));
  ASSERT_TRUE(client.send("jixstopall\r\n"));
  EXPECT_TRUE(stepUntilInRealTime([] { return !active(1) && !active(3); }, kWallMs));
}

// A command arrives in two reads, 0.2 s apart: the part of the line that
// came first waits for the rest, and the whole command is carried out once.
TEST_F(NetworkTextServerShow, ACommandSplitOverTwoReadsIsCarriedOutWhole) {
  SocatClient client(nPort_);
  ASSERT_TRUE(client.send("jixgo(\"Q"));
  const auto tSecond = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  stepUntilInRealTime([&] { return std::chrono::steady_clock::now() >= tSecond; }, kWallMs);
  EXPECT_FALSE(active(1) || active(2) || active(3));
  ASSERT_TRUE(client.send("3\")\r\njixpoll\r\n"));
  EXPECT_TRUE(std::regex_match(pollReply(client), kPollReply));
  EXPECT_TRUE(stepUntilInRealTime([] { return aCue[3].nCueState == JIX_CUE_STATE_PLAYING; }, kWallMs));
  EXPECT_FALSE(active(1) || active(2));
}

// A line that grows past the receive buffer's size is no command: it is
// dropped whole, the Go at its end with it, and the next line is carried out.
TEST_F(NetworkTextServerShow, ALineLongerThanTheReceiveBufferIsDroppedWhole) {
  SocatClient client(nPort_);
  ASSERT_TRUE(client.send(std::string(3000, 'x') + "jixgo(\"Q1\")\r\njixgo(\"Q2\")\r\njixpoll\r\n"));
  EXPECT_TRUE(std::regex_match(pollReply(client), kPollReply));
  EXPECT_TRUE(stepUntilInRealTime([] { return aCue[2].nCueState == JIX_CUE_STATE_PLAYING; }, kWallMs));
  EXPECT_FALSE(active(1));
}

// A controller that ends its last command without a line end: the command
// is carried out once the connection has been quiet for a while.
TEST_F(NetworkTextServerShow, ACommandWithoutALineEndIsCarriedOutWhenNoMoreComes) {
  SocatClient client(nPort_);
  ASSERT_TRUE(client.send("jixgo(\"Q2\")"));
  EXPECT_TRUE(stepUntilInRealTime([] { return aCue[2].nCueState == JIX_CUE_STATE_PLAYING; }, kWallMs));
  EXPECT_FALSE(active(1) || active(3));
}

// A thousand polls written at once arrive in blocks of the receive buffer's
// size, which cut commands in two: each cut command waits for its rest, and
// every poll is answered.
TEST_F(NetworkTextServerShow, EveryPollOfALongBlockIsAnswered) {
  SocatClient client(nPort_);
  std::string sPolls;
  for (int i = 0; i < 1000; i++) sPolls += "jixpoll\r\n";
  ASSERT_GT(sPolls.size(), 4 * gmNetworkReceiveBuffer.size());
  ASSERT_TRUE(client.send(sPolls));
  constexpr size_t kReply = 16;  // "jixpr 1 hh:mm:ss", nothing after it
  stepUntilInRealTime([&] { return client.received().size() >= 1000 * kReply; }, kWallMs);
  // Nothing more comes: one reply a poll.
  run(200);
  const std::string sGot = client.received();
  ASSERT_EQ(sGot.size(), 1000 * kReply);
  for (size_t i = 0; i < sGot.size(); i += kReply)
    ASSERT_TRUE(std::regex_match(sGot.substr(i, kReply), kPollReply)) << i << ": " << sGot.substr(i, kReply);
}

// A client that sends a megabyte of binary bytes and one line without an
// end is read block by block and leaves nothing behind: the next client's
// Go and poll are served.
TEST_F(NetworkTextServerShow, AfterAClientSendsAMegabyteOfBinaryAndAnEndlessLineTheNextClientIsServed) {
  const std::string sJunk = "{ head -c 524288 /dev/urandom; head -c 524288 /dev/zero | tr '\\0' 'A'; } | socat -u - TCP:127.0.0.1:" +
                            std::to_string(nPort_);
  ASSERT_EQ(std::system(sJunk.c_str()), 0);
  const bool bAll = stepUntilInRealTime([&] { return nReceived_.load() >= 1048576; }, kWallMs);
  EXPECT_TRUE(bAll) << nReceived_.load();
  EXPECT_EQ(nReceived_.load(), 1048576);
  EXPECT_FALSE(active(3));
  SocatClient next(nPort_);
  ASSERT_TRUE(next.send("jixgo(\"Q3\")\r\njixpoll\r\n"));
  const std::string sReply = pollReply(next);
  EXPECT_TRUE(std::regex_match(sReply, kPollReply)) << sReply;
  EXPECT_TRUE(stepUntilInRealTime([] { return aCue[3].nCueState == JIX_CUE_STATE_PLAYING; }, kWallMs));
}

// Whether something accepts TCP connections on the loopback port (asked of nc).
bool accepting(int nPort) {
  const std::string sProbe = "nc -z -w 2 127.0.0.1 " + std::to_string(nPort) + " >/dev/null 2>&1";
  return std::system(sProbe.c_str()) == 0;
}

// Closing the production closes its server, also while a client is attached
// to it (the port refuses), and opening the production again serves the
// port again.
TEST_F(NetworkTextServerShow, ClosingTheProductionClosesItsServerAndOpeningItAgainServesIt) {
  {
    SocatClient attached(nPort_);
    ASSERT_TRUE(attached.send("jixpoll\r\n"));
    ASSERT_TRUE(std::regex_match(pollReply(attached), kPollReply));
    closeCueFile();
    EXPECT_FALSE(accepting(nPort_));
  }
  std::string sError;
  ASSERT_TRUE(openShow(sShowFile_, &sError)) << sError;
  EXPECT_TRUE(stepUntilInRealTime([this] { return accepting(nPort_); }, kWallMs));
  SocatClient client(nPort_);
  ASSERT_TRUE(client.send("jixpoll\r\n"));
  const std::string sReply = pollReply(client);
  EXPECT_TRUE(std::regex_match(sReply, kPollReply)) << sReply;
}

// A device change that moves the cue-control device to another port: its
// server moves there, at once on the main thread and at the main thread's
// next turn when the change is made elsewhere.
TEST_F(NetworkTextServerShow, ADeviceChangeMovesTheServerToItsNewPort) {
  const int nEntry = networkCueControlEntry(nSlot_);
  const int nNewPort = freeTcpPort();
  ASSERT_GT(nNewPort, 0);
  gaNetworkControl[static_cast<size_t>(nEntry)].nLocalPort = nNewPort;
  openControlDevicesAfterDevChange();
  EXPECT_TRUE(accepting(nNewPort));
  EXPECT_FALSE(accepting(nPort_));
  gaNetworkControl[static_cast<size_t>(nEntry)].nLocalPort = nPort_;
  std::thread([] { openControlDevicesAfterDevChange(); }).join();
  EXPECT_TRUE(accepting(nNewPort));
  mainThreadTurn();
  EXPECT_TRUE(accepting(nPort_));
  EXPECT_FALSE(accepting(nNewPort));
  SocatClient client(nPort_);
  ASSERT_TRUE(client.send("jixpoll\r\n"));
  EXPECT_TRUE(std::regex_match(pollReply(client), kPollReply));
}

// ---- Line ends, with nc as the client: over TCP and over UDP.

class NetworkLineEndsShow : public NetworkTextServerShow, public ::testing::WithParamInterface<int> {
protected:
  NetworkLineEndsShow() { nProtocol_ = GetParam(); }
  // Until the commands have handled nBytes received in all.
  bool handled(int64_t nBytes) {
    return stepUntilInRealTime([&] { return nHandled_.load() >= nBytes; }, kWallMs);
  }
};

// Ten polls, each ended by a line feed alone as nc and most scripts end
// their lines, in one write: ten answers.
TEST_P(NetworkLineEndsShow, EveryPollEndedByALineFeedIsAnswered) {
  jixtest::NcClient client(nPort_, GetParam() == 1);
  std::string sPolls;
  for (int i = 0; i < 10; i++) sPolls += "jixpoll\n";
  ASSERT_TRUE(client.send(sPolls));
  constexpr size_t kReply = 16;  // "jixpr 1 hh:mm:ss", nothing after it
  stepUntilInRealTime([&] { return client.received().size() >= 10 * kReply; }, kWallMs);
  ASSERT_TRUE(handled(static_cast<int64_t>(sPolls.size())));
  run(200);
  const std::string sGot = client.received();
  ASSERT_EQ(sGot.size(), 10 * kReply) << sGot;
  for (size_t i = 0; i < sGot.size(); i += kReply)
    EXPECT_TRUE(std::regex_match(sGot.substr(i, kReply), kPollReply)) << i << ": " << sGot.substr(i, kReply);
}

// Two Go commands each ended by a line feed, or each by a carriage return and
// a line feed, start both cues; the two bytes of a line end give no empty
// command (which would show as an unknown one after the last command).
TEST_P(NetworkLineEndsShow, EachLineIsOneCommandWhateverEndsIt) {
  jixtest::NcClient client(nPort_, GetParam() == 1);
  int64_t nSent = 0;
  for (const std::string sEnd : {"\n", "\r\n"}) {
    SCOPED_TRACE(sEnd == "\n" ? "LF" : "CR LF");
    const std::string sText = "jixgo(\"Q1\")" + sEnd + "jixgo(\"Q3\")" + sEnd;
    ASSERT_TRUE(client.send(sText));
    nSent += static_cast<int64_t>(sText.size());
    EXPECT_TRUE(stepUntilInRealTime([] { return active(1) && active(3); }, kWallMs));
    ASSERT_TRUE(handled(nSent));
    run(100);
    EXPECT_EQ(gsStatusText, "Network In: jixgo(\"Q3\"): Activate Cue Q3");
    EXPECT_FALSE(active(2));
    const std::string sStop = "jixstop(\"Q1\")" + sEnd + "jixstop(\"Q3\")" + sEnd;
    ASSERT_TRUE(client.send(sStop));
    nSent += static_cast<int64_t>(sStop.size());
    EXPECT_TRUE(stepUntilInRealTime([] { return !active(1) && !active(3); }, kWallMs));
    ASSERT_TRUE(handled(nSent));
    run(100);
    EXPECT_EQ(gsStatusText, "Network In: jixstop(\"Q3\"): Stop Cue Q3");
  }
}

// A carriage return and its line feed that arrive in two reads are one line
// end, as they are in one.
TEST_F(NetworkTextServerShow, ALineEndSplitOverTwoReadsIsOne) {
  jixtest::NcClient client(nPort_, false);
  ASSERT_TRUE(client.send("jixgotop\r"));
  ASSERT_TRUE(stepUntilInRealTime([&] { return nHandled_.load() >= 9; }, kWallMs));
  run(100);
  ASSERT_EQ(gsStatusText, "Network In: jixgotop: Go to Top");
  ASSERT_TRUE(client.send("\n"));
  ASSERT_TRUE(stepUntilInRealTime([&] { return nHandled_.load() >= 10; }, kWallMs));
  run(100);
  EXPECT_EQ(gsStatusText, "Network In: jixgotop: Go to Top") << "the line feed was taken for an empty command";
}

// A zero byte ends the text before it: that command is carried out, what
// follows in the same write is not read, and the next write's command is
// a command of its own.
TEST_P(NetworkLineEndsShow, AZeroByteEndsTheCommandBeforeIt) {
  jixtest::NcClient client(nPort_, GetParam() == 1);
  const std::string sText = std::string("jixgo(\"Q2\")") + '\0' + "\r\njixgo(\"Q1\")\r\n";
  ASSERT_TRUE(client.send(sText));
  ASSERT_TRUE(handled(static_cast<int64_t>(sText.size())));
  ASSERT_TRUE(client.send("jixpoll\n"));
  EXPECT_TRUE(std::regex_match(pollReply(client), kPollReply));
  EXPECT_TRUE(stepUntilInRealTime([] { return aCue[2].nCueState == JIX_CUE_STATE_PLAYING; }, kWallMs));
  run(200);
  EXPECT_FALSE(active(1));
}

INSTANTIATE_TEST_SUITE_P(TcpAndUdp, NetworkLineEndsShow, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param == 1 ? "Udp" : "Tcp"; });

}  // namespace
