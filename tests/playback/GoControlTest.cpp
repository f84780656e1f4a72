// Cue states derived from sub-cues and items, the initial states that follow
// from a cue's media, the cue to go with its Go state, and the flags that
// decide what may start over an exclusive cue.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempHome.h"
#include "common/DisplayTexts.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "mainwin/ToolBar.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/sys/Sys.h"
#include "playback/sam.h"
#include "playback/StopAll.h"
#include "playback/Threads.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"

namespace {

constexpr int NL = JIX_CUE_STATE_NOT_LOADED, RDY = JIX_CUE_STATE_READY, PLAY = JIX_CUE_STATE_PLAYING,
              DONE = JIX_CUE_STATE_COMPLETED, STBY = JIX_CUE_STATE_STANDBY, ERR = JIX_CUE_STATE_ERROR,
              CD = JIX_CUE_STATE_SUB_COUNTDOWN_TO_START;

class GoControl : public ::testing::Test {
protected:
  void SetUp() override {
    loadENUS();
    setIndependantDefaults();
    aCue.ensureSize(40);
    aSub.ensureSize(40);
    aAud.ensureSize(40);
    for (int i = 0; i < 40; i++) {
      aCue[i] = grCueDef;
      aSub[i] = tySub{};
      aAud[i] = tyAud{};
    }
    gnLastCue = gnLastSub = gnLastAud = 0;
    gnCueEnd = 1;
    grProd = tyProd{};
    gnCueToGo = 0;
    gbGoInProgress = gbGoPending = false;
    gnGridClickCue = gnNonLinearCue = -1;
    gnStandbyCue = -1;
    gpfnCueStateObserver = nullptr;
  }

