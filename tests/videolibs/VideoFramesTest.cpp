// Still frames of a video item for the editor, through each playback
// library, compared with the test pattern's frames as the ffmpeg tool
// decodes them; the file's attached picture as its thumbnail; an item's
// picture fitted into the editor's preview.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "AudioTestSupport.h"
#include "GuiEnv.h"
#include "PatternVideo.h"
#include "ShowFixture.h"
#include "VideoFixtures.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiVideoSink.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"
#include "ui/PreWindows.h"
#include "video/RotateImage.h"
#include "video/TVG.h"
#include "video/VideoPlay.h"
#include "video/XVideoSetup.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"
#include "windows/SubPanelVideo.h"

namespace {

using showtest::ShowFixture;
using showtest::tyItemSpec;

constexpr int kEditorWindow = 90;

class VideoFrames : public ShowFixture {
protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    setFileTypeList();
    addOutput("Front", "1-2");
    initTVG();  // as the media layer's start: the kit's lists
    sVideo_ = patterntest::makePatternVideo(folder_, "pattern.mov");
    ASSERT_FALSE(sVideo_.empty());
  }
  void TearDown() override {
    freeXVideo();
    destroyAllTVGControls();
    gWQA = tyWQAGadgets{};
    ShowFixture::TearDown();
    jixtest::stopGui();
    grVideoDriver.nVideoPlaybackLibrary = 2;
  }
  // A video item of the pattern clip, or of sFile.
  int addVideoItem(const std::string& sFile = "") {
    const int q = addCue("Q1");
    const int s = addSub(q, "A");
    aSub[s].nOutputScreen = 2;
    tyItemSpec spec;
    spec.sFile = sFile.empty() ? sVideo_ : sFile;
    const int k = addItem(s, spec);
    aAud[k].nFileFormat = 3;
    return k;
  }
  // The editor's hidden capture container and its preview, 320 x 180.
  void makeEditorGadgets() {
    ASSERT_TRUE(guiOpenWindow(kEditorWindow, 0, 0, 640, 400, "editor", GUI_WINDOW_INVISIBLE));
    ASSERT_TRUE(guiCreateContainer(5001, 0, 0, 320, 180, 0));
    ASSERT_TRUE(guiCreateCanvas(5002, 0, 0, 320, 180, 0));
    jixCloseGadgetList();
    ASSERT_TRUE(guiCreateContainer(5003, 330, 0, 100, 100, 0));
    jixCloseGadgetList();
    gWQA.cntPreview = 5001;
    gWQA.cvsPreview = 5002;
    gWQA.cntForCaptureFrame = 5003;
  }
  // The pattern frame an image shows (first..last considered), -1 none.
  int frameOfImage(int nImage, int first, int last, int nTurn = 0) {
    tyVideoFrame f;
    if (!patterntest::imageAsFrame(nImage, f)) return -1;
    std::vector<tyVideoFrame> refs = patterntest::patternFrames(sVideo_, f.width, f.height, first, last);
    if (nTurn)
      for (auto& r : refs) r = patterntest::turnedLeft(r, nTurn);
    return patterntest::closestFrame(f, refs, first);
  }
  std::string sVideo_;
};

struct tyGrabCase {
  const char* sName;
  int nLibrary;
  int nAskedMs;
  int nFrame;    // the pattern frame expected (± one)
  int nWidth, nHeight;
  int nTurn;     // the xVideo grab turns the picture 10 pixels left
};
void PrintTo(const tyGrabCase& c, std::ostream* os) { *os << c.sName; }

class FrameGrab : public VideoFrames, public ::testing::WithParamInterface<tyGrabCase> {};

