// The network control table and its connections, with real peers on
// loopback (nc and a python3 peer).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "EmptyRecords.h"
#include "FreePorts.h"
#include "NetPeer.h"
#include "TempHome.h"
#include "ThreadWaits.h"
#include "control/ControlDevices.h"
#include "control/Network.h"
#include "control/NetworkSend.h"
#include "control/NetworkText.h"
#include "control/OSCSend.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/RS232.h"
#include "control/RemoteApp.h"
#include "control/SMSControl.h"
#include "control/X32.h"
#include "playback/SamQueue.h"
#include "ui/InterfaceUtils.h"
#include "control/OSC.h"
#include "platform/sys/Sys.h"
#include "GuiEnv.h"
#include "QuestionWatch.h"
#include "X32Console.h"
#include "prodfile/CueFileHandler.h"
#include "editor/CueEditor.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Globals.h"
#include "devmap/DevMapChains.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/MainWindowLayout.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/net/Net.h"
#include "prodfile/CueFileHandler.h"
#include "editor/CueEditor.h"
#include "prodfile/CueFileLifecycle.h"
#include "platform/sys/Sys.h"
#include "playback/RunEnables.h"
#include "playback/WorkerThreads.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"

using jixtest::NetPeer;

namespace {

using Clock = std::chrono::steady_clock;

template <class Pred>
bool waitFor(Pred pred) {
  auto end = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return pred();
}

using jixtest::freePort;

struct NetDev {
  int nDevGrp;  // 5 control send, 7 cue control
  int nSlot;
  std::string sName;
  int nRole;
  int nProtocol;
  std::string sHost;
  int nRemotePort;
  int nLocalPort;
  bool bDummy;
};

class NetworkTest : public ::testing::Test {
protected:
  void SetUp() override {
    loadENUS();
    setIndependantDefaults();
    grProd = grProdDef;
    grProdForDevChgs = grProdDef;
    grSession = tySession{};
    gbOptionsWindowOpen = false;
    freshDevices();
    gfnNetworkReceived = [this](int n, int) {
      const std::string data(reinterpret_cast<const char*>(gmNetworkReceiveBuffer.data()),
                             static_cast<size_t>(gnNetworkBytesReceived));
      std::lock_guard lock(mutex);
      received.push_back({n, data});
    };
  }
  void TearDown() override {
    waitForAThreadToStop(JIX_THREAD_NETWORK, 2000, true);
    closeNetwork();
    gfnNetworkReceived = processNetworkReceiveBuffer;
    netCloseAll();
  }

  // An empty device map and network table, the production's devices as they are.
  void freshDevices() {
    resetDevMapArrays();
    initNetworkControl();
    gnLastDevMap = 0;
    growDevMapArray(gaDevMap, 0, "gaDevMap()");
    gaDevMap[0] = grDevMapDef;
    gaDevMap[0].sDevMapName = JIX_DEVMAPC_NAME;
    gaDevMap[0].bDevMapC = true;
    gaDevMap[0].nDevMapId = nextDevMapId();
    grProd.nDevMapCPtr = 0;
    grProd.nDevMapPtr = 0;
  }

  // The send device in slot nSlot answers "READY" as its ready text: the
  // messages sent before it are held until then.
  void waitsForReady(int nSlot) {
    auto& l = grProd.aCtrlSendLogicalDevs[static_cast<size_t>(nSlot)];
    l.aMsgResponse[0].sReceiveMsg = "READY";
    l.aMsgResponse[0].nMsgAction = 3;
    l.nMaxMsgResponse = 0;
  }
  void add(const NetDev& d) {
    if (d.nDevGrp == 5) {
      auto& l = grProd.aCtrlSendLogicalDevs[static_cast<size_t>(d.nSlot)];
      l.sLogicalDev = d.sName;
      l.nDevType = 7;
      l.nNetworkRole = d.nRole;
      l.nNetworkProtocol = d.nProtocol;
    } else {
      auto& l = grProd.aCueCtrlLogicalDevs[static_cast<size_t>(d.nSlot)];
      l.sLogicalDev = d.sName;
      l.nDevType = 11;
      l.nNetworkRole = d.nRole;
      l.nNetworkProtocol = d.nProtocol;
    }
    tyDev dev = grDevDef;
    dev.bExists = true;
    dev.nDevGrp = d.nDevGrp;
    dev.nDevType = d.nDevGrp == 5 ? 7 : 11;
    dev.sLogicalDev = d.sName;
    dev.sRemoteHost = d.sHost;
    dev.nRemotePort = d.nRemotePort;
    dev.nLocalPort = d.nLocalPort;
    dev.bDummy = d.bDummy;
    int tail = lastDevOfMap(gaDev, gaDevMap[0]);
    appendDevToMap(gaDev, gnLastDev, gaDevMap[0], tail, dev, "gaDev()");
  }

  // A control-send device's responses as a projector wants them: its login
  // prompt "Login:" answered with "secret", its ready text "READY"; replies
  // end with a carriage return.
  tyCtrlSendLogicalDev& withLoginAndReady(int nSlot) {
    auto& l = grProd.aCtrlSendLogicalDevs[static_cast<size_t>(nSlot)];
    l.aMsgResponse[0].sReceiveMsg = "Login:";
    l.aMsgResponse[0].nMsgAction = 2;
    l.aMsgResponse[0].sReplyMsg = "secret";
    l.aMsgResponse[1].sReceiveMsg = "READY";
    l.aMsgResponse[1].nMsgAction = 3;
    l.nMaxMsgResponse = 1;
    l.bReplyMsgAddCR = true;
    return l;
  }

  std::vector<std::pair<int, std::string>> snapshot() {
    std::lock_guard lock(mutex);
    return received;
  }

