#pragma once
// The system's own small HTTP/1.1 client: plain HTTP only (an "https://"
// address is requested as "http://"), one new TCP connection per request,
// closed afterwards. It follows redirects and delivers the body with chunked
// transfer coding and gzip or zlib content coding undone. Failures never
// raise: they leave a negative code in the request's status.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// ---- Failure codes kept in nStatus.
constexpr int HTTP_NO_STATUS_LINE = -2;    // no usable status line
constexpr int HTTP_NO_CONNECTION = -3;     // no host, or the connection failed to open
constexpr int HTTP_CLOSED_EARLY = -4;      // the server closed before the body was complete
constexpr int HTTP_TIMED_OUT = -5;         // sending, receiving the head or reading the body
constexpr int HTTP_NO_MEMORY = -6;         // no room for the receive buffer or the request head
constexpr int HTTP_DECODE_FAILED = -7;     // decompression failed

// The time a request has to connect and send itself whole, in ms.
constexpr int HTTP_SEND_TIMEOUT_MS = 20000;

// ---- What the client asks of a TCP connection: the platform's client, or a
// scripted one in a test.
constexpr int HTTP_CONN_NOTHING = 0;
constexpr int HTTP_CONN_DATA = 1;
constexpr int HTTP_CONN_CLOSED = 2;
struct tyHTTPTransport {
  virtual ~tyHTTPTransport() = default;
  // A connection handle above 0, 0 when it could not be opened in time.
  virtual int open(const std::string& sHost, int nPort, int nTimeoutMs) = 0;
  // HTTP_CONN_NOTHING, _DATA or _CLOSED (the peer closed or reset); never waits.
  virtual int event(int nConn) = 0;
  // Up to n bytes; 0 when none are waiting.
  virtual int receive(int nConn, unsigned char* p, int n) = 0;
  // The bytes taken (0 none for now), -1 when the connection is broken.
  virtual int send(int nConn, const unsigned char* p, int n) = 0;
  virtual void close(int nConn) = 0;
};
// The platform's TCP client.
tyHTTPTransport& httpPlatformTransport();

struct tyHTTPField {
  std::string sName;
  std::string sValue;
};

struct tyHTTPInflate;  // the zlib stream of a response and its input bytes

struct HTTP_Request {
  HTTP_Request();
  ~HTTP_Request();
  HTTP_Request(const HTTP_Request&) = delete;
  HTTP_Request& operator=(const HTTP_Request&) = delete;

  std::string sMethod{"GET"};
  std::string sHost{};
  int nPort{80};
  std::string sPath{"/"};  // with its query, percent-encoded
  std::vector<tyHTTPField>& Headers() { return aHeaders; }
  std::string sBody{};
  std::vector<tyHTTPField>& FormFields() { return aFormFields; }
  int nSendTimeout{HTTP_SEND_TIMEOUT_MS};  // ms, the connect and sending the whole request
  int nHeadTimeout{20000};  // ms, the status line and the headers
  int nReadTimeout{5000};   // ms, each body read call
  int nRedirectsLeft{10};
  int nConnection{0};       // 0 while closed
  int nBufferSize{1048576};
  std::unique_ptr<unsigned char[]> mBuffer{};  // allocated by the first send
  int nBuffered{0};         // unconsumed bytes, from nBufferStart on
  int nBufferStart{0};      // consumed bytes before them (moved down before a receive)
  int nStatus{0};
  std::vector<tyHTTPField>& ResponseHeaders() { return aResponseHeaders; }
  int64_t nBodyLeft{0};     // -1 open-ended, 0 complete
  std::string sTransferEncoding{};
  std::string sContentEncoding{};
  int64_t nChunkLeft{-1};   // -1 size line next, 0 the line end after the data next
  bool bInflating{};
  bool bInflateDone{};
  std::unique_ptr<tyHTTPInflate> pInflate{};
  tyHTTPTransport* pTransport;
  // Called once, when the request's bytes are all written (a redirect's
  // further request does not call it again): from then on the request only
  // awaits its reply.
  std::function<void()> fnSent{};

  std::vector<tyHTTPField> aHeaders{};
  std::vector<tyHTTPField> aFormFields{};
  std::vector<tyHTTPField> aResponseHeaders{};
};