TEST_P(FrameGrab, TheItemsFrameImageShowsThePatternAtTheTimeAsked) {
  const tyGrabCase& c = GetParam();
  grVideoDriver.nVideoPlaybackLibrary = c.nLibrary;
  const int k = addVideoItem();
  load();
  makeEditorGadgets();
  const int n = loadFrame2(k, c.nAskedMs, false);
  ASSERT_GT(n, 0);
  EXPECT_EQ(aAud[k].nLoadImageNo, n);
  EXPECT_EQ(guiImageWidth(n), c.nWidth);
  EXPECT_EQ(guiImageHeight(n), c.nHeight);
  EXPECT_FALSE(aAud[k].bFrameIsThumbnail);
  const int nShown = frameOfImage(n, c.nFrame - 3, c.nFrame + 3, c.nTurn);
  EXPECT_LE(std::abs(nShown - c.nFrame), 1) << "frame " << nShown << " for " << c.nAskedMs << " ms";
  // A second grab for the position preview leaves the first image alone.
  const int p = loadFrame2(k, c.nAskedMs + 400, true);
  EXPECT_EQ(aAud[k].nPosLoadImageNo, p);
  EXPECT_TRUE(guiIsImage(n));
  const int nPosShown = frameOfImage(p, c.nFrame + 7, c.nFrame + 13, c.nTurn);
  EXPECT_LE(std::abs(nPosShown - (c.nFrame + 10)), 1) << "frame " << nPosShown << " for the position preview";
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, FrameGrab,
    ::testing::Values(tyGrabCase{"XVideoAtOneSecond", JIX_VPL_XVIDEO, 1000, 25, 1280, 720, 10},
                      tyGrabCase{"XVideoTimeZeroIs250", JIX_VPL_XVIDEO, 0, 6, 1280, 720, 10},
                      tyGrabCase{"TVideoGrabberAtOneSecond", JIX_VPL_TVG, 1000, 25, 320, 180, 0},
                      tyGrabCase{"DirectShowAtOneSecond", JIX_VPL_DSHOW, 1000, 25, 1280, 720, 0}),
    [](const ::testing::TestParamInfo<tyGrabCase>& i) { return std::string(i.param.sName); });

// The editor grabs the frames of one video item after another: each grab
// gives its capture control back when done, so the next item's grab takes
// the same control rather than making one more for every item shown.
TEST_F(VideoFrames, TheTVideoGrabberGrabsOfSeveralItemsShareOneCaptureControl) {
  grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_TVG;
  std::vector<int> items;
  for (int i = 0; i < 3; i++) {
    const int s = addSub(addCue("V" + std::to_string(i + 1)), "A");
    aSub[s].nOutputScreen = 2;
    tyItemSpec spec;
    spec.sFile = sVideo_;
    items.push_back(addItem(s, spec));
    aAud[items.back()].nFileFormat = 3;
  }
  load();
  makeEditorGadgets();
  auto captureSlots = [] {
    int n = 0;
    for (int i = 0; i <= grTVG.nLastTVGIndex; i++)
      if (gaTVG[static_cast<size_t>(i)].nVidPicTarget == -3) n++;
    return n;
  };
  for (const int k : items) {
    SCOPED_TRACE(aAud[k].sCue);
    ASSERT_LT(aAud[k].nAudState, JIX_CUE_STATE_FADING_IN) << "the item waits, as in the editor";
    ASSERT_GT(loadFrame2(k, 1000, false), 0);
    EXPECT_EQ(captureSlots(), 1) << "one capture control serves every grab";
  }
  for (int i = 0; i <= grTVG.nLastTVGIndex; i++) {
    const tyTVGSlot& t = gaTVG[static_cast<size_t>(i)];
    if (t.nVidPicTarget == -3) {
      EXPECT_EQ(t.nAudPtr, -1) << "the capture control is free after its grab";
    }
  }
}

TEST_F(VideoFrames, TheTVideoGrabberGrabNeedsTheEditorsContainers) {
  grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_TVG;
  const int k = addVideoItem();
  load();
  EXPECT_EQ(loadFrame2(k, 1000, false), 0);
  EXPECT_EQ(aAud[k].nLoadImageNo, 0);
}

TEST_F(VideoFrames, AShellThumbnailIsTheFilesAttachedPicture) {
  const std::string sCover = videotest::fixture("cover.m4a");
  ASSERT_FALSE(sCover.empty());
  const int n = GetShellThumbnail(sCover, -1, 16, 16, 24);
  ASSERT_GT(n, 0);
  tyVideoFrame f;
  ASSERT_TRUE(patterntest::imageAsFrame(n, f));
  EXPECT_EQ(f.width, 16);
  EXPECT_GT(f.rgba[0], 200) << "the cover is red";
  EXPECT_LT(f.rgba[1], 60);
  EXPECT_EQ(GetShellThumbnail(sVideo_, -1, 16, 16, 24), 0) << "a file without a picture has no thumbnail";
}

