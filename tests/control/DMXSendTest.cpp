// DMX output on simulated interfaces: lighting sub-cues prepared into
// channel levels and fades, the send thread's frames per interface kind,
// the fade arithmetic on a clock the test moves, blackouts and close-down.
#include <gtest/gtest.h>

#include "DMXTestSupport.h"
#include "ThreadWaits.h"
#include "playback/CueStop.h"
#include "playback/StatusCheck.h"
#include "playback/StopAll.h"
#include "playback/CuePlay.h"
#include "playback/SamQueue.h"

namespace {

using dmxtest::DMXFixture;
using dmxtest::gqClockMs;
using dmxtest::levelIn;

constexpr int kPro = 0, kMk2 = 1, kOpen = 2;

class DMXSend : public DMXFixture {
 protected:
  void SetUp() override {
    DMXFixture::SetUp();
    useInterfaces({dmxSimDevice("DMX USB PRO", "EN1"), dmxSimDevice("DMX USB PRO Mk2", "EN2"),
                   dmxSimDevice("USB <-> Serial", "A1")});
  }
  // The production's lighting devices bound and opened, as a load does.
  void openDevices() {
    loadDMXControl(false);
    openDMXDevs();
    ASSERT_TRUE(settles());
    for (int d = 0; d < 3; d++) {
      dmxSimClearWritten(d);
      dmxSimClearCalls(d);
    }
  }
  int64_t now() const { return gqClockMs.load(); }
};

TEST_F(DMXSend, AFadeOfAProGoesOutAsLabelSixFramesByIntegerArithmetic) {
  addLighting(0, "Rig", kPro);
  const int s = addLightingCue("Q1", "Rig", {"1-10@50f2"});
  openDevices();
  const int64_t t0 = now();
  ASSERT_TRUE(prepareDMXForSend(s, false, false, false, false, false));
  const tyDmxSimMessage m1 = frameAt(kPro, t0, 1000, 6);
  ASSERT_EQ(m1.data.size(), 513u);
  EXPECT_EQ(m1.data[0], 0) << "start code";
  // 50 % is level 127: 127 x 1000 / 2000 in integers.
  EXPECT_EQ(levelIn(m1, 1), 63);
  EXPECT_EQ(levelIn(m1, 10), 63);
  EXPECT_EQ(levelIn(m1, 11), 0);
  const tyDmxSimMessage m2 = frameAt(kPro, t0, 2000, 6);
  EXPECT_EQ(levelIn(m2, 1), 127);
  EXPECT_EQ(levelIn(m2, 10), 127);
  ASSERT_TRUE(settles()) << "the fade ended: the passes stop";
  const size_t n = dmxSimWritten(kPro).size();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(dmxSimWritten(kPro).size(), n);
  for (const tyDmxSimMessage& m : dmxSimWritten(kPro)) EXPECT_EQ(m.nLabel, 6);
}

// While a fade runs the passes keep their beat (about 200 a second); once
// every fade is done the thread waits for the next change of the output,
// waking a few times a second at most, and a preparation then is sent.
TEST_F(DMXSend, PassesKeepTheirBeatWhileAFadeRunsAndTheThreadWaitsForOutputOnceDone) {
  addLighting(0, "Rig", kPro);
  const int s1 = addLightingCue("Q1", "Rig", {"1@100f2"});
  const int s2 = addLightingCue("Q2", "Rig", {"2@100"});
  openDevices();
  const int64_t t0 = now();
  ASSERT_TRUE(prepareDMXForSend(s1, false, false, false, false, false));
  // The test's clock stands still mid-fade: the fade runs on for as long.
  gqClockMs = t0 + 500;
  const size_t nBefore = dmxSimWritten(kPro).size();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_GE(dmxSimWritten(kPro).size() - nBefore, 25u) << "a frame every 5 ms while the fade runs";
  gqClockMs = t0 + 2000;
  ASSERT_TRUE(settles());
  const size_t nDone = dmxSimWritten(kPro).size();
  const long nWaits = jixtest::threadWaitsOver("DMX send", 1000);
  ASSERT_GE(nWaits, 0) << "no thread named DMX send";
  EXPECT_LE(nWaits, 20);
  EXPECT_EQ(dmxSimWritten(kPro).size(), nDone) << "nothing is sent at rest";
  ASSERT_TRUE(prepareDMXForSend(s2, false, false, false, true, false));
  const tyDmxSimMessage m = frameAt(kPro, gqClockMs, 0, 6);
  EXPECT_EQ(levelIn(m, 2), 255);
  EXPECT_EQ(levelIn(m, 1), 255);
}

TEST_F(DMXSend, AMk2GetsLabelsSixAndOneFiftyNineEachPassAndAnOpenDMXLineABreakAndItsBytes) {
  addLighting(0, "Front", kMk2, 1);
  addLighting(1, "Back", kMk2, 2);
  addLighting(2, "Line", kOpen, 1);
  const int s1 = addLightingCue("Q1", "Front", {"3@100"});
  const int s2 = addLightingCue("Q2", "Back", {"4@d200"});
  openDevices();
  ASSERT_TRUE(prepareDMXForSend(s1, false, false, false, false, false));
  ASSERT_TRUE(prepareDMXForSend(s2, false, false, false, false, false));
  ASSERT_TRUE(settles());
  const std::vector<tyDmxSimMessage> w = dmxSimWritten(kMk2);
  ASSERT_GE(w.size(), 2u);
  ASSERT_EQ(w.size() % 2, 0u) << "two messages per pass";
  for (size_t i = 0; i < w.size(); i += 2) {
    EXPECT_EQ(w[i].nLabel, 6);
    EXPECT_EQ(w[i + 1].nLabel, 159);
    EXPECT_EQ(w[i].data.size(), 513u);
    EXPECT_EQ(w[i + 1].data[0], 0) << "each port's frame begins with its start code";
  }
  EXPECT_EQ(levelIn(w.back(), 4), 200) << "port 2";
  EXPECT_EQ(levelIn(w[w.size() - 2], 3), 255) << "port 1";
  EXPECT_EQ(levelIn(w[w.size() - 2], 4), 0);
  const std::vector<tyDmxSimMessage> line = dmxSimWritten(kOpen);
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(line.back().nLabel, -1) << "the bytes after a break";
  ASSERT_EQ(line.back().data.size(), 513u);
  EXPECT_EQ(line.back().data[0], 0);
  EXPECT_EQ(levelIn(line.back(), 3), 255) << "the lowest port's levels";
  const std::vector<std::string> calls = dmxSimCalls(kOpen);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "break on"), static_cast<long>(line.size()));
}

