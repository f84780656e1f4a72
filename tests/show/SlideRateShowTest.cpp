// The slides that carry fades, level and pan changes and stops, heard on a
// device whose rate is not the file's: each takes its time on the clock of
// the place where it is applied (the device, or the mixer the item plays
// into), to the frame. Files are 16- and 24-bit PCM WAV as recorders write
// them, at 44.1, 48 and 96 kHz, on devices at the other rates.
#include <gtest/gtest.h>

#include <string>

#include "AudioTestSupport.h"
#include "ShowFixture.h"
#include "audio/AudLevels.h"
#include "common/Levels.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/CuePlay.h"
#include "playback/CueStop.h"
#include "playback/EarlierCues.h"
#include "playback/GoControl.h"
#include "playback/Threads.h"

namespace {

using audiotest::tyWav;
using showtest::ShowFixture;
using showtest::tyItemSpec;

constexpr int DONE = JIX_CUE_STATE_COMPLETED;
constexpr double kTone = 0.5;  // exact in 16 and 24 bits
// A resampled constant stays within a few steps of a 16-bit sample of it.
constexpr double kClose = 2e-4;

struct tyRates {
  const char* sName;
  int nDevRate, nFileRate, nBits;
  bool bMixers;
};
void PrintTo(const tyRates& c, std::ostream* os) { *os << c.sName; }

class SlideRate : public ShowFixture, public ::testing::WithParamInterface<tyRates> {
protected:
  void SetUp() override {
    const tyRates& r = GetParam();
    setDeviceRate(r.nDevRate);
    useMixers(r.bMixers);
    addOutput("Front", "1-2");
  }
  // A cue of one constant tone of nMs at the file rate; returns its item.
  int toneCue(const std::string& sLabel, int nMs, int nFadeIn = -2, int nFadeOut = -2) {
    const tyRates& r = GetParam();
    const int q = addCue(sLabel);
    tyItemSpec s{pcmWav(sLabel + ".wav", r.nFileRate, r.nBits, int64_t{nMs} * r.nFileRate / 1000,
                        [](int64_t, int) { return kTone; })};
    s.nFadeInTime = nFadeIn;
    s.nFadeOutTime = nFadeOut;
    return itemOf(addAudioSub(q, s));
  }
  int64_t play(int nCue) {
    const int64_t f = frame();
    playCueViaCas(nCue, -1, 0);
    mainThreadTurn();
    return f;
  }
  // Q1's tone with Q2's linear change of it to sLevel and fPan over a
  // second, 400 ms in: what is heard, and in *pF the frame of the change.
  tyWav changeHeard(const std::string& sLevel, float fPan, int64_t* pF) {
    toneCue("Q1", 4000);
    const int q2 = addCue("Q2");
    addLevelChange(q2, "Q1", sLevel, 1000, JIX_FADE_LIN, false, fPan);
    load();
    play(1);
    run(400);
    *pF = play(q2);
    EXPECT_TRUE(reaches(q2, DONE, 1500));
    run(200);
    return heard();
  }
  // The gain heard on channel ch at nMs after frame f.
  double gainAt(const tyWav& w, int64_t f, int nMs, int ch = 0) const { return w.at(f + devFrames(nMs), ch) / kTone; }
  // The first frame from f on that is not silent.
  static int64_t firstSound(const tyWav& w, int64_t f) {
    while (f < w.frames() && w.at(f, 0) == 0.0f) f++;
    return f;
  }
};

// The library's own linear fade-in: half way at half its time, full at its end.
TEST_P(SlideRate, ALinearFadeInTakesItsTime) {
  toneCue("Q1", 4000, 2000);
  load();
  play(1);
  run(3000);
  const tyWav w = heard();
  const int64_t f = firstSound(w, 0);
  EXPECT_NEAR(gainAt(w, f, 500), 0.25, kClose);
  EXPECT_NEAR(gainAt(w, f, 1000), 0.5, kClose);
  EXPECT_NEAR(gainAt(w, f, 1990), 0.995, kClose);
  EXPECT_NEAR(gainAt(w, f, 2000), 1.0, kClose) << "full at its end";
}

// A linear fade-out of the item's own ends where the item does.
TEST_P(SlideRate, AnItemsLinearFadeOutEndsAtItsEnd) {
  toneCue("Q1", 4000, -2, 1500);
  load();
  play(1);
  ASSERT_TRUE(reaches(1, DONE, 5000));
  const tyWav w = heard();
  const int64_t f = firstSound(w, 0);
  EXPECT_NEAR(gainAt(w, f, 4000 - 750), 0.5, 0.02) << "half way";
  EXPECT_LT(gainAt(w, f, 4000 - 20), 0.02) << "all but silent just before its end";
}

// A linear level change: half way at half its time, at its level at its end.
TEST_P(SlideRate, ALevelChangeTakesItsTime) {
  int64_t f = 0;
  const tyWav w = changeHeard("-6", 0.0f, &f);
  const double fEnd = dbSingleToLevel(-6.0f);
  EXPECT_NEAR(gainAt(w, f, 500), (1.0 + fEnd) / 2, kClose);
  EXPECT_NEAR(gainAt(w, f, 1000), fEnd, kClose);
}

// A pan change: the left side half way down at half its time.
TEST_P(SlideRate, APanChangeTakesItsTime) {
  int64_t f = 0;
  const tyWav w = changeHeard("0", 1.0f, &f);
  EXPECT_NEAR(gainAt(w, f, 500, 0), 0.5, kClose);
  EXPECT_NEAR(gainAt(w, f, 500, 1), 1.0, kClose);
  EXPECT_NEAR(gainAt(w, f, 1000, 0), 0.0, kClose) << "fully right";
}

// A stop slides the item to silence over the stop slide time (100 ms).
TEST_P(SlideRate, AStopIsSilentAfterItsSlide) {
  toneCue("Q1", 4000);
  load();
  play(1);
  run(500);
  const int64_t f = frame();
  {
    CueListLock lock(1);
    stopCue(1, "ALL", true, false);
  }
  run(300);
  const tyWav w = heard();
  EXPECT_NEAR(gainAt(w, f, 50), 0.5, kClose) << "half way through the slide";
  EXPECT_EQ(w.at(f + devFrames(100) + 1, 0), 0.0f) << "silent from the slide's end";
}

// A fade-out of the cue by a stop/fade sub-cue with its own time.
TEST_P(SlideRate, AFadeOutSubCueTakesItsTime) {
  toneCue("Q1", 4000);
  const int q2 = addCue("Q2");
  const int j = addSub(q2, "S");
  aSub[j].nSFRAction[0] = JIX_SFR_ACT_FADEOUT;
  aSub[j].nSFRCueType[0] = JIX_SFR_SEL;
  aSub[j].sSFRCue[0] = "Q1";
  aSub[j].nSFRTimeOverride = 800;
  load();
  play(1);
  run(400);
  const int64_t f = play(q2);
  ASSERT_TRUE(reaches(1, DONE, 1500));
  run(100);
  const tyWav w = heard();
  EXPECT_NEAR(gainAt(w, f, 400), 0.5, 0.02) << "half way";
  EXPECT_LT(gainAt(w, f, 780), 0.03) << "all but silent just before its time";
}

const tyRates kRates[] = {
    {"Dev44k1File48k16", 44100, 48000, 16, false}, {"Dev44k1File48k16Mixers", 44100, 48000, 16, true},
    {"Dev48kFile44k1_24", 48000, 44100, 24, false}, {"Dev48kFile44k1_24Mixers", 48000, 44100, 24, true},
    {"Dev96kFile48k24", 96000, 48000, 24, false},  {"Dev96kFile44k1_16Mixers", 96000, 44100, 16, true},
    {"Dev44k1File96k24", 44100, 96000, 24, false}, {"Dev48kFile96k16Mixers", 48000, 96000, 16, true},
};

INSTANTIATE_TEST_SUITE_P(Rates, SlideRate, ::testing::ValuesIn(kRates),
                         [](const auto& info) { return std::string(info.param.sName); });

}  // namespace
