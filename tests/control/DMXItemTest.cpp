// DMX item texts split into their parts and rebuilt from them, checked, and
// the fade times and one-line texts of lighting sub-cues.
#include <gtest/gtest.h>

#include <cstdlib>

#include "control/DMX.h"
#include "mainwin/CuePanelControl.h"
#include "model/CueCommon.h"
#include "model/Records.h"
#include "model/SharedConsts.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"

namespace {

TEST(DMXItem, TextsSplitIntoChannelsValueAndFade) {
  struct Case {
    const char* text;
    const char* channels;
    int value;
    int entered;
    bool dmxUnits;
    int flags;
    int fade;
  };
  const Case cases[] = {
      {"1-4@80 // wash", "1-4", 204, 80, false, 0, -2},
      {"12@d255f2", "12", 255, 255, true, 2 | 8, 2000},
      {"3,5 @ DMX 100 fade 1.5", "3,5", 100, 100, true, 1 | 4, 1500},
      {"7@50f0", "7", 127, 50, false, 8, 0},
      {"9", "9", 0, 0, false, 0, -2},
      {"2@x", "2", 0, 0, false, 0, -2},  // a value without digits gives 0
      {"  // only a comment", "", 0, 0, false, 0, -2},
      // The check reads no further than a "(", and nor does the split.
      {"1(- 5  5 0 fa.e 0:30", "1", 0, 0, false, 0, -2},
  };
  for (const Case& c : cases) {
    tyDMXSendItem item;
    item.sDMXItemStr = c.text;
    item.nDMXValue = 99;  // every part is replaced
    unpackDMXSendItemStr(item);
    EXPECT_EQ(item.sChannels, c.channels) << c.text;
    EXPECT_EQ(item.nDMXValue, c.value) << c.text;
    EXPECT_EQ(item.nValueAsEntered, c.entered) << c.text;
    EXPECT_EQ(item.bDMXNotation, c.dmxUnits) << c.text;
    EXPECT_EQ(item.nItemFlags, c.flags) << c.text;
    EXPECT_EQ(item.nFadeTime, c.fade) << c.text;
    EXPECT_EQ(item.sDMXItemStr, c.text) << "the text as entered stays";
  }
}

TEST(DMXItem, PartsRebuildTheTextKeepingTheComment) {
  const std::pair<const char*, const char*> cases[] = {
      {"1-4@80 // wash", "1-4@80 // wash"},
      {"12 @ d 255 f 2", "12@d255f2"},
      {"3@dmx100fade1.5", "3@dmx100fade1.5"},
      {"7@50", "7@50"},
  };
  for (const auto& [text, rebuilt] : cases) {
    tyDMXSendItem item;
    item.sDMXItemStr = text;
    unpackDMXSendItemStr(item);
    packDMXSendItemStr(item);
    EXPECT_EQ(item.sDMXItemStr, rebuilt) << text;
  }
  tyDMXSendItem blank;
  blank.sDMXItemStr = "// note";
  unpackDMXSendItemStr(blank);
  packDMXSendItemStr(blank);
  EXPECT_EQ(blank.sDMXItemStr, "// note");
}

// A fade typed finer than tenths plays as typed, and so it must read back
// the same after the text is rebuilt for a new level: the level changes,
// the fade does not.
TEST(DMXItem, ARebuiltTextKeepsTheFadeThatPlays) {
  for (const char* text : {"1@50f1.25", "2@50f0.35", "3@d200fade0.15", "4@50f1:30.125", "5@50f0.001"}) {
    tyDMXSendItem item;
    item.sDMXItemStr = text;
    unpackDMXSendItemStr(item);
    const int nFade = item.nFadeTime;
    item.nDMXValue = 153;
    packDMXSendItemStr(item);
    unpackDMXSendItemStr(item);
    EXPECT_EQ(item.nFadeTime, nFade) << text << " rebuilt as " << item.sDMXItemStr;
  }
}

// Percentages convert by the double-precision 2.55 taken to the nearest
// integer: the products of 10, 30, 50, 70 and 90 lie just below their
// halves and go down.
TEST(DMXItem, PercentagesConvertByTwoPointFiveFiveAndBack) {
  const std::pair<int, int> table[] = {{10, 25}, {30, 76}, {50, 127}, {70, 178}, {90, 229}, {100, 255}, {0, 0}};
  for (const auto& [pct, level] : table) EXPECT_EQ(dmxPercentToLevel(pct), level) << pct;
  for (int p = 0; p <= 100; p++) EXPECT_EQ(dmxLevelToPercent(dmxPercentToLevel(p)), p) << p;
  tyDMXSendItem item;
  item.sDMXItemStr = "1@100f3";
  unpackDMXSendItemStr(item);
  EXPECT_EQ(item.nDMXValue, 255);
  EXPECT_EQ(item.nFadeTime, 3000);
  item.sDMXItemStr = "1-5";
  unpackDMXSendItemStr(item);
  EXPECT_EQ(item.nDMXValue, 0);
  EXPECT_EQ(item.nFadeTime, -2);
}

TEST(DMXItem, ValidationGivesTheCodeOfTheFirstFault) {
  loadENUS();
  setenv("JIX_MESSAGEBOX_LOG", "/dev/null", 1);  // the time validator's own box
  const std::pair<const char*, int> table[] = {
      {"@50", 2},     {"1@@2", 1},    {"1-5@f", 201}, {"1-5@x", 302},     {"1@101", 303}, {"1-2-3", 401},
      {"a", 402},     {"0", 403},     {"513", 403},   {"9-3", 404},       {"1,", 403},    {"1@dmx255", 0},
      {"1@d0", 0},    {"1@100", 0},   {"1-12,20@75f3", 0}, {"1 - 5 @ 50", 0}, {"1@f2:30", 0}, {"1@fade1.5", 0},
      {"1@dmx256", 303}, {"1@fx", 202}, {"1-5@f,9", 202}, {"1@-5", 303}, {"1@+50", 302},
      // 201 gives way to a later fault.
      {"x@f", 402}};
  for (const auto& [text, code] : table) EXPECT_EQ(valDMXItemStr(text), code) << text;
  unsetenv("JIX_MESSAGEBOX_LOG");
}

// A fade time typed with points for its minutes (1.30.5) passes the check as
// 1:30.5, and that is the fade the item plays, not 1.3 seconds.
TEST(DMXItem, AFadeTheCheckTakesIsTheFadeTheItemPlays) {
  loadENUS();
  setenv("JIX_MESSAGEBOX_LOG", "/dev/null", 1);
  const std::pair<const char*, int> table[] = {
      {"1@50f1.30.5", 90500}, {"1@50fade0.02.5", 2500}, {"1@50f1:30.5", 90500}, {"1@50f2.5", 2500}};
  for (const auto& [text, fade] : table) {
    EXPECT_EQ(valDMXItemStr(text), 0) << text;
    tyDMXSendItem item;
    item.sDMXItemStr = text;
    unpackDMXSendItemStr(item);
    EXPECT_EQ(item.nFadeTime, fade) << text;
  }
  unsetenv("JIX_MESSAGEBOX_LOG");
}

TEST(DMXItem, ACommentIsKeptAndMinutesSplitAgainToTheSameTime) {
  tyDMXSendItem item;
  item.sDMXItemStr = "1 - 5 @ 50 // Front";
  unpackDMXSendItemStr(item);
  EXPECT_EQ(item.sChannels, "1-5");
  EXPECT_EQ(item.nDMXValue, 127);
  packDMXSendItemStr(item);
  EXPECT_EQ(item.sDMXItemStr, "1-5@50 // Front");
  const int nSaved = grGeneralOptions.nTimeFormat;
  grGeneralOptions.nTimeFormat = 1;  // minutes from one minute on
  tyDMXSendItem m;
  m.sChannels = "7";
  m.nDMXValue = 255;
  m.nItemFlags = 8;
  m.nFadeTime = 90000;
  packDMXSendItemStr(m);
  EXPECT_EQ(m.sDMXItemStr, "7@100f1:30");
  unpackDMXSendItemStr(m);
  EXPECT_EQ(m.nFadeTime, 90000);
  grGeneralOptions.nTimeFormat = nSaved;
}

class DMXSubTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    loadENUS();
    setIndependantDefaults();
    aSub.ensureSize(4);
    aSub[1] = grSubDef;
    aSub[1].sSubType = "K";
    aSub[1].bSubTypeK = true;
    aSub[1].bLTDMXSend = true;
    gnLastSub = 1;
    grProd.nDefDMXFadeTime = 2000;
  }
  void TearDown() override { gnLastSub = 0; }
  tySub& sub() { return aSub[1]; }
  // A wash on 1-4 with the default fade, 5 with a fade of its own, and the
  // other channels fading out over 0.5 s.
  void twoItemsFadingOthersOut() {
    sub().aDMXSendItem[0].sDMXItemStr = "1-4@80 // wash";
    sub().aDMXSendItem[1].sDMXItemStr = "5@d10f1.5";
    for (int i = 0; i < 2; i++) unpackDMXSendItemStr(sub().aDMXSendItem[i]);
    sub().nLTDefFadeAction = 1;
    sub().nLTFadeOutOthersAction = 2;
    sub().nLTFadeOutOthersUserTime = 500;
  }
};