TEST_F(DMXSend, SettingAtOnceTakesOnePassAndAnInterfaceOfInputAloneIsSentNothing) {
  addLighting(0, "Rig", kPro);
  addDMXIn(0, kMk2);
  const int s = addLightingCue("Q1", "Rig", {"1-3@100"});
  openDevices();
  ASSERT_TRUE(prepareDMXForSend(s, false, false, false, true, false));
  ASSERT_TRUE(settles());
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  ASSERT_EQ(dmxSimWritten(kPro).size(), 1u) << "exactly one pass";
  EXPECT_EQ(levelIn(dmxSimWritten(kPro)[0], 3), 255);
  EXPECT_TRUE(dmxSimWritten(kMk2).empty()) << "its only device is a DMX-in device";
}

TEST_F(DMXSend, PreparationsFollowTheRulesOfTheChannelStates) {
  addLighting(0, "Rig", kPro);
  const int s1 = addLightingCue("Q1", "Rig", {"1-3@100f2"});
  const int sBlank = addLightingCue("Q2", "Rig", {"  ", ""});
  const int s2 = addLightingCue("Q3", "Rig", {"2@0"});
  loadDMXControl(false);
  std::lock_guard<std::recursive_mutex> lock(gmDMXSendMutex);  // no pass comes between
  EXPECT_FALSE(prepareDMXForSend(sBlank, true, false, false, false, false)) << "blank items";
  gbDMXSendRequired = false;
  ASSERT_TRUE(prepareDMXForSend(s1, true, false, false, false, false));
  EXPECT_TRUE(gbDMXSendRequired);
  const tyDMXFadeItem& f1 = grDMXFadeItems.aFadeItem[static_cast<size_t>(getDMXFadeItemIndex(1, 1))];
  EXPECT_EQ(f1.nTargetValue, 255);
  EXPECT_EQ(f1.nFadeTime, 2000);
  EXPECT_EQ(f1.nStartValue, 0);
  EXPECT_FALSE(f1.bDone);
  // Half way, a second sub-cue sets channel 2 to 0 at once; channels 1 and 3
  // fade again, from where they stand, over their stored 2000 ms.
  gqClockMs += 1000;
  setDMXFadeItemValues();
  EXPECT_EQ(sent(1, 1), 127);
  ASSERT_TRUE(prepareDMXForSend(s2, true, false, false, false, false));
  EXPECT_EQ(sent(1, 2), 0);
  EXPECT_TRUE(grDMXFadeItems.aFadeItem[static_cast<size_t>(getDMXFadeItemIndex(1, 2))].bDone);
  const tyDMXFadeItem& f3 = grDMXFadeItems.aFadeItem[static_cast<size_t>(getDMXFadeItemIndex(1, 3))];
  EXPECT_EQ(f3.nStartValue, 127);
  EXPECT_EQ(f3.nTargetValue, 255);
  EXPECT_EQ(f3.nFadeTime, 2000);
  // Without fades the same item sets the levels at once.
  ASSERT_TRUE(prepareDMXForSend(s1, true, false, false, true, false));
  EXPECT_EQ(sent(1, 1), 255);
  EXPECT_EQ(sent(1, 3), 255);
  EXPECT_EQ(grDMXFadeItems.nMaxFadeItem, -1);
}

