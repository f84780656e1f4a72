// A video stopped while the control thread's status check runs waits for
// that check, with the item marked busy; videos being primed show it in the
// status line while monitor windows are in use.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "VideoFixtures.h"
#include "VideoShowFixture.h"
#include "common/DisplayTexts.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "platform/video/JixVideo.h"
#include "playback/WorkerThreads.h"
#include "video/MonitorManager.h"
#include "video/VideoPlay.h"

namespace {

using showtest::PLAY;
using showtest::waitFor;

class VideoStopPrime : public showtest::VideoShowFixture {
protected:
  void TearDown() override {
    gbCueStatusChecksRunning = false;
    gbMonitorWindows = bMonitorWindows_;
    VideoShowFixture::TearDown();
  }
  // A 2 s flat video with a tone (Matroska, under a name the program takes
  // for a video).
  std::string video(const std::string& sName) {
    const std::string sPath = folder_ + sName;
    if (!videotest::runFfmpeg({"-f", "lavfi", "-i", "color=c=0x406080:s=64x48:r=25:d=2", "-f", "lavfi", "-i",
                               "sine=f=440:r=48000:d=2", "-ac", "2", "-c:v", "ffv1", "-c:a", "pcm_s16le", "-f",
                               "matroska", sPath}))
      return "";
    return sPath;
  }
  int itemOfCue(int q) const { return aSub[aCue[q].nFirstSubIndex].nFirstAudIndex; }
  // A video cue played on screen 2; its item, -1 when it does not play.
  int playingVideoItem() {
    const std::string sFile = video("stop.mov");
    if (sFile.empty()) return -1;
    const int q = addVideoCue("Q1", sFile);
    load();
    go();
    if (!reaches(q, PLAY, 2000)) {
      ADD_FAILURE() << diagnosis(q);
      return -1;
    }
    return videoItem();
  }
  const bool bMonitorWindows_ = gbMonitorWindows;
};

TEST_F(VideoStopPrime, AStopWaitsForARunningStatusCheckWithTheItemBusy) {
  const int k = playingVideoItem();
  ASSERT_GT(k, 0);
  const DWORD ch = static_cast<DWORD>(aAud[k].nPlayingVideoId);
  ASSERT_NE(ch, 0u);
  play(200);

  // The control thread is in its status check: the stop marks the item busy
  // and leaves the player alone until the check has ended.
  gbCueStatusChecksRunning = true;
  std::atomic<bool> bSawBusy{false}, bPlayerKeptMeanwhile{false};
  std::thread checker([&] {
    bSawBusy = waitFor([&] { return aAud[k].bStopInProgress.load(); }, 10);
    bPlayerKeptMeanwhile = xVideo_ChannelGetState(ch) != 0;
    gbCueStatusChecksRunning = false;
  });
  stopVideo(k, 2, 1, 1);
  checker.join();
  EXPECT_TRUE(bSawBusy) << "the item is busy while the stop waits";
  EXPECT_TRUE(bPlayerKeptMeanwhile) << "the player is not touched before the check ends";
  EXPECT_EQ(xVideo_ChannelGetState(ch), 0u) << "then it is freed";
  EXPECT_EQ(aAud[k].nMainVideoId, 0);
  EXPECT_EQ(aAud[k].nVidPicTarget, -1);
  EXPECT_FALSE(aAud[k].bStopInProgress) << "the busy mark is taken back";
}

TEST_F(VideoStopPrime, AStopGivesTheBusyMarkBackAsItFoundIt) {
  const int k = playingVideoItem();
  ASSERT_GT(k, 0);
  aAud[k].bStopInProgress = true;  // a stop of the media layer is under way
  stopVideo(k, 2, 1, 1);
  EXPECT_EQ(aAud[k].nMainVideoId, 0);
  EXPECT_TRUE(aAud[k].bStopInProgress);
}

TEST_F(VideoStopPrime, PrimingIsShownInTheStatusLineWhileMonitorWindowsAreInUse) {
  const std::string sA = video("first.mov"), sB = video("second.mov");
  ASSERT_FALSE(sA.empty());
  ASSERT_FALSE(sB.empty());
  const int q1 = addVideoCue("Q1", sA), q2 = addVideoCue("Q2", sB);
  load();
  gbMonitorWindows = true;
  const int k1 = itemOfCue(q1), k2 = itemOfCue(q2);
  ASSERT_TRUE(aAud[k1].bVideoPrimeReqd);
  ASSERT_TRUE(aAud[k2].bVideoPrimeReqd);
  WMN_setStatusField("", 0, 0);
  checkForPrimeVideoReqd();
  EXPECT_FALSE(aAud[k1].bVideoPrimeReqd) << "the first cue's video is primed first";
  EXPECT_TRUE(aAud[k2].bVideoPrimeReqd);
  EXPECT_EQ(gsStatusText, "Priming " + aAud[k1].sAudLabel + " first.mov");
  EXPECT_EQ(gnStatusKind, 3);
  checkForPrimeVideoReqd();
  EXPECT_FALSE(aAud[k2].bVideoPrimeReqd);
  EXPECT_FALSE(gbPrimeVideoReqd);
  EXPECT_EQ(gsStatusText, "") << "the note goes once nothing waits";
}

TEST_F(VideoStopPrime, PrimingShowsNothingWithoutMonitorWindows) {
  const std::string sA = video("first.mov"), sB = video("second.mov");
  ASSERT_FALSE(sA.empty());
  ASSERT_FALSE(sB.empty());
  const int q1 = addVideoCue("Q1", sA);
  addVideoCue("Q2", sB);
  load();
  gbMonitorWindows = false;
  WMN_setStatusField("", 0, 0);
  checkForPrimeVideoReqd();
  EXPECT_FALSE(aAud[itemOfCue(q1)].bVideoPrimeReqd);
  EXPECT_EQ(gsStatusText, "");
}

}  // namespace

