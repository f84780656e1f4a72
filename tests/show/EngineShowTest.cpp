// Whole shows of the engine's own work: the following cues opened ahead of
// their Go, stop, pause and resume of everything, time-of-day cues on a day
// and time the test sets, and a long show that must run without leaking.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "AudioTestSupport.h"
#include "JixAudio.h"
#include "ShowFixture.h"
#include "ShowHotkeys.h"
#include "audio/AudOpen.h"
#include "audio/VUDisplay.h"
#include "common/DisplayTexts.h"
#include "common/Levels.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/ToolBar.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/sys/Sys.h"
#include "playback/CuePlay.h"
#include "playback/CueStop.h"
#include "playback/EarlierCues.h"
#include "playback/GoControl.h"
#include "playback/Housekeeping.h"
#include "playback/PreOpen.h"
#include "playback/StatusCheck.h"
#include "playback/StopAll.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "playback/TimeOfDay.h"
#include "prodfile/ProdTimerHist.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/Tracing.h"

namespace {

using audiotest::indexOf;
using audiotest::tyWav;
using showtest::framesOf;
using showtest::kStepFrames;
using showtest::ShowFixture;
using showtest::tyItemSpec;

constexpr int RDY = JIX_CUE_STATE_READY, PLAY = JIX_CUE_STATE_PLAYING, DONE = JIX_CUE_STATE_COMPLETED,
              NL = JIX_CUE_STATE_NOT_LOADED;

int64_t firstSound(const tyWav& w, int ch, int64_t from = 0) {
  for (int64_t f = from; f < w.frames(); f++)
    if (w.at(f, ch) != 0.0f) return f;
  return -1;
}

// Frames from..from+count-1 of channel ch hold the index file's frames
// first..first+count-1; the first frame that does not, or -1.
int64_t firstWrongIndex(const tyWav& w, int64_t from, int64_t first, int64_t count, int64_t base = 0, int ch = 0) {
  for (int64_t i = 0; i < count; i++) {
    if (from + i >= w.frames()) return from + i;
    if (indexOf(w.at(from + i, ch), base) != first + i) return from + i;
  }
  return -1;
}

class EngineShow : public ShowFixture {
protected:
  void SetUp() override { addOutput("Front", "1-2"); }
  int firstItem(int nCue) { return aSub[aCue[nCue].nFirstSubIndex].nFirstAudIndex; }
  // Cues Q1..Qn, each with one index tone of nMs (base one million per cue).
  void addToneCues(int n, int nMs) {
    for (int c = 1; c <= n; c++) {
      const int q = addCue("Q" + std::to_string(c));
      addAudioSub(q, {indexTone("t" + std::to_string(c) + ".wav", framesOf(nMs), 1000000LL * c)});
    }
  }
  // Cue Qn of a 300 ms index tone that starts nDelay ms after the start of
  // cue sOf; returns the cue.
  int addStartFollower(int n, const std::string& sOf, int nDelay) {
    const int q = addCue("Q" + std::to_string(n), JIX_ACT_AUTO);
    aCue[q].sAutoActCue = sOf;
    aCue[q].nAutoActPosn = 1;
    aCue[q].nAutoActTime = nDelay;
    addAudioSub(q, {indexTone("t" + std::to_string(n) + ".wav", framesOf(300), 1000000LL * n)});
    return q;
  }
  bool isOpen(int nCue) { return aAud[firstItem(nCue)].nFileState == 1; }
  // Cue nCue, a standby cue, played by the Go and stopped: it stands by.
  void standBy(int nCue) {
    GoToCue(nCue, 1, 0);
    mainThreadTurn();
    go();
    run(300);
    stopCue(nCue, "ALL", true, false);
    run(300);
    ASSERT_EQ(aCue[nCue].nCueState, JIX_CUE_STATE_STANDBY);
    ASSERT_EQ(gnStandbyCue, nCue);
  }
  // The cues whose item is open, as "1,2,3".
  std::string openCues() {
    std::string s;
    for (int c = 1; c <= gnLastCue; c++)
      if (aCue[c].nFirstSubIndex > 0 && isOpen(c)) s += (s.empty() ? "" : ",") + std::to_string(c);
    return s;
  }
};

// ---- Pre-opening the following cues.

struct tyPreOpenLimit {
  const char* sName;
  int nMaxFiles;
  const char* sOpenAfterLimit;  // cues open once the limit is set
  const char* sOpenAfterQ1;     // cues open once Q1 has played
};
void PrintTo(const tyPreOpenLimit& c, std::ostream* os) { *os << c.sName; }

class PreOpenLimit : public EngineShow, public ::testing::WithParamInterface<tyPreOpenLimit> {};

// The load opens every following cue within the preferences' limit; a lower
// limit closes the cues beyond it; as the show moves on, the window of open
// cues moves with it, and the next cue plays at its Go from its first sample.
TEST_P(PreOpenLimit, TheFollowingCuesAreOpenWithinTheLimitAndMoveWithTheShow) {
  const tyPreOpenLimit& t = GetParam();
  addToneCues(6, 300);
  load();
  EXPECT_EQ(openCues(), "1,2,3,4,5,6") << "the default limit holds them all";
  for (int c = 1; c <= 6; c++) EXPECT_EQ(aCue[c].nCueState, RDY) << "cue " << c;

  grGeneralOptions.nMaxPreOpenFiles = t.nMaxFiles;
  openNextCues(1, -1, -2, 0, 1, -1, 0);
  EXPECT_EQ(openCues(), t.sOpenAfterLimit);
  for (int c = t.nMaxFiles + 1; c <= 6; c++) EXPECT_EQ(aCue[c].nCueState, NL) << "cue " << c << " was closed";

  go();
  ASSERT_TRUE(reaches(1, DONE, 1000));
  run(600);  // the end of a cue asks for a pre-opening, which comes a little later
  EXPECT_EQ(openCues(), t.sOpenAfterQ1);
  EXPECT_EQ(aCue[2].nCueState, RDY);
  const int64_t f2 = go();
  ASSERT_TRUE(reaches(2, DONE, 1000));
  run(300);
  EXPECT_EQ(gnFreeStreamsPending, 0) << "the streams of the cues played are freed";
  const tyWav w = heard();
  EXPECT_EQ(firstWrongIndex(w, f2, 0, framesOf(300), 2000000), -1) << "the pre-opened cue plays at its Go";
}

INSTANTIATE_TEST_SUITE_P(Cases, PreOpenLimit,
                         ::testing::Values(tyPreOpenLimit{"One", 1, "1", "2"},
                                           tyPreOpenLimit{"Three", 3, "1,2,3", "2,3,4"},
                                           tyPreOpenLimit{"Forty", 40, "1,2,3,4,5,6", "2,3,4,5,6"}),
                         [](const auto& info) { return std::string(info.param.sName); });

// While a file plays, a pre-opening opens no more than a few other files
// (the disk is left to what is heard), unless told to ignore what plays.
class PreOpenWhilePlaying : public EngineShow, public ::testing::WithParamInterface<bool> {};

TEST_P(PreOpenWhilePlaying, OnlyAFewMoreFilesAreOpenedUnlessActivityIsIgnored) {
  const bool bNoActivityChecks = GetParam();
  addToneCues(6, 2000);
  grGeneralOptions.nMaxPreOpenFiles = 1;
  load();
  ASSERT_EQ(openCues(), "1");
  go();
  run(200);
  ASSERT_EQ(aCue[1].nCueState, PLAY);
  grGeneralOptions.nMaxPreOpenFiles = 40;
  openNextCues(2, -1, -2, bNoActivityChecks ? 1 : 0, 1, -1, 0);
  EXPECT_EQ(openCues(), bNoActivityChecks ? "1,2,3,4,5,6" : "1,2,3");
}

INSTANTIATE_TEST_SUITE_P(Cases, PreOpenWhilePlaying, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "ActivityIgnored" : "ActivityCounted"); });

