#pragma once
// An X32 mixing console as a real peer of the network tests: a python3
// process on loopback UDP (header-only, so any test program can use it).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ChildWait.h"
#include "EndWithParent.h"
#include "platform/net/Net.h"

namespace jixtest {

// An X32 console on loopback UDP, written here in python3: it prints "port N",
// then one line per message it receives ("ADDRESS" or "ADDRESS ,TAGS ARGS"),
// and answers every query without arguments as a console does: "/info" with
// its version strings, a name query with ",s" and the name (empty when none
// is set). Addresses given after "--silent" are never answered; those given
// after "--late" (before any "--silent") are answered only when the next
// name query comes, just ahead of its own answer, as a console answering
// after the wait for it has ended. The sender
// of the last "/xremote" is its subscriber: the line "press N V" on its
// input sends it user button N's message with the value V (1 pressed, 0
// released) and answers "pressed N V" ("no subscriber" before one came).
// After a "/hello" it hears only the sender of that message.
inline const char* kX32ConsoleScript = R"PY(
import select, socket, struct, sys
names = {}; silent = set(); args = sys.argv[1:]
if "--silent" in args:
    k = args.index("--silent"); silent = set(args[k + 1:]); args = args[:k]
late = set(); held = []
if "--late" in args:
    k = args.index("--late"); late = set(args[k + 1:]); args = args[:k]
for i in range(0, len(args) - 1, 2): names[args[i]] = args[i + 1]
def pad(b): return b + b"\0" * (4 - len(b) % 4)
def msg(addr, tags, *vals):
    out = pad(addr.encode()) + pad(("," + tags).encode())
    for t, v in zip(tags, vals):
        out += pad(v.encode()) if t == "s" else struct.pack(">i", v)
    return out
def text(b, i):
    j = b.find(b"\0", i)
    if j < 0: j = len(b)
    return b[i:j].decode("latin-1"), (j // 4 + 1) * 4
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0))
print("port %d" % s.getsockname()[1], flush=True)
subscriber = None; heard_only = None; watch = [s, sys.stdin]
while True:
    ready, _, _ = select.select(watch, [], [])
    if sys.stdin in ready:
        cmd = sys.stdin.readline().split()
        if not cmd: watch = [s]
        elif cmd[0] == "press" and subscriber is None: print("no subscriber", flush=True)
        elif cmd[0] == "press":
            s.sendto(msg("/-stat/userpar/%02d/value" % int(cmd[1]), "i", int(cmd[2])), subscriber)
            print("pressed %s %s" % (cmd[1], cmd[2]), flush=True)
    if s not in ready: continue
    data, peer = s.recvfrom(65536)
    if heard_only is not None and peer != heard_only: continue
    addr, i = text(data, 0); line = addr
    if addr == "/hello": heard_only = peer; print("/hello", flush=True); continue
    tags = ""
    if i < len(data) and data[i:i + 1] == b",":
        tags, i = text(data, i); tags = tags[1:]
        line += " ," + tags
        for t in tags:
            if t == "i": line += " %d" % struct.unpack(">i", data[i:i + 4])[0]; i += 4
            elif t == "f": line += " %g" % struct.unpack(">f", data[i:i + 4])[0]; i += 4
            elif t == "s": v, i = text(data, i); line += " " + v
    print(line, flush=True)
    if addr == "/xremote": subscriber = peer
    if tags or addr in silent or addr == "/mark": continue
    if addr == "/info": s.sendto(msg("/info", "ssss", "V2.07", "osc-server", "X32", "4.06"), peer)
    elif addr.endswith("/name"):
        for h in held: s.sendto(h, peer)
        held = []; out = msg(addr, "s", names.get(addr, ""))
        if addr in late: held.append(out)
        else: s.sendto(out, peer)
)PY";

class X32Console {
public:
  explicit X32Console(const std::vector<std::string>& aArg = {}) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    std::vector<char*> argv{const_cast<char*>("python3"), const_cast<char*>("-u"), const_cast<char*>("-c"),
                            const_cast<char*>(kX32ConsoleScript)};
    for (const std::string& a : aArg) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_ = jixtest::forkEndingWithParent();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::execvp("python3", argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    to_ = in[1];
    from_ = out[0];
    const std::string sFirst = line();
    if (sFirst.rfind("port ", 0) == 0) nPort_ = std::stoi(sFirst.substr(5));
  }
  ~X32Console() {
    if (nConnection_ != 0) netClose(nConnection_);
    if (to_ >= 0) ::close(to_);
    if (from_ >= 0) ::close(from_);
    if (pid_ > 0) {
      jixtest::endChild(pid_, SIGTERM);
    }
  }
  X32Console(const X32Console&) = delete;
  X32Console& operator=(const X32Console&) = delete;

  // A UDP connection to the console through the socket layer. From then on
  // the console hears this connection alone: a datagram that another program
  // sends to a port the system has handed out again is not taken as sent here.
  int connect() {
    if (nPort_ <= 0 || nConnection_ != 0) return nConnection_;
    nConnection_ = netOpenClient("127.0.0.1", nPort_, NET_UDP, 2000);
    static const char kHello[8] = {'/', 'h', 'e', 'l', 'l', 'o', 0, 0};
    if (nConnection_ == 0 || netSend(nConnection_, kHello, 8) != 8) return nConnection_;
    for (std::string s = line(); !s.empty() && s != "/hello"; s = line()) {
    }
    return nConnection_;
  }
  // Presses (nValue 1) or releases (0) user button nButton: the console sends
  // the button's message to its subscriber and prints its answer line among
  // the others (linesUntil reads them).
  bool press(int nButton, int nValue = 1) {
    const std::string s = "press " + std::to_string(nButton) + " " + std::to_string(nValue) + "\n";
    return ::write(to_, s.data(), s.size()) == static_cast<ssize_t>(s.size());
  }
  int port() const { return nPort_; }
  // The lines the console printed until one for which fnLast holds (that
  // line included), up to 30 s; "(console silent)" ends them when none came.
  template <class F>
  std::vector<std::string> linesUntil(F fnLast) {
    std::vector<std::string> a;
    for (;;) {
      const std::string s = line();
      if (s.empty()) return a.push_back("(console silent)"), a;
      a.push_back(s);
      if (fnLast(s)) return a;
    }
  }
  // Everything the console received since the last call: a marker goes out
  // on the same connection after it, and the lines are read up to it.
  std::vector<std::string> received() {
    std::vector<std::string> a;
    static const char kMark[8] = {'/', 'm', 'a', 'r', 'k', 0, 0, 0};
    const int nSent = nConnection_ == 0 ? -2 : netSend(nConnection_, kMark, 8);
    if (nSent != 8) return {"(marker not sent: " + std::to_string(nSent) + " on " + std::to_string(nConnection_) + ")"};
    for (;;) {
      const std::string s = line();
      if (s == "/mark") return a;
      if (s.empty()) return a.push_back("(console silent)"), a;
      a.push_back(s);
    }
  }

private:
  std::string line() {
    std::string s;
    for (;;) {
      pollfd p{from_, POLLIN, 0};
      if (::poll(&p, 1, 30000) <= 0) return s;
      char c;
      if (::read(from_, &c, 1) != 1) return s;
      if (c == '\n') return s;
      s.push_back(c);
    }
  }
  pid_t pid_{-1};
  int to_{-1};
  int from_{-1};
  int nPort_{0};
  int nConnection_{0};
};

}  // namespace jixtest
