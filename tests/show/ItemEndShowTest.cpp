// Where an item's sound ends, on a device of any rate: a file played whole
// ends on the device frame where the file's last frame is heard, and an item
// with an end position on the frame where that position is heard, then
// silence. A file at another rate than the device's goes through a resampler
// that hands out its last frames some way behind reading them; those frames
// are the end of the item's sound, whenever the control thread's pass finds
// the item ended. Each item is played several times, with the passes moved
// against its sound so that one falls on each of the frames just before and
// at its end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "AudioTestSupport.h"
#include "ShowFixture.h"
#include "model/CueCommon.h"
#include "startup/Prefs.h"

namespace {

using audiotest::tyWav;
using showtest::kStepMs;
using showtest::ShowFixture;
using showtest::tyItemSpec;

constexpr int DONE = JIX_CUE_STATE_COMPLETED;
constexpr double kLevel = 0.5;
constexpr double kHz = 600.0;  // whole cycles in every 5 ms: each item starts and ends on a zero crossing
constexpr int kItemMs = 100;    // the sound of every item
// A resampled tone stays this close to the ideal sine; within the reach of
// the resampler's filter of its first and last frames, where the sine is cut
// off, it rings a little more.
constexpr double kSineClose = 4e-3;
constexpr double kEdgeClose = 3e-2;
constexpr int64_t kEdgeFrames = 64;

double toneAt(double t) { return kLevel * std::sin(2.0 * M_PI * kHz * t); }

// How many of an item's frames are still to be heard when a pass falls
// (device frames; 0: none, the pass right after its last frame; -1: half a
// pass's worth).
const int kPassesBeforeTheEnd[] = {0, 1, 3, 6, 10, 14, 18, 24, 40, -1};

struct tyEndCase {
  int nFileRate, nDevRate, nBits;
  bool bMixers;
};

std::string caseName(const tyEndCase& c) {
  auto khz = [](int r) { return r == 44100 ? std::string("44k1") : std::to_string(r / 1000) + "k"; };
  return "File" + khz(c.nFileRate) + (c.nBits == 32 ? "Float" : std::to_string(c.nBits)) + "Dev" + khz(c.nDevRate) +
         (c.bMixers ? "Mixers" : "");
}

class ItemEndShow : public ShowFixture,
                    public ::testing::WithParamInterface<std::tuple<int, int, int, bool>> {
protected:
  void SetUp() override {
    const auto& [nFileRate, nDevRate, nBits, bMixers] = GetParam();
    c_ = {nFileRate, nDevRate, nBits, bMixers};
    setDeviceRate(nDevRate);
    useMixers(bMixers);
    addOutput("Front", "1-2");
  }
  std::string toneFile(const std::string& sName, int nMs) {
    const int nRate = c_.nFileRate;
    return pcmWav(sName, nRate, c_.nBits, int64_t{nMs} * nRate / 1000,
                  [=](int64_t i, int) { return toneAt(static_cast<double>(i) / nRate); });
  }
  // One item as it was played: the frame of its Go and where the passes fell.
  struct tyPlayed {
    std::string sWhat;
    int64_t qGo = 0;
    int nBeforeEnd = 0;
  };
  // What the rendered file holds of an item that sounds nFrames from qGo:
  // empty when it is the tone from its first frame to its last, and silence
  // for nSilent frames after it.
  std::string endMismatch(const tyWav& w, const tyPlayed& p, int64_t nFrames, int64_t nSilent) const {
    const int64_t qLast = p.qGo + nFrames - 1;
    if (qLast + nSilent > w.frames()) return "the rendered file ends early";
    // The frame furthest off the tone for what it is allowed.
    double fWorst = 0, fAllowed = kSineClose;
    int64_t qWorst = -1;
    for (int64_t f = p.qGo; f <= qLast; f++) {
      const double d = std::fabs(w.at(f, 0) - toneAt(static_cast<double>(f - p.qGo) / deviceRate()));
      const double fClose = f - p.qGo < kEdgeFrames || qLast - f < kEdgeFrames ? kEdgeClose : kSineClose;
      if (d / fClose > fWorst / fAllowed) {
        fWorst = d;
        fAllowed = fClose;
        qWorst = f;
      }
    }
    std::string s;
    if (fWorst > fAllowed)
      s += "off the tone by " + std::to_string(fWorst) + " at frame " + std::to_string(qWorst - p.qGo) + " of " +
           std::to_string(nFrames) + ", holding " + std::to_string(w.at(qWorst, 0)) + "; ";
    if (w.at(qLast, 0) == 0.0f) s += "its last frame is silent; ";
    int64_t qSound = -1;
    for (int64_t f = qLast + 1; f <= qLast + nSilent; f++)
      if (w.at(f, 0) != 0.0f) qSound = f;
    if (qSound >= 0) s += "sound up to " + std::to_string(qSound - qLast) + " frames after its last frame";
    return s;
  }
  tyEndCase c_{};
};

TEST_P(ItemEndShow, AnItemEndsOnTheFrameWhereItsLastFrameIsHeardWheneverThePassesFall) {
  const std::string sWhole = toneFile("whole.wav", kItemMs);
  const std::string sLong = toneFile("long.wav", 3 * kItemMs);
  std::vector<tyPlayed> played;
  for (int nBefore : kPassesBeforeTheEnd) {
    const int qWhole = addCue("W" + std::to_string(played.size()));
    addAudioSub(qWhole, {sWhole});
    played.push_back({"the whole file", 0, nBefore});
    tyItemSpec s{sLong};
    s.nStartAt = kItemMs;
    s.nEndAt = 2 * kItemMs;
    const int qEnd = addCue("E" + std::to_string(played.size()));
    addAudioSub(qEnd, s);
    played.push_back({"the end position", 0, nBefore});
  }
  load();
  // The device frames of each item: its 100 ms, whole frames at either rate.
  const int64_t nFrames = devFrames(kItemMs);
  for (size_t i = 0; i < played.size(); i++) {
    tyPlayed& p = played[i];
    const int nCue = static_cast<int>(i) + 1;
    p.qGo = go();
    // The passes fall every step from here on, one of them where nBefore of
    // the item's frames are still to be heard.
    const int64_t nStep = stepFrames();
    const int64_t nBefore = p.nBeforeEnd < 0 ? nStep / 2 : p.nBeforeEnd;
    shiftPasses(((nFrames - nBefore) % nStep + nStep) % nStep);
    ASSERT_TRUE(reaches(nCue, DONE, 4 * kItemMs)) << p.sWhat << ", cue " << nCue;
    // Silence after it, and the next Go once it cannot be taken for a double click.
    run(3 * kStepMs);
    while (frame() < p.qGo + devFrames(grGeneralOptions.nDoubleClickTime + kStepMs)) step();
  }
  const tyWav w = heard();
  for (const tyPlayed& p : played)
    EXPECT_EQ(endMismatch(w, p, nFrames, devFrames(2 * kStepMs)), "")
        << p.sWhat << ", a pass with " << p.nBeforeEnd << " of its frames still to be heard";
}

std::string paramName(const ::testing::TestParamInfo<ItemEndShow::ParamType>& info) {
  const auto& [nFileRate, nDevRate, nBits, bMixers] = info.param;
  return caseName({nFileRate, nDevRate, nBits, bMixers});
}

// Every pair of file and device rates, 16- and 24-bit PCM and float files,
// with and without the outputs' mixers.
const auto kRates = ::testing::Values(44100, 48000, 96000);
INSTANTIATE_TEST_SUITE_P(Rates, ItemEndShow,
                         ::testing::Combine(kRates, kRates, ::testing::Values(16, 24, 32), ::testing::Bool()), paramName);

}  // namespace

