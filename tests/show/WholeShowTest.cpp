// Whole shows of audio-file cues on the WAV-file device and the virtual
// clock: opening, playing, fades and stops of items, grouped starts, the
// states a cue goes through, Go down the cue list, and bad media, each
// checked to the sample in the rendered file.
#include <gtest/gtest.h>

#include <cmath>
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "devmap/DevMapHandler.h"
#include <filesystem>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "JixAudio.h"
#include "ShowFixture.h"
#include "audio/BassChanInfo.h"
#include "audio/VUDisplay.h"
#include "common/DisplayTexts.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/SliderControl.h"
#include "mainwin/ToolBar.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/StatusCheck.h"
#include "playback/Threads.h"
#include "playback/sam.h"
#include "startup/Lang.h"
#include "windows/MainWindowBuilder.h"

namespace {

using audiotest::indexOf;
using audiotest::kUnit;
using audiotest::tyWav;
using showtest::framesOf;
using showtest::kStepFrames;
using showtest::ShowFixture;
using showtest::tyItemSpec;

constexpr int RDY = JIX_CUE_STATE_READY, FIN = JIX_CUE_STATE_FADING_IN, PLAY = JIX_CUE_STATE_PLAYING,
              FOUT = JIX_CUE_STATE_FADING_OUT, DONE = JIX_CUE_STATE_COMPLETED, ERR = JIX_CUE_STATE_ERROR;

// The first frame of channel ch that is not silent, from frame from on; -1 none.
int64_t firstSound(const tyWav& w, int ch, int64_t from = 0) {
  for (int64_t f = from; f < w.frames(); f++)
    if (w.at(f, ch) != 0.0f) return f;
  return -1;
}

// The first silent frame from frame from on; w.frames() when none.
int64_t firstSilence(const tyWav& w, int ch, int64_t from) {
  for (int64_t f = from; f < w.frames(); f++)
    if (w.at(f, ch) == 0.0f) return f;
  return w.frames();
}

// Frames from..from+count-1 of channel 0 hold the index file's frames
// first..first+count-1; the first frame that does not, or -1.
int64_t firstWrongIndex(const tyWav& w, int64_t from, int64_t first, int64_t count, int64_t base = 0) {
  for (int64_t i = 0; i < count; i++) {
    if (from + i >= w.frames()) return from + i;
    if (indexOf(w.at(from + i, 0), base) != first + i) return from + i;
  }
  return -1;
}

class WholeShow : public ShowFixture {
protected:
  void SetUp() override { addOutput("Front", "1-2"); }
  // The item of the first sub-cue of a cue.
  int firstItem(int nCue) { return aSub[aCue[nCue].nFirstSubIndex].nFirstAudIndex; }
};

// ---- Opening media.

TEST_F(WholeShow, AnOpenedFileIsReadyWithItsLengthAndWaitsPausedInItsOutputsMixer) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, {indexTone("one.wav", framesOf(750))});
  load();
  ASSERT_EQ(gnCueToGo, 1);
  const int k = firstItem(1);
  EXPECT_EQ(aAud[k].nAudState, RDY);
  EXPECT_EQ(aCue[1].nCueState, RDY);
  EXPECT_EQ(aAud[k].nFileDuration, 750);
  const int nChan = aAud[k].nChannel[0];
  ASSERT_NE(nChan, 0);
  const int m = aAud[k].nMixerStreamPtr[0];
  ASSERT_GE(m, 0);
  EXPECT_EQ(BASS_Mixer_ChannelGetMixer(static_cast<DWORD>(nChan)), gaMixerStreams[m].nMixerHandle);
  EXPECT_NE(BASS_Mixer_ChannelFlags(static_cast<DWORD>(nChan), 0, 0) & BASS_MIXER_CHAN_PAUSE, 0u);
  run(200);
  const tyWav w = heard();
  EXPECT_EQ(firstSound(w, 0), -1) << "nothing is heard before Go";
}

// A 440 Hz tone at a quarter of full scale, for files at 48 kHz.
double quarterTone(int64_t f, int) { return 0.25 * std::sin(2.0 * M_PI * 440.0 * f / 48000.0); }