TEST_F(DMXSubTexts, TheItemCountRunsToTheLastFilledRow) {
  sub().aDMXSendItem[0].sDMXItemStr = "1@50";
  sub().aDMXSendItem[5].sDMXItemStr = " 2@10 ";
  setDMXItemCount(1);
  EXPECT_EQ(sub().nLTDMXItemCount, 6);
  for (tyDMXSendItem& i : sub().aDMXSendItem) i.sDMXItemStr = "  ";
  setDMXItemCount(1);
  EXPECT_EQ(sub().nLTDMXItemCount, 0);
}

TEST_F(DMXSubTexts, FadeTimesFollowTheActionsAndAreNeverNegative) {
  struct Case {
    int nDefAction, nDefUser, nOthersAction, nOthersUser, nProdDefault;
    int nDefFade, nOthersFade;
  };
  const Case cases[] = {
      {1, -2, 1, -2, 2000, 2000, 2000}, {1, -2, 0, -2, -500, 0, 0},    {2, 700, 2, 300, 2000, 700, 300},
      {0, 700, 1, 300, 2000, 0, 0},     {2, -2, 2, -2, 2000, 0, 0},
  };
  for (const Case& c : cases) {
    sub().nLTDefFadeAction = c.nDefAction;
    sub().nLTDefFadeUserTime = c.nDefUser;
    sub().nLTFadeOutOthersAction = c.nOthersAction;
    sub().nLTFadeOutOthersUserTime = c.nOthersUser;
    grProd.nDefDMXFadeTime = c.nProdDefault;
    EXPECT_EQ(getDMXDefFadeTime(1), c.nDefFade);
    EXPECT_EQ(getDMXFadeOutOthersTime(1), c.nOthersFade);
  }
}