// With only the cues up to the next manual one pre-opened, the cues that
// follow automatically (and theirs in turn) are opened with it.
class PreOpenManualOnly : public EngineShow, public ::testing::WithParamInterface<bool> {};

TEST_P(PreOpenManualOnly, TheAutomaticFollowersOfTheNextCuesAreOpenedWithThem) {
  const bool bManualOnly = GetParam();
  addToneCues(5, 300);
  for (const int c : {2, 3, 5}) {
    aCue[c].nActivationMethod = JIX_ACT_AUTO;
    aCue[c].sAutoActCue = "Q" + std::to_string(c - 1);
    aCue[c].nAutoActPosn = 1;
    aCue[c].nAutoActTime = 500;
  }
  grProd.bPreLoadNextManualOnly = bManualOnly;
  load();
  EXPECT_EQ(openCues(), bManualOnly ? "1,2,3" : "1,2,3,4,5");
}

INSTANTIATE_TEST_SUITE_P(Cases, PreOpenManualOnly, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "UpToNextManual" : "AllCues"); });

// A repeating playlist counts against the limit of files opened ahead as
// the same list without the repeat: its items are looked at once each,
// though the walk wraps to open its first item after its last.
class PreOpenRepeatingList : public EngineShow, public ::testing::WithParamInterface<bool> {};

