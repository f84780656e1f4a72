// The start of a level change, on the records: on a playing video's sound
// the change moves the sub-cue's level, which the video plays scaled by its
// relative level, so it starts from the sub-cue's level as it stands; a
// relative change is bounded to the production's maximum and to silence; a
// later change takes over the devices it includes from an earlier one; a
// change on a target that has ended ends at once; a change held while a
// live input fades out leaves the fade-out's shown levels alone; and a
// change holds while its cue is paused and counts its time from its start.
#include <gtest/gtest.h>

#include <string>

#include "EmptyRecords.h"
#include "audio/AudLevels.h"
#include "common/Levels.h"
#include "model/CueCommon.h"
#include "platform/sys/Sys.h"
#include "playback/CuePlay.h"
#include "playback/CueStop.h"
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
  // The straight change of list p's device 0 from 0.5 to 0.1.
  static int addChangeToATenth(int p) {
    const int l = addChange(aSub[p].nCueIndex, p);
    aSub[l].bLCTargetIsP = true;
    aSub[l].nLCAbsRel = 0;
    aSub[l].fLCReqdLevel[0] = 0.1f;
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

// A playing playlist in cue Q1 on two devices, both at level fLevel.
int addPlayingList(float fLevel) {
  const int q1 = ++gnLastCue;
  gnCueEnd = gnLastCue + 1;
  aCue[q1].sCue = "Q1";
  aCue[q1].nCueState = JIX_CUE_STATE_PLAYING;
  const int p = ++gnLastSub;
  tySub& rList = aSub[p];
  rList.bExists = rList.bSubTypeP = true;
  rList.sSubType = "P";
  rList.nCueIndex = q1;
  rList.nSubNo = 1;
  aCue[q1].nFirstSubIndex = p;
  rList.nSubState = JIX_CUE_STATE_PLAYING;
  for (int d = 0; d < 2; d++) {
    rList.sPLLogicalDev[d] = d == 0 ? "Front" : "Rear";
    rList.fPLMastBVLevel[d] = rList.fPLCurrBVLevel[d] = fLevel;
  }
  return p;
}

// The relative change's new level from where the list stands, bounded to
// the production's maximum and to silence.
TEST_F(LevelChangeStart, ARelativeChangeIsBoundedToTheMaximumAndToSilence) {
  const float fSavedMax = gfMaxBVLevel;
  gfMaxBVLevel = 1.0f;
  struct tyCase { const char* sChange; float fFrom; float fExpected; };
  const tyCase aCase[] = {
      {"-6", 1.0f, dbSingleToLevel(-6.0f)},
      {"+6", 1.0f, 1.0f},
      {"-80", 1.0f, 0.0f},
      {"-3", dbSingleToLevel(-6.0f), dbSingleToLevel(-9.0f)},
  };
  for (const tyCase& c : aCase) {
    jixtest::emptyRecords(8);
    samInit();
    const int p = addPlayingList(c.fFrom);
    const int l = addChange(aSub[p].nCueIndex, p);
    tySub& rChange = aSub[l];
    rChange.bLCTargetIsP = true;
    rChange.nLCAbsRel = 1;
    rChange.sLCReqdDBLevel[0] = c.sChange;
    playChange(l);
    EXPECT_NEAR(rChange.fLCNewLevel[0], c.fExpected, 1e-4f) << c.sChange << " from " << c.fFrom;
  }
  gfMaxBVLevel = fSavedMax;
}

// A later change on the same list takes over the devices it includes; an
// earlier one left with none ends.
TEST_F(LevelChangeStart, ALaterChangeTakesOverTheDevicesItIncludes) {
  for (const bool bSecondTakesBoth : {false, true}) {
    jixtest::emptyRecords(8);
    samInit();
    const int p = addPlayingList(0.5f);
    const int c = aSub[p].nCueIndex;
    const int l1 = addChange(c, p), l2 = addChange(c, p);
    for (int l : {l1, l2}) {
      aSub[l].bLCTargetIsP = true;
      aSub[l].nLCAbsRel = 0;
      aSub[l].fLCReqdLevel[0] = aSub[l].fLCReqdLevel[1] = 0.25f;
      aSub[l].nLCTime[1] = 2000;
    }
    aSub[l1].bLCInclude[1] = true;
    aSub[l2].bLCInclude[1] = bSecondTakesBoth;
    playChange(l1);
    ASSERT_EQ(aSub[l1].nSubState, JIX_CUE_STATE_CHANGING_LEVEL);
    playChange(l2);
    EXPECT_FALSE(aSub[l1].bLCDevInEffect[0]) << bSecondTakesBoth;
    EXPECT_EQ(aSub[l1].bLCDevInEffect[1], !bSecondTakesBoth);
    EXPECT_EQ(aSub[l1].nSubState, bSecondTakesBoth ? JIX_CUE_STATE_COMPLETED : JIX_CUE_STATE_CHANGING_LEVEL);
    EXPECT_EQ(aSub[l2].nSubState, JIX_CUE_STATE_CHANGING_LEVEL);
  }
}

// A change on a list that has ended moves nothing and ends at once: ready
// again in a hotkey cue, completed otherwise.
TEST_F(LevelChangeStart, AChangeOnAnEndedTargetEndsAtOnce) {
  for (const bool bHotkey : {false, true}) {
    jixtest::emptyRecords(8);
    samInit();
    const int p = addPlayingList(0.5f);
    aSub[p].nSubState = JIX_CUE_STATE_COMPLETED;
    aCue[aSub[p].nCueIndex].nCueState = JIX_CUE_STATE_COMPLETED;
    const int l = addChange(aSub[p].nCueIndex, p);
    tySub& rChange = aSub[l];
    rChange.bLCTargetIsP = true;
    rChange.fLCReqdLevel[0] = 0.1f;
    rChange.bHotkey = aCue[rChange.nCueIndex].bHotkey = bHotkey;
    playChange(l);
    EXPECT_EQ(rChange.nSubState, bHotkey ? JIX_CUE_STATE_READY : JIX_CUE_STATE_COMPLETED) << bHotkey;
    EXPECT_NEAR(aSub[p].fPLCurrBVLevel[0], 0.5f, 1e-6f) << bHotkey;
  }
}

// The audio server fades a live input out, and the fade-out's levels feed
// the displays: a change on the input, held while the input fades, leaves
// them alone, as it leaves an audio file's; it still sets them while the
// input plays.
TEST_F(LevelChangeStart, AChangeLeavesALiveInputFadingOutToItsFade) {
  const int q1 = addCue("Q1");
  const int j = addSub(q1, "I");
  tySub& rInput = aSub[j];
  rInput.bSubTypeI = true;
  rInput.nSubState = JIX_CUE_STATE_PLAYING;
  const int k = ++gnLastAud;
  tyAud& a = aAud[k];
  a.bExists = a.bAudTypeI = a.bLiveInput = true;
  a.nFileFormat = 5;
  a.nSubIndex = j;
  a.nCueIndex = q1;
  a.nAudState = JIX_CUE_STATE_PLAYING;
  a.sLogicalDev[0] = "Front";
  a.fTrimFactor[0] = 1.0f;
  a.fCurrLevel[0] = a.fDevReqdLevel[0] = 0.5f;
  rInput.nFirstAudIndex = rInput.nFirstPlayIndex = k;

  const int l = addChange(q1, j);
  tySub& rChange = aSub[l];
  rChange.nLCAudPtr = k;
  rChange.bLCTargetIsI = true;
  rChange.nLCAbsRel = 0;
  rChange.fLCReqdLevel[0] = 0.25f;
  tyStatusCheckCall call = playChange(l);
  ASSERT_EQ(rChange.nSubState, JIX_CUE_STATE_CHANGING_LEVEL);
  gqTimeNow = gqClock = 101000;
  statusCheckLevelChangeSub(call);
  EXPECT_NEAR(a.fCurrLevel[0], (0.5f + 0.25f) / 2.0f, 0.02f) << "half way while the input plays";

  // The input fades out; its fade-out has put the shown level lower.
  a.nAudState = JIX_CUE_STATE_FADING_OUT;
  a.fCurrLevel[0] = a.fDevReqdLevel[0] = 0.1f;
  gqTimeNow = gqClock = 101500;
  statusCheckLevelChangeSub(call);
  EXPECT_FLOAT_EQ(a.fCurrLevel[0], 0.1f) << "the fade-out's level stays";
  EXPECT_FLOAT_EQ(a.fDevReqdLevel[0], 0.1f);
  EXPECT_EQ(rChange.nSubState, JIX_CUE_STATE_CHANGING_LEVEL) << "held until the input has ended";

  rInput.nSubState = JIX_CUE_STATE_COMPLETED;
  statusCheckLevelChangeSub(call);
  EXPECT_EQ(rChange.nSubState, JIX_CUE_STATE_COMPLETED);
}

}  // namespace

