// Whole shows with level-change and stop/fade/release sub-cues on the
// WAV-file device and the virtual clock: the levels and pans an item is
// moved to, heard at the frames they are due; newer changes taking over from
// older ones; stops, fade-outs and loop releases of a chosen cue, the
// previous cue and ranges of cues, with and without a fade-time override;
// pauses, hibernation and wakes (at the next track of a playlist, and by the
// second press of a toggling hotkey); a playlist's stop at the end of its
// track; the Go of the next cue; and the stop/fade/release sub-cue's own
// end, which completes its cue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "AudioTestSupport.h"
#include "ShowFixture.h"
#include "ShowHotkeys.h"
#include "audio/AudLevels.h"
#include "common/DisplayTexts.h"
#include "common/Levels.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/FileCommands.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/SharedConsts.h"
#include "playback/CueStop.h"
#include "playback/EarlierCues.h"
#include "playback/GoControl.h"
#include "playback/HotkeyTable.h"
#include "playback/StopAll.h"
#include "playback/Threads.h"
#include "playback/sam.h"
#include "startup/ProdLevel.h"
#include "startup/StartUpPhases.h"

namespace {

using audiotest::tyWav;
using showtest::framesOf;
using showtest::kStepFrames;
using showtest::ShowFixture;
using showtest::tyItemSpec;

constexpr int PLAY = JIX_CUE_STATE_PLAYING, CHG = JIX_CUE_STATE_CHANGING_LEVEL,
              REL = JIX_CUE_STATE_RELEASING, PAUSED = JIX_CUE_STATE_PAUSED, FOUT = JIX_CUE_STATE_FADING_OUT,
              DONE = JIX_CUE_STATE_COMPLETED;
// The tone every item plays: both channels at this value.
constexpr float kTone = 0.5f;
// The length of each file of the playlists (ms).
constexpr int kListFileMs = 1000;

double dB(double fGain) { return 20.0 * std::log10(fGain); }

// The first silent frame of channel ch from frame from on; w.frames() when none.
int64_t firstSilence(const tyWav& w, int ch, int64_t from) {
  for (int64_t f = from; f < w.frames(); f++)
    if (w.at(f, ch) == 0.0f) return f;
  return w.frames();
}

class LevelStopShow : public ShowFixture {
protected:
  void SetUp() override { addOutput("Front", "1-2"); }

