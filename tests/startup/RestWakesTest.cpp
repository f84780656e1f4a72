// The program at rest, run offscreen on the WAV-file device as a user runs
// it: with nothing open, and with the demo production open (its cue panels
// filled, nothing playing), its main thread sleeps through whole seconds.
// Nothing is due, so a wake of the main thread is one for nothing: a pass
// that asks it to update panels with nothing new, or a text cursor that
// blinks in a field nobody sees.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ChildProgram.h"
#include "TempHome.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The waits the process's main thread has ended so far (its voluntary
// context switches); -1 when it is gone.
long mainThreadWaits(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status");
  for (std::string sLine; std::getline(status, sLine);)
    if (sLine.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(sLine.substr(24));
  return -1;
}

struct tyRestCase {
  const char* sName;
  bool bDemo;
};

void PrintTo(const tyRestCase& c, std::ostream* os) { *os << c.sName; }

class RestWakes : public ::testing::TestWithParam<tyRestCase> {
protected:
  jixtest::TempHome home;
  std::vector<pid_t> started;
  void TearDown() override { jixtest::killChildren(started); }
  std::string err() const { return home.path() + "/err.txt"; }
  std::string prefs() const { return home.config() + "/Orvane/jix11.jixp"; }
};

TEST_P(RestWakes, TheMainThreadSleepsThroughSecondsAtRest) {
  jixtest::tyChildStart s;
  if (GetParam().bDemo) {
    fs::copy(JIX_DEMO_DIR, home.path() + "/Demo", fs::copy_options::recursive);
    s.args = {home.path() + "/Demo/Demo.jix11"};
  }
  s.env = {{"JIX_AUDIO_FILE", home.path() + "/heard.wav"},
           {"JIX_MESSAGEBOX_LOG", std::nullopt},
           {"QT_QPA_PLATFORM", "offscreen"},
           {"DISPLAY", std::nullopt},
           {"WAYLAND_DISPLAY", std::nullopt}};
  s.errFile = err();
  const pid_t pid = jixtest::startChild(JIX_PROGRAM_PATH, s);
  started.push_back(pid);
  if (GetParam().bDemo)
    ASSERT_TRUE(jixtest::waitForChildText(pid, err(), "jixplay: opened production", 60s)) << jixtest::readFile(err());
  else
    ASSERT_TRUE(jixtest::waitForFileText(prefs(), "RunState = R", 60s)) << jixtest::readFile(err());
  // Past the start-up's own work and the first checks of the control pass.
  std::this_thread::sleep_for(6s);
  const long nBefore = mainThreadWaits(pid);
  std::this_thread::sleep_for(4s);
  const long nAfter = mainThreadWaits(pid);
  ASSERT_GE(nBefore, 0);
  ASSERT_GE(nAfter, 0) << "the program ended: " << jixtest::readFile(err());
  // Woken by the pass's requests and a hidden field's cursor it would wake
  // three times a second, twelve times here; a wake that something else
  // asked for (a device check, the window system) may still come.
  EXPECT_LE(nAfter - nBefore, 3) << "the main thread's wakes in 4 s at rest";
  kill(pid, SIGTERM);
  EXPECT_EQ(jixtest::waitChildExit(pid, 30s), 0) << jixtest::readFile(err());
}

INSTANTIATE_TEST_SUITE_P(NothingOpenAndTheDemo, RestWakes,
                         ::testing::Values(tyRestCase{"NothingOpen", false}, tyRestCase{"TheDemoOpen", true}),
                         [](const ::testing::TestParamInfo<tyRestCase>& i) { return std::string(i.param.sName); });

}  // namespace
