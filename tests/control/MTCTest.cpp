// MIDI timecode: the values and their texts; the sender on its own thread,
// heard on the MIDI layer's loopback port (on a counter the test moves, so
// the values are exact, and on the real clock for the spacing); the chase of
// timecode-activated cues when time jumps; the timecode device rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "BoxLog.h"
#include "EmptyRecords.h"
#include "TempHome.h"
#include "ThreadWaits.h"
#include "common/TimeText.h"
#include "common/Validators.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/ControlStates.h"
#include "control/DMX.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "mainwin/fmMain.h"
#include "mainwin/RequestWord.h"
#include "model/CueCommon.h"
#include "playback/CueStop.h"
#include "playback/MidiFile.h"
#include "playback/StatusCheck.h"
#include "playback/WorkerThreads.h"
#include "startup/Lang.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr const char* kPort = "MTC Out";
constexpr int kHour = 1 << 24;

bool waitFor(const std::function<bool()>& pred, int nLimitMs = 5000) {
  const auto tEnd = Clock::now() + std::chrono::milliseconds(nLimitMs);
  while (!pred()) {
    if (Clock::now() > tEnd) return pred();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// One timecode sub-cue in cue 1 (sub-cue 1).
void oneTimecodeSub(int nStart, int nRate, int nPreRoll) {
  jixtest::emptyRecords(8);
  gnLastCue = gnLastSub = 1;
  aCue[1].sCue = "Q1";
  aCue[1].nFirstSubIndex = 1;
  tySub& s = aSub[1];
  s.bSubTypeU = true;
  s.sSubType = "U";
  s.nCueIndex = 1;
  s.nNextSubIndex = -1;
  s.nMTCStartTime = nStart;
  s.nMTCFrameRate = nRate;
  s.nMTCPreRoll = nPreRoll;
}

// The rate's constants loaded as the sender loads them.
void loadRate(int nRate) {
  oneTimecodeSub(0, nRate, 0);
  initMTCSendControlForSub(1);
}

// ---- Values.

struct tyValueCase {
  int nRate;
  const char* sText;
  int nPacked;
  int nMs;
  int64_t qUs;
};

TEST(MTCValues, TextsPackedValuesMillisecondsAndMicrosecondsAgreeAtEachRate) {
  const tyValueCase cases[] = {
      {2, "01:02:03:04", 0x01020304, 3723000 + 160, 3723000000 + 160000},
      {2, "00:00:00:01", 0x00000001, 40, 40000},
      {1, "00:00:01:01", 0x00000101, 1042, 1041667},  // microseconds rounded up
      {3, "00:00:01:01", 0x00000101, 1033, 1033367},
      {4, "00:00:01:01", 0x00000101, 1033, 1033334},
      {4, "23:59:59:29", 0x173B3B1D, 86399967, 86399966667},
      {9, "00:00:00:15", 0x0000000F, 500, 500000},  // an unknown code counts as 30 fps
  };
  for (const tyValueCase& c : cases) {
    SCOPED_TRACE(c.sText);
    loadRate(c.nRate);
    const int h = (c.nPacked >> 24) & 0x1F, m = (c.nPacked >> 16) & 0x3F, s = (c.nPacked >> 8) & 0x3F,
              f = c.nPacked & 0x1F;
    EXPECT_EQ(buildMTCTime(h, m, s, f), c.nPacked);
    EXPECT_EQ(decodeMTCTime(c.nPacked), c.sText);
    EXPECT_EQ(encodeMTCTime(c.sText), c.nPacked);
    EXPECT_EQ(convertMTCTimeToMilliseconds(c.nPacked), c.nMs);
    EXPECT_EQ(convertMTCTimeToMicroseconds(c.nPacked), c.qUs);
  }
  resetMTCSendSettings();
}

TEST(MTCValues, BeforeAnyRateIsLoadedFramesCountNothing) {
  resetMTCSendSettings();
  EXPECT_EQ(convertMTCTimeToMilliseconds(0x00000A05), 10000);
  EXPECT_EQ(convertMTCTimeToMicroseconds(0x00000A05), 10000000);
}

TEST(MTCValues, EncodingNeedsExactlyThreeSeparatorsAndReadsEachFieldAsANumber) {
  EXPECT_EQ(encodeMTCTime("1:2:3:4"), 0x01020304);
  EXPECT_EQ(encodeMTCTime("1:2:3"), 0);
  EXPECT_EQ(encodeMTCTime("1:2:3:4:5"), 0);
  EXPECT_EQ(encodeMTCTime(""), 0);
}

TEST(MTCValues, FrameRateCodesTheirTextsAndTheirConstants) {
  LoadLanguage("ENUS", 0);
  const char* aText[] = {"", "24", "25", "29.97", "30", ""};
  const char* aDisplay[] = {"", "24 fps", "25 fps", "29.97 fps drop frame", "30 fps", " fps"};
  const int aPer100s[] = {3000, 2400, 2500, 2997, 3000, 3000};
  const int aRateBits[] = {0x600, 0x000, 0x200, 0x400, 0x600, 0x600};
  for (int n = 0; n <= 5; n++) {
    SCOPED_TRACE(n);
    EXPECT_EQ(decodeMTCFrameRate(n), aText[n]);
    EXPECT_EQ(decodeMTCFrameRateL(n), aDisplay[n]);
    if (n >= 1 && n <= 4) {
      EXPECT_EQ(encodeMTCFrameRate(aText[n]), n);
    }
    EXPECT_EQ(getMTCRate(n).nFramesPer100s, aPer100s[n]);
    EXPECT_EQ(getMTCRate(n).nRateBits, aRateBits[n]);
  }
  EXPECT_EQ(encodeMTCFrameRate("29.970"), 0);
  EXPECT_EQ(encodeMTCFrameRate(""), 0);
}

struct tyFieldCase {
  const char* sValue;
  bool bValid;
  const char* sShown;  // the text left for the field when valid
};

TEST(MTCValues, TypedTimecodeIsValidatedAndShownInItsFullForm) {
  LoadLanguage("ENUS", 0);
  jixtest::BoxLog boxes;
  const tyFieldCase cases[] = {
      {"23:59:59:29", true, "23:59:59:29"}, {"  ", true, "00:00:00:00"},  {"1:2:3:4", true, "01:02:03:04"},
      {" 23:00:00:00 ", true, "23:00:00:00"}, {"24:00:00:00", false, ""}, {"00:60:00:00", false, ""}, {"00:00:60:00", false, ""},
      {"00:00:00:30", false, ""},           {"00:00:00:29.5", false, ""}, {"12:00:00", false, ""},
      {"-1:00:00:00", false, ""},
      // Too many digits for a number (a key held down) are no time either,
      // whatever is left of them in 32 bits.
      {"4294967297:00:00:00", false, ""}, {"99999999999999999999:00:00:00", false, ""},
      {"00:4294967297:00:00", false, ""}, {"00:00:4294967298:00", false, ""}, {"00:00:00:4294967296", false, ""},
      {"0000000023:00:00:00", true, "23:00:00:00"},
  };
  for (const tyFieldCase& c : cases) {
    SCOPED_TRACE(c.sValue);
    gsValidatedText = "untouched";
    boxes.take();
    EXPECT_EQ(validateMTCField(c.sValue, "Start"), c.bValid);
    if (c.bValid) {
      EXPECT_EQ(gsValidatedText, c.sShown);
      EXPECT_EQ(boxes.take(), "");
    } else {
      EXPECT_NE(boxes.take().find(std::string("The value in 'Start' (") + c.sValue +
                                  ") is not a valid MIDI Time Code"),
                std::string::npos);
    }
  }
}

TEST(MTCValues, TheCounterIsFoundOnceAndDescribed) {
  ASSERT_TRUE(initQPCIfReqd());
  EXPECT_TRUE(grQPC.bInitialised);
  EXPECT_EQ(grQPC.qFrequency, 1000000000);
  EXPECT_NE(grQPC.sInfo.find("Timing resolution info: freq=1000000000\n"), std::string::npos);
  EXPECT_NE(grQPC.sInfo.find("Time used by API call QueryPerformanceCounter_() was ~ "), std::string::npos);
  EXPECT_TRUE(initQPCIfReqd());
}

// ---- Sending.

std::atomic<int64_t> gqTestNs{0};
int64_t testCounter() { return gqTestNs.load(); }
void advanceMs(int64_t nMs) { gqTestNs += nMs * 1000000; }

// What arrived on the loopback input, with the moment it arrived.
struct tyHeard {
  Clock::time_point t;
  std::uint32_t msg;
};
std::mutex gmHeard;
std::vector<tyHeard> gaHeard;
void heardProc(HMIDIIN, unsigned wMsg, std::uintptr_t, std::uintptr_t p1, std::uintptr_t) {
  if (wMsg != MIM_DATA) return;
  std::lock_guard<std::mutex> lock(gmHeard);
  gaHeard.push_back({Clock::now(), static_cast<std::uint32_t>(p1)});
}

class MTCSend : public ::testing::Test {
protected:
  void SetUp() override {
    LoadLanguage("ENUS", 0);
    closeMidiPorts();
    midiLoopbackUse({kPort});
    midiLoopbackClearSends();
    loadArrayMidiDevs();
    openWinmm();
    gnMidiSendState = 1;
    resetMTCSendSettings();
    clearArrayCueForMTC();
    gqTestNs = 1000000000;
    midiSetCounterClock(testCounter);
  }
  void TearDown() override {
    closeMTCCuesPortAndWait(5000);
    EXPECT_FALSE(isThreadAlive(JIX_THREAD_MTC_CUES));
    if (hIn_) midiInClose(hIn_);
    midiSetCounterClock(nullptr);
    resetMTCSendSettings();
    clearArrayCueForMTC();
    closeMidiPorts();
    gaMidiInDevice.clear();
    gaMidiOutDevice.clear();
    gnNumMidiInDevs = gnNumMidiOutDevs = 0;
    gnMidiSendState = 0;
  }
  // The port opened by the timecode thread, then the sub-cue started.
  void start(int nStart, int nRate, int nPreRoll) {
    oneTimecodeSub(nStart, nRate, nPreRoll);
    grMTCSendControl.nPortNo = 0;
    openMTCCuesPortAndWaitIfReqd(false);
    ASSERT_TRUE(grMTCSendControl.bPortOpen);
    restart();
  }
  // Sub-cue 1 playing from now, on the sender's clock.
  void playingWithPreRoll(int nPreRoll, int nDuration) {
    start(kHour, 2, nPreRoll);
    tySub& s = aSub[1];
    s.nMTCDuration = nDuration;
    s.nSubState = JIX_CUE_STATE_PLAYING;
    s.qTimeSubStarted = s.qTimeSubRunStarted = gqTimeNow.load();
  }
  // The program's time stamps move with the sender's clock, as they do live.
  static void advance(int64_t nMs) {
    advanceMs(nMs);
    gqTimeNow += nMs;
  }
  void restart() {
    {
      std::lock_guard<std::recursive_mutex> lock(gmMTCSendMutex);
      initMTCSendControlForSub(1);
      setMTCSendRequest(JIX_MTC_REQ_START);
    }
    createOrResumeAThread(JIX_THREAD_MTC_CUES);
  }
  static std::vector<Bytes> sent() {
    std::vector<Bytes> a;
    for (const MidiLoopbackSend& s : midiLoopbackSends()) a.push_back(s.bytes);
    return a;
  }
  static bool sentCount(size_t n) {
    return waitFor([n] { return midiLoopbackSends().size() >= n; });
  }
  // The eight quarter frames of a time at 25 fps.
  static std::vector<Bytes> quarterFrames(int h, int m, int s, int f, int nRateCode = 1) {
    const int aData[8] = {f & 15, 0x10 | f >> 4, 0x20 | (s & 15), 0x30 | s >> 4,
                          0x40 | (m & 15), 0x50 | m >> 4, 0x60 | (h & 15), 0x70 | (h >> 4 | nRateCode * 2)};
    std::vector<Bytes> a;
    for (int d : aData) a.push_back({0xF1, static_cast<std::uint8_t>(d)});
    return a;
  }
  static std::vector<Bytes> from(size_t nFirst) {
    std::vector<Bytes> a = sent();
    return std::vector<Bytes>(a.begin() + static_cast<std::ptrdiff_t>(std::min(nFirst, a.size())), a.end());
  }
  void listen() {
    {
      std::lock_guard<std::mutex> lock(gmHeard);
      gaHeard.clear();
    }
    ASSERT_EQ(midiInOpen(&hIn_, 0, reinterpret_cast<std::uintptr_t>(&heardProc), 0, CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    ASSERT_EQ(midiInStart(hIn_), MMSYSERR_NOERROR);
  }
  HMIDIIN hIn_ = 0;
};

TEST_F(MTCSend, AFullFrameThenQuarterFramesEveryTwoFramesFromTheStartTime) {
  start(kHour, 2, 0);
  ASSERT_TRUE(sentCount(9));
  std::vector<Bytes> a = sent();
  EXPECT_EQ(a[0], (Bytes{0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x00, 0x00, 0x00, 0xF7}));
  EXPECT_EQ(from(1), quarterFrames(1, 0, 0, 0));
  EXPECT_EQ(grMTCSendControl.nState, JIX_MTC_STATE_RUNNING);
  // One frame later nothing is due yet; at the second the next set goes out.
  for (int nFrames : {2, 4, 6}) {
    const size_t n = sent().size();
    advanceMs(40);
    advanceMs(40);
    ASSERT_TRUE(sentCount(n + 8));
    EXPECT_EQ(from(n), quarterFrames(1, 0, 0, nFrames)) << nFrames;
  }
  EXPECT_EQ(getCurrMTCTimeInMilliseconds(), 3600000 + 6 * 40);
}

TEST_F(MTCSend, TheHoursByteOfTheFullFrameCarriesTheRate) {
  const int aHoursByte[] = {0, 0x01, 0x21, 0x41, 0x61};
  start(kHour, 1, 0);
  for (int nRate = 1; nRate <= 4; nRate++) {
    SCOPED_TRACE(nRate);
    if (nRate > 1) {
      setMTCSendRequest(JIX_MTC_REQ_STOP);
      ASSERT_TRUE(waitFor([] { return grMTCSendControl.nState == JIX_MTC_STATE_STOPPED; }));
      aSub[1].nMTCFrameRate = nRate;
      midiLoopbackClearSends();
      restart();
    }
    ASSERT_TRUE(sentCount(9));
    const std::vector<Bytes> a = sent();
    EXPECT_EQ(a[0], (Bytes{0xF0, 0x7F, 0x7F, 0x01, 0x01, static_cast<std::uint8_t>(aHoursByte[nRate]), 0, 0, 0, 0xF7}));
    EXPECT_EQ(a[8], (Bytes{0xF1, static_cast<std::uint8_t>(0x70 | (nRate - 1) * 2)}));
  }
}

// A start typed with frames past the rate's last frame goes out as the time
// it stands for, the full frame and the quarter frames after it agreeing.
TEST_F(MTCSend, AStartPastTheRatesLastFrameIsSentCarriedIntoTheNextSecond) {
  const struct {
    int nRate, nStart;
    int h, m, s, f;
  } kCases[] = {
      {2, kHour + 27, 1, 0, 1, 2},                       // 25 fps
      {1, kHour + 27, 1, 0, 1, 3},                       // 24 fps
      {2, (59 << 16) + (59 << 8) + 26, 1, 0, 0, 1},      // 25 fps, into the next hour
      {2, kHour + 24, 1, 0, 0, 24},                      // the rate's last frame stays
  };
  start(kHour, 2, 0);
  ASSERT_TRUE(sentCount(9));
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.nStart & 0xFF);
    SCOPED_TRACE(c.nRate);
    setMTCSendRequest(JIX_MTC_REQ_STOP);
    ASSERT_TRUE(waitFor([] { return grMTCSendControl.nState == JIX_MTC_STATE_STOPPED; }));
    aSub[1].nMTCStartTime = c.nStart;
    aSub[1].nMTCFrameRate = c.nRate;
    midiLoopbackClearSends();
    restart();
    ASSERT_TRUE(sentCount(9));
    const std::uint8_t nHoursByte = static_cast<std::uint8_t>(c.h | (c.nRate - 1) << 5);
    EXPECT_EQ(sent()[0], (Bytes{0xF0, 0x7F, 0x7F, 0x01, 0x01, nHoursByte, static_cast<std::uint8_t>(c.m),
                                static_cast<std::uint8_t>(c.s), static_cast<std::uint8_t>(c.f), 0xF7}));
    EXPECT_EQ(from(1), quarterFrames(c.h, c.m, c.s, c.f, c.nRate - 1));
  }
}

// The first quarter frames after the full frame carry the same time at every
// rate, also where a frame is no whole number of microseconds.
TEST_F(MTCSend, TheFirstQuarterFramesCarryTheFullFramesTimeAtEveryRate) {
  const struct {
    int nRate, nFrames;
  } kCases[] = {{1, 1}, {1, 23}, {3, 29}, {4, 29}, {4, 1}};
  start(kHour, 2, 0);
  ASSERT_TRUE(sentCount(9));
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.nFrames);
    SCOPED_TRACE(c.nRate);
    setMTCSendRequest(JIX_MTC_REQ_STOP);
    ASSERT_TRUE(waitFor([] { return grMTCSendControl.nState == JIX_MTC_STATE_STOPPED; }));
    aSub[1].nMTCStartTime = kHour + c.nFrames;
    aSub[1].nMTCFrameRate = c.nRate;
    midiLoopbackClearSends();
    restart();
    ASSERT_TRUE(sentCount(9));
    EXPECT_EQ(sent()[0][8], c.nFrames);
    EXPECT_EQ(from(1), quarterFrames(1, 0, 0, c.nFrames, c.nRate - 1));
  }
}

