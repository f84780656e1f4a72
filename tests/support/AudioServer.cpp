/*
 * Runs a python3 script as a child process and talks to it over two pipes: control lines go out on
 * one, an answer line for each comes back on the other. The constructor tries up to five ports and
 * keeps the first on which the child reports that it listens. catchUp() finds this process's own
 * TCP connections to that port, tells the child how many bytes each has written, then watches the
 * kernel's counters until the answers have arrived and been read. The log readers reread the
 * child's whole log file on each call.
 */
#include "AudioServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "ChildWait.h"
#include "FreePorts.h"
#include "TempHome.h"
#include "EndWithParent.h"

namespace jixtest {

namespace {

struct tyConnection {
  int fd;
  int nLocalPort;
};

// This process's TCP connections to the port on 127.0.0.1.
std::vector<tyConnection> connectionsTo(int nPort) {
  std::vector<tyConnection> out;
  std::error_code ec;
  // The listing holds every open descriptor, the listing's own included; those that aren't
  // connected sockets fail getpeername() and are skipped.
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    const int fd = std::atoi(e.path().filename().c_str());
    sockaddr_in peer{}, self{};
    socklen_t n = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &n) != 0 || peer.sin_family != AF_INET ||
        ntohs(peer.sin_port) != nPort || peer.sin_addr.s_addr != htonl(INADDR_LOOPBACK))
      continue;
    int nType = 0;
    n = sizeof nType;
    if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &nType, &n) != 0 || nType != SOCK_STREAM) continue;
    n = sizeof self;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&self), &n) != 0) continue;
    // The local port is what the server sees as its peer's port, so it names the connection to
    // both sides.
    out.push_back({fd, ntohs(self.sin_port)});
  }
  return out;
}

tcp_info tcpInfo(int fd) {
  tcp_info t{};
  socklen_t n = sizeof t;
  if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &t, &n) != 0) t = tcp_info{};
  return t;
}

// The bytes written into the connection so far: those sent (once each) and
// those still waiting to be sent.
uint64_t bytesWritten(int fd) {
  const tcp_info t = tcpInfo(fd);
  // The kernel counts a resent byte again in tcpi_bytes_sent: 120 sent, 20 of them resends, and 30
  // still queued make 130 written.
  return t.tcpi_bytes_sent - t.tcpi_bytes_retrans + t.tcpi_notsent_bytes;
}

int unreadBytes(int fd) {
  int n = 0;
  return ::ioctl(fd, SIOCINQ, &n) == 0 ? n : 0;
}

}  // namespace

// On failure port_ stays 0, which is how a caller can tell that no server runs.
AudioServer::AudioServer(const AudioServerSetup& setup) {
  dir_ = makeTempDir("jix-audioserver");
  if (dir_.empty()) return;
  log_ = dir_ + "/received.log";
  // The empty fourth argument is the port, filled in as args[3] on each try; -u keeps Python from
  // holding back its answers in a buffer.
  std::vector<std::string> args = {"python3", "-u", JIX_AUDIO_SERVER_SCRIPT, "", log_};
  for (const AudioServerInterface& d : setup.aInterfaces) {
    args.push_back("--interface");
    args.push_back(d.sName + ":" + std::to_string(d.nInputs) + ":" + std::to_string(d.nOutputs) + ":" +
                   std::to_string(d.nSampleRate));
  }
  for (const auto& [sKey, n] : {std::pair<const char*, int>{"--inputs", setup.nInputs},
                                {"--outputs", setup.nOutputs}, {"--playbacks", setup.nPlaybacks}}) {
    args.push_back(sKey);
    args.push_back(std::to_string(n));
  }
  // A port that another program takes between the look and the bind makes
  // the server fail: the next free port is tried.
  for (int nTry = 0; nTry < 5 && port_ == 0; ++nTry) {
    const int nPort = freePortPair(0);
    if (nPort <= 0) continue;
    args[3] = std::to_string(nPort);
    int aIn[2], aOut[2];
    // Close-on-exec keeps the original pipe ends out of the python program; the copies dup2()
    // makes on 0 and 1 don't carry the flag and stay open.
    if (::pipe2(aIn, O_CLOEXEC) != 0) return;
    if (::pipe2(aOut, O_CLOEXEC) != 0) return;
    pid_ = jixtest::forkEndingWithParent();
    if (pid_ == 0) {
      ::dup2(aIn[0], 0);
      ::dup2(aOut[1], 1);
      std::vector<char*> argv;
      for (std::string& s : args) argv.push_back(s.data());
      argv.push_back(nullptr);
      ::execvp("python3", argv.data());
      ::_exit(127);
    }
    ::close(aIn[0]);
    ::close(aOut[1]);
    in_ = ::fdopen(aIn[1], "w");
    fromFd_ = aOut[0];
    std::string sLine;
    if (readLineWithin(fromFd_, sFromRest_, sLine, 30000) && sLine.rfind("listening ", 0) == 0) {
      port_ = nPort;
    } else {
      // Clears the child, pipes and leftover text of this try, so that the next one starts afresh.
      stop();
    }
  }
}

