// Loops of audio-file items in whole shows: the loop heard its number of
// times with and without a cross-fade, a loop that repeats until released,
// the release (also during a cross-fade), and a cross-fade while another
// thread holds the cue list, each checked to the sample in the rendered file.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "AudioTestSupport.h"
#include "JixAudio.h"
#include "ShowFixture.h"
#include "audio/AudLevels.h"
#include "common/Levels.h"
#include "audio/AudLinks.h"
#include "audio/AudLoops.h"
#include "audio/AudPlay.h"
#include "graph/LvlEnv.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/SharedConsts.h"
#include "playback/CuePlay.h"
#include "playback/CueStop.h"
#include "playback/EarlierCues.h"
#include "playback/SamQueue.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "playback/sam.h"
#include "platform/sys/Sys.h"

namespace {

using audiotest::indexOf;
using audiotest::kUnit;
using audiotest::tyWav;
using showtest::framesOf;
using showtest::kStepFrames;
using showtest::ShowFixture;

constexpr int DONE = JIX_CUE_STATE_COMPLETED;
constexpr int kFileMs = 1000;
constexpr int64_t kSinePeriod = 480;  // 100 Hz
constexpr float kSineLevel = 0.5f;
// The seams fall on whole periods: away from a zero crossing, where a cut
// in level would not show as a step.
constexpr double kSinePhase = M_PI / 3;

// A loop as a test asks for it (ms). nNumLoops 0: until released.
struct tyLoop {
  const char* sName;
  int nNumLoops;
  int nXFade;
  int nStart;
  int nEnd;
};
void PrintTo(const tyLoop& c, std::ostream* os) { *os << c.sName; }

// One stretch of the rendered file: frames of the item's file from nMain on,
// alone or (nAlt >= 0) cross-faded into the frames from nAlt on.
struct tySeg {
  int64_t qOut;  // from the first frame heard
  int64_t qCount;
  int64_t qMain;
  int64_t qAlt = -1;
};

// What is heard of the file: each pass up to the loop end (or the cross-fade
// start), then the cross-fade or the jump to the loop start; the pass in
// which the loop is released plays on to the file's end. A release asked for
// at frame qReleaseOut (-1: by the count) must fall outside a cross-fade.
std::vector<tySeg> heardOfLoop(const tyLoop& l, int64_t qReleaseOut = -1) {
  const int64_t S = framesOf(l.nStart), E = framesOf(l.nEnd), X = framesOf(l.nXFade), L = framesOf(kFileMs);
  std::vector<tySeg> v;
  int64_t out = 0, pos = 0;
  for (int nPass = 1;; nPass++) {
    const int64_t qTurn = E - X;  // where this pass turns back
    const bool bLast = qReleaseOut >= 0 ? out + (qTurn - pos) > qReleaseOut : nPass >= l.nNumLoops;
    if (bLast) {
      v.push_back({out, L - pos, pos});
      return v;
    }
    v.push_back({out, qTurn - pos, pos});
    out += qTurn - pos;
    if (X > 0) {
      v.push_back({out, X, qTurn, S});
      out += X;
    }
    pos = S + X;
  }
}

int64_t lengthOf(const std::vector<tySeg>& v) { return v.back().qOut + v.back().qCount; }

// The share of the incoming channel in a mixed frame of the index tone.
double incomingShare(float fOut, int64_t qMain, int64_t qAlt) {
  const double pm = static_cast<double>(qMain + 1), pa = static_cast<double>(qAlt + 1);
  return (pm - fOut / kUnit) / (pm - pa);
}

// The first frame (from the first heard) that is not as the stretches say:
// the file's own frames where one channel plays, a straight cross-fade that
// begins at its first frame where two do. -1 when all are.
int64_t firstWrongFrame(const tyWav& w, int64_t f, const std::vector<tySeg>& v) {
  for (const tySeg& s : v) {
    for (int64_t i = 0; i < s.qCount; i++) {
      const int64_t at = f + s.qOut + i;
      if (at >= w.frames()) return s.qOut + i;
      const float o = w.at(at, 0);
      if (s.qAlt < 0) {
        if (indexOf(o) != s.qMain + i) return s.qOut + i;
      } else if (std::fabs(incomingShare(o, s.qMain + i, s.qAlt + i) - static_cast<double>(i) / s.qCount) > 1e-4) {
        return s.qOut + i;
      }
    }
  }
  return -1;
}

// The largest step between neighbouring frames from frame from for count frames.
double largestStep(const tyWav& w, int64_t from, int64_t count) {
  double d = 0;
  for (int64_t i = from + 1; i < from + count && i < w.frames(); i++)
    d = std::max(d, static_cast<double>(std::fabs(w.at(i, 0) - w.at(i - 1, 0))));
  return d;
}

class LoopShow : public ShowFixture {
protected:
  void SetUp() override { addOutput("Front", "1-2"); }