TEST_F(DMXSend, ALiveTestFadesAChannelUpOnlyTheFirstTimeInFifteenMinutes) {
  addLighting(0, "Rig", kPro);
  const int sLow = addLightingCue("Q1", "Rig", {"5@4"});
  const int sHigh = addLightingCue("Q2", "Rig", {"5@100"});
  loadDMXControl(false);
  std::lock_guard<std::recursive_mutex> lock(gmDMXSendMutex);
  ASSERT_TRUE(prepareDMXForSend(sLow, true, true, false, false, false));
  EXPECT_EQ(sent(1, 5), 10);
  ASSERT_TRUE(prepareDMXForSend(sHigh, true, true, false, false, false));
  const int f = getDMXFadeItemIndex(1, 5);
  EXPECT_EQ(grDMXFadeItems.aFadeItem[static_cast<size_t>(f)].nFadeTime, 1000);
  EXPECT_FALSE(grDMXFadeItems.aFadeItem[static_cast<size_t>(f)].bDone);
  gqClockMs += 60000;
  ASSERT_TRUE(prepareDMXForSend(sHigh, true, true, false, false, false));
  EXPECT_EQ(sent(1, 5), 255) << "within 15 minutes: at once";
  gqClockMs += 900001;
  ASSERT_TRUE(prepareDMXForSend(sHigh, true, true, false, false, false));
  EXPECT_FALSE(grDMXFadeItems.aFadeItem[static_cast<size_t>(f)].bDone) << "15 minutes on: a fade again";
}