TEST_F(VideoFrames, APictureIsFittedWholeAndCentredInThePreview) {
  int x = 0, y = 0, w = 0, h = 0;
  fitFrameInCanvas(800, 600, 400, 400, x, y, w, h);
  EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({0, 50, 400, 300}));

  const int k = addVideoItem();
  load();
  ASSERT_TRUE(guiOpenWindow(kEditorWindow, 0, 0, 500, 500, "editor", GUI_WINDOW_INVISIBLE));
  ASSERT_TRUE(guiCreateCanvas(5010, 0, 0, 400, 400, 0));
  gWQA.cvsPreview = 5010;
  const int nImage = jixCreateImage(800, 600, 24);
  ASSERT_TRUE(guiStartDrawingImage(nImage));
  guiBox(0, 0, 800, 600, 0x0000FF);  // red
  guiStopDrawing();
  aAud[k].nPreviewImageNo = nImage;
  showFrame(k, 1);
  tyVideoFrame f;
  ASSERT_TRUE(guiCanvasShownFrame(5010, f));
  auto red = [&](int px, int py) {
    const uint8_t* p = &f.rgba[(static_cast<size_t>(py) * f.width + px) * 4];
    return p[0] > 200 && p[1] < 60 && p[2] < 60;
  };
  EXPECT_FALSE(red(200, 25)) << "black above the picture";
  EXPECT_TRUE(red(200, 52));
  EXPECT_TRUE(red(200, 347));
  EXPECT_FALSE(red(200, 375)) << "black below the picture";
  EXPECT_TRUE(red(1, 200));
  EXPECT_TRUE(red(398, 200));
}

// The timeline's frames (target 0) are grabbed for its current canvas.
TEST_F(VideoFrames, ADirectShowFrameForTheTimelineTakesTheTimelinesCanvas) {
  grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_DSHOW;
  const int k = addVideoItem();
  load();
  makeEditorGadgets();
  ASSERT_TRUE(guiCreateCanvas(5004, 0, 200, 64, 36, 0));
  gWQA.cvsTimeLine = 5004;
  const int n = loadFrame(k, 1000, 0, false);
  ASSERT_GT(n, 0);
  const tyVidPicTarget& r = grVidPicTarget[0];
  EXPECT_EQ(r.nMainCanvasNo, 5004);
  EXPECT_EQ(r.nCanvasWidth, 64);
  EXPECT_EQ(r.nCanvasHeight, 36);
  EXPECT_EQ(r.nFrameMovieNo, 0) << "the frame movie is freed";
  EXPECT_LE(std::abs(frameOfImage(n, 22, 28) - 25), 1);
  condFreeImage(n);
}

// A clip red in its top half and blue below: a video item's still, as the
// editor draws it (the picture after its turn and flips), stands the right
// way up through every library. A clip that gives only white frames shows
// the file's own picture instead, the right way up too.
struct tyUprightCase {
  const char* sName;
  int nLibrary;
  bool bWhiteWithCover;
};
void PrintTo(const tyUprightCase& c, std::ostream* os) { *os << c.sName; }

class StillUpright : public VideoFrames, public ::testing::WithParamInterface<tyUprightCase> {
protected:
  std::string makeClip(bool bWhiteWithCover) {
    const std::string sHalves = "color=c=blue:s=64x48:r=25:d=2,drawbox=x=0:y=0:w=64:h=24:color=red:t=fill";
    const std::string sClip = folder_ + (bWhiteWithCover ? "white.mp4" : "halves.mp4");
    const bool bMade =
        bWhiteWithCover
            ? audiotest::runFfmpeg({"-f", "lavfi", "-i", "color=c=white:s=320x240:r=25:d=2", "-f", "lavfi", "-i",
                                    sHalves, "-map", "0", "-map", "1", "-frames:v:1", "1", "-c:v:0", "libx264",
                                    "-pix_fmt:v:0", "yuvj444p", "-g", "1", "-c:v:1", "png", "-disposition:v:1",
                                    "attached_pic", sClip})
            : audiotest::runFfmpeg({"-f", "lavfi", "-i", sHalves, "-g", "1", "-pix_fmt", "yuv420p", sClip});
    return bMade ? sClip : "";
  }
};

TEST_P(StillUpright, AVideosStillStandsTheRightWayUp) {
  const tyUprightCase& c = GetParam();
  grVideoDriver.nVideoPlaybackLibrary = c.nLibrary;
  const std::string sClip = makeClip(c.bWhiteWithCover);
  ASSERT_FALSE(sClip.empty());
  const int k = addVideoItem(sClip);
  load();
  makeEditorGadgets();
  ASSERT_TRUE(loadImageIfReqd2(k));
  EXPECT_EQ(aAud[k].bFrameIsThumbnail, c.bWhiteWithCover);
  tyVideoFrame f;
  ASSERT_TRUE(patterntest::imageAsFrame(aAud[k].nRotatedImageNo, f));
  auto colourAt = [&](int nEighth) {
    const uint8_t* p = &f.rgba[(static_cast<size_t>(f.height * nEighth / 8) * f.width + f.width / 2) * 4];
    if (p[0] > 200 && p[1] < 60 && p[2] < 60) return 'r';
    if (p[0] < 60 && p[1] < 60 && p[2] > 200) return 'b';
    return '?';
  };
  EXPECT_EQ(std::string({colourAt(1), colourAt(7)}), "rb") << "top and bottom of the still";
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, StillUpright,
    ::testing::Values(tyUprightCase{"XVideo", JIX_VPL_XVIDEO, false},
                      tyUprightCase{"XVideoWhiteFramesShowTheFilesPicture", JIX_VPL_XVIDEO, true},
                      tyUprightCase{"DirectShow", JIX_VPL_DSHOW, false},
                      tyUprightCase{"TVideoGrabber", JIX_VPL_TVG, false}),
    [](const ::testing::TestParamInfo<tyUprightCase>& i) { return std::string(i.param.sName); });