// The cue list's file type is the file's, whether the item plays on one
// output or is split to two.
TEST_F(WholeShow, AFilesTypeIsTheSameOnOneOutputAndOnTwo) {
  addOutput("Rear", "3-4");
  const std::string sFile = pcmWav("both.wav", 48000, 16, framesOf(500), quarterTone);
  const int q1 = addCue("Q1");
  addAudioSub(q1, {sFile});
  const int q2 = addCue("Q2");
  addAudioSub(q2, {sFile});
  tyAud& a2 = aAud[firstItem(q2)];
  a2.sLogicalDev[1] = "Rear";
  a2.sDBLevel[1] = "0";
  a2.fBVLevel[1] = a2.fSavedBVLevel[1] = 1.0f;
  load();
  for (int q : {q1, q2}) {
    const tyAud& a = aAud[firstItem(q)];
    ASSERT_EQ(a.nFileState, 1) << aCue[q].sCue;
    EXPECT_EQ(a.bSplitStreams, q == q2) << aCue[q].sCue;
    EXPECT_EQ(a.sFileType, "WAV 48000 Hz, 16 bits, stereo") << aCue[q].sCue;
    EXPECT_EQ(getSubFileTypeForGrid(aCue[q].nFirstSubIndex), fileTypeShown("WAV 48000 Hz, 16 bits, stereo"));
  }
}

// A file replaced since the save is studied again as the production opens:
// the cue list shows its new type for a cue the open leaves unopened too.
TEST_F(WholeShow, AFileReplacedSinceTheSaveShowsItsNewTypeBeforeItsCueOpens) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, {pcmWav("first.wav", 48000, 16, framesOf(300), quarterTone)});
  const int q2 = addCue("Q2");
  addAudioSub(q2, {pcmWav("second.wav", 48000, 16, framesOf(300), quarterTone)});
  load();
  std::string sError;
  ASSERT_TRUE(loadShow(&sError)) << "saved with its files' facts: " << sError;
  ASSERT_EQ(aAud[firstItem(q2)].sFileType, "WAV 48000 Hz, 16 bits, stereo");
  pcmWav("second.wav", 48000, 24, framesOf(400), quarterTone);
  struct tyPreOpen {
    int nKept = grGeneralOptions.nMaxPreOpenFiles;
    ~tyPreOpen() { grGeneralOptions.nMaxPreOpenFiles = nKept; }
  } preOpen;
  grGeneralOptions.nMaxPreOpenFiles = 1;
  ASSERT_TRUE(openShow(sShowFile_, &sError)) << sError;
  const tyAud& a = aAud[firstItem(q2)];
  ASSERT_EQ(a.nFileState, 0) << "left to open later";
  EXPECT_EQ(a.nFileDuration, 400);
  EXPECT_EQ(a.sFileType, "WAV 48000 Hz, 24 bits, stereo");
  EXPECT_EQ(getSubFileTypeForGrid(aCue[q2].nFirstSubIndex), fileTypeShown("WAV 48000 Hz, 24 bits, stereo"));
}

struct tyBadFile {
  const char* sName;
  const char* sFile;
  std::string sBytes;  // empty with bMissing: no file at all
  bool bMissing;
};
void PrintTo(const tyBadFile& c, std::ostream* os) { *os << c.sName; }

class BadMedia : public WholeShow, public ::testing::WithParamInterface<tyBadFile> {};

