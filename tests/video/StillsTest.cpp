// Still pictures: JPEG, PNG and JPEG 2000 files load, turn, flip and fit
// into their target's work image; fitted pictures are shared and freed, and
// the image log records both.
#include <gtest/gtest.h>
#include <fstream>

#include <clocale>
#include <cstdlib>
#include <vector>

#include "VidPicFixture.h"
#include "editor/CueEditor.h"
#include "common/DisplayTexts.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "ui/PreWindows.h"
#include "startup/Prefs.h"
#include "startup/StartUp.h"
#include "video/RotateImage.h"
#include "video/TVG.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"
#include "windows/SubPanelVideo.h"

using namespace vidpictest;

namespace {

class Stills : public VidPicFixture {
 protected:
  // Screen 2 is 400 x 200: a 200 x 100 picture fills it exactly.
  void SetUp() override {
    VidPicFixture::SetUp();
    setScreens({{0, 0, 1920, 1080}, {1920, 0, 400, 200}});
  }
  int pictureItem(const std::string& sFile, int nRotate = 0, int nFlip = 0) {
    const int a = addItem(addSub(addCue("Q" + std::to_string(gnLastCue + 1)), 2), sFile);
    aAud[a].nRotate = nRotate, aAud[a].nFlip = nFlip;
    return a;
  }
};

struct TurnCase {
  int nRotate, nFlip;
  int nRotW, nRotH;                // the turned picture
  int tl, tr, bl, br;              // its corner colours
  tyArea rOnCanvas;                // where it lands on the 400 x 200 canvas
};

void expectCorners(int nImage, const tyArea& r, const int (&c)[4], int nTol, const std::string& sWhat) {
  const int m = 6;  // clear of the quadrant edges and of JPEG's blur
  EXPECT_TRUE(nearColour(imagePixel(nImage, r.x + m, r.y + m), c[0], nTol))
      << sWhat << " top left " << colourText(imagePixel(nImage, r.x + m, r.y + m));
  EXPECT_TRUE(nearColour(imagePixel(nImage, r.x + r.w - 1 - m, r.y + m), c[1], nTol)) << sWhat << " top right";
  EXPECT_TRUE(nearColour(imagePixel(nImage, r.x + m, r.y + r.h - 1 - m), c[2], nTol)) << sWhat << " bottom left";
  EXPECT_TRUE(nearColour(imagePixel(nImage, r.x + r.w - 1 - m, r.y + r.h - 1 - m), c[3], nTol))
      << sWhat << " bottom right";
}

TEST_F(Stills, TurnsFlipsAndFitsThePicture) {
  const std::string sPng = writeQuadrants("quad.png", 200, 100);
  const TurnCase aCases[] = {
      {0, 0, 200, 100, kRed, kGreen, kBlue, kWhite, {0, 0, 400, 200}},
      {90, 0, 100, 200, kBlue, kRed, kWhite, kGreen, {150, 0, 100, 200}},
      {-270, 0, 100, 200, kBlue, kRed, kWhite, kGreen, {150, 0, 100, 200}},
      {180, 0, 200, 100, kWhite, kBlue, kGreen, kRed, {0, 0, 400, 200}},
      {270, 0, 100, 200, kGreen, kWhite, kRed, kBlue, {150, 0, 100, 200}},
      {0, 1, 200, 100, kGreen, kRed, kWhite, kBlue, {0, 0, 400, 200}},
      {0, 2, 200, 100, kBlue, kWhite, kRed, kGreen, {0, 0, 400, 200}},
      {0, 3, 200, 100, kWhite, kBlue, kGreen, kRed, {0, 0, 400, 200}},
      {90, 1, 100, 200, kRed, kBlue, kGreen, kWhite, {150, 0, 100, 200}},
  };
  for (const TurnCase& c : aCases) {
    const std::string sWhat = "rotate " + std::to_string(c.nRotate) + " flip " + std::to_string(c.nFlip);
    const int a = pictureItem(sPng, c.nRotate, c.nFlip);
    ASSERT_EQ(loadAndFitAPicture2(a, 2), 1) << sWhat;
    const tyAud& r = aAud[a];
    EXPECT_EQ(guiImageWidth(r.nRotatedImageNo), c.nRotW) << sWhat;
    EXPECT_EQ(guiImageHeight(r.nRotatedImageNo), c.nRotH) << sWhat;
    EXPECT_EQ(r.nSourceWidth, c.nRotW) << sWhat;
    EXPECT_EQ(r.nSourceHeight, c.nRotH) << sWhat;
    EXPECT_EQ(r.sFileInfo, "PNG " + std::to_string(c.nRotW) + "x" + std::to_string(c.nRotH));
    if (c.nRotate == 0 && c.nFlip == 0) {
      EXPECT_EQ(r.nRotatedImageNo, r.nLoadImageNo) << "nothing to turn: no copy";
    }
    ASSERT_TRUE(guiIsImage(r.nMainImageNo)) << sWhat;
    EXPECT_EQ(guiImageWidth(r.nMainImageNo), 400);
    EXPECT_EQ(guiImageHeight(r.nMainImageNo), 200);
    const int aCorners[4] = {c.tl, c.tr, c.bl, c.br};
    expectCorners(r.nMainImageNo, c.rOnCanvas, aCorners, 8, sWhat);
    if (c.rOnCanvas.x > 0) {
      EXPECT_EQ(imagePixel(r.nMainImageNo, 10, 100), kBlack) << sWhat << ": pillar-boxed in black";
      EXPECT_EQ(imagePixel(r.nMainImageNo, 390, 100), kBlack) << sWhat;
    }
    if (c.nRotate == 90 && c.nFlip == 1) guiSaveImage(r.nMainImageNo, artefact("still-rotate90-mirror.png"));
  }
  EXPECT_EQ(RotateImage(aAud[1].nLoadImageNo, 45), 0) << "only quarter turns";
}

TEST_F(Stills, JpegAndJpeg2000LoadAndTurnLikePng) {
  const std::string aFiles[] = {writeQuadrants("quad.jpg", 200, 100), writeQuadrants("quad.jp2", 200, 100),
                                writeQuadrants("quad.png", 200, 100)};
  const char* aExt[] = {"JPG", "JP2", "PNG"};
  for (int n = 0; n < 3; n++) {
    for (int nRotate : {0, 90}) {
      const int a = pictureItem(aFiles[n], nRotate);
      ASSERT_EQ(loadAndFitAPicture2(a, 2), 1) << aFiles[n];
      const tyAud& r = aAud[a];
      const tyArea rect = nRotate ? tyArea{150, 0, 100, 200} : tyArea{0, 0, 400, 200};
      const int aCorners[4] = {nRotate ? kBlue : kRed, nRotate ? kRed : kGreen, nRotate ? kWhite : kBlue,
                               nRotate ? kGreen : kWhite};
      expectCorners(r.nMainImageNo, rect, aCorners, 48, aFiles[n] + " rotate " + std::to_string(nRotate));
      EXPECT_EQ(r.sFileInfo.substr(0, 3), aExt[n]);
      if (nRotate) guiSaveImage(r.nMainImageNo, artefact(std::string("still-") + aExt[n] + "-rotate90.png"));
    }
  }
}

TEST_F(Stills, FittedPicturesAreSharedAndFreedThroughTheirUseCount) {
  const std::string sPng = writeQuadrants("shared.png", 200, 100);
  const int a1 = pictureItem(sPng), a2 = pictureItem(sPng);
  ASSERT_EQ(loadAndFitAPicture2(a1, 2), 1);
  ASSERT_EQ(loadAndFitAPicture2(a2, 2), 1);
  const int nShared = aAud[a1].nMainImageNo;
  EXPECT_EQ(aAud[a2].nMainImageNo, nShared) << "same file and geometry on the same canvas: one picture";
  ASSERT_GE(aAud[a2].nImageCachePtr, 0);
  EXPECT_EQ(gaImageCache[static_cast<size_t>(aAud[a2].nImageCachePtr)].nUseCount, 2);
  // Another size makes a picture of its own.
  const int a3 = pictureItem(sPng);
  aAud[a3].nSize = 250;
  ASSERT_EQ(loadAndFitAPicture2(a3, 2), 1);
  EXPECT_NE(aAud[a3].nMainImageNo, nShared);
  freeAudImages(a1);
  EXPECT_TRUE(guiIsImage(nShared)) << "still used by the other item";
  EXPECT_EQ(gaImageCache[static_cast<size_t>(aAud[a2].nImageCachePtr)].nUseCount, 1);
  freeAudImages(a2);
  EXPECT_FALSE(guiIsImage(nShared)) << "the last user lets it go";
  // The image log saw the fitted picture made and freed.
  int nMade = 0;
  for (int n = 1; n <= gnImageLogCount; n++) {
    const tyImageLogEntry& e = gaImageLog[static_cast<size_t>(n)];
    if (e.nImageNo != nShared || e.nCreationSite != 101) continue;
    nMade++;
    EXPECT_EQ(e.sLabel, "\\nMainImageNo");
    EXPECT_EQ(e.nVidPicTarget, 2);
    EXPECT_EQ(e.nImageId, nShared);
    EXPECT_GT(e.qFreed, 0) << "its free is logged";
    EXPECT_EQ(e.nFreeSite, 99);
  }
  EXPECT_EQ(nMade, 1);
  bool bListed = false;
  for (const std::string& s : listImageLog())
    if (s.find("\\nVidPicTarget=F2") != std::string::npos && s.find(") FREE") != std::string::npos &&
        s.find("\\nMainImageNo") != std::string::npos)
      bListed = true;
  EXPECT_TRUE(bListed) << "the listing names the freed screen picture";
}

TEST_F(Stills, ARefitLetsTheOldPictureGo) {
  const int a = pictureItem(writeQuadrants("refit.png", 200, 100));
  ASSERT_EQ(loadAndFitAPicture2(a, 2), 1);
  const int nFirst = aAud[a].nMainImageNo;
  ASSERT_EQ(loadAndFitAPicture2(a, 2), 1) << "a second open of the same item";
  EXPECT_FALSE(guiIsImage(nFirst)) << "its earlier picture is not kept beside the new one";
  ASSERT_GE(aAud[a].nImageCachePtr, 0);
  EXPECT_EQ(gaImageCache[static_cast<size_t>(aAud[a].nImageCachePtr)].nUseCount, 1) << "one item, one use";
  aAud[a].nSize = 100;
  aAud[a].bRefitReqd = true;
  ASSERT_EQ(loadAndFitAPicture2(a, 2), 1);
  const int nSecond = aAud[a].nMainImageNo;
  EXPECT_TRUE(guiIsImage(nSecond));
  EXPECT_EQ(gnImageCacheLast, 0) << "the freed entry is taken again";
  freeAudImages(a);
  EXPECT_FALSE(guiIsImage(nSecond)) << "and the last one with the item";
}

// Turning in several steps hands the editor each replaced number, never the
// cleared slot of a released step: with the editor's pictures not made yet
// (a show run without the editor), none of them may take the item's picture.
TEST_F(Stills, ATurnInSeveralStepsLeavesTheEditorPicturesAlone) {
  // The state of a run whose editor has not made its pictures, whatever an
  // earlier test in this process left.
  const int nPreview = gWQA.imgPreview, nFrame = gWQA.imgFrame;
  gWQA.imgPreview = gWQA.imgFrame = 0;
  const std::string sPng = writeQuadrants("steps.png", 200, 100);
  const struct {
    int nRotate, nFlip;
  } aCases[] = {{90, 1}, {0, 3}, {180, 3}, {270, 2}};
  for (const auto& c : aCases) {
    const std::string sWhat = "rotate " + std::to_string(c.nRotate) + " flip " + std::to_string(c.nFlip);
    const int a = pictureItem(sPng, c.nRotate, c.nFlip);
    ASSERT_EQ(loadImageIfReqd2(a), 1) << sWhat;
    EXPECT_TRUE(guiIsImage(aAud[a].nRotatedImageNo)) << sWhat;
    EXPECT_EQ(gWQA.imgPreview, 0) << sWhat;
    EXPECT_EQ(gWQA.imgFrame, 0) << sWhat;
  }
  gWQA.imgPreview = nPreview, gWQA.imgFrame = nFrame;
}

TEST_F(Stills, ThePositioningPreviewHasItsOwnTurnedPicture) {
  const int a = pictureItem(writeQuadrants("pos.png", 200, 100), 90);
  ASSERT_EQ(loadPosImageIfReqd(a, 0), 1);
  const int nFirst = aAud[a].nPosLoadImageNo;
  EXPECT_EQ(guiImageWidth(aAud[a].nPosRotatedImageNo), 100);
  EXPECT_EQ(guiImageHeight(aAud[a].nPosRotatedImageNo), 200);
  EXPECT_EQ(aAud[a].nLoadImageNo, 0) << "the item's own pair is untouched";
  ASSERT_EQ(loadPosImageIfReqd(a, 0), 1);
  EXPECT_EQ(aAud[a].nPosLoadImageNo, nFirst) << "the same position: loaded once";
  ASSERT_EQ(loadPosImageIfReqd(a, 500), 1);
  EXPECT_FALSE(guiIsImage(nFirst)) << "another position loads again and lets the old one go";
  EXPECT_TRUE(guiIsImage(aAud[a].nPosLoadImageNo));
}

TEST_F(Stills, ClosingAPictureFreesItsImagesAndUnloadsIt) {
  const int a = pictureItem(writeQuadrants("close.png", 200, 100), 180);
  ASSERT_EQ(loadAndFitAPicture2(a, 2), 1);
  const int nLoad = aAud[a].nLoadImageNo, nTurned = aAud[a].nRotatedImageNo, nFitted = aAud[a].nMainImageNo;
  aAud[a].nAudState = JIX_CUE_STATE_READY;
  aAud[a].nFileState = 1;
  closePicture(a);
  EXPECT_EQ(aAud[a].nAudState, JIX_CUE_STATE_NOT_LOADED);
  EXPECT_EQ(aAud[a].nFileState, 0);
  for (int n : {nLoad, nTurned, nFitted}) EXPECT_FALSE(guiIsImage(n)) << n;
  EXPECT_EQ(aAud[a].nMainImageNo, 0);
  EXPECT_EQ(aAud[a].nRotatedImageNo, 0);
}

TEST_F(Stills, ImageLogGrowsAndMarksTheOpenEntry) {
  const int nBefore = gnImageLogCount;
  const int n = jixCreateImage(4, 4, 24);
  logCreateImage(185, n, -1, -1, "first");
  logFreeImage(99, n);
  logCreateImage(185, n, -1, -1, "second");  // the number made again
  logFreeImage(90, n);
  EXPECT_EQ(gaImageLog[static_cast<size_t>(nBefore + 1)].nFreeSite, 99);
  EXPECT_EQ(gaImageLog[static_cast<size_t>(nBefore + 2)].nFreeSite, 90) << "the second free marks the second entry";
  logCreateImage(3, 999999, -1, -1, "");
  EXPECT_EQ(gaImageLog[static_cast<size_t>(gnImageLogCount)].nImageId, 0) << "not an image: no handle";
  const int nCount = gnImageLogCount;
  logFreeImage(99, 888888);  // never logged: nothing changes
  EXPECT_EQ(gnImageLogCount, nCount);
  while (gnImageLogCount < static_cast<int>(gaImageLog.size()) - 1) logCreateImage(3, 0, -1, -1, "");
  const size_t nSize = gaImageLog.size();
  logCreateImage(3, 0, -1, -1, "");
  EXPECT_EQ(gaImageLog.size(), static_cast<size_t>(gnImageLogCount + 101)) << "grown by a hundred spare entries";
  EXPECT_GT(gaImageLog.size(), nSize);
  EXPECT_EQ(gaImageLog[static_cast<size_t>(nBefore + 1)].sLabel, "first") << "earlier entries kept";
  guiFreeImage(n);
}

// The close-down listing: the freed images first, then those never freed,
// each line with its index, site ids, target and label where it has them.
TEST_F(Stills, ImageLogListsTheFreedBeforeTheOthers) {
  const int nBefore = gnImageLogCount;
  const int nKept = jixCreateImage(4, 4, 24), nFreed = jixCreateImage(4, 4, 24);
  logCreateImage(185, nKept, -1, 3, "kept");
  logCreateImage(101, nFreed, -1, -1, "");
  condFreeImage(nFreed);
  const std::vector<std::string> aLines = listImageLog();
  auto lineOf = [&](int nIndex) {
    const std::string sHead = "\\nImageNo(" + std::to_string(nIndex) + ")=";
    for (size_t i = 0; i < aLines.size(); i++)
      if (aLines[i].rfind(sHead, 0) == 0) return static_cast<int>(i);
    return -1;
  };
  const int iKept = lineOf(nBefore + 1), iFreed = lineOf(nBefore + 2);
  ASSERT_GE(iKept, 0);
  ASSERT_GE(iFreed, 0);
  EXPECT_LT(iFreed, iKept) << "freed entries are listed first";
  const std::string& sKept = aLines[static_cast<size_t>(iKept)];
  const std::string& sFreed = aLines[static_cast<size_t>(iFreed)];
  EXPECT_NE(sKept.find(", \\nImageId=" + std::to_string(nKept) + ", \\qCreated="), std::string::npos) << sKept;
  EXPECT_NE(sKept.find("(185), \\nVidPicTarget=F3, IsImage()=#True, kept"), std::string::npos) << sKept;
  EXPECT_EQ(sKept.find("FREE"), std::string::npos) << sKept;
  EXPECT_EQ(sKept.find("nAudPtr"), std::string::npos) << "no item: " << sKept;
  EXPECT_NE(sFreed.find("(101), \\qFreed="), std::string::npos) << sFreed;
  const std::string sTail = "(99) FREE, IsImage()=#False";
  ASSERT_GE(sFreed.size(), sTail.size());
  EXPECT_EQ(sFreed.substr(sFreed.size() - sTail.size()), sTail) << "no label: " << sFreed;
  guiFreeImage(nKept);
}

TEST_F(Stills, PictureFactsForTheFileInformation) {
  const std::string sPng = writeQuadrants("Poster.PNG", 80, 60);
  EXPECT_EQ(getPictureInfo(sPng, -1), "png 80x60");
  EXPECT_EQ(getPictureInfo(mDir + "/Missing.PNG", -1), "png");
  const tyImageLogEntry& e = gaImageLog[static_cast<size_t>(gnImageLogCount)];
  EXPECT_EQ(e.nCreationSite, 50) << "the size is read from a picture made for it";
  EXPECT_EQ(e.nFreeSite, 50) << "and freed at once";
  EXPECT_GT(e.qFreed, 0);
  openMediaInfoLib();
  ASSERT_TRUE(getVideoInfo(sPng, true));
  if (gnMediaInfoLib) {
    EXPECT_EQ(grVideoInfo.nWidth, 80) << "a still has its size in the image stream";
    EXPECT_EQ(grVideoInfo.nHeight, 60);
    EXPECT_EQ(grVideoInfo.sInfo, "PNG 80x60");
  }
  EXPECT_EQ(grVideoInfo.sTitle, "Poster");
  EXPECT_FALSE(getVideoInfo(mDir + "/gone.mp4", false)) << "a missing file";
  EXPECT_TRUE(grVideoInfo.sFileName.empty());
}

// A picture that will not load makes room by closing ready picture cues, but
// never the item's own cue, the cue to go next or the cue right after it,
// whatever that one's start and the production's run mode.
struct FreeRoomCase {
  const char* sWhat;
  int nRunMode;
  int nCue4Activation;
  bool bEditorOpen;
  int nMax;
  std::vector<int> aClosed;  // the cues closed, of Q1..Q6 (Q1 the item's own, Q3 to go)
};

TEST_F(Stills, MakingRoomForAPictureKeepsTheCueToGoAndTheOneAfterIt) {
  const std::string sPng = writeQuadrants("room.png", 20, 10);
  const FreeRoomCase aCases[] = {
      {"linear, all manual", 0, JIX_ACT_MAN, false, 10, {2, 5, 6}},
      {"the cue after the cue to go starts by itself", 0, JIX_ACT_AUTO, false, 10, {2, 5, 6}},
      {"a non-linear production", 1, JIX_ACT_MAN, false, 10, {2, 5, 6}},
      {"at most two, from the last", 0, JIX_ACT_MAN, false, 2, {5, 6}},
      {"at most two, from the first while the editor is open", 0, JIX_ACT_MAN, true, 2, {2, 5}},
  };
  const int nRunMode = grProd.nRunMode, nCueToGo = gnCueToGo;
  const bool bEditorOpen = gbEditorOpen;
  for (const FreeRoomCase& c : aCases) {
    resetShow();
    int nOwn = -1;
    for (int n = 1; n <= 6; n++) {
      const int a = pictureItem(sPng);
      if (n == 1) nOwn = a;
      tyCue& q = aCue[aAud[a].nCueIndex];
      q.nCueState = aSub[aAud[a].nSubIndex].nSubState = JIX_CUE_STATE_READY;
      q.nActivationMethod = q.nActivationMethodReqd = n == 4 ? c.nCue4Activation : JIX_ACT_MAN;
    }
    grProd.nRunMode = c.nRunMode;
    gnCueToGo = 3;
    gbEditorOpen = c.bEditorOpen;
    EXPECT_EQ(freeSomeImages(nOwn, c.nMax), static_cast<int>(c.aClosed.size())) << c.sWhat;
    std::vector<int> aClosed;
    for (int q = 1; q <= 6; q++)
      if (aCue[q].nCueState != JIX_CUE_STATE_READY) aClosed.push_back(q);
    EXPECT_EQ(aClosed, c.aClosed) << c.sWhat;
  }
  // A damaged picture file is where a load fails although the file is there.
  resetShow();
  grProd.nRunMode = 0;
  gbEditorOpen = false;
  const int nDamaged = pictureItem(writeBytes("damaged.png", "not a picture at all"));
  for (int n = 2; n <= 4; n++) {
    tyCue& q = aCue[aAud[pictureItem(sPng)].nCueIndex];
    q.nCueState = aSub[q.nFirstSubIndex].nSubState = JIX_CUE_STATE_READY;
  }
  gnCueToGo = 3;
  EXPECT_EQ(loadAndFitAPicture2(nDamaged, 2), 0);
  EXPECT_NE(aCue[2].nCueState, JIX_CUE_STATE_READY) << "room was made";
  EXPECT_EQ(aCue[3].nCueState, JIX_CUE_STATE_READY) << "the cue to go";
  EXPECT_EQ(aCue[4].nCueState, JIX_CUE_STATE_READY) << "the cue after it";
  grProd.nRunMode = nRunMode, gnCueToGo = nCueToGo, gbEditorOpen = bEditorOpen;
}

}  // namespace