TEST_F(MTCSend, APreRollHoldsTheQuarterFramesBackAfterTheFullFrame) {
  start(kHour, 2, 4500);
  ASSERT_TRUE(sentCount(1));
  ASSERT_TRUE(waitFor([] { return grMTCSendControl.nState == JIX_MTC_STATE_PRE_ROLL; }));
  advanceMs(4499);
  // The counter stands 1 ms short of the pre-roll: whatever the thread does
  // meanwhile, it must not start running.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(grMTCSendControl.nState, JIX_MTC_STATE_PRE_ROLL);
  EXPECT_EQ(sent().size(), 1u);
  advanceMs(1);
  ASSERT_TRUE(sentCount(9));
  EXPECT_EQ(from(1), quarterFrames(1, 0, 0, 0));
}

TEST_F(MTCSend, PauseAndResumeGoOnFromTheTimeLastSentWithoutAFullFrame) {
  start(kHour, 2, 0);
  ASSERT_TRUE(sentCount(9));
  advanceMs(80);
  ASSERT_TRUE(sentCount(17));
  setMTCSendRequest(JIX_MTC_REQ_PAUSE);
  ASSERT_TRUE(waitFor([] { return grMTCSendControl.nState == JIX_MTC_STATE_PAUSED; }));
  advanceMs(5000);
  const size_t n = sent().size();
  EXPECT_EQ(n, 17u);
  // Paused, the thread waits for its next request: a few wakes at most
  // where a pass every millisecond woke it hundreds of times.
  const long nWaits = jixtest::threadWaitsOver("timecode", 500);
  ASSERT_GE(nWaits, 0) << "no thread named timecode";
  EXPECT_LE(nWaits, 10);
  setMTCSendRequest(JIX_MTC_REQ_RESUME);
  ASSERT_TRUE(sentCount(n + 8));
  EXPECT_EQ(from(n), quarterFrames(1, 0, 0, 2));
  advanceMs(80);
  ASSERT_TRUE(sentCount(n + 16));
  EXPECT_EQ(from(n + 8), quarterFrames(1, 0, 0, 4));
}

