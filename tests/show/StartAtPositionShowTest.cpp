// A whole show of an audio-file item that starts part way into its file: its
// level points are heard at their own file times, and the positions the cue
// panel and the editor read count from the item's start while it plays, after
// a move to another position and after a stop, whatever the file's bit depth
// and rate.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "AudioTestSupport.h"
#include "ShowFixture.h"
#include "audio/AudLevels.h"
#include "audio/AudLinks.h"
#include "audio/AudPlay.h"
#include "graph/LvlEnv.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/CueLoad.h"
#include "playback/CueStop.h"
#include "playback/WorkerThreads.h"

namespace {

using audiotest::tyWav;
using showtest::ShowFixture;
using showtest::tyItemSpec;

constexpr int kStartAt = 500;   // ms into the file
constexpr int kPointAt = 1500;  // the level point's file time, ms
constexpr float kPointDB = -6.0f;
constexpr double kTone = 0.5;   // exact in 16 and 24 bits

struct tyFile {
  const char* sName;
  int nRate;
  int nBits;
};
void PrintTo(const tyFile& c, std::ostream* os) { *os << c.sName; }

class StartAtShow : public ShowFixture, public ::testing::WithParamInterface<tyFile> {
protected:
  // Cue 1: a constant tone of 3 s starting at kStartAt, with a standard
  // level point at kPointAt; returns its item.
  int loadItem() {
    const tyFile& p = GetParam();
    addOutput("Front", "1-2");
    const int c = addCue("Q1");
    tyItemSpec s{pcmWav("tone.wav", p.nRate, p.nBits, int64_t(p.nRate) * 3, [](int64_t, int) { return kTone; })};
    s.nStartAt = kStartAt;
    addAudioSub(c, s);
    load();
    const int k2 = aSub[aCue[c].nFirstSubIndex].nFirstAudIndex;
    const int n = addOneLevelPoint(k2, kPointAt, JIX_LVLPT_STD);
    addDBLevelPointItemsWithSameSettings(k2, n, kPointDB, 0.0f);
    setDerivedLevelPointInfo2(k2);
    EXPECT_EQ(aAud[k2].nAbsStartAt, kStartAt);
    EXPECT_GE(getLevelPointIndexForType(k2, JIX_LVLPT_STD, kPointAt), 0) << "the point was loaded";
    return k2;
  }
  // The cue panel's position (from the item's start) and the editor's file
  // position, as their displays read them.
  static int cuePos(int k) {
    calcCuePosition(k);
    return aAud[k].nCuePos;
  }
  static int filePos(int k) {
    calcCuePosition(k);
    return aAud[k].nRelFilePos + aAud[k].nAbsMin;
  }
};

TEST_P(StartAtShow, ALevelPointIsHeardAtItsFileTime) {
  loadItem();
  const int64_t fGo = go();
  run(2700);
  const tyWav h = heard();
  int64_t fStart = -1;
  for (int64_t f = fGo; f < h.frames() && fStart < 0; f++)
    if (h.at(f, 0) != 0.0f) fStart = f;
  ASSERT_GE(fStart, 0) << "nothing heard";
  const auto dBAt = [&](int nPlayMs) { return 20.0 * std::log10(h.at(fStart + devFrames(nPlayMs), 0) / kTone); };
  // The first frame at the point's level lies at the point's time in the
  // item's play (its file time less the start), not earlier.
  int64_t fReached = -1;
  for (int64_t f = fStart; f < h.frames() && fReached < 0; f++)
    if (20.0 * std::log10(h.at(f, 0) / kTone) <= kPointDB + 0.05) fReached = f;
  ASSERT_GE(fReached, 0) << "the point's level was never reached";
  const double dReachedMs = double(fReached - fStart) * 1000.0 / deviceRate();
  // Each pass of the run slides to where the level will be a little ahead,
  // so the level is reached a few ms before the point, never more.
  EXPECT_GE(dReachedMs, kPointAt - kStartAt - 15.0);
  EXPECT_LE(dReachedMs, kPointAt - kStartAt + 5.0);
  EXPECT_GT(dBAt(1), -0.5) << "the item starts at its own level";
  EXPECT_GT(dBAt((kPointAt - kStartAt) / 2), kPointDB + 0.5) << "half way the level is still sliding";
  EXPECT_NEAR(dBAt(kPointAt - kStartAt), kPointDB, 0.1) << "at the point's time";
}

TEST_P(StartAtShow, PositionsCountFromTheStartWhilePlayingAndAfterAStop) {
  const int k = loadItem();
  EXPECT_EQ(cuePos(k), 0);
  EXPECT_EQ(filePos(k), kStartAt);
  go();
  run(700);
  ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PLAYING);
  EXPECT_NEAR(cuePos(k), 700, 5);
  EXPECT_NEAR(filePos(k), kStartAt + 700, 5);
  EXPECT_EQ(filePos(k) - kStartAt, cuePos(k)) << "the two readings agree";
  // Moved to a file time while playing, and played on from there.
  reposAuds(k, kStartAt + 1200, 1, 1, -1);
  mainThreadTurn();
  EXPECT_EQ(aAud[k].nCuePos, 1200);
  run(300);
  ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PLAYING);
  EXPECT_NEAR(cuePos(k), 1500, 5);
  EXPECT_NEAR(filePos(k), kStartAt + 1500, 5);
  {
    CueListLock lock(1);
    stopCue(1, "ALL", true, false);
  }
  mainThreadTurn();
  run(100);
  EXPECT_EQ(aAud[k].nRelFilePos + aAud[k].nAbsMin, kStartAt) << "a stop takes the item back to its start";
  EXPECT_EQ(aAud[k].nCuePos, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, StartAtShow,
                         ::testing::Values(tyFile{"Pcm16At44k1", 44100, 16}, tyFile{"Pcm24At48k", 48000, 24}),
                         [](const auto& info) { return std::string(info.param.sName); });

