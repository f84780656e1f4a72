// The remote-app interface against real peers on loopback: python3 clients
// on the request and push ports, requests encoded by liblo (oscsend) or
// written as the app's text lines, replies read by a python3 decoder, and
// a whole show on the WAV-file device whose cue changes are pushed. The
// program's own network thread serves the servers.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BoxLog.h"
#include "FreePorts.h"
#include "GuiEnv.h"
#include "NetPeer.h"
#include "PeerProgram.h"
#include "ShowFixture.h"
#include "ShowHotkeys.h"
#include "playback/HotkeyTable.h"
#include "audio/VUDisplay.h"
#include "common/Levels.h"
#include "common/DisplayTexts.h"
#include "control/NetworkText.h"
#include "control/OSC.h"
#include "control/OSCSend.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/Network.h"
#include "control/RemoteApp.h"
#include "control/SMSControl.h"
#include "control/fmMidiTest.h"
#include "dialogs/ColorHandler.h"
#include "mainwin/fmMain.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/net/Net.h"
#include "playback/WorkerThreads.h"
#include "playback/CueStop.h"
#include "playback/GoControl.h"
#include "platform/sys/Sys.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "startup/ProdLevel.h"

namespace {

using showtest::framesOf;

// liblo's bytes for a message.
std::string liblo(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"oscsend", "-"};
  argv.insert(argv.end(), args.begin(), args.end());
  return peer::run(argv).sOut;
}

// The python3 decoder's reading of one message.
std::string pythonReading(const std::string& sMsg) {
  return peer::run({"python3", peer::oscDecoderScript()}, peer::hexOf(sMsg) + "\n").sOut;
}
std::string hexField(const std::string& s) { return peer::hexOf(s); }

// Whether the open test monitor lists a line naming the request.
bool monitorListsRequest(const std::string& sAddress) {
  for (int i = 0; i < guiCountGadgetItems(gWMT.lstTestMidiInfo); i++)
    if (guiGetGadgetItemText(gWMT.lstTestMidiInfo, i).find(sAddress) != std::string::npos) return true;
  return false;
}

using jixtest::freePortPair;

class RemoteAppNet : public showtest::ShowFixture {
protected:
  void SetUp() override {
    addOutput("Front", "1-2");
    if (!gpOSCBuffer) gpOSCBuffer = static_cast<unsigned char*>(sysAllocateMemory(JIX_NETWORK_BUFFER_SIZE));
    // Data the network thread hands on is counted on its way (set before
    // the thread starts).
    gfnNetworkReceived = [this](int nEntry, int nFlag) {
      processNetworkReceiveBuffer(nEntry, nFlag);
      ++nDataEvents_;
    };
  }
  void TearDown() override {
    stopNetwork();
    gfnNetworkReceived = processNetworkReceiveBuffer;
    ShowFixture::TearDown();
  }
  // The interface opened on a free pair of ports; the real network thread
  // serves its two servers.
  void openInterface(int nProtocol = NET_TCP, bool bEnabled = true) {
    nPort_ = freePortPair(nProtocol);
    ASSERT_GT(nPort_, 0);
    grRAIOptions.bRAIEnabled = bEnabled;
    grRAIOptions.nNetworkProtocol = nProtocol;
    grRAIOptions.nLocalPort = nPort_;
    ASSERT_EQ(RAI_Init(), 1);
    ASSERT_TRUE(isThreadAlive(JIX_THREAD_NETWORK));
  }
  // Polls the client while the main thread takes its turns, until what
  // arrived is done (or 30 s passed); what arrived.
  std::string collect(peer::Client& c, const std::function<bool(const std::string&)>& done) {
    std::string sGot;
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < tEnd && !done(sGot)) {
      mainThreadTurn();
      sGot += c.poll1();
    }
    return sGot;
  }
  std::string collectUntil(peer::Client& c, const std::string& sWant) {
    return collect(c, [&](const std::string& s) { return s.find(sWant) != std::string::npos; });
  }
  // Takes the main thread's turns, the clock standing, until pred holds (or
  // 30 s passed): what a request whose echo comes before its command asked
  // for is done before the show goes on.
  bool turnsUntil(const std::function<bool()>& pred) {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!pred() && std::chrono::steady_clock::now() < tEnd) mainThreadTurn();
    return pred();
  }
  // One request and the reply to it.
  std::string request(peer::Client& c, const std::string& sBytes) {
    EXPECT_TRUE(c.send(sBytes));
    return collect(c, [](const std::string& s) { return !s.empty(); });
  }
  void connectApp(peer::Client& app, peer::Client& push, const std::string& sProtocol = "tcp") {
    const std::string sAnswer = app.ask(sProtocol + " " + std::to_string(nPort_));
    ASSERT_EQ(sAnswer, "ok");
    if (sProtocol == "udp") {
      ASSERT_TRUE(app.send(liblo({"/ping"})));
    }
    ASSERT_TRUE(push.connect(sProtocol, nPort_ + 1));
    if (sProtocol == "udp") {
      ASSERT_TRUE(push.send("x"));
    }
    EXPECT_EQ(collectUntil(push, "\n"), "/connected\n");
    ASSERT_TRUE(grRAI.bAppConnected);
    // Over UDP the app's first datagram made the connection; its "ERR" reply
    // is read here.
    if (sProtocol == "udp") collect(app, [](const std::string& s) { return !s.empty(); });
  }
  // Sends each of aSent (one block or datagram each) and, once the network
  // thread has read them all and before the main thread takes a turn,
  // collects the replies.
  void answerLater(peer::Client& app, const std::vector<std::string>& aSent, const std::string& sWant) {
    const int nBefore = nDataEvents_;
    for (const std::string& s : aSent) ASSERT_TRUE(app.send(s));
    const int nWanted = nBefore + static_cast<int>(aSent.size());
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (nDataEvents_ < nWanted && std::chrono::steady_clock::now() < tEnd)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_GE(nDataEvents_, nWanted);
    EXPECT_EQ(collect(app, [&](const std::string& s) { return s.size() >= sWant.size(); }), sWant);
  }
  void twoCueShow() {
    addAudioSub(addCue("Q1"), {indexTone("q1.wav", framesOf(400))});
    addAudioSub(addCue("Q2"), {indexTone("q2.wav", framesOf(400))});
    load();
  }
  // Sub-cue j of cue "Q1", played with the Go, is asked where it stands
  // 1.5 s on: the reply is the running time its panel shows.
  void expectAskedPositionIsTheTimeShown(int j, int nRunningState, const std::function<int()>& shown) {
    openInterface();
    peer::Client app, push;
    connectApp(app, push);
    const int q = aSub[j].nCueIndex;
    go();
    ASSERT_TRUE(reaches(q, nRunningState, 1000)) << "state " << aCue[q].nCueState;
    run(1500);
    const std::string sReply = request(app, "/_cue/getpos Q1\n");
    const size_t n = sReply.rfind(' ');
    ASSERT_NE(n, std::string::npos) << sReply;
    const int nPos = std::atoi(sReply.c_str() + n + 1);
    EXPECT_NEAR(nPos, shown(), 40) << sReply;
    EXPECT_GT(nPos, 1200) << sReply;
  }
  int nPort_ = 0;
  std::atomic<int> nDataEvents_{0};
};

}  // namespace

