// Pictures appear on an output screen's canvas by a cut and vanish again; an
// idle target clears to black or to its logo; bad files leave it so.
#include <gtest/gtest.h>

#include "VidPicFixture.h"
#include "audio/AudOpen.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "ui/PreWindows.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "video/Blender.h"
#include "video/RotateImage.h"
#include "video/TVG.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"
#include "playback/CueStop.h"
#include "playback/SamQueue.h"
#include "platform/sys/Sys.h"

#include <thread>

using namespace vidpictest;

namespace {

class ShowHide : public VidPicFixture {
 protected:
  void SetUp() override {
    VidPicFixture::SetUp();
    setScreens({{0, 0, 1920, 1080}, {1920, 0, 400, 200}});
  }
  int canvas() const { return grVidPicTarget[2].nMainCanvasNo; }
  int pictureItem(const std::string& sFile) {
    const int a = addItem(addSub(addCue("Q" + std::to_string(gnLastCue + 1)), 2), sFile);
    aAud[a].nCurrFadeInTime = 0;
    return a;
  }
  // A logo picture of the canvas size, all yellow.
  int yellowLogo() {
    const int n = jixCreateImage(400, 200, 24);
    if (guiStartDrawingImage(n)) {
      guiBox(0, 0, 400, 200, kYellow);
      guiStopDrawing();
    }
    return n;
  }
  void expectWhole(int nColour, const std::string& sWhat) {
    for (const auto& [x, y] : {std::pair{5, 5}, {394, 5}, {5, 194}, {394, 194}, {200, 100}})
      EXPECT_EQ(canvasPixel(canvas(), x, y), nColour)
          << sWhat << " at " << x << "," << y << ": " << colourText(canvasPixel(canvas(), x, y));
  }
};

TEST_F(ShowHide, APictureCutsInAndVanishesToBlack) {
  const int a = pictureItem(writeQuadrants("show.png", 200, 100));
  setVidPicTargets();
  ASSERT_GT(canvas(), 0);
  expectWhole(kBlack, "a new target");
  ASSERT_EQ(loadAndFitAPicture2(a, 2), 1);
  ASSERT_EQ(displayPicture(a, 2, 0), 1);
  EXPECT_EQ(grVidPicTarget[2].nPrimaryAudPtr, a);
  EXPECT_EQ(grVidPicTarget[2].nPrimaryImageNo, aAud[a].nMainImageNo);
  EXPECT_EQ(aAud[a].nVidPicTarget, 2);
  EXPECT_EQ(canvasPixel(canvas(), 5, 5), kRed);
  EXPECT_EQ(canvasPixel(canvas(), 394, 5), kGreen);
  EXPECT_EQ(canvasPixel(canvas(), 5, 194), kBlue);
  EXPECT_EQ(canvasPixel(canvas(), 394, 194), kWhite);
  EXPECT_TRUE(getVisible(canvas())) << "the canvas is shown";
  EXPECT_TRUE(getWindowVisible(51)) << "and its window";
  EXPECT_TRUE(guiSaveWindowPNG(51, artefact("show-picture.png")));
  hidePicture(a, 2, 1);
  expectWhole(kBlack, "after the hide");
  EXPECT_EQ(grVidPicTarget[2].nPrevPrimaryAudPtr, a);
  EXPECT_TRUE(guiSaveWindowPNG(51, artefact("show-hidden.png")));
}

TEST_F(ShowHide, ATargetWithALogoClearsToIt) {
  const int a = pictureItem(writeQuadrants("show.png", 200, 100));
  setVidPicTargets();
  setVidPicTargetLogo(2, -1, yellowLogo(), 0);
  ASSERT_EQ(displayPicture(a, 2, 1), 1);
  EXPECT_EQ(canvasPixel(canvas(), 5, 5), kRed);
  hidePicture(a, 2, 1);
  expectWhole(kYellow, "cleared to the logo");
  EXPECT_TRUE(guiSaveWindowPNG(51, artefact("show-logo.png")));
  // Nothing plays there: an idle clear also shows the logo, not black.
  displayBlack(2, 0);
  expectWhole(kBlack, "painted black");
  clearVideoCanvasIfNotInUse(2);
  expectWhole(kYellow, "idle screen");
  // A playing sub-cue keeps its screen from being cleared.
  displayBlack(2, 0);
  aSub[aAud[a].nSubIndex].nSubState = JIX_CUE_STATE_PLAYING;
  clearVideoCanvasIfNotInUse(2);
  expectWhole(kBlack, "in use");
}

// A logo is the production's: when the production goes, so does the logo of
// every screen, also of one that a later rebuild no longer used, so that the
// next production's screens do not clear to it.
TEST_F(ShowHide, TheLogosOfAProductionGoWithItOnEveryScreen) {
  setScreens({{0, 0, 1920, 1080}, {1920, 0, 400, 200}, {2320, 0, 400, 200}});
  addSub(addCue("Q1"), 2);
  const int j3 = addSub(addCue("Q2"), 3);
  setVidPicTargets();
  const int nLogo = yellowLogo();
  setVidPicTargetLogo(3, -1, nLogo, 0);
  // Screen 3's cue is moved to screen 2, and the targets rebuilt for it.
  aSub[j3].nOutputScreen = 2;
  setVidPicTargets();
  ASSERT_EQ(gnLastVidPicTarget, 2);
  freeLogoImages();
  EXPECT_EQ(grVidPicTarget[3].nLogoImageNo, 0);
  EXPECT_FALSE(guiIsImage(nLogo)) << "the logo's picture is let go";
  // The next production uses screen 3 again: an idle clear there is black.
  aSub[j3].nOutputScreen = 3;
  setVidPicTargets();
  const int nCanvas3 = grVidPicTarget[3].nMainCanvasNo;
  ASSERT_GT(nCanvas3, 0);
  clearVideoCanvasIfNotInUse(3);
  EXPECT_EQ(canvasPixel(nCanvas3, 200, 100), kBlack) << colourText(canvasPixel(nCanvas3, 200, 100));
}

TEST_F(ShowHide, AHideWaitsWhenAnotherPictureFollows) {
  const int a = pictureItem(writeQuadrants("show.png", 200, 100));
  setVidPicTargets();
  ASSERT_EQ(displayPicture(a, 2, 1), 1);
  aAud[a].bDelayHide = true;
  hidePicture(a, 2, 0);
  EXPECT_EQ(canvasPixel(canvas(), 5, 5), kRed) << "the hide waits for its request";
  hidePicture(a, 2, 1);  // as the request runs it
  expectWhole(kBlack, "after the deferred hide");
}

// A picture shown again before its deferred hide came (a short slide of a
// repeating list, a cue played again at once) is not taken off the screen by
// the hide asked for its earlier showing.
TEST_F(ShowHide, APictureShownAgainBeforeItsDeferredHideStaysOnTheScreen) {
  const int a = pictureItem(writeQuadrants("show.png", 200, 100));
  const int b = pictureItem(writeQuadrants("other.png", 200, 100));
  setVidPicTargets();
  samInit();
  gbInitialising = false;  // requests run once start-up is over
  ASSERT_EQ(displayPicture(a, 2, 1), 1);
  aAud[a].bDelayHide = true;
  hidePicture(a, 2, 0);
  ASSERT_EQ(gnSamPendingCount, 1) << "deferred";
  ASSERT_EQ(displayPicture(b, 2, 1), 1);
  ASSERT_EQ(displayPicture(a, 2, 1), 1);
  ASSERT_EQ(grVidPicTarget[2].nPrimaryAudPtr, a);
  // The hide's time has come.
  for (tySamRequest& r : gaSamRequest)
    if (r.nRequest == JIX_SAM_HIDE_PICTURE) r.qNotBefore = 0;
  samProcess();
  EXPECT_EQ(canvasPixel(canvas(), 5, 5), kRed) << colourText(canvasPixel(canvas(), 5, 5));
  EXPECT_EQ(grVidPicTarget[2].nPrimaryAudPtr, a);
  gbInitialising = true;
}

struct BadCase {
  const char* sWhat;
  std::string sName;
  std::string sBytes;  // empty: no file at all
  const char* sErrorKey;
};

TEST_F(ShowHide, BadFilesGiveTheirErrorAndTheScreenStaysClear) {
  std::string sPng;
  {
    const std::string s = writeQuadrants("whole.png", 200, 100);
    FILE* f = std::fopen(s.c_str(), "rb");
    ASSERT_TRUE(f);
    char buf[4096];
    const size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    sPng.assign(buf, n / 3);  // a third of the file
  }
  const BadCase aCases[] = {
      {"missing", "gone.png", "", "FileNotFound"},
      {"truncated", "cut.png", sPng, "FileOpenFailure"},
      {"not a picture at all", "text.jpg", "this is no picture", "FileOpenFailure"},
  };
  for (bool bLogo : {false, true}) {
    for (const BadCase& c : aCases) {
      resetShow();
      setScreens({{0, 0, 1920, 1080}, {1920, 0, 400, 200}});
      const std::string sFile = c.sBytes.empty() ? mDir + "/" + c.sName : writeBytes(c.sName, c.sBytes);
      const int a = pictureItem(sFile);
      setVidPicTargets();
      if (bLogo) setVidPicTargetLogo(2, -1, yellowLogo(), 0);
      openMediaFile(a, 0, -1, 0, false, false);
      EXPECT_EQ(aAud[a].nAudState, JIX_CUE_STATE_ERROR) << c.sWhat;
      const std::string sExpected = std::string(c.sErrorKey) == "FileNotFound"
                                        ? LangWithParams("Errors", "FileNotFound", sFile)
                                        : Lang("Errors", c.sErrorKey);
      EXPECT_EQ(aAud[a].sErrorMsg, sExpected) << c.sWhat;
      EXPECT_EQ(loadAndFitAPicture2(a, 2), 0) << c.sWhat;
      EXPECT_EQ(displayPicture(a, 2, 1), 0) << c.sWhat << ": an item in error is not shown";
      clearVideoCanvasIfNotInUse(2);
      expectWhole(bLogo ? kYellow : kBlack, std::string(c.sWhat) + (bLogo ? " with a logo" : ""));
      EXPECT_EQ(grVidPicTarget[2].nPrimaryAudPtr, -1) << c.sWhat;
    }
  }
}

TEST_F(ShowHide, PositionClipboardCopiesGeometryOnly) {
  const int a = pictureItem(mDir + "/a.png"), b = pictureItem(mDir + "/b.png");
  grPosClipboard = tyPosClipboard{};  // as at start, whatever an earlier copy left
  pastePosSizeAndAspectFromClipboard(b);
  EXPECT_EQ(aAud[b].nXPos, 0) << "an empty clipboard changes nothing";
  aAud[a].nXPos = 100, aAud[a].nYPos = -200, aAud[a].nSize = 50, aAud[a].nAspectRatioType = 6, aAud[a].nAspectRatioHVal = 20;
  copyPosSizeAndAspectToClipboard(a);
  EXPECT_EQ(grPosClipboard.sDescription, aAud[a].sAudLabel + " (a.png)");
  pastePosSizeAndAspectFromClipboard(b);
  EXPECT_EQ((std::vector<int>{aAud[b].nXPos, aAud[b].nYPos, aAud[b].nSize, aAud[b].nAspectRatioType, aAud[b].nAspectRatioHVal}),
            (std::vector<int>{100, -200, 50, 6, 20}));
  EXPECT_EQ(aAud[b].sFileName, mDir + "/b.png");
}

}  // namespace

