// The HTTP client: request forming, the response head, redirects, and the
// body with its transfer and content codings undone. Every wait polls the
// connection with 1 ms pauses against a deadline.
#include "control/http.h"
#include "common/StringUtils.h"

#include <zlib.h>

#include "platform/net/Net.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <random>
#include <strings.h>
#include <thread>
#include <utility>

// Carries an HTTP/1.1 exchange from the address to the decoded body. HTTP_NewRequest fills a
// request; HTTP_SendRequest connects, sends, reads the head, follows redirects and ends in
// setUpBody; HTTP_ReadData then hands out the body, through inflate when a content coding was
// named and straight from HTTP_ReadBody otherwise. Head and body share one receive buffer, so
// bytes that arrived behind the head are already the start of the body. nConnection is 0 when
// closed, nBodyLeft is -1 for an unknown length and 0 for a finished body, and nStatus holds
// either the server's code or a local failure, which the code takes to be negative.
std::atomic<int> gnSimpleHTTPStatus{0};

namespace {

constexpr int kInflateInputSize = 1024;
constexpr int kSimpleReadSize = 4096;
// 47 is 15, the bits of the window, plus 32, which switches on the header detection.
constexpr int kWindowBitsZlibOrGzip = 47;  // a 32 KB window, zlib or gzip header detected

using Clock = std::chrono::steady_clock;
// The steady clock is not moved by changes to the system time, so a deadline keeps its length.
Clock::time_point deadlineAfter(int nMs) { return Clock::now() + std::chrono::milliseconds(nMs); }
void pause1ms() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

// Serves header names, parameter names and, on a redirect, host names: "content-length" finds
// "Content-Length".
bool sameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

std::string trimSpace(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// Plain ASCII ranges keep the test independent of the locale; bytes above 127 fail it, so UTF-8
// text is encoded byte by byte.
bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

std::string percentEncode(const std::string& s, const char* sAlsoKept) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    // strchr also finds the terminating zero of its string, so a zero byte has to be ruled out
    // first or it would be kept.
    if (isUnreserved(c) || (c != 0 && std::strchr(sAlsoKept, c))) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High half first: a blank is 0x20, which gives 2 and 0, hence "%20".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Replaces the value in place and returns 1, or appends and returns 0. A response header sent
// twice therefore keeps its last value.
int setField(std::vector<tyHTTPField>& a, const std::string& sName, const std::string& sValue) {
  for (tyHTTPField& f : a)
    if (sameName(f.sName, sName)) {
      f.sValue = sValue;
      return 1;
    }
  a.push_back({sName, sValue});
  return 0;
}

// The default stands for a missing field; a field that is present but empty gives "".
std::string getField(const std::vector<tyHTTPField>& a, const std::string& sName, const std::string& sDefault) {
  for (const tyHTTPField& f : a)
    if (sameName(f.sName, sName)) return f.sValue;
  return sDefault;
}

// May be called repeatedly. The buffered bytes are left alone, so a body can still be read out
// after the connection is gone.
void closeConnection(HTTP_Request* r) {
  if (r->nConnection == 0) return;
  r->pTransport->close(r->nConnection);
  r->nConnection = 0;
}

// The pointer holds until the next receive, which may move the bytes.
unsigned char* bufferedBytes(HTTP_Request* r) { return r->mBuffer.get() + r->nBufferStart; }

// n must not exceed nBuffered. An emptied buffer starts again at 0, which spares the next receive
// the move.
void consumeBuffered(HTTP_Request* r, int n) {
  r->nBuffered -= n;
  r->nBufferStart = r->nBuffered == 0 ? 0 : r->nBufferStart + n;
}

// Receives into the free part of the buffer (the unconsumed bytes first moved
// to its start; a full buffer is emptied).
void receiveIntoBuffer(HTTP_Request* r) {
  if (r->nBufferStart > 0) {
    // The two ranges may overlap, hence memmove: with a start of 10 and 50 bytes buffered, bytes
    // 10 to 59 go to 0 to 49.
    std::memmove(r->mBuffer.get(), bufferedBytes(r), static_cast<size_t>(r->nBuffered));
    r->nBufferStart = 0;
  }
  if (r->nBuffered >= r->nBufferSize) r->nBuffered = 0;  // a line longer than the buffer is lost
  const int n = r->pTransport->receive(r->nConnection, r->mBuffer.get() + r->nBuffered, r->nBufferSize - r->nBuffered);
  if (n > 0) r->nBuffered += n;
}

// Takes one complete line from the buffer, without its end; false when none
// is complete yet. Once the peer has closed (bStreamEnded) no byte can follow
// a CR at the end any more: a CR or LF there ends the line after all.
bool takeLine(HTTP_Request* r, std::string& sLine, bool bStreamEnded = false) {
  int nLen = HTTP_LineLength(bufferedBytes(r), r->nBuffered);
  if (nLen == 0 && bStreamEnded && r->nBuffered > 0) {
    const unsigned char cLast = bufferedBytes(r)[r->nBuffered - 1];
    // No line end was found before the last byte, so the whole remainder is this one line.
    if (cLast == '\n' || cLast == '\r') nLen = r->nBuffered;
  }
  if (nLen == 0) return false;
  const unsigned char* p = bufferedBytes(r);
  // "abc\r\n" has nLen 5 and nText 3: three characters are returned, five consumed. A blank line
  // gives an empty text with true, so callers must go by the result and not by the text.
  int nText = nLen;
  while (nText > 0 && (p[nText - 1] == '\n' || p[nText - 1] == '\r')) nText--;
  sLine.assign(reinterpret_cast<const char*>(p), static_cast<size_t>(nText));
  consumeBuffered(r, nLen);
  return true;
}

// The status of a status line: the number between its first and second
// blank when above 0, else no usable status line.
int statusOfLine(const std::string& sLine) {
  const size_t a = sLine.find(' ');
  if (a == std::string::npos) return HTTP_NO_STATUS_LINE;
  const size_t b = sLine.find(' ', a + 1);
  if (b == std::string::npos) return HTTP_NO_STATUS_LINE;
  // In "HTTP/1.1 200 OK" the blanks are at 8 and 12, which leaves "200".
  const std::string sNum = sLine.substr(a + 1, b - a - 1);
  // Nine digits at most fit an int, so stoi cannot throw here; a sign is refused as well.
  if (sNum.empty() || sNum.size() > 9 || sNum.find_first_not_of("0123456789") != std::string::npos)
    return HTTP_NO_STATUS_LINE;
  const int n = std::stoi(sNum);
  return n > 0 ? n : HTTP_NO_STATUS_LINE;
}

void endInflate(HTTP_Request* r);

// On failure the connection is already closed and nStatus set, so callers just return. Head and
// body are sent against the same deadline.
bool sendAll(HTTP_Request* r, const std::string& sBytes, Clock::time_point tDeadline) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(sBytes.data());
  size_t nLeft = sBytes.size();
  while (nLeft > 0) {
    // Pieces of at most 1 MB keep the length within an int, whatever the size of the body.
    const int nChunk = static_cast<int>(std::min<size_t>(nLeft, 1 << 20));
    const int n = r->pTransport->send(r->nConnection, p, nChunk);
    // Below 0 the connection has failed; 0 means nothing was taken this time, and the same bytes
    // are offered again after the pause.
    if (n < 0) {
      closeConnection(r);
      r->nStatus = HTTP_CLOSED_EARLY;
      return false;
    }
    p += n;
    nLeft -= static_cast<size_t>(n);
    // Leaves before the deadline is looked at: a send that finished late still counts as sent.
    if (nLeft == 0) break;
    if (Clock::now() > tDeadline) {
      closeConnection(r);
      r->nStatus = HTTP_TIMED_OUT;
      return false;
    }
    pause1ms();
  }
  return true;
}

// A POST's body from its form fields, and its content type and length.
void formPostBody(HTTP_Request* r) {
  // The content type decides the form of the body: multipart when the caller set that type, else
  // URL-encoded pairs. Text set with HTTP_SetBody is sent as it stands when there are no fields.
  std::string sType = trimSpace(HTTP_GetHeader(r, "Content-Type", ""));
  const bool bMultipart = trimSpace(HTTP_HeaderMainValue(sType)) == "multipart/form-data";
  std::string sBoundary;
  if (bMultipart) {
    sBoundary = HTTP_HeaderParam(sType, "boundary", "");
    if (sBoundary.empty()) {
      sBoundary = HTTP_RandomString(32);
      // The boundary must be the same in the header and in the body, so a generated one is written
      // back into the header.
      sType += "; boundary=" + sBoundary;
      HTTP_SetHeader(r, "Content-Type", sType);
    }
  } else if (sType.empty()) {
    HTTP_SetHeader(r, "Content-Type", "application/x-www-form-urlencoded");
  }
  if (!r->aFormFields.empty()) {
    std::string sBody;
    if (bMultipart) {
      for (const tyHTTPField& f : r->aFormFields)
        sBody += "--" + sBoundary + "\r\nContent-Disposition: form-data; name=\"" + f.sName + "\"\r\n\r\n" +
                 f.sValue + "\r\n";
      // The two dashes after the last boundary mark the end of the parts.
      sBody += "--" + sBoundary + "--";
    } else {
      for (const tyHTTPField& f : r->aFormFields) {
        if (!sBody.empty()) sBody += '&';
        // The names and values are encoded, the separators are not: a = "1 2" and b = "x&y" become
        // "a=1%202&b=x%26y".
        sBody += HTTP_URLEncodeComponent(f.sName) + "=" + HTTP_URLEncodeComponent(f.sValue);
      }
    }
    r->sBody = std::move(sBody);
    // The fields now live in sBody. Left in place, they would make HTTP_SendRequest refuse the
    // next round of a 307 redirect, as it accepts either a body or fields.
    r->aFormFields.clear();
  }
  if (!r->sBody.empty()) HTTP_SetHeader(r, "Content-Length", std::to_string(r->sBody.size()));
}

// Reads the status line and the headers (a 100 Continue head is passed
// over). False when the head did not arrive whole: the status then tells why.
bool readResponseHead(HTTP_Request* r) {
  // Headers of an earlier hop must go first, or an old Location could be found again.
  r->aResponseHeaders.clear();
  r->nStatus = 0;
  bool bStatusLine = true, bEnded = false, bAnyStatus = false;
  // One deadline covers the whole head, including a 100 head before it; arriving data does not
  // extend it.
  const Clock::time_point tDeadline = deadlineAfter(r->nHeadTimeout);
  while (r->nConnection != 0) {
    const int nEvent = r->pTransport->event(r->nConnection);
    const bool bClosed = nEvent == HTTP_CONN_CLOSED;
    if (nEvent == HTTP_CONN_DATA) receiveIntoBuffer(r);
    std::string sLine;
    // Stops at the blank line that ends the head, so the bytes behind it stay buffered for the
    // body.
    while (!bEnded && takeLine(r, sLine, bClosed)) {
      if (bStatusLine) {
        r->nStatus = statusOfLine(sLine);
        bStatusLine = false;
        bAnyStatus = true;
      } else if (sLine.empty()) {
        if (r->nStatus == 100) {
          // The real response follows on the same connection, so the next line is read as a status
          // line again.
          bStatusLine = true;
          r->aResponseHeaders.clear();
        } else {
          bEnded = true;
        }
      } else {
        const size_t c = sLine.find(':');
        if (c != std::string::npos) HTTP_SetResponseHeader(r, sLine.substr(0, c), trimSpace(sLine.substr(c + 1)));
      }
    }
    // Checked after the lines were taken: a head completed by the last bytes still counts, and the
    // function then returns true with the connection closed.
    if (bClosed) {
      closeConnection(r);
      break;
    }
    if (bEnded) break;
    if (Clock::now() > tDeadline) {
      closeConnection(r);
      r->nStatus = HTTP_TIMED_OUT;
      return false;
    }
    // Pauses just when nothing happened, so waiting data is drained without delay.
    if (nEvent == HTTP_CONN_NOTHING) pause1ms();
  }
  if (bEnded) return true;
  // The server closed before the head was whole: it is no response.
  if (r->nStatus >= 0) r->nStatus = bAnyStatus ? HTTP_CLOSED_EARLY : HTTP_NO_STATUS_LINE;
  return false;
}

// Other 3xx answers are not followed and reach the caller as ordinary responses.
bool isRedirect(int nStatus) { return nStatus == 301 || nStatus == 302 || nStatus == 307; }

// Body set-up after the head: its length, codings and inflate stream.
int setUpBody(HTTP_Request* r);

}  // namespace