  // A cue playing a constant tone of nMs on Front; returns the cue.
  int toneCue(const std::string& sLabel, int nMs, const std::string& sDBLevel = "0", int nFadeOutTime = -2) {
    const int c = addCue(sLabel);
    tyItemSpec s{constTone(sLabel + ".wav", framesOf(nMs), kTone)};
    s.sDBLevel = sDBLevel;
    s.nFadeOutTime = nFadeOutTime;
    addAudioSub(c, s);
    return c;
  }
  // Q1 playing the tone of nMs on Front and on Rear (added as the second
  // output), both at 0 dB; returns the cue.
  int twoDeviceToneCue(int nMs) {
    addOutput("Rear", "3-4");
    const int q1 = toneCue("Q1", nMs);
    tyAud& a = aAud[itemOf(aCue[q1].nFirstSubIndex)];
    a.sLogicalDev[1] = "Rear";
    a.sDBLevel[1] = "0";
    a.fBVLevel[1] = a.fSavedBVLevel[1] = 1.0f;
    return q1;
  }
  // Cue Q1 playing a constant tone of nMs on Front that fades in over 200 ms
  // and out over 300 ms; returns the cue.
  int fadingToneCue(int nMs) {
    const int c = addCue("Q1");
    tyItemSpec s{constTone("q1.wav", framesOf(nMs), kTone)};
    s.nFadeInTime = 200;
    s.nFadeOutTime = 300;
    addAudioSub(c, s);
    return c;
  }
  // A stop/fade/release row.
  void sfrRow(int j, int nRow, int nAction, int nKind, const std::string& sCue = "") {
    aSub[j].nSFRAction[nRow] = nAction;
    aSub[j].nSFRCueType[nRow] = nKind;
    aSub[j].sSFRCue[nRow] = sCue;
  }
  // Q2, whose row puts Q1 to sleep by nSleepAction, and Q3, whose row wakes
  // it; returns the two.
  std::pair<int, int> sleepAndWakeCues(int nSleepAction) {
    const int q2 = addCue("Q2");
    sfrRow(addSub(q2, "S"), 0, nSleepAction, JIX_SFR_SEL, "Q1");
    const int q3 = addCue("Q3");
    sfrRow(addSub(q3, "S"), 0, JIX_SFR_ACT_RESUME_HIB, JIX_SFR_SEL, "Q1");
    return {q2, q3};
  }
  // Q1 played, and 0.4 s later Q2, a level change on it, run to its end: the
  // frame Q2 started at, -1 when it did not end within 1.5 s.
  int64_t playChangeToItsEnd(int q1, int q2) {
    play(q1);
    run(400);
    const int64_t f = play(q2);
    if (!reaches(q2, JIX_CUE_STATE_COMPLETED, 1500)) return -1;
    run(200);
    return f;
  }
  // Plays a cue as a Go does and returns the frame it started at.
  int64_t play(int nCue) {
    const int64_t f = frame();
    playCueViaCas(nCue, -1, 0);
    mainThreadTurn();
    return f;
  }
  int itemOfCue(int nCue) { return aSub[aCue[nCue].nFirstSubIndex].nFirstAudIndex; }
  // The level keys act on the cues a display panel shows: one panel shows
  // cue nCue's first sub-cue, until clearPanels.
  void showOnPanel(int nCue) {
    tyDispPanel rPanel;
    rPanel.nCuePtr = nCue;
    rPanel.nSubPtr = aCue[nCue].nFirstSubIndex;
    gaDispPanel.assign(1, rPanel);
    gnLastDispPanel = 0;
  }
  void clearPanels() {
    gaDispPanel.clear();
    gnLastDispPanel = -1;
  }
  // Cue sLabel playing a playlist of two index files of kListFileMs each, of
  // bases 1000000 and 2000000; returns the cue.
  int twoFileListCue(const std::string& sLabel) {
    const int q = addCue(sLabel);
    const int64_t n = framesOf(kListFileMs);
    addPlaylist(q, {indexTone(sLabel + "a.wav", n, 1000000), indexTone(sLabel + "b.wav", n, 2000000)});
    return q;
  }
  // Loads the show and plays q1, 400 ms later q2, which holds it (state
  // nHeld: hibernating or paused), and 300 ms after that q3, which lets it go
  // on, each of the two done at once; the frames the three started at.
  struct tySleepAndWake {
    int64_t f1, f2, f3;
  };
  tySleepAndWake sleepAndWake(int q1, int q2, int q3, int nHeld = JIX_CUE_STATE_HIBERNATING) {
    load();
    const int64_t f1 = play(q1);
    run(400);
    const int64_t f2 = play(q2);
    EXPECT_EQ(aCue[q1].nCueState, nHeld);
    EXPECT_EQ(aCue[q2].nCueState, DONE);
    run(300);
    const int64_t f3 = play(q3);
    EXPECT_EQ(aCue[q3].nCueState, DONE);
    EXPECT_EQ(aCue[q1].nCueState, PLAY);
    return {f1, f2, f3};
  }
  // Cue sLabel holding one stop/fade/release row and the fade-time override
  // nOverride (-2 none); returns the cue.
  int sfrCue(const std::string& sLabel, int nAction, int nKind, const std::string& sTarget, int nOverride = -2) {
    const int q = addCue(sLabel);
    const int j = addSub(q, "S");
    sfrRow(j, 0, nAction, nKind, sTarget);
    aSub[j].nSFRTimeOverride = nOverride;
    return q;
  }
};

// ---- Level changes.

struct tyLinearChange {
  const char* sName;
  const char* sItemLevel;  // the item's own level
  const char* sChange;     // the change as stored
  bool bRelative;
  float fExpected;         // the level reached
};
void PrintTo(const tyLinearChange& c, std::ostream* os) { *os << c.sName; }

class LinearLevelChange : public LevelStopShow, public ::testing::WithParamInterface<tyLinearChange> {};

// A linear change is the audio library's own slide, exact to the frame: the
// item is half way at half the time and at its new level from the end on.
TEST_P(LinearLevelChange, SlidesTheItemToItsNewLevelOverItsTime) {
  const tyLinearChange& p = GetParam();
  const int q1 = toneCue("Q1", 3000, p.sItemLevel);
  const int q2 = addCue("Q2");
  addLevelChange(q2, "Q1", p.sChange, 1000, JIX_FADE_LIN, p.bRelative);
  load();
  const float fStart = dbStringToLevel(p.sItemLevel);
  play(q1);
  run(400);
  const int64_t f = play(q2);
  EXPECT_EQ(aSub[aCue[q2].nFirstSubIndex].nSubState, CHG);
  ASSERT_TRUE(reaches(q2, DONE, 1500));
  EXPECT_LE(frame() - (f + framesOf(1000)), 2 * kStepFrames) << "the change ends with its time";
  EXPECT_EQ(aCue[q1].nCueState, PLAY) << "the target plays on";
  run(200);
  const tyWav w = heard();
  EXPECT_FLOAT_EQ(w.at(f - 1, 0), kTone * fStart);
  EXPECT_NEAR(w.at(f + framesOf(500), 0), kTone * (fStart + p.fExpected) / 2, 1e-6);
  EXPECT_NEAR(w.at(f + framesOf(1000), 0), kTone * p.fExpected, 1e-6);
  EXPECT_NEAR(w.at(f + framesOf(1150), 1), kTone * p.fExpected, 1e-6) << "and stays there";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinearLevelChange,
    ::testing::Values(tyLinearChange{"AbsoluteDown", "0", "-6", false, dbSingleToLevel(-6.0f)},
                      tyLinearChange{"AbsoluteUp", "-12", "-3", false, dbSingleToLevel(-3.0f)},
                      tyLinearChange{"RelativeDown", "0", "-6", true, dbSingleToLevel(-6.0f)},
                      tyLinearChange{"RelativeUp", "-12", "+6", true, dbSingleToLevel(-6.0f)},
                      // A level plays as it reads, its fraction too.
                      tyLinearChange{"RelativeUpByAFraction", "-12", "+1.5", true, dbSingleToLevel(-10.5f)},
                      tyLinearChange{"RelativeDownByAFraction", "0", "-2.5", true, dbSingleToLevel(-2.5f)},
                      // -80 dB lies below the lowest level kept: silence.
                      tyLinearChange{"RelativeToSilence", "0", "-80", true, 0.0f}),
    [](const auto& info) { return std::string(info.param.sName); });

// The standard curve is stepped along the fader law by the control thread.
TEST_F(LevelStopShow, AStandardCurveChangeFollowsTheFaderLaw) {
  const int q1 = toneCue("Q1", 3000);
  const int q2 = addCue("Q2");
  addLevelChange(q2, "Q1", "-12", 1000, JIX_FADE_STD);
  load();
  const int64_t f = playChangeToItsEnd(q1, q2);
  ASSERT_GE(f, 0) << "the change ends in its time";
  const tyWav w = heard();
  const float fEnd = dbSingleToLevel(-12.0f);
  double fLast = 1.0;
  for (int ms = 100; ms < 1000; ms += 50) {
    const double heardGain = w.at(f + framesOf(ms), 0) / kTone;
    const double lawGain = calcLevel(JIX_FADE_STD, 1000, ms, 1.0f, fEnd, 1.0f);
    EXPECT_NEAR(dB(heardGain), dB(lawGain), 0.6) << ms << " ms into the change";
    EXPECT_LE(heardGain, fLast) << ms << " ms: the level only goes down";
    fLast = heardGain;
  }
  EXPECT_LT(dB(w.at(f + framesOf(500), 0) / kTone), -1.0) << "it has moved by half way";
  EXPECT_FLOAT_EQ(w.at(f + framesOf(1100), 0), kTone * fEnd) << "at the new level after its time";
}

// The exponential curve is the audio server's own: with the audio library, a
// change on a playlist is stepped, and a change read with that curve runs as
// the straight line the library gives a file's channel, never silent.
TEST_F(LevelStopShow, AnExponentialChangeOnAPlaylistRunsStraightWithoutTheServer) {
  const int q1 = addCue("Q1");
  addPlaylist(q1, {constTone("pl.wav", framesOf(3000), kTone)});
  const int q2 = addCue("Q2");
  addLevelChange(q2, "Q1", "-12", 1000, JIX_FADE_EXP);
  load();
  const int64_t f = playChangeToItsEnd(q1, q2);
  ASSERT_GE(f, 0) << "the change ends in its time";
  const tyWav w = heard();
  const float fEnd = dbSingleToLevel(-12.0f);
  for (int ms = 50; ms < 1000; ms += 50) {
    const double fWant = calcLevel(JIX_FADE_LIN, 1000, ms, 1.0f, fEnd, 1.0f);
    EXPECT_NEAR(w.at(f + framesOf(ms), 0) / kTone, fWant, 0.03) << ms << " ms into the change";
  }
  EXPECT_FLOAT_EQ(w.at(f + framesOf(1100), 0), kTone * fEnd) << "at the new level after its time";
}

// A level change run on one playlist and then given another in the editor
// changes the new one alone: the playlist it ran on before stays where the
// first run left it while the second run takes the other one down.
TEST_F(LevelStopShow, ALevelChangeGivenAnotherPlaylistLeavesTheFormerOneWhereItWas) {
  addOutput("Rear", "3-4");
  const int q1 = addCue("Q1");
  addPlaylist(q1, {constTone("front.wav", framesOf(5000), kTone)});
  const int q2 = addCue("Q2");
  const int j2 = addPlaylist(q2, {constTone("rear.wav", framesOf(5000), kTone)});
  aSub[j2].sPLLogicalDev[0] = "Rear";
  const int q3 = addCue("Q3");
  addLevelChange(q3, "Q1", "-6", 300, JIX_FADE_LIN);
  load();
  const int lc = aCue[q3].nFirstSubIndex;
  play(q1);
  run(200);
  play(q3);
  ASSERT_TRUE(reaches(q3, DONE, 1000));
  // The editor's choice of Q2 as the change's target, with a new level.
  tySub& L = aSub[lc];
  const int t = aCue[q2].nFirstSubIndex;
  L.nLCCuePtr = q2;
  L.nLCSubPtr = t;
  L.nLCAudPtr = aSub[t].nFirstAudIndex;
  L.sLCCue = aSub[t].sCue;
  L.nLCSubNo = aSub[t].nSubNo;
  L.nLCSubRef = aSub[t].nSubRef;
  L.bLCTargetIsF = false;
  L.bLCTargetIsP = true;
  L.sLCReqdDBLevel[0] = "-20";
  L.fLCReqdLevel[0] = dbSingleToLevel(-20.0f);
  L.nLCTime[0] = 1000;
  setDerivedSubFields(lc, true);
  play(q2);
  run(200);
  const int64_t f = play(q3);
  ASSERT_TRUE(reaches(q3, DONE, 1500));
  run(100);
  const tyWav w = heard();
  const float fFront = kTone * dbSingleToLevel(-6.0f);
  for (int ms : {250, 500, 750, 1050})
    EXPECT_NEAR(w.at(f + framesOf(ms), 0), fFront, 1e-4) << ms << " ms into the second run, Front";
  EXPECT_NEAR(w.at(f + framesOf(1050), 2), kTone * dbSingleToLevel(-20.0f), 1e-4) << "Rear at its new level";
}

// A pan to the right lowers the left side only, linearly over the time.
TEST_F(LevelStopShow, APanChangeMovesTheBalance) {
  const int q1 = toneCue("Q1", 3000);
  const int q2 = addCue("Q2");
  addLevelChange(q2, "Q1", "0", 1000, JIX_FADE_LIN, false, 1.0f);
  load();
  play(q1);
  run(200);
  const int64_t f = play(q2);
  ASSERT_TRUE(reaches(q2, DONE, 1500));
  run(100);
  const tyWav w = heard();
  EXPECT_NEAR(w.at(f + framesOf(500), 0), kTone * 0.5, 1e-6);
  EXPECT_FLOAT_EQ(w.at(f + framesOf(500), 1), kTone);
  EXPECT_EQ(w.at(f + framesOf(1050), 0), 0.0f) << "fully right";
  EXPECT_FLOAT_EQ(w.at(f + framesOf(1050), 1), kTone);
}

// A second change of the same item takes it over: the first ends at once
// and the item goes where the second says, not on to the first's level.
TEST_F(LevelStopShow, ANewerLevelChangeSupersedesTheOlder) {
  const int q1 = toneCue("Q1", 4000);
  const int q2 = addCue("Q2");
  addLevelChange(q2, "Q1", "-20", 3000, JIX_FADE_LIN);
  const int q3 = addCue("Q3");
  addLevelChange(q3, "Q1", "-6", 500, JIX_FADE_LIN);
  load();
  play(q1);
  run(200);
  play(q2);
  run(1000);
  EXPECT_EQ(aCue[q2].nCueState, CHG);
  const int64_t f3 = play(q3);
  EXPECT_EQ(aCue[q2].nCueState, DONE) << "the older change has no device left";
  ASSERT_TRUE(reaches(q3, DONE, 1000));
  run(2200);
  const tyWav w = heard();
  const float fOld = w.at(f3 - 1, 0);
  EXPECT_LT(fOld, kTone);
  EXPECT_NEAR(w.at(f3 + framesOf(250), 0), (fOld + kTone * dbSingleToLevel(-6.0f)) / 2, 1e-5);
  for (int ms : {500, 1500, 2500})
    EXPECT_NEAR(w.at(f3 + framesOf(ms), 0), kTone * dbSingleToLevel(-6.0f), 1e-6) << ms;
}

// Two devices of one item: a newer change of device 0 leaves device 1 to the
// older change, which goes on from where it had got to and ends with its time.
TEST_F(LevelStopShow, ANewerChangeOfOneDeviceLeavesTheOtherToTheOlder) {
  const int q1 = twoDeviceToneCue(4000);
  const int q2 = addCue("Q2");
  const int l1 = addLevelChange(q2, "Q1", "-20", 2000, JIX_FADE_STD);
  aSub[l1].bLCInclude[1] = true;
  aSub[l1].sLCReqdDBLevel[1] = "-20";
  aSub[l1].nLCTime[1] = 2000;
  const int q3 = addCue("Q3");
  addLevelChange(q3, "Q1", "0", 200, JIX_FADE_LIN);
  load();
  play(q1);
  run(200);
  const int64_t f2 = play(q2);
  run(1000);
  const int64_t f3 = play(q3);
  EXPECT_EQ(aCue[q2].nCueState, CHG) << "the older change keeps device 1";
  ASSERT_TRUE(reaches(q2, DONE, 1500));
  EXPECT_LE(frame() - (f2 + framesOf(2000)), 2 * kStepFrames);
  run(300);
  const tyWav w = heard();
  ASSERT_EQ(w.chans, 4);
  const float fEnd = kTone * dbSingleToLevel(-20.0f);
  EXPECT_NEAR(w.at(f3 + framesOf(400), 0), kTone, 1e-6) << "device 0 follows the newer change";
  // Device 1 does not jump back to where the older change started.
  double fPrev = w.at(f3 - 1, 2);
  for (int64_t i = 0; i < framesOf(1000); i += 240) {
    const double v = w.at(f3 + i, 2);
    EXPECT_LE(v, fPrev + 1e-4) << "frame " << i << " after the newer change";
    fPrev = v;
  }
  EXPECT_LT(w.at(f3 + framesOf(500), 2), w.at(f3 - 1, 2));
  EXPECT_FLOAT_EQ(w.at(f2 + framesOf(2100), 2), fEnd) << "device 1 reaches the older change's level";
}

// Two devices of one item, a change of device 0 alone: device 1 plays on at
// its own level whatever the curve, during the change and after it.
struct tyCurve {
  const char* sName;
  int nType;
};
void PrintTo(const tyCurve& c, std::ostream* os) { *os << c.sName; }
const tyCurve kCurves[] = {{"Standard", JIX_FADE_STD}, {"Linear", JIX_FADE_LIN}, {"Logarithmic", JIX_FADE_LOG}};

class OneDeviceChange : public LevelStopShow, public ::testing::WithParamInterface<tyCurve> {};

TEST_P(OneDeviceChange, LeavesTheOtherDeviceAtItsLevel) {
  const int q1 = twoDeviceToneCue(3000);
  const int q2 = addCue("Q2");
  addLevelChange(q2, "Q1", "-12", 500, GetParam().nType);
  load();
  play(q1);
  run(200);
  const int64_t f2 = play(q2);
  ASSERT_TRUE(reaches(q2, DONE, 1500));
  run(600);
  const tyWav w = heard();
  ASSERT_EQ(w.chans, 4);
  ASSERT_GT(w.frames(), f2 + framesOf(1000));
  EXPECT_NEAR(w.at(f2 + framesOf(700), 0), kTone * dbSingleToLevel(-12.0f), 1e-5) << "device 0 changed";
  for (int64_t i = 0; i < framesOf(1000); i += 120) ASSERT_FLOAT_EQ(w.at(f2 + i, 2), kTone) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(Curves, OneDeviceChange, ::testing::ValuesIn(kCurves),
                         [](const auto& info) { return std::string(info.param.sName); });

// A change whose target has ended ends at once, and no level moves.
TEST_F(LevelStopShow, ALevelChangeOnAnEndedTargetEndsAtOnce) {
  const int q1 = toneCue("Q1", 300);
  const int q2 = addCue("Q2");
  addLevelChange(q2, "Q1", "-6", 1000, JIX_FADE_LIN);
  load();
  play(q1);
  ASSERT_TRUE(reaches(q1, DONE, 1000));
  play(q2);
  EXPECT_EQ(aCue[q2].nCueState, DONE);
  EXPECT_EQ(aSub[aCue[q2].nFirstSubIndex].nSubState, DONE);
}

// A change started while the item still fades in takes over from the fade-in.
TEST_F(LevelStopShow, ALevelChangeTakesOverFromAFadeIn) {
  const int q1 = addCue("Q1");
  tyItemSpec s{constTone("q1.wav", framesOf(3000), kTone)};
  s.nFadeInTime = 2000;
  addAudioSub(q1, s);
  const int q2 = addCue("Q2");
  addLevelChange(q2, "Q1", "-6", 400, JIX_FADE_LIN);
  load();
  play(q1);
  run(500);
  const int64_t f = play(q2);
  EXPECT_EQ(aAud[itemOfCue(q1)].nAudState, PLAY);
  ASSERT_TRUE(reaches(q2, DONE, 1000));
  run(1800);
  const tyWav w = heard();
  for (int ms : {400, 1000, 2000})
    EXPECT_NEAR(w.at(f + framesOf(ms), 0), kTone * dbSingleToLevel(-6.0f), 1e-6) << ms << " ms after the change";
}

// The level keys nudge a playing cue from where it stands: after a level
// change has moved a cue the keys nudged before, the next nudge starts from
// the change's level, not from where the keys had left the cue.
TEST_F(LevelStopShow, ALevelKeyAfterALevelChangeNudgesFromTheChangesLevel) {
  const int q1 = toneCue("Q1", 3000);
  const int q2 = addCue("Q2");
  addLevelChange(q2, "Q1", "-20", 300, JIX_FADE_LIN);
  load();
  play(q1);
  run(200);
  showOnPanel(q1);
  const float fStep = 0.3f;  // the level keys' step
  adjustLevelOfPlayingCues(-1, false);
  run(100);
  const int64_t fDown = frame();
  play(q2);
  const bool bDone = reaches(q2, DONE, 1000);
  run(100);
  const int64_t fUp = frame();
  adjustLevelOfPlayingCues(1, false);
  run(200);
  clearPanels();
  ASSERT_TRUE(bDone);
  const tyWav w = heard();
  EXPECT_NEAR(dB(w.at(fDown - 1, 0) / kTone), -fStep, 1e-3) << "the first nudge";
  EXPECT_NEAR(dB(w.at(fUp - 1, 0) / kTone), -20.0, 1e-3) << "the change's level";
  EXPECT_NEAR(dB(w.at(fUp + framesOf(100), 0) / kTone), -20.0 + fStep, 1e-3) << "one step up from the change's level";
}

// A level change that finds its item not playing ends at once, unheard: the
// item, started afterwards, plays at its own level, a wake after a sleep goes
// on at that level, and a nudge of the level keys is offered to save for the
// item's own cue, not for the level change's.
TEST_F(LevelStopShow, AnUnheardLevelChangeOnAnIdleItemLeavesItsWakeAndItsTrimToTheItem) {
  const int q1 = toneCue("Q1", 4000);
  const auto [q2, q3] = sleepAndWakeCues(JIX_SFR_ACT_PAUSE_HIB);
  const int q4 = addCue("Q4");
  addLevelChange(q4, "Q1", "-20", 200, JIX_FADE_LIN);
  load();
  play(q4);
  ASSERT_EQ(aCue[q4].nCueState, DONE) << "the change ends at once";
  const int64_t f1 = play(q1);
  run(400);
  const int64_t f2 = play(q2);
  ASSERT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_HIBERNATING);
  run(300);
  const int64_t f3 = play(q3);
  ASSERT_EQ(aCue[q1].nCueState, PLAY);
  run(300);
  showOnPanel(q1);
  adjustLevelOfPlayingCues(-1, false);
  const bool bOwnOffered = inSaveSettings(q1), bChangeOffered = inSaveSettings(q4);
  clearPanels();
  const tyWav w = heard();
  EXPECT_FLOAT_EQ(w.at(f1 + framesOf(200), 0), kTone) << "its own level";
  EXPECT_FLOAT_EQ(w.at(f2 - 1, 0), kTone) << "before the sleep";
  for (int ms : {20, 100, 250}) EXPECT_FLOAT_EQ(w.at(f3 + framesOf(ms), 1), kTone) << ms << " ms after the wake";
  EXPECT_TRUE(bOwnOffered) << "the trim is the item's own cue's";
  EXPECT_FALSE(bChangeOffered) << "the level change never set the level trimmed";
}

// After a change, and while one still runs, a fade-out of the item is heard
// over its time.
class FadeOutAndLevelChange : public LevelStopShow, public ::testing::WithParamInterface<bool> {};

TEST_P(FadeOutAndLevelChange, TheFadeOutReachesSilenceInItsTime) {
  const bool bDuring = GetParam();
  const int q1 = toneCue("Q1", 5000);
  const int q2 = addCue("Q2");
  addLevelChange(q2, "Q1", "-6", bDuring ? 4000 : 300, JIX_FADE_STD);
  const int q3 = addCue("Q3");
  const int j = addSub(q3, "S");
  sfrRow(j, 0, JIX_SFR_ACT_FADEOUT, JIX_SFR_SEL, "Q1");
  aSub[j].nSFRTimeOverride = 400;
  load();
  play(q1);
  run(100);
  play(q2);
  run(1000);
  EXPECT_EQ(aCue[q2].nCueState, bDuring ? CHG : DONE);
  const int64_t f = play(q3);
  ASSERT_TRUE(reaches(q1, DONE, 1500));
  EXPECT_LE(frame() - (f + framesOf(400)), 3 * kStepFrames) << "the fade ends with its time";
  run(100);
  EXPECT_EQ(aCue[q3].nCueState, DONE);
  const tyWav w = heard();
  EXPECT_GT(w.at(f + framesOf(100), 0), w.at(f + framesOf(300), 0));
  EXPECT_GT(w.at(f + framesOf(300), 0), 0.0f);
  EXPECT_LE(firstSilence(w, 0, f), f + framesOf(400) + kStepFrames);
}

INSTANTIATE_TEST_SUITE_P(Cases, FadeOutAndLevelChange, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "During" : "After"); });

// A fade-out given a longer time than what is left of its file is cut to the
// time left, whatever its curve: the file ends in silence rather than being
// cut off partway down a curve that was to run on after its end.
class FadeOutPastTheEnd : public LevelStopShow, public ::testing::WithParamInterface<int> {};

