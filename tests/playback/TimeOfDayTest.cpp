// Arming time-of-day cues on records built by hand, at a wall-clock time the
// test sets: the cases a production file cannot hold, and when the daily
// reset is watched for.
#include <gtest/gtest.h>

#include <string>

#include "EmptyRecords.h"
#include "mainwin/ShowWindows.h"
#include "model/CueCommon.h"
#include "platform/sys/Sys.h"
#include "playback/GoControl.h"
#include "playback/StopAll.h"
#include "playback/Threads.h"
#include "playback/TimeOfDay.h"
#include "startup/CommonText.h"
#include "startup/Globals.h"
#include "startup/Lang.h"

namespace {

constexpr int kReady = JIX_CUE_STATE_READY, kCompleted = JIX_CUE_STATE_COMPLETED;

class TimeOfDay : public ::testing::Test {
protected:
  void SetUp() override {
    loadENUS();
    loadCommonText();  // "Manual" as the operator reads it
    jixtest::emptyRecords(10);
    grProd = tyProd{};
    grProd.sTimeProfile[0] = "Show";
    grProd.sDefaultTimeProfile = "Show";
    grProd.nResetTOD = 3600;
    gsCurrTimeProfile.clear();
    gnThreadNo = JIX_THREAD_MAIN;
    sysSetWallClock([] { return int64_t{1710493200000}; });  // 2024-03-15 09:00:00
  }
  void TearDown() override {
    sysSetWallClock(nullptr);
    gbStoppingEverything = false;
    gbDailyResetArmed = false;
    gnThreadNo = 0;
    jixtest::emptyRecords(10);
  }
  // A ready time-of-day cue with an audio-file sub-cue of one item.
  static int addTimeCue(const std::string& sProfile, const std::string& sStart) {
    const int i = ++gnLastCue;
    gnCueEnd = gnLastCue + 1;
    tyCue& c = aCue[i];
    c.sCue = "Q" + std::to_string(i);
    c.nActivationMethod = c.nActivationMethodReqd = JIX_ACT_TIME;
    c.bCueCurrentlyEnabled = true;
    c.sACTimeProfile[0] = sProfile;
    c.sACTimeStart[0] = sStart;
    const int j = ++gnLastSub;
    tySub& s = aSub[j];
    s.nCueIndex = i;
    s.sSubType = "F";
    s.bSubTypeF = s.bSubTypeAorF = s.bSubTypeHasAuds = true;
    c.nFirstSubIndex = j;
    const int k = ++gnLastAud;
    tyAud& a = aAud[k];
    a.nCueIndex = i;
    a.nSubIndex = j;
    a.nFileFormat = 1;
    a.bAudTypeF = true;
    s.nFirstAudIndex = s.nFirstPlayIndex = k;
    s.nAudCount = 1;
    a.nAudState = s.nSubState = c.nCueState = kReady;
    return i;
  }
};

// An empty start under the cue's profile counts as long past (a hand-made
// file can hold it; the editor and the writer leave none).
// Every sub-cue of a cue so completed ends, those without items as well.
TEST_F(TimeOfDay, AnEmptyStartUnderTheProfileCompletesTheCue) {
  const int q = addTimeCue("Show", "");
  const int nMemo = ++gnLastSub;
  aSub[nMemo].nCueIndex = q;
  aSub[nMemo].sSubType = "E";
  aSub[nMemo].bSubTypeE = true;
  aSub[nMemo].nSubState = kReady;
  aSub[1].nNextSubIndex = nMemo;
  aSub[nMemo].nPrevSubIndex = 1;
  setTimeBasedCues(q);
  EXPECT_EQ(aCue[q].nCueState, kCompleted);
  EXPECT_EQ(aSub[1].nSubState, kCompleted);
  EXPECT_EQ(aSub[nMemo].nSubState, kCompleted);
  EXPECT_TRUE(aCue[q].bTimeCueEndedSet);
}

// While everything is being stopped a late cue is never marked completed.
TEST_F(TimeOfDay, ArmingDuringAStopOfEverythingLeavesALateCueAsItWas) {
  const int q = addTimeCue("Show", "08:00:00");
  gbStoppingEverything = true;
  setTimeBasedCues(q);
  EXPECT_EQ(aCue[q].nCueState, kReady);
  gbStoppingEverything = false;
  setTimeBasedCues(q);
  EXPECT_EQ(aCue[q].nCueState, kCompleted);
}

// A current profile the production does not name gives way to its default.
TEST_F(TimeOfDay, AnUnnamedCurrentProfileFallsBackToTheDefault) {
  const int q = addTimeCue("Show", "10:00:00");
  gsCurrTimeProfile = "Gone";
  setTimeBasedCues(-1);
  EXPECT_EQ(gsCurrTimeProfile, "Show");
  EXPECT_EQ(aCue[q].nCueState, kReady);
  EXPECT_EQ(aCue[q].sCurrTimeOfDay, "10:00:00");
  EXPECT_EQ(aCue[q].nTODStartDate, 1710493200 + 3600);
}

// A cue takes its start under the profile in force whatever the letter case
// of the name it holds (cues imported from a production that wrote it
// otherwise), as the cue editor shows it; the daily reset is watched for it.
TEST_F(TimeOfDay, ACuesProfileNameIsMatchedWithoutRegardToLetterCase) {
  for (const char* sHeld : {"Show", "show", "SHOW"}) {
    SCOPED_TRACE(sHeld);
    jixtest::emptyRecords(10);
    gsCurrTimeProfile.clear();
    gbDailyResetArmed = false;
    const int q = addTimeCue(sHeld, "10:00:00");
    setTimeBasedCues(-1);
    EXPECT_EQ(aCue[q].nCueState, kReady);
    EXPECT_EQ(aCue[q].sCurrTimeOfDay, "10:00:00");
    EXPECT_EQ(aCue[q].nTODStartDate, 1710493200 + 3600);
    EXPECT_TRUE(gbDailyResetArmed);
  }
}

// Another profile chosen, under which a set-aside cue has a time: the cue is
// taken back and waits for it, with no end marked (an end would start the
// cues that follow it); the profile it has no time under sets it aside again.
TEST_F(TimeOfDay, ACueTakenBackByAnotherProfileIsNotMarkedEnded) {
  grProd.sTimeProfile[1] = "Late";
  const int q = addTimeCue("Late", "10:00:00");
  setTimeBasedCues(-1);
  ASSERT_EQ(aCue[q].nCueState, JIX_CUE_STATE_IGNORED) << "no time under Show";
  gsCurrTimeProfile = "Late";
  setTimeBasedCues(-1);
  EXPECT_LE(aCue[q].nCueState, kReady);
  EXPECT_FALSE(aCue[q].bTimeCueEndedSet);
  EXPECT_FALSE(aCue[q].bEndedSinceLastPlay);
  EXPECT_EQ(aCue[q].nTODStartDate, 1710493200 + 3600);
  gsCurrTimeProfile = "Show";
  setTimeBasedCues(-1);
  EXPECT_EQ(aCue[q].nCueState, JIX_CUE_STATE_IGNORED);
}

// A cue counting down to its time under one profile when the operator
// chooses another: the countdown is taken back and the cue waits for its
// time under the new profile (none: set aside), rather than starting at
// the old profile's time.
TEST_F(TimeOfDay, ACountdownGivesWayToTheTimeOfAnotherProfileChosen) {
  grProd.sTimeProfile[1] = "Late";
  struct {
    const char* sName;
    const char* sLateStart;  // nullptr: no time under Late
    int nState;
  } kCases[] = {{"TimedLater", "10:00:00", kReady}, {"NotTimed", nullptr, JIX_CUE_STATE_IGNORED}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.sName);
    jixtest::emptyRecords(10);
    gsCurrTimeProfile = "Show";
    const int q = addTimeCue("Show", "09:00:30");
    if (k.sLateStart) {
      aCue[q].sACTimeProfile[1] = "Late";
      aCue[q].sACTimeStart[1] = k.sLateStart;
    }
    setTimeBasedCues(-1);
    ASSERT_EQ(aCue[q].nTODStartDate, 1710493200 + 30);
    // What the status check leaves once the start is under a minute away.
    tyCue& c = aCue[q];
    c.qTimeToStartCue = sysMilliseconds() + 30000;
    c.bTimeToStartCueSet = true;
    aAud[1].nAudState = JIX_CUE_STATE_COUNTDOWN_TO_START;
    setCueState(q);
    ASSERT_EQ(c.nCueState, JIX_CUE_STATE_COUNTDOWN_TO_START);
    gsCurrTimeProfile = "Late";
    WTP_changeTimeProfile();
    EXPECT_EQ(c.nCueState, k.nState);
    EXPECT_NE(aAud[1].nAudState, JIX_CUE_STATE_COUNTDOWN_TO_START);
    EXPECT_FALSE(c.bTimeToStartCueSet);
    if (k.sLateStart) {
      EXPECT_EQ(c.nTODStartDate, 1710493200 + 3600);
    }
  }
}

