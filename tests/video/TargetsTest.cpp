// The output targets: which screens a production uses, where each target
// lies (tiled when the screens are fewer), its windows and canvases, and the
// rectangle each picture gets inside its canvas.
#include <gtest/gtest.h>

#include <filesystem>

#include "VidPicFixture.h"
#include "common/ErrorRecord.h"
#include "video/VideoPlay.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "ui/PreWindows.h"
#include "startup/Prefs.h"
#include "video/MonitorManager.h"
#include "video/RotateImage.h"
#include "video/TVG.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"
#include "mainwin/fmMain.h"
#include "mainwin/WindowEventHandler.h"
#include "playback/SamQueue.h"
#include "startup/Lang.h"
#include "startup/Monitors.h"
#include "startup/Globals.h"
#include "model/CueListHandler.h"
#include "playback/PreOpen.h"
#include "platform/sys/Sys.h"

using namespace vidpictest;

namespace {

struct RectCase {
  const char* sWhat;
  int nSrcW, nSrcH, nCanvasW, nCanvasH;
  int nAspect, nSize, nX, nY, nLibrary;
  tyArea rExpected;
};

class DisplayRect : public VidPicFixture {};

TEST_F(DisplayRect, PlacesPicturesByAspectSizeAndPosition) {
  const RectCase aCases[] = {
      {"fits a larger source", 1920, 1080, 1280, 720, 0, 0, 0, 0, 2, {0, 0, 1280, 720}},
      {"pillar-boxes 4:3 on 16:9", 640, 480, 1920, 1080, 0, 0, 0, 0, 2, {240, 0, 1440, 1080}},
      {"16:9 stretch", 640, 480, 1920, 1080, 2, 0, 0, 0, 2, {0, 0, 1919, 1080}},
      {"shrinks by size 250", 1920, 1080, 1280, 720, 0, 250, 0, 0, 2, {320, 180, 640, 360}},
      {"full ignores the source", 10, 500, 800, 600, 1, 0, 0, 0, 2, {0, 0, 800, 600}},
      {"doubles by size -500", 1920, 1080, 1280, 720, 0, -500, 0, 0, 2, {-640, -360, 2560, 1440}},
      {"clamped for the grabber kit", 1920, 1080, 1280, 720, 0, -500, 0, 0, 4, {0, 0, 1280, 720}},
      {"just off the right edge", 1920, 1080, 1280, 720, 0, 0, 5000, 0, 2, {1280, 0, 1280, 720}},
      {"just off the left edge", 1920, 1080, 1280, 720, 0, 0, -5000, 0, 2, {-1280, 0, 1280, 720}},
      {"zero canvas", 1920, 1080, 0, 720, 0, 0, 0, 0, 2, {0, 0, 0, 0}},
      {"custom stretch, shrunk", 1920, 1080, 1280, 720, 6, 250, 0, 0, 2, {448, 180, 384, 360}},
  };
  const int q = addCue("Q1");
  const int a = addItem(addSub(q, 2), mDir + "/x.png");
  for (const RectCase& c : aCases) {
    aAud[a].nAspectRatioHVal = c.nAspect == 6 ? 100 : 0;
    aAud[a].nAspectRatioType = c.nAspect, aAud[a].nSize = c.nSize, aAud[a].nXPos = c.nX, aAud[a].nYPos = c.nY;
    grVideoDriver.nVideoPlaybackLibrary = c.nLibrary;
    calcDisplayPosAndSize3(a, c.nSrcW, c.nSrcH, c.nCanvasW, c.nCanvasH);
    const tyDispPosAndSize r = grDispPosAndSize;
    EXPECT_EQ(r.nDisplayLeft, c.rExpected.x) << c.sWhat;
    EXPECT_EQ(r.nDisplayTop, c.rExpected.y) << c.sWhat;
    EXPECT_EQ(r.nDisplayWidth, c.rExpected.w) << c.sWhat;
    EXPECT_EQ(r.nDisplayHeight, c.rExpected.h) << c.sWhat;
  }
  calcDisplayPosAndSize3(-1, 100, 100, 100, 100);
  EXPECT_EQ(grDispPosAndSize.nDisplayWidth, 0) << "no item, no rectangle";
}

TEST(TargetNames, LogNamesOfTargets) {
  const std::pair<int, const char*> aCases[] = {{0, "T"}, {1, "P"}, {2, "F2"}, {9, "F9"}, {-1, "None"},
                                                 {-2, "Unknown"}, {-3, "Capture"}, {12, "12"}};
  for (const auto& [n, s] : aCases) EXPECT_EQ(decodeVidPicTarget(n), s) << n;
  EXPECT_EQ(getVideoWindowIndex(53), 2);
  EXPECT_EQ(getMonitorWindowIndex(25), 0);
}

struct TileCase {
  const char* sWhat;
  std::vector<tyArea> aScreens;
  int nMaxScreen;
  std::vector<tyArea> aExpected;  // targets 2 .. nMaxScreen
  bool bSwap = false;             // the swap of screens 1 and 2 in force
};

class OutputTargets : public VidPicFixture {
 protected:
  // The outputs as a new start of the program finds them; the main window stays.
  static void outputsAsAtStart() {
    for (int v = WMO_FIRST; v <= WVN_LAST; v++)
      if (v != WMN && guiIsWindow(v)) guiCloseWindow(v);
    aVideo.clear();
    aMonitor.clear();
    initVidPicTargets();
    grMMedia = tyMMedia{};
    gnLastVidPicTarget = -1;
  }
};

TEST_F(OutputTargets, TargetsGetTheirScreensAndShareTheLastOneTiled) {
  const tyArea op{0, 0, 1920, 1080}, s2{1920, 0, 1280, 720}, s3{3200, 0, 1024, 768};
  const TileCase aCases[] = {
      {"two targets side by side, centred", {op, s2}, 3, {{1920, 180, 640, 360}, {2560, 180, 640, 360}}},
      {"three in a 2 x 2 grid", {op, s2}, 4, {{1920, 0, 640, 360}, {2560, 0, 640, 360}, {1920, 360, 640, 360}}},
      {"six as quarter tiles in two rows",
       {op, s2},
       7,
       {{1920, 0, 320, 180}, {2240, 0, 320, 180}, {2560, 0, 320, 180}, {2880, 0, 320, 180}, {1920, 180, 320, 180},
        {2240, 180, 320, 180}}},
      {"a screen each", {op, s2, s3}, 3, {s2, s3}},
      {"a screen of its own, then three sharing the last in a 2 x 2 grid",
       {op, s2, s3},
       5,
       {s2, {3200, 0, 512, 384}, {3712, 0, 512, 384}, {3200, 384, 512, 384}}},
      {"all eight as quarter tiles",
       {op, s2},
       9,
       {{1920, 0, 320, 180}, {2240, 0, 320, 180}, {2560, 0, 320, 180}, {2880, 0, 320, 180}, {1920, 180, 320, 180},
        {2240, 180, 320, 180}, {2560, 180, 320, 180}, {2880, 180, 320, 180}}},
      {"swapped: two sharing the operator's screen", {op, s2}, 3, {{0, 270, 960, 540}, {960, 270, 960, 540}}, true},
      {"swapped: screen two on the operator's, the rest sharing the last",
       {op, s2, s3},
       4,
       {op, {3200, 192, 512, 384}, {3712, 192, 512, 384}},
       true},
  };
  for (const TileCase& c : aCases) {
    resetShow();
    setScreens(c.aScreens);
    gbSwapMonitors = c.bSwap;
    std::vector<int> aItems;
    for (int t = 2; t <= c.nMaxScreen; t++) {
      const int a = addItem(addSub(addCue("Q" + std::to_string(t)), t), mDir + "/none.png");
      aAud[a].nSourceWidth = 1920, aAud[a].nSourceHeight = 1080;
      aItems.push_back(a);
    }
    setVidPicTargets();
    EXPECT_FALSE(gbWindowedVideo) << c.sWhat;
    EXPECT_EQ(gnLastVidPicTarget, c.nMaxScreen) << c.sWhat;
    for (int t = 2; t <= c.nMaxScreen; t++) {
      const tyVidPicTarget& r = grVidPicTarget[static_cast<size_t>(t)];
      const tyArea& e = c.aExpected[static_cast<size_t>(t - 2)];
      EXPECT_EQ(r.bTargetSetUp, 1) << c.sWhat << " target " << t;
      EXPECT_EQ((std::vector<int>{r.nScreenLeft, r.nScreenTop, r.nScreenWidth, r.nScreenHeight}),
                (std::vector<int>{e.x, e.y, e.w, e.h}))
          << c.sWhat << " target " << t;
      EXPECT_EQ(r.sScreenNo, std::to_string(t));
      ASSERT_TRUE(guiIsWindow(49 + t)) << c.sWhat << " target " << t;
      EXPECT_TRUE(getWindowVisible(49 + t)) << "outside windowed mode the output window shows";
      EXPECT_EQ(r.nVideoWindowNo, 49 + t);
      EXPECT_EQ(r.nMainCanvasNo, mainCanvasOf(aVideo[static_cast<size_t>(t - 2)].cvsCanvas));
      EXPECT_EQ(guiGadgetWidth(r.nMainCanvasNo), e.w);
      EXPECT_EQ(guiGadgetHeight(r.nMainCanvasNo), e.h);
      EXPECT_EQ(r.nCanvasWidth, e.w);
      EXPECT_EQ(guiImageWidth(r.nBlackImageNo), e.w);
      EXPECT_EQ(imagePixel(r.nBlackImageNo, e.w / 2, e.h / 2), kBlack);
      // A 16:9 picture fills a 16:9 tile; a 4:3 screen letter-boxes it.
      const tyAud& a = aAud[aItems[static_cast<size_t>(t - 2)]];
      EXPECT_EQ(a.nCanvasNo, r.nMainCanvasNo);
      const int h = e.w * 1080 / 1920;
      EXPECT_EQ(a.nDisplayWidth, e.w) << c.sWhat << " target " << t;
      EXPECT_NEAR(a.nDisplayHeight, h, 1) << c.sWhat << " target " << t;
      EXPECT_NEAR(a.nDisplayTop, (e.h - h) / 2, 1) << c.sWhat << " target " << t;
    }
    EXPECT_FALSE(guiIsWindow(49 + c.nMaxScreen + 1)) << "no window beyond the highest screen used";
  }
}

TEST_F(OutputTargets, OneScreenShowsOutputsAsARowOfSmallWindows) {
  setScreens({{0, 0, 1920, 1080}});
  gsMonitorPin = "TR;700;50";
  addItem(addSub(addCue("Q1"), 2), mDir + "/a.png");
  addItem(addSub(addCue("Q2"), 3), mDir + "/b.png");
  setVidPicTargets();
  ASSERT_TRUE(gbWindowedVideo);
  const tyVidPicTarget& r2 = grVidPicTarget[2];
  const tyVidPicTarget& r3 = grVidPicTarget[3];
  for (const tyVidPicTarget* r : {&r2, &r3}) {
    EXPECT_EQ(r->sScreenNo, "") << "windowed outputs carry no screen number";
    EXPECT_EQ(r->nScreenWidth, 160 * 1920 / 1080);
    EXPECT_EQ(r->nScreenHeight, 160);
    EXPECT_EQ(r->nCanvasWidth, 284);
    EXPECT_TRUE(guiIsGadget(aVideo[static_cast<size_t>(r->nTargetNo - 2)].cvsDragBar)) << "windowed: a drag bar";
  }
  EXPECT_EQ(r3.nScreenLeft, r2.nScreenLeft + 284) << "the row runs left to right by screen number";
  EXPECT_EQ(r2.nScreenTop, r3.nScreenTop);
  EXPECT_EQ(grMMedia.bDisplayMonitorWindows, 0) << "no thumbnails in windowed mode";
  EXPECT_EQ(gsMonitorPin, "TR;" + std::to_string(guiWindowX(52) + guiWindowWidth(52)) + ";" +
                             std::to_string(guiWindowY(52)))
      << "the row's top-right corner is saved";
}

// On one screen the output windows are as high as the thumbnails would be:
// a new thumbnail size from the options resizes them, and the pictures on
// them are fitted to their new size.
TEST_F(OutputTargets, OneScreensOutputWindowsTakeANewThumbnailSize) {
  setScreens({{0, 0, 1920, 1080}});
  gsMonitorPin = "TR;700;50";
  gaOperModeOptions[0].nMonitorSize = 2;  // Std: 160 pixels high
  const int a = addItem(addSub(addCue("Q1"), 2), mDir + "/a.png");
  aAud[a].nSourceWidth = 1920, aAud[a].nSourceHeight = 1080;
  setVidPicTargets();
  ASSERT_TRUE(gbWindowedVideo);
  const tyVidPicTarget& r2 = grVidPicTarget[2];
  ASSERT_EQ(r2.nScreenHeight, 160);
  gaOperModeOptions[0].nMonitorSize = 1;  // Small: 80 pixels high
  applyMonitorSizeChange();
  EXPECT_EQ(r2.nScreenHeight, 80);
  EXPECT_EQ(r2.nScreenWidth, 80 * 1920 / 1080);
  EXPECT_EQ(r2.nCanvasHeight, 80);
  EXPECT_EQ(guiGadgetHeight(r2.nMainCanvasNo), 80) << "the window's canvas took the new size";
  EXPECT_EQ(aAud[a].nDisplayHeight, 80) << "the picture is fitted to the window's new size";
  EXPECT_EQ(aAud[a].nDisplayWidth, 80 * 1920 / 1080);
}

// A row the user has not placed stands at the main window's top-right corner
// as the window is now: first placed while the window was still small
// (before the window manager maximised it), it would otherwise stay over the
// middle of the cue list, hiding its columns, in that run and every start
// after.
TEST_F(OutputTargets, ARowNotPlacedByTheUserFollowsTheMainWindowsCorner) {
  setScreens({{0, 0, 1920, 1080}});
  ASSERT_TRUE(guiOpenWindow(WMN, 0, 0, 400, 300, "main", 0, -1));
  addItem(addSub(addCue("Q1"), 2), mDir + "/a.png");
  constexpr int w = 49 + 2;  // screen 2's output window
  const auto rowRight = [] { return guiWindowX(w) + guiWindowWidth(w); };
  const auto mainRight = [] { return guiWindowInnerX(WMN) + guiWindowWidth(WMN); };
  const int nSlack = 2 * guiEdgeWidth() + 1;
  setVidPicTargets();
  ASSERT_TRUE(gbWindowedVideo);
  ASSERT_TRUE(guiIsWindow(w));
  EXPECT_NEAR(rowRight(), mainRight(), nSlack);
  // The window grows (maximised): its layout moves the row along.
  guiResizeWindow(WMN, GUI_KEEP, GUI_KEEP, 760, 560);  // within the offscreen desktop
  followMainWindowWithMonitorRow();
  EXPECT_NEAR(rowRight(), mainRight(), nSlack) << "at the grown window's corner";
  EXPECT_EQ(grVidPicTarget[2].nScreenLeft, guiWindowX(w)) << "the output's area moves with its window";
  // The next start places the row afresh, at the window's corner then.
  outputsAsAtStart();
  setVidPicTargets();
  ASSERT_TRUE(guiIsWindow(w));
  EXPECT_NEAR(rowRight(), mainRight(), nSlack) << "placed again at the next start";
  guiCloseWindow(WMN);
}

// A preferences file edited by hand (or damaged) may hold a pin whose number
// no pixel position can be: the row then stands at the main window's corner,
// as for any other malformed pin, and the program goes on.
TEST_F(OutputTargets, APinTooLargeForAPositionFallsBackToTheMainWindowsCorner) {
  setScreens({{0, 0, 1920, 1080}});
  ASSERT_TRUE(guiOpenWindow(WMN, 0, 0, 400, 300, "main", 0, -1));
  addItem(addSub(addCue("Q1"), 2), mDir + "/a.png");
  constexpr int w = 49 + 2;
  for (const char* sPin : {"TR;99999999999;100", "TR;100;-99999999999"}) {
    gsMonitorPin = sPin;
    outputsAsAtStart();
    ASSERT_NO_THROW(setVidPicTargets()) << sPin;
    ASSERT_TRUE(guiIsWindow(w)) << sPin;
    EXPECT_NEAR(guiWindowX(w) + guiWindowWidth(w), guiWindowInnerX(WMN) + guiWindowWidth(WMN),
                2 * guiEdgeWidth() + 1)
        << sPin;
    EXPECT_EQ(gsMonitorPin, sPin) << "a pin the user did not place is not rewritten";
  }
  guiCloseWindow(WMN);
}

// The swap in force since the start decides where screen 2 is; the option
// ticked or cleared during the run waits for the next start, as the options
// window tells the user.
TEST_F(OutputTargets, WithTheSwapInForceScreenTwoIsTheOperatorsScreen) {
  setScreens({{0, 0, 1920, 1080}, {1920, 0, 1280, 720}, {3200, 0, 1024, 768}});
  addSub(addCue("Q1"), 2);
  addSub(addCue("Q2"), 3);
  const struct {
    bool bInForce, bOption;
    int nLeft2, nWidth2;
  } kCases[] = {{true, true, 0, 1920}, {true, false, 0, 1920}, {false, true, 1920, 1280}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string("in force ") + (c.bInForce ? "1" : "0") + ", option " + (c.bOption ? "1" : "0"));
    gbSwapMonitors = c.bInForce;
    grGeneralOptions.bSwapMonitors1and2 = c.bOption;
    setVidPicTargets();
    const tyVidPicTarget& r2 = grVidPicTarget[2];
    EXPECT_EQ((std::vector<int>{r2.nScreenLeft, r2.nScreenTop, r2.nScreenWidth}),
              (std::vector<int>{c.nLeft2, 0, c.nWidth2}));
    EXPECT_EQ(grVidPicTarget[3].nScreenLeft, 3200);
  }
}