TEST_F(DMXSend, FadeOutOthersTakesEveryOtherChannelOfThePortToZero) {
  addLighting(0, "Rig", kPro);
  const int sUp = addLightingCue("Q1", "Rig", {"1-512@100"});
  const int s = addLightingCue("Q2", "Rig", {"10@50"}, 2, 1500);
  aSub[s].nLTFadeOutOthersAction = 1;
  loadDMXControl(false);
  std::lock_guard<std::recursive_mutex> lock(gmDMXSendMutex);
  ASSERT_TRUE(prepareDMXForSend(sUp, true, false, false, true, false));
  ASSERT_TRUE(prepareDMXForSend(s, true, false, false, false, false));
  const tyDMXFadeItem& f9 = grDMXFadeItems.aFadeItem[static_cast<size_t>(getDMXFadeItemIndex(1, 9))];
  EXPECT_EQ(f9.nTargetValue, 0);
  EXPECT_EQ(f9.nFadeTime, 1500) << "the default fade time";
  const tyDMXFadeItem& f10 = grDMXFadeItems.aFadeItem[static_cast<size_t>(getDMXFadeItemIndex(1, 10))];
  EXPECT_EQ(f10.nTargetValue, 127);
  const tyDMXFadeItem& f512 = grDMXFadeItems.aFadeItem[static_cast<size_t>(getDMXFadeItemIndex(1, 512))];
  EXPECT_EQ(f512.nTargetValue, 0);
}

TEST_F(DMXSend, AfterAJumpALightingCueFirstRestoresWhatTheEarlierCuesLeft) {
  addLighting(0, "Rig", kPro);
  const int s1 = addLightingCue("Q1", "Rig", {"7@100"});
  const int s2 = addLightingCue("Q2", "Rig", {"1@50"}, 2, 800);
  loadDMXControl(false);
  std::lock_guard<std::recursive_mutex> lock(gmDMXSendMutex);
  // Q1 ran and was stopped with a blackout: its state is completed while
  // channel 7's desired level is 0.
  ASSERT_TRUE(prepareDMXForSend(s1, true, false, false, true, false));
  ASSERT_TRUE(prepareDMXForSend(s1, true, false, false, true, true));
  aSub[s1].nSubState = JIX_CUE_STATE_COMPLETED;
  EXPECT_EQ(sent(1, 7), 0);
  ASSERT_TRUE(prepareDMXForSend(s2, true, false, true, false, false));
  const tyDMXFadeItem& f7 = grDMXFadeItems.aFadeItem[static_cast<size_t>(getDMXFadeItemIndex(1, 7))];
  EXPECT_EQ(f7.nTargetValue, 255);
  EXPECT_EQ(f7.nFadeTime, 800) << "with the sub-cue's default fade time";
  const tyDMXFadeItem& f1 = grDMXFadeItems.aFadeItem[static_cast<size_t>(getDMXFadeItemIndex(1, 1))];
  EXPECT_EQ(f1.nTargetValue, 127) << "then its own items";
  // A hotkey cue restores nothing.
  aCue[aSub[s2].nCueIndex].bHotkey = true;
  calcPreSubDMXValues(s2);
  EXPECT_EQ(gaDMXPreSubValues[7], 0);
}

// The cues the run has enabled are those a jump restores: one a control
// sub-cue disabled leaves nothing, one it enabled leaves its levels.
TEST_F(DMXSend, AfterAJumpTheRestoredLevelsAreThoseOfTheCuesTheRunHasEnabled) {
  addLighting(0, "Rig", kPro);
  const int s1 = addLightingCue("Q1", "Rig", {"7@100"});
  const int s2 = addLightingCue("Q2", "Rig", {"8@100"});
  const int s3 = addLightingCue("Q3", "Rig", {"1@50"});
  loadDMXControl(false);
  aSub[s1].nSubState = JIX_CUE_STATE_COMPLETED;
  aSub[s2].nSubState = JIX_CUE_STATE_COMPLETED;
  // Q1 enabled as saved but disabled for the run; Q2 the other way round.
  aCue[aSub[s1].nCueIndex].bCueCurrentlyEnabled = false;
  aCue[aSub[s2].nCueIndex].bEnabled = false;
  calcPreSubDMXValues(s3);
  EXPECT_EQ(gaDMXPreSubValues[7], 0) << "a cue disabled for the run leaves nothing";
  EXPECT_EQ(gaDMXPreSubValues[8], 255) << "a cue enabled for the run leaves its level";
}

