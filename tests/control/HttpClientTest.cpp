// The HTTP client: its helpers and address rules as tables; the response
// parsing (status line, headers, chunked, gzip) on replies scripted byte by
// byte; and whole requests against a python3 server on a loopback port.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "HttpTestServer.h"
#include "control/http.h"

namespace {

// ---- A scripted connection: each open takes the next reply, given in pieces
// that arrive one per data event; after the last piece the peer closes (or
// stays silent).
struct ScriptedTransport : tyHTTPTransport {
  // The outer list has one entry for each successful open, the inner one holds the pieces of that
  // reply.
  std::vector<std::vector<std::string>> aReplies;
  bool bCloseAtEnd = true;
  // The most bytes one send accepts. The default is larger than any request here; 0 makes a
  // connection that never takes anything.
  int nTakePerSend = 1 << 30;
  std::string sSent;
  std::vector<std::string> aOpened;  // host:port of each open
  // nOpen also supplies the connection numbers, and nEvents lets a test tell whether the client
  // has begun to wait for a reply.
  int nOpen = 0, nClosed = 0, nEvents = 0;
  size_t nReply = 0, nPiece = 0;
  // What is left of the current piece after the reads so far.
  std::string sPending;

  // The address is noted before the check for a reply, so failed opens are listed as well. The
  // count is raised before it is returned, making the first connection 1, because 0 means that no
  // connection was made.
  int open(const std::string& sHost, int nPort, int) override {
    aOpened.push_back(sHost + ":" + std::to_string(nPort));
    if (nReply >= aReplies.size()) return 0;
    nPiece = 0;
    sPending.clear();
    return ++nOpen;
  }
  // The next piece is released when the previous one is used up, so a piece larger than the
  // client's read is reported as data again until it is drained. This may be called only between a
  // successful open and its close, since aReplies is indexed without a check.
  int event(int) override {
    nEvents++;
    if (!sPending.empty()) return HTTP_CONN_DATA;
    const std::vector<std::string>& a = aReplies[nReply];
    if (nPiece < a.size()) {
      sPending = a[nPiece++];
      return HTTP_CONN_DATA;
    }
    return bCloseAtEnd ? HTTP_CONN_CLOSED : HTTP_CONN_NOTHING;
  }
  int receive(int, unsigned char* p, int n) override {
    const int k = std::min<int>(n, static_cast<int>(sPending.size()));
    std::copy(sPending.begin(), sPending.begin() + k, p);
    sPending.erase(0, static_cast<size_t>(k));
    return k;
  }
  // May take less than offered, as a socket does. With nTakePerSend at 3, "GET /go" leaves as
  // "GET", " /g" and "o", and the client has to offer the rest again.
  int send(int, const unsigned char* p, int n) override {
    const int k = std::min(n, nTakePerSend);
    sSent.append(reinterpret_cast<const char*>(p), static_cast<size_t>(k));
    return k;
  }
  // Closing is what moves on to the next reply. A redirect, or a second request on the same
  // transport, would get the old reply again if the previous connection were left open.
  void close(int) override {
    nClosed++;
    nReply++;
  }
  // With JIX_FUZZ_SEED_DIR set (scripts/fuzz-corpora sets it) every reply the
  // tests script is kept there, to seed the HTTP reply fuzz target; its
  // first byte is the target's settings byte.
  ~ScriptedTransport() override {
    const char* dir = std::getenv("JIX_FUZZ_SEED_DIR");
    if (!dir || !*dir) return;
    // Static, so the numbers run on over all transports of the process and one test's files do not
    // replace another's.
    static int nSeed = 0;
    for (const std::vector<std::string>& a : aReplies) {
      std::string s(1, '\x05');
      for (const std::string& piece : a) s += piece;
      if (std::FILE* f = std::fopen((std::string(dir) + "/reply-" + std::to_string(++nSeed)).c_str(), "wb")) {
        std::fwrite(s.data(), 1, s.size(), f);
        std::fclose(f);
      }
    }
  }
};

// "ab" becomes {"a", "b"}, so each byte arrives in its own event. An empty text gives no pieces,
// which the transport plays as a connection closed before its first byte.
std::vector<std::string> bytewise(const std::string& s) {
  std::vector<std::string> a;
  for (char c : s) a.emplace_back(1, c);
  return a;
}

// The request keeps a plain pointer to t, so t must outlive it; the tests free the request while
// the transport is still in scope.
HTTP_Request* scripted(ScriptedTransport& t, const std::string& sUrl, const std::string& sMethod = "GET") {
  HTTP_Request* r = HTTP_NewRequest(sUrl, sMethod, "", -1, "");
  r->pTransport = &t;
  return r;
}

// Reads the whole decoded body in reads of nChunk bytes (a bounded number of
// them, so a body that never completes fails the test instead of hanging it).
std::string readAll(HTTP_Request* r, int nChunk = 4096) {
  std::string s;
  std::vector<unsigned char> a(static_cast<size_t>(nChunk));
  for (int i = 0; i < 100000 && !HTTP_IsComplete(r); i++) {
    const int n = HTTP_ReadData(r, a.data(), nChunk, false);
    s.append(reinterpret_cast<const char*>(a.data()), static_cast<size_t>(n));
  }
  EXPECT_TRUE(HTTP_IsComplete(r)) << "the body never completed";
  return s;
}

// A shorter text is the beginning of any longer one: patternText(40) is the 38-byte line followed
// by "01". The reply limit test relies on this to check a body of a length it can't know
// beforehand.
std::string patternText(size_t n) {
  const std::string sLine = "0123456789abcdefghijklmnopqrstuvwxyz!\n";
  std::string s;
  while (s.size() < n) s += sLine;
  s.resize(n);
  return s;
}

// nWindowBits selects the wrapping in zlib's way: 31 (15 + 16) writes a gzip header and trailer,
// 15 a zlib header, and -15 raw deflate data with neither.
std::string compress(const std::string& s, int nWindowBits) {
  z_stream z{};
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, nWindowBits, 8, Z_DEFAULT_STRATEGY);
  // deflateBound gives the worst-case size, so the single deflate call with Z_FINISH has room to
  // write the whole stream.
  std::string out(deflateBound(&z, s.size()) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.data()));
  z.avail_in = static_cast<uInt>(s.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  // total_out is read before deflateEnd releases the stream's state.
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// ---- Helpers and address rules.

TEST(HttpHelpers, EncodingsKeepTheirCharacterSets) {
  // The component form leaves letters, digits and "~._-" as they are and encodes the rest byte by
  // byte, so "é" in UTF-8 becomes the two codes %C3%A9.
  EXPECT_EQ(HTTP_URLEncodeComponent("a b&c=d/é~._-"), "a%20b%26c%3Dd%2F%C3%A9~._-");
  // The address form keeps the characters that give an address its structure and also "%", so the
  // %41 already there is not encoded a second time.
  EXPECT_EQ(HTTP_URLEncodeURL("/play now?x=1&y=%41#f[0]!"), "/play%20now?x=1&y=%41#f[0]!");
  // Line ends must be encoded: left as they are, they would end the request line and turn the rest
  // of the path into a header.
  EXPECT_EQ(HTTP_URLEncodeURL("/a\r\nb"), "/a%0D%0Ab");
  // RFC 4648's test vectors.
  const std::vector<std::pair<std::string, std::string>> base64 = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"}};
  for (const auto& [in, out] : base64) EXPECT_EQ(HTTP_Base64Text(in), out) << in;
  // The value differs from run to run, so the length and the set of characters are what can be
  // checked.
  const std::string sRandom = HTTP_RandomString(32);
  EXPECT_EQ(sRandom.size(), 32u);
  EXPECT_EQ(sRandom.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"),
            std::string::npos);
}

TEST(HttpHelpers, HeaderValuesSplitIntoMainValueAndParameters) {
  // Parameter names match in any case, so "boundary" finds BOUNDARY before the later
  // boundary=second, and the blanks around the semicolons are not part of the values.
  const std::string v = "multipart/form-data; charset=utf-8 ;  BOUNDARY=\"abc\"; boundary=second";
  EXPECT_EQ(HTTP_HeaderMainValue(v), "multipart/form-data");
  EXPECT_EQ(HTTP_HeaderMainValue("text/plain"), "text/plain");
  EXPECT_EQ(HTTP_HeaderParam(v, "boundary", "-"), "\"abc\"") << "the first match, quotes kept";
  EXPECT_EQ(HTTP_HeaderParam(v, "charset", "-"), "utf-8");
  EXPECT_EQ(HTTP_HeaderParam(v, "missing", "-"), "-");
  EXPECT_EQ(HTTP_HeaderParam("text/plain", "charset", "-"), "-");
}

TEST(HttpHelpers, LineLengthNeverDecidesOnTheLastByte) {
  // The result counts the line end, so "ab\r\ncd" gives 4, and 0 means more bytes are needed.
  // "ab\r" gives 0 because a line feed may still follow, which would belong to the same line end.
  const std::vector<std::pair<std::string, int>> cases = {
      {"ab\r\ncd", 4}, {"ab\ncd", 3}, {"ab\rcd", 3}, {"\r\n", 2}, {"ab\r", 0}, {"ab\n", 0}, {"abc", 0}, {"", 0},
      {"\n\n", 1}};
  for (const auto& [s, n] : cases)
    EXPECT_EQ(HTTP_LineLength(reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size())), n)
        << "'" << s << "'";
}

