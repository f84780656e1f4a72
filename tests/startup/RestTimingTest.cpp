// Timing after a rest, on the real clock: the program run offscreen on the
// demo production as a user runs it, its cues played by Go's that a real OSC
// peer (oscsend) sends to the remote-control interface. The doorbell (Q5)
// sounds at its Go and the chime (Q6) counts down 5 s first. The reference
// is a Go on the beat: of two, one right after start and one a second
// after its sound, the one that took the least from its send to its sound
// (a loaded machine can only make a Go later, and one late reference would
// shift every other Go's figure). The same Go's and countdowns after
// rests of several seconds, while the control pass and the main loop wait
// and the outputs are quiet, must sound where the reference says, against
// the wall clock: on the WAV-file device (in the file) and on a JACK dummy
// server (as a client of the test records our output, stamping the Go's
// and the sound on the server's frame clock, which the recording cannot
// lose; a Go during which the server had an xrun is not judged).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AudioTestSupport.h"
#include "ChildProgram.h"
#include "ChildWait.h"
#include "JackServer.h"
#include "RemoteShow.h"
#include "SanitizerSlowdown.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRate = 48000;
constexpr int kJackPeriod = 256;
constexpr int kEngineBlock = 256;    // the most frames the WAV-file device renders at a time
constexpr double kCountdownS = 5.0;  // the chime's countdown in the demo
// Long enough for every thread and output to come to rest, and off the
// whole second: the control pass at rest makes its own passes a second
// apart, so a time one of them left behind would be half a second old.
constexpr auto kRest = 5500ms;
// The control pass ends a countdown on its beat, up to one pass late.
constexpr double kPassBeatS = 0.020;
// What the program's threads may take to be scheduled on a loaded machine
// between the peer's send and the start, beyond what the reference took.
constexpr double kSchedulingS = 0.030;

// A Go as the peer sent it: the peer ran from `before` to `after`, so the
// datagram left at some moment in between.
struct tyGo {
  std::string sCue;
  double before = 0, after = 0;
  bool bReference = false;
  double mid() const { return (before + after) / 2; }
  double halfWidth() const { return (after - before) / 2; }
};

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The first frame of every sound: a sample above -80 dBFS after at least
// half a second below it.
std::vector<int64_t> onsets(const std::function<float(int64_t)>& sample, int64_t frames, int rate) {
  std::vector<int64_t> out;
  const int64_t quiet = rate / 2;
  int64_t run = quiet;
  for (int64_t f = 0; f < frames; f++) {
    if (std::fabs(sample(f)) > 1e-4f) {
      if (run >= quiet) out.push_back(f);
      run = 0;
    } else {
      run++;
    }
  }
  return out;
}

class RestTiming : public ::testing::Test {
protected:
  jixtest::RemoteShow show;
  Clock::time_point t0 = Clock::now();
  std::vector<tyGo> gos;
  // When a Go's peer runs, in seconds on the clock its onsets are read on.
  std::function<double()> now = [this] { return secondsSince(t0); };

  // The remote-control interface on, over UDP on a free port, and the demo
  // production in a folder of its own.
  void prepare() {
    ASSERT_NO_FATAL_FAILURE(show.enableRemoteControl());
    fs::copy(JIX_DEMO_DIR, show.home.path() + "/Demo", fs::copy_options::recursive);
  }

  pid_t start(const jixtest::tyEnvChanges& env) {
    return show.start(JIX_PROGRAM_PATH, show.home.path() + "/Demo/Demo.jix11", env);
  }

  void go(const std::string& sCue, bool bReference = false) {
    tyGo g{sCue, now(), 0, bReference};
    show.oscSend({"/cue/go", "s", sCue});
    g.after = now();
    gos.push_back(g);
  }

  // The show: the two reference Go's, a countdown on the beat, then a Go
  // and a countdown each after a rest. (A Go of the doorbell while the
  // chime counts down would call the countdown off: it moves the cue to go
  // back above it.)
  void playTheShow() {
    go("Q5", true);                             // the doorbell lasts 2 s
    std::this_thread::sleep_for(3s);
    go("Q5", true);
    std::this_thread::sleep_for(1s);
    go("Q6");                                   // the chime sounds 5 s on and lasts 3 s
    std::this_thread::sleep_for(8s + kRest);
    go("Q5");
    std::this_thread::sleep_for(2s + kRest);
    go("Q6");
    std::this_thread::sleep_for(9s);
  }

