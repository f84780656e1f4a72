#pragma once
// Outside programs as peers of the network tests: a program run to its end
// with bytes on its input and its output caught, and python3 scripts that the
// tests write themselves.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "TempHome.h"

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
  const pid_t pid = fork();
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
  int st = 0;
  waitpid(pid, &st, 0);
  r.bOk = WIFEXITED(st) && WEXITSTATUS(st) == 0;
  return r;
}

// A file of the test's own in a folder made once per test program.
inline std::string writeFile(const std::string& sName, const std::string& sText) {
  static const std::string sDir = jixtest::makeTempDir("jix-peer");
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

}  // namespace peer
