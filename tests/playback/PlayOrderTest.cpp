// The play order of playlists and picture sub-cues, the list times worked
// out along it, the item fades that the transitions give, and the start of
// a playlist that plays already or holds no file.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "EmptyRecords.h"
#include "audio/FileFormat.h"
#include "audio/Playlists.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "model/CueCommon.h"
#include "playback/CuePlay.h"
#include "playback/PlayOrder.h"
#include "playback/Threads.h"
#include "startup/Lang.h"

namespace {

constexpr int kTransXFade = 1, kTransMix = 2, kTransWait = 3;

class PlayOrder : public ::testing::Test {
protected:
  void SetUp() override {
    jixtest::emptyRecords(20);
    loadENUS();
  }
  void TearDown() override { jixtest::emptyRecords(20); }

  // A sub-cue of type sType in a cue of its own, with one item per length
  // (ms), numbered in file order.
  static int addList(const std::string& sType, const std::vector<int>& lengths) {
    const int c = ++gnLastCue;
    const int j = ++gnLastSub;
    tySub& s = aSub[j];
    s.nCueIndex = c;
    s.sSubType = sType;
    s.bSubTypeA = sType == "A";
    s.bSubTypeP = sType == "P";
    s.bSubTypeM = sType == "M";
    s.bSubTypeAorP = s.bSubTypeA || s.bSubTypeP;
    s.bSubTypeHasAuds = true;
    s.nAudCount = static_cast<int>(lengths.size());
    aCue[c].nFirstSubIndex = j;
    int nPrev = -1;
    for (size_t i = 0; i < lengths.size(); i++) {
      const int k = ++gnLastAud;
      tyAud& a = aAud[k];
      a.nSubIndex = j;
      a.nCueIndex = c;
      a.nAudNo = static_cast<int>(i) + 1;
      a.nCueDuration = lengths[i];
      a.sFileName = "/show/file" + std::to_string(i + 1) + ".wav";
      a.nAudState = JIX_CUE_STATE_READY;
      a.nPrevAudIndex = nPrev;
      if (nPrev < 0) s.nFirstAudIndex = k;
      else aAud[nPrev].nNextAudIndex = k;
      nPrev = k;
    }
    return j;
  }
  static std::vector<int> playOrder(int j) {
    std::vector<int> v;
    for (int k = aSub[j].nFirstPlayIndex; k > 0; k = aAud[k].nNextPlayIndex) v.push_back(k);
    return v;
  }
  static std::vector<int> fileOrder(int j) {
    std::vector<int> v;
    for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) v.push_back(k);
    return v;
  }
  // A list of three whose second item plays at nPos, the first played and
  // the third to come.
  static void playSecondItemAt(int j, const std::vector<int>& k, int nPos) {
    aSub[j].nSubState = JIX_CUE_STATE_PLAYING;
    aSub[j].nCurrPlayIndex = k[1];
    aAud[k[0]].nAudState = JIX_CUE_STATE_COMPLETED;
    aAud[k[1]].nAudState = JIX_CUE_STATE_PLAYING;
    aAud[k[1]].nCuePos = nPos;
    aAud[k[2]].nAudState = JIX_CUE_STATE_PL_READY;
  }
  static void setTrans(int k, int nType, int nTime, int nFadeOut = 0) {
    aAud[k].nTransType = nType;
    aAud[k].nTransTime = nTime;
    aAud[k].nFadeOutTime = nFadeOut;
  }
  // A repeating list of 8000, 20000 and 20000 ms that cross-fades from each
  // item into the next over the times given, its fades worked out before it
  // starts and again as it plays (as when its last item starts).
  static int addRepeatingListPlaying(const std::vector<int>& aTransTimes) {
    const int j = addList("P", {8000, 20000, 20000});
    const std::vector<int> k = fileOrder(j);
    for (size_t i = 0; i < k.size(); i++) setTrans(k[i], kTransXFade, aTransTimes[i]);
    aSub[j].bVideoRepeat = true;
    generatePlayOrder(j, true);
    setPLFades(j);
    aSub[j].nSubState = JIX_CUE_STATE_PLAYING;
    setPLFades(j);
    return j;
  }
  // A playing list of two pictures and one that stays up, the first
  // cross-faded into the second over 1000 ms, then a wait of 2000 ms.
  static int addPicturesEndingOnOneThatStaysUp() {
    const int j = addList("A", {5000, 4000, JIX_ENDLESS_DURATION});
    const std::vector<int> k = fileOrder(j);
    setTrans(k[0], kTransXFade, 0, 1000);
    setTrans(k[1], kTransWait, 2000);
    generatePlayOrder(j, true);
    calcPLTotalTime(j);
    aSub[j].nSubState = JIX_CUE_STATE_PLAYING;
    return j;
  }
};