// ---- The zlib stream of a response.
struct tyHTTPInflate {
  // Must be zeroed before inflateInit2: null allocator fields select zlib's own allocation, and no
  // input is pending.
  z_stream z{};
  // z.next_in points into this array between calls, so the struct must stay at its address while
  // input is pending.
  unsigned char aIn[kInflateInputSize]{};
};

// The transport is not owned: the default one is a static object shared between requests.
HTTP_Request::HTTP_Request() : pTransport(&httpPlatformTransport()) {}
HTTP_Request::~HTTP_Request() {
  if (nConnection != 0) pTransport->close(nConnection);
  endInflate(this);
}

namespace {

// bInflating is set after a successful inflateInit2, so inflateEnd runs just for a stream that was
// really begun. Calling this again does no harm.
void endInflate(HTTP_Request* r) {
  if (r->bInflating && r->pInflate) inflateEnd(&r->pInflate->z);
  r->pInflate.reset();
  r->bInflating = false;
  r->bInflateDone = false;
}

// No more bytes can come (the peer closed, or the read timed out) before the
// body was whole: what is buffered is the rest of it, and a body that gave
// its length, or a chunked one, was cut short.
void endBodyAtStreamEnd(HTTP_Request* r, int nCode) {
  if (r->sTransferEncoding == "chunked") {
    // What is left can no longer complete a chunk: the body ends here.
    r->nStatus = nCode;
    r->nBuffered = r->nBufferStart = 0;
    r->nBodyLeft = 0;
  } else if (r->nBodyLeft == -1 || r->nBodyLeft > r->nBuffered) {
    // With no length given, a close is the ordinary end of the body and the status stays.
    if (r->nBodyLeft != -1) r->nStatus = nCode;
    // The rest becomes a body of known length that the normal read path hands out: with 1000 bytes
    // due and 300 buffered, nStatus takes nCode and 300 bytes are still delivered.
    r->nBodyLeft = r->nBuffered;
  }
}

// The result says that a response came, not that it is usable: a failed inflate set-up also
// returns 1, with the reason in nStatus.
int setUpBody(HTTP_Request* r) {
  endInflate(r);
  // A head can arrive whole and still have no usable number in its status line.
  if (r->nStatus < 0) {
    closeConnection(r);
    return 0;
  }
  const std::string sLength = trimSpace(HTTP_GetResponseHeader(r, "Content-Length", ""));
  // Without the header the body runs until the close (-1); a negative or non-numeric length counts
  // as 0.
  r->nBodyLeft = sLength.empty() ? -1 : std::max<int64_t>(0, std::strtoll(sLength.c_str(), nullptr, 10));
  r->sTransferEncoding = HTTP_GetResponseHeader(r, "Transfer-Encoding", "");
  r->sContentEncoding = HTTP_GetResponseHeader(r, "Content-Encoding", "");
  // -1 means a chunk's size line comes next, 0 that the line end after its data is due, and above
  // 0 the data bytes still to come.
  r->nChunkLeft = -1;
  // A transfer coding marks the end of the body itself, so it overrides Content-Length.
  if (!r->sTransferEncoding.empty()) r->nBodyLeft = -1;
  // A HEAD, a 204 and a 304 carry no body whatever their length says.
  if (r->sMethod == "HEAD" || r->nStatus == 204 || r->nStatus == 304) r->nBodyLeft = 0;
  // A server that closed as its head ended sends nothing more: a body the
  // head promised is cut short before it began.
  if (r->nConnection == 0 && r->nBodyLeft != 0) endBodyAtStreamEnd(r, HTTP_CLOSED_EARLY);
  // Comes after nBodyLeft is settled, so that a response without a body gets no stream to wait on.
  if (!r->sContentEncoding.empty() && r->nBodyLeft != 0) {
    r->pInflate.reset(new (std::nothrow) tyHTTPInflate);
    if (!r->pInflate || inflateInit2(&r->pInflate->z, kWindowBitsZlibOrGzip) != Z_OK) {
      r->pInflate.reset();
      r->nStatus = HTTP_DECODE_FAILED;
      r->nBodyLeft = 0;
      r->nBuffered = r->nBufferStart = 0;
      closeConnection(r);
      return 1;
    }
    r->bInflating = true;
    r->bInflateDone = false;
  }
  // Nothing is left to read, so the connection is given up at once; the caller may never ask for
  // the body.
  if (r->nBodyLeft == 0) closeConnection(r);
  return 1;
}

}  // namespace

