// Files of the formats the audio library decodes beyond the base list (FLAC,
// Opus), which it offers as built-in plug-ins: an item of one plays, and so
// does a playlist that holds one, with its length. A file the program will
// not play puts its item in error with its text, and its playlist plays its
// other files. The files are made by ffmpeg from tones as users have them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "ShowFixture.h"
#include "audio/FileFormat.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/CueLoad.h"
#include "playback/CuePlay.h"
#include "playback/Threads.h"
#include "startup/Splash.h"
#include "startup/StartUpPhases.h"

namespace {

using audiotest::tyWav;
using showtest::framesOf;
using showtest::ShowFixture;

constexpr int RDY = JIX_CUE_STATE_READY, ERR = JIX_CUE_STATE_ERROR, DONE = JIX_CUE_STATE_COMPLETED;
constexpr int64_t kRamp = 64;  // the mixer's ramp-in of a list's file

// A tone whose samples tell apart files and places in them; none starts silent.
double toneAt(int64_t i, int nFile) { return 0.4 * std::sin(0.01 * static_cast<double>(i) * (nFile + 1) + 1.0); }

int64_t firstSound(const tyWav& w, int64_t from) {
  for (int64_t f = from; f < w.frames(); f++)
    if (w.at(f, 0) != 0.0f) return f;
  return -1;
}

class PlugInFormatShow : public ShowFixture {
protected:
  void SetUp() override { addOutput("Front", "1-2"); }
  // nMs of tone nFile as a PCM WAV of nBits at 48 kHz.
  std::string toneWav(const std::string& sName, int nMs, int nFile, int nBits = 16) {
    return pcmWav(sName, showtest::kRate, nBits, framesOf(nMs), [nFile](int64_t i, int) { return toneAt(i, nFile); });
  }
  // The same as FLAC (24 bits kept as 24).
  std::string toneFlac(const std::string& sName, int nMs, int nFile, int nBits = 16) {
    const std::string sWav = toneWav(sName + ".wav", nMs, nFile, nBits);
    const std::string p = folder_ + sName;
    std::vector<std::string> args{"-i", sWav, "-c:a", "flac"};
    if (nBits == 24) args.insert(args.end(), {"-sample_fmt", "s32"});
    args.push_back(p);
    return audiotest::runFfmpeg(args) ? p : std::string();
  }
  // Opens a cue's files as the pre-opening of the cues to come does.
  void preOpen(int nCue) {
    CueListLock lock(1);
    for (int nTurn = 0; nTurn < 8; nTurn++) loadOneCue(nCue);
  }
  // The first of count frames from f on of channel 0 that is not the
  // tone nFile's sample (rounded to nBits) from sample nFirst on; -1 when
  // all are.
  static int64_t firstWrong(const tyWav& w, int64_t f, int nFile, int64_t count, int nBits, int64_t nFirst = 0) {
    const double fScale = nBits == 24 ? 8388608.0 : 32768.0;
    for (int64_t i = 0; i < count; i++) {
      const double v = std::round(toneAt(nFirst + i, nFile) * fScale) / fScale;
      if (f + i >= w.frames() || std::fabs(w.at(f + i, 0) - v) > 1e-7) return i;
    }
    return -1;
  }
};

// The audio formats come with the audio library's plug-in formats, for the
// open-file dialog and for the items.
TEST_F(PlugInFormatShow, TheLibrarysPlugInFormatsAreAudioFormats) {
  startAudio();
  EXPECT_EQ(gsExtraAudioPatterns, "*.flac;*.opus");
  EXPECT_EQ(gsExtraAudioFilter, "|FLAC (*.flac)|*.flac|Opus (*.opus)|*.opus");
  EXPECT_EQ(gsAudioPluginExts, "flac,opus");
  EXPECT_NE(gsAudioFilter.find(";*.flac;*.opus|"), std::string::npos) << gsAudioFilter;
  EXPECT_EQ(getFileFormat("/show/Thunder.FLAC"), JIX_FORMAT_AUDIO);
  EXPECT_EQ(getFileFormat("/show/voice.opus"), JIX_FORMAT_AUDIO);
}

class FlacItem : public PlugInFormatShow, public ::testing::WithParamInterface<int> {};

// A FLAC item is ready with its length and plays its samples as they were.
TEST_P(FlacItem, PlaysItsSamples) {
  const int nBits = GetParam();
  const std::string sFile = toneFlac("tone.flac", 1000, 0, nBits);
  ASSERT_FALSE(sFile.empty()) << "ffmpeg made no FLAC file";
  const int q1 = addCue("Q1");
  const int k = itemOf(addAudioSub(q1, {sFile}));
  load();
  EXPECT_EQ(aAud[k].nAudState, RDY) << aAud[k].sErrorMsg;
  EXPECT_EQ(aAud[k].nFileDuration, 1000);
  const int64_t f = go();
  ASSERT_TRUE(reaches(q1, DONE, 1500));
  const tyWav w = heard();
  EXPECT_EQ(firstSound(w, 0), f);
  EXPECT_EQ(firstWrong(w, f, 0, framesOf(1000), nBits), -1);
}

INSTANTIATE_TEST_SUITE_P(Depths, FlacItem, ::testing::Values(16, 24),
                         [](const auto& info) { return "Bits" + std::to_string(info.param); });

// An Opus item plays for its length at about its level.
TEST_F(PlugInFormatShow, AnOpusItemPlays) {
  const std::string sWav = toneWav("tone.wav", 1000, 0);
  const std::string sFile = folder_ + "tone.opus";
  ASSERT_TRUE(audiotest::runFfmpeg({"-i", sWav, "-c:a", "libopus", "-b:a", "128k", sFile}));
  const int q1 = addCue("Q1");
  const int k = itemOf(addAudioSub(q1, {sFile}));
  load();
  EXPECT_EQ(aAud[k].nAudState, RDY) << aAud[k].sErrorMsg;
  EXPECT_NEAR(aAud[k].nFileDuration, 1000, 30);
  const int64_t f = go();
  ASSERT_TRUE(reaches(q1, DONE, 1500));
  const tyWav w = heard();
  double fPeak = 0;
  for (int64_t i = f + framesOf(200); i < f + framesOf(800); i++) fPeak = std::max(fPeak, double(std::fabs(w.at(i, 0))));
  EXPECT_NEAR(fPeak, 0.4, 0.04);
}

// A playlist whose first file is FLAC counts it in its length and plays it,
// then its WAV file.
TEST_F(PlugInFormatShow, APlaylistPlaysItsFlacFileAndItsOthers) {
  const std::string sFlac = toneFlac("one.flac", 500, 1);
  ASSERT_FALSE(sFlac.empty());
  const int q1 = addCue("Q1");
  const int s = addPlaylist(q1, {sFlac, toneWav("two.wav", 400, 2)});
  load();
  preOpen(q1);
  EXPECT_EQ(aSub[s].nSubDuration, 900);
  const int64_t f = go();
  ASSERT_TRUE(reaches(q1, DONE, 1500));
  const tyWav w = heard();
  // A list's file starts with the mixer's short ramp-in.
  EXPECT_EQ(firstSound(w, 0), f);
  EXPECT_EQ(firstWrong(w, f + kRamp, 1, framesOf(500) - kRamp, 16, kRamp), -1) << "the FLAC file first";
  const int64_t f2 = firstSound(w, f + framesOf(500));
  ASSERT_GE(f2, 0) << "then the WAV file";
  EXPECT_EQ(firstWrong(w, f2 + kRamp, 2, framesOf(400) - kRamp, 16, kRamp), -1);
}

struct tyUnplayable {
  const char* sName;
  const char* sFile;
  const char* sBytes;
  bool bAfterAGoodOne;  // the list's second file, not its first
};
void PrintTo(const tyUnplayable& c, std::ostream* os) { *os << c.sName; }

class UnplayableFile : public PlugInFormatShow, public ::testing::WithParamInterface<tyUnplayable> {};

// A file the program will not play is an error with its text, which its
// sub-cue and cue show; its playlist plays its other files, passing it over.
TEST_P(UnplayableFile, IsAnErrorWithItsTextAndItsPlaylistPlaysTheOthers) {
  const tyUnplayable& p = GetParam();
  const std::string sBad = rawFile(p.sFile, p.sBytes);
  std::vector<std::string> files{sBad, toneWav("good.wav", 400, 2)};
  if (p.bAfterAGoodOne) files.insert(files.begin(), toneWav("first.wav", 300, 1));
  const int q1 = addCue("Q1");
  const int s = addPlaylist(q1, files);
  load();
  const int kFirst = aSub[s].nFirstAudIndex;
  const int kBad = p.bAfterAGoodOne ? aAud[kFirst].nNextAudIndex : kFirst;
  const int kGood = aAud[kBad].nNextAudIndex;
  EXPECT_EQ(aAud[kBad].nAudState, ERR);
  EXPECT_NE(aAud[kBad].sErrorMsg.find(p.sFile), std::string::npos) << aAud[kBad].sErrorMsg;
  EXPECT_EQ(aCue[q1].sErrorMsg, aAud[kBad].sErrorMsg);
  EXPECT_EQ(aSub[s].nSubDuration, p.bAfterAGoodOne ? 700 : 400) << "the other files' length";
  preOpen(q1);
  const int64_t f = frame();
  playCueViaCas(q1, -1, 0);
  mainThreadTurn();
  ASSERT_TRUE(runUntil([&] { return aAud[kGood].nAudState == DONE; }, 1500));
  EXPECT_EQ(aAud[kBad].nAudState, ERR) << "still shown in error";
  const tyWav w = heard();
  EXPECT_EQ(firstSound(w, f), f) << "the list is heard from the play";
  int64_t f2 = f;
  if (p.bAfterAGoodOne) {
    EXPECT_EQ(firstWrong(w, f + kRamp, 1, framesOf(300) - kRamp, 16, kRamp), -1) << "the first file";
    f2 = firstSound(w, f + framesOf(300));
    ASSERT_GE(f2, 0);
    EXPECT_LE(f2 - (f + framesOf(300)), framesOf(40)) << "the good file follows the first";
  }
  EXPECT_EQ(firstWrong(w, f2 + kRamp, 2, framesOf(400) - kRamp, 16, kRamp), -1) << "the good file";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnplayableFile,
    ::testing::Values(tyUnplayable{"UnknownKind", "notes.xyz", "a few words\n", false},
                      tyUnplayable{"NotReallyFlac", "noise.flac", "fLaC but nothing after it\n", false},
                      tyUnplayable{"NotReallyFlacSecond", "noise.flac", "fLaC but nothing after it\n", true}),
    [](const auto& info) { return std::string(info.param.sName); });

}  // namespace
