// Pause All and Resume All at any point of an item: in its fade-in, its
// body, the main part and the last slide of its fade-out, its last block, a
// loop, a playlist's join. Each is heard to the sample: what was heard
// before the pause, silence while it holds, then the rest from where it
// stood to the item's end; the item then completes and the cue set to start
// at its end plays, whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "AudioTestSupport.h"
#include "ShowFixture.h"
#include "audio/VUDisplay.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/StopAll.h"
#include "startup/Globals.h"

namespace {

using audiotest::indexOf;
using audiotest::indexValue;
using audiotest::tyWav;
using showtest::firstWrongIndex;
using showtest::framesOf;
using showtest::ShowFixture;
using showtest::tyItemSpec;

constexpr int DONE = JIX_CUE_STATE_COMPLETED;
constexpr int kFileMs = 2000;
constexpr int kHoldMs = 500;
constexpr float kLevel = 0.5f;
constexpr int64_t kFollowerBase = 7000000;
constexpr int kFollowerMs = 300;
// The passes fall this long after the item's step edges.
constexpr int kPassOffsetMs = 7;

// Where the pause falls, and what plays there.
struct tyPauseCase {
  const char* sName;
  int nPauseAtMs;      // from the item's first frame
  int nFadeInMs = -2;  // of a constant tone; an index tone without fades
  int nFadeOutMs = -2;
  bool bLoop = false;   // loops twice from 500 to 1100 ms
  bool bPlaylist = false;  // two files of 1000 ms in a playlist
  float fOutputGain = 1.0f;  // of the item's output
};
void PrintTo(const tyPauseCase& c, std::ostream* os) { *os << c.sName; }

const tyPauseCase kCases[] = {
    {"FadeIn", 410, 1000},
    {"FadeInThroughAnOutputGain", 410, 1000, -2, false, false, 0.5f},
    {"Body", 1010},
    {"FadeOutMainPart", 1210, -2, 1000},
    {"FadeOutLastSlide", 1710, -2, 1000},
    {"FadeOutLastBlock", 1995, -2, 1000},
    {"LastBlock", 1995},
    {"LoopBeforeItsEnd", 1095, -2, -2, true},
    {"LoopSecondPass", 1305, -2, -2, true},
    {"PlaylistBeforeTheJoin", 995, -2, -2, false, true},
    {"PlaylistAfterTheJoin", 1005, -2, -2, false, true},
};

constexpr int kLoopStartMs = 500, kLoopEndMs = 1100;

// A position, and whether the outputs have mixers (the preference's default
// is without). A playlist's files join gaplessly only through mixers; without,
// the pass that sees one end starts the next, so its join is not here.
using tyPauseParam = std::tuple<tyPauseCase, bool>;
std::vector<tyPauseParam> pauseParams() {
  std::vector<tyPauseParam> v;
  for (const bool bMixers : {false, true})
    for (const tyPauseCase& c : kCases)
      if (bMixers || !c.bPlaylist) v.emplace_back(c, bMixers);
  return v;
}

class PauseAnywhere : public ShowFixture, public ::testing::WithParamInterface<tyPauseParam> {
protected:
  void SetUp() override {
    addOutput("Front", "1-2");
    addOutput("Back", "3-4");
  }

  // What an unpaused run would put on the item's left channel, frame by
  // frame from its first, and how near a frame must come to it.
  std::vector<float> expected_;
  float fTolerance_ = 0.0f;

  void addItemCue(const tyPauseCase& c) {
    const int q1 = addCue("Q1");
    const int64_t n = framesOf(kFileMs);
    if (c.bPlaylist) {
      const int64_t h = n / 2;
      addPlaylist(q1, {indexTone("a.wav", h, 0), indexTone("b.wav", h, h)});
      for (int64_t i = 0; i < n; i++) expected_.push_back(indexValue(i));
      return;
    }
    const bool bFades = c.nFadeInMs > 0 || c.nFadeOutMs > 0;
    tyItemSpec item{bFades ? constTone("fade.wav", n, kLevel) : indexTone("index.wav", n)};
    item.nFadeInTime = c.nFadeInMs;
    item.nFadeOutTime = c.nFadeOutMs;
    const int k = itemOf(addAudioSub(q1, item));
    if (c.bLoop) {
      aAud[k].bContainsLoop = true;
      aAud[k].nLoopStart = kLoopStartMs;
      aAud[k].nLoopEnd = kLoopEndMs;
      aAud[k].nNumLoops = 2;
      const int64_t s = framesOf(kLoopStartMs), e = framesOf(kLoopEndMs);
      for (int64_t i = 0; i < e; i++) expected_.push_back(indexValue(i));
      for (int64_t i = s; i < n; i++) expected_.push_back(indexValue(i));
      return;
    }
    for (int64_t i = 0; i < n; i++) {
      if (!bFades) {
        expected_.push_back(indexValue(i));
        continue;
      }
      // Linear fades; the fade-out begins at the pass that finds its time,
      // up to a step late, and takes the time left.
      float f = kLevel;
      if (c.nFadeInMs > 0) f = std::min(f, kLevel * static_cast<float>(i) / framesOf(c.nFadeInMs));
      if (c.nFadeOutMs > 0) f = std::min(f, kLevel * static_cast<float>(n - i) / framesOf(c.nFadeOutMs));
      expected_.push_back(f * c.fOutputGain);
    }
    fTolerance_ = c.nFadeOutMs > 0 ? kLevel * showtest::kStepMs / c.nFadeOutMs + 1e-3f : 2e-3f;
  }