// A cue in error shows the item's text; played all the same (from the grid
// or by an outside command), its good sub-cue plays.
TEST_P(BadMedia, IsAnErrorWithItsTextAndTheOtherSubCuesStillPlay) {
  const tyBadFile& b = GetParam();
  const int q1 = addCue("Q1");
  const std::string bad = folder_ + b.sFile;
  addAudioSub(q1, {bad});
  addAudioSub(q1, {indexTone("good.wav", framesOf(300))});
  if (!b.bMissing) rawFile(b.sFile, b.sBytes);
  load();
  const int kBad = firstItem(1);
  const int kGood = aSub[aSub[aCue[1].nFirstSubIndex].nNextSubIndex].nFirstAudIndex;
  EXPECT_EQ(aAud[kBad].nAudState, ERR);
  EXPECT_EQ(aCue[1].nCueState, ERR);
  if (b.bMissing)
    EXPECT_EQ(aAud[kBad].sErrorMsg, "File not found: " + bad);
  else
    EXPECT_EQ(aAud[kBad].sErrorMsg.rfind("Cannot open " + std::string(b.sFile) + " (", 0), 0u)
        << aAud[kBad].sErrorMsg;
  EXPECT_EQ(aCue[1].sErrorMsg, aAud[kBad].sErrorMsg);

  const int64_t f = frame();
  playCueViaCas(1, -1, 0);
  mainThreadTurn();
  EXPECT_EQ(aAud[kBad].nAudState, ERR);
  EXPECT_EQ(aAud[kGood].nAudState, PLAY);
  run(400);
  const tyWav w = heard();
  EXPECT_EQ(firstSound(w, 0), f) << "the good item starts when the cue is played";
  EXPECT_EQ(firstWrongIndex(w, f, 0, framesOf(300)), -1);
}

std::string wavHeaderOnly() {
  // A RIFF header that promises a second of float stereo and holds none of it.
  std::string h = "RIFF";
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; i++) h.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  put(36 + 384000, 4);
  h += "WAVEfmt ";
  put(16, 4);
  put(3, 2);
  put(2, 2);
  put(48000, 4);
  put(48000 * 8, 4);
  put(8, 2);
  put(32, 2);
  h += "data";
  put(384000, 4);
  return h.substr(0, 30);  // cut inside the format block
}

INSTANTIATE_TEST_SUITE_P(Cases, BadMedia,
                         ::testing::Values(tyBadFile{"Missing", "gone.wav", "", true},
                                           tyBadFile{"Truncated", "cut.wav", wavHeaderOnly(), false},
                                           tyBadFile{"ZeroLength", "empty.wav", "", false},
                                           tyBadFile{"Unsupported", "text.wav", "this is not a sound file\n", false}),
                         [](const auto& info) { return std::string(info.param.sName); });

// ---- Playing, fading and stopping items.

TEST_F(WholeShow, AnItemPlaysFromItsStartPosition) {
  const int q1 = addCue("Q1");
  tyItemSpec s{indexTone("one.wav", framesOf(1000))};
  s.nStartAt = 250;
  addAudioSub(q1, s);
  load();
  const int64_t f = go();
  run(900);  // the 750 ms from the start position to the file's end, and some
  const tyWav w = heard();
  ASSERT_EQ(firstSound(w, 0), f);
  EXPECT_EQ(firstWrongIndex(w, f, framesOf(250), framesOf(750)), -1);
}

TEST_F(WholeShow, ALinearFadeInIsExactToTheSample) {
  const int q1 = addCue("Q1");
  tyItemSpec s{constTone("half.wav", framesOf(1000), 0.5f)};
  s.nFadeInTime = 200;
  s.nFadeInType = 2;
  addAudioSub(q1, s);
  load();
  const int64_t f = go();
  run(600);
  const tyWav w = heard();
  const int64_t n = framesOf(200);
  for (int64_t i = 1; i < n; i += 97) {
    const double expected = 0.5 * static_cast<double>(i) / static_cast<double>(n);
    ASSERT_NEAR(w.at(f + i, 0), expected, 1e-6) << "frame " << i << " of the fade";
  }
  EXPECT_FLOAT_EQ(w.at(f + n + 10, 0), 0.5f) << "full level after the fade";
}