TEST_F(RemoteAppNet, ServersListenOnThePortAndTheNextAndPushGreets) {
  twoCueShow();
  openInterface();
  const tyNetworkControl& r = gaNetworkControl[static_cast<size_t>(grRAI.nNetworkControlPtr)];
  const tyNetworkControl& p = gaNetworkControl[static_cast<size_t>(grRAI.nPushNetworkControlPtr)];
  EXPECT_TRUE(r.bRAIDev && p.bRAIDev);
  EXPECT_EQ(r.nDevType, 11);
  EXPECT_EQ(r.nNetworkRole, 1);
  EXPECT_EQ(r.nLocalPort, nPort_);
  EXPECT_EQ(p.nLocalPort, nPort_ + 1);
  EXPECT_EQ(netServerPort(grRAI.nServer), nPort_);
  EXPECT_EQ(netServerPort(grRAI.nPushServer), nPort_ + 1);
  peer::Client app, push;
  connectApp(app, push);
  // Terminating tells the push client, then closes.
  RAI_Terminate();
  bool bEof = false;
  std::string sGot;
  for (int k = 0; k < 200 && !bEof; ++k) sGot += push.poll1(&bEof);
  EXPECT_EQ(sGot, "/disconnecting\n");
  EXPECT_TRUE(bEof);
  EXPECT_EQ(grRAI.nServer, 0);
  EXPECT_EQ(grRAI.nPushServer, 0);
  EXPECT_EQ(r.nServerConnection, 0);
}

// An app that stops reading its push connection fills its buffers: the
// push the connection cannot take whole closes that connection alone, so
// that the app reads the end right after the torn push, never the next push
// run on from it. Its requests go on being answered, and the push port
// greets it when it connects again.
TEST_F(RemoteAppNet, APushTheAppCannotTakeWholeClosesOnlyThePushConnection) {
  twoCueShow();
  openInterface();
  peer::Client app;
  ASSERT_EQ(app.ask("tcp " + std::to_string(nPort_)), "ok");
  jixtest::NetPeer push;
  ASSERT_EQ(push.ask("tcp " + std::to_string(nPort_ + 1)), "ok");
  EXPECT_EQ(push.ask("recv"), "data " + jixtest::NetPeer::hex("/connected\n"));
  ASSERT_TRUE(turnsUntil([] { return grRAI.bAppConnected && grRAI.nPushClientConnection != 0; }));
  // A notice ending in a line feed goes as its text alone.
  const std::string sNotice = "/" + std::string(1998, 'x') + "\n";
  constexpr int kMaxSends = 100000;  // far beyond what the buffers hold
  int nSent = 0;
  while (nSent < kMaxSends && sendOSCMessage(grRAI.nPushNetworkControlPtr, sNotice, "", 0.0f, 0) == 1) ++nSent;
  ASSERT_LT(nSent, kMaxSends);
  EXPECT_GT(nSent, 0);
  EXPECT_EQ(grRAI.nPushClientConnection, 0);
  EXPECT_NE(grRAI.nPushServer, 0);
  const std::string sDrained = push.ask("drain");
  ASSERT_EQ(sDrained.rfind("eof ", 0), 0u) << sDrained;
  const size_t nRead = std::stoul(sDrained.substr(4));
  EXPECT_GE(nRead, static_cast<size_t>(nSent) * sNotice.size());
  EXPECT_LT(nRead, static_cast<size_t>(nSent + 1) * sNotice.size());
  // The request connection stays.
  EXPECT_TRUE(grRAI.bAppConnected);
  EXPECT_EQ(request(app, "/_info/nextcue\n"), "/_info/nextcue 1\n");
  ASSERT_EQ(push.ask("tcp " + std::to_string(nPort_ + 1)), "ok");
  EXPECT_EQ(push.ask("recv"), "data " + jixtest::NetPeer::hex("/connected\n"));
}