TEST_F(OutputTargets, MonitorThumbnailsFollowTheirScreensAspect) {
  setScreens({{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}, {3840, 0, 1280, 1024}});
  gaOperModeOptions[0].nMonitorSize = 2;  // Std: 160 pixels high
  grVideoDriver.nVideoPlaybackLibrary = 2;
  gsMonitorPin = "TR;700;100";
  const int a = addItem(addSub(addCue("Q1"), 2), mDir + "/a.png");
  aAud[a].nSourceWidth = 1920, aAud[a].nSourceHeight = 1080;
  addItem(addSub(addCue("Q2"), 3), mDir + "/b.png");
  setVidPicTargets();
  ASSERT_EQ(grMMedia.bDisplayMonitorWindows, 1);
  ASSERT_TRUE(guiIsWindow(25) && guiIsWindow(26));
  const int D = guiGadgetHeight(aMonitor[0].cvsDragBar);
  const tyVidPicTarget& r2 = grVidPicTarget[2];
  const tyVidPicTarget& r3 = grVidPicTarget[3];
  EXPECT_EQ(r2.nMonitorWindowNo, 25);
  EXPECT_EQ(r2.nMonitorWidth, 160 * 1920 / (1080 - D));
  EXPECT_EQ(r3.nMonitorWidth, 160 * 1280 / (1024 - D));
  EXPECT_EQ(r2.nMonitorHeight, 160);
  EXPECT_EQ(guiWindowX(26), guiWindowX(25) + r2.nMonitorWidth) << "one row, right-aligned at the pin";
  EXPECT_FALSE(getWindowVisible(25)) << "thumbnails are created hidden";
  // The item's monitor canvas is its rectangle scaled to the thumbnail.
  const int mc = aAud[a].nMonitorCanvasNo;
  ASSERT_TRUE(guiIsGadget(mc));
  EXPECT_EQ(guiGadgetWidth(mc), 1920 * r2.nMonitorWidth / 1920);
}

