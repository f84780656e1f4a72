// Sockets on Linux: non-blocking IPv4 descriptors, one poll() per event
// request, connect with a deadline.
#include "Net.h"
#include "Waits.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>

namespace {

enum class Kind { Client, Server, Peer };

struct Sock {
  Kind kind{Kind::Client};
  int protocol{NET_TCP};
  int fd{-1};         // a UDP peer shares its server's descriptor
  int server{0};      // a peer's server
  sockaddr_in peer{};  // a client's or peer's remote end
  bool peerKnown{false};
  bool closedReported{false};             // TCP peer gone, told once
  std::deque<std::string> datagrams{};    // a UDP peer's waiting datagrams
  std::deque<NetServerEvent> pending{};   // a server's events still to report
  int lastClient{0};                      // a server's client reported last
};

std::recursive_mutex gMutex;
// Never destroyed: a detached thread (an update fetch the check gave up
// waiting for) may still close its socket while the process exits.
std::map<int, Sock>& gSocks = *new std::map<int, Sock>;
int gNextHandle = 1;
int gAvailable = -1;  // -1 not yet tried

bool socketsFail() {
  const char* v = std::getenv("JIX_NET_FAIL");
  return v && *v && std::strcmp(v, "0") != 0;
}

int openSocket(int protocol) {
  if (socketsFail()) {
    errno = EACCES;
    return -1;
  }
  int type = (protocol == NET_UDP ? SOCK_DGRAM : SOCK_STREAM) | SOCK_NONBLOCK | SOCK_CLOEXEC;
  return ::socket(AF_INET, type, 0);
}

// Signalled at each opening or closing of a handle.
const netwait::ChangeSignal& changes() {
  static const auto* p = new netwait::ChangeSignal;  // never freed, as the table
  return *p;
}
void signalChange() { changes().signal(); }

// A wait holds the descriptors it polls until it returns, so a socket closed
// during a wait keeps its port bound until that wait, woken by the close,
// has ended. A server opened again on that port meanwhile waits for it.
struct tyWaitState {
  std::mutex m;
  std::condition_variable cv;
  int nInWait = 0;            // waits under way
  bool bClosedInWait = false;  // a socket closed since they began
};
tyWaitState& waitState() {
  static auto* p = new tyWaitState;  // never freed, as the table
  return *p;
}
void noteClosedInWait() {
  tyWaitState& w = waitState();
  std::lock_guard lock(w.m);
  if (w.nInWait > 0) w.bClosedInWait = true;
}
// True when a closed socket could still hold a port and has let go of it
// now (within a bound: a wait that is never woken leaves it as it is).
bool waitForClosedSockets() {
  tyWaitState& w = waitState();
  std::unique_lock lock(w.m);
  if (!w.bClosedInWait) return false;
  return w.cv.wait_for(lock, std::chrono::seconds(1), [&] { return !w.bClosedInWait; });
}

int addSock(Sock s) {
  std::lock_guard lock(gMutex);
  int h = gNextHandle++;
  if (gNextHandle <= 0) gNextHandle = 1;
  gSocks[h] = std::move(s);
  signalChange();
  return h;
}

Sock* findSock(int h) {
  auto it = gSocks.find(h);
  return it == gSocks.end() ? nullptr : &it->second;
}

bool samePeer(const sockaddr_in& a, const sockaddr_in& b) {
  return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

// A host of four decimal numbers between points, as the address fields take
// it, with each number's leading zeros dropped: the resolver's own reading
// takes a number with a leading 0 as octal ("192.168.1.010" is .8) and finds
// no address at all in "08" or "09". Any other host comes back unchanged.
std::string decimalDotted(const std::string& host) {
  std::string out;
  int nParts = 0;
  size_t start = 0;
  for (;;) {
    const size_t dot = host.find('.', start);
    const std::string part = host.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos) return host;
    const size_t nonZero = part.find_first_not_of('0');
    const std::string digits = nonZero == std::string::npos ? "0" : part.substr(nonZero);
    if (digits.size() > 3 || std::stoi(digits) > 255 || ++nParts > 4) return host;
    out += (out.empty() ? "" : ".") + digits;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return nParts == 4 ? out : host;
}

std::vector<sockaddr_in> resolve(const std::string& hostAsTyped, int port, int protocol, bool passive) {
  const std::string host = decimalDotted(hostAsTyped);
  std::vector<sockaddr_in> out;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = protocol == NET_UDP ? SOCK_DGRAM : SOCK_STREAM;
  if (passive) hints.ai_flags = AI_PASSIVE;
  addrinfo* res = nullptr;
  std::string service = std::to_string(port);
  if (::getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &res) != 0) return out;
  for (addrinfo* a = res; a; a = a->ai_next) {
    if (a->ai_family == AF_INET && a->ai_addrlen >= sizeof(sockaddr_in)) {
      sockaddr_in sin{};
      std::memcpy(&sin, a->ai_addr, sizeof sin);
      out.push_back(sin);
    }
  }
  ::freeaddrinfo(res);
  return out;
}

// Connects fd within the deadline; true when connected.
bool connectWithDeadline(int fd, const sockaddr_in& to, int timeoutMs) {
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) return true;
  if (errno != EINPROGRESS) return false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLOUT, 0};
    int r = ::poll(&p, 1, static_cast<int>(left.count()));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return false;
    return err == 0;
  }
}