TEST_F(RemoteAppNet, PushPortTakenStillOpensTheRequestPort) {
  twoCueShow();
  const int nFree = freePortPair(NET_TCP);
  ASSERT_GT(nFree, 0);
  const int nHeld = netCreateServer(nFree + 1, NET_TCP, "");  // another program's listener
  ASSERT_NE(nHeld, 0);
  grRAIOptions.bRAIEnabled = true;
  grRAIOptions.nNetworkProtocol = NET_TCP;
  grRAIOptions.nLocalPort = nFree;
  EXPECT_EQ(RAI_Init(), 1);
  EXPECT_NE(grRAI.nServer, 0);
  EXPECT_EQ(grRAI.nPushServer, 0);
  netClose(nHeld);
}

// Reopening the network after a close, with the push port now held by another
// program: the interface opens once on its request port, and the push entry
// left without a server asks for no second opening (which would find the
// request port held by the interface itself and ask whether to try again).
TEST_F(RemoteAppNet, ReopeningWithThePushPortTakenOpensTheInterfaceOnce) {
  twoCueShow();
  openInterface();
  ASSERT_GE(grRAI.nPushNetworkControlPtr, 0);
  RAI_Terminate();
  const int nHeld = netCreateServer(nPort_ + 1, NET_TCP, "");  // another program's listener
  ASSERT_NE(nHeld, 0);
  jixtest::BoxLog boxes;
  startNetwork(-1, false);
  EXPECT_EQ(boxes.take(), "");
  EXPECT_TRUE(grRAI.bRAIStarted);
  ASSERT_NE(grRAI.nServer, 0);
  EXPECT_EQ(grRAI.nPushServer, 0);
  peer::Client app;
  EXPECT_TRUE(app.connect("tcp", nPort_)) << "the request port is served";
  netClose(nHeld);
}

// A request port another program holds: the question whether to try again is
// asked once, and a box nobody answers (unattended) takes its default, No, so
// the interface stays closed instead of asking again for ever.
TEST_F(RemoteAppNet, ARequestPortHeldByAnotherProgramIsAskedAboutOnceWhenNobodyAnswers) {
  twoCueShow();
  jixtest::NetPeer holder;
  const int nHeld = holder.askPort("listen tcp");
  ASSERT_GT(nHeld, 0);
  jixtest::BoxLog boxes;
  grRAIOptions.bRAIEnabled = true;
  grRAIOptions.nNetworkProtocol = NET_TCP;
  grRAIOptions.nLocalPort = nHeld;
  EXPECT_EQ(RAI_Init(), 0);
  EXPECT_FALSE(grRAI.bRAIStarted);
  const std::string sAsked = boxes.take();
  EXPECT_NE(sAsked.find("port " + std::to_string(nHeld)), std::string::npos) << sAsked;
  EXPECT_EQ(std::count(sAsked.begin(), sAsked.end(), '\n'), 1) << sAsked;
}

TEST_F(RemoteAppNet, BinaryRequestsGetBinaryReplies) {
  twoCueShow();
  aCue[1].sDescr = "Overture";
  openInterface();
  peer::Client app, push;
  connectApp(app, push);
  struct Case {
    std::vector<std::string> req;
    std::string sWant;  // the python decoder's reading
  };
  const Case cases[] = {
      {{"/cue/getname", "s", "q1"}, "a:" + hexField("/cue/getname") + " t:ss s:" + hexField("q1") + " s:" + hexField("Overture")},
      {{"/JIX/cue/gettype", "s", "Q2"}, "a:" + hexField("/JIX/cue/gettype") + " t:ss s:" + hexField("Q2") + " s:" + hexField("F")},
      {{"/cue/getlength", "s", "Q1"}, "a:" + hexField("/cue/getlength") + " t:si s:" + hexField("Q1") + " i:400"},
      {{"/cue/getstate", "s", "Q9"}, "a:" + hexField("/cue/getstate") + " t:s s:" + hexField("ERR")},
      {{"/prod/gettitle"}, "a:" + hexField("/prod/gettitle") + " t:s s:" + hexField(grProd.sTitle)},
      {{"/info/finalcue"}, "a:" + hexField("/info/finalcue") + " t:i i:2"},
      {{"/info/getcue", "i", "2"}, "a:" + hexField("/info/getcue") + " t:is i:2 s:" + hexField("Q2")},
      {{"/info/jixversion"}, "a:" + hexField("/info/jixversion") + " t:i i:" + std::to_string(110503)},
      {{"/nonsense"}, "a:" + hexField("/nonsense") + " t:s s:" + hexField("ERR")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.req[0]);
    const std::string sReply = request(app, liblo(c.req));
    EXPECT_EQ(pythonReading(sReply), c.sWant + "\n");
  }
}

