// Items played, paused, resumed and stopped as the WAV-file device hears
// them on the virtual clock: a play from the start position, two items of
// one Go on two outputs starting on the same sample, a pause and resume that
// keep the position to the sample, a stop that slides to silence, and
// looping files moved, reset, rewound, faded and resynchronised where their
// place in the file and the time they show part.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <tuple>
#include <vector>

#include "AudioDevEnv.h"
#include "AudioDevFixture.h"
#include "AudioTestSupport.h"
#include "JixAudio.h"
#include "TempHome.h"
#include "audio/AudioDevMap.h"
#include "audio/AudLevels.h"
#include "audio/AudLinks.h"
#include "audio/AudOpen.h"
#include "audio/AudPlay.h"
#include "audio/BassChanInfo.h"
#include "audio/DeviceState.h"
#include "audio/VUDisplay.h"
#include "graph/LvlEnv.h"
#include "mainwin/CuePanelControl.h"
#include "model/CueCommon.h"
#include "model/UndoRedo.h"
#include "platform/sys/Sys.h"
#include "playback/CueLoad.h"
#include "playback/CueStop.h"
#include "playback/GoControl.h"
#include "playback/SamQueue.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "startup/Globals.h"
#include "prodfile/SideDatabase.h"
#include "startup/Defaults.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"

