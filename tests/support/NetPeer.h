#pragma once
// A real network peer for socket tests: a python3 process on loopback that
// takes one command a line on its standard input and answers one line on
// its standard output. Commands:
//   tcp PORT | udp PORT [ADDR]   connect to ADDR:PORT (127.0.0.1)   -> "ok" / "err ..."
//   listen tcp|udp [ADDR [PORT]] bind ADDR:PORT (127.0.0.1:0; TCP: listen) -> "port N"
//   hold tcp|udp                 bind 127.0.0.1:0 and keep it bound -> "port N"
//   refuse                       bind a TCP port of 127.0.0.1 and keep it, not
//                                listening: a connection to it is refused and no
//                                other process can take it      -> "port N"
//   listen refused               the port of "refuse" starts listening -> "port N"
//   fullbacklog                  a TCP listener whose backlog is full -> "port N"
//   accept                       accept one TCP connection (10 s)   -> "ok" / "timeout"
//   send HEX                     send the bytes (UDP: to the last peer) -> "ok" / "err ..."
//   recv                         wait up to 10 s for data           -> "data HEX" / "eof" / "timeout"
//   drain                        read until the end, each wait 10 s -> "eof N" / "timeout N" (N bytes read)
//   close                        close the connection               -> "ok"
// Header-only, so any test program can use it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "ChildWait.h"
#include "EndWithParent.h"

namespace jixtest {

inline const char* kNetPeerScript = R"PY(
import socket, sys, select
conn = None; lst = None; udp_peer = None; held = []; refused = None
def out(s):
    sys.stdout.write(s + "\n"); sys.stdout.flush()
for line in sys.stdin:
    w = line.split()
    if not w: continue
    c = w[0]
    try:
        if c in ("tcp", "udp"):
            conn = socket.socket(socket.AF_INET, socket.SOCK_STREAM if c == "tcp" else socket.SOCK_DGRAM)
            conn.settimeout(10); conn.connect((w[2] if len(w) > 2 else "127.0.0.1", int(w[1]))); out("ok")
        elif c == "refuse":
            refused = socket.socket(); refused.bind(("127.0.0.1", 0))
            out("port %d" % refused.getsockname()[1])
        elif c == "listen" and w[1:] == ["refused"]:
            refused.listen(8); lst = refused
            out("port %d" % lst.getsockname()[1])
        elif c in ("listen", "hold"):
            udp = w[1] == "udp"
            s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM if udp else socket.SOCK_STREAM)
            s.bind((w[2] if len(w) > 2 else "127.0.0.1", int(w[3]) if len(w) > 3 else 0))
            if not udp: s.listen(8)
            if c == "hold": held.append(s)
            elif udp: conn = s
            else: lst = s
            out("port %d" % s.getsockname()[1])
        elif c == "fullbacklog":
            s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(0); held.append(s)
            port = s.getsockname()[1]
            for i in range(3):
                f = socket.socket(); f.setblocking(False)
                try: f.connect(("127.0.0.1", port))
                except BlockingIOError: pass
                held.append(f)
            out("port %d" % port)
        elif c == "accept":
            lst.settimeout(10)
            try: conn, _ = lst.accept(); out("ok")
            except socket.timeout: out("timeout")
        elif c == "send":
            data = bytes.fromhex(w[1]) if len(w) > 1 else b""
            if conn.type == socket.SOCK_DGRAM and udp_peer is not None: conn.sendto(data, udp_peer)
            else: conn.send(data)
            out("ok")
        elif c == "recv":
            r, _, _ = select.select([conn], [], [], 10)
            if not r: out("timeout"); continue
            if conn.type == socket.SOCK_DGRAM:
                data, udp_peer = conn.recvfrom(65536)
            else:
                data = conn.recv(65536)
            out("data " + data.hex() if data else "eof")
        elif c == "drain":
            n = 0; conn.settimeout(10)
            try:
                while True:
                    data = conn.recv(1 << 20)
                    if not data: break
                    n += len(data)
                out("eof %d" % n)
            except socket.timeout: out("timeout %d" % n)
        elif c == "close":
            conn.close(); conn = None; out("ok")
        else:
            out("err unknown")
    except Exception as e:
        out("err " + type(e).__name__)
)PY";

class NetPeer {
public:
  NetPeer() {
    int in[2], outp[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(outp, O_CLOEXEC) != 0) return;
    pid_ = jixtest::forkEndingWithParent();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(outp[1], 1);
      ::execlp("python3", "python3", "-u", "-c", kNetPeerScript, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(outp[1]);
    to_ = in[1];
    from_ = outp[0];
  }
  ~NetPeer() {
    if (to_ >= 0) ::close(to_);
    if (from_ >= 0) ::close(from_);
    if (pid_ > 0) {
      jixtest::endChild(pid_, SIGTERM);
    }
  }
  NetPeer(const NetPeer&) = delete;
  NetPeer& operator=(const NetPeer&) = delete;

  // Sends one command and returns the answer line ("" when the peer did not
  // answer within 30 s).
  std::string ask(const std::string& command) {
    std::string line = command + "\n";
    if (::write(to_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return "";
    std::string answer;
    for (;;) {
      pollfd p{from_, POLLIN, 0};
      if (::poll(&p, 1, 30000) <= 0) return "";
      char c;
      if (::read(from_, &c, 1) != 1) return answer;
      if (c == '\n') return answer;
      answer.push_back(c);
    }
  }
  // The port of a "listen", "hold" or "fullbacklog" answer; 0 when none.
  int askPort(const std::string& command) {
    std::string a = ask(command);
    return a.rfind("port ", 0) == 0 ? std::stoi(a.substr(5)) : 0;
  }

  static std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string h;
    for (unsigned char b : bytes) {
      h.push_back(digits[b >> 4]);
      h.push_back(digits[b & 15]);
    }
    return h;
  }

private:
  pid_t pid_{-1};
  int to_{-1};
  int from_{-1};
};

}  // namespace jixtest