TEST_F(DMXSend, FadeArithmeticTruncatesAndAPausedSubCueHoldsItsFade) {
  addLighting(0, "Rig", kPro);
  const int s = addLightingCue("Q1", "Rig", {"1@100f1"});
  loadDMXControl(false);
  std::lock_guard<std::recursive_mutex> lock(gmDMXSendMutex);
  ASSERT_TRUE(prepareDMXForSend(s, true, false, false, false, false));
  tyDMXFadeItem& f = grDMXFadeItems.aFadeItem[static_cast<size_t>(getDMXFadeItemIndex(1, 1))];
  const int64_t t0 = f.qStartTime;
  gqClockMs = t0 + 500;
  EXPECT_EQ(setDMXFadeItemValues(), 1);
  EXPECT_EQ(sent(1, 1), 127);
  aSub[s].nSubState = JIX_CUE_STATE_PAUSED;
  gqClockMs = t0 + 800;
  EXPECT_EQ(setDMXFadeItemValues(), 1) << "a held fade keeps the passes running";
  EXPECT_EQ(sent(1, 1), 127);
  aSub[s].nSubState = JIX_CUE_STATE_PLAYING;
  aSub[s].nSubTotalTimeOnPause = 300;
  EXPECT_EQ(setDMXFadeItemValues(), 1);
  EXPECT_EQ(sent(1, 1), 127) << "the pause is subtracted";
  gqClockMs = t0 + 1300;
  EXPECT_EQ(setDMXFadeItemValues(), 3) << "done";
  EXPECT_EQ(sent(1, 1), 255);
  // 200 to 100 over 3 ms read at 1 ms: 200 + (-100 x 1) / 3 = 167.
  f = {1, 1, 200, 100, gqClockMs.load(), 3, 0, 0};
  setDMXMaxFadeItem();
  gqClockMs += 1;
  setDMXFadeItemValues();
  EXPECT_EQ(sent(1, 1), 167);
}

// A lighting sub-cue playing a fade of channel 1 from 0 to 255 over 1 s,
// driven through pauses and resumes. Each step moves the run's clock and
// the fades' clock together to its time, acts, and reads the level sent:
// 'p' pauses the sub-cue, 'r' resumes it alone, 'c' pauses its cue, 'R'
// resumes its cue, 'a' pauses everything, 'A' resumes everything.
class DMXSendPause : public DMXSend {
 protected:
  struct Step { int64_t ms; char act; int level; };
  void SetUp() override {
    DMXSend::SetUp();
    // The deferred requests start empty, as a production's opening leaves
    // them: a pause of everything in an earlier test leaves one queued.
    samInit();
    addLighting(0, "Rig", kPro);
    s = addLightingCue("Q1", "Rig", {"1@100f1"});
    loadDMXControl(false);
  }
  void at(int64_t ms) { gqClockMs = t0 + ms; gqTimeNow = t0 + ms; }
  void run(const std::vector<Step>& steps) {
    std::lock_guard<std::recursive_mutex> lock(gmDMXSendMutex);
    ASSERT_TRUE(prepareDMXForSend(s, true, false, false, false, false));
    aSub[s].nSubState = JIX_CUE_STATE_PLAYING;
    t0 = grDMXFadeItems.aFadeItem[static_cast<size_t>(getDMXFadeItemIndex(1, 1))].qStartTime;
    const int c = aSub[s].nCueIndex;
    for (const Step& st : steps) {
      at(st.ms);
      switch (st.act) {
        case 'p': pauseSub(s, false); break;
        case 'r': resumeSub(s); break;
        case 'c': pauseCue(c, false); break;
        case 'R': resumeCue(c); break;
        case 'a': pauseAll(); break;
        case 'A': resumeAll(); break;
        default: break;
      }
      setDMXFadeItemValues();
      EXPECT_EQ(sent(1, 1), st.level) << "at " << st.ms << " ms, after '" << st.act << "'";
    }
  }
  int s = 0;
  int64_t t0 = 0;
};

