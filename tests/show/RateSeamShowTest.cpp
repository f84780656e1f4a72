// Where a file's sound turns back or stops, heard on a device whose rate is
// not the file's: loops that end at the file's end loop until released,
// loop points join without a step, a cross-faded loop's incoming channel
// starts on the loop start's sample every pass, and an end position lands on
// its sample. The files are tones as users have them (16- and 24-bit PCM WAV)
// that repeat exactly over each pass, so that every correct join, cross-fade
// and pass continues one unbroken sine: the rendered file is compared with
// that sine frame by frame. The joins lie off the 20 ms grid of the show's
// steps, and no tone repeats within 10 ms, so a join made at a step's end
// instead of its own frame is heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

#include "AudioTestSupport.h"
#include "ShowFixture.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/SamQueue.h"
#include "playback/sam.h"

namespace {

using audiotest::tyWav;
using showtest::ShowFixture;
using showtest::tyItemSpec;

constexpr int PLAY = JIX_CUE_STATE_PLAYING, DONE = JIX_CUE_STATE_COMPLETED;
constexpr double kLevel = 0.5;
constexpr double kPhase = M_PI / 3;  // no join falls on a zero crossing, where a step would not show
// A resampled 16-bit tone stays this close to the ideal sine; one frame of
// drift, at 100 Hz, is a step of several times this.
constexpr double kSineClose = 2e-3;

// A tone of about 233 Hz with a whole number of cycles in nPassMs.
double toneHz(int nPassMs) { return std::round(nPassMs * 0.233) * 1000.0 / nPassMs; }
double toneAt(double fHz, double t) { return kLevel * std::sin(2.0 * M_PI * fHz * t + kPhase); }

struct tyRates {
  const char* sName;
  int nDevRate, nFileRate, nBits;
  bool bMixers;
};
void PrintTo(const tyRates& c, std::ostream* os) { *os << c.sName; }

// The show on the device and with the files of r.
class RateSeamShow : public ShowFixture {
protected:
  void useRates(const tyRates& r) {
    r_ = r;
    setDeviceRate(r.nDevRate);
    useMixers(r.bMixers);
    addOutput("Front", "1-2");
  }
  // A cue of one item on a file of nMs of the tone at fHz; returns the item.
  int toneCue(int nMs, double fHz, const tyItemSpec& spec = {}) {
    const int q = addCue("Q" + std::to_string(gnLastCue + 1));
    tyItemSpec s = spec;
    const int nRate = r_.nFileRate;
    s.sFile = pcmWav("tone" + std::to_string(q) + ".wav", nRate, r_.nBits, int64_t{nMs} * nRate / 1000,
                     [=](int64_t i, int) { return toneAt(fHz, static_cast<double>(i) / nRate); });
    fHz_ = fHz;
    return itemOf(addAudioSub(q, s));
  }
  static void setLoop(int k, int nStart, int nEnd, int nXFade = -2) {
    aAud[k].bContainsLoop = true;
    aAud[k].nLoopStart = nStart;
    aAud[k].nLoopEnd = nEnd;
    aAud[k].nNumLoops = 0;
    aAud[k].nLoopXFadeTime = nXFade;
  }
  static int64_t firstSound(const tyWav& w, int64_t f) {
    while (f < w.frames() && w.at(f, 0) == 0.0f) f++;
    return f;
  }
  // The largest distance of channel 0 from the unbroken tone over frames
  // from..to of the rendered file, the tone beginning at frame f0 with the
  // file's frame at nFromMs; where it is (ms after f0) goes to *pAtMs.
  double offTone(const tyWav& w, int64_t f0, int nFromMs, int64_t from, int64_t to, double* pAtMs, int nChan = 0) const {
    double fWorst = 0;
    for (int64_t i = from; i < to && i < w.frames(); i++) {
      const double t = static_cast<double>(i - f0) / deviceRate();
      const double d = std::fabs(w.at(i, nChan) - toneAt(fHz_, t + nFromMs / 1000.0));
      if (d > fWorst) {
        fWorst = d;
        *pAtMs = 1000.0 * t;
      }
    }
    return fWorst;
  }
  // The largest level of channel 0 over nMs from frame f.
  double peakOver(const tyWav& w, int64_t f, int nMs) const {
    double fPeak = 0;
    for (int64_t i = f; i < f + devFrames(nMs) && i < w.frames(); i++) fPeak = std::max(fPeak, double(std::fabs(w.at(i, 0))));
    return fPeak;
  }
  tyRates r_{};
  double fHz_ = 0;
};

// Files at other rates than the device's, of both depths, with and without
// mixers.
const tyRates kRates[] = {
    {"Dev44k1File48k16", 44100, 48000, 16, false}, {"Dev44k1File48k24Mixers", 44100, 48000, 24, true},
    {"Dev48kFile44k1_24", 48000, 44100, 24, false}, {"Dev48kFile44k1_16Mixers", 48000, 44100, 16, true},
    {"Dev96kFile48k16Mixers", 96000, 48000, 16, true}, {"Dev44k1File96k24", 44100, 96000, 24, false},
};

// ---- Loops that end at the file's end.

constexpr int kFileMs = 3010;

struct tyFileEndLoop {
  const char* sName;
  int nStart, nEnd;  // -2 not set; kFileMs the file's length
};
void PrintTo(const tyFileEndLoop& c, std::ostream* os) { *os << c.sName; }

const tyFileEndLoop kFileEndLoops[] = {
    {"StartToLength", 0, kFileMs},
    {"NeitherSet", -2, -2},
    {"StartOnly", 0, -2},
    {"InsideToLength", 1010, kFileMs},
};

class FileEndLoop : public RateSeamShow,
                    public ::testing::WithParamInterface<std::tuple<tyRates, tyFileEndLoop>> {
protected:
  void SetUp() override { useRates(std::get<0>(GetParam())); }
};

// Four passes and more, each at the tone's full level to its end though the
// item has a fade-out, joined without a step; the release lets it play on
// to its end and complete.
TEST_P(FileEndLoop, LoopsUntilReleasedWithoutItsEndFadeAndJoinsWithoutAStep) {
  const tyFileEndLoop& l = std::get<1>(GetParam());
  const int nStart = std::max(l.nStart, 0), nPass = kFileMs - nStart;
  tyItemSpec s;
  s.nFadeOutTime = 1000;
  const int k = toneCue(kFileMs, toneHz(nPass), s);
  setLoop(k, l.nStart, l.nEnd);
  load();
  go();
  run(kFileMs + 3 * nPass + 500);
  EXPECT_EQ(aCue[1].nCueState, PLAY) << "still looping";
  EXPECT_FALSE(aAud[k].bLoopReleased);
  const int64_t qReleased = frame();
  samAddRequest("test", JIX_SAM_RELEASE_LOOP, k);
  mainThreadTurn();
  EXPECT_TRUE(reaches(1, DONE, nPass + 200)) << "plays on to its end once released";
  const tyWav w = heard();
  const int64_t f0 = firstSound(w, 0);
  // Every pass continues the one tone, to the frame, at its full level.
  double fAtMs = 0;
  const int64_t qLoopedTo = f0 + devFrames(kFileMs + 3 * nPass);
  EXPECT_LT(offTone(w, f0, 0, f0 + 64, qLoopedTo, &fAtMs), kSineClose) << "worst at " << fAtMs << " ms";
  for (int n = 1; n <= 3; n++)
    EXPECT_NEAR(peakOver(w, f0 + devFrames(kFileMs + n * nPass - 200), 150), kLevel, 0.01)
        << "full level just before the end of pass " << n + 1;
  EXPECT_GT(qReleased, qLoopedTo);
}

INSTANTIATE_TEST_SUITE_P(Loops, FileEndLoop, ::testing::Combine(::testing::ValuesIn(kRates), ::testing::ValuesIn(kFileEndLoops)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).sName) + "_" + std::get<1>(info.param).sName;
                         });

