#pragma once
// The real program run offscreen on a production, its remote-control
// interface on over UDP on a free port, as the timing tests drive it: a
// fresh home, the production in a folder of its own, its error output in a
// file.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ChildProgram.h"
#include "ChildWait.h"
#include "FreePorts.h"
#include "TempHome.h"
#include "platform/net/Net.h"

namespace jixtest {

class RemoteShow {
public:
  TempHome home;
  std::vector<pid_t> started;
  int nPort = 0;

  ~RemoteShow() { killChildren(started); }
  std::string err() const { return home.path() + "/err.txt"; }

  // The remote-control interface on, over UDP on a free port.
  void enableRemoteControl() {
    nPort = freePort(NET_UDP);
    ASSERT_GT(nPort, 0);
    std::filesystem::create_directories(home.config() + "/Orvane");
    std::ofstream(home.config() + "/Orvane/jix11.jixp")
        << "[RAIOptions]\nRAIEnabled = 1\nNetworkProtocol = UDP\nLocalPort = " << nPort << "\n";
  }

  // The program offscreen on the production file.
  pid_t start(const std::string& sProgram, const std::string& sProduction, tyEnvChanges env) {
    env.emplace("JIX_MESSAGEBOX_LOG", std::nullopt);
    env.emplace("QT_QPA_PLATFORM", "offscreen");
    env.emplace("DISPLAY", std::nullopt);
    env.emplace("WAYLAND_DISPLAY", std::nullopt);
    tyChildStart s;
    s.args = {sProduction};
    s.env = env;
    s.errFile = err();
    const pid_t pid = startChild(sProgram, s);
    started.push_back(pid);
    return pid;
  }

  // Until the production is open and the interface takes datagrams.
  void awaitReady(pid_t pid) {
    using namespace std::chrono_literals;
    ASSERT_TRUE(waitForChildText(pid, err(), "jixplay: opened production", 60s)) << readFile(err());
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (!udpPortBound(nPort) && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(udpPortBound(nPort)) << "the remote-control port " << nPort << " was not opened";
  }

  // An OSC message sent by a peer (oscsend): the path and its typed arguments.
  void oscSend(const std::vector<std::string>& message) {
    tyChildStart s;
    s.args = {"127.0.0.1", std::to_string(nPort)};
    s.args.insert(s.args.end(), message.begin(), message.end());
    const pid_t pid = startChild("/usr/bin/oscsend", s);
    ASSERT_EQ(waitChild(pid, "oscsend", 20), 0);
  }

  void stop(pid_t pid) {
    kill(pid, SIGTERM);
    ASSERT_EQ(waitChildExit(pid, std::chrono::seconds(30)), 0) << readFile(err());
  }
};

}  // namespace jixtest