  // A cue with one looping item on the given tone; returns the item.
  int addLoopCue(const tyLoop& l, bool bSine) {
    const int q = addCue("Q" + std::to_string(gnLastCue + 1));
    const std::string sFile = bSine ? sineTone("sine.wav") : indexTone("index.wav", framesOf(kFileMs));
    const int k = itemOf(addAudioSub(q, {sFile}));
    aAud[k].bContainsLoop = true;
    aAud[k].nLoopStart = l.nStart;
    aAud[k].nLoopEnd = l.nEnd;
    aAud[k].nNumLoops = l.nNumLoops;
    aAud[k].nLoopXFadeTime = l.nXFade > 0 ? l.nXFade : -2;
    return k;
  }
  // Loads and checks that the loop came back from the production file.
  int loadLoop(const tyLoop& l) {
    load();
    const int k = aSub[aCue[1].nFirstSubIndex].nFirstAudIndex;
    EXPECT_TRUE(aAud[k].bContainsLoop);
    EXPECT_EQ(aAud[k].nLoopStart, l.nStart);
    EXPECT_EQ(aAud[k].nLoopEnd, l.nEnd);
    EXPECT_EQ(aAud[k].nNumLoops, l.nNumLoops);
    EXPECT_EQ(aAud[k].nLoopXFadeTime, l.nXFade > 0 ? l.nXFade : -2);
    return k;
  }
  std::string sineTone(const std::string& sName) {
    const int64_t n = framesOf(kFileMs);
    std::vector<float> s(static_cast<size_t>(2 * n));
    for (int64_t i = 0; i < n; i++)
      s[2 * i] = s[2 * i + 1] = kSineLevel * static_cast<float>(std::sin(2.0 * M_PI * i / kSinePeriod + kSinePhase));
    audiotest::writeFloatWav(folder_ + sName, s, 2);
    return folder_ + sName;
  }
  // Steps until the show is at frame qOut after f.
  void runTo(int64_t f, int64_t qOut) {
    while (frame() < f + qOut) step();
  }
};

// ---- A loop heard its number of times.

// Loop lengths (less the cross-fade) are whole periods of the sine, so that a
// seam in the right place is smooth; loop ends lie inside engine blocks.
const tyLoop kCounted[] = {
    {"ThreeTimesJumpingBack", 3, 0, 200, 510},
    {"TwiceCrossFaded", 2, 100, 200, 610},
    {"ThreeTimesCrossFaded", 3, 150, 100, 710},
    {"FromTheFilesStart", 2, 0, 0, 510},
    {"ToTheFilesEnd", 2, 0, 200, kFileMs},
    {"TheWholeFile", 3, 0, 0, kFileMs},
    {"TheWholeFileCrossFaded", 2, 100, 0, kFileMs},
};

class CountedLoop : public LoopShow, public ::testing::WithParamInterface<tyLoop> {};

TEST_P(CountedLoop, IsHeardItsNumberOfTimesWithItsSeamsWhereTheyBelongAndPlaysOnToItsEnd) {
  const tyLoop& l = GetParam();
  addLoopCue(l, false);
  const int k = loadLoop(l);
  tyDispPanel rPanel;
  rPanel.nCuePtr = 1;
  rPanel.nSubPtr = aAud[k].nSubIndex;
  rPanel.nAudPtr = k;
  rPanel.bLoopReleaseEnabled = true;
  gaDispPanel.assign(1, rPanel);
  gnLastDispPanel = 0;
  int nReleaseRequests = 0;
  gfnSamRequestRan = [&](const tySamRequest& r) {
    if (r.nRequest == JIX_SAM_RELEASE_LOOP && r.nParam1 == k) nReleaseRequests++;
  };
  const std::vector<tySeg> v = heardOfLoop(l);
  const int64_t f = go();
  // Just after the last pass went through the loop end.
  runTo(f, v.back().qOut + framesOf(l.nEnd) - v.back().qMain + framesOf(40));
  // A loop to the file's end ends with the item, whose run state then goes.
  if (l.nEnd < kFileMs) {
    EXPECT_TRUE(aAud[k].bLoopReleased);
  }
  EXPECT_FALSE(gaDispPanel[0].bLoopReleaseEnabled) << "the panel's release button is no longer enabled";
  runTo(f, lengthOf(v) + framesOf(200));
  gfnSamRequestRan = nullptr;
  gaDispPanel.clear();
  gnLastDispPanel = -1;
  EXPECT_EQ(aCue[1].nCueState, DONE);
  EXPECT_EQ(nReleaseRequests, 1);
  const tyWav w = heard();
  EXPECT_EQ(firstWrongFrame(w, f, v), -1);
  EXPECT_EQ(indexOf(w.at(f + lengthOf(v), 0)), -1) << "silent after the file's end";
}

TEST_P(CountedLoop, HasNoClickAtItsSeams) {
  const tyLoop& l = GetParam();
  addLoopCue(l, true);
  loadLoop(l);
  const int64_t nHeard = lengthOf(heardOfLoop(l));
  const int64_t f = go();
  runTo(f, nHeard + framesOf(100));
  const tyWav w = heard();
  // No step larger than the tone's own steepest, and no silent frame between.
  const double fOwnStep = 2.0 * M_PI * kSineLevel / kSinePeriod;
  EXPECT_LE(largestStep(w, f, nHeard), fOwnStep * 1.001);
  int64_t nSilent = 0;
  for (int64_t i = 1; i < nHeard; i++) nSilent += w.at(f + i, 0) == 0.0f;
  EXPECT_EQ(nSilent, 0);
}

INSTANTIATE_TEST_SUITE_P(Loops, CountedLoop, ::testing::ValuesIn(kCounted),
                         [](const auto& info) { return std::string(info.param.sName); });

// ---- A loop until released.

const tyLoop kUntilReleased[] = {
    {"JumpingBack", 0, 0, 200, 500},
    {"CrossFaded", 0, 100, 200, 500},
};

class ReleasedLoop : public LoopShow, public ::testing::WithParamInterface<tyLoop> {};

TEST_P(ReleasedLoop, RepeatsUntilReleasedAndThenPlaysOnThroughItsLoopEnd) {
  const tyLoop& l = GetParam();
  addLoopCue(l, false);
  const int k = loadLoop(l);
  const int64_t f = go();
  // Five passes and part of the sixth, then the release, asked for as the
  // display panel's button or a sub-cue asks the main thread.
  const int64_t qRelease = framesOf(l.nEnd) + 5 * framesOf(l.nEnd - l.nStart - l.nXFade) - framesOf(l.nXFade) - framesOf(60);
  runTo(f, qRelease);
  EXPECT_FALSE(aAud[k].bLoopReleased) << "still looping after five passes";
  const int64_t qAsked = frame() - f;
  samAddRequest("test", JIX_SAM_RELEASE_LOOP, k);
  mainThreadTurn();
  EXPECT_TRUE(aAud[k].bLoopReleased);
  const std::vector<tySeg> v = heardOfLoop(l, qAsked);
  runTo(f, lengthOf(v) + framesOf(200));
  EXPECT_EQ(aCue[1].nCueState, DONE);
  EXPECT_EQ(aAud[k].nLoopXFadeSync + aAud[k].nLoopEndSync + aAud[k].nLoopMixTimeSync, 0) << "the loop syncs are gone";
  const tyWav w = heard();
  EXPECT_EQ(firstWrongFrame(w, f, v), -1);
}

INSTANTIATE_TEST_SUITE_P(Loops, ReleasedLoop, ::testing::ValuesIn(kUntilReleased),
                         [](const auto& info) { return std::string(info.param.sName); });

// As the audio-file panel sets a cross-fade time while the file plays.
void typeLoopXFadeTime(int k, int nMs) {
  CueListLock lock(1);
  aAud[k].nLoopXFadeTime = nMs;
  followLoopXFadeTime(k);
}

// Released in the middle of its cross-fade: the outgoing channel, which goes
// on past the loop end, comes back to its level in the time the cross-fade
// had left, and the incoming one fades out and stops; also when another
// cross-fade time was typed during it (that one is the next cross-fade's).
class ReleaseInCrossFade : public LoopShow, public ::testing::WithParamInterface<int> {};

TEST_P(ReleaseInCrossFade, TurnsItBack) {
  const tyLoop l{"", 0, 200, 200, 600};
  addLoopCue(l, false);
  const int k = loadLoop(l);
  const int64_t f = go();
  runTo(f, framesOf(500));  // half way through the cross-fade
  ASSERT_TRUE(aAud[k].bInLoopXFade);
  if (GetParam() > 0) typeLoopXFadeTime(k, GetParam());
  const int nIncoming = aAud[k].nAltChannel[0];
  {
    CueListLock lock(1);
    releaseAudLoop(k);
  }
  runTo(f, framesOf(l.nEnd));
  EXPECT_EQ(BASS_ChannelIsActive(static_cast<DWORD>(nIncoming)), static_cast<DWORD>(BASS_ACTIVE_STOPPED))
      << "the incoming channel has stopped by the loop end";
  runTo(f, framesOf(kFileMs) + framesOf(100));
  const tyWav w = heard();
  // From the loop end the outgoing pass plays on alone: each frame is the
  // file's next one, at a level that only rises (the level points bring it
  // the rest of the way) and is full by the file's end.
  const int64_t E = framesOf(l.nEnd), L = framesOf(kFileMs);
  double fLast = 0;
  int64_t nWrong = 0;
  for (int64_t i = E; i < L; i++) {
    const double fLevel = w.at(f + i, 0) / audiotest::indexValue(i);
    nWrong += fLevel < fLast - 1e-6 || fLevel > 1.0 + 1e-6;
    fLast = fLevel;
  }
  EXPECT_EQ(nWrong, 0);
  EXPECT_NEAR(fLast, 1.0, 1e-4);
  EXPECT_GT(w.at(f + E, 0) / audiotest::indexValue(E), 0.9) << "back near its level by the loop end";
}
INSTANTIATE_TEST_SUITE_P(Loops, ReleaseInCrossFade, ::testing::Values(0, 400), [](const auto& i) {
  return std::string(i.param > 0 ? "WithALongerTimeTypedInIt" : "AsItBegan");
});

// Without mixers, released in a later cross-fade, when the pass that plays
// on is the item's second channel (the first one, fading out, stops in the
// same block as the loop end): the pass plays on to the file's end without
// losing a frame, as after the first cross-fade.
TEST_F(LoopShow, AReleaseInALaterCrossFadeWithoutMixersPlaysOnWithoutAGap) {
  useMixers(false);
  const tyLoop l{"", 0, 100, 100, 400};
  addLoopCue(l, false);
  const int k = loadLoop(l);
  const int64_t f = go();
  // The second cross-fade runs from 500 to 600 ms, the passes 200 ms apart.
  runTo(f, framesOf(550));
  ASSERT_TRUE(aAud[k].bInLoopXFade);
  {
    CueListLock lock(1);
    releaseAudLoop(k);
  }
  runTo(f, framesOf(1300));
  const tyWav w = heard();
  const int64_t E = framesOf(600), L = framesOf(1200), P = framesOf(200);
  double fLast = 0;
  int64_t nWrong = 0, nFirstWrong = -1;
  for (int64_t i = E; i < L; i++) {
    const double fLevel = w.at(f + i, 0) / audiotest::indexValue(i - P);
    if (fLevel < fLast - 1e-6 || fLevel > 1.0 + 1e-6) {
      if (nFirstWrong < 0) nFirstWrong = i;
      nWrong++;
    }
    fLast = fLevel;
  }
  EXPECT_EQ(nWrong, 0) << "first at frame " << nFirstWrong;
  EXPECT_NEAR(fLast, 1.0, 1e-4) << "the file's own frames to its end";
}

// Without mixers, a file that stops with its slide to silence while a file
// opened after it plays on the same output: the other file loses no frame.
TEST_F(LoopShow, AFileStoppingWithoutMixersLeavesTheOtherFileOnItsOutputInStep) {
  useMixers(false);
  const int q1 = addCue("Q1"), q2 = addCue("Q2");
  addAudioSub(q1, {indexTone("first.wav", framesOf(kFileMs))});
  addAudioSub(q2, {indexTone("second.wav", framesOf(kFileMs))});
  load();
  const int kFirst = aSub[aCue[1].nFirstSubIndex].nFirstAudIndex;
  const int kSecond = aSub[aCue[2].nFirstSubIndex].nFirstAudIndex;
  go();
  run(50);
  const int64_t f2 = frame();
  {
    CueListLock lock(1);
    playCue(2, 0, -1, 0);
  }
  ASSERT_EQ(aAud[kSecond].nAudState, JIX_CUE_STATE_PLAYING);
  // The stop's slide ends inside a block, as the first file is mixed.
  run(53);
  {
    CueListLock lock(1);
    stopAud(kFirst, 0, 0, 1, 0);
  }
  run(400);
  const tyWav w = heard();
  // Once the first file is silent, the output holds the second one's frames.
  const int64_t fFrom = frame() - framesOf(200) - f2;
  EXPECT_EQ(showtest::firstWrongIndex(w, 0, f2 + fFrom, fFrom, framesOf(150)), -1);
}

// A jump-back sync that finds the loop already released takes the loop's
// syncs away and frees its record, and the item plays through the loop end.
TEST_F(LoopShow, AJumpBackAfterTheReleaseLetsTheRecordGo) {
  const tyLoop l{"", 0, 0, 200, 500};
  addLoopCue(l, false);
  const int k = loadLoop(l);
  const int64_t f = go();
  runTo(f, framesOf(400));
  // Released as the status check does on a count, before the main thread
  // takes the syncs away.
  aAud[k].bLoopReleased = true;
  JIX_Audio_Render(framesOf(200));
  EXPECT_EQ(aAud[k].nLoopMixTimeSync, 0);
  for (int r = 1; r < gaLoopSyncInfo.size(); r++)
    EXPECT_FALSE(gaLoopSyncInfo[r].bInUse && gaLoopSyncInfo[r].nAudPtr == k) << "record " << r << " still in use";
  run(100);
  const tyWav w = heard();
  EXPECT_EQ(firstWrongFrame(w, f, {{0, framesOf(700), 0}}), -1);
}

// ---- The cross-fade while another thread holds the cue list.

// Holds the cue-list lock on a thread of its own until let go, or for at
// most five seconds, so that a render waiting for the lock ends in a failure
// instead of a hang.
class CueListHolder {
public:
  CueListHolder() : th_([this] {
      CueListLock lock(9901);
      held_ = true;
      const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (!letGo_ && std::chrono::steady_clock::now() < tEnd) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      timedOut_ = !letGo_;
    }) {
    while (!held_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~CueListHolder() { letGo(); }
  // True when the lock was still held, as the test asked, until now.
  bool letGo() {
    letGo_ = true;
    if (th_.joinable()) th_.join();
    return !timedOut_;
  }

private:
  std::atomic<bool> held_{false}, letGo_{false}, timedOut_{false};
  std::thread th_;
};

struct tyHold {
  const char* sName;
  int nFromMs, nToMs;  // from the Go
  int nWraps;          // loop ends crossed meanwhile
  bool bInXFadeAfter;
};
void PrintTo(const tyHold& c, std::ostream* os) { *os << c.sName; }

// The loop of kCounted's third case: cross-fades at 560-710 and 1020-1170 ms,
// loop ends inside engine blocks.
const tyHold kHolds[] = {
    {"OverOneCrossFade", 540, 740, 1, false},
    {"OverTwoCrossFades", 540, 1200, 2, false},
    {"UntilInsideTheSecondCrossFade", 540, 1100, 1, true},
};

class HeldCueList : public LoopShow, public ::testing::WithParamInterface<tyHold> {};

TEST_P(HeldCueList, NeitherStallsTheEngineNorChangesWhatIsHeard) {
  const tyHold& h = GetParam();
  const tyLoop& l = kCounted[2];
  addLoopCue(l, false);
  const int k = loadLoop(l);
  const std::vector<tySeg> v = heardOfLoop(l);
  const int64_t f = go();
  runTo(f, framesOf(h.nFromMs));
  const int nMain = aAud[k].nChannel[0], nPasses = aAud[k].nLoopPassCount;
  {
    CueListHolder holder;
    // The engine renders on while the lock is held: each loop procedure
    // tries the lock only briefly.
    while (frame() < f + framesOf(h.nToMs)) JIX_Audio_Render(kStepFrames);
    EXPECT_EQ(aAud[k].nLoopPassCount, nPasses) << "the pass bookkeeping waits for the lock";
    EXPECT_EQ(aAud[k].nChannel[0], nMain);
    EXPECT_TRUE(holder.letGo()) << "the render waited for the lock";
  }
  step();
  EXPECT_EQ(aAud[k].nLoopPassCount, nPasses + h.nWraps);
  EXPECT_EQ(aAud[k].nChannel[0] != nMain, h.nWraps % 2 == 1) << "main and alternate changed roles at each loop end";
  EXPECT_EQ(aAud[k].bInLoopXFade, h.bInXFadeAfter);
  runTo(f, lengthOf(v) + framesOf(200));
  EXPECT_EQ(aCue[1].nCueState, DONE);
  const tyWav w = heard();
  EXPECT_EQ(firstWrongFrame(w, f, v), -1);
}

INSTANTIATE_TEST_SUITE_P(Loops, HeldCueList, ::testing::ValuesIn(kHolds),
                         [](const auto& info) { return std::string(info.param.sName); });

}  // namespace

namespace {

// A level change that ends during the cross-fade: the rest of the cross-fade
// takes the outgoing channel to silence and the incoming one to the new
// level, in the time the cross-fade had left; also when another cross-fade
// time was typed during it (that one is the next cross-fade's).
struct tyLCInXFade {
  const char* sName;
  int nTypedXFadeMs;  // typed in the cross-fade, 0 none
};
class LevelChangeInCrossFade : public LoopShow, public ::testing::WithParamInterface<tyLCInXFade> {};

// A level change of the item's first device to 0.4 ending now, as the end of
// the sub-cue finds the item in a loop cross-fade.
void endLevelChangeInCrossFade(int k) {
  CueListLock lock(1);
  // As a level change of the device marks it.
  aAud[k].bLCLevelSet[0] = true;
  aAud[k].fLCTargetLevel[0] = 0.4f;
  aAud[k].fLCTargetPan[0] = aAud[k].fCurrPan[0];
  EXPECT_EQ(continueXfade(k), 0);
}

// On channel ch, the rest of loop l's cross-fade after that change ended
// with 100 ms of it left (both passes at 0.5): the outgoing pass goes to
// silence, the incoming to 0.4, by the loop end.
void expectRestAtTheNewLevel(const tyWav& w, int64_t f, const tyLoop& l, int ch) {
  const int64_t S = framesOf(l.nStart), X = framesOf(l.nXFade), E = framesOf(l.nEnd);
  // The file frames the two channels play at an output frame of the cross-fade.
  const auto expected = [&](int64_t i, double fMain, double fAlt) {
    return fMain * audiotest::indexValue(i) + fAlt * audiotest::indexValue(S + i - (E - X));
  };
  const int64_t M = E - framesOf(50), Z = E - 1;
  EXPECT_NEAR(w.at(f + M, ch), expected(M, 0.25, 0.45), 2e-6) << "half way through the rest";
  EXPECT_NEAR(w.at(f + Z, ch), expected(Z, 0.0, 0.4), 2e-6) << "at the loop end";
}

TEST_P(LevelChangeInCrossFade, TakesItsRestToTheNewLevel) {
  const tyLoop l{"", 0, 200, 200, 600};
  addLoopCue(l, false);
  const int k = loadLoop(l);
  const int64_t f = go();
  runTo(f, framesOf(500));  // 100 ms of the cross-fade left, both channels at 0.5
  ASSERT_TRUE(aAud[k].bInLoopXFade);
  if (GetParam().nTypedXFadeMs > 0) typeLoopXFadeTime(k, GetParam().nTypedXFadeMs);
  endLevelChangeInCrossFade(k);
  runTo(f, framesOf(l.nEnd));
  expectRestAtTheNewLevel(heard(), f, l, 0);
}

INSTANTIATE_TEST_SUITE_P(Loops, LevelChangeInCrossFade,
                         ::testing::Values(tyLCInXFade{"AsItBegan", 0}, tyLCInXFade{"WithALongerTimeTypedInIt", 400}),
                         [](const auto& info) { return std::string(info.param.sName); });

// A level change ending just after a loop procedure found the cue list busy
// and left its work waiting: the end first takes up that work, so that it
// sees the cross-fade as it sounds. A cross-fade started meanwhile goes on to
// the new level; a loop end crossed meanwhile leaves the next pass playing.
struct tyLCAfterHeld {
  const char* sName;
  int nFromMs, nToMs;  // the cue list held (from the Go)
  bool bInXFade;       // the end falls in the cross-fade
};
void PrintTo(const tyLCAfterHeld& c, std::ostream* os) { *os << c.sName; }

class LevelChangeAfterHeldLoop : public LoopShow, public ::testing::WithParamInterface<tyLCAfterHeld> {};

TEST_P(LevelChangeAfterHeldLoop, EndsOnTheCrossFadeAsItSounds) {
  const tyLCAfterHeld& h = GetParam();
  const tyLoop l{"", 0, 100, 200, 800};
  addLoopCue(l, false);
  const int q2 = addCue("Q2");
  addLevelChange(q2, "Q1", "-8", 100, JIX_FADE_LIN);
  const int k = loadLoop(l);
  const int lc = aCue[q2].nFirstSubIndex;
  ASSERT_EQ(aSub[lc].nLCSubPtr, aCue[1].nFirstSubIndex);
  const int64_t f = go();
  runTo(f, framesOf(h.nFromMs));
  {
    CueListHolder holder;
    while (frame() < f + framesOf(h.nToMs)) JIX_Audio_Render(kStepFrames);
    ASSERT_TRUE(holder.letGo());
  }
  {
    CueListLock lock(1);
    // As the change marks the device it has set, ending before the next
    // control-thread pass takes up the waiting work.
    aAud[k].bLCLevelSet[0] = true;
    aAud[k].fLCTargetLevel[0] = 0.4f;
    aAud[k].fLCTargetPan[0] = aAud[k].fCurrPan[0];
    endOfSub(lc, DONE);
    EXPECT_EQ(aAud[k].bInLoopXFade, h.bInXFade);
  }
  const int64_t S = framesOf(l.nStart), X = framesOf(l.nXFade), E = framesOf(l.nEnd);
  runTo(f, framesOf(h.nToMs + 100));
  const tyWav w = heard();
  if (h.bInXFade) {
    const int64_t Z = E - 1;
    EXPECT_NEAR(w.at(f + Z, 0), 0.4 * audiotest::indexValue(S + Z - (E - X)), 2e-6) << "at the loop end";
  } else {
    // After the end as before it.
    for (int ms : {40, h.nToMs - l.nEnd + 10, h.nToMs - l.nEnd + 50}) {
      const int64_t i = framesOf(ms);
      EXPECT_NEAR(w.at(f + E + i, 0), audiotest::indexValue(S + X + i), 2e-6) << ms << " ms into the next pass";
    }
  }
}
const tyLCAfterHeld kLCAfterHeld[] = {
    {"OverTheCrossFadeStart", 600, 750, true},
    {"OverTheLoopEnd", 750, 850, false},
};
INSTANTIATE_TEST_SUITE_P(Loops, LevelChangeAfterHeldLoop, ::testing::ValuesIn(kLCAfterHeld),
                         [](const auto& i) { return std::string(i.param.sName); });

// A fader moved during the cross-fade: the cross-fade goes on to the level
// set, and the next pass is heard at it (not at the share the incoming pass
// had when the fader moved); also when a pause follows the move, after which
// the cross-fade resumes towards the level set, not the one it began with.
// Also when a longer cross-fade time was typed during it: that one is the
// next cross-fade's, this one still ends at the loop end.
struct tyFaderInXFade {
  const char* sName;
  bool bPaused;
  int nTypedXFadeMs;  // typed in the cross-fade before the fader moves, 0 none
};
class FaderInCrossFade : public LoopShow, public ::testing::WithParamInterface<tyFaderInXFade> {};

TEST_P(FaderInCrossFade, SetsTheLevelOfTheNextPass) {
  const bool bPaused = GetParam().bPaused;
  const tyLoop l{"", 0, 100, 200, 800};
  addLoopCue(l, false);
  const int k = loadLoop(l);
  const int64_t f = go();
  runTo(f, framesOf(725));  // a quarter of the cross-fade run
  ASSERT_TRUE(aAud[k].bInLoopXFade);
  if (GetParam().nTypedXFadeMs > 0) typeLoopXFadeTime(k, GetParam().nTypedXFadeMs);
  {
    CueListLock lock(1);
    // As a panel fader sets it.
    setLevelsAny(k, 0, 0.5f, JIX_PAN_UNCHANGED, -1, 0);
  }
  int64_t qPaused = 0;
  if (bPaused) {
    runTo(f, framesOf(740));
    const int64_t P = frame();
    {
      CueListLock lock(1);
      pauseCue(1, false);
    }
    run(100);
    qPaused = frame() - P;
    CueListLock lock(1);
    resumeCue(1);
  }
  const int64_t S = framesOf(l.nStart), X = framesOf(l.nXFade), E = framesOf(l.nEnd);
  const int64_t qLoopEnd = f + qPaused + E;
  runTo(qLoopEnd, framesOf(100));
  const tyWav w = heard();
  for (int64_t i : {framesOf(10), framesOf(50), framesOf(90)})
    EXPECT_NEAR(w.at(qLoopEnd + i, 0), 0.5 * audiotest::indexValue(S + X + i), 2e-6) << i << " frames into the next pass";
}
INSTANTIATE_TEST_SUITE_P(Loops, FaderInCrossFade,
                         ::testing::Values(tyFaderInXFade{"PlayingOn", false, 0}, tyFaderInXFade{"PausedAfterIt", true, 0},
                                           tyFaderInXFade{"PlayingOnWithALongerTimeTypedInIt", false, 400}),
                         [](const auto& i) { return std::string(i.param.sName); });

// A level change of one device of a two-device item, ending during the
// cross-fade: the device it left alone goes on through its own cross-fade
// into the next pass at its level, as the changed one does.
TEST_F(LoopShow, ALevelChangeOfOneDeviceEndingInTheCrossFadeLeavesTheOtherPlaying) {
  addOutput("Rear", "3-4");
  const tyLoop l{"", 0, 200, 200, 800};
  const int k = addLoopCue(l, false);
  aAud[k].sLogicalDev[1] = "Rear";
  aAud[k].sDBLevel[1] = "0";
  aAud[k].fBVLevel[1] = aAud[k].fSavedBVLevel[1] = 1.0f;
  const int q2 = addCue("Q2");
  addLevelChange(q2, "Q1", "0", 50, JIX_FADE_LIN);
  loadLoop(l);
  const int64_t f = go();
  runTo(f, framesOf(650));
  ASSERT_TRUE(aAud[k].bInLoopXFade);
  playCueViaCas(q2, -1, 0);
  mainThreadTurn();
  ASSERT_TRUE(reaches(q2, DONE, 200));
  ASSERT_TRUE(aAud[k].bInLoopXFade) << "the change ended in the cross-fade";
  runTo(f, framesOf(1000));
  const tyWav w = heard();
  ASSERT_EQ(w.chans, 4);
  const int64_t S = framesOf(l.nStart), X = framesOf(l.nXFade), E = framesOf(l.nEnd);
  for (int64_t i : {framesOf(20), framesOf(100), framesOf(180)}) {
    EXPECT_EQ(indexOf(w.at(f + E + i, 0)), S + X + i) << "Front, " << i << " frames into the next pass";
    EXPECT_EQ(indexOf(w.at(f + E + i, 2)), S + X + i) << "Rear, " << i << " frames into the next pass";
  }
}

// A linear level change (the library's own slide) started before or during
// the loop's cross-fade runs its whole time along its line: the cross-fade
// beginning does not hold it where it stood, nor does the cross-fade ending
// first bring its end forward.
class LinearChangeNearCrossFade : public LoopShow, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(LinearChangeNearCrossFade, RunsItsWholeTime) {
  const auto [nStartMs, bMixers] = GetParam();
  useMixers(bMixers);
  const tyLoop l{"", 0, 200, 200, 800};
  const int k = addLoopCue(l, false);
  const int q2 = addCue("Q2");
  addLevelChange(q2, "Q1", "-20", 1000, JIX_FADE_LIN);
  loadLoop(l);
  const int64_t f = go();
  runTo(f, framesOf(nStartMs));
  ASSERT_EQ(aAud[k].bInLoopXFade, nStartMs > 600);
  playCueViaCas(q2, -1, 0);
  mainThreadTurn();
  const int64_t C = frame();
  const int64_t S = framesOf(l.nStart), X = framesOf(l.nXFade), E = framesOf(l.nEnd);
  runTo(f, E + framesOf(1000));
  const tyWav w = heard();
  // The next pass plays alone from the loop end until its own cross-fade.
  for (int ms : {20, 100, 180}) {
    const int64_t i = framesOf(ms);
    const double share = std::min(1.0, static_cast<double>(f + E + i - C) / framesOf(1000));
    const double fExpected = 1.0 + (0.1 - 1.0) * share;
    EXPECT_NEAR(w.at(f + E + i, 0) / audiotest::indexValue(S + X + i), fExpected, 0.03)
        << ms << " ms into the next pass, " << share << " of the change run";
  }
  // Two passes later the change has run: the pass plays at its level.
  const int64_t j = E + framesOf(800 + 100);
  EXPECT_NEAR(w.at(f + j, 0) / audiotest::indexValue(S + X + framesOf(100)), 0.1, 0.005) << "after the change";
}
INSTANTIATE_TEST_SUITE_P(Loops, LinearChangeNearCrossFade,
                         ::testing::Combine(::testing::Values(400, 650), ::testing::Bool()),
                         [](const auto& i) {
                           return std::string(std::get<0>(i.param) < 600 ? "BeforeIt" : "InIt") +
                                  (std::get<1>(i.param) ? "WithMixers" : "WithoutMixers");
                         });

// Pausing an item in the middle of its fade-in halts the fade's slide where
// it stands.
TEST_F(LoopShow, APauseDuringAFadeInHaltsItsSlide) {
  const int q1 = addCue("Q1");
  showtest::tyItemSpec s{constTone("half.wav", framesOf(2000), 0.5f)};
  s.nFadeInTime = 1000;
  const int k = itemOf(addAudioSub(q1, s));
  load();
  const int64_t f = go();
  runTo(f, framesOf(300));
  const DWORD nChan = static_cast<DWORD>(aAud[k].nChannel[0]);
  ASSERT_TRUE(BASS_ChannelIsSliding(nChan, BASS_ATTRIB_VOL));
  float fBefore = 0, fAfter = 0;
  {
    CueListLock lock(1);
    BASS_ChannelGetAttribute(nChan, BASS_ATTRIB_VOL, &fBefore);
    pauseAud(k, 0);
  }
  EXPECT_FALSE(BASS_ChannelIsSliding(nChan, BASS_ATTRIB_VOL));
  run(100);
  BASS_ChannelGetAttribute(nChan, BASS_ATTRIB_VOL, &fAfter);
  EXPECT_FLOAT_EQ(fAfter, fBefore) << "the level stays where the pause found it";
}

// A cue paused in the middle of its loop's cross-fade and resumed goes on
// with both channels: the rest of the cross-fade from where it stood, then
// the incoming pass at full level. With and without mixers.
class PausedCrossFade : public LoopShow, public ::testing::WithParamInterface<bool> {};

TEST_P(PausedCrossFade, ResumesBothChannelsAndEndsWithTheIncomingPassAtFullLevel) {
  useMixers(GetParam());
  const tyLoop l{"", 0, 200, 100, 700};
  addLoopCue(l, false);
  const int k = loadLoop(l);
  const int64_t f = go();
  runTo(f, framesOf(600));  // half way through the cross-fade
  ASSERT_TRUE(aAud[k].bInLoopXFade);
  const int64_t P = frame();
  {
    CueListLock lock(1);
    pauseCue(1, false);
  }
  run(300);
  const int64_t R = frame();
  {
    CueListLock lock(1);
    resumeCue(1);
  }
  const int64_t S = framesOf(l.nStart), X = framesOf(l.nXFade), E = framesOf(l.nEnd);
  const int64_t qAt = P - f;  // the place in the file where the pause found it
  const int64_t qLoopEnd = R + (E - qAt);
  runTo(qLoopEnd, framesOf(250));
  const tyWav w = heard();
  ASSERT_TRUE(showtest::holds(w, P, R, 0.0f)) << "silent while paused";
  // The incoming channel's share where the pause found it and just after the
  // resume: the cross-fade goes on from there.
  const auto share = [&](int64_t at) {
    const int64_t i = at - R + qAt - (E - X);
    return incomingShare(w.at(at, 0), E - X + i, S + i);
  };
  const double fBefore = incomingShare(w.at(P - 1, 0), qAt - 1, S + qAt - 1 - (E - X));
  EXPECT_NEAR(share(R + 1), fBefore, 0.02) << "the cross-fade goes on where it stood";
  EXPECT_NEAR(share(R + (qLoopEnd - R) / 2), 0.75, 0.02) << "half way through the rest";
  EXPECT_GT(share(qLoopEnd - 1), 0.97) << "all but done by the loop end";
  // After the loop end the incoming pass plays alone at full level: the
  // file's frames from the loop start plus the cross-fade.
  int64_t qFirstWrong = -1;
  for (int64_t j = 0; j < framesOf(200) && qFirstWrong < 0; j++)
    if (indexOf(w.at(qLoopEnd + j, 0)) != S + X + j) qFirstWrong = j;
  EXPECT_EQ(qFirstWrong, -1) << "frame " << qFirstWrong << " after the loop end";
}

INSTANTIATE_TEST_SUITE_P(Loops, PausedCrossFade, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "WithMixers" : "WithoutMixers"); });

}  // namespace