// A change on a list in a hotkey cue that is stopped part way ends on the
// next pass, although the stop leaves the list ready rather than completed:
// the key plays the list again at its own level, which the rest of the old
// change leaves alone.
TEST_F(LevelChangeStart, AChangeEndsWithAHotkeyCuesListStoppedReady) {
  const int p = addPlayingList(0.5f);
  const int c = aSub[p].nCueIndex;
  tySub& rList = aSub[p];
  aCue[c].nActivationMethod = aCue[c].nActivationMethodReqd = JIX_ACT_HK_TRIGGER;
  aCue[c].bHotkey = rList.bHotkey = true;
  aCue[c].bCueCurrentlyEnabled = true;
  const int k = ++gnLastAud;
  tyAud& a = aAud[k];
  a.bExists = a.bAudTypeP = a.bAudTypeForP = a.bAudTypeAorP = true;
  a.nFileFormat = 1;
  a.nSubIndex = p;
  a.nCueIndex = c;
  a.nAudState = JIX_CUE_STATE_PLAYING;
  a.fRelLevel = 100.0f;
  a.nNextPlayIndex = -1;
  rList.nFirstAudIndex = rList.nFirstPlayIndex = rList.nLastPlayIndex = rList.nCurrPlayIndex = k;
  rList.nAudCount = 1;
  rList.bSubTypeAorP = rList.bSubTypeForP = rList.bSubTypeHasAuds = true;

  const int l = addChange(c, p);
  tySub& rChange = aSub[l];
  rChange.bLCTargetIsP = true;
  rChange.nLCAbsRel = 0;
  rChange.fLCReqdLevel[0] = 0.1f;
  rChange.nLCTime[0] = 5000;
  tyStatusCheckCall call = playChange(l);
  ASSERT_EQ(rChange.nSubState, JIX_CUE_STATE_CHANGING_LEVEL);
  gqTimeNow = gqClock = 101000;
  statusCheckLevelChangeSub(call);
  ASSERT_LT(rList.fPLCurrBVLevel[0], 0.5f) << "the change has begun";

  stopCue(c, "ALL", true, false);
  ASSERT_EQ(rList.nSubState, JIX_CUE_STATE_READY) << "a hotkey cue's list stops ready";
  gqTimeNow = gqClock = 101020;
  statusCheckLevelChangeSub(call);
  EXPECT_EQ(rChange.nSubState, JIX_CUE_STATE_COMPLETED);

  // Played again by its key at its own level.
  rList.nSubState = a.nAudState = JIX_CUE_STATE_PLAYING;
  rList.fPLCurrBVLevel[0] = 0.5f;
  gqTimeNow = gqClock = 103000;
  statusCheckLevelChangeSub(call);
  EXPECT_FLOAT_EQ(rList.fPLCurrBVLevel[0], 0.5f) << "the old change moves it no more";
}