TEST_P(FadeOutPastTheEnd, ReachesSilenceAtTheFilesEnd) {
  const int q1 = toneCue("Q1", 4000);
  aAud[itemOfCue(q1)].nFadeOutType = GetParam();
  const int q2 = addCue("Q2");
  const int j = addSub(q2, "S");
  sfrRow(j, 0, JIX_SFR_ACT_FADEOUT, JIX_SFR_SEL, "Q1");
  aSub[j].nSFRTimeOverride = 3000;
  load();
  const int64_t f1 = play(q1);
  run(3000);
  const int64_t f = play(q2);
  ASSERT_TRUE(reaches(q1, DONE, 2000));
  run(100);
  const tyWav w = heard();
  EXPECT_GT(w.at(f + framesOf(300), 0), 0.0f) << "heard in the fade";
  EXPECT_LT(w.at(f1 + framesOf(3980), 0), kTone * 0.1f) << "nearly silent 20 ms before the file's end";
}

INSTANTIATE_TEST_SUITE_P(Curves, FadeOutPastTheEnd,
                         ::testing::Values(JIX_FADE_STD, JIX_FADE_LIN, JIX_FADE_LOG, JIX_FADE_LIN_SE, JIX_FADE_LOG_SE));

// ---- Stop, fade-out and release.

struct tySFRCase {
  const char* sName;
  int nAction;
  int nKind;
  const char* sCue;  // the chosen cue ("sel")
  int nOverride;     // -2 none
  int nFadeMs;       // how long the target takes to be silent, 0 at once (a stop)
};
void PrintTo(const tySFRCase& c, std::ostream* os) { *os << c.sName; }

class SFRRow : public LevelStopShow, public ::testing::WithParamInterface<tySFRCase> {};

// Q1 and Q2 play, Q3 holds the row, Q4 plays after it. The row's targets are
// silent after their time, the others play on, and the row's own cue
// completes when its targets are done.
TEST_P(SFRRow, ActsOnItsTargetsAndCompletesWhenTheyAreDone) {
  const tySFRCase& p = GetParam();
  const int q1 = toneCue("Q1", 4000, "-12", 600);
  const int q2 = toneCue("Q2", 4000, "-12", 600);
  const int q3 = addCue("Q3");
  const int j = addSub(q3, "S");
  sfrRow(j, 0, p.nAction, p.nKind, p.sCue);
  aSub[j].nSFRTimeOverride = p.nOverride;
  const int q4 = toneCue("Q4", 4000, "-12", 600);
  load();
  play(q1);
  play(q2);
  play(q4);
  run(300);
  const int64_t f = play(q3);
  const std::vector<int> targets = [&] {
    if (p.nKind == JIX_SFR_SEL) return std::vector<int>{q1};
    if (p.nKind == JIX_SFR_PREV) return std::vector<int>{q2};
    if (p.nKind == JIX_SFR_PLAY) return std::vector<int>{q1, q2, q4};
    return std::vector<int>{q1, q2};
  }();
  if (p.nFadeMs == 0) {
    EXPECT_EQ(aCue[q3].nCueState, DONE) << "a stop ends the row's sub-cue at once";
  }
  ASSERT_TRUE(reaches(q3, DONE, 2000));
  const int64_t ended = frame();
  for (int c : targets) EXPECT_EQ(aCue[c].nCueState, DONE) << "cue " << c;
  for (int c : {q1, q2, q4}) {
    if (std::find(targets.begin(), targets.end(), c) == targets.end()) {
      EXPECT_EQ(aCue[c].nCueState, PLAY) << c;
    }
  }
  if (p.nFadeMs > 0) {
    EXPECT_NEAR(double(ended - f), double(framesOf(p.nFadeMs)), 3.0 * kStepFrames);
  }
  run(200);
  const tyWav w = heard();
  // The tones add up on the output: each playing cue gives one share.
  const double fOne = kTone * dbStringToLevel("-12");
  const double fAll = w.at(f - 1, 0);
  EXPECT_NEAR(fAll, 3 * fOne, 1e-6);
  const double fLeft = fOne * (3 - static_cast<double>(targets.size()));
  const int nSilentBy = p.nFadeMs > 0 ? p.nFadeMs : 100;
  EXPECT_NEAR(w.at(f + framesOf(nSilentBy) + kStepFrames, 0), fLeft, 1e-6) << "the targets are silent";
  if (p.nFadeMs > 0) {
    const double fHalf = w.at(f + framesOf(p.nFadeMs / 2), 0);
    EXPECT_GT(fHalf, fLeft + 0.2 * fOne * targets.size()) << "half way through the fade";
    EXPECT_LT(fHalf, fAll - 0.2 * fOne * targets.size());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SFRRow,
    ::testing::Values(tySFRCase{"StopChosen", JIX_SFR_ACT_STOP, JIX_SFR_SEL, "Q1", -2, 0},
                      tySFRCase{"FadeChosen", JIX_SFR_ACT_FADEOUT, JIX_SFR_SEL, "Q1", -2, 600},
                      tySFRCase{"FadeChosenOverride", JIX_SFR_ACT_FADEOUT, JIX_SFR_SEL, "Q1", 200, 200},
                      tySFRCase{"FadePrevious", JIX_SFR_ACT_FADEOUT, JIX_SFR_PREV, "", 300, 300},
                      tySFRCase{"StopAllEarlier", JIX_SFR_ACT_STOP, JIX_SFR_ALL, "", -2, 0},
                      tySFRCase{"FadeAllEarlier", JIX_SFR_ACT_FADEOUT, JIX_SFR_ALL, "", -2, 600},
                      tySFRCase{"FadeEarlierAudio", JIX_SFR_ACT_FADEOUT, JIX_SFR_ALL_AUD, "", 400, 400},
                      tySFRCase{"FadeAllPlaying", JIX_SFR_ACT_FADEOUT, JIX_SFR_PLAY, "", 300, 300},
                      tySFRCase{"StopAllPlaying", JIX_SFR_ACT_STOP, JIX_SFR_PLAY, "", -2, 0}),
    [](const auto& info) { return std::string(info.param.sName); });

// A "previous cue" row with no enabled cue before it acts on no cue, though
// it still holds the label of the cue it followed: Q1, switched off as its
// Enabled tick does while it plays, plays on, and the row's cue completes.
class PrevRowWithoutPreviousCue : public LevelStopShow, public ::testing::WithParamInterface<int> {};

TEST_P(PrevRowWithoutPreviousCue, ActsOnNoCue) {
  const int q1 = toneCue("Q1", 4000, "0", 300);
  const int q2 = addCue("Q2");
  const int j = addSub(q2, "S");
  sfrRow(j, 0, GetParam(), JIX_SFR_PREV);
  aSub[j].nSFRTimeOverride = 300;
  load();
  ASSERT_EQ(aSub[j].nSFRCuePtr[0], q1);
  play(q1);
  run(200);
  aCue[q1].bEnabled = aCue[q1].bCueCurrentlyEnabled = false;
  setCuePtrs(0);
  ASSERT_EQ(aSub[j].nSFRCuePtr[0], -1);
  ASSERT_EQ(aSub[j].sSFRCue[0], "Q1") << "the label it followed stays";
  const int64_t f = play(q2);
  ASSERT_TRUE(reaches(q2, DONE, 1000));
  run(500);
  EXPECT_EQ(aCue[q1].nCueState, PLAY);
  const tyWav w = heard();
  EXPECT_EQ(w.at(f + framesOf(400), 0), kTone) << "Q1 is heard at its level";
}

INSTANTIATE_TEST_SUITE_P(Cases, PrevRowWithoutPreviousCue, ::testing::Values(JIX_SFR_ACT_STOP, JIX_SFR_ACT_FADEOUT),
                         [](const auto& info) { return std::string(info.param == JIX_SFR_ACT_STOP ? "Stop" : "FadeOut"); });

// "allexcept" after a row on a chosen cue leaves that cue to its own row;
// before it, it excepts nothing.
class AllExcept : public LevelStopShow, public ::testing::WithParamInterface<bool> {};

TEST_P(AllExcept, LeavesTheCuesOfEarlierRowsAlone) {
  const bool bExceptFirst = GetParam();
  const int q1 = toneCue("Q1", 4000, "0", 1500);
  const int q2 = toneCue("Q2", 4000, "0", 1500);
  const int q3 = addCue("Q3");
  const int j = addSub(q3, "S");
  sfrRow(j, bExceptFirst ? 1 : 0, JIX_SFR_ACT_PAUSE, JIX_SFR_SEL, "Q1");
  sfrRow(j, bExceptFirst ? 0 : 1, JIX_SFR_ACT_FADEOUT, JIX_SFR_ALL_EXCEPT);
  load();
  play(q1);
  play(q2);
  run(200);
  play(q3);
  run(100);
  EXPECT_EQ(aAud[itemOfCue(q2)].nAudState, FOUT);
  // After the chosen row the cue is only paused; before it, it is faded and
  // the pause holds the fade.
  EXPECT_EQ(aAud[itemOfCue(q1)].nAudState, PAUSED);
  EXPECT_EQ(aAud[itemOfCue(q1)].nPrePauseAudState, bExceptFirst ? FOUT : PLAY);
}

INSTANTIATE_TEST_SUITE_P(Cases, AllExcept, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "ExceptFirst" : "ChosenFirst"); });

// A first row of all earlier or all playing cues "EXCEPT cues listed above"
// (none are listed above it) holds its sub-cue FADING_OUT while the fades it
// started run, as the same row without EXCEPT does: its cue completes when
// they end, not at once.
class FirstRowExcept : public LevelStopShow, public ::testing::WithParamInterface<int> {};

TEST_P(FirstRowExcept, HoldsItsCueUntilTheFadesEnd) {
  const int q1 = toneCue("Q1", 4000, "0", 600);
  const int q2 = sfrCue("Q2", JIX_SFR_ACT_FADEOUT, GetParam(), "");
  load();
  play(q1);
  run(200);
  const int64_t f = play(q2);
  run(200);
  EXPECT_EQ(aAud[itemOfCue(q1)].nAudState, FOUT);
  EXPECT_EQ(aSub[aCue[q2].nFirstSubIndex].nSubState, FOUT) << "the row's sub-cue waits for the fade";
  ASSERT_TRUE(reaches(q2, DONE, 1500));
  EXPECT_EQ(aCue[q1].nCueState, DONE);
  EXPECT_NEAR(double(frame() - f), double(framesOf(600)), 3.0 * kStepFrames);
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstRowExcept, ::testing::Values(JIX_SFR_ALL_EXCEPT, JIX_SFR_PLAY_EXCEPT),
                         [](const auto& info) {
                           return std::string(info.param == JIX_SFR_ALL_EXCEPT ? "AllEarlier" : "AllPlaying");
                         });

// A row that pauses or stops its chosen cue is done at once: the cue it
// paused does not hold the sub-cue open while another row's fade runs, nor
// after it. Q3 pauses Q1 and fades Q2; it completes when Q2's fade ends.
class ChosenRowDoneAtOnce : public LevelStopShow, public ::testing::WithParamInterface<int> {};

TEST_P(ChosenRowDoneAtOnce, LeavesTheSubCueToTheFadesOfTheOtherRows) {
  const int q1 = toneCue("Q1", 4000, "0", 600);
  const int q2 = toneCue("Q2", 4000, "0", 600);
  const int q3 = addCue("Q3");
  const int j = addSub(q3, "S");
  sfrRow(j, 0, GetParam(), JIX_SFR_SEL, "Q1");
  sfrRow(j, 1, JIX_SFR_ACT_FADEOUT, JIX_SFR_SEL, "Q2");
  load();
  play(q1);
  play(q2);
  run(200);
  const int64_t f = play(q3);
  run(200);
  EXPECT_EQ(aSub[j].nSubState, FOUT) << "the fade of Q2 holds it";
  ASSERT_TRUE(reaches(q3, DONE, 1500)) << "state " << aSub[j].nSubState;
  EXPECT_EQ(aCue[q2].nCueState, DONE);
  EXPECT_NEAR(double(frame() - f), double(framesOf(600)), 3.0 * kStepFrames);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChosenRowDoneAtOnce,
                         ::testing::Values(JIX_SFR_ACT_PAUSE, JIX_SFR_ACT_PAUSE_HIB, JIX_SFR_ACT_STOP),
                         [](const auto& info) {
                           return std::string(info.param == JIX_SFR_ACT_PAUSE       ? "Pause"
                                              : info.param == JIX_SFR_ACT_PAUSE_HIB ? "PauseToSleep"
                                                                                    : "Stop");
                         });

// Every row that takes time holds the sub-cue open, whatever the first row
// names: Q3's two rows act on Q1 (fading over 600 ms), Q2 (900 ms) and Q4,
// a cue after Q3 (1200 ms), all playing, and Q3 completes when the last fade
// its rows started ends. A row done at its start (a pause) holds nothing,
// and an "EXCEPT" row does not wait for the cues the rows above it chose.
struct tyRowPair {
  const char* sName;
  int nAction0, nKind0;
  const char* sCue0;
  int nAction1, nKind1;
  const char* sCue1;
  int nEndMs;  // when Q3 completes, from its start
};
void PrintTo(const tyRowPair& c, std::ostream* os) { *os << c.sName; }

class EveryRowWatched : public LevelStopShow, public ::testing::WithParamInterface<tyRowPair> {};