TEST_F(RemoteAppNet, TextRequestsGetTextReplies) {
  twoCueShow();
  openInterface();
  peer::Client app, push;
  connectApp(app, push);
  EXPECT_EQ(request(app, "/_cue/getstate \"Q1\"\r\n"), "/_cue/getstate \"Q1\" 0\n");
  EXPECT_EQ(request(app, "/_info/nextcue\n"), "/_info/nextcue 1\n");
  // No line feed asked: the remote app's entry answers with one anyway.
  EXPECT_EQ(request(app, "/_info/currcue"), "/_info/currcue 1\n");
  EXPECT_EQ(request(app, "/_cue/setpos Q1 abc\n"), "/_cue/setpos \"ERR\"\n");
  // A good position is queued and the request echoed.
  EXPECT_EQ(request(app, "/_cue/setpos Q1 150\n"), "/_cue/setpos Q1 150\n");
  EXPECT_EQ(request(app, "/_fader/getmaster%\n"), "/_fader/getmaster% " +
                                                       std::to_string(levelToFaderPercent(grMasterFader.fMasterFaderLevel, 1.0f)) + "\n");
  // The status word: the change flagged, then nothing.
  request(app, "/_status\n");
  flagRemoteAppChange(4);
  EXPECT_EQ(request(app, "/_status\n"), "/_status 4\n");
  EXPECT_EQ(request(app, "/_status\n"), "/_status 0\n");
}

// Once the faders window has taken the master over, the master level in
// force is its own: that is the level the app reads back, after a level it
// set or one moved on the main window alike.
TEST_F(RemoteAppNet, TheMasterLevelReadIsTheOneInForceWhenTheFadersWindowHoldsIt) {
  twoCueShow();
  openInterface();
  peer::Client app, push;
  connectApp(app, push);
  grMasterFader.fMasterFaderLevel = faderPercentToLevel(80, 1.0f);
  grMasterFader.bFadersMasterActive = true;
  grMasterFader.fFadersMasterLevel = grMasterFader.fMasterFaderLevel;
  setMasterFader(faderPercentToLevel(30, 1.0f), true);
  const int nPercent = levelToFaderPercent(faderPercentToLevel(30, 1.0f), 1.0f);
  ASSERT_NE(nPercent, levelToFaderPercent(faderPercentToLevel(80, 1.0f), 1.0f));
  EXPECT_EQ(request(app, "/_fader/getmaster%\n"), "/_fader/getmaster% " + std::to_string(nPercent) + "\n");
  const std::string sMaster = request(app, "/_fader/getmaster\n");
  EXPECT_EQ(sMaster.rfind("/_fader/getmaster " + oscTextFloat(levelToDBSingle(faderPercentToLevel(30, 1.0f))) + " ", 0), 0u)
      << sMaster;
  grMasterFader.bFadersMasterActive = false;
}

TEST_F(RemoteAppNet, OscsendSetsTheMasterFaderOverUDP) {
  twoCueShow();
  openInterface(NET_UDP);
  ASSERT_TRUE(gbMaxDBLevelIs0);
  const float fBefore = grMasterFader.fMasterFaderLevel;
  auto handled = [&](int nEvents) {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < tEnd && nDataEvents_ < nEvents)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    for (int k = 0; k < 5; ++k) mainThreadTurn();
    return nDataEvents_ >= nEvents;
  };
  // Above the 0 dB top: refused.
  ASSERT_TRUE(peer::run({"oscsend", "127.0.0.1", std::to_string(nPort_), "/fader/setmaster", "f", "6"}).bOk);
  ASSERT_TRUE(handled(1));
  EXPECT_EQ(grMasterFader.fMasterFaderLevel, fBefore);
  // Half the fader's travel: taken.
  ASSERT_TRUE(peer::run({"oscsend", "127.0.0.1", std::to_string(nPort_), "/fader/setmaster%", "i", "50"}).bOk);
  ASSERT_TRUE(handled(2));
  const float fWant = faderPercentToLevel(50, 1.0f);
  EXPECT_NE(fBefore, fWant);
  EXPECT_EQ(grMasterFader.fMasterFaderLevel, fWant);
  // -10 dB as a float: taken too.
  ASSERT_TRUE(peer::run({"oscsend", "127.0.0.1", std::to_string(nPort_), "/fader/setmaster", "f", "-10"}).bOk);
  ASSERT_TRUE(handled(3));
  EXPECT_FLOAT_EQ(grMasterFader.fMasterFaderLevel, dbSingleToLevel(-10.0f)) << getOSCFields(grRAI.nNetworkControlPtr).sOSCDisplayText << " " << nDataEvents_.load();
}

TEST_F(RemoteAppNet, UDPRequestGetsItsReply) {
  twoCueShow();
  openInterface(NET_UDP);
  peer::Client app, push;
  connectApp(app, push, "udp");
  EXPECT_EQ(pythonReading(request(app, liblo({"/cue/getstate", "s", "Q2"}))),
            "a:" + hexField("/cue/getstate") + " t:si s:" + hexField("Q2") + " i:0\n");
}