namespace {

using audiodev::AudioDevFixture;
using audiotest::indexOf;
using audiotest::readWav;
using audiotest::tyWav;

constexpr int kRate = audiotest::kRate;
constexpr int kBlock = 480;  // 10 ms

class AudPlay : public AudioDevFixture {
protected:
  void SetUp() override {
    AudioDevFixture::SetUp();
    if (IsSkipped()) return;
    gbStoppingEverything = false;
    gnStopSlideTime = 100;
    // No request an earlier test queued for later (a rewind after a stop's
    // slide, say) may come due in this one and act on its items.
    samInit();
    // Front on channels 1-2 and Rear on 3-4 of the WAV-file device, through mixers.
    setUpItemOutputs("jixaudplay", 4, {{"Front", "1-2"}, {"Rear", "3-4"}});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(gbUseBASSMixer);
  }
  void TearDown() override {
    gbStoppingEverything = false;
    AudioDevFixture::TearDown();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

  // Sub-cue and item n of cue 1 on sLogical, playing an index file of two
  // seconds whose frames carry nBase plus their index.
  void makeItem(int n, const std::string& sLogical, int64_t nBase, int nStartAtMs) {
    const std::string sPath = dir_ + "/item" + std::to_string(n) + ".wav";
    audiotest::writeIndexWav(sPath, 2 * kRate, 2, nBase);
    aCue.ensureSize(2);
    aSub.ensureSize(n + 1);
    aAud.ensureSize(n + 1);
    gnLastCue = 1;
    gnLastSub = std::max(gnLastSub, n);
    gnLastAud = std::max(gnLastAud, n);
    tyCue& c = aCue[1];
    if (n == 1) {
      c = tyCue{};
      c.nFirstSubIndex = 1;
      c.nGrdCuesRow = -1;
    } else {
      aSub[n - 1].nNextSubIndex = n;
    }
    tySub& s = aSub[n];
    s = tySub{};
    s.nCueIndex = 1;
    s.bSubTypeF = true;
    s.bSubTypeHasAuds = true;
    s.nFirstAudIndex = n;
    tyAud& a = aAud[n];
    a = tyAud{};
    a.nCueIndex = 1;
    a.nSubIndex = n;
    a.bAudTypeF = true;
    a.bAudTypeAorF = true;
    a.bAudTypeForP = true;
    a.sFileName = sPath;
    a.sStoredFileName = sPath;
    a.sLogicalDev[0] = sLogical;
    a.fSavedBVLevel[0] = 1.0f;
    // Full level from the start, as the level-point run gives an item
    // without level points.
    a.fLvlPtLevel[0] = 1.0f;
    a.nStartAt = nStartAtMs;
  }

  // Item n as makeItem, looping from nLoopStartMs to nLoopEndMs with a
  // cross-fade of nXFadeMs (0 none).
  tyAud& makeLoopItem(int n, int nStartAtMs, int nLoopStartMs, int nLoopEndMs, int nXFadeMs) {
    makeItem(n, "Front", 0, nStartAtMs);
    tyAud& a = aAud[n];
    a.bContainsLoop = true;
    a.nLoopStart = nLoopStartMs;
    a.nLoopEnd = nLoopEndMs;
    if (nXFadeMs > 0) a.nLoopXFadeTime = nXFadeMs;
    return a;
  }

  // Level points on output "Front": full level up to 300 ms, then down
  // 20 dB to 1500 ms.
  static void addFrontLevelPoints(tyAud& a) {
    for (const auto& [nTime, nType, fDB] : {std::tuple{0, JIX_LVLPT_START, 0.0f},
                                             std::tuple{300, JIX_LVLPT_STD, -20.0f},
                                             std::tuple{1500, JIX_LVLPT_STD, -20.0f}}) {
      tyLvlPt p;
      p.nLvlPtTime = nTime;
      p.nLvlPtType = nType;
      p.nMaxLvlPtItem = 0;
      p.aItem[0].sLvlPtItemLogicalDev = "Front";
      p.aItem[0].nLvlPtItemDevNo = 0;
      p.aItem[0].fLvlPtItemRelDBLevel = fDB;
      a.aPoint.push_back(p);
    }
    a.nMaxLevelPoint = static_cast<int>(a.aPoint.size()) - 1;
  }

  // Opens item n ahead of its play, as the opening of the next cues does.
  void openAhead(int n) {
    try {
      openMediaFile(n, 0, -1, 0, false, false);
    } catch (const audiodev::ProgramEnded&) {
      FAIL() << "opening stopped the program: " << audiodev::takeBoxes();
    }
    ASSERT_EQ(aAud[n].nFileState, 1) << aAud[n].sErrorMsg;
  }

  void renderMs(int nMs) {
    for (int n = 0; n < nMs * kRate / 1000 / kBlock; n++) {
      render(kBlock);
      nRendered_ += kBlock;
    }
  }

  // Plays on for nMs in steps of 10 ms, each followed by a pass of the
  // status check and of the main thread's requests.
  void playOnMs(int nMs) {
    for (int n = 0; n < nMs / 10; n++) {
      renderMs(10);
      statusCheck(1, 1, 1);
      samProcess();
    }
  }

  // Runs fnPlay as the show runs (start-up over); the program ending on
  // the way counts as a failure.
  void asTheShowRuns(const std::function<void()>& fnPlay) {
    const bool bWasInitialising = gbInitialising;
    gbInitialising = false;
    try {
      fnPlay();
    } catch (const audiodev::ProgramEnded&) {
      ADD_FAILURE() << "the program ended: " << audiodev::takeBoxes();
    }
    gbInitialising = bWasInitialising;
  }

  // Item 1 looping from 500 to 1500 ms with a cross-fade of nXFadeMs (0
  // none), nNumLoops times (0 until released): played for nPlayMs, moved to
  // nToMs (a seek when bSeek), then fnMoved runs and it plays on for
  // nAfterMs. Returns the frame of the move.
  int64_t playAndMoveLoop(int nXFadeMs, int nNumLoops, int nPlayMs, int nToMs, int bSeek, int nAfterMs,
                          const std::function<void(tyAud&)>& fnMoved) {
    tyAud& a = makeLoopItem(1, 0, 500, 1500, nXFadeMs);
    a.nNumLoops = nNumLoops;
    playNow(1);
    int64_t nMovedAt = -1;
    asTheShowRuns([&] {
      playOnMs(nPlayMs);
      nMovedAt = nRendered_;
      reposAuds(1, nToMs, bSeek, 0, -1);
      samProcess();
      fnMoved(a);
      playOnMs(nAfterMs);
    });
    return nMovedAt;
  }

  tyWav heard() {
    closeDevices(JIX_DRV_BASS_DS);
    return readWav(audiodev::sharedModeFile());
  }

  void playNow(int n) {
    try {
      playAud(n, 0, 0, -1, 1, 1);
    } catch (const audiodev::ProgramEnded&) {
      FAIL() << "playing stopped the program: " << audiodev::takeBoxes();
    }
  }

  // Item n moved to nFilePos before its play, as a panel's slider moves
  // it, and a little rendered before the Go.
  void moveBeforePlay(int n, int nFilePos) {
    try {
      reposAuds(n, nFilePos, 1, 0, -1);
    } catch (const audiodev::ProgramEnded&) {
      FAIL() << "the program ended: " << audiodev::takeBoxes();
    }
    renderMs(20);
  }

  // After 100 ms more: the file frame the output first sounded, -1 none.
  int64_t firstFrameHeard() {
    renderMs(100);
    const tyWav w = heard();
    for (int64_t f = 0; f < w.frames(); f++)
      if (w.at(f, 0) != 0.0f) return indexOf(w.at(f, 0));
    return -1;
  }

  // The outputs bound again without mixers.
  void playStraightOnTheDevice() {
    grDriverSettings.bUseBASSMixer = false;
    setAudioDriverGlobalFlags();
    ASSERT_EQ(loadArrayPhysicalDevs(JIX_DRV_BASS_DS, false), 1);
    mapAudLogicalDevsToPhysicalDevs(JIX_DRV_BASS_DS);
    ASSERT_FALSE(gbUseBASSMixer);
  }

  int64_t nRendered_ = 0;
};

// The output frame at which channel ch first sounds, -1 never.
int64_t firstHeard(const tyWav& w, int ch) {
  for (int64_t f = 0; f < w.frames(); f++)
    if (w.at(f, ch) != 0.0f) return f;
  return -1;
}

TEST_F(AudPlay, AnItemPlaysFromItsStartPositionAndIsPlaying) {
  makeItem(1, "Front", 0, 250);
  renderMs(50);
  playNow(1);
  EXPECT_EQ(aAud[1].nAudState, JIX_CUE_STATE_PLAYING);
  EXPECT_EQ(gnLastStartedAudPtr, 1);
  EXPECT_EQ(gnLastAudioCuePtr, 1);
  renderMs(200);
  const tyWav w = heard();
  const int64_t f0 = firstHeard(w, 0);
  ASSERT_GE(f0, 0) << "the item was heard";
  EXPECT_EQ(indexOf(w.at(f0, 0)), 250 * kRate / 1000) << "its first frame is its start position";
  for (int64_t f = f0; f < w.frames(); f++)
    ASSERT_EQ(indexOf(w.at(f, 0)), 250 * kRate / 1000 + (f - f0)) << "frame " << f << " follows on";
  EXPECT_EQ(firstHeard(w, 2), -1) << "nothing on the other output";
}

// An item whose first output is silent plays in a show on Rear from its
// start position: the silent output is left out of the show, not the item,
// also when it names a device this computer's map lacks (not in error for
// the missing device), or one the map puts on a card this computer lacks
// (the operator's answer puts the primary device in its place).
class SilentFirstOutput : public AudPlay, public ::testing::WithParamInterface<const char*> {};

TEST_P(SilentFirstOutput, IsLeftOutAndTheItemPlaysOnTheOther) {
  if (std::string(GetParam()) == "OnAMissingCard") {
    addAudioOutput("OnAMissingCard", "No such card", "1-2", 0);
    mapAudLogicalDevsToPhysicalDevs(JIX_DRV_BASS_DS);
  }
  makeItem(1, GetParam(), 0, 250);
  tyAud& a = aAud[1];
  a.fSavedBVLevel[0] = a.fBVLevel[0] = a.fLvlPtLevel[0] = 0.0f;
  a.sLogicalDev[1] = "Rear";
  a.fSavedBVLevel[1] = a.fBVLevel[1] = a.fLvlPtLevel[1] = 1.0f;
  gnOperMode = 1;
  setIgnoreDevInds(1, false);
  ASSERT_TRUE(a.bIgnoreDev[0]);
  ASSERT_FALSE(a.bIgnoreDev[1]);
  renderMs(50);
  asTheShowRuns([&] {
    playNow(1);
    EXPECT_EQ(a.nAudState, JIX_CUE_STATE_PLAYING) << a.sErrorMsg;
    playOnMs(200);
  });
  const tyWav w = heard();
  EXPECT_EQ(firstHeard(w, 0), -1) << "nothing on the output left out";
  const int64_t f0 = firstHeard(w, 2);
  ASSERT_GE(f0, 0) << "the item was heard on Rear";
  EXPECT_EQ(indexOf(w.at(f0, 2)), 250 * kRate / 1000) << "from its start position";
  EXPECT_EQ(indexOf(w.at(w.frames() - 1, 2)), 250 * kRate / 1000 + (w.frames() - 1 - f0)) << "and on";
}

INSTANTIATE_TEST_SUITE_P(AudPlay, SilentFirstOutput, ::testing::Values("Front", "Nowhere", "OnAMissingCard"),
                         [](const auto& info) { return std::string(info.param); });

// A fade-in typed in the editor and undone is gone from the next play too:
// the item starts playing, not fading in, at its level from its first frame.
TEST_F(AudPlay, AnUndoneFadeInIsNotPlayed) {
  makeItem(1, "Front", 0, 250);
  openAhead(1);
  tyAud& a = aAud[1];
  ASSERT_EQ(a.nCurrFadeInTime, a.nFadeInTime);
  const int nOwnFade = a.nFadeInTime;
  a.nAudId = 400001;  // as the editor numbers its records
  initUndoItems();
  const int32_t h = preChangeAudL(a.nFadeInTime, "Fade In Time", 1);
  a.nFadeInTime = a.nCurrFadeInTime = 500;
  postChangeAudL(h, a.nFadeInTime, 1);
  tyUndoRedoResult r;
  ASSERT_GE(undoLastGroup(r), 0);
  initUndoItems();
  ASSERT_EQ(a.nFadeInTime, nOwnFade);
  EXPECT_EQ(a.nCurrFadeInTime, nOwnFade) << "the fade in force";
  renderMs(50);
  playNow(1);
  EXPECT_EQ(a.nAudState, JIX_CUE_STATE_PLAYING) << "no fade-in";
  try {
    for (int n = 0; n < 10; n++) {
      renderMs(10);
      statusCheck(1, 1, 1);
    }
  } catch (const audiodev::ProgramEnded&) {
    FAIL() << "the program ended: " << audiodev::takeBoxes();
  }
  const tyWav w = heard();
  const int64_t f0 = firstHeard(w, 0);
  ASSERT_GE(f0, 0) << "the item was heard";
  for (int64_t f = f0; f < w.frames(); f++)
    ASSERT_EQ(indexOf(w.at(f, 0)), 250 * kRate / 1000 + (f - f0)) << "frame " << f << " at full level";
}

TEST_F(AudPlay, TwoItemsOfOneGoOnTwoOutputsStartOnTheSameSample) {
  makeItem(1, "Front", 0, 0);
  makeItem(2, "Rear", 1000000, 100);
  renderMs(30);
  // As a Go starts a cue: all mixers held, one start group for its items.
  lockAllMixerStreams("test", 1, 0, 0);
  const int g = casNewGroup();
  ASSERT_GE(g, 0);
  playAud(1, 1, 0, g, 0, 1);
  playAud(2, 1, 0, g, 0, 1);
  casReadyGroup(g);
  casProcess();
  lockAllMixerStreams("test", 0, 0, 0);
  EXPECT_EQ(gnMixerLockCount, 0);
  renderMs(100);
  const tyWav w = heard();
  const int64_t fFront = firstHeard(w, 0), fRear = firstHeard(w, 2);
  ASSERT_GE(fFront, 0);
  EXPECT_EQ(fFront, fRear) << "both outputs start on one sample";
  EXPECT_EQ(indexOf(w.at(fFront, 0)), 0);
  EXPECT_EQ(indexOf(w.at(fRear, 2), 1000000), 100 * kRate / 1000);
}

// An item on two outputs plays one split of its source on each: both are
// heard from its start position on the same sample, whether it was opened
// ahead or by the play itself, through mixers and straight on the device.
class AudPlayOnTwoOutputs : public AudPlay, public ::testing::WithParamInterface<std::tuple<bool, bool>> {
protected:
  // Item 1 also on Rear, on the outputs and opened as the case says.
  void alsoOnRear() {
    const auto [bOpenAhead, bMixers] = GetParam();
    if (!bMixers) playStraightOnTheDevice();
    if (HasFatalFailure()) return;
    tyAud& a = aAud[1];
    a.sLogicalDev[1] = "Rear";
    a.fSavedBVLevel[1] = 1.0f;
    a.fLvlPtLevel[1] = 1.0f;
    if (bOpenAhead) openAhead(1);
  }
};

TEST_P(AudPlayOnTwoOutputs, IsHeardFromItsStartOnBothOnTheSameSample) {
  makeItem(1, "Front", 0, 250);
  tyAud& a = aAud[1];
  alsoOnRear();
  if (HasFatalFailure()) return;
  renderMs(30);
  playNow(1);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(a.bSplitStreams);
  const bool bMixers = std::get<1>(GetParam());
  EXPECT_EQ(BASS_Mixer_ChannelGetMixer(static_cast<DWORD>(a.nChannel[0])) != 0, bMixers) << "played in a mixer";
  renderMs(200);
  const tyWav w = heard();
  const int64_t fFront = firstHeard(w, 0), fRear = firstHeard(w, 2);
  ASSERT_GE(fFront, 0);
  EXPECT_EQ(fFront, fRear) << "both outputs start on one sample";
  for (int64_t f = fFront; f < w.frames(); f++) {
    ASSERT_EQ(indexOf(w.at(f, 0)), 250 * kRate / 1000 + (f - fFront)) << "front frame " << f;
    ASSERT_EQ(indexOf(w.at(f, 2)), 250 * kRate / 1000 + (f - fFront)) << "rear frame " << f;
  }
}

TEST_P(AudPlayOnTwoOutputs, PlayedAgainAfterAStopIsHeardFromItsStartOnBoth) {
  makeItem(1, "Front", 0, 250);
  alsoOnRear();
  if (HasFatalFailure()) return;
  playNow(1);
  int64_t nAgainAt = -1;
  asTheShowRuns([&] {
    playOnMs(100);
    stopAud(1, 1, 0, 1, 0);
    playOnMs(300);
    nAgainAt = nRendered_;
    playNow(1);
    playOnMs(100);
  });
  ASSERT_GE(nAgainAt, 1) << "played again";
  const tyWav w = heard();
  ASSERT_EQ(w.at(nAgainAt - 1, 0), 0.0f) << "silent after the stop";
  int64_t fAgain = -1;
  for (int64_t f = nAgainAt; f < w.frames() && fAgain < 0; f++)
    if (w.at(f, 0) != 0.0f) fAgain = f;
  ASSERT_GE(fAgain, 0) << "heard again";
  for (int64_t f = fAgain; f < w.frames(); f++) {
    ASSERT_EQ(indexOf(w.at(f, 0)), 250 * kRate / 1000 + (f - fAgain)) << "front frame " << f;
    ASSERT_EQ(indexOf(w.at(f, 2)), 250 * kRate / 1000 + (f - fAgain)) << "rear frame " << f;
  }
}

// A second play of an item that plays straight on its one output leaves it
// playing on where it was.
TEST_F(AudPlay, PlayedAgainWhilePlayingStraightOnTheDevicePlaysOn) {
  playStraightOnTheDevice();
  if (HasFatalFailure()) return;
  makeItem(1, "Front", 0, 250);
  playNow(1);
  renderMs(100);
  playNow(1);
  renderMs(100);
  const tyWav w = heard();
  const int64_t f0 = firstHeard(w, 0);
  ASSERT_GE(f0, 0);
  ASSERT_GE(w.frames(), f0 + 150 * kRate / 1000);
  for (int64_t f = f0; f < w.frames(); f++)
    ASSERT_EQ(indexOf(w.at(f, 0)), 250 * kRate / 1000 + (f - f0)) << "frame " << f;
}

// A cross-faded loop on two outputs: the alternate channel of each output
// is its own split, so both outputs sound alike through every cross-fade.
TEST_P(AudPlayOnTwoOutputs, ACrossFadedLoopSoundsAlikeOnBoth) {
  tyAud& a = makeLoopItem(1, 0, 500, 1500, 200);
  alsoOnRear();
  if (HasFatalFailure()) return;
  playNow(1);
  asTheShowRuns([&] { playOnMs(2800); });
  EXPECT_NE(a.nAltChannel[1], 0);
  EXPECT_GE(a.nLoopPassCount, 2) << "it has looped";
  const tyWav w = heard();
  const int64_t f0 = firstHeard(w, 0);
  ASSERT_GE(f0, 0);
  ASSERT_GE(w.frames(), f0 + 2700 * kRate / 1000);
  for (int64_t f = f0; f < f0 + 2700 * kRate / 1000; f++) {
    ASSERT_NE(w.at(f, 0), 0.0f) << "front frame " << f;
    ASSERT_EQ(w.at(f, 2), w.at(f, 0)) << "rear frame " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(OpenedAheadOrNotMixedOrDirect, AudPlayOnTwoOutputs,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()));

TEST_F(AudPlay, PauseAndResumeKeepThePositionToTheSample) {
  makeItem(1, "Front", 0, 0);
  playNow(1);
  renderMs(100);
  EXPECT_EQ(pauseAud(1, 0), 0);
  EXPECT_EQ(aAud[1].nAudState, JIX_CUE_STATE_PAUSED);
  EXPECT_EQ(aAud[1].nPrePauseAudState, JIX_CUE_STATE_PLAYING);
  renderMs(70);
  resumeAud(1, 0);
  EXPECT_EQ(aAud[1].nAudState, JIX_CUE_STATE_PLAYING);
  renderMs(100);
  const tyWav w = heard();
  int64_t nNext = 0, nSilent = 0, nHeard = 0;
  bool bPaused = false;
  for (int64_t f = firstHeard(w, 0); f >= 0 && f < w.frames(); f++) {
    const int64_t i = indexOf(w.at(f, 0));
    if (i < 0) {
      nSilent++;
      bPaused = true;
      continue;
    }
    ASSERT_EQ(i, nNext) << "frame " << f << (bPaused ? " after the pause" : "");
    nNext++;
    nHeard++;
  }
  EXPECT_GT(nSilent, 0) << "a pause was heard";
  EXPECT_EQ(nSilent, 70 * kRate / 1000) << "silent for as long as it was paused";
  EXPECT_EQ(nHeard, 200 * kRate / 1000);
}

// A hibernating item sleeps until it is woken: a pause of its cue (the cue
// panel's pause button) and the resume that follows leave it asleep and
// silent, instead of letting its channels play on under a hibernating state.
TEST_F(AudPlay, PausingAndResumingAHibernatingItemsCueLeavesItAsleep) {
  makeItem(1, "Front", 0, 0);
  aSub[1].bSubTypeAorF = true;
  aSub[1].nFirstPlayIndex = 1;
  playNow(1);
  aSub[1].nCurrPlayIndex = 1;
  renderMs(100);
  pauseSub(1, true);
  ASSERT_EQ(aAud[1].nAudState, JIX_CUE_STATE_HIBERNATING);
  renderMs(50);
  pauseCue(1, false);
  EXPECT_EQ(aAud[1].nAudState, JIX_CUE_STATE_HIBERNATING) << "already asleep";
  renderMs(50);
  resumeCue(1);
  EXPECT_EQ(aAud[1].nAudState, JIX_CUE_STATE_HIBERNATING) << "only its release wakes it";
  const int64_t nResumedAt = nRendered_;
  renderMs(100);
  const tyWav w = heard();
  for (int64_t f = nResumedAt; f < w.frames(); f++)
    ASSERT_EQ(w.at(f, 0), 0.0f) << "heard at frame " << f << " after the resume";
}

TEST_F(AudPlay, AStopSlidesToSilenceOverItsSlideTimeThenIsSilent) {
  makeItem(1, "Front", 0, 0);
  playNow(1);
  renderMs(100);
  const int64_t nStopAt = nRendered_;
  stopAud(1, 0, 0, 1, 0);
  renderMs(300);
  const tyWav w = heard();
  const int64_t f0 = firstHeard(w, 0);
  ASSERT_GE(f0, 0);
  int64_t nLast = -1;
  for (int64_t f = f0; f < w.frames(); f++)
    if (w.at(f, 0) != 0.0f) nLast = f;
  const int64_t nSlide = 100 * kRate / 1000;
  EXPECT_GE(nLast - nStopAt, nSlide - 2) << "the slide is heard for its 100 ms";
  EXPECT_LE(nLast - nStopAt, nSlide + 2) << "and ends there";
  // Halfway down the slide the item sounds at about half its level.
  const int64_t fMid = nStopAt + nSlide / 2;
  const float fExpected = audiotest::indexValue(fMid - f0);
  EXPECT_NEAR(w.at(fMid, 0) / fExpected, 0.5, 0.1);
  EXPECT_FLOAT_EQ(w.at(nStopAt - 1, 0), fExpected - static_cast<float>(nSlide / 2 + 1) * audiotest::kUnit)
      << "full level up to the stop";
}

// An item moved into its loop's cross-fade zone before it plays starts out
// of the zone, as far after the loop start as it stood before the loop end,
// also when it has a start time of its own (its positions then count from
// there, not from the file's start).
TEST_F(AudPlay, AnItemPlayedFromInsideItsLoopCrossFadeStartsAfterTheLoopStart) {
  tyAud& a = makeLoopItem(1, 200, 500, 1500, 300);
  ASSERT_NO_FATAL_FAILURE(openAhead(1));
  ASSERT_EQ(a.nAbsMin, 200);
  ASSERT_NO_FATAL_FAILURE(moveBeforePlay(1, 1300));  // 200 ms before the loop end
  playNow(1);
  EXPECT_EQ(a.nAbsMin + a.nRelFilePos, 700) << "200 ms after the loop start";
  EXPECT_EQ(firstFrameHeard(), 700 * kRate / 1000);
}

// A loop with only its end set, on an item that starts later in the file,
// goes back to the file's start at each pass (an unset loop start is the
// file's start, as the graph draws it), not to the item's start.
TEST_F(AudPlay, ALoopWithOnlyItsEndSetGoesBackToTheFilesStart) {
  tyAud& a = makeLoopItem(1, 600, -2, 1000, 0);
  ASSERT_NO_FATAL_FAILURE(openAhead(1));
  EXPECT_EQ(a.nAbsLoopStart, 0);
  EXPECT_EQ(a.nAbsMin, 0);
  renderMs(20);
  playNow(1);
  asTheShowRuns([&] { playOnMs(1600); });
  const tyWav w = heard();
  const int64_t f0 = firstHeard(w, 0);
  ASSERT_GE(f0, 0) << "the item was heard";
  const int64_t nPass = 1000 * kRate / 1000, nFirst = 400 * kRate / 1000;
  EXPECT_EQ(indexOf(w.at(f0, 0)), 600 * kRate / 1000) << "it starts at its start";
  EXPECT_EQ(indexOf(w.at(f0 + nFirst - 1, 0)), nPass - 1) << "up to the loop end";
  EXPECT_EQ(indexOf(w.at(f0 + nFirst, 0)), 0) << "then the file's first frame";
  EXPECT_EQ(indexOf(w.at(f0 + nFirst + nPass - 1, 0)), nPass - 1);
  EXPECT_EQ(indexOf(w.at(f0 + nFirst + nPass, 0)), 0) << "and so at each pass";
}

// An item moved past its loop end before it plays has its loop let go as it
// starts, also when it starts after its loop start (its position shown then
// counts from its start, not from its loop start): it plays on to its end
// from there instead of keeping a loop it is already past.
TEST_F(AudPlay, AnItemPlayedFromPastItsLoopEndPlaysOnWithItsLoopReleased) {
  tyAud& a = makeLoopItem(1, 600, 200, 1000, 0);
  ASSERT_NO_FATAL_FAILURE(openAhead(1));
  ASSERT_EQ(a.nAbsMin, 200);
  try {
    reposAuds(1, 1100, 1, 0, -1);
  } catch (const audiodev::ProgramEnded&) {
    FAIL() << "the program ended: " << audiodev::takeBoxes();
  }
  renderMs(20);
  playNow(1);
  EXPECT_TRUE(a.bLoopReleased) << "the loop is let go";
  EXPECT_EQ(a.nRelPassEnd, a.nRelEndAt) << "the pass runs to the item's end";
  // The file's end is 900 ms on: the status check then ends the item.
  try {
    for (int n = 0; n < 100; n++) {
      renderMs(10);
      statusCheck(1, 1, 1);
    }
  } catch (const audiodev::ProgramEnded&) {
    FAIL() << "the program ended: " << audiodev::takeBoxes();
  }
  EXPECT_FALSE(isActiveState(a.nAudState)) << "it ended at the file's end";
  const tyWav w = heard();
  const int64_t f0 = firstHeard(w, 0);
  ASSERT_GE(f0, 0) << "the item was heard";
  EXPECT_EQ(indexOf(w.at(f0, 0)), 1100 * kRate / 1000);
  for (int64_t f = f0; f < f0 + 800 * kRate / 1000; f++)
    ASSERT_EQ(indexOf(w.at(f, 0)), 1100 * kRate / 1000 + (f - f0)) << "frame " << f << " follows on";
}

// The cue states set afresh (the Go pointer moved onto the cue, or a go-to
// onto a cue played out of order) put an open item back at its start in its
// own positions, which count from its earliest point: played then, a file
// starting after its loop start begins at its start, not where that start
// would stand counted from the file's start (here inside its loop's
// cross-fade, which moved it to after the loop start).
struct tyResetCase {
  const char* sName;
  void (*fnReset)();
};

void PrintTo(const tyResetCase& t, std::ostream* os) { *os << t.sName; }

class AudPlayAfterReset : public AudPlay, public ::testing::WithParamInterface<tyResetCase> {};

TEST_P(AudPlayAfterReset, AnOpenItemStartsAtItsStart) {
  tyAud& a = makeLoopItem(1, 600, 300, 1100, 400);
  aCue[1].bCueCurrentlyEnabled = true;
  ASSERT_NO_FATAL_FAILURE(openAhead(1));
  ASSERT_EQ(a.nAbsMin, 300);
  try {
    GetParam().fnReset();
  } catch (const audiodev::ProgramEnded&) {
    FAIL() << "the program ended: " << audiodev::takeBoxes();
  }
  EXPECT_EQ(a.nRelFilePos, a.nRelStartAt) << "back at its start";
  renderMs(20);
  playNow(1);
  EXPECT_FALSE(a.bLoopReleased);
  renderMs(100);
  const tyWav w = heard();
  const int64_t f0 = firstHeard(w, 0);
  ASSERT_GE(f0, 0) << "the item was heard";
  EXPECT_EQ(indexOf(w.at(f0, 0)), 600 * kRate / 1000) << "from its start";
}

INSTANTIATE_TEST_SUITE_P(
    CueReset, AudPlayAfterReset,
    ::testing::Values(tyResetCase{"GoPointerMoved", [] { resetCueStates(1, 1); }},
                      tyResetCase{"NonLinearGoTo", [] { goToCueNonLinear(1, 0); }},
                      tyResetCase{"GoneTo", [] { resetInitialStateOfCue(1, 1); }}),
    [](const ::testing::TestParamInfo<tyResetCase>& i) { return std::string(i.param.sName); });

// A looping item stopped after some passes and set back to its start by a
// reset counts no earlier pass any more: a place chosen before the next Go
// (the panel's slider) shows as that place from the start.
TEST_P(AudPlayAfterReset, APlaceChosenBeforeTheNextGoCountsNoEarlierPass) {
  tyAud& a = makeLoopItem(1, 0, 100, 400, 0);
  a.nNumLoops = 5;
  aCue[1].bCueCurrentlyEnabled = true;
  playNow(1);
  const bool bWasInitialising = gbInitialising;
  gbInitialising = false;
  try {
    playOnMs(1000);
    ASSERT_GT(a.nPrevPassesTime, 0) << "the loop went back";
    stopCue(1, "ALL", true, false);
    playOnMs(300);
    ASSERT_FALSE(isActiveState(a.nAudState)) << "it stopped";
    GetParam().fnReset();
    reposAuds(1, 200, 1, 0, -1);
  } catch (const audiodev::ProgramEnded&) {
    ADD_FAILURE() << "the program ended: " << audiodev::takeBoxes();
  }
  gbInitialising = bWasInitialising;
  EXPECT_EQ(a.nCuePos, 200) << "the place from the start, without the earlier pass";
}

// A playing item moved into its loop's cross-fade (a reset, or a seek: the
// panel's slider, a set-position cue) picks the cross-fade up where it would
// stand: the loop start's side sounds from as far after the loop start as
// the move is into the fade, so that the pass after the loop end follows on
// from there without going back.
class AudPlayMoveIntoCrossFade : public AudPlay, public ::testing::WithParamInterface<int> {};

TEST_P(AudPlayMoveIntoCrossFade, ThePassAfterTheLoopEndFollowsOn) {
  const int bSeek = GetParam();
  makeLoopItem(1, 0, 500, 1500, 300);
  playNow(1);
  // The main thread's requests (the cross-fade's slides) run as they come.
  const bool bWasInitialising = gbInitialising;
  gbInitialising = false;
  int64_t nMovedAt = 0;
  try {
    for (int n = 0; n < 60; n++) {
      renderMs(10);
      statusCheck(1, 1, 1);
    }
    nMovedAt = nRendered_;
    reposAuds(1, 1300, bSeek, 0, -1);  // 100 ms into the 300 ms cross-fade
    samProcess();
    playOnMs(400);
  } catch (const audiodev::ProgramEnded&) {
    gbInitialising = bWasInitialising;
    FAIL() << "the program ended: " << audiodev::takeBoxes();
  }
  gbInitialising = bWasInitialising;
  const tyWav w = heard();
  // The fade is over 200 ms after the move and the loop end passed: the
  // loop start's side sounds alone, from 600 ms on.
  for (int64_t f = nMovedAt + 250 * kRate / 1000; f < nMovedAt + 390 * kRate / 1000; f++)
    ASSERT_EQ(indexOf(w.at(f, 0)), 600 * kRate / 1000 + (f - nMovedAt))
        << "frame " << f - nMovedAt << " after the move";
}

INSTANTIATE_TEST_SUITE_P(ResetOrSeek, AudPlayMoveIntoCrossFade, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param ? "Seek" : "Reset"; });

// The first ms (from nFromMs to nToMs after the frame nAt) whose frames are
// not the file's own from nFilePosMs on, at full level; -1 none.
int firstFrameNotFrom(const tyWav& w, int64_t nAt, int nFromMs, int nToMs, int nFilePosMs) {
  for (int64_t f = nAt + nFromMs * kRate / 1000; f < nAt + nToMs * kRate / 1000; f++)
    if (indexOf(w.at(f, 0)) != (nFilePosMs - nFromMs) * kRate / 1000 + (f - nAt))
      return static_cast<int>((f - nAt) * 1000 / kRate);
  return -1;
}

// A counted loop moved into its cross-fade counts the pass that the fade
// leads into, as the cross-fade reached by playing does: moved there in the
// last pass it lets the loop go and plays on; moved there in an earlier one
// the fade runs, and the pass after it is the last (also when it was moved
// from inside the fade, which counted once). Either way the file then plays
// on through its loop end to its end.
struct tyCountedMoveCase {
  const char* sName;
  int nNumLoops;
  int nPlayMs;         // played before the move (from 1200 ms the first fade runs)
  int nFromMs, nToMs;  // after the move: the stretch heard straight on
  int nFilePosMs;      // where in the file that stretch begins
};
void PrintTo(const tyCountedMoveCase& c, std::ostream* os) { *os << c.sName; }

class AudPlayCountedMoveIntoCrossFade : public AudPlay, public ::testing::WithParamInterface<tyCountedMoveCase> {};

TEST_P(AudPlayCountedMoveIntoCrossFade, HearsTheLoopItsNumberOfTimes) {
  const tyCountedMoveCase& c = GetParam();
  // Moved 100 ms into the 300 ms cross-fade of the first pass.
  const int64_t nMovedAt = playAndMoveLoop(300, c.nNumLoops, c.nPlayMs, 1300, 1, 1600, [&](tyAud& a) {
    EXPECT_EQ(a.bLoopReleased, c.nNumLoops == 1) << "the loop goes at once only in its last pass";
  });
  const tyWav w = heard();
  EXPECT_EQ(firstFrameNotFrom(w, nMovedAt, c.nFromMs, c.nToMs, c.nFilePosMs), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Passes, AudPlayCountedMoveIntoCrossFade,
    ::testing::Values(tyCountedMoveCase{"InTheLastPass", 1, 600, 10, 690, 1310},
                      tyCountedMoveCase{"InAnEarlierPass", 2, 600, 250, 1390, 850},
                      tyCountedMoveCase{"WithinTheRunningFadeOfAnEarlierPass", 2, 1250, 250, 1390, 850}),
    [](const ::testing::TestParamInfo<tyCountedMoveCase>& i) { return std::string(i.param.sName); });

// A playing item moved out of the loop cross-fade it is in (back before it,
// or past the loop end) is heard from where it was moved to at its level:
// the fade ends, its incoming side waits at the loop start again, and the
// pass the fade led into is counted again only at the next cross-fade.
struct tyMoveOutCase {
  const char* sName;
  int bSeek;
  int nNumLoops;
  int nToMs;
  int nStraightMs;  // heard straight on from nToMs for this long
  int nAfterFromMs, nAfterToMs, nAfterFilePosMs;  // then, after the next loop end (0: none)
};
void PrintTo(const tyMoveOutCase& c, std::ostream* os) { *os << c.sName; }

class AudPlayMoveOutOfCrossFade : public AudPlay, public ::testing::WithParamInterface<tyMoveOutCase> {};

TEST_P(AudPlayMoveOutOfCrossFade, IsHeardFromWhereItWasMovedTo) {
  const tyMoveOutCase& c = GetParam();
  // Moved by the slider of the display panel that shows it, 100 ms into
  // the first cross-fade.
  tyDispPanel rPanel;
  rPanel.nCuePtr = 1;
  rPanel.nSubPtr = 1;
  rPanel.nAudPtr = 1;
  gaDispPanel.assign(1, rPanel);
  gnLastDispPanel = 0;
  bool bFadeRan = false;
  const int64_t nMovedAt = playAndMoveLoop(300, c.nNumLoops, 1300, c.nToMs, c.bSeek, 900, [&](tyAud& a) {
    bFadeRan = !a.bInLoopXFade;
  });
  gaDispPanel.clear();
  gnLastDispPanel = -1;
  EXPECT_TRUE(bFadeRan) << "no cross-fade left after the move";
  const tyWav w = heard();
  EXPECT_EQ(firstFrameNotFrom(w, nMovedAt, 1, c.nStraightMs, c.nToMs + 1), -1);
  // From the loop end after the next cross-fade, the loop start's side alone.
  EXPECT_EQ(firstFrameNotFrom(w, nMovedAt, c.nAfterFromMs, c.nAfterToMs, c.nAfterFilePosMs), -1);
}

// Moved back to 800 ms: straight on to the cross-fade at 1200 ms (400 ms
// on), whose loop end 300 ms later leaves the loop start's side at 800 ms.
INSTANTIATE_TEST_SUITE_P(
    Moves, AudPlayMoveOutOfCrossFade,
    ::testing::Values(tyMoveOutCase{"SeekBackBeforeIt", 1, 0, 800, 400, 720, 790, 820},
                      tyMoveOutCase{"ResetBackBeforeIt", 0, 0, 800, 400, 720, 790, 820},
                      tyMoveOutCase{"SeekBackInACountedLoop", 1, 2, 800, 400, 720, 790, 820},
                      tyMoveOutCase{"SeekPastTheLoopEnd", 1, 0, 1600, 390, 0, 0, 0}),
    [](const ::testing::TestParamInfo<tyMoveOutCase>& i) { return std::string(i.param.sName); });

// The time a file with a counted, cross-faded loop shows is the time it has
// played: each pass after the first begins as the cross-fade that leads into
// it begins, so the pass before it ends there and the fade is counted once.
TEST_F(AudPlay, ACountedCrossFadedLoopShowsTheTimeItHasPlayed) {
  tyAud& a = makeLoopItem(1, 0, 100, 600, 200);
  a.nNumLoops = 5;
  playNow(1);
  const bool bWasInitialising = gbInitialising;
  gbInitialising = false;
  try {
    // Three cross-fades: at 400 ms, 700 ms and 1000 ms of play.
    for (int n = 1; n <= 120; n++) {
      renderMs(10);
      statusCheck(1, 1, 1);
      samProcess();
      ASSERT_EQ(a.nCuePos, 10 * n) << "after " << 10 * n << " ms, pass " << a.nLoopPassCount;
    }
  } catch (const audiodev::ProgramEnded&) {
    gbInitialising = bWasInitialising;
    FAIL() << "the program ended: " << audiodev::takeBoxes();
  }
  gbInitialising = bWasInitialising;
}

// A fade-out that starts during a later pass's loop cross-fade shares each
// step between the two sides as far as the cross-fade has got, judged on the
// place in the file: here halfway, where the time shown (which adds up the
// passes) would have it over and the side that fades out already silent.
TEST_F(AudPlay, AFadeOutDuringALaterCrossFadeKeepsTheCrossFadesShare) {
  tyAud& a = makeLoopItem(1, 0, 100, 600, 200);
  a.nNumLoops = 5;
  a.nFadeOutTime = a.nCurrFadeOutTime = 1000;
  playNow(1);
  const bool bWasInitialising = gbInitialising;
  gbInitialising = false;
  try {
    // The second cross-fade runs from 700 to 900 ms of play, from 400 to
    // 600 ms in the file: at 750 ms the file stands at 450 ms, 50 ms in.
    for (int n = 0; n < 75; n++) {
      renderMs(10);
      statusCheck(1, 1, 1);
      samProcess();
    }
    ASSERT_TRUE(a.bInLoopXFade);
    ASSERT_EQ(a.nAbsMin + a.nRelFilePos, 450);
    fadeOutOneAud(1, -1);
    ASSERT_TRUE(a.bAudFadeActive) << "the fade-out steps both sides";
    gqTimeNow = sysMilliseconds();  // as the control thread's pass sets it
    applyAudFade(1);
  } catch (const audiodev::ProgramEnded&) {
    gbInitialising = bWasInitialising;
    FAIL() << "the program ended: " << audiodev::takeBoxes();
  }
  gbInitialising = bWasInitialising;
  renderMs(60);  // the step's slides have ended
  float fMain = -1.0f, fAlt = -1.0f;
  BASS_ChannelGetAttribute(static_cast<DWORD>(a.nChannel[0]), BASS_ATTRIB_VOL, &fMain);
  BASS_ChannelGetAttribute(static_cast<DWORD>(a.nAltChannel[0]), BASS_ATTRIB_VOL, &fAlt);
  ASSERT_GT(fMain + fAlt, 0.0f) << "the fade has only begun";
  // A step aims 50 ms ahead: 100 of the cross-fade's 200 ms.
  EXPECT_NEAR(fAlt / (fMain + fAlt), 0.5, 0.01) << "main " << fMain << ", alternate " << fAlt;
}

// A looping file stopped for a replay (the editor's Stop: the stop, the move
// back to its start, and the rewind after the stop's slide) shows no time
// played, and played again with a fade-in it fades in: its passes no
// longer count in the time it shows.
TEST_F(AudPlay, ALoopingFileRewoundAfterItsPassesFadesInFromItsStart) {
  tyAud& a = makeLoopItem(1, 0, 100, 400, 0);
  a.nNumLoops = 5;
  // The first play has no fade-in: the status check times a fade-in on the
  // program's clock, which the rendering here does not move, and counts no
  // passes until it has ended.
  playNow(1);
  try {
    for (int n = 0; n < 100; n++) {
      renderMs(10);
      statusCheck(1, 1, 1);
    }
    ASSERT_GE(a.nLoopPassCount, 2) << "it has looped";
    stopAud(1, 1, 0, 1, 0);
    reposAuds(1, a.nAbsStartAt, 0, 0, -1);
    rewindAud(1);
  } catch (const audiodev::ProgramEnded&) {
    FAIL() << "the program ended: " << audiodev::takeBoxes();
  }
  EXPECT_EQ(a.nCuePos, 0) << "no time played";
  a.nFadeInTime = a.nCurrFadeInTime = 200;
  playNow(1);
  EXPECT_EQ(a.nAudState, JIX_CUE_STATE_FADING_IN) << "it fades in from its start";
}

// A hotkey cue's file is kept open when the cue stops, back at its start: it
// shows no time played, and played again it fades in as it did the first
// time, also when it starts after its loop start (its own positions then
// count from the loop start, its time shown from its start).
TEST_F(AudPlay, AKeptOpenHotkeyFileFadesInAgainFromItsStartAfterAStop) {
  tyAud& a = makeLoopItem(1, 600, 300, 1100, 0);
  aCue[1].bHotkey = true;
  aSub[1].bHotkey = true;
  a.nFadeInTime = a.nCurrFadeInTime = 200;
  playNow(1);
  ASSERT_EQ(a.nAudState, JIX_CUE_STATE_FADING_IN);
  try {
    for (int n = 0; n < 30; n++) {
      renderMs(10);
      statusCheck(1, 1, 1);
    }
    stopOneSub(1, "ALL", true, false, false);
  } catch (const audiodev::ProgramEnded&) {
    FAIL() << "the program ended: " << audiodev::takeBoxes();
  }
  ASSERT_EQ(a.nFileState, 1) << "kept open";
  EXPECT_EQ(a.nCuePos, 0) << "no time played";
  EXPECT_EQ(a.nAbsMin + a.nRelFilePos, 600) << "at its start in the file";
  playNow(1);
  EXPECT_EQ(a.nAudState, JIX_CUE_STATE_FADING_IN) << "it fades in again";
}

// Stopped for a replay (the editor's Stop) and played again before the
// stop's slide is over, an item plays on from where its play put it: the
// move back that waits for the slide's end finds it playing and leaves it,
// instead of jumping it back while it is heard. Both moves back are tried:
// the rewind, and the move to the item's stop position.
class AudPlayAgainAfterStop : public AudPlay, public ::testing::WithParamInterface<int> {};

int64_t virtualMs() { return static_cast<int64_t>(JIX_Audio_VirtualFrames() / (kRate / 1000)); }

TEST_P(AudPlayAgainAfterStop, PlaysOnWithoutJumpingBack) {
  // The wait for the slide's end is timed on the program's clock: here the
  // audio engine's virtual one, which the rendering moves on.
  sysSetMillisecondClock(virtualMs);
  struct tyClockBack {
    ~tyClockBack() { sysSetMillisecondClock(nullptr); }
  } clockBack;
  makeItem(1, "Front", 0, 0);
  aAud[1].nStopReposAt = GetParam();
  playNow(1);
  const bool bWasInitialising = gbInitialising;
  gbInitialising = false;
  int64_t nPlayedAgainAt = -1;
  try {
    playOnMs(300);
    stopAud(1, 1, 0, 1, 0);
    EXPECT_EQ(aAud[1].nAudState, JIX_CUE_STATE_READY) << "stopped for a replay";
    playOnMs(30);  // within the stop's slide of 100 ms
    nPlayedAgainAt = nRendered_;
    playNow(1);
    playOnMs(300);
  } catch (const audiodev::ProgramEnded&) {
    ADD_FAILURE() << "the program ended: " << audiodev::takeBoxes();
  }
  gbInitialising = bWasInitialising;
  const tyWav w = heard();
  ASSERT_LT(nPlayedAgainAt + 250 * kRate / 1000, w.frames());
  const int64_t nFirst = indexOf(w.at(nPlayedAgainAt, 0));
  ASSERT_GE(nFirst, 0) << "heard at once when played again";
  for (int64_t f = nPlayedAgainAt; f < nPlayedAgainAt + 250 * kRate / 1000; f++)
    ASSERT_EQ(indexOf(w.at(f, 0)), nFirst + (f - nPlayedAgainAt))
        << (f - nPlayedAgainAt) * 1000 / kRate << " ms after it was played again";
}

INSTANTIATE_TEST_SUITE_P(RewindOrStopPosition, AudPlayAgainAfterStop, ::testing::Values(0, 500),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return i.param == 0 ? std::string("Rewind") : std::string("StopPosition");
                         });

// A master resynchronised with its linked items when the editor closes stays
// silent when it was asleep, paused or hibernating: it is stopped and put
// back at the position it had reached, not set playing.
class AudPlayAsleep : public AudPlay, public ::testing::WithParamInterface<int> {};

TEST_P(AudPlayAsleep, AResyncOfASleepingMasterLeavesItSilentWhereItStood) {
  const bool bHibernate = GetParam() == JIX_CUE_STATE_HIBERNATING;
  makeItem(1, "Front", 0, 0);
  playNow(1);
  renderMs(100);
  calcCuePosition(1);  // as the status check's last pass before the pause left it
  pauseAud(1, bHibernate ? 1 : 0);
  ASSERT_EQ(aAud[1].nAudState, GetParam());
  renderMs(50);
  resyncOneLinkedAud(1);
  EXPECT_NE(aAud[1].nAudState, JIX_CUE_STATE_PLAYING);
  EXPECT_EQ(aAud[1].nCuePos, 100) << "put back where it stood";
  const int64_t nResyncedAt = nRendered_;
  renderMs(100);
  const tyWav w = heard();
  for (int64_t f = nResyncedAt; f < w.frames(); f++)
    ASSERT_EQ(w.at(f, 0), 0.0f) << "heard at frame " << f << " after the resync";
}

INSTANTIATE_TEST_SUITE_P(PausedOrHibernating, AudPlayAsleep,
                         ::testing::Values(JIX_CUE_STATE_PAUSED, JIX_CUE_STATE_HIBERNATING));

// A playing master resynchronised when the editor closes plays on from the
// place in its file it had reached: the position it shows counts from its
// start and adds up its loop passes, which is not a place in the file once
// the item starts after its loop start or has looped.
struct tyResyncCase {
  const char* sName;
  int nStartAt, nLoopStart, nLoopEnd, nNumLoops, nPlayMs, nFilePosMs;
};

void PrintTo(const tyResyncCase& t, std::ostream* os) { *os << t.sName; }

class AudPlayResync : public AudPlay, public ::testing::WithParamInterface<tyResyncCase> {};

TEST_P(AudPlayResync, APlayingMasterPlaysOnFromWhereItStoodInItsFile) {
  const tyResyncCase& t = GetParam();
  tyAud& a = makeLoopItem(1, t.nStartAt, t.nLoopStart, t.nLoopEnd, 0);
  a.nNumLoops = t.nNumLoops;
  playNow(1);
  try {
    // The status check follows the item (and counts its passes) as it plays.
    for (int n = 0; n < t.nPlayMs / 10; n++) {
      renderMs(10);
      statusCheck(1, 1, 1);
    }
    resyncOneLinkedAud(1);
  } catch (const audiodev::ProgramEnded&) {
    FAIL() << "the program ended: " << audiodev::takeBoxes();
  }
  EXPECT_TRUE(isActiveState(a.nAudState)) << "it plays on";
  EXPECT_FALSE(a.bLoopReleased) << "its loop goes on";
  EXPECT_EQ(a.nAbsMin + a.nRelFilePos, t.nFilePosMs);
  const int64_t nResyncedAt = nRendered_;
  renderMs(50);
  const tyWav w = heard();
  int64_t f0 = -1;
  for (int64_t f = nResyncedAt; f0 < 0 && f < w.frames(); f++)
    if (w.at(f, 0) != 0.0f) f0 = f;
  ASSERT_GE(f0, 0) << "heard after the resync";
  EXPECT_EQ(indexOf(w.at(f0, 0)), int64_t{t.nFilePosMs} * kRate / 1000) << "from where it stood";
}

INSTANTIATE_TEST_SUITE_P(
    StartOrPasses, AudPlayResync,
    ::testing::Values(tyResyncCase{"StartAfterTheLoopStart", 600, 200, 1800, -2, 300, 900},
                      tyResyncCase{"InItsSecondCountedPass", 0, 100, 400, 5, 500, 200}),
    [](const ::testing::TestParamInfo<tyResyncCase>& i) { return std::string(i.param.sName); });

TEST(MixerLock, NestedLocksTakeTheMixersOnceAndAForcedUnlockLetsGo) {
  EXPECT_EQ(gnMixerLockCount, 0);
  lockAllMixerStreams("a", 1, 0, 1);
  lockAllMixerStreams("b", 1, 0, 2);
  EXPECT_EQ(gnMixerLockCount, 2);
  lockAllMixerStreams("b", 0, 0, 2);
  EXPECT_EQ(gnMixerLockCount, 1);
  lockAllMixerStreams("a", 1, 0, 1);
  lockAllMixerStreams("x", 0, 1, 3);  // forced: released whatever the count
  EXPECT_EQ(gnMixerLockCount, 0);
  lockAllMixerStreams("y", 0, 0, 4);  // an unlock without its lock
  EXPECT_EQ(gnMixerLockCount, 0);
}

}  // namespace

// A counted loop moved back within its pass by a move no display panel
// makes (a set-position cue, say) is still in that pass: the time shown is
// the place in the pass, and the loop is heard its number of times.
TEST_F(AudPlay, ACountedLoopMovedBackWithinItsPassKeepsItsPasses) {
  const int64_t nMovedAt = playAndMoveLoop(0, 3, 800, 600, 1, 0, [](tyAud&) {});
  tyAud& a = aAud[1];
  const bool bWasInitialising = gbInitialising;
  gbInitialising = false;
  try {
    playOnMs(100);
    EXPECT_EQ(a.nCuePos, 700) << "the time shown after the move";
    playOnMs(3400);
  } catch (const audiodev::ProgramEnded&) {
    ADD_FAILURE() << "the program ended: " << audiodev::takeBoxes();
  }
  gbInitialising = bWasInitialising;
  const tyWav w = heard();
  // The rest of the first pass, the second, and the third to the file's end.
  EXPECT_EQ(firstFrameNotFrom(w, nMovedAt, 1, 900, 601), -1);
  EXPECT_EQ(firstFrameNotFrom(w, nMovedAt, 900, 1900, 500), -1);
  EXPECT_EQ(firstFrameNotFrom(w, nMovedAt, 1900, 3390, 500), -1);
}

// A counted loop started again from the start in its second pass (the
// display panel's rewind, say) is heard its number of times again.
TEST_F(AudPlay, ACountedLoopRewoundInALaterPassIsHeardItsNumberOfTimesAgain) {
  tyAud& a = makeLoopItem(1, 0, 500, 1500, 0);
  a.nNumLoops = 3;
  playNow(1);
  const bool bWasInitialising = gbInitialising;
  gbInitialising = false;
  int64_t nAt = -1;
  try {
    playOnMs(1800);  // 300 ms into the second pass
    nAt = nRendered_;
    restartAud(1, 0);
    samProcess();
    playOnMs(4200);
  } catch (const audiodev::ProgramEnded&) {
    ADD_FAILURE() << "the program ended: " << audiodev::takeBoxes();
  }
  gbInitialising = bWasInitialising;
  const tyWav w = heard();
  // The first pass from the file's start, the second, the third to its end.
  EXPECT_EQ(firstFrameNotFrom(w, nAt, 1, 1500, 1), -1);
  EXPECT_EQ(firstFrameNotFrom(w, nAt, 1500, 2500, 500), -1);
  EXPECT_EQ(firstFrameNotFrom(w, nAt, 2500, 3990, 500), -1);
}

// Channels started again while keeping their place (bKeepPos) sound from
// where they were put; otherwise from the start, unless a position chosen
// before the play (bPlayFromPos) is waiting to be used.
struct tyKeepPosCase {
  int bKeepPos;
  bool bPlayFromPos;
  int nExpectMs;
};

class AudPlayChannelsKeepPos : public AudPlay, public ::testing::WithParamInterface<tyKeepPosCase> {};

TEST_P(AudPlayChannelsKeepPos, ChannelsSoundFromTheRightPlace) {
  const tyKeepPosCase k = GetParam();
  makeItem(1, "Front", 0, 250);
  openAhead(1);
  if (HasFatalFailure()) return;
  try {
    reposAuds(1, 700, 0, 0, -1);
    samProcess();
  } catch (const audiodev::ProgramEnded&) {
    FAIL() << "the move stopped the program: " << audiodev::takeBoxes();
  }
  aAud[1].bPlayFromPos = k.bPlayFromPos;
  setLevelsAny(1, 0, 1.0f, 0.0f, -1, 0);
  renderMs(50);
  playAudChannels(1, 0, -1, k.bKeepPos);
  EXPECT_FALSE(aAud[1].bPlayFromPos) << "the chosen position is used up";
  EXPECT_EQ(gnLastStartedAudPtr, 1);
  renderMs(200);
  const tyWav w = heard();
  const int64_t f0 = firstHeard(w, 0);
  ASSERT_GE(f0, 0) << "the item was heard";
  EXPECT_EQ(indexOf(w.at(f0, 0)), k.nExpectMs * kRate / 1000);
  for (int64_t f = f0; f < w.frames(); f++)
    ASSERT_EQ(indexOf(w.at(f, 0)), k.nExpectMs * kRate / 1000 + (f - f0)) << "frame " << f << " follows on";
}

INSTANTIATE_TEST_SUITE_P(Cases, AudPlayChannelsKeepPos,
                         ::testing::Values(tyKeepPosCase{1, false, 700}, tyKeepPosCase{0, true, 700},
                                           tyKeepPosCase{0, false, 250}));

// A looping item stopped after some passes, moved to a place before its
// second level point (as the editor's Stop and position slider do) and
// played again: its level follows the span that place lies in, not one that
// the stopped play's passes would put it in.
TEST_F(AudPlay, PlayedAgainFromAPlaceAfterAStopTheLevelFollowsThatPlacesSpan) {
  tyAud& a = makeLoopItem(1, 0, 100, 400, 0);
  a.nNumLoops = 5;
  aCue[1].bCueCurrentlyEnabled = true;
  addFrontLevelPoints(a);
  playNow(1);
  const bool bWasInitialising = gbInitialising;
  gbInitialising = false;
  try {
    playOnMs(1000);
    ASSERT_GT(a.nPrevPassesTime, 0) << "the loop went back";
    stopAud(1, 1, 0, 1, 0);
    reposAuds(1, a.nAbsStartAt, 0, 0, -1);
    reposAuds(1, 200, 0, 0, -1);
    playNow(1);
  } catch (const audiodev::ProgramEnded&) {
    ADD_FAILURE() << "the program ended: " << audiodev::takeBoxes();
  }
  gbInitialising = bWasInitialising;
  ASSERT_EQ(a.nRelFilePos, 200);
  EXPECT_EQ(a.aLvlPtRun[0].nPrevLvlPtTime, 0) << "the span the place lies in";
  EXPECT_EQ(a.aLvlPtRun[0].nNextLvlPtTime, 300);
}

// A looping item fading in for longer than a pass of its loop: after the
// loop goes back, its level points are stepped at the place in the file, not
// at the play time its passes add up to.
TEST_F(AudPlay, AFadeInLongerThanALoopPassStepsTheLevelPointsAtThePlaceInTheFile) {
  tyAud& a = makeLoopItem(1, 0, 100, 400, 0);
  a.nNumLoops = 5;
  a.nFadeInTime = a.nCurrFadeInTime = 1000;
  aCue[1].bCueCurrentlyEnabled = true;
  addFrontLevelPoints(a);
  playNow(1);
  const bool bWasInitialising = gbInitialising;
  gbInitialising = false;
  try {
    playOnMs(550);
  } catch (const audiodev::ProgramEnded&) {
    ADD_FAILURE() << "the program ended: " << audiodev::takeBoxes();
  }
  gbInitialising = bWasInitialising;
  ASSERT_EQ(a.nLoopPassCount, 2) << "the loop went back once";
  ASSERT_EQ(a.nAudState, JIX_CUE_STATE_FADING_IN);
  ASSERT_LT(a.nRelFilePos, 300) << "back before the second point";
  EXPECT_EQ(a.aLvlPtRun[0].nPrevLvlPtTime, 0) << "the span the place lies in";
  EXPECT_EQ(a.aLvlPtRun[0].nNextLvlPtTime, 300);
}

// An item whose first output names a device the production has not
// assigned is left in error, having opened its file for its other output:
// closing it frees those streams too, and leaves no handle behind, also when
// that first output has since been left out for its silence.
TEST_F(AudPlay, ClosingAnItemLeftInErrorFreesTheStreamsItOpened) {
  for (const bool bFirstLeftOut : {false, true}) {
    SCOPED_TRACE(bFirstLeftOut ? "first output left out before the close" : "closed as opened");
    makeItem(1, "Nowhere", 0, 250);
    tyAud& a = aAud[1];
    a.sLogicalDev[1] = "Rear";
    a.fSavedBVLevel[1] = a.fBVLevel[1] = a.fLvlPtLevel[1] = 1.0f;
    openMediaFile(1, 0, -1, 0, false, false);
    ASSERT_EQ(a.nAudState, JIX_CUE_STATE_ERROR);
    const uint32_t nSource = static_cast<uint32_t>(a.nSourceChannel), nRear = static_cast<uint32_t>(a.nChannel[1]);
    ASSERT_NE(nSource, 0u);
    ASSERT_NE(nRear, 0u);
    if (bFirstLeftOut) {
      a.fSavedBVLevel[0] = 0.0f;
      setIgnoreDevInds(1, false);
      ASSERT_EQ(a.nFirstDev, 1);
    }
    closeAud(1, false, false);
    EXPECT_EQ(a.nSourceChannel, 0);
    EXPECT_EQ(a.nAltSourceChannel, 0);
    for (size_t d = 0; d < JIX_MAX_DEV_PER_AUD; d++) {
      EXPECT_EQ(a.nChannel[d], 0) << d;
      EXPECT_EQ(a.nAltChannel[d], 0) << d;
    }
    freeStreams(true);
    BASS_CHANNELINFO info{};
    EXPECT_FALSE(BASS_ChannelGetInfo(nSource, &info)) << "the file's stream is freed";
    EXPECT_FALSE(BASS_ChannelGetInfo(nRear, &info)) << "and Rear's channel";
  }
}

// An item put to sleep and then started again from its start (the editor's
// restart) is moved back to its start but stays asleep and silent until it
// is woken; woken, it plays from that start.
TEST_F(AudPlay, ASleepingItemRestartedStaysSilentUntilItIsWoken) {
  makeItem(1, "Front", 0, 0);
  aSub[1].nCurrPlayIndex = 1;
  playNow(1);
  int64_t nRestartedAt = -1, nWokenAt = -1;
  asTheShowRuns([&] {
    playOnMs(500);
    pauseAud(1, 1);
    ASSERT_EQ(aAud[1].nAudState, JIX_CUE_STATE_HIBERNATING);
    playOnMs(200);
    nRestartedAt = nRendered_;
    restartAud(1, 0);
    samProcess();
    playOnMs(400);
    EXPECT_EQ(aAud[1].nAudState, JIX_CUE_STATE_HIBERNATING) << "still asleep";
    nWokenAt = nRendered_;
    resumeAud(1, 0);
    playOnMs(400);
  });
  const tyWav w = heard();
  for (int64_t f = nRestartedAt; f < nWokenAt; f++)
    ASSERT_EQ(w.at(f, 0), 0.0f) << "heard while asleep, " << (f - nRestartedAt) * 1000 / kRate << " ms after the restart";
  const int64_t nIndex = indexOf(w.at(nWokenAt + 100 * kRate / 1000, 0));
  EXPECT_GE(nIndex, 0) << "heard once woken";
  EXPECT_LT(nIndex, 300 * kRate / 1000) << "from the start it was moved back to";
}

// Two files of a cue that start together are linked, and without mixers the
// second starts with the first on the device. A level-change test in the
// editor that held the second file's levels (a test started later into it)
// leaves no mark on the cue's next play: the file fades out into its end.
TEST_F(AudPlay, ALinkedFileFadesOutIntoItsEndAfterAnEditorTestHeldItsLevels) {
  playStraightOnTheDevice();
  if (HasFatalFailure()) return;
  makeItem(1, "Front", 0, 0);
  makeItem(2, "Rear", 0, 0);
  for (int k : {1, 2}) aAud[k].bExists = aSub[k].bExists = true;
  tyAud& b = aAud[2];
  b.nFadeOutTime = b.nCurrFadeOutTime = 600;
  b.bLvlPtRunSuspended = true;  // as the editor's test of a change to it left it
  openAhead(1);
  openAhead(2);
  if (HasFatalFailure()) return;
  setLinksForAudsWithinSubsForCue(1);
  buildAudSetArray();
  ASSERT_EQ(b.nLinkedToAudPtr, 1);
  setLinksOneAud(2);  // the library's link, as the next opening makes it
  playNow(1);
  const int64_t nPlayedAt = nRendered_;
  // The control thread's passes over both files.
  asTheShowRuns([&] {
    for (int n = 0; n < 185; n++) {
      renderMs(10);
      statusCheck(1, 1, 1);
      statusCheck(1, 2, 2);
      samProcess();
    }
  });
  const tyWav w = heard();
  // Both files carry their frame index: the second's share of the first's
  // value is its level.
  const auto level = [&](int nMs) {
    const int64_t f = nPlayedAt + int64_t{nMs} * kRate / 1000;
    return w.at(f, 2) / w.at(f, 0);
  };
  EXPECT_NEAR(level(1000), 1.0f, 0.01f) << "before its fade-out";
  EXPECT_LT(level(1800), 0.6f) << "fading out into its end at 2000 ms";
}

// A cross-fade time typed on a looping item that opened without one, then a
// move before its play: the play opens the item again for the cross-fade's
// second source and starts where it was moved to, not at its start.
TEST_F(AudPlay, AnItemMovedAfterACrossFadeTimeWasTypedOnItStartsWhereItWasMoved) {
  tyAud& a = makeLoopItem(1, 0, 500, 1500, 0);
  ASSERT_NO_FATAL_FAILURE(openAhead(1));
  ASSERT_EQ(a.nAltChannel[0], 0) << "no second source without a cross-fade";
  a.nLoopXFadeTime = 300;  // as the editor takes it on an idle item
  ASSERT_NO_FATAL_FAILURE(moveBeforePlay(1, 1000));
  playNow(1);
  EXPECT_NE(a.nAltChannel[0], 0) << "opened again with the cross-fade's source";
  EXPECT_EQ(a.nAbsMin + a.nRelFilePos, 1000);
  EXPECT_EQ(firstFrameHeard(), 1000 * kRate / 1000);
}

// A level and a pan moved on a panel while a looping item waits for its Go
// hold when a cross-fade time typed on it since it opened has the play open
// it again: it starts at them, not at its stored ones.
TEST_F(AudPlay, ALevelMovedBeforeThePlayHoldsWhenTheCrossFadeOpensTheItemAgain) {
  tyAud& a = makeLoopItem(1, 0, 500, 1500, 0);
  ASSERT_NO_FATAL_FAILURE(openAhead(1));
  // As the panel's fader and pan knob leave an idle item.
  a.bLevelAdjusted[0] = true;
  a.fBVLevel[0] = a.fCurrLevel[0] = a.fCurrTotalLevel[0] = 0.25f;
  a.bPanAdjusted[0] = true;
  a.fPan[0] = a.fCurrPan[0] = 0.5f;
  a.nLoopXFadeTime = 300;
  playNow(1);
  ASSERT_NE(a.nAltChannel[0], 0) << "opened again with the cross-fade's source";
  float fVol = -1.0f, fPan = -1.0f;
  BASS_ChannelGetAttribute(static_cast<DWORD>(a.nChannel[0]), BASS_ATTRIB_VOL, &fVol);
  BASS_ChannelGetAttribute(static_cast<DWORD>(a.nChannel[0]), BASS_ATTRIB_PAN, &fPan);
  EXPECT_FLOAT_EQ(fVol, 0.25f);
  EXPECT_FLOAT_EQ(fPan, 0.5f);
  EXPECT_FLOAT_EQ(a.fCurrLevel[0], 0.25f);
  EXPECT_TRUE(a.bLevelAdjusted[0]);
  EXPECT_FLOAT_EQ(a.fCurrPan[0], 0.5f);
}