  int addCue(const std::string& label, int method = JIX_ACT_MAN) {
    const int i = ++gnLastCue;
    gnCueEnd = gnLastCue + 1;
    aCue[i].sCue = label;
    aCue[i].nActivationMethod = aCue[i].nActivationMethodReqd = method;
    aCue[i].bHotkey = (method & JIX_ACT_HOTKEY_BIT) != 0;
    aCue[i].bExtAct = (method & JIX_ACT_EXT_BIT) != 0;
    aCue[i].bCallable = method == JIX_ACT_CALL_CUE;
    return i;
  }
  // A sub-cue of a type appended to the cue's chain, in a given state.
  int addSub(int cue, char type, int state) {
    const int j = ++gnLastSub;
    tySub& s = aSub[j];
    s.sSubType = std::string(1, type);
    s.sCue = aCue[cue].sCue;
    s.nCueIndex = cue;
    s.nSubState = state;
    s.bSubTypeA = type == 'A';
    s.bSubTypeE = type == 'E';
    s.bSubTypeF = type == 'F';
    s.bSubTypeL = type == 'L';
    s.bSubTypeN = type == 'N';
    s.bSubTypeP = type == 'P';
    s.bSubTypeS = type == 'S';
    s.bSubTypeHasAuds = type == 'A' || type == 'F' || type == 'P';
    s.bSubTypeAorP = type == 'A' || type == 'P';
    s.bSubTypeForP = type == 'F' || type == 'P';
    int last = -1;
    for (int k = aCue[cue].nFirstSubIndex; k > 0; k = aSub[k].nNextSubIndex) last = k;
    if (last < 0)
      aCue[cue].nFirstSubIndex = j;
    else
      aSub[last].nNextSubIndex = j;
    s.nPrevSubIndex = last;
    aCue[cue].bSubTypeA |= s.bSubTypeA;
    aCue[cue].bSubTypeF |= s.bSubTypeF;
    aCue[cue].bSubTypeP |= s.bSubTypeP;
    aCue[cue].bSubTypeS |= s.bSubTypeS;
    return j;
  }
  // An exclusive cue that plays (a note, so that it holds no media itself).
  int addPlayingExclusiveCue(const std::string& label) {
    const int i = addCue(label);
    aCue[i].bExclusive = true;
    addSub(i, 'N', PLAY);
    return i;
  }
  // An item appended in file and play order.
  int addAud(int sub, int state) {
    const int k = ++gnLastAud;
    tyAud& a = aAud[k];
    a.nSubIndex = sub;
    a.nAudState = state;
    a.bAudTypeAorP = aSub[sub].bSubTypeAorP;
    int last = -1;
    for (int i = aSub[sub].nFirstAudIndex; i >= 1; i = aAud[i].nNextAudIndex) last = i;
    if (last < 0) {
      aSub[sub].nFirstAudIndex = aSub[sub].nFirstPlayIndex = aSub[sub].nCurrPlayIndex = k;
    } else {
      aAud[last].nNextAudIndex = aAud[last].nNextPlayIndex = k;
      a.nPrevAudIndex = a.nPrevPlayIndex = last;
    }
    aSub[sub].nLastPlayIndex = k;
    aSub[sub].nAudCount++;
    return k;
  }
};

// ---- setCueState

struct tyDeriveCase {
  const char* sName;
  int nMethod;
  std::vector<int> subStates;  // in chain order, sub-cues without items (type N)
  int nExpected;
};
void PrintTo(const tyDeriveCase& c, std::ostream* os) { *os << c.sName; }

class DeriveFromSubs : public GoControl, public ::testing::WithParamInterface<tyDeriveCase> {};

TEST_P(DeriveFromSubs, TheCueTakesTheStateTheRulesGive) {
  const tyDeriveCase& c = GetParam();
  const int q = addCue("Q1", c.nMethod);
  for (int s : c.subStates) addSub(q, 'R', s);  // a type that keeps its state
  setCueState(q);
  EXPECT_EQ(aCue[q].nCueState, c.nExpected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeriveFromSubs,
    ::testing::Values(tyDeriveCase{"PlayingReady", JIX_ACT_MAN, {PLAY, RDY}, PLAY},
                      tyDeriveCase{"ReadyPlaying", JIX_ACT_MAN, {RDY, PLAY}, RDY},
                      tyDeriveCase{"CompletedPlaying", JIX_ACT_MAN, {DONE, PLAY}, PLAY},
                      tyDeriveCase{"CompletedStandby", JIX_ACT_MAN, {DONE, STBY}, STBY},
                      tyDeriveCase{"AllCompleted", JIX_ACT_MAN, {DONE, DONE}, DONE},
                      tyDeriveCase{"HotkeyReadyPlaying", JIX_ACT_HK_TRIGGER, {RDY, PLAY}, PLAY},
                      tyDeriveCase{"NotLoadedReady", JIX_ACT_MAN, {NL, RDY}, RDY},
                      tyDeriveCase{"NotLoadedPlaying", JIX_ACT_MAN, {NL, PLAY}, PLAY},
                      tyDeriveCase{"NotLoadedCompleted", JIX_ACT_MAN, {NL, DONE}, DONE},
                      tyDeriveCase{"NoSubCues", JIX_ACT_MAN, {}, JIX_CUE_STATE_NOT_SET}),
    [](const auto& info) { return std::string(info.param.sName); });

// A non-linear go-to of no cue (the end of the list, or none) leaves no
// cue marked as being gone to: a later opening run would take that place
// for the cue an edit puts there.
TEST_F(GoControl, ANonLinearGoToOfNoCueLeavesNoneBeingGoneTo) {
  addCue("Q1");
  for (const int nTo : {0, -1, gnLastCue + 1}) {
    gnGoingToNonLinearCue = -1;
    goToCueNonLinear(nTo, 1);
    EXPECT_EQ(gnGoingToNonLinearCue, -1) << nTo;
  }
}

TEST_F(GoControl, AnItemInErrorMakesTheCueErrorWithItsTextEvenWhileAnotherPlays) {
  const int q = addCue("Q1");
  const int f = addSub(q, 'F', NL);
  const int k = addAud(f, ERR);
  aAud[k].sErrorMsg = "File not found: x.wav";
  addSub(q, 'N', PLAY);
  setCueState(q);
  EXPECT_EQ(aSub[f].nSubState, ERR);
  EXPECT_EQ(aCue[q].nCueState, ERR);
  EXPECT_EQ(aCue[q].sErrorMsg, "File not found: x.wav");
}

TEST_F(GoControl, APlaylistWhoseLaterItemsAreNotOpenedPlays) {
  const int q = addCue("Q1");
  const int p = addSub(q, 'P', NL);
  addAud(p, PLAY);
  addAud(p, NL);
  addAud(p, NL);
  setCueState(q);
  EXPECT_EQ(aSub[p].nSubState, PLAY);
  EXPECT_EQ(aCue[q].nCueState, PLAY);
}

TEST_F(GoControl, ACountingDownSubCueIsLeftAloneUnlessAskedAndThenHoldsItsFirstItem) {
  const int q = addCue("Q1");
  const int f = addSub(q, 'F', CD);
  const int k = addAud(f, RDY);
  setCueState(q, 0);
  EXPECT_EQ(aSub[f].nSubState, CD);
  EXPECT_EQ(aAud[k].nAudState, RDY);
  setCueState(q, 1);
  EXPECT_EQ(aSub[f].nSubState, CD);
  EXPECT_EQ(aAud[k].nAudState, CD);
}

TEST_F(GoControl, StartAndEndTimesAreTakenOncePerRun) {
  const int q = addCue("Q1");
  const int n = addSub(q, 'N', PLAY);
  setCueState(q);
  ASSERT_TRUE(aCue[q].bTimeCueStartedSet);
  const int seq = aCue[q].nCueStartSeqNo;
  setCueState(q);
  EXPECT_EQ(aCue[q].nCueStartSeqNo, seq) << "a second derivation while playing starts nothing";
  aSub[n].nSubState = DONE;
  setCueState(q);
  EXPECT_EQ(aCue[q].nCueState, DONE);
  EXPECT_TRUE(aCue[q].bTimeCueEndedSet);
  EXPECT_TRUE(aCue[q].bEndedSinceLastPlay);
  EXPECT_EQ(aCue[q].nCueStartSeqNo, seq);
}

// A cue whose first sub-cue is not loaded (one that keeps that state) while
// a later one plays is playing from its first derivation on: it takes its
// start once and is never taken for ended while it plays.
TEST_F(GoControl, ACueWhoseFirstSubCueIsNotLoadedWhileALaterOnePlaysHasStartedAndNotEnded) {
  const int q = addCue("Q1");
  addSub(q, 'R', NL);  // a type that keeps its state
  addSub(q, 'N', PLAY);
  setCueState(q);
  ASSERT_EQ(aCue[q].nCueState, PLAY);
  EXPECT_TRUE(aCue[q].bTimeCueStartedSet);
  const int seq = aCue[q].nCueStartSeqNo;
  setCueState(q);
  EXPECT_EQ(aCue[q].nCueState, PLAY);
  EXPECT_TRUE(aCue[q].bTimeCueStartedSet);
  EXPECT_EQ(aCue[q].nCueStartSeqNo, seq);
  EXPECT_FALSE(aCue[q].bTimeCueEndedSet);
  EXPECT_FALSE(aCue[q].bEndedSinceLastPlay);
}

TEST_F(GoControl, ATimeOfDayCueThatCompletesIsManualForTheRestOfTheDay) {
  const int q = addCue("Q1", JIX_ACT_TIME);
  addSub(q, 'N', DONE);
  aCue[q].nCueState = PLAY;
  setCueState(q);
  EXPECT_EQ(aCue[q].nActivationMethodReqd, JIX_ACT_MAN);
}

TEST_F(GoControl, AHotkeyCueThatCompletesIsAtOnceReadyAgain) {
  const int q = addCue("H1", JIX_ACT_HK_TRIGGER);
  const int n = addSub(q, 'N', PLAY);
  setCueState(q);
  ASSERT_EQ(aCue[q].nCueState, PLAY);
  std::vector<int> seen;
  static std::vector<int>* pSeen = nullptr;
  pSeen = &seen;
  gpfnCueStateObserver = [](int, int, int s) { pSeen->push_back(s); };
  aSub[n].nSubState = DONE;
  setCueState(q);
  gpfnCueStateObserver = nullptr;
  EXPECT_EQ(seen, (std::vector<int>{DONE, RDY}));
  EXPECT_EQ(aCue[q].nCueState, RDY);
  EXPECT_NE(aCue[q].qTimeCueLastStarted, 0) << "its start time is kept";
}

// The grid row is reloaded for a state that changed, or when the caller
// always wants it; a derivation that changes nothing queues nothing.
TEST_F(GoControl, OnlyAChangedStateOrTheCallersAskQueuesTheGridRowReload) {
  const int q = addCue("Q1");
  addSub(q, 'N', RDY);
  setCueState(q);
  auto rowReloads = [q] {
    int n = 0;
    for (const tySamRequest& r : samPendingRequests())
      if (r.nRequest == JIX_SAM_LOAD_GRID_ROW && r.nParam1 == q) n++;
    return n;
  };
  samInit();
  setCueState(q, 0, 0, 0);
  EXPECT_EQ(rowReloads(), 0) << "nothing changed";
  setCueState(q, 0, 0, 1);
  EXPECT_EQ(rowReloads(), 1) << "asked for always";
  samInit();
  aSub[aCue[q].nFirstSubIndex].nSubState = PLAY;
  setCueState(q, 0, 0, 0);
  EXPECT_EQ(rowReloads(), 1) << "READY to PLAYING";
  samInit();
}

// ---- setInitCueStates

TEST_F(GoControl, InitialStatesFollowTheMedia) {
  jixtest::TempHome home;
  const std::string there = home.path() + "/there.wav";
  std::ofstream(there) << "x";
  const int q = addCue("Q1");
  const int f = addSub(q, 'F', NL);
  const int k = addAud(f, NL);
  aAud[k].sFileName = home.path() + "/missing.wav";
  setInitCueStates(q, q, 0, 0, 0);
  EXPECT_EQ(aAud[k].nAudState, ERR);
  EXPECT_EQ(aAud[k].sErrorMsg, "File not found: " + home.path() + "/missing.wav");
  EXPECT_EQ(aCue[q].nCueState, ERR);

  aAud[k].sFileName = there;
  setInitCueStates(q, q, 0, 0, 0);
  EXPECT_EQ(aAud[k].nAudState, NL);
  EXPECT_EQ(aCue[q].nCueState, NL);

  aAud[k].nFileState = 1;
  setInitCueStates(q, q, 0, 0, 0);
  EXPECT_EQ(aAud[k].nAudState, RDY);
  EXPECT_EQ(aCue[q].nCueState, RDY);
}

TEST_F(GoControl, AnOpenPlaylistReadiesItsFirstItemAndMarksTheOthers) {
  const int q = addCue("Q1");
  const int p = addSub(q, 'P', NL);
  int k[3];
  for (int& i : k) {
    i = addAud(p, NL);
    aAud[i].nFileState = 1;
  }
  setInitCueStates(q, q, 0, 0, 0);
  EXPECT_EQ(aAud[k[0]].nAudState, RDY);
  EXPECT_EQ(aAud[k[1]].nAudState, JIX_CUE_STATE_PL_READY);
  EXPECT_EQ(aAud[k[2]].nAudState, JIX_CUE_STATE_PL_READY);
  EXPECT_EQ(aCue[q].nCueState, RDY);
}

TEST_F(GoControl, APlaceHolderItemIsReadyWithoutAFile) {
  const int q = addCue("Q1");
  const int f = addSub(q, 'F', NL);
  const int k = addAud(f, NL);
  aAud[k].bAudPlaceHolder = true;
  setInitCueStates(q, q, 0, 0, 0);
  EXPECT_EQ(aAud[k].nAudState, RDY);
}

TEST_F(GoControl, APlayingCueIsLeftAloneWhenActiveCuesAreSkipped) {
  const int q = addCue("Q1");
  const int f = addSub(q, 'F', PLAY);
  const int k = addAud(f, PLAY);
  aAud[k].nFileState = 1;
  aCue[q].nCueState = PLAY;
  setInitCueStates(q, q, 1, 0, 0);
  EXPECT_EQ(aAud[k].nAudState, PLAY);
  EXPECT_EQ(aCue[q].nCueState, PLAY);
}

TEST_F(GoControl, ATimeOfDayCueThatFiredTodayKeepsItsState) {
  const int q = addCue("Q1", JIX_ACT_TIME);
  const int f = addSub(q, 'F', DONE);
  const int k = addAud(f, DONE);
  aAud[k].nFileState = 1;
  aCue[q].nCueState = DONE;
  aCue[q].bTimeOfDayDone = true;
  setInitCueStates(q, q, 0, 0, 0);
  EXPECT_EQ(aAud[k].nAudState, DONE);
  EXPECT_EQ(aCue[q].nCueState, DONE);
}

// In the on-demand run modes a stop/fade/release aimed at a cue not loaded is
// held back as not loaded; once that cue is loaded, the re-derivation readies it.
TEST_F(GoControl, AStopFadeAimedAtACueNotLoadedWaitsForItInTheOnDemandModes) {
  struct tyCase {
    const char* sWhat;
    int nRunMode;
    bool bNonLinear;
    int nRowKind;  // 12 "sel", 11 "prev", 1 all
    int nHeld;     // the state before the target is loaded
  };
  const tyCase aCases[] = {
      {"linear mode", 0, false, 12, RDY},
      {"on demand, a chosen cue", 1, false, 12, NL},
      {"on demand, the previous cue", 1, false, 11, NL},
      {"on demand, all cues", 1, false, 1, RDY},
      {"mixed mode, a non-linear cue", 3, true, 12, NL},
      {"mixed mode, a linear cue", 3, false, 12, RDY},
  };
  for (const tyCase& c : aCases) {
    SCOPED_TRACE(c.sWhat);
    SetUp();
    grProd.nRunMode = c.nRunMode;
    const int target = addCue("Q1");
    aCue[target].nCueState = NL;
    const int q = addCue("Q2");
    aCue[q].bNonLinearCue = c.bNonLinear;
    const int s = addSub(q, 'S', NL);
    aSub[s].nSFRCueType[0] = c.nRowKind;
    aSub[s].nSFRCuePtr[0] = target;
    setInitCueStates(q, q, 0, 0, 0);
    EXPECT_EQ(aSub[s].nSubState, c.nHeld);
    EXPECT_EQ(aCue[q].nCueState, c.nHeld);
    aCue[target].nCueState = RDY;
    resetSubStatesForSFRsIfReqd();
    EXPECT_EQ(aSub[s].nSubState, RDY);
    EXPECT_EQ(aCue[q].nCueState, RDY);
  }
}

// A repositioning before a cue that still plays lets it play on, marked; the
// reset it gets when it has ended readies it and clears the mark.
TEST_F(GoControl, ACueStillPlayingWhenTheListIsRepositionedIsResetWhenItEnds) {
  int q[6] = {};
  for (int i = 1; i <= 5; i++) q[i] = addCue("Q" + std::to_string(i));
  const int n = addSub(q[5], 'N', PLAY);
  aCue[q[5]].nCueState = PLAY;
  resetInitialStateOfCue(q[5], q[5] + 1);
  EXPECT_FALSE(aCue[q[5]].bPlayingWhenRepositioned) << "a target after the cue marks nothing";
  resetInitialStateOfCue(q[5], q[3]);
  EXPECT_TRUE(aCue[q[5]].bPlayingWhenRepositioned);
  EXPECT_EQ(aCue[q[5]].nRepositionedToCue, q[3]);
  EXPECT_EQ(aCue[q[5]].nCueState, PLAY) << "it plays on";
  EXPECT_EQ(aSub[n].nSubState, PLAY);
  aSub[n].nSubState = DONE;
  aCue[q[5]].nCueState = DONE;
  resetInitialStateOfCue(q[5], aCue[q[5]].nRepositionedToCue);
  EXPECT_EQ(aSub[n].nSubState, RDY);
  EXPECT_EQ(aCue[q[5]].nCueState, RDY);
  EXPECT_EQ(aCue[q[5]].bPlayingWhenRepositioned, grCueDef.bPlayingWhenRepositioned);
  EXPECT_EQ(aCue[q[5]].nRepositionedToCue, grCueDef.nRepositionedToCue);
}

TEST_F(GoControl, ResumingAfterAPauseMovesACountdownOnByThePause) {
  const int q = addCue("Q1");
  const int f = addSub(q, 'F', CD);
  aSub[f].bCountDownPaused = true;
  aSub[f].qTimeToStartSub = 10'000;
  aSub[f].qTimeCountDownPaused = sysMilliseconds() - 4000;
  resetSubTimeToStart(f);
  EXPECT_NEAR(static_cast<double>(aSub[f].qTimeToStartSub), 14'000.0, 50.0);
  EXPECT_NEAR(aSub[f].nSubTotalTimeOnPause, 4000, 50);
}

// ---- the cue to go

TEST_F(GoControl, TheCueToGoIsTheFirstEnabledManualCueNotYetStarted) {
  const int q1 = addCue("Q1");
  addSub(q1, 'N', DONE);
  const int q2 = addCue("Q2");
  addSub(q2, 'N', RDY);
  aCue[q2].bCueCurrentlyEnabled = false;
  const int q3 = addCue("Q3", JIX_ACT_HK_TRIGGER);
  addSub(q3, 'N', RDY);
  const int q4 = addCue("Q4");
  addSub(q4, 'N', RDY);
  for (int q = 1; q <= gnLastCue; q++) setCueState(q);
  setCueToGo(1, -1);
  EXPECT_EQ(gnCueToGo, q4);
  EXPECT_EQ(gnGoButtonState, 1);
  EXPECT_TRUE(getToolBarBtnEnabled(1)) << "the Go button answers from the Go state";
}

TEST_F(GoControl, NothingLeftToGoIsTheEndOfTheList) {
  addSub(addCue("Q1"), 'N', DONE);
  setCueState(1);
  setCueToGo(1, -1);
  EXPECT_EQ(gnCueToGo, gnLastCue + 1);
  EXPECT_EQ(gnGoButtonState, 3);
  EXPECT_FALSE(getToolBarBtnEnabled(1));
}

TEST_F(GoControl, APlayingExclusiveCueDisablesGoForACueThatPlaysMedia) {
  const int q1 = addCue("Q1");
  addSub(q1, 'N', DONE);
  const int q2 = addCue("Q2");
  aCue[q2].bExclusive = true;
  addSub(q2, 'N', PLAY);
  const int q3 = addCue("Q3");
  const int f = addSub(q3, 'F', RDY);
  addAud(f, RDY);
  for (int q = 1; q <= gnLastCue; q++) setCueState(q);
  ASSERT_EQ(checkExclusiveCuePlaying(), q2);
  setCueToGo(1, -1);
  EXPECT_EQ(gnCueToGo, q3);
  EXPECT_EQ(gnGoButtonState, 2);

  // A cue that only calls a cue holding a media sub-cue is held back too.
  aSub[f].sSubType = "Q";
  aSub[f].bSubTypeQ = true;
  aSub[f].bSubTypeF = aSub[f].bSubTypeForP = aSub[f].bSubTypeHasAuds = false;
  aSub[f].nFirstAudIndex = -1;
  aSub[f].sCallCue = "q4";
  const int q4 = addCue("Q4", JIX_ACT_CALL_CUE);
  addSub(q4, 'A', RDY);
  setCueToGo(1, -1);
  EXPECT_EQ(gnGoButtonState, 2);
  aSub[aCue[q4].nFirstSubIndex].bSubTypeA = false;
  setCueToGo(1, -1);
  EXPECT_EQ(gnGoButtonState, 1) << "a called cue without media does not hold it back";
}

TEST_F(GoControl, AGoPendingWhileTheCueToGoIsWorkedOutIsDroppedWhenGoIsDisabled) {
  const int q1 = addCue("Q1");
  aCue[q1].bExclusive = true;
  addSub(q1, 'N', PLAY);
  const int q2 = addCue("Q2");
  addAud(addSub(q2, 'F', RDY), RDY);
  for (int q = 1; q <= gnLastCue; q++) setCueState(q);
  gbGoInProgress = gbGoPending = true;
  setCueToGo(1, -1);
  EXPECT_FALSE(gbGoPending);
  EXPECT_FALSE(gbGoInProgress);
  EXPECT_EQ(gnGoButtonState, 2);
  EXPECT_EQ(aCue[q2].nCueState, RDY) << "the waiting Go did not start the cue";
}

TEST_F(GoControl, FirstEnabledCueIsOneWhenEveryCueIsDisabled) {
  addCue("Q1");
  addCue("Q2");
  aCue[1].bCueCurrentlyEnabled = aCue[2].bCueCurrentlyEnabled = false;
  EXPECT_EQ(getFirstEnabledCue(), 1);
  aCue[2].bCueCurrentlyEnabled = true;
  EXPECT_EQ(getFirstEnabledCue(), 2);
}

TEST_F(GoControl, ALabelIsFoundExactlyByGoToCueLabel) {
  addSub(addCue("Q10"), 'N', RDY);
  EXPECT_EQ(goToCueLabel("q10", 1), -1);
}

// ---- Go and its double-click guard

int64_t gqTestClock = 0;
int64_t testClock() { return gqTestClock; }

class GoGuard : public GoControl {
protected:
  void SetUp() override {
    GoControl::SetUp();
    sysSetMillisecondClock(testClock);
    grGeneralOptions.nDoubleClickTime = 400;
    grGeneralOptions.bApplyTimeout = true;
    gqLastGoTime = -100000;
    gnMainThreadRequest = 0;
    // Two cues without media: Go starts the first and sets the bit that asks
    // for the next cue to go.
    addSub(addCue("Q1"), 'N', RDY);
    addSub(addCue("Q2"), 'N', RDY);
    setCueState(1);
    setCueState(2);
    setCueToGo(1, -1);
    ASSERT_EQ(gnCueToGo, 1);
  }
  void TearDown() override { sysSetMillisecondClock(nullptr); }
  void goAt(int64_t t, bool bAlways) {
    gqTestClock = t;
    goClicked(bAlways);
  }
};

TEST_F(GoGuard, ASecondGoWithinTheDoubleClickTimeIsIgnored) {
  goAt(1000, true);
  EXPECT_EQ(gqLastGoTime, 1000);
  EXPECT_TRUE(gbGoInProgress);
  EXPECT_NE(gnMainThreadRequest.load() & JIX_MTR_SET_CUE_TO_GO, 0u);
  goAt(1300, true);
  EXPECT_EQ(gqLastGoTime, 1000) << "the ignored Go leaves the time of the last one";
  EXPECT_FALSE(gbGoPending);
  goAt(1500, true);
  EXPECT_EQ(gqLastGoTime, 1500);
  EXPECT_TRUE(gbGoPending) << "accepted while the cue to go is still worked out: kept pending";
}

// A Go kept pending while the next cue to go was worked out had passed the
// double-click guard when it came: carried out once that cue is known, it
// starts it, however soon after its own press that is.
TEST_F(GoGuard, APendingGoIsCarriedOutWhenTheNextCueToGoIsKnown) {
  goAt(1000, true);
  ASSERT_EQ(aCue[1].nCueState, JIX_CUE_STATE_COMPLETED) << "the first Go started Q1";
  goAt(1500, true);
  ASSERT_TRUE(gbGoPending);
  gqTestClock = 1550;  // the main thread works out the next cue to go
  gnMainThreadRequest = 0;
  setCueToGo(1, -1);
  EXPECT_FALSE(gbGoPending);
  EXPECT_EQ(aCue[2].nCueState, JIX_CUE_STATE_COMPLETED) << "the pending Go started Q2";
  EXPECT_NE(gnMainThreadRequest.load() & JIX_MTR_SET_CUE_TO_GO, 0u);
}

// A Go kept pending and carried out by the main thread's own working out of
// the cue to go works out its own next cue to go too: left to a request the
// running service does not take for itself, the Go stayed in progress, the
// cue to go stayed on the cue just started, and the next Go only waited.
TEST_F(GoGuard, APendingGoCarriedOutByTheMainThreadServiceMovesTheGoOn) {
  addSub(addCue("Q3"), 'N', RDY);
  setCueState(3);
  gnThreadNo = JIX_THREAD_MAIN;
  goAt(1000, true);
  goAt(1500, true);
  ASSERT_TRUE(gbGoPending);
  gqTestClock = 1550;
  doMainThreadRequests();  // works out the next cue to go and carries out the pending Go
  ASSERT_EQ(aCue[2].nCueState, JIX_CUE_STATE_COMPLETED) << "the pending Go started Q2";
  EXPECT_FALSE(gbGoInProgress) << "the next cue to go is known";
  EXPECT_EQ(gnCueToGo, 3);
  EXPECT_EQ(gnGoButtonState, 1);
  doMainThreadRequests();
  goAt(2000, true);
  EXPECT_FALSE(gbGoPending) << "the next Go did not wait";
  EXPECT_EQ(aCue[3].nCueState, JIX_CUE_STATE_COMPLETED) << "the next Go started Q3";
}

TEST_F(GoGuard, WithoutApplyTimeoutOnlyTheGoKeyIsGuarded) {
  grGeneralOptions.bApplyTimeout = false;
  goAt(1000, false);
  goAt(1100, false);
  EXPECT_EQ(gqLastGoTime, 1100);
  EXPECT_TRUE(gbGoPending);
  gbGoPending = false;
  goAt(1200, true);
  EXPECT_EQ(gqLastGoTime, 1100) << "the Go key keeps the double-click time";
}

TEST_F(GoGuard, AnOutsideGoNeedsAnEnabledGoButton) {
  gnGoButtonState = 2;
  gqTestClock = 5000;
  EXPECT_EQ(goIfOK(), 0);
  EXPECT_EQ(gqLastGoTime, -100000);
  gnGoButtonState = 1;
  EXPECT_EQ(goIfOK(), 1);
  EXPECT_EQ(gqLastGoTime, 5000);
  EXPECT_FALSE(gbGoInProgress) << "the cue to go is worked out at once";
  gnGoButtonState = 1;
  gqTestClock = 5100;
  EXPECT_EQ(goIfOK(), 1) << "swallowed by the guard, still answered as enabled";
  EXPECT_EQ(gqLastGoTime, 5000);
  grGeneralOptions.bApplyTimeout = false;
  gnGoButtonState = 1;
  EXPECT_EQ(goIfOK(), 1);
  EXPECT_EQ(gqLastGoTime, 5100) << "without ApplyTimeout an outside Go is never guarded";
}

// An outside Go that comes while a Go of the main window is still working
// out the next cue to go waits for it, as a second Go of the main window
// does: it starts that next cue once it is known, where it started the
// cue just started again and the next one was passed over.
TEST_F(GoGuard, AnOutsideGoWhileTheNextCueToGoIsWorkedOutStartsThatCue) {
  grGeneralOptions.bApplyTimeout = false;
  goAt(1000, false);
  ASSERT_EQ(aCue[1].nCueState, JIX_CUE_STATE_COMPLETED) << "the main window's Go started Q1";
  ASSERT_TRUE(gbGoInProgress);
  gnGoButtonState = 1;
  gqTestClock = 1010;
  EXPECT_EQ(goIfOK(), 1);
  EXPECT_EQ(aCue[2].nCueState, JIX_CUE_STATE_READY) << "not before the next cue to go is known";
  EXPECT_TRUE(gbGoPending);
  gnMainThreadRequest = 0;
  setCueToGo(1, -1);  // the main thread works out the next cue to go
  EXPECT_FALSE(gbGoPending);
  EXPECT_EQ(aCue[2].nCueState, JIX_CUE_STATE_COMPLETED) << "the outside Go started Q2";
}

TEST_F(GoGuard, AtTheEndOfTheListGoDoesNothing) {
  gnCueToGo = gnCueEnd;
  gnGridClickCue = 1;
  goAt(1000, true);
  EXPECT_FALSE(gbGoInProgress);
  EXPECT_EQ(gnGridClickCue, 1);
  EXPECT_EQ(gnMainThreadRequest.load() & JIX_MTR_SET_CUE_TO_GO, 0u);
}

// ---- flags for exclusive cues and the run modes

TEST_F(GoControl, WhatMayPlayOverAnExclusiveCue) {
  const int hk = addCue("H1", JIX_ACT_HK_TRIGGER);
  addSub(hk, 'F', RDY);
  setGoOkIfExclPlaying(hk);
  EXPECT_TRUE(aCue[hk].bGoOkIfExclPlaying);
  const int man = addCue("Q2");
  addSub(man, 'F', RDY);
  setGoOkIfExclPlaying(man);
  EXPECT_FALSE(aCue[man].bGoOkIfExclPlaying);
  aCue[hk].bCueCurrentlyEnabled = false;
  setGoOkIfExclPlaying(hk);
  EXPECT_FALSE(aCue[hk].bGoOkIfExclPlaying);
}

TEST_F(GoControl, RunModesMakeCuesNonLinearAndIndependent) {
  const int spaces = addCue("Q1");
  aCue[spaces].sMidiCue = "  ";
  const int numbered = addCue("Q2");
  aCue[numbered].sMidiCue = "12";
  grProd.nRunMode = 3;
  setNonLinearCueFlags();
  EXPECT_FALSE(aCue[spaces].bNonLinearCue);
  EXPECT_TRUE(aCue[numbered].bNonLinearCue);
  EXPECT_FALSE(aCue[numbered].bPreOpen);
  grProd.nRunMode = 4;
  grProd.bPreOpenNonLinearCues = true;
  setNonLinearCueFlags();
  EXPECT_TRUE(aCue[numbered].bPreOpen);
}


// With linear and non-linear cues in one list, the Go follows the list once
// the operator moves it to a linear cue after a non-linear go-to, and a stop
// of everything then leaves it where the list stands.
TEST_F(GoControl, InALinearAndNonLinearListAGoToALinearCueTakesTheGoThere) {
  for (const int nRunMode : {3, 4}) {
    SetUp();
    int q[6] = {};
    for (int i = 1; i <= 5; i++) {
      q[i] = addCue("Q" + std::to_string(i));
      addSub(q[i], 'N', RDY);
    }
    aCue[q[3]].sMidiCue = "3";
    grProd.nRunMode = nRunMode;
    setNonLinearCueFlags();
    for (int i = 1; i <= gnLastCue; i++) setCueState(i);
    GoToCue(q[3], 1, 0);
    ASSERT_EQ(gnCueToGo, q[3]) << "run mode " << nRunMode << ": the non-linear cue gone to";
    GoToCue(q[4], 1, 0);
    EXPECT_EQ(gnCueToGo, q[4]) << "run mode " << nRunMode;
    EXPECT_EQ(gnGoButtonState, 1);
    aSub[aCue[q[4]].nFirstSubIndex].nSubState = DONE;
    setCueState(q[4]);
    setCueToGo(1, -1);
    EXPECT_EQ(gnCueToGo, q[5]) << "run mode " << nRunMode << ": the next linear cue after the one played";
    stopEverything(-1, 1, 1);
    EXPECT_EQ(gnCueToGo, q[5]) << "run mode " << nRunMode << ": a stop of everything does not go back to Q3";
  }
}


// A production made linear after a non-linear go-to: a stop of everything
// leaves the list alone rather than going back to the cue gone to, which
// would complete the cues before it.
TEST_F(GoControl, AStopOfEverythingInAListMadeLinearDoesNotGoBackToTheNonLinearCueGoneTo) {
  int q[5] = {};
  for (int i = 1; i <= 4; i++) {
    q[i] = addCue("Q" + std::to_string(i));
    addSub(q[i], 'N', RDY);
  }
  grProd.nRunMode = 1;
  setNonLinearCueFlags();
  for (int i = 1; i <= gnLastCue; i++) setCueState(i);
  GoToCue(q[3], 1, 0);
  ASSERT_EQ(gnCueToGo, q[3]);
  grProd.nRunMode = 0;
  setNonLinearCueFlags();
  setCueToGo(1, -1);
  ASSERT_EQ(gnCueToGo, q[1]) << "a linear list goes from its first cue";
  stopEverything(-1, 1, 1);
  EXPECT_EQ(gnCueToGo, q[1]);
  EXPECT_EQ(aCue[q[1]].nCueState, RDY) << "not completed by a repositioning at Q3";
}


// A cue played out of order (a go-to sub-cue) repositions the list without
// moving the Go: the Go's enabled state is that of the cue it stays on, not
// of the cue the list was moved to.
TEST_F(GoControl, AGoKeptOverAnExclusiveCueIsJudgedByItsOwnMedia) {
  for (const bool bKeptPlaysMedia : {true, false}) {
    SetUp();
    addPlayingExclusiveCue("Q1");
    const int target = addCue("Q2");
    const int kept = addCue("Q3");
    const int media = bKeptPlaysMedia ? kept : target;
    addAud(addSub(media, 'F', RDY), RDY);
    addSub(bKeptPlaysMedia ? target : kept, 'N', RDY);
    for (int q = 1; q <= gnLastCue; q++) setCueState(q);
    gnCueToGo = kept;
    GoToCue(target, 0, 0);
    ASSERT_EQ(gnCueToGo, kept) << "the Go stays where it was";
    EXPECT_EQ(gnGoButtonState, bKeptPlaysMedia ? 2 : 1)
        << (bKeptPlaysMedia ? "the kept cue plays media over the exclusive cue"
                            : "the kept cue holds no media and may go");
  }
}


// A Go that waits while the next cue to go is worked out waits for that
// cue: a list moved meanwhile without moving the Go (a cue played out of
// order) works nothing out, and the cue moved to is not started by it.
TEST_F(GoControl, AGoWaitingWhileTheListMovesWithoutTheGoStartsTheNextCueToGo) {
  const int q1 = addCue("Q1");
  const int moved = addCue("Q2");
  const int next = addCue("Q3");
  for (int q = 1; q <= gnLastCue; q++) addSub(q, 'N', RDY);
  for (int q = 1; q <= gnLastCue; q++) setCueState(q);
  gnCueToGo = next;
  gbGoInProgress = gbGoPending = true;
  GoToCue(moved, 0, 0);
  EXPECT_EQ(aCue[q1].nCueState, DONE) << "closed by the repositioning";
  EXPECT_EQ(aCue[moved].nCueState, RDY) << "the waiting Go did not start the cue moved to";
  EXPECT_EQ(aCue[next].nCueState, RDY);
  EXPECT_TRUE(gbGoPending) << "still waiting for the next cue to go";
  setWholeCueState(moved, RDY, DONE);  // the cue played out of order has run
  setCueState(moved);
  setCueToGo(1, -1);  // the next cue to go is worked out
  EXPECT_FALSE(gbGoPending);
  EXPECT_EQ(aCue[next].nCueState, DONE) << "the waiting Go started the next cue to go";
}


// The Go is disabled over a playing exclusive cue however the cue to go was
// chosen: a Go left enabled there would do nothing when pressed.
TEST_F(GoControl, AnExclusiveCueDisablesTheGoOfANonLinearOrClickedCueThatPlaysMedia) {
  for (const bool bGridClick : {false, true}) {
    SetUp();
    const int q1 = addPlayingExclusiveCue("Q1");
    const int q2 = addCue("Q2");
    addAud(addSub(q2, 'F', RDY), RDY);
    const int q3 = addCue("Q3");
    addSub(q3, 'N', RDY);
    for (int q = 1; q <= gnLastCue; q++) setCueState(q);
    if (bGridClick) {
      grProd.nGridClickAction = 1;
      setGridClickCue(q2);
      setCueToGo(1, q2);
    } else {
      grProd.nRunMode = 1;
      setNonLinearCueFlags();
      GoToCue(q2, 1, 0);
    }
    const char* how = bGridClick ? "a grid click" : "a non-linear go-to";
    ASSERT_EQ(gnCueToGo, q2) << how;
    EXPECT_EQ(gnGoButtonState, 2) << how << ": the cue plays media over the exclusive cue";
    EXPECT_FALSE(getToolBarBtnEnabled(1)) << how;
    aSub[aCue[q1].nFirstSubIndex].nSubState = DONE;
    setCueState(q1);
    setCueToGo(1, bGridClick ? q2 : -1);
    EXPECT_EQ(gnGoButtonState, 1) << how << ": free to go once the exclusive cue has ended";
  }
}

}  // namespace
