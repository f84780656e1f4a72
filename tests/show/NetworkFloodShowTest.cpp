// One peer must not starve the others: while a python3 peer floods one of
// the show's cue-control servers with connections or datagrams, a socat
// client of another server has its poll answered at once, and the flooded
// server serves its own client again as soon as the flood has ended.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "FreePorts.h"
#include "ShowFixture.h"
#include "SocatClient.h"
#include "control/Network.h"
#include "control/NetworkText.h"
#include "model/CueCommon.h"
#include "platform/net/Net.h"
#include "playback/WorkerThreads.h"
#include "ChildWait.h"
#include "EndWithParent.h"

namespace {

using jixtest::SocatClient;
using showtest::framesOf;
using showtest::ShowFixture;
using Clock = std::chrono::steady_clock;

const std::regex kPollReply("jixpr 1 [0-2][0-9]:[0-5][0-9]:[0-5][0-9]");
constexpr int kWallMs = 30000;
// What "at once" allows on a loaded machine, beyond ten times what a poll
// takes on this machine with no flood (a sanitizer build runs several times
// slower); a starved port waits until its flood is over.
constexpr int kServedWithinMs = 2000;

using jixtest::freePort;

// A python3 script run as a peer until it ends (or is ended).
class PythonPeer {
public:
  PythonPeer(const std::string& sScript, const std::vector<std::string>& aArgs) {
    pid_ = jixtest::forkEndingWithParent();
    if (pid_ == 0) {
      std::vector<char*> a{const_cast<char*>("python3"), const_cast<char*>("-c"), const_cast<char*>(sScript.c_str())};
      for (const std::string& s : aArgs) a.push_back(const_cast<char*>(s.c_str()));
      a.push_back(nullptr);
      execvp("python3", a.data());
      _exit(127);
    }
  }
  ~PythonPeer() {
    if (pid_ > 0 && !bReaped_) jixtest::endChild(pid_, SIGTERM);
  }
  PythonPeer(const PythonPeer&) = delete;
  PythonPeer& operator=(const PythonPeer&) = delete;
  bool running() {
    if (pid_ <= 0 || bReaped_) return false;
    int st = 0;
    if (waitpid(pid_, &st, WNOHANG) == pid_) {
      bReaped_ = true;
      nExit_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
      return false;
    }
    return true;
  }
  int exitCode() { return running() ? -2 : nExit_; }

private:
  pid_t pid_{-1};
  bool bReaped_{false};
  int nExit_{-1};
};

// Connects and closes again as fast as the system lets it, n times.
const char* const kConnectFlood = R"(
import socket, sys
port, n = int(sys.argv[1]), int(sys.argv[2])
for i in range(n):
    try:
        s = socket.create_connection(('127.0.0.1', port), timeout=10)
        s.close()
    except OSError:
        pass
)";

// Sends datagrams as fast as it can for the seconds given.
const char* const kDatagramFlood = R"(
import socket, sys, time
port, secs = int(sys.argv[1]), float(sys.argv[2])
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
end = time.monotonic() + secs
while time.monotonic() < end:
    try:
        s.sendto(b'flood\r\n', ('127.0.0.1', port))
    except OSError:
        pass
)";

// Two cue-control servers: the flooded one, opened first (the older
// server, which the network thread once served before any other), and a
// TCP text server beside it.
class NetworkFloodShow : public ShowFixture {
protected:
  void openServers(int nFloodedProtocol) {
    nFloodPort_ = freePort(nFloodedProtocol);
    nOtherPort_ = freePort(NET_TCP);
    ASSERT_GT(nFloodPort_, 0);
    ASSERT_GT(nOtherPort_, 0);
    addOutput("Front", "1-2");
    addAudioSub(addCue("Q1"), {constTone("q1.wav", framesOf(2000), 0.5f)});
    nFloodSlot_ = addNetworkCueControl(nFloodPort_, nFloodedProtocol);
    addNetworkCueControl(nOtherPort_);
    // Set before the network thread starts; the entry is known once loaded.
    gfnNetworkReceived = [this](int nEntry, int nFlag) {
      if (nEntry == nFloodEntry_.load()) ++nFloodBlocks_;
      processNetworkReceiveBuffer(nEntry, nFlag);
    };
    load();
    nFloodEntry_ = networkCueControlEntry(nFloodSlot_);
    ASSERT_GE(nFloodEntry_.load(), 0);
    ASSERT_TRUE(stepUntilInRealTime([] { return getThreadState(JIX_THREAD_NETWORK) == JIX_THREAD_STATE_ACTIVE; }, kWallMs));
    const int nIdle = pollAnsweredAfterMs(nOtherPort_);
    ASSERT_GE(nIdle, 0) << "no poll answered without a flood";
    nAtOnceMs_ = kServedWithinMs + 10 * nIdle;
  }
  void TearDown() override {
    stopNetwork();
    gfnNetworkReceived = processNetworkReceiveBuffer;
    ShowFixture::TearDown();
  }
  // The milliseconds until a poll sent now on the port is answered; -1 none.
  int pollAnsweredAfterMs(int nPort) {
    SocatClient client(nPort);
    const auto t0 = Clock::now();
    if (!client.send("jixpoll\r\n")) return -1;
    if (!stepUntilInRealTime([&] { return std::regex_search(client.received(), kPollReply); }, kWallMs)) return -1;
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
  }
  // Steps the show for nMs of real time.
  void waitMs(int nMs) {
    const auto tEnd = Clock::now() + std::chrono::milliseconds(nMs);
    stepUntilInRealTime([&] { return Clock::now() >= tEnd; }, nMs + 1000);
  }
  int nFloodPort_ = 0, nOtherPort_ = 0, nFloodSlot_ = -1;
  int nAtOnceMs_ = kServedWithinMs;
  std::atomic<int> nFloodEntry_{-1};
  std::atomic<int> nFloodBlocks_{0};
};

TEST_F(NetworkFloodShow, AConnectFloodOnOneServerLeavesTheOthersServedAndItselfServesAgainAfter) {
  openServers(NET_TCP);
  PythonPeer flood(kConnectFlood, {std::to_string(nFloodPort_), "5000"});
  waitMs(300);
  ASSERT_TRUE(flood.running()) << "the flood ended before the other server was asked";
  const int nOther = pollAnsweredAfterMs(nOtherPort_);
  EXPECT_GE(nOther, 0);
  EXPECT_LT(nOther, nAtOnceMs_);
  ASSERT_TRUE(stepUntilInRealTime([&] { return !flood.running(); }, 120000));
  EXPECT_EQ(flood.exitCode(), 0);
  const int nFlooded = pollAnsweredAfterMs(nFloodPort_);
  EXPECT_GE(nFlooded, 0);
  EXPECT_LT(nFlooded, nAtOnceMs_);
}

TEST_F(NetworkFloodShow, ADatagramFloodOnOneServerLeavesTheOthersServedWhileItLasts) {
  openServers(NET_UDP);
  PythonPeer flood(kDatagramFlood, {std::to_string(nFloodPort_), "8"});
  ASSERT_TRUE(stepUntilInRealTime([&] { return nFloodBlocks_.load() > 100; }, kWallMs)) << "no flood arrived";
  const int nOther = pollAnsweredAfterMs(nOtherPort_);
  EXPECT_TRUE(flood.running()) << "the flood was over before the poll was answered";
  EXPECT_GE(nOther, 0);
  EXPECT_LT(nOther, nAtOnceMs_);
}

}  // namespace