namespace {

// A cue paused before its loop's cross-fade and moved into it, as the
// panel's position slider moves it, goes on with the cross-fade when resumed:
// the rest of it from where the move put it, then the incoming pass at full
// level. In the loop's last pass the move lets the loop go instead, and the
// pass plays on through the loop end. With and without mixers.
struct tyPausedMove {
  const char* sName;
  int nNumLoops;
  bool bMixers;
};
void PrintTo(const tyPausedMove& c, std::ostream* os) { *os << c.sName; }

class PausedMoveIntoCrossFade : public LoopShow, public ::testing::WithParamInterface<tyPausedMove> {};

TEST_P(PausedMoveIntoCrossFade, GoesOnWithTheCrossFadeOrThePassAfterTheLoopEnd) {
  const tyPausedMove& c = GetParam();
  useMixers(c.bMixers);
  const tyLoop l{"", c.nNumLoops, 200, 100, 700};
  addLoopCue(l, false);
  const int k = loadLoop(l);
  const int64_t f = go();
  runTo(f, framesOf(300));
  {
    CueListLock lock(1);
    pauseCue(1, false);
  }
  run(100);
  constexpr int kMovedTo = 550;  // 50 ms into the cross-fade
  {
    CueListLock lock(1);
    reposAuds(k, kMovedTo, 1, 1, -1);
  }
  run(100);
  const int64_t R = frame();
  {
    CueListLock lock(1);
    resumeCue(1);
  }
  const bool bLastPass = c.nNumLoops == 1;
  const int64_t S = framesOf(l.nStart), X = framesOf(l.nXFade), E = framesOf(l.nEnd);
  const int64_t qLoopEnd = R + (E - framesOf(kMovedTo));
  runTo(qLoopEnd, framesOf(250));
  EXPECT_EQ(aAud[k].bLoopReleased, bLastPass);
  const tyWav w = heard();
  EXPECT_EQ(indexOf(w.at(R, 0)), framesOf(kMovedTo)) << "the resume plays from where the move put it";
  if (!bLastPass) {
    EXPECT_EQ(aAud[k].nLoopPassCount, 1) << "the loop end was passed once";
    const auto share = [&](int64_t at) {
      const int64_t i = at - R + framesOf(kMovedTo) - (E - X);
      return incomingShare(w.at(at, 0), E - X + i, S + i);
    };
    EXPECT_GT(share(qLoopEnd - 1), 0.97) << "the cross-fade is all but done by the loop end";
  }
  // After the loop end one pass plays alone at full level: the incoming
  // one, from the loop start plus the cross-fade, or in the last pass the
  // file's frames on from the loop end.
  const int64_t qFrom = bLastPass ? E : S + X;
  int64_t qFirstWrong = -1;
  for (int64_t j = 0; j < framesOf(200) && qFirstWrong < 0; j++)
    if (indexOf(w.at(qLoopEnd + j, 0)) != qFrom + j) qFirstWrong = j;
  EXPECT_EQ(qFirstWrong, -1) << "frame " << qFirstWrong << " after the loop end";
}

const tyPausedMove kPausedMoves[] = {
    {"UntilReleasedWithoutMixers", 0, false},
    {"UntilReleasedWithMixers", 0, true},
    {"InTheLastPassWithoutMixers", 1, false},
    {"InTheLastPassWithMixers", 1, true},
};

INSTANTIATE_TEST_SUITE_P(Loops, PausedMoveIntoCrossFade, ::testing::ValuesIn(kPausedMoves),
                         [](const auto& info) { return std::string(info.param.sName); });

}  // namespace