TEST_F(DMXSubTexts, TheSummaryJoinsTheItemsWithTheDefaultFadeAndFadeOutOthers) {
  twoItemsFadingOthersOut();
  EXPECT_EQ(buildDMXValuesString(1, true), "1-4@80f2.0; 5@d10f1.5  (+ Fade out others 0.5)");
  EXPECT_EQ(buildDMXDisplayInfo(sub()), "1-4@80f2.0; 5@d10f1.5");
  // A sub-cue whose device is not a DMX-out device shows nothing.
  sub().bLTDMXSend = false;
  EXPECT_EQ(buildDMXValuesStringDetail(sub(), 2000), "");
  EXPECT_EQ(buildDMXDisplayInfo(sub()), "");
}

// A cue panel's line for a lighting sub-cue: its device and items with their
// fades, without the fade-out of other channels; a sub-cue whose device is
// not a DMX output keeps the text it had.
TEST_F(DMXSubTexts, ThePanelLineNamesTheDeviceAndTheItemsWithTheirFades) {
  sub().sLTLogicalDev = "Rig";
  sub().nLTDevType = JIX_DEVTYPE_DMX_OUT;
  twoItemsFadingOthersOut();
  buildDisplayInfoForSub(1);
  EXPECT_EQ(sub().sDisplayInfo, "Rig 1-4@80f2.0; 5@d10f1.5");
  sub().aDMXSendItem[1].sDMXItemStr = "6@50";
  unpackDMXSendItemStr(sub().aDMXSendItem[1]);
  buildDisplayInfoForSub(1);
  EXPECT_EQ(sub().sDisplayInfo, "Rig 1-4@80f2.0; 6@50f2.0") << "rebuilt from the items as they now are";
  sub().nLTDevType = JIX_DEVTYPE_MIDI_OUT;
  sub().aDMXSendItem[0].sDMXItemStr = "9@10";
  buildDisplayInfoForSub(1);
  EXPECT_EQ(sub().sDisplayInfo, "Rig 1-4@80f2.0; 6@50f2.0");
}

}  // namespace
namespace {

// A level past the top, which only a file edited by hand can hold (the
// lighting panel refuses it), is sent as full rather than as the low byte
// of its number (150 % would light at half).
TEST(DMXItem, ALevelPastTheTopInAFileIsFull) {
  for (const char* text : {"1@150", "1@dmx300", "1@d1000"}) {
    tyDMXSendItem item;
    item.sDMXItemStr = text;
    unpackDMXSendItemStr(item);
    EXPECT_EQ(item.nDMXValue, 255) << text;
  }
}

}  // namespace