// ---- The operations. Each accepts a missing request and then does nothing.
// A new request (none when memory runs out); method GET, POST or HEAD (any
// other is GET); a non-empty host and a port other than -1 replace the
// address's; a non-empty query is added.
HTTP_Request* HTTP_NewRequest(const std::string& sUrl, const std::string& sMethod, const std::string& sHost, int nPort,
                              const std::string& sQuery);
// Host, port, path, "Host" and, for an address with credentials, "Authorization".
void HTTP_SetURL(HTTP_Request* r, const std::string& sUrl);
// Appends "?" + text, or "&" + text when the path holds a "?"; not encoded.
void HTTP_AddQuery(HTTP_Request* r, const std::string& sText);
// 1 when the first header of that name was replaced, 0 when it was added.
int HTTP_SetHeader(HTTP_Request* r, const std::string& sName, const std::string& sValue);
std::string HTTP_GetHeader(HTTP_Request* r, const std::string& sName, const std::string& sDefault);
void HTTP_RemoveHeader(HTTP_Request* r, const std::string& sName);
void HTTP_AddFormField(HTTP_Request* r, const std::string& sName, const std::string& sValue);
void HTTP_SetBody(HTTP_Request* r, const std::string& sText);
// Connects, sends, reads the response head and follows redirects; 1 when a
// response head was read, else 0.
int HTTP_SendRequest(HTTP_Request* r);
int HTTP_GetStatus(HTTP_Request* r);
std::string HTTP_GetResponseHeader(HTTP_Request* r, const std::string& sName, const std::string& sDefault);
// Up to nSize decoded body bytes; the count delivered. With bNoWait it
// returns as soon as nothing is waiting.
int HTTP_ReadData(HTTP_Request* r, unsigned char* pBuffer, int nSize, bool bNoWait);
// 1 when the whole body has been delivered.
int HTTP_IsComplete(HTTP_Request* r);
// Closes the connection and forgets the response, so the request can be sent again.
int HTTP_ResetRequest(HTTP_Request* r);
void HTTP_FreeRequest(HTTP_Request* r);

// The body of a GET as text, read until complete or until it holds at
// least nMaxChars characters; empty on any failure. Its status, the HTTP
// status or a failure code, is kept in gnSimpleHTTPStatus.
std::string SimpleHTTP_GET(const std::string& sUrl, int nMaxChars);
extern std::atomic<int> gnSimpleHTTPStatus;
// The same, with this request's status given back in nStatus as well (the
// kept status may meanwhile be another thread's request's), and at most
// nSendTimeoutMs for its connect and send: with none left (0 or less) it
// sends nothing and fails with HTTP_TIMED_OUT. fnSent, when given, is
// called once the request is written (see HTTP_Request::fnSent).
std::string SimpleHTTP_GET(const std::string& sUrl, int nMaxChars, int& nStatus,
                           int nSendTimeoutMs = HTTP_SEND_TIMEOUT_MS, const std::function<void()>& fnSent = {});
// The server an address names, "host:port" in lower case: requests to one
// server share its connection limits and its failures.
std::string httpServerOf(const std::string& sUrl);

// ---- Helpers of the operations above.
std::string HTTP_URLEncodeComponent(const std::string& s);
std::string HTTP_URLEncodeURL(const std::string& s);
std::string HTTP_Base64Text(const std::string& s);
std::string HTTP_RandomString(int n);
std::string HTTP_HeaderMainValue(const std::string& sValue);
std::string HTTP_HeaderParam(const std::string& sValue, const std::string& sName, const std::string& sDefault);
// The length of the first line with its end (CR LF, lone CR or lone LF); 0
// when none ends within the first nCount - 1 bytes.
int HTTP_LineLength(const unsigned char* p, int nCount);
int HTTP_SetResponseHeader(HTTP_Request* r, const std::string& sName, const std::string& sValue);
// The body as sent, without content decoding.
int HTTP_ReadBody(HTTP_Request* r, unsigned char* pBuffer, int nSize, bool bNoWait);
int HTTP_BodyFinished(HTTP_Request* r);