TEST_F(WholeShow, AStandardFadeInFollowsTheFaderLawLine) {
  const int q1 = addCue("Q1");
  tyItemSpec s{constTone("half.wav", framesOf(2000), 0.5f)};
  s.nFadeInTime = 1000;
  s.nFadeInType = 1;
  addAudioSub(q1, s);
  load();
  const int64_t f = go();
  run(1400);
  const tyWav w = heard();
  const int top = levelToSliderValue(1.0f, 0.0f);
  // Each 20 ms step reaches its point of the line, and between two steps the
  // level slides straight on; only where the line bends does that cut the
  // corner, by about a tenth of a dB.
  for (int ms = 100; ms < 1000; ms += 10) {
    const int64_t at = f + framesOf(ms);
    const float law = sliderValueToLevel(top * ms / 1000, 0.0f);
    const double heardDB = 20.0 * std::log10(w.at(at, 0) / 0.5);
    const double lawDB = 20.0 * std::log10(law);
    EXPECT_NEAR(heardDB, lawDB, ms % 20 == 0 ? 0.1 : 0.15) << ms << " ms into the fade";
  }
  EXPECT_FLOAT_EQ(w.at(f + framesOf(1100), 0), 0.5f) << "full level after the fade";
}

TEST_F(WholeShow, AFadeOutReachesSilenceAtItsEndPosition) {
  const int q1 = addCue("Q1");
  tyItemSpec s{constTone("half.wav", framesOf(2000), 0.5f)};
  s.nEndAt = 1000;
  s.nFadeOutTime = 300;
  s.nFadeOutType = 2;
  addAudioSub(q1, s);
  load();
  const int64_t f = go();
  ASSERT_TRUE(reaches(1, DONE, 2000));
  run(100);
  const tyWav w = heard();
  EXPECT_FLOAT_EQ(w.at(f + framesOf(600), 0), 0.5f) << "before the fade-out";
  EXPECT_LT(std::fabs(w.at(f + framesOf(850), 0)), 0.5f) << "fading";
  EXPECT_EQ(firstSilence(w, 0, f), f + framesOf(1000)) << "silent at the end position";
  EXPECT_EQ(firstSound(w, 0, f + framesOf(1000)), -1);
}

TEST_F(WholeShow, AStopSlidesToSilenceInItsHundredMilliseconds) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, {constTone("half.wav", framesOf(3000), 0.5f)});
  load();
  const int64_t f = go();
  run(400);
  const int64_t stopAt = frame();
  {
    CueListLock lock(1);
    stopCue(1, "ALL", false, false);
  }
  run(300);
  EXPECT_EQ(gnFreeStreamsPending, 0) << "the stream is freed once its slide has been heard";
  const tyWav w = heard();
  ASSERT_EQ(firstSound(w, 0), f);
  EXPECT_FLOAT_EQ(w.at(stopAt - 1, 0), 0.5f);
  const int64_t silent = firstSilence(w, 0, stopAt);
  EXPECT_NEAR(static_cast<double>(silent - stopAt), static_cast<double>(framesOf(100)), kStepFrames)
      << "the slide lasts its 100 ms";
  EXPECT_LT(w.at(stopAt + framesOf(50), 0), 0.5f);
  EXPECT_GT(w.at(stopAt + framesOf(50), 0), 0.0f);
  EXPECT_EQ(aCue[1].nCueState, DONE);
}

// ---- Grouped starts and the end sync.

TEST_F(WholeShow, TwoItemsOnTwoOutputsStartOnTheSameSampleAndEndWithTheirSync) {
  addOutput("Rear", "3-4");
  const int q1 = addCue("Q1");
  addAudioSub(q1, {indexTone("front.wav", framesOf(500))});
  tyItemSpec rear{indexTone("rear.wav", framesOf(500), 5000000)};
  rear.sOutput = "Rear";
  addAudioSub(q1, rear);
  load();
  const int64_t f = go();
  ASSERT_TRUE(reaches(1, DONE, 1500));
  const int64_t ended = frame();
  const tyWav w = heard();
  ASSERT_EQ(w.chans, 4);
  EXPECT_EQ(firstSound(w, 0), f);
  EXPECT_EQ(firstSound(w, 2), f) << "the rear output starts on the same sample";
  EXPECT_EQ(firstWrongIndex(w, f, 0, framesOf(500)), -1);
  EXPECT_EQ(indexOf(w.at(f + 10, 2), 5000000), 10);
  EXPECT_EQ(firstSound(w, 0, f + framesOf(500)), -1);
  EXPECT_LE(ended - (f + framesOf(500)), 2 * kStepFrames) << "the end is noticed within a pass of the end sync";
}