TEST_F(MTCSend, ResumingInsideThePreRollSendsANewFullFrameAndPreRoll) {
  start(kHour, 2, 1000);
  ASSERT_TRUE(sentCount(1));
  setMTCSendRequest(JIX_MTC_REQ_PAUSE);
  ASSERT_TRUE(waitFor([] { return grMTCSendControl.nState == JIX_MTC_STATE_PAUSED; }));
  setMTCSendRequest(JIX_MTC_REQ_REPOS);
  ASSERT_TRUE(sentCount(2));
  EXPECT_EQ(sent()[1], sent()[0]);
  EXPECT_TRUE(waitFor([] { return grMTCSendControl.nState == JIX_MTC_STATE_PRE_ROLL; }));
  advanceMs(1000);
  ASSERT_TRUE(sentCount(10));
  EXPECT_EQ(from(2), quarterFrames(1, 0, 0, 0));
}

// Elapsed counter ticks are turned into microseconds without overflowing
// in a show that runs for hours.
TEST_F(MTCSend, TimecodeStaysRightHoursAfterTheStart) {
  start(0, 2, 0);
  ASSERT_TRUE(sentCount(9));
  advanceMs(int64_t{3} * 3600000 + 1000);
  ASSERT_TRUE(sentCount(17));
  EXPECT_EQ(from(9), quarterFrames(3, 0, 1, 0));
}