namespace {

TEST_F(ShowHide, AScreensWindowIsShownAndHiddenOnRequest) {
  pictureItem(writeQuadrants("show.png", 200, 100));
  setVidPicTargets();
  ASSERT_TRUE(getWindowVisible(51));
  setScreenWindowsVisible(2, false);  // as a program started by a cue asks
  EXPECT_FALSE(getWindowVisible(51));
  EXPECT_TRUE(guiWindowHidden(51));
  setScreenWindowsVisible(2, true);
  EXPECT_TRUE(getWindowVisible(51));
  setScreenWindowsVisible(9, false);  // no such window: nothing happens
}

// A screen handed to an outside program stays hidden while pictures show on
// another screen; only its own screen's output brings it back.
TEST_F(ShowHide, AHiddenScreenStaysHiddenWhileAnotherScreenShows) {
  setScreens({{0, 0, 1920, 1080}, {1920, 0, 400, 200}, {2320, 0, 400, 200}});
  const int a2 = pictureItem(writeQuadrants("two.png", 200, 100));
  const int a3 = addItem(addSub(addCue("Q3"), 3), writeQuadrants("three.png", 200, 100));
  aAud[a3].nCurrFadeInTime = 0;
  setVidPicTargets();
  ASSERT_TRUE(getWindowVisible(51));
  ASSERT_TRUE(guiIsWindow(52));
  setScreenWindowsVisible(2, false);  // as a program started by a cue asks
  ASSERT_EQ(displayPicture(a3, 3, 1), 1);
  EXPECT_TRUE(getWindowVisible(52)) << "the picture's own screen";
  EXPECT_FALSE(getWindowVisible(51)) << "a picture on screen 3 shows screen 2's window";
  makeVidPicVisible(1, 1, a3);  // the editor's preview
  EXPECT_FALSE(getWindowVisible(51)) << "the editor's preview shows screen 2's window";
  ASSERT_EQ(displayPicture(a2, 2, 1), 1);
  EXPECT_TRUE(getWindowVisible(51)) << "a picture on screen 2 itself";
}

}  // namespace