// A loop end and an end at the file's length are saved as they were read,
// though the positions the item plays by take them as its last millisecond.
TEST_F(RateSeamShow, ALoopEndAndEndAtTheFilesLengthAreSavedAsTheyWereRead) {
  useRates(kRates[0]);
  tyItemSpec s;
  s.nEndAt = kFileMs;
  const int k = toneCue(kFileMs, toneHz(kFileMs), s);
  setLoop(k, 0, kFileMs);
  load();
  EXPECT_EQ(aAud[k].nAbsLoopEnd, kFileMs - 1) << "played to the file's last millisecond";
  load();  // saved from what the first load read, and read again
  EXPECT_EQ(aAud[k].nLoopEnd, kFileMs);
  EXPECT_EQ(aAud[k].nEndAt, kFileMs);
  std::ifstream f(sShowFile_);
  const std::string sText((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_NE(sText.find("<LoopEnd>" + std::to_string(kFileMs) + "</LoopEnd>"), std::string::npos);
  EXPECT_NE(sText.find("<EndAt>" + std::to_string(kFileMs) + "</EndAt>"), std::string::npos);
}

// ---- Loops inside the file, with and without a cross-fade.

struct tyInnerLoop {
  const char* sName;
  int nFileMs, nStart, nEnd, nXFade;
};
void PrintTo(const tyInnerLoop& c, std::ostream* os) { *os << c.sName; }

constexpr tyInnerLoop kCrossFadedLoop{"CrossFaded", 5000, 1010, 4010, 500};
const tyInnerLoop kInnerLoops[] = {
    {"FromTheStart", 3000, 0, 2490, -2},
    {"Inside", 3000, 1010, 2490, -2},
    kCrossFadedLoop,
};

class InnerLoop : public RateSeamShow, public ::testing::WithParamInterface<std::tuple<tyRates, tyInnerLoop>> {
protected:
  void SetUp() override { useRates(std::get<0>(GetParam())); }
};

// Every pass joins the next on the loop start's sample: with a cross-fade the
// incoming channel is in phase with the outgoing one, so the tone goes on
// unbroken through every cross-fade too.
TEST_P(InnerLoop, EveryPassJoinsTheNextOnTheLoopStartsSample) {
  const tyInnerLoop& l = std::get<1>(GetParam());
  const int nPass = l.nEnd - l.nStart - std::max(l.nXFade, 0);
  const int k = toneCue(l.nFileMs, toneHz(nPass));
  setLoop(k, l.nStart, l.nEnd, l.nXFade);
  load();
  go();
  run(l.nEnd + 4 * nPass + 200);
  EXPECT_EQ(aCue[1].nCueState, PLAY) << "still looping";
  const tyWav w = heard();
  const int64_t f0 = firstSound(w, 0);
  double fAtMs = 0;
  EXPECT_LT(offTone(w, f0, 0, f0 + 64, f0 + devFrames(l.nEnd + 4 * nPass), &fAtMs), kSineClose)
      << "worst at " << fAtMs << " ms";
}

INSTANTIATE_TEST_SUITE_P(Loops, InnerLoop, ::testing::Combine(::testing::ValuesIn(kRates), ::testing::ValuesIn(kInnerLoops)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).sName) + "_" + std::get<1>(info.param).sName;
                         });

