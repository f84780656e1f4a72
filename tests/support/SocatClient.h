#pragma once
// socat as a TCP client on loopback: what the test writes goes to the
// server, what the server sends is read back as it arrives.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "ChildWait.h"
#include "EndWithParent.h"

namespace jixtest {

class SocatClient {
public:
  explicit SocatClient(int nPort) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
      close(in[0]);
      close(in[1]);
      return;
    }
    pid_ = jixtest::forkEndingWithParent();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      const std::string sTo = "TCP:127.0.0.1:" + std::to_string(nPort);
      execlp("socat", "socat", "-", sTo.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
    fcntl(from_, F_SETFL, O_NONBLOCK);
  }
  ~SocatClient() {
    if (to_ >= 0) close(to_);
    if (from_ >= 0) close(from_);
    if (pid_ > 0) {
      jixtest::endChild(pid_, SIGTERM);
    }
  }
  SocatClient(const SocatClient&) = delete;
  SocatClient& operator=(const SocatClient&) = delete;
  // One write to socat, which sends it as it reads it.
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

}  // namespace jixtest