// ---- Request forming.

HTTP_Request* HTTP_NewRequest(const std::string& sUrl, const std::string& sMethod, const std::string& sHost, int nPort,
                              const std::string& sQuery) {
  // The caller owns the result and gives it back to HTTP_FreeRequest; null means that memory ran
  // out.
  HTTP_Request* r = new (std::nothrow) HTTP_Request;
  if (!r) return nullptr;
  try {
    std::string sM = sMethod;
    for (char& c : sM)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // A method other than POST or HEAD becomes GET.
    r->sMethod = (sM == "POST" || sM == "HEAD") ? sM : "GET";
    HTTP_SetURL(r, sUrl);
    // A host, port or query passed separately overrides or extends the address, so these steps
    // must follow HTTP_SetURL. A port of -1 keeps the one already there.
    if (!sHost.empty()) r->sHost = sHost;
    if (nPort != -1) r->nPort = nPort;
    if (!sQuery.empty()) HTTP_AddQuery(r, sQuery);
    HTTP_SetHeader(r, "Accept", "*/*");
    // Asks the server to close after its answer, which is what ends a body sent without a length.
    HTTP_SetHeader(r, "Connection", "close");
    HTTP_SetHeader(r, "Accept-Encoding", "gzip, deflate");
  } catch (const std::bad_alloc&) {
    delete r;
    return nullptr;
  }
  return r;
}

