// Control sends to network devices in whole shows. The production names its
// network devices; the device map binds them to loopback ports where real
// programs listen (socat for plain TCP and UDP, oscdump for OSC, python3 for
// a TCP device that hangs up and for an X32 console), and the program opens
// them from that map as it loads the show. Each check reads what the peer
// itself received; the X32 console's button comes back through the network
// thread.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ListeningPeer.h"
#include "NetPeer.h"
#include "ShowFixture.h"
#include "TempHome.h"
#include "GuiEnv.h"
#include "X32Console.h"
#include "control/fmMidiTest.h"
#include "common/DisplayTexts.h"
#include "control/Network.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/SMSControl.h"
#include "control/X32.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/CuePlay.h"
#include "prodfile/CueFileLifecycle.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"

namespace {

using jixtest::PeerProgram;
using jixtest::oscdumpMessages;
using jixtest::readAll;
using showtest::framesOf;
using showtest::ShowFixture;

constexpr int DONE = JIX_CUE_STATE_COMPLETED;
constexpr int kStatusOK = 2, kStatusError = 5;
constexpr int kProtoTCP = 0, kProtoUDP = 1;
constexpr int kRemoteAny = 0, kRemoteOtherOSC = 5;
constexpr int kPastDoubleClickMs = 600;  // a second Go sooner is taken as a double click

std::string hexOf(const std::string& s) {
  static const char* k = "0123456789ABCDEF";
  std::string h;
  for (const unsigned char c : s) {
    if (!h.empty()) h += ' ';
    h += k[c >> 4];
    h += k[c & 15];
  }
  return h;
}

// A loopback port bound but not listening: connects to it are refused.
int refusedPort(int& fd) {
  fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0)
    return 0;
  return ntohs(a.sin_port);
}