TEST_P(EveryRowWatched, CompletesWhenTheLastFadeOfAnyRowEnds) {
  const tyRowPair& c = GetParam();
  const int q1 = toneCue("Q1", 4000, "0", 600);
  const int q2 = toneCue("Q2", 4000, "0", 900);
  const int q3 = addCue("Q3");
  const int j = addSub(q3, "S");
  const int q4 = toneCue("Q4", 4000, "0", 1200);
  sfrRow(j, 0, c.nAction0, c.nKind0, c.sCue0);
  sfrRow(j, 1, c.nAction1, c.nKind1, c.sCue1);
  load();
  play(q1);
  play(q2);
  play(q4);
  run(200);
  const int64_t f = play(q3);
  run(200);
  EXPECT_EQ(aSub[j].nSubState, FOUT) << "the fades hold it";
  ASSERT_TRUE(reaches(q3, DONE, 2000)) << "state " << aSub[j].nSubState;
  EXPECT_NEAR(double(frame() - f), double(framesOf(c.nEndMs)), 3.0 * kStepFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EveryRowWatched,
    ::testing::Values(
        tyRowPair{"PauseChosenThenFadeAllEarlierExcept", JIX_SFR_ACT_PAUSE, JIX_SFR_SEL, "Q1", JIX_SFR_ACT_FADEOUT,
                  JIX_SFR_ALL_EXCEPT, "", 900},
        tyRowPair{"PauseChosenThenFadeAllPlayingExcept", JIX_SFR_ACT_PAUSE, JIX_SFR_SEL, "Q1", JIX_SFR_ACT_FADEOUT,
                  JIX_SFR_PLAY_EXCEPT, "", 1200},
        tyRowPair{"FadeChosenThenFadeAllEarlierExcept", JIX_SFR_ACT_FADEOUT, JIX_SFR_SEL, "Q1", JIX_SFR_ACT_FADEOUT,
                  JIX_SFR_ALL_EXCEPT, "", 900},
        tyRowPair{"PauseEarlierThenFadeALaterChosen", JIX_SFR_ACT_PAUSE, JIX_SFR_ALL_AUD, "", JIX_SFR_ACT_FADEOUT,
                  JIX_SFR_SEL, "Q4", 1200},
        tyRowPair{"FadeEarlierThenFadeALaterChosen", JIX_SFR_ACT_FADEOUT, JIX_SFR_ALL, "", JIX_SFR_ACT_FADEOUT,
                  JIX_SFR_SEL, "Q4", 1200}),
    [](const auto& info) { return std::string(info.param.sName); });

// Each row is watched by what its own action leaves running, not by the one
// action that names the sub-cue's state: beside the release of Q1's loop
// (its loop ends 600 ms into Q3), the fade of Q2 over 1500 ms (to its end or
// to sleep) holds Q3 open, whichever row comes first.
struct tyBesideRelease {
  const char* sName;
  bool bFadeFirst;
  int nFadeAction;
  int nFadedState;  // Q2 once faded
};
void PrintTo(const tyBesideRelease& c, std::ostream* os) { *os << c.sName; }

class ReleaseBesideAFade : public LevelStopShow, public ::testing::WithParamInterface<tyBesideRelease> {};

TEST_P(ReleaseBesideAFade, CompletesWhenTheFadeEnds) {
  const tyBesideRelease& c = GetParam();
  const int q1 = addCue("Q1");
  const int k = addItem(addSub(q1, "F"), tyItemSpec{constTone("loop.wav", framesOf(2000), kTone)});
  aAud[k].bContainsLoop = true;
  aAud[k].nLoopStart = 100;
  aAud[k].nLoopEnd = 900;
  const int q2 = toneCue("Q2", 4000, "0", 1500);
  const int q3 = addCue("Q3");
  const int j = addSub(q3, "S");
  sfrRow(j, c.bFadeFirst ? 1 : 0, JIX_SFR_ACT_RELEASE, JIX_SFR_SEL, "Q1");
  sfrRow(j, c.bFadeFirst ? 0 : 1, c.nFadeAction, JIX_SFR_SEL, "Q2");
  load();
  play(q1);
  play(q2);
  run(300);
  const int64_t f = play(q3);
  EXPECT_EQ(aSub[j].nSubState, REL);
  ASSERT_TRUE(reaches(q3, DONE, 2500)) << "state " << aSub[j].nSubState;
  EXPECT_EQ(aCue[q2].nCueState, c.nFadedState);
  EXPECT_NEAR(double(frame() - f), double(framesOf(1500)), 3.0 * kStepFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReleaseBesideAFade,
    ::testing::Values(tyBesideRelease{"ReleaseFirst", false, JIX_SFR_ACT_FADEOUT, DONE},
                      tyBesideRelease{"FadeFirst", true, JIX_SFR_ACT_FADEOUT, DONE},
                      tyBesideRelease{"ReleaseFirstThenFadeToSleep", false, JIX_SFR_ACT_FADEOUT_HIB,
                                      JIX_CUE_STATE_HIBERNATING},
                      tyBesideRelease{"FadeToSleepFirst", true, JIX_SFR_ACT_FADEOUT_HIB, JIX_CUE_STATE_HIBERNATING}),
    [](const auto& info) { return std::string(info.param.sName); });

// A wake of a range with a fade-time override gives its time to what it
// wakes only: Q1, playing and fading in over its own 1000 ms when Q2's row
// wakes every earlier cue over 100 ms, is paused 300 ms into its fade-in
// and resumed, and goes on fading in over the time its own fade had left.
class RangeWakeOverride : public LevelStopShow, public ::testing::WithParamInterface<int> {};

TEST_P(RangeWakeOverride, LeavesACueThatIsAwakeToItsOwnFadeIn) {
  const int q1 = addCue("Q1");
  tyItemSpec item{constTone("q1.wav", framesOf(4000), kTone)};
  item.nFadeInTime = 1000;
  addAudioSub(q1, item);
  const int q2 = sfrCue("Q2", GetParam(), JIX_SFR_ALL, "", 100);
  load();
  const int64_t f1 = play(q1);
  run(200);
  play(q2);
  run(100);
  {
    CueListLock lock(1);
    pauseCue(q1, false);
  }
  run(300);
  const int64_t fr = frame();
  {
    CueListLock lock(1);
    resumeCue(q1);
  }
  run(1200);
  const tyWav w = heard();
  ASSERT_NEAR(w.at(f1 + framesOf(250), 0), 0.25f * kTone, 0.01f) << "its own fade-in before the wake";
  // From 30 % at the resume, on up its own straight line for 700 ms more.
  for (int t = 0; t <= 1000; t += 100)
    EXPECT_NEAR(w.at(fr + framesOf(t), 0), kTone * std::min(1.0f, 0.3f + t / 1000.0f), 0.01f) << t << " ms in";
}

INSTANTIATE_TEST_SUITE_P(Cases, RangeWakeOverride,
                         ::testing::Values(JIX_SFR_ACT_RESUME_HIB, JIX_SFR_ACT_RESUME_HIB_NEXT),
                         [](const auto& info) {
                           return std::string(info.param == JIX_SFR_ACT_RESUME_HIB ? "Wake" : "WakeAtNextTrack");
                         });

// The rows that fade to sleep, resume or wake a range leave the cues of the
// rows above an "EXCEPT" row alone, as its stop, fade and pause do: Q1, named
// by a row that does nothing to it, stays as it was while Q2 goes with the
// range.
struct tyExceptCase {
  const char* sName;
  int nHeldBefore;  // how the two cues are held before Q3 (0: playing)
  int nAction;
};
void PrintTo(const tyExceptCase& c, std::ostream* os) { *os << c.sName; }

class RangeRowExcept : public LevelStopShow, public ::testing::WithParamInterface<tyExceptCase> {};

TEST_P(RangeRowExcept, LeavesTheChosenCueAsItWas) {
  const tyExceptCase& c = GetParam();
  const int q1 = toneCue("Q1", 4000, "0", 300);
  const int q2 = toneCue("Q2", 4000, "0", 300);
  const int q3 = addCue("Q3");
  const int j = addSub(q3, "S");
  // A stop at track end does nothing to an audio file: the row only names Q1.
  sfrRow(j, 0, JIX_SFR_ACT_TRACK, JIX_SFR_SEL, "Q1");
  sfrRow(j, 1, c.nAction, JIX_SFR_ALL_EXCEPT);
  aSub[j].nSFRTimeOverride = 100;
  load();
  play(q1);
  play(q2);
  run(200);
  if (c.nHeldBefore != 0) {
    const bool bHibernate = c.nHeldBefore == JIX_CUE_STATE_HIBERNATING;
    CueListLock lock(1);
    pauseCue(q1, bHibernate);
    pauseCue(q2, bHibernate);
    ASSERT_EQ(aAud[itemOfCue(q1)].nAudState, c.nHeldBefore);
  }
  run(100);
  play(q3);
  run(600);
  const int nHeldNow = c.nHeldBefore == 0 ? JIX_CUE_STATE_HIBERNATING : PLAY;
  EXPECT_EQ(aAud[itemOfCue(q2)].nAudState, nHeldNow) << "the range takes Q2";
  EXPECT_EQ(aAud[itemOfCue(q1)].nAudState, c.nHeldBefore == 0 ? PLAY : c.nHeldBefore) << "Q1 is left as it was";
  // Its own fades stay in force for its next fade or wake.
  const tyAud& a1 = aAud[itemOfCue(q1)];
  EXPECT_EQ(a1.nCurrFadeOutTime, a1.nFadeOutTime);
  EXPECT_EQ(a1.nCurrFadeInTime, a1.nFadeInTime);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RangeRowExcept,
    ::testing::Values(tyExceptCase{"FadeToSleep", 0, JIX_SFR_ACT_FADEOUT_HIB},
                      tyExceptCase{"Resume", PAUSED, JIX_SFR_ACT_RESUME},
                      tyExceptCase{"Wake", JIX_CUE_STATE_HIBERNATING, JIX_SFR_ACT_RESUME_HIB}),
    [](const auto& info) { return std::string(info.param.sName); });

// A fade of every playing cue with a fade time of its own gives that time to
// each cue it fades, also to one that started with the row's own cue: Q3
// follows the start of Q2, whose row fades the playing cues 400 ms into Q2.
// Q1 and Q3 are both silent in the row's 150 ms, not in Q3's own 600 ms;
// Q2 plays on.
TEST_F(LevelStopShow, AFadeOfAllPlayingCuesGivesItsTimeToTheOwnCuesFollowerToo) {
  const int q1 = toneCue("Q1", 4000, "-12", 600);
  const int q2 = toneCue("Q2", 4000, "-12", 600);
  const int j = addSub(q2, "S");
  aSub[j].nRelStartMode = JIX_RELSTART_AS_CUE;
  aSub[j].nRelStartTime = 400;
  sfrRow(j, 0, JIX_SFR_ACT_FADEOUT, JIX_SFR_PLAY);
  aSub[j].nSFRTimeOverride = 150;
  const int q3 = toneCue("Q3", 4000, "-12", 600);
  aCue[q3].nActivationMethod = JIX_ACT_AUTO;
  aCue[q3].sAutoActCue = "Q2";
  aCue[q3].nAutoActPosn = 1;
  aCue[q3].nAutoActTime = 0;
  load();
  play(q1);
  play(q2);
  run(200);
  ASSERT_EQ(aCue[q3].nCueState, PLAY) << "Q3 follows the start of Q2";
  int nWaited = 0;
  while (aSub[j].nSubState != JIX_CUE_STATE_FADING_OUT && nWaited < 1000) {
    run(showtest::kStepMs);
    nWaited += showtest::kStepMs;
  }
  ASSERT_EQ(aSub[j].nSubState, JIX_CUE_STATE_FADING_OUT) << "the row's sub-cue starts";
  const int64_t f = frame();
  EXPECT_EQ(aAud[itemOfCue(q3)].nCurrFadeOutTime, 150);
  run(350);
  EXPECT_EQ(aCue[q1].nCueState, DONE);
  EXPECT_EQ(aCue[q3].nCueState, DONE) << "state " << aCue[q3].nCueState;
  EXPECT_EQ(aCue[q2].nCueState, PLAY);
  const tyWav w = heard();
  ASSERT_GT(w.frames(), f + framesOf(300));
  EXPECT_NEAR(w.at(f + framesOf(300), 0), kTone * dbStringToLevel("-12"), 1e-6) << "Q2 alone is heard";
}

class ConfirmFollowerSpared : public LevelStopShow, public ::testing::WithParamInterface<int> {};

// Q2 asks for its confirmation 1000 ms after the start of Q1, whose row
// stops or fades every playing cue 400 ms into Q1: Q2, still counting
// down, is spared as a follower that starts by itself would be, and asks
// for its confirmation in its time.
TEST_P(ConfirmFollowerSpared, AsksForItsConfirmationAfterItsLeadersStopOfThePlayingCues) {
  const int q1 = toneCue("Q1", 3000);
  const int j = addSub(q1, "S");
  aSub[j].nRelStartMode = JIX_RELSTART_AS_CUE;
  aSub[j].nRelStartTime = 400;
  sfrRow(j, 0, GetParam(), JIX_SFR_PLAY);
  const int q2 = toneCue("Q2", 1000);
  aCue[q2].nActivationMethod = JIX_ACT_AUTO_PLUS_CONF;
  aCue[q2].sAutoActCue = "Q1";
  aCue[q2].nAutoActPosn = 1;
  aCue[q2].nAutoActTime = 1000;
  load();
  play(q1);
  run(600);
  ASSERT_NE(aSub[j].nSubState, JIX_CUE_STATE_READY) << "the row's sub-cue has started";
  run(600);
  EXPECT_EQ(aCue[q2].nCueState, JIX_CUE_STATE_WAITING_FOR_CONFIRM) << "state " << aCue[q2].nCueState;
}

INSTANTIATE_TEST_SUITE_P(Actions, ConfirmFollowerSpared, ::testing::Values(JIX_SFR_ACT_STOP, JIX_SFR_ACT_FADEOUT),
                         [](const auto& info) {
                           return std::string(info.param == JIX_SFR_ACT_STOP ? "Stop" : "FadeOut");
                         });

// A fade to sleep of every playing cue leaves the row's own cue playing, as
// a pause of them does: Q2's own sound plays on while Q1 sleeps, and the
// row's fade time is not given to it.
TEST_F(LevelStopShow, AFadeToSleepOfAllPlayingCuesLeavesItsOwnCuePlaying) {
  const int q1 = toneCue("Q1", 4000, "0", 300);
  const int q2 = toneCue("Q2", 4000, "0", 300);
  const int j = addSub(q2, "S");
  sfrRow(j, 0, JIX_SFR_ACT_FADEOUT_HIB, JIX_SFR_PLAY);
  aSub[j].nSFRTimeOverride = 100;
  load();
  play(q1);
  run(200);
  const int64_t f = play(q2);
  ASSERT_TRUE(reaches(q1, JIX_CUE_STATE_HIBERNATING, 1000)) << "state " << aCue[q1].nCueState;
  run(400);
  EXPECT_EQ(aAud[itemOfCue(q2)].nAudState, PLAY);
  EXPECT_EQ(aAud[itemOfCue(q2)].nCurrFadeOutTime, 300) << "its own fade stays in force";
  const tyWav w = heard();
  ASSERT_GT(w.frames(), f + framesOf(300));
  EXPECT_EQ(w.at(f + framesOf(300), 0), kTone) << "Q2 alone is heard, at its level";
}

// A fade to sleep of a range reaches a playlist waiting between its files
// only when the row names its kind: one of audio cues puts it to sleep at
// once, one of video cues leaves it to go on into its next file after the
// wait.
class ListInItsWait : public LevelStopShow, public ::testing::WithParamInterface<int> {};

TEST_P(ListInItsWait, SleepsOnlyForARowOfItsKind) {
  const bool bAudioRow = GetParam() == JIX_SFR_ALL_AUD;
  const int q1 = twoFileListCue("Q1");
  const int s = aCue[q1].nFirstSubIndex;
  const int k1 = aSub[s].nFirstAudIndex;
  constexpr int kTransWait = 3;
  aAud[k1].nTransType = kTransWait;
  aAud[k1].nTransTime = 600;
  const int q2 = sfrCue("Q2", JIX_SFR_ACT_FADEOUT_HIB, GetParam(), "");
  load();
  play(q1);
  ASSERT_TRUE(runUntil([&] { return aSub[s].nSubState == JIX_CUE_STATE_AUD_COUNTDOWN_TO_START; }, 1500))
      << "state " << aSub[s].nSubState;
  play(q2);
  EXPECT_EQ(aCue[q2].nCueState, DONE);
  if (bAudioRow) {
    EXPECT_EQ(aSub[s].nSubState, JIX_CUE_STATE_HIBERNATING);
    run(1000);
    EXPECT_EQ(aSub[s].nSubState, JIX_CUE_STATE_HIBERNATING) << "it sleeps on";
  } else {
    EXPECT_NE(aSub[s].nSubState, JIX_CUE_STATE_HIBERNATING);
    EXPECT_TRUE(runUntil([&] { return aSub[s].nSubState == PLAY; }, 1000)) << "state " << aSub[s].nSubState;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ListInItsWait, ::testing::Values(JIX_SFR_ALL_AUD, JIX_SFR_ALL_VID),
                         [](const auto& info) { return std::string(info.param == JIX_SFR_ALL_AUD ? "Audio" : "Video"); });

// A loop release leaves the sub-cue releasing until the looping item has
// passed its loop end; then its cue completes.
TEST_F(LevelStopShow, AReleaseRowEndsWhenTheLoopingItemHasPassedItsLoopEnd) {
  const int q1 = addCue("Q1");
  tyItemSpec s{constTone("loop.wav", framesOf(2000), kTone)};
  const int k = addItem(addSub(q1, "F"), s);
  aAud[k].bContainsLoop = true;
  aAud[k].nLoopStart = 100;
  aAud[k].nLoopEnd = 900;
  const int q2 = addCue("Q2");
  sfrRow(addSub(q2, "S"), 0, JIX_SFR_ACT_RELEASE, JIX_SFR_SEL, "Q1");
  load();
  ASSERT_TRUE(aAud[itemOfCue(q1)].bContainsLoop) << "the loop survives the save";
  const int64_t f1 = play(q1);
  run(300);
  play(q2);
  EXPECT_EQ(aCue[q2].nCueState, REL);
  EXPECT_EQ(aAud[itemOfCue(q1)].nAudState, PLAY) << "the item plays on, not faded or stopped";
  ASSERT_TRUE(reaches(q2, DONE, 1500));
  EXPECT_NEAR(double(frame() - f1), double(framesOf(900)), 3.0 * kStepFrames) << "done at the loop end";
}

// A release of earlier cues fades out an item that does not loop.
TEST_F(LevelStopShow, AReleaseOfEarlierCuesFadesOutAnItemWithoutALoop) {
  const int q1 = toneCue("Q1", 4000, "0", 500);
  const int q2 = addCue("Q2");
  sfrRow(addSub(q2, "S"), 0, JIX_SFR_ACT_RELEASE, JIX_SFR_ALL);
  load();
  play(q1);
  run(200);
  const int64_t f = play(q2);
  EXPECT_EQ(aAud[itemOfCue(q1)].nAudState, FOUT);
  ASSERT_TRUE(reaches(q1, DONE, 1500));
  EXPECT_NEAR(double(frame() - f), double(framesOf(500)), 3.0 * kStepFrames);
  run(100);
  EXPECT_EQ(aCue[q2].nCueState, DONE);
}

// Pause and resume rows on a chosen cue: it stops where it is and goes on
// from there; both rows end their sub-cue at once.
TEST_F(LevelStopShow, PauseAndResumeRowsHoldAndContinueTheChosenCue) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, {indexTone("one.wav", framesOf(2000))});
  const int q2 = addCue("Q2");
  sfrRow(addSub(q2, "S"), 0, JIX_SFR_ACT_PAUSE, JIX_SFR_SEL, "Q1");
  const int q3 = addCue("Q3");
  sfrRow(addSub(q3, "S"), 0, JIX_SFR_ACT_RESUME, JIX_SFR_SEL, "Q1");
  const auto [f, paused, resumed] = sleepAndWake(q1, q2, q3, PAUSED);
  run(300);
  const tyWav w = heard();
  EXPECT_EQ(audiotest::indexOf(w.at(paused - 1, 0)), paused - 1 - f);
  EXPECT_EQ(w.at(paused + framesOf(100), 0), 0.0f) << "silent while paused";
  EXPECT_EQ(audiotest::indexOf(w.at(resumed + framesOf(100), 0)), paused - f + framesOf(100));
}

// A cue whose first sub-cue is not paused with it (a call of another cue,
// which plays on) still shows that sub-cue's state once a row has paused or
// hibernated its sound; the row that lets it go on (a resume of the chosen
// cue, a wake of all earlier cues) finds it all the same, and its sound goes
// on from where it stopped.
struct tyBesideCase {
  const char* sName;
  int nSleepAction, nWakeAction, nWakeKind, nHeldState;
};

class SleepBesideWhatPlaysOn : public LevelStopShow, public ::testing::WithParamInterface<tyBesideCase> {};

TEST_P(SleepBesideWhatPlaysOn, TheRowThatLetsItGoOnFindsIt) {
  const tyBesideCase& c = GetParam();
  addOutput("Rear", "3-4");
  const int q1 = addCue("Q1");
  aSub[addSub(q1, "Q")].sCallCue = "Q0";
  addAudioSub(q1, {indexTone("one.wav", framesOf(3000))});
  const int q2 = addCue("Q2");
  sfrRow(addSub(q2, "S"), 0, c.nSleepAction, JIX_SFR_SEL, "Q1");
  const int q3 = addCue("Q3");
  sfrRow(addSub(q3, "S"), 0, c.nWakeAction, c.nWakeKind, c.nWakeKind == JIX_SFR_SEL ? "Q1" : "");
  // After the rows' cues, out of the reach of a range of earlier cues.
  const int q0 = addCue("Q0", JIX_ACT_CALL_CUE);
  tyItemSpec called{constTone("called.wav", framesOf(4000), kTone)};
  called.sOutput = "Rear";
  addAudioSub(q0, called);
  load();
  const int k = itemOf(aSub[aCue[q1].nFirstSubIndex].nNextSubIndex);
  ASSERT_GT(k, 0);
  const int64_t f = play(q1);
  run(400);
  const int64_t held = play(q2);
  ASSERT_EQ(aAud[k].nAudState, c.nHeldState);
  EXPECT_EQ(aCue[q1].nCueState, PLAY) << "the call plays on, and the cue shows it";
  EXPECT_EQ(aCue[q0].nCueState, PLAY);
  run(300);
  const int64_t woken = play(q3);
  EXPECT_EQ(aAud[k].nAudState, PLAY) << "the sound goes on";
  EXPECT_EQ(aCue[q3].nCueState, DONE);
  run(300);
  const tyWav w = heard();
  EXPECT_EQ(w.at(held + framesOf(100), 0), 0.0f) << "silent while held";
  EXPECT_EQ(audiotest::indexOf(w.at(woken + framesOf(100), 0)), held - f + framesOf(100));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SleepBesideWhatPlaysOn,
    ::testing::Values(tyBesideCase{"PauseThenResumeTheChosenCue", JIX_SFR_ACT_PAUSE, JIX_SFR_ACT_RESUME, JIX_SFR_SEL,
                                   PAUSED},
                      tyBesideCase{"HibernateThenWakeAllEarlierCues", JIX_SFR_ACT_PAUSE_HIB, JIX_SFR_ACT_RESUME_HIB,
                                   JIX_SFR_ALL, JIX_CUE_STATE_HIBERNATING}),
    [](const auto& info) { return std::string(info.param.sName); });

// A cue paused or put to sleep whole holds a memo beside its sound; the row
// that lets it go on lets the memo go on too, which then shows for the rest
// of its time, and the cue completes.
struct tyMemoBesideCase {
  const char* sName;
  int nSleepAction, nSleepKind, nWakeAction, nWakeKind;
};

class MemoBesideTheSound : public LevelStopShow, public ::testing::WithParamInterface<tyMemoBesideCase> {
protected:
  // The cues, in list order.
  static constexpr int kQ1 = 1, kQ2 = 2, kQ3 = 3;
  // Q1 playing a tone of nSoundMs with a memo on the second screen beside
  // it, Q2 whose row holds Q1 and Q3 whose row lets it go on; the memo.
  int memoBesideTheSound(int nSoundMs) {
    const tyMemoBesideCase& c = GetParam();
    const int q1 = addCue("Q1");
    addAudioSub(q1, tyItemSpec{constTone("q1.wav", framesOf(nSoundMs), kTone)});
    const int m = addSub(q1, "E");
    aSub[m].sMemoRTFText = "{\\rtf1 Memo}";
    aSub[m].nMemoScreen = 2;
    const auto label = [](int nKind) { return std::string(nKind == JIX_SFR_SEL ? "Q1" : ""); };
    sfrRow(addSub(addCue("Q2"), "S"), 0, c.nSleepAction, c.nSleepKind, label(c.nSleepKind));
    sfrRow(addSub(addCue("Q3"), "S"), 0, c.nWakeAction, c.nWakeKind, label(c.nWakeKind));
    return m;
  }
};

TEST_P(MemoBesideTheSound, GoesOnWhenItsCueGoesOn) {
  const int m = memoBesideTheSound(1500);
  aSub[m].bMemoContinuous = false;
  aSub[m].nMemoDisplayTime = 1000;
  load();
  play(kQ1);
  run(400);
  play(kQ2);
  ASSERT_EQ(aSub[m].nSubState, PAUSED);
  run(300);
  play(kQ3);
  EXPECT_EQ(aCue[kQ3].nCueState, DONE);
  EXPECT_EQ(aSub[m].nSubState, PLAY) << "the memo goes on with its cue";
  // The memo's 1000 ms and the sound's 1500 ms, each with the 300 ms held.
  EXPECT_TRUE(reaches(kQ1, DONE, 1500)) << "state " << aCue[kQ1].nCueState << ", the memo's " << aSub[m].nSubState;
}

// A memo of the cue still waiting to start when the row holds the cue waits
// through the hold, and after the row that lets the cue go on for the rest
// of its delay: it shows 800 ms after the Go plus the 300 ms held.
TEST_P(MemoBesideTheSound, StillWaitingWaitsForTheRestOfItsDelay) {
  const int m = memoBesideTheSound(2000);
  aSub[m].bMemoContinuous = true;
  aSub[m].nRelStartMode = JIX_RELSTART_AS_CUE;
  aSub[m].nRelStartTime = 800;
  load();
  const int64_t f = play(kQ1);
  run(400);
  play(kQ2);
  run(300);
  play(kQ3);
  ASSERT_EQ(aSub[m].nSubState, JIX_CUE_STATE_SUB_COUNTDOWN_TO_START);
  ASSERT_TRUE(runUntil([&] { return aSub[m].nSubState == PLAY; }, 1500)) << "state " << aSub[m].nSubState;
  EXPECT_NEAR(double(frame() - f), double(framesOf(1100)), double(2 * kStepFrames));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemoBesideTheSound,
    ::testing::Values(tyMemoBesideCase{"PauseThenResumeAllEarlierCues", JIX_SFR_ACT_PAUSE, JIX_SFR_ALL,
                                       JIX_SFR_ACT_RESUME, JIX_SFR_ALL},
                      tyMemoBesideCase{"HibernateThenWakeTheChosenCue", JIX_SFR_ACT_PAUSE_HIB, JIX_SFR_SEL,
                                       JIX_SFR_ACT_RESUME_HIB, JIX_SFR_SEL},
                      tyMemoBesideCase{"HibernateThenWakeAllEarlierCues", JIX_SFR_ACT_PAUSE_HIB, JIX_SFR_ALL,
                                       JIX_SFR_ACT_RESUME_HIB, JIX_SFR_ALL},
                      tyMemoBesideCase{"PauseThenResumeTheChosenCue", JIX_SFR_ACT_PAUSE, JIX_SFR_SEL,
                                       JIX_SFR_ACT_RESUME, JIX_SFR_SEL}),
    [](const auto& info) { return std::string(info.param.sName); });

// A hibernated cue holds its place in silence; a wake without a fade to
// hibernation before it goes on from there at once, with no fade-in of its
// item's own.
TEST_F(LevelStopShow, AHibernatedCueWakesWhereItWasWithoutAFadeIn) {
  const int q1 = addCue("Q1");
  tyItemSpec s{indexTone("q1.wav", framesOf(4000))};
  s.nFadeInTime = 200;
  addAudioSub(q1, s);
  const auto [q2, q3] = sleepAndWakeCues(JIX_SFR_ACT_PAUSE_HIB);
  const auto [f1, f2, f3] = sleepAndWake(q1, q2, q3);
  run(300);
  const tyWav w = heard();
  EXPECT_EQ(w.at(f2 + framesOf(100), 0), 0.0f) << "silent while hibernating";
  for (int ms : {20, 100, 250})
    EXPECT_EQ(audiotest::indexOf(w.at(f3 + framesOf(ms), 0)), f2 - f1 + framesOf(ms)) << ms << " ms after the wake";
}

// A pause of everything and its resume leave a hibernated cue asleep: only
// what the pause of everything paused plays on after it.
TEST_F(LevelStopShow, AHibernatedCueStaysSilentThroughPauseAllAndResumeAll) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, tyItemSpec{indexTone("q1.wav", framesOf(4000))});
  const int q2 = addCue("Q2");
  sfrRow(addSub(q2, "S"), 0, JIX_SFR_ACT_PAUSE_HIB, JIX_SFR_SEL, "Q1");
  load();
  play(q1);
  run(400);
  const int64_t f2 = play(q2);
  ASSERT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_HIBERNATING);
  run(200);
  pauseAll();
  run(200);
  resumeAll();
  run(400);
  EXPECT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_HIBERNATING);
  EXPECT_EQ(aAud[aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex].nAudState, JIX_CUE_STATE_HIBERNATING);
  const tyWav w = heard();
  EXPECT_TRUE(showtest::holds(w, f2 + framesOf(100), w.frames(), 0.0f)) << "silent from its hibernation on";
}