namespace {

// Start and end positions at the ends of the file, and a millisecond apart:
// the item is heard from the frame of its start to the last frame before its
// end, or to the file's last frame when it ends at the file's length, then
// silence; and its cue ends.
struct tyEdgeTimes {
  const char* sName;
  int nStartAt, nEndAt;  // ms, -2 not set
  int64_t qFirst, qCount;  // the file's frames heard
};
void PrintTo(const tyEdgeTimes& c, std::ostream* os) { *os << c.sName; }

class EdgeTimesShow : public ShowFixture, public ::testing::WithParamInterface<tyEdgeTimes> {
protected:
  void SetUp() override { addOutput("Front", "1-2"); }
};

TEST_P(EdgeTimesShow, TheItemIsHeardFromItsStartToItsEndAndNoFurther) {
  const tyEdgeTimes& c = GetParam();
  tyItemSpec item{indexTone("tone.wav", showtest::framesOf(500))};
  item.nStartAt = c.nStartAt;
  item.nEndAt = c.nEndAt;
  const int q1 = addCue("Q1");
  addAudioSub(q1, item);
  load();
  const int k = aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex;
  ASSERT_EQ(aAud[k].nAudState, JIX_CUE_STATE_READY) << aAud[k].sErrorMsg;
  const int64_t f = go();
  EXPECT_TRUE(reaches(q1, DONE, 2000)) << "state " << aCue[q1].nCueState;
  run(100);
  const tyWav w = heard();
  EXPECT_EQ(showtest::firstWrongIndex(w, 0, f, c.qFirst, c.qCount), -1);
  EXPECT_TRUE(showtest::holds(w, f + c.qCount, w.frames(), 0.0f)) << "silence after the item's end";
}

INSTANTIATE_TEST_SUITE_P(Times, EdgeTimesShow,
                         ::testing::Values(tyEdgeTimes{"EndAtTheFilesLength", -2, 500, 0, 24000},
                                           tyEdgeTimes{"FromTheStartToTheFilesLength", 0, 500, 0, 24000},
                                           tyEdgeTimes{"FromItsLastMillisecondToTheFilesLength", 499, 500, 23952, 48},
                                           tyEdgeTimes{"FromItsLastMillisecond", 499, -2, 23952, 48},
                                           tyEdgeTimes{"ItsFirstMillisecond", -2, 1, 0, 48},
                                           tyEdgeTimes{"OneMillisecondBeforeTheFilesLength", -2, 499, 0, 23952}),
                         [](const auto& info) { return std::string(info.param.sName); });

}  // namespace