// ---- The states a cue goes through.

TEST_F(WholeShow, ACueGoesFromReadyThroughItsFadesToCompleted) {
  const int q1 = addCue("Q1");
  tyItemSpec s{constTone("half.wav", framesOf(1500), 0.5f)};
  s.nFadeInTime = 300;
  s.nFadeOutTime = 300;
  addAudioSub(q1, s);
  load();
  const int64_t f = go();
  ASSERT_TRUE(reaches(1, DONE, 3000));
  std::vector<int> seen = statesOf(1);
  const std::vector<int> expected = {FIN, PLAY, FOUT, DONE};
  ASSERT_GE(seen.size(), expected.size());
  EXPECT_EQ(std::vector<int>(seen.end() - 4, seen.end()), expected);
  EXPECT_EQ(frameOfState(1, FIN), f);
  EXPECT_NEAR(static_cast<double>(frameOfState(1, PLAY) - f), framesOf(300), kStepFrames);
  EXPECT_NEAR(static_cast<double>(frameOfState(1, FOUT) - f), framesOf(1200), kStepFrames);
  EXPECT_NEAR(static_cast<double>(frameOfState(1, DONE) - f), framesOf(1500), 2 * kStepFrames);
}

TEST_F(WholeShow, AnAsCueSubCueCountsDownItsTwoSeconds) {
  const int q1 = addCue("Q1");
  const int sub = addAudioSub(q1, {indexTone("late.wav", framesOf(300))});
  aSub[sub].nRelStartMode = JIX_RELSTART_AS_CUE;
  aSub[sub].nRelStartTime = 2000;
  addAudioSub(addCue("Q2"), {indexTone("next.wav", framesOf(300))});
  load();
  const int64_t f = go();
  run(500);
  EXPECT_EQ(aCue[1].nCueState, JIX_CUE_STATE_SUB_COUNTDOWN_TO_START) << "the cue shows its countdown";
  EXPECT_EQ(gnCueToGo, 2) << "the next Go does not start the counting-down cue again";
  ASSERT_TRUE(reaches(1, DONE, 4000));
  const tyWav w = heard();
  EXPECT_EQ(firstSound(w, 0), f + framesOf(2000)) << "heard two seconds after the Go";
  EXPECT_EQ(firstWrongIndex(w, f + framesOf(2000), 0, framesOf(300)), -1);
}

TEST_F(WholeShow, AConfirmCueWaitsForItsConfirmation) {
  const int q1 = addCue("Q1", JIX_ACT_MAN_PLUS_CONF);
  addAudioSub(q1, {indexTone("one.wav", framesOf(300))});
  load();
  go();
  run(500);
  EXPECT_EQ(aCue[1].nCueState, JIX_CUE_STATE_WAITING_FOR_CONFIRM);
  const int64_t confirmed = frame();
  playCueViaCas(1, -1, 1);  // the confirmation
  mainThreadTurn();
  run(500);
  const tyWav w = heard();
  EXPECT_EQ(firstSound(w, 0), confirmed) << "silent until confirmed";
}

// A confirmation cue whose files are not open yet at its Go (only the next
// manual cue is opened ahead, and a remote Go plays one further down) opens
// them and waits for its confirmation; it does not play straight away.
TEST_F(WholeShow, AConfirmCueNotYetOpenAtItsGoWaitsForItsConfirmation) {
  for (int i = 1; i <= 5; i++)
    addAudioSub(addCue("Q" + std::to_string(i)), {indexTone("q" + std::to_string(i) + ".wav", framesOf(300), 1000000)});
  const int q6 = addCue("Q6", JIX_ACT_MAN_PLUS_CONF);
  addAudioSub(q6, {indexTone("six.wav", framesOf(300))});
  grProd.bPreLoadNextManualOnly = true;
  load();
  run(200);
  ASSERT_EQ(aCue[q6].nCueState, JIX_CUE_STATE_NOT_LOADED) << "not opened ahead";
  const int64_t asked = frame();
  playCueViaCas(q6, -1, 0);
  mainThreadTurn();
  run(500);
  EXPECT_EQ(aCue[q6].nCueState, JIX_CUE_STATE_WAITING_FOR_CONFIRM);
  const int64_t confirmed = frame();
  playCueViaCas(q6, -1, 1);
  mainThreadTurn();
  run(500);
  const tyWav w = heard();
  EXPECT_EQ(firstSound(w, 0, asked), confirmed) << "silent until confirmed, then played from its start";
  EXPECT_EQ(firstWrongIndex(w, confirmed, 0, framesOf(300)), -1);
}

