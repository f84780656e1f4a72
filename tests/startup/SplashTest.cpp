// The splash window on the offscreen window layer: what it draws, its timer,
// and the painting that lets it show while the main thread is busy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoxLog.h"
#include "GuiEnv.h"
#include "TempHome.h"
#include "audio/VUDisplay.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/fmMain.h"
#include "platform/gui/Gui.h"
#include "platform/sys/Sys.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Splash.h"
#include "mainwin/ShowWindows.h"
#include "editor/CueEditor.h"
#include "model/CueCommon.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Defaults.h"
#include "playback/sam.h"
#include "ui/IconSets.h"

namespace {

constexpr int kBack = 0x100808;  // the splash's background

class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    _ScaleDPI_X_ = _ScaleDPI_Y_ = 1.0;
    gsDefFontName = jixtest::testFontFamily();
    gnDefFontSize = 9;
    gdFontScale = 1.0;
    setUpGENFonts();
    catchSplashScreenImages();
    createfmSplash();
    ASSERT_TRUE(guiIsWindow(WSP));
    gbSplashShowing = true;
  }
  void TearDown() override {
    gbStartingUp = false;
    WSP_Form_Unload();
  }

  // The splash as a picture (saved among the test artefacts) and its pixels.
  int grab(const std::string& name) {
    const std::string path = jixtest::artefactDir() + "/" + name;
    EXPECT_TRUE(guiSaveWindowPNG(WSP, path));
    const int img = 7001;
    EXPECT_TRUE(guiLoadImage(img, path));
    return img;
  }
  // Pixels in the box that differ from the background.
  static int inkIn(int img, int x, int y, int w, int h) {
    int n = 0;
    if (!guiStartDrawingImage(img)) return -1;
    for (int yy = y; yy < y + h; ++yy)
      for (int xx = x; xx < x + w; ++xx)
        if ((guiPoint(xx, yy) & 0xFFFFFF) != kBack) ++n;
    guiStopDrawing();
    return n;
  }
};

}  // namespace

TEST_F(SplashTest, ShowsPictureRuleVersionAndTheTextsItIsGiven) {
  WSP_drawSplash();
  int img = grab("splash-empty.png");
  EXPECT_EQ(guiImageWidth(img), 637);
  EXPECT_EQ(guiImageHeight(img), 316);
  EXPECT_GT(inkIn(img, 0, 0, 637, 170), 637 * 170 / 2) << "the picture fills the top";
  EXPECT_GT(inkIn(img, 0, 291, 637, 1), 600) << "the rule runs across the width";
  EXPECT_GT(inkIn(img, 480, 296, 157, 18), 20) << "the version text stands at the right";
  EXPECT_EQ(inkIn(img, 0, 296, 300, 18), 0) << "the version row is empty on the left";
  EXPECT_EQ(inkIn(img, 12, 176, 613, 110), 0) << "no title, status or names yet";
  guiFreeImage(img);

  WSP_setTitle("A Midsummer Night's Dream");
  WSP_setStatusText("Loading...");
  WSP_setDevMap("Theatre Rig");
  WSP_setTimeProfile("Matinee");
  EXPECT_EQ(gsSplashStatusText, "Loading...");
  img = grab("splash-texts.png");
  EXPECT_GT(inkIn(img, 12, 176, 613, 40), 50) << "the title";
  EXPECT_GT(inkIn(img, 12, 220, 613, 20), 20) << "the status text";
  EXPECT_GT(inkIn(img, 12, 246, 300, 40), 20) << "the device map's caption and name";
  EXPECT_GT(inkIn(img, 325, 246, 300, 40), 20) << "the time profile's caption and name";
  guiFreeImage(img);

  // A new status text replaces the old one in its box.
  WSP_setStatusText("");
  img = grab("splash-cleared.png");
  EXPECT_EQ(inkIn(img, 12, 220, 613, 20), 0);
  guiFreeImage(img);
}

// A production read while the splash shows (as at start-up) puts its title
// and its time profile of the day on it.
TEST_F(SplashTest, AProductionReadWhileItShowsPutsItsTitleAndTimeProfileOnIt) {
  jixtest::TempHome home;
  setIndependantDefaults();
  grProd = grProdDef;
  const jixtest::BoxLog boxLog;  // the read's boxes are not this test's
  const std::string path = home.path() + "/Dream.jix11";
  jixtest::writeFile(path, "<?xml version='1.0'?>\r\n<Production><Head><Title>A Midsummer Night's Dream</Title>"
                           "<Version>11.5.3</Version><TimeProfile0>Matinee</TimeProfile0>"
                           "<DefaultTimeProfile>Matinee</DefaultTimeProfile></Head></Production>\r\n");
  WSP_drawSplash();
  gsCueFile = path;
  openJIXCueFile();
  ASSERT_TRUE(gbCueFileOpen);
  ASSERT_TRUE(readXMLCueFile(ghCueFile, true, gnCueFileStringFormat, gsCueFile));
  closeJIXCueFile(ghCueFile);
  gsCueFile.clear();
  gsCurrTimeProfile.clear();
  samInit();  // the device openings the load asked for are not this test's
  const int img = grab("splash-production.png");
  EXPECT_GT(inkIn(img, 12, 176, 613, 40), 50) << "the title";
  EXPECT_GT(inkIn(img, 325, 246, 300, 40), 20) << "the time profile's caption and name";
  guiFreeImage(img);
}