// A constant tone with a 2000 ms fade-in, moved 500 ms into it before its Go
// and paused on the way: the fade has its first 500 ms behind it, so with
// the pause left out it ends 1500 ms of play after the Go, on the library's
// linear slide and on the stepped curve alike, and the item is then playing.
class MovedIntoItsFadeIn : public ShowFixture, public ::testing::WithParamInterface<int> {};

TEST_P(MovedIntoItsFadeIn, EndsTheFadeWhereItWouldHaveEndedThoughPaused) {
  constexpr int kFadeMs = 2000, kMoveTo = 500, kPauseMs = 300, kBeforePause = 500;
  addOutput("Front", "1-2");
  tyItemSpec s{constTone("tone.wav", devFrames(4000), float(kTone))};
  s.nFadeInTime = kFadeMs;
  s.nFadeInType = GetParam();
  addAudioSub(addCue("Q1"), s);
  load();
  const int k = aSub[aCue[1].nFirstSubIndex].nFirstAudIndex;
  reposAuds(k, kMoveTo, 1, 1, -1);
  mainThreadTurn();
  ASSERT_EQ(aAud[k].nCuePos, kMoveTo);
  go();
  run(kBeforePause);
  ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_FADING_IN);
  pauseAud(k, 0);
  run(kPauseMs);
  const int64_t fResume = frame();
  resumeAud(k, 0);
  // What is left of the fade after the resume.
  constexpr int kLeft = kFadeMs - kMoveTo - kBeforePause;
  run(kLeft - 200);
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_FADING_IN);
  run(300);
  EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_PLAYING) << "the fade has run its time";
  run(200);
  const tyWav h = heard();
  const auto gainAt = [&](int nMs) { return h.at(fResume + devFrames(nMs), 0) / kTone; };
  EXPECT_LT(gainAt(kLeft - 200), 0.99) << "still rising";
  EXPECT_NEAR(gainAt(kLeft + 20), 1.0, 0.001) << "at its level when the fade's time is up";
}

INSTANTIATE_TEST_SUITE_P(Curves, MovedIntoItsFadeIn, ::testing::Values(JIX_FADE_LIN, JIX_FADE_STD),
                         [](const auto& info) { return info.param == JIX_FADE_LIN ? "Linear" : "Standard"; });

}  // namespace