TEST(HttpAddress, AnAddressGivesHostPortPathAndHeaders) {
  // The method is given in lower case and stored in upper case. Port -1 and an empty host argument
  // leave both to the address, and the user part goes into the Authorization header instead of the
  // host.
  HTTP_Request* r = HTTP_NewRequest("http://stage:se cret@lights.local:8080/scene one/go", "get", "", -1, "");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->sMethod, "GET");
  EXPECT_EQ(r->sHost, "lights.local");
  EXPECT_EQ(r->nPort, 8080);
  EXPECT_EQ(r->sPath, "/scene%20one/go");
  EXPECT_EQ(HTTP_GetHeader(r, "host", "-"), "lights.local");
  // The credentials are encoded as written: the blank in the password is not turned into %20,
  // unlike the one in the path.
  EXPECT_EQ(HTTP_GetHeader(r, "Authorization", "-"), "Basic " + HTTP_Base64Text("stage:se cret"));
  EXPECT_EQ(HTTP_GetHeader(r, "Connection", "-"), "close");
  EXPECT_EQ(HTTP_GetHeader(r, "Accept-Encoding", "-"), "gzip, deflate");
  HTTP_FreeRequest(r);
  // A password with an "@" in it: the host is what follows the last one.
  r = HTTP_NewRequest("http://stage:p@ss@lights.local/go", "GET", "", -1, "");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->sHost, "lights.local");
  EXPECT_EQ(HTTP_GetHeader(r, "Authorization", "-"), "Basic " + HTTP_Base64Text("stage:p@ss"));
  HTTP_FreeRequest(r);
}