// The fade goes on from the level it held, each pause taken off once.
TEST_F(DMXSendPause, AFadePausedAndResumedByItsSubCueGoesOnFromWhereItHeld) {
  // 300 + 100 ms paused in all.
  run({{200, '.', 51}, {200, 'p', 51}, {500, '.', 51}, {500, 'r', 51}, {600, '.', 76},
       {700, '.', 102}, {700, 'p', 102}, {800, 'r', 102}, {1000, '.', 153}, {1400, '.', 255}});
  // Played again from dark, its new fade counts from the new start: the
  // 400 ms paused in the first run are not taken off it.
  std::lock_guard<std::recursive_mutex> lock(gmDMXSendMutex);
  at(2000);
  ASSERT_TRUE(prepareDMXForSend(addLightingCue("Q2", "Rig", {"1@0"}), true, false, false, false, false));
  ASSERT_EQ(sent(1, 1), 0);
  playSubTypeK(s, 0);
  at(2500);
  setDMXFadeItemValues();
  EXPECT_EQ(sent(1, 1), 127);
}

TEST_F(DMXSendPause, AFadeHeldByAPauseOfItsCueOrOfEverythingGoesOnFromWhereItHeld) {
  // The cue resumed as a whole, then by the sub-cue's own button; then a
  // pause of everything.
  run({{200, '.', 51}, {200, 'c', 51}, {500, 'R', 51}, {600, '.', 76}, {600, 'c', 76}, {800, 'r', 76},
       {900, '.', 102}, {900, 'a', 102}, {1200, '.', 102}, {1200, 'A', 102}, {1300, '.', 127},
       {1800, '.', 255}});
}

// A pause of what is paused already (its cue paused from a stop/fade/release
// cue or a panel after the sub-cue's own pause, or its cue paused twice)
// keeps the first pause's start: the whole time held is taken off once.
TEST_F(DMXSendPause, APauseOfAFadeAlreadyPausedKeepsTheWholeTimeHeld) {
  run({{200, '.', 51}, {200, 'p', 51}, {400, 'c', 51}, {500, 'R', 51}, {600, '.', 76},
       {600, 'c', 76}, {700, 'c', 76}, {800, 'R', 76}, {900, '.', 102}, {1500, '.', 255}});
  EXPECT_EQ(aSub[s].nSubTotalTimeOnPause, 500);
}

// A fade started after its sub-cue was paused and resumed counts from its
// own start: the time paused before it is not held off it. The fade out of
// the cue (its blackout) and a live test in the editor start such fades.
TEST_F(DMXSendPause, AFadeStartedAfterAPauseOfItsSubCueRunsAtOnce) {
  run({{200, '.', 51}, {200, 'p', 51}, {600, 'r', 51}, {1400, '.', 255}});
  ASSERT_EQ(aSub[s].nSubTotalTimeOnPause, 400);
  std::lock_guard<std::recursive_mutex> lock(gmDMXSendMutex);
  struct Case { const char* what; bool bBlackout, bLiveTest; int nLevelAt500; };
  // Blackout: 255 + (0 - 255) x 500 / 1000 = 128. Live test: the channel
  // goes to 0 at once, then item 1@100 fades up over 1000 ms: 127 at 500.
  int64_t ms = 2000;
  for (const Case& c : {Case{"blackout", true, false, 128}, Case{"live test", false, true, 127}}) {
    at(ms);
    if (c.bLiveTest) {
      ASSERT_TRUE(prepareDMXForSend(addLightingCue("Dark", "Rig", {"1@0"}), true, false, false, true, false));
      ASSERT_EQ(sent(1, 1), 0);
    }
    ASSERT_TRUE(prepareDMXForSend(s, true, c.bLiveTest, false, false, c.bBlackout)) << c.what;
    at(ms + 500);
    setDMXFadeItemValues();
    EXPECT_EQ(sent(1, 1), c.nLevelAt500) << c.what;
    at(ms + 1000);
    setDMXFadeItemValues();
    EXPECT_EQ(sent(1, 1), c.bBlackout ? 0 : 255) << c.what;
    ms += 2000;
  }
}