namespace {

// A looping cue put to sleep by another cue's stop/fade/release row (at once
// or at the end of a fade), moved into its loop's cross-fade while asleep and
// woken by a third cue's row goes on as a paused one does: from where the
// move put it, with the cross-fade, and after the loop end the incoming pass
// at full level. With and without mixers.
struct tyHibernatedMove {
  const char* sName;
  int nSleepAction;
  bool bMixers;
};
void PrintTo(const tyHibernatedMove& c, std::ostream* os) { *os << c.sName; }

class HibernatedMoveIntoCrossFade : public LoopShow, public ::testing::WithParamInterface<tyHibernatedMove> {
protected:
  // Cue sLabel with one row doing nAction to Q1, a fade in nFadeMs (-2: the
  // item's own time).
  void rowCue(const std::string& sLabel, int nAction, int nFadeMs = -2) {
    const int j = addSub(addCue(sLabel), "S");
    aSub[j].nSFRAction[0] = nAction;
    aSub[j].nSFRCueType[0] = JIX_SFR_SEL;
    aSub[j].sSFRCue[0] = "Q1";
    aSub[j].nSFRTimeOverride = nFadeMs;
  }
  // Plays a cue as a Go does.
  void goWith(int nCue) {
    playCueViaCas(nCue, -1, 0);
    mainThreadTurn();
  }
};

TEST_P(HibernatedMoveIntoCrossFade, WakesIntoTheCrossFadeAndPlaysTheIncomingPassAfterTheLoopEnd) {
  const tyHibernatedMove& c = GetParam();
  useMixers(c.bMixers);
  const tyLoop l{"", 0, 200, 100, 700};
  addLoopCue(l, false);
  rowCue("Q2", c.nSleepAction, 100);
  rowCue("Q3", JIX_SFR_ACT_RESUME_HIB);
  const int k = loadLoop(l);
  const int64_t f = go();
  runTo(f, framesOf(300));
  goWith(2);
  run(250);
  ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_HIBERNATING);
  constexpr int kMovedTo = 550;  // 50 ms into the cross-fade
  {
    CueListLock lock(1);
    reposAuds(k, kMovedTo, 1, 1, -1);
  }
  run(100);
  const int64_t R = frame();
  goWith(3);
  ASSERT_NE(aAud[k].nAudState, JIX_CUE_STATE_HIBERNATING);
  const int64_t S = framesOf(l.nStart), X = framesOf(l.nXFade), E = framesOf(l.nEnd);
  const int64_t qLoopEnd = R + (E - framesOf(kMovedTo));
  runTo(qLoopEnd, framesOf(250));
  EXPECT_FALSE(aAud[k].bLoopReleased);
  EXPECT_EQ(aAud[k].nLoopPassCount, 1) << "the loop end was passed once";
  const tyWav w = heard();
  EXPECT_EQ(indexOf(w.at(R, 0)), framesOf(kMovedTo)) << "the wake plays from where the move put it";
  const auto share = [&](int64_t at) {
    const int64_t i = at - R + framesOf(kMovedTo) - (E - X);
    return incomingShare(w.at(at, 0), E - X + i, S + i);
  };
  EXPECT_GT(share(qLoopEnd - 1), 0.97) << "the cross-fade is all but done by the loop end";
  int64_t qFirstWrong = -1;
  for (int64_t j = 0; j < framesOf(200) && qFirstWrong < 0; j++)
    if (indexOf(w.at(qLoopEnd + j, 0)) != S + X + j) qFirstWrong = j;
  EXPECT_EQ(qFirstWrong, -1) << "frame " << qFirstWrong << " after the loop end";
}

