// The real program run as a user runs it, on a fresh home and without the
// test hook that answers message boxes: no box waits for ever offscreen,
// every box is said on the error output, and a termination signal ends the
// box that is up and closes the program down, with a display or without.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ChildProgram.h"
#include "TempHome.h"
#include "XServer.h"
#include "startup/CommandLine.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class Unattended : public ::testing::Test {
protected:
  jixtest::TempHome home;
  std::vector<pid_t> started;

  void TearDown() override { jixtest::killChildren(started); }

  std::string err(int n) const { return home.path() + "/err" + std::to_string(n) + ".txt"; }
  std::string prefs() const { return home.config() + "/Orvane/jix11.jixp"; }
  std::string show() const { return home.path() + "/Demo/Demo.jix11"; }
  std::string devMaps() const { return home.config() + "/Orvane/DevMaps"; }

  // The demo production as a user has it, in a folder of its own.
  void copyDemo() {
    fs::copy(JIX_DEMO_DIR, home.path() + "/Demo", fs::copy_options::recursive);
    fs::remove(home.path() + "/Demo/Demo.jix11.bak");
  }

  // No audio device on a computer without a sound card: no JACK server (nor
  // one started for the program), and no sound server in the fresh runtime
  // folder.
  jixtest::tyEnvChanges noAudio() const {
    return {{"JIX_AUDIO_FILE", std::nullopt},
            {"JACK_NO_START_SERVER", "1"},
            {"JACK_DEFAULT_SERVER", "jix-no-server-" + std::to_string(getpid())}};
  }
  jixtest::tyEnvChanges wavDevice() const { return {{"JIX_AUDIO_FILE", home.path() + "/heard.wav"}}; }

  // Copy number n of the program, offscreen unless a display is given.
  pid_t start(int n, jixtest::tyEnvChanges env, const std::vector<std::string>& args,
              const std::string& display = "") {
    env.emplace("JIX_MESSAGEBOX_LOG", std::nullopt);
    env.emplace("QT_QPA_PLATFORM", display.empty() ? std::optional<std::string>("offscreen") : std::nullopt);
    env.emplace("DISPLAY", display.empty() ? std::nullopt : std::optional(display));
    env.emplace("WAYLAND_DISPLAY", std::nullopt);
    jixtest::tyChildStart s;
    s.args = args;
    s.env = env;
    s.errFile = err(n);
    const pid_t pid = jixtest::startChild(JIX_PROGRAM_PATH, s);
    started.push_back(pid);
    return pid;
  }

  bool said(int n, const std::string& text, std::chrono::milliseconds limit = 30s) {
    return jixtest::waitForFileText(err(n), text, limit);
  }

  // The device map the program makes on its first opening of the demo (as
  // copy n), with its output's sound card changed for one this computer does
  // not have.
  void makeMapWithAMissingCard(int n) {
    const pid_t pid = start(n, wavDevice(), {show()});
    ASSERT_TRUE(said(n, "jixplay: opened production")) << jixtest::readFile(err(n));
    kill(pid, SIGTERM);
    ASSERT_EQ(jixtest::waitChildExit(pid, 30s), 0) << jixtest::readFile(err(n));
    for (const auto& f : fs::directory_iterator(devMaps())) {
      std::string text = jixtest::readFile(f.path().string());
      const std::string card = "<PhysDev>WAV file</PhysDev>";
      const size_t at = text.find(card);
      ASSERT_NE(at, std::string::npos) << text;
      text.replace(at, card.size(), "<PhysDev>No Such Card</PhysDev>");
      jixtest::writeFile(f.path().string(), text);
    }
  }
};

TEST_F(Unattended, WithoutAnAudioDeviceTheProgramSaysSoAndEnds) {
  copyDemo();
  const auto t0 = std::chrono::steady_clock::now();
  // A computer with a sound card cannot be made to have none.
  if (jixtest::hasSoundCard()) GTEST_SKIP() << "this computer has a sound card";
  const pid_t pid = start(1, noAudio(), {show()});
  EXPECT_EQ(jixtest::waitChildExit(pid, 15s), JIX_EXIT_NO_DISPLAY);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 10s);
  EXPECT_NE(jixtest::readFile(err(1)).find("JIX cannot find any audio devices"), std::string::npos)
      << jixtest::readFile(err(1));
}

TEST_F(Unattended, OnTheWavFileDeviceTheProductionOpensAndItsDeviceMapIsMade) {
  copyDemo();
  const pid_t pid = start(1, wavDevice(), {show()});
  ASSERT_TRUE(said(1, "jixplay: opened production " + show() + " with device map ")) << jixtest::readFile(err(1));
  ASSERT_TRUE(jixtest::waitForFileText(prefs(), "RunState = R"));
  const std::string text = jixtest::readFile(err(1));
  EXPECT_NE(text.find("No Device Map File found for Cue File \"Demo.jix11\""), std::string::npos) << text;
  EXPECT_TRUE(fs::exists(devMaps() + "/Demo_DEM0.jixd"));
  kill(pid, SIGTERM);
  EXPECT_EQ(jixtest::waitChildExit(pid, 30s), 0);
  EXPECT_NE(jixtest::readFile(prefs()).find("RunState = C"), std::string::npos);
}

