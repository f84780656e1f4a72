// A Go on JACK sounds at once whatever else plays: the program run offscreen
// on a JACK dummy server with its remote control on, a peer of the test's
// own sends `/cue/go ,s Q1` over UDP and, as a JACK client, notes the
// server's frame at the send and the frame of the first sample above 0.005
// on our outputs. Both on the server's frame clock, so that neither a
// loaded machine's scheduling of the test nor a cycle the server lost skews
// the figure; a Go during which the server had an xrun, the machine held
// an ordinary thread up for over a period, or the program's threads on its
// way waited that long for a processor, is sent again, not judged. Q1 is
// a cue of three sub-cues whose tones begin at their peak on the left: the
// first sample heard holds all three, or they did not start together. The beds that play meanwhile hold a steady value on the right,
// so that a cycle of them lost while the Go's are served shows there.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "AudioTestSupport.h"
#include "JackServer.h"
#include "RemoteShow.h"
#include "SanitizerSlowdown.h"

using namespace std::chrono_literals;

namespace {

constexpr int kRate = 48000;
constexpr int kGos = 20;
constexpr float kHeard = 0.005f;  // the first sample of a Go's sound is above this
constexpr int kBeds = 8;
// What the main thread, which serves every Go, may take to be scheduled on
// a loaded machine once the network thread has handed it the Go.
constexpr double kSchedulingS = 0.010;
// Q1's sub-cues: tones that begin at their peak, one of each level, so
// that the first sample of their sum says which of them had started.
constexpr double kPeaks[] = {0.1, 0.2, 0.4};
constexpr double kAllPeaks = 0.7;
// A bed's steady value on the right, at the -60 dB the production plays it.
constexpr double kBedValue = 0.25;
constexpr double kBedHeard = kBedValue / 1000.0;

// An OSC message as a peer sends it: the address and type tags padded to
// four bytes, then the string arguments, each padded.
std::string oscMessage(const std::string& sAddress, const std::vector<std::string>& args) {
  auto padded = [](std::string s) {
    s.push_back('\0');
    while (s.size() % 4) s.push_back('\0');
    return s;
  };
  std::string m = padded(sAddress) + padded("," + std::string(args.size(), 's'));
  for (const std::string& a : args) m += padded(a);
  return m;
}

std::string audioSub(const std::string& sFile, const char* sDBLevel) {
  return "<Sub><SubType>F</SubType><AudioFile><FileName>$(Cue)/" + sFile +
         "</FileName><LogicalDev0>Front</LogicalDev0><DBLevel0>" + sDBLevel + "</DBLevel0></AudioFile></Sub>";
}

// The production: Q1 of three sub-cues (30 s tones on the left), and the
// quiet beds Q2..Q9 (-60 dB, 30 s, on the right), all 16-bit 48 kHz
// stereo WAV files.
void writeProduction(const std::string& sDir) {
  std::filesystem::create_directories(sDir);
  std::string cues = "<Cue><CueId>Q1</CueId><Description>Three tones</Description>";
  for (size_t i = 0; i < std::size(kPeaks); ++i) {
    const std::string name = "tone" + std::to_string(i + 1) + ".wav";
    const double peak = kPeaks[i], hz = 220.0 * static_cast<double>(i + 1);
    audiotest::writePcmWav(sDir + "/" + name, kRate, 16, int64_t{kRate} * 30, 2, [=](int64_t f, int ch) {
      return ch == 0 ? peak * std::cos(2 * M_PI * hz * static_cast<double>(f) / kRate) : 0.0;
    });
    cues += audioSub(name, "0.0");
  }
  cues += "</Cue>";
  for (int b = 0; b < kBeds; ++b) {
    const std::string name = "bed" + std::to_string(b + 1) + ".wav";
    audiotest::writePcmWav(sDir + "/" + name, kRate, 16, int64_t{kRate} * 30, 2,
                           [](int64_t, int ch) { return ch == 1 ? kBedValue : 0.0; });
    cues += "<Cue><CueId>Q" + std::to_string(b + 2) + "</CueId><Description>Bed " + std::to_string(b + 1) +
            "</Description>" + audioSub(name, "-60.0") + "</Cue>";
  }
  std::ofstream(sDir + "/Go.jix11")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Production><Head><Title>Go timing</Title><ProdId>G0T1</ProdId>"
         "<PRLogicalDev0>Front</PRLogicalDev0><PRNumChans0>2</PRNumChans0><DfltDBLevel0>0.0</DfltDBLevel0>"
         "</Head>"
      << cues << "</Production>\n";
}

// One Go as heard: periods from the send to its first sample, that sample
// (on the left), and the loudest left sample of the 10 ms before the send.
struct tyGoHeard {
  double periods = 0;
  float first = 0;
  float before = 0;
  std::string sStopLate;  // what the machine and the server did while the stop before did not end Q1
};

// A thread of the test as ordinary as the program's own, woken every
// millisecond, that notes when the machine ran it late: a Go served while
// the machine held such a thread up for over a period measures the
// machine's load, not the program, and is sent again, as one that met an
// xrun is.
class tyHoldUpProbe {
public:
  tyHoldUpProbe() : thread_([this] { run(); }) {}
  ~tyHoldUpProbe() {
    stop_ = true;
    thread_.join();
  }
  // The longest the probe was held up past its wake between two instants.
  std::chrono::nanoseconds longestBetween(std::chrono::steady_clock::time_point from,
                                          std::chrono::steady_clock::time_point until) const {
    std::lock_guard<std::mutex> lk(mutex_);
    std::chrono::nanoseconds most{0};
    for (const auto& [due, late] : late_)
      if (due + late >= from && due <= until) most = std::max(most, late);
    return most;
  }

private:
  void run() {
    auto due = std::chrono::steady_clock::now();
    while (!stop_) {
      due += 1ms;
      std::this_thread::sleep_until(due);
      const auto now = std::chrono::steady_clock::now();
      if (now - due > 2ms) {
        std::lock_guard<std::mutex> lk(mutex_);
        late_.emplace_back(due, now - due);
      }
      if (now - due > 100ms) due = now;  // a long hold-up is one, not a run of late wakes
    }
  }
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<std::pair<std::chrono::steady_clock::time_point, std::chrono::nanoseconds>> late_;
  std::thread thread_;
};

// How long the program's threads that a Go passes through (the network
// thread that takes it in, the main thread that serves it, the control
// thread that may hold the cue list meanwhile) have waited, runnable, for a
// processor, in all, by the kernel's account of each thread. A Go served
// while they waited over a period in all measures the machine's load: a
// thread that does a millisecond or two of work on a crowded processor is
// stretched to many, while a thread of the test, woken only for a moment,
// is let run at once. A Go that waits for anything else (a lock, a sleep,
// a file) waits off the run queue, and is judged.
class tyProgramWaits {
public:
  void watch(pid_t pid) {
    for (const auto& e : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
      const std::string tid = e.path().filename();
      std::string name;
      std::getline(std::ifstream(e.path() / "comm"), name);
      if (tid != std::to_string(pid) && name != "network" && name != "control") continue;
      const int fd = open((e.path() / "schedstat").c_str(), O_RDONLY | O_CLOEXEC);
      if (fd >= 0) fds_.push_back(fd);
    }
  }
  ~tyProgramWaits() {
    for (const int fd : fds_) close(fd);
  }
  size_t threads() const { return fds_.size(); }
  // The threads' time waited for a processor so far, in all.
  std::chrono::nanoseconds waited() const {
    int64_t sum = 0;
    for (const int fd : fds_) {
      char s[128];
      const ssize_t n = pread(fd, s, sizeof s - 1, 0);
      if (n <= 0) continue;
      s[n] = '\0';
      long long ran = 0, queued = 0;
      if (std::sscanf(s, "%lld %lld", &ran, &queued) == 2) sum += queued;
    }
    return std::chrono::nanoseconds(sum);
  }

private:
  std::vector<int> fds_;
};

class GoTiming : public ::testing::TestWithParam<int> {
protected:
  jixtest::RemoteShow show;
  int nSocket = -1;
  sockaddr_in to{};
  int period = 0;
  int nSendsHeldUp = 0;  // Go's not judged because the test's own send was late
  int nMachineHeldUp = 0;  // Go's not judged because the machine held an ordinary thread up
  int nProgramHeldUp = 0;  // Go's not judged because the program's threads waited for a processor
  tyProgramWaits programWaits;
  int nQuietUnsure = 0;  // Go's sent before Q1 was found quiet over a whole span
  std::unique_ptr<jacktest::tyJackRecorder> rec;
  tyHoldUpProbe probe;
  std::mt19937 rng{20270102};
  std::uniform_real_distribution<double> phase{0.0, 1.0};
  // When the last Go's `between` (its stop) began, and the server's xruns then.
  std::chrono::steady_clock::time_point stopSentAt;
  int nXrunsAtStop = 0;