// Played again after it has run, a confirmation cue waits for its
// confirmation once more, whether it is played straight (a remote play) or
// by a go-to sub-cue of another cue.
class ConfirmCueAgain : public WholeShow, public ::testing::WithParamInterface<bool> {};

TEST_P(ConfirmCueAgain, WaitsForItsConfirmationAgain) {
  const bool bByGoTo = GetParam();
  const int q1 = addCue("Q1", JIX_ACT_MAN_PLUS_CONF);
  addAudioSub(q1, {indexTone("one.wav", framesOf(300))});
  const int q2 = addCue("Q2");
  addAudioSub(q2, {indexTone("two.wav", framesOf(300), 1000000)});
  const int q3 = addCue("Q3");
  aSub[addSub(q3, "G")].sGoToCue = "Q1";
  load();
  go();
  run(200);
  playCueViaCas(q1, -1, 1);
  mainThreadTurn();
  ASSERT_TRUE(reaches(q1, DONE, 2000));
  run(200);
  const int64_t again = frame();
  playCueViaCas(bByGoTo ? q3 : q1, -1, 0);
  mainThreadTurn();
  run(500);
  EXPECT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_WAITING_FOR_CONFIRM);
  const int64_t confirmed = frame();
  playCueViaCas(q1, -1, 1);
  mainThreadTurn();
  run(500);
  const tyWav w = heard();
  EXPECT_EQ(firstSound(w, 0, again), confirmed) << "silent until confirmed, then played from its start";
  EXPECT_EQ(firstWrongIndex(w, confirmed, 0, framesOf(300)), -1);
}

INSTANTIATE_TEST_SUITE_P(WholeShow, ConfirmCueAgain, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? "ByAGoToSubCue" : "PlayedStraight"; });

// A cue left in standby through a Stop All that keeps the list where it
// stands: the Standby Go is given back still naming that cue.
TEST_F(WholeShow, AStopAllThatKeepsTheListGivesTheStandbyGoBackNamingItsCue) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, {indexTone("one.wav", framesOf(300))});
  aCue[q1].nStandby = 1;
  addAudioSub(addCue("Q2"), {indexTone("two.wav", framesOf(300), 1000000)});
  addAudioSub(addCue("Q3"), {indexTone("three.wav", framesOf(300), 2000000)});
  load();
  GoToCue(2, 1, 0);
  mainThreadTurn();
  ASSERT_EQ(gnStandbyCue, q1);
  const std::string sNamed = LangWithParams("Menu", "mnuStandbyCueGo", "Q1");
  stopEverything(-1, 0, 0);
  mainThreadTurn();
  ASSERT_EQ(gnStandbyCue, q1) << "the cue stays in standby";
  EXPECT_TRUE(gaToolBarBtn[JIX_TBMB_STANDBY_GO].bEnabled);
  EXPECT_EQ(gaToolBarBtn[JIX_TBMB_STANDBY_GO].sCaption[0], sNamed);
}

TEST_F(WholeShow, AnAutoFollowerWithNoDelayStartsOnTheSameSample) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, {indexTone("lead.wav", framesOf(400))});
  const int q2 = addCue("Q2", JIX_ACT_AUTO);
  aCue[q2].sAutoActCue = "Q1";
  aCue[q2].nAutoActPosn = 1;
  aCue[q2].nAutoActTime = 0;
  tyItemSpec rear{indexTone("follow.wav", framesOf(400), 7000000)};
  rear.sOutput = "Rear";
  addOutput("Rear", "3-4");
  addAudioSub(q2, rear);
  load();
  const int64_t f = go();
  run(600);
  const tyWav w = heard();
  EXPECT_EQ(firstSound(w, 0), f);
  EXPECT_EQ(firstSound(w, 2), f) << "the follower joins the lead's start group";
}

