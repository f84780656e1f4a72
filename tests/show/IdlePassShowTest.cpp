// The control pass of a production waiting for its next Go visits none of
// its cues, whatever their number, and still carries forward every cue that
// a Go, an edit or its own start brings to life: on the WAV-file device and
// the virtual clock, heard to the sample.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "AudioTestSupport.h"
#include "ShowFixture.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/Threads.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Globals.h"
#include "platform/sys/Sys.h"
#include "ui/SaveState.h"

namespace {

using audiotest::tyWav;
using showtest::framesOf;
using showtest::ShowFixture;
using showtest::tyItemSpec;

constexpr int kCues = 300;
constexpr int DONE = JIX_CUE_STATE_COMPLETED;

int64_t firstSound(const tyWav& w, int64_t from) {
  for (int64_t f = from; f < w.frames(); f++)
    if (w.at(f, 0) != 0.0f) return f;
  return -1;
}

class IdlePass : public ShowFixture {
 protected:
  void SetUp() override {
    addOutput("Front", "1-2");
    const std::string tone = constTone("tone.wav", framesOf(300), 0.25f);
    for (int c = 1; c <= kCues; c++) addAudioSub(addCue("Q" + std::to_string(c)), {tone});
  }
};

TEST_F(IdlePass, AWaitingProductionIsPassedOverAndAGoneCueIsCarriedToItsEnd) {
  load();
  run(1000);
  EXPECT_EQ(controlPassCuesVisited(), 0) << "every cue waits for its Go";
  const int64_t fGo = go();
  step();
  EXPECT_GE(controlPassCuesVisited(), 1) << "the cue that plays is visited";
  ASSERT_TRUE(runUntil([] { return aCue[1].nCueState == DONE; }, 2000));
  run(200);
  EXPECT_EQ(controlPassCuesVisited(), 0);
  const tyWav w = heard();
  const int64_t f = firstSound(w, fGo);
  ASSERT_GE(f, fGo);
  EXPECT_LE(f - fGo, framesOf(40));
  EXPECT_FLOAT_EQ(w.at(f + framesOf(150), 0), 0.25f);
  EXPECT_EQ(w.at(f + framesOf(300) + framesOf(40), 0), 0.0f) << "the cue ended where its file does";
}

// A quiet cue that an edit makes start 2 s after the end of a cue that has
// already ended is counted down and started by the pass, on time, though
// nothing else moved since.
TEST_F(IdlePass, ACueAnEditMakesAutomaticStartsOnTime) {
  load();
  go();
  ASSERT_TRUE(runUntil([] { return aCue[1].nCueState == DONE; }, 2000));
  const int64_t fEnded = frameOfState(1, DONE);
  run(1000);
  ASSERT_EQ(controlPassCuesVisited(), 0);
  tyCue& c = aCue[kCues];
  c.nActivationMethod = c.nActivationMethodReqd = JIX_ACT_AUTO;
  c.sAutoActCue = "Q1";
  c.nAutoActPosn = 2;  // after the end of Q1
  c.nAutoActTime = 2000;
  setCuePtrs(0);  // as every edit ends
  ASSERT_TRUE(runUntil([] { return aCue[kCues].nCueState == DONE; }, 3000));
  const int64_t fStarted = frameOfState(kCues, JIX_CUE_STATE_PLAYING);
  ASSERT_GE(fStarted, 0);
  EXPECT_LE(std::abs(fStarted - (fEnded + framesOf(2000))), framesOf(40));
}

// Cues that each start 100 ms after the start of the one before wait quietly
// until the Go, then follow one another on time.
TEST_F(IdlePass, AChainOfFollowingCuesWaitsQuietlyAndFollowsOnTime) {
  for (int c = 2; c <= 5; c++) {
    tyCue& q = aCue[c];
    q.nActivationMethod = JIX_ACT_AUTO;
    q.sAutoActCue = "Q" + std::to_string(c - 1);
    q.nAutoActPosn = 1;  // after the start of the cue before
    q.nAutoActTime = 100;
  }
  load();
  run(500);
  EXPECT_EQ(controlPassCuesVisited(), 0) << "the followers wait for their cue's start";
  const int64_t fGo = go();
  ASSERT_TRUE(runUntil([] { return aCue[5].nCueState == DONE; }, 3000));
  for (int c = 1; c <= 5; c++) {
    const int64_t f = frameOfState(c, JIX_CUE_STATE_PLAYING);
    EXPECT_LE(std::abs(f - (fGo + framesOf(100 * (c - 1)))), framesOf(40)) << "cue " << c;
  }
  run(200);
  EXPECT_EQ(controlPassCuesVisited(), 0);
}

}  // namespace

// While Save is offered, the control pass keeps the recovery file of a
// production whose change has rested, so a crash in the show loses nothing
// the next start cannot offer back.
TEST_F(IdlePass, WhileSaveIsOfferedThePassKeepsTheRecoveryFile) {
  load();
  gsStateFolderPath = home_.state() + "/Orvane/";
  setRecoveryFilePath();
  gnRecoveryFileTime = 0;
  gbSaveEnabled = true;  // as the save menu leaves it when there is something to save
  gqLastChangeTime = sysMilliseconds();
  run(7000);
  EXPECT_TRUE(std::filesystem::exists(gsRecoveryFile)) << gsRecoveryFile;
  gbSaveEnabled = false;
  killRecoveryFile();
}