void HTTP_SetURL(HTTP_Request* r, const std::string& sUrl) {
  if (!r) return;
  std::string sAddr = sUrl;
  if (lowerCaseText(sAddr.substr(0, 8)) == "https://") sAddr = "http://" + sAddr.substr(8);
  std::string sPath;
  if (lowerCaseText(sAddr.substr(0, 7)) == "http://") {
    // The host part ends where the path or, with no path, the query begins:
    // "http://desk?go" is the query "go" on the host "desk".
    const size_t nSlash = sAddr.find_first_of("/?", 7);
    std::string sHostPart = sAddr.substr(7, nSlash == std::string::npos ? std::string::npos : nSlash - 7);
    if (nSlash != std::string::npos) sPath = sAddr.substr(nSlash);
    // The host follows the last "@": a password may hold one itself.
    const size_t nAt = sHostPart.rfind('@');
    if (nAt != std::string::npos) {
      HTTP_SetHeader(r, "Authorization", "Basic " + HTTP_Base64Text(sHostPart.substr(0, nAt)));
      sHostPart = sHostPart.substr(nAt + 1);
    }
    // Searched for after the user part is cut off, whose own colon between name and password would
    // otherwise be taken for the port's.
    const size_t nColon = sHostPart.find(':');
    // An absolute address that names no port is on port 80.
    r->nPort = nColon == std::string::npos ? 80 : std::atoi(sHostPart.c_str() + nColon + 1);
    if (nColon != std::string::npos) sHostPart = sHostPart.substr(0, nColon);
    r->sHost = sHostPart;
  } else {
    // With no scheme the text is a path: host and port stay as they are, which lets a redirect
    // name a place on the same server.
    sPath = sAddr;
  }
  // A query without a path gets its slash here: "?go" becomes "/?go".
  if (sPath.empty() || sPath[0] != '/') sPath = "/" + sPath;
  r->sPath = HTTP_URLEncodeURL(sPath);
  // Renewed with the address, so a redirect to another host does not carry the old name along.
  HTTP_SetHeader(r, "Host", r->sHost);
}