  // Each sound against its Go: its onset less the reference's, beside the
  // Go's send less the reference's (and the countdown), within one period of
  // the output, the peer's send windows and the scheduling allowance (either
  // Go may have waited for the program's threads), and, for a countdown that
  // ends late, the pass's beat (a Go's own start waits for no pass). Onsets
  // in seconds on any one clock.
  void checkOnsets(const std::vector<double>& found, double period, const std::string& sOutput,
                   const std::function<bool(size_t)>& judged = [](size_t) { return true; }) {
    ASSERT_EQ(found.size(), gos.size()) << sOutput << ": a sound for each Go";
    size_t ref = gos.size();
    for (size_t i = 0; i < gos.size(); i++)
      if (gos[i].bReference && judged(i) &&
          (ref == gos.size() || found[i] - gos[i].mid() < found[ref] - gos[ref].mid()))
        ref = i;
    ASSERT_LT(ref, gos.size()) << sOutput << ": no reference Go judged";
    for (size_t i = 0; i < gos.size(); i++) {
      if (gos[i].bReference) {
        std::printf("%s: reference Go %zu (%s) %+.1f ms against the reference taken\n", sOutput.c_str(), i,
                    gos[i].sCue.c_str(), (found[i] - gos[i].mid() - found[ref] + gos[ref].mid()) * 1000);
        continue;
      }
      if (!judged(i)) {
        std::printf("%s: Go %zu (%s) met an xrun, not judged\n", sOutput.c_str(), i, gos[i].sCue.c_str());
        continue;
      }
      const double got = found[i] - found[ref];
      const double windows = gos[i].halfWidth() + gos[ref].halfWidth();
      const bool bCountdown = gos[i].sCue == "Q6";
      const double want = gos[i].mid() - gos[ref].mid() + (bCountdown ? kCountdownS : 0.0);
      const double late = period + windows + (bCountdown ? kPassBeatS : 0.0) + kSchedulingS;
      const double early = period + windows + kSchedulingS;
      std::printf("%s: Go %zu (%s) %+.1f ms against the reference\n", sOutput.c_str(), i, gos[i].sCue.c_str(),
                  (got - want) * 1000);
      EXPECT_LE(got - want, late) << sOutput << ": Go " << i << " (" << gos[i].sCue << ") sounded "
                                  << (got - want) * 1000 << " ms late";
      EXPECT_GE(got - want, -early) << sOutput << ": Go " << i << " (" << gos[i].sCue << ") sounded "
                                    << (want - got) * 1000 << " ms early";
    }
  }
};

TEST_F(RestTiming, OnTheWavFileDeviceGosAndCountdownsAfterARestSoundWhereTheyWouldOnTheBeat) {
  prepare();
  const std::string sHeard = show.home.path() + "/heard.wav";
  const pid_t pid = start({{"JIX_AUDIO_FILE", sHeard}});
  ASSERT_NO_FATAL_FAILURE(show.awaitReady(pid));
  playTheShow();
  show.stop(pid);
  const audiotest::tyWav w = audiotest::readWav(sHeard);
  // The file keeps the wall clock's time: a frame's place is its moment.
  std::vector<double> at;
  for (const int64_t f : onsets([&](int64_t f) { return w.at(f, 0); }, w.frames(), w.rate))
    at.push_back(static_cast<double>(f) / w.rate);
  checkOnsets(at, static_cast<double>(kEngineBlock) / w.rate, "WAV-file device");
}

// The WAV-file device keeps the wall clock's time through Stop Alls, the
// rests after them and the close: every Go's sound lies in the file at its
// moment after the file's first frame, which is the moment the device
// opened, before the program says it opened the production, and the file
// ends as the program closes it. Each Go's sound is stopped by a Stop All,
// which starts the devices again, and another follows it after a rest,
// with nothing playing.
TEST_F(RestTiming, TheWavFileKeepsWallTimeThroughStopAllsRestsAndTheClose) {
  constexpr int kStopAlls = 16;
  prepare();
  const std::string sHeard = show.home.path() + "/heard.wav";
  const double qStarted = now();
  const pid_t pid = start({{"JIX_AUDIO_FILE", sHeard}});
  ASSERT_NO_FATAL_FAILURE(show.awaitReady(pid));
  const double qOpenedSeen = now();
  for (int i = 0; i < kStopAlls / 2; ++i) {
    go("Q5");
    std::this_thread::sleep_for(500ms);
    show.oscSend({"/ctrl/stopall"});
    std::this_thread::sleep_for(1500ms);
    show.oscSend({"/ctrl/stopall"});  // at rest
    std::this_thread::sleep_for(1s);
  }
  std::this_thread::sleep_for(3s);
  const double qTerm = now();
  kill(pid, SIGTERM);
  ASSERT_EQ(jixtest::waitChildExit(pid, 30s), 0) << jixtest::readFile(show.err());
  const double qExit = now();
  const audiotest::tyWav w = audiotest::readWav(sHeard);
  const std::vector<int64_t> found = onsets([&](int64_t f) { return w.at(f, 0); }, w.frames(), w.rate);
  ASSERT_EQ(found.size(), gos.size()) << "a sound for each Go";
  // Where each Go puts the file's first frame on the wall clock: its send's
  // moment less its sound's place in the file.
  double lo = 1e9, hi = -1e9, widest = 0;
  for (size_t i = 0; i < gos.size(); ++i) {
    const double q = gos[i].mid() - static_cast<double>(found[i]) / w.rate;
    lo = std::min(lo, q);
    hi = std::max(hi, q);
    widest = std::max(widest, gos[i].halfWidth());
  }
  const double allowed = static_cast<double>(kEngineBlock) / w.rate + 2 * widest + kSchedulingS;
  const double length = static_cast<double>(w.frames()) / w.rate;
  std::printf("WAV-file device: the Go's put the file's first frame %.1f ms apart, %.0f ms after the start and "
              "%.0f ms before the opening was seen; %.3f s long, %.3f s from there to the signal\n",
              (hi - lo) * 1000, (lo - qStarted) * 1000, (qOpenedSeen - lo) * 1000, length, qTerm - lo);
  EXPECT_LE(hi - lo, allowed) << "the Go's disagree on where the file began: time was lost between them";
  EXPECT_GE(lo, qStarted - allowed) << "the file began before the program started";
  EXPECT_LE(lo, qOpenedSeen + allowed) << "the file began after the production had opened";
  EXPECT_GE(lo + length, qTerm - allowed) << "the file ends before the program was asked to close";
  EXPECT_LE(lo + length, qExit + allowed) << "the file ends after the program had ended";
}

