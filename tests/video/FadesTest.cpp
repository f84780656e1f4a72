// Pictures cross-fade, fade to black and fade in to the logo on an output
// screen, drawn by the blender thread on a clock the test drives.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "VidPicFixture.h"
#include "audio/AudLevels.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "playback/WorkerThreads.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "video/Blender.h"
#include "video/RotateImage.h"
#include "video/TVG.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"

using namespace vidpictest;

namespace {

std::atomic<int64_t> gqNow{1'000'000};
int64_t testClock() { return gqNow.load(); }

// Half of one colour and half of another, channel by channel (alpha 127).
int halfway(int from, int to) {
  int c = 0;
  for (int s : {0, 8, 16}) {
    const int f = (from >> s) & 0xFF, t = (to >> s) & 0xFF;
    c |= ((f * 128 + t * 127) / 255) << s;
  }
  return c;
}

class Fades : public VidPicFixture {
 protected:
  void SetUp() override {
    VidPicFixture::SetUp();
    sysSetMillisecondClock(testClock);
    setScreens({{0, 0, 1920, 1080}, {1920, 0, 400, 200}});
  }
  void TearDown() override {
    waitForAThreadToStop(JIX_THREAD_BLENDER, 5000, true);
    sysSetMillisecondClock(nullptr);
    VidPicFixture::TearDown();
  }
  int canvas() const { return grVidPicTarget[2].nMainCanvasNo; }
  // A flat picture of one colour, as a PNG file.
  std::string flatPicture(const std::string& sName, int nColour) {
    const int n = jixCreateImage(200, 100, 24);
    EXPECT_TRUE(guiStartDrawingImage(n));
    guiBox(0, 0, 200, 100, nColour);
    guiStopDrawing();
    const std::string sPath = mDir + "/" + sName;
    EXPECT_TRUE(guiSaveImage(n, sPath));
    guiFreeImage(n);
    return sPath;
  }
  int pictureItem(int nColour, int nFadeInTime) {
    const int a = addItem(addSub(addCue("Q" + std::to_string(gnLastCue + 1)), 2),
                          flatPicture("p" + std::to_string(gnLastAud + 1) + ".png", nColour));
    aAud[a].nCurrFadeInTime = nFadeInTime;
    return a;
  }
  // Polls the canvas's centre until it is near the colour, 10 s at most.
  bool canvasBecomes(int nColour, int nTolerance) {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < tEnd) {
      if (nearColour(canvasPixel(canvas(), 200, 100), nColour, nTolerance)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  void expectCentre(int nColour, int nTolerance, const std::string& sWhat) {
    EXPECT_TRUE(canvasBecomes(nColour, nTolerance))
        << sWhat << ": " << colourText(canvasPixel(canvas(), 200, 100)) << ", not " << colourText(nColour);
  }
  // Clears screen 2 of item a to a yellow logo that fades in over 1000 ms.
  static void clearToLogo(int a) {
    const int nLogo = jixCreateImage(400, 200, 24);
    ASSERT_TRUE(guiStartDrawingImage(nLogo));
    guiBox(0, 0, 400, 200, kYellow);
    guiStopDrawing();
    setVidPicTargetLogo(2, -1, nLogo, 1000);
    hidePicture(a, 2, 1);
  }
  // A red picture cut on screen 2 afresh; its item.
  int redPictureCut() {
    resetShow();
    const int a = pictureItem(kRed, 0);
    setVidPicTargets();
    EXPECT_EQ(displayPicture(a, 2, 0), 1);
    expectCentre(kRed, 0, "the cut");
    return a;
  }
  // A red picture cut on screen 2 and a blue one fading in over it for
  // 1000 ms, shown half way; the blue one's item.
  int halfWayFromRedToBlue() {
    redPictureCut();
    const int b = pictureItem(kBlue, 1000);
    EXPECT_EQ(displayPicture(b, 2, 0), 1);
    gqNow += 500;
    expectCentre(halfway(kRed, kBlue), 3, "the cross-fade half way");
    return b;
  }
  bool blenderSuspends() {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < tEnd) {
      if (getThreadState(JIX_THREAD_BLENDER) == JIX_THREAD_STATE_SUSPENDED && !gbBlenderBusy) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
};

struct FadeCase {
  const char* sWhat;
  int nFrom, nTo;
  // Begins the fade of 1000 ms on target 2 showing item a in nFrom.
  std::function<void(int a)> fnBegin;
  // What the target holds once the fade is complete.
  std::function<void(int a)> fnEnd;
};

TEST_F(Fades, AFadePassesThroughTheMixOfItsPicturesOnTheDrivenClock) {
  const FadeCase aCases[] = {
      {"a cross-fade to another picture", kRed, kBlue,
       [this](int) { EXPECT_EQ(displayPicture(pictureItem(kBlue, 1000), 2, 0), 1); },
       [](int a) {
         EXPECT_EQ(grVidPicTarget[2].nPrevPrimaryAudPtr, a);
         EXPECT_EQ(grVidPicTarget[2].nPrimaryAudPtr, a + 1);
         EXPECT_EQ(grVidPicTarget[2].nPrimaryImageNo, aAud[a + 1].nMainImageNo);
       }},
      {"a fade-out to black", kRed, kBlack, [](int a) { beginFadeOutPrimary(a, 2, 1000); },
       [](int a) {
         EXPECT_EQ(grVidPicTarget[2].nPrevPrimaryAudPtr, a);
         EXPECT_EQ(grVidPicTarget[2].nPrimaryAudPtr, -1);
         EXPECT_EQ(grVidPicTarget[2].nPrimaryImageNo, grVidPicTarget[2].nBlackImageNo);
       }},
      {"a clear to the logo", kRed, kYellow, [](int a) { clearToLogo(a); },
       [](int) { EXPECT_EQ(grVidPicTarget[2].nPrimaryImageNo, grVidPicTarget[2].nLogoImageNo); }},
  };
  for (const FadeCase& c : aCases) {
    SCOPED_TRACE(c.sWhat);
    resetShow();
    const int a = pictureItem(c.nFrom, 0);
    setVidPicTargets();
    ASSERT_GT(canvas(), 0);
    ASSERT_EQ(displayPicture(a, 2, 0), 1);
    expectCentre(c.nFrom, 0, "the cut");
    c.fnBegin(a);
    const tyVidPicTarget& rt = grVidPicTarget[2];
    EXPECT_NE(rt.nBlendToImageNo, 0) << "a fade runs";
    // The logo fades in from black; the others from the picture shown.
    const int nFrom = rt.bFadingInLogo ? kBlack : c.nFrom;
    EXPECT_TRUE(canvasBecomes(c.nFrom, 0)) << "nothing is drawn at the fade's start";
    gqNow += 500;
    expectCentre(halfway(nFrom, c.nTo), 3, "half way");
    EXPECT_TRUE(guiSaveWindowPNG(51, artefact(std::string("fade-half-") + std::to_string(c.nTo) + ".png")));
    gqNow += 500;
    expectCentre(c.nTo, 0, "at the end");
    EXPECT_TRUE(blenderSuspends()) << "the blender goes idle when nothing fades";
    EXPECT_EQ(rt.nBlendToImageNo, 0);
    EXPECT_FALSE(audFading(a));
    c.fnEnd(a);
  }
}

TEST_F(Fades, AZeroCrossFadeCompletesAndFadesThatDoNotApplyChangeNothing) {
  const int a = pictureItem(kRed, 0);
  setVidPicTargets();
  ASSERT_EQ(displayPicture(a, 2, 0), 1);
  const int b = pictureItem(kBlue, 1000);
  ASSERT_EQ(loadAndFitAPicture2(b, 2), 1);
  beginFadeAudPictureToPrimary(b, 2, 0);
  expectCentre(kBlue, 0, "a fade of 0 ms");
  EXPECT_TRUE(blenderSuspends());
  EXPECT_EQ(grVidPicTarget[2].nPrimaryAudPtr, b);
  EXPECT_EQ(grVidPicTarget[2].nPrevPrimaryAudPtr, a);
  // Not the target's primary: nothing fades.
  beginFadeOutPrimary(a, 2, 1000);
  EXPECT_EQ(grVidPicTarget[2].nBlendToImageNo, 0);
  EXPECT_EQ(grVidPicTarget[2].nPrimaryAudPtr, b);
  // A logo without a fade-in time is not faded in.
  setVidPicTargetLogo(2, -1, grVidPicTarget[2].nBlackImageNo, 0);
  beginFadeInLogo(2);
  EXPECT_EQ(grVidPicTarget[2].nBlendToImageNo, 0);
  EXPECT_EQ(grVidPicTarget[2].bFadingInLogo, 0);
}

TEST_F(Fades, ACrossFadeTakenOverHalfWayGoesOnFromTheFrameOnScreen) {
  const int a = pictureItem(kRed, 0);
  setVidPicTargets();
  ASSERT_EQ(displayPicture(a, 2, 0), 1);
  aAud[a].nAudState = JIX_CUE_STATE_TRANS_FADING_OUT;
  const int b = pictureItem(kBlue, 1000);
  ASSERT_EQ(displayPicture(b, 2, 0), 1);
  gqNow += 500;
  const int nHalf = halfway(kRed, kBlue);
  expectCentre(nHalf, 3, "the first fade half way");
  // The outgoing item still fades out: the next fade starts from the mix.
  const int c = pictureItem(kGreen, 1000);
  ASSERT_EQ(displayPicture(c, 2, 0), 1);
  EXPECT_EQ(grVidPicTarget[2].nBlendFromImageNo, grVidPicTarget[2].nSavedBlendedImageNo);
  EXPECT_TRUE(nearColour(imagePixel(grVidPicTarget[2].nSavedBlendedImageNo, 200, 100), nHalf, 3));
  gqNow += 500;
  expectCentre(halfway(nHalf, kGreen), 3, "the second fade half way");
  EXPECT_TRUE(guiSaveWindowPNG(51, artefact("fade-taken-over.png")));
  gqNow += 500;
  expectCentre(kGreen, 0, "the second fade's end");
  EXPECT_EQ(grVidPicTarget[2].nPrimaryAudPtr, c);
  EXPECT_EQ(grVidPicTarget[2].nPrevPrimaryAudPtr, b);
}

// A second take-over replaces the copy of the frame the first one kept: the
// image log notes the first copy freed (its free site the ordinary free's),
// so the close-down listing does not give it as an image never freed.
TEST_F(Fades, AReplacedCopyOfTheFrameOnScreenIsLoggedAsFreed) {
  const int a = pictureItem(kRed, 0);
  setVidPicTargets();
  ASSERT_EQ(displayPicture(a, 2, 0), 1);
  ASSERT_EQ(displayPicture(pictureItem(kBlue, 1000), 2, 0), 1);
  gqNow += 500;
  const int nHalf = halfway(kRed, kBlue);
  expectCentre(nHalf, 3, "the first fade half way");
  ASSERT_EQ(displayPicture(pictureItem(kGreen, 1000), 2, 0), 1);
  const int nFirstCopy = grVidPicTarget[2].nSavedBlendedImageNo;
  ASSERT_TRUE(guiIsImage(nFirstCopy)) << "the first take-over kept the frame on screen";
  gqNow += 500;
  expectCentre(halfway(nHalf, kGreen), 3, "the second fade half way");
  ASSERT_EQ(displayPicture(pictureItem(kYellow, 1000), 2, 0), 1);
  const int nSecondCopy = grVidPicTarget[2].nSavedBlendedImageNo;
  ASSERT_NE(nSecondCopy, nFirstCopy) << "the second take-over kept a copy of its own";
  EXPECT_FALSE(guiIsImage(nFirstCopy)) << "the first copy is let go";
  auto entryOf = [](int nImage) -> const tyImageLogEntry* {
    for (int n = 1; n <= gnImageLogCount; n++)
      if (gaImageLog[static_cast<size_t>(n)].nImageNo == nImage) return &gaImageLog[static_cast<size_t>(n)];
    return nullptr;
  };
  const tyImageLogEntry* pFirst = entryOf(nFirstCopy);
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(pFirst->nCreationSite, 1051);
  EXPECT_NE(pFirst->qFreed, 0) << "the first copy is noted as freed";
  EXPECT_EQ(pFirst->nFreeSite, 99);
  const tyImageLogEntry* pSecond = entryOf(nSecondCopy);
  ASSERT_NE(pSecond, nullptr);
  EXPECT_EQ(pSecond->qFreed, 0) << "the copy in use is not";
}

// A Go while the screen still fades to the last picture cue (the one before
// it plays on until its end is due), or to the logo, fades from what is on
// the screen, not from the faded-to picture whole or from black.
TEST_F(Fades, AFadeGoingOnWhenTheNextPictureComesIsTakenOverFromTheScreen) {
  struct Case {
    const char* sWhat;
    int nFrom, nTo;
    std::function<void()> fnBegin;  // begins the first fade of 1000 ms
  };
  const Case aCases[] = {
      {"a picture cue fading in over the one before", kRed, kBlue,
       [this] {
         const int a = grVidPicTarget[2].nPrimaryAudPtr;
         aAud[a].nAudState = JIX_CUE_STATE_PLAYING;
         const int b = pictureItem(kBlue, 1000);
         aAud[b].nAudState = JIX_CUE_STATE_FADING_IN;
         ASSERT_EQ(displayPicture(b, 2, 0), 1);
       }},
      {"the screen cleared to its logo", kBlack, kYellow,
       [] {
         const int a = grVidPicTarget[2].nPrimaryAudPtr;
         clearToLogo(a);
         aAud[a].nAudState = JIX_CUE_STATE_COMPLETED;
       }},
  };
  for (const Case& k : aCases) {
    SCOPED_TRACE(k.sWhat);
    redPictureCut();
    ASSERT_FALSE(HasFailure());
    k.fnBegin();
    gqNow += 500;
    const int nHalf = halfway(k.nFrom, k.nTo);
    expectCentre(nHalf, 3, "the first fade half way");
    const int c = pictureItem(kGreen, 1000);
    aAud[c].nAudState = JIX_CUE_STATE_FADING_IN;
    ASSERT_EQ(displayPicture(c, 2, 0), 1);
    gqNow += 500;
    expectCentre(halfway(nHalf, kGreen), 3, "the next fade half way");
    gqNow += 500;
    expectCentre(kGreen, 0, "the next fade's end");
    EXPECT_EQ(grVidPicTarget[2].nPrimaryAudPtr, c);
  }
}

// Two picture cues that fade in at the same moment (one starting the
// other): the second fades from what the screen showed, which the first had
// not yet drawn over, not from the last frame of a fade before.
TEST_F(Fades, TwoPictureCuesFadingInAtOnceFadeFromWhatTheScreenShowed) {
  redPictureCut();
  ASSERT_EQ(displayPicture(pictureItem(kYellow, 1000), 2, 0), 1);
  gqNow += 1000;
  expectCentre(kYellow, 0, "an earlier fade's end");
  ASSERT_TRUE(blenderSuspends());
  ASSERT_EQ(displayPicture(pictureItem(kWhite, 0), 2, 0), 1);
  expectCentre(kWhite, 0, "the picture cut to");
  const int b = pictureItem(kBlue, 1000), c = pictureItem(kGreen, 1000);
  aAud[b].nAudState = aAud[c].nAudState = JIX_CUE_STATE_FADING_IN;
  ASSERT_EQ(displayPicture(b, 2, 0), 1);
  ASSERT_EQ(displayPicture(c, 2, 0), 1);
  gqNow += 500;
  expectCentre(halfway(kWhite, kGreen), 3, "the second fade half way");
  gqNow += 500;
  expectCentre(kGreen, 0, "the second fade's end");
  EXPECT_EQ(grVidPicTarget[2].nPrimaryAudPtr, c);
}

// A picture cue that cuts in while the screen still fades to the one before,
// or to its logo, stays on the screen: the fade it cut short draws nothing
// more and leaves the screen's picture as the cut made it.
TEST_F(Fades, APictureCutInDuringAFadeStaysOnTheScreen) {
  struct Case {
    const char* sWhat;
    std::function<void(int a)> fnBegin;  // begins a fade of 1000 ms from item a
  };
  const Case aCases[] = {
      {"a picture cue fading in", [this](int) { ASSERT_EQ(displayPicture(pictureItem(kBlue, 1000), 2, 0), 1); }},
      {"the logo fading in", [](int a) { clearToLogo(a); }},
  };
  for (const Case& k : aCases) {
    SCOPED_TRACE(k.sWhat);
    const int a = redPictureCut();
    ASSERT_FALSE(HasFailure());
    k.fnBegin(a);
    gqNow += 500;
    ASSERT_NE(grVidPicTarget[2].nBlendToImageNo, 0) << "the fade runs half way";
    const int c = pictureItem(kGreen, 0);
    ASSERT_EQ(displayPicture(c, 2, 0), 1);
    expectCentre(kGreen, 0, "the cut in");
    gqNow += 1000;
    EXPECT_TRUE(blenderSuspends());
    EXPECT_TRUE(nearColour(canvasPixel(canvas(), 200, 100), kGreen, 0))
        << "past the end of the fade cut short: " << colourText(canvasPixel(canvas(), 200, 100));
    EXPECT_EQ(grVidPicTarget[2].nPrimaryAudPtr, c);
    EXPECT_EQ(grVidPicTarget[2].nPrimaryImageNo, aAud[c].nMainImageNo);
  }
}

// A picture cue stopped while it still fades in leaves the screen black: the
// fade it stopped draws nothing more.
TEST_F(Fades, APictureStoppedWhileItFadesInLeavesTheScreenBlack) {
  const int b = halfWayFromRedToBlue();
  hidePicture(b, 2, 0);
  expectCentre(kBlack, 0, "stopped");
  gqNow += 1000;
  EXPECT_TRUE(blenderSuspends());
  EXPECT_TRUE(nearColour(canvasPixel(canvas(), 200, 100), kBlack, 0))
      << "past the end of the fade stopped: " << colourText(canvasPixel(canvas(), 200, 100));
}

// A picture faded out by the operator while it still fades in goes to black
// from the mix on the screen, not from its own picture whole.
TEST_F(Fades, APictureFadedOutWhileItFadesInGoesToBlackFromTheScreen) {
  const int b = halfWayFromRedToBlue();
  beginFadeOutPrimary(b, 2, 1000);
  gqNow += 500;
  expectCentre(halfway(halfway(kRed, kBlue), kBlack), 3, "the fade-out half way");
  gqNow += 500;
  expectCentre(kBlack, 0, "the fade-out's end");
  EXPECT_EQ(grVidPicTarget[2].nPrimaryAudPtr, -1);
  EXPECT_EQ(grVidPicTarget[2].nPrevPrimaryAudPtr, b);
}

// With the library whose players the blender fades, an item's fade-out ends
// when its time has run on the item's fade-out clock.
TEST_F(Fades, AnItemFadedOutByTheBlenderEndsAfterItsFadeTime) {
  grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_TVG;
  grVideoDriver.bTVGUse2DDrawingForImages = false;
  const int a = pictureItem(kRed, 0);
  tyAud& r = aAud[a];
  r.nAudState = JIX_CUE_STATE_PLAYING;
  r.nTransTime = 1000;
  r.nCurrFadeOutTime = 1000;
  fadeOutOneAud(a, -1);
  ASSERT_EQ(r.nAudState, JIX_CUE_STATE_TRANS_FADING_OUT);
  ASSERT_TRUE(audFading(a));
  gqNow += 500;
  EXPECT_EQ(doAudFade(a), 1) << "half way the fade still runs";
  EXPECT_TRUE(audFading(a));
  gqNow += 600;
  EXPECT_TRUE(blenderSuspends()) << "the blender goes idle once the fade is over";
  EXPECT_FALSE(audFading(a));
}

}  // namespace

namespace {

// A video item's fade on the fade list: kept while ready, transparent until
// its fade-in clock starts, hidden at once when its picture is to be hidden
// on the fade-out, and faded out over its sub-cue's time when the sub-cue
// fades as a whole but over its own when it hands over to the next.
TEST_F(Fades, AVideoItemsFadeFollowsItsStateAndTheFadeTimeInForce) {
  grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_TVG;
  grVideoDriver.nMaxAlpha = 255;
  const int a = pictureItem(kRed, 0);
  tyAud& r = aAud[a];
  r.nAudState = JIX_CUE_STATE_READY;
  EXPECT_EQ(doAudFade(a), 1);
  r.nAudState = JIX_CUE_STATE_FADING_IN;
  r.nCurrFadeInTime = 1000;
  r.bTimeFadeInStarted = false;
  EXPECT_EQ(doAudFade(a), 1) << "a fade-in not begun yet";
  r.bTimeFadeInStarted = true;
  r.qTimeFadeInStarted = gqNow - 1000;
  EXPECT_EQ(doAudFade(a), 0) << "a fade-in over its time";
  r.nAudState = JIX_CUE_STATE_FADING_OUT;
  r.bHidePictureOnFadeOut = true;
  EXPECT_EQ(doAudFade(a), 0) << "hidden on the first pass";
  r.bHidePictureOnFadeOut = false;
  r.nCurrFadeOutTime = 100;
  r.bAudTypeAorP = true;
  r.nFadeOutTimeBase = 0; r.nFadeOutTimeNow = 500; r.bFadeOutClockRunning = false;
  aSub[r.nSubIndex].bSubFadingOut = true;
  aSub[r.nSubIndex].nSubFadeOutTime = 1000;
  EXPECT_EQ(doAudFade(a), 1) << "half way through the sub-cue's 1000 ms";
  r.nAudState = JIX_CUE_STATE_TRANS_FADING_OUT;
  EXPECT_EQ(doAudFade(a), 0) << "past its own 100 ms";
  r.nAudState = JIX_CUE_STATE_PLAYING;
  EXPECT_EQ(doAudFade(a), 0) << "a playing item has no fade";
}
}  // namespace
