// The program run offscreen, as without a display, while eight cues play:
// nobody can see its windows, so nothing is drawn and its main thread does
// not wake on a beat of its own; and the read-ahead of its compressed files
// wakes as often as their blocks need, not every few blocks of each. Counted
// in the switches the kernel gives each thread of the running program.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "AudioTestSupport.h"
#include "ChildProgram.h"
#include "ChildWait.h"
#include "FreePorts.h"
#include "TempHome.h"
#include "platform/net/Net.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int kRate = 48000;
constexpr int kCues = 8;
constexpr int kFileSeconds = 30;
constexpr double kToneLevel = 0.1, kDBLevel = -12.0;
constexpr auto kWatch = 4s;
// A few wakes a second are the program's own chores (the focus check, a
// request from the remote-control interface): far from a turn every 10 ms.
constexpr double kMainWakesAtMost = 5;
// Four rings, each woken about when half of it has been read (a quarter of
// a second at this rate), or fewer when one wake serves them all.
constexpr double kDecoderWakesAtMost = 20;

// The process whose program file is the program itself (not its first stage).
pid_t programOf(pid_t pid) {
  for (int i = 0; i < 200; i++) {
    std::error_code ec;
    if (fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec).filename() == "jixplay" &&
        fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec).parent_path().filename() == "jixplay")
      return pid;
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    pid_t child = 0;
    if (children >> child && child > 0) return child;
    std::this_thread::sleep_for(10ms);
  }
  return pid;
}

// Each thread's name and voluntary switches (the times it went to sleep).
std::map<int, std::pair<std::string, long>> threadSwitches(pid_t pid) {
  std::map<int, std::pair<std::string, long>> m;
  const std::string dir = "/proc/" + std::to_string(pid) + "/task";
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const int tid = std::atoi(e.path().filename().c_str());
    std::string name;
    std::getline(std::ifstream(e.path() / "comm"), name);
    std::ifstream st(e.path() / "status");
    long n = -1;
    for (std::string line; std::getline(st, line);)
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) n = std::atol(line.c_str() + 24);
    m[tid] = {name, n};
  }
  return m;
}

class OffscreenPlay : public ::testing::Test {
protected:
  jixtest::TempHome home;
  std::vector<pid_t> started;
  int nPort = 0;
  void TearDown() override { jixtest::killChildren(started); }
  std::string err() const { return home.path() + "/err.txt"; }
};

