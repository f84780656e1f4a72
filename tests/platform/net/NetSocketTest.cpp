// The socket layer against real peers on loopback (a python3 process).
#include <gtest/gtest.h>
#include <unistd.h>
#include <netdb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "NetPeer.h"
#include "platform/net/Net.h"

using jixtest::NetPeer;

namespace {

using Clock = std::chrono::steady_clock;

// The next server event within 10 s (none when nothing came).
NetServerEvent nextServerEvent() {
  auto end = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < end) {
    NetServerEvent ev = netServerEvent();
    if (ev.nEvent != NET_EVENT_NONE) return ev;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return {};
}

int nextClientEvent(int connection) {
  auto end = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < end) {
    int ev = netClientEvent(connection);
    if (ev != NET_EVENT_NONE) return ev;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return NET_EVENT_NONE;
}

std::string receiveText(int connection) {
  char buf[2048];
  int n = netReceive(connection, buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

class NetLayer : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(netInit()); }
  void TearDown() override { netCloseAll(); }
};

// A peer's steps against a TCP server and the event each one must raise.
struct TcpStep {
  int nPeer;            // which of two peers acts
  const char* command;  // what it does
  int nEvent;           // the server event that follows
  const char* data;     // what the data event delivers
};

TEST_F(NetLayer, TcpServerEventsFollowThePeers) {
  const std::vector<TcpStep> steps = {
      {0, "connect", NET_EVENT_CONNECTION, ""},
      {0, "send hello\n", NET_EVENT_DATA, "hello\n"},
      {1, "connect", NET_EVENT_CONNECTION, ""},
      {1, "send second", NET_EVENT_DATA, "second"},
      {0, "close", NET_EVENT_DISCONNECTION, ""},
      {1, "send again", NET_EVENT_DATA, "again"},
      {1, "close", NET_EVENT_DISCONNECTION, ""},
  };
  int server = netCreateServer(0, NET_TCP, "127.0.0.1");
  ASSERT_NE(server, 0);
  int port = netServerPort(server);
  ASSERT_GT(port, 0);
  NetPeer peers[2];
  int clients[2] = {0, 0};
  for (const TcpStep& s : steps) {
    SCOPED_TRACE(s.command);
    std::string cmd = s.command;
    if (cmd == "connect") {
      ASSERT_EQ(peers[s.nPeer].ask("tcp " + std::to_string(port)), "ok");
    } else if (cmd == "close") {
      ASSERT_EQ(peers[s.nPeer].ask("close"), "ok");
    } else {
      ASSERT_EQ(peers[s.nPeer].ask("send " + NetPeer::hex(cmd.substr(5))), "ok");
    }
    NetServerEvent ev = nextServerEvent();
    ASSERT_EQ(ev.nEvent, s.nEvent);
    EXPECT_EQ(ev.nServer, server);
    if (s.nEvent == NET_EVENT_CONNECTION) {
      clients[s.nPeer] = ev.nClient;
      EXPECT_EQ(netClientIP(ev.nClient), "127.0.0.1");
      EXPECT_GT(netClientPort(ev.nClient), 0);
    }
    EXPECT_EQ(ev.nClient, clients[s.nPeer]);
    if (s.nEvent == NET_EVENT_DATA) {
      EXPECT_EQ(receiveText(ev.nClient), s.data);
    }
  }
  EXPECT_NE(clients[0], clients[1]);
  EXPECT_EQ(netServerEvent().nEvent, NET_EVENT_NONE);  // a disconnection is told once
}

TEST_F(NetLayer, ServerRepliesReachThePeer) {
  int server = netCreateServer(0, NET_TCP, "127.0.0.1");
  NetPeer peer;
  ASSERT_EQ(peer.ask("tcp " + std::to_string(netServerPort(server))), "ok");
  NetServerEvent ev = nextServerEvent();
  ASSERT_EQ(ev.nEvent, NET_EVENT_CONNECTION);
  EXPECT_EQ(netSend(ev.nClient, "pong\r\n", 6), 6);
  EXPECT_EQ(peer.ask("recv"), "data " + NetPeer::hex("pong\r\n"));
}

TEST_F(NetLayer, ClosingAServerClosesItsClients) {
  int server = netCreateServer(0, NET_TCP, "127.0.0.1");
  NetPeer peer;
  ASSERT_EQ(peer.ask("tcp " + std::to_string(netServerPort(server))), "ok");
  NetServerEvent ev = nextServerEvent();
  ASSERT_EQ(ev.nEvent, NET_EVENT_CONNECTION);
  netClose(server);
  EXPECT_FALSE(netIsOpen(ev.nClient));
  EXPECT_EQ(peer.ask("recv"), "eof");
}

TEST_F(NetLayer, UdpServerReportsAPseudoConnectionPerNewPeer) {
  int server = netCreateServer(0, NET_UDP, "127.0.0.1");
  ASSERT_NE(server, 0);
  std::string port = std::to_string(netServerPort(server));
  NetPeer a, b;
  ASSERT_EQ(a.ask("udp " + port), "ok");
  ASSERT_EQ(b.ask("udp " + port), "ok");
  struct Step {
    NetPeer* peer;
    const char* text;
    std::vector<int> events;
  };
  const std::vector<Step> steps = {
      {&a, "one", {NET_EVENT_CONNECTION, NET_EVENT_DATA}},
      {&a, "two", {NET_EVENT_DATA}},
      {&b, "three", {NET_EVENT_CONNECTION, NET_EVENT_DATA}},
      {&a, "four", {NET_EVENT_DATA}},
  };
  int clientA = 0, clientB = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.text);
    ASSERT_EQ(s.peer->ask("send " + NetPeer::hex(s.text)), "ok");
    for (int want : s.events) {
      NetServerEvent ev = nextServerEvent();
      ASSERT_EQ(ev.nEvent, want);
      int& known = s.peer == &a ? clientA : clientB;
      if (want == NET_EVENT_CONNECTION) known = ev.nClient;
      ASSERT_EQ(ev.nClient, known);
      if (want == NET_EVENT_DATA) {
        EXPECT_EQ(receiveText(ev.nClient), s.text);
      }
    }
  }
  EXPECT_NE(clientA, clientB);
  // Replies go to the peer the pseudo-connection stands for.
  EXPECT_EQ(netSendAnsi(clientB, "to b"), 4);
  EXPECT_EQ(b.ask("recv"), "data " + NetPeer::hex("to b"));
  // Datagrams are kept apart: one receive takes one.
  ASSERT_EQ(a.ask("send " + NetPeer::hex("x")), "ok");
  ASSERT_EQ(a.ask("send " + NetPeer::hex("y")), "ok");
  EXPECT_EQ(nextServerEvent().nEvent, NET_EVENT_DATA);
  EXPECT_EQ(receiveText(clientA), "x");
  EXPECT_EQ(nextServerEvent().nEvent, NET_EVENT_DATA);
  EXPECT_EQ(receiveText(clientA), "y");
  EXPECT_EQ(netServerEvent().nEvent, NET_EVENT_NONE);
}

