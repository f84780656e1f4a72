// Timing in a running show, on the real clock: the program run offscreen as
// a user runs it, on a private JACK server, its cues played by Go's, stops
// and a Stop All that a real OSC peer (oscsend) sends, with rests between.
// A time-of-day cue must then sound within a control pass and a period of
// its second of the wall clock, and a cue that starts by itself 500 ms after
// another's end must sound 500 ms after that end, both by the server's own
// clock (a client of the test records our output and stamps each frame with
// the server's time, which the server's lost cycles cannot shift).
#include <gtest/gtest.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "AudioTestSupport.h"
#include "ChildProgram.h"
#include "ChildWait.h"
#include "FreePorts.h"
#include "JackServer.h"
#include "TempHome.h"
#include "platform/net/Net.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int kRate = 48000;
constexpr int kJackPeriod = 256;
// The control pass's beat: a countdown ends at most one pass late.
constexpr double kPassS = 0.020;
// What the program's threads may take to be scheduled on a loaded machine.
constexpr double kSchedulingS = 0.010;
constexpr double kFollowDelayS = 0.5;
// The goal for a cue that follows another's end.
constexpr double kFollowLateS = 0.025;

// Each cue's tone has a level of its own, so that its sound tells which cue
// it is.
struct tyTone {
  const char* sCue;
  float fLevel;
  int nMs;
};
constexpr tyTone kQ1{"Q1", 0.10f, 800}, kQ2{"Q2", 0.20f, 1500}, kA1{"A1", 0.30f, 300}, kQ3{"Q3", 0.15f, 3000},
    kT1{"T1", 0.40f, 300};

double wallNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// Waits until the wall clock stands at fraction f of a second, at least
// `after` seconds on from now.
void sleepToFraction(double after, double f) {
  const double t = wallNow() + after;
  const double target = std::floor(t) + f + (t - std::floor(t) > f ? 1.0 : 0.0);
  std::this_thread::sleep_for(std::chrono::duration<double>(target - wallNow()));
}

// The local time of a whole second of the wall clock, as the editor takes it.
std::string localTimeText(time_t t) {
  tm l{};
  localtime_r(&t, &l);
  char s[16];
  std::snprintf(s, sizeof s, "%02d:%02d:%02d", l.tm_hour, l.tm_min, l.tm_sec);
  return s;
}

std::string cueXml(const tyTone& t, const std::string& sActivation) {
  return std::string("   <Cue>\n      <CueId>") + t.sCue + "</CueId>\n" + sActivation +
         "      <Sub>\n         <SubType>F</SubType>\n         <AudioFile>\n            <FileName>$(Cue)/" + t.sCue +
         ".wav</FileName>\n            <LogicalDev0>Front</LogicalDev0>\n            <DBLevel0>0.0</DBLevel0>\n         </AudioFile>\n      </Sub>\n   </Cue>\n";
}

// What one run of the show gave: how late each of the two cues sounded, and
// for each whether the server kept its cycles whole and on time around it (a
// cycle served late carries its sound at the moment the cycle stood for, so a
// figure next to one says nothing of the program). Each figure is judged
// from a run that kept time around that cue, whatever the server did around
// the other: the show is played again only for a figure no run has judged.
struct tyShowHeard {
  double fLate = 0, fFollow = 0;
  bool bLateJudged = false, bFollowJudged = false;
  int nXruns = 0;
};

class ShowTiming : public ::testing::Test {
protected:
  jixtest::TempHome home;
  std::vector<pid_t> started;
  int nPort = 0;

  void TearDown() override { jixtest::killChildren(started); }
  std::string err() const { return home.path() + "/err.txt"; }
  std::string prod() const { return home.path() + "/Show/Show.jix11"; }