const tyHibernatedMove kHibernatedMoves[] = {
    {"AtOnceWithoutMixers", JIX_SFR_ACT_PAUSE_HIB, false},
    {"AtOnceWithMixers", JIX_SFR_ACT_PAUSE_HIB, true},
    {"AfterAFadeWithoutMixers", JIX_SFR_ACT_FADEOUT_HIB, false},
    {"AfterAFadeWithMixers", JIX_SFR_ACT_FADEOUT_HIB, true},
};

INSTANTIATE_TEST_SUITE_P(Loops, HibernatedMoveIntoCrossFade, ::testing::ValuesIn(kHibernatedMoves),
                         [](const auto& info) { return std::string(info.param.sName); });

}  // namespace

namespace {

// A looping cue put to sleep in the middle of its loop's cross-fade (at once,
// or at the end of a fade that ends in it) and woken (at once, or with its
// fade-in after the fade) goes on with the rest of the cross-fade and, after
// the loop end, plays the incoming pass alone at full level. With and
// without mixers. The cues, rows and Go of the move's case serve here too.
class HibernatedInCrossFade : public HibernatedMoveIntoCrossFade {};

TEST_P(HibernatedInCrossFade, WakesIntoTheRestOfTheCrossFadeAndPlaysTheIncomingPassAtFullLevel) {
  const tyHibernatedMove& c = GetParam();
  const bool bAtOnce = c.nSleepAction == JIX_SFR_ACT_PAUSE_HIB;
  useMixers(c.bMixers);
  const tyLoop l{"", 0, 100, 100, 800};  // the cross-fade from 700 to 800 ms
  aAud[addLoopCue(l, false)].nFadeInTime = 100;
  rowCue("Q2", c.nSleepAction, 50);
  rowCue("Q3", JIX_SFR_ACT_RESUME_HIB);
  const int k = loadLoop(l);
  const int64_t f = go();
  runTo(f, framesOf(705));
  ASSERT_TRUE(aAud[k].bInLoopXFade);
  const int64_t P = frame();
  goWith(2);
  run(200);
  ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_HIBERNATING);
  ASSERT_TRUE(aAud[k].bInLoopXFade) << "asleep in the cross-fade";
  const int64_t R = frame();
  goWith(3);
  EXPECT_EQ(aAud[k].nAudState, bAtOnce ? JIX_CUE_STATE_PLAYING : JIX_CUE_STATE_FADING_IN);
  run(500);
  EXPECT_FALSE(aAud[k].bLoopReleased);
  EXPECT_EQ(aAud[k].nLoopPassCount, 1) << "the loop end was passed once";
  const tyWav w = heard();
  if (bAtOnce) {
    EXPECT_NEAR(w.at(R, 0), w.at(P - 1, 0), 0.02 * w.at(P - 1, 0)) << "the cross-fade goes on where it stood";
  } else {
    EXPECT_GT(w.at(R + framesOf(60), 0), 0.0f) << "heard again in the fade-in";
  }
  // The incoming pass alone at its full level: the file's frames one after
  // another, each exactly as the file holds it.
  const int64_t qFrom = R + framesOf(150);
  const int64_t q0 = indexOf(w.at(qFrom, 0));
  EXPECT_GE(q0, framesOf(l.nStart + l.nXFade));
  int64_t qFirstWrong = -1;
  for (int64_t j = 0; j < framesOf(300) && qFirstWrong < 0; j++)
    if (w.at(qFrom + j, 0) != audiotest::indexValue(q0 + j)) qFirstWrong = j;
  EXPECT_EQ(qFirstWrong, -1) << "frame " << qFirstWrong << " after the wake: " << w.at(qFrom + qFirstWrong, 0)
                             << " where the file holds " << audiotest::indexValue(q0 + qFirstWrong);
}

INSTANTIATE_TEST_SUITE_P(Loops, HibernatedInCrossFade, ::testing::ValuesIn(kHibernatedMoves),
                         [](const auto& info) { return std::string(info.param.sName); });

}  // namespace