TEST(HttpAddress, TableOfAddresses) {
  struct Case {
    const char* sUrl;
    const char* sMethod;
    const char* sHost;
    int nPort;
    const char* sQuery;
    const char* sWantHost;
    int nWantPort;
    const char* sWantPath;
    const char* sWantMethod;
  };
  // A bare word is a path without a host. An https address without a port gets 80, not 443. A host
  // and port passed as arguments replace those of the address. PUT comes out as GET, while POST
  // and HEAD are kept. The extra query is joined with "&" if the address already has a "?", else
  // with "?".
  const Case cases[] = {
      {"status", "GET", "", -1, "", "", 80, "/status", "GET"},
      {"HTTPS://desk.local/cue?n=3", "post", "", -1, "", "desk.local", 80, "/cue?n=3", "POST"},
      {"https://desk.local:8443", "HEAD", "", -1, "", "desk.local", 8443, "/", "HEAD"},
      {"http://desk.local/a?x=1", "PUT", "other", 81, "y=2", "other", 81, "/a?x=1&y=2", "GET"},
      {"/b", "GET", "h", -1, "z=%20", "h", 80, "/b?z=%20", "GET"},
      {"http://desk.local:8080?go=1", "GET", "", -1, "n=2", "desk.local", 8080, "/?go=1&n=2", "GET"},
  };
  for (const Case& c : cases) {
    HTTP_Request* r = HTTP_NewRequest(c.sUrl, c.sMethod, c.sHost, c.nPort, c.sQuery);
    EXPECT_EQ(r->sHost, c.sWantHost) << c.sUrl;
    EXPECT_EQ(r->nPort, c.nWantPort) << c.sUrl;
    EXPECT_EQ(r->sPath, c.sWantPath) << c.sUrl;
    EXPECT_EQ(r->sMethod, c.sWantMethod) << c.sUrl;
    HTTP_FreeRequest(r);
  }
}

TEST(HttpAddress, HeadersReplaceAddAndRemoveByNameInAnyCase) {
  HTTP_Request* r = HTTP_NewRequest("http://h/", "GET", "", -1, "");
  // The result tells what happened: 0 for a header that was added, 1 for one whose value was
  // replaced.
  EXPECT_EQ(HTTP_SetHeader(r, "X-One", "1"), 0);
  EXPECT_EQ(HTTP_SetHeader(r, "x-one", "2"), 1);
  // Pushed straight into the list to get the duplicate that HTTP_SetHeader would have avoided.
  // Reading gives the first match, "2"; removing takes out both, or the next read would find "3".
  r->Headers().push_back({"X-ONE", "3"});
  EXPECT_EQ(HTTP_GetHeader(r, "X-One", "-"), "2");
  HTTP_RemoveHeader(r, "X-one");
  EXPECT_EQ(HTTP_GetHeader(r, "X-One", "-"), "-");
  // A missing request is accepted everywhere.
  EXPECT_EQ(HTTP_SetHeader(nullptr, "a", "b"), 0);
  EXPECT_EQ(HTTP_GetStatus(nullptr), 0);
  // A missing request counts as complete, so a loop that reads until completion ends at once.
  EXPECT_EQ(HTTP_IsComplete(nullptr), 1);
  EXPECT_EQ(HTTP_SendRequest(nullptr), 0);
  HTTP_FreeRequest(r);
}

// ---- The response on scripted bytes.

TEST(HttpScripted, TheRequestHeadIsFormedAndSentWhateverTheSendsTake) {
  ScriptedTransport t;
  t.aReplies = {{"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"}};
  t.nTakePerSend = 3;
  HTTP_Request* r = scripted(t, "http://desk.local:81/go?x=1");
  ASSERT_EQ(HTTP_SendRequest(r), 1);
  // The Host header carries the name without the port, although the connection goes to port 81.
  EXPECT_EQ(t.sSent,
            "GET /go?x=1 HTTP/1.1\r\nHost: desk.local\r\nAccept: */*\r\nConnection: close\r\n"
            "Accept-Encoding: gzip, deflate\r\n\r\n");
  EXPECT_EQ(t.aOpened, std::vector<std::string>{"desk.local:81"});
  EXPECT_EQ(HTTP_GetStatus(r), 200);
  EXPECT_EQ(readAll(r), "");
  HTTP_FreeRequest(r);
}

