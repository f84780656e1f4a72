// A stop/fade/release sub-cue's time override put into the fade times in
// force: which cues, sub-cues and items each target kind takes, and the own
// times given back when there is no override.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EmptyRecords.h"
#include "audio/TimeOverrides.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/EarlierCues.h"
#include "startup/Globals.h"

namespace {

constexpr int kReady = JIX_CUE_STATE_READY, kPlaying = JIX_CUE_STATE_PLAYING;
constexpr int kOwnFade = 1000, kOverride = 250;

// Cues 1 to 6, each with one sub-cue and one item: an audio file, a video, a
// live input, an audio file not started, a MIDI file, and an audio file
// that starts automatically with cue 7, the stop/fade/release cue itself.
enum { kAudio = 1, kVideo, kLive, kNotStarted, kMidi, kFollower, kOwn };

class TimeOverrides : public ::testing::Test {
protected:
  void SetUp() override {
    jixtest::emptyRecords(20);
    add('F', kPlaying);
    add('A', kPlaying);
    add('I', kPlaying);
    add('F', kReady);
    add('F', kPlaying, 2);
    add('F', kPlaying);
    aCue[kFollower].nActivationMethod = JIX_ACT_AUTO;
    aCue[kFollower].nAutoActCuePtr = kOwn;
    add('S', kPlaying);
  }
  void TearDown() override {
    jixtest::emptyRecords(20);
    gnLastSFRExcept = -1;
  }

  static void add(char type, int state, int nFileFormat = 1) {
    const int c = ++gnLastCue, j = ++gnLastSub;
    aCue[c].nCueState = state;
    aCue[c].nFirstSubIndex = j;
    tySub& s = aSub[j];
    s.nCueIndex = c;
    s.nSubNo = 1;
    s.nSubState = state;
    s.sSubType = std::string(1, type);
    s.bSubTypeA = type == 'A';
    s.bSubTypeF = type == 'F';
    s.bSubTypeI = type == 'I';
    s.bSubTypeAorF = type == 'A' || type == 'F';
    s.bSubTypeAorP = type == 'A';
    s.bSubTypeForP = type == 'F';
    s.nPLFadeOutTime = kOwnFade;
    if (type == 'S') return;
    const int k = ++gnLastAud;
    tyAud& a = aAud[k];
    a.nSubIndex = j;
    a.nCueIndex = c;
    a.nAudState = state;
    a.nFileFormat = nFileFormat;
    a.nFadeOutTime = kOwnFade;
    a.nFadeInTime = kOwnFade;
    s.nFirstAudIndex = s.nFirstPlayIndex = k;
  }
  // The item fade-out time in force of each of the cues 1 to 6.
  static std::vector<int> itemFades() {
    std::vector<int> v;
    for (int c = 1; c <= kFollower; ++c) v.push_back(aAud[aSub[aCue[c].nFirstSubIndex].nFirstAudIndex].nCurrFadeOutTime);
    return v;
  }
};

struct tyKindCase {
  const char* sName;
  int nKind;
  std::vector<int> expected;  // item fade-out times of cues 1 to 6
};
void PrintTo(const tyKindCase& c, std::ostream* os) { *os << c.sName; }

class TimeOverrideKinds : public TimeOverrides, public ::testing::WithParamInterface<tyKindCase> {};

constexpr int N = -2, O = kOverride;  // untouched, overridden

TEST_P(TimeOverrideKinds, TakeTheItemsOfTheirKind) {
  setTimeOverrides(1, kOverride, 1, kOwn, GetParam().nKind, -1, kOwn);
  EXPECT_EQ(itemFades(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeOverrideKinds,
                         ::testing::Values(tyKindCase{"All", JIX_SFR_ALL, {O, O, O, O, N, N}},
                                           tyKindCase{"AllAudio", JIX_SFR_ALL_AUD, {O, N, N, O, N, N}},
                                           tyKindCase{"AllVideo", JIX_SFR_ALL_VID, {N, O, N, N, N, N}},
                                           tyKindCase{"AllLive", JIX_SFR_ALL_LIVE, {N, N, O, N, N, N}},
                                           tyKindCase{"Playing", JIX_SFR_PLAY, {O, O, O, N, N, N}},
                                           tyKindCase{"PlayingAudio", JIX_SFR_PLAY_AUD, {O, N, N, N, N, N}}),
                         [](const auto& info) { return std::string(info.param.sName); });

TEST_F(TimeOverrides, AVideoSubCueTakesTheOverrideAndNoOverrideGivesBackTheOwnTimes) {
  setTimeOverrides(1, kOverride, kVideo, kVideo, JIX_SFR_SEL, 1, -1);
  EXPECT_EQ(aSub[kVideo].nPLCurrFadeOutTime, kOverride);
  setTimeOverrides(1, -1, 1, kOwn, JIX_SFR_ALL, -1, kOwn);
  EXPECT_EQ(aSub[kVideo].nPLCurrFadeOutTime, kOwnFade);
  EXPECT_EQ(itemFades(), (std::vector<int>{kOwnFade, kOwnFade, kOwnFade, kOwnFade, N, N}));
  tyAud& a = aAud[aSub[kAudio].nFirstAudIndex];
  a.nCurrFadeInTime = kOwnFade;
  setTimeOverrides(0, kOverride, kAudio, kAudio, JIX_SFR_SEL, 1, -1);
  EXPECT_EQ(a.nCurrFadeInTime, kOwnFade) << "a fade-in override is for a sub-cue that sleeps";
  aSub[aCue[kAudio].nFirstSubIndex].nSubState = JIX_CUE_STATE_HIBERNATING;
  a.nAudState = JIX_CUE_STATE_HIBERNATING;
  setTimeOverrides(0, kOverride, kAudio, kAudio, JIX_SFR_SEL, 1, -1);
  EXPECT_EQ(aAud[aSub[kAudio].nFirstAudIndex].nCurrFadeInTime, kOverride);
  EXPECT_EQ(aAud[aSub[kAudio].nFirstAudIndex].nCurrFadeOutTime, kOwnFade) << "a fade-in override leaves the fade-out";
}

TEST_F(TimeOverrides, TheExceptionListLeavesItsCuesOut) {
  gaSFRExceptCuePtr[0] = kAudio;
  gnLastSFRExcept = 0;
  setTimeOverrides(1, kOverride, 1, kOwn, JIX_SFR_ALL_EXCEPT, -1, kOwn, true);
  EXPECT_EQ(itemFades(), (std::vector<int>{N, O, O, O, N, N}));
}

}  // namespace