// A TCP descriptor's state without taking data: 1 data, -1 closed, 0 none.
int tcpState(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0) return 0;
  char c;
  ssize_t n = ::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
  if (n > 0) return 1;
  if (n == 0) return -1;
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
  return -1;
}

void closeSockLocked(int h) {
  Sock* s = findSock(h);
  if (!s) return;
  if (s->kind == Kind::Server) {
    std::vector<int> peers;
    for (auto& [ph, ps] : gSocks)
      if (ps.kind == Kind::Peer && ps.server == h) peers.push_back(ph);
    for (int ph : peers) closeSockLocked(ph);
    s = findSock(h);
  }
  if (s->fd >= 0 && !(s->kind == Kind::Peer && s->protocol == NET_UDP)) {
    // The network thread's wait may hold this socket while it is closed
    // here, which would keep a listener taking connections (or a connection
    // open) until that wait ends: a TCP socket is shut down first, so it
    // stops at once.
    if (s->protocol == NET_TCP) ::shutdown(s->fd, SHUT_RDWR);
    ::close(s->fd);
    noteClosedInWait();
  }
  gSocks.erase(h);
  signalChange();
}

// The record of a connected socket and its remote end; TCP sends go out at
// once (no delay to gather small writes).
Sock connectedSock(Kind kind, int protocol, int fd, const sockaddr_in& peer) {
  if (protocol == NET_TCP) {
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  Sock s;
  s.kind = kind;
  s.protocol = protocol;
  s.fd = fd;
  s.peer = peer;
  s.peerKnown = true;
  return s;
}

// A UDP server's next datagram as events: its peer's data, after a
// connection event when the peer is new. False when none is waiting.
bool takeDatagram(int h, Sock& srv, std::vector<NetServerEvent>& out) {
  char buf[65536];
  sockaddr_in from{};
  socklen_t len = sizeof from;
  ssize_t n = ::recvfrom(srv.fd, buf, sizeof buf, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &len);
  if (n < 0) return false;
  for (auto& [ph, ps] : gSocks)
    if (ps.kind == Kind::Peer && ps.server == h && samePeer(ps.peer, from)) {
      ps.datagrams.emplace_back(buf, static_cast<size_t>(n));
      out.push_back({NET_EVENT_DATA, h, ph});
      return true;
    }
  Sock p;
  p.kind = Kind::Peer;
  p.protocol = NET_UDP;
  p.fd = srv.fd;
  p.server = h;
  p.peer = from;
  p.peerKnown = true;
  p.datagrams.emplace_back(buf, static_cast<size_t>(n));
  const int peer = addSock(std::move(p));
  out.push_back({NET_EVENT_CONNECTION, h, peer});
  out.push_back({NET_EVENT_DATA, h, peer});
  return true;
}

// A TCP server's next waiting connection, accepted; false when none waits.
bool acceptOne(int h, Sock& srv, std::vector<NetServerEvent>& out) {
  pollfd p{srv.fd, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) return false;
  sockaddr_in from{};
  socklen_t len = sizeof from;
  int fd = ::accept4(srv.fd, reinterpret_cast<sockaddr*>(&from), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) return false;
  Sock c = connectedSock(Kind::Peer, NET_TCP, fd, from);
  c.server = h;
  out.push_back({NET_EVENT_CONNECTION, h, addSock(std::move(c))});
  return true;
}

// Up to nMax events of one TCP server's clients, one per client, starting
// after the client that was reported last.
void pollClients(int h, Sock& srv, int nMax, std::vector<NetServerEvent>& out) {
  std::vector<int> order;
  for (auto& [ch, cs] : gSocks)
    if (cs.kind == Kind::Peer && cs.server == h && !cs.closedReported) order.push_back(ch);
  const auto first = std::upper_bound(order.begin(), order.end(), srv.lastClient);
  std::rotate(order.begin(), first, order.end());
  int nTaken = 0;
  for (int ch : order) {
    if (nTaken >= nMax) break;
    Sock& cs = gSocks[ch];
    const int st = tcpState(cs.fd);
    if (st == 0) continue;
    if (st == -1) cs.closedReported = true;
    out.push_back({st == 1 ? NET_EVENT_DATA : NET_EVENT_DISCONNECTION, h, ch});
    srv.lastClient = ch;
    ++nTaken;
  }
}

// One server's events, at most nMax of them (events a datagram brings
// beyond that wait in the server's queue), of which at most nMaxAccepts
// are new TCP connections: those waiting first, then the clients.
void pollServer(int h, Sock& srv, int nMax, int nMaxAccepts, std::vector<NetServerEvent>& out) {
  const size_t nStart = out.size();
  auto room = [&] { return nMax - static_cast<int>(out.size() - nStart); };
  while (room() > 0 && !srv.pending.empty()) {
    out.push_back(srv.pending.front());
    srv.pending.pop_front();
  }
  if (srv.protocol == NET_UDP) {
    while (room() > 0 && takeDatagram(h, srv, out)) {
    }
  } else {
    for (int nAccepted = 0; nAccepted < nMaxAccepts && room() > 0 && acceptOne(h, srv, out); ++nAccepted) {
    }
    if (room() > 0) pollClients(h, srv, room(), out);
  }
  while (room() < 0) {  // a new peer's data that did not fit
    srv.pending.push_front(out.back());
    out.pop_back();
  }
}

// The descriptor a wait watches for a handle's next event, -1 none (a UDP
// peer is read through its server's; a TCP end whose close was told has
// nothing more to give). False when the handle has an event already.
bool watchFor(const Sock& s, std::vector<pollfd>& fds) {
  if (s.kind == Kind::Server && !s.pending.empty()) return false;
  if (s.kind == Kind::Peer && s.protocol == NET_UDP) return s.datagrams.empty();
  if (s.protocol == NET_TCP && s.closedReported) return true;
  fds.push_back({s.fd, POLLIN, 0});
  return true;
}

std::vector<int> serverHandles() {
  std::vector<int> servers;
  for (auto& [h, s] : gSocks)
    if (s.kind == Kind::Server) servers.push_back(h);
  return servers;
}

}  // namespace