TEST(HttpScripted, FormFieldsBecomeAnEncodedOrMultipartBody) {
  ScriptedTransport t;
  // The transport serves both requests of this test, so it holds one reply for each.
  t.aReplies = {{"HTTP/1.1 200 OK\r\n\r\n"}, {"HTTP/1.1 200 OK\r\n\r\n"}};
  HTTP_Request* r = scripted(t, "http://h/f", "POST");
  HTTP_AddFormField(r, "scene name", "a&b");
  HTTP_AddFormField(r, "n", "1");
  ASSERT_EQ(HTTP_SendRequest(r), 1);
  EXPECT_NE(t.sSent.find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos) << t.sSent;
  // The length is that of the encoded text: "scene%20name" 12, "=" 1, "a%26b" 5, "&" 1 and "n=1" 3
  // make 22. Blanks become %20, not "+".
  EXPECT_NE(t.sSent.find("Content-Length: 22\r\n\r\nscene%20name=a%26b&n=1"), std::string::npos) << t.sSent;
  HTTP_FreeRequest(r);

  // sSent collects over all requests of the transport; without clearing it, the checks below could
  // match the first one.
  t.sSent.clear();
  r = scripted(t, "http://h/f", "POST");
  HTTP_SetHeader(r, "Content-Type", "multipart/form-data");
  HTTP_AddFormField(r, "a", "1");
  HTTP_AddFormField(r, "b", "two");
  ASSERT_EQ(HTTP_SendRequest(r), 1);
  // The boundary is random and is added to the caller's Content-Type during the send, so it is
  // read back from there to build the expected body.
  const std::string sType = HTTP_GetHeader(r, "Content-Type", "");
  const std::string sBoundary = HTTP_HeaderParam(sType, "boundary", "");
  ASSERT_EQ(sBoundary.size(), 32u) << sType;
  const std::string sBody = "--" + sBoundary + "\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n--" +
                            sBoundary + "\r\nContent-Disposition: form-data; name=\"b\"\r\n\r\ntwo\r\n--" + sBoundary +
                            "--";
  // The body is the last thing sent, so the end of sSent is compared.
  EXPECT_EQ(t.sSent.substr(t.sSent.size() - sBody.size()), sBody);
  EXPECT_NE(t.sSent.find("Content-Length: " + std::to_string(sBody.size()) + "\r\n"), std::string::npos);
  HTTP_FreeRequest(r);
}

