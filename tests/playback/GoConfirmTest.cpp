// Moving a whole cue from one state to another: the cue, its sub-cues in the
// old state, and the items of the item types with them.
#include <gtest/gtest.h>

#include "EmptyRecords.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/GoControl.h"

namespace {

constexpr int RDY = JIX_CUE_STATE_READY, WAIT = JIX_CUE_STATE_WAITING_FOR_CONFIRM, DONE = JIX_CUE_STATE_COMPLETED,
              ERR = JIX_CUE_STATE_ERROR;

class WholeCueState : public ::testing::Test {
protected:
  // Cue 1: sub-cue 1 (audio file) with items 1 and 2, sub-cue 2 (memo),
  // sub-cue 3 (playlist) with item 3; states as given.
  void SetUp() override {
    jixtest::emptyRecords(8);
    gnLastCue = 1;
    gnLastSub = 3;
    gnLastAud = 3;
    aCue[1].nFirstSubIndex = 1;
    aCue[1].nCueState = RDY;
    for (int j = 1; j <= 3; j++) {
      aSub[j].nCueIndex = 1;
      aSub[j].nNextSubIndex = j < 3 ? j + 1 : -1;
      aSub[j].nSubState = RDY;
    }
    aSub[1].bSubTypeF = true;
    aSub[1].nFirstAudIndex = 1;
    aSub[2].bSubTypeE = true;
    aSub[2].nFirstAudIndex = -1;
    aSub[3].bSubTypeP = true;
    aSub[3].nFirstAudIndex = 3;
    aAud[1].nNextAudIndex = 2;
    aAud[2].nNextAudIndex = -1;
    aAud[3].nNextAudIndex = -1;
    for (int k = 1; k <= 3; k++) aAud[k].nAudState = RDY;
  }
};

TEST_F(WholeCueState, MovesTheCueItsSubCuesAndTheirItemsThatAreInTheOldState) {
  aSub[3].nSubState = DONE;
  aAud[2].nAudState = ERR;
  setWholeCueState(1, RDY, WAIT);
  EXPECT_EQ(aCue[1].nCueState, WAIT);
  EXPECT_EQ(aSub[1].nSubState, WAIT);
  EXPECT_EQ(aAud[1].nAudState, WAIT);
  EXPECT_EQ(aAud[2].nAudState, ERR) << "an item in another state stays";
  EXPECT_EQ(aSub[2].nSubState, WAIT);
  EXPECT_EQ(aSub[3].nSubState, DONE) << "a sub-cue in another state stays";
  EXPECT_EQ(aAud[3].nAudState, RDY) << "with its items";
}

TEST_F(WholeCueState, DoesNothingWhenTheCueIsNotInTheOldStateOrIsNoCue) {
  aCue[1].nCueState = DONE;
  setWholeCueState(1, RDY, WAIT);
  setWholeCueState(0, RDY, WAIT);
  setWholeCueState(2, RDY, WAIT);
  EXPECT_EQ(aCue[1].nCueState, DONE);
  EXPECT_EQ(aSub[1].nSubState, RDY);
  EXPECT_EQ(aAud[1].nAudState, RDY);
}

}  // namespace
