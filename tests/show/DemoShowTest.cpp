// The demo production that ships with the program, run whole as an operator
// would: it loads with every cue ready, and Go walks it through its fades,
// its auto-follow, its count-down and its exclusive cue.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AudioTestSupport.h"
#include "ShowFixture.h"
#include "common/DisplayTexts.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/GoControl.h"
#include "playback/StatusCheck.h"
#include "startup/Globals.h"

namespace {

namespace fs = std::filesystem;
using showtest::framesOf;
using showtest::kStepFrames;

constexpr int RDY = JIX_CUE_STATE_READY, FIN = JIX_CUE_STATE_FADING_IN, PLAY = JIX_CUE_STATE_PLAYING,
              DONE = JIX_CUE_STATE_COMPLETED;

class DemoShow : public showtest::ShowFixture {
protected:
  void SetUp() override {
    addOutput("Front", "1-2");
    // A copy, so that the run writes nothing into the build's demo folder.
    for (const auto& e : fs::directory_iterator(JIX_DEMO_DIR))
      fs::copy_file(e.path(), folder_ + e.path().filename().string(), fs::copy_options::overwrite_existing);
    std::string sError;
    ASSERT_TRUE(openShow(folder_ + "Demo.jix11", &sError)) << sError;
  }
  int cueOf(const std::string& sLabel) {
    for (int i = 1; i <= gnLastCue; i++)
      if (aCue[i].sCue == sLabel) return i;
    return -1;
  }
  int64_t go() {
    run(500);  // beyond the double-click guard of the Go button
    const int64_t f = frame();
    goClicked(true);
    mainThreadTurn();
    return f;
  }
  // Whether channel 0 of the rendered file sounds within [from, to).
  static bool soundsIn(const audiotest::tyWav& w, int64_t from, int64_t to) {
    for (int64_t f = from; f < to && f < w.frames(); f++)
      if (w.at(f, 0) != 0.0f) return true;
    return false;
  }
};

TEST_F(DemoShow, EveryCueLoadsWithItsSoundAndDescription) {
  ASSERT_EQ(gnLastCue, 10);
  EXPECT_EQ(aCue[1].nCueState, RDY) << "the first cue is opened for Go";
  for (int i = 1; i <= gnLastCue; i++) {
    SCOPED_TRACE(aCue[i].sCue);
    EXPECT_NE(aCue[i].nCueState, JIX_CUE_STATE_ERROR);
    EXPECT_FALSE(aCue[i].sDescr.empty());
    const int k = aSub[aCue[i].nFirstSubIndex].nFirstAudIndex;
    ASSERT_GT(k, 0);
    EXPECT_GE(aAud[k].nFileDuration, 1000) << "its synthesised sound is found and read";
  }
  EXPECT_EQ(gnCueToGo, cueOf("Q1"));
  // The first load makes the production's device map and says so; nothing else.
  const std::string sBoxes = takeBoxes();
  EXPECT_EQ(sBoxes.find("rror"), std::string::npos) << sBoxes;
}

TEST_F(DemoShow, GoWalksThroughTheShow) {
  const int q1 = cueOf("Q1"), q2 = cueOf("Q2"), q3 = cueOf("Q3"), q4 = cueOf("Q4"), q5 = cueOf("Q5"),
            q6 = cueOf("Q6"), q7 = cueOf("Q7"), q8 = cueOf("Q8");
  const int64_t f1 = go();
  EXPECT_EQ(frameOfState(q1, FIN), f1);
  ASSERT_TRUE(reaches(q1, PLAY, 3500)) << "the three-second fade-in ends";
  EXPECT_NEAR(static_cast<double>(frameOfState(q1, PLAY) - f1), framesOf(3000), kStepFrames);
  EXPECT_EQ(gnCueToGo, q2);

  go();  // Q2: the warning tone
  const int64_t f3 = go();  // Q3: thunder, and the rain follows 2 s later
  EXPECT_EQ(frameOfState(q3, FIN), f3);
  ASSERT_TRUE(reaches(q4, FIN, 3000));
  EXPECT_NEAR(static_cast<double>(frameOfState(q4, FIN) - f3), framesOf(2000), kStepFrames);
  EXPECT_EQ(gnCueToGo, q5) << "the auto-follower is passed over by Go";

  go();  // Q5: doorbell
  const int64_t f6 = go();  // Q6: counts down five seconds
  run(1000);
  EXPECT_EQ(aCue[q6].nCueState, JIX_CUE_STATE_SUB_COUNTDOWN_TO_START);
  EXPECT_EQ(gnCueToGo, q7);
  ASSERT_TRUE(reaches(q6, PLAY, 5000));
  EXPECT_NEAR(static_cast<double>(frameOfState(q6, PLAY) - f6), framesOf(5000), 2 * kStepFrames);

  go();  // Q7: exclusive
  run(500);
  go();  // refused while Q7 plays
  run(500);
  EXPECT_EQ(aCue[q8].nCueState, RDY) << "Go waits for the exclusive cue";
  ASSERT_TRUE(reaches(q7, DONE, 7000));
  const int64_t f8 = go();
  ASSERT_TRUE(reaches(q8, PLAY, 500));
  run(200);
  const audiotest::tyWav w = heard();
  EXPECT_TRUE(soundsIn(w, f1, f1 + framesOf(100)));
  EXPECT_TRUE(soundsIn(w, f8, f8 + framesOf(100)));
}

}  // namespace