TEST(HttpScripted, StatusLinesAndHeadsByteByByte) {
  struct Case {
    const char* sName;
    std::string sReply;
    int nSendResult;
    int nStatus;
    const char* sHeader;   // name=value expected, "" none
    const char* sAbsent;   // a header that must not be there
    std::string sBody;
  };
  // A status line without a reason phrase is refused with -2. The head of a 100 reply is dropped
  // together with its headers. Chunk sizes are hexadecimal, so "A" announces ten bytes. "CHUNKED"
  // in capitals is not taken as chunked, so the body runs undecoded to the close. A 304 ends
  // without a body despite its Content-Length of 10.
  const Case cases[] = {
      {"plain", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nX-A:  spaced  \r\n\r\nhello", 1, 200, "X-A=spaced", "", "hello"},
      {"no reason phrase", "HTTP/1.1 204\r\n\r\n", 0, -2, "", "", ""},
      {"continue then ok", "HTTP/1.1 100 Continue\r\nX-First: 1\r\n\r\nHTTP/1.1 200 OK\r\nX-Second: 2\r\n"
                           "Content-Length: 2\r\n\r\nok", 1, 200, "X-Second=2", "X-First", "ok"},
      {"lone line feeds", "HTTP/1.1 200 OK\nContent-Length: 2\n\nok", 1, 200, "Content-Length=2", "", "ok"},
      {"line without colon ignored", "HTTP/1.1 404 Not Found\r\nnonsense\r\nContent-Length: 1\r\n\r\nx", 1, 404,
       "Content-Length=1", "nonsense", "x"},
      {"closed inside the head", "HTTP/1.1 200 OK\r\nContent-Len", 0, -4, "", "", ""},
      {"closed before a status line", "", 0, -2, "", "", ""},
      {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nWiki\r\n0\r\n\r\n", 1, 200, "", "",
       "Wiki"},
      {"chunk extensions", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4;x=y\r\nWiki\r\nA\r\n0123456789\r\n"
                           "0\r\nTrailer: t\r\n\r\n", 1, 200, "", "", "Wiki0123456789"},
      {"other transfer coding open-ended", "HTTP/1.1 200 OK\r\nTransfer-Encoding: CHUNKED\r\n\r\n4\r\nWiki\r\n0\r\n\r\n",
       1, 200, "", "", "4\r\nWiki\r\n0\r\n\r\n"},
      {"length cut short by the close", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", 1, -4, "", "", "abc"},
      {"chunk cut short by the close", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nWiki\r\n5\r\npe", 1,
       -4, "", "", "Wikipe"},
      {"no body after 304", "HTTP/1.1 304 Not Modified\r\nContent-Length: 10\r\n\r\n", 1, 304, "", "", ""},
  };
  for (const Case& c : cases) {
    ScriptedTransport t;
    // Arriving one byte at a time, the reply is split at every possible place, such as between a
    // CR and its LF or inside a chunk size.
    t.aReplies = {bytewise(c.sReply)};
    HTTP_Request* r = scripted(t, "http://h/");
    EXPECT_EQ(HTTP_SendRequest(r), c.nSendResult) << c.sName;
    if (c.nSendResult == 1) {
      // Reads of three bytes also split what is delivered: "hello" comes as "hel" and "lo", and a
      // chunk may end in the middle of a read.
      EXPECT_EQ(readAll(r, 3), c.sBody) << c.sName;
    }
    // Checked after the body is read, since reading can change it: a reply that began with 200
    // ends as -4 when the close cuts its body short.
    EXPECT_EQ(HTTP_GetStatus(r), c.nStatus) << c.sName;
    const std::string sHeader = c.sHeader;
    if (!sHeader.empty()) {
      const size_t e = sHeader.find('=');
      EXPECT_EQ(HTTP_GetResponseHeader(r, sHeader.substr(0, e), "<none>"), sHeader.substr(e + 1)) << c.sName;
    }
    if (*c.sAbsent) {
      EXPECT_EQ(HTTP_GetResponseHeader(r, c.sAbsent, "<none>"), "<none>") << c.sName;
    }
    EXPECT_EQ(r->nConnection, 0) << c.sName << ": the connection is closed at the end";
    HTTP_FreeRequest(r);
  }
}

TEST(HttpScripted, AGzipBodyLargerThanTheReadsIsDeliveredWholeOverManyReads) {
  // The text is far larger than one read and shrinks strongly, so a single piece can decode to
  // more than 4096 bytes. The rest has to be kept for later reads, even when the connection has
  // nothing more to give.
  const std::string sText = patternText(200000);
  const std::string sGzip = compress(sText, 31);
  // Content-Length counts the compressed bytes, not those of the text.
  std::vector<std::string> aPieces = {"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
                                      std::to_string(sGzip.size()) + "\r\n\r\n"};
  for (size_t i = 0; i < sGzip.size(); i += 777) aPieces.push_back(sGzip.substr(i, 777));
  ScriptedTransport t;
  t.aReplies = {aPieces};
  HTTP_Request* r = scripted(t, "http://h/");
  ASSERT_EQ(HTTP_SendRequest(r), 1);
  EXPECT_EQ(readAll(r, 4096), sText);
  EXPECT_EQ(HTTP_GetStatus(r), 200);
  HTTP_FreeRequest(r);
}

TEST(HttpScripted, DeflateWithAZlibHeaderDecodesAndRawDeflateFails) {
  const std::string sText = patternText(30000);
  // "deflate" is read as data with a zlib header. Raw deflate data fails to decode, and the status
  // then changes from 200 to -7.
  for (const auto& [nBits, bGood] : std::vector<std::pair<int, bool>>{{15, true}, {-15, false}}) {
    const std::string sData = compress(sText, nBits);
    ScriptedTransport t;
    t.aReplies = {{"HTTP/1.1 200 OK\r\nContent-Encoding: deflate\r\nContent-Length: " + std::to_string(sData.size()) +
                   "\r\n\r\n" + sData}};
    HTTP_Request* r = scripted(t, "http://h/");
    ASSERT_EQ(HTTP_SendRequest(r), 1);
    // Called for the failing data too: a decoding error has to complete the body, or readAll
    // reports that it never ended.
    const std::string sGot = readAll(r);
    if (bGood) {
      EXPECT_EQ(sGot, sText);
      EXPECT_EQ(HTTP_GetStatus(r), 200);
    } else {
      EXPECT_EQ(HTTP_GetStatus(r), -7);
    }
    HTTP_FreeRequest(r);
  }
}

TEST(HttpScripted, RedirectsRepeatTheRequestUpToTheirLimit) {
  ScriptedTransport t;
  // The first Location is only a path, so host and port stay first:8000; the second names a host
  // and port of its own.
  t.aReplies = {{"HTTP/1.1 302 Found\r\nLocation: /next\r\n\r\n"},
                {"HTTP/1.1 307 Temporary Redirect\r\nLocation: http://other:9000/third\r\n\r\n"},
                {"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\ndone"}};
  HTTP_Request* r = scripted(t, "http://u:p@first:8000/start", "POST");
  HTTP_SetBody(r, "payload");
  ASSERT_EQ(HTTP_SendRequest(r), 1);
  EXPECT_EQ(readAll(r), "done");
  EXPECT_EQ(t.aOpened, (std::vector<std::string>{"first:8000", "first:8000", "other:9000"}));
  // The 302 turns the POST into a GET without its body. The 307 after it repeats the method of
  // that moment, so the third request is a GET as well.
  const size_t nSecond = t.sSent.find("GET /next HTTP/1.1\r\n");
  ASSERT_NE(nSecond, std::string::npos) << "a 302 repeats as GET: " << t.sSent;
  // Cut out the second request alone: the first one does contain the body and its length, and
  // would make the searches below match.
  const std::string sSecond = t.sSent.substr(nSecond, t.sSent.find("GET /third") - nSecond);
  EXPECT_EQ(sSecond.find("Content-Length"), std::string::npos) << sSecond;
  EXPECT_EQ(sSecond.find("payload"), std::string::npos) << sSecond;
  EXPECT_NE(sSecond.find("Authorization: Basic"), std::string::npos) << "same host keeps its credentials";
  const std::string sThird = t.sSent.substr(t.sSent.find("GET /third"));
  EXPECT_EQ(sThird.find("Authorization"), std::string::npos) << "credentials are not sent to another host";
  EXPECT_NE(sThird.find("Host: other\r\n"), std::string::npos);
  HTTP_FreeRequest(r);

  ScriptedTransport loop;
  // Twelve replies are ready but eleven are used, the first request and ten redirects. The spare
  // one shows that the limit ends the loop and not a script that ran out.
  for (int i = 0; i < 12; i++) loop.aReplies.push_back({"HTTP/1.1 301 Moved\r\nLocation: /again\r\n\r\n"});
  r = scripted(loop, "http://h/");
  // The send still succeeds at the limit, and the last redirect is handed over as an ordinary
  // reply.
  ASSERT_EQ(HTTP_SendRequest(r), 1);
  EXPECT_EQ(HTTP_GetStatus(r), 301) << "the eleventh answer stands";
  EXPECT_EQ(loop.aOpened.size(), 11u);
  HTTP_FreeRequest(r);
}

// The call that says a request is written comes once, when its last byte is
// taken and before any of the reply is asked for; never for a request that
// could not be written; a redirect's further request does not call it again.
TEST(HttpScripted, TheWrittenCallComesOnceWhenTheLastByteIsTaken) {
  struct Case {
    const char* sWhat;
    std::vector<std::vector<std::string>> aReplies;
    int nTakePerSend;
    int nSendTimeout;
    int nCalls;
  };
  const std::string sOK = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
  // Seven bytes a send needs several sends for one request, yet gives one call. Without replies
  // the open fails, and with 0 bytes a send the request runs into its time-out of 30 ms; neither
  // gives a call.
  const Case cases[] = {
      {"one send", {{sOK}}, 1 << 30, 20000, 1},
      {"seven bytes a send", {{sOK}}, 7, 20000, 1},
      {"redirected", {{"HTTP/1.1 302 Found\r\nLocation: /next\r\n\r\n"}, {sOK}}, 1 << 30, 20000, 1},
      {"no connection", {}, 1 << 30, 20000, 0},
      {"never taken", {{sOK}}, 0, 30, 0},
  };
  for (const Case& c : cases) {
    ScriptedTransport t;
    t.aReplies = c.aReplies;
    t.nTakePerSend = c.nTakePerSend;
    const std::string sBody = "body of the request";
    HTTP_Request* r = scripted(t, "http://h/in", "POST");
    HTTP_SetBody(r, sBody);
    r->nSendTimeout = c.nSendTimeout;
    int nCalls = 0;
    std::string sSentThen;
    int nEventsThen = -1;
    // The transport's state is copied at the moment of the call, because by the time
    // HTTP_SendRequest returns the reply has been read and a redirect may have added a second
    // request to sSent.
    r->fnSent = [&] {
      nCalls++;
      sSentThen = t.sSent;
      nEventsThen = t.nEvents;
    };
    HTTP_SendRequest(r);
    EXPECT_EQ(nCalls, c.nCalls) << c.sWhat;
    if (c.nCalls > 0) {
      EXPECT_EQ(nEventsThen, 0) << c.sWhat << ": the reply was read before the call";
      EXPECT_EQ(sSentThen.find("POST /in HTTP/1.1\r\n"), 0u) << c.sWhat << ": " << sSentThen;
      // The size is compared first, as the subtraction in substr would wrap around for a text
      // shorter than the body.
      EXPECT_TRUE(sSentThen.size() >= sBody.size() && sSentThen.substr(sSentThen.size() - sBody.size()) == sBody)
          << c.sWhat << ": not called at the request's last byte: " << sSentThen;
    }
    HTTP_FreeRequest(r);
  }
}

TEST(HttpScripted, ASilentServerTimesOutTheHeadAndTheBody) {
  ScriptedTransport t;
  t.bCloseAtEnd = false;
  // The first reply stops inside a header, the second after 3 of its 9 body bytes. The second
  // request reaches its own reply because the failed first one closed its connection.
  t.aReplies = {{"HTTP/1.1 200 OK\r\nContent-Le"}, {"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc"}};
  HTTP_Request* r = scripted(t, "http://h/");
  r->nHeadTimeout = 30;
  EXPECT_EQ(HTTP_SendRequest(r), 0);
  EXPECT_EQ(HTTP_GetStatus(r), -5);
  HTTP_FreeRequest(r);

  r = scripted(t, "http://h/");
  r->nReadTimeout = 30;
  // The head is complete, so the send succeeds; the time-out shows up while the body is read, and
  // the bytes that did arrive are still delivered.
  ASSERT_EQ(HTTP_SendRequest(r), 1);
  EXPECT_EQ(readAll(r), "abc");
  EXPECT_EQ(HTTP_GetStatus(r), -5);
  HTTP_FreeRequest(r);
}

TEST(HttpScripted, NoHostOrNoConnectionIsMinusThree) {
  ScriptedTransport t;  // no reply: every open fails
  HTTP_Request* r = scripted(t, "status");
  EXPECT_EQ(HTTP_SendRequest(r), 0);
  EXPECT_EQ(HTTP_GetStatus(r), -3);
  EXPECT_TRUE(t.aOpened.empty()) << "nothing is opened without a host";
  // The same request is used again with an address that has a host. Now the open is tried and
  // fails, with the same code as a missing host.
  HTTP_SetURL(r, "http://h:1/x");
  EXPECT_EQ(HTTP_SendRequest(r), 0);
  EXPECT_EQ(HTTP_GetStatus(r), -3);
  HTTP_FreeRequest(r);
}

// ---- Against a real server on loopback.

// A port of 127.0.0.1 bound but not listening: a connect there is refused,
// and no other program can take the port meanwhile.
class RefusedPort {
public:
  // The address is bound with port 0, so the system picks a free port and getsockname tells which.
  // If a step fails, port_ stays 0, and the test using it must check for that.
  RefusedPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) == 0)
      port_ = ntohs(a.sin_port);
  }
  // The socket stays open until here, as closing it would give the port up to other programs.
  ~RefusedPort() {
    if (fd_ >= 0) ::close(fd_);
  }
  int port() const { return port_; }