namespace {

class Monitors : public VidPicFixture {
 protected:
  void SetUp() override {
    VidPicFixture::SetUp();
    setScreens({{0, 0, 1920, 1080}, {1920, 0, 400, 200}, {2320, 0, 400, 200}});
    gaOperModeOptions[0].nMonitorSize = 1;  // small thumbnails
    grVideoDriver.nVideoPlaybackLibrary = 2;
  }
  // Screen 2's logo: a small picture, all yellow.
  static void giveScreen2AYellowLogo() {
    const int nLogo = jixCreateImage(40, 20, 24);
    if (guiStartDrawingImage(nLogo)) {
      guiBox(0, 0, 40, 20, kYellow);
      guiStopDrawing();
    }
    setVidPicTargetLogo(2, -1, nLogo, 0);
  }
};

TEST_F(Monitors, AThumbnailCopiesThePictureAndClearsToItsLogo) {
  const int a = addItem(addSub(addCue("Q1"), 2), writeQuadrants("show.png", 200, 100));
  aAud[a].nCurrFadeInTime = 0;
  addSub(addCue("Q2"), 3);
  setVidPicTargets();
  ASSERT_EQ(grMMedia.bDisplayMonitorWindows, 1);
  ASSERT_EQ(loadAndFitAPicture2(a, 2), 1);
  const int m = aAud[a].nMonitorCanvasNo;
  ASSERT_TRUE(guiIsGadget(m));
  ASSERT_EQ(displayPicture(a, 2, 1), 1);
  EXPECT_TRUE(nearColour(canvasPixel(m, 2, 2), kRed, 16)) << colourText(canvasPixel(m, 2, 2));
  EXPECT_TRUE(nearColour(canvasPixel(m, guiGadgetWidth(m) - 3, guiGadgetHeight(m) - 3), kWhite, 16));
  EXPECT_TRUE(getWindowVisible(25)) << "the thumbnail shows while its picture does";
  EXPECT_EQ(grVidPicTarget[2].bMonitorInUse, 1);
  // A second canvas in the thumbnail, shown: a clear with a logo paints the
  // logo on the main canvas and black on the other, which it hides.
  const int nOther = getMonitorCanvas(25, 0, 0, 20, 10);
  setVisible(nOther, 1);
  giveScreen2AYellowLogo();
  clearMonitor(2);
  const int c0 = mainCanvasOf(aMonitor[0].cvsCanvas);
  EXPECT_EQ(canvasPixel(c0, 5, 5), kYellow);
  EXPECT_EQ(canvasPixel(nOther, 5, 5), kBlack);
  EXPECT_FALSE(getVisible(nOther));
  EXPECT_TRUE(getWindowVisible(25));
  EXPECT_TRUE(guiSaveWindowPNG(25, artefact("monitor-logo.png")));
}

// A video narrower than its screen plays on a thumbnail canvas of its own,
// the main one hidden: cleared with a logo, the thumbnail shows the logo, not
// an empty window.
TEST_F(Monitors, AThumbnailClearedAfterAPictureOnACanvasOfItsOwnShowsTheLogo) {
  addSub(addCue("Q1"), 2);
  setVidPicTargets();
  ASSERT_EQ(grMMedia.bDisplayMonitorWindows, 1);
  const int c0 = mainCanvasOf(aMonitor[0].cvsCanvas);
  const int nOwn = getMonitorCanvas(25, 10, 5, 40, 20);
  ASSERT_TRUE(guiIsGadget(c0));
  ASSERT_TRUE(guiIsGadget(nOwn));
  ASSERT_NE(nOwn, c0);
  setMonitorCanvasVisible(2, nOwn, 1);
  ASSERT_FALSE(getVisible(c0));
  ASSERT_TRUE(getWindowVisible(25));
  giveScreen2AYellowLogo();
  clearMonitor(2);
  EXPECT_FALSE(getVisible(nOwn));
  EXPECT_TRUE(getVisible(c0)) << "the logo's canvas is shown";
  EXPECT_EQ(canvasPixel(c0, 5, 5), kYellow);
  EXPECT_EQ(canvasPixel(c0, guiGadgetWidth(c0) - 3, guiGadgetHeight(c0) - 3), kYellow);
  EXPECT_TRUE(getWindowVisible(25));
}

TEST_F(Monitors, ThumbnailsOfScreensNothingPlaysOnAreHidden) {
  const int j2 = addSub(addCue("Q1"), 2);
  const int j3 = addSub(addCue("Q2"), 3);
  const int a3 = addItem(j3, mDir + "/x.png");
  setVidPicTargets();
  for (int w : {25, 26}) setWindowVisible(w, 1);
  // Screen 2: a playing cue keeps it. Screen 3: its cue is ready and its
  // item fades in, which keeps it too; then it counts down, which does not.
  aCue[1].nCueState = aSub[j2].nSubState = JIX_CUE_STATE_PLAYING;
  aCue[2].nCueState = aSub[j3].nSubState = JIX_CUE_STATE_READY;
  aAud[a3].nAudState = JIX_CUE_STATE_FADING_IN;
  hideMonitorsNotInUse();
  EXPECT_TRUE(getWindowVisible(25));
  EXPECT_TRUE(getWindowVisible(26));
  aSub[j3].nSubState = aCue[2].nCueState = JIX_CUE_STATE_SUB_COUNTDOWN_TO_START;
  hideMonitorIfNotInUse(2);  // the screen named is not the only one looked at
  EXPECT_TRUE(getWindowVisible(25));
  EXPECT_FALSE(getWindowVisible(26));
  // Started from the editor: the preview does not keep the thumbnail.
  aSub[j2].bStartedInEditor = true;
  hideMonitorsNotInUse();
  EXPECT_FALSE(getWindowVisible(25));
}

// A thumbnail is shown and hidden by what the cues keep when it is the only
// one open, after screens with no thumbnail and no logo, and as the sub-cue
// that played on its screen is closed; with no thumbnail and no logo at all
// nothing is shown.
TEST_F(Monitors, TheOnlyThumbnailOpenFollowsTheSubCueClosedOnItsScreen) {
  const int j2 = addSub(addCue("Q1"), 2);
  const int j3 = addSub(addCue("Q2"), 3);
  setVidPicTargets();
  ASSERT_EQ(grVidPicTarget[3].nMonitorWindowNo, 26);
  ASSERT_FALSE(guiIsImage(grVidPicTarget[2].nLogoImageNo));
  grVidPicTarget[2].nMonitorWindowNo = 0;  // the first screen shows no thumbnail
  setWindowVisible(25, 0);
  setWindowVisible(26, 0);
  aCue[1].nCueState = aSub[j2].nSubState = JIX_CUE_STATE_PLAYING;
  aCue[2].nCueState = aSub[j3].nSubState = JIX_CUE_STATE_PLAYING;
  hideMonitorsNotInUse();
  EXPECT_TRUE(getWindowVisible(26)) << "the playing cue keeps its screen's thumbnail";
  EXPECT_FALSE(getWindowVisible(25)) << "a window no screen names is left as it was";
  aCue[2].nCueState = JIX_CUE_STATE_COMPLETED;
  closeSub(j3, false, true, true);
  EXPECT_FALSE(getWindowVisible(26)) << "the sub-cue closed leaves its screen's thumbnail unkept";
  grVidPicTarget[3].nMonitorWindowNo = 0;
  setWindowVisible(26, 1);
  hideMonitorsNotInUse();
  EXPECT_TRUE(getWindowVisible(26)) << "a window no screen names is left as it was";
}

}  // namespace

