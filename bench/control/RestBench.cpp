// A show at rest with its control devices open: the remote-control
// interface (over UDP or TCP, an app connected), a network cue-control
// server with a remote client, a control-send client connected to a peer, a
// MIDI input (the layer's loopback back end), a serial input on a
// pseudo-terminal and a DMX input on a simulated interface, and nothing
// arriving or due. Reported: how often each of the device threads woke a
// second, and the processor share they took, over 20 s of real time. The
// main loop and the control pass are not run here (the program's own rest
// is measured on the program).
#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DMXSim.h"
#include "LoopbackPorts.h"
#include "PtyPair.h"
#include "ShowFixture.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "control/RemoteApp.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/dmx/Dmx.h"
#include "platform/midi/Midi.h"
#include "platform/net/Net.h"
#include "platform/sys/Sys.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"

namespace {

using showtest::framesOf;
using showtest::ShowRunner;
using namespace benchshow;

constexpr int kSpanSeconds = 20;

// A network device's entry of the table on the loopback address: a server
// (role 1) on nPort or a client (role 0) of nPort.
int networkEntry(int nDevType, int nRole, int nPort) {
  const int n = getBlankNetworkControlEntry();
  tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(n)];
  e = grNetworkControlDef;
  e.nUseNetworkControlPtr = -1;  // a connection of its own
  e.bExists = true;
  e.nDevType = nDevType;
  e.nNetworkRole = nRole;
  e.nNetworkProtocol = 0;
  e.sRemoteHost = "127.0.0.1";
  (nRole == 1 ? e.nLocalPort : e.nRemotePort) = nPort;
  return n;
}

struct tyThreadUse {
  long nWaits = 0;
  long nTicks = 0;  // user and system time, in clock ticks
};

// Each thread name's waits (voluntary context switches) and time so far.
std::map<std::string, tyThreadUse> threadUse() {
  std::map<std::string, tyThreadUse> m;
  std::error_code ec;
  for (const auto& t : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::string sName;
    std::getline(std::ifstream(t.path() / "comm"), sName);
    tyThreadUse& u = m[sName];
    std::ifstream status(t.path() / "status");
    for (std::string s; std::getline(status, s);)
      if (s.rfind("voluntary_ctxt_switches:", 0) == 0) u.nWaits += std::stol(s.substr(24));
    std::string sStat;
    std::getline(std::ifstream(t.path() / "stat"), sStat);
    std::istringstream rest(sStat.substr(sStat.rfind(')') + 2));
    std::string f;
    for (int i = 0; i < 11; i++) rest >> f;
    long nUser = 0, nSystem = 0;
    rest >> nUser >> nSystem;
    u.nTicks += nUser + nSystem;
  }
  return m;
}

void BM_RestWithTheControlDevicesOpen(benchmark::State& state) {
  const int nProtocol = static_cast<int>(state.range(0));
  for (auto _ : state) {
    midiLoopbackUse({"Desk"});
    loadArrayMidiDevs();
    initMidiControl();
    dmxsim::useInterfaces({dmxSimDevice("DMX USB PRO", "EN000321")});
    jixtest::PtyPair pty;
    jixtest::useOnlySerialPorts(pty.sSlave);

    auto show = std::make_unique<ShowRunner>();
    show->addOutput("Front", "1-2");
    show->addAudioSub(show->addCue("Q1"), {show->constTone("tone.wav", framesOf(40), 0.5f)});
    show->addMscCueControl(0);
    tyCueCtrlLogicalDev& dmx = grProd.aCueCtrlLogicalDevs[1];
    dmx.sLogicalDev = "C2";
    dmx.nDevType = JIX_DEVTYPE_DMX_IN;
    dmx.nDMXTrgCtrl = 1;
    dmx.aDMXCommand[JIX_DMX_CMD_GO] = 1;
    std::string sError;
    if (!show->loadShow(&sError) || !show->bindMidiCueControl({{"C1", "Desk"}}, &sError) ||
        !show->bindDMXDevices({{"C2", 0, 1}}, &sError)) {
      state.SkipWithError(sError.c_str());
      return;
    }
    if (gnDMXInControlPtr < 0) {
      state.SkipWithError("the DMX input did not open");
      return;
    }
    // The serial input, opened as a load opens it.
    initRS232Control();
    gaRS232Control[0].bRS232In = true;
    gnRS232InState = 1;
    startRS232();
    // The remote-control interface and its app.
    if (!gpOSCBuffer) gpOSCBuffer = static_cast<unsigned char*>(sysAllocateMemory(JIX_NETWORK_BUFFER_SIZE));
    const int nRAIPort = freePortPair(nProtocol);
    grRAIOptions.bRAIEnabled = true;
    grRAIOptions.nNetworkProtocol = nProtocol;
    grRAIOptions.nLocalPort = nRAIPort;
    if (nRAIPort == 0 || RAI_Init() != 1) {
      state.SkipWithError("the remote-app servers did not open");
      return;
    }
    const int nApp = connectTo(nRAIPort, nProtocol == NET_UDP ? SOCK_DGRAM : SOCK_STREAM);
    // A network cue-control server, and a control-send client connected to
    // a peer that listens.
    const int nCueCtrlPort = freePort(NET_TCP);
    const int nPeer = netCreateServer(0, NET_TCP, "127.0.0.1");
    const int nServerEntry = networkEntry(11, 1, nCueCtrlPort);
    const int nSendEntry = networkEntry(7, 0, netServerPort(nPeer));
    const bool bOpened = openNetworkPortIfReqd(nServerEntry, false) == 1 && openNetworkPortIfReqd(nSendEntry, false) == 1;
    const int nRemote = connectTo(nCueCtrlPort, SOCK_STREAM);
    if (!bOpened || nApp < 0 || nRemote < 0) {
      state.SkipWithError("a connection was refused");
      return;
    }
    if (nProtocol == NET_UDP) ::send(nApp, "x", 1, 0);  // the app's first datagram connects it
    // What the connections and the opening brought is served, then the span.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const auto a = threadUse();
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(kSpanSeconds));
    const auto b = threadUse();
    const double dWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double dTick = static_cast<double>(::sysconf(_SC_CLK_TCK));
    double dWaits = 0, dShare = 0;
    for (const auto& [sName, u] : b) {
      // The benchmark's own thread sleeps through the span.
      if (sName.rfind("bench_", 0) == 0) continue;
      const auto it = a.find(sName);
      const tyThreadUse u0 = it == a.end() ? tyThreadUse{} : it->second;
      const double w = static_cast<double>(u.nWaits - u0.nWaits) / dWall;
      const double c = static_cast<double>(u.nTicks - u0.nTicks) / dTick / dWall * 100;
      dWaits += w;
      dShare += c;
      std::string sKey = sName;
      std::replace(sKey.begin(), sKey.end(), ' ', '_');
      state.counters[sKey + "_wakes_per_s"] = w;
      state.counters[sKey + "_core_pct"] = c;
    }
    state.counters["all_wakes_per_s"] = dWaits;
    state.counters["all_core_pct"] = dShare;
    ::close(nApp);
    ::close(nRemote);
    closeRS232();
    gnRS232InState = 0;
    jixtest::forgetSerialPorts();
    show->stopNetwork();
    netClose(nPeer);
    dmxsim::releaseInterfaces();
  }
}
BENCHMARK(BM_RestWithTheControlDevicesOpen)->Arg(NET_UDP)->Arg(NET_TCP)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
