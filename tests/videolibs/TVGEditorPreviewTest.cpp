// A video item started from the editor with the TVideoGrabber library gets
// one player on the editor preview, opened once: the item keeps that
// player's slot and its video file number, and the player runs.
#include <gtest/gtest.h>

#include <string>

#include "PatternVideo.h"
#include "VideoShowFixture.h"
#include "audio/AudPlay.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/video/JixTVideoGrabber.h"
#include "startup/Prefs.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/mmedia2.h"

namespace {

class TVGEditorPreview : public showtest::VideoShowFixture {
protected:
  void SetUp() override {
    VideoShowFixture::SetUp();
    initTVG();
  }
  void TearDown() override {
    destroyAllTVGControls();
    VideoShowFixture::TearDown();
    grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_XVIDEO;
  }
  // The pool slots that hold the item for the target.
  int slotsHolding(int k, int t) const {
    int n = 0;
    for (int i = 0; i <= grTVG.nLastTVGIndex && i < static_cast<int>(gaTVG.size()); i++)
      if (gaTVG[static_cast<size_t>(i)].nAudPtr == k && gaTVG[static_cast<size_t>(i)].nVidPicTarget == t) n++;
    return n;
  }
  // Cue Q1 of the pattern video on the TVideoGrabber library, loaded, its
  // sub-cue marked as started from the editor; its cue and item.
  void loadEditorCue(int& q, int& k) {
    const std::string sVideo = patterntest::makePatternVideo(folder_, "pattern.mov");
    ASSERT_FALSE(sVideo.empty());
    grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_TVG;
    q = addVideoCue("Q1", sVideo);
    load();
    k = videoItem();
    ASSERT_GT(k, 0);
    aSub[aAud[k].nSubIndex].bStartedInEditor = true;
  }
};

TEST_F(TVGEditorPreview, TheItemKeepsItsPreviewSlotAndPlayerAndThePlayerRuns) {
  int q = 0, k = 0;
  ASSERT_NO_FATAL_FAILURE(loadEditorCue(q, k));
  ASSERT_LT(getTVGIndexForAud(k, 1), 0) << "no preview player before the start";

  const int nNextFileNo = grTVG.nNextVideoFileNo;
  playAud(k, 0, 0, -1, 0, 1);
  mainThreadTurn();
  EXPECT_EQ(grTVG.nNextVideoFileNo, nNextFileNo + 1) << "the file is opened once for the preview";

  const int slot = aAud[k].nPreviewTVGIndex;
  ASSERT_GE(slot, 0) << diagnosis(q);
  ASSERT_LE(slot, grTVG.nLastTVGIndex) << "the item holds a slot of the pool, not a file number";
  const tyTVGSlot& s = gaTVG[static_cast<size_t>(slot)];
  EXPECT_EQ(s.nAudPtr, k);
  EXPECT_EQ(s.nVidPicTarget, 1);
  EXPECT_EQ(slotsHolding(k, 1), 1) << "one preview player";
  EXPECT_GE(aAud[k].nPreviewVideoId, 5001) << "the item's preview player is a video file number";
  EXPECT_EQ(aAud[k].nPreviewVideoId, s.nVideoFileNo);
  EXPECT_EQ(_GetPlayerState(tvgHandle(slot)), 3) << "the preview plays";
}

// Closed while the preview shows it (paused, or its file replaced), the
// item gives the preview up: the preview no longer names it as what it
// shows, and what it showed is noted as the preview's previous item.
TEST_F(TVGEditorPreview, APreviewVideoClosedGivesThePreviewUp) {
  int q = 0, k = 0;
  ASSERT_NO_FATAL_FAILURE(loadEditorCue(q, k));
  playAud(k, 0, 0, -1, 0, 1);
  mainThreadTurn();
  ASSERT_EQ(grVidPicTarget[1].nPrimaryAudPtr, k) << diagnosis(q);
  closeVideo(k);
  EXPECT_EQ(grVidPicTarget[1].nPrimaryAudPtr, -1) << "the preview shows the closed item no more";
  EXPECT_EQ(grVidPicTarget[1].nPrevPrimaryAudPtr, k);
  EXPECT_EQ(aAud[k].nVidPicTarget, -1);
}

}  // namespace