  // The remote-control interface on over UDP, and a production of the tones
  // whose time-of-day cue starts at sTime.
  void prepare(const std::string& sTime) {
    nPort = jixtest::freePort(NET_UDP);
    ASSERT_GT(nPort, 0);
    fs::create_directories(home.config() + "/Orvane");
    std::ofstream(home.config() + "/Orvane/jix11.jixp")
        << "[RAIOptions]\nRAIEnabled = 1\nNetworkProtocol = UDP\nLocalPort = " << nPort << "\n";
    fs::create_directories(home.path() + "/Show");
    for (const tyTone& t : {kQ1, kQ2, kA1, kQ3, kT1})
      audiotest::writeConstWav(home.path() + "/Show/" + t.sCue + ".wav", int64_t{t.nMs} * kRate / 1000, t.fLevel);
    std::ofstream f(prod());
    f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Production>\n   <Head>\n      <Title>timing</Title>\n"
         "      <ProdId>TIM0</ProdId>\n      <Version>11.5.3</Version>\n      <PRLogicalDev0>Front</PRLogicalDev0>\n      <PRNumChans0>2</PRNumChans0>\n"
         "      <TimeProfile0>Show</TimeProfile0>\n      <DefaultTimeProfile>Show</DefaultTimeProfile>\n   </Head>\n"
      << cueXml(kQ1, "") << cueXml(kQ2, "")
      << cueXml(kA1, "      <ActivationMethod>auto</ActivationMethod>\n      <AutoActivateCue>Q2</AutoActivateCue>\n"
                     "      <AutoActivatePosn>end</AutoActivatePosn>\n      <AutoActivateTime>500</AutoActivateTime>\n")
      << cueXml(kQ3, "")
      << cueXml(kT1, "      <ActivationMethod>time</ActivationMethod>\n      <ACTimeProfile0>Show</ACTimeProfile0>\n"
                     "      <ACTimeStart0>" + sTime + "</ACTimeStart0>\n")
      << "</Production>\n";
  }

  pid_t start(const std::string& sServer) {
    jixtest::tyChildStart s;
    s.args = {prod()};
    s.env = {{"JIX_MESSAGEBOX_LOG", std::nullopt}, {"QT_QPA_PLATFORM", "offscreen"}, {"DISPLAY", std::nullopt},
             {"WAYLAND_DISPLAY", std::nullopt},    {"JIX_AUDIO_FILE", std::nullopt},  {"JACK_DEFAULT_SERVER", sServer}};
    s.errFile = err();
    const pid_t pid = jixtest::startChild(JIX_PROGRAM_PATH, s);
    started.push_back(pid);
    return pid;
  }

  void send(const std::vector<std::string>& args) {
    jixtest::tyChildStart s;
    s.args = {"127.0.0.1", std::to_string(nPort)};
    s.args.insert(s.args.end(), args.begin(), args.end());
    const pid_t pid = jixtest::startChild("/usr/bin/oscsend", s);
    ASSERT_EQ(jixtest::waitChild(pid, "oscsend", 20), 0);
  }
  void go(const std::string& sCue) { send({"/cue/go", "s", sCue}); }
  // One run of the show on the server, its figures in h.
  void playShow(const std::string& sServer, tyShowHeard& h);
};

// The frames of the recording where a tone of level f starts (after frames
// of other levels) and where it ends.
struct tyRun {
  int64_t from, to;
};
std::vector<tyRun> runsOf(const jacktest::tyJackRecorder& rec, int64_t frames, float f) {
  std::vector<tyRun> v;
  bool in = false;
  for (int64_t i = 0; i < frames; i++) {
    const bool at = std::fabs(rec.at(i, 0) - f) < 1e-4f;
    if (at && !in) v.push_back({i, i});
    if (at) v.back().to = i + 1;
    in = at;
  }
  return v;
}