namespace {

// The level envelope of an item whose loop has been let go follows a move of
// its position into the loop's tail: the move takes the level the envelope
// gives the new place in the file, not that of the place the item's play time
// (its passes added up) would reach.
class LoopShowEnvelope : public LoopShow {
protected:
  // The tone's level in dB over one period from frame q.
  static double dBAt(const tyWav& w, int64_t q) {
    float fPeak = 0.0f;
    for (int64_t i = 0; i < kSinePeriod; i++) fPeak = std::max(fPeak, std::fabs(w.at(q + i, 0)));
    return 20.0 * std::log10(fPeak / kSineLevel);
  }
  // A standard point at nTime with every device at fRelDB.
  static void point(int k, int nTime, float fRelDB) {
    addDBLevelPointItemsWithSameSettings(k, addOneLevelPoint(k, nTime, JIX_LVLPT_STD), fRelDB, 0.0f);
  }
};

TEST_F(LoopShowEnvelope, AMoveIntoTheTailInTheLastPassTakesTheLevelOfTheNewPlaceInTheFile) {
  const tyLoop l{"", 2, 0, 100, 300};
  addLoopCue(l, true);
  const int k = loadLoop(l);
  // The item's own level up to 500 ms, -30 dB from 550 to 950 ms.
  point(k, 500, 0.0f);
  point(k, 550, -30.0f);
  point(k, 950, -30.0f);
  setDerivedLevelPointInfo2(k);
  const int64_t f = go();
  // The second pass, the loop's last, starts at 300 ms played (file 100).
  runTo(f, framesOf(330));
  ASSERT_EQ(aAud[k].nLoopPassCount, 2);
  // File 400 ms, where 600 ms of play would have reached file 600 ms.
  constexpr int kMovedTo = 400;
  {
    CueListLock lock(1);
    reposAuds(k, kMovedTo, 1, 1, -1);
  }
  mainThreadTurn();
  const int64_t R = frame();
  run(300);
  ASSERT_TRUE(aAud[k].bLoopReleased);
  const tyWav w = heard();
  EXPECT_GT(dBAt(w, R + framesOf(50)), -1.0) << "file 450 ms: the item's own level";
  EXPECT_LT(dBAt(w, R + framesOf(250)), -29.0) << "file 650 ms: -30 dB";
}


// The item, playing in its loop's second pass, starts again where it stands
// (as the editor's close does to bring a set back into step): it starts at
// the level of its place in the file, not of the place its play time (its
// passes added up) would reach.
TEST_F(LoopShowEnvelope, StartedAgainInALaterPassStartsAtTheLevelOfItsPlaceInTheFile) {
  const tyLoop l{"", 3, 0, 100, 300};
  addLoopCue(l, true);
  const int k = loadLoop(l);
  // The item's own level up to 300 ms, -30 dB from 420 ms on.
  point(k, 300, 0.0f);
  point(k, 420, -30.0f);
  point(k, 950, -30.0f);
  setDerivedLevelPointInfo2(k);
  const int64_t f = go();
  // Played 450 ms: the second pass, file 250 ms (its play time 450 ms).
  runTo(f, framesOf(450));
  ASSERT_EQ(aAud[k].nLoopPassCount, 2);
  {
    CueListLock lock(1);
    aAud[k].bResyncLinksReqd = true;
    resyncLinkedAuds();
  }
  const int64_t R = frame();
  run(200);
  ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PLAYING);
  const tyWav w = heard();
  EXPECT_GT(dBAt(w, R), -1.0) << "file 250 ms: the item's own level from the start";
  EXPECT_GT(dBAt(w, R + framesOf(100)), -1.0) << "file 150 ms, the next pass";
}
}  // namespace

namespace {

// A cross-faded loop (200-800 ms, 100 ms cross-fade, repeating until
// released) on a steady tone, faded out over 1500 ms from 900 ms on, as the
// panel's Fade asks. With and without mixers.
class CrossFadedLoopFadeOut : public LoopShow, public ::testing::WithParamInterface<bool> {
protected:
  static constexpr int kFadeFromMs = 900, kFadeMs = 1500;
  // Returns the Go's frame.
  int64_t goAndFadeOut(int nLoopEnd = 800, int nXFade = 100, int nFadeFrom = kFadeFromMs, int nFadeMs = kFadeMs) {
    useMixers(GetParam());
    const int q = addCue("Q1");
    showtest::tyItemSpec s{constTone("const.wav", framesOf(3000), 0.5f)};
    s.nFadeOutTime = nFadeMs;
    const int k = itemOf(addAudioSub(q, s));
    aAud[k].bContainsLoop = true;
    aAud[k].nLoopStart = 200;
    aAud[k].nLoopEnd = nLoopEnd;
    aAud[k].nNumLoops = 0;
    aAud[k].nLoopXFadeTime = nXFade;
    load();
    const int64_t f = go();
    runTo(f, framesOf(nFadeFrom));
    CueListLock lock(1);
    fadeOutCue(1, false, false, false);
    return f;
  }
};

// The fade's tail (its last slide to silence) meets a cross-fade: the
// incoming pass, brought up to the level the outgoing one had, is taken down
// with the tail, and the cue ends on time.
TEST_P(CrossFadedLoopFadeOut, WhoseTailMeetsACrossFadeEndsInSilenceAtTheFadesEnd) {
  // Passes of 500 ms after the first: cross-fades at 1700-1800 and
  // 2200-2300 ms, the second inside the fade's tail.
  const int64_t f = goAndFadeOut();
  constexpr int kFadeEndMs = kFadeFromMs + kFadeMs;
  runTo(f, framesOf(kFadeEndMs + 300));
  EXPECT_EQ(aCue[1].nCueState, DONE) << "the fade has ended the cue";
  runTo(f, framesOf(kFadeEndMs + 1200));
  const tyWav w = heard();
  EXPECT_GT(std::fabs(w.at(f + framesOf(1500), 0)), 0.01f) << "still heard in the fade";
  int64_t qLastSound = -1;
  for (int64_t i = f; i < w.frames(); i++)
    if (std::fabs(w.at(i, 0)) > 1e-6f) qLastSound = i - f;
  EXPECT_LE(qLastSound, framesOf(kFadeEndMs + 200)) << "silent from just after the fade's end";
}

// A fade-out (2300-3000 ms) that begins inside a long cross-fade
// (1700-2800 ms): its last slide, which the item's end waits for on the
// outgoing pass, comes while the incoming pass still has its share. Both go
// down together; the item ends in silence, not cut off with the incoming
// pass still sounding.
TEST_P(CrossFadedLoopFadeOut, EndingInsideACrossFadeTakesTheIncomingPassDownToo) {
  constexpr int kFrom = 2300, kFade = 700;
  const int64_t f = goAndFadeOut(2800, 1100, kFrom, kFade);
  ASSERT_TRUE(aAud[aSub[aCue[1].nFirstSubIndex].nFirstAudIndex].bInLoopXFade);
  runTo(f, framesOf(kFrom + kFade + 300));
  EXPECT_EQ(aCue[1].nCueState, DONE) << "the fade has ended the cue";
  runTo(f, framesOf(3700));
  const tyWav w = heard();
  const float fBeforeTail = std::fabs(w.at(f + framesOf(kFrom + 150), 0));
  EXPECT_GT(fBeforeTail, 0.05f) << "still heard in the fade";
  // The tail (from 2500 ms, a slide of 600 ms) takes both passes down, not
  // the outgoing alone (which would leave the incoming one near the level
  // before the tail): 250 ms in, the two stand at about 0.6 of it.
  EXPECT_LT(std::fabs(w.at(f + framesOf(2750), 0)), 0.7f * fBeforeTail) << "both passes going down in the tail";
  int64_t qLastSound = -1;
  for (int64_t i = f; i < w.frames(); i++)
    if (std::fabs(w.at(i, 0)) > 1e-6f) qLastSound = i - f;
  ASSERT_GT(qLastSound, 0);
  EXPECT_LE(qLastSound, framesOf(kFrom + kFade + 200)) << "silent from just after the fade's end";
  // On a steady tone a pass stopped at level shows as a step.
  EXPECT_LT(largestStep(w, f + framesOf(kFrom), qLastSound - framesOf(kFrom) + 2), 0.002)
      << "ends at " << qLastSound * 1000 / framesOf(1000) << " ms";
}

// Paused in the fade and resumed, with loop ends after the resume: the fade
// goes on from the level the pause held and ends the pause's length later,
// as a fade of any other item does.
TEST_P(CrossFadedLoopFadeOut, PausedAndResumedGoesOnFromWhereItStoodAndEndsThePauseLater) {
  const int64_t f = goAndFadeOut();
  runTo(f, framesOf(1000));
  {
    CueListLock lock(1);
    pauseCue(1, false);
  }
  run(500);
  {
    CueListLock lock(1);
    resumeCue(1);
  }
  // Loop ends at 1800, 2300 and 2800 ms; the fade ends the pause later.
  constexpr int kFadeEndMs = kFadeFromMs + kFadeMs + 500;
  runTo(f, framesOf(kFadeEndMs - 200));
  EXPECT_EQ(aCue[1].nCueState, JIX_CUE_STATE_FADING_OUT) << "still fading out";
  runTo(f, framesOf(kFadeEndMs + 300));
  EXPECT_EQ(aCue[1].nCueState, DONE) << "the fade has ended the cue";
  const tyWav w = heard();
  const float fHeld = w.at(f + framesOf(1000) - 1, 0);
  EXPECT_GT(fHeld, 0.1f);
  EXPECT_NEAR(w.at(f + framesOf(1500) + framesOf(5), 0), fHeld, 0.01f) << "on from the level the pause held";
  EXPECT_GT(std::fabs(w.at(f + framesOf(kFadeEndMs - 600), 0)), 0.001f) << "still heard before the fade's end";
}

// A fade-out of 1320 ms from 900 ms whose tail (its last 500 ms, a slide
// of 600) begins at 1720 ms, 80 ms before the cross-fade of 1700-1800 ms
// ends: the tail runs on its line through the cross-fade's end, not cut to
// silence in the 80 ms left; after the cross-fade the pass is taken down
// to silence by the fade's end.
TEST_P(CrossFadedLoopFadeOut, WhoseTailBeginsNearACrossFadesEndRunsOnItsLine) {
  const int64_t f = goAndFadeOut(800, 100, 900, 1320);
  runTo(f, framesOf(2700));
  const tyWav w = heard();
  const double fTailFrom = std::fabs(w.at(f + framesOf(1720), 0));
  ASSERT_GT(fTailFrom, 0.1) << "heard when the tail begins";
  const double fAtXFadeEnd = fTailFrom * (1.0 - 80.0 / 600.0);
  EXPECT_NEAR(std::fabs(w.at(f + framesOf(1760), 0)), fTailFrom * (1.0 - 40.0 / 600.0), 0.01);
  EXPECT_NEAR(std::fabs(w.at(f + framesOf(1800), 0)), fAtXFadeEnd, 0.01) << "at the cross-fade's end";
  EXPECT_NEAR(std::fabs(w.at(f + framesOf(2000), 0)), fAtXFadeEnd * 220.0 / 420.0, 0.01);
  int64_t qLastSound = -1;
  for (int64_t i = f; i < w.frames(); i++)
    if (std::fabs(w.at(i, 0)) > 1e-6f) qLastSound = i - f;
  EXPECT_LE(qLastSound, framesOf(2220 + 200)) << "silent from just after the fade's end";
}


// A slow fade-out (9 s) running into a cross-fade of 600-1000 ms, with
// 800 ms typed early in it: the fade shares its level between the two
// passes as that cross-fade runs, the typed time being the next one's.
TEST_P(CrossFadedLoopFadeOut, SharesItsLevelByTheCrossFadeUnderWayWhenAnotherTimeIsTypedInIt) {
  useMixers(GetParam());
  const tyLoop l{"", 0, 400, 200, 1000};
  const int q = addCue("Q1");
  showtest::tyItemSpec s{indexTone("index.wav", framesOf(10000))};
  s.nFadeOutTime = 9000;
  const int k = itemOf(addAudioSub(q, s));
  aAud[k].bContainsLoop = true;
  aAud[k].nLoopStart = l.nStart;
  aAud[k].nLoopEnd = l.nEnd;
  aAud[k].nNumLoops = 0;
  aAud[k].nLoopXFadeTime = l.nXFade;
  load();
  const int64_t f = go();
  runTo(f, framesOf(500));
  {
    CueListLock lock(1);
    fadeOutCue(1, false, false, false);
  }
  runTo(f, framesOf(650));
  ASSERT_TRUE(aAud[k].bInLoopXFade);
  ASSERT_TRUE(aAud[k].bAudFadeActive) << "the control thread steps the fade";
  typeLoopXFadeTime(k, 800);
  runTo(f, framesOf(l.nEnd + 50));
  const tyWav w = heard();
  const int64_t S = framesOf(l.nStart), X = framesOf(l.nXFade), E = framesOf(l.nEnd);
  // The file frame the incoming pass plays at output frame i.
  const auto incoming = [&](int64_t i) { return S + i - (E - X); };
  // The sum of the two passes' levels, from a pass heard alone just before
  // and just after the cross-fade (the fade is near straight between).
  const int64_t B = E - X - framesOf(5), A = E + framesOf(5);
  const double fBefore = w.at(f + B, 0) / audiotest::indexValue(B);
  const double fAfter = w.at(f + A, 0) / audiotest::indexValue(incoming(A));
  ASSERT_GT(fAfter, 0.5);
  ASSERT_LT(fAfter, fBefore);
  // The fade's steps (about every 50 ms) follow the cross-fade's line.
  for (const int nMs : {720, 780, 840}) {
    const int64_t i = framesOf(nMs);
    const double fSum = fBefore + (fAfter - fBefore) * static_cast<double>(i - B) / static_cast<double>(A - B);
    const double fAlt = (fSum * audiotest::indexValue(i) - w.at(f + i, 0)) /
                        (audiotest::indexValue(i) - audiotest::indexValue(incoming(i)));
    EXPECT_NEAR(fAlt / fSum, static_cast<double>(i - (E - X)) / static_cast<double>(X), 0.1)
        << "the incoming pass's share at " << nMs << " ms";
  }
}

INSTANTIATE_TEST_SUITE_P(Loops, CrossFadedLoopFadeOut, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "WithMixers" : "WithoutMixers"); });

}  // namespace