class NetworkSendShow : public ShowFixture {
protected:
  void SetUp() override {
    addOutput("Front", "1-2");
    WMN_setStatusField("", 0, 0, 0);
    sPeerDir_ = jixtest::makeTempDir("jix-netsend");
    // The OSC send buffer, as start-up allocates it.
    if (!gpOSCBuffer) gpOSCBuffer = static_cast<unsigned char*>(sysAllocateMemory(JIX_NETWORK_BUFFER_SIZE));
  }
  void TearDown() override {
    // As close-down does: the worker threads stop before the devices close.
    if (isThreadAlive(JIX_THREAD_NETWORK)) waitForAThreadToStop(JIX_THREAD_NETWORK, 5000, true);
    for (int i = 0; i <= gnLastNetworkControl; i++) cancelX32NameLoads(i);
    closeDevices();
    if (fdRefused_ >= 0) ::close(fdRefused_);
    ShowFixture::TearDown();
  }
  // A network control-send device of the production: a client of the
  // protocol, talking to a remote device of the kind.
  void addNetworkDev(const std::string& sName, int nProtocol, int nRemoteDev) {
    for (tyCtrlSendLogicalDev& d : grProd.aCtrlSendLogicalDevs) {
      if (!d.sLogicalDev.empty()) continue;
      d.sLogicalDev = sName;
      d.nDevType = JIX_DEVTYPE_NETWORK_OUT;
      d.nNetworkProtocol = nProtocol;
      d.nNetworkRole = 0;
      d.nRemoteDev = nRemoteDev;
      return;
    }
  }
  // A plain network message in the next free slot of sub-cue s.
  tyCtrlSend& textMessage(int s, const std::string& sDev, int nEntryMode, const std::string& sText, bool bCR,
                          bool bLF) {
    tyCtrlSend& m = freeSlot(s);
    m.sCMLogicalDev = sDev;
    m.nCSDevType = JIX_DEVTYPE_NETWORK_OUT;
    m.nEntryMode = nEntryMode;
    m.sEnteredString = sText;
    m.bAddCR = bCR;
    m.bAddLF = bLF;
    return m;
  }
  // An OSC message of command type nType in the next free slot.
  tyCtrlSend& oscMessage(int s, const std::string& sDev, int nType, const std::string& sItem) {
    tyCtrlSend& m = freeSlot(s);
    m.sCMLogicalDev = sDev;
    m.nCSDevType = JIX_DEVTYPE_NETWORK_OUT;
    m.bIsOSC = true;
    m.nOSCCmdType = nType;
    m.sOSCItemString = sItem;
    if (nType == 6) m.sEnteredString = sItem;  // a free-format message is its typed text
    return m;
  }
  tyCtrlSend& freeSlot(int s) {
    for (tyCtrlSend& m : aSub[s].aCtrlSend)
      if (m.sCMLogicalDev.empty()) return m;
    return aSub[s].aCtrlSend.back();
  }
  // Loads the show as the operator first meets it (the device map made on
  // that load has no hosts), binds each network device named in aHosts to
  // its host and port in the map as the device editor does, saves the map
  // and loads the show again: the program opens the devices from the map it
  // reads.
  void loadWithPorts(const std::map<std::string, std::pair<std::string, int>>& aHosts) {
    load();
    // Control devices live in the device map's control part.
    ASSERT_GE(grProd.nDevMapCPtr, 0);
    int nBound = 0;
    for (int d = gaDevMap[grProd.nDevMapCPtr].nFirstDevIndex; d >= 0; d = gaDev[d].nNextDevIndex) {
      tyDev& r = gaDev[d];
      const auto it = aHosts.find(r.sLogicalDev);
      const bool bNetwork = (r.nDevGrp == JIX_DEVGRP_CTRL_SEND && r.nDevType == JIX_DEVTYPE_NETWORK_OUT) ||
                            (r.nDevGrp == JIX_DEVGRP_CUE_CTRL && r.nDevType == JIX_DEVTYPE_NETWORK_IN);
      if (!bNetwork || it == aHosts.end()) continue;
      r.sRemoteHost = it->second.first;
      r.nRemotePort = it->second.second;
      nBound++;
    }
    ASSERT_EQ(nBound, static_cast<int>(aHosts.size())) << "a network device is not in the device map";
    ASSERT_NE(writeXMLDevMapFile(grProd.sDevMapName, grProd.sProdId, false, false), "");
    // The show is opened as by a fresh start of the program: no network
    // device has started yet.
    closeNetwork();
    initNetworkControl();
    load();
  }
  // The network entry that the device map binds the control-send device to.
  int entryOf(const std::string& sDev) const {
    const int d = getDevMapDevPtrForLogicalDev(JIX_DEVGRP_CTRL_SEND, sDev);
    return d < 0 ? -1 : gaDev[d].nPhysDevPtr;
  }
  // Gives the main thread its turns until pred holds (real time, up to 15 s).
  bool mainThreadSees(const std::function<bool()>& pred) {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < tEnd) {
      mainThreadTurn();
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  std::string peerFile(const std::string& sName) const { return sPeerDir_ + "/" + sName; }
  // socat receiving on a loopback port into a file.
  std::unique_ptr<PeerProgram> socatReceiver(bool bUdp, const std::string& sName) {
    const std::string sFrom = bUdp ? "UDP-RECV:0,bind=127.0.0.1" : "TCP-LISTEN:0,bind=127.0.0.1";
    return std::make_unique<PeerProgram>(std::vector<std::string>{"socat", "-u", sFrom, "STDOUT"}, peerFile(sName));
  }

  std::string sPeerDir_;
  int fdRefused_ = -1;
};

// ---- Plain text, hex entry and control-character names, on the wire.

struct tyWireCase {
  const char* sName;
  int nEntryMode;  // 0 ASCII, 1 HEX, 2 ASCII+CTL
  const char* sEntered;
  bool bCR, bLF;
  std::string sBytes;  // exactly what the peer must receive
};

const std::vector<tyWireCase>& wireCases() {
  static const std::vector<tyWireCase> a = {
      {"text with CR", 0, "Go 1", true, false, "Go 1\r"},
      {"trailing blanks dropped, CR LF", 0, "AB  ", true, true, "AB\r\n"},
      {"text alone", 0, "play", false, false, "play"},
      {"text in the 8-bit code page", 0, "caf\xC3\xA9 \xE2\x82\xAC" "5", false, true, std::string("caf\xE9 \x80" "5\n")},
      {"hex pairs, 00 gives nothing", 1, "41 00 42", false, false, "AB"},
      {"hex in lower case, no blanks", 1, "0d0a7e", false, false, "\r\n~"},
      {"hex of high bytes", 1, "FF A0 E9", false, false, "\xFF\xA0\xE9"},
      {"hex with a non-digit sends only the line end", 1, "41 4G", true, false, "\r"},
      {"control names", 2, "<STX>X<RS>", false, false, "\x02X\x1E"},
      {"names in any case and text", 2, "<stx>go<Etx>", true, true, "\x02go\x03\r\n"},
      {"NUL gives nothing", 2, "<NUL>A", false, false, "A"},
      {"a lone angle bracket is text", 2, "a<b", false, false, "a<b"},
  };
  return a;
}

TEST_F(NetworkSendShow, TcpAndUdpSendsReachSocatByteForByte) {
  const auto tcp = socatReceiver(false, "tcp.bin");
  const auto udp = socatReceiver(true, "udp.bin");
  const int nTcpPort = tcp->boundPort(false), nUdpPort = udp->boundPort(true);
  ASSERT_GT(nTcpPort, 0) << "socat did not listen on TCP";
  ASSERT_GT(nUdpPort, 0) << "socat did not bind UDP";
  addNetworkDev("Tcp", kProtoTCP, kRemoteAny);
  addNetworkDev("Udp", kProtoUDP, kRemoteAny);
  const std::vector<tyWireCase>& aCase = wireCases();
  for (size_t i = 0; i < aCase.size(); i++) {
    const tyWireCase& c = aCase[i];
    const int s = addSub(addCue("Q" + std::to_string(i + 1)), "M");
    textMessage(s, "Tcp", c.nEntryMode, c.sEntered, c.bCR, c.bLF);
    textMessage(s, "Udp", c.nEntryMode, c.sEntered, c.bCR, c.bLF);
  }
  loadWithPorts({{"Tcp", {"127.0.0.1", nTcpPort}}, {"Udp", {"127.0.0.1", nUdpPort}}});
  const std::string sVia = "2 control messages sent via '127.0.0.1:" + std::to_string(nTcpPort) + "', '127.0.0.1:" +
                           std::to_string(nUdpPort) + "'";
  std::string sTcpWanted, sUdpWanted;
  for (size_t i = 0; i < aCase.size(); i++) {
    const tyWireCase& c = aCase[i];
    SCOPED_TRACE(c.sName);
    const int nCue = static_cast<int>(i) + 1;
    ASSERT_EQ(gnCueToGo, nCue);
    go();
    ASSERT_TRUE(reaches(nCue, DONE, 1000));
    EXPECT_EQ(grCtrlSendWork.sCtrlSendStatus, sVia);
    EXPECT_EQ(gsStatusText, sVia);
    EXPECT_EQ(gnStatusKind, kStatusOK);
    sTcpWanted += c.sBytes;
    sUdpWanted += c.sBytes;
    const auto has = [](const std::string& sWanted) {
      return [sWanted](const std::string& s) { return s.size() >= sWanted.size(); };
    };
    EXPECT_EQ(hexOf(tcp->outputWhen(has(sTcpWanted))), hexOf(sTcpWanted));
    EXPECT_EQ(hexOf(udp->outputWhen(has(sUdpWanted))), hexOf(sUdpWanted));
    run(kPastDoubleClickMs);
  }
}

// ---- OSC.

TEST_F(NetworkSendShow, OscSendsReachOscdumpWithTheirAddressesAndArguments) {
  PeerProgram dump({"oscdump", "-L", "0"}, peerFile("osc.txt"));
  const int nPort = dump.boundPort(true);
  ASSERT_GT(nPort, 0) << "oscdump did not bind";
  addNetworkDev("Osc", kProtoUDP, kRemoteOtherOSC);
  const int s = addSub(addCue("Q1"), "M");
  oscMessage(s, "Osc", 6, "/cue/go ,isf 3 \"hello world\" 1.5");
  oscMessage(s, "Osc", 6, "/label ,s \"Act 2\"");
  oscMessage(s, "Osc", 6, "/fader ,f -0.25");
  addSub(addCue("Q2"), "M");
  oscMessage(gnLastSub, "Osc", 6, "/x ,i");  // no argument for its type tag: not sent
  loadWithPorts({{"Osc", {"127.0.0.1", nPort}}});
  const std::string sDev = "127.0.0.1:" + std::to_string(nPort);
  go();
  ASSERT_TRUE(reaches(1, DONE, 1000));
  EXPECT_EQ(grCtrlSendWork.sCtrlSendStatus, "3 control messages sent via '" + sDev + "'");
  const std::vector<std::string> aWanted = {"/cue/go isf 3 \"hello world\" 1.500000", "/label s \"Act 2\"",
                                            "/fader f -0.250000"};
  EXPECT_EQ(oscdumpMessages(dump.outputWhen([](const std::string& o) { return oscdumpMessages(o).size() >= 3; })),
            aWanted);
  run(kPastDoubleClickMs);
  go();
  ASSERT_TRUE(reaches(2, DONE, 1000));
  EXPECT_EQ(grCtrlSendWork.sCtrlSendStatus, "Failed to send #1.");
  EXPECT_EQ(gnStatusKind, kStatusError);
}

// ---- Devices that cannot be reached.

// Q1 sends to the device, Q2 plays a tone: the failed message is named in
// the status line, Q1 completes all the same and the show goes on to Q2.
class UnreachableShow : public NetworkSendShow {
protected:
  void buildShow() {
    addNetworkDev("Tcp", kProtoTCP, kRemoteAny);
    textMessage(addSub(addCue("Q1"), "M"), "Tcp", 0, "go", true, false);
    addAudioSub(addCue("Q2"), {constTone("q2.wav", framesOf(2000), 0.5f)});
  }
  void expectFailedAndTheShowGoesOn() {
    ASSERT_TRUE(reaches(1, DONE, 1000));
    EXPECT_EQ(grCtrlSendWork.sCtrlSendStatus, "Failed to send #1.");
    EXPECT_EQ(gsStatusText, "Failed to send #1.");
    EXPECT_EQ(gnStatusKind, kStatusError);
    EXPECT_EQ(gnCueToGo, 2);
    run(kPastDoubleClickMs);
    go();
    ASSERT_TRUE(reaches(2, JIX_CUE_STATE_PLAYING, 1000));
  }
};

TEST_F(UnreachableShow, ARefusedPortFailsTheMessageAndTheShowGoesOn) {
  const int nPort = refusedPort(fdRefused_);
  ASSERT_GT(nPort, 0);
  buildShow();
  loadWithPorts({{"Tcp", {"127.0.0.1", nPort}}});
  go();
  expectFailedAndTheShowGoesOn();
}

// A listener whose queue is full never completes a connect: the open gives
// up at its deadline of 2000 ms, at the device's open and at the send.
TEST_F(UnreachableShow, AHostThatNeverAnswersFailsAtTheConnectDeadlineAndTheShowGoesOn) {
  jixtest::NetPeer peer;
  const int nPort = peer.askPort("fullbacklog");
  ASSERT_GT(nPort, 0);
  buildShow();
  loadWithPorts({{"Tcp", {"127.0.0.1", nPort}}});
  const auto t0 = std::chrono::steady_clock::now();
  go();
  const auto nWaitedMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_GE(nWaitedMs, 1900) << "the send gave up before the connect deadline";
  expectFailedAndTheShowGoesOn();
}

// A production opened after another knows only its own network devices:
// the device the one before had in the same slot (never connected, so no
// connection of its own was closed) is neither kept in the table nor found
// for the device now in its slot, as the device editor's test finds it.
TEST_F(NetworkSendShow, TheNextProductionFindsOnlyItsOwnNetworkDevices) {
  const int nPort = refusedPort(fdRefused_);
  ASSERT_GT(nPort, 0);
  addNetworkDev("Proj", kProtoTCP, kRemoteAny);
  addSub(addCue("Q1"), "M");
  loadWithPorts({{"Proj", {"127.0.0.1", nPort}}});
  ASSERT_GE(entryOf("Proj"), 0);

  grProd.aCtrlSendLogicalDevs[0].sLogicalDev = "Lights";
  load();
  for (int i = 0; i <= gnLastNetworkControl; i++) {
    const tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(i)];
    EXPECT_FALSE(e.bExists && e.sLogicalDev == "Proj") << "entry " << i;
  }
  const int n = getNetworkControlPtrForDevNo(JIX_DEVTYPE_NETWORK_OUT, 0, false);
  ASSERT_GE(n, 0);
  EXPECT_EQ(gaNetworkControl[static_cast<size_t>(n)].sLogicalDev, "Lights");
  EXPECT_EQ(n, entryOf("Lights"));
}