bool netInit() {
  std::lock_guard lock(gMutex);
  if (socketsFail()) return false;  // the test switch holds at any moment
  if (gAvailable < 0) {
    int fd = openSocket(NET_TCP);
    gAvailable = fd >= 0 ? 1 : 0;
    if (fd >= 0) ::close(fd);
  }
  return gAvailable == 1;
}

bool netAvailable() { return netInit(); }

int netOpenClient(const std::string& host, int port, int protocol, int timeoutMs) {
  if (host.empty() || port <= 0 || port > 65535) return 0;
  if (timeoutMs <= 0) timeoutMs = 2000;
  for (const sockaddr_in& to : resolve(host, port, protocol, false)) {
    int fd = openSocket(protocol);
    if (fd < 0) return 0;
    bool ok = protocol == NET_UDP ? ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0
                                  : connectWithDeadline(fd, to, timeoutMs);
    if (!ok) {
      ::close(fd);
      continue;
    }
    return addSock(connectedSock(Kind::Client, protocol, fd, to));
  }
  return 0;
}

int netCreateServer(int port, int protocol, const std::string& localAddr) {
  if (port < 0 || port > 65535) return 0;
  std::vector<sockaddr_in> at = resolve(localAddr, port, protocol, true);
  for (const sockaddr_in& a : at) {
    int fd = openSocket(protocol);
    if (fd < 0) return 0;
    if (protocol != NET_UDP) {
      int one = 1;
      ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    }
    bool bBound = ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    // A port this program closed a moment ago may still be held by a wait.
    if (!bBound && errno == EADDRINUSE && waitForClosedSockets())
      bBound = ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    if (!bBound || (protocol != NET_UDP && ::listen(fd, SOMAXCONN) != 0)) {
      ::close(fd);
      continue;
    }
    Sock s;
    s.kind = Kind::Server;
    s.protocol = protocol;
    s.fd = fd;
    return addSock(std::move(s));
  }
  return 0;
}