// A binary message is one message whatever its bytes: an argument holding
// the byte of a line feed (2570 is 00 00 0A 0A) does not cut it in two; and
// binary messages sent back to back are each read.
TEST_F(RemoteAppNet, BinaryMessagesAreReadWholeWhateverBytesTheirArgumentsHold) {
  twoCueShow();
  openInterface();
  peer::Client app, push;
  connectApp(app, push);
  const std::string sOwnArgs = liblo({"/info/getcue", "i", "2570"});  // no cue there: its own arguments back
  EXPECT_EQ(request(app, sOwnArgs), sOwnArgs);
  // The cue's state is answered on the network thread, the final cue on the
  // main thread's next turn: on a loaded machine that turn may come first.
  const std::string sState = liblo({"/cue/getstate", "si", "Q2", "0"}), sFinal = liblo({"/info/finalcue", "i", "2"});
  ASSERT_TRUE(app.send(liblo({"/info/finalcue"}) + liblo({"/cue/getstate", "s", "Q2"})));
  const std::string sGot =
      collect(app, [&](const std::string& s) { return s.size() >= sState.size() + sFinal.size(); });
  EXPECT_TRUE(sGot == sState + sFinal || sGot == sFinal + sState) << sGot;
}

// A request answered on the main thread's turn is answered as it came,
// whatever arrived on the connection before that turn: a cue asked for by
// a position that holds none gets the request's own argument back, not
// those of the message read after it.
TEST_F(RemoteAppNet, AQueuedRequestForNoCueGetsItsOwnArgumentBackWhateverCameAfterIt) {
  twoCueShow();
  openInterface();
  peer::Client app, push;
  connectApp(app, push);
  const std::string sState = liblo({"/cue/getstate", "si", "Q2", "0"});
  struct Case {
    const char* sName;
    std::string sRequest, sReply;
  };
  for (const Case& c : {Case{"binary", liblo({"/info/getcue", "i", "7"}), liblo({"/info/getcue", "i", "7"})},
                        Case{"text form", "/_info/getcue 7\n", "/_info/getcue\n"}}) {
    SCOPED_TRACE(c.sName);
    ASSERT_TRUE(app.send(c.sRequest + liblo({"/cue/getstate", "s", "Q2"})));
    const std::string sGot =
        collect(app, [&](const std::string& s) { return s.size() >= sState.size() + c.sReply.size(); });
    EXPECT_TRUE(sGot == sState + c.sReply || sGot == c.sReply + sState) << hexField(sGot);
  }
}

TEST_F(RemoteAppNet, ShowPushesCueStatesAndTheCurrentAndNextCue) {
  twoCueShow();
  openInterface();
  peer::Client app, push;
  connectApp(app, push);
  // Moving the Go pointer to Q2 passes Q1 (completed: state 3) and pushes
  // the current and the next position: with nothing playing, both are the
  // Go pointer's cue.
  GoToCue(2, 1, 0);
  std::string sGot = collectUntil(push, "/_info/nextcue 2\n");
  EXPECT_EQ(sGot, "/_cue/statechange \"Q1\" 3\n/_info/currcue 2\n/_info/nextcue 2\n");
  go();
  ASSERT_TRUE(reaches(2, JIX_CUE_STATE_PLAYING, 2000));
  sGot = collectUntil(push, "/_cue/statechange \"Q2\" 1\n");
  EXPECT_NE(sGot.find("/_cue/statechange \"Q2\" 1\n"), std::string::npos) << sGot;
  // Paused is state 2, and playing again 1.
  pauseCue(2, false);
  EXPECT_EQ(collectUntil(push, "\n"), "/_cue/statechange \"Q2\" 2\n");
  resumeCue(2);
  EXPECT_EQ(collectUntil(push, "\n"), "/_cue/statechange \"Q2\" 1\n");
  ASSERT_TRUE(reaches(2, JIX_CUE_STATE_COMPLETED, 3000));
  sGot = collectUntil(push, "/_cue/statechange \"Q2\" 3\n");
  EXPECT_NE(sGot.find("/_cue/statechange \"Q2\" 3\n"), std::string::npos) << sGot;
  EXPECT_EQ(aCue[2].nLastRAIState, 3);
  // The app's state query agrees with the push.
  EXPECT_EQ(request(app, "/_cue/getstate Q2\n"), "/_cue/getstate \"Q2\" 3\n");
}

// A standby cue that a later one takes over from is finished with: the app
// is told, as it is of a cue the Go pointer passes.
TEST_F(RemoteAppNet, AStandbyCueTakenOverByALaterOneIsPushedCompleted) {
  for (const char* q : {"Q1", "Q2", "Q3"}) addAudioSub(addCue(q), {indexTone(std::string(q) + ".wav", framesOf(400))});
  aCue[1].nStandby = aCue[2].nStandby = 1;
  load();
  openInterface();
  peer::Client app, push;
  connectApp(app, push);
  GoToCue(3, 1, 0);
  const std::string sGot = collectUntil(push, "/_info/nextcue 3\n");
  ASSERT_EQ(aCue[1].nCueState, JIX_CUE_STATE_COMPLETED);
  ASSERT_EQ(aCue[2].nCueState, JIX_CUE_STATE_STANDBY);
  EXPECT_NE(sGot.find("/_cue/statechange \"Q1\" 3\n"), std::string::npos) << sGot;
  EXPECT_EQ(sGot.find("\"Q2\""), std::string::npos) << "standby is still not played: " << sGot;
  EXPECT_EQ(request(app, "/_cue/getstate Q1\n"), "/_cue/getstate \"Q1\" 3\n");
}

