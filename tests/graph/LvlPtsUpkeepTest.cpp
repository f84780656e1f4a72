// Level-point upkeep: the point lists that edits of an item's positions,
// fades and devices leave after the rebuild, the level and pan selections,
// the renaming and removal of devices, and the report of a broken list.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "BoxLog.h"
#include "common/Codecs.h"
#include "common/TimeText.h"
#include "graph/LvlEnv.h"
#include "model/CueListHandler.h"
#include "model/CueCommon.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "startup/ProdLevel.h"
#include "startup/Splash.h"

namespace {

// Each test sets up audio item 1 in the global tables, rebuilds its level points, edits it, and
// compares the resulting point list, written as one line of text, with an expected line. A fixture
// resets the shared globals, and the table-driven tests call its SetUp again for each row so that
// no row inherits another's points. The fixed points have to exist before levels can be set on
// them or fades maintained, so a rebuild comes first wherever a test does either. Lists with
// deliberate faults are put together by hand instead, without a rebuild.
constexpr int A = 1;

// One point per word: type@time, then each item as device:level/pan, an
// excluded item marked with "x".
std::string listing() {
  // nMaxLevelPoint and nMaxLvlPtItem are last valid indexes, not counts, hence the <= in both
  // loops; an item without points has -1 and gives an empty string. Levels are rounded to whole dB
  // and pans are shown in tenths, so -6 dB with pan 0.5 reads "-6/5". Tracks are not printed: two
  // items for the same device on different tracks look alike here, and tests that need to tell
  // them apart read the fields directly.
  std::ostringstream out;
  const tyAud& a = aAud[A];
  for (int n = 0; n <= a.nMaxLevelPoint; ++n) {
    const tyLvlPt& p = a.aPoint[n];
    if (n) out << ' ';
    out << decodeLevelPointType(p.nLvlPtType) << '@' << p.nLvlPtTime << '(';
    for (int i = 0; i <= p.nMaxLvlPtItem; ++i) {
      const tyLvlPtItem& it = p.aItem[i];
      if (i) out << ',';
      out << it.sLvlPtItemLogicalDev << ':' << std::lround(it.fLvlPtItemRelDBLevel) << '/'
          << std::lround(it.fLvlPtItemPan * 10) << (it.bLvlPtItemInclude ? "" : "x");
    }
    out << ')';
  }
  return out.str();
}

// The fixture's item plays 1000 to 9000 of a 10000 ms file on the two-channel devices F and R. The
// production also has the one-channel S, which tests put on a further row when they need a new
// device or one that cannot pan. SetUp makes no points; the list stays empty until a rebuild.
class LvlPtsUpkeep : public ::testing::Test {
protected:
  void SetUp() override {
    loadENUS();
    setProdGlobalsForRange(0, true);
    setIndependantDefaults();
    aAud.ensureSize(4);
    // Replacing the entries whole also drops the points of the previous test or table row.
    // Afterwards nMaxLevelPoint is -1, which BadIndexesAreIgnored relies on.
    for (int i = 0; i < aAud.size(); i++) aAud[i] = tyAud{};
    gnLastAud = A;
    grProd = tyProd{};
    grProd.aAudioLogicalDevs[0].sLogicalDev = "F";
    grProd.aAudioLogicalDevs[0].nNumChans = 2;
    grProd.aAudioLogicalDevs[1].sLogicalDev = "R";
    grProd.aAudioLogicalDevs[1].nNumChans = 2;
    grProd.aAudioLogicalDevs[2].sLogicalDev = "S";
    grProd.aAudioLogicalDevs[2].nNumChans = 1;
    tyAud& a = aAud[A];
    a.sAudLabel = "Q1<1>";
    a.bAudTypeF = true;
    a.nFileState = 1;
    a.nFirstDev = 0;
    a.nLastDev = 1;
    a.sLogicalDev[0] = "F";
    a.sLogicalDev[1] = "R";
    a.nFileDuration = 10000;
    a.nAbsStartAt = 1000;
    a.nAbsEndAt = 9000;
    a.nFadeInTime = 0;
    a.nFadeOutTime = 0;
    // Individual levels and pans are the neutral choice: a rebuild then leaves each device's
    // values alone. Tests of synced, linked or device pans switch the selection themselves.
    a.nLvlPtLvlSel = JIX_LVLPT_LVL_INDIV;
    a.nLvlPtPanSel = JIX_LVLPT_PAN_INDIV;
  }
  // Runs once per test, not once per table row, so the rows depend on SetUp alone for a fresh
  // start. Cues and sub-cues are not reset here; a test that fills them has to put gnLastCue back
  // itself.
  void TearDown() override {
    gnLastAud = 0;
    grProd = tyProd{};
    setProdGlobalsForRange(0, true);
  }
  // Sets level and pan together, so a caller who wants to change one must pass the current value
  // of the other. The callers give time 0 for start, end and fade points, although the start lies
  // at 1000: those are found by type alone. The item is looked up with empty tracks. A failed
  // ASSERT leaves this helper but not the calling test, which goes on with the old values.
  static void setItem(int nType, int nTime, const std::string& sDev, float fLevel, float fPan) {
    const int n = getLevelPointIndexForType(A, nType, nTime);
    ASSERT_GE(n, 0);
    const int i = getLevelPointItemIndex(A, n, sDev, "");
    ASSERT_GE(i, 0);
    aAud[A].aPoint[n].aItem[i].fLvlPtItemRelDBLevel = fLevel;
    aAud[A].aPoint[n].aItem[i].fLvlPtItemPan = fPan;
  }
  // As a member it exists before SetUp runs and outlives TearDown, so messages raised in either
  // are caught too. Tests compare take() with an empty string to prove that no message appeared.
  jixtest::BoxLog boxes;
};

// Each row runs rebuild, edit, rebuild, and the whole list is compared, so an unwanted change to a
// point the edit did not aim at fails as well.
TEST_F(LvlPtsUpkeep, EditsLeaveThesePointLists) {
  struct Case {
    const char* name;
    std::function<void(tyAud&)> edit;
    const char* expected;
  };
  const Case cases[] = {
      {"the first rebuild", [](tyAud&) {},
       "UnusedBOF@0(F:0/0,R:0/0) UnusedMIN@999(F:0/0,R:0/0) Start@1000(F:0/0,R:0/0) End@9000(F:0/0,R:0/0) "
       "UnusedMAX@9001(F:0/0,R:0/0) UnusedEOF@10000(F:0/0,R:0/0)"},
      {"start at 0, end at the file's last millisecond",
       [](tyAud& a) {
         // With the start at 0 and the end at 9999 there is no time left on either side, so none
         // of the four Unused points is made.
         a.nAbsStartAt = 0;
         a.nAbsEndAt = 9999;
       },
       "Start@0(F:0/0,R:0/0) End@9999(F:0/0,R:0/0)"},
      {"start at 1",
       [](tyAud& a) {
         // The point just before the start would fall on 0, the same time as UnusedBOF, so neither
         // is made. From a start of 2 there is room for both, at 0 and 1.
         a.nAbsStartAt = 1;
         a.nAbsEndAt = 9999;
       },
       "Start@1(F:0/0,R:0/0) End@9999(F:0/0,R:0/0)"},
      {"start at 2 gets both bound points",
       [](tyAud& a) {
         a.nAbsStartAt = 2;
         a.nAbsEndAt = 9999;
       },
       "UnusedBOF@0(F:0/0,R:0/0) UnusedMIN@1(F:0/0,R:0/0) Start@2(F:0/0,R:0/0) End@9999(F:0/0,R:0/0)"},
      {"positions moved: start and end follow, their levels stay",
       [](tyAud& a) {
         // The level is set while the start is still at 1000. The rebuild must move that same
         // point to 2500 instead of making a new one, or the -6 dB would be lost. The bound points
         // move along: 2500 - 1 = 2499 and 7000 + 1 = 7001.
         setItem(JIX_LVLPT_START, 0, "F", -6, 0.5f);
         a.nAbsStartAt = 2500;
         a.nAbsEndAt = 7000;
       },
       "UnusedBOF@0(F:0/0,R:0/0) UnusedMIN@2499(F:0/0,R:0/0) Start@2500(F:-6/5,R:0/0) End@7000(F:0/0,R:0/0) "
       "UnusedMAX@7001(F:0/0,R:0/0) UnusedEOF@10000(F:0/0,R:0/0)"},
      {"a fade-in added: the start's levels move to its end, the start is silent",
       [](tyAud& a) {
         setItem(JIX_LVLPT_START, 0, "F", -6, 0.5f);
         // The new time goes into the item first, then the upkeep is told the old and new times;
         // the step from 0 to 500 is what makes it hand the levels over. The fade ends at 1000 +
         // 500 = 1500 with F at -6, and the start drops to -75 for both devices. F's pan of 0.5 is
         // copied and not moved, so it shows on both points.
         a.nFadeInTime = 500;
         maintainFadeInLevelPoint(A, 0, 500);
       },
       "UnusedBOF@0(F:0/0,R:0/0) UnusedMIN@999(F:0/0,R:0/0) Start@1000(F:-75/5,R:-75/0) "
       "FadeIn@1500(F:-6/5,R:0/0) End@9000(F:0/0,R:0/0) UnusedMAX@9001(F:0/0,R:0/0) UnusedEOF@10000(F:0/0,R:0/0)"},
      {"a fade-out added: the end's levels move to its start, the end is silent",
       [](tyAud& a) {
         setItem(JIX_LVLPT_END, 0, "R", -3, -1.0f);
         // Mirror of the fade-in: the fade starts at 9000 - 2000 = 7000 and takes R's -3 dB with
         // pan -1.0. The end goes to -75 but keeps the pan.
         a.nFadeOutTime = 2000;
         maintainFadeOutLevelPoint(A, 0, 2000);
       },
       "UnusedBOF@0(F:0/0,R:0/0) UnusedMIN@999(F:0/0,R:0/0) Start@1000(F:0/0,R:0/0) "
       "FadeOut@7000(F:0/0,R:-3/-10) End@9000(F:-75/0,R:-75/-10) UnusedMAX@9001(F:0/0,R:0/0) "
       "UnusedEOF@10000(F:0/0,R:0/0)"},
      {"a fade-out without the upkeep: the rebuild copies the last level before it",
       [](tyAud& a) {
         // Since maintainFadeOutLevelPoint is not called, the rebuild itself has to make the point
         // at 7000. F gets -9 and pan 0.2 from the standard point at 4000; R's -20 there is
         // excluded, so R comes out at 0/0.
         const int n = addOneLevelPoint(A, 4000, JIX_LVLPT_STD);
         addOneDBLevelPointItem(A, n, "F", "", true, -9, 0.2f);
         addOneDBLevelPointItem(A, n, "R", "", false, -20, 0.0f);  // excluded: not copied
         a.nFadeOutTime = 2000;
       },
       "UnusedBOF@0(F:0/0,R:0/0) UnusedMIN@999(F:0/0,R:0/0) Start@1000(F:0/0,R:0/0) Std@4000(F:-9/2,R:-20/0x) "
       "FadeOut@7000(F:-9/2,R:0/0) End@9000(F:-75/0,R:-75/0) UnusedMAX@9001(F:0/0,R:0/0) "
       "UnusedEOF@10000(F:0/0,R:0/0)"},
      {"positions moved with both fades: the fade points follow",
       [](tyAud& a) {
         a.nFadeInTime = 500;
         maintainFadeInLevelPoint(A, 0, 500);
         a.nFadeOutTime = 1000;
         maintainFadeOutLevelPoint(A, 0, 1000);
         // This extra rebuild settles the fade points at the old positions, 1500 and 8000, before
         // the item moves. The case therefore tests that existing points shift to 0 + 500 and 5000
         // - 1000, not that new ones are made.
         setDerivedLevelPointInfo2(A);
         a.nAbsStartAt = 0;
         a.nAbsEndAt = 5000;
       },
       "Start@0(F:-75/0,R:-75/0) FadeIn@500(F:0/0,R:0/0) FadeOut@4000(F:0/0,R:0/0) End@5000(F:-75/0,R:-75/0) "
       "UnusedMAX@5001(F:0/0,R:0/0) UnusedEOF@10000(F:0/0,R:0/0)"},
      {"a fade-in made longer", [](tyAud& a) {
         a.nFadeInTime = 500;
         maintainFadeInLevelPoint(A, 0, 500);
         setDerivedLevelPointInfo2(A);
         // Going from 500 to 1800, neither of them 0, must move the point to 1000 + 1800 = 2800.
         // The levels are not handed over a second time, which would copy the silent start's -75
         // onto the fade's end.
         a.nFadeInTime = 1800;
         maintainFadeInLevelPoint(A, 500, 1800);
       },
       "UnusedBOF@0(F:0/0,R:0/0) UnusedMIN@999(F:0/0,R:0/0) Start@1000(F:-75/0,R:-75/0) "
       "FadeIn@2800(F:0/0,R:0/0) End@9000(F:0/0,R:0/0) UnusedMAX@9001(F:0/0,R:0/0) UnusedEOF@10000(F:0/0,R:0/0)"},
      {"a fade-in removed: its levels go back to the start", [](tyAud& a) {
         a.nFadeInTime = 500;
         maintainFadeInLevelPoint(A, 0, 500);
         setDerivedLevelPointInfo2(A);
         // The level is changed on the fade's end because that is where the audible level lives
         // while a fade exists. Removal must bring this -4 with pan 0.3 back to the start, in
         // place of the -75 there.
         setItem(JIX_LVLPT_FADE_IN, 0, "R", -4, 0.3f);
         a.nFadeInTime = 0;
         maintainFadeInLevelPoint(A, 500, 0);
       },
       "UnusedBOF@0(F:0/0,R:0/0) UnusedMIN@999(F:0/0,R:0/0) Start@1000(F:0/0,R:-4/3) End@9000(F:0/0,R:0/0) "
       "UnusedMAX@9001(F:0/0,R:0/0) UnusedEOF@10000(F:0/0,R:0/0)"},
      {"a fade-out removed (2000 to 0): the end is no longer silent", [](tyAud& a) {
         a.nFadeOutTime = 2000;
         maintainFadeOutLevelPoint(A, 0, 2000);
         setDerivedLevelPointInfo2(A);
         // F's audible level sits on the fade's start, so on removal the end takes -2 and pan -0.4
         // from there and loses its -75.
         setItem(JIX_LVLPT_FADE_OUT, 0, "F", -2, -0.4f);
         a.nFadeOutTime = 0;
         maintainFadeOutLevelPoint(A, 2000, 0);
       },
       "UnusedBOF@0(F:0/0,R:0/0) UnusedMIN@999(F:0/0,R:0/0) Start@1000(F:0/0,R:0/0) End@9000(F:-2/-4,R:0/0) "
       "UnusedMAX@9001(F:0/0,R:0/0) UnusedEOF@10000(F:0/0,R:0/0)"},
      {"a device added: 0 dB at the start, the last level before the end at the end", [](tyAud& a) {
         // The standard point is filled with -7 while the item has just F and R. S is put on row 2
         // afterwards and gets its own -5, which the rebuild then carries to S's item at the end.
         // F and R already have items at the end and keep their 0 there.
         const int n = addOneLevelPoint(A, 4000, JIX_LVLPT_STD);
         addDBLevelPointItemsWithSameSettings(A, n, -7, 0.0f);
         a.sLogicalDev[2] = "S";
         a.nLastDev = 2;
         addOneDBLevelPointItem(A, n, "S", "", true, -5, 0.0f);
       },
       "UnusedBOF@0(F:0/0,R:0/0,S:0/0) UnusedMIN@999(F:0/0,R:0/0,S:0/0) Start@1000(F:0/0,R:0/0,S:0/0) "
       "Std@4000(F:-7/0,R:-7/0,S:-5/0) End@9000(F:0/0,R:0/0,S:-5/0) UnusedMAX@9001(F:0/0,R:0/0,S:0/0) "
       "UnusedEOF@10000(F:0/0,R:0/0,S:0/0)"},
      {"a device added to an item with both fades", [](tyAud& a) {
         a.nFadeInTime = 500;
         maintainFadeInLevelPoint(A, 0, 500);
         a.nFadeOutTime = 1000;
         maintainFadeOutLevelPoint(A, 0, 1000);
         // No items are added by hand here; the rebuild alone must give S its place on the points.
         // S may not sound outside the fades, so it gets -75 at the start and end and 0 at the two
         // fade points.
         a.sLogicalDev[2] = "S";
         a.nLastDev = 2;
       },
       "UnusedBOF@0(F:0/0,R:0/0,S:0/0) UnusedMIN@999(F:0/0,R:0/0,S:0/0) Start@1000(F:-75/0,R:-75/0,S:-75/0) "
       "FadeIn@1500(F:0/0,R:0/0,S:0/0) FadeOut@8000(F:0/0,R:0/0,S:0/0) End@9000(F:-75/0,R:-75/0,S:-75/0) "
       "UnusedMAX@9001(F:0/0,R:0/0,S:0/0) UnusedEOF@10000(F:0/0,R:0/0,S:0/0)"},
      {"a device's items added before the rebuild, the item fading both ways: its start is silent too", [](tyAud& a) {
         a.nFadeInTime = 500;
         maintainFadeInLevelPoint(A, 0, 500);
         a.nFadeOutTime = 1000;
         maintainFadeOutLevelPoint(A, 0, 1000);
         // Same result as the case above by another route: the points are complete first, then
         // addLevelPointItemsForNewDevice fills in row 2. Both routes must agree, or a device's
         // level would depend on which of them ran first.
         setDerivedLevelPointInfo2(A);
         a.sLogicalDev[2] = "S";
         a.nLastDev = 2;
         addLevelPointItemsForNewDevice(A, 2);
       },
       "UnusedBOF@0(F:0/0,R:0/0,S:0/0) UnusedMIN@999(F:0/0,R:0/0,S:0/0) Start@1000(F:-75/0,R:-75/0,S:-75/0) "
       "FadeIn@1500(F:0/0,R:0/0,S:0/0) FadeOut@8000(F:0/0,R:0/0,S:0/0) End@9000(F:-75/0,R:-75/0,S:-75/0) "
       "UnusedMAX@9001(F:0/0,R:0/0,S:0/0) UnusedEOF@10000(F:0/0,R:0/0,S:0/0)"},
      {"a device taken away: its items stay until unknown devices are removed", [](tyAud& a) {
         // The bound points carry just the devices now on the rows, so R goes from them at once.
         // Start and end keep R's items, so its levels are there if the device is put back.
         a.sLogicalDev[1] = "";
         a.nLastDev = 0;
       },
       "UnusedBOF@0(F:0/0) UnusedMIN@999(F:0/0) Start@1000(F:0/0,R:0/0) End@9000(F:0/0,R:0/0) "
       "UnusedMAX@9001(F:0/0) UnusedEOF@10000(F:0/0)"},
      {"a place holder keeps its standard points and loses its bound points", [](tyAud& a) {
         // The standard point is given an item for F alone, and the rebuild does not add R to it,
         // unlike what it does for start and end.
         const int n = addOneLevelPoint(A, 4000, JIX_LVLPT_STD);
         addOneDBLevelPointItem(A, n, "F", "", true, -7, 0.0f);
         a.bAudPlaceHolder = true;
         a.nAbsStartAt = 3000;  // not followed: a place holder has no fixed points to move
       },
       "Start@1000(F:0/0,R:0/0) Std@4000(F:-7/0) End@9000(F:0/0,R:0/0)"},
      {"synced levels: every device takes the first device's level", [](tyAud& a) {
         // The pans differ on purpose: R must take F's -5 dB and still keep its own pan of -0.5,
         // because the level selection does not touch pans.
         setItem(JIX_LVLPT_START, 0, "F", -5, 0.5f);
         setItem(JIX_LVLPT_START, 0, "R", -9, -0.5f);
         a.nLvlPtLvlSel = JIX_LVLPT_LVL_SYNC;
       },
       "UnusedBOF@0(F:0/0,R:0/0) UnusedMIN@999(F:0/0,R:0/0) Start@1000(F:-5/5,R:-5/-5) End@9000(F:0/0,R:0/0) "
       "UnusedMAX@9001(F:0/0,R:0/0) UnusedEOF@10000(F:0/0,R:0/0)"},
      {"synced pans: every device takes the first device's pan", [](tyAud& a) {
         setItem(JIX_LVLPT_END, 0, "F", -5, 0.5f);
         setItem(JIX_LVLPT_END, 0, "R", -9, -0.5f);
         a.nLvlPtPanSel = JIX_LVLPT_PAN_SYNC;
       },
       "UnusedBOF@0(F:0/0,R:0/0) UnusedMIN@999(F:0/0,R:0/0) Start@1000(F:0/0,R:0/0) End@9000(F:-5/5,R:-9/5) "
       "UnusedMAX@9001(F:0/0,R:0/0) UnusedEOF@10000(F:0/0,R:0/0)"},
      {"device pans: every item's pan is its device's", [](tyAud& a) {
         // The 0.5 set here must be overwritten by fPan, which is indexed by device row: F on row
         // 0 shows -3 and R on row 1 shows 8, on all six points.
         setItem(JIX_LVLPT_END, 0, "F", 0, 0.5f);
         a.fPan[0] = -0.3f;
         a.fPan[1] = 0.8f;
         a.nLvlPtPanSel = JIX_LVLPT_PAN_USE_AUD_DEV;
       },
       "UnusedBOF@0(F:0/-3,R:0/8) UnusedMIN@999(F:0/-3,R:0/8) Start@1000(F:0/-3,R:0/8) End@9000(F:0/-3,R:0/8) "
       "UnusedMAX@9001(F:0/-3,R:0/8) UnusedEOF@10000(F:0/-3,R:0/8)"},
      {"a file's fade-in point with no fade-in time is dropped", [](tyAud& a) {
         // The fade time decides, not the point. Besides dropping the point at 1200, the rebuild
         // must leave the start at 0 dB, since without a fade nothing would raise a silent start
         // again.
         const int n = addOneLevelPoint(A, 1200, JIX_LVLPT_FADE_IN);
         addOneDBLevelPointItem(A, n, "F", "", true, 0, 0.0f);
         a.nFadeInTime = 0;
       },
       "UnusedBOF@0(F:0/0,R:0/0) UnusedMIN@999(F:0/0,R:0/0) Start@1000(F:0/0,R:0/0) End@9000(F:0/0,R:0/0) "
       "UnusedMAX@9001(F:0/0,R:0/0) UnusedEOF@10000(F:0/0,R:0/0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // GoogleTest calls SetUp once for the whole test, so each row calls it again. The rebuild
    // after it makes the fixed points that setItem and the fade upkeep work on; without it,
    // setItem's first ASSERT would fail.
    SetUp();
    setDerivedLevelPointInfo2(A);
    c.edit(aAud[A]);
    setDerivedLevelPointInfo2(A);
    EXPECT_EQ(listing(), c.expected);
    // A second rebuild changes nothing, and no list left here is broken.
    setDerivedLevelPointInfo2(A);
    EXPECT_EQ(listing(), c.expected);
    EXPECT_EQ(sanityCheckLevelPoints(A), 0);
    EXPECT_EQ(boxes.take(), "");
  }
}

// R is still known to the production but no longer on a row of the item; X is on row 5 but unknown
// to the production. Either lack is enough for removal. F was added third on the standard point,
// so it has to close up to the first slot with its -3 intact.
TEST_F(LvlPtsUpkeep, UnknownDevicesAreRemovedFromEveryPoint) {
  setDerivedLevelPointInfo2(A);
  aAud[A].sLogicalDev[1] = "";  // the item no longer uses R
  const int n = addOneLevelPoint(A, 4000, JIX_LVLPT_STD);
  addOneDBLevelPointItem(A, n, "R", "", true, -1, 0.0f);
  addOneDBLevelPointItem(A, n, "X", "", true, -2, 0.0f);  // the production has no X
  aAud[A].sLogicalDev[5] = "X";
  addOneDBLevelPointItem(A, n, "F", "", true, -3, 0.0f);
  removeNonExistentDevsFromLvlPts(A);
  EXPECT_EQ(listing(),
            "UnusedBOF@0(F:0/0) UnusedMIN@999(F:0/0) Start@1000(F:0/0) Std@4000(F:-3/0) End@9000(F:0/0) "
            "UnusedMAX@9001(F:0/0) UnusedEOF@10000(F:0/0)");
  EXPECT_EQ(aAud[A].aPoint[3].aItem[1], grLvlPtItemDef);  // the freed slots are cleared
  removeNonExistentDevsFromLvlPts(-1);  // ignored
}

// Runs on one item without any rebuild in between, so each step starts from the values the step
// before left. As point argument, -1 means all points; as item index it is ignored.
TEST_F(LvlPtsUpkeep, SelectionsSetLinkAndPropagateLevels) {
  setDerivedLevelPointInfo2(A);
  tyAud& a = aAud[A];
  const int s = getLevelPointIndexForType(A, JIX_LVLPT_START, 0);
  setItem(JIX_LVLPT_START, 0, "F", -4, 0.5f);
  setItem(JIX_LVLPT_START, 0, "R", -10, -0.5f);
  // Each operation acts only under its own selection.
  setRelLevelsForSync(A, s, -20);
  adjustRelLevelsForLink(A, s, -1);
  propagateLvlPtLevelAndPanSelection(A, s, true, true);
  EXPECT_FLOAT_EQ(a.aPoint[s].aItem[1].fLvlPtItemRelDBLevel, -10);
  // setLinkRelLevels records the present levels, here -10 for R, so it has to run before the
  // adjustment. The change of -2.5 then goes to both devices, -4 to -6.5 and -10 to -12.5, and the
  // 6 dB between them stays.
  a.nLvlPtLvlSel = JIX_LVLPT_LVL_LINK;
  setLinkRelLevels(A, -1);
  EXPECT_FLOAT_EQ(a.aPoint[s].aItem[1].fLvlPtItemLinkRelDBLevel, -10);
  adjustRelLevelsForLink(A, s, -2.5f);
  EXPECT_FLOAT_EQ(a.aPoint[s].aItem[0].fLvlPtItemRelDBLevel, -6.5f);
  EXPECT_FLOAT_EQ(a.aPoint[s].aItem[1].fLvlPtItemRelDBLevel, -12.5f);
  EXPECT_FLOAT_EQ(a.aPoint[0].aItem[0].fLvlPtItemRelDBLevel, 0);  // other points untouched
  adjustRelLevelsForLink(A, -1, 1);
  EXPECT_FLOAT_EQ(a.aPoint[0].aItem[1].fLvlPtItemRelDBLevel, 1);
  a.nLvlPtLvlSel = JIX_LVLPT_LVL_SYNC;
  setRelLevelsForSync(A, -1, -8);
  EXPECT_EQ(listing(),
            "UnusedBOF@0(F:-8/0,R:-8/0) UnusedMIN@999(F:-8/0,R:-8/0) Start@1000(F:-8/5,R:-8/-5) "
            "End@9000(F:-8/0,R:-8/0) UnusedMAX@9001(F:-8/0,R:-8/0) UnusedEOF@10000(F:-8/0,R:-8/0)");
  // F is set apart from R again so that the next two calls have something to spread. The first
  // must copy the pan and leave R at -8 although levels are synced too; the second then brings R
  // to -4.
  setItem(JIX_LVLPT_START, 0, "F", -4, 0.5f);
  a.nLvlPtPanSel = JIX_LVLPT_PAN_SYNC;
  propagateLvlPtLevelAndPanSelection(A, s, false, true);  // pans only
  EXPECT_FLOAT_EQ(a.aPoint[s].aItem[1].fLvlPtItemPan, 0.5f);
  EXPECT_FLOAT_EQ(a.aPoint[s].aItem[1].fLvlPtItemRelDBLevel, -8);
  propagateLvlPtLevelAndPanSelection(A, -1, true, false);
  EXPECT_FLOAT_EQ(a.aPoint[s].aItem[1].fLvlPtItemRelDBLevel, -4);
}

// S and R on tracks "2" are added as items 2 and 3 of each point, in the order of the calls. Both
// take F's -6 dB from the end, but S has one channel and stays at pan 0, while the second R takes
// 0.4.
TEST_F(LvlPtsUpkeep, ANewDeviceFollowsTheSyncedSelections) {
  setDerivedLevelPointInfo2(A);
  tyAud& a = aAud[A];
  setItem(JIX_LVLPT_END, 0, "F", -6, 0.4f);
  a.sLogicalDev[2] = "S";  // one channel: no pan control
  a.sLogicalDev[3] = "R";
  a.sTracks[3] = "2";  // the same device on other tracks is another device
  a.nLastDev = 3;
  a.nLvlPtLvlSel = JIX_LVLPT_LVL_SYNC;
  a.nLvlPtPanSel = JIX_LVLPT_PAN_SYNC;
  addLevelPointItemsForNewDevice(A, 2);
  addLevelPointItemsForNewDevice(A, 3);
  const int e = getLevelPointIndexForType(A, JIX_LVLPT_END, 0);
  const tyLvlPt& p = a.aPoint[e];
  ASSERT_EQ(p.nMaxLvlPtItem, 3);
  EXPECT_FLOAT_EQ(p.aItem[2].fLvlPtItemRelDBLevel, -6);
  EXPECT_FLOAT_EQ(p.aItem[2].fLvlPtItemPan, 0);
  EXPECT_EQ(p.aItem[3].sLvlPtItemTracks, "2");
  EXPECT_FLOAT_EQ(p.aItem[3].fLvlPtItemPan, 0.4f);
  addLevelPointItemsForNewDevice(A, 2);  // nothing twice
  EXPECT_EQ(a.aPoint[e].nMaxLvlPtItem, 3);
}

// A device taken off a row leaves its items on the points (put back, it
// finds its levels again); a point holds one item per device slot, so the
// items of devices gone make room when a new device needs one.
TEST_F(LvlPtsUpkeep, DevicesChosenOneAfterAnotherOnARowNeverOverfillAPoint) {
  for (int i = 0; i < 20; i++) grProd.aAudioLogicalDevs[i].sLogicalDev = "D" + std::to_string(i);
  tyAud& a = aAud[A];
  a.sLogicalDev[0] = "D0";
  a.sLogicalDev[1] = "D19";
  setDerivedLevelPointInfo2(A);
  setItem(JIX_LVLPT_START, 0, "D19", -6, 0.0f);
  for (int k = 1; k <= 18; k++) {
    SCOPED_TRACE(k);
    a.sLogicalDev[0] = "";  // the row cleared, then another device chosen
    setDerivedLevelPointInfo2(A);
    a.sLogicalDev[0] = "D" + std::to_string(k);
    ASSERT_NO_THROW(addLevelPointItemsForNewDevice(A, 0));
    ASSERT_NO_THROW(setDerivedLevelPointInfo2(A));
    // Checked on every point after each change: room must be made at the cost of a device that is
    // gone, never of the two on the rows. D19 stays throughout, and its -6 at the end of the test
    // shows that its item was not dropped and made anew.
    for (int n = 0; n <= a.nMaxLevelPoint; n++) {
      EXPECT_GE(getLevelPointItemIndex(A, n, a.sLogicalDev[0], ""), 0);
      EXPECT_GE(getLevelPointItemIndex(A, n, "D19", ""), 0);
    }
  }
  const int s = getLevelPointIndexForType(A, JIX_LVLPT_START, 0);
  const tyLvlPt& p = a.aPoint[s];
  EXPECT_FLOAT_EQ(p.aItem[getLevelPointItemIndex(A, s, "D19", "")].fLvlPtItemRelDBLevel, -6);
  // The device chosen just before is still there to come back to.
  EXPECT_GE(getLevelPointItemIndex(A, s, "D17", ""), 0);
  EXPECT_EQ(sanityCheckLevelPoints(A), 0);
  EXPECT_EQ(boxes.take(), "");
}

// The renaming is expected to walk from the cue to sub-cue 1, on to sub-cue 2, and from there to
// item A. Item 2 is a copy that hangs on sub-cue 1 and has the same flags and points as A, so the
// difference in outcome comes from the sub-cue's type alone.
TEST_F(LvlPtsUpkeep, RenamedDevicesInTheFirstItemOfEveryAudioSubCue) {
  setDerivedLevelPointInfo2(A);
  aAud[2] = aAud[A];
  gnLastAud = 2;
  aCue.ensureSize(3);
  aSub.ensureSize(4);
  gnLastCue = 1;
  aCue[1] = tyCue{};
  aCue[1].bSubTypeF = true;
  aCue[1].nFirstSubIndex = 1;
  aSub[1] = tySub{};
  aSub[1].bSubTypeF = false;  // a video sub-cue's items are left alone
  aSub[1].nFirstAudIndex = 2;
  aSub[1].nNextSubIndex = 2;
  aSub[2] = tySub{};
  aSub[2].bSubTypeF = true;
  aSub[2].nFirstAudIndex = A;
  changeLogicalDevsInLvlPts("R", "Rear");
  // Points 2 and 5 are the start and UnusedEOF, so the bound points have to be renamed along with
  // the fixed ones.
  EXPECT_EQ(aAud[A].aPoint[2].aItem[1].sLvlPtItemLogicalDev, "Rear");
  EXPECT_EQ(aAud[A].aPoint[5].aItem[1].sLvlPtItemLogicalDev, "Rear");
  EXPECT_EQ(aAud[A].aPoint[2].aItem[0].sLvlPtItemLogicalDev, "F");
  EXPECT_EQ(aAud[2].aPoint[2].aItem[1].sLvlPtItemLogicalDev, "R");
  gnLastCue = 0;
}

// A point list put together by hand, the check's report of its first fault.
class BrokenList : public LvlPtsUpkeep {
protected:
  // Appends the point as given, without sorting or checking, so that faulty orders are possible.
  // The index goes up before the resize to keep aPoint one longer than nMaxLevelPoint: the first
  // call takes it from -1 to 0 and the size to 1.
  static void add(int nTime, int nType) {
    tyAud& a = aAud[A];
    ++a.nMaxLevelPoint;
    a.aPoint.resize(a.nMaxLevelPoint + 1);
    a.aPoint[a.nMaxLevelPoint] = grLvlPtDef;
    a.aPoint[a.nMaxLevelPoint].nLvlPtTime = nTime;
    a.aPoint[a.nMaxLevelPoint].nLvlPtType = nType;
  }
};

// The expected texts give the types away: 3 is Start, 5 Std and 7 End, while 4 and 6 need a
// fade-in and a fade-out time. Code 1 stands for a type lower than the one before, 2 for a second
// start or end, 3 for two points at one time, 4 and 5 for a fade point whose fade time is not
// above 0.
TEST_F(BrokenList, TheFirstFaultIsReportedAndTheListKept) {
  struct Case {
    std::vector<std::pair<int, int>> points;  // time, type
    int nFadeIn, nFadeOut;
    int nCode, nIndex;
    std::string sTail;  // what follows the faulty point's own facts
  };
  const std::string sPrevStart = ", nPrevLevelPointType=Start, nPrevLevelPointTime=" + timeToStringT(1000);
  const Case cases[] = {
      {{{1000, 3}, {5000, 5}, {6000, 4}, {9000, 7}}, 500, 0, 1, 2,
       ", nPrevLevelPointType=Std, nPrevLevelPointTime=" + timeToStringT(5000)},
      {{{1000, 3}, {1500, 3}, {9000, 7}}, 0, 0, 2, 1, sPrevStart},
      {{{1000, 3}, {5000, 5}, {5000, 5}, {9000, 7}}, 0, 0, 3, 2,
       ", nPrevLevelPointType=Std, nPrevLevelPointTime=" + timeToStringT(5000)},
      {{{1000, 3}, {1000, 5}, {9000, 7}}, 0, 0, 3, 1, sPrevStart},
      {{{1000, 3}, {1500, 4}, {9000, 7}}, 0, 0, 4, 1, ", \nFadeInTime=0"},
      {{{1000, 3}, {8000, 6}, {9000, 7}}, 0, -2, 5, 1, ", \nFadeOutTime=-2"},
      // A user's point after the end (the file became shorter) is passed
      // over: the next point is compared with the end.
      {{{1000, 3}, {9000, 7}, {9500, 5}, {9600, 7}}, 0, 0, 2, 3,
       ", nPrevLevelPointType=End, nPrevLevelPointTime=" + timeToStringT(9000)},
      // The first fault wins: the bad fade-in before the doubled end.
      {{{1000, 3}, {1500, 4}, {9000, 7}, {9500, 7}}, 0, 0, 4, 1, ", \nFadeInTime=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nCode);
    SetUp();
    tyAud& a = aAud[A];
    a.nFadeInTime = c.nFadeIn;
    a.nFadeOutTime = c.nFadeOut;
    for (auto [t, type] : c.points) add(t, type);
    // The copy is compared after the check to prove that it just reports: the list must stay as it
    // was, neither sorted nor repaired.
    const std::vector<tyLvlPt> aBefore(a.aPoint.begin(), a.aPoint.end());
    EXPECT_EQ(sanityCheckLevelPoints(A), c.nCode);
    const tyLvlPt& p = a.aPoint[c.nIndex];
    const std::string sExpected = "JIX 11\tError found in Level Point array for Q1<1>, nErrorCode=" +
                                  std::to_string(c.nCode) + "\nnLevelPointIndex=" + std::to_string(c.nIndex) +
                                  ", nLevelPointType=" + decodeLevelPointType(p.nLvlPtType) +
                                  ", nLevelPointTime=" + timeToStringT(p.nLvlPtTime) + c.sTail +
                                  "\n\nPlease 'undo' at least the last change you have made and report this "
                                  "error to " +
                                  gsSupportAddress + ", together with the above details.\n";
    EXPECT_EQ(boxes.take(), sExpected);
    EXPECT_EQ(std::vector<tyLvlPt>(a.aPoint.begin(), a.aPoint.end()), aBefore);
  }
}

// The two points are in the wrong order, yet with nFileState 0 the check returns 0 and shows
// nothing. A result of 0 therefore also covers "not checked", as it does for index -1.
TEST_F(BrokenList, OnlyAnOpenItemIsChecked) {
  add(5000, 5);
  add(1000, 3);
  aAud[A].nFileState = 0;
  EXPECT_EQ(sanityCheckLevelPoints(A), 0);
  EXPECT_EQ(boxes.take(), "");
  aAud[A].nFileState = 1;
  EXPECT_EQ(sanityCheckLevelPoints(A), 1);
  EXPECT_NE(boxes.take(), "");
  EXPECT_EQ(sanityCheckLevelPoints(-1), 0);
}

TEST_F(LvlPtsUpkeep, BadIndexesAreIgnored) {
  setDerivedLevelPointInfo2(-1);
  maintainFadeInLevelPoint(-1, 0, 500);
  maintainFadeOutLevelPoint(-1, 0, 500);
  setRelLevelsForSync(-1, -1, 0);
  setLinkRelLevels(-1, -1);
  adjustRelLevelsForLink(-1, -1, 1);
  propagateLvlPtLevelAndPanSelection(-1, -1, true, true);
  setLvlPtPansAtAudDevPan(-1);
  addLevelPointItemsForNewDevice(-1, 0);
  // Device rows end at 15, so 16 is the first index past them.
  addLevelPointItemsForNewDevice(A, 16);
  EXPECT_EQ(aAud[A].nMaxLevelPoint, -1);
  // The fade upkeep does nothing without the fixed point it works from.
  maintainFadeOutLevelPoint(A, 2000, 0);
  EXPECT_EQ(aAud[A].nMaxLevelPoint, -1);
}

}  // namespace


// Fades are kept only while their points lie apart between the start and the
// end (a loop reaching beyond them does not make room); fades that meet or
// cross are dropped, their levels handed back, so that no list is broken.
TEST_F(LvlPtsUpkeep, FadesThatMeetOrCrossAreDroppedWithoutAWarning) {
  struct Case {
    const char* name;
    int nFadeIn, nFadeOut, nLoopStart, nLoopEnd;
    const char* expected;
  };
  const char* kDropped = "UnusedBOF@0(F:0/0,R:0/0) UnusedMIN@999(F:0/0,R:0/0) Start@1000(F:0/0,R:0/0) "
                         "End@9000(F:0/0,R:0/0) UnusedMAX@9001(F:0/0,R:0/0) UnusedEOF@10000(F:0/0,R:0/0)";
  const Case cases[] = {
      {"a millisecond apart", 4000, 3999, -2, -2,
       "UnusedBOF@0(F:0/0,R:0/0) UnusedMIN@999(F:0/0,R:0/0) Start@1000(F:-75/0,R:-75/0) FadeIn@5000(F:0/0,R:0/0) "
       "FadeOut@5001(F:0/0,R:0/0) End@9000(F:-75/0,R:-75/0) UnusedMAX@9001(F:0/0,R:0/0) UnusedEOF@10000(F:0/0,R:0/0)"},
      {"meeting", 4000, 4000, -2, -2, kDropped},
      {"crossing inside a loop that reaches the file's ends", 5000, 4000, 0, 9999, kDropped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    tyAud& a = aAud[A];
    a.nFileFormat = 1;
    a.nStartAt = 1000;
    a.nEndAt = 9000;
    // Must come before the fade upkeep, which does nothing without the start and end points. The
    // second call, after the fades and the loop are set, judges whether the fades fit. For the
    // dropped ones it also has to undo the upkeep's -75 at the start and end.
    setDerivedAudFields(A);
    // The fades come as the editor and the bulk edit bring them.
    a.nFadeInTime = c.nFadeIn;
    maintainFadeInLevelPoint(A, 0, c.nFadeIn);
    a.nFadeOutTime = c.nFadeOut;
    maintainFadeOutLevelPoint(A, 0, c.nFadeOut);
    a.nLoopStart = c.nLoopStart;
    a.nLoopEnd = c.nLoopEnd;
    // The loop bounds of -2 in the first two cases thus count as no loop.
    a.bContainsLoop = c.nLoopEnd > 0;
    setDerivedAudFields(A);
    EXPECT_EQ(listing(), c.expected);
    EXPECT_EQ(boxes.take(), "");
  }
}

// The items of a device taken off its row stay on the points; when the
// levels or pans are synchronised they are not the ones the others follow.
TEST_F(LvlPtsUpkeep, SyncFollowsTheFirstDeviceOnTheRowsNotADeviceTakenOff) {
  tyAud& a = aAud[A];
  setDerivedLevelPointInfo2(A);
  setItem(JIX_LVLPT_END, 0, "F", -10, -0.5f);
  setItem(JIX_LVLPT_END, 0, "R", -3, 0.5f);
  a.sLogicalDev[0] = "";  // F taken off its row: its items stay
  setDerivedLevelPointInfo2(A);
  const int e = getLevelPointIndexForType(A, JIX_LVLPT_END, 0);
  // Looks the item up by device at each call, since an item's place on the point may change as
  // devices come and go. The device must already have an item at the end point.
  auto levelOf = [&](const char* sDev) {
    return a.aPoint[e].aItem[getLevelPointItemIndex(A, e, sDev, "")].fLvlPtItemRelDBLevel;
  };
  auto panOf = [&](const char* sDev) {
    return a.aPoint[e].aItem[getLevelPointItemIndex(A, e, sDev, "")].fLvlPtItemPan;
  };
  a.nLvlPtLvlSel = JIX_LVLPT_LVL_SYNC;
  a.nLvlPtPanSel = JIX_LVLPT_PAN_SYNC;
  propagateLvlPtLevelAndPanSelection(A, -1, true, true);
  EXPECT_FLOAT_EQ(levelOf("R"), -3);
  EXPECT_FLOAT_EQ(panOf("R"), 0.5f);
  // A device put on the free row takes the level and pan the others share.
  a.sLogicalDev[0] = "S";
  // S now sits on row 0 and so becomes the one the others follow. It has to take over their -3
  // here; a new item at 0 dB would spread to R at the next rebuild.
  addLevelPointItemsForNewDevice(A, 0);
  a.sLogicalDev[2] = "R";
  a.sTracks[2] = "2";
  a.nLastDev = 2;
  addLevelPointItemsForNewDevice(A, 2);
  setDerivedLevelPointInfo2(A);
  EXPECT_FLOAT_EQ(levelOf("S"), -3);
  EXPECT_FLOAT_EQ(levelOf("R"), -3);
  const int i = getLevelPointItemIndex(A, e, "R", "2");
  ASSERT_GE(i, 0);
  EXPECT_FLOAT_EQ(a.aPoint[e].aItem[i].fLvlPtItemRelDBLevel, -3);
  EXPECT_FLOAT_EQ(levelOf("F"), -10);  // kept for its return
}

// Synchronised pans are shared by the devices that can pan: a one-channel
// output on an earlier row, whose pan the editor never moves, is not the
// one they follow, nor does it take theirs.
TEST_F(LvlPtsUpkeep, SyncedPansFollowTheFirstDeviceThatCanPan) {
  tyAud& a = aAud[A];
  a.sLogicalDev[0] = "S";  // one channel
  a.sLogicalDev[1] = "F";
  a.sLogicalDev[2] = "R";
  a.nLastDev = 2;
  a.nLvlPtPanSel = JIX_LVLPT_PAN_SYNC;
  setDerivedLevelPointInfo2(A);
  const int e = getLevelPointIndexForType(A, JIX_LVLPT_END, 0);
  auto panOf = [&](const char* sDev, const char* sTracks = "") {
    const int i = getLevelPointItemIndex(A, e, sDev, sTracks);
    // A missing item gives -9, far outside the pans used here, so the comparison fails with a
    // readable value and no bad index is used.
    return i < 0 ? -9.0f : a.aPoint[e].aItem[i].fLvlPtItemPan;
  };
  // As the editor's pan slider leaves a synced point: the devices that pan.
  setItem(JIX_LVLPT_END, 0, "F", 0, 0.5f);
  setItem(JIX_LVLPT_END, 0, "R", 0, 0.5f);
  setDerivedLevelPointInfo2(A);
  EXPECT_FLOAT_EQ(panOf("F"), 0.5f) << "kept through the rebuild";
  EXPECT_FLOAT_EQ(panOf("R"), 0.5f);
  EXPECT_FLOAT_EQ(panOf("S"), 0.0f);
  // F and R are made to differ, so that R reaching 0.3 shows that F is copied. S, one row earlier,
  // must neither lead nor follow.
  setItem(JIX_LVLPT_END, 0, "F", 0, 0.3f);
  setItem(JIX_LVLPT_END, 0, "R", 0, -0.2f);
  propagateLvlPtLevelAndPanSelection(A, -1, false, true);
  EXPECT_FLOAT_EQ(panOf("R"), 0.3f);
  EXPECT_FLOAT_EQ(panOf("S"), 0.0f);
  a.sLogicalDev[3] = "R";
  a.sTracks[3] = "2";
  a.nLastDev = 3;
  addLevelPointItemsForNewDevice(A, 3);
  EXPECT_FLOAT_EQ(panOf("R", "2"), 0.3f) << "a new device takes the shared pan";
  EXPECT_EQ(boxes.take(), "");
}

namespace {

// The start, fade and end points take in every device, whatever a
// hand-edited file says of them; a standard point may still leave one out.
// The run then slides from the start point's level, as the editor shows it.
TEST_F(LvlPtsUpkeep, TheFixedPointsTakeInEveryDeviceAStandardPointMayLeaveOneOut) {
  tyAud& a = aAud[A];
  a.nFadeInTime = 500;
  a.nFadeOutTime = 1000;
  setDerivedLevelPointInfo2(A);
  const int s = addOneLevelPoint(A, 4000, JIX_LVLPT_STD);
  addDBLevelPointItemsWithSameSettings(A, s, -6.0f, 0.0f);
  setItem(JIX_LVLPT_START, 0, "R", -10, 0);
  for (tyLvlPt& p : a.aPoint)
    for (tyLvlPtItem& it : p.aItem)
      if (it.sLvlPtItemLogicalDev == "R") it.bLvlPtItemInclude = false;
  setDerivedLevelPointInfo2(A);
  EXPECT_EQ(listing(),
            "UnusedBOF@0(F:0/0,R:0/0) UnusedMIN@999(F:0/0,R:0/0) Start@1000(F:-75/0,R:-10/0) "
            "FadeIn@1500(F:0/0,R:0/0) Std@4000(F:-6/0,R:-6/0x) FadeOut@8000(F:0/0,R:0/0) End@9000(F:-75/0,R:-75/0) "
            "UnusedMAX@9001(F:0/0,R:0/0) UnusedEOF@10000(F:0/0,R:0/0)");
  a.fBVLevel[1] = 1.0f;
  // The runs are indexed by device row, so [1] is R. It has to go from the start at 1000 to the
  // fade-in's end at 1500, beginning at R's own -10 dB.
  loadLvlPtRun(A, 0, true);
  EXPECT_EQ(a.aLvlPtRun[1].nPrevLvlPtTime, 1000) << "the run starts at the start point";
  EXPECT_EQ(a.aLvlPtRun[1].nNextLvlPtTime, 1500);
  EXPECT_FLOAT_EQ(a.aLvlPtRun[1].fPrevLvlPtRelDBLevel, -10.0f);
}

}  // namespace