namespace {

class VideoFacts : public VidPicFixture {
protected:
  // A 2 s clip of 320x240 in the test folder, its index at the end; the
  // test is skipped when the tools for it are missing.
  void makeClip(const std::string& sFile) {
    openMediaInfoLib();
    if (!gnMediaInfoLib) GTEST_SKIP() << "the media-information library is not installed";
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg is not installed";
    const std::string sCmd =
        "ffmpeg -loglevel error -y -f lavfi -i testsrc=size=320x240:rate=25 -t 2 -pix_fmt yuv420p '" + sFile + "'";
    ASSERT_EQ(std::system(sCmd.c_str()), 0);
  }
};

TEST_F(VideoFacts, LengthAndSizeOfAVideoFileAreReadOnceAndKept) {
  const std::string sFile = mDir + "/clip.mp4";
  makeClip(sFile);
  if (IsSkipped() || HasFatalFailure()) return;
  const int a = addItem(addSub(addCue("Q1"), 2), sFile, 3);
  getVideoInfoForAud(a);
  EXPECT_EQ(aAud[a].nSourceWidth, 320);
  EXPECT_EQ(aAud[a].nSourceHeight, 240);
  EXPECT_NEAR(aAud[a].nFileDuration, 2000, 100);
  EXPECT_TRUE(aAud[a].bFileDurationSet);
  EXPECT_EQ(aAud[a].sFileInfo, "MP4 320x240");
  EXPECT_EQ(aAud[a].sFileTitle, "clip");
  // Kept for that file: a second read without force does not look again.
  grVideoInfo.nWidth = 1;
  ASSERT_TRUE(getVideoInfo(sFile, false));
  EXPECT_EQ(grVideoInfo.nWidth, 1);
  ASSERT_TRUE(getVideoInfo(sFile, true));
  EXPECT_EQ(grVideoInfo.nWidth, 320);
}

// A file whose name is not plain ASCII is read whatever the character set
// of the environment the program was started in (here the bare C locale, as
// a start without a language set gives): a video with its index at the end
// and a still picture.
TEST_F(VideoFacts, AFileNamedInAnyLettersIsReadInAnyLocale) {
  const std::string sVideo = mDir + "/Bühne Été.mp4";
  makeClip(sVideo);
  if (IsSkipped() || HasFatalFailure()) return;
  const std::string sPng = writeQuadrants("Bühne.png", 80, 60);
  const struct {
    std::string sFile, sInfo;
    int nDuration;
  } aCases[] = {{sVideo, "MP4 320x240", 2000}, {sPng, "PNG 80x60", 0}};
  const std::string sLocale = setlocale(LC_CTYPE, nullptr);
  for (const auto& c : aCases) {
    setlocale(LC_CTYPE, "C");
    const bool bRead = getVideoInfo(c.sFile, true);
    setlocale(LC_CTYPE, sLocale.c_str());
    ASSERT_TRUE(bRead) << c.sFile;
    EXPECT_EQ(grVideoInfo.sInfo, c.sInfo) << c.sFile;
    EXPECT_NEAR(grVideoInfo.nDuration, c.nDuration, 100) << c.sFile;
    EXPECT_EQ(grVideoInfo.sFileName, c.sFile) << "the facts are kept for the file";
  }
}

}  // namespace