// A follower read from a file at a position that names no moment the
// program could start it at (a cue point, or no position at all) does not
// start by itself; the Go steps to it after its leader and plays it, where
// it was passed over for good. One that asks for confirmation waits for it.
struct tyUnarmedFollower {
  const char* sName;
  int nPosn;
  int nMethod;
};
class UnarmedFollower : public WholeShow, public ::testing::WithParamInterface<tyUnarmedFollower> {};

TEST_P(UnarmedFollower, IsPlayedByTheGoAfterItsLeader) {
  const tyUnarmedFollower& p = GetParam();
  const int q1 = addCue("Q1");
  addAudioSub(q1, {indexTone("lead.wav", framesOf(300))});
  const int q2 = addCue("Q2", p.nMethod);
  aCue[q2].sAutoActCue = "Q1";
  aCue[q2].nAutoActPosn = p.nPosn;
  addAudioSub(q2, {indexTone("follow.wav", framesOf(300), 7000000)});
  const int q3 = addCue("Q3");
  addAudioSub(q3, {indexTone("three.wav", framesOf(300), 9000000)});
  load();
  ASSERT_EQ(aCue[q2].nAutoActPosn, p.nPosn) << "the position comes back from the file";
  const int64_t f1 = go();
  ASSERT_TRUE(reaches(q1, DONE, 1500));
  run(500);
  EXPECT_EQ(aCue[q2].nCueState, RDY) << "nothing starts it by itself";
  EXPECT_EQ(gnCueToGo, q2) << "the Go comes to it after its leader";
  const int64_t f2 = go();
  run(300);
  int64_t fHeard = f2;
  if (p.nMethod == JIX_ACT_AUTO_PLUS_CONF) {
    EXPECT_EQ(aCue[q2].nCueState, JIX_CUE_STATE_WAITING_FOR_CONFIRM);
    fHeard = frame();
    playCueViaCas(q2, -1, 1);
    mainThreadTurn();
  }
  ASSERT_TRUE(reaches(q2, DONE, 1500));
  EXPECT_EQ(gnCueToGo, q3);
  const tyWav w = heard();
  EXPECT_EQ(firstSound(w, 0), f1);
  EXPECT_EQ(firstSound(w, 0, f1 + framesOf(300)), fHeard) << "the follower heard at its Go";
  EXPECT_EQ(firstWrongIndex(w, fHeard, 0, framesOf(300), 7000000), -1);
}

INSTANTIATE_TEST_SUITE_P(WholeShow, UnarmedFollower,
                         ::testing::Values(tyUnarmedFollower{"AfterACuePoint", 5, JIX_ACT_AUTO},
                                           tyUnarmedFollower{"BeforeACuePoint", 6, JIX_ACT_AUTO},
                                           tyUnarmedFollower{"AtNoPosition", 0, JIX_ACT_AUTO},
                                           tyUnarmedFollower{"AskingForConfirmation", 5, JIX_ACT_AUTO_PLUS_CONF}),
                         [](const auto& i) { return std::string(i.param.sName); });

// ---- A whole show.

TEST_F(WholeShow, TwoCuesPlayInOrderWithGo) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, {indexTone("one.wav", framesOf(500))});
  const int q2 = addCue("Q2");
  addAudioSub(q2, {indexTone("two.wav", framesOf(500), 1000000)});
  load();
  ASSERT_EQ(gnCueToGo, 1);
  EXPECT_EQ(gnGoButtonState, 1);
  run(100);
  const int64_t f1 = go();
  run(60);
  EXPECT_EQ(gnCueToGo, 2);
  EXPECT_EQ(aCue[2].nCueState, RDY);
  ASSERT_TRUE(reaches(1, DONE, 1500));
  run(200);
  const int64_t f2 = go();
  ASSERT_TRUE(reaches(2, DONE, 1500));
  EXPECT_EQ(gnCueToGo, gnCueEnd);
  EXPECT_EQ(gnGoButtonState, 3);
  const tyWav w = heard();
  EXPECT_EQ(firstSound(w, 0), f1);
  EXPECT_EQ(firstWrongIndex(w, f1, 0, framesOf(500)), -1);
  EXPECT_EQ(firstSound(w, 0, f1 + framesOf(500)), f2);
  EXPECT_EQ(firstWrongIndex(w, f2, 0, framesOf(500), 1000000), -1);
  EXPECT_EQ(firstSound(w, 0, f2 + framesOf(500)), -1);
}

