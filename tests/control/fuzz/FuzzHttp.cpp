// libFuzzer target: arbitrary bytes as a web server's reply to the HTTP
// client, through the client's transport hook. The first byte sets the
// request's method, the size of the pieces the reply arrives in and of the
// client's reads; the rest is the reply, which every connection (a redirect
// opens another) gets whole before the peer closes. Nothing may crash or
// wait: the request ends with a status (a failure code or the server's),
// and the body's reads end, complete or failed.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "control/http.h"

namespace {

// The reply on every connection, in pieces of nPiece bytes; the peer closes
// after the last one and never keeps the client waiting.
struct tyFuzzTransport : tyHTTPTransport {
  const uint8_t* pReply = nullptr;
  size_t nReply = 0;
  size_t nPiece = 1;
  size_t nPos = 0;
  int nOpened = 0;
  int open(const std::string&, int, int) override {
    nPos = 0;
    return ++nOpened;
  }
  int event(int) override { return nPos < nReply ? HTTP_CONN_DATA : HTTP_CONN_CLOSED; }
  int receive(int, unsigned char* p, int n) override {
    const size_t k = std::min({static_cast<size_t>(n), nPiece, nReply - nPos});
    std::memcpy(p, pReply + nPos, k);
    nPos += k;
    return static_cast<int>(k);
  }
  int send(int, const unsigned char*, int n) override { return n; }
  void close(int) override {}
};

constexpr int64_t kMostBodyRead = 8 << 20;  // a compressed reply may unpack to much more than it is

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  tyFuzzTransport t;
  t.pReply = data + 1;
  t.nReply = size - 1;
  t.nPiece = static_cast<size_t>(data[0] & 0x3F) * 37 + 1;
  const char* kMethods[] = {"GET", "HEAD", "POST", "GET"};
  HTTP_Request* r = HTTP_NewRequest("http://fuzz.invalid/x", kMethods[data[0] >> 6], "", -1, "");
  if (!r) std::abort();
  r->pTransport = &t;
  r->nRedirectsLeft = 3;
  const int nSent = HTTP_SendRequest(r);
  const int nStatus = HTTP_GetStatus(r);
  if ((nSent == 1) != (nStatus > 0)) std::abort();
  if (t.nOpened > 4) std::abort();  // the first connection and three redirects at most
  if (nSent == 1) {
    std::vector<unsigned char> buf(static_cast<size_t>(t.nPiece) * 3 + 1);
    int64_t nRead = 0;
    // Every read of a reply that is there whole delivers, completes or fails.
    for (int nCalls = 0; !HTTP_IsComplete(r) && HTTP_GetStatus(r) > 0 && nRead < kMostBodyRead; ++nCalls) {
      const int n = HTTP_ReadData(r, buf.data(), static_cast<int>(buf.size()), false);
      if (n < 0 || n > static_cast<int>(buf.size())) std::abort();
      nRead += n;
      if (nCalls > (1 << 22)) std::abort();
    }
    (void)HTTP_GetResponseHeader(r, "Content-Type", "");
  }
  HTTP_FreeRequest(r);
  return 0;
}