namespace {

TEST_F(ShowHide, AnotherThreadsPictureIsShownByTheMainThread) {
  const int a = pictureItem(writeQuadrants("show.png", 200, 100));
  setVidPicTargets();
  ASSERT_EQ(loadAndFitAPicture2(a, 2), 1);
  samInit();
  gbInitialising = false;  // requests run once start-up is over
  int nResult = -1;
  std::thread([&] { nResult = displayPicture(a, 2, 1); }).join();
  EXPECT_EQ(nResult, 1) << "queued counts as started";
  EXPECT_EQ(canvasPixel(canvas(), 5, 5), kBlack) << "nothing drawn off the main thread";
  EXPECT_EQ(gnSamPendingCount, 1);
  samProcess();
  EXPECT_EQ(canvasPixel(canvas(), 5, 5), kRed) << "the main thread showed it";
  EXPECT_EQ(grVidPicTarget[2].nPrimaryAudPtr, a);
  gbInitialising = true;
}

}  // namespace

namespace {

TEST_F(ShowHide, APictureAVideoReplacedGoesToBlackNotToTheLogo) {
  const int a = pictureItem(writeQuadrants("show.png", 200, 100));
  const int v = addItem(aAud[a].nSubIndex, mDir + "/clip.mp4", 3);
  setVidPicTargets();
  setVidPicTargetLogo(2, -1, yellowLogo(), 0);
  ASSERT_EQ(displayPicture(a, 2, 1), 1);
  // A video took the target after the picture.
  grVidPicTarget[2].nPrevPrimaryAudPtr = a;
  grVidPicTarget[2].nPrimaryAudPtr = v;
  samInit();
  aAud[a].bDelayHide = true;
  const int64_t qBefore = sysMilliseconds();
  hidePicture(a, 2, 0);
  ASSERT_EQ(gnSamPendingCount, 1) << "deferred";
  const tySamRequest& r = gaSamRequest[static_cast<size_t>(gnSamReadPtr)];
  EXPECT_EQ(r.nRequest, JIX_SAM_HIDE_PICTURE);
  EXPECT_GE(r.qNotBefore, qBefore + 50);
  EXPECT_LT(r.qNotBefore, qBefore + 500) << "a picture after a video waits 50 ms, not 500";
  hidePicture(a, 2, 1);
  expectWhole(kBlack, "painted black, the logo is not shown over a video's target");
  // The same kind: the newer picture has replaced it, nothing is cleared.
  const int b = pictureItem(writeQuadrants("other.png", 200, 100));
  grVidPicTarget[2].nPrevPrimaryAudPtr = a;
  grVidPicTarget[2].nPrimaryAudPtr = b;
  displayBlack(2, 0);
  hidePicture(a, 2, 1);
  expectWhole(kBlack, "left alone");
  EXPECT_EQ(grVidPicTarget[2].nPrevPrimaryAudPtr, a);
}

}  // namespace

