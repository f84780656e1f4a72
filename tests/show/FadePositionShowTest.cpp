// Fades given by their position in the file, as a production file holds
// them (a millisecond position or a named cue point of the WAV file), heard
// in a whole show on the WAV-file device: a fade-in rises from the item's
// start to the position, a fade-out falls from the position to its end.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "SavedProduction.h"
#include "TempHome.h"
#include "ShowFixture.h"
#include "WavChunks.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"

namespace {

using audiotest::tyWav;
using showtest::framesOf;
using showtest::kRate;
using showtest::ShowFixture;
using showtest::tyItemSpec;
using namespace wavchunks;

// The file: 1600 ms of one level, cue points "Up" at 600 ms and "Down" at
// 1000 ms. The item plays it from 200 ms to 1400 ms.
constexpr int64_t kFileFrames = 76800;
constexpr int32_t kUp = 28800, kDown = 48000;
constexpr int kStartAt = 200, kEndAt = 1400;

struct tyPosFade {
  const char* sName;
  bool bFadeIn;
  const char* sCuePoint;  // "" for a millisecond position
  int nMSPos;
  // The fade heard, in ms of the item's play from its start.
  int nFadeFrom, nFadeMs;
};
void PrintTo(const tyPosFade& c, std::ostream* os) { *os << c.sName; }

class FadePositionShow : public ShowFixture, public ::testing::WithParamInterface<tyPosFade> {
protected:
  void SetUp() override { addOutput("Front", "1-2"); }
  std::string levelFile(const std::string& sName) {
    const std::vector<int16_t> aSamples(kFileFrames, 16384);
    const std::string sPath = folder_ + sName;
    writeBytes(sPath, riffWave(fmtPcm16(1, kRate) + pcm16Data(aSamples) + cueChunk({{1, kUp}, {2, kDown}}) +
                               adtlList(labl(1, "Up") + labl(2, "Down"))));
    return sPath;
  }

  // A production of one cue whose item has the case's fade, saved with the
  // fade as a position and opened.
  void loadWithFade(const tyPosFade& c) {
    tyItemSpec spec{levelFile("level.wav")};
    spec.nStartAt = kStartAt;
    spec.nEndAt = kEndAt;
    tyAud& a = aAud[itemOf(addAudioSub(addCue("Q1"), spec))];
    const std::string sCuePoint = c.sCuePoint;
    const int64_t qSamplePos = sCuePoint == "Up" ? kUp : kDown;
    (c.bFadeIn ? a.nFadeInEntryType : a.nFadeOutEntryType) = JIX_FADE_ENTRY_POS;
    (c.bFadeIn ? a.nFadeInMSPos : a.nFadeOutMSPos) = c.nMSPos;
    (c.bFadeIn ? a.sFadeInCPName : a.sFadeOutCPName) = sCuePoint;
    (c.bFadeIn ? a.qFadeInSamplePos : a.qFadeOutSamplePos) = sCuePoint.empty() ? 0 : qSamplePos;
    load();
    const std::string sSaved = jixtest::readFile(sShowFile_);
    ASSERT_EQ(jixtest::firstAudioFileTag(sSaved, tag(c) + "EntryType"), "pos") << sSaved;
    ASSERT_EQ(jixtest::firstAudioFileTag(sSaved, tag(c) + "Time"), "") << sSaved;
  }
  static std::string tag(const tyPosFade& c) { return c.bFadeIn ? "FadeIn" : "FadeOut"; }
};

TEST_P(FadePositionShow, TheFadeIsHeardBetweenItsPositionAndTheItemsStartOrEnd) {
  const tyPosFade& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(loadWithFade(c));
  const int64_t f = go();
  ASSERT_TRUE(reaches(1, JIX_CUE_STATE_COMPLETED, 3000));
  run(100);
  const tyWav w = heard();
  const auto at = [&](int nMs) { return w.at(f + framesOf(nMs), 0); };
  // The level outside the fade: after a fade-in, before a fade-out.
  const float fFull = at(c.bFadeIn ? c.nFadeFrom + c.nFadeMs + 100 : c.nFadeFrom - 100);
  ASSERT_GT(fFull, 0.1f) << "nothing heard";
  // A linear fade is half-way at its middle, within a control pass of it.
  EXPECT_NEAR(at(c.nFadeFrom + c.nFadeMs / 2) / fFull, 0.5f, 0.08f);
  const float fEdge = at(c.bFadeIn ? c.nFadeFrom + 20 : c.nFadeFrom + c.nFadeMs - 20) / fFull;
  EXPECT_LT(fEdge, 0.15f) << "the fade's quiet end";
  EXPECT_NEAR(at(c.bFadeIn ? c.nFadeFrom + c.nFadeMs + 40 : c.nFadeFrom - 40) / fFull, 1.0f, 1e-3)
      << "at full level beyond the fade";
}

// The older format knows fades by time only: it holds the fade's time.
TEST_P(FadePositionShow, TheOlderFormatSavesTheFadeAsItsTime) {
  const tyPosFade& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(loadWithFade(c));
  const std::string sOld = folder_ + "Old.jixq";
  gbSaveInOldFormat = true;
  const int nSaved = jixtest::saveRecordsAsProduction(sOld);
  gbSaveInOldFormat = false;
  ASSERT_EQ(nSaved, JIX_SAVE_OK);
  const std::string sSaved = jixtest::readFile(sOld);
  EXPECT_EQ(jixtest::firstAudioFileTag(sSaved, tag(c) + "Time"), std::to_string(c.nFadeMs)) << sSaved;
  EXPECT_EQ(jixtest::firstAudioFileTag(sSaved, tag(c) + "EntryType"), "") << sSaved;
}

// The item plays 1200 ms; fades of 400 ms, the cue points' positions lying
// where the millisecond ones do.
INSTANTIATE_TEST_SUITE_P(Cases, FadePositionShow,
                         ::testing::Values(tyPosFade{"FadeInToAMillisecondPosition", true, "", 600, 0, 400},
                                           tyPosFade{"FadeInToACuePoint", true, "Up", 0, 0, 400},
                                           tyPosFade{"FadeOutFromAMillisecondPosition", false, "", 1000, 800, 400},
                                           tyPosFade{"FadeOutFromACuePoint", false, "Down", 0, 800, 400}),
                         [](const ::testing::TestParamInfo<tyPosFade>& i) { return std::string(i.param.sName); });

}  // namespace