int netServerPort(int server) {
  std::lock_guard lock(gMutex);
  Sock* s = findSock(server);
  if (!s || s->kind != Kind::Server) return 0;
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (::getsockname(s->fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return 0;
  return ntohs(a.sin_port);
}

NetServerEvent netServerEvent() {
  std::lock_guard lock(gMutex);
  std::vector<NetServerEvent> v;
  for (int h : serverHandles()) {
    if (Sock* s = findSock(h)) pollServer(h, *s, 1, 1, v);
    if (!v.empty()) return v.front();
  }
  return {};
}

std::vector<NetServerEvent> netServerEvents(int nMaxPerServer, int nMaxAccepts) {
  std::lock_guard lock(gMutex);
  std::vector<NetServerEvent> v;
  for (int h : serverHandles())
    if (Sock* s = findSock(h)) pollServer(h, *s, nMaxPerServer, nMaxAccepts, v);
  return v;
}

bool netWaitForEvents(const std::vector<int>& aConnections, int nWakeFd, int nTimeoutMs) {
  std::vector<pollfd> fds;
  tyWaitState& w = waitState();
  {
    std::lock_guard lock(gMutex);
    changes().takeInto(fds);
    if (nWakeFd >= 0) fds.push_back({nWakeFd, POLLIN, 0});
    for (auto& [h, s] : gSocks) {
      const bool bServerSide = s.kind == Kind::Server || (s.kind == Kind::Peer && s.protocol == NET_TCP);
      if (bServerSide && !watchFor(s, fds)) return true;
    }
    for (int c : aConnections) {
      const Sock* s = findSock(c);
      if (s && s->kind != Kind::Server && !watchFor(*s, fds)) return true;
    }
    // Counted before the table is let go, so that no close comes between.
    std::lock_guard waitLock(w.m);
    ++w.nInWait;
  }
  const bool bReady = netwait::waitReadable(fds, nTimeoutMs);
  {
    std::lock_guard lock(w.m);
    if (--w.nInWait == 0) w.bClosedInWait = false;
  }
  w.cv.notify_all();
  return bReady;
}

int netClientEvent(int connection) {
  std::lock_guard lock(gMutex);
  Sock* s = findSock(connection);
  if (!s || s->kind == Kind::Server) return NET_EVENT_NONE;
  if (s->protocol == NET_UDP) {
    if (s->kind == Kind::Peer) return s->datagrams.empty() ? NET_EVENT_NONE : NET_EVENT_DATA;
    for (;;) {
      char c;
      ssize_t n = ::recv(s->fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
      if (n >= 0) return NET_EVENT_DATA;  // an empty datagram is still one
      if (errno == ECONNREFUSED) continue;  // an ICMP refusal: dropped
      return NET_EVENT_NONE;
    }
  }
  if (s->closedReported) return NET_EVENT_NONE;
  int st = tcpState(s->fd);
  if (st == 1) return NET_EVENT_DATA;
  if (st == -1) {
    s->closedReported = true;
    return NET_EVENT_DISCONNECTION;
  }
  return NET_EVENT_NONE;
}

int netReceive(int connection, void* buf, int n) {
  std::lock_guard lock(gMutex);
  Sock* s = findSock(connection);
  if (!s || s->kind == Kind::Server || n < 0) return -1;
  if (n == 0) return 0;
  if (s->kind == Kind::Peer && s->protocol == NET_UDP) {
    if (s->datagrams.empty()) return 0;
    std::string d = std::move(s->datagrams.front());
    s->datagrams.pop_front();
    size_t k = std::min(d.size(), static_cast<size_t>(n));
    std::memcpy(buf, d.data(), k);
    return static_cast<int>(k);
  }
  for (;;) {
    ssize_t r = ::recv(s->fd, buf, static_cast<size_t>(n), MSG_DONTWAIT);
    if (r >= 0) return static_cast<int>(r);
    if (errno == EINTR) continue;
    if (errno == ECONNREFUSED && s->protocol == NET_UDP) continue;
    return 0;
  }
}

int netSend(int connection, const void* data, int n) {
  // The send holds the lock a close takes: the network thread closes a peer
  // that went away, and a reply sent meanwhile from another thread must not
  // go out on a descriptor number the system has given to a new connection.
  // Nothing here waits (MSG_DONTWAIT), so the lock is held only briefly.
  std::lock_guard lock(gMutex);
  Sock* s = findSock(connection);
  if (!s || s->kind == Kind::Server) return -1;
  const int fd = s->fd;
  const sockaddr_in to = s->peer;
  const bool udpPeer = s->kind == Kind::Peer && s->protocol == NET_UDP;
  const int protocol = s->protocol;
  if (n <= 0) return 0;
  for (int tries = 0; tries < 3; ++tries) {
    ssize_t r = udpPeer ? ::sendto(fd, data, static_cast<size_t>(n), MSG_NOSIGNAL | MSG_DONTWAIT,
                                   reinterpret_cast<const sockaddr*>(&to), sizeof to)
                        : ::send(fd, data, static_cast<size_t>(n), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (r >= 0) return static_cast<int>(r);
    if (errno == EINTR) continue;
    // A UDP client's earlier datagram was refused: the error is taken, send again.
    if (errno == ECONNREFUSED && protocol == NET_UDP) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    return -1;
  }
  return -1;
}

int netSendAnsi(int connection, const std::string& utf8Text) {
  if (connection == 0 || utf8Text.empty()) return 0;
  std::string bytes = netToAnsi(utf8Text);
  return netSend(connection, bytes.data(), static_cast<int>(bytes.size()));
}

void netClose(int handle) {
  std::lock_guard lock(gMutex);
  closeSockLocked(handle);
}

void netCloseAll() {
  std::lock_guard lock(gMutex);
  while (!gSocks.empty()) closeSockLocked(gSocks.begin()->first);
}

bool netIsServer(int handle) {
  std::lock_guard lock(gMutex);
  Sock* s = findSock(handle);
  return s && s->kind == Kind::Server;
}

bool netIsOpen(int handle) {
  std::lock_guard lock(gMutex);
  return findSock(handle) != nullptr;
}

bool netIsStream(int handle) {
  std::lock_guard lock(gMutex);
  Sock* s = findSock(handle);
  return s && s->kind != Kind::Server && s->protocol == NET_TCP;
}

std::string netClientIP(int connection) {
  std::lock_guard lock(gMutex);
  Sock* s = findSock(connection);
  if (!s || !s->peerKnown) return "";
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &s->peer.sin_addr, text, sizeof text);
  return text;
}

int netClientPort(int connection) {
  std::lock_guard lock(gMutex);
  Sock* s = findSock(connection);
  if (!s || !s->peerKnown) return 0;
  return ntohs(s->peer.sin_port);
}