namespace {

// Runs the queued window events through the output windows' handlers.
void pumpOutputEvents() {
  tyGuiEvent ev;
  while (guiWaitEvent(0, ev) != GUI_EVENT_NONE) {
    if (ev.window >= WMO_FIRST && ev.window <= WMO_LAST) WMO_EventHandler(ev);
    if (ev.window >= WVN_FIRST && ev.window <= WVN_LAST) WVN_EventHandler(ev);
  }
}

TEST_F(Monitors, DraggingOneThumbnailMovesTheWholeRow) {
  addSub(addCue("Q1"), 2);
  addSub(addCue("Q2"), 3);
  setVidPicTargets();
  for (int w : {25, 26}) setWindowVisible(w, 1);
  const int x25 = guiWindowX(25), y25 = guiWindowY(25), x26 = guiWindowX(26), y26 = guiWindowY(26);
  const int nBar = aMonitor[1].cvsDragBar;
  ASSERT_TRUE(guiIsGadget(nBar));
  guiInjectMouse(nBar, GUI_INJECT_PRESS, 5, 5, GUI_BUTTON_LEFT);
  pumpOutputEvents();
  guiInjectMouse(nBar, GUI_INJECT_MOVE, 25, 12, GUI_BUTTON_LEFT);
  pumpOutputEvents();
  guiInjectMouse(nBar, GUI_INJECT_RELEASE, 25, 12, GUI_BUTTON_LEFT);
  pumpOutputEvents();
  EXPECT_EQ(guiWindowX(26), x26 + 20);
  EXPECT_EQ(guiWindowY(26), y26 + 7);
  EXPECT_EQ(guiWindowX(25), x25 + 20) << "the other thumbnail moves with it";
  EXPECT_EQ(guiWindowY(25), y25 + 7);
}

}  // namespace