TEST_F(OutputTargets, ScreensInUseCountOnlyEnabledCuesAndUnusedWindowsClose) {
  setScreens({{0, 0, 800, 600}, {800, 0, 800, 600}, {1600, 0, 800, 600}, {2400, 0, 800, 600}});
  const int q1 = addCue("Q1"), q2 = addCue("Q2");
  addSub(q1, 3);
  const int jMemo = addSub(q2, 4, true);
  addSub(q2, 1);  // the operator's screen never counts
  aCue[q2].bCueCurrentlyEnabled = false;
  setMaxAndMinOutputScreen();
  EXPECT_EQ(grMMedia.nMaxOutputScreen, 3);
  EXPECT_EQ(grMMedia.nMinOutputScreen, 3);
  EXPECT_EQ(grMMedia.nScreensReqd, 1);
  EXPECT_EQ(IsScreenReqd(4), 1) << "the memo of a disabled cue still names its screen";
  EXPECT_EQ(IsScreenReqd(5), 0);
  aCue[q2].bCueCurrentlyEnabled = true;
  setVidPicTargets();
  EXPECT_TRUE(guiIsWindow(52) && guiIsWindow(53));
  aSub[jMemo].bExists = false;
  freeUnwantedVideoWindows();
  EXPECT_FALSE(guiIsWindow(53)) << "no sub-cue names screen 4 any more";
  EXPECT_EQ(grVidPicTarget[4].nMainCanvasNo, 0) << "its target forgets the closed window's canvas";
  EXPECT_EQ(grVidPicTarget[4].nBlackImageNo, 0);
  EXPECT_TRUE(guiIsWindow(52));
}