void HTTP_AddQuery(HTTP_Request* r, const std::string& sText) {
  if (!r) return;
  // The text is appended as it stands, so it must be encoded already: "/go" with "a=1" and then
  // "b=2" gives "/go?a=1&b=2".
  r->sPath += (r->sPath.find('?') == std::string::npos ? "?" : "&") + sText;
}

int HTTP_SetHeader(HTTP_Request* r, const std::string& sName, const std::string& sValue) {
  return r ? setField(r->aHeaders, sName, sValue) : 0;
}

std::string HTTP_GetHeader(HTTP_Request* r, const std::string& sName, const std::string& sDefault) {
  return r ? getField(r->aHeaders, sName, sDefault) : sDefault;
}

void HTTP_RemoveHeader(HTTP_Request* r, const std::string& sName) {
  if (!r) return;
  std::erase_if(r->aHeaders, [&](const tyHTTPField& f) { return sameName(f.sName, sName); });
}

void HTTP_AddFormField(HTTP_Request* r, const std::string& sName, const std::string& sValue) {
  // Appends without looking for the name, so a field may occur several times, and the fields are
  // sent in the order added.
  if (r) r->aFormFields.push_back({sName, sValue});
}

void HTTP_SetBody(HTTP_Request* r, const std::string& sText) {
  if (r) r->sBody = sText;
}

// ---- Sending and the response head.

int HTTP_SendRequest(HTTP_Request* r) {
  // A request still connected is refused; HTTP_ResetRequest frees it for another send.
  if (!r || r->nConnection != 0) return 0;
  for (;;) {
    if (r->sHost.empty()) {
      r->nStatus = HTTP_NO_CONNECTION;
      return 0;
    }
    // A body and form fields exclude each other; nStatus is left as it was.
    if (!r->sBody.empty() && !r->aFormFields.empty()) return 0;
    // Allocated on the first round and kept over redirects until HTTP_ResetRequest.
    if (!r->mBuffer) {
      r->mBuffer.reset(new (std::nothrow) unsigned char[static_cast<size_t>(r->nBufferSize)]);
      if (!r->mBuffer) {
        r->nStatus = HTTP_NO_MEMORY;
        return 0;
      }
    }
    r->nBuffered = r->nBufferStart = 0;
    // Connecting and sending share this time. It starts anew for each redirect.
    const Clock::time_point tDeadline = deadlineAfter(r->nSendTimeout);
    r->nConnection = r->pTransport->open(r->sHost, r->nPort, r->nSendTimeout);
    if (r->nConnection <= 0) {
      r->nConnection = 0;
      r->nStatus = HTTP_NO_CONNECTION;
      return 0;
    }
    std::string sHead;
    const bool bPost = r->sMethod == "POST";
    try {
      // Has to run before the head is built, because it sets the content type and length.
      if (bPost) formPostBody(r);
      sHead = r->sMethod + " " + r->sPath + " HTTP/1.1\r\n";
      for (const tyHTTPField& f : r->aHeaders) sHead += f.sName + ": " + f.sValue + "\r\n";
      sHead += "\r\n";
    } catch (const std::bad_alloc&) {
      closeConnection(r);
      r->nStatus = HTTP_NO_MEMORY;
      return 0;
    }
    if (!sendAll(r, sHead, tDeadline)) return 0;
    if (bPost && !r->sBody.empty() && !sendAll(r, r->sBody, tDeadline)) return 0;
    // Emptied before the call, so the callback runs once even when redirects send further
    // requests.
    if (r->fnSent) std::exchange(r->fnSent, nullptr)();
    if (!readResponseHead(r)) return 0;
    const std::string sLocation = HTTP_GetResponseHeader(r, "Location", "");
    // Once the redirects are used up, the redirect answer itself is handed to the caller.
    if (r->nRedirectsLeft >= 1 && isRedirect(r->nStatus) && !sLocation.empty()) {
      r->nRedirectsLeft--;
      closeConnection(r);
      const std::string sOldHost = r->sHost;
      const std::string sOldAuth = HTTP_GetHeader(r, "Authorization", "");
      // Removed before HTTP_SetURL, which may set new credentials from the target address; what is
      // found afterwards can then come from nowhere else.
      HTTP_RemoveHeader(r, "Authorization");
      HTTP_SetURL(r, sLocation);
      // The credentials go only to the host they were given for.
      if (HTTP_GetHeader(r, "Authorization", "").empty() && !sOldAuth.empty() && sameName(r->sHost, sOldHost))
        HTTP_SetHeader(r, "Authorization", sOldAuth);
      // A 307 repeats the method and the body. After 301 and 302 the request is a GET, which sends
      // no body, so the headers describing one must go.
      if (r->nStatus != 307) {
        r->sMethod = "GET";
        HTTP_RemoveHeader(r, "Content-Type");
        HTTP_RemoveHeader(r, "Content-Length");
      }
      continue;
    }
    return setUpBody(r);
  }
}

int HTTP_GetStatus(HTTP_Request* r) {
  return r ? r->nStatus : 0;
}

std::string HTTP_GetResponseHeader(HTTP_Request* r, const std::string& sName, const std::string& sDefault) {
  return r ? getField(r->aResponseHeaders, sName, sDefault) : sDefault;
}