TEST_F(NetLayer, ConnectRefusedAndTimedOutBothFail) {
  // Refused: a port that nothing listens on answers at once with a reset.
  int gone = netCreateServer(0, NET_TCP, "127.0.0.1");
  int freePort = netServerPort(gone);
  netClose(gone);
  auto t0 = Clock::now();
  EXPECT_EQ(netOpenClient("127.0.0.1", freePort, NET_TCP, 20000), 0);
  EXPECT_LT(Clock::now() - t0, std::chrono::seconds(15));  // refused, not the deadline

  // Time-out: a listener whose backlog is full leaves the connect pending.
  NetPeer peer;
  int port = peer.askPort("fullbacklog");
  ASSERT_GT(port, 0);
  t0 = Clock::now();
  EXPECT_EQ(netOpenClient("127.0.0.1", port, NET_TCP, 300), 0);
  EXPECT_GE(Clock::now() - t0, std::chrono::milliseconds(300));
}

// True when the system's resolver knows the host name (a bare root without
// /etc/hosts knows not even "localhost").
bool resolves(const char* sHost) {
  addrinfo* pList = nullptr;
  const int nErr = getaddrinfo(sHost, nullptr, nullptr, &pList);
  if (pList) freeaddrinfo(pList);
  return nErr == 0;
}

