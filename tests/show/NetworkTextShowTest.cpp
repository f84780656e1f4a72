// Network text commands in a whole show on the WAV-file device and the
// virtual clock: a received Go plays the cue it names (heard in the rendered
// file) and moves the cue to go past it, a Stop stops it, and Go to Top
// brings the cue to go back to the first cue.
#include <gtest/gtest.h>

#include <string>

#include "AudioTestSupport.h"
#include "ShowFixture.h"
#include "common/DisplayTexts.h"
#include "control/NetworkText.h"
#include "control/Pending.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"

namespace {

using audiotest::tyWav;
using showtest::framesOf;
using showtest::ShowFixture;
using showtest::tyItemSpec;

constexpr float kV1 = 0.5f, kV2 = 0.25f, kV3 = 0.125f;

int64_t firstSound(const tyWav& w, int ch, int64_t from) {
  for (int64_t f = from; f < w.frames(); f++)
    if (w.at(f, ch) != 0.0f) return f;
  return -1;
}

bool active(int nCue) {
  const int st = aCue[nCue].nCueState;
  return st >= JIX_CUE_STATE_FIRST_ACTIVE && st <= JIX_CUE_STATE_LAST_ACTIVE;
}

class NetworkTextShow : public ShowFixture {
protected:
  void SetUp() override {
    addOutput("Front", "1-2");
    addAudioSub(addCue("Q1"), {constTone("q1.wav", framesOf(4000), kV1)});
    addAudioSub(addCue("Q2"), {constTone("q2.wav", framesOf(4000), kV2)});
    addAudioSub(addCue("Q3"), {constTone("q3.wav", framesOf(4000), kV3)});
    load();
    gaNetworkControl.clear();
    gnMaxNetworkControl = -1;
    nEntry_ = getBlankNetworkControlEntry();
    gaNetworkControl[static_cast<size_t>(nEntry_)].nDevType = 11;
  }
  void TearDown() override {
    gaNetworkControl.clear();
    gnMaxNetworkControl = -1;
    ShowFixture::TearDown();
  }
  // A text as it arrives on the connection, then the main thread's turn.
  int64_t receive(const std::string& sText) {
    const int64_t f = frame();
    processNetworkInput_NonOSC(sText, nEntry_);
    mainThreadTurn();
    return f;
  }
  int nEntry_ = -1;
};

TEST_F(NetworkTextShow, AGoForTheSecondCuePlaysItAndTheCueToGoMovesPastIt) {
  ASSERT_EQ(gnCueToGo, 1);
  const int64_t f = receive("jixgo(\"q2\")\r\n");
  ASSERT_TRUE(reaches(2, JIX_CUE_STATE_PLAYING, 1000));
  EXPECT_FALSE(active(1));
  EXPECT_EQ(gnCueToGo, 3);
  run(500);
  const tyWav w = heard();
  const int64_t nFirst = firstSound(w, 0, f);
  ASSERT_GE(nFirst, f);
  EXPECT_LE(nFirst - f, framesOf(200));
  EXPECT_FLOAT_EQ(w.at(nFirst + framesOf(100), 0), kV2);
}

TEST_F(NetworkTextShow, StopEndsTheNamedCueAndGoToTopBringsTheCueToGoBack) {
  receive("jixgo(\"Q2\")");
  ASSERT_TRUE(reaches(2, JIX_CUE_STATE_PLAYING, 1000));
  receive("jixstop(\"Q2\")");
  EXPECT_TRUE(runUntil([] { return !active(2); }, 2000));
  EXPECT_EQ(gnCueToGo, 3);
  receive("jixgotop");
  EXPECT_TRUE(runUntil([] { return gnCueToGo == 1; }, 1000));
  EXPECT_FALSE(active(1));
}

}  // namespace