int HTTP_SetResponseHeader(HTTP_Request* r, const std::string& sName, const std::string& sValue) {
  return r ? setField(r->aResponseHeaders, sName, sValue) : 0;
}

// ---- The body.

namespace {

// Moves buffered body bytes to the caller's buffer, undoing chunked coding.
int takeBufferedBody(HTTP_Request* r, unsigned char* pOut, int nRoom) {
  int nTotal = 0;
  const bool bChunked = r->sTransferEncoding == "chunked";
  while ((r->nBodyLeft == -1 || r->nBodyLeft > 0) && nTotal < nRoom && r->nBuffered > 0) {
    if (bChunked) {
      // Traced for "5\r\nhello\r\n0\r\n": the size line sets nChunkLeft to 5, copying "hello"
      // brings it to 0, the line end sets it to -1, and the size 0 ends the body.
      if (r->nChunkLeft > 0) {
        const int n = static_cast<int>(std::min<int64_t>({nRoom - nTotal, r->nChunkLeft, r->nBuffered}));
        std::memcpy(pOut + nTotal, bufferedBytes(r), static_cast<size_t>(n));
        consumeBuffered(r, n);
        r->nChunkLeft -= n;
        nTotal += n;
        continue;
      }
      std::string sLine;
      // A size line that has not arrived whole stays buffered for the next call.
      if (!takeLine(r, sLine)) break;
      if (r->nChunkLeft == 0) {
        r->nChunkLeft = -1;  // the line end after a chunk's data
        continue;
      }
      int64_t nSize = 0;
      // Stops at the first character that is no hex digit, so an extension is ignored: "1A;x=1"
      // gives 1 * 16 + 10 = 26.
      for (char c : sLine) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else break;
        // Above this value another digit would overflow the 64 bits.
        if (nSize > (INT64_MAX >> 4)) break;
        nSize = nSize * 16 + d;
      }
      r->nChunkLeft = nSize;
      if (nSize == 0) r->nBodyLeft = 0;  // trailers are not read
    } else {
      int64_t nTake = std::min(nRoom - nTotal, r->nBuffered);
      // Keeps the copy within the announced length even when more bytes are buffered.
      if (r->nBodyLeft != -1) nTake = std::min(nTake, r->nBodyLeft);
      const int n = static_cast<int>(nTake);
      std::memcpy(pOut + nTotal, bufferedBytes(r), static_cast<size_t>(n));
      consumeBuffered(r, n);
      if (r->nBodyLeft != -1) r->nBodyLeft -= n;
      nTotal += n;
    }
  }
  return nTotal;
}

}  // namespace

// A result of 0 need not be the end: with bNoWait it may mean that nothing has arrived yet.
// HTTP_BodyFinished tells the two apart.
int HTTP_ReadBody(HTTP_Request* r, unsigned char* pBuffer, int nSize, bool bNoWait) {
  if (!r || !r->mBuffer || !pBuffer || nSize <= 0) return 0;
  // Counted per call, so a long body may take longer in total than nReadTimeout.
  const Clock::time_point tDeadline = deadlineAfter(r->nReadTimeout);
  int nTotal = 0;
  while ((r->nBodyLeft == -1 || r->nBodyLeft > 0) && nTotal < nSize) {
    // Buffered bytes go first, before the connection is looked at, so a rest left after a close is
    // still delivered.
    nTotal += takeBufferedBody(r, pBuffer + nTotal, nSize - nTotal);
    if (r->nConnection == 0 || nTotal >= nSize) break;
    if (r->nBodyLeft == 0) break;
    const int nEvent = r->pTransport->event(r->nConnection);
    const bool bClosed = nEvent == HTTP_CONN_CLOSED;
    if (bClosed || Clock::now() > tDeadline) {
      endBodyAtStreamEnd(r, bClosed ? HTTP_CLOSED_EARLY : HTTP_TIMED_OUT);
      closeConnection(r);
      // One more round hands out the rest that endBodyAtStreamEnd left; the loop then ends because
      // the connection is 0.
      continue;
    }
    if (nEvent == HTTP_CONN_DATA) {
      receiveIntoBuffer(r);
    } else {
      if (bNoWait) break;
      pause1ms();
    }
  }
  if (r->nBodyLeft == 0) closeConnection(r);
  return nTotal;
}

int HTTP_BodyFinished(HTTP_Request* r) {
  // Without a buffer the request was not sent or has been reset, so there is nothing to wait for.
  if (!r || !r->mBuffer) return 1;
  if (r->nBodyLeft == 0) return 1;
  return r->nConnection == 0 && r->nBuffered == 0 ? 1 : 0;
}