// An item on two outputs plays through one decoder split to each: through
// every cross-fade the tone goes on unbroken on both. Each pass's split
// starts afresh from the loop start, without frames its resampler held from
// the last, and a split started or paused by a sync of another output's
// mixer starts or pauses where that sync is heard.
class CrossFadeOnTwoOutputs : public RateSeamShow, public ::testing::WithParamInterface<tyRates> {
protected:
  void SetUp() override { useRates(GetParam()); }
};

TEST_P(CrossFadeOnTwoOutputs, EveryCrossFadeLandsOnTheLoopStartsSampleOnBoth) {
  const tyInnerLoop& l = kCrossFadedLoop;
  const int nPasses = 3;
  addOutput("Rear", "3-4");
  const int nPass = l.nEnd - l.nStart - l.nXFade;
  const int k = toneCue(l.nFileMs, toneHz(nPass));
  aAud[k].sLogicalDev[1] = "Rear";
  aAud[k].sDBLevel[1] = "0";
  aAud[k].fBVLevel[1] = aAud[k].fSavedBVLevel[1] = 1.0f;
  setLoop(k, l.nStart, l.nEnd, l.nXFade);
  load();
  ASSERT_TRUE(aAud[k].bSplitStreams) << "one decoder split to both outputs";
  go();
  run(l.nEnd + nPasses * nPass);
  EXPECT_EQ(aCue[1].nCueState, PLAY) << "still looping";
  const tyWav w = heard();
  const int64_t f0 = firstSound(w, 0);
  // Through every cross-fade too: the outgoing channel on each output plays
  // its faded last frames up to the loop end's own frame there.
  for (int nChan : {0, 2}) {
    double fAtMs = 0;
    EXPECT_LT(offTone(w, f0, 0, f0 + 64, f0 + devFrames(l.nEnd + nPasses * nPass), &fAtMs, nChan), kSineClose)
        << "channel " << nChan << ", worst at " << fAtMs << " ms";
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, CrossFadeOnTwoOutputs, ::testing::ValuesIn(kRates),
                         [](const auto& info) { return std::string(info.param.sName); });

// ---- End positions.

class EndPosition : public RateSeamShow, public ::testing::WithParamInterface<tyRates> {
protected:
  void SetUp() override { useRates(GetParam()); }
};

// An end at 3010 ms of a 5 s file started at 1000 ms: 2010 ms of the tone
// from its frame at 1000 ms, to the sample, then silence.
TEST_P(EndPosition, TheEndLandsOnItsSample) {
  tyItemSpec s;
  s.nStartAt = 1000;
  s.nEndAt = 3010;
  toneCue(5000, toneHz(2010), s);
  load();
  go();
  ASSERT_TRUE(reaches(1, DONE, 2500));
  run(200);
  const tyWav w = heard();
  const int64_t f0 = firstSound(w, 0);
  int64_t qLast = f0;
  for (int64_t i = f0; i < w.frames(); i++)
    if (w.at(i, 0) != 0.0f) qLast = i;
  EXPECT_NEAR(double(qLast + 1 - f0), double(devFrames(2010)), 2.0) << "2010 ms heard";
  double fAtMs = 0;
  EXPECT_LT(offTone(w, f0, 1000, f0 + 64, f0 + devFrames(2010) - 64, &fAtMs), kSineClose) << "worst at " << fAtMs << " ms";
}

INSTANTIATE_TEST_SUITE_P(Rates, EndPosition, ::testing::ValuesIn(kRates),
                         [](const auto& info) { return std::string(info.param.sName); });

}  // namespace