// A lighting cue stopped and played again at once (a hotkey pressed again
// while its fade runs) fades on: the stop of the earlier run's fades,
// carried out a moment later, leaves the new run's fades alone.
TEST_F(DMXSendPause, ALightingCuePlayedAgainRightAfterItsStopFadesOn) {
  std::lock_guard<std::recursive_mutex> lock(gmDMXSendMutex);
  gbDMXAvailable = true;  // as once an interface was found
  at(0);
  playSubTypeK(s, 0);
  ASSERT_EQ(aSub[s].nSubState, JIX_CUE_STATE_PLAYING);
  at(200);
  setDMXFadeItemValues();
  ASSERT_EQ(sent(1, 1), 51);
  stopCue(aSub[s].nCueIndex, "ALL", true, false);
  playSubTypeK(s, 0);
  at(400);
  // The stop's request, due by now, is carried out.
  gbInitialising = false;
  samProcess();
  gbInitialising = true;
  EXPECT_EQ(gnSamPendingCount.load(), 0);
  at(700);
  setDMXFadeItemValues();
  EXPECT_EQ(sent(1, 1), 153) << "51 + 204 x 500 / 1000";
  at(1200);
  setDMXFadeItemValues();
  EXPECT_EQ(sent(1, 1), 255);  gbDMXAvailable = false;
}

TEST_F(DMXSend, StoppingASubCuesFadesFreezesItsChannels) {
  addLighting(0, "Rig", kPro);
  const int s = addLightingCue("Q1", "Rig", {"1@100f2"});
  loadDMXControl(false);
  std::lock_guard<std::recursive_mutex> lock(gmDMXSendMutex);
  ASSERT_TRUE(prepareDMXForSend(s, true, false, false, false, false));
  gqClockMs += 1000;
  setDMXFadeItemValues();
  EXPECT_TRUE(dmxFadeTableHasEntries());
  stopDMXFadesForSub(s);
  EXPECT_FALSE(dmxFadeTableHasEntries());
  gqClockMs += 1000;
  setDMXFadeItemValues();
  EXPECT_EQ(sent(1, 1), 127);
}

TEST_F(DMXSend, BlackoutAndCloseDownWriteZeroFramesAndTheDesiredStateStays) {
  addLighting(0, "Rig", kPro);
  const int s = addLightingCue("Q1", "Rig", {"1-4@100"});
  openDevices();
  ASSERT_TRUE(prepareDMXForSend(s, false, false, false, true, false));
  ASSERT_TRUE(settles());
  EXPECT_EQ(levelIn(dmxSimWritten(kPro).back(), 4), 255);
  blackOutAll();
  ASSERT_TRUE(settles());
  EXPECT_EQ(levelIn(dmxSimWritten(kPro).back(), 4), 0);
  ASSERT_TRUE(prepareDMXForSend(s, false, false, false, true, false));
  ASSERT_TRUE(settles());
  EXPECT_EQ(levelIn(dmxSimWritten(kPro).back(), 4), 255) << "the next preparation applies the desired state again";
  ASSERT_TRUE(gbDMXSent);
  const auto t = std::chrono::steady_clock::now();
  blackOutBeforeCloseDown();
  EXPECT_GE(std::chrono::steady_clock::now() - t, std::chrono::milliseconds(100));
  EXPECT_FALSE(gbDMXSent);
  const tyDmxSimMessage last = dmxSimWritten(kPro).back();
  for (int c = 1; c <= 512; c++) ASSERT_EQ(levelIn(last, c), 0) << c;
}