// The chain runs both ways from the first item to the last, numbering the
// items 1, 2, ... in the order it runs.
void expectOneChain(int j) {
  const tySub& s = aSub[j];
  int nPrev = -1, nNo = 0;
  std::set<int> seen;
  for (int k = s.nFirstPlayIndex; k > 0; k = aAud[k].nNextPlayIndex) {
    EXPECT_EQ(aAud[k].nPrevPlayIndex, nPrev);
    EXPECT_EQ(aAud[k].nPlayNo, ++nNo);
    EXPECT_TRUE(seen.insert(k).second) << "item " << k << " twice";
    nPrev = k;
  }
  EXPECT_EQ(s.nLastPlayIndex, nPrev);
  EXPECT_EQ(nNo, s.nAudCount);
  EXPECT_EQ(s.nCurrPlayIndex, s.nFirstPlayIndex);
}

TEST_F(PlayOrder, FileOrderAndItsText) {
  const struct {
    std::vector<int> lengths;
    bool bRandom, bRepeat;
    const char* sText;
  } cases[] = {
      {{1000, 1000, 1000, 1000}, false, false, "1-4"},
      {{1000}, true, false, "1"},  // one item plays in file order even when random
      {{}, false, false, "1-0"},
      {{1000, 1000}, false, true, "1-2 (Repeat)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sText);
    const int j = addList("P", c.lengths);
    aSub[j].bPLRandom = c.bRandom;
    aSub[j].bVideoRepeat = c.bRepeat;
    generatePlayOrder(j, true);
    EXPECT_EQ(aSub[j].sPlayOrder, c.sText);
    EXPECT_EQ(playOrder(j), fileOrder(j));
    expectOneChain(j);
  }
  const int empty = gnLastSub - 1;
  EXPECT_EQ(aSub[empty].nFirstPlayIndex, -1);
  EXPECT_EQ(aSub[empty].nLastPlayIndex, -1);
}

TEST_F(PlayOrder, ARandomOrderTakesEveryItemOnceAndIsDrawnAfresh) {
  const int j = addList("P", {1000, 1000, 1000, 1000, 1000});
  aSub[j].bPLRandom = true;
  bool bOtherThanFileOrder = false;
  std::set<std::vector<int>> orders;
  for (int nDraw = 0; nDraw < 200; nDraw++) {
    generatePlayOrder(j, true);
    expectOneChain(j);
    const std::vector<int> order = playOrder(j);
    std::string sText;
    for (int k : order) sText += (sText.empty() ? "" : ", ") + std::to_string(aAud[k].nAudNo);
    ASSERT_EQ(aSub[j].sPlayOrder, sText);
    if (order != fileOrder(j)) bOtherThanFileOrder = true;
    orders.insert(order);
  }
  EXPECT_TRUE(bOtherThanFileOrder);
  // 200 draws of 120 orders: far more than a handful of different ones.
  EXPECT_GT(orders.size(), 20u);
}

TEST_F(PlayOrder, ItemsAreReadiedAndDescribedInPlayOrder) {
  const int j = addList("P", {1000, 1000, 1000});
  aSub[j].sSubDescr = "Walk-in";
  aAud[aSub[j].nFirstAudIndex + 1].sFileTitle = "Overture";
  for (int k : fileOrder(j)) aAud[k].nAudState = JIX_CUE_STATE_PL_READY;
  generatePlayOrder(j, true);
  const std::vector<int> order = playOrder(j);
  EXPECT_EQ(aAud[order[0]].nAudState, JIX_CUE_STATE_READY);
  EXPECT_EQ(aAud[order[1]].nAudState, JIX_CUE_STATE_PL_READY);
  EXPECT_EQ(aAud[order[0]].sAudDescr, "Walk-in 1/3: file1");
  EXPECT_EQ(aAud[order[1]].sAudDescr, "Walk-in 2/3: Overture");

  // One item with a default description: the sub-cue is described by it.
  const int one = addList("P", {1000});
  aSub[one].bDefaultSubDescr = true;
  generatePlayOrder(one, true);
  EXPECT_EQ(aSub[one].sSubDescr, "file1");
}

// Lengths rounded to 10 ms; a mix after the first item and a wait after the
// second: 10000 + 20000 - 2000 + 15000 + 1000.
TEST_F(PlayOrder, TheTotalFollowsTheTransitions) {
  const int j = addList("P", {10004, 20000, 15000});
  const std::vector<int> k = fileOrder(j);
  setTrans(k[0], kTransMix, 2000);
  setTrans(k[1], kTransWait, 1000);
  generatePlayOrder(j, true);
  calcPLTotalTime(j);
  EXPECT_EQ(aSub[j].nPLTotalTime, 44000);
  EXPECT_EQ(aSub[j].nPLTestTime, 44000);
  EXPECT_EQ(aSub[j].nSubDuration, 44000);

  // Repeating, with a cross-fade from the last item back to the first.
  setTrans(k[2], kTransXFade, 0, 3000);
  aSub[j].bVideoRepeat = true;
  calcPLTotalTime(j);
  EXPECT_EQ(aSub[j].nPLTotalTime, 41000);

  // A still image that stays up makes the list endless, repeat or not.
  aAud[k[1]].nCueDuration = JIX_ENDLESS_DURATION;
  calcPLTotalTime(j);
  EXPECT_EQ(aSub[j].nPLTotalTime, JIX_ENDLESS_DURATION);
}

TEST_F(PlayOrder, TimesToGoUnplayedAndPositionWhilePlaying) {
  const int j = addList("P", {10000, 20000, 15000});
  const std::vector<int> k = fileOrder(j);
  setTrans(k[0], kTransMix, 2000);
  generatePlayOrder(j, true);
  calcPLTotalTime(j);  // 43000
  playSecondItemAt(j, k, 5000);
  calcPLUnplayedFilesTime(j);
  EXPECT_EQ(aSub[j].nPLUnplayedFilesTime, 15000);
  EXPECT_EQ(calcPLTimeToGo(j), 15000 + 15000);
  calcPLPosition(j);
  // 43000 + 5000 - 15000 - 20000: 8000 of the first item (less its mix) and 5000 of the second.
  EXPECT_EQ(aSub[j].nPLPosition, 13000);

  aAud[k[1]].nAudState = JIX_CUE_STATE_PAUSED;
  aAud[k[1]].nCuePos = 7000;
  calcPLPosition(j);
  EXPECT_EQ(aSub[j].nPLPosition, 13000) << "a paused item leaves the position standing";

  // The third item waits out a wait of 1000 ms after the second, 400 ms of
  // it left: the list has played 8000 + 20000 + 600 ms, and the third item
  // and the rest of the wait are still to come.
  setTrans(k[1], kTransWait, 1000);
  calcPLTotalTime(j);  // 44000
  aAud[k[1]].nAudState = JIX_CUE_STATE_COMPLETED;
  aAud[k[2]].nAudState = JIX_CUE_STATE_AUD_COUNTDOWN_TO_START;
  aAud[k[2]].nPLWaitRemaining = 400;
  aSub[j].nCurrPlayIndex = k[2];
  calcPLUnplayedFilesTime(j);
  EXPECT_EQ(aSub[j].nPLUnplayedFilesTime, 16000);
  calcPLPosition(j);
  EXPECT_EQ(aSub[j].nPLPosition, 28600);
  EXPECT_EQ(calcPLTimeToGo(j), 15400);
}

// A list the show plays while the editor shows it under a test mode (the
// first and last part of each file, or the highlighted file alone) plays
// every file whole: its place counts the whole files, as its time after the
// current file does, and the panel's time left is the rest of the list.
TEST_F(PlayOrder, AListPlayedByTheShowWhileTheEditorShowsItCountsWholeFiles) {
  struct tyCase {
    int nMode, nSegment;
  };
  for (const tyCase& c : {tyCase{1, 10000}, tyCase{2, 5000}, tyCase{3, -1}}) {
    SCOPED_TRACE("test mode " + std::to_string(c.nMode));
    jixtest::emptyRecords(20);
    const int j = addList("P", {30000, 30000, 30000});
    const std::vector<int> k = fileOrder(j);
    setTrans(k[1], kTransXFade, 0, 12000);  // longer than either test length
    generatePlayOrder(j, true);
    playSecondItemAt(j, k, 5000);
    nEditSubPtr = j;
    nEditAudPtr = k[0];
    gnPLTestMode = c.nMode;
    gnPLTestSegment = c.nSegment;
    gbEditorOpen = true;
    calcPLTotalTime(j);
    calcPLUnplayedFilesTime(j);
    calcPLPosition(j);
    const int nPosition = aSub[j].nPLPosition, nTotal = aSub[j].nPLTotalTime, nToGo = calcPLTimeToGo(j);
    nEditSubPtr = nEditAudPtr = -1;
    gbEditorOpen = false;
    gnPLTestMode = 0;
    gnPLTestSegment = -1;
    EXPECT_EQ(nTotal, 78000);
    EXPECT_EQ(nPosition, 35000) << "the first file whole and 5000 of the second";
    EXPECT_EQ(nToGo, 25000 + 30000 - 12000) << "the rest of the second file and the third, less their whole fade";
  }
}

// Pictures ending on one that stays up have no end to count down to, while
// any of them plays: the time to go is endless, as the list's total is.
TEST_F(PlayOrder, AStillImageThatStaysUpLeavesTheTimeToGoEndless) {
  const int j = addPicturesEndingOnOneThatStaysUp();
  const std::vector<int> k = fileOrder(j);
  ASSERT_EQ(aSub[j].nPLTotalTime, JIX_ENDLESS_DURATION);
  struct tyCase {
    const char* sWhen;
    int nCurr;
    std::vector<int> states;
  };
  constexpr int P = JIX_CUE_STATE_PLAYING, D = JIX_CUE_STATE_COMPLETED, R = JIX_CUE_STATE_PL_READY,
                W = JIX_CUE_STATE_AUD_COUNTDOWN_TO_START;
  for (const tyCase& c : {tyCase{"not started", 0, {JIX_CUE_STATE_READY, R, R}},
                          tyCase{"the first playing", 0, {P, R, R}},
                          tyCase{"the second playing", 1, {D, P, R}},
                          tyCase{"the last waiting out its wait", 2, {D, D, W}}}) {
    aSub[j].nCurrPlayIndex = k[static_cast<size_t>(c.nCurr)];
    for (size_t i = 0; i < k.size(); i++) aAud[k[i]].nAudState = c.states[i];
    aAud[aSub[j].nCurrPlayIndex].nCuePos = 1500;
    aAud[k[2]].nPLWaitRemaining = 800;
    EXPECT_EQ(calcPLTimeToGo(j), JIX_ENDLESS_DURATION) << c.sWhen;
    calcPLUnplayedFilesTime(j);
    EXPECT_EQ(aSub[j].nPLUnplayedFilesTime, JIX_ENDLESS_DURATION) << c.sWhen;
  }
  // On screen, it has played its part of the list, and no more is to come.
  aAud[k[2]].nAudState = P;
  aAud[k[2]].nCuePos = 1500;
  EXPECT_EQ(calcPLTimeToGo(j), JIX_ENDLESS_DURATION - 1500);
}

// The same list has no total to count its position back from: the position
// counts the pictures shown before, less the cross-fade into the second and
// with the wait before the third, and the current one's own time.
TEST_F(PlayOrder, APositionInPicturesEndingOnOneThatStaysUpCountsFromTheStart) {
  const int j = addPicturesEndingOnOneThatStaysUp();
  const std::vector<int> k = fileOrder(j);
  struct tyCase {
    int nCurr;
    int nState;
    int nExpected;
  };
  for (const tyCase& c : {tyCase{0, JIX_CUE_STATE_PLAYING, 1500}, tyCase{1, JIX_CUE_STATE_PLAYING, 5500},
                          tyCase{2, JIX_CUE_STATE_AUD_COUNTDOWN_TO_START, 9200},
                          tyCase{2, JIX_CUE_STATE_PLAYING, 11500}}) {
    for (int i = 0; i < 3; i++)
      aAud[k[static_cast<size_t>(i)]].nAudState = i < c.nCurr ? JIX_CUE_STATE_COMPLETED : JIX_CUE_STATE_PL_READY;
    aSub[j].nCurrPlayIndex = k[static_cast<size_t>(c.nCurr)];
    aAud[aSub[j].nCurrPlayIndex].nAudState = c.nState;
    aAud[aSub[j].nCurrPlayIndex].nCuePos = 1500;
    aAud[aSub[j].nCurrPlayIndex].nPLWaitRemaining = 800;
    calcPLUnplayedFilesTime(j);
    calcPLPosition(j);
    EXPECT_EQ(aSub[j].nPLPosition, c.nExpected) << "item " << c.nCurr + 1 << " in state " << c.nState;
  }
}

TEST_F(PlayOrder, AControlSendFileListIsRefused) {
  const int j = addList("M", {1000});
  generatePlayOrder(j, true);
  aSub[j].nSubState = JIX_CUE_STATE_PLAYING;
  aSub[j].nPLTotalTime = aSub[j].nPLUnplayedFilesTime = aSub[j].nPLPosition = -7;
  calcPLTotalTime(j);
  calcPLUnplayedFilesTime(j);
  calcPLPosition(j);
  EXPECT_EQ(calcPLTimeToGo(j), 0);
  EXPECT_EQ(aSub[j].nPLTotalTime, -7);
  EXPECT_EQ(aSub[j].nPLUnplayedFilesTime, -7);
  EXPECT_EQ(aSub[j].nPLPosition, -7);
}

// ---- Fades from the transitions.

TEST_F(PlayOrder, ACrossFadeGivesBothItemsTheFadeThatTheShorterAllows) {
  const int j = addList("P", {10000, 1500, 10000});
  const std::vector<int> k = fileOrder(j);
  setTrans(k[0], kTransXFade, 2000);
  setTrans(k[1], kTransXFade, 1000);
  aSub[j].nPLFadeInTime = 500;
  aSub[j].nPLFadeOutTime = 3000;
  generatePlayOrder(j, true);
  setPLFades(j);
  // The second item lasts 1500 ms and cross-fades 1000 ms into the third:
  // only 500 ms are left for its fade-in, and the first item's fade-out,
  // both the setting and the time in force, shortens to it.
  EXPECT_EQ(aAud[k[1]].nFadeInTime, 500);
  EXPECT_EQ(aAud[k[0]].nFadeOutTime, 500);
  EXPECT_EQ(aAud[k[0]].nCurrFadeOutTime, 500);
  EXPECT_EQ(aAud[k[1]].nFadeOutTime, 500);  // 1500 less its own 1000
  EXPECT_EQ(aAud[k[2]].nFadeInTime, 500);
  // The list's own fades: in on the first item, out on the last.
  EXPECT_EQ(aAud[k[0]].nCurrFadeInTime, 500);
  EXPECT_EQ(aAud[k[2]].nFadeOutTime, 3000);
}

// A playlist that is already playing is not started again, and a place
// holder without files ends at once as completed.
TEST_F(PlayOrder, APlayingListIsNotStartedAgainAndAnEmptyPlaceHolderCompletes) {
  const int j = addList("P", {1000, 2000});
  generatePlayOrder(j, true);
  aSub[j].nSubState = JIX_CUE_STATE_PLAYING;
  const int k1 = aSub[j].nFirstPlayIndex;
  aAud[k1].nAudState = JIX_CUE_STATE_PLAYING;
  aSub[j].nCurrPlayIndex = k1;
  EXPECT_EQ(playSubTypeP(j, 0, 0, -1, 2), 0);
  EXPECT_EQ(aAud[k1].nAudState, JIX_CUE_STATE_PLAYING);
  EXPECT_EQ(aSub[j].nCurrPlayIndex, k1) << "no other file chosen";

  const int e = addList("P", {});
  aSub[e].bSubPlaceHolder = true;
  aSub[e].nSubState = JIX_CUE_STATE_READY;
  playSubTypeP(e, 0, 0, -1, -1);
  EXPECT_EQ(aSub[e].nSubState, JIX_CUE_STATE_COMPLETED);
}

TEST_F(PlayOrder, AWaitIsTakenByTheItemAfterIt) {
  const int j = addList("P", {4000, 4000});
  const std::vector<int> k = fileOrder(j);
  setTrans(k[0], kTransWait, 1500);
  generatePlayOrder(j, true);
  setPLFades(j);
  EXPECT_EQ(aAud[k[1]].qTransWaitTime, 1500);
  EXPECT_EQ(aAud[k[1]].nFadeInTime, 0);
  EXPECT_EQ(aAud[k[0]].nFadeOutTime, 0);
}

// A repeating list that plays cross-fades round the loop from its last item
// into its first: where the first item's length cuts that fade-in, the last
// item's fade-out is the same length, as between any two items.
TEST_F(PlayOrder, ARepeatingListsCrossFadeRoundTheLoopHasTwoHalvesOfOneLength) {
  const int j = addRepeatingListPlaying({4000, 2000, 6000});
  const std::vector<int> k = fileOrder(j);
  EXPECT_EQ(aAud[k[0]].nFadeInTime, 4000);  // 8000 less its own 4000
  EXPECT_EQ(aAud[k[0]].nCurrFadeInTime, 4000);
  EXPECT_EQ(aAud[k[2]].nFadeOutTime, 4000);
  EXPECT_EQ(aAud[k[2]].nCurrFadeOutTime, 4000);
  setPLFades(j);  // worked out again while playing: the same
  EXPECT_EQ(aAud[k[0]].nFadeInTime, 4000);
  EXPECT_EQ(aAud[k[2]].nFadeOutTime, 4000);

  // The last item's transition shortened while the list plays: the first
  // item's fade-in follows it.
  aAud[k[2]].nTransTime = 1000;
  setPLFades(j);
  EXPECT_EQ(aAud[k[2]].nFadeOutTime, 1000);
  EXPECT_EQ(aAud[k[0]].nFadeInTime, 1000);
  EXPECT_EQ(aAud[k[0]].nCurrFadeInTime, 1000);

  // A wait after the last item: no cross fade round the loop at all.
  aAud[k[2]].nTransType = kTransWait;
  setPLFades(j);
  EXPECT_EQ(aAud[k[2]].nFadeOutTime, 0);
  EXPECT_EQ(aAud[k[0]].nFadeInTime, 0);
  EXPECT_EQ(aAud[k[0]].nCurrFadeInTime, 0);
}

// The cross fade round the loop of a repeating list that plays follows a
// longer time typed meanwhile too, not only a shorter one: the last item's
// transition lengthened, and the first item's own transition shortened so
// that it has room for a longer fade-in.
TEST_F(PlayOrder, ARepeatingListsCrossFadeRoundTheLoopLengthensWithTheTimesTypedWhileItPlays) {
  const int j = addRepeatingListPlaying({4000, 2000, 1000});
  const std::vector<int> k = fileOrder(j);
  ASSERT_EQ(aAud[k[2]].nFadeOutTime, 1000);
  ASSERT_EQ(aAud[k[0]].nFadeInTime, 1000);

  struct Step {
    int nFirstTrans, nLastTrans, nLoopFade;
  };
  // The loop's fade is the last item's transition, cut to the first item's
  // length less its own transition (8000 - 4000, then 8000 - 2000).
  for (const Step c : {Step{4000, 3000, 3000}, Step{4000, 7000, 4000}, Step{2000, 7000, 6000}}) {
    aAud[k[0]].nTransTime = c.nFirstTrans;
    aAud[k[2]].nTransTime = c.nLastTrans;
    setPLFades(j);
    EXPECT_EQ(aAud[k[2]].nFadeOutTime, c.nLoopFade) << c.nFirstTrans << "/" << c.nLastTrans;
    EXPECT_EQ(aAud[k[2]].nCurrFadeOutTime, c.nLoopFade) << c.nFirstTrans << "/" << c.nLastTrans;
    EXPECT_EQ(aAud[k[0]].nFadeInTime, c.nLoopFade) << c.nFirstTrans << "/" << c.nLastTrans;
    EXPECT_EQ(aAud[k[0]].nCurrFadeInTime, c.nLoopFade) << c.nFirstTrans << "/" << c.nLastTrans;
    setPLFades(j);  // worked out again: the same
    EXPECT_EQ(aAud[k[2]].nFadeOutTime, c.nLoopFade);
    EXPECT_EQ(aAud[k[0]].nFadeInTime, c.nLoopFade);
  }
}

// A panel's Stop on a clip of a gapless video sequence readies the clip
// after it (the first again when the sequence repeats) at that clip's own
// start: a clip whose Start At skips its opening does not wait at the
// opening it skips.
TEST_F(PlayOrder, TheClipAfterAStoppedOneOfAGaplessSequenceWaitsAtItsStartAt) {
  for (const bool bRepeat : {false, true}) {
    SCOPED_TRACE(bRepeat ? "repeating, from the last clip" : "from the first clip");
    jixtest::emptyRecords(20);
    const int j = addList("A", {3000, 3000});
    generatePlayOrder(j, true);
    aSub[j].bVideoRepeat = bRepeat;
    const std::vector<int> k = playOrder(j);
    const int nNext = bRepeat ? k[0] : k[1];
    tyAud& a = aAud[nNext];
    a.nFileFormat = JIX_FORMAT_VIDEO;
    a.nAbsStartAt = a.nAbsMin = 2000;
    a.nRelStartAt = 0;
    a.nRelFilePos = 700;
    reposAtNextAud(bRepeat ? k[1] : k[0]);
    EXPECT_EQ(a.nRelFilePos, 0) << "the clip waits where its Start At puts it";
    EXPECT_EQ(a.nCuePos, 0);
    EXPECT_TRUE(a.bPlayFromPos);
  }
}

}  // namespace