  void TearDown() override {
    if (nSocket >= 0) close(nSocket);
  }

  void send(const std::string& sAddress, const std::vector<std::string>& args = {}) {
    const std::string m = oscMessage(sAddress, args);
    ASSERT_EQ(sendto(nSocket, m.data(), m.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to),
              static_cast<ssize_t>(m.size()));
  }

  // The recorded frames between two server frames, each as f(server frame,
  // left, right).
  void forFrames(int64_t from, int64_t until, const std::function<void(int64_t, float, float)>& f) const {
    for (int64_t i = rec->firstFrameFrom(from); i < rec->recorded(); ++i) {
      const int64_t at = rec->serverFrame(i);
      if (at >= until) break;
      f(at, rec->at(i, 0), rec->at(i, 1));
    }
  }

  // Whether the left channel was quiet over a span recorded up to after the
  // call, waiting up to `limit` for it: a stop the machine's load delayed is
  // let end before the next Go is sent, so that Q1 still sounding at a send
  // shows a stop that did not come, not one that came late. A cycle or two
  // of silence prove nothing: our JACK callback plays a silent cycle when it
  // cannot take the engine in time, and an xrun silences cycles too. So the
  // span is 0.1 s and eight periods at least, recorded whole (no cycle of it
  // lost), with no xrun reported around it and no cycle of it served late;
  // it ends two periods before the last frame recorded, so that an xrun in
  // it has been reported by then.
  bool awaitQ1Quiet(std::chrono::milliseconds limit) {
    const int64_t span = std::max<int64_t>(kRate / 10, 8 * int64_t{period});
    const int64_t periodUs = int64_t{period} * 1000000 / kRate;
    const auto until = std::chrono::steady_clock::now() + limit;
    const int64_t from = rec->serverFrameNow();
    for (;;) {
      const int64_t n = rec->recorded();
      const int64_t end = n > 0 ? rec->serverFrame(n - 1) + 1 - 2 * period : -1;
      if (end >= from) {
        const int64_t start = end - span;
        int64_t frames = 0;
        float loudest = 0;
        forFrames(start, end, [&](int64_t, float left, float) {
          ++frames;
          loudest = std::max(loudest, std::fabs(left));
        });
        if (frames == span && loudest < kHeard && !rec->xrunBetween(start - 2 * period, rec->serverFrameNow()) &&
            !rec->servedLateBetween(rec->firstFrameFrom(start), rec->firstFrameFrom(end), periodUs))
          return true;
      }
      if (std::chrono::steady_clock::now() >= until) return false;
      std::this_thread::sleep_for(2ms);
    }
  }