// A device that closes its end: the next message finds the connection
// closed, opens a new one and goes out on it; the one after follows it.
TEST_F(NetworkSendShow, AfterThePeerClosesTheConnectionTheNextSendReconnects) {
  jixtest::NetPeer peer;
  const int nPort = peer.askPort("listen tcp");
  ASSERT_GT(nPort, 0);
  addNetworkDev("Tcp", kProtoTCP, kRemoteAny);
  for (const char* sCue : {"Q1", "Q2", "Q3"})
    textMessage(addSub(addCue(sCue), "M"), "Tcp", 0, std::string("to ") + sCue, false, false);
  loadWithPorts({{"Tcp", {"127.0.0.1", nPort}}});
  ASSERT_EQ(peer.ask("accept"), "ok");
  const std::string sSent = "Control message sent via '127.0.0.1:" + std::to_string(nPort) + "'";
  go();
  ASSERT_TRUE(reaches(1, DONE, 1000));
  EXPECT_EQ(peer.ask("recv"), "data " + jixtest::NetPeer::hex("to Q1"));
  ASSERT_EQ(peer.ask("close"), "ok");
  run(kPastDoubleClickMs);
  go();
  ASSERT_TRUE(reaches(2, DONE, 1000));
  EXPECT_EQ(grCtrlSendWork.sCtrlSendStatus, sSent);
  ASSERT_EQ(peer.ask("accept"), "ok") << "no new connection came";
  EXPECT_EQ(peer.ask("recv"), "data " + jixtest::NetPeer::hex("to Q2"));
  run(kPastDoubleClickMs);
  go();
  ASSERT_TRUE(reaches(3, DONE, 1000));
  EXPECT_EQ(grCtrlSendWork.sCtrlSendStatus, sSent);
  EXPECT_EQ(peer.ask("recv"), "data " + jixtest::NetPeer::hex("to Q3"));
}

