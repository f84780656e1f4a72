#pragma once
// Loopback ports and plain socket clients for the outside-control
// benchmarks: the clients are the benchmark's own sockets, the figures the
// show's.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

#include "platform/net/Net.h"

namespace benchshow {

inline int freePort(int nProtocol = NET_TCP) {
  const int s = netCreateServer(0, nProtocol, "127.0.0.1");
  const int p = netServerPort(s);
  netClose(s);
  return p;
}

// A port whose next port was free too (the remote app's push port).
inline int freePortPair(int nProtocol = NET_TCP) {
  for (int k = 0; k < 50; ++k) {
    const int p = freePort(nProtocol);
    const int a = netCreateServer(p, nProtocol, "127.0.0.1"), b = netCreateServer(p + 1, nProtocol, "127.0.0.1");
    netClose(a);
    netClose(b);
    if (a && b) return p;
  }
  return 0;
}

// A plain loopback client of the port (SOCK_STREAM, or SOCK_DGRAM connected
// to it), non-blocking, TCP sends going out at once; -1 when it could not
// connect.
inline int connectTo(int nPort, int nType = SOCK_STREAM) {
  const int fd = ::socket(AF_INET, nType | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(nPort));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  const int one = 1;
  if (nType == SOCK_STREAM) ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  ::fcntl(fd, F_SETFL, O_NONBLOCK);
  return fd;
}

}  // namespace benchshow