  // The gain of a production output, put into effect at once.
  void setOutputGainOf(const std::string& sOutput, float fGain) {
    for (tyDev& d : gaDev)
      if (d.bExists && d.nDevType == JIX_DEVTYPE_AUDIO_OUT && d.sLogicalDev == sOutput) d.fDevOutputGain = fGain;
    setAllOutputGains(false);
  }

  // Q2 starts at Q1's end by itself, on the other output.
  void addFollower() {
    const int q2 = addCue("Q2", JIX_ACT_AUTO);
    aCue[q2].sAutoActCue = "Q1";
    aCue[q2].nAutoActPosn = 2;
    aCue[q2].nAutoActTime = 0;
    tyItemSpec back{indexTone("back.wav", framesOf(kFollowerMs), kFollowerBase)};
    back.sOutput = "Back";
    addAudioSub(q2, back);
  }

  // The first frame from `from` at which the left channel is not as an
  // unpaused run has it from frame `first` of it on, for count frames; -1 none.
  int64_t firstWrong(const tyWav& w, int64_t from, int64_t first, int64_t count) const {
    for (int64_t i = 0; i < count; i++) {
      const int64_t at = from + i;
      if (at >= w.frames() || std::fabs(w.at(at, 0) - expected_[static_cast<size_t>(first + i)]) > fTolerance_)
        return at;
    }
    return -1;
  }
};

TEST_P(PauseAnywhere, ResumesWhereItStoodCompletesAtItsEndAndStartsItsFollower) {
  const tyPauseCase& c = std::get<0>(GetParam());
  useMixers(std::get<1>(GetParam()));
  addItemCue(c);
  addFollower();
  load();
  if (c.fOutputGain != 1.0f) setOutputGainOf("Front", c.fOutputGain);
  const int64_t f1 = go();
  // The passes fall between the item's milliseconds, as on a running clock.
  shiftPasses(framesOf(kPassOffsetMs));
  const int64_t nPause = framesOf(c.nPauseAtMs);
  run((c.nPauseAtMs - kPassOffsetMs) / showtest::kStepMs * showtest::kStepMs);
  shiftPasses(f1 + nPause - frame());
  ASSERT_EQ(frame(), f1 + nPause);
  WMN_processPauseResumeAll();
  mainThreadTurn();
  ASSERT_TRUE(gbGlobalPause);
  run(kHoldMs);
  const int64_t nResumed = frame();
  WMN_processPauseResumeAll();
  mainThreadTurn();
  ASSERT_FALSE(gbGlobalPause);
  const int64_t nLen = static_cast<int64_t>(expected_.size());
  const int64_t nEnd = nResumed + nLen - nPause;
  ASSERT_TRUE(reaches(1, DONE, static_cast<int>((nEnd - frame()) * 1000 / showtest::kRate) + 1000))
      << "Q1 completes; its state is " << aCue[1].nCueState;
  ASSERT_TRUE(reaches(2, DONE, kFollowerMs + 500)) << "Q2 follows it";
  run(100);
  const tyWav w = heard();
  EXPECT_EQ(firstWrong(w, f1, 0, nPause), -1) << "as it plays, up to the pause";
  EXPECT_TRUE(showtest::holds(w, f1 + nPause, nResumed, 0.0f)) << "silent while held";
  EXPECT_EQ(firstWrong(w, nResumed, nPause, nLen - nPause), -1) << "on from where it stood, to its end";
  EXPECT_TRUE(showtest::holds(w, nEnd, w.frames(), 0.0f)) << "nothing after its end";
  if (c.nFadeOutMs > 0) {
    EXPECT_LT(std::fabs(w.at(nEnd - 1, 0)), 1e-3f) << "faded down to silence at its end";
  }
  int64_t q2 = nEnd;
  while (q2 < w.frames() && w.at(q2, 2) == 0.0f) q2++;
  EXPECT_LE(q2 - nEnd, framesOf(showtest::kStepMs)) << "Q2 at the pass that finds Q1's end";
  EXPECT_EQ(firstWrongIndex(w, 2, q2, kFollowerBase, framesOf(kFollowerMs)), -1) << "Q2 whole";
}

INSTANTIATE_TEST_SUITE_P(Positions, PauseAnywhere, ::testing::ValuesIn(pauseParams()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).sName) +
                                  (std::get<1>(info.param) ? "WithMixers" : "WithoutMixers");
                         });

}  // namespace
