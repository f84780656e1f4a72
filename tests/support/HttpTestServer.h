/*
 * Runs a scripted peer in a child process, so that a test's HTTP client talks to a real socket
 * while the test steers the replies by path alone. The constructor puts script and log into a
 * temporary folder, forks the interpreter and blocks on a pipe until the script reports the port
 * it was given. After that the two processes share just the log file: the script appends to it,
 * and the test reads it back to learn what arrived. The destructor ends the child before it
 * removes the folder. A start that fails shows as port 0, not as an exception, so a test checks
 * the port first.
 */
#pragma once
// A small HTTP server in python3 on a free port of 127.0.0.1, for the life
// of the object. The script is written by the test into a temporary folder;
// its replies are chosen by the request's path (echo of the raw request,
// chunked, gzip, redirects, 100 Continue, replies that hang or stop short,
// a reply held until a request for /release, an OK without a body, heads
// whose lines end in a bare line feed; any path under /hang-head is never
// answered).
// Every request line it reads is appended to its log file.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "ChildWait.h"
#include "TempHome.h"
#include "EndWithParent.h"

namespace jixtest {

// The raw string's PY delimiter lets quotes and parentheses stand unescaped, and the \r\n in it
// reach Python as escapes. Each connection gets its own thread, serves one request and is closed,
// so a hanging path does not block the others. A request is logged once its body is read and
// before its reply goes out, so a client holding a reply finds its line there. The released event
// is never cleared: after one /release, later /held requests answer at once. text(n) repeats a
// 38-byte line and cuts it: text(50000) takes 1316 copies, 50008 bytes, and keeps 50000.
inline const char* kHttpTestServerScript = R"PY(
import gzip, socket, sys, threading, zlib

log_path = sys.argv[1]
log_lock = threading.Lock()
released = threading.Event()
srv = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
srv.bind(("127.0.0.1", 0))
srv.listen(64)
port = srv.getsockname()[1]

def text(n):
    line = b"0123456789abcdefghijklmnopqrstuvwxyz!\n"
    return (line * (n // len(line) + 1))[:n]

def read_request(c):
    data = b""
    while b"\r\n\r\n" not in data:
        d = c.recv(65536)
        if not d:
            return None
        data += d
    head, rest = data.split(b"\r\n\r\n", 1)
    lines = head.split(b"\r\n")
    n = 0
    for l in lines[1:]:
        k, _, v = l.partition(b":")
        if k.strip().lower() == b"content-length":
            n = int(v.strip())
    while len(rest) < n:
        d = c.recv(65536)
        if not d:
            break
        rest += d
    with log_lock:
        with open(log_path, "ab") as f:
            f.write(lines[0] + b"\n")
    return lines[0].split(b" ")[1].decode(), head + b"\r\n\r\n" + rest

def reply(c, status, body=b"", headers=(), length=True):
    h = "HTTP/1.1 " + status + "\r\n"
    if length:
        h += "Content-Length: %d\r\n" % len(body)
    for k, v in headers:
        h += k + ": " + v + "\r\n"
    c.sendall(h.encode() + b"\r\n" + body)

def hold(c):
    try:
        while c.recv(65536):
            pass
    except OSError:
        pass

def chunked(c, pieces, headers=()):
    reply(c, "200 OK", b"", (("Transfer-Encoding", "chunked"),) + tuple(headers), length=False)
    for p in pieces:
        c.sendall(b"%x\r\n" % len(p) + p + b"\r\n")
    c.sendall(b"0\r\n\r\n")

def serve(c):
    try:
        req = read_request(c)
        if req is None:
            return
        path, raw = req
        p = path.split("?")[0]
        if p.startswith("/echo") or p.startswith("/go") or p.startswith("/cue"):
            reply(c, "200 OK", raw)
        elif p == "/big":
            reply(c, "200 OK", text(300000))
        elif p == "/chunked":
            chunked(c, [b"Wiki", b"pedia", b" in ", b"chunks"])
        elif p == "/chunked-ext":
            reply(c, "200 OK", b"4;name=value\r\nWiki\r\n0\r\n\r\n", (("Transfer-Encoding", "chunked"),), length=False)
        elif p == "/chunked-caps":
            reply(c, "200 OK", b"4\r\nWiki\r\n0\r\n\r\n", (("Transfer-Encoding", "CHUNKED"),), length=False)
            c.shutdown(socket.SHUT_WR)
        elif p == "/gzip":
            reply(c, "200 OK", gzip.compress(text(200000)), (("Content-Encoding", "gzip"),))
        elif p == "/gzip-chunked":
            z = gzip.compress(text(100000))
            chunked(c, [z[i:i + 1000] for i in range(0, len(z), 1000)], (("Content-Encoding", "gzip"),))
        elif p == "/deflate":
            reply(c, "200 OK", zlib.compress(text(50000)), (("Content-Encoding", "deflate"),))
        elif p == "/deflate-raw":
            o = zlib.compressobj(wbits=-15)
            reply(c, "200 OK", o.compress(text(50000)) + o.flush(), (("Content-Encoding", "deflate"),))
        elif p == "/redirect302":
            reply(c, "302 Found", b"", (("Location", "/echo/after302"),))
        elif p == "/redirect307":
            reply(c, "307 Temporary Redirect", b"", (("Location", "/echo/after307"),))
        elif p == "/redirect-abs":
            reply(c, "301 Moved Permanently", b"", (("Location", "http://127.0.0.1:%d/echo/abs" % port),))
        elif p == "/loop":
            reply(c, "302 Found", b"", (("Location", "/loop"),))
        elif p == "/continue":
            c.sendall(b"HTTP/1.1 100 Continue\r\nX-First: 1\r\n\r\n")
            reply(c, "200 OK", b"ok", (("X-Second", "2"),))
        elif p == "/noreason":
            c.sendall(b"HTTP/1.1 204\r\n\r\n")
        elif p == "/held":
            released.wait()
            reply(c, "200 OK", b"released")
        elif p == "/release":
            released.set()
            reply(c, "200 OK", b"ok")
        elif p == "/status404":
            reply(c, "404 Not Found", b"Not Found")
        elif p.startswith("/hang-head"):
            hold(c)
        elif p == "/slow-body":
            c.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789")
            hold(c)
        elif p == "/cut-body":
            c.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789")
        elif p == "/cut-chunked":
            c.sendall(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nWiki\r\n5\r\nped")
        elif p == "/close-no-reply":
            pass
        elif p == "/empty":
            reply(c, "200 OK", b"")
        elif p == "/lf-empty":
            c.sendall(b"HTTP/1.0 200 OK\nContent-Length: 0\n\n")
        elif p == "/lf-body":
            c.sendall(b"HTTP/1.0 200 OK\nContent-Length: 2\n\nok")
        elif p == "/lf-cut-head":
            c.sendall(b"HTTP/1.0 200 OK\nContent-Length: 0\n")
        elif p == "/lf-cut-body":
            c.sendall(b"HTTP/1.0 200 OK\nContent-Length: 5\n\n")
        elif p == "/lf-cut-chunked":
            c.sendall(b"HTTP/1.1 200 OK\nTransfer-Encoding: chunked\n\n")
        elif p == "/open-ended":
            c.sendall(b"HTTP/1.1 200 OK\r\n\r\nuntil the close")
        else:
            reply(c, "404 Not Found", b"no such path")
    except OSError:
        pass
    finally:
        c.close()

print(port, flush=True)
while True:
    conn, _ = srv.accept()
    threading.Thread(target=serve, args=(conn,), daemon=True).start()
)PY";

class HttpTestServer {
public:
  // Returns early when a step fails, leaving the members at their defaults, which the destructor
  // accepts.
  HttpTestServer() {
    dir_ = makeTempDir("jix-http");
    if (dir_.empty()) return;
    const std::string sScript = dir_ + "/server.py";
    log_ = dir_ + "/requests.log";
    writeFile(sScript, kHttpTestServerScript);
    // The log exists before the child starts, so it can be read before any request has come.
    writeFile(log_, "");
    int aPipe[2];
    // Close-on-exec shuts both pipe ends in the child at exec. The copy dup2 makes on descriptor 1
    // does not carry the flag, so the script's standard output stays connected.
    if (::pipe2(aPipe, O_CLOEXEC) != 0) return;
    // The child is killed when the thread that forked it ends, so the object is to be built on a
    // thread that outlives its use.
    pid_ = jixtest::forkEndingWithParent();
    if (pid_ == 0) {
      ::dup2(aPipe[1], 1);
      ::execlp("python3", "python3", "-u", sScript.c_str(), log_.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(aPipe[1]);
    // The parent's write end is closed by now. If python3 cannot be run, the child's exit closes
    // the last one and the read below meets end of file instead of waiting forever.
    out_ = ::fdopen(aPipe[0], "r");
    char aLine[64];
    // The script prints its port after listen, so a client may connect as soon as this line is
    // read, even before the first accept.
    if (out_ && std::fgets(aLine, sizeof aLine, out_)) port_ = std::atoi(aLine);
  }
  ~HttpTestServer() {
    // Skips both a start that never forked and a failed fork, where pid_ is -1.
    if (pid_ > 0) {
      // Comes before the folder's removal, because the running script opens the log anew for each
      // request.
      jixtest::endChild(pid_, SIGTERM);
    }
    if (out_) std::fclose(out_);
    std::error_code ec;
    // The error code overload keeps a failed deletion from throwing out of the destructor.
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  // A copy would end the same child, close the same stream and remove the same folder a second
  // time.
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  int port() const { return port_; }
  // sPath brings its own leading slash: with port 40001, "/big" gives an address ending in
  // ":40001/big".
  std::string url(const std::string& sPath) const { return "http://127.0.0.1:" + std::to_string(port_) + sPath; }
  // The request lines the server has read so far, one a line.
  std::string requests() const { return readFile(log_); }
  // Waits (polling, up to nLimitMs) until the log holds the text.
  bool waitForRequest(const std::string& sPart, int nLimitMs = 10000) const {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nLimitMs);
    while (std::chrono::steady_clock::now() < tEnd) {
      // Searches the whole log since the start, so an earlier request with the same text satisfies
      // the wait at once, and "/echo/a" also matches "/echo/ab". Repeated requests need distinct
      // paths or queries to be told apart.
      if (requests().find(sPart) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look after the deadline catches a line logged during the final sleep, and gives a
    // limit of 0 one check.
    return requests().find(sPart) != std::string::npos;
  }

private:
  std::string dir_;
  std::string log_;
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
  int port_ = 0;
};

}  // namespace jixtest
