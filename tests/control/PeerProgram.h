#pragma once
// Outside programs as peers of the network tests: a program run to its end
// with bytes on its input and its output caught, and python3 scripts that the
// tests write themselves.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ChildWait.h"
#include "TempHome.h"
#include "EndWithParent.h"

namespace peer {

// Runs argv[0] (searched on PATH) with sInput on its standard input; its
// standard output, and whether it ended with exit code 0.
struct tyRun {
  bool bOk = false;
  std::string sOut;
};

inline tyRun run(const std::vector<std::string>& argv, const std::string& sInput = "") {
  tyRun r;
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0) return r;
  if (pipe2(out, O_CLOEXEC) != 0) return r;
  const pid_t pid = jixtest::forkEndingWithParent();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    std::vector<char*> a;
    for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    execvp(a[0], a.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  size_t nWritten = 0;
  bool bInOpen = true;
  if (sInput.empty()) {
    close(in[1]);
    bInOpen = false;
  }
  for (;;) {
    pollfd p[2] = {{out[0], POLLIN, 0}, {bInOpen ? in[1] : -1, POLLOUT, 0}};
    if (poll(p, 2, 60000) <= 0) break;
    if (bInOpen && (p[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n = write(in[1], sInput.data() + nWritten, sInput.size() - nWritten);
      if (n > 0) nWritten += static_cast<size_t>(n);
      if (n <= 0 || nWritten == sInput.size()) {
        close(in[1]);
        bInOpen = false;
      }
    }
    if (p[0].revents & (POLLIN | POLLHUP)) {
      char b[4096];
      const ssize_t n = read(out[0], b, sizeof b);
      if (n <= 0) break;
      r.sOut.append(b, static_cast<size_t>(n));
    }
  }
  if (bInOpen) close(in[1]);
  close(out[0]);
  const int st = jixtest::waitChild(pid, "the peer program " + argv[0], 30);
  r.bOk = st != -1 && WIFEXITED(st) && WEXITSTATUS(st) == 0;
  return r;
}

// A file of the test's own in a fresh folder for temporary files (a test's
// temporary home may change the folder from one test to the next).
inline std::string writeFile(const std::string& sName, const std::string& sText) {
  const std::string sDir = jixtest::makeTempDirUntilExit("jix-peer");
  const std::string sPath = sDir + "/" + sName;
  jixtest::writeFile(sPath, sText);
  return sPath;
}

// A python3 OSC 1.0 decoder: reads messages (one per line, as hex) on its
// input and prints each as address, type tags and the arguments, one per
// line, "i:" decimal, "f:" repr of the float, "s:" the text's bytes as hex;
// a message it cannot read prints "BAD".
inline std::string oscDecoderScript() {
  return writeFile("oscdecode.py", R"PY(
import struct, sys
def text(b, i):
    j = b.index(b'\0', i)
    return b[i:j], (j + 4) & ~3
for line in sys.stdin:
    b = bytes.fromhex(line.strip())
    try:
        addr, i = text(b, 0)
        out = ['a:' + addr.hex()]
        if i < len(b):
            tags, i = text(b, i)
            assert tags[:1] == b','
            out.append('t:' + tags[1:].decode())
            for t in tags[1:].decode():
                if t == 'i':
                    out.append('i:%d' % struct.unpack('>i', b[i:i+4])[0]); i += 4
                elif t == 'f':
                    out.append('f:%r' % struct.unpack('>f', b[i:i+4])[0]); i += 4
                elif t == 's':
                    s, i = text(b, i); out.append('s:' + s.hex())
                else:
                    raise ValueError(t)
        else:
            out.append('t:')
        assert i == len(b), 'length'
        print(' '.join(out))
    except Exception as e:
        print('BAD')
)PY");
}

inline std::string hexOf(const std::string& s) {
  static const char* k = "0123456789abcdef";
  std::string h;
  for (const unsigned char c : s) {
    h += k[c >> 4];
    h += k[c & 15];
  }
  return h;
}

// A python3 client on loopback driven one command a line, which never makes
// the test wait long: "tcp PORT" / "udp PORT" connect (answer "ok" or
// "err ..."), "send HEX" sends ("ok"), "poll" answers "data HEX" with what
// arrived within 50 ms, "none", or "eof" when a TCP peer closed; "close".
class Client {
public:
  Client() {
    const std::string sScript = writeFile("oscclient.py", R"PY(
import socket, sys, select
conn = None
def out(s):
    sys.stdout.write(s + "\n"); sys.stdout.flush()
for line in sys.stdin:
    w = line.split()
    if not w: continue
    try:
        if w[0] in ("tcp", "udp"):
            conn = socket.socket(socket.AF_INET, socket.SOCK_STREAM if w[0] == "tcp" else socket.SOCK_DGRAM)
            conn.settimeout(10); conn.connect(("127.0.0.1", int(w[1]))); out("ok")
        elif w[0] == "send":
            conn.send(bytes.fromhex(w[1]) if len(w) > 1 else b""); out("ok")
        elif w[0] == "poll":
            r, _, _ = select.select([conn], [], [], 0.05)
            if not r: out("none"); continue
            data = conn.recv(65536)
            out("data " + data.hex() if data else "eof")
        elif w[0] == "close":
            conn.close(); conn = None; out("ok")
        else:
            out("err unknown")
    except Exception as e:
        out("err " + type(e).__name__)
)PY");
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    pid_ = jixtest::forkEndingWithParent();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      execlp("python3", "python3", "-u", sScript.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~Client() {
    if (to_ >= 0) close(to_);
    if (from_ >= 0) close(from_);
    jixtest::endChild(pid_, SIGTERM);
  }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // One command and its answer line ("" when none came within 30 s).
  std::string ask(const std::string& sCommand) {
    const std::string sLine = sCommand + "\n";
    if (write(to_, sLine.data(), sLine.size()) != static_cast<ssize_t>(sLine.size())) return "";
    std::string sAnswer;
    for (;;) {
      pollfd p{from_, POLLIN, 0};
      if (poll(&p, 1, 30000) <= 0) return "";
      char c;
      if (read(from_, &c, 1) != 1) return sAnswer;
      if (c == '\n') return sAnswer;
      sAnswer.push_back(c);
    }
  }
  bool connect(const std::string& sProtocol, int nPort) { return ask(sProtocol + " " + std::to_string(nPort)) == "ok"; }
  bool send(const std::string& sBytes) { return ask("send " + hexOf(sBytes)) == "ok"; }
  // What arrived in one poll ("" none); bEof is set when the peer closed.
  std::string poll1(bool* bEof = nullptr) {
    const std::string a = ask("poll");
    if (bEof) *bEof = a == "eof";
    return a.rfind("data ", 0) == 0 ? unhex(a.substr(5)) : std::string();
  }

  static std::string unhex(const std::string& h) {
    std::string s;
    for (size_t i = 0; i + 1 < h.size(); i += 2) s.push_back(static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16)));
    return s;
  }

private:
  pid_t pid_{-1};
  int to_{-1};
  int from_{-1};
};

}  // namespace peer