// A sound file has a length and no size; a file the library reads nothing
// from has neither, and its format text is the bare extension; a name
// differing only in letter case is another file.
TEST_F(VideoFacts, ASoundFileAndAnUnreadableFileGetTheirFacts) {
  const std::string sFile = mDir + "/tone.wav";
  openMediaInfoLib();
  if (!gnMediaInfoLib) GTEST_SKIP() << "the media-information library is not installed";
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg is not installed";
  ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -f lavfi -i sine=d=1.5 '" + sFile + "'").c_str()), 0);
  ASSERT_TRUE(getVideoInfo(sFile, true));
  EXPECT_NEAR(grVideoInfo.nDuration, 1500, 50);
  EXPECT_EQ(grVideoInfo.nWidth, 0);
  EXPECT_EQ(grVideoInfo.sInfo, "WAV");
  EXPECT_EQ(grVideoInfo.sFileName, sFile);
  const std::string sJunk = mDir + "/junk.Mp4";
  { std::ofstream f(sJunk); f << "not a film at all"; }
  ASSERT_TRUE(getVideoInfo(sJunk, true));
  EXPECT_EQ(grVideoInfo.nDuration, 0);
  EXPECT_EQ(grVideoInfo.sInfo, "MP4");
  EXPECT_EQ(grVideoInfo.sTitle, "junk");
  // With the sound file's facts in the record, its name in capitals is
  // looked up again (and there is no such file).
  ASSERT_TRUE(getVideoInfo(sFile, false));
  EXPECT_FALSE(getVideoInfo(mDir + "/TONE.wav", false));
  EXPECT_TRUE(grVideoInfo.sFileName.empty());
}