// A picture opened while its screen has no size yet (its cue was off when
// the screens were laid out) is a good picture, not a failed file: it opens,
// and is fitted to the screen once the screen has its size and it is shown.
TEST_F(ShowHide, APictureOpenedBeforeItsScreenHasASizeOpensAndShowsLater) {
  const int a = pictureItem(writeQuadrants("early.png", 200, 100));
  const int q = aAud[a].nCueIndex;
  aCue[q].bCueCurrentlyEnabled = false;
  openMediaFile(a, 0, -1, 0, false, false);
  ASSERT_EQ(grVidPicTarget[2].nCanvasWidth, 0) << "the screen was laid out without this cue";
  EXPECT_NE(aAud[a].nAudState, JIX_CUE_STATE_ERROR) << aAud[a].sErrorMsg;
  EXPECT_EQ(aAud[a].sErrorMsg, "");
  EXPECT_EQ(aAud[a].nSourceWidth, 200);
  EXPECT_EQ(aAud[a].nSourceHeight, 100);
  aCue[q].bCueCurrentlyEnabled = true;
  setVidPicTargets();
  ASSERT_EQ(displayPicture(a, 2, 1), 1);
  EXPECT_EQ(guiImageWidth(aAud[a].nMainImageNo), 400);
  EXPECT_EQ(canvasPixel(canvas(), 5, 5), kRed);
  EXPECT_EQ(canvasPixel(canvas(), 394, 194), kWhite);
}
