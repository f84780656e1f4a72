// The show plays on through a JACK server that went away and came back: the
// program run offscreen on a JACK dummy server, a bed playing and a peer
// (oscsend) sending Go's, the test's own JACK client recording what our
// outputs send. Once the server is back the program opens its client again
// by itself, its ports connected as before: the bed, still playing, is
// heard again without a new Go and ends on time, and a Go sounds at once.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "AudioTestSupport.h"
#include "JackServer.h"
#include "RemoteShow.h"

using namespace std::chrono_literals;

namespace {

constexpr int kRate = 48000;
constexpr int kPeriod = 256;
constexpr double kTone = 0.5;   // Q1's tone on the left: a steady value
constexpr double kBed = 0.25;   // Q2's bed on the right, played at 0 dB
constexpr int kBedSeconds = 10;
constexpr float kNear = 0.01f;
// From the server answering again to the program's ports back, and again
// to the bed heard: a few retries of its client and the opening itself,
// with room for a loaded machine.
constexpr auto kBackWithin = 5s;
// From a Go's send, by oscsend, to its first sample recorded.
constexpr auto kGoWithin = 1s;

std::string audioSub(const std::string& sFile) {
  return "<Sub><SubType>F</SubType><AudioFile><FileName>$(Cue)/" + sFile +
         "</FileName><LogicalDev0>Front</LogicalDev0><DBLevel0>0.0</DBLevel0></AudioFile></Sub>";
}

// Q1: a steady tone on the left; Q2: a bed of kBedSeconds on the right. 16-bit 48 kHz
// stereo WAV files.
void writeProduction(const std::string& sDir) {
  std::filesystem::create_directories(sDir);
  audiotest::writePcmWav(sDir + "/tone.wav", kRate, 16, int64_t{kRate} * 20, 2,
                         [](int64_t, int ch) { return ch == 0 ? kTone : 0.0; });
  audiotest::writePcmWav(sDir + "/bed.wav", kRate, 16, int64_t{kRate} * kBedSeconds, 2,
                         [](int64_t, int ch) { return ch == 1 ? kBed : 0.0; });
  std::ofstream(sDir + "/Back.jix11")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Production><Head><Title>Come back</Title><ProdId>B4CK</ProdId>"
         "<PRLogicalDev0>Front</PRLogicalDev0><PRNumChans0>2</PRNumChans0><DfltDBLevel0>0.0</DfltDBLevel0>"
         "</Head><Cue><CueId>Q1</CueId><Description>Tone</Description>"
      << audioSub("tone.wav") << "</Cue><Cue><CueId>Q2</CueId><Description>Bed</Description>" << audioSub("bed.wav")
      << "</Cue></Production>\n";
}

// Waits (polling every 20 ms) until pred holds or `most` has passed.
bool within(std::chrono::milliseconds most, const std::function<bool()>& pred) {
  const auto until = std::chrono::steady_clock::now() + most;
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

class JackComeback : public ::testing::Test {
protected:
  jixtest::RemoteShow show;
  std::unique_ptr<jacktest::tyJackRecorder> rec;

  // A recorder of our two outputs, from now on; false when our ports cannot
  // be connected within `most`.
  bool record(std::chrono::milliseconds most) {
    rec = std::make_unique<jacktest::tyJackRecorder>(2, int64_t{kRate} * 60);
    if (!within(most, [&] { return rec->client() || rec->open(); })) return false;
    if (!within(most, [&] { return rec->connectTo("jixplay:out_"); })) return false;
    rec->arm();
    return true;
  }
  // The show started on the server, ready for Go's from the peer.
  void startOn(const jacktest::tyJackServer& server, pid_t& pid) {
    const std::string sDir = show.home.path() + "/Show";
    writeProduction(sDir);
    ASSERT_NO_FATAL_FAILURE(show.enableRemoteControl());
    pid = show.start(JIX_PROGRAM_PATH, sDir + "/Back.jix11",
                     {{"JIX_AUDIO_FILE", std::nullopt}, {"JACK_DEFAULT_SERVER", server.name()}});
    ASSERT_NO_FATAL_FAILURE(show.awaitReady(pid));
  }
  // Whether the last 0.1 s recorded hold `value` on channel ch throughout.
  bool lastTenthHolds(int ch, double value) const {
    const int64_t n = rec->recorded();
    if (n < kRate / 10) return false;
    for (int64_t i = n - kRate / 10; i < n; ++i)
      if (std::fabs(rec->at(i, ch) - value) > kNear) return false;
    return true;
  }
  // Where our port is connected, each peer port's name followed by a blank.
  std::string links(const char* sPort) const {
    const jack_port_t* p = jack_port_by_name(rec->client(), sPort);
    const char** all = p ? jack_port_get_all_connections(rec->client(), p) : nullptr;
    std::string s;
    for (int i = 0; all && all[i]; ++i) s += std::string(all[i]) + " ";
    if (all) jack_free(all);
    return s;
  }
  // Whether our port is connected to `to`.
  bool linked(const char* sPort, const std::string& to) const {
    return (" " + links(sPort)).find(" " + to + " ") != std::string::npos;
  }
  // Sends the Go of Q1 and waits for its tone on the left.
  bool goHeardWithin(std::chrono::milliseconds most) {
    const int64_t from = rec->recorded();
    show.oscSend({"/cue/go", "s", "Q1"});
    return within(most, [&] {
      for (int64_t i = from; i < rec->recorded(); ++i)
        if (std::fabs(rec->at(i, 0) - kTone) < kNear) return true;
      return false;
    });
  }
};

TEST_F(JackComeback, TheBedIsHeardAgainAndAGoSoundsAfterTheServerEndsAndStartsAgain) {
  if (!jacktest::jackdInstalled()) GTEST_SKIP() << "jackd is not installed";
  jacktest::tyJackServer server(kPeriod, kRate);
  ASSERT_TRUE(server.running()) << server.whyNotRunning();
  pid_t pid = 0;
  ASSERT_NO_FATAL_FAILURE(startOn(server, pid));
  ASSERT_NE(jixtest::readFile(show.err()).find("on 'JACK'"), std::string::npos) << jixtest::readFile(show.err());
  ASSERT_TRUE(record(5s));
  ASSERT_NO_FATAL_FAILURE(show.oscSend({"/cue/go", "s", "Q2"}));
  ASSERT_TRUE(within(5s, [&] { return lastTenthHolds(1, kBed); })) << "the bed plays before the loss";
  const auto bedHeard = std::chrono::steady_clock::now();

  server.stop();
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(server.restart());
  // The test's own client went with the server: a new one, once our ports are back.
  ASSERT_TRUE(record(kBackWithin)) << "the program's ports are back on the server\n" << jixtest::readFile(show.err());
  EXPECT_TRUE(within(1s, [&] {
    return linked("jixplay:out_1", "system:playback_1") && linked("jixplay:out_2", "system:playback_2");
  })) << "our outputs are connected to the server's playback ports again; out_1 to: " << links("jixplay:out_1")
      << "; out_2 to: " << links("jixplay:out_2") << "\n"
      << jixtest::readFile(show.err());
  EXPECT_TRUE(within(kBackWithin, [&] { return lastTenthHolds(1, kBed); })) << "the bed still playing is heard again";
  EXPECT_TRUE(goHeardWithin(kGoWithin)) << "a Go sounds on JACK";
  // The bed kept its time while nothing was heard: it ends when it would
  // have without the loss (both moments seen 0.1 s late).
  ASSERT_TRUE(within(std::chrono::seconds(kBedSeconds), [&] { return lastTenthHolds(1, 0.0); }));
  EXPECT_NEAR(std::chrono::duration<double>(std::chrono::steady_clock::now() - bedHeard).count(), kBedSeconds, 0.5)
      << "seconds from the bed heard to its end";
  show.stop(pid);
}

// A client of the old server's time may still hold our name on the new
// server for a moment (an open the program gave up on, under load, that the
// server completed): the program waits for the name rather than coming back
// as "jixplay-01", whose ports no other client knows. A client of the test
// holds the name as the server comes back (the server is restarted until
// the test is first to take it, as the program retries every quarter
// second), then lets it go.
TEST_F(JackComeback, TheProgramComesBackUnderItsOwnNameWhenTheNameIsHeldForAMoment) {
  if (!jacktest::jackdInstalled()) GTEST_SKIP() << "jackd is not installed";
  jacktest::tyJackServer server(kPeriod, kRate);
  ASSERT_TRUE(server.running()) << server.whyNotRunning();
  pid_t pid = 0;
  ASSERT_NO_FATAL_FAILURE(startOn(server, pid));
  ASSERT_TRUE(record(5s));
  jack_client_t* holder = nullptr;
  for (int i = 0; i < 10 && !holder; ++i) {
    rec.reset();  // its client closed while its server still runs
    server.stop();
    ASSERT_TRUE(server.restart());
    jack_status_t status;
    holder = jack_client_open("jixplay", static_cast<jack_options_t>(JackNoStartServer | JackUseExactName), &status);
    if (!holder) {
      ASSERT_TRUE(record(kBackWithin)) << "the program's ports are back on the server";
    }
  }
  ASSERT_NE(holder, nullptr) << "the program took its name first on every restart";
  std::this_thread::sleep_for(1s);
  jack_client_close(holder);
  EXPECT_TRUE(record(kBackWithin)) << "the program's ports are back under its name";
  ASSERT_NE(rec->client(), nullptr);
  const char** renamed = jack_get_ports(rec->client(), "^jixplay-", nullptr, 0);
  EXPECT_EQ(renamed, nullptr) << "a port of a renamed client: " << (renamed ? renamed[0] : "");
  if (renamed) jack_free(renamed);
  show.stop(pid);
}

}  // namespace