// A fade to hibernation ends HIBERNATING, not stopped: the item keeps its
// place, and a wake fades it in again from where the fade left it.
TEST_F(LevelStopShow, AFadeToHibernationSleepsAndTheWakeFadesBackIn) {
  const int q1 = fadingToneCue(4000);
  const auto [q2, q3] = sleepAndWakeCues(JIX_SFR_ACT_FADEOUT_HIB);
  load();
  play(q1);
  run(600);
  play(q2);
  EXPECT_EQ(aAud[itemOfCue(q1)].nAudState, FOUT);
  ASSERT_TRUE(reaches(q1, JIX_CUE_STATE_HIBERNATING, 1000)) << "state " << aCue[q1].nCueState;
  run(300);
  EXPECT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_HIBERNATING) << "it sleeps, not ends";
  EXPECT_NE(aAud[itemOfCue(q1)].nSourceChannel, 0) << "its stream stays open";
  const int64_t f3 = play(q3);
  EXPECT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_FADING_IN);
  run(400);
  const tyWav w = heard();
  EXPECT_EQ(w.at(f3 - framesOf(100), 0), 0.0f) << "silent while hibernating";
  const float fEarly = w.at(f3 + framesOf(40), 0), fLate = w.at(f3 + framesOf(300), 0);
  EXPECT_GT(fEarly, 0.0f) << "heard again after the wake";
  EXPECT_LT(fEarly, 0.5f * kTone) << "fading in";
  EXPECT_NEAR(fLate, kTone, 1e-4) << "back at its level";
}