TEST_F(MTCSend, WithMidiDisabledTheTimecodeRunsButNothingIsSent) {
  gnMidiSendState = 2;
  start(kHour, 2, 0);
  ASSERT_TRUE(waitFor([] { return grMTCSendControl.nState == JIX_MTC_STATE_RUNNING; }));
  advanceMs(400);
  ASSERT_TRUE(waitFor([] { return grMTCSendControl.nFrames == 10; }));
  EXPECT_EQ(grMTCSendControl.nHours, 1);
  EXPECT_TRUE(sent().empty());
}

TEST_F(MTCSend, ClosingThePortEndsTheThreadAndResetsTheRecord) {
  start(kHour, 2, 0);
  ASSERT_TRUE(sentCount(9));
  setMTCSendRequest(JIX_MTC_REQ_CLOSE_PORT);
  ASSERT_TRUE(waitFor([] { return !isThreadAlive(JIX_THREAD_MTC_CUES); }));
  EXPECT_EQ(grMTCSendControl.nState, JIX_MTC_STATE_IDLE);
  EXPECT_FALSE(grMTCSendControl.bPortOpen);
  EXPECT_EQ(grMTCSendControl.nPortNo, -1);
  EXPECT_EQ(gaMidiOutDevice[0].hMidiOut, 0u);
}