TEST_F(NetLayer, ClientByHostNameReachesAListener) {
  NetPeer peer;
  int port = peer.askPort("listen tcp");
  EXPECT_EQ(netOpenClient("no-such-host.invalid", port, NET_TCP, 500), 0);
  if (!resolves("localhost")) GTEST_SKIP() << "this system resolves no \"localhost\"";
  int c = netOpenClient("localhost", port, NET_TCP, 2000);
  ASSERT_NE(c, 0);
  ASSERT_EQ(peer.ask("accept"), "ok");
  EXPECT_EQ(netClientIP(c), "127.0.0.1");
  EXPECT_EQ(netClientPort(c), port);
  EXPECT_EQ(netSendAnsi(c, "ping"), 4);
  EXPECT_EQ(peer.ask("recv"), "data " + NetPeer::hex("ping"));
  ASSERT_EQ(peer.ask("send " + NetPeer::hex("ack")), "ok");
  EXPECT_EQ(nextClientEvent(c), NET_EVENT_DATA);
  EXPECT_EQ(receiveText(c), "ack");
}

// An address typed with leading zeros (the address fields take them) names
// the machine its decimal numbers name, to connect to and to serve at: never
// the octal reading (".010" as .8), nor no machine at all (".09"). The loopback
// range holds every 127.x address, so each listens at an address of its own.
TEST_F(NetLayer, AnAddressWithLeadingZerosIsReadInDecimal) {
  const std::pair<const char*, const char*> kClients[] = {
      {"127.0.0.010", "127.0.0.10"}, {"127.000.000.009", "127.0.0.9"}, {"0127.0.00.0011", "127.0.0.11"}};
  for (const auto& [sTyped, sAddr] : kClients) {
    SCOPED_TRACE(sTyped);
    NetPeer peer;
    const int port = peer.askPort(std::string("listen tcp ") + sAddr);
    ASSERT_GT(port, 0);
    const int c = netOpenClient(sTyped, port, NET_TCP, 2000);
    ASSERT_NE(c, 0);
    ASSERT_EQ(peer.ask("accept"), "ok");
    EXPECT_EQ(netClientIP(c), sAddr);
    netClose(c);
  }
  const int server = netCreateServer(0, NET_TCP, "127.0.0.012");
  ASSERT_NE(server, 0);
  NetPeer peer;
  EXPECT_EQ(peer.ask("tcp " + std::to_string(netServerPort(server)) + " 127.0.0.12"), "ok");
  EXPECT_EQ(nextServerEvent().nEvent, NET_EVENT_CONNECTION);
}