// A change counts its time from its own start: the time its cue stood
// paused while the change still waited to begin (and was moved on by it)
// is not taken off the change once it runs.
TEST_F(LevelChangeStart, AChangeWhoseCountdownWasPausedRunsItsWholeCurveFromItsStart) {
  const int p = addPlayingList(0.5f);
  const int l = addChangeToATenth(p);
  tySub& rChange = aSub[l];
  const int q = rChange.nCueIndex;
  rChange.nRelStartTime = 1000;
  rChange.nSubState = aCue[q].nCueState = JIX_CUE_STATE_SUB_COUNTDOWN_TO_START;
  rChange.qTimeToStartSub = gqTimeNow + 1000;

  pauseCue(q, false);
  gqTimeNow = gqClock = gqClock + 3000;
  resumeCue(q);
  ASSERT_EQ(rChange.qTimeToStartSub, 104000) << "the countdown moved on by the pause";
  gqTimeNow = gqClock = rChange.qTimeToStartSub;
  playSub(l, 0, 0, 0, -1, -1, -1, 0, -1);
  ASSERT_EQ(rChange.nSubState, JIX_CUE_STATE_CHANGING_LEVEL);
  tyStatusCheckCall call;
  call.nCue = q;
  call.nSub = l;
  gqTimeNow = gqClock = gqClock + 1000;
  statusCheckLevelChangeSub(call);
  EXPECT_NEAR(aSub[p].fPLCurrBVLevel[0], (0.5f + 0.1f) / 2.0f, 0.02f) << "half way one second in";
  gqTimeNow = gqClock = gqClock + 1000;
  statusCheckLevelChangeSub(call);
  EXPECT_NEAR(aSub[p].fPLCurrBVLevel[0], 0.1f, 1e-4f) << "there at the change's time";
  EXPECT_NE(rChange.nSubState, JIX_CUE_STATE_CHANGING_LEVEL) << "ended at its time";
}