AudioServer::~AudioServer() {
  // The server ends first, as its log lies in the folder removed next.
  stop();
  std::error_code ec;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

void AudioServer::stop() {
  endChild(pid_, SIGTERM);
  pid_ = -1;
  if (in_) std::fclose(in_);
  if (fromFd_ >= 0) ::close(fromFd_);
  // The destructor calls stop() again after an explicit one; without these resets it would close
  // the stream and descriptor twice.
  in_ = nullptr;
  fromFd_ = -1;
  sFromRest_.clear();
}

std::string AudioServer::control(const std::string& sLine) {
  if (!in_ || fromFd_ < 0) return "";
  std::fputs((sLine + "\n").c_str(), in_);
  // A stream on a pipe is buffered, so without the flush the line would stay here while the wait
  // below ran out.
  std::fflush(in_);
  // "done" (with what was asked for): the server has taken it. A sync waits
  // up to 10 s in the server itself.
  std::string s;
  if (!readLineWithin(fromFd_, sFromRest_, s, 30000)) {
    ADD_FAILURE() << "the audio server did not answer \"" << sLine << "\" within 30 s";
    return "";
  }
  return s;
}

std::string AudioServer::catchUp(int nLimitMs) {
  const std::vector<tyConnection> conns = connectionsTo(port_);
  if (conns.empty()) return "";
  std::string sAsk = "sync";
  // The count is taken now; bytes written after this are not waited for. A connection from local
  // port 51000 with 130 bytes written adds " 51000:130".
  for (const tyConnection& c : conns) sAsk += " " + std::to_string(c.nLocalPort) + ":" + std::to_string(bytesWritten(c.fd));
  std::istringstream answer(control(sAsk));
  std::string sWord;
  if (!(answer >> sWord) || sWord != "done") return "the audio server did not answer " + sAsk;
  std::vector<std::pair<int, uint64_t>> aExpected;  // fd, bytes the server sent on it
  for (const tyConnection& c : conns) {
    if (!(answer >> sWord)) return "the audio server's answer to " + sAsk + " is short";
    // Answers are matched to connections by position, not by port; "51000:2048" gives "2048".
    const std::string sSent = sWord.substr(sWord.find(':') + 1);
    if (sSent == "gone") continue;
    if (sSent == "late") return "the audio server has not received all that port " + std::to_string(c.nLocalPort) + " sent";
    aExpected.emplace_back(c.fd, std::stoull(sSent));
  }
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nLimitMs);
  for (const auto& [fd, nSent] : aExpected) {
    // Both tests are needed: the first shows that the bytes reached this process's socket, the
    // second that the program has taken them out of it.
    while (tcpInfo(fd).tcpi_bytes_received < nSent || unreadBytes(fd) > 0) {
      if (std::chrono::steady_clock::now() > tEnd)
        return "the audio server's answers were not read: " + std::to_string(tcpInfo(fd).tcpi_bytes_received) + " of " +
               std::to_string(nSent) + " bytes arrived, " + std::to_string(unreadBytes(fd)) + " unread";
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  return "";
}

std::string AudioServer::log() const { return log_.empty() ? "" : readFile(log_); }

std::vector<std::string> AudioServer::commands() const {
  std::vector<std::string> out;
  std::istringstream in(log());
  std::string s;
  while (std::getline(in, s)) {
    if (s.rfind("# ", 0) == 0) continue;
    // Cuts at the first "; " only: "a 1; b; c" becomes "a 1".
    const size_t k = s.find("; ");
    out.push_back(k == std::string::npos ? s : s.substr(0, k));
  }
  return out;
}

// nFrom counts in commands(), "get chan" lines included, so take it from commands().size(); past
// the end gives an empty list.
std::vector<std::string> AudioServer::commandsSince(size_t nFrom) const {
  const std::vector<std::string> all = commands();
  std::vector<std::string> out;
  for (size_t i = nFrom; i < all.size(); ++i)
    if (all[i].rfind("get chan ", 0) != 0) out.push_back(all[i]);
  return out;
}

bool AudioServer::waitForLog(const std::string& sPart, int nLimitMs) const {
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nLimitMs);
  while (std::chrono::steady_clock::now() < tEnd) {
    if (log().find(sPart) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // One last look catches text that came during the final sleep, and makes a limit of 0 a single
  // check.
  return log().find(sPart) != std::string::npos;
}

}  // namespace jixtest