// A port open already when the timecode takes it (the device check opens the
// ports it checks) is shared: the ports opened again for the other roles, as
// a capture in the control-send editor does, leave the timecode running.
TEST_F(MTCSend, ATimecodePortOpenBeforeTheTimecodeTookItStaysOpenForIt) {
  gaMidiOutDevice[0].bMTCSend = true;
  ASSERT_TRUE(MidiOut_Port("open", 0, "ctrlsend"));
  start(kHour, 2, 0);
  ASSERT_TRUE(sentCount(9));
  openMidiPorts();
  EXPECT_EQ(grMTCSendControl.nSubPtr, 1);
  EXPECT_EQ(grMTCSendControl.nState, JIX_MTC_STATE_RUNNING);
  EXPECT_NE(gaMidiOutDevice[0].hMidiOut, 0u);
  advanceMs(80);
  ASSERT_TRUE(sentCount(17));
  EXPECT_EQ(from(9), quarterFrames(1, 0, 0, 2));
}

// A MIDI file opened on the port the timecode is sending on takes the port
// from control send only: the timecode keeps its handle and sends on.
TEST_F(MTCSend, AMidiFileOpenedOnTheTimecodePortLeavesTheTimecodeSending) {
  gaMidiOutDevice[0].bMTCSend = true;
  start(kHour, 2, 0);
  ASSERT_TRUE(sentCount(9));
  jixtest::TempDir dir("mtcmidifile");
  const std::string sFile = dir.path() + "/one.mid";
  const char kOneNote[] = "MThd\0\0\0\6\0\0\0\1\x01\xE0"
                          "MTrk\0\0\0\x0D\0\x90\x3C\x40\x8F\x00\x80\x3C\0\0\xFF\x2F\0";
  jixtest::writeFile(sFile, std::string(kOneNote, sizeof kOneNote - 1));
  tyAud& a = aAud[2];
  a.sMidiAlias = "midi2";
  a.sFileName = sFile;
  a.nMidiPhysDevPtr = 0;
  ASSERT_TRUE(openMidiFile(2)) << a.sErrorMsg;
  EXPECT_NE(gaMidiOutDevice[0].hMidiOut, 0u);
  advanceMs(80);
  ASSERT_TRUE(sentCount(17));
  EXPECT_EQ(from(9), quarterFrames(1, 0, 0, 2));
  closeAllMciDevices();
}

// A reposition of the timecode being sent: a full frame of the new time and
// the quarter frames from there; inside the pre-roll, the start time and
// the pre-roll again.
TEST_F(MTCSend, ARepositionSendsAFullFrameOfTheNewTime) {
  start(kHour, 2, 1000);
  aSub[1].nSubState = JIX_CUE_STATE_PLAYING;
  ASSERT_TRUE(sentCount(1));
  reposMTC(1, 3000);  // 2 s of timecode past the pre-roll
  ASSERT_TRUE(sentCount(2));
  EXPECT_EQ(sent()[1], (Bytes{0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x00, 0x02, 0x00, 0xF7}));
  ASSERT_TRUE(sentCount(10));
  EXPECT_EQ(from(2), quarterFrames(1, 0, 2, 0));
  EXPECT_EQ(aSub[1].nSubPosition, 3000);
  reposMTC(1, 500);
  ASSERT_TRUE(sentCount(11));
  EXPECT_EQ(sent()[10], sent()[0]);
  EXPECT_TRUE(waitFor([] { return grMTCSendControl.nState == JIX_MTC_STATE_PRE_ROLL; }));
}

// A pre-roll left blank is none: a reposition sends the time of the new
// position itself, not a few milliseconds (and now and then a frame) past it.
TEST_F(MTCSend, ARepositionWithABlankPreRollSendsTheTimeOfThePosition) {
  start(kHour, 2, JIX_TIME_NOT_SET);
  aSub[1].nSubState = JIX_CUE_STATE_PLAYING;
  ASSERT_TRUE(sentCount(1));
  const size_t nBefore = sent().size();
  reposMTC(1, 1038);  // 1 s and 38 ms: frame 0 of second 1 at 25 fps
  // The quarter frames already running go on; the full frame tells the time.
  const auto fullFrameSent = [nBefore](Bytes& rFound) {
    const std::vector<Bytes> a = sent();
    for (size_t i = nBefore; i < a.size(); i++)
      if (!a[i].empty() && a[i][0] == 0xF0) {
        rFound = a[i];
        return true;
      }
    return false;
  };
  Bytes found;
  ASSERT_TRUE(waitFor([&] { return fullFrameSent(found); }));
  EXPECT_EQ(found, (Bytes{0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x00, 0x01, 0x00, 0xF7}));
}

TEST_F(MTCSend, APausedTimecodeMovedToItsStartIsReadyAgainWithoutAFullFrame) {
  start(kHour, 2, 0);
  ASSERT_TRUE(sentCount(9));
  aSub[1].nSubState = JIX_CUE_STATE_PAUSED;
  setMTCSendRequest(JIX_MTC_REQ_PAUSE);
  ASSERT_TRUE(waitFor([] { return grMTCSendControl.nState == JIX_MTC_STATE_PAUSED; }));
  gnMainThreadRequest = 0;
  reposMTC(1, 0);
  EXPECT_EQ(aSub[1].nSubState, JIX_CUE_STATE_READY);
  EXPECT_NE(gnMainThreadRequest.load() & JIX_MTR_SET_CUE_TO_GO, 0u);
  gnMainThreadRequest = 0;
  EXPECT_EQ(sent().size(), 9u);
}

