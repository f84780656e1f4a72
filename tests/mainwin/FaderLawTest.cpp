// The fader law: its constants under both production ranges, the sample
// positions of known levels, the round trip level -> position -> level, and
// the percentage forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <thread>

#include "common/Levels.h"
#include "mainwin/SliderControl.h"
#include "startup/ProdLevel.h"

namespace {

float dbLevel(float fDB) { return std::pow(10.0f, fDB / 20.0f); }

class FaderLaw : public ::testing::Test {
protected:
  void TearDown() override { setProdGlobalsForRange(0, true); }
  static void useRange(int nMaxDB) { setProdGlobalsForRange(nMaxDB, nMaxDB == 0); }
};

TEST_F(FaderLaw, DerivedConstantsOfBothLaws) {
  struct Case {
    int nRange;
    int nUnits1, nSpan1, nLow1, nUnits2, nSpan2, nLow2, nUnits3, nSpan3;
    float fSlope1, fSlope2, fSlope3, fUnitsPerStep3;
  };
  const Case cases[] = {
      {12, 40, 3200, 6800, 36, 2880, 3920, 49, 3920, 133.333f, 180.0f, 83.404f, 10.4255f},
      {0, 51, 4080, 5920, 36, 2880, 3040, 38, 3040, 272.0f, 144.0f, 76.0f, 9.5f},
  };
  for (const Case& c : cases) {
    useRange(c.nRange);
    initFaderConstants();
    const tyFaderLaw& f = grFaderLaw;
    SCOPED_TRACE(c.nRange);
    EXPECT_EQ(f.nUnits1, c.nUnits1);
    EXPECT_EQ(f.nValueSpan1, c.nSpan1);
    EXPECT_EQ(f.nLowValue1, c.nLow1);
    EXPECT_EQ(f.nUnits2, c.nUnits2);
    EXPECT_EQ(f.nValueSpan2, c.nSpan2);
    EXPECT_EQ(f.nLowValue2, c.nLow2);
    EXPECT_EQ(f.nUnits3, c.nUnits3);
    EXPECT_EQ(f.nValueSpan3, c.nSpan3);
    EXPECT_NEAR(f.fSlope1, c.fSlope1, 0.001f);
    EXPECT_NEAR(f.fSlope2, c.fSlope2, 0.001f);
    EXPECT_NEAR(f.fSlope3, c.fSlope3, 0.001f);
    EXPECT_NEAR(f.fUnitsPerStep3, c.fUnitsPerStep3, 0.0001f);
  }
}

TEST_F(FaderLaw, PositionsOfKnownLevels) {
  struct Case {
    int nRange;
    float fDB;
    int nValue;
  };
  const Case cases[] = {
      {12, 12, 10000}, {12, 6, 9200},  {12, 0, 8400},  {12, -6, 7600},  {12, -12, 6800}, {12, -20, 5360},
      {12, -28, 3920}, {12, -40, 2919}, {12, -60, 1251}, {0, 0, 10000},   {0, 3, 10000},   {0, -6, 8368},
      {0, -15, 5920},  {0, -20, 5200},  {0, -35, 3040},  {0, -40, 2660},  {0, -60, 1140},
  };
  for (const Case& c : cases) {
    useRange(c.nRange);
    EXPECT_EQ(levelToSliderValue(dbLevel(c.fDB), 1.0f), c.nValue) << c.nRange << " law, " << c.fDB << " dB";
  }
  useRange(12);
  EXPECT_EQ(levelToSliderValue(1.0f, 1.0f), 8400);
  EXPECT_EQ(levelToSliderValue(0.0f, 1.0f), 0);
  EXPECT_EQ(levelToSliderValue(0.0001f, 1.0f), 0);  // -80 dB is silence
  useRange(0);
  EXPECT_EQ(levelToSliderValue(1.0f, 1.0f), 10000);
  EXPECT_EQ(levelToSliderValue(1.5f, 1.0f), 10000);
}

TEST_F(FaderLaw, LevelsOfPositionsAndTheirEnds) {
  useRange(0);
  EXPECT_EQ(sliderValueToLevel(0, 1.0f), 0.0f);
  // Position 1 lies at about -74.99 dB, below the silence threshold.
  EXPECT_EQ(sliderValueToLevel(1, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(sliderValueToLevel(10000, 1.0f), 1.0f);
  EXPECT_NEAR(levelToDBSingle(sliderValueToLevel(5920, 1.0f)), -15.0f, 0.01f);
  useRange(12);
  EXPECT_NEAR(sliderValueToLevel(10000, 1.0f), dbLevel(12.0f), 0.0005f);
  EXPECT_NEAR(sliderValueToLevel(8400, 1.0f), 1.0f, 0.0001f);
  EXPECT_NEAR(levelToDBSingle(sliderValueToLevel(3920, 1.0f)), -28.0f, 0.01f);
}

// Every position survives the trip to a level and back within what rounding
// the level to 0.1 dB on the way back allows: half a tenth of a dB times the
// slope of the position's segment.
TEST_F(FaderLaw, RoundTripWithinTheLawsResolution) {
  for (int nRange : {12, 0}) {
    useRange(nRange);
    initFaderConstants();
    const tyFaderLaw& f = grFaderLaw;
    int nWorst1 = 0;
    for (int v = 1; v <= 10000; ++v) {
      const float fLevel = sliderValueToLevel(v, 1.0f);
      const int nBack = levelToSliderValue(fLevel, 1.0f);
      const float fSlope = v >= f.nLowValue1 ? f.fSlope1 : v >= f.nLowValue2 ? f.fSlope2 : f.fSlope3;
      // Positions whose level falls below silence come back as 0.
      const int nAllowed = fLevel == 0.0f ? v : static_cast<int>(std::ceil(0.05f * fSlope)) + 1;
      ASSERT_LE(std::abs(nBack - v), nAllowed) << nRange << " law, position " << v;
      if (v >= f.nLowValue1) nWorst1 = std::max(nWorst1, std::abs(nBack - v));
    }
    // The finest segment is the coarsest in the trip: 7 units (+12 dB law)
    // or 14 (0 dB law).
    EXPECT_LE(nWorst1, nRange == 12 ? 7 : 14);
    EXPECT_GE(nWorst1, nRange == 12 ? 6 : 13);
  }
  useRange(12);
  EXPECT_EQ(levelToSliderValue(sliderValueToLevel(7001, 1.0f), 1.0f), 7000);
}

TEST_F(FaderLaw, FactorsScaleThePositionAndAreUndone) {
  useRange(12);
  EXPECT_EQ(levelToSliderValue(1.0f, 0.0f), 8400);   // 0.0 means unscaled
  EXPECT_EQ(levelToSliderValue(dbLevel(-20.0f), 2.0f), 10000);  // 2 x 5360 clamped
  EXPECT_EQ(levelToSliderValue(dbLevel(-40.0f), 2.0f), 5838);
  // The level of a scaled position is that of the unscaled one.
  EXPECT_NEAR(sliderValueToLevel(5838, 2.0f), dbLevel(-40.0f), dbLevel(-40.0f) * 0.01f);
}

TEST_F(FaderLaw, PercentForms) {
  useRange(12);
  EXPECT_EQ(levelToFaderPercent(1.0f, 1.0f), 84);
  EXPECT_EQ(levelToFaderPercent(0.0f, 1.0f), 0);
  EXPECT_EQ(levelToFaderPercent(dbLevel(12.0f), 1.0f), 100);
  EXPECT_NEAR(faderPercentToLevel(100, 1.0f), gfMaxLevel, 0.0001f);
  EXPECT_NEAR(faderPercentToLevel(84, 1.0f), 1.0f, 0.001f);
  EXPECT_EQ(faderPercentToLevel(0, 1.0f), 0.0f);
  EXPECT_NEAR(faderPercentToLevel(150, 1.0f), gfMaxLevel, 0.0001f);  // clamped to the travel
  useRange(0);
  EXPECT_EQ(levelToFaderPercent(1.0f, 1.0f), 100);
  EXPECT_EQ(levelToFaderPercent(dbLevel(-15.0f), 1.0f), 59);  // 5920 -> 59.2
}

TEST_F(FaderLaw, ConstantsFollowTheProductionRange) {
  useRange(12);
  EXPECT_EQ(levelToSliderValue(1.0f, 1.0f), 8400);
  setProdGlobalsForRange(0, false);
  EXPECT_EQ(levelToSliderValue(1.0f, 1.0f), 10000);
  EXPECT_TRUE(grFaderLaw.bFor0DB);
  setProdGlobalsForRange(12, false);
  EXPECT_EQ(levelToSliderValue(dbLevel(-12.0f), 1.0f), 6800);
  EXPECT_FALSE(grFaderLaw.bFor0DB);
}

// A DMX or MIDI master fader converts on the control thread while the main
// thread may be changing the range, between the new range's flag and its
// re-initialisation of the law. The conversion reads the new range's law
// whole and writes nothing the main thread reads.
TEST_F(FaderLaw, AConversionOnAnotherThreadMidRangeChangeLeavesTheMainThreadsLawAlone) {
  useRange(0);
  const tyFaderLaw before = grFaderLaw;
  ASSERT_TRUE(before.bFor0DB);
  // The range as setProdGlobalsForRange leaves it just before the law is re-applied.
  gbMaxDBLevelIs0 = false;
  gfMaxLevel = dbLevel(12.0f);
  int nUnity = -1;
  float fAtBreak = -1.0f;
  std::thread control([&] {
    nUnity = levelToSliderValue(1.0f, 1.0f);
    fAtBreak = sliderValueToLevel(6800, 1.0f);
  });
  control.join();
  EXPECT_EQ(nUnity, 8400);
  EXPECT_NEAR(fAtBreak, dbLevel(-12.0f), 0.001f);
  EXPECT_TRUE(grFaderLaw.bFor0DB) << "the main thread's copy is its own to re-apply";
  EXPECT_EQ(grFaderLaw.nLowValue1, before.nLowValue1);
  EXPECT_EQ(grFaderLaw.fSlope1, before.fSlope1);
  setProdGlobalsForRange(12, false);
  EXPECT_FALSE(grFaderLaw.bFor0DB);
  EXPECT_EQ(grFaderLaw.nLowValue1, 6800);
}

}  // namespace
