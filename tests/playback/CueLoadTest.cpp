// Loading one cue on the records: a playlist that is not playing starts its
// next run from the top of its play order.
#include <gtest/gtest.h>

#include "EmptyRecords.h"
#include "model/CueCommon.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "startup/Globals.h"

namespace {

constexpr int kReady = JIX_CUE_STATE_READY, kReady2 = JIX_CUE_STATE_PL_READY;

class CueLoad : public ::testing::Test {
protected:
  void SetUp() override {
    gnThreadNo = JIX_THREAD_MAIN;
    jixtest::emptyRecords(10);
    gnHighlightedCue = -1;
  }
  void TearDown() override {
    jixtest::emptyRecords(10);
    gnThreadNo = 0;
  }
};

// A playlist whose last run was faded out and ended on its second item:
// once loaded it reads as ready from its first item, and no mark of that
// fade holds back its next run.
TEST_F(CueLoad, APlaylistLoadedAgainStartsFromTheTopOfItsPlayOrder) {
  const int c = ++gnLastCue;
  gnCueEnd = gnLastCue + 1;
  aCue[c].sCue = "Q1";
  aCue[c].bCueCurrentlyEnabled = true;
  const int j = ++gnLastSub;
  tySub& s = aSub[j];
  s.nCueIndex = c;
  s.sSubType = "P";
  s.bSubTypeP = s.bSubTypeAorP = s.bSubTypeForP = s.bSubTypeHasAuds = true;
  s.nSubState = kReady;
  aCue[c].nFirstSubIndex = j;
  int nPrev = -1;
  for (int n = 1; n <= 2; n++) {
    const int k = ++gnLastAud;
    tyAud& a = aAud[k];
    a.nCueIndex = c;
    a.nSubIndex = j;
    a.nAudNo = a.nPlayNo = n;
    a.bAudTypeP = a.bAudTypeAorP = true;
    a.nAudState = n == 1 ? kReady : kReady2;
    a.nCueDuration = 1000;
    a.nPrevAudIndex = a.nPrevPlayIndex = nPrev;
    if (nPrev < 0) s.nFirstAudIndex = s.nFirstPlayIndex = k;
    else aAud[nPrev].nNextAudIndex = aAud[nPrev].nNextPlayIndex = k;
    nPrev = k;
  }
  s.nLastPlayIndex = nPrev;
  s.nAudCount = 2;
  s.sPlayOrder = "1-2";
  s.nCurrPlayIndex = nPrev;
  s.bStopOrFadeRequested = true;

  loadOneCue(c);
  setCueState(c);
  EXPECT_EQ(s.nCurrPlayIndex, s.nFirstPlayIndex);
  EXPECT_FALSE(s.bStopOrFadeRequested);
  EXPECT_EQ(s.nSubState, kReady);
  EXPECT_EQ(aCue[c].nCueState, kReady);
}

}  // namespace