TEST_F(RestTiming, OnJackGosAndCountdownsAfterARestSoundWhereTheyWouldOnTheBeat) {
  if (!jacktest::jackdInstalled()) GTEST_SKIP() << "jackd is not installed";
  jacktest::tyJackServer server(kJackPeriod, kRate);
  ASSERT_TRUE(server.running()) << server.whyNotRunning();
  prepare();
  const pid_t pid = start({{"JIX_AUDIO_FILE", std::nullopt}, {"JACK_DEFAULT_SERVER", server.name()}});
  ASSERT_NO_FATAL_FAILURE(show.awaitReady(pid));
  ASSERT_NE(jixtest::readFile(show.err()).find("on 'JACK'"), std::string::npos) << jixtest::readFile(show.err());
  // The whole show, with room to spare, recorded from the server's cycles;
  // the Go's stamped on the server's frame clock too. A Go is judged when
  // the server had no xrun from its send to its sound; a show in which both
  // references or more than one other Go met one is played again.
  for (int nShow = 1;; ++nShow) {
    jacktest::tyJackRecorder rec(1, static_cast<int64_t>(kRate) * 40);
    ASSERT_TRUE(rec.open());
    ASSERT_TRUE(rec.connectTo("jixplay:out_"));
    rec.arm();
    for (int i = 0; i < 500 && rec.serverFrameNow() < 0; ++i) std::this_thread::sleep_for(10ms);
    ASSERT_GE(rec.serverFrameNow(), 0) << "the recorder's first cycle";
    now = [&] { return static_cast<double>(rec.serverFrameNow()) / kRate; };
    gos.clear();
    playTheShow();
    const int64_t frames = rec.recorded();
    std::vector<double> at;
    for (const int64_t f : onsets([&](int64_t f) { return rec.at(f, 0); }, frames, kRate))
      at.push_back(static_cast<double>(rec.serverFrame(f)) / kRate);
    const auto clean = [&](size_t i) {
      return i < at.size() && !rec.xrunBetween(static_cast<int64_t>(gos[i].before * kRate) - 2 * kJackPeriod,
                                               static_cast<int64_t>(at[i] * kRate) + 2 * kJackPeriod);
    };
    size_t nClean = 0, nOthers = 0;
    bool bReferenceClean = false;
    for (size_t i = 0; i < gos.size(); ++i) {
      if (gos[i].bReference) {
        bReferenceClean = bReferenceClean || clean(i);
      } else {
        ++nOthers;
        nClean += clean(i) ? 1 : 0;
      }
    }
    // At most one Go besides the references may meet an xrun; in a
    // sanitizer build, whose client misses many more of the server's cycles
    // on a busy machine, one clean Go besides them is judged enough.
    const size_t nCleanWanted = jixtest::kSanitizerSlowdown > 1 ? 1 : nOthers - 1;
    if ((!bReferenceClean || nClean < nCleanWanted) && nShow < 3) {
      std::printf("JACK: show %d met %d xruns, played again\n", nShow, rec.xruns());
      continue;
    }
    ASSERT_TRUE(bReferenceClean) << "the server had xruns around both reference Go's in every show";
    EXPECT_GE(nClean, nCleanWanted) << "the server had xruns in every show";
    checkOnsets(at, static_cast<double>(kJackPeriod) / kRate, "JACK", clean);
    break;
  }
  show.stop(pid);
}

}  // namespace