// Moved to its start it is ready again: a later move of its position only
// marks where its next start begins. Nothing is sent and the timecode does
// not run on for a cue that is not playing.
TEST_F(MTCSend, AReadyTimecodeMovedAgainSendsNothingUntilItIsStarted) {
  start(kHour, 2, 0);
  ASSERT_TRUE(sentCount(9));
  aSub[1].nSubState = JIX_CUE_STATE_PAUSED;
  setMTCSendRequest(JIX_MTC_REQ_PAUSE);
  ASSERT_TRUE(waitFor([] { return grMTCSendControl.nState == JIX_MTC_STATE_PAUSED; }));
  reposMTC(1, 0);
  ASSERT_EQ(aSub[1].nSubState, JIX_CUE_STATE_READY);
  gnMainThreadRequest = 0;
  reposMTC(1, 2000);
  EXPECT_EQ(aSub[1].nSubState, JIX_CUE_STATE_READY);
  EXPECT_EQ(aSub[1].nSubTimePlayed, 2000);
  EXPECT_NE(grMTCSendControl.nState, JIX_MTC_STATE_RUNNING);
  EXPECT_NE(grMTCSendControl.nState, JIX_MTC_STATE_PRE_ROLL);
  advanceMs(200);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(sent().size(), 9u);
}

// The port closed and opened again while the timecode is paused (as applying
// the production's devices does) resets the send record: the resume goes on
// from where the sub-cue stands, at its own rate, past the pre-roll with
// quarter frames at once, inside it with the start time's full frame and the
// pre-roll again.
TEST_F(MTCSend, AResumeAfterThePortWasOpenedAgainGoesOnFromThePausedPosition) {
  struct tyCase {
    int nPreRoll, nPausedAt;
    bool bFullFrame;
    int nFirstFrame;  // of the first quarter frames after the resume
  };
  for (const tyCase& k : {tyCase{0, 80, false, 2}, tyCase{1000, 500, true, 0}}) {
    SCOPED_TRACE(k.nPreRoll);
    midiLoopbackClearSends();
    start(kHour, 2, k.nPreRoll);
    ASSERT_TRUE(sentCount(k.nPreRoll > 0 ? 1 : 9));
    gqTimeNow = 100000;
    aSub[1].nSubState = JIX_CUE_STATE_PLAYING;
    aSub[1].qTimeSubRunStarted = 100000 - k.nPausedAt;
    pauseSub(1, false);
    ASSERT_EQ(aSub[1].nSubPosition, k.nPausedAt);
    ASSERT_TRUE(waitFor([] { return grMTCSendControl.nState == JIX_MTC_STATE_PAUSED; }));
    closeMTCCuesPortAndWait(5000);
    ASSERT_EQ(grMTCSendControl.nSubPtr, -1);
    grMTCSendControl.nPortNo = 0;
    openMTCCuesPortAndWaitIfReqd(false);
    ASSERT_TRUE(grMTCSendControl.bPortOpen);
    size_t n = sent().size();
    resumeSub(1);
    if (k.bFullFrame) {
      ASSERT_TRUE(sentCount(n + 1));
      EXPECT_EQ(sent()[n], (Bytes{0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x00, 0x00, 0x00, 0xF7}));
      EXPECT_TRUE(waitFor([] { return grMTCSendControl.nState == JIX_MTC_STATE_PRE_ROLL; }));
      n++;
      advanceMs(k.nPreRoll);
    }
    ASSERT_TRUE(sentCount(n + 8));
    EXPECT_EQ(from(n), quarterFrames(1, 0, 0, k.nFirstFrame));
    EXPECT_EQ(grMTCSendControl.nSubPtr, 1);
    advanceMs(80);
    ASSERT_TRUE(sentCount(n + 16));
    EXPECT_EQ(from(n + 8), quarterFrames(1, 0, 0, k.nFirstFrame + 2));
    closeMTCCuesPortAndWait(5000);
  }
}

// A full frame the port never takes is reported after a second of retries,
// and the timecode does not start.
TEST_F(MTCSend, AFullFrameThePortRefusesIsReportedAndNothingRuns) {
  WMN_setStatusField("", 0, 0, 0);
  oneTimecodeSub(kHour, 2, 0);
  grMTCSendControl.nPortNo = 0;
  openMTCCuesPortAndWaitIfReqd(false);
  midiLoopbackFailSends(100000);
  restart();
  ASSERT_TRUE(waitFor([] { return grMTCSendControl.nRequests.load() == 0 && midiLoopbackRefusedSends() > 50; }));
  // The report from the timecode thread reaches the status line through the main thread.
  ASSERT_TRUE(waitFor([] {
    doMainThreadRequests();
    return gnStatusKind == 5;
  }));
  midiLoopbackFailSends(0);
  EXPECT_NE(gsStatusText.find("SendMTCFullFrame midiOutLongMsg: SendMTCFullFrame to MTC Out"), std::string::npos)
      << gsStatusText;
  EXPECT_EQ(grMTCSendControl.nState, JIX_MTC_STATE_IDLE);
  EXPECT_TRUE(sent().empty());
  WMN_setStatusField("", 0, 0, 0);
}

