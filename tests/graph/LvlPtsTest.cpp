// Level points: lookups by id, time, type and device, additions and
// removals, descriptions, the bounds a moved point keeps to; and the
// level-point run's records as it is loaded and stepped along the envelope.
#include <gtest/gtest.h>

#include "common/Levels.h"
#include "common/TimeText.h"
#include "graph/LvlEnv.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "prodfile/CueFileLvlPts.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "startup/ProdLevel.h"

namespace {

constexpr int A = 1;

class LvlPts : public ::testing::Test {
protected:
  void SetUp() override {
    loadENUS();
    setProdGlobalsForRange(0, true);
    setIndependantDefaults();
    aAud.ensureSize(4);
    for (int i = 0; i < aAud.size(); i++) aAud[i] = tyAud{};
    gnLastAud = A;
    grProd = tyProd{};
    grProd.aAudioLogicalDevs[0].sLogicalDev = "Front";
    grProd.aAudioLogicalDevs[0].nNumChans = 2;
    grProd.aAudioLogicalDevs[1].sLogicalDev = "Rear";
    grProd.aAudioLogicalDevs[1].nNumChans = 2;
    tyAud& a = aAud[A];
    a.sAudLabel = "Q1<1>";
    a.nFirstDev = 0;
    a.nLastDev = 1;
    a.sLogicalDev[0] = "Front";
    a.sLogicalDev[1] = "Rear";
    a.fBVLevel[0] = 1.0f;
    a.fBVLevel[1] = dbSingleToLevel(-10.0f);
  }
  void TearDown() override {
    gnLastAud = 0;
    grProd = tyProd{};
    setProdGlobalsForRange(0, true);
  }
  // A point with an included item for each device at the given level.
  static int point(int nTime, int nType, float fRelDB, float fPan = 0.0f) {
    const int n = addOneLevelPoint(A, nTime, nType);
    addDBLevelPointItemsWithSameSettings(A, n, fRelDB, fPan);
    return getLevelPointIndexForType(A, nType, nTime);
  }
};

TEST_F(LvlPts, PointsStaySortedAndKeepTheirIds) {
  const int nFirstId = gnLastLevelPointId + 1;
  EXPECT_EQ(addOneLevelPoint(A, 5000, JIX_LVLPT_STD), 0);
  EXPECT_EQ(addOneLevelPoint(A, 1000, JIX_LVLPT_START), 0);
  EXPECT_EQ(addOneLevelPoint(A, 9000, JIX_LVLPT_END), 2);
  const tyAud& a = aAud[A];
  ASSERT_EQ(a.nMaxLevelPoint, 2);
  EXPECT_EQ(a.aPoint[0].nLvlPtTime, 1000);
  EXPECT_EQ(a.aPoint[1].nLvlPtId, nFirstId);
  EXPECT_EQ(getLevelPointIndexForId(A, nFirstId + 1), 0);
  EXPECT_EQ(getLevelPointIdForType(A, JIX_LVLPT_END, 0), nFirstId + 2);
  EXPECT_EQ(a.aPoint[1].nMaxLvlPtItem, -1);  // a new point has no items
  // A second standard point at the same time: both stay, the first is found.
  const int n = addOneLevelPoint(A, 5000, JIX_LVLPT_STD);
  EXPECT_EQ(aAud[A].nMaxLevelPoint, 3);
  EXPECT_EQ(aAud[A].aPoint[n].nLvlPtTime, 5000);
  EXPECT_EQ(n, getLevelPointIndexForTime(A, 5000));
}

TEST_F(LvlPts, TheFirstPointAfterStartUpHasId501) {
  gnLastLevelPointId = 500;
  addOneLevelPoint(A, 0, JIX_LVLPT_START);
  EXPECT_EQ(aAud[A].aPoint[0].nLvlPtId, 501);
}

TEST_F(LvlPts, LookupsByTypeTimeAndNeighbour) {
  point(1000, JIX_LVLPT_START, 0.0f);
  point(3000, JIX_LVLPT_STD, -6.0f);
  point(9000, JIX_LVLPT_END, 0.0f);
  EXPECT_EQ(getLevelPointIndexForType(A, JIX_LVLPT_START, 77), 0);  // time ignored
  EXPECT_EQ(getLevelPointIndexForType(A, JIX_LVLPT_STD, 3000), 1);
  EXPECT_EQ(getLevelPointIndexForType(A, JIX_LVLPT_STD, 1000), -1);  // another type lies there
  EXPECT_EQ(getNextLevelPointIndex(A, 1000), 1);
  EXPECT_EQ(getNextLevelPointIndex(A, 9000), -1);
  EXPECT_EQ(getPrevLevelPointIndex(A, 3000), 0);
  EXPECT_EQ(getPrevLevelPointIndex(A, 1000), -1);
  EXPECT_EQ(getLevelPointItemIndex(A, 1, "Rear", ""), 1);
  EXPECT_EQ(getLevelPointItemIndex(A, 1, "rear", ""), -1);  // exact comparison
  EXPECT_EQ(getItemIndexForDevNo(A, 1, 1), 1);
  EXPECT_EQ(aAud[A].aPoint[1].aItem[1].nLvlPtItemNrOfOutputChans, 2);
  // Bad indexes find nothing.
  EXPECT_EQ(getNextLevelPointIndex(-1, 0), -1);
  EXPECT_EQ(getItemIndexForDevNo(A, -1, 0), -1);
  EXPECT_EQ(getMaxTimeForPoint(-1, 1234), 1234);
  EXPECT_EQ(getMaxFadeInTime(-1), 0);
}

TEST_F(LvlPts, IncludedLookupsSkipPointsWithoutTheDevice) {
  point(1000, JIX_LVLPT_START, 0.0f);
  const int nStd = addOneLevelPoint(A, 3000, JIX_LVLPT_STD);
  addOneDBLevelPointItem(A, nStd, "Front", "", true, -3.0f, 0.5f);  // no item for Rear
  const int nStd2 = addOneLevelPoint(A, 5000, JIX_LVLPT_STD);
  addOneDBLevelPointItem(A, nStd2, "Rear", "", false, -9.0f, 0.0f);  // Rear excluded
  addOneDBLevelPointItem(A, nStd2, "Rear", "", true, -12.0f, 0.0f);  // a second item is not looked at
  point(9000, JIX_LVLPT_END, -20.0f);
  EXPECT_EQ(getNextIncludedLevelPointIndex(A, 0, 1000), 1);
  EXPECT_FLOAT_EQ(grLvlPtItemFound.fLvlPtItemRelDBLevel, -3.0f);
  EXPECT_EQ(getNextIncludedLevelPointIndex(A, 1, 1000), 3);
  EXPECT_FLOAT_EQ(grLvlPtItemFound.fLvlPtItemRelDBLevel, -20.0f);
  EXPECT_EQ(getPrevIncludedLevelPointIndex(A, 1, 9000), 0);
  // Nothing found leaves the default item.
  grLvlPtItemFound.fLvlPtItemPan = 0.7f;
  EXPECT_EQ(getPrevIncludedLevelPointIndex(A, 1, 1000), -1);
  EXPECT_EQ(grLvlPtItemFound, grLvlPtItemDef);
}

// A hand-edited file may fill a point with repeats of one device: the item's
// other device still gets its entry there, the first entry of the repeated
// one (the only one looked at) staying as it was.
TEST_F(LvlPts, APointFilledWithRepeatsOfOneDeviceStillTakesTheOtherDevice) {
  const int n = addOneLevelPoint(A, 3000, JIX_LVLPT_STD);
  addOneDBLevelPointItem(A, n, "Front", "", true, -3.0f, 0.0f);
  for (int i = 1; i < JIX_MAX_DEV_PER_AUD; ++i) addOneDBLevelPointItem(A, n, "Front", "", true, -20.0f, 0.0f);
  ASSERT_EQ(aAud[A].aPoint[n].nMaxLvlPtItem, JIX_MAX_DEV_PER_AUD - 1);
  int i = -1;
  ASSERT_NO_THROW(i = addOneDBLevelPointItem(A, n, "Rear", "", true, -9.0f, 0.0f));
  ASSERT_GE(i, 0);
  EXPECT_EQ(getLevelPointItemIndex(A, n, "Rear", ""), i);
  EXPECT_EQ(getLevelPointItemIndex(A, n, "Front", ""), 0);
  EXPECT_FLOAT_EQ(aAud[A].aPoint[n].aItem[0].fLvlPtItemRelDBLevel, -3.0f);
  EXPECT_EQ(getNextIncludedLevelPointIndex(A, 1, 0), n);
  EXPECT_FLOAT_EQ(grLvlPtItemFound.fLvlPtItemRelDBLevel, -9.0f);
}

TEST_F(LvlPts, RemovingAndClearing) {
  point(1000, JIX_LVLPT_START, 0.0f);
  point(3000, JIX_LVLPT_STD, -6.0f);
  point(9000, JIX_LVLPT_END, -1.0f);
  removeOneLevelPoint(A, 1);
  ASSERT_EQ(aAud[A].nMaxLevelPoint, 1);
  EXPECT_EQ(aAud[A].aPoint[1].nLvlPtType, JIX_LVLPT_END);
  EXPECT_FLOAT_EQ(aAud[A].aPoint[1].aItem[0].fLvlPtItemRelDBLevel, -1.0f);  // items moved with it
  removeOneLevelPoint(A, 1);
  EXPECT_EQ(aAud[A].nMaxLevelPoint, 0);
  clearLevelPoints(A);
  EXPECT_EQ(aAud[A].nMaxLevelPoint, -1);
}

TEST_F(LvlPts, SameSettingsForEveryDevice) {
  const int n = addOneLevelPoint(A, 3000, JIX_LVLPT_STD);
  addOneDBLevelPointItem(A, n, "Front", "", true, -3.0f, 0.5f);
  addDBLevelPointItemsWithSameSettings(A, n, -8.0f, -0.5f);
  const tyLvlPt& p = aAud[A].aPoint[n];
  ASSERT_EQ(p.nMaxLvlPtItem, 1);
  EXPECT_FLOAT_EQ(p.aItem[0].fLvlPtItemRelDBLevel, -8.0f);
  EXPECT_FLOAT_EQ(p.aItem[0].fLvlPtItemPan, 0.5f);  // an existing item keeps its pan
  EXPECT_EQ(p.aItem[1].sLvlPtItemLogicalDev, "Rear");
  EXPECT_FLOAT_EQ(p.aItem[1].fLvlPtItemPan, -0.5f);
  // A device that moved to another slot is found again.
  aAud[A].sLogicalDev[0] = "Rear";
  aAud[A].sLogicalDev[1] = "Front";
  setLevelPointItemDevNos(A);
  EXPECT_EQ(aAud[A].aPoint[n].aItem[0].nLvlPtItemDevNo, 1);
  aAud[A].sLogicalDev[1] = "";
  setLevelPointItemDevNos(A);
  EXPECT_EQ(aAud[A].aPoint[n].aItem[0].nLvlPtItemDevNo, -1);
}

TEST_F(LvlPts, Descriptions) {
  const int n = addOneLevelPoint(A, 0, JIX_LVLPT_FADE_IN);
  EXPECT_EQ(aAud[A].aPoint[n].sLvlPtLevelDesc, "Level Point: Fade In");
  EXPECT_EQ(aAud[A].aPoint[n].sLvlPtPanDesc, "Pan Point: Fade In");
  const int s = addOneLevelPoint(A, 3500, JIX_LVLPT_STD);
  EXPECT_EQ(aAud[A].aPoint[s].sLvlPtLevelDesc, "Level Point: " + timeToStringT(3500));
}

TEST_F(LvlPts, BoundsOfAMovedPointAndOfTheFades) {
  tyAud& a = aAud[A];
  a.nAbsStartAt = 1000;
  a.nFadeInTime = 2000;
  a.nAbsEndAt = 9000;
  a.nFadeOutTime = 1000;
  addOneLevelPoint(A, 1000, JIX_LVLPT_START);
  addOneLevelPoint(A, 3000, JIX_LVLPT_FADE_IN);
  addOneLevelPoint(A, 6000, JIX_LVLPT_STD);
  addOneLevelPoint(A, 8000, JIX_LVLPT_FADE_OUT);
  addOneLevelPoint(A, 9000, JIX_LVLPT_END);
  // The start moves with its fade-in, whose end stays before 6000.
  EXPECT_EQ(getMaxTimeForPoint(A, 1000), 6000 - 2000 - 1);
  EXPECT_EQ(getMaxTimeForPoint(A, 6000), 7999);
  EXPECT_EQ(getMinTimeForPoint(A, 6000), 3001);
  // The end moves with its fade-out, whose start stays after 6000.
  EXPECT_EQ(getMinTimeForPoint(A, 9000), 6000 + 1000 + 1);
  EXPECT_EQ(getMaxFadeInTime(A), 6000 - 1000 - 1);
  EXPECT_EQ(getMaxFadeOutTime(A), 9000 - 6000 - 1);
  clearLevelPoints(A);
  EXPECT_EQ(getMaxFadeInTime(A), 0);
}

TEST_F(LvlPts, RelativeLevels) {
  EXPECT_FLOAT_EQ(relDBLevelToLevel(-6.0f, 1.0f), dbSingleToLevel(-6.0f));
  EXPECT_EQ(relDBLevelToLevel(-6.0f, 0.0f), 0.0f);  // a silent base is -75 dB
  EXPECT_FLOAT_EQ(relDBLevelToLevel(20.0f, 1.0f), 1.0f);  // capped at the 0 dB maximum
  setProdGlobalsForRange(12, false);
  EXPECT_NEAR(relDBLevelToLevel(20.0f, 1.0f), dbSingleToLevel(12.0f), 1e-5f);
  aAud[A].sDBLevel[0] = "-6.0";
  aAud[A].sDBTrim[0] = "-10";
  EXPECT_FLOAT_EQ(getTrimmedDBLevelExt(A, 0), 4.0f);
}

// A hand-edited file may leave a trim or a level text empty: it plays as
// 0 dB (its factor and gain have it so), and the level shown without the
// trim says the same rather than counting the empty text as -75 dB.
TEST_F(LvlPts, AnEmptyTrimOrLevelTextIsShownAsTheZeroDBItPlaysAt) {
  tyAud& a = aAud[A];
  a.sDBLevel[0] = "-6.0";
  a.sDBTrim[0] = "";
  ASSERT_FLOAT_EQ(dbTrimStringToFactor(a.sDBTrim[0]), 1.0f);
  EXPECT_FLOAT_EQ(getTrimmedDBLevelExt(A, 0), -6.0f);
  a.sDBTrim[0] = " ";
  EXPECT_FLOAT_EQ(getTrimmedDBLevelExt(A, 0), -6.0f);
  a.sDBLevel[0] = "";
  a.sDBTrim[0] = "-10";
  ASSERT_FLOAT_EQ(dbStringToLevel(a.sDBLevel[0]), 1.0f);
  EXPECT_FLOAT_EQ(getTrimmedDBLevelExt(A, 0), 10.0f);
  // A silent level stays the bottom of the range.
  a.sDBLevel[0] = "-INF";
  a.sDBTrim[0] = "0";
  EXPECT_FLOAT_EQ(getTrimmedDBLevelExt(A, 0), JIX_MIN_DB_LEVEL);
}

TEST_F(LvlPts, LoadingTheRunFindsTheSpanAroundThePosition) {
  tyAud& a = aAud[A];
  a.nAbsStartAt = 1000;
  point(1000, JIX_LVLPT_START, 0.0f, -0.5f);
  const int nStd = addOneLevelPoint(A, 4000, JIX_LVLPT_STD);
  addOneDBLevelPointItem(A, nStd, "Front", "", true, -6.0f, 0.5f);
  addOneDBLevelPointItem(A, nStd, "Rear", "", false, -30.0f, 0.0f);
  point(9000, JIX_LVLPT_END, -12.0f, -0.5f);
  a.aLvlPtRun[0].bLvlPtOverridden = true;
  a.aLvlPtRun[1].bLvlPtOverridden = true;
  loadLvlPtRun(A, 1000, false);  // 2000 in the file
  const tyLvlPtRun& f = a.aLvlPtRun[0];
  EXPECT_EQ(f.nPrevLvlPtTime, 1000);
  EXPECT_EQ(f.nPrevLvlPtType, JIX_LVLPT_START);
  EXPECT_EQ(f.nNextLvlPtTime, 4000);
  EXPECT_FLOAT_EQ(f.fNextLvlPtLevel, dbSingleToLevel(-6.0f));
  EXPECT_FLOAT_EQ(f.fPrevLvlPtPan, -0.5f);
  EXPECT_FLOAT_EQ(f.fNextLvlPtPan, 0.5f);
  EXPECT_FALSE(f.bLvlPtNoChange);
  EXPECT_TRUE(f.bLvlPtOverridden);  // kept by a reposition
  // Rear is excluded at 4000: its span runs from the start to the end.
  const tyLvlPtRun& r = a.aLvlPtRun[1];
  EXPECT_EQ(r.nNextLvlPtTime, 9000);
  EXPECT_NEAR(r.fNextLvlPtLevel, dbSingleToLevel(-22.0f), 1e-6f);
  EXPECT_FLOAT_EQ(r.fNextLvlPtRelDBLevel, -12.0f);
  EXPECT_EQ(a.nLvlPtRunNextTime, 4000);
  EXPECT_TRUE(a.bLvlPtRunApply);
  // A point exactly at the position is the previous one; a start resets
  // the overrides.
  loadLvlPtRun(A, 3000, true);
  EXPECT_EQ(f.nPrevLvlPtTime, 4000);
  EXPECT_EQ(f.nNextLvlPtTime, 9000);
  EXPECT_FALSE(f.bLvlPtOverridden);
  EXPECT_EQ(a.nLvlPtRunNextTime, 9000);
  // A device level change moves the run's levels with it.
  a.fBVLevel[0] = dbSingleToLevel(-3.0f);
  recalcLvlPtLevels(A);
  EXPECT_NEAR(f.fPrevLvlPtLevel, dbSingleToLevel(-9.0f), 1e-6f);
  a.fPan[0] = 0.25f;
  recalcLvlPtPans(A);
  EXPECT_FLOAT_EQ(f.fNextLvlPtPan, 0.25f);
}

TEST_F(LvlPts, PassingAPointLoadsTheNextSpan) {
  tyAud& a = aAud[A];
  a.nAbsStartAt = 0;
  a.nAudState = JIX_CUE_STATE_PLAYING;
  point(0, JIX_LVLPT_START, 0.0f);
  point(1000, JIX_LVLPT_STD, -6.0f);
  point(1020, JIX_LVLPT_STD, -20.0f);  // 20 ms later
  point(5000, JIX_LVLPT_END, -20.0f);
  loadLvlPtRun(A, 0, true);
  doLvlPtRun(A, 500);
  EXPECT_FALSE(a.bLvlPtRunApply);
  EXPECT_EQ(a.aLvlPtRun[0].nNextLvlPtTime, 1000);
  doLvlPtRun(A, 1000);  // reaches the point: the run is loaded from there
  EXPECT_EQ(a.aLvlPtRun[0].nPrevLvlPtTime, 1000);
  EXPECT_EQ(a.aLvlPtRun[0].nNextLvlPtTime, 1020);
  EXPECT_TRUE(a.bLvlPtRunApply);
  doLvlPtRun(A, 1020);
  EXPECT_EQ(a.aLvlPtRun[0].nPrevLvlPtTime, 1020);
  EXPECT_EQ(a.aLvlPtRun[0].nNextLvlPtTime, 5000);
  EXPECT_TRUE(a.aLvlPtRun[0].bLvlPtNoChange);
}

}  // namespace