namespace {

// While a video plays only the cue to go next is primed; the others wait,
// and so does the main loop's flag. A request naming no target is dropped.
TEST_F(VideoStopPrime, WhileAVideoPlaysOnlyTheNextCueIsPrimed) {
  const std::string sA = video("a.mov"), sB = video("b.mov"), sC = video("c.mov");
  ASSERT_FALSE(sA.empty() || sB.empty() || sC.empty());
  const int q1 = addVideoCue("Q1", sA), q2 = addVideoCue("Q2", sB), q3 = addVideoCue("Q3", sC);
  load();
  go();
  ASSERT_TRUE(reaches(q1, PLAY, 2000)) << diagnosis(q1);
  ASSERT_EQ(gnCueToGo, q2);
  const int k2 = itemOfCue(q2), k3 = itemOfCue(q3);
  for (const int k : {k2, k3}) {
    aAud[k].bVideoPrimeReqd = true;
    aAud[k].nVideoPrimeTarget = 2;
  }
  gbPrimeVideoReqd = true;
  checkForPrimeVideoReqd();
  checkForPrimeVideoReqd();
  EXPECT_FALSE(aAud[k2].bVideoPrimeReqd) << "the cue to go is primed";
  EXPECT_TRUE(aAud[k3].bVideoPrimeReqd) << "a later cue waits while a video plays";
  EXPECT_TRUE(gbPrimeVideoReqd);
  aAud[k3].bVideoPrimeReqd = false;

  for (const int t : {0, 10}) {
    aAud[k2].bVideoPrimeReqd = true;
    aAud[k2].nVideoPrimeTarget = t;
    gbPrimeVideoReqd = true;
    checkForPrimeVideoReqd();
    EXPECT_FALSE(aAud[k2].bVideoPrimeReqd) << "target " << t;
    EXPECT_FALSE(gbPrimeVideoReqd) << "target " << t;
  }
}

}  // namespace
