// Network text commands in a whole show on the WAV-file device and the
// virtual clock: a received Go plays the cue it names (heard in the rendered
// file) and moves the cue to go past it, a Stop stops it, and Go to Top
// brings the cue to go back to the first cue.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>
#include <unistd.h>

#include "AudioTestSupport.h"
#include "ShowFixture.h"
#include "common/DisplayTexts.h"
#include "control/NetworkText.h"
#include "control/Pending.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/net/Net.h"

namespace {

using audiotest::tyWav;
using showtest::framesOf;
using showtest::ShowFixture;
using showtest::tyItemSpec;

constexpr float kV1 = 0.5f, kV2 = 0.25f, kV3 = 0.125f;

int64_t firstSound(const tyWav& w, int ch, int64_t from) {
  for (int64_t f = from; f < w.frames(); f++)
    if (w.at(f, ch) != 0.0f) return f;
  return -1;
}

bool active(int nCue) {
  const int st = aCue[nCue].nCueState;
  return st >= JIX_CUE_STATE_FIRST_ACTIVE && st <= JIX_CUE_STATE_LAST_ACTIVE;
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

// A real client: socat connects to a loopback server, sends a Go and a poll
// and prints what comes back. The server's events are served here the way
// the network thread serves them: data into the receive buffer, routed for
// the entry, the event's client kept for the reply.
TEST_F(NetworkTextShow, ATcpClientsGoPlaysTheCueAndItsPollIsAnswered) {
  const int nServer = netCreateServer(0, NET_TCP, "127.0.0.1");
  ASSERT_NE(nServer, 0);
  const int nPort = netServerPort(nServer);
  std::string sReply;
  std::thread client([&] {
    const std::string sCmd = "printf 'jixgo(\"Q2\")\\r\\njixpoll\\r\\n' | socat -t 10 - TCP:127.0.0.1:" +
                             std::to_string(nPort);
    FILE* p = popen(sCmd.c_str(), "r");
    if (!p) return;
    std::array<char, 256> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) sReply.append(buf.data(), n);
    pclose(p);
  });
  int nClient = 0;
  bool bPolled = false;
  // The show's clock runs faster than the client: the events are awaited
  // in real time (up to 10 s), then the show runs on.
  const int64_t f = frame();
  for (int i = 0; i < 10000 && !bPolled; i++) {
    const NetServerEvent ev = netServerEvent();
    if (ev.nEvent == NET_EVENT_NONE) {
      usleep(1000);
      continue;
    }
    if (ev.nEvent == NET_EVENT_CONNECTION) nClient = ev.nClient;
    if (ev.nEvent != NET_EVENT_DATA) continue;
    gmNetworkReceiveBuffer.fill(0);
    gnNetworkBytesReceived = netReceive(ev.nClient, gmNetworkReceiveBuffer.data(), 2048);
    gnNetworkEventClient = ev.nClient;
    const std::string sGot(reinterpret_cast<const char*>(gmNetworkReceiveBuffer.data()));
    if (gnNetworkBytesReceived > 0) processNetworkReceiveBuffer(nEntry_, 0);
    if (sGot.find("jixpoll") != std::string::npos) bPolled = true;
  }
  const bool bDone = bPolled && reaches(2, JIX_CUE_STATE_PLAYING, 1000);
  if (nClient) netClose(nClient);
  client.join();
  netClose(nServer);
  ASSERT_TRUE(bDone);
  EXPECT_TRUE(std::regex_match(sReply, std::regex("jixpr 1 [0-2][0-9]:[0-5][0-9]:[0-5][0-9]"))) << sReply;
  EXPECT_FALSE(active(1));
  run(300);
  const tyWav w = heard();
  const int64_t nFirst = firstSound(w, 0, f);
  ASSERT_GE(nFirst, f);
  EXPECT_FLOAT_EQ(w.at(nFirst + framesOf(100), 0), kV2);
}

// A client that sends a megabyte of binary bytes and one line without an
// end is read block by block and leaves nothing behind: the next client's
// Go and poll are served.
TEST_F(NetworkTextShow, AfterAClientSendsAMegabyteOfBinaryAndAnEndlessLineTheNextClientIsServed) {
  const int nServer = netCreateServer(0, NET_TCP, "127.0.0.1");
  ASSERT_NE(nServer, 0);
  const std::string sTo = " TCP:127.0.0.1:" + std::to_string(netServerPort(nServer));
  std::string sReply;
  std::thread client([&] {
    const std::string sJunk = "{ head -c 524288 /dev/urandom; head -c 524288 /dev/zero | tr '\\0' 'A'; } | socat -u -" + sTo;
    if (std::system(sJunk.c_str()) != 0) return;
    FILE* p = popen(("printf 'jixgo(\"Q3\")\\r\\njixpoll\\r\\n' | socat -t 10 -" + sTo).c_str(), "r");
    if (!p) return;
    std::array<char, 256> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) sReply.append(buf.data(), n);
    pclose(p);
  });
  int nClients = 0, nFirst = 0, nLast = 0;
  int64_t nBytes = 0;
  bool bPolled = false;
  for (int i = 0; i < 30000 && !bPolled; i++) {
    const NetServerEvent ev = netServerEvent();
    if (ev.nEvent == NET_EVENT_NONE) {
      usleep(1000);
      continue;
    }
    if (ev.nEvent == NET_EVENT_CONNECTION) {
      if (++nClients == 1) nFirst = ev.nClient;
      nLast = ev.nClient;
    }
    if (ev.nEvent == NET_EVENT_DISCONNECTION) netClose(ev.nClient);
    if (ev.nEvent != NET_EVENT_DATA) continue;
    gmNetworkReceiveBuffer.fill(0);
    gnNetworkBytesReceived = netReceive(ev.nClient, gmNetworkReceiveBuffer.data(), 2048);
    gnNetworkEventClient = ev.nClient;
    if (ev.nClient == nFirst) nBytes += gnNetworkBytesReceived;
    const std::string sGot(reinterpret_cast<const char*>(gmNetworkReceiveBuffer.data()));
    if (gnNetworkBytesReceived > 0) processNetworkReceiveBuffer(nEntry_, 0);
    if (ev.nClient != nFirst && sGot.find("jixpoll") != std::string::npos) bPolled = true;
  }
  EXPECT_EQ(nBytes, 1048576);
  EXPECT_EQ(gnNetworkInCount, 0);
  const bool bPlays = bPolled && reaches(3, JIX_CUE_STATE_PLAYING, 1000);
  if (nLast) netClose(nLast);
  client.join();
  netClose(nServer);
  EXPECT_TRUE(bPlays);
  EXPECT_TRUE(std::regex_match(sReply, std::regex("jixpr 1 [0-2][0-9]:[0-5][0-9]:[0-5][0-9]"))) << sReply;
}

}  // namespace