// The mark that the item's still is the file's own picture tells of the
// still at the item's start, which the timeline and the preview show: a
// grab for the position preview, whatever it finds, leaves it as it is.
TEST_F(VideoFrames, APositionPreviewGrabLeavesTheStartStillsMarkAlone) {
  const std::string sClip = folder_ + "white-then-blue.mp4";
  ASSERT_TRUE(audiotest::runFfmpeg(
      {"-f", "lavfi", "-i", "color=c=white:s=320x240:r=25:d=1", "-f", "lavfi", "-i",
       "color=c=blue:s=320x240:r=25:d=1", "-f", "lavfi", "-i", "color=c=red:s=64x48:r=25:d=1", "-filter_complex",
       "[0:v][1:v]concat=n=2:v=1[v]", "-map", "[v]", "-map", "2", "-frames:v:1", "1", "-c:v:0", "libx264",
       "-pix_fmt:v:0", "yuvj444p", "-g", "1", "-c:v:1", "png", "-disposition:v:1", "attached_pic", sClip}));
  grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_XVIDEO;
  const int k = addVideoItem(sClip);
  load();
  makeEditorGadgets();
  ASSERT_TRUE(loadImageIfReqd2(k));
  ASSERT_TRUE(aAud[k].bFrameIsThumbnail) << "a white start shows the file's own picture";
  ASSERT_TRUE(loadPosImageIfReqd(k, 1500));
  ASSERT_GT(aAud[k].nPosLoadImageNo, 0);
  EXPECT_TRUE(aAud[k].bFrameIsThumbnail) << "the start's still is still the file's own picture";
}

// The close-down list of images never freed tells by its site which code
// made each: a frame for the position preview and an item's own frame
// through each player, the movie's work frame and a file's own picture.
TEST_F(VideoFrames, EveryImageMadeIsLoggedUnderTheSiteThatMadeIt) {
  auto siteOf = [](int nImage, const std::string& sLabel) {
    for (int n = gnImageLogCount; n >= 1; n--) {
      const tyImageLogEntry& e = gaImageLog[static_cast<size_t>(n)];
      if (e.nImageNo == nImage && e.sLabel == sLabel && e.qFreed == 0) return e.nCreationSite;
    }
    return -1;
  };
  const int k = addVideoItem();
  load();
  makeEditorGadgets();
  struct tyCase {
    const char* sName;
    int nLibrary, nLoadSite, nPosSite;
  };
  for (const tyCase& c : {tyCase{"xVideo", JIX_VPL_XVIDEO, 1042, 1041},
                          tyCase{"TVideoGrabber", JIX_VPL_TVG, 1044, 1043},
                          tyCase{"DirectShow", JIX_VPL_DSHOW, 1044, 1043}}) {
    grVideoDriver.nVideoPlaybackLibrary = c.nLibrary;
    const int n = loadFrame2(k, 1000, false);
    ASSERT_GT(n, 0) << c.sName;
    EXPECT_EQ(siteOf(n, "\\nLoadImageNo"), c.nLoadSite) << c.sName;
    const int p = loadFrame2(k, 1400, true);
    ASSERT_GT(p, 0) << c.sName;
    EXPECT_EQ(siteOf(p, "\\nPosLoadImageNo"), c.nPosSite) << c.sName;
  }
  bool bMovieFrame = false;
  for (int n = 1; n <= gnImageLogCount; n++) {
    const tyImageLogEntry& e = gaImageLog[static_cast<size_t>(n)];
    if (e.sLabel != "movie frame") continue;
    bMovieFrame = true;
    EXPECT_EQ(e.nCreationSite, 135);
  }
  EXPECT_TRUE(bMovieFrame) << "the DirectShow grab made its work frame";
  const int t = GetShellThumbnail(videotest::fixture("cover.m4a"), -1, 16, 16, 24);
  ASSERT_GT(t, 0);
  EXPECT_EQ(siteOf(t, "thumbnail image"), 3);
  condFreeImage(t);
}

}  // namespace