// The app asks where a cue stands: a memo that runs for its display time
// answers the time it has run, paused as playing.
TEST_F(RemoteAppNet, APositionAskedOfARunningMemoIsTheTimeItHasRun) {
  const int q1 = addCue("Q1");
  const int j = addSub(q1, "E");
  aSub[j].sMemoRTFText = "{\\rtf1 Line}";
  aSub[j].bMemoContinuous = false;
  aSub[j].nMemoDisplayTime = 5000;
  load();
  openInterface();
  peer::Client app, push;
  connectApp(app, push);
  EXPECT_EQ(request(app, "/_cue/getpos Q1\n"), "/_cue/getpos \"Q1\" 0\n") << "not started";
  go();
  ASSERT_TRUE(reaches(q1, JIX_CUE_STATE_PLAYING, 1000));
  run(1500);
  const auto positionOf = [](const std::string& sReply) {
    const size_t n = sReply.rfind(' ');
    return n == std::string::npos ? -1 : std::atoi(sReply.c_str() + n + 1);
  };
  const int nPlaying = positionOf(request(app, "/_cue/getpos Q1\n"));
  EXPECT_NEAR(nPlaying, aSub[j].nSubTimePlayed, 40) << "where the memo stands as it plays";
  EXPECT_GT(nPlaying, 1200);
  pauseCue(q1, false);
  run(600);
  EXPECT_NEAR(positionOf(request(app, "/_cue/getpos Q1\n")), nPlaying, 100) << "held while it is paused";
}

// A lighting cue that fades its channels, or a level change, runs for its
// time, and the app is told how far on it is, as its panel shows it.
TEST_F(RemoteAppNet, APositionAskedOfARunningLightingCueIsTheTimeItHasRun) {
  const int j = addSub(addCue("Q1"), "K");
  grProd.aLightingLogicalDevs[0].sLogicalDev = "Rig";
  grProd.aLightingLogicalDevs[0].nDevType = JIX_DEVTYPE_DMX_OUT;
  aSub[j].sLTLogicalDev = "Rig";
  aSub[j].aDMXSendItem[0].sDMXItemStr = "1@255";
  aSub[j].nLTDefFadeAction = 2;
  aSub[j].nLTDefFadeUserTime = 5000;
  load();
  ASSERT_GE(aSub[j].nSubDuration, 5000) << "the fade gives the cue its length";
  expectAskedPositionIsTheTimeShown(j, JIX_CUE_STATE_PLAYING, [&] { return aSub[j].nSubTimePlayed; });
}

TEST_F(RemoteAppNet, APositionAskedOfARunningLevelChangeIsTheTimeItHasRun) {
  addAudioSub(addCue("Q0"), {indexTone("long.wav", framesOf(10000))});
  const int j = addSub(addCue("Q1"), "L");
  aSub[j].sLCCue = "Q0";
  aSub[j].nLCSubNo = 1;
  aSub[j].bLCTargetIsF = true;
  aSub[j].nLCTime[0] = 5000;
  load();
  go();
  ASSERT_TRUE(reaches(1, JIX_CUE_STATE_PLAYING, 1000)) << "the changed cue plays";
  run(400);  // past the guard against a double Go
  expectAskedPositionIsTheTimeShown(j, JIX_CUE_STATE_CHANGING_LEVEL, [&] { return aSub[j].nLCMaxTimePlayed; });
}

TEST_F(RemoteAppNet, RefusedRequestsReplyERRAndSayWhyInTheStatusLine) {
  twoCueShow();
  aCue[1].bCueCurrentlyEnabled = false;
  openInterface();
  peer::Client app, push;
  connectApp(app, push);
  struct Case {
    std::string sRequest, sReply, sStatusHas;
  };
  const Case cases[] = {
      {liblo({"/JIX/CUE/GO", "s", "Q1"}), "", "Cue Q1 not found or not enabled"},
      {"/_cue/setpos Q2 abc\n", "/_cue/setpos \"ERR\"\n", "abc must be numeric"},
      {"/_fader/setmaster +6\n", "/_fader/setmaster \"ERR\"\n", "+6 must be between -75.0 and "},
      {"/_fader/setmaster loud\n", "/_fader/setmaster \"ERR\"\n", "loud must be between"},
      {"/_fader/setmaster% 150\n", "/_fader/setmaster% \"ERR\"\n", ""},
      {"/_hkey/go Z\n", "/_hkey/go \"ERR\"\n", "Hotkey Z not found or not enabled"},
      {"/_ctrl/dance\n", "/_ctrl/dance \"ERR\"\n", "Unknown command"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sRequest);
    gsStatusText.clear();
    const std::string sReply = request(app, c.sRequest);
    if (c.sReply.empty()) EXPECT_EQ(pythonReading(sReply), "a:" + hexField("/JIX/CUE/GO") + " t:s s:" + hexField("ERR") + "\n");
    else EXPECT_EQ(sReply, c.sReply);
    // The network thread posts the status line; the main thread shows it.
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (gsStatusText.find(c.sStatusHas) == std::string::npos && std::chrono::steady_clock::now() < tEnd) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      mainThreadTurn();
    }
    EXPECT_NE(gsStatusText.find(c.sStatusHas), std::string::npos) << gsStatusText;
    if (!c.sStatusHas.empty()) {
      EXPECT_EQ(gnStatusKind, 5);
    }
  }
  // An enabled cue's command is acknowledged by its echo before it runs.
  EXPECT_EQ(request(app, "/_cue/go Q2\n"), "/_cue/go Q2\n");
}