// The demo with its sound files moved away: the production opens with the
// missing-file locator offered, and nothing waits on it: start-up ends and a
// signal closes the program down.
TEST_F(Unattended, AProductionWithMissingFilesOpensAndNothingWaitsOnTheLocator) {
  copyDemo();
  fs::create_directories(home.path() + "/Demo/moved");
  for (const auto& f : fs::directory_iterator(home.path() + "/Demo"))
    if (f.path().extension() == ".wav") fs::rename(f.path(), home.path() + "/Demo/moved/" + f.path().filename().string());
  const pid_t pid = start(1, wavDevice(), {show()});
  ASSERT_TRUE(said(1, "jixplay: opened production " + show())) << jixtest::readFile(err(1));
  ASSERT_TRUE(jixtest::waitForFileText(prefs(), "RunState = R")) << jixtest::readFile(err(1));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(jixtest::childRunning(pid)) << jixtest::readFile(err(1));
  kill(pid, SIGTERM);
  EXPECT_EQ(jixtest::waitChildExit(pid, 15s), 0) << jixtest::readFile(err(1));
  EXPECT_NE(jixtest::readFile(prefs()).find("RunState = C"), std::string::npos);
}

// A box up during start-up, with a display (where it waits for a click) and
// without one (where a question waits): the signal ends it and the program
// closes down. The devices question asks about the sound card the map names.
TEST_F(Unattended, ASignalWhileAStartUpBoxIsUpClosesTheProgramDown) {
  copyDemo();
  struct {
    const char* what;
    bool display;
    bool missingCard;  // else the first start's box about the new device map
    int signal;
    const char* title;
  } const cases[] = {
      {"question offscreen, SIGTERM", false, true, SIGTERM, "JIX 11"},
      {"question offscreen, SIGINT", false, true, SIGINT, "JIX 11"},
      {"new device map box on a display, SIGTERM", true, false, SIGTERM, "Demo.jix11"},
      {"question on a display, SIGINT", true, true, SIGINT, "JIX 11"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++n;
    fs::remove_all(devMaps());
    fs::remove(prefs());
    if (c.missingCard) makeMapWithAMissingCard(100 + n);
    std::optional<jixtest::PrivateXServer> x;
    if (c.display) {
      x.emplace();
      ASSERT_FALSE(x->display().empty()) << "Xvfb did not start (scripts/install-deps installs it)";
    }
    const pid_t pid = start(n, wavDevice(), {show()}, c.display ? x->display() : "");
    const std::string box = c.missingCard ? "[* Ignore these devices | Try again" : "No Device Map File found";
    ASSERT_TRUE(said(n, box)) << jixtest::readFile(err(n));
    if (c.display)
      ASSERT_NE(x->waitForWindow([&](xcb_window_t w) { return x->property(w, "WM_NAME") == c.title; }), 0u)
          << "the box is not on the display";
    else
      std::this_thread::sleep_for(300ms);  // it waits there
    ASSERT_TRUE(jixtest::childRunning(pid)) << jixtest::readFile(err(n));
    kill(pid, c.signal);
    EXPECT_EQ(jixtest::waitChildExit(pid, 15s), 0) << jixtest::readFile(err(n));
    EXPECT_NE(jixtest::readFile(prefs()).find("RunState = C"), std::string::npos) << jixtest::readFile(prefs());
  }
}

TEST_F(Unattended, ASecondCopyOffscreenSaysSoAndEndsAtOnce) {
  const pid_t first = start(1, wavDevice(), {});
  ASSERT_TRUE(jixtest::waitForFileText(prefs(), "RunState = R")) << jixtest::readFile(err(1));
  EXPECT_TRUE(said(1, "jixplay: no production opened")) << jixtest::readFile(err(1));
  EXPECT_NE(jixtest::readFile(err(1)).find("jixplay <production file>"), std::string::npos)
      << "how to open one";
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t second = start(2, wavDevice(), {});
  EXPECT_EQ(jixtest::waitChildExit(second, 15s), JIX_EXIT_ALREADY_RUNNING);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 5s);
  EXPECT_NE(jixtest::readFile(err(2)).find("An existing instance of JIX is already running"), std::string::npos)
      << jixtest::readFile(err(2));
  EXPECT_TRUE(jixtest::childRunning(first));
  kill(first, SIGTERM);
  EXPECT_EQ(jixtest::waitChildExit(first, 30s), 0);
}

}  // namespace