  jixtest::TempHome home;
  std::mutex mutex;
  std::vector<std::pair<int, std::string>> received;
};

// ---- The table.

TEST_F(NetworkTest, LoadingMergesTheProductionAndTheMapAndSharesConnections) {
  add({5, 0, "Proj", 0, 0, "192.0.2.20", 4352, -2, false});
  add({5, 1, "Proj2", 0, 0, "192.0.2.20", 4352, -2, false});
  add({5, 2, "Case", 0, 0, "Host.Example", 4352, -2, false});
  add({5, 3, "case", 0, 0, "host.example", 4352, -2, false});
  add({7, 0, "Desk", 1, 0, "", -2, 58000, false});
  add({5, 4, "Nowhere", 0, 1, "", -2, -2, false});
  add({5, 5, "Quiet", 1, 0, "", -2, 58000, true});
  loadNetworkControl(0);
  ASSERT_EQ(gnLastNetworkControl, 6);
  struct Want {
    const char* sName;
    const char* sDesc;
    int nShare;
  };
  const Want want[] = {
      {"Proj", "Client, server:port = 192.0.2.20:4352", -1},
      {"Proj2", "Client, server:port = 192.0.2.20:4352", 0},
      {"Case", "Client, server:port = Host.Example:4352", -1},
      {"case", "Client, server:port = host.example:4352", -1},  // host text compares exactly
      {"Nowhere", "Client, server:port = ?:?", -1},
      {"Quiet", "Dummy Network Connection", -1},
      {"Desk", "Server, local port = 58000", -1},
  };
  for (const Want& w : want) {
    SCOPED_TRACE(w.sName);
    int n = -1;
    for (int i = 0; i <= gnLastNetworkControl; ++i)
      if (gaNetworkControl[static_cast<size_t>(i)].sLogicalDev == w.sName) n = i;
    ASSERT_GE(n, 0);
    EXPECT_EQ(gaNetworkControl[static_cast<size_t>(n)].sNetworkDevDesc, w.sDesc);
    EXPECT_EQ(gaNetworkControl[static_cast<size_t>(n)].nUseNetworkControlPtr, w.nShare);
    int d = getDevMapDevPtrForLogicalDev(gaNetworkControl[static_cast<size_t>(n)].nDevType == 7 ? 5 : 7, w.sName);
    EXPECT_EQ(gaDev[static_cast<size_t>(d)].nPhysDevPtr, n);
    EXPECT_EQ(gaDev[static_cast<size_t>(d)].sPhysicalDev, w.sDesc);
  }
  // The dummy server on 58000 shares with nothing, and the cue-control
  // server on the same port is not pointed at it.
  EXPECT_EQ(getNetworkControlPtrForNetworkDevDesc(11, "server, LOCAL port = 58000", false), 6);
  EXPECT_EQ(getNetworkControlPtrForNetworkDevDesc(7, "  ", false), -1);
  // A device searched by its description, or a dummy when one is accepted.
  int nQuiet = -1;
  for (int i = 0; i <= gnLastNetworkControl; ++i)
    if (gaNetworkControl[static_cast<size_t>(i)].sLogicalDev == "Quiet") nQuiet = i;
  EXPECT_EQ(findNetworkDev("server, LOCAL port = 58000", false), 6);
  EXPECT_EQ(findNetworkDev("Server, local port = 1", false), -1);
  EXPECT_EQ(findNetworkDev("Server, local port = 1", true), nQuiet);

  // Loading again keeps every device in its entry; a freed slot is reused.
  loadNetworkControl(0);
  EXPECT_EQ(gnLastNetworkControl, 6);
  gaNetworkControl[2].bExists = false;
  EXPECT_EQ(getBlankNetworkControlEntry(), 2);
  EXPECT_EQ(gnLastNetworkControl, 6);
  gaNetworkControl[2].bExists = true;
  EXPECT_EQ(getBlankNetworkControlEntry(), 7);
}

// Two devices of one host and port, one over TCP and one over UDP, have one
// description: binding the production's devices after the table was loaded
// leaves each on its own entry, and loading the table again (the
// production's properties load it from their copies of these devices) keeps
// each entry its device's.
TEST_F(NetworkTest, DevicesOfOneHostAndPortKeepTheirOwnEntriesThroughTheBinding) {
  add({5, 0, "Power", 0, 0, "192.0.2.20", 4352, -2, false});
  add({5, 1, "Input", 0, 1, "192.0.2.20", 4352, -2, false});
  loadNetworkControl(0);
  ASSERT_EQ(gaNetworkControl[0].sNetworkDevDesc, gaNetworkControl[1].sNetworkDevDesc);
  initDevicesWhereReqd();
  loadNetworkControl(0);
  struct Want {
    const char* sName;
    int nProtocol;
  };
  for (const Want& w : {Want{"Power", 0}, Want{"Input", 1}}) {
    SCOPED_TRACE(w.sName);
    const int n = getPhysDevPtrForLogicalDev(5, w.sName);
    ASSERT_GE(n, 0);
    ASSERT_LE(n, gnLastNetworkControl);
    EXPECT_EQ(gaNetworkControl[static_cast<size_t>(n)].sLogicalDev, w.sName);
    EXPECT_EQ(gaNetworkControl[static_cast<size_t>(n)].nNetworkProtocol, w.nProtocol);
  }
  EXPECT_EQ(gnLastNetworkControl, 1);
}

// Two control sends to one host and port, and two dummies, each have one
// description: binding them as a production is loaded leaves each on its
// own entry, and loading the table again (Retry on a missing device, the
// production's properties) keeps every entry its own device's.
TEST_F(NetworkTest, DevicesOfOneDescriptionKeepTheirOwnEntriesWhenTheProductionBindsThem) {
  add({5, 0, "Power", 0, 0, "192.0.2.20", 4352, -2, false});
  add({5, 1, "Input", 0, 0, "192.0.2.20", 4352, -2, false});
  add({5, 2, "Quiet", 0, 0, "", -2, -2, true});
  add({5, 3, "Still", 0, 0, "", -2, -2, true});
  loadNetworkControl(0);
  ASSERT_EQ(gaNetworkControl[0].sNetworkDevDesc, gaNetworkControl[1].sNetworkDevDesc);
  ASSERT_EQ(gaNetworkControl[2].sNetworkDevDesc, gaNetworkControl[3].sNetworkDevDesc);
  EXPECT_EQ(mapCtrlLogicalDevsToPhysicalDevs(), 0);
  for (const char* sStep : {"bound", "loaded again"}) {
    SCOPED_TRACE(sStep);
    for (const char* s : {"Power", "Input", "Quiet", "Still"}) {
      SCOPED_TRACE(s);
      const int n = getPhysDevPtrForLogicalDev(5, s);
      ASSERT_GE(n, 0);
      ASSERT_LE(n, gnLastNetworkControl);
      EXPECT_EQ(gaNetworkControl[static_cast<size_t>(n)].sLogicalDev, s);
    }
    EXPECT_EQ(gnLastNetworkControl, 3);
    loadNetworkControl(0);
  }
  EXPECT_EQ(gaNetworkControl[1].nUseNetworkControlPtr, 0) << "the second still shares the first's connection";
}

// The remote-app servers outlive the productions: one taking the slot a
// device held keeps it when the devices load again, and a new production
// clears only the devices' entries.
TEST_F(NetworkTest, TheRemoteAppServersKeepTheirEntriesWhenTheDevicesLoadAgain) {
  add({5, 0, "Proj", 0, 0, "192.0.2.20", 4352, -2, false});
  add({5, 1, "Lamp", 0, 0, "192.0.2.21", 4352, -2, false});
  loadNetworkControl(0);
  ASSERT_EQ(gnLastNetworkControl, 1);
  // The first slot is freed and a server of the app takes it, as a server
  // started meanwhile takes the lowest free slot.
  const int d = getDevMapDevPtrForLogicalDev(5, "Proj");
  ASSERT_EQ(gaDev[static_cast<size_t>(d)].nPhysDevPtr, 0);
  gaNetworkControl[0] = grNetworkControlDef;
  const int nApp = getBlankNetworkControlEntry();
  ASSERT_EQ(nApp, 0);
  tyNetworkControl& app = gaNetworkControl[0];
  app.bExists = app.bRAIDev = true;
  app.nDevType = 11;
  app.nNetworkRole = 1;
  app.nLocalPort = 58000;

  loadNetworkControl(0);
  EXPECT_TRUE(gaNetworkControl[0].bRAIDev);
  EXPECT_EQ(gaNetworkControl[0].nLocalPort, 58000);
  EXPECT_EQ(gaNetworkControl[0].sLogicalDev, "");
  const int nProj = gaDev[static_cast<size_t>(d)].nPhysDevPtr;
  ASSERT_EQ(nProj, 2);
  EXPECT_EQ(gaNetworkControl[2].sLogicalDev, "Proj");

  clearNetworkControlForNewProd();
  EXPECT_EQ(gnLastNetworkControl, 0);
  EXPECT_TRUE(gaNetworkControl[0].bRAIDev);
  EXPECT_EQ(gaNetworkControl[0].nLocalPort, 58000);
  for (int i : {1, 2}) EXPECT_FALSE(gaNetworkControl[static_cast<size_t>(i)].bExists) << i;
  EXPECT_EQ(getNetworkControlPtrForDevNo(7, 0, false), -1);
}

TEST_F(NetworkTest, CodeFamiliesDecodeAndEncodeWithTheirDefaults) {
  EXPECT_EQ(encodeCtrlNetworkRemoteDev("RemSanyoProj"), 2);
  EXPECT_EQ(decodeCtrlNetworkRemoteDev(2), "PJNet");
  EXPECT_EQ(decodeCtrlNetworkRemoteDevShortL(2), "PJ-Net Controlled Projector");
  EXPECT_EQ(decodeCtrlNetworkRemoteDevShortL(3), "Behringer X32 Digital Mixer");
  EXPECT_EQ(decodeCtrlNetworkRemoteDev(9), "Any");
  EXPECT_EQ(encodeCtrlNetworkRemoteDev("osc-x32"), 0);  // exact compare
  EXPECT_EQ(decodeCueNetworkRemoteDev(2), "OSC-X32");
  EXPECT_EQ(encodeCueNetworkRemoteDev("LF"), 4);
  EXPECT_EQ(decodeNetworkRole(3), "");
  EXPECT_EQ(encodeNetworkRole("Server"), 1);
  EXPECT_EQ(encodeNetworkRole("server"), 0);
  EXPECT_EQ(decodeNetworkRoleL(2), "Dummy Network Connection");
  EXPECT_EQ(decodeNetworkProtocol(1), "UDP");
  EXPECT_EQ(decodeNetworkProtocol(7), "7");
  EXPECT_EQ(encodeNetworkProtocol("Telnet"), 0);
  EXPECT_EQ(decodeNetworkMsgFormat(5), "ASCII");
  EXPECT_EQ(encodeNetworkMsgFormat("OSC"), 1);
  EXPECT_EQ(decodeNetworkMsgAction(0), "ActNone");
  EXPECT_EQ(encodeNetworkMsgAction("ActReady"), 3);
  EXPECT_EQ(encodeNetworkMsgAction("x"), 1);
  EXPECT_EQ(decodeNetworkMsgActionL(3), "Device now ready to receive commands");
  EXPECT_EQ(prepareNetworkMsgForCompare("  Login:\r\n "), "login:");
}

// ---- Connections.

TEST_F(NetworkTest, ALineFromNcReachesTheTextCommandsThroughTheServer) {
  const int port = freePort(NET_TCP);
  add({7, 0, "Cues", 1, 0, "127.0.0.1", -2, port, false});
  loadNetworkControl(0);
  ASSERT_EQ(startNetwork(-1, false), 1);
  ASSERT_EQ(grSession.nNetworkInEnabled, 1);
  const tyNetworkControl& e = gaNetworkControl[0];
  ASSERT_TRUE(e.bNetworkDevInitialized);
  EXPECT_NE(e.nServerConnection, 0);
  EXPECT_EQ(gnNetworkServerCount, 1);
  EXPECT_TRUE(gbNetworkStarted);
  EXPECT_TRUE(waitFor([] { return getThreadState(JIX_THREAD_NETWORK) == JIX_THREAD_STATE_ACTIVE; }));

  const std::string cmd = "printf 'go q1\\r\\n' | nc -q 1 127.0.0.1 " + std::to_string(port) + " >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  ASSERT_TRUE(waitFor([&] { return !snapshot().empty(); }));
  EXPECT_EQ(snapshot().front().first, 0);
  EXPECT_EQ(snapshot().front().second, "go q1\r\n");
  // nc has gone: the entry forgets the remote client.
  EXPECT_TRUE(waitFor([&] { return gaNetworkControl[0].nClientConnection == 0; }));
  EXPECT_EQ(networkClientAddress(0), "");
}

// A device switched from client to server keeps the host it had (the
// editor only hides the field), and the map stores it: the server still
// listens on this computer, whatever host the record holds.
TEST_F(NetworkTest, AServerListensWhateverHostItsRecordStillHolds) {
  const int port = freePort(NET_TCP);
  add({7, 0, "Cues", 1, 0, "192.0.2.50", 4352, port, false});
  loadNetworkControl(0);
  ASSERT_EQ(startNetwork(-1, false), 1);
  EXPECT_TRUE(gaNetworkControl[0].bNetworkDevInitialized);
  EXPECT_NE(gaNetworkControl[0].nServerConnection, 0);
  NetPeer peer;
  EXPECT_EQ(peer.ask("tcp " + std::to_string(port)), "ok");
  EXPECT_TRUE(waitFor([] { return gaNetworkControl[0].nClientConnection != 0; }));
}

// A client whose host was not there when the network started, then removed
// from the production and applied while another network send device stays:
// the network starts again with the production's devices only, so the
// removed one never reaches the host that has come up on its old port since.
TEST_F(NetworkTest, ADeviceRemovedFromTheProductionIsNotOpenedWhenTheNetworkStartsAgain) {
  // The peer keeps the port from the start, refusing and then listening, so
  // that no other program on the machine can listen on it in between.
  NetPeer peer;
  const int port = peer.askPort("refuse");
  ASSERT_GT(port, 0);
  add({5, 0, "Proj", 0, 0, "127.0.0.1", port, -2, false});
  add({5, 1, "Spare", 0, 0, "", -2, -2, true});  // the kind stays in use
  loadNetworkControl(0);
  startNetwork(-1, false);
  ASSERT_EQ(gaNetworkControl[0].nClientConnection, 0) << "nothing listened on the port";

  grProd.aCtrlSendLogicalDevs[0] = tyCtrlSendLogicalDev{};
  loadNetworkControl(0);
  closeNetwork();
  ASSERT_EQ(peer.ask("listen refused"), "port " + std::to_string(port));
  startNetwork(-1, false);
  for (int i = 0; i <= gnLastNetworkControl; ++i)
    EXPECT_EQ(gaNetworkControl[static_cast<size_t>(i)].nClientConnection, 0) << "entry " << i;
  EXPECT_EQ(gnNetworkClientCount, 0);
}

// The same for a cue-control server whose port was held by another program
// when the network started: removed and applied, it does not take up the
// port the user gave up once that program has let it go.
TEST_F(NetworkTest, AServerRemovedFromTheProductionDoesNotListenWhenTheNetworkStartsAgain) {
  auto holder = std::make_unique<NetPeer>();
  const int port = holder->askPort("listen tcp 127.0.0.1 0");
  ASSERT_GT(port, 0);
  add({7, 0, "Desk", 1, 0, "", -2, port, false});
  add({7, 1, "Spare", 1, 0, "", -2, -2, true});  // the kind stays in use
  loadNetworkControl(0);
  startNetwork(-1, false);
  ASSERT_EQ(gaNetworkControl[0].nServerConnection, 0) << "the port was held";

  grProd.aCueCtrlLogicalDevs[0] = tyCueCtrlLogicalDev{};
  loadNetworkControl(0);
  closeNetwork();
  holder.reset();
  startNetwork(-1, false);
  NetPeer peer;
  EXPECT_NE(peer.ask("tcp " + std::to_string(port)), "ok") << "nothing listens on the port given up";
}

// A cue-control server replaced in its row by another on the same port: the
// removed one's entry stays in the table with the same row, description and
// port. The new device neither shares that entry, which is not opened, nor
// is it found in its place: it listens when the network starts.
TEST_F(NetworkTest, ADeviceInTheRowOfARemovedOneIsFoundByItsRowAndDescription) {
  const int port = freePort(NET_TCP);
  add({7, 0, "Desk", 1, 0, "", -2, port, false});
  loadNetworkControl(0);
  ASSERT_EQ(gaNetworkControl[0].sLogicalDev, "Desk");

  add({7, 0, "Lights", 1, 0, "", -2, port, false});
  loadNetworkControl(0);
  const int n = getNetworkControlPtrForDevNo(11, 0, false);
  ASSERT_GE(n, 0);
  EXPECT_EQ(gaNetworkControl[static_cast<size_t>(n)].sLogicalDev, "Lights");
  EXPECT_EQ(getNetworkControlPtrForNetworkDevDesc(11, gaNetworkControl[static_cast<size_t>(n)].sNetworkDevDesc, false), n);
  EXPECT_EQ(gaNetworkControl[static_cast<size_t>(n)].nUseNetworkControlPtr, -1);
  startNetwork(-1, false);
  NetPeer peer;
  EXPECT_EQ(peer.ask("tcp " + std::to_string(port)), "ok") << "the new device listens on its port";
}

TEST_F(NetworkTest, ASecondRemoteClientReplacesTheFirst) {
  const int port = freePort(NET_TCP);
  add({7, 0, "Cues", 1, 0, "127.0.0.1", -2, port, false});
  loadNetworkControl(0);
  startNetwork(-1, false);
  NetPeer first, second;
  ASSERT_EQ(first.ask("tcp " + std::to_string(port)), "ok");
  ASSERT_TRUE(waitFor([] { return gaNetworkControl[0].nClientConnection != 0; }));
  const int c1 = gaNetworkControl[0].nClientConnection;
  ASSERT_EQ(second.ask("tcp " + std::to_string(port)), "ok");
  ASSERT_TRUE(waitFor([&] { return gaNetworkControl[0].nClientConnection != c1 && gaNetworkControl[0].nClientConnection != 0; }));
  EXPECT_EQ(first.ask("recv"), "eof");
  const std::string sAddress = networkClientAddress(0);
  EXPECT_EQ(sAddress.rfind("127.0.0.1:", 0), 0u) << sAddress;
  // A send on the server entry goes to the attached client.
  EXPECT_EQ(sendNetworkMessage(0, "hello\r", 0), sAddress);
  EXPECT_EQ(second.ask("recv"), "data " + NetPeer::hex("hello\r"));
  // The client's connection gone before the entry learns of it: a send on
  // it is not reported as made.
  netClose(gaNetworkControl[0].nClientConnection);
  EXPECT_EQ(sendNetworkMessage(0, "lost\r", 0), "<Connection not open>");
}

TEST_F(NetworkTest, AReadyDeviceGetsItsQueuedMessagesAndRepliesGoAtOnce) {
  NetPeer peer;
  const int port = peer.askPort("listen tcp");
  add({5, 0, "Proj", 0, 0, "127.0.0.1", port, -2, false});
  auto& l = withLoginAndReady(0);
  l.aMsgResponse[2].sReceiveMsg = "ignore me";
  l.aMsgResponse[2].nMsgAction = 1;
  l.nMaxMsgResponse = 2;
  l.bReplyMsgAddLF = true;
  loadNetworkControl(0);
  startNetwork(-1, false);
  ASSERT_EQ(peer.ask("accept"), "ok");
  const tyNetworkControl& e = gaNetworkControl[0];
  ASSERT_TRUE(e.bClientConnectionLive);
  EXPECT_TRUE(e.bWaitForReady);
  EXPECT_FALSE(e.bReadyToSend);
  EXPECT_EQ(gnNetworkReplyClientCount, 1);
  const std::string where = "127.0.0.1:" + std::to_string(port);
  EXPECT_EQ(sendNetworkMessage(0, "ONE\r", 0), where);
  EXPECT_EQ(sendNetworkMessage(0, "TWO\r", 0), where);
  EXPECT_EQ(e.nWaitingMsgCount, 2);

  // The device's text arrives on the network thread, which waits on the
  // connection meanwhile, and is routed on.
  ASSERT_TRUE(waitFor([] { return getThreadState(JIX_THREAD_NETWORK) == JIX_THREAD_STATE_ACTIVE; }));
  const long nWaits = jixtest::threadWaitsOver("network", 500);
  ASSERT_GE(nWaits, 0) << "no thread named network";
  EXPECT_LE(nWaits, 10);
  ASSERT_EQ(peer.ask("send " + NetPeer::hex("Login:")), "ok");
  ASSERT_TRUE(waitFor([&] { return !snapshot().empty(); }));
  EXPECT_EQ(snapshot().front().second, "Login:");

  EXPECT_TRUE(processNetworkMsgResponses(0, " login:\r\n"));
  EXPECT_EQ(peer.ask("recv"), "data " + NetPeer::hex("secret\r\n"));  // sent although not ready
  EXPECT_TRUE(processNetworkMsgResponses(0, "ignore ME"));
  EXPECT_FALSE(processNetworkMsgResponses(0, "go"));
  EXPECT_EQ(e.nWaitingMsgCount, 2);
  EXPECT_TRUE(processNetworkMsgResponses(0, "  Ready\r"));
  EXPECT_TRUE(e.bReadyToSend);
  EXPECT_EQ(e.nWaitingMsgCount, 0);
  std::string got;
  while (got.size() < 8) {
    std::string a = peer.ask("recv");
    ASSERT_EQ(a.rfind("data ", 0), 0u) << a;
    got += a.substr(5);
  }
  EXPECT_EQ(got, NetPeer::hex("ONE\rTWO\r"));
}

// A message typed in hexadecimal is the bytes typed, whatever their values:
// those from 80 to 9F as well, which are no characters of the code page the
// text modes are sent in. A text-mode message goes in that code page.
TEST_F(NetworkTest, AMessageTypedInHexGoesOutAsTheBytesTyped) {
  NetPeer peer;
  const int port = peer.askPort("listen tcp");
  add({5, 0, "Cam", 0, 0, "127.0.0.1", port, -2, false});
  loadNetworkControl(0);
  startNetwork(-1, false);
  ASSERT_EQ(peer.ask("accept"), "ok");
  jixtest::emptyRecords(2);
  struct Row {
    int nMode;
    const char* sEntered;
    const char* sBytes;  // in hexadecimal, as the peer reports them
  };
  const Row rows[] = {
      {1, "81 01 04 02 FF", "81010402ff"},
      {1, "80 8d 90 9F a0", "808d909fa0"},
      {1, "41 00 42", "4142"},
      {0, "\u20ac\u0152!", "808c21"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.sEntered);
    tyCtrlSend& m = aSub[1].aCtrlSend[0];
    m = tyCtrlSend{};
    m.bNetworkSend = true;
    m.nEntryMode = r.nMode;
    m.sEnteredString = r.sEntered;
    m.bAddCR = m.bAddLF = false;
    buildNetworkSendString(1, 0, true);
    EXPECT_EQ(sendNetworkMessage(0, aSub[1].aCtrlSend[0].sSendString, 0), "127.0.0.1:" + std::to_string(port));
    EXPECT_EQ(peer.ask("recv"), std::string("data ") + r.sBytes);
  }
}

// Whether a device waits for its ready text follows its responses as they
// stand at each opening: one no longer answering "ready" is not waited for.
TEST_F(NetworkTest, ADeviceWithoutAReadyResponseNoLongerWaitsAfterReopening) {
  NetPeer refusing;
  const int nRefused = refusing.askPort("refuse");
  ASSERT_GT(nRefused, 0);
  add({5, 0, "Proj", 0, 0, "127.0.0.1", nRefused, -2, false});
  auto& l = grProd.aCtrlSendLogicalDevs[0];
  l.aMsgResponse[0].sReceiveMsg = "READY";
  l.aMsgResponse[0].nMsgAction = 3;
  l.nMaxMsgResponse = 0;
  loadNetworkControl(0);
  startNetwork(-1, false);  // nothing listens: the device is not opened
  ASSERT_FALSE(gaNetworkControl[0].bNetworkDevInitialized);
  ASSERT_TRUE(gaNetworkControl[0].bWaitForReady);

  l.aMsgResponse[0].nMsgAction = 2;  // now a reply, not the ready text
  l.aMsgResponse[0].sReplyMsg = "hi";
  NetPeer peer;
  gaNetworkControl[0].nRemotePort = peer.askPort("listen tcp");
  startNetwork(0, false);
  ASSERT_EQ(peer.ask("accept"), "ok");
  EXPECT_FALSE(gaNetworkControl[0].bWaitForReady);
  EXPECT_TRUE(gaNetworkControl[0].bReadyToSend);
  sendNetworkMessage(0, "GO\r", 0);
  EXPECT_EQ(gaNetworkControl[0].nWaitingMsgCount, 0);
  EXPECT_EQ(peer.ask("recv"), "data " + NetPeer::hex("GO\r"));
}

// The network thread reads the clients that expect replies while any is
// counted: a device given its responses after it opened is counted when it
// opens again, and is still read when another device's connection goes.
TEST_F(NetworkTest, ADeviceGivenResponsesLaterIsStillReadWhenAnotherCloses) {
  NetPeer a, b1, b2;
  add({5, 0, "Proj", 0, 0, "127.0.0.1", a.askPort("listen tcp"), -2, false});
  add({5, 1, "Desk", 0, 0, "127.0.0.1", b1.askPort("listen tcp"), -2, false});
  auto& proj = grProd.aCtrlSendLogicalDevs[0];
  proj.aMsgResponse[0].sReceiveMsg = "x";
  proj.nMaxMsgResponse = 0;
  loadNetworkControl(0);
  startNetwork(-1, false);
  ASSERT_EQ(a.ask("accept"), "ok");
  ASSERT_EQ(b1.ask("accept"), "ok");
  ASSERT_EQ(gnNetworkReplyClientCount, 1);

  auto& desk = grProd.aCtrlSendLogicalDevs[1];
  desk.aMsgResponse[0].sReceiveMsg = "Login:";
  desk.aMsgResponse[0].nMsgAction = 2;
  desk.aMsgResponse[0].sReplyMsg = "secret";
  desk.nMaxMsgResponse = 0;
  gaNetworkControl[1].nRemotePort = b2.askPort("listen tcp");
  startNetwork(1, false);
  ASSERT_EQ(b2.ask("accept"), "ok");
  EXPECT_EQ(gnNetworkReplyClientCount, 2);

  NetPeer refusing;
  gaNetworkControl[0].nRemotePort = refusing.askPort("refuse");  // the projector's connection goes
  ASSERT_GT(gaNetworkControl[0].nRemotePort, 0);
  startNetwork(0, false);
  EXPECT_EQ(gnNetworkReplyClientCount, 1);
  ASSERT_EQ(b2.ask("send " + NetPeer::hex("Login:")), "ok");
  ASSERT_TRUE(waitFor([&] { return !snapshot().empty(); })) << "the desk's text is not read";
  EXPECT_EQ(snapshot().front().first, 1);
  EXPECT_EQ(snapshot().front().second, "Login:");
}

// A cue-control device that connects to its controller as a client reads
// the commands the controller sends: nothing else on the network needs to
// expect replies for its connection to be read.
TEST_F(NetworkTest, ACueControlClientReadsWhatItsControllerSends) {
  NetPeer peer;
  const int port = peer.askPort("listen tcp");
  add({7, 0, "Desk", 0, 0, "127.0.0.1", port, -2, false});
  loadNetworkControl(0);
  startNetwork(-1, false);
  ASSERT_EQ(peer.ask("accept"), "ok");
  ASSERT_TRUE(gaNetworkControl[0].bClientConnectionLive);
  ASSERT_EQ(peer.ask("send " + NetPeer::hex("jixgotop\r")), "ok");
  ASSERT_TRUE(waitFor([&] { return !snapshot().empty(); }));
  EXPECT_EQ(snapshot().front().first, 0);
  EXPECT_EQ(snapshot().front().second, "jixgotop\r");
}

TEST_F(NetworkTest, APeerThatClosesMakesTheNextSendReconnect) {
  NetPeer peer;
  const int port = peer.askPort("listen tcp");
  add({5, 0, "Proj", 0, 0, "127.0.0.1", port, -2, false});
  auto& l = grProd.aCtrlSendLogicalDevs[0];
  l.aMsgResponse[0].sReceiveMsg = "x";  // a reply-expecting client is polled
  l.nMaxMsgResponse = 0;
  loadNetworkControl(0);
  startNetwork(-1, false);
  ASSERT_EQ(peer.ask("accept"), "ok");
  const int c1 = gaNetworkControl[0].nClientConnection;
  ASSERT_EQ(peer.ask("close"), "ok");
  ASSERT_TRUE(waitFor([] { return !gaNetworkControl[0].bClientConnectionLive; }));
  EXPECT_EQ(sendNetworkMessage(0, "again\r", 0), "127.0.0.1:" + std::to_string(port));
  EXPECT_NE(gaNetworkControl[0].nClientConnection, c1);
  ASSERT_EQ(peer.ask("accept"), "ok");
  EXPECT_EQ(peer.ask("recv"), "data " + NetPeer::hex("again\r"));
}

// A device that waits for its ready text, reconnected by a send after the
// peer closed, waits again: the message is held until the new connection
// reports ready, and then goes on it.
TEST_F(NetworkTest, AReadyDeviceReconnectedByASendHoldsItsMessageUntilReadyAgain) {
  NetPeer peer;
  const int port = peer.askPort("listen tcp");
  add({5, 0, "Proj", 0, 0, "127.0.0.1", port, -2, false});
  withLoginAndReady(0);
  loadNetworkControl(0);
  startNetwork(-1, false);
  ASSERT_EQ(peer.ask("accept"), "ok");
  const tyNetworkControl& e = gaNetworkControl[0];
  ASSERT_TRUE(processNetworkMsgResponses(0, "READY"));
  ASSERT_TRUE(e.bReadyToSend);
  const std::string where = "127.0.0.1:" + std::to_string(port);
  EXPECT_EQ(sendNetworkMessage(0, "ONE\r", 0), where);
  EXPECT_EQ(peer.ask("recv"), "data " + NetPeer::hex("ONE\r"));
  const int c1 = e.nClientConnection;
  ASSERT_EQ(peer.ask("close"), "ok");
  ASSERT_TRUE(waitFor([&] { return !e.bClientConnectionLive; }));
  EXPECT_EQ(sendNetworkMessage(0, "TWO\r", 0), where);
  EXPECT_NE(e.nClientConnection, c1);
  EXPECT_FALSE(e.bReadyToSend);
  EXPECT_EQ(e.nWaitingMsgCount, 1);
  ASSERT_EQ(peer.ask("accept"), "ok");
  EXPECT_TRUE(processNetworkMsgResponses(0, "ready\r\n"));
  EXPECT_EQ(e.nWaitingMsgCount, 0);
  EXPECT_EQ(peer.ask("recv"), "data " + NetPeer::hex("TWO\r"));
}

// Two devices naming one host and port share one connection; after the peer
// closed it, whichever of them sends first opens it again for both, and
// neither loses a message on the old one. Closing the devices closes it.
TEST_F(NetworkTest, DevicesSharingAConnectionBothFollowItWhenThePeerReopens) {
  for (const int nFirst : {0, 1}) {
    SCOPED_TRACE("the first to send after the close: device " + std::to_string(nFirst));
    NetPeer peer;
    const int port = peer.askPort("listen tcp");
    add({5, 0, "Power", 0, 0, "127.0.0.1", port, -2, false});
    add({5, 1, "Input", 0, 0, "127.0.0.1", port, -2, false});
    loadNetworkControl(0);
    ASSERT_EQ(gaNetworkControl[1].nUseNetworkControlPtr, 0);
    startNetwork(-1, false);
    ASSERT_EQ(peer.ask("accept"), "ok");
    ASSERT_EQ(gaNetworkControl[1].nClientConnection, gaNetworkControl[0].nClientConnection);
    const std::string sWhere = "127.0.0.1:" + std::to_string(port);
    ASSERT_EQ(peer.ask("close"), "ok");
    const int nSecond = 1 - nFirst;
    EXPECT_EQ(sendNetworkMessage(nFirst, "first\r", 0), sWhere);
    ASSERT_EQ(peer.ask("accept"), "ok");
    EXPECT_EQ(peer.ask("recv"), "data " + NetPeer::hex("first\r"));
    EXPECT_EQ(sendNetworkMessage(nSecond, "second\r", 0), sWhere);
    EXPECT_EQ(peer.ask("recv"), "data " + NetPeer::hex("second\r"));
    EXPECT_EQ(gaNetworkControl[1].nClientConnection, gaNetworkControl[0].nClientConnection);
    const int nConnection = gaNetworkControl[0].nClientConnection;
    closeNetwork();
    EXPECT_FALSE(netIsOpen(nConnection));
    EXPECT_EQ(peer.ask("recv"), "eof");
    freshDevices();
  }
}

// A device that was not there when the show started (a projector switched
// on later) is connected by the first message sent to it, and what it then
// says is read: its ready text sends the messages held for it.
TEST_F(NetworkTest, ADeviceFirstReachedByASendIsReadFromThen) {
  NetPeer peer;  // holds the port from the start: refusing, then listening
  const int port = peer.askPort("refuse");
  ASSERT_GT(port, 0);
  add({5, 0, "Proj", 0, 0, "127.0.0.1", port, -2, false});
  waitsForReady(0);
  gfnNetworkReceived = processNetworkReceiveBuffer;
  loadNetworkControl(0);
  startNetwork(-1, false);
  ASSERT_EQ(gaNetworkControl[0].nClientConnection, 0);  // nothing listens yet

  ASSERT_EQ(peer.ask("listen refused"), "port " + std::to_string(port));
  EXPECT_EQ(sendNetworkMessage(0, "POWER ON\r", 0), "127.0.0.1:" + std::to_string(port));
  ASSERT_EQ(peer.ask("accept"), "ok");
  EXPECT_EQ(gaNetworkControl[0].nWaitingMsgCount, 1);
  ASSERT_EQ(peer.ask("send " + NetPeer::hex("READY\r\n")), "ok");
  EXPECT_EQ(peer.ask("recv"), "data " + NetPeer::hex("POWER ON\r"));
  EXPECT_TRUE(gaNetworkControl[0].bReadyToSend);
}

// Of two devices sharing one connection, the second waits for its ready
// text: what the peer sends is read for each device, so that text sends the
// messages held for it, though the shared connection is read through the
// first. The first, without responses, sends at once; waiting for the same
// text, it is let go by the same line.
TEST_F(NetworkTest, TheSecondDeviceOfASharedConnectionHearsItsReadyText) {
  for (const bool bBothWait : {false, true}) {
    SCOPED_TRACE(bBothWait ? "both wait for it" : "only the second waits for it");
    NetPeer peer;
    const int port = peer.askPort("listen tcp");
    add({5, 0, "Power", 0, 0, "127.0.0.1", port, -2, false});
    add({5, 1, "Input", 0, 0, "127.0.0.1", port, -2, false});
    for (int nSlot = bBothWait ? 0 : 1; nSlot <= 1; nSlot++) waitsForReady(nSlot);
    gfnNetworkReceived = processNetworkReceiveBuffer;
    loadNetworkControl(0);
    ASSERT_EQ(gaNetworkControl[1].nUseNetworkControlPtr, 0);
    startNetwork(-1, false);
    ASSERT_EQ(peer.ask("accept"), "ok");
    ASSERT_EQ(gaNetworkControl[1].nClientConnection, gaNetworkControl[0].nClientConnection);
    const std::string sWhere = "127.0.0.1:" + std::to_string(port);
    EXPECT_EQ(sendNetworkMessage(1, "INPUT 2\r", 0), sWhere);
    EXPECT_EQ(gaNetworkControl[1].nWaitingMsgCount, 1) << "held until the device is ready";
    EXPECT_EQ(sendNetworkMessage(0, "POWER ON\r", 0), sWhere);
    if (!bBothWait) {
      EXPECT_EQ(peer.ask("recv"), "data " + NetPeer::hex("POWER ON\r"));
    }
    ASSERT_EQ(peer.ask("send " + NetPeer::hex("READY\r\n")), "ok");
    // The first device's held message goes first: its responses are tried
    // first.
    const std::string sHeld = bBothWait ? "POWER ON\rINPUT 2\r" : "INPUT 2\r";
    std::string got;
    while (got.size() < NetPeer::hex(sHeld).size()) {
      const std::string a = peer.ask("recv");
      ASSERT_EQ(a.rfind("data ", 0), 0u) << a;
      got += a.substr(5);
    }
    EXPECT_EQ(got, NetPeer::hex(sHeld));
    // The network thread clears a device's held messages once it has sent
    // them all: the peer can read them a moment before.
    for (int n : {0, 1}) {
      EXPECT_TRUE(gaNetworkControl[static_cast<size_t>(n)].bReadyToSend) << "device " << n;
      EXPECT_TRUE(waitFor([n] { return gaNetworkControl[static_cast<size_t>(n)].nWaitingMsgCount == 0; }))
          << "device " << n;
    }
    closeNetwork();
    freshDevices();
  }
}

// A cue-control device and a projector on one host and port share one
// connection. The cue-control device came first (the projector was added
// later), so the connection is read through it: the projector's ready text
// arriving there still sends the message held for it.
TEST_F(NetworkTest, AReadyTextReadThroughACueControlDeviceReachesTheProjectorSharingIt) {
  NetPeer peer;
  const int port = peer.askPort("listen tcp");
  add({7, 0, "Desk", 0, 0, "127.0.0.1", port, -2, false});
  loadNetworkControl(0);
  add({5, 0, "Proj", 0, 0, "127.0.0.1", port, -2, false});
  waitsForReady(0);
  loadNetworkControl(0);
  ASSERT_EQ(gaNetworkControl[0].nDevType, 11);
  ASSERT_EQ(gaNetworkControl[1].nDevType, 7);
  ASSERT_EQ(gaNetworkControl[1].nUseNetworkControlPtr, 0);
  gfnNetworkReceived = processNetworkReceiveBuffer;
  startNetwork(-1, false);
  ASSERT_EQ(peer.ask("accept"), "ok");
  ASSERT_EQ(gaNetworkControl[1].nClientConnection, gaNetworkControl[0].nClientConnection);
  EXPECT_EQ(sendNetworkMessage(1, "POWER ON\r", 0), "127.0.0.1:" + std::to_string(port));
  EXPECT_EQ(gaNetworkControl[1].nWaitingMsgCount, 1) << "held until the projector is ready";
  ASSERT_EQ(peer.ask("send " + NetPeer::hex("READY\r\n")), "ok");
  EXPECT_EQ(peer.ask("recv"), "data " + NetPeer::hex("POWER ON\r"));
  EXPECT_TRUE(gaNetworkControl[1].bReadyToSend);
  EXPECT_TRUE(waitFor([] { return gaNetworkControl[1].nWaitingMsgCount == 0; }));
}

// A peer that stops reading fills the connection's buffers: a message the
// connection takes only a part of, or none of, is not told as sent, and the
// next message goes on a fresh connection, never run on from a torn one.
TEST_F(NetworkTest, AMessageThePeerCannotTakeWholeIsNotSent) {
  NetPeer peer;
  const int port = peer.askPort("listen tcp");
  add({5, 0, "Proj", 0, 0, "127.0.0.1", port, -2, false});
  loadNetworkControl(0);
  startNetwork(-1, false);
  ASSERT_EQ(peer.ask("accept"), "ok");
  const std::string sTo = "127.0.0.1:" + std::to_string(port);
  const std::string sBig(1 << 20, 'x');
  int nSent = 0;
  std::string sResult;
  // The peer reads nothing, and the buffers hold some megabytes at most.
  while (nSent < 512 && (sResult = sendNetworkMessage(0, sBig, 0)) == sTo) ++nSent;
  EXPECT_EQ(sResult, "<Connection not open>") << "after " << nSent << " messages told as sent";
  EXPECT_GT(nSent, 0);
  const int c1 = gaNetworkControl[0].nClientConnection;
  EXPECT_EQ(sendNetworkMessage(0, "next\r", 0), sTo);
  EXPECT_NE(gaNetworkControl[0].nClientConnection, c1);
  ASSERT_EQ(peer.ask("accept"), "ok");
  EXPECT_EQ(peer.ask("recv"), "data " + NetPeer::hex("next\r"));
}

// The same for messages held until the device is ready: a peer that stops
// reading takes only a part of them when its ready text lets them go. The
// held ones after the torn one are not run on from it, and the next message
// goes on a fresh connection, whole at its start.
TEST_F(NetworkTest, HeldMessagesThePeerCannotTakeWholeLeaveTheNextForAFreshConnection) {
  NetPeer peer;
  const int port = peer.askPort("listen tcp");
  add({5, 0, "Proj", 0, 0, "127.0.0.1", port, -2, false});
  waitsForReady(0);
  gfnNetworkReceived = processNetworkReceiveBuffer;
  loadNetworkControl(0);
  startNetwork(-1, false);
  ASSERT_EQ(peer.ask("accept"), "ok");
  const int c1 = gaNetworkControl[0].nClientConnection;
  const std::string sTo = "127.0.0.1:" + std::to_string(port);
  const std::string sPart(1 << 16, 'x');
  constexpr int kHeld = 1024;  // 64 MB: far beyond what the buffers hold
  for (int i = 0; i < kHeld; ++i) ASSERT_EQ(sendNetworkMessage(0, sPart, 0), sTo);
  ASSERT_EQ(gaNetworkControl[0].nWaitingMsgCount, kHeld);
  ASSERT_EQ(peer.ask("send " + NetPeer::hex("READY\r\n")), "ok");
  ASSERT_TRUE(waitFor([] { return gaNetworkControl[0].nWaitingMsgCount == 0; }));
  EXPECT_EQ(sendNetworkMessage(0, "next\r", 0), sTo);
  EXPECT_NE(gaNetworkControl[0].nClientConnection, c1) << "opened again";
  // The old connection carries the held messages that went, the part of the
  // torn one, and then its end.
  const std::string sDrained = peer.ask("drain");
  ASSERT_EQ(sDrained.rfind("eof ", 0), 0u) << sDrained;
  EXPECT_LT(std::stoul(sDrained.substr(4)), static_cast<size_t>(kHeld) * sPart.size());
  ASSERT_EQ(peer.ask("accept"), "ok");
  ASSERT_EQ(peer.ask("send " + NetPeer::hex("READY\r\n")), "ok");
  EXPECT_EQ(peer.ask("recv"), "data " + NetPeer::hex("next\r"));
}

// The same for an OSC device, whose messages are at most a couple of
// kilobytes: the one the connection could not take whole is not told as
// sent, the connection is opened again, and the next message arrives whole
// at its start.
TEST_F(NetworkTest, AnOSCMessageThePeerCannotTakeWholeIsNotSentAndTheNextGoesOnAFreshConnection) {
  if (!gpOSCBuffer) gpOSCBuffer = static_cast<unsigned char*>(sysAllocateMemory(JIX_NETWORK_BUFFER_SIZE));
  NetPeer peer;
  const int port = peer.askPort("listen tcp");
  add({5, 0, "Mixer", 0, 0, "127.0.0.1", port, -2, false});
  grProd.aCtrlSendLogicalDevs[0].nRemoteDev = 5;  // another OSC device
  loadNetworkControl(0);
  startNetwork(-1, false);
  ASSERT_EQ(peer.ask("accept"), "ok");
  const int c1 = gaNetworkControl[0].nClientConnection;
  const std::string sLong = "/" + std::string(2000, 'x');
  constexpr int kMaxSends = 100000;  // 200 MB: far beyond what the buffers hold
  int nSent = 0;
  while (nSent < kMaxSends && sendOSCMessage(0, sLong, "", 0.0f, 0) == 1) ++nSent;
  EXPECT_LT(nSent, kMaxSends);
  EXPECT_GT(nSent, 0);
  ASSERT_EQ(peer.ask("accept"), "ok") << "the connection is opened again";
  EXPECT_NE(gaNetworkControl[0].nClientConnection, c1);
  EXPECT_EQ(sendOSCMessage(0, "/next", "", 0.0f, 0), 1);
  EXPECT_EQ(peer.ask("recv"), "data " + NetPeer::hex(std::string("/next\0\0\0", 8)));
}

// A remote client of a device server that stops reading fills the
// connection's buffers: the message the connection cannot take whole is not
// told as sent and that client's connection is closed, so that it reads the
// end right after the torn message, never another message run on from it;
// the server listens on, and the client
// that connects again gets the next message whole at its start. Text and
// OSC alike.
TEST_F(NetworkTest, AMessageARemoteClientCannotTakeWholeClosesItsConnectionAndTheServerListensOn) {
  if (!gpOSCBuffer) gpOSCBuffer = static_cast<unsigned char*>(sysAllocateMemory(JIX_NETWORK_BUFFER_SIZE));
  struct Case {
    const char* sName;
    std::string sMessage;  // sent again and again
    size_t nMessageBytes;  // its size on the wire
    std::function<bool(const std::string&)> fnSend;  // true when told as sent
    std::string sNextSent, sNextArrives;
  };
  auto text = [](const std::string& m) { return sendNetworkMessage(0, m, 0) != "<Connection not open>"; };
  auto osc = [](const std::string& m) { return sendOSCMessage(0, m, "", 0.0f, 0) == 1; };
  const Case cases[] = {
      {"text", std::string(1 << 20, 'x'), 1 << 20, text, "next\r", "next\r"},
      {"OSC", "/" + std::string(1999, 'x'), 2004, osc, "/next", std::string("/next\0\0\0", 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sName);
    TearDown();
    SetUp();
    const int port = freePort(NET_TCP);
    add({5, 0, "Desk", 1, 0, "", -2, port, false});
    loadNetworkControl(0);
    startNetwork(-1, false);
    ASSERT_NE(gaNetworkControl[0].nServerConnection, 0);
    NetPeer peer;
    ASSERT_EQ(peer.ask("tcp " + std::to_string(port)), "ok");
    ASSERT_TRUE(waitFor([] { return gaNetworkControl[0].nClientConnection != 0; }));
    const int c1 = gaNetworkControl[0].nClientConnection;
    constexpr int kMaxSends = 100000;  // far beyond what the buffers hold
    int nSent = 0;
    while (nSent < kMaxSends && c.fnSend(c.sMessage)) ++nSent;
    ASSERT_LT(nSent, kMaxSends);
    EXPECT_GT(nSent, 0);
    EXPECT_EQ(gaNetworkControl[0].nClientConnection, 0) << "the torn connection is kept";
    EXPECT_FALSE(netIsOpen(c1));
    EXPECT_NE(gaNetworkControl[0].nServerConnection, 0);
    // The client reads the messages that went, the part of the one that
    // did not, and then the end: nothing follows the torn part.
    const std::string sDrained = peer.ask("drain");
    ASSERT_EQ(sDrained.rfind("eof ", 0), 0u) << sDrained;
    const size_t nRead = std::stoul(sDrained.substr(4));
    EXPECT_GE(nRead, static_cast<size_t>(nSent) * c.nMessageBytes);
    EXPECT_LT(nRead, static_cast<size_t>(nSent + 1) * c.nMessageBytes);
    // Connected again, the client gets the next message whole.
    ASSERT_EQ(peer.ask("tcp " + std::to_string(port)), "ok");
    ASSERT_TRUE(waitFor([] { return gaNetworkControl[0].nClientConnection != 0; }));
    EXPECT_TRUE(c.fnSend(c.sNextSent));
    EXPECT_EQ(peer.ask("recv"), "data " + NetPeer::hex(c.sNextArrives));
  }
}

TEST_F(NetworkTest, OpeningFollowsTheSettingsInForce) {
  NetPeer a, b;
  const int portA = a.askPort("listen tcp"), portB = b.askPort("listen tcp");
  add({5, 0, "Proj", 0, 0, "127.0.0.1", portA, -2, false});
  add({5, 1, "Blank", 0, 0, "", -2, -2, false});
  add({5, 2, "Dummy", 0, 0, "127.0.0.1", portA, -2, true});
  loadNetworkControl(0);
  startNetwork(-1, false);
  ASSERT_EQ(a.ask("accept"), "ok");
  const int c1 = gaNetworkControl[0].nClientConnection;
  ASSERT_NE(c1, 0);
  // Nothing changed: the connection stays.
  EXPECT_EQ(openNetworkPortIfReqd(0, false), 1);
  EXPECT_EQ(gaNetworkControl[0].nClientConnection, c1);
  // Only the remote port changed: reopened there.
  gaNetworkControl[0].nRemotePort = portB;
  EXPECT_EQ(openNetworkPortIfReqd(0, false), 1);
  EXPECT_EQ(b.ask("accept"), "ok");
  EXPECT_FALSE(netIsOpen(c1));
  EXPECT_EQ(gnNetworkClientCount, 1);
  // No host and no port: usable, nothing opened, and a send cannot connect.
  EXPECT_TRUE(gaNetworkControl[1].bNetworkDevInitialized);
  EXPECT_EQ(gaNetworkControl[1].nClientConnection, 0);
  EXPECT_EQ(sendNetworkMessage(1, "x", 0), "<Connection not open>");
  // A dummy reports its description and sends nothing.
  EXPECT_EQ(sendNetworkMessage(2, "x", 0), "Dummy Network Connection");
  EXPECT_EQ(sendNetworkMessage(0, "", 0), "");
  EXPECT_EQ(sendNetworkMessage(-1, "x", 0), "");
}

TEST_F(NetworkTest, AServerWithoutAClientSendsNothingAndEchoDropsThePadding) {
  const int port = freePort(NET_UDP);
  add({7, 0, "Cues", 1, 1, "127.0.0.1", -2, port, false});
  loadNetworkControl(0);
  startNetwork(-1, false);
  EXPECT_EQ(sendNetworkMessage(0, "x", 0), "<Connection not open>");
  NetPeer peer;
  ASSERT_EQ(peer.ask("udp " + std::to_string(port)), "ok");
  ASSERT_EQ(peer.ask("send " + NetPeer::hex(std::string("/go\0\0\0\0\0", 8))), "ok");
  ASSERT_TRUE(waitFor([&] { return !snapshot().empty(); }));
  EXPECT_EQ(gnNetworkBytesReceived, 8);
  echoReceivedData(0);
  EXPECT_EQ(peer.ask("recv"), "data " + NetPeer::hex("/go"));
}

TEST_F(NetworkTest, DisabledNetworkCueControlOpensNothing) {
  const int port = freePort(NET_TCP);
  add({7, 0, "Cues", 1, 0, "127.0.0.1", -2, port, false});
  loadNetworkControl(0);
  grSession.nNetworkInEnabled = 2;  // the operator switched it off for this run
  startNetwork(-1, false);
  EXPECT_EQ(grSession.nNetworkInEnabled, 2);
  EXPECT_EQ(gaNetworkControl[0].nServerConnection, 0);
  EXPECT_FALSE(gbNetworkStarted);
}

// Switching network cue control off for the run leaves the control sends
// working: a projector's login prompt is still answered, and its ready text
// still releases the messages that waited for it.
TEST_F(NetworkTest, AControlSendDeviceStillHearsItsDeviceWithNetworkCueControlSwitchedOff) {
  NetPeer peer;
  const int port = peer.askPort("listen tcp");
  add({5, 0, "Proj", 0, 0, "127.0.0.1", port, -2, false});
  add({7, 0, "Cues", 1, 0, "", -2, -2, true});
  withLoginAndReady(0);
  gfnNetworkReceived = processNetworkReceiveBuffer;
  loadNetworkControl(0);
  grSession.nNetworkInEnabled = 2;  // the operator switched network cue control off for this run
  startNetwork(-1, false);
  ASSERT_EQ(grSession.nNetworkInEnabled, 2);
  ASSERT_EQ(peer.ask("accept"), "ok");
  EXPECT_EQ(sendNetworkMessage(0, "ONE\r", 0), "127.0.0.1:" + std::to_string(port));
  EXPECT_EQ(gaNetworkControl[0].nWaitingMsgCount, 1);
  ASSERT_EQ(peer.ask("send " + NetPeer::hex("Login:\r")), "ok");
  EXPECT_EQ(peer.ask("recv"), "data " + NetPeer::hex("secret\r"));
  ASSERT_EQ(peer.ask("send " + NetPeer::hex("READY\r")), "ok");
  EXPECT_EQ(peer.ask("recv"), "data " + NetPeer::hex("ONE\r"));
}

TEST_F(NetworkTest, WithoutSocketsNoDeviceOpens) {
  const int port = freePort(NET_TCP);
  add({7, 0, "Cues", 1, 0, "127.0.0.1", -2, port, false});
  loadNetworkControl(0);
  setNetworkEnabled(0);
  // The forked child ends with _exit: the objects of the parent it copied
  // (threads it does not have, folders the parent still uses) are not its own.
  EXPECT_EXIT(
      {
        ::setenv("JIX_NET_FAIL", "1", 1);
        int r = initNetworkDevice(0, 11, false);
        _exit(r == 0 && !gaNetworkControl[0].bNetworkDevInitialized && gaNetworkControl[0].nServerConnection == 0
                      ? 0
                      : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// ---- This run's enables.

TEST_F(NetworkTest, RunEnablesFollowTheDevicesAndKeepTheOperatorsChoice) {
  auto& out = grProd.aLightingLogicalDevs[0];
  out.sLogicalDev = "Lights";
  out.nDevType = 4;
  setDMXEnabled(0);
  EXPECT_EQ(grSession.nDMXOutEnabled, 1);
  EXPECT_EQ(grSession.nDMXInEnabled, 0);
  EXPECT_EQ(gnDMXSendState, 1);
  grSession.nDMXOutEnabled = 2;
  resetSessionOptions(0);
  EXPECT_EQ(grSession.nDMXOutEnabled, 2);
  EXPECT_EQ(grSession.nMidiInEnabled, 0);
  // With the options window open only its working copy follows.
  gbOptionsWindowOpen = true;
  grSessionOptions = tySession{};
  setDMXEnabled(0);
  gbOptionsWindowOpen = false;
  EXPECT_EQ(grSessionOptions.nDMXOutEnabled, 1);
  EXPECT_EQ(grSession.nDMXOutEnabled, 2);
  // The last device gone: not required.
  out = tyLightingLogicalDev{};
  setDMXEnabled(0);
  EXPECT_EQ(grSession.nDMXOutEnabled, 0);
}

// The device editor's working copy, not applied yet, switches no path off
// for this run: a device type changed there (and then undone) leaves the
// operator's choice, and the path enabled, as the production has them. A
// kind the working copy adds is opened for the editor's tests.
TEST_F(NetworkTest, AWorkingCopyOfTheDevicesSwitchesNoPathOffForTheRun) {
  auto& in = grProd.aCueCtrlLogicalDevs[0];
  in.sLogicalDev = "Cues";
  in.nDevType = 11;  // network in
  auto& out = grProd.aCtrlSendLogicalDevs[0];
  out.sLogicalDev = "Send";
  out.nDevType = 7;  // network out
  resetSessionOptions(0);
  ASSERT_EQ(grSession.nNetworkInEnabled, 1);
  grSession.nNetworkOutEnabled = 2;  // the operator switched it off for this run
  // The working copy holds neither any more: the input became a DMX input.
  grProdForDevChgs = grProd;
  grProdForDevChgs.aCueCtrlLogicalDevs[0].nDevType = 12;
  grProdForDevChgs.aCtrlSendLogicalDevs[0] = tyCtrlSendLogicalDev{};
  resetSessionOptions(1);
  EXPECT_EQ(grSession.nNetworkInEnabled, 1) << "cue control by network goes on";
  EXPECT_EQ(grSession.nNetworkOutEnabled, 2) << "the operator's choice is kept";
  EXPECT_EQ(grSession.nDMXInEnabled, 1) << "the kind added is open for its test";
  // Undone: the working copy is the production's again.
  grProdForDevChgs = grProd;
  resetSessionOptions(1);
  EXPECT_EQ(grSession.nNetworkInEnabled, 1);
  EXPECT_EQ(grSession.nNetworkOutEnabled, 2);
  // Applied, the production's own devices decide.
  grProd.aCueCtrlLogicalDevs[0].nDevType = 12;
  grProd.aCtrlSendLogicalDevs[0] = tyCtrlSendLogicalDev{};
  resetSessionOptions(0);
  EXPECT_EQ(grSession.nNetworkInEnabled, 0);
  EXPECT_EQ(grSession.nNetworkOutEnabled, 0);
  EXPECT_EQ(grSession.nDMXInEnabled, 1);
}

}  // namespace

namespace {

// ---- The network thread.

// With a TCP and a UDP cue-control server, a remote client on the TCP one
// and a control-send client whose peer has sent it bytes that nobody reads
// (no device expects replies), and nothing arriving, the thread waits on
// its sockets: over a second it wakes a few times at most (a poll every
// 2 ms would wake it hundreds of times). A line on either server is taken
// from that wait, and a stop ends the waiting thread.
TEST_F(NetworkTest, AtRestTheThreadWaitsOnItsSocketsTakesWhatArrivesAndEndsWhenStopped) {
  const int nTcp = freePort(NET_TCP), nUdp = freePort(NET_UDP);
  NetPeer sendPeer;
  const int nSendPort = sendPeer.askPort("listen tcp");
  add({7, 0, "Cues", 1, 0, "127.0.0.1", -2, nTcp, false});
  add({7, 1, "UdpCues", 1, 1, "127.0.0.1", -2, nUdp, false});
  add({5, 0, "Out", 0, 0, "127.0.0.1", nSendPort, -2, false});
  loadNetworkControl(0);
  ASSERT_EQ(startNetwork(-1, false), 1);
  ASSERT_EQ(sendPeer.ask("accept"), "ok");
  ASSERT_EQ(gnNetworkReplyClientCount, 0);
  ASSERT_EQ(sendPeer.ask("send " + NetPeer::hex("unread")), "ok");
  NetPeer remote, udpRemote;
  ASSERT_EQ(remote.ask("tcp " + std::to_string(nTcp)), "ok");
  ASSERT_TRUE(waitFor([] { return gaNetworkControl[0].nClientConnection != 0; }));
  ASSERT_TRUE(waitFor([] { return getThreadState(JIX_THREAD_NETWORK) == JIX_THREAD_STATE_ACTIVE; }));

  const long nWaits = jixtest::threadWaitsOver("network", 1000);
  ASSERT_GE(nWaits, 0) << "no thread named network";
  EXPECT_LE(nWaits, 20);

  ASSERT_EQ(remote.ask("send " + NetPeer::hex("go q1\r\n")), "ok");
  ASSERT_TRUE(waitFor([&] { return snapshot().size() == 1; }));
  EXPECT_EQ(snapshot()[0].second, "go q1\r\n");
  // After the line the thread rests again before the datagram comes.
  EXPECT_LE(jixtest::threadWaitsOver("network", 500), 20);
  ASSERT_EQ(udpRemote.ask("udp " + std::to_string(nUdp)), "ok");
  ASSERT_EQ(udpRemote.ask("send " + NetPeer::hex("go q2\r")), "ok");
  ASSERT_TRUE(waitFor([&] { return snapshot().size() == 2; }));
  EXPECT_EQ(snapshot()[1].second, "go q2\r");

  waitForAThreadToStop(JIX_THREAD_NETWORK, 5000, false);
  EXPECT_FALSE(isThreadAlive(JIX_THREAD_NETWORK));
  EXPECT_EQ(snapshot().size(), 2u) << "the control-send client's bytes are not read";
}

TEST_F(NetworkTest, TheThreadKeepsTheX32SubscriptionAliveAndSuspendsWithNothingToPoll) {
  NetPeer console;
  const int port = console.askPort("listen udp");
  tyX32CueControl r;
  r.nConnection = netOpenClient("127.0.0.1", port, NET_UDP, 2000);
  ASSERT_NE(r.nConnection, 0);
  r.bActive = true;
  putX32CueControl(r);
  setThreadProc(JIX_THREAD_NETWORK, runNetworkThread);
  createOrResumeAThread(JIX_THREAD_NETWORK);
  EXPECT_EQ(console.ask("recv"), "data " + NetPeer::hex("/xremote"));
  EXPECT_EQ(getThreadState(JIX_THREAD_NETWORK), JIX_THREAD_STATE_ACTIVE);
  // X32 cue control off and nothing else open: the thread suspends itself.
  putX32CueControl(tyX32CueControl{});
  EXPECT_TRUE(waitFor([] { return getThreadState(JIX_THREAD_NETWORK) == JIX_THREAD_STATE_SUSPENDED; }));
}

}  // namespace

namespace {

// The descriptors this process holds.
int openDescriptors() {
  int n = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec))
    n++;
  return ec ? -1 : n;
}

// What ss lists as listening on the TCP port.
std::string listening(int nPort) {
  std::string s;
  const std::string cmd = "ss -Hltn 'sport = :" + std::to_string(nPort) + "' 2>/dev/null";
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char b[512];
    while (fgets(b, sizeof b, p)) s += b;
    pclose(p);
  }
  return s;
}

// Closing the control devices with a client connected to a server device:
// ss lists nothing on the port, which opens again at the next start; a
// hundred starts and closes leave no descriptor behind.
TEST_F(NetworkTest, ClosingTheDevicesFreesTheServerPortAndLeavesNoDescriptor) {
  const int port = freePort(NET_TCP);
  add({7, 0, "Cues", 1, 0, "", -2, port, false});
  loadNetworkControl(0);
  ASSERT_EQ(startNetwork(-1, false), 1);
  ASSERT_NE(listening(port), "") << "the server listens";
  NetPeer peer;
  ASSERT_EQ(peer.ask("tcp " + std::to_string(port)), "ok");
  ASSERT_TRUE(waitFor([] { return gaNetworkControl[0].nClientConnection != 0; })) << "the client is taken";

  closeSerialAndNetworkDevices();
  EXPECT_EQ(listening(port), "") << "the port is free";
  EXPECT_EQ(gaNetworkControl[0].nServerConnection, 0);
  loadNetworkControl(0);
  ASSERT_EQ(startNetwork(-1, false), 1);
  EXPECT_NE(listening(port), "") << "and listens again";
  NetPeer again;
  EXPECT_EQ(again.ask("tcp " + std::to_string(port)), "ok");
  closeSerialAndNetworkDevices();

  const int nBefore = openDescriptors();
  ASSERT_GT(nBefore, 0);
  for (int n = 0; n < 100; n++) {
    loadNetworkControl(0);
    startNetwork(-1, false);
    closeSerialAndNetworkDevices();
  }
  EXPECT_EQ(openDescriptors(), nBefore);
  EXPECT_EQ(listening(port), "");
}

// The device-map check judges each network device by its own connection: a
// TCP projector that cannot connect is reported, also when a UDP device of
// the same host and port (the same description) comes before it and opens.
TEST_F(NetworkTest, TheMapCheckReportsADeviceThatCannotConnectBesideOneOfItsDescription) {
  NetPeer refusing;
  const int port = refusing.askPort("refuse");  // nothing listens on it, nor can
  ASSERT_GT(port, 0);
  for (auto& v : grProd.aVidAudLogicalDevs) v.sLogicalDev.clear();
  for (const bool bUdpFirst : {false, true}) {
    SCOPED_TRACE(bUdpFirst ? "after a UDP device of that host and port" : "alone");
    freshDevices();
    grProd.aCtrlSendLogicalDevs = grProdDef.aCtrlSendLogicalDevs;
    if (bUdpFirst) add({5, 0, "Lights", 0, 1, "127.0.0.1", port, -2, false});
    add({5, 1, "Projector", 0, 0, "127.0.0.1", port, -2, false});
    loadNetworkControl(0);
    EXPECT_EQ(checkDevMap(0, 0), -8);
    ASSERT_EQ(grDevMapCheck.nCheckItemCount, 1);
    EXPECT_EQ(grDevMapCheck.aCheckItem[0].sLogicalDev, "Projector");
    EXPECT_EQ(grDevMapCheck.aCheckItem[0].sMsg,
              "Network Out device 'Client, server:port = 127.0.0.1:" + std::to_string(port) + "' cannot be activated");
    closeSerialAndNetworkDevices();
  }
}

}  // namespace

namespace {
// A console that does not answer when the network starts after the load
// (its devices bound as the editor closes): "Close cue file" closes the
// production, as it does when asked during the load.
TEST_F(NetworkTest, CloseCueFileAnsweredForASilentConsoleAtTheNetworkStartClosesTheProduction) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  jixtest::X32Console console({"--silent", "/info"});
  ASSERT_GT(console.port(), 0);
  add({5, 0, "Desk", 0, 1, "127.0.0.1", console.port(), -2, false});
  grProd.aCtrlSendLogicalDevs[0].nRemoteDev = 3;
  loadNetworkControl(0);
  gsCueFile = home.path() + "/Show.jix11";
  gbEditorOpen = false;
  gbNetworkContinueWithoutX32 = false;
  if (!gpOSCBuffer) gpOSCBuffer = static_cast<unsigned char*>(sysAllocateMemory(JIX_NETWORK_BUFFER_SIZE));
  {
    jixtest::QuestionWatch answer(2);  // "Close cue file"
    startNetworkDevices();
  }
  EXPECT_TRUE(gsCueFile.empty()) << gsCueFile;
  EXPECT_FALSE(gbCloseCueFile) << "the answer is acted on once";

  // Answered as the editor closed (the devices bound then): the start that
  // follows closes the production without asking again.
  closeNetwork();
  add({5, 0, "Desk", 0, 1, "127.0.0.1", console.port(), -2, false});
  grProd.aCtrlSendLogicalDevs[0].nRemoteDev = 3;
  loadNetworkControl(0);
  gsCueFile = home.path() + "/Show.jix11";
  gbCloseCueFile = true;
  int nAsked = 0;
  {
    jixtest::QuestionWatch answer([&nAsked] {
      nAsked++;
      guiInjectClick(jixtest::QuestionWatch::kFirstButton + 1, 5, 5);  // "Continue"
    });
    startNetworkDevices();
  }
  EXPECT_EQ(nAsked, 0);
  EXPECT_TRUE(gsCueFile.empty()) << gsCueFile;
  EXPECT_FALSE(gbCloseCueFile);
}

// The question about a console that does not answer shows the arrow, and
// the busy cursor of the load that asked it comes back once it is answered.
TEST_F(NetworkTest, TheCursorBeforeASilentConsolesQuestionComesBackAfterIt) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  constexpr int kShown = 32;
  ASSERT_TRUE(jixtest::openAndActivateWindow(kShown));
  jixtest::X32Console console({"--silent", "/info"});
  ASSERT_GT(console.port(), 0);
  add({5, 0, "Desk", 0, 1, "127.0.0.1", console.port(), -2, false});
  grProd.aCtrlSendLogicalDevs[0].nRemoteDev = 3;
  loadNetworkControl(0);
  gbEditorOpen = true;
  gbNetworkContinueWithoutX32 = false;
  if (!gpOSCBuffer) gpOSCBuffer = static_cast<unsigned char*>(sysAllocateMemory(JIX_NETWORK_BUFFER_SIZE));
  setMouseCursorBusy();
  ASSERT_EQ(getMouseCursor(), GUI_CURSOR_WAIT);
  int nAsked = 0, nCursorAsked = 0;
  {
    jixtest::QuestionWatch answer([&] {
      nAsked++;
      nCursorAsked = getMouseCursor();
      guiInjectClick(jixtest::QuestionWatch::kFirstButton + 1, 5, 5);  // "Continue"
    });
    startNetworkDevices();
  }
  ASSERT_EQ(nAsked, 1);
  EXPECT_EQ(nCursorAsked, GUI_CURSOR_ARROW);
  // The question's window gone, ours has the focus again; a cursor put off
  // meanwhile comes up then.
  ASSERT_TRUE(jixtest::openAndActivateWindow(kShown));
  const bool bWasInitialising = gbInitialising;
  gbInitialising = false;  // the main loop serves the deferred requests
  const auto tBack = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  tyGuiEvent ev;
  while (getMouseCursor() != GUI_CURSOR_WAIT && std::chrono::steady_clock::now() < tBack) {
    guiWaitEvent(10, ev);
    samProcess();
  }
  gbInitialising = bWasInitialising;
  EXPECT_EQ(getMouseCursor(), GUI_CURSOR_WAIT);
  setMouseCursorNormal();
  gbEditorOpen = false;
  guiCloseWindow(kShown);
}
}  // namespace