TEST_F(RemoteAppNet, InformationEdgeCases) {
  twoCueShow();
  openInterface();
  peer::Client app, push;
  connectApp(app, push);
  // No cue at position 0: the request's own (no) arguments come back.
  EXPECT_EQ(request(app, "/_info/getcue\n"), "/_info/getcue\n");
  EXPECT_EQ(request(app, "/_info/getcolors zz\n"), "/_info/getcolors \"\" \"#000000, #000000\"\n");
  const std::string sItem0 = request(app, "/_info/getcolors\n");
  EXPECT_EQ(sItem0.rfind("/_info/getcolors \"" + decodeColorItem(0) + "\" \"#", 0), 0u) << sItem0;
  // While the device test monitor is open a request is only listed: the
  // first reply after it closes is the next request's. The monitor is closed
  // only once the line is listed, so the network thread is done with it.
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  WMT_Form_Show(JIX_MONITOR_NETWORK, 0, -1);
  ASSERT_TRUE(gbTestMonitorOpen);
  ASSERT_TRUE(app.send("/_info/finalcue\n"));
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < tEnd && !monitorListsRequest("/_info/finalcue")) {
    tyGuiEvent ev;
    if (guiWaitEvent(10, ev) != GUI_EVENT_NONE) WMT_EventHandler(ev);
  }
  EXPECT_TRUE(monitorListsRequest("/_info/finalcue"));
  WMT_Form_Unload();
  EXPECT_EQ(request(app, "/_prod/gettitle\n"), "/_prod/gettitle \"" + grProd.sTitle + "\"\n");
}

TEST_F(RemoteAppNet, AfterTheTableIsClearedTheServersGetEntriesOfTheirOwn) {
  twoCueShow();
  openInterface();
  RAI_Terminate();
  // The table cleared and its first slot handed to a device: the remote
  // app's old entries are no longer its own.
  initNetworkControl();
  const int nDev = getBlankNetworkControlEntry();
  gaNetworkControl[static_cast<size_t>(nDev)].bExists = true;
  gaNetworkControl[static_cast<size_t>(nDev)].nDevType = 11;
  gaNetworkControl[static_cast<size_t>(nDev)].sLogicalDev = "Desk";
  openInterface();
  const int nReq = grRAI.nNetworkControlPtr, nPush = grRAI.nPushNetworkControlPtr;
  EXPECT_NE(nReq, nDev);
  EXPECT_NE(nPush, nDev);
  EXPECT_NE(nReq, nPush);
  EXPECT_LE(std::max(nReq, nPush), gnLastNetworkControl);
  EXPECT_EQ(gaNetworkControl[static_cast<size_t>(nDev)].sLogicalDev, "Desk");
  EXPECT_FALSE(gaNetworkControl[static_cast<size_t>(nDev)].bRAIDev);
  // The network thread serves the new entries.
  peer::Client app, push;
  connectApp(app, push);
  EXPECT_EQ(request(app, "/_info/finalcue\n"), "/_info/finalcue 2\n");
}

// Loading a production closes every device, the remote-app servers among
// them; the load's start of the network opens them again.
TEST_F(RemoteAppNet, AfterTheProductionIsLoadedAgainTheInterfaceServesAgain) {
  twoCueShow();
  openInterface();
  {
    peer::Client before, beforePush;
    connectApp(before, beforePush);
    std::string sError;
    ASSERT_TRUE(openShow(sShowFile_, &sError)) << sError;
    EXPECT_EQ(collectUntil(beforePush, "\n"), "/disconnecting\n");
  }
  ASSERT_TRUE(runUntil([] { return grRAI.bRAIStarted; }, 2000));
  peer::Client app, push;
  connectApp(app, push);
  EXPECT_EQ(request(app, "/_info/finalcue\n"), "/_info/finalcue 2\n");
}

