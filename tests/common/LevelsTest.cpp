// Level, dB and pan conversions, and the production's level range.
#include <gtest/gtest.h>

#include "common/Levels.h"
#include "startup/ProdLevel.h"

namespace {

// Every test starts and ends under the 0 dB range with no redraw seam.
class LevelsTest : public ::testing::Test {
 protected:
  void SetUp() override { setProdGlobalsForRange(0, true); }
  void TearDown() override {
    // Both hooks are function pointers that a test may have aimed at its own lambdas. They are
    // cleared before the range is reset, so the reset can't call them.
    gpfnReinitFaderConstants = nullptr;
    gpfnRedrawAllLevelSliders = nullptr;
    setProdGlobalsForRange(0, true);
  }
};

TEST_F(LevelsTest, LevelToDBAndBack) {
  // The conversion is 20 * log10(level), rounded: 0.5 is -6.02 dB and gives -6.0. Zero and
  // negative levels have no logarithm and give -75, yet a tiny positive level is not held at that
  // floor: 0.00001 gives -100.
  const std::pair<float, float> toDB[] = {
      {1.0f, 0.0f}, {0.5f, -6.0f}, {0.0f, -75.0f}, {-1.0f, -75.0f}, {2.0f, 6.0f},
      {0.00001f, -100.0f}, {3.98107f, 12.0f},
  };
  for (const auto& [lvl, db] : toDB) EXPECT_FLOAT_EQ(levelToDBSingle(lvl), db) << lvl;

  // The way back treats -75 dB and anything lower as silence, level 0. Just above it the formula
  // applies: 10^(-74.9 / 20) is about 0.00018.
  EXPECT_FLOAT_EQ(dbSingleToLevel(-75.0f), 0.0f);
  EXPECT_FLOAT_EQ(dbSingleToLevel(-80.0f), 0.0f);
  EXPECT_GT(dbSingleToLevel(-74.9f), 0.000179f);
  EXPECT_FLOAT_EQ(dbSingleToLevel(0.0f), 1.0f);
  EXPECT_NEAR(dbSingleToLevel(12.0f), 3.981f, 0.0005f);
  EXPECT_NEAR(dbSingleToLevel(-6.0f), 0.501f, 0.0005f);
}

TEST_F(LevelsTest, DBTextsToLevelsAndNumbers) {
  // Empty, blank and unreadable texts count as 0 dB, which is level 1, so a missing entry leaves
  // the sound at full level and does not mute it.
  EXPECT_FLOAT_EQ(dbStringToLevel(""), 1.0f);
  EXPECT_FLOAT_EQ(dbStringToLevel("   "), 1.0f);
  EXPECT_FLOAT_EQ(dbStringToLevel("-INF"), 0.0f);
  EXPECT_FLOAT_EQ(dbStringToLevel(" -75.0 "), 0.0f);
  EXPECT_NEAR(dbStringToLevel("-6"), 0.501f, 0.0005f);
  EXPECT_NEAR(dbStringToLevel("-6dB"), 0.501f, 0.0005f);
  EXPECT_FLOAT_EQ(dbStringToLevel("abc"), 1.0f);

  EXPECT_FLOAT_EQ(dbStringToDBLevelExt("-12.5 dB"), -12.5f);
  EXPECT_FLOAT_EQ(dbStringToDBLevelExt("-12.5DB"), -12.5f);
  EXPECT_FLOAT_EQ(dbStringToDBLevelExt("-INF"), -75.0f);
  // Here an empty text means silence, unlike in dbStringToLevel. Values outside the usual range,
  // such as -90 and +20, pass through without a limit.
  EXPECT_FLOAT_EQ(dbStringToDBLevelExt(""), -75.0f);
  EXPECT_FLOAT_EQ(dbStringToDBLevelExt("-90"), -90.0f);
  EXPECT_FLOAT_EQ(dbStringToDBLevelExt("+20"), 20.0f);
  // Typed with a comma as the decimal mark.
  EXPECT_FLOAT_EQ(dbStringToDBLevelExt("+1,5 dB"), 1.5f);
  EXPECT_NEAR(dbStringToLevel("-6,5"), 0.473f, 0.0005f);
  EXPECT_FLOAT_EQ(dbTrimStringToSingle("-10,5dB"), -10.5f);

  EXPECT_FLOAT_EQ(dbTrimStringToSingle("-10dB"), -10.0f);
  EXPECT_FLOAT_EQ(dbTrimStringToSingle("0dB"), 0.0f);
  EXPECT_FLOAT_EQ(dbTrimStringToSingle("-50 DB"), -50.0f);
  // For a trim, no text or an unreadable one means no change: 0 dB.
  EXPECT_FLOAT_EQ(dbTrimStringToSingle(""), 0.0f);
  EXPECT_FLOAT_EQ(dbTrimStringToSingle("xyz"), 0.0f);

  EXPECT_EQ(dbTextOrDefault(""), "0dB");
  EXPECT_EQ(dbTextOrDefault("-6"), "-6dB");
  EXPECT_EQ(dbTextOrDefault("-6 dB"), "-6 dB");
  EXPECT_EQ(dbTextOrDefault(" -6dB "), "-6dB");
  // The unit is matched with its exact case, so "-6db" counts as a text without one and "dB" is
  // added.
  EXPECT_EQ(dbTextOrDefault("-6db"), "-6dbdB");
}

TEST_F(LevelsTest, LevelTextsUnderBothRanges) {
  // Level 0.0001 is -80 dB, below the -75 dB floor, and shows as silence.
  EXPECT_EQ(levelToDBString(0.0001f), "-INF");
  EXPECT_EQ(levelToDBString(0.0f), "-INF");
  EXPECT_EQ(levelToDBString(1.0f), "0.0");
  EXPECT_EQ(levelToDBString(0.5f), "-6.0");
  // Level 1.5 is about +3.5 dB, but the text is held at the top of the range, here 0 dB.
  EXPECT_EQ(levelToDBString(1.5f), "0.0");
  // With the second argument true the text is signed, zero included, silence shows as the number
  // -75.0, and the top of the range no longer limits it: level 2 gives +6.0.
  EXPECT_EQ(levelToDBString(1.0f, true), "+0.0");
  EXPECT_EQ(levelToDBString(0.0f, true), "-75.0");
  EXPECT_EQ(levelToDBString(2.0f, true), "+6.0");
  EXPECT_EQ(levelToDBString(0.5f, true), "-6.0");
  EXPECT_EQ(levelToDBString(0.99999f), "0.0");  // -0.0001 dB never shows as -0.0

  setProdGlobalsForRange(12, false);
  EXPECT_EQ(levelToDBString(2.0f, false, true), "+6.0");
  // The third argument decides whether a gain gets its plus sign. It makes no difference to 0 dB,
  // which has none in this form.
  EXPECT_EQ(levelToDBString(2.0f, false, false), "6.0");
  EXPECT_EQ(levelToDBString(1.0f, false, true), "0.0");
  // Level 10 is +20 dB and is held at the +12 dB top.
  EXPECT_EQ(levelToDBString(10.0f), "+12.0");
  EXPECT_EQ(levelToDBString(gfMaxLevel, false, true), "+12.0");

  EXPECT_EQ(relDBLevelToString(0.0f), "+0.0");
  EXPECT_EQ(relDBLevelToString(3.4f), "+3.4");
  EXPECT_EQ(relDBLevelToString(-2.0f), "-2.0");
  // A change that rounds to nothing is the zero change, signed as one, also
  // when float sums leave it a hair below zero.
  EXPECT_EQ(relDBLevelToString(-0.04f), "+0.0");
  EXPECT_EQ(relDBLevelToString(0.9f - 3 * 0.3f), "+0.0");
  EXPECT_EQ(relDBLevelToString(-0.0f), "+0.0");
  EXPECT_EQ(relDBLevelToString(-0.06f), "-0.1");
}

TEST_F(LevelsTest, LevelRoundTripsThroughItsDBText) {
  for (float db = -74.9f; db <= 0.0f; db += 0.7f) {
    const float fLevel = dbSingleToLevel(db);
    const std::string s = levelToDBString(fLevel);
    // The text has one decimal, so it can be off by 0.05 dB, which is a factor of 10^(0.05 / 20)
    // or about 0.6 % in level. The 1.2 % allowed leaves room for that.
    EXPECT_NEAR(dbStringToLevel(s), fLevel, fLevel * 0.012f) << s;
    // Reading a text and writing it again has to give the same text, or a value would drift each
    // time it is shown and read back.
    EXPECT_EQ(levelToDBString(dbStringToLevel(s)), s);
  }
  EXPECT_EQ(levelToDBString(dbStringToLevel("-INF")), "-INF");
  // "-75.0" and "-INF" both read as level 0, and level 0 is written as "-INF".
  EXPECT_EQ(levelToDBString(dbStringToLevel("-75.0")), "-INF");
  // Under the +12 dB range the gains above 0 dB round-trip too, with their plus.
  setProdGlobalsForRange(12, false);
  for (float db = 0.3f; db <= 12.0f; db += 0.7f) {
    const float fLevel = dbSingleToLevel(db);
    const std::string s = levelToDBString(fLevel, false, true);
    ASSERT_EQ(s.front(), '+') << s;
    EXPECT_NEAR(dbStringToLevel(s), fLevel, fLevel * 0.012f) << s;
    EXPECT_EQ(levelToDBString(dbStringToLevel(s), false, true), s);
  }
  EXPECT_EQ(levelToDBString(dbStringToLevel(gsMaxLevelDB), false, true), "+12.0");
}

TEST_F(LevelsTest, Pans) {
  // The slider runs from 0 to 1000 with the centre at 500: (pan + 1) * 500 as a whole number. Pan
  // 0.25 gives 625, and -0.0016 gives 499.2, so 499.
  const std::pair<float, int> pans[] = {{-1.0f, 0}, {0.0f, 500}, {0.25f, 625}, {1.0f, 1000},
                                        {0.0004f, 500}, {-0.0016f, 499}};
  for (const auto& [pan, v] : pans) EXPECT_EQ(panToSliderValue(pan), v) << pan;
  EXPECT_EQ(panToSliderValueString(0.0f), "500");
  EXPECT_EQ(panToSliderValueString(-1.0f), "0");
  EXPECT_EQ(panToSliderValueString(1.0f), "1000");
  EXPECT_FLOAT_EQ(sliderValueToPan(750), 0.5f);
  EXPECT_FLOAT_EQ(sliderValueToPan(0), -1.0f);
  EXPECT_FLOAT_EQ(panStringToPan(""), 0.0f);
  EXPECT_FLOAT_EQ(panStringToPan(" 250 "), -0.5f);
  // A value past the slider's end is not limited: 2000 / 500 - 1 = 3.
  EXPECT_FLOAT_EQ(panStringToPan("2000"), 3.0f);
}

TEST_F(LevelsTest, TrimFactorFollowsTheFaderLaw) {
  // Under the 0 dB law 0 dB sits at 10000 and -15 dB at 5920, so a -15 dB
  // trim stretches fader positions by 10000 / 5920.
  EXPECT_FLOAT_EQ(dbTrimStringToFactor("0dB"), 1.0f);
  EXPECT_FLOAT_EQ(dbTrimStringToFactor(""), 1.0f);
  // The factor is about 1.69, so a position of 5920 is stretched to 10000.
  EXPECT_NEAR(dbTrimStringToFactor("-15"), 10000.0f / 5920.0f, 0.001f);
  // A trim at silence has no fader position to scale from.
  EXPECT_FLOAT_EQ(dbTrimStringToFactor("-INF"), 1.0f);
  // Under the +12 dB law 0 dB sits at 8400 and -12 dB at 6800.
  setProdGlobalsForRange(12, false);
  EXPECT_NEAR(dbTrimStringToFactor("-12"), 8400.0f / 6800.0f, 0.001f);
}

TEST_F(LevelsTest, ProductionRangeGlobals) {
  EXPECT_EQ(gnMaxDBLevel, 0);
  EXPECT_FLOAT_EQ(gfMaxLevel, 1.0f);
  EXPECT_FLOAT_EQ(gfMaxDB, 0.0f);
  EXPECT_TRUE(gbMaxDBLevelIs0);
  EXPECT_EQ(gsMaxLevelDB, "0.0");
  EXPECT_EQ(gsDfltDBLevel, "-3.0");

  // A lambda without captures is needed to fit a plain function pointer, and it can reach these
  // counters only because they are static. Static variables keep their values between runs of the
  // test, hence the explicit zeroing.
  static int nReinit, nRedraw;
  nReinit = nRedraw = 0;
  gpfnReinitFaderConstants = [] { ++nReinit; };
  gpfnRedrawAllLevelSliders = [] { ++nRedraw; };

  setProdGlobalsForRange(12, false);
  EXPECT_EQ(gnMaxDBLevel, 12);
  EXPECT_NEAR(gfMaxLevel, 3.981f, 0.0005f);
  EXPECT_FLOAT_EQ(gfMaxDB, 12.0f);
  EXPECT_FALSE(gbMaxDBLevelIs0);
  EXPECT_EQ(gsMaxLevelDB, "+12.0");
  EXPECT_EQ(gsDfltDBLevel, "0.0");
  // The redraw hook runs when the range really changes, as from 0 to 12 here. The fader constants
  // are set up again on each of these two calls, which is why nReinit reaches 2 while nRedraw
  // stays at 1.
  EXPECT_EQ(nRedraw, 1);
  setProdGlobalsForRange(12, false);  // a second +12 dB production: no redraw
  EXPECT_EQ(nRedraw, 1);
  EXPECT_EQ(nReinit, 2);

  setProdGlobalsForRange(6, false);  // any other stored value acts as 0
  EXPECT_EQ(gsMaxLevelDB, "0.0");
  EXPECT_EQ(gsDfltDBLevel, "-3.0");
  EXPECT_FLOAT_EQ(gfMaxLevel, 1.0f);
  // Going from 12 back to 0 is a change of range, so the sliders are redrawn. The global then
  // holds 0, not the 6 that was passed in.
  EXPECT_EQ(nRedraw, 2);
  EXPECT_EQ(gnMaxDBLevel, 0);

  setProdGlobalsForRange(12, true);  // reset takes 0 dB and never redraws
  EXPECT_EQ(nRedraw, 2);
  EXPECT_EQ(gnMaxDBLevel, 0);
  EXPECT_TRUE(gbMaxDBLevelIs0);
}

}  // namespace