// A pause of the change's cue holds the change where it stands; the resume
// goes on from there over the rest of its time, without a jump back.
TEST_F(LevelChangeStart, APauseOfItsCueHoldsTheChangeAndTheResumeGoesOnFromThere) {
  const int p = addPlayingList(0.5f);
  const int l = addChangeToATenth(p);
  tySub& rChange = aSub[l];
  const int q = rChange.nCueIndex;
  playSub(l, 0, 0, 0, -1, -1, -1, 0, -1);
  ASSERT_EQ(rChange.nSubState, JIX_CUE_STATE_CHANGING_LEVEL);
  tyStatusCheckCall call;
  call.nCue = q;
  call.nSub = l;
  const float fQuarter = 0.5f - (0.5f - 0.1f) / 4.0f;
  gqTimeNow = gqClock = gqClock + 500;
  statusCheckLevelChangeSub(call);
  ASSERT_NEAR(aSub[p].fPLCurrBVLevel[0], fQuarter, 0.01f) << "a quarter of the way";

  pauseCue(q, false);
  gqTimeNow = gqClock = gqClock + 1000;
  statusCheckLevelChangeSub(call);
  EXPECT_NEAR(aSub[p].fPLCurrBVLevel[0], fQuarter, 0.01f) << "held while its cue is paused";
  resumeCue(q);
  statusCheckLevelChangeSub(call);
  EXPECT_NEAR(aSub[p].fPLCurrBVLevel[0], fQuarter, 0.01f) << "no jump at the resume";
  gqTimeNow = gqClock = gqClock + 500;
  statusCheckLevelChangeSub(call);
  EXPECT_NEAR(aSub[p].fPLCurrBVLevel[0], 0.3f, 0.01f) << "half way once a second has run";
  gqTimeNow = gqClock = gqClock + 1000;
  statusCheckLevelChangeSub(call);
  EXPECT_NEAR(aSub[p].fPLCurrBVLevel[0], 0.1f, 1e-4f);
  EXPECT_NE(rChange.nSubState, JIX_CUE_STATE_CHANGING_LEVEL) << "ended at its time";
}