// ---- An X32 console through the network thread.

constexpr int kRemoteX32 = 3;         // control send: Behringer X32
constexpr int kCueRemoteX32 = 2;      // cue control: Behringer X32
constexpr int kGoButton = 7;          // the console's user button assigned to Go
constexpr float kQ2Level = 0.5f;

bool isKeepAlive(const std::string& s) { return s == "/xremote"; }

// The console's name lists load when its control-send device opens; a
// control send by item names reaches it; its user button, pressed once the
// keep-alive subscribed, plays the next cue: the network thread takes the
// button's message and carries out Go.
TEST_F(NetworkSendShow, AnX32ConsoleIsAskedItsNamesTakesSendsByNameAndItsGoButtonPlaysTheNextCue) {
  jixtest::X32Console console({"/ch/03/config/name", "Vox", "/-show/showfile/cue/007/name", "Scene Change",
                               "/-show/showfile/scene/002/name", "Act 2"});
  ASSERT_GT(console.port(), 0) << "the python3 console did not start";
  addNetworkDev("Desk", kProtoUDP, kRemoteX32);
  tyCueCtrlLogicalDev& c = grProd.aCueCtrlLogicalDevs[0];
  c.nDevType = JIX_DEVTYPE_NETWORK_IN;
  c.nRemoteDev = kCueRemoteX32;
  c.nNetworkProtocol = kProtoUDP;
  c.nNetworkRole = 0;
  c.aX32Btn = {kGoButton, 0, 0, 0, 0, 0};
  const std::string sCueCtrlDev = c.sLogicalDev;
  ASSERT_FALSE(sCueCtrlDev.empty());
  const int s = addSub(addCue("Q1"), "M");
  oscMessage(s, "Desk", 4, "Vox").nOSCMuteAction = 1;  // unmute channel 3, found by its name
  oscMessage(s, "Desk", 1, "Scene Change");            // the show file's cue 7
  oscMessage(s, "Desk", 2, "Act 2");                   // scene 2
  addAudioSub(addCue("Q2"), {constTone("q2.wav", framesOf(3000), kQ2Level)});
  loadWithPorts({{"Desk", {"127.0.0.1", console.port()}}, {sCueCtrlDev, {"127.0.0.1", console.port()}}});

  const int nDesk = entryOf("Desk");
  ASSERT_GE(nDesk, 0);
  const auto namesLoaded = [nDesk] {
    const tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(nDesk)];
    return e.nX32LastSnippet == -1 && e.nX32LastMuteGroup == 5 && e.nX32LastChannel == 2 && e.nX32LastScene == 2 &&
           e.nX32LastCue == 7;
  };
  ASSERT_TRUE(mainThreadSees(namesLoaded)) << "the console's names were not loaded";
  std::vector<std::string> aQueries =
      console.linesUntil([](const std::string& l) { return l == "/-show/showfile/snippet/099/name"; });
  // The keep-alive subscribes the console as soon as the network thread runs.
  bool bSubscribed = std::erase_if(aQueries, isKeepAlive) > 0;
  ASSERT_EQ(aQueries.size(), 1u + 100 + 100 + 32 + 100);
  EXPECT_EQ(aQueries[0], "/info");
  EXPECT_EQ(aQueries[8], "/-show/showfile/cue/007/name");
  EXPECT_EQ(aQueries[203], "/ch/03/config/name");
  EXPECT_EQ(gaNetworkControl[static_cast<size_t>(nDesk)].sX32ChannelName[2], "Vox");

  go();
  ASSERT_TRUE(reaches(1, DONE, 1000));
  EXPECT_EQ(grCtrlSendWork.sCtrlSendStatus,
            "3 control messages sent via '127.0.0.1:" + std::to_string(console.port()) + "'");
  std::vector<std::string> aSends =
      console.linesUntil([](const std::string& l) { return l.rfind("/-action/goscene", 0) == 0; });
  bSubscribed = std::erase_if(aSends, isKeepAlive) > 0 || bSubscribed;
  EXPECT_EQ(aSends, (std::vector<std::string>{"/ch/03/mix/on ,i 1", "/-action/gocue ,i 7", "/-action/goscene ,i 2"}));
  EXPECT_EQ(gnCueToGo, 2);

  // The button is pressed once the console has a subscriber.
  run(kPastDoubleClickMs);
  if (!bSubscribed) {
    const std::vector<std::string> a = console.linesUntil(isKeepAlive);
    ASSERT_EQ(a.back(), "/xremote") << "the network thread never subscribed";
  }
  const int64_t fPressed = frame();
  ASSERT_TRUE(console.press(kGoButton));
  ASSERT_EQ(console.linesUntil([](const std::string& l) { return l.rfind("pressed", 0) == 0 || l == "no subscriber"; })
                .back(),
            "pressed 7 1");
  // The network thread hands the Go to the main thread, whose turns carry
  // it out: without them the cue list stays as it was.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_LT(aCue[2].nCueState, JIX_CUE_STATE_FIRST_ACTIVE) << "the Go changed the cue list off the main thread";
  EXPECT_EQ(gnCueToGo, 2);
  ASSERT_TRUE(mainThreadSees([] { return aCue[2].nCueState >= JIX_CUE_STATE_FIRST_ACTIVE; }))
      << "the Go button did not start Q2";
  ASSERT_TRUE(reaches(2, JIX_CUE_STATE_PLAYING, 1000)) << "the Go button did not play Q2";
  EXPECT_TRUE(mainThreadSees([] { return gsStatusText == "Network IN  /-stat/userpar/07/value ,i 1: 'Go' Button"; }))
      << gsStatusText;
  run(500);
  const audiotest::tyWav w = heard();
  int64_t nFirst = -1;
  for (int64_t f = fPressed; f < w.frames() && nFirst < 0; f++)
    if (w.at(f, 0) != 0.0f) nFirst = f;
  ASSERT_GE(nFirst, fPressed) << "Q2 was not heard after the press";
  EXPECT_FLOAT_EQ(w.at(nFirst + framesOf(100), 0), kQ2Level);
}