// A screen no sub-cue names still holds its tile among those that share the
// last screen, and gets no window.
TEST_F(OutputTargets, AScreenNoSubCueNamesKeepsItsTileEmpty) {
  setScreens({{0, 0, 1920, 1080}, {1920, 0, 1280, 720}});
  addSub(addCue("Q1"), 2);
  addSub(addCue("Q2"), 4);
  setVidPicTargets();
  EXPECT_EQ(gnLastVidPicTarget, 4);
  const tyVidPicTarget& r2 = grVidPicTarget[2];
  const tyVidPicTarget& r4 = grVidPicTarget[4];
  EXPECT_EQ((std::vector<int>{r2.nScreenLeft, r2.nScreenTop, r2.nScreenWidth, r2.nScreenHeight}),
            (std::vector<int>{1920, 0, 640, 360}));
  EXPECT_EQ((std::vector<int>{r4.nScreenLeft, r4.nScreenTop, r4.nScreenWidth, r4.nScreenHeight}),
            (std::vector<int>{1920, 360, 640, 360}))
      << "the third of three sharing targets, below the first";
  EXPECT_TRUE(guiIsWindow(51));
  EXPECT_FALSE(guiIsWindow(52)) << "screen 3 is named by no sub-cue";
  EXPECT_TRUE(guiIsWindow(53));
  EXPECT_EQ(guiGadgetWidth(r4.nMainCanvasNo), 640);
}