TEST_F(NetLayer, SendingToAClosedPeerRaisesNoSignal) {
  std::signal(SIGPIPE, SIG_DFL);  // a SIGPIPE would end the test program
  NetPeer peer;
  int port = peer.askPort("listen tcp");
  int c = netOpenClient("127.0.0.1", port, NET_TCP, 2000);
  ASSERT_NE(c, 0);
  ASSERT_EQ(peer.ask("accept"), "ok");
  ASSERT_EQ(peer.ask("close"), "ok");
  EXPECT_EQ(nextClientEvent(c), NET_EVENT_DISCONNECTION);
  EXPECT_EQ(netClientEvent(c), NET_EVENT_NONE);  // told once
  // The first send after the close may still be taken; the reset that
  // answers it makes a later one fail, without a signal.
  int result = 0;
  auto end = Clock::now() + std::chrono::seconds(10);
  while (result >= 0 && Clock::now() < end) {
    result = netSend(c, "x", 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(result, -1);
}

TEST_F(NetLayer, UdpClientIgnoresRefusals) {
  // Nothing listens: the ICMP refusals must not break the connection.
  int gone = netCreateServer(0, NET_UDP, "127.0.0.1");
  int freePort = netServerPort(gone);
  netClose(gone);
  int c = netOpenClient("127.0.0.1", freePort, NET_UDP, 2000);
  ASSERT_NE(c, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(netSend(c, "lost", 4), 4);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let the refusal come back
    EXPECT_EQ(netClientEvent(c), NET_EVENT_NONE);
  }
  // And a UDP client to a real peer delivers datagrams both ways.
  NetPeer peer;
  int port = peer.askPort("listen udp");
  int u = netOpenClient("127.0.0.1", port, NET_UDP, 2000);
  ASSERT_NE(u, 0);
  EXPECT_EQ(netSendAnsi(u, "/xremote"), 8);
  EXPECT_EQ(peer.ask("recv"), "data " + NetPeer::hex("/xremote"));
  ASSERT_EQ(peer.ask("send " + NetPeer::hex("answer")), "ok");
  EXPECT_EQ(nextClientEvent(u), NET_EVENT_DATA);
  EXPECT_EQ(receiveText(u), "answer");
}

TEST_F(NetLayer, APortInUseCannotBeServed) {
  for (int protocol : {NET_TCP, NET_UDP}) {
    SCOPED_TRACE(protocol);
    NetPeer holder;
    int port = holder.askPort(protocol == NET_UDP ? "hold udp" : "listen tcp");
    ASSERT_GT(port, 0);
    EXPECT_EQ(netCreateServer(port, protocol, "127.0.0.1"), 0);
    EXPECT_EQ(netCreateServer(port, protocol, ""), 0);
  }
}

TEST_F(NetLayer, ATcpPortServesAgainAfterItsServerClosed) {
  int server = netCreateServer(0, NET_TCP, "127.0.0.1");
  int port = netServerPort(server);
  NetPeer peer;
  ASSERT_EQ(peer.ask("tcp " + std::to_string(port)), "ok");
  NetServerEvent ev = nextServerEvent();
  ASSERT_EQ(ev.nEvent, NET_EVENT_CONNECTION);
  netClose(server);  // our side closes first, so the port lingers in TIME_WAIT
  EXPECT_EQ(peer.ask("recv"), "eof");
  EXPECT_NE(netCreateServer(port, NET_TCP, "127.0.0.1"), 0);
}

TEST(NetText, AnsiConversionTakesOneBytePerCharacter) {
  struct Case {
    const char* utf8;
    std::string ansi;
  };
  const std::vector<Case> cases = {
      {"plain", "plain"},
      {"caf\xC3\xA9", "caf\xE9"},                 // é
      {"\xE2\x82\xAC" "5", "\x80" "5"},           // euro sign
      {"\xE2\x80\x9Cq\xE2\x80\x9D", "\x93q\x94"},  // curly quotes
      {"\xE6\x97\xA5!", "?!"},                    // no such character
      {"\xF0\x9F\x8E\xAD", "?"},                  // outside the basic plane
      {"\xC2\x80\xC2\x81\xC2\x9F", "\x80\x81\x9F"},  // controls 80 to 9F: their own bytes
      {"a\xFF" "b", "a?b"},                       // not UTF-8 at all
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(netToAnsi(c.utf8), c.ansi);
  }
}

TEST_F(NetLayer, AnsiSendSendsTheConvertedBytesOnly) {
  NetPeer peer;
  int port = peer.askPort("listen tcp");
  int c = netOpenClient("127.0.0.1", port, NET_TCP, 2000);
  ASSERT_EQ(peer.ask("accept"), "ok");
  EXPECT_EQ(netSendAnsi(c, ""), 0);
  EXPECT_EQ(netSendAnsi(0, "x"), 0);
  EXPECT_EQ(netSendAnsi(c, "\xE2\x82\xAC\xE6\x97\xA5"), 2);
  EXPECT_EQ(peer.ask("recv"), "data 803f");
}

TEST(NetAddresses, LocalListLeavesOutLoopbackAndTheReportHasTheReaderShape) {
  ASSERT_TRUE(netInit());
  std::vector<std::string> list = netLocalIPv4Addresses();
  for (const std::string& ip : list) EXPECT_NE(ip, "127.0.0.1");
  std::string report = netIPConfigReport();
  // Header lines start at the margin and end with ":"; the rest is indented.
  bool loopbackSeen = false;
  size_t start = 0;
  while (start < report.size()) {
    size_t end = report.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    std::string line = report.substr(start, end - start);
    ASSERT_GT(line.size(), 1u);
    if (line[0] != ' ') {
      EXPECT_EQ(line.back(), ':') << line;
      EXPECT_EQ(line.find("IPv4"), std::string::npos);
    } else if (line.find("IPv4 Address") != std::string::npos && line.find(": 127.0.0.1") != std::string::npos) {
      loopbackSeen = true;
    }
    start = end + 1;
  }
  EXPECT_TRUE(loopbackSeen) << report;
  for (const std::string& ip : list) EXPECT_NE(report.find("IPv4 Address. . . . . . . . . . . : " + ip), std::string::npos);
}

TEST(NetUnavailable, TheTestSwitchMakesEverySocketFail) {
  // The forked child ends with _exit: the objects of the parent it copied
  // (threads it does not have, folders the parent still uses) are not its own.
  EXPECT_EXIT(
      {
        ::setenv("JIX_NET_FAIL", "1", 1);
        bool any = netInit() || netCreateServer(0, NET_TCP, "127.0.0.1") != 0 ||
                   netOpenClient("127.0.0.1", 9, NET_UDP, 100) != 0 || !netLocalIPv4Addresses().empty() ||
                   !netIPConfigReport().empty();
        _exit(any ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