// The app's note key while Go's cue plays: "/hkey/on" plays the note
// hotkey's cue over the show's cue, a repeated "on" does not restart it,
// "/hkey/off" fades it; the show's cue plays on and the cue to go stays.
TEST_F(RemoteAppNet, TheAppsNoteKeyPlaysOverTheShowUntilItsOff) {
  initHotkeyArray();
  gaCurrHotkey = {};
  gnNoteHotkeyCuePtr = 0;
  constexpr float kShow = 0.0625f, kNote = 0.25f;
  const int q1 = addCue("Q1");
  addAudioSub(q1, {constTone("q1.wav", framesOf(8000), kShow)});
  addAudioSub(addCue("Q2"), {constTone("q2.wav", framesOf(400), 0.5f)});
  const int qNote = showtest::addHotkeyToneCue(*this, "N", "C", JIX_ACT_HK_NOTE, 0, kNote, 10000);
  load();
  openInterface();
  peer::Client app, push;
  connectApp(app, push);
  const int64_t fGo = go();
  run(200);
  ASSERT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_PLAYING);
  EXPECT_EQ(request(app, "/_hkey/on C\n"), "/_hkey/on C\n");
  ASSERT_TRUE(turnsUntil([&] { return gnNoteHotkeyCuePtr == qNote; })) << "on took the note";
  const int64_t fOn = frame();
  run(300);
  ASSERT_EQ(aCue[qNote].nCueState, JIX_CUE_STATE_PLAYING);
  EXPECT_EQ(request(app, "/_hkey/on C\n"), "/_hkey/on C\n");
  run(300);
  EXPECT_EQ(request(app, "/_hkey/off C\n"), "/_hkey/off C\n");
  ASSERT_TRUE(turnsUntil([] { return gnNoteHotkeyCuePtr == 0; })) << "off let go of the note";
  const int64_t fOff = frame();
  run(500);
  EXPECT_EQ(showtest::timesEntered(*this, qNote, JIX_CUE_STATE_PLAYING), 1) << "the second on restarted it";
  EXPECT_FALSE(showtest::active(qNote)) << "off did not fade the note cue";
  EXPECT_EQ(gnNoteHotkeyCuePtr, 0);
  EXPECT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_PLAYING) << "the show's cue plays on";
  EXPECT_EQ(gnCueToGo, 2);
  const audiotest::tyWav w = heard();
  EXPECT_TRUE(showtest::holds(w, fGo + framesOf(60), fOn, kShow));
  EXPECT_TRUE(showtest::holds(w, fOn + framesOf(100), fOff, kShow + kNote)) << "the note over the show's cue";
  EXPECT_TRUE(showtest::holds(w, fOff + framesOf(300), frame(), kShow)) << "the show's cue alone after off";
}

// Requests an app sends faster than they are read arrive in one block: each
// is echoed once, alone, before it is carried out.
TEST_F(RemoteAppNet, RequestsThatArriveTogetherAreEachEchoedAlone) {
  twoCueShow();
  openInterface();
  peer::Client app, push;
  connectApp(app, push);
  const int nBefore = nDataEvents_;
  const std::string sSent = "/_ctrl/gotonext\n/_ctrl/gotop\n";
  ASSERT_TRUE(app.send(sSent));
  EXPECT_EQ(collect(app, [&](const std::string& s) { return s.size() >= sSent.size() && nDataEvents_ > nBefore; }),
            sSent);
  EXPECT_TRUE(turnsUntil([] { return gnCueToGo == 1; })) << "Go to top after go to next";
}

// Requests that the main thread answers, arriving before its next turn:
// each is answered, under its own request's address and form, not under
// those of the request that came after it.
TEST_F(RemoteAppNet, RequestsAnsweredLaterAreEachRepliedUnderTheirOwnAddress) {
  twoCueShow();
  openInterface();
  peer::Client app, push;
  connectApp(app, push);
  request(app, "/_status\n");  // clears the change bits of the load
  struct Case {
    const char* sName;
    std::string sSent;
    std::string sWant;
  };
  const Case cases[] = {
      {"status first", "/_status\n/_info/nextcue\n", "/_status 0\n/_info/nextcue 1\n"},
      {"version first", "/_info/jixversion\n/_info/finalcue\n", "/_info/jixversion 110503\n/_info/finalcue 2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sName);
    answerLater(app, {c.sSent}, c.sWant);
  }
}

TEST_F(RemoteAppNet, BinaryRequestsAnsweredLaterKeepTheirOwnAddresses) {
  twoCueShow();
  openInterface(NET_UDP);
  peer::Client app, push;
  connectApp(app, push, "udp");
  answerLater(app, {liblo({"/info/finalcue"}), liblo({"/info/currcue"}), "/_info/nextcue\n"},
              liblo({"/info/finalcue", "i", "2"}) + liblo({"/info/currcue", "i", "1"}) + "/_info/nextcue 1\n");
}

// The app's note key tapped while the main thread is busy: its "on" and
// "off" both arrive before the main thread's next turn. The release waits
// for the press it follows, so the note starts and is let go, and is not
// left playing by a release that overtook its press.
TEST_F(RemoteAppNet, ANoteKeyTappedWhileTheMainThreadIsBusyIsLetGo) {
  initHotkeyArray();
  gaCurrHotkey = {};
  gnNoteHotkeyCuePtr = 0;
  addAudioSub(addCue("Q1"), {constTone("q1.wav", framesOf(400), 0.5f)});
  const int qNote = showtest::addHotkeyToneCue(*this, "N", "C", JIX_ACT_HK_NOTE, 0, 0.25f, 10000);
  load();
  openInterface();
  peer::Client app, push;
  connectApp(app, push);
  // Both are echoed, and the network thread has handed on what came, while
  // the main thread takes no turn.
  const int nBefore = nDataEvents_;
  ASSERT_TRUE(app.send("/_hkey/on C\n/_hkey/off C\n"));
  const std::string sBoth = "/_hkey/on C\n/_hkey/off C\n";
  std::string sGot;
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while ((sGot.size() < sBoth.size() || nDataEvents_ == nBefore) && std::chrono::steady_clock::now() < tEnd)
    sGot += app.poll1();
  ASSERT_EQ(sGot, sBoth);
  run(500);
  EXPECT_EQ(showtest::timesEntered(*this, qNote, JIX_CUE_STATE_PLAYING), 1) << "on started the note";
  EXPECT_FALSE(showtest::active(qNote)) << "off did not let go of the note";
  EXPECT_EQ(gnNoteHotkeyCuePtr, 0);
}