private:
  int fd_ = -1;
  int port_ = 0;
};

class HttpServer : public ::testing::Test {
protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests need not check the
  // port again. The server belongs to the fixture, so each test has its own and starts with an
  // empty request log.
  void SetUp() override { ASSERT_GT(server.port(), 0) << "the python3 test server did not start"; }
  jixtest::HttpTestServer server;
};

TEST_F(HttpServer, AGetReachesTheServerWithItsHeaders) {
  // The /echo paths answer with the request as the server received it, so the checks on the reply
  // see what really went over the connection.
  const std::string sReply = SimpleHTTP_GET(server.url("/echo/a b?x=1"), 1 << 20);
  EXPECT_EQ(gnSimpleHTTPStatus, 200);
  EXPECT_EQ(sReply.rfind("GET /echo/a%20b?x=1 HTTP/1.1\r\n", 0), 0u) << sReply;
  EXPECT_NE(sReply.find("\r\nHost: 127.0.0.1\r\n"), std::string::npos) << sReply;
  EXPECT_NE(sReply.find("\r\nConnection: close\r\n"), std::string::npos) << sReply;
  EXPECT_TRUE(server.waitForRequest("GET /echo/a%20b?x=1 HTTP/1.1"));
  // An address with a query straight after its host and port reaches that
  // server with the query on its root.
  SimpleHTTP_GET(server.url("?cue=3"), 100);
  // Any status from the server will do, as the test is about where the request arrives.
  EXPECT_GT(gnSimpleHTTPStatus, 0);
  EXPECT_TRUE(server.waitForRequest("GET /?cue=3 HTTP/1.1")) << server.requests();
}

