#pragma once
// Ports for tests that open servers of the program: asked of the system, then
// released, so that no fixed port another program may hold is used.
#include "platform/net/Net.h"

namespace jixtest {

// A local port that is free, with the port above it free too (the remote app
// opens both); 0 when none was found.
inline int freePortPair(int nProtocol) {
  for (int k = 0; k < 50; ++k) {
    const int s = netCreateServer(0, nProtocol, "127.0.0.1");
    const int p = netServerPort(s);
    netClose(s);
    if (p <= 0 || p >= 65535) continue;
    const int a = netCreateServer(p, nProtocol, "127.0.0.1"), b = netCreateServer(p + 1, nProtocol, "127.0.0.1");
    netClose(a);
    netClose(b);
    if (a && b) return p;
  }
  return 0;
}

}  // namespace jixtest