TEST_F(SplashTest, TimerAddsADotWhileTheEngineIsBusyAndClosesWhenItSettles) {
  gbMainWindowOpened = true;  // the main window's load is not this test's
  gbStartingUp = true;
  gbSplashCloseAtOnce = false;
  WSP_setStatusText("Loading...");
  gqSplashLastDotTime = sysMilliseconds();
  WSP_tmrSplash_Timer();
  EXPECT_EQ(gsSplashStatusText, "Loading...") << "less than a second since the last dot";
  gqSplashLastDotTime = sysMilliseconds() - 1000;
  WSP_tmrSplash_Timer();
  EXPECT_EQ(gsSplashStatusText, "Loading....");
  EXPECT_TRUE(guiIsWindow(WSP));

  // A close request during start-up is ignored: the timer closes it later.
  tyGuiEvent close;
  close.kind = GUI_EVENT_CLOSE_WINDOW;
  close.window = WSP;
  WSP_EventHandler(close);
  EXPECT_TRUE(guiIsWindow(WSP));

  gbStartingUp = false;
  tyGuiEvent tick;
  tick.kind = GUI_EVENT_TIMER;
  tick.window = WSP;
  tick.timer = 1;
  WSP_EventHandler(tick);
  EXPECT_FALSE(guiIsWindow(WSP)) << "nothing left to wait for";
  EXPECT_FALSE(gbSplashShowing);
  gbMainWindowOpened = false;
}

TEST_F(SplashTest, ADialogShownWhileLoadingClosesItOnTheFirstTick) {
  gbMainWindowOpened = true;
  gbStartingUp = false;
  gbReloadDispPanelsReqd = true;  // the display panels are still to be loaded
  gbSplashCloseAtOnce = false;
  WSP_tmrSplash_Timer();
  EXPECT_TRUE(guiIsWindow(WSP)) << "the engine is still busy";
  gbSplashCloseAtOnce = true;
  WSP_tmrSplash_Timer();
  EXPECT_FALSE(guiIsWindow(WSP)) << "closed at once although the engine is busy";
  EXPECT_FALSE(gbSplashCloseAtOnce);
  gbReloadDispPanelsReqd = false;
  gbMainWindowOpened = false;
}

// While a box is up the splash's timer leaves it as it is, even when asked to
// close at once; the first tick after the box closes it.
TEST_F(SplashTest, TheTimerWaitsWhileABoxIsUp) {
  gbMainWindowOpened = true;
  gbStartingUp = false;
  gbSplashCloseAtOnce = true;
  gbModalDisplayed = true;
  WSP_setStatusText("Loading...");
  gqSplashLastDotTime = sysMilliseconds() - 1000;
  WSP_tmrSplash_Timer();
  EXPECT_TRUE(guiIsWindow(WSP)) << "closed while a box was up";
  EXPECT_EQ(gsSplashStatusText, "Loading...");
  gbModalDisplayed = false;
  WSP_tmrSplash_Timer();
  EXPECT_FALSE(guiIsWindow(WSP));
  gbSplashCloseAtOnce = false;
  gbMainWindowOpened = false;
}

// The splash shown again after a later load waits for the engine to settle,
// unless the load had to show a box: then it closes at its first tick.
TEST_F(SplashTest, ShownAgainAfterALoadThatShowedABoxItClosesAtTheFirstTick) {
  gbMainWindowOpened = true;
  gbStartingUp = false;
  gbReloadDispPanelsReqd = true;  // the display panels are still to be loaded
  for (const bool bBoxShown : {false, true}) {
    SCOPED_TRACE(bBoxShown ? "a box was shown" : "no box");
    if (!guiIsWindow(WSP)) createfmSplash();
    gbSplashCloseAtOnce = false;
    gbDialogShownWhileLoading = bBoxShown;
    WSP_Form_Load();
    WSP_primeSplash();
    WSP_tmrSplash_Timer();
    EXPECT_EQ(guiIsWindow(WSP), !bBoxShown);
    if (bBoxShown) {
      EXPECT_FALSE(gbDialogShownWhileLoading) << "the closing forgets the box";
    }
  }
  gbDialogShownWhileLoading = false;
  gbSplashCloseAtOnce = false;
  gbReloadDispPanelsReqd = false;
  gbMainWindowOpened = false;
}

// After a recovery the editor opens again on the cue it showed, the last
// cue too, once the splash closes; an index that is no cue is let go.
TEST_F(SplashTest, ARecoveryReopensTheEditorOnTheCueItShowed) {
  struct Case {
    int nEditCue, nAsked;
  };
  const Case cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}};
  gbMainWindowOpened = true;
  gbStartingUp = false;
  gnLastCue = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE("editor on cue " + std::to_string(c.nEditCue));
    if (!guiIsWindow(WSP)) createfmSplash();
    gbSplashCloseAtOnce = true;  // the tick closes it whatever the engine does
    gnEditorCueReqd = 0;
    gbRecoveryInUse = true;
    grRecoveryInfo.nEditCuePtr = c.nEditCue;
    WSP_tmrSplash_Timer();
    EXPECT_EQ(gnEditorCueReqd, c.nAsked);
    EXPECT_FALSE(gbRecoveryInUse);
  }
  gnEditorCueReqd = 0;
  gnLastCue = 0;
  grRecoveryInfo = tyRecoveryInfo{};
  gbMainWindowOpened = false;
}

TEST(RepaintWindowsNow, KeepsTheEventsItTakesInTheirOrder) {
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  tyGuiEvent ev;
  while (guiWaitEvent(0, ev) != GUI_EVENT_NONE) {
  }
  for (int i = 1; i <= 3; ++i) {
    tyGuiEvent e;
    e.kind = GUI_EVENT_CUSTOM_BASE + i;
    e.data = i * 10;
    guiPostEvent(e);
  }
  repaintWindowsNow();
  std::vector<int> order;
  while (guiWaitEvent(0, ev) != GUI_EVENT_NONE) order.push_back(int(ev.data));
  EXPECT_EQ(order, (std::vector<int>{10, 20, 30}));
}