TEST_F(HttpServer, APostCarriesItsBodyAndARedirectedOneAsTheStatusSays) {
  struct Case {
    const char* sPath;
    const char* sWantLine;
    bool bBodyKept;
  };
  // A 307 repeats the POST with its body, while a 302 is followed by a GET without it.
  for (const Case& c : {Case{"/echo/post", "POST /echo/post HTTP/1.1", true},
                        Case{"/redirect307", "POST /echo/after307 HTTP/1.1", true},
                        Case{"/redirect302", "GET /echo/after302 HTTP/1.1", false}}) {
    HTTP_Request* r = HTTP_NewRequest(server.url(c.sPath), "POST", "", -1, "");
    HTTP_SetHeader(r, "Content-Type", "text/plain");
    HTTP_SetBody(r, "GO cue 12\nfade 3");
    ASSERT_EQ(HTTP_SendRequest(r), 1) << c.sPath;
    const std::string sEcho = readAll(r);
    EXPECT_EQ(HTTP_GetStatus(r), 200) << c.sPath;
    EXPECT_EQ(sEcho.rfind(c.sWantLine, 0), 0u) << sEcho;
    // "GO cue 12\nfade 3" has 16 bytes, the line feed included. The tail matches only if
    // Content-Length is the last header and the body follows directly.
    const std::string sTail = "Content-Length: 16\r\n\r\nGO cue 12\nfade 3";
    EXPECT_EQ(sEcho.find(sTail) != std::string::npos, c.bBodyKept) << sEcho;
    // The headers describing the body have to go with it, or the GET would announce content it
    // doesn't have.
    if (!c.bBodyKept) {
      EXPECT_EQ(sEcho.find("Content-Type"), std::string::npos) << sEcho;
    }
    HTTP_FreeRequest(r);
  }
  EXPECT_TRUE(server.waitForRequest("GET /echo/after302"));
}

