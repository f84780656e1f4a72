// Outside control through the show's own servers and the real network
// thread: how soon a network Go (a TCP text command, a remote app's OSC
// request) is rendered, and whether a steady stream of polls over several
// connections is answered completely and in order, with what the network
// thread costs meanwhile. The clients are plain loopback sockets here: the
// figures are the server's.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "JixAudio.h"
#include "LoopbackPorts.h"
#include "RealTimeShow.h"
#include "ShowFixture.h"
#include "control/Network.h"
#include "control/NetworkText.h"
#include "control/RemoteApp.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/net/Net.h"
#include "platform/sys/Sys.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"

namespace {

using Clock = std::chrono::steady_clock;
using showtest::framesOf;
using showtest::kStepFrames;
using showtest::kStepMs;
using showtest::ShowRunner;
using namespace benchshow;

bool sendAll(int fd, const std::string& s) {
  return ::send(fd, s.data(), s.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(s.size());
}

// Whatever arrived, taken and returned.
std::string drain(int fd) {
  std::string s;
  char b[4096];
  ssize_t n;
  while ((n = ::recv(fd, b, sizeof b, 0)) > 0) s.append(b, static_cast<size_t>(n));
  return s;
}

// An OSC 1.0 message of one string argument, written out here.
std::string oscWithString(const std::string& sAddress, const std::string& sArg) {
  auto padded = [](const std::string& s) {
    std::string p = s;
    p.push_back('\0');
    while (p.size() % 4) p.push_back('\0');
    return p;
  };
  return padded(sAddress) + padded(",s") + padded(sArg);
}

constexpr int kGos = 100;

// A show of kGos cues of 40 ms each; nullptr (the error given) when it
// did not load.
std::unique_ptr<ShowRunner> goShow(benchmark::State& state, int nCueCtrlPort) {
  auto show = std::make_unique<ShowRunner>();
  show->addOutput("Front", "1-2");
  const std::string sTone = show->constTone("tone.wav", framesOf(40), 0.5f);
  for (int c = 1; c <= kGos; c++) show->addAudioSub(show->addCue("Q" + std::to_string(c)), {sTone});
  if (nCueCtrlPort > 0) show->addNetworkCueControl(nCueCtrlPort);
  std::string sError;
  if (!show->loadShow(&sError)) {
    state.SkipWithError(sError.c_str());
    return nullptr;
  }
  return show;
}

// Network Go to the first rendered sample, in ms of wall-clock time: from
// the moment the client has written the Go to its socket until the
// rendering of the block that holds the cue's first sample has ended. The
// show runs in real time (blocks of 20 ms rendered as the wall clock
// reaches their end), so the figure holds the network thread's wake on the
// socket, the wait for the main thread's turn and, on average, half a block of
// waiting for the next block: what an operator's remote Go costs on this
// engine. Each cue is heard alone: the next Go is sent once the last has
// ended, at a point of the block drawn at random (a cue's end is seen
// right after a block, and a Go sent then would always wait a whole one).
void runNetworkGos(benchmark::State& state, ShowRunner& show, int fd, const std::function<std::string(int)>& goBytes) {
  runGosToFirstSample(state, show, kGos, [&](int c) { return sendAll(fd, goBytes(c)); }, [fd] { drain(fd); });
}

void BM_TcpTextGoToFirstRenderedSample(benchmark::State& state) {
  for (auto _ : state) {
    const int nPort = freePort();
    auto show = goShow(state, nPort);
    if (!show) return;
    const int fd = connectTo(nPort);
    if (fd < 0) {
      state.SkipWithError("no connection to the show's server");
      return;
    }
    // The connection is attached before the first Go.
    RealTimeShow rt(*show);
    const int n = show->networkCueControlEntry(0);
    rt.until([n] { return n >= 0 && gaNetworkControl[static_cast<size_t>(n)].nClientConnection != 0; }, kWallMs);
    runNetworkGos(state, *show, fd, [](int c) { return "jixgo(\"Q" + std::to_string(c) + "\")\r\n"; });
    ::close(fd);
    show->stopNetwork();
  }
}
BENCHMARK(BM_TcpTextGoToFirstRenderedSample)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RemoteAppGoToFirstRenderedSample(benchmark::State& state) {
  for (auto _ : state) {
    auto show = goShow(state, 0);
    if (!show) return;
    if (!gpOSCBuffer) gpOSCBuffer = static_cast<unsigned char*>(sysAllocateMemory(JIX_NETWORK_BUFFER_SIZE));
    const int nPort = freePortPair();
    grRAIOptions.bRAIEnabled = true;
    grRAIOptions.nNetworkProtocol = NET_TCP;
    grRAIOptions.nLocalPort = nPort;
    if (nPort == 0 || RAI_Init() != 1) {
      state.SkipWithError("the remote-app servers did not open");
      return;
    }
    const int fd = connectTo(nPort);
    if (fd < 0) {
      state.SkipWithError("no connection to the request server");
      return;
    }
    RealTimeShow rt(*show);
    rt.until([] { return grRAI.bAppConnected.load(); }, kWallMs);
    runNetworkGos(state, *show, fd, [](int c) { return oscWithString("/cue/go", "Q" + std::to_string(c)); });
    ::close(fd);
    show->stopNetwork();
  }
}
BENCHMARK(BM_RemoteAppGoToFirstRenderedSample)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- Polls.
// The network thread, found by the first data it hands on.
std::atomic<bool> gbNetworkThreadKnown{false};
pthread_t gNetworkThread;

double threadCpuSeconds(pthread_t t) {
  clockid_t id;
  timespec ts{};
  if (pthread_getcpuclockid(t, &id) != 0 || clock_gettime(id, &ts) != 0) return 0;
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

double processCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// One connection's replies: each is "jixpr 1 hh:mm:ss" with nothing after
// it, so they are read as records of 16 bytes. A reply carries no number of
// its own: in order means each record is whole and its time is not earlier
// than the one before (a day's turn excepted).
struct tyPollLine {
  int fd = -1;
  int64_t nSent = 0;
  int64_t nReplies = 0;
  int64_t nOutOfOrder = 0;
  int nLastSecond = -1;
  std::string sPending;
  void take(const std::string& s) {
    sPending += s;
    size_t i = 0;
    for (; i + 16 <= sPending.size(); i += 16) {
      const std::string r = sPending.substr(i, 16);
      int h = 0, m = 0, sec = 0;
      const bool bForm = r.compare(0, 8, "jixpr 1 ") == 0 && std::sscanf(r.c_str() + 8, "%2d:%2d:%2d", &h, &m, &sec) == 3;
      const int nSecond = h * 3600 + m * 60 + sec;
      if (!bForm || (nLastSecond >= 0 && nSecond < nLastSecond && nLastSecond - nSecond < 43200)) nOutOfOrder++;
      nLastSecond = nSecond;
      nReplies++;
    }
    sPending.erase(0, i);
  }
};

// nConnections connections, each to a cue-control server of its own (a
// server keeps one remote client: a second connection replaces the first,
// and a production has at most four cue-control devices), take turns to
// send one poll each millisecond for nSeconds: 1,000 polls a second in all. Every reply must arrive, in order per connection; the
// network thread's CPU time is given per second of the run.
void BM_PollsOverTcpConnections(benchmark::State& state) {
  const int nConnections = static_cast<int>(state.range(0));
  const int nSeconds = static_cast<int>(state.range(1));
  for (auto _ : state) {
    auto show = std::make_unique<ShowRunner>();
    show->addOutput("Front", "1-2");
    show->addAudioSub(show->addCue("Q1"), {show->constTone("tone.wav", framesOf(40), 0.5f)});
    std::vector<int> ports;
    for (int k = 0; k < nConnections; k++) {
      ports.push_back(freePort());
      show->addNetworkCueControl(ports.back());
    }
    gfnNetworkReceived = [](int nEntry, int nFlag) {
      if (!gbNetworkThreadKnown.load()) {
        gNetworkThread = pthread_self();
        gbNetworkThreadKnown = true;
      }
      processNetworkReceiveBuffer(nEntry, nFlag);
    };
    std::string sError;
    if (!show->loadShow(&sError)) {
      state.SkipWithError(sError.c_str());
      return;
    }
    std::vector<tyPollLine> lines(static_cast<size_t>(nConnections));
    for (int k = 0; k < nConnections; k++) {
      lines[static_cast<size_t>(k)].fd = connectTo(ports[static_cast<size_t>(k)]);
      if (lines[static_cast<size_t>(k)].fd < 0) {
        state.SkipWithError("a connection was refused");
        return;
      }
    }
    RealTimeShow rt(*show);
    // Every server has its client, and the network thread is known by a
    // first poll on each, answered.
    rt.until([&] {
      for (int k = 0; k <= gnLastNetworkControl; k++)
        if (gaNetworkControl[static_cast<size_t>(k)].nClientConnection == 0) return false;
      return true;
    }, kWallMs);
    for (tyPollLine& l : lines) sendAll(l.fd, "jixpoll\r\n");
    rt.until([&] {
      bool bAll = true;
      for (tyPollLine& l : lines) {
        l.take(drain(l.fd));
        bAll = bAll && l.nReplies == 1;
      }
      return bAll;
    }, kWallMs);
    if (!gbNetworkThreadKnown) {
      state.SkipWithError("no poll reached the network thread");
      return;
    }
    for (tyPollLine& l : lines) {
      const int fd = l.fd;
      l = tyPollLine{};
      l.fd = fd;
    }

    std::atomic<bool> bSending{true};
    std::thread clients([&] {
      const auto t0 = Clock::now();
      for (int64_t i = 0; i < int64_t{1000} * nSeconds; i++) {
        std::this_thread::sleep_until(t0 + std::chrono::milliseconds(i));
        tyPollLine& l = lines[static_cast<size_t>(i % nConnections)];
        if (sendAll(l.fd, "jixpoll\r\n")) l.nSent++;
        for (tyPollLine& r : lines) r.take(drain(r.fd));
      }
      // The last replies, given 10 s to arrive.
      const auto tEnd = Clock::now() + std::chrono::seconds(10);
      for (;;) {
        bool bAll = true;
        for (tyPollLine& r : lines) {
          r.take(drain(r.fd));
          bAll = bAll && r.nReplies >= r.nSent;
        }
        if (bAll || Clock::now() > tEnd) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      bSending = false;
    });
    const double cpu0 = threadCpuSeconds(gNetworkThread), proc0 = processCpuSeconds();
    const auto t0 = Clock::now();
    while (bSending) rt.turn();
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = threadCpuSeconds(gNetworkThread) - cpu0, proc = processCpuSeconds() - proc0;
    clients.join();
    int64_t nSent = 0, nLost = 0, nOutOfOrder = 0, nExtra = 0;
    for (tyPollLine& l : lines) {
      nSent += l.nSent;
      nLost += std::max<int64_t>(0, l.nSent - l.nReplies);
      nExtra += std::max<int64_t>(0, l.nReplies - l.nSent) + (l.sPending.empty() ? 0 : 1);
      nOutOfOrder += l.nOutOfOrder;
      ::close(l.fd);
    }
    show->stopNetwork();
    gfnNetworkReceived = processNetworkReceiveBuffer;
    state.counters["polls_sent"] = static_cast<double>(nSent);
    state.counters["lost"] = static_cast<double>(nLost);
    state.counters["out_of_order"] = static_cast<double>(nOutOfOrder);
    state.counters["unexpected_bytes"] = static_cast<double>(nExtra);
    state.counters["net_thread_cpu_ms_per_s"] = cpu * 1000 / wall;
    state.counters["process_cpu_ms_per_s"] = proc * 1000 / wall;
    if (nLost || nOutOfOrder || nExtra) state.SkipWithError("a poll reply was lost, out of order or unexpected");
  }
}
BENCHMARK(BM_PollsOverTcpConnections)->Args({4, 30})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