// While the device test monitor is open, the console's Go button is only
// listed there; once it is closed, the same button plays the next cue.
TEST_F(NetworkSendShow, WhileTheMonitorIsOpenTheX32GoButtonIsListedNotCarriedOut) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  jixtest::X32Console console;
  ASSERT_GT(console.port(), 0) << "the python3 console did not start";
  tyCueCtrlLogicalDev& c = grProd.aCueCtrlLogicalDevs[0];
  c.nDevType = JIX_DEVTYPE_NETWORK_IN;
  c.nRemoteDev = kCueRemoteX32;
  c.nNetworkProtocol = kProtoUDP;
  c.nNetworkRole = 0;
  c.aX32Btn = {kGoButton, 0, 0, 0, 0, 0};
  const std::string sCueCtrlDev = c.sLogicalDev;
  addAudioSub(addCue("Q1"), {constTone("q1.wav", framesOf(3000), kQ2Level)});
  addAudioSub(addCue("Q2"), {constTone("q2.wav", framesOf(3000), kQ2Level)});
  loadWithPorts({{sCueCtrlDev, {"127.0.0.1", console.port()}}});
  ASSERT_EQ(console.linesUntil(isKeepAlive).back(), "/xremote") << "the network thread never subscribed";
  const auto listed = [] {
    for (int i = 0; i < guiCountGadgetItems(gWMT.lstTestMidiInfo); i++)
      if (guiGetGadgetItemText(gWMT.lstTestMidiInfo, i) == "/-stat/userpar/07/value ,i 1: 'Go' Button") return true;
    return false;
  };
  // The network thread hands the line over; the main loop's turns show it.
  const auto loopSees = [&](const std::function<bool()>& pred) {
    gbShowSplashReqd = false;
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!pred() && std::chrono::steady_clock::now() < tEnd) {
      handleOneWindowEvent(10);
      step();
    }
    return pred();
  };
  WMT_Form_Show(JIX_MONITOR_NETWORK, 0, -1);
  ASSERT_TRUE(console.press(kGoButton));
  ASSERT_EQ(console.linesUntil([](const std::string& l) { return l.rfind("pressed", 0) == 0; }).back(), "pressed 7 1");
  EXPECT_TRUE(loopSees(listed)) << guiCountGadgetItems(gWMT.lstTestMidiInfo) << " lines";
  run(300);
  EXPECT_LT(aCue[1].nCueState, JIX_CUE_STATE_FIRST_ACTIVE);
  EXPECT_EQ(gnCueToGo, 1);
  WMT_Form_Unload();
  run(kPastDoubleClickMs);
  ASSERT_TRUE(console.press(kGoButton));
  EXPECT_TRUE(loopSees([] { return aCue[1].nCueState >= JIX_CUE_STATE_FIRST_ACTIVE; })) << "the Go button did not play Q1";
}

}  // namespace