// The mark of a fade to hibernation lasts until that sleep ends: once the cue
// is woken (or stopped and started again), a sleep at once wakes at its level
// at once, with no fade-in.
class SleepAfterAFadedOne : public LevelStopShow, public ::testing::WithParamInterface<int> {};

TEST_P(SleepAfterAFadedOne, WakesWithoutAFadeIn) {
  const int nEnd = GetParam();  // how the faded sleep ends: a wake or a stop
  const int q1 = fadingToneCue(6000);
  const int q2 = sfrCue("Q2", JIX_SFR_ACT_FADEOUT_HIB, JIX_SFR_SEL, "Q1");
  const int q3 = sfrCue("Q3", nEnd, JIX_SFR_SEL, "Q1");
  const int q4 = sfrCue("Q4", JIX_SFR_ACT_PAUSE_HIB, JIX_SFR_SEL, "Q1");
  const int q5 = sfrCue("Q5", JIX_SFR_ACT_RESUME_HIB, JIX_SFR_SEL, "Q1");
  load();
  play(q1);
  run(600);
  play(q2);
  ASSERT_TRUE(reaches(q1, JIX_CUE_STATE_HIBERNATING, 1000)) << "state " << aCue[q1].nCueState;
  run(200);
  const int64_t f3 = play(q3);
  if (nEnd == JIX_SFR_ACT_STOP) {
    ASSERT_TRUE(reaches(q1, DONE, 500)) << "state " << aCue[q1].nCueState;
    play(q1);
  }
  run(600);
  ASSERT_EQ(aCue[q1].nCueState, PLAY);
  const int64_t f4 = play(q4);
  EXPECT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_HIBERNATING) << "asleep at once";
  run(200);
  const int64_t f5 = play(q5);
  EXPECT_EQ(aCue[q1].nCueState, PLAY) << "awake at once, not fading in";
  EXPECT_EQ(aCue[q5].nCueState, DONE);
  run(200);
  const tyWav w = heard();
  if (nEnd == JIX_SFR_ACT_RESUME_HIB) {
    EXPECT_LT(w.at(f3 + framesOf(40), 0), 0.5f * kTone) << "the first wake fades in";
  }
  EXPECT_EQ(w.at(f4 + framesOf(100), 0), 0.0f) << "silent while asleep";
  EXPECT_NEAR(w.at(f5 + framesOf(20), 0), kTone, 1e-4) << "at its level at once";
}

INSTANTIATE_TEST_SUITE_P(Cases, SleepAfterAFadedOne, ::testing::Values(JIX_SFR_ACT_RESUME_HIB, JIX_SFR_ACT_STOP),
                         [](const auto& info) {
                           return std::string(info.param == JIX_SFR_ACT_STOP ? "StoppedAndStartedAgain" : "Woken");
                         });

// A fade to hibernation of a cue asleep already leaves it as it sleeps: its
// sleep at once still wakes at its level at once.
TEST_F(LevelStopShow, AFadeToHibernationOfASleepingCueLeavesItsSleepAsItWas) {
  const int q1 = fadingToneCue(4000);
  const int q2 = sfrCue("Q2", JIX_SFR_ACT_PAUSE_HIB, JIX_SFR_SEL, "Q1");
  const int q3 = sfrCue("Q3", JIX_SFR_ACT_FADEOUT_HIB, JIX_SFR_SEL, "Q1");
  const int q4 = sfrCue("Q4", JIX_SFR_ACT_RESUME_HIB, JIX_SFR_SEL, "Q1");
  load();
  play(q1);
  run(600);
  play(q2);
  ASSERT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_HIBERNATING);
  run(100);
  play(q3);
  EXPECT_EQ(aCue[q3].nCueState, DONE) << "nothing to fade: done at once";
  run(200);
  const int64_t f4 = play(q4);
  EXPECT_EQ(aCue[q1].nCueState, PLAY) << "awake at once, not fading in";
  run(200);
  EXPECT_NEAR(heard().at(f4 + framesOf(20), 0), kTone, 1e-4) << "at its level at once";
}

// A fade to hibernation of a cue the operator has paused has nothing to fade:
// the cue goes to sleep at once, and its wake is at its level at once, with
// no fade-in, by a chosen cue's rows and by a range's alike.
class FadeToSleepOfAPausedCue : public LevelStopShow, public ::testing::WithParamInterface<int> {};

TEST_P(FadeToSleepOfAPausedCue, SleepsAtOnceAndWakesAtItsLevelAtOnce) {
  const int nKind = GetParam();
  const int q1 = fadingToneCue(4000);
  const std::string sTarget = nKind == JIX_SFR_SEL ? "Q1" : "";
  const int q2 = sfrCue("Q2", JIX_SFR_ACT_FADEOUT_HIB, nKind, sTarget);
  const int q3 = sfrCue("Q3", JIX_SFR_ACT_RESUME_HIB, nKind, sTarget);
  load();
  play(q1);
  run(600);
  {
    CueListLock lock(1);
    pauseCue(q1, false);
  }
  ASSERT_EQ(aCue[q1].nCueState, PAUSED);
  run(100);
  play(q2);
  EXPECT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_HIBERNATING) << "asleep at once";
  EXPECT_EQ(aCue[q2].nCueState, DONE) << "nothing to fade: done at once";
  run(200);
  const int64_t f3 = play(q3);
  EXPECT_EQ(aCue[q1].nCueState, PLAY) << "awake at once, not fading in";
  run(200);
  const tyWav w = heard();
  EXPECT_EQ(w.at(f3 - framesOf(100), 0), 0.0f) << "silent while held";
  EXPECT_NEAR(w.at(f3 + framesOf(20), 0), kTone, 1e-4) << "at its level at once";
}

INSTANTIATE_TEST_SUITE_P(Kinds, FadeToSleepOfAPausedCue, ::testing::Values(JIX_SFR_SEL, JIX_SFR_ALL),
                         [](const auto& info) {
                           return std::string(info.param == JIX_SFR_SEL ? "ChosenCue" : "AllEarlierCues");
                         });

// A wake at the next track: the hibernating playlist drops the file it slept
// in and plays the next one from its start; from its last file it starts
// the first again only when it repeats.
struct tyNextTrackCase {
  const char* sName;
  bool bLastFile;      // hibernated in its last file
  bool bRepeat;        // the playlist repeats
  int64_t nHeardBase;  // the base of the file heard after the wake, -1 none
};
void PrintTo(const tyNextTrackCase& c, std::ostream* os) { *os << c.sName; }

class WakeAtNextTrack : public LevelStopShow, public ::testing::WithParamInterface<tyNextTrackCase> {};

TEST_P(WakeAtNextTrack, PlaysTheFileAfterTheOneItSleptIn) {
  const tyNextTrackCase& p = GetParam();
  const int q1 = twoFileListCue("Q1");
  aSub[aCue[q1].nFirstSubIndex].bVideoRepeat = p.bRepeat;
  const int q2 = sfrCue("Q2", JIX_SFR_ACT_PAUSE_HIB, JIX_SFR_SEL, "Q1");
  const int q3 = sfrCue("Q3", JIX_SFR_ACT_RESUME_HIB_NEXT, JIX_SFR_SEL, "Q1");
  load();
  play(q1);
  run(p.bLastFile ? 1300 : 300);
  play(q2);
  ASSERT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_HIBERNATING);
  run(200);
  const int64_t f3 = play(q3);
  run(400);
  const tyWav w = heard();
  if (p.nHeardBase < 0) {
    EXPECT_TRUE(showtest::holds(w, f3 + framesOf(100), w.frames(), 0.0f)) << "nothing plays after the wake";
    EXPECT_GE(aCue[q1].nCueState, DONE);
  } else {
    for (int ms : {100, 300})
      EXPECT_NEAR(double(audiotest::indexOf(w.at(f3 + framesOf(ms), 0), p.nHeardBase)), double(framesOf(ms)),
                  double(kStepFrames))
          << ms << " ms after the wake: from the file's start";
    EXPECT_EQ(aCue[q1].nCueState, PLAY);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WakeAtNextTrack,
                         ::testing::Values(tyNextTrackCase{"FirstFile", false, false, 2000000},
                                           tyNextTrackCase{"LastFileRepeating", true, true, 1000000},
                                           tyNextTrackCase{"LastFileNotRepeating", true, false, -1}),
                         [](const auto& info) { return std::string(info.param.sName); });

// A wake at the next track passes over a file the program will not play:
// the list slept in its first file and plays its third, from its start.
TEST_F(LevelStopShow, AWakeAtTheNextTrackPassesOverAFileInError) {
  const int q1 = addCue("Q1");
  const int64_t n = framesOf(kListFileMs);
  const int j = addPlaylist(q1, {indexTone("Q1a.wav", n, 1000000), rawFile("notes.xyz", "a few words\n"),
                                 indexTone("Q1c.wav", n, 3000000)});
  const int q2 = sfrCue("Q2", JIX_SFR_ACT_PAUSE_HIB, JIX_SFR_SEL, "Q1");
  const int q3 = sfrCue("Q3", JIX_SFR_ACT_RESUME_HIB_NEXT, JIX_SFR_SEL, "Q1");
  load();
  play(q1);
  run(300);
  play(q2);
  ASSERT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_HIBERNATING);
  const int nBad = aAud[aSub[j].nFirstPlayIndex].nNextPlayIndex;
  ASSERT_EQ(aAud[nBad].nAudState, JIX_CUE_STATE_ERROR) << "the middle file is in error";
  run(200);
  const int64_t f3 = play(q3);
  run(400);
  const tyWav w = heard();
  for (int ms : {100, 300})
    EXPECT_NEAR(double(audiotest::indexOf(w.at(f3 + framesOf(ms), 0), 3000000)), double(framesOf(ms)),
                double(kStepFrames))
        << ms << " ms after the wake: the third file from its start";
  EXPECT_EQ(aCue[q1].nCueState, PLAY);
}

// A stop at the end of the current track: the playlist plays its file to the
// end and no further, and the row's cue is stopping until then.
TEST_F(LevelStopShow, AStopAtTrackEndLetsThePlaylistFinishItsFile) {
  const int q1 = twoFileListCue("Q1");
  const int64_t nLen = framesOf(kListFileMs);
  const int q2 = sfrCue("Q2", JIX_SFR_ACT_TRACK, JIX_SFR_SEL, "Q1");
  load();
  const int64_t f1 = play(q1);
  run(300);
  play(q2);
  EXPECT_EQ(aCue[q2].nCueState, JIX_CUE_STATE_STOPPING);
  EXPECT_EQ(aCue[q1].nCueState, PLAY) << "the file plays on";
  ASSERT_TRUE(reaches(q1, DONE, 1500));
  // A file of a sequence is taken as ended once its stream has stood for 250 ms.
  EXPECT_GE(frame() - f1, nLen);
  EXPECT_LE(frame() - f1, nLen + framesOf(250) + 3 * kStepFrames) << "ends with its first file";
  ASSERT_TRUE(reaches(q2, DONE, 200));
  run(200);
  const tyWav w = heard();
  EXPECT_NEAR(double(audiotest::indexOf(w.at(f1 + framesOf(900), 0), 1000000)), double(framesOf(900)),
              double(kStepFrames))
      << "the first file is heard to its end";
  EXPECT_TRUE(showtest::holds(w, f1 + nLen + 2 * kStepFrames, w.frames(), 0.0f)) << "the next file is not heard";
}

