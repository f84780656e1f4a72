#pragma once
// Ports for tests that open servers of the program or of a peer: found free,
// then released, so that no fixed port another program may hold is used.
//
// They come from below the system's range of automatic ports (those a bind
// to port 0 or a client's own end of a connection is given): a port handed
// out from that range and let go may be handed to any other process's
// connection before the test binds it again. Below the range only an
// explicit bind takes a port; each process starts its search at a place of
// its own, so tests running at once seldom try the same ports.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/net/Net.h"

namespace jixtest {

namespace ports {

constexpr int kLowest = 10000;

// The first port of the system's automatic range (32768 unless changed).
inline int automaticRangeStart() {
  int lo = 32768, hi = 60999;
  std::ifstream in("/proc/sys/net/ipv4/ip_local_port_range");
  if (!(in >> lo >> hi)) lo = 32768;
  return lo;
}

inline bool canBind(int nPort, int nProtocol) {
  const int s = netCreateServer(nPort, nProtocol, "127.0.0.1");
  if (s == 0) return false;
  netClose(s);
  return true;
}

// The port the system gives a bind to port 0, let go: the fallback where
// nothing lies below the automatic range.
inline int systemChoice(int nProtocol) {
  const int s = netCreateServer(0, nProtocol, "127.0.0.1");
  const int p = netServerPort(s);
  netClose(s);
  return p;
}

// nCount ports in a row, all free now for the protocol; the first of them,
// or 0.
inline int freeRun(int nProtocol, int nCount) {
  const int nSpan = automaticRangeStart() - kLowest - nCount;
  if (nSpan <= 0) return nCount == 1 ? systemChoice(nProtocol) : 0;
  // Where this process's search stands: the next call goes on from there,
  // so a test asking twice gets two ports.
  static std::atomic<unsigned> nNext{static_cast<unsigned>(getpid()) * 2654435761u};
  const auto allFree = [&](int p) {
    for (int i = 0; i < nCount; ++i)
      if (!canBind(p + i, nProtocol)) return false;
    return true;
  };
  for (int k = 0; k < 500; ++k) {
    const int p = kLowest + static_cast<int>(nNext.fetch_add(static_cast<unsigned>(nCount)) % static_cast<unsigned>(nSpan));
    if (allFree(p)) return p;
  }
  return 0;
}

}  // namespace ports

// A local port free now for the protocol (NET_TCP or NET_UDP); 0 when none
// was found.
inline int freePort(int nProtocol) { return ports::freeRun(nProtocol, 1); }

// A local port that is free, with the port above it free too (the remote app
// opens both); 0 when none was found.
inline int freePortPair(int nProtocol) { return ports::freeRun(nProtocol, 2); }

// Whether some process has a UDP socket bound to the local port now (a
// program's server, once it takes datagrams).
inline bool udpPortBound(int nPort) {
  char hex[8];
  std::snprintf(hex, sizeof hex, ":%04X ", nPort);
  std::ifstream in("/proc/net/udp");
  for (std::string line; std::getline(in, line);) {
    const size_t local = line.find(':', line.find(':') + 1);  // after "sl:" the local address
    if (local != std::string::npos && line.compare(local, 6, hex) == 0) return true;
  }
  return false;
}

}  // namespace jixtest