// An item that the timecode follows notes the timecode sent when it starts.
TEST_F(MTCSend, AFollowedItemStartingNotesTheTimecodeSent) {
  start(kHour, 2, 0);
  ASSERT_TRUE(sentCount(9));
  advanceMs(80);
  ASSERT_TRUE(sentCount(17));
  aCue[1].nFirstSubIndex = 2;
  aSub[2].nCueIndex = 1;
  aSub[2].nNextSubIndex = 1;
  aSub[2].bHasMTCLink = true;
  aAud[1].nSubIndex = 2;
  gnLastSub = 2;
  gnLastAud = 1;
  aSub[1].nSubState = JIX_CUE_STATE_PLAYING;
  setMTCAtAudStartIfReqd(1);
  EXPECT_EQ(aSub[1].nMTCTimeAtAudStart, 3600000 + 80);
}

// On the real clock: the sets start every 80 ms at 25 fps and their eight
// quarter frames follow one another at the thread's wait. Spacing is judged
// from many sets with wide bounds; order and values exactly.
TEST_F(MTCSend, OnTheRealClockTheSetsComeEveryTwoFramesInOrder) {
  midiSetCounterClock(nullptr);
  listen();
  start(kHour, 2, 0);
  constexpr size_t kSets = 16;
  ASSERT_TRUE(waitFor(
      [] {
        std::lock_guard<std::mutex> lock(gmHeard);
        return gaHeard.size() >= 8 * kSets;
      },
      20000));
  std::vector<tyHeard> a;
  {
    std::lock_guard<std::mutex> lock(gmHeard);
    a.assign(gaHeard.begin(), gaHeard.begin() + 8 * kSets);
  }
  std::vector<double> aSetGap, aPieceGap;
  int nPrevFrames = -1;
  for (size_t k = 0; k < kSets; k++) {
    int aNibble[8] = {};
    for (size_t i = 0; i < 8; i++) {
      const tyHeard& h = a[8 * k + i];
      ASSERT_EQ(h.msg & 0xFF, 0xF1u);
      ASSERT_EQ((h.msg >> 12) & 0xF, i) << "piece " << i << " of set " << k;
      aNibble[i] = static_cast<int>((h.msg >> 8) & 0xF);
      if (i > 0) aPieceGap.push_back(std::chrono::duration<double, std::milli>(h.t - a[8 * k + i - 1].t).count());
    }
    EXPECT_EQ((a[8 * k + 6].msg >> 8) & 0xFF, 0x61u);
    EXPECT_EQ((a[8 * k + 7].msg >> 8) & 0xFF, 0x72u);
    // Frames counted from the start of the minute: each set later than the one before.
    const int nFrames = ((aNibble[3] << 4) | aNibble[2]) * 25 + ((aNibble[1] << 4) | aNibble[0]);
    EXPECT_GT(nFrames, nPrevFrames) << "set " << k;
    nPrevFrames = nFrames;
    if (k > 0) aSetGap.push_back(std::chrono::duration<double, std::milli>(a[8 * k].t - a[8 * k - 8].t).count());
  }
  std::sort(aSetGap.begin(), aSetGap.end());
  std::sort(aPieceGap.begin(), aPieceGap.end());
  const double dSetMedian = aSetGap[aSetGap.size() / 2];
  const double dPieceMedian = aPieceGap[aPieceGap.size() / 2];
  EXPECT_GT(dSetMedian, 60.0);
  EXPECT_LT(dSetMedian, 100.0);
  EXPECT_GT(dPieceMedian, 7.0);
  EXPECT_LT(dPieceMedian, 20.0);
}

// ---- Device rules.

struct tyRuleCase {
  const char* sName;
  int nMidiInMTC;   // cue-control MIDI inputs with the timecode method
  int nMidiOutMTC;  // control-send MIDI outputs marked for timecode
  bool bTimecodeSub;
  const char* sText;
};

TEST(MTCRules, TheFirstRuleThatFailsGivesItsText) {
  LoadLanguage("ENUS", 0);
  const tyRuleCase cases[] = {
      {"none", 0, 0, false, ""},
      {"output alone", 0, 1, false, ""},
      {"cues and output", 0, 1, true, ""},
      {"input alone", 1, 0, false, ""},
      {"two inputs", 2, 0, false, "Only one Cue Control MIDI In device may have the Control Method 'MIDI Time Code (MTC)'"},
      {"two outputs", 0, 2, true, "Only one Control Send MIDI Out device may marked 'For MTC'"},
      {"both", 1, 1, false, "You cannot have a Cue Control device for MTC and also a Control Send device for MTC"},
      {"cues and input", 1, 0, true, "MTC Cue Control cannot be specified if you have MTC Cues (such as cue Q7)"},
      {"cues without output", 0, 0, true, "A Control Send MIDI device must be assigned 'For MTC' if you have MTC Cues"},
  };
  for (const tyRuleCase& c : cases) {
    SCOPED_TRACE(c.sName);
    jixtest::emptyRecords(8);
    gnLastCue = 3;
    gnLastSub = 1;
    for (int i = 1; i <= 3; i++) aCue[i].nFirstSubIndex = -1;
    aCue[2].sCue = "Q7";
    if (c.bTimecodeSub) {
      aCue[2].nFirstSubIndex = 1;
      aSub[1].bSubTypeU = true;
      aSub[1].nNextSubIndex = -1;
    }
    tyProd rDevs;
    for (int i = 0; i < c.nMidiInMTC; i++) {
      rDevs.aCueCtrlLogicalDevs[static_cast<size_t>(i)].nDevType = JIX_DEVTYPE_MIDI_IN;
      rDevs.aCueCtrlLogicalDevs[static_cast<size_t>(i)].nCtrlMethod = 1;
    }
    // A MIDI input with another method and a serial output marked for
    // timecode never count.
    rDevs.aCueCtrlLogicalDevs[3].nDevType = JIX_DEVTYPE_MIDI_IN;
    rDevs.aCueCtrlLogicalDevs[3].nCtrlMethod = 2;
    for (int i = 0; i < c.nMidiOutMTC; i++) {
      rDevs.aCtrlSendLogicalDevs[static_cast<size_t>(i)].nDevType = JIX_DEVTYPE_MIDI_OUT;
      rDevs.aCtrlSendLogicalDevs[static_cast<size_t>(i)].bForMTC = true;
    }
    rDevs.aCtrlSendLogicalDevs[5].nDevType = JIX_DEVTYPE_RS232_OUT;
    rDevs.aCtrlSendLogicalDevs[5].bForMTC = true;
    EXPECT_EQ(checkMTCIntegrity(rDevs), c.sText);
  }
}