// A video sub-cue moved in the editor to a screen whose window is already
// there asks for no rebuild: its video, opened for the new screen, takes that
// screen's canvas and rectangle, not those of the screen it left.
TEST_F(OutputTargets, AVideoMovedToAScreenAlreadySetUpOpensOnThatScreensCanvas) {
  setScreens({{0, 0, 800, 600}, {800, 0, 800, 600}, {1600, 0, 640, 480}});
  addSub(addCue("Q1"), 2);
  const int j = addSub(addCue("Q2"), 3);
  const int v = addItem(j, mDir + "/clip.mp4", 3);
  aAud[v].nSourceWidth = 320, aAud[v].nSourceHeight = 240;  // the facts of a 4:3 film
  setVidPicTargets();
  const int nCanvas2 = grVidPicTarget[2].nMainCanvasNo, nCanvas3 = grVidPicTarget[3].nMainCanvasNo;
  ASSERT_GT(nCanvas2, 0);
  ASSERT_GT(nCanvas3, 0);
  ASSERT_EQ(aAud[v].nCanvasNo, nCanvas3);
  ASSERT_EQ(aAud[v].nDisplayWidth, 640);
  aSub[j].nOutputScreen = 2;  // both windows exist: nothing is rebuilt
  openVideoFile(v, 2);
  EXPECT_EQ(aAud[v].nCanvasNo, nCanvas2);
  EXPECT_EQ(aAud[v].nDisplayWidth, 800) << "fitted to screen 2";
  EXPECT_EQ(aAud[v].nDisplayHeight, 600);
}

TEST_F(OutputTargets, AChangeInTheNumberOfScreensAsksOnceForARebuild) {
  samInit();
  grMMedia.nMaxOutputScreen = 2;
  gnMonitors = static_cast<int>(listDesktops().size()) + 1;  // one was removed
  checkMonitorInfo();
  EXPECT_EQ(gnSamPendingCount, 1) << "the rebuild is asked for";
  EXPECT_EQ(gsStatusText, Lang("Errors", "ScreensChanged"));
  gsStatusText.clear();
  checkMonitorInfo();
  EXPECT_EQ(gnSamPendingCount, 1) << "not asked twice while pending";
  EXPECT_EQ(gsStatusText, "") << "nor warned twice";
  gnMonitors = static_cast<int>(listDesktops().size());
  samInit();
  checkMonitorInfo();
  EXPECT_EQ(gnSamPendingCount, 0) << "the same screens: nothing to do";
}

// A screen plugged in or out resizes no window of ours: the main loop's
// turn notices it by itself.
TEST_F(OutputTargets, AChangeInTheNumberOfScreensIsNoticedAtATurnOfTheMainLoop) {
  samInit();
  setMonitorsFromDesktops(listDesktops());  // as start-up counts them
  grMMedia.nMaxOutputScreen = 2;
  gsStatusText.clear();
  doMainLoopTurnWork();
  EXPECT_EQ(gnSamPendingCount, 0) << "the same screens: nothing to do";
  gnMonitors = static_cast<int>(listDesktops().size()) + 1;  // one was removed
  doMainLoopTurnWork();
  const int nPending = gnSamPendingCount;
  gnMonitors = static_cast<int>(listDesktops().size());
  samInit();
  EXPECT_EQ(nPending, 1) << "the rebuild is asked for";
  EXPECT_EQ(gsStatusText, Lang("Errors", "ScreensChanged"));
}

// A desktop the window system lists without a size is no monitor: it is no
// change of screens either, or every turn would see one and rebuild.
TEST_F(OutputTargets, ADesktopWithoutASizeIsNoChangeOfScreens) {
  samInit();
  const std::vector<tyDesktop> aDesk = {{0, 0, 1920, 1080}, {1920, 0, 0, 768}};
  setMonitorsFromDesktops(aDesk);
  ASSERT_EQ(gnMonitors, 1);
  grMMedia.nMaxOutputScreen = 2;
  checkMonitorInfo(aDesk);
  const int nSame = gnSamPendingCount;
  checkMonitorInfo({{0, 0, 1920, 1080}, {1920, 0, 0, 768}, {3000, 0, 1280, 720}});
  const int nAdded = gnSamPendingCount;
  samInit();
  EXPECT_EQ(nSame, 0) << "the same monitors: nothing to do";
  EXPECT_EQ(nAdded, 1) << "a screen with a size added is a change";
}