namespace {

// Q2 starts with Q1 and its file, of Q1's file's length, on Rear, follows
// Q1's loop (200-610 ms, twice), with or without a loop of its own from
// 400 ms (no cross-fade). At Q1's loop end it goes to its own loop start, or
// else to Q1's, as far past it as Q1's next pass stands past Q1's loop
// start: not at all when Q1 jumps back, the cross-fade time when Q1
// cross-fades; and it plays on from there. With and without mixers.
class LinkedLoopEnd : public LoopShow, public ::testing::WithParamInterface<std::tuple<int, bool, bool>> {};

TEST_P(LinkedLoopEnd, TakesTheLinkedFileToWhereTheLeadersNextPassStands) {
  const auto [nXFade, bOwnLoop, bMixers] = GetParam();
  useMixers(bMixers);
  addOutput("Rear", "3-4");
  addLoopCue({"leader", 2, nXFade, 200, 610}, false);
  const int q2 = addCue("Q2", JIX_ACT_AUTO);
  aCue[q2].sAutoActCue = "Q1";
  aCue[q2].nAutoActPosn = 1;
  const int k2 = itemOf(addAudioSub(q2, {indexTone("two.wav", framesOf(kFileMs)), "Rear"}));
  if (bOwnLoop) {
    aAud[k2].bContainsLoop = true;
    aAud[k2].nLoopStart = 400;
    aAud[k2].nLoopEnd = 950;
    aAud[k2].nLoopXFadeTime = -2;
  }
  load();
  ASSERT_EQ(aAud[aSub[aCue[q2].nFirstSubIndex].nFirstAudIndex].nLinkedToAudPtr, aSub[aCue[1].nFirstSubIndex].nFirstAudIndex)
      << "Q2's file follows Q1's";
  const int64_t f = go();
  runTo(f, framesOf(610 + 300));
  const tyWav w = heard();
  constexpr int kRear = 2;
  const int nTarget = (bOwnLoop ? 400 : 200) + nXFade;
  EXPECT_EQ(showtest::firstWrongIndex(w, kRear, f, 0, framesOf(610)), -1) << "Q2's file from its start to Q1's loop end";
  EXPECT_EQ(showtest::firstWrongIndex(w, kRear, f + framesOf(610), framesOf(nTarget), framesOf(200)), -1)
      << "then from " << nTarget << " ms on";
}

INSTANTIATE_TEST_SUITE_P(Loops, LinkedLoopEnd,
                         ::testing::Combine(::testing::Values(0, 100), ::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "LeaderCrossFades" : "LeaderJumpsBack") +
                                  (std::get<1>(info.param) ? "ToItsOwnLoop" : "ToTheLeadersLoop") +
                                  (std::get<2>(info.param) ? "WithMixers" : "WithoutMixers");
                         });