struct tyResetCase {
  const char* sName;
  int nResetTOD;
  const char* sStart;
  bool bCueEnabled;
  bool bArmed;
};
void PrintTo(const tyResetCase& c, std::ostream* os) { *os << c.sName; }

class TimeOfDayReset : public TimeOfDay, public ::testing::WithParamInterface<tyResetCase> {};

// The daily reset is watched for only with a reset time and a time-of-day
// cue, switched on, that has a time (not "Manual") under the current profile.
TEST_P(TimeOfDayReset, IsWatchedForOnlyWhenACueHasATimeToday) {
  const tyResetCase& t = GetParam();
  grProd.nResetTOD = t.nResetTOD;
  const int q = addTimeCue("Show", t.sStart);
  aCue[q].bCueCurrentlyEnabled = t.bCueEnabled;
  setTimeBasedCues(-1);
  EXPECT_EQ(gbDailyResetArmed.load(), t.bArmed);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeOfDayReset,
                         ::testing::Values(tyResetCase{"Timed", 3600, "10:00:00", true, true},
                                           tyResetCase{"NoResetTime", -1, "10:00:00", true, false},
                                           tyResetCase{"Manual", 3600, "Manual", true, false},
                                           tyResetCase{"SwitchedOff", 3600, "10:00:00", false, false}),
                         [](const auto& info) { return std::string(info.param.sName); });

}  // namespace