// Two devices of one host and port share a connection; the first is moved
// to another port (the production's properties change the entry and its
// sharing as the port is typed) and the devices start again: the first
// reopens on its new port, and the second, which lost the shared
// connection, keeps its entry and opens its own on the old port.
TEST_F(NetworkTest, ADeviceSharingAConnectionKeepsItsEntryWhenTheOtherMovesToAnotherPort) {
  NetPeer a, b;
  const int portA = a.askPort("listen tcp"), portB = b.askPort("listen tcp");
  add({5, 0, "Power", 0, 0, "127.0.0.1", portA, -2, false});
  add({5, 1, "Input", 0, 0, "127.0.0.1", portA, -2, false});
  loadNetworkControl(0);
  ASSERT_EQ(gaNetworkControl[1].nUseNetworkControlPtr, 0);
  startNetwork(-1, false);
  ASSERT_EQ(a.ask("accept"), "ok");
  gaNetworkControl[0].nRemotePort = portB;
  setUseNetworkControlPtrs();
  ASSERT_EQ(gaNetworkControl[1].nUseNetworkControlPtr, -1);
  startNetwork(-1, false);
  ASSERT_EQ(b.ask("accept"), "ok");
  EXPECT_EQ(a.ask("recv"), "eof") << "the shared connection closed";
  ASSERT_EQ(a.ask("accept"), "ok") << "the second device connects on its own";
  EXPECT_EQ(gaNetworkControl[1].sLogicalDev, "Input");
  EXPECT_TRUE(gaNetworkControl[1].bNetworkDevInitialized);
  EXPECT_EQ(sendNetworkMessage(1, "in\r", 0), "127.0.0.1:" + std::to_string(portA));
  EXPECT_EQ(a.ask("recv"), "data " + NetPeer::hex("in\r"));
  EXPECT_EQ(sendNetworkMessage(0, "pw\r", 0), "127.0.0.1:" + std::to_string(portB));
  EXPECT_EQ(b.ask("recv"), "data " + NetPeer::hex("pw\r"));
  EXPECT_EQ(gnNetworkClientCount, 2);
}

