#pragma once
// An outside program as a listening peer for one test: it runs with its
// standard output in a file, the test finds the port it bound in the
// kernel's socket tables and reads what it wrote; it is ended with the
// object. Header-only, so any test program can use it.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildWait.h"
#include "EndWithParent.h"

namespace jixtest {

inline std::string readAll(const std::string& sPath) {
  std::ifstream f(sPath, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// An outside program run for one test, its standard output into a file; it
// is ended with the test.
class PeerProgram {
public:
  PeerProgram(const std::vector<std::string>& argv, const std::string& sOutFile)
      : sOutFile_(sOutFile), sName_(argv[0].substr(0, 15)) {
    pid_ = jixtest::forkEndingWithParent();
    if (pid_ == 0) {
      const int fdOut = ::open(sOutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      const int fdNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
      if (fdOut < 0 || fdNull < 0) ::_exit(126);
      ::dup2(fdNull, 0);
      ::dup2(fdOut, 1);
      ::dup2(fdNull, 2);
      std::vector<char*> a;
      for (const std::string& s : argv) a.push_back(const_cast<char*>(s.c_str()));
      a.push_back(nullptr);
      ::execvp(a[0], a.data());
      ::_exit(127);
    }
  }
  ~PeerProgram() {
    if (pid_ > 0) {
      jixtest::endChild(pid_, SIGTERM);
    }
  }
  PeerProgram(const PeerProgram&) = delete;
  PeerProgram& operator=(const PeerProgram&) = delete;

  // The port the program has bound, read from the kernel's socket tables
  // (a UDP socket, or a TCP socket that listens); 0 when it has bound none
  // within nLimitMs.
  int boundPort(bool bUdp, int nLimitMs = 15000) const {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nLimitMs);
    while (pid_ > 0 && std::chrono::steady_clock::now() < tEnd) {
      // Until the program runs, its sockets are the test's own.
      if (const int n = running() ? portOfSockets(bUdp) : 0; n > 0) return n;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }
  // What the program wrote.
  std::string output() const { return readAll(sOutFile_); }
  // Polls the program's output until fnDone holds of it (up to 15 s of
  // real time); the output at that moment.
  std::string outputWhen(const std::function<bool(const std::string&)>& fnDone) const {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    std::string s = output();
    while (!fnDone(s) && std::chrono::steady_clock::now() < tEnd) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      s = output();
    }
    return s;
  }

private:
  bool running() const {
    std::string sComm;
    std::getline(std::ifstream("/proc/" + std::to_string(pid_) + "/comm"), sComm);
    return sComm == sName_;
  }
  std::set<std::string> socketInodes() const {
    std::set<std::string> a;
    const std::string sDir = "/proc/" + std::to_string(pid_) + "/fd";
    DIR* d = ::opendir(sDir.c_str());
    if (!d) return a;
    while (const dirent* e = ::readdir(d)) {
      char sLink[128] = {};
      const std::string sFd = sDir + "/" + e->d_name;
      const ssize_t n = ::readlink(sFd.c_str(), sLink, sizeof sLink - 1);
      const std::string s(sLink, n > 0 ? static_cast<size_t>(n) : 0);
      if (s.rfind("socket:[", 0) == 0) a.insert(s.substr(8, s.size() - 9));
    }
    ::closedir(d);
    return a;
  }
  int portOfSockets(bool bUdp) const {
    const std::set<std::string> aInodes = socketInodes();
    std::ifstream f(bUdp ? "/proc/net/udp" : "/proc/net/tcp");
    std::string sLine;
    std::getline(f, sLine);  // the heading
    while (std::getline(f, sLine)) {
      std::istringstream in(sLine);
      std::string sNo, sLocal, sRemote, sState, sQueues, sTimer, sRetr, sUid, sTimeout, sInode;
      in >> sNo >> sLocal >> sRemote >> sState >> sQueues >> sTimer >> sRetr >> sUid >> sTimeout >> sInode;
      if (!aInodes.count(sInode) || (!bUdp && sState != "0A")) continue;
      const size_t c = sLocal.find(':');
      if (c != std::string::npos) return static_cast<int>(std::stoul(sLocal.substr(c + 1), nullptr, 16));
    }
    return 0;
  }
  pid_t pid_{-1};
  std::string sOutFile_;
  std::string sName_;  // as the kernel shows it (15 characters at most)
};

// oscdump's line for a message, without its time tag and trailing blanks.
inline std::vector<std::string> oscdumpMessages(const std::string& sOut) {
  std::vector<std::string> a;
  std::istringstream in(sOut);
  std::string sLine;
  while (std::getline(in, sLine)) {
    const size_t n = sLine.find(' ');
    std::string s = n == std::string::npos ? sLine : sLine.substr(n + 1);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    a.push_back(s);
  }
  return a;
}

}  // namespace jixtest
