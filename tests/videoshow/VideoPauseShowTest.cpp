// Pause All and Resume All during a video: in its body, in its fade-out and
// in its last block. Its sound is silent while held and heard on to the
// video's end after it; the cue then completes and the cue set to start at
// its end plays, whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "VideoFixtures.h"
#include "VideoShowFixture.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/video/JixVideo.h"
#include "playback/CuePlay.h"
#include "playback/CueStop.h"
#include "playback/EarlierCues.h"
#include "playback/StopAll.h"

namespace {

using showtest::DONE;
using showtest::framesOf;
using showtest::tyItemSpec;

constexpr int kVideoMs = 3000;  // tone.mkv: a 440 Hz tone of 3 s
constexpr int kHoldMs = 500;
constexpr int kFollowerMs = 300;
constexpr int64_t kFollowerBase = 7000000;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kToneHz = 440.0;

// The bytes of the tone video fixture, to be stored under a name the
// program takes for a video; empty when the fixture is missing.
std::string toneVideo() {
  const std::string sFixture = videotest::fixture("tone.mkv");
  if (sFixture.empty()) return "";
  std::ifstream in(sFixture, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct tyVideoPause {
  const char* sName;
  int nPauseAtMs;
  int nFadeOutMs = -2;
};
void PrintTo(const tyVideoPause& c, std::ostream* os) { *os << c.sName; }

class VideoPause : public showtest::VideoShowFixture, public ::testing::WithParamInterface<tyVideoPause> {
protected:
  // The first frame of channel 0 before `to` that sounds, -1 none.
  static int64_t firstSound(const audiotest::tyWav& w, int64_t from, int64_t to) {
    for (int64_t f = from; f < to && f < w.frames(); f++)
      if (w.at(f, 0) != 0.0f) return f;
    return -1;
  }
  // The last frame of channel 0 that sounds from `from` on, -1 none.
  static int64_t lastSound(const audiotest::tyWav& w, int64_t from, int64_t to) {
    int64_t last = -1;
    for (int64_t f = from; f < to && f < w.frames(); f++)
      if (w.at(f, 0) != 0.0f) last = f;
    return last;
  }
};

TEST_P(VideoPause, ItsSoundHoldsAndGoesOnToItsEndAndItsFollowerStartsThere) {
  const tyVideoPause& c = GetParam();
  const std::string sVideo = toneVideo();
  ASSERT_FALSE(sVideo.empty());
  const int q1 = addVideoCue("Q1", rawFile("tone.mov", sVideo));
  aSub[aCue[q1].nFirstSubIndex].nPLFadeOutTime = c.nFadeOutMs;
  const int q2 = addCue("Q2", JIX_ACT_AUTO);
  aCue[q2].sAutoActCue = "Q1";
  aCue[q2].nAutoActPosn = 2;  // at its end
  aCue[q2].nAutoActTime = 0;
  addAudioSub(q2, {indexTone("after.wav", framesOf(kFollowerMs), kFollowerBase)});
  load();
  go();
  ASSERT_TRUE(reaches(q1, showtest::PLAY, 2000)) << diagnosis(q1);
  // To the video's millisecond of the pause, the last part without a pass.
  const auto videoMs = [&] {
    return static_cast<int>(xVideo_ChannelGetPosition(static_cast<DWORD>(channel()), xVideo_POS_MILISEC));
  };
  while (videoMs() < c.nPauseAtMs - showtest::kStepMs) play(showtest::kStepMs);
  showtest::awaitVideoSound(engineChannel());
  shiftPasses(framesOf(std::max(0, c.nPauseAtMs - videoMs())));
  const int64_t nPaused = frame();
  WMN_processPauseResumeAll();
  mainThreadTurn();
  ASSERT_TRUE(gbGlobalPause);
  play(kHoldMs);
  const int64_t nResumed = frame();
  WMN_processPauseResumeAll();
  mainThreadTurn();
  ASSERT_FALSE(gbGlobalPause);
  ASSERT_TRUE(playUntil([&] { return aCue[q2].nCueState == DONE; }, kVideoMs + kFollowerMs + 2000))
      << "Q1 completes and Q2 follows; " << diagnosis(q1) << "; Q2 in state " << aCue[q2].nCueState;
  run(100);
  const audiotest::tyWav w = heard();
  EXPECT_TRUE(showtest::holds(w, nPaused, nResumed, 0.0f)) << "silent while held";
  // The tone goes on with its own phase: the frame after the pause is the
  // one its last two frames before it lead to.
  const double fPredicted = 2 * std::cos(kTwoPi * kToneHz / showtest::kRate) * w.at(nPaused - 1, 0) - w.at(nPaused - 2, 0);
  EXPECT_NEAR(w.at(nResumed, 0), fPredicted, 2e-3) << "on from where it stood";
  // The video's whole sound: what was heard before the pause and after it.
  int64_t f2 = nResumed;
  while (f2 < w.frames() && audiotest::indexOf(w.at(f2, 0), kFollowerBase) != 0) f2++;
  ASSERT_LT(f2, w.frames()) << "Q2 heard";
  const int64_t nStart = firstSound(w, 0, nPaused), nEnd = lastSound(w, nResumed, f2) + 1;
  ASSERT_GE(nStart, 0);
  EXPECT_NEAR(static_cast<double>((nPaused - nStart) + (nEnd - nResumed)), static_cast<double>(framesOf(kVideoMs)),
              static_cast<double>(framesOf(2)))
      << "the video's sound heard to its end";
  EXPECT_LE(f2 - nEnd, framesOf(showtest::kStepMs)) << "Q2 at Q1's end";
  EXPECT_EQ(showtest::firstWrongIndex(w, 0, f2, kFollowerBase, framesOf(kFollowerMs)), -1) << "Q2 whole";
}

INSTANTIATE_TEST_SUITE_P(Positions, VideoPause,
                         ::testing::Values(tyVideoPause{"Body", 1505}, tyVideoPause{"FadeOut", 2605, 1000},
                                           tyVideoPause{"LastBlock", 2985}),
                         [](const auto& info) { return std::string(info.param.sName); });

// A cue of a video and a short sound, paused (or put to sleep) whole by
// "pause all earlier audio cues" once its sound has ended: "resume all
// earlier audio cues" (or the wake) lets its video go on, heard to its end,
// and the cue completes. A video that a row of its own had paused first is
// left paused by that resume. A cue held whole and then named by a row of
// its own pausing it again is still held whole.
struct tyKindResume {
  const char* sName;
  int nPause, nResume;
  bool bVideoPausedOnItsOwn;
  bool bPausedAgainWhole = false;
};
void PrintTo(const tyKindResume& c, std::ostream* os) { *os << c.sName; }

class KindResume : public showtest::VideoShowFixture, public ::testing::WithParamInterface<tyKindResume> {};

TEST_P(KindResume, LetsTheVideoPausedWithItsCueGoOn) {
  const tyKindResume& c = GetParam();
  const std::string sVideo = toneVideo();
  ASSERT_FALSE(sVideo.empty());
  const int q1 = addVideoCue("Q1", rawFile("tone.mov", sVideo));
  addAudioSub(q1, {indexTone("short.wav", framesOf(200), kFollowerBase)});
  const auto row = [&](int q, int nRow, int nAction, int nKind, const std::string& sCue, int nSubNo) {
    const int j = aCue[q].nFirstSubIndex > 0 ? aCue[q].nFirstSubIndex : addSub(q, "S");
    aSub[j].nSFRAction[nRow] = nAction;
    aSub[j].nSFRCueType[nRow] = nKind;
    aSub[j].sSFRCue[nRow] = sCue;
    aSub[j].nSFRSubNo[nRow] = nSubNo;
  };
  const int q2 = addCue("Q2");
  if (c.bVideoPausedOnItsOwn) row(q2, 0, c.nPause, JIX_SFR_SEL, "Q1", 1);
  row(q2, 1, c.nPause, JIX_SFR_ALL_AUD, "", 0);
  const int q2b = c.bPausedAgainWhole ? addCue("Q2b") : -1;
  if (q2b > 0) row(q2b, 0, c.nPause, JIX_SFR_SEL, "Q1", 0);
  const int q3 = addCue("Q3");
  row(q3, 0, c.nResume, JIX_SFR_ALL_AUD, "", 0);
  load();
  go();
  ASSERT_TRUE(reaches(q1, showtest::PLAY, 2000)) << diagnosis(q1);
  play(500);
  go();
  ASSERT_EQ(aCue[q2].nCueState, DONE);
  const int nHeld = c.nPause == JIX_SFR_ACT_PAUSE ? JIX_CUE_STATE_PAUSED : JIX_CUE_STATE_HIBERNATING;
  ASSERT_EQ(aAud[videoItem()].nAudState, nHeld) << diagnosis(q1);
  const int64_t nPaused = frame();
  if (q2b > 0) {
    play(kHoldMs);
    go();
    ASSERT_EQ(aCue[q2b].nCueState, DONE);
    ASSERT_EQ(aAud[videoItem()].nAudState, nHeld) << diagnosis(q1);
  }
  play(kHoldMs);
  const int64_t nResumed = frame();
  go();
  ASSERT_EQ(aCue[q3].nCueState, DONE);
  if (c.bVideoPausedOnItsOwn) {
    play(300);
    EXPECT_EQ(aAud[videoItem()].nAudState, nHeld) << "held by its own row";
    EXPECT_TRUE(showtest::holds(heard(), nPaused, frame(), 0.0f)) << "silent";
    return;
  }
  ASSERT_TRUE(playUntil([&] { return aCue[q1].nCueState == DONE; }, kVideoMs + 2000)) << diagnosis(q1);
  const audiotest::tyWav w = heard();
  EXPECT_TRUE(showtest::holds(w, nPaused, nResumed, 0.0f)) << "silent while held";
  // The tone as loud after the resume as before the pause (the short sound
  // long over), and heard for the rest of the video's time.
  const double fBefore = showtest::rms(w, 0, nPaused - framesOf(200), nPaused);
  ASSERT_GT(fBefore, 0.01);
  EXPECT_NEAR(showtest::rms(w, 0, nResumed + framesOf(20), nResumed + framesOf(300)), fBefore, fBefore * 0.1)
      << "the video heard again";
  int64_t nStart = 0, nEnd = w.frames();
  while (nStart < nPaused && w.at(nStart, 0) == 0.0f) nStart++;
  while (nEnd > nResumed && w.at(nEnd - 1, 0) == 0.0f) nEnd--;
  EXPECT_NEAR(static_cast<double>((nPaused - nStart) + (nEnd - nResumed)), static_cast<double>(framesOf(kVideoMs)),
              static_cast<double>(framesOf(showtest::kStepMs)))
      << "the video's sound to its end";
}

INSTANTIATE_TEST_SUITE_P(Cases, KindResume,
                         ::testing::Values(tyKindResume{"PausedWithItsCue", JIX_SFR_ACT_PAUSE, JIX_SFR_ACT_RESUME, false},
                                           tyKindResume{"PausedOnItsOwnFirst", JIX_SFR_ACT_PAUSE, JIX_SFR_ACT_RESUME, true},
                                           tyKindResume{"AsleepWithItsCue", JIX_SFR_ACT_PAUSE_HIB, JIX_SFR_ACT_RESUME_HIB, false},
                                           tyKindResume{"AsleepOnItsOwnFirst", JIX_SFR_ACT_PAUSE_HIB, JIX_SFR_ACT_RESUME_HIB, true},
                                           tyKindResume{"PausedWithItsCueThenByName", JIX_SFR_ACT_PAUSE, JIX_SFR_ACT_RESUME, false, true},
                                           tyKindResume{"AsleepWithItsCueThenByName", JIX_SFR_ACT_PAUSE_HIB, JIX_SFR_ACT_RESUME_HIB, false, true}),
                         [](const auto& info) { return std::string(info.param.sName); });

// A play-from-start command (a MIDI or DMX play-cue) on a paused video cue
// plays the video again from its start, its whole length heard after it,
// rather than carrying on from where the pause held it.
class PlayFromStart : public showtest::VideoShowFixture {};
TEST_F(PlayFromStart, APausedVideoPlaysAgainFromItsStart) {
  const std::string sVideo = toneVideo();
  ASSERT_FALSE(sVideo.empty());
  const int q1 = addVideoCue("Q1", rawFile("tone.mov", sVideo));
  load();
  go();
  ASSERT_TRUE(reaches(q1, showtest::PLAY, 2000)) << diagnosis(q1);
  play(1000);
  pauseCue(q1, false);
  play(300);
  ASSERT_EQ(aAud[videoItem()].nAudState, JIX_CUE_STATE_PAUSED);
  const int64_t f = frame();
  playCueFromStart(q1);
  play(200);
  EXPECT_NE(aAud[videoItem()].nAudState, JIX_CUE_STATE_PAUSED) << diagnosis(q1);
  ASSERT_TRUE(playUntil([&] { return aCue[q1].nCueState == DONE; }, kVideoMs + 2000)) << diagnosis(q1);
  const audiotest::tyWav w = heard();
  int64_t nEnd = w.frames();
  while (nEnd > f && w.at(nEnd - 1, 0) == 0.0f) nEnd--;
  EXPECT_NEAR(static_cast<double>(nEnd - f), static_cast<double>(framesOf(kVideoMs)),
              static_cast<double>(framesOf(150)))
      << "played from its start";
}

}  // namespace

namespace {

// The show's steps wait for the sound of whichever clip is playing.
class PlayFromStartTwoClips : public showtest::VideoShowFixture {
protected:
  uint32_t engineChannel() const override {
    for (int k = 1; k <= gnLastAud; k++)
      if (aAud[k].bAudTypeA && aAud[k].nAudState == showtest::PLAY) return static_cast<uint32_t>(aAud[k].nPlayingVideoId.load());
    return 0;
  }
};

// A cue of two clips paused in its second plays both again from the first:
// the second clip opens afresh, plays in its turn after the first, and the
// cue ends after it.
TEST_F(PlayFromStartTwoClips, ACueOfTwoClipsPausedInItsSecondPlaysBothAgain) {
  const std::string sVideo = toneVideo();
  ASSERT_FALSE(sVideo.empty());
  const int q1 = addVideoCue("Q1", rawFile("tone.mov", sVideo));
  const int s = aCue[q1].nFirstSubIndex;
  tyItemSpec spec;
  spec.sFile = rawFile("tone2.mov", sVideo);
  const int k2 = addItem(s, spec);
  aAud[k2].nFileFormat = 3;
  load();
  const int k1 = aSub[s].nFirstAudIndex;
  go();
  ASSERT_TRUE(playUntil([&] { return aAud[k2].nAudState == showtest::PLAY; }, kVideoMs + 2000)) << diagnosis(q1);
  play(1000);
  pauseCue(q1, false);
  play(300);
  ASSERT_EQ(aAud[k2].nAudState, JIX_CUE_STATE_PAUSED) << diagnosis(q1);
  const int64_t f = frame();
  playCueFromStart(q1);
  play(200);
  EXPECT_EQ(aAud[k1].nAudState, showtest::PLAY) << diagnosis(q1);
  EXPECT_NE(aCue[q1].nCueState, DONE) << diagnosis(q1);
  EXPECT_NE(aAud[k2].nAudState, showtest::PLAY) << "the second clip waits its turn";
  ASSERT_TRUE(playUntil([&] { return aAud[k2].nAudState == showtest::PLAY; }, kVideoMs + 2000))
      << "the second clip plays again: " << diagnosis(q1);
  ASSERT_TRUE(playUntil([&] { return aCue[q1].nCueState == DONE; }, kVideoMs + 1000)) << diagnosis(q1);
  const audiotest::tyWav w = heard();
  int64_t nEnd = w.frames();
  while (nEnd > f && w.at(nEnd - 1, 0) == 0.0f) nEnd--;
  EXPECT_NEAR(static_cast<double>(nEnd - f), static_cast<double>(framesOf(2 * kVideoMs)),
              static_cast<double>(framesOf(300)))
      << "both clips heard whole";
}

}  // namespace