TEST_F(HttpServer, RedirectsChunksAndCompressionDecode) {
  const std::string sText200k = patternText(200000), sText100k = patternText(100000), sText50k = patternText(50000);
  struct Case {
    const char* sPath;
    std::string sWant;
    int nStatus;
  };
  const Case cases[] = {
      {"/chunked", "Wikipedia in chunks", 200},
      {"/chunked-ext", "Wiki", 200},
      {"/chunked-caps", "4\r\nWiki\r\n0\r\n\r\n", 200},
      {"/gzip", sText200k, 200},
      {"/gzip-chunked", sText100k, 200},
      {"/deflate", sText50k, 200},
      {"/continue", "ok", 200},
      {"/open-ended", "until the close", 200},
      {"/status404", "Not Found", 404},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SimpleHTTP_GET(server.url(c.sPath), 1 << 20), c.sWant) << c.sPath;
    EXPECT_EQ(gnSimpleHTTPStatus, c.nStatus) << c.sPath;
  }
  // The reply is the echoed request with all its headers, so its beginning is compared instead of
  // the whole text.
  const std::string sAbs = SimpleHTTP_GET(server.url("/redirect-abs"), 1 << 20);
  EXPECT_EQ(sAbs.rfind("GET /echo/abs HTTP/1.1\r\n", 0), 0u) << sAbs;
  EXPECT_EQ(SimpleHTTP_GET(server.url("/loop"), 1 << 20), "");
  EXPECT_EQ(gnSimpleHTTPStatus, 302) << "after ten redirects the last answer stands";
}

TEST_F(HttpServer, FailuresGiveAnEmptyTextAndTheirCode) {
  // Kept for the whole test, so the port stays refused until the last case has run.
  RefusedPort refused;
  ASSERT_GT(refused.port(), 0);
  struct Case {
    std::string sUrl;
    int nStatus;
  };
  const Case cases[] = {
      {"http://127.0.0.1:" + std::to_string(refused.port()) + "/go", -3},
      {"status", -3},
      {server.url("/noreason"), -2},
      {server.url("/close-no-reply"), -2},
      {server.url("/deflate-raw"), -7},
      {server.url("/cut-body"), -4},
      {server.url("/cut-chunked"), -4},
  };
  for (const Case& c : cases) {
    // A successful request before each case sets the global status to 200, so a failure that
    // forgot to set its own code would be noticed.
    ASSERT_EQ(SimpleHTTP_GET(server.url("/echo/ok"), 100).empty(), false);
    ASSERT_EQ(gnSimpleHTTPStatus, 200);
    // The simple call drops a partial body: /cut-body gives an empty text, whereas reading through
    // HTTP_ReadData hands over the bytes received before the cut.
    EXPECT_EQ(SimpleHTTP_GET(c.sUrl, 1 << 20), "") << c.sUrl;
    EXPECT_EQ(gnSimpleHTTPStatus, c.nStatus) << c.sUrl << ": the status of this request, not the last one";
  }
}

// A server whose lines end in a bare line feed and which closes after the
// head: the last byte of the stream ends the head's empty line, as no more
// can come to make it part of a CR LF; a head the close cuts before its
// empty line is still no reply, and a body the head promised but the close
// left out is cut short.
TEST_F(HttpServer, AHeadOfBareLineFeedsEndsAtTheServersClose) {
  struct Case {
    const char* sPath;
    const char* sWant;
    int nStatus;
  };
  // In /lf-empty the head's last line feed is also the last byte received, for which
  // HTTP_LineLength answers 0; the close has to settle that the line is complete. The three cut
  // cases end in -4 and an empty text.
  for (const Case& c : {Case{"/lf-empty", "", 200}, Case{"/lf-body", "ok", 200}, Case{"/lf-cut-head", "", -4},
                        Case{"/lf-cut-body", "", -4}, Case{"/lf-cut-chunked", "", -4}}) {
    EXPECT_EQ(SimpleHTTP_GET(server.url(c.sPath), 1 << 20), c.sWant) << c.sPath;
    EXPECT_EQ(gnSimpleHTTPStatus, c.nStatus) << c.sPath;
  }
}

TEST_F(HttpServer, AHangingServerTimesOutTheHeadAndTheBody) {
  HTTP_Request* r = HTTP_NewRequest(server.url("/hang-head"), "GET", "", -1, "");
  // The time-outs are shortened, so the test waits a fraction of a second for each hanging reply.
  r->nHeadTimeout = 200;
  EXPECT_EQ(HTTP_SendRequest(r), 0);
  EXPECT_EQ(HTTP_GetStatus(r), -5);
  HTTP_FreeRequest(r);

  r = HTTP_NewRequest(server.url("/slow-body"), "GET", "", -1, "");
  r->nReadTimeout = 200;
  ASSERT_EQ(HTTP_SendRequest(r), 1);
  EXPECT_EQ(readAll(r), "0123456789") << "what arrived is delivered";
  EXPECT_EQ(HTTP_GetStatus(r), -5);
  HTTP_FreeRequest(r);
}

TEST_F(HttpServer, AReplyLimitStopsAfterTheReadThatReachesIt) {
  const std::string s = SimpleHTTP_GET(server.url("/big"), 10);
  // The limit is checked between reads and does not shorten the text. With a limit of 10, the
  // first read may already bring up to 4096 bytes, and all of them are returned.
  EXPECT_GE(s.size(), 10u);
  EXPECT_LE(s.size(), 4096u);
  EXPECT_EQ(s, patternText(s.size()));
  // A limit above the body's size, 1048576 against 300000, leaves the reply whole.
  EXPECT_EQ(SimpleHTTP_GET(server.url("/big"), 1 << 20), patternText(300000));
}

}  // namespace
