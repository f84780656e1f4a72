// The program on a sound server: a desktop's (a private PipeWire server
// with its session manager and PulseAudio service, reached through
// PortAudio's ALSA "default" device) or a JACK dummy server, run offscreen
// on the demo production with its remote control on. When the server is
// killed or frozen under it, a termination signal still ends it within two
// seconds, whether the output was playing, resting, or started again by a
// Go after the server went.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ChildProgram.h"
#include "ChildWait.h"
#include "JackServer.h"
#include "PipeWireServer.h"
#include "RemoteShow.h"
#include "SanitizerSlowdown.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

struct tyGoneCase {
  const char* sName;
  bool bJack;                 // a JACK server, else a PipeWire one
  bool bFrozen;               // the server stopped (SIGSTOP) rather than ended
  const char* sCue;           // played before the server goes
  std::chrono::milliseconds before;  // from its Go to the server's end
  const char* sGoAfter;       // a Go once the server has gone, or none
};

void PrintTo(const tyGoneCase& c, std::ostream* os) { *os << c.sName; }

class SoundServerGone : public ::testing::TestWithParam<tyGoneCase> {
protected:
  jixtest::RemoteShow show;
};

TEST_P(SoundServerGone, ATerminationSignalEndsTheProgramWithinTwoSeconds) {
  const tyGoneCase& c = GetParam();
  if (c.bJack && !jacktest::jackdInstalled()) GTEST_SKIP() << "jackd is not installed";
  if (!c.bJack && !pwtest::pipewireInstalled()) GTEST_SKIP() << "PipeWire with its ALSA plug-in is not installed";
  std::optional<pwtest::tyPipeWireServer> pipewire;
  std::optional<jacktest::tyJackServer> jack;
  if (c.bJack) {
    jack.emplace(256);
    ASSERT_TRUE(jack->running()) << jack->whyNotRunning();
  } else {
    pipewire.emplace(48000);
    ASSERT_TRUE(pipewire->running()) << "the private PipeWire server did not start";
  }
  ASSERT_NO_FATAL_FAILURE(show.enableRemoteControl());
  fs::copy(JIX_DEMO_DIR, show.home.path() + "/Demo", fs::copy_options::recursive);
  // No WAV-file device, and a JACK server only when it is the one: the
  // default output is the server's.
  const pid_t pid = show.start(
      JIX_PROGRAM_PATH, show.home.path() + "/Demo/Demo.jix11",
      {{"JIX_AUDIO_FILE", std::nullopt},
       {"JACK_NO_START_SERVER", "1"},
       {"JACK_DEFAULT_SERVER", c.bJack ? jack->name() : "jix-no-server-" + std::to_string(getpid())}});
  ASSERT_NO_FATAL_FAILURE(show.awaitReady(pid));
  if (c.bJack) {
    ASSERT_NE(jixtest::readFile(show.err()).find("on 'JACK'"), std::string::npos) << jixtest::readFile(show.err());
  }
  ASSERT_NO_FATAL_FAILURE(show.oscSend({"/cue/go", "s", c.sCue}));
  std::this_thread::sleep_for(c.before);
  if (c.bFrozen) kill(c.bJack ? jack->pid() : pipewire->serverPid(), SIGSTOP);
  else if (c.bJack) jack->stop();
  else pipewire->stop();
  struct tyThaw {  // a frozen server goes on once the program has ended, to end in its turn
    pid_t pid;
    ~tyThaw() {
      if (pid > 0) kill(pid, SIGCONT);
    }
  } thaw{c.bFrozen ? (c.bJack ? jack->pid() : pipewire->serverPid()) : 0};
  if (c.sGoAfter) {
    std::this_thread::sleep_for(300ms);
    ASSERT_NO_FATAL_FAILURE(show.oscSend({"/cue/go", "s", c.sGoAfter}));
  }
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(jixtest::childRunning(pid)) << jixtest::readFile(show.err());
  const auto t0 = std::chrono::steady_clock::now();
  kill(pid, SIGTERM);
  // A sanitizer build's close-down, its waits for the gone server included,
  // takes that much longer.
  const auto limit = 2s * jixtest::kSanitizerSlowdown;
  const int exitCode = jixtest::waitChildExit(pid, limit);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("%s: the program ended %.2f s after the signal\n", c.sName, took);
  EXPECT_NE(exitCode, -1000) << c.sName << ": still running " << limit.count() << " s after the signal\n"
                             << jixtest::readFile(show.err());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundServerGone,
    ::testing::Values(tyGoneCase{"PipeWireWhilePlaying", false, false, "Q1", 1500ms, nullptr},
                      tyGoneCase{"PipeWireWhileResting", false, false, "Q2", 4000ms, nullptr},
                      tyGoneCase{"PipeWireAfterAGoOnceItWent", false, false, "Q2", 4000ms, "Q5"},
                      tyGoneCase{"PipeWireFrozenWhilePlaying", false, true, "Q1", 1500ms, nullptr},
                      tyGoneCase{"PipeWireFrozenAfterAGo", false, true, "Q2", 4000ms, "Q5"},
                      tyGoneCase{"JackWhilePlaying", true, false, "Q1", 1500ms, nullptr},
                      tyGoneCase{"JackAfterAGoOnceItWent", true, false, "Q2", 4000ms, "Q5"},
                      tyGoneCase{"JackFrozenWhilePlaying", true, true, "Q1", 1500ms, nullptr}),
    [](const ::testing::TestParamInfo<tyGoneCase>& p) { return std::string(p.param.sName); });

}  // namespace