TEST_P(PreOpenRepeatingList, TheRepeatLeavesRoomForTheSameFollowingCues) {
  const int q1 = addCue("Q1");
  std::vector<std::string> names;
  for (int i = 0; i < 3; i++)
    names.push_back(indexTone("p" + std::to_string(i) + ".wav", framesOf(300), (i + 1) * 100000LL));
  const int s = addPlaylist(q1, names);
  aSub[s].bVideoRepeat = GetParam();
  for (int c = 2; c <= 4; c++) {
    const int q = addCue("Q" + std::to_string(c));
    addAudioSub(q, {indexTone("t" + std::to_string(c) + ".wav", framesOf(300), 1000000LL * c)});
  }
  load();
  ASSERT_EQ(openCues(), "1,2,3,4");
  // The list, its current file and the next one open, fills two places.
  for (const auto& [nMax, sOpen] : {std::pair{3, "1,2"}, std::pair{4, "1,2,3"}}) {
    grGeneralOptions.nMaxPreOpenFiles = nMax;
    openNextCues(1, -1, -2, 0, 1, -1, 0);
    EXPECT_EQ(openCues(), sOpen) << "limit " << nMax;
    const int k1 = aSub[s].nFirstPlayIndex;
    EXPECT_EQ(aAud[k1].nFileState, 1) << "the list's first file";
    EXPECT_EQ(aAud[aAud[k1].nNextPlayIndex].nFileState, 1) << "the list's next file";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PreOpenRepeatingList, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Repeating" : "Once"); });

// Switching a cue off closes it and opens the next one in its place;
// switching it on again gives it back its place.
TEST_F(EngineShow, ACueSwitchedOffIsClosedAndTheNextOneOpened) {
  addToneCues(4, 300);
  grGeneralOptions.nMaxPreOpenFiles = 2;
  load();
  ASSERT_EQ(openCues(), "1,2");
  EnableDisableCues(0, 2, -1);
  EXPECT_FALSE(aCue[2].bCueCurrentlyEnabled);
  EXPECT_EQ(openCues(), "1,3");
  EnableDisableCues(1, 2, -1);
  EXPECT_TRUE(aCue[2].bCueCurrentlyEnabled);
  EXPECT_EQ(openCues(), "1,2");
}

// Cues that refer to "the previous cue" after Q3, which Q2 switches off
// during the show: Q1 a 5 s tone, Q2 an enable/disable sub-cue aimed at Q3,
// Q3 a 5 s tone.
class PreviousCueSwitchedOff : public EngineShow {
protected:
  void addCuesUpToQ3() {
    addAudioSub(addCue("Q1"), {indexTone("t1.wav", framesOf(5000), 1000000)});
    const int j = addSub(addCue("Q2"), "J");
    aSub[j].aEDCueItem[0].sEDCueFirst = "Q3";
    aSub[j].aEDCueItem[0].nEDAction = 1;  // switch off
    addAudioSub(addCue("Q3"), {indexTone("t3.wav", framesOf(5000), 3000000)});
  }
  // Go on Q1 and, while it plays, on Q2; true when Q3 has been switched off.
  bool playQ1AndSwitchQ3Off() {
    go();
    if (!reaches(1, PLAY, 1000)) return false;
    run(500);
    go();
    return reaches(2, DONE, 1000) && !aCue[3].bCueCurrentlyEnabled;
  }
};

// A stop of the previous cue acts on the nearest earlier cue that is enabled
// when it runs: the one playing before the cue switched off.
TEST_F(PreviousCueSwitchedOff, AStopOfThePreviousCueStopsTheCueBeforeIt) {
  addCuesUpToQ3();
  const int q4 = addCue("Q4");
  const int s = addSub(q4, "S");
  aSub[s].nSFRAction[0] = JIX_SFR_ACT_STOP;
  aSub[s].nSFRCueType[0] = JIX_SFR_PREV;
  load();
  ASSERT_TRUE(playQ1AndSwitchQ3Off());
  ASSERT_EQ(gnCueToGo, q4);
  run(500);
  const int64_t f4 = go();
  ASSERT_TRUE(reaches(q4, DONE, 1000));
  EXPECT_EQ(aCue[1].nCueState, DONE) << "the cue before the one switched off is stopped";
  run(300);
  EXPECT_EQ(firstSound(heard(), 0, f4 + devFrames(100)), -1) << "nothing plays on after the stop";
}

// A cue that starts at the end of the previous cue follows the nearest
// earlier cue that is enabled when it gets there: the switching cue, where
// it followed the cue switched off at the load.
TEST_F(PreviousCueSwitchedOff, ACueAfterThePreviousCueStartsAtTheEndOfTheCueBeforeIt) {
  addCuesUpToQ3();
  const int q4 = addCue("Q4", JIX_ACT_AUTO);
  aCue[q4].nAutoActCueSelType = 1;  // the previous cue
  aCue[q4].nAutoActPosn = 2;        // at its end, no delay
  aCue[q4].nAutoActTime = 0;
  addAudioSub(q4, {indexTone("t4.wav", framesOf(300), 4000000)});
  load();
  ASSERT_EQ(aCue[q4].nAutoActCuePtr, 3);
  ASSERT_TRUE(playQ1AndSwitchQ3Off());
  EXPECT_TRUE(reaches(q4, DONE, 2000)) << "it starts at the end of the switching cue";
  EXPECT_EQ(aCue[1].nCueState, PLAY);
}

// A cue picked for the next Go beyond the pre-open limit, as a grid click
// under the Go-button-only action picks it, is kept open by the pre-opening
// that follows: the ready cues before it give way, and its file is not
// closed to be opened again. It then plays at its Go from its first sample.
TEST_F(EngineShow, ACuePickedForTheNextGoBeyondTheLimitStaysOpen) {
  addToneCues(4, 300);
  grGeneralOptions.nMaxPreOpenFiles = 1;
  load();
  run(800);  // the pre-openings the load asked for
  ASSERT_EQ(openCues(), "1");
  grProd.nGridClickAction = 1;
  setGridClickCue(3);
  setCueToGo(1, 3);  // what the click asks for
  ASSERT_EQ(gnCueToGo, 3);
  ASSERT_TRUE(isOpen(3)) << "the cue to go is opened at once";
  const int nChannel = aAud[firstItem(3)].nChannel[0];
  run(800);  // the pre-opening asked for comes 500 ms later
  EXPECT_EQ(openCues(), "3");
  EXPECT_EQ(aAud[firstItem(3)].nChannel[0], nChannel) << "its channel was never closed";
  EXPECT_EQ(aCue[3].nCueState, RDY);
  const int64_t f3 = go();
  ASSERT_TRUE(reaches(3, DONE, 1000));
  run(100);
  EXPECT_EQ(firstWrongIndex(heard(), f3, 0, framesOf(300), 3000000), -1);
}

// ---- Stop, pause and resume everything.

class EverythingShow : public EngineShow {
protected:
  // Q1 on the front, Q2 on the rear (Go each), Q3 on the side 1500 ms after
  // Q1's start by itself: index tones of 3 s, 3 s and 500 ms.
  void SetUp() override {
    EngineShow::SetUp();
    addOutput("Rear", "3-4");
    addOutput("Side", "5-6");
    addAudioSub(addCue("Q1"), {indexTone("front.wav", framesOf(3000), 0)});
    tyItemSpec rear{indexTone("rear.wav", framesOf(3000), kRearBase)};
    rear.sOutput = "Rear";
    addAudioSub(addCue("Q2"), rear);
    const int q3 = addCue("Q3", JIX_ACT_AUTO);
    aCue[q3].sAutoActCue = "Q1";
    aCue[q3].nAutoActPosn = 1;
    aCue[q3].nAutoActTime = 1500;
    tyItemSpec side{indexTone("side.wav", framesOf(500), kSideBase)};
    side.sOutput = "Side";
    addAudioSub(q3, side);
    load();
  }
  static constexpr int64_t kRearBase = 5000000, kSideBase = 9000000;
};

// Everything pauses on one sample and resumes where each item was, and a
// countdown that was running starts later by the length of the pause.
TEST_F(EverythingShow, PauseAllAndResumeAllKeepEveryItemsPositionAndDelayTheCountdowns) {
  const int64_t f1 = go();
  run(600);
  const int64_t f2 = go();
  ASSERT_EQ(aCue[2].nCueState, PLAY);
  run(400);
  ASSERT_EQ(aCue[3].nCueState, JIX_CUE_STATE_COUNTDOWN_TO_START);
  const int64_t paused = frame();
  pauseAll();
  EXPECT_TRUE(gbGlobalPause);
  run(700);
  const int64_t resumed = frame();
  resumeAll();
  EXPECT_FALSE(gbGlobalPause);
  ASSERT_TRUE(reaches(1, DONE, 4000));
  ASSERT_TRUE(reaches(2, DONE, 1000));
  ASSERT_TRUE(reaches(3, DONE, 1000));
  const tyWav w = heard();
  const int64_t played1 = paused - f1, played2 = paused - f2;
  EXPECT_EQ(firstWrongIndex(w, f1, 0, played1), -1);
  EXPECT_EQ(firstWrongIndex(w, f2, 0, played2, kRearBase, 2), -1);
  EXPECT_EQ(firstSound(w, 0, paused), resumed) << "the front is silent while paused";
  EXPECT_EQ(firstSound(w, 2, paused), resumed) << "the rear is silent while paused";
  EXPECT_EQ(firstWrongIndex(w, resumed, played1, framesOf(3000) - played1), -1) << "the front resumes at its sample";
  EXPECT_EQ(firstWrongIndex(w, resumed, played2, framesOf(3000) - played2, kRearBase, 2), -1)
      << "the rear resumes at its sample";
  const int64_t q3At = f1 + framesOf(1500) + (resumed - paused);
  EXPECT_NEAR(static_cast<double>(firstSound(w, 4)), static_cast<double>(q3At), kStepFrames)
      << "the countdown stood still while everything was paused";
}

// A countdown the operator paused himself is moved on by its own resume,
// for the whole time it stood: a pause of everything in between does not
// move it on a second time.
TEST_F(EverythingShow, ACountdownPausedByItsCueStartsAsLateAsItsOwnPauseThroughPauseAll) {
  const int64_t f1 = go();
  run(600);
  ASSERT_EQ(aCue[3].nCueState, JIX_CUE_STATE_COUNTDOWN_TO_START);
  const int64_t paused = frame();
  pauseCue(3, false);
  run(300);
  pauseAll();
  run(700);
  resumeAll();
  run(200);
  const int64_t resumed = frame();
  resumeCue(3);
  ASSERT_TRUE(reaches(3, DONE, 4000));
  const tyWav w = heard();
  const int64_t q3At = f1 + framesOf(1500) + (resumed - paused);
  EXPECT_NEAR(static_cast<double>(firstSound(w, 4)), static_cast<double>(q3At), kStepFrames)
      << "late by the time its cue stood paused, once";
}

// A cue the operator stops while everything is paused stays stopped when
// everything is resumed: it does not show as playing again.
TEST_F(EverythingShow, ACueStoppedDuringPauseAllStaysStoppedAfterResumeAll) {
  go();
  run(600);
  pauseAll();
  run(200);
  stopCue(1, "ALL", true, false);
  run(200);
  ASSERT_EQ(aCue[1].nCueState, DONE);
  resumeAll();
  run(200);
  EXPECT_FALSE(showtest::active(1)) << "state " << aCue[1].nCueState;
}

// Asked from another thread, the stop of everything waits for the main
// thread's turn; then every item falls silent, no countdown goes on and no
// stream is left behind.
TEST_F(EverythingShow, StopEverythingFromAnotherThreadStopsAllAtTheMainThreadsTurn) {
  const int64_t f1 = go();
  run(600);
  go();
  ASSERT_EQ(aCue[2].nCueState, PLAY);
  run(400);
  std::thread([] { stopEverything(-1, 1, 1); }).join();
  EXPECT_TRUE(gbStopEverythingRequested);
  EXPECT_EQ(aCue[1].nCueState, PLAY) << "nothing stops off the main thread";
  step();  // the request waits for the main thread's turn, which ends the step
  const int64_t stopped = frame();
  EXPECT_FALSE(gbStopEverythingRequested);
  EXPECT_FALSE(gbStoppingEverything);
  for (int c = 1; c <= 3; c++)
    EXPECT_TRUE(aCue[c].nCueState < JIX_CUE_STATE_COUNTDOWN_TO_START || aCue[c].nCueState >= DONE)
        << "cue " << c << " in state " << aCue[c].nCueState;
  run(2000);
  EXPECT_EQ(gnFreeStreamsPending, 0);
  EXPECT_EQ(frameOfState(3, PLAY), -1) << "the countdown was stopped too";
  const tyWav w = heard();
  EXPECT_EQ(firstWrongIndex(w, f1, 0, stopped - f1), -1) << "played until the stop";
  for (const int ch : {0, 2, 4}) EXPECT_EQ(firstSound(w, ch, stopped), -1) << "channel " << ch << " after " << stopped;
}

// A stop of everything from code that holds the cue list (the editor's
// device changes) while the control pass waits for that list: the pass is
// let through and the control thread is at rest before anything is stopped,
// rather than the stop waiting out its whole limit for a thread that cannot
// come to rest.
TEST_F(EverythingShow, AStopOfEverythingUnderTheCueListBringsTheWaitingControlThreadToRest) {
  go();
  run(600);
  ASSERT_EQ(aCue[1].nCueState, PLAY);
  {
    CueListLock lock(1);
    createOrResumeAThread(JIX_THREAD_CONTROL);
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (gnCueListWaiters.load() == 0 && std::chrono::steady_clock::now() < tEnd)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GT(gnCueListWaiters.load(), 0) << "the control pass waits for the cue list";
    stopEverything(-1, 0, 0);
    EXPECT_EQ(getThreadState(JIX_THREAD_CONTROL), JIX_THREAD_STATE_SUSPENDED)
        << "the control thread rested while everything stopped";
    EXPECT_TRUE(cueListLockedByMe()) << "the caller has the cue list back";
  }
  waitForAThreadToStop(JIX_THREAD_CONTROL, 5000, false);
  EXPECT_FALSE(isThreadAlive(JIX_THREAD_CONTROL));
  EXPECT_FALSE(showtest::active(1)) << "state " << aCue[1].nCueState;
}

// A move of the list back before a playing cue leaves the countdown of the
// auto-start cue that follows it: its trigger plays on after the new
// position, so it still starts at its time.
TEST_F(EngineShow, AMoveBackBeforeAPlayingTriggerKeepsItsFollowersCountdown) {
  addToneCues(2, 3000);
  const int q3 = addStartFollower(3, "Q2", 1000);
  load();
  go();
  run(500);
  const int64_t f2 = go();
  run(300);
  ASSERT_EQ(aCue[2].nCueState, PLAY);
  ASSERT_EQ(aCue[q3].nCueState, JIX_CUE_STATE_COUNTDOWN_TO_START);
  GoToCue(1, 1, 0);
  mainThreadTurn();
  EXPECT_EQ(aCue[q3].nCueState, JIX_CUE_STATE_COUNTDOWN_TO_START);
  ASSERT_TRUE(reaches(q3, DONE, 2000));
  EXPECT_GE(frameOfState(q3, PLAY) - f2, framesOf(1000));
  EXPECT_LE(frameOfState(q3, PLAY) - f2, framesOf(1000) + kStepFrames) << "at its time after Q2's start";
}

// Cues 2 and 5 stay in standby when the list moves past them: a move to Q6
// leaves Q5 in standby; a move back to Q4 resets Q5 and leaves Q2, the
// standby cue before the new position, in standby in its place.
TEST_F(EngineShow, AMoveBackBeforeAStandbyCueLeavesTheStandbyCueBeforeThePosition) {
  addToneCues(6, 300);
  aCue[2].nStandby = aCue[5].nStandby = 1;
  load();
  GoToCue(6, 1, 0);
  mainThreadTurn();
  ASSERT_EQ(aCue[5].nCueState, JIX_CUE_STATE_STANDBY);
  ASSERT_EQ(aCue[2].nCueState, DONE) << "only the later standby cue stays";
  ASSERT_EQ(gnStandbyCue, 5);
  GoToCue(4, 1, 0);
  mainThreadTurn();
  EXPECT_EQ(aCue[2].nCueState, JIX_CUE_STATE_STANDBY);
  EXPECT_EQ(gnStandbyCue, 2);
  EXPECT_NE(aCue[5].nCueState, JIX_CUE_STATE_STANDBY) << "reset with the cues from the position on";
  EXPECT_EQ(gnCueToGo, 4);
}

// A cue the Go passes over with standby takes its production-timer action
// "at end" then; played from the Standby Go, it goes back to the standby when
// its run ends, and that run's end takes the action no second time (the
// timer it started is not started over). Moved back before it, it is a cue
// of its own again, and the next pass over it takes the action again.
TEST_F(EngineShow, AStandbyCuePlayedFromItsStandbyTakesItsEndActionOnce) {
  addToneCues(5, 300);
  aCue[2].nStandby = 1;
  aCue[2].nProdTimerAction = 2;  // start the production timer at its end
  load();
  gaProdTimerHist.clear();
  GoToCue(4, 1, 0);
  mainThreadTurn();
  run(300);
  ASSERT_EQ(aCue[2].nCueState, JIX_CUE_STATE_STANDBY);
  ASSERT_EQ(gaProdTimerHist.size(), 1u) << "the pass over the cue counts as its end";
  EXPECT_EQ(gaProdTimerHist[0].sCue, "Q2");

  const int64_t fGo = frame();
  standbyGoClicked();
  mainThreadTurn();
  ASSERT_TRUE(runUntil([] { return aCue[2].nCueState == JIX_CUE_STATE_PLAYING; }, 500));
  ASSERT_TRUE(reaches(2, JIX_CUE_STATE_STANDBY, 1500)) << "back at the standby after its run";
  run(300);
  EXPECT_EQ(gaProdTimerHist.size(), 1u) << "the run's end took the action again";
  const tyWav w = heard();
  const int64_t fSound = firstSound(w, 0, fGo);
  ASSERT_GE(fSound, fGo) << "the standby cue was not heard";
  EXPECT_EQ(firstWrongIndex(w, fSound, 0, framesOf(300), 2000000), -1) << "Q2 from its first sample";
}

TEST_F(EngineShow, AStandbyCueMovedBackOverTakesItsEndActionAtTheNextPass) {
  addToneCues(5, 300);
  aCue[2].nStandby = 1;
  aCue[2].nProdTimerAction = 2;
  load();
  gaProdTimerHist.clear();
  for (int nPass = 1; nPass <= 2; ++nPass) {
    GoToCue(4, 1, 0);
    mainThreadTurn();
    run(300);
    ASSERT_EQ(aCue[2].nCueState, JIX_CUE_STATE_STANDBY) << "pass " << nPass;
    EXPECT_EQ(gaProdTimerHist.size(), static_cast<size_t>(nPass)) << "pass " << nPass;
    GoToCue(1, 1, 0);
    mainThreadTurn();
    run(300);
    ASSERT_NE(aCue[2].nCueState, JIX_CUE_STATE_STANDBY) << "pass " << nPass;
  }
}

// A cue set to start 800 ms after another's start, whose first sub-cue waits
// 500 ms for its relative start: the follower counts its delay from the
// moment that cue starts playing, not from the Go.
TEST_F(EngineShow, AFollowerOfACueWaitingForItsRelativeStartCountsFromItsStart) {
  addToneCues(1, 3000);
  const int j1 = aCue[1].nFirstSubIndex;
  aSub[j1].nRelStartTime = 500;
  aSub[j1].nRelStartMode = 1;
  const int q2 = addStartFollower(2, "Q1", 800);
  load();
  go();
  // The pass at which each cue is first seen playing.
  int64_t f1 = -1, f2 = -1;
  ASSERT_TRUE(runUntil([&] {
    if (f1 < 0 && aCue[1].nCueState == PLAY) f1 = frame();
    if (f2 < 0 && aCue[q2].nCueState == PLAY) f2 = frame();
    return f1 >= 0 && f2 >= 0;
  }, 3000));
  EXPECT_GE(f2 - f1, framesOf(800)) << "not started with the Go";
  EXPECT_LE(f2 - f1, framesOf(800) + kStepFrames) << "its delay after Q1's start";
}

// A cue set to start at the end of another with no delay, on another output
// (so no gapless join), waits quietly while that one plays for seconds and
// starts at the very pass that finds its end, not one pass later. The passes
// fall 7 ms after the end's frame.
TEST_F(EngineShow, ACueThatStartsAtAnotherOnesEndStartsAtThePassThatFindsTheEnd) {
  addOutput("Rear", "3-4");
  addAudioSub(addCue("Q1"), {constTone("long.wav", framesOf(3000), 0.25f)});
  const int q2 = addCue("Q2", JIX_ACT_AUTO);
  aCue[q2].sAutoActCue = "Q1";
  aCue[q2].nAutoActPosn = 2;  // after its end
  aCue[q2].nAutoActTime = 0;
  tyItemSpec rear{indexTone("rear.wav", framesOf(300))};
  rear.sOutput = "Rear";
  addAudioSub(q2, rear);
  load();
  const int64_t f1 = go();
  shiftPasses(framesOf(7));
  ASSERT_TRUE(reaches(q2, DONE, 4000));
  const tyWav w = heard();
  const int64_t fEnd = f1 + framesOf(3000);
  ASSERT_EQ(firstSound(w, 0, fEnd), -1) << "Q1 ends where its file does";
  const int64_t f2 = firstSound(w, 2, f1);
  EXPECT_GE(f2, fEnd);
  EXPECT_LE(f2 - fEnd, framesOf(7)) << "Q2 at the first pass after Q1's end";
  EXPECT_EQ(firstWrongIndex(w, f2, 0, framesOf(300), 0, 2), -1) << "Q2 whole";
}

// Two cues set to start at the end of one cue, all on one output, start
// together at its end: both are heard beside each other, each at its own
// level, and every cue ends.
TEST_F(EngineShow, TwoCuesThatStartAtOneCuesEndPlayBesideEachOther) {
  addAudioSub(addCue("Q1"), {constTone("first.wav", framesOf(300), 0.25f)});
  int q[2];
  const float fValue[2] = {0.125f, 0.0625f};
  for (int i = 0; i < 2; i++) {
    q[i] = addCue("Q" + std::to_string(i + 2), JIX_ACT_AUTO);
    aCue[q[i]].sAutoActCue = "Q1";
    aCue[q[i]].nAutoActPosn = 2;  // after its end
    aCue[q[i]].nAutoActTime = 0;
    tyItemSpec next{constTone("next" + std::to_string(i) + ".wav", framesOf(300), fValue[i])};
    next.sDBLevel = i == 0 ? "0" : "-6";
    addAudioSub(q[i], next);
  }
  load();
  const int64_t f1 = go();
  ASSERT_TRUE(reaches(q[0], DONE, 3000));
  ASSERT_TRUE(reaches(q[1], DONE, 3000));
  // Rendered on past the last frame read below, which lies 150 ms after the
  // cues' end: read beyond the rendered file it would be whatever memory
  // follows.
  run(300);
  const tyWav w = heard();
  const int64_t fEnd = f1 + framesOf(300);
  ASSERT_GT(w.frames(), fEnd + framesOf(450)) << "rendered past the frames read";
  EXPECT_EQ(w.at(fEnd - 1, 0), 0.25f);
  EXPECT_GE(w.at(fEnd, 0), 0.125f) << "Q2 joins Q1 without a gap";
  EXPECT_NEAR(w.at(fEnd + framesOf(150), 0), 0.125f + 0.0625f * dbStringToLevel("-6"), 1e-5f)
      << "Q2 and Q3 heard together, each at its own level";
  EXPECT_LT(std::fabs(w.at(fEnd + framesOf(450), 0)), 1e-6f) << "both have ended";
  EXPECT_EQ(aCue[1].nCueState, DONE);
}

// A cue on two outputs whose sub-cue was closed back to ready (as a rebuild
// of the gapless sequences or the editor's preview leaves it) opens its file
// at its Go, with every mixer held, and is heard on both outputs from the Go
// (before, the program stopped at the Go with an "Invalid handle" error: the
// file's stream, just made, could not be split for the second output).
TEST_F(EngineShow, ACueOnTwoOutputsClosedBackToReadyPlaysOnBothFromItsGo) {
  addOutput("Rear", "3-4");
  const int q1 = addCue("Q1");
  const int j = addAudioSub(q1, {indexTone("two.wav", framesOf(300))});
  const int k = itemOf(j);
  aAud[k].sLogicalDev[1] = "Rear";
  aAud[k].sDBLevel[1] = "0";
  aAud[k].fBVLevel[1] = aAud[k].fSavedBVLevel[1] = 1.0f;
  load();
  {
    CueListLock lock(1);
    closeSub(j, false, false, true);
  }
  ASSERT_EQ(aAud[k].nAudState, RDY);
  ASSERT_EQ(aAud[k].nFileState, 0) << "its file is closed";
  const int64_t f = go();
  ASSERT_TRUE(reaches(q1, DONE, 2000));
  EXPECT_EQ(takeBoxes().find("Invalid handle"), std::string::npos);
  const tyWav w = heard();
  EXPECT_EQ(firstWrongIndex(w, f, 0, framesOf(300), 0, 0), -1) << "Front";
  EXPECT_EQ(firstWrongIndex(w, f, 0, framesOf(300), 0, 2), -1) << "Rear";
}

// Cues set to start after the production's load, with a delay, start that
// long after the load of their own accord, and once; one whose time has not
// come when the list is repositioned waits for a Go instead.
TEST_F(EngineShow, CuesSetToStartAfterTheLoadStartTheirDelayAfterIt) {
  int q[2];
  for (int i = 0; i < 2; i++) {
    q[i] = addCue("Q" + std::to_string(i + 1), JIX_ACT_AUTO);
    aCue[q[i]].nAutoActPosn = 4;  // after the load
    aCue[q[i]].nAutoActTime = 1000 + 2000 * i;
    addAudioSub(q[i], {indexTone("t" + std::to_string(i + 1) + ".wav", framesOf(300))});
  }
  load();
  const int64_t fLoaded = frame();
  ASSERT_TRUE(reaches(q[0], DONE, 3000));
  EXPECT_GE(frameOfState(q[0], PLAY) - fLoaded, framesOf(1000));
  EXPECT_LE(frameOfState(q[0], PLAY) - fLoaded, framesOf(1000) + kStepFrames);
  GoToCue(q[1], 1, 0);
  mainThreadTurn();
  run(3000);
  EXPECT_EQ(aCue[q[1]].nCueState, RDY) << "repositioned before its time, it waits for a Go";
  EXPECT_EQ(gnCueToGo, q[1]);
}

// ---- Time-of-day cues on a wall clock the test sets (the show fixture's,
// standing at its base at the show's first frame).

class TimeOfDayShow : public EngineShow {
protected:
  // A time-of-day cue with one index tone; its start texts by profile.
  int addTimeCue(const std::vector<std::pair<std::string, std::string>>& starts) {
    const int q = addCue("Q" + std::to_string(gnLastCue + 1), JIX_ACT_TIME);
    for (size_t j = 0; j < starts.size(); j++) {
      aCue[q].sACTimeProfile[j] = starts[j].first;
      aCue[q].sACTimeStart[j] = starts[j].second;
    }
    addAudioSub(q, {indexTone("tod.wav", framesOf(300))});
    return q;
  }
};

struct tyArming {
  const char* sName;
  int nLoadSecond;        // seconds after 08:59:00 at which the show loads
  const char* sProfile;   // the cue's profile
  const char* sStart;     // its start under that profile
  int nStateAfterLoad;
  int64_t nHeardAtMs;     // ms of the show at which it starts, -1 never
  int nStateAtEnd;        // a minute and a half later
};
void PrintTo(const tyArming& c, std::ostream* os) { *os << c.sName; }

class TimeOfDayArming : public TimeOfDayShow, public ::testing::WithParamInterface<tyArming> {};

// A cue armed ahead of its time starts at its time. Armed less than a minute
// late (the production opened just after its time) it is still armed for
// today and starts at once; long past it is completed at once. "Manual" waits for a Go; without a time
// under the current profile it is ignored.
TEST_P(TimeOfDayArming, ACueStartsAtItsTimeOfDayOrIsSetAsideByItsArming) {
  const tyArming& t = GetParam();
  grProd.sTimeProfile[0] = "Show";
  grProd.sDefaultTimeProfile = "Show";
  gsCurrTimeProfile.clear();
  addTimeCue({{t.sProfile, t.sStart}});
  startWallClockAt(localMs(2024, 3, 15, 8, 59, t.nLoadSecond));
  load();
  EXPECT_EQ(gsCurrTimeProfile, "Show");
  EXPECT_EQ(aCue[1].nCueState, t.nStateAfterLoad);
  run(90000);
  EXPECT_EQ(aCue[1].nCueState, t.nStateAtEnd);
  const tyWav w = heard();
  if (t.nHeardAtMs < 0) {
    EXPECT_EQ(firstSound(w, 0), -1) << "it never starts by itself";
  } else {
    const int64_t at = framesOf(t.nHeardAtMs);
    const int64_t f = firstSound(w, 0);
    EXPECT_GE(f, at);
    EXPECT_LE(f, at + kStepFrames) << "it starts at its time";
    EXPECT_EQ(firstWrongIndex(w, f, 0, framesOf(300)), -1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimeOfDayArming,
    ::testing::Values(tyArming{"Ahead", 0, "Show", "09:00:00", RDY, 60000, DONE},
                      tyArming{"TwoSecondsLate", 62, "Show", "09:00:00", RDY, 0, DONE},
                      tyArming{"LessThanAMinuteLate", 105, "Show", "09:00:00", RDY, 0, DONE},
                      tyArming{"LongPast", 121, "Show", "09:00:00", DONE, -1, DONE},
                      tyArming{"Manual", 0, "Show", "Manual", RDY, -1, RDY},
                      tyArming{"NoTimeUnderTheProfile", 0, "Other", "09:00:00", JIX_CUE_STATE_IGNORED, -1,
                               JIX_CUE_STATE_IGNORED}),
    [](const auto& info) { return std::string(info.param.sName); });

// A time-of-day cue among Go's cues: it starts at its time over the cue
// playing, Go passes it by, and once it has played today a move back to the
// top of the list does not start it again.
TEST_F(TimeOfDayShow, ACueStartsAtItsTimeDuringTheShowAndOnceADay) {
  grProd.sTimeProfile[0] = "Show";
  grProd.sDefaultTimeProfile = "Show";
  gsCurrTimeProfile.clear();
  addOutput("Back", "3-4");
  addOutput("Side", "5-6");
  const auto cue = [&](int nMethod, const std::string& sOut, int nMs) {
    const int q = addCue("Q" + std::to_string(gnLastCue + 1), nMethod);
    tyItemSpec item{indexTone(aCue[q].sCue + ".wav", framesOf(nMs))};
    item.sOutput = sOut;
    addAudioSub(q, item);
    return q;
  };
  const int q1 = cue(0, "Front", 8000);
  const int q2 = cue(JIX_ACT_TIME, "Back", 1000);
  aCue[q2].sACTimeProfile[0] = "Show";
  aCue[q2].sACTimeStart[0] = "09:00:05";
  const int q3 = cue(0, "Side", 1000);
  startWallClockAt(localMs(2024, 3, 15, 9, 0, 0));
  load();
  const int64_t f1 = go();
  EXPECT_EQ(gnCueToGo, q3) << "Go passes the time-of-day cue by";
  run(2000);
  const int64_t f3 = go();
  ASSERT_TRUE(reaches(q1, DONE, 8000));
  EXPECT_EQ(aCue[q2].nCueState, DONE);
  EXPECT_EQ(aCue[q3].nCueState, DONE);
  EXPECT_EQ(gnCueToGo, gnCueEnd);
  GoToCue(q1, 1, 1);
  mainThreadTurn();
  EXPECT_EQ(gnCueToGo, q1);
  EXPECT_EQ(aCue[q2].nCueState, DONE) << "its start of today has been";
  run(3000);
  EXPECT_EQ(showtest::timesEntered(*this, q2, PLAY), 1);
  const tyWav w = heard();
  EXPECT_EQ(firstWrongIndex(w, f1, 0, framesOf(8000)), -1) << "Q1 whole under the others";
  const int64_t f2 = firstSound(w, 2);
  EXPECT_GE(f2, framesOf(5000));
  EXPECT_LE(f2, framesOf(5000) + kStepFrames) << "at its time";
  EXPECT_EQ(firstWrongIndex(w, f2, 0, framesOf(1000), 0, 2), -1);
  EXPECT_EQ(firstSound(w, 2, f2 + framesOf(1000)), -1) << "once";
  EXPECT_EQ(firstSound(w, 4), f3);
}

// A time-of-day cue armed in the middle of a wall-clock second (as a show
// arms it again whenever it was set back to ready: after a Go, a load, an
// edit) still starts on the frame of its own second.
TEST_F(TimeOfDayShow, ACueArmedInTheMiddleOfASecondStartsOnItsSecond) {
  grProd.sTimeProfile[0] = "Show";
  grProd.sDefaultTimeProfile = "Show";
  gsCurrTimeProfile.clear();
  const int q = addTimeCue({{"Show", "09:00:05"}});
  constexpr int kOffMs = 570;
  startWallClockAt(localMs(2024, 3, 15, 9, 0, 0) + kOffMs);
  load();
  ASSERT_TRUE(reaches(q, DONE, 6000));
  const tyWav w = heard();
  const int64_t at = framesOf(5000 - kOffMs);
  const int64_t f = firstSound(w, 0);
  EXPECT_GE(f, at);
  EXPECT_LE(f, at + kStepFrames) << "at its time, not " << (f - at) * 1000 / showtest::kRate << " ms on";
  EXPECT_EQ(firstWrongIndex(w, f, 0, framesOf(300)), -1);
}

struct tyOvernight {
  const char* sName;
  int nDay;                    // of March 2024: 15 a Friday, 16 a Saturday
  const char* sProfileAtLoad;  // the profile of that day, which the load takes
  const char* sProfileAfter;   // the profile of the next day
  int64_t nHeardAtMs;
};
void PrintTo(const tyOvernight& c, std::ostream* os) { *os << c.sName; }

class TimeOfDayOvernight : public TimeOfDayShow, public ::testing::WithParamInterface<tyOvernight> {};

// A production opens under the profile of its day, and the daily reset
// after midnight takes the next day's profile (the weekday's own, else the
// default) and arms the cues for that day.
TEST_P(TimeOfDayOvernight, TheDailyResetTakesTheNextDaysProfileAndItsTimes) {
  const tyOvernight& t = GetParam();
  grProd.sTimeProfile[0] = "Evening";
  grProd.sTimeProfile[1] = "Matinee";
  grProd.sDefaultTimeProfile = "Evening";
  grProd.sDefaultTimeProfileForDay[6] = "Matinee";  // Saturdays
  grProd.nResetTOD = 10;
  gsCurrTimeProfile.clear();
  addTimeCue({{"Evening", "00:00:30"}, {"Matinee", "00:01:00"}});
  startWallClockAt(localMs(2024, 3, t.nDay, 23, 59, 30));
  load();
  EXPECT_EQ(gsCurrTimeProfile, t.sProfileAtLoad);
  EXPECT_EQ(aCue[1].nCueState, DONE) << "this morning's time has long passed";
  EXPECT_TRUE(gbDailyResetArmed);
  run(120000);
  EXPECT_EQ(gsCurrTimeProfile, t.sProfileAfter);
  EXPECT_EQ(gnLastResetDay, t.nDay + 1);
  const tyWav w = heard();
  const int64_t f = firstSound(w, 0);
  EXPECT_GE(f, framesOf(t.nHeardAtMs));
  EXPECT_LE(f, framesOf(t.nHeardAtMs) + kStepFrames) << "it starts at the next day's time";
  EXPECT_EQ(firstWrongIndex(w, f, 0, framesOf(300)), -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeOfDayOvernight,
                         ::testing::Values(tyOvernight{"IntoSaturday", 15, "Evening", "Matinee", 90000},
                                           tyOvernight{"IntoSunday", 16, "Matinee", "Evening", 60000}),
                         [](const auto& info) { return std::string(info.param.sName); });

struct tyResetLate {
  const char* sName;
  bool bArmedBeforeItsTime;  // the operator's choice of profile just after midnight
  int64_t nHeardAtMs;
};
void PrintTo(const tyResetLate& c, std::ostream* os) { *os << c.sName; }

class TimeOfDayResetLate : public TimeOfDayShow, public ::testing::WithParamInterface<tyResetLate> {};

// A cue timed a few seconds before the daily reset: armed by the reset, it is
// found late and starts at once, unless it was armed before its time (a
// profile chosen after midnight) and has played today already: then the
// reset does not play it again.
TEST_P(TimeOfDayResetLate, ACueTimedJustBeforeTheResetPlaysOnceThatDay) {
  const tyResetLate& t = GetParam();
  grProd.sTimeProfile[0] = "Show";
  grProd.sDefaultTimeProfile = "Show";
  grProd.nResetTOD = 10;
  gsCurrTimeProfile.clear();
  addTimeCue({{"Show", "00:00:05"}});
  startWallClockAt(localMs(2024, 3, 15, 23, 59, 50));
  load();
  EXPECT_EQ(aCue[1].nCueState, DONE) << "this morning's time has long passed";
  run(11000);  // 00:00:01
  if (t.bArmedBeforeItsTime) {
    setTimeBasedCues(-1);
    mainThreadTurn();
  }
  run(80000);
  EXPECT_EQ(gnLastResetDay, 16) << "the reset has run";
  EXPECT_EQ(showtest::timesEntered(*this, 1, PLAY), 1);
  const tyWav w = heard();
  const int64_t at = framesOf(t.nHeardAtMs);
  const int64_t f = firstSound(w, 0);
  EXPECT_GE(f, at);
  EXPECT_LE(f, at + 2 * kStepFrames);
  EXPECT_EQ(firstWrongIndex(w, f, 0, framesOf(300)), -1);
  EXPECT_EQ(firstSound(w, 0, f + framesOf(300)), -1) << "once";
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeOfDayResetLate,
                         ::testing::Values(tyResetLate{"FoundLateByTheReset", false, 20000},
                                           tyResetLate{"PlayedBeforeTheReset", true, 15000}),
                         [](const auto& info) { return std::string(info.param.sName); });

// ---- A long show.

// The sound of one output's mixer as it is rendered, kept as runs of index
// frames (nothing of the sound itself is kept, so hours cost no memory).
struct tySoundRun {
  int64_t qStart;       // frame of the show
  int64_t nFirstIndex;  // index value of its first frame (base included)
  int64_t nFrames;
};

struct tySoundRuns {
  std::vector<tySoundRun> aRuns;
  int64_t qFirstFrame = 0;
  QWORD qCallFrames = ~0ull;  // the render the last block belonged to
  int64_t nInCall = 0;
  int nChans = 2;
  bool bInRun = false;

  static void dsp(HDSP, DWORD, void* buffer, DWORD length, void* user) {
    auto* r = static_cast<tySoundRuns*>(user);
    const auto* f = static_cast<const float*>(buffer);
    const int64_t n = length / sizeof(float) / r->nChans;
    const QWORD vf = JIX_Audio_VirtualFrames();
    if (vf != r->qCallFrames) {
      r->qCallFrames = vf;
      r->nInCall = 0;
    }
    const int64_t qAt = static_cast<int64_t>(vf) + r->nInCall - r->qFirstFrame;
    for (int64_t i = 0; i < n; i++) {
      const float v = f[i * r->nChans];
      if (v == 0.0f) {
        r->bInRun = false;
        continue;
      }
      const int64_t idx = indexOf(v);
      if (r->bInRun && idx == r->aRuns.back().nFirstIndex + r->aRuns.back().nFrames) {
        r->aRuns.back().nFrames++;
      } else {
        r->aRuns.push_back({qAt + i, idx, 1});
        r->bInRun = true;
      }
    }
    r->nInCall += n;
  }
};

// Resident memory of this process in pages.
long residentPages() {
  std::ifstream f("/proc/self/statm");
  long nSize = 0, nResident = 0;
  f >> nSize >> nResident;
  return nResident;
}

// Eight hours of cues that follow each other by themselves: each cue plays a
// short index tone and starts the next 28.8 s after its own start. The
// WAV file the device writes would be far too long, so the file is sent to
// nowhere and the sound is read at the output's mixer, to the sample.
// Run by its own test entry (it takes a while); skipped in the ordinary run.
TEST_F(EngineShow, EightHoursOfAThousandCuesEndCompletedOnTheirSamplesWithoutGrowing) {
  if (!std::getenv("JIX_LONG_SHOW")) GTEST_SKIP() << "the long show runs by its own test entry";
  constexpr int nCues = 1000;
  constexpr int kToneMs = 40;
  constexpr int kGapMs = 28800;
  constexpr int64_t kToneFrames = framesOf(kToneMs);
  // One tone file for all cues: its index tells the frame, the start tells the cue.
  const std::string tone = indexTone("tone.wav", kToneFrames);
  for (int c = 1; c <= nCues; c++) {
    const int q = addCue("Q" + std::to_string(c), c == 1 ? JIX_ACT_MAN : JIX_ACT_AUTO);
    if (c > 1) {
      aCue[q].sAutoActCue = "Q" + std::to_string(c - 1);
      aCue[q].nAutoActPosn = 1;  // after the previous cue's start
      aCue[q].nAutoActTime = kGapMs;
    }
    addAudioSub(q, {tone});
  }
  // The device opens the rendered file at the load; the link goes once it has.
  struct tyNowhere {
    std::string sPath;
    ~tyNowhere() {
      std::error_code ec;
      std::filesystem::remove(sPath, ec);
    }
  } nowhere{sHeard_};
  std::filesystem::remove(sHeard_);
  ASSERT_EQ(symlink("/dev/null", sHeard_.c_str()), 0);
  const int nHandlesBefore = gnHandleLogPtr;
  load();
  std::filesystem::remove(sHeard_);
  static tySoundRuns heardRuns;  // outlives the mixer whatever happens
  heardRuns = tySoundRuns{};
  heardRuns.qFirstFrame = qFirstFrame_;
  const int m = aAud[firstItem(1)].nMixerStreamPtr[0];
  ASSERT_GE(m, 0);
  const DWORD hMixer = gaMixerStreams[m].nMixerHandle;
  BASS_CHANNELINFO info{};
  ASSERT_TRUE(BASS_ChannelGetInfo(hMixer, &info));
  heardRuns.nChans = static_cast<int>(info.chans);
  const HDSP hDsp = BASS_ChannelSetDSP(hMixer, tySoundRuns::dsp, &heardRuns, 0);
  ASSERT_NE(hDsp, 0u);

  const int64_t f1 = go();
  const int nHourCues = 3600000 / kGapMs;
  long nPagesAfterHour = 0;
  for (int c = 1; c <= nCues; c++) {
    ASSERT_TRUE(runUntil([&] { return aCue[c].nCueState == DONE; }, kGapMs + 1000)) << "cue " << c;
    if (c == nHourCues) nPagesAfterHour = residentPages();
  }
  run(200);
  const long nPagesAtEnd = residentPages();
  BASS_ChannelRemoveDSP(hMixer, hDsp);

  for (int c = 1; c <= nCues; c++) {
    SCOPED_TRACE("cue " + std::to_string(c));
    const int64_t qStart = f1 + framesOf(static_cast<int64_t>(kGapMs) * (c - 1));
    ASSERT_EQ(aCue[c].nCueState, DONE);
    ASSERT_LE(std::abs(frameOfState(c, DONE) - (qStart + kToneFrames)), 2 * kStepFrames);
  }
  ASSERT_EQ(heardRuns.aRuns.size(), static_cast<size_t>(nCues)) << "one whole tone per cue";
  for (int c = 1; c <= nCues; c++) {
    const tySoundRun& r = heardRuns.aRuns[static_cast<size_t>(c - 1)];
    const int64_t qStart = f1 + framesOf(static_cast<int64_t>(kGapMs) * (c - 1));
    ASSERT_EQ(r.qStart, qStart) << "cue " << c << " is heard from its sample";
    ASSERT_EQ(r.nFirstIndex, 0) << "cue " << c;
    ASSERT_EQ(r.nFrames, kToneFrames) << "cue " << c;
  }
  ASSERT_GT(nPagesAfterHour, 0);
  // An address-sanitized build keeps freed blocks in quarantine (up to
  // 256 MB) before it reuses them, so its resident pages grow whatever the
  // program does; its leak check says there what was lost.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JIX_RESIDENT_PAGES_GROW_ANYWAY
#endif
#endif
#ifndef JIX_RESIDENT_PAGES_GROW_ANYWAY
  EXPECT_LE(nPagesAtEnd, nPagesAfterHour + nPagesAfterHour / 20)
      << "resident memory after the first hour " << nPagesAfterHour << " pages, at the end " << nPagesAtEnd;
#endif
  RecordProperty("ResidentPagesAfterFirstHour", static_cast<int>(nPagesAfterHour));
  RecordProperty("ResidentPagesAtEnd", static_cast<int>(nPagesAtEnd));

  // No stream is left open.
  EXPECT_EQ(gnFreeStreamsPending, 0);
  for (int k = 1; k <= gnLastAud; k++) {
    EXPECT_EQ(aAud[k].nFileState, 0) << "item " << k;
    EXPECT_EQ(aAud[k].nChannel[0], 0) << "item " << k;
  }
  int nLive = 0;
  for (int i = nHandlesBefore + 1; i <= gnHandleLogPtr; i++)
    if ((gaHandleLog[i].nHandleType == 1 || gaHandleLog[i].nHandleType == 2) && gaHandleLog[i].nHandle != 0) nLive++;
  EXPECT_EQ(nLive, 0) << "streams made during the show and never freed";
}

}  // namespace

// Q5 stands by after its stop; then Q2, earlier in the list, is played
// (a play-cue command, the list left where it is) and stopped: Q2 takes the
// standby, and Q5 is no longer shown standing by: only one cue stands by.
// Played again, Q5 sounds from its first sample.
TEST_F(EngineShow, AStandbyCueGivesWayToAnEarlierOneAndIsNoLongerShownStandingBy) {
  addToneCues(6, 2000);
  aCue[2].nStandby = aCue[5].nStandby = 1;
  load();
  ASSERT_NO_FATAL_FAILURE(standBy(5));
  {
    CueListLock lock(1);
    playCueViaCas(2, -1, 0);
  }
  ASSERT_TRUE(runUntil([] { return aCue[2].nCueState == PLAY; }, 500));
  stopCue(2, "ALL", true, false);
  run(300);
  ASSERT_EQ(gnStandbyCue, 2);
  EXPECT_EQ(aCue[2].nCueState, JIX_CUE_STATE_STANDBY);
  EXPECT_NE(aCue[5].nCueState, JIX_CUE_STATE_STANDBY) << "two cues shown standing by";
  EXPECT_EQ(WMN_standbyGoMenuItemText(), LangWithParams("Menu", "mnuStandbyCueGo", "Q2"));

  const int64_t fPlay = frame();
  {
    CueListLock lock(1);
    playCueViaCas(5, -1, 0);
  }
  ASSERT_TRUE(runUntil([] { return aCue[5].nCueState == PLAY; }, 500));
  run(300);
  const tyWav w = heard();
  const int64_t fSound = firstSound(w, 0, fPlay);
  ASSERT_GE(fSound, fPlay) << "Q5 was not heard";
  EXPECT_EQ(firstWrongIndex(w, fSound, 0, framesOf(200), 5000000), -1) << "Q5 from its first sample";
}

// Q2 stands by after its stop; Q4, set to cancel the standby cue, starts:
// Q2 is done with (its file closed), and Standby Go is off again and no
// longer names it, so pressing it plays nothing.
TEST_F(EngineShow, ACueThatCancelsTheStandbyEndsTheCueStandingBy) {
  addToneCues(4, 2000);
  aCue[2].nStandby = 1;
  aCue[4].nStandby = 2;
  load();
  ASSERT_NO_FATAL_FAILURE(standBy(2));
  ASSERT_TRUE(getToolBarBtnEnabled(JIX_TBMB_STANDBY_GO));
  {
    CueListLock lock(1);
    playCueViaCas(4, -1, 0);
  }
  ASSERT_TRUE(runUntil([] { return aCue[4].nCueState == PLAY; }, 500));
  EXPECT_EQ(gnStandbyCue, -1);
  EXPECT_EQ(aCue[2].nCueState, DONE);
  EXPECT_EQ(aAud[firstItem(2)].nAudState, DONE);
  EXPECT_EQ(aAud[firstItem(2)].nFileState, 0) << "the cancelled cue's file is closed";
  EXPECT_FALSE(getToolBarBtnEnabled(JIX_TBMB_STANDBY_GO));
  EXPECT_EQ(gaToolBarBtn[JIX_TBMB_STANDBY_GO].sCaption[0], Lang("Menu", "mnuStandbyGo"));
  EXPECT_EQ(WMN_standbyGoMenuItemText(), Lang("Menu", "mnuStandbyGo"));
  standbyGoClicked();
  run(300);
  EXPECT_EQ(aCue[2].nCueState, DONE) << "Standby Go played the cancelled cue";
}