int HTTP_ReadData(HTTP_Request* r, unsigned char* pBuffer, int nSize, bool bNoWait) {
  if (!r) return 0;
  if (!r->bInflating) return HTTP_ReadBody(r, pBuffer, nSize, bNoWait);
  if (nSize <= 0 || !pBuffer || r->bInflateDone) return 0;
  z_stream& z = r->pInflate->z;
  // The output is set anew on each call, while unread input and the decoder's state stay in the
  // stream from one call to the next.
  z.next_out = pBuffer;
  z.avail_out = static_cast<uInt>(nSize);
  bool bDone = false;
  while (z.avail_out > 0 && !bDone) {
    if (z.avail_in == 0 && !HTTP_BodyFinished(r)) {
      const int n = HTTP_ReadBody(r, r->pInflate->aIn, kInflateInputSize, bNoWait);
      // Nothing has come yet but more may: what is decoded so far is returned, and the next call
      // resumes here.
      if (n == 0 && !HTTP_BodyFinished(r)) break;
      z.next_in = r->pInflate->aIn;
      z.avail_in = static_cast<uInt>(n);
    }
    // Asked after the read, which may itself have finished the body. Z_FINISH then tells zlib that
    // no input follows; if just the output is full, inflate reports a buffer error, which is not
    // treated as a failure below.
    const bool bRawComplete = HTTP_BodyFinished(r) != 0;
    const uInt nInBefore = z.avail_in, nOutBefore = z.avail_out;
    const int nRet = inflate(&z, bRawComplete ? Z_FINISH : Z_NO_FLUSH);
    if (nRet == Z_STREAM_END) {
      bDone = true;
    } else if (nRet == Z_NEED_DICT || nRet == Z_DATA_ERROR || nRet == Z_STREAM_ERROR || nRet == Z_MEM_ERROR) {
      if (z.msg || nRet == Z_NEED_DICT) r->nStatus = HTTP_DECODE_FAILED;
      // Neither input nor output moved and no more input can come: without this test the loop
      // would not end.
      bDone = true;
    } else if (z.avail_in == nInBefore && z.avail_out == nOutBefore && z.avail_out > 0 && bRawComplete) {
      bDone = true;  // compressed data cut short
    }
  }
  // Bytes behind the end of the compressed stream are dropped, and the connection is no longer
  // needed.
  if (bDone) {
    z.avail_in = 0;
    r->nBodyLeft = 0;
    r->bInflateDone = true;
    r->nBuffered = r->nBufferStart = 0;
    closeConnection(r);
  }
  // The room used up is the number of bytes written: 4096 with 1096 left gives 3000.
  return nSize - static_cast<int>(z.avail_out);
}

int HTTP_IsComplete(HTTP_Request* r) {
  if (!r) return 1;
  if (!r->bInflating) return HTTP_BodyFinished(r);
  // The raw body being finished is not enough, since zlib may still hold output that did not fit
  // the last buffer.
  return r->bInflateDone ? 1 : 0;
}

// Drops the connection and the response but keeps the address, method, headers and body, as
// redirects may have left them, so the request can be sent again.
int HTTP_ResetRequest(HTTP_Request* r) {
  if (!r) return 0;
  closeConnection(r);
  r->mBuffer.reset();
  r->nBuffered = r->nBufferStart = 0;
  endInflate(r);
  r->aResponseHeaders.clear();
  r->nStatus = 0;
  return 1;
}

void HTTP_FreeRequest(HTTP_Request* r) {
  delete r;  // the destructor closes the connection and ends the stream
}

// ---- The one-call GET.

std::string SimpleHTTP_GET(const std::string& sUrl, int nMaxChars) {
  int nStatus = 0;
  return SimpleHTTP_GET(sUrl, nMaxChars, nStatus);
}

std::string SimpleHTTP_GET(const std::string& sUrl, int nMaxChars, int& nStatus, int nSendTimeoutMs,
                           const std::function<void()>& fnSent) {
  std::string sResult;
  // A caller whose time is already used up gets a timeout without a connection being tried.
  if (nSendTimeoutMs <= 0) {
    gnSimpleHTTPStatus = nStatus = HTTP_TIMED_OUT;
    return sResult;
  }
  HTTP_Request* r = HTTP_NewRequest(sUrl, "GET", "", -1, "");
  if (!r) {
    gnSimpleHTTPStatus = nStatus = HTTP_NO_MEMORY;
    return sResult;
  }
  r->nSendTimeout = nSendTimeoutMs;
  r->fnSent = fnSent;
  if (HTTP_SendRequest(r) == 1) {
    std::unique_ptr<unsigned char[]> aRead(new (std::nothrow) unsigned char[kSimpleReadSize]);
    int64_t nChars = 0;
    // The limit is tested between blocks, so the text can be longer: with a limit of 10, a reply
    // of 3000 bytes is returned whole.
    while (aRead && !HTTP_IsComplete(r) && nChars < nMaxChars) {
      const int n = HTTP_ReadData(r, aRead.get(), kSimpleReadSize, false);
      if (n == 0 && r->nConnection == 0 && !HTTP_IsComplete(r)) break;  // nothing more can come
      sResult.append(reinterpret_cast<const char*>(aRead.get()), static_cast<size_t>(n));
      // Characters, not bytes: the UTF-8 continuation bytes do not count.
      for (int i = 0; i < n; i++)
        if ((aRead[static_cast<size_t>(i)] & 0xC0) != 0x80) nChars++;
    }
  }
  // The status is kept for the caller whether or not a response came.
  if (HTTP_GetStatus(r) < 0) sResult.clear();
  // Must be read before HTTP_ResetRequest, which sets the status to 0.
  gnSimpleHTTPStatus = nStatus = HTTP_GetStatus(r);
  HTTP_ResetRequest(r);
  HTTP_FreeRequest(r);
  return sResult;
}