namespace screenclock {
int64_t gqNow = 0;
int64_t now() { return gqNow; }
}  // namespace screenclock

// The count is looked at again and again while the rebuild waits (every
// turn, every resize): the rebuild still runs 750 ms after the change was
// first seen, however often it is seen again meanwhile.
TEST_F(OutputTargets, TheRebuildIsNotPostponedByTheChangeSeenAgain) {
  samInit();
  sysSetMillisecondClock(screenclock::now);
  grMMedia.nMaxOutputScreen = 2;
  gnMonitors = static_cast<int>(listDesktops().size()) + 1;  // one was removed
  screenclock::gqNow = 100000;
  checkMonitorInfo();
  for (int k = 1; k <= 7; k++) {
    screenclock::gqNow = 100000 + 100 * k;
    checkMonitorInfo();
  }
  const int64_t qDue = samNextDueAt(100700);
  gnMonitors = static_cast<int>(listDesktops().size());
  samInit();
  sysSetMillisecondClock(nullptr);
  EXPECT_EQ(qDue, 100750) << "due 750 ms after the first look, not after the last";
}

// After the display changed, a picture opened ahead for its output is
// opened again for the output as it is now: kept as it was, it would show
// fitted to the old screen.
TEST_F(OutputTargets, APictureOpenedAheadIsFittedAgainAfterTheScreensChanged) {
  const std::vector<tyDesktop> aDesk = listDesktops();
  ASSERT_FALSE(aDesk.empty());
  // The screen as it was: twice as wide as the display's is now.
  setScreens({{0, 0, 2 * aDesk[0].nWidth, aDesk[0].nHeight}});
  const int a = addItem(addSub(addCue("Q1"), 2), writeQuadrants("p.png", 200, 100));
  setDerivedCueFields(1, false);
  setVidPicTargets();
  openNextCues(1, -1, -2, 0, 1, -1, 0);
  ASSERT_EQ(aAud[a].nFileState, 1);
  ASSERT_EQ(guiImageWidth(aAud[a].nMainImageNo), grVidPicTarget[2].nCanvasWidth);
  const int nOldWidth = grVidPicTarget[2].nCanvasWidth;
  setupForAvailableMonitors();
  ASSERT_NE(grVidPicTarget[2].nCanvasWidth, nOldWidth) << "the output's canvas follows the display";
  EXPECT_EQ(aAud[a].nFileState, 1);
  EXPECT_EQ(aAud[a].nAudState, JIX_CUE_STATE_READY);
  EXPECT_EQ(guiImageWidth(aAud[a].nMainImageNo), grVidPicTarget[2].nCanvasWidth) << "fitted to the output as it is now";
}

TEST_F(OutputTargets, NewWindowsFollowTheDisplayScale) {
  _ScaleDPI_X_ = _ScaleDPI_Y_ = 1.5;
  gbWindowedVideo = true;
  ASSERT_EQ(createfmVideo(51), 1);
  EXPECT_EQ(guiWindowWidth(51), 480);
  EXPECT_EQ(guiWindowHeight(51), 360 + 22) << "a drag bar of 22.5 rounded to even";
  EXPECT_EQ(guiGadgetHeight(aVideo[0].cvsDragBar), 22);
  EXPECT_EQ(guiGadgetWidth(mainCanvasOf(aVideo[0].cvsCanvas)), 480);
  EXPECT_FALSE(getVisible(mainCanvasOf(aVideo[0].cvsCanvas))) << "created hidden";
  ASSERT_EQ(createfmMonitor(25), 1);
  EXPECT_EQ(guiWindowWidth(25), 480);
  EXPECT_EQ(guiWindowHeight(25) - guiGadgetHeight(aMonitor[0].cvsDragBar), 270);
  EXPECT_EQ(createfmVideo(51), 1) << "an existing window is kept";
  EXPECT_EQ(createfmVideo(59), 0) << "no such output window";
  // Every work image is in the image log with its own label.
  int nLabelled = 0;
  for (int n = 1; n <= gnImageLogCount; n++) {
    const tyImageLogEntry& e = gaImageLog[static_cast<size_t>(n)];
    if ((e.nImageNo == aVideo[0].imgMainPicture && e.sLabel == "for main picture" && e.nCreationSite == 40) ||
        (e.nImageNo == aVideo[0].imgMainBlack && e.sLabel == "for main black" && e.nCreationSite == 41) ||
        (e.nImageNo == aVideo[0].imgMainBlended && e.sLabel == "for main blended" && e.nCreationSite == 42))
      nLabelled++;
  }
  EXPECT_EQ(nLabelled, 3);
  _ScaleDPI_X_ = _ScaleDPI_Y_ = 1.0;
  gbWindowedVideo = false;
}

// A full-screen output takes no input: no click or key goes to it, so the
// operator's keys stay with the main window. A dialog opened and closed
// over the show (its modal wait disables every window and then enables
// again those that were enabled) leaves it so; a windowed one stays movable.
TEST_F(OutputTargets, AnOutputWindowTakesNoInputAfterADialogWasOpenedAndClosed) {
  constexpr int kDialog = 3;
  for (const bool bWindowed : {false, true}) {
    outputsAsAtStart();
    gbWindowedVideo = bWindowed;
    ASSERT_EQ(createfmVideo(WVN_FIRST), 1);
    ASSERT_EQ(guiWindowDisabled(WVN_FIRST), !bWindowed);
    ASSERT_TRUE(guiOpenWindow(kDialog, 0, 0, 200, 100, "dialog", GUI_WINDOW_INVISIBLE));
    registerWindow(kDialog, "W03(fmDialog)");
    setWindowModal(kDialog, 1);
    EXPECT_TRUE(guiWindowDisabled(WVN_FIRST)) << "windowed " << bWindowed;
    unsetWindowModal(kDialog);
    jixCloseWindow(kDialog);
    EXPECT_EQ(guiWindowDisabled(WVN_FIRST), !bWindowed) << "windowed " << bWindowed;
  }
  gbWindowedVideo = false;
  outputsAsAtStart();
}

