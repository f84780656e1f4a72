// A level change on a playing video's sound, on the records: the change
// moves the sub-cue's level, which the video plays scaled by its relative
// level, so it starts from the sub-cue's level as it stands.
#include <gtest/gtest.h>

#include <string>

#include "EmptyRecords.h"
#include "audio/AudLevels.h"
#include "common/Levels.h"
#include "model/CueCommon.h"
#include "platform/sys/Sys.h"
#include "playback/CuePlay.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "playback/sam.h"
#include "startup/Globals.h"

namespace {

int64_t gqClock = 100000;
int64_t testClock() { return gqClock; }

class LevelChangeStart : public ::testing::Test {
 protected:
  void SetUp() override {
    gnThreadNo = JIX_THREAD_MAIN;
    sysSetMillisecondClock(testClock);
    gqTimeNow = gqClock = 100000;
    jixtest::emptyRecords(8);
    gbInitialising = false;
    samInit();
  }
  void TearDown() override {
    samInit();
    gbInitialising = true;
    gnLastCue = gnLastSub = gnLastAud = 0;
    gnCueEnd = 1;
    sysSetMillisecondClock(nullptr);
  }
  static int addCue(const std::string& sLabel) {
    const int i = ++gnLastCue;
    gnCueEnd = gnLastCue + 1;
    aCue[i].sCue = sLabel;
    aCue[i].nCueState = JIX_CUE_STATE_PLAYING;
    return i;
  }
  static int addSub(int c, const std::string& sType) {
    const int j = ++gnLastSub;
    tySub& s = aSub[j];
    s.bExists = true;
    s.sCue = aCue[c].sCue;
    s.nCueIndex = c;
    s.sSubType = sType;
    s.bSubTypeA = sType == "A";
    s.bSubTypeL = sType == "L";
    s.nSubNo = 1;
    aCue[c].nFirstSubIndex = j;
    return j;
  }
  // A straight two-second change in a cue of its own on sub-cue t of cue c,
  // on device 0 only.
  static int addChange(int c, int t) {
    const int q = addCue("Q" + std::to_string(gnLastCue + 1));
    aCue[q].nCueState = JIX_CUE_STATE_READY;
    const int l = addSub(q, "L");
    tySub& rChange = aSub[l];
    rChange.nSubState = JIX_CUE_STATE_READY;
    rChange.nLCCuePtr = c;
    rChange.nLCSubPtr = t;
    rChange.bLCInclude.fill(false);
    rChange.bLCInclude[0] = true;
    rChange.nLCTime[0] = 2000;
    rChange.nLCType = JIX_FADE_LIN;
    return l;
  }
  // Plays change l, its clock started now; the status check's call for it.
  static tyStatusCheckCall playChange(int l) {
    playSubTypeL(l, 0);
    tySub& rChange = aSub[l];
    rChange.qTimeSubStarted = gqTimeNow.load();
    rChange.bTimeSubStartedSet = true;
    rChange.nSubTotalTimeOnPause = 0;
    tyStatusCheckCall call;
    call.nCue = rChange.nCueIndex;
    call.nSub = l;
    return call;
  }
};

TEST_F(LevelChangeStart, AVideosChangeStartsFromTheSubCuesLevelNotItsItemsScaledOne) {
  const int q1 = addCue("Q1");
  const int v = addSub(q1, "A");
  tySub& rVideo = aSub[v];
  rVideo.nSubState = JIX_CUE_STATE_PLAYING;
  rVideo.fPLMastBVLevel[0] = rVideo.fPLCurrBVLevel[0] = 0.5f;
  const int k = ++gnLastAud;
  tyAud& a = aAud[k];
  a.bExists = true;
  a.bAudTypeA = true;
  a.nSubIndex = v;
  a.nCueIndex = q1;
  a.nAudState = JIX_CUE_STATE_PLAYING;
  a.fRelLevel = 50.0f;
  // The video plays the sub-cue's level at half.
  a.fCurrLevel[0] = a.fCurrTotalLevel[0] = a.fBVLevel[0] = 0.25f;
  rVideo.nFirstAudIndex = rVideo.nFirstPlayIndex = k;

  const int l = addChange(q1, v);
  tySub& rChange = aSub[l];
  rChange.nLCAudPtr = k;
  rChange.bLCTargetIsA = true;
  rChange.nLCAbsRel = 0;
  rChange.fLCReqdLevel[0] = 0.125f;

  tyStatusCheckCall call = playChange(l);
  ASSERT_EQ(rChange.nSubState, JIX_CUE_STATE_CHANGING_LEVEL);
  statusCheckLevelChangeSub(call);
  // A pass's worth of the straight curve may already have gone by.
  EXPECT_NEAR(rVideo.fPLCurrBVLevel[0], 0.5f, 0.02f) << "no jump as the change starts";
  EXPECT_NEAR(a.fBaseLevel[0], 0.25f, 0.01f) << "the video still at half the sub-cue's level";

  gqTimeNow = gqClock = 101000;
  statusCheckLevelChangeSub(call);
  EXPECT_NEAR(rVideo.fPLCurrBVLevel[0], (0.5f + 0.125f) / 2.0f, 0.02f) << "half way along the straight curve";
}

// A relative change on a playlist moves the list's level by its dB from
// where the list stands, on the devices it includes. Items of the list
// that wait their turn are worked out on every pass too; that must leave
// the list's level where the change put it, for the next change to start
// from, and leave alone a device the change does not include.
TEST_F(LevelChangeStart, ARelativeChangeOnAPlaylistLeavesTheListAtItsNewLevel) {
  const int q1 = addCue("Q1");
  const int p = addSub(q1, "P");
  tySub& rList = aSub[p];
  rList.bSubTypeP = true;
  rList.nSubState = JIX_CUE_STATE_PLAYING;
  rList.sPLLogicalDev[0] = "Front";
  rList.sPLLogicalDev[1] = "Rear";
  rList.fPLMastBVLevel[0] = rList.fPLCurrBVLevel[0] = 0.25f;
  rList.fPLMastBVLevel[1] = rList.fPLCurrBVLevel[1] = 0.5f;
  int aItem[2] = {0, 0};
  for (int i = 0; i < 2; i++) {
    const int k = ++gnLastAud;
    aItem[i] = k;
    tyAud& a = aAud[k];
    a.bExists = true;
    a.bAudTypeP = true;
    a.nSubIndex = p;
    a.nCueIndex = q1;
    a.nAudState = i == 0 ? JIX_CUE_STATE_PLAYING : JIX_CUE_STATE_PL_READY;
    a.fRelLevel = 100.0f;
    for (int d = 0; d < 2; d++) a.fBaseLevel[d] = a.fCurrLevel[d] = a.fBVLevel[d] = rList.fPLCurrBVLevel[d];
  }
  rList.nFirstAudIndex = rList.nFirstPlayIndex = aItem[0];
  aAud[aItem[0]].nNextPlayIndex = aItem[1];
  aAud[aItem[1]].nPrevPlayIndex = aItem[0];
  aAud[aItem[1]].nNextPlayIndex = -1;

  const int l = addChange(q1, p);
  tySub& rChange = aSub[l];
  rChange.bLCTargetIsP = true;
  rChange.nLCAbsRel = 1;
  rChange.sLCReqdDBLevel[0] = "+6";
  rChange.fLCReqdLevel[0] = dbStringToLevel("+6");  // the factor a relative change holds
  // A device the change leaves out keeps whatever its fields hold.
  rChange.fLCReqdLevel[1] = 0.0f;
  rChange.nLCTime[1] = 2000;

  tyStatusCheckCall call = playChange(l);
  ASSERT_EQ(rChange.nSubState, JIX_CUE_STATE_CHANGING_LEVEL);
  const float fUp = dbSingleToLevel(6.0f);
  gqTimeNow = gqClock = 101000;
  statusCheckLevelChangeSub(call);
  EXPECT_NEAR(rList.fPLCurrBVLevel[0], 0.25f * (1.0f + fUp) / 2.0f, 0.02f) << "half way up by 6 dB";
  EXPECT_NEAR(rList.fPLCurrBVLevel[1], 0.5f, 1e-6f) << "a device the change leaves out";
  EXPECT_NEAR(calcPLLevel(aItem[1], 1), 0.5f, 1e-6f) << "the waiting item on the device left out";

  gqTimeNow = gqClock = 103000;
  statusCheckLevelChangeSub(call);
  EXPECT_NEAR(rList.fPLCurrBVLevel[0], 0.25f * fUp, 0.01f) << "6 dB above where the list stood, not 6 dB itself";
  EXPECT_NEAR(rList.fPLCurrBVLevel[1], 0.5f, 1e-6f) << "a device the change leaves out";
  for (int k : aItem) {
    EXPECT_NEAR(aAud[k].fBaseLevel[0], 0.25f * fUp, 0.01f) << "item " << k;
    EXPECT_NEAR(aAud[k].fBaseLevel[1], 0.5f, 1e-6f) << "item " << k;
  }
}

}  // namespace
