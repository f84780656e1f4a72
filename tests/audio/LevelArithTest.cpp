// The level and pan arithmetic behind fades and level changes, the level of
// a playlist item by its state, and the sample procedures that fold and pan
// stereo buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/AudLevels.h"
#include "audio/Playlists.h"
#include "common/Levels.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/StatusCheck.h"
#include "startup/Globals.h"
#include "startup/ProdLevel.h"

namespace {

class LevelArith : public ::testing::Test {
protected:
  void SetUp() override {
    setProdGlobalsForRange(0, true);
    aCue.ensureSize(8);
    aSub.ensureSize(8);
    aAud.ensureSize(8);
    for (int i = 0; i < aSub.size(); i++) aSub[i] = tySub{};
    for (int i = 0; i < aAud.size(); i++) aAud[i] = tyAud{};
    gnLastSub = gnLastAud = 0;
    gqTimeNow = 0;
  }
  void TearDown() override {
    setProdGlobalsForRange(0, true);
    gnLastSub = gnLastAud = 0;
    gqTimeNow = 0;
  }
};

TEST_F(LevelArith, CalcLevelTimesAndEndFlag) {
  // A change shorter than the shortest stepped change jumps to its target.
  EXPECT_EQ(calcLevel(JIX_FADE_LIN, 40, 10, 0.2f, 1.0f, 1.0f), 1.0f);
  EXPECT_FALSE(gbFadeEndReached);
  EXPECT_EQ(calcLevel(JIX_FADE_LIN, 50, 60, 0.2f, 0.9f, 1.0f), 0.9f);
  EXPECT_TRUE(gbFadeEndReached);
  EXPECT_FLOAT_EQ(calcLevel(JIX_FADE_LIN, 1000, 500, 0.2f, 0.9f, 1.0f), 0.55f);
  EXPECT_FALSE(gbFadeEndReached);
  // An elapsed time under 50 ms counts as 50 ms.
  EXPECT_FLOAT_EQ(calcLevel(JIX_FADE_LIN, 1000, 0, 0.0f, 1.0f, 1.0f), 0.05f);
}

TEST_F(LevelArith, CalcLevelCurves) {
  struct Case {
    int nType, nTotal, nElapsed;
    float fStart, fTarget, fExpected;
  };
  const float kLog = std::log(2.0f) / std::log(20.0f);  // -ln(0.5) / -ln(50/1000)
  const Case cases[] = {
      {JIX_FADE_LIN, 1000, 250, 1.0f, 0.0f, 0.75f},      // falling linear
      {JIX_FADE_LIN_SE, 1000, 250, 0.0f, 0.8f, 0.2f},    // SE types share the curve
      {JIX_FADE_LOG, 1000, 50, 1.0f, 0.0f, 1.0f},        // falling log starts at the start
      {JIX_FADE_LOG, 1000, 500, 1.0f, 0.0f, kLog},
      {JIX_FADE_LOG_SE, 1000, 500, 1.0f, 0.0f, kLog},
      {JIX_FADE_LOG, 1000, 500, 0.0f, 1.0f, kLog},       // rising mirrors it in time
      {JIX_FADE_LOG, 1000, 950, 0.0f, 1.0f, 1.0f},       // and is capped at the target
      {JIX_FADE_EXP, 1000, 500, 0.0f, 1.0f, 0.5f},       // the server's curve runs straight here
  };
  for (const Case& c : cases)
    EXPECT_NEAR(calcLevel(c.nType, c.nTotal, c.nElapsed, c.fStart, c.fTarget, 1.0f), c.fExpected, 1e-5f)
        << "type " << c.nType << " at " << c.nElapsed;
}

// The standard curve runs straight along the fader travel.
TEST_F(LevelArith, StandardCurveIsStraightOnTheFader) {
  for (int nRange : {0, 12}) {
    setProdGlobalsForRange(nRange, nRange == 0);
    initFaderConstants();
    // What rounding a level to 0.1 dB moves a position by, at most.
    const float fTol = 1.0f + 0.05f * std::max({grFaderLaw.fSlope1, grFaderLaw.fSlope2, grFaderLaw.fSlope3});
    const float fFrom = dbSingleToLevel(-40.0f), fTo = dbSingleToLevel(-6.0f);
    const int nFrom = levelToSliderValue(fFrom, 1.0f), nTo = levelToSliderValue(fTo, 1.0f);
    for (int e : {50, 200, 500, 777, 900}) {
      const float fLevel = calcLevel(JIX_FADE_STD, 1000, e, fFrom, fTo, 1.0f);
      const float fPos = nFrom + (nTo - nFrom) * e / 1000.0f;
      EXPECT_NEAR(levelToSliderValue(fLevel, 1.0f), fPos, fTol)
          << nRange << " law at " << e;
    }
    // Falling the other way, the same positions in reverse.
    const float fDown = calcLevel(JIX_FADE_STD, 1000, 250, fTo, fFrom, 1.0f);
    EXPECT_NEAR(levelToSliderValue(fDown, 1.0f), nTo + (nFrom - nTo) * 0.25f, fTol);
  }
  // Half-way between 0 dB and silence is the fader's midpoint, neither half
  // the gain nor half the dB.
  setProdGlobalsForRange(0, true);
  const float fMid = calcLevel(JIX_FADE_STD, 10000, 5000, 1.0f, 0.0f, 1.0f);
  EXPECT_NEAR(levelToSliderValue(fMid, 1.0f), 5000, 3);
  EXPECT_NEAR(levelToDBSingle(fMid), -21.4f, 0.1f);
}

TEST_F(LevelArith, CalcLevelClampsToSilenceAndTheMaximum) {
  setProdGlobalsForRange(0, true);
  EXPECT_EQ(calcLevel(JIX_FADE_LIN, 1000, 500, 0.0001f, 0.0001f, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(calcLevel(JIX_FADE_LIN, 1000, 900, 0.5f, 2.0f, 1.0f), 1.0f);
  setProdGlobalsForRange(12, false);
  EXPECT_NEAR(calcLevel(JIX_FADE_LIN, 1000, 900, 0.5f, 8.0f, 1.0f), gfMaxBVLevel, 1e-5f);
  EXPECT_NEAR(gfMaxBVLevel, 3.981f, 0.001f);
}

TEST_F(LevelArith, CalcPan) {
  EXPECT_FLOAT_EQ(calcPan(1000, 500, -0.5f, 0.5f), 0.0f);
  EXPECT_FLOAT_EQ(calcPan(1000, 500, -3.0f, -2.0f), -1.0f);
  EXPECT_FLOAT_EQ(calcPan(1000, 250, 0.5f, -0.5f), 0.25f);
  EXPECT_FLOAT_EQ(calcPan(40, 10, 0.0f, 0.7f), 0.7f);
  EXPECT_FLOAT_EQ(calcPan(1000, 1000, 0.0f, 0.7f), 0.7f);
  EXPECT_FLOAT_EQ(calcPan(1000, 0, 0.0f, 1.0f), 0.05f);
}

TEST_F(LevelArith, PlaylistLevelByState) {
  gnLastSub = 1;
  gnLastAud = 1;
  tySub& s = aSub[1];
  s.nPLCurrFadeInTime = 1000;
  s.nPLCurrFadeOutTime = 1000;
  tyAud& a = aAud[1];
  a.nSubIndex = 1;
  a.fBaseLevel[0] = 0.5f;
  a.nCurrFadeInTime = 500;
  a.nFadeOutType = JIX_FADE_LIN;
  a.nCurrFadeOutTime = 1000;
  a.fFadeOutStartLevel[0] = 0.4f;

  a.nAudState = JIX_CUE_STATE_PL_READY;
  EXPECT_EQ(calcPLLevel(1, 0), 0.5f);  // full level even with a fade-in
  a.nAudState = JIX_CUE_STATE_READY;
  EXPECT_EQ(calcPLLevel(1, 0), 0.0f);  // silent until its fade-in starts
  a.nCurrFadeInTime = 0;
  EXPECT_EQ(calcPLLevel(1, 0), 0.5f);

  a.nAudState = JIX_CUE_STATE_TRANS_FADING_OUT;
  a.bTimeFadeOutStarted = true;
  a.qTimeFadeOutStarted = 1000;
  gqTimeNow = 1500;
  EXPECT_FLOAT_EQ(calcPLLevel(1, 0), 0.2f);
  // Time on pause since the fade began does not count.
  a.nTotalTimeOnPause = 250;
  EXPECT_FLOAT_EQ(calcPLLevel(1, 0), 0.3f);

  // A level change running on the sub-cue caps the level and records it.
  gnLastSub = 2;
  tySub& lc = aSub[2];
  lc.nSubState = JIX_CUE_STATE_CHANGING_LEVEL;
  lc.nLCType = JIX_FADE_LIN;
  lc.nLCTime[0] = 1000;
  lc.nLCTimePlayed[0] = 500;
  lc.fLCStartLevel[0] = 0.5f;
  lc.fLCReqdLevel[0] = 0.1f;
  lc.fLCNewLevel[0] = 0.1f;  // what the absolute change worked out at its start
  lc.fLCStartPan[0] = 0.0f;
  lc.fLCReqdPan[0] = 1.0f;
  lc.nLCSubPtr = 1;  // the change targets this sub-cue
  s.nLCSubPtrActing = 2;
  a.nAudState = JIX_CUE_STATE_PLAYING;
  EXPECT_FLOAT_EQ(calcPLLevel(1, 0), 0.3f);
  EXPECT_FLOAT_EQ(s.fPLCurrBVLevel[0], 0.3f);
  EXPECT_FLOAT_EQ(s.fPLCurrPan[0], 0.5f);
}

// A level change that once ran on a playlist and was then given another
// target in the editor changes that target alone: the playlist it left
// keeps its level while the change runs on the other one.
TEST_F(LevelArith, ALevelChangeGivenAnotherTargetLeavesItsFormerPlaylistAlone) {
  gnLastSub = 3;
  gnLastAud = 2;
  for (int j : {1, 3}) {
    aSub[j].bSubTypeP = true;
    aSub[j].sPLLogicalDev[0] = "Front";
    aSub[j].fPLCurrBVLevel[0] = 0.5f;
    tyAud& a = aAud[j == 1 ? 1 : 2];
    a.nSubIndex = j;
    a.bAudTypeP = a.bAudTypeAorP = true;
    a.fBaseLevel[0] = 0.5f;
    a.nAudState = JIX_CUE_STATE_PLAYING;
  }
  tySub& lc = aSub[2];
  lc.bSubTypeL = lc.bLCTargetIsP = true;
  lc.nSubState = JIX_CUE_STATE_CHANGING_LEVEL;
  lc.nLCType = JIX_FADE_LIN;
  lc.bLCInclude[0] = true;
  lc.nLCTime[0] = 1000;
  lc.nLCTimePlayed[0] = 500;
  lc.fLCStartLevel[0] = 0.5f;
  lc.fLCReqdLevel[0] = 0.1f;
  lc.fLCNewLevel[0] = 0.1f;  // what the absolute change worked out at its start
  aSub[1].nLCSubPtrActing = 2;  // from its earlier run on the first playlist
  lc.nLCSubPtr = 3;
  aSub[3].nLCSubPtrActing = 2;
  EXPECT_FLOAT_EQ(calcPLLevel(1, 0), 0.5f) << "the playlist the change left";
  EXPECT_FLOAT_EQ(aSub[1].fPLCurrBVLevel[0], 0.5f);
  EXPECT_FLOAT_EQ(calcPLLevel(2, 0), 0.3f) << "its target now";
  EXPECT_FLOAT_EQ(aSub[3].fPLCurrBVLevel[0], 0.3f);
}

// A video's sound is played by the video layer whichever audio driver plays
// the files: the first video of a sub-cue fades in and out on the same curve
// under the audio server as under the audio library.
TEST_F(LevelArith, AFirstVideosSoundFadesAlikeUnderEveryAudioDriver) {
  gnLastSub = 1;
  gnLastAud = 1;
  tySub& s = aSub[1];
  s.bSubTypeA = true;
  s.nPLCurrFadeInTime = 1000;
  s.nPLCurrFadeOutTime = 1000;
  tyAud& a = aAud[1];
  a.nSubIndex = 1;
  a.bAudTypeA = a.bAudTypeAorP = true;
  a.nFileFormat = 3;
  a.nVidPicTarget = 2;
  a.nPrevPlayIndex = -1;
  a.fBaseLevel[0] = 0.8f;
  a.fFadeOutStartLevel[0] = 0.8f;
  a.bTimeFadeInStarted = a.bTimeFadeOutStarted = true;
  a.qTimeFadeInStarted = a.qTimeFadeOutStarted = 1000;
  gqTimeNow = 1500;
  struct Case {
    int nState, bFadeIn, bFadeOut;
  };
  for (const Case c : {Case{JIX_CUE_STATE_FADING_IN, 1, 0}, Case{JIX_CUE_STATE_FADING_OUT, 0, 1}}) {
    SCOPED_TRACE(c.nState);
    a.nAudState = c.nState;
    float fHeard[2] = {};
    for (const bool bServer : {false, true}) {
      gbUseBASS = !bServer;
      gbUseSMS = bServer;
      a.fCurrLevel[0] = -1.0f;
      setPLLevels(1, 1, c.bFadeIn, c.bFadeOut);
      fHeard[bServer] = a.fCurrLevel[0];
    }
    gbUseBASS = gbUseSMS = false;
    EXPECT_GT(fHeard[0], 0.0f);
    EXPECT_LT(fHeard[0], 0.8f) << "half way through the fade";
    EXPECT_FLOAT_EQ(fHeard[1], fHeard[0]) << "under the audio server";
  }
}

std::vector<float> pairs(std::initializer_list<float> v) { return std::vector<float>(v); }
DWORD bytes(const std::vector<float>& v) { return static_cast<DWORD>(v.size() * sizeof(float)); }

TEST_F(LevelArith, MonoFoldSampleProcedures) {
  std::vector<float> b = pairs({0.5f, -0.5f, 0.4f, 0.2f, -1.0f, 0.0f});
  Stereo2MonoLeftDSP(0, 0, b.data(), bytes(b), nullptr);
  EXPECT_EQ(b, pairs({0.0f, 0.0f, 0.3f, 0.0f, -0.5f, 0.0f}));
  b = pairs({0.5f, -0.5f, 0.4f, 0.2f, -1.0f, 0.0f});
  Stereo2MonoRightDSP(0, 0, b.data(), bytes(b), nullptr);
  EXPECT_EQ(b, pairs({0.0f, 0.0f, 0.0f, 0.3f, 0.0f, -0.5f}));
}

TEST_F(LevelArith, PanSampleProcedure) {
  gnLastAud = 3;
  void* user = reinterpret_cast<void*>(static_cast<intptr_t>(3 * 256 + 2));
  struct Case {
    float fPan;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {0.0f, pairs({0.8f, 0.4f, -0.2f, 1.0f})},    // centre: untouched
      {-0.25f, pairs({0.8f, 0.3f, -0.2f, 0.75f})}, // left: the right side lowered
      {0.5f, pairs({0.4f, 0.4f, -0.1f, 1.0f})},    // right: the left side lowered
      {1.0f, pairs({0.0f, 0.4f, 0.0f, 1.0f})},     // hard right: left silent
  };
  for (const Case& c : cases) {
    aAud[3].fDSPPan[2] = c.fPan;
    std::vector<float> b = pairs({0.8f, 0.4f, -0.2f, 1.0f});
    dspPan(0, 0, b.data(), bytes(b), user);
    EXPECT_EQ(b, c.expected) << c.fPan;
  }
  // The mixing thread only reads the pan: a device slot nobody wrote is
  // never put on the heap there.
  aAud[1].fDSPPan.reset();
  aAud[1].fDSPPan.compact();
  ASSERT_FALSE(aAud[1].fDSPPan.holdsBlock());
  std::vector<float> b = pairs({0.8f, 0.4f});
  dspPan(0, 0, b.data(), bytes(b), reinterpret_cast<void*>(static_cast<intptr_t>(1 * 256 + 9)));
  EXPECT_EQ(b, pairs({0.8f, 0.4f}));
  EXPECT_FALSE(aAud[1].fDSPPan.holdsBlock());
}

}  // namespace
