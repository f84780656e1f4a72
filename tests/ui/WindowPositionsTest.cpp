// Window positions: monitors by point, placing a window from its record, and
// writing its place to the preferences.
#include "TempHome.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "startup/Monitors.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"

#include <gtest/gtest.h>

namespace {

class PositionFixture : public ::testing::Test {
protected:
  void SetUp() override {
    // Monitors are counted from 1, so element 0 is a blank filler: three elements for two
    // monitors.
    gaMonitors.assign(3, tyMonitor{});
    // Number, left, top, width and height. Monitor 1 spans x 0 to 999 and y 0 to 699; monitor 2
    // joins it at x 1000, ends before x 1800 and is 100 pixels less high.
    gaMonitors[1] = {1, 0, 0, 1000, 700};
    gaMonitors[2] = {2, 1000, 0, 800, 600};
    gnMonitors = 2;
    ASSERT_TRUE(guiOpenWindow(kWin, 50, 50, 300, 200, "pos", GUI_WINDOW_INVISIBLE));
  }
  void TearDown() override {
    guiCloseWindow(kWin);
    gaMonitors.clear();
    gnMonitors = 0;
  }
  static constexpr int kWin = 33;
};

}  // namespace

TEST_F(PositionFixture, MonitorByPointIncludesLeftTopOnly) {
  EXPECT_EQ(getMonitorNrForXY(0, 0), 1);
  EXPECT_EQ(getMonitorNrForXY(999, 699), 1);
  EXPECT_EQ(getMonitorNrForXY(1000, 10), 2) << "the right edge belongs to the next monitor";
  // Monitor 2 has rows 0 to 599, so y 600 is the first one outside it.
  EXPECT_EQ(getMonitorNrForXY(1500, 600), -1) << "below monitor 2";
  EXPECT_EQ(getMonitorNrForXY(-1, 5), -1);
}

TEST_F(PositionFixture, PlacesFromTheRecordOrCentres) {
  tyWindowPos r;
  r.bPosSaved = true;
  r.nLeft = 1100;
  r.nTop = 40;
  r.nWidth = 400;
  r.nHeight = 250;
  // 1100 + 400 = 1500 lies within monitor 2, which ends at 1800, so the saved place is used and
  // nCentredLeft keeps its -1.
  setFormPosition(kWin, r, -1, false);
  EXPECT_EQ(guiWindowX(kWin), 1100);
  EXPECT_EQ(guiWindowY(kWin), 40);
  EXPECT_EQ(guiWindowWidth(kWin), 400);
  EXPECT_EQ(r.nCentredLeft, -1) << "not centred";

  r.nLeft = 1500;   // 1500 + 400 passes monitor 2's right edge
  setFormPosition(kWin, r, -1, false);
  // Centring writes the chosen left edge into the record, which is how these checks tell a centred
  // window from a placed one.
  EXPECT_EQ(r.nCentredLeft, guiWindowX(kWin));
  EXPECT_NE(guiWindowX(kWin), 1500);

  // Across monitors 1 and 2: centred, unless the whole desktop counts.
  r.nLeft = 800;
  // The window would span 800 to 1200, across the join at 1000. The mark goes back to -1 because
  // the centring above left its own value there.
  r.nCentredLeft = -1;
  setFormPosition(kWin, r, -1, false);
  EXPECT_EQ(r.nCentredLeft, guiWindowX(kWin));
  r.nCentredLeft = -1;
  // With the last argument true the same span is accepted, since it lies within the joint desktop
  // of 0 to 1800.
  setFormPosition(kWin, r, -1, true);
  EXPECT_EQ(guiWindowX(kWin), 800);
  EXPECT_EQ(r.nCentredLeft, -1);

  r.nLeft = 5000;   // on no monitor and outside the desktop
  r.nCentredLeft = -1;
  setFormPosition(kWin, r, 350, false);
  EXPECT_EQ(r.nCentredLeft, guiWindowX(kWin));

  tyWindowPos fresh;
  setFormPosition(kWin, fresh, -1, false);
  EXPECT_EQ(fresh.nCentredLeft, guiWindowX(kWin)) << "nothing saved: centred";
}

TEST_F(PositionFixture, FirstVideoWindowStaysOnASingleScreen) {
  constexpr int kVideo = 51;
  ASSERT_TRUE(guiOpenWindow(kVideo, 50, 50, 300, 200, "video", GUI_WINDOW_INVISIBLE));
  tyWindowPos r;
  r.bPosSaved = true;
  r.nLeft = 1500;   // 1500 + 400 passes monitor 2's right edge: to be centred
  r.nTop = 40;
  r.nWidth = 400;
  r.nHeight = 250;
  gbWindowedVideo = true;
  setFormPosition(kVideo, r, -1, false);
  EXPECT_EQ(guiWindowX(kVideo), 50) << "windowed video: window 51 stays where it is";
  EXPECT_EQ(r.nCentredLeft, -1);
  setFormPosition(kWin, r, -1, false);
  EXPECT_EQ(r.nCentredLeft, guiWindowX(kWin)) << "other windows are still centred";
  gbWindowedVideo = false;
  // Cleared again so that the next check sees the centring of the video window and not that of the
  // window before it.
  r.nCentredLeft = -1;
  setFormPosition(kVideo, r, -1, false);
  EXPECT_EQ(r.nCentredLeft, guiWindowX(kVideo)) << "several screens: centred as any window";
  guiCloseWindow(kVideo);
}

TEST_F(PositionFixture, WritesTheStoredFormToThePreferences) {
  jixtest::TempHome home;
  const std::string saved = gsAppDataPath;
  // Set before the first write, so the preferences land in the temporary home. The old path is put
  // back at the end.
  gsAppDataPath = home.path() + "/";
  guiResizeWindow(kWin, 120, 80, 320, 210);
  tyWindowPos r;
  r.sWindowName = "Pos";
  // With true the size is stored after the position, four numbers in one entry.
  getFormPosition(kWin, r, true);
  EXPECT_TRUE(r.bPosSaved);
  EXPECT_EQ(r.nWidth, 320);
  std::string text = jixtest::readFile(prefsFilePath());
  EXPECT_NE(text.find("[Windows]"), std::string::npos) << text;
  EXPECT_NE(text.find("120;80;320;210"), std::string::npos) << text;

  // Back at its centred place and without size: nothing to save, key removed.
  r.nCentredLeft = 120;
  r.nCentredTop = 80;
  getFormPosition(kWin, r, false);
  EXPECT_FALSE(r.bPosSaved);
  text = jixtest::readFile(prefsFilePath());
  EXPECT_EQ(text.find("120;80"), std::string::npos) << text;

  // Moved off the centred place, the window gets its entry back, under the record's window name as
  // key.
  guiResizeWindow(kWin, 30, 40, 320, 210);
  getFormPosition(kWin, r, false);
  EXPECT_NE(jixtest::readFile(prefsFilePath()).find("Pos = 30;40"), std::string::npos)
      << jixtest::readFile(prefsFilePath());
  gsAppDataPath = saved;
}