// A cross-fade time typed into the leader during its cross-fade (100 ms to
// 300 ms): the cross-fade under way is the one the leader's next pass stands
// past at the loop end, and the linked file goes as far past the loop start.
TEST_F(LoopShow, ALinkedFileFollowsTheCrossFadeUnderWayWhenAnotherTimeIsTypedInIt) {
  addOutput("Rear", "3-4");
  const int k = addLoopCue({"leader", 2, 100, 200, 610}, false);
  const int q2 = addCue("Q2", JIX_ACT_AUTO);
  aCue[q2].sAutoActCue = "Q1";
  aCue[q2].nAutoActPosn = 1;
  addAudioSub(q2, {indexTone("two.wav", framesOf(kFileMs)), "Rear"});
  load();
  const int64_t f = go();
  runTo(f, framesOf(560));
  ASSERT_TRUE(aAud[k].bInLoopXFade);
  typeLoopXFadeTime(k, 300);
  runTo(f, framesOf(610 + 300));
  const tyWav w = heard();
  constexpr int kRear = 2;
  EXPECT_EQ(showtest::firstWrongIndex(w, kRear, f + framesOf(610), framesOf(300), framesOf(200)), -1)
      << "Q2's file from 300 ms on at the loop end";
}

}  // namespace
namespace {

// A production file edited by hand to give an item a loop start but no loop
// (no Loop or LoopEnd tag): the item plays as one without a loop, to its end
// or its file's, and the cue then completes; the loop start does not keep it
// playing in silence, nor carry it past its end.
struct tyLoopStartAlone {
  const char* sName;
  int nEndAt;  // ms, -2 the file's end
};
class LoopStartAlone : public LoopShow, public ::testing::WithParamInterface<tyLoopStartAlone> {};

TEST_P(LoopStartAlone, PlaysAsAnItemWithoutALoop) {
  const int q = addCue("Q1");
  showtest::tyItemSpec spec;
  spec.sFile = indexTone("index.wav", framesOf(kFileMs));
  spec.nEndAt = GetParam().nEndAt;
  addAudioSub(q, spec);
  load();
  std::string sText = jixtest::readFile(sShowFile_);
  const size_t nAt = sText.find("</AudioFile>");
  ASSERT_NE(nAt, std::string::npos);
  sText.insert(nAt, "<LoopStart>200</LoopStart>");
  jixtest::writeFile(sShowFile_, sText);
  std::string sError;
  ASSERT_TRUE(openShow(sShowFile_, &sError)) << sError;
  const int k = aSub[aCue[1].nFirstSubIndex].nFirstAudIndex;
  ASSERT_EQ(aAud[k].nLoopStart, 200);
  ASSERT_FALSE(aAud[k].bContainsLoop);
  const int64_t E = framesOf(GetParam().nEndAt > 0 ? GetParam().nEndAt : kFileMs);
  const int64_t f = go();
  runTo(f, E + framesOf(300));
  EXPECT_EQ(aCue[1].nCueState, DONE);
  const tyWav w = heard();
  int64_t nWrong = -1;
  for (int64_t i = 0; i < E + framesOf(300) && nWrong < 0; i++)
    if (indexOf(w.at(f + i, 0)) != (i < E ? i : -1)) nWrong = i;
  EXPECT_EQ(nWrong, -1) << "not the file to its end and silence after it, from frame " << nWrong;
}

INSTANTIATE_TEST_SUITE_P(Loops, LoopStartAlone,
                         ::testing::Values(tyLoopStartAlone{"ToItsEnd", 600}, tyLoopStartAlone{"ToTheFilesEnd", -2}),
                         [](const auto& i) { return std::string(i.param.sName); });

}  // namespace
namespace {

// Q2 starts with Q1 and follows its cross-faded loop (200-610 ms, 100 ms,
// until released), with a loop of its own over the same stretch and a
// cross-fade time of its own (the same or another): it is moved and faded
// with Q1's loop alone, so on Rear it plays Q1's frames at Q1's levels pass
// after pass. With and without mixers.
class LinkedOwnCrossFadedLoop : public LoopShow, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(LinkedOwnCrossFadedLoop, PlaysInStepWithItsLeadersLoop) {
  const auto [nOwnXFade, bMixers] = GetParam();
  useMixers(bMixers);
  addOutput("Rear", "3-4");
  addLoopCue({"leader", 0, 100, 200, 610}, false);
  const int q2 = addCue("Q2", JIX_ACT_AUTO);
  aCue[q2].sAutoActCue = "Q1";
  aCue[q2].nAutoActPosn = 1;
  const int k2 = itemOf(addAudioSub(q2, {indexTone("two.wav", framesOf(kFileMs)), "Rear"}));
  aAud[k2].bContainsLoop = true;
  aAud[k2].nLoopStart = 200;
  aAud[k2].nLoopEnd = 610;
  aAud[k2].nNumLoops = 0;
  aAud[k2].nLoopXFadeTime = nOwnXFade;
  load();
  const int k1 = aSub[aCue[1].nFirstSubIndex].nFirstAudIndex;
  ASSERT_EQ(aAud[aSub[aCue[q2].nFirstSubIndex].nFirstAudIndex].nLinkedToAudPtr, k1) << "Q2's file follows Q1's";
  const int64_t f = go();
  runTo(f, framesOf(1600));  // three loop ends
  ASSERT_EQ(aAud[k1].nLoopPassCount, 4) << "in its fourth pass";
  const tyWav w = heard();
  constexpr int kRear = 2;
  int64_t qFirstOff = -1;
  for (int64_t i = 0; i < framesOf(1600) && qFirstOff < 0; i++)
    if (w.at(f + i, kRear) != w.at(f + i, 0)) qFirstOff = i;
  EXPECT_EQ(qFirstOff, -1) << "Rear out of step from " << qFirstOff * 1000 / framesOf(1000) << " ms";
}

INSTANTIATE_TEST_SUITE_P(Loops, LinkedOwnCrossFadedLoop, ::testing::Combine(::testing::Values(50, 100), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) == 100 ? "SameCrossFadeTime" : "AnotherCrossFadeTime") +
                                  (std::get<1>(info.param) ? "WithMixers" : "WithoutMixers");
                         });

}  // namespace
namespace {

// Moved from the middle of a cross-fade (100 ms, 700-800 ms) to 600 ms, with
// or without 300 ms typed in the cross-fade first: the typed time waits for
// the next cross-fade, so the place moved to lies before this one. The pass
// plays on alone from there, cross-fades at 700 ms as before and goes on
// after the loop end from the loop start plus 100 ms; the typed time is the
// next cross-fade's.
class MoveOutOfCrossFade : public LoopShow, public ::testing::WithParamInterface<int> {};

TEST_P(MoveOutOfCrossFade, PlaysOnToTheCrossFadeItsSyncsAreSetFor) {
  const tyLoop l{"", 0, 100, 200, 800};
  addLoopCue(l, false);
  const int k = loadLoop(l);
  const int64_t f = go();
  runTo(f, framesOf(750));
  ASSERT_TRUE(aAud[k].bInLoopXFade);
  if (GetParam() > 0) typeLoopXFadeTime(k, GetParam());
  constexpr int kMovedTo = 600;
  const int64_t R = frame();
  {
    CueListLock lock(1);
    reposAuds(k, kMovedTo, 1, 1, -1);
  }
  const int64_t X = framesOf(l.nXFade), E = framesOf(l.nEnd), S = framesOf(l.nStart);
  const int64_t qLoopEnd = R + E - framesOf(kMovedTo);
  runTo(qLoopEnd, framesOf(300));
  const tyWav w = heard();
  EXPECT_EQ(showtest::firstWrongIndex(w, 0, R, framesOf(kMovedTo), E - X - framesOf(kMovedTo)), -1)
      << "alone from the place moved to up to the cross-fade";
  EXPECT_NEAR(incomingShare(w.at(qLoopEnd - X / 2, 0), E - X / 2, S + X / 2), 0.5, 0.02) << "half way through it";
  // (The typed time is the next cross-fade's: from 500 ms in the file, 200 ms on.)
  EXPECT_EQ(showtest::firstWrongIndex(w, 0, qLoopEnd, S + X, framesOf(150)), -1) << "after the loop end";
}

INSTANTIATE_TEST_SUITE_P(Loops, MoveOutOfCrossFade, ::testing::Values(0, 300), [](const auto& i) {
  return std::string(i.param > 0 ? "WithALongerTimeTypedInIt" : "AsItBegan");
});

}  // namespace
namespace {

// A level change of Q2's file ending in the middle of Q1's cross-fade
// (200 ms, 400-600 ms), Q2's file following Q1's loop with a loop of its own
// over the same stretch and a cross-fade time of its own (50 ms): the rest
// of the cross-fade takes Q2's file to the new level in the time Q1's
// cross-fade has left.
TEST_F(LoopShow, ALevelChangeOfALinkedFileEndingInItsLeadersCrossFadeTakesTheLeadersTimeLeft) {
  addOutput("Rear", "3-4");
  const tyLoop l{"leader", 0, 200, 200, 600};
  addLoopCue(l, false);
  const int q2 = addCue("Q2", JIX_ACT_AUTO);
  aCue[q2].sAutoActCue = "Q1";
  aCue[q2].nAutoActPosn = 1;
  const int k2 = itemOf(addAudioSub(q2, {indexTone("two.wav", framesOf(kFileMs)), "Rear"}));
  aAud[k2].bContainsLoop = true;
  aAud[k2].nLoopStart = l.nStart;
  aAud[k2].nLoopEnd = l.nEnd;
  aAud[k2].nNumLoops = 0;
  aAud[k2].nLoopXFadeTime = 50;
  load();
  const int k = aSub[aCue[q2].nFirstSubIndex].nFirstAudIndex;
  ASSERT_GE(aAud[k].nLinkedToAudPtr, 0);
  const int64_t f = go();
  runTo(f, framesOf(500));  // 100 ms of the cross-fade left, both channels at 0.5
  ASSERT_TRUE(aAud[k].bInLoopXFade);
  endLevelChangeInCrossFade(k);
  runTo(f, framesOf(l.nEnd));
  constexpr int kRear = 2;
  expectRestAtTheNewLevel(heard(), f, l, kRear);
}

}  // namespace

// A counted loop whose fade-in from a Start At before the loop start lasts
// past the first turn back counts that turn: the pass count and the time
// shown stayed a pass behind to the end (in the third pass "2/3", and the
// time 200 ms short), though the loop was heard its number of times.
TEST_F(LoopShow, AFadeInOverTheFirstTurnBackCountsThatPass) {
  const tyLoop l{"", 3, 0, 200, 400};
  aAud[addLoopCue(l, false)].nFadeInTime = 500;  // over the turn back at 400 ms
  const int k = loadLoop(l);
  ASSERT_EQ(aAud[k].nFadeInTime, 500);
  const int64_t nLength = lengthOf(heardOfLoop(l));  // 0-400, 200-400, 200-1000
  ASSERT_EQ(nLength, framesOf(1400));
  const int64_t f = go();
  runTo(f, framesOf(460));
  ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_FADING_IN);
  EXPECT_EQ(aAud[k].nLoopPassCount, 2) << "the second pass, still fading in";
  runTo(f, framesOf(700));
  ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PLAYING);
  EXPECT_EQ(aAud[k].nLoopPassCount, 3) << "the third pass";
  EXPECT_NEAR(aAud[k].nCuePos, 700, 40) << "the time into the item";
  runTo(f, nLength + framesOf(300));
  ASSERT_EQ(aCue[1].nCueState, DONE);
  const tyWav w = heard();
  // The turns back heard (a turn from 400 to 200 ms halves the index tone;
  // the fade's own steps are far smaller), and the frames up to the last one
  // heard. The fade-in starts from silence.
  int nTurns = 0;
  int64_t qHeard = 0;
  for (int64_t i = f + 1; i < f + nLength + framesOf(300) && i < w.frames(); i++) {
    if (w.at(i, 0) == 0.0f) continue;
    qHeard = i - f + 1;
    if (w.at(i, 0) < 0.75f * w.at(i - 1, 0)) nTurns++;
  }
  EXPECT_EQ(nTurns, 2) << "two turns back for three passes";
  EXPECT_EQ(qHeard, nLength);
}

namespace {

// A linear level change of a cross-faded loop, its file paused in the
// cross-fade and held past the change's end: resumed, the cross-fade goes on
// and the next pass is heard at the change's level.
// Without the pause as control; with and without mixers.
class LinearChangeEndingInCrossFade : public LoopShow, public ::testing::WithParamInterface<std::tuple<bool, bool>> {};
TEST_P(LinearChangeEndingInCrossFade, LeavesTheNextPassAtItsLevel) {
  const auto [bPaused, bMixers] = GetParam();
  useMixers(bMixers);
  const tyLoop l{"", 0, 100, 200, 800};
  addLoopCue(l, false);
  const int q2 = addCue("Q2");
  addLevelChange(q2, "Q1", "-8", 100, JIX_FADE_LIN);
  const int k = loadLoop(l);
  const int64_t f = go();
  runTo(f, framesOf(650));
  {
    CueListLock lock(1);
    playCue(q2, 0, -1, 0);
  }
  runTo(f, framesOf(720));
  ASSERT_TRUE(aAud[k].bInLoopXFade);
  const int64_t P = frame();
  int64_t R = P;
  if (bPaused) {
    {
      CueListLock lock(1);
      pauseCue(1, false);
    }
    run(300);
    R = frame();
    CueListLock lock(1);
    resumeCue(1);
  }
  const int64_t S = framesOf(l.nStart), X = framesOf(l.nXFade), E = framesOf(l.nEnd);
  const int64_t qLoopEnd = R + (E - (P - f));
  runTo(qLoopEnd, framesOf(200));
  const tyWav w = heard();
  const double fLevel = dbStringToLevel("-8");
  for (int64_t i : {framesOf(10), framesOf(50), framesOf(150)})
    EXPECT_NEAR(w.at(qLoopEnd + i, 0) / audiotest::indexValue(S + X + i), fLevel, 1e-3)
        << i << " frames into the next pass";
}
INSTANTIATE_TEST_SUITE_P(Loops, LinearChangeEndingInCrossFade, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto& i) {
                           return std::string(std::get<0>(i.param) ? "PausedPastItsEnd" : "PlayingOn") +
                                  (std::get<1>(i.param) ? "WithMixers" : "WithoutMixers");
                         });

}  // namespace