// A hotkey's playlist stopped at the end of its track plays from its first
// file again at the next press of its key, and on into its second.
TEST_F(LevelStopShow, AHotkeyPlaylistStoppedAtItsTrackEndPlaysAgainWhole) {
  initHotkeyArray();
  gaCurrHotkey = {};
  const int q1 = twoFileListCue("Q1");
  aCue[q1].nActivationMethod = JIX_ACT_HK_TRIGGER;
  aCue[q1].sHotkey = "A";
  aCue[q1].nHotkeyBank = 0;
  const int q2 = sfrCue("Q2", JIX_SFR_ACT_TRACK, JIX_SFR_SEL, "Q1");
  load();
  showtest::pressHotkey(*this, 0);
  run(300);
  play(q2);
  ASSERT_TRUE(runUntil([&] { return !showtest::active(q1); }, 1500));
  run(200);
  const int64_t f = showtest::pressHotkey(*this, 0);
  run(1400);
  const tyWav w = heard();
  for (int ms : {100, 800})
    EXPECT_NEAR(double(audiotest::indexOf(w.at(f + framesOf(ms), 0), 1000000)), double(framesOf(ms)),
                2.0 * kStepFrames)
        << ms << " ms into the second press: the first file";
  EXPECT_NEAR(double(audiotest::indexOf(w.at(f + framesOf(kListFileMs + 300), 0), 2000000)), double(framesOf(300)),
              2.0 * kStepFrames)
      << "then the second";
}

// A fade-out of a playlist asked for longer than its file has left ends with
// the file: the next file is not heard.
TEST_F(LevelStopShow, APlaylistFadingOutOverTheEndOfItsFileEndsWithIt) {
  const int q1 = twoFileListCue("Q1");
  const int64_t nLen = framesOf(kListFileMs);
  const int q2 = sfrCue("Q2", JIX_SFR_ACT_FADEOUT, JIX_SFR_SEL, "Q1", 600);
  load();
  const int64_t f1 = play(q1);
  run(700);
  play(q2);
  ASSERT_TRUE(reaches(q1, DONE, 1500));
  ASSERT_TRUE(reaches(q2, DONE, 200));
  run(200);
  const tyWav w = heard();
  EXPECT_TRUE(showtest::holds(w, f1 + nLen + 2 * kStepFrames, w.frames(), 0.0f)) << "the next file is not heard";
}

// A playlist fading to hibernation over the end of its file sleeps there,
// not in the next file; woken, it goes on with the next file.
TEST_F(LevelStopShow, APlaylistFadingToHibernationAtItsFilesEndWakesIntoTheNextFile) {
  const int q1 = twoFileListCue("Q1");
  const int64_t nLen = framesOf(kListFileMs);
  const int q2 = sfrCue("Q2", JIX_SFR_ACT_FADEOUT_HIB, JIX_SFR_SEL, "Q1", 600);
  const int q3 = sfrCue("Q3", JIX_SFR_ACT_RESUME_HIB, JIX_SFR_SEL, "Q1");
  load();
  const int64_t f1 = play(q1);
  run(700);
  play(q2);
  ASSERT_TRUE(reaches(q1, JIX_CUE_STATE_HIBERNATING, 1000)) << "state " << aCue[q1].nCueState;
  run(300);
  EXPECT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_HIBERNATING);
  const int64_t f3 = play(q3);
  run(600);
  const tyWav w = heard();
  EXPECT_TRUE(showtest::holds(w, f1 + nLen + 2 * kStepFrames, f3, 0.0f)) << "silent while it sleeps";
  int64_t f = f3;
  while (f < w.frames() && w.at(f, 0) == 0.0f) f++;
  ASSERT_LT(f, w.frames()) << "heard again after the wake";
  EXPECT_LE(f - f3, framesOf(300));
  const int64_t i = audiotest::indexOf(w.at(f + framesOf(100), 0), 2000000);
  EXPECT_GE(i, 0) << "the next file";
  EXPECT_LT(i, framesOf(400));
}

// An override of 0 makes a fade to hibernation of playing cues a pause at
// once: they sleep at once and the row's cue is done at once; a wake then
// takes them on at their level from where they slept.
TEST_F(LevelStopShow, AZeroOverrideHibernatesARangeAtOnce) {
  const int q1 = addCue("Q1");
  tyItemSpec s{indexTone("q1.wav", framesOf(4000))};
  s.nFadeOutTime = 500;
  addAudioSub(q1, s);
  const int q2 = sfrCue("Q2", JIX_SFR_ACT_FADEOUT_HIB, JIX_SFR_PLAY_AUD, "", 0);
  const int q3 = sfrCue("Q3", JIX_SFR_ACT_RESUME_HIB, JIX_SFR_PLAY, "");
  const auto [f1, f2, f3] = sleepAndWake(q1, q2, q3);
  run(200);
  const tyWav w = heard();
  EXPECT_EQ(w.at(f2 + framesOf(40), 0), 0.0f) << "silent at once";
  EXPECT_NEAR(double(audiotest::indexOf(w.at(f3 + framesOf(100), 0))), double(f2 - f1 + framesOf(100)),
              double(kStepFrames))
      << "at its level from where it slept";
}

// A toggle hotkey holding a pause row: its first press pauses the chosen
// cue, its second resumes it; one holding a pause-and-hibernate row wakes
// the cue on its second press.
class ToggledPause : public LevelStopShow, public ::testing::WithParamInterface<int> {
protected:
  // Q1, a file that tells its frames, and T, on key A of bank 0, whose row
  // acts on Q1 as the case says; returns Q1.
  int cueAndItsPauseKey(int nAction) {
    initHotkeyArray();
    gaCurrHotkey = {};
    const int q1 = addCue("Q1");
    addAudioSub(q1, tyItemSpec{indexTone("q1.wav", framesOf(4000))});
    const int qT = addCue("T", JIX_ACT_HK_TOGGLE);
    aCue[qT].sHotkey = "A";
    aCue[qT].nHotkeyBank = 0;
    sfrRow(addSub(qT, "S"), 0, nAction, JIX_SFR_SEL, "Q1");
    return q1;
  }
};

TEST_P(ToggledPause, TheSecondPressUndoesTheFirst) {
  const int nAction = GetParam();
  const int q1 = cueAndItsPauseKey(nAction);
  load();
  const int64_t f1 = play(q1);
  run(400);
  const int64_t fOn = showtest::pressHotkey(*this, 0);
  run(100);
  EXPECT_EQ(aCue[q1].nCueState, nAction == JIX_SFR_ACT_PAUSE ? PAUSED : JIX_CUE_STATE_HIBERNATING);
  run(200);
  const int64_t fOff = showtest::pressHotkey(*this, 0);
  run(100);
  EXPECT_EQ(aCue[q1].nCueState, PLAY) << "the second press resumes the cue";
  run(200);
  const tyWav w = heard();
  EXPECT_EQ(w.at(fOn + framesOf(150), 0), 0.0f) << "silent between the presses";
  EXPECT_NEAR(double(audiotest::indexOf(w.at(fOff + framesOf(200), 0))), double(fOn - f1 + framesOf(200)),
              double(kStepFrames))
      << "goes on from where it stopped";
}

// The table in force made again between the two presses (here by a switch
// to another bank, whose keys the operator then uses; a resize of the
// window or the hotkey list shown again does it too) leaves the pausing key
// of bank 0 on: its next press still resumes the cue.
TEST_P(ToggledPause, TheSecondPressResumesAfterABankSwitch) {
  const int nAction = GetParam();
  addOutput("Rear", "3-4");
  const int q1 = cueAndItsPauseKey(nAction);
  const int qFx = addCue("FX", JIX_ACT_HK_TRIGGER);
  aCue[qFx].sHotkey = "B";
  aCue[qFx].nHotkeyBank = 2;
  tyItemSpec fx{constTone("fx.wav", framesOf(300), kTone)};
  fx.sOutput = "Rear";
  addAudioSub(qFx, fx);
  load();
  const int64_t f1 = play(q1);
  run(400);
  const int64_t fOn = showtest::pressHotkey(*this, 0);
  run(100);
  ASSERT_EQ(aCue[q1].nCueState, nAction == JIX_SFR_ACT_PAUSE ? PAUSED : JIX_CUE_STATE_HIBERNATING);
  setHotkeyBank(2);
  showtest::pressHotkey(*this, 1);
  ASSERT_TRUE(runUntil([&] { return showtest::timesEntered(*this, qFx, PLAY) == 1 && !showtest::active(qFx); }, 1000))
      << "bank 2's key did not play its cue";
  EXPECT_TRUE(hotkeyToggleOn(0)) << "the bank switch turned the pausing key off";
  const int64_t fOff = showtest::pressHotkey(*this, 0);
  run(100);
  EXPECT_EQ(aCue[q1].nCueState, PLAY) << "the second press did not resume the cue";
  run(200);
  const tyWav w = heard();
  EXPECT_EQ(w.at(fOff - framesOf(50), 0), 0.0f) << "Q1 heard while paused";
  EXPECT_NEAR(double(audiotest::indexOf(w.at(fOff + framesOf(200), 0))), double(fOn - f1 + framesOf(200)),
              double(kStepFrames))
      << "goes on from where it stopped";
}

INSTANTIATE_TEST_SUITE_P(Cases, ToggledPause, ::testing::Values(JIX_SFR_ACT_PAUSE, JIX_SFR_ACT_PAUSE_HIB),
                         [](const auto& info) {
                           return std::string(info.param == JIX_SFR_ACT_PAUSE ? "Pause" : "PauseHib");
                         });

// A playlist faded to hibernation keeps the files it has not played yet:
// woken, it plays its current file to the end and then every file after it,
// and ends with the last.
TEST_F(LevelStopShow, APlaylistFadedToHibernationPlaysItsLaterFilesAfterTheWake) {
  const int q1 = addCue("Q1");
  const int64_t n = framesOf(1000);
  const int64_t nBase[] = {0, 1000000, 2000000};
  const int s = addPlaylist(q1, {indexTone("p1.wav", n, nBase[0]), indexTone("p2.wav", n, nBase[1]),
                                 indexTone("p3.wav", n, nBase[2])});
  aSub[s].nPLFadeOutTime = 200;
  const auto [q2, q3] = sleepAndWakeCues(JIX_SFR_ACT_FADEOUT_HIB);
  load();
  play(q1);
  run(300);
  play(q2);
  ASSERT_TRUE(reaches(q1, JIX_CUE_STATE_HIBERNATING, 1000)) << "state " << aCue[q1].nCueState;
  run(300);
  const int64_t f3 = play(q3);
  EXPECT_TRUE(reaches(q1, DONE, 4000)) << "it ends with its last file, state " << aCue[q1].nCueState;
  const tyWav w = heard();
  // Where each file is heard after the wake: the first goes on from where
  // its fade stopped, the others follow it.
  const int64_t nLeft = n - audiotest::indexOf(w.at(f3 + framesOf(20), 0)) - framesOf(20);
  ASSERT_GT(nLeft, 0);
  ASSERT_LT(nLeft, n);
  for (int i = 1; i < 3; i++) {
    const int64_t f = f3 + nLeft + (i - 1) * n + framesOf(200);
    const int64_t nIndex = audiotest::indexOf(w.at(f, 0));
    EXPECT_GE(nIndex, nBase[i]) << "file " << i + 1 << " heard after the wake";
    EXPECT_LT(nIndex, nBase[i] + n) << "file " << i + 1 << " heard after the wake";
  }
}

// A wake of a playlist faded to sleep fades it in over its fade-in in force:
// the wake's override, or else the list's own. Woken at its next file, that
// file too starts silent and fades in, as the file it slept in would.
struct tyListWake {
  const char* sName;
  int nAction;
  int nOverride;  // -2 none
  int nFadeMs;    // the fade-in heard
};
void PrintTo(const tyListWake& c, std::ostream* os) { *os << c.sName; }

class PlaylistWake : public LevelStopShow, public ::testing::WithParamInterface<tyListWake> {};

TEST_P(PlaylistWake, FadesTheListInOverItsFadeInInForce) {
  const tyListWake& p = GetParam();
  const int q1 = addCue("Q1");
  const int64_t n = framesOf(4000);
  const int s = addPlaylist(q1, {constTone("w1.wav", n, kTone), constTone("w2.wav", n, kTone)});
  aSub[s].nPLFadeInTime = 2000;
  aSub[s].nPLFadeOutTime = 200;
  const int q2 = sfrCue("Q2", JIX_SFR_ACT_FADEOUT_HIB, JIX_SFR_SEL, "Q1");
  const int q3 = sfrCue("Q3", p.nAction, JIX_SFR_SEL, "Q1", p.nOverride);
  load();
  play(q1);
  run(2300);
  play(q2);
  ASSERT_TRUE(reaches(q1, JIX_CUE_STATE_HIBERNATING, 1000)) << "state " << aCue[q1].nCueState;
  run(200);
  const int64_t f3 = play(q3);
  run(p.nFadeMs + 300);
  const tyWav w = heard();
  EXPECT_EQ(w.at(f3, 0), 0.0f) << "silent at the wake";
  const float fMid = w.at(f3 + framesOf(p.nFadeMs / 2), 0);
  EXPECT_GT(fMid, 0.0f) << "heard again after the wake";
  EXPECT_LT(fMid, 0.9f * kTone) << "fading in";
  EXPECT_LT(w.at(f3 + framesOf(p.nFadeMs - 100), 0), kTone) << "still fading in";
  EXPECT_NEAR(w.at(f3 + framesOf(p.nFadeMs + 100), 0), kTone, 1e-4) << "at its level once the fade-in is over";
  EXPECT_EQ(aCue[q1].nCueState, PLAY);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaylistWake,
    ::testing::Values(tyListWake{"WhereItSleptOverTheOverride", JIX_SFR_ACT_RESUME_HIB, 400, 400},
                      tyListWake{"AtItsNextFileOverTheOverride", JIX_SFR_ACT_RESUME_HIB_NEXT, 400, 400},
                      tyListWake{"AtItsNextFileOverItsOwnFadeIn", JIX_SFR_ACT_RESUME_HIB_NEXT, -2, 2000}),
    [](const auto& info) { return std::string(info.param.sName); });