  // Sends the Go of Q1 and waits 0.2 s; false when the server had an xrun
  // from just before the send to just after the first sample, when the
  // test itself was held up for over a period between noting the frame and
  // sending (its send then stands at no known frame), or when the probe was
  // held up that long between the send and the first sample: the Go is
  // then not judged.
  bool measureGo(tyGoHeard* heard) {
    if (!awaitQ1Quiet(2s)) {
      ++nQuietUnsure;
      // Said with the failure, so that a stop the program lost tells itself
      // apart from one a stalled machine or server held up.
      const auto now = std::chrono::steady_clock::now();
      char s[160];
      std::snprintf(s, sizeof s, "; its stop %.2f s before, since which the server had %d xruns and the machine held "
                    "an ordinary thread up for %.0f ms at most",
                    std::chrono::duration<double>(now - stopSentAt).count(), rec->xruns() - nXrunsAtStop,
                    std::chrono::duration<double, std::milli>(probe.longestBetween(stopSentAt, now)).count());
      heard->sStopLate = s;
    }
    // The wait ends just after a cycle: the send is moved to any point of
    // the next one, as a user's Go falls.
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(phase(rng) * period * 1e6 / kRate)));
    const auto sentAt = std::chrono::steady_clock::now();
    const int64_t sent = rec->serverFrameNow();
    const std::chrono::nanoseconds waitedBefore = programWaits.waited();
    send("/cue/go", {"Q1"});
    const bool bSentAtOnce = rec->serverFrameNow() - sent <= period;
    // What the program's threads had waited for a processor since the
    // send, by each millisecond of the 0.2 s after it.
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::chrono::nanoseconds>> waits;
    do {
      std::this_thread::sleep_for(1ms);
      waits.emplace_back(std::chrono::steady_clock::now(), programWaits.waited() - waitedBefore);
    } while (waits.back().first - sentAt < 200ms);
    int64_t at = -1;
    forFrames(sent - kRate / 100, sent + kRate, [&](int64_t f, float left, float) {
      if (f < sent) {
        heard->before = std::max(heard->before, std::fabs(left));
      } else if (at < 0 && std::fabs(left) > kHeard) {
        at = f;
        heard->first = std::fabs(left);
      }
    });
    heard->periods = at < 0 ? 1e9 : static_cast<double>(at - sent) / period;
    if (!bSentAtOnce) ++nSendsHeldUp;
    const auto heardAt = sentAt + std::chrono::nanoseconds(at < 0 ? 200'000'000 : (at - sent) * 1'000'000'000 / kRate);
    const bool bMachineHeldUp = probe.longestBetween(sentAt, heardAt) > std::chrono::nanoseconds(
                                                                            int64_t{period} * 1'000'000'000 / kRate);
    if (bSentAtOnce && bMachineHeldUp) ++nMachineHeldUp;
    // By the first reading at or after the first sample (the last one, for
    // a Go not heard by then).
    std::chrono::nanoseconds waited = waits.back().second;
    for (const auto& [when, sum] : waits)
      if (when >= heardAt) {
        waited = sum;
        break;
      }
    const bool bProgramHeldUp = waited > std::chrono::nanoseconds(int64_t{period} * 1'000'000'000 / kRate);
    if (bSentAtOnce && !bMachineHeldUp && bProgramHeldUp) ++nProgramHeldUp;
    return bSentAtOnce && !bMachineHeldUp && !bProgramHeldUp &&
           !rec->xrunBetween(sent - 2 * period, (at < 0 ? rec->serverFrameNow() : at) + 2 * period);
  }

  // kGos judged Go's of Q1, each followed by `between` (Q1's stop and what
  // follows); an xrun's Go and its `between` are run again. `beds` of them
  // play meanwhile: the right channel holds their steady sum from the first
  // Go to the last one's end, but for the cycles around an xrun.
  std::vector<tyGoHeard> measureCase(const std::string& sCase, int beds, const std::function<void()>& between) {
    std::vector<tyGoHeard> out;
    const int64_t from = rec->serverFrameNow();
    for (int tries = 0; out.size() < kGos && tries < 3 * kGos; ++tries) {
      tyGoHeard h;
      const bool judged = measureGo(&h);
      stopSentAt = std::chrono::steady_clock::now();
      nXrunsAtStop = rec->xruns();
      between();
      if (judged) out.push_back(h);
    }
    const int64_t until = rec->serverFrameNow() - kRate / 10;
    if (beds == 0) return out;
    int64_t nOff = 0, nFrames = 0;
    forFrames(from, until, [&](int64_t f, float, float right) {
      if (rec->xrunBetween(f - 2 * period, f + 2 * period)) return;
      ++nFrames;
      if (std::fabs(right - beds * kBedHeard) > 0.1 * beds * kBedHeard) ++nOff;
    });
    EXPECT_GT(nFrames, int64_t{kRate}) << sCase;
    EXPECT_EQ(nOff, 0) << sCase << ": frames of " << nFrames << " where the beds playing were not heard whole";
    return out;
  }

  void report(const std::string& sCase, const std::vector<tyGoHeard>& gos) {
    ASSERT_EQ(gos.size(), static_cast<size_t>(kGos)) << sCase << ": too many Go's met an xrun or a held-up machine";
    double sum = 0, lo = 1e9, hi = 0;
    std::string each;
    for (const tyGoHeard& g : gos) {
      sum += g.periods;
      lo = std::min(lo, g.periods);
      hi = std::max(hi, g.periods);
      char one[24];
      std::snprintf(one, sizeof one, " %.2f", g.periods);
      each += one;
      EXPECT_LT(g.before, kHeard) << sCase << ": Q1 still sounded as its Go was sent" << g.sStopLate;
      EXPECT_NEAR(g.first, kAllPeaks, 0.01) << sCase << ": the first sample heard holds each of Q1's sub-cues";
    }
    const double mean = sum / kGos;
    std::printf("Go -> first sample, %d frames, %s: %.2f periods mean (%.2f-%.2f):%s\n", period, sCase.c_str(), mean,
                lo, hi, each.c_str());
    // A sanitizer build serves a Go several times slower, which a busy
    // machine stretches past the next cycle: its bounds are that much wider.
    // A Go passes from the network thread to the main thread, which a
    // loaded machine may run some milliseconds after it was woken, whatever
    // the period: the most a single Go may take allows for that.
    constexpr double kSlack = jixtest::kSanitizerSlowdown;
    const double scheduling = kSchedulingS * kRate / period;
    EXPECT_LE(mean, 2.0 * kSlack) << sCase << ": mean periods from Go to the first sample";
    EXPECT_LE(hi, (3.0 + scheduling) * kSlack) << sCase << ": most periods from Go to the first sample";
  }
};

TEST_P(GoTiming, AGoSoundsWithinTwoPeriodsAtRestWhileCuesPlayAndAfterStops) {
  if (!jacktest::jackdInstalled()) GTEST_SKIP() << "jackd is not installed";
  period = GetParam();
  jacktest::tyJackServer server(period, kRate);
  ASSERT_TRUE(server.running()) << server.whyNotRunning();
  const std::string sDir = show.home.path() + "/Show";
  writeProduction(sDir);
  ASSERT_NO_FATAL_FAILURE(show.enableRemoteControl());
  const pid_t pid = show.start(JIX_PROGRAM_PATH, sDir + "/Go.jix11",
                               {{"JIX_AUDIO_FILE", std::nullopt}, {"JACK_DEFAULT_SERVER", server.name()}});
  ASSERT_NO_FATAL_FAILURE(show.awaitReady(pid));
  programWaits.watch(pid);
  ASSERT_EQ(programWaits.threads(), 3u) << "the program's main, network and control threads";
  ASSERT_NE(jixtest::readFile(show.err()).find("on 'JACK'"), std::string::npos) << jixtest::readFile(show.err());
  nSocket = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(nSocket, 0);
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(show.nPort));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Room for the whole run: its Go's take about two minutes at most.
  rec = std::make_unique<jacktest::tyJackRecorder>(2, int64_t{kRate} * 150);
  ASSERT_TRUE(rec->open());
  ASSERT_TRUE(rec->connectTo("jixplay:out_"));
  rec->arm();
  std::this_thread::sleep_for(1s);

  auto stopQ1 = [&] { send("/cue/stop", {"Q1"}); };
  auto playBeds = [&](int n) {
    for (int b = 0; b < n; ++b) send("/cue/go", {"Q" + std::to_string(b + 2)});
    std::this_thread::sleep_for(500ms);
  };
  auto stopAll = [&](std::chrono::milliseconds after) {
    send("/ctrl/stopall");
    std::this_thread::sleep_for(after);
  };

  // Nothing else playing: each Go after its stop has come to rest.
  const auto atRest = measureCase("at rest", 0, [&] {
    stopQ1();
    std::this_thread::sleep_for(800ms);
  });
  playBeds(kBeds);
  const auto whilePlaying = measureCase("while 8 cues play", kBeds, [&] {
    stopQ1();
    std::this_thread::sleep_for(500ms);
  });
  stopAll(1500ms);
  playBeds(1);
  const auto afterOwnStop = measureCase("0.2 s after the cue's own stop", 1, [&] {
    stopQ1();
    std::this_thread::sleep_for(200ms);
  });
  stopAll(200ms);
  // Each Go 0.2 s after a Stop All of Q1 and a bed.
  const auto afterStopAll = measureCase("0.2 s after Stop All", 0, [&] {
    send("/cue/go", {"Q2"});
    std::this_thread::sleep_for(100ms);
    stopAll(200ms);
  });
  std::printf(
      "server xruns during the run: %d; Go's whose send the test was late with: %d; Go's served while the machine "
      "held an ordinary thread up for over a period: %d; Go's whose threads in the program waited for a processor "
      "for over a period: %d; Go's sent before Q1 was found quiet: %d\n",
      rec->xruns(), nSendsHeldUp, nMachineHeldUp, nProgramHeldUp, nQuietUnsure);
  show.stop(pid);
  report("at rest", atRest);
  report("while 8 cues play", whilePlaying);
  report("0.2 s after the cue's own stop", afterOwnStop);
  report("0.2 s after Stop All", afterStopAll);
}

const auto kPeriodName = [](const ::testing::TestParamInfo<int>& p) { return std::to_string(p.param) + "Frames"; };
INSTANTIATE_TEST_SUITE_P(Periods, GoTiming, ::testing::Values(256, 1024), kPeriodName);
// At 64 frames a period is 1.3 ms: a loaded machine runs the server into
// hundreds of xruns, among which now and then a Go's sound or the stop
// before it comes late enough to fail this by chance, on two cores as on
// many, so it runs only when asked for (--gtest_also_run_disabled_tests).
INSTANTIATE_TEST_SUITE_P(DISABLED_ShortPeriods, GoTiming, ::testing::Values(64), kPeriodName);

}  // namespace