TEST_F(OutputTargets, CanvasesAreFoundByTheirRectangle) {
  setScreens({{0, 0, 800, 600}, {800, 0, 800, 600}});
  addSub(addCue("Q1"), 2);
  setVidPicTargets();
  const int c1 = getVideoCanvas(51, 10, 20, 300, 200);
  ASSERT_GT(c1, 0);
  EXPECT_EQ(getVideoCanvas(51, 10, 20, 300, 200), c1) << "the same rectangle, the same canvas";
  const int c2 = getVideoCanvas(51, 10, 20, 301, 200);
  EXPECT_NE(c2, c1) << "one pixel wider makes another";
  EXPECT_EQ(aVideo[0].nMaxCanvas, 2);
  EXPECT_EQ(getVideoCanvas(57, 0, 0, 10, 10), 0) << "no window, no canvas";
}

// The clips of a gapless sequence share the canvas found for the first
// one; refitting a later clip alone (the editor's size or position of that
// clip) keeps it on that canvas.
TEST_F(OutputTargets, ALaterClipOfAGaplessSequenceKeepsTheSequencesCanvas) {
  setScreens({{0, 0, 800, 600}, {800, 0, 800, 600}});
  const int j = addSub(addCue("Q1"), 2);
  const int k1 = addItem(j, mDir + "/a.mp4", 3), k2 = addItem(j, mDir + "/b.mp4", 3);
  for (int k : {k1, k2}) {
    aAud[k].nGaplessSeqPtr = 0;
    aAud[k].nSourceWidth = 1920, aAud[k].nSourceHeight = 1080;
  }
  aAud[k1].nSize = 200;  // the sequence's canvas is the first clip's rectangle, not the whole screen
  setVidPicTargets();
  const int nCanvas = aAud[k1].nCanvasNo;
  ASSERT_TRUE(guiIsGadget(nCanvas));
  ASSERT_NE(nCanvas, mainCanvasOf(aVideo[0].cvsCanvas));
  EXPECT_EQ(aAud[k2].nCanvasNo, nCanvas);
  assignCanvases(j, k2);
  EXPECT_EQ(aAud[k2].nCanvasNo, nCanvas);
}

// The first clip of a gapless sequence refitted alone (its size set in the
// editor) takes the sequence to the canvas of its new rectangle: every clip
// draws there, not the later ones on the old canvas.
TEST_F(OutputTargets, TheFirstClipOfAGaplessSequenceRefittedTakesTheSequenceToItsCanvas) {
  setScreens({{0, 0, 800, 600}, {800, 0, 800, 600}});
  const int j = addSub(addCue("Q1"), 2);
  const int k1 = addItem(j, mDir + "/a.mp4", 3), k2 = addItem(j, mDir + "/b.mp4", 3);
  for (int k : {k1, k2}) {
    aAud[k].nGaplessSeqPtr = 0;
    aAud[k].nSourceWidth = 1920, aAud[k].nSourceHeight = 1080;
  }
  aAud[k1].nSize = 200;
  setVidPicTargets();
  const int nOld = aAud[k1].nCanvasNo;
  ASSERT_EQ(aAud[k2].nCanvasNo, nOld);
  aAud[k1].nSize = 300;
  assignCanvases(j, k1);
  const int nNew = aAud[k1].nCanvasNo;
  ASSERT_TRUE(guiIsGadget(nNew));
  ASSERT_NE(nNew, nOld) << "a smaller rectangle, another canvas";
  EXPECT_EQ(aAud[k2].nCanvasNo, nNew) << "the later clip follows the sequence's canvas";
}

// A slide show whose first clip cannot be measured (its file missing or
// unreadable): the first clip that can takes its place in finding the
// sequence's canvas, so the later clips draw on a canvas of the screen, in
// a newly opened show as after a rebuild, and also when refitted alone.
TEST_F(OutputTargets, AGaplessSequenceWhoseFirstClipCannotBeMeasuredDrawsOnACanvas) {
  setScreens({{0, 0, 800, 600}, {800, 0, 800, 600}});
  const int j = addSub(addCue("Q1"), 2);
  const int k1 = addItem(j, writeBytes("unreadable.mp4", "not a clip"), 3);
  const int k2 = addItem(j, mDir + "/b.mp4", 3), k3 = addItem(j, mDir + "/c.mp4", 3);
  for (int k : {k1, k2, k3}) aAud[k].nGaplessSeqPtr = 0;
  for (int k : {k2, k3}) aAud[k].nSourceWidth = 1920, aAud[k].nSourceHeight = 1080;
  aAud[k2].nSize = 200;
  setVidPicTargets();
  ASSERT_EQ(aAud[k1].nSourceWidth, 0) << "the first clip stays unmeasured";
  const int nCanvas = aAud[k2].nCanvasNo;
  EXPECT_TRUE(guiIsGadget(nCanvas)) << "the first measured clip finds the sequence's canvas";
  EXPECT_EQ(nCanvas, getVideoCanvas(51, aAud[k2].nDisplayLeft, aAud[k2].nDisplayTop, aAud[k2].nDisplayWidth,
                                    aAud[k2].nDisplayHeight));
  EXPECT_EQ(aAud[k3].nCanvasNo, nCanvas) << "the later clip shares it";
  assignCanvases(j, k3);
  EXPECT_EQ(aAud[k3].nCanvasNo, nCanvas) << "refitted alone, the later clip stays on it";
}

