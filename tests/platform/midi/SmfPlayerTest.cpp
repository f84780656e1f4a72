// The MIDI-file sequencer behind the media-control strings, on files the
// tests write: lengths by tempo map, modes, note-offs, the busy port, event
// times, and damaged files refused at open.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "ChildTest.h"
#include "SmfBuild.h"
#include "platform/midi/Midi.h"
#include "platform/midi/SmfMci.h"
#include "platform/midi/SmfPlayer.h"

using namespace smftest;
using Clock = std::chrono::steady_clock;

namespace {

// The players' clock in the timing test, moved by the test alone (ms), and
// how often a thread other than the test's has read it.
std::atomic<double> gdTestClockMs{0};
std::atomic<int> gnPlayerClockReads{0};
std::thread::id gTestThread;
double testClockMs() {
  if (std::this_thread::get_id() != gTestThread) ++gnPlayerClockReads;
  return gdTestClockMs.load();
}
// Moves the clock and waits (generously) until the player has read it twice:
// what it sends at the new time has gone out by its second look.
bool stepClock(double dMs) {
  gdTestClockMs = dMs;
  const int nReads = gnPlayerClockReads.load();
  for (auto tEnd = Clock::now() + std::chrono::seconds(10); Clock::now() < tEnd;) {
    if (gnPlayerClockReads.load() >= nReads + 2) return true;
    std::this_thread::yield();
  }
  return false;
}

struct Sent {
  int nPort;
  Bytes aBytes;
  double dClockMs;  // the test clock when it went out
};

class SmfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    msDir = dir_.path();
    ASSERT_FALSE(msDir.empty());
    setSmfSend([this](int nPort, const uint8_t* p, size_t n) {
      std::lock_guard<std::mutex> lock(mMutex);
      maSent.push_back({nPort, Bytes(p, p + n), gdTestClockMs.load()});
    });
  }
  void TearDown() override {
    mciSendStringW("close all");
    setSmfSend(nullptr);
    setSmfClock(nullptr);
  }
  std::string status(const std::string& sAlias, const std::string& sItem) {
    std::string s;
    EXPECT_EQ(0, mciSendStringW("status " + sAlias + " " + sItem, &s, 32)) << sItem;
    return s;
  }
  int open(const std::string& sAlias, const Bytes& aFile) {
    const std::string sPath = writeSmf(msDir, sAlias + ".mid", aFile);
    return mciSendStringW("open \"" + sPath + "\" alias " + sAlias + " type sequencer");
  }
  std::vector<Sent> sent() {
    std::lock_guard<std::mutex> lock(mMutex);
    return maSent;
  }
  // Waits (generously) until nCount messages went out.
  bool waitSent(size_t nCount) {
    for (auto tEnd = Clock::now() + std::chrono::seconds(10); Clock::now() < tEnd;) {
      if (sent().size() >= nCount) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  bool waitMode(const std::string& sAlias, const std::string& sMode) {
    for (auto tEnd = Clock::now() + std::chrono::seconds(10); Clock::now() < tEnd;) {
      if (status(sAlias, "mode") == sMode) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  jixtest::TempDir dir_{"smf"};
  std::string msDir;
  std::mutex mMutex;
  std::vector<Sent> maSent;
};

Bytes noteOn(int nNote) { return {0x90, static_cast<uint8_t>(nNote), 100}; }
Bytes noteOff(int nNote) { return {0x80, static_cast<uint8_t>(nNote), 0}; }

// Notes 60.. one every nStepTicks at 480 PPQN and 120 bpm (1 tick = 1/960 s),
// each note sounding until the next starts; the last one stops at the end.
Bytes noteRun(int nNotes, uint32_t nStepTicks) {
  Track t;
  t.at(0, noteOn(60));
  for (int i = 1; i < nNotes; i++) t.at(nStepTicks, noteOff(59 + i)).at(0, noteOn(60 + i));
  t.at(nStepTicks, noteOff(59 + nNotes)).end(0);
  return smf(0, 480, {t});
}

}  // namespace

TEST_F(SmfTest, LengthTempoAndDivisionFollowTheFile) {
  struct Case {
    const char* sName;
    Bytes aFile;
    const char* sLength;
    const char* sDivision;
    const char* sTempo;
    const char* sTracks;
  };
  const Case aCase[] = {
      // 960 ticks at 120 bpm.
      {"ppqn", smf(0, 480, {Track().at(0, noteOn(60)).at(960, noteOff(60)).end(0)}), "1000", "PPQN", "120", "1"},
      // 480 ticks at 120 bpm, then 480 at 240 bpm.
      {"tempochange", smf(0, 480, {Track().tempo(480, 250000).at(0, noteOn(60)).end(480)}), "750", "PPQN", "120",
       "1"},
      // Format 1: the tempo track sets 60 bpm; the longer note track (1920 ticks) sets the length.
      {"format1",
       smf(1, 480, {Track().tempo(0, 1000000).end(0), Track().at(0, noteOn(60)).at(1920, noteOff(60)).end(0)}),
       "4000", "PPQN", "60", "2"},
      // End of track later than the last note.
      {"trailing", smf(0, 96, {Track().at(0, noteOn(60)).at(96, noteOff(60)).end(96)}), "1000", "PPQN", "120", "1"},
      // 25 frames of 40 ticks a second: 2000 ticks are 2 s, whatever the tempo says.
      {"smpte25", smf(0, smpte(25, 40), {Track().tempo(0, 250000).at(2000, noteOn(60)).end(0)}), "2000", "SMPTE 25",
       "25", "1"},
      {"smpte30drop", smf(0, smpte(29, 100), {Track().end(2997)}), "1000", "SMPTE 30 Drop", "29", "1"},
  };
  for (const Case& c : aCase) {
    SCOPED_TRACE(c.sName);
    ASSERT_EQ(0, open(c.sName, c.aFile));
    EXPECT_EQ(0, mciSendStringW(std::string("set ") + c.sName + " time format milliseconds"));
    EXPECT_EQ(c.sLength, status(c.sName, "length"));
    EXPECT_EQ(c.sDivision, status(c.sName, "division type"));
    EXPECT_EQ(c.sTempo, status(c.sName, "tempo"));
    EXPECT_EQ(c.sTracks, status(c.sName, "number of tracks"));
    EXPECT_EQ("milliseconds", status(c.sName, "time format"));
    EXPECT_EQ("stopped", status(c.sName, "mode"));
  }
}

TEST_F(SmfTest, DamagedOrUnreadableFilesFailToOpen) {
  const Bytes aGood = smf(0, 480, {Track().at(0, noteOn(60)).end(480)});
  Bytes aLongTrack = aGood;  // the track chunk claims a byte more than the file has
  aLongTrack[14 + 7] += 1;
  Bytes aShortHeader = aGood;  // MThd length 4
  aShortHeader[7] = 4;
  Bytes aHugeChunk = aGood;  // a chunk length far past the end
  aHugeChunk[14 + 4] = 0x7F;
  Bytes aCut(aGood.begin(), aGood.end() - 2);  // the chunk header says more than is there
  struct Case {
    const char* sName;
    Bytes aFile;
    int nError;
  };
  const Case aCase[] = {
      {"longtrack", aLongTrack, kMciErrInvalidFile},
      {"shortheader", aShortHeader, kMciErrInvalidFile},
      {"hugechunk", aHugeChunk, kMciErrInvalidFile},
      {"cut", aCut, kMciErrInvalidFile},
      {"empty", {}, kMciErrInvalidFile},
      {"notmidi", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 4, 'W', 'A', 'V', 'E'}, kMciErrInvalidFile},
      {"notracks", smf(0, 480, {}), kMciErrInvalidFile},
      {"format2", smf(2, 480, {Track().end(0)}), kMciErrInvalidFile},
      {"zerodivision", smf(0, 0, {Track().end(0)}), kMciErrInvalidFile},
      {"badsmpte", smf(0, smpte(23, 10), {Track().end(0)}), kMciErrInvalidFile},
      {"norunningstatus", smf(0, 480, {Track().at(0, {60, 100})}), kMciErrInvalidFile},
      {"cutsysex", smf(0, 480, {Track().at(0, {0xF0, 0x10, 0x7E})}), kMciErrInvalidFile},
  };
  for (const Case& c : aCase) {
    SCOPED_TRACE(c.sName);
    EXPECT_EQ(c.nError, open(c.sName, c.aFile));
    EXPECT_FALSE(mciLastOpenError().empty());
    EXPECT_EQ(kMciErrInvalidDeviceName, mciSendStringW(std::string("status ") + c.sName + " mode"));
  }
  EXPECT_EQ(kMciErrFileNotFound,
            mciSendStringW("open \"" + msDir + "/absent.mid\" alias gone type sequencer"));
  EXPECT_EQ(kMciErrFileNotFound, mciSendStringW("open \"" + msDir + "\" alias dir type sequencer"));
  for (int n : {kMciErrInvalidFile, kMciErrFileNotFound, kMciErrPortInUse, 999})
    EXPECT_FALSE(mciGetErrorStringW(n).empty()) << n;
}

TEST_F(SmfTest, CommandsAreCheckedAndRepliesKeptShort) {
  ASSERT_EQ(0, open("m1", noteRun(2, 480)));
  struct Case {
    const char* sCommand;
    int nResult;
  };
  const Case aCase[] = {
      {"open \"x.mid\" alias m1 type sequencer", kMciErrDuplicateAlias},
      {"play m2", kMciErrInvalidDeviceName},
      {"close m2", kMciErrInvalidDeviceName},
      {"jump m1", kMciErrUnrecognisedCommand},
      {"set m1 port x", kMciErrBadInteger},
      {"set m1 time format smpte 25", kMciErrBadTimeFormat},
      {"seek m1 to", kMciErrMissingParameter},
      {"status m1 colour", kMciErrUnrecognisedKeyword},
      {"open \"unclosed alias m3 type sequencer", kMciErrNoClosingQuote},
      {"set M1 port 7", 0},
      {"set m1 time format milliseconds", 0},
  };
  for (const Case& c : aCase) EXPECT_EQ(c.nResult, mciSendStringW(c.sCommand)) << c.sCommand;
  EXPECT_EQ("7", status("m1", "port"));
  std::string s = "old";
  EXPECT_EQ(0, mciSendStringW("status m1 mode", &s, 4));
  EXPECT_EQ("sto", s);
  EXPECT_EQ(0, mciSendStringW("close m1"));
  EXPECT_EQ(kMciErrInvalidDeviceName, mciSendStringW("status m1 mode"));
}

TEST_F(SmfTest, StopSeekAndEndGiveTheirModes) {
  ASSERT_EQ(0, open("m", noteRun(3, 96)));  // 300 ms
  EXPECT_EQ(0, mciSendStringW("set m time format milliseconds"));
  // Stop keeps the position; resume then fails and play goes on from there.
  EXPECT_EQ(0, mciSendStringW("play m"));
  EXPECT_EQ("playing", status("m", "mode"));
  EXPECT_EQ(0, mciSendStringW("stop m"));
  EXPECT_EQ("stopped", status("m", "mode"));
  EXPECT_EQ(kMciErrWrongMode, mciSendStringW("resume m"));
  EXPECT_EQ(0, mciSendStringW("seek m to 150"));
  EXPECT_EQ("stopped", status("m", "mode"));
  EXPECT_EQ("150", status("m", "position"));
  maSent.clear();
  EXPECT_EQ(0, mciSendStringW("play m"));
  ASSERT_TRUE(waitMode("m", "stopped"));
  EXPECT_EQ("300", status("m", "position"));
  // From 150 ms: the note changes at 200 ms and the end at 300 ms, nothing earlier.
  const std::vector<Sent> a = sent();
  ASSERT_EQ(3u, a.size());
  EXPECT_EQ(noteOff(61), a[0].aBytes);
  EXPECT_EQ(noteOn(62), a[1].aBytes);
  EXPECT_EQ(noteOff(62), a[2].aBytes);
  // A seek while playing leaves the file paused, and resume plays on.
  EXPECT_EQ(0, mciSendStringW("seek m to 0"));
  EXPECT_EQ(0, mciSendStringW("play m"));
  EXPECT_EQ(0, mciSendStringW("seek m to 100"));
  EXPECT_EQ("paused", status("m", "mode"));
  EXPECT_EQ("100", status("m", "position"));
  EXPECT_EQ(0, mciSendStringW("resume m"));
  EXPECT_EQ("playing", status("m", "mode"));
  ASSERT_TRUE(waitMode("m", "stopped"));
  EXPECT_EQ("300", status("m", "position"));
  // Seeks past either end are held to the file.
  EXPECT_EQ(0, mciSendStringW("seek m to 5000"));
  EXPECT_EQ("300", status("m", "position"));
  EXPECT_EQ(0, mciSendStringW("seek m to -20"));
  EXPECT_EQ("0", status("m", "position"));
}

TEST_F(SmfTest, PauseStopSeekAndCloseSilenceSoundingNotes) {
  // Two notes sound together for 10 s on channels 1 and 3.
  const Bytes aFile = smf(0, 480, {Track().at(0, {0x90, 64, 90}).at(0, {0x92, 67, 90}).end(9600)});
  for (const char* sCommand : {"pause", "stop", "seek", "close"}) {
    SCOPED_TRACE(sCommand);
    maSent.clear();
    ASSERT_EQ(0, open("held", aFile));
    ASSERT_EQ(0, mciSendStringW("set held port 2"));
    ASSERT_EQ(0, mciSendStringW("play held"));
    ASSERT_TRUE(waitSent(2));
    const std::string sCmd = std::string(sCommand) + " held" + (sCommand[1] == 'e' ? " to 0" : "");
    ASSERT_EQ(0, mciSendStringW(sCmd));
    const std::vector<Sent> a = sent();
    ASSERT_EQ(4u, a.size());
    std::vector<Bytes> aOffs{a[2].aBytes, a[3].aBytes};
    std::sort(aOffs.begin(), aOffs.end());
    EXPECT_EQ((std::vector<Bytes>{{0x80, 64, 0}, {0x82, 67, 0}}), aOffs);
    for (const Sent& s : a) EXPECT_EQ(2, s.nPort);
    mciSendStringW("close held");
    EXPECT_EQ(4u, sent().size());  // nothing more once silenced
  }
}

TEST_F(SmfTest, APortHeldByAnotherFileIsBusy) {
  const Bytes aFile = smf(0, 480, {Track().at(0, noteOn(60)).end(9600)});
  ASSERT_EQ(0, open("a", aFile));
  ASSERT_EQ(0, open("b", aFile));
  ASSERT_EQ(0, open("c", aFile));
  for (const char* s : {"set a port 3", "set b port 3", "set c port 4", "play a"}) ASSERT_EQ(0, mciSendStringW(s));
  EXPECT_EQ(kMciErrPortInUse, mciSendStringW("play b"));
  EXPECT_EQ("stopped", status("b", "mode"));
  EXPECT_EQ(0, mciSendStringW("play c"));
  EXPECT_EQ(0, mciSendStringW("play a"));  // playing again is no conflict with itself
  EXPECT_EQ(0, mciSendStringW("pause a"));
  EXPECT_EQ(kMciErrPortInUse, mciSendStringW("play b"));
  EXPECT_EQ(0, mciSendStringW("stop a"));
  EXPECT_EQ(0, mciSendStringW("play b"));
  EXPECT_EQ("playing", status("b", "mode"));
}

TEST_F(SmfTest, EventsGoOutAtTheirTimes) {
  // A tempo change half-way and a SysEx in format 1: times 0, 100, ... 400 ms
  // at 120 bpm, then 450, 500 at 240 bpm; the SysEx at 250 ms goes out whole.
  // The player keeps time by a clock the test moves a millisecond at a time,
  // letting the player look at each step: by every step exactly the messages
  // due by then have gone out, each at the step of its own time.
  Track tNotes;
  tNotes.at(0, noteOn(60));
  for (int i = 1; i <= 4; i++) tNotes.at(96, noteOn(60 + i));
  tNotes.at(96, noteOn(70)).at(96, noteOn(71)).end(0);
  const Bytes aFile =
      smf(1, 480, {Track().tempo(384, 250000).end(0), tNotes, Track().at(240, {0xF0, 0x03, 0x7E, 0x01, 0xF7}).end(0)});
  ASSERT_EQ(0, open("t", aFile));
  ASSERT_EQ("500", status("t", "length"));
  constexpr double kOrigin = 7000;  // the clock's reading at the play command
  gdTestClockMs = kOrigin;
  gTestThread = std::this_thread::get_id();
  setSmfClock(testClockMs);
  ASSERT_EQ(0, mciSendStringW("play t"));
  const double aExpectMs[] = {0, 100, 200, 250, 300, 400, 450, 500};
  constexpr size_t kNoteOffs = 7;  // what the end silences, at 500 ms
  for (int nMs = 0; nMs < 500; nMs++) {
    ASSERT_TRUE(stepClock(kOrigin + nMs)) << "the player stopped looking at the clock at " << nMs << " ms";
    const auto nDue = std::count_if(std::begin(aExpectMs), std::end(aExpectMs), [&](double d) { return d <= nMs; });
    ASSERT_EQ(static_cast<size_t>(nDue), sent().size()) << "at " << nMs << " ms";
  }
  gdTestClockMs = kOrigin + 500;  // the last note and the end
  ASSERT_TRUE(waitSent(std::size(aExpectMs) + kNoteOffs));
  ASSERT_TRUE(waitMode("t", "stopped"));
  EXPECT_EQ("500", status("t", "position"));
  const std::vector<Sent> a = sent();
  ASSERT_EQ(std::size(aExpectMs) + kNoteOffs, a.size());
  EXPECT_EQ((Bytes{0xF0, 0x7E, 0x01, 0xF7}), a[3].aBytes);
  for (size_t i = 0; i < a.size(); i++) {
    const double dExpect = i < std::size(aExpectMs) ? aExpectMs[i] : 500;
    EXPECT_EQ(a[i].dClockMs - kOrigin, dExpect) << i;
  }
}

// Without a hook the players' messages go out on the MIDI output of their
// port number: a note and a SysEx reach the layer's loopback port, and a
// port number that no output has plays silently.
TEST_F(SmfTest, WithoutAHookTheMessagesGoToTheMidiOutputOfThePort) {
  setSmfSend(nullptr);
  midiLoopbackUse({"Synth"});
  midiLoopbackClearSends();
  ASSERT_EQ(1u, midiOutGetNumDevs());  // the numbers the players use refer to this list
  const Bytes aSysEx{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
  const Bytes aFile = smf(0, 480, {Track().at(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}).at(0, noteOn(60)).at(96, noteOff(60)).end(0)});
  ASSERT_EQ(0, open("out", aFile));
  ASSERT_EQ(0, open("nowhere", aFile));
  ASSERT_EQ(0, mciSendStringW("set out port 0"));
  ASSERT_EQ(0, mciSendStringW("set nowhere port 7"));
  ASSERT_EQ(0, mciSendStringW("play nowhere"));
  ASSERT_EQ(0, mciSendStringW("play out"));
  ASSERT_TRUE(waitMode("out", "stopped"));
  ASSERT_TRUE(waitMode("nowhere", "stopped"));
  std::vector<Bytes> aGot;
  for (const MidiLoopbackSend& s : midiLoopbackSends()) {
    EXPECT_EQ("Synth", s.sPort);
    aGot.push_back(s.bytes);
  }
  EXPECT_EQ((std::vector<Bytes>{aSysEx, noteOn(60), noteOff(60)}), aGot);
}

// The port layer started again (its back end replaced, every handle of the
// old one forgotten) between two plays of one file: the second play's
// messages reach the port as the first play's did.
TEST_F(SmfTest, APortLayerStartedAgainStillGetsThePlayersMessages) {
  setSmfSend(nullptr);
  ASSERT_EQ(0, open("again", smf(0, 480, {Track().at(0, noteOn(60)).at(96, noteOff(60)).end(0)})));
  ASSERT_EQ(0, mciSendStringW("set again port 0"));
  for (int nPlay = 1; nPlay <= 2; nPlay++) {
    SCOPED_TRACE(nPlay);
    midiLoopbackUse({"Synth"});
    midiLoopbackClearSends();
    ASSERT_EQ(1u, midiOutGetNumDevs());
    ASSERT_EQ(0, mciSendStringW("seek again to 0"));
    ASSERT_EQ(0, mciSendStringW("play again"));
    ASSERT_TRUE(waitMode("again", "stopped"));
    std::vector<Bytes> aGot;
    for (const MidiLoopbackSend& s : midiLoopbackSends()) aGot.push_back(s.bytes);
    EXPECT_EQ((std::vector<Bytes>{noteOn(60), noteOff(60)}), aGot);
  }
}

// A process that ends with MIDI files still open, one of them playing on a
// port, ends cleanly: by returning from its main and by an exit call alike.
TEST(SmfEnd, AProcessEndingWithMidiFilesOpenExitsCleanly) {
  const struct {
    const char* sHow;
    int nExitCode;
  } aCases[] = {{"return", 0}, {"exit", 3}};
  jixtest::TempDir dir("smf-end");
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.sHow);
    std::string sOut;
    const int nStatus = jixtest::runTestInOwnProcess("SmfEnd.DISABLED_EndsWithItsFilesOpen",
                                                     {std::string("JIX_SMF_END=") + c.sHow,
                                                      "JIX_SMF_DIR=" + dir.path()},
                                                     dir.path() + "/" + c.sHow + ".txt", &sOut);
    EXPECT_EQ(nStatus, c.nExitCode) << sOut;
    EXPECT_NE(sOut.find("files open"), std::string::npos) << "the child got as far as its end\n" << sOut;
  }
}

TEST(SmfEnd, DISABLED_EndsWithItsFilesOpen) {
  const char* sDir = std::getenv("JIX_SMF_DIR");  // the parent's folder, which it cleans up
  ASSERT_NE(sDir, nullptr);
  midiLoopbackUse({"Synth"});
  const Bytes aLong = smf(0, 480, {Track().at(0, noteOn(60)).at(48000, noteOff(60)).end(0)});
  for (const char* sAlias : {"playing", "idle"}) {
    const std::string sPath = writeSmf(sDir, std::string(sAlias) + ".mid", aLong);
    ASSERT_EQ(0, mciSendStringW("open \"" + sPath + "\" alias " + sAlias + " type sequencer"));
  }
  ASSERT_EQ(0, mciSendStringW("set playing port 0"));
  ASSERT_EQ(0, mciSendStringW("play playing"));
  std::string sMode;
  ASSERT_EQ(0, mciSendStringW("status playing mode", &sMode, 32));
  ASSERT_EQ(sMode, "playing");
  const char* sHow = std::getenv("JIX_SMF_END");
  std::printf("files open\n");
  std::fflush(stdout);
  if (sHow && std::string(sHow) == "exit") std::exit(3);
}