// A production fading a channel on port 2, then another production on
// port 1 only: the blackout at its opening ends the earlier fade too, whose
// port the new production does not send. Left running, it would keep the
// send passes going and hold on a sub-cue number of the new production.
TEST_F(DMXSend, TheBlackoutOfTheNextProductionEndsAFadeOnAPortItDoesNotUse) {
  addLighting(0, "Back", kMk2, 2);
  const int s = addLightingCue("Q1", "Back", {"1@100f10"});
  openDevices();
  ASSERT_EQ(gnFirstDMXOutPort, 2);
  ASSERT_TRUE(prepareDMXForSend(s, false, false, false, false, false));
  gqClockMs += 1000;
  ASSERT_FALSE(settles(50)) << "the fade runs";
  closeDMXDevs();
  initDMXControl();
  grProd.aLightingLogicalDevs = tyProd{}.aLightingLogicalDevs;
  gaDev.clear();
  gnLastCue = gnLastSub = 0;
  addLighting(0, "Rig", kPro, 1);
  addLightingCue("Q1", "Rig", {"5@100"});
  loadDMXControl(false);
  ASSERT_EQ(gnFirstDMXOutPort, 1);
  ASSERT_EQ(gnLastDMXOutPort, 1);
  openDMXDevs();
  EXPECT_TRUE(settles()) << "no fade of the earlier production goes on";
  EXPECT_FALSE(dmxFadeTableHasEntries());
}

TEST_F(DMXSend, WithSendingNotEnabledNothingIsPrepared) {
  addLighting(0, "Rig", kPro);
  const int s = addLightingCue("Q1", "Rig", {"1@100"});
  loadDMXControl(false);
  gnDMXSendState = 2;
  EXPECT_FALSE(prepareDMXForSend(s, false, false, false, true, false));
  gnDMXSendState = 1;
  aSub[s].bLTDMXSend = false;
  EXPECT_FALSE(prepareDMXForSend(s, false, false, false, true, false));
  EXPECT_FALSE(prepareDMXForSend(-1, false, false, false, true, false));
  EXPECT_EQ(sent(1, 1), 0);
}

// On an interface's second port a jump restores that port's earlier
// levels, and fade-out-others takes only that port's channels to 0.
TEST_F(DMXSend, OnASecondPortTheRestoredLevelsAndFadeOutOthersKeepToThatPort) {
  addLighting(0, "A", kMk2, 1);
  addLighting(1, "B", kMk2, 2);
  const int s1 = addLightingCue("Q1", "B", {"7@100"});
  const int s2 = addLightingCue("Q2", "A", {"1-512@100"});
  const int s3 = addLightingCue("Q3", "B", {"10@50"}, 2, 1500);
  aSub[s3].nLTFadeOutOthersAction = 1;
  loadDMXControl(false);
  EXPECT_EQ(gnFirstDMXOutPort, 1);
  EXPECT_EQ(gnLastDMXOutPort, 2);
  std::lock_guard<std::recursive_mutex> lock(gmDMXSendMutex);
  aSub[s1].nSubState = JIX_CUE_STATE_COMPLETED;
  calcPreSubDMXValues(s3);
  EXPECT_EQ(gaDMXPreSubValues[512 + 7], 255);
  EXPECT_EQ(gaDMXPreSubValues[7], 0);
  ASSERT_TRUE(prepareDMXForSend(s2, true, false, false, true, false));
  ASSERT_TRUE(prepareDMXForSend(s3, true, false, true, false, false));
  const tyDMXFadeItem& f9 = grDMXFadeItems.aFadeItem[static_cast<size_t>(getDMXFadeItemIndex(2, 9))];
  EXPECT_EQ(f9.nTargetValue, 0);
  const tyDMXFadeItem& f10 = grDMXFadeItems.aFadeItem[static_cast<size_t>(getDMXFadeItemIndex(2, 10))];
  EXPECT_EQ(f10.nTargetValue, 127);
  const tyDMXFadeItem& f7 = grDMXFadeItems.aFadeItem[static_cast<size_t>(getDMXFadeItemIndex(2, 7))];
  EXPECT_EQ(f7.nTargetValue, 0) << "fade-out-others comes after the restored level";
  EXPECT_EQ(sent(1, 9), 255) << "the first port is left alone";
}

}  // namespace