// An item's target outside the target table is an impossible state that
// the position reading and the resume report (error 6), for every player
// library; no target (-1) reads as position 0.
TEST_F(OutputTargets, ATargetOutsideTheTableIsReportedNotReadAsPositionZero) {
  const int k = addItem(addSub(addCue("Q1"), 2), writeBytes("clip.mp4", "not a clip"), 3);
  aAud[k].sAudLabel = "Q1<1>";
  for (const int nLibrary : {2, 4}) {
    aAud[k].nVideoPlaybackLibrary = nLibrary;
    SCOPED_TRACE("library " + std::to_string(nLibrary));
    aAud[k].nVidPicTarget = -1;
    EXPECT_EQ(getVideoPosition(k), 0);
    EXPECT_NO_THROW(resumeVideo(k));
    for (const int t : {-2, JIX_LAST_VIDPIC_TARGET + 1, 99}) {
      aAud[k].nVidPicTarget = t;
      gsGlobalError.clear();
      EXPECT_THROW(getVideoPosition(k), JixProgramError) << t;
      EXPECT_NE(gsGlobalError.find("grVidPicTarget(), pAudPtr=Q1<1>"), std::string::npos) << gsGlobalError;
      gsGlobalError.clear();
      EXPECT_THROW(resumeVideo(k), JixProgramError) << t;
      EXPECT_NE(gsGlobalError.find("grVidPicTarget()"), std::string::npos) << gsGlobalError;
    }
  }
  aAud[k].nVidPicTarget = -1;
  gsGlobalError.clear();
}

}  // namespace


// A canvas added later to an output window is named in logs and error reports
// after that window, not after whichever window was built last.
TEST_F(OutputTargets, ACanvasAddedLaterIsNamedAfterItsOutputWindow) {
  ASSERT_EQ(createfmVideo(51), 1);
  ASSERT_EQ(createfmMonitor(25), 1);
  ASSERT_TRUE(guiOpenWindow(41, 0, 0, 200, 100, "print", GUI_WINDOW_INVISIBLE));
  registerWindow(41, "WPR(fmPrintCueList)");
  const int nVideo = getVideoCanvas(51, 10, 10, 64, 48);
  const int nMonitor = getMonitorCanvas(25, 4, 4, 32, 24);
  ASSERT_GT(nVideo, 0);
  ASSERT_GT(nMonitor, 0);
  EXPECT_EQ(buildGadgetProcName("draw", nVideo), "draw[#WV2\\aVideo(1)\\cvsCanvas]");
  EXPECT_EQ(buildGadgetProcName("draw", nMonitor), "draw[#WM2\\aMonitor(1)\\cvsCanvas]");
  EXPECT_EQ(getWindowNo(nVideo), 51);
  EXPECT_EQ(gnCurrentWindow, 41) << "the window being built stays current";
  EXPECT_EQ(gsCurrentWindowCode, "WPR");
  const int nLater = jixButtonGadget(0, 0, 10, 10, "", 0, "btnPrint");
  EXPECT_EQ(buildGadgetProcName("p", nLater), "p[#WPR\\btnPrint]");
  jixCloseWindow(41);
}

// A row of thumbnails the user moved is saved to the preferences as the
// top-right corner of its last window, and a new start places it there.
TEST_F(OutputTargets, AMovedRowIsSavedAndPlacedThereAgainAtTheNextStart) {
  setScreens({{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}, {3840, 0, 1280, 1024}});
  gaOperModeOptions[0].nMonitorSize = 2;
  grVideoDriver.nVideoPlaybackLibrary = 2;
  addItem(addSub(addCue("Q1"), 2), mDir + "/a.png");
  addItem(addSub(addCue("Q2"), 3), mDir + "/b.png");
  setVidPicTargets();
  ASSERT_TRUE(guiIsWindow(25) && guiIsWindow(26));
  const int x25 = guiWindowX(25), y25 = guiWindowY(25);
  // Dragged 40 pixels left and 30 down.
  for (int w : {25, 26}) guiResizeWindow(w, guiWindowX(w) - 40, guiWindowY(w) + 30, guiWindowWidth(w), guiWindowHeight(w));
  gbMonitorRowMoved = true;
  std::filesystem::create_directories(std::filesystem::path(prefsFilePath()).parent_path());
  setMonitorPin();
  const std::string sWant = "TR;" + std::to_string(guiWindowX(26) + guiWindowWidth(26)) + ";" + std::to_string(guiWindowY(26));
  EXPECT_EQ(gsMonitorPin, sWant);
  const std::string sFile = jixtest::readFile(prefsFilePath());
  EXPECT_NE(sFile.find("MonitorPin = " + sWant), std::string::npos) << sFile;
  // A new start takes that text as its pin (the preferences tests read it
  // back): the row stands where it was left.
  gbMonitorRowMoved = false;
  gsMonitorPin = sWant;
  outputsAsAtStart();
  setVidPicTargets();
  ASSERT_TRUE(guiIsWindow(25));
  EXPECT_EQ(guiWindowX(25), x25 - 40);
  EXPECT_EQ(guiWindowY(25), y25 + 30);
}
