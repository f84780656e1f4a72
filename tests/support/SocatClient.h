#pragma once
// Network clients on loopback as outside programs: socat for TCP, and nc
// (netcat) for TCP or UDP, as users test with it. What the test writes goes
// to the program's standard input and so to the server, one write as it is
// read; what the server sends is read back as it arrives.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ChildWait.h"
#include "EndWithParent.h"

namespace jixtest {

// A client program with its standard input and output on pipes.
class PipedClient {
public:
  explicit PipedClient(const std::vector<std::string>& aArgs) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
      close(in[0]);
      close(in[1]);
      return;
    }
    std::vector<char*> argv;
    for (const std::string& s : aArgs) argv.push_back(const_cast<char*>(s.c_str()));
    argv.push_back(nullptr);
    pid_ = jixtest::forkEndingWithParent();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
    fcntl(from_, F_SETFL, O_NONBLOCK);
  }
  ~PipedClient() {
    if (to_ >= 0) close(to_);
    if (from_ >= 0) close(from_);
    if (pid_ > 0) {
      jixtest::endChild(pid_, SIGTERM);
    }
  }
  PipedClient(const PipedClient&) = delete;
  PipedClient& operator=(const PipedClient&) = delete;
  // One write to the client, which sends it as it reads it.
  bool send(const std::string& s) { return write(to_, s.data(), s.size()) == static_cast<ssize_t>(s.size()); }
  // Everything received so far.
  const std::string& received() {
    char b[4096];
    ssize_t n;
    while ((n = read(from_, b, sizeof b)) > 0) sReceived_.append(b, static_cast<size_t>(n));
    return sReceived_;
  }

private:
  pid_t pid_{-1};
  int to_{-1};
  int from_{-1};
  std::string sReceived_;
};

class SocatClient : public PipedClient {
public:
  explicit SocatClient(int nPort) : PipedClient({"socat", "-", "TCP:127.0.0.1:" + std::to_string(nPort)}) {}
};

// nc sends each read of its input as it comes: over UDP one datagram a write.
class NcClient : public PipedClient {
public:
  NcClient(int nPort, bool bUdp)
      : PipedClient(bUdp ? std::vector<std::string>{"nc", "-u", "127.0.0.1", std::to_string(nPort)}
                         : std::vector<std::string>{"nc", "127.0.0.1", std::to_string(nPort)}) {}
};

}  // namespace jixtest