namespace {

// The options window open (its choices not applied) when the network starts
// again after a device change: the run's own enable decides whether a
// cue-control device listens, as it decides whether what arrives is read.
TEST_F(NetworkTest, AStartWhileTheOptionsWindowIsOpenGoesByTheRunsEnableNotTheUnappliedChoice) {
  const struct {
    int nRun, nUnapplied;
    bool bListens;
  } kCases[] = {{1, 2, true}, {2, 1, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE("run " + std::to_string(c.nRun) + ", unapplied " + std::to_string(c.nUnapplied));
    TearDown();
    SetUp();
    const int port = freePort(NET_TCP);
    add({7, 0, "Cues", 1, 0, "127.0.0.1", -2, port, false});
    loadNetworkControl(0);
    grSession.nNetworkInEnabled = c.nRun;
    grSessionOptions = grSession;
    grSessionOptions.nNetworkInEnabled = c.nUnapplied;
    gbOptionsWindowOpen = true;
    startNetwork(-1, false);
    gbOptionsWindowOpen = false;
    EXPECT_EQ(grSession.nNetworkInEnabled, c.nRun);
    EXPECT_EQ(gaNetworkControl[0].nServerConnection != 0, c.bListens);
    closeNetwork();
  }
  grSessionOptions = tySession{};
}

}  // namespace

// Two send devices serving on one local port share one server: a remote
// client that connects is the client of both, whichever one sends, and both
// let it go when it leaves.
TEST_F(NetworkTest, TwoServingDevicesOfOnePortBothSendToTheClientThatConnects) {
  const int port = freePort(NET_TCP);
  add({5, 0, "Lights", 1, 0, "", -2, port, false});
  add({5, 1, "Sound", 1, 0, "", -2, port, false});
  loadNetworkControl(0);
  ASSERT_EQ(gaNetworkControl[1].nUseNetworkControlPtr, 0);
  startNetwork(-1, false);
  ASSERT_NE(gaNetworkControl[0].nServerConnection, 0);
  ASSERT_EQ(gaNetworkControl[1].nServerConnection, gaNetworkControl[0].nServerConnection);
  NetPeer peer;
  ASSERT_EQ(peer.ask("tcp " + std::to_string(port)), "ok");
  ASSERT_TRUE(waitFor([] { return gaNetworkControl[0].nClientConnection != 0; }));
  const std::string sAddress = networkClientAddress(0);
  ASSERT_EQ(sAddress.rfind("127.0.0.1:", 0), 0u) << sAddress;
  EXPECT_EQ(sendNetworkMessage(1, "sound\r", 0), sAddress);
  EXPECT_EQ(peer.ask("recv"), "data " + NetPeer::hex("sound\r"));
  EXPECT_EQ(sendNetworkMessage(0, "lights\r", 0), sAddress);
  EXPECT_EQ(peer.ask("recv"), "data " + NetPeer::hex("lights\r"));
  // The client leaves: neither device holds it any more.
  ASSERT_EQ(peer.ask("close"), "ok");
  ASSERT_TRUE(waitFor([] { return gaNetworkControl[0].nClientConnection == 0 && gaNetworkControl[1].nClientConnection == 0; }));
  EXPECT_EQ(sendNetworkMessage(1, "gone\r", 0), "<Connection not open>");
  EXPECT_EQ(networkClientAddress(1), "");
  // A client that connects again is both devices' again; a device that
  // joins the shared server while it is attached sends to it too.
  ASSERT_EQ(peer.ask("tcp " + std::to_string(port)), "ok");
  ASSERT_TRUE(waitFor([] { return gaNetworkControl[1].nClientConnection != 0; }));
  EXPECT_EQ(gaNetworkControl[1].nClientConnection, gaNetworkControl[0].nClientConnection);
  gaNetworkControl[1].bNetworkDevInitialized = false;
  gaNetworkControl[1].nClientConnection = 0;
  gaNetworkControl[1].sClientIP.clear();
  gaNetworkControl[1].nClientPort = 0;
  startNetwork(1, false);
  EXPECT_EQ(gaNetworkControl[1].nClientConnection, gaNetworkControl[0].nClientConnection);
  EXPECT_EQ(sendNetworkMessage(1, "again\r", 0), networkClientAddress(0));
  EXPECT_EQ(peer.ask("recv"), "data " + NetPeer::hex("again\r"));
}

// The first of two devices serving on one port moved to another port: the
// second goes on serving on the port it was given, on a server of its own,
// and the count of open servers stays the number of servers listening.
TEST_F(NetworkTest, AServingDeviceSharingAPortListensOnItWhenTheOtherMovesToAnotherPort) {
  const int portA = freePort(NET_TCP), portB = freePort(NET_TCP);
  ASSERT_NE(portA, portB);
  add({5, 0, "Lights", 1, 0, "", -2, portA, false});
  add({5, 1, "Sound", 1, 0, "", -2, portA, false});
  loadNetworkControl(0);
  startNetwork(-1, false);
  ASSERT_NE(gaNetworkControl[0].nServerConnection, 0);
  EXPECT_EQ(gnNetworkServerCount, 1);
  gaNetworkControl[0].nLocalPort = portB;
  setUseNetworkControlPtrs();
  ASSERT_EQ(gaNetworkControl[1].nUseNetworkControlPtr, -1);
  startNetwork(-1, false);
  EXPECT_EQ(gnNetworkServerCount, 2);
  ASSERT_NE(gaNetworkControl[1].nServerConnection, 0);
  EXPECT_NE(gaNetworkControl[1].nServerConnection, gaNetworkControl[0].nServerConnection);
  NetPeer a, b;
  ASSERT_EQ(a.ask("tcp " + std::to_string(portA)), "ok");
  ASSERT_EQ(b.ask("tcp " + std::to_string(portB)), "ok");
  ASSERT_TRUE(waitFor([] { return gaNetworkControl[0].nClientConnection != 0 && gaNetworkControl[1].nClientConnection != 0; }));
  EXPECT_NE(sendNetworkMessage(1, "sound\r", 0), "<Connection not open>");
  EXPECT_EQ(a.ask("recv"), "data " + NetPeer::hex("sound\r"));
  EXPECT_NE(sendNetworkMessage(0, "lights\r", 0), "<Connection not open>");
  EXPECT_EQ(b.ask("recv"), "data " + NetPeer::hex("lights\r"));
  // Started again with nothing changed, nothing opens again or is counted twice.
  const int s0 = gaNetworkControl[0].nServerConnection, s1 = gaNetworkControl[1].nServerConnection;
  startNetwork(-1, false);
  EXPECT_EQ(gaNetworkControl[0].nServerConnection, s0);
  EXPECT_EQ(gaNetworkControl[1].nServerConnection, s1);
  EXPECT_EQ(gnNetworkServerCount, 2);
}

// What the remote client of a server shared by two send devices sends is
// heard by both: the second device's response answers it.
TEST_F(NetworkTest, TheSecondServingDeviceOfAPortAnswersWhatItsClientSends) {
  gfnNetworkReceived = processNetworkReceiveBuffer;
  const int port = freePort(NET_TCP);
  add({5, 0, "Lights", 1, 0, "", -2, port, false});
  add({5, 1, "Sound", 1, 0, "", -2, port, false});
  auto& l = grProd.aCtrlSendLogicalDevs[1];
  l.aMsgResponse[0].sReceiveMsg = "Login:";
  l.aMsgResponse[0].nMsgAction = 2;
  l.aMsgResponse[0].sReplyMsg = "secret";
  l.nMaxMsgResponse = 0;
  l.bReplyMsgAddCR = true;
  loadNetworkControl(0);
  ASSERT_EQ(gaNetworkControl[1].nUseNetworkControlPtr, 0);
  startNetwork(-1, false);
  NetPeer peer;
  ASSERT_EQ(peer.ask("tcp " + std::to_string(port)), "ok");
  ASSERT_TRUE(waitFor([] { return gaNetworkControl[0].nClientConnection != 0; }));
  ASSERT_EQ(peer.ask("send " + NetPeer::hex("Login:\r\n")), "ok");
  EXPECT_EQ(peer.ask("recv"), "data " + NetPeer::hex("secret\r"));
}

// A cue-control server and a send device's server on one local port share
// the server. What the controller sends is cue control, taken line by line
// as on a server of its own: a command that comes in two reads is carried
// out whole (the poll is answered), and the send device still answers its
// prompt on the same connection.
TEST_F(NetworkTest, ACommandInTwoReadsOnAServerSharedWithASendDeviceIsCarriedOutWhole) {
  gfnNetworkReceived = processNetworkReceiveBuffer;
  const int port = freePort(NET_TCP);
  add({5, 0, "Lights", 1, 0, "", -2, port, false});
  add({7, 0, "Cues", 1, 0, "", -2, port, false});
  withLoginAndReady(0);
  loadNetworkControl(0);
  const int nSend = getNetworkControlPtrForDevNo(7, 0, false), nCues = getNetworkControlPtrForDevNo(11, 0, false);
  ASSERT_GE(nSend, 0);
  ASSERT_GE(nCues, 0);
  // The send device's entry is the first: the server is found through it.
  ASSERT_LT(nSend, nCues);
  ASSERT_EQ(gaNetworkControl[static_cast<size_t>(nCues)].nUseNetworkControlPtr, nSend);
  startNetwork(-1, false);
  ASSERT_NE(gaNetworkControl[static_cast<size_t>(nSend)].nServerConnection, 0);
  NetPeer peer;
  ASSERT_EQ(peer.ask("tcp " + std::to_string(port)), "ok");
  ASSERT_TRUE(waitFor([&] { return gaNetworkControl[static_cast<size_t>(nCues)].nClientConnection != 0; }));
  ASSERT_EQ(peer.ask("send " + NetPeer::hex("jix")), "ok");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(peer.ask("send " + NetPeer::hex("poll\r\n")), "ok");
  const std::string sReply = peer.ask("recv");
  ASSERT_EQ(sReply.rfind("data ", 0), 0u) << sReply;
  const std::string sPrefix = NetPeer::hex("jixpr 1 ");
  EXPECT_EQ(sReply.substr(5, sPrefix.size()), sPrefix) << sReply;
  // The send device still answers its prompt on the same connection, also
  // with network cue control switched off for the run.
  ASSERT_EQ(peer.ask("send " + NetPeer::hex("Login:\r\n")), "ok");
  EXPECT_EQ(peer.ask("recv"), "data " + NetPeer::hex("secret\r"));
  grSession.nNetworkInEnabled = 2;
  ASSERT_EQ(peer.ask("send " + NetPeer::hex("Login:\r\n")), "ok");
  EXPECT_EQ(peer.ask("recv"), "data " + NetPeer::hex("secret\r"));
}

namespace {

// A device edited in the production's properties: its entry takes the
// edited host, kind and role and shares the connection of a device of the
// same host and port; the editor's descriptions name the protocol first.
TEST_F(NetworkTest, ADeviceEditedInThePropertiesTakesItsNewSettingsAndDescription) {
  add({5, 0, "Proj", 0, 0, "192.0.2.20", 4352, -2, false});
  add({5, 1, "Lamp", 0, 0, "192.0.2.21", 4352, -2, false});
  add({7, 0, "Desk", 0, 1, "192.0.2.30", 9000, -2, false});
  loadNetworkControl(0);
  grProdForDevChgs = grProd;
  gaDevForDevChgs = gaDev;
  gaDevMapForDevChgs = gaDevMap;
  gnLastDevForDevChgs = gnLastDev;
  gnLastDevMapForDevChgs = gnLastDevMap;
  const int d = getDevMapDevPtrForDevChgsLogicalDev(5, "Lamp", -1);
  ASSERT_GE(d, 0);
  const int n = gaDevForDevChgs[static_cast<size_t>(d)].nPhysDevPtr;
  ASSERT_EQ(gaNetworkControl[static_cast<size_t>(n)].nUseNetworkControlPtr, -1);
  gaDevForDevChgs[static_cast<size_t>(d)].sRemoteHost = "192.0.2.20";
  grProdForDevChgs.aCtrlSendLogicalDevs[1].nRemoteDev = 4;
  updateNetworkControlForDevChgsDev(d, 1);
  EXPECT_EQ(gaNetworkControl[static_cast<size_t>(n)].sRemoteHost, "192.0.2.20");
  EXPECT_EQ(gaNetworkControl[static_cast<size_t>(n)].nUseNetworkControlPtr, 0);
  EXPECT_TRUE(gaNetworkControl[static_cast<size_t>(n)].bCtrlSendOSC);
  EXPECT_EQ(makeNetworkDevDesc(5, 1), "Telnet Client, server:port = 192.0.2.20:4352");
  EXPECT_EQ(makeNetworkDevDesc(7, 0), "UDP Client, server:port = 192.0.2.30:9000");
  grProdForDevChgs.aCueCtrlLogicalDevs[0].nNetworkRole = 1;
  const int dd = getDevMapDevPtrForDevChgsLogicalDev(7, "Desk", -1);
  gaDevForDevChgs[static_cast<size_t>(dd)].nLocalPort = 58000;
  EXPECT_EQ(makeNetworkDevDesc(7, 0), "UDP Server, local port = 58000");
  gaDevForDevChgs[static_cast<size_t>(dd)].bDummy = true;
  EXPECT_EQ(makeNetworkDevDesc(7, 0), "UDP Dummy Network Connection");
  gaDevForDevChgs[static_cast<size_t>(dd)].bDummy = false;
  grProdForDevChgs.aCueCtrlLogicalDevs[0].nNetworkRole = 5;
  EXPECT_EQ(makeNetworkDevDesc(7, 0), "UDP ");
  updateNetworkControlForDevChgsDev(dd, 0);
  const int nd = gaDevForDevChgs[static_cast<size_t>(dd)].nPhysDevPtr;
  EXPECT_EQ(gaNetworkControl[static_cast<size_t>(nd)].nNetworkRole, 5);
  EXPECT_EQ(gaNetworkControl[static_cast<size_t>(nd)].nLocalPort, 58000);
  EXPECT_EQ(makeNetworkDevDesc(6, 0), "Telnet ");
}
}  // namespace
