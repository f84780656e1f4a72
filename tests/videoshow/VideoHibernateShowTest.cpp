// A video put to hibernation by a stop/fade/release sub-cue and woken by
// another while a second video has taken its output screen: the woken video
// has the screen again, and the second one stops, as it would for any new
// video started there.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "VideoFixtures.h"
#include "VideoShowFixture.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "playback/CuePlay.h"
#include "playback/EarlierCues.h"
#include "video/mmedia2.h"

namespace {

using showtest::PLAY;

class VideoHibernate : public showtest::VideoShowFixture {
protected:
  // The fixture under a name the program takes for a video.
  std::string video(const std::string& sAs) {
    const std::string sFixture = videotest::fixture("tone.mkv");
    if (sFixture.empty()) return "";
    std::ifstream in(sFixture, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return rawFile(sAs, bytes.str());
  }
  int stopFadeCue(const std::string& sLabel, int nAction, const std::string& sTarget) {
    const int q = addCue(sLabel);
    const int j = addSub(q, "S");
    aSub[j].nSFRAction[0] = nAction;
    aSub[j].nSFRCueType[0] = JIX_SFR_SEL;
    aSub[j].sSFRCue[0] = sTarget;
    return q;
  }
  void start(int q) {
    playCueViaCas(q, -1, 0);
    mainThreadTurn();
  }
  int itemOf(int q) const { return aSub[aCue[q].nFirstSubIndex].nFirstAudIndex; }
};

TEST_F(VideoHibernate, AWokenVideoTakesItsScreenBackFromTheVideoShownThereMeanwhile) {
  const std::string sFirst = video("first.mov"), sSecond = video("second.mov");
  ASSERT_FALSE(sFirst.empty());
  const int q1 = addVideoCue("Q1", sFirst);
  const int q2 = stopFadeCue("Q2", JIX_SFR_ACT_PAUSE_HIB, "Q1");
  const int q3 = addVideoCue("Q3", sSecond);
  const int q4 = stopFadeCue("Q4", JIX_SFR_ACT_RESUME_HIB, "Q1");
  load();
  start(q1);
  ASSERT_TRUE(reaches(q1, PLAY, 2000)) << diagnosis(q1);
  play(300);
  start(q2);
  ASSERT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_HIBERNATING) << diagnosis(q1);
  start(q3);
  ASSERT_TRUE(reaches(q3, PLAY, 2000)) << diagnosis(q3);
  play(300);
  ASSERT_EQ(grVidPicTarget[2].nPrimaryAudPtr, itemOf(q3));
  start(q4);
  play(300);
  EXPECT_EQ(aCue[q1].nCueState, PLAY) << diagnosis(q1);
  EXPECT_EQ(grVidPicTarget[2].nPrimaryAudPtr, itemOf(q1));
  EXPECT_EQ(aCue[q3].nCueState, showtest::DONE) << "the video shown meanwhile gives the screen back";
}

}  // namespace