std::string httpServerOf(const std::string& sUrl) {
  HTTP_Request* r = HTTP_NewRequest(sUrl, "GET", "", -1, "");
  if (!r) return "";
  const std::string sServer = lowerCaseText(r->sHost) + ":" + std::to_string(r->nPort);
  HTTP_FreeRequest(r);
  return sServer;
}

// ---- Helpers.

std::string HTTP_URLEncodeComponent(const std::string& s) {
  // Reserved characters are encoded too, so a value cannot break up the query it is put in: "a/b"
  // becomes "a%2Fb".
  return percentEncode(s, "");
}

std::string HTTP_URLEncodeURL(const std::string& s) {
  // Keeps the characters that give an address its structure, and "%", so that text already encoded
  // is not encoded twice.
  return percentEncode(s, "!#$%&'()*+,/:;=?@[]");
}

std::string HTTP_Base64Text(const std::string& s) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Goes through unsigned char because a negative char would spread its sign bits over the
  // neighbouring bytes.
  const auto byteAt = [&](size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(s[k])); };
  // Three bytes give four characters of 6 bits: "Man" becomes "TWFu". The remainders below are
  // padded to four: "Ma" gives "TWE=" and "M" gives "TQ==".
  for (; i + 2 < s.size(); i += 3) {
    const unsigned v = byteAt(i) << 16 | byteAt(i + 1) << 8 | byteAt(i + 2);
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += kAlphabet[v >> 6 & 63];
    out += kAlphabet[v & 63];
  }
  if (i + 1 == s.size()) {
    const unsigned v = byteAt(i) << 16;
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += "==";
  } else if (i + 2 == s.size()) {
    const unsigned v = byteAt(i) << 16 | byteAt(i + 1) << 8;
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += kAlphabet[v >> 6 & 63];
    out += '=';
  }
  return out;
}

std::string HTTP_RandomString(int n) {
  static const char* kChars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // One generator per thread, seeded once, so threads need no lock.
  thread_local std::mt19937 gen{std::random_device{}()};
  std::uniform_int_distribution<int> pick(0, 61);
  std::string s;
  for (int i = 0; i < n; i++) s += kChars[pick(gen)];
  return s;
}

std::string HTTP_HeaderMainValue(const std::string& sValue) {
  // With no ";" find returns npos, and substr then gives the whole value.
  return sValue.substr(0, sValue.find(';'));
}

std::string HTTP_HeaderParam(const std::string& sValue, const std::string& sName, const std::string& sDefault) {
  // Starts at the first ";", so the main value is not searched: "multipart/form-data;
  // boundary=abc" gives "abc" for "boundary".
  size_t p = sValue.find(';');
  while (p != std::string::npos) {
    const size_t q = sValue.find(';', p + 1);
    const std::string sPart = trimSpace(sValue.substr(p + 1, q == std::string::npos ? std::string::npos : q - p - 1));
    const size_t e = sPart.find('=');
    if (e != std::string::npos && sameName(sPart.substr(0, e), sName)) return sPart.substr(e + 1);
    p = q;
  }
  return sDefault;
}

// Returns the length including the line end, or 0 when none is complete. The last byte held does
// not end a line, as a CR there may still get its LF: "ab\r" gives 0, "ab\r\n" gives 4.
int HTTP_LineLength(const unsigned char* p, int nCount) {
  for (int i = 0; i + 1 < nCount; i++) {
    if (p[i] == '\n') return i + 1;
    if (p[i] == '\r') return p[i + 1] == '\n' ? i + 2 : i + 1;
  }
  return 0;
}

// ---- The platform's TCP client.

namespace {

struct tyNetTransport final : tyHTTPTransport {
  int open(const std::string& sHost, int nPort, int nTimeoutMs) override {
    // 0 counts as a failed open in HTTP_SendRequest. A port text that is no number ends up here
    // too, as atoi makes it 0.
    if (nPort <= 0 || nPort > 65535) return 0;
    return netOpenClient(sHost, nPort, NET_TCP, nTimeoutMs);
  }
  int event(int nConn) override {
    switch (netClientEvent(nConn)) {
      case NET_EVENT_DATA: return HTTP_CONN_DATA;
      case NET_EVENT_DISCONNECTION: return HTTP_CONN_CLOSED;
      // A connection that is no longer open is reported as closed, or the callers would wait until
      // their deadline.
      default: return netIsOpen(nConn) ? HTTP_CONN_NOTHING : HTTP_CONN_CLOSED;
    }
  }
  // A failed receive counts as no bytes; the loss of the connection shows in event.
  int receive(int nConn, unsigned char* p, int n) override { return std::max(0, netReceive(nConn, p, n)); }
  // A negative result is passed on, because sendAll recognises a broken connection by it.
  int send(int nConn, const unsigned char* p, int n) override { return netSend(nConn, p, n); }
  void close(int nConn) override { netClose(nConn); }
};

}  // namespace

tyHTTPTransport& httpPlatformTransport() {
  // Created on first use, which the language makes safe between threads. It holds no data of its
  // own, so requests can share it.
  static tyNetTransport transport;
  return transport;
}
