// A whole show of an audio-file item whose two device rows play on the same
// output and tracks: a level point holds one item for that device, and both
// rows follow it, as the editor shows both rows with that item.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "AudioTestSupport.h"
#include "ShowFixture.h"
#include "graph/LvlEnv.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"

namespace {

using audiotest::tyWav;
using showtest::ShowFixture;
using showtest::tyItemSpec;

constexpr int kPointAt = 1000;  // the level points' file times, ms
constexpr int kSecondPointAt = 2000;
constexpr float kPointDB = -12.0f;
constexpr double kTone = 0.25;  // each row's tone; two rows sum to 0.5

class LevelPointRowsShow : public ShowFixture {};

TEST_F(LevelPointRowsShow, BothRowsOnOneDeviceFollowItsLevelPoint) {
  addOutput("Front", "1-2");
  const int c = addCue("Q1");
  const int s = addAudioSub(c, tyItemSpec{constTone("tone.wav", showtest::framesOf(2500), float(kTone))});
  {
    // The second row on the same output and tracks, at the same level.
    tyAud& a = aAud[itemOf(s)];
    a.sLogicalDev[1] = a.sLogicalDev[0];
    a.sTracks[1] = a.sTracks[0];
    a.sDBLevel[1] = a.sDBLevel[0];
    a.fBVLevel[1] = a.fSavedBVLevel[1] = a.fBVLevel[0];
  }
  load();
  const int k = aSub[aCue[c].nFirstSubIndex].nFirstAudIndex;
  ASSERT_EQ(aAud[k].nLastDev, 1) << "both rows were loaded";
  ASSERT_EQ(aAud[k].sLogicalDev[1], "Front");
  // Two standard points at the same level: the level holds between them.
  for (int nAt : {kPointAt, kSecondPointAt}) {
    const int n = addOneLevelPoint(k, nAt, JIX_LVLPT_STD);
    addDBLevelPointItemsWithSameSettings(k, n, kPointDB, 0.0f);
  }
  setDerivedLevelPointInfo2(k);
  const int p = getLevelPointIndexForType(k, JIX_LVLPT_STD, kPointAt);
  ASSERT_GE(p, 0);
  ASSERT_EQ(aAud[k].aPoint[size_t(p)].nMaxLvlPtItem, 0) << "one item for the one device";

  go();
  run(2100);
  const tyWav h = heard();
  int64_t fStart = -1;
  for (int64_t f = 0; f < h.frames() && fStart < 0; f++)
    if (h.at(f, 0) != 0.0f) fStart = f;
  ASSERT_GE(fStart, 0) << "nothing heard";
  const auto at = [&](int nMs) { return double(h.at(fStart + devFrames(nMs), 0)); };
  // Both rows at their own level at the start, sliding down together; both
  // 12 dB down between the points, on each channel of the output.
  EXPECT_GT(at(0), 0.9 * 2 * kTone);
  EXPECT_GT(at(kPointAt / 2), at(kPointAt) + 0.05) << "half way the level is still sliding";
  const double fDown = 2 * kTone * std::pow(10.0, kPointDB / 20.0);
  for (int nMs : {kPointAt, kPointAt + 500, kSecondPointAt - 20}) {
    EXPECT_NEAR(at(nMs), fDown, 0.002) << "left at " << nMs << " ms";
    EXPECT_NEAR(double(h.at(fStart + devFrames(nMs), 1)), fDown, 0.002) << "right at " << nMs << " ms";
  }
}

}  // namespace