void ShowTiming::playShow(const std::string& sServer, tyShowHeard& h) {
  // The time of day 70 s on: the show before it plays into its arming minute.
  const time_t nTimeOfDay = static_cast<time_t>(std::ceil(wallNow())) + 70;
  prepare(localTimeText(nTimeOfDay));
  const pid_t pid = start(sServer);
  ASSERT_TRUE(jixtest::waitForChildText(pid, err(), "jixplay: opened production", 60s)) << jixtest::readFile(err());
  ASSERT_NE(jixtest::readFile(err()).find("on 'JACK'"), std::string::npos) << jixtest::readFile(err());
  for (int i = 0; i < 1500 && !jixtest::udpPortBound(nPort); i++) std::this_thread::sleep_for(20ms);
  ASSERT_TRUE(jixtest::udpPortBound(nPort)) << "the remote-control port " << nPort << " was not opened";
  jacktest::tyJackRecorder rec(1, static_cast<int64_t>(kRate) * 90);
  ASSERT_TRUE(rec.open());
  // The connection is the server's to make, and a slow machine (the thread
  // checker's build) once had it refused at the first asking: asked again.
  bool bLinked = rec.connectTo("jixplay:out_");
  for (int i = 0; i < 50 && !bLinked; ++i) {
    std::this_thread::sleep_for(100ms);
    bLinked = rec.connectTo("jixplay:out_");
  }
  ASSERT_TRUE(bLinked) << "our output ports connected to the recorder within 5 s";
  // The server's clock against the wall clock's, read together.
  const double fWallLessServer = wallNow() - static_cast<double>(jack_get_time()) / 1e6;
  rec.arm();
  // The show, its Go's and stops off the wall clock's seconds.
  std::this_thread::sleep_for(1s);
  go("Q3");
  sleepToFraction(1.0, 0.3);
  send({"/ctrl/stopall"});
  sleepToFraction(1.0, 0.7);
  go("Q1");
  sleepToFraction(2.0, 0.45);
  go("Q2");  // A1 follows its end
  std::this_thread::sleep_for(6s);
  // Into the time-of-day cue's minute: Go's and a stop, each half a second off.
  while (wallNow() < static_cast<double>(nTimeOfDay) - 55) std::this_thread::sleep_for(50ms);
  sleepToFraction(0.0, 0.5);
  go("Q1");
  sleepToFraction(9.0, 0.55);
  go("Q3");
  sleepToFraction(1.0, 0.6);
  send({"/cue/stop", "s", "Q3"});
  while (wallNow() < static_cast<double>(nTimeOfDay) + 1.5) std::this_thread::sleep_for(50ms);
  const int64_t frames = rec.recorded();
  kill(pid, SIGTERM);
  ASSERT_EQ(jixtest::waitChildExit(pid, 30s), 0) << jixtest::readFile(err());
  started.clear();
  const auto wallOf = [&](int64_t f) { return static_cast<double>(rec.frameTimeUs(f)) / 1e6 + fWallLessServer; };
  // A cycle near a judged moment that the server lost, or served more than
  // a period after the start it stamps its frames with. After the frame a
  // figure ends on, only an xrun counts: the server reports one a cycle or
  // so after the cycle it hit; no later cycle moves the figure.
  const int64_t nPeriodUs = int64_t{kJackPeriod} * 1000000 / kRate;
  const auto unsureAround = [&](int64_t from, int64_t to) {
    return rec.xrunBetween(rec.serverFrame(from) - kRate / 4, rec.serverFrame(to) + 4 * kJackPeriod) ||
           rec.servedLateBetween(from - kRate / 4, to + 1, nPeriodUs);
  };

  const std::vector<tyRun> t1 = runsOf(rec, frames, kT1.fLevel);
  ASSERT_EQ(t1.size(), 1u) << "the time-of-day cue sounds once";
  const double fLate = wallOf(t1[0].from) - static_cast<double>(nTimeOfDay);
  const std::vector<tyRun> q2 = runsOf(rec, frames, kQ2.fLevel), a1 = runsOf(rec, frames, kA1.fLevel);
  ASSERT_EQ(q2.size(), 1u);
  ASSERT_EQ(a1.size(), 1u) << "the cue after Q2's end sounds once";
  const double fFollow = wallOf(a1[0].from) - wallOf(q2[0].to) - kFollowDelayS;
  h.nXruns = rec.xruns();
  const bool bLateSure = !unsureAround(t1[0].from, t1[0].from), bFollowSure = !unsureAround(q2[0].to, a1[0].from);
  if (bLateSure && !h.bLateJudged) {
    h.fLate = fLate;
    h.bLateJudged = true;
  }
  if (bFollowSure && !h.bFollowJudged) {
    h.fFollow = fFollow;
    h.bFollowJudged = true;
  }
  std::printf("time of day: %+.1f ms after its second%s; after the end: %+.1f ms after its time%s; cycles the server "
              "lost: %d\n",
              fLate * 1000, bLateSure ? "" : " (cycles lost or late around it: not judged)", fFollow * 1000,
              bFollowSure ? "" : " (cycles lost or late around it: not judged)", h.nXruns);
}

TEST_F(ShowTiming, OnJackATimeOfDayCueAndACueAfterAnEndSoundOnTimeWhateverTheShowDidBefore) {
  if (!jacktest::jackdInstalled()) GTEST_SKIP() << "jackd is not installed";
  jacktest::tyJackServer server(kJackPeriod, kRate);
  ASSERT_TRUE(server.running()) << server.whyNotRunning();
  tyShowHeard h;
  for (int nRun = 0; nRun < 3 && !(h.bLateJudged && h.bFollowJudged); ++nRun) {
    ASSERT_NO_FATAL_FAILURE(playShow(server.name(), h));
  }
  const double period = static_cast<double>(kJackPeriod) / kRate;
  EXPECT_TRUE(h.bLateJudged)
      << "the server lost cycles or served them late around the time-of-day cue in each of 3 runs";
  if (h.bLateJudged) {
    EXPECT_LE(h.fLate, kPassS + period + kSchedulingS) << "within a pass and a period of its second";
    EXPECT_GE(h.fLate, -period);
  }
  EXPECT_TRUE(h.bFollowJudged)
      << "the server lost cycles or served them late around Q2's end and A1 in each of 3 runs";
  if (h.bFollowJudged) {
    EXPECT_LE(h.fFollow, kFollowLateS) << "500 ms after Q2's end";
    EXPECT_GE(h.fFollow, -period);
  }
}

}  // namespace