TEST_F(WholeShow, APlayingExclusiveCueBlocksGo) {
  const int q1 = addCue("Q1");
  aCue[q1].bExclusive = true;
  addAudioSub(q1, {indexTone("one.wav", framesOf(800))});
  const int q2 = addCue("Q2");
  addAudioSub(q2, {indexTone("two.wav", framesOf(300), 1000000)});
  load();
  go();
  run(100);
  EXPECT_EQ(gnCueToGo, 2);
  EXPECT_EQ(gnGoButtonState, 2);
  EXPECT_EQ(goIfOK(), 0) << "an outside Go is refused";
  run(500);
  goClicked(true);
  mainThreadTurn();
  run(100);
  EXPECT_EQ(aCue[2].nCueState, RDY) << "Go did not start cue 2";
  ASSERT_TRUE(reaches(1, DONE, 1000));
  run(60);
  EXPECT_EQ(gnGoButtonState, 1) << "Go is enabled again once the exclusive cue ended";
}

TEST_F(WholeShow, PauseAndResumeKeepThePositionToTheSample) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, {indexTone("one.wav", framesOf(1000))});
  load();
  const int64_t f = go();
  run(300);
  const int64_t paused = frame();
  {
    CueListLock lock(1);
    pauseCue(1, false);
  }
  run(400);
  const int64_t resumed = frame();
  {
    CueListLock lock(1);
    resumeCue(1);
  }
  run(900);
  const tyWav w = heard();
  const int64_t played = paused - f;
  EXPECT_EQ(firstWrongIndex(w, f, 0, played), -1);
  EXPECT_EQ(firstSound(w, 0, paused), resumed) << "silent while paused";
  EXPECT_EQ(firstWrongIndex(w, resumed, played, framesOf(1000) - played), -1) << "resumed where it paused";
}

// ---- Bad input never stops the show.

// The cue opened next finds its file gone: it shows the error, the cue to go
// moves on past it, and the next Go plays the cue after it.
TEST_F(WholeShow, ACueWhoseFileVanishedReportsItAndTheNextGoPlaysTheNextCue) {
  const int q1 = addCue("Q1");
  addAudioSub(q1, {indexTone("one.wav", framesOf(300))});
  const int q2 = addCue("Q2");
  const std::string vanishing = indexTone("two.wav", framesOf(300), 1000000);
  addAudioSub(q2, {vanishing});
  const int q3 = addCue("Q3");
  addAudioSub(q3, {indexTone("three.wav", framesOf(300), 2000000)});
  grGeneralOptions.nMaxPreOpenFiles = 1;  // the load opens Q1 alone
  load();
  std::filesystem::remove(vanishing);  // after the load, before its cue is opened
  const int64_t f1 = go();
  ASSERT_TRUE(reaches(1, DONE, 1000));
  run(100);
  EXPECT_EQ(aCue[2].nCueState, ERR);
  EXPECT_EQ(aCue[2].sErrorMsg, "File not found: " + vanishing);
  EXPECT_EQ(gnCueToGo, 3) << "the show moves past the cue in error";
  EXPECT_EQ(gnGoButtonState, 1);
  const int64_t f3 = go();
  ASSERT_TRUE(reaches(3, DONE, 1000));
  const tyWav w = heard();
  EXPECT_EQ(firstWrongIndex(w, f1, 0, framesOf(300)), -1);
  EXPECT_EQ(firstSound(w, 0, f1 + framesOf(300)), f3) << "nothing heard of the cue in error";
  EXPECT_EQ(firstWrongIndex(w, f3, 0, framesOf(300), 2000000), -1);
}

}  // namespace