// A cue switched off is listed too: the chase passes over it while it is off.
TEST(MTCChaseList, HoldsTheTimecodeCuesInCueOrderSwitchedOnOrOff) {
  jixtest::emptyRecords(8);
  gnLastCue = 4;
  const int aMethod[] = {0, JIX_ACT_MTC, 0, JIX_ACT_MTC, JIX_ACT_MTC};
  for (int i = 1; i <= 4; i++) {
    aCue[i].nActivationMethod = aMethod[i];
    aCue[i].nMTCStartTime = 100 - i;
  }
  aCue[4].bCueCurrentlyEnabled = false;
  loadArrayCueForMTC();
  ASSERT_EQ(nLastCueForMTC, 2);
  EXPECT_EQ(gaCueForMTC[0].nCuePtr, 1);
  EXPECT_EQ(gaCueForMTC[0].nMTCStartTime, 99);
  EXPECT_EQ(gaCueForMTC[1].nCuePtr, 3);
  EXPECT_EQ(gaCueForMTC[2].nCuePtr, 4);
  clearArrayCueForMTC();
  EXPECT_EQ(nLastCueForMTC, -1);
}

}  // namespace

// The pre-roll counts down on the sender's clock: from the full frame to the
// first quarter frames, and whole again when a resume inside it begins a new
// one, however long the pause.
TEST_F(MTCSend, ARunningTimecodeMovedInsideItsPreRollRunsItsWholeDurationAfterIt) {
  playingWithPreRoll(1000, 3000);
  tySub& s = aSub[1];
  ASSERT_TRUE(sentCount(1));
  advance(1200);
  ASSERT_TRUE(waitFor([] { return grMTCSendControl.nState == JIX_MTC_STATE_RUNNING; }));
  reposMTC(1, 500);
  ASSERT_TRUE(waitFor([] { return grMTCSendControl.nState == JIX_MTC_STATE_PRE_ROLL; }));
  advance(1000);
  ASSERT_TRUE(waitFor([] { return grMTCSendControl.nState == JIX_MTC_STATE_RUNNING; }));
  // The timecode starts now: the sub-cue's clock must stand at the end of
  // its pre-roll, so that the 2000 ms of timecode after it are all sent.
  EXPECT_EQ(gqTimeNow.load() - s.qTimeSubRunStarted, 1000);
  EXPECT_EQ(s.nSubPosition, 0) << "the position starts over with the pre-roll";
}

TEST_F(MTCSend, ATimecodeResumedInsideItsPreRollRunsItsWholeDurationAfterIt) {
  playingWithPreRoll(1000, 3000);
  tySub& s = aSub[1];
  ASSERT_TRUE(sentCount(1));
  advance(400);
  s.nSubPosition = s.nSubTimePlayed = 400;
  pauseSub(1, false);
  ASSERT_TRUE(waitFor([] { return grMTCSendControl.nState == JIX_MTC_STATE_PAUSED; }));
  advance(5000);
  resumeSub(1);
  ASSERT_TRUE(waitFor([] { return grMTCSendControl.nState == JIX_MTC_STATE_PRE_ROLL; }));
  advance(1000);
  ASSERT_TRUE(waitFor([] { return grMTCSendControl.nState == JIX_MTC_STATE_RUNNING; }));
  // The sub-cue's clock stands at the end of its pre-roll as the timecode starts.
  EXPECT_EQ(gqTimeNow.load() - s.qTimeSubRunStarted - s.nSubRunPauseTime, 1000);
}

TEST_F(MTCSend, ThePreRollShownCountsDownTheSendersOwnPreRoll) {
  const std::string sSecs = " " + Lang("Common", "PreRoll");
  start(kHour, 2, 1000);
  aSub[1].qTimeSubStarted = gqTimeNow.load();  // as the sub-cue's start notes it
  ASSERT_TRUE(sentCount(1));
  ASSERT_TRUE(waitFor([] { return grMTCSendControl.nState == JIX_MTC_STATE_PRE_ROLL; }));
  EXPECT_EQ(preRollText(), timeToString(1000) + sSecs);
  advance(400);
  EXPECT_EQ(preRollText(), timeToString(600) + sSecs);
  setMTCSendRequest(JIX_MTC_REQ_PAUSE);
  ASSERT_TRUE(waitFor([] { return grMTCSendControl.nState == JIX_MTC_STATE_PAUSED; }));
  EXPECT_EQ(preRollText(), "") << "paused";
  advance(5000);
  setMTCSendRequest(JIX_MTC_REQ_REPOS);
  ASSERT_TRUE(sentCount(2));
  ASSERT_TRUE(waitFor([] { return grMTCSendControl.nState == JIX_MTC_STATE_PRE_ROLL; }));
  EXPECT_EQ(preRollText(), timeToString(1000) + sSecs) << "a new pre-roll, whole";
  advance(750);
  EXPECT_EQ(preRollText(), timeToString(250) + sSecs);
  advance(250);
  ASSERT_TRUE(sentCount(10));
  EXPECT_EQ(preRollText(), "") << "running";
}
