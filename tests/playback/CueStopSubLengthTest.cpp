// Sub-cue lengths by type, and the positions of items that run on the clock
// or have ended.
#include <gtest/gtest.h>

#include "EmptyRecords.h"
#include "model/CueCommon.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"

namespace {

// Checks the lengths getSubLength gives for sub-cues and the positions calcCuePosition stores in
// items, using records built in the global arrays. addCue, addSub and addAud each take the next
// index and, below cue level, link it to the end of the parent's chain, so a cue must exist before
// its sub-cues and a sub-cue before its items. Each test then sets fields directly, calls the
// function and compares. Nothing is played: time is the global gqTimeNow, set by hand.
class SubLength : public ::testing::Test {
protected:
  void SetUp() override {
    jixtest::emptyRecords(20);
    grProd = tyProd{};
  }
  // The records and the production are globals that other tests in the same program use too, so
  // they are emptied afterwards as well as before.
  void TearDown() override { SetUp(); }

  static int addCue() { return ++gnLastCue; }
  static int addSub(int cue, const std::string& type) {
    const int j = ++gnLastSub;
    tySub& s = aSub[j];
    s.nCueIndex = cue;
    s.sSubType = type;
    s.bSubTypeE = type == "E";
    s.bSubTypeF = type == "F";
    s.bSubTypeK = type == "K";
    s.bSubTypeL = type == "L";
    s.bSubTypeS = type == "S";
    s.bSubTypeU = type == "U";
    s.bSubTypeHasAuds = type == "F";
    // A negative link means none; 0 would count as a real index. New records must therefore start
    // with negative links, or the walk below would not end where it should.
    if (aCue[cue].nFirstSubIndex < 0) {
      aCue[cue].nFirstSubIndex = j;
    } else {
      int last = aCue[cue].nFirstSubIndex;
      while (aSub[last].nNextSubIndex >= 0) last = aSub[last].nNextSubIndex;
      aSub[last].nNextSubIndex = j;
    }
    return j;
  }
  static int addAud(int sub, int fadeOut, int duration = 0) {
    const int k = ++gnLastAud;
    aAud[k].nSubIndex = sub;
    aAud[k].nFadeOutTime = fadeOut;
    aAud[k].nCueDuration = duration;
    if (aSub[sub].nFirstAudIndex < 0) {
      aSub[sub].nFirstAudIndex = k;
    } else {
      int last = aSub[sub].nFirstAudIndex;
      while (aAud[last].nNextAudIndex >= 0) last = aAud[last].nNextAudIndex;
      aAud[last].nNextAudIndex = k;
    }
    return k;
  }
};

TEST_F(SubLength, ByTypeOfSubCue) {
  const int c = addCue();
  const int f = addSub(c, "F");
  addAud(f, 0, 61234);
  EXPECT_EQ(getSubLength(f, true), 61234) << "an audio sub-cue lasts as its item";
  const int empty = addSub(c, "F");
  EXPECT_EQ(getSubLength(empty, true), 0);

  const int memo = addSub(c, "E");
  // The display time is set too, so the 0 shows that this flag wins over it; with the flag off,
  // the same 5000 counts.
  aSub[memo].bMemoContinuous = true;
  aSub[memo].nMemoDisplayTime = 5000;
  EXPECT_EQ(getSubLength(memo, true), 0) << "a memo that stays up has no length";
  aSub[memo].bMemoContinuous = false;
  EXPECT_EQ(getSubLength(memo, true), 5000);
  aSub[memo].nMemoDisplayTime = 0;
  EXPECT_EQ(getSubLength(memo, true), 0);

  const int lc = addSub(c, "L");
  aSub[lc].nLCMaxTime = 2500;
  EXPECT_EQ(getSubLength(lc, true), 2500);
  // A negative time gives a length of 0 and is not passed on as -2.
  aSub[lc].nLCMaxTime = -2;
  EXPECT_EQ(getSubLength(lc, true), 0);

  const int tc = addSub(c, "U");
  aSub[tc].nMTCDuration = -2;
  EXPECT_EQ(getSubLength(tc, true), 0);
  aSub[tc].nMTCDuration = 90000;
  EXPECT_EQ(getSubLength(tc, true), 90000);

  EXPECT_EQ(getSubLength(-1, true), 0);
}

TEST_F(SubLength, FadeOutOfASelectedCueIsItsLongestItemFadeOrTheOverride) {
  const int target = addCue();
  const int f1 = addSub(target, "F");
  addAud(f1, 3000);
  const int f2 = addSub(target, "F");
  addAud(f2, 5000);
  // The longest fade of the three: if it counted, the length would be 9000 instead of 5000.
  const int ph = addAud(f2, 9000);
  aAud[ph].bAudPlaceHolder = true;  // a place holder does not fade
  const int c = addCue();
  const int s = addSub(c, "S");
  aSub[s].nSFRAction[0] = 2;  // fade out
  aSub[s].nSFRCueType[0] = 12;  // the selected cue
  aSub[s].nSFRCuePtr[0] = target;
  aSub[s].nSFRAction[1] = 1;  // a stop adds nothing
  aSub[s].nSFRCueType[1] = 12;
  aSub[s].nSFRCuePtr[1] = target;
  // The longest of 3000 and 5000 over both sub-cues of the target, not their sum of 8000.
  EXPECT_EQ(getSubLength(s, true), 5000);
  aSub[s].nSFRTimeOverride = 2000;
  EXPECT_EQ(getSubLength(s, true), 2000);
  // 0 is a real override, unlike the -2 below, which leaves the items' own fades in force.
  aSub[s].nSFRTimeOverride = 0;  // the fades happen at once
  EXPECT_EQ(getSubLength(s, true), 0);
  aSub[s].nSFRTimeOverride = -2;
  EXPECT_EQ(getSubLength(s, true), 5000);
  aSub[s].nSFRCueType[0] = 1;  // "all": not measured
  EXPECT_EQ(getSubLength(s, true), 0);
}

TEST_F(SubLength, LightingLastsAsItsLongestFade) {
  const int c = addCue();
  const int k = addSub(c, "K");
  aSub[k].nLTDMXItemCount = 3;
  aSub[k].aDMXSendItem[0].nFadeTime = 1000;
  // Resolves to the 6000 set below, which beats the 1000 and 4000 of the other two items.
  aSub[k].aDMXSendItem[1].nFadeTime = -2;  // the sub-cue's default fade time
  aSub[k].aDMXSendItem[2].nFadeTime = 4000;
  aSub[k].nLTDefFadeAction = 2;
  aSub[k].nLTDefFadeUserTime = 6000;
  aSub[k].nLTFadeOutOthersAction = 0;
  EXPECT_EQ(getSubLength(k, true), 6000);
  // The items' longest is now 4000, so a result of 7000 can only come from the fade of the others.
  aSub[k].nLTDefFadeUserTime = 500;
  aSub[k].nLTFadeOutOthersAction = 2;
  aSub[k].nLTFadeOutOthersUserTime = 7000;
  EXPECT_EQ(getSubLength(k, true), 7000) << "at least the fade of the channels left out";
}

TEST_F(SubLength, PositionsOfClockItemsErrorsPausesAndEnds) {
  const int c = addCue();
  const int f = addSub(c, "F");
  const int midi = addAud(f, 0);
  aAud[midi].nFileFormat = 2;
  aAud[midi].nAudState = 9;
  aAud[midi].qTimeAudStarted = 10000;
  aAud[midi].nTotalTimeOnPause = 1500;
  // 14000 - 10000 - 1500 gives 2500.
  gqTimeNow = 14000;
  calcCuePosition(midi);
  EXPECT_EQ(aAud[midi].nRelFilePos, 2500) << "the clock less the time on pause";
  EXPECT_EQ(aAud[midi].nCuePos, 2500);

  aAud[midi].nAudState = 14;  // paused: the position holds
  // A running item would now stand at 20000 - 10000 - 1500 = 8500.
  gqTimeNow = 20000;
  calcCuePosition(midi);
  EXPECT_EQ(aAud[midi].nCuePos, 2500);
  aAud[midi].nAudState = 22;  // an item in error shows 0
  calcCuePosition(midi);
  EXPECT_EQ(aAud[midi].nRelFilePos, 0);
  EXPECT_EQ(aAud[midi].nCuePos, 0);
  EXPECT_EQ(aAud[midi].qCurrFilePos, 0);

  // An audio item whose player has reported its end stands at its end in
  // force (the end's file time less the offset, on the position's scale);
  // after a loop pass the item position counts the passes before.
  const int audio = addAud(f, 0);
  aAud[audio].nFileFormat = 1;
  aAud[audio].nAudState = 9;
  aAud[audio].bPlayEndSyncOccurred = true;
  aAud[audio].nFilePosOffset = 2000;
  aAud[audio].nCurrEndAt = 25000;
  // This pass began at 8000 and ends at 23000, so it adds 15000 to the 18000 of earlier passes,
  // making 33000.
  aAud[audio].nRelPassStart = 8000;
  aAud[audio].nPrevPassesTime = 18000;
  calcCuePosition(audio);
  EXPECT_EQ(aAud[audio].nRelFilePos, 25000 - 2000);
  EXPECT_EQ(aAud[audio].nCuePos, 18000 + 23000 - 8000);
  // So does a video whose player has reported its end.
  const int video = addAud(f, 0);
  aAud[video].nFileFormat = 3;
  aAud[video].nVideoPlaybackLibrary = 2;
  aAud[video].nAudState = 9;
  aAud[video].bPlayEndSyncOccurred = true;
  aAud[video].nFilePosOffset = 1000;
  // 9000 - 1000 gives 8000; with no loop pass set, both positions agree.
  aAud[video].nCurrEndAt = 9000;
  calcCuePosition(video);
  EXPECT_EQ(aAud[video].nRelFilePos, 8000);
  EXPECT_EQ(aAud[video].nCuePos, 8000);
  // The clock is global as well, so it is set back for the tests that follow.
  gqTimeNow = 0;
}

}  // namespace