TEST_F(OffscreenPlay, WhileEightCuesPlayNothingWakesToDrawAndTheReadAheadWakesAsItsBlocksNeed) {
  nPort = jixtest::freePort(NET_UDP);
  ASSERT_GT(nPort, 0);
  fs::create_directories(home.config() + "/Orvane");
  // The outputs with mixers, as on JACK: the compressed files are decoded
  // ahead of the render.
  std::ofstream(home.config() + "/Orvane/jix11.jixp")
      << "[RAIOptions]\nRAIEnabled = 1\nNetworkProtocol = UDP\nLocalPort = " << nPort
      << "\n[AudioDriverBASS]\nUseBASSMixer = 1\n";
  const std::string dir = home.path() + "/Show/";
  fs::create_directories(dir);
  // Half the cues' files are 16-bit WAVs, half FLAC made from them.
  std::string cues;
  for (int n = 1; n <= kCues; n++) {
    const std::string wav = dir + "t" + std::to_string(n) + ".wav";
    const double hz = 220.0 * (1 + 0.25 * n);
    audiotest::writePcmWav(wav, kRate, 16, int64_t{kFileSeconds} * kRate, 2,
                           [&](int64_t i, int) { return kToneLevel * std::sin(2 * M_PI * hz * static_cast<double>(i) / kRate); });
    std::string file = "t" + std::to_string(n) + ".wav";
    if (n % 2 == 0) {
      file = "t" + std::to_string(n) + ".flac";
      ASSERT_TRUE(audiotest::runFfmpeg({"-i", wav, dir + file}));
    }
    cues += "   <Cue>\n      <CueId>Q" + std::to_string(n) +
            "</CueId>\n      <Sub>\n         <SubType>F</SubType>\n         <AudioFile>\n            <FileName>$(Cue)/" +
            file + "</FileName>\n            <LogicalDev0>Front</LogicalDev0>\n            <DBLevel0>-12.0</DBLevel0>\n"
                   "         </AudioFile>\n      </Sub>\n   </Cue>\n";
  }
  std::ofstream(dir + "Eight.jix11")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Production>\n   <Head>\n      <Title>eight</Title>\n"
         "      <ProdId>EGT0</ProdId>\n      <Version>11.5.3</Version>\n      <PRLogicalDev0>Front</PRLogicalDev0>\n"
         "      <PRNumChans0>2</PRNumChans0>\n   </Head>\n"
      << cues << "</Production>\n";
  jixtest::tyChildStart s;
  s.args = {dir + "Eight.jix11"};
  s.env = {{"JIX_MESSAGEBOX_LOG", std::nullopt}, {"QT_QPA_PLATFORM", std::nullopt}, {"DISPLAY", std::nullopt},
           {"WAYLAND_DISPLAY", std::nullopt},    {"JIX_AUDIO_FILE", home.path() + "/heard.wav"}};
  s.errFile = err();
  const pid_t pid = jixtest::startChild(JIX_PROGRAM_PATH, s);
  started.push_back(pid);
  ASSERT_TRUE(jixtest::waitForChildText(pid, err(), "jixplay: opened production", 60s)) << jixtest::readFile(err());
  ASSERT_NE(jixtest::readFile(err()).find("running offscreen"), std::string::npos) << jixtest::readFile(err());
  for (int i = 0; i < 1500 && !jixtest::udpPortBound(nPort); i++) std::this_thread::sleep_for(20ms);
  ASSERT_TRUE(jixtest::udpPortBound(nPort)) << "the remote-control port " << nPort << " was not opened";
  for (int n = 1; n <= kCues; n++) {
    jixtest::tyChildStart o;
    o.args = {"127.0.0.1", std::to_string(nPort), "/cue/go", "s", "Q" + std::to_string(n)};
    ASSERT_EQ(jixtest::waitChild(jixtest::startChild("/usr/bin/oscsend", o), "oscsend", 20), 0);
  }
  std::this_thread::sleep_for(1500ms);  // every cue under way
  const pid_t prog = programOf(pid);
  const auto before = threadSwitches(prog);
  const auto t0 = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(kWatch);
  const auto after = threadSwitches(prog);
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  double main = -1, decoder = 0;
  for (const auto& [tid, t] : after) {
    const auto b = before.find(tid);
    if (b == before.end()) continue;
    const double perSecond = static_cast<double>(t.second - b->second.second) / secs;
    std::printf("%-16s wakes %.1f a second\n", t.first.c_str(), perSecond);
    if (tid == prog) main = perSecond;
    if (t.first == "audio decoder") decoder = perSecond;
  }
  EXPECT_GE(main, 0) << "the main thread was found";
  EXPECT_LE(main, kMainWakesAtMost) << "the main thread wakes for nothing it has to draw";
  EXPECT_LE(decoder, kDecoderWakesAtMost) << "the read-ahead wakes as its blocks need";
  kill(pid, SIGTERM);
  ASSERT_EQ(jixtest::waitChildExit(pid, 30s), 0) << jixtest::readFile(err());
  // The eight cues played all the while: their tones sum to their level.
  const audiotest::tyWav w = audiotest::readWav(home.path() + "/heard.wav");
  const int64_t to = w.frames() - kRate / 2, from = to - kRate * 4;
  ASSERT_GT(from, 0);
  double sum = 0;
  for (int64_t f = from; f < to; f++) sum += static_cast<double>(w.at(f, 0)) * w.at(f, 0);
  const double rms = std::sqrt(sum / static_cast<double>(to - from));
  const double each = kToneLevel * std::pow(10.0, kDBLevel / 20);
  EXPECT_NEAR(rms, std::sqrt(kCues / 2.0) * each, 0.1 * std::sqrt(kCues / 2.0) * each) << "eight tones heard";
}

}  // namespace