// The Go of the next manual cue after the rows: the operator's Go starts the
// stopping cue, whose sub-cue then starts the cue after it.
TEST_F(LevelStopShow, GoNextStartsTheNextManualCue) {
  const int q1 = toneCue("Q1", 2000);
  const int q2 = addCue("Q2");
  const int j = addSub(q2, "S");
  sfrRow(j, 0, JIX_SFR_ACT_STOP, JIX_SFR_SEL, "Q1");
  aSub[j].bSFRGoNext = true;
  const int q3 = toneCue("Q3", 2000);
  load();
  goClicked(false);
  mainThreadTurn();
  ASSERT_EQ(aCue[q1].nCueState, PLAY);
  ASSERT_EQ(gnCueToGo, q2);
  run(500);
  goClicked(false);
  mainThreadTurn();
  ASSERT_TRUE(reaches(q3, PLAY, 200));
  EXPECT_EQ(aCue[q1].nCueState, DONE);
}

// With a delay the next manual cue counts down for that long, then plays.
TEST_F(LevelStopShow, GoNextWithADelayCountsTheNextCueDown) {
  toneCue("Q1", 4000);
  const int q2 = addCue("Q2");
  const int j = addSub(q2, "S");
  sfrRow(j, 0, JIX_SFR_ACT_STOP, JIX_SFR_SEL, "Q1");
  aSub[j].bSFRGoNext = true;
  aSub[j].nSFRGoNextDelay = 600;
  const int q3 = toneCue("Q3", 2000);
  load();
  goClicked(false);
  mainThreadTurn();
  run(600);
  ASSERT_EQ(gnCueToGo, q2);
  const int64_t f = frame();
  goClicked(false);
  mainThreadTurn();
  run(100);
  EXPECT_EQ(aCue[q3].nCueState, JIX_CUE_STATE_COUNTDOWN_TO_START);
  ASSERT_TRUE(reaches(q3, PLAY, 1000));
  EXPECT_NEAR(double(frame() - f), double(framesOf(600)), 3.0 * kStepFrames) << "plays once its delay is over";
}

// ---- The production file keeps what the two sub-cue types need.

TEST_F(LevelStopShow, LevelChangeAndStopFadeSettingsSurviveTheSaveAndLoad) {
  addOutput("Rear", "3-4");
  const int q1 = toneCue("Q1", 1000);
  aAud[itemOf(aCue[q1].nFirstSubIndex)].sLogicalDev[1] = "Rear";
  const int q2 = addCue("Q2");
  const int l = addLevelChange(q2, "Q1", "+3", 2500, JIX_FADE_LOG, true, -0.5f);
  aSub[l].bLCSameTime = false;
  aSub[l].bLCInclude[1] = true;
  aSub[l].sLCReqdDBLevel[1] = "-4";
  aSub[l].nLCTime[1] = 1200;
  const int q3 = addCue("Q3");
  const int s = addSub(q3, "S");
  sfrRow(s, 0, JIX_SFR_ACT_FADEOUT, JIX_SFR_SEL, "Q1");
  aSub[s].nSFRSubNo[0] = 1;
  sfrRow(s, 1, JIX_SFR_ACT_FADEOUT_HIB, JIX_SFR_PLAY_AUD);
  sfrRow(s, 4, JIX_SFR_ACT_STOP_ALL, 0);
  aSub[s].nSFRTimeOverride = 750;
  aSub[s].bSFRCompleteAssocAutoStartCues = true;
  aSub[s].bSFRHoldAssocAutoStartCues = true;
  aSub[s].bSFRGoNext = true;
  aSub[s].nSFRGoNextDelay = 1500;
  load();
  const tySub& L = aSub[aCue[2].nFirstSubIndex];
  EXPECT_EQ(L.sLCCue, "Q1");
  EXPECT_EQ(L.nLCSubNo, 1);
  EXPECT_EQ(L.nLCAbsRel, 1);
  EXPECT_EQ(L.nLCType, JIX_FADE_LOG);
  EXPECT_TRUE(L.bLCInclude[0] && L.bLCInclude[1]);
  EXPECT_FALSE(L.bLCInclude[2]);
  EXPECT_EQ(L.sLCReqdDBLevel[0], "+3");
  EXPECT_EQ(L.sLCReqdDBLevel[1], "-4");
  EXPECT_NEAR(L.fLCReqdPan[0], -0.5f, 1e-3);
  EXPECT_EQ(L.nLCTime[0], 2500);
  EXPECT_EQ(L.nLCTime[1], 1200);
  EXPECT_EQ(L.nLCSubPtr, aCue[1].nFirstSubIndex) << "the target is found again";
  const tySub& S = aSub[aCue[3].nFirstSubIndex];
  EXPECT_EQ(S.nSFRAction[0], JIX_SFR_ACT_FADEOUT);
  EXPECT_EQ(S.nSFRCueType[0], JIX_SFR_SEL);
  EXPECT_EQ(S.sSFRCue[0], "Q1");
  EXPECT_EQ(S.nSFRSubNo[0], 1);
  EXPECT_EQ(S.nSFRSubPtr[0], aCue[1].nFirstSubIndex);
  EXPECT_EQ(S.nSFRAction[1], JIX_SFR_ACT_FADEOUT_HIB);
  EXPECT_EQ(S.nSFRCueType[1], JIX_SFR_PLAY_AUD);
  EXPECT_EQ(S.nSFRAction[2], 0);
  EXPECT_EQ(S.nSFRAction[4], JIX_SFR_ACT_STOP_ALL);
  EXPECT_EQ(S.nSFRTimeOverride, 750);
  EXPECT_TRUE(S.bSFRCompleteAssocAutoStartCues);
  EXPECT_TRUE(S.bSFRHoldAssocAutoStartCues);
  EXPECT_TRUE(S.bSFRGoNext);
  EXPECT_EQ(S.nSFRGoNextDelay, 1500);
}

}  // namespace

namespace {

// A playlist put to sleep in the middle of its cross-fade into the next
// file (at once, or at the end of a fade that ends in it) and woken: the
// file coming in goes on from where it slept, at once at its full level, or
// with the list's fade-in when a fade put it to sleep and the list has one.
// The file going out does not come back.
struct tyListSleep {
  const char* sName;
  int nSleepAction;
  int nListFadeIn;  // ms, 0 none
};
void PrintTo(const tyListSleep& c, std::ostream* os) { *os << c.sName; }

class ListSleptInCrossFade : public LevelStopShow, public ::testing::WithParamInterface<tyListSleep> {};

TEST_P(ListSleptInCrossFade, WakesWithTheIncomingFileHeardAtItsLevel) {
  const tyListSleep& c = GetParam();
  constexpr int64_t kBaseB = 2000000;
  const int q1 = twoFileListCue("Q1");
  const int s = aCue[q1].nFirstSubIndex;
  const int k1 = aSub[s].nFirstAudIndex;
  aAud[k1].nTransType = 1;  // a cross-fade into the next file
  aAud[k1].nTransTime = 400;
  aSub[s].nPLFadeInTime = c.nListFadeIn;
  const int q2 = sfrCue("Q2", c.nSleepAction, JIX_SFR_SEL, "Q1", 100);
  const int q3 = sfrCue("Q3", JIX_SFR_ACT_RESUME_HIB, JIX_SFR_SEL, "Q1");
  load();
  const int k2 = aAud[k1].nNextAudIndex;
  play(q1);
  run(750);
  ASSERT_EQ(aAud[k2].nAudState, JIX_CUE_STATE_TRANS_FADING_IN) << "in the cross-fade";
  play(q2);
  run(300);
  ASSERT_EQ(aAud[k2].nAudState, JIX_CUE_STATE_HIBERNATING);
  const int64_t f3 = play(q3);
  run(600);
  EXPECT_EQ(aAud[k2].nAudState, PLAY);
  const tyWav w = heard();
  int64_t f = f3;
  while (f < w.frames() && w.at(f, 0) == 0.0f) f++;
  ASSERT_LT(f, w.frames()) << "heard again after the wake";
  EXPECT_LE(f - f3, 2 * kStepFrames);
  // From the end of any fade-in on, the incoming file alone at its level.
  const int64_t qFrom = f + framesOf(c.nListFadeIn + 50);
  const int64_t q0 = audiotest::indexOf(w.at(qFrom, 0), kBaseB);
  ASSERT_GE(q0, 0) << "the incoming file: " << w.at(qFrom, 0);
  const int64_t i0 = q0 - (qFrom - f);  // the file's frame heard first
  EXPECT_GT(i0, 0) << "the incoming file from where it slept";
  EXPECT_LT(i0, framesOf(400));
  if (c.nListFadeIn > 0)
    EXPECT_LT(w.at(f + framesOf(20), 0), 0.5f * audiotest::indexValue(i0 + framesOf(20), kBaseB)) << "fading in";
  else
    EXPECT_EQ(w.at(f, 0), audiotest::indexValue(i0, kBaseB)) << "at its level at once";
  int64_t qFirstWrong = -1;
  for (int64_t j = 0; j < framesOf(200) && qFirstWrong < 0; j++)
    if (w.at(qFrom + j, 0) != audiotest::indexValue(q0 + j, kBaseB)) qFirstWrong = j;
  EXPECT_EQ(qFirstWrong, -1) << "frame " << qFirstWrong << " from the wake's end";
}

INSTANTIATE_TEST_SUITE_P(Cases, ListSleptInCrossFade,
                         ::testing::Values(tyListSleep{"AtOnce", JIX_SFR_ACT_PAUSE_HIB, 0},
                                           tyListSleep{"AfterAFade", JIX_SFR_ACT_FADEOUT_HIB, 0},
                                           tyListSleep{"AfterAFadeWithTheListsFadeIn", JIX_SFR_ACT_FADEOUT_HIB, 200}),
                         [](const auto& info) { return std::string(info.param.sName); });

// A stop of everything spares a hibernating cue unless the production says
// that it resets hibernated cues too: spared, it sleeps on where it was and
// a wake plays it on from there; reset, it is stopped and a wake finds
// nothing to wake.
class StopAllHibernating : public LevelStopShow, public ::testing::WithParamInterface<bool> {};

TEST_P(StopAllHibernating, AHibernatedCueSleepsOnThroughStopAllOnlyWhenTheProductionSparesIt) {
  const bool bInclHib = GetParam();
  const int q1 = addCue("Q1");
  addAudioSub(q1, tyItemSpec{indexTone("q1.wav", framesOf(4000))});
  const auto [q2, q3] = sleepAndWakeCues(JIX_SFR_ACT_PAUSE_HIB);
  load();
  grProd.bStopAllInclHib = bInclHib;
  const int64_t f1 = play(q1);
  run(400);
  const int64_t f2 = play(q2);
  ASSERT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_HIBERNATING);
  run(200);
  stopEverything(-1, 1, 1);
  mainThreadTurn();
  run(200);
  const int k = aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex;
  if (!bInclHib) {
    EXPECT_EQ(aAud[k].nAudState, JIX_CUE_STATE_HIBERNATING) << "spared by the stop";
    EXPECT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_HIBERNATING);
  } else {
    EXPECT_NE(aAud[k].nAudState, JIX_CUE_STATE_HIBERNATING) << "reset by the stop";
    EXPECT_NE(aCue[q1].nCueState, JIX_CUE_STATE_HIBERNATING);
  }
  const int64_t f3 = play(q3);
  run(300);
  const tyWav w = heard();
  EXPECT_TRUE(showtest::holds(w, f2 + framesOf(100), f3, 0.0f)) << "silent from its hibernation to the wake";
  if (!bInclHib) {
    EXPECT_EQ(aCue[q1].nCueState, PLAY) << "woken";
    EXPECT_EQ(audiotest::indexOf(w.at(f3 + framesOf(100), 0)), f2 - f1 + framesOf(100)) << "on from where it slept";
  } else {
    EXPECT_NE(aCue[q1].nCueState, PLAY) << "nothing to wake";
    EXPECT_TRUE(showtest::holds(w, f3, w.frames(), 0.0f)) << "silent after the wake";
  }
}

INSTANTIATE_TEST_SUITE_P(Productions, StopAllHibernating, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ResetsHibernated" : "SparesHibernated"; });

}  // namespace

// A hotkey's fade-out of the earlier cues is watched over the cues it faded
// when its key was pressed: the cue to go moved back meanwhile, before one
// of them, does not let the hotkey's cue end while that cue still fades.
TEST_F(LevelStopShow, AHotkeyFadeOutWaitsForTheCuesItFadedThoughTheCueToGoMovesBack) {
  const int q1 = toneCue("Q1", 4000);
  const int q2 = toneCue("Q2", 4000);
  const int q3 = toneCue("Q3", 4000);
  const int q4 = addCue("Q4");
  const int j = addSub(q4, "S");
  sfrRow(j, 0, JIX_SFR_ACT_FADEOUT, JIX_SFR_ALL);
  aSub[j].nSFRTimeOverride = 1000;
  aCue[q4].nActivationMethod = JIX_ACT_HK_TRIGGER;
  aCue[q4].sHotkey = "A";
  aCue[q4].nHotkeyBank = 0;
  load();
  ASSERT_TRUE(aCue[q4].bHotkey);
  play(q2);
  run(200);
  GoToCue(q3, 1, 0);
  run(40);
  ASSERT_EQ(gnCueToGo, q3);
  play(q4);
  run(100);
  ASSERT_EQ(aAud[itemOfCue(q2)].nAudState, FOUT) << "Q2, before the cue to go, fades";
  ASSERT_EQ(aSub[j].nSubState, FOUT);
  GoToCue(q1, 1, 0);  // the operator moves the cue to go back, before Q2
  run(40);
  ASSERT_EQ(gnCueToGo, q1);
  run(300);
  EXPECT_EQ(aAud[itemOfCue(q2)].nAudState, FOUT) << "Q2 still fades";
  EXPECT_EQ(aSub[j].nSubState, FOUT) << "so the hotkey's fade-out still runs";
  ASSERT_TRUE(runUntil([&] { return aSub[j].nSubState != FOUT; }, 1500));
  EXPECT_FALSE(showtest::active(q2)) << "it ends with Q2's fade";
  EXPECT_EQ(aSub[j].nSubState, JIX_CUE_STATE_READY);
}

